#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/CashValueAccount.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/RetireActMsgs.h"
#include "engine/rules/RetireCalcSettings.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/StdLibraries.h"
#include "scripting/ap_RetireBaseClass.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

using namespace Qt::Literals::StringLiterals;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;

namespace rbc_accounts {

using retire_base_binding::TAccountClassInfo;

retire_base_binding::TCreateRegistry<TAccountClassInfo>& AccountClasses()
{
    static retire_base_binding::TCreateRegistry<TAccountClassInfo> classes;
    return classes;
}

// Create of an account class: the constructor that the class the script
// called it on entered (aCreate answers nil where it entered none), run
// with the script's arguments.
void AddAccountCreate(TatClass& aClass, int aArgCount, const QString& aParams,
                      std::function<TRetireAccount*(const TAccountClassInfo&, TatVirtualMachine&)> aCreate)
{
    aClass.DefineMethod(
        u"Create"_s, aArgCount, true, aClass.Name(),
        [aCreate](TatVirtualMachine& vm) {
            const TAccountClassInfo* info = AccountClasses().Find(vm);
            TRetireAccount* created = info ? aCreate(*info, vm) : nullptr;
            if (!created)
                retire_base_binding::NotConstructible(vm);
            retire_base_binding::ReturnCreated(vm, created);
        },
        true, 0, aParams);
}

// ActName and ActShortName take their index as a boolean.
template <auto aGetter>
void AddNameProperty(TatClass& aClass, const QString& aName)
{
    aClass.DefineProp(
        aName,
        [aName](TatVirtualMachine& vm) {
            auto* act = static_cast<TRetireAccount*>(vm.CurrentObject());
            if (!act)
                script::binding::NoObject(aName);
            vm.ReturnOutputArg(Value((act->*aGetter)(vm.GetArrayIndex(0).ToBool() ? 1 : 0)));
        },
        {}, QString(), false, 1);
}

}   // namespace rbc_accounts

