/*
 * Checks lists of integers, doubles and dates that share one set of ideas: an optional sorted
 * state, a rule for duplicates, and update batches that put sorting off until the outermost one
 * ends. The helpers at the top copy a list into a plain vector, so a comparison covers content and
 * order together. The date part goes on to yearly schedules kept as dates of 1900 and applied to a
 * given year, and to date series generated between two days. Dates are day numbers with the time
 * as fraction, so whole numbers in the tables are dates as well.
 */
#include "core/TypedLists.h"
#include "core/types/Exception.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

TIntegerArray Values(const TIntegerList& aList) { return aList.ToAnArray(); }

std::vector<double> Values(const TDoubleList& aList)
{
    std::vector<double> r;
    for (const TDoubleClass* d : aList)
        r.push_back(d->Value());
    return r;
}

std::vector<TDateTime> Dates(const TDateTimeList& aList)
{
    std::vector<TDateTime> r;
    for (const TDateTimeClass* d : aList)
        r.push_back(d->Date());
    return r;
}

TDateTime Ymd(int y, int m, int d)
{
    return EncodeDate(y, m, d);
}

} // namespace

// ---------------------------------------------------------------------------
// TIntegerList

TEST(IntegerList, RefusedDuplicateReturnsTheExistingPositionAndChangesNothing)
{
    TIntegerList list;
    list.AssignFromArray({5, 7});
    // Add reports where the value stands: 0 for the refused 5, and the new last position 2 once
    // duplicates are allowed.
    EXPECT_EQ(list.Add(5), 0);
    EXPECT_EQ(Values(list), (TIntegerArray{5, 7}));

    list.SetAllowDuplicates(true);
    EXPECT_EQ(list.Add(5), 2);
    EXPECT_EQ(Values(list), (TIntegerArray{5, 7, 5}));
}

TEST(IntegerList, TurningDuplicatesOffKeepsTheFirstOccurrences)
{
    TIntegerList list;
    // Needed before the assignment, which would otherwise refuse the repeated values itself and
    // leave SetAllowDuplicates(false) nothing to remove.
    list.SetAllowDuplicates(true);
    list.AssignFromArray({1, 2, 1, 3, 2});
    list.SetAllowDuplicates(false);
    EXPECT_EQ(Values(list), (TIntegerArray{1, 2, 3}));
}

TEST(IntegerList, SortedAddReturnsTheAppendingPosition)
{
    TIntegerList list(true);
    list.Add(20);
    list.Add(10);
    // The result is the position before sorting: with two values present it is 2, although 15 ends
    // up at 1. Likewise Insert and SetItems take a position, but sorting then decides, so 30
    // inserted at 0 ends last.
    EXPECT_EQ(list.Add(15), 2);
    EXPECT_EQ(Values(list), (TIntegerArray{10, 15, 20}));
    list.Insert(0, 30);
    EXPECT_EQ(Values(list), (TIntegerArray{10, 15, 20, 30}));
    list.SetItems(0, 99);
    EXPECT_EQ(Values(list), (TIntegerArray{15, 20, 30, 99}));
}

TEST(IntegerList, BatchHoldsSortingUntilTheOutermostEnd)
{
    TIntegerList list(true);
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add(3);
    list.Add(1);
    list.Add(2);
    EXPECT_EQ(Values(list), (TIntegerArray{3, 1, 2}));
    // Batches nest by a counter: the first EndUpdate only lowers it from 2 to 1, the second sorts.
    // A surplus EndUpdate leaves it at 0, so the following Add sorts at once.
    list.EndUpdate();
    EXPECT_EQ(Values(list), (TIntegerArray{3, 1, 2}));
    list.EndUpdate();
    EXPECT_EQ(Values(list), (TIntegerArray{1, 2, 3}));
    list.EndUpdate();   // one too many
    EXPECT_EQ(list.HoldSort(), 0);
    list.Add(0);
    EXPECT_EQ(Values(list), (TIntegerArray{0, 1, 2, 3}));
}

TEST(IntegerList, SettingSortedSorts)
{
    TIntegerList list;
    list.AssignFromArray({9, 4, 6});
    EXPECT_EQ(Values(list), (TIntegerArray{9, 4, 6}));
    list.SetSorted(true);
    EXPECT_EQ(Values(list), (TIntegerArray{4, 6, 9}));
}

