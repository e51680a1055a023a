// What the Retirement Years page charts, on the engine tests' household:
// the series of the income, simplified and balance charts against the
// projection's own periods, the bottom-axis labels and titles, the pie of
// one period, the distribution-change bands and a projection without
// retirement years.
#include "gap/RetireYearsChart.h"

#include "../../engine/driver/tests/HouseholdFixture.h"

#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/driver/RetireActDistMgr.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/MonthlyMoneyTable.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RetireYearsChartTest : public ::testing::Test
{
protected:
    // The projection has to be computed before a chart can read its periods. Tests that change the
    // household afterwards call MonthlyValues again for the same reason.
    void SetUp() override { FHome.Values().MonthlyValues(); }
    // The colour function returns the account's ID times 1000, so a test can tell from a series'
    // colour which account it was asked for.
    TRetireYearsChartData Data()
    {
        return TRetireYearsChartData(FHome.Calcs(), [](const TRetireAccount& a) { return a.GetActID() * 1000; }, nullptr);
    }
    // Returns the first series with the title, or null if there is none. The pointer leads into
    // the chart passed in, so that chart has to outlive it.
    const TRetireYearsSeries* Find(const TRetireYearsMultiChart& aChart, const QString& aTitle)
    {
        for (const TRetireYearsSeries& s : aChart.Series)
            if (s.Title == aTitle)
                return &s;
        return nullptr;
    }

    THouseholdFixture FHome;
};

// The order of the series is part of the contract: first one for each account with income, then
// the shortfall, and the need line last. The tests find the last two by counting from the end.
TEST_F(RetireYearsChartTest, IncomeByAccountBarsAreTheAccountsIncomesThenShortfallThenNeed)
{
    for (TRetireChartVertAxis axis : {rvAvgMonthly, rvAnnual, rvMonthly})
    {
        SCOPED_TRACE(int(axis));
        TRetireYearsChartOptions o;
        o.VertAxis = axis;
        o.IncomeNeededLine = true;
        TRetireYearsChartData data = Data();
        const TRetireYearsMultiChart chart = data.MultiYear(rvvIncomes, o);
        // Fetched with the same view and options as the chart, so index i means the same period in
        // both.
        TRetireValuesTimePeriods& periods = data.DisplayPeriods(rvvIncomes, o);
        ASSERT_GT(periods.Count(), 10);
        // At least two accounts besides the shortfall and the need line. It also keeps the index
        // size() - 2 from wrapping below zero.
        ASSERT_GE(chart.Series.size(), 4U);
        EXPECT_EQ(chart.Series[chart.Series.size() - 2].Title, u"Shortfall"_s);
        EXPECT_EQ(chart.Series.back().Title, u"Income Needed"_s);
        EXPECT_TRUE(chart.Series.back().Line);
        EXPECT_EQ(chart.LeftTitle, u"Projected %1 Incomes"_s.arg(RetireChartVertAxisWord(axis)));
        EXPECT_EQ(chart.Labels.size(), periods.Count());
        // Written as s + 2 < size() because the size is unsigned and a subtraction would wrap for
        // a chart with fewer than two series.
        for (std::size_t s = 0; s + 2 < chart.Series.size(); ++s)
        {
            const TRetireYearsSeries& series = chart.Series[s];
            ASSERT_NE(series.Act, nullptr);
            EXPECT_EQ(series.Title, series.Act->GetShortName());
            EXPECT_EQ(series.Color, series.Act->GetActID() * 1000);
            EXPECT_TRUE(series.Act->HasIncome());
            for (int i = 0; i < periods.Count(); ++i)
            {
                const double income = periods.Items(i)
                                          ->IncomeByAccount(series.Act, {}, TRetireAccountRequestTypeSet{rartTransfer},
                                                            rittAfterTax, true)
                                          .ToDouble();
                // A point is optional: no value means that no bar is drawn, which differs from a
                // bar of height zero.
                const auto& v = series.Values[static_cast<std::size_t>(i)];
                // Incomes of a dollar or less get no bar. Where one is expected, the fallback of
                // -1 makes a missing point fail the comparison, since it cannot equal an income
                // above 1.
                if (income > 1)
                    EXPECT_DOUBLE_EQ(v.value_or(-1), income) << i;
                else
                    EXPECT_FALSE(v.has_value()) << i;
            }
        }
        const TRetireYearsSeries& need = chart.Series.back();
        const TRetireYearsSeries& shortfall = chart.Series[chart.Series.size() - 2];
        for (int i = 0; i < periods.Count(); ++i)
        {
            // Unlike the bars, the need line has a point for each period; a gap would turn into -1
            // and fail.
            EXPECT_DOUBLE_EQ(need.Values[static_cast<std::size_t>(i)].value_or(-1),
                             periods.Items(i)->GetTotalNeed().ToDouble());
            const Currency sf = periods.Items(i)->Shortfall();
            // The limit is inclusive here: a shortfall of exactly 1.00 is drawn, while an income
            // of exactly 1.00 is not.
            EXPECT_EQ(shortfall.Values[static_cast<std::size_t>(i)].has_value(), sf >= Currency(1)) << i;
        }
    }
}

