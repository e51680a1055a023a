/*
 * Date arithmetic on TDateTime values: counts between two dates, dates derived from a date, range
 * and calendar tests, and texts for durations. Most routines split a date into year, month and
 * day, work on those integers, and build the result with EncodeDate or day offsets. The inclusive
 * counts move the end one day on and reuse the exclusive ones, and month ends are found as the day
 * before a month's first day. No routine changes shared state, but those that call Date() depend
 * on the current day.
 */
#include "core/DateRoutines.h"

#include "core/types/Currency.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- tables

const int DaysBeforeMonth[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

const int DaysInYearTable[2] = {365, 366};

namespace {

struct YMD
{
    int Y, M, D;
};

YMD Decode(TDateTime aDate)
{
    YMD r;
    DecodeDate(aDate, r.Y, r.M, r.D);
    return r;
}

// Day 1 of month aMonth of year aYear, aMonth any integer (0 is December of
// the year before, 13 January of the year after).
TDateTime FirstOfMonth(int aYear, long long aMonth)
{
    // Months are counted from January of year 0, so year and month roll over together: month 0 of
    // 2024 gives 24287, which is year 2023, month 12.
    long long total = static_cast<long long>(aYear) * 12 + (aMonth - 1);
    // Negative totals are divided rounding down, which keeps m within 1 to 12: -1 gives year -1,
    // month 12.
    long long y = total >= 0 ? total / 12 : -((-total + 11) / 12);
    long long m = total - y * 12 + 1;
    return EncodeDate(static_cast<int>(y), static_cast<int>(m), 1);
}

// The 30/360 day of a date: 31 becomes 30; 28 February of a common year
// and 29 February become 30.
int Day360(const YMD& a)
{
    if (a.D == 31)
        return 30;
    // 28 February of a leap year stays 28, since it is not the month's last day.
    if (a.M == 2 && (a.D == 29 || (a.D == 28 && !IsLeapYear(a.Y))))
        return 30;
    return a.D;
}

double Frac(double aValue) { return aValue - std::trunc(aValue); }

}  // namespace

// ------------------------------------------------ counting between dates

double Years360Between(TDateTime aDate1, TDateTime aDate2)
{
    // The dates are put in order first, so the result is never negative and does not show which
    // date came first.
    YMD s = Decode(std::min(aDate1, aDate2));
    YMD e = Decode(std::max(aDate1, aDate2));
    // The same month and day must give whole years exactly. From 28 February 2023 to 28 February
    // 2024 the day rule below would count 30 against 28 and give 358/360.
    if (s.M == e.M && s.D == e.D)
        return e.Y - s.Y;
    long long ve = static_cast<long long>(e.Y) * 360 + e.M * 30 + Day360(e);
    long long vs = static_cast<long long>(s.Y) * 360 + s.M * 30 + Day360(s);
    return static_cast<double>(ve - vs) / 360.0;
}

double YOSYears360Between(TDateTime aStart, TDateTime aEnd)
{
    // The end day itself counts: 1 January to 31 December 2020 is measured to 1 January 2021 and
    // gives exactly 1.
    return Years360Between(aStart, aEnd + 1);
}

int WholeYearsBetween(TDateTime aStart, TDateTime aEnd)
{
    YMD s = Decode(aStart);
    YMD e = Decode(aEnd);
    int n = e.Y - s.Y;
    // The last year counts only once its month and day are reached: from 29 February 2000, 28
    // February 2001 gives 0 and 1 March 2001 gives 1.
    if (e.M < s.M || (e.M == s.M && e.D < s.D))
        --n;
    return n;
}

int WholeYearsBetweenInclusive(TDateTime aStart, TDateTime aEnd)
{
    return WholeYearsBetween(aStart, aEnd + 1);
}

int CountMonthsBetweenDates(TDateTime aStart, TDateTime aEnd)
{
    YMD s = Decode(aStart);
    YMD e = Decode(aEnd);
    // Days are ignored, so 31 January to 1 February counts as one month. The result is negative
    // when aEnd lies in an earlier month.
    return 12 * (e.Y - s.Y) + e.M - s.M;
}

int CalendarMonthsBetween(TDateTime aStart, TDateTime aEnd)
{
    return CountMonthsBetweenDates(aStart, aEnd);
}

// Holds the part of the count that depends only on the start, so one start can be used with
// several ends in AnniversariesTo.
TAnniversaryStart AnniversariesFrom(int aMonth, int aDay, TDateTime aStart)
{
    const YMD s = Decode(aStart);
    return {aMonth, aDay, s.Y, aMonth < s.M || (aMonth == s.M && aDay < s.D)};
}

// Both ends are inclusive. For 1 July from 1 July 2020 to 30 June 2023, n is 3, the start's own
// year makes it 4, and the unreached July of 2023 brings it back to 3.
int AnniversariesTo(const TAnniversaryStart& aStart, TDateTime aEnd)
{
    const YMD e = Decode(aEnd);
    const int n = e.Y - aStart.Year;
    // The anniversary in the start's year counts unless it falls before the start.
    int result = aStart.BeforeStart ? n : n + 1;
    // The anniversary in aEnd's year does not count when it falls after aEnd.
    if (e.M < aStart.Month || (e.M == aStart.Month && e.D < aStart.Day))
        --result;
    return result;
}

int CountDayOfYearBetween(int aMonth, int aDay, TDateTime aStart, TDateTime aEnd)
{
    return AnniversariesTo(AnniversariesFrom(aMonth, aDay, aStart), aEnd);
}

// aMonth receives a calendar month, not a number of months. Birth on 1 October 1960 and retirement
// on 1 January 2026 give 65.25 years, so aYears is 65 and aMonth is 10 + 3 - 12 = 1.
void RetireAgeFromDates(int& aYears, int& aMonth, TDateTime aBirth, TDateTime aRetire)
{
    double years = Years360Between(aBirth, aRetire);
    aYears = static_cast<int>(std::trunc(years));
    aMonth = MonthOf(aBirth) + static_cast<int>(RoundHalfEven(static_cast<long double>(Frac(years)) * 12));
    // The sum is at most 12 + 12, so one subtraction is enough.
    if (aMonth > 12)
        aMonth -= 12;
}

// Years from aDate to the end of aYear. Each half of the year weighs 0.5 whatever its number of
// days: for aYear 2030, 30 June 2023 gives 7.5 and 31 December 2023 gives 7.
double YearFractionToYear(int aYear, TDateTime aDate)
{
    YMD a = Decode(aDate);
    double d = DayOfTheYear(aDate);
    double h = IsLeapYear(a.Y) ? 182 : 181;   // January to June
    double f;
    if (a.M <= 6)
        f = (h - d) / h * 0.5 + 0.5;
    else
        f = (184 - (d - h)) / 184 * 0.5;      // 184: July to December
    return aYear - a.Y + f;
}

double YearFractionUntil(TDateTime aFrom, TDateTime aTo)
{
    // Only the year of aTo matters; the count runs to the end of that year.
    return YearFractionToYear(YearOf(aTo), aFrom);
}

// ------------------------------------------------- dates built from a date

TDateTime FirstDayOfMonthDate(TDateTime aDate)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    return EncodeDate(y, m, 1);
}

