// The years-of-service dialog's decisions: the first row from the base date
// to the retirement date, red cells and the OK button, years of service per
// row and in total, and what an OK stores.
#include "gap/EmploymentHistoryGrid.h"

#include "core/types/DateTime.h"
#include "engine/rules/EmploymentHistory.h"

#include <gtest/gtest.h>

namespace {

// The range opens on a January 1 and closes on a December 31, so splitting it at a year's end
// leaves whole years in both rows, such as 10 and 21.
const TDateTime Hired = EncodeDate(2000, 1, 1);
const TDateTime Retires = EncodeDate(2030, 12, 31);

// Fill copies the tiers as they are, open dates included. Normalize runs last because it closes
// those open dates with the base date and the retirement date, which must be set by then.
TEmploymentHistoryGrid Grid(const TEmploymentHistory& aHistory)
{
    TEmploymentHistoryGrid grid;
    grid.SetYOSMethod(rymDOE);
    grid.SetDOE(Hired);
    grid.SetEndDate(Retires);
    grid.Fill(aHistory);
    grid.Normalize();
    return grid;
}

TEST(EmploymentHistoryGrid, NoHistoryIsOneFullTimeRowThatStoresNothing)
{
    TEmploymentHistory history;
    TEmploymentHistoryGrid grid = Grid(history);
    ASSERT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Rows()[0].Start, Hired);
    EXPECT_EQ(grid.Rows()[0].End, Retires);
    EXPECT_EQ(grid.Rows()[0].Percent, 100.0);
    EXPECT_TRUE(grid.IsValid());
    EXPECT_FALSE(grid.CanDeleteRow());
    // The last remaining row cannot go: the call answers false and leaves the grid as it was.
    EXPECT_FALSE(grid.DeleteRow(0));
    // 2000-01-01 .. 2030-12-31 end day included: 31 years.
    EXPECT_EQ(grid.RowYOSText(0), "31.0000");
    EXPECT_EQ(grid.TotalYOSText(), "31");
    history.AddTier(5, 6, 50);   // something the OK must replace
    // One full-time row over the whole range says the same as no history, so Store clears the list
    // and adds no tier.
    grid.Store(history);
    EXPECT_EQ(history.Count(), 0);
}

// The second row starting on the first one's end day, then one day later.
TEST(EmploymentHistoryGrid, AnOverlapIsRedAndDisablesOK)
{
    TEmploymentHistory history;
    const TDateTime split = EncodeDate(2010, 6, 30);
    // The outer dates stay open in the history; the grid closes them with Hired and Retires. The
    // inner dates touch without sharing a day.
    history.AddTier(EmploymentDateNotGiven, split, 100);
    history.AddTier(split + 1, EmploymentDateNotGiven, 100);
    TEmploymentHistoryGrid grid = Grid(history);
    EXPECT_TRUE(grid.IsValid());
    EXPECT_FALSE(grid.EndInError(0));
    EXPECT_FALSE(grid.StartInError(1));

    // End days count as worked, so June 30 now belongs to both rows. Both cells that meet there
    // turn red, the end of row 0 and the start of row 1.
    grid.SetStart(1, split);
    EXPECT_TRUE(grid.EndInError(0));
    EXPECT_TRUE(grid.StartInError(1));
    EXPECT_FALSE(grid.IsValid());

    grid.SetStart(1, split + 1);
    EXPECT_TRUE(grid.IsValid());
    EXPECT_FALSE(grid.EndInError(0));
    EXPECT_FALSE(grid.StartInError(1));
}

TEST(EmploymentHistoryGrid, AnEndBeforeItsStartCountsNothingAndIsRed)
{
    TEmploymentHistoryGrid grid;
    grid.SetDOE(Hired);
    grid.SetEndDate(Retires);
    // SetRows without Normalize keeps the reversed middle row as given, so the checks see 2010 to
    // 2008 unchanged.
    grid.SetRows({{Hired, EncodeDate(2005, 12, 31), 100.0},
                  {EncodeDate(2010, 1, 1), EncodeDate(2008, 1, 1), 100.0},
                  {EncodeDate(2011, 1, 1), Retires, 100.0}});
    // The reversed span gives zero, not minus two years, so it cannot lower the total.
    EXPECT_EQ(grid.RowYOS(1), 0.0);
    EXPECT_TRUE(grid.StartInError(1));
    EXPECT_TRUE(grid.EndInError(1));
    EXPECT_FALSE(grid.IsValid());
}

