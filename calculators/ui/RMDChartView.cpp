#include "calculators/ui/RMDChartView.h"

#include "core/types/FormatPictures.h"
#include "core/ui/ChartPictures.h"
#include "platform/report/ReportGraphics.h"
#include "shell/forms/ChartConfig.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>

#include <algorithm>
#include <cmath>

namespace {

// At most this many labels along the bottom axis; a longer projection
// labels every second, third ... year.
constexpr int MaxBottomLabels = 10;
// About this many steps up the left axis.
constexpr int LeftSteps = 5;

QLineSeries* AddLine(QChart* aChart, const QString& aName, const QString& aTitle)
{
    auto* series = new QLineSeries(aChart);
    series->setObjectName(aName);
    series->setName(aTitle);
    aChart->addSeries(series);
    return series;
}

void ShowInLegend(QChart* aChart, QAbstractSeries* aSeries, bool aShown)
{
    for (QLegendMarker* marker : aChart->legend()->markers(aSeries))
        marker->setVisible(aShown);
}

// A round step (1, 2 or 5 times a power of ten) of about aRange / aSteps.
double NiceStep(double aRange, int aSteps)
{
    const double raw = aRange / aSteps;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power)
            return factor * power;
    return 10 * power;
}

// The room between a mark's point and its note.
constexpr double NoteGap = 3;

// Where a note of aSize goes for the point at aPoint: centred above the
// point, moved sideways to stay inside the plot, below the point where the
// plot has no room above it, and against the plot's top or bottom edge
// where it has room on neither side.
QRectF PlaceNote(const QSizeF& aSize, const QPointF& aPoint, double aMarkRadius, const QRectF& aPlot)
{
    QRectF note(QPointF(aPoint.x() - aSize.width() / 2, aPoint.y() - aMarkRadius - NoteGap - aSize.height()), aSize);
    if (note.left() < aPlot.left())
        note.moveLeft(aPlot.left());
    if (note.right() > aPlot.right())
        note.moveRight(aPlot.right());
    if (note.top() < aPlot.top())
        note.moveTop(aPoint.y() + aMarkRadius + NoteGap);
    if (note.bottom() > aPlot.bottom())
        note.moveBottom(aPlot.bottom());
    if (note.top() < aPlot.top())
        note.moveTop(aPlot.top());
    return note;
}

// The marks' notes, drawn by the chart itself above its series (so that
// the screen and the report pictures show them alike); Qt's own point
// labels cannot be kept off the axes.
class TNoteLayer : public QGraphicsItem
{
public:
    TNoteLayer(QChart* aChart, const TRMDChartView* aOwner) : QGraphicsItem(aChart), FChart(aChart), FOwner(aOwner)
    {
        setZValue(1000);
        QObject::connect(aChart, &QGraphicsWidget::geometryChanged, aChart, [this] { prepareGeometryChange(); });
        QObject::connect(aChart, &QChart::plotAreaChanged, aChart, [this] { update(); });
    }

    QRectF boundingRect() const override { return FChart->rect(); }

    void paint(QPainter* aPainter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        aPainter->save();
        for (const TRMDChartView::TNote& note : FOwner->Notes())
        {
            aPainter->setFont(note.Font);
            aPainter->setPen(note.Color);
            aPainter->drawText(note.Rect, Qt::AlignHCenter | Qt::AlignTop, note.Text);
        }
        aPainter->restore();
    }

private:
    QChart* FChart;
    const TRMDChartView* FOwner;
};

void ClearCategories(QCategoryAxis* aAxis)
{
    for (const QString& label : aAxis->categoriesLabels())
        aAxis->remove(label);
}

}   // namespace

