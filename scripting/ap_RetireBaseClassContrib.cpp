// The contribution side of cash accounts and the schedules and texts the
// engine shares: deposit increases, scheduled contribution changes with
// their configuration, the per-paycheck share of a maximum, raise and
// date-and-age schedules, the balances of a repeated request and two
// captions of the account editors.
#include "core/PensionTypes.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_RetireBaseClass.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::AddObjectMethod;
using retire_base_binding::AddObjectProperty;
using retire_base_binding::AddOwnedConstructor;
using script::AddAssignMethod;
using script::BindFields;
using script::TatClass;

namespace rbc_contrib {

// The events from aFrom on and their increase settings, before the list
// frees them.
void ForgetEvents(const TContribChangeEvents& aEvents, int aFrom = 0)
{
    for (int i = aFrom; i < aEvents.Count(); ++i)
        script::ScriptObjects::Unregister(&aEvents.Items(i)->IncInfo());
    retire_base_binding::ForgetItems(aEvents, aFrom);
}

void DefineTexts(script::TatScripter& aScripter)
{
    TatClass& msg = aScripter.DefineClass<TRetireAddSavingsMsg>(u"TRetireAddSavingsMsg"_s);
    msg.AddClassMethod(u"AddSavingsMsg"_s, &TRetireAddSavingsMsg::AddSavingsMsg,
                       u"aHasSpouse: boolean; aDiffRetireDates: boolean; aCS: TClientSpouse; aPayPerYear: integer; "
                       u"aAddPayConfig: TAddSavingsFreq"_s);
}

void DefineDepositInc(script::TatScripter& aScripter)
{
    using TInc = TCashContribDepositInc;
    TatClass& inc = aScripter.DefineClass<TInc>(u"TCashContribDepositInc"_s);
    AddAssignMethod<TInc>(inc, u"aItem: TCashContribDepositInc"_s);
    inc.AddMethod(u"Clear"_s, &TInc::Clear);
    inc.AddMethod(u"HasDepositIncrease"_s, &TInc::HasDepositIncrease,
                  u"aRaises: double; aContribMethod: TRetireActDepMethod; aContribValue: double; "
                  u"aEvents: TContribChangeEvents"_s);
    // The step of a contribution method given as an integer: 0 for a value
    // no method has.
    AddObjectProperty(inc, u"IncValue"_s, [](const TInc* aSelf, int aMethod) {
        return aMethod == radmPercentOfPay || aMethod == radmDollar
                   ? aSelf->IncValue(static_cast<TRetireActDepMethod>(aMethod))
                   : 0.0;
    });
    BindFields(inc, TInc::Fields());
}

void DefineScheduleItems(script::TatScripter& aScripter)
{
    TatClass& raise = aScripter.DefineClass<TDateDaysRaiseItem>(u"TDateDaysRaiseItem"_s);
    raise.AddConstructor<TDateDaysRaiseItem, double, int, bool>(
        u"aDate: TDateTime; aDays: integer; aDoRaise: boolean"_s);
    BindFields(raise, TDateDaysRaiseItem::Fields());

    TatClass& raises = aScripter.DefineClass<TDateDaysRaiseItems>(u"TDateDaysRaiseItems"_s);
    raises.AddMethod(
        u"Add"_s,
        static_cast<TDateDaysRaiseItem* (TDateDaysRaiseItems::*)(TDateTime, int, bool)>(&TDateDaysRaiseItems::Add),
        u"aDate: TDateTime; aDays: integer; aDoRaise: boolean"_s);

    TatClass& age = aScripter.DefineClass<TDatesAndAgesItem>(u"TDatesAndAgesItem"_s);
    BindFields(age, TDatesAndAgesItem::Fields());

    // Create is the inherited parameterless one: an empty schedule, dirty.
    TatClass& ages = aScripter.DefineClass<TDatesAndAgesItems>(u"TDatesAndAgesItems"_s);
    AddAssignMethod<TDatesAndAgesItems>(ages, u"aItem: TDatesAndAgesItems"_s);
    ages.AddMethod(u"Update"_s, &TDatesAndAgesItems::Update);
    BindFields(ages, TDatesAndAgesItems::Fields());
}

void DefineContribConfigs(script::TatScripter& aScripter)
{
    TatClass& cash = aScripter.DefineClass<TICashAccountList>(u"TICashAccountList"_s);
    cash.AddMethod(u"GetTotalPercent"_s, &TICashAccountList::GetTotalPercent, u"aIncome: currency"_s);
    BindFields(cash, TICashAccountList::Fields());

    TatClass& base = aScripter.DefineClass<TBaseContribConfig>(u"TBaseContribConfig"_s);
    BindFields(base, TBaseContribConfig::Fields());

    using TEvents = TContribChangeEvents;
    TatClass& events = aScripter.DefineClass<TEvents>(u"TContribChangeEvents"_s);
    // A list a script made frees its events with it.
    retire_base_binding::SetOwningDeleter<TEvents>(events, [](const TEvents& aList) { ForgetEvents(aList); });
    AddOwnedConstructor<TEvents, TBaseContribConfig*>(events, u"aCustomContribConfig: TBaseContribConfig"_s);
    AddObjectMethod(
        events, u"Assign"_s,
        [](TEvents* aSelf, TEvents* aList) {
            const TEvents& source = retire_base_binding::Required(aList, u"aList"_s);
            ForgetEvents(*aSelf, source.Count());
            aSelf->Assign(source);
        },
        u"aList: TContribChangeEvents"_s);
    events.AddMethod(u"Add"_s, static_cast<TContribChangeEvent* (TEvents::*)()>(&TEvents::Add));
    events.AddMethod(u"Sort"_s, &TEvents::Sort);
    AddObjectMethod(
        events, u"ListsDiffer"_s,
        [](TEvents* aSelf, TEvents* aItems) {
            return aSelf->ListsDiffer(retire_base_binding::Required(aItems, u"aItems"_s));
        },
        u"aItems: TContribChangeEvents"_s);
    AddObjectMethod(
        events, u"DoChangeItemsMatch"_s,
        [](TEvents* aSelf, TContribChangeEvent* aItem) {
            return aSelf->DoChangeItemsMatch(retire_base_binding::Required(aItem, u"aItem"_s));
        },
        u"aItem: TContribChangeEvent"_s);
    events.AddMethod(u"GetEventForDate"_s, &TEvents::GetEventForDate, u"aDate: TDate"_s);
    events.AddMethod(u"Sorted"_s, &TEvents::Sorted);
    AddObjectMethod(
        events, u"LoadFromString"_s,
        [](TEvents* aSelf, TRetireActDepMethod aContribMethod, TContribChangesEventTypes aChangeMethod,
           const QString& aValues) {
            ForgetEvents(*aSelf);
            aSelf->LoadFromString(aContribMethod, aChangeMethod, aValues);
        },
        u"aContribMethod: TRetireActDepMethod; aChangeMethod: TContribChangesEventTypes; aValues: String"_s);
    events.AddMethod(u"SaveToString"_s, &TEvents::SaveToString,
                     u"aChangeMethod: TContribChangesEventTypes; aValues: string"_s);
    events.AddMethod(u"UsesContribMethod"_s, &TEvents::UsesContribMethod, u"aMethod: TRetireActDepMethod"_s);
    events.AddProperty(u"CustomContribConfig"_s, &TEvents::CustomContribConfig);
    events.AddProperty(u"IncDate"_s, nullptr, &TEvents::SetIncDate);
    BindFields(events, TEvents::Fields());

    using TConfig = TCustomContribConfig;
    TatClass& config = aScripter.DefineClass<TConfig>(u"TCustomContribConfig"_s, u"TBaseContribConfig"_s);
    AddObjectMethod(config, u"Clear"_s, [](TConfig* aSelf) {
        ForgetEvents(aSelf->Events());
        aSelf->Clear();
    });
    AddObjectMethod(
        config, u"Assign"_s,
        [](TConfig* aSelf, TConfig* aEventDetails) {
            const TConfig& source = retire_base_binding::Required(aEventDetails, u"aEventDetails"_s);
            ForgetEvents(aSelf->Events(), source.Events().Count());
            aSelf->Assign(source);
        },
        u"aEventDetails: TCustomContribConfig"_s);
    config.AddMethod(u"UpdateValues"_s, &TConfig::UpdateValues);
    AddObjectProperty(config, u"Events"_s, [](const TConfig* aSelf) { return &aSelf->Events(); });
    config.AddProperty(u"Person"_s, &TConfig::Person, &TConfig::SetPerson);
    BindFields(config, TConfig::Fields());
}

void DefineMaxContrib(script::TatScripter& aScripter)
{
    TatClass& mgr = aScripter.DefineClass<TMaxContribMgr>(u"TMaxContribMgr"_s);
    mgr.AddMethod(u"GetContrib"_s, &TMaxContribMgr::GetContrib, u"aAnnualLimit: currency; aPercentOfMax: double"_s);
    AddAssignMethod<TMaxContribMgr>(mgr, u"aMCM: TMaxContribMgr"_s);
    BindFields(mgr, TMaxContribMgr::Fields());

    TatClass& calc = aScripter.DefineClass(u"TCalcContributionValue"_s);
    calc.AddClassMethod(
        u"CalcElectiveContribValue4"_s,
        [](double aDate, double aBaseIncDate, Currency aAnnualLimit, Currency aSalary, Currency aOtherDeposits,
           int aContribMethod, double aElectivePercent, Currency aElectiveDollar, TCashContribDepositInc* aIncInfo,
           double aPercentOfMax, TMaxContribMgr* aMaxContribMgr) {
            // Only the maximum asks the manager; the other methods do well
            // without one.
            static const TMaxContribMgr noManager;
            const TMaxContribMgr& manager = aContribMethod == radmMaximum
                                                ? retire_base_binding::Required(aMaxContribMgr, u"aMaxContribMgr"_s)
                                                : (aMaxContribMgr ? *aMaxContribMgr : noManager);
            return TCalcContributionValue::CalcElectiveContribValue(
                aDate, aBaseIncDate, aAnnualLimit, aSalary, aOtherDeposits,
                static_cast<TRetireActDepMethod>(aContribMethod), aElectivePercent, aElectiveDollar, aIncInfo,
                aPercentOfMax, manager);
        },
        u"aDate: TDate; aBaseIncDate: TDate; aAnnualLimit: currency; aSalary: currency; aOtherDeposits: currency; "
        u"aContribMethod: TRetireActDepMethod; aElectivePercent: double; aElectiveDollar: currency; "
        u"aIncInfo: TCashContribDepositInc; aPercentOfMax: double; aMaxContribMgr: TMaxContribMgr"_s);
}

void DefineUpdatedBalances(script::TatScripter& aScripter)
{
    TatClass& balance = aScripter.DefineClass<TRetireUpdatedBalance>(u"TRetireUpdatedBalance"_s);
    balance.AddConstructor<TRetireUpdatedBalance, double, Currency>(u"aDate: TDate; aBalance: currency"_s);
    BindFields(balance, TRetireUpdatedBalance::Fields());

    TatClass& balances = aScripter.DefineClass<TRetireUpdatedBalances>(u"TRetireUpdatedBalances"_s);
    balances.AddMethod(u"Add"_s, &TRetireUpdatedBalances::Add, u"aDate: TDate; aBalance: currency"_s);
}

}   // namespace rbc_contrib

namespace retire_base_binding {

void DefineContribClasses(script::TatScripter& aScripter)
{
    using namespace rbc_contrib;
    DefineTexts(aScripter);
    DefineDepositInc(aScripter);
    // Accounts' distribution options: a type scripts name, with no members.
    aScripter.DefineClass(u"TIRetireActDistOptionsList"_s);
    aScripter.DefineClass(u"TDistStartMethodPrompt"_s)
        .AddClassMethod(
            u"Prompt"_s,
            [](TSavingsDistStartMethods aStartMethod, bool aAssignDefault) {
                return TDistStartMethodPrompt::Prompt(aStartMethod, aAssignDefault);
            },
            u"aStartMethod: TSavingsDistStartMethods; aAssignDefault: Boolean"_s);
    DefineScheduleItems(aScripter);
    DefineContribConfigs(aScripter);
    DefineMaxContrib(aScripter);
    DefineUpdatedBalances(aScripter);
}

}   // namespace retire_base_binding
