#include "plans/contrib/TSPContrib.h"

#include "core/NumberRoutines.h"
#include "engine/accounts/RetireFundTypes.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

Currency CalcAgencyContrib(Currency aEEContrib, Currency aPay)
{
    if (aPay <= Currency())
        return Currency();
    const double pay = aPay.ToDouble();
    const double ratio = aEEContrib.ToDouble() / pay;
    double agency;
    if (ratio <= 0.03)
        agency = pay * (ratio + 0.01);
    else
        agency = pay * 0.04 + (std::min(ratio, 0.05) - 0.03) * pay * 0.5;
    return Currency(RoundMoney(agency));
}

TTSPContribSplit SplitTSPContribs(Currency aPreTax, Currency aRoth, Currency aAllowed)
{
    const Currency sum = aPreTax + aRoth;
    if (sum <= Currency() || aAllowed >= sum)
        return {aPreTax, aRoth};
    const Currency allowed = std::max(aAllowed, Currency());
    const Currency roth(RoundMoney(allowed.ToDouble() * aRoth.ToDouble() / sum.ToDouble()));
    return {allowed - roth, roth};
}

TTSPAgencyContrib TSPAgencyContribForStep(Currency aEETotal, Currency aPay, Currency aERAllowed,
                                          bool aHasAccumulators)
{
    const Currency amount = std::min(CalcAgencyContrib(aEETotal, aPay), aERAllowed);
    const bool fixed = aEETotal == Currency() && amount > Currency() && aHasAccumulators;
    return {amount, fixed ? amount : Currency()};
}

Currency TSPContribValue(TRetireActDepMethod aMethod, double aPercent, Currency aDollar)
{
    return aMethod == radmPercentOfPay ? Currency(aPercent) : aDollar;
}

bool TSPCatchupApplies(int aYear, int aBirthYear)
{
    return aYear - aBirthYear >= 50;
}

bool TSPHigherCatchupApplies(int aYear, int aBirthYear)
{
    const int age = aYear - aBirthYear;
    return age >= 60 && age <= 63;
}

void UpdateTSPLimitsForYear(TAnnualContribInfo& aLimits, int aYear, int aBirthYear, int aRMDYear, double aCOLA,
                            bool aResetYTDContrib)
{
    aLimits.UpdateLimitsForYear(aYear, aBirthYear, aResetYTDContrib, TSPCatchupApplies(aYear, aBirthYear),
                                TSPHigherCatchupApplies(aYear, aBirthYear), aYear >= aRMDYear, aCOLA);
}

TTSPContribSplit CapTSPContribs(TAnnualContribInfo& aLimits, Currency aPreTax, Currency aRoth)
{
    const Currency sum = aPreTax + aRoth;
    if (sum <= Currency())
        return {aPreTax, aRoth};
    return SplitTSPContribs(aPreTax, aRoth, aLimits.GetEEActualContrib(sum, Currency()));
}
