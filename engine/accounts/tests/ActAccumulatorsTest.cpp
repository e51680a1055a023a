/*
 * Checks how accumulators carry an account's balance forward over a schedule of dates: interest,
 * employee and employer contributions, true-up, profit sharing, inherited distributions and the
 * annual fee. A growth test sets the rate, balance and callbacks, calls Initialize with the start
 * date, and then passes a TAccumDate to InitForDate and EndDateProcessing, with ProcessDateForEE
 * between them where deposits matter. Results are read from the accumulator or from the last
 * itemized entry of the account's PreRetireValues. Plan settings reach the DC and savings
 * accumulators through fake source objects, which the tests declare first because the accumulators
 * keep working with them. The household, client and account come from one fixture, built afresh
 * for each test.
 */
#include "engine/accounts/ActAccumulators.h"

#include "core/types/Clock.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/rules/tests/EngineTestHelpers.h"
#include "engine/rules/RetireCalcSettings.h"

#include "core/NumberRoutines.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include <memory>
#include <cmath>
#include <iterator>
#include <string>

namespace {
// Builds a schedule record by hand. The next date is always 14 days on, whatever aDays says, so a
// test that needs another next date must also reset the fields derived from it, as the interest
// credit test does.
TAccumDate MakeDate(TDateTime aDate, int aDays)
{
    TAccumDate d;
    d.FNumber = 2;
    d.Date = aDate;
    d.Year = static_cast<Word>(YearOf(aDate));
    d.Month = static_cast<Word>(MonthOf(aDate));
    // Integer division maps months to quarters: March gives 5 / 3 = 1, April gives 6 / 3 = 2 and
    // December gives 14 / 3 = 4.
    d.Quarter = (d.Month + 2) / 3;
    d.IsLeapYear = IsLeapYear(d.Year);
    d.Days = aDays;
    d.HasDeposit = true;
    d.NextDate = aDate + 14;
    d.NextYear = static_cast<Word>(YearOf(d.NextDate));
    d.NextMonth = static_cast<Word>(MonthOf(d.NextDate));
    d.NextQuarter = static_cast<Word>((d.NextMonth + 2) / 3);
    // With a next date 14 days on, this turns true from December 18: that day leads to January 1,
    // while December 17 leads to December 31 of the same year.
    d.LastInYear = d.NextYear > d.Year;
    return d;
}

// The order of the members matters. Client refers to a person that Home owns, and Account takes
// the addresses of Home's manager and of Client, so Home has to be built first and destroyed last.
// Born in March 1965 and retiring at 65, the client retires in 2030, a year the inheritance cases
// depend on.
struct AccumFixture : ::testing::Test
{
    TTestHousehold Home{EncodeDate(2026, 6, 15)};
    TTestPerson& Client = Home.AddClient(EncodeDate(1965, 3, 14), 65, 6, 90);
    TTestAccount Account{&Home.Mgr, &Client};
};

// A DC plan's answers, set field by field.
class TFakeDCSource : public IDCAccumSource
{
public:
    Currency GetAccumBalance() override { return Balance; }
    double GetAccumROR() override { return ROR; }
    TDCERDepositTiming GetERDepositTiming() override { return Timing; }
    double GetProfitSharingRatePercent() override { return ProfitRate; }
    int GetProfitSharingSSIMethod() override { return SSIMethod; }
    double GetProfitSharingSSICustomPercent() override { return SSICustom; }
    Currency GetProfitSharingMaxDollar() override { return ProfitMax; }
    double GetParticipationWaitYears() override { return WaitYears; }
    TRateForAnnualFee GetAnnualFeeFunc() override { return FeeFunc; }
    bool GetHasLoan() override { return false; }
    int GetNumLoanPayments() override { return 0; }
    Currency GetLoanPayment() override { return {}; }
    double GetPlanMaxYOSRequired() override { return MaxYOS; }
    bool GetPlanRequiresAge() override { return false; }
    TRetireActDepMethod GetDepMethodForDate(TDateTime) override { return DepMethod; }
    bool GetRequiresResort() override { return false; }

    // The defaults describe a plan without profit sharing, waiting period or fee, whose employer
    // money goes in with the deposit. A test changes just the fields it is about, before the call
    // that reads them.
    Currency Balance;
    double ROR = 0;
    TDCERDepositTiming Timing = dedtWithDeposit;
    double ProfitRate = 0;
    int SSIMethod = psiNone;
    double SSICustom = 0;
    Currency ProfitMax;
    double WaitYears = 0;
    TRateForAnnualFee FeeFunc;
    double MaxYOS = 0;
    TRetireActDepMethod DepMethod = radmPercentOfPay;
};
}   // namespace

// ------------------------------------------------------------------ growth

struct GrowthCase
{
    double ROR;
    // The end of the growth period; the test finds its start by going back Days from here.
    TDateTime Date;
    int Days;
    Currency Expected;   // interest on 10,000.00
};

// Joins the household fixture with a table of cases, so each row runs against an account that has
// no entries yet.
class AccumGrowth : public AccumFixture, public ::testing::WithParamInterface<GrowthCase>
{};

TEST_P(AccumGrowth, CreditsThePeriodsGrowthRoundedToCents)
{
    const GrowthCase& c = GetParam();
    TCashValueActAccumulator accum(&Account, &Account.ContribInfo());
    accum.SetBalance(10000);
    accum.SetROR(c.ROR);
    // The start is derived from the end of the period, so a row with -3 days starts three days
    // after its own date. Nothing may grow then, and the balance must not shrink either.
    accum.Initialize(c.Date - c.Days);
    TAccumDate d = MakeDate(c.Date, c.Days);
    accum.InitForDate(&d);
    TRetireActTxs txs;
    // Closing the date is what adds the interest to the balance and writes the itemized entry, so
    // both checks have to follow it.
    accum.EndDateProcessing(&d, true, Currency(), txs);
    EXPECT_EQ(accum.Balance(), Currency(10000) + c.Expected);
    // One entry for the balance date, one for this date.
    ASSERT_EQ(Account.PreRetireValues().ItemizedValues().Count(), 2);
    EXPECT_EQ(Account.PreRetireValues().ItemizedValues().Last()->Interest(), c.Expected);
}

