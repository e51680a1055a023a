// The Interest Calculator's solver model: the schedule of periods, the
// projection and its year rows, each solver with its bounds and messages,
// and the figures checked against published worked examples.
#include "calculators/InterestCalc.h"
#include "core/NumberRoutines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A yearly percent whose periodic rate is aPeriodic per period (a rate
// "compounded" aPeriods times a year, as finance texts quote them).
double EffectiveRate(double aPeriodic, int aPeriods)
{
    return (std::pow(1 + aPeriodic, aPeriods) - 1) * 100;
}

TIntCalcClass Case(TIntCalcType aType, double aCurrent, double aRate, double aYears, int aPerYear, double aDeposit,
                   TDepositsOccur aOccur = doEndOfPeriod)
{
    TIntCalcClass c;
    c.SetCalcType(aType);
    c.SetCurrentValue(Currency(aCurrent));
    c.SetIntRate(aRate);
    c.SetNumYears(aYears);
    c.SetDepPerYear(aPerYear);
    c.SetDepValue(Currency(aDeposit));
    c.SetDepOccur(aOccur);
    return c;
}

// Every amount of every row is a number and within range.
void ExpectFinite(const TIntCalcClass& aCalc)
{
    for (const TIntCalcDeposits* list : {&aCalc.Deposits(), &aCalc.Years()})
        for (const TIntCalcDeposit& row : list->Rows())
        {
            EXPECT_TRUE(std::isfinite(row.EndBalance.ToDouble()));
            EXPECT_TRUE(std::isfinite(row.Interest.ToDouble()));
            EXPECT_TRUE(std::isfinite(row.Period()));
        }
    EXPECT_TRUE(std::isfinite(aCalc.FutureValue().ToDouble()));
}

}   // namespace

// ---------------------------------------------------------------- published examples

// jiskha.com, "Assume you are planning to invest $5,000 each year for six
// years and will earn 10 percent per year ... first $5,000 invested at the end
// of the first year" (display.cgi?id=1337860151): an ordinary annuity worked
// year by year to $38,578.05.
TEST(IntCalcPublished, OrdinaryAnnuityOfSixYearlyDeposits)
{
    TIntCalcClass c = Case(ictAccum, 0, 10, 6, 1, 5000);
    QString error;
    const double value = c.CalcField(cifFutureValue, error).toDouble();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_NEAR(value, 38578.05, 0.00005);
    EXPECT_EQ(c.FutureValue(), Currency(38578.05));
    // The page's year-by-year balances.
    const double balances[] = {0, 5000, 10500, 16550, 23205, 30525.50, 38578.05};
    ASSERT_EQ(c.Years().Count(), 7);
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(c.Years()[y].EndBalance, Currency(balances[y])) << y;
}

// algebra.com, question 201919 (solution 152164): "Payments of $2500 made at
// the beginning of each semiannual period for 11 years at 7% compounded
// semiannually": the annuity due's future value, answer D, $83,651.03.
TEST(IntCalcPublished, AnnuityDueOfSemiannualDeposits)
{
    TIntCalcClass c = Case(ictAccum, 0, EffectiveRate(0.035, 2), 11, 2, 2500, doBeginningOfPeriod);
    QString error;
    c.CalcField(cifFutureValue, error);
    EXPECT_TRUE(error.isEmpty());
    // The answer comes from the closed formula (83,651.0343); the model
    // rounds each period's interest to the cent, which here costs one cent.
    EXPECT_NEAR(c.FutureValue().ToDouble(), 83651.03, 0.0100001);
    EXPECT_EQ(c.FutureValue(), RoundCurrencyToCents(c.FutureValue()));
    EXPECT_EQ(c.Deposits().Count(), 23);
}

