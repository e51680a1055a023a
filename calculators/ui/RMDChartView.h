#pragma once
// The RMD calculator's chart, "RMD Hypothetical Cash Flow Analysis": the
// account value and the yearly distribution of each projection year, with
// the marks that name the retirement year, the year after turning the RMD
// age and the ends of the life expectancies.
//
// The window works out the points, texts and titles (the model's functions)
// and hands them over whole; the chart only draws them:
//
//     TRMDChartData data;
//     data.Points.push_back({balance, rmd, compareBalance, compareRmd, u"73"_s, u"Retirement"_s});
//     chart->Fill(data);
//     chart->ShowSeries(rcsBoth);
//     chart->SetAxisTitles(u"Client's Age"_s, u"Hypothetical Values"_s);
//
// Both axes are category axes, so that the bottom one shows the ages of a
// point's year and the left one the amounts in thousands ("250k").
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QChart;
class QChartView;
class QGraphicsItem;
class QCategoryAxis;
class QLineSeries;
class QScatterSeries;
class QRect;
class QWidget;
class TPELXReportGraphic;

// Which series show: the three (hidden) choices of the window.
enum TRMDChartSeries
{
    rcsBalance = 0,
    rcsDistributions = 1,
    rcsBoth = 2
};

struct TRMDChartPoint
{
    double Balance = 0;
    // None before distributions start (no point drawn).
    std::optional<double> Distribution;
    double CompareBalance = 0;
    std::optional<double> CompareDistribution;
    // The bottom axis label of the point's year; its mark text (lines
    // joined by "\n"), empty for none.
    QString AgeLabel;
    QString MarkText;
};

struct TRMDChartData
{
    std::vector<TRMDChartPoint> Points;
    // Turns an amount's "#,0" text into its left axis label.
    QString (*LeftLabel)(const QString& aText, double aAxisMax) = nullptr;
};

class TRMDChartView
{
public:
    // The chart view chrtRMDValues, a child of aParent.
    explicit TRMDChartView(QWidget* aParent);

    QChartView* View() const { return FView; }
    QChart* Chart() const;
    QLineSeries* srsActValue() const { return FActValue; }
    QLineSeries* srsActDistributions() const { return FActDistributions; }
    // The points of the year count; the mark texts of the points, in
    // point order (the points without one left out).
    int PointCount() const;
    QStringList MarkTexts() const;
    QStringList BottomLabels() const;
    QStringList LeftLabels() const;
    // The marks' notes as they are drawn now: each text (shortened where
    // the plot is too narrow for it) with its rectangle in the chart,
    // always inside the plot area, so that no note covers an axis's
    // labels or title. A mark whose year lies outside the plotted range,
    // or whose series is hidden, has no note.
    struct TNote
    {
        QString Text;
        QRectF Rect;
        QFont Font;
        QColor Color;
    };
    std::vector<TNote> Notes() const;

    // Replaces every point, mark and axis label.
    void Fill(const TRMDChartData& aData);
    // The balance and distribution series shown (and in the legend) as
    // aSeries says.
    void ShowSeries(TRMDChartSeries aSeries);
    void SetAxisTitles(const QString& aBottom, const QString& aLeft);
    void SetMarksVisible(bool aVisible);

    // Draws the chart as it stands into the graphic's picture (its bitmap
    // or its vector picture, as the graphic asks) at the graphic's
    // rectangle.
    void Draw(TPELXReportGraphic& aGraphic) const;

private:
    void FillLeftAxis(const TRMDChartData& aData);
    void FillBottomAxis(const TRMDChartData& aData);
    // The mark of that place among the marks (a kept one reset to its
    // looks when added, or a new one); the marks from aCount on removed.
    QScatterSeries* MarkAt(size_t aIndex);
    void DropMarksFrom(size_t aCount);

    // A mark with the looks the chart gave it when it was added.
    struct TMark
    {
        QScatterSeries* Series;
        QPen Pen;
        QBrush Brush;
        QColor LabelsColor;
        QFont LabelsFont;
        QPen LegendPen;
    };

    QChartView* FView;
    QLineSeries* FActValue;
    QLineSeries* FActDistributions;
    QLineSeries* FProposedValue;
    QLineSeries* FProposedDist;
    QCategoryAxis* FBottom;
    QCategoryAxis* FLeft;
    std::vector<TMark> FMarks;
    QGraphicsItem* FNotes;
    bool FMarksVisible = true;
};
