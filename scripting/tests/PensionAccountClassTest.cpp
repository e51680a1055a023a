// The pension account library: what plan scripts read and set on a
// defined-benefit account of a projection, on its options and on its parts,
// and what they may not set outside a calculation.
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActISSCrediting.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBCOLAConfig.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/accounts/PensionMonthlyValues.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_PensionAccountClass.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionTypes.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_RetireBaseClass.h"
#include "scripting/tests/PensionScriptFixture.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

TDateTime D(int aYear, int aMonth, int aDay)
{
    return EncodeDate(aYear, aMonth, aDay);
}

// The name under which the account's plan scripts reach the account.
const QString HookAccount = u"Account"_s;

// A final-pay plan crediting 2 % a year of service, normal retirement at
// 65, one survivor option; aOptionScript is the survivor option's script
// and aHookScripts the plan's scripts by hook.
QString PlanText(const QString& aOptionScript, const std::vector<std::pair<int, QString>>& aHookScripts)
{
    QString text = u"[Main]\r\nPlanType=1\r\nPlanName=Riverside Works Pension\r\n"
                   "[Crediting]\r\nVERSION=1\r\n"
                   "[CreditingMethod_0]\r\nYears=3\r\nMaxPercent=100\r\nMethod=3\r\nCount=1\r\n"
                   "[CreditingMethod_0A]\r\nYear=99\r\nCrediting=2\r\n"
                   "[COLA]\r\n[COLAReqs]\r\nMethod=0\r\nCount=0\r\n"
                   "[NormalRequire]\r\nCount=1\r\n[NormalRequire0]\r\nAge=65\r\nYOS=5\r\n"
                   "[EarlyRequire]\r\nAllow=0\r\nCount=0\r\n[EarlyPenalty]\r\nMethod=0\r\n"
                   "[Options]\r\nCalcBasedOnPercentOfPrimary=1\r\nCount=1\r\n"
                   "[PrimaryOption]\r\nName=Single Life\r\n"
                   "[Option1]\r\nName=Joint 50\r\nSpousePercent=50\r\nEditSpousePercent=1\r\n"
                   "MinSpousePercent=50\r\nMaxSpousePercent=75\r\n"_s;
    if (!aOptionScript.isEmpty())
        text += u"OptionScripted=1\r\nTMSScript="_s + EncodeINIValue(aOptionScript) + u"\r\n"_s;
    text += u"[CustomCalcs]\r\nCount=%1\r\n"_s.arg(aHookScripts.size());
    for (std::size_t i = 0; i < aHookScripts.size(); ++i)
        text += u"[CustomCalcs%1]\r\nCalcType=%2\r\nTMSScript=%3\r\n"_s.arg(i)
                    .arg(aHookScripts[i].first)
                    .arg(EncodeINIValue(aHookScripts[i].second));
    return text;
}

std::unique_ptr<TPensionPlan> MakePlan(int aID, const QString& aText)
{
    TMemIniFile ini;
    ini.SetText(aText);
    TPensionFactory factory;
    return factory.CreatePension(aID, ini);
}

// Today is 15 June 2026; the client, born 14 March 1965 and hired
// 1 January 2000, earns 6,000 a month and retires at 65; the spouse was
// born 1 August 1967.
class PensionAccountClassScript : public PensionScriptFixture
{
protected:
    // The account with the plan of aText, initialised; scripts reach it as
    // "Act".
    TDBAccount& Account(const QString& aText = PlanText({}, {}))
    {
        FAccount = std::make_unique<TDBAccount>(&Mgr, &Client);
        FAccount->SetPlan(MakePlan(4711, aText));
        FAccount->Initialize();
        Host(u"Act"_s, FAccount.get(), u"TDBAccount"_s);
        return *FAccount;
    }

private:
    std::unique_ptr<TDBAccount> FAccount;
};

}   // namespace

