#pragma once
// TRateTables: the growth tables a thread built last, kept by the exact
// rate they were built for. Every account of a household builds its daily
// growth table (some seven hundred powers) when it is made and again when
// its rate is set, and most accounts of a household share a handful of
// rates; a table built once is copied to the others. A kept table is the
// very powers std::pow gave for the same rate, so it is kept by the rate's
// bits (0 and -0 apart, any NaN by its own bits) and by the rounding mode
// in force, the two things the powers depend on.
//
// Per thread: the cost-of-waiting waits and the batch project cases on
// worker threads at once.
//
//     const TTable& t = TRateTables<TTable>::Get(rate, [&](TTable& aTable) { ...aTable = powers of rate... });
#include <array>
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <cstddef>
#include <vector>

template <typename TTable>
class TRateTables
{
public:
    // Tables kept a thread; the oldest goes when a new one comes.
    static constexpr std::size_t Kept = 8;

    // The table of aRate: a kept one, or built by aBuild(table) and kept.
    // It stays valid until the thread's next Get of the same table type.
    template <typename TBuild>
    static const TTable& Get(double aRate, TBuild&& aBuild)
    {
        thread_local TRateTables tables;
        return tables.Find(aRate, aBuild);
    }

private:
    struct TEntry
    {
        bool Used = false;
        std::uint64_t Rate = 0;
        int Rounding = 0;
        TTable Table{};
    };

    template <typename TBuild>
    const TTable& Find(double aRate, TBuild& aBuild)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &aRate, sizeof bits);
        const int rounding = std::fegetround();
        for (const TEntry& entry : FEntries)
            if (entry.Used && entry.Rate == bits && entry.Rounding == rounding)
                return entry.Table;
        TEntry* entry = nullptr;
        if (FEntries.size() < Kept)
        {
            FEntries.reserve(Kept);
            entry = &FEntries.emplace_back();
        }
        else
        {
            entry = &FEntries[FNext];
            FNext = (FNext + 1) % Kept;
        }
        // Not kept until built: a build that throws leaves no table.
        entry->Used = false;
        aBuild(entry->Table);
        entry->Rate = bits;
        entry->Rounding = rounding;
        entry->Used = true;
        return entry->Table;
    }

    // On the heap, not in every thread's static storage.
    std::vector<TEntry> FEntries;
    std::size_t FNext = 0;
};
