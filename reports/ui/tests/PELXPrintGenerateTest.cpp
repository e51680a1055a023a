// One generation of the combined report: parent reports gather their
// children, margins cleared for reports printed to the paper's edges, the
// orientation of a section, and the calculators' chart pictures, read back
// from the PDF.
#include "PrintGenerateTestSupport.h"
#include "PrintTestSupport.h"

#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/IUi.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportObjects.h"
#include "platform/report/ReportPdf.h"
#include "reports/PELXPrintdm.h"
#include "reports/PrintRAPassThrough.h"
#include "reports/ReportsDatabase.h"
#include "reports/ReportsRegistration.h"
#include "reports/ui/PELXPrintGenerate.h"
#include "reports/ui/PELXPrintImages.h"
#include "reports/ui/PrinterSettings.h"
#include "tests/support/ScriptedUi.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A calculator that draws its charts as solid bitmaps and records the
// names it was asked for.
class TChartPrintable : public TTestPrintable
{
public:
    void GetReportGraphics(TPELXReportGraphics& aGraphics) override
    {
        for (TPELXReportGraphic* graphic : aGraphics)
        {
            Asked << graphic->ChartName();
            const QColor colour = Colours.value(graphic->ChartName());
            if (!colour.isValid())
                continue;
            // The rectangle runs from (0, 0) to (width, height).
            QImage image(qMax(1, graphic->Rect().right()), qMax(1, graphic->Rect().bottom()), QImage::Format_RGB32);
            image.fill(colour);
            graphic->AssignGraphic(image);
            Rects << graphic->Rect();
        }
    }
    bool GetHasLiveImages() override { return Live; }

    QHash<QString, QColor> Colours;
    QStringList Asked;
    QList<QRect> Rects;
    bool Live = false;
};

class PELXPrintGenerate : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FShared = new QTemporaryDir();
        const QString source = FShared->filePath("source");
        WriteTextFile(source + "/Reports.txt", CatalogueEntry(5000, "Retirement Section", true));
        WriteTextFile(source + "/templates/5000.json", ParentTemplate("Parent Title"));
        BuildReportsDatabase(source, FShared->filePath("db/KTWReports.FDB"));
    }
    static void TearDownTestSuite()
    {
        delete FShared;
        FShared = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(FCustom.isValid());
        FPreviousUi = SetUi(&FUi);
        FreeConfig();
        RegisterSettingsClasses(ReportsSettingsRegistrations());
        SetCommandLineArgs({"/SupportPath:" + FShared->filePath("db")});
        FCatalogue = std::make_unique<TdmPELXPrint>();
    }
    void TearDown() override
    {
        ClearDrawChartImage();
        FCatalogue.reset();
        SetCommandLineArgs({});
        FreeConfig();
        SetUi(FPreviousUi);
    }

    void WriteReport(const QString& aFile, const QByteArray& aJson) { WriteTextFile(FCustom.filePath(aFile), aJson); }

    static TPrintItem Item(const QString& aFile, const QString& aParent = QString(), bool aClear = false,
                           int aOrientation = -1)
    {
        TPrintItem item;
        item.ReportID = aFile;
        item.Source = trsFileReport;
        item.Caption = aFile;
        item.ParentReportID = aParent;
        item.ClearParentMargins = aClear;
        item.Orientation = aOrientation;
        return item;
    }

    // The generated document as a PDF file.
    QString Pdf(const TReportDocument& aDocument, const QString& aName = "out.pdf")
    {
        return SavePdf(ReportPdfBytes(aDocument), FCustom.filePath(aName));
    }

    // The left edge, in points, of the first text drawn with that text.
    static double TextLeft(const TReportDocument& aDocument, const QString& aText)
    {
        for (int p = 0; p < aDocument.PageCount(); ++p)
            for (const TReportDrawOp& op : aDocument.Page(p).Ops())
                if (op.Kind == TReportDrawKind::Text && op.Text == aText)
                    return op.Rect.left();
        return -1;
    }

    static QTemporaryDir* FShared;
    QTemporaryDir FCustom;
    TScriptedUi FUi;
    IUi* FPreviousUi = nullptr;
    std::unique_ptr<TdmPELXPrint> FCatalogue;
};

QTemporaryDir* PELXPrintGenerate::FShared = nullptr;

