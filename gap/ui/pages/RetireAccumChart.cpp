/*
 * Draws projected account balances over time as stacked areas, or as one stacked bar when the
 * model asks for bars, and marks the first retirement with a vertical line and a caption box.
 * UpdateDisplay clears the old series, builds the model and marker from the projection, scales the
 * value axis and then adds the series. FMarker and FLine outlive that call, because the caption is
 * a plain graphics item that has to be placed again whenever the plot area moves. Printing paints
 * the same on-screen chart with temporary colours and margins and then puts them back.
 */
#include "gap/ui/pages/RetireAccumChart.h"

#include "core/Config.h"
#include "core/ui/ChartPictures.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireCalcs.h"
#include "gap/GapChartConfig.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/MainForm.h"
#include "shell/forms/ChartConfig.h"

#include <QActionGroup>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QPen>
#include <QScopeGuard>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The marker's navy.
const QColor AccumMarkerColor = TColorToQColor(8388608);

// QDateTimeAxis counts in milliseconds since the epoch. The areas, the marker line and the caption
// lookup all convert through here, so equal dates land on the same x.
qreal AccumChartMSecs(TDateTime aDate)
{
    return static_cast<qreal>(DateTimeToQDateTime(aDate).toMSecsSinceEpoch());
}

}   // namespace

// aRetireCalcs is kept as a pointer and dereferenced by each UpdateDisplay, so it must be valid
// whenever the display is refreshed.
TframeRetireAccumChart::TframeRetireAccumChart(QWidget* aOwner, TRetireCalcs* aRetireCalcs)
    : QWidget(aOwner), FRetireCalcs(aRetireCalcs)
{
    setObjectName(u"frameRetireAccumChart"_s);
    auto* chart = new QChart;
    chart->setTitle(QString());
    FAxisY = new QValueAxis(chart);
    // The value axis is added once and reused: RemoveSeries drops horizontal axes only.
    chart->addAxis(FAxisY, Qt::AlignLeft);
    TChartConfig::ConfigChart(chart, false);
    FGapChartConfig = GetConfigAs<TGapChartConfig>(u"PensionSeriesClrs"_s);
    if (FGapChartConfig)
        FGapChartConfig->ConfigChart(chart, false);
    // Set after both configuration calls, so the title, label format and zero minimum given here
    // have the last word.
    FAxisY->setTitleText(u"Projected Value of Account(s)"_s);
    FAxisY->setLabelFormat(QString::fromLatin1(MoneyAxisLabelFormat));
    FAxisY->setMin(0);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setBackgroundVisible(false);
    QFont font(u"Verdana"_s);
    font.setPixelSize(11);
    chart->legend()->setFont(font);

    chrtAccumValues = new QChartView(chart, this);
    chrtAccumValues->setObjectName(u"chrtAccumValues"_s);
    chrtAccumValues->setRenderHint(QPainter::Antialiasing);
    chrtAccumValues->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chrtAccumValues);

    // The first retirement's caption, drawn with the chart (also on paper).
    FAnnotation = new QGraphicsRectItem(chart);
    FAnnotation->setPen(QPen(AccumMarkerColor, 1));
    FAnnotation->setBrush(QColor(255, 255, 225));
    // Lifts the caption above the plotted series, which would otherwise be able to cover it.
    FAnnotation->setZValue(20);
    FAnnotationText = new QGraphicsSimpleTextItem(FAnnotation);
    QFont captionFont(u"Verdana"_s);
    captionFont.setPixelSize(13);
    FAnnotationText->setFont(captionFont);
    FAnnotation->setVisible(false);
    // The caption sits at pixel coordinates and doesn't follow the axes by itself. A resize or a
    // moved legend changes the plot area, and this brings the box back to the line.
    connect(chart, &QChart::plotAreaChanged, this, [this] { PlaceRetireMarker(); });

    dxpumChart = new QMenu(this);
    dxpumChart->setObjectName(u"dxpumChart"_s);
    dxbbView3D = dxpumChart->addAction(u"View 3D"_s);
    dxbbView3D->setObjectName(u"dxbbView3D"_s);
    dxbbView3D->setCheckable(true);
    QMenu* legend = dxpumChart->addMenu(u"Legend Location"_s);
    legend->setObjectName(u"miViewLegend"_s);
    auto* group = new QActionGroup(legend);
    for (auto [action, caption, name] : {std::tuple{&dxbbLegendLeft, u"Left"_s, u"dxbbLegendLeft"_s},
                                         std::tuple{&dxbbLegendTop, u"Top"_s, u"dxbbLegendTop"_s},
                                         std::tuple{&dxbbLegendRight, u"Right"_s, u"dxbbLegendRight"_s},
                                         std::tuple{&dxbbLegendBottom, u"Bottom"_s, u"dxbbLegendBottom"_s}})
    {
        *action = legend->addAction(caption);
        (*action)->setObjectName(name);
        (*action)->setCheckable(true);
        // The group is exclusive, so ticking one location clears the others.
        group->addAction(*action);
        // The triggered signal comes from a user's choice and not from setChecked, so ShowMenu can
        // tick the buttons without running UpdateChart.
        connect(*action, &QAction::triggered, this, [this] { UpdateChart(); });
    }
    dxbbLegendBottom->setChecked(true);
    connect(dxbbView3D, &QAction::triggered, this, [this] { UpdateChart(); });
    connect(chrtAccumValues, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& aPos) { ShowMenu(aPos); });
}