TEST_F(PensionAccountClassScript, EveryClassHasTheMembersScriptsUse)
{
    struct Case
    {
        QString Class;
        QStringList Properties;
        QStringList Methods;
    };
    const std::vector<Case> cases{
        {u"TPensionMonthlyValues"_s, {u"Date"_s, u"ClientsAge"_s, u"SpousesAge"_s, u"Income"_s}, {}},
        {u"TPensionMonthlyValuesList"_s, {u"TotalIncome"_s}, {u"Add"_s, u"ItemByDate"_s, u"IncomeThroughDate"_s}},
        {u"TPensionComparison"_s, {u"ID"_s, u"Category"_s, u"Title"_s, u"Value"_s}, {u"UpdateValues"_s, u"Assign"_s}},
        {u"TPensionComparisons"_s, {}, {u"Assign"_s, u"Add"_s, u"ByID"_s}},
        {u"TPensionAccount"_s,
         {u"ScriptErrors"_s, u"ElectivePercent rw"_s, u"Notations"_s, u"ScriptedYOSEndDate rw"_s, u"Comparisons"_s,
          u"AltActName"_s, u"AllowDateYOSMethod"_s, u"Plan rw"_s, u"PlanType"_s, u"PlanID"_s, u"CustomPlanName rw"_s,
          u"Custom"_s, u"HasCustomPrompts"_s, u"IsCustomPlan"_s, u"RetireYOSAdjust"_s, u"CurrYOSAdjust"_s,
          u"RunningScript"_s},
         {u"RetireAccountType"_s, u"Create"_s, u"Calculate"_s, u"ClearCustomization"_s, u"Initialize"_s,
          u"DeleteNotation"_s, u"AddCustomNotation"_s, u"Update"_s, u"SaveCustomValuesToStream"_s,
          u"LoadCustomValuesFromStream"_s}},
        {u"TPensionAccounts"_s, {}, {u"Create"_s}},
        {u"TDBActBaseOption"_s,
         {u"ScriptError"_s,
          u"PlanOption"_s,
          u"OptionID"_s,
          u"Name"_s,
          u"ShortName"_s,
          u"Description"_s,
          u"DescriptionTxt"_s,
          u"PreDivorceReductMonthlyValue rw"_s,
          u"HasDivorceReduction"_s,
          u"MonthlyDivorceReduct"_s,
          u"MonthlyValue rw"_s,
          u"PercentOfPrimary rw"_s,
          u"AnnualValue rw"_s,
          u"IsHighestMonthlyValue"_s,
          u"ClientValue rw"_s,
          u"ClientPercent rw"_s,
          u"ClientValuePopsUpToPrimary"_s,
          u"SpousePercent"_s,
          u"SpousePercentCustomized"_s,
          u"CalcSpouseDollar"_s,
          u"CalcSpousePercent"_s,
          u"SpouseValue"_s,
          u"Customized"_s,
          u"MonthlyCost"_s,
          u"Visible"_s,
          u"MonthlyValues"_s,
          u"CustomizedValues"_s,
          u"AnnualIncomes"_s,
          u"IsPrimary"_s,
          u"IsPopup"_s,
          u"HasMinActDist"_s,
          u"MinActDist rw"_s,
          u"TotalRetireDist"_s},
         {u"Assign"_s, u"ClearCustomization"_s, u"IniScirpting"_s, u"GetClientValueFromBothValue"_s,
          u"GetSpouseValueFromBothValue"_s, u"SetSpousePercent"_s, u"SetSpouseDollar"_s, u"ClientPercentStr"_s,
          u"SpousePercentStr"_s, u"MonthlyIncome"_s, u"ResetRequests"_s, u"UpdateAnnualValues"_s,
          u"IncreaseActTotalDist"_s}},
        {u"TDBActBaseOptions"_s,
         {u"ByName"_s, u"ByID"_s, u"Customized"_s, u"VisibleCount"_s, u"VisibleOptions"_s,
          u"PercentCreditingRequired rw"_s},
         {u"Create"_s, u"Add"_s, u"GetIndexByName"_s, u"IndexByID"_s, u"IndexByFullName"_s, u"GetIdxFromVisibleIdx"_s,
          u"GetVisibleIdxIdx"_s, u"RunningScript"_s, u"HasHiddenOptions"_s}},
        {u"TDBActPrimaryOption"_s, {u"SpouseHasPercent"_s, u"GuaranteeCount"_s}, {}},
        {u"TDBActOption"_s,
         {u"PlanOption"_s, u"OptionTableMsg"_s, u"OptionTableClientAge"_s, u"OptionTableSpouseAge"_s},
         {u"Create"_s, u"ClearCustomization"_s}},
        {u"TDBEarlyRetire"_s,
         {u"IsEarly rw"_s, u"RetireAllowed rw"_s, u"PenaltyPercent rw"_s, u"PenaltyValue rw"_s, u"MonthsEarly rw"_s,
          u"Descrip"_s},
         {u"Create"_s, u"Calculate"_s, u"Assign"_s, u"BeforeCalc"_s}},
        {u"TDBActISSCrediting"_s,
         {u"YOS"_s, u"SSIL rw"_s, u"FactoredSSIL"_s, u"BelowIncome"_s, u"BelowPercent rw"_s, u"CreditingFactorBelow"_s,
          u"BelowValue"_s, u"AboveIncome"_s, u"AbovePercent rw"_s, u"CreditingFactorAbove"_s, u"AboveValue"_s,
          u"TotalValue rw"_s, u"FinalAvgSSIL"_s, u"SSILForYear"_s, u"SSILForRetirement"_s},
         {u"Create"_s, u"Assign"_s, u"Calculate"_s}},
        {u"TDBCOLAConfig"_s,
         {u"ReportDescription"_s, u"OverrideCOLA rw"_s, u"Method rw"_s, u"Frequency rw"_s, u"MaxCOLA rw"_s,
          u"EffectiveMaxCOLA"_s, u"PercentOfCOLA rw"_s, u"EffectivePercentOfCOLA"_s, u"FixedRate rw"_s,
          u"EffectiveFixedRate"_s},
         {u"Assign"_s}},
        {u"TDBActDeferredRetireData"_s,
         {u"Election rw"_s, u"Method rw"_s, u"SeparationStartAge rw"_s, u"SeparationStartMonth rw"_s,
          u"SeparationStartDate rw"_s, u"DelayStartAge rw"_s, u"DelayStartMonth rw"_s, u"DelayStartDate rw"_s},
         {u"Create"_s, u"Assign"_s}},
        {u"TDBActDeferredRetire"_s,
         {u"Data"_s, u"DelayDate"_s, u"DelayAge"_s, u"DelaySpousesAge"_s, u"SeparationDate"_s, u"SeparationAge"_s,
          u"SeparationSpousesAge"_s},
         {u"Assign"_s}},
        {u"TDBReduceAccount"_s,
         {u"Active rw"_s, u"Text rw"_s, u"Value rw"_s, u"Visible"_s},
         {u"Create"_s, u"Assign"_s, u"Reset"_s}},
        {u"TDBAccount"_s,
         {u"CashActs"_s,
          u"Loading"_s,
          u"COLA"_s,
          u"COLAStartDate rw"_s,
          u"DelayedStartDate"_s,
          u"CreditingYOS"_s,
          u"ManualCrediting"_s,
          u"ActiveCreditingMethod"_s,
          u"ScriptDelayedStartDate rw"_s,
          u"DivorceReduceMethod rw"_s,
          u"DivorceReduceDollar rw"_s,
          u"DivorceReducePercent rw"_s,
          u"DeferredRetire"_s,
          u"RetireCOLADescrip"_s,
          u"QualifyingYOS"_s,
          u"QualifyingYOSThrough"_s,
          u"Crediting"_s,
          u"ReductionPrompt"_s,
          u"DBPlan"_s,
          u"FASDate"_s,
          u"BenefitStartDate"_s,
          u"BenefitStartAge"_s,
          u"BenefitStartSpouseAge"_s,
          u"BenefitStartYear"_s,
          u"SeparationDate"_s,
          u"SeparationAge"_s,
          u"SeparationSpouseAge"_s,
          u"SeparationYear"_s,
          u"SurvivorBenefitClientAge"_s,
          u"SurvivorBenefitSpouseAge"_s,
          u"SurvivorBenefitElectionDate"_s,
          u"RetirePenaltyAge"_s,
          u"PrimaryOption"_s,
          u"Options"_s,
          u"ActiveOptionVisibleIdx rw"_s,
          u"ActiveOptionIdx rw"_s,
          u"ActiveOption rw"_s,
          u"ActiveOptionID rw"_s,
          u"ActiveOptionName rw"_s,
          u"SSIL"_s,
          u"RetireAllowed"_s,
          u"CustomizedPrimaryOption"_s,
          u"OptionsCustomized"_s,
          u"SSOffsetValue rw"_s,
          u"SSOffsetAge rw"_s,
          u"SSOffsetLivingStatusSet rw"_s,
          u"PensionAdjAge rw"_s,
          u"PensionAdjValue rw"_s,
          u"CalcFAS"_s,
          u"FAS rw"_s,
          u"FASCalc"_s,
          u"FASExact rw"_s,
          u"FASSimple rw"_s,
          u"FASManual rw"_s,
          u"MinMonthlyValue rw"_s,
          u"HasCOLA"_s,
          u"FASMethod rw"_s,
          u"EarlyRetire"_s,
          u"CashAct"_s,
          u"AddCreditingYOS rw"_s,
          u"AddQualifyingYOS rw"_s,
          u"AddFunds rw"_s,
          u"PrePenaltyValue rw"_s,
          u"AverageCrediting"_s,
          u"MaxPercentCreditingUsed rw"_s,
          u"CreditingValue rw"_s,
          u"FinalYearCrediting rw"_s,
          u"AnnualCrediting rw"_s,
          u"UseAnnualCrediting rw"_s,
          u"AlwaysConsiderSpouseAlive rw"_s,
          u"HasCreditingNote"_s,
          u"CreditingNote rw"_s},
         {u"Create"_s, u"Invalidate"_s, u"Calculate"_s, u"Initialize"_s, u"ResetRequests"_s, u"GetMonthlyIncome"_s,
          u"GetLifetimeIncome"_s, u"GetClientIncomeThroughDate"_s, u"ClearCustomization"_s, u"CalcAltOptions"_s,
          u"AllowReRequest"_s, u"CalcFASSimple"_s, u"CalcFASExact"_s, u"CalcEarliestRetire"_s,
          u"SaveCustomValuesToStream"_s, u"LoadCustomValuesFromStream"_s, u"GetOptionList"_s, u"GetCashActs"_s}},
        {u"TDBAccountList"_s, {}, {}},
    };
    for (const Case& c : cases)
    {
        const script::TatClass* cls = s.FindClass(c.Class);
        ASSERT_NE(cls, nullptr) << c.Class.toStdString();
        ExpectMembers(*cls, c.Properties, c.Methods);
    }
}

