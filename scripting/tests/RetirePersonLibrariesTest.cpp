// The person libraries: the person's plan choice and pension accounts as
// scripts see and write them, the person's plan hooks answered by script
// routines, the Social Security account's settings and results, the raise
// description and the Social Security constants; and the person as the
// plan scripts of its pension account find it ("Person").
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "engine/rules/RetireActMsgs.h"
#include "plans/PensionPlanLookup.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/accounts/SSAccount.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"
#include "plans/model/PlanTypes.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_PensionAccountClass.h"
#include "scripting/ap_PensionAccountClassSupport.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionTypes.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_RetireActSocialSecurity.h"
#include "scripting/ap_RetireBaseClass.h"
#include "scripting/ap_RetirePerson.h"
#include "scripting/ap_ScriptedFunctions.h"
#include "scripting/ap_SocialSecurityTypes.h"
#include "scripting/tests/PensionScriptFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Plan IDs the person's plan lookup answers: two final-pay plans.
constexpr int RiversidePlanID = 4711;
constexpr int HarborPlanID = 4712;

// A final-pay plan crediting 2 % a year of service with normal retirement
// at 65; aHookScripts are the plan's scripts by hook.
QString PersonLibPlanText(const QString& aName, const std::vector<std::pair<int, QString>>& aHookScripts = {})
{
    QString text = u"[Main]\r\nPlanType=1\r\nPlanName=%1\r\n"
                   "[Crediting]\r\nVERSION=1\r\n"
                   "[CreditingMethod_0]\r\nYears=3\r\nMaxPercent=100\r\nMethod=3\r\nCount=1\r\n"
                   "[CreditingMethod_0A]\r\nYear=99\r\nCrediting=2\r\n"
                   "[COLA]\r\n[COLAReqs]\r\nMethod=0\r\nCount=0\r\n"
                   "[NormalRequire]\r\nCount=1\r\n[NormalRequire0]\r\nAge=65\r\nYOS=5\r\n"
                   "[EarlyRequire]\r\nAllow=0\r\nCount=0\r\n[EarlyPenalty]\r\nMethod=0\r\n"
                   "[Options]\r\nCount=0\r\n[PrimaryOption]\r\nName=Single Life\r\n"_s.arg(aName);
    text += u"[CustomCalcs]\r\nCount=%1\r\n"_s.arg(aHookScripts.size());
    for (std::size_t i = 0; i < aHookScripts.size(); ++i)
        text += u"[CustomCalcs%1]\r\nCalcType=%2\r\nTMSScript=%3\r\n"_s.arg(i)
                    .arg(aHookScripts[i].first)
                    .arg(EncodeINIValue(aHookScripts[i].second));
    return text;
}

std::unique_ptr<TPensionPlan> PersonLibMakePlan(int aID, const QString& aText)
{
    TMemIniFile ini;
    ini.SetText(aText);
    return TPensionFactory().CreatePension(aID, ini);
}

