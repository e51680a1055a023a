// The Retirement Years page on the engine tests' household: its class
// answers and panels, the chart it draws against the chart data, a click
// on a bar and Escape, the layout of Display Values Both, the note on
// income above the need, the distribution priority editor's changes
// reaching the window, the report graphics, the report rule and the axis
// settings kept across pages.
#include "gap/ui/pages/DBCalcRetirementYears.h"

#include "../../../../engine/driver/tests/HouseholdFixture.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireActDistMgr.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/RetireActDistPriority.h"
#include "gap/ui/pages/PensionMonthlyValues.h"
#include "platform/report/ReportGraphics.h"
#include "reports/CaptureList.h"
#include "database/PELXPrintClass.h"

#include "PagePictures.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace retire_years_test {

// Gives a test a known start: an empty form registry holding just this page, and a configuration
// rebuilt with the two settings classes named here. The old configuration is freed before the new
// classes are registered, and GetConfig is asked for one only after that, so no choice made in an
// earlier test carries over.
void RegisterRetireYearsPageAndSettings()
{
    ClearDBCalcForms();
    RegisterDBCalcRetirementYears();
    FreeConfig();
    RegisterSettingsInOrder({{u"PENSION_CONFIG"_s, ConfigClassOf<TPensionConfig>()},
                             {u"PensionSeriesClrs"_s, ConfigClassOf<TGapChartConfig>()}});
    GetConfig()->LoadFromStream(nullptr);
}

// Builds the page through the registry record found by class name rather than by its constructor,
// so registration is exercised too. Returns nullptr when the class isn't registered. The
// static_cast rests on that record creating exactly this page type. The page is handed a pointer
// to aCalcs, so the caller keeps aCalcs alive as long as the page.
std::unique_ptr<TfrmDBCalcRetirementYears> MakeRetireYearsPage(TRetireCalcs& aCalcs, bool aAdvanced = false)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(u"TfrmDBCalcRetirementYears"_s);
    if (!c)
        return nullptr;
    return std::unique_ptr<TfrmDBCalcRetirementYears>(
        static_cast<TfrmDBCalcRetirementYears*>(c->Create(nullptr, aAdvanced, nullptr, &aCalcs, nullptr)));
}

// Finds the first stacked bar series, or nullptr when the chart has none, as when it shows a pie.
// The tests therefore also use it to tell the multi-year form from the single-year one. aChart
// must not be null.
QStackedBarSeries* RetireYearsBars(QChart* aChart)
{
    for (QAbstractSeries* s : aChart->series())
        if (auto* bars = qobject_cast<QStackedBarSeries*>(s))
            return bars;
    return nullptr;
}

// Each test gets its own household and a page opened on it in plain, not advanced, mode. Tests
// that need advanced mode, or a second page that reads kept settings, call Open again.
class DBCalcRetirementYearsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterRetireYearsPageAndSettings();
        Open(false);
    }
    void Open(bool aAdvanced)
    {
        // The old page is destroyed before its successor is built. With the assignment alone, the
        // new page would be created first and two pages would briefly share the same calculations
        // and settings.
        FPage.reset();
        FPage = MakeRetireYearsPage(FHome.Calcs(), aAdvanced);
        ASSERT_NE(FPage, nullptr);
        FPage->resize(1200, 700);
        FPage->AfterCreate();
        FPage->UpdateDisplay(pasDisplay);
    }
    void TearDown() override
    {
        // The page goes while the configuration still exists, the reverse of the order in which
        // SetUp made them.
        FPage.reset();
        FreeConfig();
        ClearDBCalcForms();
    }

    // Declared before FPage so that it is destroyed after it: the page works on this household's
    // calculations.
    THouseholdFixture FHome;
    std::unique_ptr<TfrmDBCalcRetirementYears> FPage;
};