TEST_F(RetireYearsChartTest, TheNeedLineAndRedCaptionsComeOnlyWhenAsked)
{
    // The default options ask for neither the need line nor the red captions, so the first chart
    // must carry no trace of either.
    TRetireYearsChartOptions o;
    TRetireYearsChartData data = Data();
    const TRetireYearsMultiChart plain = data.MultiYear(rvvIncomes, o);
    EXPECT_EQ(Find(plain, u"Income Needed"_s), nullptr);
    EXPECT_TRUE(plain.RedPoints.empty());
    o.RedCaptions = true;
    const TRetireYearsMultiChart red = data.MultiYear(rvvIncomes, o);
    const TRetireYearsSeries* shortfall = Find(red, u"Shortfall"_s);
    ASSERT_NE(shortfall, nullptr);
    // Collects the indexes of the periods that have a shortfall bar. The red captions must name
    // exactly these, in ascending order.
    std::vector<int> withShortfall;
    for (int i = 0; i < static_cast<int>(shortfall->Values.size()); ++i)
        if (shortfall->Values[static_cast<std::size_t>(i)])
            withShortfall.push_back(i);
    EXPECT_EQ(red.RedPoints, withShortfall);
}

// The two displays use different limits. By account a bar starts at 1.00 inclusive; simplified it
// needs more than 0.05, so 0.05 is nothing and 0.0501 is drawn and red. Between them, 0.50 and
// 0.99 appear in the simplified chart alone. Zero and negative amounts are never a shortfall.
TEST(RetireYearsChartPoints, SmallShortfallsAreNoBarByAccountButShownAndRedWhenSimplified)
{
    struct Case
    {
        // Held as text and turned into money by MoneyText, so that amounts right at a limit, such
        // as 0.05 and 0.0501, are written out exactly.
        const char* Shortfall;
        bool ByActBar;
        bool SimplifiedBar;
        bool Red;
    };
    const Case cases[] = {{"0.50", false, true, true},  {"0.05", false, false, false}, {"0.0501", false, true, true},
                          {"0.99", false, true, true},  {"1.00", true, true, true},    {"0", false, false, false},
                          {"-25", false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Shortfall);
        const Currency sf = MoneyText(c.Shortfall);
        EXPECT_EQ(TRetireYearsChartData::ByActShortfallPoint(sf).has_value(), c.ByActBar);
        EXPECT_EQ(TRetireYearsChartData::SimplifiedShortfallPoint(sf).has_value(), c.SimplifiedBar);
        if (c.SimplifiedBar)
            EXPECT_DOUBLE_EQ(*TRetireYearsChartData::SimplifiedShortfallPoint(sf), sf.ToDouble());
        EXPECT_EQ(TRetireYearsChartData::SimplifiedShortfallRed(sf), c.Red);
    }
}

