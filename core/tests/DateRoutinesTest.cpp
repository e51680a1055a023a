// Date routines: worked examples and edge cases.
#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "core/types/Exception.h"

#include <gtest/gtest.h>

namespace {
// Midnight of the given day, so an added fraction such as + 0.5 in the tests below is purely a
// time of day.
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
}  // namespace

// The first index of both tables is 0 for a common year and 1 for a leap year.
TEST(DateRoutines, Tables)
{
    EXPECT_EQ(MinValidDate, D(1920, 1, 1));
    EXPECT_EQ(MaxValidDate, D(2007, 1, 1));
    EXPECT_EQ(DaysInYearTable[0], 365);
    EXPECT_EQ(DaysInYearTable[1], 366);
    // The second index is the number of months already complete, so [0][2] holds the days before
    // March: 31 + 28 = 59. Index 11 stands for December: 366 - 31 = 335 in a leap year.
    EXPECT_EQ(DaysBeforeMonth[0][2], 59);
    EXPECT_EQ(DaysBeforeMonth[1][2], 60);
    EXPECT_EQ(DaysBeforeMonth[1][11], 335);
    // The table agrees with the calendar for every day of a common and a leap year.
    for (int year : {2023, 2024})
        for (TDateTime d = D(year, 1, 1); d <= D(year, 12, 31); d += 1)
            ASSERT_EQ(DayOfYearFromTable(MonthOf(d), DayOf(d), IsLeapYear(year)), DayOfTheYear(d));
    // Days before the month plus the day of the month: 59 + 1 in a common year, 60 + 1 in a leap
    // year.
    EXPECT_EQ(DayOfYearFromTable(3, 1, false), 60);
    EXPECT_EQ(DayOfYearFromTable(3, 1, true), 61);
    EXPECT_EQ(DayOfYearFromTable(12, 31, true), 366);
    // A month past December must raise an error, because the table has no entry for it.
    EXPECT_THROW(DayOfYearFromTable(13, 1, false), ERangeError);
}

// Dates are compared as 360 x year + 30 x month + day, with day 31 and the last day of February
// counted as day 30.
TEST(DateRoutines, Years360Between)
{
    EXPECT_EQ(Years360Between(D(1960, 3, 15), D(2025, 3, 15)), 65.0);
    // Both days become 30 here, 31 January and 28 February 2021, which leaves 390 / 360 = 1.08333.
    const double expected = (2021.0 * 360 + 60 + 30 - 2020.0 * 360 - 30 - 30) / 360;
    EXPECT_DOUBLE_EQ(Years360Between(D(2020, 1, 31), D(2021, 2, 28)), expected);
    EXPECT_NEAR(Years360Between(D(2020, 1, 31), D(2021, 2, 28)), 1.083333, 1e-6);
    // Swapping the dates gives the same positive result, so callers cannot read the order of the
    // dates from the sign.
    EXPECT_EQ(Years360Between(D(2021, 2, 28), D(2020, 1, 31)), Years360Between(D(2020, 1, 31), D(2021, 2, 28)));
    // 28 February of a leap year stays 28; 29 February becomes 30.
    EXPECT_DOUBLE_EQ(Years360Between(D(2020, 2, 28), D(2020, 3, 31)), 32.0 / 360);
    // Here 29 February is the month's last day: (90 + 30) - (60 + 30) = 30. For the 28th above it
    // is 120 - 88 = 32.
    EXPECT_DOUBLE_EQ(Years360Between(D(2020, 2, 29), D(2020, 3, 31)), 30.0 / 360);
    // The time of day is ignored.
    EXPECT_EQ(Years360Between(D(1960, 3, 15) + 0.9, D(2025, 3, 15) + 0.1), 65.0);
    EXPECT_EQ(Years360Between(D(2000, 1, 1), D(2000, 1, 1)), 0.0);
}

