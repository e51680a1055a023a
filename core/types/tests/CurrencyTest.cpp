#include "core/types/Currency.h"
#include "core/types/Exception.h"

#include <gtest/gtest.h>

TEST(Currency, FromDoubleRoundsHalfToEvenAtTheFourthDecimal)
{
    // Binary fractions whose count of 1/10000 ends in exactly one half.
    struct Case { double in; std::int64_t raw; };
    const Case cases[] = {
        {0.03125, 312},     // 312.5 -> even 312
        {0.09375, 938},     // 937.5 -> even 938
        {-0.03125, -312},
        {-0.09375, -938},
        {2.5, 25000},
        {123456.78, 1234567800},
        {0.00004, 0},
        {0.00006, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency(c.in).Raw(), c.raw) << c.in;
    EXPECT_EQ(RoundHalfEven(2.5L), 2);
    EXPECT_EQ(RoundHalfEven(3.5L), 4);
    EXPECT_EQ(RoundHalfEven(-2.5L), -2);
    EXPECT_EQ(RoundHalfEven(-3.5L), -4);
    EXPECT_EQ(RoundHalfEven(-3.4L), -3);
}

TEST(Currency, SumsAreExactWhereDoublesDrift)
{
    Currency total;
    double d = 0;
    for (int i = 0; i < 1000; ++i)
    {
        total += Currency(0.1);
        d += 0.1;
    }
    EXPECT_EQ(total, Currency(100));
    EXPECT_NE(d, 100.0);
}

TEST(Currency, ProductsAndQuotientsRoundHalfToEven)
{
    // 0.0005 * 0.5 = 0.00025 -> 2.5 counts -> 2
    EXPECT_EQ((Currency::FromRaw(5) * Currency::FromRaw(5000)).Raw(), 2);
    // 0.0015 * 0.5 = 0.00075 -> 7.5 counts -> 8
    EXPECT_EQ((Currency::FromRaw(15) * Currency::FromRaw(5000)).Raw(), 8);
    EXPECT_EQ((Currency::FromRaw(-15) * Currency::FromRaw(5000)).Raw(), -8);
    EXPECT_EQ((Currency(100) * Currency(1.5)), Currency(150));
    EXPECT_EQ((Currency::FromRaw(5) / 2).Raw(), 2);
    EXPECT_EQ((Currency::FromRaw(7) / 2).Raw(), 4);
    EXPECT_EQ((Currency::FromRaw(-7) / 2).Raw(), -4);
    EXPECT_THROW(Currency(1) / 0, EConvertError);
    EXPECT_DOUBLE_EQ(Currency(10) * 0.5, 5.0);
}

TEST(Currency, TextRoundTrip)
{
    EXPECT_EQ(Currency::FromString(QStringLiteral("12.5")).Raw(), 125000);
    EXPECT_EQ(Currency::FromString(QStringLiteral("-0.0001")).Raw(), -1);
    EXPECT_EQ(Currency::FromRaw(125000).ToString(), QStringLiteral("12.5"));
    EXPECT_EQ(Currency::FromRaw(-1).ToString(), QStringLiteral("-0.0001"));
    EXPECT_THROW(Currency::FromString(QStringLiteral("12x")), EConvertError);
    EXPECT_THROW(Currency(std::nan("")), EConvertError);
}