// Today is 15 June 2026. The client, born 14 March 1965 and hired
// 1 January 2000, earns 6,000 a month and retires at 65; the spouse was
// born 1 August 1967. Scripts reach them as Client and Spouse.
class RetirePersonLibraries : public PensionScriptFixture
{
protected:
    void SetUp() override
    {
        PensionScriptFixture::SetUp();
        RegisterScriptedFunctionsLibrary();
        RegisterRetirePersonLibrary();
        RegisterRetireActSocialSecurityLibrary();
        RegisterSocialSecurityTypesLibrary();
        for (const QString& name : {u"RetirePerson"_s, u"RetireActSocialSecurity"_s, u"SocialSecurityTypes"_s})
            ASSERT_TRUE(s.AddLibrary(name)) << name.toStdString();

        auto lookup = std::make_unique<TPensionPlanMapLookup>();
        lookup->Plans[RiversidePlanID] = PersonLibMakePlan(RiversidePlanID, PersonLibPlanText(u"Riverside"_s));
        lookup->Plans[HarborPlanID] = PersonLibMakePlan(HarborPlanID, PersonLibPlanText(u"Harbor"_s));
        Lookup = lookup.get();
        FPreviousLookup = SetPensionPlanLookup(std::move(lookup));

        s.AddObject(u"Client"_s, &Client, u"TRetirePerson"_s);
        s.AddObject(u"Spouse"_s, &Spouse, u"TRetirePerson"_s);
    }
    void TearDown() override
    {
        // The persons' objects leave the engine's table before they go, so
        // that a later object at the same address is not taken for one.
        using script::ScriptObjects::Unregister;
        for (TRetirePerson* person : {&Client, &Spouse})
        {
            TSocialSecurityAct& ss = person->SocialSecurity();
            Unregister(ss.GetMonthlyValues());
            Unregister(&ss.PreRetireValues());
            Unregister(&ss.Errors());
            Unregister(&ss.NotesList());
            Unregister(&ss);
            if (TPensionAccount* act = person->PensionAct())
                pension_account_binding::ForgetAccount(*act);
            Unregister(person);
        }
        SetPensionPlanLookup(std::move(FPreviousLookup));
        PensionScriptFixture::TearDown();
    }

    TPensionPlanMapLookup* Lookup = nullptr;

private:
    std::unique_ptr<IPensionPlanLookup> FPreviousLookup;
};

}   // namespace

TEST_F(RetirePersonLibraries, ClassesOfferTheMembersScriptsUse)
{
    struct Case
    {
        QString Class;
        QStringList Properties;   // "Name rw" when scripts may write it
        QStringList Methods;
    };
    const std::vector<Case> cases{
        {u"TRetirePerson"_s,
         {u"DCAct"_s, u"DBAct"_s, u"SocialSecurity"_s, u"PlanID rw"_s, u"PensionActType"_s, u"Pension"_s,
          u"CurrentYOS"_s, u"DOB rw"_s},
         {u"Destroy"_s, u"PrepareScripts"_s, u"YOSAtAge"_s}},
        {u"TRetirePersons"_s, {}, {u"Free"_s}},
        {u"TSocialSecurityAct"_s,
         {u"FRA"_s, u"StartMethod rw"_s, u"ValueMethod rw"_s, u"ManualValue rw"_s, u"ManualStartAge rw"_s,
          u"NumIncomeYears rw"_s, u"PreRetirePercentCOLA rw"_s, u"RetireCOLA rw"_s, u"PercentOfCalcValue rw"_s,
          u"PercentTaxable rw"_s, u"SubjectToWEP rw"_s, u"SubstantialEarningYears rw"_s, u"StartAgeDescrip"_s,
          u"SSStartAge"_s, u"StartDate"_s, u"PenaltyPercent"_s, u"PenaltyDollar"_s, u"InitialValue"_s, u"Age62Value"_s},
         {u"RetireAccountType"_s, u"Destroy"_s, u"GetSupportsTransferWithdrawals"_s, u"Calculate"_s,
          u"AllowReRequest"_s, u"SSIncomeAtAge"_s}},
    };
    for (const Case& c : cases)
    {
        const script::TatClass* cls = s.FindClass(c.Class);
        ASSERT_NE(cls, nullptr) << c.Class.toStdString();
        ExpectMembers(*cls, c.Properties, c.Methods);
    }
    // The parameter texts script authors see.
    EXPECT_EQ(s.FindClass(u"TRetirePerson"_s)->FindMethod(u"PrepareScripts"_s)->ParamText,
              u"aPensionAct: TPensionAccount"_s);
    EXPECT_EQ(s.FindClass(u"TSocialSecurityAct"_s)->FindMethod(u"SSIncomeAtAge"_s)->ParamText, u"aAge: double"_s);
}

