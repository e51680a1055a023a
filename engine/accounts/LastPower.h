#pragma once
// TLastPower: std::pow of a growth factor to a whole number of years, each
// power worked out once and remembered. A month loop asks for the same
// power every month of a year, the next year for the next power, and every
// projection of a search asks for them all again (the factor stays, only
// the years move); a power in extended precision costs more than the rest
// of the month's step. A remembered power is the very value std::pow gave.
// The powers of the two factors asked for last are kept (an income grows by
// one rate before its owner retires and by another after).
//
//     TLastPower FGrowth;   // a member of the account
//     amount = IncomeRound2(base.ToExtended() * FGrowth(1.0L + rate, years));
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

class TLastPower
{
public:
    // Exponents from 0 up to this many years are remembered; others are
    // worked out every time.
    static constexpr int KeptExponents = 160;

    long double operator()(long double aBase, int aExponent)
    {
        if (aExponent < 0 || aExponent >= KeptExponents)
            return std::pow(aBase, aExponent);
        std::vector<long double>& values = PowersOf(aBase);
        const auto at = static_cast<std::size_t>(aExponent);
        if (values.size() <= at)
            values.resize(at + 1, NotKnown());
        // A power not worked out yet is held as a NaN, so that the month's
        // lookup reads the value's own line and no line of flags beside it
        // (an account asks for one every month, between the months of a
        // hundred other accounts). A power that is itself a NaN (of a base
        // that is one) is only worked out again, to the same value.
        long double& value = values[at];
        if (std::isnan(value))
            value = std::pow(aBase, aExponent);
        return value;
    }

private:
    static long double NotKnown() { return std::numeric_limits<long double>::quiet_NaN(); }

    // The powers of FBases[i] by exponent, in FValues[i].
    std::vector<long double>& PowersOf(long double aBase)
    {
        // A base that is not a number never equals itself: its powers are
        // worked out anew in the slot used longer ago.
        for (std::size_t i = 0; i < FBases.size(); ++i)
            if (FBases[i] == aBase)
            {
                FRecent = i;
                return FValues[i];
            }
        FRecent = 1 - FRecent;
        FBases[FRecent] = aBase;
        FValues[FRecent].clear();
        return FValues[FRecent];
    }

    // What every lookup reads and writes comes first, together: the bases
    // (a slot not used yet holds a NaN, which no base equals), the slot
    // used last, then where each slot's powers are.
    std::array<long double, 2> FBases{NotKnown(), NotKnown()};
    std::size_t FRecent = 1;
    std::array<std::vector<long double>, 2> FValues{};
};
