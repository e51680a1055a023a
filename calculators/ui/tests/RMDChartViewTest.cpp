// The RMD chart's notes (the marks' texts) on the chart itself: inside the
// plot area at the window's and the report's sizes, whatever the point's
// place (first year, last year, the top of the axis) or the note's width;
// none for a year outside the plotted range or for a hidden series; a
// chart filled again holds the marks of a chart filled once.
#include "calculators/ui/RMDChartView.h"

#include <gtest/gtest.h>

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QScatterSeries>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Twenty-five years whose balance peaks at the top of the left axis in
// year 10, with notes on the first and last years, at the peak and a
// two-line one near the end.
TRMDChartData Household()
{
    TRMDChartData data;
    for (int i = 0; i < 25; ++i)
    {
        TRMDChartPoint point;
        point.Balance = 500000 - (i - 10) * (i - 10) * 2000.0;
        if (i >= 8)
            point.Distribution = 20000 + i * 500.0;
        point.AgeLabel = QString::number(65 + i);
        data.Points.push_back(point);
    }
    data.Points[0].MarkText = u"Retirement"_s;
    data.Points[10].MarkText = u"Year turn 75"_s;
    data.Points[21].MarkText = u"Client's Life Expectancy\nBeneficiary's Life Expectancy"_s;
    data.Points[24].MarkText = u"Beneficiary's Life Expectancy"_s;
    return data;
}

class RMDChartViewTest : public ::testing::Test
{
protected:
    void Show(const QSize& aSize)
    {
        FChart.Fill(Household());
        FChart.ShowSeries(rcsBoth);
        FChart.SetAxisTitles(u"Client/Beneficiary's Age"_s, u"Hypothetical Values"_s);
        FChart.View()->resize(aSize);
        // The picture lays the chart out as a paint would.
        FChart.View()->grab();
    }

    QStringList NoteTexts() const
    {
        QStringList texts;
        for (const TRMDChartView::TNote& note : FChart.Notes())
            texts << note.Text;
        return texts;
    }

    QWidget FParent;
    TRMDChartView FChart{&FParent};
};

// Beside the plot are the axes' labels and titles, the chart title and the
// legend: a note inside the plot covers none of them.
TEST_F(RMDChartViewTest, EveryNoteLiesInsideThePlotAtTheWindowsAndTheReportsSizes)
{
    struct TCase
    {
        const char* Name;
        QSize Size;
    };
    for (const TCase& c : {TCase{"the window at 1366 x 768", {870, 170}}, TCase{"a smaller window", {530, 190}},
                           TCase{"the report's picture", {700, 350}}, TCase{"a wide window", {1300, 400}},
                           TCase{"a narrow window", {240, 190}}})
    {
        SCOPED_TRACE(c.Name);
        Show(c.Size);
        const QRectF plot = FChart.Chart()->plotArea().adjusted(-0.5, -0.5, 0.5, 0.5);
        const std::vector<TRMDChartView::TNote> notes = FChart.Notes();
        EXPECT_EQ(notes.size(), 4u);
        for (const TRMDChartView::TNote& note : notes)
        {
            EXPECT_FALSE(note.Rect.isEmpty()) << note.Text.toStdString();
            EXPECT_TRUE(plot.contains(note.Rect))
                << note.Text.toStdString() << " at " << note.Rect.x() << "," << note.Rect.y() << " "
                << note.Rect.width() << "x" << note.Rect.height() << " outside the plot " << plot.x() << "," << plot.y()
                << " " << plot.width() << "x" << plot.height();
        }
    }
}

// A note wider than the plot is shortened to it; one that fits keeps its
// text.
TEST_F(RMDChartViewTest, ANoteWiderThanThePlotIsShortened)
{
    Show({240, 190});
    const QStringList narrow = NoteTexts();
    ASSERT_EQ(narrow.size(), 4);
    EXPECT_EQ(narrow[0], u"Retirement"_s);
    EXPECT_TRUE(narrow[3].startsWith(u"Benef"_s)) << narrow[3].toStdString();
    EXPECT_TRUE(narrow[3].endsWith(u"\u2026"_s)) << narrow[3].toStdString();
    Show({700, 350});
    EXPECT_EQ(NoteTexts()[3], u"Beneficiary's Life Expectancy"_s);
}

// A chart zoomed in to its first years shows only those years' notes; the
// balance hidden, or the marks turned off (as the balances' report
// picture has them), no note shows at all.
TEST_F(RMDChartViewTest, NoNoteForAYearOutsideThePlottedRangeOrAHiddenSeries)
{
    Show({700, 350});
    FChart.Chart()->axes(Qt::Horizontal).first()->setRange(0, 12);
    FChart.View()->grab();
    EXPECT_EQ(NoteTexts(), QStringList({u"Retirement"_s, u"Year turn 75"_s}));
    FChart.Chart()->axes(Qt::Horizontal).first()->setRange(5, 24);
    FChart.View()->grab();
    EXPECT_EQ(NoteTexts().size(), 3);
    EXPECT_FALSE(NoteTexts().contains(u"Retirement"_s));

    FChart.ShowSeries(rcsDistributions);
    EXPECT_TRUE(FChart.Notes().empty());
    FChart.ShowSeries(rcsBalance);
    FChart.SetMarksVisible(false);
    EXPECT_TRUE(FChart.Notes().empty());
    FChart.SetMarksVisible(true);
    EXPECT_EQ(NoteTexts().size(), 3);
}

