/*
 * Draws the projected account balances as stacked areas over dates, for accumulation, for
 * distribution and for both together. UpdateDisplay turns the print data module's figures into
 * FData, DrawChart rebuilds the three charts from it, and PlaceChartTools lays the notes over the
 * plot once its size is known. The menu's check marks hold the display choices while the page
 * lives; the constructor reads them from the settings and the destructor writes them back.
 * GetGraphic puts a chart in printing colours for a report and starts the timer whose ResetChart
 * brings the display colours back.
 */
#include "paycalc/ui/PayProjCharts.h"

#include "core/DateRoutines.h"
#include "core/ui/ChartPictures.h"
#include "engine/driver/RetireCalcs.h"
#include "paycalc/PayProjCalc.h"
#include "paycalc/PayProjPrint.h"
#include "paycalc/ui/PayChartHelpers.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaySetup.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/MainForm.h"
#include "shell/forms/ChartConfig.h"

#include <QActionGroup>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QGraphicsTextItem>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor RetireLineColor(0, 0, 160);

// The view comes with its own empty chart, which DrawChart fills later; view and chart share one
// object name.
QChartView* MakeProjectionChart(const QString& aName, QWidget* aParent)
{
    auto* view = new QChartView(aParent);
    view->setObjectName(aName);
    view->setRenderHint(QPainter::Antialiasing);
    view->chart()->setObjectName(aName);
    return view;
}

// A note on a white ground, its lines centred.
void SetNoteText(QGraphicsTextItem* aNote, const QString& aText)
{
    // Escaping comes before the line breaks are turned into tags; the other way round the tags
    // themselves would be escaped and show as text.
    aNote->setHtml(u"<div style=\"background-color:#ffffff\" align=\"center\">"_s +
                   aText.toHtmlEscaped().replace(u'\n', u"<br>"_s) + u"</div>"_s);
}

// The note is a child item of the chart, so the chart draws and deletes it. It stays hidden until
// PlaceChartTools finds a position for it, and its Z value keeps it above the areas.
QGraphicsTextItem* MakeNote(QChart* aChart, const QString& aText)
{
    auto* note = new QGraphicsTextItem(aChart);
    QFont font = note->font();
    font.setPointSize(9);
    note->setFont(font);
    note->setZValue(20);
    SetNoteText(note, aText);
    note->hide();
    return note;
}

// DrawChart gives the retirement line this object name. The two must match, or the line would be
// treated as an ordinary series and keep its legend entry.
bool IsRetireLine(const QAbstractSeries* aSeries)
{
    return aSeries->objectName() == u"chrtlinRetirement"_s;
}

}   // namespace

