#include "calculators/ui/Seventy2tCalcPages.h"

#include "calculators/Seventy2tCalc.h"
#include "calculators/Seventy2tSetup.h"
#include "calculators/ui/Seventy2tLogic.h"
#include "core/Config.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "core/ui/ChartPictures.h"
#include "database/SetupReportsClass.h"
#include "platform/report/ReportGraphics.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MainForm.h"
#include "shell/forms/ChartConfig.h"
#include "shell/forms/FormHelpers.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QMargins>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// At most this many month labels along the history's bottom axis.
constexpr int Max72tHistoryLabels = 12;
const QColor Seventy2tBarGreen(0, 128, 0);
const QColor Seventy2tHistoryNavy(0, 0, 128);

std::vector<T72tCalcPageClass>& Seventy2tPageClassList()
{
    static std::vector<T72tCalcPageClass> classes;
    return classes;
}

QChartView* Add72tChartView(QWidget* aOwner, QChart* aChart, const QString& aName)
{
    auto* view = new QChartView(aChart, aOwner);
    view->setObjectName(aName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(220);
    return view;
}

}   // namespace

// ---------------------------------------------------------------- registry

const std::vector<T72tCalcPageClass>& Seventy2tCalcPageClasses()
{
    return Seventy2tPageClassList();
}

void Register72tCalcPage(const T72tCalcPageClass& aClass)
{
    auto& classes = Seventy2tPageClassList();
    std::erase_if(classes, [&](const T72tCalcPageClass& c) { return c.PageName == aClass.PageName; });
    classes.push_back(aClass);
    std::stable_sort(classes.begin(), classes.end(),
                     [](const T72tCalcPageClass& a, const T72tCalcPageClass& b) { return a.PageOrder < b.PageOrder; });
}

void Register72tCalcPages()
{
    Register72tCalcPage({u"Chart"_s, 100, [](QWidget* aOwner, TSeventy2Calc& aCalcs) -> Tframe72TBaseCalc* {
                             return new Tframe72tPayoutOptions(aOwner, aCalcs);
                         }});
    Register72tCalcPage({u"Historical Rates"_s, 200, [](QWidget* aOwner, TSeventy2Calc& aCalcs) -> Tframe72TBaseCalc* {
                             return new Tframe72tRateHistory(aOwner, aCalcs);
                         }});
}

void Unregister72tCalcPages()
{
    Seventy2tPageClassList().clear();
}

// ---------------------------------------------------------------- base

Tframe72TBaseCalc::Tframe72TBaseCalc(QWidget* aOwner, TSeventy2Calc& aCalcs, const QString& aName)
    : TPELXBaseFrame(aOwner, aName), FCalcs(aCalcs), F72Setup(GetConfigAs<T72tSetup>(u"72T"_s))
{}

bool Tframe72TBaseCalc::GetReportGraphic(TPELXReportGraphic&)
{
    return false;
}

// ---------------------------------------------------------------- payout chart

Tframe72tPayoutOptions::Tframe72tPayoutOptions(QWidget* aOwner, TSeventy2Calc& aCalcs)
    : Tframe72TBaseCalc(aOwner, aCalcs, u"frame72tPayoutOptions"_s),
      FReportSetup(GetConfigAs<TReportsSetup>(u"Reports"_s))
{
    auto* chart = new QChart;
    chart->legend()->hide();
    auto* categories = new QBarCategoryAxis(chart);
    categories->setObjectName(u"axCategories"_s);
    // Categories at round amounts, so that the labels read "$10,000".
    auto* values = new QCategoryAxis(chart);
    values->setObjectName(u"axValues"_s);
    values->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    values->setGridLineVisible(false);
    chart->addAxis(categories, Qt::AlignLeft);
    chart->addAxis(values, Qt::AlignBottom);
    TChartConfig::ConfigChart(chart, false);
    // Room at the right for the last amount's label, which stands on the
    // axis's end.
    QMargins margins = chart->margins();
    margins.setRight(margins.right() + 40);
    chart->setMargins(margins);
    FValues = new QHorizontalBarSeries(chart);
    FValues->setObjectName(u"srsValues"_s);
    auto* set = new QBarSet(QString(), FValues);
    set->setColor(Seventy2tBarGreen);
    FValues->append(set);
    chart->addSeries(FValues);
    FValues->attachAxis(categories);
    FValues->attachAxis(values);
    TChartConfig::ConfigureChartColors(cctDisplay, chart);
    set->setColor(Seventy2tBarGreen);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    chrt72t = Add72tChartView(this, chart, u"chrt72t"_s);
    layout->addWidget(chrt72t);
}

QChart* Tframe72tPayoutOptions::Chart() const
{
    return chrt72t->chart();
}

