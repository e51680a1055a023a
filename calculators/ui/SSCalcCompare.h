#pragma once
// The Social Security calculator's page "Scenario Compare": the stored
// scenarios picked on the scenarios page side by side. A chart of their
// yearly cash flow or accumulated income (one line each), or of their
// lifetime income or time value (one bar each); a grid of their incomes per
// year or per month with one band of columns per scenario; their
// descriptions. The agent's chart and grid choices are the compare
// settings of "Social Security Timing" (TSocialSecurityCompareConfig).
//
// The page is enabled only with valid inputs, at least one stored
// scenario, no run going on, and after the scenarios page has reported its
// stored scenarios since the inputs last changed.
//
// What the chart and the grid show comes from the plain functions below,
// tested on their own.
#include "calculators/ui/SSBasePage.h"
#include "core/types/ColumnModel.h"
#include "core/types/DateTime.h"
#include "database/SetupReportsClass.h"
#include "socialsecurity/SSSettings.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TGapChartConfig;
class TGridBand;
class TReportsSetup;
class TSSScenario;

// The colour of the i-th scenario: entry i modulo the count of the active
// report definition's contrast colours; the default definition's list when
// the active one has at most one colour; the header font colour when the
// list is empty.
TColor SSReportColor(const TReportDef& aActive, const TReportDef& aDefault, int aIndex);

// The dash style of the k-th line, by k modulo 5: solid, dash, dot,
// dash-dot, dash-dot-dot (as Qt::PenStyle values).
int SSLineDashStyle(int aSeriesCount);

// One line of the cash-flow chart.
struct TSSCashFlowPoint
{
    double X = 0;
    double Y = 0;
    // No value: a gap in the line.
    bool Empty = false;
    QString Label;
};
struct TSSCashFlowLine
{
    int ID = -1;
    QString Title;
    std::vector<TSSCashFlowPoint> Points;
};
// The lines of the stored scenarios (ID 0 or more) from the smallest income
// start year to the smallest income end year of all: the year's income or
// average monthly income (sscdtCompareCashFlow, X the year), or the running
// total of the yearly incomes (sscdtAccumIncome, X the date of the year's
// last payment, or 31 December). Labels go on the first line only: the
// year, or the ages on 30 December; none where the year's last payment
// falls before December (accumulated income).
std::vector<TSSCashFlowLine> SSCashFlowLines(const TSSScenarios& aScenarios, TSSCompareChartDisplayType aType,
                                             TSSLeftAxisType aVert, TBottomAxisType aHorz);

// One bar of the totals chart.
struct TSSTotalBar
{
    int ID = -1;
    QString Label;
    double Value = 0;
};
// The stored scenarios' lifetime income (sscdtCompareIncomeYears) or time
// value (sscdtTotalTimeValue), in list order.
std::vector<TSSTotalBar> SSTotalBars(TSSScenarios& aScenarios, TSSCompareChartDisplayType aType);
// The left axis of the totals chart: 95 percent of the lowest bar to the
// highest.
std::pair<double, double> SSTotalAxisRange(const std::vector<TSSTotalBar>& aBars);

// One row of the compare grid: a date, the ages and each band's four values
// (client, spouse, total, accumulated; none: an empty cell).
struct TSSCompareCell
{
    std::optional<double> Client, Spouse, Total, Accum;
};
struct TSSCompareRow
{
    TDateTime Date = 0;
    QString ClientAge;
    QString SpouseAge;
    std::vector<TSSCompareCell> Bands;
};
// The rows of aScenarios in annual (1 December of every year from the
// earliest income start year to the latest end year) or monthly mode; each
// band fills its rows from the first row it has started by; a value of
// exactly 0 is an empty cell.
std::vector<TSSCompareRow> SSCompareGridRows(const TSSScenarios& aScenarios, TSocialSecurityGridMode aMode,
                                             const TSocialSecurityData& aData);

// The band of one scenario in the compare grid: its columns in the view.
class TScenarioBand
{
public:
    TScenarioBand(int aID, TSSScenario* aScenario, TGridBand* aBand, int aFirstColumn);
    int ID() const { return FID; }
    TSSScenario* Scenario() const { return FScenario; }
    TGridBand* Band() const { return FBand; }
    bool Loaded() const { return FLoaded; }
    void SetLoaded(bool aValue) { FLoaded = aValue; }
    int ClientCol() const { return FFirstColumn; }
    int SpouseCol() const { return FFirstColumn + 1; }
    int TotalCol() const { return FFirstColumn + 2; }
    int AccumCol() const { return FFirstColumn + 3; }

private:
    int FID;
    TSSScenario* FScenario;
    TGridBand* FBand;
    int FFirstColumn;
    bool FLoaded = false;
};

// The compare grid: "Year", "Ages" and one band per scenario.
class TframeScenarioCompare : public QWidget
{
    Q_OBJECT
public:
    TframeScenarioCompare(QWidget* aParent, TSocialSecurityData* aData, TSetupSocialSecurity* aConfig);
    ~TframeScenarioCompare() override;

