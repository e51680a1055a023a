/*
 * Draws up to three paycheck scenarios as pies, or as one stacked bar chart in Chart2.
 * UpdateDisplay is the centre: it rebuilds FValues, the list of charted parts with their colours,
 * and passes it to the pie or the bar drawing, so a part has the same colour in each chart. The
 * graph type is read back from FPaySetup wherever it is needed, while the grouping of slices is
 * read from the menu's controls. SetChartCount and the illustration setters do not redraw, so
 * UpdateDisplay has to follow them. GetGraphics paints the charts as they were last drawn, which
 * for a hidden window means after UpdateDisplay(true).
 */
#include "paycalc/ui/PaycheckCompareCharts.h"

#include "core/Config.h"
#include "core/ui/ChartPictures.h"
#include "paycalc/PayCalcsSolving.h"
#include "paycalc/ui/PayChartHelpers.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/MainForm.h"
#include "shell/forms/ChartConfig.h"
#include "shell/forms/FormHelpers.h"

#include <QActionGroup>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTimer>
#include <QValueAxis>
#include <QWidgetAction>

using namespace Qt::Literals::StringLiterals;

namespace {

// The integer holds red in its lowest byte: 9387812 is $008F3F24, that is red 36, green 63 and
// blue 143.
QColor PayChartColor(TPayColor aColor)
{
    return TColorToQColor(static_cast<unsigned>(aColor));
}

// Handed to BuildChartFieldList as a callback, so the list builder asks for as many colours as it
// needs and the two end colours stay a matter of this window.
QList<TPayColor> Gradient(int aCount)
{
    const std::vector<TPayColor> colors = PayColorGradient(PaycheckChartGradientFrom, PaycheckChartGradientTo, aCount);
    return QList<TPayColor>(colors.begin(), colors.end());
}

// The view has no parent yet; it gets one when the constructor adds it to the charts layout.
QChartView* MakeComparisonChart(const QString& aName)
{
    auto* view = new QChartView;
    view->setObjectName(aName);
    view->setRenderHint(QPainter::Antialiasing);
    view->chart()->setObjectName(aName);
    view->setMinimumSize(200, 160);
    return view;
}

// Null when the chart holds bars or nothing, which GetGraphics takes as "no slice borders to
// change".
QPieSeries* ComparisonPieOf(QChart* aChart)
{
    for (QAbstractSeries* series : aChart->series())
        if (auto* pie = qobject_cast<QPieSeries*>(series))
            return pie;
    return nullptr;
}

}   // namespace

