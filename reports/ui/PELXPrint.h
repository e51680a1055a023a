#pragma once
// The print window: lists the reports of the printable window that asked
// to print, lets the agent choose and order them, choose a cover page and
// an output, generates the selection once and sends it to the preview, the
// printer, a PDF file, the client's report archive and the "/PDF" folder.
//
// The main window shows it on its "Print" page and supplies what it needs
// through IPELXPrintHost; PrintReports (below) is the print request:
//
//     TfrmPELXPrint* print = new TfrmPELXPrint(host, page);
//     PrintReports(*print, host, activeCalculator);   // Ctrl+P
#include "reports/PELXPrintdm.h"
#include "reports/ui/PELXPrintOutputs.h"
#include "reports/ui/PrintLogic.h"
#include "shell/forms/PELXBaseForm.h"
#include "shell/forms/PELXCalculatorReports.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IUi;
class QAbstractItemView;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPdfDocument;
class QPdfView;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeView;
class TPrintTreeDelegate;
class TfrmReportPreview;
class TPrintTreeModel;
class TDBAccess;
class TDBEditDataSet;
class TfrmDebugWindow;
class QComboBox;
class QGroupBox;
class TdmPELXPrint;
class TppDataPipeline;
class TPrintCancelDialog;
class TReportArchiveSetup;
class TReportsSetup;
class TLayoutGroup;
class TfrmPELXPrintable;
class TPrintWindowPrinters;
class TfrmPrintFilesDir;
class TPrintGenerator;
class TPrintImages;
struct TPrintItem;

// What the main window supplies to the print window.
class IPELXPrintHost
{
public:
    virtual ~IPELXPrintHost() = default;
    virtual IUi& Ui() = 0;
    // The client of the generation (0: none) and the name in the report's
    // description.
    virtual int CurrentClientID() = 0;
    virtual QString CurrentClientName() = 0;
    // The client database the records go to (null: none are written).
    virtual TDBAccess* ClientDatabase() = 0;
    // The report catalogue (null: catalogue reports are not listed).
    virtual TdmPELXPrint* Catalogue() = 0;
    // The main data module's report pipelines for the templates.
    virtual std::vector<TppDataPipeline*> ReportPipelines() = 0;
    // The main data module prepares the common report data.
    virtual void PrepareReportData() {}
    virtual QString AgentFullName() { return QString(); }
    // The main window's first child window when it is printable.
    virtual TfrmPELXPrintable* FirstPrintable() { return nullptr; }
    // The save dialog for the PDF file: the chosen name, empty when the
    // agent cancelled.
    virtual QString AskPdfFileName(const QString& aProposedName) = 0;
    // The "/PDF" folder (empty: none).
    virtual QString CmdLinePdfFolder() { return QString(); }
    // After each publication, with the outputs done.
    virtual void AfterPublish(const TPELXReportOutputOptions& aOptions) {}
    // The window asks to be closed (the backstage view closes).
    virtual void RequestClose() {}
    // Opens the saved PDF or its folder ("Open PDF", "Open Folder").
    virtual void OpenFile(const QString& aPath) {}
    // The main data module's data sets, for "Show Debug Window..." (none:
    // the debug window lists nothing).
    virtual std::vector<TDBEditDataSet*> DebugDataSets() { return {}; }
    // Shows the folder dialog of multi-file output (set up by the window)
    // modally; true on OK. The default shows it in a dialog with OK and
    // Cancel over a dimmed background.
    virtual bool ShowPrintFilesDir(TfrmPrintFilesDir& aDialog, QWidget* aParent);
};

class TfrmPELXPrint : public TPELXBaseForm
{
    Q_OBJECT
public:
    TfrmPELXPrint(IPELXPrintHost& aHost, QWidget* AOwner = nullptr);
    ~TfrmPELXPrint() override;

    TPELXCalculatorReports& Reports() { return FReports; }
    TPrintTree& Tree() { return FTree; }

