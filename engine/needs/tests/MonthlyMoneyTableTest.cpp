// The money table: account records of a period (incomes by request type,
// balances, tiers, transfers), the shortfall and percents of a row, income
// and balance by account, type and owner with the side-fund share and the
// ignored income, the annual and average rows built from months, the
// retirement rate's month factors, year ranges, CommaText and the ignored
// income ratio.
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include "engine/needs/tests/IncomeOfRecords.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/needs/CustomExpenses.h"
#include "engine/rules/RetireCalcSettings.h"
#include "tests/support/QtPrinters.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using TReqSet = TRetireAccountRequestTypeSet;

// A household of two with a savings account and a Social Security income
// of the client's, a pension and a savings account of the spouse's, the
// side fund and an empty monthly table.
class MoneyTable : public ::testing::Test
{
protected:
    // The date is the household's current day. The members are set up in the body in the order
    // they depend on each other: persons, then the accounts they own, then the side fund and the
    // table.
    MoneyTable() : Home(EncodeDate(2026, 6, 15))
    {
        // Ages and months put the client's retirement in March 2030 and the spouse's in August
        // 2032. Most rows below are laid out by hand and do not depend on these dates; the test
        // with the need model does.
        Home.AddClient(EncodeDate(1965, 3, 14), 65, 3, 90);
        Home.AddSpouse(EncodeDate(1967, 8, 2), 65, 8, 92);
        Savings = MakeAccount(Home.Client.get(), ratSavings, u"Savings"_s);
        SS = MakeAccount(Home.Client.get(), ratSS, u"Social Security"_s);
        Pension = MakeAccount(Home.Spouse.get(), ratPension, u"Pension"_s);
        SpouseSavings = MakeAccount(Home.Spouse.get(), ratSavings, u"Ben's Savings"_s);
        // Built from the manager alone, with no person. The queries by owner treat such an account
        // in their own way, which several tests rely on.
        SideFund = std::make_unique<TRetireSideFundAct>(&Home.Mgr);
        // The table is given the side fund's address, because part of a row's income is read from
        // the deposits recorded there.
        Months = std::make_unique<TRetireValuesMonthlyMonies>(&Home.Mgr, SideFund.get());
    }

    // The caller holds the account. Records and transfers refer to it by address, so it must
    // outlive the lists it is put into.
    std::unique_ptr<TTestAccount> MakeAccount(TRetirePersonBase* aOwner, TRetireAccountType aType, const QString& aName)
    {
        auto account = std::make_unique<TTestAccount>(&Home.Mgr, aOwner, aType);
        account->SetName(aName);
        return account;
    }

    // aCount savings accounts of the client, "Account 0" on.
    std::vector<std::unique_ptr<TTestAccount>> ClientSavings(int aCount)
    {
        // Long lists are looked up through an index and short ones by a walk, so several tests
        // need more accounts than the four of the fixture.
        std::vector<std::unique_ptr<TTestAccount>> accounts;
        for (int i = 0; i < aCount; ++i)
            accounts.push_back(MakeAccount(Home.Client.get(), ratSavings, u"Account %1"_s.arg(i)));
        return accounts;
    }

    // The table keeps the row; the pointer stays usable while rows are added behind it.
    TRetireValuesTimePeriod* AddRow(TDateTime aDate)
    {
        return Months->Add(aDate, {csClient, csSpouse}, itpBothRetired);
    }

    // After-tax income of aAmount under aType, nothing taxable, pre-tax the
    // same amount.
    static void AddIncome(TRetireValuesTimePeriod& aRow, TRetireAccount* aAccount, TRetireAccountRequestType aType,
                          Currency aAmount, Currency aBalance = Currency())
    {
        // The amounts go in the order pre-tax, taxable, taxable after tax, non-taxable, then the
        // balance and the tax tiers. After-tax income is the third plus the fourth, so here both
        // totals come to aAmount.
        aRow.AddAccount(aAccount, aType, aAmount, Currency(), aAmount, Currency(), aBalance, nullptr);
    }

    // Rows at the month ends from aFirstYear/aFirstMonth to aLastYear/aLastMonth.
    void AddMonthEnds(int aFirstYear, int aFirstMonth, int aLastYear, int aLastMonth)
    {
        // Both ends are included: 2030/11 to 2031/2 gives November, December, January and
        // February. A start later than the end adds nothing.
        for (int y = aFirstYear, m = aFirstMonth; y < aLastYear || (y == aLastYear && m <= aLastMonth);)
        {
            AddRow(MonthEnd(y, m));
            if (++m > 12)
            {
                m = 1;
                ++y;
            }
        }
    }

    // An annual table of one row summing the twelve month rows as the
    // summaries do: December's row first, then the others added to it.
    std::unique_ptr<TRetireValuesTimePeriods> YearOfTheTwelveMonths()
    {
        // Needs the twelve rows of one year in Months, with December at index 11.
        auto annual = std::make_unique<TRetireValuesTimePeriods>(rmtAnnualTotal, &Home.Mgr, SideFund.get());
        annual->SetCount(1);
        TRetireValuesTimePeriod* year = annual->Items(0);
        // The copy comes first because date and balances are taken from it and stay as they are
        // when the other months are added. The year row thus shows December's date and closing
        // balances beside the sums of the incomes.
        year->Assign(*Months->Items(11));
        for (int i = 0; i < 11; ++i)
            year->AddValues(*Months->Items(i));
        return annual;
    }

    // Declared first, so it is destroyed last: the accounts, the side fund and the table below
    // were all given its manager.
    TTestHousehold Home;
    std::unique_ptr<TTestAccount> Savings;
    std::unique_ptr<TTestAccount> SS;
    std::unique_ptr<TTestAccount> Pension;
    std::unique_ptr<TTestAccount> SpouseSavings;
    std::unique_ptr<TRetireSideFundAct> SideFund;
    std::unique_ptr<TRetireValuesMonthlyMonies> Months;
};

// ------------------------------------------------------- account records

TEST_F(MoneyTable, AddAccountTwiceForOneTypeKeepsOneRecordWithTheSumsAndTheLastBalance)
{
    // The two adds use the same account and the same type. They must end in one record with one
    // entry, 100 + 10, 80 + 8, 70 + 7 and 20 + 2, while the balance is replaced by the later 900.
    TRetireValuesTimePeriod* row = AddRow(MonthEnd(2030, 4));
    row->AddAccount(Savings.get(), rartRequired, Money(100), Money(80), Money(70), Money(20), Money(1000), nullptr);
    row->AddAccount(Savings.get(), rartRequired, Money(10), Money(8), Money(7), Money(2), Money(900), nullptr);

    ASSERT_EQ(row->Accounts().Count(), 1);
    const TRetireAccountIncome& record = *row->Accounts().Items(0);
    ASSERT_EQ(record.CashFlowTypes().Count(), 1);
    const TRetireActTaxInfo& info = *record.CashFlowTypes().Items(0);
    EXPECT_EQ(info.PreTaxIncome(), Money(110));
    EXPECT_EQ(info.TaxableIncome(), Money(88));
    EXPECT_EQ(info.TaxableAfterTaxIncome(), Money(77));
    EXPECT_EQ(info.NonTaxableIncome(), Money(22));
    EXPECT_EQ(record.Balance(), Money(900));

    // A second request type gets a record of its own; the filters of the
    // record's sums pick them apart.
    row->AddAccount(Savings.get(), rartRMDRequirements, Money(5), Money(5), Money(4), Money(0), Money(850), nullptr);
    // The reference taken before this add still names the account's record: a new type adds an
    // entry to it and does not make another record.
    EXPECT_EQ(record.CashFlowTypes().Count(), 2);
    EXPECT_EQ(record.Balance(), Money(850));
    EXPECT_EQ(record.TotalIncomeByType(rittPreTax), Money(115));
    // After tax means taxable after tax plus non-taxable: 77 + 22 for the required entry and 4 + 0
    // for the new one, 103 together.
    EXPECT_EQ(record.TotalIncomeByType(rittAfterTax), Money(103));
    EXPECT_EQ(record.GetTotalAfterTaxIncome({rartRequired}, {}), Money(99));
    EXPECT_EQ(record.GetTaxableAfterTaxIncome({}, {rartRequired}), Money(4));
    EXPECT_EQ(record.GetNonTaxableIncome({}, {rartRMDRequirements}), Money(22));
    // A type named in both sets is left out, so the exclusion wins and only the 5 of the other
    // type remain.
    EXPECT_EQ(record.GetTotalIncome({rartRequired, rartRMDRequirements}, {rartRequired}, rittPreTax), Money(5));
}

TEST_F(MoneyTable, OneRecordHoldsEveryRequestTypeInTheOrderFirstAdded)
{
    // Every request type, the last first, each added twice: one entry per
    // type, in the order of the first add, each with the sum of both.
    TRetireAccountIncome record(Savings.get(), Currency());
    for (int pass = 0; pass < 2; ++pass)
        for (int t = RetireAccountRequestTypeHigh; t >= 0; --t)
        {
            const auto type = static_cast<TRetireAccountRequestType>(t);
            // The second pass adds one cent more, so the sum tells two adds from one counted
            // twice: type 0 gets 10 + 10.01 = 20.01.
            const Currency amount = Money(10 * (t + 1) + 0.01 * pass);
            // After tax each add gives amount - 1 plus t non-taxable. Over both passes that is
            // 20(t + 1) + 0.01 - 2 + 2t, for t = 3 80.01 - 2 + 6 = 84.01.
            record.AddActValues(type, amount, amount, amount - Money(1), Money(t), Money(500 - t));
        }

    ASSERT_EQ(record.CashFlowTypes().Count(), RetireAccountRequestTypeCount);
    for (int i = 0; i < RetireAccountRequestTypeCount; ++i)
    {
        // The types were added from the last to the first, so entry i holds the type counted back
        // from the highest.
        const int t = RetireAccountRequestTypeHigh - i;
        const auto type = static_cast<TRetireAccountRequestType>(t);
        const TRetireActTaxInfo& info = *record.CashFlowTypes().Items(i);
        EXPECT_EQ(info.RequestType(), type) << i;
        EXPECT_EQ(info.PreTaxIncome(), Money(20 * (t + 1) + 0.01)) << i;
        EXPECT_EQ(record.GetTotalIncome({type}, {}, rittAfterTax), Money(20 * (t + 1) + 0.01 - 2 + 2 * t)) << i;
    }
    // The last add of the second pass was type 0 with 500 - 0.
    EXPECT_EQ(record.Balance(), Money(500));
    // Everything but transfers: 2 x (10 + 20 + ... + 80) + 8 x 0.01 less
    // the transfers' 2 x 50 + 0.01.
    EXPECT_EQ(record.TotalIncome({}, {rartTransfer}, rittPreTax), Money(620.07));
}

TEST_F(MoneyTable, ARecordAddedToItselfDoublesAndACopyKeepsItsOwnIncome)
{
    TTaxBracketTiers tiers;
    // A tier is a bracket, the tax rate within it, the income after tax and the tax paid.
    // TaxesPaidByBrackets(22, 12) finds this one by its first two numbers and returns the 68.
    tiers.Add(22, 12, Money(500), Money(68));
    TRetireAccountIncomes accounts;
    TRetireAccountIncome* record =
        accounts.Add(Savings.get(), rartRequired, Money(100), Money(80), Money(70), Money(20), Money(1000), &tiers);
    record->AddActValues(rartEOYRMD, Money(3), Money(3), Money(2), Money(0), Money(997));

    TRetireAccountIncome copy(Savings.get(), Currency());
    copy.Assign(*record);
    // Source and target are the same record, so the entries are read while they are being written.
    // Each must double exactly once: pre-tax 100 + 3 becomes 206, the tax 68 becomes 136, and the
    // balance stays 997.
    record->AddActValues(*record);

    ASSERT_EQ(record->CashFlowTypes().Count(), 2);
    EXPECT_EQ(record->TotalIncomeByType(rittPreTax), Money(206));
    EXPECT_EQ(record->GetTotalIncome({rartEOYRMD}, {}, rittAfterTax), Money(4));
    EXPECT_EQ(record->TaxesPaidByBrackets(22, 12), Money(136));
    EXPECT_EQ(record->Balance(), Money(997));
    // The copy was taken before: it still holds the single amounts, and
    // adding to it leaves the record alone.
    copy.AddActValues(rartRequired, Money(1), Money(1), Money(1), Money(0), Money(5));
    ASSERT_EQ(copy.CashFlowTypes().Count(), 2);
    // The copy's own 100 + 3 plus the 1 just added; the doubling of the original did not reach it.
    EXPECT_EQ(copy.TotalIncomeByType(rittPreTax), Money(104));
    EXPECT_EQ(copy.TaxesPaidByBrackets(22, 12), Money(68));
    EXPECT_EQ(record->TotalIncomeByType(rittPreTax), Money(206));
}

// Most records never get tiers; whether a record has a tier list or not,
// copying and merging must leave the tiers a plain copy would.
TEST_F(MoneyTable, TiersFollowACopyOrAMergeWhetherEitherRecordHasAny)
{
    // One record with tiers and one without, in the same list, are merged and copied in both
    // directions.
    TTaxBracketTiers tiers;
    tiers.Add(22, 12, Money(500), Money(68));
    TRetireAccountIncomes accounts;
    TRetireAccountIncome* tiered =
        accounts.Add(Savings.get(), rartRequired, Money(100), Money(80), Money(70), Money(20), Money(1000), &tiers);
    TRetireAccountIncome* plain =
        accounts.Add(Pension.get(), rartRequired, Money(50), Money(0), Money(50), Money(0), Money(0), nullptr);
    ASSERT_EQ(tiered->TaxTiers().Count(), 1);
    // Read through std::as_const, so that looking at the tiers uses read-only access to the
    // record.
    EXPECT_EQ(std::as_const(*plain).TaxTiers().Count(), 0);

    // Merging a record without tiers leaves the tiers; one with tiers brings them.
    tiered->AddActValues(*plain);
    // The plain record brings 50 of income but no tax, so the tier keeps its 68.
    EXPECT_EQ(tiered->TaxesPaidByBrackets(22, 12), Money(68));
    TRetireAccountIncome merged(Pension.get(), Currency());
    merged.AddActValues(*tiered);
    EXPECT_EQ(merged.TaxesPaidByBrackets(22, 12), Money(68));
    // The tiered record held 100 and received the plain one's 50 before it was merged here.
    EXPECT_EQ(merged.TotalIncomeByType(rittPreTax), Money(150));

    // A copy of a record without tiers has none, even where it had some.
    TRetireAccountIncome copy(Savings.get(), Currency());
    copy.Assign(*tiered);
    ASSERT_EQ(copy.TaxTiers().Count(), 1);
    // This copy had a tier a moment ago. Copying a record without tiers over it must remove that
    // tier, not leave it standing beside the new income.
    copy.Assign(*plain);
    EXPECT_EQ(copy.TaxTiers().Count(), 0);
    EXPECT_EQ(copy.TaxesPaidByBrackets(22, 12), Currency());
    EXPECT_EQ(copy.TotalIncomeByType(rittPreTax), Money(50));

    // Averaging halves the taxes of the tiered record only.
    accounts.AvgTaxes(0.5);
    // 68 times 0.5. The record without tiers adds nothing, and the averaging must not give it any.
    EXPECT_EQ(accounts.TaxesPaid(), Money(34));
    EXPECT_EQ(std::as_const(*plain).TaxTiers().Count(), 0);
}

// A record merged into another adds each entry to the target's entry of
// its type or appends it, counts it in the target list's totals and brings
// its tiers, whatever either holds: one entry of the same type or of
// another, none, several, with tiers.
TEST_F(MoneyTable, AMergedRecordAddsEachEntryToItsTypeWhateverEitherHolds)
{
    using TEntries = std::vector<TRetireAccountRequestType>;
    // Target and Source list the types the two records get, in order. SourceTiers puts tiers on
    // the first source entry.
    struct TCase
    {
        const char* Name;
        TEntries Target;
        TEntries Source;
        bool SourceTiers;
    };
    const TCase cases[] = {
        {"one entry of the same type", {rartRequired}, {rartRequired}, false},
        {"one entry of another type", {rartRequired}, {rartRestrictedNeed}, false},
        {"one entry of the same type with tiers", {rartRequired}, {rartRequired}, true},
        {"one entry of another type with tiers", {rartEOYRMD}, {rartRequired}, true},
        {"an empty target", {}, {rartTransfer}, false},
        {"two entries into one", {rartTransfer}, {rartRequired, rartTransfer}, false},
        {"one entry into two", {rartRequired, rartTransfer}, {rartTransfer}, false},
        {"one entry into entries moved to a block", {rartRequired, rartTransfer, rartEOYRMD}, {rartEOYRMD}, false},
    };
    TTaxBracketTiers tiers;
    tiers.Add(22, 12, Money(500), Money(68));
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A merge can be asked for on the two lists or on the two records. Both ways must end in
        // the same record and the same list totals.
        for (bool byList : {false, true})
        {
            SCOPED_TRACE(byList ? "the lists merged" : "the record merged");
            TRetireAccountIncomes target;
            TRetireAccountIncomes source;
            TRetireActTaxInfos expected;
            // Makes the target's record even in the case without target entries, so that ByAct
            // finds one to merge into. Its balance of 10 must outlast the merge.
            target.UpdateBalance(Savings.get(), Money(10));
            for (std::size_t n = 0; n < c.Target.size(); ++n)
            {
                // Factors 1, 2, 3 for the target and 7, 8 for the source keep the amounts apart,
                // so an entry added to the wrong type cannot give the right sum.
                const double k = static_cast<double>(n + 1);
                target.Add(Savings.get(), c.Target[n], Money(100 * k), Money(80 * k), Money(60 * k), Money(k),
                           Money(10), nullptr);
                // A plain set of entries is fed the same amounts in the same order and serves as
                // the expectation. It adds up equal types and appends new ones in the way the
                // merged record should.
                expected.Add(c.Target[n], Money(100 * k), Money(80 * k), Money(60 * k), Money(k));
            }
            for (std::size_t n = 0; n < c.Source.size(); ++n)
            {
                const double k = static_cast<double>(n + 7);
                source.Add(Savings.get(), c.Source[n], Money(10 * k), Money(9 * k), Money(7 * k), Money(0.5 * k),
                           Money(20), n == 0 && c.SourceTiers ? &tiers : nullptr);
                expected.Add(c.Source[n], Money(10 * k), Money(9 * k), Money(7 * k), Money(0.5 * k));
            }
            if (byList)
                target.AddActValues(source);
            else
                target.ByAct(Savings.get())->AddActValues(*source.ByAct(Savings.get()));

            ASSERT_EQ(target.Count(), 1);
            const TRetireAccountIncome& merged = *target.Items(0);
            ASSERT_EQ(merged.CashFlowTypes().Count(), expected.Count());
            for (int i = 0; i < expected.Count(); ++i)
            {
                const TRetireActTaxInfo& got = *merged.CashFlowTypes().Items(i);
                const TRetireActTaxInfo& want = *expected.Items(i);
                EXPECT_EQ(got.RequestType(), want.RequestType()) << "entry " << i;
                EXPECT_EQ(got.PreTaxIncome(), want.PreTaxIncome()) << "entry " << i;
                EXPECT_EQ(got.TaxableIncome(), want.TaxableIncome()) << "entry " << i;
                EXPECT_EQ(got.TaxableAfterTaxIncome(), want.TaxableAfterTaxIncome()) << "entry " << i;
                EXPECT_EQ(got.NonTaxableIncome(), want.NonTaxableIncome()) << "entry " << i;
            }
            for (TRetireIncomeTaxType taxType : {rittPreTax, rittAfterTax})
            {
                // The list answers from totals it keeps, while IncomeOfRecords adds up the entries
                // one by one. A merge that changed a record without telling its list would make
                // the two differ.
                EXPECT_EQ(target.GetTotalIncome({}, {}, taxType, {}), IncomeOfRecords(target, {}, {}, taxType));
                EXPECT_EQ(target.GetTotalIncome({}, {rartTransfer}, taxType, {}),
                          IncomeOfRecords(target, {}, {rartTransfer}, taxType));
            }
            EXPECT_EQ(merged.TaxesPaidByBrackets(22, 12), c.SourceTiers ? Money(68) : Currency());
            // The source's balance was 20; a merge takes over income and tiers but not the balance
            // of a record the target already has.
            EXPECT_EQ(merged.Balance(), Money(10));
        }
    }
}

