/*
 * Draws a household's projected account balances as a bar or pie chart, on screen and for the
 * report. The constructor builds the chart, the no-data label and the options panel, then loads
 * the saved choices into the controls. UpdateDisplay() rebuilds series, axes and marks from a
 * fresh FValues, which PlaceBarMarks() and the restore step of GetReportGraphic() read afterwards.
 * Option changes go through OptionChanged(), which either rebuilds the chart or only moves the
 * legend. For printing, GetReportGraphic() switches the same chart to printing colours, paints it
 * and sets it back, while BeforePrint() fills the separate FdmValues for the report's list.
 */
#include "gap/ui/pages/DBCalcAccountRetireValues.h"

#include "core/Config.h"
#include "core/SetupPensionClass.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "core/ui/ChartPictures.h"
#include "engine/driver/RetireCalcs.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/pages/RetireAccumChart.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/MainForm.h"
#include "reports/CaptureList.h"
#include "shell/forms/ChartConfig.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

using namespace Qt::Literals::StringLiterals;

namespace {

// Bar colour used when the bars share one colour and there is no GapChartConfig() to supply it.
const QColor AccountValuesBarColor(0x4F, 0x81, 0xBD);

// Turns the stored legend number into a Qt side, the reverse of LegendAlign(). Numbers other than
// 0, 1 and 2 give the bottom, so 3 needs no case of its own.
Qt::Alignment AccountValuesLegendAlignment(int aAlign)
{
    switch (aAlign)
    {
    case 0: return Qt::AlignLeft;
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignTop;
    default: return Qt::AlignBottom;
    }
}

// The light grey below fading to white at the top, on screen.
void AccountValuesBackground(QChart* aChart)
{
    // In ObjectBoundingMode the points are fractions of the painted area, so (0,0) to (0,1) runs
    // from top to bottom at whatever size the chart has.
    QLinearGradient back(0, 0, 0, 1);
    back.setCoordinateMode(QGradient::ObjectBoundingMode);
    back.setColorAt(0, Qt::white);
    back.setColorAt(1, TColorToQColor(15395562));
    aChart->setBackgroundBrush(back);
}

}   // namespace

TfrmAccountValuesAtRetirement::TfrmAccountValuesAtRetirement(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData,
                                                             TRetireCalcs* aRetireCalcs, TdmDBCalcs* aPenCalcs)
    : TfrmDBCalcBaseFrame(aOwner, aAdvanced, aPenData, aRetireCalcs, aPenCalcs)
{
    FdmValues = std::make_unique<TdmAccountRetireValues>(aPenCalcs);
    auto* area = new QWidget(this);
    area->setObjectName(u"lcltrlData"_s);
    auto* layout = new QVBoxLayout(area);

    auto* chart = new QChart;
    chart->setTitle(u"Account Values at Retirement"_s);
    // The fonts, legend and background are set after this call so that the page's own choices are
    // the ones that remain.
    TChartConfig::ConfigChart(chart, false);
    QFont font(u"Verdana"_s);
    font.setPixelSize(13);
    chart->setTitleFont(font);
    chart->legend()->setFont(font);
    chart->legend()->setBackgroundVisible(false);
    // Hidden only until ApplyChartOptions() runs, which shows the legend and puts it on the chosen
    // side.
    chart->legend()->setVisible(false);
    AccountValuesBackground(chart);
    chrtAccountValues = new QChartView(chart, area);
    chrtAccountValues->setObjectName(u"chrtAccountValues"_s);
    chrtAccountValues->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(chrtAccountValues, 1);
    lliNoData = new QLabel(area);
    lliNoData->setObjectName(u"lliNoData"_s);
    lliNoData->setAlignment(Qt::AlignCenter);
    QFont header = lliNoData->font();
    header.setBold(true);
    header.setPointSizeF(header.pointSizeF() * 1.4);
    lliNoData->setFont(header);
    lliNoData->setVisible(false);
    layout->addWidget(lliNoData, 1);
    SetMainContent(area);
    // The order matters: ReadChartSettings() checks the buttons created here and sets the legend
    // through Chart(), so both the panel and chrtAccountValues must exist by then.
    CreateOptionsPanel();
    ReadChartSettings();
    // The marks are plain graphics items that the chart does not lay out, so they must be moved
    // again whenever the plot area changes, for example on a resize.
    connect(chart, &QChart::plotAreaChanged, this, [this] { PlaceBarMarks(); });
}

