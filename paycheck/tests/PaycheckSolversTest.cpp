// The net-pay and withholding solvers on a paycheck of 2,000.00 every two
// weeks.
#include "BiweeklyPaycheckTestSupport.h"

#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckSolvers.h"

#include "core/NumberRoutines.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

Currency Abs(Currency aValue)
{
    return aValue < Currency() ? -aValue : aValue;
}

class PaycheckSolversTest : public TBiweeklyPaycheckTest
{};

TEST_F(PaycheckSolversTest, GrossPayIsFoundForTheWantedTakeHomePay)
{
    Pay().SetChangeInPayLine(pciplGrossIncome);
    const Currency start = Pay().THP();
    ASSERT_GT(start, Currency(1000));
    // Above and below today's take-home pay, near and far.
    for (double delta : {250.0, 3.17, -0.5, -400.0, -1200.0, 5000.0})
    {
        SCOPED_TRACE(delta);
        Pay().SetIncome(Currency(2000));
        const Currency wanted = start + Currency(delta);
        Pay().SetNetPay(wanted);
        EXPECT_LE(Abs(Pay().THP() - wanted), Currency(0.01)) << Pay().Income().ToDouble();
        EXPECT_EQ(Pay().ChangeInPayLine(), pciplGrossIncome);
    }
}

TEST_F(PaycheckSolversTest, WithinACentOfTodaysTakeHomePayNothingChanges)
{
    for (TPaycheckChangeInPayLine line : {pciplGrossIncome, pciplTSAPreTax, pciplTSARoth})
    {
        SCOPED_TRACE(line);
        Pay().SetChangeInPayLine(line);
        const Currency thp = Pay().THP();
        for (double delta : {0.0, 0.01, -0.01})
        {
            Pay().SetNetPay(thp + Currency(delta));
            EXPECT_FALSE(Pay().Dirty());
            EXPECT_EQ(Pay().Income(), Currency(2000));
            EXPECT_EQ(Pay().TSAPercent(), 0);
            EXPECT_EQ(Pay().RothTSADollar(), Currency());
        }
    }
}

TEST_F(PaycheckSolversTest, GrossPayStopsAtTheBoundItCannotPass)
{
    // A federal tax of 70 % keeps less than a third of each added dollar:
    // the upper guess, three times the shortfall, is not enough and stays.
    Pay().SetChangeInPayLine(pciplGrossIncome);
    Pay().SetFedUsePercent(true);
    Pay().SetFedPercent(70);
    const Currency thp = Pay().THP();
    Pay().SetNetPay(thp + Currency(100));
    EXPECT_EQ(Pay().Income(), Currency(2300));
    EXPECT_LT(Pay().THP(), thp + Currency(100));

    // Pay that is not taxed keeps take-home pay above what is wanted even
    // at no gross pay: the gross pay stays 0.
    Employer.HiddenFields().SetHideNonTaxableIncome(false);
    Pay().SetFedUsePercent(false);
    Pay().SetIncome(Currency(2000));
    Pay().SetNonTaxableIncome(Currency(500));
    Pay().SetNetPay(Currency(100));
    EXPECT_EQ(Pay().Income(), Currency());
    EXPECT_EQ(Pay().THP(), Currency(500));
}

