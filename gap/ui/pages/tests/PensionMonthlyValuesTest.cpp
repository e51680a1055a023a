// The monthly values window on the engine tests' household and on a
// one-person case: activation and refresh, the display values switch with
// its captions and warning, the stored display settings, the special
// expense items, the ignored-income box and the print request.
#include "gap/ui/pages/PensionMonthlyValues.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/IniFiles.h"
#include "database/PELXPrintClass.h"
#include "engine/driver/tests/DriverTestSupport.h"
#include "engine/driver/tests/HouseholdFixture.h"
#include "engine/rules/RetireCalcSettings.h"
#include "gap/PensionMonthlyValuesPrintClass.h"
#include "gap/PensionMonthlyValuesPrintDM.h"
#include "gap/ui/DBCalcBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the monthly values window through its own widgets and reads the results back from its
// layout, grid model, stored settings and print data. A test builds its household or one-person
// case first, adjusts the shared configuration, then creates the window over the case's
// calculations. The window loads its settings when created and builds its grid on activation, so
// values meant for the start must be in place before each of these steps. The case is declared
// before the window because the window works on its calculations through a pointer, and locals are
// destroyed in reverse order.
class PensionMonthlyValuesWindowTest : public ::testing::Test
{
protected:
    // Clears the page classes and configuration first, so nothing left by an earlier test is
    // picked up. The section class has to be registered before GetConfig()->LoadFromStream, and
    // the null stream supplies no saved data.
    void SetUp() override
    {
        ClearDBCalcForms();
        FreeConfig();
        RegisterSettingsInOrder({{u"PENSION_CONFIG"_s, ConfigClassOf<TPensionConfig>()}});
        GetConfig()->LoadFromStream(nullptr);
    }
    // Runs after the test body, when its local windows are already gone. That order matters
    // because a window writes its display settings back on destruction and needs the configuration
    // to still exist.
    void TearDown() override
    {
        FreeConfig();
        ClearDBCalcForms();
    }
    // Looks the ini file up on each call, so the reference belongs to the configuration of the
    // running test and must not be kept past FreeConfig.
    static TMemIniFile& Settings() { return *GetConfig()->INIFile(); }
    // The window gets no parent, so the returned pointer is its sole owner. It is sized but not
    // shown, which is why the tests ask isVisibleTo(w.get()): that tells whether a control would
    // appear if the window were shown.
    static std::unique_ptr<TfrmPensionMonthlyValues> Window(TRetireCalcs& aCalcs)
    {
        auto window = std::make_unique<TfrmPensionMonthlyValues>(nullptr, &aCalcs, nullptr);
        window->resize(1366, 700);
        return window;
    }
};

}   // namespace

// Follows the dirty flag and the build counter: a new window is dirty, a change before activation
// builds nothing, and activation does the one build and clears the flag.
TEST_F(PensionMonthlyValuesWindowTest, TheFirstActivationBuildsTheGridAndLaterChangesRefreshIt)
{
    THouseholdFixture home;
    auto w = Window(home.Calcs());
    EXPECT_TRUE(w->Dirty());
    w->DataChanged();   // inactive: only marked
    EXPECT_EQ(w->Layout().BuildCount(), 0);
    w->SetDisplayActive(true);
    EXPECT_FALSE(w->Dirty());
    EXPECT_EQ(w->Layout().BuildCount(), 1);
    EXPECT_EQ(w->DisplayValues(), rgdvMonthlyAvgs);
    ASSERT_NE(w->grdMonthlyValues->model(), nullptr);
    EXPECT_EQ(w->grdMonthlyValues->model()->rowCount(), home.Values().MonthlyAvgs().Count());
    EXPECT_EQ(w->BandCaption(mvbIncomeNeeded), u"Average Monthly Need"_s);
    // Once active it stays active: a deactivation changes nothing and a
    // change of the case refreshes at once.
    w->SetDisplayActive(false);
    // Changes an input of the calculation so that DataChanged has something real to refresh after
    // the deactivation. The cleared dirty flag shows that the refresh was not postponed.
    home.Calcs().RetireValues().SetRetireROR(3.0);
    w->DataChanged();
    EXPECT_FALSE(w->Dirty());
    EXPECT_EQ(w->grdMonthlyValues->model()->rowCount(), home.Values().MonthlyAvgs().Count());
}

