// The shared Social Security rules against SSA's published tables: full
// retirement age and the survivor FRA by birth year, the reductions for an
// early claim and the delayed retirement credits, the bend points and the
// average wage index inside and beyond the published series, the day an
// age is attained, SSA's truncations and its cost-of-living increases, and
// the end of WEP and GPO after December 2023.
#include "socialsecurity/SSRules.h"
#include "socialsecurity/SSYearlyValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

TEST(SSRules, FullRetirementAgeByBirthYear)
{
    // SSA, "Retirement benefits by year of birth"
    // (ssa.gov/benefits/retirement/planner/agereduction.html).
    const struct
    {
        int Year, Years, Months;
    } rows[] = {
        {1930, 65, 0}, {1937, 65, 0}, {1938, 65, 2}, {1940, 65, 6},  {1942, 65, 10}, {1943, 66, 0},
        {1954, 66, 0}, {1955, 66, 2}, {1957, 66, 6}, {1959, 66, 10}, {1960, 67, 0},  {1990, 67, 0},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Year);
        EXPECT_EQ(SSFullRetireAgeMonths(r.Year), r.Years * 12 + r.Months);
        EXPECT_DOUBLE_EQ(NormalSSAgeByYOB(r.Year), r.Years + r.Months / 12.0);
    }
    EXPECT_DOUBLE_EQ(NormalSSAgeByDOB(EncodeDate(1956, 7, 4)), 66 + 4 / 12.0);
    // January 1, 1960 counts as 1959: 66 and 10 months.
    EXPECT_DOUBLE_EQ(NormalSSAgeByDOB(EncodeDate(1960, 1, 1)), 66 + 10 / 12.0);
}

TEST(SSRules, SurvivorFullRetirementAgeByBirthYear)
{
    // SSA, "Survivors benefits: full retirement age for survivors"
    // (ssa.gov/benefits/survivors/survivorchartred.html).
    const struct
    {
        int Year, Years, Months;
    } rows[] = {
        {1939, 65, 0}, {1940, 65, 2}, {1944, 65, 10}, {1945, 66, 0},
        {1956, 66, 0}, {1957, 66, 2}, {1961, 66, 10}, {1962, 67, 0},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Year);
        EXPECT_EQ(SSSurvivorFullRetireAgeMonths(r.Year), r.Years * 12 + r.Months);
    }
}

TEST(SSRules, ReductionAtAge62ByFullRetirementAge)
{
    // SSA, "Retirement benefits by year of birth": the age-62 reduction of
    // a worker's own benefit and of a spouse's benefit, by the months
    // between 62 and FRA.
    const struct
    {
        int MonthsEarly;
        double Own, Spouse;   // percent
    } rows[] = {
        {36, 20.00, 25.00}, {38, 20.83, 25.83}, {40, 21.67, 26.67}, {42, 22.50, 27.50}, {44, 23.33, 28.33},
        {46, 24.17, 29.17}, {48, 25.00, 30.00}, {50, 25.83, 30.83}, {52, 26.67, 31.67}, {54, 27.50, 32.50},
        {56, 28.33, 33.33}, {58, 29.17, 34.17}, {60, 30.00, 35.00},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.MonthsEarly);
        EXPECT_NEAR(SSEarlyReduction(r.MonthsEarly) * 100, r.Own, 0.005);
        EXPECT_NEAR(SSSpousalEarlyReduction(r.MonthsEarly) * 100, r.Spouse, 0.005);
    }
    EXPECT_EQ(SSEarlyReduction(0), 0);
    EXPECT_EQ(SSEarlyReduction(-5), 0);
    EXPECT_EQ(SSSpousalEarlyReduction(0), 0);
}

