#include "core/types/DateTime.h"
#include "core/types/Exception.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

QString ShortDateFormat = QStringLiteral("M/d/yyyy");

bool IsLeapYear(int aYear)
{
    return (aYear % 4 == 0) && ((aYear % 100 != 0) || (aYear % 400 == 0));
}

int DaysInAMonth(int aYear, int aMonth)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (aMonth < 1 || aMonth > 12)
        return 0;
    return (aMonth == 2 && IsLeapYear(aYear)) ? 29 : days[aMonth - 1];
}

int DaysInAYear(int aYear)
{
    return IsLeapYear(aYear) ? 366 : 365;
}

bool TryEncodeDate(int aYear, int aMonth, int aDay, TDateTime& aResult)
{
    if (aYear < 1 || aYear > 9999 || aMonth < 1 || aMonth > 12 || aDay < 1 || aDay > DaysInAMonth(aYear, aMonth))
        return false;
    long long days = aDay;
    for (int m = 1; m < aMonth; ++m)
        days += DaysInAMonth(aYear, m);
    long long y = aYear - 1;
    days += y * 365 + y / 4 - y / 100 + y / 400;
    aResult = static_cast<double>(days - DateDelta);
    return true;
}

TDateTime EncodeDate(int aYear, int aMonth, int aDay)
{
    TDateTime r;
    if (!TryEncodeDate(aYear, aMonth, aDay, r))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return r;
}

TDateTime EncodeTime(int aHour, int aMin, int aSec, int aMSec)
{
    if (aHour < 0 || aHour > 23 || aMin < 0 || aMin > 59 || aSec < 0 || aSec > 59 || aMSec < 0 || aMSec > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return (aHour * 3600000.0 + aMin * 60000.0 + aSec * 1000.0 + aMSec) / 86400000.0;
}

namespace {

// Civil-from-days on the proleptic Gregorian calendar for any day t >= 1
// (days since 1/1/0001 as day 1), by divisions.
void DecodeDays(long long t, int& aYear, int& aMonth, int& aDay)
{
    long long n = t - 1;
    long long y400 = n / 146097;
    n %= 146097;
    long long y100 = n / 36524;
    if (y100 == 4)
        y100 = 3;
    n -= y100 * 36524;
    long long y4 = n / 1461;
    n %= 1461;
    long long y1 = n / 365;
    if (y1 == 4)
        y1 = 3;
    n -= y1 * 365;
    int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    // The days before each month: a month has at most 31 days, so n / 32
    // is the month's index or the one before it.
    static constexpr int DaysBefore[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                              {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
    const int* before = DaysBefore[IsLeapYear(year) ? 1 : 0];
    int month = static_cast<int>(n / 32) + 1;
    if (n >= before[month])
        ++month;
    n -= before[month - 1];
    aYear = year;
    aMonth = month;
    aDay = static_cast<int>(n) + 1;
}

// Up to here the days fit the 32-bit steps below.
constexpr long long FastDecodeLimit = 1'000'000'000;

}   // namespace

void DecodeDate(TDateTime aDate, int& aYear, int& aMonth, int& aDay)
{
    long long t = static_cast<long long>(std::trunc(aDate)) + DateDelta;   // days since 1/1/0001 (day 1)
    if (t <= 0)
    {
        aYear = aMonth = aDay = 0;
        return;
    }
    if (t > FastDecodeLimit)
    {
        DecodeDays(t, aYear, aMonth, aDay);
        return;
    }
    // Every projection step decodes dates, so the usual ones take no
    // division by a variable: years that start on 1 March (February last,
    // its leap day at the end), centuries and years and then month and day
    // by multiplications and shifts (Neri and Schneider's Euclidean affine
    // functions), the whole calendar checked against QDate in the tests.
    const std::uint32_t n = static_cast<std::uint32_t>(t + 305);   // days since 1 March of year 0
    const std::uint32_t n1 = 4 * n + 3;
    const std::uint32_t century = n1 / 146097;
    const std::uint32_t n2 = (n1 % 146097) | 3;
    const std::uint64_t p2 = std::uint64_t{2939745} * n2;
    const std::uint32_t yearOfCentury = static_cast<std::uint32_t>(p2 >> 32);
    const std::uint32_t dayOfYear = static_cast<std::uint32_t>(p2) / 2939745 / 4;
    const std::uint32_t n3 = 2141 * dayOfYear + 197913;
    const bool janFeb = dayOfYear >= 306;
    const std::uint32_t month = n3 >> 16;
    aYear = static_cast<int>(100 * century + yearOfCentury + (janFeb ? 1 : 0));
    aMonth = static_cast<int>(janFeb ? month - 12 : month);
    aDay = static_cast<int>((n3 & 0xffff) / 2141 + 1);
}

void DecodeDate(TDateTime aDate, Word& aYear, Word& aMonth, Word& aDay)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    aYear = static_cast<Word>(y);
    aMonth = static_cast<Word>(m);
    aDay = static_cast<Word>(d);
}

void DecodeTime(TDateTime aTime, Word& aHour, Word& aMin, Word& aSec, Word& aMSec)
{
    double frac = std::fabs(aTime - std::trunc(aTime));
    long long ms = std::llround(frac * 86400000.0);
    if (ms >= 86400000)
        ms = 86399999;
    aHour = static_cast<Word>(ms / 3600000);
    ms %= 3600000;
    aMin = static_cast<Word>(ms / 60000);
    ms %= 60000;
    aSec = static_cast<Word>(ms / 1000);
    aMSec = static_cast<Word>(ms % 1000);
}

int YearOf(TDateTime aDate)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    return y;
}
int MonthOf(TDateTime aDate)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    return m;
}
int DayOf(TDateTime aDate)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    return d;
}

