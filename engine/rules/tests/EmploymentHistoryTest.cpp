// Employment history: change announcements, comparisons and the service
// year routines.
#include "engine/rules/EmploymentHistory.h"

#include "core/types/Exception.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Stands in for either date of a tier. The item test below pins its value: an open end reads back
// as -1, both as a date and as a whole day.
constexpr TDateTime Open = EmploymentDateNotGiven;

// The arguments of one AddTier call, so a case table can spell out a history as plain data. Either
// date may be Open, and Percent is on a scale where 100 is full time.
struct Tier
{
    TDateTime Start;
    TDateTime End;
    double Percent;
};

// Records the senders of OnChanged.
struct ChangeLog
{
    // Raw pointers compared with the address of the history under test. The size of the list is
    // the number of announcements so far.
    std::vector<void*> Senders;
    // The handler captures this log by pointer, so the log has to stay at its address for as long
    // as a history may call it.
    TNotifyEvent Event()
    {
        return TNotifyEvent(
            this, [this](void* aSender) { Senders.push_back(aSender); }, "ChangeLog");
    }
};

// Appends without clearing, so it expects a fresh history. The start date goes in separately
// because it is not part of a tier, yet YOSThrough and Different both depend on it.
void Fill(TEmploymentHistory& aHistory, TDateTime aStartDate, const std::vector<Tier>& aTiers)
{
    aHistory.SetStartDate(aStartDate);
    for (const Tier& t : aTiers)
        aHistory.AddTier(t.Start, t.End, t.Percent);
}

class EmploymentHistoryFixture : public ::testing::Test
{
protected:
    // Declared ahead of History because members are built in this order and destroyed in reverse:
    // the log exists before its event is handed over and outlives the history that holds it.
    ChangeLog Log;
    TEmploymentHistory History{Log.Event()};
};

}   // namespace

TEST(EmploymentHistoryItem, KeepsTheDatesAndTheirWholeDays)
{
    // The added 0.75 is 18:00. The date keeps it, while the whole-day value drops it, so both
    // forms must be stored or derived separately.
    TEmploymentHistoryItem item(D(2010, 3, 1) + 0.75, Open, 60);
    EXPECT_EQ(item.StartDate(), D(2010, 3, 1) + 0.75);
    EXPECT_EQ(item.StartDateInt(), static_cast<int>(D(2010, 3, 1)));
    EXPECT_EQ(item.EndDate(), -1);
    EXPECT_EQ(item.EndDateInt(), -1);
    EXPECT_EQ(item.Percent(), 60);

    // Starts from zeros, which differ from the values of the source item, so a value that Assign
    // missed would show.
    TEmploymentHistoryItem copy(0, 0, 0);
    copy.Assign(item);
    EXPECT_EQ(copy.StartDate(), item.StartDate());
    EXPECT_EQ(copy.StartDateInt(), item.StartDateInt());
    EXPECT_EQ(copy.EndDateInt(), -1);
    EXPECT_EQ(copy.Percent(), 60);
}