// The notes as drawn, the series the chart holds (by name, in the chart's
// order) and its marks, of a chart view filled with aFills one after
// another and laid out at the report picture's size.
struct TFilledChart
{
    std::vector<TRMDChartView::TNote> Notes;
    QStringList Series;
    // Each mark's point and looks, in the chart's order.
    QList<QPointF> MarkPoints;
    QList<QColor> MarkColors;
    QList<QColor> MarkBorders;
    QList<QColor> MarkLabels;
};

// Between fills a print run may recolour the marks and their notes for
// paper (aRecolour): here in colours no fill gives them.
TFilledChart FillInTurn(const std::vector<TRMDChartData>& aFills, bool aRecolour = false)
{
    QWidget parent;
    TRMDChartView chart(&parent);
    chart.View()->resize(700, 350);
    for (const TRMDChartData& data : aFills)
    {
        if (aRecolour)
            for (QAbstractSeries* series : chart.Chart()->series())
                if (auto* mark = qobject_cast<QScatterSeries*>(series))
                {
                    mark->setBorderColor(QColor(200, 0, 0));
                    mark->setColor(QColor(0, 0, 200));
                    mark->setPointLabelsColor(QColor(0, 150, 0));
                    QFont font = mark->pointLabelsFont();
                    font.setPointSize(font.pointSize() + 5);
                    font.setBold(true);
                    mark->setPointLabelsFont(font);
                }
        chart.Fill(data);
        chart.ShowSeries(rcsBoth);
        chart.View()->grab();
    }
    TFilledChart filled;
    filled.Notes = chart.Notes();
    for (const QAbstractSeries* series : chart.Chart()->series())
    {
        filled.Series << series->objectName() + (series->isVisible() ? u""_s : u" hidden"_s);
        if (const auto* mark = qobject_cast<const QScatterSeries*>(series))
        {
            filled.MarkPoints << mark->points();
            filled.MarkColors << mark->color();
            filled.MarkBorders << mark->borderColor();
            filled.MarkLabels << mark->pointLabelsColor();
        }
    }
    return filled;
}

// The marks of one fill are kept for the next: whatever the fills before
// it (as many marks, fewer, none, more, elsewhere, recoloured by a print
// run), a fill leaves the chart's series, marks and notes as a new
// chart's first fill of the same data leaves them.
TEST(RMDChartViewRefill, AFillAfterOthersLeavesTheMarksOfANewChartsFill)
{
    TRMDChartData fewer = Household();
    fewer.Points[10].MarkText.clear();
    fewer.Points[21].MarkText.clear();
    TRMDChartData none = Household();
    for (TRMDChartPoint& point : none.Points)
        point.MarkText.clear();
    TRMDChartData more = Household();
    more.Points[0].MarkText.clear();
    more.Points[3].MarkText = u"Retirement"_s;
    more.Points[6].MarkText = u"Year turn 73"_s;
    more.Points[15].Balance = 900000;
    struct TCase
    {
        const char* Name;
        std::vector<TRMDChartData> Before;
        TRMDChartData Last;
        bool Recoloured = false;
    };
    for (const TCase& c : {TCase{"the same data again", {Household()}, Household()},
                           TCase{"fewer marks than before", {Household()}, fewer},
                           TCase{"more marks than before", {fewer}, Household()},
                           TCase{"marks after none", {none}, Household()},
                           TCase{"none after marks", {Household()}, none},
                           TCase{"marks moved, more then fewer", {more, fewer, more}, Household()},
                           TCase{"recoloured for paper, then the same data", {Household()}, Household(), true},
                           TCase{"recoloured for paper, then fewer marks", {Household(), more}, fewer, true}})
    {
        SCOPED_TRACE(c.Name);
        std::vector<TRMDChartData> fills = c.Before;
        fills.push_back(c.Last);
        const TFilledChart refilled = FillInTurn(fills, c.Recoloured);
        const TFilledChart fresh = FillInTurn({c.Last});
        EXPECT_EQ(refilled.Series, fresh.Series);
        EXPECT_EQ(refilled.MarkPoints, fresh.MarkPoints);
        EXPECT_EQ(refilled.MarkColors, fresh.MarkColors);
        EXPECT_EQ(refilled.MarkBorders, fresh.MarkBorders);
        EXPECT_EQ(refilled.MarkLabels, fresh.MarkLabels);
        ASSERT_EQ(refilled.Notes.size(), fresh.Notes.size());
        for (size_t i = 0; i < fresh.Notes.size(); ++i)
        {
            EXPECT_EQ(refilled.Notes[i].Text, fresh.Notes[i].Text) << i;
            EXPECT_EQ(refilled.Notes[i].Font, fresh.Notes[i].Font) << i;
            EXPECT_EQ(refilled.Notes[i].Color, fresh.Notes[i].Color) << i;
        }
    }
}

}   // namespace
