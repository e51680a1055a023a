// The outputs made from one archive stream: the PDF, its file, the "/PDF"
// copies and the printer.
#include "reports/ui/PELXPrintOutputs.h"
#include "platform/report/ReportDisplayList.h"
#include "reports/ui/PrinterSettings.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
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
    outputs.RenderPdf("QOR report for Ann Lee", "Carla Diaz", "QOR  Report", "Client Data");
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
    QProcess info;
    info.start("pdfinfo", {"-f", "1", "-l", "4", dir.filePath("printed.pdf")});
    info.waitForFinished(30000);
    const QString pages = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(pages.contains("Pages:           4")) << pages.toStdString();
    EXPECT_TRUE(pages.contains("Page    2 size:  792 x 612 pts")) << pages.toStdString();
}

}   // namespace