// Federal Reserve Bank of Philadelphia, Consumer Compliance Outlook, first
// quarter 2009, the reverse-mortgage example of Regulation Z's appendix K:
// $725 at the beginning of each month for 12 years at 8.5 % compounded
// monthly grows to $181,751.31 (an annuity due); a lump sum of $14,500 for
// the same 12 years to $40,066.99; $100,000 at 8 % a year for 12 years to
// $251,817.01.
TEST(IntCalcPublished, RegulatorsFutureValuesOfAnAnnuityDueAndOfLumpSums)
{
    struct Example
    {
        const char* Name;
        double Present, Rate;
        int PerYear;
        double Deposit;
        TDepositsOccur Occurs;
        double Future;
    };
    const Example examples[] = {
        {"monthly advances", 0, EffectiveRate(0.085 / 12, 12), 12, 725, doBeginningOfPeriod, 181751.31},
        {"loan costs financed", 14500, EffectiveRate(0.085 / 12, 12), 12, 0, doBeginningOfPeriod, 40066.99},
        {"dwelling value", 100000, 8, 1, 0, doEndOfPeriod, 251817.01},
    };
    for (const Example& e : examples)
    {
        SCOPED_TRACE(e.Name);
        TIntCalcClass c = Case(ictAccum, e.Present, e.Rate, 12, e.PerYear, e.Deposit, e.Occurs);
        QString error;
        c.CalcField(cifFutureValue, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        // The published figures are the closed formulas' (181,751.3098;
        // 40,067.0026 shown as .99 by the page's calculator). The model
        // rounds each month's interest to the cent, half to even, which over
        // 144 months comes to 181,751.21 and 40,067.05: worked by hand with
        // decimal arithmetic, the same to the cent.
        EXPECT_NEAR(c.FutureValue().ToDouble(), e.Future, 0.11);
    }
}

// answerprime.com, "$200 000 mortgage monthly payment": $200,000 for 30 years
// at 6% compounded monthly is paid by $1,199.10 a month; its schedule's
// first month is $1,000.00 interest leaving $199,800.90, the twelfth
// $988.77 interest leaving $197,543.98. A loan's rate is entered as the
// lender quotes it, the APR (6%), and its month is APR / 12; this test once
// entered the effective 6.1678% because loans were compounded from an
// effective yearly rate.
TEST(IntCalcPublished, MortgagePaymentToTheCentAndItsFirstYear)
{
    TIntCalcClass c = Case(ictDist, 200000, 6, 30, 12, 0);
    c.SetIsLoan(true);
    c.SetFutureValue(Currency());
    QString error;
    const double payment = c.CalcField(cifAmountOfDeposit, error).toDouble();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_NEAR(payment, 1199.10, 0.001);
    EXPECT_EQ(c.DepValue(), Currency(1199.10));
    ASSERT_EQ(c.Deposits().Count(), 361);
    EXPECT_EQ(c.Deposits()[1].Interest, Currency(1000));
    EXPECT_EQ(c.Deposits()[1].EndBalance, Currency(199800.90));
    // The page carries the unrounded payment (1,199.1010) into its later
    // balances; paying the rounded 1,199.10 they differ by at most a cent.
    EXPECT_NEAR(c.Deposits()[3].EndBalance.ToDouble(), 199399.71, 0.0100001);
    EXPECT_NEAR(c.Deposits()[12].EndBalance.ToDouble(), 197543.98, 0.0100001);
    EXPECT_EQ(c.Deposits()[12].Interest, Currency(988.77));
    // Paid off to within a payment's rounding.
    EXPECT_LT(std::fabs(c.FutureValue().ToDouble()), 5.0);
}

// A car loan as a lender quotes it: $25,000 at 7% APR for 60 months.
// Periodic rate 0.07 / 12 = 0.0058333; payment 25,000 x r / (1 - (1 + r)^-60)
// = 495.02996, $495.03 (an effective 7% a year would give $492.50). First
// month's interest 25,000 x 0.07 / 12 = 145.833, $145.83. Paying $495.03 for
// 60 months with each month's interest rounded to the cent leaves $0.02 and
// $4,701.82 of interest (worked with decimal arithmetic).
TEST(IntCalcPublished, CarLoanAtAnAprOfSevenPercent)
{
    TIntCalcClass c = Case(ictDist, 25000, 7, 5, 12, 0);
    c.SetIsLoan(true);
    c.SetFutureValue(Currency());
    QString error;
    EXPECT_NEAR(c.CalcField(cifAmountOfDeposit, error).toDouble(), 495.03, 0.001);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    c.SetDepValue(Currency(495.03));
    c.CalcDeposits(true, true);
    ASSERT_EQ(c.Deposits().Count(), 61);
    EXPECT_EQ(c.Deposits()[1].Interest, Currency(145.83));
    EXPECT_EQ(c.FutureValue(), Currency(0.02));
    Currency interest;
    for (int p = 1; p <= 60; ++p)
        interest += c.Deposits()[p].Interest;
    EXPECT_EQ(interest, Currency(4701.82));
    // The payoff term solved from the payment: the $0.02 left after 60
    // payments takes a 61st month, 61 / 12 = 5.0833 years.
    c.SetFutureValue(Currency());
    EXPECT_NEAR(c.CalcField(cifNumOfYears, error).toDouble(), 5.0833, 1e-9);
}

// The same 7% for savings stays an effective yearly rate: $25,000 left
// twelve months grows to exactly $26,750.00 (monthly rate 1.07^(1/12) - 1,
// each month's interest rounded to the cent; within a few cents).
TEST(IntCalcPublished, SavingsKeepTheEffectiveYearlyRate)
{
    TIntCalcClass c = Case(ictAccum, 25000, 7, 1, 12, 0);
    c.CalcDeposits(true, true);
    EXPECT_NEAR(c.FutureValue().ToDouble(), 26750.00, 0.05);
}

// ---------------------------------------------------------------- the schedule

TEST(IntCalcSchedule, TenYearsOfMonthlyDepositsRaiseTheDepositEveryTwelfthPeriod)
{
    TIntCalcClass c = Case(ictAccum, 1000, 6, 10, 12, 100);
    c.SetDepIncMethod(dtIncPercent);
    c.SetDepIncValue(10);
    c.CalcDeposits(true, true);
    ASSERT_EQ(c.Deposits().Count(), 121);
    ASSERT_EQ(c.Years().Count(), 11);
    const TIntCalcDeposit& opening = c.Deposits()[0];
    EXPECT_EQ(opening.Number, 0);
    EXPECT_EQ(opening.Year, 0);
    EXPECT_EQ(opening.EndBalance, Currency(1000));
    EXPECT_EQ(opening.AccumDep, Currency(1000));
    EXPECT_FALSE(opening.AllowDeposit);
    EXPECT_EQ(c.Deposits()[12].Deposit(), Currency(100));
    EXPECT_EQ(c.Deposits()[13].Deposit(), Currency(110));
    EXPECT_EQ(c.Deposits()[13].Year, 2);
    EXPECT_EQ(c.Deposits()[25].Deposit(), Currency(121));
    // A year row is its last period with the year's interest summed.
    Currency interest;
    for (int p = 13; p <= 24; ++p)
        interest += c.Deposits()[p].Interest;
    EXPECT_EQ(c.Years()[2].Interest, interest);
    EXPECT_EQ(c.Years()[2].EndBalance, c.Deposits()[24].EndBalance);
    EXPECT_EQ(c.Years()[2].StartBalance, c.Deposits()[13].StartBalance);
    EXPECT_EQ(c.Years()[2].AnnualDep, Currency(1320));
    EXPECT_EQ(c.Years()[10].EndBalance, c.Deposits()[120].EndBalance);
    // The accumulated deposits start with the starting value.
    EXPECT_EQ(c.Deposits()[1].AccumDep, Currency(1100));
}

TEST(IntCalcSchedule, APartialLastPeriodTakesItsDepositOnlyAtTheBeginning)
{
    struct TCase
    {
        TDepositsOccur Occur;
        bool Allowed;
    };
    for (const TCase& t : {TCase{doEndOfPeriod, false}, TCase{doBeginningOfPeriod, true}})
    {
        SCOPED_TRACE(int(t.Occur));
        TIntCalcClass c = Case(ictAccum, 10000, 5, 2.3, 1, 1000, t.Occur);
        c.CalcDeposits(true, true);
        ASSERT_EQ(c.Deposits().Count(), 4);
        const TIntCalcDeposit& last = c.Deposits()[3];
        EXPECT_NEAR(last.FracOfPeriod, 0.3, 1e-9);
        EXPECT_NEAR(last.Period(), 2.3, 1e-9);
        EXPECT_EQ(last.AllowDeposit, t.Allowed);
        EXPECT_EQ(last.Deposit(), t.Allowed ? Currency(1000) : Currency());
        const double base = (last.StartBalance + (t.Allowed ? Currency(1000) : Currency())).ToDouble();
        EXPECT_EQ(last.Interest, Currency(RoundMoney(base * (std::pow(1.05, 0.3) - 1))));
        // The partial year is a year row of its own.
        EXPECT_EQ(c.Years().Count(), 4);
    }
}

TEST(IntCalcSchedule, WithoutDepositsEachYearIsOnePeriodAtTheYearlyRate)
{
    TIntCalcClass c = Case(ictAccum, 10000, 6, 3, 0, 500);
    c.CalcDeposits(true, true);
    ASSERT_EQ(c.Deposits().Count(), 4);
    for (int p = 1; p <= 3; ++p)
    {
        EXPECT_EQ(c.Deposits()[p].Deposit(), Currency()) << p;
        EXPECT_EQ(c.Deposits()[p].AnnualDep, Currency()) << p;
        EXPECT_EQ(c.Deposits()[p].Taxes, Currency()) << p;
    }
    EXPECT_EQ(c.Deposits()[1].Interest, Currency(600));
    EXPECT_EQ(c.FutureValue(), Currency(11910.16));
}

TEST(IntCalcSchedule, TaxIsTakenFromEachPeriodsInterestOnlyWithATaxRate)
{
    TIntCalcClass c = Case(ictAccum, 10000, 10, 2, 1, 0);
    c.SetTaxRate(25);
    c.CalcDeposits(true, true);
    EXPECT_EQ(c.Deposits()[1].Interest, Currency(1000));
    EXPECT_EQ(c.Deposits()[1].Taxes, Currency(250));
    EXPECT_EQ(c.Deposits()[1].EndBalance, Currency(10750));
    EXPECT_EQ(c.Years()[2].Taxes, Currency(268.75));
}

TEST(IntCalcSchedule, ABalanceOutOfRangeStopsWithItsMessageAndKeepsThePreviousYears)
{
    TIntCalcClass c = Case(ictAccum, 1000, 5, 3, 1, 0);
    c.CalcDeposits(true, true);
    const Currency reached = c.FutureValue();
    ASSERT_EQ(c.Years().Count(), 4);
    c.SetCurrentValue(Currency(100000000000.0));
    c.CalcDeposits(true, true);
    EXPECT_EQ(c.ErrorMsg(), "Future value outside of range. Unable to perform calculation.");
    EXPECT_EQ(c.FutureValue(), reached);
    ASSERT_EQ(c.Years().Count(), 4);
    EXPECT_EQ(c.Years()[0].EndBalance, Currency(1000));
}

TEST(IntCalcSchedule, EditedYearRowsReachTheirPeriodsWithoutARebuild)
{
    TIntCalcClass c = Case(ictAccum, 1000, 5, 4, 4, 100);
    c.CalcDeposits(true, true);
    const Currency before = c.FutureValue();
    c.Years()[3].SetROR(8);
    c.Years()[3].SetDeposit(Currency(200));
    EXPECT_TRUE(c.Years().Changed());
    c.CalcFromYears();
    for (int p = 9; p <= 12; ++p)
    {
        EXPECT_DOUBLE_EQ(c.Deposits()[p].ROR(), 8) << p;
        EXPECT_EQ(c.Deposits()[p].Deposit(), Currency(200)) << p;
        EXPECT_TRUE(c.Deposits()[p].InterestChanged()) << p;
    }
    EXPECT_DOUBLE_EQ(c.Deposits()[8].ROR(), 5);
    EXPECT_FALSE(c.Deposits()[8].DepositChanged());
    EXPECT_TRUE(c.Years()[3].DepositChanged());
    EXPECT_FALSE(c.Years()[2].DepositChanged());
    EXPECT_GT(c.Years()[4].EndBalance, before);
    // CalcFromYears leaves the stored future value alone.
    EXPECT_EQ(c.FutureValue(), before);
    // Rebuilt, the edits are gone.
    c.CalcDeposits(true, true);
    EXPECT_FALSE(c.Years().Changed());
    EXPECT_EQ(c.FutureValue(), before);
}

TEST(IntCalcSchedule, RowSettersMarkOnlyChangesBeyondTheirThreshold)
{
    TIntCalcDeposit row(1, 1, 0, 5, Currency(100), true);
    row.SetROR(5.00005);
    row.SetDeposit(Currency(100.005));
    EXPECT_FALSE(row.InterestChanged());
    EXPECT_FALSE(row.DepositChanged());
    EXPECT_DOUBLE_EQ(row.ROR(), 5);
    row.SetROR(5.5);
    row.SetDeposit(Currency(120));
    EXPECT_TRUE(row.InterestChanged());
    EXPECT_TRUE(row.DepositChanged());
    TIntCalcDeposit copy;
    copy.Assign(row);
    EXPECT_FALSE(copy.DepositChanged());
    EXPECT_EQ(copy.Deposit(), Currency(120));
}

// ---------------------------------------------------------------- the solvers

// Each field solved back from the future value its inputs reach: the solver
// returns the input (to its decimals) and leaves FutureValue at the balance
// reached at the returned value, in cents.
TEST(IntCalcSolvers, EachFieldIsFoundBackFromTheFutureValueItsInputsReach)
{
    struct TCase
    {
        const char* Name;
        TIntCalcType Type;
        TIntCalcCalculateInterestField Field;
        double Expected;
        double Tolerance;
    };
    const TCase cases[] = {
        {"present value", ictAccum, cifPresentValue, 25000, 0.02},
        {"rate", ictAccum, cifInterestRate, 6.5, 0.0002},
        {"years", ictAccum, cifNumOfYears, 20, 0.0002},
        {"per year", ictAccum, cifNumDepPerYear, 12, 0},
        {"deposit", ictAccum, cifAmountOfDeposit, 150, 0.02},
        {"increase", ictAccum, cifDepositInc, 3, 0.0002},
        {"distribution years", ictDist, cifNumOfYears, 20, 0.0002},
        {"withdrawal", ictDist, cifAmountOfDeposit, 150, 0.02},
        {"distribution present value", ictDist, cifPresentValue, 25000, 0.02},
    };
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.Name);
        TIntCalcClass c = Case(t.Type, 25000, 6.5, 20, 12, 150);
        c.SetDepIncMethod(dtIncPercent);
        c.SetDepIncValue(3);
        c.CalcDeposits(true, true);
        const Currency target = c.FutureValue();
        // The solved input starts elsewhere.
        c.SetCurrentValue(Currency(t.Field == cifPresentValue ? 1 : 25000));
        c.SetIntRate(t.Field == cifInterestRate ? 1 : 6.5);
        c.SetNumYears(t.Field == cifNumOfYears ? 1 : 20);
        c.SetDepPerYear(t.Field == cifNumDepPerYear ? 1 : 12);
        c.SetDepValue(Currency(t.Field == cifAmountOfDeposit ? 1 : 150));
        c.SetDepIncValue(t.Field == cifDepositInc ? 0 : 3);
        QString error;
        const QVariant solved = c.CalcField(t.Field, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_NEAR(solved.toDouble(), t.Expected, t.Tolerance);
        EXPECT_EQ(solved.typeId(), t.Field == cifNumDepPerYear ? QMetaType::Int : QMetaType::Double);
        // FutureValue is the balance reached at the result, in cents.
        const Currency reached = c.FutureValue();
        c.CalcDeposits(true, false);
        EXPECT_EQ(reached, RoundCurrencyToCents(c.Deposits()[c.Deposits().Count() - 1].EndBalance));
        EXPECT_LT(std::fabs((reached - target).ToDouble()), std::max(1.0, std::fabs(target.ToDouble()) * 0.0005));
    }
}

