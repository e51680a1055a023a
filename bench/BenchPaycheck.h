#pragma once
// What the paycheck benchmarks share: the script libraries that the embedded
// federal table's year scripts use, the fund types, a check that the
// program holds the embedded store, and an employer paying every two weeks
// with FICA, Medicare and a 403(b) matched half up to 6 %.
#include "paycheck/Employer.h"
#include "paycheck/TaxTableReaders.h"
#include "plans/FundTypes.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_ScriptedFunctions.h"
#include "scripting/ap_TaxCalcClass.h"

#include <benchmark/benchmark.h>
#include <memory>

// False, with the benchmark skipped, when there is no embedded store.
inline bool PreparePaycheckBench(benchmark::State& state)
{
    RegisterScriptedFunctionsLibrary();
    RegisterPromptCustomValuesLibrary();
    RegisterTaxCalcClassLibrary();
    RegisterPlanFundTypes();
    if (!TTaxTableResReader::HasResource())
    {
        state.SkipWithError("the program holds no embedded tax-table store");
        return false;
    }
    return true;
}

inline std::unique_ptr<TEmployer> BenchBiweeklyEmployer(int aStateTableID)
{
    auto er = std::make_unique<TEmployer>();
    er->SetEditorMode(eemAdvanced);
    er->SetPayPerYear(26);
    er->SetWithholdingTable(wtBiWeekly);
    er->SetFICARate(6.2);
    er->SetMedicareRate(1.45);
    er->SetStateTaxTableID(aStateTableID);
    er->SetPensionContribMethod(cmNone);
    er->TSA().SetFundTypeID(0);   // 403(b)
    er->TSA().SetMatchingPercent(50);
    er->TSA().SetMaxMatchPercent(6);
    return er;
}
