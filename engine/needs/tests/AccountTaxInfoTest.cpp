// The income records of an account in one period: merging by request type,
// totals over request-type filters, averaging to cents.
#include "engine/needs/AccountTaxInfo.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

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

// The average is the cents rounded in extended precision and then read back
// through double, as the rows always showed it: so far past any household's
// money that double holds no whole cents, the count keeps what double left
// (10^14 dollars and a cent reads back as ...0.015625).
TEST(AccountTaxInfo, AverageValuesKeepsWhatTheWayThroughDoubleLeaves)
{
    struct Case
    {
        std::int64_t Raw;
        double Reciprocal;
        std::int64_t Expected;
    };
    const Case cases[] = {
        {1234567, 1.0 / 3, 411500},
        {-1234567, 1.0 / 3, -411500},
        {1'000'000'000'000'000'100, 1.0, 1'000'000'000'000'000'156},
        {-1'000'000'000'000'000'100, 1.0, -1'000'000'000'000'000'156},
        {1'000'000'000'000'000'100, 0.5, 500'000'000'000'000'000},
    };
    for (const Case& c : cases)
    {
        const Currency amount = Currency::FromRaw(c.Raw);
        TRetireActTaxInfo info(rartRequired, amount, amount, amount, amount);
        info.AverageValues(c.Reciprocal);
        const Currency expected = Currency::FromRaw(c.Expected);
        EXPECT_EQ(info.PreTaxIncome(), expected) << c.Raw << " x " << c.Reciprocal;
        EXPECT_EQ(info.TaxableIncome(), expected);
        EXPECT_EQ(info.TaxableAfterTaxIncome(), expected);
        EXPECT_EQ(info.NonTaxableIncome(), expected);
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

namespace {

// The set's entries as the plain list would hold them: type and amounts in
// order.
void ExpectSameEntries(const TRetireActTaxInfoSet& aSet, const TRetireActTaxInfos& aList, const std::string& aWhere)
{
    ASSERT_EQ(aSet.Count(), aList.Count()) << aWhere;
    for (int i = 0; i < aList.Count(); ++i)
    {
        const TRetireActTaxInfo& got = *aSet.Items(i);
        const TRetireActTaxInfo& want = *aList.Items(i);
        EXPECT_EQ(got.RequestType(), want.RequestType()) << aWhere << ", entry " << i;
        EXPECT_EQ(got.PreTaxIncome(), want.PreTaxIncome()) << aWhere << ", entry " << i;
        EXPECT_EQ(got.TaxableIncome(), want.TaxableIncome()) << aWhere << ", entry " << i;
        EXPECT_EQ(got.TaxableAfterTaxIncome(), want.TaxableAfterTaxIncome()) << aWhere << ", entry " << i;
        EXPECT_EQ(got.NonTaxableIncome(), want.NonTaxableIncome()) << aWhere << ", entry " << i;
    }
    EXPECT_EQ(aSet.end() - aSet.begin(), aList.Count()) << aWhere;
    TRetireAccountRequestTypeSet transfers;
    transfers.Include(rartTransfer);
    EXPECT_EQ(aSet.GetTotalIncome({}, transfers, rittAfterTax), aList.GetTotalIncome({}, transfers, rittAfterTax))
        << aWhere;
}

// The n-th entry (from 0) of a case added to both the set and the plain
// list: amounts that differ from entry to entry, so that an entry added to
// the wrong one shows.
void AddNthToBoth(TRetireActTaxInfoSet& aSet, TRetireActTaxInfos& aList, TRetireAccountRequestType aType,
                  std::size_t aN)
{
    const double k = static_cast<double>(aN + 1);
    aSet.Add(aType, Money(100 * k), Money(80 * k), Money(60 * k), Money(k));
    aList.Add(aType, Money(100 * k), Money(80 * k), Money(60 * k), Money(k));
}

}   // namespace

// The set keeps its first entries in itself and moves them all to the heap
// when more types come; whichever holds them, it must hold what the plain
// list holds, through adds, copies both ways, reorders and clears.
TEST(AccountTaxInfo, TheInlineSetHoldsWhatThePlainListHoldsBeforeAndAfterItGrows)
{
    struct Case
    {
        const char* Name;
        std::vector<TRetireAccountRequestType> Types;   // added in this order, amounts from the position
    };
    const Case cases[] = {
        {"one type", {rartRequired}},
        {"one type again", {rartRequired, rartRequired, rartRequired}},
        {"as many as held inline", {rartRequired, rartRestrictedNeed, rartRestrictedNeed}},
        {"one past the inline room", {rartRequired, rartRestrictedNeed, rartRMDRequirements}},
        {"grows, then adds to an early entry", {rartTransfer, rartRequired, rartEOYRMD, rartTransfer, rartRequired}},
        {"every type",
         {rartGuaranteedAdj, rartFinalDist, rartEOYRMD, rartTransfer, rartUnrestrictedNeed, rartRestrictedNeed,
          rartRMDRequirements, rartRequired, rartFinalDist}},
    };
    for (const Case& c : cases)
    {
        TRetireActTaxInfoSet set;
        TRetireActTaxInfos list;
        for (std::size_t n = 0; n < c.Types.size(); ++n)
        {
            AddNthToBoth(set, list, c.Types[n], n);
            ExpectSameEntries(set, list, std::string(c.Name) + ", after add " + std::to_string(n));
        }
        EXPECT_EQ(set.Spilled(), list.Count() > TRetireActTaxInfoSet::InlineCount) << c.Name;

        const TRetireActTaxInfoSet copy(set);
        ExpectSameEntries(copy, list, std::string(c.Name) + ", a copy");

        // A set that has grown takes a short one, and a short one a grown one.
        TRetireActTaxInfoSet grown;
        for (int t = rartRequired; t <= rartGuaranteedAdj; ++t)
            grown.Add(static_cast<TRetireAccountRequestType>(t), Money(1), Money(1), Money(1), Money(1));
        grown = set;
        ExpectSameEntries(grown, list, std::string(c.Name) + ", assigned over a grown set");
        TRetireActTaxInfoSet shortSet;
        shortSet.Add(rartGuaranteedAdj, Money(7), Money(7), Money(7), Money(7));
        shortSet = set;
        ExpectSameEntries(shortSet, list, std::string(c.Name) + ", assigned over a short set");

        // Added to itself, every entry doubles.
        set.AddIncomes(set);
        TRetireActTaxInfos doubled;
        for (const TRetireActTaxInfo* info : list)
            doubled.Add(info->RequestType(), info->PreTaxIncome() + info->PreTaxIncome(),
                        info->TaxableIncome() + info->TaxableIncome(),
                        info->TaxableAfterTaxIncome() + info->TaxableAfterTaxIncome(),
                        info->NonTaxableIncome() + info->NonTaxableIncome());
        ExpectSameEntries(set, doubled, std::string(c.Name) + ", added to itself");

        // The last entry's type moved to the front; the others keep their order.
        const TRetireAccountRequestType last = list.Last()->RequestType();
        ASSERT_TRUE(shortSet.MoveTypeTo(last, 0)) << c.Name;
        EXPECT_EQ(shortSet.Items(0)->RequestType(), last) << c.Name;
        for (int i = 1; i < list.Count(); ++i)
            EXPECT_EQ(shortSet.Items(i)->RequestType(), list.Items(i - 1)->RequestType()) << c.Name << ", moved " << i;

        // Cleared, the set starts again from nothing.
        shortSet.Clear();
        EXPECT_EQ(shortSet.Count(), 0) << c.Name;
        EXPECT_EQ(shortSet.GetTotalIncome({}, {}, rittPreTax), Currency()) << c.Name;
        shortSet.Add(rartEOYRMD, Money(3), Money(2), Money(1), Money(1));
        TRetireActTaxInfos one;
        one.Add(rartEOYRMD, Money(3), Money(2), Money(1), Money(1));
        ExpectSameEntries(shortSet, one, std::string(c.Name) + ", after clear");
    }
}

// AddFirst writes the first entry in place: it must give what Add gives
// whatever the set held before, a set cleared after its entries moved to
// the heap (whose entries are read from there) or one that has entries.
TEST(AccountTaxInfo, AddFirstGivesWhatAddGivesWhateverTheSetHeld)
{
    struct Case
    {
        const char* Name;
        std::vector<TRetireAccountRequestType> Before;   // added first, amounts from the position
        bool ClearBefore;
    };
    const Case cases[] = {
        {"a new set", {}, false},
        {"cleared after holding one entry", {rartRestrictedNeed}, true},
        {"cleared after its entries moved to the heap", {rartTransfer, rartRestrictedNeed, rartEOYRMD}, true},
        {"holding an entry of the type", {rartRequired}, false},
        {"holding an entry of another type", {rartFinalDist}, false},
        {"holding entries on the heap", {rartTransfer, rartRequired, rartEOYRMD}, false},
    };
    for (const Case& c : cases)
    {
        TRetireActTaxInfoSet set;
        TRetireActTaxInfos list;
        for (std::size_t n = 0; n < c.Before.size(); ++n)
        {
            AddNthToBoth(set, list, c.Before[n], n);
        }
        if (c.ClearBefore)
        {
            set.Clear();
            list.Clear();
        }
        set.AddFirst(rartRequired, Money(1000.01), Money(900.02), Money(700.03), Money(99.04));
        list.Add(rartRequired, Money(1000.01), Money(900.02), Money(700.03), Money(99.04));
        ExpectSameEntries(set, list, std::string(c.Name) + ", first entry");
        // The entries after it land as Add puts them.
        for (int t = rartRequired; t <= rartGuaranteedAdj; ++t)
        {
            set.Add(static_cast<TRetireAccountRequestType>(t), Money(t), Money(1), Money(2), Money(3));
            list.Add(static_cast<TRetireAccountRequestType>(t), Money(t), Money(1), Money(2), Money(3));
        }
        ExpectSameEntries(set, list, std::string(c.Name) + ", every type after it");
    }
}
