#include "scripting/ScriptedFunctions.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/Tracing.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "platform/trace/Trace.h"

#include <cmath>

namespace {

std::function<void(const QString&)>& PensionLog()
{
    static std::function<void(const QString&)> f;
    return f;
}

std::function<void(const QString&)>& TaxLog()
{
    static std::function<void(const QString&)> f;
    return f;
}

void Send(std::function<void(const QString&)>& aReceiver, const QString& aMsg)
{
    if (!aReceiver)
        return;
    try {
        aReceiver(aMsg);
    } catch (...) {
        aReceiver = nullptr;   // a failing receiver is dropped silently
    }
}

// Social Security contribution and benefit base (taxable maximum) by year,
// 1937 to 2024, as the Social Security Administration publishes it.
struct WageBaseRange
{
    int From;
    int To;
    int Amount;
};
constexpr WageBaseRange WageBases[] = {
    {1937, 1950, 3000},   {1951, 1954, 3600},   {1955, 1958, 4200},   {1959, 1965, 4800},
    {1966, 1967, 6600},   {1968, 1971, 7800},   {1972, 1972, 9000},   {1973, 1973, 10800},
    {1974, 1974, 13200},  {1975, 1975, 14100},  {1976, 1976, 15300},  {1977, 1977, 16500},
    {1978, 1978, 17700},  {1979, 1979, 22900},  {1980, 1980, 25900},  {1981, 1981, 29700},
    {1982, 1982, 32400},  {1983, 1983, 35700},  {1984, 1984, 37800},  {1985, 1985, 39600},
    {1986, 1986, 42000},  {1987, 1987, 43800},  {1988, 1988, 45000},  {1989, 1989, 48000},
    {1990, 1990, 51300},  {1991, 1991, 53400},  {1992, 1992, 55500},  {1993, 1993, 57600},
    {1994, 1994, 60600},  {1995, 1995, 61200},  {1996, 1996, 62700},  {1997, 1997, 65400},
    {1998, 1998, 68400},  {1999, 1999, 72600},  {2000, 2000, 76200},  {2001, 2001, 80400},
    {2002, 2002, 84900},  {2003, 2003, 87000},  {2004, 2004, 87900},  {2005, 2005, 90000},
    {2006, 2006, 94200},  {2007, 2007, 97500},  {2008, 2008, 102000}, {2009, 2011, 106800},
    {2012, 2012, 110100}, {2013, 2013, 113700}, {2014, 2014, 117000}, {2015, 2016, 118500},
    {2017, 2017, 127200}, {2018, 2018, 128400}, {2019, 2019, 132900}, {2020, 2020, 137700},
    {2021, 2021, 142800}, {2022, 2022, 147000}, {2023, 2023, 160200}, {2024, 2024, 168600},
};

// Annual compensation limit of retirement plans (IRC 401(a)(17)).
struct LimitRange
{
    int From;
    int To;
    int Amount;
};
constexpr LimitRange CompensationLimits[] = {
    {2008, 2008, 230000}, {2009, 2011, 245000}, {2012, 2012, 250000}, {2013, 2013, 255000},
    {2014, 2014, 260000}, {2015, 2016, 265000}, {2017, 2017, 270000}, {2018, 2018, 275000},
    {2019, 2019, 280000}, {2020, 2020, 285000}, {2021, 2021, 290000}, {2022, 2022, 305000},
    {2023, 2023, 330000}, {2024, 2024, 345000},
};

const char* const NumberNames[] = {
    "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
    "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const TensNames[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninty"};

} // namespace

double MoneyRound(double aValue)
{
    return RoundMoney(aValue);
}

double CalculateYears(TDateTime aStartDate, TDateTime aEndDate)
{
    return YOSYears360Between(aStartDate, aEndDate);
}

double CalculateAge(TDateTime aStartDate, TDateTime aEndDate)
{
    return Years360Between(aStartDate, aEndDate);
}

TDateTime CalculateDate(TDateTime aStartDate, double aYears)
{
    return IncDateByYears(aStartDate, aYears);
}

TDateTime CalculateDateOfRetire(TDateTime aDOB, int aAge, int aMonth)
{
    return RetireDateFromAge(aAge, aMonth, aDOB);
}

double CeilValue(double aValue)
{
    // Computed as a 32-bit integer; values outside its range have no defined result.
    const double c = std::ceil(aValue);
    if (!(c >= -2147483648.0 && c <= 2147483647.0))
        return c;
    return static_cast<double>(static_cast<std::int32_t>(c));
}

QString TrimmedValue(double aValue, int aDecimals)
{
    if (aDecimals < 0)
        throw EConvertError(QStringLiteral("Format '%.%1f' invalid or incompatible with argument").arg(aDecimals));
    return FormatTrimmedValue(aValue, aDecimals);
}

QString TrimmedPercent(double aValue, int aDecimals)
{
    return TrimmedValue(aValue, aDecimals) + QLatin1Char('%');
}

QString TrimmedDollar(double aValue)
{
    return FormatTrimmedDollar(aValue);
}

