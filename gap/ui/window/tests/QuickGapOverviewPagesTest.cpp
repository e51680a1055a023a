// The General Overview and Average Values pages in the Duruz Edi window:
// their tabs in the pages' order beside the Retirement Solutions, each
// page made when its tab is shown and filled from the window's case, and
// their reports enabled, prepared, drawn and printed through the window's
// print answers.
#include "QuickGapFixture.h"

#include "calculators/tests/CatalogueReportTestSupport.h"
#include "core/types/SysUtils.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/ui/pages/DBCalcAvgValues.h"
#include "gap/ui/pages/DBCalcGeneralOverview.h"
#include "gap/ui/pages/DBCalcSavingsAnalysis.h"
#include "platform/report/ReportGraphics.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the window with three of the program's own pages in place of the counting ones, and adds a
// reports database in a temporary folder, so that whole reports can be rendered and their text
// compared with the pages' values.
class QuickGapOverviewPages : public QuickGapTest
{
protected:
    void SetUp() override
    {
        QuickGapTest::SetUp();
        // A fatal failure in SetUp skips the test body but still runs TearDown, which therefore
        // has to cope with members not yet made.
        ASSERT_TRUE(FSupport.isValid());
        // The database is built and the support path set before the print module is made, so both
        // are in place when it starts.
        BuildReportsDatabase(ShippedReportsFolder(), FSupport.filePath(ReportsDBFileName));
        SetCommandLineArgs({"/SupportPath:" + FSupport.path()});
        FCatalogue = std::make_unique<TdmPELXPrint>();
        // Percentages of pay, stored before any window exists because Open is what loads the case.
        SetHousehold(u"Client_Need = 80, FirstRetireNeed = 80, BothRetireNeed = 80, LastSurvivorNeed = 70"_s);
    }
    void RegisterMorePages() override
    {
        // Registered first although its tab comes second, so the check of the tab captions proves
        // that page order decides, not registration.
        RegisterDBCalcSavingsAnalysis();
        RegisterDBCalcGeneralOverview();
        RegisterDBCalcAverageValues();
    }
    bool UseTestPages() const override { return false; }
    void TearDown() override
    {
        // Window before catalogue, then null so that the base class's delete does nothing.
        delete FWindow;
        FWindow = nullptr;
        FCatalogue.reset();
        QuickGapTest::TearDown();
    }

    // Declared before the catalogue and so destroyed after it: the folder outlives the module that
    // uses it.
    QTemporaryDir FSupport;
    std::unique_ptr<TdmPELXPrint> FCatalogue;
};

TEST_F(QuickGapOverviewPages, TheTabsFollowThePagesOrderAndEachPageShowsTheWindowsCase)
{
    TfrmQuickGap& w = Open();
    // The captions are all there although just the first page has been made; a tab does not need
    // its page.
    EXPECT_EQ(TabCaptions(), (QStringList{u"General Overview"_s, u"Retirement Solutions"_s, u"Average Values"_s}));
    w.pgcCalcPages()->setCurrentIndex(Tab(u"General Overview"_s));
    // Changing the tab does not finish the page at once, so the event loop has to run before
    // CurrentPage is read.
    Tick();
    auto* overview = dynamic_cast<TfrmDBCalcGeneralOverview*>(w.CurrentPage());
    ASSERT_NE(overview, nullptr);
    ASSERT_FALSE(overview->Values().Needs.empty());
    // The household's need is a percent of pay: the client's share first.
    const TRetireValuesTimePeriod& all = w.RetireCalcs().RetireValues().Averages();
    ASSERT_EQ(overview->Values().Needs.front().Caption, u"Client"_s);
    // Compared as text in whole currency units, the form in which the page keeps its rows.
    EXPECT_EQ(overview->Values().Needs.front().All, FormatCurrencyText(all.Need(csClient).ToDouble(), 0));
    EXPECT_FALSE(overview->ScreenRows().isEmpty());

    w.pgcCalcPages()->setCurrentIndex(Tab(u"Average Values"_s));
    Tick();
    auto* averages = dynamic_cast<TfrmDBCalcAverageValues*>(w.CurrentPage());
    ASSERT_NE(averages, nullptr);
    // Two yes-or-no answers must agree: no points together with a message, or points and no
    // message.
    EXPECT_EQ(averages->ChartValues().Points.empty(), !averages->ChartValues().Empty.isEmpty());
}