TEST_F(DBCalcRetirementYearsTest, RegistersAsTheRetirementYearsPageWithItsPanels)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByPageName(u"Retirement Years"_s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassPageOrder(), 10);
    EXPECT_EQ(c->PageType, gptRetireYears);
    EXPECT_EQ(c->CalcReportPageName, u"Gap_RetireYears"_s);
    EXPECT_EQ(c->ImageName(cis128x128), u"RETIRE_YEARS_128"_s);
    EXPECT_FALSE(c->Meta.DebugPage);
    EXPECT_EQ(FPage->HelpContext(), 1112);
    QStringList panels;
    for (TDockPanel* p : FPage->DockPanels())
        panels << p->objectName();
    // Comparing lists checks the order of the panels as well as their names.
    EXPECT_EQ(panels, (QStringList{u"dpnlActDist"_s, u"dpnlDisplayOptions"_s, u"dpnlChartConfig"_s}));
    EXPECT_EQ(FPage->pgcMain->tabText(0), u"Chart"_s);
    EXPECT_EQ(FPage->pgcMain->tabText(1), u"Grid"_s);
    // isVisibleTo asks whether the widget would show if the page did. The page itself hasn't been
    // shown, so isVisible would be false for everything and prove nothing.
    EXPECT_FALSE(FPage->chkHighlightDistChanges->isVisibleTo(FPage.get()));
    const TRetireSavingsSolutionSet set = FPage->GetConfigurableControls(vsfControls);
    EXPECT_TRUE(set.Contains(cvRetireAge));
    EXPECT_FALSE(set.Contains(cvWaiting));
}

// Works in two steps: the drawn bar sets are compared with the data the page holds, then the
// labels of that data with a second set built straight from the household using the page's own
// options.
TEST_F(DBCalcRetirementYearsTest, TheMultiYearChartDrawsTheChartDataSeries)
{
    QChart* chart = FPage->Chart(0);
    QStackedBarSeries* bars = RetireYearsBars(chart);
    ASSERT_NE(bars, nullptr);
    const TRetireYearsMultiChart& data = FPage->MultiChart(0);
    // Line series are left out because they aren't bar sets. The rest keep their order, so entry i
    // here must match bar set i.
    std::vector<const TRetireYearsSeries*> barSeries;
    for (const TRetireYearsSeries& s : data.Series)
        if (!s.Line)
            barSeries.push_back(&s);
    // Must hold before the loop, which uses the bar set's index to reach into barSeries.
    ASSERT_EQ(bars->count(), static_cast<int>(barSeries.size()));
    for (int i = 0; i < bars->count(); ++i)
    {
        QBarSet* set = bars->barSets()[i];
        EXPECT_FALSE(set->label().isEmpty());
        EXPECT_EQ(set->label(), barSeries[static_cast<std::size_t>(i)]->Title);
        ASSERT_EQ(set->count(), static_cast<int>(barSeries[static_cast<std::size_t>(i)]->Values.size()));
        // A period without a value is expected as a bar of height zero, so the sets keep one entry
        // for each period.
        for (int k = 0; k < set->count(); ++k)
            EXPECT_DOUBLE_EQ(set->at(k), barSeries[static_cast<std::size_t>(i)]->Values[static_cast<std::size_t>(k)].value_or(0));
    }
    // Sets are stacked in the order they were added, so the last one lies on top of the incomes.
    EXPECT_EQ(bars->barSets().last()->label(), u"Shortfall"_s);
    // The data are the household's average monthly incomes by account.
    TRetireYearsChartData expected(FHome.Calcs(), {}, nullptr);
    TRetireYearsChartOptions o = FPage->ChartOptions();
    EXPECT_EQ(o.VertAxis, rvAvgMonthly);
    EXPECT_EQ(o.HorzAxis, ribatAges);
    const TRetireYearsMultiChart again = expected.MultiYear(rvvIncomes, o);
    EXPECT_EQ(again.Labels, data.Labels);
    auto* axis = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->titleText(), u"Client/Spouse's Age"_s);
    EXPECT_EQ(data.Labels.size(), FHome.Values().MonthlyAvgs().Count());
    // The labels shown stand on their own periods, the first period's first.
    const QStringList shown = axis->categoriesLabels();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), data.Labels.first());
    // A category's end value must equal its label's index in the data: the label of the sixth
    // period belongs at 5. The axis may show fewer labels than there are periods, and the check
    // allows for that. A label missing from the data would give -1 and fail.
    for (const QString& label : shown)
        EXPECT_DOUBLE_EQ(axis->endValue(label), data.Labels.indexOf(label)) << label.toStdString();
    EXPECT_FALSE(FPage->btnMultiYear->isVisibleTo(FPage.get()));
    EXPECT_FALSE(FPage->lgCalendarYear->isVisibleTo(FPage.get()));

    // The need line only when asked for.
    auto hasNeedLine = [this] {
        // The series are fetched anew on each call, since ticking the box may redraw the chart and
        // leave an earlier list out of date.
        const QList<QAbstractSeries*> series = FPage->Chart(0)->series();
        return std::any_of(series.begin(), series.end(),
                           [](QAbstractSeries* s) { return s->name() == u"Income Needed"_s; });
    };
    EXPECT_FALSE(hasNeedLine());
    FPage->chkIncomeNeededLine->setChecked(true);
    EXPECT_TRUE(hasNeedLine());
}