TEST_F(PaycheckSolversTest, PreTaxLinesAreBisectedToTheWantedTakeHomePay)
{
    struct Case
    {
        TPaycheckChangeInPayLine Line;
        TPayContribConfig Config;
        double Delta;
    };
    const Case cases[] = {
        {pciplTSAPreTax, pccPercent, -100}, {pciplTSAPreTax, pccDollar, -100}, {pcipl457PreTax, pccPercent, -333.33},
        {pcipl457PreTax, pccDollar, -37},   {pciplTSAPreTax, pccPercent, 40},   // less contribution than today's
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Line << ' ' << c.Config << ' ' << c.Delta);
        TPaycheck pay;
        pay.Assign(Pay());
        pay.SetEmployer(&Employer);
        pay.SetChangeInPayLine(c.Line);
        const bool tsa = c.Line == pciplTSAPreTax;
        if (tsa)
        {
            pay.SetTSAContribConfig(c.Config);
            pay.SetTSAPercent(c.Delta > 0 ? 6 : 0);
        }
        else
            pay.SetFour57ContribConfig(c.Config);
        const Currency wanted = pay.THP() + Currency(c.Delta);
        pay.SetNetPay(wanted);
        EXPECT_LE(Abs(pay.THP() - wanted), Currency(0.01));
        EXPECT_EQ(tsa ? pay.TSAValueMethod() : pay.Four57ValueMethod(), qpvmTHP);
        const Currency contrib = tsa ? pay.TSADollarCalc() : pay.Four57DollarCalc();
        if (c.Delta < 0)
            EXPECT_GT(contrib, Currency());
        pay.SetEmployer(nullptr);
    }
}

TEST_F(PaycheckSolversTest, PreTaxLinesStopAtTheirBounds)
{
    struct Case
    {
        TPayContribConfig Config;
        double Wanted;   // take-home pay
        double Value;    // the line's value left
    };
    const Case cases[] = {
        // Not even the whole pay contributed takes home this little.
        {pccPercent, -100000, 100},
        {pccDollar, -100000, 2250},   // Income + AddIncome
        // Nothing contributed still takes home less.
        {pccPercent, 5000, 0},
        {pccDollar, 5000, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Config << ' ' << c.Wanted);
        TPaycheck pay;
        pay.Assign(Pay());
        pay.SetEmployer(&Employer);
        pay.SetAddIncome(Currency(250));
        pay.SetChangeInPayLine(pciplTSAPreTax);
        pay.SetTSAContribConfig(c.Config);
        if (c.Config == pccPercent)
            pay.SetTSAPercent(5);
        else
            pay.SetTSADollar(Currency(100));
        pay.SetNetPay(Currency(c.Wanted));
        EXPECT_DOUBLE_EQ(c.Config == pccPercent ? pay.TSAPercent() : pay.TSADollar().ToDouble(), c.Value);
        pay.SetEmployer(nullptr);
    }
}

TEST_F(PaycheckSolversTest, RothLinesMoveOnceByTheShortfall)
{
    struct Case
    {
        TPaycheckChangeInPayLine Line;
        TPayContribConfig Config;
    };
    const Case cases[] = {
        {pciplTSARoth, pccPercent},
        {pciplTSARoth, pccDollar},
        {pcipl457Roth, pccPercent},
        {pcipl457Roth, pccDollar},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Line << ' ' << c.Config);
        TPaycheck pay;
        pay.Assign(Pay());
        pay.SetEmployer(&Employer);
        pay.SetChangeInPayLine(c.Line);
        const bool tsa = c.Line == pciplTSARoth;
        if (tsa)
            pay.SetRothTSAContribConfig(c.Config);
        else
            pay.SetRoth457ContribConfig(c.Config);
        const double before =
            tsa ? (c.Config == pccPercent ? pay.RothTSAPercentCalc() : pay.RothTSADollarCalc().ToDouble())
                : (c.Config == pccPercent ? pay.Roth457PercentCalc() : pay.Roth457DollarCalc().ToDouble());
        // Pay 2,000.00: 50.00 less take-home pay is 2.5 % more Roth.
        pay.SetNetPay(pay.THP() - Currency(50));
        const double after = tsa ? (c.Config == pccPercent ? pay.RothTSAPercent() : pay.RothTSADollar().ToDouble())
                                 : (c.Config == pccPercent ? pay.Roth457Percent() : pay.Roth457Dollar().ToDouble());
        EXPECT_DOUBLE_EQ(after, before + (c.Config == pccPercent ? 2.5 : 50));
        EXPECT_EQ(tsa ? pay.RothTSAValueMethod() : pay.Roth457ValueMethod(), qpvmTHP);
        EXPECT_TRUE(pay.Dirty());
        pay.SetEmployer(nullptr);
    }
}

