#include "engine/needs/AccountTaxInfo.h"

#include "core/NumberRoutines.h"
#include "engine/rules/CentRounding.h"

#include <algorithm>
#include <new>

namespace {

// aAmount x aReciprocal to whole cents, a half cent to the even cent: the
// money rounding back through double, by its short way (every income of
// every month row is averaged here, four amounts at a time).
[[gnu::always_inline]] inline Currency ShareToCents(Currency aAmount, double aReciprocal)
{
    return CentRounding::RoundMoneyToCurrency(aAmount.ToExtended() * aReciprocal);
}

bool Passes(TRetireAccountRequestType aType, const TRetireAccountRequestTypeSet& aInclude,
            const TRetireAccountRequestTypeSet& aExclude)
{
    return (aInclude.IsEmpty() || aInclude.Contains(aType)) && !aExclude.Contains(aType);
}

// The entry behind an item of either list: a pointer or the entry itself.
const TRetireActTaxInfo& Entry(const TRetireActTaxInfo* aItem)
{
    return *aItem;
}

const TRetireActTaxInfo& Entry(const TRetireActTaxInfo& aItem)
{
    return aItem;
}

template <typename TItems>
Currency SumPassing(const TItems& aItems, const TRetireAccountRequestTypeSet& aInclude,
                    const TRetireAccountRequestTypeSet& aExclude, TRetireIncomeTaxType aIncomeType)
{
    Currency total;
    for (const auto& item : aItems)
    {
        const TRetireActTaxInfo& info = Entry(item);
        if (Passes(info.RequestType(), aInclude, aExclude))
            total += info.GetTotalIncome(aIncomeType);
    }
    return total;
}

}   // namespace

void TRetireActTaxInfo::Assign(const TRetireActTaxInfo& aItem)
{
    FRequestType = aItem.FRequestType;
    FPreTaxIncome = aItem.FPreTaxIncome;
    FTaxableIncome = aItem.FTaxableIncome;
    FTaxableAfterTaxIncome = aItem.FTaxableAfterTaxIncome;
    FNonTaxableIncome = aItem.FNonTaxableIncome;
}

void TRetireActTaxInfo::AddIncomes(const TRetireActTaxInfo& aItem)
{
    AddIncomes(aItem.FPreTaxIncome, aItem.FTaxableIncome, aItem.FTaxableAfterTaxIncome, aItem.FNonTaxableIncome);
}

void TRetireActTaxInfo::AverageValues(double aReciprocal)
{
    FPreTaxIncome = ShareToCents(FPreTaxIncome, aReciprocal);
    FTaxableIncome = ShareToCents(FTaxableIncome, aReciprocal);
    FTaxableAfterTaxIncome = ShareToCents(FTaxableAfterTaxIncome, aReciprocal);
    FNonTaxableIncome = ShareToCents(FNonTaxableIncome, aReciprocal);
}

Currency TRetireActTaxInfo::GetTotalIncome(TRetireIncomeTaxType aIncomeType) const
{
    return aIncomeType == rittPreTax ? FPreTaxIncome : TotalAfterTaxIncome();
}

TRetireActTaxInfo* TRetireActTaxInfos::Add(TRetireAccountRequestType aRequestType, Currency aPreTaxIncome,
                                           Currency aTaxableIncome, Currency aTaxableAfterTaxIncome,
                                           Currency aNonTaxableIncome)
{
    if (TRetireActTaxInfo* item = ItemByType(aRequestType))
    {
        item->AddIncomes(aPreTaxIncome, aTaxableIncome, aTaxableAfterTaxIncome, aNonTaxableIncome);
        return item;
    }
    auto* item =
        new TRetireActTaxInfo(aRequestType, aPreTaxIncome, aTaxableIncome, aTaxableAfterTaxIncome, aNonTaxableIncome);
    Add(item);
    return item;
}

TRetireActTaxInfo* TRetireActTaxInfos::Add(TRetireAccountRequestType aRequestType)
{
    auto* item = new TRetireActTaxInfo(aRequestType);
    Add(item);
    return item;
}

TRetireActTaxInfo* TRetireActTaxInfos::ItemByType(TRetireAccountRequestType aRequestType) const
{
    for (TRetireActTaxInfo* item : *this)
        if (item->RequestType() == aRequestType)
            return item;
    return nullptr;
}

Currency TRetireActTaxInfos::GetTotalIncome(const TRetireAccountRequestTypeSet& aIncludeRequestTypes,
                                            const TRetireAccountRequestTypeSet& aExcludeRequestTypes,
                                            TRetireIncomeTaxType aIncomeType) const
{
    return SumPassing(*this, aIncludeRequestTypes, aExcludeRequestTypes, aIncomeType);
}

void TRetireActTaxInfoSet::MakeRoom(int aCount)
{
    if (aCount <= InlineCount || FSpilled)
        return;
    auto* spill = new TSlot[RetireAccountRequestTypeCount];
    std::copy(begin(), end(), &spill[0].Info);
    FSpill = spill;
    FSpilled = true;
}

TRetireActTaxInfoSet& TRetireActTaxInfoSet::operator=(const TRetireActTaxInfoSet& aItems)
{
    if (&aItems != this)
    {
        FCount = 0;
        MakeRoom(aItems.FCount);
        std::copy(aItems.begin(), aItems.end(), begin());
        FCount = aItems.FCount;
    }
    return *this;
}

bool TRetireActTaxInfoSet::MoveTypeTo(TRetireAccountRequestType aRequestType, int aIndex)
{
    TRetireActTaxInfo* items = begin();
    for (int i = std::max(aIndex, 0); i < FCount; ++i)
        if (items[i].RequestType() == aRequestType)
        {
            const TRetireActTaxInfo moved = items[i];
            for (int j = i; j > aIndex; --j)
                items[j] = items[j - 1];
            items[aIndex] = moved;
            return true;
        }
    return false;
}

void TRetireActTaxInfoSet::AddIncomes(const TRetireActTaxInfoSet& aItems)
{
    // Each entry is read whole before it is added: a set added to itself
    // doubles.
    const int count = aItems.FCount;
    for (int i = 0; i < count; ++i)
    {
        const TRetireActTaxInfo item = *aItems.Items(i);
        Add(item.RequestType(), item.PreTaxIncome(), item.TaxableIncome(), item.TaxableAfterTaxIncome(),
            item.NonTaxableIncome());
    }
}

Currency TRetireActTaxInfoSet::GetTotalIncome(const TRetireAccountRequestTypeSet& aIncludeRequestTypes,
                                              const TRetireAccountRequestTypeSet& aExcludeRequestTypes,
                                              TRetireIncomeTaxType aIncomeType) const
{
    return SumPassing(*this, aIncludeRequestTypes, aExcludeRequestTypes, aIncomeType);
}
