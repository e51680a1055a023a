// One paycheck scenario's projection, as a quick-change slider recalculates
// it (target under 2 ms, 60 frames a second): the proposal assigned to the
// projection case, the accumulation and distribution tables, the
// zero-percent illustration and the cost of waiting (eleven waits), for the
// paycheck projection tests' employee: twenty years to retirement, a 403(b)
// with its Roth part paid monthly, paid out to age 90. The second makes the
// same three together, as printing does; the third is the tables alone,
// what a page that shows no cost of waiting needs; the fourth the cost of
// waiting alone, what the window's cost-of-waiting page makes a step.
// Each has the window's pool of wait threads, started before the timed
// loop, one per processor the run may use (none on one processor: the waits
// then run one after another on the case).
#include "bench/BenchMain.h"
#include "paycalc/PayProjPrint.h"
#include "paycalc/PayProjWaitPool.h"
#include "paycalc/tests/PayProjFixture.h"
#include "paycheck/TaxTableReaders.h"

namespace {

bool HasTaxTables(benchmark::State& state)
{
    if (TTaxTableResReader::HasResource())
        return true;
    state.SkipWithError("the program holds no embedded tax-table store");
    return false;
}

// aTogether: the three made together (UpdateProjectionValues) rather than
// by their own updates.
void ScenarioWithZeroPercentAndCostOfWaiting(benchmark::State& state, bool together)
{
    TPayProjFixture f;
    if (!HasTaxTables(state))
        return;
    f.Employer.HiddenFields().SetHide457(true);
    TdmPayProjPrint& print = f.Print();
    TPayProjWaitPool pool(TPayProjWaitPool::DefaultThreadCount());
    print.SetWaitPool(&pool);
    int rows = 0;
    for (auto _ : state)
    {
        // A slider step: the proposal's contribution changes by a dollar.
        f.Pay(pitProposed1).SetTSADollar(Currency(800 + (rows & 1)));
        f.Assign(pitProposed1);
        if (together)
            // As the print data module prepares them: one projection of
            // the proposal after the waits and the zero-percent run.
            print.UpdateProjectionValues(pitProposed1);
        else
        {
            // As a window's page updates them one after another.
            print.UpdateAccumDistValues();
            print.UpdateZeroPercent(pitProposed1);
            print.UpdateCTW(pitProposed1);
        }
        rows += print.CTWYears().Count();
        benchmark::DoNotOptimize(print.DistYears().Count());
    }
    if (print.CTWYears().Count() != 11 || print.AccumYears().Count() < 20)
        state.SkipWithError("the projection did not run in full");
    if (pool.ThreadCount() > 0 && print.WaitsOnWorkers() != 10)
        state.SkipWithError("the waits did not run on the pool's threads");
    state.counters["ctw_rows"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
    state.counters["wait_threads"] = pool.ThreadCount();
}
void BM_PayProjScenarioWithZeroPercentAndCostOfWaiting(benchmark::State& state)
{
    ScenarioWithZeroPercentAndCostOfWaiting(state, false);
}
BENCHMARK(BM_PayProjScenarioWithZeroPercentAndCostOfWaiting)->Unit(benchmark::kMillisecond);

void BM_PayProjScenarioAllTogether(benchmark::State& state)
{
    ScenarioWithZeroPercentAndCostOfWaiting(state, true);
}
BENCHMARK(BM_PayProjScenarioAllTogether)->Unit(benchmark::kMillisecond);

// Slider steps (the proposal's contribution changes by a dollar, the
// proposal assigned, the case out of date), each followed by aUpdate;
// aRanInFull says afterwards whether the figures were all made.
template <typename TUpdate, typename TCheck>
void SliderSteps(benchmark::State& state, TUpdate aUpdate, TCheck aRanInFull)
{
    TPayProjFixture f;
    if (!HasTaxTables(state))
        return;
    f.Employer.HiddenFields().SetHide457(true);
    TdmPayProjPrint& print = f.Print();
    TPayProjWaitPool pool(TPayProjWaitPool::DefaultThreadCount());
    print.SetWaitPool(&pool);
    int step = 0;
    for (auto _ : state)
    {
        f.Pay(pitProposed1).SetTSADollar(Currency(800 + (++step & 1)));
        f.Assign(pitProposed1);
        aUpdate(print);
    }
    if (!aRanInFull(print))
        state.SkipWithError("the projection did not run in full");
}

void BM_PayProjScenarioTables(benchmark::State& state)
{
    SliderSteps(
        state,
        [](TdmPayProjPrint& print) {
            print.UpdateAccumDistValues();
            benchmark::DoNotOptimize(print.DistYears().Count());
        },
        [](TdmPayProjPrint& print) { return print.AccumYears().Count() >= 20; });
}
BENCHMARK(BM_PayProjScenarioTables)->Unit(benchmark::kMillisecond);

// The cost-of-waiting page after a slider step: the proposal assigned, the
// case out of date. (The window's editors also ignore income above the need,
// which this case parks in the side fund, as the benchmarks above do.)
void BM_PayProjScenarioCostOfWaitingPage(benchmark::State& state)
{
    SliderSteps(
        state,
        [](TdmPayProjPrint& print) {
            print.UpdateCTW(pitProposed1);
            benchmark::DoNotOptimize(print.CTWYears().Count());
        },
        [](TdmPayProjPrint& print) {
            return print.CTWYears().Count() == 11 &&
                   (print.WaitPool()->ThreadCount() == 0 || print.WaitsOnWorkers() == 10);
        });
}
BENCHMARK(BM_PayProjScenarioCostOfWaitingPage)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
