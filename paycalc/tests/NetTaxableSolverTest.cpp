// The net-taxable solver: the income range per check that withholds a
// wanted amount.
//
// Federal cases run on the program's own withholding store for checks paid
// in 2026. Their ranges are worked by hand from IRS Publication 15-T (2026),
// Worksheet 1A, and its "2026 Percentage Method Tables for Automated Payroll
// Systems" (STANDARD schedules): the annual wage is the check times 26, less
// $12,900 (married, Form W-4 from 2020 on without the Step 2 box) or $4,300
// an allowance (a Form W-4 from 2019 or earlier); the schedule's tentative
// amount is divided by 26 to the cent.
//
// State cases run on a flat 5 % state table built in memory, with the
// employer rounding state withholding to whole dollars: the check's
// withholding is 5 % of the check, rounded to the dollar with a half to the
// even dollar.
#include "paycalc/NetTaxableSolver.h"

#include "BiweeklyPaycheckTestSupport.h"
#include "EmbeddedTaxTablesTestSupport.h"
#include "core/types/Clock.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"
#include "paycheck/TaxedPaycheck.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class NetTaxableSolverFederal : public EmbeddedTaxTablesTest
{
protected:
    void SetUp() override
    {
        EmbeddedTaxTablesTest::SetUp();
        Employer.SetWithholdingTable(wtBiWeekly);
        Employer.SetPayPerYear(26);
        Pay.SetEmployer(&Employer);
        Pay.SetIncome(Currency(3000));
    }
    void TearDown() override { Pay.SetEmployer(nullptr); }

    // The solver on the paycheck, its controls as loaded, in the 2026 year.
    TNetTaxableRange SolveFor(TNetTaxableSolver& aSolver, Currency aWanted)
    {
        aSolver.Init(Pay);
        aSolver.SetUseState(false);
        aSolver.Apply(aSolver.LoadedStatus(), aSolver.Paycheck().PayPerYear(), 2026);
        return aSolver.Solve(aWanted);
    }

    TFixedClock Clock{EncodeDate(2026, 3, 2)};
    TEmployer Employer;
    TPaycheck Pay;
};

TEST_F(NetTaxableSolverFederal, RangeOfIncomesThatWithholdTheAmount)
{
    struct Case
    {
        const char* Label;
        QString Status;
        bool Pre2020;
        int Allow;
        double Wanted;
        double Lo;
        double Hi;
    };
    const Case cases[] = {
        // (26x - 12,900): 2,480 + 12 % over 44,100, / 26 = 0.12x - 167.6923;
        // 100.00 from 0.12x = 267.6873 to 267.6973.
        {"married, current W-4", u"M"_s, false, 0, 100, 2230.73, 2230.81},
        // (26x - 8,600): 1,240 + 12 % over 19,900, / 26 = 0.12x - 83.8462;
        // 151.00 from 0.12x = 234.8412 to 234.8512.
        {"single, earlier W-4, two allowances", u"S"_s, true, 2, 151, 1957.01, 1957.09},
    };
    for (const Case& c : cases)
    {
        Pay.SetFedStatus(c.Status);
        Pay.SetFedUsePre2020W4(c.Pre2020);
        Pay.SetFedAllow(c.Allow);
        TNetTaxableSolver solver;
        const TNetTaxableRange r = SolveFor(solver, Currency(c.Wanted));
        ASSERT_TRUE(r.Solved()) << c.Label << ": " << r.Error.toStdString();
        EXPECT_EQ(r.Lo, Currency(c.Lo)) << c.Label;
        EXPECT_EQ(r.Hi, Currency(c.Hi)) << c.Label;
        // The ends withhold the amount, the cents outside them do not.
        EXPECT_EQ(solver.Tax(r.Lo), Currency(c.Wanted)) << c.Label;
        EXPECT_EQ(solver.Tax(r.Hi), Currency(c.Wanted)) << c.Label;
        EXPECT_LT(solver.Tax(r.Lo - Currency(0.01)), Currency(c.Wanted)) << c.Label;
        EXPECT_GT(solver.Tax(r.Hi + Currency(0.01)), Currency(c.Wanted)) << c.Label;
        EXPECT_EQ(solver.Paycheck().FederalWithholding().TaxYear()->Description(), u"2026"_s) << c.Label;
    }
}

