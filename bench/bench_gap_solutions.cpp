// The ten savings solutions of the Retirement Solutions page on the engine
// tests' household (Ann and Ben, twelve accounts, projected to age 100):
// every chart the household offers built once, each bar a full projection
// and a savings search. The budget is 250 ms on one core for all of them.
#include "engine/driver/tests/HouseholdFixture.h"

#include "engine/driver/RetireSavingValues.h"
#include "gap/SavingsSolutions.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GapSolutionsAllCharts(benchmark::State& aState)
{
    THouseholdFixture home;
    home.Values().MonthlyValues();
    TSavingsSolutionChart chart(home.Calcs(), false);
    for (auto _ : aState)
    {
        std::size_t bars = 0;
        for (int i = 0; i <= RetireSavingsSolutionHigh; ++i)
        {
            chart.Build(static_cast<TRetireSavingsSolution>(i), csClient, false);
            bars += chart.Bars().size();
        }
        benchmark::DoNotOptimize(bars);
    }
}
BENCHMARK(BM_GapSolutionsAllCharts)->Unit(benchmark::kMillisecond);

// One chart after a bar was applied: what a click costs before the window
// refreshes its pages.
void BM_GapSolutionsApplyAndRebuild(benchmark::State& aState)
{
    THouseholdFixture home;
    TSavingsSolutionChart chart(home.Calcs(), false);
    int bar = 0;
    for (auto _ : aState)
    {
        chart.Build(cvAddSavingsPreRetireROR, csClient, false);
        chart.ApplyBar(cvAddSavingsPreRetireROR, csClient, bar);
        bar = 4 - bar;   // down a point, then back up
    }
}
BENCHMARK(BM_GapSolutionsApplyAndRebuild)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();
