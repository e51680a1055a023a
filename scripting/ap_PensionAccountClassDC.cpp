// The last section of the library: the defined-contribution account, its
// Roth part, the two maximum-contribution managers and the library-level
// constants. The accounts' plain values come from their field tables; this
// unit adds the methods, the objects the accounts own, the values the
// account derives or takes from the projection's settings, and the indexed
// method-by-date property.
#include "core/types/Fields.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBCashAccount.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/model/PensionPlan.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/StdLibraries.h"
#include "scripting/ap_PensionAccountClass.h"
#include "scripting/ap_PensionAccountClassSupport.h"
#include "scripting/ap_RetireBaseClass.h"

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

// The maximum-contribution managers: the share of an annual limit per pay
// check (a virtual operation of the manager) and the account served, which
// a script may point elsewhere.
template <class M>
void DefineMaxContribMgr(script::TatScripter& aScripter, const QString& aName)
{
    TatClass& mgr = aScripter.DefineClass<M>(aName, u"TMaxContribMgr"_s);
    mgr.AddMethod(u"GetContrib"_s, &M::GetContrib, u"aAnnualLimit: currency; aPercentOfMax: double"_s);
    mgr.AddProperty(u"DCAct"_s, &M::DCAct, &M::SetDCAct);
}

void DefineRothAccount(script::TatScripter& aScripter)
{
    using R = TDCRothAccount;
    TatClass& roth = aScripter.DefineClass<R>(u"TDCRothAccount"_s, u"TCashValueAccount"_s);
    // RetireAccountType comes with TRetireAccount and answers for the class
    // the script names; the Roth part is made by its account only, so
    // Create on this class is refused.
    retire_base_binding::RegisterAccountClass(u"TDCRothAccount"_s, {ratRolloverTSP, {}, {}});
    roth.AddMethod(u"Calculate"_s, &R::Calculate);
    roth.AddMethod(u"Init"_s, &R::Init);
    roth.AddMethod(u"MakeTaxTransferDeposit"_s, &R::MakeTaxTransferDeposit,
                   u"aDate: TDate; aAfterTaxValue: currency"_s);
    // The Roth part lives and dies with its account; a script cannot free
    // it on its own.
    roth.DefineMethod(u"Destroy"_s, 0, false, QString(), [](TatVirtualMachine&) {
        throw script::EScriptError(
            u"The Roth account belongs to its defined-contribution account and is freed with it"_s, 0, 0);
    });
    AddObjectMethod(
        roth, u"Assign"_s, [](R* aSelf, R* aAct) { aSelf->AssignRoth(Required(aAct, u"aAct"_s)); },
        u"aAct: TDCRothAccount"_s);
    roth.AddMethod(u"Changed"_s, &R::Changed);

    BindFields(roth, R::Fields());
    roth.AddProperty(u"DCAct"_s, &R::DCAct);
    roth.AddProperty(u"DCPlan"_s, &R::DCPlan);
    AddObjectProperty(roth, u"IncInfo"_s, [](const R* aSelf) { return &aSelf->IncInfo(); });
    roth.AddProperty(u"ActBalanceAfterTx"_s, &R::ActBalanceAfterTx);
    roth.AddProperty(u"ContribValue"_s, &R::ContribValue, &R::SetContribValue);
    roth.AddProperty(u"HasContrib"_s, &R::HasContrib);
    roth.AddProperty(u"DollarContribCalc"_s, &R::DollarContribCalc);
    roth.AddProperty(u"HasDepositInc"_s, &R::HasDepositInc);
    roth.AddProperty(u"UsesMaxContribMethod"_s, &R::UsesMaxContribMethod);
    roth.AddProperty(u"ContribMethodForDate"_s, &R::ContribMethodForDate);
}

// The account's fee function of the accumulation, as a handle a script can
// only pass on or compare with nil.
Value AnnualFeeAccumFuncOf(const TDCAccount& aAct)
{
    const TFeeFunc& func = aAct.AnnualFeeAccumFunc();
    if (!func)
        return Value::Nil();
    return Value::Object(script::ScriptObjects::Register(const_cast<TFeeFunc*>(&func), u"TObject"_s));
}

