#pragma once
// The "Overview" result page of the Duruz Edi window: for the page's person
// (client or spouse) the dates, ages, life expectancy and years of service
// now and at retirement, the Social Security start and the person's pension.
// A defined-contribution person (or one without a plan) sees the projected
// balances and the additional savings needed; a defined-benefit person the
// primary option's annual calculation written out, the penalty and
// reductions, and the grid of benefit options, in which the agent elects the
// option by ticking its row and, where allowed, customises option values.
// The final average salary is typed in or its method chosen in a small
// window under the FAS button. Every change goes into the projection objects
// and is signalled to the window (DoCalcValueChanged), which recalculates.
//
//     RegisterDBCalcOverview();          // start-up, before the gap settings
//     page->UpdateDisplay(pasDisplay);    // fills the page for WorkingWith()
//
// Two side panels ("Defined Benefit Config" for a defined-benefit person,
// "Config" otherwise) hold the life expectancy display, the savings
// frequency and the option grid's columns and sizing; the grid's layout is
// kept in the page's settings section.
// Window thread only.
#include "gap/DBCalcOverviewClass.h"
#include "gap/DBCalcOverviewPrint.h"
#include "gap/ui/DBCalcBase.h"

#include "core/types/ColumnModel.h"
#include "engine/rules/RetireActMsgs.h"
#include "plans/model/PensionPlan.h"

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QTableView;
class QToolButton;
class TCurrencyEdit;
class TDBAccount;
class TDCAccount;
class TRetirePerson;
class TRetirePersonBase;
class TfrmDBFASMethod;

// One row of the option grid: the data source's row and its position.
struct TOverviewOptionRow
{
    int Record = 0;
    TDBAccountGridOption Option;
    int CustomizedValues = 0;   // the option's customised-value bits
};

// One row of the account messages grid.
struct TOverviewMsgRow
{
    TRetireMsgType MsgType = rmtInfo;
    QString ActName;
    QString Msg;
};

// A caption with a current and a retirement value.
struct TOverviewValueRow
{
    QLabel* Caption = nullptr;
    QLabel* Current = nullptr;
    QLabel* Retire = nullptr;
    void SetVisible(bool aValue);
    void SetValues(const QString& aCurrent, const QString& aRetire);
};

