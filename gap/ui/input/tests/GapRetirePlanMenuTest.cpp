// The "Visible Retirement Plans" menu section on screen: built once, its
// check actions mirror the settings, a click edits the settings and the
// enabling, and a click keeps the menu open.
#include "gap/ui/input/GapRetirePlanMenu.h"

#include "core/SetupPensionClass.h"
#include "gap/PensionPlansFilter.h"
#include "plans/library/PensionFile.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Starts each test with a prepared menu in which all plans are not shown and only the private
// plans' entry is ticked. The manager is declared last and so destroyed first, while the menu, the
// plans and the settings it was given still exist.
class RetirePlanMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FConfig = std::make_unique<TPensionConfig>(nullptr);
        FConfig->SetShowAllPlans(false);
        FConfig->SetShowStateIDs({PrivatePlansStateID});
        // The ampersand in the name is there for the check of the menu text, where a single one
        // would mark a shortcut key.
        FPlans.Add(10, u"Teachers & Staff"_s, {}, 0, 0, 0, pptDB, 1, ppcState, ppcUS, true);
        FPlans.Add(44, u"Texas City"_s, {}, 0, 0, 0, pptDB, 44, ppcState, ppcUS, true);
        FMgr = std::make_unique<TRetirePlanMenuMgr>(nullptr, false, FConfig.get());
        FMgr->InitMenu(&FMenu, FPlans);
        FMgr->PrepareForPopup();
    }
    std::unique_ptr<TPensionConfig> FConfig;
    TPensionPlanAbstracts FPlans;
    QMenu FMenu;
    std::unique_ptr<TRetirePlanMenuMgr> FMgr;
};

TEST_F(RetirePlanMenu, BuiltOnceWithTheSettingsTicks)
{
    const int actions = FMenu.actions().size();
    // A second call on the filled menu must add no actions.
    FMgr->InitMenu(&FMenu, FPlans);
    EXPECT_EQ(FMenu.actions().size(), actions);
    EXPECT_FALSE(FMgr->ShowAllAction()->isChecked());
    ASSERT_NE(FMgr->PlanAction(10), nullptr);
    // The menu shows one ampersand.
    EXPECT_EQ(FMgr->PlanAction(10)->text(), "Teachers && Staff");
    EXPECT_TRUE(FMgr->OtherPlansMenu()->actions().at(0)->isChecked());
    EXPECT_EQ(FMgr->OtherPlansMenu()->actions().size(), 2);   // no federal entry
    EXPECT_FALSE(FMgr->StatePlansMenu(2)->menuAction()->isEnabled());   // Alaska: no plans
}

TEST_F(RetirePlanMenu, ClicksEditTheSettingsAndTheEnabling)
{
    QSignalSpy changed(FMgr.get(), &TRetirePlanMenuMgr::SettingsChanged);
    // trigger() toggles the check action as a click would, without the menu being on screen.
    FMgr->StateAction(44)->trigger();
    EXPECT_EQ(changed.count(), 1);
    // The comparison includes the order: 44 is expected ahead of the entry that was there before
    // it.
    EXPECT_EQ(FConfig->ShowStateIDs(), QList<int>({44, PrivatePlansStateID}));
    // Once the whole state is shown, its plans can no longer be picked one by one.
    EXPECT_FALSE(FMgr->StatePlansMenu(44)->menuAction()->isEnabled());
    EXPECT_TRUE(FMgr->DataChanged());

    FMgr->ShowAllAction()->trigger();
    EXPECT_TRUE(FConfig->ShowAllPlans());
    EXPECT_FALSE(FMgr->StatesMenu()->menuAction()->isEnabled());
    EXPECT_FALSE(FMgr->PlansByStateMenu()->menuAction()->isEnabled());
    EXPECT_FALSE(FMgr->OtherPlansMenu()->menuAction()->isEnabled());
    // The stored lists stay for when all plans are no longer shown.
    EXPECT_EQ(FConfig->ShowStateIDs(), QList<int>({44, PrivatePlansStateID}));
}

TEST_F(RetirePlanMenu, AClickKeepsTheMenuOpen)
{
    // Needs the real popup and a mouse click, since trigger() bypasses the mouse handling through
    // which a QMenu normally closes.
    FMenu.popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    ASSERT_TRUE(FMenu.isVisible());
    // The geometry is read only after the popup is visible, so that the click lands on the action.
    const QRect where = FMenu.actionGeometry(FMgr->ShowAllAction());
    QTest::mouseClick(&FMenu, Qt::LeftButton, {}, where.center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(FMenu.isVisible());
    EXPECT_TRUE(FMgr->ShowAllAction()->isChecked());
    EXPECT_TRUE(FConfig->ShowAllPlans());
    FMenu.close();
}

}   // namespace