TEST(SSRules, DelayedRetirementCreditByBirthYear)
{
    // SSA, "Delayed retirement credits"
    // (ssa.gov/benefits/retirement/planner/delayret.html): the monthly
    // rate as a fraction of 1%.
    const struct
    {
        int Year;
        double PercentPerMonth;
    } rows[] = {
        {1933, 11.0 / 24}, {1934, 11.0 / 24}, {1935, 0.5},     {1936, 0.5},     {1937, 13.0 / 24}, {1938, 13.0 / 24},
        {1939, 7.0 / 12},  {1940, 7.0 / 12},  {1941, 5.0 / 8}, {1942, 5.0 / 8}, {1943, 2.0 / 3},   {1960, 2.0 / 3},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Year);
        EXPECT_NEAR(SSDelayedCreditPerMonth(r.Year) * 100, r.PercentPerMonth, 1e-12);
    }
    // 8% a year from 1943: 36 months after FRA 67 give 124% at 70.
    EXPECT_NEAR(1 + 36 * SSDelayedCreditPerMonth(1960), 1.24, 1e-12);
}

TEST(SSRules, SSABirthYearCountsJanuaryFirstAsTheYearBefore)
{
    EXPECT_EQ(SSBirthYearOf(EncodeDate(1960, 1, 1)), 1959);
    EXPECT_EQ(SSBirthYearOf(EncodeDate(1960, 1, 2)), 1960);
    EXPECT_EQ(SSBirthYearOf(EncodeDate(1960, 12, 31)), 1960);
}

TEST(SSRules, BendPointsPublishedAndProjected)
{
    // SSA, "Benefit formula bend points" (ssa.gov/oact/cola/bendpoints.html).
    const struct
    {
        int Year;
        double First, Second;
    } rows[] = {{1979, 180, 1085}, {2013, 791, 4768}, {2017, 885, 5336}, {2022, 1024, 6172}, {2024, 1174, 7078}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Year);
        const TSSBendPoints bp = SSBendPointsForYear(r.Year);
        EXPECT_DOUBLE_EQ(bp.BendPoint1, r.First);
        EXPECT_DOUBLE_EQ(bp.BendPoint2, r.Second);
    }
    // Beyond the published years: the last ones grown by 1.0331184 a year,
    // not rounded; before them (no formula yet) the last ones.
    const TSSBendPoints last = SSBendPointsForYear(SSLastTableYear);
    const TSSBendPoints next = SSBendPointsForYear(SSLastTableYear + 2);
    EXPECT_NEAR(next.BendPoint1, last.BendPoint1 * 1.0331184 * 1.0331184, 1e-9);
    EXPECT_NEAR(next.BendPoint2, last.BendPoint2 * 1.0331184 * 1.0331184, 1e-9);
    EXPECT_DOUBLE_EQ(SSBendPointsForYear(1970).BendPoint1, last.BendPoint1);
}

TEST(SSRules, AverageWageIndexPublishedAndProjected)
{
    // SSA, "National average wage index" (ssa.gov/oact/cola/AWI.html).
    EXPECT_EQ(SSAvgWageForYear(1951), Currency(2799.16));
    EXPECT_EQ(SSAvgWageForYear(2019), Currency(54099.99));
    EXPECT_EQ(SSAvgWageForYear(2022), Currency(63795.13));
    // No index before 1951.
    EXPECT_EQ(SSAvgWageForYear(1945), SSNoAmount);
    // After the last published year: grown by 1.031986 a year, to a whole
    // dollar (halves to even).
    const int last = SSLastAvgWageYear();
    EXPECT_GE(last, 2022);
    const long double lastIndex = SSAvgWageForYear(last).ToExtended();
    EXPECT_EQ(SSAvgWageForYear(last + 3),
              Currency(static_cast<double>(std::nearbyint(lastIndex * std::pow(1.031986L, 3)))));
    // Before 1937 the same growth counted back from 1937.
    EXPECT_EQ(SSAvgWageForYear(1930),
              Currency(static_cast<double>(std::nearbyint(lastIndex * std::pow(1.031986L, -7)))));
}