void DefineDCAccount(script::TatScripter& aScripter)
{
    using A = TDCAccount;
    TatClass& act = aScripter.DefineClass<A>(u"TDCAccount"_s, u"TPensionAccount"_s);
    // An account a script makes belongs to the script; when the script
    // frees it, the handles to the parts it owns go stale first.
    act.Deleter = [](void* aObject) {
        auto* object = static_cast<A*>(aObject);
        ForgetAccount(*object);
        delete object;
    };
    // Create (aActMgr, aPerson) comes with TRetireAccount.
    retire_base_binding::RegisterCreatableAccountClass<A>(u"TDCAccount"_s, ratPension, act.Deleter);
    act.AddMethod(u"Invalidate"_s, &A::Invalidate);
    act.AddMethod(u"Calculate"_s, &A::Calculate);
    act.AddMethod(u"AllowReRequest"_s, &A::AllowReRequest);
    act.AddMethod(u"GetEOYRMDDist"_s, &A::GetEOYRMDDist, u"aDate: TDate"_s);

    BindFields(act, A::Fields());
    // The payout settings read what is in force (the projection's defaults
    // when its settings say so) and write the account's own.
    act.AddProperty(u"PayoutMethod"_s, &A::PayoutMethod, &A::SetPayoutMethod);
    act.AddProperty(u"PayoutROR"_s, &A::PayoutROR, &A::SetPayoutROR);
    act.AddProperty(u"AnnuitySurvivorReduceMethod"_s, &A::AnnuitySurvivorReduceMethod,
                    &A::SetAnnuitySurvivorReduceMethod);
    act.AddProperty(u"AnnuitySurvivorReduceValue"_s, &A::AnnuitySurvivorReduceValue, &A::SetAnnuitySurvivorReduceValue);
    // Calculated first when out of date.
    act.AddProperty(u"RetireActBalance"_s, &A::RetireActBalance, &A::SetRetireActBalance);
    act.AddProperty(u"ContribValue"_s, &A::ContribValue, &A::SetContribValue);
    act.AddProperty(u"HasContrib"_s, &A::HasContrib);
    act.AddProperty(u"HasDepositInc"_s, &A::HasDepositInc);
    AddObjectProperty(act, u"IncInfo"_s, [](const A* aSelf) { return &aSelf->IncInfo(); });
    act.AddProperty(u"RequiresPreTaxPercentOfMax"_s, &A::RequiresPreTaxPercentOfMax);
    act.AddProperty(u"DollarContribCalc"_s, &A::DollarContribCalc);
    act.AddProperty(u"CanHaveEEContrib"_s, &A::CanHaveEEContrib);
    AddObjectProperty(act, u"CustomContribChanges"_s, [](const A* aSelf) { return &aSelf->CustomContribChanges(); });
    AddObjectProperty(act, u"RothAct"_s, [](const A* aSelf) { return &aSelf->RothAct(); });
    act.AddProperty(u"ActBalanceAfterTx"_s, &A::ActBalanceAfterTx);
    act.AddProperty(u"UsesMaxContribMethod"_s, &A::UsesMaxContribMethod);
    act.AddProperty(u"DCPlan"_s, &A::DCPlan);
    act.DefineProp(u"AnnualFeeAccumFunc"_s,
                   [](TatVirtualMachine& vm) {
                       const auto* self = static_cast<const A*>(vm.CurrentObject());
                       if (!self)
                           script::binding::NoObject(u"AnnualFeeAccumFunc"_s);
                       vm.ReturnOutputArg(AnnualFeeAccumFuncOf(*self));
                   },
                   {});
    act.AddProperty(u"ContribMethodForDate"_s, &A::ContribMethodForDate);
}

// The scheduled contribution changes of an account with their events.
void ForgetContribChanges(const TCustomContribConfig& aChanges)
{
    const TContribChangeEvents& events = aChanges.Events();
    for (int i = 0; i < events.Count(); ++i)
        script::ScriptObjects::Unregister(&events.Items(i)->IncInfo());
    retire_base_binding::ForgetItems(events);
    script::ScriptObjects::Unregister(&events);
    script::ScriptObjects::Unregister(&aChanges);
}

Value Int(int aValue)
{
    return Value(static_cast<std::int64_t>(aValue));
}

}   // namespace

