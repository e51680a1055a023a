// The Retirement Solutions page on the engine tests' household: its class
// answers, the Active Comparison box for persons with and without plans,
// the chart's bars against the savings solutions, a bar click that applies
// its variation and tells the window, and the one-chart report rule.
#include "gap/ui/pages/DBCalcSavingsAnalysis.h"

#include "../../../../engine/driver/tests/HouseholdFixture.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireSavingValues.h"
#include "gap/GapChartConfig.h"
#include "gap/tests/SolutionPlanPersons.h"
#include "engine/needs/NeedsRegistration.h"
#include "core/types/Clock.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportPipeline.h"
#include "platform/ui/ComboEditors.h"
#include "gap/GAdmCalcs.h"
#include "reports/CaptureList.h"

#include "engine/needs/DollarNeedModel.h"
#include <QValueAxis>
#include <QBarCategoryAxis>
#include <QFontMetrics>
#include <QBarSet>
#include <QChartView>
#include <QChart>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QSpinBox>
#include <QDir>
#include <QRegularExpression>
#include <QStackedBarSeries>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The page registered as at start-up (before the gap settings, which list
// it) and the settings it reads.
void RegisterPageAndSettings()
{
    // The form registry and the configuration are shared by the tests in this program, so whatever
    // an earlier test left is dropped before each is filled again.
    ClearDBCalcForms();
    RegisterDBCalcSavingsAnalysis();
    FreeConfig();
    RegisterSettingsInOrder({{u"PENSION_CONFIG"_s, ConfigClassOf<TPensionConfig>()},
                             {u"PensionSeriesClrs"_s, ConfigClassOf<TGapChartConfig>()}});
    GetConfig()->LoadFromStream(nullptr);
}

// A page made through its registered class, as the window makes it.
std::unique_ptr<TfrmDBCalcSavingsAnalysis> MakePage(TRetireCalcs& aCalcs)
{
    // An unregistered class gives a null page instead of a crash, and the household fixture's
    // SetUp turns that into a test failure.
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(u"TfrmDBCalcSavingsAnalysis"_s);
    if (!c)
        return nullptr;
    // The page receives the address of aCalcs, so the caller must keep the calcs alive longer than
    // the page.
    return std::unique_ptr<TfrmDBCalcSavingsAnalysis>(
        static_cast<TfrmDBCalcSavingsAnalysis*>(c->Create(nullptr, false, nullptr, &aCalcs, nullptr)));
}

// Runs the page on the household of Ann and Ben, who have no pension plan. Each test starts with a
// new page and newly loaded settings, so a print flag or a bar click in one test does not reach
// the next.
class DBCalcSavingsAnalysisTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPageAndSettings();
        FPage = MakePage(FHome.Calcs());
        ASSERT_NE(FPage, nullptr);
        FPage->resize(1000, 600);
    }
    void TearDown() override
    {
        // The page is destroyed before the configuration it reads and the registry it came from.
        FPage.reset();
        FreeConfig();
        ClearDBCalcForms();
    }

    // Returns the entries of the comparison box in the order they are listed, so a test can check
    // content and order in one comparison.
    QStringList ComboTexts() const
    {
        QStringList texts;
        for (int i = 0; i < FPage->icbComparison->count(); ++i)
            texts << FPage->icbComparison->itemText(i);
        return texts;
    }

    // Must stay above FPage: members are destroyed in reverse order, and the page works on this
    // household's calcs.
    THouseholdFixture FHome;
    std::unique_ptr<TfrmDBCalcSavingsAnalysis> FPage;
};

TEST_F(DBCalcSavingsAnalysisTest, RegistersAsTheSolutionsPageAtOrderThirty)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByPageName(u"Retirement Solutions"_s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassPageOrder(), 30);
    EXPECT_EQ(c->PageType, gptSolutions);
    EXPECT_EQ(c->CalcReportPageName, u"Gap_SavingsAnalysis"_s);
    EXPECT_EQ(c->ImageName(cis48x48), u"PUZZLE_48"_s);
    EXPECT_EQ(FPage->HelpContext(), 1113);
    EXPECT_TRUE(FPage->UsesDockSite());
    ASSERT_EQ(FPage->DockPanels().size(), 1U);
    EXPECT_EQ(FPage->DockPanels()[0]->objectName(), u"dpnlChartConfig"_s);
    // One print box per solution, in enumeration order.
    const auto boxes = FPage->gbPrintItems->findChildren<QCheckBox*>();
    // Fatal, because the next line reads the first box without a check of its own.
    ASSERT_EQ(boxes.size(), 10);
    EXPECT_EQ(boxes[0]->text(), u"Cost of Waiting"_s);
}