TframeRetireAccumChart::~TframeRetireAccumChart() = default;

QChart* TframeRetireAccumChart::Chart() const
{
    return chrtAccumValues->chart();
}

void TframeRetireAccumChart::ShowMenu(const QPoint& aPos)
{
    // The buttons follow the legend as it stands.
    const Qt::Alignment a = Chart()->legend()->alignment();
    dxbbLegendLeft->setChecked(a == Qt::AlignLeft);
    dxbbLegendTop->setChecked(a == Qt::AlignTop);
    dxbbLegendRight->setChecked(a == Qt::AlignRight);
    dxbbLegendBottom->setChecked(a == Qt::AlignBottom);
    dxpumChart->popup(chrtAccumValues->mapToGlobal(aPos));
}

// Applies the ticked legend location and leaves the series alone. With no location ticked, it
// falls back to the bottom and ticks that button, so menu and legend agree.
void TframeRetireAccumChart::UpdateChart()
{
    Qt::Alignment a = Qt::AlignBottom;
    if (dxbbLegendLeft->isChecked())
        a = Qt::AlignLeft;
    else if (dxbbLegendTop->isChecked())
        a = Qt::AlignTop;
    else if (dxbbLegendRight->isChecked())
        a = Qt::AlignRight;
    else
        dxbbLegendBottom->setChecked(true);
    Chart()->legend()->setAlignment(a);
}

void TframeRetireAccumChart::RemoveSeries()
{
    QChart* chart = Chart();
    // This deletes the series, the marker line among them, so FLine is cleared at once;
    // PlaceRetireMarker takes a null FLine to mean there is no line to map against.
    chart->removeAllSeries();
    FLine = nullptr;
    for (QAbstractAxis* axis : chart->axes(Qt::Horizontal))
    {
        // removeAxis hands ownership back to the caller, hence the delete. The loop runs over a
        // returned list, so removing axes doesn't disturb it.
        chart->removeAxis(axis);
        delete axis;
    }
}

void TframeRetireAccumChart::UpdateDisplay(const TRetireAccounts& aActs)
{
    std::vector<TRetireAccount*> acts;
    for (int i = 0; i < aActs.Count(); ++i)
        acts.push_back(aActs.Items(i));
    UpdateDisplay(acts);
}

