// The Debt Analyzer's model: debt payoff schedules, loans against the
// account, the two plans and the action texts, on a fixed "today" so that
// every date is known.
#include "calculators/DebtMinimizer.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// 15 March 2024: the schedules start from 29 February 2024.
const TDateTime DebtToday = EncodeDate(2024, 3, 15);

// A minimizer with plain inputs: no rates, no deposits, nothing yet
// calculated.
struct TDebtCase
{
    double Balance = 40000;
    double Deposit = 0;
    double TSARate = 0;
    double LoanRate = 4;
    double BaseRate = 0;
    double Loanable = 50;
    double Bracket = 28;
    double ToAccount = 100;
    int PayPerYear = 12;
    int DepPerYear = 12;
    int LoanYears = 5;
};

struct TDebtRow
{
    TDebtAccountType Type;
    double Balance, Rate, Payment;
};

std::unique_ptr<TDebtMinimizer> DebtCalculated(const TDebtCase& c, std::initializer_list<TDebtRow> aDebts)
{
    auto dm = std::make_unique<TDebtMinimizer>(u"403(b)"_s, c.LoanYears, 180, DebtToday);
    dm->BeginUpdate();
    dm->SetTSABalance(c.Balance);
    dm->SetTSAMonthlyDeposit(c.Deposit);
    dm->SetTSARate(c.TSARate);
    dm->SetLoanRate(c.LoanRate);
    dm->SetLoanBaseRate(c.BaseRate);
    dm->SetLoanablePercent(c.Loanable);
    dm->SetTaxBracket(c.Bracket);
    dm->SetPercentIncreaseToTSA(c.ToAccount);
    dm->SetPayPerYear(c.PayPerYear);
    dm->SetDepPerYear(c.DepPerYear);
    for (const TDebtRow& d : aDebts)
        dm->Debts().Add(d.Type, d.Balance, d.Rate, d.Payment);
    dm->Calculate();
    dm->EndUpdate();
    return dm;
}

void ExpectDebtPlanFinite(const TLoanPlan& aPlan)
{
    for (const TTSADeposit& entry : aPlan.TSAAccount())
    {
        EXPECT_TRUE(std::isfinite(entry.Balance));
        EXPECT_TRUE(std::isfinite(entry.Deposit));
        EXPECT_TRUE(std::isfinite(entry.Interest));
    }
    for (int i = 0; i < aPlan.TSALoans().Count(); ++i)
        for (const TTSALoanPayment& p : aPlan.TSALoans()[i].Payments())
            EXPECT_TRUE(std::isfinite(p.Balance) && std::isfinite(p.Payment) && std::isfinite(p.Interest));
    EXPECT_TRUE(std::isfinite(aPlan.TotalInterest()));
    EXPECT_TRUE(std::isfinite(aPlan.EndingLoanBalance()));
}

}   // namespace

// ------------------------------------------------------------ debt schedules

