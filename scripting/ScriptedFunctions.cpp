#include "scripting/ScriptedFunctions.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/Tracing.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "platform/trace/Trace.h"

#include <algorithm>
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
    try
    {
        aReceiver(aMsg);
    }
    catch (...)
    {
        aReceiver = nullptr;   // a failing receiver is dropped silently
    }
}

const char* const NumberNames[] = {"one",     "two",     "three",     "four",     "five",    "six",      "seven",
                                   "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen", "fourteen",
                                   "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const TensNames[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

}   // namespace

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

Currency AnnualCompensationLimit(int aYear)
{
    // A year outside a Word is outside the table on the same side.
    return TContribLimits::AnnualCompensationLimit(static_cast<Word>(std::clamp(aYear, 0, 65535)));
}

QString GetNumberName(int aNumber)
{
    if (aNumber >= 1 && aNumber <= 19)
        return QLatin1String(NumberNames[aNumber - 1]);
    if (aNumber >= 20 && aNumber <= 99)
    {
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
