// The Account Accumulation page on the engine tests' household: its class
// answers, the chart of the paying accounts and the grids of every saving
// account, the first-retirement marker, the option that draws the
// distribution months, a household with nothing to show, one whose
// accounts pay nothing out, the capture by tab, the report rules and a
// picture of the page.
#include "gap/ui/pages/DBCalcActAccumValues.h"
#include "GapPageTestSupport.h"

#include "../../../../engine/driver/tests/HouseholdFixture.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/input/RetireActAccumulation.h"
#include "gap/ui/pages/RetireAccumChart.h"
#include "plans/RetirePerson.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportPipeline.h"
#include "reports/CaptureList.h"

#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace actaccumpage {

void RegisterPageAndSettings()
{
    RegisterGapPagesAndSettings({RegisterDBCalcActAccumValues});
}

std::unique_ptr<TframeActAccumulationValues> MakePage(TRetireCalcs& aCalcs, bool aAfterCreate = true)
{
    return MakeGapPage<TframeActAccumulationValues>(u"TframeActAccumulationValues"_s, aCalcs, nullptr, aAfterCreate);
}

// A savings account of a kind that saves but pays nothing out (as a cash
// balance plan without a lump sum does).
class TNoPayoutSavings : public TSavingsAct
{
public:
    using TSavingsAct::TSavingsAct;
    bool GetActHasDist() override { return false; }
};

class DBCalcActAccumValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPageAndSettings();
        FPage = MakePage(FHome.Calcs());
        ASSERT_NE(FPage, nullptr);
        FPage->resize(1100, 650);
    }
    void TearDown() override
    {
        FPage.reset();
        FreeGapPagesAndSettings();
    }
    QList<QAreaSeries*> Areas() const
    {
        QList<QAreaSeries*> result;
        for (QAbstractSeries* s : FPage->FrameChart()->Chart()->series())
            if (auto* a = qobject_cast<QAreaSeries*>(s))
                result << a;
        return result;
    }
    int Selected(bool aDist)
    {
        TRetireAccounts acts(nullptr);
        FPage->SelectAccumAccounts(acts, aDist);
        return acts.Count();
    }

    THouseholdFixture FHome;
    std::unique_ptr<TframeActAccumulationValues> FPage;
};

TEST_F(DBCalcActAccumValuesTest, RegistersAsTheAccumulationPageAtOrderFourHundred)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByPageName(u"Account Accumulation"_s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassPageOrder(), 400);
    EXPECT_EQ(c->PageType, gptActAccum);
    EXPECT_EQ(c->CalcReportPageName, u"Gap_PreRetireGrowth"_s);
    EXPECT_EQ(c->ImageName(cis128x128), u"ACCOUNT_ACCUM_128"_s);
    EXPECT_TRUE(c->ShowPage(csClient, pasDisplay, &FHome.Calcs()));
    EXPECT_EQ(FPage->HelpContext(), 66400);
    ASSERT_EQ(FPage->DockPanels().size(), 1U);
    EXPECT_EQ(FPage->DockPanels()[0]->objectName(), u"dpnlChartOptions"_s);
    EXPECT_EQ(FPage->DockPanels()[0]->windowTitle(), u"Chart Options"_s);
    // The chart's menu and the option box are kept with the page's settings.
    ASSERT_EQ(FPage->ControlArray().size(), 2U);
    EXPECT_EQ(FPage->ControlArray()[0].data(), FPage->FrameChart()->dxpumChart);
    EXPECT_TRUE(FPage->lcbShowBalancesUntilSecondRetire1->isChecked());
}

TEST_F(DBCalcActAccumValuesTest, TheChartShowsThePayingAccountsAndTheGridsEverySavingAccount)
{
    FPage->UpdateDisplay(pasDisplay);
    EXPECT_FALSE(FPage->Dirty());
    const int paying = Selected(true);
    const int saving = Selected(false);
    ASSERT_GE(paying, 3);
    EXPECT_EQ(Areas().size(), paying);
    EXPECT_EQ(FPage->FrameGrids()->AccountCount(), saving);
    EXPECT_TRUE(FPage->lliNoData->isHidden());
    EXPECT_FALSE(FPage->lgCalcs->isHidden());
    EXPECT_TRUE(FPage->lgCalcs->isTabVisible(TframeActAccumulationValues::ChartTab));
    // Each area is its account's, in the account's colour, stacked: its
    // top never below the one beneath it.
    const TAccumChartModel& model = FPage->FrameChart()->Model();
    for (int i = 0; i < Areas().size(); ++i)
    {
        QAreaSeries* area = Areas()[i];
        SCOPED_TRACE(area->name().toStdString());
        EXPECT_EQ(area->name(), model.Series[static_cast<std::size_t>(i)].Name);
        const QList<QPointF> upper = area->upperSeries()->points();
        const QList<QPointF> lower = area->lowerSeries()->points();
        ASSERT_EQ(upper.size(), lower.size());
        for (int p = 0; p < upper.size(); ++p)
            EXPECT_GE(upper[p].y(), lower[p].y());
    }
    // Ann retires before Ben: the line and its caption at her retirement.
    TframeRetireAccumChart* chart = FPage->FrameChart();
    ASSERT_TRUE(chart->Marker().Active);
    ASSERT_NE(chart->lintoolFirstRetire(), nullptr);
    const QList<QPointF> line = chart->lintoolFirstRetire()->points();
    ASSERT_EQ(line.size(), 2);
    EXPECT_EQ(line[0].x(), line[1].x());
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(line[0].x())).date(),
              DateTimeToQDate(FHome.Ann().RetireDate()));
    EXPECT_EQ(chart->AnnotationText()->text(), u"Client's Retirement"_s);
}

