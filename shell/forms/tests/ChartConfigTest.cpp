#include "shell/forms/ChartConfig.h"
#include "DpiWidget.h"
#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/ui/Appearance.h"
#include "core/ui/ChartPictures.h"
#include "database/SetupReportsClass.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MainForm.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QTemporaryDir>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

// A main window with a chosen number of pixels per inch.
using TDpiWindow = TDpiWidget<QWidget>;

QColor FromTColor(TColor aColor)
{
    return TColorToQColor(static_cast<unsigned>(aColor));
}

// A chart as a window builds it: a value axis on the left, a category
// axis along the bottom, a right axis, then one series of every kind the
// look treats apart, each with marks.
struct TTestChart
{
    QChart* Chart = new QChart;
    TDpiWidget<QChartView> View{Chart};
    QValueAxis* Left = new QValueAxis;
    QBarCategoryAxis* Bottom = new QBarCategoryAxis;
    QValueAxis* Right = new QValueAxis;
    QLineSeries* Line = new QLineSeries;
    QPieSeries* Pie = new QPieSeries;
    QBarSeries* Bars = new QBarSeries;
    QHorizontalBarSeries* HBars = new QHorizontalBarSeries;
    QAreaSeries* Area = new QAreaSeries;
    QScatterSeries* Points = new QScatterSeries;

    TTestChart()
    {
        Chart->setTitle(QStringLiteral("Income"));
        Chart->setTitleFont(QFont(QStringLiteral("Serif"), 12, QFont::Bold));
        Left->setTitleText(QStringLiteral("Dollars"));
        Left->setTitleFont(QFont(QStringLiteral("Serif"), 10, QFont::Bold, true));
        Bottom->append({QStringLiteral("2030"), QStringLiteral("2031")});
        Chart->addAxis(Left, Qt::AlignLeft);
        Chart->addAxis(Bottom, Qt::AlignBottom);
        Chart->addAxis(Right, Qt::AlignRight);

        Line->append({{0, 1}, {1, 2}});
        Line->setPen(QPen(Qt::red, 2));
        Pie->append(QStringLiteral("Pension"), 3)->setBorderColor(Qt::green);
        Pie->append(QStringLiteral("Social Security"), 2);
        auto* set = new QBarSet(QStringLiteral("Gap"));
        *set << 1 << 2;
        set->setBorderColor(Qt::green);
        Bars->append(set);
        auto* hset = new QBarSet(QStringLiteral("Need"));
        *hset << 3 << 4;
        HBars->append(hset);
        auto* upper = new QLineSeries(Area);
        upper->append({{0, 4}, {1, 5}});
        Area->setUpperSeries(upper);
        Area->setPen(QPen(Qt::blue, 3));
        Points->append({{0, 2}, {1, 3}});
        Points->setBorderColor(Qt::green);
        for (QAbstractSeries* s : Series())
        {
            Chart->addSeries(s);
            if (s != Pie && s != HBars)
            {
                s->attachAxis(Left);
                s->attachAxis(Bottom);
            }
        }
        SetAllMarksColor(Qt::magenta);
    }

    QList<QAbstractSeries*> Series() const { return {Line, Pie, Bars, HBars, Area, Points}; }

    void SetAllMarksColor(const QColor& aColor)
    {
        Line->setPointLabelsColor(aColor);
        Area->setPointLabelsColor(aColor);
        Points->setPointLabelsColor(aColor);
        for (QPieSlice* slice : Pie->slices())
            slice->setLabelColor(aColor);
        Bars->barSets().first()->setLabelColor(aColor);
        HBars->barSets().first()->setLabelColor(aColor);
    }