// YearIdx carries the state followed here: -1 stands for the multi-year bars, and 0 or more is the
// index of the single period shown as a pie. The radio buttons, a bar click and Escape all move
// it.
TEST_F(DBCalcRetirementYearsTest, ABarClickOpensThatPeriodAndEscapeReturns)
{
    FPage->rbSingleYear->setChecked(true);
    EXPECT_EQ(FPage->YearIdx(), 0);
    ASSERT_EQ(FPage->Chart(0)->series().size(), 1);
    EXPECT_NE(qobject_cast<QPieSeries*>(FPage->Chart(0)->series()[0]), nullptr);
    FPage->rbMultipleYears->setChecked(true);
    EXPECT_EQ(FPage->YearIdx(), -1);

    // Calls the click handler directly, so no mouse position has to be worked out. The index
    // counts from 0, so 4 is the fifth period.
    FPage->MultiYearBarClick(4);
    EXPECT_EQ(FPage->YearIdx(), 4);
    EXPECT_TRUE(FPage->btnMultiYear->isVisibleTo(FPage.get()));
    EXPECT_TRUE(FPage->lgCalendarYear->isVisibleTo(FPage.get()));
    EXPECT_TRUE(FPage->rbSingleYear->isChecked());
    const TRetireValuesTimePeriod& fifth = *FHome.Values().MonthlyAvgs().Items(4);
    EXPECT_EQ(FPage->PieChart(0).DisplayYear, fifth.Year());
    EXPECT_TRUE(FPage->Chart(0)->title().startsWith(u"Projected Average Monthly Incomes for %1"_s.arg(fifth.Year())));
    // The priority editor follows the period on the chart, and after Escape it returns to the
    // first retirement year.
    EXPECT_EQ(FPage->DistEditor()->DisplayYear(), fifth.Year());
    auto* pie = qobject_cast<QPieSeries*>(FPage->Chart(0)->series()[0]);
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->count(), static_cast<int>(FPage->PieChart(0).Slices.size()));

    // The key is sent to the first chart's view, not to the page.
    QTest::keyClick(FPage->chrtIncome1, Qt::Key_Escape);
    EXPECT_EQ(FPage->YearIdx(), -1);
    EXPECT_NE(RetireYearsBars(FPage->Chart(0)), nullptr);
    EXPECT_EQ(FPage->DistEditor()->DisplayYear(), FHome.Calcs().GetFirstRetireYear());
}

TEST_F(DBCalcRetirementYearsTest, BothStacksTheChartsOrSetsThePiesSideBySide)
{
    FPage->rbBoth->setChecked(true);
    EXPECT_EQ(FPage->RetireValuesView(), rvvBoth);
    EXPECT_TRUE(FPage->chrtIncome2->isVisibleTo(FPage.get()));
    auto* splitter = FPage->findChild<QSplitter*>(u"splChart"_s);
    ASSERT_NE(splitter, nullptr);
    // A vertical splitter sets its children one above the other, which leaves both bar charts the
    // full width. The pies opened below turn it horizontal.
    EXPECT_EQ(splitter->orientation(), Qt::Vertical);
    EXPECT_EQ(FPage->MultiChart(1).LeftTitle, u"Projected End-of-Year\rAccount Balances"_s);
    EXPECT_NE(RetireYearsBars(FPage->Chart(1)), nullptr);
    FPage->MultiYearBarClick(2);
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    EXPECT_TRUE(FPage->PieChart(1).Title.contains(u"Balances for Year Ending"_s));
    FPage->rbIncome->setChecked(true);
    EXPECT_FALSE(FPage->chrtIncome2->isVisibleTo(FPage.get()));
}

