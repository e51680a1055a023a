// The cost-of-waiting page on a real projection case (Dana retiring at the
// end of April 2046, see PayProjFixture.h): its rows and bars, the first
// row's "N/A", retirement too close for a wait, the measure chosen in the
// menu, the report pictures and their measures, the display colours back
// after the last picture, and a picture of the page at 1366 x 768.
#include "paycalc/ui/PayProjCostOfWaiting.h"

#include "paycalc/PayProjPagesLogic.h"

#include "PayProjPageTestSupport.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "paycheck/PaySetup.h"
#include "platform/report/ReportGraphics.h"

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QDir>
#include <QMenu>
#include <QPicture>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the shared page fixture with the cost-of-waiting page. The tests compare what the page
// shows with the years held by the fixture's print module, so the expected figures are not written
// out by hand.
class PayProjCostOfWaitingPage : public TPayProjPageTest<TframePayProjCalcCTW>
{
protected:
    // Reads the text the grid displays, after formatting, from the page's row model.
    QString Cell(int aRow, int aItem) const { return Page->Rows()->index(aRow, aItem).data().toString(); }
};

TEST_F(PayProjCostOfWaitingPage, RowsAndBarsOfEveryHalfYearsWait)
{
    TframePayProjCalcCTW& page = MakePage();
    EXPECT_TRUE(page.IsCTW());
    EXPECT_EQ(TframePayProjCalcCTW::PageTitle(), u"Cost of Waiting"_s);
    const TPayPrjoCTWYears& years = Fixture->Print().CTWYears();
    ASSERT_EQ(years.Count(), 11) << "today, then 6 to 60 months";
    ASSERT_EQ(page.Rows()->rowCount(), 11);
    // Each row is a wait six months longer than the one before: row 3 is 3 x 6 = 18 months, shown
    // as 1½, and row 10 is 60 months, shown as 5.
    EXPECT_EQ(Cell(0, ctwgiYears), u"Today"_s);
    EXPECT_EQ(Cell(1, ctwgiYears), u"½"_s);
    EXPECT_EQ(Cell(3, ctwgiYears), u"1½"_s);
    EXPECT_EQ(Cell(10, ctwgiYears), u"5"_s);
    // These four columns are changes against starting today, so today's own row has nothing to
    // show in them.
    for (int item : {ctwgiActValueChangeDollar, ctwgiActValueChangePercent, ctwgiAvgPayoutChangeDollar,
                     ctwgiAvgPayoutChangePercent})
        EXPECT_EQ(Cell(0, item), u"N/A"_s) << item;
    // Row 2 is the wait of twelve months.
    EXPECT_EQ(Cell(2, ctwgiActValueChangeDollar), PayProjMoneyText(years[2]->BalanceDollarChange()));
    EXPECT_GT(years[2]->BalanceDollarChange(), 0) << "a year's wait costs money";

    // The default measure: the loss in account value.
    EXPECT_EQ(page.LeftAxisTitle(), u"Loss in Account Value"_s);
    ASSERT_EQ(page.Bars()->count(), 11);
    // The grid says "N/A" for today, but a bar needs a number, so the chart has 0 there.
    EXPECT_EQ(page.Bars()->at(0), 0);
    EXPECT_DOUBLE_EQ(page.Bars()->at(4), years[4]->BalanceDollarChange());
    // The chart writes the half years as decimals where the grid uses the fraction sign.
    EXPECT_EQ(page.BarLabels().mid(0, 4), (QStringList{u"Today"_s, u"0.5"_s, u"1"_s, u"1.5"_s}));
    EXPECT_EQ(page.BarLabels().last(), u"5"_s);
    EXPECT_EQ(page.Bars()->color(), QColor(36, 63, 143));
}