    // The marks font size of a series (of every slice or bar set alike).
    static int MarksFontSize(QAbstractSeries* aSeries)
    {
        if (auto* pie = qobject_cast<QPieSeries*>(aSeries))
        {
            const int size = pie->slices().first()->labelFont().pointSize();
            for (QPieSlice* slice : pie->slices())
                if (slice->labelFont().pointSize() != size)
                    return -1;
            return size;
        }
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(aSeries))
            return bars->barSets().first()->labelFont().pointSize();
        if (auto* area = qobject_cast<QAreaSeries*>(aSeries))
            return area->pointLabelsFont().pointSize();
        return static_cast<QXYSeries*>(aSeries)->pointLabelsFont().pointSize();
    }
    static QColor MarksColor(QAbstractSeries* aSeries)
    {
        if (auto* pie = qobject_cast<QPieSeries*>(aSeries))
            return pie->slices().last()->labelColor();
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(aSeries))
            return bars->barSets().first()->labelColor();
        if (auto* area = qobject_cast<QAreaSeries*>(aSeries))
            return area->pointLabelsColor();
        return static_cast<QXYSeries*>(aSeries)->pointLabelsColor();
    }
};

class ChartConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FDir.path());
        SetCommandLineArgs({});
        FreeAppearance();
        FreeConfig();
        RegisterSetupClass("Reports", ConfigClassOf<TReportsSetup>());
        GetConfig()->LoadFromStream(nullptr);
        // A dark skin, so that screen colours differ from paper colours.
        GetSkinColorMgr()->SetSkinName(QStringLiteral("Office2016Dark"));
    }
    void TearDown() override
    {
        SetMainForm(nullptr);
        FreeConfig();
        FreeAppearance();
        SetRegistryFolderOverride(HKEY_CURRENT_USER, QString());
    }

    QTemporaryDir FDir;
};

TEST_F(ChartConfigTest, FontZoomFollowsTheChartsPixelsPerInchOnScreenOnly)
{
    struct Case
    {
        int Dpi;
        TChartColorType ColoredFor;
        int Zoom;
    };
    const Case cases[] = {{96, cctDisplay, 100}, {144, cctDisplay, 150}, {144, cctPrinting, 100}};
    for (const Case& c : cases)
    {
        TTestChart t;
        t.View.FDpi = c.Dpi;
        TChartConfig::ConfigChart(t.Chart, false);
        EXPECT_EQ(ChartFontZoom(t.Chart), c.Dpi * 100 / 96) << c.Dpi;
        TChartConfig::ConfigureChartColors(c.ColoredFor, t.Chart);
        EXPECT_EQ(ChartFontZoom(t.Chart), c.Zoom) << c.Dpi << " " << c.ColoredFor;
        // The zoom is in the fonts: the title was 12 points as designed.
        EXPECT_DOUBLE_EQ(t.Chart->titleFont().pointSizeF(), 12.0 * c.Zoom / 100) << c.Dpi << " " << c.ColoredFor;
        EXPECT_DOUBLE_EQ(t.Left->titleFont().pointSizeF(), 10.0 * c.Zoom / 100) << c.Dpi << " " << c.ColoredFor;
    }
}

TEST_F(ChartConfigTest, FontZoomGoesBackToTheDesignSizes)
{
    TTestChart t;
    t.View.FDpi = 144;
    TChartConfig::ConfigChartFontSize(t.Chart, true);
    TChartConfig::ConfigChartFontSize(t.Chart, true);   // again: no second scaling
    EXPECT_DOUBLE_EQ(t.Chart->titleFont().pointSizeF(), 18.0);
    TChartConfig::ConfigChartFontSize(t.Chart, false);
    EXPECT_EQ(ChartFontZoom(t.Chart), 100);
    EXPECT_DOUBLE_EQ(t.Chart->titleFont().pointSizeF(), 12.0);
    EXPECT_DOUBLE_EQ(t.Left->titleFont().pointSizeF(), 10.0);
}

