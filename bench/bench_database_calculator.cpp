// The "Database" calculator on 10,000 and 100,000 clients: the window opened
// and its grid shown (target under 300 ms), and a filter applied to the
// grid's rows (target under 50 ms): the search text, and a group filter of a
// tenth of the clients. Each is measured on its first call (a data module
// just logged in, a window just opened) and on the calls after it, so that an
// average over many calls cannot hide what the first one costs.
#include "bench/BenchClientDatabase.h"
#include "bench/BenchMain.h"
#include "clients/DatabaseCustomFields.h"
#include "clients/ui/Database.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/DateTime.h"
#include "core/ui/LayoutLAF.h"
#include "database/DBQuery.h"
#include "database/DBUpdateBase.h"
#include "database/DBUpdates.h"
#include "database/Masterdm.h"
#include "database/WordListClass.h"
#include "database/WordLists.h"
#include "reports/ReportsRegistration.h"

#include <QApplication>
#include <QTableView>

#include <map>
#include <memory>

namespace {

// The upgrade step that writes the name sort key of every stored client.
void RunNameSortKeyStep(TDBAccess& aDB)
{
    TBasePELXDBUpgradeClasses steps;
    TRegisteredDBUpdates::GetDBUpdates(steps);
    const std::unique_ptr<TBasePELXDBUpgrade> step = steps[steps.IndexByUpdateNumber(1234)].Create(aDB, false);
    if (step->RequiresUpdate())
        step->UpdateDB({});
}

// The clients with a client person row each, a group of every tenth, in a
// new database, as the upgrade that brings the name sort keys leaves a
// database of clients stored before them; false (skipped) when it cannot be
// opened.
bool PrepareClients(benchmark::State& state, const QTemporaryDir& aDir, TDBAccess& aDB, int aCount)
{
    if (!ConnectNewClientDatabase(state, aDir, aDB))
        return false;
    static const QStringList surnames{"Abbott", "Baker", "Castillo", "Dunn", "Eriksen", "Fairweather", "Gupta"};
    TGivenOrOwnTransaction tx(aDB.IBConn(), nullptr);
    Exec(aDB.IBConn(), QStringLiteral("insert into GroupInfo (Group_Id, Group_Name) values (1, 'Every tenth')"), {},
         tx.Tx());
    for (int n = 1; n <= aCount; ++n)
    {
        Exec(aDB.IBConn(),
             QStringLiteral("insert into ClientInfo (Client_Id, FirstName, LastName, Address, Encrypted) "
                            "values (:id, :f, :l, :a, 'F')"),
             {{QStringLiteral("id"), n},
              {QStringLiteral("f"), QStringLiteral("First%1").arg(n)},
              {QStringLiteral("l"), surnames[n % surnames.size()]},
              {QStringLiteral("a"), QStringLiteral("%1 Main Street").arg(n)}},
             tx.Tx());
        Exec(aDB.IBConn(),
             QStringLiteral("insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id, DOB, RetireAge, "
                            "RetireMonth) values (:id, :id, 0, :dob, 65, 6)"),
             {{QStringLiteral("id"), n},
              TDBParam::Date(QStringLiteral("dob"), EncodeDate(1950 + n % 30, 1 + n % 12, 1))},
             tx.Tx());
        if (n % 10 == 0)
            Exec(aDB.IBConn(), QStringLiteral("insert into ClientGroupList (Group_Id, Client_Id) values (1, :id)"),
                 {{QStringLiteral("id"), n}}, tx.Tx());
    }
    tx.Done();
    RunNameSortKeyStep(aDB);
    return true;
}

// One database of PrepareClients per client count, made once for the whole
// run (100,000 clients take a while to insert), with the main data module
// and the caption looks the window takes.
struct TBenchClients
{
    TLayoutLAFOwner Looks;
    QTemporaryDir Dir;
    TDBAccess DB;
    std::unique_ptr<TdmMaster> Master;
    bool Ready = false;

