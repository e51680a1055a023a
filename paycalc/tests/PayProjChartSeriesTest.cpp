// The accumulation and distribution chart series on the engine tests'
// household (seven savings accounts, Ann retiring at the end of March
// 2029): grouped and separate savings and distribution years, their values
// against the projection, the labels of partial years, the colour array,
// the retirement markers, and empty charts without accounts.
#include "paycalc/PayProjChartSeries.h"

#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/HouseholdFixture.h"
#include "engine/needs/MonthlyMoneyTable.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Ignores both end colours and returns 1, 2, ... aCount, so a colour expected in a test is simply
// its position in the gradient, counted from 1.
std::vector<TPayColor> Steps(TPayColor, TPayColor, int aCount)
{
    std::vector<TPayColor> colors;
    for (int i = 1; i <= aCount; ++i)
        colors.push_back(i);
    return colors;
}

class PayProjChartSeries : public ::testing::Test
{
protected:
    // Only the two grouping switches vary between tests. The callback answers -1 for every
    // account, so it never tells one account from another.
    TPayProjChartData Build(bool aGroupSavings, bool aGroupDist)
    {
        TPayProjChartOptions options;
        options.GroupSavings = aGroupSavings;
        options.GroupDist = aGroupDist;
        options.AxisStart = 1;
        return BuildPayProjChartData(Home.Values(), Home.Ann(), Setup, options, [](TRetireAccount*) { return -1; },
                                     &Steps);
    }
    // Keeps the household's account order, which the tests rely on when they pair savings[0] with
    // the first series. Accounts of another type fail the cast and are skipped, as are inactive
    // ones. The pointers are borrowed from Home.
    std::vector<TSavingsAct*> ActiveSavings()
    {
        std::vector<TSavingsAct*> result;
        for (int i = 0; i < Home.Values().Accounts().Count(); ++i)
            if (auto* s = dynamic_cast<TSavingsAct*>(Home.Values().Accounts().Items(i)); s && s->GetActive())
                result.push_back(s);
        return result;
    }
    // Returns the first match, or null if there is none. The pointer leads into aList, so it is
    // good only as long as that list lives unchanged.
    static const TPayProjChartSeries* Named(const std::vector<TPayProjChartSeries>& aList, const QString& aName)
    {
        for (const TPayProjChartSeries& s : aList)
            if (s.Name == aName)
                return &s;
        return nullptr;
    }
    // Dropping the null points shifts the positions: index 0 here is the first point with a value,
    // wherever it stood in the series.
    static std::vector<TPayProjChartPoint> Drawn(const TPayProjChartSeries& aSeries)
    {
        std::vector<TPayProjChartPoint> points;
        for (const TPayProjChartPoint& p : aSeries.Points)
            if (!p.Null)
                points.push_back(p);
        return points;
    }

    // GoogleTest constructs the fixture anew for each test, so a change one test makes to the
    // household does not reach the next.
    THouseholdFixture Home;
    TPayProjSetup Setup;
};

TEST_F(PayProjChartSeries, GroupedDistributionYearsAreOneSeriesOfTheAccountsBalance)
{
    const TPayProjChartData data = Build(true, true);
    ASSERT_EQ(data.Dist.size(), 1u);
    EXPECT_EQ(data.Dist[0].Name, u"Distribution"_s);
    TRetireValuesTimePeriods& years = Home.Values().AnnualValues();
    ASSERT_GT(years.Count(), 10);
    const std::vector<TPayProjChartPoint> drawn = Drawn(data.Dist[0]);
    ASSERT_EQ(static_cast<int>(drawn.size()), years.Count() + 1) << "the start at retirement, then each year";
    // Adds up the period's balances of the active savings accounts only, the independent sum that
    // the grouped series has to match.
    const auto accountsBalance = [this](const TRetireValuesTimePeriod& aPeriod) {
        double total = 0;
        for (TSavingsAct* s : ActiveSavings())
            total += aPeriod.BalanceByAccount(s).ToDouble();
        return total;
    };
    // The starting point is compared with the first monthly period, because the first annual one
    // already shows the end of that year.
    EXPECT_NEAR(drawn[0].Y, accountsBalance(*Home.Values().MonthlyValues().Items(0)), 0.005);
    // The starting point takes index 0, so year j is drawn at j + 1. The last year, Count() - 1,
    // thus lands on the last of the Count() + 1 points.
    for (int j = 0; j < years.Count(); ++j)
        EXPECT_NEAR(drawn[static_cast<std::size_t>(j + 1)].Y, accountsBalance(*years.Items(j)), 0.005) << j;

    // The combined chart: the distribution, then all savings as one.
    ASSERT_EQ(data.OneChart.size(), 2u);
    EXPECT_EQ(data.OneChart[0].Name, u"Distribution"_s);
    EXPECT_EQ(data.OneChart[1].Name, u"Other Savings"_s);
    EXPECT_EQ(data.ArrayColorCount, 2) << "one colour for the savings, one for the distribution";
    EXPECT_EQ(data.OneChart[0].Color, 2) << "the distribution takes the array's last colour";
    EXPECT_EQ(data.OneChart[1].Color, 1);
}

