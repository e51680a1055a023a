// Pre-retirement balances: folding entries into rows, balances between pay
// dates, yearly sums, merging the entries of two accounts, and the annual
// rows by calendar year and by years of pay periods.
#include "engine/accounts/PreRetireValues.h"

#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// An entry with employee and employer contributions, the growth of the
// period and a balance (kept in Balance alone unless given).
TPreRetireBalance* AddPay(TPreRetireBalances& aList, TDateTime aDate, int aEE, int aER, int aInterest, int aBalance,
                          double aROR = 0.01, int aLoan = 0, int aRMD = 0)
{
    return aList.AddEntry(aDate, aROR, Currency(aEE), Currency(), Currency(), Currency(aER), Currency(), Currency(),
                          Currency(aLoan), Currency(aInterest), Currency(aBalance), Currency(1), Currency(aRMD));
}

TEST(PreRetireBalanceTest, AddValuesCompoundsRatesAndAddsFlows)
{
    TPreRetireBalance a(EncodeDate(2027, 1, 31), 0.01, Currency(100), Currency(2), Currency(1000), Currency(50),
                        Currency(1), Currency(500), Currency(10), Currency(5), Currency(300), Currency(3), Currency(7));
    EXPECT_EQ(a.TotalContrib(), Currency(160));
    EXPECT_EQ(a.TotalBalance(), Currency(1800));
    EXPECT_EQ(a.Year(), 2027);
    EXPECT_EQ(a.Month(), 1);
    TRetireAccount* none = nullptr;
    a.Txs().AddDeposit(none, none, Currency(), Currency(40), a.Date());

    TPreRetireBalance row(EncodeDate(2027, 1, 1));
    row.AddValues(a, false);
    row.AddValues(a, false);
    EXPECT_NEAR(row.ROR(), 0.0201, 1e-12);
    EXPECT_EQ(row.EEContrib(), Currency(200));
    EXPECT_EQ(row.ERContrib(), Currency(100));
    EXPECT_EQ(row.LoanPayment(), Currency(20));
    EXPECT_EQ(row.TotalContrib(), Currency(320));
    EXPECT_EQ(row.EEInterest(), Currency(4));
    EXPECT_EQ(row.ERInterest(), Currency(2));
    EXPECT_EQ(row.Interest(), Currency(10));
    EXPECT_EQ(row.Fee(), Currency(6));
    EXPECT_EQ(row.RMD(), Currency(14));
    EXPECT_EQ(row.TotalBalance(), Currency());   // balances only when asked
    EXPECT_EQ(row.Txs().Count(), 2);
    EXPECT_NE(row.Txs().First(), a.Txs().First());

    row.AddValues(a, true);
    EXPECT_EQ(row.TotalBalance(), Currency(1800));

    // The closing values of a group replace the row's date, balances and
    // transactions.
    TPreRetireBalance last(EncodeDate(2027, 12, 31));
    last.SetBalance(Currency(900));
    last.SetBalances(Currency(20), Currency(30));
    row.AssignDateValues(last);
    EXPECT_EQ(row.Date(), EncodeDate(2027, 12, 31));
    EXPECT_EQ(row.Month(), 12);
    EXPECT_EQ(row.TotalBalance(), Currency(950));
    EXPECT_EQ(row.Txs().Count(), 0);
    EXPECT_EQ(row.EEContrib(), Currency(300));
}