QString GetYearsDescription(double aYears, bool aShortYMFormat, bool aShowFracMonths, bool aShowZeroYears)
{
    return YearsMonthsDescription(aShortYMFormat, aShowFracMonths, aShowZeroYears, aYears);
}

TDateTime LastDayOfMonth(TDateTime aDate)
{
    return LastDayOfMonthDate(aDate);
}

TDateTime PrevMonthLastDay(TDateTime aDate)
{
    return LastDayOfPriorMonth(aDate);
}

TDateTime NextMonthLastDay(TDateTime aDate)
{
    return LastDayOfMonthAfter(1, aDate);
}

int CountDOYBetween(TDateTime aStartDate, TDateTime aEndDate, int aMonth, int aDay)
{
    return CountDayOfYearBetween(aMonth, aDay, aStartDate, aEndDate);
}

int CountMonthsBetween(TDateTime aStartDate, TDateTime aEndDate)
{
    return CountMonthsBetweenDates(aStartDate, aEndDate);
}

void GetRetireAgeFromDates(TDateTime aDOB, TDateTime aRetireDate, int& aRetireAge, int& aRetireMonth)
{
    RetireAgeFromDates(aRetireAge, aRetireMonth, aDOB, aRetireDate);
}

double DeAnnualizeReturn(double aAnnualRate, int aPayPerYear)
{
    return DeannualizeRate(aPayPerYear, aAnnualRate);
}

Currency GetSSILForYear(int aYear)
{
    if (aYear < 1937)
        return Currency();
    for (const WageBaseRange& r : WageBases)
        if (aYear >= r.From && aYear <= r.To)
            return Currency(r.Amount);
    const long double grown = 168600.0L * std::pow(1.03310255L, aYear - SSILHighYear);
    return Currency(static_cast<int>(RoundHalfEven(grown / 100) * 100));
}

Currency GetAvgSSIL(int aNumYears, int aEndYear)
{
    if (aNumYears <= 0 || aEndYear - aNumYears + 1 < 0)
        return Currency();
    Currency sum;
    for (int y = aEndYear - aNumYears + 1; y <= aEndYear; ++y)
        sum += GetSSILForYear(y);
    return Currency(static_cast<int>(RoundHalfEven(sum.ToExtended() / aNumYears)));
}

double NormalSSAgeByYOB(int aYOB)
{
    if (aYOB >= 1938 && aYOB <= 1942)
        return 65 + 2.0 * (aYOB - 1937) / 12;
    if (aYOB >= 1955 && aYOB <= 1959)
        return 66 + 2.0 * (aYOB - 1954) / 12;
    if (aYOB <= 1942)
        return 65;
    if (aYOB < 1960)
        return 66;
    return 67;
}

double NormalSSAgeByDOB(TDateTime aDOB)
{
    return NormalSSAgeByYOB(YearOf(aDOB));
}

Currency AnnualCompensationLimit(int aYear)
{
    for (const LimitRange& r : CompensationLimits)
        if (aYear >= r.From && aYear <= r.To)
            return Currency(r.Amount);
    const long double factor = 1.02566539647523L;
    const long double v = aYear > 2024 ? 345000.0L * std::pow(factor, aYear - 2024) : 230000.0L * std::pow(factor, aYear - 2008);
    return Currency(static_cast<int>(RoundHalfEven(v / 500) * 500));
}

QString GetNumberName(int aNumber)
{
    if (aNumber >= 1 && aNumber <= 19)
        return QLatin1String(NumberNames[aNumber - 1]);
    if (aNumber >= 20 && aNumber <= 99) {
        QString s = QLatin1String(TensNames[aNumber / 10 - 2]);
        if (aNumber % 10)
            s += QLatin1Char(' ') + QLatin1String(NumberNames[aNumber % 10 - 1]);
        return s;
    }
    if (aNumber == 100)
        return QStringLiteral("one hundred");
    return FormatNumberText(aNumber, 0);
}

void SetScriptLogReceivers(std::function<void(const QString&)> aPensionLog, std::function<void(const QString&)> aTaxLog)
{
    PensionLog() = std::move(aPensionLog);
    TaxLog() = std::move(aTaxLog);
}

void DebugMessage(const QString& aMsg)
{
    Send(PensionLog(), aMsg);
    if (TracingOn)
        SendCategoryLogMsg(QStringLiteral("Pension Script"), TTraceColor(0xD4, 0xD0, 0xC8),
                           QStringLiteral("Pension Script Msg: ") + aMsg);
}

void TaxDebugMessage(const QString& aMsg, const QString& aText)
{
    Send(TaxLog(), aMsg);
    if (TracingOn)
        SendCategoryLogValue(QStringLiteral("Tax Script"), TTraceColor(0xD9, 0xD0, 0xCF), aMsg, aText);
}

void InsDebugMessage(const QString& aMsg)
{
    if (TracingOn)
        SendCategoryLogMsg(QStringLiteral("InsIncome Script"), TTraceColor(0xD9, 0xD0, 0xCF),
                           QStringLiteral("InsIncome Script: ") + aMsg);
}
