// The defined-contribution account before retirement: thirty years of
// biweekly pay (about 780 paychecks), each with a 6 % deferral, a 50 %
// match up to 6 % of pay and the Roth part's 4 %, growing at 6 % a year.
//
// BM_DCAccountYears30 (target under 2 ms): one full calculation of both
// parts. Every iteration changes the balance, so the account and its
// accumulators are recalculated as after an agent's edit.
#include "bench/BenchMain.h"
#include "core/DateRoutines.h"
#include "engine/accounts/CashCalcRetireBalance.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/tests/DBAccountFixture.h"
#include "plans/accounts/tests/DCAccountFixture.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_DCAccountYears30(benchmark::State& state)
{
    TDBAccountHousehold home;
    home.Client->SetDOB(EncodeDate(1970, 5, 31));
    home.Client->SetRetireAgeInt(86);   // thirty years from today
    home.Client->SetRetireLifeExpectAgeData(95);
    home.Client->SetPayrollIncome(Currency(2000));
    home.Client->SetPayPerYear(26);
    home.Client->SetRaises(3);

    TDCAccount act(&home.Mgr, home.Client);
    act.SetPlan(DCAccountTestPlan(true));
    act.SetElectivePercent(6);
    act.SetAccumROR(6);
    act.RothAct().SetElectivePercent(4);
    act.RothAct().SetAccumROR(6);

    int i = 0;
    for (auto _ : state)
    {
        act.SetActBalance(Currency(10000 + (++i % 2)));
        benchmark::DoNotOptimize(act.RetireActBalance());
    }
    state.counters["paychecks"] = act.BalanceCalc().DateCount();
}

}   // namespace

BENCHMARK(BM_DCAccountYears30)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
