/*
 * Shows the income needs and income sources of retirement as charts and a grid, with dock panels
 * around them for the options. FYearIdx decides the form: below zero the charts are stacked bars
 * over the periods, otherwise they are pies for that one period. Most option handlers store a
 * choice and call UpdateDisplay, which sets the controls from the state, recalculates dirty
 * values, sizes the year slider and then has UpdateIncomeSourceChart clear and redraw the charts
 * from what FData delivers. FLoading is a counter raised while code sets the controls, so that
 * their signals do not start another redraw. Printing borrows the same two charts: it switches the
 * view, redraws, paints and puts the screen state back.
 */
#include "gap/ui/pages/DBCalcRetirementYears.h"

#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/SetupPensionClass.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "core/ui/ChartPictures.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "gap/GAdmCalcs.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/RetireActDistPriority.h"
#include "gap/ui/pages/PensionMonthlyValues.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/MainForm.h"
#include "reports/CaptureList.h"
#include "shell/forms/ChartConfig.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarLegendMarker>
#include <QBarSet>
#include <QCategoryAxis>
#include <QSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr TColor HighlightColor = 65535;   // yellow

// The transparency is a percentage: 0 gives a solid colour, 50 an alpha of 0.5 and 100 an
// invisible one. The clamp keeps a value below 0 or above 100 within the 0 to 1 that setAlphaF
// accepts.
QColor WithTransparency(TColor aColor, int aTransparency)
{
    QColor c = TColorToQColor(static_cast<unsigned>(aColor));
    c.setAlphaF(std::clamp(1.0 - aTransparency / 100.0, 0.0, 1.0));
    return c;
}

// The group must already have a layout, as one made by NewGroup has. The group box as parent also
// makes the buttons exclusive: Qt unchecks the other radio buttons under the same parent when one
// is checked.
QRadioButton* AddRadio(QGroupBox* aGroup, const QString& aName, const QString& aCaption)
{
    auto* rb = new QRadioButton(aCaption, aGroup);
    rb->setObjectName(aName);
    aGroup->layout()->addWidget(rb);
    return rb;
}

// The layout needs no variable, since constructing it with the box as parent installs it there and
// gives the box ownership. AddRadio and AddCheck find it again through layout().
QGroupBox* NewGroup(const QString& aName, const QString& aCaption, QWidget* aParent)
{
    auto* gb = new QGroupBox(aCaption, aParent);
    gb->setObjectName(aName);
    new QVBoxLayout(gb);
    return gb;
}

// Also used with a plain widget instead of a group box, provided that widget was given its layout
// first.
QCheckBox* AddCheck(QWidget* aGroup, const QString& aName, const QString& aCaption)
{
    auto* cb = new QCheckBox(aCaption, aGroup);
    cb->setObjectName(aName);
    aGroup->layout()->addWidget(cb);
    return cb;
}

// A value outside 0 to aHigh becomes the default, not the nearest bound: Clamped(7, 3, 0) gives 0
// and not 3. Stored numbers pass through here before they are cast to an enum.
int Clamped(int aValue, int aHigh, int aDefault)
{
    return aValue < 0 || aValue > aHigh ? aDefault : aValue;
}

}   // namespace

// The order matters. The tabs and panels come first because the later steps use their controls,
// the stored axis settings are read before SyncDisplayControls shows them, and the tab signal is
// connected only once the tabs are in place.
TfrmDBCalcRetirementYears::TfrmDBCalcRetirementYears(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData,
                                                     TRetireCalcs* aRetireCalcs, TdmDBCalcs* aPenCalcs)
    : TfrmDBCalcBaseFrame(aOwner, aAdvanced, aPenData, aRetireCalcs, aPenCalcs)
{
    // The chart data object asks the page for each account's colour through this callback. The
    // cast is there because GetActChartColor takes a non-const reference while the callback
    // receives a const one.
    FData = std::make_unique<TRetireYearsChartData>(
        *aRetireCalcs, [this](const TRetireAccount& aAct) { return GetActChartColor(const_cast<TRetireAccount&>(aAct)); },
        GapChartConfig());
    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(u"pgcMain"_s);
    CreateChartTab();
    FGridArea = new QWidget;
    FGridArea->setObjectName(u"tsGrid"_s);
    auto* gridLayout = new QVBoxLayout(FGridArea);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    ffrmMonthlyValues = new TfrmPensionMonthlyValues(FGridArea, aRetireCalcs, aPenCalcs);
    gridLayout->addWidget(ffrmMonthlyValues);
    pgcMain->addTab(FGridArea, u"Grid"_s);
    auto* debugTab = new QWidget;
    debugTab->setObjectName(u"tsDebug"_s);
    pgcMain->addTab(debugTab, u"Debug"_s);
    // Index 2 is the Debug tab, the third one added. A tab inserted before it would shift this
    // index, and also the index 0 that GetCapture takes for the chart.
    pgcMain->setTabVisible(2, DebugSwitchOn());
    pgcMain->setCurrentIndex(0);
    if (QWidget* main = MainArea())
    {
        QLayout* l = main->layout() ? main->layout() : new QVBoxLayout(main);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(pgcMain);
    }
    // Connected after the tabs are added, because QTabWidget already emits currentChanged for the
    // first tab and UpdateDisplay needs the dock panels, which do not exist at that point. The
    // panels are shown or hidden first so that the charts are drawn afterwards.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this] {
        ShowChartPanels(pgcMain->currentWidget() != FGridArea);
        UpdateDisplay(pasDisplay);
    });

    CreateDockPanels();
    ReadAxisSettings();
    ConnectOptions();
    ControlArray() = {chkIncludeExcessIncomeAboveNeed, chkRedCaptions,      chkView3D,
                      chkAreaSeriesForBalances,        chkLegendCheckBoxes, chkIncomeNeededLine,
                      chkHighlightDistChanges,         chkSingleYearTotal};
    SyncDisplayControls();
}

TfrmDBCalcRetirementYears::~TfrmDBCalcRetirementYears()
{
    // The panels are stored as the agent left them with the chart.
    ShowChartPanels(true);
    // The legend and axis choices are written when the page is destroyed, while the income or
    // balance view is written by SaveSettings.
    WriteAxisSettings();
}

// The side panels serve the chart; the grid has its own options beside it
// and needs the width: while the Grid tab is shown they step aside.
void TfrmDBCalcRetirementYears::ShowChartPanels(bool aShow)
{
    // Without this test a second call to hide would clear FHiddenPanels and find no visible panel
    // to record, so that showing the panels again would bring none of them back.
    if (aShow == FChartPanelsShown)
        return;
    FChartPanelsShown = aShow;
    if (!aShow)
    {
        // Only panels that are open now are recorded, so one the user has closed stays closed on
        // return to the chart. isVisibleTo(this) ignores whether the page itself is on screen,
        // which isVisible would not.
        FHiddenPanels.clear();
        for (TDockPanel* panel : DockPanels())
            if (panel->isVisibleTo(this))
            {
                FHiddenPanels.push_back(panel);
                panel->hide();
            }
        return;
    }
    // A QPointer turns null when its panel is destroyed, so a panel that went away while the grid
    // was shown is passed over.
    for (const QPointer<TDockPanel>& panel : FHiddenPanels)
        if (panel)
            panel->show();
    FHiddenPanels.clear();
}

QString TfrmDBCalcRetirementYears::ClassPageName()
{
    return u"Retirement Years"_s;
}

QString TfrmDBCalcRetirementYears::ClassDescrip()
{
    return u"Illustrates in both a chart and a grid the income needs and the sources for each year of retirement."_s;
}

QString TfrmDBCalcRetirementYears::ImageName(TCalcImageSize aSize)
{
    return CalcImageName(u"RETIRE_YEARS"_s, aSize);
}

// ---------------------------------------------------------------- layout

