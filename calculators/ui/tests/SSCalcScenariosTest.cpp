// The scenarios page: a background run from activation to the filled
// lists with the best scenario shown, the picks and their limit, instant
// selects, save identities, an empty run, grouping, the chart's bars and
// the month grid, the report picture, and the page's settings.
#include "calculators/ui/SSCalcScenarios.h"

#include "SSPageTestSupport.h"
#include "ShellFormsTestSupport.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/UISettings.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "gap/GapChartConfig.h"
#include "socialsecurity/SSCalcAsync.h"
#include "socialsecurity/SSQuickSelect.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SocialSecurityData.h"
#include "socialsecurity/tests/SSTestPerson.h"
#include "tests/support/ScriptedUi.h"

#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A run that makes no scenario at all: every claiming pair failed.
class TNoScenarios : public TSSCalcsAsync
{
public:
    using TSSCalcsAsync::TSSCalcsAsync;
    void Calculate() override { GeneratedScenarios().Clear(); }
};

class SSCalcScenarios : public ShellFormsTest
{
protected:
    void SetUp() override
    {
        ShellFormsTest::SetUp();
        RegisterSSPageSettings();
        MakeSSCouple(FData, sfAnnual);
    }
    void TearDown() override
    {
        FreeUISettings();
        FreeConfig();
        ShellFormsTest::TearDown();
    }
    void Couple(bool aSpouse, TScenarioFrequency aFrequency = sfAnnual)
    {
        FData.SetIncludeSpouse(aSpouse);
        FData.SetScenarioFreq(aFrequency);
        FData.CalcPersons();
    }
    // Activates the page and lets its timer see the run to its end.
    static void Run(TfrmSSCalcScenarios& aPage)
    {
        aPage.FlagCalcChanged();
        aPage.ActivatePage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aPage.FlagCalcsChanged() && !aPage.Running(); }, 60000));
    }
    static int Picked(const TfrmSSCalcScenarios& aPage)
    {
        int n = 0;
        for (const TSSScenarioRow& r : aPage.ScenarioRows())
            n += r.Compare;
        return n;
    }

    TFixedClock FClock{EncodeDate(2026, 1, 1)};
    TSocialSecurityData FData;
};

TEST_F(SSCalcScenarios, ARunFillsTheListsAndShowsTheBestScenario)
{
    Couple(true, sfQuick);
    TSSCalcsAsync calcs(&FData);
    TfrmSSCalcScenarios page(nullptr, &FData, &calcs);
    EXPECT_TRUE(page.FlagCalcsChanged());
    Run(page);
    ASSERT_GT(page.ScenarioRows().size(), 0u);
    // Highest lifetime income first, and that one is shown.
    const TSSScenarioRow& best = page.ScenarioRows().front();
    for (const TSSScenarioRow& r : page.ScenarioRows())
        EXPECT_LE(r.LifetimeIncome, best.LifetimeIncome);
    ASSERT_NE(page.ActiveScenario(), nullptr);
    EXPECT_EQ(page.ActiveScenario(), calcs.GeneratedScenarios().Items(best.Index));
    EXPECT_DOUBLE_EQ(page.ActiveScenario()->LifetimeIncome(), best.LifetimeIncome);
    // Its chart: the client's and the spouse's bars in the gap colours.
    auto* series = qobject_cast<QStackedBarSeries*>(page.Chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->count(), 2);
    EXPECT_EQ(series->barSets()[0]->label(), u"Jim"_s);
    EXPECT_EQ(series->barSets()[1]->color(), QColor(0x67, 0x62, 0x9E));   // SpousePension $9E6267
    EXPECT_TRUE(page.ErrorText().isEmpty());
}

TEST_F(SSCalcScenarios, TypingDuringARunStopsItAndTheNextActivationStartsAnew)
{
    Couple(true, sfMonthly);
    TSSCalcsAsync calcs(&FData);
    TfrmSSCalcScenarios page(nullptr, &FData, &calcs);
    for (int i = 0; i < 5; ++i)
    {
        page.FlagCalcChanged();
        page.ActivatePage();
        page.FlagCalcChanged();   // the inputs change while it runs
        EXPECT_FALSE(calcs.Calculating());
        EXPECT_TRUE(page.FlagCalcsChanged());
    }
    Couple(true, sfAnnual);
    Run(page);
    EXPECT_GT(page.ScenarioRows().size(), 0u);
}

