/*
 * Builds the page that generates Social Security claiming scenarios, lists them, lets up to a
 * fixed number be picked for comparison and shows the focused one as a chart and a month grid.
 * Activating the page starts a run, a timer polls it, and at its end the generated scenarios are
 * copied into sortable list rows. Each such row keeps the scenario's position in the generated
 * list as Index, which links both lists, the quick selects and the scenario objects however the
 * rows are ordered. A tick leads to an identity on the scenario, a save, and then an entry in the
 * compare list. FLoading is raised while code changes the widgets itself, so that the signal
 * handlers testing it do not act a second time.
 */
#include "calculators/ui/SSCalcScenarios.h"
#include "reports/CaptureList.h"

#include "core/Config.h"
#include "core/DateRoutines.h"
#include "core/IUi.h"
#include "core/types/Currency.h"
#include "core/types/FormatPictures.h"
#include "core/types/IniFiles.h"
#include "core/ui/ChartPictures.h"
#include "platform/ui/MainForm.h"
#include "shell/forms/ChartConfig.h"
#include "socialsecurity/SSCalcAsync.h"
#include "socialsecurity/SSDescriptions.h"
#include "socialsecurity/SSQuickSelect.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWidgetAction>

#include <algorithm>
#include <climits>

using namespace Qt::Literals::StringLiterals;

