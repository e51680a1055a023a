// The accumulation grid of a forty-year savings account (a deposit a
// month): filling the model deposit by deposit and year by year, and the
// frame showing the account with its columns (target under 10 ms).
#include "bench/BenchMain.h"
#include "gap/RetireActAccumRows.h"
#include "gap/tests/AccumTestSupport.h"
#include "gap/ui/input/RetireActAccumulation.h"

#include <QApplication>

namespace {

TAccumHousehold& Home()
{
    static TAccumHousehold home;
    return home;
}

TSavingsAct& FortyYearAccount()
{
    static TSavingsAct& act = Home().AddSavings(QStringLiteral("Brokerage IRA"), Currency(48250), 6.5, 650);
    return act;
}

void BM_AccumModelFill(benchmark::State& aState)
{
    TSavingsAct& act = FortyYearAccount();
    TAccumDataSources sources;
    sources.Accum().SetPreRetireValues(&act.PreRetireValues());
    sources.Txs().SetPreRetireValues(&act.PreRetireValues());
    sources.SetDisplayValueType(aState.range(0) ? aprvtItemized : aprvtAnnualized);
    sources.SetGridActive(true);
    TAccumTreeModel model(sources);
    for (auto _ : aState)
    {
        model.Refresh();
        benchmark::DoNotOptimize(model.ColumnTotal(accContrib));
    }
    aState.counters["rows"] = model.TopCount();
}
BENCHMARK(BM_AccumModelFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AccumFrameShowsAccount(benchmark::State& aState)
{
    TSavingsAct& act = FortyYearAccount();
    TframeRetireActAccumulation frame(nullptr);
    frame.resize(1000, 600);
    frame.SetValueType(aprvtItemized);
    frame.SetGridActive(true);
    for (auto _ : aState)
    {
        frame.SetAccount(&act);
        frame.UpdateColumns();
    }
}
BENCHMARK(BM_AccumFrameShowsAccount)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
