// The thermometer chart: its scale's top, where the funded level and the
// labels go, the fills above and below the level, the footer moving below
// the chart when it would run into the arrow's caption, texts kept trimmed
// and case changes ignored, and the size of a picture drawn for a report.
#include "gap/ui/ChartPercentOfIncome.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QColor Income(0x20, 0x80, 0x20);
const QColor Shortfall(0xD0, 0x30, 0x30);

// A chart laid out without the screen's scale, as for a report picture.
struct TChart
{
    TChart()
    {
        Chart.SetAllowScaling(false);
        Chart.InitScaling();
        Chart.SetIncomeColor(Income);
        Chart.SetShortfallColor(Shortfall);
    }
    TChartPercentOfIncome Chart;
};

TEST(ChartPercentOfIncome, TheScalesTopStepsWithThePercent)
{
    struct TCase
    {
        int Percent;
        int Max;
    };
    for (const TCase c : {TCase{0, 100}, TCase{50, 100}, TCase{100, 100}, TCase{101, 125}, TCase{130, 150},
                          TCase{480, 500}, TCase{499, 500}, TCase{500, 500}, TCase{730, 750}, TCase{999, 1000},
                          TCase{1000, 1000}, TCase{1234, 1300}, TCase{-20, 100}})
        EXPECT_EQ(TChartPercentOfIncome::AxisMax(c.Percent), c.Max) << c.Percent;
}

// The funded level on the bar, and what is filled with which colour.
TEST(ChartPercentOfIncome, TheBarIsFilledUpToTheFundedLevel)
{
    struct TCase
    {
        int Percent;
        bool ShortfallAtTop;
    };
    for (const TCase c : {TCase{0, true}, TCase{40, true}, TCase{99, true}, TCase{100, false}, TCase{130, false}})
    {
        SCOPED_TRACE(c.Percent);
        TChart t;
        t.Chart.SetPercent(c.Percent);
        const QRect area(0, 0, 400, 300);
        const TPercentChartLayout l = t.Chart.Layout(area);
        const int max = TChartPercentOfIncome::AxisMax(c.Percent);
        EXPECT_EQ(l.TargetY, l.Bar.top() + static_cast<int>(l.Bar.height() * (1.0 - double(c.Percent) / max)));
        if (c.Percent == 0)
        {
            EXPECT_EQ(l.TargetY, l.Bar.top() + l.Bar.height()) << "the level sits at the bar's bottom";
        }
        const QImage image = t.Chart.CreateBitmap(QRect(QPoint(0, 0), QPoint(399, 299)));
        // A column of the bar left of the percent text.
        const int x = l.Bar.left() + 3;
        const QColor top = image.pixelColor(x, l.Bar.top());
        const QColor bottom = image.pixelColor(x, l.Bar.top() + l.Bar.height() - 2);
        if (c.ShortfallAtTop)
            EXPECT_EQ(top, Shortfall);
        else
            EXPECT_NE(top, Shortfall) << "no shortfall fill at 100 % or more";
        if (c.Percent > 0)
            EXPECT_EQ(bottom, Income);
        else
            EXPECT_EQ(bottom, Shortfall);
        if (c.Percent == 100)
        {
            EXPECT_EQ(top, Income) << "the whole bar is funded";
        }
    }
}

// The labels: as many as fit two text heights apart, from 0 % to the top.
TEST(ChartPercentOfIncome, TheLabelsFollowTheBarsHeight)
{
    TChart t;
    t.Chart.SetPercent(130);
    struct TCase
    {
        int Height;
        int Labels;
    };
    int lastHeight = 0;
    for (const TCase c : {TCase{60, 2}, TCase{2000, 11}})
    {
        SCOPED_TRACE(c.Height);
        const TPercentChartLayout l = t.Chart.Layout(QRect(0, 0, 400, c.Height));
        EXPECT_EQ(l.LabelCount, c.Labels);
        ASSERT_EQ(l.Labels.size(), c.Labels);
        EXPECT_EQ(l.Labels.front(), u"0%"_s);
        EXPECT_EQ(l.Labels.back(), u"150%"_s);
        lastHeight = l.Bar.height();
    }
    EXPECT_GT(lastHeight, 0);
    // Two labels of a short bar: no 100 % between 0 % and 150 %; eleven of
    // a tall one step by 15 % and show no 100 % either.
    const TPercentChartLayout tall = t.Chart.Layout(QRect(0, 0, 400, 2000));
    EXPECT_FALSE(tall.Labels.contains(u"100%"_s));
    EXPECT_EQ(tall.Labels[1], u"15%"_s);
    // Between: the count grows with the room.
    int previous = 0;
    for (int height = 60; height < 1200; height += 20)
    {
        const int count = t.Chart.Layout(QRect(0, 0, 400, height)).LabelCount;
        EXPECT_GE(count, previous) << height;
        EXPECT_TRUE(count == 2 || count == 5 || count == 6 || count == 11) << count;
        previous = count;
    }
}