TEST_F(PaycheckSolversTest, EachRothLineAnswersToItsOwnHideFlag)
{
    struct Case
    {
        bool HideTSARoth;
        bool Hide457Roth;
        TPaycheckChangeInPayLine Line;
        bool Moves;
    };
    const Case cases[] = {
        {true, false, pciplTSARoth, false},
        {true, false, pcipl457Roth, true},
        {false, true, pcipl457Roth, false},
        {false, true, pciplTSARoth, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.HideTSARoth << c.Hide457Roth << ' ' << c.Line);
        Employer.HiddenFields().SetHideTSARoth(c.HideTSARoth);
        Employer.HiddenFields().SetHide457Roth(c.Hide457Roth);
        TPaycheck pay;
        pay.Assign(Pay());
        pay.SetEmployer(&Employer);
        pay.SetChangeInPayLine(c.Line);
        pay.SetRothTSAContribConfig(pccDollar);
        pay.SetRoth457ContribConfig(pccDollar);
        pay.SetNetPay(pay.THP() - Currency(80));
        const Currency roth = c.Line == pciplTSARoth ? pay.RothTSADollar() : pay.Roth457Dollar();
        EXPECT_EQ(roth, c.Moves ? Currency(80) : Currency());
        pay.SetEmployer(nullptr);
    }
}

TEST_F(PaycheckSolversTest, WithholdingAboveTodaysBecomesAdditionalTax)
{
    Pay().SetFedUsePre2020W4(true);
    Pay().SetFedAllow(2);
    const Currency fed = [&] {
        TPaycheck probe;
        probe.Assign(Pay());
        probe.SetEmployer(&Employer);
        probe.SetFedUsePre2020W4(false);
        const Currency tax = probe.FedTaxCalc();
        probe.SetEmployer(nullptr);
        return tax;
    }();
    Pay().CalcFedWithholding(fed + Currency(25.5), true, pfwcTHP);
    EXPECT_FALSE(Pay().FedUsePre2020W4());
    EXPECT_TRUE(Pay().FedMultipleJobs());
    EXPECT_EQ(Pay().FedAddDeduct(), Currency());
    EXPECT_EQ(Pay().FedAddTx(), Currency(25.5));
    EXPECT_EQ(Pay().FedTaxCalc(), fed + Currency(25.5));
}

TEST_F(PaycheckSolversTest, WithholdingBelowTodaysBecomesAdditionalDeductions)
{
    const Currency fed = Pay().FedTaxCalc();
    ASSERT_GT(fed, Currency(100));
    for (double less : {10.0, 55.55, 99.0})
    {
        SCOPED_TRACE(less);
        Pay().SetFedAddDeduct(Currency());
        Pay().SetFedAddTx(Currency());
        const Currency wanted = fed - Currency(less);
        Pay().CalcFedWithholding(wanted, true, pfwcTHP);
        EXPECT_GT(Pay().FedAddDeduct(), Currency());
        EXPECT_EQ(Pay().FedAddTx(), Currency());
        EXPECT_LE(Abs(Pay().FedTaxCalc() - wanted), Currency(0.01));
    }
}

TEST_F(PaycheckSolversTest, WithholdingAimsNoHigherThanTheCheckCanPay)
{
    const Currency most = Pay().THP() + Pay().FedTaxCalc();
    Pay().CalcFedWithholding(Currency(1000000), true, pfwcTHP);
    EXPECT_EQ(Pay().FedTaxCalc(), most);
    EXPECT_EQ(Pay().THP(), Currency());

    // Nothing below 0: no withholding at all.
    Pay().CalcFedWithholding(Currency(-5), true, pfwcTHP);
    EXPECT_LE(Pay().FedTaxCalc(), Currency(0.01));
}

TEST_F(PaycheckSolversTest, WithholdingKeepsTakeHomePayThroughThePreTaxLine)
{
    Pay().SetChangeInPayLine(pciplTSAPreTax);
    Pay().SetTSAContribConfig(pccPercent);
    Pay().SetTSAPercent(6);
    const Currency thp0 = Pay().THP();
    const Currency wanted = Pay().FedTaxCalc() + Currency(20);
    Pay().CalcFedWithholding(wanted, true, pfwcPreTax);
    EXPECT_LE(Abs(Pay().FedTaxCalc() - wanted), Currency(0.03));
    EXPECT_LE(Abs(Pay().THP() - thp0), Currency(0.01));
    EXPECT_LT(Pay().TSAPercent(), 6);
    EXPECT_EQ(Pay().ChangeInPayLine(), pciplTSAPreTax);
}