TEST(DebtAccount, PayoffScheduleEdgeCases)
{
    struct Case
    {
        const char* Name;
        double Balance, Rate, Payment;
        double NumPayments;
        TDateTime EndDate;   // 0: never paid off
    };
    const Case cases[] = {
        // The current month (March 2024) holds the first payment.
        {"ten whole payments", 1000, 0, 100, 10, EncodeDate(2024, 12, 31)},
        {"a short last payment", 1050, 0, 100, 10.5, EncodeDate(2025, 1, 31)},
        {"exactly 500 payments", 50000, 0, 100, 500, LastDayOfMonthAfter(499, EncodeDate(2024, 3, 31))},
        {"the 501st payment pays it off", 50100, 0, 100, -1, 0},
        {"far beyond 500 payments", 60000, 0, 100, -1, 0},
        {"payment below the first month's interest", 10000, 12, 50, -1, 0},
        {"no balance", 0, 12, 100, -1, 0},
        {"no payment", 1000, 12, 0, -1, 0},
        {"a payment that is negative", 1000, 12, -100, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TDebtAccount debt(true, datVisa, c.Balance, c.Rate, c.Payment, DebtToday);
        EXPECT_DOUBLE_EQ(debt.NumPayments(), c.NumPayments);
        EXPECT_EQ(debt.EndDate(), c.EndDate);
        EXPECT_EQ(debt.DeactivationMonth(), -1);
        EXPECT_TRUE(std::isfinite(debt.InterestPaid()));
        if (c.NumPayments < 0)
            EXPECT_EQ(debt.InterestPaid(), 0);
        else if (c.Rate == 0)
        {
            EXPECT_EQ(debt.InterestPaid(), 0);
            EXPECT_EQ(debt.StartDate(), EncodeDate(2024, 2, 29));
            ASSERT_EQ(debt.Months().Count(), static_cast<int>(std::ceil(c.NumPayments)) + 1);
            EXPECT_EQ(debt.Months()[debt.Months().Count() - 1].Balance, 0);
        }
    }
}

// A card's rate is its APR, as the issuer quotes it: each month's interest
// is the balance times 18 % / 12 = 1.5 %, to the cent. $5,000 paid by $200 a
// month: 31 payments of $200 and a last one of $113.95, $1,313.95 of
// interest in all (worked month by month with decimal arithmetic, each
// month's interest rounded half to even). The daily effective rate this
// model once used charged 1.28 % to 1.42 % a month by the month's days.
TEST(DebtAccount, EachMonthChargesAprOverTwelveAndEveryCentIsPaid)
{
    TDebtAccount debt(true, datMasterCard, 5000, 18, 200, DebtToday);
    ASSERT_GT(debt.NumPayments(), 0);
    double paid = 0;
    double interest = 0;
    for (int i = 1; i < debt.Months().Count(); ++i)
    {
        const TDebtActMonth& m = debt.Months()[i];
        const TDebtActMonth& before = debt.Months()[i - 1];
        EXPECT_DOUBLE_EQ(m.InterestPaid, RoundMoney(before.Balance * 1.015) - before.Balance);
        EXPECT_NEAR(m.Balance, before.Balance + m.InterestPaid - m.Payment, 1e-6);
        paid += m.Payment;
        interest += m.InterestPaid;
    }
    EXPECT_DOUBLE_EQ(debt.Months()[1].InterestPaid, 75);
    EXPECT_NEAR(debt.InterestPaid(), 1313.95, 1e-6);
    EXPECT_NEAR(debt.Months()[debt.Months().Count() - 1].Payment, 113.95, 1e-6);
    EXPECT_NEAR(paid, 5000 + debt.InterestPaid(), 1e-6);
    EXPECT_NEAR(interest, debt.InterestPaid(), 1e-6);
    EXPECT_EQ(debt.EndDate(), debt.Months()[debt.Months().Count() - 1].Date);
    ASSERT_EQ(debt.Months().Count(), 33);
    EXPECT_NEAR(debt.NumPayments(), 31.56, 0.01);
}

TEST(DebtAccount, ReassignedValuesRebuildTheScheduleAndKeepTheDeactivation)
{
    TDebtAccount debt(false, datOther, 1000, 0, 100, DebtToday);
    EXPECT_EQ(debt.Months().Count(), 0);
    debt.SetDeactivationMonth(EncodeDate(2024, 5, 31));
    debt.AssignValues(datOther, 10000, 12, 50, 26);
    EXPECT_EQ(debt.NumPayments(), -1);
    EXPECT_EQ(debt.EndDate(), 0);
    EXPECT_EQ(debt.DeactivationMonth(), EncodeDate(2024, 5, 31));
    debt.AssignValues(datOther, 300, 0, 100, 12);
    EXPECT_EQ(debt.NumPayments(), 3);
}

TEST(DebtAccount, BalancesByDateInterpolateBetweenMonthsAndStopAtTheDeactivation)
{
    TDebtAccount debt(true, datVisa, 1000, 0, 100, DebtToday);
    struct Case
    {
        TDateTime Date;
        double Balance;
    };
    const Case cases[] = {
        {EncodeDate(2024, 2, 28), 0},        // before the start
        {EncodeDate(2024, 2, 29), 1000},     // the start
        {EncodeDate(2024, 3, 31), 900},      // after the first payment
        {EncodeDate(2024, 4, 1), 900},       // one day on: the month before
        {EncodeDate(2024, 4, 16), 846.67},   // 16 of 30 days toward 800
        {EncodeDate(2024, 12, 31), 0},       // the end
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(debt.BalanceByDate(c.Date), c.Balance) << DateToStr(c.Date).toStdString();
    debt.SetDeactivationMonth(EncodeDate(2024, 6, 30));
    EXPECT_EQ(debt.BalanceByDate(EncodeDate(2024, 6, 30)), 0);
    EXPECT_EQ(debt.BalanceByDate(EncodeDate(2024, 5, 31)), 700);
    EXPECT_EQ(debt.GetInterestThroughDate(EncodeDate(2024, 6, 30)), 0);
    debt.Months()[2].TransferMonth = true;
    EXPECT_EQ(debt.Months()[2].EffectiveBalance(), 0);
    EXPECT_EQ(debt.BalanceByDate(debt.Months()[2].Date), 0);
}

TEST(DebtAccount, LookupsOutsideTheScheduleRaiseTheirMessages)
{
    TDebtAccount debt(true, datVisa, 1000, 0, 100, DebtToday);
    EXPECT_EQ(debt.Months().IndexOfDate(EncodeDate(2023, 1, 31)), -1);
    EXPECT_EQ(debt.Months().IndexOfDate(EncodeDate(2030, 1, 31)), -1);
    EXPECT_EQ(debt.Months().BalanceForDate(EncodeDate(2030, 1, 31)), 0);
    try
    {
        debt.Months().IndexOfDate(EncodeDate(2024, 4, 15));
        FAIL() << "a date between two months";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Date not found--strange: 4/15/2024 [2/29/2024--12/31/2024]"_s);
    }
    TDebtAccount untracked(false, datVisa, 1000, 0, 100, DebtToday);
    try
    {
        untracked.BalanceByDate(EncodeDate(2024, 4, 30));
        FAIL() << "a debt without months";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"date not found in debt list 4/30/2024 [2/29/2024--12/31/2024]"_s);
    }
}

// ----------------------------------------------------------------- loans

// answerprime.com, "$200 000 mortgage monthly payment": $200,000 over 30
// years at 6 % compounded monthly is paid by $1,199.10 a month, the first
// month's interest $1,000.00. And the classroom schedule "Building an
// Amortization Schedule" (slideplayer.com, slide 3803316): $300 at 10 %
// compounded quarterly for one year is paid by four payments of $79.75, the
// interest 7.50, 5.69, 3.84 and 1.94 (the last payment 79.72 settles the
// rest). A loan's rate is its APR and each period charges APR / payments a
// year, as both schedules do; this test once turned the quoted rates into
// effective yearly rates because loans compounded daily.
TEST(TSALoan, LevelPaymentsOfPublishedExamplesToTheCent)
{
    struct Case
    {
        const char* Source;
        double Value;
        double Apr;
        int PerYear, Years;
        double Payment;
        double FirstInterest;
    };
    const Case cases[] = {
        {"answerprime mortgage", 200000, 6, 12, 30, 1199.10, 1000},
        {"slideplayer quarterly loan", 300, 10, 4, 1, 79.75, 7.50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Source);
        TTSALoan loan(EncodeDate(2024, 3, 31), c.Years, c.PerYear, c.Value, c.Apr);
        EXPECT_DOUBLE_EQ(loan.Payment(), c.Payment);
        const int n = c.PerYear * c.Years;
        ASSERT_EQ(static_cast<int>(loan.Payments().size()), n + 1);
        EXPECT_NEAR(loan.Payments()[1].Interest, c.FirstInterest, 1e-9);
        EXPECT_EQ(loan.Payments().back().Balance, 0);
        EXPECT_EQ(loan.EndDate(), loan.Payments().back().Date);
        double paid = 0;
        for (const TTSALoanPayment& p : loan.Payments())
            paid += p.Payment;
        EXPECT_NEAR(loan.TotalPayments(), paid, 1e-6);
        // Equal periods: the last payment differs from the others only by
        // the rounding of the level payment carried along.
        EXPECT_NEAR(loan.Payments().back().Payment, c.Payment, 1.5);
    }
    TTSALoan quarterly(EncodeDate(2024, 3, 31), 1, 4, 300, 10);
    const double interest[] = {7.50, 5.69, 3.84, 1.94};
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(quarterly.Payments()[k].Interest, interest[k - 1], 1e-9) << k;
    EXPECT_NEAR(quarterly.Payments().back().Payment, 79.72, 1e-9);
    EXPECT_NEAR(quarterly.TotalInterest(), 18.97, 1e-9);
}

// $25,000 at 7 % APR for 60 monthly payments is paid by $495.03 (25,000 x
// r / (1 - (1 + r)^-60) with r = 0.07 / 12 is 495.02996); an effective 7 %
// a year would have given $492.50.
TEST(TSALoan, APaymentAsLendersQuoteIt)
{
    TTSALoan loan(EncodeDate(2024, 3, 31), 5, 12, 25000, 7);
    EXPECT_DOUBLE_EQ(loan.Payment(), 495.03);
    EXPECT_NEAR(loan.Payments()[1].Interest, 145.83, 1e-9);
    // Between payments the balance accrues the per-diem rate 7 % / 365:
    // 15 days after the start 25,000 x (1 + 0.07 x 15 / 365) = 25,071.92.
    EXPECT_DOUBLE_EQ(loan.AccruedBalance(EncodeDate(2024, 4, 15)), 25071.92);
}

TEST(TSALoan, TermsAndRatesOfOnePaymentOrNoInterest)
{
    struct Case
    {
        const char* Name;
        int Years, PerYear;
        double Rate;
        int Payments;
        double LastPayment;
        double Interest;
    };
    // One payment settles the value with one period's interest at APR /
    // payments a year: a year at 6 % is 60, a month 5.
    const Case cases[] = {
        {"one payment", 1, 1, 6, 1, 1060, 60},
        {"no rate", 1, 4, 0, 4, 250, 0},
        {"no rate, a cent left for the last payment", 1, 3, 0, 3, 333.34, 0},
        {"zero term", 0, 12, 6, 1, 1005, 5},
        {"negative term", -3, 12, 6, 1, 1005, 5},
        {"no payments a year", 2, 0, 0, 2, 500, 0},
    };
    const TDateTime start = EncodeDate(2024, 3, 31);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TTSALoan loan(start, c.Years, c.PerYear, 1000, c.Rate);
        ASSERT_EQ(static_cast<int>(loan.Payments().size()), c.Payments + 1);
        EXPECT_NEAR(loan.Payments().back().Payment, c.LastPayment, 1e-9);
        EXPECT_TRUE(std::isfinite(loan.Payment()));
        EXPECT_NEAR(loan.TotalInterest(), c.Interest, 1e-9);
        EXPECT_NEAR(loan.TotalPayments(), 1000 + c.Interest, 1e-9);
        EXPECT_GT(loan.EndDate(), start);
    }
    TDateTimeList monthly;
    monthly.CreateGenericYearSchedule(12);
    EXPECT_EQ(TTSALoan(start, 1, 1, 1000, 6).EndDate(), [] {
        TDateTimeList yearly;
        yearly.CreateGenericYearSchedule(1);
        return yearly.GetNextDate(EncodeDate(2024, 3, 31));
    }());
    EXPECT_EQ(TTSALoan(start, 0, 12, 1000, 6).EndDate(), monthly.GetNextDate(start));
}

