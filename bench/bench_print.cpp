// The print window's outputs of the 20-page report: Preview generates it
// once; Print (to the "PDF File" printer) and the PDF file then come from
// that one generation (the bar for the later outputs: under 200 ms).
#include "bench/BenchMain.h"
#include "core/CmdLine.h"
#include "core/IUi.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportPipeline.h"
#include "reports/ui/PELXPrint.h"
#include "reports/ui/PrinterSettings.h"
#include "shell/forms/PELXCalculatorReports.h"
#include "shell/forms/PELXPrintableForm.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchReportTemplate.h"

namespace {

using bench::GridTemplate;
using bench::MakeChart;

const char* const DisclaimerTemplate = R"({
  "version": 1,
  "report": { "name": "rptDisclaimer", "units": "Inches",
    "bands": [ { "type": "Detail", "height": 1, "objects": [
      { "class": "TppLabel", "name": "lblText", "left": 0, "top": 0, "width": 7, "height": 0.3,
        "caption": "Past results do not promise future ones." } ] } ] } })";

class TBenchUi : public IUi
{
public:
    TModalResult MessageDlg(const TUiQuestion&) override { return mrYes; }
    void ShowMessage(const QString&) override {}
    void ShowError(const QString& aCaption, const QString& aText) override
    {
        qFatal("%s: %s", qPrintable(aCaption), qPrintable(aText));
    }
    std::unique_ptr<IUiProgress> BeginProgress(const QString&) override { return nullptr; }
    void BeginBusy() override {}
    void EndBusy() override {}
};

class TBenchHost : public IPELXPrintHost
{
public:
    IUi& Ui() override { return FUi; }
    int CurrentClientID() override { return 0; }
    QString CurrentClientName() override { return QStringLiteral("Jane Smith"); }
    TDBAccess* ClientDatabase() override { return nullptr; }
    TdmPELXPrint* Catalogue() override { return nullptr; }
    std::vector<TppDataPipeline*> ReportPipelines() override { return {Years}; }
    QString AskPdfFileName(const QString&) override { return PdfName; }
    TBenchUi FUi;
    TppDataPipeline* Years = nullptr;
    QString PdfName;
};

class TBenchPrintable : public TfrmPELXPrintable
{
public:
    TBenchPrintable() { SetPrintAvailable(true); }
    QString GetReportType() override { return QStringLiteral("INC"); }
    QString GetCoverTitle() override { return QStringLiteral("Retirement Income"); }
    void GetReportInfo(TPELXCalculatorReports& aReports) override
    {
        aReports.Add(this, QStringLiteral("INC"), QStringLiteral("Retirement Income"));
    }
    TPELXReportEnabled GetEnableReport(const QString&, const QString&, QString&, QStringList&) override
    {
        return treTrue;
    }
    void RequestPrint(QObject*) override {}
    bool PreparePrint() override { return true; }
    void GetReportGraphics(TPELXReportGraphics& aRGL) override
    {
        for (int i = 0; i < aRGL.Count(); ++i)
            aRGL[i]->AssignGraphic(Chart);
    }
    QImage Chart;
};

// The window, its reports and the data of one run.
struct TBenchSetup
{
    TBenchSetup()
    {
        auto write = [&](const QString& aName, const QByteArray& aText) {
            QFile file(Dir.filePath(aName));
            file.open(QIODevice::WriteOnly);
            file.write(aText);
        };
        write(QStringLiteral("Income.json"), GridTemplate);
        write(QStringLiteral("Disclaimer.json"), DisclaimerTemplate);
        write(QStringLiteral("KTWReportsBench.INI"),
              "[INC]\nCount=2\n[INC_1]\nCATEGORY=Income\nFile=Income.json\nName=Income Grid\n"
              "[INC_2]\nCATEGORY=Income\nFile=Disclaimer.json\nName=Disclaimer\n");
        SetCommandLineArgs({QStringLiteral("/CustomReports:") + Dir.path()});
        Years.DefineField(QStringLiteral("Year"), dtInteger);
        Years.DefineField(QStringLiteral("SocialSecurity"), dtCurrency);
        Years.DefineField(QStringLiteral("Savings"), dtCurrency);
        Years.DefineField(QStringLiteral("Total"), dtCurrency);
        Years.OnGetFieldValue = [this](const QString& aField) -> QVariant {
            const int r = Years.RecordIndex();
            if (aField == QLatin1String("Year"))
                return 2027 + r;
            if (aField == QLatin1String("SocialSecurity"))
                return 24000.0 + r * 61.2;
            if (aField == QLatin1String("Savings"))
                return 31000.0 - r * 40.0;
            return 55000.0 + r * 21.2;
        };
        Host.Years = &Years;
        Host.PdfName = Dir.filePath(QStringLiteral("Smith.pdf"));
        Printable.Chart = MakeChart();
    }

    QTemporaryDir Dir;
    TppJITPipeline Years{QStringLiteral("plYears"), 520};
    TBenchHost Host;
    TBenchPrintable Printable;
};

// Opens the window on the report with it selected.
std::unique_ptr<TfrmPELXPrint> OpenWindow(TBenchSetup& aSetup)
{
    auto window = std::make_unique<TfrmPELXPrint>(aSetup.Host);
    window->SetMainPrinter(QString::fromLatin1(PdfFilePrinterName), aSetup.Dir.filePath(QStringLiteral("printed.pdf")));
    PrintReports(*window, aSetup.Host, &aSetup.Printable);
    window->SetSaveToArchive(false);
    // No catalogue here, so no cover page.
    window->SetCoverPage(false);
    if (TPrintNode* node = window->Tree().FindByID(QStringLiteral("Income.json")))
        window->ToggleReport(node);
    return window;
}

void BM_PrintWindowPreview(benchmark::State& state)
{
    TBenchSetup setup;
    auto window = OpenWindow(setup);
    for (auto _ : state)
    {
        window->Preview();
        benchmark::DoNotOptimize(window->PreviewPdf().size());
    }
    state.counters["Generations"] = window->GenerationCount();
}
BENCHMARK(BM_PrintWindowPreview)->Unit(benchmark::kMillisecond);

// Print and PDF after one Preview: no generation of their own.
void BM_PrintWindowPrintAndPdfAfterPreview(benchmark::State& state)
{
    TBenchSetup setup;
    auto window = OpenWindow(setup);
    window->Preview();
    for (auto _ : state)
    {
        window->Print();
        window->PrintToFile();
    }
    if (window->GenerationCount() != 1)
        state.SkipWithError("the outputs generated the report again");
    state.counters["Generations"] = window->GenerationCount();
}
BENCHMARK(BM_PrintWindowPrintAndPdfAfterPreview)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
