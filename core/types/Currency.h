#pragma once
// Currency: fixed-point money, a signed 64-bit count of 1/10000 dollar.
// Conversion from a floating value rounds half to even, on the extended
// precision product, as the original runtime did. Sums and differences of
// currency values are exact; never add money in double where an amount is
// currency.
#include <QString>
#include <compare>
#include <cstdint>

class Currency
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    // Whole dollars.
    constexpr Currency(int aDollars) : FValue(static_cast<std::int64_t>(aDollars) * Scale) {}
    // Dollars as a floating value, rounded half to even to 1/10000.
    explicit Currency(double aDollars) : FValue(RoundToCount(aDollars)) {}

    static constexpr Currency FromRaw(std::int64_t aCount)
    {
        Currency c;
        c.FValue = aCount;
        return c;
    }
    static Currency FromDouble(double aDollars) { return Currency(aDollars); }
    // Text such as "-1234.5678"; throws EConvertError when it is not a number.
    static Currency FromString(const QString& aText);

    constexpr std::int64_t Raw() const { return FValue; }
    double ToDouble() const { return static_cast<double>(FValue) / Scale; }
    long double ToExtended() const { return static_cast<long double>(FValue) / Scale; }
    // Plain text with up to four decimals and no trailing zeros ("12.5").
    QString ToString() const;

    constexpr Currency operator-() const { return FromRaw(-FValue); }
    constexpr Currency operator+(Currency o) const { return FromRaw(FValue + o.FValue); }
    constexpr Currency operator-(Currency o) const { return FromRaw(FValue - o.FValue); }
    Currency& operator+=(Currency o) { FValue += o.FValue; return *this; }
    Currency& operator-=(Currency o) { FValue -= o.FValue; return *this; }
    // Product of two amounts, rounded half to even to 1/10000.
    Currency operator*(Currency o) const;
    Currency operator*(int n) const { return FromRaw(FValue * n); }
    Currency operator*(std::int64_t n) const { return FromRaw(FValue * n); }
    Currency& operator*=(int n) { FValue *= n; return *this; }
    // Quotient by a whole number, rounded half to even.
    Currency operator/(std::int64_t n) const;
    Currency operator/(int n) const { return *this / static_cast<std::int64_t>(n); }
    // Mixed with floating values the result is floating (as in the original,
    // where the arithmetic ran in extended precision); wrap it in Currency()
    // to store it.
    double operator*(double d) const { return static_cast<double>(ToExtended() * d); }
    double operator/(double d) const { return static_cast<double>(ToExtended() / d); }
    double operator/(Currency o) const { return static_cast<double>(static_cast<long double>(FValue) / o.FValue); }

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

    static std::int64_t RoundToCount(double aDollars);

private:
    std::int64_t FValue = 0;
};

inline double operator*(double d, Currency c) { return c * d; }
inline Currency operator*(int n, Currency c) { return c * n; }

// Round half to even, in extended precision, to a whole number.
std::int64_t RoundHalfEven(long double aValue);