TEST_F(ChartConfigTest, MarksFontFollowsTheMainWindowOnScreenAndIsNinePointsOnPaper)
{
    TDpiWindow main;
    struct Case
    {
        int MainDpi;   // 0: no main window
        TChartColorType ColoredFor;
        int Points;
    };
    // 144 / 96 = 1.5 rounds to 2; 120 / 96 = 1.25 rounds to 1; 240 / 96 =
    // 2.5 rounds (half to even) to 2.
    const Case cases[] = {
        {144, cctDisplay, 18}, {120, cctDisplay, 9}, {240, cctDisplay, 18}, {144, cctPrinting, 9}, {0, cctDisplay, 9}};
    for (const Case& c : cases)
    {
        main.FDpi = c.MainDpi;
        SetMainForm(c.MainDpi ? &main : nullptr);
        TTestChart t;
        TChartConfig::ConfigureChartColors(c.ColoredFor, t.Chart);
        for (QAbstractSeries* s : t.Series())
            EXPECT_EQ(TTestChart::MarksFontSize(s), c.Points) << c.MainDpi << " " << c.ColoredFor << " " << s->type();
    }
    // ConfigChart scales the marks too; unscaled they are 9 points.
    main.FDpi = 144;
    SetMainForm(&main);
    TTestChart t;
    TChartConfig::ConfigChart(t.Chart, false);
    EXPECT_EQ(TTestChart::MarksFontSize(t.Pie), 18);
    TChartConfig::ConfigMarks(t.Chart, false);
    for (QAbstractSeries* s : t.Series())
        EXPECT_EQ(TTestChart::MarksFontSize(s), TChartConfig::MarkFontSize1()) << s->type();
}

TEST_F(ChartConfigTest, TheDottedSilverGridRunsAlongTheValueAxis)
{
    struct Case
    {
        bool Swap;
        Qt::Alignment ValueSide;
    };
    const Case cases[] = {{false, Qt::AlignLeft}, {true, Qt::AlignBottom}};
    for (const Case& c : cases)
    {
        TTestChart t;
        t.Left->setGridLineVisible(true);
        t.Bottom->setGridLineVisible(true);
        t.Left->setMinorTickCount(3);
        TChartConfig::ConfigChart(t.Chart, c.Swap);
        QAbstractAxis* value = c.ValueSide == Qt::AlignLeft ? static_cast<QAbstractAxis*>(t.Left) : t.Bottom;
        QAbstractAxis* category = value == t.Left ? static_cast<QAbstractAxis*>(t.Bottom) : t.Left;
        EXPECT_TRUE(value->isGridLineVisible()) << c.Swap;
        EXPECT_EQ(value->gridLinePen().color(), QColor(0xC0, 0xC0, 0xC0)) << c.Swap;
        EXPECT_EQ(value->gridLinePen().style(), Qt::DotLine) << c.Swap;
        EXPECT_FALSE(category->isGridLineVisible()) << c.Swap;
        for (QAbstractAxis* axis : {value, category})
        {
            EXPECT_EQ(axis->linePen().width(), 1) << c.Swap;
            EXPECT_FALSE(axis->isMinorGridLineVisible()) << c.Swap;
            // Axis titles in plain "Segoe UI" (mapped), black.
            EXPECT_EQ(axis->titleFont().family(), MapFontFamily("Segoe UI")) << c.Swap;
            EXPECT_FALSE(axis->titleFont().italic()) << c.Swap;
            EXPECT_EQ(axis->titleBrush().color(), QColor(Qt::black)) << c.Swap;
        }
        EXPECT_EQ(t.Left->minorTickCount(), 0) << c.Swap;
        EXPECT_FALSE(t.Right->isVisible()) << c.Swap;
    }
}

