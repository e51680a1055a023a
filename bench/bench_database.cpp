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
#include "core/types/Fields.h"
#include "database/DBRecord.h"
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
    const int clientID = aDB.NextID(QStringLiteral("GEN_CLIENT_ID"));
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

// One row of 30 columns (RMDInfo: its key and 29 values of every kind) read
// into an object through its field table and written back, in one
// transaction of the caller, committed.
namespace fieldtable_bench {

enum TBenchIncrease
{
    biNone = 0,
    biPercent = 1,
    biDollars = 2
};

const TEnumNames<TBenchIncrease>& IncreaseNames()
{
    static const TEnumNames<TBenchIncrease> names{
        {biNone, QStringLiteral("biNone"), QStringLiteral("None")},
        {biPercent, QStringLiteral("biPercent"), QStringLiteral("Annually by %")},
        {biDollars, QStringLiteral("biDollars"), QStringLiteral("Annually by $")}};
    return names;
}

struct TRMDRow
{
    int ClientID = 0;
    QString Guid;
    double LifeExpectancy = 0;
    bool CalcLifeExpectancy = true;
    bool HasBene = true;
    TDateTime BenesDOB = 0;
    Currency ActValue;
    int ActDepPerYear = 1;
    double ActPreRetireIntRate = 6;
    double ActPostRetireIntRate = 4;
    TBenchIncrease ActDepIncMethod = biNone;
    double ActDepIncValue = 0;
    Currency ActDepValue;
    int RetireAge = 65;
    bool BeneIsSpouse = true;
    bool Is403bAct = false;
    Currency Dec311986Balance;
    Currency YTDDistributions;
    bool ShowBeneDist = true;
    double BeneLifeExpect = 0;
    bool CalcBenesLifeExpect = true;
    TBenchIncrease RMDCalcType = biNone;
    TBenchIncrease CompareType = biNone;
    int QuickMatchStartAge = 65;
    int QuickMatchMatchAge = 95;
    double QuickMatchCOLA = 3;
    int CustomDistStartAge = 65;
    int CustomDistEndAge = 95;
    Currency CustomDistValue;