TEST_F(RetirePersonLibraries, RaiseDescriptionInWords)
{
    struct Case
    {
        QString Call;   // the arguments
        QString Expected;
    };
    // Today is 15 June 2026.
    const std::vector<Case> cases{
        {u"prrmEveryYear, 0, 0, False"_s, u"No raises until retirement."_s},
        {u"prrmEveryOtherYear, 0, 0, True"_s, u"No raises until retirement."_s},
        {u"prrmWaitUntilDate, -1, %1, False"_s, u"No raises until retirement."_s},
        {u"prrmEveryYear, 3.5, 0, False"_s, u"3.5%"_s},
        {u"prrmEveryYear, 3, 0, True"_s, u"3%"_s},
        {u"prrmEveryOtherYear, 2.25, 0, False"_s, u"2.25%, every other year skipping this year's raise"_s},
        {u"prrmEveryOtherYear, 2.25, 0, True"_s, u"2.25%, every other year skipping next year's raise"_s},
        {u"prrmEveryThirdYear, 4, 0, True"_s, u"4%, every third year with the next raise in 2029"_s},
        {u"prrmEveryThirdYear, 4, 0, False"_s, u"4%, every third year with the next raise in 2028"_s},
        {u"prrmWaitUntilDate, 2.5, %1, False"_s, u"2.5% per year, but not before 1/1/2030"_s},
        {u"prrmWaitUntilDate, 2.5, %2, False"_s, u"2.5%"_s},
        {u"prrmWaitUntilDate, 2.5, %3, False"_s, u"2.5%"_s},
        // An ordinal that is no raise method describes the yearly raise.
        {u"9, 2.5, %1, True"_s, u"2.5%"_s},
    };
    const double future = EncodeDate(2030, 1, 1);
    const double past = EncodeDate(2026, 1, 1);
    const double today = EncodeDate(2026, 6, 15);
    for (const Case& c : cases)
    {
        const QString args = QString(c.Call)
                                 .replace(u"%1"_s, QString::number(future, 'f', 1))
                                 .replace(u"%2"_s, QString::number(past, 'f', 1))
                                 .replace(u"%3"_s, QString::number(today, 'f', 1));
        Run(u"R1 := GetRaiseDescrip(%1);\nR2 := RetirePerson.GetRaiseDescrip(%1);"_s.arg(args));
        EXPECT_EQ(R(1).ToString().toStdString(), c.Expected.toStdString()) << args.toStdString();
        EXPECT_EQ(R(2).ToString().toStdString(), c.Expected.toStdString()) << args.toStdString();
    }
}

TEST_F(RetirePersonLibraries, SocialSecurityConstantsHoldTheirValues)
{
    std::vector<std::pair<QString, int>> expected{
        {u"sssmNone"_s, 0},      {u"sssmRetireAge"_s, 1},        {u"sssmNoPenalty"_s, 2},   {u"sssmManualAge"_s, 3},
        {u"ssvmCalculate"_s, 0}, {u"ssvmManualRetirement"_s, 1}, {u"ssvmManualToday"_s, 2},
    };
    for (int years = 20; years <= 30; ++years)
        expected.emplace_back(u"sswep%1"_s.arg(years), years);
    for (int years = 10; years <= 34; ++years)
        expected.emplace_back(u"ssniy%1"_s.arg(years), years);
    expected.emplace_back(u"ssniy35OrMore"_s, 35);

    const std::vector<TSocialSecurityTypesConstant>& registered = SocialSecurityTypesConstants();
    ASSERT_EQ(registered.size(), 44u);
    ASSERT_EQ(registered.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(registered[i].Name, expected[i].first) << i;
        // As scripts read it, bare and after the library's name.
        Run(u"R1 := %1;\nR2 := SocialSecurityTypes.%1;"_s.arg(expected[i].first));
        EXPECT_EQ(R(1).ToInt(), expected[i].second) << expected[i].first.toStdString();
        EXPECT_EQ(R(2).ToInt(), expected[i].second) << expected[i].first.toStdString();
    }
    // The scenario start is the analysis' choice: scripts have no name for it.
    EXPECT_TRUE(ErrorOf(u"R1 := sssmScenario;"_s).contains(u"sssmScenario"_s, Qt::CaseInsensitive));
}

