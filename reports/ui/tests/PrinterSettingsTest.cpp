// A report's printer settings text and the "PDF File" printer.
#include "reports/ui/PrinterSettings.h"
#include "tests/support/QtPrinters.h"

#include <QPrinter>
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

}   // namespace