    static const TFields<TRMDRow>& Fields()
    {
        using F = TFieldRow<TRMDRow>;
        using R = TRMDRow;
        static const TFields<TRMDRow> fields{
            F{QStringLiteral("Client_ID"), &R::ClientID},
            F{QStringLiteral("GUID"), &R::Guid},
            F{QStringLiteral("LifeExpectancy"), &R::LifeExpectancy},
            F{QStringLiteral("CalcLifeExpectancy"), &R::CalcLifeExpectancy},
            F{QStringLiteral("HasBene"), &R::HasBene},
            F{QStringLiteral("BenesDOB"), TFieldKind::Date, &R::BenesDOB, &R::BenesDOB},
            F{QStringLiteral("ActValue"), &R::ActValue},
            F{QStringLiteral("ActDepPerYear"), &R::ActDepPerYear},
            F{QStringLiteral("ActPreRetireIntRate"), &R::ActPreRetireIntRate},
            F{QStringLiteral("ActPostRetireIntRate"), &R::ActPostRetireIntRate},
            F{QStringLiteral("ActDepIncMethod"), &R::ActDepIncMethod, &R::ActDepIncMethod, IncreaseNames()},
            F{QStringLiteral("ActDepIncValue"), &R::ActDepIncValue},
            F{QStringLiteral("ActDepValue"), &R::ActDepValue},
            F{QStringLiteral("RetireAge"), &R::RetireAge},
            F{QStringLiteral("BeneIsSpouse"), &R::BeneIsSpouse},
            F{QStringLiteral("Is403bAct"), &R::Is403bAct},
            F{QStringLiteral("Dec311986Balance"), &R::Dec311986Balance},
            F{QStringLiteral("YTDDistributions"), &R::YTDDistributions},
            F{QStringLiteral("Show_Bene_Dist"), &R::ShowBeneDist},
            F{QStringLiteral("Bene_LifeExpect"), &R::BeneLifeExpect},
            F{QStringLiteral("Calc_Benes_LifeExpect"), &R::CalcBenesLifeExpect},
            F{QStringLiteral("RMDCalcType_ID"), &R::RMDCalcType, &R::RMDCalcType, IncreaseNames()},
            F{QStringLiteral("CompareType_ID"), &R::CompareType, &R::CompareType, IncreaseNames()},
            F{QStringLiteral("QuickMatch_StartAge"), &R::QuickMatchStartAge},
            F{QStringLiteral("QuickMatch_MatchAge"), &R::QuickMatchMatchAge},
            F{QStringLiteral("QuickMatch_COLA"), &R::QuickMatchCOLA},
            F{QStringLiteral("CustomDist_StartAge"), &R::CustomDistStartAge},
            F{QStringLiteral("CustomDist_EndAge"), &R::CustomDistEndAge},
            F{QStringLiteral("CustomDist_Value"), &R::CustomDistValue},
        };
        return fields;
    }
};

// A database with one RMDInfo row; its key, or 0 (the benchmark skipped)
// when the database cannot be opened.
static int PrepareRow(benchmark::State& state, const QTemporaryDir& aDir, TDBAccess& aDB)
{
    if (!ConnectNewClientDatabase(state, aDir, aDB))
        return 0;
    const int clientID = aDB.NextID(QStringLiteral("GEN_CLIENT_ID"));
    aDB.Exec(QStringLiteral("insert into ClientInfo (Client_Id, LastName) values (:id, 'Bench')"),
             {{QStringLiteral("id"), clientID}});
    TRMDRow row;
    row.ClientID = clientID;
    row.ActValue = Currency::FromRaw(1234567890);
    row.BenesDOB = EncodeDate(1961, 4, 1);
    const int rmdID = aDB.NextID(QStringLiteral("GEN_RMD_ID"));
    InsertRecord(aDB.IBConn(), QStringLiteral("RMDInfo"), row, TRMDRow::Fields(), {},
                 {{QStringLiteral("RMD_ID"), rmdID}});
    return rmdID;
}

// The statement that reads the benchmark's row through its field table.
static QString RMDRowSelect()
{
    return QStringLiteral("select RMD_ID,") + RecordColumns(TRMDRow::Fields()) +
           QStringLiteral(" from RMDInfo where RMD_ID = :RMD_ID");
}

// Read and update in a transaction that stays open across iterations: the
// statements' own cost, without the commit's write to disk.
static void BM_FieldTableReadAndUpdateRowInOpenTransaction(benchmark::State& state)
{
    QTemporaryDir dir;
    TDBAccess db;
    const int rmdID = PrepareRow(state, dir, db);
    if (rmdID == 0)
        return;
    const QString select = RMDRowSelect();
    TGivenOrOwnTransaction tx(db.IBConn(), nullptr);
    for (auto _ : state)
    {
        TRMDRow read;
        db.ForEachRow(
            select, {{QStringLiteral("RMD_ID"), rmdID}},
            [&](const TDBRow& aRow) { ReadRecord(aRow, read, TRMDRow::Fields()); }, tx.Tx());
        read.ActValue += Currency(1);
        UpdateRecord(db.IBConn(), QStringLiteral("RMDInfo"), read, TRMDRow::Fields(), {},
                     {{QStringLiteral("RMD_ID"), rmdID}}, tx.Tx());
    }
}
BENCHMARK(BM_FieldTableReadAndUpdateRowInOpenTransaction)->Unit(benchmark::kMicrosecond);

// The field table's own part: a row of 30 columns read into an object on an
// open cursor (no statement prepared or run per iteration).
static void BM_FieldTableReadRecordOnly(benchmark::State& state)
{
    QTemporaryDir dir;
    TDBAccess db;
    const int rmdID = PrepareRow(state, dir, db);
    if (rmdID == 0)
        return;
    const QString select = RMDRowSelect();
    db.ForEachRow(select, {{QStringLiteral("RMD_ID"), rmdID}}, [&](const TDBRow& aRow) {
        for (auto _ : state)
        {
            TRMDRow read;
            ReadRecord(aRow, read, TRMDRow::Fields());
            benchmark::DoNotOptimize(read.ActValue);
        }
    });
}
BENCHMARK(BM_FieldTableReadRecordOnly)->Unit(benchmark::kMicrosecond);

// Read and update in one transaction per iteration, committed (as a data
// module's save runs).
static void BM_FieldTableReadAndUpdateRow(benchmark::State& state)
{
    QTemporaryDir dir;
    TDBAccess db;
    const int rmdID = PrepareRow(state, dir, db);
    if (rmdID == 0)
        return;
    const QString select = RMDRowSelect();
    int columns = 0;
    for (auto _ : state)
    {
        TGivenOrOwnTransaction tx(db.IBConn(), nullptr);
        TRMDRow read;
        db.ForEachRow(
            select, {{QStringLiteral("RMD_ID"), rmdID}},
            [&](const TDBRow& aRow) {
                ReadRecord(aRow, read, TRMDRow::Fields());
                columns = aRow.Count();
            },
            tx.Tx());
        read.ActValue += Currency(1);
        UpdateRecord(db.IBConn(), QStringLiteral("RMDInfo"), read, TRMDRow::Fields(), {},
                     {{QStringLiteral("RMD_ID"), rmdID}}, tx.Tx());
        tx.Done();
    }
    if (columns != 30)
        state.SkipWithError("the row has not 30 columns");
}
BENCHMARK(BM_FieldTableReadAndUpdateRow)->Unit(benchmark::kMicrosecond);

}   // namespace fieldtable_bench