TEST_F(DBCalcSavingsAnalysisTest, TheBoxOffersTheHouseholdSolutionsAndTheChartShowsTheirBars)
{
    // Ten solutions have a print box but just seven are offered here, since the plan solutions
    // need a pension plan and neither person has one.
    EXPECT_EQ(ComboTexts(), (QStringList{u"Cost of Waiting"_s, u"Retirement Ages"_s, u"Income Levels"_s,
                                         u"Life Expectancies"_s, u"Inflation"_s,
                                         u"Additional Savings Pre-Retire Interest Rates"_s,
                                         u"Additional Savings Retirement Interest Rates"_s}));
    for (TRetireSavingsSolution s : {cvWaiting, cvRetireAge, cvInflation, cvAddSavingsRetireROR})
    {
        SCOPED_TRACE(int(s));
        FPage->SetActiveComparison(s);
        FPage->UpdateDisplay(pasDisplay);
        EXPECT_EQ(FPage->GetActiveComparison(), s);
        // The expected bars come from a second chart built on the same calcs. The test therefore
        // proves that the page shows the solution's bars unchanged, not that the savings amounts
        // themselves are right.
        TSavingsSolutionChart expected(FHome.Calcs(), false);
        expected.Build(s, csClient, false);
        auto* series = FPage->Chart()->findChild<QStackedBarSeries*>();
        // Checked before the series is taken by index, and it also shows that a refresh replaces
        // the former series instead of adding another.
        ASSERT_EQ(FPage->Chart()->series().size(), 1);
        series = static_cast<QStackedBarSeries*>(FPage->Chart()->series()[0]);
        ASSERT_EQ(series->count(), static_cast<int>(expected.Bars().size()));
        for (int i = 0; i < series->count(); ++i)
        {
            EXPECT_EQ(series->barSets()[i]->label(), expected.Bars()[i].Label);
            // Each bar is a bar set of its own, with its amount at the category of the same index.
            // Bar 2, for example, is read from set 2 at category 2. This is what lets a bar have
            // its own label and colour.
            EXPECT_DOUBLE_EQ(series->barSets()[i]->at(i), expected.Bars()[i].Savings);
        }
        // The frequency marker in the text must have been replaced by a word such as Monthly.
        EXPECT_FALSE(FPage->FootText().contains(u"<SavingsFreq>"_s));
        EXPECT_TRUE(FPage->FootText().startsWith(u"Monthly Savings Required for"_s)) << FPage->FootText().toStdString();
    }
}

// On screen no plain line of a bar's mark is wider than "Start Today", so
// the chart never cuts a mark short ("Waiting 1...") and every bar keeps its
// caption and its amount; the words are all still there, in order.
TEST_F(DBCalcSavingsAnalysisTest, TheScreenMarksAreWrappedSoNoneIsCutShort)
{
    for (TRetireSavingsSolution s : {cvWaiting, cvRetireAge, cvLifeExpect, cvAddSavingsPreRetireROR})
    {
        SCOPED_TRACE(int(s));
        FPage->SetActiveComparison(s);
        FPage->UpdateDisplay(pasDisplay);
        // value(0) gives null for an empty list and qobject_cast gives null for another type, so
        // the assertion below catches a missing axis as well as a wrong one.
        auto* axis = qobject_cast<QBarCategoryAxis*>(FPage->Chart()->axes(Qt::Horizontal).value(0));
        ASSERT_NE(axis, nullptr);
        const QFontMetrics fm(axis->labelsFont());
        // The limit is measured in the axis's own font, so the test holds whatever font the
        // machine supplies.
        const int room = fm.horizontalAdvance(u"Start Today"_s);
        TSavingsSolutionChart expected(FHome.Calcs(), false);
        expected.Build(s, csClient, false);
        ASSERT_EQ(axis->count(), static_cast<int>(expected.Bars().size()));
        for (int i = 0; i < axis->count(); ++i)
        {
            const QString mark = axis->categories()[i];
            // Lines that still hold a tag are left out, because the font metrics would count the
            // characters of the tag as visible text.
            for (const QString& line : mark.split(u"<br>"_s))
                if (!line.contains(u'<'))
                    EXPECT_LE(fm.horizontalAdvance(line), room) << mark.toStdString();
            // The bar's own text breaks lines with a carriage return and the screen mark with a br
            // tag. Both become blanks and simplified() reduces runs of blanks to one, so just the
            // words and their order are compared, not where the lines break.
            QString words = expected.Bars()[i].MarkText;
            words.replace(u'\r', u' ');
            QString shown = mark;
            shown.replace(u"<br>"_s, u" "_s);
            EXPECT_EQ(shown.simplified(), words.simplified());
        }
    }
}

