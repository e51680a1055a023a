// The account accumulation chart's model: one date per calendar day, where
// an area starts from nothing, the distribution months until both spouses
// are retired, the balances at the chart's dates, bars for a single date,
// null points, the extra point and stairs where a balance ends, and the
// marker of the first retirement. The accounts' values are written by hand
// so that every date and balance of a case is known; the household fixture
// shows the model on a full projection.
#include "AccumTestSupport.h"
#include "../../engine/driver/tests/HouseholdFixture.h"

#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/RetireAccumChartData.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace accumchart {

TDateTime D(int aYear, int aMonth, int aDay)
{
    return EncodeDate(aYear, aMonth, aDay);
}

// An account whose values are exactly what a case writes into it.
class AccumChartModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The projection is brought up to date once; the values written
        // afterwards are read as they are.
        A = &Home.AddSavings(u"Alpha IRA"_s, Currency(1000), 5, 0);
        B = &Home.AddSavings(u"Beta 401k"_s, Currency(1000), 5, 0);
        Home.Calcs->RetireValues().SavingsNeededPreTax();
        for (TSavingsAct* act : {A, B})
        {
            act->PreRetireValues().Clear();
            act->MonthlyValues().Clear();
        }
    }
    // Itemized entries (date, balance); the annual entries are the ones
    // whose dates are given in aAnnual.
    static void Fill(TRetireAccount& aAct, const std::vector<std::pair<TDateTime, double>>& aItemized,
                     const std::vector<std::pair<TDateTime, double>>& aAnnual)
    {
        for (const auto& [date, balance] : aItemized)
            aAct.PreRetireValues().ItemizedValues().Add(date, Currency(balance));
        for (const auto& [date, balance] : aAnnual)
            aAct.PreRetireValues().AnnualValues().Add(date, Currency(balance));
    }
    static void Months(TRetireAccount& aAct, const std::vector<std::pair<TDateTime, double>>& aMonths)
    {
        for (const auto& [date, balance] : aMonths)
            aAct.MonthlyValues().AddMonth(1.0, Currency(), Currency(balance), 65, date);
    }
    static std::vector<TDateTime> Dates(const TChartDateValues& aDates)
    {
        std::vector<TDateTime> result;
        for (int i = 0; i < aDates.Count(); ++i)
            result.push_back(aDates.Items(i));
        return result;
    }

    TAccumHousehold Home;
    TSavingsAct* A = nullptr;
    TSavingsAct* B = nullptr;
};

TEST(AccumChartDates, OneEntryPerCalendarDaySortedByDay)
{
    TChartDateValues dates;
    EXPECT_EQ(dates.Add(D(2030, 5, 31) + 0.75), 0);
    EXPECT_EQ(dates.Add(D(2029, 1, 31)), 1);
    // The same day at another time of day is the same date.
    EXPECT_EQ(dates.Add(D(2030, 5, 31) + 0.1), 0);
    EXPECT_EQ(dates.IndexOf(D(2029, 1, 31) + 0.5), 1);
    EXPECT_EQ(dates.IndexOf(D(2029, 2, 1)), -1);
    dates.Sort();
    ASSERT_EQ(dates.Count(), 2);
    EXPECT_EQ(dates.Items(0), D(2029, 1, 31));

    TAccountAccumBalances balances;
    balances.Add(10, D(2030, 1, 31));
    balances.Add(20, D(2031, 1, 31));
    balances.Add(5, D(2029, 1, 31));   // earlier than the last: sorted
    ASSERT_EQ(balances.Count(), 3);
    EXPECT_EQ(balances.Items(0).Balance, 5);
    EXPECT_EQ(balances.Items(2).Balance, 20);

    TChartStairs stairs;
    stairs.Add(4, 0);
    stairs.Add(7, 1);
    EXPECT_EQ(stairs.Add(4, 2).SeriesList, (std::vector<int>{0, 2}));
    EXPECT_EQ(stairs.Count(), 2);
}