TEST(IntegerList, CommaTextReading)
{
    struct Case { const char* text; TIntegerArray expected; };
    // Items that are not whole numbers are dropped, not rounded and not reported, and -999999999
    // is dropped as well although it fits an int. Reading replaces the old content.
    const Case cases[] = {
        {"4,x,,9", {4, 9}},
        {",5,6", {5, 6}},
        {"-999999999", {}},
        {"1,-999999999,2", {1, 2}},
        {" 3, 17, 42", {3, 17, 42}},
        {"3,3,4", {3, 4}},            // duplicates refused by default
        {"", {}},
        {"2.5,7", {7}},
    };
    for (const Case& c : cases)
    {
        TIntegerList list;
        list.Add(100);   // replaced, not kept
        list.SetCommaText(QString::fromLatin1(c.text));
        EXPECT_EQ(Values(list), c.expected) << c.text;
    }
}

TEST(IntegerList, CommaTextWriting)
{
    TIntegerList list;
    EXPECT_EQ(list.CommaText(), QString());
    list.AssignFromArray({3, 17, 42});
    EXPECT_EQ(list.CommaText(), QStringLiteral("3, 17, 42"));
    EXPECT_EQ(list.IDList(), QStringLiteral("3, 17, 42"));
    TIntegerList copy;
    copy.SetCommaText(list.CommaText());
    EXPECT_EQ(Values(copy), Values(list));
}

// A range includes both ends and is cut to the list: -3 to 1 adds 4 and -2, 2 to 100 adds 10 and
// 7. A range that runs backwards, or an empty list, gives 0.
TEST(IntegerList, MinMaxAndRangeSums)
{
    TIntegerList list;
    EXPECT_EQ(list.Min(), 0);
    EXPECT_EQ(list.Max(), 0);
    EXPECT_EQ(list.AddItemValues(0, 10), 0);

    list.AssignFromArray({4, -2, 10, 7});
    EXPECT_EQ(list.Min(), -2);
    EXPECT_EQ(list.Max(), 10);
    EXPECT_EQ(list.AddItemValues(5, 2), 0);
    EXPECT_EQ(list.AddItemValues(-3, 1), 2);
    EXPECT_EQ(list.AddItemValues(2, 100), 17);
    EXPECT_EQ(list.AddItemValues(1, 1), -2);

    TIntegerList big;
    big.AssignFromArray({2147483647, 2147483646});
    // 2147483647 + 2147483646 exceeds 32 bits, so the sum must be formed in 64.
    EXPECT_EQ(big.AddItemValues(0, 1), 4294967293LL);
}

TEST(IntegerList, AssignAppliesTheDuplicatesRuleAndSurvivesSelfAssignment)
{
    TIntegerList source;
    source.SetAllowDuplicates(true);
    source.AssignFromArray({3, 3, 1});
    TIntegerList target(true);
    // The target's own duplicate rule applies, not the source's, so 3, 3, 1 becomes 1, 3.
    // Assigning a list to itself must not clear it before its values have been read.
    target.Assign(source);
    EXPECT_EQ(Values(target), (TIntegerArray{1, 3}));
    target.Assign(target);
    EXPECT_EQ(Values(target), (TIntegerArray{1, 3}));
    target.SetIDArray({8, 2});
    EXPECT_EQ(target.IDArray(), (TIntegerArray{2, 8}));
}

TEST(IntegerList, PositionsOutsideTheListRaise)
{
    TIntegerList list;
    list.AssignFromArray({1, 2});
    EXPECT_THROW(list.Items(2), EListError);
    EXPECT_THROW(list.Items(-1), EListError);
    EXPECT_THROW(list.SetItems(2, 0), EListError);
    // Insert accepts one position more than the others, the count itself, which appends. With two
    // values 2 is valid for it, while 3 raises.
    EXPECT_THROW(list.Insert(3, 0), EListError);
    EXPECT_THROW(list.Delete(5), EListError);
    list.Insert(2, 9);   // at the end is allowed
    EXPECT_EQ(Values(list), (TIntegerArray{1, 2, 9}));
}

TEST(IntegerList, ArraysDifferAsUnorderedCollections)
{
    struct Case { TIntegerArray a, b; bool differ; };
    // Counts matter, order does not: 1, 1, 2 and 1, 2, 2 have the same length and the same
    // distinct values, yet differ. Trying both orders of the arguments shows that the answer is
    // symmetric.
    const Case cases[] = {
        {{3, 1, 2}, {1, 2, 3}, false},
        {{1, 2}, {1, 2, 2}, true},
        {{1, 1, 2}, {1, 2, 2}, true},
        {{}, {}, false},
        {{5}, {6}, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IntegerArraysDiffer(c.a, c.b), c.differ);
        EXPECT_EQ(IntegerArraysDiffer(c.b, c.a), c.differ);
    }
}

// ---------------------------------------------------------------------------
// TDoubleList