TEST_F(PaycheckSolversTest, WithholdingIntoRothTakesTheChangeOfTakeHomePay)
{
    Pay().SetRothTSAContribConfig(pccDollar);
    Pay().SetRothTSADollar(Currency(40));
    const Currency thp0 = Pay().THP();
    const Currency fed = Pay().FedTaxCalc();
    Pay().CalcFedWithholding(fed - Currency(30), true, pfwcRoth);
    // Less withheld, more take-home pay: it goes to the Roth 403(b).
    EXPECT_GT(Pay().RothTSADollar(), Currency(40));
    EXPECT_LE(Abs(Pay().THP() - thp0), Currency(0.01));

    Employer.HiddenFields().SetHideTSARoth(true);
    Pay().SetFedUsePre2020W4(true);
    Pay().CalcFedWithholding(fed - Currency(60), true, pfwcRoth);
    EXPECT_TRUE(Pay().FedUsePre2020W4());   // nothing done
}

TEST_F(PaycheckSolversTest, NoPayNoSolve)
{
    Pay().SetIncome(Currency());
    Pay().SetFedUsePre2020W4(true);
    Pay().CalcFedWithholding(Currency(100), false, pfwcTHP);
    EXPECT_TRUE(Pay().FedUsePre2020W4());
    EXPECT_EQ(Pay().FedAddTx(), Currency());
    Pay().SetChangeInPayLine(pciplGrossIncome);
    Pay().SetNetPay(Currency(1000));
    EXPECT_EQ(Pay().Income(), Currency());
}

// The bisection alone, on take-home pay that rises by 0.7 of each dollar
// of gross pay (falls as much for a contribution) around a known answer.
TEST(PaycheckBisection, FindsTheValueAndStopsAtTheRoundLimit)
{
    struct Case
    {
        const char* Name;
        double High, Step;
        bool AboveMovesHigh;
        double Answer;   // the value whose take-home pay is the wanted one
        int Rounds;      // rounds expected at most
        bool Hit;        // ends on a miss of 0
    };
    const Case cases[] = {
        {"gross pay", 3000, 0.01, true, 1234.56, 19, true},
        {"contribution dollars", 2000, 0.01, false, 155.55, 18, true},
        {"contribution percent", 100, 0.0001, false, 7.33333, 20, true},
        // Take-home pay that steps over the wanted one, on too wide a range
        // to halve to a cent in the rounds allowed.
        {"the round limit", 1e40, 0.01, true, 1e39, SolverMaxRounds, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const double slope = c.AboveMovesHigh ? 0.7 : -0.7;
        int tries = 0;
        double last = 0;
        TSolveEnd low{0, Currency(1)};
        TSolveEnd high{c.High, Currency(1)};
        const int rounds = BisectPayLine(
            low, high, c.Step, c.AboveMovesHigh, [](double v) { return v; },
            [&](double aValue) {
                ++tries;
                last = aValue;
                const double miss = slope * (aValue - c.Answer);
                if (!c.Hit)
                    return Currency(miss < 0 ? -0.01 : 0.01);
                return RoundCurrencyToCents(Currency(miss));
            });
        EXPECT_EQ(rounds, tries);
        EXPECT_LE(low.Value, c.Answer);
        EXPECT_GE(high.Value, c.Answer);
        if (c.Hit)
        {
            EXPECT_LE(rounds, c.Rounds);
            EXPECT_LE(std::fabs(slope * (last - c.Answer)), 0.005);
        }
        else
        {
            EXPECT_EQ(rounds, SolverMaxRounds);
            EXPECT_GT(high.Value - low.Value, c.Step);
        }
    }
}

}   // namespace