// The widgets and the menu are built first, then the stored settings go into the menu's controls,
// and SkinChanged comes last because it needs all three charts. aCalcs is copied into FPaychecks.
TfrmPaycheckCharts::TfrmPaycheckCharts(QWidget* AOwner, const TPaycheckCalcs& aCalcs)
    : TPELXBaseForm(AOwner, u"frmPaycheckCharts"_s), FPaychecks(aCalcs)
{
    // A floating pop-up without a title bar, over the calculator.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(u"Paycheck Comparison Graphs"_s);
    setProperty("HelpContext", HelpContext);
    QFont tahoma = font();
    tahoma.setFamily(u"Tahoma"_s);
    setFont(tahoma);
    resize(900, 420);
    // May be null: each use checks it and falls back to pies with the taxes highlighted. The
    // destructor still writes through it, so the settings must outlive this window.
    FPaySetup = GetConfigAs<TPaySetup>(u"Paycheck"_s);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(u"Paycheck Comparison Graphs"_s);
    title->setObjectName(u"lblTitle"_s);
    header->addWidget(title);
    header->addStretch(1);
    btnClose = new QPushButton(u"Close"_s);
    btnClose->setObjectName(u"btnClose"_s);
    LoadGlyphFromResource(btnClose, u"WINDOW_CLOSE_16"_s);
    header->addWidget(btnClose);
    outer->addLayout(header);

    lgCharts = new QWidget;
    lgCharts->setObjectName(u"lgCharts"_s);
    FChartsLayout = new QBoxLayout(QBoxLayout::LeftToRight, lgCharts);
    FChartsLayout->setContentsMargins(0, 0, 0, 0);
    Chart1 = MakeComparisonChart(u"Chart1"_s);
    Chart2 = MakeComparisonChart(u"Chart2"_s);
    Chart3 = MakeComparisonChart(u"Chart3"_s);
    // The form filters its own events too, so a press beside the charts, on the header for
    // instance, drags the window just as a press on a chart does.
    installEventFilter(this);
    for (QChartView* view : {Chart1, Chart2, Chart3})
    {
        // Equal stretch gives the visible charts equal room; a hidden one takes none, so a single
        // bar chart fills the whole area.
        FChartsLayout->addWidget(view, 1);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    outer->addWidget(lgCharts, 1);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);

    // The settings menu.
    dxpumConfig = new QMenu(this);
    dxpumConfig->setObjectName(u"dxpumConfig"_s);
    auto* states = new QActionGroup(this);
    actNormal = dxpumConfig->addAction(u"Normal"_s);
    actMaximized = dxpumConfig->addAction(u"Maximized"_s);
    for (QAction* a : {actNormal, actMaximized})
    {
        a->setCheckable(true);
        states->addAction(a);
    }
    // The window state and graph type items react to triggered, which setChecked does not emit.
    // Ticking the current items when the menu opens therefore changes neither the window nor the
    // type.
    connect(actNormal, &QAction::triggered, this, [this] {
        showNormal();
        QueueArrangeCharts();
    });
    connect(actMaximized, &QAction::triggered, this, [this] {
        showMaximized();
        QueueArrangeCharts();
    });
    dxpumConfig->addSeparator();
    auto* types = new QActionGroup(this);
    actPie = dxpumConfig->addAction(u"Pie Charts"_s);
    actBarVert = dxpumConfig->addAction(u"Stacked Bar-Vertical"_s);
    actBarHorz = dxpumConfig->addAction(u"Stacked Bar-Horizontal"_s);
    const std::pair<QAction*, TPaycheckChartType> typeItems[] = {
        {actPie, pctPie}, {actBarVert, pctBarVert}, {actBarHorz, pctBarHorz}};
    for (const auto& [action, type] : typeItems)
    {
        action->setCheckable(true);
        action->setData(static_cast<int>(type));
        types->addAction(action);
        connect(action, &QAction::triggered, this, [this, type = type] { SetGraphType(type); });
    }
    dxpumConfig->addSeparator();
    actGroupPieSlices = dxpumConfig->addAction(u"Group Pie Slices below Percent"_s);
    actGroupPieSlices->setCheckable(true);
    connect(actGroupPieSlices, &QAction::toggled, this, [this] { UpdateGroupControls(); });
    auto* percentItem = new QWidget;
    auto* percentRow = new QHBoxLayout(percentItem);
    percentRow->setContentsMargins(24, 2, 8, 2);
    percentRow->addWidget(new QLabel(u"Group Pie Slices below %:"_s));
    spnGroupPercent = new QSpinBox;
    spnGroupPercent->setObjectName(u"spnGroupPercent"_s);
    spnGroupPercent->setRange(1, 30);
    percentRow->addWidget(spnGroupPercent);
    auto* percentAction = new QWidgetAction(dxpumConfig);
    percentAction->setDefaultWidget(percentItem);
    dxpumConfig->addAction(percentAction);
    // Redraws only while the menu is open, so loading the stored percent in the constructor draws
    // nothing. The zero timer lets the spin box finish its own change first.
    connect(spnGroupPercent, &QSpinBox::valueChanged, this, [this] {
        if (FPopupWindowUp)
            QTimer::singleShot(0, this, [this] { UpdateDisplay(false); });
    });
    dxpumConfig->addSeparator();
    QAction* actClose = dxpumConfig->addAction(u"&Close"_s);
    connect(actClose, &QAction::triggered, this, &QWidget::hide);
    // The ticks are set afresh at each opening, because the window state and the graph type can
    // also change without the menu.
    connect(dxpumConfig, &QMenu::aboutToShow, this, [this] {
        FPopupWindowUp = true;
        (isMaximized() ? actMaximized : actNormal)->setChecked(true);
        const TPaycheckChartType type = FPaySetup ? FPaySetup->GraphType() : pctPie;
        actPie->setChecked(type == pctPie);
        actBarVert->setChecked(type == pctBarVert);
        actBarHorz->setChecked(type == pctBarHorz);
        UpdateGroupControls();
    });
    connect(dxpumConfig, &QMenu::aboutToHide, this, [this] { FPopupWindowUp = false; });

    // Comes after the connections: ticking the action runs UpdateGroupControls, which needs the
    // spin box to exist. The spin box holds the percent within 1 to 30, so a stored 40 becomes 30
    // and is written back as 30.
    if (FPaySetup)
    {
        actGroupPieSlices->setChecked(FPaySetup->GroupPieSlice());
        spnGroupPercent->setValue(FPaySetup->GroupPieSlicePercent());
    }
    SkinChanged();
}