void TframeRetireAccumChart::UpdateDisplay(const std::vector<TRetireAccount*>& aActs)
{
    QChart* chart = Chart();
    // Must come before the model is replaced. While FLine is null, any plot area change during the
    // rebuild just hides the caption.
    RemoveSeries();
    TAccumChartOptions options;
    options.ShowBalancesUntilSecondRetire = FShowBalancesUntilSecondRetire;
    // Without a colour handler, each account gets 0.
    options.ActColor = [this](TRetireAccount& aAct) { return OnGetActColor ? OnGetActColor(this, aAct) : 0; };
    FModel = BuildAccumChart(*FRetireCalcs, aActs, options);
    FMarker = AccumRetireMarker(*FRetireCalcs);

    const double top = FModel.StackedMaximum();
    // Leaves 5% headroom: a top of 1,000,000 gives 1,050,000 before rounding to nice tick values.
    // With nothing to show, the range starts as 0 to 100. This has to be settled before the marker
    // line is made, as the line runs up to the axis maximum.
    FAxisY->setRange(0, top > 0 ? top * 1.05 : 100);
    FAxisY->applyNiceNumbers();
    FAxisY->setMin(0);

    if (FModel.Bars)
    {
        // The bar form has a single category, the first model date, and takes just the first point
        // of each series; a series without points counts as 0.
        auto* axisX = new QBarCategoryAxis(chart);
        axisX->append(FModel.Dates.Count() > 0 ? DateTimeToQDate(FModel.Dates.Items(0)).toString(u"MM/yyyy"_s)
                                               : QString());
        chart->addAxis(axisX, Qt::AlignBottom);
        auto* bars = new QStackedBarSeries(chart);
        for (const TAccumChartSeries& s : FModel.Series)
        {
            auto* set = new QBarSet(s.Name);
            *set << (s.Points.empty() ? 0.0 : s.Points.front().Y);
            set->setColor(TColorToQColor(static_cast<unsigned>(s.Color)));
            set->setBorderColor(set->color());
            bars->append(set);
        }
        // A series has to belong to the chart before axes can be attached to it; the area branch
        // keeps the same order.
        chart->addSeries(bars);
        bars->attachAxis(axisX);
        bars->attachAxis(FAxisY);
    }
    else
    {
        auto* axisX = new QDateTimeAxis(chart);
        axisX->setFormat(u"MM/yyyy"_s);
        if (FModel.Dates.Count() > 0)
            axisX->setRange(DateTimeToQDateTime(FModel.Dates.Items(0)),
                            DateTimeToQDateTime(FModel.Dates.Items(FModel.Dates.Count() - 1)));
        // One date still gets 2 ticks, 5 dates get 5, and 40 dates get 8, so that labels don't
        // crowd.
        axisX->setTickCount(std::clamp(FModel.Dates.Count(), 2, 8));
        chart->addAxis(axisX, Qt::AlignBottom);
        // Stacked: each area lies on the sum of the ones before it.
        std::vector<double> below;
        // Points are stacked by index, not by date, so index i must mean the same date in every
        // series. With 100 in the first series and 50 in the second, the areas span 0 to 100 and
        // 100 to 150.
        for (const TAccumChartSeries& s : FModel.Series)
        {
            auto* lower = new QLineSeries;
            auto* upper = new QLineSeries;
            // Grows to the longest series so far and keeps the sums already made; new entries
            // start at 0. A shorter series leaves the later sums unchanged.
            below.resize(std::max(below.size(), s.Points.size()), 0.0);
            for (std::size_t i = 0; i < s.Points.size(); ++i)
            {
                const qreal x = AccumChartMSecs(s.Points[i].X);
                // Null and negative balances get zero thickness, so an upper edge never dips below
                // its lower edge.
                const double y = s.Points[i].Null ? 0.0 : std::max(0.0, s.Points[i].Y);
                lower->append(x, below[i]);
                upper->append(x, below[i] + y);
                below[i] += y;
            }
            auto* area = new QAreaSeries(upper, lower);
            area->setName(s.Name);
            const QColor color = TColorToQColor(static_cast<unsigned>(s.Color));
            area->setColor(color);
            area->setBorderColor(color);
            area->setPen(QPen(color, 1));
            chart->addSeries(area);
            area->attachAxis(axisX);
            area->attachAxis(FAxisY);
        }
        if (FMarker.Active && FModel.Dates.Count() > 0)
        {
            // The line is a series rather than a drawn item, so it follows the axes and gives
            // PlaceRetireMarker something to map dates with.
            FLine = new QLineSeries;
            FLine->setObjectName(u"lintoolFirstRetire"_s);
            FLine->append(AccumChartMSecs(FMarker.Date), 0);
            FLine->append(AccumChartMSecs(FMarker.Date), FAxisY->max());
            FLine->setPen(QPen(AccumMarkerColor, 2));
            chart->addSeries(FLine);
            FLine->attachAxis(axisX);
            FLine->attachAxis(FAxisY);
            // Keeps the marker line out of the legend, which then lists the accounts alone.
            for (QLegendMarker* m : chart->legend()->markers(FLine))
                m->setVisible(false);
        }
    }
    TChartConfig::ConfigureChartColors(cctDisplay, chart);
    // Called directly because a rebuild that leaves the plot area unchanged sends no
    // plotAreaChanged.
    PlaceRetireMarker();
}

