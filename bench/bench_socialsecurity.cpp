// The Social Security benefit engine (target: the PIA of a 35-year earnings
// history under 20 microseconds): the AIME of 35 entered years indexed by
// the average wage index, the PIA by the bend points of the year of age 62,
// and the whole person calculation that adds FRA, the substantial-earnings
// years, the age-62 and age-70 benefits and the earnings test.
//
// The claiming grid of a married couple (targets: every pair of monthly
// start dates from 62 to 70, about 9,200 scenarios, generated and
// calculated on all cores under 100 ms; "Smart Select" for the same couple
// under 20 ms). Each prints its scenario count. A run's scenarios are
// calculated for their summary figures only; the months of one scenario,
// as the adviser opens it, are measured on their own.
#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "socialsecurity/SSCalcAsync.h"
#include "socialsecurity/SSPIACalc.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QThreadPool>

#include <barrier>
#include <ctime>
#include <benchmark/benchmark.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Born 1965, 35 years of earnings 1987-2021 rising from 18,000 by 4% a year.
void FillPerson(TSSPerson& aPerson)
{
    aPerson.SetDOB(EncodeDate(1965, 5, 20));
    aPerson.SetLifeExpectAge(90);
    aPerson.SetBenefitMethod(ssbmHistoricalIncome);
    aPerson.SetRetireAge(66);
    aPerson.SetRetireMonth(12);
    TSSAnnualEarnings& earnings = aPerson.Earnings();
    earnings.SetStartYear(1987);
    earnings.SetEndYear(2021);
    double pay = 18000;
    for (int y = 1987; y <= 2021; ++y, pay *= 1.04)
        earnings.Add(y, Currency(pay));
}

void BM_PIAOf35Years(benchmark::State& state)
{
    TSSPerson person(csClient);
    FillPerson(person);
    const TDateTime lastIncome = EncodeDate(2032, 5, 20);
    for (auto _ : state)
    {
        TSSPIACalc calc(person.DOB());
        calc.SetAIME(person.Earnings().CalcAvgIndexedMonthlyEarnings(lastIncome));
        benchmark::DoNotOptimize(calc.SSIncomeFRA());
    }
    state.counters["years"] = person.Earnings().Count();
}
BENCHMARK(BM_PIAOf35Years)->Unit(benchmark::kMicrosecond);

void BM_PersonCalculate35Years(benchmark::State& state)
{
    TSSPerson person(csClient);
    FillPerson(person);
    for (auto _ : state)
    {
        person.Calculate();
        benchmark::DoNotOptimize(person.PIA());
    }
    state.counters["years"] = person.Earnings().Count();
}
BENCHMARK(BM_PersonCalculate35Years)->Unit(benchmark::kMicrosecond);

// Both turn 62 this month and next: 97 and 96 monthly start dates.
// aMonthsLater: both born that many months later, so that on a clock as many
// months after the benchmarks' fixed day the grid is the same.
void FillCouple(TSocialSecurityData& aData, int aMonthsLater = 0)
{
    aData.SetIncludeSpouse(true);
    aData.SetCOLAMethod(ssim20YearAvg);
    TSSPerson& c = aData.Client();
    c.SetDOB(IncMonth(EncodeDate(1964, 1, 15), aMonthsLater));
    c.SetLifeExpectAge(88);
    c.SetBenefitMethod(ssbmProjectedValue);
    c.SetSSIncomeFRA(Currency(2900));
    TSSPerson& s = aData.Spouse();
    s.SetDOB(IncMonth(EncodeDate(1964, 3, 20), aMonthsLater));
    s.SetLifeExpectAge(92);
    s.SetBenefitMethod(ssbmProjectedValue);
    s.SetSSIncomeFRA(Currency(1100));
    aData.CalcPersons();
}

