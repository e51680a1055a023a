// The defined-benefit account and its list. The account's values come from
// its field table; this unit adds what a table row cannot carry: the
// methods, the objects the account owns, the indexed and set-valued
// properties and the cash-balance accounts.
#include "core/types/Fields.h"
#include "engine/accounts/RetirePersonBase.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActISSCrediting.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBCOLAConfig.h"
#include "plans/accounts/DBCashAccount.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/accounts/PensionMonthlyValues.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/PensionPlan.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/StdLibraries.h"
#include "scripting/ap_PensionAccountClass.h"
#include "scripting/ap_PensionAccountClassSupport.h"
#include "scripting/ap_RetireBaseClass.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::AddObjectMethod;
using retire_base_binding::AddObjectProperty;
using retire_base_binding::Required;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;

// The defined-benefit accounts a script collects (not owned); scripts use
// the name in declarations and type tests.
class TDBAccountList : public std::vector<TDBAccount*>
{};

namespace pension_account_binding {

namespace {

using A = TDBAccount;

A& Self(TatVirtualMachine& vm, const QString& aMember)
{
    auto* self = static_cast<A*>(vm.CurrentObject());
    if (!self)
        script::binding::NoObject(aMember);
    return *self;
}

// A cash-balance account or list as scripts know it; nil for none.
Value CashActValue(const void* aAct, const QString& aClassName)
{
    if (!aAct)
        return Value::Nil();
    return Value::Object(script::ScriptObjects::Register(const_cast<void*>(aAct), aClassName));
}

// Calculate, ClearCustomization and the two custom-value stream methods
// come with TPensionAccount: the model's virtual operations answer for
// this class.
void DefineMethods(TatClass& act)
{
    act.AddMethod(u"Invalidate"_s, &A::Invalidate);
    // The account rebuilds its options: the handles to the old ones go
    // stale first.
    AddObjectMethod(act, u"Initialize"_s, [](A* aSelf) {
        ForgetOptions(aSelf->Options(), false);
        aSelf->Initialize();
    });
    act.AddMethod(u"ResetRequests"_s, &A::ResetRequests);
    AddObjectMethod(
        act, u"GetMonthlyIncome"_s,
        [](A* aSelf, TDBActBaseOption* aOption, TDateTime aClientLifeDate, TDateTime aSpouseLifeDate,
           TPensionMonthlyValuesList* aMonthlyValues) {
            TPensionMonthlyValuesList& rows = Required(aMonthlyValues, u"aMonthlyValues"_s);
            retire_base_binding::ForgetItems(rows);
            aSelf->GetMonthlyIncome(aOption, aClientLifeDate, aSpouseLifeDate, rows);
        },
        u"aOption: TDBActBaseOption; aClientLifeDate: TDate; aSpouseLifeDate: TDate; "
        "aMonthlyValues: TPensionMonthlyValuesList"_s);
    act.AddMethod(u"GetLifetimeIncome"_s, &A::GetLifetimeIncome, u"aOption: TDBActBaseOption"_s);
    act.AddMethod(u"GetClientIncomeThroughDate"_s, &A::GetClientIncomeThroughDate,
                  u"aOption: TDBActBaseOption; aLifeExpectDate: TDate"_s);
    act.AddMethod(u"CalcAltOptions"_s, &A::CalcAltOptions);
    act.AddMethod(u"AllowReRequest"_s, &A::AllowReRequest);
    act.AddMethod(u"CalcFASSimple"_s, &A::CalcFASSimple, u"aRetireDate: TDate; aAdjMonths: integer"_s);
    act.AddMethod(u"CalcFASExact"_s, &A::CalcFASExact, u"aRetireDate: TDate; aAdjMonths: integer"_s);
    // aDate and aAge are only written: the earliest date and the client's
    // age then, in years with the fraction although the parameter text
    // says integer (both 0 when the plan allows none).
    act.DefineMethod(
           u"CalcEarliestRetire"_s, 3, false, QString(),
           [](TatVirtualMachine& vm) {
               A& self = Self(vm, u"CalcEarliestRetire"_s);
               const auto method = script::binding::FromValue<TDBRetireAgeCalcMethod>(vm.Scripter(), vm.GetInputArg(0));
               TDateTime date = 0;
               int age = 0;
               self.CalcEarliestRetire(method, date, age);
               // Scripts get the age with its fraction, the person's age on
               // that date.
               const double exactAge =
                   date > 0 && self.Person() ? TRetirePersonBase::CalcRetireAge(self.Person()->DOB(), date) : 0.0;
               vm.SetInputArg(1, Value::Date(date));
               vm.SetInputArg(2, Value(exactAge));
           },
           false, 0, u"aMethod: TDBRetireAgeCalcMethod; aDate: TDate; aAge: integer"_s)
        .SetVarArgs({1, 2});
    AddObjectMethod(
        act, u"GetOptionList"_s,
        [](A* aSelf, script::TStringList* aStrs, bool aOnlyVisible) {
            script::TStringList& list = Required(aStrs, u"aStrs"_s);
            QList<QPair<QString, int>> options;
            aSelf->GetOptionList(options, aOnlyVisible);
            list.Clear();
            for (const auto& [name, id] : options)
                list.Add(name);
        },
        u"aStrs: TStrings; aOnlyVisible: boolean"_s);
    act.DefineMethod(
        u"GetCashActs"_s, 1, false, QString(),
        [](TatVirtualMachine& vm) {
            A& self = Self(vm, u"GetCashActs"_s);
            auto* list = script::binding::FromValue<TDBCashAccounts*>(vm.Scripter(), vm.GetInputArg(0));
            CollectCashActs(self, Required(list, u"aActs"_s));
        },
        false, 0, u"aActs: TDBCashAccounts"_s);
}

// The computed values the table leaves to the account's getters: dates,
// ages and years of service derived from the person and the election, the
// active option by ID, name and visible position, and the figures that
// recalculate an out-of-date account before they answer.
void DefineComputedValues(TatClass& act)
{
    act.AddProperty(u"DelayedStartDate"_s, &A::DelayedStartDate);
    act.AddProperty(u"CreditingYOS"_s, &A::CreditingYOS);
    act.AddProperty(u"RetireCOLADescrip"_s, &A::RetireCOLADescrip);
    act.AddProperty(u"QualifyingYOS"_s, &A::QualifyingYOS);
    act.AddProperty(u"FASDate"_s, &A::FASDate);
    act.AddProperty(u"BenefitStartDate"_s, &A::BenefitStartDate);
    act.AddProperty(u"BenefitStartAge"_s, &A::BenefitStartAge);
    act.AddProperty(u"BenefitStartSpouseAge"_s, &A::BenefitStartSpouseAge);
    act.AddProperty(u"BenefitStartYear"_s, &A::BenefitStartYear);
    act.AddProperty(u"SeparationDate"_s, &A::SeparationDate);
    act.AddProperty(u"SeparationAge"_s, &A::SeparationAge);
    act.AddProperty(u"SeparationSpouseAge"_s, &A::SeparationSpouseAge);
    act.AddProperty(u"SeparationYear"_s, &A::SeparationYear);
    act.AddProperty(u"SurvivorBenefitClientAge"_s, &A::SurvivorBenefitClientAge);
    act.AddProperty(u"SurvivorBenefitSpouseAge"_s, &A::SurvivorBenefitSpouseAge);
    act.AddProperty(u"SurvivorBenefitElectionDate"_s, &A::SurvivorBenefitElectionDate);
    act.AddProperty(u"RetirePenaltyAge"_s, &A::RetirePenaltyAge);
    act.AddProperty(u"ActiveOptionVisibleIdx"_s, &A::ActiveOptionVisibleIdx, &A::SetActiveOptionVisibleIdx);
    act.AddProperty(u"ActiveOptionID"_s, &A::ActiveOptionID, &A::SetActiveOptionID);
    act.AddProperty(u"ActiveOptionName"_s, &A::ActiveOptionName, &A::SetActiveOptionName);
    act.DefineProp(u"RetireAllowed"_s,
                   [](TatVirtualMachine& vm) {
                       A& self = Self(vm, u"RetireAllowed"_s);
                       self.EnsureCalculated();
                       vm.ReturnOutputArg(Value(self.RetireAllowed()));
                   },
                   {});
    act.AddProperty(u"FAS"_s, &A::FAS, &A::SetFAS);
    act.AddProperty(u"FASCalc"_s, &A::FASCalc);
    act.AddProperty(u"FASExact"_s, &A::FASExact, &A::SetFASExact);
    act.AddProperty(u"FASSimple"_s, &A::FASSimple, &A::SetFASSimple);
    act.AddProperty(u"HasCOLA"_s, &A::HasCOLA);
    act.AddProperty(u"PrePenaltyValue"_s, static_cast<Currency (A::*)()>(&A::PrePenaltyValue), &A::SetPrePenaltyValue);
    act.AddProperty(u"CreditingValue"_s, &A::CreditingValue, &A::SetCreditingValue);
}

void DefineProperties(TatClass& act)
{
    script::BindFields(act, A::Fields());
    DefineComputedValues(act);
    // The account's own cash-balance account and its further ones.
    act.DefineProp(u"CashActs"_s,
                   [](TatVirtualMachine& vm) {
                       vm.ReturnOutputArg(CashActValue(Self(vm, u"CashActs"_s).CashActs(), u"TDBCashAccounts"_s));
                   },
                   {});
    act.DefineProp(u"CashAct"_s,
                   [](TatVirtualMachine& vm) {
                       vm.ReturnOutputArg(CashActValue(Self(vm, u"CashAct"_s).CashAct(), u"TDBCashAccount"_s));
                   },
                   {});
    AddObjectProperty(act, u"COLA"_s, [](const A* aSelf) { return &aSelf->COLA(); });
    // The crediting in force, after recalculating an out-of-date account.
    AddObjectProperty(act, u"ActiveCreditingMethod"_s,
                      [](A* aSelf) -> TDBCrediting* { return aSelf->ActiveCreditingMethod(); });
    AddObjectProperty(act, u"DeferredRetire"_s, [](const A* aSelf) { return &aSelf->DeferredRetire(); });
    act.AddProperty(u"QualifyingYOSThrough"_s, &A::QualifyingYOSThrough);
    AddObjectProperty(act, u"Crediting"_s, [](const A* aSelf) { return aSelf->Crediting(); });
    AddObjectProperty(act, u"ReductionPrompt"_s, [](const A* aSelf) { return &aSelf->ReductionPrompt(); });
    AddObjectProperty(act, u"DBPlan"_s, [](const A* aSelf) { return aSelf->HasDBPlan() ? &aSelf->DBPlan() : nullptr; });
    AddObjectProperty(act, u"PrimaryOption"_s, [](const A* aSelf) { return aSelf->PrimaryOption(); });
    AddObjectProperty(act, u"Options"_s, [](const A* aSelf) { return &aSelf->Options(); });
    act.AddProperty(u"ActiveOption"_s, &A::ActiveOption, &A::SetActiveOption);
    // Calculated first when out of date.
    act.DefineProp(u"SSIL"_s,
                   [](TatVirtualMachine& vm) {
                       A& self = Self(vm, u"SSIL"_s);
                       self.EnsureCalculated();
                       vm.ReturnOutputArg(script::binding::ToValue(vm.Scripter(), &self.SSIL()));
                   },
                   {});
    act.DefineProp(u"EarlyRetire"_s,
                   [](TatVirtualMachine& vm) {
                       A& self = Self(vm, u"EarlyRetire"_s);
                       self.EnsureCalculated();
                       vm.ReturnOutputArg(script::binding::ToValue(vm.Scripter(), &self.EarlyRetire()));
                   },
                   {});
    act.DefineProp(
        u"SSOffsetLivingStatusSet"_s,
        [](TatVirtualMachine& vm) {
            const auto mask = Self(vm, u"SSOffsetLivingStatusSet"_s).SSOffsetLivingStatusSet().ToMask();
            vm.ReturnOutputArg(Value(static_cast<std::int64_t>(mask)));
        },
        [](TatVirtualMachine& vm) {
            A& self = Self(vm, u"SSOffsetLivingStatusSet"_s);
            const auto mask = static_cast<unsigned long long>(vm.GetInputArg(0).ToInt()) & 0xFFu;
            self.SetSSOffsetLivingStatusSet(TRetireLivingStatusSet::FromMask(mask));
        });
}

}   // namespace

void DefineDBAccountClasses(script::TatScripter& aScripter)
{
    TatClass& act = aScripter.DefineClass<A>(u"TDBAccount"_s, u"TPensionAccount"_s);
    // An account a script makes belongs to the script; when the script
    // frees it, the handles to the parts it owns go stale first.
    act.Deleter = [](void* aObject) {
        auto* object = static_cast<A*>(aObject);
        ForgetAccount(*object);
        delete object;
    };
    retire_base_binding::RegisterCreatableAccountClass<A>(u"TDBAccount"_s, ratPension, act.Deleter);
    DefineMethods(act);
    DefineProperties(act);

    // Scripts use the list's name in declarations and type tests only.
    aScripter.DefineClass<TDBAccountList>(u"TDBAccountList"_s);
}

}   // namespace pension_account_binding
