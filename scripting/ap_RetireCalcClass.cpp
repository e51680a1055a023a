#include "scripting/ap_RetireCalcClass.h"

#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/rules/RetireCalcSettings.h"
#include "engine/rules/TaxBracketTiers.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_PromptCustomDefine.h"
#include "scripting/ap_RetireBaseClass.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"
#include "scripting/ap_RetireSettingsClass.h"

#include <map>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::AddObjectProperty;
using script::ObjectHandle;
using script::TatVirtualMachine;
using script::Value;
using script::ScriptObjects::Unregister;

void ForgetRetireSavingValuesObjects(const TRetireSavingValues& aValues)
{
    const void* parts[] = {&aValues.Accounts(),           &aValues.SideFundAct(),
                           &aValues.IncomeNeedBrackets(), &aValues.MonthlyValuesNoCalc(),
                           &aValues.AnnualValuesNoCalc(), &aValues.MonthlyAvgsNoCalc(),
                           &aValues.AveragesNoCalc(),     &aValues};
    for (const void* part : parts)
        Unregister(part);
}

namespace retire_calc_class {

// The results objects that scripts made, by the case each was made for: a
// case that goes takes them along, so that none is left reading a case
// that no longer exists.
std::multimap<const TRetireCalcs*, TRetireSavingValues*>& ScriptResults()
{
    static std::multimap<const TRetireCalcs*, TRetireSavingValues*> results;
    return results;
}

void DropScriptResults(const TRetireCalcs& aCalcs)
{
    auto& results = ScriptResults();
    const auto [first, last] = results.equal_range(&aCalcs);
    std::vector<TRetireSavingValues*> orphans;
    for (auto it = first; it != last; ++it)
        orphans.push_back(it->second);
    results.erase(first, last);
    for (TRetireSavingValues* values : orphans)
    {
        ForgetRetireSavingValuesObjects(*values);
        delete values;
    }
}

}   // namespace retire_calc_class

void ForgetRetireCalcsObjects(const TRetireCalcs& aCalcs)
{
    retire_calc_class::DropScriptResults(aCalcs);
    const void* parts[] = {&aCalcs.Settings(),        aCalcs.Client(),       aCalcs.Spouse(), &aCalcs.SavingsActs(),
                           &aCalcs.KnownIncomeActs(), &aCalcs.LumpSumActs(), &aCalcs};
    for (const void* part : parts)
        Unregister(part);
    ForgetRetireSavingValuesObjects(aCalcs.RetireValues());
}