    // Fills the window for the report lists in Reports and shows it.
    void PrepareDisplay();
    void ResetPreview();
    void CancelPrint();
    void ClosePrint();
    void BeginClose();
    void SaveSettings();
    void RequestClose();

    bool GeneratingReport() const { return FGenerating; }
    bool PreviewingReport() const;
    bool PrintCancelled() const { return FPrintCancelled; }

    // The commands.
    void GeneratePreview();
    void Preview();
    void Print();
    void PrintToFile();
    // The PDF command: one file per report into a chosen folder when the
    // only calculator listed prints to several files, else PrintToFile.
    void PrintToPdf();
    void PrintToMultipleFiles();
    // The PDF file name proposed for the current client.
    QString GetDefaultReportFileName() const;
    // What follows a saved PDF ("Take No Action", "Open PDF", "Open
    // Folder"); stored in the settings when the window is destroyed.
    TAfterCreatePDFAction AfterCreatePDFAction() const;
    void SetAfterCreatePDFAction(TAfterCreatePDFAction aValue);
    // The page background of the reports (null: none).
    const QImage& PageStyle() const { return FbmpPageStyle; }
    void SetPageStyle(const QImage& aValue) { FbmpPageStyle = aValue; }
    void SelectAllReports();
    void ClearAllSelectedReports();
    void SaveDefaultSelection();
    void SelectDefaultReports();
    void EditDefaultSortOrder();
    void ClearCustomizedSortOrder();
    void SetupPrinter();

    // The output chosen with "Select Output".
    TPELXReportOutputOption SelectedOutput() const { return FSelectedOutput; }
    void UpdateSelectedOutput(TPELXReportOutputOption aOutput);
    TPELXReportOutputOptions GetOutputOptions() const;
    // "Save Report to Archive" is down.
    bool SaveToArchive() const;
    void SetSaveToArchive(bool aValue);
    void SetCoverPage(bool aValue);
    bool CoverPage() const;
    void SetCopies(int aValue);

    // The printer of the "Print" output ("PDF File" or an installed one)
    // and, for "PDF File", the file it writes.
    const QString& MainPrinterName() const { return FMainPrinter; }
    void SetMainPrinter(const QString& aName, const QString& aPdfFile = QString());

    // Toggles the report node (as a click on it does).
    void ToggleReport(TPrintNode* aNode);
    // The cover page report of the current choice (null before loading).
    TCalculatorReport* CoverReport() const { return FCoverReport.get(); }
    const QStringList& DisclaimerErrors() const { return FDisclaimerErrors; }
    // The description of the generated report.
    QString GetReportDescription() const;
    // The number of generations since creation (the benchmark's and tests'
    // count of work done).
    int GenerationCount() const { return FGenerationCount; }
    const TPrintOutputs& Outputs() const { return FOutputs; }
    // The PDF shown by the preview (empty when hidden).
    QByteArray PreviewPdf() const { return FPreviewShown ? FPreviewBytes : QByteArray(); }
    bool PreviewVisible() const { return FPreviewShown; }
    // The tree's model (a row per node of Tree()).
    TPrintTreeModel* TreeModel() const { return FTreeModel; }
    // The tree's view (for pop-up menus and hover) and the node shown at a
    // point of its viewport (null: none).
    QAbstractItemView* TreeView() const;
    TPrintNode* NodeAt(const QPoint& aViewportPos) const;
    QString StatusText() const { return FStatus; }
    // The pop-up showing report pictures, the report its timer was last
    // started for (empty: none), and the timer's slot: shows the picture of
    // the report under the mouse.
    TfrmReportPreview* ReportPreview() const { return FfrmPreview; }
    const QString& PreviewReportID() const { return FPreviewReportID; }
    void ShowReportIcon();
    // "Show Debug Window...": a new debug window (modeless, owned by this
    // window) on the host's data sets.
    TfrmDebugWindow* ShowDebugWindow();
    // The printer part: the tree's printer pop-up, the "Remember" options,
    // the main printer's setup and "Report Information".
    TPrintWindowPrinters* Printers() const { return FPrinters; }

