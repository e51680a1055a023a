#include "calculators/ui/TaxDeferralChartView.h"

#include "core/ui/ChartPictures.h"
#include "platform/report/ReportGraphics.h"
#include "shell/forms/ChartConfig.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The depth of the 3D view: a share of the plot area's smaller side,
// pointing up and to the right.
constexpr double DepthShare = 0.05;
// The share of a category a stacked bar takes (Qt's default).
constexpr double BarWidth = 0.5;

QPointF DepthOffset(const QChart* aChart)
{
    const QRectF plot = aChart->plotArea();
    const double depth = std::min(plot.width(), plot.height()) * DepthShare;
    return {depth, -depth * 0.7};
}

void Face(QPainter* aPainter, const QColor& aColor, std::initializer_list<QPointF> aPoints)
{
    aPainter->setBrush(aColor);
    aPainter->setPen(QPen(aColor.darker(160), 0.5));
    aPainter->drawPolygon(QPolygonF(QList<QPointF>(aPoints)));
}

// The 3D view of a chart: drawn over the chart's own (flat) series, from
// the back to the front, every shape with its front face, its top and its
// right side.
class TDepthLayer : public QGraphicsItem
{
public:
    enum TKind
    {
        dkAreas,
        dkBars
    };

    TDepthLayer(QChart* aChart, TKind aKind) : QGraphicsItem(aChart), FChart(aChart), FKind(aKind)
    {
        // Above the series, so that the depth is not hidden behind them.
        setZValue(1000);
        setVisible(false);
        // The chart's size is the layer's: a new size moves its bounds.
        QObject::connect(aChart, &QGraphicsWidget::geometryChanged, aChart, [this] { prepareGeometryChange(); });
    }

    QRectF boundingRect() const override { return FChart->rect(); }

    void paint(QPainter* aPainter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        aPainter->save();
        aPainter->setRenderHint(QPainter::Antialiasing);
        const QPointF d = DepthOffset(FChart);
        aPainter->setClipRect(FChart->plotArea().adjusted(0, d.y(), d.x(), 0));
        if (FKind == dkAreas)
            PaintAreas(aPainter, d);
        else
            PaintBars(aPainter, d);
        aPainter->restore();
    }

private:
    void PaintAreas(QPainter* aPainter, QPointF aDepth)
    {
        for (QAbstractSeries* series : FChart->series())
        {
            auto* area = qobject_cast<QAreaSeries*>(series);
            if (!area || !area->isVisible() || !area->upperSeries() || area->upperSeries()->count() == 0)
                continue;
            const QList<QPointF> values = area->upperSeries()->points();
            QList<QPointF> top;
            for (const QPointF& value : values)
                top << FChart->mapToPosition(value, area);
            const QColor color = area->color();
            // The top, segment by segment, then the right end, then the front.
            for (qsizetype i = 1; i < top.size(); ++i)
                Face(aPainter, color.darker(125), {top[i - 1], top[i], top[i] + aDepth, top[i - 1] + aDepth});
            const QPointF lastBase = FChart->mapToPosition(QPointF(values.last().x(), 0), area);
            Face(aPainter, color.darker(150), {top.last(), lastBase, lastBase + aDepth, top.last() + aDepth});
            QPolygonF front(top);
            front << lastBase << FChart->mapToPosition(QPointF(values.first().x(), 0), area);
            aPainter->setBrush(color);
            aPainter->setPen(Qt::NoPen);
            aPainter->drawPolygon(front);
        }
    }

    void PaintBars(QPainter* aPainter, QPointF aDepth)
    {
        for (QAbstractSeries* series : FChart->series())
        {
            auto* bars = qobject_cast<QStackedBarSeries*>(series);
            if (!bars || !bars->isVisible())
                continue;
            for (QBarSet* set : bars->barSets())
                for (int i = 0; i < set->count(); ++i)
                {
                    const double value = set->at(i);
                    if (value <= 0)
                        continue;
                    const QPointF topLeft = FChart->mapToPosition(QPointF(i - BarWidth / 2, value), bars);
                    const QPointF topRight = FChart->mapToPosition(QPointF(i + BarWidth / 2, value), bars);
                    const QPointF baseRight = FChart->mapToPosition(QPointF(i + BarWidth / 2, 0), bars);
                    const QPointF baseLeft = FChart->mapToPosition(QPointF(i - BarWidth / 2, 0), bars);
                    const QColor color = set->color();
                    Face(aPainter, color.darker(125), {topLeft, topRight, topRight + aDepth, topLeft + aDepth});
                    Face(aPainter, color.darker(150), {topRight, baseRight, baseRight + aDepth, topRight + aDepth});
                    Face(aPainter, color, {topLeft, topRight, baseRight, baseLeft});
                }
        }
    }

    QChart* FChart;
    TKind FKind;
};

QChartView* MakeView(QWidget* aParent, const QString& aName, const QString& aTitle)
{
    auto* chart = new QChart;
    chart->setTitle(aTitle);
    auto* view = new QChartView(chart, aParent);
    view->setObjectName(aName);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

}   // namespace