TEST_F(SSCalcScenarios, ClosingDuringARunEndsItCleanly)
{
    // The window goes while its run is under way: the page first, then the
    // calculations it polled (run under the sanitizer build).
    Couple(true, sfMonthly);
    for (int i = 0; i < 5; ++i)
    {
        auto calcs = std::make_unique<TSSCalcsAsync>(&FData);
        auto page = std::make_unique<TfrmSSCalcScenarios>(nullptr, &FData, calcs.get());
        page->ActivatePage();
        EXPECT_TRUE(page->Running());
        QTest::qWait(i * 10);
        page.reset();
        calcs.reset();
    }
}

TEST_F(SSCalcScenarios, AStopOfTheCalculationsLeavesNoScenarioShown)
{
    TSSCalcsAsync calcs(&FData);
    TfrmSSCalcScenarios page(nullptr, &FData, &calcs);
    Run(page);
    ASSERT_NE(page.ActiveScenario(), nullptr);
    // The window stops the calculations as the inputs change: the generated
    // scenarios go, and the page draws none of them again.
    calcs.StopCalculations();
    EXPECT_EQ(page.ActiveScenario(), nullptr);
    page.SetChartAxes(sslatAnnual, batCalendarYear);
    QImage picture;
    EXPECT_TRUE(page.GetGraphic(u"dbimgSSScenario"_s, QRect(0, 0, 200, 100), calcs.SavedScenarios1(), 0, picture));
    EXPECT_TRUE(page.Chart()->series().isEmpty());
}

TEST_F(SSCalcScenarios, ASixthPickIsRefusedAndTheOpenQuickSelectsDisabled)
{
    TSSCalcsAsync calcs(&FData);
    TfrmSSCalcScenarios page(nullptr, &FData, &calcs);
    Run(page);
    ASSERT_GE(page.ScenarioRows().size(), 6u);
    page.ClearCompareList();
    for (int row = 0; row < SSMaxCompareScenarios; ++row)
        EXPECT_TRUE(page.CheckScenario(row, true));
    EXPECT_FALSE(page.CheckScenario(5, true));
    EXPECT_EQ(Picked(page), 5);
    EXPECT_EQ(page.CompareRows().size(), 5u);
    ASSERT_FALSE(FUi->Questions.empty());
    EXPECT_EQ(FUi->Questions.back().Text, u"Only 5 scenarios can be selected for comparison."_s);
    // The agent's own tick of a sixth box is refused the same way.
    const std::size_t warned = FUi->Questions.size();
    auto* list = page.findChild<QAbstractItemView*>(u"tvScenarios"_s);
    list->model()->setData(list->model()->index(5, 2), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(Picked(page), 5);
    EXPECT_EQ(FUi->Questions.size(), warned + 1);
    // Every quick-select button that is not down is disabled.
    page.UpdateQuickSelectMenu();
    auto* menu = page.findChild<QMenu*>(u"pmQuickSelect"_s);
    ASSERT_NE(menu, nullptr);
    int buttons = 0;
    for (QAction* a : menu->actions())
        if (a->isCheckable())
        {
            ++buttons;
            EXPECT_EQ(a->isEnabled(), a->isChecked()) << a->text().toStdString();
        }
    EXPECT_GT(buttons, 0);
    // Clearing a pick is always allowed and makes room again.
    EXPECT_TRUE(page.CheckScenario(0, false));
    EXPECT_TRUE(page.CheckScenario(5, true));
}

TEST_F(SSCalcScenarios, InstantSelectsApplyInTheirOrderUpToFive)
{
    TSSCalcsAsync calcs(&FData);
    struct TCase
    {
        QList<int> Types;
        int Expected;
    };
    const TCase cases[] = {
        {{qstHighest}, 1},
        {{qstLowest, qstEarliest, qstLatest}, 3},
        {{qstEarliest, qstLatest, qstHighest, qstLowest, qstEarlyClientLateSpouse, qstLateClientEarlySpouse,
          qstClientSpouseFRA},
         5},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Types.size());
        GetConfig()->INIFile()->EraseSection(u"TfrmSSCalcScenarios"_s);
        TfrmSSCalcScenarios page(nullptr, &FData, &calcs);
        for (int type : c.Types)
            page.SetInstantSelect(type, true);
        EXPECT_EQ(page.InstantSelects(), c.Types);
        Run(page);
        ASSERT_LE(page.CompareRows().size(), 5u);
        // Pickers may share a scenario; the first type's pick comes first.
        const TSSQuickSelectBase* first =
            calcs.QuickSelectManager().GetQuickSelectByType(static_cast<TSSQuickSelectType>(c.Types.first()));
        ASSERT_FALSE(page.CompareRows().empty());
        EXPECT_EQ(page.CompareRows().front().Index, first->Tag());
        EXPECT_LE(static_cast<int>(page.CompareRows().size()), c.Expected);
        if (c.Expected == SSMaxCompareScenarios)
        {
            EXPECT_EQ(page.CompareRows().size(), 5u);
        }
        // The next case starts without stored picks.
        page.ClearCompareList();
    }
}