TEST_F(RetirePersonLibraries, WritingThePlanIDKeepsOrReplacesThePensionAccount)
{
    Client.SetPlanID(RiversidePlanID);
    TPensionAccount* first = Client.PensionAct();
    ASSERT_NE(first, nullptr);
    first->SetElectivePercent(7);

    // The same plan again: the account and what the agent entered stay.
    Run(u"A := Client.Pension;\nClient.PlanID := %1;\nR1 := Client.Pension = A;\nR2 := Client.PlanID;\n"
        "R3 := Client.DBAct = A;\nR4 := Client.DCAct = nil;\nR5 := Client.PensionActType;"_s.arg(RiversidePlanID));
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_EQ(R(2).ToInt(), RiversidePlanID);
    EXPECT_TRUE(R(3).ToBool());
    EXPECT_TRUE(R(4).ToBool());
    EXPECT_EQ(R(5).ToInt(), pptDB);
    EXPECT_EQ(Client.PensionAct(), first);
    EXPECT_DOUBLE_EQ(first->ElectivePercent(), 7);

    // Another plan: a new account with that plan; the script's handle to
    // the old one is refused instead of reaching the freed account.
    Run(u"A := Client.Pension;\nClient.PlanID := %1;\nR1 := Client.Pension = A;\nR2 := Client.Pension.PlanID;\n"
        "R3 := Client.Pension.Plan.PlanName;"_s.arg(HarborPlanID));
    EXPECT_FALSE(R(1).ToBool());
    EXPECT_EQ(R(2).ToInt(), HarborPlanID);
    EXPECT_EQ(R(3).ToString(), u"Harbor"_s);
    ASSERT_NE(Client.DBAct(), nullptr);
    EXPECT_EQ(Client.DBAct()->PlanID(), HarborPlanID);
    EXPECT_TRUE(ErrorOf(u"A := Client.Pension;\nClient.PlanID := %1;\nR1 := A.PlanID;"_s.arg(RiversidePlanID))
                    .startsWith(u"Invalid object reference"_s));

    // A plan the library does not know leaves the person without an account.
    Run(u"Client.PlanID := 999;\nR1 := Client.Pension = nil;\nR2 := Client.PensionActType;"_s);
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_EQ(R(2).ToInt(), pptNone);
}

TEST_F(RetirePersonLibraries, APlanTypeRoutineDecidesOnlyWhenItSaysSo)
{
    struct Case
    {
        QString Assigned;   // what the routine leaves in aAssigned
        int Type;           // and in aPlanType
        TPensionPlanType Expected;
        bool HasAccount;
    };
    const std::vector<Case> cases{
        // Not assigned: the plan library's type stands, whatever aPlanType says.
        {u"False"_s, pptDC, pptDB, true},
        {u"False"_s, pptNone, pptDB, true},
        {u"True"_s, pptNone, pptNone, false},
        // An ordinal that is no plan type is none.
        {u"True"_s, 7, pptNone, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Assigned.toStdString() + " " + std::to_string(c.Type));
        Client.SetPlanID(-1);
        s.SetSourceCode(u"var Calls, SeenID, SeenSender;\n"
                        "procedure PlanTypeOf(Sender: TObject; aPlanID: Integer; var aAssigned: Boolean;\n"
                        "  var aPlanType: Integer);\nbegin\n  Calls := Calls + 1;\n  SeenID := aPlanID;\n"
                        "  SeenSender := Sender = Client;\n  aAssigned := %1;\n  aPlanType := %2;\nend;\n"
                        "begin\n  Calls := 0;\nend."_s.arg(c.Assigned)
                            .arg(c.Type));
        ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
        s.Execute();
        TatRetirePersonDispatcher dispatcher(s, u"PlanTypeOf"_s);
        Client.SetOnGetPensionPlanType(dispatcher.GetPensionPlanTypeHandler());
        Client.SetPlanID(RiversidePlanID);
        Client.SetOnGetPensionPlanType({});
        EXPECT_EQ(s.GetVariable(u"Calls"_s).ToInt(), 1);
        EXPECT_EQ(s.GetVariable(u"SeenID"_s).ToInt(), RiversidePlanID);
        EXPECT_TRUE(s.GetVariable(u"SeenSender"_s).ToBool());
        EXPECT_EQ(Client.PensionActType(), c.Expected);
        EXPECT_EQ(Client.PensionAct() != nullptr, c.HasAccount);
    }
}