// A household whose plans meet its whole need has nothing to save: every
// bar is 0, and the money axis still reads in distinct whole dollars.
TEST_F(DBCalcSavingsAnalysisTest, WithNothingToSaveTheAxisLabelsStayDistinct)
{
    // The method is switched to dollars before the dollar model is fetched, and then its three
    // amounts are set to zero, so that no stage of retirement leaves a need to save for.
    TRetireSavingValues& values = FHome.Calcs().RetireValues();
    values.IncomeModels().SetIncomeMethod(ritnmDollar);
    TRetireIncomeDollarModel* need = DollarModelOf(values.IncomeModels());
    need->SetFirstRetireIncome(Currency());
    need->SetBothRetiredIncome(Currency());
    need->SetSurvivorIncome(Currency());
    // The amounts were changed directly on the model, so the calcs have to be told before the page
    // reads results from them.
    FHome.Calcs().Invalidate();
    FPage->SetActiveComparison(cvWaiting);
    FPage->UpdateDisplay(pasDisplay);
    auto* axis = qobject_cast<QValueAxis*>(FPage->Chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(axis, nullptr);
    auto* series = static_cast<QStackedBarSeries*>(FPage->Chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    for (int i = 0; i < series->count(); ++i)
        EXPECT_EQ(series->barSets()[i]->at(i), 0.0);
    const int ticks = axis->tickCount();
    // With a single tick the division below would be by zero.
    ASSERT_GE(ticks, 2);
    // Ticks that divide the range evenly lie (max - min) / (ticks - 1) apart. A range of 0 to 1
    // with five ticks would give steps of 0.25, and labels in whole dollars would repeat; 0 to 4
    // gives steps of 1 and five different labels.
    const double step = (axis->max() - axis->min()) / (ticks - 1);
    EXPECT_GE(step, 1.0) << "ticks closer than a dollar repeat their whole-dollar labels";
}

// The configuration panel: a print box stores its solution's print flag
// (the DB options limit is enabled only while that chart prints), and
// "View Each Bar a Different Color" gives the bars the palette's colours.
TEST_F(DBCalcSavingsAnalysisTest, TheConfigurationPanelDrivesThePrintFlagsAndTheBarColours)
{
    // The flags are read from the shared configuration and not from the page, which proves that a
    // click on a box is stored at once.
    TPensionConfig& config = *GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    QCheckBox* dbBox = FPage->findChild<QCheckBox*>(u"chkPrint_DBOption"_s);
    QCheckBox* ageBox = FPage->findChild<QCheckBox*>(u"chkPrint_RetireAge"_s);
    ASSERT_TRUE(dbBox && ageBox);
    ageBox->setChecked(false);
    EXPECT_FALSE(config.RetireSolutions().GetPrintConfigOption(cvRetireAge));
    // The flag of a box that was not touched must stay as it was.
    EXPECT_TRUE(config.RetireSolutions().GetPrintConfigOption(cvDBOption));
    // Switched off and on again, so the group is seen to follow the box in both directions.
    dbBox->setChecked(false);
    EXPECT_FALSE(FPage->gbDBOptions->isEnabled());
    dbBox->setChecked(true);
    EXPECT_TRUE(FPage->gbDBOptions->isEnabled());

    FPage->SetActiveComparison(cvRetireIncomeNeeded);
    // Counts the different colours among the bars, since the set keeps equal ones once. The series
    // is fetched anew at each call because a refresh may replace it.
    auto colours = [&] {
        QSet<QRgb> set;
        for (QBarSet* bar : static_cast<QStackedBarSeries*>(FPage->Chart()->series()[0])->barSets())
            set.insert(bar->color().rgb());
        return set.size();
    };
    FPage->UpdateDisplay(pasDisplay);
    // One colour for the whole chart before the option is set; afterwards five, one for each bar
    // of this solution.
    EXPECT_EQ(colours(), 1);
    FPage->chkColorEachBar->setChecked(true);   // refreshes the page
    EXPECT_EQ(colours(), 5);
    // Ann and Ben retire on different dates: the note says until when the
    // savings run.
    EXPECT_FALSE(FPage->lliAddSavingsNote->isHidden());
    EXPECT_FALSE(FPage->lliAddSavingsNote->text().isEmpty());
}

// Selecting a plan solution for a person without that plan falls back to
// Cost of Waiting.
TEST_F(DBCalcSavingsAnalysisTest, APlanSolutionFallsBackWithoutThePlan)
{
    FPage->SetActiveComparison(cvDBOption);
    EXPECT_EQ(FPage->GetActiveComparison(), cvWaiting);
    // The box has to follow the fallback, or it would name a solution other than the one the chart
    // shows.
    EXPECT_EQ(FPage->icbComparison->EditValue().toInt(), int(cvWaiting));
}

// Clicks bars one after another on the same household. The cases build on each other: the last one
// expects the rate of 7.0 that the first one applied, and the silent age click needs the age of 64
// set just before it. Reordering the table would break them.
TEST_F(DBCalcSavingsAnalysisTest, ABarClickAppliesItsVariationAndTellsTheWindow)
{
    struct Event
    {
        TPensionCalcValuesAction Action;
        TRetireSavingsSolutionSet Set;
    };
    std::vector<Event> events;
    // Notifications are collected here, so that a click which tells nobody can be recognised by an
    // empty list.
    FPage->SetOnCalcValueChanged(
        [&](QObject*, TPensionCalcValuesAction aAction, const TRetireSavingsSolutionSet& aSet, const QString&) {
            events.push_back({aAction, aSet});
        });
    struct Case
    {
        TRetireSavingsSolution Solution;
        int Bar;
        // Called after the click, so it returns the household's value as the click left it.
        std::function<double()> Read;
        double Expected;
        bool Notified;
    };
    const std::vector<Case> cases{
        {cvAddSavingsPreRetireROR, 4, [&] { return FHome.Values().PreRetireROR(); }, 7.0, true},
        {cvInflation, 0, [&] { return FHome.Calcs().RetireInflation(); }, 1.5, true},
        {cvRetireAge, 1, [&] { return double(FHome.Ann().RetireAgeInt()); }, 64, true},
        // The current age changes nothing and tells nobody.
        {cvRetireAge, 1, [&] { return double(FHome.Ann().RetireAgeInt()); }, 64, false},
        // Waiting bars cannot be clicked.
        {cvWaiting, 3, [&] { return FHome.Values().PreRetireROR(); }, 7.0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.Solution));
        // Emptied for each case, so the count below belongs to this click alone.
        events.clear();
        FPage->SetActiveComparison(c.Solution);
        // The refresh builds the bars of the chosen solution, and the click below refers to them
        // by index.
        FPage->UpdateDisplay(pasDisplay);
        // The second age click is on the bar of the age the first one kept.
        int bar = c.Bar;
        // For the silent age case the bar number in the table is replaced: the bar is searched by
        // the ending of its label, so the test does not depend on where the chart places the
        // current age.
        if (c.Solution == cvRetireAge && !c.Notified)
            for (int i = 0; i < static_cast<int>(FPage->SolutionChart().Bars().size()); ++i)
                if (FPage->SolutionChart().Bars()[i].Label.endsWith(u"(Current)"_s))
                    bar = i;
        FPage->SavingsBarClick(bar);
        EXPECT_DOUBLE_EQ(c.Read(), c.Expected);
        // Fatal, because the first event is read next whenever one is expected.
        ASSERT_EQ(events.size(), c.Notified ? 1U : 0U);
        if (c.Notified)
        {
            EXPECT_EQ(events[0].Action, pcvaAssignFromClass);
            // The set names the clicked solution and nothing else, so the window learns exactly
            // which variation was applied.
            EXPECT_EQ(events[0].Set, TRetireSavingsSolutionSet{c.Solution});
        }
    }
}

TEST_F(DBCalcSavingsAnalysisTest, TheChartIsOfferedForCaptureAndTheDescriptionsFollowTheGapReportsPersons)
{
    TCaptureList cap;
    FPage->GetCapture(cap);
    ASSERT_EQ(cap.Count(), 1);
    EXPECT_EQ(cap.Items(0).Handle.data(), static_cast<QObject*>(FPage->chrtSavingsNeeded));
    EXPECT_EQ(cap.Items(0).Description, u"Savings Solution"_s);

    // The savings module is given the gap module's address, so gap is declared first and destroyed
    // last.
    TdmDBCalcs gap(FHome.Calcs());
    TdmDBCalcSavingsAnalysis dm(&gap, &FHome.Calcs());
    // Without this check the comparison below would also hold if both sides were null.
    ASSERT_NE(gap.Pipeline(u"plGapClientSpouse"_s), nullptr);
    EXPECT_EQ(dm.plGASavingsAnalysisCurrent().MasterDataPipeline(), gap.Pipeline(u"plGapClientSpouse"_s));
    EXPECT_EQ(dm.Pipelines().size(), 4U);
    // The gap module hands the savings pipelines on with its own.
    EXPECT_EQ(gap.Pipeline(u"plSavingsAnalysisBars"_s), &dm.plSavingsAnalysisBars());
}

TEST_F(DBCalcSavingsAnalysisTest, ReportGraphicsAndTheOneChartReport)
{
    // A key of another chart must be declined, so that the request can be told apart from one this
    // page has drawn.
    TPELXReportGraphic other(u"Gap_RetireYears"_s);
    EXPECT_FALSE(FPage->GetReportGraphic(other));
    TPELXReportGraphic inflation(u"Gap_SavingsAnalysis_Inflation"_s);
    // The rectangle and the bitmap have the same size, and the bitmap starts out white, which
    // gives the pixel check below a known background.
    inflation.SetRect(QRect(0, 0, 600, 300));
    inflation.SetUseBitmap(true);
    inflation.Bitmap() = QImage(600, 300, QImage::Format_ARGB32);
    inflation.Bitmap().fill(Qt::white);
    // The screen shows another solution than the one the report key asks for, so the page has to
    // switch for the drawing and then switch back.
    FPage->SetActiveComparison(cvRetireAge);
    ASSERT_TRUE(FPage->GetReportGraphic(inflation));
    EXPECT_EQ(FPage->GetActiveComparison(), cvRetireAge) << "the screen's solution comes back";
    EXPECT_EQ(FPage->SolutionChart().Bars().size(), 5U);
    // Something was drawn: not every pixel is the white it started with.
    const QImage& image = inflation.Bitmap();
    // Looks at every third pixel in both directions, at most 200 x 100 for this bitmap, and stops
    // at the first one that is not white.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; y += 3)
        for (int x = 0; x < image.width() && !drawn; x += 3)
            drawn = image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(drawn);

    TPensionConfig& config = *GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    // The report's name stands on the second line, indented and in lower case, so finding it must
    // not depend on its position, leading blanks or case.
    const QStringList oneChart{u"Title=Savings"_s, u"  gap_savingsanalysis_onechart"_s};
    config.SetAllowSavingsSolutionsOneChartReport(false);
    EXPECT_FALSE(FPage->ShowReport(oneChart));
    // Even with the setting off, a report without that name must still be shown.
    EXPECT_TRUE(FPage->ShowReport({u"Title=Other"_s}));
    config.SetAllowSavingsSolutionsOneChartReport(true);
    EXPECT_TRUE(FPage->ShowReport(oneChart));
}
// The page at 1366 x 768 with the retirement-age chart and its
// configuration panel, kept under artifacts/gap-pages/ for the docs.
TEST_F(DBCalcSavingsAnalysisTest, PictureOfThePage)
{
    FPage->SetActiveComparison(cvRetireAge);
    FPage->UpdateDisplay(pasDisplay);
    QWidget window;
    window.resize(1366, 768);
    // Parented before the window is shown, because a child added to a visible parent would stay
    // hidden until shown itself.
    FPage->setParent(&window);
    FPage->setGeometry(0, 0, 1366, 768);
    window.show();
    // Lets the event loop run, so that layout and painting are done before the window is grabbed.
    QTest::qWait(150);
    const QString dir = QDir::currentPath() + u"/artifacts/gap-pages"_s;
    QDir().mkpath(dir);
    const QImage picture = window.grab().toImage();
    // The grabbed image is measured in device pixels, so this equality expects a screen scale of
    // 1.
    EXPECT_EQ(picture.size(), QSize(1366, 768));
    EXPECT_TRUE(picture.save(dir + u"/gap-retirement-solutions-1366x768.png"_s));
    // Takes the page back from the window, which would otherwise delete it at the end of this
    // scope although FPage owns it too.
    FPage->setParent(nullptr);
}
// The charts of both persons lie in one list. Picking those of one person keeps their order, so
// the result is that person's print order.
QStringList PrintedTitles(TfrmDBCalcSavingsAnalysis& aPage, TClientSpouse aCS)
{
    QStringList titles;
    TRetirementScenarios& charts = aPage.dmCalcSA().PrintingOptions();
    for (int i = 0; i < charts.Count(); ++i)
        if (charts.Items(i)->CS == aCS)
            titles << charts.Items(i)->Title;
    return titles;
}

// Ann and Ben have no pension plan: the client's charts in print order, the
// spouse's without the household's charts; each with a paragraph, a
// picture and its bars; the screen keeps its solution.
TEST_F(DBCalcSavingsAnalysisTest, PrintingMakesTheChartsInPrintOrderPerPerson)
{
    FPage->SetActiveComparison(cvLifeExpect);
    FPage->UpdateDisplay(pasDisplay);
    // Drawing the charts varies the household's values, so the amount is noted here and compared
    // after printing.
    const Currency before = FHome.Values().RetireSavingsNeeded();
    FPage->BeforePrint(nullptr, {});
    // Seven charts for the client but two for the spouse: retirement age and life expectancy
    // belong to a person, while the other five concern the household and are printed once, with
    // the client.
    EXPECT_EQ(PrintedTitles(*FPage, csClient),
              (QStringList{u"Retirement Ages"_s, u"Life Expectancies"_s, u"Cost of Waiting Before Increasing Savings"_s,
                           u"Inflation"_s, u"Changes in Income Level"_s,
                           u"Rate of Return on Additional Savings Before Retirement"_s,
                           u"Rate of Return on Additional Savings During Retirement"_s}));
    EXPECT_EQ(PrintedTitles(*FPage, csSpouse), (QStringList{u"Retirement Ages"_s, u"Life Expectancies"_s}));
    TRetirementScenarios& charts = FPage->dmCalcSA().PrintingOptions();
    for (int i = 0; i < charts.Count(); ++i)
    {
        const TRetirementScenario& chart = *charts.Items(i);
        SCOPED_TRACE(chart.Title.toStdString());
        EXPECT_FALSE(chart.Picture.isNull());
        // Every variable answered: no tag left, no tag error.
        EXPECT_FALSE(chart.Descrip.contains(QRegularExpression(u"%[A-Za-z]"_s))) << chart.Descrip.toStdString();
        EXPECT_FALSE(chart.Descrip.contains(u"Tag"_s)) << chart.Descrip.toStdString();
        EXPECT_FALSE(chart.Descrip.isEmpty());
        EXPECT_FALSE(chart.Descrip.contains(u"<SavingsFreq>"_s));
        // A printed chart's paragraph says below, while the current solution's description,
        // checked further down, says above.
        EXPECT_TRUE(chart.Descrip.contains(u"below"_s)) << chart.Descrip.toStdString();
    }
    // Each person's retirement-age chart keeps the bars drawn for it, once.
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        SCOPED_TRACE(int(cs));
        const TRetirementScenario* ages = nullptr;
        // The loop ends at the first match, because ages is part of its condition.
        for (int i = 0; i < charts.Count() && !ages; ++i)
            if (charts.Items(i)->Scenario == cvRetireAge && charts.Items(i)->CS == cs)
                ages = charts.Items(i);
        ASSERT_NE(ages, nullptr);
        TSavingsSolutionChart built(FHome.Calcs(), false);
        built.Build(cvRetireAge, cs, true);
        // The count is what would reveal bars stored twice. It is fatal because the loop below
        // reads the stored bars by the index of the built ones.
        ASSERT_EQ(ages->Scenarios().Count(), static_cast<int>(built.Bars().size()));
        for (int i = 0; i < static_cast<int>(built.Bars().size()); ++i)
            EXPECT_DOUBLE_EQ(ages->Scenarios().Items(i)->MonthlySavings, built.Bars()[i].Savings);
    }
    EXPECT_TRUE(FPage->dmCalcSA().CurrDescrip(csClient).contains(u"above"_s));
    // One record per chart over both persons, here 7 + 2 = 9.
    EXPECT_EQ(FPage->dmCalcSA().plSavingsAnalysis().RecordCount(), charts.Count());
    EXPECT_EQ(FPage->GetActiveComparison(), cvLifeExpect);
    EXPECT_EQ(FPage->WorkingCS(), csClient);
    EXPECT_EQ(FHome.Values().RetireSavingsNeeded(), before);
    FPage->AfterPrint(nullptr);
    // The reference still names the page's own list, now emptied. Pointers taken from it earlier,
    // such as ages, must not be used after this call.
    EXPECT_EQ(charts.Count(), 0);
}

