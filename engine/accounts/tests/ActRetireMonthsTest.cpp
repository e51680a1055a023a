// Month records of the retirement phase: the record's own arithmetic, the
// month index scheme, balances between month ends, the most that can still
// be taken, rolling balances forward, yearly values and the transfer lists.
#include "engine/accounts/ActRetireMonths.h"

#include "core/DateRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/accounts/tests/AccountTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One month of a test list: FillMonths turns each entry into a record. It carries no interest, so
// a filled record shows zero interest until a test sets it or the balances are rolled forward.
struct TMonthValues
{
    // Growth factor of the month, not a percentage: 1.01 adds one percent to the balance carried
    // in, and 1.0 leaves it as it is.
    double Rate;
    // Whole cents, so 30000 stands for 300.00. The expectations beside it often use Currency(300),
    // which counts whole money units.
    std::int64_t BalanceCents;
};

// Consecutive month ends from the end of aFirstMonth/aFirstYear.
void FillMonths(TActRetireMonths& aMonths, int aFirstYear, int aFirstMonth, const std::vector<TMonthValues>& aValues)
{
    // The start is moved to the end of its month first. Each later date is then counted from this
    // one date and not from the record before, so a short February cannot pull the following month
    // ends down to the 28th.
    const TDateTime first = LastDayOfMonthDate(EncodeDate(aFirstYear, aFirstMonth, 1));
    // The index is an int because it is also used as a month offset and in 65 + i / 12.0, where
    // the floating divisor keeps the part of a year: the seventh record gets 65.5. The balance is
    // the second amount AddMonth takes, while the record's constructor takes it first.
    for (int i = 0; i < static_cast<int>(aValues.size()); ++i)
        aMonths.AddMonth(aValues[i].Rate, Currency(), Cents(aValues[i].BalanceCents), 65 + i / 12.0,
                         LastDayOfMonthAfter(i, first));
}

// The inverse is 1 / rate for a positive rate and falls back to 1.0 for a rate of zero, which
// avoids a division by zero. The flag follows another rule: it is set for every rate here that
// differs from 1.0, so the zero rate has the flag although its inverse is 1.0.
TEST(ActRetireMonthTest, MonthlyRateGivesInverseAndFlag)
{
    struct TCase
    {
        double Rate;
        double Inverse;
        bool HasRate;
    };
    const TCase cases[] = {{1.0, 1.0, false}, {1.005, 1.0 / 1.005, true}, {0.0, 1.0, true}, {0.98, 1.0 / 0.98, true}};
    for (const TCase& c : cases)
    {
        TActRetireMonth month(nullptr, EncodeDate(2031, 1, 31), 66, Currency(1000), Currency(), c.Rate);
        EXPECT_DOUBLE_EQ(month.MonthlyRateInverse(), c.Inverse) << c.Rate;
        EXPECT_EQ(month.HasMonthlyRate(), c.HasRate) << c.Rate;
        // A record whose taxable share was not given answers -1, which is kept apart from a real
        // share of 0.
        EXPECT_EQ(month.PercentTaxable(), -1);
        EXPECT_EQ(month.Year(), 2031);
        EXPECT_EQ(month.Month(), 1);
        // DateInt is the whole day number of the date, the same value the cast gives after
        // dropping the time of day.
        EXPECT_EQ(month.DateInt(), static_cast<int>(EncodeDate(2031, 1, 31)));
    }
}

// A request is cut down to what the account holds, and the part that could be met is what gets
// recorded: 500 asked of 300 is stored as 300. The third argument decides whether the balance goes
// down with it, which also rolls the later months of the list.
TEST(ActRetireMonthTest, IncDistAboveBalanceRecordsBalanceAndEmptiesAccount)
{
    // The second argument is the notice the list calls when it is cleared. An empty one is enough
    // wherever a test does not count clears.
    TActRetireMonths months(nullptr, {});
    FillMonths(months, 2030, 6, {{1.0, 30000}, {1.0, 30000}});
    TActRetireMonth* first = months.First();

    first->IncDist(rartUnrestrictedNeed, Currency(500), true, false);
    EXPECT_EQ(first->Dist(rartUnrestrictedNeed), Currency(300));
    EXPECT_EQ(first->Balance(), Currency());
    // The later month is rolled forward from the emptied balance.
    EXPECT_EQ(months.Last()->Balance(), Currency());

    // Without adjusting, only the record of the distribution changes.
    TActRetireMonth* last = months.Last();
    // The last month was emptied by the roll above, so it needs a balance of its own before the
    // next request. The 250 asked for is still limited to these 200, although the balance is not
    // to be adjusted.
    last->SetBalance(Currency(200));
    last->IncDist(rartRequired, Currency(250), false, false);
    EXPECT_EQ(last->Dist(rartRequired), Currency(200));
    EXPECT_EQ(last->Balance(), Currency(200));
}

// Taking 100 out of the first month leaves 900. The second month then earns 9.00 at one percent
// and ends at 909.00, and the third earns 9.09 and ends at 918.09. Interest and balance of the
// later months are both worked out anew, replacing the filled values.
TEST(ActRetireMonthTest, IncDistRollsLaterBalancesForward)
{
    TActRetireMonths months(nullptr, {});
    FillMonths(months, 2030, 6, {{1.0, 100000}, {1.01, 101000}, {1.01, 102010}});
    months.First()->IncDist(rartRestrictedNeed, Currency(100), true, false);
    EXPECT_EQ(months.First()->Balance(), Currency(900));
    EXPECT_EQ(months.Items(1)->Interest(), Currency(9));
    EXPECT_EQ(months.Items(1)->Balance(), Currency(909));
    EXPECT_EQ(months.Items(2)->Interest(), Cents(909));
    EXPECT_EQ(months.Items(2)->Balance(), Cents(91809));
}

TEST(ActRetireMonthTest, ChangeBalanceRoundsToCentsAndStopsAtZero)
{
    TActRetireMonth month(nullptr, EncodeDate(2031, 1, 31), 66, Currency(100), Currency(), 1);
    month.ChangeBalance(Currency::FromRaw(12345));   // 1.2345: half a cent and less goes down
    EXPECT_EQ(month.Balance(), Cents(10123));
    month.ChangeBalance(Currency::FromRaw(50));   // 101.235 goes to the even cent
    EXPECT_EQ(month.Balance(), Cents(10124));
    // Taking 500 from 101.24 ends at zero and not below. This floor belongs to a direct change of
    // a record; rolling a list forward has none.
    month.ChangeBalance(Currency(-500));
    EXPECT_EQ(month.Balance(), Currency());
}

// The fee is given in percent, so 1.5 means 1.5 of every 100. It is rounded to the cent before it
// is taken off, so fee and new balance add up to the old balance: 18.52 + 1216.05 = 1234.57.
TEST(ActRetireMonthTest, AssessFeeTakesRoundedPercentOfBalance)
{
    TActRetireMonth month(nullptr, EncodeDate(2031, 1, 31), 66, Cents(123457), Currency(), 1);
    // A rate of zero leaves the fee at zero and the balance untouched, so the second call still
    // works on the full 1234.57.
    month.AssessFee(0);
    EXPECT_EQ(month.Fee(), Currency());
    month.AssessFee(1.5);   // 18.51855
    EXPECT_EQ(month.Fee(), Cents(1852));
    EXPECT_EQ(month.Balance(), Cents(123457 - 1852));
}

// Type t gets the amount t + 1, so each sum shows which types went into it. TotalDist leaves out
// the guaranteed adjustment, worth 8. DistsExcept leaves out just the types it is given, here the
// amounts 1 and 5, and so does count the 8.
TEST(ActRetireMonthTest, TotalsLeaveOutGuaranteedAdjustment)
{
    TActRetireMonth month(nullptr, EncodeDate(2031, 1, 31), 66, Currency(1000), Currency(), 1);
    for (int t = 0; t <= rartGuaranteedAdj; ++t)
        month.SetDistNoBalanceAdj(static_cast<TRetireAccountRequestType>(t), Currency(t + 1));
    EXPECT_EQ(month.TotalDist(), Currency(1 + 2 + 3 + 4 + 5 + 6 + 7));
    EXPECT_EQ(month.DistsExcept({rartRequired, rartTransfer}), Currency(2 + 3 + 4 + 6 + 7 + 8));
    // Deposits go straight onto the balance, 1000 + 10 + 5, while the distributions set above did
    // not lower it. That is the difference between DepositFunds and a setter without balance
    // adjustment.
    month.DepositFunds(radtDeposit, Currency(10));
    month.DepositFunds(radtTaxTransfer, Currency(5));
    EXPECT_EQ(month.TotalDeposits(), Currency(15));
    EXPECT_EQ(month.Balance(), Currency(1015));
}

// The total distribution is kept as the distributions change: after any
// sequence of changes it is the plain sum of the distributions but the
// guaranteed adjustment, in a record, its copy and a year record.
TEST(ActRetireMonthTest, TheTotalDistributionFollowsEveryKindOfChange)
{
    // Adds up the single distributions without asking for TotalDist, so the kept total is held
    // against an independent sum. The loop stops before the guaranteed adjustment, which relies on
    // that type coming after all the counted ones in the enumeration.
    auto plainTotal = [](const TActRetireMonth& aMonth) {
        Currency total;
        for (int t = 0; t < rartGuaranteedAdj; ++t)
            total += aMonth.Dist(static_cast<TRetireAccountRequestType>(t));
        return total;
    };
    // Each type gets a different amount, 1.01, 2.02 and so on, so a type that is skipped or taken
    // for another shows in the sum.
    std::array<Currency, RetireAccountRequestTypeCount> some{};
    for (int t = 0; t < RetireAccountRequestTypeCount; ++t)
        some[static_cast<std::size_t>(t)] = Cents(101 * (t + 1));
    struct TStep
    {
        const char* Name;
        std::function<void(TActRetireMonth&)> Apply;
    };
    // The steps run one after another on the same record, so each starts from what the earlier
    // ones left and their order matters. The first takes 123.45 of 1000, so the second, asking for
    // 5000, can record just 876.55. Later, setting the required distribution from 123.45 to 0.45
    // has to lower the total by the difference.
    const TStep steps[] = {
        {"a request within the balance", [](TActRetireMonth& m) { m.IncDist(rartRequired, Cents(12345), true, false); }},
        {"a request past the balance", [](TActRetireMonth& m) { m.IncDist(rartUnrestrictedNeed, Currency(5000), true, false); }},
        {"the guaranteed adjustment", [](TActRetireMonth& m) { m.IncDist(rartGuaranteedAdj, Currency(7), false, false); }},
        {"a distribution set higher", [](TActRetireMonth& m) { m.SetDistNoBalanceAdj(rartTransfer, Cents(999)); }},
        {"a distribution set lower", [](TActRetireMonth& m) { m.SetDistNoBalanceAdj(rartRequired, Cents(45)); }},
        {"the adjustment set", [](TActRetireMonth& m) { m.SetDistNoBalanceAdj(rartGuaranteedAdj, Currency(-3)); }},
        {"distributions added", [&](TActRetireMonth& m) { m.AddDists(some); }},
        {"distributions replaced", [&](TActRetireMonth& m) { m.SetDists(some); }},
        {"a negative one added", [](TActRetireMonth& m) { m.IncDist(rartFinalDist, Currency(-20), false, false); }},
    };
    TActRetireMonth month(nullptr, EncodeDate(2031, 1, 31), 66, Currency(1000), Currency(), 1);
    // Stands in for a year record: the distributions of the month are added to it after every step
    // and it is not reset, so its total has to follow a growing sum.
    TActRetireMonth year(nullptr, EncodeDate(2031, 12, 31), 66, Currency(), Currency(), 1);
    for (const TStep& step : steps)
    {
        step.Apply(month);
        EXPECT_EQ(month.TotalDist(), plainTotal(month)) << step.Name;
        // A copy has to bring the kept total along with the distributions, or it would answer with
        // a total that does not fit its own values.
        const TActRetireMonth copy(nullptr, month);
        EXPECT_EQ(copy.TotalDist(), plainTotal(month)) << step.Name << ", a copy";
        std::array<Currency, RetireAccountRequestTypeCount> dists{};
        for (int t = 0; t < RetireAccountRequestTypeCount; ++t)
            dists[static_cast<std::size_t>(t)] = month.Dist(static_cast<TRetireAccountRequestType>(t));
        year.AddDists(dists);
        EXPECT_EQ(year.TotalDist(), plainTotal(year)) << step.Name << ", a year";
    }
}

