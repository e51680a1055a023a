// The small catalogue classes of the plan model and a plan's custom
// calculations: one script per hook, kept and run by the plan's manager.
#include "core/types/Fields.h"
#include "plans/CustomPensionCalc.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionPlanClassForget.h"

#include <QIODevice>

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

// The stream a script passed: nil for none. The script engine has no
// stream classes of its own, so a host hands a QIODevice to scripts under a
// stream class name ("TStream", "TMemoryStream" ...); any other object is
// refused.
QIODevice* StreamOf(const Value& aStream, const QString& aArgument)
{
    if (aStream.IsEmpty() || aStream.IsNull() ||
        (aStream.Kind() == script::ValueKind::Object && aStream.AsObject() == 0))
        return nullptr;
    if (aStream.Kind() != script::ValueKind::Object)
        throw script::EScriptError(u"%1 must be a stream"_s.arg(aArgument), 0, 0);
    const script::ScriptObjectEntry* entry = script::ScriptObjects::Lookup(aStream.AsObject());
    if (!entry)
        script::binding::StaleObject();
    if (!entry->ClassName.endsWith(u"Stream"_s, Qt::CaseInsensitive))
        throw script::EScriptError(u"%1 must be a stream, not %2"_s.arg(aArgument, entry->ClassName), 0, 0);
    return static_cast<QIODevice*>(entry->Object);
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
    AddObjectMethod(
        calc, u"Assign"_s, [](C* aSelf, C* aCalc) { aSelf->Assign(Required(aCalc, u"aCalc"_s)); },
        u"aCalc: TCustomPensionCalc"_s);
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
    mgr.Deleter = [](void* aObject) {
        auto* manager = static_cast<M*>(aObject);
        Forget(*manager, true);
        delete manager;
    };
    // The plan is the one the manager's messages name; a script-made
    // manager stays the script's, the plan does not take it.
    AddCreate<M, Value>(mgr, u"aPlan: TPensionPlan"_s, [](const Value&) { return new M(nullptr); });
    AddObjectMethod(
        mgr, u"Assign"_s,
        [](M* aSelf, M* aCalcMgr) {
            const M& source = Required(aCalcMgr, u"aCalcMgr"_s);
            ForgetItems(aSelf->LookupTables());
            aSelf->Assign(source);
        },
        u"aCalcMgr: TCustomPensionCalcMgr"_s);
    AddObjectMethod(mgr, u"Clear"_s, [](M* aSelf) {
        Forget(*aSelf, false);
        aSelf->Clear();
    });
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
    ppc_catalogue::DefineCalcs(aScripter);
    ppc_catalogue::DefineManager(aScripter);
}

}   // namespace pension_plan_binding