TEST(TSALoan, BalancesOwedBetweenPayments)
{
    TTSALoan loan(EncodeDate(2024, 3, 31), 1, 12, 1200, 0);
    EXPECT_EQ(loan.AccruedBalance(EncodeDate(2024, 3, 30)), 0);
    EXPECT_EQ(loan.AccruedBalance(EncodeDate(2024, 3, 31)), 1200);
    EXPECT_EQ(loan.AccruedBalance(EncodeDate(2024, 4, 15)), 1200);
    EXPECT_EQ(loan.AccruedBalance(loan.Payments()[1].Date), 1100);
    EXPECT_EQ(loan.BalanceByDate(loan.EndDate()), 0);
    TTSALoans loans;
    loans.Add(std::make_unique<TTSALoan>(EncodeDate(2024, 3, 31), 1, 12, 1200, 0));
    EXPECT_TRUE(loans.OpenLoans(DebtMonthEnd(loans[0].EndDate())));
    EXPECT_FALSE(loans.OpenLoans(LastDayOfMonthAfter(1, loans[0].EndDate())));
    EXPECT_EQ(loans.TotalAccruedBalance(EncodeDate(2024, 4, 15)), 1200);
}

TEST(DebtLoanLimit, GreaterOfTenThousandAndHalfCappedByFiftyThousandAndThePercent)
{
    struct Case
    {
        double Outstanding, Balance, Percent, Limit;
    };
    const Case cases[] = {
        {0, 8000, 50, 4000},   {0, 15000, 90, 10000},  {0, 150000, 50, 50000},
        {0, 30000, 90, 15000}, {2500, 8000, 50, 1500}, {0, 0, 50, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DebtLoanLimit(c.Outstanding, c.Balance, c.Percent), c.Limit) << c.Balance << " " << c.Percent;
}

// ------------------------------------------------------------------ plans

TEST(DebtMinimizer, HorizonAndInputClamps)
{
    TDebtMinimizer dm(u"403(b)"_s, 5, 180, DebtToday);
    EXPECT_EQ(dm.MaxDate(), EncodeDate(2039, 4, 30));
    struct Case
    {
        int PerYear;
        int Stored;
    };
    for (const Case c : {Case{100, 99}, Case{0, 1}, Case{-4, 1}, Case{26, 26}})
    {
        dm.SetPayPerYear(c.PerYear);
        dm.SetDepPerYear(c.PerYear);
        EXPECT_EQ(dm.PayPerYear(), c.Stored);
        EXPECT_EQ(dm.DepPerYear(), c.Stored);
    }
    struct Bracket
    {
        double Value, Stored, Increase;
    };
    for (const Bracket b : {Bracket{120, 99, 100}, Bracket{-5, 0, 1}, Bracket{20, 20, 1.25}})
    {
        dm.SetTaxBracket(b.Value);
        EXPECT_DOUBLE_EQ(dm.TaxBracket(), b.Stored);
        EXPECT_NEAR(dm.TaxBracketIncrease(), b.Increase, 1e-9);
        EXPECT_NEAR(dm.TaxBracketDecrease(), 1 - b.Stored / 100, 1e-12);
    }
    dm.SetPercentIncreaseToTSA(150);
    EXPECT_EQ(dm.PercentIncreaseToTSA(), 100);
    dm.SetPercentIncreaseToTSA(-1);
    EXPECT_EQ(dm.PercentIncreaseToTSA(), 0);
}

TEST(DebtMinimizer, ChangesInsideAnUpdateCalculateOnceAtItsEnd)
{
    TDebtMinimizer dm(u"403(b)"_s, 5, 180, DebtToday);
    dm.BeginUpdate();
    dm.Debts().Add(datVisa, 1000, 0, 100);
    dm.SetTSABalance(20000);
    dm.SetTSABalance(20000.005);   // within a cent: no change
    dm.SetLoanablePercent(50);
    EXPECT_TRUE(dm.Updating());
    EXPECT_TRUE(dm.IsChanged());
    EXPECT_TRUE(dm.Proposed().TSAAccount().empty());
    dm.EndUpdate();
    EXPECT_FALSE(dm.Updating());
    EXPECT_EQ(dm.Proposed().Debts().Count(), 1);
    EXPECT_EQ(dm.Proposed().TSALoans().Count(), 1);

    // The data module replaces the debts without a setter: the next update
    // still recalculates because the flag stays set.
    dm.BeginUpdate();
    dm.Debts().Clear();
    dm.Debts().Add(datVisa, 1000, 0, 100);
    dm.Debts().Add(datAmEx, 2000, 0, 100);
    dm.EndUpdate();
    dm.EndUpdate();   // never below zero
    EXPECT_EQ(dm.Proposed().Debts().Count(), 2);
    EXPECT_EQ(dm.Current().Debts().Count(), 2);
}

TEST(DebtMinimizer, NoLoanWhileTheSmallestDebtIsNotBelowTheLimit)
{
    // An account of 8,000 at 50 % lends 4,000; the debt's March balance is
    // its balance less the first payment of 100.
    struct Case
    {
        double DebtBalance;
        QString Time;
        TDateTime LoanDate;
        double LoanValue;
    };
    const Case cases[] = {
        {4099, u"Immediately"_s, EncodeDate(2024, 3, 31), 3999},
        {4100, u"Next Month"_s, EncodeDate(2024, 4, 30), 3900},
        {4300, u"June, 2024"_s, EncodeDate(2024, 6, 30), 3900},
    };
    TDebtCase inputs;
    inputs.Balance = 8000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.DebtBalance);
        auto dm = DebtCalculated(inputs, {{datVisa, c.DebtBalance, 0, 100}});
        const TLoanPlan& proposed = dm->Proposed();
        ASSERT_EQ(proposed.TSALoans().Count(), 1);
        EXPECT_EQ(proposed.TSALoans()[0].StartDate(), c.LoanDate);
        EXPECT_EQ(proposed.TSALoans()[0].LoanBalance(), c.LoanValue);
        ASSERT_FALSE(proposed.Actions().empty());
        EXPECT_EQ(proposed.Actions()[0].TimePeriod, c.Time);
        EXPECT_EQ(proposed.Debts()[0].DeactivationMonth(), c.LoanDate);
        EXPECT_EQ(dm->Current().TSALoans().Count(), 0);
        ExpectDebtPlanFinite(proposed);
        ExpectDebtPlanFinite(dm->Current());
    }
}