// What a month leaves at 0 most of the time (the distributions but the
// required one, the fee, the deposits) is set on few records; wherever a
// record came from, those values are its own: set, replaced, copied and
// cleared like every other value, never shared with the record copied from
// nor left over from a record the list had before a clear.
TEST(ActRetireMonthTest, RarelySetValuesBelongToEachRecordWhereverItWasMade)
{
    const TDateTime date = EncodeDate(2031, 1, 31);
    // Every rare value set: distribution t gets t + 1, the fee 9 (1 % of
    // 900), deposits 10 and 5.
    auto setAll = [](TActRetireMonth& m) {
        // Starts at the required distribution, which is the first type, so the eight types receive
        // 1 to 8 and no two are alike.
        for (int t = rartRequired; t <= rartGuaranteedAdj; ++t)
            m.SetDistNoBalanceAdj(static_cast<TRetireAccountRequestType>(t), Currency(t + 1));
        // The balance must be set before the fee, because the fee is a percentage of it: 1 % of
        // 900 is 9, which leaves 891. The deposits come last, so they raise the balance to 906
        // without raising the fee.
        m.SetBalance(Currency(900));
        m.AssessFee(1);
        m.DepositFunds(radtDeposit, Currency(10));
        m.DepositFunds(radtTaxTransfer, Currency(5));
    };
    // The values in whole money units: the eight distributions, TotalDist,
    // the distributions but the required one and transfers, the fee, the
    // two deposits, TotalDeposits and the balance.
    auto values = [](const TActRetireMonth& m) {
        // The position in this list matters, because the expectations below overwrite entries by
        // index: 0 to 7 are the distributions, 8 and 9 their two sums, 10 the fee, 11 to 13 the
        // deposits with their total, and 14 the balance. A new value would shift these positions.
        std::vector<Currency> v;
        for (int t = rartRequired; t <= rartGuaranteedAdj; ++t)
            v.push_back(m.Dist(static_cast<TRetireAccountRequestType>(t)));
        v.push_back(m.TotalDist());
        v.push_back(m.DistsExcept({rartRequired, rartTransfer}));
        v.push_back(m.Fee());
        v.push_back(m.Deposit(radtDeposit));
        v.push_back(m.Deposit(radtTaxTransfer));
        v.push_back(m.TotalDeposits());
        v.push_back(m.Balance());
        std::vector<double> units;
        for (Currency c : v)
            units.push_back(c.ToDouble());
        return units;
    };
    // What a record without rare values must answer: fifteen entries, all zero but the balance at
    // the end. The length has to match the list built by the lambda above.
    auto noneBut = [](double aBalance) {
        std::vector<double> v(15, 0);
        v.back() = aBalance;
        return v;
    };
    // TotalDist leaves out the guaranteed adjustment (8); the balance is
    // 900 - 9 + 10 + 5.
    const std::vector<double> all = {1, 2, 3, 4, 5, 6, 7, 8, 28, 2 + 3 + 4 + 6 + 7 + 8, 9, 10, 5, 15, 906};

    // The record under test, made in one of the ways records are made.
    struct TMaker
    {
        const char* Name;
        // Gets both the list and a record outside it and returns the one to be tested. The caller
        // must not delete the result, as it belongs either to the list or to the caller's own
        // stack.
        std::function<TActRetireMonth*(TActRetireMonths&, TActRetireMonth&)> Make;
    };
    const TMaker makers[] = {
        {"made outside a list", [](TActRetireMonths&, TActRetireMonth& aOutside) { return &aOutside; }},
        {"appended by its list",
         [&](TActRetireMonths& l, TActRetireMonth&) { return l.AddMonth(1, Currency(), Currency(1000), 66, date); }},
        {"appended after the list's records with rare values were cleared",
         [&](TActRetireMonths& l, TActRetireMonth&) {
             // Forty records with every rare value set go through the list before it is cleared.
             // The record appended afterwards must start with zeros, even if it is put where one
             // of them was.
             for (int i = 0; i < 40; ++i)
                 setAll(*l.AddMonth(1, Currency(), Currency(1000), 66, LastDayOfMonthAfter(i, date)));
             l.Clear();
             return l.AddMonth(1, Currency(), Currency(1000), 66, date);
         }},
        {"copied into its list",
         [](TActRetireMonths& l, TActRetireMonth& aOutside) { return l.Items(l.Add(aOutside)); }},
    };
    struct TChange
    {
        const char* Name;
        std::function<void(TActRetireMonth&)> Apply;
        std::vector<double> Expected;
    };
    // A record without any rare value. Assigning it has to bring the target's values back to zero,
    // not just skip the ones it does not have.
    const TActRetireMonth plain(nullptr, date, 66, Currency(1000), Currency(), 1);
    const TChange changes[] = {
        {"nothing set", [](TActRetireMonth&) {}, noneBut(1000)},
        {"all set", setAll, all},
        {"all set, then a zero fee",
         [&](TActRetireMonth& m) {
             setAll(m);
             // One millionth of a percent of 906 is far below half a cent and rounds to zero. The
             // new fee replaces the earlier 9 rather than adding to it, and the balance stays at
             // 906 because nothing more is taken.
             m.AssessFee(0.000001);
         },
         [&] {
             auto v = all;
             v[10] = 0;
             return v;
         }()},
        {"all set, then the distributions replaced by zeros",
         [&](TActRetireMonth& m) {
             setAll(m);
             m.SetDists({});
         },
         [&] {
             auto v = all;
             // The first ten entries are the eight distributions and the two sums made from them.
             // Fee, deposits and balance are not touched when the distributions are replaced.
             std::fill(v.begin(), v.begin() + 10, 0);
             return v;
         }()},
        {"all set, then a plain record assigned",
         [&](TActRetireMonth& m) {
             setAll(m);
             m.Assign(plain);
         },
         noneBut(1000)},
        {"all set, then assigned to itself",
         [&](TActRetireMonth& m) {
             setAll(m);
             // Assigning a record to itself must keep its values. An assignment that cleared the
             // target before reading the source would lose them here.
             m.Assign(m);
         },
         all},
        {"all set, then a zero added to each",
         [&](TActRetireMonth& m) {
             setAll(m);
             // The empty braces give arrays full of zeros. Adding them must not clear or replace
             // what is there, unlike SetDists, which replaces everything.
             m.AddDists({});
             m.AddDeposits({});
             m.DepositFunds(radtDeposit, Currency());
         },
         all},
    };
    // Four ways to make a record times seven changes gives 28 combinations. Each gets a list of
    // its own, so nothing carries over from one to the next.
    for (const TMaker& maker : makers)
        for (const TChange& change : changes)
        {
            const std::string name = std::string(maker.Name) + ", " + change.Name;
            TActRetireMonths list(nullptr, {});
            // An earlier record, so that a record appended or copied into the list is not its
            // first one. The maker that clears the list removes this one too.
            list.AddMonth(1, Currency(), Currency(1), 65, EncodeDate(2030, 12, 31));
            TActRetireMonth outside(nullptr, date, 66, Currency(1000), Currency(), 1);
            TActRetireMonth* m = maker.Make(list, outside);
            change.Apply(*m);
            EXPECT_EQ(values(*m), change.Expected) << name;

            // A copy outside any list, one in another list and a year record
            // show them, and keep them when the record changes or goes.
            TActRetireMonths other(nullptr, {});
            auto copy = std::make_unique<TActRetireMonth>(nullptr, *m);
            const TActRetireMonth* listed = other.Items(other.Add(*m));
            TActRetireMonths years(nullptr, {});
            // The list holds one month, so its year must show exactly that month's values,
            // including the fee and both deposits.
            other.AnnualizeValues(years);
            EXPECT_EQ(values(*copy), change.Expected) << name << ", a copy";
            EXPECT_EQ(values(*listed), change.Expected) << name << ", a listed copy";
            EXPECT_EQ(values(*years.Last()), change.Expected) << name << ", its year";
            // Changes the source after the copies were taken. Its deposits grow and its final
            // distribution becomes 70, so a copy that still shared values with it would now show
            // different ones.
            setAll(*m);
            m->SetDistNoBalanceAdj(rartFinalDist, Currency(70));
            m->DepositFunds(radtTaxTransfer, Currency(1));
            // From here on the tested record may be gone, since a record made in the list goes
            // with the clear. The lines that follow therefore read just the copies.
            list.Clear();
            EXPECT_EQ(values(*listed), change.Expected) << name << ", a listed copy after a change";
            EXPECT_EQ(values(*copy), change.Expected) << name << ", a copy after a change";
            copy->Assign(*listed);
            EXPECT_EQ(values(*copy), change.Expected) << name << ", a copy assigned";
        }
}