// The conditions a solver cannot meet: its message, 0, and no row of the
// failed search shown as a result.
TEST(IntCalcSolvers, UnreachableTargetsAndMissingInputsGiveTheirMessages)
{
    struct TCase
    {
        const char* Name;
        TIntCalcType Type;
        bool Loan;
        TIntCalcCalculateInterestField Field;
        TIntCalcDepIncMethod Method;
        int PerYear;
        double Deposit;
        double Target;
        const char* Message;
    };
    const TCase cases[] = {
        {"rate below 0%", ictAccum, false, cifInterestRate, dtLevel, 1, 100, 500,
         "Unable to perform calculation: even with an interest rate of 0%, the balance will exceed the desired Future "
         "Value."},
        {"rate above 12%", ictAccum, false, cifInterestRate, dtLevel, 1, 100, 1e9,
         "Can not calculate the Present Value. Future value too high.\rCalculation not available."},
        {"present value too low", ictAccum, false, cifPresentValue, dtLevel, 1, 100, 10,
         "Can not calculate Present Value. Future value too low.\rCalculation not available."},
        {"years too few", ictAccum, false, cifNumOfYears, dtLevel, 1, 100, 500,
         "The present value and/or ongoing deposits will grow greater than the desired future value. \rTry "
         "calculating the future value."},
        {"years too many", ictAccum, false, cifNumOfYears, dtLevel, 0, 0, 1e12,
         "The current future value can not be attained even in the maximum number of years (99.9999)."},
        {"money lasts forever", ictDist, false, cifNumOfYears, dtLevel, 1, 10, 20000,
         "Unable to calculate number of years: at the given interest rate \rthe money will last forever. The "
         "payments requested are less than the interest being \rearned on the account balance."},
        {"per year without a deposit", ictAccum, false, cifNumDepPerYear, dtLevel, 1, 0, 500,
         "Can not calculate number of deposits per year when deposit value is zero.\rCalculation not available."},
        {"deposit without deposits", ictAccum, false, cifAmountOfDeposit, dtLevel, 0, 100, 5000,
         "Deposits per Year must be greater than zero.\rCalculation not available."},
        {"paycheck without paychecks", ictAccum, false, cifAmountOfDeposit, dtPercentPaycheck, 0, 100, 5000,
         "Number of Paychecks per Year must be greater than zero.\rCalculation not available."},
        {"payment without payments", ictDist, true, cifAmountOfDeposit, dtLevel, 0, 100, 0,
         "Number of payments per year must be greater than zero.\rCalculation not available."},
        {"withdrawal without withdrawals", ictDist, false, cifAmountOfDeposit, dtLevel, 0, 100, 0,
         "Number of distributions per year must be greater than zero.\rCalculation not available."},
        {"deposit exceeded without deposits", ictAccum, false, cifAmountOfDeposit, dtLevel, 1, 100, 500,
         "Future Value is exceeded even without any additional deposits to the account.\rCalculation not "
         "available."},
        {"increase of level deposits", ictAccum, false, cifDepositInc, dtLevel, 1, 100, 5000,
         "Calculation of the increase value is not supported for this contribution increase method."},
        {"increase of a paycheck", ictAccum, false, cifDepositInc, dtPercentPaycheck, 1, 100, 5000,
         "Calculation of the increase value is not supported for this contribution increase method."},
    };
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.Name);
        TIntCalcClass c = Case(t.Type, 1000, 5, 10, t.PerYear, t.Deposit);
        c.SetIsLoan(t.Loan);
        c.SetDepIncMethod(t.Method);
        c.SetFutureValue(Currency(t.Target));
        QString error;
        const QVariant solved = c.CalcField(t.Field, error);
        EXPECT_EQ(error, QString::fromUtf8(t.Message));
        EXPECT_EQ(c.ErrorMsg(), error);
        EXPECT_EQ(solved.toDouble(), 0);
        ExpectFinite(c);
    }
}

