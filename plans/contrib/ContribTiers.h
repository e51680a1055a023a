#pragma once
// The tiers of an employer contribution. A tier's High is its bound in the
// unit of the tier method: annual pay in dollars (etmSalary), age
// (etmAge), years of service (etmYOS), the deferral rate as a fraction of
// pay (etmPercentMatching) or the years-of-service bound of a group of
// tiers (etmYOSPercentMatching); a negative High marks an open last tier.
// Percent and MaxPercent are fractions (0.5 = 50 %). The list keeps the
// order the employer model gives it (ascending High, open tiers last), so
// tiers of equal High stand next to each other. QtCore only.
#include "core/types/Currency.h"
#include "core/types/ObjectList.h"
#include "engine/rules/CentRounding.h"

template <class T>
class TFields;

class TContribTier
{
public:
    TContribTier(double aHigh, double aPercent, double aMaxPercent)
        : FPercent(aPercent), FHigh(aHigh), FMaxPercent(aMaxPercent)
    {}
    static const TFields<TContribTier>& Fields();

    double Percent() const { return FPercent; }
    double High() const { return FHigh; }
    // With etmYOSPercentMatching: the deferral rate up to which the tier's
    // band reaches.
    double MaxPercent() const { return FMaxPercent; }

private:
    double FPercent;
    double FHigh;
    double FMaxPercent;
};

class TContribTiers : public TObjectList<TContribTier>
{
public:
    // Appends a tier; returns it.
    TContribTier* Add(double aHigh, double aPercent, double aMaxPercent);
    // Appends to aTiers a copy of every tier whose High equals aHigh
    // (within 0.0001), in list order.
    void AddTiersByHigh(double aHigh, TContribTiers& aTiers) const;
    // The number of runs of equal High (within 0.0001); 0 when empty.
    int GetHighCount() const;
    // The second-highest High (the largest below the largest), not below 0;
    // 0 for an empty list or when no High lies below the largest.
    double PenultimateYOSRequired() const;
    // Empties the list, then appends a copy of each tier of aTiers.
    void Assign(const TContribTiers& aTiers);
};

// The cumulative contribution of marginal pay bands on aAmount: each tier's
// High caps the amount (a negative High does not), the pay between the
// previous cap and this one earns the tier's Percent times aPercentScale
// (0.01 for percents, 1 for fractions), the running total is rounded to the
// cent at each tier, and the walk stops at the first tier whose High is at
// least the amount. Pay above the last bound earns nothing. TItems lists
// tiers with High() and Percent(), sorted by High with open tiers last.
template <class TItems>
Currency CumulativeBandContrib(const TItems& aTiers, Currency aAmount, long double aPercentScale)
{
    Currency contrib;
    Currency lower;
    const double amount = aAmount.ToDouble();
    for (const auto* tier : aTiers)
    {
        const bool inside = amount <= tier->High();
        const Currency top = tier->High() < 0 || inside ? aAmount : Currency(tier->High());
        contrib = CentRounding::RoundToCents((top - lower).ToExtended() * tier->Percent() * aPercentScale +
                                             contrib.ToExtended());
        if (inside)
            break;
        lower = top;
    }
    return contrib;
}
