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
        TPowers& powers = PowersOf(aBase);
        const auto at = static_cast<std::size_t>(aExponent);
        if (powers.Known.size() <= at)
        {
            powers.Known.resize(at + 1, false);
            powers.Values.resize(at + 1, 1.0L);
        }
        if (!powers.Known[at])
        {
            powers.Values[at] = std::pow(aBase, aExponent);
            powers.Known[at] = true;
        }
        return powers.Values[at];
    }

private:
    struct TPowers
    {
        bool Used = false;
        long double Base = 0;
        std::vector<bool> Known;
        std::vector<long double> Values;
    };

    TPowers& PowersOf(long double aBase)
    {
        // A base that is not a number never equals itself: its powers are
        // worked out anew in the slot used longer ago.
        for (std::size_t i = 0; i < FPowers.size(); ++i)
            if (FPowers[i].Used && FPowers[i].Base == aBase)
            {
                FRecent = i;
                return FPowers[i];
            }
        FRecent = 1 - FRecent;
        TPowers& slot = FPowers[FRecent];
        slot.Used = true;
        slot.Base = aBase;
        slot.Known.clear();
        slot.Values.clear();
        return slot;
    }

    std::array<TPowers, 2> FPowers{};
    std::size_t FRecent = 1;
};