TEST_F(PensionMonthlyValuesWindowTest, MonthlyKeepsTheColumnsChangesTheRowsAndWarns)
{
    THouseholdFixture home;
    auto w = Window(home.Calcs());
    // Chosen before activation, so the first build already uses the annual rows and the counts
    // taken below are a baseline for the switch to monthly.
    w->lrbAnnualTotals->setChecked(true);
    w->SetDisplayActive(true);
    const int columns = w->grdMonthlyValues->model()->columnCount();
    const int built = w->Layout().BuildCount();
    EXPECT_EQ(w->grdMonthlyValues->model()->rowCount(), home.Values().AnnualValues().Count());
    EXPECT_FALSE(w->lgWarning->isVisibleTo(w.get()));
    w->lrbMonthly->setChecked(true);
    EXPECT_EQ(w->DisplayValues(), rgdvMonthly);
    EXPECT_EQ(w->grdMonthlyValues->model()->rowCount(), home.Values().MonthlyValues().Count());
    EXPECT_EQ(w->grdMonthlyValues->model()->columnCount(), columns);
    // An unchanged build count proves that the switch exchanged the rows and captions without
    // building the columns again.
    EXPECT_EQ(w->Layout().BuildCount(), built);
    EXPECT_TRUE(w->lgWarning->isVisibleTo(w.get()));
    EXPECT_EQ(w->BandCaption(mvbIncomeNeeded), u"Monthly Need"_s);
    EXPECT_EQ(w->BandCaption(mvbIncomes), u"Monthly Income from Various Sources"_s);
    // The month of the home sale shows its transfer as a line across the row.
    QAbstractItemModel* model = w->grdMonthlyValues->model();
    // Finds the first top-level row that has a child row. The loop ends as soon as sale is set; if
    // no row qualifies it stays -1 and the assertion stops the test before that value is used as a
    // row.
    int sale = -1;
    for (int r = 0; r < model->rowCount() && sale < 0; ++r)
        if (model->rowCount(model->index(r, 0)) > 0)
            sale = r;
    ASSERT_GE(sale, 0);
    EXPECT_TRUE(w->grdMonthlyValues->isFirstColumnSpanned(0, model->index(sale, 0)));
}

// Covers both directions: the constructor reads the stored values, the destructor writes the
// current ones.
TEST_F(PensionMonthlyValuesWindowTest, StoredDisplaySettingsLoadAndOutOfRangeValuesFallBack)
{
    THouseholdFixture home;
    const struct
    {
        // 7 lies above and -1 below the accepted values, so both give the monthly averages, while
        // 0 and 2 load as annual and monthly.
        int Stored;
        TRetireGridDisplayValues Loaded;
    } cases[] = {{7, rgdvMonthlyAvgs}, {-1, rgdvMonthlyAvgs}, {0, rgdvAnnual}, {2, rgdvMonthly}};
    for (const auto& c : cases)
    {
        // Written anew in each pass before the window is created, because the previous pass's
        // window has overwritten the section on its destruction.
        Settings().WriteInteger(TfrmPensionMonthlyValues::SettingsSection(), u"DisplayValues"_s, c.Stored);
        Settings().WriteBool(TfrmPensionMonthlyValues::SettingsSection(), u"ShowFooterRow"_s, true);
        auto w = Window(home.Calcs());
        EXPECT_EQ(w->DisplayValues(), c.Loaded) << c.Stored;
        EXPECT_EQ(w->lrbMonthlyAvgs->isChecked(), c.Loaded == rgdvMonthlyAvgs) << c.Stored;
        EXPECT_TRUE(w->lcbShowFooterRow->isChecked());
    }
    // Destruction writes the settings back.
    {
        // The inner block ends the window's life before the settings are read. It starts from the
        // 2 left by the last case, so reading 0 afterwards proves that the annual choice was
        // saved; the defaults -1 and false would expose a missing key.
        auto w = Window(home.Calcs());
        w->lrbAnnualTotals->setChecked(true);
        w->lcbShowPennies->setChecked(true);
    }
    EXPECT_EQ(Settings().ReadInteger(TfrmPensionMonthlyValues::SettingsSection(), u"DisplayValues"_s, -1), 0);
    EXPECT_TRUE(Settings().ReadBool(TfrmPensionMonthlyValues::SettingsSection(), u"ShowPennies"_s, false));
}