TEST_F(RetirePersonLibraries, APensionAccountRoutineIsAskedOnceAndMaySupplyTheAccount)
{
    for (const bool supply : {true, false})
    {
        SCOPED_TRACE(supply);
        Client.SetPlanID(-1);
        s.SetSourceCode(
            u"var Calls, SeenType, Made;\n"
            "procedure SupplyAct(Sender: TObject; aPlanID: Integer; aPlanType: Integer;\n"
            "  var aPensionPlan: TPensionAccount);\nbegin\n  Calls := Calls + 1;\n"
            "  SeenType := aPlanType;\n  aPlanType := 0;\n  if %1 then\n  begin\n"
            "    Made := TDBAccount.Create(Sender.ActMgr, Sender);\n    aPensionPlan := Made;\n"
            "  end;\nend;\nbegin\n  Calls := 0;\n  Made := nil;\nend."_s.arg(supply ? u"True"_s : u"False"_s));
        ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
        s.Execute();
        TatRetirePersonDispatcher dispatcher(s, u"SupplyAct"_s);
        Client.SetOnGetPensionAct(dispatcher.GetPensionActHandler());
        Client.SetPlanID(RiversidePlanID);
        Client.SetOnGetPensionAct({});

        EXPECT_EQ(s.GetVariable(u"Calls"_s).ToInt(), 1);
        EXPECT_EQ(s.GetVariable(u"SeenType"_s).ToInt(), pptDB);
        EXPECT_EQ(Client.PensionActType(), pptDB);
        ASSERT_NE(Client.DBAct(), nullptr);
        const script::ScriptObjectEntry* made = script::ScriptObjects::Lookup(s.GetVariable(u"Made"_s).AsObject());
        if (supply)
        {
            // The person owns the supplied account as it is: no plan was
            // given to it, and the script may no longer free it.
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->Object, static_cast<void*>(Client.DBAct()));
            EXPECT_EQ(Client.DBAct()->Plan(), nullptr);
            EXPECT_FALSE(made->Deleter);
        }
        else
        {
            // Nothing supplied: the person's own account with the plan.
            EXPECT_EQ(made, nullptr);
            ASSERT_NE(Client.DBAct()->Plan(), nullptr);
            EXPECT_EQ(Client.DBAct()->PlanID(), RiversidePlanID);
        }
    }
}

TEST_F(RetirePersonLibraries, APensionAccountRoutineCannotHandOverAnotherOwnersAccount)
{
    Spouse.SetPlanID(HarborPlanID);
    ASSERT_NE(Spouse.PensionAct(), nullptr);
    s.AddObject(u"Other"_s, Spouse.PensionAct(), u"TDBAccount"_s);
    s.SetSourceCode(u"procedure SupplyAct(Sender: TObject; aPlanID: Integer; aPlanType: Integer;\n"
                    "  var aPensionPlan: TPensionAccount);\nbegin\n  aPensionPlan := Other;\nend;\n"
                    "begin\nend."_s);
    ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
    TatRetirePersonDispatcher dispatcher(s, u"SupplyAct"_s);
    Client.SetOnGetPensionAct(dispatcher.GetPensionActHandler());
    try
    {
        Client.SetPlanID(RiversidePlanID);
        ADD_FAILURE() << "the spouse's account was taken";
    }
    catch (const script::EScriptError& e)
    {
        EXPECT_TRUE(e.Message().contains(u"another owner"_s)) << e.Message().toStdString();
    }
    Client.SetOnGetPensionAct({});
    EXPECT_EQ(Client.PensionAct(), nullptr);
    ASSERT_NE(Spouse.PensionAct(), nullptr);
    EXPECT_EQ(Spouse.PensionAct()->PlanID(), HarborPlanID);
}