TRMDChartView::TRMDChartView(QWidget* aParent)
{
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("RMD Hypothetical Cash Flow Analysis"));
    FView = new QChartView(chart, aParent);
    FView->setObjectName(QStringLiteral("chrtRMDValues"));
    FView->setRenderHint(QPainter::Antialiasing);

    FBottom = new QCategoryAxis(chart);
    FBottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    FBottom->setTitleText(QStringLiteral("Client Age"));
    FLeft = new QCategoryAxis(chart);
    FLeft->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    FLeft->setTitleText(QStringLiteral("Hypothetical Account Value"));
    chart->addAxis(FBottom, Qt::AlignBottom);
    chart->addAxis(FLeft, Qt::AlignLeft);
    TChartConfig::ConfigChart(chart, false);
    // Little frame around the plot: on a low screen the height goes to the
    // lines, not to empty margins.
    chart->setMargins(QMargins(4, 0, 4, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);

    FActValue = AddLine(chart, QStringLiteral("srsActValue"), QStringLiteral("Account Value"));
    FActDistributions = AddLine(chart, QStringLiteral("srsActDistributions"), QStringLiteral("Annual Distribution"));
    FProposedValue = AddLine(chart, QStringLiteral("srsProposedValue"), QStringLiteral("Proposed Account Value"));
    FProposedDist = AddLine(chart, QStringLiteral("srsProposedDist"), QStringLiteral("Proposed Distributions"));
    FProposedDist->setColor(QColor(128, 128, 128));
    for (QLineSeries* series : {FActValue, FActDistributions, FProposedValue, FProposedDist})
    {
        series->attachAxis(FBottom);
        series->attachAxis(FLeft);
    }
    // The comparison is never calculated: its series stay inactive.
    for (QLineSeries* series : {FProposedValue, FProposedDist})
    {
        series->setVisible(false);
        ShowInLegend(chart, series, false);
    }
    TChartConfig::ConfigureChartColors(cctDisplay, chart);
    FNotes = new TNoteLayer(chart, this);
}

QChart* TRMDChartView::Chart() const
{
    return FView->chart();
}

int TRMDChartView::PointCount() const
{
    return static_cast<int>(FActValue->count());
}

QStringList TRMDChartView::MarkTexts() const
{
    QStringList texts;
    for (const QScatterSeries* mark : FMarks)
        texts << mark->pointLabelsFormat();
    return texts;
}

QStringList TRMDChartView::BottomLabels() const
{
    return FBottom->categoriesLabels();
}

QStringList TRMDChartView::LeftLabels() const
{
    return FLeft->categoriesLabels();
}

std::vector<TRMDChartView::TNote> TRMDChartView::Notes() const
{
    std::vector<TNote> notes;
    if (!FMarksVisible)
        return notes;
    const QRectF plot = Chart()->plotArea();
    // Half a pixel either way: the first and the last year sit on the
    // plot's edges.
    const QRectF inside = plot.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const QScatterSeries* mark : FMarks)
    {
        if (!mark->isVisible() || mark->count() == 0)
            continue;
        const QPointF point = Chart()->mapToPosition(mark->at(0), const_cast<QScatterSeries*>(mark));
        if (!inside.contains(point))
            continue;
        TNote note;
        note.Font = mark->pointLabelsFont();
        note.Color = mark->pointLabelsColor();
        const QFontMetricsF metrics(note.Font);
        // A line wider than the plot is shortened to the plot's width.
        QStringList lines = mark->pointLabelsFormat().split(u'\n');
        for (QString& line : lines)
            line = metrics.elidedText(line, Qt::ElideRight, plot.width());
        note.Text = lines.join(u'\n');
        const QSizeF size =
            metrics.boundingRect(QRectF(0, 0, plot.width(), 1e6), Qt::AlignHCenter | Qt::AlignTop, note.Text).size();
        if (size.height() > plot.height())
            continue;
        note.Rect =
            PlaceNote(QSizeF(std::min(size.width(), plot.width()), size.height()), point, mark->markerSize() / 2, plot);
        notes.push_back(note);
    }
    return notes;
}

void TRMDChartView::ClearMarks()
{
    for (QScatterSeries* mark : FMarks)
    {
        Chart()->removeSeries(mark);
        delete mark;
    }
    FMarks.clear();
}

