#pragma once
// How the whole system counts dates: 30/360 years, whole years and months
// by calendar fields, first- and last-of-month arithmetic, fractional-year
// steps and year/month texts. Every routine works on the calendar fields
// (year, month, day) of its dates; the time of day is ignored unless a
// routine says otherwise. "round" below is round-half-to-even.
#include "core/types/DateTime.h"

#include <QString>
#include <array>

// ---------------------------------------------------------------- tables

// Cumulative days before each month: [0] common year, [1] leap year;
// the second index is the month less one (January = 0).
extern const int DaysBeforeMonth[2][12];
// 365 (common, [0]) and 366 (leap, [1]).
extern const int DaysInYearTable[2];

// The accepted range of dates of birth: 1 January 1920 .. 1 January 2007.
inline constexpr TDateTime MinValidDate = 7306.0;    // EncodeDate(1920, 1, 1)
inline constexpr TDateTime MaxValidDate = 39083.0;   // EncodeDate(2007, 1, 1)

// ------------------------------------------------------ kept date parts

// The year and month of aDate as DecodeDate gives them, for routines that
// decode the month ends of a projection again on every projection: a
// thread keeps the parts of the dates it decoded, one slot for each four
// weeks of days (month ends, at least 28 days apart, take a slot each over
// some forty years); a slot answers only for the very date it holds.
inline void KeptYearAndMonth(TDateTime aDate, Word& aYear, Word& aMonth)
{
    struct TParts
    {
        TDateTime Date = -1;
        Word Year = 0;
        Word Month = 0;
    };
    constexpr int Slots = 512;
    // Days from 1899-12-30 up to the year 9999.
    constexpr TDateTime Latest = 2958465;
    thread_local std::array<TParts, Slots> kept;
    Word day = 0;
    if (!(aDate >= 0 && aDate <= Latest))
    {
        DecodeDate(aDate, aYear, aMonth, day);
        return;
    }
    // Unsigned: the date is not negative here, and the slot is then a
    // multiplication and a mask.
    TParts& slot = kept[static_cast<unsigned>(aDate) / 28u % static_cast<unsigned>(Slots)];
    if (slot.Date != aDate)
    {
        Word year = 0;
        Word month = 0;
        DecodeDate(aDate, year, month, day);
        slot = {aDate, year, month};
    }
    aYear = slot.Year;
    aMonth = slot.Month;
}

// ------------------------------------------------ counting between dates

// Years on a 30/360 basis, independent of the order of the two dates.
double Years360Between(TDateTime aDate1, TDateTime aDate2);
// Years360Between(aStart, aEnd + 1 day): service years counting the end day.
double YOSYears360Between(TDateTime aStart, TDateTime aEnd);
// year(aEnd) - year(aStart), less 1 when aEnd's month/day is before aStart's.
int WholeYearsBetween(TDateTime aStart, TDateTime aEnd);
// WholeYearsBetween(aStart, aEnd + 1 day).
int WholeYearsBetweenInclusive(TDateTime aStart, TDateTime aEnd);
// 12 x (year difference) + month difference; days ignored.
int CountMonthsBetweenDates(TDateTime aStart, TDateTime aEnd);
// The same count (used by the Social Security code).
int CalendarMonthsBetween(TDateTime aStart, TDateTime aEnd);
// How many anniversaries aMonth/aDay fall within aStart..aEnd, both included.
int CountDayOfYearBetween(int aMonth, int aDay, TDateTime aStart, TDateTime aEnd);
// The same count in two halves, for a caller that counts from one start to
// many ends: what the start gives (AnniversariesFrom), then the count to an
// end (AnniversariesTo). CountDayOfYearBetween is the two in turn.
struct TAnniversaryStart
{
    int Month = 0;
    int Day = 0;
    int Year = 0;
    // Whether the anniversary in the start's year falls before the start.
    bool BeforeStart = false;
};
TAnniversaryStart AnniversariesFrom(int aMonth, int aDay, TDateTime aStart);
int AnniversariesTo(const TAnniversaryStart& aStart, TDateTime aEnd);
// aYears := whole part of Years360Between(aBirth, aRetire);
// aMonth := month(aBirth) + round(fraction x 12), less 12 when above 12.
void RetireAgeFromDates(int& aYears, int& aMonth, TDateTime aBirth, TDateTime aRetire);
// aYear - year(aDate) + the part of aDate's year still ahead, counted in
// half years.
double YearFractionToYear(int aYear, TDateTime aDate);
// YearFractionToYear(year(aTo), aFrom).
double YearFractionUntil(TDateTime aFrom, TDateTime aTo);

