#include "scripting/ap_PromptCustomValues.h"

#include "core/types/Fields.h"
#include "plans/PromptCustomValues.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_PromptCustomDefine.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

using namespace Qt::Literals::StringLiterals;
using script::AddAssignMethod;
using script::AddMemberObject;
using script::AddSelfMethod;
using script::BindFields;
using script::TatClass;

void TatPromptCustomValuesLibrary::Init()
{
    script::TatScripter& s = *FScripter;

    using Var = TReportVariable;
    TatClass& var = s.DefineClass<Var>(u"TReportVariable"_s);
    var.AddConstructor<Var, QString, QString>(u"aDescrip: String; aValue: String"_s);
    BindFields(var, Var::Fields());

    using Vars = TReportVariables;
    TatClass& vars = s.DefineClass<Vars>(u"TReportVariables"_s);
    AddAssignMethod<Vars>(vars, u"aItems: TReportVariables"_s);

    using Extra = TAddControls;
    TatClass& extra = s.DefineClass<Extra>(u"TAddControls"_s);
    AddAssignMethod<Extra>(extra, u"aControls: TAddControls"_s);
    extra.AddMethod(u"ByName"_s, &Extra::ByName, u"aName: string"_s);

    using Data = TCustomPromptData;
    TatClass& data = s.DefineClass<Data>(u"TCustomPromptData"_s);
    data.AddConstructor<Data, const TCustomPromptDef*>(u"aPromptDef: TCustomPromptDef"_s);
    data.AddMethod(u"AssignDefaultValue"_s, &Data::AssignDefaultValue);
    BindFields(data, Data::Fields());
    data.AddProperty(u"Value"_s, &Data::Value, &Data::SetValue);
    data.AddProperty(u"PromptDef"_s, &Data::PromptDef);
    data.AddProperty(u"CaptionValue"_s, &Data::CaptionValue);

    using Datas = TCustomPromptDatas;
    TatClass& datas = s.DefineClass<Datas>(u"TCustomPromptDatas"_s);
    datas.AddMethod(u"Add"_s, static_cast<Data* (Datas::*)(const TCustomPromptDef*)>(&Datas::Add),
                    u"aPromptDef: TCustomPromptDef"_s);
    datas.AddMethod(u"IndexByName"_s, &Datas::IndexByName, u"aName: String"_s);
    datas.AddProperty(u"ByName"_s, &Datas::ByName);
    datas.AddProperty(u"PromptExists"_s, &Datas::PromptExists);

    using Answer = TCustomQuestionAnswerValue;
    TatClass& answer = s.DefineClass<Answer>(u"TCustomQuestionAnswerValue"_s);
    answer.AddConstructor<Answer, const TPromptConfigQuestionDef*>(u"aQuestion: TPromptConfigQuestionDef"_s);
    AddAssignMethod<Answer>(answer, u"aItem: TCustomQuestionAnswerValue"_s);
    BindFields(answer, Answer::Fields());
    answer.AddProperty(u"Question"_s, &Answer::Question);
    answer.AddProperty(u"Answer"_s, &Answer::Answer);

    using Answers = TCustomQuestionAnswerValues;
    TatClass& answers = s.DefineClass<Answers>(u"TCustomQuestionAnswerValues"_s);
    AddAssignMethod<Answers>(answers, u"aItems: TCustomQuestionAnswerValues"_s);
    answers.AddMethod(u"Add"_s, static_cast<Answer* (Answers::*)(const TPromptConfigQuestionDef*)>(&Answers::Add),
                      u"aQuestionDef: TPromptConfigQuestionDef"_s);
    AddSelfMethod(
        answers, u"Init"_s,
        +[](Answers& self, TPromptConfigQuestionDefs* aQuestionDefs) {
            if (aQuestionDefs)
                self.Init(*aQuestionDefs);
        },
        u"aQuestionDefs: TPromptConfigQuestionDefs"_s);
    answers.AddProperty(u"ByQuestionID"_s, &Answers::ByQuestionID);
    answers.AddProperty(u"ByQuestionName"_s, &Answers::ByQuestionName);
    answers.AddProperty(u"Active"_s, &Answers::Active, &Answers::SetActive);

    using Mgr = TCustomPromptDataMgr;
    TatClass& mgr = s.DefineClass<Mgr>(u"TCustomPromptDataMgr"_s);
    mgr.AddConstructor<Mgr>();
    AddAssignMethod<Mgr>(mgr, u"aItem: TCustomPromptDataMgr"_s);
    mgr.AddMethod(u"Clear"_s, &Mgr::Clear);
    AddSelfMethod(
        mgr, u"LoadPrompts"_s,
        +[](Mgr& self, TCustomPromptDefs* aPromptDefs) {
            if (aPromptDefs)
                self.LoadPrompts(*aPromptDefs);
        },
        u"aPromptDefs: TCustomPromptDefs"_s);
    BindFields(mgr, Mgr::Fields());
    AddMemberObject(mgr, u"Prompts"_s, &Mgr::Prompts);
    AddMemberObject(mgr, u"Answers"_s, &Mgr::Answers);
    AddMemberObject(mgr, u"Variables"_s, &Mgr::Variables);
    AddMemberObject(mgr, u"ReportVariables"_s, &Mgr::ReportVariables);

    using Assn = TPromptAndControlAssn;
    TatClass& assn = s.DefineClass<Assn>(u"TPromptAndControlAssn"_s);
    BindFields(assn, Assn::Fields());
    assn.AddProperty(u"Prompt"_s, &Assn::Prompt);
    AddMemberObject(assn, u"AddControls"_s, &Assn::AddControls);

    using Assns = TPromptAndControlAssns;
    TatClass& assns = s.DefineClass<Assns>(u"TPromptAndControlAssns"_s);
    assns.AddMethod(u"ByPromptName"_s, static_cast<Assn* (Assns::*)(const QString&) const>(&Assns::ByPromptName),
                    u"aName: string"_s);
    assns.AddMethod(u"ByControlName"_s, static_cast<Assn* (Assns::*)(const QString&) const>(&Assns::ByControlName),
                    u"aName: string"_s);
    assns.AddMethod(u"ClearPersonPrompts"_s, &Assns::ClearPersonPrompts, u"aCS: TClientSpouse"_s);
}

void RegisterPromptCustomValuesLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatPromptCustomValuesLibrary>();
}