// The menu's controls are children of the window and still exist here, since Qt deletes children
// only after this body has run. The graph type is not written because SetGraphType stores it at
// once.
TfrmPaycheckCharts::~TfrmPaycheckCharts()
{
    if (FPaySetup)
    {
        FPaySetup->SetGroupPieSlice(actGroupPieSlices->isChecked());
        FPaySetup->SetGroupPieSlicePercent(spnGroupPercent->value());
    }
}

void TfrmPaycheckCharts::AfterCreate()
{
    TPELXBaseForm::AfterCreate();
    for (QChartView* view : {Chart1, Chart2, Chart3})
        TChartConfig::ConfigChart(view->chart(), false);
}

// Hidden charts are coloured as well, so one that appears later already has the right look.
void TfrmPaycheckCharts::SkinChanged()
{
    for (QChartView* view : {Chart1, Chart2, Chart3})
        TChartConfig::ConfigureChartColors(cctDisplay, view->chart());
}

// FChartCount starts at -1, so the first real count is always taken as a change. Only the
// arrangement is queued here; the contents wait for the next UpdateDisplay.
void TfrmPaycheckCharts::SetChartCount(int aValue)
{
    if (aValue == FChartCount)
        return;
    FChartCount = aValue;
    QueueArrangeCharts();
}

void TfrmPaycheckCharts::SetActivePerson(TClientSpouse aValue)
{
    if (aValue == FActivePerson)
        return;
    FActivePerson = aValue;
    UpdateDisplay(false);
}

// FCS chooses whose paychecks Check returns, so a change affects every chart and calls for a full
// redraw.
void TfrmPaycheckCharts::SetClientSpouse(TClientSpouse aValue)
{
    if (aValue == FCS)
        return;
    FCS = aValue;
    UpdateDisplay(false);
}

// The type must be stored before the two calls below, as both read it back from FPaySetup. Without
// settings it is not kept and the charts stay pies.
void TfrmPaycheckCharts::SetGraphType(TPaycheckChartType aType)
{
    if (FPaySetup)
        FPaySetup->SetGraphType(aType);
    UpdateGroupControls();
    UpdateDisplay(false);
}

// Row 0 is the client and row 1 the spouse. The result can be null for a scenario without a
// paycheck, and the callers test for that.
TPaycheck* TfrmPaycheckCharts::Check(TPaycheckIllustrationType aType) const
{
    return FPaychecks[FCS == csSpouse ? 1 : 0][aType];
}

// The current paycheck is always included. With a count of 3 and the initial illustrations the
// result is pitCurrent, pitMaximum, pitProposed1; with 2 the last one drops out.
TPaycheckScenarios TfrmPaycheckCharts::ChartedScenarios() const
{
    TPaycheckScenarios scenarios{pitCurrent};
    if (FChartCount > 1)
        scenarios << FChart2Illustration;
    if (FChartCount == 3)
        scenarios << FChart3Illustration;
    return scenarios;
}

// Null for a number outside 1 to 3, on which GetGraphics skips the picture.
QChart* TfrmPaycheckCharts::ChartOf(int aNumber) const
{
    switch (aNumber)
    {
    case 1: return Chart1->chart();
    case 2: return Chart2->chart();
    case 3: return Chart3->chart();
    default: return nullptr;
    }
}