    // Generates the combined report of the current choice once into the
    // archive: a report that starts an output job replaces the archive,
    // others add their pages to it; the report that ends the job publishes
    // the archive to the outputs. A calculator that handles printing
    // itself calls it for each report of its series (setting the two job
    // properties and, for multi-file output, ReportFileName), and so does a
    // batch loop. aCancelled tells whether it was cancelled. Engine and
    // template errors are raised (EPrintGenerateError).
    void PrintReport(const QString& aDocName, bool aShowCancelDlg, bool& aCancelled);
    bool StartPrintJob() const { return FStartPrintJob; }
    void SetStartPrintJob(bool aValue) { FStartPrintJob = aValue; }
    bool EndPrintJob() const { return FEndPrintJob; }
    void SetEndPrintJob(bool aValue) { FEndPrintJob = aValue; }
    // The target of PDF output.
    const QString& ReportFileName() const { return FReportFileName; }
    void SetReportFileName(const QString& aValue) { FReportFileName = aValue; }
    // The folder of multi-file output, with a trailing "/".
    const QString& PrintDirectory() const { return FPrintDirectory; }
    void SetPrintDirectory(const QString& aValue) { FPrintDirectory = aValue; }
    // Exactly one calculator is listed and it prints its reports itself.
    bool CustomHandlingMode() const;

protected:
    void resizeEvent(QResizeEvent* aEvent) override;
    // The space bar on the tree toggles the focused report.
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void BuildWindow();
    void LoadReportsToDisplay();
    void FillTreeView();
    // The mouse moved over the tree's viewport (or left it: null).
    void HoverReportIcon(const QPoint* aViewportPos);
    // The debug group: built once, shown and filled for each request.
    void BuildDebugGroup(class QBoxLayout* aColumn);
    void UpdateDebugGroup();
    void RefreshTreeStates();
    void UpdateControls(bool aEnabled);
    void UpdateCoverRptProperties();
    void ShowDisclaimerErrors();
    // Names the firm's fields the disclaimer page would print as "N/A".
    void ShowMissingDisclaimerFields();
    // The firm's fields the disclaimer would print as "N/A".
    QStringList MissingDisclaimerFields() const;
    // True when none is missing or the agent chooses to print anyway.
    bool ConfirmMissingDisclaimerFields();
    QString CustomReportsFolder() const;
    TConfigAlias AliasFunction() const;

    bool LoadReports();
    void LoadReportImages();
    // One options group for each calculator that has print options, filled
    // by the calculator; hidden while empty.
    void UpdateConfigOptions();
    void BuildPrintItems(const std::vector<TPrintNode*>& aNodes, std::vector<TPrintItem>& aItems) const;
    TPrintItem MakePrintItem(const QString& aReportID, TPELXReportSource aSource, const QString& aCaption,
                             const TCalculatorReport* aReport) const;
    void PublishArchiveToOutputs(TPELXReportOutputOptions aOptions);
    void PublishPDFStream(TPELXReportOutputOptions aOptions);
    void SendPDFStreamToPreview();
    void SendPDFStreamToPrinter();
    void SendPDFStreamToFile();
    void SendPDFStreamToArchive();
    void LogReportCounts(bool aPreviewing);
    void SaveReportLog();
    void SavePrintEventLog();
    TPELXReportOutputOptions GetArchiveOption(bool aOnce) const;
    void SetStatus(const QString& aText);
    bool ProcessCancel();

    IPELXPrintHost& FHost;
    TPELXCalculatorReports FReports;
    TPrintTree FTree;
    std::unique_ptr<TCalculatorReport> FCoverReport;
    bool FCoverRequired = false;
    bool FCalculatorsSupportOpenPDF = true;
    QStringList FDisclaimerErrors;
    QLabel* FDisclaimerFields = nullptr;
    QLabel* FSavedPdf = nullptr;
    QString FLoadedDislclaimerID;
    TPELXReportOutputOption FSelectedOutput = trooPreview;
    int FLoading = 0;

