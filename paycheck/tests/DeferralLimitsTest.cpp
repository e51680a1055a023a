#include "paycheck/DeferralLimits.h"

#include "core/types/Exception.h"

#include <gtest/gtest.h>

namespace {

// The published IRS figures (elective deferral under IRC 402(g), catch-up
// under 414(v)); 2025 from Notice 2024-80, 2026 from Notice 2025-67.
struct TDeferralCase
{
    int Year;
    double Deferral;
    double Four57;
    double CatchUp;
};

TEST(DeferralLimits, PublishedFiguresByYear)
{
    const TDeferralCase cases[] = {
        {2002, 11000, 11000, 1000}, {2003, 12000, 12000, 2000}, {2006, 15000, 15000, 5000}, {2007, 15500, 15500, 5000},
        {2008, 15500, 15500, 5000}, {2009, 16500, 16500, 5500}, {2012, 17000, 17000, 5500}, {2015, 18000, 18000, 6000},
        {2019, 19000, 19000, 6000}, {2020, 19500, 19500, 6500}, {2022, 20500, 20500, 6500}, {2023, 22500, 22500, 7500},
        {2024, 23000, 23000, 7500}, {2025, 23500, 23500, 7500}, {2026, 24500, 24500, 8000},
    };
    for (const TDeferralCase& c : cases)
    {
        SCOPED_TRACE(c.Year);
        EXPECT_EQ(CalcElectiveDeferralLimit(c.Year), Currency(c.Deferral));
        EXPECT_EQ(GetElectiveDeferralLimit(c.Year), Currency(c.Deferral));
        EXPECT_EQ(Get457DeferralLimit(c.Year), Currency(c.Four57));
        EXPECT_EQ(GetCatchUpLimit(c.Year), Currency(c.CatchUp));
    }
}

TEST(DeferralLimits, YearsPastTheTableKeepTheNewestLimitsNeverLower)
{
    // However far ahead an adviser looks, the limit is the newest published,
    // never a figure from years ago.
    for (int year : {2027, 2030, 2060})
    {
        SCOPED_TRACE(year);
        EXPECT_EQ(CalcElectiveDeferralLimit(year), Currency(24500));
        EXPECT_EQ(Get457DeferralLimit(year), Currency(24500));
        EXPECT_EQ(GetCatchUpLimit(year), Currency(8000));
    }
}

TEST(DeferralLimits, EarlyYearsOf457AndCatchUpAndTheRefusedYears)
{
    struct Case
    {
        int Year;
        double Four57;   // -1: refused
        double CatchUp;
    };
    const Case cases[] = {
        {1996, -1, 0}, {1997, 7500, 0}, {1998, 8000, 0}, {2000, 8000, 0}, {2001, 8500, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Year);
        if (c.Four57 < 0)
            EXPECT_THROW(Get457DeferralLimit(c.Year), ERangeError);
        else
            EXPECT_EQ(Get457DeferralLimit(c.Year), Currency(c.Four57));
        EXPECT_EQ(GetCatchUpLimit(c.Year), Currency(c.CatchUp));
    }
}

TEST(DeferralLimits, RefusedYearNamesItselfInTheMessage)
{
    for (int year : {2001, 1996, 1990})
    {
        SCOPED_TRACE(year);
        try
        {
            CalcElectiveDeferralLimit(year);
            ADD_FAILURE() << "no exception for " << year;
        }
        catch (const ERangeError& e)
        {
            EXPECT_EQ(e.Message(), QStringLiteral("MEA Dollar Limit Year is out of range [%1]").arg(year));
        }
    }
}

}   // namespace