TEST_F(DBCalcActAccumValuesTest, TheRetirementCaptionStaysInsideTheChart)
{
    FPage->UpdateDisplay(pasDisplay);
    TPagePictureWindow window(*FPage, QSize(1100, 650));
    TframeRetireAccumChart* chart = FPage->FrameChart();
    chart->PlaceRetireMarker();
    QGraphicsRectItem* caption = chart->anntoolRetirement();
    ASSERT_TRUE(caption->isVisible());
    const qreal right = caption->pos().x() + caption->rect().width();
    EXPECT_LE(right, chart->Chart()->size().width() - 20 + 0.5);
    EXPECT_GT(caption->rect().width(), caption->childItems().value(0)->boundingRect().width())
        << "the caption has its margins";
}

TEST_F(DBCalcActAccumValuesTest, UntickingTheOptionDrawsTheChartWithoutTheDistributionMonths)
{
    FPage->UpdateDisplay(pasDisplay);
    EXPECT_TRUE(FPage->FrameChart()->ShowBalancesUntilSecondRetire());
    const TAccumChartModel with = FPage->FrameChart()->Model();
    FPage->lcbShowBalancesUntilSecondRetire1->setChecked(false);   // redraws
    EXPECT_FALSE(FPage->FrameChart()->ShowBalancesUntilSecondRetire());
    const TAccumChartModel& without = FPage->FrameChart()->Model();
    ASSERT_EQ(without.Series.size(), with.Series.size());
    // Ann's accounts pay out from March 2029 while Ben still works: with the
    // months they keep a balance at his retirement, without them they drop
    // to nothing at hers, with the extra point of the drop in every series.
    int dropped = 0;
    for (std::size_t i = 0; i < with.Series.size(); ++i)
        if (with.Series[i].Points.back().Y > 0 && without.Series[i].Points.back().Y == 0)
            ++dropped;
    EXPECT_GT(dropped, 0);
    for (const TAccumChartSeries& s : with.Series)
        EXPECT_EQ(static_cast<int>(s.Points.size()), with.Dates.Count()) << s.Name.toStdString();
    for (const TAccumChartSeries& s : without.Series)
        EXPECT_GT(static_cast<int>(s.Points.size()), without.Dates.Count()) << s.Name.toStdString();

    // While the page is still loading the box does nothing.
    auto fresh = MakePage(FHome.Calcs(), false);
    fresh->lcbShowBalancesUntilSecondRetire1->setChecked(false);
    fresh->lcbShowBalancesUntilSecondRetire1->setChecked(true);
    EXPECT_TRUE(fresh->Dirty()) << "no refresh before AfterCreate";
    EXPECT_TRUE(fresh->FrameChart()->Model().Series.empty());
}

TEST_F(DBCalcActAccumValuesTest, TheCaptureNamesTheChartOrTheGridsByTheTab)
{
    FPage->UpdateDisplay(pasDisplay);
    struct Case
    {
        int Tab;
        QObject* Handle;
        QString Description;
    };
    for (const Case& c : {Case{TframeActAccumulationValues::ChartTab, FPage->FrameChart(),
                               u"Account Accumulations (Chart)"_s},
                          Case{TframeActAccumulationValues::GridTab, FPage->FrameGrids(),
                               u"Account Accumulations (Grid)"_s}})
    {
        FPage->lgCalcs->setCurrentIndex(c.Tab);
        TCaptureList cap;
        FPage->GetCapture(cap);
        ASSERT_EQ(cap.Count(), 1);
        EXPECT_EQ(cap.Items(0).Handle.data(), c.Handle);
        EXPECT_EQ(cap.Items(0).Description, c.Description);
    }
}

