#include "engine/needs/AccountTaxInfo.h"

#include "core/NumberRoutines.h"

namespace {

// aAmount x aReciprocal to whole cents, a half cent to the even cent.
Currency ShareToCents(Currency aAmount, double aReciprocal)
{
    return Currency(static_cast<double>(RoundMoneyExt(aAmount.ToExtended() * aReciprocal)));
}

bool Passes(TRetireAccountRequestType aType, const TRetireAccountRequestTypeSet& aInclude,
            const TRetireAccountRequestTypeSet& aExclude)
{
    return (aInclude.IsEmpty() || aInclude.Contains(aType)) && !aExclude.Contains(aType);
}

}   // namespace

TRetireActTaxInfo::TRetireActTaxInfo(TRetireAccountRequestType aRequestType, Currency aPreTaxIncome,
                                     Currency aTaxableIncome, Currency aTaxableAfterTaxIncome,
                                     Currency aNontaxableIncome)
    : FRequestType(aRequestType), FPreTaxIncome(aPreTaxIncome), FTaxableIncome(aTaxableIncome),
      FTaxableAfterTaxIncome(aTaxableAfterTaxIncome), FNonTaxableIncome(aNontaxableIncome)
{}

void TRetireActTaxInfo::Assign(const TRetireActTaxInfo& aItem)
{
    FRequestType = aItem.FRequestType;
    FPreTaxIncome = aItem.FPreTaxIncome;
    FTaxableIncome = aItem.FTaxableIncome;
    FTaxableAfterTaxIncome = aItem.FTaxableAfterTaxIncome;
    FNonTaxableIncome = aItem.FNonTaxableIncome;
}

void TRetireActTaxInfo::AddIncomes(Currency aPreTaxIncome, Currency aTaxableIncome, Currency aTaxableAfterTaxIncome,
                                   Currency aNontaxableIncome)
{
    FPreTaxIncome += aPreTaxIncome;
    FTaxableIncome += aTaxableIncome;
    FTaxableAfterTaxIncome += aTaxableAfterTaxIncome;
    FNonTaxableIncome += aNontaxableIncome;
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
    Currency total;
    for (TRetireActTaxInfo* item : *this)
        if (Passes(item->RequestType(), aIncludeRequestTypes, aExcludeRequestTypes))
            total += item->GetTotalIncome(aIncomeType);
    return total;
}
