// The Overview page: its class answers; the engine tests' household (no
// pension plan) and the defined-benefit household of the gap report tests
// (a three-option plan, the client retiring at 62 with a final average
// salary of 80,000 entered); the option grid's height, editing rules,
// election and stored layout; the settings panels; the final average salary
// window; pictures of the page.
#include "gap/ui/pages/DBCalcOverview.h"
#include "PageTestSupport.h"

#include "../../../../engine/driver/tests/HouseholdFixture.h"
#include "gap/tests/GapReportTestSupport.h"
#include "gap/tests/OverviewFederalFixture.h"
#include "federal/FedService.h"
#include "federal/FedSupplemental.h"
#include "federal/FederalAccount.h"
#include "federal/TSPAccount.h"
#include "federal/tests/FederalAccountFixture.h"
#include "core/types/SysUtils.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/SetupPensionClass.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/NeedsRegistration.h"
#include "gap/GapChartConfig.h"
#include "gap/GapReportAccountLines.h"
#include "gap/ui/pages/DBFASMethod.h"
#include "platform/ui/Editors.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBActISSCrediting.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/SSAccount.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/DBPlanPrinting.h"
#include "socialsecurity/SSActions.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SocialSecurityData.h"
#include "socialsecurity/tests/SSTestPerson.h"
#include "reports/CaptureList.h"
#include "tests/support/SourceTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace overview_test {

// Shared by both fixtures and called before a page is made. TearDown clears the classes and
// settings again, so each test starts from a fresh registration.
void RegisterOverviewAndSettings()
{
    RegisterPageAndSettings(RegisterDBCalcOverview);
}

// The page keeps working on aCalcs, so the caller must keep that object alive longer than the
// page. Callers assert that the result is not null before using it.
std::unique_ptr<TfrmPensionOverview> MakeOverview(TRetireCalcs& aCalcs)
{
    return MakeRegisteredPage<TfrmPensionOverview>(aCalcs);
}

// Returns the live settings, so tests can prepare a choice before the page is built and read back
// what the page has written.
TPensionConfig& PensionSettings()
{
    return *GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
}

// Expected ages and durations all pass through this one call with fixed flags, so a change in how
// the page words them needs only one change here.
QString Years(double aYears)
{
    return YearsMonthsDescription(true, false, true, aYears);
}

// A picture of the page at 1366 x 768 into the build's artefacts.
void SavePicture(TfrmPensionOverview& aPage, const QString& aFile)
{
    // The window is a local that becomes the page's parent for the length of the picture, giving
    // it an exact size whatever the test had set before.
    QWidget window;
    window.resize(1366, 768);
    aPage.setParent(&window);
    aPage.setGeometry(0, 0, 1366, 768);
    window.show();
    // Gives the event loop time to lay out and paint before the window is grabbed.
    QTest::qWait(150);
    const QString dir = QDir::currentPath() + u"/artifacts/gap-pages"_s;
    QDir().mkpath(dir);
    const QImage picture = window.grab().toImage();
    // grab() delivers device pixels, so this size holds on a display with a device pixel ratio of
    // 1.
    EXPECT_EQ(picture.size(), QSize(1366, 768));
    EXPECT_TRUE(picture.save(dir + u"/"_s + aFile));
    // The page must leave the window before the window goes out of scope. A QWidget deletes its
    // children, and the caller's unique_ptr would then delete the page a second time.
    aPage.setParent(nullptr);
}

}   // namespace overview_test

namespace {

using namespace overview_test;

// ---------------------------------------------------------------- household

class DBCalcOverviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterOverviewAndSettings();
        FPage = MakeOverview(FHome.Calcs());
        ASSERT_NE(FPage, nullptr);
        FPage->resize(1200, 700);
    }
    void TearDown() override
    {
        // The page goes before the settings because its destructor writes the grid layout into
        // them.
        FPage.reset();
        FreeConfig();
        ClearDBCalcForms();
    }

    // Declared before the page, and so destroyed after it: the page refers to this household's
    // calculations.
    THouseholdFixture FHome;
    std::unique_ptr<TfrmPensionOverview> FPage;
};

TEST_F(DBCalcOverviewTest, RegistersAsTheRequiredFirstPage)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByPageName(u"Overview"_s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassPageOrder(), 5);
    EXPECT_TRUE(c->Meta.Required);
    EXPECT_EQ(c->PageType, gptOverview);
    EXPECT_EQ(c->CalcReportPageName, u"Gap_Overview"_s);
    EXPECT_EQ(c->ImageName(cis128x128), u"OVERVIEW_128"_s);
    EXPECT_EQ(FPage->HelpContext(), 18300);
    EXPECT_TRUE(FPage->UsesDockSite());
    ASSERT_EQ(FPage->DockPanels().size(), 2U);
    EXPECT_EQ(FPage->DockPanels()[0]->windowTitle(), u"Defined Benefit Config"_s);
    EXPECT_EQ(FPage->DockPanels()[1]->windowTitle(), u"Config"_s);
    // Every savings solution is offered.
    const TRetireSavingsSolutionSet all = FPage->GetConfigurableControls(vsfComparison);
    // Runs over the enum by number, both ends included. Here cvWaiting belongs to the set, unlike
    // on the General Overview page.
    for (int s = cvWaiting; s <= cvAddSavingsRetireROR; ++s)
        EXPECT_TRUE(all.Contains(static_cast<TRetireSavingsSolution>(s))) << s;
    TCaptureList captures;
    FPage->GetCapture(captures);
    EXPECT_EQ(captures.Count(), 1);
}

TEST_F(DBCalcOverviewTest, APersonWithoutAPlanSeesTheHeaderAndNoAccountSections)
{
    FPage->UpdateDisplay(pasDisplay);
    TRetirePersonBase& ann = FHome.Ann();
    EXPECT_EQ(FPage->lgRetireValues->title(), u"Values for Client"_s);
    // The current date is the household's fixed day, not the machine's, so the ages and the years
    // until retirement come out the same on every run.
    EXPECT_EQ(FPage->lliDate.Current->text(), DateToStr(THouseholdFixture::DefaultToday()));
    EXPECT_EQ(FPage->lliDate.Retire->text(), DateToStr(ann.RetireDate()));
    EXPECT_EQ(FPage->lliAge.Current->text(), Years(ann.CurrentAge()));
    EXPECT_EQ(FPage->lliAge.Retire->text(), Years(ann.RetireAgeDbl()));
    EXPECT_EQ(FPage->lliYearsUntilRetire->text(), Years(ann.YearsUntilRetire()));
    // The spouse block, by the household's spouse.
    EXPECT_FALSE(FPage->lliSpouseHeader->isHidden());
    EXPECT_EQ(FPage->lliSpouseHeader->text(), u"Spouse"_s);
    EXPECT_EQ(FPage->lliSpouseAge.Current->text(), Years(ann.SpousesAge()));
    // No plan: the DC section without its two groups, no service rows, the
    // general settings panel.
    EXPECT_FALSE(FPage->lgDCAct->isHidden());
    // isHidden() reads the widget's own flag and so works on a page that was never shown, where
    // isVisible() would be false for everything.
    EXPECT_TRUE(FPage->lgDCRetireAct->isHidden());
    EXPECT_TRUE(FPage->lgDCAddSavings->isHidden());
    EXPECT_TRUE(FPage->lgDBAct->isHidden());
    EXPECT_TRUE(FPage->lliYOS.Caption->isHidden());
    EXPECT_TRUE(FPage->lliQualifyingYOS.Caption->isHidden());
    EXPECT_TRUE(FPage->FdpnlDBGridConfig->isHidden());
    EXPECT_FALSE(FPage->FdpnlGridConfig->isHidden());
    EXPECT_FALSE(FPage->lliNothingToShow->isHidden());
    EXPECT_EQ(FPage->lliNothingToShow->text(),
              u"No retirement plan is chosen for Client: the page shows the dates, ages and Social Security only."_s);
    // Filling the editors while displaying must not count as a change by the user.
    EXPECT_FALSE(FPage->Dirty());
}