TEST(DateRoutines, ServiceYearsAndWholeYears)
{
    // The last day counts as served. The plain 30/360 difference would be 3599 / 360, one day
    // short of ten years.
    EXPECT_EQ(YOSYears360Between(D(2000, 1, 1), D(2009, 12, 31)), 10.0);
    // Someone who starts on 29 February completes a year on 1 March of a common year, not on 28
    // February.
    EXPECT_EQ(WholeYearsBetween(D(2000, 2, 29), D(2001, 2, 28)), 0);
    EXPECT_EQ(WholeYearsBetween(D(2000, 2, 29), D(2001, 3, 1)), 1);
    EXPECT_EQ(WholeYearsBetween(D(2000, 1, 1), D(2000, 12, 31)), 0);
    // The inclusive form counts the end date as a full day, so 1 January to 31 December is already
    // one year.
    EXPECT_EQ(WholeYearsBetweenInclusive(D(2000, 1, 1), D(2000, 12, 31)), 1);
    EXPECT_EQ(WholeYearsBetween(D(1960, 5, 10), D(2025, 5, 10)), 65);
    // One day before the anniversary the year is still incomplete.
    EXPECT_EQ(WholeYearsBetween(D(1960, 5, 10), D(2025, 5, 9)), 64);
}

TEST(DateRoutines, MonthCounts)
{
    // Days of the month play no part: (2021 - 2020) x 12 + (3 - 1) = 14, although the last month
    // has barely begun. Reversed dates give a negative count, unlike Years360Between.
    EXPECT_EQ(CountMonthsBetweenDates(D(2020, 1, 31), D(2021, 3, 1)), 14);
    EXPECT_EQ(CalendarMonthsBetween(D(2020, 1, 31), D(2021, 3, 1)), 14);
    EXPECT_EQ(CountMonthsBetweenDates(D(2021, 3, 1), D(2020, 1, 31)), -14);
    EXPECT_EQ(CountMonthsBetweenDates(D(2020, 1, 1), D(2020, 1, 31)), 0);
}

TEST(DateRoutines, CountDayOfYearBetween)
{
    // 1 March falls inside the range in 2020, 2021 and 2022. Ending on 28 February 2022 loses the
    // last one.
    EXPECT_EQ(CountDayOfYearBetween(3, 1, D(2020, 1, 15), D(2022, 6, 30)), 3);
    EXPECT_EQ(CountDayOfYearBetween(3, 1, D(2020, 1, 15), D(2022, 2, 28)), 2);
    // Both ends included.
    EXPECT_EQ(CountDayOfYearBetween(3, 1, D(2020, 3, 1), D(2020, 3, 1)), 1);
    // The range starts a day after one 1 March and ends a day before the next, so it holds none
    // even though it spans two calendar years.
    EXPECT_EQ(CountDayOfYearBetween(3, 1, D(2020, 3, 2), D(2021, 2, 28)), 0);
    EXPECT_EQ(CountDayOfYearBetween(3, 1, D(2020, 3, 2), D(2021, 3, 1)), 1);
}

TEST(DateRoutines, RetireAgeFromDates)
{
    // Neither -1 is a possible answer, so a result that was not written would show up.
    int years = -1, month = -1;
    RetireAgeFromDates(years, month, D(1960, 5, 10), D(2025, 5, 10));
    EXPECT_EQ(years, 65);
    EXPECT_EQ(month, 5);
    RetireAgeFromDates(years, month, D(1960, 5, 10), D(2025, 11, 10));   // 65.5
    EXPECT_EQ(years, 65);
    EXPECT_EQ(month, 11);
    // The month returned is the calendar month of retirement, not the months since the birthday:
    // eight months after May gives 1 for January, while the age stays 65.
    RetireAgeFromDates(years, month, D(1960, 5, 10), D(2026, 1, 10));    // 65 and 8 months
    EXPECT_EQ(years, 65);
    EXPECT_EQ(month, 1);
}