// A record keeps its entries either in its own words (one entry with only a
// pre-tax and a taxable after-tax amount) or in a block; whichever way, it
// must hold what a set of entries fed the same amounts holds, through adds,
// copies, averages and merges.
TEST_F(MoneyTable, ARecordHoldsWhatASetOfEntriesHoldsHoweverItKeepsThem)
{
    // One add, with the four amounts in the order the record takes them.
    struct TAdd
    {
        TRetireAccountRequestType Type;
        double PreTax;
        double Taxable;
        double AfterTax;
        double NonTaxable;
    };
    const auto last = static_cast<TRetireAccountRequestType>(RetireAccountRequestTypeHigh);
    // One step past the last request type. Such an entry cannot have a place in a table sized by
    // the types, yet the record must hold and total it like the others.
    const auto past = static_cast<TRetireAccountRequestType>(RetireAccountRequestTypeCount);
    struct TCase
    {
        const char* Name;
        std::vector<TAdd> Adds;
    };
    // The cases lead a record from one way of keeping its entries to the other. It starts with an
    // entry that fits its own words, then a taxable amount, a non-taxable amount or a second type
    // comes along that no longer fits.
    const TCase cases[] = {
        {"nothing", {}},
        {"one entry of a pre-tax and an after-tax amount", {{rartRequired, 100.01, 0, 80.07, 0}}},
        {"the same type again", {{rartRequired, 100.01, 0, 80.07, 0}, {rartRequired, 5.55, 0, 4.44, 0}}},
        {"then a taxable amount", {{rartRequired, 100.01, 0, 80.07, 0}, {rartRequired, 5.55, 3.33, 4.44, 0}}},
        {"then a non-taxable amount", {{rartRequired, 100.01, 0, 80.07, 0}, {rartRequired, 5.55, 0, 0, 2.22}}},
        {"a non-taxable amount first", {{rartTransfer, 70.05, 0, 0, 70.05}}},
        {"then another type", {{rartRequired, 100.01, 0, 80.07, 0}, {rartEOYRMD, 7.77, 0, 6.66, 0}}},
        {"the last type", {{last, 1.11, 0, 0.99, 0}}},
        {"a type past the last", {{past, 9.09, 0, 8.08, 0}}},
        {"three types, one twice",
         {{rartRequired, 10, 0, 8, 0}, {rartTransfer, 3, 0, 3, 0}, {rartRequired, 1, 0, 1, 0}, {rartEOYRMD, 2, 0, 2, 0}}},
    };
    auto money = [](double aValue) { return Money(aValue); };
    // Compares a record with a plain set of entries, entry by entry and then by totals. The ASSERT
    // leaves just this lambda, so the caller's later steps still run after a mismatch.
    auto expectSame = [](const TRetireAccountIncome& aRecord, const TRetireActTaxInfoSet& aWant, const char* aStep) {
        SCOPED_TRACE(aStep);
        ASSERT_EQ(aRecord.CashFlowTypes().Count(), aWant.Count());
        int i = 0;
        for (const TRetireActTaxInfo& got : aRecord.CashFlowTypes())
        {
            const TRetireActTaxInfo& want = *aWant.Items(i);
            EXPECT_EQ(got.RequestType(), want.RequestType()) << "entry " << i;
            EXPECT_EQ(got.PreTaxIncome(), want.PreTaxIncome()) << "entry " << i;
            EXPECT_EQ(got.TaxableIncome(), want.TaxableIncome()) << "entry " << i;
            EXPECT_EQ(got.TaxableAfterTaxIncome(), want.TaxableAfterTaxIncome()) << "entry " << i;
            EXPECT_EQ(got.NonTaxableIncome(), want.NonTaxableIncome()) << "entry " << i;
            ++i;
        }
        for (TRetireIncomeTaxType taxType : {rittPreTax, rittAfterTax})
            EXPECT_EQ(aRecord.TotalIncomeByType(taxType), aWant.GetTotalIncome({}, {}, taxType));
        // The set is summed by hand here, because the record's non-taxable total is asked for
        // without filters.
        Currency nonTaxable;
        for (const TRetireActTaxInfo& info : aWant)
            nonTaxable += info.NonTaxableIncome();
        EXPECT_EQ(aRecord.GetNonTaxableIncome({}, {}), nonTaxable);
    };
    // For lists: the totals kept against the sum of the records, once with everything and once
    // without transfers.
    auto expectTotals = [](const TRetireAccountIncomes& aList) {
        for (TRetireIncomeTaxType taxType : {rittPreTax, rittAfterTax})
        {
            EXPECT_EQ(aList.GetTotalIncome({}, {}, taxType, {}), IncomeOfRecords(aList, {}, {}, taxType));
            EXPECT_EQ(aList.GetTotalIncome({}, {rartTransfer}, taxType, {}),
                      IncomeOfRecords(aList, {}, {rartTransfer}, taxType));
        }
    };
    // Records of the other kind to copy over and to merge into: one in its
    // words, one in a block.
    auto otherRecords = [&](TRetireAccountIncomes& aList, TRetireActTaxInfoSet& aInWords, TRetireActTaxInfoSet& aInBlock) {
        // One entry with a pre-tax and an after-tax amount and nothing else, which the record can
        // keep in its own words. The sets passed in receive the same amounts to compare with
        // later.
        aList.Add(SpouseSavings.get(), rartRequired, money(40.4), Currency(), money(30.3), Currency(), Money(1), nullptr);
        aInWords.Add(rartRequired, money(40.4), Currency(), money(30.3), Currency());
        // Four amounts and then a second type: this record has to keep its entries in a block.
        aList.Add(Savings.get(), rartTransfer, money(2.2), money(1.1), money(1.0), money(0.5), Money(2), nullptr);
        aList.Add(Savings.get(), rartRequired, money(6.6), Currency(), money(5.5), Currency(), Money(2), nullptr);
        aInBlock.Add(rartTransfer, money(2.2), money(1.1), money(1.0), money(0.5));
        aInBlock.Add(rartRequired, money(6.6), Currency(), money(5.5), Currency());
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A record in a list must keep the list's totals in step with its entries; a record
        // standing alone has no list to tell. Both go through the same steps.
        for (bool inList : {true, false})
        {
            SCOPED_TRACE(inList ? "a list's record" : "a record of its own");
            TRetireAccountIncomes list;
            TRetireAccountIncome alone(Savings.get(), Currency());
            TRetireActTaxInfoSet want;
            // Adding an account alone makes a record without entries, so the case "nothing" has a
            // record to look at as well.
            TRetireAccountIncome* record = inList ? list.Add(Savings.get()) : &alone;
            for (const TAdd& a : c.Adds)
            {
                if (inList)
                    list.Add(Savings.get(), a.Type, money(a.PreTax), money(a.Taxable), money(a.AfterTax),
                             money(a.NonTaxable), Money(3), nullptr);
                else
                    alone.AddActValues(a.Type, money(a.PreTax), money(a.Taxable), money(a.AfterTax),
                                       money(a.NonTaxable), Money(3));
                want.Add(a.Type, money(a.PreTax), money(a.Taxable), money(a.AfterTax), money(a.NonTaxable));
            }
            ASSERT_EQ(record->Account(), Savings.get());
            expectSame(*record, want, "added");
            expectTotals(list);

            // Copied over records of either kind, into a list.
            TRetireAccountIncomes copies;
            TRetireActTaxInfoSet inWords;
            TRetireActTaxInfoSet inBlock;
            otherRecords(copies, inWords, inBlock);
            // Assign replaces what the target held, and both targets held something, each in its
            // own way. Neither the old entries nor their share of the list's totals may remain.
            copies.Items(0)->Assign(*record);
            copies.Items(1)->Assign(*record);
            expectSame(*copies.Items(0), want, "copied over one in its words");
            expectSame(*copies.Items(1), want, "copied over one in a block");
            // A copy takes over entries and balance but not the account: the target still belongs
            // to the one it was made for.
            EXPECT_EQ(copies.Items(0)->Account(), SpouseSavings.get());
            expectTotals(copies);

            // Merged into records of either kind.
            TRetireAccountIncomes merged;
            TRetireActTaxInfoSet intoWords;
            TRetireActTaxInfoSet intoBlock;
            otherRecords(merged, intoWords, intoBlock);
            // Unlike Assign, this adds to the entries already there. The expected sets start from
            // the same other records and get the wanted entries added.
            merged.Items(0)->AddActValues(*record);
            merged.Items(1)->AddActValues(*record);
            intoWords.AddIncomes(want);
            intoBlock.AddIncomes(want);
            expectSame(*merged.Items(0), intoWords, "merged into one in its words");
            expectSame(*merged.Items(1), intoBlock, "merged into one in a block");
            expectTotals(merged);

            // Averaged in place, and averaged as a list is copied.
            TRetireActTaxInfoSet averaged(want);
            // The expectation averages each entry by itself, so rounding happens per amount just
            // as it must in the record.
            for (TRetireActTaxInfo& info : averaged)
                info.AverageValues(1.0 / 3);
            TRetireAccountIncomes averages;
            // AssignAveraged works on whole lists. A record standing alone is in none, so the list
            // of copies made above stands in; its first record holds the same entries.
            averages.AssignAveraged(inList ? list : copies, 1.0 / 3);
            expectSame(*averages.Items(0), averaged, "copied averaged");
            expectTotals(averages);
            // Now the record itself, in place. From here on it holds thirds, which the next step
            // doubles.
            record->AverageValues(1.0 / 3);
            expectSame(*record, averaged, "averaged");
            expectTotals(list);
            // Added to itself: every amount doubles.
            record->AddActValues(*record);
            // The expected set is added to itself as well, so both sides go through the same
            // operation on already rounded amounts.
            averaged.AddIncomes(averaged);
            expectSame(*record, averaged, "added to itself");
            expectTotals(list);
        }
    }
}

// A list keeps the blocks its records' entries moved to for the records of
// its next fill: a record that takes one over holds its own entries and
// tiers only.
TEST_F(MoneyTable, ARecordFilledAfterClearHoldsNothingOfAnEarlierFillsBlock)
{
    TTaxBracketTiers tiers;
    tiers.Add(22, 12, Money(500), Money(68));
    TRetireAccountIncomes list;
    // Three fills: the first leaves tiers and a transfer entry behind, the second and third must
    // show no trace of them.
    for (int fill = 0; fill < 3; ++fill)
    {
        SCOPED_TRACE(fill);
        // Nothing to clear in the first round; in the later ones it hands back what the fill
        // before used.
        list.Clear();
        const Currency amount = Money(100 + fill);
        // The first fill's two records take blocks, with tiers on one; the
        // later fills' records take them over in turn.
        list.Add(Savings.get(), rartRequired, amount, Currency(), amount, Currency(), Money(1),
                 fill == 0 ? &tiers : nullptr);
        // The third fill uses another type here, so an entry left from an earlier fill would be
        // seen by its type as well as its amount.
        list.Add(Savings.get(), fill == 2 ? rartEOYRMD : rartTransfer, Money(1), Money(1), Money(1), Currency(),
                 Money(1), nullptr);
        // The non-taxable amount is 0, 1 and then 2, so a value carried over from the fill before
        // would be wrong by one.
        list.Add(SpouseSavings.get(), rartRequired, Money(7), Currency(), Money(6), Money(fill), Money(2), nullptr);
        ASSERT_EQ(list.Count(), 2);
        const TRetireAccountIncome& first = *list.Items(0);
        ASSERT_EQ(first.CashFlowTypes().Count(), 2);
        EXPECT_EQ(first.CashFlowTypes().Items(0)->PreTaxIncome(), amount);
        EXPECT_EQ(first.CashFlowTypes().Items(1)->RequestType(), fill == 2 ? rartEOYRMD : rartTransfer);
        // Tiers were passed in the first fill only.
        EXPECT_EQ(first.HasTiers(), fill == 0);
        EXPECT_EQ(first.TaxesPaidByBrackets(22, 12), fill == 0 ? Money(68) : Currency());
        const TRetireAccountIncome& second = *list.Items(1);
        ASSERT_EQ(second.CashFlowTypes().Count(), 1);
        EXPECT_EQ(second.CashFlowTypes().Items(0)->NonTaxableIncome(), Money(fill));
        EXPECT_FALSE(second.HasTiers());
        // The first account gives amount + 1, the second 7. After tax it is amount + 1 + 6 plus
        // the non-taxable fill, so the third fill, with amount 102, totals 110 before and 111
        // after tax.
        EXPECT_EQ(list.GetTotalIncome({}, {}, rittPreTax, {}), amount + Money(8));
        EXPECT_EQ(list.GetTotalIncome({}, {}, rittAfterTax, {}), amount + Money(7 + fill));
    }
}

TEST_F(MoneyTable, TaxTiersAreMergedAndTheirRatesNotedOnce)
{
    // Three tiers over two brackets and two tax rates: bracket 22 occurs with 12 and with 15, and
    // rate 12 in brackets 22 and 24. They merge only when both numbers agree.
    TTaxBracketTiers tiers;
    tiers.Add(22, 12, Money(500), Money(68));
    tiers.Add(24, 12, Money(300), Money(41));
    tiers.Add(22, 15, Money(100), Money(18));
    TRetireAccountIncomes accounts;
    accounts.Add(Savings.get(), rartUnrestrictedNeed, Money(900), Money(900), Money(900), Money(0), Money(5000),
                 &tiers);
    accounts.Add(Savings.get(), rartUnrestrictedNeed, Money(900), Money(900), Money(900), Money(0), Money(4000),
                 &tiers);

    ASSERT_EQ(accounts.Count(), 1);
    const TRetireAccountIncome& record = *accounts.Items(0);
    EXPECT_EQ(record.TaxTiers().Count(), 3);
    // The same tiers were added twice: 2 x 500 of income for bracket 22 at 12, 2 x 41 of tax for
    // 24 at 12, and in total 2 x (68 + 41 + 18) = 254.
    EXPECT_EQ(record.AfterTaxIncomeByBrackets(22, 12), Money(1000));
    EXPECT_EQ(record.TaxesPaidByBrackets(24, 12), Money(82));
    EXPECT_EQ(accounts.TaxesPaid(), Money(254));
    // The tiers' tax rates go to WithdrawalRates, their brackets to TaxRates.
    ASSERT_EQ(accounts.WithdrawalRates().Count(), 2);
    EXPECT_DOUBLE_EQ(accounts.WithdrawalRates().Values(0), 12);
    EXPECT_DOUBLE_EQ(accounts.WithdrawalRates().Values(1), 15);
    ASSERT_EQ(accounts.TaxRates().Count(), 2);
    EXPECT_DOUBLE_EQ(accounts.TaxRates().Values(0), 22);
    EXPECT_DOUBLE_EQ(accounts.TaxRates().Values(1), 24);
    // Asked by bracket alone, both tiers of bracket 22 count: 2 x (500 + 100). An account without
    // a record gives zero.
    EXPECT_EQ(accounts.IncomeByAccountAndWithdrawalBracket(Savings.get(), 22), Money(1200));
    EXPECT_EQ(accounts.IncomeByAccountAndWithdrawalBracket(Pension.get(), 22), Currency());
}

// Add makes a missing record, while AddActValues by account insists on one and raises EListError.
TEST_F(MoneyTable, AddActValuesByAccountNeedsAnExistingRecord)
{
    TRetireAccountIncomes accounts;
    EXPECT_THROW(
        accounts.AddActValues(Savings.get(), rartRequired, Money(1), Money(1), Money(1), Money(0), Money(10), nullptr),
        EListError);
    // The failed call must leave no half-made record behind.
    EXPECT_EQ(accounts.Count(), 0);

    accounts.UpdateBalance(Savings.get(), Money(2500));   // adds the record, no income
    ASSERT_EQ(accounts.Count(), 1);
    EXPECT_EQ(accounts.Items(0)->CashFlowTypes().Count(), 0);
    // Now that a record exists the same call goes through; income is added and the balance
    // replaced.
    accounts.AddActValues(Savings.get(), rartRequired, Money(40), Money(0), Money(40), Money(0), Money(2460), nullptr);
    EXPECT_EQ(accounts.BalanceByAccount(Savings.get()), Money(2460));
    EXPECT_EQ(accounts.GetTotalIncome({}, {}, rittAfterTax, {}), Money(40));
}

// The amount is added to the balance of an existing record, with zero as the floor: 300 - 120.5 =
// 179.5, and a further -500 gives 0 instead of -320.5. For an account without a record the call
// does nothing.
TEST_F(MoneyTable, AddBalanceToActNeverGoesBelowZeroAndSkipsAccountsWithoutRecord)
{
    TRetireValuesTimePeriod* row = AddRow(MonthEnd(2030, 4));
    row->Accounts().UpdateBalance(Savings.get(), Money(300));
    row->AddBalanceToAct(Savings.get(), Money(-120.5));
    EXPECT_EQ(row->BalanceByAccount(Savings.get()), Money(179.5));
    row->AddBalanceToAct(Savings.get(), Money(-500));
    EXPECT_EQ(row->BalanceByAccount(Savings.get()), Currency());
    row->AddBalanceToAct(Pension.get(), Money(100));
    EXPECT_EQ(row->Accounts().Count(), 1);
    EXPECT_EQ(row->BalanceByAccount(Pension.get()), Currency());
}

TEST_F(MoneyTable, UpdateBalanceSetsTheFirstRecordsBalanceOrAddsARecordAndSaysWhich)
{
    // The loop posts balances into every month and drops the summed year
    // rows when a post made a record: the answer must say so, in a short
    // list and in one long enough to be looked up by its index.
    const std::vector<std::unique_ptr<TTestAccount>> owned = ClientSavings(20);
    // The record counts are short, short and long; the other accounts up to 20 leave number 19
    // free for the post that must make a record.
    for (int records : {1, 3, 17})
    {
        SCOPED_TRACE(records);
        TRetireAccountIncomes accounts;
        for (int i = 0; i < records; ++i)
            accounts.Add(owned[static_cast<std::size_t>(i)].get(), rartRequired, Money(10), Currency(), Money(10),
                         Currency(), Money(100 + i), nullptr);
        // A second record of the first account: the post goes to its first.
        accounts.Add(owned[0].get())->SetBalance(Money(7));
        // With a single record this is the first account again, so the two posts below go to the
        // same record and the later 555 stands, as the check on record 0 allows for.
        TRetireAccount* last = owned[static_cast<std::size_t>(records - 1)].get();
        EXPECT_FALSE(accounts.UpdateBalance(owned[0].get(), Money(444)));
        EXPECT_FALSE(accounts.UpdateBalance(last, Money(555)));
        // Both posts found a record, so the count is the records plus the extra one of the first
        // account.
        ASSERT_EQ(accounts.Count(), records + 1);
        EXPECT_EQ(accounts.Items(records - 1)->Balance(), Money(555));
        EXPECT_EQ(accounts.Items(0)->Balance(), records == 1 ? Money(555) : Money(444));
        // The second record of the first account sits at the end and keeps the 7 it was given.
        EXPECT_EQ(accounts.Items(records)->Balance(), Money(7));
        // The income stays with the record.
        EXPECT_EQ(accounts.Items(records - 1)->TotalIncomeByType(rittAfterTax), Money(10));

        TRetireAccount* fresh = owned[19].get();
        // True says that a record was made. It goes behind the others, carries the balance and has
        // no income entries.
        EXPECT_TRUE(accounts.UpdateBalance(fresh, Money(321)));
        ASSERT_EQ(accounts.Count(), records + 2);
        EXPECT_EQ(accounts.Items(records + 1)->Account(), fresh);
        EXPECT_EQ(accounts.BalanceByAccount(fresh), Money(321));
        EXPECT_EQ(accounts.Items(records + 1)->CashFlowTypes().Count(), 0);
        // Posted again, it is found.
        EXPECT_FALSE(accounts.UpdateBalance(fresh, Money(322)));
        EXPECT_EQ(accounts.Count(), records + 2);
        EXPECT_EQ(accounts.BalanceByAccount(fresh), Money(322));
    }
}