class TfrmPensionOverview : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    TfrmPensionOverview(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData, TRetireCalcs* aRetireCalcs,
                        TdmDBCalcs* aPenCalcs);
    ~TfrmPensionOverview() override;

    static int ClassPageOrder() { return 5; }
    static QString ClassPageName() { return QStringLiteral("Overview"); }
    static QString ClassDescrip();
    static bool ClassRequired() { return true; }
    static TGapPageType ClassPageType() { return gptOverview; }
    static QString ImageName(TCalcImageSize aSize);
    static QString CalcReportPageName() { return QStringLiteral("Gap_Overview"); }
    int HelpContext() const { return Advanced() ? 52600 : 18300; }

    bool UsesDockSite() override { return true; }
    bool HasCapture() override { return true; }
    void GetCapture(TCaptureList& aCap) override;
    bool GetReportGraphic(TPELXReportGraphic&) override { return false; }
    TRetireSavingsSolutionSet GetConfigurableControls(TValueSetFor aFilter) override;
    void AfterCreate() override;
    void UpdateDisplay(TPensionActionState aState) override;
    void PreparePrint() override;
    // Fills the report's lines and option rows for the client and spouse.
    void BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo) override;
    TdmDBCalcOverview& dmOverview() const { return *FdmOverview; }
    void LoadData() override { FDataChanged = false; }
    void SaveData() override { FDataChanged = false; }
    bool DataChanged() override { return FDataChanged; }
    void LoadDockPanelSettings() override;
    void SaveDockPanelSettings() override;

    // ---- the option grid
    TDBOptionData* DBOptionsData() const { return FDBOptionsData.get(); }
    TColumnModel<TOverviewOptionRow>* OptionsModel() const { return FOptionsModel; }
    // Rebuilds the grid's rows (the posted refresh); aFlag 1 also marks the
    // page changed and asks for a recalculation.
    void RefreshOptionGrid(int aFlag);
    // Whether the agent may edit the cell of item aItem in row aRow.
    bool CanEditOptionCell(int aRow, bool aAllow, int aItem) const;
    // The input mask (a regular expression) of the survivor percent cell of
    // item aItem in row aRow: the editable one where the agent may edit it
    // (never in the primary row), else the read-only one.
    QString PercentCellMask(int aRow, int aItem) const;
    // Elects the option of grid row aRow (the tick of its check box).
    void ElectOption(int aRow);
    int OptionGridHeight() const;
    void ApplyDBGridColumns();
    // The calculation notes: 450 wide without the option grid, as wide as
    // a full-width grid, otherwise the grid's width inside the notes' border.
    void UpdatePlanNotesWidth();
    void LoadDBGridSettings();
    void SaveDBGridSettings();
    // Opens the final average salary method window under aButton.
    TfrmDBFASMethod* OpenFASMethod(QWidget* aButton);
    void FASMethodDialogClose(TfrmDBFASMethod* aDialog, bool aChanged);
    // The typed final average salary (dollars).
    void ManualFASEntered(double aValue);
    // The months before delayed savings start (the hidden spin editor).
    int MonthsToWait() const { return FMonthsToWait; }
    void SetMonthsToWait(int aValue) { FMonthsToWait = aValue; }
    // Lists the messages of every account of the case (the pension and
    // Social Security accounts of both persons, then the other accounts).
    void UpdateActMsgs();
    // The page's own edits since loading.
    void SetDataChanged();

    // ---- layout (the form's components)
    QWidget* lctrlData = nullptr;
    QGroupBox* lgActMsgs = nullptr;
    QTableView* grdActMsgs = nullptr;
    QGroupBox* lgRetireValues = nullptr;
    TOverviewValueRow lliDate, lliAge, lliLifeExpect, lliYOS, lliQualifyingYOS, lliCreditingYOS;
    TOverviewValueRow lliSickLeaveYOS;
    QLabel* lliSpouseHeader = nullptr;
    TOverviewValueRow lliSpouseAge, lliSpouseLifeExpect;
    QGroupBox* lgSocialSecurity = nullptr;
    QLabel* lliSSStartAge = nullptr;
    QLabel* lliSSStartDate = nullptr;
    QLabel* lliSSInitialValue = nullptr;
    // The chosen claiming scenario, and the errors of a scenario that gives
    // no income (each with its caption above it).
    QPlainTextEdit* memSSDetails = nullptr;
    QPlainTextEdit* memSSErrors = nullptr;
    QLabel* lliYearsUntilRetire = nullptr;
    QGroupBox* lgDCAct = nullptr;
    QGroupBox* lgDCRetireAct = nullptr;
    QLabel* lliDCPreTaxHeader = nullptr;
    QLabel* lliDCRothHeader = nullptr;
    QLabel* lliDCBalance = nullptr;
    QLabel* lliDCAvgPayout = nullptr;
    QLabel* lliDCLifeBalance = nullptr;
    QLabel* lliDCRothBalance = nullptr;
    QLabel* lliDCRothAvgPayout = nullptr;
    QLabel* lliDCRothLifeBalance = nullptr;
    QGroupBox* lgDCAddSavings = nullptr;
    QLabel* lliDCAddSavingsCaption = nullptr;
    QLabel* lliDCAddSavings = nullptr;
    QLabel* lliDCAddSavingsInMonthsCaption = nullptr;
    QLabel* lliDCAddSavingsInMonths = nullptr;
    QLabel* lliDCLumpSumNow = nullptr;
    QLabel* lliDCLumpSumRetire = nullptr;
    QLabel* lliDCAddSavingsNote = nullptr;
    QGroupBox* lgDBAct = nullptr;
    QGroupBox* lgDBPrimaryOption = nullptr;
    QWidget* lgDBFormula = nullptr;
    QLabel* lliFormulaFASHeader = nullptr;
    QLabel* lliDBFAS = nullptr;
    TCurrencyEdit* curFASManual = nullptr;
    QToolButton* btnFASMethod = nullptr;
    QLabel* lliFormulaCreditingHeader = nullptr;
    QLabel* lliDBCrediting = nullptr;
    QLabel* lliFormulaYOSTimes = nullptr;
    QLabel* lliDBCreditingYOS = nullptr;
    QLabel* lliDBAnnualValue = nullptr;
    // The Social Security integration table (rebuilt on each display).
    QWidget* lgDBSSIL = nullptr;
    QLabel* lliSSILFASCaption = nullptr;
    QLabel* lliDBFASSSIL = nullptr;
    TCurrencyEdit* curFASManualSSIL = nullptr;
    QToolButton* btnFASMethodSSIL = nullptr;
    QWidget* lgDBSSILTable = nullptr;
    QWidget* lgDBFASLine = nullptr;
    QLabel* lliDBFASLine = nullptr;
    QToolButton* btnFASMethodLine = nullptr;
    TCurrencyEdit* curFASManualLine = nullptr;
    QLabel* lliPenaltyCaption = nullptr;
    QLabel* lliPenalty = nullptr;
    QLabel* lliReductionCaption = nullptr;
    QLabel* lliReduction = nullptr;
    QLabel* lliDivorceCaption = nullptr;
    QLabel* lliDivorce = nullptr;
    QLabel* lliPrimaryValueCaption = nullptr;
    QLabel* lliPrimaryValue = nullptr;
    QLabel* lliCashActCaption = nullptr;
    QLabel* lliCashAct = nullptr;
    // Federal plans: the TSP balances, the annual leave payout and the FERS
    // supplement.
    QGroupBox* lgDBTSP = nullptr;
    QLabel* lliTSPBalance = nullptr;
    QLabel* lliTSPRothCaption = nullptr;
    QLabel* lliTSPRothBalance = nullptr;
    QGroupBox* lgDBAnnualLeave = nullptr;
    QLabel* lliAnnualLeave = nullptr;
    QGroupBox* lgDBFERSSupplement = nullptr;
    QLabel* lliSuppSSAt62 = nullptr;
    QLabel* lliSuppYOS = nullptr;
    QLabel* lliSuppValue = nullptr;
    QLabel* lliSuppNote = nullptr;
    QGroupBox* lgDBOptions = nullptr;
    QLabel* lliOptionBands = nullptr;
    QTableView* grdOptions = nullptr;
    // Dragged by the agent to size the grid (when sizing is allowed).
    QFrame* lsplDBOptionGrid = nullptr;
    QLabel* lliDBAddSavingsNote = nullptr;
    QGroupBox* lgCalcFooter = nullptr;
    QLabel* lliCalcNotes = nullptr;
    QLabel* lliNothingToShow = nullptr;

    // ---- configuration panels
    TDockPanel* FdpnlDBGridConfig = nullptr;
    TDockPanel* FdpnlGridConfig = nullptr;
    QComboBox* icbLifeExpectancyDisplay = nullptr;
    QComboBox* icbLifeExpectancyDisplayDB = nullptr;
    QComboBox* icbAddSavingsFreq = nullptr;
    QComboBox* icbAddSavingsFreqDB = nullptr;
    QComboBox* icbDBGridAddSvingsPosition = nullptr;
    QRadioButton* lrbOptionFullName = nullptr;
    QRadioButton* lrbOptionShortName = nullptr;
    QCheckBox* lcbDBGridShowAddSavings = nullptr;
    QCheckBox* lcbDBGridShowAddSavingsInMonths = nullptr;
    QCheckBox* lcbBothIncome = nullptr;
    QCheckBox* lcbBothPercent = nullptr;
    QCheckBox* lcbBothInitialCost = nullptr;
    QCheckBox* lcbBothLifetimeCost = nullptr;
    QCheckBox* lcbClientIncome = nullptr;
    QCheckBox* lcbClientPercent = nullptr;
    QCheckBox* lcbSpouseIncome = nullptr;
    QCheckBox* lcbSpousePercent = nullptr;
    QCheckBox* lcbAllowCustomization = nullptr;
    QCheckBox* lcbGridFullWidth = nullptr;
    QCheckBox* lcbGridAllowHSizing = nullptr;