TfrmAccountValuesAtRetirement::~TfrmAccountValuesAtRetirement()
{
    // The controls are child widgets, which Qt deletes later in the base destructor, so their
    // states can still be read here. With no settings file the choices are dropped.
    if (TMemIniFile* ini = AgentIni())
    {
        ini->WriteInteger(SettingsSection(), u"ChartType"_s, lrbChartTypePie->isChecked() ? 0 : 1);
        ini->WriteBool(SettingsSection(), u"View3D"_s, lcbView3D->isChecked());
        ini->WriteBool(SettingsSection(), u"EachDiffColor"_s, lcbViewEachDifferentColor->isChecked());
        ini->WriteInteger(SettingsSection(), u"LegendAlign"_s, LegendAlign());
    }
}

QString TfrmAccountValuesAtRetirement::ClassPageName()
{
    return u"Accounts at Retirement"_s;
}

QString TfrmAccountValuesAtRetirement::ClassDescrip()
{
    return u"View the retirement account values at retirement."_s;
}

QString TfrmAccountValuesAtRetirement::ImageName(TCalcImageSize aSize)
{
    return CalcImageName(u"OVERVIEW"_s, aSize);
}

QString TfrmAccountValuesAtRetirement::CalcReportPageName()
{
    return u"Gap_AccountValues"_s;
}

bool TfrmAccountValuesAtRetirement::GetShowPage(TClientSpouse, TPensionActionState, TRetireCalcs* aRetireCalcs)
{
    return AccountRetireValuesShowPage(aRetireCalcs);
}

TRetireSavingsSolutionSet TfrmAccountValuesAtRetirement::GetConfigurableControls(TValueSetFor)
{
    return TRetireSavingsSolutionSet{cvRetireAge};
}

// Prefers the DBINIFile() of PensionConfig() and falls back to the INIFile() of GetConfig(). May
// return null, so callers must test the result. Reading and storing both go through here and so
// look in the same place.
TMemIniFile* TfrmAccountValuesAtRetirement::AgentIni() const
{
    if (PensionConfig() && PensionConfig()->DBINIFile())
        return PensionConfig()->DBINIFile();
    TConfig* config = GetConfig();
    return config ? config->INIFile() : nullptr;
}

QChart* TfrmAccountValuesAtRetirement::Chart() const
{
    return chrtAccountValues->chart();
}

