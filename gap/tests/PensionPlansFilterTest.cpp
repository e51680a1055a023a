// The decisions of the Retirement Plans page: the plan and state filter
// with its three plan-kind pseudo-states, the default plan's fall-backs,
// the selections, and when a save counts as a change of the pick lists.
#include "gap/PensionPlansFilter.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using TRow = TPensionPlansFilter::TPlanRow;

// Alabama (1) and Texas (44) state plans, a private, a generic and a
// federal plan, and the usual default plan 212.
std::vector<TRow> SomePlans()
{
    return {
        {10, u"Alabama Teachers"_s, 1, pptDB, ppcState},
        {11, u"Texas County"_s, 44, pptDC, ppcRegionalPublic},
        {20, u"Acme Pension"_s, PrivatePlansStateID, pptDB, ppcPrivate},
        {30, u"Generic 401(k)"_s, GenericPlansStateID, pptDC, ppcGeneric},
        {40, u"FERS"_s, FederalPlansStateID, pptDB, pccFederal},
        {212, u"Generic DB"_s, GenericPlansStateID, pptDB, ppcGeneric},
    };
}

class PensionPlansFilter : public ::testing::Test
{
protected:
    void SetUp() override { FConfig = std::make_unique<TPensionConfig>(nullptr); }
    std::unique_ptr<TPensionConfig> FConfig;
};

TEST_F(PensionPlansFilter, LoadReadsThePseudoStatesAsPlanKinds)
{
    FConfig->SetShowAllPlans(false);
    FConfig->SetShowStateIDs({44, FederalPlansStateID, PrivatePlansStateID});
    FConfig->SetShowPlanIDS({11, 40});
    TPensionPlansFilter filter(SomePlans());
    filter.Load(*FConfig);
    EXPECT_FALSE(filter.ShowAllPlans());
    EXPECT_TRUE(filter.ShowPrivatePlans());
    EXPECT_TRUE(filter.ShowFederalPlans());
    EXPECT_FALSE(filter.ShowGenericPlans());
    EXPECT_TRUE(filter.IsStateVisible(44));
    EXPECT_FALSE(filter.IsStateVisible(1));
    EXPECT_FALSE(filter.IsStateVisible(77));   // no such state
    EXPECT_EQ(filter.TickedPlanIDText(), "11,40");
    EXPECT_EQ(filter.States().size(), 51u);
    EXPECT_EQ(filter.States().front().Name, "Alabama");
}

TEST_F(PensionPlansFilter, ShowingAllPlansKeepsTheStoredLists)
{
    FConfig->SetShowAllPlans(false);
    FConfig->SetShowStateIDs({1});
    FConfig->SetShowPlanIDS({10});
    TPensionPlansFilter filter(SomePlans());
    filter.Load(*FConfig);
    filter.ApplySelection(TPensionPlansFilter::ClearAll);
    filter.SetShowAllPlans(true);
    EXPECT_TRUE(filter.Save(*FConfig).FilterChanged);
    EXPECT_TRUE(FConfig->ShowAllPlans());
    EXPECT_EQ(FConfig->ShowPlanIDS(), QList<int>({10}));
    EXPECT_EQ(FConfig->ShowStateIDs(), QList<int>({1}));
    // Unticking later shows them again.
    TPensionPlansFilter again(SomePlans());
    again.Load(*FConfig);
    again.SetShowAllPlans(false);
    EXPECT_EQ(again.TickedPlanIDText(), "10");
    EXPECT_TRUE(again.IsStateVisible(1));
}

TEST_F(PensionPlansFilter, TheDefaultPlanFallsBackTo212ThenTheFirst)
{
    struct TCase
    {
        const char* What;
        QList<int> Ticked;
        int Stored;
        int Chosen;
    };
    const TCase cases[] = {
        {"stored plan offered", {20, 30, 212}, 30, 30},
        {"stored plan gone, 212 offered", {20, 212}, 30, 212},
        {"neither offered: the first by name", {20, 30}, 40, 20},
        {"nothing offered", {}, 30, -1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        FConfig->SetShowAllPlans(false);
        FConfig->SetShowStateIDs({PrivatePlansStateID, GenericPlansStateID});
        FConfig->SetShowPlanIDS(c.Ticked);
        FConfig->SetDefaultPlanID(c.Stored);
        TPensionPlansFilter filter(SomePlans());
        filter.Load(*FConfig);
        EXPECT_EQ(filter.DefaultPlanChoice(), c.Chosen);
        filter.Save(*FConfig);
        EXPECT_EQ(FConfig->DefaultPlanID(), c.Chosen);
    }
}

TEST_F(PensionPlansFilter, OnlyGenericPlansOfferTheTickedGenericPlan)
{
    FConfig->SetShowAllPlans(false);
    FConfig->SetShowStateIDs({});
    FConfig->SetShowPlanIDS({});
    TPensionPlansFilter filter(SomePlans());
    filter.Load(*FConfig);
    filter.SetShowGenericPlans(true);
    filter.ApplySelection(TPensionPlansFilter::SpecificPlans(u"30, x, -4, 0"_s));
    filter.SetAppendPlanNameWithID(true);
    const auto choices = filter.DefaultPlanChoices();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0], std::make_pair(u"Generic 401(k) [30]"_s, 30));
    const auto saved = filter.Save(*FConfig);
    EXPECT_TRUE(saved.FilterChanged);
    EXPECT_TRUE(saved.AppendChanged);
    EXPECT_EQ(FConfig->ShowStateIDs(), QList<int>({GenericPlansStateID}));
    EXPECT_EQ(FConfig->ShowPlanIDS(), QList<int>({30}));
    EXPECT_EQ(FConfig->DefaultPlanID(), 30);
}

TEST_F(PensionPlansFilter, TheSamePlansInAnotherOrderAreNoChange)
{
    FConfig->SetShowAllPlans(false);
    FConfig->SetShowStateIDs({GenericPlansStateID, 44, PrivatePlansStateID});
    FConfig->SetShowPlanIDS({212, 20, 11});
    TPensionPlansFilter filter(SomePlans());
    filter.Load(*FConfig);
    const auto saved = filter.Save(*FConfig);
    EXPECT_FALSE(saved.FilterChanged);
    EXPECT_FALSE(saved.AppendChanged);
    EXPECT_EQ(FConfig->ShowPlanIDS(), QList<int>({212, 20, 11}));
}

TEST_F(PensionPlansFilter, SelectionsAndTheirTexts)
{
    TPensionPlansFilter filter(SomePlans());
    filter.ApplySelection(TPensionPlansFilter::DBPlans);
    EXPECT_EQ(filter.TickedPlanIDText(), "10,20,40,212");
    filter.ApplySelection(TPensionPlansFilter::Invert);
    EXPECT_EQ(filter.TickedPlanIDText(), "11,30");
    filter.ApplySelection(TPensionPlansFilter::SelectAll);
    EXPECT_EQ(filter.TickedPlanIDText(), "10,11,20,30,40,212");
    EXPECT_EQ(TPensionPlansFilter::CategoryCaption(ppcRegionalPublic), "Regional (Public)");
    EXPECT_EQ(TPensionPlansFilter::CategoryCaption(ppcGeneric), "");
    filter.SetAppendPlanNameWithID(true);
    EXPECT_TRUE(filter.PlanListText().startsWith(u"Alabama Teachers [10]\r\nTexas County [11]\r\n"_s));
}

}   // namespace