QStringList Tframe72tPayoutOptions::BarLabels() const
{
    auto* axis = qobject_cast<QBarCategoryAxis*>(Chart()->axes(Qt::Vertical).value(0));
    return axis ? axis->categories() : QStringList();
}

std::vector<double> Tframe72tPayoutOptions::BarValues() const
{
    std::vector<double> values;
    if (QBarSet* set = FValues->barSets().value(0))
        for (int i = 0; i < set->count(); ++i)
            values.push_back(set->at(i));
    return values;
}

QString Tframe72tPayoutOptions::ValueAxisTitle() const
{
    QAbstractAxis* axis = Chart()->axes(Qt::Horizontal).value(0);
    return axis ? axis->titleText() : QString();
}

void Tframe72tPayoutOptions::UpdateDisplay()
{
    auto* categories = qobject_cast<QBarCategoryAxis*>(Chart()->axes(Qt::Vertical).value(0));
    auto* values = qobject_cast<QCategoryAxis*>(Chart()->axes(Qt::Horizontal).value(0));
    QBarSet* set = FValues->barSets().value(0);
    if (!categories || !values || !set)
        return;
    values->setTitleText(CalcMethodCaptions(FCalcs.CalcMethod()));
    set->remove(0, set->count());
    QStringList labels;
    double top = 0;
    // Qt draws the first category at the bottom: the Part's first bar goes
    // on top, as a reader scans.
    std::vector<T72tBar> bars = Seventy2tPayoutBars(FCalcs);
    std::reverse(bars.begin(), bars.end());
    for (const T72tBar& bar : bars)
    {
        // The amount goes with the caption: Qt's bar labels cannot print money.
        labels << QString(bar.Label).replace(u'\n', u' ') + u'\n' + FormatCurrencyText(bar.Value, 2);
        set->append(bar.Value);
        top = std::max(top, bar.Value);
    }
    categories->setCategories(labels);
    // Qt's own round numbers for the range and its steps.
    QValueAxis nice;
    nice.setRange(0, top > 0 ? top * 1.05 : 1000);
    nice.applyNiceNumbers();
    for (const QString& label : values->categoriesLabels())
        values->remove(label);
    values->setRange(nice.min(), nice.max());
    const int steps = std::max(1, nice.tickCount() - 1);
    for (int i = 0; i <= steps; ++i)
    {
        const double amount = nice.min() + (nice.max() - nice.min()) * i / steps;
        values->append(FormatFloat(u"$#,0"_s, amount), amount);
    }
    TChartConfig::ConfigMarks(Chart(), true);
}

bool Tframe72tPayoutOptions::GetReportGraphic(TPELXReportGraphic& aGraphic)
{
    if (aGraphic.BaseName().compare(u"img72tChart"_s, Qt::CaseInsensitive) != 0)
        return false;
    QBarSet* set = FValues->barSets().value(0);
    const QColor barColor = set ? set->color() : Seventy2tBarGreen;
    FPrinting = true;
    // The screen's look comes back whatever happens while drawing.
    auto restore = qScopeGuard([this, set, barColor] {
        TChartConfig::ConfigureChartColors(cctDisplay, Chart());
        if (set)
            set->setColor(barColor);
        FPrinting = false;
    });
    TChartConfig::ConfigureChartColors(cctPrinting, Chart());
    if (set && FReportSetup)
        set->setColor(TColorToQColor(static_cast<unsigned>(FReportSetup->ReportDefs().ActiveDef().SubHeaderFontColor)));
    DrawChartReportGraphic(Chart(), aGraphic, aGraphic.AllowTransparent());
    return true;
}

void Tframe72tPayoutOptions::SkinChanged()
{
    QBarSet* set = FValues->barSets().value(0);
    const QColor barColor = set ? set->color() : Seventy2tBarGreen;
    TChartConfig::ConfigureChartColors(cctDisplay, Chart());
    if (set)
        set->setColor(barColor);
}

// ---------------------------------------------------------------- rate history