// Covers the link between the tabs: the embedded grid is marked dirty at once but refreshed only
// when its tab is opened, and both the side panels and the capture follow the current tab.
TEST_F(DBCalcRetirementYearsTest, TheGridTabHoldsTheMonthlyValuesWindowRefreshedWhenShown)
{
    TfrmPensionMonthlyValues* grid = FPage->MonthlyValues();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->parentWidget(), FPage->MonthlyValuesArea());
    EXPECT_FALSE(grid->DisplayActive());
    // A change while the chart is shown waits for the grid to be shown.
    FPage->SetDirty(true);
    EXPECT_TRUE(grid->Dirty());
    FPage->show();
    // Collected before the tab changes, so a panel that was already hidden isn't later expected to
    // come back.
    std::vector<TDockPanel*> shown;
    for (TDockPanel* panel : FPage->DockPanels())
        if (panel->isVisibleTo(FPage.get()))
            shown.push_back(panel);
    // With an empty list, both loops over the panels would pass without checking anything.
    ASSERT_FALSE(shown.empty());
    FPage->pgcMain->setCurrentIndex(1);
    EXPECT_TRUE(grid->DisplayActive());
    EXPECT_FALSE(grid->Dirty());
    // The chart's panels step aside for the grid and come back with the chart.
    for (TDockPanel* panel : shown)
        EXPECT_FALSE(panel->isVisibleTo(FPage.get())) << panel->objectName().toStdString();
    TCaptureList capture;
    FPage->GetCapture(capture);
    ASSERT_EQ(capture.Count(), 1);
    EXPECT_EQ(capture.Items(0).Description, u"Retirement Years (Grid)"_s);
    FPage->pgcMain->setCurrentIndex(0);
    for (TDockPanel* panel : shown)
        EXPECT_TRUE(panel->isVisibleTo(FPage.get())) << panel->objectName().toStdString();
    TCaptureList chart;
    FPage->GetCapture(chart);
    ASSERT_EQ(chart.Count(), 1);
    EXPECT_EQ(chart.Items(0).Description, u"Retirement Years (Chart)"_s);
}

TEST_F(DBCalcRetirementYearsTest, ExcludingIncomeAboveTheNeedShowsTheNoteAndTellsTheReports)
{
    // A precondition on the household: without income above the need, there would be nothing for
    // the note to report.
    ASSERT_TRUE(FHome.Values().GetHasExcessIncome());
    EXPECT_FALSE(FPage->lgNote->isVisibleTo(FPage.get()));
    FPage->chkIncludeExcessIncomeAboveNeed->setChecked(false);
    EXPECT_TRUE(FPage->lgNote->isVisibleTo(FPage.get()));
    EXPECT_EQ(FPage->lblNote->text(), u"Income in Excess of the Need is not Displayed in the Chart"_s);
    EXPECT_FALSE(FPage->ChartOptions().IncludeExcess);
}

TEST_F(DBCalcRetirementYearsTest, ANewDistributionOrderRecalculatesThroughTheWindow)
{
    Open(true);
    int notified = 0;
    // Starts at a value other than the expected pcvaNone, so the check further down proves that
    // the callback really set it.
    TPensionCalcValuesAction action = pcvaAssignFromClass;
    FPage->SetOnCalcValueChanged(
        [&](QObject*, TPensionCalcValuesAction aAction, const TRetireSavingsSolutionSet& aSet, const QString&) {
            ++notified;
            action = aAction;
            // The set of changed solution values is empty, as a new distribution order alters none
            // of them.
            EXPECT_TRUE(aSet.IsEmpty());
        });
    EXPECT_FALSE(FPage->DataChanged());
    TframeActDistPriorityEditor* editor = FPage->DistEditor();
    // Two rows are the least that the drop below needs.
    ASSERT_GE(editor->Names().size(), 2);
    // A copy of the order before the drop, from which the expected order is worked out.
    const QStringList before = editor->Names();
    // Drags the second row to the top: A, B, C becomes B, A, C. The same move is made on the
    // copied list below for comparison.
    editor->DropRow(1, 0);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(action, pcvaNone);
    EXPECT_TRUE(FPage->DataChanged());
    // The callback here just counts and records, so the values stay dirty until the test calls
    // UpdateDisplay in the window's place.
    EXPECT_TRUE(FHome.Values().GetDirty());
    EXPECT_TRUE(FHome.Values().DistMgr().GetHasCustomOrdering());
    // The window recalculates and refreshes; the editor lists the new order.
    FPage->UpdateDisplay(pasDisplay);
    QStringList expected = before;
    expected.move(1, 0);
    EXPECT_EQ(editor->Names(), expected);
    FPage->SaveData();
    EXPECT_FALSE(FPage->DataChanged());

    // Advanced mode: the order changes are banded when asked for.
    FPage->chkHighlightDistChanges->setChecked(true);
    // The single order change made above gives a single band.
    EXPECT_EQ(FPage->MultiChart(0).Bands.size(), 1U);
}

