#pragma once

// Amounts in dollars rounded to whole cents, half a cent to the even cent:
// the step every month record and cash value account takes after a growth
// factor or a share.

#include "core/NumberRoutines.h"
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

// Beyond this many cents the way through double can leave a remainder
// below the cent: Currency(double(whole * 0.01L)) then no longer gives the
// whole cents.
inline constexpr std::int64_t MoneyExactCentsLimit = std::int64_t{1} << 40;

// Currency(static_cast<double>(RoundMoneyExt(aDollars))), the rounding the
// accumulations take for every interest, fee and contribution, without the
// way back through double and a second rounding where the cents are few
// enough for that way to give them unchanged: up to 2^40 cents the three
// roundings of whole * 0.01L, its double and that times 10000 move the count
// by less than 0.025 of a unit, so it rounds back to whole * 100. (So few
// cents lie far inside MoneyRoundLimit: RoundMoneyExt takes the same
// register rounding for them.) Anything else (the FPU in another rounding
// mode, NaN, huge amounts) takes the general expression itself.
[[gnu::always_inline]] inline Currency RoundMoneyToCurrency(long double aDollars)
{
    const long double cents = aDollars * 100;
    std::int64_t whole;
    if (RoundHalfEvenInRegister(cents, whole) && whole < MoneyExactCentsLimit && whole > -MoneyExactCentsLimit)
        return Currency::FromRaw(whole * (Currency::Scale / 100));
    return Currency(static_cast<double>(RoundMoneyExt(aDollars)));
}

// RoundCurrencyToCents without the call for an amount already in whole
// cents, as nearly every contribution of a paycheck is.
[[gnu::always_inline]] inline Currency KeepOrRoundToCents(Currency aValue)
{
    return aValue.Raw() % (Currency::Scale / 100) == 0 ? aValue : RoundCurrencyToCents(aValue);
}

}   // namespace CentRounding
