// The custom prompt libraries as scripts use them: a plan script reads an
// entered value and an answer and writes what it may, and the model objects
// hold what the script did; the definitions, the library constants and
// which kinds of script see which library.
#include "core/types/IniFiles.h"
#include "plans/CustomPensionCalc.h"
#include "plans/PromptCustomValues.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "scripting/ScriptedFunctions.h"
#include "scripting/ap_CustomCalcTableClass.h"
#include "scripting/ap_CustomCalcVariables.h"
#include "scripting/ap_PromptCustomDefine.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_ScriptedFunctions.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace script;
using namespace Qt::Literals::StringLiterals;

namespace {

// A plan with a combo box "Tier" (Gold, Silver), a contribution "Contrib",
// a print notation "Note" in group 2 and a question "Spouse" (ID 4) with
// answers 1 (checked) and 2 (the default).
const QStringList PromptPlanText{
    u"[CustomGroups]"_s,
    u"Count=1"_s,
    u"[CustomGroups0]"_s,
    u"GroupID=2"_s,
    u"Name=Options"_s,
    u"[CustomPrompts]"_s,
    u"Count=3"_s,
    u"[CustomPrompts0]"_s,
    u"PromptType=0"_s,
    u"Name=Tier"_s,
    u"Caption2=Benefit+tier"_s,
    u"Details=Gold%2CSilver"_s,
    u"DefaultValue=Gold"_s,
    u"GroupID=2"_s,
    u"ShowInScenarioEditor=1"_s,
    u"[CustomPrompts1]"_s,
    u"PromptType=10"_s,
    u"Name=Contrib"_s,
    u"DefaultValue=4"_s,
    u"ShowInScenarioEditor=1"_s,
    u"[CustomPrompts2]"_s,
    u"PromptType=7"_s,
    u"Name=Note"_s,
    u"DefaultValue=printed"_s,
    u"[ConfigQuestions]"_s,
    u"Count=1"_s,
    u"[ConfigQuestions_0]"_s,
    u"ID=4"_s,
    u"Name=Spouse"_s,
    u"AnswserCount=2"_s,
    u"QuestionAnswerID_0=1"_s,
    u"QuestionAnswerCaption_0=Yes"_s,
    u"QuestionChecked_0=1"_s,
    u"QuestionAnswerNotation_0=With+spouse"_s,
    u"QuestionAnswerID_1=2"_s,
    u"QuestionAnswerCaption_1=No"_s,
    u"DefaultAnswerID=2"_s,
};

class PromptCustomLibraries : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPromptCustomDefineLibrary();
        RegisterPromptCustomValuesLibrary();
        // The kept values' class (TVariantValues) comes from its own library.
        RegisterCustomCalcVariablesLibrary();
        TMemIniFile ini;
        ini.SetStrings(PromptPlanText);
        defs.LoadFromINIFile(ini);
        custom.LoadPrompts(defs.PromptDefs);
        custom.Answers.Init(defs.Questions);
    }
    void TearDown() override
    {
        // Handles of freed objects must not survive into the next test.
        for (const TCustomPromptData* data : custom.Prompts)
            ScriptObjects::Unregister(data);
        for (const TCustomQuestionAnswerValue* answer : custom.Answers)
            ScriptObjects::Unregister(answer);
        for (const TCustomPromptDef* def : defs.PromptDefs)
        {
            for (const TPensionPromptAnalysisNote* note : def->AnalysisNotes)
                ScriptObjects::Unregister(note);
            ScriptObjects::Unregister(&def->AnalysisNotes);
            ScriptObjects::Unregister(&def->AnalysisActs);
            ScriptObjects::Unregister(def);
        }
        for (const TCustomPromptGroup* group : defs.Groups)
            ScriptObjects::Unregister(group);
        for (const TPromptConfigQuestionDef* question : defs.Questions)
        {
            for (const TPromptConfigQuestionDefAnswer* answer : question->Answers)
                ScriptObjects::Unregister(answer);
            ScriptObjects::Unregister(&question->Answers);
            ScriptObjects::Unregister(question);
        }
        for (const void* object :
             std::initializer_list<const void*>{&custom, &custom.Prompts, &custom.Answers, &custom.ReportVariables,
                                                &defs, &defs.PromptDefs, &defs.Groups, &defs.Questions, &target})
            ScriptObjects::Unregister(object);
    }

    // A scripter of aKind with the plan's definitions as "Defs" (when the
    // kind knows them) and the account's values as "Custom".
    void Run(int aKind, const QString& aBody)
    {
        AddScriptLibraries(s, aKind);
        s.AddObject(u"Custom"_s, &custom, u"TCustomPromptDataMgr"_s);
        if (aKind != skTaxTable)
        {
            s.AddObject(u"Defs"_s, &defs, u"TCustomPromptDefMgr"_s);
            s.AddObject(u"Target"_s, &target, u"TCustomPromptDefs"_s);
        }
        s.SetSourceCode(u"var R1, R2, R3, R4, R5, R6, R7, R8, P, A;\nbegin\n"_s + aBody + u"\nend."_s);
        ASSERT_TRUE(s.Compile()) << s.LastError().Message.toStdString();
        s.Execute();
    }
    Value R(int aIndex) const { return s.GetVariable(u"R%1"_s.arg(aIndex)); }

    TCustomPromptDefMgr defs;
    TCustomPromptDataMgr custom;
    TCustomPromptDefs target;
    TatScripter s;
};

