// The proposals frame on a paycheck of 2,000.00 every two weeks (tables
// built in memory) whose proposals start as copies of it: the columns and
// their scenarios, the rows the employer decides, an edit written to its
// own proposal only, the take-home pay and its change solved through the
// chosen contribution line, and the contribution solver's proposals.
#include "paycalc/ui/PayCalcs.h"

#include "BiweeklyPaycheckTestSupport.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/SysUtils.h"
#include "paycheck/PaySetup.h"
#include "paycheck/PaycheckPrompts.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the frame a full set of paychecks for both persons, all copied from the base fixture's
// biweekly one, and counts the changes the frame reports. Tests adjust settings and paychecks
// first and then call MakeFrame.
class PayCalcsFrame : public TBiweeklyPaycheckTest
{
protected:
    void SetUp() override
    {
        // Builds Pay() and Employer, which everything below uses.
        TBiweeklyPaycheckTest::SetUp();
        FreeConfig();
        RegisterSettingsClasses(PaycheckSettingsRegistrations());
        GetConfig()->LoadFromStream(nullptr);
        Employer.SetEmployerID(7);
        // Set before the copies are made, so that each proposal starts with the same 100.00
        // contribution.
        Pay().SetTSADollar(Currency(100));
        for (int cs = 0; cs < 2; ++cs)
            for (int t = 0; t < PaycheckIllustrationTypeCount; ++t)
            {
                // The client's current paycheck is the base fixture's own object, so it is pointed
                // at and not owned by Others. A copy here would cut the tests' changes to Pay()
                // off from the frame.
                if (cs == 0 && t == 0)
                {
                    Checks[cs][t] = &Pay();
                    continue;
                }
                Others.push_back(std::make_unique<TPaycheck>());
                Others.back()->Assign(Pay());
                Checks[cs][t] = Others.back().get();
            }
        // Comes after the copying and touches the client's Quick Max alone; the other copies keep
        // the typed contribution.
        Checks[csClient][pitMaximum]->SetAlwaysMaxTSA(true);
    }
    void TearDown() override
    {
        // The frame goes first because it points at the paychecks; the copies and the
        // configuration follow, and the base with Pay() comes last.
        Frame.reset();
        Others.clear();
        FreeConfig();
        TBiweeklyPaycheckTest::TearDown();
    }
    // Creates the frame on the client. The first scenario and the number of columns are taken from
    // the settings here, so a test has to set them before this call. The reference holds until
    // TearDown or the next MakeFrame.
    TframePayCalcs& MakeFrame()
    {
        Frame = std::make_unique<TframePayCalcs>(nullptr, Checks);
        Frame->OnDataChanged = [this](QObject*) { ++Changes; };
        Frame->SetActivePerson(csClient);
        return *Frame;
    }
    static TPaySetup* PaySetupOf() { return GetConfigAs<TPaySetup>(u"Paycheck"_s); }
    // Amounts are compared as the text a label shows, so the expected value takes the same
    // two-decimal format.
    static QString Money(Currency aValue) { return FormatCurrencyText(aValue.ToDouble(), 2); }
    TPaycheck& Check(TPaycheckIllustrationType aType) { return *Checks[csClient][aType]; }

    // Owns every paycheck but Pay(); Checks holds plain pointers to both kinds.
    std::vector<std::unique_ptr<TPaycheck>> Others;
    TPaycheckCalcs Checks{};
    std::unique_ptr<TframePayCalcs> Frame;
    // Counts the OnDataChanged reports. Tests set it back to 0 before the step they measure.
    int Changes = 0;
};