// List a has tiers at bracket 24's neighbour 22 with rate 12, list b at 24 with rate 15, and b
// also brings an account that a lacks. After the merge the tax rates of both are noted, while the
// withdrawal rates remain those of a.
TEST_F(MoneyTable, MergingAccountListsAddsRecordsTransfersAndTaxRatesButNotWithdrawalRates)
{
    TTaxBracketTiers tiersA;
    tiersA.Add(22, 12, Money(100), Money(14));
    TTaxBracketTiers tiersB;
    tiersB.Add(24, 15, Money(50), Money(9));
    TRetireAccountIncomes a;
    a.Add(Savings.get(), rartRequired, Money(100), Money(100), Money(100), Money(0), Money(1000), &tiersA);
    a.Transfers().AddWithdrawal(Savings.get(), Pension.get(), Currency(), Money(10), MonthEnd(2030, 4));
    TRetireAccountIncomes b;
    b.Add(Savings.get(), rartRequired, Money(50), Money(50), Money(50), Money(0), Money(500), &tiersB);
    b.Add(Pension.get(), rartRestrictedNeed, Money(70), Money(0), Money(70), Money(0), Money(700), nullptr);
    b.Transfers().AddWithdrawal(Pension.get(), Savings.get(), Currency(), Money(20), MonthEnd(2030, 5));

    a.AddActValues(b);
    ASSERT_EQ(a.Count(), 2);
    // 100 of its own and 50 from b, in one entry, since both are of the required type.
    EXPECT_EQ(a.Items(0)->TotalIncomeByType(rittAfterTax), Money(150));
    EXPECT_EQ(a.BalanceByAccount(Savings.get()), Money(1000));   // merging leaves the balance
    EXPECT_EQ(a.Items(0)->TaxTiers().Count(), 2);
    EXPECT_EQ(a.BalanceByAccount(Pension.get()), Money(700));   // a missing record arrives as a copy
    // The arriving record is a different object from b's, so later changes to either list leave
    // the other alone.
    EXPECT_NE(a.ByAct(Pension.get()), b.ByAct(Pension.get()));
    EXPECT_EQ(a.Transfers().Count(), 2);
    EXPECT_EQ(a.TaxRates().Count(), 2);
    // Only a's own rate of 12 is noted; b's 15 was not taken over.
    EXPECT_EQ(a.WithdrawalRates().Count(), 1);

    TRetireAccountIncomes copy;
    copy.Assign(a);
    ASSERT_EQ(copy.Count(), 2);
    // 150 for savings and 70 for the pension.
    EXPECT_EQ(copy.GetTotalIncome({}, {}, rittAfterTax, {}), Money(220));
    EXPECT_EQ(copy.Items(0)->TaxTiers().Count(), 2);
    EXPECT_EQ(copy.Transfers().Count(), 2);
    // A deep copy: changing the source leaves it alone.
    a.Items(0)->AddActValues(rartRequired, Money(1), Money(1), Money(1), Money(0), Money(1));
    EXPECT_EQ(copy.Items(0)->TotalIncomeByType(rittAfterTax), Money(150));
    EXPECT_EQ(copy.BalanceByAccount(Savings.get()), Money(1000));

    // Clear keeps the transfers.
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    // Clearing drops the records and both lists of rates. Transfers are kept apart and stay until
    // they are removed by other means.
    EXPECT_EQ(a.TaxRates().Count(), 0);
    EXPECT_EQ(a.WithdrawalRates().Count(), 0);
    EXPECT_EQ(a.Transfers().Count(), 2);
}