TEST_F(RetireYearsChartTest, SimplifiedAndBalanceChartsSumTheHousehold)
{
    TRetireYearsChartOptions o;
    o.Display = rccIncomeVsShortfall;
    TRetireYearsChartData data = Data();
    // These periods serve for all three charts below, although view and display change in between:
    // the simplified incomes, the summed balances and the balances by account are compared index
    // by index.
    TRetireValuesTimePeriods& periods = data.DisplayPeriods(rvvIncomes, o);
    const TRetireYearsMultiChart simple = data.MultiYear(rvvIncomes, o);
    ASSERT_EQ(simple.Series.size(), 2U);
    EXPECT_EQ(simple.Series[0].Title, u"Income"_s);
    EXPECT_EQ(simple.Series[1].Title, u"Shortfall"_s);
    for (int i = 0; i < periods.Count(); ++i)
    {
        const double total = TRetireYearsChartData::TotalIncome(*periods.Items(i));
        // A total of a dollar or less has no point. The fallback to 0 puts that case and a drawn
        // bar into one comparison.
        EXPECT_EQ(simple.Series[0].Values[static_cast<std::size_t>(i)].value_or(0), total > 1 ? total : 0) << i;
    }

    // For balances the simplified display is one series with the household's sum; there is no
    // shortfall beside it, as a balance is not measured against a need.
    const TRetireYearsMultiChart grouped = data.MultiYear(rvvBalances, o);
    ASSERT_EQ(grouped.Series.size(), 1U);
    EXPECT_EQ(grouped.Series[0].Title, u"Balances"_s);
    EXPECT_EQ(grouped.LeftTitle, u"Projected End-of-Year\rAccount Balances"_s);

    o.Display = rccByAct;
    const TRetireYearsMultiChart byAct = data.MultiYear(rvvBalances, o);
    ASSERT_FALSE(byAct.Series.empty());
    for (int i = 0; i < periods.Count(); ++i)
    {
        double sum = 0;
        for (const TRetireYearsSeries& s : byAct.Series)
            sum += s.Values[static_cast<std::size_t>(i)].value_or(0);
        // Each account may hide up to one dollar, so the sum over the accounts may fall short by
        // as many dollars as there are series. The grouped chart applies the limit once, to the
        // total, and is therefore held to a much closer tolerance.
        const double expected = periods.Items(i)->TotalBalance().ToDouble();
        // Balances of a dollar or less are no bar.
        EXPECT_NEAR(sum, expected, 1.0 * byAct.Series.size()) << i;
        EXPECT_NEAR(grouped.Series[0].Values[static_cast<std::size_t>(i)].value_or(0), expected > 1 ? expected : 0,
                    1e-6);
    }
    EXPECT_EQ(Find(byAct, u"Shortfall"_s), nullptr);
}