void TfrmPaycheckCharts::UpdateDisplay(bool aPrinting)
{
    if (!isVisible() && !aPrinting)
        return;
    const TPaycheckChartType type = FPaySetup ? FPaySetup->GraphType() : pctPie;
    const TPaycheckChartHighlightItem highlight = FPaySetup ? FPaySetup->PayPieHighlightItem() : pchiTaxes;
    BuildChartFieldList(FValues, FPaychecks, FCS, ChartedScenarios(), highlight, &Gradient);

    const bool pies = type == pctPie;
    // Set explicitly even while the window itself is hidden, because the later isHidden tests rely
    // on these flags when printing.
    Chart1->setVisible(pies);
    Chart3->setVisible(pies && FChartCount == 3);
    Chart2->setVisible(true);

    if (aPrinting)
    {
        // Rebuilt only for printing, so an ordinary redraw, such as the one that ends GetGraphics,
        // leaves the report's legend as it was. Captions follow the current paycheck's employer,
        // or a null employer without that paycheck.
        FLegendItems.clear();
        const TPaycheck* current = Check(pitCurrent);
        const TEmployer* employer = current ? current->Employer() : nullptr;
        for (int i = 0; i < FValues.Count(); ++i)
            FLegendItems << PaycheckChartFieldCaption(employer, FValues[i]->FieldType()) + u'=' +
                                QString::number(FValues[i]->Color());
    }
    if (pies)
        UpdatePieCharts();
    else
        UpdateBarSeries();
}

// The old contents go first, so a scenario without a paycheck shows its title over an empty chart
// and not the previous pie.
void TfrmPaycheckCharts::FillPieChart(QChart* aChart, const QString& aTitle, TPaycheck* aPaycheck)
{
    ClearPayChart(aChart);
    aChart->setTitle(aTitle);
    if (!aPaycheck)
        return;
    const TEmployer* employer = aPaycheck->Employer();
    std::vector<TPaycheckPieSlice> slices;
    for (int i = 0; i < FValues.Count(); ++i)
    {
        TChartPaycheckField& field = *FValues[i];
        const double amount = PaycheckChartAmount(*aPaycheck, field.FieldType());
        // A pie cannot show a zero or negative share, so such parts get no slice here.
        if (amount > 0)
            slices.push_back({PaycheckChartFieldCaption(employer, field.FieldType()), amount, field.Color()});
    }
    if (actGroupPieSlices->isChecked())
        slices = GroupSmallSlices(slices, spnGroupPercent->value());

    auto* pie = new QPieSeries;
    // Qt counts pie angles clockwise from twelve o'clock: the first slice starts at three o'clock,
    // and 450 is 90 plus a full turn of 360.
    pie->setPieStartAngle(90);
    pie->setPieEndAngle(450);
    // Room for the slices' captions beside the pie.
    pie->setPieSize(0.45);
    for (const TPaycheckPieSlice& s : slices)
    {
        QPieSlice* slice = pie->append(PaycheckSliceLabel(s.Caption, s.Value), s.Value);
        slice->setColor(PayChartColor(s.Color));
        slice->setBorderColor(Qt::transparent);
        slice->setLabelVisible(true);
        slice->setLabelArmLengthFactor(0.08);
    }
    aChart->addSeries(pie);
    TChartConfig::ConfigChart(aChart, false);
    // The slices carry their captions; a legend beside them would repeat
    // them, cut short, in a window of three pies.
    aChart->legend()->hide();
}

void TfrmPaycheckCharts::UpdatePieCharts()
{
    FillPieChart(Chart1->chart(), PaycheckScenarioName(pitCurrent), Check(pitCurrent));
    FillPieChart(Chart2->chart(), PaycheckScenarioName(FChart2Illustration), Check(FChart2Illustration));
    if (FChartCount > 2)
        FillPieChart(Chart3->chart(), PaycheckScenarioName(FChart3Illustration), Check(FChart3Illustration));
    // isHidden and not isVisible: when printing from a window that is not shown, no view counts as
    // visible, yet the charts in use still need their styling.
    for (QChartView* view : {Chart1, Chart2, Chart3})
        if (!view->isHidden())
        {
            TChartConfig::ConfigChartSeries(cctDisplay, view->chart());
            TChartConfig::ConfigMarks(view->chart(), true);
        }
}