void TfrmDBCalcRetirementYears::CreateChartTab()
{
    // The tab is made without a parent, since addTab at the end hands it to pgcMain.
    auto* tab = new QWidget;
    tab->setObjectName(u"tsChart"_s);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 4, 4, 4);
    btnMultiYear = new QPushButton(u"Multi-Year"_s, tab);
    btnMultiYear->setObjectName(u"btnMultiYear"_s);
    btnMultiYear->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(btnMultiYear);
    connect(btnMultiYear, &QPushButton::clicked, this, [this] { ShowMultiYear(); });

    FSplitter = new QSplitter(Qt::Vertical, tab);
    FSplitter->setObjectName(u"splChart"_s);
    // The first chart and its note share one splitter pane, so the note stays under that chart
    // whichever way the splitter is turned.
    FTopGroup = new QWidget(FSplitter);
    auto* top = new QVBoxLayout(FTopGroup);
    top->setContentsMargins(0, 0, 0, 0);
    // Both charts are built alike. The event filter lets the page handle Escape, the mouse leaving
    // and a resize for either view in one place, in eventFilter.
    auto makeChart = [this](const QString& aName, QWidget* aParent) {
        auto* chart = new QChart;
        chart->legend()->setVisible(true);
        chart->legend()->setAlignment(Qt::AlignBottom);
        chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
        auto* view = new QChartView(chart, aParent);
        view->setObjectName(aName);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumHeight(120);
        view->installEventFilter(this);
        TChartConfig::ConfigChart(chart, false);
        return view;
    };
    chrtIncome1 = makeChart(u"chrtIncome1"_s, FTopGroup);
    top->addWidget(chrtIncome1, 1);
    lgNote = new QWidget(FTopGroup);
    lgNote->setObjectName(u"lgNote"_s);
    auto* note = new QHBoxLayout(lgNote);
    note->setContentsMargins(4, 0, 4, 0);
    auto* noteCaption = new QLabel(u"Note:"_s, lgNote);
    QFont bold = noteCaption->font();
    bold.setBold(true);
    noteCaption->setFont(bold);
    lblNote = new QLabel(u"Income in Excess of the Need is not Displayed in the Chart"_s, lgNote);
    lblNote->setObjectName(u"lblNote"_s);
    note->addWidget(noteCaption);
    note->addWidget(lblNote, 1);
    top->addWidget(lgNote);
    chrtIncome2 = makeChart(u"chrtIncome2"_s, FSplitter);
    // These two calls fix the order of the panes, with the first chart and its note before the
    // second chart. UpdateIncomeSourceChart relies on there being two panes when it halves the
    // space.
    FSplitter->addWidget(FTopGroup);
    FSplitter->addWidget(chrtIncome2);
    layout->addWidget(FSplitter, 1);

    lgCalendarYear = new QGroupBox(u"Calendar Year"_s, tab);
    lgCalendarYear->setObjectName(u"lgCalendarYear"_s);
    QFont groupBold = lgCalendarYear->font();
    groupBold.setBold(true);
    lgCalendarYear->setFont(groupBold);
    auto* yearLayout = new QVBoxLayout(lgCalendarYear);
    tbCalendarYear = new QSlider(Qt::Horizontal, lgCalendarYear);
    tbCalendarYear->setObjectName(u"tbCalendarYear"_s);
    // The group's bold font would pass down to its children, so the slider is given the page's own
    // font.
    tbCalendarYear->setFont(font());
    yearLayout->addWidget(tbCalendarYear);
    layout->addWidget(lgCalendarYear);
    // FLoading keeps the range and value set by UpdateDisplay from drawing the chart a second
    // time. Moving the slider redraws the chart directly, without UpdateDisplay, because another
    // year needs neither a recalculation nor a new slider range.
    connect(tbCalendarYear, &QSlider::valueChanged, this, [this](int aValue) {
        if (FLoading == 0 && lgCalendarYear->isVisible())
        {
            FYearIdx = aValue;
            UpdateIncomeSourceChart();
        }
    });
    pgcMain->addTab(tab, u"Chart"_s);
}

// Every control that ChartOptions, ConnectOptions and SyncDisplayControls touch apart from those
// on the chart tab is made here, so those methods may run only after it.
void TfrmDBCalcRetirementYears::CreateDockPanels()
{
    FfrmActDistPriority = new TframeActDistPriorityEditor(nullptr, Advanced(), RetireCalcs());
    // The editor stays locked from here until AfterCreate calls EndUpdate. The visibility handler
    // below respects the lock and does not ask for the required width before then.
    FfrmActDistPriority->BeginUpdate();
    FfrmActDistPriority->SetOnOrderChanged([this](QObject*) { RetireActDistOrderChanged(); });
    FdpnlActDist = CreateDockPanel(u"dpnlActDist"_s, u"Distribution Priority"_s);
    FdpnlActDist->setWidget(FfrmActDistPriority);
    FdpnlActDist->setMinimumWidth(200);
    // Shown, the panel is as wide as the editor's content needs.
    connect(FdpnlActDist, &QDockWidget::visibilityChanged, this, [this](bool aVisible) {
        if (aVisible && !FfrmActDistPriority->IsUpdateLocked())
            FdpnlActDist->setMinimumWidth(std::max(200, FfrmActDistPriority->RequiredWidth()));
    });

    // The content goes into a scroll area so that a low panel can still reach all the options. The
    // minimum width is taken from the content's size hint plus 6 pixels, because a scroll area on
    // its own would let the panel shrink below its controls.
    auto wrap = [](QWidget* aContent) {
        auto* scroll = new QScrollArea;
        scroll->setWidget(aContent);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setMinimumWidth(aContent->sizeHint().width() + 6);
        return scroll;
    };
    FdpnlDisplayOptions = CreateDockPanel(u"dpnlDisplayOptions"_s, u"Display Options"_s);
    FdpnlDisplayOptions->setWidget(wrap(CreateDisplayOptions()));
    FdpnlChartConfig = CreateDockPanel(u"dpnlChartConfig"_s, u"Chart Configuration"_s);
    FdpnlChartConfig->setWidget(wrap(CreateChartConfig()));
    // The debug options are built whether or not the debug switch is on, because ChartOptions and
    // SyncDisplayControls use chkAreaSeriesForBalances in both cases. Without the switch the
    // widget gets the page as parent, which keeps it alive and owned, and is hidden.
    QWidget* debug = CreateDebugOptions();
    if (DebugSwitchOn())
    {
        FdpnlDebug = CreateDockPanel(u"dpnlDebug"_s, u"Debug"_s);
        FdpnlDebug->setWidget(wrap(debug));
    }
    else
        debug->setParent(this), debug->hide();
}

