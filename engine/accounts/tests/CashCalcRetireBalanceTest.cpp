/*
 * Tests a calculation that turns a client's pay, raises and retirement date into dated records and
 * carries account accumulators along them to retirement. A test changes the client or the
 * accumulators, calls Calculate with a list of accumulators, and reads the records, the
 * accumulators' balances or the account's itemized entries. Record 0 is the starting day without a
 * deposit, so loops over paychecks begin at 1 or later. An accumulator's balance is both input and
 * result of a run and has to be set again before a repeat. Schedules built from kept pay dates are
 * compared with those of a new calculation.
 */
#include "engine/accounts/CashCalcRetireBalance.h"

#include "core/TypedLists.h"
#include "engine/accounts/CashValueAccount.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include "core/NumberRoutines.h"

#include <gtest/gtest.h>

namespace {
// A client who retires at the end of March 2027; today is 15 June 2026.
struct CalcFixture : ::testing::Test
{
    CalcFixture()
    {
        Client.SetPayPerYear(12);
        Client.SetPayrollIncome(5000);
        Calc.SetPerson(&Client);
        // The calculation's deposit frequency is separate from the client's pay frequency. A test
        // that changes one has to set the other too, unless the mismatch is what it checks, as in
        // RaiseDepositScalesToTheDepositFrequency.
        Calc.SetPayPerYear(12);
        Acts.Add(&Accum);
    }

    int CountWhere(const std::function<bool(const TAccumDate&)>& aTest) const
    {
        int n = 0;
        for (int i = 0; i < Calc.DateCount(); ++i)
            n += aTest(Calc.Dates(i)) ? 1 : 0;
        return n;
    }

    // Members are built in this order, and each later one takes pointers or references to earlier
    // ones. Moving a line up would hand out an object that is not built yet.
    TTestHousehold Home{EncodeDate(2026, 6, 15)};
    // Age 65 in month 3 gives March 2027, so with month-end deposits the schedule is the starting
    // day plus ten dates, June through March. The deposit totals below rest on that ten.
    TTestPerson& Client = Home.AddClient(EncodeDate(1962, 1, 10), 65, 3, 90);
    TTestAccount Account{&Home.Mgr, &Client};
    TCashValueActAccumulator Accum{&Account, &Account.ContribInfo()};
    TCashCalcRetireBalance Calc{&Account, &Account.ContribInfo()};
    TActAccumulators Acts{&Home.Mgr};
};
}   // namespace

// The first record is dated the day before today, so the first period is 14 to 30 June, 16 days.
// It is expected to carry FirstInYear and FirstInMonth although 14 June starts neither: the flags
// speak of the schedule's records, not of the calendar.
TEST_F(CalcFixture, MonthlyScheduleRunsFromYesterdayToRetirement)
{
    Calc.Calculate(Acts);
    const TDateTime retire = Client.RetireDate();
    ASSERT_GE(Calc.DateCount(), 3);
    const TAccumDate& first = Calc.Dates(0);
    EXPECT_EQ(first.Date, EncodeDate(2026, 6, 14));
    EXPECT_TRUE(first.FirstInYear);
    EXPECT_TRUE(first.FirstInMonth);
    const TAccumDate& second = Calc.Dates(1);
    EXPECT_EQ(second.Date, EncodeDate(2026, 6, 30));
    EXPECT_EQ(second.Days, 16);
    // FNumber counts from 1 while Dates counts from 0. The loan tests below depend on this
    // difference.
    EXPECT_EQ(second.FNumber, 2);
    EXPECT_EQ(second.PrevDate, first.Date);
    EXPECT_EQ(second.Salary, Currency(5000));
    EXPECT_EQ(second.PaycheckNo, 6);
    EXPECT_TRUE(second.HasDeposit);
    const TAccumDate& last = Calc.Dates(Calc.DateCount() - 1);
    EXPECT_EQ(last.Date, std::floor(retire));
    EXPECT_TRUE(last.IsLastDate);
    EXPECT_GT(last.NextDate, last.Date);
    // one record a month end from June 2026 through the retirement month
    EXPECT_EQ(Calc.DateCount(), 1 + CountMonthsBetweenDates(EncodeDate(2026, 6, 30), retire) + 1);

    // the year ends and the salary sums of each year
    const TAccumDate* dec = nullptr;
    const TAccumDate* jan = nullptr;
    for (int i = 0; i < Calc.DateCount(); ++i)
    {
        if (Calc.Dates(i).Date == EncodeDate(2026, 12, 31))
            dec = &Calc.Dates(i);
        if (Calc.Dates(i).Date == EncodeDate(2027, 1, 31))
            jan = &Calc.Dates(i);
    }
    // Both pointers stay null if no record has the date, so the test has to stop here before they
    // are read.
    ASSERT_TRUE(dec && jan);
    EXPECT_TRUE(dec->LastInYear);
    EXPECT_EQ(dec->YTDSalary, Currency(7 * 5000));   // June to December
    EXPECT_EQ(dec->PaycheckNo, 12);
    EXPECT_TRUE(jan->FirstInYear);
    EXPECT_EQ(jan->PaycheckNo, 1);
    EXPECT_EQ(jan->YTDSalary, Currency(5000));
    EXPECT_EQ(jan->MTDSalary, Currency(5000));
    // Just 31 December 2026 qualifies; the retirement record in March 2027 ends the schedule but
    // not a year.
    EXPECT_EQ(CountWhere([](const TAccumDate& d) { return d.LastInYear; }), 1);
}

