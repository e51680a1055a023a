// A period's account list keeps its income by request type as its records
// change, and the shortfall, the savings needed and the percents read those
// totals instead of every record. The withdrawal loop writes a month's
// records in many ways (scheduled income, re-requests, side-fund
// withdrawals, year-end distributions, balances moved by later months), the
// summaries merge, copy and average them: after whole projections of
// households that take each of those paths, every row of every table holds
// totals equal to the sum of its records, and a projection run again over
// the kept rows gives the same months.
#include "engine/driver/tests/HouseholdFixture.h"

#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/needs/tests/IncomeOfRecords.h"
#include "engine/rules/RetireCalcSettings.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace projection_income_totals_test {

using TReqSet = TRetireAccountRequestTypeSet;

// The rows whose totals disagree with their records, as "table row".
std::vector<std::string> RowsOff(const char* aTable, const TRetireValuesTimePeriod& aRow, int aIndex)
{
    const std::pair<TReqSet, TReqSet> filters[] = {
        {{}, {}},
        {{}, {rartTransfer}},
        {{}, {rartTransfer, rartGuaranteedAdj}},
        {{rartRestrictedNeed, rartUnrestrictedNeed}, {}},
    };
    for (const auto& [include, exclude] : filters)
        for (TRetireIncomeTaxType taxType : {rittPreTax, rittAfterTax})
            if (aRow.GetTotalIncome(include, exclude, taxType, {}) !=
                IncomeOfRecords(aRow.Accounts(), include, exclude, taxType))
                return {std::string(aTable) + " " + std::to_string(aIndex)};
    return {};
}

std::vector<std::string> TablesOff(TRetireSavingValues& aValues)
{
    std::vector<std::string> off;
    auto table = [&off](const char* aName, const TRetireValuesTimePeriods& aRows) {
        for (int i = 0; i < aRows.Count(); ++i)
            for (std::string& row : RowsOff(aName, *aRows.Items(i), i))
                off.push_back(std::move(row));
    };
    table("month", aValues.MonthlyValues());
    table("year", aValues.AnnualValues());
    table("average year", aValues.MonthlyAvgs());
    for (std::string& row : RowsOff("averages", aValues.Averages(), 0))
        off.push_back(std::move(row));
    for (std::string& row : RowsOff("totals", aValues.GetRetireTotals(), 0))
        off.push_back(std::move(row));
    return off;
}

struct TCase
{
    const char* Name;
    // Whether the household falls short (the loop's re-requests run).
    bool Short;
    std::function<void(THouseholdFixture&)> Setup;
};

// What a report reads of the months: each month's shortfall and after-tax income.
std::vector<std::pair<Currency, Currency>> MonthFigures(TRetireSavingValues& aValues)
{
    std::vector<std::pair<Currency, Currency>> figures;
    TRetireValuesMonthlyMonies& months = aValues.MonthlyValues();
    for (int i = 0; i < months.Count(); ++i)
        figures.emplace_back(months.Items(i)->Shortfall(),
                             IncomeOfRecords(months.Items(i)->Accounts(), {}, {rartTransfer}, rittAfterTax));
    return figures;
}

TEST(ProjectionIncomeTotals, EveryRowOfEveryTableSumsItsRecordsAfterWholeProjections)
{
    auto need = [](int aFirst, int aBoth, int aSurvivor) {
        return [=](THouseholdFixture& aHome) {
            aHome.Need().SetFirstRetireIncome(Currency(aFirst));
            aHome.Need().SetBothRetiredIncome(Currency(aBoth));
            aHome.Need().SetSurvivorIncome(Currency(aSurvivor));
        };
    };
    const TCase cases[] = {
        {"the household as it stands", true, [](THouseholdFixture&) {}},
        // Short: re-requests in priority order and side-fund withdrawals.
        {"a need it cannot meet", true, need(9000, 14000, 9000)},
        {"short, in even shares", true,
         [&](THouseholdFixture& aHome) {
             need(9000, 12000, 8000)(aHome);
             aHome.Values().SetEvenDistributions(true);
         }},
        {"excess income ignored", false,
         [&](THouseholdFixture& aHome) {
             aHome.Calcs().Settings().SetHandleExcessIncome(rheiIgnore);
             need(3000, 4000, 3000)(aHome);
         }},
        {"excess income deposited to the side fund", false,
         [&](THouseholdFixture& aHome) {
             aHome.Calcs().Settings().SetHandleExcessIncome(rheiDepositSideFund);
             need(3000, 4000, 3000)(aHome);
         }},
        {"forty accounts, short", true,
         [&](THouseholdFixture& aHome) {
             aHome.SetAccountCount(40);
             need(12000, 20000, 12000)(aHome);
         }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        THouseholdFixture home;
        c.Setup(home);
        TRetireSavingValues& values = home.Values();
        values.Calculate();
        ASSERT_GT(values.MonthlyValues().Count(), 12);
        EXPECT_EQ(values.RetireSavingsNeeded() > Currency(), c.Short);
        EXPECT_EQ(TablesOff(values), std::vector<std::string>());
        const std::vector<std::pair<Currency, Currency>> first = MonthFigures(values);

        // Projected again over the rows and records the first run left.
        home.Calcs().Invalidate();
        values.Calculate();
        EXPECT_EQ(TablesOff(values), std::vector<std::string>());
        EXPECT_EQ(MonthFigures(values), first);
    }
}

}   // namespace projection_income_totals_test
