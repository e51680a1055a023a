// The full set of paycheck reports to PDF (target under 1 s): for a married
// couple paid every two weeks, the print data prepared as the calculator
// window prepares it (the comparison of the current paycheck and three
// proposals, and with the Form 1040 flag the six returns), then the four
// shipped paycheck templates (1335, 1341, 1358, 1359) generated through the
// paycheck pipelines and written as PDF files.
#include "bench/BenchClientDatabase.h"
#include "bench/BenchMain.h"
#include "bench/BenchPaycheck.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "database/Masterdm.h"
#include "paycalc/PayCalcPrint.h"
#include "paycheck/PaySetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmEmployer.h"
#include "paycheck/dmPayCalc.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportScript.h"
#include "platform/report/ReportTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

constexpr int BenchEmployerID = 500;
constexpr int PaycheckReports[] = {1335, 1341, 1358, 1359};

QByteArray ShippedTemplate(int aReportID)
{
    QFile file(QStringLiteral(PELX_DATA_SOURCE_DIR "/reports/templates/%1.json").arg(aReportID));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_PaycheckReportSetToPdf(benchmark::State& state)
{
    TFixedClock clock(EncodeDate(2026, 3, 2));
    if (!PreparePaycheckBench(state))
        return;
    QTemporaryDir dir;
    TDBAccess db;
    if (!ConnectNewClientDatabase(state, dir, db))
        return;
    FreeConfig();
    RegisterSettingsClasses(PaycheckSettingsRegistrations());
    db.ExecuteSQL(QStringLiteral("insert into EmployerInfo (Employer_Id, Employer_Name, PayPerYear, State_Id, "
                                 "WithholdingTable_Id) values (%1, 'Harbor Schools', 26, 44, 1)")
                      .arg(BenchEmployerID),
                  true);
    TdmMaster master(db);
    master.LoginAgent(false, false, QString(), QString());
    master.LoadFile(master.AddClient());
    TdmEmployer employers(db);
    TdmPayCalc pay(master, employers);
    pay.LoadClient();
    pay.SetHasSpousePaycheck(true);
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        pay.AssignNewEmployerFile(cs, BenchEmployerID);
        TPaycheck& current = pay.Paycheck(cs, pitCurrent);
        current.SetFedUsePre2020W4(false);
        current.SetTSAContribConfig(pccDollar);
        current.SetIncome(Currency(cs == csClient ? 3000 : 2200));
        current.SetTSADollar(Currency(150));
        pay.ResetCalcedPaychecks(cs);
        pay.Paycheck(cs, pitProposed1).SetTSADollar(Currency(300));
        pay.Paycheck(cs, pitProposed2).SetTSADollar(Currency(450));
    }
    std::vector<QByteArray> templates;
    for (int id : PaycheckReports)
    {
        templates.push_back(ShippedTemplate(id));
        if (templates.back().isEmpty())
        {
            state.SkipWithError("a shipped paycheck template is missing");
            return;
        }
    }
    TdmPayPrint print(pay, &master);
    int pages = 0;
    int step = 0;
    for (auto _ : state)
    {
        // An edit before each print, so every report recalculates.
        pay.Paycheck(csClient, pitProposed1).SetTSADollar(Currency(300 + (++step & 1)));
        for (size_t i = 0; i < templates.size(); ++i)
        {
            const int id = PaycheckReports[i];
            print.PreparePrint(csClient, pitProposed1, pitMaximum, pitProposed2, id == 1359, ptdmDetails);
            const QString name = QString::number(id);
            TppReport report;
            LoadReportTemplate(templates[i], report, name);
            TppReportGenerator generator(report, name);
            generator.SetPipelines(print.Pipelines());
            TReportScriptHost host(name);
            generator.SetEventHost(&host);
            TReportDocument document;
            generator.Generate(document);
            WriteReportPdf(document, dir.filePath(name + QStringLiteral(".pdf")));
            pages += document.PageCount();
        }
    }
    if (pages == 0)
        state.SkipWithError("no page was generated");
    state.counters["pages"] = benchmark::Counter(pages, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PaycheckReportSetToPdf)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    // The reports lay out text, which needs the font database of a GUI application.
    return RunBenchmarks<QGuiApplication>(argc, argv);
}