Tframe72tRateHistory::Tframe72tRateHistory(QWidget* aOwner, TSeventy2Calc& aCalcs)
    : Tframe72TBaseCalc(aOwner, aCalcs, u"frame72tRateHistory"_s)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* options = new QWidget(this);
    outer->addWidget(options);
    TLayoutControl* layout = CreateDataLayout(options);
    auto* row = new TLayoutGroup(QString(), nullptr, ldHorizontal);
    row->setObjectName(u"lgHistoryOptions"_s);
    layout->Add(row);
    FShowAllYears = AddLayoutCheckBox(row, u"chkShowAllYears"_s, u"Show Rates for All Years"_s);
    FLastXYears = AddSpinEdit(row, u"spnLastXYears"_s, u"Show Rates for Last \"X\" Years:"_s, 1, 99);
    lliLastXYears = LayoutItemOf(FLastXYears);
    FLastXYears->setMaximumWidth(80);
    row->ContentLayout()->addStretch(1);

    auto* chart = new QChart;
    chart->setTitle(u"Historic 72(t) Rate"_s);
    chart->legend()->hide();
    auto* months = new QCategoryAxis(chart);
    months->setObjectName(u"axMonths"_s);
    months->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    auto* rates = new QValueAxis(chart);
    rates->setObjectName(u"axRates"_s);
    rates->setLabelFormat(u"%.2f%"_s);
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(rates, Qt::AlignLeft);
    TChartConfig::ConfigChart(chart, false);
    FRates = new QLineSeries(chart);
    FRates->setObjectName(u"srsHistoricRate"_s);
    chart->addSeries(FRates);
    FRates->attachAxis(months);
    FRates->attachAxis(rates);
    FRates->setPointsVisible(true);
    TChartConfig::ConfigureChartColors(cctDisplay, chart);
    chr72tHistoricRates = Add72tChartView(this, chart, u"chr72tHistoricRates"_s);
    outer->addWidget(chr72tHistoricRates, 1);

    if (F72Setup)
    {
        FShowAllYears->setChecked(F72Setup->HistoryChartShowAllYears());
        FLastXYears->SetValue(std::clamp(F72Setup->HistoryChartYears(), 1, 99));
    }
    connect(FShowAllYears, &QCheckBox::toggled, this, [this] { UpdateDisplay(); });
    connect(FLastXYears, &TCustomEdit::EditValueChanged, this, [this] { UpdateDisplay(); });
}

Tframe72tRateHistory::~Tframe72tRateHistory()
{
    if (F72Setup)
    {
        F72Setup->SetHistoryChartShowAllYears(FShowAllYears->isChecked());
        F72Setup->SetHistoryChartYears(static_cast<int>(FLastXYears->Value()));
    }
}

QChart* Tframe72tRateHistory::Chart() const
{
    return chr72tHistoricRates->chart();
}

QStringList Tframe72tRateHistory::PointLabels() const
{
    return FPointLabels;
}

bool Tframe72tRateHistory::PageEnabled() const
{
    return F72Setup && !F72Setup->History().IsEmpty();
}

void Tframe72tRateHistory::UpdateDisplay()
{
    FRates->clear();
    FRates->setColor(Seventy2tHistoryNavy);
    FPointLabels.clear();
    auto* months = qobject_cast<QCategoryAxis*>(Chart()->axes(Qt::Horizontal).value(0));
    auto* rates = qobject_cast<QValueAxis*>(Chart()->axes(Qt::Vertical).value(0));
    const bool showAll = FShowAllYears->isChecked();
    lliLastXYears->setEnabled(!showAll);
    if (!months || !rates)
        return;
    for (const QString& label : months->categoriesLabels())
        months->remove(label);
    const T72Rates history = F72Setup ? F72Setup->History() : T72Rates();
    const TDateTime cutoff = Seventy2tHistoryCutoff(history, showAll, static_cast<int>(FLastXYears->Value()));
    double low = 100, high = 0;
    // Each point stands at its month counted from the first one shown, so
    // that months missing from the history leave their gap on the axis.
    TDateTime first = -1;
    int span = 0;
    for (const T72Rate* rate : history)
        if (std::trunc(rate->Date) >= cutoff)
        {
            if (first < 0)
                first = rate->Date;
            const int month = Seventy2tMonthIndex(first, rate->Date);
            FRates->append(month, rate->Value);
            FPointLabels << Seventy2tHistoryLabel(rate->Date);
            span = std::max(span, month);
            low = std::min(low, rate->Value);
            high = std::max(high, rate->Value);
        }
    months->setRange(0, std::max(span, 1));
    if (first >= 0)
    {
        const int every = std::max(1, (span + Max72tHistoryLabels) / Max72tHistoryLabels);
        // Axis labels are rich text: the year goes below the month.
        for (int m = 0; m <= span; m += every)
            months->append(Seventy2tHistoryLabel(IncMonth(std::trunc(first), m)).replace(u'\n', u"<br>"_s), m);
    }
    const int count = static_cast<int>(FPointLabels.size());
    if (count == 0)
        rates->setRange(0, 1);
    else
    {
        rates->setRange(std::max(0.0, std::floor(low - 0.5)), std::ceil(high + 0.5));
        rates->applyNiceNumbers();
    }
}

void Tframe72tRateHistory::SkinChanged()
{
    TChartConfig::ConfigureChartColors(cctDisplay, Chart());
    FRates->setColor(Seventy2tHistoryNavy);
}