TEST_F(PayProjCostOfWaitingPage, RetirementTooCloseLeavesOnlyToday)
{
    // Makes 15 January 2046 the case's current date. Retirement at the end of April is then about
    // three and a half months away, less than the shortest wait of six months, so no later row
    // fits.
    TframePayProjCalcCTW& page = MakePage(EncodeDate(2046, 1, 15));
    ASSERT_EQ(page.Rows()->rowCount(), 1);
    EXPECT_EQ(Cell(0, ctwgiYears), u"Today"_s);
    EXPECT_EQ(Cell(0, ctwgiActValueChangeDollar), u"N/A"_s);
    EXPECT_EQ(page.BarLabels(), QStringList{u"Today"_s});
}

TEST_F(PayProjCostOfWaitingPage, TheMenusMeasureIsStoredAndDrawn)
{
    TframePayProjCalcCTW& page = MakePage();
    // Opens the menu first, so that its actions and their check marks can be read from it.
    page.PopupConfigMenu();
    const QList<QAction*> actions = page.dxpumConfig->actions();
    // Remembered in the loop and triggered after it, so the list is not worked on while the
    // measure changes.
    QAction* payout = nullptr;
    for (QAction* a : actions)
    {
        if (a->text() == u"Loss in Account Value"_s)
            EXPECT_TRUE(a->isChecked()) << "the stored measure is checked";
        if (a->text() == u"Average Annual Withdrawal"_s)
            payout = a;
    }
    // The popup was really opened above and is closed again before the action is triggered
    // directly.
    page.dxpumConfig->hide();
    ASSERT_NE(payout, nullptr);
    payout->trigger();
    // Stored as soon as the action runs; unlike the charts page's settings above, it is read while
    // the page still exists.
    EXPECT_EQ(PaySetup().CostToWaitDisplay(), ctwddAvgPayout);
    EXPECT_EQ(page.LeftAxisTitle(), u"Average Annual Withdrawal"_s);
    // With this measure today's bar has a value of its own, where the loss measure had 0.
    EXPECT_DOUBLE_EQ(page.Bars()->at(0), Fixture->Print().CTWYears()[0]->AvgPayout());
}

TEST_F(PayProjCostOfWaitingPage, ReportPicturesDrawTheirMeasureThenTheScreenComesBack)
{
    TframePayProjCalcCTW& page = MakePage();
    // Chooses what the income picture draws. The screen stays on the loss in account value, so the
    // picture has to switch the measure and put it back.
    PaySetup().SetCTWIncomeChart(ctwicChangeInIncome);
    TPELXReportGraphic income(u"PayProjCTW_Income"_s);
    income.SetRect(QRect(0, 0, 400, 250));
    ASSERT_TRUE(page.GetGraphic(income));
    EXPECT_FALSE(income.Metafile().isNull());
    EXPECT_TRUE(page.tmrResetChart->isActive()) << "the display colours come back later";
    // The measure returns at once, while the colours wait for the timer.
    EXPECT_EQ(page.LeftAxisTitle(), u"Loss in Account Value"_s) << "the screen's measure again";

    TPELXReportGraphic other(u"PayProjGrowth"_s);
    other.SetRect(QRect(0, 0, 400, 250));
    EXPECT_FALSE(page.GetGraphic(other)) << "another page's picture";
    // A declined picture must be left undrawn, even though it was given a valid size.
    EXPECT_TRUE(other.Metafile().isNull());

    // The colours come back once, 250 ms after the last picture.
    QTest::qWait(120);
    TPELXReportGraphic balance(u"PayProjCTW_Balance"_s);
    balance.SetRect(QRect(0, 0, 400, 250));
    ASSERT_TRUE(page.GetGraphic(balance));
    // Without a restart about 250 - 120 = 130 ms would be left, so at least 200 shows that the
    // second picture started the time anew.
    EXPECT_GE(page.tmrResetChart->remainingTime(), 200) << "restarted by the second picture";
    // Longer than the full 250 ms, with the event loop running so that the timer can fire.
    QTest::qWait(300);
    EXPECT_FALSE(page.tmrResetChart->isActive());
}

TEST_F(PayProjCostOfWaitingPage, PictureAt1366x768)
{
    MakePage();
    SavePicture(u"paycheck-projection-cost-of-waiting-1366x768.png"_s);
}

}   // namespace