namespace {

// ReadPageSettings and WritePageSettings share this section name; changing it makes settings
// already stored under it unreachable.
const QString SettingsSection = u"TfrmSSCalcScenarios"_s;
// No stored width of the scenario list.
constexpr int NoPanelWidth = INT_MIN;
const QString MoneyPicture = QString::fromLatin1(SSMoneyPicture);

// Ages are rounded to the nearest year, not cut off, so 66.9 becomes 67. The same whole number
// labels the chart and forms the age groups, which keeps the two in step.
int WholeYears(double aAge)
{
    return static_cast<int>(RoundHalfEven(aAge));
}

// The quick-select menu: caption, type, shown when.
enum TQuickShown
{
    // Has no case of its own in QuickShown and is answered by the default branch.
    qsAlways,
    qsCouple,
    qsSingle,
    qsTimeValue,
    qsLumpSum
};
struct TQuickButton
{
    // Goes to a menu as it stands, where Qt reads a single ampersand as a shortcut mark; a doubled
    // one is shown as one.
    const char* Caption;
    TSSQuickSelectType Type;
    TQuickShown Shown;
    // The separator belongs to its entry: when the entry is not shown for the current client, its
    // separator is left out as well, so no two separators end up side by side.
    bool SeparatorAfter;
};
// The menu lists the entries in this order. Couples get "Client && Spouse FRA" and single clients
// get "Client FRA", never both, because their conditions exclude each other.
constexpr TQuickButton QuickButtons[] = {
    {"Earliest Start", qstEarliest, qsAlways, false},
    {"Earliest Client Start, Latest Spouse Start", qstEarlyClientLateSpouse, qsCouple, false},
    {"Latest Client Start, Earliest Spouse Start", qstLateClientEarlySpouse, qsCouple, false},
    {"Latest Start", qstLatest, qsAlways, true},
    {"Highest Total Income", qstHighest, qsAlways, false},
    {"Lowest Total Income", qstLowest, qsAlways, true},
    {"Highest Real Dollar Value", qstHighestReal, qsTimeValue, false},
    {"Lowest Real Dollar Value", qstLowestReal, qsTimeValue, true},
    {"Highest Investment", qstHighestInvestment, qsLumpSum, false},
    {"Lowest Investment", qstLowestInvestment, qsLumpSum, true},
    {"Client && Spouse FRA", qstClientSpouseFRA, qsCouple, false},
    {"Client FRA", qstClientFRA, qsSingle, false},
};

// Asked each time the menu is built, so a change of spouse or analysis takes effect at the next
// opening without further bookkeeping.
bool QuickShown(TQuickShown aShown, const TSocialSecurityData& aData)
{
    switch (aShown)
    {
    case qsCouple: return aData.IncludeSpouse();
    case qsSingle: return !aData.IncludeSpouse();
    case qsTimeValue: return aData.CalcAnalysis() == sscaTimeValueMoney;
    case qsLumpSum: return aData.CalcAnalysis() == sscaLumpSumInvestment;
    default: return true;
    }
}

// aAllowPick answers whether a tick of "Compare" may go through.
std::vector<TColumn<TSSScenarioRow>> ScenarioColumns(bool aCompareList, std::function<bool(bool)> aAllowPick = {})
{
    // The first three columns must stay ID, Index and Compare. The group row text, its span and
    // the setting of the current cell all address column 2 by number, while the first two columns
    // are hidden.
    std::vector<TColumn<TSSScenarioRow>> columns;
    // A negative ID means the scenario has not been picked, and the cell stays blank.
    columns.push_back(Column<TSSScenarioRow>(
        u"ID"_s, [](const TSSScenarioRow& r) { return r.ID < 0 ? QString() : QString::number(r.ID); }));
    columns.push_back(
        Column<TSSScenarioRow>(u"Index"_s, [](const TSSScenarioRow& r) { return QString::number(r.Index); }));
    TColumn<TSSScenarioRow> compare = CheckColumn<TSSScenarioRow>(u"Compare"_s, &TSSScenarioRow::Compare);
    // With a guard, a refused tick leaves the row's value as it was. Without one, as in the
    // compare list, the column keeps the setter that CheckColumn gave it.
    if (aAllowPick)
        compare.SetChecked = [aAllowPick](TSSScenarioRow& aRow, bool aValue) {
            if (aAllowPick(aValue))
                aRow.Compare = aValue;
        };
    columns.push_back(compare);
    // In the list of all scenarios the description serves the group rows, which draw it
    // themselves, so that list has no column for it.
    if (aCompareList)
        columns.push_back(TextColumn<TSSScenarioRow>(u"Description"_s, &TSSScenarioRow::Description));
    columns.push_back(TextColumn<TSSScenarioRow>(u"Client Actions"_s, &TSSScenarioRow::ClientActions));
    columns.push_back(TextColumn<TSSScenarioRow>(u"Spouse Actions"_s, &TSSScenarioRow::SpouseActions));
    // One builder serves the money columns; the member pointer is captured by value because the
    // cell function outlives this call.
    const auto money = [](const QString& aCaption, double TSSScenarioRow::*aMember) {
        TColumn<TSSScenarioRow> c = Column<TSSScenarioRow>(
            aCaption, [aMember](const TSSScenarioRow& r) { return FormatFloat(MoneyPicture, r.*aMember); });
        c.Alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    columns.push_back(money(u"Lifetime Income"_s, &TSSScenarioRow::LifetimeIncome));
    columns.push_back(money(u"Time Value of Money"_s, &TSSScenarioRow::TimeValue));
    // Reads the same field as "Time Value of Money". One number is kept per scenario, and
    // UpdateGridColumns shows at most one of the two columns, according to the analysis chosen.
    columns.push_back(money(u"Lump Sum Investment"_s, &TSSScenarioRow::TimeValue));
    // A date of 0 or less counts as no start date and leaves the cell empty.
    columns.push_back(Column<TSSScenarioRow>(u"Income Start Date"_s, [](const TSSScenarioRow& r) {
        return r.IncomeStartDate > 0 ? FormatDateTime(u"mmm yyyy"_s, r.IncomeStartDate) : QString();
    }));
    if (!aCompareList)
    {
        columns.push_back(Column<TSSScenarioRow>(u"Client Age"_s,
                                                 [](const TSSScenarioRow& r) { return QString::number(r.ClientAge); }));
        columns.push_back(Column<TSSScenarioRow>(u"Spouse Age"_s,
                                                 [](const TSSScenarioRow& r) { return QString::number(r.SpouseAge); }));
        columns.push_back(TextColumn<TSSScenarioRow>(u"Strategy"_s, &TSSScenarioRow::Strategy));
    }
    return columns;
}

// The scenario list: a group row shows its text across the row, without a
// check box, in the group colour.
class TScenarioListModel : public TColumnModel<TSSScenarioRow>
{
public:
    using TColumnModel<TSSScenarioRow>::TColumnModel;
    // Refreshed by ShowGroupRows from the width of the list; when set, the group text also gives
    // the income range.
    bool Wide = false;

    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override
    {
        // Ordinary rows, and indexes the model does not hold, go to the base class, so the row is
        // not read with At before its number has been checked.
        if (!aIndex.isValid() || aIndex.row() >= RowCount() || !At(aIndex.row()).Group)
            return TColumnModel<TSSScenarioRow>::data(aIndex, aRole);
        // Column 2 is the first one on display and the start of the span that ShowGroupRows lays
        // over the row, so text placed there fills the whole line.
        if (aRole == Qt::DisplayRole && aIndex.column() == 2)
            return SSGroupRowText(At(aIndex.row()), Wide);
        if (aRole == Qt::BackgroundRole)
            return QColor(0xE4, 0xE9, 0xF0);
        // The empty answer also covers the check state role. Column 2 is the Compare column, and a
        // value for that role would draw a check box on the group row.
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override
    {
        // The checkable flag is left out so that a group cannot be ticked. It stays enabled
        // because the view does not report clicks on disabled items, and a click is what opens or
        // closes the group.
        if (aIndex.isValid() && aIndex.row() < RowCount() && At(aIndex.row()).Group)
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return TColumnModel<TSSScenarioRow>::flags(aIndex);
    }
};

// Finds a column by the caption it shows, so a caption changed in ScenarioColumns must change in
// UpdateGridColumns too, or the column is no longer found. The answer is -1 for a column this list
// does not have.
int ColumnOf(const QAbstractItemModel* aModel, const QString& aCaption)
{
    for (int c = 0; c < aModel->columnCount(); ++c)
        if (aModel->headerData(c, Qt::Horizontal).toString() == aCaption)
            return c;
    return -1;
}

}   // namespace

QToolButton* SSOptionButton(const QString& aName, const QString& aCaption, QWidget* aParent)
{
    auto* button = new QToolButton(aParent);
    button->setObjectName(aName);
    button->setText(aCaption);
    button->setCheckable(true);
    // Qt makes auto-exclusive buttons exclude each other within one parent widget, so the parent
    // passed in decides which buttons form a choice.
    button->setAutoExclusive(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// Adds two choices, one per axis, each in a group box of its own so that picking a time axis does
// not release the income button. Callers take the buttons by position: ages, calendar year,
// annual, average.
std::array<QToolButton*, 4> SSAddAxisButtons(QWidget* aParent, QBoxLayout* aLayout, const QString& aAnnualName,
                                             const QString& aAverageName)
{
    auto* horz = new QGroupBox(u"Time - Horizontal Axis"_s, aParent);
    auto* horzLayout = new QVBoxLayout(horz);
    auto* vert = new QGroupBox(u"Income - Vertical Axis"_s, aParent);
    auto* vertLayout = new QVBoxLayout(vert);
    const std::array<QToolButton*, 4> buttons = {SSOptionButton(u"btnAges"_s, u"Client/Spouse Age"_s, horz),
                                                 SSOptionButton(u"btnCalendarYear"_s, u"Calendar Year"_s, horz),
                                                 SSOptionButton(aAnnualName, u"Annual Income"_s, vert),
                                                 SSOptionButton(aAverageName, u"Average Monthly Income"_s, vert)};
    horzLayout->addWidget(buttons[0]);
    horzLayout->addWidget(buttons[1]);
    vertLayout->addWidget(buttons[2]);
    vertLayout->addWidget(buttons[3]);
    aLayout->addWidget(horz);
    aLayout->addWidget(vert);
    return buttons;
}

// Gives "67" for a single client and "67/65" for a couple, client first.
QString SSAgesLabel(const TSSScenario& aScenario, TDateTime aDate)
{
    QString label = QString::number(WholeYears(SSAgeAt(aScenario.Client().Person(), aDate)));
    if (aScenario.HasSpouse())
        label += u'/' + QString::number(WholeYears(SSAgeAt(aScenario.Spouse().Person(), aDate)));
    return label;
}

// A narrow list gets something like "Client Age: 67    Scenarios: 1,200"; a wide one also gets the
// lowest and highest lifetime income of the group.
QString SSGroupRowText(const TSSScenarioRow& aRow, bool aWide)
{
    QString text = aRow.Description;
    text.replace(u" :"_s, u":"_s);
    text += u"    Scenarios: "_s + FormatFloat(u",0"_s, aRow.GroupCount);
    if (aWide)
        text +=
            u"    Range: "_s + FormatFloat(u"$,0"_s, aRow.GroupLow) + u" - "_s + FormatFloat(u"$,0"_s, aRow.GroupHigh);
    return text;
}

// Steps through the income months and adds a bar at each December it meets. With income from June
// 2030 and an end date of 1 March 2033 there are bars for 2030, 2031 and 2032; 2033 gets none,
// since its December is not reached. The end date itself is excluded.
std::vector<TSSYearBar> SSScenarioYearBars(const TSSScenario& aScenario, TSSLeftAxisType aVert, TBottomAxisType aHorz)
{
    std::vector<TSSYearBar> bars;
    const TDateTime end = aScenario.IncomeEndDate();
    for (TDateTime month = aScenario.IncomeStartDate(); month < end; month = FirstDayOfNextMonth(month))
    {
        if (MonthOf(month) != 12)
            continue;
        TSSYearBar bar;
        bar.Year = YearOf(month);
        // Ages are those reached in December, so a birthday earlier in the year already counts.
        bar.Label = aHorz == batAges ? SSAgesLabel(aScenario, month) : QString::number(bar.Year);
        // Both the client and the spouse go through this one choice, so the stacked parts of a bar
        // have the same unit.
        const auto value = [&](const TSSPersonScenario& aPerson) {
            return aVert == sslatAnnual ? aPerson.Incomes().IncomeForYear(bar.Year)
                                        : aPerson.Incomes().AvgMonthlyIncome(bar.Year);
        };
        bar.Client = value(aScenario.Client());
        if (aScenario.HasSpouse())
            bar.Spouse = value(aScenario.Spouse());
        bars.push_back(bar);
    }
    return bars;
}

// Lays both persons' records on one calendar, a row per month from the earlier start to the later
// end, so that a line of the grid is the same month for both. No scenario, or a person without
// records, gives an empty result.
std::vector<TSSMonthRow> SSScenarioMonthRows(const TSSScenario* aScenario)
{
    std::vector<TSSMonthRow> rows;
    if (!aScenario || aScenario->Client().Incomes().Count() == 0)
        return rows;
    const bool spouse = aScenario->HasSpouse();
    if (spouse && aScenario->Spouse().Incomes().Count() == 0)
        return rows;
    const TSSMonthlyIncomes& client = aScenario->Client().Incomes();
    // The first and last records are taken as the limits, which relies on the records being in
    // date order.
    TDateTime first = client.Items(0).Date();
    TDateTime last = client.Items(client.Count() - 1).Date();
    if (spouse)
    {
        const TSSMonthlyIncomes& s = aScenario->Spouse().Incomes();
        first = std::min(first, s.Items(0).Date());
        last = std::max(last, s.Items(s.Count() - 1).Date());
    }
    // Counts both end months. From November 2030 to February 2032 this is 12 * 2 + 2 - 11 + 1 = 16
    // rows: two in 2030, twelve in 2031 and two in 2032.
    const int count = 12 * (YearOf(last) - YearOf(first)) + MonthOf(last) - MonthOf(first) + 1;
    rows.resize(static_cast<std::size_t>(count));
    TDateTime month = first;
    for (int i = 0; i < count; ++i)
    {
        rows[static_cast<std::size_t>(i)].Date = month;
        month = FirstDayOfNextMonth(month);
    }
    // Writes one person's records through member pointers, so the same steps fill either the
    // client or the spouse half of a row. Months outside that person's records keep their flag
    // unset and show blank cells.
    const auto fill = [&](const TSSMonthlyIncomes& aIncomes, bool TSSMonthRow::*aHas, TDateTime TSSMonthRow::*aDate,
                          QString TSSMonthRow::*aAge, double TSSMonthRow::*aIncome) {
        const TDateTime start = aIncomes.Items(0).Date();
        // The person's first row is the distance in months from the shared start: with a calendar
        // from November 2030 and records from January 2031 it is 12 * 1 + 1 - 11 = 2. From there
        // the row simply moves on by one, so the records must have no missing months.
        int row = 12 * (YearOf(start) - YearOf(first)) + MonthOf(start) - MonthOf(first);
        for (const TSSMonthlyIncome& m : aIncomes)
        {
            // Keeps more records than calendar months from writing past the end of the rows.
            if (row >= count)
                break;
            TSSMonthRow& r = rows[static_cast<std::size_t>(row++)];
            r.*aHas = true;
            r.*aDate = m.Date();
            r.*aAge = YearsMonthsDescription(true, false, true, SSAgeAt(aIncomes.Person(), m.Date()));
            // A negative income is entered as 0, so it can neither appear in the grid nor lower
            // the totals beneath it.
            r.*aIncome = m.Income() >= 0 ? m.Income() : 0;
        }
    };
    fill(client, &TSSMonthRow::HasClient, &TSSMonthRow::ClientDate, &TSSMonthRow::ClientAge,
         &TSSMonthRow::ClientIncome);
    if (spouse)
        fill(aScenario->Spouse().Incomes(), &TSSMonthRow::HasSpouse, &TSSMonthRow::SpouseDate, &TSSMonthRow::SpouseAge,
             &TSSMonthRow::SpouseIncome);
    return rows;
}

// The widgets are built first, then the handlers are connected, then the settings are applied to
// the finished widgets. Later parts depend on earlier ones: the compare handlers need both table
// views, and ReadPageSettings needs the buttons and tabs.
TfrmSSCalcScenarios::TfrmSSCalcScenarios(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs)
    : TfrmBaseSS(aOwner, aData, aCalcs, u"TfrmSSCalcScenarios"_s)
{
    FChartConfig = GetGapChartConfig();
    QWidget* main = MainArea();
    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(4, 4, 4, 4);

    // The progress of a run.
    FProgressView = new QWidget(main);
    // Shares the main area with the splitter below; ShowProgress shows one and hides the other.
    FProgressView->setObjectName(u"pnlProgress"_s);
    auto* progressLayout = new QVBoxLayout(FProgressView);
    lblProgress = new QLabel(FProgressView);
    lblProgress->setObjectName(u"lblProgress"_s);
    pbProgress = new QProgressBar(FProgressView);
    pbProgress->setObjectName(u"pbProgress"_s);
    progressLayout->addStretch(1);
    progressLayout->addWidget(lblProgress, 0, Qt::AlignHCenter);
    progressLayout->addWidget(pbProgress);
    progressLayout->addStretch(1);
    FProgressView->hide();
    mainLayout->addWidget(FProgressView);

    auto* splitter = new QSplitter(Qt::Horizontal, main);
    // showEvent and ShowProgress find the splitter by this name. If the name differs there, they
    // skip their work without any message.
    splitter->setObjectName(u"splScenarios"_s);
    mainLayout->addWidget(splitter, 1);

    // The lists.
    FListPanel = new QWidget(splitter);
    FListPanel->setObjectName(u"pnlScenarioList"_s);
    auto* listLayout = new QVBoxLayout(FListPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    lgErrors = new QGroupBox(u"Calculation Errors"_s, FListPanel);
    lgErrors->setObjectName(u"lgCalculationErrors"_s);
    lblErrors = new QLabel(lgErrors);
    lblErrors->setObjectName(u"lblCalculationErrors"_s);
    lblErrors->setWordWrap(true);
    (new QVBoxLayout(lgErrors))->addWidget(lblErrors);
    lgErrors->hide();
    listLayout->addWidget(lgErrors);

    lgScenarios = new QGroupBox(u"All Scenarios"_s, FListPanel);
    lgScenarios->setObjectName(u"lgScenarios"_s);
    auto* scenariosLayout = new QVBoxLayout(lgScenarios);
    auto* listTools = new QHBoxLayout;
    listTools->addWidget(new QLabel(u"Group By"_s, lgScenarios));
    cbGroupBy = new QComboBox(lgScenarios);
    cbGroupBy->setObjectName(u"cbGroupBy"_s);
    listTools->addWidget(cbGroupBy);
    listTools->addStretch(1);
    btnQuickSelect = new QToolButton(lgScenarios);
    btnQuickSelect->setObjectName(u"btnQuickSelect"_s);
    btnQuickSelect->setText(u"Quick Select"_s);
    btnQuickSelect->setPopupMode(QToolButton::InstantPopup);
    btnQuickSelect->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pmQuickSelect = new QMenu(btnQuickSelect);
    pmQuickSelect->setObjectName(u"pmQuickSelect"_s);
    btnQuickSelect->setMenu(pmQuickSelect);
    listTools->addWidget(btnQuickSelect);
    scenariosLayout->addLayout(listTools);
    // Clearing a tick is let through at any number. A new tick is counted before the row changes,
    // so it passes while fewer than SSMaxCompareScenarios are checked, and the last place can
    // still be filled.
    FScenarios = new TScenarioListModel(ScenarioColumns(false,
                                                        [this](bool aOn) {
                                                            if (!aOn || CheckedCount() < SSMaxCompareScenarios)
                                                                return true;
                                                            // Left for the list's OnEdited handler, which has no
                                                            // other way to tell a refused tick from a cleared
                                                            // one: the row is unticked in both cases.
                                                            FRefusedPick = true;
                                                            WarnPickLimit();
                                                            return false;
                                                        }),
                                        this);
    tvScenarios = new QTableView(lgScenarios);
    tvScenarios->setObjectName(u"tvScenarios"_s);
    tvScenarios->setModel(FScenarios);
    tvScenarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvScenarios->setSelectionMode(QAbstractItemView::SingleSelection);
    tvScenarios->verticalHeader()->hide();
    tvScenarios->horizontalHeader()->setStretchLastSection(true);
    scenariosLayout->addWidget(tvScenarios, 1);
    listLayout->addWidget(lgScenarios, 1);
    // Only group rows react to a plain click; for scenario rows the change of the current row does
    // the work.
    connect(tvScenarios, &QTableView::clicked, this, [this](const QModelIndex& aIndex) {
        if (aIndex.isValid() && FScenarios->At(aIndex.row()).Group)
            ToggleGroup(aIndex.row());
    });

    lgCompare = new QGroupBox(FListPanel);
    lgCompare->setObjectName(u"lgCompare"_s);
    auto* compareLayout = new QVBoxLayout(lgCompare);
    // Built without a pick guard, since its rows are already picked and the one edit that matters
    // here is taking a tick away.
    FCompare = new TColumnModel<TSSScenarioRow>(ScenarioColumns(true), this);
    tvCompare = new QTableView(lgCompare);
    tvCompare->setObjectName(u"tvCompare"_s);
    tvCompare->setModel(FCompare);
    tvCompare->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvCompare->setSelectionMode(QAbstractItemView::SingleSelection);
    tvCompare->verticalHeader()->hide();
    tvCompare->horizontalHeader()->setStretchLastSection(true);
    compareLayout->addWidget(tvCompare);
    auto* compareFooter = new QHBoxLayout;
    auto* lblCompareNote =
        new QLabel(u"Scenarios listed here will be available for comparison in the Scenario Compare tab."_s, lgCompare);
    lblCompareNote->setWordWrap(true);
    compareFooter->addWidget(lblCompareNote, 1);
    btnClear = new QToolButton(lgCompare);
    btnClear->setObjectName(u"btnClear"_s);
    btnClear->setText(u"Clear"_s);
    compareFooter->addWidget(btnClear);
    compareLayout->addLayout(compareFooter);
    listLayout->addWidget(lgCompare);

    // The focused scenario.
    FScenarioView = new QWidget(splitter);
    FScenarioView->setObjectName(u"pnlScenarioView"_s);
    auto* viewLayout = new QVBoxLayout(FScenarioView);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    lgDescription = new QGroupBox(u"Scenario Description"_s, FScenarioView);
    lgDescription->setObjectName(u"lgDescription"_s);
    lblDescription = new QLabel(lgDescription);
    lblDescription->setObjectName(u"lblDescription"_s);
    lblDescription->setWordWrap(true);
    lblDescription->setTextFormat(Qt::PlainText);
    (new QVBoxLayout(lgDescription))->addWidget(lblDescription);
    viewLayout->addWidget(lgDescription);
    tabChartGrid = new QTabWidget(FScenarioView);
    tabChartGrid->setObjectName(u"tabChartGrid"_s);
    auto* chart = new QChart;
    FBottomAxis = new QCategoryAxis(chart);
    // Puts each label at its value instead of between two values, so that label i stands under the
    // bar at position i.
    FBottomAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    FLeftAxis = new QValueAxis(chart);
    FLeftAxis->setLabelFormat(QLatin1String(MoneyAxisLabelFormat));
    chart->addAxis(FBottomAxis, Qt::AlignBottom);
    chart->addAxis(FLeftAxis, Qt::AlignLeft);
    // The view takes over the chart, and the chart owns its axes, so the axis members are valid as
    // long as the view lives.
    FChartView = new QChartView(chart);
    FChartView->setObjectName(u"chrtScenario"_s);
    FChartView->setRenderHint(QPainter::Antialiasing);
    // The chart configuration can be absent; the chart then gets the settings of the static
    // TChartConfig call.
    if (FChartConfig)
        FChartConfig->ConfigChart(chart, false);
    else
        TChartConfig::ConfigChart(chart, false);
    tabChartGrid->addTab(FChartView, u"Chart"_s);
    tvMonths = new QTableView;
    tvMonths->setObjectName(u"tvMonths"_s);
    tvMonths->verticalHeader()->hide();
    tvMonths->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* gridPage = new QWidget;
    auto* gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(tvMonths, 1);
    lblMonthTotals = new QLabel(gridPage);
    lblMonthTotals->setObjectName(u"lblMonthTotals"_s);
    lblMonthTotals->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridLayout->addWidget(lblMonthTotals);
    tabChartGrid->addTab(gridPage, u"Grid"_s);
    viewLayout->addWidget(tabChartGrid, 1);
    auto* lblCOLA = new QLabel(
        u"The values in the chart and grid above reflect income with COLA adjustments applied."_s, FScenarioView);
    lblCOLA->setObjectName(u"lblCOLANote"_s);
    viewLayout->addWidget(lblCOLA);
    // Only the scenario side stretches when the window is resized, so the list keeps the width the
    // user gave it.
    splitter->setStretchFactor(1, 1);

    // The side panels.
    FdpnlDisplayOptions = CreateDockPanel(u"dpnlDisplayOptions"_s, u"Display Options"_s);
    auto* options = new QWidget;
    auto* optionsLayout = new QVBoxLayout(options);
    chkIncomeStartDate = new QCheckBox(u"Income Start Date"_s, options);
    chkIncomeStartDate->setObjectName(u"chkIncomeStartDate"_s);
    chkScenarioActions = new QCheckBox(u"Scenario Actions"_s, options);
    chkScenarioActions->setObjectName(u"chkScenarioActions"_s);
    optionsLayout->addWidget(chkIncomeStartDate);
    optionsLayout->addWidget(chkScenarioActions);
    // The positions follow the order in which SSAddAxisButtons returns the buttons.
    const auto axes = SSAddAxisButtons(options, optionsLayout, u"btnAnnual"_s, u"btnAverage"_s);
    btnAges = axes[0];
    btnCalendarYear = axes[1];
    btnAnnual = axes[2];
    btnAverage = axes[3];
    optionsLayout->addStretch(1);
    FdpnlDisplayOptions->setWidget(options);
    FdpnlInstantSelect = CreateDockPanel(u"dpnlInstantSelect"_s, u"Instant Select Scenarios"_s);
    // Starts with the note alone. The check boxes come from RebuildInstantSelectBoxes, because the
    // types on offer are read from the quick select manager.
    FInstantSelectGroup = new QGroupBox(u"Default Comparison Scenarios"_s);
    FInstantSelectGroup->setObjectName(u"lgDefaultComparison"_s);
    auto* instantLayout = new QVBoxLayout(FInstantSelectGroup);
    auto* instantNote =
        new QLabel(u"Check the Quick Select types that will automatically get added to Scenarios to Compare"_s);
    instantNote->setWordWrap(true);
    instantLayout->addWidget(instantNote);
    FdpnlInstantSelect->setWidget(FInstantSelectGroup);

    tmrProgress = new QTimer(this);
    // Single shot: ProgressTimer starts it again after its own work, so a slow update cannot be
    // overtaken by the next tick, and leaving it unstarted ends the polling.
    tmrProgress->setSingleShot(true);
    tmrProgress->setInterval(25);
    connect(tmrProgress, &QTimer::timeout, this, [this] { ProgressTimer(); });
    tmrCompareHeight = new QTimer(this);
    // Each start sets the 50 milliseconds running anew, so a burst of changes to the compare list
    // leads to one change of height.
    tmrCompareHeight->setSingleShot(true);
    tmrCompareHeight->setInterval(50);
    connect(tmrCompareHeight, &QTimer::timeout, this, [this] {
        // An empty list keeps the height of one row, so the table does not shrink to its header.
        const int rows = std::clamp(FCompare->RowCount(), 1, SSMaxCompareScenarios);
        const int rowHeight = tvCompare->verticalHeader()->defaultSectionSize();
        const QScrollBar* bar = tvCompare->horizontalScrollBar();
        // With 3 rows of 30 pixels, a header of 25, a frame of 1 and no scroll bar this gives 25 +
        // 90 + 2 + 0 + 2 = 119 pixels.
        tvCompare->setFixedHeight(tvCompare->horizontalHeader()->height() + rows * rowHeight +
                                  2 * tvCompare->frameWidth() + (bar->isVisible() ? bar->height() : 0) + 2);
    });

    // A pick beyond the limit is refused before it changes the row.
    FScenarios->OnEdited = [this](int aRow, int) {
        if (FLoading)
            return;
        // The refused row did not change, so there is nothing to save or list. The flag is used up
        // here so that the next real edit goes through.
        if (FRefusedPick)
        {
            FRefusedPick = false;
            return;
        }
        ToggleScenario(aRow);
        FocusScenario(aRow);
    };
    // Only an untick counts. The guards also drop a call for a row that has left the list in the
    // meantime.
    FCompare->OnEdited = [this](int aRow, int) {
        if (FLoading || aRow < 0 || aRow >= FCompare->RowCount() || FCompare->At(aRow).Compare)
            return;
        // The compare row is translated to its row in the main list at once, because its own
        // position is about to disappear.
        const int row = RowOfIndex(FCompare->At(aRow).Index);
        // After the current event: the row goes while its editor closes.
        QTimer::singleShot(0, this, [this, row] {
            if (row >= 0)
                CheckScenario(row, false);
        });
    };
    // ShowFocusedScenario prefers the compare list whenever that has a current row. The compare
    // list must therefore lose its current row before a choice made here can be shown.
    connect(tvScenarios->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& aIndex) {
                if (!FLoading && aIndex.isValid())
                {
                    // This makes the other handler run with an invalid index, which it ignores, so
                    // the two handlers do not clear each other in a circle.
                    tvCompare->selectionModel()->clearCurrentIndex();
                    tvCompare->clearSelection();
                    ShowFocusedScenario();
                }
            });
    connect(tvCompare->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& aIndex) {
                if (!FLoading && aIndex.isValid())
                {
                    tvScenarios->selectionModel()->clearCurrentIndex();
                    tvScenarios->clearSelection();
                    ShowFocusedScenario();
                }
            });
    connect(btnClear, &QToolButton::clicked, this, [this] { ClearCompareList(); });
    connect(pmQuickSelect, &QMenu::aboutToShow, this, [this] { UpdateQuickSelectMenu(); });
    connect(chkIncomeStartDate, &QCheckBox::toggled, this, [this](bool aOn) {
        FShowIncomeStartDate = aOn;
        UpdateGridColumns();
    });
    connect(chkScenarioActions, &QCheckBox::toggled, this, [this](bool aOn) {
        FShowActions = aOn;
        UpdateGridColumns();
    });
    // Switching an exclusive pair toggles two buttons, the old one off and the new one on. Only
    // the "on" is acted upon, so the chart is redrawn once, after the axis member has its new
    // value.
    const auto axis = [this](QToolButton* aButton, auto aApply) {
        connect(aButton, &QToolButton::toggled, this, [this, aApply](bool aOn) {
            if (aOn && !FLoading)
            {
                aApply();
                UpdateChart(ActiveScenario());
            }
        });
    };
    axis(btnAges, [this] { FChartHorzAxis = batAges; });
    axis(btnCalendarYear, [this] { FChartHorzAxis = batCalendarYear; });
    axis(btnAnnual, [this] { FChartVertAxis = sslatAnnual; });
    axis(btnAverage, [this] { FChartVertAxis = sslatAverage; });
    connect(cbGroupBy, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            ApplyGrouping();
    });
    // Tracked as it changes so that WritePageSettings can store the tab last used.
    connect(tabChartGrid, &QTabWidget::currentChanged, this, [this](int aTab) { FActiveTab = aTab; });

    ReadPageSettings();
    // Marks the page as never calculated, so the first ActivatePage starts a run.
    FFlagCalcsChanged = true;
    // From here on a change of the axes, grouping or focus counts as the user's. UpdateGroupBy
    // below raises the flag again for itself and puts this value back.
    FLoading = false;
    UpdateGroupBy();
    UpdateGridColumns();
    UpdateControls();
}

// The settings include the current width of the list panel, so they are written while the child
// widgets still exist.
TfrmSSCalcScenarios::~TfrmSSCalcScenarios()
{
    tmrProgress->stop();
    WritePageSettings();
}

void TfrmSSCalcScenarios::ReadPageSettings()
{
    TMemIniFile* ini = GetConfig() ? GetConfig()->INIFile() : nullptr;
    FPanelWidth = NoPanelWidth;
    if (ini)
    {
        FShowIncomeStartDate = ini->ReadBool(SettingsSection, u"GrdIncomeStartDate"_s, true);
        FShowActions = ini->ReadBool(SettingsSection, u"GrdShortDescrip"_s, false);
        // A missing width and a stored 0 mean different things to showEvent, so the presence of
        // the value is tested instead of trusting a default.
        FPanelWidth = ini->ValueExists(SettingsSection, u"ScenarioPanelWidth"_s)
                          ? ini->ReadInteger(SettingsSection, u"ScenarioPanelWidth"_s, 0)
                          : NoPanelWidth;
        const int horz = ini->ReadInteger(SettingsSection, u"ChrtHorz"_s, 0);
        const int vert = ini->ReadInteger(SettingsSection, u"ChrtVert"_s, 0);
        // Any number other than the one for calendar years falls back on ages, so a damaged entry
        // cannot put an unknown axis into the member.
        FChartHorzAxis = horz == batCalendarYear ? batCalendarYear : batAges;
        FChartVertAxis = vert == sslatAnnual ? sslatAnnual : sslatAverage;
        // There are two tabs, the chart at 0 and the grid at 1; other numbers are pulled to the
        // nearer of them.
        FActiveTab = std::clamp(ini->ReadInteger(SettingsSection, u"ActiveTab"_s, 0), 0, 1);
        FInstantSelects.clear();
        // Entries that are not numbers, lie outside the known types or repeat an earlier one are
        // dropped. An absent list yields a single empty entry, which fails the conversion, and
        // nothing is selected.
        for (const QString& part : ini->ReadString(SettingsSection, u"InstantSelects"_s, QString()).split(u','))
        {
            bool ok = false;
            const int type = part.trimmed().toInt(&ok);
            if (ok && type >= qstEarliest && type <= qstClientSpouseFRA && !FInstantSelects.contains(type))
                FInstantSelects << type;
        }
    }
    chkIncomeStartDate->setChecked(FShowIncomeStartDate);
    chkScenarioActions->setChecked(FShowActions);
    (FChartHorzAxis == batAges ? btnAges : btnCalendarYear)->setChecked(true);
    (FChartVertAxis == sslatAnnual ? btnAnnual : btnAverage)->setChecked(true);
    tabChartGrid->setCurrentIndex(FActiveTab);
}

// The width is applied at the first showing only, when the page has a size to divide; later
// showings keep the splitter where the user left it. With nothing stored, a page of 1200 pixels
// gives max(350, 300) = 350 and one of 2000 gives 500. A stored 0 on 1200 pixels gives 480.
void TfrmSSCalcScenarios::showEvent(QShowEvent* aEvent)
{
    TfrmBaseSS::showEvent(aEvent);
    if (FWidthApplied)
        return;
    FWidthApplied = true;
    // None stored: a quarter of the page, at least 350 pixels; a stored
    // width below 1: 40 percent of the page.
    const int width = FPanelWidth == NoPanelWidth ? std::max(350, static_cast<int>(RoundHalfEven(this->width() / 4.0)))
                      : FPanelWidth >= 1          ? FPanelWidth
                                                  : static_cast<int>(RoundHalfEven(this->width() * 0.4));
    // The scenario side gets the rest, but at least 1 pixel, for the case that the list is as wide
    // as the page or wider.
    if (auto* splitter = findChild<QSplitter*>(u"splScenarios"_s))
        splitter->setSizes({width, std::max(1, this->width() - width)});
}

void TfrmSSCalcScenarios::WritePageSettings()
{
    TMemIniFile* ini = GetConfig() ? GetConfig()->INIFile() : nullptr;
    if (!ini)
        return;
    ini->WriteBool(SettingsSection, u"GrdIncomeStartDate"_s, FShowIncomeStartDate);
    ini->WriteBool(SettingsSection, u"GrdShortDescrip"_s, FShowActions);
    // Takes the panel's present width, not FPanelWidth, so that a drag of the splitter is
    // remembered.
    ini->WriteInteger(SettingsSection, u"ScenarioPanelWidth"_s, FListPanel->width());
    ini->WriteInteger(SettingsSection, u"ChrtHorz"_s, FChartHorzAxis);
    ini->WriteInteger(SettingsSection, u"ChrtVert"_s, FChartVertAxis);
    ini->WriteInteger(SettingsSection, u"ActiveTab"_s, FActiveTab);
    QStringList types;
    for (int type : FInstantSelects)
        types << QString::number(type);
    ini->WriteString(SettingsSection, u"InstantSelects"_s, types.join(u','));
}

bool TfrmSSCalcScenarios::GetPageEnabled()
{
    return !FData->GetHasErrors({});
}

// Use this in place of reading FActiveScenario wherever a run may have ended since, because the
// member can outlive the scenario it points to. Though const, it drops such a pointer from the
// member.
TSSScenario* TfrmSSCalcScenarios::ActiveScenario() const
{
    // A stop of the calculations (the window's, when the inputs change)
    // empties the generated list: its scenarios are shown no more.
    if (FActiveScenario && FCalcs->GeneratedScenarios().IndexOf(FActiveScenario) < 0)
        FActiveScenario = nullptr;
    return FActiveScenario;
}

bool TfrmSSCalcScenarios::Running() const
{
    return FCalcs->Calculating();
}

QChart* TfrmSSCalcScenarios::Chart() const
{
    return FChartView->chart();
}

QString TfrmSSCalcScenarios::ErrorText() const
{
    // Asks whether the box would be visible with the page shown, so the text can also be read
    // while the page is in the background. The cast is needed because Qt takes a pointer to a
    // non-const widget.
    return lgErrors->isVisibleTo(const_cast<TfrmSSCalcScenarios*>(this)) ? lblErrors->text() : QString();
}

// The display options are locked during a run because they act on the lists and the chart, which
// are empty until it ends.
void TfrmSSCalcScenarios::ShowProgress(bool aShow)
{
    FProgressView->setVisible(aShow);
    if (auto* splitter = findChild<QSplitter*>(u"splScenarios"_s))
        splitter->setVisible(!aShow);
    FdpnlDisplayOptions->setEnabled(!aShow);
}

// Whether a run was under way is noted before anything is stopped, as the stops below wipe out
// both signs of it. An active timer counts too: a run may have finished while its results still
// wait to be fetched.
void TfrmSSCalcScenarios::FlagCalcChanged()
{
    FFlagCalcsChanged = true;
    // A run of the old inputs is stopped (it waits for the generation task
    // and takes back the scenario tasks); the next run starts when the page
    // is next activated.
    const bool wasRunning = tmrProgress->isActive() || FCalcs->Calculating();
    if (FCalcs->Calculating())
        FCalcs->StopCalculations();
    // Without this the next tick would find nothing calculating and load the stopped run as if it
    // were complete.
    tmrProgress->stop();
    ShowProgress(false);
    // Typing while the page shows its run: the new inputs get a run of
    // their own at once.
    if (wasRunning && isVisible())
        ActivatePage();
}

// A run starts only when none is going, the inputs have changed since the last finished load, and
// the data has no errors. The changed flag is not cleared here but at the end of LoadScenarios, so
// a run that is broken off remains due.
void TfrmSSCalcScenarios::ActivatePage()
{
    if (!FCalcs->Calculating() && FFlagCalcsChanged && !FData->GetHasErrors({}))
    {
        // Rows and the active pointer refer to the generated list, so they are dropped before
        // Calculate replaces its content.
        FActiveScenario = nullptr;
        FScenarios->Clear();
        FCompare->Clear();
        UpdateMonthGrid(nullptr);
        UpdateChart(nullptr);
        FCalcs->Calculate();
        lblProgress->setText(u"Generating scenarios..."_s);
        ShowProgress(true);
        pbProgress->setRange(0, 0);   // marquee
        pbProgress->setValue(0);
        tmrProgress->start();
    }
    UpdateInstantSelectItems();
}

// During a run the rows are empty or belong to nothing yet, so there is no selection to save.
void TfrmSSCalcScenarios::DeactivatePage()
{
    if (!FCalcs->Calculating())
        SaveSelection();
}

// Runs on the timer, so the window stays usable while the run goes on elsewhere. The tick that
// finds the run over hands over to DoneCalculating and does not start the timer again.
void TfrmSSCalcScenarios::ProgressTimer()
{
    if (!FCalcs->Calculating())
    {
        DoneCalculating();
        return;
    }
    if (FCalcs->CalcState() == csGenerating)
        lblProgress->setText(
            u"Generating %1 Scenarios..."_s.arg(FormatFloat(u",0"_s, FCalcs->GeneratedScenarios().Count())));
    else
    {
        // Leaves the marquee of the generating phase: the number of scenarios is now settled and a
        // percentage can be shown.
        pbProgress->setRange(0, 100);
        lblProgress->setText(
            u"Calculating %1 Scenarios..."_s.arg(FormatFloat(u",0"_s, FCalcs->GeneratedScenarios().Count())));
        pbProgress->setValue(FCalcs->GeneratedScenariosAsync().CalculatingPercent());
    }
    tmrProgress->start();
}

void TfrmSSCalcScenarios::DoneCalculating()
{
    tmrProgress->stop();
    LoadScenarios();
    {
        // The buttons are brought in line with the axis members without their handlers redrawing
        // the chart, which LoadScenarios has just drawn.
        const QScopedValueRollback<bool> loading(FLoading, true);
        (FChartHorzAxis == batAges ? btnAges : btnCalendarYear)->setChecked(true);
        (FChartVertAxis == sslatAnnual ? btnAnnual : btnAverage)->setChecked(true);
    }
    // UpdateChart takes the axis title from the same function, so the button and the chart name
    // the axis alike.
    btnAges->setText(GetBottomAxisCaption(batAges));
    ShowProgress(false);
}

// Copies what the lists show out of the scenario. The row is a snapshot: a later change to the
// scenario's identity or name has to be carried over, as AssignIDs and SaveSelection do.
void TfrmSSCalcScenarios::FillScenarioRow(TSSScenarioRow& aRow, TSSScenario& aScenario, int aIndex) const
{
    aRow.ID = aScenario.ID() >= 0 ? aScenario.ID() : -1;
    aRow.Index = aIndex;
    // Having an identity and being picked are the same thing here, so scenarios that already carry
    // one arrive ticked.
    aRow.Compare = aScenario.ID() >= 0;
    aRow.Description = aScenario.TagName();
    aRow.ClientActions = TSSDescriptionShort::GetActionsDescription(aScenario.Client().Actions());
    aRow.SpouseActions =
        aScenario.HasSpouse() ? TSSDescriptionShort::GetActionsDescription(aScenario.Spouse().Actions()) : QString();
    aRow.LifetimeIncome = aScenario.LifetimeIncome();
    aRow.TimeValue = FData->CalcAnalysis() == sscaNone ? 0 : aScenario.TimeValueOfMoney();
    aRow.IncomeStartDate = aScenario.IncomeStartDate();
    aRow.ClientAge = WholeYears(aScenario.Client().IncomeStartAge());
    // Without a spouse the age is 0, and the spouse scenario is not read.
    aRow.SpouseAge = FData->IncludeSpouse() ? WholeYears(aScenario.Spouse().IncomeStartAge()) : 0;
    aRow.Strategy = aScenario.Category();
}

// Turns a finished run into the page's content, with FLoading raised throughout. The handlers are
// therefore quiet, and the steps they would take, such as showing the focused scenario, are called
// by name.
void TfrmSSCalcScenarios::LoadScenarios()
{
    const QScopedValueRollback<bool> loading(FLoading, true);
    // This way out leaves FFlagCalcsChanged set, so the next activation can start another run, for
    // instance after the inputs were narrowed.
    if (FCalcs->RanOutOfMemory())
    {
        lblErrors->setText(u"Ran out of memory, try generating fewer scenarios."_s);
        lgErrors->show();
        FScenarios->Clear();
        FCompare->Clear();
        FActiveScenario = nullptr;
        DisplayScenario(nullptr);
        return;
    }
    const int before = FScenarios->RowCount();
    // The rows copy identity, name and time value, so these updates have to come before the rows
    // are filled.
    FCalcs->UpdateQuickSelectScenarios();
    FCalcs->SaveGeneratedScenarios();
    FCalcs->UpdateScenarioAnalysis();
    FCompare->Clear();
    TSSGenScenarios& generated = FCalcs->GeneratedScenarios();
    std::vector<TSSScenarioRow> rows(static_cast<std::size_t>(generated.Count()));
    for (int i = 0; i < generated.Count(); ++i)
        FillScenarioRow(rows[static_cast<std::size_t>(i)], *generated.Items(i), i);
    // Highest lifetime income first.
    std::stable_sort(rows.begin(), rows.end(), [](const TSSScenarioRow& a, const TSSScenarioRow& b) {
        // Equal incomes keep the order in which they were generated, because the sort is stable.
        // The comparison must stay strict: with >= two equal rows would each come before the
        // other, which the sort does not allow.
        return a.LifetimeIncome > b.LifetimeIncome;
    });
    FScenarios->Reset(std::move(rows));
    // Enters the scenarios that arrived with an identity, in list order, before the instant
    // selects take the places that are left.
    for (int r = 0; r < FScenarios->RowCount(); ++r)
        if (FScenarios->At(r).Compare)
            AddToCompareList(r);
    ShowFocusedScenario();
    // Adds the user's standing choices until the compare list is full. Earlier types in the list
    // win the remaining places.
    for (int type : FInstantSelects)
    {
        if (FCompare->RowCount() >= SSMaxCompareScenarios)
            break;
        const TSSQuickSelectBase* picker =
            FCalcs->QuickSelectManager().GetQuickSelectByType(static_cast<TSSQuickSelectType>(type));
        // A picker's Tag is the position of its scenario in the generated list; a negative one
        // means that it found none.
        const int row = picker && picker->Tag() >= 0 ? RowOfIndex(picker->Tag()) : -1;
        // Two types can name the same scenario, for example when the latest start also pays the
        // most; the second one then adds nothing.
        if (row < 0 || FScenarios->At(row).Compare)
            continue;
        // The tick is set first, because ToggleScenario acts on the value it finds in the row.
        FScenarios->UpdateRow(row, [](TSSScenarioRow& r) { r.Compare = true; });
        ToggleScenario(row);
    }
    if (FScenarios->RowCount() != before || !tvScenarios->currentIndex().isValid())
        FocusScenario(0);
    btnQuickSelect->setEnabled(FScenarios->RowCount() > 0);
    // Counted before ApplyGrouping adds its group rows, so the total holds scenarios alone.
    lgScenarios->setTitle(
        u"Scenarios Available For Selection (%1 Total)"_s.arg(FormatFloat(u",0"_s, FScenarios->RowCount())));
    DoSavedScenariosChanged();
    // Must come before UpdateControls, which reports an empty result only once this flag is down.
    FFlagCalcsChanged = false;
    UpdateControls();
    // Comes after UpdateControls, which may have refilled the group choice that is read here.
    ApplyGrouping();
    QueueCompareHeight();
    UpdateGridColumns();
}

// Row numbers change with sorting and grouping, so a scenario's row is looked up when needed and
// not kept. A negative result means it is not listed.
int TfrmSSCalcScenarios::RowOfIndex(int aIndex) const
{
    return FScenarios->FindRow([aIndex](const TSSScenarioRow& r) { return r.Index == aIndex; });
}

int TfrmSSCalcScenarios::CheckedCount() const
{
    return static_cast<int>(std::count_if(FScenarios->Rows().begin(), FScenarios->Rows().end(),
                                          [](const TSSScenarioRow& r) { return r.Compare; }));
}

// Sets a tick from code with the same effect as a click. The result is false only when the limit
// refuses the pick; a bad row, a group row or a tick already in the wanted state counts as done
// and gives true.
bool TfrmSSCalcScenarios::CheckScenario(int aRow, bool aChecked)
{
    if (aRow < 0 || aRow >= FScenarios->RowCount() || FScenarios->At(aRow).Group ||
        FScenarios->At(aRow).Compare == aChecked)
        return true;
    if (aChecked && CheckedCount() >= SSMaxCompareScenarios)
    {
        WarnPickLimit();
        return false;
    }
    {
        // The edit handler stays out of it while the flag is up, so ToggleScenario runs once, from
        // the call below.
        const QScopedValueRollback<bool> loading(FLoading, true);
        FScenarios->UpdateRow(aRow, [aChecked](TSSScenarioRow& r) { r.Compare = aChecked; });
    }
    ToggleScenario(aRow);
    return true;
}

void TfrmSSCalcScenarios::WarnPickLimit()
{
    MessageDlg(u"Only "_s + QString::number(SSMaxCompareScenarios) + u" scenarios can be selected for comparison."_s,
               mtWarning, TMsgDlgButtons(mbOK));
}

// Runs after each change of the picks. FDataChanged stays set until SaveClient clears it.
void TfrmSSCalcScenarios::SelectionChanged()
{
    FDataChanged = true;
    UpdateControls();
    SaveSelection();
}

// Expects the row's Compare to hold its new value already and brings everything else in line with
// it: identities, stored scenarios, compare list and controls.
void TfrmSSCalcScenarios::ToggleScenario(int aRow)
{
    if (aRow < 0 || aRow >= FScenarios->RowCount())
        return;
    // The pick is saved first: it has its identity when it is listed.
    SelectionChanged();
    if (FScenarios->At(aRow).Compare)
    {
        AddToCompareList(aRow);
        // SelectionChanged updated the controls before the row was added, so the title would count
        // one scenario too few without this second call.
        UpdateControls();
    }
    else
        RemoveFromCompareList(FScenarios->At(aRow).Index);
    QueueCompareHeight();
}

// Does nothing for a scenario already listed, recognised by its Index. The Index must be valid, as
// it is used on the generated list unchecked.
void TfrmSSCalcScenarios::AddToCompareList(int aRow)
{
    const TSSScenarioRow& row = FScenarios->At(aRow);
    if (FCompare->FindRow([&](const TSSScenarioRow& r) { return r.Index == row.Index; }) >= 0)
        return;
    TSSScenarioRow copy = row;
    // Name and identity are taken from the scenario itself, since both may have been assigned
    // after the row was made. Without an identity the copy would appear unticked, which is why the
    // pick is saved before it is added.
    TSSScenario* scenario = FCalcs->GeneratedScenarios().Items(row.Index);
    copy.Description = scenario->TagName();
    copy.ID = scenario->ID() >= 0 ? scenario->ID() : -1;
    copy.Compare = scenario->ID() >= 0;
    FCompare->Append(copy);
}

void TfrmSSCalcScenarios::RemoveFromCompareList(int aIndex)
{
    const int row = FCompare->FindRow([aIndex](const TSSScenarioRow& r) { return r.Index == aIndex; });
    if (row < 0)
        return;
    // The selection goes first, so that it does not refer to a row that is being removed.
    tvCompare->clearSelection();
    FCompare->Remove(row);
    UpdateControls();
    QueueCompareHeight();
}

// Makes identities follow the ticks: a ticked scenario without one gets a new number, an unticked
// one loses its own. aChanged reports whether a scenario was touched, which SaveSelection uses to
// decide whether others must be told.
void TfrmSSCalcScenarios::AssignIDs(bool& aChanged)
{
    aChanged = false;
    TSSGenScenarios& generated = FCalcs->GeneratedScenarios();
    for (int r = 0; r < FScenarios->RowCount(); ++r)
    {
        const TSSScenarioRow& row = FScenarios->At(r);
        // Passes over rows that stand for no generated scenario.
        if (row.Index < 0 || row.Index >= generated.Count())
            continue;
        TSSScenario* scenario = generated.Items(row.Index);
        if (row.Compare)
        {
            // An identity once given is kept, so stored scenarios are still recognised after
            // further picks.
            if (row.ID >= 0)
                continue;
            // Starting from 0 makes the first number 1, even when the scenarios all carry -1. With
            // 3 as the highest among the generated and 5 among the stored ones, the result is 6.
            int id = 0;
            if (FNextSaveID)
                id = FNextSaveID();
            else
            {
                // One more than any identity in use, generated or stored.
                for (int i = 0; i < generated.Count(); ++i)
                    id = std::max(id, generated.Items(i)->ID());
                for (int i = 0; i < FCalcs->SavedScenarios1().Count(); ++i)
                    id = std::max(id, FCalcs->SavedScenarios1().Items(i)->ID());
                ++id;
            }
            // Set at once, so the search for the highest number sees it when the next ticked row
            // in this same pass needs one.
            scenario->SetID(id);
            FScenarios->UpdateRow(r, [id](TSSScenarioRow& x) { x.ID = id; });
            aChanged = true;
        }
        else
        {
            if (scenario->ID() != -1)
            {
                scenario->SetID(-1);
                // A name containing "Scenario" is cleared along with the identity; any other name
                // stays with the scenario and is there if it is picked again.
                if (scenario->TagName().contains(u"Scenario"_s))
                    scenario->SetTagName(QString());
                aChanged = true;
            }
            // The row is corrected apart from the scenario, because the two can differ, for
            // instance when the scenario lost its identity elsewhere.
            if (row.ID != -1)
                FScenarios->UpdateRow(r, [](TSSScenarioRow& x) { x.ID = -1; });
        }
    }
    // The compare rows show the identities and names as they now are.
    for (int c = 0; c < FCompare->RowCount(); ++c)
    {
        const int index = FCompare->At(c).Index;
        if (index < 0 || index >= generated.Count())
            continue;
        const TSSScenario* scenario = generated.Items(index);
        FCompare->UpdateRow(c, [scenario](TSSScenarioRow& x) {
            x.ID = scenario->ID() >= 0 ? scenario->ID() : -1;
            x.Compare = scenario->ID() >= 0;
        });
    }
}

// The order matters: identities are assigned, then the generated scenarios are stored, and then
// the names are read back from the stored ones, which are found by those identities.
void TfrmSSCalcScenarios::SaveSelection()
{
    bool changed = false;
    AssignIDs(changed);
    FCalcs->SaveGeneratedScenarios();
    // The stored scenarios got their names: the compare list shows them.
    TSSGenScenarios& generated = FCalcs->GeneratedScenarios();
    for (int c = 0; c < FCompare->RowCount(); ++c)
    {
        const int index = FCompare->At(c).Index;
        // Stays null for a row without a generated scenario or without a stored counterpart; its
        // description is then left alone.
        const TSSScenario* saved = index >= 0 && index < generated.Count()
                                       ? FCalcs->SavedScenarios1().ByID(generated.Items(index)->ID())
                                       : nullptr;
        if (saved)
            FCompare->UpdateRow(c, [saved](TSSScenarioRow& x) { x.Description = saved->TagName(); });
    }
    if (changed)
        DoSavedScenariosChanged();
}

// Clears all the ticks first and saves once afterwards. Going through CheckScenario would save
// again for each row. AssignIDs, called within that save, then takes the identities back.
void TfrmSSCalcScenarios::ClearCompareList()
{
    {
        const QScopedValueRollback<bool> loading(FLoading, true);
        for (int r = 0; r < FScenarios->RowCount(); ++r)
            if (FScenarios->At(r).Compare)
                FScenarios->UpdateRow(r, [](TSSScenarioRow& x) { x.Compare = false; });
        FCompare->Clear();
    }
    SelectionChanged();
    QueueCompareHeight();
}

// Takes the same path as a tick in the list, limit included. A type whose picker found no scenario
// does nothing.
void TfrmSSCalcScenarios::QuickSelect(int aType, bool aChecked)
{
    const TSSQuickSelectBase* picker =
        FCalcs->QuickSelectManager().GetQuickSelectByType(static_cast<TSSQuickSelectType>(aType));
    const int row = picker && picker->Tag() >= 0 ? RowOfIndex(picker->Tag()) : -1;
    if (row >= 0)
        CheckScenario(row, aChecked);
}

// Builds the menu anew at each opening, and also while it is open when the picks change, so checks
// and enabled states always match the rows.
void TfrmSSCalcScenarios::UpdateQuickSelectMenu()
{
    pmQuickSelect->clear();
    const int checked = CheckedCount();
    auto* caption = new QLabel(u"%1 Scenarios Selected"_s.arg(checked));
    caption->setObjectName(u"lblQuickSelectCaption"_s);
    caption->setContentsMargins(8, 4, 8, 4);
    auto* captionAction = new QWidgetAction(pmQuickSelect);
    // The action takes over the label, so clearing the menu removes both.
    captionAction->setDefaultWidget(caption);
    pmQuickSelect->addAction(captionAction);
    for (const TQuickButton& b : QuickButtons)
    {
        if (!QuickShown(b.Shown, *FData))
            continue;
        const TSSQuickSelectBase* picker = FCalcs->QuickSelectManager().GetQuickSelectByType(b.Type);
        const int row = picker && picker->Tag() >= 0 ? RowOfIndex(picker->Tag()) : -1;
        // An entry is checked whenever its scenario is ticked, no matter how it was picked, so
        // several entries can be checked for one scenario.
        const bool down = row >= 0 && FScenarios->At(row).Compare;
        QAction* action = pmQuickSelect->addAction(QString::fromLatin1(b.Caption).replace(u"&&"_s, u"&&"_s));
        action->setObjectName(u"btnQuick%1"_s.arg(static_cast<int>(b.Type)));
        action->setCheckable(true);
        action->setChecked(down);
        const bool fra = b.Type == qstClientFRA || b.Type == qstClientSpouseFRA;
        // A checked entry stays enabled even when the list is full, as it is a way to free a
        // place. The others need scenarios and a free place, and the two FRA entries also need a
        // scenario that matches.
        action->setEnabled(down ||
                           (FScenarios->RowCount() > 0 && checked < SSMaxCompareScenarios && (!fra || row >= 0)));
        const int type = b.Type;
        connect(action, &QAction::triggered, this, [this, type](bool aOn) { QuickSelect(type, aOn); });
        if (b.SeparatorAfter)
            pmQuickSelect->addSeparator();
    }
    pmQuickSelect->addSeparator();
    QAction* clearAll = pmQuickSelect->addAction(u"Clear All"_s);
    clearAll->setObjectName(u"btnClearAll"_s);
    clearAll->setEnabled(FCompare->RowCount() > 0);
    connect(clearAll, &QAction::triggered, this, [this] { ClearCompareList(); });
}

// A row outside the list leaves the focus where it is and just shows it again.
void TfrmSSCalcScenarios::FocusScenario(int aRow, bool aCompareList)
{
    QTableView* view = aCompareList ? tvCompare : tvScenarios;
    const QAbstractItemModel* model = view->model();
    if (aRow < 0 || aRow >= model->rowCount())
    {
        ShowFocusedScenario();
        return;
    }
    // Column 2 is the first column on display, the two before it being hidden.
    view->setCurrentIndex(model->index(aRow, 2));
    // Called directly because the handler for a changed row is silent during loading and when the
    // row was already current.
    ShowFocusedScenario();
}

// Decides which scenario the right side shows: the current row of the compare list if there is
// one, else that of the main list. With no current row it takes the first one, and with no rows it
// empties the display.
void TfrmSSCalcScenarios::ShowFocusedScenario()
{
    const bool compare = tvCompare->currentIndex().isValid();
    QTableView* view = compare ? tvCompare : tvScenarios;
    const auto* model = compare ? FCompare : FScenarios;
    if (!view->currentIndex().isValid())
    {
        if (model->RowCount() == 0)
        {
            DisplayScenario(nullptr);
            return;
        }
        // Without the flag, setting the current row would come back into this method through the
        // handler.
        const QScopedValueRollback<bool> loading(FLoading, true);
        view->setCurrentIndex(model->index(0, 2));
    }
    if (model->At(view->currentIndex().row()).Group)
        return;   // a group row: the scenario shown stays
    const int index = model->At(view->currentIndex().row()).Index;
    TSSGenScenarios& generated = FCalcs->GeneratedScenarios();
    // A row whose Index no longer fits the generated list shows an empty display instead of
    // reading past the end.
    DisplayScenario(index >= 0 && index < generated.Count() ? generated.Items(index) : nullptr);
}

// Remembers the scenario and refreshes the description, grid and chart together; null empties
// them. The month records have to be made before the grid and the chart read them.
void TfrmSSCalcScenarios::DisplayScenario(TSSScenario* aScenario)
{
    FActiveScenario = aScenario;
    if (aScenario)
    {
        // A scenario of the run keeps its summary only: the month record
        // is made for the one the agent looks at.
        if (aScenario->SummaryOnly())
            aScenario->CalculateRecords();
        const QString tag = aScenario->TagName();
        // An unnamed scenario is titled with its short description, so the heading is not left
        // blank.
        lgDescription->setTitle(tag.isEmpty() ? aScenario->GetDescription(ssdtShort) : tag);
        lblDescription->setText(aScenario->GetDescription(ssdtCSSeparate));
    }
    else
    {
        lgDescription->setTitle(u"Scenario Description"_s);
        lblDescription->clear();
    }
    UpdateMonthGrid(aScenario);
    UpdateChart(aScenario);
}

void TfrmSSCalcScenarios::UpdateMonthGrid(const TSSScenario* aScenario)
{
    // The person columns carry the first names when there is a spouse.
    const bool spouse = aScenario && aScenario->HasSpouse();
    const QString clientPrefix = spouse ? FData->Client().FirstName() + u' ' : QString();
    const QString spousePrefix = spouse ? FData->Spouse().FirstName() + u' ' : QString();
    // Captions are fixed when the columns are made, so the model is rebuilt only when the names in
    // them change. Moving from one scenario to the next normally just replaces the rows.
    const QString key = clientPrefix + u'|' + spousePrefix;
    if (!FMonths || key != FMonthCaptions)
    {
        auto* months = new TColumnModel<TSSMonthRow>(
            {Column<TSSMonthRow>(u"Date"_s, [](const TSSMonthRow& r) { return FormatDateTime(u"mmm yyyy"_s, r.Date); }),
             Column<TSSMonthRow>(clientPrefix + u"Age"_s, [](const TSSMonthRow& r) { return r.ClientAge; }),
             Column<TSSMonthRow>(clientPrefix + u"Monthly Income"_s,
                                 [](const TSSMonthRow& r) {
                                     return r.HasClient ? FormatFloat(MoneyPicture, r.ClientIncome) : QString();
                                 }),
             Column<TSSMonthRow>(spousePrefix + u"Age"_s, [](const TSSMonthRow& r) { return r.SpouseAge; }),
             Column<TSSMonthRow>(spousePrefix + u"Monthly Income"_s,
                                 [](const TSSMonthRow& r) {
                                     return r.HasSpouse ? FormatFloat(MoneyPicture, r.SpouseIncome) : QString();
                                 })},
            this);
        // The view gets the new model before the old one is deleted, so it does not hold a pointer
        // to a deleted model in between.
        tvMonths->setModel(months);
        delete FMonths;
        FMonths = months;
        FMonthCaptions = key;
    }
    std::vector<TSSMonthRow> rows = SSScenarioMonthRows(aScenario);
    // The totals are added up here because the rows are handed over to the model just after and
    // are no longer available.
    double client = 0;
    double spouseTotal = 0;
    for (const TSSMonthRow& r : rows)
    {
        client += r.ClientIncome;
        spouseTotal += r.SpouseIncome;
    }
    FMonths->Reset(std::move(rows));
    // Columns 3 and 4 are the spouse's age and income. They are set on each call, as a newly made
    // model starts with them visible.
    tvMonths->setColumnHidden(3, !spouse);
    tvMonths->setColumnHidden(4, !spouse);
    tvMonths->resizeColumnsToContents();
    lblMonthTotals->setText(!aScenario ? QString()
                            : spouse ? u"%1%2    %3%4"_s.arg(clientPrefix, FormatFloat(u"$,0"_s, client), spousePrefix,
                                                             FormatFloat(u"$,0"_s, spouseTotal))
                                     : FormatFloat(u"$,0"_s, client));
}

// Draws the chart from nothing each time: the old series and labels go, then the bars, colours,
// axes and titles are set. Null leaves an empty chart without a legend.
void TfrmSSCalcScenarios::UpdateChart(const TSSScenario* aScenario)
{
    QChart* chart = FChartView->chart();
    // Qt deletes the removed series together with their bar sets, so no pointer to them may be
    // kept between calls.
    chart->removeAllSeries();
    // The category axis does not take a label it already has, so labels left from the last
    // scenario would get in the way of the new ones.
    for (const QString& label : FBottomAxis->categoriesLabels())
        FBottomAxis->remove(label);
    if (!aScenario)
    {
        chart->legend()->hide();
        return;
    }
    const std::vector<TSSYearBar> bars = SSScenarioYearBars(*aScenario, FChartVertAxis, FChartHorzAxis);
    auto* series = new QStackedBarSeries;
    series->setObjectName(u"srsScenarioIncome"_s);
    series->setBarWidth(0.6);
    auto* client = new QBarSet(FData->Client().FirstName());
    client->setObjectName(u"bsClient"_s);
    QBarSet* spouse = nullptr;
    if (aScenario->HasSpouse())
    {
        spouse = new QBarSet(FData->Spouse().FirstName());
        spouse->setObjectName(u"bsSpouse"_s);
    }
    QStringList labels;
    double high = 0;
    for (const TSSYearBar& bar : bars)
    {
        labels << bar.Label;
        *client << bar.Client;
        if (spouse)
            *spouse << bar.Spouse;
        // The bars are stacked, so the axis has to fit the sum of both persons, not the larger of
        // the two.
        high = std::max(high, bar.Client + bar.Spouse);
    }
    // Supplies colours when no chart configuration is set; it lives on the stack because the
    // colours are read within this call.
    const TGapChartConfig fallback(nullptr);
    const TGapChartConfig& colors = FChartConfig ? *FChartConfig : fallback;
    client->setColor(TColorToQColor(static_cast<unsigned>(colors.ClientPension())));
    client->setBorderColor(client->color());
    series->append(client);
    if (spouse)
    {
        spouse->setColor(TColorToQColor(static_cast<unsigned>(colors.SpousePension())));
        spouse->setBorderColor(spouse->color());
        series->append(spouse);
    }
    // The series has to belong to the chart before axes can be attached to it further down.
    chart->addSeries(series);
    // A bar stands at its index; every label where they fit side by side,
    // else every n-th.
    const int step = std::max(1, (static_cast<int>(labels.size()) + 9) / 10);
    // At most ten labels are shown. With 10 bars the step is (10 + 9) / 10 = 1 and each has its
    // label; with 34 it is 4, which labels bars 0, 4 and so on up to 32, nine in all.
    for (int i = 0; i < labels.size(); i += step)
        FBottomAxis->append(labels.at(i), i);
    FBottomAxis->setStartValue(-0.5);
    // Bars are centred on whole numbers, so half a unit on either side keeps the outer ones from
    // being cut: 5 bars need -0.5 to 4.5.
    FBottomAxis->setRange(-0.5, labels.size() - 0.5);
    series->attachAxis(FBottomAxis);
    series->attachAxis(FLeftAxis);
    // Leaves 5 percent of room above the tallest bar, 105,000 for a high of 100,000. Without
    // income the axis runs to 1, as a range from 0 to 0 has no height.
    FLeftAxis->setRange(0, high > 0 ? high * 1.05 : 1);
    FLeftAxis->applyNiceNumbers();
    FLeftAxis->setLabelFormat(QLatin1String(MoneyAxisLabelFormat));
    FLeftAxis->setTitleText(FChartVertAxis == sslatAnnual ? u"Annual Income"_s : u"Average Monthly Income"_s);
    FBottomAxis->setTitleText(GetBottomAxisCaption(FChartHorzAxis));
    // With a single person there is nothing to tell apart, so the legend appears for two bar sets
    // only.
    chart->legend()->setVisible(series->count() > 1);
    chart->legend()->setAlignment(Qt::AlignBottom);
    TChartConfig::ConfigMarks(chart, true);
}

// Paints a report picture with the chart that is on the screen, so that chart is borrowed: it is
// loaded with the requested scenario, painted in print colours and then given back. The axes are
// those currently chosen on the page.
bool TfrmSSCalcScenarios::GetGraphic(const QString& aImageName, QRect aRect, const TSSScenarios& aScenarios, int aIndex,
                                     QImage& aGraphic)
{
    // The result false says that the name belongs to none of this page's pictures.
    if (aImageName.compare(u"dbimgSSScenario"_s, Qt::CaseInsensitive) != 0)
        return false;
    // An index outside the list gives a picture of the empty chart, and the result is still true.
    TSSScenario* scenario = aIndex >= 0 && aIndex < aScenarios.Count() ? aScenarios.Items(aIndex) : nullptr;
    if (scenario && scenario->SummaryOnly())
        scenario->CalculateRecords();
    QChart* chart = FChartView->chart();
    UpdateChart(scenario);
    TChartConfig::ConfigureChartColors(cctPrinting, chart);
    PaintChartToGraphic(chart, aRect, aGraphic, false, PrintPictureScale);
    // The display colours must be put back after painting, or the screen would keep those meant
    // for paper.
    TChartConfig::ConfigureChartColors(cctDisplay, chart);
    // The screen shows the focused scenario again once the layout settles.
    UpdateChart(ActiveScenario());
    return true;
}

void TfrmSSCalcScenarios::SkinChanged()
{
    TChartConfig::ConfigureChartColors(cctDisplay, FChartView->chart());
}

// Applies the display options, the analysis and the presence of a spouse to both lists. It has to
// run again after any of these changes, since the views do not follow them by themselves.
void TfrmSSCalcScenarios::UpdateGridColumns()
{
    const TSSCompareIncomeMethod analysis = FData->CalcAnalysis();
    for (QTableView* view : {tvScenarios, tvCompare})
    {
        const QAbstractItemModel* model = view->model();
        const auto show = [&](const QString& aCaption, bool aVisible) {
            const int column = ColumnOf(model, aCaption);
            // A caption one of the lists lacks is passed over, such as "Client Age" in the compare
            // list.
            if (column >= 0)
                view->setColumnHidden(column, !aVisible);
        };
        show(u"ID"_s, false);
        show(u"Index"_s, false);
        show(u"Time Value of Money"_s, analysis == sscaTimeValueMoney);
        show(u"Lump Sum Investment"_s, analysis == sscaLumpSumInvestment);
        show(u"Client Actions"_s, FShowActions);
        show(u"Spouse Actions"_s, FShowActions && FData->IncludeSpouse());
        show(u"Income Start Date"_s, FShowIncomeStartDate);
        show(u"Client Age"_s, false);
        show(u"Spouse Age"_s, false);
        show(u"Strategy"_s, false);
        view->resizeColumnsToContents();
    }
}

// Refills the choice and restores it by its number, not its position. If the spouse is gone, a
// choice of "Spouse Age" falls back to "None". The flag keeps the refill from regrouping the list.
void TfrmSSCalcScenarios::UpdateGroupBy()
{
    const QScopedValueRollback<bool> loading(FLoading, true);
    // An empty box yields 0 here, which is "None", so the first call needs no special case.
    const int chosen = cbGroupBy->currentData().toInt();
    cbGroupBy->clear();
    cbGroupBy->addItem(u"None"_s, 0);
    cbGroupBy->addItem(u"Client Age"_s, 1);
    if (FData->IncludeSpouse())
        cbGroupBy->addItem(u"Spouse Age"_s, 2);
    const int at = cbGroupBy->findData(chosen);
    cbGroupBy->setCurrentIndex(at >= 0 ? at : 0);
}

void TfrmSSCalcScenarios::ApplyGrouping()
{
    // The scenarios of one age follow the group row of that age, highest
    // lifetime income first; all groups start collapsed.
    const int group = cbGroupBy->currentData().toInt();
    // The group rows of an earlier grouping are dropped first, so grouping again cannot double
    // them.
    std::vector<TSSScenarioRow> scenarios;
    for (const TSSScenarioRow& r : FScenarios->Rows())
        if (!r.Group)
            scenarios.push_back(r);
    // With no grouping the key is 0 for each scenario, and the sort below goes by income alone.
    const auto key = [group](const TSSScenarioRow& r) {
        return group == 1 ? r.ClientAge : group == 2 ? r.SpouseAge : 0;
    };
    std::stable_sort(scenarios.begin(), scenarios.end(), [&](const TSSScenarioRow& a, const TSSScenarioRow& b) {
        if (key(a) != key(b))
            return key(a) < key(b);
        return a.LifetimeIncome > b.LifetimeIncome;
    });
    std::vector<TSSScenarioRow> rows;
    for (std::size_t i = 0; i < scenarios.size(); ++i)
    {
        // A header goes in wherever the age differs from the row before. Ages 62, 62 and 65 give a
        // header with count 2, two rows, a header with count 1 and one row.
        if (group != 0 && (i == 0 || key(scenarios[i]) != key(scenarios[i - 1])))
        {
            TSSScenarioRow header;
            header.Group = true;
            header.Description =
                (group == 1 ? u"Client Age: "_s : u"Spouse Age: "_s) + QString::number(key(scenarios[i]));
            // Both limits start from a real income of the group, since starting from 0 would make
            // 0 the low end of each range.
            header.GroupLow = header.GroupHigh = scenarios[i].LifetimeIncome;
            for (std::size_t j = i; j < scenarios.size() && key(scenarios[j]) == key(scenarios[i]); ++j)
            {
                ++header.GroupCount;
                header.GroupLow = std::min(header.GroupLow, scenarios[j].LifetimeIncome);
                header.GroupHigh = std::max(header.GroupHigh, scenarios[j].LifetimeIncome);
            }
            rows.push_back(header);
        }
        rows.push_back(scenarios[i]);
    }
    // The focus is noted by Index because the reset below moves the rows.
    const int focused =
        tvScenarios->currentIndex().isValid() ? FScenarios->At(tvScenarios->currentIndex().row()).Index : -1;
    {
        const QScopedValueRollback<bool> loading(FLoading, true);
        FScenarios->Reset(std::move(rows));
        // Restored in the ungrouped list only; with groups the row would lie hidden in a collapsed
        // one.
        const int row = focused >= 0 && group == 0 ? RowOfIndex(focused) : -1;
        if (row >= 0)
            tvScenarios->setCurrentIndex(FScenarios->index(row, 2));
    }
    // Spans and hidden rows belong to the view and go by row number, so they are laid out again
    // once the new rows are in.
    ShowGroupRows();
    UpdateGridColumns();
}

// The rows stay in the model when a group closes and are merely hidden, so ticks inside a closed
// group are kept and still count towards the limit.
void TfrmSSCalcScenarios::ToggleGroup(int aRow)
{
    if (aRow < 0 || aRow >= FScenarios->RowCount() || !FScenarios->At(aRow).Group)
        return;
    FScenarios->UpdateRow(aRow, [](TSSScenarioRow& r) { r.Expanded = !r.Expanded; });
    ShowGroupRows();
}

// Carries the state of the groups over to the view: group rows are spanned and visible, and the
// scenarios after one follow its Expanded value until the next group row.
void TfrmSSCalcScenarios::ShowGroupRows()
{
    // A list of up to 450 pixels gets the group text without its income range. The cast relies on
    // the constructor having made FScenarios as this type.
    static_cast<TScenarioListModel*>(FScenarios)->Wide = tvScenarios->width() > 450;
    // Old spans sit on row numbers that may now hold scenarios, which would then be drawn as one
    // wide cell.
    tvScenarios->clearSpans();
    bool expanded = true;   // rows before any group row: ungrouped
    bool anyExpanded = false;
    bool grouped = false;
    for (int r = 0; r < FScenarios->RowCount(); ++r)
    {
        const TSSScenarioRow& row = FScenarios->At(r);
        if (row.Group)
        {
            grouped = true;
            expanded = row.Expanded;
            anyExpanded = anyExpanded || expanded;
            // Covers column 2 and everything after it: with 12 columns the span is 10 wide.
            tvScenarios->setSpan(r, 2, 1, FScenarios->ColumnCount() - 2);
            tvScenarios->setRowHidden(r, false);
        }
        else
            tvScenarios->setRowHidden(r, !expanded);
    }
    // The headers show with the scenarios: ungrouped or any group open.
    tvScenarios->horizontalHeader()->setVisible(!grouped || anyExpanded);
}

// Makes one check box for each type the quick select manager offers. The old boxes are deleted
// first, which also takes them out of the layout.
void TfrmSSCalcScenarios::RebuildInstantSelectBoxes()
{
    for (auto& [type, box] : FInstantSelectBoxes)
        delete box;
    FInstantSelectBoxes.clear();
    const TSSQuickSelects& pickers = FCalcs->QuickSelectManager().QuickSelects();
    for (int i = 0; i < pickers.Count(); ++i)
    {
        const int type = pickers.Items(i)->SelectType();
        // Doubles an ampersand in the name so that it is shown and not taken as a shortcut mark.
        auto* box = new QCheckBox(pickers.Items(i)->TagName().replace(u'&', u"&&"_s), FInstantSelectGroup);
        box->setObjectName(u"chkInstant%1"_s.arg(type));
        // Set before the signal is connected, so that building the box does not count as a choice.
        box->setChecked(FInstantSelects.contains(type));
        FInstantSelectGroup->layout()->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, type](bool aOn) { SetInstantSelect(type, aOn); });
        FInstantSelectBoxes.emplace_back(type, box);
    }
}