TEST_F(PensionAccountClassScript, MonthlyValuesAreLookedUpByDateAndSummedThroughADate)
{
    TPensionMonthlyValuesList rows;
    for (const TDateTime date : {D(2031, 1, 31), D(2031, 2, 28), D(2031, 3, 31)})
        rows.Add(0, false, date, 65.9, 63.2, Currency(1000));
    Host(u"L"_s, &rows, u"TPensionMonthlyValuesList"_s);
    struct Case
    {
        TDateTime Date;
        double Through;   // IncomeThroughDate
        int Found;        // the row ItemByDate gives, -1 for nil
    };
    const std::vector<Case> cases{
        {D(2031, 1, 1), 0, -1},     {D(2031, 1, 31), 1000, 0}, {D(2031, 2, 15), 1000, -1},  {D(2031, 2, 28), 2000, 1},
        {D(2031, 3, 30), 2000, -1}, {D(2031, 3, 31), 3000, 2}, {D(2031, 12, 31), 3000, -1},
    };
    for (const Case& c : cases)
    {
        s.SetSourceCode(
            u"var R1, R2, R3, A;\nbegin\n  R1 := L.IncomeThroughDate(%1);\n  A := L.ItemByDate(%1);\n"
            "  R2 := A <> nil;\n  R3 := L.TotalIncome;\n  if R2 then R3 := A.Date;\nend."_s.arg(c.Date, 0, 'f', 1));
        ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
        s.Execute();
        const QString date = DateToStr(c.Date);
        EXPECT_DOUBLE_EQ(R(1).ToDouble(), c.Through) << date.toStdString();
        EXPECT_EQ(R(2).ToBool(), c.Found >= 0) << date.toStdString();
        if (c.Found >= 0)
            EXPECT_DOUBLE_EQ(R(3).ToDouble(), rows.Items(c.Found)->Date()) << date.toStdString();
        else
            EXPECT_DOUBLE_EQ(R(3).ToDouble(), 3000) << date.toStdString();
    }
    script::ScriptObjects::Unregister(rows.Items(0));
    script::ScriptObjects::Unregister(rows.Items(1));
    script::ScriptObjects::Unregister(rows.Items(2));
}

