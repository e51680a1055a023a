#include "plans/contrib/ContribTiers.h"

#include "core/NumberRoutines.h"
#include "core/types/Fields.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

const TFields<TContribTier>& TContribTier::Fields()
{
    using F = TFieldRow<TContribTier>;
    using T = TContribTier;
    static const TFields<TContribTier> fields{
        F{u"High"_s, &T::High, nullptr, u"Up To"_s},
        F{u"Percent"_s, &T::Percent, nullptr, u"Percent"_s, u"0.####%"_s},
        F{u"MaxPercent"_s, &T::MaxPercent, nullptr, u"Maximum Percent of Salary"_s, u"0.####%"_s},
    };
    return fields;
}

TContribTier* TContribTiers::Add(double aHigh, double aPercent, double aMaxPercent)
{
    auto* tier = new TContribTier(aHigh, aPercent, aMaxPercent);
    TObjectList::Add(tier);
    return tier;
}

void TContribTiers::AddTiersByHigh(double aHigh, TContribTiers& aTiers) const
{
    for (const TContribTier* tier : *this)
        if (DoubleValuesSame(tier->High(), aHigh))
            aTiers.Add(tier->High(), tier->Percent(), tier->MaxPercent());
}

int TContribTiers::GetHighCount() const
{
    if (IsEmpty())
        return 0;
    int count = 1;
    double runHigh = First()->High();
    for (const TContribTier* tier : *this)
        if (DoubleValuesDiffer(tier->High(), runHigh))
        {
            ++count;
            runHigh = tier->High();
        }
    return count;
}

double TContribTiers::PenultimateYOSRequired() const
{
    double highest = 0;
    for (const TContribTier* tier : *this)
        highest = std::max(highest, tier->High());
    double result = 0;
    for (const TContribTier* tier : *this)
        if (tier->High() < highest)
            result = std::max(result, tier->High());
    return result;
}

void TContribTiers::Assign(const TContribTiers& aTiers)
{
    if (&aTiers == this)
        return;
    Clear();
    for (const TContribTier* tier : aTiers)
        Add(tier->High(), tier->Percent(), tier->MaxPercent());
}
