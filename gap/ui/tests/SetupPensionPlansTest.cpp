// The settings page "Gap Analysis:Retirement Plans" on a small plan list:
// what it shows, the plan-list notification for the agent's changes, and
// what it stores.
#include "gap/ui/SetupPensionPlans.h"

#include "gap/ui/tests/GapSetupPageTest.h"

#include "core/CmdLine.h"


#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

std::vector<TPensionPlansFilter::TPlanRow> SomePlans()
{
    return {
        {10, u"Alabama Teachers"_s, 1, pptDB, ppcState},
        {30, u"Generic 401(k)"_s, GenericPlansStateID, pptDC, ppcGeneric},
        {212, u"Generic DB"_s, GenericPlansStateID, pptDB, ppcGeneric},
    };
}

class SetupPensionPlans : public GapSetupPageTest
{
protected:
    void SetUp() override
    {
        GapSetupPageTest::SetUp();
        FConfig = PensionConfig();
        ASSERT_NE(FConfig, nullptr);
    }
    static void Tick(QWidget* aPage, int aRow)
    {
        QAbstractItemModel* model = Child<QTableView>(aPage, "tvPlans")->model();
        model->setData(model->index(aRow, 0), Qt::Checked, Qt::CheckStateRole);
    }

    TPensionConfig* FConfig = nullptr;
};

TEST_F(SetupPensionPlans, RegisteredUnderItsPath)
{
    RegisterSetupPensionPlans();
    ExpectRegisteredAs("TfrmSetupPensionPlans", "Gap Analysis:Retirement Plans");
}

TEST_F(SetupPensionPlans, ShowsTheFilterAndTheDefaultPlan)
{
    FConfig->SetShowAllPlans(false);
    FConfig->SetShowStateIDs({GenericPlansStateID});
    FConfig->SetShowPlanIDS({30, 212});
    FConfig->SetDefaultPlanID(10);   // not offered: 212 is chosen
    FConfig->SetAppendPlanNameWithID(true);
    TfrmSetupPensionPlans page(nullptr, SomePlans());
    page.LoadSettings();
    EXPECT_FALSE(Child<QCheckBox>(&page, "lcbShowAllPlans")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(&page, "chkShowGeneric")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(&page, "chkShowPrivate")->isChecked());
    QComboBox* defaults = Child<QComboBox>(&page, "comDefaultPension");
    ASSERT_EQ(defaults->count(), 2);
    EXPECT_EQ(defaults->currentText(), "Generic DB [212]");
    QAbstractItemModel* plans = Child<QTableView>(&page, "tvPlans")->model();
    EXPECT_EQ(plans->index(0, 2).data().toString(), "Alabama Teachers [10]");
    EXPECT_EQ(plans->index(0, 1).data().toString(), "Alabama");
    EXPECT_EQ(plans->index(1, 3).data().toString(), "");   // a generic plan has no category
    EXPECT_TRUE(Child<QTableView>(&page, "tvPlans")->isColumnHidden(3));
    EXPECT_EQ(Child<QLabel>(&page, "lblTicked")->text(), "2 of 3 plans ticked");
}

TEST_F(SetupPensionPlans, TheAgentsChangesRaiseThePlanListNotification)
{
    FConfig->SetShowAllPlans(false);
    FConfig->SetShowStateIDs({});
    FConfig->SetShowPlanIDS({});
    TfrmSetupPensionPlans page(nullptr, SomePlans());
    int raised = 0;
    page.SetOnSetupDataChanged([&](QObject*, TSetupChangedData aData) { raised += aData == scdPensionPlanList; });
    page.LoadSettings();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Child<QComboBox>(&page, "comDefaultPension")->count(), 0);

    Child<QCheckBox>(&page, "chkShowGeneric")->setChecked(true);
    EXPECT_EQ(raised, 1);
    Tick(&page, 1);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(Child<QComboBox>(&page, "comDefaultPension")->currentText(), "Generic 401(k)");
    page.SaveSettings();
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(FConfig->ShowStateIDs(), QList<int>({GenericPlansStateID}));
    EXPECT_EQ(FConfig->ShowPlanIDS(), QList<int>({30}));
    EXPECT_EQ(FConfig->DefaultPlanID(), 30);

    // Saved again unchanged: no rebuild.
    TfrmSetupPensionPlans again(nullptr, SomePlans());
    int raisedAgain = 0;
    again.SetOnSetupDataChanged([&](QObject*, TSetupChangedData) { ++raisedAgain; });
    again.LoadSettings();
    again.SaveSettings();
    EXPECT_EQ(raisedAgain, 0);
}

TEST_F(SetupPensionPlans, ShowAllDisablesTheSelectionAndKeepsTheStoredLists)
{
    FConfig->SetShowAllPlans(false);
    FConfig->SetShowStateIDs({1});
    FConfig->SetShowPlanIDS({10});
    TfrmSetupPensionPlans page(nullptr, SomePlans());
    page.LoadSettings();
    EXPECT_TRUE(Child<QWidget>(&page, "lgSelectPlans")->isEnabled());
    Child<QToolButton>(&page, "btnClearAll")->click();
    Child<QCheckBox>(&page, "lcbShowAllPlans")->setChecked(true);
    EXPECT_FALSE(Child<QWidget>(&page, "lgSelectPlans")->isEnabled());
    EXPECT_EQ(Child<QComboBox>(&page, "comDefaultPension")->count(), 3);
    page.SaveSettings();
    EXPECT_TRUE(FConfig->ShowAllPlans());
    EXPECT_EQ(FConfig->ShowPlanIDS(), QList<int>({10}));
    EXPECT_EQ(FConfig->ShowStateIDs(), QList<int>({1}));
}

TEST_F(SetupPensionPlans, CopiesThePlanList)
{
    TfrmSetupPensionPlans page(nullptr, SomePlans());
    page.LoadSettings();
    page.CopyPlanList();
    EXPECT_EQ(QApplication::clipboard()->text(), "Alabama Teachers\r\nGeneric 401(k)\r\nGeneric DB\r\n");
}

TEST_F(SetupPensionPlans, WithDebugSpecificPlanIDsTickThosePlans)
{
    SetDebugSwitch(true);
    const auto off = qScopeGuard([] { SetDebugSwitch(false); });
    FConfig->SetShowAllPlans(false);
    FConfig->SetShowPlanIDS({10});
    TfrmSetupPensionPlans page(nullptr, SomePlans());
    page.LoadSettings();
    EXPECT_TRUE(Child<QToolButton>(&page, "btnSelectPlans")->isVisibleTo(&page));
    auto* ids = Child<QLineEdit>(&page, "edtSpecificPlanIDs");
    ids->setText(u"30, 212, none, -1"_s);
    page.LoadCustomPlanList();
    EXPECT_EQ(page.Filter().TickedPlanIDText(), "30,212");
    // Leaving again without a change ticks nothing anew.
    page.ApplySelection(TPensionPlansFilter::ClearAll);
    page.LoadCustomPlanList();
    EXPECT_EQ(page.Filter().TickedPlanIDText(), "");
}

}   // namespace