    TPrintOutputs FOutputs;
    bool FPrintCancelled = false;
    bool FPreviewOnly = false;
    bool FGenerating = false;
    int FClientID = 0;
    int FGenerationCount = 0;
    QString FReportFileName;
    QString FPrintDirectory;
    bool FStartPrintJob = true;
    bool FEndPrintJob = true;
    // While generating: the engine's side of the current choice.
    std::unique_ptr<TPrintGenerator> FGenerator;
    std::unique_ptr<TPrintImages> FImages;
    std::vector<TPrintItem> FPrintItems;
    QImage FbmpPageStyle;
    QRadioButton* FNoActionAfterPdf = nullptr;
    QRadioButton* FOpenPdfAfterPdf = nullptr;
    QRadioButton* FOpenFolderAfterPdf = nullptr;
    QString FCategoryName;
    // "Agent: ...; Date: ...; PELX Version: ..." of the last generation.
    QString FAgentStamp;
    QString FStatus;
    TPELXCalculatorREportCountLog FPrintLog;
    TPELXCalculatorREportCountLog FPreviewLog;
    // The reports of the last generation (for the records).
    QStringList FPrintedNames;
    QStringList FPrintedTitles;
    QStringList FPrintedTypes;
    QString FMainPrinter;
    QString FMainPdfFile;

    QLabel* FCaption = nullptr;
    QTreeView* FTreeView = nullptr;
    TPrintTreeModel* FTreeModel = nullptr;
    TPrintTreeDelegate* FTreeDelegate = nullptr;
    TfrmReportPreview* FfrmPreview = nullptr;
    QTimer* FPreviewIconTimer = nullptr;
    // Shown only with "/debug".
    QGroupBox* FDebugGroup = nullptr;
    TLayoutGroup* FAppConfig = nullptr;
    QCheckBox* FFooterShowContinue = nullptr;
    QComboBox* FFooterContinueLocation = nullptr;
    QAction* FShowDebugWindow = nullptr;
    QString FPreviewReportID;
    QPoint FHoverPos;
    QCheckBox* FCoverCheck = nullptr;
    QCheckBox* FPreviewWhenCreating = nullptr;
    QPushButton* FSelectAll = nullptr;
    QPushButton* FClearAll = nullptr;
    QToolButton* FOptions = nullptr;
    QMenu* FOptionsMenu = nullptr;
    QToolButton* FSaveToArchive = nullptr;
    QPushButton* FPrintButton = nullptr;
    QToolButton* FSelectOutputButton = nullptr;
    QPushButton* FGeneratePreviewButton = nullptr;
    QPushButton* FSetupPrinterButton = nullptr;
    QSpinBox* FCopies = nullptr;
    QLabel* FCopiesLabel = nullptr;
    QWidget* FSettingsColumn = nullptr;
    QWidget* FPreviewPane = nullptr;
    QPdfView* FPdfView = nullptr;
    QPdfDocument* FPdfDocument = nullptr;
    QTreeView* FBookmarks = nullptr;
    QByteArray FPreviewBytes;
    std::unique_ptr<class QBuffer> FPreviewBuffer;
    int FPreviewTag = -1;
    bool FPreviewShown = false;
    TPrintCancelDialog* FCancelDialog = nullptr;
    QTimer* FDisclaimerTimer = nullptr;
    QTimer* FPreviewTimer = nullptr;
    TPrintWindowPrinters* FPrinters = nullptr;
};

// The print request of the main window: resets (or the caller creates) the
// window, asks aCalculator to prepare (false ends the request: then
// nothing is shown and false is returned), to add its report lists, then
// fills and shows the window.
bool PrintReports(TfrmPELXPrint& aWindow, IPELXPrintHost& aHost, TfrmPELXPrintable* aCalculator);
