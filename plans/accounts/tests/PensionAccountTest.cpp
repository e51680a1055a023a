// The pension account base: names, notations, comparison rows, the plan
// scripts of initialisation and calculation start and their error handler.
#include "plans/accounts/PensionAccount.h"

#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "core/types/Fields.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/PromptCustomDefine.h"
#include "plans/PromptCustomValues.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/tests/PlanScriptSupport.h"
#include "tests/support/ScriptedUi.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A person that counts how often its years of service are recomputed.
class TPensionAccountTestPerson : public TRetirePerson
{
public:
    using TRetirePerson::TRetirePerson;
    void UpdatePlanValues() override { ++YOSUpdates; }
    int YOSUpdates = 0;
};

// The smallest concrete pension account.
class TPensionAccountProbe : public TPensionAccount
{
public:
    using TPensionAccount::TPensionAccount;
    QString ClassName() const override { return u"TPensionAccountProbe"_s; }
    QString GetAltActName() override { return QString(); }
    bool GetAllowDateYOSMethod() override { return false; }
    bool GetRequiresDOEDOB() override { return false; }
    bool GetHasBalance() override { return false; }
    bool GetHasRetireBalance() override { return false; }
    bool GetSupportsTransferWithdrawals() override { return false; }
    Currency RequestFunds(TRetirePersonMonth&, double& aPercentTaxable) override
    {
        aPercentTaxable = 1;
        return Currency();
    }
    Currency ReRequestFunds(TRetireAccountRequestType, TDateTime, Currency, double, Currency& aBalance,
                            TRetireUpdatedBalances*) override
    {
        aBalance = Currency();
        return Currency();
    }
    void Calculate() override
    {
        TPensionAccount::Calculate();
        CalculateDone();
    }
};

class PensionAccountTest : public ::testing::Test
{
protected:
    PensionAccountTest() : Clock(EncodeDate(2026, 6, 15)), Client(&Mgr, &Life, csClient), Spouse(&Mgr, &Life, csSpouse)
    {
        Client.SetDOB(EncodeDate(1966, 3, 14));
        Client.SetFirstName(u"Ann"_s);
        Spouse.SetDOB(EncodeDate(1968, 8, 1));
        Spouse.SetFirstName(u"Ben"_s);
        PreviousUi = SetUi(&Ui);
    }
    ~PensionAccountTest() override { SetUi(PreviousUi); }

    std::unique_ptr<TDBPlan> MakePlan(int aID, const QString& aName, const QString& aShortName = QString())
    {
        auto plan = std::make_unique<TDBPlan>();
        plan->SetPlanID(aID);
        plan->SetPlanName(aName);
        plan->SetPlanShortName(aShortName);
        return plan;
    }

    TFixedClock Clock;
    TLifeExpectancyValues Life;
    TRetireActMgr Mgr;
    TPensionAccountTestPerson Client;
    TPensionAccountTestPerson Spouse;
    TScriptedUi Ui;
    IUi* PreviousUi = nullptr;
};

TEST_F(PensionAccountTest, NotationWithTheSameIdentifierIsReplacedAndMovesToTheEnd)
{
    TPensionAccountProbe act(&Mgr, &Client);
    act.AddCustomNotation(4000, u"first"_s);
    act.AddCustomNotation(1001, u"other"_s);
    act.AddCustomNotation(4000, u"second"_s);
    ASSERT_EQ(act.Notations().size(), 2u);
    EXPECT_EQ(act.NotationTexts(), (QStringList{u"other"_s, u"second"_s}));
    EXPECT_EQ(act.Notations().back().ID, 4000);

    // A negative identifier is refused without the debug switch.
    act.AddCustomNotation(-5, u"debug"_s);
    EXPECT_FALSE(act.HasNotation(-5));

    act.AddCustomNotation(1000, u"a"_s);
    act.DeleteNotation(4000);
    EXPECT_EQ(act.NotationTexts(), (QStringList{u"other"_s, u"a"_s}));
}

TEST_F(PensionAccountTest, PromptAnswersWithoutNotationUseNoIdentifier)
{
    auto plan = MakePlan(1201, u"County Plan"_s);
    // Three questions shown in the program; the second answer has no note.
    const QStringList notes{u"Note A"_s, QString(), u"Note C"_s};
    for (int i = 0; i < notes.size(); ++i)
    {
        TPromptConfigQuestionDef* q = plan->Custom().Questions.Add();
        q->QuestionID = i + 1;
        q->Name = u"Q%1"_s.arg(i + 1);
        q->IncludeInPELX = true;
        q->Answers.Add(10 + i, u"Yes"_s, true, QString(), notes[i]);
    }
    // A question not shown in the program adds nothing.
    TPromptConfigQuestionDef* hidden = plan->Custom().Questions.Add();
    hidden->QuestionID = 9;
    hidden->Answers.Add(90, u"Yes"_s, true, QString(), u"Hidden note"_s);

    TPensionAccountProbe act(&Mgr, &Client);
    act.SetPlan(std::move(plan));
    act.Initialize();
    act.UpdateNotations();
    ASSERT_EQ(act.Notations().size(), 2u);
    EXPECT_EQ(act.Notations()[0].ID, 4000);
    EXPECT_EQ(act.Notations()[0].Text, u"Note A"_s);
    EXPECT_EQ(act.Notations()[1].ID, 4001);
    EXPECT_EQ(act.Notations()[1].Text, u"Note C"_s);
}