// The couple's grid of aFrequency on whatever clock runs (the couple born
// aMonthsLater, see FillCouple).
void RunCoupleGrid(benchmark::State& state, TScenarioFrequency aFrequency, int aMonthsLater)
{
    TSocialSecurityData data;
    FillCouple(data, aMonthsLater);
    data.SetScenarioFreq(aFrequency);
    TSSCalcsAsync calcs(&data);
    int scenarios = 0;
    for (auto _ : state)
    {
        calcs.Calculate();
        calcs.WaitForRun();
        scenarios = calcs.GeneratedScenarios().Count();
        benchmark::DoNotOptimize(calcs.GeneratedScenarios().HighestIncome());
    }
    state.counters["scenarios"] = scenarios;
}

void RunCouple(benchmark::State& state, TScenarioFrequency aFrequency)
{
    TFixedClock clock(EncodeDate(2026, 1, 1));
    RunCoupleGrid(state, aFrequency, 0);
}

void BM_ClaimingGridCoupleMonthly(benchmark::State& state)
{
    RunCouple(state, sfMonthly);
}
// CPU: the process's, all threads together (on a shared machine the wall
// time waits for other work as well). Run on all cores for the scaling
// against BM_ClaimingGridCoupleOneThread (the same couple and grid); the
// pool takes its size from the cores the process may run on, so that
// `taskset -c 10`, `-c 10-11`, ... give the wall time by cores.
BENCHMARK(BM_ClaimingGridCoupleMonthly)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(5);

// The same grid on the system clock, as the window runs it: every scenario
// reads today's date on each thread (the couple born as many months later
// as today is after the fixed day, so the grid keeps its size).
void BM_ClaimingGridCoupleMonthlyOnTheSystemClock(benchmark::State& state)
{
    Word y = 0, m = 0, d = 0;
    DecodeDate(Date(), y, m, d);
    RunCoupleGrid(state, sfMonthly, (y - 2026) * 12 + (m - 1));
}
BENCHMARK(BM_ClaimingGridCoupleMonthlyOnTheSystemClock)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(5);

// The parts of the grid: generating its scenarios (one thread, and on the
// pool), and
// calculating one of them (a claim at 62 and at FRA, paid to 88 and 92),
// for its summary as a run does and with its months as when opened.
//
// The couple's monthly grid with aStep run on it in every iteration; the
// scenario count.
template <class TCalcs, class TStep>
int RunOnGrid(benchmark::State& state, TStep aStep)
{
    TFixedClock clock(EncodeDate(2026, 1, 1));
    TSocialSecurityData data;
    FillCouple(data);
    data.SetScenarioFreq(sfMonthly);
    TCalcs calcs(&data);
    for (auto _ : state)
        aStep(calcs);
    return calcs.GeneratedScenarios().Count();
}

template <class TCalcs>
void GenerateGrid(benchmark::State& state)
{
    state.counters["scenarios"] = RunOnGrid<TCalcs>(state, [](TCalcs& aCalcs) {
        aCalcs.GeneratedScenarios().Clear();
        aCalcs.GenerateScenarios();
    });
}

void BM_ClaimingGridCoupleGenerateOnly(benchmark::State& state)
{
    GenerateGrid<TSocialSecurityCalcs>(state);
}
BENCHMARK(BM_ClaimingGridCoupleGenerateOnly)->Unit(benchmark::kMillisecond);

