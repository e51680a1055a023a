#include "scripting/ap_RetireBaseAccum.h"

#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/PreRetireValues.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

using namespace Qt::Literals::StringLiterals;
using script::TatVirtualMachine;
using script::Value;

void TatRetireBaseAccumLibrary::Init()
{
    using A = TBaseActAccumulator;
    script::TatClass& c = FScripter->DefineClass<A>(u"TBaseActAccumulator"_s);
    script::AddAssignMethod<A>(c, u"aItem: TBaseActAccumulator"_s);
    c.AddMethod(u"ProcessDateForLoanPayment"_s, &A::ProcessDateForLoanPayment,
                u"aDate: TDate; aPaymentNumber: integer"_s);
    c.AddMethod(u"Initialize"_s, &A::Initialize, u"aBalanceDate: TDate"_s);
    c.AddMethod(u"Finalize"_s, &A::Finalize, u"aDepPerYear: integer"_s);

    script::BindFields(c, A::Fields());
    c.DefineProp(
        u"AccumValues"_s,
        [](TatVirtualMachine& vm) {
            const auto* accum = static_cast<const A*>(vm.CurrentObject());
            if (!accum)
                script::binding::NoObject(u"AccumValues"_s);
            TPreRetireBalances* list = accum->AccumValues() ? &accum->AccumValues()->ItemizedValues() : nullptr;
            vm.ReturnOutputArg(Value(script::binding::ToValue(vm.Scripter(), list).AsObject()));
        },
        nullptr);
    // Indexed by a date.
    c.AddProperty(u"EEContribSortOrder"_s, &A::EEContribSortOrder);
}

void RegisterRetireBaseAccumLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatRetireBaseAccumLibrary>();
}