TEST_F(PensionAccountClassScript, ComparisonRowsKeepOneRowPerID)
{
    TDBAccount& act = Account();
    Run(u"  Act.Comparisons.Add(7, 'Income', 'At 62', '1,000');\n"
        "  A := Act.Comparisons.Add(7, 'Income', 'At 65', '1,250');\n"
        "  R1 := A.Title;\n  R2 := Act.Comparisons.ByID(7).Value;\n  R3 := Act.Comparisons.ByID(8) = nil;\n"
        "  A.UpdateValues('Options', 'J&S', '900');\n  R4 := A.ID;"_s);
    ASSERT_EQ(act.Comparisons().Count(), 1);
    EXPECT_EQ(R(1).ToString(), u"At 65"_s);
    EXPECT_EQ(R(2).ToString(), u"1,250"_s);
    EXPECT_TRUE(R(3).ToBool());
    EXPECT_EQ(R(4).ToInt(), 7);
    EXPECT_EQ(act.Comparisons().Items(0)->Category(), u"Options"_s);
    EXPECT_EQ(act.Comparisons().Items(0)->Value(), u"900"_s);
}

TEST_F(PensionAccountClassScript, NotationsReachScriptsAsAStringList)
{
    TDBAccount& act = Account();
    Run(u"  Act.AddCustomNotation(4000, 'first');\n  Act.AddCustomNotation(4001, 'other');\n"
        "  Act.AddCustomNotation(4000, 'second');\n  R1 := Act.Notations.Count;\n  R2 := Act.Notations[1];\n"
        "  Act.DeleteNotation(4001);\n  R3 := Act.Notations.Text;"_s);
    EXPECT_EQ(R(1).ToInt(), 2);
    EXPECT_EQ(R(2).ToString(), u"second"_s);
    EXPECT_EQ(R(3).ToString().trimmed(), u"second"_s);
    EXPECT_TRUE(act.HasNotation(4000));
    EXPECT_FALSE(act.HasNotation(4001));
}

TEST_F(PensionAccountClassScript, AnAccountWithoutAPlanHasNoPlanID)
{
    TDBAccount bare(&Mgr, &Client);
    Host(u"Bare"_s, &bare, u"TDBAccount"_s);
    Run(u"  R1 := Bare.PlanID;\n  R2 := Bare.IsCustomPlan;\n  R3 := Bare.Plan = nil;"_s);
    EXPECT_EQ(R(1).ToInt(), -1);
    EXPECT_FALSE(R(2).ToBool());
    EXPECT_TRUE(R(3).ToBool());
}