TEST(DebtMinimizer, OneLoanPaysSeveralDebtsAndTheActionsSayHow)
{
    TDebtCase inputs;
    auto dm =
        DebtCalculated(inputs, {{datVisa, 3000, 0, 100}, {datMasterCard, 2000, 0, 100}, {datDiscover, 1000, 0, 100}});
    const TLoanPlan& proposed = dm->Proposed();
    ASSERT_EQ(proposed.TSALoans().Count(), 1);
    const TTSALoan& loan = proposed.TSALoans()[0];
    EXPECT_EQ(loan.LoanBalance(), 5700);
    // 5,700 over 60 months at 4 % APR: r = 0.04 / 12, 5,700 x r / (1 - (1 +
    // r)^-60) = 104.974.
    EXPECT_NEAR(loan.Payment(), 104.97, 0.005);
    const QString payment = FormatCurrencyText(loan.Payment());
    const QString deposit = FormatCurrencyText(RoundMoney((300 - loan.Payment()) / 0.72));
    // The loan ends after the last debt: its end adds no action.
    ASSERT_EQ(proposed.Actions().size(), 1u);
    EXPECT_EQ(proposed.Actions()[0].TimePeriod, u"Immediately"_s);
    EXPECT_EQ(proposed.Actions()[0].Description,
              u"Take a loan against your 403(b) account of $5,700.00 and pay off your Visa, Master Card and Discover "
              u"accounts. Take the after-tax payment of $300.00 to these accounts and replace it with:\r"
              u"   1) An after-tax loan payment of "_s +
                  payment + u";\r   2) A 403(b) account deposit of "_s + deposit + u"."_s);
    EXPECT_EQ(proposed.MaxDate(), loan.EndDate());
    EXPECT_EQ(dm->EndDate(), proposed.EndingCalcDate());
    EXPECT_GE(proposed.EndingCalcDate(), loan.EndDate());
    EXPECT_NEAR(proposed.TotalInterest(), loan.TotalInterest(), 1e-9);
    EXPECT_EQ(proposed.EndingLoanBalance(), 0);

    // The current plan pays each debt by itself; each freed payment goes to
    // the account grossed up for the 28 % bracket.
    const TLoanPlan& current = dm->Current();
    ASSERT_EQ(current.Actions().size(), 3u);
    EXPECT_EQ(current.Actions()[0].TimePeriod, u"December, 2024"_s);
    EXPECT_EQ(current.Actions()[0].Description,
              u"Your Discover loan will be paid off. Move the after-tax payment of $100.00 to a pre-tax 403(b) "
              u"deposit of $138.89."_s);
    EXPECT_EQ(current.MaxDate(), EncodeDate(2026, 8, 31));
    EXPECT_EQ(current.TotalInterest(), 0);
    // After the third payoff the deposit is 3 x 138.89.
    EXPECT_DOUBLE_EQ(current.TSAAccount().back().Deposit, 3 * 138.89);
}