TEST(DoubleList, DuplicatesPolicies)
{
    TDoubleList list;
    EXPECT_EQ(list.Duplicates(), dupAccept);
    list.Add({1.0, 2.5});
    EXPECT_EQ(list.Add(2.5), 2);

    // Changing the policy leaves the repeated 2.5 in place. From here a repeated value returns the
    // first position, 1, and the count stays 3.
    list.SetDuplicates(dupIgnore);
    EXPECT_EQ(list.Add(std::make_unique<TDoubleClass>(2.5)), 1);
    EXPECT_EQ(list.Count(), 3);

    list.SetDuplicates(dupError);
    try
    {
        list.Add(2.5);
        FAIL() << "no error";
    }
    catch (const EListError& e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Value already exists in list (2.50)"));
    }
    EXPECT_EQ(Values(list), (std::vector<double>{1.0, 2.5, 2.5}));
    EXPECT_EQ(list.Add(2.50001), 3);   // only exact equality counts
}

TEST(DoubleList, AddWithoutArgumentAddsZero)
{
    TDoubleList list(true);
    list.Add(5.0);
    TDoubleClass* item = list.Add();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Value(), 0.0);
    EXPECT_EQ(list.Items(0), item);   // sorted ahead of 5

    list.SetDuplicates(dupIgnore);
    // Ignored as a duplicate, the call still returns an item, namely the zero that is already in
    // the list.
    EXPECT_EQ(list.Add(), item);
    EXPECT_EQ(list.Count(), 2);
}

TEST(DoubleList, SortedAddReturnsAppendingPositionAndBatchesHoldSorting)
{
    TDoubleList list(true);
    list.Add(3.0);
    EXPECT_EQ(list.Add(1.0), 1);
    EXPECT_EQ(Values(list), (std::vector<double>{1.0, 3.0}));

    list.BeginUpdate();
    list.Add(2.0);
    list.Insert(0, 9.0);
    EXPECT_EQ(Values(list), (std::vector<double>{9.0, 1.0, 3.0, 2.0}));
    list.EndUpdate();
    EXPECT_EQ(Values(list), (std::vector<double>{1.0, 2.0, 3.0, 9.0}));
}

TEST(DoubleList, IndexOfWithAndWithoutTolerance)
{
    TDoubleList list;
    list.Add({1.0, 2.0, 2.05, 3.0});
    EXPECT_EQ(list.IndexOf(2.04), -1);
    // The first item within the tolerance wins, not the nearest: 2.0 is 0.04 away and precedes
    // 2.05, which is only 0.01 away. A negative tolerance acts as none: -1.0 finds 3.0 itself,
    // where 1.0 would have stopped at 2.05 at the latest.
    EXPECT_EQ(list.IndexOf(2.04, 0.05), 1);
    EXPECT_EQ(list.IndexOf(2.06, 0.02), 2);
    EXPECT_EQ(list.IndexOf(2.5, 0.1), -1);
    EXPECT_EQ(list.IndexOf(3.0, -1.0), 3);
    int idx = 7;
    EXPECT_TRUE(list.Find(2.05, idx));
    EXPECT_EQ(idx, 2);
    EXPECT_FALSE(list.Find(4.0, idx));
    EXPECT_EQ(idx, -1);
}

TEST(DoubleList, SumsAndAssignments)
{
    TDoubleList list;
    EXPECT_EQ(list.Sum(), 0.0);
    TIntegerList ints;
    ints.AssignFromArray({4, 1, 4});
    list.Assign(ints);
    EXPECT_EQ(Values(list), (std::vector<double>{4.0, 1.0}));
    EXPECT_EQ(list.Sum(), 5.0);
    EXPECT_EQ(list.Total(), 5.0);

    TDoubleList sorted(true);
    sorted.SetDuplicates(dupIgnore);
    sorted.AssignFromArray({0.5, 0.25, 0.5});
    EXPECT_EQ(Values(sorted), (std::vector<double>{0.25, 0.5}));
    list.Assign(sorted);
    EXPECT_EQ(Values(list), (std::vector<double>{0.25, 0.5}));
    list.Assign(list);
    EXPECT_EQ(Values(list), (std::vector<double>{0.25, 0.5}));
}

