#pragma once
// The small roundings, amounts and names that several files of the paycheck
// model share.
#include "core/types/Currency.h"
#include "core/types/SysUtils.h"
#include "engine/rules/CentRounding.h"

#include <QString>
#include <cmath>

// The federal withholding table of the tax-table file.
inline constexpr int FederalTaxTableID = 88;

// The settings sections of an employer's local taxes: "LocalTax" + index.
inline QString LocalTaxSection()
{
    return QStringLiteral("LocalTax");
}

// To four decimals, halves to even.
inline double RoundTo4(double aValue)
{
    return std::nearbyint(aValue * 10000.0) / 10000.0;
}

// Whole cents, half a cent to the even cent.
inline Currency Cents(long double aDollars)
{
    return CentRounding::RoundToCents(aDollars);
}

// aPercent percent of aBase in whole cents.
inline Currency PercentOf(Currency aBase, double aPercent)
{
    return CentRounding::RoundToCents(aBase.ToExtended() * aPercent / 100.0L);
}

inline Currency MaxZero(Currency aValue)
{
    return aValue < Currency() ? Currency() : aValue;
}

// "$1,234.56".
inline QString MoneyText(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble());
}