// The same on the pool, as a run generates (rows in parallel).
void BM_ClaimingGridCoupleGenerateParallel(benchmark::State& state)
{
    GenerateGrid<TSSCalcsAsync>(state);
}
BENCHMARK(BM_ClaimingGridCoupleGenerateParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void CalculateOneScenario(benchmark::State& state, bool aSummaryOnly)
{
    TFixedClock clock(EncodeDate(2026, 1, 1));
    TSocialSecurityData data;
    FillCouple(data);
    TSocialSecurityCalcs calcs(&data);
    calcs.GenerateScenarios(data.Client().EarliestStartDate(), data.Client().EarliestStartDate(),
                            data.Spouse().FRAFirstDayOfMonth(), data.Spouse().FRAFirstDayOfMonth());
    TSSScenario& scenario = *calcs.GeneratedScenarios().Items(0);
    scenario.SetSummaryOnly(aSummaryOnly);
    for (auto _ : state)
    {
        scenario.Invalidate();
        scenario.Calculate();
        benchmark::DoNotOptimize(scenario.LifetimeIncome());
    }
    state.counters["scenarios"] = 1;
}

// The whole monthly grid of the same couple, generated on this thread and
// every scenario calculated here for its summary: the cost per scenario on
// one core, with no pool in the way (counters: scenarios, and the time of
// one of them in microseconds).
void BM_ClaimingGridCoupleOneThread(benchmark::State& state)
{
    const int scenarios = RunOnGrid<TSocialSecurityCalcs>(state, [](TSocialSecurityCalcs& aCalcs) {
        aCalcs.Calculate();
        benchmark::DoNotOptimize(aCalcs.GeneratedScenarios().HighestIncome());
    });
    state.counters["scenarios"] = scenarios;
    state.counters["us_per_scenario"] = benchmark::Counter(static_cast<double>(state.iterations()) * scenarios * 1e-6,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClaimingGridCoupleOneThread)->Unit(benchmark::kMillisecond)->Repetitions(5);

// What this machine gives the grid's threads: as many independent copies
// of BM_ClaimingGridCoupleOneThread at once, each on a thread of its own
// with its own couple, as the pool has threads (the cores taskset allows).
// Nothing is shared between them but the process and the cores, so that
// cpu_ms_per_grid is what one grid costs when that many cores are busy:
// BM_ClaimingGridCoupleMonthly's CPU time on the same cores, set against
// it, shows what the grid's own threads lose beyond that (run both with
// --benchmark_enable_random_interleaving=true, so that a slow phase of a
// shared machine falls on both).
void BM_ClaimingGridCoupleOnePerThread(benchmark::State& state)
{
    TFixedClock clock(EncodeDate(2026, 1, 1));
    const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    struct TGrid
    {
        TSocialSecurityData Data;
        std::unique_ptr<TSocialSecurityCalcs> Calcs;
    };
    std::vector<std::unique_ptr<TGrid>> grids;
    for (int t = 0; t < threads; ++t)
    {
        auto grid = std::make_unique<TGrid>();
        FillCouple(grid->Data);
        grid->Data.SetScenarioFreq(sfMonthly);
        grid->Calcs = std::make_unique<TSocialSecurityCalcs>(&grid->Data);
        grids.push_back(std::move(grid));
    }
    // Each iteration: every thread runs its grid once; the threads live for
    // the whole benchmark, so that each keeps its own memory from grid to
    // grid as a pool thread does.
    std::barrier sync(threads + 1);
    bool stop = false;
    std::vector<std::jthread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (;;)
            {
                sync.arrive_and_wait();
                if (stop)
                    return;
                grids[t]->Calcs->Calculate();
                benchmark::DoNotOptimize(grids[t]->Calcs->GeneratedScenarios().HighestIncome());
                sync.arrive_and_wait();
            }
        });
    const auto processCpuMs = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
    };
    const double cpuBefore = processCpuMs();
    for (auto _ : state)
    {
        sync.arrive_and_wait();
        sync.arrive_and_wait();
    }
    const double cpuSpent = processCpuMs() - cpuBefore;
    stop = true;
    sync.arrive_and_wait();
    workers.clear();
    state.counters["threads"] = threads;
    state.counters["cpu_ms_per_grid"] =
        state.iterations() == 0 ? 0 : cpuSpent / (static_cast<double>(state.iterations()) * threads);
    state.counters["scenarios"] = grids.front()->Calcs->GeneratedScenarios().Count();
}
BENCHMARK(BM_ClaimingGridCoupleOnePerThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(5);

void BM_ScenarioCalculateCouple(benchmark::State& state)
{
    CalculateOneScenario(state, true);
}
BENCHMARK(BM_ScenarioCalculateCouple)->Unit(benchmark::kMicrosecond);

void BM_ScenarioMonthsCouple(benchmark::State& state)
{
    CalculateOneScenario(state, false);
}
BENCHMARK(BM_ScenarioMonthsCouple)->Unit(benchmark::kMicrosecond);

void BM_SmartSelectCouple(benchmark::State& state)
{
    RunCouple(state, sfQuick);
}
BENCHMARK(BM_SmartSelectCouple)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}   // namespace

BENCHMARK_MAIN();
