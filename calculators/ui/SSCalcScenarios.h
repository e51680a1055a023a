#pragma once
// The Social Security calculator's page "Select Scenarios": the background
// run of every claiming scenario of the household with its progress, the
// list of the generated scenarios with their lifetime income (and time
// value or lump sum when the analysis asks for one), the up to five
// scenarios picked "to compare" (which become the stored scenarios of the
// compare page and the reports), and the focused scenario's description,
// yearly income chart and month-by-month grid.
//
//   page.FlagCalcChanged();      // the window: the inputs changed
//   page.ActivatePage();         // starts the run, polled every 25 ms
//   ... the run ends: DoneCalculating fills the lists ...
//   page.CheckScenario(row, true);   // a pick (refused beyond five)
//
// What the page draws and lists comes from the plain functions below
// (SSScenarioYearBars, SSScenarioMonthRows), which the compare page and
// the tests use as they are. The picks' rules (at most five, the sixth
// refused with a warning, save identities given on checking and taken back
// on clearing) live in the page's operations.
#include "calculators/ui/SSBasePage.h"
#include "core/types/ColumnModel.h"
#include "core/types/DateTime.h"
#include "gap/GapChartConfig.h"
#include "socialsecurity/SocialSecurityTypes.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QCategoryAxis;
class QBoxLayout;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QStackedBarSeries;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class QValueAxis;
class TSSScenario;

// The most scenarios picked to compare.
inline constexpr int SSMaxCompareScenarios = 5;
// The money columns' format.
inline constexpr char SSMoneyPicture[] = "$,0;($,0)";

// The persons' ages on aDate in whole years, 30/360 days: "66", or "66/64"
// when the scenario has a spouse.
QString SSAgesLabel(const TSSScenario& aScenario, TDateTime aDate);

// A button of a chart or grid option: checkable, one of its group.
QToolButton* SSOptionButton(const QString& aName, const QString& aCaption, QWidget* aParent);
// The chart options' two groups, "Time - Horizontal Axis" (ages, calendar
// year) and "Income - Vertical Axis" (annual, average monthly income),
// added to aLayout; the buttons in that order, named btnAges,
// btnCalendarYear, aAnnualName and aAverageName.
std::array<QToolButton*, 4> SSAddAxisButtons(QWidget* aParent, QBoxLayout* aLayout, const QString& aAnnualName,
                                             const QString& aAverageName);

// One bar position of the yearly income chart: the December of a year.
struct TSSYearBar
{
    int Year = 0;
    QString Label;
    double Client = 0;
    double Spouse = 0;
};
// The bars of a scenario: one per December from the income start while the
// month lies before the income end; the label is the year, or on the age
// axis the client's age at that date in whole years ("66", "66/64" with a
// spouse); the value the year's income (sslatAnnual) or its average monthly
// income (sslatAverage) of each person.
std::vector<TSSYearBar> SSScenarioYearBars(const TSSScenario& aScenario, TSSLeftAxisType aVert, TBottomAxisType aHorz);

// One row of the month-by-month grid.
struct TSSMonthRow
{
    TDateTime Date = 0;
    bool HasClient = false;
    TDateTime ClientDate = 0;
    QString ClientAge;
    double ClientIncome = 0;
    bool HasSpouse = false;
    TDateTime SpouseDate = 0;
    QString SpouseAge;
    double SpouseIncome = 0;
};
// One row per calendar month from the earlier first payment of the two
// persons to the later last one; a person's cells follow his months from
// the row of his first payment month. None for a scenario without client
// payments, or with a spouse without payments.
std::vector<TSSMonthRow> SSScenarioMonthRows(const TSSScenario* aScenario);

