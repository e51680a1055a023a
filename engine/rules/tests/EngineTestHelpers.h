#pragma once
// Small helpers the engine's tests share: money printed in failure
// messages, dollar amounts, month ends, a counter of change notices and the
// tiers of a tax table as numbers.
#include "core/DateRoutines.h"
#include "core/NotifyEvents.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/rules/TaxTableTiers.h"

#include <cstdint>
#include <ostream>
#include <vector>

// GoogleTest prints a Currency that differs as its text, not as bytes.
inline void PrintTo(const Currency& aValue, std::ostream* aOut)
{
    *aOut << aValue.ToString().toStdString();
}

inline Currency Money(double aDollars)
{
    return Currency(aDollars);
}

// An amount given in whole cents (1234 is $12.34).
inline Currency Cents(std::int64_t aCents)
{
    return Currency::FromRaw(aCents * 100);
}

// A dollar amount rounded half to even to whole cents.
inline Currency RoundedToCents(long double aValue)
{
    return Currency::FromRaw(RoundHalfEven(aValue * 100) * 100);
}

inline TDateTime D(int aYear, int aMonth, int aDay)
{
    return EncodeDate(aYear, aMonth, aDay);
}

inline TDateTime MonthEnd(int aYear, int aMonth)
{
    return EncodeDate(aYear, aMonth, DaysInAMonth(aYear, aMonth));
}

// Counts the change notices of an object that takes a TNotifyEvent.
struct TChangeCounter
{
    int Count = 0;
    TNotifyEvent Event()
    {
        return TNotifyEvent(
            this, [this](void*) { ++Count; }, "TChangeCounter");
    }
};

// The tiers' upper bounds in dollars (-1 for the unbounded top tier) and
// their rates, in order.
inline std::vector<double> TierHighs(const TCustomTaxTableModel& aTable)
{
    std::vector<double> highs;
    for (const TTaxTableTier* t : aTable.TaxTableTiers())
        highs.push_back(t->High().ToDouble());
    return highs;
}

inline std::vector<double> TierPercents(const TCustomTaxTableModel& aTable)
{
    std::vector<double> percents;
    for (const TTaxTableTier* t : aTable.TaxTableTiers())
        percents.push_back(t->Percent());
    return percents;
}
