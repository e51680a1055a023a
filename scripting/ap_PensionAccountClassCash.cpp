// The cash-balance section of the library: the base of the cash accounts a
// defined-benefit account carries, the script rules of a cash-balance
// account, its fixed income with its changes, the account and the list of
// further accounts. The values come from the classes' field tables; this
// unit adds the methods, the owned objects, the indexed properties and the
// values a getter works out (the account's Name).
#include "core/types/Fields.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBCashAccount.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/ScriptObjects.h"
#include "scripting/ap_PensionAccountClass.h"
#include "scripting/ap_PensionAccountClassSupport.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_RetireAccumDBCashAct.h"
#include "scripting/ap_RetireBaseClass.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

#include <map>
#include <set>

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::AddObjectMethod;
using retire_base_binding::AddObjectProperty;
using retire_base_binding::ForgetItems;
using retire_base_binding::Required;
using script::BindFields;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;
using script::ScriptObjects::Unregister;

namespace pension_account_binding {

namespace {

// Lists a script made to collect accounts with GetCashActs hold accounts
// that their defined-benefit accounts own: such an entry is taken out of
// the list, never freed, when the list lets it go.
using TBorrowed = std::map<const TDBCashAccounts*, std::set<const TDBCashAccount*>>;

TBorrowed& Borrowed()
{
    static TBorrowed borrowed;
    return borrowed;
}

bool IsBorrowed(const TDBCashAccounts& aList, const TDBCashAccount* aAct)
{
    const auto it = Borrowed().find(&aList);
    return it != Borrowed().end() && it->second.contains(aAct);
}

// Takes aAct out of aList, freeing it only when the list owns it.
void Drop(TDBCashAccounts& aList, TDBCashAccount* aAct)
{
    if (IsBorrowed(aList, aAct))
    {
        (void)aList.Extract(aAct).release();
        Borrowed()[&aList].erase(aAct);
        return;
    }
    ForgetCashAccount(*aAct);
    aList.Remove(aAct);
}

void DropAll(TDBCashAccounts& aList)
{
    while (!aList.IsEmpty())
        Drop(aList, aList.Last());
    Borrowed().erase(&aList);
}

void DefineBaseAccount(script::TatScripter& aScripter)
{
    using B = TDBBaseCashAccount;
    TatClass& base = aScripter.DefineClass<B>(u"TDBBaseCashAccount"_s, u"TCashValueAccount"_s);
    // RetireAccountType and Create come with the cash-value account and
    // answer for the class the script names.
    retire_base_binding::RegisterAccountClass(
        u"TDBBaseCashAccount"_s,
        {ratRolloverTSP,
         {},
         [](TRetireActMgr* aActMgr, TRetirePersonBase* aPerson, double aPayoutRate, TRetirePayoutMethod aMethod,
            TSavingsDistStartMethods aStart, double aStartValue) -> TCashValueAccount* {
             return new B(aActMgr, aPerson, aPayoutRate, aMethod, aStart, aStartValue);
         }});
    base.AddMethod(u"Calculate"_s, &B::Calculate);
    script::AddAssignMethod<B>(base, u"aSource: TPersistent"_s);
    BindFields(base, B::Fields());
    base.AddProperty(u"DBAct"_s, &B::DBAct, &B::SetDBAct);
    // A new value marks the account changed.
    base.DefineProp(
        u"UseForRetireIncome"_s,
        [](TatVirtualMachine& vm) {
            auto* self = static_cast<B*>(vm.CurrentObject());
            if (!self)
                script::binding::NoObject(u"UseForRetireIncome"_s);
            vm.ReturnOutputArg(Value(self->UseForRetireIncome()));
        },
        [](TatVirtualMachine& vm) {
            auto* self = static_cast<B*>(vm.CurrentObject());
            if (!self)
                script::binding::NoObject(u"UseForRetireIncome"_s);
            const bool value = vm.GetInputArg(0).ToBool();
            if (value == self->UseForRetireIncome())
                return;
            self->SetUseForRetireIncome(value);
            self->Changed();
        });
}

void DefineScriptEvents(script::TatScripter& aScripter)
{
    using E = TCashActScriptEvent;
    TatClass& event = aScripter.DefineClass<E>(u"TCashActScriptEvent"_s);
    pension_plan_binding::AddCreate<E, int, double>(
        event, u"aFreq: TCashActScriptFreq; aValue: double"_s,
        [](int aFreq, double aValue) { return new E(static_cast<TCashActScriptFreq>(aFreq), aValue); });
    BindFields(event, E::Fields());

    using L = TCashActScriptevents;
    TatClass& list = aScripter.DefineClass<L>(u"TCashActScriptevents"_s);
    AddObjectMethod(list, u"Clear"_s, [](L* aSelf) {
        ForgetItems(*aSelf);
        aSelf->Clear();
    });
    AddObjectMethod(
        list, u"Add"_s,
        [](L* aSelf, int aFreq, double aValue) { return aSelf->Add(static_cast<TCashActScriptFreq>(aFreq), aValue); },
        u"aFreq: TCashActScriptFreq; aValue: double"_s);
    AddObjectMethod(
        list, u"Assign"_s,
        [](L* aSelf, L* aEvents) {
            const L& events = Required(aEvents, u"aEvents"_s);
            if (&events == aSelf)
                return;
            ForgetItems(*aSelf);
            aSelf->Assign(events);
        },
        u"aEvents: TCashActScriptevents"_s);
    AddObjectProperty(list, u"HasEventType"_s, [](const L* aSelf, int aFreq) {
        return aSelf->HasEventType(static_cast<TCashActScriptFreq>(aFreq));
    });
}

void ForgetFixedIncome(const TDBCashActFixedIncome& aIncome)
{
    ForgetItems(aIncome.Changes());
    Unregister(&aIncome.Changes());
}

void DefineFixedIncome(script::TatScripter& aScripter)
{
    using G = TDBCashActFixedIncomeChange;
    TatClass& change = aScripter.DefineClass<G>(u"TDBCashActFixedIncomeChange"_s);
    BindFields(change, G::Fields());

    using L = TDBCashActFixedIncomeChanges;
    TatClass& changes = aScripter.DefineClass<L>(u"TDBCashActFixedIncomeChanges"_s);
    AddObjectMethod(
        changes, u"Assign"_s,
        [](L* aSelf, L* aItems) {
            const L& items = Required(aItems, u"aItems"_s);
            if (&items == aSelf)
                return;
            ForgetItems(*aSelf);
            aSelf->Assign(items);
        },
        u"aItems: TDBCashActFixedIncomeChanges"_s);
    changes.AddMethod(u"AddDateChange"_s, &L::AddDateChange, u"aDate: TDate; aNewIncome: currency"_s);
    changes.AddMethod(u"AddAgeChange"_s, &L::AddAgeChange, u"aAge: double; aNewIncome: currency"_s);
    changes.AddMethod(u"AddYearsInRetireChange"_s, &L::AddYearsInRetireChange,
                      u"aYearsInRetire: double; aNewIncome: currency"_s);

    using F = TDBCashActFixedIncome;
    TatClass& income = aScripter.DefineClass<F>(u"TDBCashActFixedIncome"_s);
    retire_base_binding::SetOwningDeleter<F>(income, [](const F& aIncome) { ForgetFixedIncome(aIncome); });
    pension_plan_binding::AddCreate<F>(income, QString(), [] { return new F; });
    AddObjectMethod(
        income, u"Assign"_s,
        [](F* aSelf, F* aItem) {
            const F& item = Required(aItem, u"aItem"_s);
            if (&item == aSelf)
                return;
            ForgetItems(aSelf->Changes());
            aSelf->Assign(item);
        },
        u"aItem: TDBCashActFixedIncome"_s);
    BindFields(income, F::Fields());
    AddObjectProperty(income, u"Changes"_s, [](const F* aSelf) { return &aSelf->Changes(); });
}

void DefineCashAccount(script::TatScripter& aScripter)
{
    using A = TDBCashAccount;
    TatClass& act = aScripter.DefineClass<A>(u"TDBCashAccount"_s, u"TDBBaseCashAccount"_s);
    retire_base_binding::RegisterAccountClass(
        u"TDBCashAccount"_s,
        {ratRolloverTSP,
         {},
         [](TRetireActMgr* aActMgr, TRetirePersonBase* aPerson, double aPayoutRate, TRetirePayoutMethod aMethod,
            TSavingsDistStartMethods aStart, double aStartValue) -> TCashValueAccount* {
             return new A(aActMgr, aPerson, aPayoutRate, aMethod, aStart, aStartValue);
         }});
    act.AddMethod(u"AllowReRequest"_s, &A::AllowReRequest);
    act.AddMethod(u"Calculate"_s, &A::Calculate);
    script::AddAssignMethod<A>(act, u"aSource: TPersistent"_s);

    BindFields(act, A::Fields());
    // Reads the plan's cash-account name (or the own one) with the owner
    // of a couple's account; writing sets the own name.
    act.DefineProp(
        u"Name"_s,
        [](TatVirtualMachine& vm) {
            auto* self = static_cast<A*>(vm.CurrentObject());
            if (!self)
                script::binding::NoObject(u"Name"_s);
            vm.ReturnOutputArg(Value(self->GetName()));
        },
        [](TatVirtualMachine& vm) {
            auto* self = static_cast<A*>(vm.CurrentObject());
            if (!self)
                script::binding::NoObject(u"Name"_s);
            self->SetName(vm.GetInputArg(0).ToString());
        });
    AddObjectProperty(act, u"ScriptEvents"_s, [](const A* aSelf) { return &aSelf->ScriptEvents(); });
    act.DefineProp(u"ContribLimits"_s,
                   [](TatVirtualMachine& vm) {
                       auto* self = static_cast<A*>(vm.CurrentObject());
                       if (!self)
                           script::binding::NoObject(u"ContribLimits"_s);
                       vm.ReturnOutputArg(Value::Object(
                           script::ScriptObjects::Register(&self->ContribLimits(), u"TAnnualContribInfo"_s)));
                   },
                   {});
    AddObjectProperty(act, u"Accum"_s, [](const A* aSelf) { return &aSelf->Accum(); });
    AddObjectProperty(act, u"FixedIncome"_s, [](const A* aSelf) { return &aSelf->FixedIncome(); });
    act.AddProperty(u"AssignPayoutOptions"_s, &A::AssignPayoutOptions);
}

void DefineAccountList(script::TatScripter& aScripter)
{
    using L = TDBCashAccounts;
    using A = TDBCashAccount;
    TatClass& list = aScripter.DefineClass<L>(u"TDBCashAccounts"_s);
    // A list a script makes (to collect accounts with GetCashActs) belongs
    // to no defined-benefit account.
    list.Deleter = [](void* aObject) {
        auto* object = static_cast<L*>(aObject);
        DropAll(*object);
        delete object;
    };
    pension_plan_binding::AddCreate<L>(list, QString(), [] { return new L(nullptr, nullptr); });
    list.AddMethod(u"Add"_s, &L::Add, u"aID: integer; aName: string"_s);
    list.AddMethod(u"ByID"_s, &L::ByID, u"aID: integer"_s);
    list.AddMethod(u"ByName"_s, &L::ByName, u"aName: string"_s);
    AddObjectMethod(
        list, u"Assign"_s,
        [](L* aSelf, L* aItems) {
            const L& items = Required(aItems, u"aItems"_s);
            if (&items == aSelf)
                return;
            DropAll(*aSelf);
            aSelf->Assign(items);
        },
        u"aItems: TDBCashAccounts"_s);
    list.DefineProp(u"Count"_s,
                    [](TatVirtualMachine& vm) {
                        auto* self = static_cast<L*>(vm.CurrentObject());
                        if (!self)
                            script::binding::NoObject(u"Count"_s);
                        vm.ReturnOutputArg(Value(static_cast<std::int64_t>(self->Count())));
                    },
                    {});
    // Setting puts the account at the index and frees the one it replaces
    // (the list owns its accounts, and from then on the new one).
    list.DefineProp(
        u"Items"_s,
        [](TatVirtualMachine& vm) {
            auto* self = static_cast<L*>(vm.CurrentObject());
            if (!self)
                script::binding::NoObject(u"Items"_s);
            vm.ReturnOutputArg(
                script::binding::ToValue(vm.Scripter(), self->Items(static_cast<int>(vm.GetArrayIndex(0).ToInt()))));
        },
        [](TatVirtualMachine& vm) {
            auto* self = static_cast<L*>(vm.CurrentObject());
            if (!self)
                script::binding::NoObject(u"Items"_s);
            const int index = static_cast<int>(vm.GetArrayIndex(0).ToInt());
            A* replaced = self->Items(index);
            A& act = Required(script::binding::FromValue<A*>(vm.Scripter(), vm.GetInputArg(0)), u"Items"_s);
            if (&act == replaced)
                return;
            if (self->IndexOf(&act) >= 0)
                throw script::EScriptError(u"The account is in the list already"_s, 0, 0);
            Drop(*self, replaced);
            self->Insert(index, &act);
            pension_plan_binding::HandOver(&act);
        },
        QString(), false, 1);
    list.SetDefaultProperty(u"Items"_s);
}

}   // namespace

void DefineCashClasses(script::TatScripter& aScripter)
{
    DefineBaseAccount(aScripter);
    DefineScriptEvents(aScripter);
    DefineFixedIncome(aScripter);
    DefineCashAccount(aScripter);
    DefineAccountList(aScripter);
}

void ForgetCashAccount(const TDBCashAccount& aAct)
{
    accum_db_cash_binding::ForgetAccumParts(aAct.Accum());
    Unregister(&aAct.Accum());
    ForgetItems(aAct.ScriptEvents());
    Unregister(&aAct.ScriptEvents());
    ForgetFixedIncome(aAct.FixedIncome());
    Unregister(&aAct.FixedIncome());
    Unregister(&aAct.ContribLimits());
    Unregister(&aAct);
}

void ForgetCashAccounts(const TDBCashAccounts& aList)
{
    for (const TDBCashAccount* act : aList)
        if (!IsBorrowed(aList, act))
            ForgetCashAccount(*act);
    Unregister(&aList);
}

void CollectCashActs(const TDBAccount& aAct, TDBCashAccounts& aList)
{
    if (aList.DBAct() || aList.ActMgr())
        throw script::EScriptError(
            u"aActs must be a list the script made (TDBCashAccounts.Create): an account's own list owns its accounts"_s,
            0, 0);
    std::vector<TDBCashAccount*> acts;
    aAct.GetCashActs(acts);
    for (TDBCashAccount* act : acts)
    {
        if (aList.IndexOf(act) >= 0)
            continue;
        aList.TObjectList<TDBCashAccount>::Add(act);
        Borrowed()[&aList].insert(act);
    }
}

}   // namespace pension_account_binding