TEST_F(PensionAccountClassScript, ClassMethodsAnswerForTheClassTheScriptNames)
{
    Host(u"Mgr"_s, &Mgr, u"TRetireActMgr"_s);
    Host(u"Person"_s, static_cast<TRetirePersonBase*>(&Client), u"TRetirePersonBase"_s);
    Run(u"  R1 := TDBAccount.RetireAccountType;\n  R2 := TPensionAccount.RetireAccountType;\n"
        "  A := TDBAccount.Create(Mgr, Person);\n  R3 := A.PlanType;\n  R4 := A is TDBAccount;\n"
        "  R5 := Mgr.IsValidAct(A);"_s);
    EXPECT_EQ(R(1).ToInt(), ratPension);
    EXPECT_EQ(R(2).ToInt(), ratPension);
    EXPECT_EQ(R(3).ToInt(), pptDB);
    EXPECT_TRUE(R(4).ToBool());
    EXPECT_TRUE(R(5).ToBool());
    // The account belongs to the script that made it: freeing it takes it
    // off the manager.
    const script::ScriptObjectEntry* made = script::ScriptObjects::Lookup(s.GetVariable(u"A"_s).AsObject());
    ASSERT_NE(made, nullptr);
    auto* act = static_cast<TDBAccount*>(made->Object);
    Host(u"Made"_s, act, u"TDBAccount"_s);
    Run(u"  Made.Free;"_s);
    EXPECT_FALSE(Mgr.IsValidAct(act));
    // The base class makes no accounts of its own.
    EXPECT_TRUE(ErrorOf(u"  A := TPensionAccount.Create(nil, nil);"_s).startsWith(u"Abstract Error"_s));
}

// A person a plan script reached is freed and another made at its address
// (the allocator hands freed memory out again at once outside the
// sanitizers): the new person handed on as its base class is the person
// scripts take, not the freed one's class.
TEST_F(PensionAccountClassScript, APersonMadeWhereAFreedOneLivedIsTakenAsAPerson)
{
    alignas(TRetirePerson) unsigned char storage[sizeof(TRetirePerson)];
    auto* first = new (storage) TRetirePerson(&Mgr, &Life, csSpouse);
    // As a pension account hands its person to the plan's scripts.
    script::ScriptObjects::Register(first, u"TRetirePerson"_s);
    first->~TRetirePerson();
    auto* second = new (storage) TRetirePerson(&Mgr, &Life, csSpouse);
    Host(u"Mgr"_s, &Mgr, u"TRetireActMgr"_s);
    Host(u"Person"_s, static_cast<TRetirePersonBase*>(second), u"TRetirePersonBase"_s);
    Run(u"  A := TDBAccount.Create(Mgr, Person);\n  R1 := Mgr.IsValidAct(A);\n  R2 := A.Person = Person;\n  A.Free;"_s);
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_TRUE(R(2).ToBool());
    second->~TRetirePerson();
    EXPECT_EQ(script::ScriptObjects::Find(storage), 0) << "a freed person leaves no entry behind";
}

namespace {

// The survivor option's script: the plan's survivor factor is 87.5 % of
// the primary benefit.
const QString OptionScript = u"procedure CalcPercentOfPrimary;\r\nbegin\r\n  Option.PercentOfPrimary := 87.5;\r\n"
                             "end;\r\n\r\nbegin\r\nend."_s;

}   // namespace

TEST_F(PensionAccountClassScript, AnOptionScriptSetsThePercentOfPrimary)
{
    TDBAccount& act = Account(PlanText(OptionScript, {}));
    act.Calculate();
    ASSERT_EQ(act.Options().Count(), 2);
    TDBActBaseOption& joint = *act.Options().Items(1);
    const Currency primary = act.Options().Items(0)->MonthlyValue();
    ASSERT_GT(primary, Currency());
    EXPECT_DOUBLE_EQ(joint.PercentOfPrimary(), 87.5);
    EXPECT_EQ(joint.MonthlyValue(), Currency(RoundMoney(primary.ToDouble() * 0.875)));
    // Set by the plan's script, not entered by the agent.
    EXPECT_FALSE(joint.Customized());
    // Scripts read what the option script set.
    Run(u"  R1 := Act.Options.ByID(1).PercentOfPrimary;\n  R2 := Act.Options.ByName('joint 50', True).MonthlyCost;"_s);
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), 87.5);
    EXPECT_EQ(R(2).ToCurrency(), primary - joint.MonthlyValue());
}

TEST_F(PensionAccountClassScript, ACreditingScriptSetsTheAnnualCrediting)
{
    struct Case
    {
        QString Assigned;
        double Stored;
    };
    for (const Case& c : {Case{u"30"_s, 30}, Case{u"-5"_s, 0}})
    {
        const QString script =
            u"procedure Calculate;\r\nbegin\r\n  %1.UseAnnualCrediting := True;\r\n"
            "  %1.AnnualCrediting := %2;\r\nend;\r\n\r\nbegin\r\nend."_s.arg(HookAccount, c.Assigned);
        TDBAccount& act = Account(PlanText({}, {{cpcAfterCrediting, script}}));
        act.Calculate();
        EXPECT_TRUE(act.ScriptErrors().isEmpty()) << act.ScriptErrors().join(u'\n').toStdString();
        EXPECT_TRUE(act.UseAnnualCrediting()) << c.Assigned.toStdString();
        EXPECT_DOUBLE_EQ(act.AnnualCrediting(), c.Stored) << c.Assigned.toStdString();
    }
}