TEST_F(DBCalcSavingsAnalysisTest, OnlyTheFlaggedSolutionsArePrinted)
{
    TPensionConfig& config = *GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    // The high value is itself a solution, hence the inclusive bound. Each flag is written, so no
    // default setting can add a chart.
    for (int i = 0; i <= RetireSavingsSolutionHigh; ++i)
        config.RetireSolutions().SetPrintConfigOption(static_cast<TRetireSavingsSolution>(i),
                                                      i == cvInflation || i == cvRetireAge);
    FPage->BeforePrint(nullptr, {});
    EXPECT_EQ(PrintedTitles(*FPage, csClient), (QStringList{u"Retirement Ages"_s, u"Inflation"_s}));
    // Inflation is flagged too but is a chart of the household, so the spouse gets the retirement
    // ages alone.
    EXPECT_EQ(PrintedTitles(*FPage, csSpouse), (QStringList{u"Retirement Ages"_s}));
}

// "Gap_SavingsAnalysis" alone draws the current solution; with a report key
// that solution, adding a client chart for it when the print has none.
TEST_F(DBCalcSavingsAnalysisTest, AReportGraphicByKeyAddsItsChartWhenMissing)
{
    FPage->SetActiveComparison(cvRetireAge);
    TPELXReportGraphic plain(u"Gap_SavingsAnalysis"_s);
    ASSERT_TRUE(FPage->GetReportGraphic(plain));
    // The plain name draws what is on screen and leaves the list of printed charts empty.
    EXPECT_EQ(FPage->dmCalcSA().PrintingOptions().Count(), 0);
    // The part after the plain name selects the solution, independent of the one on screen.
    TPELXReportGraphic keyed(u"Gap_SavingsAnalysis_Inflation"_s);
    ASSERT_TRUE(FPage->GetReportGraphic(keyed));
    TRetirementScenario* chart = FPage->dmCalcSA().PrintingOptions().GetScenarios(cvInflation);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->CS, csClient);
    EXPECT_EQ(chart->Title, u"Inflation"_s);
    const int bars = chart->Scenarios().Count();
    EXPECT_GT(bars, 2) << "the added chart keeps the bars drawn for it";
    // The same request again must find the chart added before. The pointer in chart stays in use
    // afterwards, which relies on the list keeping that object.
    ASSERT_TRUE(FPage->GetReportGraphic(keyed));
    EXPECT_EQ(FPage->dmCalcSA().PrintingOptions().Count(), 1) << "added once";
    EXPECT_EQ(chart->Scenarios().Count(), bars) << "a chart drawn again keeps its bars once";
    EXPECT_EQ(FPage->GetActiveComparison(), cvRetireAge);
}