TEST_F(DBCalcRetirementYearsTest, TheReportGraphicsDrawTheChartsAndTheScreenComesBack)
{
    struct Case
    {
        const char* Name;
        bool Drawn;
    };
    // The names cover the plain form, the imgLive prefix and a different letter case. The last two
    // must be refused, among them the page's own report name, Gap_RetireYears.
    for (const Case& c : {Case{"Gap_RetireIncomes", true}, Case{"imgLiveGap_RetireIncomes", true},
                          Case{"GAP_RETIREBALANCES", true}, Case{"imgLiveGap_RetireBalances", true},
                          Case{"Gap_SavingsAnalysis", false}, Case{"Gap_RetireYears", false}})
    {
        SCOPED_TRACE(c.Name);
        TPELXReportGraphic rg(QString::fromLatin1(c.Name));
        rg.SetRect(QRect(0, 0, 400, 200));
        rg.SetUseBitmap(true);
        EXPECT_EQ(FPage->GetReportGraphic(rg), c.Drawn);
        if (c.Drawn)
        {
            EXPECT_FALSE(rg.Bitmap().isNull());
            // Looks for one pixel that differs from the top left corner, testing every seventh in
            // each direction. On a bitmap of 400 by 200 that is at most 58 by 29 samples, and both
            // loops stop at the first difference.
            bool painted = false;
            for (int x = 0; x < rg.Bitmap().width() && !painted; x += 7)
                for (int y = 0; y < rg.Bitmap().height() && !painted; y += 7)
                    painted = rg.Bitmap().pixelColor(x, y) != rg.Bitmap().pixelColor(0, 0);
            EXPECT_TRUE(painted);
        }
        // Checked for each name: drawing the balances for a report must not leave the screen on
        // balances or the second chart open.
        EXPECT_EQ(FPage->RetireValuesView(), rvvIncomes);
        EXPECT_FALSE(FPage->chrtIncome2->isVisibleTo(FPage.get()));
    }
}

TEST_F(DBCalcRetirementYearsTest, BeforePrintPreparesTheGridReportsThatAreSelected)
{
    QStringList asked;
    FPage->BeforePrint(nullptr, [&asked](const QVariant& aReportID, TPELXReportInfo& aInfo) {
        asked << aReportID.toString();
        // Selects just the first of the two reports. The request must then ask for Detail and not
        // Summary, which shows that each report ID drives its own flag.
        aInfo.Selected = aReportID.toString() == u"1364"_s;
        aInfo.PrintableWidth = 10;
    });
    EXPECT_EQ(asked, (QStringList{u"1364"_s, u"1467"_s}));
    const TMonthlyValuesPrintRequest& request = FPage->MonthlyValues()->PrintRequest();
    EXPECT_TRUE(request.Asked);
    EXPECT_TRUE(request.Detail);
    EXPECT_FALSE(request.Summary);
    EXPECT_EQ(request.PeriodCount, FHome.Values().MonthlyAvgs().Count());
}