TEST(DebtMinimizer, AnEndedLoanMovesItsPaymentIntoTheAccount)
{
    // A 4,000 limit pays the small debt at once; the large one stays
    // beyond it for years.
    TDebtCase inputs;
    inputs.Balance = 8000;
    inputs.LoanYears = 1;
    auto dm = DebtCalculated(inputs, {{datVisa, 2100, 0, 100}, {datStudentLoan, 30000, 0, 100}});
    const TLoanPlan& proposed = dm->Proposed();
    // Years later the grown account covers the large debt too.
    ASSERT_EQ(proposed.TSALoans().Count(), 2);
    EXPECT_EQ(proposed.TSALoans()[1].StartDate(), EncodeDate(2036, 5, 31));
    const TTSALoan& loan = proposed.TSALoans()[0];
    EXPECT_EQ(loan.LoanBalance(), 2000);
    EXPECT_EQ(loan.EndDate(), EncodeDate(2025, 3, 31));
    ASSERT_GE(proposed.Actions().size(), 2u);
    EXPECT_EQ(proposed.Actions()[1].TimePeriod, u"March, 2025"_s);
    EXPECT_EQ(proposed.Actions()[1].Description, u"Your 1st 403(b) loan will be paid off. Move the loan payment of "_s +
                                                     FormatCurrencyText(loan.Payment()) +
                                                     u" to your 403(b) account."_s);
    // The loan cost more than the card's payment (income went down, no
    // deposit was added); from the month after its end the account receives
    // the loan's payment.
    int checked = 0;
    for (const TTSADeposit& entry : proposed.TSAAccount())
    {
        if (entry.Date == EncodeDate(2025, 3, 31))
            EXPECT_EQ(entry.Deposit, 0);
        if (entry.Date == EncodeDate(2025, 5, 31))
            EXPECT_DOUBLE_EQ(entry.Deposit, loan.Payment());
        checked += entry.Date == EncodeDate(2025, 3, 31) || entry.Date == EncodeDate(2025, 5, 31);
    }
    EXPECT_EQ(checked, 2);
    ExpectDebtPlanFinite(proposed);
}

