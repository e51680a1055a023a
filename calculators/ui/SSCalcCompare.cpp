/*
 * Compares the saved scenarios side by side as a chart, a grid and a column of descriptions. Free
 * functions first turn the scenarios into plain lines, bars and rows, which the page and its grid
 * frame then display. A changed option is written to the shared configuration, the chart is
 * redrawn at once, and a short timer rebuilds the descriptions and the grid. FLoading is above
 * zero while code sets the controls, so that their signals store nothing. Report pictures borrow
 * the chart on the page, which is drawn again from the saved scenarios afterwards.
 */
#include "calculators/ui/SSCalcCompare.h"
#include "reports/CaptureList.h"

#include "calculators/ui/SSCalcScenarios.h"

#include "core/Config.h"
#include "core/DateRoutines.h"
#include "core/types/Currency.h"
#include "core/types/FormatPictures.h"
#include "core/ui/ChartPictures.h"
#include "gap/GapChartConfig.h"
#include "platform/ui/GridBand.h"
#include "platform/ui/MainForm.h"
#include "shell/forms/ChartConfig.h"
#include "socialsecurity/SSCalcAsync.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <climits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every series and axis go: each chart type has axes of its own.
void ClearChart(QChart* aChart)
{
    // The series go first, so no axis still has one attached when it is removed. removeAxis hands
    // the axis back to the caller, so it must be deleted here or each redraw would leak one.
    aChart->removeAllSeries();
    for (QAbstractAxis* axis : aChart->axes())
    {
        aChart->removeAxis(axis);
        delete axis;
    }
}

std::optional<double> Cell(double aValue)
{
    // A zero amount becomes an empty cell, which the grid shows as blank text instead of a zero.
    return aValue == 0 ? std::nullopt : std::optional<double>(aValue);
}

}   // namespace

TColor SSReportColor(const TReportDef& aActive, const TReportDef& aDefault, int aIndex)
{
    // An active definition with one contrast colour or none cannot tell scenarios apart, so the
    // default's colours are used. The list can therefore only be empty when it is the default's,
    // and the header font colour then comes from there too.
    const TReportDef& def = aActive.ContrastColorArray.size() <= 1 ? aDefault : aActive;
    const TReportDefColorArray& colors = def.ContrastColorArray;
    if (colors.isEmpty())
        return def.HeaderFontColor;
    // Wraps round when there are more scenarios than colours: with 4 colours, index 5 gives colour
    // 1. The index must not be negative.
    return colors.at(aIndex % colors.size());
}

int SSLineDashStyle(int aSeriesCount)
{
    static constexpr Qt::PenStyle Styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine};
    // Repeats after five styles: counts 0 and 5 are both solid, 1 and 6 both dashed.
    return Styles[aSeriesCount % 5];
}