TEST_F(DBCalcOverviewTest, TheLifeExpectancyRowsFollowTheDisplaySetting)
{
    TRetirePersonBase& ann = FHome.Ann();
    struct Case
    {
        int Display;   // position in the editor
        QString Caption;
        QString Current;
        QString Retire;
    };
    // The same expectancy is told in two ways: as an age, the current age plus the years left, or
    // as the years alone. Someone aged 60 with 25 years left reads as 85 in the first and 25 in
    // the second.
    const Case cases[] = {
        {0, u"Life Expectancy (Age)"_s, Years(ann.CurrentAge() + ann.CurrentLifeExpect()),
         Years(ann.RetireLifeExpectAgeCalc())},
        {1, u"Life Expectancy (Years)"_s, Years(ann.CurrentLifeExpect()), Years(ann.RetireLifeExpectYears())},
    };
    FPage->UpdateDisplay(pasDisplay);
    int recalcs = 0;
    // Replaces the page's notification with a counter, so the test can tell a change that only
    // redraws from one that needs new figures.
    FPage->SetOnCalcValueChanged([&recalcs](QObject*, TPensionCalcValuesAction, const TRetireSavingsSolutionSet&,
                                            const QString&) { ++recalcs; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Display);
        // The defined-benefit panel has its own editor for the same setting. A choice made in one
        // must appear in the other, in the settings and in the row, with no UpdateDisplay called.
        FPage->icbLifeExpectancyDisplay->setCurrentIndex(c.Display);
        EXPECT_EQ(FPage->icbLifeExpectancyDisplayDB->currentIndex(), c.Display);
        EXPECT_EQ(int(PensionSettings().LifeExpectDisplayOption()), c.Display);
        EXPECT_EQ(FPage->lliLifeExpect.Caption->text(), c.Caption);
        EXPECT_EQ(FPage->lliLifeExpect.Current->text(), c.Current);
        EXPECT_EQ(FPage->lliLifeExpect.Retire->text(), c.Retire);
    }
    // The display alone asks for no recalculation; the savings frequency does.
    EXPECT_EQ(recalcs, 0);
    // The frequency changes what the savings amounts mean, so exactly one recalculation is
    // requested, on top of the setting being stored.
    FPage->icbAddSavingsFreq->setCurrentIndex(1);
    EXPECT_EQ(PensionSettings().AddSavingsFreq(), asfPrePaycheck);
    EXPECT_EQ(recalcs, 1);
}

TEST_F(DBCalcOverviewTest, PictureOfThePage)
{
    FPage->UpdateDisplay(pasDisplay);
    SavePicture(*FPage, u"gap-overview-1366x768.png"_s);
}

// ---------------------------------------------------------------- DB person

class DBCalcOverviewDBTest : public ::testing::Test
{
protected:
    // No page is made here. Each test calls Open() itself, which lets it put settings or a stored
    // layout in place first.
    void SetUp() override
    {
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        RegisterOverviewAndSettings();
    }
    void TearDown() override
    {
        // The page refers to the calculations and writes its layout to the settings when
        // destroyed, so it goes first and the settings go after both.
        FPage.reset();
        FCalcs.reset();
        FreeConfig();
        ClearDBCalcForms();
    }
    // Builds the household from the plan text, calculates, then creates and displays the page. It
    // may be called repeatedly within a test to get a new page on the same settings; FAct and
    // FPage are replaced each time, so pointers from an earlier call must not be kept.
    void Open(const QString& aPlanText = DBAccountPlanText())
    {
        // The old page has to go before the calculations it refers to. Its destructor also stores
        // the grid layout, which the page created below reads back.
        FPage.reset();
        FCalcs = std::make_unique<TRetireCalcs>(false);
        FAct = GapDBHousehold(*FCalcs, aPlanText);
        // The account is calculated before the page exists, so the first display already finds
        // finished figures.
        FAct->Calculate();
        FPage = MakeOverview(*FCalcs);
        ASSERT_NE(FPage, nullptr);
        FPage->resize(1300, 750);
        FPage->SetOnCalcValueChanged([this](QObject*, TPensionCalcValuesAction, const TRetireSavingsSolutionSet&,
                                            const QString&) { ++FRecalcs; });
        FPage->UpdateDisplay(pasDisplay);
        // Cleared last, so that a request raised while the page was being set up is not counted
        // against the test.
        FRecalcs = 0;
    }
    int Rows() const { return FPage->OptionsModel()->RowCount(); }
    // The shown savings and value columns in display order.
    std::vector<int> ShownValueColumns() const
    {
        // The header knows two numberings: the logical index is the column's dbogi item and stays
        // fixed, the visual index is its place on screen. Walking by visual index gives the order
        // the user sees.
        QHeaderView* header = FPage->grdOptions->horizontalHeader();
        std::vector<int> shown;
        for (int visual = 0; visual < header->count(); ++visual)
        {
            const int item = header->logicalIndex(visual);
            // Hidden columns still hold a visual place and must be skipped. Items numbered below
            // dbogiSavingsToday are the identifying columns, such as the tick and the names, and
            // are left out too.
            if (!FPage->grdOptions->isColumnHidden(item) && item >= dbogiSavingsToday)
                shown.push_back(item);
        }
        return shown;
    }

    // Fixes today at 15 June 2026. Declared first, it is in force while the other members are
    // built and until they are gone, so ages, service and months early do not drift with the real
    // date.
    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    std::unique_ptr<TRetireCalcs> FCalcs;
    // Not owned here; it belongs to the household in FCalcs and changes with every Open(). It
    // stays null in tests that build their household in another way.
    TDBAccount* FAct = nullptr;
    std::unique_ptr<TfrmPensionOverview> FPage;
    int FRecalcs = 0;
};

