// Rounding dollar amounts to whole cents, half a cent to the even cent, under
// every rounding mode the FPU may be left in.
#include "engine/rules/CentRounding.h"

#include "core/types/Exception.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>
#include <random>

namespace {

struct TCentCase
{
    long double Dollars;
    std::int64_t Cents;
};

// Ties go to the even cent on both sides of zero; anything past a tie goes
// to the nearer cent.
const TCentCase kCentCases[] = {
    {0.0L, 0},
    {0.004L, 0},
    {0.005L, 0},
    {0.015L, 2},
    {0.125L, 12},
    {0.375L, 38},
    {0.1250001L, 13},
    {0.1249999L, 12},
    {-0.125L, -12},
    {-0.375L, -38},
    {-0.1250001L, -13},
    {2.5L, 250},
    {1234567.125L, 123456712},
    {-1234567.375L, -123456738},
    {0.0000001L, 0},
    {-0.0000001L, 0},
    {90071992547409.375L, 9007199254740938},
};

Currency Cents(std::int64_t aCents)
{
    return Currency::FromRaw(aCents * (Currency::Scale / 100));
}

class TRoundingMode
{
public:
    explicit TRoundingMode(int aMode) : FSaved(std::fegetround()) { std::fesetround(aMode); }
    ~TRoundingMode() { std::fesetround(FSaved); }
    TRoundingMode(const TRoundingMode&) = delete;
    TRoundingMode& operator=(const TRoundingMode&) = delete;

private:
    int FSaved;
};

TEST(CentRounding, TiesGoToTheEvenCent)
{
    for (const TCentCase& c : kCentCases)
        EXPECT_EQ(CentRounding::RoundToCents(c.Dollars), Cents(c.Cents)) << static_cast<double>(c.Dollars);
}

TEST(CentRounding, AnyFpuRoundingModeGivesTheSameCents)
{
    const int modes[] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    for (const int mode : modes)
    {
        const TRoundingMode scope(mode);
        // Only amounts whose hundredfold is exact: the mode would move any
        // other product before the rounding is reached.
        for (const TCentCase& c : {TCentCase{0.125L, 12}, TCentCase{0.375L, 38}, TCentCase{-0.125L, -12},
                                   TCentCase{-0.375L, -38}, TCentCase{2.5L, 250}, TCentCase{0.015625L, 2}})
            EXPECT_EQ(CentRounding::RoundToCents(c.Dollars), Cents(c.Cents))
                << "mode " << mode << ", " << static_cast<double>(c.Dollars);
    }
}

TEST(CentRounding, AgreesWithTheGeneralRoundingOnGrownBalances)
{
    // Balances grown by monthly factors, the products the month records round.
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<std::int64_t> raw(-1'000'000'000'000LL, 1'000'000'000'000LL);
    std::uniform_real_distribution<double> factor(0.99, 1.01);
    for (int i = 0; i < 200000; ++i)
    {
        const long double dollars = Currency::FromRaw(raw(random)).ToExtended() * factor(random);
        ASSERT_EQ(CentRounding::RoundToCents(dollars), Cents(RoundHalfEven(dollars * 100.0L)))
            << static_cast<double>(dollars);
    }
}

// What the accumulations wrote before RoundMoneyToCurrency: the rounding in
// extended precision, the way back through double and Currency's rounding.
Currency ThroughDouble(long double aDollars)
{
    return Currency(static_cast<double>(RoundMoneyExt(aDollars)));
}

TEST(CentRounding, MoneyToCurrencyIsTheWayThroughDouble)
{
    // Balances and pay from cents to past the largest count, times growth
    // factors, fees and contribution percents: the products the
    // accumulations round. The largest leave a remainder below the cent in
    // double, where only the general expression gives the same count.
    std::mt19937_64 random(20261220);
    std::uniform_real_distribution<double> factor(-0.02, 0.09);
    for (const std::int64_t range : {std::int64_t{1'000'000}, std::int64_t{100'000'000'000},
                                     std::int64_t{1'000'000'000'000'000}, std::int64_t{9'000'000'000'000'000'000}})
    {
        std::uniform_int_distribution<std::int64_t> raw(-range, range);
        for (int i = 0; i < 50000; ++i)
        {
            const long double dollars = Currency::FromRaw(raw(random)).ToExtended() * factor(random);
            ASSERT_EQ(CentRounding::RoundMoneyToCurrency(dollars), ThroughDouble(dollars))
                << static_cast<double>(dollars);
            const long double whole = Currency::FromRaw(raw(random)).ToExtended();
            ASSERT_EQ(CentRounding::RoundMoneyToCurrency(whole), ThroughDouble(whole)) << static_cast<double>(whole);
        }
    }
}

TEST(CentRounding, MoneyToCurrencyAtTiesAndEdges)
{
    const long double limitDollars = static_cast<long double>(CentRounding::MoneyExactCentsLimit) / 100;
    const long double cases[] = {
        0.0L, -0.0L, 0.005L, 0.015L, 0.125L, -0.125L, 0.375L, -0.375L, 2.5L, 1234567.125L,
        // Around the limit of the short way, and past it where double keeps
        // no cents: 10^14 dollars and a cent is 100,000,000,000,000.015625
        // in double.
        limitDollars - 0.01L, limitDollars, limitDollars + 0.01L, -limitDollars - 0.01L, 1e14L + 0.01L,
        -1e14L - 0.01L, 9e14L + 0.03L};
    for (const long double dollars : cases)
        EXPECT_EQ(CentRounding::RoundMoneyToCurrency(dollars), ThroughDouble(dollars)) << static_cast<double>(dollars);
    // Too large for a count and not a number: the same refusal.
    EXPECT_THROW(CentRounding::RoundMoneyToCurrency(1e16L), EConvertError);
    EXPECT_THROW(CentRounding::RoundMoneyToCurrency(std::numeric_limits<long double>::quiet_NaN()), EConvertError);
}

TEST(CentRounding, MoneyToCurrencyUnderAnyFpuRoundingMode)
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> raw(-1'000'000'000'000LL, 1'000'000'000'000LL);
    std::uniform_real_distribution<double> factor(0.99, 1.01);
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO})
    {
        const TRoundingMode scope(mode);
        for (int i = 0; i < 2000; ++i)
        {
            const long double dollars = Currency::FromRaw(raw(random)).ToExtended() * factor(random);
            ASSERT_EQ(CentRounding::RoundMoneyToCurrency(dollars), ThroughDouble(dollars))
                << "mode " << mode << ", " << static_cast<double>(dollars);
        }
    }
}

TEST(CentRounding, KeepOrRoundToCentsIsRoundCurrencyToCents)
{
    // Whole cents, ties either side of zero and the ends of the count.
    const std::int64_t raws[] = {0,    100,  -100, 12345600, 50,  -50, 150, -150, 49,        51,         -49, -51,
                                 1,    -1,   99,   199,      250, 350, -250, -350, 123456789, -123456789,
                                 9'000'000'000'000'000'000, -9'000'000'000'000'000'000};
    for (const std::int64_t raw : raws)
        EXPECT_EQ(CentRounding::KeepOrRoundToCents(Currency::FromRaw(raw)),
                  RoundCurrencyToCents(Currency::FromRaw(raw)))
            << raw;
}

}   // namespace