// When the search ends between two values equally far from the target, the
// lower bound (X) is taken: a balance of 100.005 lies half a cent from both
// 100.00 and 100.01.
TEST(IntCalcSolvers, ATieBetweenTheBoundsTakesTheLowerOne)
{
    TIntCalcClass c = Case(ictAccum, 0, 0, 1, 0, 0);
    c.SetFutureValue(Currency::FromRaw(1000050));
    QString error;
    const double solved = c.CalcField(cifPresentValue, error).toDouble();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_DOUBLE_EQ(solved, 100.00);
    EXPECT_EQ(c.FutureValue(), Currency(100));
}

TEST(IntCalcSolvers, TheSolvedFutureValueKeepsFourDecimals)
{
    TIntCalcClass c = Case(ictAccum, 0, 0, 1, 1, 0);
    c.SetDepValue(Currency::FromRaw(333333));
    QString error;
    const double value = c.CalcField(cifFutureValue, error).toDouble();
    EXPECT_DOUBLE_EQ(value, 33.3333);
    EXPECT_EQ(c.FutureValue(), Currency::FromRaw(333333));
    // A plain projection stores cents.
    c.CalcDeposits(true, true);
    EXPECT_EQ(c.FutureValue(), Currency(33.33));
}

// The rate of a loan paid by $200 a month over five years: within the 12%
// the search allows, and paying the loan off. As an APR it is 7.4201%
// (10,000 x (a/12) / (1 - (1 + a/12)^-60) = 200, solved by bisection); the
// search stops at four decimals with the balance within a payment of zero.
TEST(IntCalcSolvers, TheRateOfALoanPaidOff)
{
    TIntCalcClass loan = Case(ictDist, 10000, 0, 5, 12, 200);
    loan.SetIsLoan(true);
    QString error;
    const double rate = loan.CalcField(cifInterestRate, error).toDouble();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_NEAR(rate, 7.4201, 0.002);
    EXPECT_LT(std::fabs(loan.FutureValue().ToDouble()), 200.0);
}

