// The settings pages "Gap Analysis:Printing" and "Gap Analysis:Distribution
// Priority" on the gap settings: what they show, what they store, and the
// notification the priority page raises.
#include "gap/ui/SetupPensionActDistPriority.h"
#include "gap/ui/SetupPensionPrinting.h"

#include "gap/ui/tests/GapSetupPageTest.h"

#include "platform/ui/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QStringListModel>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class GapSettingsPages : public GapSetupPageTest
{
protected:
    void SetUp() override
    {
        GapSetupPageTest::SetUp();
        FConfig = PensionConfig();
        ASSERT_NE(FConfig, nullptr);
    }
    static QStringList Rows(QWidget* aPage, const char* aList)
    {
        return qobject_cast<QStringListModel*>(Child<QListView>(aPage, aList)->model())->stringList();
    }
    static void MakeCurrent(QWidget* aPage, const char* aList, int aRow)
    {
        QListView* list = Child<QListView>(aPage, aList);
        list->selectionModel()->setCurrentIndex(list->model()->index(aRow, 0), QItemSelectionModel::ClearAndSelect);
    }
    static int SaveCountingNotifications(TfrmSetupBase& aPage)
    {
        return GapSetupPageTest::SaveCountingNotifications(aPage, scdRetireActDistPriority);
    }

    TPensionConfig* FConfig = nullptr;
};

TEST_F(GapSettingsPages, RegisteredUnderTheirPaths)
{
    RegisterSetupPensionPrinting();
    RegisterSetupRetireDistPriority();
    ExpectRegisteredAs("TfrmSetupPensionPrinting", "Gap Analysis:Printing");
    ExpectRegisteredAs("TfrmSetupRetireDistPriority", "Gap Analysis:Distribution Priority");
}

TEST_F(GapSettingsPages, PrintingShowsAndStoresEveryChoice)
{
    FConfig->SetReportCaption(prtFedBeneAnalysis);
    FConfig->SetMainReportOrder(pmroCalcsThenData);
    TfrmSetupPensionPrinting page;
    page.LoadSettings();
    EXPECT_EQ(Child<QComboBox>(&page, "cbReportCaption")->currentText(), "Federal Benefit Analysis");
    EXPECT_EQ(Child<QComboBox>(&page, "cbMainReportOrder")->currentText(), "Calcs then Data");
    EXPECT_EQ(Child<QComboBox>(&page, "cbReportVerticalLayout")->currentText(), "Normal");
    EXPECT_EQ(Child<TRadioGroup>(&page, "rgRetireYearsCharts")->ItemIndex(), 0);

    Child<QComboBox>(&page, "cbReportCaption")->setCurrentIndex(prtRetireIncomePlan);
    Child<QComboBox>(&page, "cbReportVerticalLayout")->setCurrentIndex(grvlVeryTight);
    Child<QCheckBox>(&page, "chkOneChartSolutions")->setChecked(true);
    Child<TRadioGroup>(&page, "rgRetireYearsCharts")->SetItemIndex(1);
    int raised = 0;
    page.SetOnSetupDataChanged([&](QObject*, TSetupChangedData) { ++raised; });
    page.SaveSettings();
    EXPECT_EQ(FConfig->ReportCaption(), prtRetireIncomePlan);
    EXPECT_EQ(FConfig->ReportVerticalLayout(), grvlVeryTight);
    EXPECT_TRUE(FConfig->AllowSavingsSolutionsOneChartReport());
    // "Separate Pages" is the full-page layout.
    EXPECT_TRUE(FConfig->RetireYearsChartsFullPage());
    EXPECT_EQ(raised, 0);
}

TEST_F(GapSettingsPages, EmptyStoredPrioritiesShowTheDefaultItems)
{
    TfrmSetupRetireDistPriority page;
    page.LoadSettings();
    EXPECT_EQ(Rows(&page, "lbChosen"),
              QStringList({"Side Fund", "Lower Retire Rate-of-Return", "Smaller Retirement Balance"}));
    EXPECT_EQ(Rows(&page, "lbUnselected").size(), 6);
    EXPECT_EQ(Rows(&page, "lbPayouts").size(), 8);
    // Without "Payout Method" chosen the payout order cannot be edited.
    EXPECT_FALSE(Child<QListView>(&page, "lbPayouts")->isEnabled());
    EXPECT_FALSE(Child<QToolButton>(&page, "btnChosenUp")->isEnabled());
    EXPECT_TRUE(Child<QToolButton>(&page, "btnChosenDown")->isEnabled());
    EXPECT_EQ(SaveCountingNotifications(page), 0);
}

