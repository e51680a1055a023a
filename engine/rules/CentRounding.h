#pragma once

// Amounts in dollars rounded to whole cents, half a cent to the even cent:
// the step every month record and cash value account takes after a growth
// factor or a share.

#include "core/types/Currency.h"

#include <cstdint>

namespace CentRounding {

// Whole cents from an amount already in cents, by the general rounding; out
// of line so that the FPU's way keeps its value in a register.
[[gnu::noinline]] inline Currency RoundCentsGeneral(long double aCents)
{
    return Currency::FromRaw(RoundHalfEven(aCents) * (Currency::Scale / 100));
}

[[gnu::always_inline]] inline Currency RoundToCents(long double aDollars)
{
    const long double cents = aDollars * 100.0L;
    std::int64_t whole;
    if (RoundHalfEvenInRegister(cents, whole))
        return Currency::FromRaw(whole * (Currency::Scale / 100));
    return RoundCentsGeneral(cents);
}

}   // namespace CentRounding