// Inputs an adviser may leave odd: no crash, no figure that is no number.
TEST(IntCalcSolvers, OddInputsGiveFiniteFiguresOrAMessage)
{
    struct TCase
    {
        const char* Name;
        TIntCalcType Type;
        double Current;
        double Rate;
        double Years;
        int PerYear;
        double Deposit;
        TIntCalcCalculateInterestField Field;
    };
    const TCase cases[] = {
        {"no term", ictAccum, 1000, 5, 0, 12, 100, cifFutureValue},
        {"negative term", ictAccum, 1000, 5, -3, 12, 100, cifFutureValue},
        {"rate 0, rate solved", ictAccum, 1000, 0, 10, 12, 100, cifInterestRate},
        {"rate 0, deposit solved", ictAccum, 1000, 0, 10, 12, 100, cifAmountOfDeposit},
        {"withdrawal above the balance", ictDist, 1000, 5, 10, 12, 5000, cifFutureValue},
        {"withdrawal above the balance, years solved", ictDist, 1000, 5, 10, 12, 5000, cifNumOfYears},
        {"rate below -100%", ictAccum, 1000, -150, 10, 12, 100, cifFutureValue},
        {"no term, years solved", ictDist, 1000, 5, 0, 12, 100, cifNumOfYears},
        {"huge term", ictAccum, 1000, 5, 1e12, 52, 100, cifFutureValue},
    };
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.Name);
        TIntCalcClass c = Case(t.Type, t.Current, t.Rate, t.Years, t.PerYear, t.Deposit);
        QString error;
        const QVariant solved = c.CalcField(t.Field, error);
        EXPECT_TRUE(std::isfinite(solved.toDouble()));
        ExpectFinite(c);
        if (t.Years <= 0 && t.Field == cifFutureValue)
            EXPECT_EQ(c.FutureValue(), Currency(t.Current));
    }
}

