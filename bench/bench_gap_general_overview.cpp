// The General Overview and Average Values pages (offscreen) on the engine
// tests' household: each page's refresh after a calculation (the figures
// read from the calculated case, the rows or the chart rebuilt; target
// under 10 ms), and the General Overview's fully funded dates, which follow
// the refresh in a step of their own (a search over several projections).
// The calculation itself runs outside the timing.
#include "bench/BenchMain.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/HouseholdFixture.h"
#include "gap/GAdmCalcs.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/pages/DBCalcAvgValues.h"
#include "gap/ui/pages/DBCalcGeneralOverview.h"

#include <QApplication>
#include <memory>

namespace {

struct TPageBench
{
    TPageBench()
    {
        ClearDBCalcForms();
        RegisterDBCalcGeneralOverview();
        RegisterDBCalcAverageValues();
        FreeConfig();
        RegisterSettingsInOrder({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                                 {QStringLiteral("PensionSeriesClrs"), ConfigClassOf<TGapChartConfig>()}});
        GetConfig()->LoadFromStream(nullptr);
        Gap = std::make_unique<TdmDBCalcs>(Home.Calcs());
    }
    ~TPageBench()
    {
        Gap.reset();
        FreeConfig();
        ClearDBCalcForms();
    }
    template <class T>
    std::unique_ptr<T> Make(const char* aClassName)
    {
        const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(QString::fromLatin1(aClassName));
        auto page = std::unique_ptr<T>(static_cast<T*>(c->Create(nullptr, false, nullptr, &Home.Calcs(), Gap.get())));
        page->resize(1366, 768);
        return page;
    }
    // A fresh calculation, untimed.
    void Recalculate(benchmark::State& state)
    {
        state.PauseTiming();
        Home.Calcs().Invalidate();
        Home.Values().Averages();
        state.ResumeTiming();
    }

    THouseholdFixture Home;
    std::unique_ptr<TdmDBCalcs> Gap;
};

// The page's refresh after each fresh calculation.
template <class T>
void RefreshAfterCalculation(benchmark::State& state, const char* aClassName)
{
    TPageBench bench;
    auto page = bench.Make<T>(aClassName);
    page->UpdateDisplay(pasDisplay);
    for (auto _ : state)
    {
        bench.Recalculate(state);
        page->UpdateDisplay(pasDisplay);
    }
}

void BM_GeneralOverviewRefresh(benchmark::State& state)
{
    RefreshAfterCalculation<TfrmDBCalcGeneralOverview>(state, "TfrmDBCalcGeneralOverview");
}
BENCHMARK(BM_GeneralOverviewRefresh)->Unit(benchmark::kMillisecond);

void BM_GeneralOverviewFullyFundedDates(benchmark::State& state)
{
    TPageBench bench;
    auto page = bench.Make<TfrmDBCalcGeneralOverview>("TfrmDBCalcGeneralOverview");
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.Home.Calcs().Invalidate();
        page->UpdateDisplay(pasDisplay);
        state.ResumeTiming();
        page->UpdateFullyFundedDates();
    }
}
BENCHMARK(BM_GeneralOverviewFullyFundedDates)->Unit(benchmark::kMillisecond);

void BM_AvgValuesRefresh(benchmark::State& state)
{
    RefreshAfterCalculation<TfrmDBCalcAverageValues>(state, "TfrmDBCalcAverageValues");
}
BENCHMARK(BM_AvgValuesRefresh)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