TEST(DoubleList, CommaTextWriting)
{
    TDoubleList list;
    list.Add({1.5, 2.0, 0.25});
    // An empty format writes no trailing zeros. Otherwise the format is applied to each value,
    // with text around it kept and %% giving one percent sign. No space follows the comma, unlike
    // in TIntegerList.
    EXPECT_EQ(list.GetCommaText(QString()), QStringLiteral("1.5,2,0.25"));
    EXPECT_EQ(list.GetCommaText(QStringLiteral("%.4f")), QStringLiteral("1.5000,2.0000,0.2500"));
    EXPECT_EQ(list.GetCommaText(QStringLiteral("[%6.2e%%]")), QStringLiteral("[1.50e+00%],[2.00e+00%],[2.50e-01%]"));

    TDoubleList two;
    two.Add({1.25, 3.0});
    EXPECT_EQ(two.TrimmedCommaText(2), QStringLiteral("1.25,3"));
    EXPECT_EQ(two.TrimmedCommaText(0), QStringLiteral("1,3"));
    EXPECT_EQ(TDoubleList().GetCommaText(), QString());
}

TEST(DoubleList, FormatsThatAreNotOneFloatingValueAreRefused)
{
    TDoubleList list;
    list.Add(1.0);
    // Exactly one floating conversion is accepted. A conversion of another kind, a second value,
    // an unfinished one, or none at all raises, and so do a precision of 999 and a width of 1000.
    for (const char* f : {"%s", "%d", "%f %f", "no value", "%.4", "%n", "%.999f", "%1000f"})
        EXPECT_THROW(list.GetCommaText(QString::fromLatin1(f)), EConvertError) << f;
}

TEST(DoubleList, CommaTextReading)
{
    TDoubleList list;
    list.Add(42.0);
    list.SetCommaText(QStringLiteral(" 1.5, 2 \"3.25\" ,-4e1"));
    EXPECT_EQ(Values(list), (std::vector<double>{1.5, 2.0, 3.25, -40.0}));

    list.SetCommaText(QString());
    EXPECT_EQ(list.Count(), 0);
}

TEST(DoubleList, CommaTextStopsAtTheFirstItemThatIsNoNumber)
{
    struct Case { const char* text; std::vector<double> kept; };
    // Items are added as they are read, so those before the bad one stay in the list. The quotes
    // in the last case join 1 and 2 into one item, which is no number, so nothing is kept.
    const Case cases[] = {
        {"1,abc,3", {1.0}},
        {"1,,3", {1.0}},         // an empty item between commas
        {"7,", {7.0}},           // a trailing comma adds an empty item
        {"\"1 2\"", {}},
    };
    for (const Case& c : cases)
    {
        TDoubleList list;
        EXPECT_THROW(list.SetCommaText(QString::fromLatin1(c.text)), EConvertError) << c.text;
        EXPECT_EQ(Values(list), c.kept) << c.text;
    }
}

TEST(DoubleList, SortingWithNaNIsWellDefined)
{
    TDoubleList list(true);
    // NaN compares false with any number, which breaks the ordering a standard sort relies on. The
    // list therefore needs a fixed place for it: NaN goes after the numbers.
    list.Add({3.0, std::nan(""), 1.0, 2.0});
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Values(0), 1.0);
    EXPECT_EQ(list.Values(1), 2.0);
    EXPECT_EQ(list.Values(2), 3.0);
    EXPECT_TRUE(std::isnan(list.Values(3)));
    EXPECT_THROW(list.Items(4), EListError);
}

// ---------------------------------------------------------------------------
// TDateTimeClass and plain TDateTimeList

TEST(DateTimeClass, DecodesAndCarriesIntoOtherYears)
{
    // Noon on a leap day: the half day plays no part in the decoded fields, and DateForYear drops
    // it. 29 February becomes the 28th in a year without one. 1900 is no leap year, being
    // divisible by 100 but not by 400.
    TDateTimeClass leap(Ymd(2024, 2, 29) + 0.5);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_TRUE(leap.LeapYear());
    EXPECT_EQ(leap.Days(), 0);
    EXPECT_EQ(leap.DateForYear(2023), Ymd(2023, 2, 28));
    EXPECT_EQ(leap.DateForYear(2028), Ymd(2028, 2, 29));

    leap.SetDate(Ymd(1900, 3, 1));
    EXPECT_FALSE(leap.LeapYear());
    EXPECT_EQ(leap.DateForYear(2000), Ymd(2000, 3, 1));

    EXPECT_THROW(TDateTimeClass(std::nan("")), EConvertError);
    EXPECT_THROW(TDateTimeClass(1e300), EConvertError);
}

TEST(DateTimeList, AddCountsDaysFromThePreviousEntry)
{
    TDateTimeList list;
    EXPECT_EQ(list.Add(Ymd(2024, 1, 1)), 0);
    // The difference is truncated toward zero: 10.9 gives 10, and the step back of 17.9 gives -17,
    // not -18.
    list.Add(Ymd(2024, 1, 11) + 0.9);
    list.Add(Ymd(2023, 12, 25));
    EXPECT_EQ(list.Items(0)->Days(), 0);
    EXPECT_EQ(list.Items(1)->Days(), 10);    // fraction dropped
    EXPECT_EQ(list.Items(2)->Days(), -17);   // 11 Jan 21:36 back to 25 Dec, fraction dropped
}

