#include "plans/accounts/PensionMonthlyValues.h"

#include "core/DateRoutines.h"

#include <gtest/gtest.h>

namespace {

class PensionMonthlyValuesTest : public ::testing::Test
{
protected:
    // Three month ends of 2030 with 1,000 each.
    void SetUp() override
    {
        FRows.Add(0, false, EncodeDate(2030, 1, 31), 62.0, 60.0, Currency(1000));
        FRows.Add(28, false, EncodeDate(2030, 2, 28), 62.1, 60.1, Currency(1000));
        FRows.Add(31, false, EncodeDate(2030, 3, 31), 62.2, 60.2, Currency(1000));
    }

    TPensionMonthlyValuesList FRows;
};

TEST_F(PensionMonthlyValuesTest, AdderKeepsEveryValue)
{
    TPensionMonthlyValuesList rows;
    TPensionMonthlyValues* row = rows.Add(29, true, EncodeDate(2032, 2, 29), 64.5, 61.25, Currency(1234.56));
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows[0], row);
    EXPECT_EQ(row->Date(), EncodeDate(2032, 2, 29));
    EXPECT_EQ(row->DayCount(), 29);
    EXPECT_TRUE(row->IsLeapYear());
    EXPECT_DOUBLE_EQ(row->ClientsAge(), 64.5);
    EXPECT_DOUBLE_EQ(row->SpousesAge(), 61.25);
    EXPECT_EQ(row->Income(), Currency(1234.56));
}

TEST_F(PensionMonthlyValuesTest, IncomeThroughDateStopsAtTheFirstLaterRow)
{
    struct Case
    {
        TDateTime Date;
        double Expected;
    };
    const Case cases[] = {
        {EncodeDate(2030, 1, 1), 0},     {EncodeDate(2030, 1, 31), 1000}, {EncodeDate(2030, 2, 15), 1000},
        {EncodeDate(2030, 2, 28), 2000}, {EncodeDate(2030, 3, 31), 3000}, {EncodeDate(2031, 1, 1), 3000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FRows.IncomeThroughDate(c.Date), Currency(c.Expected)) << c.Date;
    EXPECT_EQ(FRows.TotalIncome(), Currency(3000));
    EXPECT_EQ(TPensionMonthlyValuesList().TotalIncome(), Currency(0));
}

TEST_F(PensionMonthlyValuesTest, ItemByDateFindsOnlyExactDates)
{
    EXPECT_EQ(FRows.ItemByDate(EncodeDate(2030, 3, 31)), FRows[2]);
    EXPECT_EQ(FRows.ItemByDate(EncodeDate(2030, 1, 31)), FRows[0]);
    EXPECT_EQ(FRows.ItemByDate(EncodeDate(2030, 2, 28)), FRows[1]);
    for (TDateTime missing :
         {EncodeDate(2030, 3, 30), EncodeDate(2030, 1, 30), EncodeDate(2030, 4, 30), EncodeDate(2030, 2, 27)})
        EXPECT_EQ(FRows.ItemByDate(missing), nullptr) << missing;
    EXPECT_EQ(TPensionMonthlyValuesList().ItemByDate(EncodeDate(2030, 1, 31)), nullptr);
}

TEST_F(PensionMonthlyValuesTest, ItemByDateFindsEveryRowOfALongRun)
{
    // Row counts that exercise both halves of the search (odd and even).
    for (int count : {1, 2, 99, 100})
    {
        TPensionMonthlyValuesList rows;
        TDateTime date = EncodeDate(2030, 1, 31);
        for (int i = 0; i < count; ++i)
        {
            rows.Add(i == 0 ? 0 : 30, false, date, 62, 60, Currency(i));
            date = LastDayOfMonthAfter(1, date);
        }
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(rows.ItemByDate(rows[i]->Date()), rows[i]) << count << " rows, row " << i;
            EXPECT_EQ(rows.ItemByDate(rows[i]->Date() + 1), nullptr) << count << " rows, after row " << i;
        }
    }
}

}   // namespace
