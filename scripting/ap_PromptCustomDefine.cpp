#include "scripting/ap_PromptCustomDefine.h"

#include "core/types/Fields.h"
#include "plans/PromptCustomDefine.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

using namespace Qt::Literals::StringLiterals;
using script::AddAssignMethod;
using script::AddMemberObject;
using script::AddSelfMethod;
using script::BindFields;
using script::TatClass;
using script::Value;

namespace {

// The analysis or scenario prompts of aSource appended to aTarget as its
// own copies: a definition list owns its items, so the source's stay where
// they are.
template <auto Get>
void AppendCopies(TCustomPromptDefs& aSource, TCustomPromptDefs* aTarget)
{
    if (!aTarget)
        return;
    std::vector<TCustomPromptDef*> found;
    (aSource.*Get)(found);
    for (const TCustomPromptDef* prompt : found)
        aTarget->Add()->Assign(*prompt);
}

void DefineAnalysis(script::TatScripter& s)
{
    using Act = TPlanAnalysisAct;
    TatClass& act = s.DefineClass<Act>(u"TPlanAnalysisAct"_s);
    act.AddConstructor<Act, bool, int, QString>(u"aSelected: boolean; aActID: integer; aName: string"_s);
    AddAssignMethod<Act>(act, u"aAct: TPlanAnalysisAct"_s);
    BindFields(act, Act::Fields());

    using Acts = TPlanAnalysisActs;
    TatClass& acts = s.DefineClass<Acts>(u"TPlanAnalysisActs"_s);
    AddAssignMethod<Acts>(acts, u"aActs: TPlanAnalysisActs"_s);
    acts.AddMethod(u"Add"_s, static_cast<Act* (Acts::*)(bool, int, const QString&)>(&Acts::Add),
                   u"aSelected: boolean; aActID: integer; aName: string"_s);
    acts.AddProperty(u"ActIDExists"_s, &Acts::ActIDExists);

    using Note = TPensionPromptAnalysisNote;
    TatClass& note = s.DefineClass<Note>(u"TPensionPromptAnalysisNote"_s);
    note.AddConstructor<Note, int, bool, TDBCashAssumKind, int, QString>(
        u"aID: integer; aActive: boolean; aKind: TDBCashAssumKind; aOrder: integer; aDescrip: string"_s);
    AddAssignMethod<Note>(note, u"aItem: TPensionPromptAnalysisNote"_s);
    BindFields(note, Note::Fields());

    using Notes = TPensionPromptAnalysisNotes;
    TatClass& notes = s.DefineClass<Notes>(u"TPensionPromptAnalysisNotes"_s);
    notes.AddMethod(u"Add"_s,
                    static_cast<Note* (Notes::*)(int, bool, TDBCashAssumKind, int, const QString&)>(&Notes::Add),
                    u"aID: integer; aActive: boolean; aKind: TDBCashAssumKind; aOrder: integer; aDescrip: string"_s);
    notes.AddMethod(u"ByID"_s, &Notes::ByID, u"aID: integer"_s);
    AddAssignMethod<Notes>(notes, u"aItems: TPensionPromptAnalysisNotes"_s);
    notes.AddProperty(u"CustomCount"_s, &Notes::CustomCount);
    notes.AddProperty(u"CustomItem"_s, &Notes::CustomItem);
}

void DefinePrompts(script::TatScripter& s)
{
    using Def = TCustomPromptDef;
    using Defs = TCustomPromptDefs;
    TatClass& def = s.DefineClass<Def>(u"TCustomPromptDef"_s);
    def.AddConstructor<Def, Defs*>(u"aOwner: TCustomPromptDefs"_s);
    AddAssignMethod<Def>(def, u"aItem: TCustomPromptDef"_s);
    def.AddMethod(u"CheckDefaultValue"_s, &Def::CheckDefaultValue);
    BindFields(def, Def::Fields());
    def.AddProperty(u"DefaultVarValue"_s, &Def::DefaultVarValue);
    AddMemberObject(def, u"AnalysisActs"_s, &Def::AnalysisActs);
    AddMemberObject(def, u"AnalysisNotes"_s, &Def::AnalysisNotes);

    TatClass& defs = s.DefineClass<Defs>(u"TCustomPromptDefs"_s);
    defs.AddMethod(u"Add"_s, static_cast<Def* (Defs::*)()>(&Defs::Add));
    defs.AddMethod(u"NameExists"_s, &Defs::NameExists, u"aName: string"_s);
    AddAssignMethod<Defs>(defs, u"aItems: TCustomPromptDefs"_s);
    defs.AddMethod(u"AllPromptsHaveGroups"_s, &Defs::AllPromptsHaveGroups);
    AddSelfMethod(defs, u"GetAnalysisPrompts"_s, &AppendCopies<&Defs::GetAnalysisPrompts>,
                  u"aPrompts: TCustomPromptDefs"_s);
    AddSelfMethod(defs, u"GetScenarioPrompts"_s, &AppendCopies<&Defs::GetScenarioPrompts>,
                  u"aPrompts: TCustomPromptDefs"_s);
    defs.AddProperty(u"Owner"_s, &Defs::Owner);
    defs.AddProperty(u"ByName"_s, &Defs::ByName);
    defs.AddProperty(u"HasAnalysisPrompts"_s, &Defs::HasAnalysisPrompts);
    defs.AddProperty(u"HasScenarioPrompts"_s, &Defs::HasScenarioPrompts);
    defs.AddProperty(u"AllowLoadFromAltDataFields"_s, &Defs::AllowLoadFromAltDataFields);
    defs.AddProperty(u"DataCount"_s, &Defs::DataCount);
}

void DefineGroups(script::TatScripter& s)
{
    using Group = TCustomPromptGroup;
    using Groups = TCustomPromptGroups;
    TatClass& group = s.DefineClass<Group>(u"TCustomPromptGroup"_s);
    group.AddConstructor<Group>();
    AddAssignMethod<Group>(group, u"aGroup: TCustomPromptGroup"_s);
    BindFields(group, Group::Fields());

    TatClass& groups = s.DefineClass<Groups>(u"TCustomPromptGroups"_s);
    AddSelfMethod(
        groups, u"Add"_s,
        +[](Groups& self, Group* aItem) {
            if (!aItem)
                return -1;
            Group* copy = self.Add(aItem->ID, aItem->Name, aItem->Caption);
            copy->Visible = aItem->Visible;
            return self.IndexOf(copy);
        },
        u"AItem: TCustomPromptGroup"_s);
    groups.AddMethod(u"IDExists"_s, &Groups::IDExists, u"aID: integer"_s);
    groups.AddMethod(u"NameExists"_s, &Groups::NameExists, u"aName: string"_s);
    AddAssignMethod<Groups>(groups, u"aGroups: TCustomPromptGroups"_s);
    groups.AddProperty(u"ByID"_s, &Groups::GetByID);
    groups.AddProperty(u"ByName"_s, &Groups::GetByName);
    groups.AddProperty(u"GroupCaption"_s, &Groups::GetGroupCaption);
}

void DefineQuestions(script::TatScripter& s)
{
    using Answer = TPromptConfigQuestionDefAnswer;
    using Answers = TPromptConfigQuestionDefAnswers;
    TatClass& answer = s.DefineClass<Answer>(u"TPromptConfigQuestionDefAnswer"_s);
    answer.AddConstructor<Answer, int, QString, QString, QString, bool>(
        u"aAnswerID: integer; aText: string; aNotation: string; aPELXSubMenuCaption: string; aChecked: boolean"_s);
    AddAssignMethod<Answer>(answer, u"aItem: TPromptConfigQuestionDefAnswer"_s);
    BindFields(answer, Answer::Fields());

    TatClass& answers = s.DefineClass<Answers>(u"TPromptConfigQuestionDefAnswers"_s);
    answers.AddMethod(
        u"Add"_s,
        static_cast<Answer* (Answers::*)(int, const QString&, const QString&, const QString&, bool)>(&Answers::Add),
        u"aAnswerID: integer; aText: string; aNotation: string; aPELXSubMenu: string; aChecked: boolean"_s);
    AddAssignMethod<Answers>(answers, u"aItems: TPromptConfigQuestionDefAnswers"_s);
    answers.AddMethod(u"ByID"_s, &Answers::ByID, u"aAnswerID: integer"_s);
    answers.AddMethod(u"ValidID"_s, &Answers::ValidID, u"aAnswerID: integer"_s);
    answers.AddMethod(u"CheckStateValid"_s, &Answers::CheckStateValid, u"aChecked: Boolean"_s);
    answers.AddMethod(u"ByChecked"_s, &Answers::ByChecked, u"aChecked: Boolean"_s);
    answers.AddProperty(u"DefaultAnswerID"_s, &Answers::DefaultAnswerID, &Answers::SetDefaultAnswerID);
    answers.AddProperty(u"DefaultAnswer"_s, &Answers::DefaultAnswer);

    using Question = TPromptConfigQuestionDef;
    using Questions = TPromptConfigQuestionDefs;
    TatClass& question = s.DefineClass<Question>(u"TPromptConfigQuestionDef"_s);
    question.AddConstructor<Question>();
    AddAssignMethod<Question>(question, u"aItem: TPromptConfigQuestionDef"_s);
    BindFields(question, Question::Fields());
    AddMemberObject(question, u"Answers"_s, &Question::Answers);

    TatClass& questions = s.DefineClass<Questions>(u"TPromptConfigQuestionDefs"_s);
    questions.AddMethod(u"Add"_s, static_cast<Question* (Questions::*)()>(&Questions::Add));
    AddAssignMethod<Questions>(questions, u"aItems: TPromptConfigQuestionDefs"_s);
    questions.AddMethod(u"HasQuestions"_s, &Questions::HasQuestions);
    questions.AddMethod(u"PELXVisibleCount"_s, &Questions::PELXVisibleCount);
    questions.AddProperty(u"Active"_s, &Questions::Active);
    questions.AddProperty(u"ByID"_s, &Questions::GetByID);
    questions.AddProperty(u"PELXVisibleItem"_s, &Questions::GetPELXVisibleItem);
}

void DefineManager(script::TatScripter& s)
{
    using Mgr = TCustomPromptDefMgr;
    TatClass& mgr = s.DefineClass<Mgr>(u"TCustomPromptDefMgr"_s);
    mgr.AddConstructor<Mgr>();
    AddAssignMethod<Mgr>(mgr, u"aConfig: TCustomPromptDefMgr"_s);
    mgr.AddMethod(u"Clear"_s, &Mgr::Clear);
    mgr.AddMethod(u"ScriptContains"_s, &Mgr::ScriptContains, u"aSearchStr: string"_s);
    BindFields(mgr, Mgr::Fields());
    AddMemberObject(mgr, u"PromptDefs"_s, &Mgr::PromptDefs);
    AddMemberObject(mgr, u"Groups"_s, &Mgr::Groups);
    AddMemberObject(mgr, u"Questions"_s, &Mgr::Questions);
}

}   // namespace