TEST_F(PromptCustomLibraries, PlanScriptReadsAndWritesValuesAndAnswers)
{
    custom.Prompts.ByName(u"Tier"_s)->SetValue(Value(u"Silver"_s));
    Run(skPlan, uR"(
  P := Custom.Prompts.ByName['tier'];
  R1 := P.Value;
  R2 := P.PromptDef.Caption;
  A := Custom.Answers.ByQuestionName['SPOUSE'];
  R3 := A.AnswerID;
  R4 := A.Checked;
  R5 := Custom.Prompts.PromptExists['Missing'];
  P.Value := 'Gold';
  P := Custom.Prompts.ByName['Contrib'];
  P.ContribDollar := 1500;
  P.ContribMethod := ccmDollar;
  R6 := P.DisplayValue;
  A.Checked := True;
  R7 := A.Answer.Notation;
  R8 := Custom.Prompts.IndexByName('Note');
  Custom.Variables.Variable['gv_Tier'] := 3;)"_s);

    EXPECT_EQ(R(1).ToString(), u"Silver"_s);
    EXPECT_EQ(R(2).ToString(), u"Benefit tier"_s);
    EXPECT_EQ(R(3).ToInt(), 2);
    EXPECT_FALSE(R(4).ToBool());
    EXPECT_FALSE(R(5).ToBool());
    EXPECT_EQ(R(6).ToString(), u"$1,500"_s);
    EXPECT_EQ(R(7).ToString(), u"With spouse"_s);
    EXPECT_EQ(R(8).ToInt(), 2);

    EXPECT_EQ(custom.Prompts.ByName(u"Tier"_s)->Value().ToString(), u"Gold"_s);
    const TCustomPromptData& contrib = *custom.Prompts.ByName(u"Contrib"_s);
    EXPECT_EQ(contrib.ContribMethod(), ccmDollar);
    EXPECT_EQ(contrib.Value().ToCurrency(), Currency(1500));
    EXPECT_EQ(contrib.ContribPercent(), 4);
    EXPECT_EQ(custom.Answers.ByQuestionID(4)->AnswerID(), 1);
    EXPECT_EQ(custom.Variables.GetVariable(u"gv_Tier"_s).ToInt(), 3) << "a kept value lands in the account's list";
}