TEST_F(RetirePersonLibraries, StartAgeDescriptionByStartMethod)
{
    struct Case
    {
        QString Settings;
        QString Expected;
    };
    // Born 14 March 1965: full retirement age 67; retires at 65.
    const std::vector<Case> cases{
        {u"SS.StartMethod := sssmNone"_s, u"N/A"_s},
        {u"SS.StartMethod := 4"_s, u"N/A"_s},
        {u"SS.StartMethod := sssmManualAge; SS.ManualStartAge := 66"_s, u"66y"_s},
        {u"SS.StartMethod := sssmNoPenalty"_s, u"Age No Penalty Occurs (67y)"_s},
        {u"SS.StartMethod := sssmRetireAge"_s, u"Retirement or 62 (Latter of) (65y)"_s},
    };
    for (const Case& c : cases)
    {
        Run(u"A := Client.SocialSecurity;\n"_s + QString(c.Settings).replace(u"SS."_s, u"A."_s) +
            u";\nR1 := A.StartAgeDescrip;\nR2 := A.StartMethod;\nR3 := A.FRA;"_s);
        EXPECT_EQ(R(1).ToString().toStdString(), c.Expected.toStdString()) << c.Settings.toStdString();
        EXPECT_EQ(R(2).ToInt(), Client.SocialSecurity().StartMethod());
        EXPECT_DOUBLE_EQ(R(3).ToDouble(), 67);
    }
}

TEST_F(RetirePersonLibraries, SocialSecurityResultsAreCalculatedWhenRead)
{
    TSocialSecurityAct& ss = Client.SocialSecurity();
    Run(u"A := Client.SocialSecurity;\nA.StartMethod := sssmRetireAge;\nA.ValueMethod := ssvmManualRetirement;\n"
        "A.ManualValue := 2100;\nA.PercentTaxable := 85;\nR1 := A.InitialValue;\nR2 := A.SSStartAge;\n"
        "R3 := A.StartDate;\nR4 := A.GetSupportsTransferWithdrawals;\nR5 := A.AllowReRequest;\n"
        "R6 := TSocialSecurityAct.RetireAccountType;\nB := A.RetireAccountType;"_s);
    // Never calculated before the script read them: read after calculating.
    EXPECT_GT(R(1).ToCurrency(), Currency());
    EXPECT_EQ(R(1).ToCurrency(), ss.InitialValue());
    // Retiring at the end of March 2030.
    EXPECT_DOUBLE_EQ(R(2).ToDouble(), ss.SSStartAge());
    EXPECT_GT(R(2).ToDouble(), 65);
    EXPECT_LT(R(2).ToDouble(), 65.1);
    EXPECT_DOUBLE_EQ(R(3).ToDouble(), ss.StartDate());
    EXPECT_GT(R(3).ToDouble(), EncodeDate(2030, 3, 1));
    EXPECT_FALSE(R(4).ToBool());
    EXPECT_FALSE(R(5).ToBool());
    // ratSS, the first account type.
    EXPECT_EQ(R(6).ToInt(), 0);
    EXPECT_EQ(s.GetVariable(u"B"_s).ToInt(), 0);
    EXPECT_EQ(ss.ManualValue(), Currency(2100));
    EXPECT_DOUBLE_EQ(ss.TaxableFraction(), 0.85);

    // A write within the tolerance is no change: the account stays calculated.
    ASSERT_FALSE(ss.GetDirty());
    Run(u"A := Client.SocialSecurity;\nA.ManualValue := 2100.005;\nA.PercentTaxable := 85.00005;"_s);
    EXPECT_FALSE(ss.GetDirty());
    Run(u"A := Client.SocialSecurity;\nA.PercentTaxable := 80;"_s);
    EXPECT_TRUE(ss.GetDirty());
}

