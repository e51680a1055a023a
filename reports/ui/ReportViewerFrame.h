#pragma once
// The report viewer frame: shows one report (an archived one, or any PDF)
// and lets the agent page through it, zoom, find words, print and save it.
// The archive window and other windows that show a stored report embed it.
//
//   auto* viewer = new TframeReportViewer(this);
//   viewer->LoadFromStream(archiveID, u"Ann Lee"_s, bytes, true, QString(), u"Gap Analysis"_s);
//
// A report stored by the older report engine (not a PDF) cannot be shown:
// the frame then shows OlderFormatText instead of a document.
//
// Printing renders each page with QPdfDocument at the printer's resolution
// (at most 600 dots per inch) into the printer; the printer is chosen in the
// print dialog, which also offers printing into a PDF file (SetupPdfFilePrinter does the same
// without a dialog). Saving writes the PDF into the report folder of the
// "Reports" settings and remembers the folder as the last one used.
#include "shell/forms/PELXBaseFrame.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QBuffer;
class QComboBox;
class QLabel;
class QLineEdit;
class QPdfDocument;
class QPdfSearchModel;
class QPdfView;
class QPrinter;
class QStackedWidget;
class QToolButton;
class TReportsSetup;

class TframeReportViewer : public TPELXBaseFrame
{
    Q_OBJECT
public:
    // Chooses the printer (true to print); the default shows the print
    // dialog.
    using TChoosePrinter = std::function<bool(QPrinter& aPrinter)>;
    // Chooses the file to save into (empty: cancelled); the default shows the
    // save dialog. aFolder is where it starts, aFilter the file types.
    using TChooseSaveFile = std::function<QString(const QString& aFolder, const QString& aFilter)>;

    explicit TframeReportViewer(QWidget* aOwner = nullptr);
    ~TframeReportViewer() override;

    // Empties the viewer and updates the controls.
    void Clear();
    // Shows aStream: a PDF when aIsPDF, otherwise the older-format notice.
    // An empty stream leaves the viewer empty. A PDF that cannot be read
    // raises EPELXException with the reader's reason.
    void LoadFromStream(int aArchiveID, const QString& aClientName, const QByteArray& aStream, bool aIsPDF,
                        const QString& aDescription, const QString& aCategory);
    // A PDF without ID or names.
    void LoadFromStream(const QByteArray& aStream);

    // A document is shown.
    bool HasDocument() const;
    int PageCount() const;
    // From 0.
    int CurrentPage() const;
    void GoToPage(int aPage);
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    // Zoom factors of the zoom list (1.0 is 100%).
    static const QList<double>& ZoomSteps();
    double ZoomFactor() const;
    void ZoomIn();
    void ZoomOut();

    // Looks for aText (any case) and goes to the page of the next match
    // after the last one found; false when there is none. The search runs
    // through the whole document before it answers.
    bool FindNext(const QString& aText);
    // The number of matches of the last search.
    int FindCount() const;

    // Prints every page into aPrinter; false when there is nothing to print
    // or the printer cannot be started.
    bool PrintTo(QPrinter& aPrinter);
    // The print button: chooses a printer, then PrintTo.
    void Print();
    // A printer that prints into the PDF file aFileName.
    static void SetupPdfFilePrinter(QPrinter& aPrinter, const QString& aFileName);

    // The save button: chooses a file in ActiveReportPath and SaveTo it.
    void SaveShownPDF();
    // Writes the PDF to aFileName with its extension replaced by ".PDF" and
    // remembers its folder as LastReportPath; the name written, empty when
    // nothing was shown or the file could not be written (a full disk, a
    // folder that takes no files), which the error display then names.
    QString SaveTo(const QString& aFileName);

    const QByteArray& PDF() const { return FstmPDF; }
    QPdfDocument* Document() const { return FDocument; }
    int ArchiveID() const { return FArchiveID; }
    const QString& ClientName() const { return FClientName; }
    const QString& Description() const { return FDescription; }
    const QString& CategoryName() const { return FCategoryName; }
    // The notice shown instead of a document; empty when none.
    QString Notice() const;
    // Shows aText in place of a document (the viewer stays empty).
    void ShowNotice(const QString& aText);

    void SetChoosePrinter(TChoosePrinter aValue) { FChoosePrinter = std::move(aValue); }
    void SetChooseSaveFile(TChooseSaveFile aValue) { FChooseSaveFile = std::move(aValue); }

private:
    void UpdateControls();
    void SetZoom(double aFactor);
    void ZoomListChosen(int aIndex);

    TReportsSetup* FReportSetup = nullptr;
    int FArchiveID = 0;
    QString FDescription;
    QString FClientName;
    QString FCategoryName;
    QByteArray FstmPDF;
    QBuffer* FBuffer = nullptr;
    QPdfDocument* FDocument = nullptr;
    QPdfSearchModel* FSearch = nullptr;
    int FFindIndex = -1;
    TChoosePrinter FChoosePrinter;
    TChooseSaveFile FChooseSaveFile;

    QStackedWidget* FPages = nullptr;
    QPdfView* dxPDFViewer1 = nullptr;
    QLabel* lblNotice = nullptr;
    QToolButton* btnPrint = nullptr;
    QLineEdit* edtFind = nullptr;
    QToolButton* btnFind = nullptr;
    QToolButton* btnFirstPage = nullptr;
    QToolButton* btnPreviousPage = nullptr;
    QToolButton* btnNextPage = nullptr;
    QToolButton* btnLastPage = nullptr;
    QLabel* lblPage = nullptr;
    QToolButton* btnZoomOut = nullptr;
    QToolButton* btnZoomIn = nullptr;
    QComboBox* cbZoom = nullptr;
    QToolButton* btnSave = nullptr;
};