// With 26 pay dates a year, the retirement date gets a closing record of its own, which covers the
// days since the last pay date and takes no deposit.
TEST_F(CalcFixture, RetirementBetweenPayDatesEndsWithoutDeposit)
{
    Client.SetPayPerYear(26);
    Calc.SetPayPerYear(26);
    Calc.Calculate(Acts);
    const TAccumDate& last = Calc.Dates(Calc.DateCount() - 1);
    const TAccumDate& before = Calc.Dates(Calc.DateCount() - 2);
    ASSERT_EQ(last.Date, std::floor(Client.RetireDate()));
    // A separate generic list confirms the premise. If the next pay date were the retirement date
    // itself, the last record would be a deposit and the checks below would not apply.
    TDateTimeList gen;
    gen.CreateGenericYearSchedule(26);
    ASSERT_NE(gen.GetNextDate(before.Date), last.Date) << "the retirement date must fall between pay dates";
    EXPECT_FALSE(last.HasDeposit);
    EXPECT_TRUE(last.IsLastDate);
    EXPECT_EQ(last.Days, static_cast<int>(last.Date - before.Date));
    EXPECT_TRUE(before.HasDeposit);
    EXPECT_FALSE(before.IsLastDate);
    // Every other record is a deposit.
    EXPECT_EQ(CountWhere([](const TAccumDate& d) { return !d.HasDeposit; }), 2);   // the start and the end
}

// The raise's place in the year has to be converted between frequencies: check 14 of 26 is 14 × 12
// / 26 = 6.46 deposits into the year, which lies within the seventh.
TEST_F(CalcFixture, RaiseDepositScalesToTheDepositFrequency)
{
    // 26 paychecks, raise on the 14th; deposits 12 a year: the 7th deposit
    // carries the raise.
    Client.SetPayPerYear(26);
    Client.SetPayrollIncome(2000);
    Client.SetRaiseCheckNo(14);
    Client.SetRaises(3);
    Calc.SetPayPerYear(12);
    Client.SetRetireAgeInt(66);   // retire in March 2028
    Calc.Calculate(Acts);
    Currency prev;
    int raises = 0;
    for (int i = 1; i < Calc.DateCount(); ++i)
    {
        const TAccumDate& d = Calc.Dates(i);
        // At the first paycheck prev is still empty, so comparing begins with the second;
        // otherwise the starting salary would count as a raise.
        if (i > 1 && d.Salary != prev)
        {
            ++raises;
            EXPECT_EQ(d.PaycheckNo, 7) << DateToStr(d.Date).toStdString();
            // Each raise builds on the previous rounded salary, not on the original pay, so the
            // second is 3 % of an amount that was already rounded.
            EXPECT_EQ(d.Salary, Currency(static_cast<double>(RoundMoneyExt(prev.ToExtended() * 1.03L))));
        }
        prev = d.Salary;
    }
    EXPECT_EQ(raises, 2);   // July 2026 and July 2027
}

// One row of the raise table. RaiseYears holds, in order, the years in which the salary must go
// up; RaiseStartDate stays 0 for the methods that do not wait for a date.
struct RaiseCase
{
    double Raises;
    TPreRetireRaiseMethod Method;
    std::vector<int> RaiseYears;
    TDateTime RaiseStartDate = 0;
};

class CalcRaises : public CalcFixture, public ::testing::WithParamInterface<RaiseCase>
{};

// Today is in June 2026, so that year's first paycheck has passed and 2027 is the earliest raise.
// Retirement in March 2031 still leaves room for the first paycheck of 2031.
TEST_P(CalcRaises, PayRisesOnTheFirstPaycheckOfAllowedYears)
{
    const RaiseCase& c = GetParam();
    Client.SetPayPerYear(26);
    Client.SetPayrollIncome(2000);
    Client.SetRaiseCheckNo(1);
    Client.SetRaises(c.Raises);
    Client.SetRaiseMethod(c.Method);
    Client.SetRaiseStartDate(c.RaiseStartDate);
    Client.SetRetireAgeInt(69);   // March 2031
    Calc.SetPayPerYear(26);
    Calc.Calculate(Acts);
    std::vector<int> years;
    for (int i = 2; i < Calc.DateCount(); ++i)
        if (Calc.Dates(i).Salary > Calc.Dates(i - 1).Salary)
        {
            EXPECT_EQ(Calc.Dates(i).PaycheckNo, 1);
            years.push_back(Calc.Dates(i).Year);
        }
    EXPECT_EQ(years, c.RaiseYears);
}

// Waiting until 1 June 2029 misses the first paycheck of 2029, so 2030 comes first. Every third
// year gives 2029 alone, because 2032 lies past retirement.
INSTANTIATE_TEST_SUITE_P(Methods, CalcRaises,
                         ::testing::Values(RaiseCase{3, prrmEveryYear, {2027, 2028, 2029, 2030, 2031}},
                                           // this year's raise is past: the next is 2028
                                           RaiseCase{3, prrmEveryOtherYear, {2028, 2030}},
                                           RaiseCase{3, prrmEveryThirdYear, {2029}},
                                           RaiseCase{3, prrmWaitUntilDate, {2030, 2031}, EncodeDate(2029, 6, 1)},
                                           RaiseCase{0, prrmEveryYear, {}}, RaiseCase{-2, prrmEveryYear, {}}));

// Pay of 2,000 plus 500 additional income makes 2,500. While the income schedule has no entries
// the extra goes to every paycheck; once it has one, only to the paycheck numbers listed.
TEST_F(CalcFixture, ScheduledAdditionalIncomeGoesToItsPaychecksOnly)
{
    Client.SetPayPerYear(26);
    Client.SetPayrollIncome(2000);
    Client.SetPaycheckAmount(500);
    Calc.SetPayPerYear(26);
    Calc.Calculate(Acts);
    // without a schedule: every paycheck
    for (int i = 1; i < Calc.DateCount(); ++i)
        EXPECT_EQ(Calc.Dates(i).Salary, Currency(2500));

    Client.AddIncomeSchedule().Add(26);
    // The new entry alone has to cause a rebuild here. Records kept from the first run would still
    // show 2,500 on every paycheck.
    Calc.Calculate(Acts);
    int withExtra = 0;
    for (int i = 1; i < Calc.DateCount(); ++i)
    {
        const TAccumDate& d = Calc.Dates(i);
        EXPECT_EQ(d.Salary, Currency(d.PaycheckNo == 26 ? 2500 : 2000)) << d.PaycheckNo;
        withExtra += d.PaycheckNo == 26 ? 1 : 0;
    }
    EXPECT_EQ(withExtra, 1);
}