TEST(ChartPercentOfIncome, AFooterAtTheLowerRightMovesBelowWhenItWouldMeetTheCaption)
{
    TChart t;
    t.Chart.SetFooterPosition(cfpBottomRight);
    t.Chart.SetFooter(u"The estimated income is 12.5% less the Retirement Income Needed."_s);
    t.Chart.SetPercent(87);
    t.Chart.SetTargetCaption(u"The projected average monthly income in retirement is $6,543."_s);
    const TPercentChartLayout roomy = t.Chart.Layout(QRect(0, 0, 400, 300));
    EXPECT_EQ(roomy.FooterPosition, cfpBottomRight);
    EXPECT_GE(roomy.Footer.left(), roomy.Bar.left() + roomy.Bar.width());
    // At the bottom of the bar the caption sits low and a long one meets
    // the footer: this drawing puts the footer under the chart.
    t.Chart.SetPercent(3);
    QString longCaption;
    for (int i = 0; i < 12; ++i)
        longCaption += u"The projected average monthly income in retirement is small. "_s;
    t.Chart.SetTargetCaption(longCaption);
    const TPercentChartLayout crowded = t.Chart.Layout(QRect(0, 0, 400, 300));
    EXPECT_EQ(crowded.FooterPosition, cfpBottom);
    EXPECT_GE(crowded.Footer.top(), crowded.ChartBottom);
    EXPECT_EQ(t.Chart.FooterPosition(), cfpBottomRight) << "the setting stays";
}

TEST(ChartPercentOfIncome, TextsAreTrimmedAndACaseChangeIsIgnored)
{
    TChartPercentOfIncome chart;
    chart.SetHeader(u"  Average Monthly Income Goal  "_s);
    EXPECT_EQ(chart.Header(), u"Average Monthly Income Goal"_s);
    const int repaints = chart.RepaintCount();
    chart.SetHeader(u"AVERAGE monthly income goal"_s);
    EXPECT_EQ(chart.Header(), u"Average Monthly Income Goal"_s);
    EXPECT_EQ(chart.RepaintCount(), repaints);
    chart.SetPercent(chart.Percent());
    EXPECT_EQ(chart.RepaintCount(), repaints);
    chart.SetPercent(55);
    EXPECT_EQ(chart.RepaintCount(), repaints + 1);
    for (auto set : {&TChartPercentOfIncome::SetFooter, &TChartPercentOfIncome::SetSubFooter,
                     &TChartPercentOfIncome::SetTargetCaption, &TChartPercentOfIncome::SetTargetSubCaption})
        (chart.*set)(u" x "_s);
    EXPECT_EQ(chart.Footer(), u"x"_s);
    EXPECT_EQ(chart.TargetSubCaption(), u"x"_s);
}

TEST(ChartPercentOfIncome, APictureForAReportHasTheRectanglesSize)
{
    TChart t;
    t.Chart.SetHeader(u"Average Monthly Income Goal During Retirement: $7,500"_s);
    t.Chart.SetPercent(64);
    const QImage image = t.Chart.CreateBitmap(QRect(QPoint(0, 0), QPoint(99, 49)));
    EXPECT_EQ(image.size(), QSize(100, 50));
    const QImage big = t.Chart.CreateBitmap(QRect(QPoint(0, 0), QPoint(399, 299)));
    // The arrow is navy at the funded level, right of the bar.
    const TPercentChartLayout l = t.Chart.Layout(QRect(0, 0, 400, 300));
    const QPoint tail(l.Bar.left() + l.Bar.width() + 12, l.TargetY);
    EXPECT_EQ(big.pixelColor(tail), QColor(0x00, 0x00, 0x80));
    const QPicture picture = t.Chart.CreateMetafile(QRect(0, 0, 400, 300));
    EXPECT_GT(picture.size(), 0U);
}

}   // namespace
