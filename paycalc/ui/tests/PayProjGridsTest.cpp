// The accumulation and distribution grids page on a real projection case
// (Dana retiring at the end of April 2046, see PayProjFixture.h): a row a
// year in the detail view, every fifth year and the last in the summary
// view, the first row's empty zero deposits, the columns the employer's
// plans give, the footers, the two arrangements, the settings written
// back, and a picture at 1366 x 768.
#include "paycalc/ui/PayProjGrids.h"

#include "PayProjPageTestSupport.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "paycheck/PaySetup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the shared page fixture with the grids page. Its helpers address a cell by row and by
// column identifier, so a test does not depend on which columns are currently shown.
class PayProjGridsPage : public TPayProjPageTest<TframePayProjCalcGrids>
{
protected:
    // Gives the displayed text, so an empty result means a blank cell and "$0" a zero that is
    // shown.
    QString Accum(int aRow, int aItem) const { return Page->AccumRows()->index(aRow, aItem).data().toString(); }
    QString Dist(int aRow, int aItem) const { return Page->DistRows()->index(aRow, aItem).data().toString(); }
};

TEST_F(PayProjGridsPage, TheDetailViewShowsEveryYearWithTheFirstRowsZeroDepositsEmpty)
{
    TframePayProjCalcGrids& page = MakePage();
    const TPayProjAccumYears& years = Fixture->Print().AccumYears();
    // Makes sure the case is long enough for the rows read here to exist.
    ASSERT_GT(years.Count(), 15);
    ASSERT_EQ(page.AccumRows()->rowCount(), years.Count() + 1) << "the years and the footer";
    EXPECT_EQ(Accum(0, paiNo), u"Now"_s);
    EXPECT_EQ(Accum(1, paiNo), u"1"_s);
    // Deposits and balances treat zero differently in the first row: a zero deposit is left blank,
    // while the Roth balance below is written as $0.
    EXPECT_EQ(Accum(0, paiTSATtlDep), QString()) << "no deposit yet today";
    EXPECT_EQ(Accum(0, paiTSAValue), u"$20,000"_s) << "a balance shows even when it is the first row";
    EXPECT_EQ(Accum(0, paiTSARothValue), u"$0"_s);
    EXPECT_EQ(Accum(1, paiTSATtlDep), PayProjMoneyText(years[1]->TSA().TotalDeposits()));
    // The footer takes the row at Count(), so the last year sits one row above it, at Count() - 1.
    EXPECT_EQ(Accum(years.Count() - 1, paiTtlBalance), PayProjMoneyText(years.Last()->TotalBalance()));

    const int footer = page.AccumRows()->rowCount() - 1;
    EXPECT_EQ(Accum(footer, paiNo), u"Total"_s);
    double deposits = 0;
    // Starts with the "Now" row as well, so the sum covers the same rows as the footer.
    for (int i = 0; i < years.Count(); ++i)
        deposits += years[i]->TSA().TotalDeposits();
    // Compared as formatted money, so tiny differences from adding doubles do not matter.
    EXPECT_EQ(Accum(footer, paiTSATtlDep), PayProjMoneyText(deposits));
    EXPECT_EQ(Accum(footer, paiTSAValue), QString()) << "balances are not summed";

    const TPayProjDistYears& dist = Fixture->Print().DistYears();
    ASSERT_GT(dist.Count(), 5);
    EXPECT_EQ(Dist(0, pdiNo), u"Retirement"_s);
    EXPECT_EQ(Dist(2, pdiTotalDist), PayProjMoneyText(dist[2]->TotalDist()));
    // Asks whether the label would show if the page did, which gives a useful answer even when the
    // page itself is not on screen.
    EXPECT_FALSE(page.lblAccumDescrip->isVisibleTo(&page)) << "narratives only in the summary view";
}

TEST_F(PayProjGridsPage, TheSummaryViewShowsEveryFifthYearAndTheLast)
{
    TframePayProjCalcGrids& page = MakePage();
    // Footers are on by default, so this turns them off, and the row counts below can be compared
    // without the extra row.
    page.actShowFooters->trigger();
    EXPECT_EQ(page.AccumRows()->rowCount(), Fixture->Print().AccumYears().Count()) << "footers off";
    page.actSummary->trigger();
    EXPECT_EQ(page.ViewType(), ppsSummary);
    const int n = Fixture->Print().AccumYears().Count();
    // The expected count comes from the print module's own rule, so screen and report agree on
    // which years a summary keeps.
    ASSERT_EQ(page.AccumRows()->rowCount(), TdmPayProjPrint::GetRecordCount(ppsSummary, n));
    EXPECT_EQ(Accum(0, paiNo), u"Now"_s);
    EXPECT_EQ(Accum(1, paiNo), u"5"_s);
    EXPECT_EQ(Accum(2, paiNo), u"10"_s);
    // The years are numbered from 0 for "Now", so the last of n records is year n - 1. With 18
    // records, for example, the rows would be Now, 5, 10, 15 and 17: the last one shows even
    // though it is no fifth year.
    EXPECT_EQ(Accum(page.AccumRows()->rowCount() - 1, paiNo), QString::number(n - 1));
    EXPECT_TRUE(page.lblAccumDescrip->isVisibleTo(&page));
    EXPECT_EQ(page.lblAccumDescrip->text(), Fixture->Print().AccumDescrip());
    EXPECT_TRUE(page.lblAccumDescrip->text().startsWith(u"In "_s)) << page.lblAccumDescrip->text().toStdString();
    EXPECT_EQ(page.lblDistDescrip->text(), Fixture->Print().DistDescrip());

    // The view is stored as the page is destroyed, so the setting is read only after that.
    Page.reset();
    EXPECT_EQ(PaySetup().PayProjShowing(), ppsSummary) << "written back when the page goes";
}

