// The decisions of the distribution-priority page: which items are offered
// and in what order, the moves between and within the lists and where the
// current items go, and what is written back.
#include "gap/DistPriorityEditor.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TRetireActDistPriority Dist(std::initializer_list<TRetireTaxNeutralDistPriority> aPriorities)
{
    TRetireActDistPriority dist;
    for (TRetireTaxNeutralDistPriority item : aPriorities)
        dist.TaxNeutral().Priorities().Append(item);
    return dist;
}

TEST(DistPriorityEditor, LoadOffersNineItemsAndKeepsTheStoredOrder)
{
    // A stored Income Annuity is never offered; a stored duplicate counts once.
    TDistPriorityEditor editor;
    editor.Load(Dist({rtndpPayoutMethod, rtndpIncomeAnnuity, rtndpSideFund, rtndpPayoutMethod}));
    EXPECT_EQ(editor.Captions(dplChosen), QStringList({"Payout Method", "Side Fund"}));
    EXPECT_EQ(editor.Captions(dplUnselected),
              QStringList({"DB Cash Account", "Higher Retire Rate-of-Return", "Larger Retirement Balance",
                           "Lower Retire Rate-of-Return", "Retirement Plans", "Savings Accounts",
                           "Smaller Retirement Balance"}));
    EXPECT_EQ(editor.Captions(dplPayouts),
              QStringList({"Retain Principal", "Use Funds as Needed", "Amortize, No Inflation",
                           "Amortize with Inflation", "Percent of Account", "RMD Only", "Dollar Value, No Inflation",
                           "Dollar Value with Inflation"}));
    EXPECT_TRUE(editor.PayoutsEnabled());
    EXPECT_FALSE(editor.Changed());
}