// Money axes group thousands as US amounts are written; axes of years
// stay as they are.
TEST_F(ChartConfigTest, MoneyAxesReadAsDollarsWithThousandsSeparators)
{
    auto* chart = new QChart;
    QChartView view(chart);
    view.resize(800, 600);
    auto* money = new QValueAxis;
    money->setLabelFormat(QLatin1String(MoneyAxisLabelFormat));
    money->setRange(0, 1250000);
    money->setTickCount(6);
    auto* years = new QValueAxis;
    years->setLabelFormat(QStringLiteral("%d"));
    years->setRange(2026, 2046);
    years->setTickCount(3);
    chart->addAxis(money, Qt::AlignLeft);
    chart->addAxis(years, Qt::AlignBottom);
    auto* line = new QLineSeries;
    line->append(2026, 0);
    line->append(2046, 1250000);
    chart->addSeries(line);
    line->attachAxis(money);
    line->attachAxis(years);
    TChartConfig::ConfigChart(chart, false);
    view.show();
    QCoreApplication::processEvents();
    QStringList labels;
    for (QGraphicsItem* item : view.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            labels << text->toPlainText();
    EXPECT_TRUE(labels.contains(QStringLiteral("$1,250,000"))) << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("$250,000"))) << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("2036"))) << labels.join(u'|').toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("2,036"))) << labels.join(u'|').toStdString();
}

TEST_F(ChartConfigTest, ConfigChartGivesTheFlatLook)
{
    TTestChart t;
    t.Chart->setDropShadowEnabled(true);
    t.Chart->setAnimationOptions(QChart::AllAnimations);
    t.Chart->setPlotAreaBackgroundVisible(true);
    t.Chart->setBackgroundBrush(QBrush(Qt::yellow, Qt::Dense4Pattern));
    t.View.setRubberBand(QChartView::RectangleRubberBand);
    TChartConfig::ConfigChart(t.Chart, false);

    const QFont light = ProgramFont("Segoe UI Light", 0);
    EXPECT_EQ(t.Chart->titleFont().family(), light.family());
    EXPECT_EQ(t.Chart->titleFont().weight(), light.weight());
    EXPECT_EQ(t.Chart->titleBrush().color(), QColor(Qt::black));
    EXPECT_FALSE(t.Chart->isDropShadowEnabled());
    EXPECT_EQ(t.Chart->animationOptions(), QChart::NoAnimation);
    EXPECT_FALSE(t.Chart->isPlotAreaBackgroundVisible());
    EXPECT_EQ(t.Chart->backgroundBrush(), QBrush(Qt::white));
    EXPECT_EQ(t.View.rubberBand(), QChartView::NoRubberBand);

    QLegend* legend = t.Chart->legend();
    EXPECT_EQ(legend->font().family(), MapFontFamily("Segoe UI"));
    EXPECT_EQ(legend->markerShape(), QLegend::MarkerShapeRectangle);
    EXPECT_FALSE(legend->isBackgroundVisible());
    EXPECT_EQ(legend->pen().style(), Qt::NoPen);
}