// ScheduleBuilds tells a reused schedule from an equal one built again. Pay, the accumulator's
// dirty flag and the day change one at a time, so each step of the count has one cause.
TEST_F(CalcFixture, ScheduleIsKeptUntilAnInputOrTheDayChanges)
{
    Calc.Calculate(Acts);
    Calc.Calculate(Acts);
    EXPECT_EQ(Calc.ScheduleBuilds(), 1);
    Client.SetPayrollIncome(5100);
    Calc.Calculate(Acts);
    EXPECT_EQ(Calc.ScheduleBuilds(), 2);
    Accum.SetDirty(true);
    Calc.Calculate(Acts);
    EXPECT_EQ(Calc.ScheduleBuilds(), 3);
    // The run itself clears the flag. If it stayed set, every later run would build again and the
    // final check for 4 would fail.
    EXPECT_FALSE(Accum.Dirty());
    Home.Clock.Set(EncodeDate(2026, 6, 16));
    Calc.Calculate(Acts);
    EXPECT_EQ(Calc.ScheduleBuilds(), 4);
    Calc.Calculate(Acts);
    EXPECT_EQ(Calc.ScheduleBuilds(), 4);
}

namespace {
// The schedule of a calculation's last run, a line a date.
std::string ScheduleRows(const TCashCalcRetireBalance& aCalc)
{
    // Rows are text so that one EXPECT_EQ compares whole schedules and a failure prints them. Only
    // the fields written here are compared; ages, service years and month sums are not, so another
    // field that reuse could affect has to be added.
    QString rows;
    for (int i = 0; i < aCalc.DateCount(); ++i)
    {
        const TAccumDate& d = aCalc.Dates(i);
        rows += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                    .arg(d.Date)
                    .arg(d.PaycheckNo)
                    .arg(d.Salary.ToString())
                    .arg(d.HasDeposit)
                    .arg(d.IsLastDate)
                    .arg(d.Days)
                    .arg(d.YTDSalary.ToString())
                    .arg(d.NextDate);
    }
    return rows.toStdString();
}
}   // namespace

// A search moves the retirement date back and forth and builds the
// schedule again each time, from the pay dates of the runs before: every
// schedule is the one a calculation that never saw another date builds.
TEST_F(CalcFixture, ScheduleToEachRetirementDateInTurnIsTheScheduleBuiltFresh)
{
    Client.SetPayPerYear(26);
    Calc.SetPayPerYear(26);
    Client.SetRaises(3);
    // The order matters: a long span, a shorter one, one in between, one beyond all of them, one
    // only weeks away, then 2035 again. Kept pay dates are thus both cut short and extended.
    const TDateTime dates[] = {EncodeDate(2040, 6, 30),  EncodeDate(2031, 2, 28), EncodeDate(2035, 11, 30),
                               EncodeDate(2045, 12, 31), EncodeDate(2026, 7, 31), EncodeDate(2035, 11, 30)};
    for (const TDateTime date : dates)
    {
        Client.SetRetireDate(date);
        Calc.Calculate(Acts);
        ASSERT_GT(Calc.DateCount(), 2) << DateToStr(date).toStdString();

        // The fresh calculation has its own account and accumulator and shares only the household
        // and the client, so nothing that Calc kept can reach it.
        TTestAccount account{&Home.Mgr, &Client};
        TCashValueActAccumulator accum{&account, &account.ContribInfo()};
        TCashCalcRetireBalance fresh{&account, &account.ContribInfo()};
        fresh.SetPerson(&Client);
        fresh.SetPayPerYear(26);
        TActAccumulators acts{&Home.Mgr};
        acts.Add(&accum);
        fresh.Calculate(acts);
        EXPECT_EQ(ScheduleRows(Calc), ScheduleRows(fresh)) << DateToStr(date).toStdString();
    }
}

// No rate is set, so the result is a plain sum: 2 % of 5,000 is 100 a deposit, ten deposits make
// 1,000, and with 10,000 and two repayments of 50 the total is 11,100.
TEST_F(CalcFixture, ContributionsLoansAndGrowthReachTheRetirementBalance)
{
    Accum.SetBalance(10000);
    Accum.SetOnGetEEContrib([](void*, PAccumDate aDate, Currency, Currency) { return Currency(aDate->Salary * 0.02); });
    // The 3 works as the last record number that repays, not as a count of payments. The starting
    // day is number 1, so numbers 2 and 3 pay and number 4, at index 3, does not.
    Accum.SetLoan(true, 3, 50);
    Calc.Calculate(Acts);
    // Deposits on the month ends from June 2026 through March 2027.
    const int deposits = CountWhere([](const TAccumDate& d) { return d.HasDeposit; });
    EXPECT_EQ(deposits, 10);
    EXPECT_EQ(Accum.EEBalance(), Currency(100) * deposits);
    // Repayments on records 2 and 3 go to the balance.
    EXPECT_EQ(Accum.Balance(), Currency(10100));
    EXPECT_EQ(Accum.TotalBalance(), Currency(11100));
    const TPreRetireBalances& items = Account.PreRetireValues().ItemizedValues();
    ASSERT_EQ(items.Count(), Calc.DateCount());
    EXPECT_EQ(items[1]->LoanPayment(), Currency(50));
    EXPECT_EQ(items[3]->LoanPayment(), Currency());
    EXPECT_EQ(Account.PreRetireValues().RetireBalance(), Currency(11100));
    EXPECT_GT(Account.PreRetireValues().AnnualValues().Count(), 0);

    // The owner hands the starting balance to every run; contributions
    // restart at 0.
    Accum.SetBalance(10000);
    // If the 1,000 of contributions carried over from the first run, this one would end at 12,100.
    Calc.Calculate(Acts);
    EXPECT_EQ(Accum.TotalBalance(), Currency(11100));
}