TEST_F(SSCalcScenarios, ClearingAPickTakesBackItsIdentity)
{
    TSSCalcsAsync calcs(&FData);
    TfrmSSCalcScenarios page(nullptr, &FData, &calcs);
    Run(page);
    page.ClearCompareList();
    struct TCase
    {
        QString Tag;
        QString After;
    };
    const TCase cases[] = {
        {u"Scenario 3"_s, QString()},
        {u"My Scenario"_s, QString()},
        {u"Highest Total Income"_s, u"Highest Total Income"_s},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Tag.toStdString());
        ASSERT_TRUE(page.CheckScenario(0, true));
        TSSScenario* scenario = calcs.GeneratedScenarios().Items(page.ScenarioRows()[0].Index);
        EXPECT_GE(scenario->ID(), 0);
        EXPECT_EQ(page.ScenarioRows()[0].ID, scenario->ID());
        EXPECT_EQ(calcs.SavedScenarios1().Count(), 1);
        scenario->SetTagName(c.Tag);
        ASSERT_TRUE(page.CheckScenario(0, false));
        EXPECT_EQ(scenario->ID(), -1);
        EXPECT_EQ(page.ScenarioRows()[0].ID, -1);
        EXPECT_EQ(scenario->TagName(), c.After);
        EXPECT_TRUE(page.CompareRows().empty());
        EXPECT_EQ(calcs.SavedScenarios1().Count(), 0);
    }
    // Picks get distinct identities.
    ASSERT_TRUE(page.CheckScenario(0, true));
    ASSERT_TRUE(page.CheckScenario(1, true));
    EXPECT_NE(page.ScenarioRows()[0].ID, page.ScenarioRows()[1].ID);
    // Clearing a pick's box in the compare list clears it in the list too.
    auto* compare = page.findChild<QAbstractItemView*>(u"tvCompare"_s);
    ASSERT_NE(compare, nullptr);
    compare->model()->setData(compare->model()->index(0, 2), Qt::Unchecked, Qt::CheckStateRole);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.CompareRows().size() == 1; }, 2000));
    EXPECT_FALSE(page.ScenarioRows()[0].Compare);
    EXPECT_EQ(page.ScenarioRows()[0].ID, -1);
    EXPECT_TRUE(page.ScenarioRows()[1].Compare);
}

TEST_F(SSCalcScenarios, ARunWithoutScenariosSaysSoAndOffersNoQuickSelect)
{
    TNoScenarios calcs(&FData);
    TfrmSSCalcScenarios page(nullptr, &FData, &calcs);
    Run(page);
    EXPECT_TRUE(page.ScenarioRows().empty());
    EXPECT_EQ(page.ErrorText(),
              u"No possible scenarios were generated that would provide income for both the client and the spouse."_s);
    EXPECT_FALSE(page.findChild<QToolButton*>(u"btnQuickSelect"_s)->isEnabled());
    EXPECT_EQ(page.ActiveScenario(), nullptr);
    EXPECT_TRUE(page.Chart()->series().isEmpty());
}

TEST_F(SSCalcScenarios, SpouseAgeGroupingOnlyWithASpouse)
{
    TSSCalcsAsync calcs(&FData);
    TfrmSSCalcScenarios page(nullptr, &FData, &calcs);
    QComboBox* groupBy = page.GroupBy();
    struct TCase
    {
        bool Spouse;
        QStringList Items;
        int AfterSpouseChoice;
    };
    const TCase cases[] = {
        {true, {u"None"_s, u"Client Age"_s, u"Spouse Age"_s}, 2},
        {false, {u"None"_s, u"Client Age"_s}, 0},
    };
    groupBy->setCurrentIndex(groupBy->findData(2));
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Spouse);
        Couple(c.Spouse);
        page.UpdateControls();
        QStringList items;
        for (int i = 0; i < groupBy->count(); ++i)
            items << groupBy->itemText(i);
        EXPECT_EQ(items, c.Items);
        EXPECT_EQ(groupBy->currentData().toInt(), c.AfterSpouseChoice);
    }
}

