// The small catalogue classes of the plan model and a plan's custom
// calculations: one script per hook, kept and run by the plan's manager.
#include "core/types/Fields.h"
#include "plans/CustomPensionCalc.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/PensionPlan.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_PensionFunctions.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionPlanClassSupport.h"

#include <QIODevice>
#include <QMultiHash>

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::AddObjectMethod;
using retire_base_binding::AddObjectProperty;
using retire_base_binding::Required;
using script::BindFields;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;

namespace ppc_catalogue {

using namespace pension_plan_binding;

void DefineStateDefaults(script::TatScripter& aScripter)
{
    using S = TStateDefaultPensonPlan;
    TatClass& state = aScripter.DefineClass<S>(u"TStateDefaultPensonPlan"_s);
    AddFieldsCreate<S>(state, u"aStateID: integer; aPlanID: integer"_s);
    BindFields(state, S::Fields());
    ReadOnly(state, {u"StateID", u"PlanID"});

    using L = TDefaultPensionPlansByState;
    TatClass& states = aScripter.DefineClass<L>(u"TDefaultPensionPlansByState"_s);
    SetDeleter<L>(states);
    states.AddMethod(u"Add"_s, static_cast<S* (L::*)(int, int)>(&L::Add), u"aStateID: integer; aPlanID: integer"_s);
    states.AddMethod(u"GetByStateID"_s, &L::GetByStateID, u"aStateID: integer"_s);
    states.AddMethod(u"CommaText"_s, &L::CommaText);

    using D = TPensionPlanDataItem;
    TatClass& data = aScripter.DefineClass<D>(u"TPensionPlanData"_s);
    BindFields(data, D::Fields());
    ReadOnly(data, {u"ID", u"Data"});
    // "PensionFunctions" registers its plan-data holder under the same
    // name: in a scripter with both, a holder reaches these getters too and
    // is refused instead of misread.
    for (const QString& name : {u"ID"_s, u"Data"_s})
    {
        script::TMachineProc getter = data.FindProperty(name)->Getter;
        data.DefineProp(name,
                        [name, getter](TatVirtualMachine& vm) {
                            if (IsScriptPensionPlanData(vm.CurrentObject()))
                                throw script::EScriptError(u"%1 is not a property of a plan-data holder"_s.arg(name), 0,
                                                           0);
                            getter(vm);
                        },
                        {});
    }
    TatClass& dataList = aScripter.DefineClass<TPensionPlanDataList>(u"TPensionPlanDataList"_s);
    SetDeleter<TPensionPlanDataList>(dataList);
}

// Plans that a list holds for their owner (GetPensionPlans): the list
// lets them go, unfreed, before it frees its own.
QMultiHash<const TPensionPlans*, const TPensionPlan*>& BorrowedPlans()
{
    static QMultiHash<const TPensionPlans*, const TPensionPlan*> borrowed;
    return borrowed;
}

void ReleaseBorrowed(TPensionPlans& aList)
{
    const QList<const TPensionPlan*> plans = BorrowedPlans().values(&aList);
    for (const TPensionPlan* plan : plans)
        static_cast<void>(aList.Extract(plan).release());
    BorrowedPlans().remove(&aList);
}

void DefinePlanList(script::TatScripter& aScripter)
{
    using L = TPensionPlans;
    TatClass& plans = aScripter.DefineClass<L>(u"TPensionPlans"_s);
    plans.Deleter = [](void* aObject) {
        auto* list = static_cast<L*>(aObject);
        ReleaseBorrowed(*list);
        for (int i = 0; i < list->Count(); ++i)
            ForgetPlan(*list->Items(i), true);
        delete list;
    };
    plans.AddMethod(u"ByID"_s, &L::ByID, u"aPlanID: integer"_s);
    // The plans stay with this list; aPlans, a list the script made, holds
    // the same plans and lets them go when it is freed.
    plans.DefineMethod(
        u"GetPensionPlans"_s, 2, false, QString(),
        [](TatVirtualMachine& vm) {
            auto* self = static_cast<L*>(vm.CurrentObject());
            if (!self)
                script::binding::NoObject(u"GetPensionPlans"_s);
            const int stateID = static_cast<int>(vm.GetInputArg(0).ToInt());
            const Value target = vm.GetInputArg(1);
            L& aPlans = Required(script::binding::FromValue<L*>(vm.Scripter(), target), u"aPlans"_s);
            const script::ScriptObjectEntry* entry = script::ScriptObjects::Lookup(target.AsObject());
            if (!entry || !entry->Deleter)
                throw script::EScriptError(u"aPlans must be a list the script made"_s, 0, 0);
            QList<TPensionPlan*> found;
            self->GetPensionPlans(stateID, found);
            for (TPensionPlan* plan : found)
            {
                aPlans.Add(plan);
                BorrowedPlans().insert(&aPlans, plan);
            }
        },
        false, 0, u"aStateID: integer; aPlans: TPensionPlans"_s);
}

void DefinePrinting(script::TatScripter& aScripter)
{
    TatClass& item = aScripter.DefineClass<TDBPrintItemCfg>(u"TDBPrintItemCfg"_s);
    AddAssign<TDBPrintItemCfg>(item, u"aItem: TDBPrintItemCfg"_s);
    BindFields(item, TDBPrintItemCfg::Fields());

    using CI = TDBPrintingCustomItem;
    TatClass& custom = aScripter.DefineClass<CI>(u"TDBPrintingCustomItem"_s);
    AddCreate<CI, TPensionCustomItemType, int, QString>(
        custom, u"aItemType: TPensionCustomItemType; aIndent: integer; aText: string"_s,
        [](TPensionCustomItemType aItemType, int aIndent, const QString& aText) {
            return new CI(aItemType, aIndent, aText);
        });
    BindFields(custom, CI::Fields());
    ReadOnly(custom, {u"ItemType", u"Indent"});

    using CL = TDBPrintingCustomItems;
    TatClass& customs = aScripter.DefineClass<CL>(u"TDBPrintingCustomItems"_s);
    customs.AddMethod(u"Add"_s, static_cast<CI* (CL::*)(TPensionCustomItemType, int, const QString&)>(&CL::Add),
                      u"aItemType: TPensionCustomItemType; aIndent: integer; aText: string"_s);
    AddObjectMethod(
        customs, u"Assign"_s,
        [](CL* aSelf, CL* aItems) {
            const CL& source = Required(aItems, u"aITems"_s);
            ForgetItems(*aSelf);
            aSelf->Assign(source);
        },
        u"aITems: TDBPrintingCustomItems"_s);
    AddObjectProperty(customs, u"ItemExists"_s, [](const CL* aSelf, int aItemType, QString aText) {
        return aSelf->ItemExists(static_cast<TPensionCustomItemType>(aItemType), aText);
    });
    AddObjectProperty(customs, u"ByID"_s, [](const CL* aSelf, int aID) { return aSelf->ByID(aID); });

    TatClass& cfg = aScripter.DefineClass<TDBPrintingCfg>(u"TDBPrintingCfg"_s);
    SetDeleter<TDBPrintingCfg>(cfg);
    cfg.AddConstructor<TDBPrintingCfg>();
    AddAssign<TDBPrintingCfg>(cfg, u"aPrintCfg: TDBPrintingCfg"_s);
    BindFields(cfg, TDBPrintingCfg::Fields());
    // Print items 0 .. 14; another index is refused by the model.
    AddObjectProperty(cfg, u"Items"_s, [](const TDBPrintingCfg* aSelf, int aItem) { return &aSelf->Items(aItem); });
    AddObjectProperty(cfg, u"CustomItems"_s, [](const TDBPrintingCfg* aSelf) { return &aSelf->CustomItems; });
}

TCustomPensionCalcMgr* ManagerOf(TatVirtualMachine& vm, const QString& aMember)
{
    auto* mgr = static_cast<TCustomPensionCalcMgr*>(vm.CurrentObject());
    if (!mgr)
        script::binding::NoObject(aMember);
    return mgr;
}

void DefineCalcs(script::TatScripter& aScripter)
{
    using C = TCustomPensionCalc;
    TatClass& calc = aScripter.DefineClass<C>(u"TCustomPensionCalc"_s);
    calc.AddMethod(u"PrepareScript"_s, &C::PrepareScript);
    AddAssign<C>(calc, u"aCalc: TCustomPensionCalc"_s);
    calc.AddMethod(u"ScriptContains"_s, &C::ScriptContains, u"aSearchStr: string"_s);
    BindFields(calc, C::Fields());
    AddObjectProperty(calc, u"ScriptLineAdjs"_s, [](const C* aSelf) { return &aSelf->ScriptLineAdjs(); });

    using I = TCustomPensionInflationCalc;
    TatClass& inflation = aScripter.DefineClass<I>(u"TCustomPensionInflationCalc"_s, u"TCustomPensionCalc"_s);
    AddObjectMethod(
        inflation, u"Assign"_s, [](I* aSelf, C* aItem) { aSelf->Assign(Required(aItem, u"aItem"_s)); },
        u"aItem: TCustomPensionCalc"_s);
    BindFields(inflation, I::Fields());

    using L = TCustomPensionCalcs;
    TatClass& calcs = aScripter.DefineClass<L>(u"TCustomPensionCalcs"_s);
    AddObjectMethod(
        calcs, u"Assign"_s,
        [](L* aSelf, L* aCalcs) {
            const L& source = Required(aCalcs, u"aCalcs"_s);
            for (const auto& item : *aSelf)
                script::ScriptObjects::Unregister(item.get());
            aSelf->Assign(source);
        },
        u"aCalcs: TCustomPensionCalcs"_s);
}

void DefineManager(script::TatScripter& aScripter)
{
    using M = TCustomPensionCalcMgr;
    TatClass& mgr = aScripter.DefineClass<M>(u"TCustomPensionCalcMgr"_s);
    SetDeleter<M>(mgr);
    // The plan is the one the manager's messages name; a script-made
    // manager stays the script's, the plan does not take it.
    AddCreate<M, TPensionPlan*>(mgr, u"aPlan: TPensionPlan"_s, [](TPensionPlan* aPlan) { return new M(aPlan); });
    AddObjectMethod(
        mgr, u"Assign"_s,
        [](M* aSelf, M* aCalcMgr) {
            const M& source = Required(aCalcMgr, u"aCalcMgr"_s);
            ForgetItems(aSelf->LookupTables());
            aSelf->Assign(source);
        },
        u"aCalcMgr: TCustomPensionCalcMgr"_s);
    AddClear<M>(mgr);
    AddObjectMethod(
        mgr, u"RunScript"_s, [](M* aSelf, TCustomPensionCalc* aCPC) { aSelf->RunScript(&Required(aCPC, u"aCPC"_s)); },
        u"aCPC: TCustomPensionCalc"_s);
    AddObjectMethod(
        mgr, u"ByType"_s,
        [](M* aSelf, int aCalcType, bool aMustBeActive) { return aSelf->ByType(aCalcType, aMustBeActive); },
        u"aCalcType: TCustomPensionCalcTypes; aMustBeActive: boolean"_s);
    mgr.DefineMethod(
        u"AddCalc"_s, 3, true, u"TCustomPensionCalc"_s,
        [](TatVirtualMachine& vm) {
            M* self = ManagerOf(vm, u"AddCalc"_s);
            const int calcType = static_cast<int>(vm.GetInputArg(0).ToInt());
            const bool active = vm.GetInputArg(1).ToBool();
            QIODevice* stream = StreamOf(vm.GetInputArg(2), u"aTMSStream"_s);
            vm.ReturnOutputArg(script::binding::ToValue(vm.Scripter(), self->AddCalc(calcType, active, stream)));
        },
        false, 0, u"aCalcType: TCustomPensionCalcTypes; aActive: boolean; aTMSStream: TStream"_s);
    mgr.AddMethod(u"EnableAll"_s, &M::EnableAll);
    mgr.DefineMethod(
        u"AddObjectToScript"_s, 2, false, QString(),
        [](TatVirtualMachine& vm) {
            M* self = ManagerOf(vm, u"AddObjectToScript"_s);
            const QString name = vm.GetInputArg(0).ToString();
            const Value object = vm.GetInputArg(1);
            const script::ScriptObjectEntry* entry =
                object.Kind() == script::ValueKind::Object ? script::ScriptObjects::Lookup(object.AsObject()) : nullptr;
            if (!entry)
                throw script::EScriptError(u"aObj must be an object"_s, 0, 0);
            const script::TatClass* cls = vm.Scripter().ClassOf(object.AsObject());
            self->AddObjectToScript(name, entry->Object, cls ? cls->Name() : entry->ClassName);
        },
        false, 0, u"aName: String; aObj: TObject"_s);

    mgr.AddProperty(u"Calculating"_s, &M::Calculating);
    // Hooks beyond the 32 a running set can hold are never running.
    AddObjectProperty(mgr, u"RunningScript"_s, [](const M* aSelf, int aIndex) {
        return aIndex >= 0 && aIndex <= 31 && aSelf->RunningScript(static_cast<TCustomPensionCalcTypes>(aIndex));
    });
    AddObjectProperty(mgr, u"Active"_s, [](const M* aSelf, int aCalcType) { return aSelf->Active(aCalcType); });
    AddObjectProperty(mgr, u"Items"_s, [](const M* aSelf, int aCalcType) { return aSelf->Items(aCalcType); });
    mgr.SetDefaultProperty(u"Items"_s);
    AddObjectProperty(mgr, u"ByIndex"_s, [](const M* aSelf, int aIndex) {
        if (aIndex < 0 || aIndex >= aSelf->ScriptCount())
            throw EListError(u"List index out of bounds (%1)"_s.arg(aIndex));
        return aSelf->ByIndex(aIndex);
    });
    AddObjectProperty(mgr, u"LookupTables"_s, [](const M* aSelf) { return &aSelf->LookupTables(); });
    mgr.AddProperty(u"HasCustomCalcs"_s, &M::HasCustomCalcs);
    mgr.AddProperty(u"Count"_s, &M::Count);
    mgr.AddProperty(u"HasRetirementScripting"_s, &M::HasRetirementScripting);
}

}   // namespace ppc_catalogue

namespace pension_plan_binding {

void DefineCatalogueClasses(script::TatScripter& aScripter)
{
    ppc_catalogue::DefineStateDefaults(aScripter);
    ppc_catalogue::DefinePrinting(aScripter);
    ppc_catalogue::DefinePlanList(aScripter);
    ppc_catalogue::DefineCalcs(aScripter);
    ppc_catalogue::DefineManager(aScripter);
}

}   // namespace pension_plan_binding