QWidget* TfrmDBCalcRetirementYears::CreateDisplayOptions()
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    gbChartType = NewGroup(u"gbChartType"_s, u"Chart Type"_s, w);
    rbSingleYear = AddRadio(gbChartType, u"rbSingleYear"_s, u"Single Year"_s);
    rbMultipleYears = AddRadio(gbChartType, u"rbMultipleYears"_s, u"Multiple Years"_s);
    gbDisplayValues = NewGroup(u"gbDisplayValues"_s, u"Display Values"_s, w);
    rbIncome = AddRadio(gbDisplayValues, u"rbIncome"_s, u"Income"_s);
    rbBalances = AddRadio(gbDisplayValues, u"rbBalances"_s, u"Balances"_s);
    rbBoth = AddRadio(gbDisplayValues, u"rbBoth"_s, u"Both"_s);
    gbDisplayMode = NewGroup(u"gbDisplayMode"_s, u"Display Mode"_s, w);
    rbIncomeByAct = AddRadio(gbDisplayMode, u"rbIncomeByAct"_s, u"Income by Account"_s);
    rbSimplified = AddRadio(gbDisplayMode, u"rbSimplified"_s, u"Simplified"_s);
    rbIncomeByType = AddRadio(gbDisplayMode, u"rbIncomeByType"_s, u"Income by Type"_s);
    rbIncomeByType->hide();
    gbVertAxis = NewGroup(u"gbVertAxis"_s, u"Income (Vertical) Axis"_s, w);
    rbAvgMonthlyIncome = AddRadio(gbVertAxis, u"rbAvgMonthlyIncome"_s, u"Average Monthly Income"_s);
    rbMonthlyIncome = AddRadio(gbVertAxis, u"rbMonthlyIncome"_s, u"Monthly Income"_s);
    // Offered only with the debug switch. If rvMonthly is the current setting without the switch,
    // SyncDisplayControls checks Average Monthly Income instead, so that the checked button is not
    // a hidden one.
    rbMonthlyIncome->setVisible(DebugSwitchOn());
    rbAnnualIncome = AddRadio(gbVertAxis, u"rbAnnualIncome"_s, u"Annual Income"_s);
    gbIncomeTypes = NewGroup(u"gbIncomeTypes"_s, u"Income Types to Display"_s, w);
    gbIncomeTypes->hide();
    for (QGroupBox* g : {gbChartType, gbDisplayValues, gbDisplayMode, gbVertAxis, gbIncomeTypes})
        l->addWidget(g);
    chkIncludeExcessIncomeAboveNeed =
        AddCheck(w, u"chkIncludeExcessIncomeAboveNeed"_s, u"Include Income from Accounts Above\nthe Client's Need"_s);
    // This is the default for a page with no stored value. It is set before ConnectOptions runs,
    // so it starts no redraw.
    chkIncludeExcessIncomeAboveNeed->setChecked(true);
    l->addStretch();
    return w;
}

QWidget* TfrmDBCalcRetirementYears::CreateChartConfig()
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* options = NewGroup(u"gbOptions"_s, u"Options"_s, w);
    chkView3D = AddCheck(options, u"chkView3D"_s, u"View 3-D"_s);
    chkIncomeNeededLine = AddCheck(options, u"chkIncomeNeededLine"_s, u"Include Income-Needed Line"_s);
    chkHighlightDistChanges =
        AddCheck(options, u"chkHighlightDistChanges"_s, u"Highlight Account Distribution\nOrder Changes"_s);
    // The box is hidden, not left out, when the page is not in advanced mode, so ChartOptions can
    // read it without a null test.
    chkHighlightDistChanges->setVisible(Advanced());
    chkAllowMarketHit = AddCheck(options, u"chkAllowMarketHit"_s, u"Allow Market Hit"_s);
    chkAllowMarketHit->hide();
    chkSingleYearTotal = AddCheck(options, u"chkSingleYearTotal"_s,
                                  u"In Single Years Chart, Include Total\nAccount Income or Balance"_s);
    chkSingleYearTotal->setChecked(true);
    chkRedCaptions = AddCheck(options, u"chkRedCaptions"_s, u"For Years with Shortfall, Show\nCaptions in Red"_s);
    gbHorzAxis = NewGroup(u"gbHorzAxis"_s, u"Time (Horizontal) Axis"_s, w);
    // Listed as the agent reads them; kept by axis type.
    rbHorzAxis = {nullptr, nullptr, nullptr, nullptr};
    // The list was given its four places first so that each button can be stored at the number of
    // its axis type. ConnectOptions casts the index back to the enum, so a button at another place
    // would select the wrong axis.
    rbHorzAxis[ribatAges] = AddRadio(gbHorzAxis, u"rbAxisAges"_s, u"Client/Spouse Age"_s);
    rbHorzAxis[ribatDate] = AddRadio(gbHorzAxis, u"rbAxisDate"_s, u"Date"_s);
    rbHorzAxis[ribatCalendarYear] = AddRadio(gbHorzAxis, u"rbAxisCalendarYear"_s, u"Calendar Year"_s);
    rbHorzAxis[ribatRetireYear] = AddRadio(gbHorzAxis, u"rbAxisRetireYear"_s, u"Year of Retirement"_s);
    gbLegend = NewGroup(u"gbLegend"_s, u"Legend Location"_s, w);
    rbLegend = {nullptr, nullptr, nullptr, nullptr};
    // Stored by legend position in the same way as the axis buttons, whatever the order on screen.
    rbLegend[rclpLeft] = AddRadio(gbLegend, u"rbLegendLeft"_s, u"Left"_s);
    rbLegend[rclpRight] = AddRadio(gbLegend, u"rbLegendRight"_s, u"Right"_s);
    rbLegend[rclpTop] = AddRadio(gbLegend, u"rbLegendTop"_s, u"Top"_s);
    rbLegend[rclpBottom] = AddRadio(gbLegend, u"rbLegendBottom"_s, u"Bottom"_s);
    for (QGroupBox* g : {options, gbHorzAxis, gbLegend})
        l->addWidget(g);
    l->addStretch();
    return w;
}

QWidget* TfrmDBCalcRetirementYears::CreateDebugOptions()
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    chkAreaSeriesForBalances = AddCheck(w, u"chkAreaSeriesForBalances"_s, u"Use Area-Series for Balances"_s);
    chkLegendCheckBoxes = AddCheck(w, u"chkLegendCheckBoxes"_s, u"Show Check-Boxes in Legend"_s);
    chkLegendCheckBoxes->hide();
    auto* themes = NewGroup(u"gbColorTheme"_s, u"Color Theme"_s, w);
    for (const char* theme :
         {"Default", "Harmony", "Soft-Pastel", "Pastel", "Bright", "Soft", "Ocean", "Vintage", "Violet", "Custom"})
        AddRadio(themes, QString(), QString::fromLatin1(theme));
    l->addWidget(themes);
    l->addStretch();
    return w;
}

void TfrmDBCalcRetirementYears::ConnectOptions()
{
    // A change of choice emits toggled twice, once for the button going off and once for the one
    // going on. Only the second is acted on, so each choice is applied once, and none while
    // controls are being set by code or settings are loading.
    auto onRadio = [this](QRadioButton* aButton, std::function<void()> aApply) {
        connect(aButton, &QRadioButton::toggled, this, [this, aButton, aApply](bool aOn) {
            if (!aOn || FLoading != 0 || IsLoadingSettings())
                return;
            aApply();
            Q_UNUSED(aButton);
        });
    };
    // An index of -1 is what the rest of the page reads as the multi-year view.
    onRadio(rbMultipleYears, [this] {
        FYearIdx = -1;
        UpdateDisplay(pasDisplay);
    });
    onRadio(rbSingleYear, [this] {
        // A year already chosen is kept; only coming from the multi-year view, where the index is
        // -1, does the display start at the first period.
        if (FYearIdx < 0)
            FYearIdx = 0;
        UpdateDisplay(pasDisplay);
    });
    onRadio(rbIncome, [this] { SetRetireValuesView(rvvIncomes); });
    onRadio(rbBalances, [this] { SetRetireValuesView(rvvBalances); });
    onRadio(rbBoth, [this] { SetRetireValuesView(rvvBoth); });
    // This choice lives in the pension configuration and not in the page, so it does nothing when
    // there is no configuration. Comparing first avoids a redraw when the stored value is already
    // the chosen one.
    auto setMode = [this](TRetireChartIncomeDisplay aMode) {
        if (PensionConfig() && PensionConfig()->RetirementYearsGridContents() != aMode)
        {
            PensionConfig()->SetRetirementYearsGridContents(aMode);
            UpdateDisplay(pasDisplay);
        }
    };
    onRadio(rbIncomeByAct, [setMode] { setMode(rccByAct); });
    onRadio(rbSimplified, [setMode] { setMode(rccIncomeVsShortfall); });
    auto setVert = [this](TRetireChartVertAxis aAxis) {
        if (FChartVertAxis != aAxis)
        {
            FChartVertAxis = aAxis;
            UpdateDisplay(pasDisplay);
        }
    };
    onRadio(rbAvgMonthlyIncome, [setVert] { setVert(rvAvgMonthly); });
    onRadio(rbMonthlyIncome, [setVert] { setVert(rvMonthly); });
    onRadio(rbAnnualIncome, [setVert] { setVert(rvAnnual); });
    // Each button gets its own copy of i, which is both its place in the list and the value of the
    // axis type it stands for.
    for (int i = 0; i < rbHorzAxis.size(); ++i)
        onRadio(rbHorzAxis[i], [this, i] {
            if (FChartHorzAxis != i)
            {
                FChartHorzAxis = static_cast<TRetireIncomesBottomAxisType>(i);
                UpdateDisplay(pasDisplay);
            }
        });
    for (int i = 0; i < rbLegend.size(); ++i)
        onRadio(rbLegend[i], [this, i] {
            // Moving the legend changes no data, so ApplyChartOptions is enough. It queues a
            // redraw itself if the legend's new place leaves the period labels a different amount
            // of room.
            FChartLegendPos = static_cast<TRetireChartLegendPos>(i);
            ApplyChartOptions();
        });
    // ChartOptions and the chart methods read these boxes when they draw, so the handler stores
    // nothing and only asks for a redraw. Code that sets a box under FLoading must see to the
    // redraw itself.
    for (QCheckBox* box : {chkIncludeExcessIncomeAboveNeed, chkIncomeNeededLine, chkHighlightDistChanges,
                           chkSingleYearTotal, chkRedCaptions, chkAreaSeriesForBalances})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (FLoading == 0 && !IsLoadingSettings())
                UpdateDisplay(pasDisplay);
        });
    connect(chkView3D, &QCheckBox::toggled, this, [this] { ApplyChartOptions(); });
}