TEST_F(SSCalcScenarios, ClientFRAInstantSelectFollowsTheSpouse)
{
    TSSCalcsAsync calcs(&FData);
    TfrmSSCalcScenarios page(nullptr, &FData, &calcs);
    const auto enabled = [&](int aType) {
        auto* box = page.findChild<QCheckBox*>(u"chkInstant%1"_s.arg(aType));
        EXPECT_NE(box, nullptr);
        return box && box->isEnabled();
    };
    TMemIniFile ini;
    page.LoadClient(ini);
    const std::pair<bool, bool> steps[] = {{false, true}, {true, false}, {false, true}};
    for (const auto& [spouse, clientFRA] : steps)
    {
        Couple(spouse);
        page.UpdateControls();
        EXPECT_EQ(enabled(qstClientFRA), clientFRA) << spouse;
        EXPECT_EQ(enabled(qstClientSpouseFRA), !clientFRA) << spouse;
    }
}

TEST_F(SSCalcScenarios, ChartBarsStandAtEachDecemberBeforeTheIncomeEnds)
{
    // Payments from the client's 67th birthday month to a life expectancy
    // that ends them in June.
    FData.SetIncludeSpouse(false);
    MakeSSPerson(FData.Client(), EncodeDate(1963, 12, 15), 2400, 85.5);
    FData.CalcPersons();
    TSSScenario scenario(&FData);
    scenario.Client().AddAction(new TSSAction(ssaFile, EncodeDate(2031, 1, 1), 2400, 0));
    scenario.Calculate();
    const TDateTime end = scenario.IncomeEndDate();
    ASSERT_EQ(MonthOf(end), 6);
    struct TCase
    {
        TSSLeftAxisType Vert;
        TBottomAxisType Horz;
    };
    for (const TCase& c : {TCase{sslatAnnual, batCalendarYear}, TCase{sslatAverage, batAges}})
    {
        const std::vector<TSSYearBar> bars = SSScenarioYearBars(scenario, c.Vert, c.Horz);
        ASSERT_FALSE(bars.empty());
        EXPECT_EQ(bars.front().Year, 2031);
        EXPECT_EQ(bars.back().Year, YearOf(end) - 1);
        const TSSYearBar& full = bars[1];
        const double expected = c.Vert == sslatAnnual ? scenario.Client().Incomes().IncomeForYear(full.Year)
                                                      : scenario.Client().Incomes().IncomeForYear(full.Year) / 12;
        EXPECT_NEAR(full.Client, expected, 0.01);
        EXPECT_EQ(full.Spouse, 0);
        // The age on 1 December 2031, rounded: 68 (born in December 1963).
        EXPECT_EQ(bars.front().Label, c.Horz == batAges ? u"68"_s : u"2031"_s);
    }
}

TEST_F(SSCalcScenarios, MonthGridRowsFollowEachPersonsMonths)
{
    TSSScenario scenario(&FData);
    scenario.Client().AddAction(new TSSAction(ssaFile, EncodeDate(2030, 7, 1), 2400, 0));
    scenario.Spouse().AddAction(new TSSAction(ssaFile, EncodeDate(2031, 9, 1), 1000, 0));
    scenario.Calculate();
    const std::vector<TSSMonthRow> rows = SSScenarioMonthRows(&scenario);
    const TSSMonthlyIncomes& client = scenario.Client().Incomes();
    const TSSMonthlyIncomes& spouse = scenario.Spouse().Incomes();
    ASSERT_GT(client.Count(), 0);
    ASSERT_GT(spouse.Count(), 0);
    const TDateTime last = std::max(client.Items(client.Count() - 1).Date(), spouse.Items(spouse.Count() - 1).Date());
    const int expected =
        12 * (YearOf(last) - YearOf(client.Items(0).Date())) + MonthOf(last) - MonthOf(client.Items(0).Date()) + 1;
    ASSERT_EQ(static_cast<int>(rows.size()), expected);
    EXPECT_EQ(rows.front().Date, client.Items(0).Date());
    // The spouse's cells start at the row of her first payment month.
    const TDateTime s0 = spouse.Items(0).Date();
    const std::size_t at = static_cast<std::size_t>(12 * (YearOf(s0) - YearOf(client.Items(0).Date())) + MonthOf(s0) -
                                                    MonthOf(client.Items(0).Date()));
    ASSERT_GT(at, 0u);
    EXPECT_FALSE(rows[at - 1].HasSpouse);
    EXPECT_TRUE(rows[at].HasSpouse);
    EXPECT_EQ(rows[at].SpouseDate, s0);
    EXPECT_DOUBLE_EQ(rows[at].SpouseIncome, spouse.Items(0).Income());
    EXPECT_DOUBLE_EQ(rows[3].ClientIncome, client.Items(3).Income());
    EXPECT_FALSE(rows[3].ClientAge.isEmpty());
    // No months for the spouse: no grid.
    TSSScenario clientOnly(&FData);
    clientOnly.Client().AddAction(new TSSAction(ssaFile, EncodeDate(2030, 7, 1), 2400, 0));
    clientOnly.Calculate();
    EXPECT_TRUE(SSScenarioMonthRows(&clientOnly).empty());
    EXPECT_TRUE(SSScenarioMonthRows(nullptr).empty());
}

