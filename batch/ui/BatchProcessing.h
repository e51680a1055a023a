#pragma once
// TfrmChildBatchPaycheck: the "Batch Paycheck" calculator, a tabbed child
// window of the main window. The agent chooses whose contribution-analysis
// reports are made (every participant with a paycheck, one employer's, one
// or more client groups', or one client), the exclusions, the sort order
// and the report layout; the window shows how many reports the choice
// yields and which employer files keep it from printing. Printing takes
// over the print window's generation: the window runs its batch run
// (TdmBatchPaycheck) into PDF files, with a progress dialog, and then shows
// the run's generation log.
//
//     RegisterBatchPaycheckCalculator();                     // at start-up
//     auto* window = new TfrmChildBatchPaycheck(master, mainWindow);
//     window->show();                                        // reads the lists and the last choice
//     window->RunBatch(output);                              // what printing does
//
// The decisions that need no widgets (group sets, report enabling, the
// texts of the employer warning and the log message, the cover fields)
// are plain functions and classes here, tested on their own.
#include "batch/BatchProcDM.h"
#include "shell/forms/CalcForm.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;
class TBatchProcPrintConfigEditor;
class TBPLayoutConfig;
class TLayoutGroup;
class TBPPdfReportOutput;
class TfrmBPReportLayoutEditor;
class TdmEmployer;
class TdmPELXPrint;
class TPELXConfigItems;
template <class Row>
class TColumnModel;

// ---------------------------------------------------------------- group sets

// A set of two or more client groups offered as one entry of the group
// picker. Its ID is the decimal text of a number from 1000000 up; plain
// client groups use their own ids, which stay below that.
struct TGroupedItem
{
    QString ID;
    QString Name;
    std::vector<int> GroupIds;
};

// The first id a group set gets; picker values from here up name sets.
inline constexpr int FirstGroupedItemID = 1000000;

// Each id of either list occurs in the other (order and repetition do not
// matter).
bool SameGroupSet(const std::vector<int>& aLeft, const std::vector<int>& aRight);

// The group sets of the group picker, in the order they were made.
class TBPGroupSets
{
public:
    // A new entry for aIds when they hold at least two ids and no entry
    // holds the same set: the ID one above the highest in use (1000000 for
    // the first), the names of aGroups whose ids are among aIds joined by
    // ", " in aGroups' order. Answers the new entry, or null.
    const TGroupedItem* Add(const std::vector<int>& aIds, const std::vector<TBPGroupItem>& aGroups);
    // The entry holding the same set, or the one with that ID; null when
    // none.
    const TGroupedItem* FindSet(const std::vector<int>& aIds) const;
    const TGroupedItem* FindID(const QString& aID) const;
    // Takes the entry with that ID out; false when there is none.
    bool Remove(const QString& aID);
    const std::vector<TGroupedItem>& Items() const { return FItems; }
    void Clear() { FItems.clear(); }

private:
    std::vector<TGroupedItem> FItems;
};

// ---------------------------------------------------------------- texts and answers

// Whether a catalogue report is offered: not of type "BatchProc" (case
// ignored) treUnassigned; properties given and none is "BatchPay"
// treFalse; otherwise treTrue.
TPELXReportEnabled BatchPaycheckEnableReport(const QString& aReportType, const QStringList& aProperties);

// The warning above the employer files without a raise configuration, in
// the singular for one file.
QString BatchERFilesWarning(int aFileCount);

// The message box text after a run that logged aLines (none for no lines).
QString BatchLogMessage(const QStringList& aLines);

// A client cover field of the participant being printed (null: none
// printed, or a field the window does not answer); aEmployerName answers an
// employer id's name.
QVariant BatchCoverFieldValue(const TClientPersonPay* aClient, const QString& aFieldName,
                              const std::function<QString(int)>& aEmployerName);

// ---------------------------------------------------------------- progress

// The progress of a run that the window shows: set once per participant,
// SetProgress lets the agent's cancel through.
class IBPRunProgress
{
public:
    virtual ~IBPRunProgress() = default;
    virtual void StartUpdate() = 0;
    virtual void SetClientName(const QString& aName) = 0;
    virtual void SetPosition(int aValue) = 0;
    virtual void SetCount(int aValue) = 0;
    virtual void SetProgress(const QString& aText, bool& aCancel) = 0;
    virtual bool Cancel() const = 0;
};

// The run's progress in the batch progress dialog (TfrmBPProgressDlg),
// shown at once as a child of aOwner: what a run shows unless a progress
// factory is set.
std::unique_ptr<IBPRunProgress> MakeBatchProgressDialog(QWidget* aOwner);

// ---------------------------------------------------------------- window

class TfrmChildBatchPaycheck : public TCalculateForm
{
    Q_OBJECT
public:
    static const TCalculateFormClass& CalcClass();
    static constexpr int HelpContext = 19700;

    explicit TfrmChildBatchPaycheck(TdmMaster& aMaster, QWidget* aOwner = nullptr);
    ~TfrmChildBatchPaycheck() override;

