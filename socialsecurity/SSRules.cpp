#include "socialsecurity/SSRules.h"

#include "socialsecurity/SSYearlyValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr long double kBendPointGrowth = 1.0331184L;
constexpr long double kAvgWageGrowth = 1.031986L;

}   // namespace

int SSFullRetireAgeMonthsFrom(int aYear, int aBaseYear)
{
    if (aYear < aBaseYear + 1)
        return 780;
    if (aYear < aBaseYear + 18)
        return 780 + std::min(12, 2 * (aYear - aBaseYear));
    return 792 + std::min(12, 2 * (aYear - (aBaseYear + 17)));
}

int SSFullRetireAgeMonths(int aYear)
{
    return SSFullRetireAgeMonthsFrom(aYear, SSRetirementFRABaseYear);
}

int SSSurvivorFullRetireAgeMonths(int aYear)
{
    return SSFullRetireAgeMonthsFrom(aYear, SSSurvivorFRABaseYear);
}

double NormalSSAgeByYOB(int aYOB)
{
    return SSFullRetireAgeMonths(aYOB) / 12.0;
}

double NormalSSAgeByDOB(TDateTime aDOB)
{
    // A person born on January 1 has the full retirement age of the year
    // before (SSA's rule that an age is attained the day before).
    return NormalSSAgeByYOB(SSBirthYearOf(aDOB));
}

int SSBirthYearOf(TDateTime aDOB)
{
    int y, m, d;
    DecodeDate(aDOB, y, m, d);
    return (m == 1 && d == 1) ? y - 1 : y;
}

TDateTime SSAgeAttainedDate(TDateTime aDOB, int aMonths)
{
    const TDateTime anniversary = IncMonth(aDOB, aMonths);
    return DayOf(aDOB) == 1 ? anniversary - 1 : anniversary;
}

double SSEarlyReduction(int aMonthsEarly)
{
    if (aMonthsEarly <= 0)
        return 0;
    if (aMonthsEarly <= 36)
        return aMonthsEarly * 5.0 / 900.0;
    return 0.20 + (aMonthsEarly - 36) * 5.0 / 1200.0;
}

double SSSpousalEarlyReduction(int aMonthsEarly)
{
    if (aMonthsEarly <= 0)
        return 0;
    if (aMonthsEarly <= 36)
        return aMonthsEarly * 25.0 / 3600.0;
    return 0.25 + (aMonthsEarly - 36) * 5.0 / 1200.0;
}

double SSDelayedCreditPerMonth(int aSSBirthYear)
{
    // SSA's fractions of 1% a month (11/24, 1/2, 13/24, 7/12, 5/8, 2/3),
    // exact rather than rounded to seven places, so that 36 months at 2/3%
    // give exactly 124%.
    if (aSSBirthYear < 1935)
        return 11.0 / 2400;
    if (aSSBirthYear <= 1936)
        return 1.0 / 200;
    if (aSSBirthYear <= 1938)
        return 13.0 / 2400;
    if (aSSBirthYear <= 1940)
        return 7.0 / 1200;
    if (aSSBirthYear <= 1942)
        return 1.0 / 160;
    return 2.0 / 300;
}

int SSWEPFirstFactorPercent(int aSubstantialYears)
{
    return 40 + 5 * std::clamp(aSubstantialYears - 20, 0, 10);
}

TSSBendPoints SSBendPointsForYear(int aYear)
{
    const TSSYearValues& last = SSYearRow(SSLastTableYear);
    TSSBendPoints result{last.BendPoint1.ToDouble(), last.BendPoint2.ToDouble()};
    if (aYear > SSLastTableYear)
    {
        const double growth = static_cast<double>(std::pow(kBendPointGrowth, aYear - SSLastTableYear));
        result.BendPoint1 *= growth;
        result.BendPoint2 *= growth;
    }
    else if (aYear >= SSFirstTableYear)
    {
        const TSSYearValues& row = SSYearRow(aYear);
        if (row.BendPoint1 != SSNoAmount && row.BendPoint2 != SSNoAmount)
            result = {row.BendPoint1.ToDouble(), row.BendPoint2.ToDouble()};
    }
    return result;
}

int SSLastAvgWageYear()
{
    return SSLastAvgWageIndexYear;
}