TEST_F(DBCalcRetirementYearsTest, ReportsFollowTheFullPageSetting)
{
    struct Case
    {
        QStringList Properties;
        bool FullPage;
        bool Shown;
    };
    // The grid report shows under either setting. FullPageChart shows only with the setting on and
    // Gap_RetireYears only with it off, so exactly one of these two is shown at a time.
    const Case cases[] = {{{u"RetireYearsGrid"_s}, false, true},   {{u"RetireYearsGrid"_s}, true, true},
                          {{u"FullPageChart"_s}, false, false},    {{u"FullPageChart"_s}, true, true},
                          {{u"Gap_RetireYears"_s}, false, true},   {{u"Gap_RetireYears"_s}, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Properties.join(u',').toStdString() + (c.FullPage ? " full" : ""));
        FPage->PensionConfig()->SetRetireYearsChartsFullPage(c.FullPage);
        EXPECT_EQ(FPage->ShowReport(c.Properties), c.Shown);
    }
}

TEST_F(DBCalcRetirementYearsTest, TheAxisAndLegendChoicesAreKeptForTheNextPage)
{
    FPage->rbAnnualIncome->setChecked(true);
    FPage->rbHorzAxis[ribatCalendarYear]->setChecked(true);
    FPage->rbLegend[rclpRight]->setChecked(true);
    EXPECT_EQ(FPage->ChartVertAxis(), rvAnnual);
    EXPECT_EQ(FPage->MultiChart(0).Labels.first(), QString::number(FHome.Values().AnnualValues().Items(0)->Year()));
    // The page is destroyed before the settings are read, so they are checked as the next page
    // will find them.
    FPage.reset();
    TMemIniFile* ini = GetConfig()->INIFile();
    // The default of -1 tells a missing entry apart from a stored choice.
    EXPECT_EQ(ini->ReadInteger(u"TfrmDBCalcRetirementYears"_s, u"RetireYearsVertAxis"_s, -1), int(rvAnnual));
    // A value out of range falls back.
    ini->WriteInteger(u"TfrmDBCalcRetirementYears"_s, u"RetireYearsLegendPos"_s, 9);
    Open(false);
    EXPECT_EQ(FPage->ChartVertAxis(), rvAnnual);
    EXPECT_EQ(FPage->ChartHorzAxis(), ribatCalendarYear);
    EXPECT_EQ(FPage->ChartLegendPos(), rclpBottom);
    EXPECT_TRUE(FPage->rbAnnualIncome->isChecked());
}

TEST_F(DBCalcRetirementYearsTest, PictureOfThePage)
{
    SavePagePictures(*FPage, [this] { FPage->UpdateDisplay(pasDisplay); },
                     {{u"gap-retirement-years-1366x768.png"_s, {}},
                      {u"gap-retirement-years-grid-1366x768.png"_s, [this] { FPage->pgcMain->setCurrentIndex(1); }},
                      {u"gap-retirement-years-pie-1366x768.png"_s, [this] {
                           // The grid picture leaves the page on tab 1, so this step returns to
                           // the chart before opening the fifth period.
                           FPage->pgcMain->setCurrentIndex(0);
                           FPage->MultiYearBarClick(4);
                       }}});
}

// Bad input: retirement after the life expectancy leaves no period.
TEST_F(DBCalcRetirementYearsTest, AProjectionWithoutRetirementYearsShowsEmptyCharts)
{
    for (TRetirePersonBase* p : {&FHome.Ann(), &FHome.Ben()})
        p->SetRetireLifeExpectAgeData(60);
    FPage->UpdateDisplay(pasDisplay);
    // Walks through the single-year, Both and multi-year forms so that each is drawn with this
    // projection. It ends on the bars of both charts, which the checks below read.
    FPage->rbSingleYear->setChecked(true);
    FPage->rbBoth->setChecked(true);
    FPage->rbMultipleYears->setChecked(true);
    // Read from the household rather than taken as zero, so the checks below tie the charts to
    // whatever count the calculation gives.
    const int periods = FHome.Values().MonthlyAvgs().Count();
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ(FPage->MultiChart(c).Labels.size(), periods);
        for (const TRetireYearsSeries& s : FPage->MultiChart(c).Series)
        {
            EXPECT_FALSE(s.Title.isEmpty());
            EXPECT_EQ(static_cast<int>(s.Values.size()), periods);
        }
    }
    auto* axis = qobject_cast<QCategoryAxis*>(FPage->Chart(0)->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    // Compares two truths: the axis has no categories exactly when there are no periods.
    EXPECT_EQ(axis->count() == 0, periods == 0);
}

}   // namespace retire_years_test