// Most periods have no transfers and so no list of them; whichever side has
// one, copies and merges hold the transfers a plain list would.
TEST(PreRetireBalanceTest, TransfersFollowCopiesAndMergesWhetherEitherSideHasAny)
{
    TRetireAccount* none = nullptr;
    TPreRetireBalance withTxs(EncodeDate(2027, 3, 31));
    withTxs.Txs().AddDeposit(none, none, Currency(), Currency(40), withTxs.Date());
    withTxs.Txs().AddWithdrawal(none, none, Currency(), Currency(15), withTxs.Date());
    const TPreRetireBalance without(EncodeDate(2027, 4, 30));
    EXPECT_FALSE(without.HasTxs());
    EXPECT_EQ(without.Txs().Count(), 0);
    EXPECT_TRUE(withTxs.HasTxs());

    const TPreRetireBalance copy(withTxs);
    ASSERT_EQ(copy.Txs().Count(), 2);
    EXPECT_NE(copy.Txs().First(), withTxs.Txs().First());
    EXPECT_EQ(copy.Txs().TotalFor(true, false), Currency(40));
    const TPreRetireBalance emptyCopy(without);
    EXPECT_FALSE(emptyCopy.HasTxs());

    // Merged into itself, the transfers double; merging one without adds none.
    TPreRetireBalance row(withTxs);
    row.AddValues(row, false);
    EXPECT_EQ(row.Txs().Count(), 4);
    row.AddValues(without, false);
    EXPECT_EQ(row.Txs().Count(), 4);
    TPreRetireBalance fresh(EncodeDate(2027, 1, 1));
    fresh.AddValues(without, false);
    EXPECT_FALSE(fresh.HasTxs());
    fresh.AssignDateValues(withTxs);
    EXPECT_EQ(fresh.Txs().Count(), 2);
    EXPECT_EQ(fresh.Txs().TotalFor(false, false), Currency(15));
}

TEST(PreRetireBalancesTest, SearchesByDate)
{
    TPreRetireBalances list;
    EXPECT_EQ(list.IndexNearDate(EncodeDate(2027, 1, 1)), -1);
    EXPECT_EQ(list.ItemNearDate(EncodeDate(2027, 1, 1)), nullptr);
    const TDateTime d0 = EncodeDate(2027, 1, 15);
    for (int i = 0; i < 4; ++i)
        list.Add(d0 + 14 * i, Currency(i));

    struct TCase
    {
        TDateTime Date;
        int Exact;
        int Near;
        int Before;
    };
    const TCase cases[] = {
        {d0, 0, 0, -1},       {d0 + 14.5, 1, 1, 1}, {d0 + 3, -1, 0, 0},  {d0 + 12, -1, 1, 0},
        {d0 - 30, -1, 0, -1}, {d0 + 100, -1, 3, 3}, {d0 + 35, -1, 2, 2}, {d0 + 36, -1, 3, 2},
    };
    for (const TCase& c : cases)
    {
        EXPECT_EQ(list.IndexOfDate(c.Date), c.Exact) << c.Date - d0;
        EXPECT_EQ(list.IndexNearDate(c.Date), c.Near) << c.Date - d0;
        EXPECT_EQ(list.IndexBeforeDate(c.Date), c.Before) << c.Date - d0;
    }
    EXPECT_EQ(list.ItemNearDate(d0 + 12), list.Items(1));
}

TEST(PreRetireBalancesTest, BalanceForDateProratesGrowthButNotContributions)
{
    TPreRetireBalances list;
    EXPECT_EQ(list.BalanceForDate(EncodeDate(2027, 1, 31)), Currency());
    const TDateTime jan = EncodeDate(2027, 1, 31);
    const TDateTime feb = EncodeDate(2027, 2, 28);
    AddPay(list, jan, 0, 0, 0, 1000);
    TPreRetireBalance* r = AddPay(list, feb, 60, 40, 50, 1150);   // 100 contributed, 50 grown
    r->SetBalances(Currency(10), Currency(20));                   // total 1180

    struct TCase
    {
        TDateTime Date;
        Currency Expected;
    };
    const TCase cases[] = {
        {jan, Currency(1000)},     {jan + 14, Currency(1040)},   // half of 1180 - 100 - 1000
        {jan + 7, Currency(1020)}, {jan + 1, Cents(100286)},     // 80 / 28 = 2.857...
        {feb, Currency(1180)},     {feb + 10, Currency(1180)},   // after the last entry
    };
    for (const TCase& c : cases)
        EXPECT_EQ(list.BalanceForDate(c.Date), c.Expected) << c.Date - jan;
}

