#pragma once
// One generation of the print window: the selected reports become child
// reports (sections) of one combined report, which the engine generates
// once, in two passes, into a report document. Every output is then made
// from that document's stream (the archive), never by generating again.
#include "core/types/Exception.h"
#include "database/PELXPrintClass.h"
#include "platform/report/ReportOrientation.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TdmPELXPrint;
class TppDataPipeline;
class TPELXReportGraphics;
class TppBand;
class TppChildReport;
class TppCustomReport;
class TReportDocument;

// A template that cannot be found or read, or an engine error; the message
// names the report and, for a file report, the file.
PELX_DECLARE_EXCEPTION(EPrintGenerateError, Exception)

// One report of the combined report.
struct TPrintItem
{
    QString ReportID;
    TPELXReportSource Source = trsDBReport;
    QString Caption;
    // The section's orientation when the report lets it change (-1: the
    // template's own).
    int Orientation = -1;
    // The report's own printer settings text (empty: the template's paper
    // and orientation).
    QString PrinterSettings{};
    // A catalogue report whose template holds this report: the children of
    // one parent print inside one section made from the parent's template,
    // at the place of the first of them (empty: none).
    QString ParentReportID;
    // The report prints to the paper's edges: when any report of the
    // combined report has it, the main margins become 0 and are added to the
    // margins of the reports without it; a stand-alone report with it gets
    // margins of 0.
    bool ClearParentMargins = false;
};

class TPrintGenerator
{
public:
    // aCatalogue may be null when only file reports are printed.
    TPrintGenerator(TdmPELXPrint* aCatalogue, const QString& aCustomFolder);

    std::vector<TppDataPipeline*> Pipelines;
    std::function<void(const QString& aStatus)> OnStatus;
    // Polled while generating; true stops.
    std::function<bool()> OnCancel;
    std::function<void(TPELXReportGraphics& aGraphics)> OnGetReportGraphics;

    // The template of a report: the catalogue's for trsDBReport, the custom
    // folder's file for trsFileReport ("Report type not supported" for any
    // other source). Raises EPrintGenerateError naming the file or id.
    QByteArray LoadReportToStream(TPELXReportSource aSource, const QString& aReportID, TDateTime& aRevisedDate) const;
    // A file report's file name: the id itself unless it is a number below
    // 1,000,000, then the catalogue's cover entry of that id.
    QString GetCustomFileName(const QString& aReportID) const;

    // Generates the items, in order, into aDocument (emptied first). False
    // when cancelled (aDocument then empty). Raises EPrintGenerateError.
    bool Generate(const std::vector<TPrintItem>& aItems, TReportDocument& aDocument);
    // The printable height and width (in the report's units) that the
    // report aReportID of aItems will have in the combined report; false
    // (both -1) when it is not among them. Raises EPrintGenerateError.
    bool PrintableSize(const std::vector<TPrintItem>& aItems, const QString& aReportID, double& aHeight,
                       double& aWidth) const;
    // One stand-alone report into aDocument (its own document).
    bool GenerateStandalone(const TPrintItem& aItem, TReportDocument& aDocument);
    // After a generation: for each page of the document, the index of the
    // item it belongs to (-1 for a page of none, such as a parent report's
    // own title page).
    const std::vector<int>& PageItems() const { return FPageItems; }

    // The page background (none when null): a page-style band with the
    // picture centred on the paper is added to every report without one,
    // and small texts on white, memos and, with AllowTransparentImages,
    // images become transparent so that it shows through.
    QImage PageStyle;
    bool AllowTransparentImages = false;

    // The main report's margins the combined report starts with (inches).
    double MainMargins[4] = {0.25, 0.25, 0.25, 0.25};

private:
    bool GenerateItems(const std::vector<TPrintItem>& aItems, TReportDocument& aDocument, bool aStandalone);
    void LoadTemplate(const TPrintItem& aItem, const QByteArray& aJson, TppChildReport& aChild) const;
    void ApplyPageSetup(const TPrintItem& aItem, TppChildReport& aChild, bool aStandalone, bool aClearParent) const;
    void ApplyPageStyle(TppCustomReport& aReport, double aPrintableHeight) const;

    TdmPELXPrint* FCatalogue;
    QString FCustomFolder;
    std::vector<int> FPageItems;
};

// The printer each page goes to: the printer of its item's own settings
// text when that text is valid and names one of aPrinterNames, else empty
// (the main printer). aPageItems as TPrintGenerator::PageItems gives them.
QStringList PagePrinters(const std::vector<TPrintItem>& aItems, const std::vector<int>& aPageItems,
                         const QStringList& aPrinterNames);

// A report id that is a whole number below 1,000,000 is a catalogue id.
bool IsCatalogueReportID(const QString& aReportID);
