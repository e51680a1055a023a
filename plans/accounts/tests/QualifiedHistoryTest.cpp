#include "plans/accounts/QualifiedHistory.h"

#include "engine/rules/EmploymentHistory.h"

#include <gtest/gtest.h>

namespace {

class QualifiedHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FHistory.Add(EncodeDate(2000, 1, 1), EncodeDate(2010, 12, 31), 100);
        FHistory.Add(EncodeDate(2011, 1, 1), EncodeDate(2020, 12, 31), 50);
    }

    TEmploymentHistoryItems FHistory;
    const TDateTime FDate = EncodeDate(2020, 12, 31);
    const TDateTime FHired = EncodeDate(2000, 1, 1);
};

TEST_F(QualifiedHistoryTest, EntryHoldsACopyAndRoundedYOS)
{
    THoldQualifiedHistoryItems cache;
    THoldQualifiedHistory* entry = cache.Add(7, FDate, FHired);
    EXPECT_EQ(entry->History().Count(), 0);
    entry->Hold(FHistory, 15.987654);
    EXPECT_DOUBLE_EQ(entry->QualifyingYOS, 15.9877);
    // The entry keeps its own copy: a later change to the person's history
    // makes the entry stale instead of silently following it.
    FHistory.Add(EncodeDate(2021, 1, 1), EncodeDate(2022, 12, 31), 100);
    EXPECT_EQ(entry->History().Count(), 2);
    EXPECT_FALSE(THoldQualifiedHistoryItems::Matches(*entry, 7, FHistory, FDate, FHired));
}

TEST_F(QualifiedHistoryTest, EntryTestNeedsEveryKeyToAgree)
{
    THoldQualifiedHistoryItems cache;
    cache.Add(7, FDate, FHired)->Hold(FHistory, 15);
    const THoldQualifiedHistory& entry = *cache[0];

    TEmploymentHistoryItems otherPercent;
    otherPercent.Add(EncodeDate(2000, 1, 1), EncodeDate(2010, 12, 31), 100);
    otherPercent.Add(EncodeDate(2011, 1, 1), EncodeDate(2020, 12, 31), 75);
    TEmploymentHistoryItems same;
    same.Assign(FHistory);

    struct Case
    {
        const char* What;
        int PlanID;
        const TEmploymentHistoryItems* History;
        TDateTime Date;
        TDateTime Hired;
        bool Expected;
    };
    const Case cases[] = {
        {"same keys, equal history", 7, &same, FDate, FHired, true},
        {"another plan", 8, &FHistory, FDate, FHired, false},
        {"another history", 7, &otherPercent, FDate, FHired, false},
        {"another date", 7, &FHistory, FDate - 1, FHired, false},
        {"another date of employment", 7, &FHistory, FDate, FHired + 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(THoldQualifiedHistoryItems::Matches(entry, c.PlanID, *c.History, c.Date, c.Hired), c.Expected)
            << c.What;
}

TEST_F(QualifiedHistoryTest, DateLookupFindsTheFirstExactDate)
{
    THoldQualifiedHistoryItems cache;
    EXPECT_EQ(cache.IndexOfDate(FDate), -1);
    cache.Add(1, FDate - 365, FHired);
    cache.Add(1, FDate, FHired);
    cache.Add(2, FDate, FHired);
    EXPECT_EQ(cache.IndexOfDate(FDate), 1);
    EXPECT_EQ(cache.IndexOfDate(FDate - 365), 0);
    EXPECT_EQ(cache.IndexOfDate(FDate + 1), -1);
}

}   // namespace