void TfrmAccountValuesAtRetirement::CreateOptionsPanel()
{
    auto* config = new QWidget;
    config->setObjectName(u"lctrlChartConfig"_s);
    auto* layout = new QVBoxLayout(config);
    // The parent matters: Qt makes radio buttons exclusive among siblings, so a group box for each
    // choice keeps the chart type and the legend place independent.
    auto radio = [](const QString& aCaption, const QString& aName, QWidget* aParent) {
        auto* button = new QRadioButton(aCaption, aParent);
        button->setObjectName(aName);
        return button;
    };
    auto* type = new QGroupBox(u"Chart Type"_s, config);
    auto* typeLayout = new QVBoxLayout(type);
    lrbChartTypeBar = radio(u"Bar Chart"_s, u"lrbChartTypeBar"_s, type);
    lrbChartTypePie = radio(u"Pie Chart"_s, u"lrbChartTypePie"_s, type);
    typeLayout->addWidget(lrbChartTypeBar);
    typeLayout->addWidget(lrbChartTypePie);
    layout->addWidget(type);

    auto* options = new QGroupBox(u"Chart Options"_s, config);
    auto* optionsLayout = new QVBoxLayout(options);
    lcbView3D = new QCheckBox(u"View 3-D"_s, options);
    lcbView3D->setObjectName(u"lcbView3D"_s);
    lcbViewEachDifferentColor = new QCheckBox(u"View Each Bar a Different Color"_s, options);
    lcbViewEachDifferentColor->setObjectName(u"lcbViewEachDifferentColor"_s);
    optionsLayout->addWidget(lcbView3D);
    optionsLayout->addWidget(lcbViewEachDifferentColor);
    layout->addWidget(options);

    auto* legend = new QGroupBox(u"Legend Location"_s, config);
    auto* legendLayout = new QGridLayout(legend);
    lrbLegendTop = radio(u"Top"_s, u"lrbLegendTop"_s, legend);
    lrbLegendLeft = radio(u"Left"_s, u"lrbLegendLeft"_s, legend);
    lrbLegendRight = radio(u"Right"_s, u"lrbLegendRight"_s, legend);
    lrbLegendBottom = radio(u"Bottom"_s, u"lrbLegendBottom"_s, legend);
    legendLayout->addWidget(lrbLegendTop, 0, 0, 1, 2);
    legendLayout->addWidget(lrbLegendLeft, 1, 0);
    legendLayout->addWidget(lrbLegendRight, 1, 1);
    legendLayout->addWidget(lrbLegendBottom, 2, 0, 1, 2);
    layout->addWidget(legend);
    layout->addStretch();
    config->setFixedWidth(260);

    FdpnlGridOptions = CreateDockPanel(u"dpnlGridOptions"_s, u"Chart Options"_s);
    FdpnlGridOptions->setWidget(config);

    // Changing the choice makes two buttons emit toggled, one going off and one going on. Acting
    // only on the one going on gives a single rebuild per click.
    for (QRadioButton* r : {lrbChartTypeBar, lrbChartTypePie})
        connect(r, &QRadioButton::toggled, this, [this](bool aOn) {
            if (aOn)
                OptionChanged(true);
        });
    connect(lcbViewEachDifferentColor, &QCheckBox::toggled, this, [this] { OptionChanged(true); });
    connect(lcbView3D, &QCheckBox::toggled, this, [this] { OptionChanged(false); });
    for (QRadioButton* r : {lrbLegendTop, lrbLegendLeft, lrbLegendRight, lrbLegendBottom})
        connect(r, &QRadioButton::toggled, this, [this](bool aOn) {
            if (aOn)
                OptionChanged(false);
        });
}

void TfrmAccountValuesAtRetirement::ReadChartSettings()
{
    // setChecked() emits toggled at once, so a non-zero FLoading makes OptionChanged() ignore the
    // changes made here. Otherwise the chart would be rebuilt while only part of the settings had
    // been applied.
    ++FLoading;
    auto done = qScopeGuard([this] { FLoading = 0; });
    TMemIniFile* ini = AgentIni();
    const int type = ini ? ini->ReadInteger(SettingsSection(), u"ChartType"_s, 0) : 0;
    const bool view3D = ini && ini->ReadBool(SettingsSection(), u"View3D"_s, false);
    const bool each = ini && ini->ReadBool(SettingsSection(), u"EachDiffColor"_s, false);
    int align = ini ? ini->ReadInteger(SettingsSection(), u"LegendAlign"_s, 3) : 3;
    // A stored number outside 0 to 3 becomes 3, the bottom, which is also the default when nothing
    // is stored.
    if (align < 0 || align > 3)
        align = 3;
    // Pie is checked first and bars replace it only for type 1, so any other stored number ends as
    // pie.
    lrbChartTypePie->setChecked(true);
    if (type == 1)
        lrbChartTypeBar->setChecked(true);
    lcbView3D->setChecked(view3D);
    lcbViewEachDifferentColor->setChecked(each);
    QRadioButton* legend = align == 0 ? lrbLegendLeft : align == 1 ? lrbLegendRight : align == 2 ? lrbLegendTop
                                                                                                 : lrbLegendBottom;
    legend->setChecked(true);
    Chart()->legend()->setAlignment(AccountValuesLegendAlignment(align));
}

