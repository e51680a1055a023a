// How a defined-benefit plan pays out and grows in retirement: the
// cost-of-living adjustment with its qualifying requirements.
#include "core/types/Fields.h"
#include "plans/model/DBCOLA.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionPlanClassForget.h"

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::AddObjectMethod;
using retire_base_binding::AddObjectProperty;
using retire_base_binding::Required;
using script::BindFields;
using script::TatClass;
using script::Value;

namespace ppc_options {

using namespace pension_plan_binding;

void DefineCOLA(script::TatScripter& aScripter)
{
    using R = TCOLARequirement;
    TatClass& requirement = aScripter.DefineClass<R>(u"TCOLARequirement"_s);
    requirement.AddConstructor<R, double, double, double, double>(
        u"aAgeAtRetirement: double; aAgeInRetirement: double; aRetireYOS: double; aRetireYears: double"_s);
    BindFields(requirement, R::Fields());

    using L = TCOLARequirements;
    TatClass& requirements = aScripter.DefineClass<L>(u"TCOLARequirements"_s);
    requirements.Deleter = [](void* aObject) {
        auto* list = static_cast<L*>(aObject);
        ForgetItems(*list);
        delete list;
    };
    requirements.AddConstructor<L, TDBCOLA*>(u"aCOLA: TDBCOLA"_s);
    AddObjectMethod(
        requirements, u"Add"_s,
        [](L* aSelf, R* aItem) {
            R& item = Required(aItem, u"AItem"_s);
            const int index = aSelf->Add(&item);
            HandOver(&item);
            return index;
        },
        u"AItem: TCOLARequirement"_s);
    AddObjectMethod(requirements, u"Clear"_s, [](L* aSelf) {
        ForgetItems(*aSelf);
        aSelf->Clear();
    });
    requirements.AddMethod(u"QualifiesForCOLA"_s, &L::QualifiesForCOLA,
                           u"aAgeAtRetirement: double; aAgeInRetirement: double; aRetireYOS: double; "
                           u"aRetireYears: double"_s);
    AddObjectMethod(requirements, u"Count"_s, [](L* aSelf) { return aSelf->Count(); });
    AddObjectMethod(
        requirements, u"Assign"_s,
        [](L* aSelf, L* aItems) {
            const L& source = Required(aItems, u"aItems"_s);
            ForgetItems(*aSelf);
            aSelf->Assign(source);
        },
        u"aItems: TCOLARequirements"_s);
    AddObjectProperty(requirements, u"Items"_s, [](const L* aSelf, int aIndex) { return aSelf->Items(aIndex); });

    TatClass& cola = aScripter.DefineClass<TDBCOLA>(u"TDBCOLA"_s);
    cola.Deleter = [](void* aObject) {
        auto* object = static_cast<TDBCOLA*>(aObject);
        Forget(*object, true);
        delete object;
    };
    // A COLA a script makes answers as one of a plan without scripts.
    AddCreate<TDBCOLA, Value>(cola, u"aDBPlan: TDBPlan"_s, [](const Value&) { return new TDBCOLA; });
    AddObjectMethod(
        cola, u"Assign"_s,
        [](TDBCOLA* aSelf, TDBCOLA* aCOLA) {
            const TDBCOLA& source = Required(aCOLA, u"aCOLA"_s);
            ForgetItems(aSelf->Requirements);
            aSelf->Assign(source);
        },
        u"aCOLA: TDBCOLA"_s);
    BindFields(cola, TDBCOLA::Fields());
    AddObjectProperty(cola, u"Requirements"_s, [](const TDBCOLA* aSelf) { return &aSelf->Requirements; });
    AddObjectProperty(cola, u"Descrip"_s, [](const TDBCOLA* aSelf) { return aSelf->Descrip(); });
}

}   // namespace ppc_options

namespace pension_plan_binding {

void DefineOptionClasses(script::TatScripter& aScripter)
{
    ppc_options::DefineCOLA(aScripter);
}

}   // namespace pension_plan_binding