void TfrmDBCalcRetirementYears::AfterCreate()
{
    TfrmDBCalcBaseFrame::AfterCreate();
    for (QChartView* v : {chrtIncome1, chrtIncome2})
        TChartConfig::ConfigureChartColors(cctDisplay, v->chart());
    // Ends the lock taken in CreateDockPanels. The test keeps the calls paired, so that EndUpdate
    // is not called on an editor that is no longer locked.
    if (FfrmActDistPriority->IsUpdateLocked())
        FfrmActDistPriority->EndUpdate();
}

// ---------------------------------------------------------------- settings

QString TfrmDBCalcRetirementYears::SettingsClassSection() const
{
    // The class name is the section under which the axes, the legend and the view are stored, so
    // renaming the class would lose the users' stored choices.
    return QString::fromLatin1(staticMetaObject.className());
}

// The numbers are checked before the casts because SyncDisplayControls uses the legend and
// horizontal values as indexes into lists of four buttons. The bounds must grow with the enums: 3
// for the legend and the horizontal axis, 2 for the vertical axis. Without an ini file the members
// keep the values they had.
void TfrmDBCalcRetirementYears::ReadAxisSettings()
{
    TConfig* config = GetConfig();
    TMemIniFile* ini = config ? config->INIFile() : nullptr;
    if (!ini)
        return;
    const QString s = SettingsClassSection();
    FChartLegendPos = static_cast<TRetireChartLegendPos>(Clamped(ini->ReadInteger(s, u"RetireYearsLegendPos"_s, 0), 3, 0));
    FChartVertAxis = static_cast<TRetireChartVertAxis>(Clamped(ini->ReadInteger(s, u"RetireYearsVertAxis"_s, 0), 2, 0));
    FChartHorzAxis =
        static_cast<TRetireIncomesBottomAxisType>(Clamped(ini->ReadInteger(s, u"RetireYearsHorzAxis"_s, 1), 3, 0));
}

void TfrmDBCalcRetirementYears::WriteAxisSettings() const
{
    TConfig* config = GetConfig();
    TMemIniFile* ini = config ? config->INIFile() : nullptr;
    if (!ini)
        return;
    const QString s = SettingsClassSection();
    // The enums are stored as plain numbers, so reordering their members would change the meaning
    // of settings already saved.
    ini->WriteInteger(s, u"RetireYearsLegendPos"_s, FChartLegendPos);
    ini->WriteInteger(s, u"RetireYearsVertAxis"_s, FChartVertAxis);
    ini->WriteInteger(s, u"RetireYearsHorzAxis"_s, FChartHorzAxis);
}

void TfrmDBCalcRetirementYears::LoadSettings()
{
    TfrmDBCalcBaseFrame::LoadSettings();
    TConfig* config = GetConfig();
    if (TMemIniFile* ini = config ? config->INIFile() : nullptr)
    {
        // The box's value under its earlier name.
        const QString page = GetSettingsSection();
        // The current name wins: the earlier one is read only if no value has been stored under
        // the current name.
        if (!ini->ValueExists(page, u"TcxCheckBoxchkIncludeExcessIncomeAboveNeed"_s) &&
            ini->ValueExists(page, u"TcxCheckBoxchkIncludeExcessIncome"_s))
        {
            // Raising FLoading keeps the box's toggled handler from redrawing while the settings
            // are still being loaded.
            ++FLoading;
            chkIncludeExcessIncomeAboveNeed->setChecked(
                ini->ReadBool(page, u"TcxCheckBoxchkIncludeExcessIncome"_s, true));
            --FLoading;
        }
        // Stored by class, unlike the check box above, which is read from the page's own section.
        // The value is assigned directly, not through SetRetireValuesView, so that loading does
        // not start a redraw.
        FRetireValuesView = static_cast<TRetirementValuesView>(
            Clamped(ini->ReadInteger(SettingsClassSection(), u"ChartDisplayType"_s, 0), 2, 0));
    }
    // Runs even without an ini file, so the controls match the members in either case.
    SyncDisplayControls();
}

void TfrmDBCalcRetirementYears::SaveSettings()
{
    TfrmDBCalcBaseFrame::SaveSettings();
    TConfig* config = GetConfig();
    if (TMemIniFile* ini = config ? config->INIFile() : nullptr)
        ini->WriteInteger(SettingsClassSection(), u"ChartDisplayType"_s, FRetireValuesView);
}

void TfrmDBCalcRetirementYears::SaveData()
{
    TfrmDBCalcBaseFrame::SaveData();
    // Cleared only after the base class has saved, so an exception from the save leaves the flag
    // set by RetireActDistOrderChanged in place.
    FDataChanged = false;
}

void TfrmDBCalcRetirementYears::DeactivatePage()
{
    TfrmDBCalcBaseFrame::DeactivatePage();
    ffrmMonthlyValues->SetDisplayActive(false);
}

void TfrmDBCalcRetirementYears::SetDirty(bool aValue)
{
    TfrmDBCalcBaseFrame::SetDirty(aValue);
    // Only becoming dirty is passed on to the grid; clearing the flag changes no values and leaves
    // the grid alone.
    if (aValue && ffrmMonthlyValues)
        ffrmMonthlyValues->DataChanged();
}

void TfrmDBCalcRetirementYears::SkinChanged()
{
    TfrmDBCalcBaseFrame::SkinChanged();
    for (QChartView* v : {chrtIncome1, chrtIncome2})
        TChartConfig::ConfigureChartColors(cctDisplay, v->chart());
    FfrmActDistPriority->SkinChanged();
    // The repaint waits for the event loop, so it comes after the skin change now being handled.
    // With the page as context object, Qt drops the call if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        chrtIncome1->update();
        chrtIncome2->update();
    });
}