namespace retire_base_binding {

void NotConstructible(const TatVirtualMachine& vm)
{
    const TatClass* cls = vm.CurrentClass();
    throw EAbstractError(u"Abstract Error: %1"_s.arg(cls ? cls->Name() : QString()));
}

void RegisterAccountClass(const QString& aClassName, TAccountClassInfo aInfo)
{
    rbc_accounts::AccountClasses().Add(aClassName, std::move(aInfo));
}

void DefineAccountClasses(script::TatScripter& aScripter)
{
    using namespace rbc_accounts;

    // ------------------------------------------------------------ manager
    using M = TRetireActMgr;
    TatClass& mgr = aScripter.DefineClass<M>(u"TRetireActMgr"_s);
    mgr.AddMethod(u"DataChanged"_s, &M::DataChanged);
    mgr.AddMethod(u"RegisterAct"_s, &M::RegisterAct, u"aAct: TRetireAccount"_s);
    mgr.AddMethod(u"UnregisterAct"_s, &M::UnregisterAct, u"aAct: TRetireAccount"_s);
    mgr.AddMethod(u"IsValidAct"_s, &M::IsValidAct, u"aAct: TRetireAccount"_s);
    script::AddAssignMethod<M>(mgr, u"aActMgr: TRetireActMgr"_s);
    mgr.AddMethod(u"ActChanged"_s, &M::ActChanged);
    mgr.AddMethod(u"InvalidateCalcs"_s, &M::InvalidateCalcs);
    mgr.AddMethod(u"EnterCalcs"_s, &M::EnterCalcs);
    mgr.AddMethod(u"ExitCalcs"_s, &M::ExitCalcs);
    AddObjectProperty<&M::Settings>(mgr, u"Settings"_s);
    script::BindFields(mgr, M::Fields());

    // ------------------------------------------------------------ account
    using A = TRetireAccount;
    TatClass& act = aScripter.DefineClass<A>(u"TRetireAccount"_s, u"TRetireBaseAct"_s);
    act.DefineMethod(
        u"RetireAccountType"_s, 0, true, QString(),
        [](TatVirtualMachine& vm) {
            // Through an object: its own class's answer; through a class:
            // the type that class entered.
            if (auto* object = static_cast<A*>(vm.CurrentObject()))
                vm.ReturnOutputArg(Value(static_cast<std::int64_t>(object->RetireAccountType())));
            else if (const TAccountClassInfo* info = AccountClasses().Find(vm))
                vm.ReturnOutputArg(Value(static_cast<std::int64_t>(info->Type)));
            else
                NotConstructible(vm);
        },
        true);
    AddAccountCreate(act, 2, u"aActMgr: TRetireActMgr; aPerson: TRetirePersonBase"_s,
                     [](const TAccountClassInfo& aInfo, TatVirtualMachine& vm) -> TRetireAccount* {
                         if (!aInfo.Create)
                             return nullptr;
                         auto& s = vm.Scripter();
                         using script::binding::FromValue;
                         return aInfo.Create(FromValue<M*>(s, vm.GetInputArg(0)),
                                             FromValue<TRetirePersonBase*>(s, vm.GetInputArg(1)));
                     });
    act.AddMethod(u"Calculate"_s, &A::Calculate);
    act.AddMethod(u"MakeTaxTransferDeposit"_s, &A::MakeTaxTransferDeposit, u"aDate: TDate; aAfterTaxValue: currency"_s);
    act.AddMethod(u"DepositExcessFunds"_s, &A::DepositExcessFunds, u"aDate: TDate; aFunds: currency"_s);
    act.AddMethod(u"GetEOYRMDDist"_s, &A::GetEOYRMDDist, u"aDate: TDate"_s);
    act.AddMethod(u"ResetRequests"_s, &A::ResetRequests);
    const QString reRequestParams =
        u"aRequestType: TRetireAccountRequestType; aDate: TDate; aRequested: currency; aPercentTaxable: double; "
        "var aBalance: currency; aUpdatedBalances: TRetireUpdatedBalances"_s;
    act.AddMethod(u"ReRequestFunds"_s, &A::ReRequestFunds, reRequestParams);
    act.AddMethod(u"AllowReRequest"_s, &A::AllowReRequest);
    act.AddMethod(u"Changed"_s, &A::Changed);
    act.AddMethod(u"Invalidate"_s, &A::Invalidate);
    script::BindFields(act, A::Fields());
    act.AddProperty(u"ActMgr"_s, &A::ActMgr);
    act.AddProperty(u"UsesPerson"_s, &A::GetUsesPerson);
    AddNameProperty<&A::GetActName>(act, u"ActName"_s);
    AddNameProperty<&A::GetActShortName>(act, u"ActShortName"_s);
    AddObjectProperty<&A::PreRetireValues>(act, u"PreRetireValues"_s);
    act.AddProperty(u"Person"_s, &A::Person);
    AddObjectProperty<&A::Errors>(act, u"Errors"_s);
    act.AddProperty(u"MonthlyValues"_s, &A::GetMonthlyValues);
    AddObjectProperty<&A::NotesList>(act, u"Notes"_s);

    // ------------------------------------------------ contribution change
    using E = TContribChangeEvent;
    TatClass& event = aScripter.DefineClass<E>(u"TContribChangeEvent"_s);
    script::AddAssignMethod<E>(event, u"aItem: TContribChangeEvent"_s);
    event.AddMethod(u"UpdateValues"_s, &E::UpdateValues,
                    u"aChangeMethod: TContribChangesEventTypes; aPerson: TRetirePersonBase"_s);
    event.DefineMethod(
        u"ChangeItemsMatch"_s, 1, true, QString(),
        [](TatVirtualMachine& vm) {
            auto* self = static_cast<E*>(vm.CurrentObject());
            if (!self)
                script::binding::NoObject(u"ChangeItemsMatch"_s);
            const E* other = script::binding::FromValue<E*>(vm.Scripter(), vm.GetInputArg(0));
            vm.ReturnOutputArg(Value(other != nullptr && self->ChangeItemsMatch(*other)));
        },
        false, 0, u"aItem: TContribChangeEvent"_s);
    script::BindFields(event, E::Fields());
    AddObjectProperty<&E::IncInfo>(event, u"IncInfo"_s);

    // ------------------------------------------------------- cash account
    using C = TCashValueAccount;
    TatClass& cash = aScripter.DefineClass<C>(u"TCashValueAccount"_s, u"TRetireAccount"_s);
    AddAccountCreate(
        cash, 6,
        u"aActMgr: TRetireActMgr; aPerson: TRetirePersonBase; aPayoutROR: double; aPayoutMethod: TRetirePayoutMethod; "
        "aDistStartMethod: TSavingsDistStartMethods; aDistStartValue: double"_s,
        [](const TAccountClassInfo& aInfo, TatVirtualMachine& vm) -> TRetireAccount* {
            if (!aInfo.CreateCash)
                return nullptr;
            auto& s = vm.Scripter();
            using script::binding::FromValue;
            return aInfo.CreateCash(
                FromValue<M*>(s, vm.GetInputArg(0)), FromValue<TRetirePersonBase*>(s, vm.GetInputArg(1)),
                vm.GetInputArg(2).ToDouble(), FromValue<TRetirePayoutMethod>(s, vm.GetInputArg(3)),
                FromValue<TSavingsDistStartMethods>(s, vm.GetInputArg(4)), vm.GetInputArg(5).ToDouble());
        });
    cash.AddMethod(u"Calculate"_s, &C::Calculate);
    script::AddAssignMethod<C>(cash, u"aSource: TPersistent"_s);
    cash.AddMethod(u"AllowReRequest"_s, &C::AllowReRequest);
    cash.AddMethod(u"ReRequestFunds"_s, &C::ReRequestFunds, reRequestParams);
    cash.AddMethod(u"GetEOYRMDDist"_s, &C::GetEOYRMDDist, u"aDate: TDate"_s);
    cash.AddMethod(u"Changed"_s, &C::Changed);
    script::BindFields(cash, C::Fields());
    AddObjectProperty<&C::CustomContribChanges>(cash, u"CustomContribChanges"_s);
}

}   // namespace retire_base_binding