TEST(DateTimeList, DuplicatesPolicies)
{
    TDateTimeList list;
    list.Add(Ymd(2025, 3, 15));
    list.Add(Ymd(2025, 4, 1));
    list.SetDuplicates(dupIgnore);
    EXPECT_EQ(list.Add(Ymd(2025, 3, 15)), 0);
    EXPECT_EQ(list.Count(), 2);

    list.SetDuplicates(dupError);
    try
    {
        list.Add(Ymd(2025, 3, 15));
        FAIL() << "no error";
    }
    catch (const EListError& e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Value already exists in list (3/15/2025)"));
    }
    EXPECT_EQ(list.Count(), 2);
}

TEST(DateTimeList, IndexOfToleranceIncludesBothEnds)
{
    TDateTimeList list;
    list.AssignFromArray({Ymd(2024, 1, 1), Ymd(2024, 1, 10)});
    EXPECT_EQ(list.IndexOf(Ymd(2024, 1, 8), 2), 1);
    EXPECT_EQ(list.IndexOf(Ymd(2024, 1, 12), 2), 1);
    EXPECT_EQ(list.IndexOf(Ymd(2024, 1, 13), 2), -1);
    EXPECT_EQ(list.IndexOf(Ymd(2024, 1, 9)), -1);
    int idx;
    EXPECT_TRUE(list.Find(Ymd(2024, 1, 1), idx));
    EXPECT_EQ(idx, 0);
}

TEST(DateTimeList, RemoveDuplicatesKeepsFirstOccurrences)
{
    TDateTimeList list;
    list.AssignFromArray({5, 3, 5, 7, 3, 5});
    list.RemoveDuplicates();
    EXPECT_EQ(Dates(list), (std::vector<TDateTime>{5, 3, 7}));
}

TEST(DateTimeList, SortedAssignmentSortsOnceAtTheEnd)
{
    TDateTimeList list(true);
    list.AssignFromArray({Ymd(2024, 5, 1), Ymd(2024, 1, 1), Ymd(2024, 3, 1)});
    EXPECT_EQ(Dates(list), (std::vector<TDateTime>{Ymd(2024, 1, 1), Ymd(2024, 3, 1), Ymd(2024, 5, 1)}));
    // Days were counted in the order of adding, before sorting.
    EXPECT_EQ(list.Items(1)->Days(), 60);
    list.Insert(0, Ymd(2025, 1, 1));
    EXPECT_EQ(list.Dates(3), Ymd(2025, 1, 1));
    EXPECT_THROW(list.Insert(9, 0), EListError);
}

TEST(DateTimeList, PlainNextPriorAndNumberInYear)
{
    TDateTimeList list;
    EXPECT_EQ(list.GetNextDate(Ymd(2024, 1, 1)), -1);
    EXPECT_EQ(list.GetPriorDate(Ymd(2024, 1, 1)), -1);

    // Both searches exclude the date itself and return -1 when nothing lies beyond. DateNoInYear
    // counts entries of the same year up to and including the date: for 1 March 2024 these are 31
    // January and 29 February, not December 2023.
    list.AssignFromArray({Ymd(2023, 12, 15), Ymd(2024, 1, 31), Ymd(2024, 2, 29), Ymd(2024, 3, 31)});
    EXPECT_EQ(list.GetNextDate(Ymd(2024, 1, 31)), Ymd(2024, 2, 29));
    EXPECT_EQ(list.GetNextDate(Ymd(2024, 3, 31)), -1);
    EXPECT_EQ(list.GetPriorDate(Ymd(2024, 2, 29)), Ymd(2024, 1, 31));
    EXPECT_EQ(list.GetPriorDate(Ymd(2023, 12, 15)), -1);

    EXPECT_EQ(list.DateNoInYear(Ymd(2024, 3, 1)), 2);
    EXPECT_EQ(list.DateNoInYear(Ymd(2024, 3, 31)), 3);
    EXPECT_EQ(list.DateNoInYear(Ymd(2024, 1, 30)), 0);
    EXPECT_EQ(list.DateNoInYear(Ymd(2023, 12, 20)), 1);
}

// ---------------------------------------------------------------------------
// Generic-year schedules

