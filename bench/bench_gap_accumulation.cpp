// The Account Accumulation and Accounts at Retirement pages (offscreen) on
// the engine tests' household (Ann and Ben, twelve accounts, projected to
// age 100): each page's refresh after a calculation, the projection already
// done, as the Duruz Edi window refreshes the page in front. The budget is
// 10 ms per refresh. Also the chart model and the printed table's
// preparation on their own.
#include "bench/BenchMain.h"
#include "engine/driver/tests/HouseholdFixture.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/GapChartConfig.h"
#include "gap/RetireAccumChartData.h"
#include "gap/RetireAccumPrint.h"
#include "gap/ui/pages/DBCalcAccountRetireValues.h"
#include "gap/ui/pages/DBCalcActAccumValues.h"
#include "platform/report/ReportPipeline.h"

#include <QApplication>
#include <QRadioButton>
#include <memory>

namespace {

void RegisterPagesAndSettings()
{
    ClearDBCalcForms();
    RegisterDBCalcAccountRetireValues();
    RegisterDBCalcActAccumValues();
    FreeConfig();
    RegisterSettingsInOrder({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                             {QStringLiteral("PensionSeriesClrs"), ConfigClassOf<TGapChartConfig>()}});
    GetConfig()->LoadFromStream(nullptr);
}

template <class TPage>
std::unique_ptr<TPage> MakePage(TRetireCalcs& aCalcs, const QString& aClass)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(aClass);
    auto page = std::unique_ptr<TPage>(static_cast<TPage*>(c->Create(nullptr, false, nullptr, &aCalcs, nullptr)));
    page->AfterCreate();
    page->resize(1366, 700);
    return page;
}

void BM_GapAccumulationPageRefresh(benchmark::State& aState)
{
    RegisterPagesAndSettings();
    {
        THouseholdFixture home;
        home.Values().Calculate();
        auto page = MakePage<TframeActAccumulationValues>(home.Calcs(), QStringLiteral("TframeActAccumulationValues"));
        page->UpdateDisplay(pasDisplay);
        for (auto _ : aState)
            page->UpdateDisplay(pasDisplay);
    }
    FreeConfig();
}
BENCHMARK(BM_GapAccumulationPageRefresh)->Unit(benchmark::kMillisecond);

void BM_GapAccountsAtRetirementPageRefresh(benchmark::State& aState)
{
    RegisterPagesAndSettings();
    {
        THouseholdFixture home;
        home.Values().Calculate();
        auto page =
            MakePage<TfrmAccountValuesAtRetirement>(home.Calcs(), QStringLiteral("TfrmAccountValuesAtRetirement"));
        page->lrbChartTypeBar->setChecked(true);
        page->UpdateDisplay(pasDisplay);
        for (auto _ : aState)
            page->UpdateDisplay(pasDisplay);
    }
    FreeConfig();
}
BENCHMARK(BM_GapAccountsAtRetirementPageRefresh)->Unit(benchmark::kMillisecond);

// The chart's model alone: dates, balances and stairs of every account.
void BM_GapAccumulationChartModel(benchmark::State& aState)
{
    THouseholdFixture home;
    home.Values().Calculate();
    TRetireAccounts acts(nullptr);
    home.Values().GetAccounts(acts, [](TRetireAccount* a) {
        return a->GetActHasAccum() && a->PreRetireValues().ItemizedValues().Count() > 0 && a->GetActHasDist();
    });
    TAccumChartOptions options;
    options.ShowBalancesUntilSecondRetire = false;
    for (auto _ : aState)
    {
        const TAccumChartModel model = BuildAccumChart(home.Calcs(), acts, options);
        benchmark::DoNotOptimize(model.Series.size());
    }
}
BENCHMARK(BM_GapAccumulationChartModel)->Unit(benchmark::kMicrosecond);

// The printed table's preparation and one pass over all its cells.
void BM_GapAccumulationTableCells(benchmark::State& aState)
{
    THouseholdFixture home;
    home.Values().Calculate();
    TdmRetireAccumActs dm;
    home.Values().GetAccounts(dm.Acts(), [](TRetireAccount* a) {
        return a->GetActHasAccum() && a->PreRetireValues().ItemizedValues().Count() > 0;
    });
    for (auto _ : aState)
    {
        dm.PreparePrint();
        TppJITPipeline& cells = dm.plAccumActRecClms();
        std::size_t chars = 0;
        for (cells.First(); !cells.Eof(); cells.Next())
            chars += static_cast<std::size_t>(cells.GetFieldValue(QStringLiteral("Value")).toString().size());
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_GapAccumulationTableCells)->Unit(benchmark::kMicrosecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
