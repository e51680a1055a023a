// A whole Batch Paycheck run on a new client database of seeded
// participants (eight employers in states spread over the program's own
// withholding store, incomes from $900 to $9,000 a check, single and
// married): the selection, the preparation, each participant's calculation
// with the run's own calculator, and either no report (calculated only) or
// every participant's report printed to its own PDF file. Each on one
// thread and on all the machine's cores (argument 0). The goal: 1,000
// participants with their reports in under 60 s on 8 cores. The counters
// give participants a second and the most participants the run held at
// once (its memory bound). The 20,000-participant run shows that bound on
// a large batch.
#include "batch/BPReportFiles.h"
#include "batch/BPWorkerPool.h"
#include "batch/BatchProcDM.h"
#include "batch/SetupBP.h"
#include "bench/BenchClientDatabase.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaycheck.h"
#include "core/CmdLine.h"
#include "core/types/Clock.h"
#include "paycheck/TaxTableManager.h"
#include "paycheck/dmEmployer.h"
#include "platform/fb/FBTransaction.h"
#include "reports/PELXPrintdm.h"
#include "reports/ReportsDatabase.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString BatchDataFolder = QStringLiteral(PELX_DATA_SOURCE_DIR);

// A report output that prints nothing: the run's calculations alone.
class TCalculatedOnlyOutput : public IBPReportOutput
{
public:
    bool PrintingToFile() const override { return false; }
    QString PrintDirectory() const override { return QString(); }
    QString ReportFileName() const override { return QString(); }
    void SetReportFileName(const QString&) override {}
    void SetStartPrintJob(bool) override {}
    void SetEndPrintJob(bool) override {}
    void SetClientID(int) override {}
    bool PrintReport(const QString&, TdmBPPrinting&, const QString&, QStringList&) override
    {
        ++Reports;
        return true;
    }
    int Reports = 0;
};

// aCount participants over eight employers, in one transaction.
bool SeedBatchParticipants(benchmark::State& state, TDBAccess& aDB, int aCount)
{
    QStringList names;
    QList<int> states;
    TaxTableManager().GetTaxTableNames(true, true, names, &states);
    if (states.size() < 8)
    {
        state.SkipWithError("the withholding store holds fewer than eight state tables");
        return false;
    }
    auto tx = aDB.CreateTransaction(false);
    auto exec = [&](const QString& aSQL) { aDB.Exec(aSQL, {}, tx.get()); };
    for (int e = 0; e < 8; ++e)
        exec(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                            "WithholdingTable_Id, RaisePercent, RaiseCheckNu) values (%1, 'Employer %1', %2, %3, 1, 3, "
                            "14)")
                 .arg(700 + e)
                 .arg(e % 2 ? 26 : 12)
                 .arg(states[e * states.size() / 8]));
    for (int i = 0; i < aCount; ++i)
    {
        const int client = 10000 + i;
        exec(QStringLiteral("insert into ClientInfo (Client_Id, FirstName, LastName, Encrypted) values (%1, 'Pat', "
                            "'P%2', 'F')")
                 .arg(client)
                 .arg(i, 5, 10, QChar(u'0')));
        exec(QStringLiteral("insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id, Encrypted, DOB, DOE, "
                            "RetireAge, RetireMonth, PaycheckValue, DCBalance) values (%1, %1, 0, 'F', '%2-05-10', "
                            "'2015-08-01', 65, 5, %3, %4)")
                 .arg(client)
                 .arg(1965 + i % 30)
                 .arg(900 + (i * 733) % 8100)
                 .arg((i * 977) % 90000));
        exec(QStringLiteral("insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id, Income, FedStatus, "
                            "FedAllow, StStatus, StateAllow, TSAContribConfig, TSA, StateMethod_Id, FICAMethod_Id, "
                            "SP_Method_Id) values (%1, %1, %2, %3, '%4', 2, '%4', 1, 2, %5, 0, 0, 0)")
                 .arg(client)
                 .arg(700 + i % 8)
                 .arg(900 + (i * 733) % 8100)
                 .arg(i % 3 ? QStringLiteral("S") : QStringLiteral("M"))
                 .arg((i * 37) % 400));
    }
    tx->Commit();
    return true;
}

void RunBatchBench(benchmark::State& state, int aParticipants, bool aPdf)
{
    if (!PreparePaycheckBench(state))
        return;
    const TFixedClock clock(EncodeDate(2026, 3, 16));
    QTemporaryDir dir;
    TDBAccess db;
    if (!ConnectNewClientDatabase(state, dir, db) || !SeedBatchParticipants(state, db, aParticipants))
        return;
    std::unique_ptr<TdmPELXPrint> catalogue;
    if (aPdf)
    {
        BuildReportsDatabase(QDir(BatchDataFolder).filePath(QStringLiteral("reports")),
                             dir.filePath(QString::fromLatin1(ReportsDBFileName)));
        SetCommandLineArgs({QStringLiteral("/SupportPath:") + dir.path()});
        catalogue = std::make_unique<TdmPELXPrint>();
    }
    TdmEmployer employers(db);
    TBPPrintingConfig printing(nullptr);
    TdmBatchPaycheck run(db, employers, &printing);
    run.SetToday(EncodeDate(2026, 3, 16));
    run.SetSortOrder(bpsoID);
    run.SetClientsPerFileMethod(bprocOnePerFile);
    run.SetThreadCount(state.range(0) > 0 ? int(state.range(0)) : TBPWorkerPool::DefaultThreadCount());
    int iteration = 0;
    for (auto _ : state)
    {
        const QString folder = dir.filePath(QStringLiteral("out%1").arg(++iteration));
        QDir().mkpath(folder);
        if (aPdf)
        {
            TBPPdfReportOutput output(*catalogue, {1470}, folder + QStringLiteral("/Batch"));
            run.PreparePrint(output);
            if (output.WrittenFiles().size() != aParticipants)
                state.SkipWithError("not every participant's file was written");
        }
        else
        {
            TCalculatedOnlyOutput output;
            run.PreparePrint(output);
            if (output.Reports != aParticipants)
                state.SkipWithError("not every participant was calculated");
        }
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["threads"] = double(run.ThreadCount());
    state.counters["participants/s"] =
        benchmark::Counter(double(aParticipants) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["held at once"] = double(run.PeakParticipantsInFlight());
    if (aPdf)
        SetCommandLineArgs({});
}

void BM_BatchPaycheckCalculate1000(benchmark::State& state)
{
    RunBatchBench(state, 1000, false);
}

void BM_BatchPaycheckPrint1000(benchmark::State& state)
{
    RunBatchBench(state, 1000, true);
}

void BM_BatchPaycheckCalculate20000(benchmark::State& state)
{
    RunBatchBench(state, 20000, false);
}

}   // namespace

// Argument: the worker threads (0: all cores).
BENCHMARK(BM_BatchPaycheckCalculate1000)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BatchPaycheckPrint1000)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BatchPaycheckCalculate20000)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    return RunBenchmarks<QGuiApplication>(argc, argv);
}