TEST(DateRoutines, YearFractions)
{
    // The part of the year still left, with each half-year worth exactly 0.5 whatever its length.
    // On 1 January 2025, 180 of the first half's 181 days remain, plus the whole second half.
    EXPECT_DOUBLE_EQ(YearFractionToYear(2025, D(2025, 1, 1)), 0.5 + 180.0 / 181 * 0.5);
    EXPECT_DOUBLE_EQ(YearFractionToYear(2025, D(2025, 6, 30)), 0.5);
    // The second half has 184 days, of which 183 are left after 1 July.
    EXPECT_DOUBLE_EQ(YearFractionToYear(2025, D(2025, 7, 1)), 183.0 / 184 * 0.5);
    EXPECT_DOUBLE_EQ(YearFractionToYear(2025, D(2025, 12, 31)), 0.0);
    EXPECT_DOUBLE_EQ(YearFractionToYear(2024, D(2024, 12, 31)), 0.0);
    // The leap day makes the first half 182 days long.
    EXPECT_DOUBLE_EQ(YearFractionToYear(2024, D(2024, 1, 1)), 0.5 + 181.0 / 182 * 0.5);
    // Five calendar years plus what is left of 2025. The 5 May of the target date adds nothing to
    // the expected value.
    EXPECT_DOUBLE_EQ(YearFractionUntil(D(2025, 1, 1), D(2030, 5, 5)), 5 + 0.5 + 180.0 / 181 * 0.5);
}

TEST(DateRoutines, MonthEnds)
{
    // The time of day is dropped along with the day of the month.
    EXPECT_EQ(FirstDayOfMonthDate(D(2024, 2, 17) + 0.5), D(2024, 2, 1));
    EXPECT_EQ(FirstDayOfNextMonth(D(2024, 12, 17)), D(2025, 1, 1));
    EXPECT_EQ(LastDayOfMonthDate(D(2024, 2, 1)), D(2024, 2, 29));
    EXPECT_EQ(LastDayOfMonthInt(D(2024, 2, 15)), static_cast<int>(D(2024, 2, 29)));
    EXPECT_EQ(LastDayOfPriorMonth(D(2024, 3, 15)), D(2024, 2, 29));
    EXPECT_EQ(LastDayOfPriorMonth(D(2024, 1, 1)), D(2023, 12, 31));
    // A count of zero or less returns the date untouched, including its time, rather than moving
    // to a month end.
    EXPECT_EQ(LastDayOfPriorMonthN(0, D(2024, 3, 15) + 0.25), D(2024, 3, 15) + 0.25);
    EXPECT_EQ(LastDayOfPriorMonthN(-2, D(2024, 3, 15)), D(2024, 3, 15));
    EXPECT_EQ(LastDayOfPriorMonthN(2, D(2024, 3, 15)), D(2024, 1, 31));
    // Steps back over the year end: 31 January, 31 December, 30 November.
    EXPECT_EQ(LastDayOfPriorMonthN(3, D(2024, 2, 15)), D(2023, 11, 30));
    // The same as applying LastDayOfPriorMonth repeatedly.
    TDateTime d = D(2024, 5, 31);
    // Forty steps reach January 2021, crossing three year ends and both the leap February of 2024
    // and common ones.
    for (int n = 1; n <= 40; ++n)
    {
        d = LastDayOfPriorMonth(d);
        ASSERT_EQ(LastDayOfPriorMonthN(n, D(2024, 5, 31)), d) << n;
    }
}

TEST(DateRoutines, LastDayOfMonthAfter)
{
    // Zero months leaves the date alone and does not move it to the end of its month.
    EXPECT_EQ(LastDayOfMonthAfter(0, D(2024, 3, 15)), D(2024, 3, 15));
    EXPECT_EQ(LastDayOfMonthAfter(11, D(2024, 3, 15)), D(2025, 2, 28));
    // Month 3 + 9 = 12 must stay December of the same year. Likewise 3 + 21 = 24 below is December
    // 2025, not a month zero of 2026.
    EXPECT_EQ(LastDayOfMonthAfter(9, D(2024, 3, 15)), D(2024, 12, 31));
    EXPECT_EQ(LastDayOfMonthAfter(10, D(2024, 3, 15)), D(2025, 1, 31));
    EXPECT_EQ(LastDayOfMonthAfter(21, D(2024, 3, 15)), D(2025, 12, 31));
    EXPECT_EQ(LastDayOfMonthAfter(23, D(2024, 3, 15)), D(2026, 2, 28));
    EXPECT_EQ(LastDayOfMonthAfter(1, D(2024, 1, 31)), D(2024, 2, 29));
    // Negative counts do move back here, whereas LastDayOfPriorMonthN ignores them.
    EXPECT_EQ(LastDayOfMonthAfter(-3, D(2024, 3, 15)), D(2023, 12, 31));
}

