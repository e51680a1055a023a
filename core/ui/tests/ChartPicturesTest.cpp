#include "core/ui/ChartPictures.h"

#include "core/types/Exception.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPicture>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

TEST(PngResources, LoadPngResource)
{
    QPixmap bitmap(9, 9);
    LoadPngResource(bitmap, "TEST_SQUARE");
    ASSERT_EQ(bitmap.size(), QSize(4, 4));
    const QImage image = bitmap.toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(255, 0, 255));

    for (const char* missing : {"NO_SUCH_PICTURE", ""})
    {
        QPixmap other(9, 9);
        LoadPngResource(other, missing);
        EXPECT_TRUE(other.isNull());
        EXPECT_EQ(other.size(), QSize(0, 0));
    }
}

TEST(PngResources, ImageListSizesAndMasks)
{
    TImageList list(6, 6);
    EXPECT_EQ(AddPngResourceToImageList(list, "TEST_SQUARE"), 0);
    EXPECT_EQ(AddPngResourceToImageList(list, "NO_SUCH_PICTURE"), 1);
    ASSERT_EQ(list.Count(), 2);

    const QImage first = list.Image(0).toImage();
    ASSERT_EQ(first.size(), QSize(6, 6));
    EXPECT_EQ(first.pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(first.pixelColor(3, 1).alpha(), 0);   // fuchsia is the mask
    EXPECT_EQ(first.pixelColor(5, 5).alpha(), 0);   // added room
    const QImage second = list.Image(1).toImage();
    EXPECT_EQ(second.size(), QSize(6, 6));
    EXPECT_EQ(second.pixelColor(0, 0).alpha(), 0);

    TImageList small(2, 2);
    AddPngResourceToImageList(small, "TEST_SQUARE");
    const QImage cut = small.Image(0).toImage();
    EXPECT_EQ(cut.size(), QSize(2, 2));
    EXPECT_EQ(cut.pixelColor(1, 1), QColor(255, 0, 0));

    EXPECT_THROW(list.Image(2), EListError);
    EXPECT_THROW(list.Image(-1), EListError);
}

TEST(Colors, BlendColor)
{
    struct Case
    {
        QColor a;
        QColor b;
        double f;
        QColor expected;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 0.5, QColor(128, 128, 128)},
        {QColor(0, 0, 0), QColor(1, 3, 5), 0.5, QColor(0, 2, 2)},   // halves round to even
        {QColor(200, 100, 50), QColor(100, 200, 50), 0.25, QColor(175, 125, 50)},
        {QColor(10, 20, 30), QColor(200, 100, 0), 0.0, QColor(10, 20, 30)},
        {QColor(10, 20, 30), QColor(200, 100, 0), 1.0, QColor(200, 100, 0)},
        {QColor(100, 100, 100), QColor(200, 0, 100), 3.0, QColor(255, 0, 100)},   // limited
        {QColor(), Qt::white, 0.5, QColor(128, 128, 128)},                        // no colour counts as black
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendColor(c.a, c.b, c.f), c.expected) << c.expected.name().toStdString();
}

TEST(Colors, FillColorGradientStepsByLastPlusOne)
{
    QList<QColor> values;
    FillColorGradient(QColor(0, 0, 0), QColor(255, 0, 100), values, 4);
    ASSERT_EQ(values.size(), 5);
    const QList<QColor> expected{QColor(0, 0, 0), QColor(51, 0, 20), QColor(102, 0, 40), QColor(153, 0, 60),
                                 QColor(255, 0, 100)};
    EXPECT_EQ(values, expected);

    QList<QColor> falling(3, Qt::green);
    FillColorGradient(QColor(200, 200, 200), QColor(0, 100, 200), falling, 2);
    EXPECT_EQ(falling, (QList<QColor>{QColor(200, 200, 200), QColor(133, 167, 200), QColor(0, 100, 200)}));

    QList<QColor> one;
    FillColorGradient(Qt::red, Qt::blue, one, 0);
    EXPECT_EQ(one, QList<QColor>{QColor(Qt::blue)});
    QList<QColor> none;
    FillColorGradient(Qt::red, Qt::blue, none, -1);
    EXPECT_TRUE(none.isEmpty());
}

class WrapTextTest : public ::testing::Test
{
protected:
    QFont FFont{"DejaVu Sans", 10};
    QFontMetrics FMetrics{FFont};
    int Width(const QString& s) const { return FMetrics.horizontalAdvance(s); }
    QString Wrap(const QString& aText, int aMax, const QString& aBreaks = " -") const
    {
        QString result = "stale";
        WrapTextToWidth(FMetrics, aText, "|", result, aMax, aBreaks);
        return result;
    }
};

