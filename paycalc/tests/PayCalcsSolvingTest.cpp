// Solving a proposal backwards from a goal, on the program's own
// withholding store for checks paid in 2026: a single person paid 2,000.00
// every two weeks at an employer with a 403(b) and a 457(b).
#include "paycalc/PayCalcsSolving.h"

#include "EmbeddedTaxTablesTestSupport.h"
#include "core/types/Clock.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "plans/FundTypes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Solves paychecks backwards from a target, such as take-home pay, withholding or a contribution,
// and checks the result against hand-worked 2026 amounts. SetUp builds one employer and one
// paycheck with round figures: 2,000.00 times 26 checks is 52,000 a year, and FICA plus Medicare
// at 7.65 % take 153.00 a check. The solving functions change Pay in place, so the order of calls
// within a test matters: a later step starts from what the earlier one left.
class PayCalcsSolving : public EmbeddedTaxTablesTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first; the employer and paycheck are filled in after it.
        EmbeddedTaxTablesTest::SetUp();
        RegisterPlanFundTypes();
        Employer.SetEditorMode(eemAdvanced);
        Employer.SetWithholdingTable(wtBiWeekly);
        Employer.SetPayPerYear(26);
        Employer.SetFICARate(6.2);
        Employer.SetMedicareRate(1.45);
        Employer.TSA().SetFundTypeID(T403bFund::ClassRef()->ID());
        Employer.Four57().SetFundTypeID(T457Fund::ClassRef()->ID());
        Pay.SetEmployer(&Employer);
        Pay.SetIncome(Currency(2000));
        Pay.SetFedStatus(u"S"_s);
        Pay.SetTSAContribConfig(pccDollar);
    }
    void TearDown() override { Pay.SetEmployer(nullptr); }

    // A fixed day keeps the expected amounts independent of the day the tests run. Declared first,
    // it is built before the employer and paycheck and destroyed after them.
    TFixedClock Clock{EncodeDate(2026, 3, 2)};
    TEmployer Employer;
    TPaycheck Pay;
};

TEST_F(PayCalcsSolving, ChangeLineAndWithholdingChoiceFollowTheEmployer)
{
    struct Case
    {
        const char* Label;
        bool Hide457;
        bool HideTSARoth;
        bool Hide457Roth;
        bool Use457;
        bool UseRoth;
        TPaycheckChangeInPayLine Line;
    };
    const Case cases[] = {
        {"TSA pre-tax", false, false, false, false, false, pciplTSAPreTax},
        {"TSA Roth", false, false, false, false, true, pciplTSARoth},
        {"TSA Roth hidden", false, true, false, false, true, pciplTSAPreTax},
        {"457 Roth", false, false, false, true, true, pcipl457Roth},
        {"457 Roth hidden", false, false, true, true, true, pcipl457PreTax},
        {"457 hidden: the TSA plan", true, false, false, true, false, pciplTSAPreTax},
    };
    // All three hide flags are set in every round, so no row inherits a setting from the one
    // before.
    for (const Case& c : cases)
    {
        Employer.HiddenFields().SetHide457(c.Hide457);
        Employer.HiddenFields().SetHideTSARoth(c.HideTSARoth);
        Employer.HiddenFields().SetHide457Roth(c.Hide457Roth);
        EXPECT_EQ(ChangeInPayLine(&Employer, c.Use457, c.UseRoth), c.Line) << c.Label;
    }
    // Without an employer the answer is the pre-tax TSA line, even when a 457 Roth is asked for.
    EXPECT_EQ(ChangeInPayLine(nullptr, true, true), pciplTSAPreTax);

    Employer.HiddenFields().SetHideTSARoth(false);
    // The first flag outranks the second: Roth is chosen with both true, take-home pay only when
    // the first is false.
    EXPECT_EQ(FedWithholdChange(&Employer, true, true), pfwcRoth);
    EXPECT_EQ(FedWithholdChange(&Employer, false, true), pfwcTHP);
    EXPECT_EQ(FedWithholdChange(&Employer, false, false), pfwcPreTax);
    Employer.HiddenFields().SetHideTSARoth(true);
    EXPECT_EQ(FedWithholdChange(&Employer, true, false), pfwcPreTax);
}

TEST_F(PayCalcsSolving, NegativeTargetTakeHomePayBecomesZero)
{
    // After-tax deductions that leave 30.00 of take-home pay.
    const Currency thp = Pay.THP();
    Pay.SetAfterTaxValue(thp - Currency(30));
    ASSERT_EQ(Pay.THP(), Currency(30));
    // 30 - 50 would be -20, so the target is held at 0. The drop goes into the pre-tax deferral,
    // and the paycheck records the method and line it was solved by.
    SolveChangeInPay(Pay, Currency(-50), pciplTSAPreTax);
    EXPECT_NEAR(Pay.THP().ToDouble(), 0, 0.01);
    EXPECT_GT(Pay.TSADollarCalc(), Currency());
    EXPECT_EQ(Pay.TSAValueMethod(), qpvmChangeInPay);
    EXPECT_EQ(Pay.ChangeInPayLine(), pciplTSAPreTax);
}