TEST(DateRoutines, YearEnds)
{
    EXPECT_EQ(EndOfYearOfDate(D(2024, 2, 17)), D(2024, 12, 31));
    EXPECT_EQ(EndOfYearDate(D(2024, 12, 31)), D(2024, 12, 31));
    EXPECT_EQ(EndOfThisYearDate(), D(YearOf(Date()), 12, 31));
    EXPECT_EQ(EndOfPriorYearDate(D(2024, 1, 1)), D(2023, 12, 31));
    // Only 28 February of a leap year moves; the same day in a common year is already the month
    // end.
    EXPECT_EQ(AdjustFeb28ToLeapDay(D(2024, 2, 28)), D(2024, 2, 29));
    EXPECT_EQ(AdjustFeb28ToLeapDay(D(2023, 2, 28)), D(2023, 2, 28));
    EXPECT_EQ(AdjustFeb28ToLeapDay(D(2024, 2, 27)), D(2024, 2, 27));
}

TEST(DateRoutines, RetireAndEmploymentDates)
{
    // The result is the end of the given month within the year in which the person has that age.
    // Aged 65 from May 2025, December falls in 2025 but March not until 2026. The birth month
    // itself belongs to the earlier year.
    EXPECT_EQ(RetireDateFromAge(65, 12, D(1960, 5, 10)), D(2025, 12, 31));
    EXPECT_EQ(RetireDateFromAge(65, 3, D(1960, 5, 10)), D(2026, 3, 31));
    EXPECT_EQ(RetireDateFromAge(65, 5, D(1960, 5, 10)), D(2025, 5, 31));
    // Age 64 begins in March 2023, so the following February is in 2024 and ends on the 29th.
    EXPECT_EQ(RetireDateFromAge(64, 2, D(1959, 3, 1)), D(2024, 2, 29));
    EXPECT_THROW(RetireDateFromAge(65, 13, D(1960, 5, 10)), EConvertError);

    // Fifteen years after birth, clipped to the month's last day when 29 February does not exist.
    EXPECT_EQ(EarliestEmploymentDate(D(1960, 8, 31)), D(1975, 8, 31));
    EXPECT_EQ(EarliestEmploymentDate(D(1960, 2, 29)), D(1975, 2, 28));

    // The earliest of three dates wins: the one passed in, the 90th birthday and twelve months
    // from today.
    EXPECT_EQ(LatestEmploymentDate(D(1960, 1, 1), D(2000, 1, 1)), D(2000, 1, 1));
    EXPECT_EQ(LatestEmploymentDate(D(1900, 1, 1), D(2100, 1, 1)), D(1990, 1, 1));
    const TDateTime limit = IncMonth(Date(), 12);
    EXPECT_EQ(LatestEmploymentDate(D(1990, 1, 1), D(2200, 1, 1)), limit);
    // Birth years from 1900 to 2100 let either the birthday or today's limit decide, and the limit
    // may never be exceeded.
    for (int y = 1900; y <= 2100; y += 7)
        ASSERT_LE(LatestEmploymentDate(D(y, 6, 15), D(2300, 1, 1)), limit);
}