TEST_F(NetTaxableSolverFederal, ClientPaycheckIsLeftAlone)
{
    Pay.SetFedStatus(u"M"_s);
    Pay.SetTSAContribConfig(pccDollar);
    Pay.SetTSADollar(Currency(150));
    const Currency withheld = Pay.FedTaxCalc();
    TNetTaxableSolver solver;
    ASSERT_TRUE(SolveFor(solver, Currency(100)).Solved());
    EXPECT_EQ(Pay.Income(), Currency(3000));
    EXPECT_EQ(Pay.TSADollar(), Currency(150));
    EXPECT_FALSE(Pay.OverrideERPayPerYear());
    EXPECT_EQ(Pay.FedTaxCalc(), withheld);
    // The copy: the taxable check count, the employer's overridden.
    EXPECT_EQ(solver.Paycheck().PayPerYear(), 26);
    EXPECT_TRUE(solver.Paycheck().OverrideERPayPerYear());
}

TEST_F(NetTaxableSolverFederal, ChosenYearBecomesTheTablesActiveYear)
{
    Pay.SetFedStatus(u"M"_s);
    TNetTaxableSolver solver;
    solver.Init(Pay);
    QStringList years;
    for (const TTaxYear* y : solver.Years())
        years << y->Description();
    EXPECT_TRUE(years.contains(u"2024"_s) && years.contains(u"2025"_s) && years.contains(u"2026"_s))
        << years.join(u',').toStdString();
    TTaxTable* fed = TaxTables().GetTaxTableByID(88);
    solver.Apply(solver.LoadedStatus(), 26, 2024);
    EXPECT_EQ(fed->Years().ActiveYearID(), 2024);
    EXPECT_EQ(solver.Paycheck().PayYear(), 2024);
    // A check of 3,000 in 2024 (Worksheet 1A, 2024 STANDARD married):
    // 78,000 - 12,900 = 65,100: 2,320 + 12 % x (65,100 - 39,500) = 5,392 / 26.
    EXPECT_EQ(solver.Tax(Currency(3000)), Currency(207.38));
    solver.Apply(solver.LoadedStatus(), 26, 2026);
    EXPECT_EQ(fed->Years().ActiveYearID(), 2026);
}

class NetTaxableSolverState : public TBiweeklyPaycheckTest
{
protected:
    void SetUp() override
    {
        TBiweeklyPaycheckTest::SetUp();
        Employer.SetRoundStateTaxes(true);
        // A state whose table withholds nothing.
        auto* none = new TTaxTable(NoTaxTableID);
        none->TableName = u"Nothing"_s;
        none->IsState = true;
        Tables.Add(none);
        TTaxStatus* single = none->Years().Add(1, u"2024"_s)->Statuses().Add(0);
        single->StatusAbbr = u"S"_s;
        AddTestBrackets(*single, {{-1, 0, 0, 0}});
    }
    TNetTaxableRange SolveState(TNetTaxableSolver& aSolver, Currency aWanted)
    {
        aSolver.Init(Pay());
        aSolver.SetUseState(true);
        aSolver.Apply(aSolver.LoadedStatus(), 26, aSolver.DefaultYearID());
        return aSolver.Solve(aWanted);
    }
    static constexpr int NoTaxTableID = 211;
};

TEST_F(NetTaxableSolverState, RoundedWithholdingGivesTheEndsOfTheRunOrTheJump)
{
    struct Case
    {
        const char* Label;
        double Wanted;
        double Lo;
        double Hi;
    };
    const Case cases[] = {
        // 5 % of 190.00 is 9.50, to the even dollar 10; 5 % of 210.00 is
        // 10.50, also 10; 210.01 withholds 11.
        {"every income of a run withholds 10", 10, 190.00, 210.00},
        // No income withholds 10.50: the incomes on either side of the jump
        // from 10 to 11.
        {"no income withholds 10.50", 10.50, 210.00, 210.01},
    };
    for (const Case& c : cases)
    {
        TNetTaxableSolver solver;
        const TNetTaxableRange r = SolveState(solver, Currency(c.Wanted));
        ASSERT_TRUE(r.Solved()) << c.Label << ": " << r.Error.toStdString();
        EXPECT_EQ(r.Lo, Currency(c.Lo)) << c.Label;
        EXPECT_EQ(r.Hi, Currency(c.Hi)) << c.Label;
    }
}