// A tier's own dates win over the caller's, which only fill in open ones. The end day counts as
// served: 1 January 2010 to 31 December 2014 is exactly 5 years.
TEST(EmploymentHistoryItem, GetYOSTakesOpenDatesFromTheCallerAndProratesBelowTheThreshold)
{
    struct Case
    {
        const char* Name;
        Tier T;
        TDateTime From, To;
        // The percent from which a tier counts in full. Below it the years are scaled by the
        // tier's percent.
        double Qualifing;
        double Expected;
    };
    // Ten years at 50% give 10 * 0.5 = 5 against a threshold of 100, but the full 10 against 50,
    // since reaching the threshold is enough. In the last case the open end becomes the day before
    // the start, which gives 0 and not a negative count.
    const Case cases[] = {
        {"own dates", {D(2010, 1, 1), D(2014, 12, 31), 100}, D(2000, 1, 1), D(2030, 1, 1), 100, 5},
        {"open start and end", {Open, Open, 100}, D(2010, 1, 1), D(2019, 12, 31), 100, 10},
        {"part time below the threshold", {D(2010, 1, 1), D(2019, 12, 31), 50}, 0, 0, 100, 5},
        {"part time at the threshold", {D(2010, 1, 1), D(2019, 12, 31), 50}, 0, 0, 50, 10},
        {"start after end", {D(2015, 1, 1), Open, 100}, 0, D(2014, 12, 31), 100, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TEmploymentHistoryItem item(c.T.Start, c.T.End, c.T.Percent);
        EXPECT_DOUBLE_EQ(item.GetYOS(c.From, c.To, c.Qualifing), c.Expected);
    }
}

// A lone tier makes a history only when it is not full time: one at 50% does, one at 100% does
// not. Two tiers do even if both are at 100%.
TEST(EmploymentHistory, HasHistoryOnlyWithMoreThanOneFullTimeTier)
{
    struct Case
    {
        const char* Name;
        std::vector<Tier> Tiers;
        bool Expected;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"one tier at 100%", {{Open, Open, 100}}, false},
        {"one tier at 50%", {{Open, Open, 50}}, true},
        {"two full-time tiers", {{Open, D(2010, 1, 1), 100}, {D(2012, 1, 1), Open, 100}}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TEmploymentHistory history;
        Fill(history, D(2000, 1, 1), c.Tiers);
        EXPECT_EQ(history.HasHistory(), c.Expected);
        EXPECT_EQ(history.Count(), static_cast<int>(c.Tiers.size()));
    }
}

// An announcement goes out per change, not per tier: Clear drops two tiers and sends one. Clearing
// an empty history changes nothing and stays silent.
TEST_F(EmploymentHistoryFixture, EveryChangeAnnouncesItselfOutsideInitialization)
{
    History.SetStartDate(D(2000, 1, 1));   // no announcement
    EXPECT_TRUE(Log.Senders.empty());
    History.AddTier(D(2000, 1, 1), D(2004, 12, 31), 100);
    History.AddTier(D(2005, 1, 1), Open, 50);
    EXPECT_EQ(Log.Senders, (std::vector<void*>{&History, &History}));
    History.Clear();
    EXPECT_EQ(Log.Senders.size(), 3u);
    EXPECT_EQ(History.Count(), 0);
    History.Clear();   // already empty
    EXPECT_EQ(Log.Senders.size(), 3u);
}

// SetInitializing counts nested levels. Changes made inside only leave a mark, and closing the
// last level turns that mark into a single announcement, here one for two added tiers.
TEST_F(EmploymentHistoryFixture, InitializingHoldsTheAnnouncementUntilTheOutermostLevelEnds)
{
    History.SetInitializing(true);
    History.SetInitializing(true);
    EXPECT_TRUE(History.Initializing());
    History.AddTier(D(2000, 1, 1), Open, 100);
    History.AddTier(D(2005, 1, 1), Open, 50);
    History.SetInitializing(false);
    EXPECT_TRUE(History.Initializing());
    EXPECT_TRUE(Log.Senders.empty());
    // The second close brings the depth from 1 to 0, and only now does the held announcement go
    // out.
    History.SetInitializing(false);
    EXPECT_FALSE(History.Initializing());
    EXPECT_EQ(Log.Senders, std::vector<void*>{&History});

    // An initialization without changes ends quietly; closing more levels
    // than were opened does not go below zero.
    History.SetInitializing(true);
    History.SetInitializing(false);
    History.SetInitializing(false);
    EXPECT_EQ(Log.Senders.size(), 1u);
    // Shows that the surplus close above was ignored: had the depth dropped to -1, this call would
    // raise it to 0 and Initializing would still be false.
    History.SetInitializing(true);
    EXPECT_TRUE(History.Initializing());
    History.Clear();
    History.SetInitializing(false);
    EXPECT_EQ(Log.Senders.size(), 2u);
}

// AssignTiers replaces the tiers and leaves the start date alone. The adding is silent, so a
// listener hears of the call only if there were old tiers to clear.
TEST_F(EmploymentHistoryFixture, AssignTiersAnnouncesOnlyTheClear)
{
    TEmploymentHistory source;
    Fill(source, D(1990, 1, 1), {{D(2000, 1, 1), D(2004, 12, 31), 100}, {D(2005, 1, 1), Open, 50}});

    History.AssignTiers(source);   // nothing to clear
    EXPECT_TRUE(Log.Senders.empty());
    ASSERT_EQ(History.Count(), 2);
    EXPECT_EQ(History.GetTier(1)->Percent(), 50);
    EXPECT_EQ(History.StartDate(), 0);   // the start date is not a tier

    History.AssignTiers(source);   // clears two tiers first
    EXPECT_EQ(Log.Senders.size(), 1u);
    EXPECT_EQ(History.Count(), 2);
    // Valid indexes run from 0 to Count() - 1. With two tiers, index 2 is the first one refused.
    EXPECT_THROW(History.GetTier(2), EListError);
}

// Unlike AssignTiers, Assign also takes over the start date, the depth of initialization and the
// pending change mark, and it is silent even when it replaces tiers.
TEST_F(EmploymentHistoryFixture, AssignCopiesStateQuietlyIncludingTheInitializationDepth)
{
    TEmploymentHistory source;
    Fill(source, D(1990, 6, 1), {{D(1990, 6, 1), Open, 80}});
    // Leaves the source one level deep with a change pending, the state that Assign has to carry
    // over.
    source.SetInitializing(true);
    source.AddTier(D(2000, 1, 1), Open, 40);   // recorded, not announced

    History.AddTier(D(1980, 1, 1), Open, 100);
    // Drops the announcement of the AddTier above, so that whatever is logged from here on comes
    // from Assign.
    Log.Senders.clear();
    History.Assign(source);
    EXPECT_TRUE(Log.Senders.empty());
    EXPECT_EQ(History.StartDate(), D(1990, 6, 1));
    ASSERT_EQ(History.Count(), 2);
    EXPECT_EQ(History.GetTier(0)->Percent(), 80);
    EXPECT_TRUE(History.Initializing());
    EXPECT_FALSE(History.Different(source));

    // The copied change mark comes out when the copied level closes.
    History.SetInitializing(false);
    EXPECT_EQ(Log.Senders, std::vector<void*>{&History});
}

TEST(EmploymentHistory, DifferentComparesStartDateAndTiersWithinTolerance)
{
    struct Case
    {
        const char* Name;
        TDateTime StartDate;
        std::vector<Tier> Tiers;
        bool Expected;
    };
    const TDateTime start = D(2000, 1, 1);
    const std::vector<Tier> base{{start, D(2004, 12, 31), 100}, {D(2005, 1, 1), Open, 50}};
    const Case cases[] = {
        {"same", start, base, false},
        {"other start date", start + 1, base, true},
        {"percent within 0.0001", start, {base[0], {D(2005, 1, 1), Open, 50.00005}}, false},
        {"percent beyond 0.0001", start, {base[0], {D(2005, 1, 1), Open, 50.001}}, true},
        {"same end day, other time", start, {{start, D(2004, 12, 31) + 0.5, 100}, base[1]}, false},
        {"other end day", start, {{start, D(2004, 12, 30), 100}, base[1]}, true},
        {"fewer tiers", start, {base[0]}, true},
    };
    TEmploymentHistory reference;
    Fill(reference, start, base);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TEmploymentHistory other;
        Fill(other, c.StartDate, c.Tiers);
        // Compared in both directions because the answer must not depend on which side is asked.
        // With fewer tiers on one side, this also covers the shorter list on either end of the
        // call.
        EXPECT_EQ(other.Different(reference), c.Expected);
        EXPECT_EQ(reference.Different(other), c.Expected);
    }
}