// The amounts are worked out on 10,000.00 and rounded to cents. For 7 % over 31 days that is
// 10,000 x (1.07^(31/365) - 1) = 57.63. The 14 days in 2028 earn five cents less than those in
// 2027 because the year is divided into 366 parts.
INSTANTIATE_TEST_SUITE_P(Periods, AccumGrowth,
                         ::testing::Values(
                             // 10,000 x (1.05^(14/365) - 1)
                             GrowthCase{5, EncodeDate(2027, 3, 12), 14, Currency(18.73)},
                             // a leap year divides by 366
                             GrowthCase{5, EncodeDate(2028, 3, 10), 14, Currency(18.68)},
                             // one day and more than a year use the daily factor raised to the days
                             GrowthCase{5, EncodeDate(2027, 3, 12), 1, Currency(1.34)},
                             GrowthCase{5, EncodeDate(2027, 3, 12), 400, Currency(549.24)},
                             GrowthCase{7, EncodeDate(2027, 1, 31), 31, Currency(57.63)},
                             // no time passes: nothing grows
                             GrowthCase{5, EncodeDate(2027, 3, 12), 0, Currency()},
                             GrowthCase{5, EncodeDate(2027, 3, 12), -3, Currency()}));

// The growth factors an accumulator reads its interest from.
class TGrowthProbe : public TCashValueActAccumulator
{
public:
    using TCashValueActAccumulator::TCashValueActAccumulator;
    using TBaseActAccumulator::GrowthFactor;
};

// Accumulators share the powers of a rate they have in common: rates one
// unit in the last place or a billionth apart, more of them than a thread
// keeps tables for, set in turn and set again, each give the very powers
// of their own rate; a new accumulator's rate is 0. (The four near rates
// come first; a change of rate moves an accumulator between near and far
// rates only, as SetROR ignores a change of a ten-thousandth.)
TEST_F(AccumFixture, AccumulatorsOfNearRatesEachGrowByTheirOwnRate)
{
    // Takes the daily factor first and raises it to the days afterwards. The comparison below is
    // exact to the last bit, so the shorter form pow(1 + rate, days / 365) would not do: it can
    // round differently.
    auto expected = [](double aROR, int aDays, bool aLeap) {
        return std::pow(std::pow(1.0 + aROR * 0.01, 1.0 / (aLeap ? 366.0 : 365.0)), aDays);
    };
    const double base = 5.0;
    // Four rates that are nearly equal, two of them neighbours in floating point. A table looked
    // up by a rounded rate would hand one of them the powers of another. The loop below adds eight
    // rates from 4.5 down to 1.0, which makes twelve.
    std::vector<double> rates{base, std::nextafter(base, 10.0), base + 1e-9, base - 1e-9};
    for (int i = 1; i <= 8; ++i)
        rates.push_back(base - i * 0.5);
    const int n = static_cast<int>(rates.size());
    std::vector<std::unique_ptr<TGrowthProbe>> accums;
    for (int i = 0; i < n; ++i)
        accums.push_back(std::make_unique<TGrowthProbe>(&Account, &Account.ContribInfo()));
    // Shift -1 checks the accumulators before a rate is set. The others are multiples of four, the
    // size of the near group, so a near rate is never followed by another near one: going from 0
    // to 4, accumulator 0 moves from 5.0 to 4.5 and accumulator 8 from 2.5 to 5.0.
    for (int shift : {-1, 0, 4, 0, 8})
    {
        SCOPED_TRACE(shift);
        for (int i = 0; i < n && shift >= 0; ++i)
            accums[static_cast<std::size_t>(i)]->SetROR(rates[static_cast<std::size_t>((i + shift) % n)]);
        // Runs after all the rates have been set, so an accumulator is checked when the others
        // have already asked for their own powers. Checking inside the loop above would miss a
        // table overwritten by a later accumulator.
        for (int i = 0; i < n; ++i)
        {
            const double rate = shift < 0 ? 0.0 : rates[static_cast<std::size_t>((i + shift) % n)];
            // Covers both ways of getting a factor: 2 to 366 days come from the tables, while 1
            // and 400 are raised directly. A leap flag goes with every length, since it changes
            // the daily factor itself.
            for (int days : {2, 28, 31, 365, 366, 1, 400})
                for (bool leap : {false, true})
                    EXPECT_EQ(accums[static_cast<std::size_t>(i)]->GrowthFactor(days, leap), expected(rate, days, leap))
                        << "accumulator " << i << " rate " << rate << " days " << days << " leap " << leap;
        }
    }
}

// A schedule's record carries the year and month it decoded; a script may
// move the record's Date or Year afterwards, and the entry must still carry
// the year and month of the date it is written for.
struct DecodedMonthCase
{
    // Doubles as the test's name once its spaces have been replaced, so it must be unique among
    // the rows and may hold only letters, digits and spaces.
    const char* Name;
    TDateTime MovedDate;   // 0: the date stays
    Word MovedYear;        // 0: the year stays
    Word Year;             // the entry's
    Word Month;
};

class AccumEntryMonth : public AccumFixture, public ::testing::WithParamInterface<DecodedMonthCase>
{};