private:
    TRetirePersonBase* Person() const;
    // The person with a pension plan; null for a person of another kind.
    TRetirePerson* PlanPerson() const;
    TPensionPlanType PlanType() const;
    void BuildLayout();
    void CreateConfigPanels();
    void UpdateHeader(TRetirePersonBase& aPerson, TPensionPlanType aPlanType);
    void UpdateLifeExpectancy();
    void UpdateSocialSecurity(TRetirePersonBase& aPerson);
    // Shows aMemo with aText (hides it when empty), at most aMaxHeight high.
    void ShowSSMemo(QPlainTextEdit* aMemo, const QString& aText, int aMaxHeight);
    void UpdateDCAct(TClientSpouse aCS, TDCAccount* aAct);
    void UpdateDBAct(TRetirePerson& aPerson, TDBAccount& aAct);
    void UpdateFederal(TDBAccount& aAct);
    void UpdatePlanNotes(TRetirePersonBase& aPerson);
    void UpdateConfigPanels();
    void UpdateAddSavingsBand();
    void ReadConfigPanels();
    void PrepareOptionGrid(TDBAccount& aAct, int aMonthsToWait);
    void PostRefresh(int aFlag);
    void UpdateGridWidth();
    // The splitter drag beside the option grid.
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    QString FASText(TDBAccount& aAct);
    QString CellText(const TOverviewOptionRow& aRow, int aItem) const;
    bool HasPercentOfPrimary() const;
    // The person's data row keeps the method (and with aWithValue the
    // typed amount), so that they are saved with the client.
    void StoreFASChoice(TDBAccount& aAct, bool aWithValue);

    std::unique_ptr<TDBOptionData> FDBOptionsData;
    std::unique_ptr<TdmDBCalcOverview> FdmOverview;
    TColumnModel<TOverviewOptionRow>* FOptionsModel = nullptr;
    TColumnModel<TOverviewMsgRow>* FMsgsModel = nullptr;
    bool FDataChanged = false;
    int FInitializing = 0;
    bool FPanelsCreated = false;
    int FMonthsToWait = 12;
    TPensionPlanType FPanelPlanType = pptDC;
    // The stored position of each grid column (its "_ColIdx").
    std::array<int, DBOptionGridItemCount> FColumnOrder{};
    bool FArrangingColumns = false;
    bool FDraggingDBGridSize = false;
    double FDragStartX = 0;
    int FDragStartWidth = 0;
    QHBoxLayout* FGridRow = nullptr;
};

// The mask of a survivor percent cell: a percent of up to three digits and
// four decimals, or the plan's pop-up text aPopupText; the read-only mask
// (not aEditable) also takes "N/A".
QString OptionPercentMask(const QString& aPopupText, bool aEditable);

// The option grid's width after a splitter drag of aDelta pixels from
// aStartWidth; never below 200 pixels.
int DraggedGridWidth(int aStartWidth, int aDelta);

// The height of a Social Security memo whose text needs aTextHeight: at most
// aMaxHeight, and 20 for a text of one short line or none.
int SSMemoHeight(int aTextHeight, int aMaxHeight);

// The grid's columns in display order: the columns without a band first,
// then the savings band left (or with aSavingsRight right) of the value
// bands; within a band the columns stand by aPositions (stored positions).
std::vector<int> OptionColumnOrder(const std::array<int, DBOptionGridItemCount>& aPositions, bool aSavingsRight);

// Registers the page class (order 5) with the result pages.
void RegisterDBCalcOverview();