// Changes the standing choice only; the picks already made stay as they are, and LoadScenarios
// applies the choice after the next run. It serves both the boxes and calls from code, hence the
// check that brings the box in line.
void TfrmSSCalcScenarios::SetInstantSelect(int aType, bool aChecked)
{
    if (aChecked && !FInstantSelects.contains(aType))
        FInstantSelects << aType;
    else if (!aChecked)
        FInstantSelects.removeAll(aType);
    for (auto& [type, box] : FInstantSelectBoxes)
        if (type == aType && box->isChecked() != aChecked)
        {
            // Without the block the box would report its change and call this method again.
            const QSignalBlocker block(box);
            box->setChecked(aChecked);
        }
}

// Greys out the types that do not fit the present analysis or household. The ticks are left alone,
// so a choice comes back into use when the client's data fits it again.
void TfrmSSCalcScenarios::UpdateInstantSelectItems()
{
    if (FInstantSelectBoxes.empty())
        RebuildInstantSelectBoxes();
    const TSSCompareIncomeMethod analysis = FData->CalcAnalysis();
    const bool spouse = FData->IncludeSpouse();
    for (auto& [type, box] : FInstantSelectBoxes)
    {
        const TSSQuickSelectBase* picker =
            FCalcs->QuickSelectManager().GetQuickSelectByType(static_cast<TSSQuickSelectType>(type));
        bool enabled = true;
        // The real dollar and investment types depend on the analysis alone. The others ask the
        // picker: one that needs a spouse is off for a single client, and one that does not allow
        // a spouse is off for a couple.
        if (type == qstHighestReal || type == qstLowestReal)
            enabled = analysis == sscaTimeValueMoney;
        else if (type == qstHighestInvestment || type == qstLowestInvestment)
            enabled = analysis == sscaLumpSumInvestment;
        else if (picker)
            enabled = !(picker->RequiresSpouse() && !spouse) && !(spouse && !picker->AllowsSpouse());
        box->setEnabled(enabled);
    }
}