TEST_F(PromptCustomLibraries, ScriptsSeeTheDefinitionsAndTheLibraryConstants)
{
    Run(skPlan, uR"(
  P := Defs.PromptDefs.ByName['Tier'];
  R1 := P.DefaultValue + '/' + Defs.Groups.GroupCaption[P.GroupID];
  R2 := Defs.Questions.ByID[4].Answers.DefaultAnswerID;
  R3 := (cetContrib = 10) and (PROMPT_TYPE_WIDTH_EDITOR = 365) and (CUSTOM_FIELD_BALANCE_MAX = 999999)
        and (GetContribMethod(1) = ccmDollar) and (GetCashAssumKind(7) = cakNote);
  try
    R4 := Custom.Prompts.ByName['Note'].DisplayValue;
  except
    on E: Exception do R4 := E.Message;
  end;
  Defs.PromptDefs.GetScenarioPrompts(Target);
  Defs.PromptDefs.GetScenarioPrompts(Target);
  R5 := Target.DataCount;
  P.Caption := 'Renamed';
  R6 := Defs.HasCustomInput and not Defs.HasScript;
  A := TPromptConfigQuestionDefAnswer.Create(9, 'Maybe', 'Perhaps', 'Sub', True);
  R7 := A.Text + '/' + A.Notation + '/' + A.PELXSubMenuCaption;
  A.Free;
  Defs.Questions.ByID[4].Answers.Add(7, 'Later', 'note7', 'sub7', False);
  Defs.PromptDefs.ByName['Note'].AnalysisNotes.Add(0, True, cakFootnote, 3, 'See below');)"_s);

    EXPECT_EQ(R(1).ToString(), u"Gold/Options"_s);
    EXPECT_EQ(R(2).ToInt(), 2);
    EXPECT_TRUE(R(3).ToBool());
    EXPECT_EQ(R(4).ToString(), u"Unable to access GetDisplayValue for prompt: cetPrintNotation [aValue: printed]"_s);
    EXPECT_EQ(R(5).ToInt(), 4);   // appended twice, as copies
    EXPECT_TRUE(R(6).ToBool());
    EXPECT_EQ(R(7).ToString(), u"Maybe/Perhaps/Sub"_s);
    const TPromptConfigQuestionDefAnswer* added = defs.Questions.GetByID(4)->Answers.ByID(7);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Text, u"Later"_s);
    EXPECT_EQ(added->Notation, u"note7"_s);
    EXPECT_EQ(added->PELXSubMenuCaption, u"sub7"_s);
    EXPECT_FALSE(added->Checked);
    const TPensionPromptAnalysisNotes& notes = defs.PromptDefs.ByName(u"Note"_s)->AnalysisNotes;
    ASSERT_EQ(notes.Count(), 1);
    EXPECT_EQ(notes[0]->Kind, cakFootnote);
    EXPECT_EQ(notes[0]->Order, 3);
    EXPECT_EQ(notes[0]->Descirp, u"See below"_s);
    EXPECT_EQ(defs.PromptDefs.ByName(u"Tier"_s)->Caption, u"Renamed"_s);
    EXPECT_EQ(defs.PromptDefs.Count(), 3);
    ASSERT_EQ(target.Count(), 4);
    EXPECT_NE(target[0], defs.PromptDefs[0]);
    EXPECT_EQ(target[0]->Name, u"Tier"_s);
}

TEST_F(PromptCustomLibraries, NilDefinitionsMakeNoValues)
{
    Run(skPlan, uR"(
  R1 := Custom.Prompts.Add(nil) = nil;
  R2 := Custom.Answers.Add(nil) = nil;
  A := TCustomQuestionAnswerValue.Create(nil);
  A.AnswerID := 3;
  A.Checked := True;
  R3 := A.AnswerID;
  R4 := A.Answer = nil;
  A.Free;
  Custom.LoadPrompts(nil);
  R5 := Custom.Prompts.ByName['Tier'].Value;)"_s);
    EXPECT_TRUE(R(1).ToBool());
    EXPECT_TRUE(R(2).ToBool());
    EXPECT_EQ(R(3).ToInt(), -1);
    EXPECT_TRUE(R(4).ToBool());
    EXPECT_EQ(R(5).ToString(), u"Gold"_s);
    EXPECT_EQ(custom.Prompts.Count(), 3);
    EXPECT_EQ(custom.Answers.Count(), 1);
}

TEST_F(PromptCustomLibraries, ScreenScriptFindsEditorsOfPrompts)
{
    QObject tierEdit;
    QObject spouseEdit;
    QObject maxBox;
    tierEdit.setObjectName(u"edTier"_s);
    spouseEdit.setObjectName(u"edTierSpouse"_s);
    maxBox.setObjectName(u"Tier_Max"_s);
    TAddControls extra;
    extra.Add(&maxBox);
    TPromptAndControlAssns links;
    links.Add(custom.Prompts.ByName(u"Tier"_s), &tierEdit, &extra);
    links.Add(csSpouse, custom.Prompts.ByName(u"Tier"_s), nullptr, &spouseEdit);
    s.AddObject(u"Links"_s, &links, u"TPromptAndControlAssns"_s);
    Run(skCustomPrompt, uR"(
  R1 := Links.ByControlName('EDTIER').PromptName;
  R2 := Links.ByPromptName('tier').Prompt.Value;
  R3 := Links.ByPromptName('tier').AddControls.ByName('tier_max') <> nil;
  R4 := Links.ByControlName('edTierSpouse').CS;
  Links.ClearPersonPrompts(1);
  R5 := Links.ByControlName('edTierSpouse') = nil;)"_s);
    EXPECT_EQ(R(1).ToString(), u"Tier"_s);
    EXPECT_EQ(R(2).ToString(), u"Gold"_s);
    EXPECT_TRUE(R(3).ToBool());
    EXPECT_EQ(R(4).ToInt(), csSpouse);
    EXPECT_TRUE(R(5).ToBool());
    EXPECT_EQ(links.Count(), 1);
    for (const TPromptAndControlAssn* link : links)
    {
        ScriptObjects::Unregister(&link->AddControls);
        ScriptObjects::Unregister(link);
    }
    ScriptObjects::Unregister(&maxBox);
    ScriptObjects::Unregister(&links);
}

