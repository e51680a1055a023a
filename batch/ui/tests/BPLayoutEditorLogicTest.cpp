// The layout editor's decisions without widgets: page hot keys, new layout
// names, the contribution column limit, when the cost of waiting and the
// distributions are available, repeated rates, and the tier dialog's
// growing, shrinking and merging of tiers.
#include "batch/ui/BPLayoutEditorLogic.h"

#include "batch/PELXConfigs.h"

#include <Qt>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads the tiers in list order, so a comparison checks their order as well as their values.
std::vector<double> HighValues(const TBPRothChangeContribTiers& aTiers)
{
    std::vector<double> values;
    for (const TBPRothChangeContribTier* tier : aTiers)
        values.push_back(tier->HighValue().ToDouble());
    return values;
}

}   // namespace

TEST(BPLayoutEditorLogic, PagesTakeDigitsThenLettersAsHotKeys)
{
    // BPPageHotKey takes a page index from 0, so index 8 is the last digit and index 9 starts the
    // letters. BPHotKeyTip takes a page count instead: 11 pages end at index 10, which is "B".
    EXPECT_EQ(BPPageHotKey(0), u'1');
    EXPECT_EQ(BPPageHotKey(8), u'9');
    EXPECT_EQ(BPPageHotKey(9), u'A');
    EXPECT_EQ(BPPageHotKey(10), u'B');
    EXPECT_EQ(BPHotKeyTip(9), u"Note: Press Control and \"1\" through \"9\" to quickly access a new page."_s);
    EXPECT_EQ(BPHotKeyTip(11), u"Note: Press Control and \"1\" through \"B\" to quickly access a new page."_s);

    struct Case
    {
        int Key;
        int Pages;
        int Expected;
    };
    // A key counts when its page exists: "A" stands for index 9 and so needs ten pages, and "5"
    // stands for index 4, one too many for four pages. Zero and F1 belong to no page and give -1.
    const std::vector<Case> cases = {
        {Qt::Key_1, 9, 0},  {Qt::Key_9, 9, 8},  {Qt::Key_A, 9, -1},  {Qt::Key_A, 10, 9},
        {Qt::Key_0, 9, -1}, {Qt::Key_5, 4, -1}, {Qt::Key_F1, 9, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BPPageOfHotKey(c.Key, c.Pages), c.Expected) << c.Key << " of " << c.Pages;

    // ASSERT stops the test here, because the next lines index into the array and rely on its
    // size.
    ASSERT_EQ(BPEditorPages.size(), 9u);
    EXPECT_STREQ(BPEditorPages[8].Caption, "Miscellaneous");
    EXPECT_EQ(BPEditorPages[3].HelpContext, 80700);
}

TEST(BPLayoutEditorLogic, ANewLayoutIsProposedUnderTheFirstFreeName)
{
    TPELXConfigItems items(pcitContribAnalysis);
    EXPECT_EQ(ProposeNewLayoutName(items), u"New Layout"_s);
    // The lower-case entry still blocks the proposal, so names are compared without regard to
    // case.
    items.Add(1, u"new layout"_s);
    EXPECT_EQ(ProposeNewLayoutName(items), u"New Layout #2"_s);
    items.Add(2, u"New Layout #2"_s);
    items.Add(3, u"New Layout #4"_s);
    // Numbering starts at 2 and takes the first gap: #2 is used and #3 is free, although #4
    // exists.
    EXPECT_EQ(ProposeNewLayoutName(items), u"New Layout #3"_s);
}

// The expected count is 8 less one for each flag that is set, whichever it is: two flags leave 6,
// all three leave 5.
TEST(BPLayoutEditorLogic, EachExtraColumnTakesOneOfTheEightContributionValues)
{
    struct Case
    {
        bool Current, Increase, Max;
        int Expected;
    };
    const std::vector<Case> cases = {
        {false, false, false, 8}, {true, false, false, 7}, {false, true, false, 7},
        {false, false, true, 7},  {true, true, false, 6},  {true, true, true, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AllowedContribCount(c.Current, c.Increase, c.Max), c.Expected) << c.Current << c.Increase << c.Max;
}

TEST(BPLayoutEditorLogic, CostOfWaitingAndDistributionsNeedTheRetirementYear)
{
    struct Case
    {
        TBPAccumReportType Type;
        bool RetireYear;
        bool AnyRate;
        bool CostToWait;
        bool Distributions;
    };
    // The expanded report needs both the retirement year and a rate for either feature. The
    // abridged report needs just the year for the cost of waiting and gets no distributions, and
    // artNone gets neither.
    const std::vector<Case> cases = {
        {artExpanded, true, true, true, true},    {artExpanded, true, false, false, false},
        {artExpanded, false, true, false, false}, {artAbridged, true, false, true, false},
        {artAbridged, true, true, true, false},   {artAbridged, false, true, false, false},
        {artNone, true, true, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BPCostToWaitAvailable(c.Type, c.RetireYear, c.AnyRate), c.CostToWait)
            << c.Type << c.RetireYear << c.AnyRate;
        EXPECT_EQ(BPDistributionsAvailable(c.Type, c.RetireYear, c.AnyRate), c.Distributions)
            << c.Type << c.RetireYear << c.AnyRate;
    }
}

TEST(BPLayoutEditorLogic, RatesWithinAHundredthOfAnotherAreRepeated)
{
    // The result has one mark for each rate, in input order, and every member of a matching group
    // is marked. 4 and 4.005 differ by 0.005 and match although 6 stands between them, while 4 and
    // 4.02 differ by 0.02 and do not.
    EXPECT_EQ(RepeatedRates({4, 6, 4.005, 8}), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(RepeatedRates({4, 4.02, 6}), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(RepeatedRates({5, 5, 5}), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(RepeatedRates({}).empty());
}

TEST(BPLayoutEditorLogic, RaisingTheTierCountAddsStepsAboveTheSecondToLastTier)
{
    struct Case
    {
        TBPRothContribChangeBasis Type;
        std::vector<int> Start;
        int Count;
        std::vector<double> Expected;
    };
    // Income tiers grow by 50000 and age tiers by 5, counted from the tier below the last: from
    // 5000 come 55000 and 105000, with 9999999 kept at the end. With a single tier there is none
    // below the last, so the new ones start at 100000. An empty age list starts at 55 and gets no
    // open-ended tier.
    const std::vector<Case> cases = {
        {bgrciIncome, {5000, 9999999}, 4, {5000, 55000, 105000, 9999999}},
        {bgrciIncome, {5000, 20000, 9999999}, 2, {5000, 20000}},
        {bgrciIncome, {5000, 9999999}, 1, {5000, 9999999}},   // at least two tiers
        {bgrciAge, {50, 99}, 5, {50, 55, 60, 65, 99}},
        {bgrciAge, {}, 2, {55, 60}},
        {bgrciIncome, {9999999}, 3, {100000, 150000, 9999999}},
    };
    for (const Case& c : cases)
    {
        TBPRothChangeContribTiers tiers;
        for (int v : c.Start)
            tiers.Add(Currency(v));
        // Resizes the list in place, so each case needs a fresh one.
        ResizeTiers(tiers, c.Count, c.Type);
        EXPECT_EQ(HighValues(tiers), c.Expected) << c.Type << " to " << c.Count;
    }
}

TEST(BPLayoutEditorLogic, RepeatedTierValuesLeaveTheLaterTier)
{
    // Each tier gets a different option, because the equal values alone could not tell which of
    // two tiers survived.
    TBPRothChangeContribTiers tiers;
    tiers.Add(Currency(5000))->SetIncFundOption(bpraicoRothOnly);
    tiers.Add(Currency(20000))->SetIncFundOption(bpraicoAddValue);
    tiers.Add(Currency(5000))->SetIncFundOption(bpraicoPreTaxOnly);
    tiers.Add(Currency(20000))->SetIncFundOption(bpraicoProportional);
    EXPECT_TRUE(RemoveRepeatedTiers(tiers));
    EXPECT_EQ(HighValues(tiers), (std::vector<double>{5000, 20000}));
    EXPECT_EQ(tiers.Items(0)->IncFundOption(), bpraicoPreTaxOnly);
    EXPECT_EQ(tiers.Items(1)->IncFundOption(), bpraicoProportional);
    // The return value tells whether something was removed, so a second pass over the cleaned list
    // gives false.
    EXPECT_FALSE(RemoveRepeatedTiers(tiers));
}

TEST(BPLayoutEditorLogic, MergedTiersKeepTheirOptionsAndNewOnesTakeTheSameForAllOptions)
{
    TBPRothChangeContribTiers working;
    working.Add(Currency(5000))->SetIncFundOption(bpraicoRothOnly);
    working.Add(Currency(30000))->SetIncFundOption(bpraicoPreTaxOnly);
    working.Add(Currency(9999999))->SetIncFundOption(bpraicoAddValue);
    // Serves as the template for new tiers: its options are copied, but its value of 0 is not.
    TBPRothChangeContribTier same(Currency(0));
    same.SetIncFundOption(bpraicoProportional);
    same.SetProportionalIncOption(bppioEven);

    // The new values may come in any order and the result is sorted. 5000 and 9999999 match
    // existing tiers, 55000 is new, and 30000 is removed because it is not in the list.
    EXPECT_TRUE(MergeTiers(working, {Currency(9999999), Currency(5000), Currency(55000)}, same));
    EXPECT_EQ(HighValues(working), (std::vector<double>{5000, 55000, 9999999}));
    EXPECT_EQ(working.Items(0)->IncFundOption(), bpraicoRothOnly);
    EXPECT_EQ(working.Items(1)->IncFundOption(), bpraicoProportional);
    EXPECT_EQ(working.Items(1)->ProportionalIncOption(), bppioEven);
    EXPECT_EQ(working.Items(2)->IncFundOption(), bpraicoAddValue);

    // The same values again change nothing, which the result reports as false.
    EXPECT_FALSE(MergeTiers(working, {Currency(5000), Currency(55000), Currency(9999999)}, same));
}