// Builds both layouts with their three charts at once; ShowChartLayout then shows one of the two,
// so switching needs no redraw.
TframePayProjCalcAccumDistChart::TframePayProjCalcAccumDistChart(QWidget* aOwner, TdmPayCalc* aDMPayCalc,
                                                                 TdmPayProjPrint* admPayProjPrint)
    : TframePayProjBaseCalc(aOwner, aDMPayCalc, admPayProjPrint, u"framePayProjCalcAccumDistChart"_s)
{
    setProperty("HelpContext", HelpContext);
    tmrResetChart = MakeResetChartTimer(this, [this] { ResetChart(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* lgHeader = new QHBoxLayout;
    lgHeader->addStretch(1);
    lgHeader->addWidget(btnConfig);
    layout->addLayout(lgHeader);

    liOneChart = new QWidget;
    liOneChart->setObjectName(u"liOneChart"_s);
    auto* one = new QVBoxLayout(liOneChart);
    one->setContentsMargins(0, 0, 0, 0);
    chrtOneChart = MakeProjectionChart(u"chrtOneChart"_s, liOneChart);
    one->addWidget(chrtOneChart);
    lgTwoCharts = new QWidget;
    lgTwoCharts->setObjectName(u"lgTwoCharts"_s);
    auto* two = new QVBoxLayout(lgTwoCharts);
    two->setContentsMargins(0, 0, 0, 0);
    chrtAccum = MakeProjectionChart(u"chrtAccum"_s, lgTwoCharts);
    chrtDist = MakeProjectionChart(u"chrtDist"_s, lgTwoCharts);
    // The accumulation chart takes half the height.
    two->addWidget(chrtAccum, 1);
    two->addWidget(chrtDist, 1);
    layout->addWidget(liOneChart, 1);
    layout->addWidget(lgTwoCharts, 1);

    FOneRetirement = MakeNote(chrtOneChart->chart(), u"Retirement"_s);
    FOnePayout = MakeNote(chrtOneChart->chart(), QString());
    FDistPayout = MakeNote(chrtDist->chart(), QString());
    // Notes sit at pixel positions, so a new plot area, for instance after a resize, means placing
    // them again. The accumulation chart has no notes and needs no connection.
    connect(chrtOneChart->chart(), &QChart::plotAreaChanged, this, [this] { PlaceChartTools(chrtOneChart->chart()); });
    connect(chrtDist->chart(), &QChart::plotAreaChanged, this, [this] { PlaceChartTools(chrtDist->chart()); });

    dxpumConfig = new QMenu(this);
    dxpumConfig->setObjectName(u"dxpumConfig"_s);
    actShowOneChart = dxpumConfig->addAction(u"Show One Chart"_s);
    actGroupSavings = dxpumConfig->addAction(u"Group Other Savings Accounts"_s);
    actGroupDist = dxpumConfig->addAction(u"Group Distribution Years in One Series"_s);
    dxpumConfig->addSection(u"Horizonal Axis"_s);
    auto* axes = new QActionGroup(this);
    actAxisYear = dxpumConfig->addAction(u"Year Number"_s);
    actAxisAge = dxpumConfig->addAction(u"Client's Age"_s);
    actAxisCalendarYear = dxpumConfig->addAction(u"CalendarYear"_s);
    for (QAction* a : {actShowOneChart, actGroupSavings, actGroupDist, actAxisYear, actAxisAge, actAxisCalendarYear})
        a->setCheckable(true);
    // The group is exclusive: checking one axis choice unchecks the others, which lets AxisType
    // test them one after another.
    for (QAction* a : {actAxisYear, actAxisAge, actAxisCalendarYear})
    {
        axes->addAction(a);
        connect(a, &QAction::triggered, this, [this] { UpdateDisplay(); });
    }
    // Switching the layout shows or hides finished charts, while the two grouping choices change
    // the series and need a full UpdateDisplay.
    connect(actShowOneChart, &QAction::triggered, this, [this] { ShowChartLayout(); });
    connect(actGroupSavings, &QAction::triggered, this, [this] { UpdateDisplay(); });
    connect(actGroupDist, &QAction::triggered, this, [this] { UpdateDisplay(); });

    // setChecked does not emit triggered, so restoring the choices redraws nothing and the layout
    // has to be set by hand below. Without settings the page starts with one chart, year numbers
    // and both groupings off.
    if (const TPaySetup* setup = PayConfig())
    {
        actShowOneChart->setChecked(setup->PayProjShowAsOneChart());
        actGroupSavings->setChecked(setup->PayProjGroupAddSavings());
        actGroupDist->setChecked(setup->PayProjGroupDistYears());
        const TPayProjChartHortzAxisTitleType axis = setup->PayProjAccumChartHorzAxisTitle();
        (axis == ppchattAge ? actAxisAge : axis == ppchattCalendarYear ? actAxisCalendarYear : actAxisYear)
            ->setChecked(true);
    }
    else
    {
        actShowOneChart->setChecked(true);
        actAxisYear->setChecked(true);
    }
    ShowChartLayout();
}

// The actions are child objects and still exist while this body runs, so their check marks can be
// read here. Without settings the choices are lost with the page.
TframePayProjCalcAccumDistChart::~TframePayProjCalcAccumDistChart()
{
    if (TPaySetup* setup = PayConfig())
    {
        setup->SetPayProjShowAsOneChart(actShowOneChart->isChecked());
        setup->SetPayProjGroupAddSavings(actGroupSavings->isChecked());
        setup->SetPayProjAccumChartHorzAxisTitle(AxisType());
        setup->SetPayProjGroupDistYears(actGroupDist->isChecked());
    }
}

TPayProjChartHortzAxisTitleType TframePayProjCalcAccumDistChart::AxisType() const
{
    if (actAxisAge->isChecked())
        return ppchattAge;
    if (actAxisCalendarYear->isChecked())
        return ppchattCalendarYear;
    return ppchattYear;
}

void TframePayProjCalcAccumDistChart::ShowChartLayout()
{
    liOneChart->setVisible(actShowOneChart->isChecked());
    lgTwoCharts->setVisible(!actShowOneChart->isChecked());
}

void TframePayProjCalcAccumDistChart::PopupConfigMenu()
{
    PopupMenuAtButton(dxpumConfig);
}

// Rebuilds FData and the three charts. The hidden layout is drawn too, since GetGraphic may ask
// for any of the charts and a layout switch does not redraw.
void TframePayProjCalcAccumDistChart::UpdateDisplay()
{
    // Starting from empty data means that without a data module or settings the charts come out
    // empty instead of keeping the previous case's series.
    FData = TPayProjChartData();
    TdmPayProjPrint* dm = dmProjData();
    if (dm && PayConfig())
    {
        TRetireCalcs& calcs = dm->RetireCalcs();
        TRetirePersonBase& client = *calcs.Client();
        const TPayProjChartHortzAxisTitleType axis = AxisType();
        const TDateTime today = Date();
        TPayProjChartOptions options;
        options.GroupSavings = actGroupSavings->isChecked();
        options.GroupDist = actGroupDist->isChecked();
        // The age is the one the client reaches by the end of this year, whatever today is: a
        // client born in June who turns 54 this year counts as 54 in March, not 53.
        options.AxisStart = PayProjAxisStart(
            axis, WholeYearsBetween(client.DOB(), EncodeDate(YearOf(today), 12, 31)), YearOf(today));
        TRetirePerson& person = dm->Person();
        const TEmployer* employer = dm->Paycheck(ActiveScenario()).Employer();
        // Numbers the account by the first role it fills: 0 for TSAAct, 1 for TSARothAct, 2 for
        // Four57Act, 3 for Four57RothAct, and -1 for none. A null role is skipped, so a null
        // aAccount matches nothing.
        const auto roleOf = [&person, employer](TRetireAccount* aAccount) {
            const TRetireAccount* roles[] = {TPayProjRules::TSAAct(person), TPayProjRules::TSARothAct(person, employer),
                                             TPayProjRules::Four57Act(person, employer),
                                             TPayProjRules::Four57RothAct(person, employer)};
            for (int role = 0; role < 4; ++role)
                if (roles[role] && roles[role] == aAccount)
                    return role;
            return -1;
        };
        FData = BuildPayProjChartData(calcs.RetireValues(), client, PayConfig()->Projection(), options, roleOf,
                                      &PayColorGradient);
    }
    // The combined chart alone gets the retirement line, and the distribution chart is drawn
    // without a legend.
    DrawChart(chrtOneChart->chart(), FData.OneChart, u"Account Balance"_s, true, true);
    DrawChart(chrtAccum->chart(), FData.Accum, u"Account Value"_s, true, false);
    DrawChart(chrtDist->chart(), FData.Dist, u"Account Value"_s, false, false);
    const QString note = PayoutNoteText();
    SetNoteText(FOnePayout, note);
    SetNoteText(FDistPayout, note);
    // Deferred to the event loop so that the charts can lay out their new axes first; mapped now,
    // the positions could come from the old plot area. With the page as context, the call is
    // dropped if the page is destroyed before it runs.
    QTimer::singleShot(0, this, [this] {
        PlaceChartTools(chrtOneChart->chart());
        PlaceChartTools(chrtDist->chart());
    });
    ClearDirty();
}

QString TframePayProjCalcAccumDistChart::PayoutNoteText() const
{
    return FData.PayoutNote;
}

bool TframePayProjCalcAccumDistChart::RetirementNoteShown() const
{
    return FData.RetireDate > 0;
}

// Needs a date to stand at as well as the setting. PlaceChartTools asks again at each placement,
// so a changed setting takes effect there.
bool TframePayProjCalcAccumDistChart::PayoutNoteShown() const
{
    return FData.MidRetireDate > 0 && PayConfig() && PayConfig()->Projection().ShowProjRetireIncomePercent();
}

// Rebuilds aChart from nothing: axes, stacked areas, ranges, then the retirement line and the
// shared look. The ranges must be final before the line is made, because the line is as tall as
// the value axis.
void TframePayProjCalcAccumDistChart::DrawChart(QChart* aChart, const std::vector<TPayProjChartSeries>& aSeries,
                                                const QString& aLeftTitle, bool aLegend, bool aRetireLine)
{
    ClearPayChart(aChart);
    auto* bottom = new QCategoryAxis;
    bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    bottom->setTitleText(PayProjAxisTitle(AxisType()));
    auto* left = new QValueAxis;
    left->setTitleText(aLeftTitle);
    left->setLabelFormat(QString::fromLatin1(MoneyAxisLabelFormat));
    aChart->addAxis(bottom, Qt::AlignBottom);
    aChart->addAxis(left, Qt::AlignLeft);

    // Stacked areas: each series stands on the ones before it at the same
    // date. A series that starts late (the grouped distribution) stands on
    // nothing where it starts, so the accounts that end there do not
    // count twice.
    std::map<double, double> base;
    // Labels are gathered by date across the series and written in date order afterwards, as a
    // category axis takes only rising end values.
    std::map<double, QString> labels;
    double low = 0;
    double high = 0;
    double top = 0;
    // If two accounts stand at 100 and 50 on one date, the first area runs from 0 to 100, the
    // second from 100 to 150, and base then holds 150 for that date.
    for (const TPayProjChartSeries& s : aSeries)
    {
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        bool started = false;
        bool lateStart = false;
        for (const TPayProjChartPoint& p : s.Points)
        {
            // A null before the first real point marks the series as a late starter. A null after
            // it is merely left out, and the area joins the points on either side.
            if (p.Null)
            {
                lateStart = lateStart || !started;
                continue;
            }
            // Holds for one point only. If base is 150 where the grouped series starts with 150,
            // that point runs from 0 to 150 and leaves base alone; at the next date, where base is
            // still 0, a value of 140 runs from 0 to 140.
            const bool firstOfLate = !started && lateStart;
            started = true;
            const double under = firstOfLate ? 0 : base[p.X];
            lower->append(p.X, under);
            upper->append(p.X, under + p.Y);
            if (!firstOfLate)
                base[p.X] = under + p.Y;
            top = std::max(top, under + p.Y);
            if (!p.Label.isEmpty() && !labels.count(p.X))
                labels[p.X] = p.Label;
            // The X values are dates, so 0 can stand for not set yet.
            low = low == 0 ? p.X : std::min(low, p.X);
            high = std::max(high, p.X);
        }
        // A series of nulls alone gets no area and so no legend entry; its two lines belong to
        // nothing yet and are deleted here.
        if (upper->count() == 0)
        {
            delete upper;
            delete lower;
            continue;
        }
        auto* area = new QAreaSeries(upper, lower);
        area->setName(s.Name);
        area->setColor(TColorToQColor(static_cast<unsigned>(s.Color)));
        area->setPen(Qt::NoPen);
        aChart->addSeries(area);
        area->attachAxis(bottom);
        area->attachAxis(left);
    }
    QString previous;
    // The axis wants unique labels, so one shared by several dates is written once, at the first
    // of them.
    for (const auto& [x, label] : labels)
        if (label != previous && !bottom->categoriesLabels().contains(label))
        {
            bottom->append(label, x);
            previous = label;
        }
    if (high > low)
        bottom->setRange(low, high);
    // With nothing above 0 the axis runs to 1, so that it has a height. Rounding to nice numbers
    // can move both ends, hence the minimum is set back to 0, where the areas stand.
    left->setRange(0, top > 0 ? top : 1);
    left->applyNiceNumbers();
    left->setMin(0);

    // Added last, so the line is drawn over the areas and the chart's first series stays an area.
    // The axis maximum is read after the rounding, which makes the line span the full height.
    if (aRetireLine && FData.RetireDate > 0 && !aSeries.empty())
    {
        auto* line = new QLineSeries;
        line->setObjectName(u"chrtlinRetirement"_s);
        line->append(FData.RetireDate, 0);
        line->append(FData.RetireDate, left->max());
        QPen pen(RetireLineColor);
        pen.setWidth(2);
        line->setPen(pen);
        aChart->addSeries(line);
        line->attachAxis(bottom);
        line->attachAxis(left);
    }
    TChartConfig::ConfigChart(aChart, false);
    aChart->legend()->setVisible(aLegend);
    aChart->legend()->setAlignment(Qt::AlignBottom);
    ApplySeriesLook(aChart);
}

// Runs after drawing and after each recolouring. The shared configuration goes over the areas and
// the line alike, so the areas' outlines are taken off again and the line's legend marker is
// hidden afterwards.
void TframePayProjCalcAccumDistChart::ApplySeriesLook(QChart* aChart)
{
    TChartConfig::ConfigChartSeries(cctDisplay, aChart);
    for (QAbstractSeries* series : aChart->series())
    {
        if (IsRetireLine(series))
        {
            for (QLegendMarker* marker : aChart->legend()->markers(series))
                marker->setVisible(false);
            continue;
        }
        if (auto* area = qobject_cast<QAreaSeries*>(series))
            area->setPen(Qt::NoPen);
    }
}

// Can run before anything was drawn, because the plot area also changes during layout; then there
// is no series to map with and the notes are hidden. For chrtAccum it does nothing.
void TframePayProjCalcAccumDistChart::PlaceChartTools(QChart* aChart)
{
    const QRectF plot = aChart->plotArea();
    const auto place = [&](QGraphicsTextItem* aNote, bool aActive, bool aCentred, double aFraction,
                           TDateTime aDate) {
        if (!aNote)
            return;
        if (!aActive || aDate <= 0 || aChart->series().isEmpty() || plot.width() <= 0)
        {
            aNote->hide();
            return;
        }
        // Mapping goes through a series to find the axes. Only the X of the result is used, so the
        // value of 0 has no effect on the note's place.
        const QPointF at = aChart->mapToPosition(QPointF(aDate, 0), aChart->series().first());
        const QRectF size = aNote->boundingRect();
        const QPoint pos = PayProjAnnotationPos(aCentred, aFraction, static_cast<int>(at.x()),
                                                static_cast<int>(size.width()), static_cast<int>(size.height()),
                                                static_cast<int>(aChart->size().width()), static_cast<int>(plot.top()),
                                                static_cast<int>(plot.bottom()));
        aNote->setPos(pos);
        aNote->show();
    };
    if (aChart == chrtOneChart->chart())
    {
        place(FOneRetirement, RetirementNoteShown(), false, 0.2, FData.RetireDate);
        place(FOnePayout, PayoutNoteShown(), true, 0.5, FData.MidRetireDate);
    }
    else if (aChart == chrtDist->chart())
        place(FDistPayout, PayoutNoteShown(), true, 0.5, FData.MidRetireDate);
}

// Compares the name with the three pictures, ignoring case; any other name gives false with no
// chart touched.
bool TframePayProjCalcAccumDistChart::GetGraphic(TPELXReportGraphic& aRG)
{
    const QString name = aRG.ChartName();
    QChart* chart = nullptr;
    if (name.compare(u"PayProjGrowth"_s, Qt::CaseInsensitive) == 0)
        chart = chrtAccum->chart();
    else if (name.compare(u"PayProjPayout"_s, Qt::CaseInsensitive) == 0)
        chart = chrtDist->chart();
    else if (name.compare(u"PayProjGrowthPayout"_s, Qt::CaseInsensitive) == 0)
        chart = chrtOneChart->chart();
    if (!chart)
        return false;
    TChartConfig::ConfigureChartColors(cctPrinting, chart);
    ApplySeriesLook(chart);
    PlaceChartTools(chart);
    DrawChartReportGraphic(chart, aRG, aRG.AllowTransparent());
    // Starting the timer afresh pushes the colour reset back, so pictures that follow each other
    // quickly are not recoloured in between.
    tmrResetChart->stop();
    tmrResetChart->start();
    return true;
}

// Resets the three charts together, as the timer does not tell which of them was printed.
void TframePayProjCalcAccumDistChart::ResetChart()
{
    tmrResetChart->stop();
    for (QChartView* view : {chrtOneChart, chrtAccum, chrtDist})
    {
        TChartConfig::ConfigureChartColors(cctDisplay, view->chart());
        ApplySeriesLook(view->chart());
    }
    QTimer::singleShot(0, this, [this] {
        for (QChartView* view : {chrtOneChart, chrtAccum, chrtDist})
            if (view->isVisible())
                view->update();
    });
}

// Recolours in place; FData and the series stay, so no figures are made again.
void TframePayProjCalcAccumDistChart::SkinChanged()
{
    for (QChartView* view : {chrtOneChart, chrtAccum, chrtDist})
    {
        TChartConfig::ConfigureChartColors(cctDisplay, view->chart());
        ApplySeriesLook(view->chart());
    }
}

// The class list does not look for duplicates, so a second call in one run would add the page
// twice.
void RegisterPayProjChartsPage()
{
    RegisterPayProjCalcFrame(PayProjCalcFrameClassOf<TframePayProjCalcAccumDistChart>());
}
