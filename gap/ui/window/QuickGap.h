#pragma once
// TfrmQuickGap: the "Duruz Edi" gap-analysis calculator. It owns one
// projection case, the client's pension data module and the gap report
// data module; its first main tab shows the client and spouse frame on the
// left and one tab per registered result page on the right, its second the
// other-accounts frame. It is the only host of the result pages: it makes a
// page when its tab is first activated (the first one a 5 ms timer tick
// after the window, never inside the constructor) or when a print needs
// it, and drives the page protocol of TfrmDBCalcBaseFrame for loading,
// saving, settings changes, display and printing.
//
// Recalculation is coalesced: every edit writes the editors into the case
// at once (the case marks itself dirty), while the checks and the update of
// the visible page wait for the event loop, so a burst of edits gives one
// calculation. Anything that reads results first runs what is pending
// (FlushPendingUpdate).
//
//     RegisterQuickGapCalculator();                        // at start-up
//     auto* window = new TfrmQuickGap(master, mainWindow); // the launcher does this
//     bool go = true;
//     window->LoadClient(go);
#include "core/PensionTypes.h"
#include "gap/ui/DBCalcBase.h"
#include "shell/forms/CalcForm.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TPageControl;
class TPensionConfig;
class TQuickGapPrintConfig;
class TRibbon;
class TRetirePersonKind;
class TframeOtherActs;
class TframeQGClientData;
class TfrmCreatingCalcPages;

void RegisterQuickGapCalculator();
void UnregisterQuickGapCalculator();

class TfrmQuickGap : public TCalculateForm
{
    Q_OBJECT
public:
    static const TCalculateFormClass& CalcClass();
    static constexpr int HelpContext = 1121;
    static constexpr int CalcPagesHelpContext = 45800;
    static constexpr unsigned QuickGapContextColor = 0x800000;   // navy

    explicit TfrmQuickGap(TdmMaster& aMaster, QWidget* aOwner = nullptr);
    ~TfrmQuickGap() override;

    // ---- calculator hooks ----
    void LoadClient(bool& aContinue) override;
    void SaveClient() override;
    bool GetDataChanged() override;
    int GetPensionPlanID() override;
    unsigned GetContextColor() override { return QuickGapContextColor; }
    QString GetDefaultSetup() override { return QStringLiteral("Gap Analysis:Calculator"); }
    QString GetReportCaption() override;
    void EmployerFileChanged(int aEmployer_ID) override;
    void CustomPlansChanged() override;
    void SetupDataChanged(TSetupChangedDataSet aDataChanged) override;
    void SkinChanged() override;
    bool HasCapture() override;
    // "Retirement Info": the panel as "Duruz Edi", the input as "Duruz Edi
    // Values", then the current page's areas; "Other Accounts": that tab.
    void GetCapture(TCaptureList& aCap) override;
    void AfterCreate() override;

    // ---- printing ----
    bool GetHasPrintConfig() override { return true; }
    QString GetCoverTitle() override { return GetReportCaption(); }
    TPELXReportEnabled GetEnableReport(const QString& aReportType, const QString& aCategory, QString& aReportName,
                                       QStringList& aProperties) override;
    void ConfigPrintOptions(TLayoutGroup* aGroup) override;
    bool PreparePrint() override;
    void BeforePrint(QObject* Sender, const TPrintSetStatus& aSetStatus, const TPrintGetCancel& aGetPrintCancelled,
                     const TPELXReportInfoProc& aGetReportInfo) override;
    void GetReportGraphics(TPELXReportGraphics& aRGL) override;
    void AfterPrintPrepared() override;
    void AfterPrint(QObject* Sender) override;
    // The gap report data module's pipelines, then those of each page made.
    std::vector<TppDataPipeline*> ReportPipelines() override;
    // Makes every page a print needs (with the progress window when one is
    // missing).
    void CreatePrintPages();
    bool AllShowablePagesCreated(TPensionActionState aAction);
    bool IsPageShowable(const TfrmDBCalcBaseFrameClass& aClass, TPensionActionState aAction) const;

