#include "scripting/ap_PensionFunctions.h"

#include "core/types/IniFiles.h"
#include "plans/custom/CustomCalcTables.h"
#include "plans/model/PensionPlan.h"
#include "plans/plandata/PensionPlanData.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptObjects.h"
#include "scripting/ap_PensionPlanClassSupport.h"
#include "scripting/ap_RetireBaseClass.h"

#include <unordered_set>

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::Required;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;

namespace pension_functions_binding {

const QString HolderClassName = u"TPensionPlanData"_s;

// The holders handed to scripts, by address: those scripts made and the
// shared one.
std::unordered_set<const void*>& Holders()
{
    static std::unordered_set<const void*> holders;
    return holders;
}

// The shared holder: the program's, or one on the plan library alone until
// the program installs its own.
TPensionPlanData* SharedHolder()
{
    TPensionPlanData* holder = PensionPlanData();
    if (!holder)
    {
        static TPensionPlanData standalone(LibraryPensionPlanSources());
        holder = &standalone;
    }
    static const void* handedOut = nullptr;
    if (handedOut != holder)
    {
        if (handedOut)
        {
            // The program replaced its holder and freed the old one: the
            // scripts' handles to it go stale.
            Holders().erase(handedOut);
            const script::ScriptObjectEntry* entry =
                script::ScriptObjects::Lookup(script::ScriptObjects::Find(handedOut));
            if (entry && entry->ClassName == HolderClassName)
                script::ScriptObjects::Unregister(handedOut);
        }
        handedOut = holder;
        Holders().insert(holder);
    }
    return holder;
}

// The holder a member was called on.
TPensionPlanData& HolderOf(TatVirtualMachine& vm, const QString& aMember)
{
    void* object = vm.CurrentObject();
    if (!object)
        script::binding::NoObject(aMember);
    if (!IsScriptPensionPlanData(object))
        throw script::EScriptError(
            u"%1 needs a plan-data holder (TPensionPlanData.Create or PensionPlanData), not a plan's data"_s.arg(
                aMember),
            0, 0);
    return *static_cast<TPensionPlanData*>(object);
}

void FreeHolder(void* aObject)
{
    Holders().erase(aObject);
    delete static_cast<TPensionPlanData*>(aObject);
}

// A plan a script owns, under the class name of its own kind.
Value ScriptOwnedPlan(script::TatScripter& aScripter, std::unique_ptr<TPensionPlan> aPlan)
{
    if (!aPlan)
        return Value::Nil();
    TPensionPlan* plan = aPlan.release();
    const QString className =
        script::binding::ClassNameFor(aScripter, std::type_index(typeid(*plan)), std::type_index(typeid(TPensionPlan)));
    return Value::Object(script::ScriptObjects::Register(plan, className, [](void* aObject) {
        auto* owned = static_cast<TPensionPlan*>(aObject);
        pension_plan_binding::ForgetPlan(*owned, true);
        delete owned;
    }));
}

void DefineHolder(script::TatScripter& aScripter)
{
    using H = TPensionPlanData;
    TatClass& holder = aScripter.DefineClass<H>(HolderClassName);
    holder.DefineMethod(
        u"Create"_s, 0, true, HolderClassName,
        [](TatVirtualMachine& vm) {
            auto* made = new H(SharedHolder()->Sources());
            Holders().insert(made);
            vm.ReturnOutputArg(Value::Object(script::ScriptObjects::Register(made, HolderClassName, &FreeHolder)));
        },
        true);
    holder.AddClassMethod(u"GetStateName"_s, &H::GetStateName, u"aID: integer"_s);
    holder.AddClassMethod(
        u"LoadLookupTable"_s,
        [](TMemIniFile* aIF, const QString& aSection, TCustomCalcLookupTable* aTable) {
            H::LoadLookupTable(Required(aIF, u"aIF"_s), aSection, Required(aTable, u"aTable"_s));
        },
        u"aIF: TMemINIFile; aSection: string; aTable: TCustomCalcLookupTable"_s);
    holder.AddClassMethod(
        u"LoadLookupTables"_s,
        [](TMemIniFile* aIF, const QString& aSection, TCustomCalcLookupTables* aTables) {
            const TMemIniFile& ini = Required(aIF, u"aIF"_s);
            TCustomCalcLookupTables& tables = Required(aTables, u"aTables"_s);
            // The tables the list holds now are freed before the load.
            retire_base_binding::ForgetItems(tables);
            H::LoadLookupTables(ini, aSection, tables);
        },
        u"aIF: TMemINIFile; aSection: string; aTables: TCustomCalcLookupTables"_s);
    holder.AddClassMethod(
        u"SaveLookupTable"_s,
        [](TMemIniFile* aIF, const QString& aSection, TCustomCalcLookupTable* aTable) {
            H::SaveLookupTable(Required(aIF, u"aIF"_s), aSection, Required(aTable, u"aTable"_s));
        },
        u"aIF: TMemINIFile; aSection: string; aTable: TCustomCalcLookupTable"_s);
    holder.AddClassMethod(
        u"SaveLookupTables"_s,
        [](TMemIniFile* aIF, const QString& aSection, TCustomCalcLookupTables* aTables) {
            H::SaveLookupTables(Required(aIF, u"aIF"_s), aSection, Required(aTables, u"aTables"_s));
        },
        u"aIF: TMemINIFile; aSection: string; aTables: TCustomCalcLookupTables"_s);

    // Frees only a holder the script made; the shared one stays.
    holder.DefineMethod(u"Destroy"_s, 0, false, QString(), [](TatVirtualMachine& vm) {
        HolderOf(vm, u"Destroy"_s);
        script::ScriptObjects::Free(vm.CurrentObjectHandle());
    });
    // Offered for old scripts: it reads nothing, computes nothing and
    // answers an empty value (the employee's contribution of a paycheck
    // takes other arguments).
    holder.DefineMethod(
        u"GetEmployeePercent"_s, 5, true, QString(), [](TatVirtualMachine&) {}, false, 0,
        u"aPlanID: integer; aSalary: double; aDOE: TDate; aCurrDate: TDate; aEmploymentAge: double"_s);
    holder.DefineMethod(
        u"CreatePlanWithData"_s, 2, true, u"TPensionPlan"_s,
        [](TatVirtualMachine& vm) {
            H& self = HolderOf(vm, u"CreatePlanWithData"_s);
            const int planID = static_cast<int>(vm.GetInputArg(0).ToInt());
            TMemIniFile* source = script::binding::FromValue<TMemIniFile*>(vm.Scripter(), vm.GetInputArg(1));
            vm.ReturnOutputArg(
                ScriptOwnedPlan(vm.Scripter(), self.CreatePlanWithData(planID, Required(source, u"aSourceIF"_s))));
        },
        false, 0, u"aPlanID: integer; aSourceIF: TMemINIFile"_s);

    // Like GetEmployeePercent: the getter sets no result.
    holder.DefineProp(
        u"EmployeeContrib"_s, [](TatVirtualMachine&) {}, {}, QString(), false, 6);
    holder.DefineProp(
        u"PlanType"_s,
        [](TatVirtualMachine& vm) {
            H& self = HolderOf(vm, u"PlanType"_s);
            const int planID = static_cast<int>(vm.GetArrayIndex(0).ToInt());
            vm.ReturnOutputArg(Value(static_cast<std::int64_t>(self.GetPensionPlanType(planID))));
        },
        {}, QString(), false, 1);
}

void DefineLibraryBlock(TatClass& aBlock)
{
    aBlock.AddMethod(
        u"GetLifeExpectMethodDescrip"_s,
        [](int aLifeExpectMethod, double aOffset) {
            return GetLifeExpectMethodDescrip(static_cast<TLifeExpectMethod>(aLifeExpectMethod), aOffset);
        },
        u"aLifeExpectMethod: TLifeExpectMethod; aOffset: double"_s);
    aBlock.DefineMethod(u"PensionPlanData"_s, 0, true, HolderClassName, [](TatVirtualMachine& vm) {
        vm.ReturnOutputArg(script::binding::ToValue(vm.Scripter(), SharedHolder()));
    });
    aBlock.AddMethod(u"GetIsFederalPlan"_s, &GetIsFederalPlan, u"aPlanID: integer"_s);
    aBlock.AddMethod(u"GetIsCSRSOffset"_s, &GetIsCSRSOffset, u"aPlanID: integer"_s);
    aBlock.AddMethod(u"GetFERTransferDateValid"_s, &GetFERTransferDateValid, u"aDate: TDateTime"_s);
    aBlock.AddMethod(u"GetPensionPlanDOEWarningMsg"_s, &GetPensionPlanDOEWarningMsg,
                     u"aPlan: TPensionPlan; aDOE: TDate"_s);
    aBlock.AddConstant(u"ritNeed"_s, Value(static_cast<std::int64_t>(ritNeed)));
    aBlock.AddConstant(u"ritSource"_s, Value(static_cast<std::int64_t>(ritSource)));
}

}   // namespace pension_functions_binding

bool IsScriptPensionPlanData(const void* aObject)
{
    return aObject && pension_functions_binding::Holders().contains(aObject);
}

void TatPensionFunctionsLibrary::Init()
{
    pension_functions_binding::DefineHolder(*FScripter);
    pension_functions_binding::DefineLibraryBlock(Block());
}

void RegisterPensionFunctionsLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatPensionFunctionsLibrary>();
}