TEST_F(RetirePersonLibraries, APersonAScriptMakesComesWithItsSocialSecurityAccount)
{
    // A spouse of no household: its account starts from the account's
    // defaults, and goes when the script frees the person.
    const QString make = u"A := TRetirePerson.Create(nil, 1, nil);\nB := A.SocialSecurity;\n"_s;
    Run(make + u"R1 := (A is TRetirePerson) and (A.ClientSpouse = 1);\nR2 := B.ActID;\n"
               "R3 := (B.SubstantialEarningYears = sswep30) and (B.NumIncomeYears = ssniy35OrMore);\n"
               "R4 := (B.PercentOfCalcValue = 100) and (B.PercentTaxable = 100) and (B.PreRetirePercentCOLA = 100);\n"
               "R5 := B.SubjectToWEP;\nR6 := B.StartAgeDescrip;\nA.Free;"_s);
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_EQ(R(2).ToInt(), 1);
    EXPECT_TRUE(R(3).ToBool());
    EXPECT_TRUE(R(4).ToBool());
    EXPECT_FALSE(R(5).ToBool());
    EXPECT_EQ(R(6).ToString().toStdString(), "N/A");
    EXPECT_TRUE(ErrorOf(make + u"A.Free;\nR1 := B.ActID;"_s).startsWith(u"Invalid object reference"_s));
}

TEST_F(RetirePersonLibraries, APlanScriptReadsItsOwnPersonAsPerson)
{
    // The plan's first hook writes what it reads of "Person" into the
    // account's notations.
    const QString hook = u"procedure Calculate;\r\nbegin\r\n"
                         "  Account.AddCustomNotation(9001, FloatToStr(Person.CurrentYOS));\r\n"
                         "  Account.AddCustomNotation(9002, FloatToStr(Person.SocialSecurity.FRA));\r\n"
                         "  Account.AddCustomNotation(9003, IntToStr(Person.ClientSpouse));\r\n"
                         "end;\r\n\r\nbegin\r\nend."_s;
    const auto notation = [](const TPensionAccount& aAct, int aID) {
        for (const TPensionAccount::TNotation& n : aAct.Notations())
            if (n.ID == aID)
                return n.Text.toStdString();
        return std::string("(none)");
    };
    // An account of the spouse's: its plan scripts see the spouse.
    TDBAccount act(&Mgr, &Spouse);
    act.SetPlan(PersonLibMakePlan(RiversidePlanID, PersonLibPlanText(u"Riverside"_s, {{cpcBeginCalculate, hook}})));
    act.Initialize();
    s.AddObject(u"Act"_s, static_cast<TPensionAccount*>(&act), u"TDBAccount"_s);
    act.Calculate();
    ASSERT_TRUE(act.ScriptErrors().isEmpty()) << act.ScriptErrors().join(u'\n').toStdString();
    EXPECT_EQ(notation(act, 9003), "1");
    EXPECT_LT(QString::fromStdString(notation(act, 9001)).toDouble(), 0.01);

    // Prepared for the client by a script, they see the client: hired
    // 1 January 2000, born 1965 (full retirement age 67).
    Run(u"Client.PrepareScripts(Act);"_s);
    act.Calculate();
    ASSERT_TRUE(act.ScriptErrors().isEmpty()) << act.ScriptErrors().join(u'\n').toStdString();
    EXPECT_EQ(notation(act, 9003), "0");
    const double yos = QString::fromStdString(notation(act, 9001)).toDouble();
    EXPECT_GT(yos, 26.4);
    EXPECT_LT(yos, 26.5);
    EXPECT_NEAR(yos, Client.CurrentYOS(), 1e-9);
    EXPECT_EQ(notation(act, 9002), "67");

    // Without an account only the person's notice goes out.
    int notices = 0;
    Client.SetOnPrepareScripts([&notices](TRetirePerson*) { ++notices; });
    Run(u"Client.PrepareScripts(nil);"_s);
    Client.SetOnPrepareScripts({});
    EXPECT_EQ(notices, 1);
    pension_account_binding::ForgetAccount(act);
}
