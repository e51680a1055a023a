// The plan base, one tier of a crediting table, and when a member of a
// defined-benefit plan may retire: the normal and early requirements and the
// early-retirement penalties, overall or by years of service.
#include "core/types/Fields.h"
#include "plans/PromptCustomDefine.h"
#include "plans/contrib/EEContrib.h"
#include "plans/custom/CustomCalcVariables.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBRetireRules.h"
#include "plans/model/PensionPlan.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionPlanClassSupport.h"

#include <typeindex>

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::AddObjectMethod;
using retire_base_binding::AddObjectProperty;
using retire_base_binding::Required;
using script::BindFields;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;

namespace ppc_retire {

using namespace pension_plan_binding;

// The members both requirement lists share.
template <class TList>
void DefineRequirementList(TatClass& aList)
{
    aList.AddConstructor<TList>();
    AddAssign<TList>(aList, u"aItems: %1"_s.arg(aList.Name()));
    aList.AddMethod(u"AddAgePlusYOSRequire"_s, &TList::AddAgePlusYOSRequire, u"aAgePlusYOS: double"_s);
    AddClear<TList>(aList);
    AddCount<TList>(aList);
    AddObjectProperty(aList, u"Items"_s, [](const TList* aSelf, int aIndex) { return aSelf->Items(aIndex); });
    AddObjectProperty(aList, u"Descrip"_s, [](const TList* aSelf) { return aSelf->Descrip(); });
    SetDeleter<TList>(aList);
}

void DefineRequirements(script::TatScripter& aScripter)
{
    using TNormal = TNormalRetireRequirement;
    TatClass& normal = aScripter.DefineClass<TNormal>(u"TNormalRetireRequirement"_s);
    AddFieldsCreate<TNormal>(normal, u"aSSAge: boolean; aYOS: double; aAge: double; aAgePlusYOS: double"_s);
    BindFields(normal, TNormal::Fields());
    ReadOnly(normal, {u"SSAge", u"Age", u"AgePlusYOS"});
    AddObjectProperty(normal, u"Descrip"_s, [](const TNormal* aSelf) { return aSelf->Descrip(); });

    using TNormals = TNormalRetireRequirements;
    TatClass& normals = aScripter.DefineClass<TNormals>(u"TNormalRetireRequirements"_s);
    DefineRequirementList<TNormals>(normals);
    normals.AddMethod(u"Add"_s, static_cast<TNormal* (TNormals::*)(double, double)>(&TNormals::Add),
                      u"aAge: double; aYOS: double"_s);
    AddObjectProperty(normals, u"ByAge"_s, [](const TNormals* aSelf, int aAge) { return aSelf->ByAge(aAge); });

    using TEarly = TEarlyRetireRequirement;
    TatClass& early = aScripter.DefineClass<TEarly>(u"TEarlyRetireRequirement"_s);
    AddFieldsCreate<TEarly>(early, u"aYOS: double; aAge: double; aAgePlusYOS: double; aYearsWithinNormalAge: double"_s);
    BindFields(early, TEarly::Fields());
    ReadOnly(early, {u"Age", u"AgePlusYOS", u"YearsWithinNormalAge"});
    AddObjectProperty(early, u"Descrip"_s, [](const TEarly* aSelf) { return aSelf->Descrip(); });

    using TEarlies = TEarlyRetireRequirements;
    TatClass& earlies = aScripter.DefineClass<TEarlies>(u"TEarlyRetireRequirements"_s);
    DefineRequirementList<TEarlies>(earlies);
    earlies.AddMethod(u"Add"_s, static_cast<TEarly* (TEarlies::*)(double, double, double)>(&TEarlies::Add),
                      u"aAge: double; aYOS: double; aYearsWihtinNormalAge: double"_s);
}

void DefinePenalties(script::TatScripter& aScripter)
{
    using TItem = TEarlyRetirePenaltyItem;
    TatClass& item = aScripter.DefineClass<TItem>(u"TEarlyRetirePenaltyItem"_s);
    AddFieldsCreate<TItem>(item, u"aEndMonth: integer; aPenaltyPerMonth: double"_s);
    BindFields(item, TItem::Fields());
    ReadOnly(item, {u"EndMonth", u"PenaltyPerMonth"});

    using TItems = TEarlyRetirePenaltyItems;
    TatClass& items = aScripter.DefineClass<TItems>(u"TEarlyRetirePenaltyItems"_s);
    // The list takes the step and sorts; the answer is where it was
    // appended, before the sort.
    AddTakingAdd<TItems, TItem>(items, u"AItem: TEarlyRetirePenaltyItem"_s);
    AddAssign<TItems>(items, u"aItems: TEarlyRetirePenaltyItems"_s);
    items.AddMethod(u"GetPenaltyForAge"_s, &TItems::GetPenaltyForAge, u"aAge: integer"_s);
    AddClear<TItems>(items);
    AddCount<TItems>(items);

    using TYOSItem = TEarlyRetireYOSItem;
    TatClass& yosItem = aScripter.DefineClass<TYOSItem>(u"TEarlyRetireYOSItem"_s);
    SetDeleter<TYOSItem>(yosItem);
    AddFieldsCreate<TYOSItem>(yosItem, u"aYOS: integer"_s);
    AddAssign<TYOSItem>(yosItem, u"aItem: TEarlyRetireYOSItem"_s);
    AddObjectProperty(yosItem, u"EarlyPenalties"_s, [](const TYOSItem* aSelf) { return &aSelf->EarlyPenalties; });
    BindFields(yosItem, TYOSItem::Fields());
    ReadOnly(yosItem, {u"YOS"});

    using TYOSItems = TEarlyRetireYOSItems;
    TatClass& yosItems = aScripter.DefineClass<TYOSItems>(u"TEarlyRetireYOSItems"_s);
    AddClear<TYOSItems>(yosItems);
    AddCount<TYOSItems>(yosItems);
    AddTakingAdd<TYOSItems, TYOSItem>(yosItems, u"aItem: TEarlyRetireYOSItem"_s);
    yosItems.AddMethod(u"FindAdd"_s, &TYOSItems::FindAdd, u"aYOS: integer"_s);
    yosItems.AddMethod(u"ByYOS"_s, &TYOSItems::ByYOS, u"aYOS: double"_s);
    AddAssign<TYOSItems>(yosItems, u"aItems: TEarlyRetireYOSItems"_s);
}

void DefineEarlyRetire(script::TatScripter& aScripter)
{
    TatClass& rules = aScripter.DefineClass<TEarlyRetire>(u"TEarlyRetire"_s);
    SetDeleter<TEarlyRetire>(rules);
    rules.AddConstructor<TEarlyRetire>();
    AddAssign<TEarlyRetire>(rules, u"aEarlyRetire: TEarlyRetire"_s);
    AddObjectMethod(rules, u"Clear"_s, [](TEarlyRetire* aSelf) {
        ForgetItems(aSelf->NormalRequirements);
        ForgetItems(aSelf->EarlyRequirements);
        ForgetItems(aSelf->EarlyPenalty);
        aSelf->Clear();
    });
    rules.AddMethod(u"AddNormalRetireRequirements"_s, &TEarlyRetire::AddNormalRetireRequirements,
                    u"aSSAge: boolean; aYOS: double; aAge: double; aAgePlusYOS: double"_s);
    rules.AddMethod(u"AddEarlyRetireRequirements"_s, &TEarlyRetire::AddEarlyRetireRequirements,
                    u"aSSAge: boolean; aYOS: double; aAge: double; aAgePlusYOS: double; "
                    u"aYearsWithinNormalRetire: double"_s);
    BindFields(rules, TEarlyRetire::Fields());
    AddObjectProperty(rules, u"NormalRequirements"_s,
                      [](const TEarlyRetire* aSelf) { return &aSelf->NormalRequirements; });
    AddObjectProperty(rules, u"EarlyRequirements"_s,
                      [](const TEarlyRetire* aSelf) { return &aSelf->EarlyRequirements; });
    AddObjectProperty(rules, u"EarlyPenalty"_s, [](const TEarlyRetire* aSelf) { return &aSelf->EarlyPenalty; });
    AddObjectProperty(rules, u"YOSPenalties"_s, [](const TEarlyRetire* aSelf) { return &aSelf->YOSPenalties; });
}

// A plan a script made (Create, CreateClone) is the script's to free.
template <class P>
void ReturnPlan(script::TatVirtualMachine& vm, std::unique_ptr<P> aPlan)
{
    P* plan = aPlan.release();
    const script::TatClass* cls = vm.Scripter().FindClass(std::type_index(typeid(*plan)));
    const script::TatClass* base = vm.Scripter().FindClass(std::type_index(typeid(TPensionPlan)));
    vm.ReturnOutputArg(Value::Object(script::ScriptObjects::Register(
        plan, cls ? cls->Name() : u"TPensionPlan"_s, base ? base->Deleter : std::function<void(void*)>())));
}

void DefinePlanBase(script::TatScripter& aScripter)
{
    using P = TPensionPlan;
    TatClass& plan = aScripter.DefineClass<P>(u"TPensionPlan"_s);
    SetDeleter<P>(plan);
    plan.AddClassMethod(u"IsCustomPlan"_s, &P::IsCustomPlan, u"aPlanID: Integer"_s);
    // Create on TDBPlan or TDCPlan builds a plan of that class.
    plan.DefineMethod(
        u"Create"_s, 0, true, u"TPensionPlan"_s,
        [](TatVirtualMachine& vm) {
            const TatClass* cls = vm.CurrentClass();
            const bool db = cls && cls->Name().compare(u"TDBPlan"_s, Qt::CaseInsensitive) == 0;
            const bool dc = cls && cls->Name().compare(u"TDCPlan"_s, Qt::CaseInsensitive) == 0;
            if (db)
                ReturnPlan(vm, std::make_unique<TDBPlan>());
            else if (dc)
                ReturnPlan(vm, std::make_unique<TDCPlan>());
            else
                ReturnPlan(vm, std::make_unique<P>());
        },
        true);
    plan.DefineMethod(u"CreateClone"_s, 0, true, u"TPensionPlan"_s, [](TatVirtualMachine& vm) {
        auto* self = static_cast<P*>(vm.CurrentObject());
        if (!self)
            script::binding::NoObject(u"CreateClone"_s);
        ReturnPlan(vm, self->CreateClone());
    });
    AddAssign<P>(plan, u"aPlan: TPensionPlan"_s);
    AddObjectMethod(plan, u"ResetCustomPension"_s, [](P* aSelf) {
        Forget(aSelf->CustomPensionCalcs(), false);
        aSelf->ResetCustomPension();
    });
    plan.AddMethod(u"InitializePlan"_s, &P::InitializePlan);
    BindFields(plan, P::Fields());
    AddObjectProperty(plan, u"Custom"_s, [](const P* aSelf) { return &aSelf->Custom(); });
    AddObjectProperty(plan, u"CustomPensionCalcs"_s, [](const P* aSelf) { return &aSelf->CustomPensionCalcs(); });
    AddObjectProperty(plan, u"EEContrib"_s, [](const P* aSelf) { return &aSelf->EEContrib(); });
    AddObjectProperty(plan, u"Variables"_s, [](const P* aSelf) { return &aSelf->Variables(); });
}

}   // namespace ppc_retire

namespace pension_plan_binding {

void DefineRetireClasses(script::TatScripter& aScripter)
{
    ppc_retire::DefinePlanBase(aScripter);

    using TItem = TBenefitCreditingItem;
    TatClass& tier = aScripter.DefineClass<TItem>(u"TBenefitCreditingItem"_s);
    AddFieldsCreate<TItem>(tier, u"aEnding: Double; aCrediting: Double; aBaseCrediting: Double"_s);
    BindFields(tier, TItem::Fields());
    ReadOnly(tier, {u"Ending", u"Crediting", u"BaseCrediting"});

    ppc_retire::DefineRequirements(aScripter);
    ppc_retire::DefinePenalties(aScripter);
    ppc_retire::DefineEarlyRetire(aScripter);
}

}   // namespace pension_plan_binding