TEST(IntCalcSolvers, AssignCopiesTheInputsAndTheRowsUnedited)
{
    TIntCalcClass a = Case(ictDist, 5000, 4, 3, 2, 300);
    a.SetIsLoan(true);
    a.CalcDeposits(true, true);
    a.Deposits()[2].SetDeposit(Currency(400));
    TIntCalcClass b;
    b.Assign(a);
    EXPECT_EQ(b.CurrentValue(), a.CurrentValue());
    EXPECT_EQ(b.CalcType(), ictDist);
    EXPECT_TRUE(b.IsLoan());
    EXPECT_EQ(b.Deposits().Count(), a.Deposits().Count());
    EXPECT_EQ(b.Deposits()[2].Deposit(), Currency(400));
    EXPECT_FALSE(b.Deposits().Changed());
    EXPECT_TRUE(b.Deposits()[0].AllowDeposit);
}

namespace {

// Every value of every row of the schedule and of the years, one text a row.
QStringList RowTexts(const TIntCalcClass& aCalc)
{
    QStringList texts;
    for (const TIntCalcDeposits* list : {&aCalc.Deposits(), &aCalc.Years()})
    {
        texts << QStringLiteral("--");
        for (const TIntCalcDeposit& r : list->Rows())
            texts << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12")
                         .arg(r.Number)
                         .arg(r.Year)
                         .arg(r.FracOfPeriod, 0, 'g', 17)
                         .arg(r.ROR(), 0, 'g', 17)
                         .arg(r.StartBalance.Raw())
                         .arg(r.Deposit().Raw())
                         .arg(r.Interest.Raw())
                         .arg(r.Taxes.Raw())
                         .arg(r.EndBalance.Raw())
                         .arg(r.AccumDep.Raw())
                         .arg(r.AnnualDep.Raw())
                         .arg(r.AllowDeposit);
    }
    return texts;
}

// The search for the years with every trial a whole projection of the term
// tried: the same bisection the solver makes, without its shortcuts.
double PlainYearsSearch(TIntCalcClass& aCalc)
{
    const double most = 99.9999;
    const bool accum = aCalc.CalcType() == ictAccum;
    double x = accum ? 0 : most;
    double y = accum ? most : 0;
    const double target = aCalc.FutureValue().ToDouble();
    auto trial = [&aCalc](double aYears) {
        aCalc.SetNumYears(aYears);
        return aCalc.CalcDeposits(true, false);
    };
    double computed = trial(x);
    if (aCalc.HasError() || (accum && target < computed))
        return 0;
    double gapX = target - computed;
    computed = trial(y);
    if (aCalc.HasError() || target > computed)
        return 0;
    double gapY = computed - target;
    int count = 0;
    bool found = false;
    double mid = x;
    do
    {
        ++count;
        mid = static_cast<double>(std::nearbyint(static_cast<long double>((x + y) / 2) * 10000.0L) / 10000.0L);
        computed = trial(mid);
        if (aCalc.HasError())
            return 0;
        if (target > computed)
        {
            x = mid;
            gapX = target - computed;
        }
        else if (target < computed)
        {
            y = mid;
            gapY = computed - target;
        }
        else
            found = true;
    } while (std::fabs(y - x) >= 0.0001 && !found && count <= 1000);
    const double result = found ? mid : (std::fabs(gapX) > std::fabs(gapY) ? y : x);
    aCalc.SetNumYears(result);
    aCalc.CalcDeposits(true, true);
    return result;
}

}   // namespace

