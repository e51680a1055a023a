#pragma once
// TframePayProjCalcCTW: the "Cost of Waiting" page of the paycheck
// projections. What the employee loses by starting the chosen scenario's
// contributions later: a bar chart of one measure (the balance at
// retirement, the average payout, or their losses) over the waiting time,
// and a grid with one row per waiting time (today, then every six months
// up to five years, as long as that is before retirement). The rows are the
// projection print data module's cost-of-waiting records; the page asks it
// to rebuild them each time it is shown. The decisions are
// paycalc/PayProjPagesLogic.h.
//
//     RegisterPayProjCostOfWaitingPage();   // at start-up, after the other pages
//
// Report pictures "PayProjCTW_Balance", "PayProjCTW_Income" (both by the
// settings) and four measures by name; the screen shows the measure of the
// "Paycheck" settings again afterwards and the display colours come back
// 250 ms after the last picture.
#include "core/types/ColumnModel.h"
#include "paycalc/PayProjRecords.h"
// The page base names the scenarios without including them.
#include "paycheck/PaycheckPrompts.h"
#include "paycalc/ui/PayProjBaseCalcFrame.h"
#include "paycheck/PaySetup.h"

class QBarSet;
class QChartView;
class QMenu;
class QTableView;
class QTimer;

// One grid row: the record and whether it is the first (today's).
struct TPayProjCTWRow
{
    TPayPrjoCTWYear Year;
    bool First = false;
};

class TframePayProjCalcCTW : public TframePayProjBaseCalc
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 17200;
    static int DefaultDisplayOrder() { return 3; }
    static QString PageTitle() { return QStringLiteral("Cost of Waiting"); }

    TframePayProjCalcCTW(QWidget* aOwner, TdmPayCalc* aDMPayCalc, TdmPayProjPrint* admPayProjPrint);
    ~TframePayProjCalcCTW() override;

    bool GetIsCTW() const override { return true; }
    void PopupConfigMenu() override;
    void UpdateDisplay() override;
    // The rows and the chart from the print data module's cost of waiting.
    void ShowCurrentFigures() override;
    bool GetGraphic(TPELXReportGraphic& aRG) override;
    void SkinChanged() override;

    // The chart shows aMeasure with its screen or report title.
    void UpdateChart(TCostToWaitDisplayData aMeasure, bool aReport);
    // The menu's choice of measure: stored and drawn.
    void ChooseMeasure(TCostToWaitDisplayData aMeasure);

    TColumnModel<TPayProjCTWRow>* Rows() const { return FRows; }
    // The bars' values and labels, as drawn last.
    QBarSet* Bars() const { return FBars; }
    QStringList BarLabels() const;
    QString LeftAxisTitle() const;

    QChartView* chtCTW = nullptr;
    QTableView* bndvwCTW = nullptr;
    QMenu* dxpumConfig = nullptr;
    QTimer* tmrResetChart = nullptr;

private:
    void ResetChart();

    TColumnModel<TPayProjCTWRow>* FRows = nullptr;
    QBarSet* FBars = nullptr;
    QList<QAction*> FMeasureActions;
};

void RegisterPayProjCostOfWaitingPage();