TEST_F(PayProjGridsPage, ColumnsFollowTheEmployersPlans)
{
    TframePayProjCalcGrids& page = MakePage();
    EXPECT_TRUE(page.AccumColumnShown(paiTSATtlDep)) << "no employer money: one deposit column";
    // The split into employee and employer columns and the single total column are alternatives;
    // exactly one of the two forms is expected here.
    EXPECT_FALSE(page.AccumColumnShown(paiTSAEEDep));
    EXPECT_FALSE(page.AccumColumnShown(paiTSAERDep));
    EXPECT_TRUE(page.AccumColumnShown(paiTSARothValue));
    EXPECT_TRUE(page.AccumColumnShown(pai457Value));
    EXPECT_FALSE(page.AccumColumnShown(paiOtherActDep)) << "always hidden";
    EXPECT_FALSE(page.AccumColumnShown(paiDate));
    // Brings the menu's actions up to date without opening it, so their visibility can be checked
    // directly.
    page.PrepareConfigMenu();
    EXPECT_FALSE(page.actTSASeparate->isVisible()) << "no TSA section without employer contributions";
    const QString header = page.AccumRows()->headerData(paiTSAValue, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(header, u"End-Of-Year\nBalances\n"_s + Fixture->Employer.TSA().FundName());

    // Gives the plan an employer contribution while the page is open. The menu is prepared again
    // afterwards, because its sections are worked out at that moment.
    Fixture->Employer.TSA().SetPercent(3);
    page.PrepareConfigMenu();
    EXPECT_TRUE(page.actTSASeparate->isVisible());
    EXPECT_EQ(page.sepTSA->text(), Fixture->Employer.TSA().FundName() + u" Column Configuration"_s);
    // Replaces the total column by the two separate ones, the reverse of the state checked at the
    // start.
    page.actTSASeparate->trigger();
    EXPECT_TRUE(page.AccumColumnShown(paiTSAEEDep));
    EXPECT_TRUE(page.AccumColumnShown(paiTSAERDep));
    EXPECT_FALSE(page.AccumColumnShown(paiTSATtlDep));

    // Only the 457 itself is hidden, yet the loops below expect its Roth columns to go too, in
    // both grids.
    Fixture->Employer.HiddenFields().SetHide457(true);
    // Hiding the plan changes the employer alone; this call makes the grids follow it.
    page.ConfigureColumns();
    for (int item : {pai457EEDep, pai457ERDep, pai457TtlDep, pai457RothEEDep, pai457Value, pai457RothValue})
        EXPECT_FALSE(page.AccumColumnShown(item)) << item;
    for (int item : {pdi457Dist, pdi457RothDist, pdi457Value, pdi457RothValue})
        EXPECT_FALSE(page.DistColumnShown(item)) << item;
}

TEST_F(PayProjGridsPage, VerticalAndTabsSwitchBackAndStartOnTheAccumulation)
{
    TframePayProjCalcGrids& page = MakePage();
    EXPECT_FALSE(page.Tabbed());
    // Both grids must be in the splitter. The same count after the tabs shows that each was moved
    // back and none was lost on the way.
    EXPECT_EQ(page.splGrids->count(), 2);
    page.actTabs->trigger();
    EXPECT_TRUE(page.Tabbed());
    EXPECT_EQ(page.tabGrids->count(), 2);
    // Checked again after the second switch, since moving widgets between containers can change
    // the current tab.
    EXPECT_EQ(page.tabGrids->currentIndex(), 0);
    EXPECT_EQ(page.tabGrids->tabText(0), u"Hypothetical Accumulation"_s);
    page.actVertical->trigger();
    EXPECT_FALSE(page.Tabbed());
    EXPECT_EQ(page.splGrids->count(), 2);
    // A second round, because the first switch starts from the freshly built page and this one
    // from grids that have already been moved.
    page.actTabs->trigger();
    EXPECT_TRUE(page.Tabbed());
    EXPECT_EQ(page.tabGrids->currentIndex(), 0);
    // Destroys the page in the tabbed arrangement, which is the one that must then be stored.
    Page.reset();
    EXPECT_EQ(PaySetup().PayProjGridLayout(), ppglTabs);
}

TEST_F(PayProjGridsPage, PictureAt1366x768)
{
    MakePage();
    SavePicture(u"paycheck-projection-grids-1366x768.png"_s);
}

}   // namespace
