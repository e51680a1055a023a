// The savings-needed measures: the growth-factor cache of the pre-retirement
// rate, the present value of the shortfalls at retirement, the level savings
// that would accumulate to it, the lump sum today, the percent of the need
// that is funded, the fully funded retirement dates and the household's
// current contributions.
#include "engine/driver/PreRetireROR.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// ------------------------------------------------------ growth-factor cache

TEST(DailyRORs, FindCreatesBothYearTypesOnceAndMatchesRatesRelatively)
{
    TDailyRORs rors;
    TDailyROR* leap = rors.Find(1, 6.0);
    ASSERT_EQ(rors.Count(), 2);
    EXPECT_EQ(leap->YearType(), 1);
    EXPECT_DOUBLE_EQ(leap->DailyFactor(), std::pow(1.06, 1.0 / 366));
    TDailyROR* common = rors.Find(0, 6.0);
    EXPECT_EQ(rors.Count(), 2);   // made together with the leap-year entry
    EXPECT_EQ(common->YearType(), 0);
    EXPECT_DOUBLE_EQ(common->DailyFactor(), std::pow(1.06, 1.0 / 365));

    // A rate that differs in the 12th significant digit is the same rate;
    // one that differs by 1E-9 is another.
    EXPECT_EQ(rors.Find(0, 6.0 * (1 + 1e-13)), common);
    TDailyROR* other = rors.Find(0, 6.000000001);
    EXPECT_NE(other, common);
    EXPECT_EQ(rors.Count(), 4);

    // A zero rate grows nothing.
    EXPECT_DOUBLE_EQ(rors.Find(0, 0)->DailyFactor(), 1.0);
}

TEST(PreRetireRORs, FindCachesByYearTypeDaysAndRateWithinATenThousandth)
{
    TPreRetireRORs rors;
    TPreRetireROR* month = rors.Find(0, 31, 6.0);
    EXPECT_EQ(month->Days(), 31);
    EXPECT_EQ(month->YearType(), 0);
    EXPECT_NEAR(month->Factor(), std::pow(1.06, 31.0 / 365), 1e-14);
    EXPECT_EQ(rors.Count(), 1);

    EXPECT_EQ(rors.Find(0, 31, 6.00005), month);   // within 0.0001
    EXPECT_EQ(rors.Count(), 1);

    struct Case
    {
        quint8 YearType;
        int Days;
        double ROR;
        double Expected;
    };
    const Case cases[] = {
        {1, 31, 6.0, std::pow(1.06, 31.0 / 366)},   // a leap year
        {0, 30, 6.0, std::pow(1.06, 30.0 / 365)},   // another day count
        {0, 31, 6.001, std::pow(1.06001, 31.0 / 365)},
        {0, 14, 0.0, 1.0},
    };
    for (const Case& c : cases)
    {
        TPreRetireROR* item = rors.Find(c.YearType, c.Days, c.ROR);
        EXPECT_NE(item, month);
        EXPECT_NEAR(item->Factor(), c.Expected, 1e-14) << c.YearType << " " << c.Days << " " << c.ROR;
    }
    EXPECT_EQ(rors.Count(), 5);
    EXPECT_EQ(rors.Find(0, 30, 6.0), rors.Items(2));
}

}   // namespace
