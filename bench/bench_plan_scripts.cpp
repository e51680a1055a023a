// Plan scripts through their manager.
//
// BM_HookRun (target under 5 µs per call): the "After Request Funds" hook
// of a plan, four values in (Requested, Balance, YearsRetired, aCurrAge),
// two read back (Granted, Status) and one look-up of the plan's
// early-retirement table by value, as an account runs it month by month.
//
// BM_PlanScripts: two accounts' plans with a script for each of the 23
// hooks made and compiled (46 scripters). Argument 1: the scripters share
// one copy of the plan-script libraries (as the manager makes them);
// 0: each registers its own copy, for comparison.
#include "plans/CustomPensionCalc.h"
#include "plans/custom/CustomCalcTables.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_CustomCalcTableClass.h"
#include "scripting/ap_CustomCalcVariables.h"
#include "scripting/ap_PensionPlanEEContrib.h"
#include "scripting/ap_PensionTypes.h"
#include "scripting/ap_PromptCustomDefine.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"
#include "scripting/ap_ScriptedFunctions.h"

#include <QBuffer>
#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using script::Value;

namespace {

// The plan-script libraries the program registers at start-up.
void RegisterPlanScriptLibraries()
{
    RegisterScriptedFunctionsLibrary();
    RegisterPensionTypesLibrary();
    RegisterRetireEEContribYOSIncomeTierLibrary();
    RegisterPensionPlanEEContribLibrary();
    RegisterCustomCalcTableClassLibrary();
    RegisterCustomCalcVariablesLibrary();
    RegisterPromptCustomDefineLibrary();
    RegisterPromptCustomValuesLibrary();
}

TCustomPensionCalc* AddScript(TCustomPensionCalcMgr& aMgr, int aCalcType, const QString& aText)
{
    QByteArray bytes = aText.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return aMgr.AddCalc(aCalcType, true, &buffer);
}

void BM_HookRun(benchmark::State& state)
{
    RegisterPlanScriptLibraries();
    TCustomPensionCalcMgr mgr;
    TCustomCalcLookupTable* erf = mgr.LookupTables().Add(u"Early Retirement"_s);
    erf->SetHasShortName(true);
    erf->SetShortName(u"ERF"_s);
    erf->SetInterpolate(true);
    for (int age = 50; age <= 70; ++age)
        erf->XAxis()->Values()->Add(age);
    for (int years = 0; years <= 30; ++years)
        erf->YAxis()->Values()->Add(years);
    erf->InitTable();
    for (int x = 0; x < erf->GridXCount(); ++x)
        for (int y = 0; y < erf->GridYCount(); ++y)
            erf->SetValueByIndex(x, y, 0.04 + x * 0.001 + y * 0.0005);
    AddScript(mgr, cpcAfterRequestFunds, uR"(
var Date, Requested, Granted, Balance, Status, YearsRetired, aCurrAge;
procedure Calculate;
begin
  Granted := Balance * Tables.ByShortName('ERF').TableByValue[aCurrAge, YearsRetired];
  Status := 0;
  if Granted > Requested then
  begin
    Granted := Requested;
    Status := 1;
  end;
end;
begin end.)"_s);
    mgr.AddObjectToScript(u"Tables"_s, &mgr.LookupTables(), u"TCustomCalcLookupTables"_s);

    TScriptedVariables vars(6);
    SetScriptedVariable(vars[0], u"Requested"_s, Value(4000.0), false, false);
    SetScriptedVariable(vars[1], u"Balance"_s, Value(250000.0), false, false);
    SetScriptedVariable(vars[2], u"YearsRetired"_s, Value(3.5), false, false);
    SetScriptedVariable(vars[3], u"aCurrAge"_s, Value(61.25), false, false);
    SetScriptedVariable(vars[4], u"Granted"_s, Value(4000.0), true, false);
    SetScriptedVariable(vars[5], u"Status"_s, Value(0), true, false);
    std::string error;
    const TPensoinPlanScriptErrorEvent onError = [&error](TCustomPensionCalcMgr*, const QString& aMsg, bool&) {
        error = aMsg.toStdString();
    };
    for (auto _ : state)
    {
        mgr.RunScript(cpcAfterRequestFunds, vars, onError);
        benchmark::DoNotOptimize(vars[4].Value);
    }
    if (!error.empty())
        state.SkipWithError(error.c_str());
    else if (vars[5].Value.ToInt() != 1)
        state.SkipWithError("the script did not cap the grant");
}
BENCHMARK(BM_HookRun)->Unit(benchmark::kMicrosecond);

void BM_PlanScripts(benchmark::State& state)
{
    RegisterPlanScriptLibraries();
    const bool shared = state.range(0) != 0;
    const QString text = u"var gv_Count;\nprocedure Calculate; begin gv_Count := gv_Count + 1; end;\n"
                         u"procedure InitializePlan; begin end;\nprocedure InitializeAccount; begin end;\n"
                         u"procedure ConfigAct; begin end;\nbegin end."_s;
    for (auto _ : state)
    {
        if (shared)
        {
            TCustomPensionCalcMgr accounts[2];
            for (TCustomPensionCalcMgr& mgr : accounts)
                for (int hook = 0; hook <= cpcConfigPrompts; ++hook)
                    benchmark::DoNotOptimize(AddScript(mgr, hook, text)->EnsureCompiled());
        }
        else
        {
            std::vector<std::unique_ptr<script::TatScripter>> scripters;
            for (int k = 0; k < 2 * (cpcConfigPrompts + 1); ++k)
            {
                auto& s = *scripters.emplace_back(std::make_unique<script::TatScripter>());
                script::AddScriptLibraries(s, script::skPlan);
                s.SetSourceCode(text);
                benchmark::DoNotOptimize(s.Compile());
            }
        }
    }
}
BENCHMARK(BM_PlanScripts)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();