TEST_F(DBCalcActAccumValuesTest, PrintingListsEverySavingAccountAndTheChartGraphicIsDrawn)
{
    FPage->BeforePrint(nullptr, {});
    EXPECT_EQ(FPage->dmAccumActs().Acts().Count(), Selected(false));
    EXPECT_EQ(FPage->dmAccumActs().plAccumActs().RecordCount(), Selected(false));
    EXPECT_TRUE(FPage->ShowReport({u"Title=Table"_s}));
    EXPECT_TRUE(FPage->ShowReport({u" chart "_s}));
    // The page's own pipelines go to the print window (no gap module here).
    EXPECT_EQ(FPage->ReportPipelines().size(), 5U);

    TPELXReportGraphic other(u"Gap_AccountValues"_s);
    EXPECT_FALSE(FPage->GetReportGraphic(other));
    TPELXReportGraphic graphic(u"gap_accumulation"_s);
    graphic.SetRect(QRect(0, 0, 640, 320));
    ASSERT_TRUE(FPage->GetReportGraphic(graphic));
    EXPECT_FALSE(graphic.UseBitmap()) << "the chart is drawn as a metafile";
    EXPECT_FALSE(graphic.Metafile().isNull());
    // Laid out on more pixels than the box, in the box's proportions.
    EXPECT_EQ(graphic.Metafile().boundingRect(), QRect(QPoint(0, 0), QSize(640, 320) * PrintLayoutScale));
}

TEST(DBCalcActAccumValuesEdge, AHouseholdWithoutSavingsOrWithoutPayoutsSaysWhatItHas)
{
    RegisterPageAndSettings();
    struct Case
    {
        const char* Name;
        bool NoPayout;   // one saving account that pays nothing out
        bool NoData;
        bool ChartTab;
    };
    for (const Case& c : {Case{"nothing saved", false, true, false}, Case{"no payouts", true, false, false}})
    {
        SCOPED_TRACE(c.Name);
        TFixedClock clock(EncodeDate(2026, 6, 15));
        TRetirePersonKind kind;
        TRetireCalcs calcs(false, &kind);
        calcs.Client()->SetDOB(EncodeDate(1970, 3, 14));
        calcs.Client()->SetRetireAgeInt(65);
        calcs.Client()->SetRetireLifeExpectMethod(lemAge);
        calcs.Client()->SetRetireLifeExpectAgeData(90);
        if (c.NoPayout)
        {
            TSavingsActValues v;
            v.ActID = 7;
            v.Name = u"Cash Balance"_s;
            v.Balance = Currency(40000);
            v.PreRetireInt = 5;
            v.DepType = radmDollar;
            v.DepPerYear = 12;
            v.DepValue = 200;
            calcs.SavingsActs().AddAct(new TNoPayoutSavings(calcs.SavingsActs().Manager(), v));
        }
        auto page = MakePage(calcs);
        ASSERT_NE(page, nullptr);
        page->UpdateDisplay(pasDisplay);
        EXPECT_EQ(!page->lliNoData->isHidden(), c.NoData);
        EXPECT_EQ(!page->lgCalcs->isHidden(), !c.NoData);
        EXPECT_EQ(page->lliNoData->text(), u"No Accounts with Accumulation Data to Display."_s);
        if (!c.NoData)
        {
            EXPECT_EQ(page->lgCalcs->isTabVisible(TframeActAccumulationValues::ChartTab), c.ChartTab);
            EXPECT_EQ(page->FrameGrids()->AccountCount(), 1);
            EXPECT_EQ(page->lgCalcs->currentIndex(), TframeActAccumulationValues::GridTab);
        }
        // The table prints when something saves; the chart report only
        // when something also pays out.
        EXPECT_EQ(page->ShowReport({u"Title"_s}), c.NoPayout);
        EXPECT_FALSE(page->ShowReport({u"Chart"_s}));
        page.reset();
    }
    FreeGapPagesAndSettings();
}

// The page at 1366 x 768 with the chart of the household and its marker,
// and with the grids, kept under artifacts/gap-pages/ for the docs.
TEST_F(DBCalcActAccumValuesTest, PictureOfThePage)
{
    FPage->UpdateDisplay(pasDisplay);
    TPagePictureWindow window(*FPage, QSize(1366, 768));
    FPage->FrameChart()->PlaceRetireMarker();
    EXPECT_EQ(window.Save(u"gap-account-accumulation-1366x768.png"_s).size(), QSize(1366, 768));
    FPage->lgCalcs->setCurrentIndex(TframeActAccumulationValues::GridTab);
    QTest::qWait(100);
    EXPECT_FALSE(window.Save(u"gap-account-accumulation-grid-1366x768.png"_s).isNull());
}

}   // namespace actaccumpage