TEST_F(PensionAccountTest, ScriptedYOSEndDateRecomputesServiceOnlyForAnotherDay)
{
    TPensionAccountProbe act(&Mgr, &Client);
    act.SetScriptedYOSEndDate(EncodeDate(2030, 1, 31) + 0.25);
    EXPECT_EQ(Client.YOSUpdates, 1);
    act.SetScriptedYOSEndDate(EncodeDate(2030, 1, 31) + 0.75);
    EXPECT_EQ(Client.YOSUpdates, 1);
    act.SetScriptedYOSEndDate(EncodeDate(2030, 2, 1));
    EXPECT_EQ(Client.YOSUpdates, 2);
    // A calculation start drops the scripted date and recomputes again.
    act.SetPlan(MakePlan(1, u"P"_s));
    act.Calculate();
    EXPECT_EQ(act.ScriptedYOSEndDate(), 0);
    EXPECT_EQ(Client.YOSUpdates, 3);
}

TEST_F(PensionAccountTest, ComparisonCategoriesCompareNeighboursWithoutCase)
{
    TPensionComparisons rows;
    const QStringList categories{u"A"_s, u"A"_s, u"B"_s, u"a"_s, u"a"_s};
    for (int i = 0; i < categories.size(); ++i)
        rows.Add(i, categories[i], u"T%1"_s.arg(i), u"V%1"_s.arg(i));
    EXPECT_EQ(rows.CategoryCount(), 3);
    EXPECT_EQ(rows.GetCategoryName(0), u"A"_s);
    EXPECT_EQ(rows.GetCategoryName(1), u"B"_s);
    EXPECT_EQ(rows.GetCategoryName(2), u"a"_s);
    EXPECT_EQ(rows.GetCategoryName(3), QString());
    EXPECT_EQ(rows.GetCategoryName(-1), QString());
    EXPECT_EQ(rows.CategoryIndexOf(rows[1]), 0);
    EXPECT_EQ(rows.CategoryIndexOf(rows[2]), 1);
    EXPECT_EQ(rows.CategoryIndexOf(rows[4]), 2);
    TPensionComparison stranger(99);
    EXPECT_EQ(rows.CategoryIndexOf(&stranger), 2);
    EXPECT_EQ(TPensionComparisons().CategoryCount(), 0);
    EXPECT_EQ(TPensionComparisons().CategoryIndexOf(&stranger), -1);

    // Adding an existing ID updates it in place; Assign copies in order.
    rows.Add(2, u"C"_s, u"New"_s, u"9"_s);
    EXPECT_EQ(rows.Count(), 5);
    EXPECT_EQ(rows.ByID(2)->Title(), u"New"_s);
    TPensionComparisons copy;
    copy.Add(77, u"X"_s, u"Y"_s, u"Z"_s);
    copy.Assign(rows);
    ASSERT_EQ(copy.Count(), 5);
    EXPECT_EQ(copy.ByID(77), nullptr);
    EXPECT_EQ(copy[2]->Category(), u"C"_s);
    // Shown through the field table, read only.
    EXPECT_EQ(TPensionComparison::Fields().Get(*copy[2], u"Title"_s).ToString(), u"New"_s);
    EXPECT_FALSE(TPensionComparison::Fields().Set(*copy[2], u"Title"_s, TFieldValue::String(u"x"_s)));
}

TEST_F(PensionAccountTest, FirstCategoryOfDashesOpensNoRun)
{
    TPensionComparisons rows;
    rows.Add(1, u"----"_s, u"t"_s, u"v"_s);
    rows.Add(2, u"Income"_s, u"t"_s, u"v"_s);
    EXPECT_EQ(rows.CategoryIndexOf(rows[0]), -1);
    EXPECT_EQ(rows.CategoryIndexOf(rows[1]), 0);
}