TTaxDeferralChartView::TTaxDeferralChartView(QWidget* aParent)
{
    FAreaView = MakeView(aParent, u"chrtTaxDeferralYears"_s, QString());
    QChart* area = FAreaView->chart();
    FAreaBottom = new QValueAxis(area);
    FAreaBottom->setTitleText(u"Years Accumulated"_s);
    FAreaBottom->setLabelFormat(u"%d"_s);
    FAreaLeft = new QValueAxis(area);
    FAreaLeft->setTitleText(u"Hypothetical Value"_s);
    FAreaLeft->setLabelFormat(QLatin1String(MoneyAxisLabelFormat));
    area->addAxis(FAreaBottom, Qt::AlignBottom);
    area->addAxis(FAreaLeft, Qt::AlignLeft);
    TChartConfig::ConfigChart(area, false);
    FAreaDepth = new TDepthLayer(area, TDepthLayer::dkAreas);

    FBarView = MakeView(aParent, u"chrtTaxDeferralBars"_s, QString());
    QChart* bar = FBarView->chart();
    FBarBottom = new QBarCategoryAxis(bar);
    FBarLeft = new QValueAxis(bar);
    FBarLeft->setLabelFormat(QLatin1String(MoneyAxisLabelFormat));
    bar->addAxis(FBarBottom, Qt::AlignBottom);
    bar->addAxis(FBarLeft, Qt::AlignLeft);
    TChartConfig::ConfigChart(bar, false);
    FBars = new QStackedBarSeries(bar);
    FBars->setObjectName(u"srsAfterTaxPayout"_s);
    FBars->setName(u"After-Tax Payout Values"_s);
    bar->addSeries(FBars);
    FBars->attachAxis(FBarBottom);
    FBars->attachAxis(FBarLeft);
    bar->legend()->hide();
    FBarDepth = new TDepthLayer(bar, TDepthLayer::dkBars);
    ConfigureColors(false);
}

QChart* TTaxDeferralChartView::AreaChart() const
{
    return FAreaView->chart();
}

QChart* TTaxDeferralChartView::BarChart() const
{
    return FBarView->chart();
}

void TTaxDeferralChartView::SetAreas(const std::vector<TTaxDeferralArea>& aAreas)
{
    QChart* chart = AreaChart();
    for (QAreaSeries* series : FAreas)
    {
        chart->removeSeries(series);
        delete series;
    }
    FAreas.clear();
    double top = 0;
    int years = 1;
    for (const TTaxDeferralArea& area : aAreas)
    {
        auto* line = new QLineSeries;
        for (std::size_t i = 0; i < area.Values.size(); ++i)
        {
            line->append(static_cast<double>(i + 1), area.Values[i]);
            if (area.Visible)
                top = std::max(top, area.Values[i]);
        }
        years = std::max(years, static_cast<int>(area.Values.size()));
        auto* series = new QAreaSeries(line);
        line->setParent(series);
        series->setName(area.Title);
        series->setColor(area.Color);
        series->setBorderColor(area.Color);
        series->setPen(Qt::NoPen);
        chart->addSeries(series);
        series->attachAxis(FAreaBottom);
        series->attachAxis(FAreaLeft);
        series->setVisible(area.Visible);
        for (QLegendMarker* marker : chart->legend()->markers(series))
            marker->setVisible(area.Visible);
        FAreas.push_back(series);
    }
    FAreaBottom->setRange(1, std::max(years, 2));
    FAreaLeft->setRange(0, top > 0 ? top * 1.05 : 1000);
    FAreaLeft->applyNiceNumbers();
    FAreaDepth->update();
}

void TTaxDeferralChartView::SetBars(const std::vector<TTaxDeferralBar>& aBars)
{
    FBars->clear();
    FBarBottom->clear();
    QStringList labels;
    double top = 0;
    const int count = static_cast<int>(aBars.size());
    // One set per bar, valued only at its own category, so that each bar
    // has its own colour.
    for (int i = 0; i < count; ++i)
    {
        const TTaxDeferralBar& bar = aBars[static_cast<std::size_t>(i)];
        auto* set = new QBarSet(bar.Label);
        for (int j = 0; j < count; ++j)
            *set << (j == i ? bar.Value : 0.0);
        set->setColor(bar.Color);
        set->setBorderColor(bar.Color.darker(160));
        FBars->append(set);
        // Axis labels are rich text: a line break is "<br>".
        labels << QString(bar.Label).replace(u'\n', u"<br>"_s);
        top = std::max(top, bar.Value);
    }
    FBarBottom->append(labels);
    FBarLeft->setRange(0, top > 0 ? top * 1.1 : 1000);
    FBarLeft->applyNiceNumbers();
    FBarDepth->update();
}

QStringList TTaxDeferralChartView::AreaTitles() const
{
    QStringList titles;
    for (const QAreaSeries* series : FAreas)
        if (series->isVisible())
            titles << series->name();
    return titles;
}

QStringList TTaxDeferralChartView::BarLabels() const
{
    return FBarBottom->categories();
}

std::vector<double> TTaxDeferralChartView::BarValues() const
{
    std::vector<double> values;
    const QList<QBarSet*> sets = FBars->barSets();
    for (int i = 0; i < sets.size(); ++i)
        values.push_back(sets[i]->at(i));
    return values;
}

void TTaxDeferralChartView::Set3D(bool aValue)
{
    F3D = aValue;
    FAreaDepth->setVisible(aValue);
    FBarDepth->setVisible(aValue);
}

void TTaxDeferralChartView::ConfigureColors(bool aPrinting)
{
    for (QChart* chart : {AreaChart(), BarChart()})
        TChartConfig::ConfigureChartColors(aPrinting ? cctPrinting : cctDisplay, chart);
    // The chart look recolours the series; each vehicle keeps its own.
    for (QAreaSeries* series : FAreas)
    {
        series->setBorderColor(series->color());
        series->setPen(Qt::NoPen);
    }
}

void TTaxDeferralChartView::Draw(QChart* aChart, TPELXReportGraphic& aGraphic)
{
    DrawChartReportGraphic(aChart, aGraphic, aGraphic.AllowTransparent());
}