TEST_F(PayCalcsFrame, ColumnsFollowTheProposalButtonsAndTheScenarios)
{
    TframePayCalcs& f = MakeFrame();
    // The settings start with the current paycheck alone.
    EXPECT_EQ(f.VisiblePaycheckCount(), 1);
    EXPECT_FALSE(f.btnRemoveProposal->isEnabled());
    EXPECT_FALSE(f.AllowContribSolver());
    // The count goes from 1 to 2, and the new column takes its scenario from the settings.
    f.AddProposal();
    EXPECT_EQ(f.VisiblePaycheckCount(), 2);
    EXPECT_EQ(f.Prop1Scenario(), pitMaximum) << "the settings' first proposal is Quick Max";
    // Quick Max shows labels only; its figures are the maximized paycheck's.
    EXPECT_FALSE(f.Prop1Editable());
    EXPECT_TRUE(f.Editor(TframePayCalcs::rIncome, 1)->isHidden());
    EXPECT_EQ(f.Value(TframePayCalcs::rNetPay, 1)->text(), Money(Check(pitMaximum).NetPay()));
    // The copy held 100.00; a higher calculated contribution shows that the maximum is worked out
    // and the typed amount is not used.
    EXPECT_GT(Check(pitMaximum).TSADollarCalc(), Currency(100));
    EXPECT_FALSE(f.AllowContribSolver()) << "Quick Max alone is never solved";
    f.AddProposal();
    EXPECT_EQ(f.Prop2Scenario(), pitProposed2);
    EXPECT_FALSE(f.btnAddProposal->isEnabled()) << "three columns at most";
    // The second proposal can be edited, which gives the solver something to work on beside Quick
    // Max.
    EXPECT_TRUE(f.AllowContribSolver());
    f.SetProp1Scenario(pitProposed1);
    EXPECT_TRUE(f.Prop1Editable());
    // The second list never offers the first column's scenario.
    for (int i = 0; i < f.icbProp2Scenario->ItemCount(); ++i)
        EXPECT_NE(f.icbProp2Scenario->Item(i).Value.toInt(), int(pitProposed1));
    f.RemoveProposal();
    EXPECT_EQ(f.VisiblePaycheckCount(), 2);
}

TEST_F(PayCalcsFrame, RowsAndCaptionsFollowTheEmployerAndThePaycheck)
{
    TframePayCalcs& f = MakeFrame();
    EXPECT_EQ(f.Caption(TframePayCalcs::rTSA)->text(), Employer.TSA().FundName());
    EXPECT_EQ(f.Value(TframePayCalcs::rIncome, 0)->text(), u"$2,000.00"_s);
    EXPECT_EQ(f.Value(TframePayCalcs::rNetPay, 0)->text(), Money(Pay().THP()));
    // The current paycheck is what the others are measured against, so it has no change of its
    // own.
    EXPECT_EQ(f.Value(TframePayCalcs::rChangeInPay, 0)->text(), u"N/A"_s);
    EXPECT_EQ(f.Value(TframePayCalcs::rTotalTax, 0)->text(), Money(Pay().TotalTaxCalc()));
    EXPECT_TRUE(f.RowShown(TframePayCalcs::r457));
    // The flags alone change nothing on screen; the rows follow when EmployerFileChanged runs.
    // Hiding the 457 takes the employer's 457 row with it.
    Employer.HiddenFields().SetHide457(true);
    Employer.HiddenFields().SetHideAfterTax(true);
    f.EmployerFileChanged();
    EXPECT_FALSE(f.RowShown(TframePayCalcs::r457));
    EXPECT_FALSE(f.RowShown(TframePayCalcs::rEmployer457));
    EXPECT_FALSE(f.RowShown(TframePayCalcs::rAfterTax));
    // One total instead of the withholding rows.
    PaySetupOf()->SetTaxDisplayMethod(ptdmTotal);
    // A new display method in the settings reaches the rows only through this call.
    f.UpdateTaxPrompts();
    EXPECT_FALSE(f.RowShown(TframePayCalcs::rFedTax));
    EXPECT_TRUE(f.RowShown(TframePayCalcs::rTotalTax));
}

TEST_F(PayCalcsFrame, AnEditChangesItsOwnProposalOnly)
{
    // Both settings have to be made before MakeFrame, or the frame starts with the current
    // paycheck alone.
    PaySetupOf()->SetInitialCalc(pp1Proposed1);
    PaySetupOf()->SetInitialCheckCount(3);
    TframePayCalcs& f = MakeFrame();
    ASSERT_EQ(f.VisiblePaycheckCount(), 3);
    ASSERT_EQ(f.Prop1Scenario(), pitProposed1);
    const Currency before = Pay().NetPay();
    // Editor returns a general type, so the cast is right only for rows whose editor is a
    // TCurrencyEdit, as the income's is.
    static_cast<TCurrencyEdit*>(f.Editor(TframePayCalcs::rIncome, 1))->SetValue(2500);
    EXPECT_EQ(Check(pitProposed1).Income(), Currency(2500));
    EXPECT_EQ(Check(pitProposed2).Income(), Currency(2000));
    EXPECT_EQ(Pay().Income(), Currency(2000));
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(f.Value(TframePayCalcs::rNetTaxable, 1)->text(), Money(Check(pitProposed1).NetTaxableCalc()));
    // The change is the proposal's take-home pay less that of the current paycheck, which the edit
    // must leave untouched.
    EXPECT_EQ(static_cast<TCurrencyEdit*>(f.Editor(TframePayCalcs::rChangeInPay, 1))->Value(),
              (Check(pitProposed1).NetPay() - before).ToDouble());
    EXPECT_GT(Check(pitProposed1).NetPay(), before);
}

