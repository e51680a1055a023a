#include "scripting/ap_RetireCashValueCalc.h"

#include "engine/accounts/CashCalcRetireBalance.h"
#include "engine/rules/EmploymentHistory.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_RetireCalcClass.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

using namespace Qt::Literals::StringLiterals;
using script::TatVirtualMachine;
using script::Value;

namespace rcvc {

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
    script::AddOwnedObjectProperty<D>(
        c, u"PlanHistory"_s, [](D & d) -> auto& { return d.PlanHistory(); });
}

void DefineCalculation(script::TatScripter& aScripter)
{
    using B = TCashCalcRetireBalance;
    script::TatClass& c = aScripter.DefineClass<B>(u"TCashCalcRetireBalance"_s);
    script::AddAssignMethod<B>(c, u"aItem: TCashCalcRetireBalance"_s);
    c.DefineMethod(
        u"Calculate"_s, 1, false, QString(),
        [](TatVirtualMachine& vm) {
            auto* calc = static_cast<B*>(vm.CurrentObject());
            if (!calc)
                script::binding::NoObject(u"Calculate"_s);
            auto* accums = script::binding::FromValue<TActAccumulators*>(vm.Scripter(), vm.GetInputArg(0));
            if (!accums)
                throw Exception(u"TCashCalcRetireBalance.Calculate needs a list of accumulators, not nil"_s);
            calc->Calculate(*accums);
        },
        false, 0, u"aActs: TActAccumulators"_s);
    script::BindFields(c, B::Fields());
}

}   // namespace rcvc

void TatRetireCashValueCalcLibrary::Init()
{
    rcvc::DefineAccumulators(*FScripter);
    rcvc::DefineLastData(*FScripter);
    rcvc::DefineCalculation(*FScripter);
}

void RegisterRetireCashValueCalcLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatRetireCashValueCalcLibrary>();
}