TEST_F(GapSettingsPages, ChoosingPayoutMethodEnablesItsOrderAndIsSaved)
{
    TfrmSetupRetireDistPriority page;
    page.LoadSettings();
    const int payout = static_cast<int>(Rows(&page, "lbUnselected").indexOf("Payout Method"));
    MakeCurrent(&page, "lbUnselected", payout);
    Child<QToolButton>(&page, "btnMoveRight")->click();
    EXPECT_EQ(Rows(&page, "lbChosen").last(), "Payout Method");
    EXPECT_TRUE(Child<QListView>(&page, "lbPayouts")->isEnabled());
    MakeCurrent(&page, "lbPayouts", 1);
    Child<QToolButton>(&page, "btnPayoutUp")->click();
    EXPECT_EQ(Rows(&page, "lbPayouts").first(), "Use Funds as Needed");
    EXPECT_EQ(SaveCountingNotifications(page), 1);
    EXPECT_EQ(FConfig->ActDist().TaxNeutral().Priorities().Items(),
              std::vector<TRetireTaxNeutralDistPriority>(
                  {rtndpSideFund, rtndpLowerRetireROR, rtndpLowerRetireBalance, rtndpPayoutMethod}));
    EXPECT_EQ(FConfig->ActDist().TaxNeutral().PayoutMethodPriority()[0], rpmAsNeeded);
}

TEST_F(GapSettingsPages, MovingTheFirstItemUpChangesNothing)
{
    TfrmSetupRetireDistPriority page;
    page.LoadSettings();
    QListView* chosen = Child<QListView>(&page, "lbChosen");
    chosen->selectionModel()->select(chosen->model()->index(2, 0), QItemSelectionModel::Select);
    Child<QToolButton>(&page, "btnChosenUp")->setEnabled(true);
    Child<QToolButton>(&page, "btnChosenUp")->click();
    EXPECT_EQ(Rows(&page, "lbChosen"),
              QStringList({"Side Fund", "Lower Retire Rate-of-Return", "Smaller Retirement Balance"}));
    EXPECT_EQ(SaveCountingNotifications(page), 0);
}

TEST_F(GapSettingsPages, DropsFollowTheListsTheyLeaveAndReach)
{
    struct TCase
    {
        const char* What;
        TDistPriorityList From;
        int Current;
        TDistPriorityList To;
        int DropRow;
        QStringList Chosen;
        int Raised;
    };
    // Chosen: Side Fund, Lower ROR, Smaller Balance; the unselected list
    // starts with DB Cash Account.
    const TCase cases[] = {
        {"unselected onto the first chosen", dplUnselected, 0, dplChosen, 0,
         {"Side Fund", "DB Cash Account", "Lower Retire Rate-of-Return", "Smaller Retirement Balance"}, 1},
        {"unselected below the chosen items", dplUnselected, 0, dplChosen, -1,
         {"Side Fund", "Lower Retire Rate-of-Return", "Smaller Retirement Balance", "DB Cash Account"}, 1},
        {"chosen back", dplChosen, 1, dplUnselected, 3, {"Side Fund", "Smaller Retirement Balance"}, 1},
        {"within the chosen list", dplChosen, 2, dplChosen, 0,
         {"Smaller Retirement Balance", "Side Fund", "Lower Retire Rate-of-Return"}, 1},
        {"within the chosen list, not on an item", dplChosen, 2, dplChosen, -1,
         {"Side Fund", "Lower Retire Rate-of-Return", "Smaller Retirement Balance"}, 0},
        {"within the unselected list", dplUnselected, 0, dplUnselected, 2,
         {"Side Fund", "Lower Retire Rate-of-Return", "Smaller Retirement Balance"}, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        FConfig->ActDist().TaxNeutral().Priorities().AddDefaultItems();
        TfrmSetupRetireDistPriority page;
        page.LoadSettings();
        MakeCurrent(&page, c.From == dplChosen ? "lbChosen" : "lbUnselected", c.Current);
        page.DropItem(c.From, c.To, c.DropRow);
        EXPECT_EQ(Rows(&page, "lbChosen"), c.Chosen);
        EXPECT_EQ(SaveCountingNotifications(page), c.Raised);
    }
}

}   // namespace