TEST_F(DBCalcOverviewDBTest, TheDefinedBenefitSectionWritesOutThePrimaryCalculation)
{
    Open();
    EXPECT_TRUE(FPage->lgDCAct->isHidden());
    EXPECT_FALSE(FPage->lgDBAct->isHidden());
    EXPECT_FALSE(FPage->FdpnlDBGridConfig->isHidden());
    EXPECT_TRUE(FPage->FdpnlGridConfig->isHidden());
    // The formula row: FAS x crediting x YOS = annual value.
    EXPECT_FALSE(FPage->lgDBFormula->isHidden());
    EXPECT_TRUE(FPage->lgDBFASLine->isHidden());
    // The FAS was entered: its editor shows instead of the label.
    EXPECT_FALSE(FPage->curFASManual->isHidden());
    EXPECT_TRUE(FPage->lliDBFAS->isHidden());
    EXPECT_DOUBLE_EQ(FPage->curFASManual->Value(), 80000.0);
    // The label shows whole dollars, so the expected amount is rounded before it is formatted:
    // 12,345.67 is expected as 12,346.
    EXPECT_EQ(FPage->lliDBAnnualValue->text(), GapMoneyText(std::round(FAct->PrePenaltyValue().ToDouble())));
    EXPECT_EQ(FPage->lgDBPrimaryOption->title(), u"Single Life Annual Calculation"_s);
    // Retiring at 62 under a plan normal at 65: the penalty line and the
    // reduced value of the primary option.
    TDBEarlyRetire& early = FAct->EarlyRetire();
    // The lines below exist only for an early retirement, so the test stops here if the
    // household's dates no longer produce one.
    ASSERT_TRUE(early.IsEarly());
    EXPECT_EQ(FPage->lliPenaltyCaption->text(),
              u"Penalty of %1 for Retiring %2 Months Early"_s.arg(FormatTrimmedPercent(early.PenaltyPercent(), 4))
                  .arg(early.MonthsEarly()));
    EXPECT_FALSE(FPage->lliPrimaryValue->isHidden());
    EXPECT_EQ(FPage->lliPrimaryValueCaption->text(), u"Calculated Annual Value for Single Life"_s);
    EXPECT_EQ(FPage->lliPrimaryValue->text(),
              GapMoneyText(std::round(FAct->PrimaryOption()->AnnualValue().ToDouble())));
    // The grid: one row per option, the elected one ticked.
    ASSERT_EQ(Rows(), 3);
    // All three options are listed, so an option's index in the account is also its row in the
    // grid. With hidden options the two could part.
    const QModelIndex selected = FPage->OptionsModel()->index(FAct->ActiveOptionIdx(), dbogiSelected);
    EXPECT_EQ(selected.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The grid shows monthly amounts, while the calculation above it is annual; the expected value
    // therefore comes from MonthlyValue().
    EXPECT_EQ(FPage->OptionsModel()->index(1, dbogiBothIncome).data().toString(),
              GapMoneyText(std::round(FAct->Options()[1]->MonthlyValue().ToDouble())));
}

TEST_F(DBCalcOverviewDBTest, TheGridIsSizedForThreeToTenRows)
{
    Open();
    QTableView* grid = FPage->grdOptions;
    // The fixed part of the height: the header's hint plus the frame at top and bottom. The rows
    // and a margin of 2 pixels are added to it.
    const int header = grid->horizontalHeader()->sizeHint().height() + 2 * grid->frameWidth();
    const int row = grid->verticalHeader()->defaultSectionSize();
    struct Case
    {
        int Rows;
        int Expected;
    };
    // The row count is held between 3 and 10: 1 and 2 rows get the height of 3, 7 get their own,
    // 15 get that of 10 and have to scroll. An empty grid does not follow the rule and gets 32
    // pixels below the header.
    for (const Case& c : {Case{0, header + 32}, Case{1, header + 3 * row + 2}, Case{2, header + 3 * row + 2},
                          Case{3, header + 3 * row + 2}, Case{7, header + 7 * row + 2},
                          Case{15, header + 10 * row + 2}})
    {
        SCOPED_TRACE(c.Rows);
        // Default-built rows will do, as the height depends on their number and not on their
        // contents.
        std::vector<TOverviewOptionRow> rows(static_cast<std::size_t>(c.Rows));
        FPage->OptionsModel()->Reset(rows);
        EXPECT_EQ(FPage->OptionGridHeight(), c.Expected);
    }
}

TEST_F(DBCalcOverviewDBTest, APlanWithOnlyThePrimaryOptionShowsOneRowInAGridForThree)
{
    Open();
    // With no spouse the survivor options drop out at the next display and the single-life option
    // is left alone, without a new household being built.
    FCalcs->SetHasSpouse(false);
    FCalcs->Client()->InvalidateSpouseDOB();
    FPage->UpdateDisplay(pasDisplay);
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(FPage->OptionsModel()->index(0, dbogiBothPercent).data().toString(), u"100%"_s);
    EXPECT_EQ(FPage->OptionsModel()->index(0, dbogiInitialCost).data().toString(), GapMoneyText(0.0));
    // One row, yet the height of three: the actual widget must follow the lower limit, not only
    // the function that computes it.
    EXPECT_EQ(FPage->grdOptions->height(),
              FPage->grdOptions->horizontalHeader()->sizeHint().height() + 2 * FPage->grdOptions->frameWidth() +
                  3 * FPage->grdOptions->verticalHeader()->defaultSectionSize() + 2);
}

TEST_F(DBCalcOverviewDBTest, TheCellsTheAgentMayEditFollowCustomisationAndThePlan)
{
    Open();
    struct Case
    {
        bool Allow;
        int Row;
        int Item;
        bool Editable;
    };
    // With customisation on, the primary option in row 0 takes only its income, and the other rows
    // take incomes and percents. Names and costs stay closed. Row 3 lies past the last of the
    // three options and is refused, not read. With customisation off, all the cells tried are
    // closed.
    const Case cases[] = {
        {true, 0, dbogiBothIncome, true},     {true, 0, dbogiBothPercent, false},
        {true, 0, dbogiSpouseIncome, false},  {true, 0, dbogiClientPercent, false},
        {true, 1, dbogiBothIncome, true},     {true, 1, dbogiBothPercent, true},
        {true, 1, dbogiClientIncome, true},   {true, 2, dbogiSpousePercent, true},
        {true, 1, dbogiName, false},          {true, 1, dbogiInitialCost, false},
        {false, 0, dbogiBothIncome, false},   {false, 1, dbogiSpouseIncome, false},
        {false, 1, dbogiSpousePercent, false}, {true, 3, dbogiBothIncome, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Allow << " row " << c.Row << " item " << c.Item);
        EXPECT_EQ(FPage->CanEditOptionCell(c.Row, c.Allow, c.Item), c.Editable);
    }
    // Customisation off: a spouse cell stays editable when the option's plan
    // definition lets the agent set it.
    TDBPlanOption& plan = static_cast<TDBActOption*>(FAct->Options()[1])->Plan();
    // The permission lives in the plan's definition of this one option, not in the page's
    // settings, so it must open this percent cell and no other.
    plan.EditSpousePercent = true;
    // The rows are rebuilt so that the changed plan definition reaches the grid.
    FPage->RefreshOptionGrid(0);
    EXPECT_TRUE(FPage->CanEditOptionCell(1, false, dbogiSpousePercent));
    EXPECT_FALSE(FPage->CanEditOptionCell(1, false, dbogiSpouseIncome));
    EXPECT_FALSE(FPage->CanEditOptionCell(2, false, dbogiSpousePercent));
    const QModelIndex cell = FPage->OptionsModel()->index(1, dbogiSpousePercent);
    // flags() takes no customisation argument and follows the page's own setting. The income cell
    // lacking the edit flag shows that the setting is off here and that the percent opens through
    // the plan alone.
    EXPECT_TRUE(FPage->OptionsModel()->flags(cell) & Qt::ItemIsEditable);
    EXPECT_FALSE(FPage->OptionsModel()->flags(FPage->OptionsModel()->index(1, dbogiBothIncome)) &
                 Qt::ItemIsEditable);
}

TEST(DBCalcOverviewPercentMask, ThePercentCellsTakeAPercentOrThePopupWord)
{
    struct Case
    {
        const char* Entry;
        bool Editable;   // accepted by the editable mask
        bool ReadOnly;   // accepted by the read-only mask
    };
    // A number has one to three digits, then optionally a point with up to four decimals and one
    // percent sign. So 100.1234 passes, while 1234.5 has a digit too many before the point and
    // 12.34567 one too many after it. The pop-up word counts only when complete, and N/A only in
    // the read-only mask.
    const Case cases[] = {
        {"5", true, true},          {"50", true, true},        {"100", true, true},
        {"50%", true, true},        {"66.6667%", true, true},  {"100.1234", true, true},
        {"50.", true, true},        {"Pop-Up (1+1)", true, true},
        {"N/A", false, true},       {"1234.5", false, false},  {"12.34567", false, false},
        {"%", false, false},        {"-5", false, false},      {"abc", false, false},
        {"50%%", false, false},     {"Pop-Up", false, false},  {"", false, false},
    };
    // A pop-up word with the signs of an expression is taken as it reads.
    const QString popup = u"Pop-Up (1+1)"_s;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Entry);
        for (const bool editable : {true, false})
        {
            QRegularExpressionValidator validator(QRegularExpression(OptionPercentMask(popup, editable)));
            QString entry = QString::fromUtf8(c.Entry);
            int pos = 0;
            // The validator answers Intermediate for an entry that could still be completed, such
            // as an empty one. Only Acceptable counts as taken.
            EXPECT_EQ(validator.validate(entry, pos) == QValidator::Acceptable, editable ? c.Editable : c.ReadOnly)
                << (editable ? "editable" : "read-only");
        }
    }
}

TEST_F(DBCalcOverviewDBTest, ThePercentCellEditorUsesTheEditableMaskOutsideThePrimaryRow)
{
    Open();
    const QString popup = FAct->DBPlan().Options().PopupText();
    struct Case
    {
        bool Allow;
        int Row;
        int Item;
        bool Editable;
    };
    // Only a percent cell that is open for editing gets the strict mask. The primary row never
    // does, and with customisation off the spouse's percent in row 1 does not either.
    const Case cases[] = {
        {true, 1, dbogiClientPercent, true},  {true, 2, dbogiSpousePercent, true},
        {true, 0, dbogiClientPercent, false}, {true, 0, dbogiSpousePercent, false},
        {false, 1, dbogiSpousePercent, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Allow << " row " << c.Row << " item " << c.Item);
        FPage->lcbAllowCustomization->setChecked(c.Allow);
        EXPECT_EQ(FPage->PercentCellMask(c.Row, c.Item), OptionPercentMask(popup, c.Editable));
        const QModelIndex index = FPage->OptionsModel()->index(c.Row, c.Item);
        QStyleOptionViewItem option;
        // The viewport becomes the editor's parent, but the unique_ptr deletes it first at the end
        // of each pass; a deleted QWidget removes itself from its parent, so it is not deleted
        // twice.
        std::unique_ptr<QWidget> editor(
            FPage->grdOptions->itemDelegate()->createEditor(FPage->grdOptions->viewport(), option, index));
        auto* edit = qobject_cast<QLineEdit*>(editor.get());
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(edit->validator(), nullptr);
        // N/A is the entry that tells the masks apart: the read-only one takes it, the editable
        // one does not.
        QString na = u"N/A"_s;
        int pos = 0;
        EXPECT_EQ(edit->validator()->validate(na, pos) == QValidator::Acceptable, !c.Editable);
        // The editor opens on the cell's text.
        FPage->grdOptions->itemDelegate()->setEditorData(edit, index);
        EXPECT_EQ(edit->text(), index.data().toString());
    }
    // An accepted entry goes into the option.
    FPage->lcbAllowCustomization->setChecked(true);
    const QModelIndex index = FPage->OptionsModel()->index(1, dbogiSpousePercent);
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(
        FPage->grdOptions->itemDelegate()->createEditor(FPage->grdOptions->viewport(), option, index));
    auto* edit = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(edit, nullptr);
    edit->setText(u"40%"_s);
    // Commits as the grid does when editing ends: the delegate turns the text 40% into a number
    // and passes it through the model to the option.
    FPage->grdOptions->itemDelegate()->setModelData(edit, FPage->OptionsModel(), index);
    // The option is looked up by the ID its row carries, so the check does not depend on rows and
    // options being in the same order.
    EXPECT_NEAR(FAct->Options().ByID(FPage->OptionsModel()->At(1).Option.ID)->SpousePercent(), 40.0, 1e-9);
}

