// Measures the client database's start-up work: making a new database at
// the latest schema, and the start-up schema check (the upgrade runner with
// every step recorded) on such a database.
#include "bench/BenchMain.h"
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
    return RunBenchmarks(argc, argv);
}

// Loading one household's other accounts into the engine's objects: 30
// savings accounts (full load), 10 known incomes and 5 lump sums, each
// kind in one transaction of the data module.
#include "bench/BenchClientDatabase.h"
#include "core/ConfigRegistration.h"
#include "core/DefaultSetup.h"
#include "core/SetupPensionClass.h"
#include "database/modules/OtherActsDM.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/SavingsAct.h"
#include "platform/fb/FBTransaction.h"

namespace othacts_bench {

// A new database with one client holding 30 savings accounts, 10 known
// incomes and 5 lump sums; the client's id, or 0 (with the benchmark
// skipped) when the database cannot be opened.
static int PrepareHousehold(benchmark::State& state, const QTemporaryDir& aDir, TDBAccess& aDB)
{
    // The new-record defaults read these settings.
    if (!GetConfigAs<TDefaultSetup>(QStringLiteral("Default")))
        RegisterSettingsClasses({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                                 {QStringLiteral("Default"), ConfigClassOf<TDefaultSetup>()}});
    if (!ConnectNewClientDatabase(state, aDir, aDB))
        return 0;
    const int clientID = aDB.GeneratorValue(QStringLiteral("GEN_CLIENT_ID"), 1);
    aDB.Exec(QStringLiteral("insert into ClientInfo (Client_Id, LastName) values (:id, 'Bench')"),
             {{QStringLiteral("id"), clientID}});
    TdmOtherActs dm(aDB, [clientID] { return clientID; });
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
    return clientID;
}

static void LoadHousehold(benchmark::State& state, TdmOtherActs& aDM)
{
    TRetireActMgr mgr;
    TSavingsActs savings(&mgr);
    TKnownIncomeActs incomes(&mgr);
    TLumpSumActs lumpSums(&mgr);
    aDM.LoadFullSavingsActs(0, savings);
    aDM.LoadKnownIncomeActs(0, incomes, true);
    aDM.LoadLumpSumActs(0, lumpSums);
    if (savings.Count() != 30 || incomes.Count() != 10 || lumpSums.Count() != 5)
        state.SkipWithError("the household did not load whole");
    benchmark::DoNotOptimize(savings.Count());
}

// Each kind in a read-write transaction of the module's own, committed at
// its end (a commit is a write of the transaction inventory).
static void BM_LoadHouseholdOtherAccounts(benchmark::State& state)
{
    QTemporaryDir dir;
    TDBAccess db;
    const int clientID = PrepareHousehold(state, dir, db);
    if (clientID == 0)
        return;
    TdmOtherActs dm(db, [clientID] { return clientID; });
    for (auto _ : state)
        LoadHousehold(state, dm);
}
BENCHMARK(BM_LoadHouseholdOtherAccounts)->Unit(benchmark::kMillisecond);

// The whole household in one read-only transaction of the caller.
static void BM_LoadHouseholdOtherAccountsOneTransaction(benchmark::State& state)
{
    QTemporaryDir dir;
    TDBAccess db;
    const int clientID = PrepareHousehold(state, dir, db);
    if (clientID == 0)
        return;
    for (auto _ : state)
    {
        auto tx = db.CreateTransaction(true);
        TdmOtherActs dm(
            db, [clientID] { return clientID; }, tx.get());
        LoadHousehold(state, dm);
        tx->Commit();
    }
}
BENCHMARK(BM_LoadHouseholdOtherAccountsOneTransaction)->Unit(benchmark::kMillisecond);

}   // namespace othacts_bench