// With aRefresh the series are built again, as needed for a new chart type or new bar colours.
// Without it only the legend is updated and the present series stay.
void TfrmAccountValuesAtRetirement::OptionChanged(bool aRefresh)
{
    if (FLoading != 0 || IsLoadingSettings())
        return;
    if (aRefresh)
        UpdateDisplay(pasDisplay);
    else
        ApplyChartOptions();
}

int TfrmAccountValuesAtRetirement::LegendAlign() const
{
    if (lrbLegendTop->isChecked())
        return 2;
    if (lrbLegendRight->isChecked())
        return 1;
    if (lrbLegendLeft->isChecked())
        return 0;
    return 3;
}

void TfrmAccountValuesAtRetirement::ApplyChartOptions()
{
    QChart* chart = Chart();
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(AccountValuesLegendAlignment(LegendAlign()));
}

// OptionChanged() does nothing while IsLoadingSettings() is true, so the legend is brought in line
// with the buttons here, after the base has finished.
void TfrmAccountValuesAtRetirement::LoadSettings()
{
    TfrmDBCalcBaseFrame::LoadSettings();
    ApplyChartOptions();
}

void TfrmAccountValuesAtRetirement::UpdateDisplay(TPensionActionState aState)
{
    // Runs on every way out, so the page also stops being dirty when there are no RetireCalcs()
    // and the chart is left empty.
    auto clean = qScopeGuard([this] { SetDirty(false); });
    TfrmDBCalcBaseFrame::UpdateDisplay(aState);
    QChart* chart = Chart();
    // The old marks go first. If taking away series or axes then moves the plot area,
    // PlaceBarMarks() finds no marks to place instead of stale ones.
    qDeleteAll(FBarMarks);
    FBarMarks.clear();
    chart->removeAllSeries();
    // removeAllSeries() deletes the series, but removeAxis() hands the axis back to the caller,
    // hence the delete. axes() returns a list by value, so removing while looping does not disturb
    // it.
    for (QAbstractAxis* axis : chart->axes())
    {
        chart->removeAxis(axis);
        delete axis;
    }
    if (!RetireCalcs())
        return;
    const bool pie = lrbChartTypePie->isChecked();
    // Slices take their accounts' own colours anyway, so the box is disabled for a pie but keeps
    // its state for the return to bars.
    lcbViewEachDifferentColor->setEnabled(!pie);
    const bool ownColours = pie || lcbViewEachDifferentColor->isChecked();
    FValues = BuildAccountRetireValues(*RetireCalcs(), [this](TRetireAccount& aAct) { return GetActChartColor(aAct); });
    const QColor grouped = GapChartConfig() ? TColorToQColor(GapChartConfig()->GroupedIncome()) : AccountValuesBarColor;
    // QChart reads its title as HTML, so an ampersand or angle bracket in the texts must be
    // escaped to show as typed. Passing both to one arg() call also keeps a "%2" inside the title
    // from being replaced by the subtitle.
    chart->setTitle(u"<b>%1</b><br>%2"_s.arg(FValues.Title.toHtmlEscaped(), FValues.SubTitle.toHtmlEscaped()));

    const int count = static_cast<int>(FValues.Points.size());
    if (pie)
    {
        auto* series = new QPieSeries(chart);
        series->setPieSize(0.75);
        for (const TAccountRetireValue& p : FValues.Points)
        {
            // The slice shows the amount, the legend the account.
            QPieSlice* slice = series->append(FormatCurrencyText(p.Balance.ToDouble(), 0), p.Value);
            slice->setColor(TColorToQColor(static_cast<unsigned>(p.Color)));
            slice->setBorderColor(Qt::white);
            slice->setLabelVisible(true);
            slice->setLabelPosition(QPieSlice::LabelOutside);
        }
        chart->addSeries(series);
        // Legend markers exist only once the series is in the chart, so they are renamed after
        // addSeries(). They follow the order of the slices, which is that of FValues.Points.
        const QList<QLegendMarker*> markers = chart->legend()->markers(series);
        for (int i = 0; i < markers.size() && i < count; ++i)
            markers[i]->setLabel(FValues.Points[static_cast<std::size_t>(i)].Name);
    }
    else
    {
        // One set per bar, each holding its value at its own place, so that
        // a bar may take a colour of its own.
        auto* series = new QStackedBarSeries(chart);
        QStringList categories;
        for (int i = 0; i < count; ++i)
        {
            const TAccountRetireValue& p = FValues.Points[static_cast<std::size_t>(i)];
            auto* set = new QBarSet(p.Name);
            // With values 10, 20 and 30 the second set holds 0, 20, 0. Stacking adds the sets up
            // at each place, so the second bar is 0 + 20 + 0 = 20 high and shows only its own
            // set's colour.
            for (int k = 0; k < count; ++k)
                *set << (k == i ? p.Value : 0.0);
            const QColor color = ownColours ? TColorToQColor(static_cast<unsigned>(p.Color)) : grouped;
            set->setColor(color);
            set->setBorderColor(color);
            set->setLabelColor(Qt::black);
            series->append(set);
            // QBarCategoryAxis ignores a category it already has, so running numbers are used: two
            // accounts of the same name still get a place each. The numbers themselves are not
            // shown.
            categories << QString::number(i + 1);
        }
        series->setBarWidth(0.7);
        series->setLabelsFormat(u"@value"_s);
        chart->addSeries(series);
        auto* axisX = new QBarCategoryAxis(chart);
        axisX->append(categories);
        axisX->setLabelsVisible(false);
        axisX->setGridLineVisible(false);
        chart->addAxis(axisX, Qt::AlignBottom);
        auto* axisY = new QValueAxis(chart);
        double top = 0;
        for (const TAccountRetireValue& p : FValues.Points)
            top = std::max(top, p.Value);
        // Nothing to show still gives distinct whole-dollar labels.
        axisY->setRange(0, top > 0 ? top * 1.1 : 100);
        axisY->applyNiceNumbers();
        axisY->setLabelFormat(QString::fromLatin1(MoneyAxisLabelFormat));
        chart->addAxis(axisY, Qt::AlignLeft);
        // A series can be attached only to an axis that is in the same chart, so this follows both
        // addAxis() calls.
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        // Each bar's amount above it; the legend names the accounts.
        for (const TAccountRetireValue& p : FValues.Points)
        {
            // The chart is the parent item and owns the mark. FBarMarks keeps plain pointers in
            // the order of FValues.Points, and PlaceBarMarks() pairs the two by index.
            auto* mark = new QGraphicsSimpleTextItem(FormatCurrencyText(p.Balance.ToDouble(), 0), chart);
            QFont font(u"Verdana"_s);
            font.setPixelSize(12);
            mark->setFont(font);
            mark->setZValue(20);
            FBarMarks.push_back(mark);
        }
    }
    const QString why = FValues.EmptyReason();
    lliNoData->setText(why);
    // The reason takes the chart's place only on display. For printing the chart stays visible
    // even when there is nothing to show.
    lliNoData->setVisible(!why.isEmpty() && aState == pasDisplay);
    chrtAccountValues->setVisible(why.isEmpty() || aState == pasPrinting);
    TChartConfig::ConfigureChartColors(aState == pasPrinting ? cctPrinting : cctDisplay, chart);
    // Set after ConfigureChartColors() so that the gradient is what remains on screen; a printed
    // chart keeps the background that call leaves.
    if (aState == pasDisplay)
        AccountValuesBackground(chart);
    ApplyChartOptions();
    // Comes last because the legend's place changes the room left for the plot. A later layout
    // change calls it again through plotAreaChanged.
    PlaceBarMarks();
}