// One row of the scenario list or of the compare list.
struct TSSScenarioRow
{
    // -1 shows as an empty cell.
    int ID = -1;
    int Index = -1;
    bool Compare = false;
    QString Description;
    QString ClientActions;
    QString SpouseActions;
    double LifetimeIncome = 0;
    double TimeValue = 0;
    TDateTime IncomeStartDate = 0;
    int ClientAge = 0;
    int SpouseAge = 0;
    QString Strategy;
    // A group row of the grouped list ("Client Age: 66"); its scenarios
    // follow it, shown while it is expanded.
    bool Group = false;
    bool Expanded = false;
    int GroupCount = 0;
    double GroupLow = 0;
    double GroupHigh = 0;
};

// The text of a group row: the group, then "Scenarios: n" and, on a wide
// grid, the range of the group's lifetime incomes.
QString SSGroupRowText(const TSSScenarioRow& aRow, bool aWide);

class TfrmSSCalcScenarios : public TfrmBaseSS
{
    Q_OBJECT
public:
    TfrmSSCalcScenarios(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs);
    ~TfrmSSCalcScenarios() override;

    static QString PageTitle(const TSocialSecurityData&) { return QStringLiteral("Select Scenarios"); }
    static int PageOrder() { return 100; }

    bool GetHasDataChanged() override { return FDataChanged; }
    bool UsesDockSite() override { return true; }
    bool GetPageEnabled() override;
    bool GetGraphic(const QString& aImageName, QRect aRect, const TSSScenarios& aScenarios, int aIndex,
                    QImage& aGraphic) override;
    void UpdateControls() override;
    void LoadClient(TMemIniFile& aIF) override;
    void SaveClient(TMemIniFile& aIF) override;
    void ActivatePage() override;
    void DeactivatePage() override;
    void FlagCalcChanged() override;
    bool HasCapture() override { return true; }
    void GetCapture(TCaptureList& aCap) override;
    void SkinChanged() override;

    // Gives every checked scenario without an identity the next one, takes
    // it back from every unchecked one; aChanged when any changed.
    void AssignIDs(bool& aChanged);
    // The run has ended: the lists are filled.
    void DoneCalculating();

    // The save identities (the Social Security data module's NextSaveID);
    // without one, one more than the highest identity in use.
    void SetNextSaveID(std::function<int()> aNextSaveID) { FNextSaveID = std::move(aNextSaveID); }

    // Picks or clears the scenario of list row aRow as the agent's tick
    // does; false when a sixth pick is refused (after the warning).
    bool CheckScenario(int aRow, bool aChecked);
    // "Clear" and "Clear All".
    void ClearCompareList();
    // The quick-select menu's button of aType (a pick or a clear of its
    // picker's scenario).
    void QuickSelect(int aType, bool aChecked);
    // Refreshes the menu's buttons as when it opens.
    void UpdateQuickSelectMenu();
    // Focuses list row aRow (or the compare list's row) and shows it.
    void FocusScenario(int aRow, bool aCompareList = false);

    // For the window's tests and the reports.
    bool FlagCalcsChanged() const { return FFlagCalcsChanged; }
    bool Running() const;
    // The scenario shown; none once the generated list no longer holds it.
    TSSScenario* ActiveScenario() const;
    const std::vector<TSSScenarioRow>& ScenarioRows() const { return FScenarios->Rows(); }
    const std::vector<TSSScenarioRow>& CompareRows() const { return FCompare->Rows(); }
    QList<int> InstantSelects() const { return FInstantSelects; }
    // Checks or clears an instant-select type's box.
    void SetInstantSelect(int aType, bool aChecked);
    QChart* Chart() const;
    QString ErrorText() const;
    TSSLeftAxisType ChartVertAxis() const { return FChartVertAxis; }
    TBottomAxisType ChartHorzAxis() const { return FChartHorzAxis; }
    void SetChartAxes(TSSLeftAxisType aVert, TBottomAxisType aHorz);
    // "Group By": 0 none, 1 client age, 2 spouse age (offered with a spouse).
    QComboBox* GroupBy() const { return cbGroupBy; }
    // Expands or collapses the group row aRow.
    void ToggleGroup(int aRow);

protected:
    // The first show gives the scenario list its stored width.
    void showEvent(QShowEvent* aEvent) override;

private:
    void ReadPageSettings();
    void WritePageSettings();
    void ProgressTimer();
    void LoadScenarios();
    void FillScenarioRow(TSSScenarioRow& aRow, TSSScenario& aScenario, int aIndex) const;
    void ToggleScenario(int aRow);
    void SelectionChanged();
    void SaveSelection();
    void AddToCompareList(int aRow);
    void RemoveFromCompareList(int aIndex);
    void ShowFocusedScenario();
    void DisplayScenario(TSSScenario* aScenario);
    void UpdateChart(const TSSScenario* aScenario);
    void UpdateMonthGrid(const TSSScenario* aScenario);
    void WarnPickLimit();
    void UpdateGridColumns();
    void UpdateInstantSelectItems();
    void RebuildInstantSelectBoxes();
    void UpdateGroupBy();
    void ApplyGrouping();
    void ShowGroupRows();
    void QueueCompareHeight();
    int CheckedCount() const;
    int RowOfIndex(int aIndex) const;
    void ShowProgress(bool aShow);