TDateTime FirstDayOfNextMonth(TDateTime aDate)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    return m == 12 ? EncodeDate(y + 1, 1, 1) : EncodeDate(y, m + 1, 1);
}

TDateTime LastDayOfMonthDate(TDateTime aDate) { return FirstDayOfNextMonth(aDate) - 1; }

// This is the whole date as a day number, not a day of the month from 28 to 31.
int LastDayOfMonthInt(TDateTime aDate) { return static_cast<int>(LastDayOfMonthDate(aDate)); }

TDateTime LastDayOfPriorMonth(TDateTime aDate) { return FirstDayOfMonthDate(aDate) - 1; }

TDateTime LastDayOfPriorMonthN(int aCount, TDateTime aDate)
{
    if (aCount <= 0)
        return aDate;
    // aCount applications of LastDayOfPriorMonth end on the last day of the
    // month aCount months before aDate's month.
    YMD a = Decode(aDate);
    // For 15 March 2024 and a count of 2, this is 1 February less a day, 31 January. The wide type
    // keeps the month sum from overflowing.
    return FirstOfMonth(a.Y, static_cast<long long>(a.M) - aCount + 1) - 1;
}

TDateTime LastDayOfMonthAfter(int aMonths, TDateTime aDate)
{
    // Zero months returns the date itself, not its month's end; negative values go back.
    if (aMonths == 0)
        return aDate;
    // Day 1 of month t + 1 less one day, t = m + aMonths; for t >= 12 this is
    // y + t div 12, month t mod 12 + 1.
    YMD a = Decode(aDate);
    return FirstOfMonth(a.Y, static_cast<long long>(a.M) + aMonths + 1) - 1;
}