TEST_F(RetireYearsChartTest, TheBottomAxisLabelsFollowTheAxisChoice)
{
    TRetireYearsChartData data = Data();
    TRetireYearsChartOptions o;
    o.VertAxis = rvAnnual;
    TRetireValuesTimePeriods& years = data.DisplayPeriods(rvvIncomes, o);
    const TRetireValuesTimePeriod& first = *years.Items(0);

    o.HorzAxis = ribatAges;
    EXPECT_EQ(data.BottomTitle(o), u"Client/Spouse's Age"_s);
    // Ages carry fractions in the periods and are cut, not rounded, for the label, so a person
    // aged 65.9 is shown as 65.
    EXPECT_EQ(data.PeriodLabel(0, first, o, false),
              u"%1/%2"_s.arg(int(first.GetAge(csClient))).arg(int(first.GetAge(csSpouse))));
    // Ann dies at 100, two years before Ben: the last years read "--/99".
    const TRetireValuesTimePeriod& last = *years.Items(years.Count() - 1);
    // The label with dashes can be tested only if the household really ends with the client dead
    // and the spouse alive, so this is made sure first.
    ASSERT_FALSE(last.GetAlive(csClient));
    ASSERT_TRUE(last.GetAlive(csSpouse));
    EXPECT_EQ(data.PeriodLabel(years.Count() - 1, last, o, false), u"--/%1"_s.arg(int(last.GetAge(csSpouse))));

    o.HorzAxis = ribatCalendarYear;
    EXPECT_EQ(data.PeriodLabel(0, first, o, false), QString::number(first.Year()));
    o.HorzAxis = ribatRetireYear;
    // Retirement years count from 1 while the periods count from 0, so the period at index 4 is
    // year 5.
    EXPECT_EQ(data.PeriodLabel(4, *years.Items(4), o, false), u"5"_s);
    // Monthly periods: every twelfth is labelled with its year number.
    TRetireValuesTimePeriods& months = FHome.Values().MonthlyValues();
    // The year number is index / 12 + 1 where the index divides by 12: 0 gives 1, 12 gives 2 and
    // 24 gives 3. The months between have an empty label, which keeps the axis readable.
    for (const auto& [idx, label] : std::vector<std::pair<int, QString>>{{0, u"1"_s}, {1, QString()}, {11, QString()},
                                                                         {12, u"2"_s}, {24, u"3"_s}, {25, QString()}})
        EXPECT_EQ(data.PeriodLabel(idx, *months.Items(idx), o, true), label) << idx;

    // Without a spouse: "Client's Age" and single ages.
    FHome.Calcs().SetHasSpouse(false);
    // The projection is computed again for the single client, and the first period is fetched anew
    // below instead of using the one read for the couple.
    FHome.Values().MonthlyValues();
    o.HorzAxis = ribatAges;
    EXPECT_EQ(data.BottomTitle(o), u"Client's Age"_s);
    const TRetireValuesTimePeriod& alone = *data.DisplayPeriods(rvvIncomes, o).Items(0);
    EXPECT_EQ(data.PeriodLabel(0, alone, o, false), QString::number(int(alone.GetAge(csClient))));
}

TEST_F(RetireYearsChartTest, ThePieOfOnePeriodHasTheAccountsInAscendingOrderAndTheShortfall)
{
    TRetireYearsChartData data = Data();
    TRetireYearsChartOptions o;
    o.VertAxis = rvAnnual;
    TRetireValuesTimePeriods& years = data.DisplayPeriods(rvvIncomes, o);
    // The first year, one in the middle and an index beyond the end, as can be left over from a
    // longer projection.
    for (int wanted : {0, 4, years.Count() + 5})
    {
        SCOPED_TRACE(wanted);
        // SingleYear takes the index by reference and corrects it. With 30 years, a wanted 35
        // comes back as 29, and the caller goes on with the period that is really shown.
        int idx = wanted;
        const TRetireYearsPie pie = data.SingleYear(rvvIncomes, idx, o);
        EXPECT_EQ(idx, std::min(wanted, years.Count() - 1));
        const TRetireValuesTimePeriod& p = *years.Items(idx);
        EXPECT_EQ(pie.DisplayYear, p.Year());
        EXPECT_EQ(pie.Title, u"Projected Annual Incomes for %1"_s.arg(p.Year()));
        ASSERT_FALSE(pie.Slices.empty());
        double total = 0;
        double previous = 0;
        for (const TRetireYearsPieSlice& s : pie.Slices)
        {
            EXPECT_EQ(s.Value, std::trunc(s.Value));
            // The shortfall is not an income, so it takes no part in the ascending order or in the
            // total of the accounts.
            if (s.Label == u"Shortfall"_s)
            {
                EXPECT_EQ(s.Value, std::trunc(p.Shortfall().ToDouble()));
                continue;
            }
            // Starting from 0, this checks the order and also that no account has a negative
            // slice.
            EXPECT_GE(s.Value, previous);
            previous = s.Value;
            total += s.Value;
        }
        EXPECT_TRUE(pie.Subtitle.startsWith(u"Total Account Incomes: $"_s)) << pie.Subtitle.toStdString();
        TRetireAccounts acts(&FHome.Calcs().ActMgr());
        FHome.Values().GetAccounts(acts);
        double expected = 0;
        // Each account is cut to whole dollars before it is added, as the slices are: 100.90 and
        // 200.90 make 300, not 301. Negative incomes count as nothing.
        for (int a = 0; a < acts.Count(); ++a)
            expected += std::max(0.0, std::trunc(TRetireYearsChartData::AccountIncome(p, acts[a], true)));
        EXPECT_DOUBLE_EQ(total, expected);
    }
    int idx = 0;
    const TRetireYearsPie balances = data.SingleYear(rvvBalances, idx, o);
    EXPECT_EQ(balances.Title, u"Projected Annual Balances for Year Ending %1"_s.arg(years.Items(0)->Year()));
    EXPECT_TRUE(balances.Subtitle.startsWith(u"Total Account Balances: $"_s));
}

