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

// Loading one household's other accounts into the engine's objects: 30
// savings accounts (full load), 10 known incomes and 5 lump sums, each
// kind in one transaction of the data module.
#include "core/ConfigRegistration.h"
#include "core/DefaultSetup.h"
#include "core/SetupPensionClass.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/SavingsAct.h"

namespace othacts_bench
{

static void BM_LoadHouseholdOtherAccounts(benchmark::State& state)
{
    // The new-record defaults read these settings.
    if (!GetConfigAs<TDefaultSetup>(QStringLiteral("Default")))
        RegisterSettingsClasses({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                                 {QStringLiteral("Default"), ConfigClassOf<TDefaultSetup>()}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PELXClientData.FDB"));
    CreateClientDatabase(path);
    TDBAccess db;
    TDBConnParams params;
    params.Path = path;
    params.UserName = QStringLiteral("SYSDBA");
    db.SetConnParams(params);
    db.Connect();
    if (db.ErrorCode() != 0)
    {
        state.SkipWithError(db.Error().toStdString().c_str());
        return;
    }
    const int clientID = db.GeneratorValue(QStringLiteral("GEN_CLIENT_ID"), 1);
    db.Exec(QStringLiteral("insert into ClientInfo (Client_Id, LastName) values (:id, 'Bench')"),
            {{QStringLiteral("id"), clientID}});
    TdmOtherActs dm(db, [clientID] { return clientID; });
    {
        TRetireActMgr mgr;
        TSavingsActs savings(&mgr);
        TKnownIncomeActs incomes(&mgr);
        TLumpSumActs lumpSums(&mgr);
        int id = 0;
        for (int i = 0; i < 30; ++i)
        {
            dm.AddSavingsAct(0, savings, QStringLiteral("Savings %1").arg(i), id);
            TSavingsAct* act = savings.Items(savings.IndexOfActID(id));
            act->SetBalance(Currency(10000 + i));
            act->SetSecureActDistYearsText(QStringLiteral("10\n20\n70"));
            dm.UpdateFullSavingsAct(*act);
        }
        for (int i = 0; i < 10; ++i)
            dm.AddKnownIncomeAct(0, incomes, QStringLiteral("Income %1").arg(i), id);
        for (int i = 0; i < 5; ++i)
            dm.AddLumpSumAct(0, lumpSums, QStringLiteral("Lump sum %1").arg(i), id);
    }
    for (auto _ : state)
    {
        TRetireActMgr mgr;
        TSavingsActs savings(&mgr);
        TKnownIncomeActs incomes(&mgr);
        TLumpSumActs lumpSums(&mgr);
        dm.LoadFullSavingsActs(0, savings);
        dm.LoadKnownIncomeActs(0, incomes, true);
        dm.LoadLumpSumActs(0, lumpSums);
        if (savings.Count() != 30 || incomes.Count() != 10 || lumpSums.Count() != 5)
            state.SkipWithError("the household did not load whole");
        benchmark::DoNotOptimize(savings.Count());
    }
}
BENCHMARK(BM_LoadHouseholdOtherAccounts)->Unit(benchmark::kMillisecond);

}   // namespace othacts_bench
