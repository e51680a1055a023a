#pragma once
// The Social Security rules that the benefit engine, the simple estimator,
// the plan scripts and the federal and paycheck models share: full
// retirement age by birth year, the reductions for claiming early, the
// delayed retirement credits, the PIA formula's bend points for a year of
// first eligibility, the national average wage index inside and beyond the
// published series, the wage-base (SSIL) readers by integer year that
// scripts call, and the months for which the Windfall Elimination Provision
// and the Government Pension Offset still apply. One rule, one place: every
// caller asks these functions, nobody keeps a copy.
//
//   int months = SSFullRetireAgeMonths(1957);        // 798: 66 and 6 months
//   double fra = NormalSSAgeByYOB(1957);             // 66.5
//   double cut = SSEarlyReduction(60);               // 0.30 (age 62, FRA 67)
//   TSSBendPoints bp = SSBendPointsForYear(2024);    // 1,174 and 7,078
//
// Pure functions of their arguments and the compiled-in yearly figures
// (SSYearlyValues.h); callable from any thread.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

// ------------------------------------------------ full retirement age

// The months of the full retirement age for the birth year aYear with the
// base year aBaseYear: up to aBaseYear 65 years; two months more for each
// later year up to 66; 66 for twelve years; two months more a year up to 67.
// Retirement uses the base year 1937 (1938-1942: 65 and 2-10 months;
// 1943-1954: 66; 1955-1959: 66 and 2-10 months; 1960 on: 67), survivors
// 1939 (1940-1944, 1945-1956, 1957-1961, 1962 on).
int SSFullRetireAgeMonthsFrom(int aYear, int aBaseYear);
inline constexpr int SSRetirementFRABaseYear = 1937;
inline constexpr int SSSurvivorFRABaseYear = 1939;
// The retirement FRA in months for a birth year.
int SSFullRetireAgeMonths(int aYear);
// The survivor FRA in months for a birth year.
int SSSurvivorFullRetireAgeMonths(int aYear);

// The retirement FRA in years (66.5 for 66 and 6 months) of a birth year
// and of a date of birth (its SSBirthYearOf: January 1 counts as the year
// before). Plan scripts call these.
double NormalSSAgeByYOB(int aYOB);
double NormalSSAgeByDOB(TDateTime aDOB);

// The year SSA treats a person as born in: a birthday on January 1 counts
// as the last day of the year before.
int SSBirthYearOf(TDateTime aDOB);

// The date from which SSA counts a person as aMonths months old. A person
// attains an age on the day before the anniversary of birth (20 CFR
// 404.2(c)(4)); only the month matters to a benefit, and it differs from
// the anniversary's month for a birthday on the 1st, which attains every
// age on the last day of the month before. So this is the anniversary
// date, except for a birthday on the 1st: the day before it.
TDateTime SSAgeAttainedDate(TDateTime aDOB, int aMonths);

// ------------------------------------------ reductions and credits

// The fraction by which a worker's own benefit is reduced when it starts
// aMonthsEarly months before FRA: 5/9 of 1% for each of the first 36 months,
// 5/12 of 1% for each month beyond (0 for 0 or fewer months).
double SSEarlyReduction(int aMonthsEarly);
// The same for a spousal benefit: 25/36 of 1% for each of the first 36
// months, 5/12 of 1% beyond.
double SSSpousalEarlyReduction(int aMonthsEarly);
// The delayed retirement credit per month after FRA for an SSA birth year
// (SSBirthYearOf): before 1935 11/24 of 1%, 1935-1936 1/2, 1937-1938 13/24,
// 1939-1940 7/12, 1941-1942 5/8, 1943 on 2/3 of 1% (the exact fractions).
double SSDelayedCreditPerMonth(int aSSBirthYear);

// The first factor of the PIA formula in percent for a number of years of
// substantial earnings under the Windfall Elimination Provision: 40 for 20
// years or fewer, 5 more for each year from 21, 90 from 30.
int SSWEPFirstFactorPercent(int aSubstantialYears);

