#include "scripting/ap_RetireCashValueCalc.h"

#include "engine/accounts/CashCalcRetireBalance.h"
#include "engine/rules/EmploymentHistory.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_PromptCustomDefine.h"
#include "scripting/ap_RetireBaseClass.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

using namespace Qt::Literals::StringLiterals;
using script::TatVirtualMachine;
using script::Value;

namespace retire_cash_value_calc {

void DefineAccumulators(script::TatScripter& aScripter)
{
    using L = TActAccumulators;
    script::TatClass& c = aScripter.DefineClass<L>(u"TActAccumulators"_s);
    c.AddClassMethod(u"GetDefaultBalanceDate"_s, &L::GetDefaultBalanceDate);
    c.AddMethod(u"SortForEEContribs"_s, &L::SortForEEContribs, u"aDate: TDate"_s);
    c.AddMethod(u"SortForERContribs"_s, &L::SortForERContribs);
    c.AddMethod(u"SortForEndDateProcessing"_s, &L::SortForEndDateProcessing);
    script::BindFields(c, L::Fields());
}

void DefineLastData(script::TatScripter& aScripter)
{
    using D = TAccumLastData;
    script::TatClass& c = aScripter.DefineClass<D>(u"TAccumLastData"_s);
    // Freed with its history, which scripts may have been handed.
    c.Deleter = [](void* aObject) {
        auto* data = static_cast<D*>(aObject);
        script::ScriptObjects::Unregister(&data->PlanHistory());
        delete data;
    };
    c.DefineMethod(
        u"Create"_s, 0, true, u"TAccumLastData"_s,
        [deleter = c.Deleter](TatVirtualMachine& vm) {
            vm.ReturnOutputArg(Value::Object(script::ScriptObjects::Register(new D, u"TAccumLastData"_s, deleter)));
        },
        true);
    script::AddAssignMethod<D>(c, u"aItem: TAccumLastData"_s);
    script::BindFields(c, D::Fields());
    retire_base_binding::AddObjectProperty<&D::PlanHistory>(c, u"PlanHistory"_s);
}

void DefineCalculation(script::TatScripter& aScripter)
{
    using B = TCashCalcRetireBalance;
    script::TatClass& c = aScripter.DefineClass<B>(u"TCashCalcRetireBalance"_s);
    script::AddAssignMethod<B>(c, u"aItem: TCashCalcRetireBalance"_s);
    script::AddSelfMethod(
        c, u"Calculate"_s,
        +[](B& aCalc, TActAccumulators* aActs) {
            if (!aActs)
                throw Exception(u"TCashCalcRetireBalance.Calculate needs a list of accumulators, not nil"_s);
            aCalc.Calculate(*aActs);
        },
        u"aActs: TActAccumulators"_s);
    script::BindFields(c, B::Fields());
}

}   // namespace retire_cash_value_calc

void TatRetireCashValueCalcLibrary::Init()
{
    retire_cash_value_calc::DefineAccumulators(*FScripter);
    retire_cash_value_calc::DefineLastData(*FScripter);
    retire_cash_value_calc::DefineCalculation(*FScripter);
}

void RegisterRetireCashValueCalcLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatRetireCashValueCalcLibrary>();
}
