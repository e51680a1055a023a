// The monthly values grid report (the wide detail report, template 1364) of
// a fifty-year monthly case to PDF (target under 1 s): the engine tests'
// household living to 115, so that Ann's retirement runs 600 months, its
// twelve accounts in page groups; each round prepares the report data as
// the monthly values window does (every column made again, the page groups
// and header cells laid out) and generates the shipped template through the
// module's and the main data module's pipelines into a PDF file.
#include "bench/BenchClientDatabase.h"
#include "bench/BenchMain.h"
#include "core/types/DateTime.h"
#include "database/Masterdm.h"
#include "database/MasterdmReports.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/HouseholdFixture.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "gap/GAdmCalcs.h"
#include "gap/PensionMonthlyValuesPrintDM.h"
#include "gap/PensionMonthlyValuesReportColumns.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportFunctions.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportScript.h"
#include "platform/report/ReportTemplate.h"
#include "reports/PrintRAPassThrough.h"

#include <QFile>
#include <QGuiApplication>

namespace {

QByteArray ShippedTemplate(int aReportID)
{
    QFile file(QStringLiteral(PELX_DATA_SOURCE_DIR "/reports/templates/%1.json").arg(aReportID));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_GapMonthlyValuesGridReportToPdf(benchmark::State& state)
{
    const QByteArray json = ShippedTemplate(1364);
    if (json.isEmpty())
    {
        state.SkipWithError("the shipped grid template is missing");
        return;
    }
    QTemporaryDir dir;
    TDBAccess db;
    if (!ConnectNewClientDatabase(state, dir, db))
        return;
    TdmMaster master(db);
    master.LoginAgent(false, false, QString(), QString());
    master.LoadFile(master.AddClient());
    master.Reports().BeforePrint();
    master.Reports().PreparePrint();

    THouseholdFixture home;
    for (TRetirePersonBase* person : {&home.Ann(), &home.Ben()})
        person->SetRetireLifeExpectAgeData(115);
    home.Calcs().Invalidate();
    TRetireValuesTimePeriods& months = home.Values().MonthlyValues();
    if (months.Count() < 600)
    {
        state.SkipWithError("the case has fewer than 600 months");
        return;
    }
    TdmDBCalcs gap(home.Calcs(), &master);
    TdmPensionMonthlyValuesPrint dm(&gap);
    std::vector<TppDataPipeline*> pipelines = gap.Pipelines();
    const std::vector<TppDataPipeline*> masterPipelines = master.Reports().Pipelines();
    pipelines.insert(pipelines.end(), masterPipelines.begin(), masterPipelines.end());
    TMonthlyValuesReportOptions options;
    options.NeedInOneColumn = true;   // the household's dollar need

    TppReport sizing;
    LoadReportTemplate(json, sizing, QStringLiteral("1364"));
    const double detailWidth = sizing.PrintableWidth() - 0.4375;
    int pages = 0;
    for (auto _ : state)
    {
        GetNamedTruncatedNamesList().Clear();
        dm.Reset();
        dm.SetReportTitle(MonthlyValuesReportTitle(QStringLiteral("Monthly"), false));
        AddMonthlyValuesDetailColumns(dm, home.Calcs(), months, options);
        dm.PreparePrint(months.Count(), true, false, detailWidth);
        TppReport report;
        LoadReportTemplate(json, report, QStringLiteral("1364"));
        TppReportGenerator generator(report, QStringLiteral("1364"));
        generator.SetPipelines(pipelines);
        TReportScriptHost host(QStringLiteral("1364"));
        generator.SetEventHost(&host);
        TReportDocument document;
        generator.Generate(document);
        WriteReportPdf(document, dir.filePath(QStringLiteral("1364.pdf")));
        pages += document.PageCount();
    }
    if (pages == 0)
        state.SkipWithError("no page was generated");
    state.counters["pages"] = benchmark::Counter(pages, benchmark::Counter::kAvgIterations);
    state.counters["rows"] = months.Count();
    state.counters["columns"] = dm.AccountValueItems().Count() + dm.RecordDescripClms().Count();
}
BENCHMARK(BM_GapMonthlyValuesGridReportToPdf)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    // The template's header cells are shortened through the program's
    // template functions.
    RegisterPassThroughFunctions(GetReportFunctions());
    // The reports lay out text, which needs the font database of a GUI application.
    return RunBenchmarks<QGuiApplication>(argc, argv);
}