    // A main data module logged in afresh, as when the program starts.
    void NewMaster()
    {
        Master.reset();
        Master = std::make_unique<TdmMaster>(DB);
        Master->LoginAgent(false, false, QString(), QString());
        Master->LoadFile(1);
    }
    ~TBenchClients()
    {
        WordTypesMgr().SetDBAccess(nullptr);
        Master.reset();
    }
};

std::map<int, std::unique_ptr<TBenchClients>>& ClientDatabases()
{
    static std::map<int, std::unique_ptr<TBenchClients>> databases;
    return databases;
}

// The shared database of aCount clients, null (the benchmark skipped) when
// it cannot be made.
TBenchClients* Clients(benchmark::State& state, int aCount)
{
    std::unique_ptr<TBenchClients>& clients = ClientDatabases()[aCount];
    if (!clients)
    {
        // The settings once for the run: the data modules of the other
        // databases hold on to them.
        static const bool registered = [] {
            FreeConfig();
            RegisterSettingsClasses(ReportsSettingsRegistrations());
            RegisterSetupClass(QStringLiteral("CustomFields"), ConfigClassOf<TCustomFieldSetup>());
            if (WordListClasses().Count() == 0)
                RegisterClientWordLists();
            return true;
        }();
        (void)registered;
        clients = std::make_unique<TBenchClients>();
        clients->Ready = PrepareClients(state, clients->Dir, clients->DB, aCount);
    }
    if (!clients->Ready)
    {
        state.SkipWithError("the client database could not be made");
        return nullptr;
    }
    clients->NewMaster();
    return clients.get();
}

// The window of the program: its clients loaded, shown and painted.
int OpenWindow(TfrmChildDataBase& aWindow)
{
    bool go = true;
    aWindow.LoadClient(go);
    aWindow.resize(1200, 800);
    aWindow.show();
    QApplication::processEvents();
    return aWindow.Grid()->model()->rowCount();
}

// The window as OpenWindow leaves it, then every client read: the grid
// shows its first screen at once and reads the rest once that is painted.
int OpenWindowAllRows(TfrmChildDataBase& aWindow)
{
    OpenWindow(aWindow);
    for (int pass = 0; pass < 100 && aWindow.ClientsLoading(); ++pass)
        QApplication::processEvents();
    aWindow.FinishClientLoad();
    return aWindow.Grid()->model()->rowCount();
}

// Arguments: the number of clients; 1 for the first call on a data module
// just logged in, 0 for the calls after it. aOpen: OpenWindow, or
// OpenWindowAllRows to wait until every client is in the grid.
void DatabaseOpen(benchmark::State& state, int (*aOpen)(TfrmChildDataBase&))
{
    TBenchClients* clients = Clients(state, static_cast<int>(state.range(0)));
    if (!clients)
        return;
    const bool first = state.range(1) == 1;
    if (!first)
    {
        TfrmChildDataBase warm(*clients->Master);
        aOpen(warm);
    }
    int rows = 0;
    for (auto _ : state)
    {
        if (first)
        {
            state.PauseTiming();
            clients->NewMaster();
            state.ResumeTiming();
        }
        TfrmChildDataBase window(*clients->Master);
        rows = aOpen(window);
        benchmark::DoNotOptimize(rows);
        state.PauseTiming();
        window.close();
        state.ResumeTiming();
    }
    state.counters["Rows"] = rows;
}

// Both client counts, each on its first call and on the calls after it.
void WindowArgs(benchmark::internal::Benchmark* aBenchmark)
{
    aBenchmark->ArgNames({"clients", "first"})
        ->Args({10000, 1})
        ->Args({10000, 0})
        ->Args({100000, 1})
        ->Args({100000, 0})
        ->Unit(benchmark::kMillisecond);
}

// The window shown with its first screen.
void BM_DatabaseOpen(benchmark::State& state)
{
    DatabaseOpen(state, OpenWindow);
}
BENCHMARK(BM_DatabaseOpen)->Apply(WindowArgs);

// The same until every client is in the grid.
void BM_DatabaseOpenAllRows(benchmark::State& state)
{
    DatabaseOpen(state, OpenWindowAllRows);
}
BENCHMARK(BM_DatabaseOpenAllRows)->Apply(WindowArgs);

// The upgrade step writing the name sort key of every client, all stored
// without one. Argument: the number of clients.
void BM_NameSortKeyUpgrade(benchmark::State& state)
{
    TBenchClients* clients = Clients(state, static_cast<int>(state.range(0)));
    if (!clients)
        return;
    for (auto _ : state)
    {
        state.PauseTiming();
        Exec(clients->DB.IBConn(), QStringLiteral("update ClientInfo set LastName_SortKey = null"));
        state.ResumeTiming();
        RunNameSortKeyStep(clients->DB);
    }
}
BENCHMARK(BM_NameSortKeyUpgrade)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Arguments: the number of clients; 0 for the search text, 1 for the group
// filter; 1 for the first filter in a window just opened, 0 for the filters
// after it. The window has read every client, as it has a moment after its
// first screen: a filter in that moment first finishes the read, which
// BM_DatabaseOpenAllRows times.
void BM_DatabaseFilter(benchmark::State& state)
{
    TBenchClients* clients = Clients(state, static_cast<int>(state.range(0)));
    if (!clients)
        return;
    const bool group = state.range(1) == 1;
    const bool first = state.range(2) == 1;
    auto apply = [group](TfrmChildDataBase& aWindow) {
        if (group)
            aWindow.SetGroupFilter({1});
        else
            aWindow.SetFindText(QStringLiteral("Fairweather"));
        return aWindow.Filter()->rowCount();
    };
    auto clear = [group](TfrmChildDataBase& aWindow) {
        if (group)
            aWindow.ClearFilters();
        else
            aWindow.SetFindText(QString());
    };
    std::unique_ptr<TfrmChildDataBase> window = std::make_unique<TfrmChildDataBase>(*clients->Master);
    OpenWindowAllRows(*window);
    if (!first)
    {
        apply(*window);
        clear(*window);
    }
    int shown = 0;
    for (auto _ : state)
    {
        shown = apply(*window);
        state.PauseTiming();
        if (first)
        {
            window.reset();
            window = std::make_unique<TfrmChildDataBase>(*clients->Master);
            OpenWindowAllRows(*window);
        }
        else
            clear(*window);
        state.ResumeTiming();
    }
    state.counters["Shown"] = shown;
}
BENCHMARK(BM_DatabaseFilter)
    ->ArgNames({"clients", "group", "first"})
    ->ArgsProduct({{10000, 100000}, {0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    // The databases go while the application and the settings still exist.
    return RunBenchmarks<QApplication>(argc, argv, [] {
        ClientDatabases().clear();
        FreeConfig();
    });
}
