/*
 * Shows the cost of waiting as a bar chart of one measure above a table of the balance and income
 * figures. UpdateDisplay has the print data module make the years, ShowCurrentFigures loads them
 * into FRows, and UpdateChart fills the bars from those same rows, so chart and table agree. The
 * measure on screen is kept in the settings, not in the page. GetGraphic swaps in a report's
 * measure and the printing colours for one picture; ResetChart restores the colours later.
 */
#include "paycalc/ui/PayProjCostOfWaiting.h"

#include "core/ui/EditHelpers.h"
#include "paycalc/PayProjPagesLogic.h"
#include "paycalc/PayProjPrint.h"
#include "paycalc/ui/PayChartHelpers.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/MainForm.h"
#include "shell/forms/ChartConfig.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QMenu>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

using namespace Qt::Literals::StringLiterals;

namespace {

// The bands over the columns: untitled, then the balance and the income.
QString BandedCaption(int aItem, const QString& aCaption)
{
    // Captions come out three lines high so that the headers line up: the years get two empty
    // lines on top, while a balance column has "Balance at", "Retirement" and then its own
    // caption. The test below relies on the balance items coming before the income items.
    if (aItem == ctwgiYears)
        return u"\n\n"_s + aCaption;
    return (aItem <= ctwgiActValueChangePercent ? u"Balance at\nRetirement\n"_s
                                                : u"Average Monthly\nRetirement Income\n"_s) +
           aCaption;
}

// The captions are indexed by grid item, just as CTWCellText is asked by item, so their order must
// follow that of the ctwgi values.
std::vector<TColumn<TPayProjCTWRow>> CTWColumns()
{
    static const char* const captions[CTWGridItemCount] = {"Years to Wait", "Balance",       "Dollar Change",
                                                           "Percent Change", "Balance",       "Dollar Change",
                                                           "Percent Change"};
    std::vector<TColumn<TPayProjCTWRow>> columns;
    for (int item = 0; item < CTWGridItemCount; ++item)
    {
        TColumn<TPayProjCTWRow> column;
        column.Caption = BandedCaption(item, QString::fromLatin1(captions[item]));
        // The item is captured by value, because the loop variable is gone by the time the table
        // asks for its texts.
        column.Text = [item](const TPayProjCTWRow& aRow) {
            return CTWCellText(aRow.Year, aRow.First, item).toString();
        };
        column.Alignment = (item == ctwgiYears ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
        columns.push_back(std::move(column));
    }
    return columns;
}

// Finds an axis by its side, which is enough with one axis per side; null when that side has none.
QAbstractAxis* AxisOf(QChart* aChart, Qt::Alignment aAlignment)
{
    for (QAbstractAxis* axis : aChart->axes())
        if (axis->alignment() == aAlignment)
            return axis;
    return nullptr;
}

}   // namespace

TframePayProjCalcCTW::TframePayProjCalcCTW(QWidget* aOwner, TdmPayCalc* aDMPayCalc, TdmPayProjPrint* admPayProjPrint)
    : TframePayProjBaseCalc(aOwner, aDMPayCalc, admPayProjPrint, u"framePayProjCalcCTW"_s)
{
    setProperty("HelpContext", HelpContext);
    tmrResetChart = MakeResetChartTimer(this, [this] { ResetChart(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    chtCTW = new QChartView;
    chtCTW->setObjectName(u"chtCTW"_s);
    chtCTW->setRenderHint(QPainter::Antialiasing);
    QChart* chart = chtCTW->chart();
    auto* series = new QBarSeries;
    series->setObjectName(u"srsCostToWait"_s);
    // The series owns the bar set once it is appended, and the chart owns the series. FBars stays
    // valid because UpdateChart refills this one set and does not replace it.
    FBars = new QBarSet(u"Cost of Waiting"_s);
    FBars->setBorderColor(Qt::transparent);
    series->append(FBars);
    series->setLabelsVisible(false);
    chart->addSeries(series);
    auto* years = new QBarCategoryAxis;
    years->setTitleText(u"Years to Wait"_s);
    auto* values = new QValueAxis;
    values->setMin(0);
    values->setLabelFormat(QString::fromLatin1(MoneyAxisLabelFormat));
    chart->addAxis(years, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(years);
    series->attachAxis(values);
    chart->legend()->hide();
    TChartConfig::ConfigChart(chart, false);
    // The pen is read back after ConfigChart, so its colour and width stay as configured and just
    // the line style changes.
    QPen grid = values->gridLinePen();
    grid.setStyle(Qt::DashDotLine);
    values->setGridLinePen(grid);
    layout->addWidget(chtCTW, 1);
    // On screen the measure comes from the stored setting: the button that
    // opens the menu stays hidden.
    btnConfig->setParent(chtCTW);
    btnConfig->move(1, 1);
    btnConfig->hide();

    FRows = new TColumnModel<TPayProjCTWRow>(CTWColumns(), this);
    bndvwCTW = new QTableView;
    bndvwCTW->setObjectName(u"bndvwCTW"_s);
    bndvwCTW->setModel(FRows);
    bndvwCTW->setSelectionMode(QAbstractItemView::NoSelection);
    bndvwCTW->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bndvwCTW->setSortingEnabled(false);
    bndvwCTW->verticalHeader()->hide();
    bndvwCTW->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    bndvwCTW->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    bndvwCTW->horizontalHeader()->setSectionsMovable(false);
    layout->addWidget(bndvwCTW);

    dxpumConfig = new QMenu(this);
    dxpumConfig->setObjectName(u"dxpumConfig"_s);
    dxpumConfig->addSection(u"Chart Values"_s);
    const QStringList titles = CTWMeasureTitles();
    // The position in the titles is taken as the TCostToWaitDisplayData value, so both must keep
    // the same order. Line breaks in a title become spaces for the menu.
    for (int m = 0; m < titles.size(); ++m)
    {
        QAction* action = dxpumConfig->addAction(QString(titles.at(m)).replace(u'\n', u' '));
        action->setCheckable(true);
        const auto measure = static_cast<TCostToWaitDisplayData>(m);
        connect(action, &QAction::triggered, this, [this, measure] { ChooseMeasure(measure); });
        FMeasureActions << action;
    }
}

TframePayProjCalcCTW::~TframePayProjCalcCTW() = default;

// A click toggles an action's own check mark and no group keeps the actions exclusive, so the
// marks are set from the stored measure at each opening.
void TframePayProjCalcCTW::PopupConfigMenu()
{
    const TCostToWaitDisplayData shown = PayConfig() ? PayConfig()->CostToWaitDisplay() : ctwddActValueChangeDollar;
    for (int m = 0; m < FMeasureActions.size(); ++m)
        FMeasureActions[m]->setChecked(m == shown);
    PopupMenuAtButton(dxpumConfig);
}

// Stores the choice in the settings, where later redraws read it; without settings nothing
// changes. The rows already hold the figures, so the chart is refilled with no new calculation and
// the table is left alone.
void TframePayProjCalcCTW::ChooseMeasure(TCostToWaitDisplayData aMeasure)
{
    if (!PayConfig() || PayConfig()->CostToWaitDisplay() == aMeasure)
        return;
    PayConfig()->SetCostToWaitDisplay(aMeasure);
    UpdateChart(aMeasure, false);
}

// UpdateCTW comes first, since ShowCurrentFigures just reads the years the data module holds.
void TframePayProjCalcCTW::UpdateDisplay()
{
    if (TdmPayProjPrint* dm = dmProjData())
        dm->UpdateCTW(ActiveScenario());
    ShowCurrentFigures();
}

// Without a data module the rows are empty, which clears both the table and the bars.
void TframePayProjCalcCTW::ShowCurrentFigures()
{
    std::vector<TPayProjCTWRow> rows;
    if (TdmPayProjPrint* dm = dmProjData())
    {
        const TPayPrjoCTWYears& years = dm->CTWYears();
        for (int i = 0; i < years.Count(); ++i)
            rows.push_back({*years[i], i == 0});
    }
    // The rows go in before UpdateChart, which reads them back from FRows.
    FRows->Reset(std::move(rows));
    UpdateChart(PayConfig() ? PayConfig()->CostToWaitDisplay() : ctwddActValueChangeDollar, false);
    bndvwCTW->setFixedHeight(GetGridHeightForRows(bndvwCTW, 1, 11));
    ClearDirty();
}

// Refills the chart for aMeasure from the rows in FRows. aReport affects nothing but the axis
// title.
void TframePayProjCalcCTW::UpdateChart(TCostToWaitDisplayData aMeasure, bool aReport)
{
    QChart* chart = chtCTW->chart();
    if (QAbstractAxis* left = AxisOf(chart, Qt::AlignLeft))
    {
        // Axis titles are rich text.
        left->setTitleText(CTWMeasureTitle(aMeasure, aReport).replace(u'\n', u"<br>"_s));
        // The percent format prints 12.4 as 12%; it adds the sign but does not multiply by 100.
        const bool percent = aMeasure == ctwddActValueChangePercent || aMeasure == ctwddAvgPayoutChangePercent;
        static_cast<QValueAxis*>(left)->setLabelFormat(percent ? u"%.0f%%"_s
                                                               : QString::fromLatin1(MoneyAxisLabelFormat));
    }
    FBars->setColor(TColorToQColor(static_cast<unsigned>(PayConfig() ? PayConfig()->Projection().CTWColor()
                                                                     : TPayProjSetup::BuiltInCTWColor)));
    // Emptying the set in place keeps it in the series.
    FBars->remove(0, FBars->count());
    QStringList labels;
    // With values of 0, 12000 and 25500 this ends at 25500, and the axis runs from 0 to that or to
    // a rounder number above it. With no rows, or nothing above 0, the axis runs to 1 so that it
    // still has a height.
    double high = 0;
    for (const TPayProjCTWRow& row : FRows->Rows())
    {
        const double value = PayProjChartValue(CTWMeasureValue(row.Year, aMeasure));
        FBars->append(value);
        high = std::max(high, value);
        labels << CTWChartLabel(row.Year.YearsToWait());
    }
    // Bars and categories are matched by position, so the labels are appended in row order.
    if (auto* bottom = qobject_cast<QBarCategoryAxis*>(AxisOf(chart, Qt::AlignBottom)))
    {
        bottom->clear();
        bottom->append(labels);
    }
    if (auto* left = qobject_cast<QValueAxis*>(AxisOf(chart, Qt::AlignLeft)))
    {
        left->setRange(0, high > 0 ? high : 1);
        left->applyNiceNumbers();
        left->setMin(0);
    }
}

QStringList TframePayProjCalcCTW::BarLabels() const
{
    if (auto* bottom = qobject_cast<QBarCategoryAxis*>(AxisOf(chtCTW->chart(), Qt::AlignBottom)))
        return bottom->categories();
    return {};
}

// Gives the title as the axis holds it, with tags where the measure's title has line breaks.
QString TframePayProjCalcCTW::LeftAxisTitle() const
{
    QAbstractAxis* left = AxisOf(chtCTW->chart(), Qt::AlignLeft);
    return left ? left->titleText() : QString();
}

// Draws from the rows loaded last; no years are calculated here, so the figures must be current
// before a report asks for the picture.
bool TframePayProjCalcCTW::GetGraphic(TPELXReportGraphic& aRG)
{
    QString resolved;
    TCostToWaitDisplayData measure = ctwddActValue;
    const TCTWBalanceChart balance = PayConfig() ? PayConfig()->CTWBalanceChart() : ctwbcChangeInBalnce;
    const TCTWIncomeChart income = PayConfig() ? PayConfig()->CTWIncomeChart() : ctwicChangeInIncome;
    // The stored balance and income choices go in with the name, so a picture can show another
    // measure than the screen. An unknown name returns before the guard exists and leaves the
    // chart and the timer alone.
    if (!ResolveCTWGraphic(aRG.ChartName(), balance, income, resolved, measure))
        return false;
    const TCostToWaitDisplayData shown = PayConfig() ? PayConfig()->CostToWaitDisplay() : ctwddActValueChangeDollar;
    QChart* chart = chtCTW->chart();
    // The screen's measure comes back also when drawing fails; its colours
    // 250 ms after the last picture.
    const auto restore = qScopeGuard([this, measure, shown] {
        if (measure != shown)
            UpdateChart(shown, false);
        tmrResetChart->stop();
        tmrResetChart->start();
    });
    // UpdateChart runs after the recolouring and sets the bar colour itself, so the picture's bars
    // have the colour from the settings.
    TChartConfig::ConfigureChartColors(cctPrinting, chart);
    UpdateChart(measure, true);
    DrawChartReportGraphic(chart, aRG, aRG.AllowTransparent());
    return true;
}

// Brings back the colours without touching the rows or the measure; the repaint waits for the
// event loop.
void TframePayProjCalcCTW::ResetChart()
{
    tmrResetChart->stop();
    TChartConfig::ConfigureChartColors(cctDisplay, chtCTW->chart());
    QTimer::singleShot(0, this, [this] { chtCTW->update(); });
}

// Recolours in place, without making the years again.
void TframePayProjCalcCTW::SkinChanged()
{
    TChartConfig::ConfigureChartColors(cctDisplay, chtCTW->chart());
}

void RegisterPayProjCostOfWaitingPage()
{
    RegisterPayProjCalcFrame(PayProjCalcFrameClassOf<TframePayProjCalcCTW>());
}