// Sizes the caption box to its text and centres it on the visible height of the marker line. It
// can be called at any time, and hides the box when there is no line.
void TframeRetireAccumChart::PlaceRetireMarker()
{
    QChart* chart = Chart();
    // An active marker isn't enough: the bar form and a model without dates draw no line, and
    // FLine is null then.
    const bool active = FMarker.Active && FLine;
    FAnnotation->setVisible(active);
    if (!active)
        return;
    FAnnotationText->setText(FMarker.Caption);
    const QRectF text = FAnnotationText->boundingRect();
    // Margins 20 left and right, 10 above and below.
    const int w = qRound(text.width()) + 40;
    const int h = qRound(text.height()) + 20;
    FAnnotation->setRect(0, 0, w, h);
    FAnnotationText->setPos(20, 10);
    const QPointF zero = chart->mapToPosition(QPointF(AccumChartMSecs(FMarker.Date), 0), FLine);
    const QPointF top = chart->mapToPosition(QPointF(AccumChartMSecs(FMarker.Date), FAxisY->max()), FLine);
    const int x = qRound(zero.x());
    const int left = AccumMarkerLeft(x, w, qRound(chart->size().width()));
    // Pixel y grows downwards. With the line from 40 at the top to 340 at zero and a box 36 high,
    // y is 40 + 150 - 18 = 172, so the box is centred on 190.
    const int y = qRound(top.y()) + qRound(zero.y() - top.y()) / 2 - h / 2;
    FAnnotation->setPos(left, y);
}

bool TframeRetireAccumChart::GetReportGraphic(TPELXReportGraphic& aRG)
{
    QChart* chart = Chart();
    const QMargins margins = chart->margins();
    // Set up before anything is changed, so the display colours, margins and caption position come
    // back on every way out, after the painting is done.
    auto restore = qScopeGuard([&] {
        TChartConfig::ConfigureChartColors(cctDisplay, chart);
        chart->setMargins(margins);
        PlaceRetireMarker();
    });
    aRG.SetUseBitmap(false);
    QMargins printing = margins;
    printing.setRight(10);
    chart->setMargins(printing);
    TChartConfig::ConfigureChartColors(cctPrinting, chart);
    // Laid out on half as many pixels again as the report's box, which the
    // picture is scaled into: the fonts keep their size on screen, so that
    // the legend names every account in full.
    const QSize box = aRG.Rect().isValid() ? aRG.Rect().size() : QSize(720, 360);
    PaintChartToGraphic(chart, QRect(QPoint(0, 0), box * PrintLayoutScale), aRG.Metafile(), aRG.AllowTransparent());
    return true;
}

// Recolours the existing series without rebuilding the model, then places the caption again.
void TframeRetireAccumChart::SkinChanged()
{
    TChartConfig::ConfigureChartColors(cctDisplay, Chart());
    PlaceRetireMarker();
}