// Each pay date's entry holds that date's own flows, each in its own field:
// from one entry to the next every balance moves by exactly its
// contributions and interest (the fee taken at a year end aside), the rate
// is the date's growth and the loan repayment counts as a contribution.
TEST_F(CalcFixture, EveryEntryHoldsItsDatesFlowsEachInItsField)
{
    Client.SetRetireAgeInt(67);   // March 2029: three year ends before it
    for (const double feePercent : {0.0, 1.5})
    {
        SCOPED_TRACE(feePercent);
        Accum.SetBalance(10000);
        Accum.SetROR(5);
        Accum.SetAnnualFeePercent(feePercent);
        Accum.SetLoan(true, 3, 50);
        Accum.SetOnGetEEContrib([](void*, PAccumDate, Currency, Currency) { return Currency(100); });
        Accum.SetOnGetERContrib([](void*, PAccumDate, Currency, Currency, Currency, Currency) { return Currency(40); });
        Calc.Calculate(Acts);
        const TPreRetireBalances& items = Account.PreRetireValues().ItemizedValues();
        ASSERT_EQ(items.Count(), Calc.DateCount());
        int fees = 0;
        for (int i = 1; i < items.Count(); ++i)
        {
            const TAccumDate& d = Calc.Dates(i);
            const TPreRetireBalance& e = *items[i];
            const TPreRetireBalance& p = *items[i - 1];
            SCOPED_TRACE(DateToStr(d.Date).toStdString());
            EXPECT_EQ(e.Date(), d.Date);
            // The yearly 5 % becomes a daily factor raised to the days of the period: 16 days give
            // 1.05 to the power 16/365, less 1, about 0.00214. Records in 2028 divide by 366.
            EXPECT_DOUBLE_EQ(e.ROR(), std::pow(std::pow(1.05, 1.0 / (d.IsLeapYear ? 366 : 365)), d.Days) - 1);
            EXPECT_EQ(e.EEContrib(), d.HasDeposit ? Currency(100) : Currency());
            EXPECT_EQ(e.ERContrib(), d.HasDeposit ? Currency(40) : Currency());
            EXPECT_EQ(e.LoanPayment(), d.FNumber <= 3 ? Currency(50) : Currency());
            EXPECT_EQ(e.TotalContrib(), e.EEContrib() + e.ERContrib() + e.LoanPayment());
            // Interest is earned on the balance before the date's own contribution is added, so
            // the first deposit earns nothing until record 2.
            EXPECT_EQ(e.EEInterest() > Currency(), i > 1);   // nothing contributed before the first
            EXPECT_GT(e.Interest(), Currency());
            EXPECT_EQ(e.RMD(), Currency());
            if (d.LastInYear && feePercent > 0)
            {
                EXPECT_GT(e.Fee(), Currency());
                ++fees;
            }
            else
                EXPECT_EQ(e.Fee(), Currency());
            EXPECT_EQ(e.TotalBalance(), p.TotalBalance() + e.EEContrib() + e.EEInterest() + e.ERContrib() +
                                            e.ERInterest() + e.Interest() - e.Fee());
            // An entry has a single Fee for the whole account, so the parts can be followed one by
            // one only in the pass without a fee; with one, the check is on the total.
            if (feePercent == 0)
            {
                EXPECT_EQ(e.EEBalance(), p.EEBalance() + e.EEContrib() + e.EEInterest());
                EXPECT_EQ(e.ERBalance(), p.ERBalance() + e.ERContrib() + e.ERInterest());
                EXPECT_EQ(e.Balance(), p.Balance() + e.Interest());
            }
        }
        EXPECT_EQ(fees, feePercent > 0 ? 3 : 0);   // 2026, 2027 and 2028 end before retirement
        EXPECT_EQ(items.Last()->TotalBalance(), Accum.TotalBalance());
    }
}

TEST_F(CalcFixture, GrowthAtFivePercentCompoundsPerPeriod)
{
    Accum.SetBalance(10000);
    Accum.SetROR(5);
    Calc.Calculate(Acts);
    // Interest is rounded in each period before it is added, and the expected value has to be
    // built the same way; one power over the whole span could differ in the last digits. The first
    // 16 days add about 21.41.
    Currency expected = 10000;
    for (int i = 1; i < Calc.DateCount(); ++i)
    {
        const TAccumDate& d = Calc.Dates(i);
        const double f = std::pow(std::pow(1.05, 1.0 / (d.IsLeapYear ? 366 : 365)), d.Days) - 1;
        expected += Currency(static_cast<double>(RoundMoneyExt(expected.ToExtended() * f)));
    }
    EXPECT_EQ(Accum.Balance(), expected);
}

TEST_F(CalcFixture, WageBaseFollowsTheYear)
{
    SetAccumSSWageBaseSource([](Word aYear) { return Currency(aYear * 100); });
    Accum.SetSSWBRequired(true);
    Calc.Calculate(Acts);
    // The source is set through a free function rather than on the accumulator, so it is cleared
    // to keep these figures out of other tests. The checks below still hold because each record
    // keeps its year's wage base, such as 202,600 for 2026.
    SetAccumSSWageBaseSource({});
    for (int i = 0; i < Calc.DateCount(); ++i)
        EXPECT_EQ(Calc.Dates(i).SSWB, Currency(Calc.Dates(i).Year * 100));
}

TEST_F(CalcFixture, RetirementBeforeTheStartLeavesTheBalance)
{
    // A balance date after the retirement date.
    Accum.SetInitialDate(EncodeDate(2027, 6, 30));
    Accum.SetBalance(10000);
    Accum.SetROR(5);
    Accum.SetOnGetEEContrib([](void*, PAccumDate, Currency, Currency) { return Currency(100); });
    Calc.Calculate(Acts);
    ASSERT_EQ(Calc.DateCount(), 2);
    const TAccumDate& last = Calc.Dates(1);
    EXPECT_FALSE(last.HasDeposit);
    EXPECT_TRUE(last.IsLastDate);
    EXPECT_LE(last.Days, 0);
    EXPECT_EQ(Accum.TotalBalance(), Currency(10000));
}