// The expected result is worked out by a plain search for each account, independent of any short
// cut the merge takes when the records line up.
TEST_F(MoneyTable, MergingListsAddsEachRecordToItsAccountsFirstRecordInEveryOrder)
{
    // The year rows merge months whose records mostly line up with theirs;
    // whatever the order, each record's income must reach the first record
    // of its account, also when an account has a second record (Add of an
    // account alone) at the position the merged record has, and in a copy
    // of such a list.
    TRetireAccount* const acts[] = {Savings.get(), SS.get(), Pension.get(), SpouseSavings.get()};
    // Into and From hold positions in acts. Repeat appends a second record of an account, and
    // Copied runs the merge on a copy of the list.
    struct TCase
    {
        const char* Name;
        std::vector<int> Into;   // accounts of the records merged into, by position
        std::vector<int> From;   // accounts of the records merged
        int Repeat;              // an account given a second record at the end of Into, or -1
        bool Copied;             // merged into a copy of Into
    };
    const TCase cases[] = {
        {"same order", {0, 1, 2}, {0, 1, 2}, -1, false},
        {"reversed", {0, 1, 2}, {2, 1, 0}, -1, false},
        {"new accounts appended", {0, 1}, {1, 0, 2, 3}, -1, false},
        {"a second record where the merged one lines up", {1, 0}, {1, 2, 0}, 0, false},
        {"the same in a copy", {1, 0}, {1, 2, 0}, 0, true},
        {"a copy without repeats", {2, 3, 0}, {2, 3, 0, 1}, -1, true},
        {"an account the list lacks, between others", {0, 2, 3}, {0, 1, 2, 3}, -1, false},
        {"one found out of place, then those after it", {3, 0, 1, 2}, {0, 1, 2, 3}, -1, false},
        {"a second record of an account the others follow", {1, 0, 2}, {0, 1, 2}, 0, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TRetireAccountIncomes built;
        std::vector<TRetireAccount*> accounts;   // of the records, by position
        std::vector<Currency> expected;          // after-tax income of the records, by position
        for (std::size_t p = 0; p < c.Into.size(); ++p)
        {
            // Amounts in hundreds by position for the target; the merged list uses tens, so a sum
            // shows which records went into it.
            const Currency amount = Money(100 * static_cast<int>(p + 1));
            built.Add(acts[c.Into[p]], rartRequired, amount, Currency(), amount, Currency(), Currency(), nullptr);
            accounts.push_back(acts[c.Into[p]]);
            expected.push_back(amount);
        }
        if (c.Repeat >= 0)
        {
            // Add with an account alone appends even though the account has a record. Its 7000
            // stands out, so income that went to this second record by mistake is easy to see.
            built.Add(acts[c.Repeat])->AddActValues(rartRequired, Money(7000), Currency(), Money(7000), Currency(),
                                                    Currency());
            accounts.push_back(acts[c.Repeat]);
            expected.push_back(Money(7000));
        }
        TRetireAccountIncomes copy;
        // A copy must know its accounts' first records as well as the list it was made from does.
        if (c.Copied)
            copy.Assign(built);
        TRetireAccountIncomes& into = c.Copied ? copy : built;
        ASSERT_EQ(into.Count(), static_cast<int>(accounts.size()));

        TRetireAccountIncomes from;
        for (std::size_t p = 0; p < c.From.size(); ++p)
        {
            const Currency amount = Money(10 * static_cast<int>(p + 1));
            from.Add(acts[c.From[p]], rartRestrictedNeed, amount, Currency(), amount, Currency(), Currency(), nullptr);
        }
        // Where each merged record's income belongs: the first record of its
        // account, or a new record after the others.
        auto firstOf = [&accounts](const TRetireAccount* aAct) {
            return static_cast<int>(std::find(accounts.begin(), accounts.end(), aAct) - accounts.begin());
        };
        for (const TRetireAccountIncome* record : from)
        {
            const int at = firstOf(record->Account());
            // The account has no record in the target yet, so a new one is expected at the end,
            // starting from zero.
            if (at == static_cast<int>(accounts.size()))
            {
                accounts.push_back(record->Account());
                expected.push_back(Currency());
            }
            expected[static_cast<std::size_t>(at)] += record->TotalIncomeByType(rittAfterTax);
        }

        // Take {1, 0} with a second record of 0, merged with {1, 2, 0}: the third merged record
        // stands where the second record of account 0 lies, yet its 30 must go to position 1. The
        // records end as 110, 230, 7000 and a new one of 20.
        into.AddActValues(from);
        ASSERT_EQ(into.Count(), static_cast<int>(accounts.size()));
        for (std::size_t p = 0; p < accounts.size(); ++p)
        {
            EXPECT_EQ(into.Items(static_cast<int>(p))->Account(), accounts[p]) << "record " << p;
            EXPECT_EQ(into.Items(static_cast<int>(p))->TotalIncomeByType(rittAfterTax), expected[p]) << "record " << p;
        }

        // Merged into itself, every record's income goes to its account's
        // first record once more.
        std::vector<Currency> doubled = expected;
        // The expected amounts are read from a separate copy, so a sum already doubled is not
        // added again. In the case above the first record of account 0 becomes 230 + 230 + 7000 =
        // 7460, and its second keeps 7000.
        for (std::size_t p = 0; p < accounts.size(); ++p)
            doubled[static_cast<std::size_t>(firstOf(accounts[p]))] += expected[p];
        into.AddActValues(into);
        ASSERT_EQ(into.Count(), static_cast<int>(accounts.size()));
        for (std::size_t p = 0; p < accounts.size(); ++p)
            EXPECT_EQ(into.Items(static_cast<int>(p))->TotalIncomeByType(rittAfterTax), doubled[p]) << "record " << p;
    }
}

// A year's row of many accounts adds its months together (AddPeriods),
// position by position where the months line up with the row: whatever the
// months hold, the row must end as adding them one by one does, the same
// records in the same order, each with its entries in the same order, the
// same tiers, totals and rates.
TEST_F(MoneyTable, AYearOfManyAccountsAddsItsMonthsTogetherAsOneByOne)
{
    // Enough accounts for the joint way of adding months; the ASSERT_GE near the end checks this
    // against the list's own threshold.
    constexpr int AccountCount = 40;
    const std::vector<std::unique_ptr<TTestAccount>> owned = ClientSavings(AccountCount);
    auto account = [&](int aIndex) { return owned[static_cast<std::size_t>(aIndex)].get(); };
    TTaxBracketTiers tiers;
    tiers.Add(22, 12, Money(500), Money(68));
    tiers.Add(24, 15, Money(300), Money(41));

    // Ways in which a month may depart from the plain pattern of one required entry per account in
    // a fixed order.
    enum TKind
    {
        tkType,          // the record of another request type
        tkSecondEntry,   // a second entry, of a transfer
        tkThirdEntry,    // a second and a third entry: held apart from the record
        tkLate,          // no record of the account in the months before
        tkSwap,          // the records at Pos and Pos + 1 the other way round
        tkDuplicate,     // a second record of the account, at the end
        tkTiers,         // the record with tiers
    };
    // Month 11 is special: the row starts as a copy of December, so a twist there changes what is
    // added to, and one in another month changes what is added.
    struct TTwist
    {
        TKind Kind;
        int Month;   // 0 January .. 11 December (the row starts as December)
        int Pos;
    };
    struct TCase
    {
        const char* Name;
        std::vector<TTwist> Twists;
    };
    const TCase cases[] = {
        {"every month the same accounts of one type", {}},
        {"another type in a month", {{tkType, 4, 10}}},
        {"another type in December", {{tkType, 11, 0}}},
        {"a second entry in a month", {{tkSecondEntry, 2, 39}}},
        {"a second entry in December", {{tkSecondEntry, 11, 5}}},
        {"three entries in a month and December", {{tkThirdEntry, 7, 20}, {tkThirdEntry, 11, 20}}},
        {"an account that starts in May", {{tkLate, 4, 15}}},
        {"an account that starts in December", {{tkLate, 11, 30}}},
        {"two records the other way round in a month", {{tkSwap, 6, 12}}},
        {"two records the other way round in December", {{tkSwap, 11, 0}}},
        {"a month with a second record of an account, then another type there",
         {{tkDuplicate, 3, 8}, {tkType, 5, 8}}},
        {"December with a second record of an account", {{tkDuplicate, 11, 8}}},
        {"tiers in a month", {{tkTiers, 1, 3}}},
        {"tiers in December and a month", {{tkTiers, 11, 33}, {tkTiers, 9, 33}}},
        {"everything at once",
         {{tkType, 0, 1}, {tkSecondEntry, 1, 2}, {tkLate, 2, 25}, {tkSwap, 3, 26}, {tkTiers, 4, 27}, {tkType, 11, 28},
          {tkThirdEntry, 10, 29}, {tkDuplicate, 9, 30}, {tkType, 10, 30}}},
    };

    // Fills one month row. Accounts and order are settled first, then the entries are added, and
    // second records come last so that they stand at the end.
    auto fill = [&](const TCase& aCase, int aMonth, TRetireValuesTimePeriod& aRow) {
        // True when the case has a twist of this kind for exactly this month and position.
        auto has = [&](TKind aKind, int aPos) {
            return std::any_of(aCase.Twists.begin(), aCase.Twists.end(), [&](const TTwist& t) {
                return t.Kind == aKind && t.Month == aMonth && t.Pos == aPos;
            });
        };
        std::vector<int> order;
        for (int p = 0; p < AccountCount; ++p)
        {
            // Unlike the other twists this one reaches over several months: the account is missing
            // in each month before the one named.
            const bool late = std::any_of(aCase.Twists.begin(), aCase.Twists.end(), [&](const TTwist& t) {
                return t.Kind == tkLate && t.Pos == p && aMonth < t.Month;
            });
            if (!late)
                order.push_back(p);
        }
        // Swaps places in the order of records, after late accounts were left out.
        for (const TTwist& t : aCase.Twists)
            if (t.Kind == tkSwap && t.Month == aMonth)
                std::swap(order[static_cast<std::size_t>(t.Pos)], order[static_cast<std::size_t>(t.Pos + 1)]);
        for (const int p : order)
        {
            // The amount depends on account and month: account 10 in February gets 100 + 30 + 1 =
            // 131. Two accounts mixed up or a month added twice would change a sum.
            const Currency amount = Money(100 + p * 3 + aMonth);
            const Currency balance = Money(10000 - p - aMonth);
            const TRetireAccountRequestType type = has(tkType, p) ? rartEOYRMD : rartRequired;
            if (has(tkTiers, p))
                aRow.Accounts().Add(account(p), type, amount, amount, amount - Money(9), Money(2), balance, &tiers);
            else
                AddIncome(aRow, account(p), type, amount, balance);
            if (has(tkSecondEntry, p) || has(tkThirdEntry, p))
                AddIncome(aRow, account(p), rartTransfer, Money(3 + p), balance);
            // A third entry comes on top of the second, since the condition above adds the
            // transfer for both kinds.
            if (has(tkThirdEntry, p))
                AddIncome(aRow, account(p), rartUnrestrictedNeed, Money(7 + aMonth), balance);
        }
        for (const TTwist& t : aCase.Twists)
            if (t.Kind == tkDuplicate && t.Month == aMonth)
                aRow.Accounts().Add(account(t.Pos))->AddActValues(rartRestrictedNeed, Money(5), Money(5), Money(4),
                                                                  Money(1), Money(77));
    };
    // Writes a row as text in the order it holds things, with raw amounts so that nothing is
    // hidden by rounding. Two rows give the same text when records, entries, tiers, totals and
    // rates agree in value and order.
    auto describe = [&](const TRetireValuesTimePeriod& aRow) {
        QString text;
        const TRetireAccountIncomes& list = aRow.Accounts();
        for (const TRetireAccountIncome* record : list)
        {
            // The position of the account replaces its address, which keeps a failure's output
            // readable.
            int who = -1;
            for (int i = 0; i < AccountCount; ++i)
                if (record->Account() == account(i))
                    who = i;
            text += u"%1 %2:"_s.arg(who).arg(record->Balance().Raw());
            for (const TRetireActTaxInfo& info : record->CashFlowTypes())
                text += u" [%1 %2 %3 %4 %5]"_s.arg(static_cast<int>(info.RequestType()))
                            .arg(info.PreTaxIncome().Raw())
                            .arg(info.TaxableIncome().Raw())
                            .arg(info.TaxableAfterTaxIncome().Raw())
                            .arg(info.NonTaxableIncome().Raw());
            text += u'\n';
        }
        text += list.Data();
        // Three filters: none, one type, and two types together. The kept total and the sum of the
        // records are written side by side.
        for (const TReqSet& include : {TReqSet{}, TReqSet{rartRequired}, TReqSet{rartEOYRMD, rartTransfer}})
            for (const TRetireIncomeTaxType taxType : {rittPreTax, rittAfterTax})
                text += u"total %1 records %2\n"_s.arg(list.GetTotalIncome(include, {}, taxType, {}).Raw())
                            .arg(IncomeOfRecords(list, include, {}, taxType).Raw());
        for (int i = 0; i < list.TaxRates().Count(); ++i)
            text += u"rate %1\n"_s.arg(list.TaxRates().Values(i));
        text += u"taxes %1 need %2\n"_s.arg(list.TaxesPaid().Raw()).arg(aRow.TotalNeed().Raw());
        return text;
    };

    for (const TCase& c : cases)
    {
        // A new table for each case, so no row carries records over from the case before.
        Months = std::make_unique<TRetireValuesMonthlyMonies>(&Home.Mgr, SideFund.get());
        AddMonthEnds(2031, 1, 2031, 12);
        for (int m = 0; m < 12; ++m)
            fill(c, m, *Months->Items(m));
        std::vector<const TRetireValuesTimePeriod*> months;
        // January to November. December is left out because both annual rows begin as a copy of
        // it.
        for (int m = 0; m < 11; ++m)
            months.push_back(Months->Items(m));

        TRetireValuesTimePeriods annual(rmtAnnualTotal, &Home.Mgr, SideFund.get());
        // Both rows are made before references to them are taken.
        annual.SetCount(2);
        TRetireValuesTimePeriod& together = *annual.Items(0);
        TRetireValuesTimePeriod& oneByOne = *annual.Items(1);
        together.Assign(*Months->Items(11));
        // All eleven months in one call, against one call per month below.
        together.AddPeriods(months.data(), static_cast<int>(months.size()));
        oneByOne.Assign(*Months->Items(11));
        for (const TRetireValuesTimePeriod* month : months)
            oneByOne.AddPeriod(*month);
        // Guards the test itself: with fewer records than this threshold the rows would not be
        // long enough for what is being compared.
        ASSERT_GE(together.Accounts().Count(), TRetireAccountIncomes::LeadingOfListsFrom) << c.Name;
        EXPECT_EQ(describe(together), describe(oneByOne)) << c.Name;
        // However the rows were added, each account's income of each request
        // type is the sum of its months'.
        using TKey = std::tuple<const TRetireAccount*, int, int>;
        // Adds up a row by account and request type, with 0 for pre-tax and 1 for after tax. Order
        // and number of records play no part, so this also holds where an account has two records.
        auto byAccountAndType = [](const TRetireValuesTimePeriod& aRow, std::map<TKey, Currency>& aSums) {
            for (const TRetireAccountIncome* record : aRow.Accounts())
                for (const TRetireActTaxInfo& info : record->CashFlowTypes())
                {
                    aSums[{record->Account(), info.RequestType(), 0}] += info.PreTaxIncome();
                    aSums[{record->Account(), info.RequestType(), 1}] += info.TotalAfterTaxIncome();
                }
        };
        // Built straight from the twelve months, a second check that does not depend on either way
        // of adding.
        std::map<TKey, Currency> ofMonths;
        for (int m = 0; m < 12; ++m)
            byAccountAndType(*Months->Items(m), ofMonths);
        std::map<TKey, Currency> ofRow;
        byAccountAndType(together, ofRow);
        EXPECT_EQ(ofRow, ofMonths) << c.Name;
    }
}

TEST_F(MoneyTable, RecordsByTypeIndexAndOwner)
{
    TRetireAccountIncomes accounts;
    accounts.UpdateBalance(Savings.get(), Money(100));
    accounts.UpdateBalance(SideFund.get(), Money(50));
    accounts.UpdateBalance(SpouseSavings.get(), Money(200));

    // Both persons' savings count, and the side fund between them does not, as its type is
    // another.
    EXPECT_EQ(accounts.CountByType(ratSavings), 2);
    EXPECT_EQ(accounts.CountByType(ratPension), 0);
    EXPECT_EQ(accounts.ByTypeIdx(ratSavings, 0), Savings.get());
    // The index counts only the records of the asked type, in list order, so the third record of
    // the list is number 1 of the savings. An index or type without a record gives null.
    EXPECT_EQ(accounts.ByTypeIdx(ratSavings, 1), SpouseSavings.get());
    EXPECT_EQ(accounts.ByTypeIdx(ratSavings, 2), nullptr);
    EXPECT_EQ(accounts.ByTypeIdx(ratPension, 0), nullptr);
    // With two savings accounts in the list the owner decides which one is returned.
    EXPECT_EQ(accounts.GetAccountByType(csSpouse, ratSavings), SpouseSavings.get());
    EXPECT_EQ(accounts.GetAccountByType(csClient, ratSavings), Savings.get());
    // An account without a person serves either person.
    EXPECT_EQ(accounts.GetAccountByType(csSpouse, ratSideFund), SideFund.get());
    EXPECT_EQ(accounts.GetAccountByType(csClient, ratPension), nullptr);
    EXPECT_EQ(accounts.BalanceByAccountType(ratSavings), Money(300));
    // 100 + 50 + 200, the side fund included.
    EXPECT_EQ(accounts.TotalBalance(), Money(350));
    EXPECT_EQ(accounts.IndexOfAct(Pension.get()), -1);
}

// A long list finds its records through an index by account; after every
// kind of change it must answer as a walk over the records does: the first
// record of the account, or -1.
TEST_F(MoneyTable, ALongListFindsEachAccountsFirstRecordAfterAppendsReordersAndClear)
{
    constexpr int AccountCount = 40;
    const std::vector<std::unique_ptr<TTestAccount>> owned = ClientSavings(AccountCount);
    auto account = [&](int aIndex) { return owned[static_cast<std::size_t>(aIndex)].get(); };

    TRetireAccountIncomes accounts;
    // The reference answer: a search from the front that stops at the first record of the account.
    // It reads the list by reference and so follows each step.
    auto walk = [&](const TRetireAccount* aAct) {
        for (int i = 0; i < accounts.Count(); ++i)
            if (accounts.Items(i)->Account() == aAct)
                return i;
        return -1;
    };
    // What From and To mean depends on the step, as noted at each.
    enum TStep
    {
        stAppend,      // records for the accounts [From, To)
        stMove,        // Move(From, To)
        stReverse,     // StableSort into the reverse order of the accounts
        stDuplicate,   // a second record for account From, at the end
        stClear
    };
    struct TCase
    {
        TStep Step;
        int From;
        int To;
    };
    // The steps build on each other. Appends follow reorderings, and duplicates are made both in a
    // reordered list and after a clear, so an index that was right once must be brought up to date
    // again.
    const TCase steps[] = {
        {stAppend, 0, 10},  {stAppend, 10, 30}, {stMove, 25, 2},  {stAppend, 30, 35}, {stReverse, 0, 0},
        {stDuplicate, 7, 0}, {stMove, 0, 33},   {stAppend, 35, 40}, {stClear, 0, 0},  {stAppend, 20, 40},
        {stDuplicate, 22, 0}, {stMove, 19, 0},
    };
    int stepNo = 0;
    for (const TCase& c : steps)
    {
        switch (c.Step)
        {
            case stAppend:
                // Posting a balance to an account without a record appends one. The balance equals
                // the account's number, which the reversing step sorts by.
                for (int i = c.From; i < c.To; ++i)
                    accounts.UpdateBalance(account(i), Money(i));
                break;
            case stMove:
                accounts.Move(c.From, c.To);
                break;
            case stReverse:
                // Falling balances mean falling account numbers, so the records end up in reverse
                // order.
                accounts.StableSort([&](const TRetireAccountIncome& a, const TRetireAccountIncome& b) {
                    return a.Balance() > b.Balance();
                });
                break;
            case stDuplicate:
                // Adding an account alone appends a second record; lookups must go on naming the
                // first.
                accounts.Add(account(c.From));
                break;
            case stClear:
                accounts.Clear();
                break;
        }
        ++stepNo;
        for (int i = 0; i < AccountCount; ++i)
        {
            // Accounts without a record are asked for too and must give -1, so a stale entry left
            // from before a move or the clear is noticed.
            EXPECT_EQ(accounts.IndexOfAct(account(i)), walk(account(i))) << "step " << stepNo << ", account " << i;
            if (walk(account(i)) >= 0)
                EXPECT_EQ(accounts.ByAct(account(i)), accounts.Items(walk(account(i))));
        }
        EXPECT_EQ(accounts.IndexOfAct(Pension.get()), -1) << "step " << stepNo;
    }
    // After the steps: accounts 20-39 once each and a second record of 22.
    EXPECT_EQ(accounts.Count(), 21);
}

// The records of a long list are found by the accounts' record keys, which
// lie wherever the accounts alive when they were made left room: one after
// another, a little or far apart, appended from the highest key down, or
// keys freed and given again. Each layout answers as a walk through the records does.
TEST_F(MoneyTable, ALongListFindsEachAccountsFirstRecordWhereverTheKeysLie)
{
    constexpr int AccountCount = 40;
    struct TLayout
    {
        // The fields below set where the keys lie and in which order the records are appended.
        const char* Name;
        // Between two accounts this many others are made and kept until all
        // are made, so that the keys lie that far apart.
        int Gap;
        // Records appended from the last account made to the first.
        bool Reversed;
        // Every other account is freed once all are made, and as many made
        // again: they take the freed keys, between the kept ones.
        bool Refilled;
    };
    const TLayout layouts[] = {
        {"one after another", 0, false, false},
        {"a little apart", 4, false, false},
        {"a little apart, from the highest key down", 4, true, false},
        {"far apart", 24, false, false},
        {"from the highest key down", 0, true, false},
        {"far apart, from the highest key down", 24, true, false},
        {"freed keys given again", 0, false, true},
    };
    for (const TLayout& layout : layouts)
    {
        SCOPED_TRACE(layout.Name);
        std::vector<std::unique_ptr<TTestAccount>> owned;
        // Made after the accounts, with no record: its key above theirs (but
        // for those made again).
        std::unique_ptr<TTestAccount> outsider;
        {
            std::vector<std::unique_ptr<TTestAccount>> between;
            // The others made between two accounts are held in their own vector until the block
            // ends, so no key is given twice while the accounts are being made.
            for (int i = 0; i < AccountCount; ++i)
            {
                owned.push_back(MakeAccount(Home.Client.get(), ratSavings, u"Account %1"_s.arg(i)));
                for (int g = 0; g < layout.Gap; ++g)
                    between.push_back(MakeAccount(Home.Client.get(), ratSavings, u"Between"_s));
            }
            outsider = MakeAccount(Home.Client.get(), ratSavings, u"Outsider"_s);
        }
        // The right side runs before the old account is released, so a replacement never takes the
        // key of the account it replaces, but it can take one released in an earlier turn of the
        // loop.
        if (layout.Refilled)
            for (std::size_t i = 0; i < owned.size(); i += 2)
                owned[i] = MakeAccount(Home.Client.get(), ratSavings, u"Again %1"_s.arg(i));
        // The accounts were made in rising order of keys, so this makes the first record's key the
        // highest.
        if (layout.Reversed)
            std::reverse(owned.begin(), owned.end());
        if (layout.Gap > 0)
        {
            // Keys are given lowest free first, and none is freed while the
            // accounts are made: each account's key lies Gap above the last.
            const auto [low, high] = std::minmax_element(owned.begin(), owned.end(), [](const auto& a, const auto& b) {
                return a->RecordKey() < b->RecordKey();
            });
            // Checks that the layout came out as meant: 40 accounts with 24 others between
            // neighbours span at least 25 x 39 = 975 keys.
            EXPECT_GE((*high)->RecordKey() - (*low)->RecordKey(), (layout.Gap + 1) * (AccountCount - 1));
        }
        auto account = [&](int aIndex) { return owned[static_cast<std::size_t>(aIndex)].get(); };

        TRetireAccountIncomes accounts;
        // Compares each lookup with a walk, and asks for two accounts without a record: one made
        // last and one of the fixture's, made before them all.
        auto expectFound = [&](const char* aAfter) {
            for (int i = 0; i < AccountCount; ++i)
            {
                int walked = -1;
                for (int r = 0; r < accounts.Count() && walked < 0; ++r)
                    if (accounts.Items(r)->Account() == account(i))
                        walked = r;
                EXPECT_EQ(accounts.IndexOfAct(account(i)), walked) << aAfter << ", account " << i;
            }
            EXPECT_EQ(accounts.IndexOfAct(outsider.get()), -1) << aAfter;
            EXPECT_EQ(accounts.IndexOfAct(Pension.get()), -1) << aAfter;
        };
        // The first half goes in through UpdateBalance with no lookup between, the second through
        // Add with one before each append.
        for (int i = 0; i < 20; ++i)
            accounts.UpdateBalance(account(i), Money(i));
        expectFound("half appended");
        for (int i = 20; i < AccountCount; ++i)
        {
            // Looked up between appends, as a month is filled.
            EXPECT_EQ(accounts.ByAct(account(i)), nullptr);
            // The account was just found missing, so this must append and also bring the lookup up
            // to date for the next turn.
            accounts.Add(account(i), rartRequired, Money(1), Money(1), Money(1), Money(0), Money(i), nullptr);
        }
        expectFound("all appended");
        // Income added again goes to each account's first record: no
        // account gets another, in any layout, with the index whole or
        // forgotten.
        auto addAgain = [&](const char* aAfter) {
            // Taken before the second round of income: the number of records and what each
            // account's first record held. Afterwards the number must be the same and each first
            // record richer by i + 1.
            const int before = accounts.Count();
            std::vector<Currency> had;
            for (int i = 0; i < AccountCount; ++i)
                had.push_back(accounts.ByAct(account(i))->GetTotalIncome({}, {}, rittPreTax));
            for (int i = 0; i < AccountCount; ++i)
                accounts.Add(account(i), rartRestrictedNeed, Money(i + 1), Money(0), Money(i + 1), Money(0),
                             Money(i), nullptr);
            EXPECT_EQ(accounts.Count(), before) << aAfter;
            for (int i = 0; i < AccountCount; ++i)
                EXPECT_EQ(accounts.ByAct(account(i))->GetTotalIncome({}, {}, rittPreTax),
                          had[static_cast<std::size_t>(i)] + Money(i + 1))
                    << aAfter << ", account " << i;
            expectFound(aAfter);
        };
        addAgain("added again");
        // Two accounts get a second record, which lookups must ignore as long as it stands behind
        // the first.
        accounts.Add(account(5));
        accounts.Add(account(33));
        expectFound("second records");
        // The last record is the second one of account 33. At the front it becomes that account's
        // first record, so the lookup has to change its answer to 0 and income added next goes
        // there.
        accounts.Move(accounts.Count() - 1, 0);
        expectFound("moved");
        addAgain("added again after a move");
        accounts.Clear();
        expectFound("cleared");
        // Every third account from 39 down to 12, ten records in all, so most lookups afterwards
        // must say that there is none.
        for (int i = AccountCount - 1; i >= 10; i -= 3)
            accounts.UpdateBalance(account(i), Money(i));
        expectFound("some appended again");
    }
}

// A month's list is cleared and filled again every projection, mostly with
// the accounts of its last fill in the same order, which its index by key
// takes over without a walk. Filled again whole, cut short, out of order,
// with an account left out or another one in its place or after the
// others, each lookup answers as a walk through the records does, and
// income added again goes to the account's record; so after the list is
// filled once more in the first order.
TEST_F(MoneyTable, ALongListFilledAgainAfterClearFindsEachAccountsRecord)
{
    constexpr int AccountCount = 40;
    // One index past the ordinary accounts, hence the AccountCount + 1 accounts made below and the
    // loops that run up to and including it.
    constexpr int Other = AccountCount;   // in an order: the account without a record in the first fill
    const std::vector<std::unique_ptr<TTestAccount>> owned = ClientSavings(AccountCount + 1);
    auto account = [&](int aIndex) { return owned[static_cast<std::size_t>(aIndex)].get(); };
    // Half open: aTo itself is left out, so range(0, 10) joined with range(11, 40) skips account
    // 10.
    auto range = [](int aFrom, int aTo) {
        std::vector<int> order;
        for (int i = aFrom; i < aTo; ++i)
            order.push_back(i);
        return order;
    };
    auto joined = [](std::vector<int> aFirst, const std::vector<int>& aThen) {
        aFirst.insert(aFirst.end(), aThen.begin(), aThen.end());
        return aFirst;
    };
    std::vector<int> reversed = range(0, AccountCount);
    std::reverse(reversed.begin(), reversed.end());
    struct TCase
    {
        const char* Name;
        std::vector<int> Order;   // the accounts of the records filled again, by position
    };
    // Each order is compared with the first fill, 0 to 39. The cases depart from it nowhere, at
    // the end, in the middle or from the first record on.
    const TCase cases[] = {
        {"the same accounts in the same order", range(0, AccountCount)},
        {"cut short", range(0, 25)},
        {"cut short, then another account", joined(joined(range(0, 25), {Other}), range(25, 30))},
        {"one left out", joined(range(0, 10), range(11, AccountCount))},
        {"another in the place of one", joined(joined(range(0, 17), {Other}), range(18, AccountCount))},
        {"one more after them", joined(range(0, AccountCount), {Other})},
        {"reversed", reversed},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TRetireAccountIncomes accounts;
        auto expectFound = [&](const char* aAfter) {
            // Includes the account that had no record in the first fill.
            for (int i = 0; i <= AccountCount; ++i)
            {
                int walked = -1;
                for (int r = 0; r < accounts.Count() && walked < 0; ++r)
                    if (accounts.Items(r)->Account() == account(i))
                        walked = r;
                EXPECT_EQ(accounts.IndexOfAct(account(i)), walked) << aAfter << ", account " << i;
            }
            EXPECT_EQ(accounts.IndexOfAct(Pension.get()), -1) << aAfter;
        };
        // Filled as the withdrawal loop fills a month: one new record per
        // account, looked up between appends once the list is long.
        auto fill = [&](const std::vector<int>& aOrder, const char* aAfter) {
            accounts.Clear();
            for (std::size_t p = 0; p < aOrder.size(); ++p)
            {
                TRetireAccount* act = account(aOrder[p]);
                // Looked up halfway, when the accounts not yet filled must be missing even though
                // the earlier fill had records for them.
                if (p == 20)
                    expectFound(aAfter);
                // Adds a record without looking whether the account has one, so the caller must
                // know it is new. Here the list was just cleared and no order names an account
                // twice.
                accounts.AddOfNewAccount(act, act->RecordKey(), rartRequired, Money(aOrder[p] + 1),
                                         Money(aOrder[p] + 1), Money(100));
            }
            expectFound(aAfter);
        };
        // The first fill sets the pattern that the second may follow or leave.
        fill(range(0, AccountCount), "first fill");
        fill(c.Order, "filled again");
        // Every account gets income once more: those with a record in it,
        // the others a record after the rest.
        for (int i = 0; i <= AccountCount; ++i)
            accounts.Add(account(i), rartRestrictedNeed, Money(1000), Currency(), Money(1000), Currency(), Money(5),
                         nullptr);
        // Accounts the second fill left out got a record now, so each of the 41 accounts has
        // exactly one.
        ASSERT_EQ(accounts.Count(), AccountCount + 1);
        // The filled records kept their positions, and each holds its own amount plus 1000:
        // account 5 has 6 + 1000.
        for (std::size_t p = 0; p < c.Order.size(); ++p)
            EXPECT_EQ(accounts.Items(static_cast<int>(p))->GetTotalIncome({}, {}, rittPreTax),
                      Money(c.Order[p] + 1) + Money(1000))
                << "record " << p;
        expectFound("income added again");
        // Back to the first order, after a fill and appended records that may have departed from
        // it.
        fill(range(0, AccountCount), "filled in the first order once more");
    }
}

// A list keeps its income by request type as its records change, so that a
// month's totals do not read every record. After every kind of change the
// totals (with the filters the withdrawal loop and the savings needed use)
// equal the sum of the records.
TEST_F(MoneyTable, IncomeTotalsEqualTheSumOfTheRecordsAfterEveryKindOfChange)
{
    // Two rows of one table: row goes through the changes, and other is a source that must come
    // out unchanged.
    TRetireValuesTimePeriod* row = AddRow(MonthEnd(2031, 5));
    TRetireValuesTimePeriod* other = AddRow(MonthEnd(2031, 6));
    // Gives the shortfall check further down something to subtract from.
    row->SetNeed(csClient, Money(5000));
    other->AddAccount(Savings.get(), rartRequired, Money(70.07), Money(70), Money(60.06), Money(5.05), Money(900),
                      nullptr);
    other->AddAccount(Pension.get(), rartEOYRMD, Money(33.33), Money(0), Money(30), Money(3.33), Money(0), nullptr);
    other->AddAccount(SpouseSavings.get(), rartUnrestrictedNeed, Money(250), Money(100), Money(200), Money(40),
                      Money(4000), nullptr);
    other->AddAccount(SpouseSavings.get(), rartTransfer, Money(20), Money(0), Money(20), Money(0), Money(3980),
                      nullptr);
    TTaxBracketTiers tiers;
    tiers.Add(22, 12, Money(500), Money(68));
    // Looks the record up anew at each use, because the changes reorder, clear and refill the
    // list.
    auto record = [&](TRetireAccount* aAct) {
        TRetireAccountIncome* found = row->Accounts().ByAct(aAct);
        EXPECT_NE(found, nullptr);
        return found;
    };

    // The changes run in this order on the same row, each on what the ones before left. A change
    // inserted or moved has to leave the accounts that later ones look up.
    struct TChange
    {
        const char* Name;
        std::function<void()> Apply;
    };
    const TChange changes[] = {
        {"a new record",
         [&] {
             row->AddAccount(Savings.get(), rartRequired, Money(100.01), Money(50), Money(90.5), Money(10.25),
                             Money(1000), nullptr);
         }},
        {"the same type again",
         [&] {
             row->AddAccount(Savings.get(), rartRequired, Money(3), Money(0), Money(2.5), Money(0.5), Money(997),
                             nullptr);
         }},
        {"a second and a third type (the entries move to a block)",
         [&] {
             // With the required entry already there these make three types in the record, and the
             // transfer gives the exclusion filters something to leave out.
             row->AddAccount(Savings.get(), rartRestrictedNeed, Money(40), Money(40), Money(36), Money(0), Money(957),
                             nullptr);
             row->AddAccount(Savings.get(), rartTransfer, Money(12), Money(0), Money(12), Money(0), Money(945),
                             nullptr);
         }},
        {"records of other accounts, one with tiers",
         [&] {
             row->AddAccount(SS.get(), rartGuaranteedAdj, Money(15), Money(0), Money(15), Money(0), Money(0), nullptr);
             row->AddAccount(Pension.get(), rartRequired, Money(800), Money(800), Money(650), Money(0), Money(0),
                             &tiers);
         }},
        {"the list's values for an existing record",
         [&] {
             // This form requires the record, which the change before made.
             row->Accounts().AddActValues(SS.get(), rartUnrestrictedNeed, Money(7), Money(0), Money(7), Money(0),
                                          Money(0), nullptr);
         }},
        {"a record's own values",
         [&] { record(Pension.get())->AddActValues(rartEOYRMD, Money(5), Money(5), Money(4), Money(1), Money(0)); }},
        {"a negative income",
         [&] {
             // A total must also go down: a negative amount is added like any other.
             row->AddAccount(SS.get(), rartUnrestrictedNeed, Money(-5.5), Money(0), Money(-5.5), Money(0), Money(0),
                             nullptr);
         }},
        {"a record of another list merged into one",
         [&] { record(Savings.get())->AddActValues(*other->Accounts().ByAct(Savings.get())); }},
        {"a record merged into itself", [&] { record(Pension.get())->AddActValues(*record(Pension.get())); }},
        {"a record made a copy of another",
         [&] { record(SS.get())->Assign(*other->Accounts().ByAct(SpouseSavings.get())); }},
        {"a record averaged", [&] { record(Savings.get())->AverageValues(1.0 / 3); }},
        {"a record's entries reordered", [&] { record(Savings.get())->MoveTypeTo(rartTransfer, 0); }},
        {"records reordered",
         [&] {
             // Reordering alters no amounts, so the totals must come through untouched.
             row->Accounts().Move(0, row->Accounts().Count() - 1);
             row->Accounts().StableSort([](const TRetireAccountIncome& a, const TRetireAccountIncome& b) {
                 return a.Balance() > b.Balance();
             });
         }},
        {"balances alone",
         [&] {
             // A balance is no income. The first call may add a record, but one without entries.
             row->Accounts().UpdateBalance(SpouseSavings.get(), Money(123));
             row->AddBalanceToAct(Savings.get(), Money(-50));
         }},
        {"another list's records added", [&] { row->Accounts().AddActValues(other->Accounts()); }},
        {"the list added to itself", [&] { row->Accounts().AddActValues(row->Accounts()); }},
        {"another row's values added", [&] { row->AddValues(*other); }},
        {"the row averaged", [&] { row->AverageValues(7); }},
        {"the row made a copy of another", [&] { row->Assign(*other); }},
        {"the list made a copy of another's",
         [&] {
             // The list is given a record of its own first, whose income must not remain in the
             // totals after Assign.
             row->Accounts().Clear();
             row->AddAccount(Pension.get(), rartRequired, Money(1), Money(1), Money(1), Money(0), Money(0), nullptr);
             row->Accounts().Assign(other->Accounts());
         }},
        {"cleared", [&] { row->Accounts().Clear(); }},
        {"a record after the clear",
         [&] {
             row->AddAccount(SS.get(), rartRMDRequirements, Money(9), Money(0), Money(8), Money(1), Money(0), nullptr);
         }},
        {"the row reset", [&] { row->Reset(); }},
        {"a record after the reset",
         [&] {
             row->AddAccount(Savings.get(), rartFinalDist, Money(44), Money(0), Money(40), Money(4), Money(0), nullptr);
         }},
    };
    // Pairs of included and excluded types. The third is the one a row uses for its shortfall, and
    // the last names the transfer in both sets, where excluding it wins.
    const std::pair<TReqSet, TReqSet> filters[] = {
        {{}, {}},
        {{}, {rartTransfer}},
        {{}, {rartTransfer, rartGuaranteedAdj}},
        {{rartRequired, rartEOYRMD, rartTransfer}, {}},
        {{rartRestrictedNeed, rartUnrestrictedNeed, rartTransfer}, {rartTransfer}},
    };
    bool sawIncome = false;
    for (const TChange& change : changes)
    {
        // Runs before the checks, so a failure names the change that broke the totals.
        change.Apply();
        for (const auto& [include, exclude] : filters)
            for (TRetireIncomeTaxType taxType : {rittPreTax, rittAfterTax})
            {
                const Currency sum = IncomeOfRecords(row->Accounts(), include, exclude, taxType);
                EXPECT_EQ(row->Accounts().GetTotalIncome(include, exclude, taxType, {}), sum)
                    << "after " << change.Name << ", " << (taxType == rittPreTax ? "pre-tax" : "after tax");
                // Remembers that at least one sum was not zero; two sides that are both empty
                // would agree and prove nothing.
                sawIncome = sawIncome || sum != Currency();
            }
        // The row's own totals read the list's.
        const Currency afterTax = IncomeOfRecords(row->Accounts(), {}, {rartTransfer, rartGuaranteedAdj}, rittAfterTax);
        // A difference within MIN_SHORTFALL on either side counts as no shortfall.
        const Currency shortfall = row->TotalNeed() - afterTax;
        EXPECT_EQ(row->Shortfall(), shortfall >= -MIN_SHORTFALL && shortfall <= MIN_SHORTFALL ? Currency() : shortfall)
            << "after " << change.Name;
        EXPECT_EQ(row->GrossIncome(), IncomeOfRecords(row->Accounts(), {}, {}, rittPreTax)) << "after " << change.Name;
    }
    EXPECT_TRUE(sawIncome);
    // The other row, read from but never changed, still sums its records.
    EXPECT_EQ(other->GetTotalIncome({}, {}, rittAfterTax, {}), IncomeOfRecords(other->Accounts(), {}, {}, rittAfterTax));
    // Its records after tax: 60.06 + 5.05, 30 + 3.33, 200 + 40 and 20, together 358.44.
    EXPECT_EQ(other->GetTotalIncome({}, {}, rittAfterTax, {}), Money(358.44));
}

// A record finds its list from the block that holds it: changes made
// through the record itself keep the list's totals (and a clear frees the
// tiers and entry blocks it made) for records in every block of a long
// list, and a list's records do not count in another list's totals.
TEST_F(MoneyTable, ARecordOfALongListKeepsItsListsTotalsInEveryBlock)
{
    // Enough records for several blocks of fifteen and a partly filled last one.
    constexpr int AccountCount = 50;
    const std::vector<std::unique_ptr<TTestAccount>> owned = ClientSavings(AccountCount);
    TRetireAccountIncomes accounts;
    TRetireAccountIncomes other;
    for (int i = 0; i < AccountCount; ++i)
    {
        // The amounts grow with the position, so income booked to the wrong record or list changes
        // a total by a telling amount.
        accounts.Add(owned[static_cast<std::size_t>(i)].get(), rartRequired, Money(10 + i), Money(i), Money(9 + i),
                     Money(1), Money(1000), nullptr);
        other.Add(owned[static_cast<std::size_t>(i)].get(), rartUnrestrictedNeed, Money(3), Money(3), Money(2),
                  Money(0), Money(50), nullptr);
    }
    // One record of the other list serves as the source for the merge and the copy. The other list
    // itself must not change.
    const TRetireAccountIncome& source = *other.Items(7);
    TTaxBracketTiers tiers;
    tiers.Add(22, 12, Money(500), Money(68));

    // These changes go through the record alone, without a call to its list.
    struct TChange
    {
        const char* Name;
        std::function<void(TRetireAccountIncome&)> Apply;
    };
    const TChange changes[] = {
        {"an entry of its own type",
         [](TRetireAccountIncome& r) {
             r.AddActValues(rartRequired, Money(5), Money(5), Money(4), Money(1), Money(7));
         }},
        {"entries of new types (a block of their own)",
         [](TRetireAccountIncome& r) {
             r.AddActValues(rartEOYRMD, Money(6), Money(6), Money(5), Money(0), Money(7));
             r.AddActValues(rartTransfer, Money(2), Money(0), Money(2), Money(0), Money(7));
         }},
        {"another list's record merged in", [&](TRetireAccountIncome& r) { r.AddActValues(source); }},
        {"merged into itself", [](TRetireAccountIncome& r) { r.AddActValues(r); }},
        {"averaged", [](TRetireAccountIncome& r) { r.AverageValues(1.0 / 3); }},
        {"a copy of another list's record", [&](TRetireAccountIncome& r) { r.Assign(source); }},
        {"tiers made", [&](TRetireAccountIncome& r) { r.TaxTiers().AddTiers(tiers); }},
    };
    // The first, middle and last record of blocks of fifteen, and the last.
    const int positions[] = {0, 14, 15, 22, 29, 30, 44, 45, AccountCount - 1};
    // Each change is applied to all the positions before the totals are checked, and builds on the
    // changes before it.
    for (const TChange& change : changes)
    {
        for (int at : positions)
            change.Apply(*accounts.Items(at));
        for (TRetireIncomeTaxType taxType : {rittPreTax, rittAfterTax})
        {
            EXPECT_EQ(accounts.GetTotalIncome({}, {}, taxType, {}), IncomeOfRecords(accounts, {}, {}, taxType))
                << "after " << change.Name;
            EXPECT_EQ(accounts.GetTotalIncome({}, {rartTransfer}, taxType, {}),
                      IncomeOfRecords(accounts, {}, {rartTransfer}, taxType))
                << "after " << change.Name;
            // The other list's totals are checked after each change as well: a record that booked
            // its income to the wrong list would show up here.
            EXPECT_EQ(other.GetTotalIncome({}, {}, taxType, {}), IncomeOfRecords(other, {}, {}, taxType))
                << "after " << change.Name;
        }
    }
    // 2 after tax for each of the 50 records.
    EXPECT_EQ(other.GetTotalIncome({}, {}, rittAfterTax, {}), Money(2 * AccountCount));
    for (int at : positions)
    {
        EXPECT_TRUE(accounts.Items(at)->HasTiers()) << at;
        // The copy made before last has a taxable amount, which does not fit a record's own words,
        // so its entry is still held in a block.
        EXPECT_TRUE(accounts.Items(at)->CashFlowTypes().Spilled()) << at;
    }
    // Position 1 is not among those changed.
    EXPECT_FALSE(accounts.Items(1)->HasTiers());
    // The clear frees what the records made: run with the leak check on,
    // a record it skipped is reported.
    accounts.Clear();
    EXPECT_EQ(accounts.GetTotalIncome({}, {}, rittPreTax, {}), Currency());
}

TEST_F(MoneyTable, SortForIncomeChartByFirstDateThenEndDateThenTotal)
{
    // (account, first and last month of distributions, amount per month)
    struct Dists
    {
        // Months are numbers within 2030, and both the first and the last month pay.
        TTestAccount* Account;
        int FirstMonth;
        int LastMonth;
        double Amount;
    };
    auto laterEnd = MakeAccount(Home.Client.get(), ratSavings, u"Later end"_s);
    auto smaller = MakeAccount(Home.Client.get(), ratSavings, u"Smaller"_s);
    // Each pair differs in one respect only, so each of the three sorting keys decides one place.
    const std::vector<Dists> setup = {
        {Savings.get(), 5, 8, 100},    // May .. Aug, 400
        {Pension.get(), 4, 6, 100},    // starts first
        {laterEnd.get(), 5, 9, 100},   // same start, ends later
        {smaller.get(), 5, 8, 75},     // same dates, 300
    };
    TRetireAccountIncomes accounts;
    for (const Dists& d : setup)
    {
        // Every account gets months from March to October, also where it pays nothing. The dates
        // of its distributions must therefore come from the amounts and not from the first and
        // last month on record.
        for (int m = 3; m <= 10; ++m)
        {
            TActRetireMonth* month =
                d.Account->MonthlyValues().AddMonth(1.0, Currency(), Money(10000), 65, MonthEnd(2030, m));
            if (m >= d.FirstMonth && m <= d.LastMonth)
                month->SetDistNoBalanceAdj(rartRequired, Money(d.Amount));
        }
        // Adds the records in the order of setup, savings first, which is not the order expected.
        accounts.UpdateBalance(d.Account, Money(1));
    }

    // The pension starts in April and comes first. Of the three starting in May the one ending
    // later, in September, goes before the others; with equal dates the smaller total of 300 goes
    // before 400.
    accounts.SortForRetireYearsIncomeChart();
    ASSERT_EQ(accounts.Count(), 4);
    EXPECT_EQ(accounts.Items(0)->Account(), Pension.get());
    EXPECT_EQ(accounts.Items(1)->Account(), laterEnd.get());
    EXPECT_EQ(accounts.Items(2)->Account(), smaller.get());
    EXPECT_EQ(accounts.Items(3)->Account(), Savings.get());
}

TEST_F(MoneyTable, DataListsEveryTierOfEveryRecord)
{
    TTaxBracketTiers savingsTiers;
    // The tax is part of the tier but does not appear in the text; bracket, rate and income do.
    savingsTiers.Add(22, 12, Money(1234.5), Money(168.34));
    TTaxBracketTiers pensionTiers;
    pensionTiers.Add(24, 15.5, Money(80), Money(14.67));
    TRetireAccountIncomes accounts;
    accounts.Add(Savings.get(), rartRequired, Money(1), Money(1), Money(1), Money(0), Money(1), &savingsTiers);
    accounts.Add(Pension.get(), rartRequired, Money(1), Money(1), Money(1), Money(0), Money(1), &pensionTiers);
    accounts.UpdateBalance(SS.get(), Money(5));   // no tiers, no line

    // One line per tier, closed by a carriage return alone, with percents and money at two
    // decimals.
    EXPECT_EQ(accounts.Data(), u"Savings [TRetireAccountIncome], 22.00% [12.00%], $1,234.50\r"
                               u"Pension [TRetireAccountIncome], 24.00% [15.50%], $80.00\r"_s);
}

// ------------------------------------------------- shortfall and percents

TEST_F(MoneyTable, ShortfallAndPercents)
{
    // ShortfallPercent is compared unrounded, while the two percents after it are rounded to two
    // decimals: 222.22 of 333.33 gives 66.67 there.
    struct Case
    {
        double Need;
        double Income;
        double Shortfall;
        double ShortfallPercent;
        double PercentFunded;
        double PercentShortfall;
    };
    // The tolerance of 0.10 works both ways: 999.90 and 1000.10 give no shortfall, 1000.11 gives
    // -0.11. PercentFunded stops at 100 however large the excess, and it still says 99.99 where
    // the shortfall is already treated as zero.
    const Case cases[] = {
        {1000, 999.90, 0, 0, 99.99, 0},   // 0.10 short is still funded
        {1000, 999.80, 0.20, 0.02, 99.98, 0.02},
        {1000, 1000.10, 0, 0, 100, 0},
        {1000, 1000.11, -0.11, -0.011, 100, 0},
        {1000, 1200, -200, -20, 100, 0},   // income above the need
        {1000, 300, 700, 70, 30, 70},
        {1000, 0, 1000, 100, 0, 100},
        {333.33, 111.11, 222.22, 222.22 / 333.33 * 100, 33.33, 66.67},
        {0, 500, -500, 0, 0, 0},   // no need: no percents
        {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "need " << c.Need << ", income " << c.Income);
        // A table of its own for each case, so the row's need and income are just those of the
        // case.
        TRetireValuesMonthlyMonies table(&Home.Mgr, SideFund.get());
        TRetireValuesTimePeriod* row = table.Add(MonthEnd(2030, 4), {csClient}, itpBothRetired);
        row->SetNeed(csClient, Money(c.Need));
        // Without income the row gets no record at all, which must work as well as a record of
        // zero.
        if (c.Income > 0)
            AddIncome(*row, Savings.get(), rartUnrestrictedNeed, Money(c.Income));
        EXPECT_EQ(row->Shortfall(), Money(c.Shortfall));
        EXPECT_NEAR(row->ShortfallPercent(), c.ShortfallPercent, 1e-9);
        EXPECT_DOUBLE_EQ(row->PercentFunded(), c.PercentFunded);
        EXPECT_DOUBLE_EQ(row->PercentShortfall(), c.PercentShortfall);
    }
}

TEST_F(MoneyTable, TransfersAndGuaranteedAdjustmentsDoNotFundTheNeed)
{
    // The need is split between the persons, 700 and 300, and is met as one sum of 1000.
    TRetireValuesTimePeriod* row = AddRow(MonthEnd(2030, 4));
    row->SetNeed(csClient, Money(700));
    row->SetNeed(csSpouse, Money(300));
    AddIncome(*row, Savings.get(), rartUnrestrictedNeed, Money(600));
    AddIncome(*row, Savings.get(), rartTransfer, Money(300));
    AddIncome(*row, Pension.get(), rartGuaranteedAdj, Money(100));

    // Only the 600 drawn for the need count here: 1000 - 600. The funded percent adds the
    // adjustment of 100 and gives 70, so it and the shortfall percent of 40 do not add up to 100.
    EXPECT_EQ(row->Shortfall(), Money(400));
    EXPECT_DOUBLE_EQ(row->ShortfallPercent(), 40);
    EXPECT_DOUBLE_EQ(row->PercentShortfall(), 40);
    // The guaranteed adjustment counts as funding, the transfer does not.
    EXPECT_DOUBLE_EQ(row->PercentFunded(), 70);
    // Gross income takes everything in, 600 + 300 + 100, transfers included.
    EXPECT_EQ(row->GrossIncome(), Money(1000));
}

// ------------------------------------------- income by account, type, owner

TEST_F(MoneyTable, IncomeByAccountCountsMoneyTransferredOutOfTheAccount)
{
    TRetireValuesTimePeriod* row = AddRow(MonthEnd(2030, 4));
    // Pre-tax 600 and after tax 500, so the results show which of the two was asked for.
    row->AddAccount(Savings.get(), rartUnrestrictedNeed, Money(600), Money(600), Money(500), Money(0), Money(9000),
                    nullptr);
    TRetireActTxs& txs = row->Accounts().Transfers();
    // The first account is the one the money leaves. Withdrawals naming the queried account there
    // count as its income; those into it and both deposits must not.
    txs.AddWithdrawal(Savings.get(), Pension.get(), Currency(), Money(200), row->Date());   // out of savings
    txs.AddWithdrawal(Pension.get(), Savings.get(), Currency(), Money(70), row->Date());    // into savings
    txs.AddDeposit(Pension.get(), Savings.get(), Currency(), Money(150), row->Date());
    txs.AddDeposit(Savings.get(), Pension.get(), Currency(), Money(40), row->Date());

    struct Case
    {
        const char* Name;
        TRetireAccount* Account;
        TReqSet Include;
        TReqSet Exclude;
        TRetireIncomeTaxType IncomeType;
        double Expected;
    };
    // After tax 500 + 200 transferred out gives 700, pre-tax 600 + 200 gives 800. The transferred
    // money follows the filters as type rartTransfer. The pension has no record, yet the 70 that
    // left it count.
    const Case cases[] = {
        {"all after tax", Savings.get(), {}, {}, rittAfterTax, 700},
        {"all pre-tax", Savings.get(), {}, {}, rittPreTax, 800},
        {"transfers excluded", Savings.get(), {}, {rartTransfer}, rittAfterTax, 500},
        {"transfers only", Savings.get(), {rartTransfer}, {}, rittAfterTax, 200},
        {"need only", Savings.get(), {rartUnrestrictedNeed}, {}, rittAfterTax, 500},
        {"no record, transfers out", Pension.get(), {}, {}, rittAfterTax, 70},
        {"nothing at all", SS.get(), {}, {}, rittAfterTax, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The last argument leaves the excess income out, which the next test is about.
        EXPECT_EQ(row->IncomeByAccount(c.Account, c.Include, c.Exclude, c.IncomeType, false), Money(c.Expected));
    }
}

TEST_F(MoneyTable, ExcessIncomeBySetting)
{
    // The side fund's deposits are found by date, so row and deposits share this one.
    const TDateTime april = MonthEnd(2030, 4);
    TRetireValuesTimePeriod* row = AddRow(april);
    AddIncome(*row, Savings.get(), rartUnrestrictedNeed, Money(500));
    // Income that was not used. It is kept beside the row's records, not in them.
    row->AddIgnoredIncome(Savings.get(), Money(45));
    SideFund->RecordDeposit(Savings.get(), rartUnrestrictedNeed, Money(120), april);
    SideFund->RecordDeposit(Savings.get(), rartRequired, Money(30), april);
    SideFund->RecordDeposit(Savings.get(), rartUnrestrictedNeed, Money(1000), MonthEnd(2030, 5));   // not this month
    SideFund->RecordDeposit(Pension.get(), rartUnrestrictedNeed, Money(80), april);                 // not this account

    struct Case
    {
        TRetireHandleExcessIncome Setting;
        double ByAccount;   // side-fund share, ignored income unless the year's fund is handed back
        double ByType;      // both, whatever the setting
    };
    // 500 of income and the month's deposits of 120 + 30 give 650, and the ignored 45 make 695.
    // The deposit of May and the pension's deposit must not show up.
    const Case cases[] = {
        {rheiDepositSideFund, 695, 695},
        {rheiSideFundForYear, 650, 695},
        {rheiIgnore, 695, 695},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.Setting));
        // Set on the manager after the row was filled, so the row has to read the setting when it
        // is asked.
        Home.Mgr.Settings().SetHandleExcessIncome(c.Setting);
        EXPECT_EQ(row->IncomeByAccount(Savings.get(), {}, {}, rittAfterTax, true), Money(c.ByAccount));
        EXPECT_EQ(row->IncomeByAccountType(ratSavings, rittAfterTax, true), Money(c.ByType));
        EXPECT_EQ(row->IncomeByAccountType(csClient, ratSavings, {}, {}, rittAfterTax, true), Money(c.ByType));
        // Without the excess, or before tax, only the account's own income.
        EXPECT_EQ(row->IncomeByAccount(Savings.get(), {}, {}, rittAfterTax, false), Money(500));
        // Excess is counted in after-tax income alone; asked before tax, the flag changes nothing.
        EXPECT_EQ(row->IncomeByAccount(Savings.get(), {}, {}, rittPreTax, true), Money(500));
        EXPECT_EQ(row->IncomeByAccountType(ratSavings, rittPreTax, true), Money(500));
    }
    // The request-type filter applies to the side fund's deposits too.
    Home.Mgr.Settings().SetHandleExcessIncome(rheiDepositSideFund);
    // Leaves out the deposit of 30 and keeps the 120. With the 500 and the ignored 45, which has
    // no request type to be filtered by, the income is 665.
    EXPECT_EQ(row->SideFundShareForAct(Savings.get(), {}, {rartRequired}), Money(120));
    EXPECT_EQ(row->IncomeByAccount(Savings.get(), {}, {rartRequired}, rittAfterTax, true), Money(665));
    EXPECT_EQ(row->SideFundShareForAct(SS.get(), {}, {}), Currency());
}