void TfrmAccountValuesAtRetirement::PlaceBarMarks()
{
    QChart* chart = Chart();
    QAbstractSeries* series = chart->series().isEmpty() ? nullptr : chart->series().first();
    // A pie has no marks, so the sizes differ and nothing is moved. The same test covers calls
    // that arrive during a rebuild, when the marks are not yet complete.
    if (!series || FBarMarks.size() != FValues.Points.size())
        return;
    for (std::size_t i = 0; i < FBarMarks.size(); ++i)
    {
        // Bar i is centred on x = i on a category axis. If its top maps to (100, 50) and the text
        // is 40 by 14, the mark goes to (80, 34): centred, with a gap of 2 above the bar.
        const QPointF top = chart->mapToPosition(QPointF(double(i), FValues.Points[i].Value), series);
        const QRectF box = FBarMarks[i]->boundingRect();
        FBarMarks[i]->setPos(top.x() - box.width() / 2, top.y() - box.height() - 2);
    }
}

void TfrmAccountValuesAtRetirement::SkinChanged()
{
    TfrmDBCalcBaseFrame::SkinChanged();
    TChartConfig::ConfigureChartColors(cctDisplay, Chart());
    AccountValuesBackground(Chart());
}

void TfrmAccountValuesAtRetirement::GetCapture(TCaptureList& aCap)
{
    aCap.Add(chrtAccountValues, u"Accounts at Retirement"_s);
}