// A married client with a DB plan and a spouse without a plan.
class DBCalcSavingsAnalysisDBTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPageAndSettings();
        // Done before a test calls Open, so the need models are registered by the time the calcs
        // are made.
        RegisterNeedModelClasses();
    }
    void TearDown() override
    {
        // The page works on FCalcs and therefore has to go before it.
        FPage.reset();
        FCalcs.reset();
        FreeConfig();
        ClearDBCalcForms();
    }
    // Builds the couple, gives the client alone a DB plan with aDBOptions alternatives, and then
    // makes the page. Tests call it themselves, since the number of options differs between them.
    // The plan is in place before the page is created, so the page meets a finished household.
    void Open(int aDBOptions)
    {
        FCalcs = std::make_unique<TRetireCalcs>(false, &FKind);
        FCalcs->SetHasSpouse(true);
        // Both persons retire at 65 and live to 90. They differ just in their birth dates, set
        // below, and in the plan.
        for (TRetirePersonBase* p : {FCalcs->Client(), FCalcs->Spouse()})
        {
            p->SetRetireAgeInt(65);
            p->SetRetireMonth(3);
            p->SetRetireLifeExpectMethod(lemAge);
            p->SetRetireLifeExpectAgeData(90);
        }
        FCalcs->Client()->SetDOB(EncodeDate(1975, 3, 14));
        FCalcs->Spouse()->SetDOB(EncodeDate(1977, 9, 1));
        GiveSolutionPlan(*FCalcs, static_cast<TRetirePerson*>(FCalcs->Client()), pptDB, aDBOptions);
        FPage = MakePage(*FCalcs);
    }

    // A fixed today keeps the ages the same whenever the tests run: the client is 51 and the
    // spouse 48.
    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    // The calcs are given its address, so it is declared before them and outlives them.
    TRetirePersonKind FKind;
    std::unique_ptr<TRetireCalcs> FCalcs;
    std::unique_ptr<TfrmDBCalcSavingsAnalysis> FPage;
};

