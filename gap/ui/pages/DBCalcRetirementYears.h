#pragma once
// The "Retirement Years" result page of the Duruz Edi window: for every
// period of retirement where the household's income comes from (income by
// account, the shortfall against the need, optionally the need itself) or
// how the account balances develop, as a multi-year stacked bar chart; a
// click on a bar opens the pie of that period, Escape or "Multi-Year" goes
// back. The "Grid" tab holds the monthly values grid. The side panel
// "Distribution Priority" holds the distribution priority editor: a new
// order makes the window recalculate and the chart follows at once.
//
//     RegisterDBCalcRetirementYears();   // start-up, before the gap settings
//     page->UpdateDisplay(pasDisplay);   // rebuilds the charts
//
// The series come from TRetireYearsChartData (gap/RetireYearsChart.h).
// Window thread only.
#include "gap/RetireYearsChart.h"
#include "gap/ui/DBCalcBase.h"

#include <QList>
#include <QPointer>

#include <memory>

class QAbstractBarSeries;
class QBarSet;
class QButtonGroup;
class QChart;
class QChartView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QVBoxLayout;
class QSplitter;
class TframeActDistPriorityEditor;
class TfrmPensionMonthlyValues;

class TfrmDBCalcRetirementYears : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    TfrmDBCalcRetirementYears(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData, TRetireCalcs* aRetireCalcs,
                              TdmDBCalcs* aPenCalcs);
    // Writes the axis and legend settings.
    ~TfrmDBCalcRetirementYears() override;

    static int ClassPageOrder() { return 10; }
    static QString ClassPageName();
    static QString ClassDescrip();
    static TGapPageType ClassPageType() { return gptRetireYears; }
    static QString ImageName(TCalcImageSize aSize);
    static QString CalcReportPageName() { return QStringLiteral("Gap_RetireYears"); }
    int HelpContext() const { return Advanced() ? 53100 : 1112; }

    bool UsesDockSite() override { return true; }
    bool HasCapture() override { return true; }
    void GetCapture(TCaptureList& aCap) override;
    TRetireSavingsSolutionSet GetConfigurableControls(TValueSetFor aFilter) override;
    void AfterCreate() override;
    void UpdateDisplay(TPensionActionState aState) override;
    void LoadSettings() override;
    void SaveSettings() override;
    void SaveData() override;
    void DeactivatePage() override;
    void SetDirty(bool aValue) override;
    bool DataChanged() override { return FDataChanged; }
    void SkinChanged() override;
    void BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo) override;
    // "Gap_RetireIncomes" (and "imgLiveGap_RetireIncomes") draw the income
    // chart, "Gap_RetireBalances" (and "imgLiveGap_RetireBalances") the
    // balance chart, of the mode shown.
    bool GetReportGraphic(TPELXReportGraphic& aRG) override;
    bool ShowReport(const QStringList& aProperties) override;

    // ---- state, for the window and the tests ----
    int YearIdx() const { return FYearIdx; }
    TRetirementValuesView RetireValuesView() const { return FRetireValuesView; }
    void SetRetireValuesView(TRetirementValuesView aValue);
    TRetireChartVertAxis ChartVertAxis() const { return FChartVertAxis; }
    TRetireIncomesBottomAxisType ChartHorzAxis() const { return FChartHorzAxis; }
    TRetireChartLegendPos ChartLegendPos() const { return FChartLegendPos; }
    TRetireYearsChartOptions ChartOptions() const;
    // What each chart shows now (multi-year or the pie of one period).
    const TRetireYearsMultiChart& MultiChart(int aChart) const { return FMulti[aChart]; }
    const TRetireYearsPie& PieChart(int aChart) const { return FPie[aChart]; }
    QChart* Chart(int aChart) const;
    TframeActDistPriorityEditor* DistEditor() const { return FfrmActDistPriority; }
    // A left click on a bar of period aIndex.
    void MultiYearBarClick(int aIndex);
    // Back to the multi-year chart.
    void ShowMultiYear();
    // The monthly values window on the Grid tab.
    QWidget* MonthlyValuesArea() const { return FGridArea; }
    TfrmPensionMonthlyValues* MonthlyValues() const { return ffrmMonthlyValues; }

    QTabWidget* pgcMain = nullptr;
    QPushButton* btnMultiYear = nullptr;
    QChartView* chrtIncome1 = nullptr;
    QChartView* chrtIncome2 = nullptr;
    QWidget* lgNote = nullptr;
    QLabel* lblNote = nullptr;
    QGroupBox* lgCalendarYear = nullptr;
    QSlider* tbCalendarYear = nullptr;
    QGroupBox* gbChartType = nullptr;
    QRadioButton* rbSingleYear = nullptr;
    QRadioButton* rbMultipleYears = nullptr;
    QGroupBox* gbDisplayValues = nullptr;
    QRadioButton* rbIncome = nullptr;
    QRadioButton* rbBalances = nullptr;
    QRadioButton* rbBoth = nullptr;
    QGroupBox* gbDisplayMode = nullptr;
    QRadioButton* rbIncomeByAct = nullptr;
    QRadioButton* rbSimplified = nullptr;
    QRadioButton* rbIncomeByType = nullptr;
    QGroupBox* gbVertAxis = nullptr;
    QRadioButton* rbAvgMonthlyIncome = nullptr;
    QRadioButton* rbMonthlyIncome = nullptr;
    QRadioButton* rbAnnualIncome = nullptr;
    QGroupBox* gbIncomeTypes = nullptr;
    QCheckBox* chkIncludeExcessIncomeAboveNeed = nullptr;
    QCheckBox* chkView3D = nullptr;
    QCheckBox* chkIncomeNeededLine = nullptr;
    QCheckBox* chkHighlightDistChanges = nullptr;
    QCheckBox* chkAllowMarketHit = nullptr;
    QCheckBox* chkSingleYearTotal = nullptr;
    QCheckBox* chkRedCaptions = nullptr;
    QGroupBox* gbHorzAxis = nullptr;
    QList<QRadioButton*> rbHorzAxis;   // by TRetireIncomesBottomAxisType
    QGroupBox* gbLegend = nullptr;
    QList<QRadioButton*> rbLegend;     // by TRetireChartLegendPos
    QCheckBox* chkAreaSeriesForBalances = nullptr;
    QCheckBox* chkLegendCheckBoxes = nullptr;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void CreateChartTab();
    void CreateDockPanels();
    QWidget* CreateDisplayOptions();
    QWidget* CreateChartConfig();
    QWidget* CreateDebugOptions();
    void ConnectOptions();
    void SyncDisplayControls();
    void UpdateIncomeSourceChart();
    void ChartMultiYear(TRetirementValuesView aView, int aChart);
    void ChartSingleYearIncome(TRetirementValuesView aView, int aChart);
    void ClearChart(int aChart);
    void ApplyChartOptions();
    Qt::Alignment LegendAlignment(int aChart) const;
    // Every how many periods a bottom label is drawn, so that each label
    // is drawn whole.
    int BottomLabelStep(int aChart, Qt::Alignment aLegend) const;
    void ResetSeriesHighlight(int aChart);
    void HighlightSeries(int aChart, int aSeries);
    void RetireActDistOrderChanged();
    void ShowChartPanels(bool aShow);
    void ReadAxisSettings();
    void WriteAxisSettings() const;
    QString SettingsClassSection() const;

    std::unique_ptr<TRetireYearsChartData> FData;
    int FYearIdx = -1;
    TRetirementValuesView FRetireValuesView = rvvIncomes;
    TRetireChartVertAxis FChartVertAxis = rvAvgMonthly;
    TRetireIncomesBottomAxisType FChartHorzAxis = ribatAges;
    TRetireChartLegendPos FChartLegendPos = rclpBottom;
    bool FDataChanged = false;
    int FAntClickedIndex = -1;
    int FLoading = 0;
    bool FRebuildQueued = false;
    bool FChartPanelsShown = true;
    std::vector<QPointer<TDockPanel>> FHiddenPanels;
    int FBottomLabelStep[2] = {1, 1};
    TRetireYearsMultiChart FMulti[2];
    TRetireYearsPie FPie[2];
    // The bar and line series of each chart, in the order of FMulti.
    std::vector<QObject*> FSeriesItems[2];
    QWidget* FGridArea = nullptr;
    TfrmPensionMonthlyValues* ffrmMonthlyValues = nullptr;
    QSplitter* FSplitter = nullptr;
    QWidget* FTopGroup = nullptr;
    TframeActDistPriorityEditor* FfrmActDistPriority = nullptr;
    TDockPanel* FdpnlActDist = nullptr;
    TDockPanel* FdpnlDisplayOptions = nullptr;
    TDockPanel* FdpnlChartConfig = nullptr;
    TDockPanel* FdpnlDebug = nullptr;
};

// Registers the page class (order 10) with the result pages.
void RegisterDBCalcRetirementYears();
