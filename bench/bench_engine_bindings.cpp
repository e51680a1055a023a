// A plan script's hook on a projected household (target under 2 µs per
// call): a compiled procedure that reads ten values of a savings account
// and of its owner through the "RetireBaseClass" bindings and writes two
// back, as a plan's per-account hook does while a projection runs. The
// writes are the account's plain fields, so the projection stays current
// and every call measures the binding path, not a recalculation.
#include "engine/accounts/CashValueAccount.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/HouseholdFixture.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_PensionTypes.h"
#include "scripting/ap_RetireBaseClass.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PlanHookOnAccount(benchmark::State& state)
{
    THouseholdFixture home;
    home.Values().MonthlyValues();
    RegisterPensionTypesLibrary();
    RegisterRetireBaseClassLibrary();
    script::TatScripter s;
    s.AddLibrary(QStringLiteral("PensionTypes"));
    s.AddLibrary(QStringLiteral("RetireBaseClass"));
    s.AddObject(QStringLiteral("Act"), static_cast<TRetireAccount*>(home.AnnIRA), QStringLiteral("TCashValueAccount"));
    s.SetSourceCode(QStringLiteral(R"(
procedure Hook;
var P, Pay, Years;
begin
  P := Act.Person;
  Pay := P.PayrollIncome * P.PayPerYear;
  Years := P.RetireAgeInt - P.CurrentAge;
  if Act.HasTaxTransfer or (Act.ActID < 0) then
    Exit;
  Act.Tag := Round(Years * 12);
  Act.PendingBalance := Pay * (Act.PayoutROR + Act.DistStartValue + P.RetireCOLA) / 1200;
end;
begin
end.)"));
    if (!s.Compile())
    {
        state.SkipWithError(s.LastError().Message.toStdString().c_str());
        return;
    }
    const int hook = s.FindRoutine(QStringLiteral("Hook"));
    for (auto _ : state)
        s.ExecuteSubroutine(hook);
    benchmark::DoNotOptimize(home.AnnIRA->Tag());
    script::ScriptObjects::Unregister(&home.Ann());
    script::ScriptObjects::Unregister(static_cast<TRetireAccount*>(home.AnnIRA));
}
BENCHMARK(BM_PlanHookOnAccount)->Unit(benchmark::kNanosecond);

}   // namespace

BENCHMARK_MAIN();