namespace retire_calc_class {

ObjectHandle RegisterOwned(TRetireCalcs* aCalcs)
{
    return script::ScriptObjects::Register(aCalcs, u"TRetireCalcs"_s, [](void* aObject) {
        auto* calcs = static_cast<TRetireCalcs*>(aObject);
        ForgetRetireCalcsObjects(*calcs);
        delete calcs;
    });
}

ObjectHandle RegisterOwned(TRetireSavingValues* aValues)
{
    ScriptResults().emplace(aValues->RetireCalcs(), aValues);
    return script::ScriptObjects::Register(aValues, u"TRetireSavingValues"_s, [](void* aObject) {
        auto* values = static_cast<TRetireSavingValues*>(aObject);
        auto& results = ScriptResults();
        std::erase_if(results, [values](const auto& aEntry) { return aEntry.second == values; });
        ForgetRetireSavingValuesObjects(*values);
        delete values;
    });
}

void DefineSavingValues(script::TatScripter& aScripter)
{
    using V = TRetireSavingValues;
    script::TatClass& c = aScripter.DefineClass<V>(u"TRetireSavingValues"_s);
    c.DefineMethod(
        u"Create"_s, 1, true, u"TRetireSavingValues"_s,
        [](TatVirtualMachine& vm) {
            auto* calcs = script::binding::FromValue<TRetireCalcs*>(vm.Scripter(), vm.GetInputArg(0));
            if (!calcs)
                throw Exception(u"TRetireSavingValues.Create needs a projection case, not nil"_s);
            vm.ReturnOutputArg(Value::Object(RegisterOwned(new V(calcs))));
        },
        true, 0, u"aRetireCalcs: TRetireCalcs"_s);
    script::AddAssignMethod<V>(c, u"aItem: TRetireSavingValues"_s);
    c.AddMethod(u"Calculate"_s, &V::Calculate);
    c.AddMethod(u"Invalidate"_s, &V::Invalidate);
    // The second argument is the engine's flag "at retirement" (the amount
    // is not discounted when its lowest byte is not zero); the amount is
    // discounted to today, never to a number of years from now.
    script::AddSelfMethod(
        c, u"GetLumpSumSavingsNeeded"_s,
        +[](V& aValues, int aTaxMethod, Value aAtRetire) {
            const bool atRetire = (retire_settings_binding::StandardInt(aAtRetire) & 0xFF) != 0;
            return aValues.GetLumpSumSavingsNeeded(static_cast<TRetireTaxSavingsMethod>(aTaxMethod), atRetire, 0);
        },
        u"aTaxMethod: TRetireTaxSavingsMethod; aYears: double"_s);
    // Registered for the scripts that name them; they compute nothing.
    for (const QString& name : {u"GetAddMonthlySavingsBelowBracket"_s, u"GetAddMonthlySavingsAboveBracket"_s,
                                u"GetAddMonthlySavingsAtBracket"_s})
        c.DefineMethod(
            name, 2, true, QString(), [](TatVirtualMachine& vm) { vm.ReturnOutputArg(Value()); }, false, 0,
            u"aTaxMethod: TRetireTaxSavingsMethod; aBracket: double"_s);
    c.DefineMethod(
        u"GetAccounts"_s, 2, false, QString(), [](TatVirtualMachine&) {}, false, 0,
        u"aActs: TRetireAccounts; aCheckAct: TCheckActFunc"_s);

    script::BindFields(c, V::Fields());
    AddObjectProperty<&V::Accounts>(c, u"Accounts"_s);
    AddObjectProperty<&V::SideFundAct>(c, u"SideFundAct"_s);
    AddObjectProperty<&V::IncomeNeedBrackets>(c, u"IncomeNeedBrackets"_s);
    AddObjectProperty<&V::MonthlyValues>(c, u"MonthlyValues"_s);
    AddObjectProperty<&V::AnnualValues>(c, u"AnnualValues"_s);
    AddObjectProperty<&V::MonthlyAvgs>(c, u"MonthlyAvgs"_s);
    AddObjectProperty<&V::Averages>(c, u"Averages"_s);
    // The results' change notification belongs to the case: a script can
    // neither read nor replace it.
    c.DefineProp(
        u"OnChanged"_s, [](TatVirtualMachine& vm) { vm.ReturnOutputArg(Value()); }, [](TatVirtualMachine&) {});
}

void DefineCalcs(script::TatScripter& aScripter)
{
    using C = TRetireCalcs;
    script::TatClass& c = aScripter.DefineClass<C>(u"TRetireCalcs"_s);
    c.DefineMethod(
        u"Create"_s, 1, true, u"TRetireCalcs"_s,
        [](TatVirtualMachine& vm) {
            const bool advanced = vm.GetInputArg(0).ToBool();
            vm.ReturnOutputArg(Value::Object(RegisterOwned(new C(advanced))));
        },
        true, 0, u"aAdvanced: boolean"_s);
    script::AddAssignMethod<C>(c, u"aCalcs: TRetireCalcs"_s);
    c.AddMethod(u"Calculate"_s, &C::Calculate);
    c.AddMethod(u"Invalidate"_s, &C::Invalidate);
    c.AddMethod(u"ResetRequests"_s, &C::ResetRequests);
    c.AddMethod(u"SetAccountIndexes"_s, &C::SetAccountIndexes);

    script::BindFields(c, C::Fields());
    AddObjectProperty<&C::Settings>(c, u"Settings"_s);
    c.AddProperty(u"Client"_s, &C::Client);
    c.AddProperty(u"Spouse"_s, &C::Spouse);
    // 0 the client, 1 the spouse; any other index fails with "Argument out
    // of range" before anything is read.
    c.AddProperty(u"Persons"_s, &C::Persons);
    AddObjectProperty<&C::RetireValues>(c, u"RetireValues"_s);
    AddObjectProperty<&C::SavingsActs>(c, u"SavingsActs"_s);
    AddObjectProperty<&C::KnownIncomeActs>(c, u"KnownIncomeActs"_s);
    AddObjectProperty<&C::LumpSumActs>(c, u"LumpSumActs"_s);
}

}   // namespace retire_calc_class

void TatRetireCalcClassLibrary::Init()
{
    // The averages period registers no members of its own; the engine's
    // Free and Destroy leave a period that the results own alone.
    FScripter->DefineClass<TRetireAverageValuesTimePeriod>(u"TRetireAverageValuesTimePeriod"_s,
                                                           u"TRetireValuesTimePeriod"_s);
    retire_calc_class::DefineSavingValues(*FScripter);
    retire_calc_class::DefineCalcs(*FScripter);

    script::TatClass& b = Block();
    b.AddConstant(u"brtRestricted"_s, Value(static_cast<std::int64_t>(brtRestricted)));
    b.AddConstant(u"brtUnrestricted"_s, Value(static_cast<std::int64_t>(brtUnrestricted)));
    b.AddConstant(u"rtsmNoTaxes"_s, Value(static_cast<std::int64_t>(rtsmNoTaxes)));
    b.AddConstant(u"rtsmPreTaxMoney"_s, Value(static_cast<std::int64_t>(rtsmPreTaxMoney)));
    b.AddConstant(u"rtsmAfterTaxMoney"_s, Value(static_cast<std::int64_t>(rtsmAfterTaxMoney)));
}

void RegisterRetireCalcClassLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatRetireCalcClassLibrary>();
}