void DefineDCAccountClasses(script::TatScripter& aScripter)
{
    DefineMaxContribMgr<TDPreTaxCMaxContribMgr>(aScripter, u"TDPreTaxCMaxContribMgr"_s);
    DefineMaxContribMgr<TDCRothMaxContribMgr>(aScripter, u"TDCRothMaxContribMgr"_s);
    DefineRothAccount(aScripter);
    DefineDCAccount(aScripter);
}

void ForgetDCAccountParts(const TDCAccount& aAccount)
{
    const TDCRothAccount& roth = aAccount.RothAct();
    script::ScriptObjects::Unregister(&roth.MaxContribMgr());
    script::ScriptObjects::Unregister(&roth.IncInfo());
    ForgetContribChanges(roth.CustomContribChanges());
    script::ScriptObjects::Unregister(&roth);
    script::ScriptObjects::Unregister(&aAccount.MaxContribMgr());
    script::ScriptObjects::Unregister(&aAccount.IncInfo());
    ForgetContribChanges(aAccount.CustomContribChanges());
    script::ScriptObjects::Unregister(&aAccount.AnnualFeeAccumFunc());
}

const std::vector<std::pair<QString, Value>>& LibraryConstants()
{
    static const std::vector<std::pair<QString, Value>> constants{
        {u"casfNever"_s, Int(casfNever)},
        {u"casfEveryTime"_s, Int(casfEveryTime)},
        {u"casfPaymentInYear"_s, Int(casfPaymentInYear)},
        {u"casfEveryN"_s, Int(casfEveryN)},
        {u"casfOnce"_s, Int(casfOnce)},
        {u"casfOnAge"_s, Int(casfOnAge)},
        {u"casfOnDate"_s, Int(casfOnDate)},
        {u"fictDate"_s, Int(fictDate)},
        {u"fictAge"_s, Int(fictAge)},
        {u"fictYearInRetire"_s, Int(fictYearInRetire)},
        {u"dccmPercent"_s, Int(dccmPercent)},
        {u"dccmDollar"_s, Int(dccmDollar)},
        {u"INTERNAL_BASE_MSG_ID"_s, Int(INTERNAL_BASE_MSG_ID)},
        {u"DB_OPTION_BASE_ID"_s, Int(DB_OPTION_BASE_ID)},
        {u"DB_OPTION_MSG_BASE_ID"_s, Int(DB_OPTION_MSG_BASE_ID)},
        {u"DB_OPTION_MSG_MAX_ID"_s, Int(DB_OPTION_MSG_MAX_ID)},
        {u"RETIREMENT_EARLIER_THAN_ALLOWED"_s, Int(RETIREMENT_EARLIER_THAN_ALLOWED)},
        {u"SPOUSE_BENEFIT_LOSS_NOTES"_s, Int(SPOUSE_BENEFIT_LOSS_NOTES)},
        {u"FED_NOTE_SUPPLEMENT_NOTE_ID"_s, Int(FED_NOTE_SUPPLEMENT_NOTE_ID)},
        {u"DB_NOTE_DIVORCE_REDUCE"_s, Int(DB_NOTE_DIVORCE_REDUCE)},
        {u"DB_NOTE_MAX_DOLLAR_VALUE"_s, Int(DB_NOTE_MAX_DOLLAR_VALUE)},
        {u"DB_NOTE_CRSR_DEPOSIT_REDUCTION"_s, Int(DB_NOTE_CRSR_DEPOSIT_REDUCTION)},
        {u"DB_NOTE_CSRS_REDEPOSIT_REDUCTION"_s, Int(DB_NOTE_CSRS_REDEPOSIT_REDUCTION)},
        {u"DB_NOTE_DEFERRED_START"_s, Int(DB_NOTE_DEFERRED_START)},
        {u"DB_NOTE_SEPARATE_EARLY"_s, Int(DB_NOTE_SEPARATE_EARLY)},
        {u"DC_EXCEED_CONTRIB_LIMITS"_s, Int(DC_EXCEED_CONTRIB_LIMITS)},
        {u"STR_DB_INCOME_DELAYED_DATE"_s, Value(QString::fromLatin1(STR_DB_INCOME_DELAYED_DATE))},
    };
    return constants;
}

void DefineLibraryBlock(TatClass& aBlock)
{
    for (const auto& [name, value] : LibraryConstants())
        aBlock.AddConstant(name, value);
}

}   // namespace pension_account_binding