TEST_F(SSCalcScenarios, ReportPictureIsDrawnOnlyForItsName)
{
    TSSCalcsAsync calcs(&FData);
    TfrmSSCalcScenarios page(nullptr, &FData, &calcs);
    Run(page);
    ASSERT_TRUE(page.CheckScenario(0, true));
    ASSERT_EQ(calcs.SavedScenarios1().Count(), 1);
    TSSScenario* shown = page.ActiveScenario();
    QImage picture;
    EXPECT_FALSE(page.GetGraphic(u"dbimgOther"_s, QRect(0, 0, 400, 300), calcs.SavedScenarios1(), 0, picture));
    EXPECT_TRUE(picture.isNull());
    EXPECT_TRUE(page.GetGraphic(u"DBIMGSSSCENARIO"_s, QRect(0, 0, 400, 300), calcs.SavedScenarios1(), 0, picture));
    // At 300 per inch for a box of 400 x 300 screen pixels.
    ASSERT_EQ(picture.size(), QSize(1250, 938));
    // Something besides the white ground was drawn.
    int coloured = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            coloured += picture.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_GT(coloured, 100);
    // The screen shows its scenario again.
    EXPECT_EQ(page.ActiveScenario(), shown);
}

TEST_F(SSCalcScenarios, PageSettingsAreKeptForTheAgent)
{
    TSSCalcsAsync calcs(&FData);
    {
        TfrmSSCalcScenarios page(nullptr, &FData, &calcs);
        page.SetChartAxes(sslatAnnual, batCalendarYear);
        page.SetInstantSelect(qstLowest, true);
        page.SetInstantSelect(qstEarliest, true);
    }
    TMemIniFile* ini = GetConfig()->INIFile();
    EXPECT_EQ(ini->ReadString(u"TfrmSSCalcScenarios"_s, u"InstantSelects"_s, QString()), u"5,0"_s);
    EXPECT_EQ(ini->ReadInteger(u"TfrmSSCalcScenarios"_s, u"ChrtHorz"_s, -1), batCalendarYear);
    TfrmSSCalcScenarios again(nullptr, &FData, &calcs);
    EXPECT_EQ(again.InstantSelects(), QList<int>({qstLowest, qstEarliest}));
    EXPECT_EQ(again.ChartVertAxis(), sslatAnnual);
    EXPECT_EQ(again.ChartHorzAxis(), batCalendarYear);
}

TEST_F(SSCalcScenarios, TheListTakesItsStoredWidthWhenShown)
{
    TSSCalcsAsync calcs(&FData);
    struct TCase
    {
        QString Stored;   // empty: none
        int Expected;     // of a page 1600 pixels wide
    };
    const TCase cases[] = {{QString(), 400}, {u"0"_s, 640}, {u"-5"_s, 640}, {u"520"_s, 520}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Stored.toStdString());
        TMemIniFile* ini = GetConfig()->INIFile();
        ini->EraseSection(u"TfrmSSCalcScenarios"_s);
        if (!c.Stored.isEmpty())
            ini->WriteString(u"TfrmSSCalcScenarios"_s, u"ScenarioPanelWidth"_s, c.Stored);
        QWidget tab;
        auto* layout = new QVBoxLayout(&tab);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page = new TfrmSSCalcScenarios(&tab, &FData, &calcs);
        page->setMinimumWidth(1600);
        page->setMaximumWidth(1600);
        layout->addWidget(page);
        tab.show();
        page->show();
        auto* splitter = page->findChild<QSplitter*>(u"splScenarios"_s);
        ASSERT_NE(splitter, nullptr);
        EXPECT_NEAR(splitter->sizes().value(0), c.Expected, 12);
    }
}