TEST_F(MoneyTable, IncomeAndBalanceByTypeAndOwner)
{
    TRetireValuesTimePeriod* row = AddRow(MonthEnd(2030, 4));
    // The amounts 100, 200, 300, 400, 50 and 7 can be told apart in any sum, so a wrong total
    // shows which account slipped in.
    AddIncome(*row, Savings.get(), rartRequired, Money(100), Money(1000));
    AddIncome(*row, SS.get(), rartRequired, Money(200));
    AddIncome(*row, Pension.get(), rartRequired, Money(300), Money(3000));
    AddIncome(*row, SpouseSavings.get(), rartUnrestrictedNeed, Money(400), Money(4000));
    AddIncome(*row, SideFund.get(), rartUnrestrictedNeed, Money(50), Money(500));
    // A second type in the side fund's record. The balance is replaced by the same 500 and must
    // not be counted twice.
    AddIncome(*row, SideFund.get(), rartTransfer, Money(7), Money(500));

    using Query = std::function<Currency(const TRetireValuesTimePeriod&)>;
    struct Case
    {
        const char* Name;
        Query Ask;
        double Expected;
    };
    // An empty set of types means every type: 100 + 200 + 300 + 400 + 50 + 7 = 1057 for income,
    // and 1000 + 3000 + 4000 + 500 = 8500 for balances. The side fund has no person, so a query by
    // owner gives 0 for it.
    const Case cases[] = {
        {"client's savings",
         [](const auto& r) { return r.IncomeByAccountType(csClient, ratSavings, {}, {}, rittAfterTax, false); }, 100},
        {"spouse's savings",
         [](const auto& r) { return r.IncomeByAccountType(csSpouse, ratSavings, {}, {}, rittAfterTax, false); }, 400},
        {"all savings", [](const auto& r) { return r.IncomeByAccountType(ratSavings, {}, {}, rittAfterTax, false); },
         500},
        {"savings, required only",
         [](const auto& r) { return r.IncomeByAccountType(ratSavings, {rartRequired}, {}, rittAfterTax, false); }, 100},
        {"savings and pensions",
         [](const auto& r) {
             return r.IncomeByAccountType(TRetireAccountTypeSet{ratSavings, ratPension}, {}, {}, rittAfterTax, false);
         },
         800},
        {"every type",
         [](const auto& r) { return r.IncomeByAccountType(TRetireAccountTypeSet{}, {}, {}, rittAfterTax, false); },
         1057},
        {"an account without person has no owner",
         [](const auto& r) { return r.IncomeByAccountType(csClient, ratSideFund, {}, {}, rittAfterTax, false); }, 0},
        {"side fund, all requests",
         [](const auto& r) { return r.IncomeByAccountType(ratSideFund, rittAfterTax, false); }, 57},
        {"side-fund income", [](const auto& r) { return r.SideFundIncome(rittAfterTax); }, 50},
        {"spouse's savings balance", [](const auto& r) { return r.BalanceByAccountType(csSpouse, ratSavings); }, 4000},
        {"client's pension balance", [](const auto& r) { return r.BalanceByAccountType(csClient, ratPension); }, 0},
        {"savings balance", [](const auto& r) { return r.BalanceByAccountType(ratSavings); }, 5000},
        {"every balance", [](const auto& r) { return r.BalanceByAccountType(TRetireAccountTypeSet{}); }, 8500},
        {"SS and side-fund balance",
         [](const auto& r) {
             return r.BalanceByAccountType(TRetireAccountTypeSet{ratSS, ratSideFund});
         },
         500},
        {"side-fund balance", [](const auto& r) { return r.SideFundBalance(); }, 500},
        {"total balance", [](const auto& r) { return r.TotalBalance(); }, 8500},
        {"total after-tax income of pensions and SS",
         [](const auto& r) {
             return r.GetTotalIncome({}, {}, rittAfterTax, {ratPension, ratSS});
         },
         500},
    };
    for (const Case& c : cases)
    {
        // Names the query in a failure, since the comparison itself shows just two amounts.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Ask(*row), Money(c.Expected));
    }
}

