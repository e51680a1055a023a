// The itemized deductions and the summer pay dialog's rules, without their
// windows.
#include "paycalc/PaycheckItemsLogic.h"

#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Keeps the list's order, so comparing the result checks the order of the items too.
QStringList Names(const TPaycheckDeductItems& aItems)
{
    QStringList names;
    for (int i = 0; i < aItems.Count(); ++i)
        names << aItems[i]->Name();
    return names;
}

TEST(DeductItems, NewRowNames)
{
    std::vector<TDeductRow> rows{{u"Dental"_s, Currency(), false}};
    EXPECT_EQ(NewDeductItemName(rows), u"New Item"_s);
    // The comparison ignores case: "new item" already takes the plain name, so numbering starts at
    // #1.
    rows.push_back({u"new item"_s, Currency(), false});
    EXPECT_EQ(NewDeductItemName(rows), u"New Item #1"_s);
    rows.push_back({u"New Item #1"_s, Currency(), false});
    // With #1 and #3 taken the lowest free number is used, which fills the gap at #2 instead of
    // going on to #4.
    rows.push_back({u"New Item #3"_s, Currency(), false});
    EXPECT_EQ(NewDeductItemName(rows), u"New Item #2"_s);
}

TEST(DeductItems, RowsLoadDefaultsAndSaveWithoutNamelessRows)
{
    TPaycheckDeductItems items;
    // An empty list yields one row for each default name, each with a value of zero.
    std::vector<TDeductRow> rows = DeductRows(items, {u"Vision"_s, u"Dental"_s});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, u"Vision"_s);
    EXPECT_EQ(rows[1].Value, Currency());

    rows[0].Value = Currency(12.5);
    // This row has an amount but no name, so saving drops it: the total below is 12.50, not 52.50.
    rows.push_back({QString(), Currency(40), false});
    rows.push_back({u"Parking"_s, Currency(), false});   // an empty value counts as 0
    SaveDeductRows(rows, items);
    EXPECT_EQ(Names(items), (QStringList{u"Vision"_s, u"Dental"_s, u"Parking"_s}));
    EXPECT_EQ(items.TotalValue(), Currency(12.5));
    // A list with items shows them, not the defaults.
    EXPECT_EQ(DeductRows(items, {u"Other"_s}).size(), 3u);
}

TEST(DeductItems, MarkedAfterTaxRowsMoveIntoSection125AfterItsDefaults)
{
    // The last field of a row is the mark for moving it. Vision and Gym are marked, Union Dues is
    // not.
    std::vector<TDeductRow> afterTax{
        {u"Union Dues"_s, Currency(20), false}, {u"Vision"_s, Currency(15), true}, {u"Gym"_s, Currency(30), true}};
    TPaycheckDeductItems moved;
    ASSERT_TRUE(TakeRowsToMove(afterTax, moved));
    // The moved rows stay in the after-tax list, valued 0.
    EXPECT_EQ(afterTax.size(), 3u);
    EXPECT_EQ(afterTax[1].Value, Currency());
    EXPECT_EQ(afterTax[2].Value, Currency());
    EXPECT_EQ(afterTax[0].Value, Currency(20));

    TPaycheck pay;
    // The paycheck has no Section 125 items yet, so the defaults go in first. Vision finds its
    // default by name and sets 15 there instead of adding a second row; Gym has no match and is
    // appended. The total is 0 + 15 + 30 = 45.
    MoveItemsToSec125(pay, moved, {u"Major Medical"_s, u"Vision"_s});
    EXPECT_EQ(Names(pay.Sec125Items()), (QStringList{u"Major Medical"_s, u"Vision"_s, u"Gym"_s}));
    EXPECT_EQ(pay.Sec125Items().ItemByName(u"Vision"_s)->Value(), Currency(15));
    EXPECT_EQ(pay.Sec125(), Currency(45));

    std::vector<TDeductRow> none{{u"Dues"_s, Currency(5), false}};
    TPaycheckDeductItems nothing;
    // With no row marked the result is false and the target list stays empty, so a caller can tell
    // that there is nothing to move.
    EXPECT_FALSE(TakeRowsToMove(none, nothing));
    EXPECT_TRUE(nothing.IsEmpty());
}

TEST(SummerPayDialog, SubtractedAfterBoxesCascadeByStep)
{
    struct Case
    {
        const char* Label;
        TSummerPayAfterChecks Before;
        TSummerPayAfterItem Clicked;
        bool NowChecked;
        TSummerPayAfterChecks After;
    };
    // Order of the boxes: 125, FICA, TSA, pension, 457, federal/state,
    // local, after-tax.
    const Case cases[] = {
        {"checking local taxes checks every lower step",
         {false, false, false, false, false, false, false, false}, spaLocalTaxes, true,
         {true, true, true, true, true, false, true, false}},
        {"unchecking TSA clears the higher steps only",
         {true, true, true, true, true, true, true, true}, spaTSA, false,
         {true, true, false, true, true, false, false, false}},
        {"checking section 125 touches nothing else",
         {false, false, false, false, false, false, false, false}, spaSec125, true,
         {true, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        TSummerPayAfterChecks checks = c.Before;
        // The clicked box must already hold its new state, because the cascade gets only the boxes
        // and which one was clicked.
        checks[c.Clicked] = c.NowChecked;
        CascadeSummerPayAfter(checks, c.Clicked);
        EXPECT_EQ(checks, c.After) << c.Label;
    }
}

TEST(SummerPayDialog, AmountRangeFollowsTheMethod)
{
    EXPECT_EQ(SummerPayAmountRange(spsmDollar).Decimals, 2);
    EXPECT_EQ(SummerPayAmountRange(spsmPercent).Decimals, 4);
    // Percentages are held to 0 through 50 and dollars to at most 9,999.99; a value inside the
    // range, such as 100 dollars, comes back unchanged.
    EXPECT_DOUBLE_EQ(ClampSummerPayAmount(75, spsmPercent), 50);
    EXPECT_DOUBLE_EQ(ClampSummerPayAmount(-3, spsmPercent), 0);
    EXPECT_DOUBLE_EQ(ClampSummerPayAmount(12000, spsmDollar), 9999.99);
    EXPECT_DOUBLE_EQ(ClampSummerPayAmount(100, spsmDollar), 100);
    // After-tax is offered only when the first argument is true and the method is percent; either
    // one alone is not enough.
    EXPECT_TRUE(SummerPayAfterTaxEnabled(true, spsmPercent));
    EXPECT_FALSE(SummerPayAfterTaxEnabled(true, spsmDollar));
    EXPECT_FALSE(SummerPayAfterTaxEnabled(false, spsmPercent));
}

TEST(SummerPayDialog, ChecksReadAndWriteTheSettings)
{
    TSummerPay pay;
    TSummerPayAfterChecks checks{true, true, false, true, false, false, false, false};
    SetSummerPayAfterChecks(pay, checks);
    // The single settings are checked before the round trip, because writing and reading with the
    // same two boxes swapped would still return the original set.
    EXPECT_TRUE(pay.CalcAfterPension());
    EXPECT_FALSE(pay.CalcAfter457());
    EXPECT_EQ(SummerPayAfterChecks(pay), checks);
}

}   // namespace