// The Average Values tab was not shown: its report waits for the page,
// which preparing a print makes.
TEST_F(QuickGapOverviewPages, TheirReportsAreEnabledDrawnAndPrintedThroughTheWindow)
{
    TfrmQuickGap& w = Open();
    ASSERT_EQ(Page<TfrmDBCalcAverageValues>(), nullptr);
    QString name;
    QStringList averagesReport{u"Gap_AvgValues"_s};
    EXPECT_EQ(w.GetEnableReport(u"PENSION"_s, QString(), name, averagesReport), treFalse);
    // Makes the pages whose tabs were not shown, which is what turns the averages report from off
    // to on.
    ASSERT_TRUE(w.PreparePrint());
    for (const char* property : {"Gap_GeneralValues", "Gap_AvgValues"})
    {
        QStringList properties{QString::fromLatin1(property)};
        EXPECT_EQ(w.GetEnableReport(u"PENSION"_s, QString(), name, properties), treTrue) << property;
    }
    // The data step comes after PreparePrint and before the graphics are asked for; the third
    // argument never cancels.
    w.BeforePrint(nullptr, {}, [] { return false; }, {});
    TPELXReportGraphics graphics;
    // Corner points are inclusive in QRect, so this one is 400 x 300, while the next gives width
    // and height, 600 x 360. The limit of 399 below lets both pass.
    graphics.Add(u"Gap_GeneralValues"_s, QRect(QPoint(0, 0), QPoint(399, 299)));
    graphics.Add(u"Gap_AvgValues"_s, QRect(0, 0, 600, 360));
    w.GetReportGraphics(graphics);
    for (int i = 0; i < graphics.Count(); ++i)
    {
        const TPELXReportGraphic& g = *graphics.Items(i);
        SCOPED_TRACE(g.ChartName().toStdString());
        const QImage& image = g.UseBitmap() ? g.Bitmap() : QImage();
        const bool drawn = g.UseBitmap() ? !image.isNull() && image.width() >= 399 : !g.Metafile().isNull();
        EXPECT_TRUE(drawn);
    }

    // The reports draw on the window's pipelines and on the data module's, so both lists are
    // joined before rendering.
    std::vector<TppDataPipeline*> pipelines = w.ReportPipelines();
    const std::vector<TppDataPipeline*> master = FDM->Reports().Pipelines();
    pipelines.insert(pipelines.end(), master.begin(), master.end());
    auto* overview = Page<TfrmDBCalcGeneralOverview>();
    ASSERT_NE(overview, nullptr) << "made for printing";
    const TCatalogueReport report = RenderCatalogueReport(*FCatalogue, 1455, pipelines, FSupport.path(), u"gap-window"_s);
    EXPECT_EQ(report.Faults, QStringList());
    // Runs of blanks and line breaks become one space, so a row can be matched as its cells joined
    // by single spaces.
    const QString text = report.Text.simplified();
    EXPECT_TRUE(text.contains(u"Retirement Gap: General Overview"_s)) << text.toStdString();
    const TGeneralOverviewRow& need = overview->Values().Needs.front();
    EXPECT_TRUE(text.contains(need.Caption + u' ' + need.First + u' ' + need.All)) << text.toStdString();
    const TCatalogueReport averages = RenderCatalogueReport(*FCatalogue, 1456, pipelines, FSupport.path(), u"gap-window"_s);
    EXPECT_EQ(averages.Faults, QStringList());
    EXPECT_TRUE(averages.Text.contains(u"Retirement Gap: Average Values"_s));
    auto* avg = Page<TfrmDBCalcAverageValues>();
    ASSERT_NE(avg, nullptr);
    for (const TAvgValuesPoint& p : avg->dmAvgValues().Chart().Points)
        EXPECT_TRUE(averages.Text.simplified().contains(p.Name + u' ' + FormatCurrencyText(p.Value, 0)))
            << p.Name.toStdString();
    // Last, once both reports have read the pages' data.
    w.AfterPrint(nullptr);
}

}   // namespace