TEST(DebtMinimizer, FreedPaymentsSplitBetweenDepositAndIncome)
{
    struct Case
    {
        const char* Name;
        double ToAccount, Bracket;
        int PayPerYear, DepPerYear;
        QString Text;
    };
    const Case cases[] = {
        {"all to the account, paid 26 times a year", 100, 28, 26, 12,
         u"Move the after-tax payment of $100.00 to a pre-tax 403(b) deposit of $138.89."_s},
        {"half and half", 50, 0, 12, 12,
         u"Split the after-tax payment of $100.00 between an increase in income of $50.00 and a pre-tax 403(b) "
         u"deposit of $50.00."_s},
        {"all to income", 0, 28, 12, 12,
         u"The after-tax payment of $100.00 effectively becomes an increase to income."_s},
        {"quarterly deposits", 100, 0, 12, 4,
         u"Move the after-tax payment of $100.00 to a pre-tax 403(b) deposit of $300.00."_s},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TDebtCase inputs;
        inputs.Balance = 0;   // no loans: both plans pay the debt by itself
        inputs.ToAccount = c.ToAccount;
        inputs.Bracket = c.Bracket;
        inputs.PayPerYear = c.PayPerYear;
        inputs.DepPerYear = c.DepPerYear;
        auto dm = DebtCalculated(inputs, {{datVisa, 1000, 0, 100}});
        ASSERT_EQ(dm->Current().Actions().size(), 1u);
        EXPECT_EQ(dm->Current().Actions()[0].Description, u"Your Visa loan will be paid off. "_s + c.Text);
        EXPECT_EQ(dm->Proposed().Actions()[0].Description, dm->Current().Actions()[0].Description);
    }
}