// The parameter has no name because the answer is the same for every purpose it could ask about.
TRetireSavingsSolutionSet TfrmDBCalcRetirementYears::GetConfigurableControls(TValueSetFor)
{
    TRetireSavingsSolutionSet set;
    for (TRetireSavingsSolution s :
         {cvDBOption, cvDCAccumROR, cvDCPayoutROR, cvRetireAge, cvRetireIncomeNeeded, cvLifeExpect, cvInflation})
        set.Include(s);
    return set;
}

// Setting the current view again does nothing, which spares a full redraw.
void TfrmDBCalcRetirementYears::SetRetireValuesView(TRetirementValuesView aValue)
{
    if (FRetireValuesView == aValue)
        return;
    FRetireValuesView = aValue;
    UpdateDisplay(pasDisplay);
}

// Takes a snapshot of the settings at the moment of drawing. UpdateDisplay uses it to count the
// periods and the chart methods use it to get the series, so both work from the same choices.
// Without a pension configuration the display falls back to income by account.
TRetireYearsChartOptions TfrmDBCalcRetirementYears::ChartOptions() const
{
    TRetireYearsChartOptions o;
    o.VertAxis = FChartVertAxis;
    o.HorzAxis = FChartHorzAxis;
    o.Display = PensionConfig() ? PensionConfig()->RetirementYearsGridContents() : rccByAct;
    o.Advanced = Advanced();
    o.IncludeExcess = chkIncludeExcessIncomeAboveNeed->isChecked();
    o.IncomeNeededLine = chkIncomeNeededLine->isChecked();
    o.RedCaptions = chkRedCaptions->isChecked();
    o.AreaSeriesForBalances = chkAreaSeriesForBalances->isChecked();
    o.HighlightDistChanges = chkHighlightDistChanges->isChecked();
    return o;
}

void TfrmDBCalcRetirementYears::SyncDisplayControls()
{
    // Checking a button emits toggled, whose handler may call UpdateDisplay, which calls this
    // method again. The counter breaks that circle, and being a counter it still works when a
    // caller has already raised it.
    ++FLoading;
    (FYearIdx >= 0 ? rbSingleYear : rbMultipleYears)->setChecked(true);
    (FRetireValuesView == rvvIncomes    ? rbIncome
     : FRetireValuesView == rvvBalances ? rbBalances
                                        : rbBoth)
        ->setChecked(true);
    const bool simplified = PensionConfig() && PensionConfig()->RetirementYearsGridContents() == rccIncomeVsShortfall;
    (simplified ? rbSimplified : rbIncomeByAct)->setChecked(true);
    // The vertical axis choices concern income only, so they go away when balances alone are
    // shown.
    gbVertAxis->setVisible(FRetireValuesView != rvvBalances);
    (FChartVertAxis == rvAnnual ? rbAnnualIncome : FChartVertAxis == rvMonthly && DebugSwitchOn() ? rbMonthlyIncome
                                                                                                  : rbAvgMonthlyIncome)
        ->setChecked(true);
    // The list has four entries and the index is not tested here, so FChartHorzAxis must stay in 0
    // to 3, as ReadAxisSettings makes sure for stored values.
    rbHorzAxis[FChartHorzAxis]->setChecked(true);
    // The line is a series over the periods of an income chart, so it is offered only in the
    // multi-year view and only when incomes are shown.
    chkIncomeNeededLine->setVisible(FYearIdx < 0 && FRetireValuesView != rvvBalances);
    chkAreaSeriesForBalances->setEnabled(FRetireValuesView == rvvIncomes);
    rbLegend[FChartLegendPos]->setChecked(true);
    --FLoading;
}

// ---------------------------------------------------------------- display

void TfrmDBCalcRetirementYears::UpdateDisplay(TPensionActionState aState)
{
    TfrmDBCalcBaseFrame::UpdateDisplay(aState);
    btnMultiYear->setVisible(FYearIdx >= 0);
    SyncDisplayControls();
    TRetireSavingValues& values = RetireCalcs()->RetireValues();
    // The calculation comes before the period count and the drawing below, which read its results,
    // and it is skipped when nothing has changed.
    if (values.GetDirty())
        values.Calculate();
    // A redraw for printing leaves the group's enabled state as it is; only a redraw for the
    // screen sets it. The mode can be chosen only in the multi-year view.
    if (aState == pasDisplay)
        gbDisplayMode->setEnabled(FYearIdx < 0);
    ffrmMonthlyValues->SetDisplayActive(pgcMain->currentWidget() == FGridArea);
    // With both charts shown the incomes decide the number of periods, since one slider serves the
    // two charts.
    const int periods = FData->DisplayPeriods(FRetireValuesView == rvvBoth ? rvvIncomes : FRetireValuesView,
                                              ChartOptions())
                            .Count();
    // Both a new range and a new value can make the slider emit valueChanged, which would draw the
    // chart before this method reaches it.
    ++FLoading;
    // The slider counts from 0, so 30 periods give the range 0 to 29. With no periods the range is
    // 0 to 0 and not 0 to -1.
    tbCalendarYear->setRange(0, std::max(0, periods - 1));
    if (FYearIdx >= 0)
        tbCalendarYear->setValue(std::min(FYearIdx, std::max(0, periods - 1)));
    --FLoading;
    // The box only makes a difference when some income exceeds the need, so it is disabled
    // otherwise.
    chkIncludeExcessIncomeAboveNeed->setEnabled(values.GetHasExcessIncome());
    gbIncomeTypes->hide();
    UpdateIncomeSourceChart();
    ffrmMonthlyValues->DataChanged();
    FfrmActDistPriority->UpdateDisplay();
    // Cleared last, once the charts, the grid and the priority editor have been brought up to
    // date.
    FDirty = false;
}

QChart* TfrmDBCalcRetirementYears::Chart(int aChart) const
{
    return (aChart == 0 ? chrtIncome1 : chrtIncome2)->chart();
}

