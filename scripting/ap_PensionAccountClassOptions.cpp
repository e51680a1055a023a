// The second section of the library: the benefit options of a
// defined-benefit account with their list, the early-retirement check and
// the Social Security integration crediting. The values come from the
// classes' field tables; this unit adds the methods, the objects an option
// owns, the indexed properties and the two by-reference messages.
#include "core/TypedLists.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActISSCrediting.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/model/DBPlanOptions.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_PensionAccountClass.h"
#include "scripting/ap_PensionAccountClassSupport.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionPlanClassSupport.h"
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

// The account an option, an evaluator or a crediting is made for: the
// script passes the defined-benefit account.
IDBActHost* HostOf(TDBAccount* aAct, const QString& aArgument)
{
    return dynamic_cast<IDBActHost*>(&Required(aAct, aArgument));
}

// SetSpousePercent and SetSpouseDollar: the message argument is only
// written; what the script passes in it is ignored, and after the call it
// holds the model's message (empty when the value was taken as given).
template <class V>
void AddSpouseSetter(TatClass& aClass, const QString& aName, void (TDBActBaseOption::*aSetter)(V, QString&),
                     const QString& aParamText)
{
    pension_plan_binding::AddVarMethod(
        aClass, aName,
        [aSetter](TDBActBaseOption* aSelf, V aValue, QString& aErrorMsg) {
            aErrorMsg.clear();
            (aSelf->*aSetter)(aValue, aErrorMsg);
            return Value();
        },
        aParamText);
}

void DefineBaseOption(script::TatScripter& aScripter)
{
    using O = TDBActBaseOption;
    TatClass& option = aScripter.DefineClass<O>(u"TDBActBaseOption"_s);
    AddPlainAssign<O>(option, u"aItem: TDBActBaseOption"_s);
    option.AddMethod(u"ClearCustomization"_s, &O::ClearCustomization);
    option.AddMethod(u"IniScirpting"_s, &O::IniScirpting);
    option.AddMethod(u"GetClientValueFromBothValue"_s, &O::GetClientValueFromBothValue, u"aMonthlyValue: currency"_s);
    option.AddMethod(u"GetSpouseValueFromBothValue"_s, &O::GetSpouseValueFromBothValue, u"aMonthlyValue: currency"_s);
    AddSpouseSetter(option, u"SetSpousePercent"_s, &O::SetSpousePercent, u"aValue: double; var aErrorMsg: string"_s);
    AddSpouseSetter(option, u"SetSpouseDollar"_s, &O::SetSpouseDollar, u"aValue: currency; var aErrorMsg: string"_s);
    option.AddMethod(u"ClientPercentStr"_s, &O::ClientPercentStr, u"aFormat: String"_s);
    option.AddMethod(u"SpousePercentStr"_s, &O::SpousePercentStr, u"aFormat: String"_s);
    option.AddMethod(u"MonthlyIncome"_s, &O::MonthlyIncome, u"aLivingStatus: TRetireLivingStatus"_s);
    option.AddMethod(u"ResetRequests"_s, &O::ResetRequests);
    option.AddMethod(u"UpdateAnnualValues"_s, &O::UpdateAnnualValues);
    option.AddMethod(u"IncreaseActTotalDist"_s, &O::IncreaseActTotalDist, u"aIncValue: currency"_s);

    BindFields(option, O::Fields());
    // The option's own calculation keeps these; scripts only read them.
    pension_plan_binding::ReadOnly(option, {u"ScriptError", u"Visible"});
    option.AddProperty(u"CalcSpouseDollar"_s, &O::CalcSpouseDollar);
    option.AddProperty(u"CalcSpousePercent"_s, &O::CalcSpousePercent);
    AddObjectProperty(option, u"PlanOption"_s, [](const O* aSelf) { return aSelf->PlanOption(); });
    option.DefineProp(u"Description"_s,
                      [](TatVirtualMachine& vm) {
                          auto* self = static_cast<O*>(vm.CurrentObject());
                          if (!self)
                              script::binding::NoObject(u"Description"_s);
                          vm.ReturnOutputArg(DescriptionOf(*self));
                      },
                      {});
    AddObjectProperty(option, u"MonthlyValues"_s, [](const O* aSelf) { return &aSelf->MonthlyValues(); });
    option.DefineProp(u"AnnualIncomes"_s,
                      [](TatVirtualMachine& vm) {
                          auto* self = static_cast<O*>(vm.CurrentObject());
                          if (!self)
                              script::binding::NoObject(u"AnnualIncomes"_s);
                          vm.ReturnOutputArg(
                              Value::Object(script::ScriptObjects::Register(&self->AnnualIncomes(), u"TDoubleList"_s)));
                      },
                      {});

    using L = TDBActBaseOptions;
    TatClass& list = aScripter.DefineClass<L>(u"TDBActBaseOptions"_s);
    retire_base_binding::SetOwningDeleter<L>(list, [](const L& aList) { ForgetOptions(aList, false); });
    pension_plan_binding::AddCreate<L, TDBAccount*>(
        list, u"aDBAct: TDBAccount"_s, [](TDBAccount* aDBAct) { return new L(HostOf(aDBAct, u"aDBAct"_s)); });
    pension_plan_binding::AddTakingAdd<L, O>(list, u"AItem: TDBActBaseOption"_s);
    list.AddMethod(u"GetIndexByName"_s, &L::GetIndexByName, u"aName: String; aMustBeVisible: boolean"_s);
    list.AddMethod(u"IndexByID"_s, &L::IndexByID, u"aID: integer"_s);
    list.AddMethod(u"IndexByFullName"_s, &L::IndexByFullName, u"aFullName: string"_s);
    list.AddMethod(u"GetIdxFromVisibleIdx"_s, &L::GetIdxFromVisibleIdx, u"aIndex: integer"_s);
    list.AddMethod(u"GetVisibleIdxIdx"_s, &L::GetVisibleIdxIdx, u"aIndex: integer"_s);
    list.AddMethod(u"RunningScript"_s, &L::RunningScript);
    list.AddMethod(u"HasHiddenOptions"_s, &L::HasHiddenOptions);
    BindFields(list, L::Fields());
    list.AddProperty(u"ByName"_s, &L::ByName);
    list.AddProperty(u"ByID"_s, &L::ByID);
    list.AddProperty(u"VisibleOptions"_s, &L::VisibleOptions);
}