TEST(PreRetireBalancesTest, YearlySums)
{
    TPreRetireBalances list;
    AddPay(list, EncodeDate(2027, 6, 30), 100, 50, 0, 1000, 0.01, 5);
    AddPay(list, EncodeDate(2027, 12, 31), 100, 50, 0, 2000, 0.01, 5);
    AddPay(list, EncodeDate(2028, 6, 30), 200, 0, 0, 3000);
    // An entry of an earlier year after a later one: the employee sum of
    // its year has stopped by then.
    AddPay(list, EncodeDate(2027, 12, 31), 1000, 0, 0, 4000);

    EXPECT_EQ(list.EEContribForYear(2027), Currency(200));
    EXPECT_EQ(list.EEContribForYear(2028), Currency(200));
    EXPECT_EQ(list.ContribsForYear(2027), Currency(100 + 50 + 5 + 100 + 50 + 5 + 1000));
    EXPECT_EQ(list.ContribsForYear(2029), Currency());
    EXPECT_EQ(list.EOYBalance(2027), Currency(4000));
    EXPECT_EQ(list.EOYBalance(2028), Currency(3000));
    EXPECT_EQ(list.EOYBalance(2026), Currency());

    EXPECT_FALSE(list.HasTxs());
    list.Items(2)->Txs().AddWithdrawal(nullptr, nullptr, Currency(), Currency(5), list.Items(2)->Date());
    EXPECT_TRUE(list.HasTxs());
}

TEST(PreRetireBalancesTest, AddAllValuesMergesByDate)
{
    const TDateTime d1 = EncodeDate(2027, 1, 31);
    const TDateTime d2 = EncodeDate(2027, 2, 28);
    const TDateTime d3 = EncodeDate(2027, 3, 31);
    TPreRetireBalances mine;
    AddPay(mine, d1, 100, 0, 1, 1000);
    AddPay(mine, d2, 100, 0, 2, 1100);

    // The other account's list is offset by one date.
    TPreRetireBalances other;
    AddPay(other, d2, 10, 5, 1, 500);
    AddPay(other, d3, 10, 5, 1, 520);

    mine.AddAllValues(other);
    ASSERT_EQ(mine.Count(), 3);
    EXPECT_EQ(mine.Items(0)->TotalBalance(), Currency(1000));
    EXPECT_EQ(mine.Items(1)->TotalBalance(), Currency(1600));
    EXPECT_EQ(mine.Items(1)->EEContrib(), Currency(110));
    EXPECT_EQ(mine.Items(1)->TotalContrib(), Currency(115));
    EXPECT_EQ(mine.Items(2)->Date(), d3);
    EXPECT_EQ(mine.Items(2)->TotalBalance(), Currency(520));
    EXPECT_NE(mine.Items(2), other.Items(1));
}

// An accumulation writes more entries than fit in one block and is run
// again after a Clear: entries keep their addresses while the list grows,
// and the second run's entries start empty where the first run's stood
// (no transfers, balances or merges carried over).
TEST(PreRetireBalancesTest, EntriesStayPutAndAListRefilledAfterClearStartsFresh)
{
    TRetireAccount* none = nullptr;
    TPreRetireBalances list;
    std::vector<TPreRetireBalance*> firstRun;
    for (int i = 0; i < 40; ++i)
    {
        TPreRetireBalance* entry = AddPay(list, EncodeDate(2027, 1, 1) + 14 * i, 100, 50, i, 1000 + 10 * i);
        if (i % 3 == 0)
            entry->Txs().AddDeposit(none, none, Currency(), Currency(5 + i), entry->Date());
        firstRun.push_back(entry);
    }
    ASSERT_EQ(list.Count(), 40);
    for (int i = 0; i < 40; ++i)
    {
        ASSERT_EQ(list.Items(i), firstRun[static_cast<std::size_t>(i)]);
        EXPECT_EQ(list.Items(i)->Balance(), Currency(1000 + 10 * i));
        EXPECT_EQ(list.Items(i)->HasTxs(), i % 3 == 0);
    }
    EXPECT_EQ(list.IndexOfDate(EncodeDate(2027, 1, 1) + 14 * 33), 33);
    EXPECT_TRUE(list.HasTxs());

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    for (int i = 0; i < 35; ++i)
    {
        TPreRetireBalance* entry = i % 2 ? list.AddDate(EncodeDate(2030, 1, 1) + 7 * i)
                                         : list.Add(EncodeDate(2030, 1, 1) + 7 * i, Currency(20 * i));
        EXPECT_FALSE(entry->HasTxs());
        EXPECT_EQ(entry->EEContrib(), Currency());
        EXPECT_EQ(entry->Interest(), Currency());
        EXPECT_EQ(entry->Balance(), i % 2 ? Currency() : Currency(20 * i));
    }
    EXPECT_FALSE(list.HasTxs());
    EXPECT_EQ(list.EOYBalance(2030), Currency(20 * 34));
    EXPECT_EQ(list.ContribsForYear(2030), Currency());

    // Merged into another list, the entries are copies with their own
    // transfers.
    list.Items(4)->Txs().AddDeposit(none, none, Currency(), Currency(9), list.Items(4)->Date());
    TPreRetireBalances merged;
    merged.AddAllValues(list);
    ASSERT_EQ(merged.Count(), 35);
    EXPECT_NE(merged.Items(4), list.Items(4));
    ASSERT_EQ(merged.Items(4)->Txs().Count(), 1);
    EXPECT_NE(merged.Items(4)->Txs().First(), list.Items(4)->Txs().First());
    EXPECT_EQ(merged.Items(34)->Balance(), Currency(20 * 34));
}