TEST_F(PELXPrintGenerate, ChildrenOfAParentPrintTogetherInsideTheParentsSection)
{
    WriteReport("alpha.json", LabelTemplate("Alpha Report"));
    WriteReport("one.json", LabelTemplate("Child One"));
    WriteReport("omega.json", LabelTemplate("Omega Report"));
    WriteReport("two.json", LabelTemplate("Child Two"));
    TPrintGenerator generator(FCatalogue.get(), FCustom.path());
    TReportDocument document;
    ASSERT_TRUE(generator.Generate(
        {Item("alpha.json"), Item("one.json", "5000"), Item("omega.json"), Item("two.json", "5000")}, document));
    const QString text = PdfFileText(Pdf(document)).simplified();
    // The parent's section stands where its first child was; the second
    // child joins it there, ahead of the report listed between them.
    const QStringList order{"Alpha Report", "Parent Title", "Child One", "Child Two", "Omega Report"};
    int at = -1;
    for (const QString& word : order)
    {
        const int next = text.indexOf(word);
        ASSERT_GT(next, at) << word.toStdString() << " out of order in: " << text.toStdString();
        at = next;
    }
    EXPECT_EQ(text.count("Parent Title"), 1) << "one section per parent";

    // A parent that is not in the catalogue names itself.
    TReportDocument other;
    try
    {
        generator.Generate({Item("one.json", "5999")}, other);
        FAIL() << "no error for a missing parent";
    }
    catch (const EPrintGenerateError& e)
    {
        EXPECT_TRUE(e.Message().contains("5999")) << e.Message().toStdString();
    }
    EXPECT_EQ(other.PageCount(), 0);
}

// Each page knows the report it came from, so that a report with a
// printer of its own goes there and the rest to the main printer.
TEST_F(PELXPrintGenerate, EachPageGoesToThePrinterOfItsOwnReport)
{
    WriteReport("alpha.json", LabelTemplate("Alpha Report"));
    WriteReport("one.json", LabelTemplate("Child One"));
    WriteReport("omega.json", LabelTemplate("Omega Report"));
    WriteReport("two.json", LabelTemplate("Child Two"));
    std::vector<TPrintItem> items{Item("alpha.json"), Item("one.json", "5000"), Item("omega.json"),
                                  Item("two.json", "5000")};
    items[1].PrinterSettings = FormatPrinterSettings("Office Laser", "Letter", 0);
    items[2].PrinterSettings = FormatPrinterSettings(PdfFilePrinterName, "Legal", 1);
    // A printer no longer installed, and a text with orientation 2: the
    // main printer.
    items[3].PrinterSettings = FormatPrinterSettings("Gone Printer", "Letter", 1);
    items[0].PrinterSettings = FormatPrinterSettings("Office Laser", "Letter", 1).replace(",1", ",2");
    TPrintGenerator generator(FCatalogue.get(), FCustom.path());
    TReportDocument document;
    ASSERT_TRUE(generator.Generate(items, document));
    ASSERT_EQ(generator.PageItems().size(), std::size_t(document.PageCount()));
    const QStringList printers = PagePrinters(items, generator.PageItems(), {"Office Laser", PdfFilePrinterName});
    ASSERT_EQ(printers.size(), document.PageCount());
    auto printerOf = [&](const QString& aText) {
        for (int p = 0; p < document.PageCount(); ++p)
            for (const TReportDrawOp& op : document.Page(p).Ops())
                if (op.Kind == TReportDrawKind::Text && op.Text == aText)
                    return printers[p];
        return QStringLiteral("(not printed)");
    };
    EXPECT_EQ(printerOf("Alpha Report"), "");
    EXPECT_EQ(printerOf("Child One"), "Office Laser");
    EXPECT_EQ(printerOf("Omega Report"), PdfFilePrinterName);
    EXPECT_EQ(printerOf("Child Two"), "");
    // The parent's own page belongs to no report of the list.
    EXPECT_EQ(printerOf("Parent Title"), "");
    // The report's own paper and orientation are its page's.
    for (int p = 0; p < document.PageCount(); ++p)
    {
        if (printers[p] == PdfFilePrinterName)
            EXPECT_EQ(document.Page(p).Size(), QSizeF(1008, 612));
    }
}

