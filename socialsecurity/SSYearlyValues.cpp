#include "socialsecurity/SSYearlyValues.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

namespace {

// The published series, one file each (data/ss/), rows of year and figures.
constexpr double kWageBaseRows[][2] = {
#include "data/ss/WageBase.inc"
};
constexpr double kSubstantialEarningsRows[][2] = {
#include "data/ss/SubstantialEarnings.inc"
};
// year, under full retirement age, year of full retirement age
constexpr double kEarningsTestRows[][3] = {
#include "data/ss/EarningsTestExempt.inc"
};
// year, first, second
constexpr double kBendPointRows[][3] = {
#include "data/ss/BendPoints.inc"
};
// year, index, growth over the previous year as a fraction
constexpr double kAvgWageIndexRows[][3] = {
#include "data/ss/AverageWageIndex.inc"
};
constexpr double kCOLARows[][2] = {
#include "data/ss/COLA.inc"
};

// Whether a series holds every year from aFirst to aLast once, in order: a
// missing or repeated row would shift every later figure by a year.
template <std::size_t N, std::size_t C>
constexpr bool CoversYears(const double (&aRows)[N][C], int aFirst, int aLast)
{
    if (static_cast<int>(N) != aLast - aFirst + 1)
        return false;
    for (std::size_t i = 0; i < N; ++i)
        if (aRows[i][0] != aFirst + static_cast<int>(i))
            return false;
    return true;
}

static_assert(CoversYears(kWageBaseRows, 1937, SSLastTableYear), "the wage bases run to the table's last year");
static_assert(CoversYears(kSubstantialEarningsRows, 1937, SSLastTableYear),
              "the substantial earnings run to the table's last year");
static_assert(CoversYears(kEarningsTestRows, 2002, SSLastTableYear), "the exempt amounts run to the table's last year");
static_assert(CoversYears(kBendPointRows, 1979, SSLastTableYear), "the bend points run to the table's last year");
static_assert(CoversYears(kAvgWageIndexRows, 1951, SSLastAvgWageIndexYear),
              "the average wage index runs from 1951 to its last published year");
static_assert(CoversYears(kCOLARows, 1975, SSLastCOLAYear), "the COLAs run from 1975 to the last one announced");
static_assert(SSLastAvgWageIndexYear <= SSLastTableYear && SSLastCOLAYear <= SSLastTableYear,
              "every series ends inside the table");

// The mean of the last aCount COLA percentages of the table.
constexpr double MeanOfLastCOLAs(std::size_t aCount)
{
    double sum = 0;
    for (std::size_t i = std::size(kCOLARows) - aCount; i < std::size(kCOLARows); ++i)
        sum += kCOLARows[i][1];
    return sum / static_cast<double>(aCount);
}

// Dollars with at most four decimals to Currency, at compile time.
constexpr Currency Amount(double aDollars)
{
    const double count = aDollars * Currency::Scale;
    return Currency::FromRaw(count < 0 ? -static_cast<std::int64_t>(-count + 0.5)
                                       : static_cast<std::int64_t>(count + 0.5));
}

constexpr std::size_t Index(double aYear)
{
    return static_cast<std::size_t>(static_cast<int>(aYear) - SSFirstTableYear);
}

constexpr std::array<TSSYearValues, SSTableYearCount> BuildTable()
{
    std::array<TSSYearValues, SSTableYearCount> t{};
    for (int i = 0; i < SSTableYearCount; ++i)
        t[i] = {SSFirstTableYear + i, SSNoAmount, SSNoAmount, SSNoAmount, SSNoAmount,
                SSNoAmount,           SSNoAmount, SSNoAmount, SSNoFigure, SSNoFigure};
    for (const auto& r : kWageBaseRows)
        t[Index(r[0])].WageBase = Amount(r[1]);
    for (const auto& r : kSubstantialEarningsRows)
        t[Index(r[0])].SubstantialEarnings = Amount(r[1]);
    for (const auto& r : kEarningsTestRows)
    {
        t[Index(r[0])].LoEarningsTest = Amount(r[1]);
        t[Index(r[0])].HiEarningsTest = Amount(r[2]);
    }
    for (const auto& r : kBendPointRows)
    {
        t[Index(r[0])].BendPoint1 = Amount(r[1]);
        t[Index(r[0])].BendPoint2 = Amount(r[2]);
    }
    for (const auto& r : kAvgWageIndexRows)
    {
        t[Index(r[0])].AvgWageIndex = Amount(r[1]);
        t[Index(r[0])].WageIndexGrowth = r[2];
    }
    for (const auto& r : kCOLARows)
        t[Index(r[0])].COLAPercent = r[1];
    return t;
}

// The growth factors of the readers beyond the table.
constexpr long double kEarningsTestGrowth = 1.031795L;
constexpr long double kWageBaseGrowth = 1.03310255L;
constexpr long double kSubstantialEarningsGrowth = 1.0331986167L;

const TSSYearValues& LastRow()
{
    return SSYearlyValues[SSTableYearCount - 1];
}

constexpr int kFirstEarningsTestYear = 2002;

}   // namespace

