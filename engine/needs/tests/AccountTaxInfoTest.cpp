// The income records of an account in one period: merging by request type,
// totals over request-type filters, averaging to cents.
#include "engine/needs/AccountTaxInfo.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// One entry per request type but the guaranteed adjustment, each with its
// own amounts: pre-tax 1000 + n, taxable 800, taxable after tax 600,
// non-taxable n (n the ordinal).
void FillAllTypes(TRetireActTaxInfos& aInfos)
{
    for (int n = rartRequired; n < rartGuaranteedAdj; ++n)
        aInfos.Add(static_cast<TRetireAccountRequestType>(n), Money(1000 + n), Money(800), Money(600), Money(n));
}

}   // namespace

TEST(AccountTaxInfo, AddMergesAmountsOfTheSameRequestType)
{
    TRetireActTaxInfos infos;
    TRetireActTaxInfo* first = infos.Add(rartRestrictedNeed, Money(1000), Money(800), Money(680), Money(200));
    TRetireActTaxInfo* again = infos.Add(rartRestrictedNeed, Money(10.5), Money(8), Money(6.8), Money(2.5));
    infos.Add(rartTransfer, Money(50), Money(0), Money(0), Money(50));

    ASSERT_EQ(infos.Count(), 2);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->PreTaxIncome(), Money(1010.5));
    EXPECT_EQ(first->TaxableIncome(), Money(808));
    EXPECT_EQ(first->TaxableAfterTaxIncome(), Money(686.8));
    EXPECT_EQ(first->NonTaxableIncome(), Money(202.5));
    EXPECT_EQ(first->TotalAfterTaxIncome(), Money(889.3));
    EXPECT_EQ(infos.ItemByType(rartTransfer)->PreTaxIncome(), Money(50));
    EXPECT_EQ(infos.ItemByType(rartEOYRMD), nullptr);
}

TEST(AccountTaxInfo, AddOfATypeAloneAppendsAZeroEntryWithoutSearching)
{
    TRetireActTaxInfos infos;
    TRetireActTaxInfo* withAmounts = infos.Add(rartRequired, Money(5), Money(4), Money(3), Money(1));
    TRetireActTaxInfo* bare = infos.Add(rartRequired);

    ASSERT_EQ(infos.Count(), 2);
    EXPECT_NE(bare, withAmounts);
    EXPECT_EQ(bare->PreTaxIncome(), Currency());
    EXPECT_EQ(bare->TotalAfterTaxIncome(), Currency());
    // The lookup finds the first entry of the type; Add with amounts adds to it.
    EXPECT_EQ(infos.ItemByType(rartRequired), withAmounts);
    infos.Add(rartRequired, Money(1), Money(1), Money(1), Money(1));
    EXPECT_EQ(withAmounts->PreTaxIncome(), Money(6));
    EXPECT_EQ(bare->PreTaxIncome(), Currency());
}

TEST(AccountTaxInfo, TotalIncomeByIncomeType)
{
    TRetireActTaxInfo info(rartUnrestrictedNeed, Money(1000), Money(800), Money(680.25), Money(200.5));
    EXPECT_EQ(info.GetTotalIncome(rittPreTax), Money(1000));
    EXPECT_EQ(info.GetTotalIncome(rittAfterTax), Money(880.75));
    EXPECT_EQ(info.TotalIncome(rittAfterTax), info.TotalAfterTaxIncome());
}

TEST(AccountTaxInfo, TotalIncomeOverRequestTypeFilters)
{
    TRetireActTaxInfos infos;
    FillAllTypes(infos);   // rartRequired (0) .. rartFinalDist (6)
    // After tax each entry gives 600 + n, pre-tax 1000 + n.
    struct Case
    {
        const char* Name;
        TRetireAccountRequestTypeSet Include;
        TRetireAccountRequestTypeSet Exclude;
        TRetireIncomeTaxType IncomeType;
        double Expected;
    };
    const Case cases[] = {
        {"every entry", {}, {}, rittPreTax, 7000 + 21},
        {"all but transfers", {}, {rartTransfer}, rittAfterTax, 3600 + 17},
        {"only the two named", {rartRequired, rartEOYRMD}, {}, rittPreTax, 2000 + 5},
        {"included and excluded", {rartRequired, rartEOYRMD}, {rartEOYRMD}, rittAfterTax, 600},
        {"a type without entry", {rartGuaranteedAdj}, {}, rittPreTax, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(infos.GetTotalIncome(c.Include, c.Exclude, c.IncomeType), Money(c.Expected)) << c.Name;
}

TEST(AccountTaxInfo, AverageValuesRoundsEachAmountToCentsHalfToEven)
{
    struct Case
    {
        double Amount;
        double Reciprocal;
        double Expected;
    };
    const Case cases[] = {
        {100.00, 1.0 / 12, 8.33}, {1000.00, 1.0 / 3, 333.33}, {0.25, 0.5, 0.12},   // half a cent goes to the even cent
        {0.75, 0.5, 0.38},        {-0.25, 0.5, -0.12},
    };
    for (const Case& c : cases)
    {
        TRetireActTaxInfo info(rartRequired, Money(c.Amount), Money(c.Amount), Money(c.Amount), Money(c.Amount));
        info.AverageValues(c.Reciprocal);
        EXPECT_EQ(info.PreTaxIncome(), Money(c.Expected)) << c.Amount << " x " << c.Reciprocal;
        EXPECT_EQ(info.TaxableIncome(), Money(c.Expected));
        EXPECT_EQ(info.TaxableAfterTaxIncome(), Money(c.Expected));
        EXPECT_EQ(info.NonTaxableIncome(), Money(c.Expected));
    }
}

TEST(AccountTaxInfo, AssignCopiesAndAddIncomesAddsAnotherRecord)
{
    TRetireActTaxInfo source(rartFinalDist, Money(10), Money(9), Money(8), Money(1));
    TRetireActTaxInfo target(rartRequired, Money(100), Money(90), Money(80), Money(10));

    target.AddIncomes(source);
    EXPECT_EQ(target.RequestType(), rartRequired);
    EXPECT_EQ(target.PreTaxIncome(), Money(110));
    EXPECT_EQ(target.TaxableIncome(), Money(99));
    EXPECT_EQ(target.TaxableAfterTaxIncome(), Money(88));
    EXPECT_EQ(target.NonTaxableIncome(), Money(11));

    target.Assign(source);
    EXPECT_EQ(target.RequestType(), rartFinalDist);
    EXPECT_EQ(target.PreTaxIncome(), Money(10));
    EXPECT_EQ(target.TaxableIncome(), Money(9));
    EXPECT_EQ(target.TaxableAfterTaxIncome(), Money(8));
    EXPECT_EQ(target.NonTaxableIncome(), Money(1));
}
