// A report's printer settings text and the "PDF File" printer.
#include "reports/ui/PrinterSettings.h"
#include "core/NumberRoutines.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportObjects.h"
#include "reports/ui/PELXPrintGenerate.h"
#include "reports/ui/PELXPrintOutputs.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QStringList Printers = {"Office Laser", "PDF File"};

TEST(PrinterSettings, PaperNamesWithSeparatorsComeBackUnchanged)
{
    struct Case
    {
        QString Printer;
        QString Paper;
        int Orientation;
    };
    const Case cases[] = {
        {"Office Laser", "Letter", 0},
        {"Office Laser", "A4, 100% wide", 1},
        {"PDF File", "Legal+Tab %20 , ,", 0},
        {"PDF File", "Photo 4\"x6\"; glossy", 1},
    };
    for (const Case& c : cases)
    {
        const QString text = FormatPrinterSettings(c.Printer, c.Paper, c.Orientation);
        EXPECT_EQ(text.count(','), 2) << text.toStdString();
        int orientation = -1;
        QString paper;
        QString printer;
        EXPECT_TRUE(ParsePrinterSettings(text, orientation, paper, printer, Printers, "PDF File", "Letter"))
            << text.toStdString();
        EXPECT_EQ(printer, c.Printer);
        EXPECT_EQ(paper, c.Paper);
        EXPECT_EQ(orientation, c.Orientation);
    }
}

TEST(PrinterSettings, MalformedTextsGiveTheDefaultPrinterInLandscape)
{
    const char* texts[] = {
        "",                    // nothing
        ",A4,0",               // no printer
        "Office+Laser",        // no paper
        "Office+Laser,A4",     // no orientation separator
        "Office+Laser,,0",     // empty paper
        "Office+Laser,A4,2",   // orientation out of range
        "Office+Laser,A4,x",   // not a number
        "Gone+Printer,A4,0",   // not installed
    };
    for (const char* text : texts)
    {
        int orientation = 0;
        QString paper = "was";
        QString printer = "was";
        EXPECT_FALSE(ParsePrinterSettings(text, orientation, paper, printer, Printers, "PDF File", "Letter")) << text;
        EXPECT_EQ(printer, "PDF File") << text;
        EXPECT_EQ(paper, "Letter") << text;
        EXPECT_EQ(orientation, 1) << text;
    }
    // A missing orientation number means landscape.
    int orientation = 0;
    QString paper;
    QString printer;
    EXPECT_TRUE(ParsePrinterSettings("Office+Laser,A4,", orientation, paper, printer, Printers, "PDF File", "Letter"));
    EXPECT_EQ(orientation, 1);
}

TEST(PrinterSettings, ThePdfPrinterIsAlwaysListedAndPrintsToAFile)
{
    const QStringList names = ReportPrinterNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), "PDF File");
    EXPECT_FALSE(PrinterPaperNames("PDF File").isEmpty());
    EXPECT_TRUE(PrinterPaperNames("PDF File").contains("A4"));

    QPrinter printer;
    ASSERT_TRUE(LoadPrinterSettings(printer, FormatPrinterSettings("PDF File", "A4", 0), "/tmp/out.pdf"));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), "/tmp/out.pdf");
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_FALSE(LoadPrinterSettings(printer, "Gone,A4,0", "/tmp/out.pdf"));
}