TEST(DateRoutines, RoutinesOnTodayFollowTheClock)
{
    struct Case
    {
        // May carry a time of day, as in the first case, which must not leak into the results.
        TDateTime Today;
        TDateTime EndOfYear;
        int DaysInYear;
        TDateTime LatestEmployment;   // a year on from today, clipped to the month
    };
    const Case cases[] = {
        {D(2024, 2, 29) + 0.75, D(2024, 12, 31), 366, D(2025, 2, 28)},
        {D(2023, 6, 15), D(2023, 12, 31), 365, D(2024, 6, 15)},
        {D(1999, 12, 31), D(1999, 12, 31), 365, D(2000, 12, 31)},
    };
    for (const Case& c : cases)
    {
        // Sets what the routines take as today, with a separate clock for each pass of the loop.
        TFixedClock clock(c.Today);
        SCOPED_TRACE(DateToStr(c.Today).toStdString());
        EXPECT_EQ(EndOfThisYearDate(), c.EndOfYear);
        EXPECT_EQ(DaysInCurrentYear(), c.DaysInYear);
        // The 90th birthday is in 2080 and the date passed in is 2200, so the limit from the fixed
        // clock decides.
        EXPECT_EQ(LatestEmploymentDate(D(1990, 1, 1), D(2200, 1, 1)), c.LatestEmployment);
        // An earlier date or the 90th birthday still wins over today's limit.
        EXPECT_EQ(LatestEmploymentDate(D(1990, 1, 1), D(1995, 3, 3)), D(1995, 3, 3));
        EXPECT_EQ(LatestEmploymentDate(D(1900, 1, 1), D(2200, 1, 1)), D(1990, 1, 1));
    }
}

TEST(DateRoutines, IncDateByYears)
{
    // 1 January 2022 + round(182.5) days; the half rounds to the even 182.
    EXPECT_EQ(IncDateByYears(D(2021, 1, 1), 1.5), D(2022, 7, 2));
    // Whole years move the date by calendar, with no day count involved.
    EXPECT_EQ(IncDateByYears(D(2021, 1, 1), 2.0), D(2023, 1, 1));
    EXPECT_EQ(IncDateByYears(D(2024, 2, 29), 1.0), D(2025, 2, 28));
    EXPECT_EQ(IncDateByYears(D(2021, 1, 1), 0.25), D(2021, 4, 2));          // + round(91.25)
    // Past the end of the year: 31 December + trunc(365 x (0.5 - 30/365)).
    EXPECT_EQ(IncDateByYears(D(2021, 12, 1), 0.5), D(2022, 6, 1));
    // Backwards within the year, and past its start.
    EXPECT_EQ(IncDateByYears(D(2022, 7, 1), -0.25), D(2022, 4, 1));
    // The whole year goes first, to 1 July 2021, then round(91.25) = 91 days back to 1 April.
    EXPECT_EQ(IncDateByYears(D(2022, 7, 1), -1.25), D(2021, 4, 1));
    // 1 March is day 60, so 60 days lead back to 31 December 2021 and 91.25 - 60 leaves 31 more.
    EXPECT_EQ(IncDateByYears(D(2022, 3, 1), -0.25), D(2021, 11, 30));       // 31 Dec 2021 - 31
    EXPECT_EQ(IncDateByYears(D(2022, 3, 1), -1.0), D(2021, 3, 1));
}

TEST(DateRoutines, TestsAndCounts)
{
    EXPECT_TRUE(IsLeapYearOfDate(D(2000, 7, 1)));
    // A century year is a leap year only when divisible by 400.
    EXPECT_FALSE(IsLeapYearOfDate(D(1900, 7, 1)));
    EXPECT_TRUE(IsLastDayOfMonth(D(2024, 2, 29)));
    EXPECT_FALSE(IsLastDayOfMonth(D(2024, 2, 28)));
    EXPECT_TRUE(IsLastDayOfMonth(D(2023, 12, 31) + 0.5));
    // Both limits belong to the range; one day beyond either is rejected.
    EXPECT_TRUE(DateInValidRange(D(2007, 1, 1)));
    EXPECT_FALSE(DateInValidRange(D(2007, 1, 2)));
    EXPECT_TRUE(DateInValidRange(D(1920, 1, 1)));
    EXPECT_FALSE(DateInValidRange(D(1919, 12, 31)));
    EXPECT_EQ(DaysInYearOf(D(2024, 5, 5)), 366);
    EXPECT_EQ(DaysInYearOf(D(2023, 5, 5)), 365);
    EXPECT_EQ(DaysInCurrentYear(), DaysInAYear(YearOf(Date())));
    EXPECT_DOUBLE_EQ(MonthFractionFactor(1, 2, 6, 100), 0.0);
    EXPECT_DOUBLE_EQ(MonthFractionFactor(1, 2, 3, 100), 75.0);
    EXPECT_DOUBLE_EQ(MonthFractionFactor(1, 4, 9, 100), 50.0);
    // A second argument of zero raises an error instead of giving a number.
    EXPECT_THROW(MonthFractionFactor(1, 0, 9, 100), ERangeError);
}