TEST_F(PensionAccountClassScript, ValuesOnlyACalculationMaySetAreRefusedOutsideIt)
{
    TDBAccount& act = Account(PlanText(OptionScript, {}));
    act.Calculate();
    TDBActBaseOption& joint = *act.Options().Items(1);
    struct Case
    {
        QString Statement;
        QString Message;
        std::function<double()> Stored;
    };
    const std::vector<Case> cases{
        {u"Act.AnnualCrediting := 3"_s, u"Unable to set AnnualCrediting.  Value not assignable."_s,
         [&] { return act.AnnualCrediting(); }},
        {u"Act.UseAnnualCrediting := True"_s, u"Unable to set UseAnnualCrediting.  Value not assignable."_s,
         [&] { return act.UseAnnualCrediting() ? 1.0 : 0.0; }},
        {u"Act.FASExact := 1000"_s, u"Access to SetFASExact denied. Value can only be set in scripting."_s,
         [&] { return act.FASExact().ToDouble(); }},
        {u"Act.FASSimple := 1000"_s, u"Access to SetFASSimple denied. Value can only be set in scripting."_s,
         [&] { return act.FASSimple().ToDouble(); }},
        {u"Act.FinalYearCrediting := 2"_s,
         u"Access to SetFinalYearCrediting denied. Value can only be set in scripting."_s,
         [&] { return act.FinalYearCrediting(); }},
        {u"Act.EarlyRetire.PenaltyPercent := 5"_s, u"Only able to set value via scripting."_s,
         [&] { return act.EarlyRetire().PenaltyPercent(); }},
        {u"Act.EarlyRetire.MonthsEarly := 12"_s, u"Only able to set value via scripting."_s,
         [&] { return double(act.EarlyRetire().MonthsEarly()); }},
        {u"Act.SSIL.SSIL := 5000"_s, u"Access to SILL denied. Value can only be set in scripting."_s,
         [&] { return act.SSIL().SSIL().ToDouble(); }},
        {u"Act.PrimaryOption.PercentOfPrimary := 90"_s, u"unable to set primary options percent of primary"_s,
         [&] { return act.PrimaryOption()->PercentOfPrimary(); }},
        {u"Act.Options.ByID(1).MinActDist := 25"_s,
         u"Unable to set Option's Minimum Account Distribution value.  Script is not running"_s,
         [&] { return joint.MinActDist().ToDouble(); }},
    };
    for (const Case& c : cases)
    {
        const double before = c.Stored();
        EXPECT_TRUE(ErrorOf(u"  "_s + c.Statement + u";"_s).contains(c.Message))
            << c.Statement.toStdString() << ": " << ErrorOf(u"  "_s + c.Statement + u";"_s).toStdString();
        EXPECT_EQ(c.Stored(), before) << c.Statement.toStdString();
    }
}

TEST_F(PensionAccountClassScript, SpouseLimitsComeBackInTheMessageVariable)
{
    TDBAccount& act = Account(PlanText(OptionScript, {}));
    act.Calculate();
    struct Case
    {
        double Given;
        double Kept;
        QString Message;
    };
    const std::vector<Case> cases{
        {60, 60, QString()},
        {90, 75,
         u"The spouse's percent is above the maximum allowed value of 75%. The percentage has been set to the maximum "
         "value."_s},
        {40, 50,
         u"The spouse's percent is below the minimum allowed value of 50%. The percentage has been set to the minimum "
         "value."_s},
    };
    for (const Case& c : cases)
    {
        Run(u"  M := 'left from before';\n  Act.Options.ByID(1).SetSpousePercent(%1, M);\n"
            "  R1 := Act.Options.ByID(1).SpousePercent;"_s.arg(c.Given));
        EXPECT_EQ(s.GetVariable(u"M"_s).ToString(), c.Message) << c.Given;
        EXPECT_DOUBLE_EQ(R(1).ToDouble(), c.Kept) << c.Given;
    }
}

TEST_F(PensionAccountClassScript, APlanIsTakenOnlyFromTheScriptThatMadeIt)
{
    TDBAccount& act = Account();
    TDBAccount bare(&Mgr, &Client);
    Host(u"Bare"_s, &bare, u"TDBAccount"_s);
    // Another account's plan stays with its owner.
    EXPECT_TRUE(ErrorOf(u"  Bare.Plan := Act.Plan;"_s).contains(u"belongs to another owner"_s));
    EXPECT_EQ(bare.Plan(), nullptr);
    ASSERT_NE(act.Plan(), nullptr);
    // A plan the script made becomes the account's.
    Run(u"  A := TDBPlan.Create;\n  Bare.Plan := A;\n  R1 := Bare.PlanType;\n  R2 := Bare.Plan = A;"_s);
    EXPECT_EQ(R(1).ToInt(), pptDB);
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_NE(bare.Plan(), nullptr);
    // A plan of another kind is refused.
    EXPECT_TRUE(ErrorOf(u"  A := TDCPlan.Create;\n  Act.Plan := A;"_s).contains(u"plan of its own kind"_s));
    // A new plan replaces the options built from the old one: a script's
    // handle to an old option goes stale, and the account reads the new.
    EXPECT_TRUE(ErrorOf(u"  A := Act.Options.ByID(1);\n  Act.Plan := TDBPlan.Create;\n  M := A.Name;"_s)
                    .contains(u"Invalid object reference"_s));
    EXPECT_EQ(act.Options().ByID(1), nullptr);
    act.Calculate();
}