void TatPromptCustomDefineLibrary::Init()
{
    DefineAnalysis(*FScripter);
    DefinePrompts(*FScripter);
    DefineGroups(*FScripter);
    DefineQuestions(*FScripter);
    DefineManager(*FScripter);

    TatClass& b = Block();
    b.AddMethod(u"GetContribMethod"_s, &GetContribMethod, u"aVar: variant"_s);
    b.AddMethod(u"GetCashAssumKind"_s, &GetCashAssumKind, u"aVar: variant"_s);
    b.AddConstant(u"CUSTOM_FIELD_BALANCE_MIN"_s, Value(CUSTOM_FIELD_BALANCE_MIN));
    b.AddConstant(u"CUSTOM_FIELD_BALANCE_MAX"_s, Value(CUSTOM_FIELD_BALANCE_MAX));
    b.AddConstant(u"CUSTOM_FIELD_SS_INCOME_MIN"_s, Value(CUSTOM_FIELD_SS_INCOME_MIN));
    b.AddConstant(u"CUSTOM_FIELD_SS_INCOME_MAX"_s, Value(CUSTOM_FIELD_SS_INCOME_MAX));
    // The check combo box has no constant of its own.
    for (const TEnumName& name : CustomEditorTypeNames())
        if (name.Ordinal != cetCheckComboBox)
            b.AddConstant(name.Identifier, Value(static_cast<std::int64_t>(name.Ordinal)));
    script::BindEnum(b, CustomContribMethodNames());
    script::BindEnum(b, DBCashAssumKindNames());
    b.AddConstant(u"CUSTOM_FIELD_BALANCE_NUM_DECIMALS"_s, Value(CUSTOM_FIELD_BALANCE_NUM_DECIMALS));
    b.AddConstant(u"CUSTOM_FIELD_BALANCE_DISPLAY_FORMAT"_s,
                  Value(QString::fromUtf16(CUSTOM_FIELD_BALANCE_DISPLAY_FORMAT)));
    b.AddConstant(u"CUSTOM_FIELD_BALANCE_WIDTH"_s, Value(CUSTOM_FIELD_BALANCE_WIDTH));
    b.AddConstant(u"CUSTOM_FIELD_SS_INCOME_NUM_DECIMALS"_s, Value(CUSTOM_FIELD_SS_INCOME_NUM_DECIMALS));
    b.AddConstant(u"CUSTOM_FIELD_SS_INCOME_DISPLAY_FORMAT"_s,
                  Value(QString::fromUtf16(CUSTOM_FIELD_SS_INCOME_DISPLAY_FORMAT)));
    b.AddConstant(u"CUSTOM_FIELD_SS_INCOME_WIDTH"_s, Value(CUSTOM_FIELD_SS_INCOME_WIDTH));
    b.AddConstant(u"CUSTOM_FIELD_MEMO_HEIGHT"_s, Value(CUSTOM_FIELD_MEMO_HEIGHT));
    b.AddConstant(u"PROMPT_TYPE_WIDTH_EDITOR"_s, Value(static_cast<std::int64_t>(PROMPT_TYPE_WIDTH_EDITOR().ToMask())));
    b.AddConstant(u"PROMPT_TYPE_ALLOW_MAX_VALUE_SELECTION"_s,
                  Value(static_cast<std::int64_t>(PROMPT_TYPE_ALLOW_MAX_VALUE_SELECTION().ToMask())));
}

void RegisterPromptCustomDefineLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatPromptCustomDefineLibrary>();
}
