#include "shell/forms/ChartConfig.h"

#include "core/Config.h"
#include "core/types/Currency.h"
#include "core/ui/Appearance.h"
#include "core/ui/ChartPictures.h"
#include "database/SetupReportsClass.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MainForm.h"
#include "shell/forms/PELXBaseForm.h"

#include <QAbstractAxis>
#include <QAbstractBarSeries>
#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLogValueAxis>
#include <QPicture>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QValueAxis>
#include <QXYSeries>

namespace {

const QString SegoeUI = QStringLiteral("Segoe UI");
const QString SegoeUILight = QStringLiteral("Segoe UI Light");

// aFont in the installed family and weight for a design font name, its
// size kept. With aPlain the style is none (not bold, italic, underlined or
// struck out).
QFont DesignFont(const QFont& aFont, const QString& aDesignName, bool aPlain)
{
    const QFont mapped = ProgramFont(aDesignName, 0);
    QFont font = aFont;
    font.setFamily(mapped.family());
    font.setWeight(mapped.weight());
    if (aPlain)
    {
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
    }
    return font;
}

QPen Recoloured(QPen aPen, const QColor& aColor)
{
    aPen.setColor(aColor);   // a pen without style stays invisible
    return aPen;
}

QAbstractAxis* AxisAt(const QChart* aChart, Qt::Alignment aAlignment)
{
    const QList<QAbstractAxis*> axes = aChart->axes();
    for (QAbstractAxis* axis : axes)
        if (axis->alignment() & aAlignment)
            return axis;
    return nullptr;
}

void HideMinorTicks(QAbstractAxis* aAxis)
{
    // The minor ticks and their grid lines come and go together in Qt.
    if (auto* value = qobject_cast<QValueAxis*>(aAxis))
        value->setMinorTickCount(0);
    else if (auto* log = qobject_cast<QLogValueAxis*>(aAxis))
        log->setMinorTickCount(0);
    aAxis->setMinorGridLineVisible(false);
}

// The title of an axis in plain "Segoe UI", black, and its axis line one
// pixel wide.
void ConfigAxisCommon(QAbstractAxis* aAxis)
{
    aAxis->setTitleFont(DesignFont(aAxis->titleFont(), SegoeUI, true));
    aAxis->setTitleBrush(QBrush(Qt::black));
    QPen line = aAxis->linePen();
    line.setWidth(1);
    aAxis->setLinePen(line);
    HideMinorTicks(aAxis);
}

void ConfigValueAxis(QAbstractAxis* aAxis)
{
    if (!aAxis)
        return;
    ConfigAxisCommon(aAxis);
    aAxis->setLabelsFont(DesignFont(aAxis->labelsFont(), SegoeUI, false));
    aAxis->setGridLineVisible(true);
    aAxis->setGridLinePen(QPen(QBrush(TChartConfig::GridColor()), 1, Qt::DotLine));
}

void ConfigCategoryAxis(QAbstractAxis* aAxis)
{
    if (!aAxis)
        return;
    ConfigAxisCommon(aAxis);
    aAxis->setGridLineVisible(false);
}

int ChartPixelsPerInch(const QChart* aChart)
{
    if (const QGraphicsScene* scene = aChart->scene())
    {
        const QList<QGraphicsView*> views = scene->views();
        if (!views.isEmpty())
            return WidgetPPI(views.first());
    }
    if (const QWidget* main = MainForm())
        return WidgetPPI(main);
    return 96;
}

void ScaleFont(QFont& aFont, double aRatio)
{
    if (aFont.pointSizeF() > 0)
        aFont.setPointSizeF(aFont.pointSizeF() * aRatio);
}

void SetFontZoom(QChart* aChart, int aZoom)
{
    const int old = ChartFontZoom(aChart);
    aChart->setProperty(FontZoomProperty, aZoom);
    if (old == aZoom || old <= 0)
        return;
    const double ratio = static_cast<double>(aZoom) / old;
    QFont title = aChart->titleFont();
    ScaleFont(title, ratio);
    aChart->setTitleFont(title);
    if (QLegend* legend = aChart->legend())
    {
        QFont font = legend->font();
        ScaleFont(font, ratio);
        legend->setFont(font);
    }
    const QList<QAbstractAxis*> axes = aChart->axes();
    for (QAbstractAxis* axis : axes)
    {
        QFont labels = axis->labelsFont();
        ScaleFont(labels, ratio);
        axis->setLabelsFont(labels);
        QFont axisTitle = axis->titleFont();
        ScaleFont(axisTitle, ratio);
        axis->setTitleFont(axisTitle);
    }
}

struct TChartColors
{
    QColor Background;
    QColor Text;
    QColor Titles;
    QColor AxisTitles;
    QColor Lines;
};

TChartColors ColorsFor(TChartColorType aConfigFor)
{
    if (aConfigFor == cctPrinting)
    {
        // Looked up on every call: the settings objects are made again when
        // the agent's settings are reloaded, so a kept pointer could dangle.
        const auto* reports = GetConfigAs<TReportsSetup>(QStringLiteral("Reports"));
        const TReportDef def = reports ? reports->ReportDefs().ActiveDef() : BuiltInReportDef(rdbDeepBlue);
        return {QColor(Qt::white), TColorToQColor(static_cast<unsigned>(def.CaptionFontColor)),
                TColorToQColor(static_cast<unsigned>(def.TitleFontColor)),
                TColorToQColor(static_cast<unsigned>(def.SubHeaderFontColor)),
                TColorToQColor(static_cast<unsigned>(def.VertLineColor))};
    }
    const TSkinColorMgr* skin = GetSkinColorMgr();
    return {skin->ContentColor(), skin->ContentTextColor(), skin->ContentTextColor(), skin->ContentTextColor(),
            skin->GridLine()};
}

// The marks (labels) of a series: font and colour. Qt keeps them per slice
// and per bar set for pie and bar series.
void SetMarksFontSize(QAbstractSeries* aSeries, int aPointSize)
{
    auto sized = [aPointSize](QFont aFont) {
        aFont.setPointSize(aPointSize);
        return aFont;
    };
    if (auto* pie = qobject_cast<QPieSeries*>(aSeries))
    {
        for (QPieSlice* slice : pie->slices())
            slice->setLabelFont(sized(slice->labelFont()));
    }
    else if (auto* bars = qobject_cast<QAbstractBarSeries*>(aSeries))
    {
        for (QBarSet* set : bars->barSets())
            set->setLabelFont(sized(set->labelFont()));
    }
    else if (auto* area = qobject_cast<QAreaSeries*>(aSeries))
        area->setPointLabelsFont(sized(area->pointLabelsFont()));
    else if (auto* xy = qobject_cast<QXYSeries*>(aSeries))
        xy->setPointLabelsFont(sized(xy->pointLabelsFont()));
}

void SetMarksFontColor(QAbstractSeries* aSeries, const QColor& aColor)
{
    if (auto* pie = qobject_cast<QPieSeries*>(aSeries))
    {
        for (QPieSlice* slice : pie->slices())
            slice->setLabelColor(aColor);
    }
    else if (auto* bars = qobject_cast<QAbstractBarSeries*>(aSeries))
    {
        for (QBarSet* set : bars->barSets())
            set->setLabelColor(aColor);
    }
    else if (auto* area = qobject_cast<QAreaSeries*>(aSeries))
        area->setPointLabelsColor(aColor);
    else if (auto* xy = qobject_cast<QXYSeries*>(aSeries))
        xy->setPointLabelsColor(aColor);
}

void ConfigOneSeries(QAbstractSeries* aSeries)
{
    const QColor grey = TChartConfig::SeriesLineColor();
    SetMarksFontColor(aSeries, TChartConfig::MarkFontColor());
    switch (aSeries->type())
    {
    case QAbstractSeries::SeriesTypePie:
        for (QPieSlice* slice : static_cast<QPieSeries*>(aSeries)->slices())
            slice->setBorderColor(grey);
        break;
    case QAbstractSeries::SeriesTypeArea: {
        auto* area = static_cast<QAreaSeries*>(aSeries);
        area->setPen(Recoloured(area->pen(), grey));
        break;
    }
    case QAbstractSeries::SeriesTypeBar:
    case QAbstractSeries::SeriesTypeStackedBar:
    case QAbstractSeries::SeriesTypePercentBar:
    case QAbstractSeries::SeriesTypeHorizontalBar:
    case QAbstractSeries::SeriesTypeHorizontalStackedBar:
    case QAbstractSeries::SeriesTypeHorizontalPercentBar:
        for (QBarSet* set : static_cast<QAbstractBarSeries*>(aSeries)->barSets())
            set->setBorderColor(grey);
        break;
    case QAbstractSeries::SeriesTypeScatter:
        // The pointer pen of a point series is black, as its marks.
        static_cast<QScatterSeries*>(aSeries)->setBorderColor(TChartConfig::MarkFontColor());
        break;
    default:
        // A line series' own line keeps the series colour: its outline and
        // pointer pen have no counterpart in Qt. Others: marks colour only.
        break;
    }
}

}   // namespace