std::vector<TSSCashFlowLine> SSCashFlowLines(const TSSScenarios& aScenarios, TSSCompareChartDisplayType aType,
                                             TSSLeftAxisType aVert, TBottomAxisType aHorz)
{
    std::vector<TSSCashFlowLine> lines;
    if (aScenarios.Count() == 0)
        return lines;
    // All lines cover the same years, from the earliest start to the earliest end. Starts in 2024
    // and 2027 with ends in 2050 and 2055 give 2024 to 2050. As long as each scenario starts no
    // later than it ends, the span holds at least one year, so no line is without points.
    int firstYear = INT_MAX;
    int lastYear = INT_MAX;
    for (int i = 0; i < aScenarios.Count(); ++i)
    {
        firstYear = std::min(firstYear, YearOf(aScenarios.Items(i)->IncomeStartDate()));
        lastYear = std::min(lastYear, YearOf(aScenarios.Items(i)->IncomeEndDate()));
    }
    const bool accumulated = aType == sscdtAccumIncome;
    for (int i = 0; i < aScenarios.Count(); ++i)
    {
        const TSSScenario& s = *aScenarios.Items(i);
        // Scenarios with a negative ID get no line, although they did count towards the span of
        // years above.
        if (s.ID() < 0)
            continue;
        TSSCashFlowLine line;
        line.ID = s.ID();
        line.Title = s.TagName();
        // Only the first line carries labels, because DrawCashFlow takes the bottom axis labels
        // from lines.front() and the lines share their years.
        const bool first = lines.empty();
        double running = 0;
        for (int year = firstYear; year <= lastYear; ++year)
        {
            TSSCashFlowPoint p;
            if (first)
                p.Label = aHorz == batAges ? SSAgesLabel(s, EncodeDate(year, 12, 30)) : QString::number(year);
            double value = 0;
            if (accumulated)
            {
                // The running total adds up every year of the span, so it stays zero until the
                // first income and then holds its level through years without any.
                running += s.IncomeForYear(year);
                value = running;
                // Accumulated points are placed by date, not by year number. A last date of 31
                // August 2030 puts the point there and drops its label, as the year is not
                // complete; a year without a last date is placed at 31 December and keeps its
                // label.
                const TDateTime last = s.LastDateOfYear(year);
                p.X = last > 0 ? last : EncodeDate(year, 12, 31);
                if (last > 0 && MonthOf(last) < 12)
                    p.Label.clear();
            }
            else
            {
                // Here X is the plain year number, so the unit of the bottom axis differs from
                // that of the accumulated chart. The two kinds of line must not be mixed in one
                // chart.
                value = aVert == sslatAnnual ? s.IncomeForYear(year) : s.AvgMonthlyIncome(year);
                p.X = year;
            }
            // Written as a negation so that a NaN counts as empty along with zero and negative
            // amounts. DrawCashFlow breaks the line at an empty point and does not plot its Y.
            p.Empty = !(value > 0);
            p.Y = p.Empty ? 0 : value;
            line.Points.push_back(p);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<TSSTotalBar> SSTotalBars(TSSScenarios& aScenarios, TSSCompareChartDisplayType aType)
{
    std::vector<TSSTotalBar> bars;
    for (int i = 0; i < aScenarios.Count(); ++i)
    {
        TSSScenario& s = *aScenarios.Items(i);
        if (s.ID() < 0)
            continue;
        // Any type other than sscdtTotalTimeValue yields the lifetime income. The bars keep the
        // scenarios' order, which DrawTotals relies on for the colours.
        bars.push_back(
            {s.ID(), s.WrappedTagName(), aType == sscdtTotalTimeValue ? s.TimeValueOfMoney() : s.LifetimeIncome()});
    }
    return bars;
}

std::pair<double, double> SSTotalAxisRange(const std::vector<TSSTotalBar>& aBars)
{
    // The starting value is only a ceiling for the minimum. With no bars it would be returned
    // nearly unchanged, above the high end, so callers must check for an empty list first.
    double low = 2147483647;
    double high = 0;
    for (const TSSTotalBar& b : aBars)
    {
        low = std::min(low, b.Value);
        high = std::max(high, b.Value);
    }
    // Bars of 100000 and 120000 give 95000 to 120000. Starting just below the lowest bar makes
    // small differences visible, but bar heights are then not proportional to the amounts.
    return {low * 0.95, high};
}

std::vector<TSSCompareRow> SSCompareGridRows(const TSSScenarios& aScenarios, TSocialSecurityGridMode aMode,
                                             const TSocialSecurityData& aData)
{
    std::vector<TSSCompareRow> rows;
    if (aScenarios.Count() == 0)
        return rows;
    const bool monthly = aMode == gmMonthly;
    const TDateTime start = aScenarios.IncomeStartDate();
    const TDateTime end = aScenarios.IncomeEndDate();
    // Rows are dated the first of the month, or 1 December of the year in annual mode. The ages
    // are worked out for that date, so an annual row shows the ages reached by December.
    TDateTime date = monthly ? FirstDayOfMonthDate(start) : EncodeDate(YearOf(start), 12, 1);
    // Both ends count: March 2024 to February 2026 is 12 * 2 + 2 - 3 + 1 = 24 monthly rows, or 3
    // annual ones. An end before the start can make this negative, which the resize below turns
    // into no rows.
    const int count = monthly ? 12 * (YearOf(end) - YearOf(start)) + MonthOf(end) - MonthOf(start) + 1
                              : YearOf(end) - YearOf(start) + 1;
    // Each scenario has a band at its own index, including those with a negative ID.
    // UpdateControls numbers its columns the same way, so skipping one here would shift the
    // amounts under the wrong captions.
    const std::size_t bands = static_cast<std::size_t>(aScenarios.Count());
    rows.resize(static_cast<std::size_t>(std::max(0, count)));
    std::vector<bool> loaded(bands, false);
    const bool spouse = aData.IncludeSpouse();
    const auto ages = [&](TSSCompareRow& aRow, TDateTime aDate) {
        aRow.Date = aDate;
        aRow.ClientAge = YearsMonthsDescription(true, false, true, SSAgeAt(&aData.Client(), aDate));
        if (spouse)
            aRow.SpouseAge = YearsMonthsDescription(true, false, true, SSAgeAt(&aData.Spouse(), aDate));
    };
    int r = 0;
    for (; r < count && date <= end; ++r)
    {
        TSSCompareRow& row = rows[static_cast<std::size_t>(r)];
        row.Bands.resize(bands);
        ages(row, date);
        for (std::size_t b = 0; b < bands; ++b)
        {
            const TSSScenario& s = *aScenarios.Items(static_cast<int>(b));
            // A scenario is written when the walk reaches its first period, and then all at once
            // down the rows below. The loaded flag stops later rows, where the scenario still
            // counts as started, from writing it again.
            const bool started = monthly ? s.StartMonthYear() <= date : YearOf(date) >= s.StartYear();
            if (!started || loaded[b])
                continue;
            loaded[b] = true;
            // The band's own run of years or months, from this row on.
            double accum = 0;
            // Amounts are placed by counting rows and not by looking up dates: the n-th period
            // goes n rows below this one. That is right only if this row is the period of the
            // scenario's IncomeStartDate.
            std::size_t at = static_cast<std::size_t>(r);
            const auto put = [&](double aClient, double aSpouse) {
                // Periods past the last row are dropped, so a scenario cannot lengthen the grid.
                if (at >= rows.size())
                    return;
                // The rows below have not been visited yet and have no bands, so they are sized
                // before the write. The later resize to the same count keeps what is written here.
                rows[at].Bands.resize(bands);
                const double total = aClient + aSpouse;
                accum += total;
                rows[at].Bands[b] = {Cell(aClient), Cell(aSpouse), Cell(total), Cell(accum)};
                ++at;
            };
            if (monthly)
                for (TDateTime m = FirstDayOfMonthDate(s.IncomeStartDate()); m <= s.IncomeEndDate();
                     m = FirstDayOfNextMonth(m))
                    put(s.Client().Incomes().IncomeForMonth(YearOf(m), MonthOf(m)),
                        s.HasSpouse() ? s.Spouse().Incomes().IncomeForMonth(YearOf(m), MonthOf(m)) : 0);
            else
                for (int y = YearOf(s.IncomeStartDate()); y <= YearOf(s.IncomeEndDate()); ++y)
                    put(s.Client().Incomes().IncomeForYear(y),
                        s.HasSpouse() ? s.Spouse().Incomes().IncomeForYear(y) : 0);
        }
        date = monthly ? FirstDayOfNextMonth(date) : IncMonth(date, 12);
    }
    // An end before 1 December of its year: the last row still has its
    // date and ages.
    if (!monthly && r < count)
    {
        // With an end of 30 June 2050 the walk stops after 2049, because 1 December 2050 lies past
        // the end. This adds the row for 2050; amounts that a scenario has already written into it
        // are kept.
        TSSCompareRow& row = rows[static_cast<std::size_t>(r)];
        row.Bands.resize(bands);
        ages(row, date);
        ++r;
    }
    // Drops rows that the walk by date did not reach.
    rows.resize(static_cast<std::size_t>(r));
    for (TSSCompareRow& row : rows)
        row.Bands.resize(bands);
    return rows;
}

// ------------------------------------------------------------ the grid

TScenarioBand::TScenarioBand(int aID, TSSScenario* aScenario, TGridBand* aBand, int aFirstColumn)
    : FID(aID), FScenario(aScenario), FBand(aBand), FFirstColumn(aFirstColumn)
{}

TframeScenarioCompare::TframeScenarioCompare(QWidget* aParent, TSocialSecurityData* aData,
                                             TSetupSocialSecurity* aConfig)
    : QWidget(aParent), FData(aData), FConfig(aConfig)
{
    setObjectName(u"frameScenarioCompare"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FView = new QTableView(this);
    FView->setObjectName(u"tvCompareGrid"_s);
    FView->verticalHeader()->hide();
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setSortingEnabled(false);
    FView->horizontalHeader()->setSectionsMovable(false);
    // The band customisation: the star at the grid's top left lists the
    // scenarios' bands to hide or show.
    btnBands = new QToolButton(this);
    btnBands->setObjectName(u"btnBands"_s);
    btnBands->setText(QString(QChar(0x2605)));
    btnBands->setToolTip(u"Hide or show scenarios"_s);
    btnBands->setPopupMode(QToolButton::InstantPopup);
    auto* bands = new QMenu(btnBands);
    bands->setObjectName(u"pmBands"_s);
    btnBands->setMenu(bands);
    // The menu is filled each time it opens, because UpdateControls replaces the bands. The check
    // mark is set before the signal is connected, so filling the menu does not itself hide or show
    // anything.
    connect(bands, &QMenu::aboutToShow, this, [this, bands] {
        bands->clear();
        for (const TScenarioBand& band : FBands)
        {
            QAction* action = bands->addAction(band.Band()->Caption());
            action->setCheckable(true);
            action->setChecked(!FHiddenBands.contains(band.ID()));
            // The ID is captured and not the band, which may have been replaced by the time the
            // action is used.
            const int id = band.ID();
            connect(action, &QAction::toggled, this, [this, id](bool aShown) { SetBandVisible(id, aShown); });
        }
    });
    layout->addWidget(btnBands, 0, Qt::AlignLeft);
    layout->addWidget(FView);
    CopySettings();
}

void TframeScenarioCompare::SetBandVisible(int aID, bool aVisible)
{
    // Hidden scenarios are remembered by ID, so the choice survives a rebuild of the grid in which
    // their columns move.
    if (aVisible)
        FHiddenBands.remove(aID);
    else
        FHiddenBands.insert(aID);
    UpdateVisibleColumns();
}

TframeScenarioCompare::~TframeScenarioCompare() = default;

const std::vector<TSSCompareRow>& TframeScenarioCompare::Rows() const
{
    // Gives callers a valid reference before the first UpdateControls has made a model.
    static const std::vector<TSSCompareRow> none;
    return FModel ? FModel->Rows() : none;
}

void TframeScenarioCompare::CopySettings()
{
    // Without a configuration the frame keeps the settings it already has.
    if (!FConfig)
        return;
    const TSocialSecurityCompareConfig& c = FConfig->Compare();
    FCompareSettings.ClientSpouseAges = c.ClientSpouseAges;
    FCompareSettings.ClientSpouseIncome = c.ClientSpouseIncome;
    FCompareSettings.TotalIncome = c.TotalIncome;
    FCompareSettings.AccumIncome = c.AccumIncome;
    FCompareSettings.GridMode = c.GridMode;
}

void TframeScenarioCompare::CheckForSettingsChanged(const TSSScenarios& aScenarios)
{
    // Only the grid mode changes the rows themselves, so only that calls for a rebuild. The other
    // settings merely hide or show columns, for which the caller runs UpdateVisibleColumns
    // afterwards. The old mode has to be read before CopySettings overwrites it.
    const TSocialSecurityGridMode before = FCompareSettings.GridMode;
    CopySettings();
    if (FCompareSettings.GridMode != before)
        UpdateControls(aScenarios);
}

void TframeScenarioCompare::UpdateControls(const TSSScenarios& aScenarios)
{
    CopySettings();
    const bool monthly = FCompareSettings.GridMode == gmMonthly;
    const bool spouse = FData->IncludeSpouse();
    const QString clientName = FData->Client().FirstName();
    const QString spouseName = FData->Spouse().FirstName();
    std::vector<TColumn<TSSCompareRow>> columns;
    // The columns have a fixed layout: 0 is the date, 1 and 2 the ages, then four per scenario.
    // The band of scenario i starts at 3 + 4 * i, so the third scenario has columns 9 to 12.
    columns.push_back(Column<TSSCompareRow>(monthly ? u"Month"_s : u"Year"_s, [monthly](const TSSCompareRow& r) {
        return FormatDateTime(monthly ? u"mmm yyyy"_s : u"yyyy"_s, r.Date);
    }));
    columns.push_back(Column<TSSCompareRow>(spouse ? u"Ages\n"_s + clientName : u"\nAge"_s,
                                            [](const TSSCompareRow& r) { return r.ClientAge; }));
    // Added even without a spouse and then hidden by UpdateVisibleColumns, so the column numbers
    // stay the same for every household.
    columns.push_back(Column<TSSCompareRow>(spouse ? u"Ages\n"_s + spouseName : QString(),
                                            [](const TSSCompareRow& r) { return r.SpouseAge; }));
    const auto money = [](const QString& aCaption, std::size_t aBand, std::optional<double> TSSCompareCell::*aMember) {
        TColumn<TSSCompareRow> c = Column<TSSCompareRow>(aCaption, [aBand, aMember](const TSSCompareRow& r) {
            // The column reads its amount by band index at display time. A row with fewer bands or
            // an empty cell gives blank text.
            if (aBand >= r.Bands.size() || !(r.Bands[aBand].*aMember))
                return QString();
            return FormatFloat(QString::fromLatin1(SSMoneyPicture), *(r.Bands[aBand].*aMember));
        });
        c.Alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    // The bands of the previous build are children of this frame and are deleted before new ones
    // are made. FBands still points at them until it is cleared, so nothing may use it in between.
    for (QObject* band : findChildren<TGridBand*>())
        delete band;
    FBands.clear();
    for (int i = 0; i < aScenarios.Count(); ++i)
    {
        TSSScenario* s = aScenarios.Items(i);
        const QString caption = s->TagName();
        const std::size_t b = static_cast<std::size_t>(i);
        const int first = static_cast<int>(columns.size());
        columns.push_back(
            money(caption + u'\n' + (s->HasSpouse() ? clientName : u"Client"_s), b, &TSSCompareCell::Client));
        columns.push_back(money(caption + u'\n' + spouseName, b, &TSSCompareCell::Spouse));
        columns.push_back(money(caption + u"\nTotal"_s, b, &TSSCompareCell::Total));
        columns.push_back(money(caption + u"\nAccumulated"_s, b, &TSSCompareCell::Accum));
        auto* band = new TGridBand(FView, caption);
        band->setParent(this);
        for (int c = first; c < first + 4; ++c)
            band->AddColumn(c);
        FBands.emplace_back(s->ID(), s, band, first);
    }
    auto* model = new TColumnModel<TSSCompareRow>(std::move(columns), this);
    model->Reset(SSCompareGridRows(aScenarios, FCompareSettings.GridMode, *FData));
    for (TScenarioBand& band : FBands)
        band.SetLoaded(true);
    // The view gets the new model before the old one is deleted, so it does not at any time refer
    // to a freed model.
    FView->setModel(model);
    delete FModel;
    FModel = model;
    // The columns now belong to other scenarios or are new, so the hidden state has to be applied
    // again.
    UpdateVisibleColumns();
}

void TframeScenarioCompare::UpdateVisibleColumns()
{
    const bool spouse = FData->IncludeSpouse();
    FView->setColumnHidden(1, !FCompareSettings.ClientSpouseAges);
    FView->setColumnHidden(2, !FCompareSettings.ClientSpouseAges || !spouse);
    for (const TScenarioBand& band : FBands)
    {
        const bool shown = !FHiddenBands.contains(band.ID());
        // Without a spouse the total would equal the client's amount, so it is shown only for a
        // couple.
        const bool total = shown && FCompareSettings.TotalIncome && spouse;
        const bool accum = shown && FCompareSettings.AccumIncome;
        // A shown scenario keeps at least one column. For a single client with only Total Income
        // ticked, total and accum are both false, so the client column appears although its own
        // option is off.
        const bool client = shown && (FCompareSettings.ClientSpouseIncome || (!total && !accum));
        FView->setColumnHidden(band.ClientCol(), !client);
        FView->setColumnHidden(band.SpouseCol(), !(client && spouse));
        FView->setColumnHidden(band.TotalCol(), !total);
        FView->setColumnHidden(band.AccumCol(), !accum);
    }
    FView->resizeColumnsToContents();
}

// ------------------------------------------------------------ the page

TfrmSSCalcCompare::TfrmSSCalcCompare(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs)
    : TfrmBaseSS(aOwner, aData, aCalcs, u"TfrmSSCalcCompare"_s)
{
    // Raised for the whole constructor and put back on leaving it, also by an exception.
    // ShowCompareSettings raises it once more, which is why it is a counter and not a flag.
    const QScopedValueRollback<int> loading(FLoading, FLoading + 1);
    FReportSetup = GetConfigAs<TReportsSetup>(u"Reports"_s);
    FChartConfig = GetGapChartConfig();
    // MainArea sets up the dock site on its first call. Inside this constructor the virtual
    // UsesDockSite already resolves for this class, which it would not in the base constructor.
    QWidget* main = MainArea();
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* splitter = new QSplitter(Qt::Horizontal, main);
    splitter->setObjectName(u"splCompare"_s);
    layout->addWidget(splitter);

    auto* scroll = new QScrollArea(splitter);
    scroll->setObjectName(u"scrDescriptions"_s);
    scroll->setWidgetResizable(true);
    FDescriptions = new QWidget;
    FDescriptions->setObjectName(u"lgDescriptions"_s);
    FDescriptionsLayout = new QVBoxLayout(FDescriptions);
    // This stretch stays the last item of the layout for good: ValuesTimer removes the items
    // before it and inserts the new groups in front of it.
    FDescriptionsLayout->addStretch(1);
    scroll->setWidget(FDescriptions);

    tabChartGrid = new QTabWidget(splitter);
    tabChartGrid->setObjectName(u"tabChartGrid"_s);
    auto* chart = new QChart;
    FChartView = new QChartView(chart);
    FChartView->setObjectName(u"chrtCompare"_s);
    FChartView->setRenderHint(QPainter::Antialiasing);
    tabChartGrid->addTab(FChartView, u"Chart"_s);
    // Made without a parent; addTab below takes it over, so it is freed with the tabs.
    FCompareGrid = new TframeScenarioCompare(nullptr, aData, FConfig);
    tabChartGrid->addTab(FCompareGrid, u"Grid"_s);
    splitter->setStretchFactor(1, 1);

    // Chart options.
    FdpnlChartOptions = CreateDockPanel(u"dpnlChartOptions"_s, u"Chart Options"_s);
    auto* chartOptions = new QWidget;
    auto* chartLayout = new QVBoxLayout(chartOptions);
    auto* chartType = new QGroupBox(u"Chart"_s, chartOptions);
    auto* typeLayout = new QVBoxLayout(chartType);
    rbCashFlow = new QRadioButton(u"Cash Flow"_s, chartType);
    rbCashFlow->setObjectName(u"rbCashFlow"_s);
    rbTotalIncomes = new QRadioButton(u"Total Incomes"_s, chartType);
    rbTotalIncomes->setObjectName(u"rbTotalIncomes"_s);
    rbTimeValue = new QRadioButton(u"Time Value of Money"_s, chartType);
    rbTimeValue->setObjectName(u"rbTimeValue"_s);
    rbAccumIncomes = new QRadioButton(u"Accumulated Incomes"_s, chartType);
    rbAccumIncomes->setObjectName(u"rbAccumIncomes"_s);
    for (QRadioButton* b : {rbCashFlow, rbTotalIncomes, rbTimeValue, rbAccumIncomes})
        typeLayout->addWidget(b);
    chartLayout->addWidget(chartType);
    // The four buttons come back in a fixed order: ages, calendar year, annual, average. The
    // indexes below depend on it.
    const auto axes = SSAddAxisButtons(chartOptions, chartLayout, u"btnAnnualIncome"_s, u"btnAverageIncome"_s);
    btnAges = axes[0];
    btnCalendarYear = axes[1];
    btnAnnualIncome = axes[2];
    btnAverageIncome = axes[3];
    chartLayout->addWidget(new QLabel(u"Change Line Type"_s, chartOptions));
    cbLineType = new QComboBox(chartOptions);
    cbLineType->setObjectName(u"cbLineType"_s);
    // Each entry carries its setting as item data, which is what gets stored and looked up. The
    // texts and their order can change without affecting saved settings.
    cbLineType->addItem(u"Always"_s, sscfcltAlways);
    cbLineType->addItem(u"Printing"_s, sscfcltPrinting);
    cbLineType->addItem(u"Never"_s, sscfcltNever);
    chartLayout->addWidget(cbLineType);
    chartLayout->addStretch(1);
    FdpnlChartOptions->setWidget(chartOptions);

    // Grid options.
    FdpnlGridOptions = CreateDockPanel(u"dpnlGridOptions"_s, u"Grid Options"_s);
    auto* gridOptions = new QWidget;
    auto* gridLayout = new QVBoxLayout(gridOptions);
    auto* display = new QGroupBox(u"Display"_s, gridOptions);
    auto* displayLayout = new QHBoxLayout(display);
    btnAnnual = SSOptionButton(u"btnAnnual"_s, u"Annual"_s, display);
    btnMonthly = SSOptionButton(u"btnMonthly"_s, u"Monthly"_s, display);
    displayLayout->addWidget(btnAnnual);
    displayLayout->addWidget(btnMonthly);
    gridLayout->addWidget(display);
    chkAges = new QCheckBox(u"Client and Spouse's Ages"_s, gridOptions);
    chkAges->setObjectName(u"chkAges"_s);
    chkIncomes = new QCheckBox(u"Client and Spouse's Annual Incomes"_s, gridOptions);
    chkIncomes->setObjectName(u"chkIncomes"_s);
    chkTotalIncome = new QCheckBox(u"Total Income"_s, gridOptions);
    chkTotalIncome->setObjectName(u"chkTotalIncome"_s);
    chkAccumIncome = new QCheckBox(u"Accumulated Income"_s, gridOptions);
    chkAccumIncome->setObjectName(u"chkAccumIncome"_s);
    for (QCheckBox* b : {chkAges, chkIncomes, chkTotalIncome, chkAccumIncome})
        gridLayout->addWidget(b);
    auto* hint =
        new QLabel(u"Click the star in the top left of the grid to hide or show specific scenarios."_s, gridOptions);
    hint->setWordWrap(true);
    gridLayout->addWidget(hint);
    gridLayout->addStretch(1);
    FdpnlGridOptions->setWidget(gridOptions);
    // Both panels stay hidden until ActivatePage picks the one that belongs to the current tab.
    FdpnlChartOptions->hide();
    FdpnlGridOptions->hide();

    tmrValues = new QTimer(this);
    tmrValues->setSingleShot(true);
    // Each start begins the wait again, so several updates in quick succession lead to one rebuild
    // of the descriptions and the grid.
    tmrValues->setInterval(25);
    connect(tmrValues, &QTimer::timeout, this, [this] { ValuesTimer(); });

    // Shared by all the option controls. The settings are stored first, because UpdateControls
    // reads the chart type back from the configuration.
    const auto option = [this] {
        if (FLoading == 0)
        {
            StoreCompareSettings();
            UpdateControls();
        }
    };
    for (QRadioButton* b : {rbCashFlow, rbTotalIncomes, rbTimeValue, rbAccumIncomes})
        connect(b, &QRadioButton::toggled, this, [option](bool aOn) {
            // Choosing another button emits toggled twice, once for the button going off and once
            // for the one going on. Acting on the second alone avoids storing a moment with no
            // button checked and drawing twice.
            if (aOn)
                option();
        });
    for (QToolButton* b : {btnAges, btnCalendarYear, btnAnnualIncome, btnAverageIncome, btnAnnual, btnMonthly})
        connect(b, &QToolButton::toggled, this, [option](bool aOn) {
            if (aOn)
                option();
        });
    for (QCheckBox* b : {chkAges, chkIncomes, chkTotalIncome, chkAccumIncome})
        connect(b, &QCheckBox::toggled, this, option);
    connect(cbLineType, &QComboBox::currentIndexChanged, this, option);
    connect(tabChartGrid, &QTabWidget::currentChanged, this, [this] { ShowOptionsPanel(); });

    TChartConfig::ConfigChart(chart, false);
    ShowCompareSettings();
}

TfrmSSCalcCompare::~TfrmSSCalcCompare()
{
    tmrValues->stop();
}

bool TfrmSSCalcCompare::GetPageEnabled()
{
    // No run going on: idle, or none since the client was loaded.
    const TCalculatingState state = FCalcs->CalcState();
    return !FData->GetHasErrors({}) && FCalcs->SavedScenarios1().Count() > 0 && state != csGenerating &&
           state != csCalculating && FPageIsEnabled;
}

QChart* TfrmSSCalcCompare::Chart() const
{
    return FChartView->chart();
}

void TfrmSSCalcCompare::showEvent(QShowEvent* aEvent)
{
    TfrmBaseSS::showEvent(aEvent);
    ShowCompareSettings();
    if (FConfig)
    {
        // Without a stored width the descriptions get a quarter of the page: a width of 1000 is
        // split into 250 and 750. The lower limit of 1 keeps the other side's size positive when
        // the stored width exceeds the page.
        const int width = FConfig->Compare().DescripWidth > 0 ? FConfig->Compare().DescripWidth
                                                              : static_cast<int>(RoundHalfEven(this->width() / 4.0));
        if (auto* splitter = findChild<QSplitter*>(u"splCompare"_s))
            splitter->setSizes({width, std::max(1, this->width() - width)});
    }
}

void TfrmSSCalcCompare::ShowCompareSettings()
{
    if (!FConfig)
        return;
    // Without this the first setChecked would run StoreCompareSettings, which would overwrite the
    // settings not yet shown with the old state of their controls.
    const QScopedValueRollback<int> loading(FLoading, FLoading + 1);
    const TSocialSecurityCompareConfig& c = FConfig->Compare();
    chkAges->setChecked(c.ClientSpouseAges);
    chkIncomes->setChecked(c.ClientSpouseIncome);
    chkTotalIncome->setChecked(c.TotalIncome);
    chkAccumIncome->setChecked(c.AccumIncome);
    (c.GridMode == gmMonthly ? btnMonthly : btnAnnual)->setChecked(true);
    cbLineType->setCurrentIndex(cbLineType->findData(c.CashFlowLineType));
    // A chart type without a button of its own is shown as cash flow.
    QRadioButton* type = c.ChartType == sscdtCompareIncomeYears ? rbTotalIncomes
                         : c.ChartType == sscdtTotalTimeValue   ? rbTimeValue
                         : c.ChartType == sscdtAccumIncome      ? rbAccumIncomes
                                                                : rbCashFlow;
    type->setChecked(true);
    (c.ChartHorzAxis == batCalendarYear ? btnCalendarYear : btnAges)->setChecked(true);
    (c.ChartVertAxis == sslatAnnual ? btnAnnualIncome : btnAverageIncome)->setChecked(true);
}

void TfrmSSCalcCompare::StoreCompareSettings()
{
    if (!FConfig)
        return;
    TSocialSecurityCompareConfig& c = FConfig->Compare();
    c.ClientSpouseAges = chkAges->isChecked();
    c.ClientSpouseIncome = chkIncomes->isChecked();
    c.TotalIncome = chkTotalIncome->isChecked();
    c.AccumIncome = chkAccumIncome->isChecked();
    {
        // The setChecked calls in this block emit toggled again, which would otherwise lead
        // straight back into this method.
        const QScopedValueRollback<int> loading(FLoading, FLoading + 1);
        // When neither button of a pair is checked, the setting takes a default and the matching
        // button is then checked, so screen and configuration agree.
        c.GridMode = btnMonthly->isChecked() ? gmMonthly : gmAnnual;
        if (c.GridMode == gmAnnual)
            btnAnnual->setChecked(true);
        // With nothing selected the data is an invalid QVariant, whose toInt is 0. The clamp keeps
        // the cast within the three choices offered.
        c.CashFlowLineType =
            static_cast<TSSCashFlowChangeLineType>(std::clamp(cbLineType->currentData().toInt(), 0, 2));
        // Time value counts only while its button is visible within the page; ActivatePage hides
        // it when the analysis is sscaNone. If no other button is checked the type becomes cash
        // flow, and the next step checks that button to match.
        c.ChartType = rbTimeValue->isChecked() && rbTimeValue->isVisibleTo(this) ? sscdtTotalTimeValue
                      : rbTotalIncomes->isChecked()                              ? sscdtCompareIncomeYears
                      : rbAccumIncomes->isChecked()                              ? sscdtAccumIncome
                                                                                 : sscdtCompareCashFlow;
        if (c.ChartType == sscdtCompareCashFlow)
            rbCashFlow->setChecked(true);
        c.ChartHorzAxis = btnCalendarYear->isChecked() ? batCalendarYear : batAges;
        if (c.ChartHorzAxis == batAges)
            btnAges->setChecked(true);
        c.ChartVertAxis = btnAnnualIncome->isChecked() ? sslatAnnual : sslatAverage;
        if (c.ChartVertAxis == sslatAverage)
            btnAverageIncome->setChecked(true);
    }
    DrawChart(c.ChartType, FCalcs->SavedScenarios1());
    // Rebuilds the rows only if the grid mode changed, but takes over the new settings either way.
    // UpdateVisibleColumns works from those copies, so it must come second.
    FCompareGrid->CheckForSettingsChanged(FCalcs->SavedScenarios1());
    FCompareGrid->UpdateVisibleColumns();
}

void TfrmSSCalcCompare::ActivatePage()
{
    // The analysis, the spouse and the first names may have changed on other pages since the last
    // visit, so the controls that depend on them are adjusted at each activation, before anything
    // is drawn.
    const TSSCompareIncomeMethod analysis = FData->CalcAnalysis();
    rbTimeValue->setVisible(analysis != sscaNone);
    rbTimeValue->setText(analysis == sscaLumpSumInvestment ? u"Today's Investment"_s : u"Time Value of Money"_s);
    chkTotalIncome->setVisible(FData->IncludeSpouse());
    btnAges->setText(GetBottomAxisCaption(batAges));
    UpdateControls();
    ShowOptionsPanel();
}

void TfrmSSCalcCompare::ShowOptionsPanel()
{
    const bool chart = tabChartGrid->currentIndex() == 0;
    FdpnlChartOptions->setVisible(chart);
    FdpnlGridOptions->setVisible(!chart);
    (chart ? FdpnlChartOptions : FdpnlGridOptions)->SetAutoHide(true);
}

void TfrmSSCalcCompare::UpdateControls()
{
    // Only the chart is drawn at once. The descriptions and the grid wait for the timer, which is
    // not started when there is no saved scenario.
    if (FCalcs->SavedScenarios1().Count() > 0)
        tmrValues->start();
    DrawChart(FConfig ? FConfig->Compare().ChartType : sscdtCompareCashFlow, FCalcs->SavedScenarios1());
}

void TfrmSSCalcCompare::ValuesTimer()
{
    tmrValues->stop();
    // The descriptions, one group per stored scenario.
    while (FDescriptionsLayout->count() > 1)
    {
        // takeAt only takes the item out of the layout; the group box and the item are separate
        // objects and both have to be deleted. The loop stops at one item, the stretch.
        QLayoutItem* item = FDescriptionsLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    const TSSScenarios& saved = FCalcs->SavedScenarios1();
    for (int i = 0; i < saved.Count(); ++i)
    {
        const TSSScenario* s = saved.Items(i);
        auto* group = new QGroupBox(s->TagName(), FDescriptions);
        group->setObjectName(u"lgDescrip%1"_s.arg(i));
        auto* text = new QLabel(s->GetDescription(ssdtCSSeparate), group);
        text->setWordWrap(true);
        // Shown as plain text, so characters such as < in a scenario's description are not read as
        // markup.
        text->setTextFormat(Qt::PlainText);
        (new QVBoxLayout(group))->addWidget(text);
        // Inserting before the final stretch keeps the groups in scenario order and pushed to the
        // top.
        FDescriptionsLayout->insertWidget(FDescriptionsLayout->count() - 1, group);
    }
    FCompareGrid->UpdateControls(saved);
}

QStringList TfrmSSCalcCompare::Descriptions() const
{
    QStringList titles;
    // Only the groups directly on the panel are taken, in the order they were created, which is
    // the order of the scenarios.
    for (const QGroupBox* g : FDescriptions->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        titles << g->title();
    return titles;
}

TColor TfrmSSCalcCompare::ReportColor(int aIndex) const
{
    const TReportDefs defs = FReportSetup ? FReportSetup->ReportDefs() : TReportDefs();
    return SSReportColor(defs.ActiveDef(), defs.DefaultDef(), aIndex);
}

void TfrmSSCalcCompare::DrawChart(TSSCompareChartDisplayType aType, const TSSScenarios& aScenarios)
{
    QChart* chart = FChartView->chart();
    // The two totals are bars; every other type, including one not known here, is drawn as lines.
    if (aType == sscdtCompareIncomeYears || aType == sscdtTotalTimeValue)
        DrawTotals(aType, aScenarios);
    else
        DrawCashFlow(aType, aScenarios);
    QString title;
    switch (aType)
    {
    case sscdtCompareCashFlow:
        title = FConfig && FConfig->Compare().ChartVertAxis == sslatAnnual ? u"Annual Income"_s
                                                                           : u"Average Monthly Income"_s;
        break;
    case sscdtCompareIncomeYears: title = u"Total Lifetime Income"_s; break;
    case sscdtTotalTimeValue:
        title = FData->CalcAnalysis() == sscaTimeValueMoney ? u"Total Income in Today's Dollars"_s
                                                            : u"Equivalent Investment Today"_s;
        break;
    case sscdtAccumIncome: title = u"Total Accumulated Income"_s; break;
    default: title = u"Unassigned"_s;
    }
    // The title can only be set after drawing, because each drawing removes the old axes and makes
    // new ones.
    const QList<QAbstractAxis*> left = chart->axes(Qt::Vertical);
    if (!left.isEmpty())
        left.first()->setTitleText(title);
    TChartConfig::ConfigMarks(chart, true);
}

void TfrmSSCalcCompare::DrawTotals(TSSCompareChartDisplayType aType, const TSSScenarios& aScenarios)
{
    QChart* chart = FChartView->chart();
    ClearChart(chart);
    const std::vector<TSSTotalBar> bars = SSTotalBars(const_cast<TSSScenarios&>(aScenarios), aType);
    // One set per scenario, each with its value in its own category only:
    // stacked, every bar is full width in its scenario's colour.
    auto* series = new QStackedBarSeries;
    series->setObjectName(u"srsTotals"_s);
    series->setBarWidth(0.6);
    QStringList labels;
    for (std::size_t k = 0; k < bars.size(); ++k)
    {
        labels << bars[k].Label;
        auto* set = new QBarSet(bars[k].Label);
        // With three scenarios the second set holds 0, its value, 0.
        for (std::size_t j = 0; j < bars.size(); ++j)
            *set << (j == k ? bars[k].Value : 0.0);
        set->setColor(TColorToQColor(static_cast<unsigned>(ReportColor(static_cast<int>(k)))));
        set->setBorderColor(set->color());
        series->append(set);
    }
    chart->addSeries(series);
    auto* bottom = new QBarCategoryAxis(chart);
    bottom->append(labels);
    bottom->setTitleText(u"\nScenarios"_s);
    auto* leftAxis = new QValueAxis(chart);
    leftAxis->setLabelFormat(QLatin1String(MoneyAxisLabelFormat));
    chart->addAxis(bottom, Qt::AlignBottom);
    chart->addAxis(leftAxis, Qt::AlignLeft);
    // attachAxis works only when both the series and the axis already belong to the chart, hence
    // the order of these calls.
    series->attachAxis(bottom);
    series->attachAxis(leftAxis);
    if (!bars.empty())
    {
        // From 95 percent of the lowest bar: equal scenarios still show.
        const auto [low, high] = SSTotalAxisRange(bars);
        // Equal bars of 100000 give 95000 to 100000. If all are zero, low and high are both 0 and
        // the axis runs from 0 to 1, as an empty range could not be drawn.
        leftAxis->setRange(low, high > low ? high : low + 1);
    }
    chart->legend()->setVisible(true);
    TChartConfig::ConfigChart(chart, false);
}

void TfrmSSCalcCompare::HighlightLine(const QString& aSeriesName)
{
    // The line under the mouse in the legend is drawn orange; the one
    // before gets its colour back.
    if (aSeriesName == FHighlighted)
        return;
    const QColor highlight(255, 165, 0);
    const auto recolour = [&](const QString& aName, bool aHighlight) {
        if (aName.isEmpty())
            return;
        for (QAbstractSeries* series : FChartView->chart()->series())
        {
            auto* line = qobject_cast<QLineSeries*>(series);
            // A line with gaps consists of several series, so its "_gap" pieces are recoloured
            // together with the first one.
            if (!line || (line->objectName() != aName && line->objectName() != aName + u"_gap"_s))
                continue;
            QPen pen = line->pen();
            if (aHighlight)
            {
                // One saved colour is enough, because all pieces of a line are drawn with the same
                // pen.
                if (line->objectName() == aName)
                    FSavedColor = pen.color();
                pen.setColor(highlight);
            }
            else if (pen.color() == highlight)
                pen.setColor(FSavedColor);
            line->setPen(pen);
        }
    };
    // The old line must be restored first: highlighting the new one overwrites FSavedColor. An
    // empty name, sent when the mouse leaves the legend, only restores.
    recolour(FHighlighted, false);
    recolour(aSeriesName, true);
    FHighlighted = aSeriesName;
}

void TfrmSSCalcCompare::DrawCashFlow(TSSCompareChartDisplayType aType, const TSSScenarios& aScenarios)
{
    QChart* chart = FChartView->chart();
    ClearChart(chart);
    const TSocialSecurityCompareConfig defaults;
    const TSocialSecurityCompareConfig& c = FConfig ? FConfig->Compare() : defaults;
    const std::vector<TSSCashFlowLine> lines = SSCashFlowLines(aScenarios, aType, c.ChartVertAxis, c.ChartHorzAxis);
    // The "Printing" choice dashes the lines only while GetGraphic has FPrinting set.
    const bool dashed = c.CashFlowLineType == sscfcltAlways || (c.CashFlowLineType == sscfcltPrinting && FPrinting);
    // The points' own labels (years or ages) on the bottom axis.
    auto* bottom = new QCategoryAxis(chart);
    bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    auto* leftAxis = new QValueAxis(chart);
    leftAxis->setLabelFormat(QLatin1String(MoneyAxisLabelFormat));
    chart->addAxis(bottom, Qt::AlignBottom);
    chart->addAxis(leftAxis, Qt::AlignLeft);
    if (!lines.empty())
    {
        // Every label where they fit, else every n-th; a report's picture
        // is narrower than the page's chart.
        const int count = static_cast<int>(lines.front().Points.size());
        const int maxLabels = FPrinting ? 10 : 20;
        // Rounds up: 45 points on the page give (45 + 19) / 20 = 3, so every third label is shown;
        // in a report it is (45 + 9) / 10 = 5.
        const int step = std::max(1, (count + maxLabels - 1) / maxLabels);
        // Counts only points that have a label, so the cleared ones of the accumulated chart do
        // not disturb the spacing.
        int n = 0;
        for (const TSSCashFlowPoint& p : lines.front().Points)
            if (!p.Label.isEmpty() && n++ % step == 0)
                bottom->append(p.Label, p.X);
    }
    double high = 0;
    double minX = 0;
    double maxX = 0;
    for (std::size_t k = 0; k < lines.size(); ++k)
    {
        const TSSCashFlowLine& line = lines[k];
        auto* series = new QLineSeries;
        series->setName(line.Title);
        // The name ties the pieces and the legend entry of a line together. HighlightLine and the
        // test for "_gap" below depend on this form.
        series->setObjectName(u"srsScenario%1"_s.arg(line.ID));
        QPen pen(TColorToQColor(static_cast<unsigned>(ReportColor(static_cast<int>(k)))));
        pen.setWidth(3);
        // The style follows from the number of series already on the chart, and the extra pieces
        // of earlier lines count too.
        if (dashed)
            pen.setStyle(static_cast<Qt::PenStyle>(SSLineDashStyle(static_cast<int>(chart->series().size()))));
        series->setPen(pen);
        // Gaps: a line series cannot leave a point empty, so the line is
        // cut into pieces that share the title (the first piece alone is
        // in the legend).
        QLineSeries* piece = series;
        bool pieceStarted = false;
        for (const TSSCashFlowPoint& p : line.Points)
        {
            if (p.Empty)
            {
                // Points of empty, 5, 6, empty, empty, 7 become the pieces 5, 6 and 7. Leading and
                // repeated empty points find no started piece and cut nothing.
                if (pieceStarted && piece->count() > 0)
                {
                    chart->addSeries(piece);
                    piece->attachAxis(bottom);
                    piece->attachAxis(leftAxis);
                    auto* next = new QLineSeries;
                    next->setPen(pen);
                    next->setObjectName(series->objectName() + u"_gap"_s);
                    piece = next;
                    pieceStarted = false;
                }
                continue;
            }
            piece->append(p.X, p.Y);
            pieceStarted = true;
            high = std::max(high, p.Y);
            minX = minX == 0 ? p.X : std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
        }
        // The first piece is added even without points, so a scenario that has no income still
        // appears in the legend. A later piece without points, left when the line ends in empty
        // ones, was not given to the chart and is deleted.
        if (piece->count() > 0 || piece == series)
        {
            chart->addSeries(piece);
            piece->attachAxis(bottom);
            piece->attachAxis(leftAxis);
        }
        else
            delete piece;
    }
    // Only the first piece of each line is in the legend.
    FHighlighted.clear();
    // The legend makes new markers for new series, so their visibility, shape and hover handling
    // are set at each drawing, once all series have been added. The handler keeps the series'
    // name, not a pointer to it.
    for (QLegendMarker* marker : chart->legend()->markers())
    {
        const bool gap = marker->series()->objectName().endsWith(u"_gap"_s);
        marker->setVisible(!gap);
        const QString name = marker->series()->objectName();
        connect(marker, &QLegendMarker::hovered, this,
                [this, name](bool aOn) { HighlightLine(aOn ? name : QString()); });
        if (dashed)
            marker->setShape(QLegend::MarkerShapeFromSeries);
        else
            marker->setShape(QLegend::MarkerShapeRectangle);
    }
    // Leaves 5 percent above the highest point, so 40000 asks for 42000; without any income the
    // axis runs from 0 to 1. applyNiceNumbers may move both ends, so the minimum is set back to
    // zero after it.
    leftAxis->setRange(0, high > 0 ? high * 1.05 : 1);
    leftAxis->applyNiceNumbers();
    leftAxis->setMin(0);
    if (!lines.empty())
    {
        const std::vector<TSSCashFlowPoint>& points = lines.front().Points;
        // The axis starts at the first year of the span even if all lines are empty there. The
        // last accumulated points may lie on different dates, so the latest of them is kept as the
        // end.
        minX = points.front().X;
        maxX = std::max(maxX, points.back().X);
    }
    // A single year would give an empty range, so it is widened by one.
    bottom->setRange(minX, maxX > minX ? maxX : minX + 1);
    bottom->setStartValue(minX);
    bottom->setTitleText(GetBottomAxisCaption(c.ChartHorzAxis));
    chart->legend()->setVisible(lines.size() > 1);
    chart->legend()->setAlignment(Qt::AlignBottom);
    TChartConfig::ConfigChart(chart, false);
}

bool TfrmSSCalcCompare::GetGraphic(const QString& aImageName, QRect aRect, const TSSScenarios& aScenarios, int aIndex,
                                   QImage& aGraphic)
{
    // While set, DrawCashFlow allows fewer labels and may dash the lines. It has to be set before
    // the picture is drawn and cleared before the page's own chart is drawn again.
    FPrinting = true;
    bool drawn = false;
    TSSCompareChartDisplayType type = sscdtCompareCashFlow;
    if (aImageName.compare(u"dbimgSSCompareCashFlow"_s, Qt::CaseInsensitive) == 0)
    {
        // The cash flow picture follows the page's choice between yearly and accumulated income;
        // the incomes picture always shows lifetime totals. aIndex is not used, since both show
        // all the scenarios passed in.
        type = rbAccumIncomes->isChecked() ? sscdtAccumIncome : sscdtCompareCashFlow;
        drawn = true;
    }
    else if (aImageName.compare(u"dbimgSSCompareIncomes"_s, Qt::CaseInsensitive) == 0)
    {
        type = sscdtCompareIncomeYears;
        drawn = true;
    }
    if (drawn)
    {
        QChart* chart = FChartView->chart();
        DrawChart(type, aScenarios);
        // The chart deletes the items of the axes it has just dropped only
        // when the event loop runs again; drawn now, they would show over
        // the picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FPrintedLineStyles.clear();
        // Records one style per scenario; the further pieces of a cut line would only repeat it.
        for (QAbstractSeries* series : chart->series())
            if (auto* line = qobject_cast<QLineSeries*>(series); line && !line->objectName().endsWith(u"_gap"_s))
                FPrintedLineStyles.push_back(line->pen().style());
        // The printing colours are applied to the page's own chart, so the display colours must be
        // put back once the picture is painted.
        TChartConfig::ConfigureChartColors(cctPrinting, chart);
        PaintChartToGraphic(chart, aRect, aGraphic, false, PrintPictureScale);
        TChartConfig::ConfigureChartColors(cctDisplay, chart);
    }
    FPrinting = false;
    // Puts back the page's chart from the saved scenarios, since aScenarios may be a different
    // set. This also runs when the picture belongs to another page.
    DrawChart(FConfig ? FConfig->Compare().ChartType : sscdtCompareCashFlow, FCalcs->SavedScenarios1());
    return drawn;
}

void TfrmSSCalcCompare::SkinChanged()
{
    TChartConfig::ConfigureChartColors(cctDisplay, FChartView->chart());
}

void RegisterSSCalcComparePage()
{
    // Calling this again leaves a single entry, because the registry drops a class of the same
    // name before adding it.
    RegisterSSPage(SSPageClassOf<TfrmSSCalcCompare>());
}

void TfrmSSCalcCompare::GetCapture(TCaptureList& aCap)
{
    aCap.Add(this, QStringLiteral("Social Security Compare"));
}