TEST_F(CalcFixture, EmptyListBuildsTheScheduleOnly)
{
    // The dates come from the person and the calculation's own settings, so they need no
    // accumulator. Itemized entries do, and none are written.
    TActAccumulators none(&Home.Mgr);
    Calc.Calculate(none);
    EXPECT_GT(Calc.DateCount(), 2);
    EXPECT_EQ(Account.PreRetireValues().ItemizedValues().Count(), 0);
}

TEST_F(CalcFixture, NoPersonKeepsTheStartingBalance)
{
    // Neither the account nor the calculation is given a person, so there is no retirement date to
    // run to. The run has to end quietly with no records and the balance as set.
    TTestAccount orphan(&Home.Mgr, nullptr);
    TCashValueActAccumulator accum(&orphan, &orphan.ContribInfo());
    accum.SetBalance(700);
    TCashCalcRetireBalance calc(&orphan, &orphan.ContribInfo());
    TActAccumulators acts(&Home.Mgr);
    acts.Add(&accum);
    calc.Calculate(acts);
    EXPECT_EQ(calc.DateCount(), 0);
    EXPECT_EQ(accum.TotalBalance(), Currency(700));
}

namespace {
// A DC plan part that deposits a fixed amount per paycheck.
class TFlatDCSource : public IDCAccumSource
{
public:
    // The amounts come from the contribution events that each test sets; this source answers the
    // remaining questions. Balance, rate, fee and loan are zero or empty, so a balance in the
    // tests below is the plain sum of its deposits.
    explicit TFlatDCSource(TRetireActDepMethod aMethod) : Method(aMethod) {}
    Currency GetAccumBalance() override { return {}; }
    double GetAccumROR() override { return 0; }
    TDCERDepositTiming GetERDepositTiming() override { return dedtWithDeposit; }
    double GetProfitSharingRatePercent() override { return 0; }
    int GetProfitSharingSSIMethod() override { return psiNone; }
    double GetProfitSharingSSICustomPercent() override { return 0; }
    Currency GetProfitSharingMaxDollar() override { return {}; }
    double GetParticipationWaitYears() override { return 0; }
    TRateForAnnualFee GetAnnualFeeFunc() override { return {}; }
    bool GetHasLoan() override { return false; }
    int GetNumLoanPayments() override { return 0; }
    Currency GetLoanPayment() override { return {}; }
    double GetPlanMaxYOSRequired() override { return 0; }
    bool GetPlanRequiresAge() override { return false; }
    TRetireActDepMethod GetDepMethodForDate(TDateTime) override { return Method; }
    bool GetRequiresResort() override { return false; }
    TRetireActDepMethod Method;
};
}   // namespace

TEST_F(CalcFixture, RothPartDepositsBeforeThePreTaxPartAndPassesOnTheMatch)
{
    TFlatDCSource source(radmPercentOfPay);
    TDCRothAccumulator roth(&Account, &Account.ContribInfo(), &source);
    TDCPreTaxAccumulator pretax(&Account, &Account.ContribInfo(), &source);
    // The link and the flag work together: the pre-tax part learns the Roth amount of the same
    // date, and the flag adds it to the match base. That makes 200 + 100 = 300 and a match of 150.
    pretax.SetRothActMgr(&roth);
    roth.SetUseEEContribWithPreTax(true);
    // The Roth part takes part in the employer pass only with an employer event.
    roth.SetOnGetERContrib([](void*, PAccumDate, Currency, Currency, Currency, Currency) { return Currency(); });
    std::vector<Currency> seenByPreTax;
    roth.SetOnGetEEContrib([](void*, PAccumDate, Currency, Currency aOther) {
        EXPECT_EQ(aOther, Currency());
        return Currency(100);
    });
    pretax.SetOnGetEEContrib([&](void*, PAccumDate, Currency, Currency aOther) {
        seenByPreTax.push_back(aOther);
        return Currency(200);
    });
    // The employer matches half of the match base.
    pretax.SetOnGetERContrib(
        [](void*, PAccumDate, Currency aEE, Currency, Currency, Currency) { return Currency(aEE * 0.5); });
    TActAccumulators acts(&Home.Mgr);
    // The list has the parts in the opposite order to the one needed. The Roth deposit must still
    // be made first on each date, or the pre-tax event would see 0 instead of 100.
    acts.Add(&pretax);
    acts.Add(&roth);
    Calc.Calculate(acts);
    const int deposits = CountWhere([](const TAccumDate& d) { return d.HasDeposit; });
    ASSERT_EQ(static_cast<int>(seenByPreTax.size()), deposits);
    for (Currency c : seenByPreTax)
        EXPECT_EQ(c, Currency(100));
    EXPECT_EQ(roth.EEBalance(), Currency(100) * deposits);
    EXPECT_EQ(roth.ERBalance(), Currency());
    EXPECT_EQ(pretax.EEBalance(), Currency(200) * deposits);
    EXPECT_EQ(pretax.ERBalance(), Currency(150) * deposits);   // half of 200 + 100
}

TEST_F(CalcFixture, AssignCopiesSettingsButNotTheSchedule)
{
    Calc.SetAnnualPercentFee(1.25);
    Calc.Calculate(Acts);
    TCashCalcRetireBalance copy(&Account, &Account.ContribInfo());
    copy.Assign(Calc);
    EXPECT_EQ(copy.PayPerYear(), 12);
    EXPECT_DOUBLE_EQ(copy.PayPerYearInverse(), 1.0 / 12);
    EXPECT_DOUBLE_EQ(copy.AnnualPercentFeeUsed(), 0.0125);
    EXPECT_EQ(copy.LastData().PayPerYear, 12);
    // The copy remembers the inputs of the source's last run but holds no records. The Calculate
    // below must therefore build, even though the remembered inputs still match.
    EXPECT_EQ(copy.DateCount(), 0);
    copy.SetPerson(&Client);
    copy.Calculate(Acts);
    EXPECT_EQ(copy.DateCount(), Calc.DateCount());
}