TEST(DebtMinimizer, ALoanPaymentAboveTheFreedPaymentCutsIncome)
{
    TDebtCase inputs;
    inputs.LoanRate = 9;
    inputs.LoanYears = 1;
    auto dm = DebtCalculated(inputs, {{datStudentLoan, 6000, 3, 40}});
    const TLoanPlan& proposed = dm->Proposed();
    ASSERT_EQ(proposed.TSALoans().Count(), 1);
    const QString text = proposed.Actions().at(0).Description;
    EXPECT_TRUE(text.startsWith(u"Take a loan against your 403(b) account of "_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"pay off your Student Loan account. Take the after-tax payment of $40.00 to this "
                              u"account and replace it with an after-tax loan payment of "_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"This will result in an after-tax per-paycheck reduction of income of $"_s));
    ExpectDebtPlanFinite(proposed);
}

TEST(DebtMinimizer, DepositsOnTheLastDayOfFebruaryInALeapYear)
{
    TDebtMinimizer dm(u"403(b)"_s, 5, 180, EncodeDate(2024, 1, 10));
    dm.BeginUpdate();
    dm.SetTSAMonthlyDeposit(100);
    dm.Debts().Add(datVisa, 1000, 0, 100);
    dm.EndUpdate();
    std::vector<TDateTime> dates;
    for (const TTSADeposit& entry : dm.Proposed().TSAAccount())
        dates.push_back(entry.Date);
    ASSERT_GE(dates.size(), 3u);
    EXPECT_EQ(dates[0], EncodeDate(2023, 12, 31));
    EXPECT_EQ(dates[1], EncodeDate(2024, 1, 31));
    EXPECT_EQ(dates[2], EncodeDate(2024, 2, 29));
    EXPECT_DOUBLE_EQ(dm.Proposed().TSAAccount()[2].Balance, 200);
}