namespace
{
struct MonthDay { int m, d; bool operator==(const MonthDay&) const = default; };

std::vector<MonthDay> MonthDays(const TDateTimeList& aList)
{
    std::vector<MonthDay> r;
    for (const TDateTimeClass* e : aList)
    {
        // Standard schedules carry year 1900 and leave NumInYear at 0; schedules with other counts
        // number their entries, so they would fail here.
        EXPECT_EQ(e->Year(), 1900);
        EXPECT_EQ(e->NumInYear(), 0);
        r.push_back({e->Month(), e->Day()});
    }
    return r;
}
} // namespace

TEST(GenericSchedule, StandardPeriodEnds)
{
    struct Case { int perYear; std::vector<MonthDay> ends; };
    std::vector<MonthDay> monthly, twiceMonthly;
    for (int m = 1; m <= 12; ++m)
    {
        // February has 28 days in 1900, so the stored month ends do not contain a 29th; the leap
        // day comes in only when a schedule is applied to a year.
        monthly.push_back({m, DaysInAMonth(1900, m)});
        twiceMonthly.push_back({m, 15});
        twiceMonthly.push_back({m, DaysInAMonth(1900, m)});
    }
    const Case cases[] = {
        {1, {{12, 31}}},
        {2, {{6, 30}, {12, 31}}},
        {3, {{4, 30}, {8, 31}, {12, 31}}},
        {4, {{3, 31}, {6, 30}, {9, 30}, {12, 31}}},
        {6, {{2, 28}, {4, 30}, {6, 30}, {8, 31}, {10, 31}, {12, 31}}},
        {12, monthly},
        {24, twiceMonthly},
    };
    for (const Case& c : cases)
    {
        TDateTimeList list;
        list.CreateGenericYearSchedule(c.perYear);
        EXPECT_TRUE(list.GenericYear());
        EXPECT_EQ(list.GenericYearPerYear(), c.perYear);
        EXPECT_EQ(MonthDays(list), c.ends) << c.perYear;
    }
}

TEST(GenericSchedule, OtherCountsStepEvenlyAndAreNumbered)
{
    // Other counts step by 365 divided by the count, starting from day number 1, the last day of
    // 1899, and round each result. The final step lands on 366, which is 31 December 1900. With 5
    // the step is 73: 74, 147 and so on.
    TDateTimeList list;
    list.CreateGenericYearSchedule(26);
    ASSERT_EQ(list.Count(), 26);
    EXPECT_EQ(list.Dates(0), 15.0);     // 1 + 365/26 = 15.04
    EXPECT_EQ(list.Dates(25), 366.0);   // 31 December 1900
    for (int k = 0; k < 26; ++k)
    {
        EXPECT_EQ(list.Items(k)->NumInYear(), k + 1);
        if (k > 0)
        {
            EXPECT_GT(list.Dates(k), list.Dates(k - 1));
        }
    }

    list.CreateGenericYearSchedule(5);
    EXPECT_EQ(Dates(list), (std::vector<TDateTime>{74, 147, 220, 293, 366}));

    // 365/8 = 45.625: 46.625 -> 47, ..., 320.375 -> 320; the steps keep
    // accumulating the fraction rather than rounding each step.
    list.CreateGenericYearSchedule(8);
    EXPECT_EQ(Dates(list), (std::vector<TDateTime>{47, 92, 138, 184, 229, 275, 320, 366}));
}

// Zero is a valid count meaning no schedule, and the list then behaves as a plain one; -1 and 366
// raise.
TEST(GenericSchedule, ZeroLeavesAnEmptyPlainListAndBadCountsAreRefused)
{
    TDateTimeList list;
    list.CreateGenericYearSchedule(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.GenericYear());
    EXPECT_EQ(list.GetNextDate(Ymd(2024, 1, 1)), -1);
    EXPECT_THROW(list.CreateGenericYearSchedule(-1), ERangeError);
    EXPECT_THROW(list.CreateGenericYearSchedule(366), ERangeError);
}

