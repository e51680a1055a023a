#pragma once
// TSet<E>: a set of the values of an unscoped enumeration, kept as a bit mask
// (bit n stands for the ordinal n), as Pascal sets are.
#include <bitset>
#include <cstddef>
#include <initializer_list>

template <typename E, std::size_t N = 64>
class TSet
{
public:
    constexpr TSet() = default;
    TSet(std::initializer_list<E> aValues)
    {
        for (E v : aValues)
            Include(v);
    }

    bool Contains(E aValue) const { return InRange(aValue) && FBits.test(static_cast<std::size_t>(aValue)); }
    TSet& Include(E aValue)
    {
        if (InRange(aValue))
            FBits.set(static_cast<std::size_t>(aValue));
        return *this;
    }
    TSet& Exclude(E aValue)
    {
        if (InRange(aValue))
            FBits.reset(static_cast<std::size_t>(aValue));
        return *this;
    }
    bool IsEmpty() const { return FBits.none(); }
    std::size_t Count() const { return FBits.count(); }
    void Clear() { FBits.reset(); }

    // The mask of the first 64 ordinals, as stored in settings and scripts.
    unsigned long long ToMask() const { return (FBits & std::bitset<N>(~0ULL)).to_ullong(); }
    static TSet FromMask(unsigned long long aMask)
    {
        TSet s;
        s.FBits = std::bitset<N>(aMask);
        return s;
    }

    TSet operator+(const TSet& o) const { TSet r(*this); r.FBits |= o.FBits; return r; }
    TSet operator-(const TSet& o) const { TSet r(*this); r.FBits &= ~o.FBits; return r; }
    TSet operator*(const TSet& o) const { TSet r(*this); r.FBits &= o.FBits; return r; }
    TSet& operator+=(const TSet& o) { FBits |= o.FBits; return *this; }
    TSet& operator-=(const TSet& o) { FBits &= ~o.FBits; return *this; }
    bool operator==(const TSet& o) const { return FBits == o.FBits; }
    bool operator!=(const TSet& o) const { return FBits != o.FBits; }

private:
    static bool InRange(E aValue)
    {
        auto i = static_cast<long long>(aValue);
        return i >= 0 && static_cast<std::size_t>(i) < N;
    }
    std::bitset<N> FBits;
};
