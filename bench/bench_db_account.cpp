// The defined-benefit account in a projection: Calculate, then 40 years of
// monthly requests (480), as the driver asks for them.
//
// BM_DBAccountYear40 (target under 200 µs): a plan without scripts. The
// months are built once beforehand, as the driver builds them for all the
// accounts of a case.
// BM_DBAccountYear40Scripted: the same plan with a script on the crediting
// hook (run once per calculation) and on the payment hook (run for every
// paying month). The counter "per_hook_call_us" is the time above the plan
// without scripts divided by the hook calls of one run (target under
// 5 µs); it reads the plain plan's time from the first benchmark, so run
// both together.
#include "bench/BenchMain.h"
#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/CustomPensionCalc.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/tests/DBAccountFixture.h"
#include "plans/accounts/tests/PlanScriptSupport.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"

#include <QBuffer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A client retiring at 62 with 25 years of service, a spouse, and the
// account joined to them.
struct TBenchCase
{
    explicit TBenchCase(bool aScripted)
    {
        std::unique_ptr<TPensionPlan> plan = DBAccountMakePlan(DBAccountPlanText());
        if (aScripted)
        {
            AddPlanScript(*plan, cpcAfterCrediting, u"procedure Calculate; begin end;\nbegin end."_s);
            AddPlanScript(*plan, cpcAfterRequestFunds,
                          u"var Date, Requested, Granted, Balance, Status, YearsRetired, aCurrAge, aSpouseCurrAge;\n"
                          "procedure Calculate; begin if Granted < 0 then Granted := 0; end;\nbegin end."_s);
        }
        Act = std::make_unique<TDBAccount>(&Home.Mgr, Client);
        Act->SetPlan(std::move(plan));
        Act->Initialize();
        Act->SetFAS(Currency(80000));
        Act->SetActiveOptionIdx(1);
        BuildMonths();
    }

    // The driver's months: built once per person and month for every
    // account of the case, so they are not the account's cost.
    void BuildMonths()
    {
        Act->Calculate();
        TDateTime prev = LastDayOfMonthDate(IncMonth(Act->DistStartDate(), -1));
        TDateTime date = Act->DistStartDate();
        Months.resize(480);
        for (TRetirePersonMonth& month : Months)
        {
            Client->InitPersonMonth(month, date, prev);
            prev = date;
            date = LastDayOfMonthDate(IncMonth(date, 1));
        }
    }

    // One projection: Calculate, then the 480 month ends from the start date.
    Currency Run()
    {
        Act->Changed();
        Act->Calculate();
        Currency total;
        for (TRetirePersonMonth& month : Months)
        {
            double taxable = 0;
            total += Act->RequestFunds(month, taxable);
        }
        return total;
    }

    TDBAccountHousehold Home;
    TRetirePerson* Client = Home.Client;
    std::unique_ptr<TDBAccount> Act;
    std::vector<TRetirePersonMonth> Months;
};

double PlainSeconds = 0;

double TimeRuns(benchmark::State& aState, TBenchCase& aCase)
{
    double seconds = 0;
    for (auto _ : aState)
    {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(aCase.Run());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return aState.iterations() ? seconds / static_cast<double>(aState.iterations()) : 0;
}

void BM_DBAccountYear40(benchmark::State& aState)
{
    TBenchCase bench(false);
    PlainSeconds = TimeRuns(aState, bench);
    aState.counters["run_us"] = PlainSeconds * 1e6;
}

void BM_DBAccountYear40Scripted(benchmark::State& aState)
{
    TBenchCase bench(true);
    const double seconds = TimeRuns(aState, bench);
    // One crediting hook per calculation, one payment hook per paying month
    // (every month but the start date's).
    const double hookCalls = 1 + 479;
    aState.counters["run_us"] = seconds * 1e6;
    aState.counters["per_hook_call_us"] = (seconds - PlainSeconds) / hookCalls * 1e6;
}

}   // namespace

BENCHMARK(BM_DBAccountYear40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DBAccountYear40Scripted)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