TEST_F(DBCalcOverviewDBTest, ElectingAnotherOptionMarksThePageChangedAndAsksForARecalculation)
{
    Open();
    const int active = FAct->ActiveOptionIdx();
    // Electing the option that is already active must do nothing. The wait gives a postponed
    // request the chance to show up before the count is checked.
    FPage->ElectOption(active);
    QTest::qWait(20);
    EXPECT_EQ(FRecalcs, 0);
    EXPECT_FALSE(FPage->DataChanged());
    // Picks a row that is neither the active one nor the primary one: 1 if 2 is active, otherwise
    // 2.
    const int other = active == 2 ? 1 : 2;
    // Ticking the row's box elects it on the next turn of the event loop.
    EXPECT_TRUE(FPage->OptionsModel()->setData(FPage->OptionsModel()->index(other, dbogiSelected), Qt::Checked,
                                               Qt::CheckStateRole));
    // The election is postponed, so the account still has the old option until the event loop has
    // run.
    QTest::qWait(20);
    EXPECT_EQ(FAct->ActiveOptionIdx(), other);
    EXPECT_EQ(FRecalcs, 1);
    EXPECT_TRUE(FPage->DataChanged());
    EXPECT_EQ(FPage->OptionsModel()->index(other, dbogiSelected).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Saving clears the changed mark without touching the election.
    FPage->SaveData();
    EXPECT_FALSE(FPage->DataChanged());
}

TEST_F(DBCalcOverviewDBTest, AnEditInTheGridGoesIntoTheOptionAndRequestsARecalculation)
{
    Open();
    // Customisation must be on first; without it the model gives the income cell no edit flag.
    FPage->lcbAllowCustomization->setChecked(true);
    const double before = FAct->Options()[1]->MonthlyValue().ToDouble();
    const QModelIndex cell = FPage->OptionsModel()->index(1, dbogiBothIncome);
    ASSERT_TRUE(FPage->OptionsModel()->flags(cell) & Qt::ItemIsEditable);
    EXPECT_TRUE(FPage->OptionsModel()->setData(cell, before + 40.0));
    QTest::qWait(20);
    // The amount passes through Currency and the option's own calculation, so it is compared to
    // within half a cent.
    EXPECT_NEAR(FAct->Options()[1]->MonthlyValue().ToDouble(), before + 40.0, 0.005);
    EXPECT_EQ(FRecalcs, 1);
    // The customised value is drawn bold.
    const QVariant font = FPage->OptionsModel()->index(1, dbogiBothIncome).data(Qt::FontRole);
    ASSERT_TRUE(font.isValid());
    EXPECT_TRUE(font.value<QFont>().bold());
}

TEST_F(DBCalcOverviewDBTest, TheStoredLayoutPlacesTheSavingsBandAndPicksOneName)
{
    struct Case
    {
        int StoredPosition;
        bool SavingsAfterSpouse;
    };
    // 1 puts the savings band to the right of the spouse columns and 0 to the left. 7 is no valid
    // position and is treated like 0.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{7, false}})
    {
        SCOPED_TRACE(c.StoredPosition);
        FPage.reset();   // it would store its own layout over the one below
        // The settings stay in memory between pages, which lets one page's stored layout be read
        // by the next within a test.
        TMemIniFile* ini = GetConfig()->INIFile();
        // Clears what the page of the previous pass stored, so that only the values written below
        // decide the layout.
        ini->EraseSection(u"Gap Analysis: Overview"_s);
        ini->WriteInteger(u"Gap Analysis: Overview"_s, u"DBGridAddSavingsPosition"_s, c.StoredPosition);
        // Both names shown: read back as the short name only.
        ini->WriteBool(u"Gap Analysis: Overview"_s, u"tblvwOptionsName_Visible"_s, true);
        ini->WriteBool(u"Gap Analysis: Overview"_s, u"tblvwOptionsShortName_Visible"_s, true);
        Open();
        QHeaderView* header = FPage->grdOptions->horizontalHeader();
        // Visual indexes are compared because the logical ones never change, wherever a column is
        // placed.
        EXPECT_EQ(header->visualIndex(dbogiSavingsToday) > header->visualIndex(dbogiSpousePercent),
                  c.SavingsAfterSpouse);
        // The caption over the bands is a separate label and must follow the same order as the
        // columns, ending with the savings when they stand on the right.
        EXPECT_EQ(FPage->lliOptionBands->text().endsWith(u"Monthly Savings Needed"_s), c.SavingsAfterSpouse)
            << FPage->lliOptionBands->text().toStdString();
        EXPECT_TRUE(FPage->grdOptions->isColumnHidden(dbogiName));
        EXPECT_FALSE(FPage->grdOptions->isColumnHidden(dbogiShortName));
        EXPECT_TRUE(FPage->lrbOptionShortName->isChecked());
    }
    // Destroying the page stores the layout again.
    FPage.reset();
    TMemIniFile* ini = GetConfig()->INIFile();
    // The last pass had stored 7. The page writes back 0, the position it really used, so an
    // invalid value is corrected on the first round. The default of -1 would reveal that nothing
    // was written.
    EXPECT_EQ(ini->ReadInteger(u"Gap Analysis: Overview"_s, u"DBGridAddSavingsPosition"_s, -1), 0);
    EXPECT_TRUE(ini->ReadBool(u"Gap Analysis: Overview"_s, u"tblvwOptionsShortName_Visible"_s, false));
    // The default is true on purpose: if the key had not been written, the check would fail.
    EXPECT_FALSE(ini->ReadBool(u"Gap Analysis: Overview"_s, u"tblvwOptionsOptionID_Visible"_s, true));
}

TEST_F(DBCalcOverviewDBTest, TheStoredColumnPositionsAreReadBackWithinTheirBands)
{
    const QString section = u"Gap Analysis: Overview"_s;
    struct Case
    {
        int StoredPosition;                     // savings band left (0) or right (1)
        std::vector<std::pair<int, int>> ColIdx;  // item, stored position
        std::vector<int> Expected;              // shown items in their expected order
    };
    // Stored positions order columns inside their band but never move them out of it. A spouse
    // percent stored at 0 comes first among the spouse columns, still behind those of the client.
    // In the last case 18 sorts before 19, so the spouse's percent precedes the income.
    const Case cases[] = {
        // Inside "Member as Survivor" the percent before the income.
        {0,
         {{dbogiClientIncome, 16}, {dbogiClientPercent, 15}},
         {dbogiSavingsToday, dbogiBothIncome, dbogiClientPercent, dbogiClientIncome, dbogiSpouseIncome,
          dbogiSpousePercent}},
        // A column stored before every other stays in its own band.
        {0,
         {{dbogiSpousePercent, 0}},
         {dbogiSavingsToday, dbogiBothIncome, dbogiClientIncome, dbogiClientPercent, dbogiSpousePercent,
          dbogiSpouseIncome}},
        // The savings band right of the values, the stored order kept.
        {1,
         {{dbogiSpouseIncome, 19}, {dbogiSpousePercent, 18}},
         {dbogiBothIncome, dbogiClientIncome, dbogiClientPercent, dbogiSpousePercent, dbogiSpouseIncome,
          dbogiSavingsToday}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Expected.front());
        FPage.reset();
        TMemIniFile* ini = GetConfig()->INIFile();
        ini->EraseSection(section);
        ini->WriteInteger(section, u"DBGridAddSavingsPosition"_s, c.StoredPosition);
        // Indexed by the dbogi item number, so the names must stand in exactly the order of that
        // enum. A column added to the enum needs its name at the same place here, or positions are
        // written under the wrong key.
        const char* names[] = {"tblvwOptionsOptionID", "tblvwOptionsIsPrimaryOption", "tblvwOptionsSelected",
                               "tblvwOptionsName", "tblvwOptionsShortName", "tblvwOptionsSavingsToday",
                               "tblvwOptionsSavingsPreTax", "tblvwOptionsSavingsAfterTax",
                               "tblvwOptionsSavingsInMonths", "tblvwOptionsSavingsInMonthsPreTax",
                               "tblvwOptionsSavingsInMonthsAfterTax", "tblvwOptionsBothIncome",
                               "tblvwOptionsBothPercent", "tblvwOptionsBothInitialCost",
                               "tblvwOptionsBothLifetimeCost", "tblvwOptionsClientIncome",
                               "tblvwOptionsClientPercent", "tblvwOptionsSpouseIncome",
                               "tblvwOptionsSpousePercent", "tblvwOptionsSpouseCustomPercent",
                               "tblvwOptionsSpouseCustomDollar"};
        // Only the columns named in the case get a stored position; the rest have no key after the
        // section was erased and fall back to their default order.
        for (const auto& [item, position] : c.ColIdx)
            ini->WriteInteger(section, QString::fromLatin1(names[item]) + u"_ColIdx"_s, position);
        Open();
        EXPECT_EQ(ShownValueColumns(), c.Expected);
        // Stored again on destruction, the order reads back the same.
        FPage.reset();
        // The section is not erased this time, so the new page reads what the old one wrote on
        // destruction. Reading and writing must agree, or the columns would shift each time the
        // page is opened.
        Open();
        EXPECT_EQ(ShownValueColumns(), c.Expected);
    }
}

TEST_F(DBCalcOverviewDBTest, AColumnDraggedIntoAnotherBandGoesBackToItsOwn)
{
    Open();
    QHeaderView* header = FPage->grdOptions->horizontalHeader();
    // The spouse's income dragged to the front of the grid.
    header->moveSection(header->visualIndex(dbogiSpouseIncome), 0);
    // The correction happens within moveSection(), with no turn of the event loop. The column
    // returns to its band between the client's percent and the spouse's percent, not to the far
    // end of the grid.
    EXPECT_GT(header->visualIndex(dbogiSpouseIncome), header->visualIndex(dbogiClientPercent));
    EXPECT_LT(header->visualIndex(dbogiSpouseIncome), header->visualIndex(dbogiSpousePercent));
    // The spouse's percent dragged before the income stays there.
    header->moveSection(header->visualIndex(dbogiSpousePercent), header->visualIndex(dbogiSpouseIncome));
    // A move inside the band is the user's choice and is kept; only the border of the band is
    // enforced.
    EXPECT_LT(header->visualIndex(dbogiSpousePercent), header->visualIndex(dbogiSpouseIncome));
    EXPECT_GT(header->visualIndex(dbogiSpousePercent), header->visualIndex(dbogiClientPercent));
}

TEST(DBCalcOverviewSplitter, TheDraggedWidthNeverFallsBelowTheMinimum)
{
    struct Case
    {
        int Start, Delta, Expected;
    };
    // The result is start plus delta, but at least 200: 540 - 340 gives exactly 200, and 540 -
    // 1000 is raised to 200. A start of 150 is raised as well, even without any movement.
    for (const Case& c : {Case{540, 100, 640}, Case{540, -100, 440}, Case{540, -340, 200}, Case{540, -1000, 200},
                          Case{150, 0, 200}, Case{540, 0, 540}})
    {
        SCOPED_TRACE(testing::Message() << c.Start << " " << c.Delta);
        EXPECT_EQ(DraggedGridWidth(c.Start, c.Delta), c.Expected);
    }
}

TEST_F(DBCalcOverviewDBTest, DraggingTheSplitterSizesTheGridAndStoresItsWidth)
{
    // The local position stays the same and only the global one moves, so the width has to follow
    // the global x. During a real drag the splitter moves along with the mouse, and local
    // positions would shift with it.
    auto mouse = [](QWidget* aTarget, QEvent::Type aType, int aGlobalX) {
        const QPointF local(2, 2);
        const QPointF global(aGlobalX, 10);
        QMouseEvent e(aType, local, local, global, Qt::LeftButton,
                      aType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(aTarget, &e);
    };
    struct Case
    {
        bool FullWidth, AllowSizing;
        int Delta;
        bool Sizes;
    };
    // Sizing needs both a grid that is not full width and the permission to size. The drag of
    // -2000 is far beyond the minimum and tests the limit through the real events.
    const Case cases[] = {{false, true, 120, true}, {false, true, -2000, true}, {false, false, 120, false},
                          {true, true, 120, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.FullWidth << c.AllowSizing << " " << c.Delta);
        // The settings are written before Open(), because the new page takes its grid width from
        // them.
        PensionSettings().SetDBOptionGridFullSize(c.FullWidth);
        PensionSettings().SetDBOptionGridAllowHSizing(c.AllowSizing);
        PensionSettings().SetDBOptionGridHSizing(600);
        Open();
        QFrame* splitter = FPage->lsplDBOptionGrid;
        EXPECT_EQ(!splitter->isHidden(), !c.FullWidth && c.AllowSizing);
        const int before = FPage->grdOptions->width();
        // The stored width is in units of 96 dpi and is converted for the screen: 600 becomes 750
        // pixels at 120 dpi. This keeps the grid the same apparent size on another display.
        const double dpi = FPage->logicalDpiX();
        if (!c.FullWidth && c.AllowSizing)
            EXPECT_EQ(FPage->grdOptions->maximumWidth(), int(std::lround(600 * dpi / 96.0)));
        mouse(splitter, QEvent::MouseButtonPress, 500);
        mouse(splitter, QEvent::MouseMove, 500 + c.Delta);
        mouse(splitter, QEvent::MouseButtonRelease, 500 + c.Delta);
        // Moves after the release change nothing.
        mouse(splitter, QEvent::MouseMove, 900);
        if (!c.Sizes)
        {
            // The same events reach the hidden splitter, and neither the grid nor the stored width
            // may change.
            EXPECT_EQ(FPage->grdOptions->width(), before);
            EXPECT_EQ(PensionSettings().DBOptionGridHSizing(), 600);
            continue;
        }
        // The drag starts from the width the grid really has, which may differ from its maximum,
        // so the expectation is built from the width measured before.
        const int expected = DraggedGridWidth(before, c.Delta);
        EXPECT_EQ(FPage->grdOptions->maximumWidth(), expected);
        // Converted back to 96 dpi before storing: 720 pixels at 120 dpi are kept as 576.
        EXPECT_EQ(PensionSettings().DBOptionGridHSizing(), int(std::lround(expected * 96.0 / dpi)));
        // A new page takes the stored width.
        Open();
        EXPECT_EQ(FPage->grdOptions->maximumWidth(),
                  int(std::lround(PensionSettings().DBOptionGridHSizing() * dpi / 96.0)));
    }
}

TEST_F(DBCalcOverviewDBTest, TheNotesTakeTheGridsWidthOrAFixedOneWithoutTheGrid)
{
    struct Case
    {
        const char* Name;
        bool DBPerson, FullWidth, AllowSizing;
    };
    const Case cases[] = {{"the grid at its design width", true, false, false},
                          {"a grid the agent sized", true, false, true},
                          {"a full-width grid", true, true, false},
                          {"no grid", false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        PensionSettings().SetDBOptionGridFullSize(c.FullWidth);
        PensionSettings().SetDBOptionGridAllowHSizing(c.AllowSizing);
        // Stored for every case but of use only where sizing is allowed; the other cases must
        // ignore it.
        PensionSettings().SetDBOptionGridHSizing(700);
        Open();
        if (!c.DBPerson)
        {
            FPage->SetWorkingWith(csSpouse);   // the spouse has no plan
            FPage->UpdateDisplay(pasDisplay);
            ASSERT_TRUE(FPage->lgDBAct->isHidden());
        }
        const QMargins border = FPage->lgCalcFooter->layout()->contentsMargins();
        // The notes are as wide as the grid less the footer's left and right margins, so that both
        // end at the same edge. A full-width grid lifts the limit, and without a grid a fixed 450
        // applies.
        const int expected = !c.DBPerson  ? 450
                             : c.FullWidth ? QWIDGETSIZE_MAX
                                           : FPage->grdOptions->maximumWidth() - border.left() - border.right();
        EXPECT_EQ(FPage->lliCalcNotes->maximumWidth(), expected);
        // Minimum and maximum are equal to pin the width. Under a full-width grid the minimum is
        // 0, so that the notes can shrink with the page.
        EXPECT_EQ(FPage->lliCalcNotes->minimumWidth(), c.FullWidth ? 0 : expected);
        if (c.DBPerson && c.AllowSizing)
            EXPECT_EQ(FPage->grdOptions->maximumWidth(), int(std::lround(700 * FPage->logicalDpiX() / 96.0)));
    }
}

TEST_F(DBCalcOverviewDBTest, TheColumnBoxesShowAndHideTheirColumns)
{
    Open();
    struct Case
    {
        // A pointer to member names the check box without needing a page, so one table row can
        // pair each box with its column.
        QCheckBox* TfrmPensionOverview::*Box;
        int Item;
    };
    const Case cases[] = {{&TfrmPensionOverview::lcbBothInitialCost, dbogiInitialCost},
                          {&TfrmPensionOverview::lcbBothLifetimeCost, dbogiLifetimeCost},
                          {&TfrmPensionOverview::lcbDBGridShowAddSavingsInMonths, dbogiSavingsInMonths},
                          {&TfrmPensionOverview::lcbSpousePercent, dbogiSpousePercent}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Item);
        QCheckBox* box = (*FPage).*c.Box;
        // The box is toggled twice and compared with its own state each time, so both directions
        // are covered whatever the setting was at the start.
        box->setChecked(!box->isChecked());
        EXPECT_EQ(FPage->grdOptions->isColumnHidden(c.Item), !box->isChecked());
        box->setChecked(!box->isChecked());
        EXPECT_EQ(FPage->grdOptions->isColumnHidden(c.Item), !box->isChecked());
    }
    // Neither savings box: the position editor is off.
    FPage->lcbDBGridShowAddSavings->setChecked(false);
    FPage->lcbDBGridShowAddSavingsInMonths->setChecked(false);
    // With both savings columns gone there is no band left to place, so its position cannot be
    // chosen.
    EXPECT_FALSE(FPage->icbDBGridAddSvingsPosition->isEnabled());
    // After preparing to print, the settings must hold what the boxes say, since the report has no
    // access to the boxes through them otherwise.
    FPage->PreparePrint();
    EXPECT_FALSE(PensionSettings().DBGridShowAddSavings());
}

TEST_F(DBCalcOverviewDBTest, TheFASWindowWritesTheChoiceAndTellsThePage)
{
    Open();
    FPage->show();
    struct Case
    {
        const char* What;
        bool OK;
        TDBFASMethod Choose;
        bool Changed;
    };
    // The account starts with an entered salary, so pressing OK on the manual method is no change.
    // The case that does change the method must stay last: it leaves the account on fasmSimple,
    // and every pass expects the window to open on the manual choice.
    for (const Case& c : {Case{"cancel", false, fasmSimple, false}, Case{"same method", true, fasmManual, false},
                          Case{"rounding", true, fasmSimple, true}})
    {
        SCOPED_TRACE(c.What);
        FRecalcs = 0;
        // Clears the changed mark, so that the check at the end of the pass sees only what the
        // window did.
        FPage->SaveData();
        const TDBFASMethod before = FAct->FASMethod();
        // The window deletes itself after closing. The QPointer turns null at that moment, which
        // lets the test see the deletion instead of touching a dead object.
        QPointer<TfrmDBFASMethod> dlg = FPage->OpenFASMethod(FPage->btnFASMethod);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->windowTitle(), u"Final Average Salary Calculation Method"_s);
        EXPECT_TRUE(dlg->lrbManualFAS->isChecked());
        int closed = 0;
        QObject::connect(dlg.data(), &TfrmDBFASMethod::Closed, [&closed](bool) { ++closed; });
        (c.Choose == fasmSimple ? dlg->lrbSimpleFAS : dlg->lrbManualFAS)->setChecked(true);
        if (c.OK)
            dlg->OKClick();
        else
            dlg->CancelClick();
        // The deletion and the page's reaction may wait for the event loop, so nothing about the
        // result is checked before it has run.
        QTest::qWait(20);
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(dlg.isNull());
        EXPECT_EQ(FAct->FASMethod(), c.OK ? c.Choose : before);
        EXPECT_EQ(FPage->DataChanged(), c.Changed);
        EXPECT_EQ(FRecalcs, c.Changed ? 1 : 0);
    }
}

TEST_F(DBCalcOverviewDBTest, TheFASWindowClosesOnFocusLossLikeCancelButOnlyOnceAfterOK)
{
    Open();
    FPage->show();
    struct Case
    {
        const char* What;
        bool OKFirst;
        bool Changed;
    };
    for (const Case& c : {Case{"focus lost", false, false}, Case{"OK, then focus lost", true, true}})
    {
        SCOPED_TRACE(c.What);
        // Both passes have to start from the manual method, as the second one leaves another
        // behind.
        FAct->SetFASMethod(fasmManual);
        FPage->SaveData();
        QPointer<TfrmDBFASMethod> dlg = FPage->OpenFASMethod(FPage->btnFASMethod);
        ASSERT_TRUE(dlg);
        int closed = 0;
        bool reported = false;
        // Closed carries whether the method was changed. Counting the calls as well shows that the
        // window reports once, however many events try to close it.
        QObject::connect(dlg.data(), &TfrmDBFASMethod::Closed, [&](bool aChanged) {
            ++closed;
            reported = aChanged;
        });
        dlg->lrbExactFAS->setChecked(true);
        if (c.OKFirst)
            dlg->OKClick();
        // After OK the window may still exist, waiting to be deleted, or be gone already; the
        // event can be sent only in the first case.
        if (dlg)
        {
            // The loss of focus is sent by hand, so the test does not depend on a window system
            // that really moves the focus. After OK this late event must neither report again nor
            // turn the accepted choice into a cancel.
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(dlg.data(), &deactivate);
        }
        QTest::qWait(30);
        EXPECT_TRUE(dlg.isNull());
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(reported, c.Changed);
        EXPECT_EQ(FAct->FASMethod(), c.Changed ? fasmExact : fasmManual);
        EXPECT_EQ(FPage->DataChanged(), c.Changed);
    }
}

TEST_F(DBCalcOverviewDBTest, ATypedFASGoesIntoTheAccount)
{
    Open();
    FPage->ManualFASEntered(91234.56789);
    // Currency keeps four decimals, so 91234.56789 becomes 91234.5679. The expected value is made
    // from text to keep a double's inexactness out of the comparison.
    EXPECT_EQ(FAct->FASManual(), Currency::FromString(u"91234.5679"_s));
    EXPECT_TRUE(FPage->DataChanged());
    // Counted without a wait: a typed salary asks for its recalculation at once, unlike an
    // election in the grid.
    EXPECT_EQ(FRecalcs, 1);
}

TEST_F(DBCalcOverviewDBTest, ThePersonWithoutThePlanSeesTheDCSection)
{
    Open();
    // Changing the person is followed by UpdateDisplay, which chooses the sections anew. The
    // client's plan must leave no defined-benefit part on the spouse's page.
    FPage->SetWorkingWith(csSpouse);
    FPage->UpdateDisplay(pasDisplay);
    EXPECT_TRUE(FPage->lgDBAct->isHidden());
    EXPECT_FALSE(FPage->lgDCAct->isHidden());
    EXPECT_TRUE(FPage->lgDCRetireAct->isHidden());
    EXPECT_FALSE(FPage->FdpnlGridConfig->isHidden());
    EXPECT_TRUE(FPage->FdpnlDBGridConfig->isHidden());
}

TEST_F(DBCalcOverviewDBTest, TheDelayedSavingsCaptionCountsMonthsOrWholeYears)
{
    Open();
    // The savings group needs a defined-contribution plan, which the spouse does not have in this
    // household, so one is given before the page turns to the spouse.
    GapGivePlan(*FCalcs, FCalcs->Spouse(), pptDC, u"County 457 Plan"_s);
    FPage->SetWorkingWith(csSpouse);
    struct Case
    {
        int Months;
        QString Ending;
    };
    // The wording follows the rule of the General Overview page: years when the months divide
    // evenly by 12, otherwise months, here with a closing colon.
    for (const Case& c : {Case{1, u" Starting in 1 Month:"_s}, Case{12, u" Starting in 1 Year:"_s},
                          Case{18, u" Starting in 18 Months:"_s}, Case{24, u" Starting in 2 Years:"_s}})
    {
        SCOPED_TRACE(c.Months);
        FPage->SetMonthsToWait(c.Months);
        FPage->UpdateDisplay(pasDisplay);
        ASSERT_FALSE(FPage->lgDCAddSavings->isHidden());
        EXPECT_TRUE(FPage->lliDCAddSavingsInMonthsCaption->text().endsWith(c.Ending))
            << FPage->lliDCAddSavingsInMonthsCaption->text().toStdString();
        // Dividing by 12.0 keeps the fraction, so 18 months are asked for as 1.5 years;
        // whole-number division would give 1.
        EXPECT_EQ(FPage->lliDCAddSavingsInMonths->text(),
                  GapMoneyText(std::round(
                      FCalcs->RetireValues().GetMonthlySavingsNeeded(csSpouse, c.Months / 12.0).ToDouble())));
    }
    EXPECT_EQ(FPage->lliDCBalance->text(),
              GapMoneyText(std::round(static_cast<TRetirePerson*>(FCalcs->Spouse())->DCAct()->RetireActBalance().ToDouble())));
}

TEST_F(DBCalcOverviewDBTest, ACreditingThatDoesNotCoverTheHireDateShowsNoCalculationRows)
{
    // The crediting applies from 2010 only; the client was hired in 2003.
    QString text = DBAccountPlanText();
    // Both replacements look for exact text with CRLF line ends in the default plan. If that text
    // changes they alter nothing, and the check for a null crediting below then stops the test.
    text.replace(u"[Crediting]\r\nVERSION=1"_s, u"[Crediting]\r\nVERSION=1\r\nCreditingDateMethod=1"_s);
    text.replace(u"[CreditingMethod_0]\r\n"_s, u"[CreditingMethod_0]\r\nCreditingStartDate=40179\r\n"_s);
    Open(text);
    ASSERT_EQ(FAct->DBPlan().Crediting().GetCreditingMethodForDOEDate(FCalcs->Client()->DOE()), nullptr);
    EXPECT_TRUE(FPage->lgDBFormula->isHidden());
    EXPECT_TRUE(FPage->lgDBFASLine->isHidden());
    // The other lines follow their own rules: nothing is paid, so there is
    // no penalty and no reduced value; the grid still lists the options.
    EXPECT_TRUE(FPage->lliPenalty->isHidden());
    EXPECT_TRUE(FPage->lliPrimaryValue->isHidden());
    // The row count follows the options the account regards as visible, even though none of them
    // has an amount to pay.
    EXPECT_EQ(Rows(), FAct->Options().VisibleCount());
    // With nothing to pay, a percent of the primary value could turn into a division by zero. The
    // amounts and percents of every row are searched for the nan or inf that would result.
    for (int r = 0; r < Rows(); ++r)
        for (int item : {dbogiBothIncome, dbogiBothPercent, dbogiSpousePercent})
        {
            const QString cell = FPage->OptionsModel()->index(r, item).data().toString();
            EXPECT_FALSE(cell.contains(u"nan"_s, Qt::CaseInsensitive) || cell.contains(u"inf"_s, Qt::CaseInsensitive))
                << cell.toStdString();
        }
}

TEST_F(DBCalcOverviewDBTest, AnIntegratedPlanShowsTheIntegrationTable)
{
    QFile file(SourcePath(u"data/plans/db-crediting-ss-integrated.ini"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Open(QString::fromUtf8(file.readAll()));
    const TDBCrediting* c = FAct->DBPlan().Crediting().GetCreditingMethodForDOEDate(FCalcs->Client()->DOE());
    ASSERT_NE(c, nullptr);
    // Asserted first, because the integration table replaces the formula row only for this
    // crediting method.
    ASSERT_EQ(c->CreditingMethod, dbcmISS);
    EXPECT_FALSE(FPage->lgDBSSIL->isHidden());
    EXPECT_TRUE(FPage->lgDBFormula->isHidden());
    EXPECT_TRUE(FPage->lgDBFASLine->isHidden());
    // Finds a cell's label by its object name, built from row and column. An absent label gives a
    // marker text, so the comparison fails with a readable message instead of a null pointer.
    auto text = [this](int aRow, int aColumn) {
        auto* l = FPage->lgDBSSIL->findChild<QLabel*>(u"lliSSIL%1_%2"_s.arg(aRow).arg(aColumn));
        return l ? l->text() : u"<none>"_s;
    };
    TDBActISSCrediting& iss = FAct->SSIL();
    EXPECT_EQ(text(0, 1), GapMoneyText(std::round(iss.SSIL().ToDouble())));
    // The plan's first tier is the whole final average salary.
    EXPECT_EQ(text(2, 0), u"Full FAS"_s);
    EXPECT_EQ(text(2, 4), GapMoneyText(std::round(iss.BelowValue().ToDouble())));
    EXPECT_EQ(text(3, 0), u"Above SSIL"_s);
    EXPECT_EQ(text(3, 4), GapMoneyText(std::round(iss.AboveValue().ToDouble())));
    EXPECT_EQ(text(4, 0), u"Total Annual Value"_s);
    // The total is the value before any early-retirement penalty, the same figure the ordinary
    // formula row ends with for other plans.
    EXPECT_EQ(text(4, 4), GapMoneyText(std::round(FAct->PrePenaltyValue().ToDouble())));
}

// The FERS employee of the Overview tests (OverviewFERSEmployee).
class DBCalcOverviewFederalTest : public DBCalcOverviewDBTest
{
protected:
    void SetUp() override
    {
        // The base registers the page and settings first. The federal lookup must then be in place
        // before the employee is built; the one it replaces is kept for TearDown.
        DBCalcOverviewDBTest::SetUp();
        InstallFederalAccounts();
        FPrevious = SetPensionPlanLookup(std::make_unique<TFederalTestLookup>(pymFederal));
        FCalcs = std::make_unique<TRetireCalcs>(false);
        FFed = OverviewFERSEmployee(*FCalcs);
        ASSERT_NE(FFed, nullptr);
    }
    void TearDown() override
    {
        // The page and the calculations go while the federal lookup is still installed. Then the
        // earlier lookup is put back, so that later tests do not inherit the federal one; the base
        // finds its two pointers already empty.
        FPage.reset();
        FCalcs.reset();
        SetPensionPlanLookup(std::move(FPrevious));
        DBCalcOverviewDBTest::TearDown();
    }
    // Takes the place of Open(), which would build the county household. FAct stays null and no
    // recalculation counter is connected, so tests based on this must not use either.
    void Show()
    {
        // On a second call the new page is built before the old one is destroyed, so it does not
        // see the layout the old one stores on its way out.
        FPage = MakeOverview(*FCalcs);
        ASSERT_NE(FPage, nullptr);
        FPage->UpdateDisplay(pasDisplay);
    }

    std::unique_ptr<IPensionPlanLookup> FPrevious;
    TFederalAccount* FFed = nullptr;
};

TEST_F(DBCalcOverviewDBTest, TheIntegrationTableTakesATypedFASOrShowsTheFASWithItsMethodButton)
{
    QFile file(SourcePath(u"data/plans/db-crediting-ss-integrated.ini"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString planText = QString::fromUtf8(file.readAll());
    struct Case
    {
        TDBFASMethod Method;
        bool Editor;
    };
    // Only the manual method offers an editor for the salary. The two calculated methods show the
    // result as a label, but the button that changes the method is there in all three.
    for (const Case& c : {Case{fasmManual, true}, Case{fasmExact, false}, Case{fasmSimple, false}})
    {
        SCOPED_TRACE(int(c.Method));
        Open(planText);
        FAct->SetFASMethod(c.Method);
        // The method is set directly on the account and not through the page, so the calculation
        // and the display have to be repeated by hand.
        FAct->Calculate();
        FPage->UpdateDisplay(pasDisplay);
        ASSERT_FALSE(FPage->lgDBSSIL->isHidden());
        const TDBCrediting* crediting =
            FAct->DBPlan().Crediting().GetCreditingMethodForDOEDate(FCalcs->Client()->DOE());
        EXPECT_EQ(FPage->lliSSILFASCaption->text(),
                  u"%1 (%2 Years):"_s.arg(FAct->DBPlan().Terms().Term(dbptFAS)).arg(crediting->FASYears()));
        EXPECT_EQ(!FPage->curFASManualSSIL->isHidden(), c.Editor);
        EXPECT_EQ(!FPage->lliDBFASSSIL->isHidden(), !c.Editor);
        EXPECT_FALSE(FPage->btnFASMethodSSIL->isHidden());
        if (!c.Editor)
        {
            EXPECT_EQ(FPage->lliDBFASSSIL->text(), GapMoneyText(std::round(FAct->FAS().ToDouble())));
            continue;
        }
        EXPECT_DOUBLE_EQ(FPage->curFASManualSSIL->Value(), FAct->FASManual().ToDouble());
        // A typed amount goes into the account and asks for a recalculation.
        FPage->curFASManualSSIL->SetText(u"91500"_s);
        // SetText alone only fills the editor; ValidateEdit accepts the entry and hands it to the
        // account, as leaving the field would.
        EXPECT_TRUE(FPage->curFASManualSSIL->ValidateEdit());
        EXPECT_EQ(FAct->FASManual(), Currency(91500));
        EXPECT_TRUE(FPage->DataChanged());
        // At least one request is asked for, not an exact number, since only the fact that the
        // figures are renewed matters here.
        EXPECT_GE(FRecalcs, 1);
    }
}

TEST_F(DBCalcOverviewFederalTest, AFederalPlanShowsTheTSPTheLeavePayoutAndTheSupplement)
{
    TFederalAccount* fed = FFed;
    Show();
    ASSERT_FALSE(FPage->lgDBAct->isHidden());
    EXPECT_FALSE(FPage->lgDBTSP->isHidden());
    EXPECT_EQ(FPage->lliTSPBalance->text(), GapMoneyText(std::round(fed->TSPAct().GetRetireBalance().ToDouble())));
    ASSERT_FALSE(FPage->lgDBAnnualLeave->isHidden());
    // The payout is rounded to whole dollars, but the hourly pay keeps its cents, as rounding it
    // would visibly misstate the rate.
    EXPECT_EQ(FPage->lliAnnualLeave->text(),
              u"%1 (Assumes 240 accumulated hours and an hourly pay of %2, both at retirement)."_s.arg(
                  GapMoneyText(std::round(fed->AnnualLeave().RetireAnnualLeave().ToDouble())),
                  FormatCurrencyText(fed->AnnualLeave().RetireHourlyRate().ToDouble(), 2)));
    // The supplement is paid only under certain conditions; if the employee stopped meeting them,
    // its group would be hidden and the checks below would mean nothing.
    ASSERT_TRUE(fed->Supplement().Active());
    ASSERT_FALSE(FPage->lgDBFERSSupplement->isHidden());
    EXPECT_EQ(FPage->lliSuppSSAt62->text(), GapMoneyText(std::round(fed->Supplement().SSAge62().ToDouble())));
    EXPECT_EQ(FPage->lliSuppValue->text(), GapMoneyText(std::round(fed->Supplement().MonthlyValue().ToDouble())));
    EXPECT_EQ(FPage->lliSuppNote->text(), fed->Supplement().GetIncomePeriodDescrip());
}

TEST_F(DBCalcOverviewFederalTest, FederalServiceReadsInYearsMonthsAndDaysWithTheSickLeaveRow)
{
    struct Case
    {
        int SickHours;   // unused sick leave saved today
    };
    for (const Case& c : {Case{0}, Case{500}, Case{2087}})
    {
        SCOPED_TRACE(c.SickHours);
        // The hours are set before Show(), so each pass reads the new balance through a freshly
        // built page.
        FFed->SickLeave().SetCurrentHoursSaved(c.SickHours);
        Show();
        TFedDurRec now, retire;
        // Date() follows the fixture's fixed clock, so the service up to today is the same on
        // every run.
        FFed->GetQualifyingYOSAtDate(Date(), now);
        FFed->GetQualifyingYOSAtRetire(retire);
        EXPECT_EQ(FPage->lliYOS.Current->text(), u"%1y %2m %3d"_s.arg(now.year).arg(now.month).arg(now.day));
        EXPECT_EQ(FPage->lliYOS.Retire->text(), u"%1y %2m %3d"_s.arg(retire.year).arg(retire.month).arg(retire.day));
        ASSERT_FALSE(FPage->lliSickLeaveYOS.Caption->isHidden());
        EXPECT_EQ(FPage->lliSickLeaveYOS.Caption->text(), u"YOS Credited from Sick Leave"_s);
        // The two records are reused: up to here they held the qualifying service, from here on
        // the part credited from sick leave.
        FFed->GetCurrentSickLeaveYOS(now);
        FFed->GetRetireSickLeaveYOS(retire);
        EXPECT_EQ(FPage->lliSickLeaveYOS.Current->text(), YMDToText(now));
        EXPECT_EQ(FPage->lliSickLeaveYOS.Retire->text(), YMDToText(retire));
        // No saved hours must read as the word None, not as zero years, months and days; any real
        // balance must not.
        if (c.SickHours == 0)
            EXPECT_EQ(FPage->lliSickLeaveYOS.Current->text(), u"None"_s);
        else
            EXPECT_NE(FPage->lliSickLeaveYOS.Current->text(), u"None"_s);
    }
}

TEST_F(DBCalcOverviewDBTest, TheSocialSecurityMemosShowTheChosenScenarioOrWhyItGivesNothing)
{
    struct Case
    {
        const char* Name;
        TDateTime ScenarioDOB;   // the scenario's client; 0 for no scenario
        int ScenarioID;
        TClientSpouse Page;
        bool Details, Errors, Group;
    };
    const TDateTime dob = EncodeDate(1966, 5, 31);
    // Details need a chosen scenario whose client matches by date of birth, and they appear only
    // on the client's page. An ID of -1 or no scenario at all hides the whole group. A scenario
    // for someone born in 1950 keeps the group but fills the error memo.
    const Case cases[] = {
        {"the client's chosen scenario", dob, 3, csClient, true, false, true},
        {"the spouse's page reads no details", dob, 3, csSpouse, false, false, true},
        {"a scenario without an identity gives nothing", dob, -1, csClient, false, false, false},
        {"a scenario of another person", EncodeDate(1950, 1, 1), 3, csClient, false, true, true},
        {"scenario mode without a scenario", 0, 3, csClient, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Open();
        TSocialSecurityData data;
        TSocialSecurityAct& ss = static_cast<TRetirePerson*>(FCalcs->Client())->SocialSecurity();
        ss.SetStartMethod(sssmScenario);
        if (c.ScenarioDOB > 0)
        {
            // The household is married: so is the scenario.
            data.SetIncludeSpouse(true);
            MakeSSPerson(data.Client(), c.ScenarioDOB, 2400, 85);
            MakeSSPerson(data.Spouse(), EncodeDate(1968, 5, 31), 1200, 90);
            // The persons are calculated before the scenario is built on them, so its actions
            // refer to finished benefit data.
            data.CalcPersons();
            TSSScenario chosen(&data);
            chosen.Client().AddAction(new TSSAction(ssaFile, EncodeDate(2028, 6, 1), 2600, 0));
            chosen.Spouse().AddAction(new TSSAction(ssaFile, EncodeDate(2033, 6, 1), 1200, 0));
            chosen.SetID(c.ScenarioID);
            ss.SetScenario(chosen);
        }
        FPage->SetWorkingWith(c.Page);
        FPage->UpdateDisplay(pasDisplay);
        // This is the account of the person on the page, whereas ss above is always the client's.
        // On the spouse's page the two differ.
        TSocialSecurityAct& shown = static_cast<TRetirePerson*>(FCalcs->Persons(c.Page))->SocialSecurity();
        EXPECT_EQ(!FPage->lgSocialSecurity->isHidden(), c.Group) << shown.Errors().Text().toStdString();
        EXPECT_EQ(!FPage->memSSDetails->isHidden(), c.Details);
        EXPECT_EQ(!FPage->memSSErrors->isHidden(), c.Errors);
        if (c.Details)
        {
            // The memo keeps the description's lines (as plain line breaks).
            QString description = ss.SSScenario()->GetDescription(ssdtCSTogether);
            // The memo returns its text with plain line feeds, so the CRLF pairs of the
            // description are reduced before comparing.
            description.replace(u"\r\n"_s, u"\n"_s);
            EXPECT_EQ(FPage->memSSDetails->toPlainText(), description);
            EXPECT_FALSE(FPage->memSSDetails->toPlainText().isEmpty());
            EXPECT_LE(FPage->memSSDetails->height(), 80);
        }
        if (c.Errors)
        {
            // The errors come with an inactive account, which is why the start date reads N/A
            // further down.
            EXPECT_FALSE(shown.GetActive());
            QString errors = shown.Errors().Text();
            errors.replace(u"\r\n"_s, u"\n"_s);
            EXPECT_EQ(FPage->memSSErrors->toPlainText(), errors);
            EXPECT_LE(FPage->memSSErrors->height(), 60);
            EXPECT_EQ(FPage->lliSSStartDate->text(), u"N/A"_s);
        }
    }
}

TEST(DBCalcOverviewSSMemo, TheMemoHeightIsCappedAndNeverBelowOneLine)
{
    struct Case
    {
        int TextHeight, Max, Expected;
    };
    // The text height is held between 20 and the given maximum: 15 is raised to 20, 79 stays, 200
    // is cut to 80, and 61 under a maximum of 60 becomes 60.
    for (const Case& c : {Case{0, 80, 20}, Case{20, 80, 20}, Case{21, 80, 21}, Case{79, 80, 79}, Case{80, 80, 80},
                          Case{200, 80, 80}, Case{61, 60, 60}, Case{15, 60, 20}})
    {
        SCOPED_TRACE(c.TextHeight);
        EXPECT_EQ(SSMemoHeight(c.TextHeight, c.Max), c.Expected);
    }
}

TEST_F(DBCalcOverviewDBTest, APlanThatIsNotFederalHidesTheFederalGroups)
{
    Open();
    EXPECT_TRUE(FPage->lliSickLeaveYOS.Caption->isHidden());
    // Ordinary plans state service as a fractional number of years put into words, not as the
    // separate years, months and days of federal service.
    EXPECT_EQ(FPage->lliYOS.Retire->text(), Years(FCalcs->Client()->CalcBaseYOS(yctRetirement)));
    EXPECT_TRUE(FPage->lgDBTSP->isHidden());
    EXPECT_TRUE(FPage->lgDBAnnualLeave->isHidden());
    EXPECT_TRUE(FPage->lgDBFERSSupplement->isHidden());
}

TEST_F(DBCalcOverviewDBTest, TheAccountsMessagesAreListedAboveTheValues)
{
    Open();
    EXPECT_TRUE(FPage->lgActMsgs->isHidden());
    // Messages the last calculation left on the pension account and on the
    // spouse's Social Security.
    FAct->Errors().Add(rmtWarning, u"Lakeside County Retirement"_s, u"The plan's tables end at age 64."_s);
    static_cast<TRetirePerson*>(FCalcs->Spouse())
        ->SocialSecurity()
        .Errors()
        .Add(rmtError, u"Social Security"_s, u"No date of birth."_s);
    // Called on its own, without a calculation or a full display, so that exactly the messages
    // added by hand are listed.
    FPage->UpdateActMsgs();
    EXPECT_FALSE(FPage->lgActMsgs->isHidden());
    QAbstractItemModel* model = FPage->grdActMsgs->model();
    // The pension account's message comes before the Social Security one. The columns are the
    // kind, the source and the text.
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), u"Warning"_s);
    EXPECT_EQ(model->index(0, 1).data().toString(), u"Lakeside County Retirement"_s);
    EXPECT_EQ(model->index(0, 2).data().toString(), u"The plan's tables end at age 64."_s);
    EXPECT_EQ(model->index(1, 0).data().toString(), u"Error"_s);
    EXPECT_EQ(model->index(1, 2).data().toString(), u"No date of birth."_s);
}

TEST_F(DBCalcOverviewDBTest, PictureOfThePageForADefinedBenefitPerson)
{
    Open();
    // SavePicture gives the page its full 1366 x 768, so the smaller size set in Open() does not
    // matter for the picture.
    SavePicture(*FPage, u"gap-overview-db-1366x768.png"_s);
}

}   // namespace
