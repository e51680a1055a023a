#pragma once
// The change rule of the employer and paycheck models: a setter stores its
// value and reports a change only on a real change, exactly for integers,
// enumerations, Booleans and texts, by more than 0.0001 for rates and
// amounts kept as doubles.
//
//   void SetPayPerYear(int aValue) { UpdateField(FPayPerYear, aValue, FOnChanged); }
//   void SetFICARate(double aValue) { UpdateRate(FFICARate, aValue, FOnChanged); }
#include "core/NumberRoutines.h"

#include <functional>

using TChangeNotice = std::function<void()>;

// Stores aValue when it differs; true when it did.
template <class V>
bool StoreIfChanged(V& aField, const V& aValue)
{
    if (aField == aValue)
        return false;
    aField = aValue;
    return true;
}

// Calls aOnChanged when it is set.
inline void NotifyChange(const TChangeNotice& aOnChanged)
{
    if (aOnChanged)
        aOnChanged();
}

// Stores aValue and calls aOnChanged (when set) when it differs.
template <class V>
void UpdateField(V& aField, const V& aValue, const TChangeNotice& aOnChanged)
{
    if (StoreIfChanged(aField, aValue))
        NotifyChange(aOnChanged);
}

// The same with the 0.0001 tolerance of rates and double amounts.
inline void UpdateRate(double& aField, double aValue, const TChangeNotice& aOnChanged)
{
    if (!DoubleValuesDiffer(aField, aValue))
        return;
    aField = aValue;
    NotifyChange(aOnChanged);
}
