// The first section of the library: one option's monthly income rows, the
// comparison rows an account publishes, the base of the pension accounts
// and their list.
#include "core/types/Fields.h"
#include "engine/accounts/RetireActMgr.h"
#include "plans/PromptCustomValues.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/accounts/PensionMonthlyValues.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/StdLibraries.h"
#include "scripting/ap_PensionAccountClass.h"
#include "scripting/ap_PensionAccountClassSupport.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionPlanClassSupport.h"
#include "scripting/ap_RetireBaseClass.h"

#include <QIODevice>

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::AddObjectMethod;
using retire_base_binding::AddObjectProperty;
using retire_base_binding::Required;
using script::BindFields;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;

namespace pension_account_binding {

namespace {

void DefineMonthlyValues(script::TatScripter& aScripter)
{
    TatClass& month = aScripter.DefineClass<TPensionMonthlyValues>(u"TPensionMonthlyValues"_s);
    BindFields(month, TPensionMonthlyValues::Fields());

    using L = TPensionMonthlyValuesList;
    TatClass& list = aScripter.DefineClass<L>(u"TPensionMonthlyValuesList"_s);
    pension_plan_binding::AddTakingAdd<L, TPensionMonthlyValues>(list, u"aItem: TPensionMonthlyValues"_s);
    list.AddMethod(u"ItemByDate"_s, &L::ItemByDate, u"aDate: TDate"_s);
    list.AddMethod(u"IncomeThroughDate"_s, &L::IncomeThroughDate, u"aDate: TDate"_s);
    list.AddProperty(u"TotalIncome"_s, &L::TotalIncome);
}

void DefineComparisons(script::TatScripter& aScripter)
{
    using C = TPensionComparison;
    TatClass& row = aScripter.DefineClass<C>(u"TPensionComparison"_s);
    row.AddMethod(u"UpdateValues"_s, &C::UpdateValues, u"aCategory: string; aTitle: string; aValue: string"_s);
    AddPlainAssign<C>(row, u"aItem: TPensionComparison"_s);
    BindFields(row, C::Fields());

    using L = TPensionComparisons;
    TatClass& rows = aScripter.DefineClass<L>(u"TPensionComparisons"_s);
    AddObjectMethod(
        rows, u"Assign"_s,
        [](L* aSelf, L* aItems) {
            const L& source = Required(aItems, u"aItems"_s);
            retire_base_binding::ForgetItems(*aSelf);
            aSelf->Assign(source);
        },
        u"aItems: TPensionComparisons"_s);
    AddObjectMethod(
        rows, u"Add"_s,
        [](L* aSelf, int aID, const QString& aCategory, const QString& aTitle, const QString& aValue) {
            return aSelf->Add(aID, aCategory, aTitle, aValue);
        },
        u"aID: integer; aCategory: string; aTitle: string; aValue: string"_s);
    rows.AddMethod(u"ByID"_s, &L::ByID, u"aID: integer"_s);
}

// The plan a script hands to an account: the account frees it from then
// on, so only a plan the script made itself (and may free) is taken; a
// plan another owner keeps would be freed twice.
TPensionPlan* PlanToTake(TatVirtualMachine& vm)
{
    const Value& value = vm.GetInputArg(0);
    auto* plan = script::binding::FromValue<TPensionPlan*>(vm.Scripter(), value);
    if (!plan)
        throw script::EScriptError(u"Plan must not be nil"_s, 0, 0);
    const script::ScriptObjectEntry* entry = script::ScriptObjects::Lookup(value.AsObject());
    auto* act = static_cast<TPensionAccount*>(vm.CurrentObject());
    if (plan == act->Plan())
        return plan;
    if (!entry || !entry->Deleter)
        throw script::EScriptError(u"The plan belongs to another owner: the account can only take a plan the "
                                   "script created"_s,
                                   0, 0);
    // A defined-benefit account works on a defined-benefit plan only.
    if (act->GetPlanType() != pptNone && plan->PlanType() != act->GetPlanType())
        throw script::EScriptError(
            u"The account takes a plan of its own kind (%1), not %2"_s.arg(PensionPlanTypeLongText(act->GetPlanType()),
                                                                           PensionPlanTypeLongText(plan->PlanType())),
            0, 0);
    return plan;
}

void DefineAccountBase(script::TatScripter& aScripter)
{
    using A = TPensionAccount;
    TatClass& act = aScripter.DefineClass<A>(u"TPensionAccount"_s, u"TRetireAccount"_s);
    // RetireAccountType and Create come with TRetireAccount: they answer
    // for the class the script names (registered below and with the
    // defined-benefit account).
    retire_base_binding::RegisterAccountClass(u"TPensionAccount"_s, {ratPension, {}, {}});
    act.AddMethod(u"Calculate"_s, &A::Calculate);
    act.AddMethod(u"ClearCustomization"_s, &A::ClearCustomization);
    act.AddMethod(u"Initialize"_s, &A::Initialize);
    act.AddMethod(u"DeleteNotation"_s, &A::DeleteNotation, u"aID: integer"_s);
    act.AddMethod(u"AddCustomNotation"_s, &A::AddCustomNotation, u"aID: integer; aNotation: String"_s);
    act.AddMethod(u"Update"_s, &A::Update);
    AddObjectMethod(
        act, u"SaveCustomValuesToStream"_s,
        [](A* aSelf, Value aStream) { aSelf->SaveCustomValuesToStream(Stream(aStream)); }, u"aStream: TStream"_s);
    AddObjectMethod(
        act, u"LoadCustomValuesFromStream"_s,
        [](A* aSelf, Value aStream) { aSelf->LoadCustomValuesFromStream(Stream(aStream)); }, u"aStream: TStream"_s);

    BindFields(act, A::Fields());
    // What the account kinds answer (virtual operations of the model).
    act.AddProperty(u"AltActName"_s, &A::GetAltActName);
    act.AddProperty(u"AllowDateYOSMethod"_s, &A::GetAllowDateYOSMethod);
    act.AddProperty(u"PlanType"_s, &A::GetPlanType);
    act.AddProperty(u"RetireYOSAdjust"_s, &A::GetRetireYOSAdjust);
    act.AddProperty(u"CurrYOSAdjust"_s, &A::GetCurrYOSAdjust);
    act.AddProperty(u"RunningScript"_s, &A::GetRunningScript);
    AddObjectProperty(act, u"ScriptErrors"_s, [](const A* aSelf) { return TextsOf(aSelf, aSelf->ScriptErrors()); });
    AddObjectProperty(act, u"Notations"_s, [](const A* aSelf) { return NotationsOf(*aSelf); });
    AddObjectProperty(act, u"Comparisons"_s, [](const A* aSelf) { return &aSelf->Comparisons(); });
    AddObjectProperty(act, u"Custom"_s, [](const A* aSelf) { return &aSelf->Custom(); });
    act.DefineProp(
        u"Plan"_s,
        [](TatVirtualMachine& vm) {
            auto* self = static_cast<A*>(vm.CurrentObject());
            if (!self)
                script::binding::NoObject(u"Plan"_s);
            vm.ReturnOutputArg(script::binding::ToValue(vm.Scripter(), self->Plan()));
        },
        [](TatVirtualMachine& vm) {
            auto* self = static_cast<A*>(vm.CurrentObject());
            if (!self)
                script::binding::NoObject(u"Plan"_s);
            TPensionPlan* plan = PlanToTake(vm);
            if (plan == self->Plan())
                return;
            // The old plan goes with SetPlan: the handles scripts hold to it
            // and its parts go stale first.
            const TPensionPlan* old = self->Plan();
            if (old)
                pension_plan_binding::ForgetPlan(*old, true);
            pension_plan_binding::HandOver(plan);
            if (old)
                ForgetParts(*self);
            self->SetPlan(std::unique_ptr<TPensionPlan>(plan));
            // What the account built from the old plan (its options) refers
            // to it: the account is set up for the new plan at once, as the
            // person does when it gives an account its plan.
            if (old)
                self->Initialize();
        });

    using L = TPensionAccounts;
    TatClass& list = aScripter.DefineClass<L>(u"TPensionAccounts"_s);
    retire_base_binding::SetOwningDeleter<L>(list, [](const L& aList) {
        for (int i = 0; i < aList.Count(); ++i)
            ForgetAccount(*aList.Items(i));
    });
    pension_plan_binding::AddCreate<L, TRetireActMgr*>(list, u"aActMgr: TRetireActMgr"_s,
                                                       [](TRetireActMgr*) { return new L; });
}

}   // namespace

void DefineBaseClasses(script::TatScripter& aScripter)
{
    DefineMonthlyValues(aScripter);
    DefineComparisons(aScripter);
    DefineAccountBase(aScripter);
}

}   // namespace pension_account_binding