// A page first shown while the window around it holds its painting (the
// main window does while a calculator opens) paints once the hold ends:
// reading its dock layout does not keep the hold for the page's dock site.
TEST_F(SSCalcScenarios, APageFirstShownWhileItsWindowHoldsPaintingPaintsAfterwards)
{
    TSSCalcsAsync calcs(&FData);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* page = new TfrmSSCalcScenarios(&window, &FData, &calcs);
    layout->addWidget(page);
    window.setUpdatesEnabled(false);
    window.show();   // the page's first showing reads its dock layout
    auto* dockSite = page->findChild<QMainWindow*>(u"dstMain"_s);
    ASSERT_NE(dockSite, nullptr);
    ASSERT_TRUE(dockSite->isVisible());
    window.setUpdatesEnabled(true);
    EXPECT_TRUE(dockSite->updatesEnabled());
    EXPECT_TRUE(page->findChild<QWidget*>(u"dpnlMain"_s)->updatesEnabled());
    // A dock site held on purpose stays held after the layout is read.
    dockSite->setUpdatesEnabled(false);
    page->LoadDockLayout();
    EXPECT_FALSE(dockSite->updatesEnabled());
}

TEST(SSGroupRow, TextShowsTheCountAndOnAWideGridTheRange)
{
    TSSScenarioRow row;
    row.Group = true;
    row.Description = u"Client Age : 66"_s;
    row.GroupCount = 1234;
    row.GroupLow = 1200000;
    row.GroupHigh = 1629640;
    EXPECT_EQ(SSGroupRowText(row, false), u"Client Age: 66    Scenarios: 1,234"_s);
    EXPECT_EQ(SSGroupRowText(row, true), u"Client Age: 66    Scenarios: 1,234    Range: $1,200,000 - $1,629,640"_s);
}

TEST_F(SSCalcScenarios, GroupingByAgeListsCollapsedGroups)
{
    TSSCalcsAsync calcs(&FData);
    TfrmSSCalcScenarios page(nullptr, &FData, &calcs);
    Run(page);
    const std::size_t scenarios = page.ScenarioRows().size();
    QComboBox* groupBy = page.GroupBy();
    groupBy->setCurrentIndex(groupBy->findData(1));
    auto* view = page.findChild<QTableView*>(u"tvScenarios"_s);
    ASSERT_NE(view, nullptr);
    int groups = 0;
    int members = 0;
    int first = -1;
    for (std::size_t r = 0; r < page.ScenarioRows().size(); ++r)
    {
        const TSSScenarioRow& row = page.ScenarioRows()[r];
        if (row.Group)
        {
            ++groups;
            members += row.GroupCount;
            if (first < 0)
                first = static_cast<int>(r);
            EXPECT_TRUE(row.Description.startsWith(u"Client Age: "_s));
            EXPECT_LE(row.GroupLow, row.GroupHigh);
        }
        else
            EXPECT_TRUE(view->isRowHidden(static_cast<int>(r)));   // collapsed
    }
    EXPECT_GT(groups, 1);
    EXPECT_EQ(static_cast<std::size_t>(members), scenarios);
    EXPECT_FALSE(view->horizontalHeader()->isVisibleTo(view));
    // Expanding a group shows its scenarios and the headers.
    page.ToggleGroup(first);
    EXPECT_FALSE(view->isRowHidden(first + 1));
    EXPECT_TRUE(view->horizontalHeader()->isVisibleTo(view));
    page.ToggleGroup(first);
    EXPECT_TRUE(view->isRowHidden(first + 1));
    EXPECT_FALSE(view->horizontalHeader()->isVisibleTo(view));
    // A group row is no pick; back to "None" the list has no group rows.
    EXPECT_TRUE(page.CheckScenario(first, true));
    EXPECT_FALSE(page.ScenarioRows()[static_cast<std::size_t>(first)].Compare);
    groupBy->setCurrentIndex(groupBy->findData(0));
    EXPECT_EQ(page.ScenarioRows().size(), scenarios);
}

}   // namespace