// Many records of a list with rare values each, in more than one block of
// the list's records and of their rare values, keep their own.
TEST(ActRetireMonthsTest, EveryRecordKeepsItsRareValuesAsTheListGrows)
{
    // The values are spread by simple remainders so that each record's content can be told from
    // its index. Index 10 gets 11 under type 1 + 10 % 7 = 4 and a deposit of type 0, while index 8
    // gets neither.
    TActRetireMonths months(nullptr, {});
    const TDateTime first = EncodeDate(2030, 1, 31);
    for (int round = 0; round < 2; ++round)
    {
        // The second round is longer, 180 records after 150, so it fills the cleared list beyond
        // its earlier length.
        const int count = 150 + 30 * round;
        for (int i = 0; i < count; ++i)
        {
            TActRetireMonth* m = months.AddMonth(1, Currency(), Currency(100000), 66, LastDayOfMonthAfter(i, first));
            // Two records out of three get one distribution, of type 1 to 7 in turn. The required
            // type 0 is left out, as it is not one of the rare values. The balance is large enough
            // that no request is cut down.
            if (i % 3 != 2)
                m->IncDist(static_cast<TRetireAccountRequestType>(1 + i % 7), Currency(i + 1), false, false);
            // The round goes into the amount, so the same index gets 1.00 more in the second round
            // and a deposit left over from the first would be noticed.
            if (i % 5 == 0)
                m->DepositFunds(static_cast<TReitreActDepositType>(i % 2), Cents(i + 100 * round));
        }
        // Checked in a second pass, once all records exist. A record whose values were overwritten
        // by a later one would pass a check made right after adding it.
        for (int i = 0; i < count; ++i)
        {
            const TActRetireMonth* m = months.Items(i);
            for (int t = rartRMDRequirements; t <= rartGuaranteedAdj; ++t)
                EXPECT_EQ(m->Dist(static_cast<TRetireAccountRequestType>(t)),
                          i % 3 != 2 && t == 1 + i % 7 ? Currency(i + 1) : Currency())
                    << "round " << round << " record " << i << " type " << t;
            for (int d = 0; d < ReitreActDepositTypeCount; ++d)
                EXPECT_EQ(m->Deposit(static_cast<TReitreActDepositType>(d)),
                          i % 5 == 0 && d == i % 2 ? Cents(i + 100 * round) : Currency())
                    << "round " << round << " record " << i;
            EXPECT_EQ(m->Fee(), Currency());
        }
        months.Clear();
    }
}

// Last is the record appended last, however the list got its records and
// however many blocks they fill.
TEST(ActRetireMonthsTest, LastIsTheRecordAppendedLast)
{
    TActRetireMonths months(nullptr, {});
    // An empty list has no last record and raises instead of returning null, so callers have to
    // look at the count first.
    EXPECT_THROW(months.Last(), EListError);
    const TDateTime first = EncodeDate(2030, 1, 31);
    for (int round = 0; round < 2; ++round)
    {
        // Both ways of appending take turns, as each has to move the end of the list. The index
        // serves as the balance, which makes neighbouring records different.
        for (int i = 0; i < 140; ++i)
        {
            TActRetireMonth* added =
                i % 2 == 0 ? months.AddMonth(1, Currency(), Currency(i), 66, LastDayOfMonthAfter(i, first))
                           : months.AddRequestedMonth(1, Currency(), Currency(i), 66, LastDayOfMonthAfter(i, first),
                                                      Currency(1), 0);
            ASSERT_EQ(months.Last(), added) << round << " " << i;
            ASSERT_EQ(months.Last(), months.Items(months.Count() - 1)) << round << " " << i;
        }
        // Add stores a copy and returns its index, so the last record is compared by that index
        // and its balance and not with the address of the local record.
        TActRetireMonth other(nullptr, LastDayOfMonthAfter(140, first), 66, Currency(7), Currency(), 1);
        const int at = months.Add(other);
        EXPECT_EQ(months.Last(), months.Items(at));
        EXPECT_EQ(months.Last()->Balance(), Currency(7));

        TActRetireMonths copy(nullptr, {});
        copy.Assign(months);
        EXPECT_EQ(copy.Last(), copy.Items(copy.Count() - 1));
        EXPECT_EQ(copy.Last()->Balance(), Currency(7));
        TActRetireMonths years(nullptr, {});
        months.AnnualizeValues(years);
        EXPECT_EQ(years.Last(), years.Items(years.Count() - 1));
        // The records run from January 2030 to September 2041, so the last year is incomplete. A
        // year record takes the date of its last month, hence the two lists end on the same day.
        EXPECT_EQ(years.Last()->Date(), months.Last()->Date());
        months.Clear();
        EXPECT_THROW(months.Last(), EListError);
    }
}

// The days are counted from the record before, so adding in date order matters. The first record
// has nothing before it and gets 0, 31 January to 28 February gives 28, and on to 31 March gives
// 31.
TEST(ActRetireMonthsTest, AddSetsDaysAndIndex)
{
    TActRetireMonths months(nullptr, {});
    FillMonths(months, 2031, 1, {{1, 0}, {1, 0}, {1, 0}});
    EXPECT_EQ(months.Items(0)->Days(), 0);
    EXPECT_EQ(months.Items(1)->Days(), 28);
    EXPECT_EQ(months.Items(2)->Days(), 31);
    for (int i = 0; i < months.Count(); ++i)
        EXPECT_EQ(months.Items(i)->Index(), i);
}

TEST(ActRetireMonthsTest, ARequestedMonthIsTheRecordAddMonthAndItsSettersMake)
{
    // The accounts' monthly requests write the granted distribution and the
    // taxable share with the record; every value the record shows, prints
    // or stores, and every total of the list, must be those of the record
    // written in steps.
    struct TCase
    {
        const char* Name;
        int Before;   // records already in the list
        // When set, the totals of the records so far are gathered before the month under test is
        // added, so that month has to be picked up by a list that has already worked on its
        // totals.
        bool GatheredAhead;
        Currency Granted;
        double PercentTaxable;
    };
    // The lists start on 31 December 2031. Two records before put the new month on 29 February
    // 2032, which must count 29 days. Thirteen records reach December 2032, so the new month opens
    // the year 2033 with 31 days.
    const TCase cases[] = {
        {"first record, nothing granted", 0, false, Currency(), 0},
        {"first record, granted", 0, false, Cents(123456), 1},
        {"into February of a leap year", 2, false, Cents(250075), 0.4},
        {"after a year's totals were gathered", 13, true, Cents(99), 1},
        {"after a year's totals were gathered, nothing granted", 13, true, Currency(), 0},
    };
    for (const TCase& c : cases)
    {
        TActRetireMonths stepped(nullptr, {});
        TActRetireMonths inPlace(nullptr, {});
        const TDateTime first = EncodeDate(2031, 12, 31);
        // Both lists get the same earlier records by the same calls, so a later difference can
        // come just from the way the month under test was written.
        for (TActRetireMonths* m : {&stepped, &inPlace})
        {
            for (int i = 0; i < c.Before; ++i)
            {
                m->AddMonth(1.004, Cents(400 + i), Cents(10000000 - 50000 * i), 66 + i / 12.0,
                            LastDayOfMonthAfter(i, first));
                m->Last()->SetDistNoBalanceAdj(rartRequired, Cents(50000));
                m->Last()->SetPercentTaxable(1);
            }
            if (c.GatheredAhead)
                m->GatherTotalsThrough(m->Last()->Date());
        }
        const TDateTime date = LastDayOfMonthAfter(c.Before, first);
        TActRetireMonth* a = stepped.AddMonth(1.0041, Cents(41022), Cents(9000000), 67.25, date);
        a->SetDistNoBalanceAdj(rartRequired, c.Granted);
        a->SetPercentTaxable(c.PercentTaxable);
        // Does in one call what the three calls above do. The granted amount must land on the
        // required distribution, since that is where the stepped record puts it.
        TActRetireMonth* b =
            inPlace.AddRequestedMonth(1.0041, Cents(41022), Cents(9000000), 67.25, date, c.Granted, c.PercentTaxable);

        ASSERT_EQ(b, inPlace.Last()) << c.Name;
        // Compares through the record's own field list and not value by value here. The owners
        // differ on purpose and are compared separately.
        EXPECT_TRUE(TActRetireMonth::Fields().Equal(*a, *b)) << c.Name;
        EXPECT_EQ(b->Owner(), &inPlace) << c.Name;
        EXPECT_EQ(b->Index(), a->Index()) << c.Name;
        // The first record of a list counts no days, so the date before it must not be looked up
        // in that case.
        const int days = c.Before > 0 ? static_cast<int>(date - LastDayOfMonthAfter(c.Before - 1, first)) : 0;
        EXPECT_EQ(b->Days(), days) << c.Name;
        EXPECT_EQ(a->Days(), days) << c.Name;
        EXPECT_EQ(b->PercentTaxable(), c.PercentTaxable) << c.Name;
        EXPECT_EQ(b->TotalDist(), c.Granted) << c.Name;
        for (int t = 0; t < RetireAccountRequestTypeCount; ++t)
            EXPECT_EQ(b->Dist(static_cast<TRetireAccountRequestType>(t)),
                      a->Dist(static_cast<TRetireAccountRequestType>(t)))
                << c.Name << ", type " << t;
        for (int t = 0; t < ReitreActDepositTypeCount; ++t)
            EXPECT_EQ(b->Deposit(static_cast<TReitreActDepositType>(t)), Currency()) << c.Name;
        EXPECT_EQ(b->Fee(), Currency()) << c.Name;

        // Later steps of the month (a transfer in, December's fee) and the
        // list's totals see the same record.
        for (TActRetireMonth* r : {a, b})
        {
            r->DepositFunds(radtTaxTransfer, Cents(7000));
            // The transfer comes before the fee, which therefore includes it: 0.5 % of 90070.00 is
            // 450.35. With the two calls swapped the fee would be 450.00.
            r->AssessFee(0.5);
        }
        EXPECT_TRUE(TActRetireMonth::Fields().Equal(*a, *b)) << c.Name << ", after the month's later steps";
        // Both lists are totalled before their getters are read, so the plain getters compare
        // published values on both sides.
        stepped.UpdateTotals();
        inPlace.UpdateTotals();
        EXPECT_EQ(inPlace.TotalDist(), stepped.TotalDist()) << c.Name;
        EXPECT_EQ(inPlace.FirstDistDate(), stepped.FirstDistDate()) << c.Name;
        EXPECT_EQ(inPlace.DistEndDate(), stepped.DistEndDate()) << c.Name;
        EXPECT_EQ(inPlace.BalanceEndDate(), stepped.BalanceEndDate()) << c.Name;
        EXPECT_EQ(inPlace.HasDists(), stepped.HasDists()) << c.Name;
        EXPECT_EQ(inPlace.SumOfDists(), stepped.SumOfDists()) << c.Name;
        TActRetireMonths steppedYears(nullptr, {});
        TActRetireMonths inPlaceYears(nullptr, {});
        stepped.AnnualizeValues(steppedYears);
        inPlace.AnnualizeValues(inPlaceYears);
        // Stops the test when the number of years differs, because the loop below uses the same
        // index for both lists.
        ASSERT_EQ(inPlaceYears.Count(), steppedYears.Count()) << c.Name;
        for (int y = 0; y < steppedYears.Count(); ++y)
            EXPECT_TRUE(TActRetireMonth::Fields().Equal(*steppedYears.Items(y), *inPlaceYears.Items(y)))
                << c.Name << ", year " << y;
    }
}