TEST(PreRetireValuesTest, FlagsAndSummaries)
{
    TRetireActMgr mgr;
    TPreRetireValues values(&mgr);
    EXPECT_TRUE(values.HasEEContrib());
    EXPECT_TRUE(values.HasERBalance());
    EXPECT_FALSE(values.HasRMD());
    EXPECT_FALSE(values.HasBalance());
    EXPECT_TRUE(values.HasTotalContrib());
    values.SetHasEEContrib(false);
    EXPECT_FALSE(values.HasEEBalance());
    EXPECT_FALSE(values.HasTotalContrib());
    values.SetHasERContrib(false);
    EXPECT_FALSE(values.HasERBalance());

    EXPECT_EQ(values.RetireBalance(), Currency());
    EXPECT_FALSE(values.HasLoanPayment());
    TPreRetireBalances& items = values.ItemizedValues();
    AddPay(items, EncodeDate(2027, 1, 31), 0, 0, 0, 100, 0.01, 0);
    EXPECT_FALSE(values.HasLoanPayment());   // one entry only
    AddPay(items, EncodeDate(2027, 2, 28), 0, 0, 0, 200, 0.01, 25);
    EXPECT_TRUE(values.HasLoanPayment());
    EXPECT_EQ(values.RetireBalance(), Currency(200));

    values.Clear();
    EXPECT_EQ(values.ItemizedValues().Count(), 0);
}

TEST(PreRetireValuesTest, CalendarRowsFromThisYearOn)
{
    TFixedClock clock(EncodeDate(2027, 5, 10));
    TRetireActMgr mgr;
    TPreRetireValues values(&mgr);
    TPreRetireBalances& items = values.ItemizedValues();
    // Quarterly pay dates from 2026 to 2028.
    int balance = 1000;
    for (int year = 2026; year <= 2028; ++year)
        for (int month = 3; month <= 12; month += 3)
            AddPay(items, LastDayOfMonthDate(EncodeDate(year, month, 1)), 100, 50, 10, balance += 160, 0.01, 0,
                   year == 2028 ? 20 : 0);
    items.Items(5)->Txs().AddWithdrawal(nullptr, nullptr, Currency(), Currency(4), items.Items(5)->Date());
    items.Items(7)->Txs().AddDeposit(nullptr, nullptr, Currency(), Currency(9), items.Items(7)->Date());

    values.UpdateAnnualizedList(4);
    TPreRetireBalances& rows = values.AnnualValues();
    ASSERT_EQ(rows.Count(), 2);   // 2026 lies before this year
    for (int i = 0; i < 2; ++i)
    {
        const TPreRetireBalance* row = rows.Items(i);
        const TPreRetireBalance* last = items.Items(4 * (i + 1) + 3);
        EXPECT_EQ(row->Date(), last->Date()) << i;
        EXPECT_EQ(row->TotalBalance(), last->TotalBalance()) << i;
        EXPECT_EQ(row->EEContrib(), Currency(400)) << i;
        EXPECT_EQ(row->TotalContrib(), Currency(600)) << i;
        EXPECT_EQ(row->Interest(), Currency(40)) << i;
        EXPECT_NEAR(row->ROR(), std::pow(1.01, 4) - 1, 1e-12) << i;
    }
    EXPECT_EQ(rows.Items(1)->RMD(), Currency(80));
    EXPECT_TRUE(values.HasRMD());
    EXPECT_TRUE(values.HasBalance());
    // A year's row holds the transfers of every period of the year, each
    // once: the mid-year withdrawal as well as the closing deposit.
    EXPECT_TRUE(values.HasTxs());
    ASSERT_EQ(rows.Items(0)->Txs().Count(), 2);
    EXPECT_EQ(rows.Items(0)->Txs().TotalFor(false, false), Currency(4));
    EXPECT_EQ(rows.Items(0)->Txs().TotalFor(true, false), Currency(9));
    EXPECT_EQ(rows.Items(1)->Txs().Count(), 0);

    // Every entry in a past year: no rows, and the flags follow.
    TFixedClock later(EncodeDate(2031, 1, 2));
    values.UpdateAnnualizedList(4);
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_FALSE(values.HasRMD());
    EXPECT_FALSE(values.HasBalance());
}

