// Measures the client database's start-up work: making a new database at
// the latest schema, and the start-up schema check (the upgrade runner with
// every step recorded) on such a database.
#include "database/ClientDatabaseCreate.h"
#include "database/DBAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_CreateClientDatabase(benchmark::State& state)
{
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state)
    {
        const QString path = dir.filePath(QStringLiteral("new%1.fdb").arg(n++));
        CreateClientDatabase(path);
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateClientDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_StartUpSchemaCheck(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PELXClientData.FDB"));
    CreateClientDatabase(path);
    TDBAccess db;
    TDBConnParams params;
    params.Path = path;
    db.SetConnParams(params);
    for (auto _ : state)
    {
        db.UpdateDB(false, {});
        if (db.ErrorCode() != 0)
            state.SkipWithError(db.Error().toStdString().c_str());
    }
}
BENCHMARK(BM_StartUpSchemaCheck)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