// The years solver works the balances of the whole periods out once for
// all its trials: its answer, and the schedule, years and balance it
// leaves, are those of a search whose every trial projects its whole term,
// whether it finds the term, stops at a bound or stops on a balance out of
// range.
TEST(IntCalcSolvers, TheYearsSolverLeavesWhatASearchOfWholeProjectionsLeaves)
{
    struct TCase
    {
        const char* Name;
        TIntCalcType Type;
        bool Loan;
        double Current;
        double Rate;
        int PerYear;
        double Deposit;
        TDepositsOccur Occur;
        TIntCalcDepIncMethod Method;
        double Increase;
        double Tax;
        double Target;
    };
    const TCase cases[] = {
        {"monthly, growing, taxed", ictAccum, false, 50000, 6, 12, 500, doEndOfPeriod, dtIncPercent, 3, 15, 2.6e6},
        {"at the beginning, a partial last period", ictAccum, false, 1000, 5, 12, 100, doBeginningOfPeriod, dtLevel,
         0, 0, 20000.37},
        {"weekly by dollars", ictAccum, false, 0, 4, 52, 25, doEndOfPeriod, dtIncDollar, 1, 0, 90000},
        {"no deposits", ictAccum, false, 10000, 7, 0, 0, doEndOfPeriod, dtLevel, 0, 0, 54321},
        {"yearly, paycheck percent", ictAccum, false, 200, 3, 1, 1000, doBeginningOfPeriod, dtPercentPaycheck, 2, 0,
         40000},
        {"too few years", ictAccum, false, 1000, 5, 1, 100, doEndOfPeriod, dtLevel, 0, 0, 500},
        {"too many years", ictAccum, false, 1000, 1, 1, 10, doEndOfPeriod, dtLevel, 0, 0, 1e9},
        {"out of range before the longest term", ictAccum, false, 5e9, 12, 12, 0, doEndOfPeriod, dtLevel, 0, 0,
         1e12},
        {"withdrawals", ictDist, false, 250000, 5, 12, 2000, doEndOfPeriod, dtLevel, 0, 0, 0},
        {"withdrawals growing, taxed", ictDist, false, 400000, 6, 4, 6000, doBeginningOfPeriod, dtIncPercent, 2, 20,
         1000},
        {"withdrawals that never exhaust", ictDist, false, 20000, 5, 1, 10, doEndOfPeriod, dtLevel, 0, 0, 0},
        {"withdrawals out of range", ictDist, false, -5e9, 12, 12, 1000, doEndOfPeriod, dtLevel, 0, 0, 0},
        {"a loan paid off", ictDist, true, 10000, 7, 12, 200, doEndOfPeriod, dtLevel, 0, 0, 0},
    };
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.Name);
        TIntCalcClass solved = Case(t.Type, t.Current, t.Rate, 10, t.PerYear, t.Deposit, t.Occur);
        solved.SetIsLoan(t.Loan);
        solved.SetDepIncMethod(t.Method);
        solved.SetDepIncValue(t.Increase);
        solved.SetTaxRate(t.Tax);
        // The years of an earlier calculation, which a failing search keeps.
        solved.CalcDeposits(true, true);
        solved.SetFutureValue(Currency(t.Target));
        TIntCalcClass plain = solved;

        QString error;
        const double years = solved.CalcField(cifNumOfYears, error).toDouble();
        const double plainYears = PlainYearsSearch(plain);
        EXPECT_EQ(years, plainYears);
        EXPECT_EQ(solved.NumYears(), plain.NumYears());
        EXPECT_EQ(solved.FutureValue(), plain.FutureValue());
        EXPECT_EQ(RowTexts(solved), RowTexts(plain));
        // A balance out of range keeps its own message; the bounds give theirs.
        if (plain.HasError())
            EXPECT_EQ(error, plain.ErrorMsg());
        else if (plainYears != 0)
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
}
