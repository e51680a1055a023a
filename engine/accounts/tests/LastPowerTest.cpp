// The remembered powers of a growth factor: whatever order the exponents
// and factors are asked in, each answer is the one std::pow gives.
#include "engine/accounts/LastPower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace LastPowerTest {

struct TPowerAsk
{
    long double Base;
    int Exponent;
};

TEST(LastPower, EveryAnswerIsStdPowInAnyOrderOfFactorsAndYears)
{
    const long double a = 1.0L + 3.0L / 100.0L;
    const long double b = 1.0L + 2.5L / 100.0L;
    const long double c = 1.0L + 0.1L / 100.0L;
    // Years going up and back, a factor changing and coming back (two are
    // kept, a third pushes one out), exponents past those kept, negative
    // ones and 0.
    const std::vector<TPowerAsk> asks{
        {a, 1},  {a, 1},   {a, 2},  {a, 7},  {b, 1},  {a, 3},   {b, 40}, {a, 2},  {c, 5},   {a, 2},
        {b, 40}, {b, 1},   {a, 0},  {a, -3}, {a, -3}, {a, 159}, {a, 160}, {a, 500}, {b, 12}, {c, 5},
        {c, 12}, {a, 12}, {b, 12}, {a, 1},
    };
    TLastPower power;
    for (std::size_t i = 0; i < asks.size(); ++i)
    {
        SCOPED_TRACE(i);
        const TPowerAsk& ask = asks[i];
        EXPECT_EQ(power(ask.Base, ask.Exponent), std::pow(ask.Base, ask.Exponent));
    }
}

TEST(LastPower, AFactorThatIsNotANumberLeavesTheOthersRight)
{
    const long double a = 1.03L;
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    TLastPower power;
    EXPECT_EQ(power(a, 4), std::pow(a, 4));
    EXPECT_TRUE(std::isnan(power(nan, 4)));
    EXPECT_TRUE(std::isnan(power(nan, 4)));
    EXPECT_EQ(power(a, 4), std::pow(a, 4));
    EXPECT_EQ(power(a, 5), std::pow(a, 5));
    // A copy answers as the original.
    TLastPower copy = power;
    EXPECT_EQ(copy(a, 5), std::pow(a, 5));
    EXPECT_EQ(copy(1.07L, 9), std::pow(1.07L, 9));
}

}   // namespace LastPowerTest