TEST(DistPriorityEditor, MovesBetweenTheListsTellWhereTheItemsWent)
{
    struct TCase
    {
        const char* What;
        bool ToChosen;
        int Index;
        int DropOn;
        QStringList Chosen;
        int Target;
        int Source;
    };
    // Chosen: Side Fund, Lower ROR; unselected (by caption): DB Cash,
    // Higher ROR, Larger Balance, Payout Method, Retirement Plans,
    // Savings Accounts, Smaller Balance.
    const TCase cases[] = {
        {"appended", true, 0, -1, {"Side Fund", "Lower Retire Rate-of-Return", "DB Cash Account"}, 2, 0},
        {"after the item dropped on", true, 6, 0, {"Side Fund", "Smaller Retirement Balance",
                                                   "Lower Retire Rate-of-Return"}, 1, 5},
        {"no current item", true, -1, -1, {"Side Fund", "Lower Retire Rate-of-Return"}, -1, -1},
        {"back to the unselected", false, 1, -1, {"Side Fund"}, 3, 0},
        {"no such chosen item", false, 2, -1, {"Side Fund", "Lower Retire Rate-of-Return"}, -1, -1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        TDistPriorityEditor editor;
        editor.Load(Dist({rtndpSideFund, rtndpLowerRetireROR}));
        const auto moved = c.ToChosen ? editor.MoveToChosen(c.Index, c.DropOn) : editor.MoveToUnselected(c.Index);
        EXPECT_EQ(moved.Moved, c.Target >= 0);
        EXPECT_EQ(editor.Changed(), c.Target >= 0);
        EXPECT_EQ(editor.Captions(dplChosen), c.Chosen);
        EXPECT_EQ(moved.TargetIndex, c.Target);
        EXPECT_EQ(moved.SourceIndex, c.Source);
        QStringList unselected = editor.Captions(dplUnselected);
        QStringList sorted = unselected;
        sorted.sort(Qt::CaseInsensitive);
        EXPECT_EQ(unselected, sorted);
        EXPECT_EQ(unselected.size() + editor.Chosen().size(), 9u);
    }
}

TEST(DistPriorityEditor, TakingTheLastItemLeavesTheNewLastCurrent)
{
    TDistPriorityEditor editor;
    editor.Load(Dist({rtndpSideFund, rtndpLowerRetireROR}));
    EXPECT_EQ(editor.MoveToUnselected(1).SourceIndex, 0);
    EXPECT_EQ(editor.MoveToUnselected(0).SourceIndex, -1);
}

TEST(DistPriorityEditor, MovingSelectedItemsStopsAtTheEnds)
{
    struct TCase
    {
        const char* What;
        std::vector<int> Selected;
        int Delta;
        std::vector<int> After;
        QStringList Chosen;
    };
    // Side Fund, Lower ROR, Smaller Balance, Payout Method.
    const TCase cases[] = {
        {"first item up", {0}, -1, {0}, {"Side Fund", "Lower Retire Rate-of-Return", "Smaller Retirement Balance",
                                          "Payout Method"}},
        {"first with others up", {0, 2}, -1, {0, 2}, {"Side Fund", "Lower Retire Rate-of-Return",
                                                      "Smaller Retirement Balance", "Payout Method"}},
        {"last item down", {3}, +1, {3}, {"Side Fund", "Lower Retire Rate-of-Return", "Smaller Retirement Balance",
                                           "Payout Method"}},
        {"two neighbours up", {1, 2}, -1, {0, 1}, {"Lower Retire Rate-of-Return", "Smaller Retirement Balance",
                                                   "Side Fund", "Payout Method"}},
        {"two apart down", {0, 2}, +1, {1, 3}, {"Lower Retire Rate-of-Return", "Side Fund", "Payout Method",
                                                "Smaller Retirement Balance"}},
        {"nothing selected", {}, +1, {}, {"Side Fund", "Lower Retire Rate-of-Return", "Smaller Retirement Balance",
                                          "Payout Method"}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        TDistPriorityEditor editor;
        editor.Load(Dist({rtndpSideFund, rtndpLowerRetireROR, rtndpLowerRetireBalance, rtndpPayoutMethod}));
        EXPECT_EQ(editor.MoveSelected(dplChosen, c.Selected, c.Delta), c.After);
        EXPECT_EQ(editor.Captions(dplChosen), c.Chosen);
        EXPECT_EQ(editor.Changed(), c.After != c.Selected);
    }
}

TEST(DistPriorityEditor, WithoutPayoutMethodTheOrderIsStillSaved)
{
    TRetireActDistPriority dist = Dist({rtndpPayoutMethod, rtndpSideFund});
    TDistPriorityEditor editor;
    editor.Load(dist);
    EXPECT_EQ(editor.MoveSelected(dplPayouts, {7}, -1), std::vector<int>({6}));
    EXPECT_TRUE(editor.MoveWithin(dplPayouts, 0, 2));
    EXPECT_TRUE(editor.MoveToUnselected(0).Moved);
    EXPECT_FALSE(editor.PayoutsEnabled());
    editor.Save(dist);
    EXPECT_EQ(dist.TaxNeutral().Priorities().Items(), std::vector<TRetireTaxNeutralDistPriority>({rtndpSideFund}));
    EXPECT_EQ(dist.TaxNeutral().PayoutMethodPriority().Items(),
              std::vector<TRetirePayoutMethod>({rpmAsNeeded, rpmAmortizeNoInflation, rpmInterest,
                                                rpmAmortizeWithInflation, rpmPercentOfAct, rpmOnlyRMD, rpmDollarCOLA,
                                                rpmDollarFlat}));
    // Loaded again, the page shows the saved order.
    editor.Load(dist);
    EXPECT_EQ(editor.Payouts(), dist.TaxNeutral().PayoutMethodPriority().Items());
}

TEST(DistPriorityEditor, ClearingMovesEveryChosenItemBack)
{
    TDistPriorityEditor editor;
    editor.Load(Dist({rtndpSideFund}));
    EXPECT_TRUE(editor.ClearChosen());
    EXPECT_TRUE(editor.Chosen().empty());
    EXPECT_EQ(editor.Unselected().size(), 9u);
    EXPECT_FALSE(editor.ClearChosen());
}

TEST(DistPriorityEditor, AllowedKindsFollowTheirPriorityOrder)
{
    TTaxWiseActTypeDistSetup taxWise;
    TTaxWiseDistPriorities& priority = taxWise.ActTypeConfig().GetPriority(twdpmIgnoreBrackets);
    priority.Clear();
    priority.Add({rtwdpCapGains, rtwdpNonTaxable, rtwdpFullyTaxable, rtwdpPartiallyTaxable});
    TTaxWiseDistPriorities& allowed = taxWise.ActTypeConfig().GetAllowDist(twdpmIgnoreBrackets);
    allowed.Clear();
    allowed.Add({rtwdpFullyTaxable, rtwdpCapGains});
    OrderAllowedByPriority(taxWise, twdpmIgnoreBrackets);
    EXPECT_EQ(allowed.Items(), std::vector<TRetireTaxWiseDistPriority>({rtwdpCapGains, rtwdpFullyTaxable}));
}

}   // namespace