    // ---- calculator hooks
    void AfterCreate() override;
    bool ShowClientHeader() override { return false; }
    QString GetDefaultSetup() override;
    void EnablePrint() override;
    void EmployerFileChanged(int aEmployer_ID) override;
    void LoadClient(bool& aContinue) override;
    void SetupDataChanged(TSetupChangedDataSet aDataChanged) override;
    int GetActiveEmployerFileID() override;

    // ---- printing
    QString GetReportType() override;
    QString GetCoverTitle() override;
    QString DefaultReportIds() override;
    bool GetPrintAvailable() override;
    bool GetHasPrintConfig() override { return true; }
    bool GetHasLiveImages() override { return true; }
    bool GetCustomHandlePrinting() override { return true; }
    bool GetSupportsOpenPDFReport() override { return FPaycheckCount == 1; }
    bool GetSupportsReportColorScheme() override { return true; }
    bool GetUseFileStreamForCreatingReports() override;
    bool ClassSupportsAutoGenPreview() const override { return false; }
    bool ClassOverrideClientCoverInfo() const override { return true; }
    void GetReportInfo(TPELXCalculatorReports& aReports) override;
    TPELXReportEnabled GetEnableReport(const QString& aReportType, const QString& aCategory, QString& aReportName,
                                       QStringList& aProperties) override;
    QVariant GetClientCoverFieldValue(QObject* Sender, const QString& aFieldName) override;
    void HandleCustomPrinting(QObject* Sender, bool aPreview, bool& aCancel) override;
    void RequestPrint(QObject* Sender) override {}
    bool GetPrintMultipleFiles() override;
    bool PreparePrint() override;
    void BeforePrint(QObject* Sender, const TPrintSetStatus& aSetStatus, const TPrintGetCancel& aGetPrintCancelled,
                     const TPELXReportInfoProc& aGetReportInfo) override;
    void AfterPrint(QObject* Sender) override;
    void GetReportGraphics(TPELXReportGraphics& aGraphics) override;
    // Puts the file-output controls into the print window's options group.
    void ConfigPrintOptions(TLayoutGroup* aGroup) override;
    // The batch pipelines, which the print window's generation reads when
    // it previews or prints the run.
    std::vector<TppDataPipeline*> ReportPipelines() override;

    // ---- the run
    // Copies the choice into the data module and runs the batch into
    // aOutput (aPreview: the first accepted participant only, no progress
    // dialog); aCancel answers the agent's cancel. The progress dialog
    // goes and the cursor comes back also when the run raises.
    void RunBatch(IBPReportOutput& aOutput, bool aPreview, bool& aCancel);
    // The output printing writes into: PDF files from aBaseFileName
    // (folder and first file name without ".pdf"), archived under the
    // calculator's name.
    std::unique_ptr<TBPPdfReportOutput> MakeReportOutput(const QString& aBaseFileName);
    // Where printing puts the files when the print window names no folder:
    // the base file name MakeReportOutput is given. Tests point it at a
    // temporary folder.
    void SetOutputBaseFileName(const QString& aValue) { FOutputBaseFileName = aValue; }
    // The report catalogue printing reads (not owned); the window makes
    // its own on first use when none is set.
    void SetCatalogue(TdmPELXPrint* aValue) { FCatalogue = aValue; }
    // Makes the progress shown while a run prints (tests script it).
    using TProgressFactory = std::function<std::unique_ptr<IBPRunProgress>(QWidget* aOwner)>;
    void SetProgressFactory(TProgressFactory aValue) { FProgressFactory = std::move(aValue); }

    // ---- the choice (the window's internal operations)
    TBatchParameters BuildBatchParameters() const;
    void UpdateControls();
    void UpdateCounts();
    void LoadBatchSettings();
    void SaveBatchSettings();
    void LoadGroupList();
    void SelectGroups();
    void GroupChanged();
    std::vector<int> GetSelectedGroupIDs();
    // The group set editor's answer: aSelected as the new choice.
    void ChooseGroupSet(const std::vector<int>& aSelected);
    // The group set editor on the chosen groups (the picker's edit button,
    // Ctrl+Enter in the picker): true and the ids picked on OK.
    using TGroupSetEditor = std::function<bool(QWidget* aOwner, std::vector<int>& aSelected)>;
    void SetGroupSetEditor(TGroupSetEditor aValue);
    void EditGroupSet();
    void DeleteGroupedItem();
    void LoadContribAnalysisConfigs();
    // The layout editor on the chosen layout; afterwards the layouts are
    // read again. aShown (tests) stands in for showing it modally.
    void EditReportLayout();
    using TEditorShown = std::function<void(TfrmBPReportLayoutEditor& aEditor)>;
    void SetEditorShown(TEditorShown aValue) { FEditorShown = std::move(aValue); }
    void FilterClientList();
    void ShowLog(bool aShow);