int ChartFontZoom(const QChart* aChart)
{
    const QVariant zoom = aChart ? aChart->property(FontZoomProperty) : QVariant();
    return zoom.isValid() ? zoom.toInt() : 100;
}

void TChartConfig::ConfigChartFontSize(QChart* aChart, bool aScaleFonts)
{
    if (!aChart)
        return;
    SetFontZoom(aChart, aScaleFonts ? ChartPixelsPerInch(aChart) * 100 / 96 : 100);
}

void TChartConfig::ConfigChart(QChart* aChart, bool aSwapAxis)
{
    if (!aChart)
        return;
    ConfigChartFontSize(aChart, true);

    aChart->setTitleFont(DesignFont(aChart->titleFont(), SegoeUILight, true));
    aChart->setTitleBrush(QBrush(Qt::black));

    aChart->setDropShadowEnabled(false);
    aChart->setBackgroundRoundness(0);
    aChart->setAnimationOptions(QChart::NoAnimation);

    QAbstractAxis* left = AxisAt(aChart, Qt::AlignLeft);
    QAbstractAxis* bottom = AxisAt(aChart, Qt::AlignBottom);
    ConfigValueAxis(aSwapAxis ? bottom : left);
    ConfigCategoryAxis(aSwapAxis ? left : bottom);

    // Chart colour white and no panel gradient; the back wall (the plot
    // area's background) hidden.
    aChart->setBackgroundBrush(QBrush(Qt::white));
    aChart->setPlotAreaBackgroundVisible(false);
    for (QAbstractAxis* axis : aChart->axes())
        if (axis->alignment() & (Qt::AlignRight | Qt::AlignTop))
            axis->setVisible(false);

    if (QLegend* legend = aChart->legend())
    {
        legend->setFont(DesignFont(legend->font(), SegoeUI, false));
        legend->setMarkerShape(QLegend::MarkerShapeRectangle);
        for (QLegendMarker* marker : legend->markers())
            marker->setPen(Qt::NoPen);
        legend->setBackgroundVisible(false);
        legend->setBrush(Qt::NoBrush);
        legend->setPen(Qt::NoPen);
    }

    // Zooming not allowed.
    if (const QGraphicsScene* scene = aChart->scene())
        for (QGraphicsView* view : scene->views())
            if (auto* chartView = qobject_cast<QChartView*>(view))
                chartView->setRubberBand(QChartView::NoRubberBand);

    // "Segoe UI" for the labels and titles of every axis.
    for (QAbstractAxis* axis : aChart->axes())
    {
        axis->setLabelsFont(DesignFont(axis->labelsFont(), SegoeUI, false));
        axis->setTitleFont(DesignFont(axis->titleFont(), SegoeUI, false));
    }

    ConfigMarks(aChart, true);
}