TDateTime EndOfYearOfDate(TDateTime aDate) { return EncodeDate(YearOf(aDate), 12, 31); }

TDateTime EndOfYearDate(TDateTime aDate) { return EndOfYearOfDate(aDate); }

TDateTime EndOfThisYearDate() { return EndOfYearOfDate(Date()); }

TDateTime EndOfPriorYearDate(TDateTime aDate) { return EncodeDate(YearOf(aDate) - 1, 12, 31); }

TDateTime AdjustFeb28ToLeapDay(TDateTime aDate)
{
    YMD a = Decode(aDate);
    if (a.M == 2 && a.D == 28 && IsLeapYear(a.Y))
        return aDate + 1;
    return aDate;
}

// Takes the age and calendar month in the form RetireAgeFromDates gives. A month before the birth
// month belongs to the following year: October 1960, 65 and month 1 give 31 January 2026.
TDateTime RetireDateFromAge(int aYears, int aMonth, TDateTime aBirth)
{
    YMD b = Decode(aBirth);
    int year = b.Y + aYears;
    if (aMonth < b.M)
        ++year;
    return LastDayOfMonthDate(EncodeDate(year, aMonth, 1));
}

TDateTime EarliestEmploymentDate(TDateTime aBirth) { return IncMonth(aBirth, 180); }

TDateTime LatestEmploymentDate(TDateTime aBirth, TDateTime aDate)
{
    // The earliest of aDate, 90 years after birth and one year from today, so the result can
    // change with the current day.
    return std::min({aDate, IncMonth(aBirth, 1080), IncMonth(Date(), 12)});
}

// Whole years are added as calendar months; the remaining fraction becomes days, measured with the
// length of the year those days fall in.
TDateTime IncDateByYears(TDateTime aDate, double aYears)
{
    double whole = std::trunc(aYears);
    TDateTime r = IncMonth(aDate, static_cast<int>(whole) * 12);
    double f = aYears - whole;
    if (f == 0)
        return r;
    YMD a = Decode(r);
    double l = DaysInAYear(a.Y);
    double d = DayOfYearFromTable(a.M, a.D, IsLeapYear(a.Y));
    if (f > 0)
    {
        double k = l - d;            // days left in the year
        double ratio = k / l;
        if (f <= ratio)
            return r + RoundHalfEven(static_cast<long double>(l) * f);
        double next = DaysInAYear(a.Y + 1);
        // The fraction passes 31 December, so the rest is taken from the next year's length: 1
        // July 2023 plus 0.75 uses 183 days to the year's end, then 90 days of 2024, giving 30
        // March.
        return r + k + std::trunc(next * (f - ratio));
    }
    double g = -f;
    double ratio = d / l;
    if (g <= ratio)
        return r - RoundHalfEven(static_cast<long double>(l) * g);
    double prior = DaysInAYear(a.Y - 1);
    // Going back works from the prior 31 December: 1 July 2023 less 0.75 leaves 91.75 days,
    // rounded to 92, and gives 30 September 2022.
    return EncodeDate(a.Y - 1, 12, 31) - RoundHalfEven(static_cast<long double>(prior) * (g - ratio));
}

// ------------------------------------------------------- tests and counts

bool IsLeapYearOfDate(TDateTime aDate) { return IsLeapYear(YearOf(aDate)); }

bool IsLastDayOfMonth(TDateTime aDate) { return DayOf(aDate + 1) == 1; }

bool DateInValidRange(TDateTime aDate)
{
    // The time of day is dropped so that any moment on the last valid day still passes.
    TDateTime d = DateOf(aDate);
    return MinValidDate <= d && d <= MaxValidDate;
}

