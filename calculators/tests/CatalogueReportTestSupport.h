#pragma once
// A calculator's report from the shipped catalogue, generated through the
// data module's pipelines into a PDF and read back as text. Every chart the
// report asks for is a plain picture; the names asked for are recorded. A
// copy of the PDF goes where PELX_SCREENSHOT_DIR names, for a person to
// look at.
#include "CatalogTestSupport.h"
#include "DataModuleTestSupport.h"
#include "core/CmdLine.h"
#include "database/Masterdm.h"
#include "database/MasterdmReports.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportScript.h"
#include "platform/report/ReportTemplate.h"
#include "reports/PELXPrintdm.h"
#include "reports/tests/ReportPageChecks.h"
#include "tests/support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>
#include <vector>

struct TCatalogueReport
{
    QString Text;           // as pdftotext lays it out
    QStringList Graphics;   // the chart names the report asked for
    int Pages = 0;
    std::vector<TppLayoutPage> Layout;   // the laid-out pages, item by item
    QStringList Faults;                  // what no printed page may show
};

// aName names the PDF in aFolder (and its copy): "<aName>-<report id>.pdf".
inline TCatalogueReport RenderCatalogueReport(TdmPELXPrint& aCatalogue, int aReportID,
                                              const std::vector<TppDataPipeline*>& aPipelines, const QString& aFolder,
                                              const QString& aName)
{
    TCatalogueReport result;
    TDateTime revised = 0;
    const QByteArray json = aCatalogue.LoadDBReport(aReportID, revised);
    const QString id = QString::number(aReportID);
    TppReport report;
    LoadReportTemplate(json, report, id);
    TppReportGenerator generator(report, id);
    generator.SetPipelines(aPipelines);
    // The templates' event code runs as it does when the print window prints.
    TReportScriptHost host(id);
    generator.SetEventHost(&host);
    generator.OnGetReportGraphics = [&result](TPELXReportGraphics& aList) {
        for (int i = 0; i < aList.Count(); ++i)
        {
            result.Graphics << aList[i]->ChartName();
            QImage chart(400, 200, QImage::Format_RGB32);
            chart.fill(Qt::darkBlue);
            aList[i]->AssignGraphic(chart);
        }
    };
    TReportDocument document;
    generator.Generate(document);
    result.Pages = document.PageCount();
    result.Layout = generator.Pages();
    result.Faults = ReportPageFaults(document);
    const QString file = aName + u'-' + id + QStringLiteral(".pdf");
    const QString pdf = QDir(aFolder).filePath(file);
    WriteReportPdf(document, pdf);
    if (const QString folder = qEnvironmentVariable("PELX_SCREENSHOT_DIR"); !folder.isEmpty())
    {
        QFile::remove(folder + u'/' + file);
        QFile::copy(pdf, folder + u'/' + file);
    }
    result.Text = PdfText(pdf);
    return result;
}

// A client database with the shipped report catalogue beside it, for a
// calculator's report tests: the catalogue in FSupport, open in FCatalogue.
class CatalogueReportTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        ASSERT_TRUE(FSupport.isValid());
        BuildReportsDatabase(ShippedReportsFolder(), FSupport.filePath(ReportsDBFileName));
        SetCommandLineArgs({"/SupportPath:" + FSupport.path()});
        FCatalogue = std::make_unique<TdmPELXPrint>();
        FMaster = std::make_unique<TdmMaster>(*FDB);
    }

    void TearDown() override
    {
        FMaster.reset();
        FCatalogue.reset();
        SetCommandLineArgs({});
        DataModuleTest::TearDown();
    }

    // The report through these pipelines and, as the print window adds them,
    // the main data module's (the agent's colour definition, the report
    // settings), read back; aGraphics receives the chart names it asked for,
    // aPages its page count, aLayout its laid-out pages, aFaults what its
    // pages show that no printed page may.
    QString Render(int aReportID, const std::vector<TppDataPipeline*>& aPipelines, const QString& aName,
                   QStringList* aGraphics = nullptr, int* aPages = nullptr,
                   std::vector<TppLayoutPage>* aLayout = nullptr, QStringList* aFaults = nullptr)
    {
        std::vector<TppDataPipeline*> pipelines = aPipelines;
        const std::vector<TppDataPipeline*> master = FMaster->Reports().Pipelines();
        pipelines.insert(pipelines.end(), master.begin(), master.end());
        const TCatalogueReport r = RenderCatalogueReport(*FCatalogue, aReportID, pipelines, FSupport.path(), aName);
        if (aGraphics)
            *aGraphics = r.Graphics;
        if (aPages)
            *aPages = r.Pages;
        if (aLayout)
            *aLayout = r.Layout;
        if (aFaults)
            *aFaults = r.Faults;
        return r.Text;
    }

    QTemporaryDir FSupport;
    std::unique_ptr<TdmPELXPrint> FCatalogue;
    std::unique_ptr<TdmMaster> FMaster;
};