TEST_F(PELXPrintGenerate, ClearParentMarginsMovesTheMainMarginsIntoTheOtherReports)
{
    // Both templates have half-inch margins; the main margins are a
    // quarter inch.
    WriteReport("edge.json", LabelTemplate("Edge Page", "Portrait", 0.5));
    WriteReport("body.json", LabelTemplate("Body Page", "Portrait", 0.5));
    TPrintGenerator generator(FCatalogue.get(), FCustom.path());
    struct TCase
    {
        const char* Name;
        bool EdgeClears;
        bool Standalone;
        double EdgeLeft;   // points
        double BodyLeft;
    };
    const TCase cases[] = {
        {"no report clears", false, false, 36, 36},
        {"the edge page clears: the body page gets the main margin too", true, false, 36, 54},
        {"a stand-alone report that clears prints at the paper's edge", true, true, 0, -1},
        {"a stand-alone report that does not clear keeps its margins", false, true, 36, -1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TReportDocument document;
        if (c.Standalone)
            ASSERT_TRUE(generator.GenerateStandalone(Item("edge.json", {}, c.EdgeClears), document));
        else
            ASSERT_TRUE(generator.Generate({Item("edge.json", {}, c.EdgeClears), Item("body.json")}, document));
        EXPECT_NEAR(TextLeft(document, "Edge Page"), c.EdgeLeft, 0.01);
        EXPECT_NEAR(TextLeft(document, "Body Page"), c.BodyLeft, 0.01);
    }
}

TEST_F(PELXPrintGenerate, EachSectionKeepsTheOrientationItWasGiven)
{
    WriteReport("portrait.json", LabelTemplate("Portrait Page", "Portrait"));
    WriteReport("landscape.json", LabelTemplate("Landscape Page", "Landscape"));
    TPrintGenerator generator(FCatalogue.get(), FCustom.path());
    TReportDocument document;
    ASSERT_TRUE(generator.Generate({Item("portrait.json", {}, false, 1), Item("landscape.json"),
                                    Item("landscape.json", {}, false, 0), Item("portrait.json")},
                                   document));
    EXPECT_EQ(PdfPageSizes(Pdf(document)), (QStringList{"792 x 612", "792 x 612", "612 x 792", "612 x 792"}));
}

TEST_F(PELXPrintGenerate, ThePageBackgroundShowsThroughSmallTextsOnWhite)
{
    // Two opaque white labels: a small one (made transparent) and a
    // heading of 14 points (kept opaque).
    const QString labels = R"({"class": "TppLabel", "name": "lblSmall", "left": 0, "top": 0.5, "width": 3,)"
                           R"( "height": 0.3, "caption": "Small", "transparent": false, "font": {"size": 10}},)"
                           R"( {"class": "TppLabel", "name": "lblBig", "left": 0, "top": 1, "width": 3,)"
                           R"( "height": 0.3, "caption": "Big", "transparent": false, "font": {"size": 14}})";
    WriteReport("styled.json", LabelTemplate("Styled Page", "Portrait", 0.5, labels));
    WriteReport("wide.json", LabelTemplate("Wide Page", "Landscape"));
    auto backgrounds = [](const TReportDocument& aDocument, int aPage) {
        int n = 0;
        for (const TReportDrawOp& op : aDocument.Page(aPage).Ops())
            n += op.Kind == TReportDrawKind::Image;
        return n;
    };
    auto fills = [](const TReportDocument& aDocument) {
        int n = 0;
        for (const TReportDrawOp& op : aDocument.Page(0).Ops())
            n += op.Kind == TReportDrawKind::Rectangle && op.Brush.style() != Qt::NoBrush;
        return n;
    };
    TPrintGenerator generator(FCatalogue.get(), FCustom.path());
    TReportDocument plain;
    ASSERT_TRUE(generator.Generate({Item("styled.json"), Item("wide.json")}, plain));
    ASSERT_EQ(plain.PageCount(), 2);
    EXPECT_EQ(backgrounds(plain, 0), 0);
    EXPECT_EQ(fills(plain), 2);

    QImage style(96, 48, QImage::Format_RGB32);
    style.fill(QColor(230, 240, 250));
    generator.PageStyle = style;
    TReportDocument styled;
    ASSERT_TRUE(generator.Generate({Item("styled.json"), Item("wide.json")}, styled));
    ASSERT_EQ(styled.PageCount(), 2);
    EXPECT_EQ(backgrounds(styled, 0), 1);
    EXPECT_EQ(backgrounds(styled, 1), 1);
    EXPECT_EQ(fills(styled), 1) << "only the heading keeps its white background";
    // Centred on the paper: one inch by half an inch.
    for (int page = 0; page < 2; ++page)
        for (const TReportDrawOp& op : styled.Page(page).Ops())
            if (op.Kind == TReportDrawKind::Image)
            {
                const QSizeF paper = styled.Page(page).Size();
                EXPECT_NEAR(op.Rect.center().x(), paper.width() / 2, 0.5);
                EXPECT_NEAR(op.Rect.center().y(), paper.height() / 2, 0.5);
                EXPECT_NEAR(op.Rect.width(), 72, 0.5);
            }
}

TEST(PrintImageNames, ChartNamesDropTheBitmapMarkAndCopyNumbers)
{
    struct TCase
    {
        const char* Image;
        const char* Chart;
        bool Bitmap;
        bool Live;
        bool Static;
    };
    const TCase cases[] = {
        {"chrtIncome", "chrtIncome", false, false, false},
        {"chrtIncome_B", "chrtIncome", true, false, false},
        {"chrtIncome_2", "chrtIncome", false, false, false},
        {"chrtIncome_B_12", "chrtIncome", true, false, false},
        {"chrtIncome_Pie", "chrtIncome_Pie", false, false, false},
        {"chrtIncome_b", "chrtIncome_b", false, false, false},
        {"imgLiveMap", "imgLiveMap", false, true, false},
        {"IMGLIVEMap", "IMGLIVEMap", false, true, false},
        {"imageLogo", "imageLogo", false, false, true},
        {"ImageLogo_B", "ImageLogo", true, false, true},
        {"chrtCoverArt", "chrtCoverArt", false, false, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Image);
        bool bitmap = !c.Bitmap;
        EXPECT_EQ(ReportGraphicName(c.Image, bitmap), c.Chart);
        EXPECT_EQ(bitmap, c.Bitmap);
        EXPECT_EQ(IsLiveImageName(c.Image), c.Live);
        EXPECT_EQ(IsStaticImageName(c.Image), c.Static);
    }
}

TEST_F(PELXPrintGenerate, TheCalculatorsChartAppearsInThePdf)
{
    const QString images = R"({"class": "TppDrawImage", "name": "chrtIncome_B_1", "left": 0, "top": 0.5,)"
                           R"( "width": 2, "height": 1},)"
                           R"( {"class": "TppDrawImage", "name": "imageLogo", "left": 2.5, "top": 0.5,)"
                           R"( "width": 1, "height": 1},)"
                           R"( {"class": "TppDrawImage", "name": "imgLiveMap", "left": 4, "top": 0.5,)"
                           R"( "width": 1, "height": 1})";
    WriteReport("chart.json", LabelTemplate("Income Chart", "Portrait", 0.5, images));
    struct TCase
    {
        const char* Name;
        bool Live;
        int Images;
    };
    const TCase cases[] = {
        {"charts only", false, 1},
        {"charts and live images", true, 2},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TChartPrintable calculator;
        // The calculator would draw all three; only the chart and, with
        // live images, the live image may reach the page.
        calculator.Colours = {{"chrtIncome", Qt::red}, {"imageLogo", Qt::green}, {"imgLiveMap", Qt::blue}};
        calculator.Live = c.Live;
        TPrintImages printImages;
        printImages.Calculators = {&calculator};
        TPrintGenerator generator(FCatalogue.get(), FCustom.path());
        generator.OnGetReportGraphics = [&](TPELXReportGraphics& aGraphics) {
            printImages.UpdateReportGraphics(aGraphics);
        };
        TReportDocument document;
        ASSERT_TRUE(generator.Generate({Item("chart.json")}, document));
        EXPECT_TRUE(calculator.Asked.contains("chrtIncome")) << calculator.Asked.join(',').toStdString();
        EXPECT_FALSE(calculator.Asked.contains("imageLogo")) << calculator.Asked.join(',').toStdString();
        EXPECT_FALSE(calculator.Asked.contains("chrtIncome_B_1"));
        ASSERT_FALSE(calculator.Rects.isEmpty());
        // Two inches by one at 96 pixels an inch.
        EXPECT_EQ(calculator.Rects.first(), RectFromEdges(0, 0, 192, 96));
        EXPECT_EQ(PdfImageCount(Pdf(document)), c.Images);
    }
}

// A calculator that draws a red bar on white, keeping or refusing
// transparency.
class TBarPrintable : public TTestPrintable
{
public:
    void GetReportGraphics(TPELXReportGraphics& aGraphics) override
    {
        if (TPELXReportGraphic* graphic = aGraphics.ByName("chrtBar"))
        {
            QImage image(20, 10, QImage::Format_RGB32);
            image.fill(Qt::white);
            for (int x = 0; x < 10; ++x)
                image.setPixelColor(x, 5, Qt::red);
            graphic->AssignGraphic(image);
            graphic->SetAllowTransparent(AllowTransparent);
        }
    }
    bool AllowTransparent = true;
};

TEST(PrintImages, AChartBitmapShowsThePageThroughItsWhiteUnlessItMustStayOpaque)
{
    for (const bool allow : {true, false})
    {
        SCOPED_TRACE(allow ? "transparent" : "opaque");
        TBarPrintable calculator;
        calculator.AllowTransparent = allow;
        TPrintImages images;
        images.Calculators = {&calculator};
        TPELXReportGraphics graphics;
        graphics.Add("chrtBar_B", RectFromEdges(0, 0, 20, 10));
        images.UpdateReportGraphics(graphics);
        const QImage& bitmap = graphics[0]->Bitmap();
        ASSERT_FALSE(bitmap.isNull());
        EXPECT_EQ(graphics[0]->ChartName(), "chrtBar_B") << "the component's name is given back";
        EXPECT_EQ(bitmap.pixelColor(0, 0).alpha(), allow ? 0 : 255);
        EXPECT_EQ(bitmap.pixelColor(3, 5), QColor(Qt::red));
    }
}

// A calculator that hands the same picture for every page.
class TSamePicturePrintable : public TTestPrintable
{
public:
    void GetReportGraphics(TPELXReportGraphics& aGraphics) override
    {
        if (TPELXReportGraphic* graphic = aGraphics.ByName("chrtBar"))
            graphic->AssignGraphic(Picture);
    }
    QImage Picture;
};

TEST(PrintImages, PagesGivenTheSamePictureShareOneConvertedImage)
{
    TSamePicturePrintable calculator;
    calculator.Picture = QImage(20, 10, QImage::Format_ARGB32);
    calculator.Picture.fill(Qt::white);
    TPrintImages images;
    images.Calculators = {&calculator};
    auto pageImage = [&] {
        TPELXReportGraphics graphics;
        graphics.Add("chrtBar_B", RectFromEdges(0, 0, 20, 10));
        images.UpdateReportGraphics(graphics);
        return graphics[0]->Bitmap();
    };
    const QImage first = pageImage();
    const QImage second = pageImage();
    ASSERT_FALSE(first.isNull());
    // One image for both pages: the document stores it once.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(first.pixelColor(0, 0).alpha(), 0);
    // A picture drawn anew is converted anew.
    calculator.Picture.setPixelColor(0, 0, Qt::red);
    const QImage third = pageImage();
    EXPECT_NE(third.cacheKey(), first.cacheKey());
    EXPECT_EQ(third.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(PELXPrintGenerate, TheTemplateFunctionsChartDrawerFillsTheDrawImage)
{
    TChartPrintable calculator;
    calculator.Colours = {{"chrtPie", Qt::red}};
    TPrintImages printImages;
    printImages.Calculators = {&calculator};
    TppReport report;
    auto* image = report.AddBand(btDetail)->Add<TppDrawImage>("imgPie");
    image->SetWidth(1.5);
    image->SetHeight(1);
    image->SetUseBitmap(false);
    SetDrawChartImage(printImages.Drawer());
    UpdateChartImage("chrtPie_B", image);
    ASSERT_TRUE(image->UseBitmap()) << "the \"_B\" asks for a bitmap";
    EXPECT_EQ(image->Picture().size(), QSize(144, 96));
    EXPECT_EQ(image->Picture().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(calculator.Asked, QStringList{"chrtPie"});

    // Without the drawer registered nothing is drawn.
    ClearDrawChartImage();
    TppDrawImage* other = report.DetailBand()->Add<TppDrawImage>("imgOther");
    UpdateChartImage("chrtPie_B", other);
    EXPECT_TRUE(other->Picture().isNull());
}

}   // namespace