TEST_F(PensionMonthlyValuesWindowTest, WithoutASpouseThereIsNoSpouseBandOrNeedColumn)
{
    TDriverCase single(90);
    single.SetNeed(Money(3000));
    single.AddAct(u"Savings"_s, Money(200000), Money(800));
    // Asks for separate client and spouse age columns, so the missing spouse age column below
    // follows from the case having no spouse and not from the age option.
    GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s)->SetRetireYearsGridAgeOption(ryghacClientSpouseTwoClms);
    single.Values().IncomeModels().SetIncomeMethod(ritnmPercent);
    auto w = Window(*single.Calcs);
    w->SetDisplayActive(true);
    EXPECT_FALSE(w->Layout().Bands()[mvbSpouse].Visible);
    // Counts the client need columns while the loop rules out the spouse ones; exactly one must
    // remain, so an empty column list would fail too.
    int needs = 0;
    for (int i = 0; i < w->Layout().GridColumns().Count(); ++i)
    {
        const TRetireGridValueBase* item = w->Layout().GridColumns().Items(i);
        EXPECT_NE(item->ClassName(), u"TRetireGridHeaderSpouseNeed"_s);
        EXPECT_NE(item->ClassName(), u"TRetireGridHeaderSpouseAge"_s);
        needs += item->ClassName() == u"TRetireGridHeaderClientNeed"_s ? 1 : 0;
    }
    EXPECT_EQ(needs, 1);
    EXPECT_TRUE(w->Layout().Bands()[mvbClient].Visible);
}

TEST_F(PensionMonthlyValuesWindowTest, UncheckingOneNeedColumnDropsIncludeWithNeed)
{
    TDriverCase single(90);
    single.Values().IncomeModels().SetIncomeMethod(ritnmPercent);
    TPensionConfig* config = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    // One need column together with expenses included in the need is the combination that offers
    // all three items. Both are set before the window reads them.
    config->SetShowIncomeInOneColumn(true);
    config->SetShowSpecialExpenses(sseInIneed);
    auto w = Window(*single.Calcs);
    w->SetDisplayActive(true);
    ASSERT_EQ(w->icbShowSpecialExpenses->count(), 3);
    EXPECT_EQ(w->icbShowSpecialExpenses->currentData().toInt(), 0);
    // setChecked emits its signal at once, so the item list, the selection and the configuration
    // have all changed by the next line. The selected item is the one removed, hence the move to
    // the single column.
    w->lcbShowIncomeNeedInOneColumn->setChecked(false);
    EXPECT_EQ(w->icbShowSpecialExpenses->count(), 2);
    EXPECT_EQ(w->icbShowSpecialExpenses->currentText(), u"Single Column"_s);
    EXPECT_EQ(config->ShowSpecialExpenses(), sseSingleColumn);
    EXPECT_FALSE(config->ShowIncomeInOneColumn());
    // Checking it again offers the item again.
    w->lcbShowIncomeNeedInOneColumn->setChecked(true);
    EXPECT_EQ(w->icbShowSpecialExpenses->count(), 3);
}

TEST_F(PensionMonthlyValuesWindowTest, DepositingTheExcessHidesTheIgnoredIncomeBoxAndColumn)
{
    THouseholdFixture home;
    home.Calcs().Settings().SetHandleExcessIncome(rheiDepositSideFund);
    auto w = Window(home.Calcs());
    w->SetDisplayActive(true);
    EXPECT_FALSE(w->lcbIgnoredIncomeColumn->isVisibleTo(w.get()));
    // The layout reports -1 when it has no such column.
    EXPECT_EQ(w->Layout().IgnoredIncomeColumn(), -1);
    home.Calcs().Settings().SetHandleExcessIncome(rheiIgnore);
    // The setting is changed directly on the calculations, so the window has to be told before the
    // box is checked again.
    w->DataChanged();
    w->UpdateDisplay();
    EXPECT_TRUE(w->lcbIgnoredIncomeColumn->isVisibleTo(w.get()));
}

