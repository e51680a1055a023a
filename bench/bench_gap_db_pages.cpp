// The two defined-benefit result pages on the gap reports' married
// household (the client on the gap test plan: 2 % a year, normal at 65,
// early from 55 with a penalty, two survivor options; today 15 June 2026):
// - the option values at the seven dates of the default choice, each a
//   recalculation of the account at that date (target under 20 ms);
// - the Option Values at Various Ages page refreshed after a calculation:
//   the values, the rows and the grid (target under 10 ms);
// - the DB Plan Value page refreshed after a calculation: the monthly
//   income to 10 years past the life expectancy and nine balance searches
//   (target under 10 ms).
#include "bench/BenchMain.h"
#include "gap/tests/GapReportTestSupport.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/Clock.h"
#include "engine/needs/NeedsRegistration.h"
#include "gap/DBOptionValues.h"
#include "gap/DBPlanValue.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/pages/DBCalcDBOptionsAtAges.h"
#include "gap/ui/pages/DBCalcDBValue.h"

#include <QApplication>
#include <memory>

namespace {

struct THousehold
{
    TFixedClock Clock{EncodeDate(2026, 6, 15)};
    std::unique_ptr<TRetireCalcs> Calcs;
    TDBAccount* Act = nullptr;

    THousehold()
    {
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        Calcs = std::make_unique<TRetireCalcs>(false);
        Act = GapDBHousehold(*Calcs);
        Calcs->Calculate();
    }
};

void RegisterPages()
{
    ClearDBCalcForms();
    RegisterDBCalcDBOptionAtAges();
    RegisterDBCalcDBPlanValue();
    FreeConfig();
    RegisterSettingsInOrder({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                             {QStringLiteral("PensionSeriesClrs"), ConfigClassOf<TGapChartConfig>()}});
    GetConfig()->LoadFromStream(nullptr);
}

template <class T>
std::unique_ptr<T> MakePage(const QString& aClass, TRetireCalcs& aCalcs)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(aClass);
    return std::unique_ptr<T>(static_cast<T*>(c->Create(nullptr, false, nullptr, &aCalcs, nullptr)));
}

void BM_DBOptionValuesAllDates(benchmark::State& aState)
{
    THousehold home;
    TRetirementAgeValuesList list;
    TDBOptionValuesOutcome out;
    for (auto _ : aState)
    {
        CalcDBOptionValues(home.Calcs->Client(), {}, list, out);
        benchmark::DoNotOptimize(list.Count());
    }
    aState.counters["dates"] = list.Count();
}
BENCHMARK(BM_DBOptionValuesAllDates)->Unit(benchmark::kMillisecond);

// A page's refresh after a calculation: the case recalculated and the page
// made dirty outside the timing, as the window does before it refreshes.
template <class TPage>
void PageRefresh(benchmark::State& aState, const QString& aClass)
{
    THousehold home;
    RegisterPages();
    auto page = MakePage<TPage>(aClass, *home.Calcs);
    page->resize(1366, 768);
    for (auto _ : aState)
    {
        aState.PauseTiming();
        home.Calcs->Invalidate();
        home.Calcs->Calculate();
        page->SetDirty(true);
        aState.ResumeTiming();
        page->UpdateDisplay(pasDisplay);
    }
    page.reset();
    FreeConfig();
    ClearDBCalcForms();
}

void BM_DBOptionAtAgesPageRefresh(benchmark::State& aState)
{
    PageRefresh<TfrmDBCalcDBOptionAtAges>(aState, QStringLiteral("TfrmDBCalcDBOptionAtAges"));
}
BENCHMARK(BM_DBOptionAtAgesPageRefresh)->Unit(benchmark::kMillisecond);

void BM_DBPlanValuePageRefresh(benchmark::State& aState)
{
    PageRefresh<TfrmDBCalcDBPlanValue>(aState, QStringLiteral("TfrmDBCalcDBPlanValue"));
}
BENCHMARK(BM_DBPlanValuePageRefresh)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