// The taxable share a record shows is the one it was given, to the bit,
// however the record was made and whatever else is set on it or copied
// from it: the usual shares and the others are kept apart.
TEST(ActRetireMonthsTest, TheTaxableShareReadsBackAsItWasSetWhereverTheRecordGoes)
{
    // Compares the bit patterns because == cannot tell these shares apart properly: -0.0 equals
    // 0.0, and a NaN is not equal even to itself.
    const auto bits = [](double aValue) { return std::bit_cast<std::uint64_t>(aValue); };
    // Besides -1, 0 and 1 the list has values that are easily mistaken for them: -0.0 and the
    // nearest doubles just above 1 and just above -1. NaN and 100 cover values outside the range
    // of a share.
    const double shares[] = {-1.0, 0.0, 1.0, -0.0, 0.4, 1.25, std::nextafter(1.0, 2.0), std::nextafter(-1.0, 0.0),
                             std::numeric_limits<double>::quiet_NaN(), 100.0};
    const TDateTime date = EncodeDate(2031, 3, 31);

    struct TMaker
    {
        const char* Name;
        // The pointer keeps a record made outside the list alive for as long as the caller uses
        // it. Makers that append to the list leave it empty.
        std::function<TActRetireMonth*(TActRetireMonths&, std::unique_ptr<TActRetireMonth>&, double)> Make;
    };
    const TMaker makers[] = {
        {"requested month",
         [&](TActRetireMonths& l, std::unique_ptr<TActRetireMonth>&, double aShare) {
             return l.AddRequestedMonth(1.004, Cents(400), Cents(100000), 66, date, Cents(500), aShare);
         }},
        {"added month, then set",
         [&](TActRetireMonths& l, std::unique_ptr<TActRetireMonth>&, double aShare) {
             TActRetireMonth* m = l.AddMonth(1.004, Cents(400), Cents(100000), 66, date);
             m->SetPercentTaxable(aShare);
             return m;
         }},
        {"made outside a list",
         [&](TActRetireMonths& l, std::unique_ptr<TActRetireMonth>& aOutside, double aShare) {
             // The list is named as the owner but does not hold the record, so the list's count
             // does not change.
             aOutside = std::make_unique<TActRetireMonth>(&l, date, 66, Cents(100000), Cents(400), 1.004);
             aOutside->SetPercentTaxable(aShare);
             return aOutside.get();
         }},
        {"made outside a list with its share",
         [&](TActRetireMonths& l, std::unique_ptr<TActRetireMonth>& aOutside, double aShare) {
             aOutside = std::make_unique<TActRetireMonth>(&l, date, 66, Cents(100000), Cents(400), 1.004, 0, -1,
                                                          Cents(500), aShare);
             return aOutside.get();
         }},
    };
    // What else happens to the record after its share is set.
    struct TChange
    {
        const char* Name;
        std::function<void(TActRetireMonth&)> Apply;
    };
    const TActRetireMonth plain(nullptr, date, 66, Currency(1000), Currency(), 1);
    const TChange changes[] = {
        {"nothing", [](TActRetireMonth&) {}},
        {"rare values set",
         [](TActRetireMonth& m) {
             m.SetDistNoBalanceAdj(rartTransfer, Currency(5));
             m.DepositFunds(radtTaxTransfer, Currency(3));
             m.AssessFee(1);
         }},
        {"rare values set, then the distributions replaced by zeros",
         [](TActRetireMonth& m) {
             // The distributions go back to zero while a deposit stays set, and neither may
             // disturb the share stored in the same record.
             m.DepositFunds(radtDeposit, Currency(3));
             m.SetDists({});
         }},
        {"assigned to itself", [](TActRetireMonth& m) { m.Assign(m); }},
        {"another share set, then this one again",
         [](TActRetireMonth& m) {
             // The share is read first and written back last, passing through 0.75 and 0.0. This
             // makes the record go from its first value to others and back again, and nothing of
             // the steps in between may remain.
             const double share = m.PercentTaxable();
             m.SetPercentTaxable(0.75);
             m.SetPercentTaxable(0.0);
             m.SetPercentTaxable(share);
         }},
        {"a plain record assigned, then this share again",
         [&](TActRetireMonth& m) {
             const double share = m.PercentTaxable();
             // Assigning takes over the share of the plain record, which is -1, so the share under
             // test has to be saved before and set again after.
             m.Assign(plain);
             EXPECT_EQ(bits(m.PercentTaxable()), bits(-1.0));
             m.SetPercentTaxable(share);
         }},
    };
    // Ten shares, four ways to make a record and six changes give 240 combinations, each with a
    // list of its own.
    for (const double share : shares)
        for (const TMaker& maker : makers)
            for (const TChange& change : changes)
            {
                // The printed share has just six decimals, so the nearest double above 1 reads as
                // 1.000000 in a failure message. The note on the sign is there because it may be
                // all that separates two of the shares.
                const std::string name = std::string(maker.Name) + ", " + change.Name + ", share " +
                                         std::to_string(share) + (std::signbit(share) ? " (negative)" : "");
                TActRetireMonths list(nullptr, {});
                list.AddMonth(1, Currency(), Currency(1), 65, EncodeDate(2031, 2, 28));
                std::unique_ptr<TActRetireMonth> outside;
                TActRetireMonth* m = maker.Make(list, outside, share);
                change.Apply(*m);
                EXPECT_EQ(bits(m->PercentTaxable()), bits(share)) << name;

                // Copies outside a list and in lists, and the year of a
                // one-month list, show it too.
                TActRetireMonths other(nullptr, {});
                const TActRetireMonth* listed = other.Items(other.Add(*m));
                TActRetireMonths copied(nullptr, {});
                copied.Assign(other);
                TActRetireMonth copy(nullptr, *m);
                TActRetireMonths years(nullptr, {});
                other.AnnualizeValues(years);
                EXPECT_EQ(bits(listed->PercentTaxable()), bits(share)) << name << ", a listed copy";
                EXPECT_EQ(bits(copied.Last()->PercentTaxable()), bits(share)) << name << ", the list copied";
                EXPECT_EQ(bits(copy.PercentTaxable()), bits(share)) << name << ", a copy";
                // The first month of a year must hand over its share as it stands. Joining it by
                // the product formula would compute (1 + 0.4) - 1, which in doubles is not exactly
                // 0.4.
                EXPECT_EQ(bits(years.Last()->PercentTaxable()), bits(share)) << name << ", its year";
            }
}

// Many records with shares of every kind, over several blocks of a list,
// keep their own when the list is cleared and filled again.
TEST(ActRetireMonthsTest, EveryRecordKeepsItsTaxableShareAsTheListIsRefilled)
{
    const double shares[] = {0.0, 1.0, 0.3, -1.0, 0.85, -0.0, 0.5};
    // Moves the shares on by one each round, so an index gets another share than before the clear.
    // Record 5 gets -0.0 in the first round, 0.5 in the second and 0.0 in the third.
    const auto shareOf = [&](int aRecord, int aRound) {
        return shares[static_cast<std::size_t>(aRecord + aRound) % std::size(shares)];
    };
    TActRetireMonths months(nullptr, {});
    const TDateTime first = EncodeDate(2030, 1, 31);
    for (int round = 0; round < 3; ++round)
    {
        // Each round is shorter than the one before: 200, 160 and 120 records.
        const int count = 200 - 40 * round;
        for (int i = 0; i < count; ++i)
        {
            TActRetireMonth* m = months.AddRequestedMonth(1, Currency(), Currency(100), 66,
                                                          LastDayOfMonthAfter(i, first), Currency(), shareOf(i, round));
            // Every fourth record also gets a deposit. As there are seven shares, the deposits
            // meet each of them in turn, so records with and without other rare values occur for
            // every share.
            if (i % 4 == 0)
                m->DepositFunds(radtDeposit, Currency(i));
        }
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(months.Items(i)->PercentTaxable()),
                      std::bit_cast<std::uint64_t>(shareOf(i, round)))
                << "round " << round << " record " << i;
            EXPECT_EQ(months.Items(i)->Deposit(radtDeposit), i % 4 == 0 ? Currency(i) : Currency())
                << "round " << round << " record " << i;
        }
        months.Clear();
    }
}

// A record leads to the list that holds it, in whichever block, and a
// record made outside a list to the list it was made for: a change to a
// record rolls the later balances of its own list forward, no other.
TEST(ActRetireMonthsTest, EveryRecordLeadsToItsOwnList)
{
    TActRetireMonths one(nullptr, {});
    TActRetireMonths two(nullptr, {});
    const TDateTime first = EncodeDate(2030, 1, 31);
    constexpr int Count = 200;   // several blocks of each list
    for (int round = 0; round < 2; ++round)
    {
        // The two lists grow in turns, so their records are created interleaved. The second list
        // skips every index with remainder 1 and holds 133 records; its dates repeat because of i
        // / 3, which does no harm as its records are reached by index here.
        for (int i = 0; i < Count; ++i)
        {
            one.AddMonth(1, Currency(), Currency(1000), 66, LastDayOfMonthAfter(i, first));
            if (i % 3 != 1)
                two.AddRequestedMonth(1, Currency(), Currency(1000), 66, LastDayOfMonthAfter(i / 3, first), Currency(),
                                      0);
        }
        TActRetireMonths copy(nullptr, {});
        copy.Assign(one);
        TActRetireMonths years(nullptr, {});
        one.AnnualizeValues(years);
        for (const TActRetireMonths* list : {&one, &two, &copy, &years})
            for (int i = 0; i < list->Count(); ++i)
            {
                ASSERT_EQ(list->Items(i)->Owner(), list) << "round " << round << " record " << i;
                ASSERT_EQ(list->Items(i)->Index(), i) << "round " << round << " record " << i;
            }

        // A record far into the list takes more than it holds: the later
        // months of its list are emptied, the other lists' are not.
        one.Items(Count - 20)->IncDist(rartUnrestrictedNeed, Currency(5000), true, false);
        // Record 180 is asked for 5000 and gives the 1000 it has. With a rate of 1 and no
        // deposits, the nineteen records after it become zero as well, while those before it keep
        // their 1000.
        for (int i = 0; i < Count; ++i)
            ASSERT_EQ(one.Items(i)->Balance(), i < Count - 20 ? Currency(1000) : Currency()) << i;
        for (const TActRetireMonths* list : {&two, &copy})
            for (int i = 0; i < list->Count(); ++i)
                ASSERT_EQ(list->Items(i)->Balance(), Currency(1000)) << i;
        one.Clear();
        two.Clear();
    }

    const TActRetireMonth outside(&one, first, 66, Currency(1), Currency(), 1);
    EXPECT_EQ(outside.Owner(), &one);
    // The owner of a copy is the list named in the call and not the owner of the record it was
    // copied from.
    const TActRetireMonth copied(&two, outside);
    EXPECT_EQ(copied.Owner(), &two);
    const TActRetireMonth unowned(nullptr, first, 66, Currency(1), Currency(), 1);
    EXPECT_EQ(unowned.Owner(), nullptr);
}