TEST(GenericSchedule, MonthlyNextAndPriorDates)
{
    TDateTimeList list;
    list.CreateGenericYearSchedule(12);
    struct Case { TDateTime from, next; };
    // After the last entry the search goes on with the first one of the next year, so 31 December
    // leads to 31 January. The time of day is ignored: noon on 31 December counts as that day.
    const Case next[] = {
        {Ymd(2024, 1, 31), Ymd(2024, 2, 29)},        {Ymd(2024, 2, 29), Ymd(2024, 3, 31)},
        {Ymd(2024, 2, 28), Ymd(2024, 3, 31)},   // compared before moving to the 29th
        {Ymd(2023, 12, 31), Ymd(2024, 1, 31)},       {Ymd(2023, 2, 10), Ymd(2023, 2, 28)},
        {Ymd(2024, 12, 31) + 0.5, Ymd(2025, 1, 31)},
    };
    for (const Case& c : next)
        EXPECT_EQ(list.GetNextDate(c.from), c.next) << DateToStr(c.from).toStdString();

    // Case is reused, and its next field holds the expected earlier date. Before the first entry
    // the search falls back to 31 December of the year before.
    const Case prior[] = {
        {Ymd(2024, 3, 1), Ymd(2024, 2, 29)},  {Ymd(2024, 1, 15), Ymd(2023, 12, 31)},
        {Ymd(2024, 2, 29), Ymd(2024, 1, 31)},   // never the date itself
        {Ymd(2023, 3, 1), Ymd(2023, 2, 28)},  {Ymd(2024, 1, 31), Ymd(2023, 12, 31)},
    };
    for (const Case& c : prior)
        EXPECT_EQ(list.GetPriorDate(c.from), c.next) << DateToStr(c.from).toStdString();
}

TEST(GenericSchedule, TwiceMonthlyHasNoLeapAdjustment)
{
    TDateTimeList list;
    // With 24 a year the February end stays on the 28th in 2024, where 12 a year gives the 29th.
    list.CreateGenericYearSchedule(24);
    EXPECT_EQ(list.GetNextDate(Ymd(2024, 2, 14)), Ymd(2024, 2, 15));
    EXPECT_EQ(list.GetNextDate(Ymd(2024, 2, 15)), Ymd(2024, 2, 28));
    EXPECT_EQ(list.GetNextDate(Ymd(2024, 2, 28)), Ymd(2024, 3, 15));
    EXPECT_EQ(list.GetPriorDate(Ymd(2024, 3, 1)), Ymd(2024, 2, 28));
}