    // ---- data changes ----
    using TCalculateForm::DataChanged;
    // An edit in a frame or on a page: the editors go into the case now;
    // the checks and the visible page follow once the event loop runs.
    void DataChanged(bool aUpdateCSPrompts);
    // Runs the checks and the page update an edit left pending.
    void FlushPendingUpdate();
    void AssignFromEditors();
    void AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes, const QString& aActUniqueName);
    void UpdateControls();
    void UpdateCalcPages();
    void UpdateCalcPage(TfrmDBCalcBaseFrame* aPage);
    void InputPageChanged();
    void CalcValueChanged(QObject* Sender, TPensionCalcValuesAction aAction, const TRetireSavingsSolutionSet& aDataType,
                          const QString& aActUniqueName);
    void AssignInputMode(bool aUpdate);
    // The person the agent is editing.
    TClientSpouse PersonShown() const;
    // The numbered data-entry errors on show ("1) ..."); empty without.
    QStringList DataErrorLines() const { return FDataErrorLines; }

    // ---- page tabs ----
    void ConfigureCalcPages();
    int AddCalcPage(const TfrmDBCalcBaseFrameClass& aClass);
    void ActivateCalcTab(int aIndex);
    TfrmDBCalcBaseFrame* CreateCalcPage(const TfrmDBCalcBaseFrameClass& aClass);
    void ShowCalcPage(const TfrmDBCalcBaseFrameClass& aClass);
    void FreeCalcTab(const TfrmDBCalcBaseFrameClass& aClass, bool aFreeTab);
    // The close button of the active tab.
    void CloseActiveCalcTab();
    // A page entry of the pop-up menu.
    void GoToCalcPage(const TfrmDBCalcBaseFrameClass& aClass);
    // Tab drags, as the tab bar reports them: whether a drag of this tab
    // may start, and the drop of the dragged tab on another.
    bool CanStartCalcTabDrag(int aIndex) const;
    bool CalcTabDragDrop(int aFromIndex, int aToIndex);
    void UpdateCalcPageControl();
    // The page a tab carries; null while it is not made.
    TfrmDBCalcBaseFrame* TabPage(int aIndex) const;
    // The tab of that display name; -1 when none.
    int TabIndexOf(const QString& aCaption) const;
    const TfrmDBCalcBaseFrameClass* TabClass(int aIndex) const;
    void ToggleShowHideInput();

    // ---- what tests and the main window look at ----
    TRetireCalcs& RetireCalcs() const { return *FRetireCalcs; }
    TdmFedPenData& PenData() const { return *FdmPensionData; }
    TdmDBCalcs& dmDBCalcs() const { return *FdmDBCalcs; }
    TframeQGClientData* InputFrame() const { return FframeDataEntry; }
    TframeOtherActs* OtherActsFrame() const { return FframeOtherActs; }
    TfrmDBCalcBaseFrames& CalcPages() const { return *FCalcPages; }
    TfrmDBCalcBaseFrame* CurrentPage() const { return FframeLastCalcPage; }
    TQuickGapPrintConfig* PrintCfg() const { return FPrintCfg.get(); }
    TPageControl* pgcMain() const { return FpgcMain; }
    TPageControl* pgcCalcPages() const { return FpgcCalcPages; }
    QWidget* lgErrorMsgs() const { return FlgErrorMsgs; }
    QMenu* dxbpumCalcPages() const { return FdxbpumCalcPages; }
    QMenu* dxbsiShowHideCalcPage() const { return FdxbsiShowHideCalcPage; }
    QTimer* tmrCreateActiveCalcPage() const { return FtmrCreateActiveCalcPage; }
    QToolButton* btnShowHideInput() const { return FbtnShowHideInput; }
    TRibbon* dxRibbon() const { return FdxRibbon; }
    bool DataLoaded() const { return FDataLoaded; }
    // Fills the pop-up's "Show/Hide Calculation Page" checks as the tabs
    // stand (what opening the menu does).
    void UpdateShowHideChecks();

    // How a page is made; tests count or fail it.
    std::function<TfrmDBCalcBaseFrame*(const TfrmDBCalcBaseFrameClass& aClass)> MakePage;

private:
    void ConfigureControls();
    void BuildRibbon();
    void ConfigMenuing();
    void BuildPopupMenu(const std::vector<const TfrmDBCalcBaseFrameClass*>& aClasses);
    void pgcCalcPagesChange(int aIndex);
    void pgcMainChange(int aIndex);
    void tmrCreateActiveCalcPageTimer();
    int GetTabImageIndex(const TfrmDBCalcBaseFrameClass& aClass);
    bool ClassListable(const TfrmDBCalcBaseFrameClass& aClass) const;
    bool HasDataErrors();
    void ShowDataErrors(const QStringList& aErrors);
    void ApplyRMDSettings();
    void LoadCustomPlanValues();
    void DetachPage(TfrmDBCalcBaseFrame* aPage);
    void RenumberSortOrders();
    void ScheduleUpdate();

    TPensionConfig* FPensionConfig = nullptr;
    std::unique_ptr<TRetirePersonKind> FPersonKind;
    std::unique_ptr<TRetireCalcs> FRetireCalcs;
    std::unique_ptr<TdmFedPenData> FdmPensionData;
    std::unique_ptr<TdmDBCalcs> FdmDBCalcs;
    TframeQGClientData* FframeDataEntry = nullptr;
    TframeOtherActs* FframeOtherActs = nullptr;
    std::unique_ptr<TfrmDBCalcBaseFrames> FCalcPages;
    TfrmDBCalcBaseFrame* FframeLastCalcPage = nullptr;
    std::unique_ptr<TQuickGapPrintConfig> FPrintCfg;
    std::map<QString, int> FstrsImages;
    QStringList FDataErrorLines;
    bool FDataChanged = false;
    bool FDataLoaded = false;
    int FLoading = 0;
    bool FLoadingData = false;
    int FConfiguringCalcPages = 0;
    bool FAssignedInputMode = false;
    TGapInputMode FInputMode = gimStandard;
    int FStartCalcDragPageIdx = -1;
    bool FUpdatePending = false;
    bool FDestroying = false;

    TRibbon* FdxRibbon = nullptr;
    TPageControl* FpgcMain = nullptr;
    QWidget* FtsPlanValues = nullptr;
    QWidget* FtsAccounts = nullptr;
    QWidget* FpnlMain = nullptr;
    QWidget* FpnlCalcs = nullptr;
    QWidget* FlctrlCalcHeader = nullptr;
    QWidget* FlgErrorMsgs = nullptr;
    QVBoxLayout* FlgDataErrorMsgs = nullptr;
    TPageControl* FpgcCalcPages = nullptr;
    QWidget* FPageHolder = nullptr;
    QMenu* FdxbpumCalcPages = nullptr;
    QMenu* FdxbsiShowHideCalcPage = nullptr;
    QTimer* FtmrCreateActiveCalcPage = nullptr;
    QTimer* FtmrUpdate = nullptr;
    QToolButton* FbtnShowHideInput = nullptr;
    std::vector<QAction*> FShowHideActions;
};