// A case copied for each projection takes the pay dates its source walked:
// whatever the copy is then asked for, its schedule is the one a calculation
// that never saw the source builds.
TEST_F(CalcFixture, CopyFromTheSourcesPayDatesBuildsTheScheduleBuiltFresh)
{
    struct TCopyCase
    {
        const char* Name;
        int PayPerYear;
        TDateTime Retire;
        TDateTime Today;
    };
    const TDateTime sourceRetire = EncodeDate(2035, 11, 30);
    const TDateTime sourceToday = EncodeDate(2026, 6, 15);
    // Each row after the first changes one input against the source, so a failure points at that
    // input.
    const TCopyCase cases[] = {
        {"as the source", 26, sourceRetire, sourceToday},
        {"past the source's last pay date", 26, EncodeDate(2041, 3, 31), sourceToday},
        {"before it", 26, EncodeDate(2029, 1, 31), sourceToday},
        {"another pay frequency", 12, sourceRetire, sourceToday},
        {"from another day", 26, sourceRetire, EncodeDate(2026, 9, 2)},
    };
    Client.SetRaises(3);
    // The account, accumulator and list last only for the call; the records read afterwards belong
    // to aCalc. Client and clock are shared, so they must hold the wanted values before the call.
    auto run = [this](TCashCalcRetireBalance& aCalc, int aPayPerYear) {
        TTestAccount account{&Home.Mgr, &Client};
        TCashValueActAccumulator accum{&account, &account.ContribInfo()};
        TActAccumulators acts{&Home.Mgr};
        acts.Add(&accum);
        aCalc.SetPerson(&Client);
        aCalc.SetPayPerYear(aPayPerYear);
        aCalc.Calculate(acts);
    };
    for (const TCopyCase& c : cases)
    {
        // Client and clock still carry the previous case's values and have to go back to the
        // source's before the source is built.
        Home.Clock.Set(sourceToday);
        Client.SetPayPerYear(26);
        Client.SetRetireDate(sourceRetire);
        TCashCalcRetireBalance source{&Account, &Account.ContribInfo()};
        run(source, 26);
        ASSERT_GT(source.DateCount(), 200) << c.Name;

        TCashCalcRetireBalance copy{&Account, &Account.ContribInfo()};
        // Assign comes before the inputs change, so the copy takes over pay dates walked for the
        // source's own retirement date, frequency and day.
        copy.Assign(source);
        Home.Clock.Set(c.Today);
        Client.SetPayPerYear(c.PayPerYear);
        Client.SetRetireDate(c.Retire);
        run(copy, c.PayPerYear);
        TCashCalcRetireBalance fresh{&Account, &Account.ContribInfo()};
        run(fresh, c.PayPerYear);
        ASSERT_GT(fresh.DateCount(), 2) << c.Name;
        EXPECT_EQ(ScheduleRows(copy), ScheduleRows(fresh)) << c.Name;
    }
}

TEST(AccumLastData, AddIncomeScheduleComparesByPosition)
{
    // New data holds no entries, so the first list differs from it. The lists must keep the order
    // of adding, since 26, 13 has to count as a change from 13, 26 although the numbers are the
    // same.
    TAccumLastData data;
    TIntegerList list(false);
    list.SetAllowDuplicates(true);
    list.Add(13);
    list.Add(26);
    EXPECT_TRUE(data.AddIncomeScheduleChanged(list));
    data.AssignAddIncomeSchedule(list);
    EXPECT_FALSE(data.AddIncomeScheduleChanged(list));
    TIntegerList swapped(false);
    swapped.Add(26);
    swapped.Add(13);
    EXPECT_TRUE(data.AddIncomeScheduleChanged(swapped));
}

TEST_F(CalcFixture, QuarterlyEmployerDepositsArriveOnTheQuartersLastPaycheck)
{
    // Retire in the middle of a quarter: February 2027.
    Client.SetRetireMonth(2);
    struct TimingSource : TFlatDCSource
    {
        using TFlatDCSource::TFlatDCSource;
        // Only the timing differs from the base class. Each paycheck still earns 40, but it is
        // held until the quarter's last one, so September receives 3 × 40 = 120.
        TDCERDepositTiming GetERDepositTiming() override { return dedtLastContribOfQuarter; }
    } quarterly(radmPercentOfPay);
    TDCPreTaxAccumulator held(&Account, &Account.ContribInfo(), &quarterly);
    held.SetOnGetEEContrib([](void*, PAccumDate, Currency, Currency) { return Currency(100); });
    held.SetOnGetERContrib([](void*, PAccumDate, Currency, Currency, Currency, Currency) { return Currency(40); });
    TActAccumulators acts(&Home.Mgr);
    acts.Add(&held);
    Calc.Calculate(acts);
    const TPreRetireBalances& items = Account.PreRetireValues().ItemizedValues();
    struct Row
    {
        TDateTime Date;
        Currency ER;
    };
    // June alone (its quarter ends with it), then July-September,
    // October-December, and January-February deposited at retirement.
    const Row rows[] = {{EncodeDate(2026, 6, 30), 40},   {EncodeDate(2026, 7, 31), 0},  {EncodeDate(2026, 8, 31), 0},
                        {EncodeDate(2026, 9, 30), 120},  {EncodeDate(2026, 10, 31), 0}, {EncodeDate(2026, 11, 30), 0},
                        {EncodeDate(2026, 12, 31), 120}, {EncodeDate(2027, 1, 31), 0},  {EncodeDate(2027, 2, 28), 80}};
    ASSERT_EQ(items.Count(), 10);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(items[i + 1]->Date(), rows[i].Date);
        EXPECT_EQ(items[i + 1]->ERContrib(), rows[i].ER) << DateToStr(rows[i].Date).toStdString();
    }
    // Nine paychecks of 40 make 360. Nothing may remain held: the 80 for January and February goes
    // in at retirement although the quarter runs on to March.
    EXPECT_EQ(held.ERBalance(), Currency(360));
    EXPECT_EQ(held.ERDelayedDeposit(), Currency());
}

