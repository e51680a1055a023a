// The asset-allocation database: loading a questionnaire with all its parts
// (questions and answers, portfolios with families and funds, the grid,
// report data, risk profiles) through the data module, from the database
// built from the shipped text (the bar: under 20 ms a questionnaire).
#include "bench/BenchMain.h"
#include "core/CmdLine.h"
#include "federal/assetalloc/AssetAllocDatabase.h"
#include "federal/assetalloc/dmAllocationData.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString SourceFolder = QStringLiteral(PELX_ASSETALLOC_SOURCE_DIR);

// The database in a folder of its own, named as the support folder.
const QTemporaryDir& SupportFolder()
{
    static QTemporaryDir dir;
    static const bool built = [] {
        BuildAssetAllocDatabase(SourceFolder, dir.filePath(QLatin1String(AssetAllocDBFileName)));
        SetCommandLineArgs({QStringLiteral("/SupportPath:") + dir.path()});
        return true;
    }();
    (void)built;
    return dir;
}

void BM_LoadWholeQuestionnaire(benchmark::State& state)
{
    SupportFolder();
    TdmAssetAllocate dm;
    const int id = static_cast<int>(state.range(0));
    int parts = 0;
    for (auto _ : state)
    {
        dm.ClearQuestionnaires();
        const TAAQuestionnaire* q = dm.LoadQuestionnaire(id, {});
        parts = q->Questions().TotalAnswerCount() + q->Models().TotalFundCount() + q->RiskProfiles().Count();
        benchmark::DoNotOptimize(parts);
    }
    state.counters["Answers+Funds+Profiles"] = parts;
}
// 1: one score, direct funds, risk profiles; 2: two scores, fund families,
// score grid.
BENCHMARK(BM_LoadWholeQuestionnaire)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_QuestionnaireList(benchmark::State& state)
{
    SupportFolder();
    TdmAssetAllocate dm;
    TQuestionnaireNames names;
    for (auto _ : state)
    {
        dm.ClearQuestionnaires();
        dm.GetQuestionnaireList(names);
        benchmark::DoNotOptimize(names.Count());
    }
}
BENCHMARK(BM_QuestionnaireList)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