void TChartConfig::ConfigMarks(QChart* aChart, bool aScaleFonts)
{
    if (!aChart)
        return;
    for (QAbstractSeries* series : aChart->series())
        ConfigMarks(series, aScaleFonts);
}

void TChartConfig::ConfigMarks(QAbstractSeries* aSeries, bool aScaleFonts)
{
    if (!aSeries)
        return;
    long double factor = 1;
    if (aScaleFonts)
        if (const QWidget* main = MainForm())
            factor = static_cast<long double>(RoundHalfEven(static_cast<long double>(WidgetPPI(main)) / 96));
    SetMarksFontSize(aSeries, static_cast<int>(RoundHalfEven(MarkFontSize1() * factor)));
}

void TChartConfig::ConfigureChartColors(TChartColorType aConfigFor, QChart* aChart)
{
    if (!aChart)
        return;
    ConfigChartFontSize(aChart, aConfigFor == cctDisplay);
    const TChartColors c = ColorsFor(aConfigFor);

    aChart->setBackgroundBrush(QBrush(c.Background));
    aChart->setTitleBrush(QBrush(c.Titles));
    if (QLegend* legend = aChart->legend())
    {
        legend->setLabelColor(c.Text);
        legend->setPen(Recoloured(legend->pen(), c.Lines));
        for (QLegendMarker* marker : legend->markers())
            marker->setPen(Recoloured(marker->pen(), c.Lines));
    }
    for (QAbstractAxis* axis : aChart->axes())
    {
        axis->setLabelsColor(c.Text);
        axis->setTitleBrush(QBrush(c.AxisTitles));
        axis->setLinePen(Recoloured(axis->linePen(), c.Lines));
        axis->setMinorGridLinePen(Recoloured(axis->minorGridLinePen(), c.Lines));
    }
    aChart->setBackgroundPen(Recoloured(aChart->backgroundPen(), c.Lines));
    aChart->setPlotAreaBackgroundPen(Recoloured(aChart->plotAreaBackgroundPen(), c.Lines));
    aChart->setPlotAreaBackgroundVisible(false);

    ConfigChartSeries(aConfigFor, aChart);
    ConfigMarks(aChart, aConfigFor == cctDisplay);
}

void TChartConfig::ConfigChartSeries(TChartColorType /*aConfigFor*/, QChart* aChart)
{
    if (!aChart)
        return;
    for (QAbstractSeries* series : aChart->series())
        ConfigOneSeries(series);
}

QColor TChartConfig::GetFontColor(TChartColorType aConfigFor)
{
    return aConfigFor == cctPrinting ? QColor(Qt::black) : GetSkinColorMgr()->ContentTextColor();
}

void RegisterChartConfig()
{
    SetConfigureDisplayChartColors([](QChart* aChart) { TChartConfig::ConfigureChartColors(cctDisplay, aChart); });
}

void DrawChartReportGraphic(QChart* aChart, TPELXReportGraphic& aGraphic, bool aTransparent, const QRect& aLayout)
{
    PaintChartToGraphic(aChart, aLayout.isEmpty() ? aGraphic.Rect() : aLayout, aGraphic.Metafile(), aTransparent);
    aGraphic.SetUseBitmap(false);
}