// Turns the pies' arrangement around: each part becomes a bar set, and each scenario one position
// in every set.
void TfrmPaycheckCharts::UpdateBarSeries()
{
    QChart* chart = Chart2->chart();
    const bool horizontal = FPaySetup && FPaySetup->GraphType() == pctBarHorz;
    ClearPayChart(chart);
    chart->setTitle(QString());
    chart->legend()->show();
    chart->legend()->setAlignment(Qt::AlignBottom);

    const TPaycheckScenarios bars = PaycheckBarScenarios(FChartCount, FChart2Illustration, FChart3Illustration);
    const TPaycheck* current = Check(pitCurrent);
    const TEmployer* employer = current ? current->Employer() : nullptr;
    // Both classes share only the abstract base, hence the casts that give the two branches one
    // type.
    QAbstractBarSeries* series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                                            : static_cast<QAbstractBarSeries*>(new QStackedBarSeries);
    for (int i = 0; i < FValues.Count(); ++i)
    {
        TChartPaycheckField& field = *FValues[i];
        auto* set = new QBarSet(PaycheckChartFieldCaption(employer, field.FieldType()));
        set->setColor(PayChartColor(field.Color()));
        set->setBorderColor(Qt::transparent);
        // Each set needs one value per scenario, in the order of bars. Skipping a missing paycheck
        // would shift the later amounts under the wrong scenario, so it adds 0 instead.
        for (TPaycheckIllustrationType scenario : bars)
        {
            TPaycheck* check = Check(scenario);
            const double amount = check ? PaycheckChartAmount(*check, field.FieldType()) : 0;
            // No bar for nothing: a stacked zero draws nothing.
            set->append(amount > 0 ? amount : 0);
        }
        series->append(set);
    }
    series->setLabelsVisible(false);
    series->setBarWidth(0.6);
    chart->addSeries(series);

    auto* categories = new QBarCategoryAxis;
    // Labels are made by position, so they must run in the same order as the values in the sets.
    for (int i = 0; i < bars.size(); ++i)
        categories->append(PaycheckBarAxisLabel(QString::number(i), FChartCount, FChart2Illustration,
                                                FChart3Illustration));
    auto* values = new QValueAxis;
    values->setLabelFormat(QString::fromLatin1(MoneyAxisLabelFormat));
    values->setMin(0);
    // Series and axes must both belong to the chart before attachAxis can join them. Horizontal
    // bars swap the sides, with scenarios on the left and money below.
    chart->addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    if (horizontal)
        categories->setLabelsAngle(0);
    else
        values->setLabelsAngle(0);
    // Works on the range the axis has by now, so it follows the attaching. With the default five
    // ticks a top of 1830 becomes 2000, in steps of 500.
    values->applyNiceNumbers();
    TChartConfig::ConfigChart(chart, horizontal);
    chart->legend()->show();
    TChartConfig::ConfigChartSeries(cctDisplay, chart);
    TChartConfig::ConfigMarks(chart, true);
}

// Each picture borrows the live chart: it is restyled for print, painted, and put back before the
// next one, so two pictures may use the same chart.
void TfrmPaycheckCharts::GetGraphics(TPELXReportGraphics& aGraphics)
{
    const TPaycheckChartType type = FPaySetup ? FPaySetup->GraphType() : pctPie;
    for (int i = 0; i < aGraphics.Count(); ++i)
    {
        TPELXReportGraphic& graphic = *aGraphics[i];
        const int number = PaycheckGraphicChart(graphic.ChartName(), type, FChartCount, FChart2Illustration,
                                                FChart3Illustration, FActiveIllustration);
        QChart* chart = ChartOf(number);
        if (!chart)
            continue;
        const QString title = chart->title();
        QPieSeries* pie = ComparisonPieOf(chart);
        // Slice borders are kept by position, because drawing a pie makes them white and the
        // display colours alone would not bring the old ones back.
        std::vector<QColor> borders;
        if (pie)
            for (QPieSlice* slice : pie->slices())
                borders.push_back(slice->borderColor());
        // The screen's look comes back whatever happens while drawing.
        const auto restore = qScopeGuard([this, chart, title, pie, &borders] {
            chart->setTitle(title);
            TChartConfig::ConfigureChartColors(cctDisplay, chart);
            if (pie)
            {
                const QList<QPieSlice*> slices = pie->slices();
                for (int s = 0; s < slices.size() && s < static_cast<int>(borders.size()); ++s)
                    slices[s]->setBorderColor(borders[static_cast<std::size_t>(s)]);
            }
            QTimer::singleShot(0, this, [this] { RefreshChartLayouts(); });
        });
        // The guard is already in place, so everything changed from here on is undone at the end
        // of this pass.
        chart->setTitle(QString());
        TChartConfig::ConfigureChartColors(cctPrinting, chart);
        if (pie)
            for (QPieSlice* slice : pie->slices())
                slice->setBorderColor(Qt::white);
        DrawChartReportGraphic(chart, graphic, graphic.AllowTransparent());
    }
    UpdateDisplay(false);
}