TEST_F(PensionMonthlyValuesWindowTest, APrintRequestPreparesOnlyTheSelectedReports)
{
    THouseholdFixture home;
    auto w = Window(home.Calcs());
    w->SetDisplayActive(true);
    // Builds a callback that reports both reports as found and selects them by the two flags. ID
    // 1364 is answered as the detail report, any other ID as the summary.
    const auto info = [](bool aDetail, bool aSummary) {
        return [aDetail, aSummary](const QVariant& aID, TPELXReportInfo& aInfo) {
            const bool detail = aID.toString() == u"1364"_s;
            aInfo.Found = true;
            aInfo.Selected = detail ? aDetail : aSummary;
            aInfo.PrintableWidth = detail ? 10.0 : 7.5;
            aInfo.PrintableHeight = 7.5;
        };
    };
    // All four selections expect the same detail width, 9.5625 from a printable width of 10.0,
    // which is 0.4375 less. Even with nothing selected the width is filled in, because the detail
    // report is still found.
    const struct
    {
        bool Detail, Summary;
        double Width;
    } cases[] = {{false, true, 9.5625}, {true, true, 9.5625}, {true, false, 9.5625}, {false, false, 9.5625}};
    for (const auto& c : cases)
    {
        w->PreparePrint(info(c.Detail, c.Summary));
        const TMonthlyValuesPrintRequest& r = w->PrintRequest();
        EXPECT_EQ(r.Detail, c.Detail);
        EXPECT_EQ(r.Summary, c.Summary);
        EXPECT_DOUBLE_EQ(r.DetailWidth, c.Width);
        // The title is empty exactly when neither report is selected.
        EXPECT_EQ(r.ReportTitle.isEmpty(), !c.Detail && !c.Summary);
    }
    // The detail width is left at 0 when the detail report is not in the list.
    w->PreparePrint([](const QVariant& aID, TPELXReportInfo& aInfo) {
        // Answers for the summary alone and leaves the info of other reports untouched, so the
        // detail report counts as not found.
        if (aID.toString() == u"1467"_s)
        {
            aInfo.Found = aInfo.Selected = true;
            aInfo.PrintableWidth = 7.5;
        }
    });
    EXPECT_TRUE(w->PrintRequest().Summary);
    EXPECT_FALSE(w->PrintRequest().Detail);
    EXPECT_EQ(w->PrintRequest().DetailWidth, 0);
    EXPECT_EQ(w->PrintRequest().SummaryReportTitle, u"Estimated Average Monthly Retirement Need and Income"_s);
    EXPECT_EQ(w->PrintRequest().PeriodCount, home.Values().MonthlyAvgs().Count());
    w->PreparePrint({});
    // Without a callback there is no print list to consult, and the request is marked as not
    // asked.
    EXPECT_FALSE(w->PrintRequest().Asked);
}

namespace {

// Both reports in the print list and selected, the detail 10 inches wide.
void BothReports(const QVariant&, TPELXReportInfo& aInfo)
{
    aInfo.Found = aInfo.Selected = true;
    aInfo.PrintableWidth = 10.0;
    aInfo.PrintableHeight = 7.5;
}

// Counts the columns that are a T or derive from it; the cast yields null for other types, which
// adds 0.
template <class T>
int CountOf(const TRetireRecordReportBaseColumnList& aList)
{
    int n = 0;
    for (int i = 0; i < aList.Count(); ++i)
        n += dynamic_cast<const T*>(aList.Items(i)) ? 1 : 0;
    return n;
}

}   // namespace

TEST_F(PensionMonthlyValuesWindowTest, TheReportDataFollowsTheHouseholdAndItsPersons)
{
    GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s)->SetRetireYearsGridAgeOption(ryghacClientSpouseTwoClms);
    {
        SCOPED_TRACE("a couple");
        THouseholdFixture home;
        auto w = Window(home.Calcs());
        w->lrbAnnualTotals->setChecked(true);
        w->SetDisplayActive(true);
        w->PreparePrint(BothReports);
        // The reference stays in use across a later PreparePrint in the one-person part, so it
        // shows the module's current contents, not a copy.
        const TdmPensionMonthlyValuesPrint& dm = w->dmPensionMonthlyValues();
        EXPECT_EQ(dm.RecordCount(), home.Values().AnnualValues().Count());
        EXPECT_EQ(dm.ReportTitle(), u"Estimated Annual Retirement Needs and Incomes"_s);
        EXPECT_EQ(dm.ClientFirstName(), home.Ann().FirstName());
        EXPECT_EQ(dm.SpouseFirstName(), home.Ben().FirstName());
        EXPECT_EQ(CountOf<TRetireReportRecordSpouseAge>(dm.RecordDescripClms()), 1);
        EXPECT_EQ(CountOf<TRetireReportRecordClientSpouseAge>(dm.SummaryClms()), 1);
        EXPECT_GT(dm.AccountValueItems().Count(), 0);
    }
    {
        SCOPED_TRACE("one person");
        TDriverCase single(90);
        single.SetNeed(Money(3000));
        single.AddAct(u"Savings"_s, Money(200000), Money(800));
        auto w = Window(*single.Calcs);
        w->SetDisplayActive(true);
        w->PreparePrint(BothReports);
        const TdmPensionMonthlyValuesPrint& dm = w->dmPensionMonthlyValues();
        EXPECT_EQ(CountOf<TRetireReportRecordSpouseAge>(dm.RecordDescripClms()), 0);
        EXPECT_EQ(CountOf<TRetireReportRecordClientSpouseAge>(dm.SummaryClms()), 0);
        EXPECT_EQ(CountOf<TRetireReportRecordClientAge>(dm.SummaryClms()), 1);
        EXPECT_EQ(dm.SpouseFirstName(), QString());
        for (int i = 0; i < dm.RecordDescripClms().Count(); ++i)
        {
            // Columns that are not a person's need give a null cast and are skipped.
            if (const auto* need = dynamic_cast<const TRetireReportRecordNeedPerson*>(dm.RecordDescripClms().Items(i)))
            {
                EXPECT_NE(need->NeedType(), rtvtSpouse);
            }
        }
        // Nothing selected: the module is left reset.
        w->PreparePrint([](const QVariant&, TPELXReportInfo& aInfo) { aInfo.Found = true; });
        EXPECT_EQ(dm.RecordDescripClms().Count(), 0);
        EXPECT_EQ(dm.SummaryClms().Count(), 0);
    }
}