TEST_F(PayCalcsFrame, ResetMakesTheVisibleProposalsCopiesOfTheCurrentPaycheck)
{
    TframePayCalcs& f = MakeFrame();
    // Quick Max alone: nothing typed to take back.
    f.AddProposal();
    ASSERT_EQ(f.Prop1Scenario(), pitMaximum);
    EXPECT_TRUE(f.btnReset1->isHidden());
    f.SetProp1Scenario(pitProposed1);
    EXPECT_FALSE(f.btnReset1->isHidden());
    f.AddProposal();
    static_cast<TCurrencyEdit*>(f.Editor(TframePayCalcs::rIncome, 1))->SetValue(2500);
    static_cast<TCurrencyEdit*>(f.Editor(TframePayCalcs::rIncome, 2))->SetValue(1800);
    // A hidden scenario keeps what it holds.
    Check(pitWholeYear).SetIncome(Currency(900));
    // The edits above were reported too; from here only the resets count.
    Changes = 0;
    // One button resets both visible proposals, 2,500.00 and 1,800.00 back to 2,000.00, and
    // reports it as one change.
    f.btnReset1->click();
    EXPECT_EQ(Check(pitProposed1).Income(), Currency(2000));
    EXPECT_EQ(Check(pitProposed2).Income(), Currency(2000));
    EXPECT_EQ(Check(pitWholeYear).Income(), Currency(900));
    EXPECT_EQ(static_cast<TCurrencyEdit*>(f.Editor(TframePayCalcs::rIncome, 1))->Value(), 2000);
    EXPECT_EQ(static_cast<TCurrencyEdit*>(f.Editor(TframePayCalcs::rIncome, 2))->Value(), 2000);
    // Reported even when nothing differed.
    EXPECT_EQ(Changes, 1);
    f.btnReset1->click();
    EXPECT_EQ(Changes, 2);
}

TEST_F(PayCalcsFrame, QuickMaxOptionsAreWrittenToTheQuickMaxProposalOnly)
{
    // Differs from the pre-tax option of the other paychecks, so that the pressed button below can
    // only come from this one.
    Check(pitMaximum).SetMaxTSAIncOption(pqmiccEvenInc);
    TframePayCalcs& f = MakeFrame();
    EXPECT_TRUE(f.btnProp1QuickMaxConfig->isHidden()) << "no proposal shown";
    f.AddProposal();
    ASSERT_EQ(f.Prop1Scenario(), pitMaximum);
    EXPECT_FALSE(f.btnProp1QuickMaxConfig->isHidden());
    // Loading the column presses the paycheck's options.
    EXPECT_TRUE(f.dxbbQuickMaxInc[pqmiccEvenInc]->isChecked());
    EXPECT_FALSE(f.dxbbQuickMaxProp[pqmpicRoth]->isEnabled()) << "only with Proportional";
    // Writes the option and also opens the second set of choices, which has a meaning only for a
    // proportional spread.
    f.dxbbQuickMaxInc[pqmiccProportional]->trigger();
    EXPECT_TRUE(f.dxbbQuickMaxProp[pqmpicRoth]->isEnabled());
    EXPECT_TRUE(f.dxbsepQuickMaxProp->isEnabled());
    // The choice of Proportional has already been reported; only the next one is to be counted.
    Changes = 0;
    f.dxbbQuickMaxProp[pqmpicRoth]->trigger();
    EXPECT_EQ(Check(pitMaximum).MaxTSAIncOption(), pqmiccProportional);
    EXPECT_EQ(Check(pitMaximum).MaxTSAIncPropOption(), pqmpicRoth);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(f.Value(TframePayCalcs::rNetPay, 1)->text(), Money(Check(pitMaximum).NetPay()));
    EXPECT_EQ(Pay().MaxTSAIncOption(), pqmiccPreTax) << "the current paycheck keeps its own";

    // An edited first proposal takes no options, and the button goes.
    f.SetProp1Scenario(pitProposed1);
    EXPECT_TRUE(f.btnProp1QuickMaxConfig->isHidden());
    // The action can still be triggered while its button is hidden, so the frame itself has to
    // refuse to write to an edited proposal.
    f.dxbbQuickMaxInc[pqmiccRothOnly]->trigger();
    EXPECT_EQ(Check(pitProposed1).MaxTSAIncOption(), pqmiccPreTax);
    // Without a Roth part there is nothing to spread.
    f.SetProp1Scenario(pitMaximum);
    EXPECT_FALSE(f.btnProp1QuickMaxConfig->isHidden());
    // Hiding the employer's Roth part removes the button even though Quick Max is shown again.
    Employer.HiddenFields().SetHideTSARoth(true);
    f.EmployerFileChanged();
    EXPECT_TRUE(f.btnProp1QuickMaxConfig->isHidden());
}

