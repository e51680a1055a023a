#include "paycheck/DeferralLimits.h"

#include "core/types/Exception.h"
#include "engine/accounts/RetireFundTypes.h"

using namespace Qt::StringLiterals;

namespace {
// The row of aYear from the engine's table; years past it take its last row.
const TYearContribLimits& TableRow(int aYear)
{
    return ContribLimitsForYear(aYear > ContribLimitsLastYear ? ContribLimitsLastYear : aYear);
}
}   // namespace

Currency CalcElectiveDeferralLimit(int aYear)
{
    if (aYear >= ContribLimitsFirstYear)
        return TableRow(aYear).ElectiveDeferral;
    switch (aYear)
    {
    case 2002: return Currency(11000);
    case 2003: return Currency(12000);
    case 2004: return Currency(13000);
    case 2005: return Currency(14000);
    case 2006: return Currency(15000);
    case 2007: return Currency(15500);
    default: break;
    }
    throw ERangeError(u"MEA Dollar Limit Year is out of range [%1]"_s.arg(aYear));
}

Currency GetElectiveDeferralLimit(int aYear)
{
    return CalcElectiveDeferralLimit(aYear);
}

Currency Get457DeferralLimit(int aYear)
{
    switch (aYear)
    {
    case 1997: return Currency(7500);
    case 1998:
    case 1999:
    case 2000: return Currency(8000);
    case 2001: return Currency(8500);
    default: return CalcElectiveDeferralLimit(aYear);
    }
}

Currency GetCatchUpLimit(int aYear)
{
    if (aYear >= ContribLimitsFirstYear)
        return TableRow(aYear).Catchup;
    switch (aYear)
    {
    case 2002: return Currency(1000);
    case 2003: return Currency(2000);
    case 2004: return Currency(3000);
    case 2005: return Currency(4000);
    case 2006:
    case 2007: return Currency(5000);
    default: return Currency();   // no catch-up before 2002
    }
}