// Nothing is read from the file here; the boxes are made again to match the quick selects as they
// now are.
void TfrmSSCalcScenarios::LoadClient(TMemIniFile& aIF)
{
    RebuildInstantSelectBoxes();
    UpdateInstantSelectItems();
}

// Brings the stored scenarios up to date, unless a run is going on, and then counts the page as
// unchanged.
void TfrmSSCalcScenarios::SaveClient(TMemIniFile& aIF)
{
    if (!FCalcs->Calculating())
        SaveSelection();
    FDataChanged = false;
}

void TfrmSSCalcScenarios::QueueCompareHeight()
{
    tmrCompareHeight->start();
}

// Sets both axes from code. The members are assigned directly as well, because the buttons report
// nothing when they are already down and are ignored during loading; the final call then draws
// with both values in place.
void TfrmSSCalcScenarios::SetChartAxes(TSSLeftAxisType aVert, TBottomAxisType aHorz)
{
    (aHorz == batAges ? btnAges : btnCalendarYear)->setChecked(true);
    (aVert == sslatAnnual ? btnAnnual : btnAverage)->setChecked(true);
    FChartHorzAxis = aHorz;
    FChartVertAxis = aVert;
    UpdateChart(ActiveScenario());
}

// Brings titles, buttons and messages in line with the lists. It changes no picks, so it can be
// called after any step.
void TfrmSSCalcScenarios::UpdateControls()
{
    UpdateInstantSelectItems();
    // An empty list is an error only after a finished load; before the first run and during one it
    // is the normal state.
    const bool empty = FScenarios->RowCount() == 0 && !FFlagCalcsChanged && !FCalcs->Calculating();
    // The message about memory was set by LoadScenarios and must not be overwritten by the one for
    // an empty result.
    if (!FCalcs->RanOutOfMemory())
    {
        lblErrors->setText(
            u"No possible scenarios were generated that would provide income for both the client and the spouse."_s);
        lgErrors->setVisible(empty);
    }
    btnQuickSelect->setEnabled(FScenarios->RowCount() > 0);
    // A menu that is open gets its checks and count refreshed; a closed one is built when it
    // opens.
    if (pmQuickSelect->isVisible())
        UpdateQuickSelectMenu();
    btnClear->setEnabled(FCompare->RowCount() > 0);
    lgCompare->setTitle(
        u"Scenarios To Compare - %1 Selected (%2 Max)"_s.arg(FCompare->RowCount()).arg(SSMaxCompareScenarios));
    // The spouse may have been added or removed since the last call, which changes the groupings
    // on offer.
    UpdateGroupBy();
}

void RegisterSSCalcScenariosPage()
{
    RegisterSSPage(SSPageClassOf<TfrmSSCalcScenarios>());
}

void TfrmSSCalcScenarios::GetCapture(TCaptureList& aCap)
{
    aCap.Add(this, QStringLiteral("Social Security Scenarios"));
}