    // ---- state, for the window's tests
    int PaycheckCount() const { return FPaycheckCount; }
    int ClientID() const { return FClientID; }
    const std::vector<int>& GroupIDs() const { return FGroupIDs; }
    const TBPGroupSets& GroupSets() const { return FGroupSets; }
    TdmBatchPaycheck& BatchPaycheck() { return *FdmBatchPaycheck; }
    bool LogShown() const;
    // The file output's choice: how reports go into files and how many to
    // a file (at least 1 when a run starts).
    // The file-output controls answer while a print window shows them, the
    // last choice they showed otherwise.
    TBPReportOutputConfig ClientsPerFileMethod() const;
    void SetClientsPerFileMethod(TBPReportOutputConfig aValue);
    int ReportsPerFile() const;
    void SetReportsPerFile(int aValue);
    // The file-output controls (the print window's options group holds
    // them while it is open).
    TBatchProcPrintConfigEditor* PrintConfig() const { return FPrintConfig.get(); }

protected:
    void DoShow() override;
    // The keys of the pickers and the client pop-up.
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void BuildWindow();
    void MakePrintConfig();
    bool PrintConfigShown() const;
    void SaveClientView();
    void RestoreClientView();
    void ChoiceChanged();
    void PickerChanged(bool aGroupPicker);
    void BatchCalcProgress(int aCheckNumber, int aCheckCount, const QString& aName, bool& aCancel);
    void FocusClientRow(int aRow);
    void SelectLayout(int aConfigID);
    int SelectedLayoutID() const;
    TBatchImportListType CheckedListType() const;
    bool AnyOptionSet() const;
    void SetOptionsExpanded(bool aValue);
    void ShowClientPopup();
    TdmPELXPrint& Catalogue();

    int FClientID = 0;
    int FPaycheckCount = 0;
    int FLoading = 0;
    bool FCountQueued = false;
    TBPLayoutConfig* FBPConfig = nullptr;
    std::unique_ptr<TdmEmployer> FEmployers;
    std::unique_ptr<TdmBatchPaycheck> FdmBatchPaycheck;
    std::unique_ptr<IBPRunProgress> FfrmBPProgressDlg;
    std::unique_ptr<TPELXConfigItems> FContribAnalysisGapConfigs;
    std::vector<int> FGroupIDs;
    TBPGroupSets FGroupSets;
    TBPReportOutputConfig FClientsPerFileMethod = bprocManyPerFile;
    int FReportsPerFile = 100;
    std::unique_ptr<TBatchProcPrintConfigEditor> FPrintConfig;
    QString FOutputBaseFileName;
    TdmPELXPrint* FCatalogue = nullptr;
    std::unique_ptr<TdmPELXPrint> FOwnCatalogue;
    TProgressFactory FProgressFactory;
    TEditorShown FEditorShown;
    TGroupSetEditor FGroupSetEditor;

    // Controls (object names are the component names).
    QTabWidget* FRoot = nullptr;
    QWidget* FMainPage = nullptr;
    QWidget* FLogPage = nullptr;
    QComboBox* icbContribAnalysisConfig = nullptr;
    QToolButton* FConfigEditBtn = nullptr;
    QAction* atContribAnalysisConfig = nullptr;
    QRadioButton* lrbAllPaychecks = nullptr;
    QRadioButton* lrbSelectEmployer = nullptr;
    QRadioButton* lrbSelectClientGroup = nullptr;
    QRadioButton* lrbSelectSingleClient = nullptr;
    QComboBox* lcbEmployer = nullptr;
    QWidget* FGroupRow = nullptr;
    QComboBox* lcbGroup = nullptr;
    QToolButton* FlcbGroupEditBtn = nullptr;
    QToolButton* FGroupDeleteBtn = nullptr;
    QWidget* FClientRow = nullptr;
    QLineEdit* pueClients = nullptr;
    QToolButton* FClientPopupBtn = nullptr;
    QFrame* FClientPopup = nullptr;
    QLineEdit* edtFirstName = nullptr;
    QLineEdit* edtLastName = nullptr;
    QTableView* dbtblvwClients = nullptr;
    TColumnModel<TBPClientListItem>* FClientModel = nullptr;
    QGroupBox* lgOptions = nullptr;
    QWidget* FOptionsBody = nullptr;
    QToolButton* FOptionsExpandBtn = nullptr;
    QComboBox* icbSortOrder = nullptr;
    QCheckBox* chkIncludeSpouse = nullptr;
    QCheckBox* chkExcludeSpouse = nullptr;
    QCheckBox* chkExcludeAccounts = nullptr;
    QCheckBox* chkExcludeGapReports = nullptr;
    QSpinBox* spnMonths = nullptr;
    QCheckBox* chkIncludeNoIncome = nullptr;
    QLabel* lblReportCount = nullptr;
    QPushButton* btnPrint = nullptr;
    QGroupBox* lgERFiles = nullptr;
    QLabel* lblERWarning = nullptr;
    QListWidget* lbxERFiles = nullptr;
    QPlainTextEdit* memReportGenLog = nullptr;
    QPushButton* btnCopyToClibboard = nullptr;
};

void RegisterBatchPaycheckCalculator();
void UnregisterBatchPaycheckCalculator();