int DayOfTheYear(TDateTime aDate)
{
    return static_cast<int>(std::trunc(aDate) - EncodeDate(YearOf(aDate), 1, 1)) + 1;
}

TDateTime DateOf(TDateTime aDateTime)
{
    return std::trunc(aDateTime);
}
TDateTime TimeOf(TDateTime aDateTime)
{
    return std::fabs(aDateTime - std::trunc(aDateTime));
}

TDateTime IncMonth(TDateTime aDate, int aMonths)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    long long total = static_cast<long long>(y) * 12 + (m - 1) + aMonths;
    int ny = static_cast<int>(total / 12);
    int nm = static_cast<int>(total % 12) + 1;
    if (d > DaysInAMonth(ny, nm))
        d = DaysInAMonth(ny, nm);
    return EncodeDate(ny, nm, d) + TimeOf(aDate);
}

TDateTime IncYear(TDateTime aDate, int aYears)
{
    return IncMonth(aDate, aYears * 12);
}
TDateTime IncDay(TDateTime aDate, int aDays)
{
    return aDate + aDays;
}

QDate DateTimeToQDate(TDateTime aDate)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    return QDate(y, m, d);
}

QDateTime DateTimeToQDateTime(TDateTime aDateTime)
{
    Word h, mi, s, ms;
    DecodeTime(aDateTime, h, mi, s, ms);
    return QDateTime(DateTimeToQDate(aDateTime), QTime(h, mi, s, ms));
}

TDateTime QDateToDateTime(const QDate& aDate)
{
    if (!aDate.isValid())
        return 0;
    return EncodeDate(aDate.year(), aDate.month(), aDate.day());
}

TDateTime QDateTimeToDateTime(const QDateTime& aDateTime)
{
    const QTime t = aDateTime.time();
    return QDateToDateTime(aDateTime.date()) + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

QString DateToStr(TDateTime aDate)
{
    return DateTimeToQDate(aDate).toString(ShortDateFormat);
}

QString DateTimeToStr(TDateTime aDateTime)
{
    QString s = DateToStr(aDateTime);
    if (TimeOf(aDateTime) != 0)
        s += QLatin1Char(' ') + DateTimeToQDateTime(aDateTime).time().toString(QStringLiteral("h:mm:ss AP"));
    return s;
}

bool TryStrToDate(const QString& aText, TDateTime& aResult)
{
    // Month/day/year with one- or two-digit month and day, two- or four-digit year.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[/\\-.](\\d{1,2})[/\\-.](\\d{2}|\\d{4})\\s*$"));
    auto m = re.match(aText);
    if (!m.hasMatch())
        return false;
    int mo = m.captured(1).toInt();
    int d = m.captured(2).toInt();
    int y = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
    {
        // Two-digit years fall within 50 years of the current one.
        int cur = YearOf(Date());
        int century = cur / 100 * 100;
        y += century;
        if (y > cur + 50)
            y -= 100;
        else if (y <= cur - 50)
            y += 100;
    }
    return TryEncodeDate(y, mo, d, aResult);
}

TDateTime StrToDate(const QString& aText)
{
    TDateTime r;
    if (!TryStrToDate(aText, r))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(aText));
    return r;
}