int DaysInYearOf(TDateTime aDate) { return DaysInYearTable[IsLeapYearOfDate(aDate) ? 1 : 0]; }

int DaysInCurrentYear() { return DaysInYearOf(Date()); }

int DayOfYearFromTable(int aMonth, int aDay, bool aLeap)
{
    // Guards the table index; aDay is added unchecked.
    if (aMonth < 1 || aMonth > 12)
        throw ERangeError(QStringLiteral("Month %1 is out of range").arg(aMonth));
    return DaysBeforeMonth[aLeap ? 1 : 0][aMonth - 1] + aDay;
}

double MonthFractionFactor(int aNum, int aDen, int aMonth, double aValue)
{
    if (aDen == 0)
        throw ERangeError(QStringLiteral("Division by zero"));
    double m = aMonth / 12.0;
    double f = static_cast<double>(aNum) / aDen;
    // The share of a year from the point aNum/aDen to the end of aMonth, wrapping past the year's
    // end. With 1/4 and a value of 100, month 6 gives 25 and month 1 gives about 83.3.
    return m >= f ? aValue * (m - f) : aValue * (m + 1 - f);
}

// ----------------------------------------------------------------- texts

QString YearsMonthsDescription(bool aShort, bool aTenths, bool aAlwaysYears, double aYears)
{
    const QString yearWord = aShort ? QStringLiteral("y") : QStringLiteral(" Year");
    const QString monthWord = aShort ? QStringLiteral("m") : QStringLiteral(" Month");

    long long y = static_cast<long long>(std::trunc(aYears));
    // Whole months given as fractions of a year (55 2/12) must not lose a
    // month to binary rounding: months are kept to a millionth first.
    double months = std::round((aYears - static_cast<double>(y)) * 12 * 1e6) / 1e6;
    long long t = aTenths ? RoundHalfEven(static_cast<long double>(Frac(months)) * 10) : 0;
    long long m = static_cast<long long>(std::trunc(months));
    // Tenths are carried before months, because one carry can cause the other: 55 years and 11.97
    // months becomes 12.0 months, then 56 years.
    if (t == 10)
    {
        ++m;
        t = 0;
    }
    if (m == 12)
    {
        ++y;
        m = 0;
    }

    QString text;
    if (y > 0 || aAlwaysYears)
    {
        text = QString::number(y) + yearWord;
        if (y > 1 && !aShort)
            text += QLatin1Char('s');
    }
    if (m > 0 || t > 0)
    {
        if (t > 0)
        {
            text = (aShort ? QStringLiteral("%1, %2.%3%4") : QStringLiteral("%1,  %2.%3%4"))
                       .arg(text, QString::number(m), QString::number(t), monthWord);
        }
        else
        {
            text = (aShort ? QStringLiteral("%1 %2%3") : QStringLiteral("%1, %2%3"))
                       .arg(text, QString::number(m), monthWord);
            if (m > 1 && !aShort)
                text += QLatin1Char('s');
        }
    }
    return text;
}

QString YearsMonthsText(int aMonths)
{
    int years = aMonths / 12;
    int months = aMonths % 12;
    QString text;
    if (years >= 1)
    {
        text = QStringLiteral("%1 Year").arg(years);
        if (years != 1)
            text += QLatin1Char('s');
    }
    if (months > 0)
    {
        // Trimming removes the leading space when there are no years: 14 gives "1 Year 2 Months",
        // 11 gives "11 Months", and 0 gives an empty text.
        text = (text + QLatin1Char(' ') + QString::number(months) + QStringLiteral(" Month")).trimmed();
        if (months > 1)
            text += QLatin1Char('s');
    }
    return text;
}

QString FormatElapsedTime(int aSeconds)
{
    int hours = aSeconds / 3600;
    int rest = aSeconds % 3600;
    QString text;
    if (hours >= 1)
    {
        text = FormatNumberText(hours, 0) + QLatin1Char(':');
        // Minutes are padded only after an hours part: 65 seconds gives "1:05", 3665 gives
        // "1:01:05".
        if (rest / 60 < 10)
            text += QLatin1Char('0');
    }
    text += QString::number(rest / 60) + QLatin1Char(':') +
            QStringLiteral("%1").arg(rest % 60, 2, 10, QLatin1Char('0'));
    return text;
}