TEST(EmploymentHistory, YOSThroughCountsTiersUpToTheEndDate)
{
    struct Case
    {
        const char* Name;
        std::vector<Tier> Tiers;
        TDateTime EndDate;
        double Threshold;
        double Expected;
    };
    // Full, then part time adds 5 years and 5 * 0.5 = 2.5, so 7.5; with a threshold of 50 the
    // second tier counts in full and the sum is 10. A tier that begins after the end date adds 0
    // and takes nothing away from the earlier ones.
    const Case cases[] = {
        {"open 50% tier, threshold 100", {{D(2010, 1, 1), Open, 50}}, D(2019, 12, 31), 100, 5},
        {"open 50% tier, threshold 50", {{D(2010, 1, 1), Open, 50}}, D(2019, 12, 31), 50, 10},
        {"tier ending before the date", {{D(2010, 1, 1), D(2014, 12, 31), 100}}, D(2019, 12, 31), 100, 5},
        {"tier ending after the date", {{D(2010, 1, 1), D(2030, 12, 31), 100}}, D(2019, 12, 31), 100, 10},
        {"full, then part time",
         {{D(2010, 1, 1), D(2014, 12, 31), 100}, {D(2015, 1, 1), Open, 50}},
         D(2019, 12, 31),
         100,
         7.5},
        {"full, then part time, threshold 50",
         {{D(2010, 1, 1), D(2014, 12, 31), 100}, {D(2015, 1, 1), Open, 50}},
         D(2019, 12, 31),
         50,
         10},
        // The first tier runs from the employment start.
        {"first tier starting late", {{D(2012, 1, 1), Open, 100}}, D(2019, 12, 31), 100, 10},
        {"later tier not yet begun",
         {{D(2010, 1, 1), D(2014, 12, 31), 100}, {D(2021, 1, 1), Open, 100}},
         D(2019, 12, 31),
         100,
         5},
        {"date before the start", {{D(2010, 1, 1), Open, 100}}, D(2009, 12, 31), 100, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TEmploymentHistory history;
        Fill(history, D(2010, 1, 1), c.Tiers);
        EXPECT_DOUBLE_EQ(history.YOSThrough(c.EndDate, c.Threshold), c.Expected);
        // Leaving out the threshold must give the same result as passing 100.
        if (c.Threshold == 100)
        {
            EXPECT_DOUBLE_EQ(history.YOSThrough(c.EndDate), c.Expected);
        }
    }
}

// The period is fixed at 2015 through 2019, five years with both end days counted, and each tier
// is cut to it before its years are added.
TEST(EmploymentHistory, YOSBetweenCountsOnlyServiceInsideThePeriod)
{
    struct Case
    {
        const char* Name;
        std::vector<Tier> Tiers;
        double Threshold;
        double Expected;
    };
    // For three tiers the first ended too early and gives 0, the second gives 2015 and 2016, and
    // the third gives 3 years at 50%: 2 + 1.5 = 3.5, or 2 + 3 = 5 with a threshold of 50. Unlike
    // in YOSThrough, a first tier is not stretched back to the employment start: the one from 2021
    // gives 0 and the one from 2016 gives 2.
    const Case cases[] = {
        {"tier ended before the period", {{D(2005, 1, 1), D(2009, 12, 31), 100}}, 100, 0},
        {"tier spanning the start", {{D(2012, 1, 1), Open, 100}}, 100, 5},
        {"tier starting after the period", {{D(2021, 1, 1), Open, 100}}, 100, 0},
        {"closed tier inside the period", {{D(2016, 1, 1), D(2017, 12, 31), 100}}, 100, 2},
        {"three tiers",
         {{D(2005, 1, 1), D(2009, 12, 31), 100}, {D(2012, 1, 1), D(2016, 12, 31), 100}, {D(2017, 1, 1), Open, 50}},
         100,
         3.5},
        {"three tiers, threshold 50",
         {{D(2005, 1, 1), D(2009, 12, 31), 100}, {D(2012, 1, 1), D(2016, 12, 31), 100}, {D(2017, 1, 1), Open, 50}},
         50,
         5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TEmploymentHistory history;
        Fill(history, D(2005, 1, 1), c.Tiers);
        EXPECT_DOUBLE_EQ(history.YOSBetween(D(2015, 1, 1), D(2019, 12, 31), c.Threshold), c.Expected);
        if (c.Threshold == 100)
        {
            EXPECT_DOUBLE_EQ(history.YOSBetween(D(2015, 1, 1), D(2019, 12, 31)), c.Expected);
        }
    }
}

// The result is an average of the tiers' percents weighted by whole days, with days outside any
// tier counting as 0%.
TEST(EmploymentHistory, PercentEmployedInPeriodWeighsTheDays)
{
    struct Case
    {
        const char* Name;
        std::vector<Tier> Tiers;
        TDateTime From, To;
        double Expected;
    };
    // Ten days with both ends counted, so 5 January closes the first half and 6 January opens the
    // second.
    const TDateTime jan1 = D(2024, 1, 1), jan10 = D(2024, 1, 10);
    // Full, then half time is (5 * 100 + 5 * 50) / 10 = 75. The empty period runs from 11 to 10
    // January and has 10 - 11 + 1 = 0 days, so it must answer 0 without dividing by the day count.
    const Case cases[] = {
        {"full time over half the days", {{Open, D(2024, 1, 5), 100}}, jan1, jan10, 50},
        {"full time from mid-period", {{D(2024, 1, 6), Open, 100}}, jan1, jan10, 50},
        {"full, then half time", {{Open, D(2024, 1, 5), 100}, {D(2024, 1, 6), Open, 50}}, jan1, jan10, 75},
        {"open tier over the whole period", {{Open, Open, 100}}, jan1, jan10, 100},
        {"times of day ignored", {{Open, D(2024, 1, 5) + 0.9, 100}}, jan1 + 0.5, jan10 + 0.5, 50},
        {"tier outside the period", {{D(2023, 1, 1), D(2023, 12, 31), 100}}, jan1, jan10, 0},
        {"empty period", {{Open, Open, 100}}, jan10 + 1, jan10, 0},
        {"reversed period", {{Open, Open, 100}}, jan10, jan1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TEmploymentHistory history;
        Fill(history, D(2020, 1, 1), c.Tiers);
        // The first two dates enclose the January period in all cases, so they do not narrow it.
        EXPECT_DOUBLE_EQ(history.PercentEmployedInPeriod(D(2020, 1, 1), D(2030, 12, 31), c.From, c.To), c.Expected);
    }
}

// The reverse of counting years: tiers are used up in order until the wanted service falls inside
// one, and the day is then found by proportion within that tier. Zero or negative years give the
// start date, and service that is never reached gives EmploymentNoEndDate.
TEST(EmploymentHistory, DateAtYOSFindsTheDayTheServiceIsReached)
{
    struct Case
    {
        const char* Name;
        TDateTime StartDate;
        std::vector<Tier> Tiers;
        double YOS;
        double Qualifing;   // 0: DateAtYOS
        TDateTime Expected;
    };
    const TDateTime start = D(2000, 1, 1);
    const Tier fullOpen{start, Open, 100};
    const std::vector<Tier> fullThenHalf{{start, D(2004, 12, 31), 100}, {D(2005, 1, 1), Open, 50}};
    // Seven years prorated need 2 more after the 5 full-time ones, which take 4 calendar years at
    // 50%, to the end of 2008. For 2.5 years, half of the first tier's 1,827 days is 913.5, so the
    // 914th day, 2 July 2002, is the answer. Counted in full, the part-time tier spreads 195 years
    // over 71,222 days, and two of them take 730.48 days, just over the 730 of 2005 and 2006.
    const Case cases[] = {
        {"no years", start, {fullOpen}, 0, 0, start},
        {"negative years", start, {fullOpen}, -1, 0, start},
        {"no tiers", start, {}, 1, 0, EmploymentNoEndDate},
        {"ten years of an open tier", start, {fullOpen}, 10, 0, D(2009, 12, 31)},
        // 195 years spread over the days to 2199: two of them end a day late.
        {"into the part-time tier, full years", start, fullThenHalf, 7, 0, D(2007, 1, 1)},
        {"into the part-time tier, prorated", start, fullThenHalf, 7, 100, D(2008, 12, 31)},
        {"inside the full-time tier", start, fullThenHalf, 2.5, 100, D(2002, 7, 2)},
        {"beyond a closed last tier", start, {{start, D(2009, 12, 31), 100}}, 12, 0, EmploymentNoEndDate},
        {"beyond an open tier", start, {fullOpen}, 250, 0, EmploymentNoEndDate},
        // The years of a closed last tier are spread over that tier's own
        // days, not over the days to 2199.
        {"inside a closed last tier", start, {{start, D(2009, 12, 31), 100}}, 5, 0, D(2004, 12, 31)},
        // A first tier that starts after the employment start counts, and
        // spreads its years, from its own start.
        {"first tier starting late", start, {{D(2003, 1, 1), Open, 100}}, 2, 0, D(2004, 12, 31)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TEmploymentHistory history;
        Fill(history, c.StartDate, c.Tiers);
        // A Qualifing of 0 picks DateAtYOS, which counts part-time years in full, as the two cases
        // with 7 years show side by side.
        const TDateTime result =
            c.Qualifing > 0 ? history.DateAtQualifingYOS(c.YOS, c.Qualifing) : history.DateAtYOS(c.YOS);
        EXPECT_EQ(result, c.Expected) << DateToStr(result).toStdString();
    }
    // Open tiers are spread up to this day, so moving it would shift the expected dates above as
    // well as the value that means the service is not reached.
    EXPECT_EQ(EmploymentNoEndDate, D(2199, 12, 31));
}
