// The accumulation and distribution charts page on a real projection case
// (Dana retiring at the end of April 2046 with a 403(b), its Roth part and
// a 457, see PayProjFixture.h): grouped or separate distribution years, the
// highlighted primary account, the retirement line and the payout note,
// the report pictures, the settings written back, and pictures of the one
// and the two charts at 1366 x 768.
#include "paycalc/ui/PayProjCharts.h"

#include "PayProjPageTestSupport.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "paycheck/PaySetup.h"
#include "platform/report/ReportGraphics.h"

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QPicture>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the shared page fixture with the charts page: MakePage() builds the page, Fixture holds the
// case it shows, and Page owns it, so a test can destroy it early to see what it stores.
class PayProjChartsPage : public TPayProjPageTest<TframePayProjCalcAccumDistChart>
{
protected:
    // Lists a chart's series in the order they were added, so that two charts can be compared by
    // their names alone.
    static QStringList Names(QChartView* aView)
    {
        QStringList names;
        // Series of another type in the same chart are passed over; only the filled areas stand
        // for accounts or the distribution.
        for (QAbstractSeries* s : aView->chart()->series())
            if (qobject_cast<QAreaSeries*>(s))
                names << s->name();
        return names;
    }
};

TEST_F(PayProjChartsPage, GroupedDistributionYearsAndTheHighlightedPrimaryAccount)
{
    TframePayProjCalcAccumDistChart& page = MakePage();
    EXPECT_EQ(TframePayProjCalcAccumDistChart::PageTitle(), u"Accumulation && Distribution Charts"_s);
    EXPECT_FALSE(page.liOneChart->isHidden()) << "one chart by default";
    EXPECT_TRUE(page.lgTwoCharts->isHidden());
    EXPECT_EQ(Names(page.chrtDist), QStringList{u"Distribution"_s});
    const TPayProjChartData& data = page.ChartData();
    // Has to stop the test, since Accum[1] is read below.
    ASSERT_GE(data.Accum.size(), 2u) << "the 403(b) and its Roth part at least";
    EXPECT_EQ(data.Accum[0].Color, TPayProjSetup::BuiltInHighlightColor) << "the primary account highlighted";
    // Shows that the highlight belongs to the first account alone and is not simply the colour of
    // each series.
    EXPECT_NE(data.Accum[1].Color, TPayProjSetup::BuiltInHighlightColor);
    EXPECT_EQ(data.OneChart.front().Name, u"Distribution"_s);
    // The distribution starts from the accounts' total at retirement.
    Fixture->Print().UpdateAccumDistValues();
    // The first distribution year is read next, so an empty list must end the test here.
    ASSERT_GT(Fixture->Print().DistYears().Count(), 0);
    const double atRetirement = Fixture->Print().DistYears()[0]->TotalBalance();
    // Finds the first point that carries a value. Null points in front of it hold no balance, and
    // taking Points[0] blindly could compare one of those with the total at retirement.
    const TPayProjChartPoint* start = nullptr;
    for (const TPayProjChartPoint& p : data.Dist[0].Points)
        if (!p.Null)
        {
            start = &p;
            break;
        }
    ASSERT_NE(start, nullptr);
    // A difference of up to one dollar is accepted between the chart and the printed figures.
    EXPECT_NEAR(start->Y, atRetirement, 1);

    EXPECT_EQ(page.RetireDate(), Fixture->Person->RetireDate());
    EXPECT_TRUE(page.RetirementNoteShown());
    EXPECT_TRUE(page.PayoutNoteShown());
    // Checks the fixed wording only, so the percentage in front of it may move with the case's
    // figures.
    EXPECT_TRUE(page.PayoutNoteText().contains(u"% of income level at retirement."_s));
}

TEST_F(PayProjChartsPage, SeparateDistributionYearsAndTheNoteSetting)
{
    // Both settings are changed before MakePage(), so the page is built with them.
    PaySetup().SetPayProjGroupDistYears(false);
    PaySetup().Projection().SetShowProjRetireIncomePercent(false);
    TframePayProjCalcAccumDistChart& page = MakePage();
    // Compares whole lists, so the accounts must match in number, name and order.
    EXPECT_EQ(Names(page.chrtDist), Names(page.chrtAccum)) << "one distribution series per account";
    EXPECT_FALSE(Names(page.chrtOneChart).contains(u"Distribution"_s));
    EXPECT_FALSE(page.PayoutNoteShown()) << "the setting hides the payout note";
    EXPECT_TRUE(page.RetirementNoteShown());

    // The action works as a switch: from the default single chart it leads to the two charts, and
    // their groups must swap visibility together.
    page.actShowOneChart->trigger();
    EXPECT_TRUE(page.liOneChart->isHidden());
    EXPECT_FALSE(page.lgTwoCharts->isHidden());
    page.actAxisAge->trigger();
    EXPECT_EQ(page.ChartData().Accum[0].Points.at(1).Label, u"45"_s) << "Dana is 45 at the end of 2026";
    // The page stores its choices when it is destroyed, so the settings are read after this. The
    // reference page is no longer valid from here on.
    Page.reset();
    EXPECT_FALSE(PaySetup().PayProjShowAsOneChart());
    // This one was set by the test and not touched in the page; it must come through the
    // write-back unchanged.
    EXPECT_FALSE(PaySetup().PayProjGroupDistYears());
    EXPECT_EQ(PaySetup().PayProjAccumChartHorzAxisTitle(), ppchattAge);
}

TEST_F(PayProjChartsPage, ReportPicturesByNameAndTheColoursBackOnce)
{
    TframePayProjCalcAccumDistChart& page = MakePage();
    // The second name is in lower case on purpose: pictures are found whatever the case of their
    // name.
    for (const char* name : {"PayProjGrowth", "payprojpayout", "PayProjGrowthPayout"})
    {
        TPELXReportGraphic graphic{QString::fromLatin1(name)};
        // The size is given before the picture is asked for, as the drawing has to fit this
        // rectangle.
        graphic.SetRect(QRect(0, 0, 500, 300));
        EXPECT_TRUE(page.GetGraphic(graphic)) << name;
        EXPECT_FALSE(graphic.Metafile().isNull()) << name;
    }
    // Drawing for the report leaves one timer running, however many pictures were asked for, and
    // the display colours return when it fires.
    EXPECT_TRUE(page.tmrResetChart->isActive());
    // A name that belongs to the cost-of-waiting page, so this page must decline it.
    TPELXReportGraphic other(u"PayProjCTW_Balance"_s);
    EXPECT_FALSE(page.GetGraphic(other));
    // Waits with the event loop running; a plain sleep would block the timer and it would still be
    // active afterwards.
    QTest::qWait(300);
    EXPECT_FALSE(page.tmrResetChart->isActive());
}

TEST_F(PayProjChartsPage, PicturesAt1366x768)
{
    TframePayProjCalcAccumDistChart& page = MakePage();
    SavePicture(u"paycheck-projection-charts-one-1366x768.png"_s);
    // Switches the same page to two charts, so both pictures show the same case.
    page.actShowOneChart->trigger();
    SavePicture(u"paycheck-projection-charts-two-1366x768.png"_s);
}

}   // namespace
