// The support databases: the reports database ("KTWReports.FDB", every
// shipped template and icon) and the languages database ("KTWLanguages.FDB")
// built from their text under data/, as `make run` and the tests do (the
// bar: both under 5 s).
#include "bench/BenchMain.h"
#include "reports/LanguagesDatabase.h"
#include "reports/ReportsDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString DataFolder = QStringLiteral(PELX_DATA_SOURCE_DIR);

void BM_BuildBothSupportDatabases(benchmark::State& state)
{
    QTemporaryDir dir;
    int reports = 0;
    for (auto _ : state)
    {
        reports = BuildReportsDatabase(QDir(DataFolder).filePath(QStringLiteral("reports")),
                                       dir.filePath(QStringLiteral("KTWReports.FDB")));
        const TLanguagesDatabaseCounts counts = BuildLanguagesDatabase(
            QDir(DataFolder).filePath(QStringLiteral("languages")), dir.filePath(QStringLiteral("KTWLanguages.FDB")));
        benchmark::DoNotOptimize(counts.Books);
    }
    state.counters["Reports"] = reports;
}
BENCHMARK(BM_BuildBothSupportDatabases)->Unit(benchmark::kMillisecond)->Iterations(3);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