    bool FLoading = true;
    mutable TSSScenario* FActiveScenario = nullptr;
    TSSLeftAxisType FChartVertAxis = sslatAverage;
    TBottomAxisType FChartHorzAxis = batAges;
    TGapChartConfig* FChartConfig = nullptr;
    bool FDataChanged = false;
    bool FFlagCalcsChanged = false;
    bool FRefusedPick = false;
    int FActiveTab = 0;
    int FPanelWidth = 0;   // NoPanelWidth when none is stored
    bool FWidthApplied = false;
    bool FShowIncomeStartDate = true;
    bool FShowActions = false;
    QList<int> FInstantSelects;
    std::function<int()> FNextSaveID;

    TColumnModel<TSSScenarioRow>* FScenarios = nullptr;
    TColumnModel<TSSScenarioRow>* FCompare = nullptr;
    TColumnModel<TSSMonthRow>* FMonths = nullptr;
    QString FMonthCaptions;
    QLabel* lblMonthTotals = nullptr;
    QWidget* FListPanel = nullptr;
    QWidget* FScenarioView = nullptr;
    QWidget* FProgressView = nullptr;
    QLabel* lblProgress = nullptr;
    QProgressBar* pbProgress = nullptr;
    QTimer* tmrProgress = nullptr;
    QTimer* tmrCompareHeight = nullptr;
    QGroupBox* lgScenarios = nullptr;
    QGroupBox* lgCompare = nullptr;
    QGroupBox* lgErrors = nullptr;
    QLabel* lblErrors = nullptr;
    QGroupBox* lgDescription = nullptr;
    QLabel* lblDescription = nullptr;
    QTableView* tvScenarios = nullptr;
    QTableView* tvCompare = nullptr;
    QTableView* tvMonths = nullptr;
    QComboBox* cbGroupBy = nullptr;
    QToolButton* btnQuickSelect = nullptr;
    QMenu* pmQuickSelect = nullptr;
    QToolButton* btnClear = nullptr;
    QTabWidget* tabChartGrid = nullptr;
    QChartView* FChartView = nullptr;
    QCategoryAxis* FBottomAxis = nullptr;
    QValueAxis* FLeftAxis = nullptr;
    QCheckBox* chkIncomeStartDate = nullptr;
    QCheckBox* chkScenarioActions = nullptr;
    QToolButton* btnAges = nullptr;
    QToolButton* btnCalendarYear = nullptr;
    QToolButton* btnAnnual = nullptr;
    QToolButton* btnAverage = nullptr;
    TSSDockPanel* FdpnlDisplayOptions = nullptr;
    TSSDockPanel* FdpnlInstantSelect = nullptr;
    QWidget* FInstantSelectGroup = nullptr;
    std::vector<std::pair<int, QCheckBox*>> FInstantSelectBoxes;
};

// Start-up: the page in the calculator's page registry.
void RegisterSSCalcScenariosPage();