TEST_F(PayCalcsSolving, AllowancesStepWithinTheirLimits)
{
    Pay.SetFedUsePre2020W4(true);
    EXPECT_FALSE(ChangeAllowances(Pay, -1, false, pciplTSAPreTax)) << "at 0 going down";
    Pay.SetFedAllow(99);
    EXPECT_FALSE(ChangeAllowances(Pay, 1, false, pciplTSAPreTax)) << "at 99 going up";
    EXPECT_EQ(Pay.FedAllow(), 99);

    // 2 allowances to 3 (Worksheet 1A, 2026 STANDARD single): 43,400 a
    // year withholds 4,060 / 26 = 156.15, 39,100 withholds 3,544 / 26 =
    // 136.31.
    Pay.SetFedAllow(2);
    const Currency tax = Pay.FedTaxCalc();
    ASSERT_TRUE(ChangeAllowances(Pay, 1, false, pciplTSAPreTax));
    EXPECT_EQ(Pay.FedAllow(), 3);
    // Two allowances take 8,600 off the 52,000 and the third another 4,300. Both taxes are rounded
    // to the cent before subtracting: 156.15 - 136.31 = 19.84, while 12 % of 4,300 over 26 checks
    // would round to 19.85.
    EXPECT_EQ(tax - Pay.FedTaxCalc(), Currency(19.84));

    // Keeping the take-home pay: the deferral takes up what the tax gave.
    const Currency thp = Pay.THP();
    ASSERT_TRUE(ChangeAllowances(Pay, 1, true, pciplTSAPreTax));
    EXPECT_EQ(Pay.FedAllow(), 4);
    EXPECT_NEAR(Pay.THP().ToDouble(), thp.ToDouble(), 0.01);
    EXPECT_GT(Pay.TSADollarCalc(), Currency());
}

TEST_F(PayCalcsSolving, WithholdingChangesOnTheCurrentForm)
{
    // Current form, no box: 43,400 a year: 1,240 + 12 % x 23,500 = 4,060 / 26.
    ASSERT_EQ(Pay.FedTaxCalc(), Currency(156.15));
    EXPECT_FALSE(ChangeFedWithholding(Pay, Currency(), false, pfwcTHP));
    EXPECT_FALSE(SetFedWithholding(Pay, Currency(156.155), false, pfwcTHP)) << "within a cent";
    // This call takes a difference, and the 20.00 lands in the additional withholding: 156.15 +
    // 20.00 = 176.15. SetFedWithholding below takes the target itself and so brings the tax down
    // by 16.15.
    ASSERT_TRUE(ChangeFedWithholding(Pay, Currency(20), false, pfwcTHP));
    EXPECT_EQ(Pay.FedTaxCalc(), Currency(176.15));
    EXPECT_EQ(Pay.FedAddTx(), Currency(20));
    ASSERT_TRUE(SetFedWithholding(Pay, Currency(160), false, pfwcTHP));
    EXPECT_EQ(Pay.FedTaxCalc(), Currency(160));
}

TEST_F(PayCalcsSolving, SolverOffersOnlyEligibleProposals)
{
    struct Case
    {
        const char* Label;
        int Visible;
        TPaycheckIllustrationType Prop1;
        TPaycheckIllustrationType Prop2;
        int ActiveColumn;
        QList<TPaycheckIllustrationType> Offered;
        TPaycheckIllustrationType Starts;
    };
    // Visible counts the current paycheck too, and active column 0 is the current one. Quick Max
    // is not offered: when it is the active column, the solver starts on Proposed #2 if that
    // shows, else on the current paycheck. The last row starts on the current paycheck although
    // the list does not offer it.
    const Case cases[] = {
        {"only the current paycheck", 1, pitProposed1, pitProposed2, 0, {}, pitCurrent},
        {"Quick Max alone", 2, pitMaximum, pitProposed2, 1, {}, pitCurrent},
        {"Quick Max beside Proposed #2", 3, pitMaximum, pitProposed2, 1, {pitProposed2}, pitProposed2},
        {"two proposals, the second active", 3, pitProposed1, pitWholeYear, 2, {pitProposed1, pitWholeYear},
         pitWholeYear},
        {"the current column active", 3, pitProposed1, pitProposed2, 0, {pitProposed1, pitProposed2}, pitCurrent},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SolverPaychecks(c.Visible, c.Prop1, c.Prop2), c.Offered) << c.Label;
        EXPECT_EQ(SolverScenario(c.ActiveColumn, c.Visible, c.Prop1, c.Prop2), c.Starts) << c.Label;
    }
}

TEST_F(PayCalcsSolving, ContributionSolverActions)
{
    TContribSolverInput in;
    in.Action = siaSpecificDollar;
    in.Dollars = 150;
    ApplyContribSolver(Pay, in, pciplTSAPreTax);
    EXPECT_EQ(Pay.TSADollarCalc(), Currency(150));

    // More than the check can give (with FICA and Medicare of 153.00 still
    // withheld): re-solved to a take-home pay of 0.
    in.Dollars = 5000;
    ApplyContribSolver(Pay, in, pciplTSAPreTax);
    EXPECT_NEAR(Pay.THP().ToDouble(), 0, 0.01);
    // A deferral of 1,847 leaves 153 a check, or 3,978 a year. That is less than the 8,600 which
    // goes untaxed, so no federal tax is left to withhold.
    EXPECT_NEAR(Pay.TSADollarCalc().ToDouble(), 2000 - 153, 0.02);

    // The most for the rest of the year: 2026's limit of 24,500 over the
    // 26 checks, nothing deposited yet.
    in.Action = siaQuickMAC;
    in.YTDDeposits = 0;
    in.RemainingDeposits = 26;
    ApplyContribSolver(Pay, in, pciplTSAPreTax);
    EXPECT_EQ(Pay.TSADollar(), Pay.GetMACDollars(eptTSA, Currency(), true, true, 26));
    // 24,500 / 26 is about 942.31. The floor keeps the equality above from passing with two zeros.
    EXPECT_GT(Pay.TSADollar(), Currency(900));
}

}   // namespace