namespace {
// A 401(k)-like fund with the published limits of its base year.
class TAccumTestFund : public TBaseRetireFundType
{
public:
    int ID() const override { return 9101; }
    QString FundName() const override { return QStringLiteral("Accumulation test fund"); }
    TDCFundType FundType() const override { return dcft401a; }
};
}   // namespace

TEST_F(CalcFixture, YearEndTrueUpTopsUpTheMatch)
{
    // The account belongs to the fixture and outlives the test body, yet it is given this object's
    // address. Being static keeps the address valid.
    static const TAccumTestFund fund;
    Account.ContribInfo().SetFundClass(&fund);
    TFlatDCSource source(radmPercentOfPay);
    TDCPreTaxAccumulator pretax(&Account, &Account.ContribInfo(), &source);
    TAnnualContribInfo& limits = Account.ContribInfo();
    // The event asks the account's own contribution data how much of the wanted 6 %, 300 a
    // paycheck, goes in. Its running total starts over in January, which is why the check below
    // finds 900 and not 3,000.
    pretax.SetOnGetEEContrib([&limits](void*, PAccumDate aDate, Currency, Currency aBalance) {
        return limits.GetEEActualContrib(Currency(aDate->Salary * 0.06), aBalance);
    });
    pretax.SetOnGetERContrib([&limits](void*, PAccumDate aDate, Currency, Currency, Currency, Currency aBalance) {
        return limits.GetERActualContrib(Currency(aDate->Salary * 0.035), aDate->YTDSalary, aBalance);
    });
    // The percentages are upper bounds of pay: the first 3 % is matched in full, the part from 3 %
    // to 5 % by half. On 35,000 that is 1,050 plus 35,000 × 2 % × 0.5 = 350.
    pretax.ERMatchTrueUpTiers().Add(0.03, 1.0);
    pretax.ERMatchTrueUpTiers().Add(0.05, 0.5);
    pretax.SetERMatchHasTrueUp(true);
    TActAccumulators acts(&Home.Mgr);
    acts.Add(&pretax);
    Calc.Calculate(acts);
    const TPreRetireBalances& items = Account.PreRetireValues().ItemizedValues();
    const TPreRetireBalance* dec = items[items.IndexOfDate(EncodeDate(2026, 12, 31))];
    // 2026: seven paychecks of 5,000: EE 2,100 (6 %), matched 1,225 (3.5 %);
    // the tiers give 1,050 + 350 = 1,400, a true-up of 175.
    ASSERT_EQ(limits.YTDEEContrib(), Currency(900));   // 2027 so far: three paychecks
    EXPECT_EQ(dec->ERContrib(), Currency(175) + Currency(175));
    // November holds the plain match of 3.5 %, so the true-up comes once, with the year's last
    // record, and is not spread over the months.
    EXPECT_EQ(items[items.IndexOfDate(EncodeDate(2026, 11, 30))]->ERContrib(), Currency(175));
}

namespace {
// Moves a fixed amount to another account at each year end, as a plan
// account with a year-end sweep does.
class TSweepAccumulator : public TCashValueActAccumulator
{
public:
    TSweepAccumulator(TRetireAccount* aParentAct, TRetireAccount* aTarget)
        : TCashValueActAccumulator(aParentAct, &aParentAct->ContribInfo()), FTarget(aTarget)
    {}
    // Both steps are needed. The subtraction takes the money out of this accumulator, and the
    // transaction in aNewTxs is what brings it to the target; without the first the amount would
    // exist twice, without the second it would vanish.
    void ProcessTransfers(PAccumDate aAccumDate, TRetireActTxs&, TRetireActTxs& aNewTxs) override
    {
        FBalance -= Currency(1000);
        aNewTxs.AddWithdrawal(FParentAct, FTarget, Currency(1), Currency(1000), aAccumDate->Date);
    }

private:
    TRetireAccount* FTarget;
};
}   // namespace

TEST_F(CalcFixture, YearEndTransfersReachTheTargetOncePerYear)
{
    Client.SetRetireAgeInt(66);   // two year ends: 2026 and 2027
    TTestAccount target(&Home.Mgr, &Client);
    TFlatDCSource source(radmPercentOfPay);
    TDCPreTaxAccumulator pretax(&target, &target.ContribInfo(), &source);
    pretax.SetHasEOYTransfer(true);
    TSweepAccumulator sweep(&Account, &target);
    // Two year ends of 1,000 leave 3,000 here. The same 2,000 appears as the target's employer
    // balance, which gets nothing else because its part has no contribution events.
    sweep.SetBalance(5000);
    sweep.SetHasEOYTransfer(true);
    TActAccumulators acts(&Home.Mgr);
    // The pre-tax part comes first in the list; the sweep still closes first.
    acts.Add(&pretax);
    acts.Add(&sweep);
    Calc.Calculate(acts);
    EXPECT_EQ(sweep.TotalBalance(), Currency(3000));
    EXPECT_EQ(pretax.ERBalance(), Currency(2000));
    const TPreRetireBalances& items = target.PreRetireValues().ItemizedValues();
    const TPreRetireBalance* dec = items[items.IndexOfDate(EncodeDate(2026, 12, 31))];
    ASSERT_EQ(dec->Txs().Count(), 1);
    EXPECT_TRUE(dec->Txs()[0]->IsDeposit());
    EXPECT_EQ(dec->Txs()[0]->FromAccount(), &Account);
    EXPECT_EQ(dec->Txs()[0]->Amount(), Currency(1000));
    // the sweep's own entry keeps the withdrawal
    const TPreRetireBalances& swept = Account.PreRetireValues().ItemizedValues();
    EXPECT_EQ(swept[swept.IndexOfDate(EncodeDate(2026, 12, 31))]->Txs().Count(), 1);
}

