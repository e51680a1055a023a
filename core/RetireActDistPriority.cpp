/*
 * Fills and copies the ordered lists that rank where retirement money is drawn from. The Add
 * methods skip values already listed, so the first mention fixes a value's place. The tax-wise
 * order keeps two parallel vectors with one list per bracket method, indexed by the method's
 * ordinal. Assigning the outer object passes down level by level to the lists.
 */
#include "core/RetireActDistPriority.h"

void TTaxNeutralDistPriroties::Add(std::initializer_list<TRetireTaxNeutralDistPriority> aItems)
{
    // Each item is checked against the list as it grows, so a repeat within aItems is dropped as
    // well.
    for (TRetireTaxNeutralDistPriority item : aItems)
        if (item != rtndpIncomeAnnuity && !Contains(item))
            Append(item);
}

void TTaxNeutralDistPriroties::AddDefaultItems()
{
    // Values left in the list would keep their old places, because Add passes over them.
    Clear();
    Add({rtndpSideFund, rtndpLowerRetireROR, rtndpLowerRetireBalance});
}

TRetirePayoutMethods::TRetirePayoutMethods()
{
    for (int m = 0; m <= RetirePayoutMethodHigh; ++m)
    {
        const auto method = static_cast<TRetirePayoutMethod>(m);
        // This leaves the ordinals 1 to 6, 8 and 9.
        if (!EXCLUDED_PAYOUT_METHODS.Contains(method) && !RETIRE_PAYOUT_ANNUITY_METHODS.Contains(method))
            Append(method);
    }
}

TTaxWiseDistPriorities::TTaxWiseDistPriorities(TTaxWiseDistPrioirtyMethod aMethod) : FMethod(aMethod)
{
    // Needs FMethod, which the initializer has already set, to choose the order.
    AssignDefaultItems();
}

void TTaxWiseDistPriorities::Add(std::initializer_list<TRetireTaxWiseDistPriority> aItems)
{
    for (TRetireTaxWiseDistPriority item : aItems)
        if (!Contains(item))
            Append(item);
}

void TTaxWiseDistPriorities::Assign(const TTaxWiseDistPriorities& aPriorities, bool aCheckAllExist)
{
    // FMethod is not copied, so a later AssignDefaultItems still follows this object's own method.
    FItems = aPriorities.FItems;
    // A source holding the ordinals 2, 0 becomes 2, 0, 1, 3: the given order stays in front.
    if (aCheckAllExist)
        for (int p = 0; p <= RetireTaxWiseDistPriorityHigh; ++p)
            Add({static_cast<TRetireTaxWiseDistPriority>(p)});
}

void TTaxWiseDistPriorities::AssignDefaultItems()
{
    Clear();
    if (FMethod == twdpmAboveValue)
        Add({rtwdpNonTaxable, rtwdpCapGains, rtwdpPartiallyTaxable, rtwdpFullyTaxable});
    else
        Add({rtwdpFullyTaxable, rtwdpPartiallyTaxable, rtwdpCapGains, rtwdpNonTaxable});
    // Both orders above name all four values; the loop keeps the list complete if the enumeration
    // and its High constant grow.
    for (int p = 0; p <= RetireTaxWiseDistPriorityHigh; ++p)
        Add({static_cast<TRetireTaxWiseDistPriority>(p)});
}

void TTaxNeutralDistSetup::Assign(const TTaxNeutralDistSetup& aSource)
{
    FPriorities.Assign(aSource.FPriorities);
    FPayoutMethodPriority.Assign(aSource.FPayoutMethodPriority);
}

TTaxWiseBaseActTypeDistOrder::TTaxWiseBaseActTypeDistOrder()
{
    // Slot m must hold the list of method m, since the getters index by ordinal. The allow lists
    // also start with every kind, so at first nothing is barred.
    for (int m = 0; m < PriorityCount; ++m)
    {
        FPriorities.emplace_back(static_cast<TTaxWiseDistPrioirtyMethod>(m));
        FAllowDists.emplace_back(static_cast<TTaxWiseDistPrioirtyMethod>(m));
    }
}

TTaxWiseDistPriorities& TTaxWiseBaseActTypeDistOrder::GetPriority(TTaxWiseDistPrioirtyMethod aMethod)
{
    // The reference is to the stored list, so edits through it change this object. An ordinal
    // outside 0 to 2 makes at() throw.
    return FPriorities.at(static_cast<std::size_t>(aMethod));
}

const TTaxWiseDistPriorities& TTaxWiseBaseActTypeDistOrder::GetPriority(TTaxWiseDistPrioirtyMethod aMethod) const
{
    return FPriorities.at(static_cast<std::size_t>(aMethod));
}

TTaxWiseDistPriorities& TTaxWiseBaseActTypeDistOrder::GetAllowDist(TTaxWiseDistPrioirtyMethod aMethod)
{
    return FAllowDists.at(static_cast<std::size_t>(aMethod));
}

const TTaxWiseDistPriorities& TTaxWiseBaseActTypeDistOrder::GetAllowDist(TTaxWiseDistPrioirtyMethod aMethod) const
{
    return FAllowDists.at(static_cast<std::size_t>(aMethod));
}

void TTaxWiseBaseActTypeDistOrder::Assign(const TTaxWiseBaseActTypeDistOrder& aSource)
{
    for (int m = 0; m < PriorityCount; ++m)
    {
        FPriorities[m].Assign(aSource.FPriorities[m], true);
        // A kind missing from an allow list is one that may not be drawn; filling the gaps as for
        // the priorities would permit it again.
        FAllowDists[m].Assign(aSource.FAllowDists[m], false);
    }
}

void TRetireActDistPriority::Assign(const TRetireActDistPriority& aSource)
{
    FTaxNeutral.Assign(aSource.FTaxNeutral);
    FTaxWise.Assign(aSource.FTaxWise);
}