TEST_F(PayProjChartSeries, GroupedSavingsSumTheirBalances)
{
    const TPayProjChartData data = Build(true, true);
    const TPayProjChartSeries* other = Named(data.Accum, u"Other Savings"_s);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(data.Accum.size(), 1u);
    const std::vector<TSavingsAct*> savings = ActiveSavings();
    ASSERT_GE(savings.size(), 3u);
    double today = 0;
    for (TSavingsAct* s : savings)
        today += s->GetCurrentBalance().ToDouble();
    EXPECT_DOUBLE_EQ(other->Points.at(0).Y, today);
    double firstYear = 0;
    // An account without annual values has no item 0 to read and adds nothing to the sum.
    for (TSavingsAct* s : savings)
        if (s->PreRetireValues().AnnualValues().Count() > 0)
            firstYear += s->PreRetireValues().AnnualValues().Items(0)->TotalBalance().ToDouble();
    EXPECT_DOUBLE_EQ(other->Points.at(1).Y, firstYear);
    EXPECT_EQ(other->Points.at(1).Label, u"1"_s);
}

TEST_F(PayProjChartSeries, SeparateDistributionYearsHaveOneSeriesPerAccount)
{
    const TPayProjChartData data = Build(false, false);
    const std::vector<TSavingsAct*> savings = ActiveSavings();
    ASSERT_EQ(data.Dist.size(), savings.size());
    EXPECT_EQ(data.OneChart.size(), savings.size());
    EXPECT_EQ(data.ArrayColorCount, static_cast<int>(savings.size()));
    // The gradient's colours (1, 2, 3, ... here) reach the series with the
    // halves interleaved: the first two accounts stand half the array apart.
    ASSERT_GE(data.Accum.size(), 3u);
    EXPECT_EQ(data.Accum[0].Color, 1);
    // With seven colours the second half starts at 1 + (7 + 1) / 2 = 5, so the series begin 1, 5,
    // 2. Adding 1 before halving gives the extra colour of an odd count to the first half.
    EXPECT_EQ(data.Accum[1].Color, 1 + (data.ArrayColorCount + 1) / 2);
    EXPECT_EQ(data.Accum[2].Color, 2);
    TRetireValuesTimePeriods& years = Home.Values().AnnualValues();
    for (std::size_t a = 0; a < savings.size(); ++a)
    {
        // The lookup is by name, so the accounts need distinct names: with a duplicate, the second
        // account would be compared with the first one's series.
        const TPayProjChartSeries* series = Named(data.Dist, savings[a]->GetName());
        ASSERT_NE(series, nullptr) << savings[a]->GetName().toStdString();
        // Unlike the grouped series there is no extra starting point, so index j is year j without
        // a shift.
        ASSERT_EQ(static_cast<int>(series->Points.size()), years.Count());
        // Samples years 0, 7, 14 and so on rather than each one.
        for (int j = 0; j < years.Count(); j += 7)
            EXPECT_DOUBLE_EQ(series->Points[static_cast<std::size_t>(j)].Y,
                             years.Items(j)->BalanceByAccount(savings[a]).ToDouble())
                << savings[a]->GetName().toStdString() << " year " << j;
    }
}