TEST_F(NetTaxableSolverState, AmountsThatCannotBeSolved)
{
    struct Case
    {
        const char* Label;
        int TableID;
        bool Rounded;
        double AddTax;
        double Wanted;
        QString Error;
    };
    const Case cases[] = {
        {"nothing wanted", BiweeklyStateTableID, true, 0, 0, u"Value must be entered for withholding taxes."_s},
        {"a negative amount", BiweeklyStateTableID, true, 0, -5, u"Value must be entered for withholding taxes."_s},
        // 50 extra on every check: an income of 10 already withholds 50.50.
        {"the amount itself withholds more", BiweeklyStateTableID, false, 50, 10,
         u"Unable to calculate taxable income. Low income ($10.00) value resulted with calculated withholding taxes "
         u"($50.50) higher then desired withholding taxes."_s},
        // 1,000 times 1, then three times ten times more, withhold nothing.
        {"no income reaches it", NoTaxTableID, false, 0, 1,
         u"Unable to calculate taxable income. Highest income ($1,000,000.00) value resulted with calculated "
         u"withholding taxes ($0.00) lower then desired value."_s},
    };
    for (const Case& c : cases)
    {
        Employer.SetStateTaxTableID(c.TableID);
        Employer.SetRoundStateTaxes(c.Rounded);
        Pay().SetStateAddTx(Currency(c.AddTax));
        TNetTaxableSolver solver;
        const TNetTaxableRange r = SolveState(solver, Currency(c.Wanted));
        EXPECT_FALSE(r.Solved()) << c.Label;
        EXPECT_EQ(r.Error, c.Error) << c.Label;
    }
}

TEST_F(NetTaxableSolverState, StateChoiceFollowsTheEmployerAndTheTable)
{
    Pay().SetFedAllow(3);
    Pay().SetStateAllow(2);
    Pay().SetStateAddAllow(1);
    TNetTaxableSolver solver;
    solver.Init(Pay());
    EXPECT_TRUE(solver.StateAvailable());
    EXPECT_EQ(solver.StateCaption(), u"State &Withholding Taxes"_s);

    // Switching loads the chosen table's years and the matching status and
    // allowance fields of the paycheck.
    solver.SetUseState(true);
    EXPECT_EQ(solver.Table()->TaxTableID(), BiweeklyStateTableID);
    TNetTaxableStatus s = solver.LoadedStatus();
    EXPECT_EQ(s.Status, u"S"_s);
    EXPECT_EQ(s.Allow, 2);
    EXPECT_EQ(s.AddAllow, 1);
    solver.SetUseState(false);
    EXPECT_EQ(solver.Table()->TaxTableID(), TNetTaxableSolver::FederalTableID);
    s = solver.LoadedStatus();
    EXPECT_EQ(s.Status, u"M"_s);
    EXPECT_EQ(s.Allow, 3);
    EXPECT_EQ(solver.Years().size(), 1);

    // Hidden by the employer: no state choice, whatever the radio says.
    Employer.HiddenFields().SetHideStateTaxes(true);
    solver.Init(Pay());
    solver.SetUseState(true);
    EXPECT_FALSE(solver.StateAvailable());
    EXPECT_FALSE(solver.IsState());
    EXPECT_EQ(solver.StateCaption(), u"N/A"_s);
    EXPECT_EQ(solver.Table()->TaxTableID(), TNetTaxableSolver::FederalTableID);

    // A state table the store lacks: none either.
    Employer.HiddenFields().SetHideStateTaxes(false);
    Employer.SetStateTaxTableID(999);
    solver.Init(Pay());
    EXPECT_FALSE(solver.StateAvailable());
    EXPECT_EQ(solver.StateCaption(), u"N/A"_s);
}

}   // namespace
