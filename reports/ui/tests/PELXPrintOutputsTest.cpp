// The outputs made from one archive stream: the PDF, its file, the "/PDF"
// copies and the printer.
#include "reports/ui/PELXPrintOutputs.h"
#include "platform/report/ReportDisplayList.h"
#include "reports/ui/PrinterSettings.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void MakeDocument(TReportDocument& aDoc)
{
    const QSizeF sizes[] = {QSizeF(612, 792), QSizeF(792, 612)};
    for (int i = 0; i < 2; ++i)
    {
        TReportPage& page = aDoc.AddPage(sizes[i]);
        page.AddText(QRectF(72, 72, 400, 20), QStringLiteral("Page text %1").arg(i + 1), QFont("DejaVu Sans", 12));
    }
}

QString PdfText(const QString& aPath)
{
    QProcess p;
    p.start("pdftotext", {"-layout", aPath, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdfinfo of pages aFirst to aLast: their count and sizes.
QString PdfPageInfo(const QString& aPath, int aFirst, int aLast)
{
    QProcess info;
    info.start("pdfinfo", {"-f", QString::number(aFirst), "-l", QString::number(aLast), aPath});
    info.waitForFinished(30000);
    return QString::fromUtf8(info.readAllStandardOutput());
}

TEST(PELXPrintOutputs, PdfFromTheArchiveAndItsCopies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TReportDocument doc;
    MakeDocument(doc);
    TPrintOutputs outputs;
    outputs.SetArchive(doc);
    ASSERT_TRUE(outputs.HasArchive());
    EXPECT_FALSE(outputs.HasPdf());
    outputs.RenderPdf("PELX report for Ann Lee", "Carla Diaz", "PELX  Report", "Client Data");
    ASSERT_TRUE(outputs.Pdf().startsWith("%PDF"));

    outputs.SavePdfFile(dir.filePath("a.pdf"));
    EXPECT_TRUE(PdfText(dir.filePath("a.pdf")).contains("Page text 2"));
    // A file that cannot be made: the message names it, nothing is left.
    try
    {
        outputs.SavePdfFile(dir.filePath("none/b.pdf"));
        ADD_FAILURE() << "no error";
    }
    catch (const EPrintOutputError& e)
    {
        EXPECT_TRUE(e.Message().contains(dir.filePath("none/b.pdf"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("none/b.pdf")));
    // A disk that fills up during the save: an error naming the file, never
    // a cut-short file reported as saved; the file there before stays.
    const QString full = dir.filePath("full.pdf");
    ASSERT_TRUE(WriteTestFile(full, "old report"));
    QString message = "no error";
    {
        TFileSizeLimit limit(100);
        ASSERT_TRUE(limit.Active());
        try
        {
            outputs.SavePdfFile(full);
        }
        catch (const EPrintOutputError& e)
        {
            message = e.Message();
        }
        // The "/PDF" copy on a full disk is skipped, not left cut short.
        if (outputs.SaveCmdLineCopy(dir.path()) != "")
            message += " and a copy was saved";
    }
    EXPECT_EQ(message, QString("The report cannot be saved as \"%1\": File too large").arg(full));
    EXPECT_EQ(TestFileBytes(full), "old report");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), (QStringList{"a.pdf", "full.pdf"}));

    // The "/PDF" folder takes numbered copies; a missing folder is skipped.
    EXPECT_EQ(outputs.SaveCmdLineCopy(dir.path()), dir.filePath("PELX Report1.PDF"));
    EXPECT_EQ(outputs.SaveCmdLineCopy(dir.path()), dir.filePath("PELX Report2.PDF"));
    EXPECT_EQ(outputs.SaveCmdLineCopy(dir.filePath("missing")), QString());

    // Renderings are counted and archived once each.
    EXPECT_FALSE(outputs.Archived(outputs.ReportGenIdx()));
    outputs.MarkArchived(outputs.ReportGenIdx());
    EXPECT_TRUE(outputs.Archived(outputs.ReportGenIdx()));
    outputs.NextRendering();
    EXPECT_FALSE(outputs.Archived(outputs.ReportGenIdx()));
}

TEST(PELXPrintOutputs, ThePdfPrinterDrawsEveryPageOfEveryCopyAtItsOwnSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TReportDocument doc;
    MakeDocument(doc);
    TPrintOutputs outputs;
    outputs.SetArchive(doc);
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_TRUE(SetUpPrinter(printer, PdfFilePrinterName, QString(), -1, dir.filePath("printed.pdf")));
    outputs.PrintArchive(printer, 2);
    const QString text = PdfText(dir.filePath("printed.pdf"));
    EXPECT_EQ(text.count("Page text 1"), 2) << text.toStdString();
    EXPECT_EQ(text.count("Page text 2"), 2) << text.toStdString();
    const QString pages = PdfPageInfo(dir.filePath("printed.pdf"), 1, 4);
    EXPECT_TRUE(pages.contains("Pages:           4")) << pages.toStdString();
    EXPECT_TRUE(pages.contains("Page    2 size:  792 x 612 pts")) << pages.toStdString();
}

TEST(PELXPrintOutputs, PagesAreSplitIntoOneJobPerPrinter)
{
    using TJobs = std::vector<std::pair<QString, std::vector<int>>>;
    struct TCase
    {
        const char* Name;
        QStringList PagePrinters;
        int Pages;
        QStringList Unavailable;
        TJobs Jobs;
    };
    const TCase cases[] = {
        {"no report has a printer of its own", {}, 3, {}, {{"", {0, 1, 2}}}},
        {"the main printer named by a report is the main printer", {"Main", "", "Main"}, 3, {}, {{"", {0, 1, 2}}}},
        {"one job per printer, in the order of its first page",
         {"", "Colour", "", "Laser", "Colour"},
         5,
         {},
         {{"", {0, 2}}, {"Colour", {1, 4}}, {"Laser", {3}}}},
        {"a printer that is gone sends its pages to the main printer",
         {"Colour", "", "Laser"},
         3,
         {"Colour"},
         {{"", {0, 1}}, {"Laser", {2}}}},
        {"pages past the list are the main printer's", {"Colour"}, 2, {}, {{"Colour", {0}}, {"", {1}}}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TJobs jobs;
        for (const TPrintOutputs::TPrinterJob& job :
             TPrintOutputs::PrinterJobs(c.PagePrinters, c.Pages, "Main", c.Unavailable))
            jobs.emplace_back(job.Printer, job.Pages);
        EXPECT_EQ(jobs, c.Jobs);
    }
}

// A report's own printer gets its pages in a job of its own; the others,
// and the pages of a printer that cannot be set up, go to the main printer.
// PDF file printers stand in for the printers.
TEST(PELXPrintOutputs, EachPrinterPrintsItsOwnPagesOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TReportDocument doc;
    for (int i = 0; i < 4; ++i)
        doc.AddPage(i == 2 ? QSizeF(792, 612) : QSizeF(612, 792))
            .AddText(QRectF(72, 72, 400, 20), QStringLiteral("Page text %1").arg(i + 1), QFont("DejaVu Sans", 12));
    TPrintOutputs outputs;
    outputs.SetArchive(doc, {"", "Colour", "Colour", "Gone"});
    ASSERT_EQ(outputs.PagePrinters(), (QStringList{"", "Colour", "Colour", "Gone"}));
    QPrinter main(QPrinter::HighResolution);
    ASSERT_TRUE(SetUpPrinter(main, PdfFilePrinterName, QString(), -1, dir.filePath("main.pdf")));
    QStringList asked;
    outputs.PrintArchive(main, "Main", 1, [&](const QString& aName) -> std::unique_ptr<QPrinter> {
        asked << aName;
        if (aName != "Colour")
            return nullptr;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!SetUpPrinter(*printer, PdfFilePrinterName, QString(), -1, dir.filePath("colour.pdf")))
            return nullptr;
        return printer;
    });
    EXPECT_EQ(asked, (QStringList{"Colour", "Gone"})) << "each printer is set up once";
    const QString mainText = PdfText(dir.filePath("main.pdf"));
    const QString colourText = PdfText(dir.filePath("colour.pdf"));
    EXPECT_TRUE(mainText.contains("Page text 1")) << mainText.toStdString();
    EXPECT_TRUE(mainText.contains("Page text 4")) << mainText.toStdString();
    EXPECT_FALSE(mainText.contains("Page text 2")) << mainText.toStdString();
    EXPECT_EQ(mainText.count('\f'), 2) << mainText.toStdString();
    EXPECT_TRUE(colourText.contains("Page text 2")) << colourText.toStdString();
    EXPECT_TRUE(colourText.contains("Page text 3")) << colourText.toStdString();
    EXPECT_EQ(colourText.count('\f'), 2) << colourText.toStdString();
    // Each page keeps its own size on its printer.
    const QString sizes = PdfPageInfo(dir.filePath("colour.pdf"), 1, 2);
    EXPECT_TRUE(sizes.contains("Page    2 size:  792 x 612 pts")) << sizes.toStdString();

    // Pages appended to the job later go to the main printer.
    TReportDocument more;
    more.AddPage().AddText(QRectF(72, 72, 400, 20), "Appended", QFont("DejaVu Sans", 12));
    outputs.AppendArchive(more);
    EXPECT_EQ(outputs.PagePrinters(), (QStringList{"", "Colour", "Colour", "Gone", ""}));
    outputs.ResetArchive();
    EXPECT_TRUE(outputs.PagePrinters().isEmpty());
}

TEST(PELXPrintOutputs, AJobCollectsTheReportsInMemoryOrInATemporaryFile)
{
    for (const bool inFile : {false, true})
    {
        SCOPED_TRACE(inFile ? "in a file" : "in memory");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        TPrintOutputs outputs;
        outputs.SetCacheInFile(inFile);
        TReportDocument first;
        MakeDocument(first);
        first.AddBookmark("First", 0);
        TReportDocument second;
        second.AddPage(QSizeF(612, 792)).AddText(QRectF(72, 72, 400, 20), "Second report", QFont("DejaVu Sans", 12));
        second.AddBookmark("Second", 0);
        outputs.SetArchive(first);
        const QString file = outputs.ArchiveFileName();
        EXPECT_EQ(!file.isEmpty(), inFile);
        if (inFile)
        {
            EXPECT_TRUE(QFileInfo(file).fileName().startsWith("RPT")) << file.toStdString();
            EXPECT_TRUE(QFile::exists(file));
        }
        outputs.AppendArchive(second);
        outputs.RenderPdf("Job", "Carla Diaz", "PELX  Report", "");
        outputs.SavePdfFile(dir.filePath("job.pdf"));
        const QString text = PdfText(dir.filePath("job.pdf"));
        EXPECT_TRUE(text.indexOf("Page text 2") < text.indexOf("Second report")) << text.toStdString();
        QBuffer buffer;
        buffer.setData(outputs.Archive());
        buffer.open(QIODevice::ReadOnly);
        TReportDocument job;
        job.LoadFromStream(buffer);
        ASSERT_EQ(job.PageCount(), 3);
        ASSERT_EQ(job.Bookmarks().size(), 2u);
        EXPECT_EQ(job.Bookmarks()[1].Title, "Second");
        EXPECT_EQ(job.Bookmarks()[1].PageIndex, 2);
        // Dropping the archive deletes its file.
        outputs.ResetArchive();
        EXPECT_FALSE(outputs.HasArchive());
        EXPECT_TRUE(outputs.ArchiveFileName().isEmpty());
        if (inFile)
        {
            EXPECT_FALSE(QFile::exists(file));
        }
    }
}

}   // namespace