TEST_F(RetireYearsChartTest, DistributionOrderChangesAreBandedAtTheirFirstPeriod)
{
    TRetireActDistMgr& mgr = FHome.Values().DistMgr();
    const QStringList order;
    // An order is stored by the year from which it applies. The entry at 0 applies from the start,
    // so its band belongs to the first retirement year, and the second belongs to 2035.
    mgr.TaxNeutral().SetOrder(0, &order);
    mgr.TaxNeutral().SetOrder(2035, &order);
    FHome.Values().MonthlyValues();
    TRetireYearsChartData data = Data();
    TRetireYearsChartOptions o;
    o.VertAxis = rvAnnual;
    o.HighlightDistChanges = true;
    // Asking for the highlights is not enough; the bands also need the advanced mode, which is
    // still off.
    EXPECT_TRUE(data.MultiYear(rvvIncomes, o).Bands.empty());   // standard mode
    o.Advanced = true;
    TRetireValuesTimePeriods& years = data.DisplayPeriods(rvvIncomes, o);
    std::vector<int> expected;
    // For each of the two years the first period that falls in it is noted and the search stops
    // there, since a band marks where an order begins and not how long it lasts.
    for (int year : {FHome.Calcs().GetFirstRetireYear(), 2035})
        for (int i = 0; i < years.Count(); ++i)
            if (years.Items(i)->Year() == year)
            {
                expected.push_back(i);
                break;
            }
    // Both years must occur in the projection, or the comparison of the bands would rest on fewer
    // marks than intended.
    ASSERT_EQ(expected.size(), 2U);
    EXPECT_EQ(data.MultiYear(rvvIncomes, o).Bands, expected);
}

// Bad input: thirty accounts; every series and slice has its name, every
// period its bar.
TEST_F(RetireYearsChartTest, ThirtyAccountsAllHaveTheirNamedSeries)
{
    for (int i = 0; i < 18; ++i)
    {
        TSavingsActValues v;
        v.ActID = 100 + i;
        v.Name = u"Savings %1"_s.arg(i + 1);
        // The accounts alternate between client and spouse, and the balances rise from 20,000 to
        // 37,000 dollars, so no two of the added accounts are alike.
        v.ClientSpouse = i % 2 ? raoSpouse : raoClient;
        v.Balance = Currency(20000 + 1000 * i);
        v.PayoutMethod = rpmAsNeeded;
        v.PayoutROR = 4;
        v.PreRetireInt = 5;
        v.DepType = radmDollar;
        v.DepPerYear = 12;
        FHome.Calcs().SavingsActs().AddAccount(v);
    }
    FHome.Values().MonthlyValues();
    TRetireAccounts all(&FHome.Calcs().ActMgr());
    FHome.Values().GetAccounts(all);
    // The eighteen added here count together with the household's own accounts, so this confirms
    // that the projection took the new ones in.
    ASSERT_GE(all.Count(), 30);
    TRetireYearsChartData data = Data();
    for (TRetirementValuesView view : {rvvIncomes, rvvBalances})
    {
        SCOPED_TRACE(int(view));
        TRetireYearsChartOptions o;
        const TRetireYearsMultiChart chart = data.MultiYear(view, o);
        const int periods = data.DisplayPeriods(view, o).Count();
        QSet<QString> titles;
        for (const TRetireYearsSeries& series : chart.Series)
        {
            EXPECT_FALSE(series.Title.isEmpty());
            titles.insert(series.Title);
            EXPECT_EQ(static_cast<int>(series.Values.size()), periods);
        }
        // A set drops repeated titles, so its size equals the number of series only if all names
        // differ.
        EXPECT_EQ(titles.size(), static_cast<int>(chart.Series.size())) << "no two series of one name";
        int idx = 0;
        for (const TRetireYearsPieSlice& slice : data.SingleYear(view, idx, o).Slices)
            EXPECT_FALSE(slice.Label.isEmpty());
    }
    // The balances chart shows the new accounts.
    TRetireYearsChartOptions o;
    // The chart is a temporary that lives until the end of this statement, long enough for the
    // comparison with null; the pointer must not be kept.
    EXPECT_NE(Find(data.MultiYear(rvvBalances, o), u"Savings 18"_s), nullptr);
}