TEST(EmploymentHistoryGrid, PercentsProrateAndTheFooterAdds)
{
    TEmploymentHistory history;
    const TDateTime split = EncodeDate(2009, 12, 31);
    history.AddTier(EmploymentDateNotGiven, split, 50);
    history.AddTier(split + 1, EmploymentDateNotGiven, 100);
    TEmploymentHistoryGrid grid = Grid(history);
    EXPECT_EQ(grid.RowYOSText(0), "5.0000");   // ten years at half time
    EXPECT_EQ(grid.RowYOSText(1), "21.0000");
    EXPECT_EQ(grid.TotalYOSText(), "26");
    // A row without a percent prints N/A and drops out of the total: 26 less its 21 years leaves
    // 5.
    grid.SetPercent(1, std::nullopt);
    EXPECT_EQ(grid.RowYOSText(1), "N/A");
    EXPECT_EQ(grid.TotalYOSText(), "5");

    // The percent is put back first, so that Store sees two complete rows.
    grid.SetPercent(1, 100);
    TEmploymentHistory stored;
    grid.Store(stored);
    ASSERT_EQ(stored.Count(), 2);
    // An outer date equal to the base or retirement date is stored as not given, while the inner
    // dates are stored as they stand. The history comes back as it was filled.
    EXPECT_EQ(stored.GetTier(0)->StartDate(), EmploymentDateNotGiven);
    EXPECT_EQ(stored.GetTier(0)->EndDate(), split);
    EXPECT_EQ(stored.GetTier(0)->Percent(), 50);
    EXPECT_EQ(stored.GetTier(1)->StartDate(), split + 1);
    EXPECT_EQ(stored.GetTier(1)->EndDate(), EmploymentDateNotGiven);
}

TEST(EmploymentHistoryGrid, MethodLayout)
{
    struct Case
    {
        bool Allow;
        TRetireYOSMethod Method;
        bool Choice, DOE, YOS;
        int Indent;
    };
    // Without a choice of method, just the date that the method in force uses is shown, with no
    // indent. With a choice, both dates are shown, indented by 20, whichever method is selected.
    const Case cases[] = {
        {false, rymDateYOS, false, false, true, 0},
        {false, rymDOE, false, true, false, 0},
        {true, rymDOE, true, true, true, 20},
        {true, rymDateYOS, true, true, true, 20},
    };
    for (const Case& c : cases)
    {
        const TYOSMethodLayout layout = TEmploymentHistoryGrid::MethodLayout(c.Allow, c.Method);
        EXPECT_EQ(layout.MethodChoiceVisible, c.Choice) << c.Allow << c.Method;
        EXPECT_EQ(layout.DOEVisible, c.DOE) << c.Allow << c.Method;
        EXPECT_EQ(layout.YOSVisible, c.YOS) << c.Allow << c.Method;
        EXPECT_EQ(layout.Indent, c.Indent) << c.Allow << c.Method;
    }
}

TEST(EmploymentHistoryGrid, ABaseDateOutsideTheRangeIsZero)
{
    TEmploymentHistoryGrid grid;
    grid.SetDOE(Hired);
    // No method has been set yet, so this also fixes the default: the base date is the DOE.
    EXPECT_EQ(grid.BaseDate(), Hired);
    // Hired lies a year before the first allowed day, so the base date becomes 0. Changing the
    // method then makes the grid check the other date, which is in range.
    grid.SetDateRange(EncodeDate(2001, 1, 1), EncodeDate(2050, 12, 31));
    EXPECT_EQ(grid.BaseDate(), 0);
    grid.SetYOSMethod(rymDateYOS);
    grid.SetYOSDate(EncodeDate(2015, 3, 1));
    EXPECT_EQ(grid.BaseDate(), EncodeDate(2015, 3, 1));
}

TEST(EmploymentHistoryGrid, NewRowsTakeTheNeighboursDates)
{
    TEmploymentHistoryGrid grid = Grid(TEmploymentHistory());
    EXPECT_EQ(grid.AppendRow(), 1);
    // The new last row starts where the row before starts and ends at the
    // retirement date; the old last end is left for the agent to set.
    EXPECT_EQ(grid.Rows()[1].Start, Hired);
    EXPECT_EQ(grid.Rows()[1].End, Retires);
    EXPECT_EQ(grid.Rows()[1].Percent, 100.0);
    // Both rows now run from 2000 to 2030, so they overlap until the user sets the inner dates.
    EXPECT_FALSE(grid.IsValid());
    EXPECT_TRUE(grid.StartEditable(1));
    // The first start and the last end are bound to the base and retirement dates; a start is
    // editable from the second row on.
    EXPECT_FALSE(grid.StartEditable(0));
    EXPECT_FALSE(grid.EndEditable(1));
    EXPECT_TRUE(grid.DeleteRow(1));
    EXPECT_TRUE(grid.IsValid());
}

TEST(EmploymentHistoryGrid, NormalizeMovesLateDatesOn)
{
    TEmploymentHistoryGrid grid;
    grid.SetDOE(Hired);
    grid.SetEndDate(Retires);
    const TDateTime e1 = EncodeDate(2005, 1, 1);
    // Zero and nullopt both count as missing. Row 0 starts at Hired; row 1 takes e1 as its start
    // and the day after as its end; row 2 starts in 2004, before that end, so its start moves to
    // e1 + 1 and its open end becomes Retires.
    grid.SetRows({{0.0, e1, 100.0}, {std::nullopt, std::nullopt, 100.0}, {EncodeDate(2004, 1, 1), 0.0, 100.0}});
    grid.Normalize();
    EXPECT_EQ(grid.Rows()[0].Start, Hired);
    EXPECT_EQ(grid.Rows()[1].Start, e1);
    EXPECT_EQ(grid.Rows()[1].End, e1 + 1);
    EXPECT_EQ(grid.Rows()[2].Start, e1 + 1);
    EXPECT_EQ(grid.Rows()[2].End, Retires);
}

}   // namespace
