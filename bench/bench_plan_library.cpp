// One plan read from the plan library and built (target under 1 ms): the
// record found through the directory, inflated, the catalogue values written
// over its text, its templates expanded, and the plan object built by the
// factory. The shipped library (the resource "PENSION_DATA") is read in
// place; a library file is read afresh for every plan text, as the manager
// does so that a changed file is seen. Arguments: the plan IDs of the
// shipped catalogue (5001 scripted defined benefit, 5010 age grid with a
// cash-balance account, 5012 defined contribution).
// BM_ReadRecord is the record alone, without the text and the build.
// BM_CachedPlan is a plan the plan-data holder has loaded already (target
// under 1 us).
#include "bench/BenchMain.h"
#include "core/types/IniFiles.h"
#include "plans/library/DataTemplates.h"
#include "plans/library/PensionFactory.h"
#include "plans/library/PensionFile.h"
#include "plans/library/PensionManager.h"
#include "plans/model/PensionPlan.h"
#include "plans/plandata/PensionPlanData.h"

#include <QFile>
#include <QResource>
#include <QTemporaryDir>

namespace {

void BuildPlans(benchmark::State& aState, TPensionManager& aManager)
{
    const int id = static_cast<int>(aState.range(0));
    TPensionFactory factory;
    factory.SetPensionLoader([&](int aID, TMemIniFile& aIni) { aManager.GetPlanData(aID, {}, {}, aIni); });
    for (auto _ : aState)
    {
        std::unique_ptr<TPensionPlan> plan = factory.CreatePension(id);
        benchmark::DoNotOptimize(plan.get());
    }
}

void BM_ReadAndBuildFromResource(benchmark::State& aState)
{
    TPensionManager manager;
    manager.SetPensionSource(psRes);
    BuildPlans(aState, manager);
}
BENCHMARK(BM_ReadAndBuildFromResource)->Arg(5001)->Arg(5010)->Arg(5012)->Unit(benchmark::kMicrosecond);

void BM_ReadAndBuildFromFile(benchmark::State& aState)
{
    QTemporaryDir dir;
    QFile::copy(QString::fromLatin1(PensionDataResource), dir.filePath(QStringLiteral("PensionData.dat")));
    TPensionManager manager;
    manager.SetPensionSource(psFile);
    manager.SetPensionFileName(dir.filePath(QStringLiteral("PensionData.dat")));
    BuildPlans(aState, manager);
}
BENCHMARK(BM_ReadAndBuildFromFile)->Arg(5001)->Arg(5010)->Arg(5012)->Unit(benchmark::kMicrosecond);

void BM_ReadRecord(benchmark::State& aState)
{
    TPensionResReader reader;
    const int id = static_cast<int>(aState.range(0));
    for (auto _ : aState)
    {
        std::unique_ptr<TPensionPlanAbstract> plan = reader.ReadPension(id);
        benchmark::DoNotOptimize(plan.get());
    }
}
BENCHMARK(BM_ReadRecord)->Arg(5001)->Arg(5012)->Unit(benchmark::kMicrosecond);

void BM_CachedPlan(benchmark::State& aState)
{
    TPensionManager manager;
    manager.SetPensionSource(psRes);
    TPensionPlanSources sources;
    sources.PlanIdExists = [&](int aID) { return manager.PlanIdExists(aID, false); };
    sources.GetPlanData = [&](int aID, TMemIniFile& aIni) { manager.GetPlanData(aID, {}, {}, aIni); };
    sources.GetTemplates = [&](TDataTemplates& aTemplates) { manager.GetPensionTemplates(aTemplates); };
    TPensionPlanData holder(std::move(sources));
    const int id = static_cast<int>(aState.range(0));
    if (!holder.GetPensionPlan(id))
        aState.SkipWithError("the plan does not load");
    for (auto _ : aState)
        benchmark::DoNotOptimize(holder.GetPensionPlan(id));
}
BENCHMARK(BM_CachedPlan)->Arg(5001)->Arg(5012)->Unit(benchmark::kNanosecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