TEST_F(PensionMonthlyValuesWindowTest, TheFooterOptionsEnableInTurnAndSizeTheDifferentStyle)
{
    THouseholdFixture home;
    auto w = Window(home.Calcs());
    w->SetDisplayActive(true);
    const struct
    {
        bool Footer;
        int Font;
        // The footer box enables the font choice, and a font index above 0 then enables the offset
        // and bold. With the footer off, index 1 still leaves everything disabled.
        bool FontEnabled, OffsetEnabled;
    } cases[] = {{false, 1, false, false}, {true, 0, true, false}, {true, 1, true, true}, {true, 2, true, true}};
    for (const auto& c : cases)
    {
        w->lcbShowFooterRow->setChecked(c.Footer);
        w->icbFooterFont->setCurrentIndex(c.Font);
        EXPECT_EQ(w->icbFooterFont->isEnabled(), c.FontEnabled) << c.Footer << c.Font;
        EXPECT_EQ(w->spnFooterFontOffset->isEnabled(), c.OffsetEnabled) << c.Footer << c.Font;
        EXPECT_EQ(w->lcbFooterFontBold->isEnabled(), c.OffsetEnabled) << c.Footer << c.Font;
    }
    // The last case left the footer on with font index 2, so offset and bold are enabled here. A
    // grid font of 9 points would give a footer of 11.
    w->spnFooterFontOffset->setValue(2);
    w->lcbFooterFontBold->setChecked(true);
    const QFont grid = w->grdMonthlyValues->font();
    EXPECT_DOUBLE_EQ(w->FooterFont(true).pointSizeF(), grid.pointSizeF() + 2);
    EXPECT_TRUE(w->FooterFont(true).bold());
    EXPECT_EQ(w->FooterFont(false), grid);
}

TEST_F(PensionMonthlyValuesWindowTest, TheTotalIncomeBoxShowsAndHidesItsColumnAtOnce)
{
    THouseholdFixture home;
    auto w = Window(home.Calcs());
    w->SetDisplayActive(true);
    // The index is taken once and reused, since the box hides and shows the column in place.
    const int total = w->Layout().TotalIncomeColumn();
    ASSERT_GE(total, 0);
    EXPECT_FALSE(w->grdMonthlyValues->isColumnHidden(total));
    w->lcbShowTotalIncomeColumn->setChecked(false);
    EXPECT_TRUE(w->grdMonthlyValues->isColumnHidden(total));
    w->lcbShowTotalIncomeColumn->setChecked(true);
    EXPECT_FALSE(w->grdMonthlyValues->isColumnHidden(total));
    // The balances mode hides it whatever the box says, and disables the box.
    w->lrbColumnBalances->setChecked(true);
    // The box is still checked from the step above, so the hiding comes from the balances mode
    // alone.
    EXPECT_TRUE(w->grdMonthlyValues->isColumnHidden(total));
    EXPECT_FALSE(w->lcbShowTotalIncomeColumn->isEnabled());
}