// Records are added out of date order on purpose, with repeated dates, to show that year and month
// come from each record's own date and not from its neighbour's.
TEST(ActRetireMonthsTest, EachRecordKeepsTheYearAndMonthOfItsOwnDate)
{
    // The records of one date come in runs (one per account); a date seen
    // before, one with a time of day and a leap day in between must not
    // take the year or month of the record made before.
    struct TCase
    {
        TDateTime Date;
        Word Year;
        Word Month;
        bool LeapYear;
    };
    // The time of day 0.75 must not move the date on to the next day, and 31 December 1999
    // followed by 1 January 2000 changes year, month and leap year at once. The year 2000 is a
    // leap year because it divides by 400.
    const TCase cases[] = {
        {EncodeDate(2031, 1, 31), 2031, 1, false},        {EncodeDate(2031, 1, 31), 2031, 1, false},
        {EncodeDate(2032, 2, 29), 2032, 2, true},         {EncodeDate(2031, 1, 31), 2031, 1, false},
        {EncodeDate(2031, 1, 31) + 0.75, 2031, 1, false}, {EncodeDate(1999, 12, 31), 1999, 12, false},
        {EncodeDate(2000, 1, 1), 2000, 1, true},
    };
    TActRetireMonths months(nullptr, {});
    for (const TCase& c : cases)
        months.AddMonth(1, Currency(), Currency(), 65, c.Date);
    for (int i = 0; i < months.Count(); ++i)
    {
        const TCase& c = cases[i];
        EXPECT_EQ(months.Items(i)->Year(), c.Year) << i;
        EXPECT_EQ(months.Items(i)->Month(), c.Month) << i;
        EXPECT_EQ(months.Items(i)->LeapYear(), c.LeapYear) << i;
    }
}

TEST(ActRetireMonthsTest, CalendarPartsAndInverseRateFollowEachRecordInAnyOrder)
{
    // The parts of a record's date and its inverse rate are worked out when
    // read: read backwards, alternating between records and from copies
    // (a list's copy, a year folded from months), each record must answer
    // for its own date and rate, never for the record read just before.
    struct TCase
    {
        TDateTime Date;
        double Rate;
        Word Year;
        Word Month;
        bool LeapYear;
        int DateInt;
    };
    // Day numbers count from 30 December 1899, the case with the value 0. A time of day is
    // dropped, so 48213.75 gives 48213. The year 2100 divides by 100 but not by 400 and is no leap
    // year, and the zero rate has to answer with an inverse of 1.
    const TCase cases[] = {
        {EncodeDate(2032, 2, 29), 1.004, 2032, 2, true, 48273},
        {EncodeDate(2031, 12, 31) + 0.75, 1.0, 2031, 12, false, 48213},
        {EncodeDate(2100, 2, 28), 0.0, 2100, 2, false, 73109},
        {EncodeDate(2000, 2, 29), 0.97, 2000, 2, true, 36585},
        {EncodeDate(2032, 2, 29), 1.004, 2032, 2, true, 48273},
        {EncodeDate(1899, 12, 30), 1.0025, 1899, 12, false, 0},
    };
    TActRetireMonths months(nullptr, {});
    for (const TCase& c : cases)
        months.AddMonth(c.Rate, Currency(), Currency(), 65, c.Date);
    TActRetireMonths copy(nullptr, {});
    copy.Assign(months);
    const int n = static_cast<int>(std::size(cases));
    // Reads every derived value of one record and compares it with its case. The list is a
    // parameter so that the same check serves the original and its copy.
    const auto check = [&](const TActRetireMonths& aList, int aIndex) {
        const TCase& c = cases[aIndex];
        const TActRetireMonth* m = aList.Items(aIndex);
        EXPECT_EQ(m->Year(), c.Year) << aIndex;
        EXPECT_EQ(m->Month(), c.Month) << aIndex;
        EXPECT_EQ(m->LeapYear(), c.LeapYear) << aIndex;
        EXPECT_EQ(m->DateInt(), c.DateInt) << aIndex;
        EXPECT_EQ(m->HasMonthlyRate(), c.Rate != 1.0) << aIndex;
        EXPECT_EQ(m->MonthlyRateInverse(), c.Rate > 0 ? 1.0 / c.Rate : 1.0) << aIndex;
    };
    // Backwards, so that each record is read after the one that follows it, the opposite of the
    // order they were added in.
    for (int i = n - 1; i >= 0; --i)
        check(months, i);
    for (int i = 0; i < n; ++i)
    {
        // Switches between the two lists at every step, one running down and the other up.
        check(copy, n - 1 - i);
        check(months, i);
    }

    // A year folded from months: its rate is the product of theirs, and its
    // inverse the inverse of that product.
    TActRetireMonths run(nullptr, {});
    FillMonths(run, 2031, 11, {{1.01, 100000}, {1.02, 101000}, {1.03, 102000}});
    TActRetireMonths years(nullptr, {});
    run.AnnualizeValues(years);
    ASSERT_EQ(years.Count(), 2);
    // The later year is read first, so the values of 2031 below must not come from the record read
    // before them.
    EXPECT_EQ(years.Items(1)->Year(), 2032);
    EXPECT_EQ(years.Items(0)->Year(), 2031);
    EXPECT_EQ(years.Items(0)->Month(), 12);
    EXPECT_EQ(years.Items(1)->LeapYear(), true);
    // Compared for exact equality, so the year's rate must be the plain product 1.01 * 1.02 and
    // its inverse taken from that product, not multiplied up from the inverses of the months.
    EXPECT_EQ(years.Items(0)->MonthlyRateInverse(), 1.0 / (1.01 * 1.02));
    EXPECT_TRUE(years.Items(0)->HasMonthlyRate());
}
// IndexOfYear gives the first record of a year, which for the year the list starts in is index 0
// although that is July. January 2031 follows at 6, and years outside the list give -1.
// IndexOfYearEnd takes a record index and not a year, and gives the December of that record's
// year.
TEST(ActRetireMonthsTest, IndexOfYearForListStartingInJuly)
{
    TActRetireMonths months(nullptr, {});
    FillMonths(months, 2030, 7, std::vector<TMonthValues>(18, {1.0, 0}));
    struct TCase
    {
        int Year;
        int Index;
    };
    for (const TCase& c : {TCase{2029, -1}, TCase{2030, 0}, TCase{2031, 6}, TCase{2032, -1}})
        EXPECT_EQ(months.IndexOfYear(c.Year), c.Index) << c.Year;
    EXPECT_EQ(months.Items(6)->Month(), 1);
    EXPECT_EQ(months.IndexOfYearEnd(0), 5);
    EXPECT_EQ(months.IndexOfYearEnd(6), 17);
    EXPECT_EQ(months.Items(5)->Month(), 12);

    TActRetireMonths shorter(nullptr, {});
    FillMonths(shorter, 2030, 7, std::vector<TMonthValues>(10, {1.0, 0}));   // July 2030 .. April 2031
    EXPECT_EQ(shorter.IndexOfYearEnd(7), 9);                                 // limited to the last record

    TActRetireMonths empty(nullptr, {});
    EXPECT_EQ(empty.IndexOfYear(2030), -1);
}

// Looking up a date ignores the time of day but otherwise wants the exact month end. A day in
// between gives -1 from IndexOfDate and null from ItemByDate.
TEST(ActRetireMonthsTest, IndexOfDateAndItemByDate)
{
    TActRetireMonths months(nullptr, {});
    EXPECT_EQ(months.ItemByDate(EncodeDate(2031, 1, 31)), nullptr);
    FillMonths(months, 2031, 1, std::vector<TMonthValues>(7, {1.0, 0}));
    for (int i = 0; i < months.Count(); ++i)
        EXPECT_EQ(months.IndexOfDate(months.Items(i)->Date() + 0.75), i);
    EXPECT_EQ(months.IndexOfDate(EncodeDate(2031, 2, 15)), -1);
    EXPECT_EQ(months.ItemByDate(EncodeDate(2031, 3, 31)), months.Items(2));
    EXPECT_EQ(months.ItemByDate(EncodeDate(2031, 3, 30)), nullptr);
    // The range asks just whether a day lies between the first and the last record. It can
    // therefore be true for a day that has no record, as 30 March shows.
    EXPECT_TRUE(months.DateInRange(EncodeDate(2031, 3, 30)));
    EXPECT_FALSE(months.DateInRange(EncodeDate(2031, 8, 1)));
}

