// The client data import: reading a 10,000-row CSV file into the import
// rows (targets 1 s), and writing 10,000 new clients with their persons and
// paychecks on the embedded database in one run (targets 30 s).
#include "bench/BenchClientDatabase.h"
#include "bench/BenchMain.h"
#include "clients/ImportReader.h"
#include "clients/ImportRows.h"
#include "clients/ImportSettings.h"
#include "clients/ImportWriter.h"
#include "core/ConfigRegistration.h"
#include "core/DefaultSetup.h"
#include "core/SetupPensionClass.h"
#include "database/DBAccess.h"
#include "paycheck/dmEmployer.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Generates its own input file, describes it through the import settings and sends it down the
// import path: file to row model, row model to database. Both benchmarks share the file writer and
// the settings, so the captions written in one must match the column names mapped in the other.
// The first times only the reading. The second reads once beforehand and times only the writer,
// against a new database in each round.
constexpr int RowCount = 10000;

// A CSV file of RowCount employees with a caption row.
QString WriteEmployees(const QTemporaryDir& aDir)
{
    const QString path = aDir.filePath(QStringLiteral("employees.csv"));
    QFile f(path);
    // The caller gets an empty path when the file cannot be created.
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write("First,Last,SSN,Annual,Pays,Birth,Zip,Pct,Address\r\n");
    // Row 13, for example, reads: First13,"Last,
    // 13",100000013,"$26013.00",26,2/14/1963,10013,0.03,"13 Main St". Days stop at 28, so every
    // date exists in every month. The comma inside the last name makes the reader honour the
    // quotes.
    for (int i = 0; i < RowCount; ++i)
        f.write(QStringLiteral("First%1,\"Last, %1\",%2,\"$%3.00\",%4,%5/%6/%7,%8,%9,\"%10 Main St\"\r\n")
                    .arg(i)
                    .arg(100000000 + i)
                    .arg(26000 + i)
                    .arg(i % 2 ? 26 : 12)
                    .arg(1 + i % 12)
                    .arg(1 + i % 28)
                    .arg(1950 + i % 40)
                    .arg(10000 + i)
                    .arg((i % 10) / 100.0)
                    .arg(i)
                    .toUtf8());
    return path;
}

void ConfigureSettings(TSMImportSettings& s, const QString& aFile)
{
    s.FileType = teText;
    s.FileName = aFile;
    s.TextFileSettings.FieldDelimiter = QLatin1Char(',');
    s.TextFileSettings.TextQualifierType = smtqDoubleQuote;
    // Rows count from 1: the captions are row 1 and the first employee is row 2.
    s.DataConfig.FieldNameRow = 1;
    s.DataConfig.FirstDataRow = 2;
    s.DataConversion.IncomeConvertMethod = icmPayPerYear;
    // The file gives the contribution as a fraction, from 0.00 to 0.09.
    s.DataConversion.ConvertContribPercent = true;
    // The first pair names its type so that the compiler can deduce the list; the braced ones
    // after it take that type.
    for (auto [column, field] : {std::pair{"First", "FirstName"}, {"Last", "LastName"}, {"SSN", "SSN"},
                                 {"Annual", "Income"}, {"Pays", "Pay Per Year"}, {"Birth", "DOB"}, {"Zip", "Zip"},
                                 {"Pct", "QualifiedPlan_1_Percent"}, {"Address", "Address"}})
        s.FieldConfigs.Add(QString::fromLatin1(column), QString::fromLatin1(field));
    // Comes after the mappings are added, as it works from them.
    s.FillImportedFields();
}

}   // namespace

static void BM_ReadCsv10000IntoImportRows(benchmark::State& state)
{
    QTemporaryDir dir;
    TSMImportSettings s;
    ConfigureSettings(s, WriteEmployees(dir));
    TImportRowModel rows;
    QString error;
    for (auto _ : state)
        if (!LoadImportData(s, rows, 26, {}, error))
        {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    state.counters["rows"] = rows.RowCount();
}
BENCHMARK(BM_ReadCsv10000IntoImportRows)->Unit(benchmark::kMillisecond);

static void BM_WriteImport10000Clients(benchmark::State& state)
{
    // The new-record defaults read these settings.
    if (!GetConfigAs<TDefaultSetup>(QStringLiteral("Default")))
        RegisterSettingsClasses({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                                 {QStringLiteral("Default"), ConfigClassOf<TDefaultSetup>()}});
    QTemporaryDir dir;
    TSMImportSettings s;
    ConfigureSettings(s, WriteEmployees(dir));
    TImportRowModel rows;
    QString error;
    if (!LoadImportData(s, rows, 26, {}, error))
    {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    TDefaultSetup defaults(nullptr);
    for (auto _ : state)
    {
        // Each round needs an empty database, or the clients of the round before would still be
        // there. Making it is kept off the clock.
        state.PauseTiming();
        QTemporaryDir dbDir;
        TDBAccess db;
        if (!ConnectNewClientDatabase(state, dbDir, db))
            return;
        db.Exec(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear) values (1, 'Bench', 26)"));
        // Matches the Employer_Id inserted just above.
        s.EmployerID = 1;
        TdmEmployer employers(db, [](int aID) { return aID; });
        state.ResumeTiming();
        // The writer works with the defaults and employers given here, so both are declared before
        // it and outlive it.
        TImportWriter writer(db, s, rows, TImportWriterServices{defaults, 1, &employers});
        writer.LoadDataSetToDatabase(iatAlwaysAdd, ireUnassigned, false);
        benchmark::DoNotOptimize(writer.ImportLog().Count());
        state.PauseTiming();
        // Closes the database while the clock is stopped, before its directory is removed at the
        // end of the round.
        db.Disconnect();
        state.ResumeTiming();
    }
    state.counters["clients"] = RowCount;
}
// One round is fixed, so the library does not repeat the long write to reach its minimum time.
BENCHMARK(BM_WriteImport10000Clients)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