// Removes the series before the axes, since the series are attached to them. The lists are emptied
// in the same call because removeAllSeries deletes the series and with them the bar sets that
// FSeriesItems points to.
void TfrmDBCalcRetirementYears::ClearChart(int aChart)
{
    QChart* chart = Chart(aChart);
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
    {
        // removeAxis takes the axis off the chart and hands its ownership back, so it has to be
        // deleted here or the axes would pile up with each redraw.
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(QString());
    FSeriesItems[aChart].clear();
    FMulti[aChart] = {};
    FPie[aChart] = {};
    FAntClickedIndex = -1;
}

void TfrmDBCalcRetirementYears::UpdateIncomeSourceChart()
{
    // Both charts are cleared even if only one will be drawn. The emptied data of the other one
    // tells ApplyChartOptions that it has no labels to check.
    ClearChart(0);
    ClearChart(1);
    lgCalendarYear->setVisible(FYearIdx >= 0);
    TRetireSavingValues& values = RetireCalcs()->RetireValues();
    const bool both = FRetireValuesView == rvvBoth;
    chrtIncome2->setVisible(both);
    // The note appears only when there is excess income and the user has chosen to leave it out.
    lgNote->setVisible(!chkIncludeExcessIncomeAboveNeed->isChecked() && values.GetHasExcessIncome());
    const int retireYear = RetireCalcs()->GetFirstRetireYear();
    FfrmActDistPriority->SetRetireYear(retireYear);
    // Period 0 is the first year of retirement, so changes after retirement are allowed only while
    // a later period is shown, and not in the multi-year view.
    FfrmActDistPriority->SetAllowPostRetireChanges(FYearIdx > 0);
    if (FYearIdx < 0)
    {
        // With no single year on display the priority editor shows the first retirement year. In
        // the other branch ChartSingleYearIncome passes it the year of the pie.
        FfrmActDistPriority->SetDisplayYear(retireYear);
        // Bar charts are wide and go one above the other; the pies go side by side.
        FSplitter->setOrientation(Qt::Vertical);
        if (both)
        {
            ChartMultiYear(rvvIncomes, 0);
            ChartMultiYear(rvvBalances, 1);
        }
        else
            ChartMultiYear(FRetireValuesView, 0);
    }
    else
    {
        FSplitter->setOrientation(Qt::Horizontal);
        if (both)
        {
            ChartSingleYearIncome(rvvIncomes, 0);
            ChartSingleYearIncome(rvvBalances, 1);
        }
        else
            ChartSingleYearIncome(FRetireValuesView, 0);
    }
    if (both)
        QTimer::singleShot(0, this, [this] {
            const int total = FSplitter->orientation() == Qt::Vertical ? FSplitter->height() : FSplitter->width();
            FSplitter->setSizes({total / 2, total - total / 2});
        });
    ApplyChartOptions();
}

void TfrmDBCalcRetirementYears::ChartMultiYear(TRetirementValuesView aView, int aChart)
{
    QChart* chart = Chart(aChart);
    const TRetireYearsChartOptions options = ChartOptions();
    // Kept in the member before anything is laid out, because LegendAlignment and BottomLabelStep
    // below measure the titles and labels found there, and the highlighting later restores its
    // pens from it.
    FMulti[aChart] = FData->MultiYear(aView, options);
    const TRetireYearsMultiChart& data = FMulti[aChart];
    chart->legend()->setVisible(true);

    // The periods sit at 0, 1, 2 ... of a value axis whose labels are put
    // on the periods: a label is drawn whole as long as it fits the room to
    // the next one, so with many periods only every few periods carries its
    // label (a bar axis would cut every label to "...").
    auto* axisX = new QCategoryAxis(chart);
    auto* axisY = new QValueAxis(chart);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    const int periodCount = static_cast<int>(data.Labels.size());
    axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Half a place is added at each end so that the first and last bars are not cut in two: three
    // periods at 0, 1 and 2 give the range -0.5 to 2.5.
    axisX->setRange(-0.5, std::max(0, periodCount) - 0.5);
    const Qt::Alignment legendAt = LegendAlignment(aChart);
    chart->legend()->setAlignment(legendAt);
    // The legend's place has to be known first, as a legend at the side leaves less width for the
    // labels.
    const int step = BottomLabelStep(aChart, legendAt);
    QSet<QString> used;
    for (int i = 0; i < periodCount; i += 1)
    {
        QString label = data.Labels[i];
        // A category axis accepts a label text only once, so a repeated one is left out here. Only
        // every step-th period is considered: a step of 3 labels the periods 0, 3, 6 and so on.
        if (label.isEmpty() || i % step != 0 || used.contains(label))
            continue;
        used.insert(label);
        // The markup is added after the duplicate test, so red and plain labels with the same text
        // still count as the same.
        if (std::find(data.RedPoints.begin(), data.RedPoints.end(), i) != data.RedPoints.end())
            label = u"<font color=\"#ff0000\"><b>"_s + label + u"</b></font>"_s;
        axisX->append(label, i);
    }
    axisX->setTitleText(data.BottomTitle);
    axisX->setGridLineVisible(false);
    // Remembered so that ApplyChartOptions can tell after a resize whether the labels need another
    // spacing.
    FBottomLabelStep[aChart] = step;

    // Axis titles are drawn as rich text, where a carriage return would not break the line.
    axisY->setTitleText(QString(data.LeftTitle).replace(u'\r', u"<br>"_s));
    axisY->setLabelFormat(QString::fromLatin1(MoneyAxisLabelFormat));

    auto* bars = new QStackedBarSeries(chart);
    bars->setBarWidth(0.6);
    double top = 0;
    // Holds the total height of the bars in each period. A bar series may have no more values than
    // there are labels, because its index goes into this list without a test.
    std::vector<double> stack(static_cast<std::size_t>(periodCount), 0.0);
    QLineSeries* need = nullptr;
    for (const TRetireYearsSeries& s : data.Series)
    {
        if (s.Line)
        {
            need = new QLineSeries(chart);
            need->setName(s.Title);
            QPen pen(TColorToQColor(static_cast<unsigned>(s.Color)));
            pen.setWidth(2);
            need->setPen(pen);
            for (int i = 0; i < static_cast<int>(s.Values.size()); ++i)
                if (s.Values[static_cast<std::size_t>(i)])
                {
                    need->append(i, *s.Values[static_cast<std::size_t>(i)]);
                    top = std::max(top, *s.Values[static_cast<std::size_t>(i)]);
                }
            // The items are stored in the order of data.Series, lines included, so that an index
            // into FSeriesItems means the same series in FMulti.
            FSeriesItems[aChart].push_back(need);
            continue;
        }
        auto* set = new QBarSet(s.Title);
        for (int i = 0; i < static_cast<int>(s.Values.size()); ++i)
        {
            // Unlike the line, a bar set needs an entry for every period, because its values are
            // placed by position; leaving one out would move all later bars to the left.
            const double v = s.Values[static_cast<std::size_t>(i)].value_or(0.0);
            *set << v;
            stack[static_cast<std::size_t>(i)] += v;
        }
        bars->append(set);
        FSeriesItems[aChart].push_back(set);
    }
    // The axis must hold both the highest stack and the highest point of the line. Stacks of 4000
    // + 1500 and a need of 6000 give a top of 6000, and so a range of 0 to 6300 before the
    // rounding below.
    for (double v : stack)
        top = std::max(top, v);
    // The distribution-change bands, behind the bars.
    for (int idx : data.Bands)
    {
        auto* upper = new QLineSeries(chart);
        upper->append(idx - 0.4, top > 0 ? top * 1.1 : 100);
        upper->append(idx + 0.4, top > 0 ? top * 1.1 : 100);
        auto* band = new QAreaSeries(upper);
        // A band is a backdrop and no income source, so it gets no name and its legend marker is
        // hidden.
        band->setName(QString());
        band->setColor(WithTransparency(DistChangeBandColor, 50));
        band->setBorderColor(Qt::transparent);
        chart->addSeries(band);
        band->attachAxis(axisX);
        band->attachAxis(axisY);
        if (!chart->legend()->markers(band).isEmpty())
            chart->legend()->markers(band).first()->setVisible(false);
    }
    chart->addSeries(bars);
    bars->attachAxis(axisX);
    bars->attachAxis(axisY);
    if (need)
    {
        // Added last so that the line is drawn over the bars.
        chart->addSeries(need);
        need->attachAxis(axisX);
        need->attachAxis(axisY);
    }
    // With nothing to show the axis runs from 0 to 100, because a range of 0 to 0 would give no
    // usable scale.
    axisY->setRange(0, top > 0 ? top * 1.05 : 100);
    axisY->applyNiceNumbers();
    TChartConfig::ConfigureChartColors(cctDisplay, chart);
    // The series colours after the chart look, which sets its own.
    int setIdx = 0;
    for (const TRetireYearsSeries& s : data.Series)
    {
        if (s.Line)
            continue;
        // setIdx counts the bar series only, as barSets() holds no lines. For a bar, a line and a
        // bar, the third series takes the bar set at index 1.
        QBarSet* set = bars->barSets()[setIdx++];
        if (s.ClearBrush)
        {
            // Such a series is drawn as an empty box with a dotted outline. ResetSeriesHighlight
            // builds the same pen, so the two must be changed together.
            set->setColor(Qt::transparent);
            set->setBorderColor(TColorToQColor(ShortfallClearOutline));
            QPen pen(TColorToQColor(ShortfallClearOutline), 1, Qt::DotLine);
            set->setPen(pen);
        }
        else
        {
            set->setColor(WithTransparency(s.Color, s.Transparency));
            set->setPen(Qt::NoPen);
        }
    }
    chrtIncome1->setCursor(Qt::PointingHandCursor);
    connect(bars, &QStackedBarSeries::clicked, this, [this](int aIndex, QBarSet*) {
        // A click while another mouse button is held down is ignored; only the left button opens a
        // year.
        if (QApplication::mouseButtons() & ~Qt::LeftButton)
            return;
        MultiYearBarClick(aIndex);
    });
    // Hovering a legend item highlights its series.
    const auto markers = chart->legend()->markers();
    for (QLegendMarker* marker : markers)
        connect(marker, &QLegendMarker::hovered, this, [this, aChart, marker](bool aOn) {
            // The old highlight goes first, both on entering and on leaving an item, so no more
            // than one series is marked at a time.
            ResetSeriesHighlight(aChart);
            if (!aOn)
                return;
            for (int i = 0; i < static_cast<int>(FSeriesItems[aChart].size()); ++i)
            {
                QObject* item = FSeriesItems[aChart][static_cast<std::size_t>(i)];
                auto* barMarker = qobject_cast<QBarLegendMarker*>(marker);
                // All the bar markers belong to the one stacked series, so they are told apart by
                // their bar set; comparing the series finds the line.
                if ((barMarker && barMarker->barset() == item) || marker->series() == item)
                    HighlightSeries(aChart, i);
            }
        });
}

// Puts back the pens that ChartMultiYear gave the series, working from the kept data. In the
// single-year view FSeriesItems is empty and nothing happens, so the call is harmless when the
// mouse leaves a pie.
void TfrmDBCalcRetirementYears::ResetSeriesHighlight(int aChart)
{
    const auto& series = FMulti[aChart].Series;
    for (int i = 0; i < static_cast<int>(FSeriesItems[aChart].size()) && i < static_cast<int>(series.size()); ++i)
    {
        QObject* item = FSeriesItems[aChart][static_cast<std::size_t>(i)];
        const TRetireYearsSeries& s = series[static_cast<std::size_t>(i)];
        if (auto* set = qobject_cast<QBarSet*>(item))
            set->setPen(s.ClearBrush ? QPen(TColorToQColor(ShortfallClearOutline), 1, Qt::DotLine) : QPen(Qt::NoPen));
        else if (auto* line = qobject_cast<QLineSeries*>(item))
        {
            QPen pen(TColorToQColor(static_cast<unsigned>(s.Color)));
            pen.setWidth(2);
            line->setPen(pen);
        }
    }
    FAntClickedIndex = -1;
}

// The index must be valid in FSeriesItems. A bar set gets a yellow outline and keeps its fill,
// while a line turns yellow itself; callers reset the earlier highlight first.
void TfrmDBCalcRetirementYears::HighlightSeries(int aChart, int aSeries)
{
    QObject* item = FSeriesItems[aChart][static_cast<std::size_t>(aSeries)];
    QPen pen(TColorToQColor(HighlightColor));
    pen.setWidth(2);
    if (auto* set = qobject_cast<QBarSet*>(item))
        set->setPen(pen);
    else if (auto* line = qobject_cast<QLineSeries*>(item))
        line->setPen(pen);
    FAntClickedIndex = aSeries;
}

void TfrmDBCalcRetirementYears::ChartSingleYearIncome(TRetirementValuesView aView, int aChart)
{
    QChart* chart = Chart(aChart);
    const TRetireYearsChartOptions options = ChartOptions();
    // Kept for LegendAlignment, which measures the slice names and amounts after the chart has
    // been drawn.
    FPie[aChart] = FData->SingleYear(aView, FYearIdx, options);
    const TRetireYearsPie& pie = FPie[aChart];
    FfrmActDistPriority->SetDisplayYear(pie.DisplayYear);
    QString title = pie.Title;
    // Chart titles accept HTML, which puts the second line below the title in smaller type.
    if (chkSingleYearTotal->isChecked())
        title += u"<br><span style=\"font-size:small\">"_s + pie.Subtitle + u"</span>"_s;
    chart->setTitle(title);
    auto* series = new QPieSeries(chart);
    series->setName(u"Incomes"_s);
    series->setPieSize(0.7);
    for (const TRetireYearsPieSlice& s : pie.Slices)
    {
        QPieSlice* slice = series->append(s.Label, s.Value);
        slice->setColor(TColorToQColor(static_cast<unsigned>(s.Color)));
        slice->setBorderColor(Qt::white);
        // A slice worth less than one cent gets no text, so that empty sources do not crowd their
        // labels together around the pie.
        slice->setLabel(s.Value >= 0.01 ? u"%1:\n%2"_s.arg(s.Label, FormatCurrencyText(s.Value, 0)) : QString());
        // The slices carry their own labels only if the legend, which shows the same names and
        // amounts, is hidden.
        slice->setLabelVisible(!chart->legend()->isVisible());
    }
    chart->addSeries(series);
    TChartConfig::ConfigureChartColors(cctDisplay, chart);
    // The colours are set once more because ConfigureChartColors applies its own look, as with the
    // bars. The slices were appended in the order of pie.Slices, so the same index fits the slice,
    // its data and its legend marker.
    for (int i = 0; i < series->count() && i < static_cast<int>(pie.Slices.size()); ++i)
    {
        series->slices()[i]->setColor(TColorToQColor(static_cast<unsigned>(pie.Slices[static_cast<std::size_t>(i)].Color)));
        series->slices()[i]->setBorderColor(Qt::white);
        // The legend shows the values: name and amount.
        if (!chart->legend()->markers(series).isEmpty())
            chart->legend()->markers(series)[i]->setLabel(u"%1 %2"_s.arg(
                pie.Slices[static_cast<std::size_t>(i)].Label,
                FormatCurrencyText(pie.Slices[static_cast<std::size_t>(i)].Value, 0)));
    }
}

// Gives the place where the legend really goes, which may differ from the user's choice.
// FChartLegendPos is left alone, so the legend returns below or above the chart once there is
// width enough.
Qt::Alignment TfrmDBCalcRetirementYears::LegendAlignment(int aChart) const
{
    const Qt::Alignment align = FChartLegendPos == rclpRight ? Qt::AlignRight
                                : FChartLegendPos == rclpTop ? Qt::AlignTop
                                : FChartLegendPos == rclpLeft ? Qt::AlignLeft
                                                              : Qt::AlignBottom;
    if (align != Qt::AlignBottom && align != Qt::AlignTop)
        return align;
    // A legend below or above the chart cuts every name short ("Ann...")
    // once the names do not fit its width, so that no account can be told
    // from another: such a legend stands at the right instead.
    QChart* chart = Chart(aChart);
    const QFontMetrics fm(chart->legend()->font());
    // Each entry is counted as its text plus twice the font height plus 8 pixels. Six names of 100
    // pixels at a font height of 15 need 6 * 138 = 828 pixels; a chart 800 wide offers 760, so the
    // legend goes to the right.
    int needed = 0;
    if (FYearIdx < 0)
    {
        for (const TRetireYearsSeries& s : FMulti[aChart].Series)
            needed += fm.horizontalAdvance(s.Title) + 2 * fm.height() + 8;
    }
    else
        for (const TRetireYearsPieSlice& s : FPie[aChart].Slices)
            needed += fm.horizontalAdvance(s.Label + u" "_s + FormatCurrencyText(s.Value, 0)) + 2 * fm.height() + 8;
    const int width = (aChart == 0 ? chrtIncome1 : chrtIncome2)->width();
    return needed > width - 40 ? Qt::AlignRight : align;
}

// Finds how many periods lie between two labels so that the widest one fits. With 660 pixels of
// room for 33 periods each has 20; a widest label of 48 plus 12 for spacing needs 60, so every
// third period is labelled.
int TfrmDBCalcRetirementYears::BottomLabelStep(int aChart, Qt::Alignment aLegend) const
{
    const QFontMetrics fm(Chart(aChart)->legend()->font());
    int widest = 0;
    for (const QString& label : FMulti[aChart].Labels)
        widest = std::max(widest, fm.horizontalAdvance(label));
    int room = (aChart == 0 ? chrtIncome1 : chrtIncome2)->width() - 160;
    if (aLegend == Qt::AlignRight || aLegend == Qt::AlignLeft)
        room -= 180;
    const int count = static_cast<int>(FMulti[aChart].Labels.size());
    // Returns early to avoid dividing by zero with no periods, and a meaningless step while the
    // view is still too narrow.
    if (count == 0 || room <= 0)
        return 1;
    const double perPeriod = static_cast<double>(room) / count;
    return std::max(1, static_cast<int>(std::ceil((widest + 12) / perPeriod)));
}

// Places the legends again without redrawing the charts, and is called after each drawing, on a
// resize and on a change of legend position.
void TfrmDBCalcRetirementYears::ApplyChartOptions()
{
    for (int c = 0; c < 2; ++c)
    {
        QChart* chart = Chart(c);
        const Qt::Alignment align = LegendAlignment(c);
        chart->legend()->setAlignment(align);
        // A new size may give the labels another spacing: drawn anew.
        if (FYearIdx < 0 && !FMulti[c].Labels.isEmpty() && BottomLabelStep(c, align) != FBottomLabelStep[c] &&
            !FRebuildQueued)
        {
            // One queued redraw serves both charts and a whole run of resize events. It is
            // deferred because this method also runs at the end of UpdateIncomeSourceChart and
            // inside event handling. The redraw stores the step for the present size, so the
            // comparison then matches and the cycle ends.
            FRebuildQueued = true;
            QTimer::singleShot(0, this, [this] {
                FRebuildQueued = false;
                UpdateIncomeSourceChart();
            });
        }
    }
    FAntClickedIndex = -1;
}

void TfrmDBCalcRetirementYears::MultiYearBarClick(int aIndex)
{
    // Each bar set has one value per period, so the index of the clicked bar is the period's
    // index.
    FYearIdx = aIndex;
    UpdateDisplay(pasDisplay);
}

void TfrmDBCalcRetirementYears::ShowMultiYear()
{
    // Escape and the button both end up here; in the multi-year view there is nothing to go back
    // to and no redraw is needed.
    if (FYearIdx < 0)
        return;
    FYearIdx = -1;
    UpdateDisplay(pasDisplay);
}

bool TfrmDBCalcRetirementYears::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if ((aWatched == chrtIncome1 || aWatched == chrtIncome2))
    {
        // Escape in a chart leads from a single year back to all years and is consumed. In the
        // multi-year view it is passed on, so it keeps whatever meaning it has elsewhere.
        if (aEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Escape &&
            FYearIdx >= 0)
        {
            ShowMultiYear();
            return true;
        }
        // Leaving the view also clears a highlight for which the legend item reported no end of
        // hovering.
        if (aEvent->type() == QEvent::Leave)
            ResetSeriesHighlight(aWatched == chrtIncome1 ? 0 : 1);
        // A hidden chart is skipped. For a visible one the axis title is wrapped to the new height
        // and the legend and label spacing are checked against the new width.
        if (aEvent->type() == QEvent::Resize && static_cast<QWidget*>(aWatched)->isVisible())
        {
            WrapChartLeftAxisTitle(static_cast<QChartView*>(aWatched)->chart(),
                                   static_cast<QWidget*>(aWatched)->height());
            ApplyChartOptions();
        }
    }
    return TfrmDBCalcBaseFrame::eventFilter(aWatched, aEvent);
}