TEST(GenericSchedule, NumberInYear)
{
    TDateTimeList half;
    half.CreateGenericYearSchedule(2);
    struct Case { TDateTime date; int number; };
    // Counts the schedule entries reached by month and day: before 30 June none, from then on 1,
    // and 2 on 31 December.
    const Case cases[] = {
        {Ymd(2024, 3, 15), 0},
        {Ymd(2024, 6, 30), 1},
        {Ymd(2024, 7, 1), 1},
        {Ymd(2024, 12, 31), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(half.DateNoInYear(c.date), c.number);

    TDateTimeList monthly;
    monthly.CreateGenericYearSchedule(12);
    EXPECT_EQ(monthly.DateNoInYear(Ymd(2024, 2, 29)), 2);   // counts as 28 February
    EXPECT_EQ(monthly.DateNoInYear(Ymd(2024, 2, 27)), 1);
    EXPECT_THROW(monthly.DateNoInYear(std::nan("")), EConvertError);
}

TEST(GenericSchedule, ClearEndsTheGenericSchedule)
{
    TDateTimeList list;
    list.CreateGenericYearSchedule(12);
    list.Clear();
    // Clear ends the schedule but keeps the count of 12, so GenericYear is the one to ask whether
    // a schedule is active. Dates added later are real ones: after 10 March 2024 comes -1, with no
    // turn into the next year.
    EXPECT_FALSE(list.GenericYear());
    EXPECT_EQ(list.GenericYearPerYear(), 12);
    list.Add(Ymd(2024, 3, 10));
    EXPECT_EQ(list.GetNextDate(Ymd(2024, 1, 1)), Ymd(2024, 3, 10));
    EXPECT_EQ(list.GetNextDate(Ymd(2024, 3, 11)), -1);
}

TEST(GenericSchedule, AssignCopiesTheScheduleButNotTheNumbers)
{
    TDateTimeList source;
    source.CreateGenericYearSchedule(26);
    source.SetDuplicates(dupIgnore);
    TDateTimeList copy;
    // Dates are added anew, so Days is counted afresh, here 29 - 15 = 14, while NumInYear stays 0.
    // Flag, yearly count and duplicate policy come along.
    copy.Assign(source);
    EXPECT_TRUE(copy.GenericYear());
    EXPECT_EQ(copy.GenericYearPerYear(), 26);
    EXPECT_EQ(copy.Duplicates(), dupIgnore);
    EXPECT_EQ(Dates(copy), Dates(source));
    EXPECT_EQ(copy.Items(3)->NumInYear(), 0);
    EXPECT_EQ(copy.Items(1)->Days(), static_cast<int>(source.Dates(1) - source.Dates(0)));
    EXPECT_EQ(copy.GetNextDate(Ymd(2024, 12, 30)), Ymd(2024, 12, 31));

    TIntegerList ids;
    ids.AssignFromArray({400, 300});
    // Plain integers carry no schedule, so the flag is cleared; 400 and 300 are taken as day
    // numbers in the given order.
    copy.Assign(ids);
    EXPECT_FALSE(copy.GenericYear());
    EXPECT_EQ(Dates(copy), (std::vector<TDateTime>{400, 300}));
}

// ---------------------------------------------------------------------------
// Date series

TEST(DateSeries, QuarterlyWithNumbers)
{
    TDateTimeList list;
    // The start date comes first with number 0, followed by the period ends up to and including
    // the end date. From 15 February to 31 March it is 14 + 31 = 45 days.
    list.GenerateDateList(4, Ymd(2024, 2, 15), Ymd(2024, 12, 31), true);
    EXPECT_EQ(Dates(list), (std::vector<TDateTime>{Ymd(2024, 2, 15), Ymd(2024, 3, 31), Ymd(2024, 6, 30),
                                                   Ymd(2024, 9, 30), Ymd(2024, 12, 31)}));
    const int numbers[] = {0, 1, 2, 3, 4};
    const int days[] = {0, 45, 91, 92, 92};
    for (int i = 0; i < list.Count(); ++i)
    {
        EXPECT_EQ(list.Items(i)->NumInYear(), numbers[i]);
        EXPECT_EQ(list.Items(i)->Days(), days[i]);
    }
    EXPECT_FALSE(list.GenericYear());
}

TEST(DateSeries, MonthlyAcrossALeapFebruaryWithoutNumbers)
{
    TDateTimeList list;
    list.GenerateDateList(12, Ymd(2024, 1, 15), Ymd(2024, 4, 30), false);
    EXPECT_EQ(Dates(list), (std::vector<TDateTime>{Ymd(2024, 1, 15), Ymd(2024, 1, 31), Ymd(2024, 2, 29),
                                                   Ymd(2024, 3, 31), Ymd(2024, 4, 30)}));
    for (const TDateTimeClass* e : list)
        EXPECT_EQ(e->NumInYear(), 0);
}

TEST(DateSeries, NumbersRestartEachYear)
{
    TDateTimeList list;
    list.GenerateDateList(2, Ymd(2023, 1, 1), Ymd(2024, 12, 31), true);
    EXPECT_EQ(Dates(list), (std::vector<TDateTime>{Ymd(2023, 1, 1), Ymd(2023, 6, 30), Ymd(2023, 12, 31),
                                                   Ymd(2024, 6, 30), Ymd(2024, 12, 31)}));
    std::vector<int> numbers;
    for (const TDateTimeClass* e : list)
        numbers.push_back(e->NumInYear());
    // The numbers tell which period of its year an entry closes, so they return to 1 in 2024; the
    // start date has 0.
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 1, 2}));
}

TEST(DateSeries, StartAloneWhenNothingFollows)
{
    struct Case { int perYear; TDateTime start, end; };
    // The start date is listed even when it lies after the end or before 1900. In the last case
    // the next month end, 31 January, is a day past the limit.
    const Case cases[] = {
        {4, Ymd(2024, 6, 1), Ymd(2024, 1, 1)},   // start after end
        {0, Ymd(2024, 1, 1), Ymd(2030, 1, 1)},   // no periods
        {0, -5, 10},                             // no periods, before 1900
        {12, Ymd(2024, 1, 10), Ymd(2024, 1, 30)},
    };
    for (const Case& c : cases)
    {
        TDateTimeList list;
        list.CreateGenericYearSchedule(3);   // replaced
        list.GenerateDateList(c.perYear, c.start, c.end, true);
        EXPECT_EQ(Dates(list), (std::vector<TDateTime>{c.start}));
        EXPECT_FALSE(list.GenericYear());
    }
}

TEST(DateSeries, SortedListIsSortedAndBatchIsClosedAfterAnError)
{
    TDateTimeList list(true);
    list.GenerateDateList(6, Ymd(2024, 1, 1), Ymd(2024, 12, 31), false);
    EXPECT_EQ(list.Count(), 7);
    EXPECT_EQ(list.Dates(1), Ymd(2024, 2, 29));
    EXPECT_EQ(list.HoldSort(), 0);

    // Walking past the last representable year fails cleanly.
    EXPECT_THROW(list.GenerateDateList(1, Ymd(9999, 1, 1), Ymd(9999, 12, 31) + 5, false), EConvertError);
    // The batch must be closed on this way out too, because a hold left at 1 would keep later
    // changes unsorted.
    EXPECT_EQ(list.HoldSort(), 0);
}
