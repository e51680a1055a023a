#pragma once
// TframePayProjCalcAccumDistChart: the "Accumulation && Distribution
// Charts" page of the paycheck projections. The projected balances of the
// projection case's accounts as stacked areas, before retirement
// (accumulation) and after (distribution), in one combined chart or in two
// charts one above the other, with a line and a note at retirement and, by
// the settings, a note of the share of income the accounts pay in
// retirement. The series come from paycalc/PayProjChartSeries.h.
//
//     RegisterPayProjChartsPage();   // at start-up, the first of the pages
//
// Report pictures "PayProjGrowth" (accumulation), "PayProjPayout"
// (distribution) and "PayProjGrowthPayout" (combined); the display colours
// come back 250 ms after the last picture. The four menu choices go back to
// the "Paycheck" settings when the page is destroyed.
#include "paycalc/PayProjChartSeries.h"
// The page base names the scenarios without including them.
#include "paycheck/PaycheckPrompts.h"
#include "paycalc/ui/PayProjBaseCalcFrame.h"

class QAction;
class QChart;
class QChartView;
class QGraphicsTextItem;
class QMenu;
class QTimer;

class TframePayProjCalcAccumDistChart : public TframePayProjBaseCalc
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 16000;
    static int DefaultDisplayOrder() { return 1; }
    static QString PageTitle() { return QStringLiteral("Accumulation && Distribution Charts"); }

    TframePayProjCalcAccumDistChart(QWidget* aOwner, TdmPayCalc* aDMPayCalc, TdmPayProjPrint* admPayProjPrint);
    ~TframePayProjCalcAccumDistChart() override;

    void PopupConfigMenu() override;
    void UpdateDisplay() override;
    bool GetGraphic(TPELXReportGraphic& aRG) override;
    void SkinChanged() override;

    // The series drawn last.
    const TPayProjChartData& ChartData() const { return FData; }
    TDateTime RetireDate() const { return FData.RetireDate; }
    TDateTime MidRetireDate() const { return FData.MidRetireDate; }
    // The notes' texts and whether they show ("Retirement" and the payout).
    bool RetirementNoteShown() const;
    bool PayoutNoteShown() const;
    QString PayoutNoteText() const;

    QChartView* chrtOneChart = nullptr;
    QChartView* chrtAccum = nullptr;
    QChartView* chrtDist = nullptr;
    QWidget* liOneChart = nullptr;
    QWidget* lgTwoCharts = nullptr;
    QTimer* tmrResetChart = nullptr;
    QMenu* dxpumConfig = nullptr;
    QAction* actShowOneChart = nullptr;
    QAction* actGroupSavings = nullptr;
    QAction* actGroupDist = nullptr;
    QAction* actAxisYear = nullptr;
    QAction* actAxisAge = nullptr;
    QAction* actAxisCalendarYear = nullptr;

private:
    TPayProjChartHortzAxisTitleType AxisType() const;
    void ShowChartLayout();
    void DrawChart(QChart* aChart, const std::vector<TPayProjChartSeries>& aSeries, const QString& aLeftTitle,
                   bool aLegend, bool aRetireLine);
    void ApplySeriesLook(QChart* aChart);
    void PlaceChartTools(QChart* aChart);
    void ResetChart();

    TPayProjChartData FData;
    QGraphicsTextItem* FOneRetirement = nullptr;
    QGraphicsTextItem* FOnePayout = nullptr;
    QGraphicsTextItem* FDistPayout = nullptr;
};

void RegisterPayProjChartsPage();