// A calendar year's row holds what AddValues makes of the year's entries,
// field by field and bit for bit, whatever each flow and rate is: every
// entry below gives each flow its own amount, and the rates are irregular so
// that their compounding order shows.
TEST(PreRetireValuesTest, CalendarRowsFoldEveryFlowAsAddValuesDoes)
{
    TFixedClock clock(EncodeDate(2027, 5, 10));
    TRetireActMgr mgr;
    TPreRetireValues values(&mgr);
    TPreRetireBalances& items = values.ItemizedValues();
    // Monthly from November 2026 (before this year: no row) to March 2029.
    std::vector<int> years;
    int k = 0;
    for (TDateTime date = EncodeDate(2026, 11, 30); date < EncodeDate(2029, 4, 1);
         date = LastDayOfMonthDate(IncMonth(date, 1)), ++k)
    {
        const double ror = 0.001 * (k % 7) + 1.0 / (3 + k);
        TPreRetireBalance* e = items.AddEntry(date, ror, Currency(100 + k), Currency(3 + k % 5), Currency(1000 + 7 * k),
                                              Currency(50 + 2 * k), Currency(1 + k % 3), Currency(500 + 11 * k),
                                              Currency(k % 4), Currency(20 + k), Currency(9000 + 13 * k),
                                              Currency(k % 6), Currency(k % 9 == 0 ? 30 + k : 0));
        if (k % 8 == 3)
            e->Txs().AddDeposit(nullptr, nullptr, Currency(), Currency(5 + k), date);
        years.push_back(YearOf(date));
    }
    values.UpdateAnnualizedList(12);

    const TPreRetireBalances& rows = values.AnnualValues();
    ASSERT_EQ(rows.Count(), 3);
    int first = 2;   // the two entries of 2026 make no row
    for (int r = 0; r < rows.Count(); ++r)
    {
        const int year = 2027 + r;
        int last = first;
        while (last + 1 < items.Count() && years[static_cast<std::size_t>(last + 1)] == year)
            ++last;
        TPreRetireBalance expected(items.Items(first)->Date());
        for (int i = first; i <= last; ++i)
            expected.AddValues(*items.Items(i), false);
        expected.AssignClosingBalances(*items.Items(last));

        const TPreRetireBalance& row = *rows.Items(r);
        SCOPED_TRACE(year);
        EXPECT_EQ(row.Date(), expected.Date());
        EXPECT_EQ(row.Year(), year);
        EXPECT_EQ(row.ROR(), expected.ROR());
        EXPECT_EQ(row.EEContrib(), expected.EEContrib());
        EXPECT_EQ(row.EEInterest(), expected.EEInterest());
        EXPECT_EQ(row.EEBalance(), expected.EEBalance());
        EXPECT_EQ(row.ERContrib(), expected.ERContrib());
        EXPECT_EQ(row.ERInterest(), expected.ERInterest());
        EXPECT_EQ(row.ERBalance(), expected.ERBalance());
        EXPECT_EQ(row.LoanPayment(), expected.LoanPayment());
        EXPECT_EQ(row.Interest(), expected.Interest());
        EXPECT_EQ(row.Balance(), expected.Balance());
        EXPECT_EQ(row.TotalContrib(), expected.TotalContrib());
        EXPECT_EQ(row.Fee(), expected.Fee());
        EXPECT_EQ(row.RMD(), expected.RMD());
        ASSERT_EQ(row.Txs().Count(), expected.Txs().Count());
        for (int t = 0; t < row.Txs().Count(); ++t)
            EXPECT_EQ(row.Txs().Items(t)->Amount(), expected.Txs().Items(t)->Amount()) << t;
        first = last + 1;
    }
}