// Between two month ends the balance moves in a straight line towards the next balance plus what
// that month pays out, because the money paid is still in the account before then. With 28 days
// between the records, 7 days give 1000 + 150 * 7 / 28 = 1037.50.
TEST(ActRetireMonthsTest, BalanceForDateInterpolatesWithNextMonthsDistributions)
{
    TActRetireMonths months(nullptr, {});
    FillMonths(months, 2031, 1, {{1.0, 100000}, {1.0, 110000}});
    months.Last()->SetDistNoBalanceAdj(rartUnrestrictedNeed, Currency(50));
    const TDateTime jan = EncodeDate(2031, 1, 31);

    struct TCase
    {
        TDateTime Date;
        Currency Expected;
    };
    // On a record's own date its balance is given without the distributions added back, so 28
    // February is 1100 and not 1150. Before the first and after the last record the result is
    // zero.
    const TCase cases[] = {
        {jan, Currency(1000)},
        {jan + 14, Currency(1075)},   // halfway: 1000 + (50 + 1100 - 1000) / 2
        {jan + 7, Cents(103750)},     // a quarter of the way
        {EncodeDate(2031, 2, 28), Currency(1100)},
        {jan - 1, Currency()},   // before the first record
        {EncodeDate(2031, 3, 1), Currency()},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(months.BalanceForDate(c.Date), c.Expected) << DateToStr(c.Date).toStdString();
    EXPECT_EQ(TActRetireMonths(nullptr, {}).BalanceForDate(jan), Currency());
}

// An empty list answers zero even for index 0, so callers need no check of their own. The last
// record has no later months to protect and can give its whole balance.
TEST(ActRetireMonthsTest, EstMaxDistOfEmptyListAndLastRecord)
{
    TActRetireMonths months(nullptr, {});
    EXPECT_EQ(months.EstMaxDist(0, {}), Currency());
    FillMonths(months, 2031, 1, {{1.0, 100000}, {1.0, 70000}});
    EXPECT_EQ(months.EstMaxDist(1, {}), Currency(700));
}

TEST(ActRetireMonthsTest, EstMaxDistKeepsLaterBalancesAboveZero)
{
    struct TCase
    {
        const char* Name;
        std::vector<TMonthValues> Months;
        std::int64_t LaterDistCents;   // recorded in month 1 as required money
        // Kinds of distribution the estimate is to ignore when it looks at what the later months
        // pay out.
        TRetireAccountRequestTypeSet Exclude;
        std::int64_t ExpectedCents;
    };
    // In the growth case 1010.00 at the end is worth 1000.00 one month earlier and 990.10 two
    // months earlier. The middle month allows 1005.00 / 1.01 = 995.05, which is more, so the final
    // balance sets the limit.
    const TCase cases[] = {
        // The later balances limit the amount; what is left covers the rest.
        {"no growth", {{1.0, 100000}, {1.0, 70000}, {1.0, 40000}}, 0, {}, 40000},
        // The later month pays out more than its balance shows: the excess
        // comes off the estimate ...
        {"short later", {{1.0, 100000}, {1.0, 70000}, {1.0, 40000}}, 90000, {}, 10000},
        // ... unless the caller leaves that kind of distribution out.
        {"excluded", {{1.0, 100000}, {1.0, 70000}, {1.0, 40000}}, 90000, {rartRequired}, 40000},
        // Growth: the final balance is discounted back month by month.
        {"growth", {{1.0, 100000}, {1.01, 100500}, {1.01, 101000}}, 0, {}, 99010},
    };
    for (const TCase& c : cases)
    {
        TActRetireMonths months(nullptr, {});
        FillMonths(months, 2031, 1, c.Months);
        // Written without touching the balances, so the months keep the figures of the case. Where
        // the amount is zero this leaves the record as it was.
        months.Items(1)->SetDistNoBalanceAdj(rartRequired, Cents(c.LaterDistCents));
        EXPECT_EQ(months.EstMaxDist(0, c.Exclude), Cents(c.ExpectedCents)) << c.Name;
    }
}

// Works back from the last balance alone: 1040.40 / 1.02 is 1020.00, and divided once more
// 1000.00. The 5000 held in the earlier months does not raise the result. An empty list gives
// zero.
TEST(ActRetireMonthsTest, GetMaximumWithdrawalDiscountsFinalBalance)
{
    TActRetireMonths months(nullptr, {});
    EXPECT_EQ(months.GetMaximumWithdrawal(0), Currency());
    FillMonths(months, 2031, 1, {{1.0, 500000}, {1.02, 500000}, {1.02, 104040}});
    EXPECT_EQ(months.GetMaximumWithdrawal(2), Cents(104040));
    EXPECT_EQ(months.GetMaximumWithdrawal(1), Currency(1020));
    EXPECT_EQ(months.GetMaximumWithdrawal(0), Currency(1000));
}

// The count starts from the end of the list and covers the records of the last year. The four
// months run from November 2030 to February 2031, so 2031 gives 30 + 40, while 2030 gives nothing
// although it has distributions.
TEST(ActRetireMonthsTest, YTDWithdrawlsCountsTrailingRecordsOfYear)
{
    TActRetireMonths single(nullptr, {});
    FillMonths(single, 2031, 5, {{1.0, 100000}});
    single.First()->SetDistNoBalanceAdj(rartUnrestrictedNeed, Currency(100));
    // A list with a single record gives zero even though that record belongs to the year and has a
    // distribution of 100.
    EXPECT_EQ(single.YTDWithdrawls(2031), Currency());

    TActRetireMonths months(nullptr, {});
    FillMonths(months, 2030, 11, std::vector<TMonthValues>(4, {1.0, 100000}));
    for (int i = 0; i < 4; ++i)
        months.Items(i)->SetDistNoBalanceAdj(rartUnrestrictedNeed, Currency(10 * (i + 1)));
    EXPECT_EQ(months.YTDWithdrawls(2031), Currency(30 + 40));
    EXPECT_EQ(months.YTDWithdrawls(2030), Currency());   // not the trailing year
}

TEST(ActRetireMonthsTest, YearlyValues)
{
    TActRetireMonths months(nullptr, {});
    FillMonths(months, 2030, 11, std::vector<TMonthValues>(5, {1.0, 100000}));   // Nov 2030 .. Mar 2031
    for (int i = 0; i < 5; ++i)
    {
        TActRetireMonth* m = months.Items(i);
        m->SetDistNoBalanceAdj(rartRestrictedNeed, Currency(100 * (i + 1)));
        // Balances are set before the deposits further down, which add to them. The other way
        // round the deposits would be overwritten: the second month goes from 999 to 1007 and the
        // fifth from 996 to 1005.
        m->SetBalance(Currency(1000 - i));
    }
    months.Items(0)->DepositFunds(radtDeposit, Currency(7));
    months.Items(1)->DepositFunds(radtDeposit, Currency(8));
    months.Items(4)->DepositFunds(radtTaxTransfer, Currency(9));

    // November and December 2030 pay 100 and 200, and the three months of 2031 pay 300, 400 and
    // 500. A year without records gives zero.
    EXPECT_EQ(months.TotalDistsForYear(2030), Currency(300));
    EXPECT_EQ(months.TotalDistsForYear(2031), Currency(1200));
    EXPECT_EQ(months.TotalDistsForYear(2032), Currency());
    EXPECT_EQ(months.TotalDepForYear(2030), Currency(15));
    // The average is taken over the records the year has and not over twelve months: 15 / 2 for
    // 2030 and 9 / 3 for 2031.
    EXPECT_EQ(months.AvgDepForYear(2030), Cents(750));
    EXPECT_EQ(months.AvgDepForYear(2031), Currency(3));
    EXPECT_EQ(months.EOYBalance(2030), Currency(1000 - 1 + 8));
    EXPECT_EQ(months.EOYBalance(2031), Currency(1000 - 4 + 9));
    EXPECT_EQ(months.EOYBalance(2029), Currency(1000 + 7));   // no January index: the first balance
    EXPECT_EQ(months.SumOfDists(), Currency(1500));

    const TDateTime feb = EncodeDate(2031, 2, 28);
    // The monthly mode reads just the record of the given date. February has no deposit although
    // March of the same year has one, which the annual total below does find.
    EXPECT_EQ(months.DepositedToAct(rmtMonthly, feb), Currency());
    EXPECT_EQ(months.DepositedToAct(rmtMonthly, EncodeDate(2030, 12, 31)), Currency(8));
    EXPECT_EQ(months.DepositedToAct(rmtAnnualTotal, feb), Currency(9));
    EXPECT_EQ(months.DepositedToAct(rmtMonthlyAverage, EncodeDate(2030, 11, 30)), Currency(15));
    EXPECT_EQ(months.DepositedToAct(rmtRetireAverage, feb), Currency(24));
}

// The first and last months with a balance and with a distribution are found separately. With
// balances of 0, 500, 200 and 0 the balance runs from the second to the third month, while
// InitialBalance stays that of the first record.
TEST(ActRetireMonthsTest, UpdateTotalsAndClearNotice)
{
    int cleared = 0;
    // The notice counts its calls, so the test can tell that one clear raises it exactly once.
    TActRetireMonths months(nullptr, TNotifyEvent(
                                         nullptr, [&](void*) { ++cleared; }, "cleared"));
    FillMonths(months, 2031, 1, {{1.0, 0}, {1.0, 50000}, {1.0, 20000}, {1.0, 0}});
    months.Items(2)->SetDistNoBalanceAdj(rartUnrestrictedNeed, Currency(300));
    // The guaranteed adjustment sits in the last month on purpose. If it counted, the end date
    // would move there and the total would be 305.
    months.Items(3)->SetDistNoBalanceAdj(rartGuaranteedAdj, Currency(5));   // not a distribution

    EXPECT_EQ(months.FirstDistDate(), months.Items(2)->Date());
    EXPECT_TRUE(months.HasDists());
    EXPECT_TRUE(months.HasBalance());
    EXPECT_EQ(months.InitialBalance(), Currency());
    EXPECT_EQ(months.DistEndDate(), months.Items(2)->Date());
    EXPECT_EQ(months.TotalDist(), Currency(300));
    EXPECT_EQ(months.BalanceStartDate(), months.Items(1)->Date());
    EXPECT_EQ(months.BalanceEndDate(), months.Items(2)->Date());

    months.Clear();
    EXPECT_EQ(cleared, 1);
    // After a clear -1 stands for no date, as there is no record to take one from.
    EXPECT_EQ(months.FirstDistDate(), -1);
    EXPECT_FALSE(months.HasBalance());
    EXPECT_FALSE(months.HasDists());
}

// The totals a list publishes. FirstDistDate first (a braced list is
// evaluated in order): it updates totals that are out of date, and the
// plain readers after it give what that update published.
struct TTotals
{
    TDateTime FirstDist, DistEnd, BalanceStart, BalanceEnd;
    Currency TotalDist, Initial;
    bool HasBalance, HasDists;
    // Compares all eight members, so a difference in a single date or flag is enough to make two
    // sets of totals unequal.
    bool operator==(const TTotals&) const = default;
};

TTotals TotalsOf(TActRetireMonths& m)
{
    return TTotals{m.FirstDistDate(), m.DistEndDate(),    m.BalanceStartDate(), m.BalanceEndDate(),
                   m.TotalDist(),     m.InitialBalance(), m.HasBalance(),       m.HasDists()};
}

// The totals of the records a projection's loop gathered as each year
// ended are those of one walk of the final records, whatever changed a
// gathered record afterwards: each change below moves at least one total.
TEST(ActRetireMonthsTest, TotalsGatheredAheadFollowLaterChangesOfGatheredRecords)
{
    using TChange = std::function<void(TActRetireMonths&)>;
    struct TCase
    {
        const char* Name;
        TChange Change;
    };
    // The types without an amount here are zero. Adding these puts a distribution into the first
    // month, which moves the first distribution date forward to January.
    const std::array<Currency, RetireAccountRequestTypeCount> someDists{Currency(40), Currency(), Currency(),
                                                                        Currency(25)};
    // Each change touches one of the first three records, and all of those have been gathered by
    // then. Setting the second balance to zero, for example, moves the start of the balances from
    // February to March, and emptying the third month's distributions lowers the total from 400 to
    // 100.
    const TCase cases[] = {
        {"SetBalance", [](TActRetireMonths& m) { m.Items(1)->SetBalance(Currency()); }},
        {"SetDistNoBalanceAdj",
         [](TActRetireMonths& m) { m.Items(0)->SetDistNoBalanceAdj(rartUnrestrictedNeed, Currency(70)); }},
        {"IncDist", [](TActRetireMonths& m) { m.Items(1)->IncDist(rartRequired, Currency(50), false, false); }},
        {"IncDist rolling forward",
         [](TActRetireMonths& m) { m.Items(1)->IncDist(rartRequired, Currency(500), true, false); }},
        {"DepositFunds", [](TActRetireMonths& m) { m.Items(0)->DepositFunds(radtDeposit, Currency(10)); }},
        {"AddDists", [&](TActRetireMonths& m) { m.Items(0)->AddDists(someDists); }},
        {"SetDists", [](TActRetireMonths& m) { m.Items(2)->SetDists({}); }},
        {"ChangeBalance", [](TActRetireMonths& m) { m.Items(1)->ChangeBalance(Currency(-500)); }},
        {"AssessFee", [](TActRetireMonths& m) { m.Items(1)->AssessFee(100); }},
        {"Assign", [](TActRetireMonths& m) { m.Items(1)->Assign(*m.Items(0)); }},
        {"RecalcBalancesFrom", [](TActRetireMonths& m) { m.RecalcBalancesFrom(0, false); }},
        {"DepositFundsByIdx", [](TActRetireMonths& m) { m.DepositFundsByIdx(0, false, radtDeposit, Currency(10)); }},
        {"ClearBalances", [](TActRetireMonths& m) { m.ClearBalances(m.Items(1)->Date()); }},
    };
    // Gives a total of 400, distributions from March to May and balances from February to June,
    // with an empty first month and an empty one in between. That leaves each of the changes room
    // to move something.
    const auto fill = [](TActRetireMonths& m) {
        FillMonths(m, 2031, 1, {{1.0, 0}, {1.0, 50000}, {1.0, 20000}, {1.0, 0}, {1.0, 30000}, {1.0, 10000}});
        m.Items(2)->SetDistNoBalanceAdj(rartUnrestrictedNeed, Currency(300));
        m.Items(4)->SetDistNoBalanceAdj(rartRequired, Currency(100));
    };
    TActRetireMonths untouched(nullptr, {});
    fill(untouched);
    const TTotals before = TotalsOf(untouched);
    for (const TCase& c : cases)
    {
        // The same records and change, totalled once at the end.
        TActRetireMonths walked(nullptr, {});
        fill(walked);
        c.Change(walked);
        walked.UpdateTotals();
        const TTotals expected = TotalsOf(walked);
        // Guards the test itself: a change that moved no total would pass below even if the list
        // did not notice it.
        ASSERT_FALSE(expected == before) << c.Name << " moves no total: the case shows nothing";

        TActRetireMonths gathered(nullptr, {});
        fill(gathered);
        // Gathers the first four months, then a gathered record is changed, and then the rest is
        // gathered. This order is the point: the sums already taken include values that no longer
        // hold.
        gathered.GatherTotalsThrough(gathered.Items(3)->Date());
        c.Change(gathered);
        gathered.GatherTotalsThrough(gathered.Items(5)->Date());
        gathered.UpdateTotals();
        EXPECT_TRUE(TotalsOf(gathered) == expected) << c.Name;
    }

    // Unchanged records: the totals gathered in pieces, and a record added
    // after them, give the totals of one walk.
    TActRetireMonths walked(nullptr, {});
    fill(walked);
    TActRetireMonths gathered(nullptr, {});
    fill(gathered);
    gathered.GatherTotalsThrough(gathered.Items(1)->Date());
    gathered.GatherTotalsThrough(gathered.Items(3)->Date());
    for (TActRetireMonths* m : {&walked, &gathered})
    {
        // One more month is appended to both lists after part of the second has been gathered. Its
        // distribution of 20 must extend the end date to the new record.
        m->AddMonth(1.0, Currency(), Currency(800), 66, LastDayOfMonthAfter(1, m->Last()->Date()));
        m->Last()->SetDistNoBalanceAdj(rartFinalDist, Currency(20));
    }
    walked.UpdateTotals();
    gathered.UpdateTotals();
    EXPECT_TRUE(TotalsOf(gathered) == TotalsOf(walked));
    EXPECT_EQ(gathered.DistEndDate(), gathered.Last()->Date());

    // Cleared and refilled: nothing gathered before the clear counts.
    gathered.Clear();
    // The refill has neither balances nor distributions, so any total other than zero would have
    // to come from before the clear.
    FillMonths(gathered, 2031, 1, {{1.0, 0}, {1.0, 0}});
    gathered.UpdateTotals();
    EXPECT_FALSE(gathered.HasBalance());
    EXPECT_FALSE(gathered.HasDists());
    EXPECT_EQ(gathered.TotalDist(), Currency());
}

// Totals published by UpdateTotals hold until a record is added or the
// list is cleared: the getters that update on demand then give the totals
// of the records as they are, also when the list ends up as long as it
// was when the totals were published.
TEST(ActRetireMonthsTest, PublishedTotalsGoOutOfDateWithEveryAddAndClear)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TActRetireMonths&)> After;
    };
    const auto published = [](TActRetireMonths& m) {
        FillMonths(m, 2031, 1, {{1.0, 40000}, {1.0, 30000}, {1.0, 20000}});
        m.Items(1)->SetDistNoBalanceAdj(rartUnrestrictedNeed, Currency(300));
        m.UpdateTotals();
    };
    const TCase cases[] = {
        {"AddMonth",
         [](TActRetireMonths& m) {
             m.AddMonth(1.0, Currency(), Currency(900), 66, LastDayOfMonthAfter(1, m.Last()->Date()));
             m.Last()->SetDistNoBalanceAdj(rartRequired, Currency(75));
         }},
        {"Add of a copy",
         [](TActRetireMonths& m) {
             TActRetireMonth next(nullptr, LastDayOfMonthAfter(1, m.Last()->Date()), 66, Currency(800), Currency(),
                                  1.0);
             next.SetDistNoBalanceAdj(rartFinalDist, Currency(60));
             m.Add(next);
         }},
        {"cleared and refilled to the same count",
         [](TActRetireMonths& m) {
             m.Clear();
             // Three records again, as before the clear. The count alone cannot show that the
             // published totals are out of date.
             FillMonths(m, 2032, 5, {{1.0, 0}, {1.0, 7000}, {1.0, 6000}});
             m.Items(0)->SetDistNoBalanceAdj(rartRequired, Currency(10));
         }},
        {"cleared and refilled shorter",
         [](TActRetireMonths& m) {
             m.Clear();
             FillMonths(m, 2032, 5, {{1.0, 5000}});
         }},
        {"assigned from a list not totalled",
         [](TActRetireMonths& m) {
             // The source has no published totals, so the target must not go on showing its old
             // ones after taking over the records.
             TActRetireMonths other(nullptr, {});
             FillMonths(other, 2033, 2, {{1.0, 8000}, {1.0, 0}, {1.0, 0}});
             other.Items(2)->SetDistNoBalanceAdj(rartRequired, Currency(20));
             m.Assign(other);
         }},
        {"annual records of other months, as many",
         [](TActRetireMonths& m) {
             // November 2034 to January 2036: three years.
             TActRetireMonths other(nullptr, {});
             // Fifteen months touch three calendar years with 2, 12 and 1 of them, so the target
             // ends up with as many records as it had. Index 13 is December 2035, whose balance
             // becomes that of its year, and index 4 is March of the same year.
             FillMonths(other, 2034, 11, std::vector<TMonthValues>(15, {1.0, 0}));
             other.Items(13)->SetBalance(Currency(2000));
             other.Items(4)->SetDistNoBalanceAdj(rartRequired, Currency(30));
             other.AnnualizeValues(m);
             ASSERT_EQ(m.Count(), 3);
         }},
    };
    for (const TCase& c : cases)
    {
        TActRetireMonths months(nullptr, {});
        published(months);
        ASSERT_TRUE(months.TotalsUpdated()) << c.Name;
        // Taken before the change, so that the check further down can show that the change really
        // moved a total.
        const TTotals before = TotalsOf(months);
        c.After(months);
        EXPECT_FALSE(months.TotalsUpdated()) << c.Name;

        // The same records in a list that never had totals.
        TActRetireMonths fresh(nullptr, {});
        // The records are copied one by one and not by assigning the list, since Assign would
        // bring published totals along.
        for (const TActRetireMonth* r : months)
            fresh.Add(*r);
        const TTotals expected = TotalsOf(fresh);
        ASSERT_FALSE(expected == before) << c.Name << " leaves the totals as they were: the case shows nothing";
        EXPECT_TRUE(TotalsOf(months) == expected) << c.Name;
        // Holds because TotalsOf on the line above asks for the first distribution date, which
        // brings the totals up to date. Before that call the flag was still false.
        EXPECT_TRUE(months.TotalsUpdated()) << c.Name;
    }

    // A list assigned from one whose totals are published has them too.
    TActRetireMonths totalled(nullptr, {});
    published(totalled);
    TActRetireMonths copy(nullptr, {});
    copy.Assign(totalled);
    EXPECT_TRUE(copy.TotalsUpdated());
    EXPECT_EQ(copy.TotalDist(), Currency(300));
}

