#pragma once
// The Social Security Administration's yearly program figures: the
// contribution and benefit base (the "wage base", which pension-plan scripts
// call the SSIL, the Social Security integration level), the WEP amounts of
// substantial earnings, the earnings test's exempt amounts, the PIA bend
// points, the national average wage index with its yearly growth, and the
// cost-of-living adjustments (COLA).
//
// One constant table, SSYearlyValues, holds 1937 to 2026 as published
// (data/ss/, compiled in). The readers answer for any year: a stored figure
// inside the table, the last stored figure grown by a fixed yearly factor
// beyond it (rounded with halves to the even multiple), and a fixed answer
// before it. They are pure functions: no state, no allocation, no exception,
// callable from any thread.
//
//   Currency base = SSWageBaseForYear(2026);                 // 184,500.00
//   Currency next = SSWageBaseForYear(2027);                 // 190,600.00 (projected)
//   Currency exempt = TSSEarningsTest::LoEarningsTest(2026); // 24,480.00
//   Currency avg = SSAvgWageBase(35, 2026);                  // mean of 1992-2026
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <array>
#include <cstdint>

// A cell of the table without a figure holds this marker (as Money -9999.0000
// or as Double -9999.0).
inline constexpr double SSNoFigure = -9999.0;
inline constexpr Currency SSNoAmount = Currency(-9999);

// One calendar year of figures. Amounts are dollars; WageIndexGrowth is the
// growth of the average wage index over the previous year as a fraction
// (0.0622 = 6.22 %); COLAPercent is the adjustment in percent that takes
// effect in December of Year and is paid from January of the next (the
// adjustments of 1975-1982, paid from June, under the year they took effect).
struct TSSYearValues
{
    std::int64_t Year;
    Currency SubstantialEarnings;   // 1937-2026
    Currency LoEarningsTest;        // 2002-2026: exempt amount before the year of full retirement age
    Currency HiEarningsTest;        // 2002-2026: exempt amount in the year full retirement age is reached
    Currency BendPoint1;            // 1979-2026
    Currency BendPoint2;            // 1979-2026
    Currency WageBase;              // 1937-2026
    Currency AvgWageIndex;          // 1951-2024
    double WageIndexGrowth;         // 1952-2024
    double COLAPercent;             // 1975-2025
};

inline constexpr int SSFirstTableYear = 1937;
// The last year of the table; the readers project beyond it.
inline constexpr int SSLastTableYear = 2026;
// The last years of the series the SSA publishes later than the others.
inline constexpr int SSLastAvgWageIndexYear = 2024;
inline constexpr int SSLastCOLAYear = 2025;
inline constexpr int SSTableYearCount = SSLastTableYear - SSFirstTableYear + 1;

// The year Y is element Y - SSFirstTableYear.
extern const std::array<TSSYearValues, SSTableYearCount> SSYearlyValues;
// The row of aYear, SSFirstTableYear ... SSLastTableYear.
inline const TSSYearValues& SSYearRow(int aYear)
{
    return SSYearlyValues[static_cast<std::size_t>(aYear - SSFirstTableYear)];
}

// The means of the table's COLA percentages over its last 10, 20 and 30
// stored years (2016-2025, 2006-2025, 1996-2025), in percent.
extern const double SSAvg10YearCOLA;
extern const double SSAvg20YearCOLA;
extern const double SSAvg30YearCOLA;

// The yearly growth of the wage base beyond the table, in percent.
inline constexpr double SSWageBaseGrowthPercent = 3.310255;

// The earnings test's annual exempt amounts: before the year in which full
// retirement age is reached (Lo) and in that year (Hi). Years before 2002
// answer the 2002 amounts; years after the table its last amounts grown by
// 1.031795 a year, to the nearest $10.
class TSSEarningsTest
{
public:
    static Currency LoEarningsTest(Word aYear);
    static Currency HiEarningsTest(Word aYear);
};

// The wage base of aYear: 0 before 1937; after the table its last base grown
// by 1.03310255 a year, to the nearest $100.
Currency SSWageBaseForYear(Word aYear);
// The WEP amount of substantial earnings of aYear: 0 before 1937; after the
// table its last amount grown by 1.0331986167 a year, to the nearest $100.
Currency SSSubstantialEarningsForYear(Word aYear);
// The mean of SSWageBaseForYear over the aCount years ending with aLastYear,
// to a whole dollar (halves to the even dollar); 0 when aCount is 0. Years
// before year 0 count as years before the table (0).
Currency SSAvgWageBase(Word aCount, Word aLastYear);

// The projection beyond the table that every reader shares: aLastValue x
// aFactor^aYears, rounded to a multiple of aRoundTo whole dollars (10, 100,
// or 1 for a whole dollar; less than 1 counts as 1) with halves going to the
// even multiple. A result beyond the range of Currency gives the largest
// multiple within it.
Currency SSProjectedAmount(Currency aLastValue, long double aFactor, int aYears, int aRoundTo);