Currency SSAvgWageForYear(int aYear)
{
    const int lastYear = SSLastAvgWageYear();
    const Currency lastIndex = SSYearRow(lastYear).AvgWageIndex;
    if (aYear > lastYear)
        return SSProjectedAmount(lastIndex, kAvgWageGrowth, aYear - lastYear, 1);
    if (aYear < SSFirstTableYear)
        return SSProjectedAmount(lastIndex, kAvgWageGrowth, aYear - SSFirstTableYear, 1);
    return SSYearRow(aYear).AvgWageIndex;
}

Currency GetSSILForYear(int aYear)
{
    if (aYear < SSFirstTableYear)
        return Currency();
    return SSWageBaseForYear(static_cast<Word>(std::min(aYear, 0xFFFF)));
}

Currency GetAvgSSIL(int aNumYears, int aEndYear)
{
    if (aNumYears <= 0 || aEndYear - aNumYears + 1 < 0)
        return Currency();
    return SSAvgWageBase(static_cast<Word>(std::min(aNumYears, 0xFFFF)), static_cast<Word>(std::min(aEndYear, 0xFFFF)));
}

namespace {

// A tenth of a cent: the most a double's error may add below a dime or a
// dollar before the truncation drops it.
constexpr double kTruncationSlack = 0.001;

// std::floor without the library call (the build targets processors
// without a rounding instruction): the same value, -0 and integers kept,
// for every finite aValue.
double SSRulesFloor(double aValue)
{
    // Beyond 2^52 every double is a whole number.
    if (!(std::abs(aValue) < 4503599627370496.0))
        return std::floor(aValue);
    const double whole = static_cast<double>(static_cast<std::int64_t>(aValue));
    if (whole == aValue)
        return aValue;
    return whole > aValue ? whole - 1 : whole;
}

}   // namespace

Currency SSFloorToDime(Currency aValue)
{
    constexpr std::int64_t dime = Currency::Scale / 10;
    const std::int64_t raw = aValue.Raw();
    return Currency::FromRaw(raw >= 0 ? raw / dime * dime : -((-raw + dime - 1) / dime) * dime);
}

double SSFloorToDime(double aValue)
{
    if (!std::isfinite(aValue))
        return 0;
    return SSRulesFloor(aValue * 10 + kTruncationSlack) / 10;
}

double SSFloorToDollar(double aValue)
{
    if (!std::isfinite(aValue))
        return 0;
    return SSRulesFloor(aValue + kTruncationSlack);
}

double SSCOLAPercentForYear(int aYear, double aAssumedPercent)
{
    if (aYear >= 1975 && aYear <= SSLastCOLAYear)
    {
        const double published = SSYearRow(aYear).COLAPercent;
        if (published != SSNoFigure)
            return published;
    }
    return aAssumedPercent;
}

double SSAmountWithCOLAs(double aAmount, int aFromYear, int aToYear, double aAssumedPercent)
{
    return SSAmountWithCOLAsOn(aAmount, aFromYear, aFromYear, aToYear, aAssumedPercent);
}

double SSAmountWithCOLAsOn(double aAmountAt, int aAtYear, int aFromYear, int aToYear, double aAssumedPercent)
{
    double amount = aAmountAt;
    // At most a long lifetime of increases: a damaged year must not make
    // the walk run away.
    const int last = std::min(aToYear, aFromYear + 150);
    for (int y = std::max(aAtYear, aFromYear); y < last; ++y)
        amount = SSFloorToDime(amount * (1 + SSCOLAPercentForYear(y, aAssumedPercent) / 100));
    return amount;
}

double SSAmountInYear(double aAmount, int aFromYear, int aToYear, double aAssumedPercent)
{
    const int from = std::min(aFromYear, aToYear);
    const int to = std::min(std::max(aFromYear, aToYear), from + 150);
    double growth = 1;
    for (int y = from; y < to; ++y)
        growth *= 1 + SSCOLAPercentForYear(y, aAssumedPercent) / 100;
    return aFromYear <= aToYear ? aAmount * growth : aAmount / growth;
}

TDateTime SSOffsetsRepealedFrom()
{
    return EncodeDate(2024, 1, 1);
}

bool SSOffsetsApplyInMonth(TDateTime aDate)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    return y < 2024;
}