TEST_F(PromptCustomLibraries, EachKindOfScriptGetsItsLibraries)
{
    const struct
    {
        int Kind;
        bool Definitions;
    } cases[] = {{skPlan, true}, {skTaxTable, false}, {skCustomPrompt, true}};
    for (const auto& c : cases)
    {
        TatScripter scripter;
        AddScriptLibraries(scripter, c.Kind);
        EXPECT_NE(scripter.FindClass(u"TCustomPromptDataMgr"_s), nullptr) << c.Kind;
        EXPECT_EQ(scripter.FindClass(u"TCustomPromptDefMgr"_s) != nullptr, c.Definitions) << c.Kind;
    }
}

}   // namespace

// A plan's hook script run through the plan's script manager reads the
// plan's lookup table by value, the account's entered value and its answer,
// and calls the shared helper routines.
TEST_F(PromptCustomLibraries, PlanScriptThroughItsManagerReadsATableAPromptAndAnAnswer)
{
    RegisterCustomCalcTableClassLibrary();
    RegisterScriptedFunctionsLibrary();
    TCustomPensionCalcMgr mgr;
    // Factor by age (55, 60, 65) and years retired (0, 10).
    TCustomCalcLookupTable* erf = mgr.LookupTables().Add(u"Early Retirement"_s);
    erf->SetHasShortName(true);
    erf->SetShortName(u"ERF"_s);
    erf->SetInterpolate(true);
    erf->XAxis()->Values()->SetCommaText(u"55,60,65"_s);
    erf->YAxis()->Values()->SetCommaText(u"0,10"_s);
    erf->InitTable();
    const double cells[][3] = {{0, 0, 0.5}, {1, 0, 0.7}, {2, 0, 1}, {0, 1, 0.6}, {1, 1, 0.8}, {2, 1, 1}};
    for (const auto& c : cells)
        erf->SetValueByIndex(static_cast<int>(c[0]), static_cast<int>(c[1]), c[2]);
    QByteArray text = uR"(var Date, Requested, Granted, Balance, Status, YearsRetired, aCurrAge;
procedure Calculate;
var F;
begin
  F := Tables.ByShortName('erf').TableByValue[aCurrAge, YearsRetired];
  if Custom.Prompts.ByName['Tier'].Value = 'Gold' then
    F := F + 0.1;
  if Custom.Answers.ByQuestionName['Spouse'].AnswerID = 1 then
    F := F * 0.9;
  Granted := MoneyRound(Requested * F);
  Status := 2;
end;
begin end.)"_s.toUtf8();
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_NE(mgr.AddCalc(cpcAfterRequestFunds, true, &buffer), nullptr);
    mgr.AddObjectToScript(u"Tables"_s, &mgr.LookupTables(), u"TCustomCalcLookupTables"_s);
    mgr.AddObjectToScript(u"Custom"_s, &custom, u"TCustomPromptDataMgr"_s);

    struct TCase
    {
        QString Tier;
        int Answer;
        double Age;
        int Years;
    };
    const TCase cases[] = {{u"Gold"_s, 2, 57.5, 5}, {u"Silver"_s, 1, 62, 10}, {u"Silver"_s, 2, 54, 0}};
    for (const TCase& c : cases)
    {
        custom.Prompts.ByName(u"Tier"_s)->SetValue(Value(c.Tier));
        custom.Answers.ByQuestionID(4)->SetAnswerID(c.Answer);
        TScriptedVariables vars(7);
        SetScriptedVariable(vars[0], u"Date"_s, Value(0.0), false, false);
        SetScriptedVariable(vars[1], u"Requested"_s, Value(1234.0), false, false);
        SetScriptedVariable(vars[2], u"Granted"_s, Value(1234.0), true, false);
        SetScriptedVariable(vars[3], u"Balance"_s, Value(50000.0), false, false);
        SetScriptedVariable(vars[4], u"Status"_s, Value(0), true, false);
        SetScriptedVariable(vars[5], u"YearsRetired"_s, Value(c.Years), false, false);
        SetScriptedVariable(vars[6], u"aCurrAge"_s, Value(c.Age), false, false);
        QStringList errors;
        mgr.RunScript(cpcAfterRequestFunds, vars,
                      [&](TCustomPensionCalcMgr*, const QString& aMsg, bool&) { errors << aMsg; });
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        double factor = erf->TableByValue(c.Age, c.Years) + (c.Tier == u"Gold"_s ? 0.1 : 0.0);
        if (c.Answer == 1)
            factor *= 0.9;
        EXPECT_DOUBLE_EQ(vars[2].Value.ToDouble(), MoneyRound(1234.0 * factor)) << c.Tier.toStdString();
        EXPECT_EQ(vars[4].Value.ToInt(), 2);
    }
}