// Each later month is the balance before it plus interest and deposits, less distributions: 1000 +
// 5 - 150 = 855, then 855 + 25 = 880. The balances filled in as zero are replaced, and the
// starting record is left as it is.
TEST(ActRetireMonthsTest, RecalcBalancesFromAddsInterestDepositsAndDistributions)
{
    TActRetireMonths months(nullptr, {});
    FillMonths(months, 2031, 1, {{1.0, 100000}, {1.005, 0}, {1.0, 0}});
    months.Items(1)->SetDistNoBalanceAdj(rartRequired, Currency(100));
    months.Items(1)->SetDistNoBalanceAdj(rartUnrestrictedNeed, Currency(50));
    // The array follows the order of the deposit types, so 25 goes to the plain deposit and
    // nothing to the tax transfer. AddDeposits leaves the balance alone, which is why the roll
    // below has to bring it in.
    months.Items(2)->AddDeposits({Currency(25), Currency()});

    months.RecalcBalancesFrom(0, false);
    EXPECT_EQ(months.Items(1)->Interest(), Currency(5));
    EXPECT_EQ(months.Items(1)->Balance(), Currency(1005 - 150));
    EXPECT_EQ(months.Items(2)->Balance(), Currency(855 + 25));

    months.RecalcBalancesFrom(0, true);   // the required money stays in the account
    EXPECT_EQ(months.Items(1)->Balance(), Currency(1005 - 50));
    EXPECT_EQ(months.Items(2)->Balance(), Currency(955 + 25));

    // No floor at zero while rolling forward.
    months.Items(1)->SetDistNoBalanceAdj(rartUnrestrictedNeed, Currency(2000));
    months.ChangeBalanceByIdx(0, false, Currency(12345));
    // 1000 + 5 - 100 - 2000 is -1095. Unlike a direct change of a single record, the roll carries
    // a shortfall on as a negative balance.
    EXPECT_EQ(months.Items(1)->Balance(), Currency(1005 - 2100));

    // From the last record nothing is rolled.
    months.Items(2)->SetBalance(Currency(1));
    months.RecalcBalancesFrom(2, false);
    EXPECT_EQ(months.Items(2)->Balance(), Currency(1));
}