// --------------------------------------------------- PIA bend points

struct TSSBendPoints
{
    double BendPoint1 = 0;   // dollars
    double BendPoint2 = 0;
};
// The bend points of the PIA formula for the year of first eligibility
// (the year of age 62): the published ones up to the last year of the
// figures, beyond it the last year's grown by 1.0331184 a year, unrounded;
// a year before the published ones gets the last year's.
TSSBendPoints SSBendPointsForYear(int aYear);

// ------------------------------------------------ average wage index

// The national average wage index of a year as published; beyond the last
// published year that year's index grown by 1.031986 a year, to a whole
// dollar; before 1937 the same growth counted from 1937 (a fraction of the
// last index). Years 1937-1950 have no index and answer SSNoAmount.
Currency SSAvgWageForYear(int aYear);
// The last year the published index covers.
int SSLastAvgWageYear();

// ------------------------------------ wage base by integer year (scripts)

// SSWageBaseForYear for a year given as an int: 0 before 1937, and years
// beyond the reader's range stay at its last one.
Currency GetSSILForYear(int aYear);
// SSAvgWageBase for counts and years given as ints: 0 for a count of 0 or
// less or a range that starts before year 0.
Currency GetAvgSSIL(int aNumYears, int aEndYear);

// ------------------------------------------------ roundings and COLAs

// An amount worked out in extended precision as money (to the ten-thousandth,
// halves to even as any double becomes money).
inline Currency SSMoney(long double aDollars)
{
    return Currency(static_cast<double>(aDollars));
}

// SSA truncates a PIA to the next lower dime after the formula and after
// each cost-of-living increase, and a benefit to the dime after the early
// reduction or the delayed credits (42 U.S.C. 415(a)(2)(A) and 415(g)); the
// monthly amount paid is then truncated to the whole dollar. A few cents
// of a double's error below a dime or a dollar do not cost it.
Currency SSFloorToDime(Currency aValue);
double SSFloorToDime(double aValue);
double SSFloorToDollar(double aValue);

// The cost-of-living increase in percent that takes effect in December of
// aYear and is paid from January of the next: the published one where the
// table has it, else aAssumedPercent (the analysis' assumption).
double SSCOLAPercentForYear(int aYear, double aAssumedPercent);
// A PIA (or a benefit) of the year aFromYear with the increases of
// December aFromYear ... December aToYear - 1, truncated to the dime after
// each one, as SSA raises a PIA from the year of first eligibility (age 62)
// on. aToYear <= aFromYear gives the amount unchanged.
double SSAmountWithCOLAs(double aAmount, int aFromYear, int aToYear, double aAssumedPercent);
// The same walk carried on: aAmountAt is SSAmountWithCOLAs(aAmount,
// aFromYear, aAtYear, ...), and the result that of aToYear (>= aAtYear), by
// the very steps a walk from aFromYear takes. A calculation that moves on a
// year at a time grows each amount by one year, not from its first year.
double SSAmountWithCOLAsOn(double aAmountAt, int aAtYear, int aFromYear, int aToYear, double aAssumedPercent);
// An amount in aFromYear's dollars in aToYear's (either way), by the same
// increases without truncation: to compare two persons' PIAs of different
// years.
double SSAmountInYear(double aAmount, int aFromYear, int aToYear, double aAssumedPercent);

// ---------------------------------------------- WEP and GPO (repealed)

// The Social Security Fairness Act (Public Law 118-273, signed 5 January
// 2025) ended the Windfall Elimination Provision and the Government
// Pension Offset for benefits payable for months after December 2023. The
// first month without them:
TDateTime SSOffsetsRepealedFrom();
// Whether WEP and GPO still reduce a benefit payable for the month of
// aDate (true only for months up to December 2023).
bool SSOffsetsApplyInMonth(TDateTime aDate);