TEST_F(DBCalcSavingsAnalysisDBTest, TheOptionsChartIsPrintedUpToTheMaximumOfOptions)
{
    struct Case
    {
        int Alternatives;   // besides the primary option
        bool Printed;
    };
    // With the primary option these are 7 and 5 options against a maximum of 5. Seven is over the
    // limit and drops the chart, while exactly five still prints.
    for (const Case& c : {Case{6, false}, Case{4, true}})
    {
        SCOPED_TRACE(c.Alternatives);
        Open(c.Alternatives);
        // Confirms that the primary option counts too, on which the comparison with the maximum
        // rests.
        ASSERT_EQ(static_cast<TRetirePerson*>(FCalcs->Client())->DBAct()->Options().VisibleCount(), c.Alternatives + 1);
        FPage->seMaxOptions->setValue(5);
        FPage->BeforePrint(nullptr, {});
        EXPECT_EQ(FPage->dmCalcSA().PrintingOptions().GetScenarios(cvDBOption) != nullptr, c.Printed);
        // The options chart comes second, after the retirement ages. When it is left out, life
        // expectancies move up to its place. value(1) gives an empty text for a list that is too
        // short, so the comparison fails without reading past the end.
        EXPECT_EQ(PrintedTitles(*FPage, csClient).value(1),
                  c.Printed ? u"Options for the Retirement Plan"_s : u"Life Expectancies"_s);
        FPage->AfterPrint(nullptr);
    }
}

TEST_F(DBCalcSavingsAnalysisDBTest, ThePlanOptionsFallBackForThePersonWithoutThePlan)
{
    Open(2);
    FPage->UpdateDisplay(pasDisplay);
    // The client has the plan, so here the choice stands; the fallback below is caused by the
    // change of person alone.
    FPage->SetActiveComparison(cvDBOption);
    EXPECT_EQ(FPage->GetActiveComparison(), cvDBOption);
    FPage->SetWorkingWith(csSpouse);
    EXPECT_EQ(FPage->GetActiveComparison(), cvWaiting);
    // Filled again for the spouse, so the loop checks that the plan's entry is gone from the box
    // and not merely unselected.
    FPage->FillComparisonList();
    for (int i = 0; i < FPage->icbComparison->count(); ++i)
        EXPECT_NE(FPage->icbComparison->itemText(i), u"Retirement Plan Options"_s);
}
}   // namespace
