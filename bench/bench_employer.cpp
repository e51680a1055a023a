// An employer file read and written through the employer data module on a
// new client database: a filled file (advanced mode, both plans, summer
// pay, three local taxes, schedules and contact) loaded into a TEmployer,
// and the same file saved back (each targets 5 ms).
#include "bench/BenchClientDatabase.h"
#include "bench/BenchMain.h"
#include "paycheck/Employer.h"
#include "paycheck/EmployerLocalTaxes.h"
#include "paycheck/dmEmployer.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Every stored state table counts as kept: the benchmark measures the row,
// not the withholding store.
int KeepStateTable(int aID)
{
    return aID;
}

// A new employer file filled as an adviser would fill a school district's.
int PrepareEmployer(TdmEmployer& aDM)
{
    // The source file takes its number from the employer generator, as the
    // program's own files do, so that the copy's number is a new one.
    const int source = aDM.DBAccess().NextID(QStringLiteral("GEN_EMPLOYER_ID"));
    aDM.DBAccess().Exec(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id) "
                                       "values (%1, 'Source Employer', 26, 119)")
                            .arg(source));
    const int id = aDM.CreateNewEmployer(QStringLiteral("Harbor Schools"), source);
    TEmployer er;
    aDM.LoadEmployer(id, er);
    er.SetEditorMode(eemAdvanced);
    er.SetFICARate(6.2);
    er.SetMedicareRate(1.45);
    er.SetSchedule125(QString(26, u'T'));
    er.TSA().SetMatchingPercent(50);
    er.TSA().SetMaxMatchPercent(6);
    er.SummerPay().SetActive(true);
    er.SummerPay().SetAfterCheckNo(20);
    er.SummerPay().SetNumberOfChecks(6);
    for (const char* name : {"City Wage Tax", "County Tax", "School Levy"})
    {
        TEmployerLocalTax* tax = er.LocalTaxes().Add();
        tax->SetTaxName(QString::fromLatin1(name));
        tax->SetTaxMethod(ltmPercentOfGross);
        tax->SetValue(1);
    }
    er.Contact().City = QStringLiteral("Bayport");
    aDM.SaveEmployer(er);
    return id;
}

}   // namespace

static void BM_LoadEmployerFile(benchmark::State& state)
{
    QTemporaryDir dir;
    TDBAccess db;
    if (!ConnectNewClientDatabase(state, dir, db))
        return;
    TdmEmployer dm(db, KeepStateTable);
    const int id = PrepareEmployer(dm);
    for (auto _ : state)
    {
        TEmployer er;
        dm.LoadEmployer(id, er);
        benchmark::DoNotOptimize(er.LocalTaxes().Count());
    }
}
BENCHMARK(BM_LoadEmployerFile)->Unit(benchmark::kMillisecond);

static void BM_SaveEmployerFile(benchmark::State& state)
{
    QTemporaryDir dir;
    TDBAccess db;
    if (!ConnectNewClientDatabase(state, dir, db))
        return;
    TdmEmployer dm(db, KeepStateTable);
    const int id = PrepareEmployer(dm);
    TEmployer er;
    dm.LoadEmployer(id, er);
    double raise = 0;
    for (auto _ : state)
    {
        // A real change each time, so that every save writes.
        raise = raise > 9 ? 0 : raise + 0.5;
        er.SetRaisePercent(raise);
        dm.SaveEmployer(er);
    }
}
BENCHMARK(BM_SaveEmployerFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