void TfrmAccountValuesAtRetirement::BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo)
{
    // Built separately for the report's list and without a colour lookup, so FValues, which
    // belongs to the chart, is left alone. FdmValues is filled before the base class does its
    // part.
    FdmValues->Prepare(BuildAccountRetireValues(*RetireCalcs(), {}));
    TfrmDBCalcBaseFrame::BeforePrint(Sender, aGetReportInfo);
}

bool TfrmAccountValuesAtRetirement::GetReportGraphic(TPELXReportGraphic& aRG)
{
    if (aRG.ChartName().compare(u"Gap_AccountValues"_s, Qt::CaseInsensitive) != 0)
        return false;
    // Declared before anything is changed, so the display colours, the background and the choice
    // between chart and label come back on each later exit. It does not rebuild the series.
    auto restore = qScopeGuard([this] {
        TChartConfig::ConfigureChartColors(cctDisplay, Chart());
        AccountValuesBackground(Chart());
        lliNoData->setVisible(!FValues.EmptyReason().isEmpty());
        chrtAccountValues->setVisible(FValues.EmptyReason().isEmpty());
    });
    UpdateDisplay(pasPrinting);
    TChartConfig::ConfigureChartColors(cctPrinting, Chart());
    // The report prints the title and subtitle above the picture.
    const QString title = Chart()->title();
    auto titleBack = qScopeGuard([&] { Chart()->setTitle(title); });
    Chart()->setTitle(QString());
    // Laid out on more pixels than the report's box, which the picture is
    // scaled into, so that the legend names every account in full.
    const QSize box = aRG.Rect().isValid() ? aRG.Rect().size() : QSize(720, 400);
    const QRect layout(QPoint(0, 0), box * PrintLayoutScale);
    if (aRG.UseBitmap())
        PaintChartToGraphic(Chart(), layout, aRG.Bitmap(), aRG.AllowTransparent(), 2);
    else
        PaintChartToGraphic(Chart(), layout, aRG.Metafile(), aRG.AllowTransparent());
    return true;
}

std::vector<TppDataPipeline*> TfrmAccountValuesAtRetirement::ReportPipelines()
{
    // The page offers its own pipelines only when there is no dmDBCalcs(); otherwise the list is
    // empty.
    if (dmDBCalcs())
        return {};
    return FdmValues->Pipelines();
}

void RegisterDBCalcAccountRetireValues()
{
    RegisterDBCalcForm(DBCalcFormClassOf<TfrmAccountValuesAtRetirement>());
}