TEST(DebtMinimizer, BadInputsGiveFiniteResults)
{
    struct Case
    {
        const char* Name;
        TDebtCase Inputs;
        TDebtRow Debt;
    };
    TDebtCase zeroTerm;
    zeroTerm.LoanYears = 0;
    TDebtCase negativeTerm;
    negativeTerm.LoanYears = -2;
    TDebtCase noRates;
    noRates.LoanRate = 0;
    TDebtCase everything;
    everything.TSARate = 12;
    everything.BaseRate = 3;
    everything.Deposit = 500;
    everything.Loanable = 90;
    const Case cases[] = {
        {"zero loan term", zeroTerm, {datVisa, 3000, 18, 90}},
        {"negative loan term", negativeTerm, {datVisa, 3000, 18, 90}},
        {"no rates at all", noRates, {datVisa, 3000, 0, 90}},
        {"payment below the interest", TDebtCase{}, {datVisa, 10000, 12, 50}},
        {"no balance", TDebtCase{}, {datVisa, 0, 12, 50}},
        {"rates and deposits", everything, {datAmEx, 12000, 24, 400}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        auto dm = DebtCalculated(c.Inputs, {c.Debt, {datOther, 2500, 9, 75}});
        ExpectDebtPlanFinite(dm->Proposed());
        ExpectDebtPlanFinite(dm->Current());
        EXPECT_LE(dm->Proposed().EndingCalcDate(), LastDayOfMonthAfter(240, DebtToday));
    }
}

TEST(DebtMinimizer, LoansCostLessInterestThanTheCardsTheyReplace)
{
    TDebtCase inputs;
    inputs.TSARate = 6;
    inputs.BaseRate = 2;
    inputs.Deposit = 200;
    auto dm =
        DebtCalculated(inputs, {{datVisa, 8000, 19.9, 250}, {datAmEx, 4000, 24, 150}, {datDeptStore, 1500, 21, 60}});
    const TLoanPlan& proposed = dm->Proposed();
    const TLoanPlan& current = dm->Current();
    ASSERT_GE(proposed.TSALoans().Count(), 1);
    EXPECT_LT(proposed.TotalInterest(), current.TotalInterest());
    EXPECT_NEAR(current.TotalInterest(), dm->Debts().TotalInterest(), 1e-6);
    EXPECT_EQ(current.MaxDate(), dm->Debts().MaxDate());
    EXPECT_EQ(dm->Debts().TotalDebt(), 13500);
    EXPECT_EQ(dm->Debts().TotalPayment(), 460);
    // The plans' copies are fresh: the entered debts stay active.
    EXPECT_EQ(dm->Debts().ActiveCount(), 3);
    EXPECT_EQ(proposed.Debts().ActiveCount(), 0);
    // The current plan runs as far as the proposed one.
    EXPECT_EQ(current.TSAAccount().back().Date, proposed.TSAAccount().back().Date);
    ExpectDebtPlanFinite(proposed);
}

TEST(DebtMinimizer, FieldTablesShowMoneyAsCurrency)
{
    const TLoanAction action{u"Immediately"_s, u"Do it"_s};
    EXPECT_EQ(TLoanAction::Fields().DisplayText(action, u"descrip"_s), u"Do it"_s);
    const TTSADeposit entry{1234.5, 100, EncodeDate(2024, 3, 31), 3.25};
    EXPECT_EQ(TTSADeposit::Fields().Get(entry, u"Balance"_s).Kind(), TFieldKind::Money);
    EXPECT_EQ(TTSADeposit::Fields().Get(entry, u"Balance"_s).ToMoney(), Currency(1234.5));
    EXPECT_EQ(TTSADeposit::Fields().DisplayText(entry, u"Interest"_s), u"$3.25"_s);
    EXPECT_EQ(DebtAccountTypeName(datAutomobiel), u"Automotive"_s);
    EXPECT_EQ(DebtAccountTypeName(42), u"Other"_s);
}

// The deposit dates are worked out once and shared: a minimizer that
// calculated before with another number of deposits a year, and then again
// with the same inputs, has every account entry of a fresh one.
TEST(DebtMinimizer, ARecalculationWithOtherDepositsPerYearMatchesAFreshOne)
{
    const std::initializer_list<TDebtRow> debts = {{datVisa, 9000, 21.9, 250}, {datStudentLoan, 20000, 6.8, 230}};
    for (int perYear : {12, 26, 6, 52, 1})
    {
        SCOPED_TRACE(perYear);
        TDebtCase fresh;
        fresh.Deposit = 150;
        fresh.TSARate = 6;
        fresh.BaseRate = 2;
        fresh.DepPerYear = perYear;
        const auto expected = DebtCalculated(fresh, debts);
        TDebtCase other = fresh;
        other.DepPerYear = perYear == 4 ? 12 : 4;
        const auto dm = DebtCalculated(other, debts);
        dm->SetDepPerYear(perYear);
        dm->Calculate();
        for (const auto& [plan, freshPlan] :
             {std::pair{&dm->Proposed(), &expected->Proposed()}, std::pair{&dm->Current(), &expected->Current()}})
        {
            ASSERT_EQ(plan->TSAAccount().size(), freshPlan->TSAAccount().size());
            for (std::size_t i = 0; i < plan->TSAAccount().size(); ++i)
            {
                EXPECT_EQ(plan->TSAAccount()[i].Date, freshPlan->TSAAccount()[i].Date) << i;
                EXPECT_EQ(plan->TSAAccount()[i].Balance, freshPlan->TSAAccount()[i].Balance) << i;
            }
            EXPECT_EQ(plan->TotalInterest(), freshPlan->TotalInterest());
        }
        // Both plans deposit on the same dates.
        EXPECT_EQ(dm->Proposed().TSAAccount()[1].Date, dm->Current().TSAAccount()[1].Date);
    }
}
