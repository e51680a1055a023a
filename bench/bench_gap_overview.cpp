// The Overview page's refresh after a calculation (target under 10 ms): on
// the engine tests' household (no pension plan) and on the defined-benefit
// household of the gap report tests, where the refresh rebuilds the benefit
// options grid (every shown option elected in turn for its savings); and
// the options grid's rows alone.
#include "engine/driver/tests/HouseholdFixture.h"
#include "gap/tests/GapReportTestSupport.h"

#include "bench/BenchMain.h"
#include "core/types/Clock.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "gap/DBCalcOverviewClass.h"
#include "gap/ui/pages/DBCalcOverview.h"
#include "gap/ui/pages/tests/PageTestSupport.h"
#include "plans/RetirePerson.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times a page that is made once and refreshed many times: registration, household and page
// creation come before the loop. The two page benchmarks invalidate the case in each round, so the
// refresh has to calculate again, while the last one works on the option data directly, without a
// page. Registration comes before the page is made, because the page is created from its
// registered class. Both page benchmarks end by destroying the page and then freeing the settings.
void RegisterOverview()
{
    RegisterPageAndSettings(RegisterDBCalcOverview);
}

// Gives null when the page is not registered, which callers must check. The fixed size keeps the
// layout work the same from run to run.
std::unique_ptr<TfrmPensionOverview> MakeOverview(TRetireCalcs& aCalcs)
{
    std::unique_ptr<TfrmPensionOverview> page = MakeRegisteredPage<TfrmPensionOverview>(aCalcs);
    if (page)
        page->resize(1366, 768);
    return page;
}

void BM_GapOverviewRefreshHousehold(benchmark::State& aState)
{
    RegisterOverview();
    THouseholdFixture home;
    std::unique_ptr<TfrmPensionOverview> page = MakeOverview(home.Calcs());
    if (!page)
    {
        aState.SkipWithError("the Overview page is not registered");
        return;
    }
    for (auto _ : aState)
    {
        // Without this, later rounds could reuse the first round's projection and time only the
        // display.
        home.Calcs().Invalidate();
        page->UpdateDisplay(pasDisplay);
    }
    // The page would otherwise live to the end of the function, past the freeing of the settings.
    page.reset();
    FreeConfig();
}
BENCHMARK(BM_GapOverviewRefreshHousehold)->Unit(benchmark::kMillisecond);

void BM_GapOverviewRefreshDBPerson(benchmark::State& aState)
{
    RegisterNeedModelClasses();
    RegisterRetirePersonKind();
    RegisterOverview();
    // Pins today to 15 June 2026, so that ages and periods do not shift with the day of the run.
    // It is set before the case is made.
    TFixedClock clock(EncodeDate(2026, 6, 15));
    TRetireCalcs calcs(false);
    GapDBHousehold(calcs)->Calculate();
    std::unique_ptr<TfrmPensionOverview> page = MakeOverview(calcs);
    if (!page)
    {
        aState.SkipWithError("the Overview page is not registered");
        return;
    }
    for (auto _ : aState)
    {
        calcs.Invalidate();
        page->UpdateDisplay(pasDisplay);
    }
    page.reset();
    FreeConfig();
}
BENCHMARK(BM_GapOverviewRefreshDBPerson)->Unit(benchmark::kMillisecond);

void BM_GapOverviewOptionRows(benchmark::State& aState)
{
    RegisterNeedModelClasses();
    RegisterRetirePersonKind();
    TFixedClock clock(EncodeDate(2026, 6, 15));
    TRetireCalcs calcs(false);
    // GapDBHousehold fills calcs and returns its pension account, which is calculated once here
    // before the option data uses it.
    TDBAccount* act = GapDBHousehold(calcs);
    act->Calculate();
    TDBOptionData data(&calcs);
    data.SetDBAct(act);
    data.SetMonthsToWait(12);
    for (auto _ : aState)
    {
        // The case is not invalidated between rounds, so this rebuilds the rows from an account
        // already calculated.
        data.UpdateData();
        benchmark::DoNotOptimize(data.RecordCount());
    }
}
BENCHMARK(BM_GapOverviewOptionRows)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