void TfrmDBCalcRetirementYears::RetireActDistOrderChanged()
{
    // Marks the new distribution order as not yet saved; SaveData clears the flag.
    FDataChanged = true;
    DoCalcValueChanged(pcvaNone, {}, QString());
}

// ---------------------------------------------------------------- printing

void TfrmDBCalcRetirementYears::BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo)
{
    TfrmDBCalcBaseFrame::BeforePrint(Sender, aGetReportInfo);
    // The value passed is true when there is excess income that the chart leaves out, the same
    // condition under which lgNote is shown on the page.
    if (dmDBCalcs())
        dmDBCalcs()->SetRetireYearsChartShowIncomeAboveNeed(!chkIncludeExcessIncomeAboveNeed->isChecked() &&
                                                            RetireCalcs()->RetireValues().GetHasExcessIncome());
    ffrmMonthlyValues->PreparePrint(aGetReportInfo);
}

// Paints one of the two live charts into a report. Names are compared without regard to case, and
// any other name returns false before the page has been changed.
bool TfrmDBCalcRetirementYears::GetReportGraphic(TPELXReportGraphic& aRG)
{
    const QString name = aRG.ChartName();
    int chart = -1;
    for (const QString& n : {u"Gap_RetireIncomes"_s, u"imgLiveGap_RetireIncomes"_s})
        if (name.compare(n, Qt::CaseInsensitive) == 0)
            chart = 0;
    for (const QString& n : {u"Gap_RetireBalances"_s, u"imgLiveGap_RetireBalances"_s})
        if (name.compare(n, Qt::CaseInsensitive) == 0)
            chart = 1;
    if (chart < 0)
        return false;
    const TRetirementValuesView previous = FRetireValuesView;
    // The destructor puts the view, the screen colours and the drawing back on every way out,
    // exceptions included. The object is created before the view is changed, so the old value
    // cannot be lost.
    struct TRestore
    {
        TfrmDBCalcRetirementYears* Page;
        TRetirementValuesView View;
        ~TRestore()
        {
            Page->FRetireValuesView = View;
            for (int c = 0; c < 2; ++c)
                TChartConfig::ConfigureChartColors(cctDisplay, Page->Chart(c));
            Page->UpdateDisplay(pasDisplay);
        }
    } restore{this, previous};
    // Showing both views makes sure the requested chart is filled, with incomes in the first and
    // balances in the second, even if the user has only one of them on screen. FYearIdx is not
    // touched, so the report shows a single year or all years as the page does.
    FRetireValuesView = rvvBoth;
    UpdateDisplay(pasPrinting);
    QChart* c = Chart(chart);
    // Comes after UpdateDisplay, which draws with the screen colours and would undo the printing
    // ones.
    TChartConfig::ConfigureChartColors(cctPrinting, c);
    // A report that gives no valid rectangle gets a chart of 720 by 360.
    const QRect rect = aRG.Rect().isValid() ? aRG.Rect() : QRect(0, 0, 720, 360);
    if (aRG.UseBitmap())
        PaintChartToGraphic(c, rect, aRG.Bitmap(), aRG.AllowTransparent());
    else
        PaintChartToGraphic(c, rect, aRG.Metafile(), aRG.AllowTransparent());
    return true;
}

// The grid report is always shown. Of the chart reports either the full-page one or the others are
// shown, depending on the setting, so the charts do not appear in both forms. Without a
// configuration the full-page report is left out.
bool TfrmDBCalcRetirementYears::ShowReport(const QStringList& aProperties)
{
    auto has = [&aProperties](const QString& aWord) {
        for (const QString& line : aProperties)
            if (line.contains(aWord, Qt::CaseInsensitive))
                return true;
        return false;
    };
    if (has(u"RetireYearsGrid"_s))
        return true;
    const bool fullPage = PensionConfig() && PensionConfig()->RetireYearsChartsFullPage();
    return has(u"FullPageChart"_s) ? fullPage : !fullPage;
}

void TfrmDBCalcRetirementYears::GetCapture(TCaptureList& aCap)
{
    // Only the first tab captures the chart; any other current tab captures the grid.
    if (pgcMain->currentIndex() == 0)
        aCap.Add(pgcMain->widget(0), u"Retirement Years (Chart)"_s);
    else
        aCap.Add(FGridArea, u"Retirement Years (Grid)"_s);
}

void RegisterDBCalcRetirementYears()
{
    RegisterDBCalcForm(DBCalcFormClassOf<TfrmDBCalcRetirementYears>());
}