TEST_F(PayCalcsFrame, TakeHomePayAndItsChangeAreSolvedThroughTheChosenLine)
{
    PaySetupOf()->SetInitialCalc(pp1Proposed1);
    PaySetupOf()->SetInitialCheckCount(3);
    TframePayCalcs& f = MakeFrame();
    const Currency current = Pay().NetPay();
    // 50.00 less take-home pay through the 401(k)'s pre-tax line.
    static_cast<TCurrencyEdit*>(f.Editor(TframePayCalcs::rChangeInPay, 1))->SetValue(-50);
    // The contribution has to rise by more than 50.00 where tax is withheld, because a pre-tax
    // amount also lowers the taxable pay. The result is therefore checked on the take-home pay, to
    // the cent.
    EXPECT_NEAR((Check(pitProposed1).NetPay() - current).ToDouble(), -50, 0.01);
    EXPECT_GT(Check(pitProposed1).TSADollarCalc(), Currency(100));
    EXPECT_EQ(Check(pitProposed1).ChangeInPayLine(), pciplTSAPreTax);
    // A take-home pay below nothing is solved to 0.
    static_cast<TCurrencyEdit*>(f.Editor(TframePayCalcs::rChangeInPay, 2))->SetValue(-(current.ToDouble() + 30));
    EXPECT_NEAR(Check(pitProposed2).NetPay().ToDouble(), 0, 0.01);
    // The 457 plan's Roth line when chosen in the menu.
    f.SetChangeInPayAccount(true, true);
    EXPECT_EQ(f.GetChangeInPayLine(), pcipl457Roth);
    // The target is an amount and not a change. Proposal 1 already stands 50.00 below the current
    // pay, so about 30.00 is left for the Roth line.
    f.SolveTakeHomePay(1, current - Currency(80));
    EXPECT_NEAR(Check(pitProposed1).NetPay().ToDouble(), (current - Currency(80)).ToDouble(), 0.01);
    EXPECT_GT(Check(pitProposed1).Roth457DollarCalc(), Currency(0));
}