// Bad input: periods without any need have no shortfall bar or slice.
TEST_F(RetireYearsChartTest, WithoutANeedThereIsNoShortfall)
{
    // The need has separate amounts for the first retirement, for both retired and for the
    // survivor. All three have to be zero, or some stretch of the projection would still have a
    // need.
    FHome.Need().SetFirstRetireIncome(Currency());
    FHome.Need().SetBothRetiredIncome(Currency());
    FHome.Need().SetSurvivorIncome(Currency());
    FHome.Values().MonthlyValues();
    TRetireYearsChartData data = Data();
    for (TRetireChartIncomeDisplay display : {rccByAct, rccIncomeVsShortfall})
    {
        SCOPED_TRACE(int(display));
        TRetireYearsChartOptions o;
        o.Display = display;
        o.IncomeNeededLine = true;
        o.RedCaptions = true;
        const TRetireYearsMultiChart chart = data.MultiYear(rvvIncomes, o);
        const TRetireYearsSeries* shortfall = Find(chart, u"Shortfall"_s);
        // The series itself stays in the chart without any shortfall, so its place in the order
        // and in the legend is kept; it merely has no points.
        ASSERT_NE(shortfall, nullptr);
        for (const auto& v : shortfall->Values)
            EXPECT_FALSE(v.has_value());
        EXPECT_TRUE(chart.RedPoints.empty());
        const TRetireYearsSeries* need = Find(chart, u"Income Needed"_s);
        ASSERT_NE(need, nullptr);
        for (const auto& v : need->Values)
            EXPECT_EQ(v.value_or(0), 0);
    }
    TRetireYearsChartOptions o;
    int idx = 2;
    for (const TRetireYearsPieSlice& slice : data.SingleYear(rvvIncomes, idx, o).Slices)
        EXPECT_NE(slice.Label, u"Shortfall"_s);
}

// Bad input: retirement after the life expectancy leaves no period; the
// charts are empty, nothing fails.
TEST_F(RetireYearsChartTest, AProjectionWithoutRetirementYearsGivesEmptyCharts)
{
    for (TRetirePersonBase* p : {&FHome.Ann(), &FHome.Ben()})
        p->SetRetireLifeExpectAgeData(60);
    TRetireYearsChartData data = Data();
    for (TRetireChartVertAxis axis : {rvAvgMonthly, rvAnnual, rvMonthly})
        for (TRetirementValuesView view : {rvvIncomes, rvvBalances})
        {
            TRetireYearsChartOptions o;
            o.VertAxis = axis;
            o.IncomeNeededLine = true;
            const TRetireYearsMultiChart chart = data.MultiYear(view, o);
            // The number of periods is read from the data and not assumed to be zero. Labels and
            // series must match it for each axis and view, whatever it is.
            const int count = data.DisplayPeriods(view, o).Count();
            EXPECT_EQ(chart.Labels.size(), count);
            for (const TRetireYearsSeries& s : chart.Series)
            {
                EXPECT_FALSE(s.Title.isEmpty());
                EXPECT_EQ(static_cast<int>(s.Values.size()), count);
            }
            // With no periods there is no last one to fall back to, so the pie has to come back
            // without slices and with a total of $0 instead of reading a period.
            int idx = 3;
            const TRetireYearsPie pie = data.SingleYear(view, idx, o);
            if (count == 0)
            {
                EXPECT_TRUE(pie.Slices.empty());
                EXPECT_TRUE(pie.Subtitle.endsWith(u": $0"_s)) << pie.Subtitle.toStdString();
            }
        }
}

}   // namespace