TEST_F(ChartConfigTest, PrintingColoursThenRestoredShowsTheSkinAgain)
{
    const TSkinColorMgr* skin = GetSkinColorMgr();
    ASSERT_NE(skin->ContentColor(), QColor(Qt::white));
    const TReportDef paper = BuiltInReportDef(rdbDeepBlue);
    TTestChart t;
    TChartConfig::ConfigChart(t.Chart, false);

    struct Expected
    {
        QColor Background, Text, Titles, AxisTitles, Lines;
    };
    const Expected screen{skin->ContentColor(), skin->ContentTextColor(), skin->ContentTextColor(),
                          skin->ContentTextColor(), skin->GridLine()};
    const Expected printed{QColor(Qt::white), FromTColor(paper.CaptionFontColor), FromTColor(paper.TitleFontColor),
                           FromTColor(paper.SubHeaderFontColor), FromTColor(paper.VertLineColor)};
    auto expectColours = [&](const Expected& e, const char* aStep) {
        EXPECT_EQ(t.Chart->backgroundBrush().color(), e.Background) << aStep;
        EXPECT_EQ(t.Chart->titleBrush().color(), e.Titles) << aStep;
        EXPECT_EQ(t.Chart->legend()->labelColor(), e.Text) << aStep;
        for (QAbstractAxis* axis : t.Chart->axes())
        {
            EXPECT_EQ(axis->labelsColor(), e.Text) << aStep;
            EXPECT_EQ(axis->titleBrush().color(), e.AxisTitles) << aStep;
            EXPECT_EQ(axis->linePen().color(), e.Lines) << aStep;
        }
        // The value grid keeps its silver; the back wall stays hidden.
        EXPECT_EQ(t.Left->gridLinePen().color(), TChartConfig::GridColor()) << aStep;
        EXPECT_FALSE(t.Chart->isPlotAreaBackgroundVisible()) << aStep;
    };

    TChartConfig::ConfigureChartColors(cctDisplay, t.Chart);
    expectColours(screen, "screen");

    // The calling order of a report picture.
    TChartConfig::ConfigureChartColors(cctPrinting, t.Chart);
    expectColours(printed, "paper");
    QImage picture;
    PaintChartToGraphic(t.Chart, QRect(0, 0, 200, 120), picture, false);
    EXPECT_EQ(picture.size(), QSize(200, 120));
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::white));
    TChartConfig::ConfigChart(t.Chart, false);
    TChartConfig::ConfigureChartColors(cctDisplay, t.Chart);
    expectColours(screen, "restored");
}

TEST_F(ChartConfigTest, SeriesOutlinesAreGreyAndMarksBlack)
{
    TTestChart t;
    TChartConfig::ConfigChartSeries(cctDisplay, t.Chart);
    const QColor grey(0x80, 0x80, 0x80);
    for (QAbstractSeries* s : t.Series())
        EXPECT_EQ(TTestChart::MarksColor(s), QColor(Qt::black)) << s->type();
    for (QPieSlice* slice : t.Pie->slices())
        EXPECT_EQ(slice->borderColor(), grey);
    EXPECT_EQ(t.Bars->barSets().first()->borderColor(), grey);
    EXPECT_EQ(t.HBars->barSets().first()->borderColor(), grey);
    EXPECT_EQ(t.Area->pen().color(), grey);
    EXPECT_EQ(t.Area->pen().width(), 3);
    EXPECT_EQ(t.Points->borderColor(), QColor(Qt::black));
    // A line keeps its series colour.
    EXPECT_EQ(t.Line->pen().color(), QColor(Qt::red));

    // The target does not change the result.
    TTestChart p;
    TChartConfig::ConfigChartSeries(cctPrinting, p.Chart);
    EXPECT_EQ(p.Bars->barSets().first()->borderColor(), grey);
    EXPECT_EQ(TTestChart::MarksColor(p.Pie), QColor(Qt::black));
}

TEST_F(ChartConfigTest, FontColourAndFixedValues)
{
    EXPECT_EQ(TChartConfig::GetFontColor(cctPrinting), QColor(Qt::black));
    EXPECT_EQ(TChartConfig::GetFontColor(cctDisplay), GetSkinColorMgr()->ContentTextColor());
    EXPECT_NE(TChartConfig::GetFontColor(cctDisplay), QColor(Qt::black));
    EXPECT_EQ(TChartConfig::MarkFontSize1(), 9);
    EXPECT_EQ(TChartConfig::MarksBackColor(), QColor(0xD3, 0xE4, 0xEC));
    EXPECT_EQ(TChartConfig::MarkFontColor(), QColor(Qt::black));
}

TEST_F(ChartConfigTest, NoChartChangesNothing)
{
    EXPECT_NO_THROW(TChartConfig::ConfigChart(nullptr, false));
    EXPECT_NO_THROW(TChartConfig::ConfigureChartColors(cctPrinting, nullptr));
    EXPECT_NO_THROW(TChartConfig::ConfigMarks(static_cast<QChart*>(nullptr), true));
    EXPECT_EQ(ChartFontZoom(nullptr), 100);
}

}   // namespace
