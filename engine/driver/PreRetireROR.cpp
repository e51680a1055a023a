#include "engine/driver/PreRetireROR.h"

#include "core/NumberRoutines.h"

#include <algorithm>
#include <cmath>

namespace {

quint8 NormalYearType(quint8 aYearType)
{
    return aYearType == 0 ? 0 : 1;
}

// Rates are compared relative to their size: the rates themselves come
// from settings and are either the same value or clearly different.
bool SameRate(double a, double b)
{
    const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= tolerance;
}

}   // namespace

TDailyROR::TDailyROR(double aROR, quint8 aYearType)
    : FROR(aROR), FYearType(NormalYearType(aYearType)),
      FDailyFactor(DeannualizeRate(FYearType == 0 ? 365 : 366, aROR) + 1)
{}

TDailyROR* TDailyRORs::Find(quint8 aYearType, double aROR)
{
    const quint8 yearType = NormalYearType(aYearType);
    for (int i = 0; i < Count(); ++i)
    {
        TDailyROR* item = Items(i);
        if (item->YearType() == yearType && SameRate(item->ROR(), aROR))
            return item;
    }
    auto* common = new TDailyROR(aROR, 0);
    auto* leap = new TDailyROR(aROR, 1);
    Add(common);
    Add(leap);
    return yearType == 0 ? common : leap;
}

TPreRetireROR::TPreRetireROR(quint8 aYearType, int aDays, double aROR, double aFactor)
    : FDays(aDays), FFactor(aFactor), FROR(aROR), FYearType(aYearType)
{}

TPreRetireROR* TPreRetireRORs::Find(quint8 aYearType, int aDays, double aROR)
{
    const quint8 yearType = NormalYearType(aYearType);
    for (int i = 0; i < Count(); ++i)
    {
        TPreRetireROR* item = Items(i);
        if (item->YearType() == yearType && item->Days() == aDays && DoubleValuesSame(item->ROR(), aROR))
            return item;
    }
    const double daily = FDailyRORs.Find(yearType, aROR)->DailyFactor();
    auto* item = new TPreRetireROR(yearType, aDays, aROR, std::pow(daily, aDays));
    Add(item);
    return item;
}