TEST_F(PayCalcsFrame, AGoalNoContributionReachesLeavesTheProposalAsItWas)
{
    TScriptedUi ui;
    // SetUi returns the interface in use until now. It is put back at the end, because ui lives
    // only as long as this test.
    IUi* before = SetUi(&ui);
    PaySetupOf()->SetInitialCalc(pp1Proposed1);
    PaySetupOf()->SetInitialCheckCount(2);
    TframePayCalcs& f = MakeFrame();
    // Kept to show that a refused goal leaves the paycheck exactly as it was, not merely close to
    // it.
    const Currency net = Check(pitProposed1).NetPay();
    // More than the pay without any contribution, and less than the pay
    // with all of it contributed (FICA and Medicare still come off).
    const struct
    {
        const char* Label;
        Currency Target;
        bool AsChange;
    } goals[] = {{"take-home pay above the pay", Currency(2500), false},
                 {"a change beyond the pay", Currency(900), true}};
    // The first target is a take-home pay, the second an amount on top of the current one, so each
    // goes through its own solve method. Both must end in a single message and no reported change.
    for (const auto& g : goals)
    {
        // Cleared for each goal, so that one message means one from this goal.
        ui.Messages.clear();
        Changes = 0;
        if (g.AsChange)
            f.SolveChangeInTakeHomePay(1, g.Target);
        else
            f.SolveTakeHomePay(1, g.Target);
        EXPECT_EQ(Check(pitProposed1).TSADollar(), Currency(100)) << g.Label;
        EXPECT_EQ(Check(pitProposed1).NetPay(), net) << g.Label;
        EXPECT_EQ(Changes, 0) << g.Label;
        ASSERT_EQ(ui.Messages.size(), 1) << g.Label;
        EXPECT_TRUE(ui.Messages[0].startsWith(u"A take-home pay of "_s)) << ui.Messages[0].toStdString();
        EXPECT_TRUE(ui.Messages[0].endsWith(u"The paycheck is left as it was."_s)) << ui.Messages[0].toStdString();
    }
    // Within reach it is solved and reported.
    f.SolveTakeHomePay(1, net - Currency(40));
    EXPECT_NEAR(Check(pitProposed1).NetPay().ToDouble(), (net - Currency(40)).ToDouble(), 0.01);
    EXPECT_EQ(Changes, 1);
    SetUi(before);
}

TEST_F(PayCalcsFrame, TheSolverOffersItsProposalsAndReportsNoDataChange)
{
    PaySetupOf()->SetInitialCheckCount(3);
    TframePayCalcs& f = MakeFrame();
    ASSERT_EQ(f.Prop1Scenario(), pitMaximum);
    QList<TPaycheckIllustrationType> offered;
    TPaycheckIllustrationType started = pitCurrent;
    // Takes the place of the dialog: it notes what is offered and which proposal is preselected,
    // then answers at once with 10 percent of gross for that proposal.
    f.ContribSolverDialog = [&](const QList<TPaycheckIllustrationType>& aAllowed, TPaycheckIllustrationType aActive,
                                TPaycheck&) {
        offered = aAllowed;
        started = aActive;
        TContribSolverInput in;
        in.Action = siaPercentOfGross;
        in.Percent = 10;
        return std::optional(std::pair(aActive, in));
    };
    f.ContribSolver();
    // Quick Max beside "Proposed #2": only the second proposal.
    EXPECT_EQ(offered, QList<TPaycheckIllustrationType>{pitProposed2});
    EXPECT_EQ(started, pitProposed2);
    EXPECT_DOUBLE_EQ(Check(pitProposed2).TSAPercent(), 10);
    // The solver writes to the proposal and refreshes its column, but unlike a typed edit it does
    // not call OnDataChanged.
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(f.Value(TframePayCalcs::rNetPay, 2)->text(), Money(Check(pitProposed2).NetPay()));
}

TEST_F(PayCalcsFrame, AllowancesStepWithinTheirRangeOnTheEarlierForm)
{
    PaySetupOf()->SetInitialCalc(pp1Proposed1);
    PaySetupOf()->SetInitialCheckCount(2);
    // SetUp has already made the copies, so the earlier form has to be chosen on the proposal as
    // well; setting it on Pay() alone would not reach it.
    Pay().SetFedUsePre2020W4(true);
    Check(pitProposed1).SetFedUsePre2020W4(true);
    Check(pitProposed1).SetFedAllow(0);
    TframePayCalcs& f = MakeFrame();
    // 0 - 1 falls below the range: the value stays 0 and nothing is reported. The next step, 0 +
    // 2, is stored and counted once.
    f.ChangeAllowances(1, -1, false);
    EXPECT_EQ(Check(pitProposed1).FedAllow(), 0);
    EXPECT_EQ(Changes, 0);
    f.ChangeAllowances(1, 2, false);
    EXPECT_EQ(Check(pitProposed1).FedAllow(), 2);
    EXPECT_EQ(Changes, 1);
    // The last argument picks the second editor of the federal status row, the one for allowances.
    EXPECT_FALSE(f.Editor(TframePayCalcs::rFedStatus, 1, 1)->isHidden()) << "allowances on the earlier form";
}

}   // namespace