namespace {
// A cash account that accumulates to retirement through its own
// accumulator and balance calculation, as the savings accounts do.
class TAccumulatingCashAccount : public TCashValueAccount
{
public:
    TAccumulatingCashAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson)
        : TCashValueAccount(aActMgr, aPerson, 5, rpmAsNeeded, sdsmAtRetirement, 0), Accum(this, &ContribInfo()),
          Calc(this, &ContribInfo())
    {}

    QString ClassName() const override { return QStringLiteral("TAccumulatingCashAccount"); }
    TRetireAccountType RetireAccountType() const override { return ratSavings; }
    QString GetActName(int) override { return GetName(); }
    bool GetSupportsTransferWithdrawals() override { return true; }
    QString GetUniqueName() override { return InternalName(); }
    int GetRMDMethod() override { return 1; }
    Currency GetCurrentBalance() override { return Entered; }
    Currency GetAccumStartBalance() override { return Entered; }

    // The accumulator needs its balance and rate source before the run that uses them, and the
    // total exists only after it. The payout and CalculateDone therefore come last, once the
    // retirement balance is set.
    void Calculate() override
    {
        TCashValueAccount::Calculate();
        // Set on every call because a run leaves the grown balance in the accumulator, and a
        // second Calculate would grow that again.
        Accum.SetBalance(GetAccumStartBalance());
        Accum.SetRateForPeriodFunc(RateForPeriodFunc());
        TActAccumulators acts(ActMgr());
        acts.Add(&Accum);
        Calc.SetPerson(Person());
        Calc.SetPayPerYear(Person()->PayPerYear());
        Calc.Calculate(acts);
        SetRetireBalance(Accum.TotalBalance());
        CalcPayout();
        CalculateDone();
    }

    Currency Entered = 20000;
    TCashValueActAccumulator Accum;
    TCashCalcRetireBalance Calc;
};
}   // namespace

TEST_F(CalcFixture, CashAccountReadsWhatItsAccumulatorWrote)
{
    TAccumulatingCashAccount account(&Home.Mgr, &Client);
    account.Accum.SetOnGetEEContrib([](void*, PAccumDate, Currency, Currency) { return Currency(250); });
    // The case's rate source reaches the accumulator: 1 % a period.
    account.SetRateForPeriodFunc([](TDateTime, TDateTime, TDateTime) { return 1.01; });
    account.Calculate();
    EXPECT_TRUE(account.GetActHasAccum());
    // Ten deposits, each period growing everything by 1 %.
    // The period's growth as the accumulator holds it: factor less one.
    const double rate = 1.01 - 1;
    // In floating point 1.01 - 1 is not exactly 0.01. Using the same expression as the accumulator
    // keeps borderline amounts rounding the same way.
    Currency ee;
    Currency balance = account.Entered;
    for (int i = 1; i < account.Calc.DateCount(); ++i)
    {
        // Interest is taken on the sum before the period's 250 is added: 250 after the first
        // deposit, then 2.50 + 250 more, 502.50, after the second.
        ee += Currency(static_cast<double>(RoundMoneyExt(ee.ToExtended() * rate))) + Currency(250);
        balance += Currency(static_cast<double>(RoundMoneyExt(balance.ToExtended() * rate)));
    }
    EXPECT_EQ(account.Accum.EEBalance(), ee);
    EXPECT_EQ(account.RetireBalance(), balance + ee);
    // Calculate sets the account's retirement balance, while the run fills these entries, so the
    // two have to be checked against each other.
    EXPECT_EQ(account.PreRetireValues().RetireBalance(), balance + ee);
    const TPreRetireBalances& items = account.PreRetireValues().ItemizedValues();
    EXPECT_EQ(account.EOYBalanceForYear(2026), items[items.IndexOfDate(EncodeDate(2026, 12, 31))]->TotalBalance());
}

TEST_F(CalcFixture, AgesAndServiceYearsAreFilledWhenAnAccumulatorNeedsThem)
{
    Client.SetDOE(EncodeDate(2019, 12, 31));
    Calc.Calculate(Acts);
    // No accumulator has asked for ages or service years yet, so both are left at 0.
    EXPECT_EQ(Calc.Dates(1).Age, 0);
    EXPECT_EQ(Calc.Dates(1).YOS, 0);
    // The date of employment matters only when service years are needed.
    Client.SetDOE(EncodeDate(2018, 12, 31));
    Calc.Calculate(Acts);
    EXPECT_EQ(Calc.ScheduleBuilds(), 1);

    Accum.SetRequiresAge(true);
    Accum.SetMaxYOSRequired(8.01);
    Accum.SetDirty(true);
    Calc.Calculate(Acts);
    for (int i = 1; i < Calc.DateCount(); ++i)
    {
        const TAccumDate& d = Calc.Dates(i);
        EXPECT_DOUBLE_EQ(d.Age, Years360Between(Client.DOB(), d.Date));
        EXPECT_DOUBLE_EQ(d.PrevAge, Calc.Dates(i - 1).Age);
        // With employment from 31 December 2018, service is about 8.0 years at the end of 2026,
        // still under 8.01, and about 8.08 a month later. January 2027 is the last value computed;
        // February and March repeat it.
        const double yos = Client.YOSThrough(d.Date);
        // recomputed until the maximum is reached, then repeated
        if (Calc.Dates(i - 1).YOS < 8.01)
            EXPECT_DOUBLE_EQ(d.YOS, yos);
        else
            EXPECT_DOUBLE_EQ(d.YOS, Calc.Dates(i - 1).YOS);
    }
    EXPECT_GT(Calc.Dates(Calc.DateCount() - 1).YOS, 8.01);
    // The same kind of change built nothing earlier in this test. Now that service years are
    // needed, the new date of employment alone has to add one build.
    const int builds = Calc.ScheduleBuilds();
    Client.SetDOE(EncodeDate(2019, 6, 30));
    Calc.Calculate(Acts);
    EXPECT_EQ(Calc.ScheduleBuilds(), builds + 1);
}