TEST(PrinterSettings, DeviceSettingsComeBackFromTheirText)
{
    QPrinter printer;
    ASSERT_TRUE(SetUpPrinter(printer, "PDF File", QString(), -1, "/tmp/out.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setCopyCount(3);
    printer.setCollateCopies(false);
    printer.setColorMode(QPrinter::GrayScale);
    printer.setResolution(600);
    printer.setPaperSource(QPrinter::Manual);
    const QString text = SavePrinterDeviceSettings(printer);
    // One line, safe in a settings text.
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_FALSE(text.contains(','));

    QPrinter back;
    ASSERT_TRUE(LoadPrinterDeviceSettings(back, text));
    EXPECT_EQ(back.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(back.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(back.copyCount(), 3);
    EXPECT_FALSE(back.collateCopies());
    EXPECT_EQ(back.colorMode(), QPrinter::GrayScale);
    EXPECT_EQ(back.resolution(), 600);
    EXPECT_EQ(back.paperSource(), QPrinter::Manual);
    EXPECT_EQ(PrinterNameOf(back), "PDF File");
    // The text holds the printer's name.
    EXPECT_TRUE(DecodeINIValue(text).contains("Printer=PDF File")) << text.toStdString();
}

TEST(PrinterSettings, BadDeviceSettingsAreSkipped)
{
    QPrinter printer;
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setCopyCount(2);
    printer.setDuplex(QPrinter::DuplexNone);
    EXPECT_FALSE(LoadPrinterDeviceSettings(printer, QString()));
    const QString text = EncodeINIValue("Copies=x\nDuplex=9\nPaper=NoSuchPaper\nnonsense\n=1\nOrientation=7\n"
                                        "PaperPoints=-5x3\nResolution=0\nCollate=1");
    EXPECT_TRUE(LoadPrinterDeviceSettings(printer, text));
    EXPECT_EQ(printer.copyCount(), 2);
    EXPECT_EQ(printer.duplex(), QPrinter::DuplexNone);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_TRUE(printer.collateCopies());
}

TEST(PrinterSettings, ASettingsTextSetsTheSectionsPaperAndOrientationNotItsMargins)
{
    struct Case
    {
        const char* Settings;
        bool Fixed;
        bool Applied;
        double Width;   // of the page, inches
        double Height;
    };
    const Case cases[] = {
        {"PDF+File,A4,1", false, true, 11.69, 8.27},
        {"PDF+File,Legal,0", false, true, 8.5, 14},
        // A fixed orientation keeps the template's (portrait).
        {"PDF+File,A4,1", true, true, 8.27, 11.69},
        // Ignored: no text, a printer not installed, orientation 2.
        {"", false, false, 8.5, 11},
        {"Gone+Printer,A4,1", false, false, 8.5, 11},
        {"PDF+File,A4,2", false, false, 8.5, 11},
    };
    for (const Case& c : cases)
    {
        TppPrinterSetup setup;
        setup.MarginLeft = 0.3;
        setup.MarginTop = 0.4;
        setup.MarginRight = 0.5;
        setup.MarginBottom = 0.6;
        EXPECT_EQ(LoadPrinterSettings(setup, c.Settings, c.Fixed, {"PDF File"}), c.Applied) << c.Settings;
        EXPECT_NEAR(setup.PageWidth(), c.Width, 0.01) << c.Settings;
        EXPECT_NEAR(setup.PageHeight(), c.Height, 0.01) << c.Settings;
        EXPECT_EQ(setup.MarginLeft, 0.3);
        EXPECT_EQ(setup.MarginTop, 0.4);
        EXPECT_EQ(setup.MarginRight, 0.5);
        EXPECT_EQ(setup.MarginBottom, 0.6);
    }
}

// A report's own settings reach the generated pages: the page size read
// back from the PDF.
TEST(PrinterSettings, AReportsSettingsShapeItsGeneratedPages)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("Simple.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"version": 1, "report": {"name": "rptSimple", "units": "Inches",
        "page": {"paper": "Letter", "orientation": "Portrait",
                 "margins": {"left": 0.5, "top": 0.5, "right": 0.5, "bottom": 0.5}},
        "bands": [{"type": "Title", "name": "ttlSimple", "height": 1, "objects": [
            {"class": "TppLabel", "name": "lblHello", "caption": "Hello pages",
             "left": 0, "top": 0, "width": 3, "height": 0.3}]}]}})");
    file.close();

    struct Case
    {
        QString Settings;
        const char* PdfSize;   // pdfinfo's "Page size:"
    };
    const Case cases[] = {
        {"", "612 x 792"},
        {FormatPrinterSettings("PDF File", "A4", 1), "842 x 595"},
        {FormatPrinterSettings("PDF File", "Legal", 0), "612 x 1008"},
        {"Gone+Printer,A4,1", "612 x 792"},
    };
    for (const Case& c : cases)
    {
        TPrintGenerator generator(nullptr, folder.path());
        TReportDocument document;
        TPrintItem item;
        item.ReportID = "Simple.json";
        item.Source = trsFileReport;
        item.Caption = "Simple";
        item.PrinterSettings = c.Settings;
        ASSERT_TRUE(generator.Generate({item}, document));
        ASSERT_GE(document.PageCount(), 1);
        TPrintOutputs outputs;
        outputs.SetArchive(document);
        outputs.RenderPdf("Simple", "Tester", "Report", QString());
        const QString pdfPath = folder.filePath("simple.pdf");
        QFile pdf(pdfPath);
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write(outputs.Pdf());
        pdf.close();
        QProcess info;
        info.start("pdfinfo", {pdfPath});
        ASSERT_TRUE(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([0-9.]+ x [0-9.]+)").match(text);
        ASSERT_TRUE(size.hasMatch()) << text.toStdString();
        EXPECT_EQ(size.captured(1), c.PdfSize) << c.Settings.toStdString();
    }
}

}   // namespace
