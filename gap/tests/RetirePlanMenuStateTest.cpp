// The "Visible Retirement Plans" menu's decisions: the entries built from
// the state table and the catalogue, the ticks from and into the plan
// filter of the gap settings, and which sub-menus are enabled.
#include "gap/RetirePlanMenuState.h"

#include "core/SetupPensionClass.h"
#include "gap/PensionPlansFilter.h"
#include "plans/library/PensionFile.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Supplies a small catalogue with two plans in state 1, one in state 44 and one private plan.
// State 2 has none, which the tests use for the disabled sub-menu.
class RetirePlanMenuState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test, so the filter settings one test changes do not reach
        // another.
        FConfig = std::make_unique<TPensionConfig>(nullptr);
        FPlans.Add(10, u"Teachers & Staff"_s, {}, 0, 0, 0, pptDB, 1, ppcState, ppcUS, true);
        FPlans.Add(11, u"Alabama County"_s, {}, 0, 0, 0, pptDC, 1, ppcState, ppcUS, true);
        FPlans.Add(44, u"Texas City"_s, {}, 0, 0, 0, pptDB, 44, ppcState, ppcUS, true);
        FPlans.Add(20, u"Acme Pension"_s, {}, 0, 0, 0, pptDB, PrivatePlansStateID, ppcPrivate, ppcUS, true);
    }
    // The entries have to exist before they can be ticked, so Build comes before UpdateChecks. The
    // menu is returned by value and keeps its own ticks; the settings change when a test calls
    // ApplyMenuChanges.
    TRetirePlanMenuState Built(bool aFed = false) const
    {
        TRetirePlanMenuState menu(aFed);
        menu.Build(FPlans);
        menu.UpdateChecks(*FConfig);
        return menu;
    }
    std::unique_ptr<TPensionConfig> FConfig;
    TPensionPlanAbstracts FPlans;
};

TEST_F(RetirePlanMenuState, BuildsTheRealStatesWithTheirPlans)
{
    const TRetirePlanMenuState menu = Built();
    ASSERT_EQ(menu.States().size(), 51u);
    EXPECT_EQ(menu.States().front().Name, "Alabama");
    const auto* alabama = menu.State(1);
    ASSERT_NE(alabama, nullptr);
    ASSERT_EQ(alabama->Plans.size(), 2u);
    // One ampersand on screen.
    EXPECT_EQ(alabama->Plans[0].Caption, "Teachers && Staff");
    // Plan 10 comes before plan 11 as in the catalogue, although "Alabama County" would sort ahead
    // of "Teachers & Staff".
    EXPECT_EQ(alabama->Plans[0].PlanID, 10);
    EXPECT_EQ(menu.State(0), nullptr);   // the private plans are an "Other Plans" entry
    // A state without plans has its plan sub-menu disabled.
    EXPECT_FALSE(menu.StatePlansEnabled(*menu.State(2)));
}

// A ticked state already shows all its plans, so choosing single ones has no effect until the tick
// is taken away again.
TEST_F(RetirePlanMenuState, ATickedStateDisablesItsPlanSubMenu)
{
    TRetirePlanMenuState menu = Built();
    const auto* texas = menu.State(44);
    EXPECT_TRUE(menu.StatePlansEnabled(*texas));
    menu.SetStateChecked(44, true);
    EXPECT_FALSE(menu.StatePlansEnabled(*menu.State(44)));
    menu.SetStateChecked(44, false);
    EXPECT_TRUE(menu.StatePlansEnabled(*menu.State(44)));
}

TEST_F(RetirePlanMenuState, WithoutTheFederalEntryTheFederalKindGoes)
{
    FConfig->SetShowAllPlans(false);
    FConfig->SetShowStateIDs({PrivatePlansStateID, FederalPlansStateID});
    TRetirePlanMenuState menu = Built(false);
    EXPECT_TRUE(menu.PrivatePlans());
    menu.SetGenericPlans(true);
    EXPECT_TRUE(menu.ApplyMenuChanges(*FConfig));
    // The settings held the private and the federal kind. A menu without the federal entry cannot
    // show that tick, so it drops the kind when it writes, and the generic kind just ticked is
    // added.
    EXPECT_EQ(FConfig->ShowStateIDs(), QList<int>({PrivatePlansStateID, GenericPlansStateID}));

    // With the entry the federal kind is kept.
    FConfig->SetShowStateIDs({PrivatePlansStateID, FederalPlansStateID});
    TRetirePlanMenuState fed = Built(true);
    EXPECT_TRUE(fed.FederalPlans());
    // Nothing was clicked and the list reads back the same, so there is nothing to write and the
    // answer is false.
    EXPECT_FALSE(fed.ApplyMenuChanges(*FConfig));
}

TEST_F(RetirePlanMenuState, ClickingTwiceRestoresTheSettingsButStaysChanged)
{
    FConfig->SetShowAllPlans(false);
    FConfig->SetShowStateIDs({PrivatePlansStateID});
    TRetirePlanMenuState menu = Built();
    // Here 44 is the ID of a plan, which goes into the list of plans. The state with the same
    // number is kept in a list of its own and stays unticked.
    menu.SetPlanChecked(44, true);
    EXPECT_TRUE(menu.ApplyMenuChanges(*FConfig));
    EXPECT_EQ(FConfig->ShowPlanIDS(), QList<int>({44}));
    menu.SetPlanChecked(44, false);
    EXPECT_TRUE(menu.ApplyMenuChanges(*FConfig));
    EXPECT_TRUE(FConfig->ShowPlanIDS().isEmpty());
    // ApplyMenuChanges compares with the settings as they are now, so a second call in a row
    // answers false. DataChanged remembers that something was changed at all and is not cleared by
    // restoring the old values.
    EXPECT_FALSE(menu.ApplyMenuChanges(*FConfig));
    EXPECT_TRUE(menu.DataChanged());
}

TEST_F(RetirePlanMenuState, ShowAllKeepsTheStoredLists)
{
    FConfig->SetShowAllPlans(false);
    FConfig->SetShowStateIDs({44, PrivatePlansStateID});
    FConfig->SetShowPlanIDS({10});
    TRetirePlanMenuState menu = Built();
    EXPECT_TRUE(menu.SubMenusEnabled());
    menu.SetShowAllPlans(true);
    EXPECT_FALSE(menu.SubMenusEnabled());
    EXPECT_TRUE(menu.ApplyMenuChanges(*FConfig));
    EXPECT_TRUE(FConfig->ShowAllPlans());
    // Showing all plans is a switch above the two lists, not a replacement for them. They are left
    // as stored so that the earlier choice returns when the switch is taken back.
    EXPECT_EQ(FConfig->ShowStateIDs(), QList<int>({44, PrivatePlansStateID}));
    EXPECT_EQ(FConfig->ShowPlanIDS(), QList<int>({10}));
    // Unticked again, the old lists apply.
    menu.SetShowAllPlans(false);
    EXPECT_TRUE(menu.ApplyMenuChanges(*FConfig));
    EXPECT_FALSE(FConfig->ShowAllPlans());
    EXPECT_TRUE(menu.State(44)->Checked);
}

}   // namespace