// Stores the decoded month, then moves the date or the year as a script would, and checks that the
// entry follows the moved date and ignores the moved year.
TEST_P(AccumEntryMonth, EntryTakesTheMonthOfItsOwnDate)
{
    const DecodedMonthCase& c = GetParam();
    TCashValueActAccumulator accum(&Account, &Account.ContribInfo());
    accum.SetBalance(10000);
    accum.SetROR(5);
    accum.Initialize(EncodeDate(2027, 2, 26));
    TAccumDate d = MakeDate(EncodeDate(2027, 3, 12), 14);
    // Has to come before the changes below: the decoded year and month are kept for March 12,
    // 2027, and a later change of Date makes them out of date.
    d.KeepDecodedMonth();
    if (c.MovedDate != 0)
        d.Date = c.MovedDate;
    if (c.MovedYear != 0)
        d.Year = c.MovedYear;
    accum.InitForDate(&d);
    TRetireActTxs txs;
    accum.EndDateProcessing(&d, true, Currency(), txs);
    const TPreRetireBalance* entry = Account.PreRetireValues().ItemizedValues().Last();
    EXPECT_EQ(entry->Date(), d.Date) << c.Name;
    // With the record's year moved to 2031 and its date left alone, the entry still says 2027.
    EXPECT_EQ(entry->Year(), c.Year) << c.Name;
    EXPECT_EQ(entry->Month(), c.Month) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Records, AccumEntryMonth,
    ::testing::Values(DecodedMonthCase{"as decoded", 0, 0, 2027, 3},
                      DecodedMonthCase{"date moved into April", EncodeDate(2027, 4, 2), 0, 2027, 4},
                      DecodedMonthCase{"date moved into the next year", EncodeDate(2028, 1, 3), 0, 2028, 1},
                      DecodedMonthCase{"time of day added", EncodeDate(2027, 3, 12) + 0.75, 0, 2027, 3},
                      // The entry's year is its date's, not the record's.
                      DecodedMonthCase{"year moved", 0, 2031, 2027, 3}),
    [](const ::testing::TestParamInfo<DecodedMonthCase>& aInfo) {
        // GoogleTest refuses spaces in the names of parameterized tests, so "year moved" becomes
        // "year_moved".
        std::string name = aInfo.param.Name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Here KeepDecodedMonth is not called and the year and month are zero, so the entry's 2027 and 3
// can only come from the record's date.
TEST_F(AccumFixture, RecordNeverDecodedIsDecodedForItsEntry)
{
    TCashValueActAccumulator accum(&Account, &Account.ContribInfo());
    accum.Initialize(EncodeDate(2027, 2, 26));
    TAccumDate d = MakeDate(EncodeDate(2027, 3, 12), 14);
    d.Year = 0;   // a record built by hand, its year never set
    d.Month = 0;
    accum.InitForDate(&d);
    TRetireActTxs txs;
    accum.EndDateProcessing(&d, true, Currency(), txs);
    const TPreRetireBalance* entry = Account.PreRetireValues().ItemizedValues().Last();
    EXPECT_EQ(entry->Year(), 2027);
    EXPECT_EQ(entry->Month(), 3);
}

// A period function returns the whole growth factor, not a rate: 1.01 turns 10,000 into 10,100.
// The 5 % set beside it would have given about 18.73 of interest, so the result shows which of the
// two was used.
TEST_F(AccumFixture, PeriodFunctionReplacesTheTables)
{
    TCashValueActAccumulator accum(&Account, &Account.ContribInfo());
    accum.SetBalance(10000);
    accum.SetROR(5);
    TDateTime seenStart = 0;
    accum.SetRateForPeriodFunc([&](TDateTime aStart, TDateTime, TDateTime) {
        seenStart = aStart;
        return 1.01;
    });
    accum.Initialize(EncodeDate(2027, 2, 26));
    TAccumDate d = MakeDate(EncodeDate(2027, 3, 12), 14);
    accum.InitForDate(&d);
    TRetireActTxs txs;
    accum.EndDateProcessing(&d, true, Currency(), txs);
    // The period begins at the date given to Initialize, 14 days before the record's date.
    EXPECT_EQ(seenStart, EncodeDate(2027, 2, 26));
    EXPECT_EQ(accum.Balance(), Currency(10100));
}

// An account's contribution functions: the accumulator calls them with the
// owner they came with, the events answer the same calls, and a later event
// or none replaces them.
TEST_F(AccumFixture, ContributionFunctionsAreCalledOnTheirOwnerUntilReplaced)
{
    // Holds the amounts the functions return and the arguments they saw, so that a call can be
    // checked from both sides.
    struct TOwner
    {
        Currency EE;
        Currency ER;
        Currency SeenBalance;
        Currency SeenOther;
        Currency SeenEE;
    };
    TOwner owner{Currency(75), Currency(30), {}, {}, {}};
    // The lambdas capture nothing, which is what lets them become plain function pointers.
    // Whatever they need has to arrive through aOwner.
    const TEEContribFunc ee = [](void* aOwner, PAccumDate, Currency aBalance, Currency aOther) {
        auto* o = static_cast<TOwner*>(aOwner);
        o->SeenBalance = aBalance;
        o->SeenOther = aOther;
        return o->EE;
    };
    const TERContribFunc er = [](void* aOwner, PAccumDate, Currency aEE, Currency, Currency, Currency) {
        auto* o = static_cast<TOwner*>(aOwner);
        o->SeenEE = aEE;
        return o->ER;
    };
    TCashValueActAccumulator accum(&Account, &Account.ContribInfo());
    TAccumDate d = MakeDate(EncodeDate(2027, 3, 12), 14);

    accum.SetEEContribFunc(ee, &owner);
    accum.SetERContribFunc(er, &owner);
    // The amount returned shows that the function ran, and the two values kept in the owner show
    // that the balance and the other amount arrived in the right order.
    EXPECT_EQ(accum.CalcEEContrib(&d, Currency(5000), Currency(12)), Currency(75));
    EXPECT_EQ(owner.SeenBalance, Currency(5000));
    EXPECT_EQ(owner.SeenOther, Currency(12));
    EXPECT_EQ(accum.CalcERContrib(&d, Currency(75), Currency(), Currency(), Currency()), Currency(30));
    EXPECT_EQ(owner.SeenEE, Currency(75));
    ASSERT_TRUE(accum.OnGetEEContrib());
    ASSERT_TRUE(accum.OnGetERContrib());
    // Changed after the function was set, so the 80 returned below proves that the owner is asked
    // at the time of the call.
    owner.EE = Currency(80);
    // The event is called with the accumulator as its first argument, yet the function still has
    // to receive the owner it was set with; otherwise the cast to TOwner would read the wrong
    // object.
    EXPECT_EQ(accum.OnGetEEContrib()(&accum, &d, Currency(), Currency()), Currency(80));
    EXPECT_EQ(accum.OnGetERContrib()(&accum, &d, Currency(), Currency(), Currency(), Currency()), Currency(30));
    // The two flags are checked after Initialize here and again at the end, once with functions in
    // place and once with none.
    accum.Initialize(EncodeDate(2027, 2, 26));
    EXPECT_TRUE(accum.HasEEContrib());
    EXPECT_TRUE(accum.HasERContrib());

    // Replaced by events: the functions are no longer called.
    accum.SetOnGetEEContrib([](void*, PAccumDate, Currency, Currency) { return Currency(7); });
    accum.SetOnGetERContrib([](void*, PAccumDate, Currency, Currency, Currency, Currency) { return Currency(3); });
    EXPECT_EQ(accum.CalcEEContrib(&d, Currency(), Currency()), Currency(7));
    EXPECT_EQ(accum.CalcERContrib(&d, Currency(), Currency(), Currency(), Currency()), Currency(3));

    // Set again, then cleared: no contributions at all.
    accum.SetEEContribFunc(ee, &owner);
    accum.SetERContribFunc(er, &owner);
    // The two sides are cleared in different ways, one by an empty event and the other by a null
    // function. Either must remove what was set just before, whichever setter put it there.
    accum.SetOnGetEEContrib({});
    accum.SetERContribFunc(nullptr, nullptr);
    EXPECT_EQ(accum.CalcEEContrib(&d, Currency(), Currency()), Currency());
    EXPECT_EQ(accum.CalcERContrib(&d, Currency(), Currency(), Currency(), Currency()), Currency());
    accum.Initialize(EncodeDate(2027, 2, 26));
    EXPECT_FALSE(accum.HasEEContrib());
    EXPECT_FALSE(accum.HasERContrib());
}

// Interest on contributions: credited per deposit, or held until the
// quarter's or year's last deposit.
struct CreditCase
{
    TInterestCredit Credit;
    TDateTime Date;
    TDateTime NextDate;
    // Whether the second date's interest is in the employee balance before the closing call.
    bool Credited;
};

// Runs two deposits of 1,000 that lie 30 days apart under one crediting rule per row.
class AccumCredit : public AccumFixture, public ::testing::WithParamInterface<CreditCase>
{};

TEST_P(AccumCredit, HoldsOrCreditsEEInterest)
{
    const CreditCase& c = GetParam();
    TCashValueActAccumulator accum(&Account, &Account.ContribInfo());
    accum.SetROR(10);
    accum.SetInterestCredit(c.Credit);
    accum.SetOnGetEEContrib([](void*, PAccumDate, Currency, Currency) { return Currency(1000); });
    accum.Initialize(c.Date - 60);
    // First date deposits 1,000; the second earns interest on it.
    TAccumDate first = MakeDate(c.Date - 30, 30);
    TAccumDate second = MakeDate(c.Date, 30);
    // Replaces the next date from MakeDate, which is 14 days on, together with the year, quarter
    // and last-in-year flag derived from it. The crediting rules compare these with the record's
    // own, so a stale quarter would credit or hold at the wrong time.
    second.NextDate = c.NextDate;
    second.NextYear = static_cast<Word>(YearOf(c.NextDate));
    second.NextQuarter = static_cast<Word>((MonthOf(c.NextDate) + 2) / 3);
    second.LastInYear = second.NextYear > second.Year;
    Currency deps;
    for (TAccumDate* d : {&first, &second})
    {
        accum.InitForDate(d);
        accum.ProcessDateForEE(d, 0, 1, Currency(), deps);
    }
    // The interest on the first deposit over the second period. UsedROR belongs to the date
    // initialized last, so it must be read after the loop. At 10 % for 30 days of a 365-day year
    // this comes to 7.86.
    const Currency earned = Currency(static_cast<double>(RoundMoneyExt(1000.0L * accum.UsedROR())));
    // Without interest, a held and a credited row would expect the same balance and the test would
    // prove nothing.
    EXPECT_GT(earned, Currency());
    EXPECT_EQ(accum.EEBalance(), Currency(2000) + (c.Credited ? earned : Currency()));
    // A closing that credits deposit interest brings held interest in.
    TRetireActTxs txs;
    accum.EndDateProcessing(&second, true, Currency(), txs);
    // Whatever the rule, the balance ends at 2,007.86: held interest has been brought in, and
    // interest credited earlier has not been added twice.
    EXPECT_EQ(accum.EEBalance(), Currency(2000) + earned);
}

// May 31 and June 30 share the second quarter, so quarterly interest is held there; June 30 is
// followed by July 31 and releases it. Annual interest waits through June and is credited on
// December 31, whose next date lies in 2028.
INSTANTIATE_TEST_SUITE_P(
    Credits, AccumCredit,
    ::testing::Values(CreditCase{icEachDeposit, EncodeDate(2027, 5, 31), EncodeDate(2027, 6, 30), true},
                      CreditCase{icQuarterly, EncodeDate(2027, 5, 31), EncodeDate(2027, 6, 30), false},
                      CreditCase{icQuarterly, EncodeDate(2027, 6, 30), EncodeDate(2027, 7, 31), true},
                      CreditCase{icAnnually, EncodeDate(2027, 6, 30), EncodeDate(2027, 7, 31), false},
                      CreditCase{icAnnually, EncodeDate(2027, 12, 31), EncodeDate(2028, 1, 31), true}));

// ----------------------------------------------------------------- true-up

struct TrueUpCase
{
    Currency YTDSalary;
    // Employee contributions of the year come before the employer's in this struct, the reverse of
    // their order in the call to CalcERTrueUp.
    Currency YTDEE;
    Currency YTDER;
    Currency Expected;
};

class AccumTrueUp : public AccumFixture, public ::testing::WithParamInterface<TrueUpCase>
{};

// Works out the match the whole year's contributions deserve and expects the part the employer has
// not yet paid.
TEST_P(AccumTrueUp, TiersMatchUpToTheYearsRatio)
{
    const TrueUpCase& c = GetParam();
    TFakeDCSource source;
    TDCPreTaxAccumulator accum(&Account, &Account.ContribInfo(), &source);
    // 100 % of the first 3 % of income, 50 % of the next 2 %.
    accum.ERMatchTrueUpTiers().Add(0.03, 1.0);
    // The first argument is the upper end of the tier as a share of income, not its width: the
    // second tier runs from 3 % to 5 %.
    accum.ERMatchTrueUpTiers().Add(0.05, 0.5);
    EXPECT_EQ(accum.CalcERTrueUp(2027, c.YTDSalary, c.YTDER, c.YTDEE), c.Expected);
}

// With 6,000 contributed on 100,000 of income, the part above 5 % earns no match: 3,000 in full
// plus half of 2,000 makes 4,000. That leaves 500 after 3,500 has been paid. A remainder below one
// dollar is dropped, and a year without income or contributions owes nothing.
INSTANTIATE_TEST_SUITE_P(Years, AccumTrueUp,
                         ::testing::Values(TrueUpCase{100000, 6000, 3500, 500},   // 3,000 + 1,000 less 3,500
                                           TrueUpCase{100000, 6000, Currency(3999.01),
                                                      Currency()},              // 0.99 short: nothing
                                           TrueUpCase{100000, 6000, 3999, 1},   // one dollar is paid
                                           TrueUpCase{100000, 2000, 0, 2000},   // inside the first tier
                                           TrueUpCase{100000, 4000, 0, 3500},   // 3,000 + half of 1,000
                                           TrueUpCase{0, 6000, 0, Currency()}, TrueUpCase{100000, 0, 0, Currency()}));

TEST_F(AccumFixture, PercentTrueUpAndTiersTakeTheLarger)
{
    TFakeDCSource source;
    TDCPreTaxAccumulator accum(&Account, &Account.ContribInfo(), &source);
    accum.ERMatchTrueUpTiers().Add(0.03, 1.0);
    // 50 % of contributions up to 6 % of income: 3,000 on 100,000 at 8 %.
    accum.SetERMatchTrueUpPercentMatch(0.5);
    accum.SetERMatchTrueUpMaxPercentOfIncome(0.06);
    // Both ways give 3,000 here, 50 % of the 6,000 that count and 100 % of the first 3,000, so the
    // result also shows that the two are not added together.
    EXPECT_EQ(accum.CalcERTrueUp(2027, 100000, 0, 8000), Currency(3000));
    // at 2 % the tier (2,000) beats the percent match (1,000)
    EXPECT_EQ(accum.CalcERTrueUp(2027, 100000, 0, 2000), Currency(2000));
}

// ---------------------------------------------------------- profit sharing

struct SSICase
{
    int Method;
    // Custom and RatePercent are percentages, while ExpectedSSI is a fraction: 3 stands for 0.03.
    double Custom;
    double RatePercent;
    double ExpectedSSI;
};

class AccumSSI : public AccumFixture, public ::testing::WithParamInterface<SSICase>
{};

// The source answers in percent and the accumulator keeps fractions. Its profit sharing values are
// checked after Initialize, with the source filled in beforehand.
TEST_P(AccumSSI, IntegrationPercentIsCapped)
{
    const SSICase& c = GetParam();
    TFakeDCSource source;
    source.ProfitRate = c.RatePercent;
    source.SSIMethod = c.Method;
    source.SSICustom = c.Custom;
    TDCPreTaxAccumulator accum(&Account, &Account.ContribInfo(), &source);
    accum.Initialize(EncodeDate(2026, 6, 14));
    EXPECT_DOUBLE_EQ(accum.ProfitSharingRate(), c.RatePercent * 0.01);
    EXPECT_EQ(accum.ProfitSharingUsesSSI(), c.Method != psiNone);
    EXPECT_DOUBLE_EQ(accum.ProfitSharingSSIPercent(), c.ExpectedSSI);
    EXPECT_EQ(accum.HasProfitSharing(), c.RatePercent > 0);
}

// The integration percentage never exceeds the profit sharing rate. A custom 12 % beside a rate of
// 10 % is cut to 0.10, and doubling a 4 % rate stops at 0.04, before the limit of 0.057 matters.
INSTANTIATE_TEST_SUITE_P(Methods, AccumSSI,
                         ::testing::Values(SSICase{psiDouble, 0, 10, 0.057},   // double: at most 5.7 %
                                           SSICase{psiDouble, 0, 4, 0.04},     // never above the rate
                                           SSICase{psiCustom, 3, 10, 0.03}, SSICase{psiCustom, 12, 10, 0.10},
                                           SSICase{psiNone, 0, 10, 0}, SSICase{psiDouble, 0, 0, 0}));

TEST_F(AccumFixture, ProfitSharingAddsTheExcessOverTheWageBase)
{
    TFakeDCSource source;
    source.ProfitRate = 10;
    source.SSIMethod = psiDouble;
    TDCPreTaxAccumulator accum(&Account, &Account.ContribInfo(), &source);
    accum.Initialize(EncodeDate(2026, 6, 14));
    TAccumDate d = MakeDate(EncodeDate(2027, 12, 31), 14);
    // The wage base and the year's salary are set by hand because MakeDate leaves them alone. They
    // put 30,000 of the salary above the base, which adds 1,710 to the 20,000 due on the whole.
    d.SSWB = 170000;
    d.YTDSalary = 200000;
    // 10 % of 200,000 plus 5.7 % of the 30,000 above the wage base
    EXPECT_EQ(accum.CalcProfitSharing(&d, 200000), Currency(21710));
    // with a maximum
    source.ProfitMax = 15000;
    // Initialize runs again after the maximum has changed, and the year's contributions are
    // cleared so that the second calculation starts from an empty year. The 21,710 from before is
    // then cut to 15,000.
    accum.Initialize(EncodeDate(2026, 6, 14));
    Account.ContribInfo().ClearYTDContrib();
    EXPECT_EQ(accum.CalcProfitSharing(&d, 200000), Currency(15000));
}

// ------------------------------------------------------ deposit timing

TEST_F(AccumFixture, QuarterlyDepositTimingHoldsUntilTheQuartersLastPaycheck)
{
    TFakeDCSource source;
    source.Timing = dedtLastContribOfQuarter;
    TDCPreTaxAccumulator accum(&Account, &Account.ContribInfo(), &source);
    accum.Initialize(EncodeDate(2026, 12, 31));
    struct Step
    {
        TDateTime Date, Next;
        bool Last;
        Currency Deposited;
    };
    // January and February are held and go in with March, the last paycheck before the quarter
    // changes, which makes 300. April is held too, and the final paycheck releases it with its own
    // 100 although its next date is still in the same quarter.
    const Step steps[] = {{EncodeDate(2027, 1, 31), EncodeDate(2027, 2, 28), false, Currency()},
                          {EncodeDate(2027, 2, 28), EncodeDate(2027, 3, 31), false, Currency()},
                          {EncodeDate(2027, 3, 31), EncodeDate(2027, 4, 30), false, Currency(300)},
                          {EncodeDate(2027, 4, 30), EncodeDate(2027, 5, 31), false, Currency()},
                          // retirement: whatever is held goes in
                          {EncodeDate(2027, 5, 15), EncodeDate(2027, 5, 31), true, Currency(200)}};
    for (const Step& s : steps)
    {
        // Passed by reference: it goes in as this paycheck's employer money and comes back as the
        // amount to deposit now, which is zero while money is held. So it has to be set again for
        // each step.
        Currency er = 100;
        // The next date comes before the paycheck's own date in this call. Swapping the two still
        // compiles, as both are dates.
        accum.ApplyERDepositTiming(s.Last, er, Currency(), s.Next, s.Date);
        EXPECT_EQ(er, s.Deposited) << DateToStr(s.Date).toStdString();
    }
    EXPECT_EQ(accum.ERDelayedDeposit(), Currency());
}

// Runs one schedule through the three timings, with an accumulator of its own for each so that no
// held money passes from one to the next.
TEST_F(AccumFixture, EachDepositTimingHoldsTheEmployerMoneyUntilItsLastPaycheck)
{
    // 100 of employer money a paycheck across a year end, a leap February,
    // a quarter end and a gap of a whole year to the same quarter; the last
    // paycheck (retirement) pays in whatever is held.
    struct Step
    {
        TDateTime Date, Next;
        bool Last;
    };
    // The step from April 2028 to April 2029 keeps the month and quarter and changes just the
    // year. A check of the quarter number alone would go on holding there.
    const Step steps[7] = {{EncodeDate(2027, 11, 30), EncodeDate(2027, 12, 31), false},
                          {EncodeDate(2027, 12, 31), EncodeDate(2028, 1, 31), false},
                          {EncodeDate(2028, 1, 31), EncodeDate(2028, 2, 29), false},
                          {EncodeDate(2028, 2, 29), EncodeDate(2028, 3, 31), false},
                          {EncodeDate(2028, 3, 31), EncodeDate(2028, 4, 30), false},
                          {EncodeDate(2028, 4, 30), EncodeDate(2029, 4, 30), false},
                          {EncodeDate(2029, 4, 30), EncodeDate(2029, 5, 31), true}};
    struct Case
    {
        const char* what;
        TDCERDepositTiming timing;
        int deposited[7];
    };
    // Each row adds up to 700, seven paychecks of 100, so no money is lost or paid twice. Under
    // the yearly timing, December 2027 releases 200 and the four paychecks from January to April
    // 2028 go in together as 400, since the next one falls in 2029.
    const Case cases[] = {
        {"with every deposit", dedtWithDeposit, {100, 100, 100, 100, 100, 100, 100}},
        {"the quarter's last paycheck", dedtLastContribOfQuarter, {0, 200, 0, 0, 300, 100, 100}},
        {"the year's last paycheck", dedtLastContribOfYear, {0, 200, 0, 0, 0, 400, 100}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TFakeDCSource source;
        source.Timing = c.timing;
        TDCPreTaxAccumulator accum(&Account, &Account.ContribInfo(), &source);
        accum.Initialize(EncodeDate(2027, 10, 31));
        for (std::size_t i = 0; i < std::size(steps); ++i)
        {
            Currency er = 100;
            accum.ApplyERDepositTiming(steps[i].Last, er, Currency(), steps[i].Next, steps[i].Date);
            EXPECT_EQ(er, Currency(c.deposited[i])) << DateToStr(steps[i].Date).toStdString();
        }
        // Nothing may stay held once the last paycheck has gone through.
        EXPECT_EQ(accum.ERDelayedDeposit(), Currency());
    }
}

// ------------------------------------------------------------ participation

TEST_F(AccumFixture, ParticipationStartGatesContributions)
{
    Client.SetDOE(EncodeDate(2026, 1, 15));
    TFakeDCSource source;
    source.WaitYears = 1.5;   // 18 months
    TDCPreTaxAccumulator accum(&Account, &Account.ContribInfo(), &source);
    accum.SetOnGetEEContrib([](void*, PAccumDate, Currency, Currency) { return Currency(100); });
    // The employer pays half of the employee amount it is handed, so 100 gives 50 once
    // participation has begun.
    accum.SetOnGetERContrib(
        [](void*, PAccumDate, Currency aEE, Currency, Currency, Currency) { return Currency(aEE * 0.5); });
    accum.Initialize(EncodeDate(2026, 6, 14));
    EXPECT_EQ(accum.ParticipationStartDate(), EncodeDate(2027, 7, 15));
    EXPECT_FALSE(accum.QualifiedForParticipation());
    TAccumDate before = MakeDate(EncodeDate(2027, 7, 14), 14);
    TAccumDate on = MakeDate(EncodeDate(2027, 7, 15), 1);
    // Lies before the participation date on purpose, and is used after the record that qualifies.
    TAccumDate after = MakeDate(EncodeDate(2027, 7, 1), 14);   // earlier date, after qualifying
    // The order of these calls matters: the accumulator remembers that it has qualified, so the
    // refused date has to be tried before the accepted one.
    EXPECT_EQ(accum.CalcEEContrib(&before, Currency(), Currency()), Currency());
    EXPECT_EQ(accum.CalcERContrib(&before, 100, Currency(), Currency(), Currency()), Currency());
    EXPECT_EQ(accum.CalcEEContrib(&on, Currency(), Currency()), Currency(100));
    EXPECT_EQ(accum.CalcERContrib(&on, 100, Currency(), Currency(), Currency()), Currency(50));
    // once qualified, it stays qualified
    EXPECT_EQ(accum.CalcEEContrib(&after, Currency(), Currency()), Currency(100));
}

// ------------------------------------------------------------- Roth and pre-tax

TEST_F(AccumFixture, RothHandsItsEmployerMoneyToThePreTaxPart)
{
    TFakeDCSource source;
    TDCRothAccumulator roth(&Account, &Account.ContribInfo(), &source);
    TDCPreTaxAccumulator pretax(&Account, &Account.ContribInfo(), &source);
    // The pre-tax part fetches the pending amounts through this link, so the Roth accumulator must
    // outlive it. That is why it is declared first.
    pretax.SetRothActMgr(&roth);
    const TDateTime day = EncodeDate(2027, 3, 31);

    // As base contribution.
    Currency er = 40;
    // The 40 is employer money and the 60 the employee's Roth deposit. The employer money always
    // comes back as zero, since it is not to be deposited in the Roth part.
    roth.ApplyERDepositTiming(false, er, Currency(60), day + 30, day);
    EXPECT_EQ(er, Currency());
    EXPECT_EQ(pretax.GetMatchEEContrib(100, day), Currency(100));
    // Reading the amount also takes it, which leaves nothing pending for the check that follows.
    EXPECT_EQ(pretax.GetERBaseContrib(day), Currency(40));
    EXPECT_EQ(roth.PendingERPreTaxDep(), Currency());   // taken once

    // As part of the match base.
    roth.SetUseEEContribWithPreTax(true);
    er = 40;
    roth.ApplyERDepositTiming(false, er, Currency(60), day + 30, day);
    EXPECT_EQ(er, Currency());
    EXPECT_EQ(pretax.GetERBaseContrib(day), Currency());
    // Asking for another date returns the plain 100 and must leave the pending amount in place,
    // because the next line still expects it.
    EXPECT_EQ(pretax.GetMatchEEContrib(100, day + 1), Currency(100));   // another date: not this deposit
    // The pre-tax part's own 100 plus the employee's 60. The 40 of employer money does not enter
    // the match base.
    EXPECT_EQ(pretax.GetMatchEEContrib(100, day), Currency(160));
    EXPECT_EQ(roth.EERothDep(), Currency());
}

TEST_F(AccumFixture, RothEmployerMoneyIsReadBackOnItsDayAtAnyTime)
{
    // The pending deposit belongs to a whole day: a date value with another
    // time of that day reads it, a date of another day does not.
    struct TCase
    {
        double DepositTime;
        // Counted from midnight of the deposit's day, not from the time of the deposit.
        double ReadTime;   // days after the deposit's day
        bool UseWithPreTax;
        int Expected;
    };
    // Days are compared, not distances in time. A deposit at 0.5 and a reading at -0.75 belong to
    // different days, so nothing is found. A deposit at 0.25 and a reading at 0.9 share a day and
    // match. Where the deposit joins the match base, a miss returns the 100 passed in and a hit
    // returns 140.
    const TCase cases[] = {{0, 0, false, 40},     {0, 0.5, false, 40},    {0.25, 0, false, 40},
                           {0.25, 0.9, false, 40}, {0, 1, false, 0},       {0.5, -0.75, false, 0},
                           {0, 0.5, true, 140},    {0.25, 0.75, true, 140}, {0, 1.25, true, 100}};
    const TDateTime day = EncodeDate(2027, 3, 31);
    for (const TCase& c : cases)
    {
        // Built anew for each case, since a successful reading uses up the pending amount and a
        // missed one leaves it behind.
        TFakeDCSource source;
        TDCRothAccumulator roth(&Account, &Account.ContribInfo(), &source);
        TDCPreTaxAccumulator pretax(&Account, &Account.ContribInfo(), &source);
        pretax.SetRothActMgr(&roth);
        roth.SetUseEEContribWithPreTax(c.UseWithPreTax);
        Currency er = 40;
        // Employer and employee money are both 40, so the amount added is the same in either mode.
        roth.ApplyERDepositTiming(false, er, Currency(40), day + 30, day + c.DepositTime);
        const Currency read = c.UseWithPreTax ? pretax.GetMatchEEContrib(100, day + c.ReadTime)
                                              : pretax.GetERBaseContrib(day + c.ReadTime);
        EXPECT_EQ(read, Currency(c.Expected)) << c.DepositTime << " " << c.ReadTime << " " << c.UseWithPreTax;
    }
}

TEST_F(AccumFixture, SortOrdersPutTheRothPartFirst)
{
    struct Row
    {
        TRetireActDepMethod Method;
        int Roth, PreTax;
    };
    // Lower numbers come first. Within one method the Roth part precedes the pre-tax part, and
    // contributions at the maximum come after both other methods.
    const Row rows[] = {{radmPercentOfPay, 0, 2}, {radmDollar, 1, 3}, {radmMaximum, 4, 5}};
    TFakeDCSource source;
    TDCRothAccumulator roth(&Account, &Account.ContribInfo(), &source);
    TDCPreTaxAccumulator pretax(&Account, &Account.ContribInfo(), &source);
    for (const Row& r : rows)
    {
        // Takes effect without another Initialize: the sort order asks the source for its method
        // at each call.
        source.DepMethod = r.Method;
        EXPECT_EQ(roth.EEContribSortOrder(0), r.Roth);
        EXPECT_EQ(pretax.EEContribSortOrder(0), r.PreTax);
    }
    TActAccumulators acts(&Home.Mgr);
    // Added in the wrong order on purpose, here and after Clear, so that the check fails if the
    // sort does nothing. The list holds the addresses of local objects and must not delete them.
    acts.Add(&pretax);
    acts.Add(&roth);
    acts.SortForERContribs();
    EXPECT_EQ(acts[0], &roth);
    acts.Clear();
    acts.Add(&pretax);
    acts.Add(&roth);
    acts.SortForEndDateProcessing();
    EXPECT_EQ(acts[0], &roth);
}

// --------------------------------------------------------------- the list

TEST_F(AccumFixture, ListAnswersForItsAccumulators)
{
    TActAccumulators acts(&Home.Mgr);
    // An empty list starts on the day before the household's today, June 15, 2026.
    EXPECT_EQ(acts.InitialDate(), EncodeDate(2026, 6, 14));
    EXPECT_EQ(acts.MaxYOSRequired(), 0);
    TCashValueActAccumulator a(&Account, &Account.ContribInfo());
    TCashValueActAccumulator b(&Account, &Account.ContribInfo());
    a.SetMaxYOSRequired(10);
    b.SetMaxYOSRequired(25.01);
    b.SetRequiresAge(true);
    // Cleared before the accumulators are added, so that the list's own Dirty can be seen to come
    // from its members.
    a.SetDirty(false);
    b.SetDirty(false);
    acts.Add(&a);
    acts.Add(&b);
    // The list gives the larger requirement of the two, and for the age rule one accumulator that
    // needs it is enough.
    EXPECT_DOUBLE_EQ(acts.MaxYOSRequired(), 25.01);
    EXPECT_TRUE(acts.RequiresAge());
    EXPECT_FALSE(acts.Dirty());
    EXPECT_FALSE(acts.SSWBRequired());
    b.SetSSWBRequired(true);
    EXPECT_TRUE(acts.SSWBRequired());
    // A date set on one accumulator replaces the default of the day before today.
    a.SetInitialDate(EncodeDate(2026, 1, 1));
    EXPECT_EQ(acts.InitialDate(), EncodeDate(2026, 1, 1));
}

// Settings and growth tables are copied, but the target keeps its own account and does not take
// over the event, which may be bound to the source's owner.
TEST_F(AccumFixture, AssignCopiesValuesNotLinks)
{
    TCashValueActAccumulator a(&Account, &Account.ContribInfo());
    a.SetROR(6);
    a.SetBalance(1234);
    a.SetInterestCredit(icQuarterly);
    a.SetLoan(true, 12, 50);
    a.SetAnnualFeePercent(1.5);
    a.SetOnGetEEContrib([](void*, PAccumDate, Currency, Currency) { return Currency(1); });
    TTestAccount other(&Home.Mgr, &Client);
    TCashValueActAccumulator b(&other, &other.ContribInfo());
    // Cleared first, so that the dirty flag seen after Assign must have been set by it.
    b.SetDirty(false);
    b.Assign(a);
    EXPECT_TRUE(b.Dirty());
    EXPECT_DOUBLE_EQ(b.ROR(), 6);
    EXPECT_EQ(b.Balance(), Currency(1234));
    EXPECT_EQ(b.InterestCredit(), icQuarterly);
    EXPECT_TRUE(b.HasLoan());
    EXPECT_EQ(b.NumLoanPayments(), 12);
    EXPECT_DOUBLE_EQ(b.AnnualFeePercent(), 1.5);
    EXPECT_EQ(b.ParentAct(), &other);
    EXPECT_FALSE(static_cast<bool>(b.OnGetEEContrib()));
    // the copied tables grow like the source's
    TAccumDate d = MakeDate(EncodeDate(2027, 3, 12), 14);
    a.InitForDate(&d);
    b.InitForDate(&d);
    EXPECT_DOUBLE_EQ(a.UsedROR(), b.UsedROR());
}

// ----------------------------------------------------------------- savings

namespace {
// Answers for a savings account from plain fields. The defaults describe an account inherited in
// 2018 that takes its distributions before retirement and charges no fee.
class TFakeSavingsSource : public ISavingsAccumSource
{
public:
    Currency GetAccumBalance() override { return Balance; }
    int GetAccumRMDMethod() override { return RMDMethod; }
    int GetAccumYearInherited() override { return YearInherited; }
    bool GetSecureActStartsImmediately() override { return Immediate; }
    TGetInheritedRMD GetInheritedRMDFunc() override
    {
        // The function captures this object, so the source has to live as long as the accumulator
        // that calls it. It notes the year it was asked about and returns a share of the year-end
        // balance; a share above 1 asks for more than there was.
        return [this](void*, Currency aEOY, Currency, Word aYear) {
            LastYear = aYear;
            return Currency(aEOY * Share);
        };
    }
    TRateForAnnualFee GetAnnualFeeFunc() override { return {}; }
    double GetAccumPreRetireROR() override { return ROR; }

    Currency Balance = 50000;
    int RMDMethod = 2;
    int YearInherited = 2018;
    bool Immediate = false;
    double Share = 0.25;
    double ROR = 4;
    Word LastYear = 0;
};

struct InheritCase
{
    int RMDMethod;
    int YearInherited;
    bool Immediate;
    // Whether distributions are expected to be taken before retirement.
    bool Takes;
};
}   // namespace

class AccumInherited : public AccumFixture, public ::testing::WithParamInterface<InheritCase>
{};

// The decision, the balance and the rate are all checked right after Initialize, without
// processing a date.
TEST_P(AccumInherited, TakesDistributionsBeforeRetirementByTheRules)
{
    // The client retires in 2030.
    const InheritCase& c = GetParam();
    TFakeSavingsSource source;
    source.RMDMethod = c.RMDMethod;
    source.YearInherited = c.YearInherited;
    source.Immediate = c.Immediate;
    TSavingsActAccumulator accum(&Account, &Account.ContribInfo(), &source);
    accum.Initialize(EncodeDate(2026, 6, 14));
    EXPECT_EQ(accum.HasInhertiedRMDs(), c.Takes);
    EXPECT_EQ(accum.Balance(), Currency(50000));
    EXPECT_DOUBLE_EQ(accum.ROR(), 4);
}

// An account inherited in 2020 or later without an immediate start depends on the ninth year after
// the inheritance. For 2020 that is 2029, and the client, who retires in 2030, has reached it
// before retiring; for 2024 it is 2033, after retirement.
INSTANTIATE_TEST_SUITE_P(Rules, AccumInherited,
                         ::testing::Values(InheritCase{2, 2018, false, true},     // before 2020: always
                                           InheritCase{1, 2018, false, false},    // not inherited
                                           InheritCase{2, 2024, true, true},      // SECURE, immediate start
                                           InheritCase{2, 2024, false, false},    // waits: retires before 2033
                                           InheritCase{2, 2020, false, true}));   // retires in 2030 >= 2029

// The balance of 50,000 grows by 4 % over a full year to 52,000. The source asks for 150,000,
// three times the previous year-end balance, and the distribution stops at the 52,000 there is.
TEST_F(AccumFixture, InheritedDistributionNeverExceedsTheBalance)
{
    TFakeSavingsSource source;
    source.Share = 3;   // asks for three times the year-end balance
    TSavingsActAccumulator accum(&Account, &Account.ContribInfo(), &source);
    accum.Initialize(EncodeDate(2026, 12, 31));   // the year-end entry of 2026 is the start
    TAccumDate d = MakeDate(EncodeDate(2027, 12, 31), 365);
    d.LastInYear = true;
    TRetireActTxs txs;
    accum.InitForDate(&d);
    accum.EndDateProcessing(&d, true, Currency(), txs);
    EXPECT_EQ(source.LastYear, 2027);
    // The distribution comes out after the year's interest has been added; taken before, it would
    // have left the 2,000 of interest behind.
    EXPECT_EQ(accum.Balance(), Currency());
    EXPECT_EQ(Account.PreRetireValues().ItemizedValues().Last()->RMD(), Currency(52000));
}

TEST_F(AccumFixture, SavingsUseTheDefaultAccumulationRateWhenTheCaseSaysSo)
{
    TFakeSavingsSource source;
    // Set on the household's manager before Initialize, which then prefers 6.5 to the 4 the source
    // offers. The fixture is rebuilt for the next test, so the setting does not leak.
    Home.Mgr.Settings().SetUseDefaultAccumROR(true);
    Home.Mgr.Settings().SetDefaultAccumROR(6.5);
    TSavingsActAccumulator accum(&Account, &Account.ContribInfo(), &source);
    accum.Initialize(EncodeDate(2026, 6, 14));
    EXPECT_DOUBLE_EQ(accum.ROR(), 6.5);
}

// No rate is set, so nothing grows and the amounts are the fee alone: 1 % of 10,000 is 100 and 1 %
// of the 2,000 deposit is 20. Each balance bears its own part, and the entry shows the 120
// together.
TEST_F(AccumFixture, YearEndFeeComesOffEachBalance)
{
    TCashValueActAccumulator accum(&Account, &Account.ContribInfo());
    accum.SetBalance(10000);
    accum.SetAnnualFeePercent(1);
    accum.SetOnGetEEContrib([](void*, PAccumDate, Currency, Currency) { return Currency(2000); });
    accum.Initialize(EncodeDate(2027, 12, 1));
    TAccumDate d = MakeDate(EncodeDate(2027, 12, 31), 30);
    // The fee belongs to the last date of a year, so the record has to be marked as such.
    d.LastInYear = true;
    Currency deps;
    TRetireActTxs txs;
    accum.InitForDate(&d);
    // The deposit must go in before the date is closed; otherwise the employee balance would be
    // empty when the fee is taken.
    accum.ProcessDateForEE(&d, 0, 1, Currency(), deps);
    accum.EndDateProcessing(&d, true, Currency(), txs);
    EXPECT_EQ(accum.Balance(), Currency(9900));
    EXPECT_EQ(accum.EEBalance(), Currency(1980));
    EXPECT_EQ(Account.PreRetireValues().ItemizedValues().Last()->Fee(), Currency(120));
}