void DefineOptionKinds(script::TatScripter& aScripter)
{
    using P = TDBActPrimaryOption;
    TatClass& primary = aScripter.DefineClass<P>(u"TDBActPrimaryOption"_s, u"TDBActBaseOption"_s);
    BindFields(primary, P::Fields());

    using O = TDBActOption;
    TatClass& option = aScripter.DefineClass<O>(u"TDBActOption"_s, u"TDBActBaseOption"_s);
    option.Deleter = [](void* aObject) {
        auto* object = static_cast<O*>(aObject);
        script::ScriptObjects::Unregister(&object->MonthlyValues());
        script::ScriptObjects::Unregister(&object->AnnualIncomes());
        delete object;
    };
    // The change handler a script passes is not read: an option a script
    // makes has none.
    pension_plan_binding::AddCreate<O, TDBAccount*, Value, TDBPlanBaseOption*>(
        option, u"aDBAccount: TDBAccount; aOnChange: TNotifyEvent; aPlanOption: TDBPlanBaseOption"_s,
        [](TDBAccount* aDBAccount, const Value&, TDBPlanBaseOption* aPlanOption) {
            return new O(HostOf(aDBAccount, u"aDBAccount"_s), TNotifyEvent(), &Required(aPlanOption, u"aPlanOption"_s));
        });
    option.AddMethod(u"ClearCustomization"_s, &O::ClearCustomization);
    BindFields(option, O::Fields());
    AddObjectProperty(option, u"PlanOption"_s, [](const O* aSelf) { return &aSelf->Plan(); });
}

void DefineEarlyRetire(script::TatScripter& aScripter)
{
    using E = TDBEarlyRetire;
    TatClass& early = aScripter.DefineClass<E>(u"TDBEarlyRetire"_s);
    pension_plan_binding::AddCreate<E, TDBAccount*>(early, u"aAct: TDBAccount"_s,
                                                    [](TDBAccount* aAct) { return new E(HostOf(aAct, u"aAct"_s)); });
    early.AddMethod(u"Calculate"_s, &E::Calculate, u"aRetireAge: double; aRetireYOS: double"_s);
    AddPlainAssign<E>(early, u"aItem: TDBEarlyRetire"_s);
    early.AddMethod(u"BeforeCalc"_s, &E::BeforeCalc);
    BindFields(early, E::Fields());
}

void DefineISSCrediting(script::TatScripter& aScripter)
{
    using C = TDBActISSCrediting;
    TatClass& ssil = aScripter.DefineClass<C>(u"TDBActISSCrediting"_s);
    pension_plan_binding::AddCreate<C, TDBAccount*>(ssil, u"aAct: TDBAccount"_s,
                                                    [](TDBAccount* aAct) { return new C(&Required(aAct, u"aAct"_s)); });
    AddPlainAssign<C>(ssil, u"aItem: TDBActISSCrediting"_s);
    ssil.AddMethod(u"Calculate"_s, &C::Calculate);
    BindFields(ssil, C::Fields());
    AddObjectProperty(ssil, u"SSILForYear"_s, [](const C*, int aYear) { return C::SSILForYear(aYear); });
}

}   // namespace

void DefineOptionClasses(script::TatScripter& aScripter)
{
    DefineBaseOption(aScripter);
    DefineOptionKinds(aScripter);
    DefineEarlyRetire(aScripter);
    DefineISSCrediting(aScripter);
}

}   // namespace pension_account_binding