// Constant-initialized: readable from any thread at any time, even while
// other static objects are still being constructed.
constexpr std::array<TSSYearValues, SSTableYearCount> SSYearlyValues = BuildTable();

constexpr double SSAvg10YearCOLA = MeanOfLastCOLAs(10);
constexpr double SSAvg20YearCOLA = MeanOfLastCOLAs(20);
constexpr double SSAvg30YearCOLA = MeanOfLastCOLAs(30);

Currency SSProjectedAmount(Currency aLastValue, long double aFactor, int aYears, int aRoundTo)
{
    if (aRoundTo < 1)
        aRoundTo = 1;
    const std::int64_t stepCount = static_cast<std::int64_t>(aRoundTo) * Currency::Scale;
    const long double steps = aLastValue.ToExtended() * std::pow(aFactor, static_cast<long double>(aYears)) / aRoundTo;
    // Far enough out (some seven centuries for the wage base) the amount
    // leaves Currency's range: stay at the largest multiple inside it.
    const std::int64_t maxSteps = std::numeric_limits<std::int64_t>::max() / stepCount;
    if (!(steps < static_cast<long double>(maxSteps)))
        return Currency::FromRaw(maxSteps * stepCount);
    if (!(steps > -static_cast<long double>(maxSteps)))
        return Currency::FromRaw(-maxSteps * stepCount);
    return Currency::FromRaw(RoundHalfEven(steps) * stepCount);
}

Currency TSSEarningsTest::LoEarningsTest(Word aYear)
{
    if (aYear < kFirstEarningsTestYear)
        return SSYearRow(kFirstEarningsTestYear).LoEarningsTest;
    if (aYear > SSLastTableYear)
        return SSProjectedAmount(LastRow().LoEarningsTest, kEarningsTestGrowth, aYear - SSLastTableYear, 10);
    return SSYearRow(aYear).LoEarningsTest;
}

Currency TSSEarningsTest::HiEarningsTest(Word aYear)
{
    if (aYear < kFirstEarningsTestYear)
        return SSYearRow(kFirstEarningsTestYear).HiEarningsTest;
    if (aYear > SSLastTableYear)
        return SSProjectedAmount(LastRow().HiEarningsTest, kEarningsTestGrowth, aYear - SSLastTableYear, 10);
    return SSYearRow(aYear).HiEarningsTest;
}

Currency SSWageBaseForYear(Word aYear)
{
    if (aYear < SSFirstTableYear)
        return Currency();
    if (aYear > SSLastTableYear)
        return SSProjectedAmount(LastRow().WageBase, kWageBaseGrowth, aYear - SSLastTableYear, 100);
    return SSYearRow(aYear).WageBase;
}

Currency SSSubstantialEarningsForYear(Word aYear)
{
    if (aYear < SSFirstTableYear)
        return Currency();
    if (aYear > SSLastTableYear)
        return SSProjectedAmount(LastRow().SubstantialEarnings, kSubstantialEarningsGrowth, aYear - SSLastTableYear,
                                 100);
    return SSYearRow(aYear).SubstantialEarnings;
}

Currency SSAvgWageBase(Word aCount, Word aLastYear)
{
    if (aCount == 0)
        return Currency();
    // Summed exactly: 65,535 bases at the top of Currency's range overflow a
    // 64-bit sum, never a 128-bit one.
    __int128 sum = 0;
    for (int y = aLastYear - aCount + 1; y <= aLastYear; ++y)
        if (y >= SSFirstTableYear)
            sum += SSWageBaseForYear(static_cast<Word>(y)).Raw();
    // The mean to a whole dollar, halves to the even dollar.
    const __int128 divisor = static_cast<__int128>(aCount) * Currency::Scale;
    __int128 dollars = sum / divisor;
    const __int128 twiceRest = (sum % divisor) * 2;
    if (twiceRest > divisor || (twiceRest == divisor && dollars % 2 != 0))
        ++dollars;
    return Currency::FromRaw(static_cast<std::int64_t>(dollars * Currency::Scale));
}