TEST(SSRules, WageBaseReadersByIntegerYear)
{
    // SSA, "Contribution and benefit base" (ssa.gov/oact/cola/cbb.html).
    const struct
    {
        int Year;
        Currency Expected;
    } years[] = {{-5, Currency()},
                 {1936, Currency()},
                 {1937, Currency(3000)},
                 {1990, Currency(51300)},
                 {2024, Currency(168600)}};
    for (const auto& r : years)
    {
        SCOPED_TRACE(r.Year);
        EXPECT_EQ(GetSSILForYear(r.Year), r.Expected);
    }
    const struct
    {
        int Count, Year;
        Currency Expected;
    } averages[] = {{2, 2024, Currency(164400)},
                    {1, 2024, Currency(168600)},
                    {0, 2024, Currency()},
                    {-1, 2024, Currency()},
                    {3, 1, Currency()}};
    for (const auto& r : averages)
    {
        SCOPED_TRACE(testing::Message() << r.Count << " years to " << r.Year);
        EXPECT_EQ(GetAvgSSIL(r.Count, r.Year), r.Expected);
    }
    // A year past the readers' range stays at its last year, with no wrap.
    EXPECT_EQ(GetSSILForYear(70000), GetSSILForYear(0xFFFF));
}

TEST(SSRules, OffsetsEndAfterDecember2023)
{
    // Social Security Fairness Act, Public Law 118-273: no WEP and no GPO
    // for benefits payable for months after December 2023.
    const struct
    {
        TDateTime Month;
        bool Applies;
    } rows[] = {
        {EncodeDate(2000, 6, 1), true},  {EncodeDate(2023, 12, 1), true}, {EncodeDate(2023, 12, 31), true},
        {EncodeDate(2024, 1, 1), false}, {EncodeDate(2040, 3, 1), false},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(DateToStr(r.Month).toStdString());
        EXPECT_EQ(SSOffsetsApplyInMonth(r.Month), r.Applies);
    }
    EXPECT_EQ(SSOffsetsRepealedFrom(), EncodeDate(2024, 1, 1));
}

TEST(SSRules, AnAgeIsAttainedTheDayBeforeTheBirthday)
{
    // 20 CFR 404.2(c)(4) and SSA's "Retirement benefits by year of birth":
    // a person born on the 1st of a month figures as born in the month
    // before; one born on January 1 as born in the year before.
    const struct
    {
        TDateTime DOB;
        int Months;
        TDateTime Expected;
    } rows[] = {
        {EncodeDate(1960, 5, 1), 67 * 12, EncodeDate(2027, 4, 30)},
        {EncodeDate(1960, 5, 2), 67 * 12, EncodeDate(2027, 5, 2)},
        {EncodeDate(1960, 5, 15), 62 * 12, EncodeDate(2022, 5, 15)},
        {EncodeDate(1962, 1, 1), 62 * 12, EncodeDate(2023, 12, 31)},
        // February 29: the anniversary of a common year is February 28.
        {EncodeDate(1960, 2, 29), 62 * 12, EncodeDate(2022, 2, 28)},
        {EncodeDate(1955, 3, 1), 66 * 12 + 2, EncodeDate(2021, 4, 30)},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(DateToStr(r.DOB).toStdString());
        EXPECT_EQ(SSAgeAttainedDate(r.DOB, r.Months), r.Expected);
    }
}

TEST(SSRules, TruncationsToTheDimeAndTheDollar)
{
    EXPECT_EQ(SSFloorToDime(Currency(1796.59)), Currency(1796.50));
    EXPECT_EQ(SSFloorToDime(Currency(2595.79)), Currency(2595.70));
    EXPECT_EQ(SSFloorToDime(Currency(900)), Currency(900));
    EXPECT_DOUBLE_EQ(SSFloorToDime(741.6667), 741.6);
    EXPECT_DOUBLE_EQ(SSFloorToDollar(741.6), 741);
    // A double's error just below a dime or a dollar is not a dime less.
    EXPECT_DOUBLE_EQ(SSFloorToDime(0.1 * 3), 0.3);
    EXPECT_DOUBLE_EQ(SSFloorToDollar(1059.9999999), 1060);
    EXPECT_EQ(SSFloorToDollar(std::nan("")), 0);
}