TEST(PreRetireValuesTest, PayPeriodRowsAfterFirstPeriodAlone)
{
    TFixedClock clock(EncodeDate(2027, 5, 10));
    TRetireActMgr mgr;
    mgr.SetAccumTrackingMethod(1);
    struct TCase
    {
        int Entries;
        int PayPerYear;
        std::vector<int> RowSizes;
    };
    const TCase cases[] = {
        {9, 4, {1, 4, 4}}, {10, 4, {1, 4, 4, 1}}, {3, 1, {1, 1, 1}}, {5, 12, {1, 4}},
        {4, 0, {}},   // no pay periods: no rows
    };
    for (const TCase& c : cases)
    {
        TPreRetireValues values(&mgr);
        for (int i = 0; i < c.Entries; ++i)
            AddPay(values.ItemizedValues(), EncodeDate(2020, 1, 1) + 7 * i, 1, 0, 0, 100 + i);
        values.UpdateAnnualizedList(c.PayPerYear);
        const TPreRetireBalances& rows = values.AnnualValues();
        ASSERT_EQ(rows.Count(), static_cast<int>(c.RowSizes.size())) << c.Entries << "/" << c.PayPerYear;
        int end = 0;
        for (int r = 0; r < rows.Count(); ++r)
        {
            end += c.RowSizes[static_cast<std::size_t>(r)];
            EXPECT_EQ(rows.Items(r)->EEContrib(), Currency(c.RowSizes[static_cast<std::size_t>(r)])) << r;
            EXPECT_EQ(rows.Items(r)->Balance(), Currency(100 + end - 1)) << r;
            EXPECT_EQ(rows.Items(r)->Date(), values.ItemizedValues().Items(end - 1)->Date()) << r;
        }
    }
}

// A row takes the closing date of its group and that date's year and month,
// whichever way the rows are grouped: reports and the yearly lookups read
// them.
TEST(PreRetireValuesTest, RowsTakeTheYearAndMonthOfTheirClosingDate)
{
    TFixedClock clock(EncodeDate(2027, 5, 10));
    struct TCase
    {
        int TrackingMethod;   // 1: a year of pay periods; else calendar years
        int PayPerYear;
    };
    for (const TCase& c : {TCase{2, 26}, TCase{1, 26}, TCase{1, 12}})
    {
        TRetireActMgr mgr;
        mgr.SetAccumTrackingMethod(c.TrackingMethod);
        TPreRetireValues values(&mgr);
        // Every 23 days from mid-May 2027 to 2030: the groups close in other
        // months than they open in.
        for (int i = 0; i < 60; ++i)
            AddPay(values.ItemizedValues(), EncodeDate(2027, 5, 17) + 23 * i + 0.5, 1, 0, 0, 100 + i);
        values.UpdateAnnualizedList(c.PayPerYear);
        const TPreRetireBalances& rows = values.AnnualValues();
        ASSERT_GE(rows.Count(), 3) << c.TrackingMethod << "/" << c.PayPerYear;
        for (int r = 0; r < rows.Count(); ++r)
        {
            const TPreRetireBalance* row = rows.Items(r);
            EXPECT_EQ(row->Year(), YearOf(row->Date())) << c.TrackingMethod << "/" << c.PayPerYear << " " << r;
            EXPECT_EQ(row->Month(), MonthOf(row->Date())) << c.TrackingMethod << "/" << c.PayPerYear << " " << r;
        }
    }
}

}   // namespace