TEST(DateRoutines, YearsMonthsDescription)
{
    // The flags select, in order, the short form, months with one decimal, and whether a zero year
    // count is written.
    EXPECT_EQ(YearsMonthsDescription(false, false, true, 1.5), QStringLiteral("1 Year, 6 Months"));
    // Months given as twelfths of a year are whole months.
    EXPECT_EQ(YearsMonthsDescription(false, false, true, 55 + 2 / 12.0), QStringLiteral("55 Years, 2 Months"));
    // Twelfths have no exact binary form, so merely cutting off the fraction could turn 2 months
    // into 1.
    EXPECT_EQ(YearsMonthsDescription(true, false, true, 56 + 2 / 12.0), QStringLiteral("56y 2m"));
    EXPECT_EQ(YearsMonthsDescription(true, false, true, 1.5), QStringLiteral("1y 6m"));
    // 0.99 x 12 = 11.88, shown as 11.9.
    EXPECT_EQ(YearsMonthsDescription(false, true, true, 2.99), QStringLiteral("2 Years,  11.9 Month"));
    EXPECT_EQ(YearsMonthsDescription(true, true, true, 2.99), QStringLiteral("2y, 11.9m"));
    // 0.999 x 12 = 11.988 rounds to 12.0, which must carry into the years rather than appear as 12
    // months.
    EXPECT_EQ(YearsMonthsDescription(false, true, true, 2.999), QStringLiteral("3 Years"));
    // With the year part left out, the separator before the months stays: a comma and space here,
    // a single space in the short form.
    EXPECT_EQ(YearsMonthsDescription(false, false, false, 5.0 / 12 + 0.0001), QStringLiteral(", 5 Months"));
    EXPECT_EQ(YearsMonthsDescription(true, false, false, 5.0 / 12 + 0.0001), QStringLiteral(" 5m"));
    EXPECT_EQ(YearsMonthsDescription(false, false, true, 0), QStringLiteral("0 Year"));
    EXPECT_EQ(YearsMonthsDescription(false, false, false, 0), QString());
    EXPECT_EQ(YearsMonthsDescription(false, false, true, 1), QStringLiteral("1 Year"));
    EXPECT_EQ(YearsMonthsDescription(true, false, true, 3), QStringLiteral("3y"));
    EXPECT_EQ(YearsMonthsDescription(false, false, true, 2 + 1.0 / 12), QStringLiteral("2 Years, 1 Month"));
}

TEST(DateRoutines, YearsMonthsText)
{
    // 29 = 2 x 12 + 5. A part that is zero is omitted, so 24 has no months and 0 gives an empty
    // text.
    EXPECT_EQ(YearsMonthsText(29), QStringLiteral("2 Years 5 Months"));
    EXPECT_EQ(YearsMonthsText(12), QStringLiteral("1 Year"));
    EXPECT_EQ(YearsMonthsText(1), QStringLiteral("1 Month"));
    EXPECT_EQ(YearsMonthsText(13), QStringLiteral("1 Year 1 Month"));
    EXPECT_EQ(YearsMonthsText(24), QStringLiteral("2 Years"));
    EXPECT_EQ(YearsMonthsText(0), QString());
}

TEST(DateRoutines, FormatElapsedTime)
{
    // Seconds in: 3725 = 3600 + 2 x 60 + 5. Minutes are padded to two digits only when hours
    // precede them.
    EXPECT_EQ(FormatElapsedTime(3725), QStringLiteral("1:02:05"));
    EXPECT_EQ(FormatElapsedTime(125), QStringLiteral("2:05"));
    EXPECT_EQ(FormatElapsedTime(59), QStringLiteral("0:59"));
    EXPECT_EQ(FormatElapsedTime(4200), QStringLiteral("1:10:00"));
    // Hours are not folded into days and take a thousands separator; the remaining 61 seconds give
    // 01:01.
    EXPECT_EQ(FormatElapsedTime(1234 * 3600 + 61), QStringLiteral("1,234:01:01"));
}