// Grouping means something only for pies. With bars both controls are disabled but keep their
// values, ready for a return to pies.
void TfrmPaycheckCharts::UpdateGroupControls()
{
    const bool pies = !FPaySetup || FPaySetup->GraphType() == pctPie;
    actGroupPieSlices->setEnabled(pies);
    spnGroupPercent->setEnabled(pies && actGroupPieSlices->isChecked());
}

// The flag is cleared before the early return, otherwise one call without a usable size would
// block all later ones. An area of 600 by 600 stacks the charts; 600 wide by 599 high puts them
// side by side.
void TfrmPaycheckCharts::ArrangeCharts()
{
    FArrangeQueued = false;
    if (lgCharts->width() <= 0 || Chart2->isHidden())
        return;
    FChartsLayout->setDirection(lgCharts->height() >= lgCharts->width() ? QBoxLayout::TopToBottom
                                                                        : QBoxLayout::LeftToRight);
}

// Several resize and state events in a row lead to one arrangement, which runs from the event loop
// once they have been handled.
void TfrmPaycheckCharts::QueueArrangeCharts()
{
    if (FArrangeQueued)
        return;
    FArrangeQueued = true;
    QTimer::singleShot(0, this, [this] { ArrangeCharts(); });
}

void TfrmPaycheckCharts::RefreshChartLayouts()
{
    for (QChartView* view : {Chart1, Chart2, Chart3})
        if (!view->isHidden())
            view->update();
}

void TfrmPaycheckCharts::PopupConfigMenu(const QPoint& aGlobalPos)
{
    dxpumConfig->popup(aGlobalPos);
}

void TfrmPaycheckCharts::contextMenuEvent(QContextMenuEvent* aEvent)
{
    PopupConfigMenu(aEvent->globalPos());
    aEvent->accept();
}

void TfrmPaycheckCharts::resizeEvent(QResizeEvent* aEvent)
{
    TPELXBaseForm::resizeEvent(aEvent);
    QueueArrangeCharts();
}

// Catches maximizing and restoring that did not come from the menu.
void TfrmPaycheckCharts::changeEvent(QEvent* aEvent)
{
    TPELXBaseForm::changeEvent(aEvent);
    if (aEvent->type() == QEvent::WindowStateChange)
        QueueArrangeCharts();
}

bool TfrmPaycheckCharts::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // Dragging the window by its charts: it has no title bar.
    switch (aEvent->type())
    {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(aEvent);
        if (e->button() == Qt::LeftButton && !isMaximized())
            FDragStart = e->globalPosition().toPoint();
        break;
    }
    case QEvent::MouseMove:
        if (FDragStart.x() >= 0)
        {
            // Screen coordinates are needed because the window moves under the mouse. From a press
            // at (500, 300) to (510, 295) the window shifts by 10 and -5, and the next step is
            // measured from (510, 295). The same event arriving again through a parent then moves
            // nothing.
            const QPoint at = static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint();
            move(pos() + (at - FDragStart));
            FDragStart = at;
        }
        break;
    case QEvent::MouseButtonRelease: FDragStart = QPoint(-1, -1); break;
    case QEvent::ContextMenu:
        // The event ends here; passed on from the viewport to its parents, it could open the menu
        // again.
        PopupConfigMenu(static_cast<QContextMenuEvent*>(aEvent)->globalPos());
        return true;
    default: break;
    }
    return TPELXBaseForm::eventFilter(aWatched, aEvent);
}