TEST_F(PensionAccountTest, IdentityAndNames)
{
    struct TCase
    {
        int PlanID;
        bool Custom;
    };
    for (const TCase& c : {TCase{10000000, true}, TCase{9999999, false}, TCase{1201, false}})
    {
        TPensionAccountProbe act(&Mgr, &Client);
        act.SetPlan(MakePlan(c.PlanID, u"Plan"_s));
        EXPECT_EQ(act.IsCustomPlan(), c.Custom) << c.PlanID;
        EXPECT_EQ(act.PlanID(), c.PlanID);
        EXPECT_EQ(act.GetActID(), c.PlanID);
    }
    TPensionAccountProbe none(&Mgr, &Spouse);
    EXPECT_EQ(none.PlanID(), -1);
    EXPECT_EQ(none.GetActID(), 0);
    EXPECT_FALSE(none.IsCustomPlan());
    EXPECT_EQ(none.GetUniqueName(), u"TPensionAccountProbe_1"_s);

    // Names: the agent's name only when the plan allows custom naming.
    TPensionAccountProbe act(&Mgr, &Spouse);
    act.SetPlan(MakePlan(1201, u"County Employees"_s, u"CERS"_s));
    act.SetCustomPlanName(u"My Pension"_s);
    EXPECT_EQ(act.GetActName(1), u"Spouse: County Employees"_s);
    EXPECT_EQ(act.GetActShortName(1), u"Spouse: CERS"_s);
    EXPECT_EQ(act.GetActName(0), u"County Employees"_s);
    act.Plan()->SetAllowCustomNaming(true);
    EXPECT_EQ(act.GetActShortName(1), u"Spouse: My Pension"_s);
    Client.SetHasSpouse(true);
    Spouse.SetHasSpouse(true);
    Mgr.SetPerson(csClient, &Client);
    Mgr.SetPerson(csSpouse, &Spouse);
    EXPECT_EQ(act.GetName(), u"My Pension (Ben)"_s);
}

TEST_F(PensionAccountTest, SettingThePlanHeldDoesNothingAnotherMarksChanged)
{
    TPensionAccountProbe act(&Mgr, &Client);
    act.SetPlan(MakePlan(1, u"P"_s));
    act.Calculate();
    ASSERT_FALSE(act.Dirty());
    TPensionPlan* held = act.Plan();
    act.SetPlan(std::unique_ptr<TPensionPlan>(held));
    EXPECT_EQ(act.Plan(), held);
    EXPECT_FALSE(act.Dirty());
    act.SetPlan(MakePlan(2, u"Q"_s));
    EXPECT_TRUE(act.Dirty());

    act.SetElectivePercent(5);
    act.Calculate();
    act.SetElectivePercent(5.00001);
    EXPECT_FALSE(act.Dirty());
    EXPECT_DOUBLE_EQ(act.ElectiveFraction(), 0.05);
    act.SetElectivePercent(6);
    EXPECT_TRUE(act.Dirty());
    EXPECT_DOUBLE_EQ(act.ElectiveFraction(), 0.06);
    EXPECT_TRUE(TPensionAccount::Fields().Set(act, u"ElectivePercent"_s, TFieldValue::Double(7)));
    EXPECT_DOUBLE_EQ(act.ElectiveFraction(), 0.07);
    EXPECT_EQ(TPensionAccount::Fields().Get(act, u"PlanID"_s).ToInt(), 2);
}

TEST_F(PensionAccountTest, InitScriptRunsOnceAndBeginScriptEachCalculation)
{
    auto plan = MakePlan(1, u"P"_s);
    AddPlanScript(
        *plan, cpcInitPensionAct,
        u"var gv_Init, gv_Begin;\nprocedure InitializeAccount; begin gv_Init := gv_Init + 1; end;\nbegin end."_s);
    AddPlanScript(*plan, cpcBeginCalculate,
                  u"var gv_Init, gv_Begin;\nprocedure Calculate; begin gv_Begin := gv_Begin + 1; end;\nbegin end."_s);
    TPensionAccountProbe act(&Mgr, &Client);
    act.SetPlan(std::move(plan));
    TGlobalScriptVars& store = act.Plan()->CustomPensionCalcs().GlobalStore();
    store.AddUpdate(u"gv_Init"_s, script::Value(0));
    store.AddUpdate(u"gv_Begin"_s, script::Value(0));
    act.Initialize();
    act.Initialize();
    EXPECT_TRUE(act.InitPensionActDone());
    act.Calculate();
    act.Changed();
    act.Calculate();
    EXPECT_EQ(store.GetByName(u"gv_Init"_s)->Value.ToInt(), 1);
    EXPECT_EQ(store.GetByName(u"gv_Begin"_s)->Value.ToInt(), 2);
    EXPECT_TRUE(Ui.Errors.isEmpty());
}

TEST_F(PensionAccountTest, ScriptErrorIsShownAndTheCalculationGoesOn)
{
    auto plan = MakePlan(1, u"P"_s);
    AddPlanScript(*plan, cpcBeginCalculate,
                  u"procedure Calculate; begin raise Exception.Create('bad data'); end;\nbegin end."_s);
    TPensionAccountProbe act(&Mgr, &Client);
    act.SetPlan(std::move(plan));
    act.AddCustomNotation(1001, u"old"_s);
    act.Comparisons().Add(1, u"c"_s, u"t"_s, u"v"_s);
    EXPECT_NO_THROW(act.Calculate());
    EXPECT_FALSE(act.Dirty());
    ASSERT_EQ(Ui.Errors.size(), 1);
    EXPECT_TRUE(Ui.Errors[0].startsWith(u"Exception in Pension Script|"_s)) << Ui.Errors[0].toStdString();
    EXPECT_TRUE(Ui.Errors[0].contains(u"bad data"_s));
    ASSERT_EQ(act.ScriptErrors().size(), 1);
    // The calculation start emptied the notes and the comparisons.
    EXPECT_TRUE(act.Notations().empty());
    EXPECT_EQ(act.Comparisons().Count(), 0);
}

}   // namespace