TEST_F(PensionAccountClassScript, PartsKeepWhatScriptsWrite)
{
    TDBAccount& act = Account();
    act.Calculate();
    Run(u"  Act.COLA.FixedRate := 2.5;\n  R1 := Act.COLA.EffectiveFixedRate;\n"
        "  Act.ReductionPrompt.Text := 'Court order';\n  Act.ReductionPrompt.Value := 125.5;\n"
        "  Act.DeferredRetire.Data.DelayStartAge := 67;\n  R2 := Act.DeferredRetire.Data.DelayStartAge;\n"
        "  Act.SSOffsetLivingStatusSet := 5;\n  R3 := Act.SSOffsetLivingStatusSet;"_s);
    EXPECT_DOUBLE_EQ(R(1).ToDouble(), 1.025);
    EXPECT_DOUBLE_EQ(act.COLA().FixedRate(), 2.5);
    // The override's change marks the account out of date.
    EXPECT_TRUE(act.Dirty());
    EXPECT_EQ(act.ReductionPrompt().Text(), u"Court order"_s);
    EXPECT_EQ(act.ReductionPrompt().Value(), Currency(125.5));
    EXPECT_EQ(R(2).ToInt(), 67);
    EXPECT_EQ(act.DeferredRetire().Data().DelayStartAge(), 67);
    EXPECT_EQ(R(3).ToInt(), 5);
    EXPECT_EQ(act.SSOffsetLivingStatusSet().ToMask(), 5u);
}

TEST_F(PensionAccountClassScript, CustomValuesGoThroughTheStreamTheScriptPasses)
{
    TDBAccount& act = Account(PlanText(OptionScript, {}));
    act.Calculate();
    QBuffer saved;
    saved.open(QIODevice::ReadWrite);
    Host(u"S"_s, static_cast<QIODevice*>(&saved), u"TMemoryStream"_s);
    Run(u"  Act.ActiveOptionID := 1;\n  Act.SaveCustomValuesToStream(S);"_s);
    EXPECT_TRUE(saved.data().contains("VERSION=1")) << saved.data().toStdString();
    EXPECT_TRUE(saved.data().contains("ActiveOptionID=1")) << saved.data().toStdString();

    act.SetActiveOptionID(0);
    saved.seek(0);
    Run(u"  Act.LoadCustomValuesFromStream(S);\n  R1 := Act.ActiveOptionID;"_s);
    EXPECT_EQ(R(1).ToInt(), 1);
    // No stream, or an object that is none, stops the script.
    EXPECT_TRUE(ErrorOf(u"  Act.SaveCustomValuesToStream(nil);"_s).contains(u"aStream must not be nil"_s));
    EXPECT_TRUE(ErrorOf(u"  Act.LoadCustomValuesFromStream(Act);"_s).contains(u"must be a stream"_s));
    EXPECT_EQ(act.ActiveOptionID(), 1);
}

TEST_F(PensionAccountClassScript, HandlesToRebuiltOptionsGoStale)
{
    TDBAccount& act = Account(PlanText(OptionScript, {}));
    act.Calculate();
    // Initialize builds the options afresh; a script that kept an old one
    // gets a clear error instead of reaching freed memory.
    EXPECT_TRUE(ErrorOf(u"  A := Act.Options.ByID(1);\n  Act.Initialize;\n  M := A.Name;"_s)
                    .contains(u"Invalid object reference"_s));
    Run(u"  A := Act.Options.ByID(1);\n  R1 := A.Name;\n  R2 := Act.Options.Count;"_s);
    EXPECT_EQ(R(1).ToString(), u"Joint 50"_s);
    EXPECT_EQ(R(2).ToInt(), act.Options().Count());
}

TEST_F(PensionAccountClassScript, TheOptionListFillsTheScriptsStringList)
{
    TDBAccount& act = Account(PlanText(OptionScript, {}));
    act.Calculate();
    Run(u"  A := TStringList.Create;\n  A.Add('left over');\n  Act.GetOptionList(A, True);\n"
        "  R1 := A.Count;\n  R2 := A[0];\n  R3 := A[1];\n  A.Free;"_s);
    EXPECT_EQ(R(1).ToInt(), 2);
    EXPECT_EQ(R(2).ToString(), act.Options().Items(0)->Name());
    EXPECT_EQ(R(3).ToString(), u"Joint 50"_s);
}

TEST_F(PensionAccountClassScript, HooksSetWhatOnlyACalculationMaySet)
{
    const TDateTime end = D(2025, 12, 31);
    struct Case
    {
        int Hook;
        QString Statement;
        std::function<double(TDBAccount&)> Stored;
        double Expected;
    };
    const std::vector<Case> cases{
        // Set before the calculation, the end date is dropped when it
        // begins; a hook's stays.
        {cpcBeginCalculate, u"ScriptedYOSEndDate := %1"_s.arg(end, 0, 'f', 1),
         [](TDBAccount& aAct) { return aAct.ScriptedYOSEndDate(); }, end},
        {cpcAfterCalculatePenalty, u"EarlyRetire.PenaltyPercent := 12.345678"_s,
         [](TDBAccount& aAct) { return aAct.EarlyRetire().PenaltyPercent(); }, 12.3457},
        {cpcAfterCrediting, u"FinalYearCrediting := 1.75"_s, [](TDBAccount& aAct) { return aAct.FinalYearCrediting(); },
         1.75},
    };
    for (const Case& c : cases)
    {
        const QString script =
            u"procedure Calculate;\r\nbegin\r\n  %1.%2;\r\nend;\r\n\r\nbegin\r\nend."_s.arg(HookAccount, c.Statement);
        TDBAccount& act = Account(PlanText({}, {{c.Hook, script}}));
        act.SetScriptedYOSEndDate(D(2020, 1, 1));
        act.Calculate();
        EXPECT_TRUE(act.ScriptErrors().isEmpty()) << act.ScriptErrors().join(u'\n').toStdString();
        EXPECT_NEAR(c.Stored(act), c.Expected, 1e-9) << c.Statement.toStdString();
    }
}