// The truncations floor without the library's call: bit for bit the
// library's floor of the same sum (0.001 of slack), for negative amounts,
// signed zeros, halves, whole numbers and values beyond 2^52.
TEST(SSRules, TruncationsFloorAsTheLibraryDoes)
{
    const double values[] = {0.0,      -0.0,    -0.001,   0.5,        -0.5,      0.999,  -0.9995, 1.0,
                             -1.0,     741.6,   -741.6,   1059.9999999, 123456.789, -2.25,  1e-300, -1e-300,
                             4503599627370495.5, -4503599627370495.5, 9007199254740993.0, 1e300, -1e300};
    const auto bits = [](double aValue) {
        std::uint64_t b = 0;
        std::memcpy(&b, &aValue, sizeof b);
        return b;
    };
    for (const double v : values)
    {
        SCOPED_TRACE(v);
        EXPECT_EQ(bits(SSFloorToDollar(v)), bits(std::floor(v + 0.001)));
        EXPECT_EQ(bits(SSFloorToDime(v)), bits(std::floor(v * 10 + 0.001) / 10));
    }
}

TEST(SSRules, COLAsRaiseThePIAFromItsYearTruncatedEachTime)
{
    // SSA Office of the Chief Actuary, "Cost-of-Living Adjustment: how it
    // applies" (ssa.gov/oact/COLA/colaapplic.html): a PIA of $2,010.50
    // raised by a 2.5 % COLA is $2,060.70 after truncation to the dime.
    // The 2.5 % is the COLA of December 2024 (data/ss/COLA.txt).
    EXPECT_DOUBLE_EQ(SSAmountWithCOLAs(2010.50, 2024, 2025, 0), 2060.70);
    // Published COLAs of December 2021 (5.9 %), 2022 (8.7 %) and 2023
    // (3.2 %), each truncated: 1,059.00, 1,151.10, 1,187.90.
    EXPECT_DOUBLE_EQ(SSAmountWithCOLAs(1000, 2021, 2024, 0), 1187.90);
    // Beyond the last published one (December 2025) the assumed rate.
    EXPECT_DOUBLE_EQ(SSCOLAPercentForYear(2025, 9), 2.8);
    EXPECT_DOUBLE_EQ(SSCOLAPercentForYear(2026, 2.5), 2.5);
    EXPECT_DOUBLE_EQ(SSAmountWithCOLAs(1000, 2026, 2028, 2), 1040.40);
    // No increase before the amount's own year.
    EXPECT_DOUBLE_EQ(SSAmountWithCOLAs(1000, 2030, 2026, 2), 1000);
    // Amounts of two years compared in one year's dollars, either way.
    EXPECT_NEAR(SSAmountInYear(1000, 2024, 2026, 0), 1000 * 1.025 * 1.028, 1e-9);
    EXPECT_NEAR(SSAmountInYear(1000 * 1.025 * 1.028, 2026, 2024, 0), 1000, 1e-9);
}

TEST(SSRules, COLAsCarriedOnAYearAtATimeMatchTheWholeWalk)
{
    // A calculation grows an amount on from the year before: it must give
    // the very figure of a walk from the amount's own year, across the
    // published COLAs and the assumed ones, before the own year (no
    // increase) and beyond the walk's limit of 150 years.
    struct TCase
    {
        double Amount;
        int From;
        int To;
        double Assumed;
    };
    const TCase cases[] = {
        {2010.50, 2020, 2060, 2.3}, {1234.56, 2027, 2070, 3.1}, {987.65, 2030, 2026, 2.0}, {1500.00, 1990, 2150, 1.7},
    };
    for (const TCase& c : cases)
    {
        double carried = SSAmountWithCOLAs(c.Amount, c.From, c.From - 3, c.Assumed);
        for (int year = c.From - 2; year <= c.To; ++year)
        {
            carried = SSAmountWithCOLAsOn(carried, year - 1, c.From, year, c.Assumed);
            ASSERT_EQ(carried, SSAmountWithCOLAs(c.Amount, c.From, year, c.Assumed))
                << c.Amount << " from " << c.From << " to " << year;
        }
        // Several years at once likewise.
        const int mid = (c.From + c.To) / 2;
        EXPECT_EQ(SSAmountWithCOLAsOn(SSAmountWithCOLAs(c.Amount, c.From, mid, c.Assumed), mid, c.From, c.To,
                                      c.Assumed),
                  SSAmountWithCOLAs(c.Amount, c.From, c.To, c.Assumed));
    }
}

}   // namespace