// ------------------------------------------------- annual and average rows

// A year summed as the summaries sum it (the last month copied, the others
// added) holds every month's budget lines, custom expenses and ignored
// incomes, whichever months have them: the year's own lists may be empty
// while a month's are not, and the other way round.
TEST_F(MoneyTable, SummedMonthsKeepTheBudgetLinesExpensesAndIgnoredIncomesOfEveryMonth)
{
    struct Case
    {
        const char* Name;
        // Position 11 is December, which the year row starts from; the others are added to it.
        std::vector<int> Months;   // the months (0 .. 11) that have the three
    };
    const Case cases[] = {
        {"none", {}},
        {"the last month only", {11}},
        {"one month added", {4}},
        {"the first and the last", {0, 11}},
        {"all but the last", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"every month", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The rows of the case before are dropped and laid out again, so none of their lines may
        // come back.
        Months->Clear();
        AddMonthEnds(2031, 1, 2031, 12);
        for (int m : c.Months)
        {
            TRetireValuesTimePeriod* row = Months->Items(m);
            // The same line, expense id and account in each month, with amounts that differ by
            // month. Merging must therefore add up amounts and not append entries.
            row->BudgetItems().Add(rbpEssential, rbcHousing, rbdMortage, u"Rent"_s, Money(900 + m));
            row->CustomExpenses().Add(7, cettTaxed, Money(10 + m));
            row->AddIgnoredIncome(Pension.get(), Money(1 + m));
        }
        // For the case {0, 11} the sums are 900 + 911 = 1811, 10 + 21 = 31 and 1 + 12 = 13.
        int budget = 0;
        int expense = 0;
        int ignored = 0;
        for (int m : c.Months)
        {
            budget += 900 + m;
            expense += 10 + m;
            ignored += 1 + m;
        }
        const std::unique_ptr<TRetireValuesTimePeriods> annual = YearOfTheTwelveMonths();
        const TRetireValuesTimePeriod* year = annual->Items(0);
        EXPECT_EQ(year->BudgetedNeed(), Money(budget));
        EXPECT_EQ(year->CustomExpenses().TotalExpense(), Money(expense));
        // One entry however many months have it, and none when no month does.
        EXPECT_EQ(year->CustomExpenses().Count(), c.Months.empty() ? 0 : 1);
        EXPECT_EQ(year->IgnoredIncome(), Money(ignored));
        EXPECT_EQ(year->IgnoredIncomes().Count(), c.Months.empty() ? 0 : 1);
        // The months are counted whether or not they hold anything.
        EXPECT_EQ(year->NumberOfMonths(), 12);
    }
}

TEST_F(MoneyTable, AnnualAndAverageRowsFromTwelveMonths)
{
    AddMonthEnds(2031, 1, 2031, 12);
    for (int i = 0; i < 12; ++i)
    {
        TRetireValuesTimePeriod* row = Months->Items(i);
        row->SetNeed(csClient, Money(1000));
        row->SetNeed(csSpouse, Money(500.01));
        // December has four cents more, so the year's total of 11 x 1000.01 + 1000.05 = 12000.16
        // does not divide evenly by twelve.
        const Currency income = i == 11 ? Money(1000.05) : Money(1000.01);
        // The balance falls by 100 a month to 8800 in December, the one the year must show.
        row->AddAccount(Savings.get(), rartUnrestrictedNeed, income, Currency(), income, Currency(),
                        Money(10000 - 100 * (i + 1)), nullptr);
        row->AddIgnoredIncome(Pension.get(), Money(1));
        row->SetNewSavingsBalance(Money(50));
    }
    const std::unique_ptr<TRetireValuesTimePeriods> annual = YearOfTheTwelveMonths();
    TRetireValuesTimePeriod* year = annual->Items(0);

    EXPECT_EQ(year->NumberOfMonths(), 12);
    EXPECT_EQ(year->Date(), MonthEnd(2031, 12));
    EXPECT_EQ(year->BalanceByAccount(Savings.get()), Money(8800));   // December's
    EXPECT_EQ(year->GetTotalIncome({}, {}, rittAfterTax, {}), Money(12000.16));
    EXPECT_EQ(year->Need(csSpouse), Money(6000.12));
    EXPECT_EQ(year->IgnoredIncome(), Money(12));
    EXPECT_EQ(year->NewSavingsBalance(), Money(50));   // copied, not added
    // Summing does not touch the reciprocal; averaging sets it, as seen below.
    EXPECT_DOUBLE_EQ(year->Reciprocal(), 1.0);

    TRetireValuesTimePeriods averages(rmtMonthlyAverage, &Home.Mgr, SideFund.get());
    averages.SetCount(1);
    TRetireValuesTimePeriod* average = averages.Items(0);
    // The average starts as a copy of the year, so the year row itself stays as it is.
    average->Assign(*year);
    average->AverageValues(12);
    // 12000.16 / 12 is 1000.0133 and is rounded to the cent.
    EXPECT_EQ(average->GetTotalIncome({}, {}, rittAfterTax, {}), Money(1000.01));
    EXPECT_EQ(average->GetTotalIncome({}, {}, rittPreTax, {}), Money(1000.01));
    EXPECT_EQ(average->Need(csClient), Money(1000));
    EXPECT_EQ(average->Need(csSpouse), Money(500.01));
    // Averaging divides incomes and needs. The balance is a closing figure, not a sum over months,
    // and is left alone.
    EXPECT_EQ(average->BalanceByAccount(Savings.get()), Money(8800));
    EXPECT_EQ(average->IgnoredIncome(), Money(12));   // not averaged
    EXPECT_DOUBLE_EQ(average->Reciprocal(), 1.0 / 12);

    // The reciprocal is not copied.
    TRetireValuesTimePeriod copy(&Home.Mgr);
    // Assign copies the averaged amounts, but the copy counts as a plain row with a reciprocal of
    // 1.
    copy.Assign(*average);
    EXPECT_DOUBLE_EQ(copy.Reciprocal(), 1.0);
    EXPECT_EQ(copy.GetTotalIncome({}, {}, rittAfterTax, {}), Money(1000.01));
}

// The summaries make each average row in one pass (AssignAveraged): it must
// hold what a copy of the row then averaged holds, figure for figure, with
// records of one, two and more request types, tiers, a second record of an
// account, transfers, ignored income and the need's parts, into a row that
// held records before, for every count of periods (none or fewer too); and
// its kept totals those of its records.
TEST_F(MoneyTable, AnAverageRowMadeInOnePassHoldsWhatACopyAveragedHolds)
{
    AddMonthEnds(2031, 12, 2031, 12);
    // The one row all averages are made from. It must not change, as it is used again for each
    // count.
    TRetireValuesTimePeriod& from = *Months->Items(0);
    // Odd cents throughout: most amounts do not divide evenly, so a difference in where or how
    // often rounding happens shows in the raw figures.
    from.SetNeed(csClient, Money(12345.67));
    from.SetNeed(csSpouse, Money(6000.01));
    from.BudgetItems().Add(rbpEssential, rbcHousing, rbdMortage, u"Rent"_s, Money(10800.05));
    from.CustomExpenses().Add(7, cettTaxed, Money(1234.57));
    TTaxBracketTiers tiers;
    tiers.Add(22, 12, Money(500.03), Money(68.11));
    // Savings has one type, Social Security two and the pension three, followed by a transfer with
    // tiers. That covers the ways a record holds its entries.
    from.AddAccount(Savings.get(), rartRequired, Money(1000.07), Money(800.03), Money(700.01), Money(200.05),
                    Money(1000), nullptr);
    from.AddAccount(SS.get(), rartRequired, Money(333.33), Currency(), Money(333.33), Currency(), Money(5), nullptr);
    from.AddAccount(SS.get(), rartRestrictedNeed, Money(10.01), Money(5), Money(4.99), Money(5.01), Money(5), nullptr);
    const TRetireAccountRequestType three[] = {rartRequired, rartUnrestrictedNeed, rartRMDRequirements};
    for (const TRetireAccountRequestType type : three)
        from.AddAccount(Pension.get(), type, Money(99.99), Money(50.5), Money(40.4), Money(49.49), Money(7), nullptr);
    from.AddAccount(SpouseSavings.get(), rartTransfer, Money(77.77), Money(77.77), Money(60.06), Currency(),
                    Money(2), &tiers);
    // A second record of the same account. It has to stay a record of its own in the average.
    from.Accounts().Add(Savings.get())->AddActValues(rartRequired, Money(0.05), Currency(), Money(0.05), Currency(),
                                                    Money(3));
    from.Accounts().Transfers().AddWithdrawal(Savings.get(), Pension.get(), Currency(), Money(10), from.Date());
    from.AddIgnoredIncome(Pension.get(), Money(1.11));
    from.SetNewSavingsBalance(Money(50));
    from.SetNewSavingsIncome(Money(4.44));
    from.SetMonthlyRate(1.0042);

    // Every figure of a row: need, records with their entries and tiers,
    // the kept totals, and the rest.
    auto figures = [](const TRetireValuesTimePeriod& aRow) {
        // Whole numbers throughout, so the comparison is exact and needs no tolerance.
        std::vector<long long> out;
        auto money = [&out](Currency aValue) { out.push_back(aValue.Raw()); };
        money(aRow.Need(csClient));
        money(aRow.Need(csSpouse));
        money(aRow.TotalNeed());
        money(aRow.CustomExpenses().TotalExpense());
        out.push_back(aRow.NumberOfMonths());
        for (const TRetireAccountIncome* record : aRow.Accounts())
        {
            // The address identifies the account; both rows name the same account objects, so
            // equal accounts give equal numbers.
            out.push_back(reinterpret_cast<std::intptr_t>(record->Account()));
            money(record->Balance());
            for (const TRetireActTaxInfo& info : record->CashFlowTypes())
            {
                out.push_back(info.RequestType());
                money(info.PreTaxIncome());
                money(info.TaxableIncome());
                money(info.TaxableAfterTaxIncome());
                money(info.NonTaxableIncome());
            }
            out.push_back(record->TaxTiers().Count());
            money(record->TaxesPaidByBrackets(22, 12));
        }
        for (const TRetireIncomeTaxType taxType : {rittPreTax, rittAfterTax})
        {
            money(aRow.GetTotalIncome({}, {}, taxType, {}));
            money(aRow.GetTotalIncome({}, {rartTransfer, rartGuaranteedAdj}, taxType, {}));
            money(aRow.GetTotalIncome({rartRestrictedNeed, rartRMDRequirements}, {}, taxType, {}));
        }
        out.push_back(aRow.Accounts().Transfers().Count());
        money(aRow.IgnoredIncome());
        money(aRow.NewSavingsBalance());
        money(aRow.NewSavingsIncome());
        // The bits of the doubles are compared: the two ways must come to the very same value, not
        // just a close one.
        out.push_back(std::bit_cast<long long>(aRow.MonthlyRate()));
        out.push_back(std::bit_cast<long long>(aRow.Reciprocal()));
        return out;
    };
    // From a year down to a single period, and then counts for which averaging does nothing, where
    // both ways must give a plain copy.
    for (const int count : {12, 7, 3, 1, 0, -2})
    {
        SCOPED_TRACE(count);
        // Rows that held other records before, as a summary's rows do from
        // the projection before.
        TRetireValuesTimePeriod copied(&Home.Mgr);
        TRetireValuesTimePeriod made(&Home.Mgr);
        for (TRetireValuesTimePeriod* row : {&copied, &made})
        {
            // Accounts and tiers that differ from those the source has at the same positions, so
            // leftovers would be seen.
            row->AddAccount(SpouseSavings.get(), rartRequired, Money(5), Currency(), Money(5), Currency(), Money(1),
                            &tiers);
            row->AddAccount(Savings.get(), rartRestrictedNeed, Money(6), Currency(), Money(6), Currency(), Money(1),
                            nullptr);
        }
        copied.Assign(from);
        copied.AverageValues(count);
        made.AssignAveraged(from, count);
        EXPECT_EQ(figures(made), figures(copied));
        // The totals are set in the same pass as the records and must match the entries after
        // rounding, not the rounded total of the source.
        for (const TRetireIncomeTaxType taxType : {rittPreTax, rittAfterTax})
            EXPECT_EQ(made.GetTotalIncome({}, {}, taxType, {}), IncomeOfRecords(made.Accounts(), {}, {}, taxType));
        if (count > 1)   // the averaging did something
            EXPECT_NE(made.GetTotalIncome({}, {}, rittPreTax, {}), from.GetTotalIncome({}, {}, rittPreTax, {}));
    }
}

// A count of zero or less would mean dividing by nothing. The row keeps its amounts and its
// reciprocal of 1.
TEST_F(MoneyTable, AverageByNoPeriodsChangesNothing)
{
    for (int count : {0, -1, -12})
    {
        SCOPED_TRACE(count);
        TRetireValuesTimePeriod row(&Home.Mgr);
        row.SetNeed(csClient, Money(900));
        AddIncome(row, Savings.get(), rartRequired, Money(600));
        row.AverageValues(count);
        EXPECT_EQ(row.Need(csClient), Money(900));
        EXPECT_EQ(row.GetTotalIncome({}, {}, rittAfterTax, {}), Money(600));
        EXPECT_DOUBLE_EQ(row.Reciprocal(), 1.0);
    }
}

TEST_F(MoneyTable, SideFundShareOfAnAveragedRowIsPerMonth)
{
    // Two deposits in 2031 and one in the following January, so month, year and everything give
    // different sums.
    SideFund->RecordDeposit(Savings.get(), rartUnrestrictedNeed, Money(150), MonthEnd(2031, 3));
    SideFund->RecordDeposit(Savings.get(), rartUnrestrictedNeed, Money(1000), MonthEnd(2031, 9));
    SideFund->RecordDeposit(Savings.get(), rartUnrestrictedNeed, Money(77), MonthEnd(2032, 1));   // next year
    AddMonthEnds(2031, 9, 2031, 9);
    AddIncome(*Months->Items(0), Savings.get(), rartUnrestrictedNeed, Money(500));
    // A monthly row takes the deposits of its own month, here September's 1000.
    EXPECT_EQ(Months->Items(0)->SideFundShareForAct(Savings.get(), {}, {}), Money(1000));

    TRetireValuesTimePeriods averages(rmtMonthlyAverage, &Home.Mgr, SideFund.get());
    averages.SetCount(1);
    TRetireValuesTimePeriod* average = averages.Items(0);
    // The same row copied into a table of averages covers its whole year: 150 + 1000. The table's
    // kind decides this, not the row's date alone.
    average->Assign(*Months->Items(0));
    EXPECT_EQ(average->SideFundShareForAct(Savings.get(), {}, {}), Money(1150));   // the year's deposits
    average->AverageValues(12);
    // The share is read from the side fund at each call and then multiplied by the reciprocal:
    // 1150 / 12 = 95.83. With the row's own 500 / 12 = 41.67 this gives the income below.
    EXPECT_EQ(average->SideFundShareForAct(Savings.get(), {}, {}), Money(95.83));
    EXPECT_EQ(average->IncomeByAccount(Savings.get(), {}, {}, rittAfterTax, true), Money(41.67 + 95.83));
}

TEST_F(MoneyTable, ClearEmptiesTheRowsAccountsButKeepsTransfers)
{
    TRetireValuesTimePeriod* row = AddRow(MonthEnd(2030, 4));
    row->SetNeed(csClient, Money(10));
    AddIncome(*row, Savings.get(), rartRequired, Money(600), Money(100));
    row->AddIgnoredIncome(Savings.get(), Money(5));
    row->SetNewSavingsBalance(Money(7));
    row->SetNewSavingsIncome(Money(8));
    // Kept apart from the records, and expected to be still there after Clear.
    row->Accounts().Transfers().AddWithdrawal(Savings.get(), Pension.get(), Currency(), Money(1), row->Date());

    row->Clear();
    EXPECT_EQ(row->Accounts().Count(), 0);
    EXPECT_EQ(row->IgnoredIncome(), Currency());
    EXPECT_EQ(row->NewSavingsBalance(), Currency());
    EXPECT_EQ(row->NewSavingsIncome(), Currency());
    // The need goes as well, not just the accounts.
    EXPECT_EQ(row->TotalNeed(), Currency());
    EXPECT_EQ(row->Accounts().Transfers().Count(), 1);
}

// Everything a row answers, as text: two rows with the same text are the
// same to every reader of the table.
QString RowText(const TRetireValuesTimePeriod& aRow)
{
    // For the lists of a row this writes the number of entries, not their amounts; the test that
    // compares amounts adds them itself.
    QString text =
        QStringLiteral("date %1 year %2 month %3 calendar %4 leap %5 days %6 months %7 eoy %8 status %9 %10\n")
            .arg(aRow.Date())
            .arg(aRow.Year())
            .arg(aRow.Month())
            .arg(aRow.CalendarMonth())
            .arg(aRow.LeapYear())
            .arg(aRow.Days())
            .arg(aRow.NumberOfMonths())
            .arg(aRow.EOYDate())
            .arg(aRow.IncomeStatus())
            .arg(aRow.RetireStatus().Contains(csClient) * 1 + aRow.RetireStatus().Contains(csSpouse) * 2);
    // Per person: ages, required distribution, life and retirement, and the need.
    for (const TClientSpouse cs : {csClient, csSpouse})
        text += QStringLiteral("person %1 age %2 eoy %3 rmd %4 alive %5 living %6 retired %7 need %8\n")
                    .arg(cs)
                    .arg(aRow.Age(cs))
                    .arg(aRow.EOYAge(cs))
                    .arg(aRow.RMDRequired(cs))
                    .arg(aRow.Alive(cs))
                    .arg(aRow.LivingStatus(cs))
                    .arg(aRow.YearsRetired(cs))
                    .arg(aRow.Need(cs).ToString());
    text += QStringLiteral("budget %1 expenses %2 total %3 accounts %4 transfers %5 rates %6 %7 ignored %8\n")
                .arg(aRow.BudgetItems().Count())
                .arg(aRow.CustomExpenses().Count())
                .arg(aRow.TotalNeed().ToString())
                .arg(aRow.Accounts().Count())
                .arg(aRow.Accounts().Transfers().Count())
                .arg(aRow.Accounts().TaxRates().Count())
                .arg(aRow.Accounts().WithdrawalRates().Count())
                .arg(aRow.IgnoredIncomes().Count());
    text += QStringLiteral("new savings %1 %2 rate %3 reciprocal %4\n")
                .arg(aRow.NewSavingsBalance().ToString(), aRow.NewSavingsIncome().ToString())
                .arg(aRow.MonthlyRate())
                .arg(aRow.Reciprocal());
    return text;
}

// A table keeps the rows it cleared or cut off and appends them again, for
// a projection lays the same table out on every run: whatever the last run
// left in such a row, it comes back as a new row would.
TEST_F(MoneyTable, ARowAppendedAgainAfterClearOrCutIsANewRow)
{
    // Put on a record below so that the row has tax and withdrawal rates to forget.
    TTaxBracketTiers tiers;
    tiers.Add(22, 12, Money(500), Money(68));
    // Leaves a value other than that of a new row in each field it sets, so whatever is not reset
    // shows up in the text of the row.
    auto fillEveryField = [&](TRetireValuesTimePeriod& aRow) {
        aRow.SetDays(31);
        aRow.SetNumberOfMonths(12);
        for (const TClientSpouse cs : {csClient, csSpouse})
        {
            aRow.SetAge(cs, 71.5);
            aRow.SetEOYAge(cs, 71.9);
            aRow.SetRMDRequired(cs, true);
            aRow.SetAlive(cs, true);
            aRow.SetLivingStatus(cs, rlsSpouseAlone);
            aRow.SetYearsRetired(cs, 3.25);
            aRow.SetNeed(cs, Money(2500));
        }
        aRow.SetEOYDate(EncodeDate(2030, 12, 31));
        aRow.BudgetItems().Add(rbpEssential, rbcHousing, rbdMortage, u"Rent"_s, Money(900));
        aRow.CustomExpenses().Add(-1, cettNotTaxed, Money(25000));
        aRow.AddAccount(Savings.get(), rartUnrestrictedNeed, Money(900), Money(900), Money(780), Money(0), Money(5000),
                        &tiers);
        aRow.Accounts().Transfers().AddWithdrawal(Savings.get(), Pension.get(), Currency(), Money(1), aRow.Date());
        aRow.AddIgnoredIncome(SS.get(), Money(5));
        aRow.SetNewSavingsBalance(Money(7));
        aRow.SetNewSavingsIncome(Money(8));
        aRow.SetMonthlyRate(1.004);
        // Run last: it sets the reciprocal to a quarter, another field that a reused row must not
        // keep.
        aRow.AverageValues(4);
    };

    // The statuses differ from row to row and from those the old rows had.
    auto threeMonthEnds = [](TRetireValuesTimePeriods& aTable) {
        aTable.Add(MonthEnd(2031, 5), {csSpouse}, itpSurvivor);
        aTable.Add(MonthEnd(2031, 6), {csClient, csSpouse}, itpBothRetired);
        aTable.Add(MonthEnd(2031, 7), {}, itpFirstRetired);
    };
    // TakeRowsOff shortens the table, and AppendRows fills it again. AppendRows also runs on a new
    // table, which gives the expected rows.
    struct Case
    {
        const char* Name;
        int Kept;   // rows left by TakeRowsOff
        std::function<void(TRetireValuesTimePeriods&)> TakeRowsOff;
        std::function<void(TRetireValuesTimePeriods&)> AppendRows;
        bool PutsBackYears = false;   // AppendRows gives the year index too
    };
    // The facts of three rows of an earlier generation, as the need model
    // puts them back.
    auto laidOutFacts = [] {
        // Made-up figures that need not fit together. What matters is that they differ from row to
        // row and arrive as given.
        std::vector<TRetireIncomeNeedFacts> rows(3);
        for (int i = 0; i < 3; ++i)
        {
            TRetireIncomeNeedFacts& f = rows[static_cast<std::size_t>(i)];
            f.Date = MonthEnd(2031, 5 + i);
            f.Year = 2031;
            f.Month = static_cast<Word>(5 + i);
            // TMonth counts from zero while Month counts from one, so May is 5 above and 4 here.
            f.CalendarMonth = static_cast<TMonth>(4 + i);
            f.Days = i == 0 ? 0 : 30 + i;
            f.Age = {66.25 + i / 12.0, 64.5 + i / 12.0};
            f.EOYAge = {66.9, 65.1};
            f.EOYDate = EncodeDate(2031, 12, 31);
            f.RMDRequired = {i == 2, false};
            f.Alive = {true, i < 2};
            f.LivingStatus = {i < 2 ? rlsBothAlive : rlsClientAlone, i < 2 ? rlsBothAlive : rlsSpouseAlone};
            f.RetireStatus = i == 0 ? TRetirementStatusSet{csClient} : TRetirementStatusSet{csClient, csSpouse};
            f.YearsRetired = {0.5 + i / 12.0, i / 12.0};
            f.IncomeStatus = i == 2 ? itpSurvivor : itpBothRetired;
        }
        return rows;
    };
    // Rows can come back by date, by facts one at a time, as a whole set of facts with its year
    // index, or without a date. Putting back a whole set sets the number of rows itself, whether
    // the table was longer or shorter before.
    const std::vector<Case> cases = {
        {"cleared, then month ends as the need model adds them", 0,
         [](TRetireValuesTimePeriods& aTable) { aTable.Clear(); }, threeMonthEnds},
        {"cleared, then the rows of an earlier generation one by one", 0,
         [](TRetireValuesTimePeriods& aTable) { aTable.Clear(); },
         [&](TRetireValuesTimePeriods& aTable) {
             for (const TRetireIncomeNeedFacts& f : laidOutFacts())
                 aTable.AddLaidOut(f);
         }},
        {"an earlier generation put back whole", 0, [](TRetireValuesTimePeriods&) {},
         [&](TRetireValuesTimePeriods& aTable) { aTable.PutBackLaidOut(laidOutFacts(), {{2031, 0, 2}}); }, true},
        {"an earlier generation put back over a longer table", 0,
         [](TRetireValuesTimePeriods& aTable) { aTable.Add(MonthEnd(2030, 4), {csClient}, itpFirstRetired); },
         [&](TRetireValuesTimePeriods& aTable) { aTable.PutBackLaidOut(laidOutFacts(), {{2031, 0, 2}}); }, true},
        {"an earlier generation put back over a shorter table", 0,
         [](TRetireValuesTimePeriods& aTable) { aTable.SetCount(1); },
         [&](TRetireValuesTimePeriods& aTable) { aTable.PutBackLaidOut(laidOutFacts(), {{2031, 0, 2}}); }, true},
        {"cleared, then rows without date as the summaries add them", 0,
         [](TRetireValuesTimePeriods& aTable) { aTable.Clear(); },
         [](TRetireValuesTimePeriods& aTable) { aTable.SetCount(aTable.Count() + 3); }},
        {"cut to one row, then month ends", 1, [](TRetireValuesTimePeriods& aTable) { aTable.SetCount(1); },
         threeMonthEnds},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Months->Clear();
        AddMonthEnds(2030, 1, 2030, 3);
        // The addresses of the three rows; they tell later whether a row is an old one used again.
        std::vector<const TRetireValuesTimePeriod*> used;
        for (TRetireValuesTimePeriod* row : *Months)
        {
            fillEveryField(*row);
            used.push_back(row);
        }

        c.TakeRowsOff(*Months);
        // Where a whole generation is put back the table is not emptied first, so the number of
        // rows left says nothing in those cases.
        if (!c.PutsBackYears)
            ASSERT_EQ(Months->Count(), c.Kept);
        c.AppendRows(*Months);
        // The same rows in a table that never had others.
        TRetireValuesMonthlyMonies fresh(&Home.Mgr, SideFund.get());
        // The kept row matters to the rows after it, since the days of a row depend on what stands
        // before it; the row itself is not compared.
        if (c.Kept > 0)
            fresh.Add(MonthEnd(2030, 1), {csClient, csSpouse}, itpBothRetired);
        c.AppendRows(fresh);

        ASSERT_EQ(Months->Count(), fresh.Count());
        // Makes sure the loop below has something to compare.
        ASSERT_GT(Months->Count(), c.Kept);
        int reused = 0;
        for (int i = c.Kept; i < Months->Count(); ++i)
        {
            const TRetireValuesTimePeriod* row = Months->Items(i);
            // A comparison adds 0 or 1. In the case cut to one row two old rows are waiting and
            // three are appended, so two are used again and the third is new.
            reused += std::find(used.begin(), used.end(), row) != used.end();
            EXPECT_EQ(RowText(*row).toStdString(), RowText(*fresh.Items(i)).toStdString()) << i;
            EXPECT_EQ(row->Config(), Months->Config()) << i;
        }
        // The rows appended are the ones taken off, not new ones.
        EXPECT_EQ(reused, std::min<int>(Months->Count() - c.Kept, static_cast<int>(used.size()) - c.Kept));
        // The table notes these dates as rows are added, so they too must not remember the rows
        // taken off.
        EXPECT_EQ(Months->ClientRetiredDate(), fresh.ClientRetiredDate());
        EXPECT_EQ(Months->SpouseRetiredDate(), fresh.SpouseRetiredDate());
        if (c.PutsBackYears)
        {
            // One calendar year covering the three rows, as passed in with the facts.
            ASSERT_EQ(Months->AnnualIndexes().Count(), 1);
            EXPECT_EQ(Months->AnnualIndexes().Items(0)->Year(), 2031);
            EXPECT_EQ(Months->AnnualIndexes().Items(0)->StartIdx(), 0);
            EXPECT_EQ(Months->AnnualIndexes().Items(0)->EndIdx(), 2);
        }
    }
}

// A row makes its transfers, rate lists, ignored incomes, budget lines and
// custom expenses when first filled, and keeps them, emptied, when it is
// laid out again: a copy, an average or a sum into a row gives what it
// gives into a row that never had any, whichever of the two has them.
TEST_F(MoneyTable, ARowCopiedAveragedOrSummedIntoHoldsTheSameWhateverItHeldBefore)
{
    // Two brackets with two rates, so that a full row has more than one rate to compare.
    TTaxBracketTiers tiers;
    tiers.Add(22, 12, Money(500), Money(68));
    tiers.Add(24, 15, Money(200), Money(30));
    // aShift separates the amounts of the old contents from those of the source. Without aLists
    // the row gets a need and one income, and its other lists are never filled.
    auto fill = [&](TRetireValuesTimePeriod& aRow, int aShift, bool aLists) {
        aRow.SetNeed(csClient, Money(3000 + aShift));
        AddIncome(aRow, Savings.get(), rartRequired, Money(1200 + aShift), Money(9000));
        if (!aLists)
            return;
        aRow.BudgetItems().Add(rbpEssential, rbcHousing, rbdMortage, u"Rent"_s, Money(900 + aShift));
        aRow.CustomExpenses().Add(7, cettTaxed, Money(25 + aShift));
        aRow.AddAccount(Pension.get(), rartRestrictedNeed, Money(300), Money(300), Money(260), Money(0), Money(4000),
                        &tiers);
        aRow.Accounts().Transfers().AddWithdrawal(Savings.get(), Pension.get(), Currency(), Money(40 + aShift),
                                                  aRow.Date());
        aRow.AddIgnoredIncome(SS.get(), Money(5 + aShift));
    };
    // RowText counts the entries of the lists; here come the amounts, the rates and the totals
    // derived from them.
    auto figures = [&](const TRetireValuesTimePeriod& aRow) {
        QString text = RowText(aRow);
        text += u"budget %1 expenses %2 ignored %3 from ss %4 from savings %5 shortfall %6 balance %7\n"_s.arg(
            aRow.BudgetedNeed().ToString(), aRow.CustomExpenses().TotalExpense().ToString(),
            aRow.IgnoredIncome().ToString(), aRow.IgnoredIncomes().IncomeFromAct(SS.get()).ToString(),
            aRow.IncomeByAccount(Savings.get(), {}, {}, rittAfterTax, true).ToString(), aRow.Shortfall().ToString(),
            aRow.TotalBalance().ToString());
        for (int i = 0; i < aRow.Accounts().TaxRates().Count(); ++i)
            text += u"rate %1\n"_s.arg(aRow.Accounts().TaxRates().Values(i));
        for (int i = 0; i < aRow.Accounts().WithdrawalRates().Count(); ++i)
            text += u"withdrawal rate %1\n"_s.arg(aRow.Accounts().WithdrawalRates().Values(i));
        return text.toStdString();
    };

    // New has held nothing, Filled still holds everything, LaidOutAgain was reset to its facts,
    // and Cleared was emptied but kept its transfers.
    enum class TBefore { New, Filled, LaidOutAgain, Cleared };
    enum class TOp { Assign, AssignAveraged, AddPeriod };
    struct Case
    {
        const char* Name;
        TBefore Before;
        bool SourceLists;
        TOp Op;
    };
    // A sum adds to what the row holds, and a cleared row keeps its
    // transfers: those are summed only into rows laid out again.
    const Case cases[] = {
        {"copy of a plain row into a new row", TBefore::New, false, TOp::Assign},
        {"copy of a plain row into a filled row", TBefore::Filled, false, TOp::Assign},
        {"copy of a plain row into a row laid out again", TBefore::LaidOutAgain, false, TOp::Assign},
        {"copy of a plain row into a cleared row", TBefore::Cleared, false, TOp::Assign},
        {"copy of a full row into a new row", TBefore::New, true, TOp::Assign},
        {"copy of a full row into a filled row", TBefore::Filled, true, TOp::Assign},
        {"copy of a full row into a row laid out again", TBefore::LaidOutAgain, true, TOp::Assign},
        {"average of a plain row into a filled row", TBefore::Filled, false, TOp::AssignAveraged},
        {"average of a plain row into a cleared row", TBefore::Cleared, false, TOp::AssignAveraged},
        {"average of a full row into a new row", TBefore::New, true, TOp::AssignAveraged},
        {"average of a full row into a filled row", TBefore::Filled, true, TOp::AssignAveraged},
        {"sum of a plain row into a row laid out again", TBefore::LaidOutAgain, false, TOp::AddPeriod},
        {"sum of a full row into a new row", TBefore::New, true, TOp::AddPeriod},
        {"sum of a full row into a row laid out again", TBefore::LaidOutAgain, true, TOp::AddPeriod},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TRetireValuesMonthlyMonies sources(&Home.Mgr, SideFund.get());
        // In another table and month than the targets, so a date taken over or left alone can be
        // told apart.
        TRetireValuesTimePeriod* source = sources.Add(MonthEnd(2031, 2), {csClient, csSpouse}, itpBothRetired);
        fill(*source, 0, c.SourceLists);
        TRetireValuesMonthlyMonies fresh(&Home.Mgr, SideFund.get());
        // The same operation on a row that never held anything gives the expected result.
        TRetireValuesTimePeriod* expected = fresh.Add(MonthEnd(2031, 3), {csClient, csSpouse}, itpBothRetired);

        TRetireValuesMonthlyMonies rows(&Home.Mgr, SideFund.get());
        TRetireValuesTimePeriod* row = rows.Add(MonthEnd(2031, 3), {csClient, csSpouse}, itpBothRetired);
        // The old contents have the lists filled even when the source has none; that is where
        // something could be left behind.
        if (c.Before != TBefore::New)
            fill(*row, 100, true);
        // The facts come from the untouched row, so both targets have the same date and statuses
        // before the operation.
        if (c.Before == TBefore::LaidOutAgain)
            row->ResetTo(expected->LaidOutFacts());
        if (c.Before == TBefore::Cleared)
            row->Clear();

        // Both rows go through the identical call, so the one difference between them is what they
        // held before.
        for (TRetireValuesTimePeriod* target : {row, expected})
        {
            switch (c.Op)
            {
            case TOp::Assign:
                target->Assign(*source);
                break;
            case TOp::AssignAveraged:
                target->AssignAveraged(*source, 3);
                break;
            case TOp::AddPeriod:
                target->AddPeriod(*source);
                break;
            }
        }
        EXPECT_EQ(figures(*row), figures(*expected));
        // The source is left as it was.
        TRetireValuesMonthlyMonies again(&Home.Mgr, SideFund.get());
        // Built the way the source was built, to show that the operation left the source itself
        // unchanged.
        TRetireValuesTimePeriod* copy = again.Add(MonthEnd(2031, 2), {csClient, csSpouse}, itpBothRetired);
        fill(*copy, 0, c.SourceLists);
        EXPECT_EQ(figures(*source), figures(*copy));
    }
}

// ------------------------------------------------------------ whole table

TEST_F(MoneyTable, TotalShortfallWithAndWithoutExcess)
{
    // The first row is short by 0.05, which is within the tolerance and counts as zero.
    const double needs[] = {100, 100, 0, 30};
    const double incomes[] = {99.95, 0, 50, 0};   // shortfalls 0, 100, -50, 30
    for (int i = 0; i < 4; ++i)
    {
        TRetireValuesTimePeriod* row = AddRow(MonthEnd(2030, 4 + i));
        row->SetNeed(csClient, Money(needs[i]));
        if (incomes[i] > 0)
            AddIncome(*row, Savings.get(), rartRequired, Money(incomes[i]));
    }
    // Without the excess the rows give 0 + 100 + 30; with it the third row's surplus of 50 is
    // taken off.
    EXPECT_EQ(Months->GetTotalShortfall(false), Money(130));
    EXPECT_EQ(Months->GetTotalShortfall(true), Money(80));
    // Row 0 has less income than need, but its shortfall is zero, so the first one is row 1.
    EXPECT_EQ(Months->FirstShortfallIdx(), 1);
    EXPECT_EQ(Months->GrossIncome(), Money(149.95));
    struct Range
    {
        int Start;
        int End;
        bool Expected;
    };
    // Both ends of a range are included. A surplus is no shortfall, and a range that ends before
    // it starts holds none.
    for (const Range& r :
         {Range{0, 0, false}, Range{2, 2, false}, Range{2, 3, true}, Range{3, 2, false}, Range{0, 3, true}})
    {
        SCOPED_TRACE(testing::Message() << r.Start << ".." << r.End);
        EXPECT_EQ(Months->HasShortfallInRange(r.Start, r.End), r.Expected);
    }
}

TEST_F(MoneyTable, FirstShortfallIsMinusOneWhenTheNeedIsMet)
{
    for (int i = 0; i < 3; ++i)
        AddIncome(*AddRow(MonthEnd(2030, 4 + i)), Savings.get(), rartRequired, Money(10));
    // The rows have income and no need, so there is a surplus of 10 in each. It never counts as a
    // shortfall, but it lowers the total to -30 when the excess is included.
    EXPECT_EQ(Months->FirstShortfallIdx(), -1);
    EXPECT_EQ(Months->GetTotalShortfall(false), Currency());
    EXPECT_EQ(Months->GetTotalShortfall(true), Money(-30));
}

TEST_F(MoneyTable, WhatTheTableHolds)
{
    // Three bare rows: the answers start out false and turn true one after the other as the rows
    // are filled.
    AddMonthEnds(2030, 4, 2030, 6);
    EXPECT_FALSE(Months->HasCustomExpenses());
    EXPECT_FALSE(Months->HasSidefundIncome());
    EXPECT_FALSE(Months->HasSideFundBalance());
    EXPECT_FALSE(Months->ActHasBalance(csClient, ratSavings));

    // A side-fund transfer is no side-fund income.
    AddIncome(*Months->Items(0), SideFund.get(), rartTransfer, Money(25));
    EXPECT_FALSE(Months->HasSidefundIncome());
    // Another request type than the transfer above, and with a balance, so both side-fund answers
    // change here.
    AddIncome(*Months->Items(1), SideFund.get(), rartUnrestrictedNeed, Money(25), Money(75));
    EXPECT_TRUE(Months->HasSidefundIncome());
    EXPECT_TRUE(Months->HasSideFundBalance());
    Months->Items(2)->CustomExpenses().Add(7, cettTaxed, Money(12));
    EXPECT_TRUE(Months->HasCustomExpenses());

    // Accounts answer for the table by their own month records.
    Months->Items(2)->Accounts().UpdateBalance(Savings.get(), Money(10));
    // The balance comes from the row's records; the spouse's account of the same type has none and
    // must not be confused with it.
    EXPECT_TRUE(Months->ActHasBalance(csClient, ratSavings));
    EXPECT_FALSE(Months->ActHasBalance(csSpouse, ratSavings));
    EXPECT_FALSE(Months->ActHasIncome(csClient, ratSavings));
    // The table itself is not changed between the two answers: what makes the income known is the
    // distribution in the account's own month record.
    Savings->MonthlyValues()
        .AddMonth(1.0, Currency(), Money(100), 65, MonthEnd(2030, 5))
        ->SetDistNoBalanceAdj(rartRequired, Money(5));
    EXPECT_TRUE(Months->ActHasIncome(csClient, ratSavings));
}

TEST_F(MoneyTable, SetCountCutsOrAppendsRowsWithoutDate)
{
    // Appends rows that have neither date nor status, to be filled by an Assign or a sum.
    Months->SetCount(3);
    ASSERT_EQ(Months->Count(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Months->Items(i)->Date(), 0);
        EXPECT_EQ(Months->Items(i)->Days(), 0);
        EXPECT_TRUE(Months->Items(i)->RetireStatus().IsEmpty());
        EXPECT_EQ(Months->Items(i)->IncomeStatus(), itpFirstRetired);
    }
    TRetireValuesTimePeriod* first = Months->Items(0);
    // Cutting removes rows from the end, so the first row is still the same object.
    Months->SetCount(1);
    EXPECT_EQ(Months->Count(), 1);
    EXPECT_EQ(Months->Items(0), first);
    // A negative count is taken as zero.
    Months->SetCount(-4);
    EXPECT_EQ(Months->Count(), 0);
}

// ------------------------------------------------- rate of return per row

TEST_F(MoneyTable, RetireRateGivesEachRowTheGrowthOfItsDays)
{
    // A first retirement date that is not a month end makes a short second row.
    const TDateTime dates[] = {EncodeDate(2030, 3, 15), MonthEnd(2030, 3), MonthEnd(2030, 4),
                               MonthEnd(2030, 5),       MonthEnd(2032, 1), MonthEnd(2032, 2)};
    // The days of a row are counted as it is added, so the order of the dates matters.
    for (TDateTime d : dates)
        AddRow(d);
    Months->SetRetireRate(6);

    // The first row has no period before it and so no days; its factor is 0, not 1.
    EXPECT_EQ(Months->Items(0)->MonthlyRate(), 0);   // Days 0
    // May has 31 days: 1.06 to the power 31 / 365 is 1.004961.
    EXPECT_NEAR(Months->Items(3)->MonthlyRate(), 1.004961, 5e-7);
    for (int i = 1; i < Months->Count(); ++i)
    {
        const TRetireValuesTimePeriod* row = Months->Items(i);
        SCOPED_TRACE(testing::Message() << "row " << i << ", " << row->Days() << " days");
        // A year's growth is spread over the days of the row's own year, so the rows of 2032
        // divide by 366.
        const double yearDays = IsLeapYear(row->Year()) ? 366 : 365;
        EXPECT_NEAR(row->MonthlyRate(), std::pow(1.06, row->Days() / yearDays), 1e-12);
    }
    // From March 15 to March 31, the short row after a start in the middle of a month.
    EXPECT_EQ(Months->Items(1)->Days(), 16);
    // February of a leap year.
    EXPECT_EQ(Months->Items(5)->Days(), 29);
}

TEST_F(MoneyTable, RetireRateRefreshesTheRowsEvenWhenUnchanged)
{
    // Set while the table is still empty, so it has no row to work on.
    Months->SetRetireRate(6);
    AddMonthEnds(2030, 3, 2030, 5);
    EXPECT_EQ(Months->Items(1)->MonthlyRate(), 0);   // rows added after the rate was set

    // Close enough to count as the same rate, so the stored 6 stays exactly as it was. The factors
    // must be worked out all the same, because the rows arrived after the first call.
    Months->SetRetireRate(6.00001);   // the same rate within 0.0001
    EXPECT_EQ(Months->RetireRate(), 6);
    EXPECT_NEAR(Months->Items(1)->MonthlyRate(), std::pow(1.06, 30.0 / 365), 1e-12);

    // Before any rate the factors are 1.
    TRetireValuesMonthlyMonies fresh(&Home.Mgr, SideFund.get());
    fresh.Add(MonthEnd(2030, 3), {csClient}, itpBothRetired);
    fresh.Add(MonthEnd(2030, 4), {csClient}, itpBothRetired);
    // The rate is already zero here and the call must still fill in the factors: no growth means
    // 1, except for the first row, which has no days.
    fresh.SetRetireRate(0);
    EXPECT_EQ(fresh.Items(0)->MonthlyRate(), 0);
    EXPECT_EQ(fresh.Items(1)->MonthlyRate(), 1);
}

// -------------------------------------------------------------- year ranges

TEST_F(MoneyTable, IndexesOfACalendarYear)
{
    AddMonthEnds(2030, 3, 2032, 6);   // 2030: rows 0-9, 2031: 10-21, 2032: 22-27
    // 10 rows of 2030 from March on, 12 of 2031 and 6 of 2032.
    ASSERT_EQ(Months->Count(), 28);
    struct Case
    {
        int Year;
        int Start;
        int End;
    };
    const Case cases[] = {
        {2030, 0, 9},
        {2031, 10, 21},
        {2032, 22, 27},
        {2029, -7, -7},   // before the table: left as they were
        {std::numeric_limits<int>::min(), -7, -7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Year);
        // A value no index can have, so it shows whether the call wrote to it. Years before the
        // table must leave both numbers alone.
        int start = -7;
        int end = -7;
        Months->GetIndexesForYear(c.Year, start, end);
        EXPECT_EQ(start, c.Start);
        EXPECT_EQ(end, c.End);
    }
    int start = 0;
    int end = 0;
    // A year behind the last row raises an error, unlike one before the first. The extreme years
    // check that the arithmetic does not run over.
    EXPECT_THROW(Months->GetIndexesForYear(2033, start, end), EListError);
    EXPECT_THROW(Months->GetIndexesForYear(std::numeric_limits<int>::max(), start, end), EListError);

    EXPECT_EQ(Months->GetYearEndIndex(10, 2031), 21);
    // The start may also be a row of the year before; the answer is still the last row of the year
    // asked for.
    EXPECT_EQ(Months->GetYearEndIndex(9, 2031), 21);
    EXPECT_EQ(Months->GetYearEndIndex(21, 2031), 21);
    EXPECT_EQ(Months->GetYearEndIndex(27, 2032), 27);
    EXPECT_EQ(Months->GetStartOfYearIdx(2031), 10);
    // This lookup answers with -1 for a year the table lacks and raises nothing.
    EXPECT_EQ(Months->GetStartOfYearIdx(2040), -1);

    TRetireValuesMonthlyMonies empty(&Home.Mgr, SideFund.get());
    // Values other than the expected ones, so an empty table must really set the range to 0 and
    // -1, over which a loop runs not at all.
    start = 5;
    end = 5;
    empty.GetIndexesForYear(2030, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, -1);
}

TEST_F(MoneyTable, IndexesOfAShortFirstYear)
{
    // The first year has just two rows, so the second starts at row 2 and not at a multiple of
    // twelve.
    AddMonthEnds(2030, 11, 2031, 2);   // Nov, Dec, Jan, Feb
    int start = -1;
    int end = -1;
    Months->GetIndexesForYear(2030, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
    Months->GetIndexesForYear(2031, start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 3);
}

TEST_F(MoneyTable, ByYearFindsTheAnnualRow)
{
    AddMonthEnds(2030, 3, 2032, 6);
    TRetireValuesTimePeriods annual(rmtAnnualTotal, &Home.Mgr, SideFund.get());
    // A table without rows is asked first; it must answer null.
    EXPECT_EQ(annual.ByYear(2030), nullptr);
    annual.SetCount(3);
    // The last rows of their years, at 9, 21 and 27. The third is June 2032, so a year need not
    // end in December to be found.
    annual.Items(0)->Assign(*Months->Items(9));
    annual.Items(1)->Assign(*Months->Items(21));
    annual.Items(2)->Assign(*Months->Items(27));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(annual.ByYear(2030 + i), annual.Items(i));
    EXPECT_EQ(annual.ByYear(2029), nullptr);
    EXPECT_EQ(annual.ByYear(2033), nullptr);
}

TEST_F(MoneyTable, StartAndEndRowsOfRetirementYears)
{
    // Row 0 the retirement start, rows 1.. month ends from March 2030 (36 months).
    AddRow(EncodeDate(2030, 3, 15));
    AddMonthEnds(2030, 3, 2033, 2);
    // The retirement start and 36 month ends.
    ASSERT_EQ(Months->Count(), 37);
    struct Case
    {
        int Basis;
        int StartYear;
        int EndYear;
        int Start;
        int End;
    };
    // Under basis 1 a start year s begins at row 1 + 12s and an end year e closes at row 12e.
    // Years 2 to 5 thus start at 25 and would end at 60, which is cut to the last row, 36. A start
    // beyond the table gives -1 for both.
    const Case cases[] = {
        {1, 0, 1, 1, 12},   // the first twelve months
        {1, 1, 2, 13, 24},
        {1, 2, 5, 25, 36},   // the end limited to the table
        {1, 3, 4, -1, -1},   // beyond the table
        // A start year s opens calendar year s + 1, an end year e closes
        // calendar year e.
        {2, 0, 1, 1, 10},    // March .. December 2030
        {2, 1, 2, 11, 22},   // 2031
        {2, 3, 4, 35, 36},   // 2033: January and February
        {2, 4, 5, -1, -1},
        {3, 0, 1, -1, -1},   // no such basis
        {1, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), -1, -1},
        {2, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "basis " << c.Basis << ", years " << c.StartYear << ".." << c.EndYear);
        // Neither a valid index of this table nor the -1 for nothing found, so a call that writes
        // nothing is noticed.
        int start = 99;
        int end = 99;
        Months->GeStartEndIndexes(c.Basis, c.StartYear, c.EndYear, start, end);
        EXPECT_EQ(start, c.Start);
        EXPECT_EQ(end, c.End);
    }

    // Calendar years need a second row.
    TRetireValuesMonthlyMonies single(&Home.Mgr, SideFund.get());
    // With the retirement start as its single row the table has no month to take the first
    // calendar year from, and both indexes come back as -1.
    single.Add(EncodeDate(2030, 3, 15), {csClient}, itpBothRetired);
    int start = 99;
    int end = 99;
    single.GeStartEndIndexes(2, 0, 1, start, end);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
}

// ------------------------------------------------------ CommaText, ratios

TEST_F(MoneyTable, CommaTextWithoutAccounts)
{
    AddMonthEnds(2030, 3, 2030, 5);
    const QString text = Months->CommaText();
    const QStringList lines = text.split(u"\r\n"_s);
    // Each line ends in a line break, also the last, so splitting leaves an empty piece at the
    // end.
    ASSERT_EQ(lines.size(), 5);   // header, three rows, the empty rest after the last line end
    EXPECT_EQ(lines[0], u"Date,Days,Client's Age,Client Alive, Client Retired, Spouse's Age, Spouse Alive, "
                        u"Spouse Retire, Income Needed,Monthly ROR,Total Income,Shortfall,Total Need, Client Need, "
                        u"Spouse Need"_s);
    // Fourteen commas make fifteen fields, as many as the header names.
    EXPECT_EQ(lines[1].count(u','), 14);
    EXPECT_TRUE(lines[4].isEmpty());
}

TEST_F(MoneyTable, CommaTextListsAccountsByName)
{
    // Savings is added first, in the first row, and the pension in the second. The columns must
    // nevertheless be the same for both rows and sorted by name.
    TRetireValuesTimePeriod* first = AddRow(MonthEnd(2030, 3));
    first->SetAge(csClient, 65.0416);
    first->SetAlive(csClient, true);
    first->SetAlive(csSpouse, true);
    first->SetNeed(csClient, Money(1000));
    AddIncome(*first, Savings.get(), rartUnrestrictedNeed, Money(600), Money(1000));
    // Money leaving savings shows up in the account's own column, 600 + 50 = 650, but not in the
    // row's total income, which stays 600.
    first->Accounts().Transfers().AddWithdrawal(Savings.get(), Pension.get(), Currency(), Money(50), first->Date());
    // Only the spouse is retired in this row, and the client is left without an age, so the
    // persons' columns differ from those of the first row.
    TRetireValuesTimePeriod* second = Months->Add(MonthEnd(2030, 4), {csSpouse}, itpFirstRetired);
    second->SetAge(csSpouse, 62.5);
    second->SetAlive(csSpouse, true);
    second->SetNeed(csSpouse, Money(200.5));
    AddIncome(*second, Pension.get(), rartRequired, Money(300), Money(2500.25));

    const QStringList lines = Months->CommaText().split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 4);
    // Each account that occurs in some row has an income and a balance column, the pension before
    // savings.
    EXPECT_TRUE(lines[0].endsWith(u"Monthly ROR,Pension Income,Pension Balance,Savings Income,Savings Balance,"
                                  u"Total Income,Shortfall,Total Need, Client Need, Spouse Need"_s));
    // The age is cut to two decimals, the shortfall is 1000 - 600, and the pension has zeros since
    // this row has no record of it.
    EXPECT_EQ(lines[1], u"3/31/2030,0,65.04,1,1,0.00,1,1,1000.00,0.0000000000,0.00,0.00,650.00,1000.00,"
                        u"600.00,400.00,1000.00,1000.00,0.00"_s);
    // April has 30 days, and 200.50 - 300 leaves a shortfall of -99.50, a surplus.
    EXPECT_EQ(lines[2], u"4/30/2030,30,0.00,0,0,62.50,1,1,200.50,0.0000000000,300.00,2500.25,0.00,0.00,"
                        u"300.00,-99.50,200.50,0.00,200.50"_s);
}