TEST_F(PensionAccountClassScript, AnAccountListIsMadeEmpty)
{
    Host(u"Mgr"_s, &Mgr, u"TRetireActMgr"_s);
    Run(u"  A := TPensionAccounts.Create(Mgr);\n  R1 := A is TPensionAccounts;\n  A.Free;"_s);
    EXPECT_TRUE(R(1).ToBool());
}

TEST_F(PensionAccountClassScript, ScriptErrorsReachScriptsAsAStringList)
{
    const QString broken =
        u"procedure Calculate;\r\nbegin\r\n  %1.NoSuchValue := 1;\r\nend;\r\n\r\nbegin\r\nend."_s.arg(HookAccount);
    TDBAccount& act = Account(PlanText({}, {{cpcBeginCalculate, broken}}));
    act.Calculate();
    ASSERT_FALSE(act.ScriptErrors().isEmpty());
    Run(u"  R1 := Act.ScriptErrors.Count;\n  R2 := Act.ScriptErrors[0];"_s);
    EXPECT_EQ(R(1).ToInt(), act.ScriptErrors().size());
    EXPECT_EQ(R(2).ToString(), act.ScriptErrors().first());
}

TEST_F(PensionAccountClassScript, TheEarliestRetirementComesBackInTheScriptsVariables)
{
    struct Case
    {
        QString NormalAge;   // of the plan's one normal requirement
        int WholeAge;        // of the age the script gets; 0: none found
    };
    for (const Case& c : {Case{u"65"_s, 65}, Case{u"90"_s, 0}})
    {
        QString text = PlanText({}, {});
        text.replace(u"[NormalRequire0]\r\nAge=65"_s, u"[NormalRequire0]\r\nAge="_s + c.NormalAge);
        TDBAccount& act = Account(text);
        act.Calculate();
        Run(u"  R1 := -1;\n  R2 := -1;\n  Act.CalcEarliestRetire(dbracmNormalRetire, R1, R2);"_s);
        const double date = R(1).ToDouble();
        const double age = R(2).ToDouble();
        EXPECT_EQ(int(age), c.WholeAge) << c.NormalAge.toStdString();
        if (c.WholeAge == 0)
        {
            EXPECT_EQ(date, 0);
            EXPECT_EQ(age, 0);
        }
        else
        {
            EXPECT_GT(date, 0);
            EXPECT_DOUBLE_EQ(age, TRetirePersonBase::CalcRetireAge(Client.DOB(), date));
        }
        // The person's own retirement stays as it was.
        EXPECT_EQ(Client.RetireAgeInt(), 65);
        EXPECT_EQ(Client.RetireMonth(), 3);
    }
}

TEST_F(PensionAccountClassScript, WhatIfIncomeFillsTheScriptsList)
{
    TDBAccount& act = Account(PlanText(OptionScript, {}));
    act.Calculate();
    TPensionMonthlyValuesList rows;
    rows.Add(0, false, D(2000, 1, 31), 1, 1, Currency(1));
    Host(u"L"_s, &rows, u"TPensionMonthlyValuesList"_s);
    const QString fill = u"Act.GetMonthlyIncome(Act.PrimaryOption, %1, %2, L);"_s.arg(D(2040, 12, 31), 0, 'f', 1)
                             .arg(D(2045, 6, 30), 0, 'f', 1);
    // The list is emptied first: a row the script held is gone.
    EXPECT_TRUE(
        ErrorOf(u"  A := L.ItemByDate(%1);\n  "_s.arg(D(2000, 1, 31), 0, 'f', 1) + fill + u"\n  M := A.Income;"_s)
            .contains(u"Invalid object reference"_s));
    Run(u"  "_s + fill + u"\n  R1 := L.TotalIncome;\n  R2 := Act.GetLifetimeIncome(Act.PrimaryOption);"_s);
    ASSERT_GT(rows.Count(), 0);
    EXPECT_GT(rows.Items(0)->Date(), D(2000, 1, 31));
    EXPECT_EQ(R(1).ToCurrency(), rows.TotalIncome());
    EXPECT_GT(R(1).ToCurrency(), Currency());
    EXPECT_GT(R(2).ToCurrency(), Currency());
    for (int i = 0; i < rows.Count(); ++i)
        script::ScriptObjects::Unregister(rows.Items(i));
}