void TRMDChartView::Fill(const TRMDChartData& aData)
{
    ClearMarks();
    // Each line takes its points at once: a point appended at a time lays
    // the line out again for every point.
    QList<QPointF> balance;
    QList<QPointF> distributions;
    QList<QPointF> proposedBalance;
    QList<QPointF> proposedDistributions;
    for (int i = 0; i < static_cast<int>(aData.Points.size()); ++i)
    {
        const TRMDChartPoint& point = aData.Points[i];
        balance << QPointF(i, point.Balance);
        if (point.Distribution)
            distributions << QPointF(i, *point.Distribution);
        proposedBalance << QPointF(i, point.CompareBalance);
        if (point.CompareDistribution)
            proposedDistributions << QPointF(i, *point.CompareDistribution);
    }
    FActValue->replace(balance);
    FActDistributions->replace(distributions);
    FProposedValue->replace(proposedBalance);
    FProposedDist->replace(proposedDistributions);
    for (int i = 0; i < static_cast<int>(aData.Points.size()); ++i)
    {
        const TRMDChartPoint& point = aData.Points[i];
        if (point.MarkText.isEmpty())
            continue;
        // Qt draws one label format per series: each mark is a series of
        // one point whose label is the mark's text.
        auto* mark = new QScatterSeries(Chart());
        mark->setObjectName(QStringLiteral("srsMark%1").arg(i));
        mark->append(i, point.Balance);
        mark->setMarkerSize(7);
        mark->setColor(FActValue->color());
        // The text is the note layer's to draw.
        mark->setPointLabelsFormat(point.MarkText);
        mark->setPointLabelsVisible(false);
        Chart()->addSeries(mark);
        mark->attachAxis(FBottom);
        mark->attachAxis(FLeft);
        mark->setVisible(FActValue->isVisible());
        ShowInLegend(Chart(), mark, false);
        FMarks.push_back(mark);
    }
    FillBottomAxis(aData);
    FillLeftAxis(aData);
    TChartConfig::ConfigMarks(Chart(), true);
    FNotes->update();
}

void TRMDChartView::FillBottomAxis(const TRMDChartData& aData)
{
    ClearCategories(FBottom);
    const int count = static_cast<int>(aData.Points.size());
    FBottom->setRange(0, std::max(count - 1, 1));
    const int every = std::max(1, (count + MaxBottomLabels - 1) / MaxBottomLabels);
    for (int i = 0; i < count; i += every)
        if (!aData.Points[i].AgeLabel.isEmpty() && !FBottom->categoriesLabels().contains(aData.Points[i].AgeLabel))
            FBottom->append(aData.Points[i].AgeLabel, i);
}

void TRMDChartView::FillLeftAxis(const TRMDChartData& aData)
{
    ClearCategories(FLeft);
    double top = 0;
    for (const TRMDChartPoint& point : aData.Points)
        top = std::max({top, point.Balance, point.Distribution.value_or(0)});
    if (top <= 0)
        top = 1000;
    const double step = NiceStep(top, LeftSteps);
    const double max = std::ceil(top / step) * step;
    FLeft->setRange(0, max);
    for (double value = 0; value <= max + step / 2; value += step)
    {
        const QString text = FormatFloat(QStringLiteral("#,0"), value);
        FLeft->append(aData.LeftLabel ? aData.LeftLabel(text, max) : text, value);
    }
}

void TRMDChartView::ShowSeries(TRMDChartSeries aSeries)
{
    const bool balance = aSeries != rcsDistributions;
    const bool distributions = aSeries != rcsBalance;
    FActValue->setVisible(balance);
    ShowInLegend(Chart(), FActValue, balance);
    FActDistributions->setVisible(distributions);
    ShowInLegend(Chart(), FActDistributions, distributions);
    for (QScatterSeries* mark : FMarks)
    {
        mark->setVisible(balance);
        ShowInLegend(Chart(), mark, false);
    }
    FNotes->update();
}

void TRMDChartView::SetAxisTitles(const QString& aBottom, const QString& aLeft)
{
    FBottom->setTitleText(aBottom);
    // Axis titles are rich text: a line break is "<br>".
    FLeft->setTitleText(QString(aLeft).replace(QLatin1Char('\r'), QStringLiteral("<br>")));
}

void TRMDChartView::SetMarksVisible(bool aVisible)
{
    FMarksVisible = aVisible;
    FNotes->update();
}

void TRMDChartView::Draw(TPELXReportGraphic& aGraphic) const
{
    DrawChartReportGraphic(Chart(), aGraphic, aGraphic.AllowTransparent());
}