TEST_F(WrapTextTest, FittingTextOrNoWidthStaysAsItIs)
{
    const QString text = "Monthly income in dollars";
    EXPECT_EQ(Wrap(text, Width(text)), text);
    EXPECT_EQ(Wrap(text, 0), text);
    EXPECT_EQ(Wrap(text, -5), text);
}

TEST_F(WrapTextTest, BreaksAtBlanksAndHyphens)
{
    struct Case
    {
        const char* text;
        const char* fits;
        const char* expected;
    };
    const Case cases[] = {
        {"Monthly income in dollars", "Monthly income", "Monthly income|in dollars"},
        {"Monthly income in dollars", "Monthly", "Monthly|income|in|dollars"},
        {"after-tax income", "after-tax", "after-tax|income"},
        {"after-tax income", "after-", "after-|tax|income"},
        {"Unbreakable", "Unbr", "Unbreakable"},
        {"aa Unbreakable bb", "aa", "aa|Unbreakable|bb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrap(c.text, Width(c.fits) + 1), c.expected) << c.text << " / " << c.fits;
}

TEST_F(WrapTextTest, LinesStayNarrowerThanTheWidth)
{
    const QString text = "Projected retirement income before and after taxes per month in today's dollars";
    for (int max : {40, 80, 120, 200})
    {
        const QStringList lines = Wrap(text, max).split('|');
        for (const QString& line : lines)
        {
            if (line.contains(' '))
            {
                EXPECT_LT(Width(line), max) << line.toStdString();
            }
        }
        EXPECT_EQ(lines.join(' '), text);
    }
}

class ChartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FChart = new QChart;
        auto* series = new QLineSeries;
        for (int i = 0; i < 10; ++i)
            series->append(i, i * i);
        FChart->addSeries(series);
        FAxisX = new QValueAxis;
        FAxisY = new QValueAxis;
        FAxisY->setTitleText("Monthly income\r\nbefore  and after taxes in dollars");
        FChart->addAxis(FAxisX, Qt::AlignBottom);
        FChart->addAxis(FAxisY, Qt::AlignLeft);
        series->attachAxis(FAxisX);
        series->attachAxis(FAxisY);
        series->setPen(QPen(Qt::blue, 3));
        FChart->setBackgroundBrush(QBrush(QColor(10, 200, 10)));
        FChart->setBackgroundPen(QPen(Qt::red, 2));
        FChart->setDropShadowEnabled(true);
        FChart->setBackgroundRoundness(7);
        FChart->resize(400, 300);
    }
    void TearDown() override { delete FChart; }

    QChart* FChart = nullptr;
    QValueAxis* FAxisX = nullptr;
    QValueAxis* FAxisY = nullptr;
};

TEST_F(ChartTest, WrapLeftAxisTitle)
{
    FChart->legend()->setAlignment(Qt::AlignRight);
    WrapChartLeftAxisTitle(FChart, 120);
    const QString title = FAxisY->titleText();
    const QStringList lines = title.split("<br>");
    ASSERT_GT(lines.size(), 1);
    const QFontMetrics metrics(FAxisY->titleFont());
    for (const QString& line : lines)
        EXPECT_LT(metrics.horizontalAdvance(line), 108) << line.toStdString();   // 0.9 of the height
    EXPECT_EQ(lines.join(' '), "Monthly income before and after taxes in dollars");
    const int expectedLeft = lines.size() * metrics.height() + 5;
    EXPECT_NEAR(FChart->margins().left(), expectedLeft, 400 / 100.0);

    // Wrapping again for more room joins the lines up again.
    WrapChartLeftAxisTitle(FChart, 2000);
    EXPECT_EQ(FAxisY->titleText(), "Monthly income before and after taxes in dollars");
}

TEST_F(ChartTest, LegendAtBottomLeavesThePlotAreaShare)
{
    FChart->legend()->setVisible(true);
    FChart->legend()->setAlignment(Qt::AlignBottom);
    QImage image;
    PaintChartToGraphic(FChart, QRect(0, 0, 400, 300), image, false);   // lays the chart out
    const QString text = "Monthly income before and after taxes in dollars";
    const double share = FChart->plotArea().height() / FChart->size().height();
    ASSERT_LT(share, 0.9);
    WrapChartLeftAxisTitle(FChart, 300);
    const int available = static_cast<int>(std::lround(300 * share));
    QString expected;
    WrapTextToWidth(QFontMetrics(FAxisY->titleFont()), text, "<br>", expected, available, " -");
    EXPECT_EQ(FAxisY->titleText(), expected);
}

