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
    Currency& operator+=(Currency o)
    {
        FValue += o.FValue;
        return *this;
    }
    Currency& operator-=(Currency o)
    {
        FValue -= o.FValue;
        return *this;
    }
    // Product of two amounts, rounded half to even to 1/10000.
    Currency operator*(Currency o) const;
    Currency operator*(int n) const { return FromRaw(FValue * n); }
    Currency operator*(std::int64_t n) const { return FromRaw(FValue * n); }
    Currency& operator*=(int n)
    {
        FValue *= n;
        return *this;
    }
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

    // Throws EConvertError for NaN, an infinity or a value beyond the count.
    static std::int64_t RoundToCount(double aDollars);

private:
    // The checks and messages of RoundToCount, out of line: only a value
    // the inline test rejects comes here.
    static std::int64_t RoundToCountChecked(double aDollars);

    std::int64_t FValue = 0;
};

inline double operator*(double d, Currency c)
{
    return c * d;
}
inline Currency operator*(int n, Currency c)
{
    return c * n;
}

// Round half to even, in extended precision, to a whole number. Every
// amount a projection stores goes through here, so the usual case is
// inline; whole numbers of 2^62 and more, infinities and NaN go to
// RoundHalfEvenFloor.
std::int64_t RoundHalfEvenFloor(long double aValue);

inline std::int64_t RoundHalfEven(long double aValue)
{
#if (defined(__x86_64__) || defined(__i386__)) && __LDBL_MANT_DIG__ == 64
    // The x87 extended format read as integers: the whole part and the
    // fraction by shifts. std::floor would switch the FPU's rounding mode
    // there and back, which costs more than the rest of a money step.
    struct TExtended
    {
        std::uint64_t Mantissa;
        std::uint16_t SignExponent;
    } bits;
    __builtin_memcpy(&bits, &aValue, sizeof(std::uint64_t) + sizeof(std::uint16_t));
    const int exponent = (bits.SignExponent & 0x7fff) - 16383;
    if (exponent < 62)
    {
        const bool negative = (bits.SignExponent & 0x8000) != 0;
        std::uint64_t whole = 0;
        if (exponent == -1)
            whole = bits.Mantissa == (std::uint64_t{1} << 63) ? 0 : 1;   // 0.5 goes to the even 0
        else if (exponent >= 0)
        {
            const int shift = 63 - exponent;
            const std::uint64_t half = std::uint64_t{1} << (shift - 1);
            const std::uint64_t fraction = bits.Mantissa & ((half << 1) - 1);
            whole = bits.Mantissa >> shift;
            if (fraction > half || (fraction == half && (whole & 1) != 0))
                ++whole;
        }
        // Below one half (zero and the denormals among them): 0.
        return negative ? -static_cast<std::int64_t>(whole) : static_cast<std::int64_t>(whole);
    }
#endif
    return RoundHalfEvenFloor(aValue);
}

// Beyond this the FPU's integer store would overflow.
inline constexpr long double RegisterRoundLimit = 4.6e18L;

// RoundHalfEven of aValue by the FPU's own integer store, which rounds half
// to even when its rounding control is at the default, without taking the
// value apart in memory (that store and reload is most of a month step in
// the withdrawal loops). False, with aWhole untouched, under any other
// rounding mode, for a value of RegisterRoundLimit or more (infinities and
// NaN too) and where there is no x87 FPU: the caller then takes
// RoundHalfEven, best out of line, so that the value stays in its register
// on this way.
[[gnu::always_inline]] inline bool RoundHalfEvenInRegister(long double aValue, std::int64_t& aWhole)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && __LDBL_MANT_DIG__ == 64
    std::uint16_t control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    if ((control & 0x0c00) == 0 && aValue < RegisterRoundLimit && aValue > -RegisterRoundLimit)
    {
        __asm__("fistpll %0" : "=m"(aWhole) : "t"(aValue) : "st");
        return true;
    }
#else
    (void)aValue;
    (void)aWhole;
#endif
    return false;
}

inline std::int64_t Currency::RoundToCount(double aDollars)
{
    // NaN fails both comparisons and takes the checked way to its message.
    const long double v = static_cast<long double>(aDollars) * Scale;
    if (v < 9.2233720368547758e18L && v > -9.2233720368547758e18L)
        return RoundHalfEven(v);
    return RoundToCountChecked(aDollars);
}