TEST_F(AccumChartModel, ABalanceThatStartsFromNothingAddsTheLastItemizedDateWithoutABalance)
{
    struct Case
    {
        const char* Name;
        std::vector<std::pair<TDateTime, double>> Itemized;
        std::vector<std::pair<TDateTime, double>> Annual;
        std::vector<TDateTime> Expected;
    };
    const std::vector<Case> cases{
        {"starts in March: February is the last month without",
         {{D(2027, 1, 31), 0}, {D(2027, 2, 28), 0}, {D(2027, 3, 31), 100}, {D(2027, 4, 30), 200}},
         {{D(2027, 4, 30), 200}},
         {D(2027, 2, 28), D(2027, 4, 30)}},
        {"a balance from the first entry walks back to it",
         {{D(2027, 1, 31), 50}, {D(2027, 2, 28), 60}, {D(2027, 3, 31), 70}},
         {{D(2027, 3, 31), 70}},
         {D(2027, 1, 31), D(2027, 3, 31)}},
        {"an annual date that is the first itemized adds nothing more",
         {{D(2027, 1, 31), 50}, {D(2027, 2, 28), 60}},
         {{D(2027, 1, 31), 50}, {D(2027, 12, 31), 80}},
         {D(2027, 1, 31), D(2027, 12, 31)}},
        {"an annual date outside the itemized adds only itself",
         {{D(2027, 1, 31), 0}},
         {{D(2027, 12, 31), 80}},
         {D(2027, 12, 31)}},
        {"a balance that restarts after a year of nothing",
         {{D(2027, 6, 30), 10}, {D(2027, 12, 31), 0}, {D(2028, 6, 30), 0}, {D(2028, 12, 31), 40}},
         {{D(2027, 6, 30), 10}, {D(2027, 12, 31), 0}, {D(2028, 12, 31), 40}},
         {D(2027, 6, 30), D(2027, 12, 31), D(2028, 6, 30), D(2028, 12, 31)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        A->PreRetireValues().Clear();
        Fill(*A, c.Itemized, c.Annual);
        TChartDateValues dates;
        CollectAccountDates(dates, *A, -1, false);
        dates.Sort();
        EXPECT_EQ(Dates(dates), c.Expected);
    }
}

TEST_F(AccumChartModel, TheDistributionMonthsAddTheMonthTheBalanceEndsUntilTheCutOff)
{
    Fill(*A, {{D(2028, 12, 31), 900}}, {{D(2028, 12, 31), 900}});
    struct Case
    {
        const char* Name;
        bool Show;
        TDateTime CutOff;
        std::vector<std::pair<TDateTime, double>> Months;
        std::vector<TDateTime> Added;   // besides the annual date
    };
    const std::vector<Case> cases{
        {"ends in March before the cut-off",
         true, D(2029, 12, 31),
         {{D(2029, 1, 31), 600}, {D(2029, 2, 28), 300}, {D(2029, 3, 31), 0}},
         {D(2029, 2, 28), D(2029, 3, 31)}},
        {"still a balance at the cut-off",
         true, D(2029, 2, 28),
         {{D(2029, 1, 31), 600}, {D(2029, 2, 28), 300}, {D(2029, 3, 31), 0}},
         {}},
        {"balances until second retirement off", false, D(2029, 12, 31),
         {{D(2029, 1, 31), 600}, {D(2029, 2, 28), 300}, {D(2029, 3, 31), 0}}, {}},
        {"no cut-off (one person)", true, -1, {{D(2029, 1, 31), 600}, {D(2029, 2, 28), 0}}, {}},
        {"the second month has nothing", true, D(2029, 12, 31), {{D(2029, 1, 31), 600}, {D(2029, 2, 28), 0}}, {}},
        {"a single month", true, D(2029, 12, 31), {{D(2029, 1, 31), 600}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        A->MonthlyValues().Clear();
        Months(*A, c.Months);
        TChartDateValues dates;
        CollectAccountDates(dates, *A, c.CutOff, c.Show);
        dates.Sort();
        std::vector<TDateTime> expected{D(2028, 12, 31)};
        expected.insert(expected.end(), c.Added.begin(), c.Added.end());
        EXPECT_EQ(Dates(dates), expected);
    }
}

TEST_F(AccumChartModel, TheBalanceAtEachDateComesFromTheAnnualTheItemizedOrTheDistributionMonths)
{
    Fill(*A, {{D(2027, 6, 30), 100}, {D(2027, 12, 31), 220}, {D(2028, 6, 30), 300}},
         {{D(2027, 12, 31), 250}, {D(2028, 6, 30), 300}});
    Months(*A, {{D(2028, 7, 31), 280}, {D(2028, 8, 31), 260}});
    TChartDateValues dates;
    for (TDateTime d : {D(2027, 6, 30), D(2027, 12, 31), D(2028, 6, 30), D(2028, 8, 31)})
        dates.Add(d);
    struct Case
    {
        bool IncludeRetire;
        std::vector<double> Expected;
    };
    // June 2027 is not annual: the itemized balance; December 2027 is: the
    // annual one (250, not the itemized 220); August 2028 is after the last
    // itemized entry: the month's balance, or 0 without the months.
    for (const Case& c : {Case{true, {100, 250, 300, 260}}, Case{false, {100, 250, 300, 0}}})
    {
        SCOPED_TRACE(c.IncludeRetire);
        TAccountAccumInfo info;
        info.AssignActWithBalances(*A, 0x123456, c.IncludeRetire, dates);
        EXPECT_EQ(info.Name, u"Alpha IRA"_s);
        EXPECT_EQ(info.ChartColor, 0x123456);
        ASSERT_EQ(info.Balances.Count(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(info.Balances.Items(i).Balance, c.Expected[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(AccumChartModel, OneDateDrawsBarsUnlessTodaysMonthEndComesFirst)
{
    // Today is 15 June 2026: its month ends on 30 June.
    struct Case
    {
        TDateTime Date;
        bool Bars;
        int Dates;
    };
    for (const Case& c : {Case{D(2026, 6, 30), true, 1}, Case{D(2026, 6, 20), true, 1},
                          Case{D(2026, 12, 31), false, 2}})
    {
        SCOPED_TRACE(c.Date);
        A->PreRetireValues().Clear();
        Fill(*A, {{c.Date, 500}}, {{c.Date, 500}});
        const std::vector<TRetireAccount*> acts{A};
        const TAccumChartModel model = BuildAccumChart(*Home.Calcs, acts, {});
        EXPECT_EQ(model.Bars, c.Bars);
        EXPECT_EQ(model.Dates.Count(), c.Dates);
        if (c.Dates == 2)
            EXPECT_EQ(model.Dates.Items(0), D(2026, 6, 30));
    }
    EXPECT_TRUE(BuildAccumChart(*Home.Calcs, std::vector<TRetireAccount*>{}, {}).Series.empty());
}

TEST_F(AccumChartModel, AnEndingBalanceGetsAnExtraNullPointAndTheOtherSeriesAStair)
{
    // Alpha ends after 2028; Beta runs on. Without the distribution months
    // Alpha drops at its last date and Beta keeps step.
    Fill(*A, {{D(2027, 12, 31), 100}, {D(2028, 12, 31), 200}, {D(2029, 12, 31), 0}},
         {{D(2027, 12, 31), 100}, {D(2028, 12, 31), 200}, {D(2029, 12, 31), 0}});
    Fill(*B, {{D(2027, 12, 31), 10}, {D(2028, 12, 31), 20}, {D(2029, 12, 31), 30}},
         {{D(2027, 12, 31), 10}, {D(2028, 12, 31), 20}, {D(2029, 12, 31), 30}});
    TAccumChartOptions options;
    options.ShowBalancesUntilSecondRetire = false;
    options.ActColor = [this](TRetireAccount& aAct) { return &aAct == A ? 0xFF : 0xFF00; };
    const TAccumChartModel model = BuildAccumChart(*Home.Calcs, std::vector<TRetireAccount*>{A, B}, options);
    ASSERT_EQ(model.Series.size(), 2U);
    EXPECT_FALSE(model.Bars);
    const auto& alpha = model.Series[0].Points;
    const auto& beta = model.Series[1].Points;
    EXPECT_EQ(model.Series[0].Color, 0xFF);
    ASSERT_EQ(alpha.size(), 4U);
    ASSERT_EQ(beta.size(), 4U);
    // Alpha: 100, 200, the drop at the same date, then 0 (kept, beside a balance).
    EXPECT_EQ(alpha[1].X, D(2028, 12, 31));
    EXPECT_EQ(alpha[2].X, D(2028, 12, 31));
    EXPECT_TRUE(alpha[2].Null);
    EXPECT_TRUE(alpha[2].Label.isEmpty());
    EXPECT_EQ(alpha[1].Label, u"12/2028"_s);
    EXPECT_EQ(alpha[3].Y, 0);
    // Beta copies its own point of that index right beside it.
    EXPECT_EQ(beta[2].X, beta[1].X);
    EXPECT_EQ(beta[2].Y, beta[1].Y);
    EXPECT_TRUE(beta[2].Label.isEmpty());
    EXPECT_EQ(beta[3].Y, 30);
    EXPECT_DOUBLE_EQ(model.StackedMaximum(), 220);

    // With the months the same balances draw no drop.
    options.ShowBalancesUntilSecondRetire = true;
    const TAccumChartModel withMonths = BuildAccumChart(*Home.Calcs, std::vector<TRetireAccount*>{A, B}, options);
    EXPECT_EQ(withMonths.Series[0].Points.size(), 3U);
    EXPECT_EQ(withMonths.Series[1].Points.size(), 3U);
}

TEST_F(AccumChartModel, APointWithoutABalanceAroundItIsANullPoint)
{
    Fill(*A, {{D(2027, 12, 31), 0}, {D(2028, 12, 31), 0}, {D(2029, 12, 31), 0}, {D(2030, 12, 31), 50}},
         {{D(2027, 12, 31), 0}, {D(2028, 12, 31), 0}, {D(2029, 12, 31), 0}, {D(2030, 12, 31), 50}});
    const TAccumChartModel model = BuildAccumChart(*Home.Calcs, std::vector<TRetireAccount*>{A}, {});
    ASSERT_EQ(model.Series.size(), 1U);
    const auto& points = model.Series[0].Points;
    ASSERT_EQ(points.size(), 4U);
    // 2027 and 2028 have nothing on either side: gaps; 2029 leads into the
    // balance of 2030.
    EXPECT_TRUE(points[0].Null);
    EXPECT_TRUE(points[1].Null);
    EXPECT_FALSE(points[2].Null);
    EXPECT_FALSE(points[3].Null);
    EXPECT_EQ(points[3].Y, 50);
}

TEST(AccumChartMarker, TheCaptionStaysTwentyPixelsInsideTheRightEdge)
{
    struct Case
    {
        int LineX, Width, ChartWidth, Left;
    };
    for (const Case& c : {Case{400, 120, 1000, 340}, Case{960, 120, 1000, 860}, Case{930, 100, 1000, 880},
                          Case{50, 120, 1000, -10}})
    {
        SCOPED_TRACE(c.LineX);
        const int left = AccumMarkerLeft(c.LineX, c.Width, c.ChartWidth);
        EXPECT_EQ(left, c.Left);
        EXPECT_LE(left + c.Width, c.ChartWidth - 20);
    }
}

TEST(AccumChartMarker, OnlyACoupleWithTwoRetirementDatesHasTheMarker)
{
    struct Case
    {
        const char* Name;
        bool Couple;
        int SpouseRetireAge;   // the spouse is born the same day as the client
        bool Active;
        const char* Caption;
    };
    for (const Case& c : {Case{"single", false, 60, false, ""}, Case{"same date", true, 67, false, ""},
                          Case{"spouse first", true, 62, true, "Spouse's Retirement"},
                          Case{"client first", true, 70, true, "Client's Retirement"}})
    {
        SCOPED_TRACE(c.Name);
        TAccumHousehold home;
        if (c.Couple)
            home.AddSpouse(c.SpouseRetireAge);
        const TAccumRetireMarker marker = AccumRetireMarker(*home.Calcs);
        EXPECT_EQ(marker.Active, c.Active);
        EXPECT_EQ(marker.Caption, QString::fromLatin1(c.Caption));
        if (c.Active)
            EXPECT_EQ(marker.Date, std::min(home.Calcs->Client()->RetireDate(), home.Calcs->Spouse()->RetireDate()));
    }
}

// On the engine's household every savings account that accumulates gets a
// series of one point per chart date, and the chart's top is the sum of
// their balances at one of those dates.
TEST(AccumChartHousehold, EverySeriesHasAPointPerDateOnAFullProjection)
{
    THouseholdFixture home;
    home.Values().Calculate();
    TRetireAccounts acts(nullptr);
    home.Values().GetAccounts(acts, [](TRetireAccount* a) {
        return a->GetActHasAccum() && a->PreRetireValues().ItemizedValues().Count() > 0 && a->GetActHasDist();
    });
    ASSERT_GE(acts.Count(), 3);
    const TAccumChartModel model = BuildAccumChart(home.Calcs(), acts, {});
    ASSERT_EQ(static_cast<int>(model.Series.size()), acts.Count());
    EXPECT_GT(model.Dates.Count(), 3);
    for (const TAccumChartSeries& s : model.Series)
    {
        SCOPED_TRACE(s.Name.toStdString());
        EXPECT_EQ(static_cast<int>(s.Points.size()), model.Dates.Count());
        for (std::size_t i = 1; i < s.Points.size(); ++i)
            EXPECT_LE(s.Points[i - 1].X, s.Points[i].X);
    }
    // The top is the total at the last pre-retirement date of some account.
    double total = 0;
    for (const TAccumChartSeries& s : model.Series)
        total = std::max(total, s.Points.back().Y);
    EXPECT_GE(model.StackedMaximum(), total);
    EXPECT_GT(model.StackedMaximum(), 0);
    const TAccumRetireMarker marker = AccumRetireMarker(home.Calcs());
    EXPECT_TRUE(marker.Active) << "Ann and Ben retire in March and September 2029";
    EXPECT_EQ(marker.Caption, u"Client's Retirement"_s);
    EXPECT_EQ(YearOf(marker.Date), 2029);
    EXPECT_EQ(MonthOf(marker.Date), 3);
}

}   // namespace accumchart