// ------------------------------------------------- dates built from a date

TDateTime FirstDayOfMonthDate(TDateTime aDate);
// December rolls into January of the next year.
TDateTime FirstDayOfNextMonth(TDateTime aDate);
TDateTime LastDayOfMonthDate(TDateTime aDate);
// LastDayOfMonthDate as a whole day number.
int LastDayOfMonthInt(TDateTime aDate);
// Day 1 of aDate's month less one day.
TDateTime LastDayOfPriorMonth(TDateTime aDate);
// LastDayOfPriorMonth applied aCount times (aCount <= 0: aDate unchanged).
TDateTime LastDayOfPriorMonthN(int aCount, TDateTime aDate);
// aMonths = 0: aDate unchanged; else the last day of the month aMonths
// months after aDate's month (a negative count goes back).
TDateTime LastDayOfMonthAfter(int aMonths, TDateTime aDate);
// 31 December of aDate's year (two routines, same result).
TDateTime EndOfYearOfDate(TDateTime aDate);
TDateTime EndOfYearDate(TDateTime aDate);
// 31 December of the current year.
TDateTime EndOfThisYearDate();
// 31 December of the year before aDate's year.
TDateTime EndOfPriorYearDate(TDateTime aDate);
// 29 February when aDate is 28 February of a leap year, else aDate.
TDateTime AdjustFeb28ToLeapDay(TDateTime aDate);
// The last day of month aMonth in year(aBirth) + aYears, one year later when
// aMonth is before aBirth's month. Raises EConvertError for a month outside
// 1..12.
TDateTime RetireDateFromAge(int aYears, int aMonth, TDateTime aBirth);
// aBirth + 180 months (IncMonth: the day kept, clipped to the month).
TDateTime EarliestEmploymentDate(TDateTime aBirth);
// The earliest of aDate, aBirth + 1080 months and today + 12 months.
TDateTime LatestEmploymentDate(TDateTime aBirth, TDateTime aDate);
// aDate moved by a fractional number of years: whole years by IncMonth,
// then the fraction as days of the year it falls in (rounded half to even
// within the year, truncated past its end).
TDateTime IncDateByYears(TDateTime aDate, double aYears);

// ------------------------------------------------------- tests and counts

bool IsLeapYearOfDate(TDateTime aDate);
// The day after aDate is the first of a month.
bool IsLastDayOfMonth(TDateTime aDate);
// MinValidDate <= aDate <= MaxValidDate (the date part of aDate).
bool DateInValidRange(TDateTime aDate);
// 366 for a leap year, else 365.
int DaysInYearOf(TDateTime aDate);
int DaysInCurrentYear();
// DaysBeforeMonth[aLeap][aMonth] + aDay; aMonth 1..12, otherwise ERangeError.
int DayOfYearFromTable(int aMonth, int aDay, bool aLeap);
// m = aMonth / 12, f = aNum / aDen: aValue x (m - f) when m >= f, else
// aValue x (m + 1 - f). aDen = 0 raises ERangeError.
double MonthFractionFactor(int aNum, int aDen, int aMonth, double aValue);

// ----------------------------------------------------------------- texts

// "1 Year, 6 Months", "1y 6m", "2 Years,  11.9 Month", ", 5 Months".
QString YearsMonthsDescription(bool aShort, bool aTenths, bool aAlwaysYears, double aYears);
// "2 Years 5 Months", "1 Year", "1 Month".
QString YearsMonthsText(int aMonths);
// "1:02:05", "2:05", "0:59".
QString FormatElapsedTime(int aSeconds);
