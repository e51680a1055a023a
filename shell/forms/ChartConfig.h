#pragma once
// The one look of every chart of the program, on screen and in printed
// reports: the program's "Segoe UI" fonts (mapped to the installed family),
// no shadows, gradients or animations, a dotted silver value grid, a flat
// legend with square symbols, small marks, and colours that follow the skin
// on screen and the active report colour definition on paper.
//
// TChartConfig has no state: every operation is a class operation taking
// the chart. Chart windows call, in this order:
//
//   ... their axes (QChart::addAxis) ...
//   TChartConfig::ConfigChart(chart, false);            // once, at creation
//   ... their series ...
//   TChartConfig::ConfigureChartColors(cctDisplay, chart);   // after a skin change
//   TChartConfig::ConfigMarks(chart, true);             // after rebuilding series
//
// and to put a chart into a report picture:
//
//   TChartConfig::ConfigureChartColors(cctPrinting, chart);
//   DrawChartReportGraphic(chart, graphic, transparent);   // a vector picture
//   TChartConfig::ConfigChart(chart, swapped);
//   TChartConfig::ConfigureChartColors(cctDisplay, chart);
//
// Qt charts have axes only once they are added, so a window adds its axes
// before ConfigChart (the axes then take the look) and may attach its series
// afterwards.
//
// The display colours come from the skin colour manager (core/ui), the
// printing colours from the "Reports" settings' active report definition,
// which is why the chart look lives here, in the lowest window library that
// sees both.
//
// Qt Charts draws a subset of what the look names. Without a counterpart,
// and so left out: the 3D view, walls other than the plot area, bevels, the
// subtitle, foot and sub-foot, the legend title, axis labels separation, the
// axes' own major and inner tick switches (Qt draws the major ticks with the
// axis line), font outlines, shadows and emboss, mark callouts, frames and
// backgrounds (Qt draws marks as bare text, already transparent), a line
// series' outline and pointer pen, and the tick lines of bar series.
//
// Font zoom: Qt Charts has no zoom of its own. The chart keeps its zoom in
// percent in the dynamic property FontZoomProperty (100 unless set), and a
// new zoom rescales the fonts of the title, the legend and the axes' labels
// and titles by new / old zoom. A font set while a zoom is in force counts
// as already zoomed. Marks (point, slice and bar labels) are left out: they
// take the pixels per inch through ConfigMarks, and zooming them too would
// scale them twice.
#include <QColor>

class QAbstractSeries;
class QChart;
class QRect;
class TPELXReportGraphic;

enum TChartColorType
{
    cctDisplay = 0,
    cctPrinting = 1
};

// The label format of an axis of dollar amounts: "$1,250,000" (the "'"
// flag groups thousands).
inline constexpr const char* MoneyAxisLabelFormat = "$%'.0f";

// The dynamic chart property holding the font zoom in percent.
inline constexpr const char* FontZoomProperty = "PELXFontZoom";

class TChartConfig
{
public:
    TChartConfig() = delete;

    // The fixed layout and fonts (see the file comment); aSwapAxis for
    // charts whose values run along the bottom axis (horizontal bars).
    static void ConfigChart(QChart* aChart, bool aSwapAxis);
    // Font zoom 100 without aScaleFonts, else the chart's pixels per inch
    // x 100 div 96. The chart's pixels per inch are those of the first view
    // showing it, else of the main window, else 96.
    static void ConfigChartFontSize(QChart* aChart, bool aScaleFonts);
    // ConfigMarks of every series of the chart.
    static void ConfigMarks(QChart* aChart, bool aScaleFonts);
    // Marks font size round(9 x factor), the factor being 1, or with
    // aScaleFonts and a main window its pixels per inch / 96 rounded half to
    // even; the marks are transparent (Qt's always are).
    static void ConfigMarks(QAbstractSeries* aSeries, bool aScaleFonts);
    // All colours for the screen or for paper, then the series colours and
    // marks (marks scaled on screen only).
    static void ConfigureChartColors(TChartColorType aConfigFor, QChart* aChart);
    // Outline and mark colours of every series; the same for both targets.
    static void ConfigChartSeries(TChartColorType aConfigFor, QChart* aChart);
    // Black for paper, the skin's content text colour on screen: for texts
    // that callers draw themselves.
    static QColor GetFontColor(TChartColorType aConfigFor);

    // The fixed values.
    static int MarkFontSize1() { return 9; }
    static QColor MarkFontColor() { return QColor(0, 0, 0); }
    // $ECE4D3 as a Windows colour value: red $D3, green $E4, blue $EC.
    static QColor MarksBackColor() { return QColor(0xD3, 0xE4, 0xEC); }
    static QColor GridColor() { return QColor(0xC0, 0xC0, 0xC0); }
    static QColor SeriesLineColor() { return QColor(0x80, 0x80, 0x80); }
};

// The chart's font zoom in percent (100 when never set).
int ChartFontZoom(const QChart* aChart);

// Puts a chart into a report's graphic as a vector picture (lines, areas
// and real text), so that the PDF stays sharp at any zoom, its labels can
// be searched, and a printer draws it at its own resolution. The chart is
// laid out for aLayout (the graphic's rectangle when empty; a larger one
// gives smaller text) and the picture is scaled into the report's box.
// Whatever the report asked for, the graphic is then a vector picture
// (UseBitmap false).
void DrawChartReportGraphic(QChart* aChart, TPELXReportGraphic& aGraphic, bool aTransparent,
                            const QRect& aLayout = QRect());

// Start-up: windows recolour their charts with the display colours after a
// change of screen resolution (TPELXBaseForm).
void RegisterChartConfig();