// A deposit made by date goes to the record of that month end and is carried into the months after
// it, not into those before. ClearBalances likewise starts at the record of its date and empties
// it and all later ones.
TEST(ActRetireMonthsTest, DepositAndClearByDate)
{
    TActRetireMonths months(nullptr, {});
    FillMonths(months, 2031, 1, {{1.0, 100000}, {1.0, 100000}, {1.0, 100000}});
    months.DepositFundsByDate(EncodeDate(2031, 2, 28), false, radtTaxTransfer, Currency(250));
    EXPECT_EQ(months.Items(1)->Deposit(radtTaxTransfer), Currency(250));
    EXPECT_EQ(months.Items(1)->Balance(), Currency(1250));
    EXPECT_EQ(months.Items(2)->Balance(), Currency(1250));
    EXPECT_EQ(months.Items(0)->Balance(), Currency(1000));

    months.DepositFundsByIdx(7, false, radtDeposit, Currency(1));   // outside the list: nothing
    EXPECT_EQ(months.Items(2)->Balance(), Currency(1250));

    months.ClearBalances(EncodeDate(2031, 2, 28));
    EXPECT_EQ(months.Items(0)->Balance(), Currency(1000));
    EXPECT_EQ(months.Items(1)->Balance(), Currency());
    EXPECT_EQ(months.Items(2)->Balance(), Currency());
}

// The lookup has to fail before anything is written. The rates of 1.01 are there to make a roll
// visible: if one had run, February would hold 1010 and not its filled 900.
TEST(ActRetireMonthsTest, DateWithoutRecordRaisesAndChangesNothing)
{
    TActRetireMonths months(nullptr, {});
    FillMonths(months, 2031, 1, {{1.01, 100000}, {1.01, 90000}, {1.01, 80000}});
    const TDateTime midMonth = EncodeDate(2031, 2, 14);
    // Raises even with an amount of zero, so the date is checked whether or not there is something
    // to change.
    EXPECT_THROW(months.ChangeBalance(midMonth, false, Currency()), EListError);
    EXPECT_THROW(months.DepositFundsByDate(midMonth, false, radtDeposit, Currency(100)), EListError);
    EXPECT_THROW(months.ClearBalances(midMonth), EListError);
    try
    {
        // Called once more to read the message, which the check above does not look at. That check
        // already makes sure the call raises.
        months.ClearBalances(midMonth);
    }
    catch (const EListError& e)
    {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("out of range"))) << e.Message().toStdString();
    }
    EXPECT_EQ(months.Items(0)->Balance(), Currency(1000));
    EXPECT_EQ(months.Items(1)->Balance(), Currency(900));
    EXPECT_EQ(months.Items(2)->Balance(), Currency(800));
    EXPECT_EQ(months.Items(1)->TotalDeposits(), Currency());
}

// Sums, products and last values are mixed: interest, distributions, deposits and days add up, the
// rates are multiplied, and balance and date come from the last month of the year. For 2030 this
// gives interest 1 + 2 and distributions 10 + 20.
TEST(ActRetireMonthsTest, AnnualizeValuesFoldsMonthsOfEachYear)
{
    TActRetireMonths months(nullptr, {});
    FillMonths(months, 2030, 11, {{1.01, 100000}, {1.02, 101000}, {1.03, 102000}, {1.0, 103000}});
    for (int i = 0; i < 4; ++i)
    {
        TActRetireMonth* m = months.Items(i);
        m->SetInterest(Currency(i + 1));
        m->SetDistNoBalanceAdj(rartUnrestrictedNeed, Currency(10 * (i + 1)));
        m->AddDeposits({Currency(i), Currency()});
        m->SetPercentTaxable(0.5);
    }
    months.Items(3)->SetPercentTaxable(-1);   // one unset month makes its year unset

    TActRetireMonths years(nullptr, {});
    months.AnnualizeValues(years);
    ASSERT_EQ(years.Count(), 2);
    const TActRetireMonth* y2030 = years.Items(0);
    EXPECT_EQ(y2030->Date(), EncodeDate(2030, 12, 31));
    EXPECT_EQ(y2030->Balance(), Currency(1010));
    EXPECT_EQ(y2030->Interest(), Currency(3));
    EXPECT_EQ(y2030->Dist(rartUnrestrictedNeed), Currency(30));
    EXPECT_EQ(y2030->Deposit(radtDeposit), Currency(1));
    EXPECT_DOUBLE_EQ(y2030->MonthlyRate(), 1.01 * 1.02);
    // The shares are joined as factors of 1 + share: 1.5 * 1.5 - 1 is 1.25.
    EXPECT_DOUBLE_EQ(y2030->PercentTaxable(), 1.5 * 1.5 - 1);
    EXPECT_EQ(y2030->Days(), 31);   // the first month counts no days

    const TActRetireMonth* y2031 = years.Items(1);
    // The list ends in February, so the year 2031 is dated there and not at 31 December.
    EXPECT_EQ(y2031->Date(), EncodeDate(2031, 2, 28));
    EXPECT_EQ(y2031->Days(), 31 + 28);
    // An unset month fits the same formula: 1 + (-1) is a factor of zero, so the product is zero
    // and the year's share comes out as -1 again.
    EXPECT_DOUBLE_EQ(y2031->PercentTaxable(), -1);
    EXPECT_EQ(y2031->Dist(rartUnrestrictedNeed), Currency(70));
    EXPECT_EQ(y2031->Index(), 1);
}

// The copy has records of its own, and days, index and taxable share come over with them.
TEST(ActRetireMonthsTest, AssignCopiesRecordsAndTotals)
{
    TActRetireMonths months(nullptr, {});
    FillMonths(months, 2031, 1, {{1.0, 100000}, {1.005, 50000}});
    months.Last()->SetDistNoBalanceAdj(rartTransfer, Currency(40));
    months.Last()->SetPercentTaxable(0.25);
    months.UpdateTotals();

    TActRetireMonths copy(nullptr, {});
    copy.Assign(months);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_NE(copy.Last(), months.Last());
    EXPECT_EQ(copy.Last()->Dist(rartTransfer), Currency(40));
    EXPECT_EQ(copy.Last()->Days(), 28);
    EXPECT_EQ(copy.Last()->Index(), 1);
    EXPECT_DOUBLE_EQ(copy.Last()->PercentTaxable(), 0.25);
    // TotalDist is read without asking for the first distribution date before it, so the total
    // must have come over with the assignment.
    EXPECT_EQ(copy.TotalDist(), Currency(40));
    EXPECT_EQ(copy.FirstDistDate(), months.Last()->Date());
}

TEST(RetireActTxsTest, TotalsAndLookups)
{
    TTestHousehold home(EncodeDate(2026, 6, 15));
    TTestAccount from(&home.Mgr, nullptr);
    TTestAccount to(&home.Mgr, nullptr);
    from.SetName(QStringLiteral("Brokerage"));
    to.SetName(QStringLiteral("Roth IRA"));

    TRetireActTxs txs;
    const TDateTime d = EncodeDate(2031, 3, 31);
    // The totals below are built from the second amount of each entry, 100 and 50. The first
    // amounts, 20 and 10, do not enter into them.
    txs.AddWithdrawal(&from, &to, Currency(20), Currency(100), d);
    txs.AddWithdrawal(&from, &to, Currency(10), Currency(50), d);
    // The pointer is read again after another entry has been added, so adding must not move the
    // entries that are already there.
    TRetireActTx* first = txs.AddDeposit(&from, &to, Currency(0), Currency(80), d);
    // Sets the deposited amount apart from the 70 the entry was made with. An entry left alone,
    // like the first, answers with its original amount.
    txs.AddDeposit(&from, &to, Currency(0), Currency(70), d)->SetDepositAmount(Currency(60));

    EXPECT_EQ(first->DepositAmount(), Currency(80));
    EXPECT_EQ(txs.TotalFor(false, false), Currency(150));
    // The first flag picks deposits in place of withdrawals and the second the deposited amounts
    // in place of the original ones: 80 + 70 is 150, and 80 + 60 is 140.
    EXPECT_EQ(txs.TotalFor(true, false), Currency(150));
    EXPECT_EQ(txs.TotalFor(true, true), Currency(140));
    EXPECT_EQ(txs.DepositTo(&to), Currency(60));
    EXPECT_EQ(txs.DepositTo(&from), Currency());
    // Adds up both withdrawals. An account that appears just on the receiving side gives zero, so
    // the two ends of a transfer are kept apart.
    EXPECT_EQ(txs.WithdrawnFrom(&from), Currency(150));
    EXPECT_EQ(txs.WithdrawnFrom(&to), Currency());
    EXPECT_EQ(txs.Items(0)->Description(), QStringLiteral("Withdrawal from Brokerage"));
    EXPECT_EQ(first->Description(), QStringLiteral("Deposit to Roth IRA"));

    TRetireActTxs copy;
    copy.Assign(txs);
    // Assign replaces the content with the four entries, and AddCopies appends the same four
    // again, hence eight entries. The changed deposit amount is copied too, which doubles 140 to
    // 280.
    copy.AddCopies(txs);
    EXPECT_EQ(copy.Count(), 8);
    EXPECT_EQ(copy.TotalFor(true, true), Currency(280));

    TRetireUpdatedBalances balances;
    balances.Add(d, Currency(5));
    EXPECT_EQ(balances.Count(), 1);
    EXPECT_EQ(balances.First()->Balance(), Currency(5));
}

}   // namespace