TEST_F(ChartTest, PaintIntoBitmapOnWhite)
{
    QImage image;
    PaintChartToGraphic(FChart, QRect(0, 0, 320, 200), image, false);
    ASSERT_EQ(image.size(), QSize(320, 200));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    bool seriesDrawn = false;
    for (int y = 0; y < image.height() && !seriesDrawn; ++y)
        for (int x = 0; x < image.width() && !seriesDrawn; ++x)
        {
            const QColor c = image.pixelColor(x, y);
            seriesDrawn = c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    EXPECT_TRUE(seriesDrawn);

    // The chart's own look and size are back.
    EXPECT_EQ(FChart->backgroundBrush().color(), QColor(10, 200, 10));
    EXPECT_EQ(FChart->backgroundPen().color(), QColor(Qt::red));
    EXPECT_TRUE(FChart->isDropShadowEnabled());
    EXPECT_EQ(FChart->backgroundRoundness(), 7);
    EXPECT_EQ(FChart->size(), QSizeF(400, 300));
    EXPECT_EQ(FChart->scene(), nullptr);
}

TEST_F(ChartTest, TransparentRecordedPictureLeavesTheBackgroundOut)
{
    for (bool transparent : {true, false})
    {
        QPicture picture;
        PaintChartToGraphic(FChart, QRect(10, 20, 300, 200), picture, transparent);
        ASSERT_FALSE(picture.isNull());
        // Reports scale a picture by its bounds: they are the target's, also
        // in the picture's data, which a report's page keeps.
        EXPECT_EQ(picture.boundingRect(), QRect(10, 20, 300, 200)) << transparent;
        QPicture kept;
        kept.setData(picture.data(), picture.size());
        EXPECT_EQ(kept.boundingRect(), QRect(10, 20, 300, 200)) << transparent;
        QImage replay(320, 230, QImage::Format_ARGB32_Premultiplied);
        replay.fill(Qt::transparent);
        QPainter painter(&replay);
        kept.play(&painter);
        painter.end();
        EXPECT_EQ(replay.pixelColor(5, 5).alpha(), 0);   // outside the target rectangle
        // Inside the chart's background, away from legend and plot.
        EXPECT_EQ(replay.pixelColor(40, 50).alpha(), transparent ? 0 : 255) << transparent;
    }
    EXPECT_TRUE(FChart->isBackgroundVisible());
}

TEST_F(ChartTest, ChartInAViewStaysInItsScene)
{
    QChartView view(FChart);
    FChart = nullptr;   // owned by the view now
    view.resize(500, 400);
    QChart* chart = view.chart();
    QGraphicsScene* scene = chart->scene();
    QImage image;
    PaintChartToGraphic(chart, QRect(0, 0, 200, 100), image, false);
    EXPECT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(chart->scene(), scene);
}

TEST_F(ChartTest, TitleWrappedForPictureThenForTheChartAgain)
{
    FChart->legend()->setAlignment(Qt::AlignRight);
    FChart->setProperty(WrapLeftAxisTitleProperty, true);
    const QString original = FAxisY->titleText();
    QImage image;
    PaintChartToGraphic(FChart, QRect(0, 0, 400, 90), image, false);
    const QString afterPicture = FAxisY->titleText();

    FAxisY->setTitleText(original);
    WrapChartLeftAxisTitle(FChart, 300);
    EXPECT_EQ(afterPicture, FAxisY->titleText());
    EXPECT_LT(afterPicture.count("<br>"), 3);
}

TEST_F(ChartTest, BadArguments)
{
    QImage image(5, 5, QImage::Format_ARGB32);
    EXPECT_THROW(PaintChartToGraphic(nullptr, QRect(0, 0, 10, 10), image, false), EInvalidOperation);
    PaintChartToGraphic(FChart, QRect(), image, false);
    EXPECT_TRUE(image.isNull());
    WrapChartLeftAxisTitle(nullptr, 100);   // nothing to do
    QChart bare;
    WrapChartLeftAxisTitle(&bare, 100);   // no left axis: nothing to do
    EXPECT_TRUE(bare.margins() == QChart().margins());
}

}   // namespace