TEST_F(PayProjChartSeries, PartialYearsHaveNoLabel)
{
    const TPayProjChartData data = Build(false, false);
    const TPayProjChartSeries& accum = data.Accum.at(0);
    const TPreRetireBalances& annual =
        ActiveSavings().at(0)->PreRetireValues().AnnualValues();
    ASSERT_GT(annual.Count(), 1);
    // A precondition on the household: with a retirement at the end of December the last year
    // would be full, and the empty label expected below would not apply.
    ASSERT_NE(annual.Items(annual.Count() - 1)->Month(), 12) << "retirement at the end of March";
    EXPECT_TRUE(accum.Points.back().Label.isEmpty()) << "the last pre-retirement year is partial";
    EXPECT_FALSE(accum.Points[accum.Points.size() - 2].Label.isEmpty());
    TRetireValuesTimePeriods& years = Home.Values().AnnualValues();
    const TPayProjChartSeries& dist = data.Dist.at(0);
    // Holds in both directions: the first distribution year has a label exactly when it ends in
    // December.
    EXPECT_EQ(dist.Points.at(0).Label.isEmpty(), years.Items(0)->Month() != 12);
    // Numbering runs on from the savings years, and the retirement year counts once though both
    // charts hold a part of it. With 4 annual values before retirement, distribution point 0 is
    // year 4 and point 1 is year 5.
    EXPECT_EQ(dist.Points.at(1).Label, QString::number(1 + annual.Count()));
    // The year of the life expectancy ends with it, months after the last
    // December: a label there would overlap that December's.
    ASSERT_NE(years.Items(years.Count() - 1)->Month(), 12);
    EXPECT_TRUE(dist.Points.back().Label.isEmpty());
    // Point i is year annual.Count() + i, and the last full year is at i = years.Count() - 2. With
    // 4 savings years and 30 distribution years that is 4 + 28 = 32.
    EXPECT_EQ(dist.Points[dist.Points.size() - 2].Label, QString::number(annual.Count() + years.Count() - 2));
}

TEST_F(PayProjChartSeries, RetirementMarkersAndThePayoutNote)
{
    const TPayProjChartData data = Build(true, true);
    TRetirePersonBase& ann = Home.Ann();
    EXPECT_EQ(data.RetireDate, ann.RetireDate());
    ASSERT_GT(ann.RetireMonthlyProratedIncome().ToDouble(), 0);
    // Only the opening is compared, so the text after the line break can change without failing
    // this test.
    EXPECT_TRUE(data.PayoutNote.startsWith(u"Account(s) pay approximately\n"_s)) << data.PayoutNote.toStdString();
    // The midpoint is the start plus half the span: for 100 and 140 it is 100 + 40 / 2 = 120.
    EXPECT_DOUBLE_EQ(data.MidRetireDate, ann.RetireDate() + (ann.RetireLifeExpectDate() - ann.RetireDate()) / 2);
}

TEST_F(PayProjChartSeries, NoActiveAccountLeavesTheChartsEmpty)
{
    // Declared before the calculation that is given its address, so it is destroyed after it.
    THouseholdPersonKind kind;
    TRetireCalcs empty(false, &kind);
    empty.Client()->SetDOB(EncodeDate(1970, 1, 1));
    TPayProjChartOptions options;
    // No account callback is passed, so the build has to manage without one when there are no
    // accounts.
    const TPayProjChartData data =
        BuildPayProjChartData(empty.RetireValues(), *empty.Client(), Setup, options, nullptr, &Steps);
    EXPECT_TRUE(data.OneChart.empty());
    EXPECT_TRUE(data.Accum.empty());
    EXPECT_TRUE(data.Dist.empty());
    // Zero stands for no retirement date here, even though the client exists and has a date of
    // birth.
    EXPECT_EQ(data.RetireDate, 0);
    EXPECT_TRUE(data.PayoutNote.isEmpty());
}

}   // namespace
