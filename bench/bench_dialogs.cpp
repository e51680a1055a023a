// The load dialog's client list on a database of 10,000 clients: reading
// the list into the grid's model behind its sorted filter (targets 300 ms),
// and narrowing it by a last-name prefix (targets 20 ms).
#include "bench/BenchClientDatabase.h"
#include "bench/BenchMain.h"
#include "clients/LoadClientLogic.h"
#include "database/ClientDatabaseCreate.h"
#include "database/DBAccess.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int ClientCount = 10000;

const char* const LastNames[] = {"Smith",  "Small",  "Asmus",   "Johnson", "Williams", "Brown",    "Jones",
                                 "Garcia", "Miller", "Davis",   "Lopez",   "Wilson",   "Anderson", "Thomas",
                                 "Taylor", "Moore",  "Jackson", "Martin",  "Lee",      "Perez"};
const char* const FirstNames[] = {"Ann", "Bob", "Carla", "Dan", "Eve", "Frank", "Gina", "Hal"};

// A new database holding ClientCount clients; false (the benchmark
// skipped) when it cannot be opened.
bool PrepareClients(benchmark::State& state, const QTemporaryDir& aDir, TDBAccess& aDB)
{
    if (!ConnectNewClientDatabase(state, aDir, aDB))
        return false;
    const int first = aDB.GeneratorValue(QStringLiteral("GEN_CLIENT_ID"), ClientCount) - ClientCount + 1;
    auto tx = aDB.CreateTransaction(false);
    auto st =
        aDB.CreateDSQL(tx.get(), QStringLiteral("insert into ClientInfo (Client_Id, FirstName, LastName, "
                                                "SpouseName, City, Encrypted) values (:id, :f, :l, :s, :c, 'F')"));
    for (int i = 0; i < ClientCount; ++i)
    {
        st->ParamByName(QStringLiteral("id")).SetInt(first + i);
        st->ParamByName(QStringLiteral("f")).SetString(QString::fromLatin1(FirstNames[i % 8]));
        st->ParamByName(QStringLiteral("l")).SetString(QString::fromLatin1(LastNames[i % 20]) + QString::number(i));
        st->ParamByName(QStringLiteral("s")).SetString(QString::fromLatin1(FirstNames[(i + 3) % 8]));
        st->ParamByName(QStringLiteral("c")).SetString(QStringLiteral("Springfield"));
        st->Execute();
    }
    tx->Commit();
    return true;
}

}   // namespace

// What the dialog does when it reads the list: the statement, one row per
// client, the grid's model reset, the sorted and filtered view rebuilt.
static void BM_LoadClientList10000(benchmark::State& state)
{
    QTemporaryDir dir;
    TDBAccess db;
    if (!PrepareClients(state, dir, db))
        return;
    TColumnModel<TLoadClientRow> model(LoadClientGridColumns());
    TPrefixFilterProxy proxy;
    proxy.setSourceModel(&model);
    proxy.sort(lccLastName);
    for (auto _ : state)
    {
        model.Reset(ReadLoadClientRows(db, -1, -1));
        benchmark::DoNotOptimize(proxy.rowCount());
    }
    state.counters["rows"] = model.RowCount();
}
BENCHMARK(BM_LoadClientList10000)->Unit(benchmark::kMillisecond);

// Typing a last-name prefix over the rows read, then clearing it again.
static void BM_LastNamePrefix10000(benchmark::State& state)
{
    QTemporaryDir dir;
    TDBAccess db;
    if (!PrepareClients(state, dir, db))
        return;
    TColumnModel<TLoadClientRow> model(LoadClientGridColumns());
    TPrefixFilterProxy proxy;
    proxy.setSourceModel(&model);
    proxy.sort(lccLastName);
    model.Reset(ReadLoadClientRows(db, -1, -1));
    int shown = 0;
    for (auto _ : state)
    {
        proxy.SetPrefix(lccLastName, QStringLiteral("sm"));
        shown = proxy.rowCount();
        state.PauseTiming();
        proxy.SetPrefix(lccLastName, QString());
        state.ResumeTiming();
    }
    state.counters["shown"] = shown;
}
BENCHMARK(BM_LastNamePrefix10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
