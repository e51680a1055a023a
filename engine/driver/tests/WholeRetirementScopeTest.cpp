// Projections that work out only the whole retirement's totals and
// averages (TRetireSavingValues::TWholeRetirementScope) against full ones:
// over households of one and two persons, other account counts, excess
// income kept, ignored or handed back by the year, even distributions and
// another today, every account's income and balance in the averages and the
// totals, and the periods' own sums, are those of the full summary; the
// yearly rows are left out inside the scope and back, whole, after it.
#include "engine/driver/tests/HouseholdFixture.h"

#include "core/types/DateTime.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/rules/RetireCalcSettings.h"

#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace whole_retirement_scope_test {

// What a reader of one period can see of it.
struct TPeriodFigures
{
    std::vector<Currency> Figures;
    bool operator==(const TPeriodFigures&) const = default;
};

TPeriodFigures Read(TRetireSavingValues& aValues, const TRetireValuesTimePeriod& aPeriod)
{
    TPeriodFigures f;
    const TRetireAccounts& acts = aValues.Accounts();
    for (int i = 0; i < acts.Count(); ++i)
    {
        const TRetireAccount* act = acts.Items(i);
        f.Figures.push_back(aPeriod.IncomeByAccount(act, {}, {rartTransfer}, rittAfterTax, true));
        f.Figures.push_back(aPeriod.IncomeByAccount(act, {}, {}, rittPreTax, false));
        f.Figures.push_back(aPeriod.BalanceByAccount(act));
    }
    f.Figures.push_back(aPeriod.GetTotalIncome({}, {}, rittAfterTax, {}));
    f.Figures.push_back(aPeriod.GrossIncome());
    f.Figures.push_back(aPeriod.TotalBalance());
    f.Figures.push_back(aPeriod.IgnoredIncome());
    f.Figures.push_back(aPeriod.Shortfall());
    f.Figures.push_back(aPeriod.SideFundBalance());
    return f;
}

struct TScopeCase
{
    std::string Name;
    TDateTime Today;
    std::function<void(THouseholdFixture&)> Setup;
};

const std::vector<TScopeCase>& ScopeCases()
{
    const TDateTime today = THouseholdFixture::DefaultToday();
    static const std::vector<TScopeCase> cases{
        {"as built", today, [](THouseholdFixture&) {}},
        {"one person", today, [](THouseholdFixture& h) { h.Calcs().SetHasSpouse(false); }},
        {"income above the need ignored", today,
         [](THouseholdFixture& h) { h.Calcs().Settings().SetHandleExcessIncome(rheiIgnore); }},
        {"the side fund handed back by the year", today,
         [](THouseholdFixture& h) { h.Calcs().Settings().SetHandleExcessIncome(rheiSideFundForYear); }},
        {"a need met three times over", today,
         [](THouseholdFixture& h) {
             h.Need().SetFirstRetireIncome(Currency(900));
             h.Need().SetBothRetiredIncome(Currency(1000));
             h.Need().SetSurvivorIncome(Currency(800));
         }},
        {"even distributions", today, [](THouseholdFixture& h) { h.Values().SetEvenDistributions(true); }},
        {"ten accounts", today, [](THouseholdFixture& h) { h.SetAccountCount(10); }},
        {"thirty accounts", today, [](THouseholdFixture& h) { h.SetAccountCount(30); }},
        {"four years later", EncodeDate(2030, 6, 15), [](THouseholdFixture&) {}},
    };
    return cases;
}

class WholeRetirementScope : public ::testing::TestWithParam<TScopeCase>
{};

TEST_P(WholeRetirementScope, TotalsAndAveragesAreThoseOfTheFullSummary)
{
    THouseholdFixture home(GetParam().Today);
    GetParam().Setup(home);
    TRetireSavingValues& values = home.Values();
    const Currency needed = values.RetireSavingsNeeded();
    const TPeriodFigures averages = Read(values, values.Averages());
    const TPeriodFigures totals = Read(values, values.GetRetireTotals());
    const int years = values.AnnualValues().Count();
    ASSERT_GT(years, 10);
    const TPeriodFigures lastYear = Read(values, *values.AnnualValues().Items(years - 1));

    {
        const TRetireSavingValues::TWholeRetirementScope scope(values);
        values.Invalidate();
        EXPECT_EQ(values.RetireSavingsNeeded(), needed);
        EXPECT_EQ(values.AnnualValuesNoCalc().Count(), 0) << "the yearly rows are left out";
        EXPECT_EQ(values.MonthlyAvgsNoCalc().Count(), 0);
        EXPECT_TRUE(Read(values, values.AveragesNoCalc()) == averages);
        EXPECT_TRUE(Read(values, values.GetRetireTotals()) == totals);
    }
    // Out of the scope the values are out of date and project in full.
    EXPECT_TRUE(values.GetDirty());
    ASSERT_EQ(values.AnnualValues().Count(), years);
    EXPECT_EQ(values.MonthlyAvgs().Count(), years);
    EXPECT_TRUE(Read(values, *values.AnnualValues().Items(years - 1)) == lastYear);
    EXPECT_TRUE(Read(values, values.Averages()) == averages);
    EXPECT_EQ(values.RetireSavingsNeeded(), needed);
}

// A scope in which nothing was projected leaves projected values as they
// are.
TEST(WholeRetirementScopeAlone, AScopeWithoutAProjectionLeavesTheValuesCurrent)
{
    THouseholdFixture home;
    TRetireSavingValues& values = home.Values();
    values.RetireSavingsNeeded();
    const int years = values.AnnualValues().Count();
    {
        const TRetireSavingValues::TWholeRetirementScope scope(values);
        values.Averages();
    }
    EXPECT_FALSE(values.GetDirty());
    EXPECT_EQ(values.AnnualValuesNoCalc().Count(), years);
}

INSTANTIATE_TEST_SUITE_P(Households, WholeRetirementScope, ::testing::ValuesIn(ScopeCases()),
                         [](const ::testing::TestParamInfo<TScopeCase>& aInfo) {
                             std::string name;
                             for (char ch : aInfo.param.Name)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

}   // namespace whole_retirement_scope_test