TEST_F(MoneyTable, IgnoredIncomeRatioIsThatOfTheLastRow)
{
    // A value of zero means that the row gets no entry of that kind at all.
    struct Month
    {
        double Ignored;
        double Income;
        double Transfer;
    };
    struct Case
    {
        const char* Name;
        std::vector<Month> Months;
        double Ratio;
        double Total;
    };
    // The ratio is ignored income over income in the last row: 30 / 120 = 0.25. Were the transfer
    // of 80 counted, it would be 30 / 200 = 0.15. The total, in contrast, covers all rows, as the
    // 50 in the first case shows.
    const Case cases[] = {
        {"the last row has none", {{50, 200, 0}, {0, 100, 0}}, 0, 50},
        {"a quarter in the last row", {{0, 100, 0}, {30, 120, 0}}, 0.25, 30},
        {"transfers are no income", {{30, 120, 80}}, 0.25, 30},
        {"no income", {{30, 0, 0}}, 0, 30},
        {"no rows", {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TRetireValuesMonthlyMonies table(&Home.Mgr, SideFund.get());
        int month = 3;
        for (const Month& m : c.Months)
        {
            TRetireValuesTimePeriod* row = table.Add(MonthEnd(2030, month++), {csClient}, itpBothRetired);
            if (m.Ignored > 0)
                row->AddIgnoredIncome(Savings.get(), Money(m.Ignored));
            if (m.Income > 0)
                AddIncome(*row, Savings.get(), rartUnrestrictedNeed, Money(m.Income));
            if (m.Transfer > 0)
                AddIncome(*row, Savings.get(), rartTransfer, Money(m.Transfer));
        }
        // The two figures read below are worked out here, so it must run after the rows are
        // filled.
        table.AfterCalculate();
        EXPECT_DOUBLE_EQ(table.PercentIncomeIgnored(), c.Ratio);
        EXPECT_EQ(table.TotalIgnoredIncome(), Money(c.Total));
    }
}

TEST_F(MoneyTable, IgnoredIncomesKeepOneEntryPerAccount)
{
    TActIgnoredIncomes ignored;
    ignored.Add(Savings.get(), Money(10));
    ignored.Add(Pension.get(), Money(5));
    // The account has an entry already, so the amount is added to it and that entry is returned:
    // 10 + 2.5.
    TActIgnoredIncome* entry = ignored.Add(Savings.get(), Money(2.5));
    EXPECT_EQ(ignored.Count(), 2);
    EXPECT_EQ(entry->IgnoredIncome(), Money(12.5));
    EXPECT_EQ(ignored.IncomeFromAct(Savings.get()), Money(12.5));
    EXPECT_EQ(ignored.IncomeFromAct(SS.get()), Currency());
    EXPECT_EQ(ignored.Total(), Money(17.5));

    TActIgnoredIncomes other;
    other.Add(SS.get(), Money(1));
    // Adds two new accounts to the one there: 1 + 17.5.
    other.AddActs(ignored);
    EXPECT_EQ(other.Count(), 3);
    EXPECT_EQ(other.Total(), Money(18.5));
    // Assign replaces instead of adding, so the entry for Social Security is gone again.
    other.Assign(ignored);
    EXPECT_EQ(other.Count(), 2);
    EXPECT_EQ(other.Total(), Money(17.5));
}

// The summaries merge each month's ignored incomes into their row's, mostly
// the same accounts in the same order: in every order each account's income
// goes to its one entry, new accounts get an entry after the others, and a
// copy holds the same entries in the same order.
TEST_F(MoneyTable, MergedIgnoredIncomesReachEachAccountsEntryInEveryOrder)
{
    TRetireAccount* const acts[] = {Savings.get(), SS.get(), Pension.get(), SpouseSavings.get()};
    // Into and From hold positions in the array of accounts above.
    struct TCase
    {
        const char* Name;
        std::vector<int> Into;   // accounts of the entries merged into, by position
        std::vector<int> From;   // accounts of the entries merged
    };
    const TCase cases[] = {
        {"same order", {0, 1, 2}, {0, 1, 2}},
        {"reversed", {0, 1, 2, 3}, {3, 2, 1, 0}},
        {"an account the list lacks, between others", {0, 2, 3}, {0, 1, 2, 3}},
        {"one found out of place, then those after it", {3, 0, 1, 2}, {0, 1, 2, 3}},
        {"into an empty list", {}, {2, 0, 3}},
        {"nothing merged", {1, 3}, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TActIgnoredIncomes into;
        std::vector<TRetireAccount*> accounts;   // of the entries, by position
        std::vector<Currency> expected;
        for (std::size_t p = 0; p < c.Into.size(); ++p)
        {
            // Hundreds for what is there and single units for what is merged, so each sum shows
            // its parts.
            into.Add(acts[c.Into[p]], Money(100 * static_cast<int>(p + 1)));
            accounts.push_back(acts[c.Into[p]]);
            expected.push_back(Money(100 * static_cast<int>(p + 1)));
        }
        TActIgnoredIncomes from;
        for (std::size_t p = 0; p < c.From.size(); ++p)
        {
            TRetireAccount* act = acts[c.From[p]];
            const Currency amount = Money(static_cast<int>(p + 1));
            from.Add(act, amount);
            // A plain search gives the expected place: the entry of the account, or the end when
            // there is none yet.
            const auto at = static_cast<std::size_t>(std::find(accounts.begin(), accounts.end(), act) - accounts.begin());
            if (at == accounts.size())
            {
                accounts.push_back(act);
                expected.push_back(Currency());
            }
            expected[at] += amount;
        }
        // In the case {3, 0, 1, 2} merged with {0, 1, 2, 3} no position matches at first. The
        // entries must end as 104, 201, 302 and 403.
        into.AddActs(from);
        ASSERT_EQ(into.Count(), static_cast<int>(accounts.size()));
        for (std::size_t p = 0; p < accounts.size(); ++p)
        {
            EXPECT_EQ(into.Items(static_cast<int>(p))->Act(), accounts[p]) << "entry " << p;
            EXPECT_EQ(into.Items(static_cast<int>(p))->IgnoredIncome(), expected[p]) << "entry " << p;
        }
        TActIgnoredIncomes copy;
        // An entry the copy held before; it must be gone after Assign even though its account may
        // come in again with another amount.
        copy.Add(Pension.get(), Money(9));
        copy.Assign(into);
        ASSERT_EQ(copy.Count(), into.Count());
        for (int p = 0; p < into.Count(); ++p)
        {
            EXPECT_EQ(copy.Items(p)->Act(), into.Items(p)->Act()) << "copied entry " << p;
            EXPECT_EQ(copy.Items(p)->IgnoredIncome(), into.Items(p)->IgnoredIncome()) << "copied entry " << p;
        }
    }
}

// ------------------------------------------------ the table as need months

TEST_F(MoneyTable, NeedModelLaysOutMoneyTableRows)
{
    // The event handler is empty; nothing needs to be told about changes here.
    TRetireNeedBase model(&Home.Mgr, TNotifyEvent());
    model.SetHasSpouse(true);
    // The money table passes itself off as a table of need months, and the model lays out its rows
    // in it. The rows must still be money rows, which the class name confirms.
    model.UpdateDataAndIncomes(Months->AsIncomeNeeds());

    // More than 25 years of months, a plain sign that the model ran to the end of both lives and
    // not just over a few rows.
    ASSERT_GT(Months->Count(), 300);
    EXPECT_EQ(Months->ItemClassName(), u"TRetireValuesTimePeriod"_s);
    EXPECT_EQ(Months->Items(0)->Date(), Home.Client->RetireDate());
    // The rows made by the model know the settings of their own table: its kind and the side fund.
    EXPECT_EQ(Months->Items(0)->Config()->MoneyType(), rmtMonthly);
    EXPECT_EQ(Months->Items(0)->Config()->SideFund(), SideFund.get());
    Months->SetRetireRate(6);
    const TRetireValuesTimePeriod* second = Months->Items(1);
    // The second row still falls in 2030, which is no leap year, so 365 days are right here.
    EXPECT_NEAR(second->MonthlyRate(), std::pow(1.06, second->Days() / 365.0), 1e-12);
    EXPECT_EQ(Months->AnnualIndexes().Items(0)->Year(), YearOf(Home.Client->RetireDate()));

    Months->Clear();
    EXPECT_EQ(Months->Count(), 0);
    // The index of years describes rows that are gone, so it must be emptied with them.
    EXPECT_EQ(Months->AnnualIndexes().Count(), 0);
}

}   // namespace
