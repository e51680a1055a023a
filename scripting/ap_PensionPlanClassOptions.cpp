// How a defined-benefit plan pays out and grows in retirement: the primary
// and survivor options with their percentage tables, the cost-of-living
// adjustment with its qualifying requirements, deferred retirement, the
// reduction prompt and the plan's own terms.
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "plans/model/DBCOLA.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/PensionPlan.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionPlanClassSupport.h"

#include <QIODevice>

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::AddObjectMethod;
using retire_base_binding::AddObjectProperty;
using retire_base_binding::Required;
using script::BindFields;
using script::TatClass;
using script::Value;

namespace ppc_options {

using namespace pension_plan_binding;

// The description of an option a script made: the stream's text from its
// current position (none: empty).
QByteArray DescriptionOf(const Value& aStream)
{
    QIODevice* stream = StreamOf(aStream, u"aDescrip"_s);
    return stream ? stream->readAll() : QByteArray();
}

void DefineBaseOption(script::TatScripter& aScripter)
{
    using B = TDBPlanBaseOption;
    TatClass& base = aScripter.DefineClass<B>(u"TDBPlanBaseOption"_s);
    SetDeleter<B>(base);
    // Create on a derived option class builds an option of that class.
    AddCreate<B, TDBPlan*>(base, u"aDBPlan: TDBPlan"_s, [](TDBPlan* aDBPlan) { return new B(aDBPlan); });
    AddAssign<B>(base, u"aOption: TDBPlanBaseOption"_s);
    base.AddMethod(u"SetDescription"_s, &B::SetDescription, u"aDescript: String"_s);
    base.AddMethod(u"InitScripter"_s, &B::InitScripter);
    base.AddMethod(u"ScriptContains"_s, &B::ScriptContains, u"aSearchStr: string"_s);
    BindFields(base, B::Fields());
    ReadOnly(base, {u"DescriptionTxt", u"ScriptErrorMsg", u"ScriptErrorOccurred"});
    AddObjectProperty(base, u"ScriptedCalc"_s, [](const B* aSelf, int aProc) { return aSelf->ScriptedCalc(aProc); });
    base.AddProperty(u"TMSScripterText"_s, &B::TMSScripterText);
    // The option's scripter (nil before InitScripter), an object of no
    // class scripts know.
    base.AddProperty(u"TMSScripter2"_s, &B::TMSScripter2);
    AddObjectProperty(base, u"ScriptLineAdjs"_s, [](const B* aSelf) { return &aSelf->ScriptLineAdjs(); });

    using P = TPrimaryOption;
    TatClass& primary = aScripter.DefineClass<P>(u"TPrimaryOption"_s, u"TDBPlanBaseOption"_s);
    primary.Deleter = base.Deleter;
    AddCreate<P, TDBPlan*>(primary, u"aDBPlan: TDBPlan"_s, [](TDBPlan* aDBPlan) { return new P(aDBPlan); });
    primary.AddMethod(u"Clear"_s, &P::Clear);
    BindFields(primary, P::Fields());
    AddObjectProperty(primary, u"SpouseBenefitLossNotes"_s, [](P* aSelf) { return &aSelf->SpouseBenefitLossNotes; });
}

void DefineOptionTable(script::TatScripter& aScripter)
{
    using T = TDBPlanOptionTable;
    TatClass& table = aScripter.DefineClass<T>(u"TDBPlanOptionTable"_s);
    AddCreate<T, TDBPlanBaseOption*, int>(table, u"aOption: TDBPlanBaseOption; aTranslateMethod: TTranslateMethod"_s,
                                          [](TDBPlanBaseOption* aOption, int aTranslateMethod) {
                                              return new T(aOption, static_cast<TTranslateMethod>(aTranslateMethod));
                                          });
    AddAssign<T>(table, u"aTable: TDBPlanOptionTable"_s);
    AddObjectMethod(
        table, u"SaveToINIFile"_s,
        [](T* aSelf, TMemIniFile* aIF, const QString& aSection) {
            aSelf->SaveToINIFile(Required(aIF, u"aIF"_s), aSection);
        },
        u"aIF: TMemINIFile; aSection: String"_s);
    AddObjectMethod(
        table, u"LoadFromINIFile"_s,
        [](T* aSelf, TMemIniFile* aIF, const QString& aSection) {
            aSelf->LoadFromINIFile(Required(aIF, u"aIF"_s), aSection);
        },
        u"aIF: TMemINIFile; aSection: String"_s);
    // The last three arguments are variables the lookup writes back.
    AddVarMethod(
        table, u"GetPercent"_s,
        [](T* aSelf, double aClientAge, double aSpouseAge, int& aMsgType, int& aClientProblemAge,
           int& aSpouseProblemAge) {
            auto msg = static_cast<TDBOptionTableWarningMsgType>(aMsgType);
            const double percent = aSelf->GetPercent(static_cast<float>(aClientAge), static_cast<float>(aSpouseAge),
                                                     msg, aClientProblemAge, aSpouseProblemAge);
            aMsgType = msg;
            return percent;
        },
        u"aClientAge: single; aSpouseAge: single; var aMsgType: TDBOptionTableWarningMsgType; "
        u"var aClientProblemAge: integer; var aSpouseProblemAge: integer"_s);
    BindFields(table, T::Fields());
}

void DefineOptions(script::TatScripter& aScripter)
{
    using O = TDBPlanOption;
    using L = TDBPlanOptions;
    TatClass& option = aScripter.DefineClass<O>(u"TDBPlanOption"_s, u"TDBPlanBaseOption"_s);
    option.Deleter = aScripter.FindClass(u"TDBPlanBaseOption"_s)->Deleter;
    AddCreate<O, TDBPlan*, L*, int, int, QString, Value, double, double, TDBSpousePercentMethod, int, bool>(
        option,
        u"aDBPlan: TDBPlan; aOptions: TDBPlanOptions; aOptionID: integer; aOrder: integer; aOptionName: String; "
        u"aDescrip: TStream; aClientPercent: double; aSpousePercent: double; "
        u"aSpousePercentMethod: TDBSpousePercentMethod; aGuaranteeCount: integer; aScripted: boolean"_s,
        [](TDBPlan* aDBPlan, L* aOptions, int aOptionID, int aOrder, const QString& aOptionName, const Value& aDescrip,
           double aClientPercent, double aSpousePercent, TDBSpousePercentMethod aSpousePercentMethod,
           int aGuaranteeCount, bool aScripted) {
            const bool hasDescrip = StreamOf(aDescrip, u"aDescrip"_s) != nullptr;
            const QByteArray descrip = DescriptionOf(aDescrip);
            return new O(aDBPlan, aOptions, aOptionID, aOrder, aOptionName, hasDescrip ? &descrip : nullptr,
                         aClientPercent, aSpousePercent, aSpousePercentMethod, aGuaranteeCount, aScripted);
        });
    AddAssign<O>(option, u"aOption: TDBPlanOption"_s);
    AddVarMethod(
        option, u"GetOptionTablePercent"_s,
        [](O* aSelf, double aClientAge, double aSpouseAge, int& aWarningType, int& aClientProblemAge,
           int& aSpouseProblemAge) {
            auto warning = static_cast<TDBOptionTableWarningMsgType>(aWarningType);
            const double percent =
                aSelf->GetOptionTablePercent(aClientAge, aSpouseAge, warning, aClientProblemAge, aSpouseProblemAge);
            aWarningType = warning;
            return percent;
        },
        u"aClientAge: double; aSpouseAge: double; var aWarningType: TDBOptionTableWarningMsgType; "
        u"var aClientProblemAge: integer; var aSpouseProblemAge: integer"_s);
    BindFields(option, O::Fields());
    ReadOnly(option, {u"OptionID", u"Order", u"SpousePercentMethod"});
    AddObjectProperty(option, u"Table"_s, [](const O* aSelf) { return &aSelf->Table(); });

    TatClass& options = aScripter.DefineClass<L>(u"TDBPlanOptions"_s);
    SetDeleter<L>(options);
    AddCreate<L, TDBPlan*>(options, u"aDBPlan: TDBPlan"_s, [](TDBPlan* aDBPlan) { return new L(aDBPlan); });
    AddTakingAdd<L, O>(options, u"AItem: TDBPlanOption"_s);
    options.AddMethod(u"IndexByFullName"_s, &L::IndexByFullName, u"aFullName: string"_s);
    options.AddMethod(u"ByID"_s, &L::ByID, u"aID: integer"_s);
    options.AddMethod(u"ScriptContains"_s, &L::ScriptContains, u"aSearchStr: string"_s);
    AddAssign<L>(options, u"aOptions: TDBPlanOptions"_s);
    BindFields(options, L::Fields());
    AddObjectProperty(options, u"ByName"_s, [](const L* aSelf, QString aName) { return aSelf->ByName(aName); });
    options.AddProperty(u"HasCustomCalcs"_s, &L::HasCustomCalcs);
    options.AddProperty(u"VisibilityScripted"_s, &L::VisibilityScripted);
}

// A term type scripts pass; another value is refused with the model's
// range error.
TDBPlanTerminology CheckedTermType(int aTermType)
{
    if (!DBPlanTerminologyNames().Contains(aTermType))
        throw EPensionRangeException(
            u"Term type %1 is out of range [0--%2]"_s.arg(aTermType).arg(dbptAgeYOSRequirement));
    return static_cast<TDBPlanTerminology>(aTermType);
}

void DefineTerms(script::TatScripter& aScripter)
{
    TatClass& term = aScripter.DefineClass<TDBTerm>(u"TDBTerm"_s);
    AddCreate<TDBTerm, int, QString, QString>(term, u"aTermType: TDBPlanTerminology; aTerm: string; aAbbr: string"_s,
                                              [](int aTermType, const QString& aTerm, const QString& aAbbr) {
                                                  return new TDBTerm(CheckedTermType(aTermType), aTerm, aAbbr);
                                              });
    BindFields(term, TDBTerm::Fields());
    ReadOnly(term, {u"TermType", u"NewTerm", u"NewAbbr"});

    TatClass& terms = aScripter.DefineClass<TDBTerms>(u"TDBTerms"_s);
    SetDeleter<TDBTerms>(terms);
    AddCreate<TDBTerms, TDBPlan*>(terms, u"aDBPlan: TDBPlan"_s, [](TDBPlan* aDBPlan) { return new TDBTerms(aDBPlan); });
    AddAssign<TDBTerms>(terms, u"aTerms: TDBTerms"_s);
    AddObjectMethod(
        terms, u"GetByType"_s,
        [](TDBTerms* aSelf, int aTermType) {
            const TDBTerm* found = aSelf->GetByType(CheckedTermType(aTermType));
            return found ? found->NewTerm : QString();
        },
        u"aTermType: TDBPlanTerminology"_s);
    AddObjectMethod(
        terms, u"Add"_s,
        [](TDBTerms* aSelf, int aTermType, const QString& aTerm, const QString& aAbbr) {
            return aSelf->Add(CheckedTermType(aTermType), aTerm, aAbbr);
        },
        u"aTermType: TDBPlanTerminology; aTerm: string; aAbbr: string"_s);
    AddObjectProperty(terms, u"Term"_s, [](const TDBTerms* aSelf, int aTermType) { return aSelf->Term(aTermType); });
    AddObjectProperty(terms, u"TermAbbr"_s,
                      [](const TDBTerms* aSelf, int aTermType) { return aSelf->TermAbbr(aTermType); });
    terms.SetDefaultProperty(u"Term"_s);
}

void DefineDeferredRetire(script::TatScripter& aScripter)
{
    using D = TDBPlanDeferredRetire;
    TatClass& deferred = aScripter.DefineClass<D>(u"TDBPlanDeferredRetire"_s);
    deferred.AddConstructor<D>();
    AddAssign<D>(deferred, u"aDeferredRetire: TDBPlanDeferredRetire"_s);
    BindFields(deferred, D::Fields());
    deferred.AddProperty(u"Allowed"_s, &D::Allowed);
}

void DefineReductionPrompt(script::TatScripter& aScripter)
{
    using R = TDBPlanReductionPrompt;
    TatClass& prompt = aScripter.DefineClass<R>(u"TDBPlanReductionPrompt"_s);
    AddAssign<R>(prompt, u"aReducePrompt: TDBPlanReductionPrompt"_s);
    BindFields(prompt, R::Fields());
    // Reads true only with a text; writing stores the flag.
    prompt.AddProperty(u"Enabled"_s, &R::Enabled, &R::SetEnabled);
}

void DefineCOLA(script::TatScripter& aScripter)
{
    using R = TCOLARequirement;
    TatClass& requirement = aScripter.DefineClass<R>(u"TCOLARequirement"_s);
    requirement.AddConstructor<R, double, double, double, double>(
        u"aAgeAtRetirement: double; aAgeInRetirement: double; aRetireYOS: double; aRetireYears: double"_s);
    BindFields(requirement, R::Fields());

    using L = TCOLARequirements;
    TatClass& requirements = aScripter.DefineClass<L>(u"TCOLARequirements"_s);
    SetDeleter<L>(requirements);
    requirements.AddConstructor<L, TDBCOLA*>(u"aCOLA: TDBCOLA"_s);
    AddTakingAdd<L, R>(requirements, u"AItem: TCOLARequirement"_s);
    AddClear<L>(requirements);
    requirements.AddMethod(u"QualifiesForCOLA"_s, &L::QualifiesForCOLA,
                           u"aAgeAtRetirement: double; aAgeInRetirement: double; aRetireYOS: double; "
                           u"aRetireYears: double"_s);
    AddCount<L>(requirements);
    AddAssign<L>(requirements, u"aItems: TCOLARequirements"_s);
    AddObjectProperty(requirements, u"Items"_s, [](const L* aSelf, int aIndex) { return aSelf->Items(aIndex); });

    DefineDeferredRetire(aScripter);

    TatClass& cola = aScripter.DefineClass<TDBCOLA>(u"TDBCOLA"_s);
    SetDeleter<TDBCOLA>(cola);
    // A COLA a script makes answers as one of a plan without scripts.
    AddCreate<TDBCOLA, Value>(cola, u"aDBPlan: TDBPlan"_s, [](const Value&) { return new TDBCOLA; });
    AddAssign<TDBCOLA>(cola, u"aCOLA: TDBCOLA"_s);
    BindFields(cola, TDBCOLA::Fields());
    AddObjectProperty(cola, u"Requirements"_s, [](const TDBCOLA* aSelf) { return &aSelf->Requirements; });
    AddObjectProperty(cola, u"Descrip"_s, [](const TDBCOLA* aSelf) { return aSelf->Descrip(); });

    DefineReductionPrompt(aScripter);
}

}   // namespace ppc_options

namespace pension_plan_binding {

void DefineOptionClasses(script::TatScripter& aScripter)
{
    ppc_options::DefineBaseOption(aScripter);
    ppc_options::DefineOptionTable(aScripter);
    ppc_options::DefineOptions(aScripter);
    ppc_options::DefineCOLA(aScripter);
    ppc_options::DefineTerms(aScripter);
}

}   // namespace pension_plan_binding