    void UpdateControls(const TSSScenarios& aScenarios);
    // Copies the settings; rebuilds when the grid mode changed.
    void CheckForSettingsChanged(const TSSScenarios& aScenarios);
    void UpdateVisibleColumns();
    // Hides or shows the band of a scenario (the star's list).
    void SetBandVisible(int aID, bool aVisible);

    QTableView* View() const { return FView; }
    const std::vector<TScenarioBand>& Bands() const { return FBands; }
    const std::vector<TSSCompareRow>& Rows() const;
    const TSocialSecurityCompareConfig& CompareSettings() const { return FCompareSettings; }

private:
    void CopySettings();

    TSocialSecurityData* FData;
    TSetupSocialSecurity* FConfig;
    TSocialSecurityCompareConfig FCompareSettings;
    QTableView* FView = nullptr;
    QToolButton* btnBands = nullptr;
    QSet<int> FHiddenBands;
    TColumnModel<TSSCompareRow>* FModel = nullptr;
    std::vector<TScenarioBand> FBands;
};

class TfrmSSCalcCompare : public TfrmBaseSS
{
    Q_OBJECT
public:
    TfrmSSCalcCompare(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs);
    ~TfrmSSCalcCompare() override;

    static QString PageTitle(const TSocialSecurityData&) { return QStringLiteral("Scenario Compare"); }
    static int PageOrder() { return 200; }

    bool UsesDockSite() override { return true; }
    bool GetPageEnabled() override;
    bool GetGraphic(const QString& aImageName, QRect aRect, const TSSScenarios& aScenarios, int aIndex,
                    QImage& aGraphic) override;
    void UpdateControls() override;
    void ActivatePage() override;
    void FlagCalcChanged() override { FPageIsEnabled = false; }
    void FlagSavedScenariosChanged() override { FPageIsEnabled = true; }
    bool HasCapture() override { return true; }
    void GetCapture(TCaptureList& aCap) override;
    void SkinChanged() override;

    // The settings into the controls (the page's show does it).
    void ShowCompareSettings();
    // The controls into the settings, then the chart and the grid.
    void StoreCompareSettings();
    // Draws the chart of aType for aScenarios.
    void DrawChart(TSSCompareChartDisplayType aType, const TSSScenarios& aScenarios);

    QChart* Chart() const;
    TframeScenarioCompare* CompareGrid() const { return FCompareGrid; }
    QStringList Descriptions() const;
    // Draws the line of a series (and its gap pieces) in the highlight
    // colour, the one highlighted before in its own; an empty name only
    // restores.
    void HighlightLine(const QString& aSeriesName);
    // The pen styles of the lines of the last report picture.
    const std::vector<int>& PrintedLineStyles() const { return FPrintedLineStyles; }

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    void DrawTotals(TSSCompareChartDisplayType aType, const TSSScenarios& aScenarios);
    void DrawCashFlow(TSSCompareChartDisplayType aType, const TSSScenarios& aScenarios);
    void ShowOptionsPanel();
    void ValuesTimer();
    TColor ReportColor(int aIndex) const;

    TGapChartConfig* FChartConfig = nullptr;
    TReportsSetup* FReportSetup = nullptr;
    TframeScenarioCompare* FCompareGrid = nullptr;
    TSSDockPanel* FdpnlChartOptions = nullptr;
    TSSDockPanel* FdpnlGridOptions = nullptr;
    int FLoading = 0;
    bool FPrinting = false;
    bool FPageIsEnabled = false;
    std::vector<int> FPrintedLineStyles;
    QString FHighlighted;
    QColor FSavedColor;
    QTimer* tmrValues = nullptr;
    QChartView* FChartView = nullptr;
    QTabWidget* tabChartGrid = nullptr;
    QWidget* FDescriptions = nullptr;
    QVBoxLayout* FDescriptionsLayout = nullptr;
    QRadioButton* rbCashFlow = nullptr;
    QRadioButton* rbTotalIncomes = nullptr;
    QRadioButton* rbTimeValue = nullptr;
    QRadioButton* rbAccumIncomes = nullptr;
    QToolButton* btnAges = nullptr;
    QToolButton* btnCalendarYear = nullptr;
    QToolButton* btnAnnualIncome = nullptr;
    QToolButton* btnAverageIncome = nullptr;
    QComboBox* cbLineType = nullptr;
    QToolButton* btnAnnual = nullptr;
    QToolButton* btnMonthly = nullptr;
    QCheckBox* chkAges = nullptr;
    QCheckBox* chkIncomes = nullptr;
    QCheckBox* chkTotalIncome = nullptr;
    QCheckBox* chkAccumIncome = nullptr;
};

// Start-up: the page in the calculator's page registry.
void RegisterSSCalcComparePage();
