#include "engine/rules/TaxBracketTiers.h"

#include "core/NumberRoutines.h"

#include <algorithm>
#include <memory>

namespace TaxBracketTiers {

// A cent as a currency amount.
constexpr Currency Cent = Currency::FromRaw(100);

// A floating amount rounded to cents, half cents to the even cent.
Currency TierRoundToCents(long double aValue)
{
    return Currency(static_cast<double>(RoundMoneyExt(aValue)));
}

// Brackets and rates are the same within 0.0001.
bool SameTierRate(double a, double b)
{
    return DoubleValuesSame(a, b);
}

bool SameBracket(Currency aBracket, double aValue)
{
    return DoubleValuesSame(aBracket.ToDouble(), aValue);
}

bool SameKeys(const TTaxBracketTier& aRow, double aIncomeTaxBracket, double aTaxRate)
{
    return SameBracket(aRow.IncomeTaxBracket(), aIncomeTaxBracket) && SameTierRate(aRow.TaxRate(), aTaxRate);
}

}   // namespace TaxBracketTiers

// ------------------------------------------------------------- one row

TTaxBracketTier::TTaxBracketTier(double aIncomeTaxBracket, double aTaxRate, Currency aAfterTaxIncome,
                                 Currency aTaxesPaid)
    : FTaxRate1(aTaxRate), FTaxRateEffective(1 - aTaxRate / 100), FTaxRateInverse(1 / (1 - aTaxRate / 100)),
      FAfterTaxIncome(aAfterTaxIncome), FTaxesPaid(aTaxesPaid), FIncomeTaxBracket(aIncomeTaxBracket)
{}

void TTaxBracketTier::AddValues(const TTaxBracketTier& aItem)
{
    FAfterTaxIncome += aItem.FAfterTaxIncome;
    FTaxesPaid += aItem.FTaxesPaid;
}

void TTaxBracketTier::Assign(const TTaxBracketTier& aItem)
{
    FTaxRate1 = aItem.FTaxRate1;
    FTaxRateEffective = aItem.FTaxRateEffective;
    FTaxRateInverse = aItem.FTaxRateInverse;
    FAfterTaxIncome = aItem.FAfterTaxIncome;
    FTaxesPaid = aItem.FTaxesPaid;
    FIncomeTaxBracket = aItem.FIncomeTaxBracket;
}

void TTaxBracketTier::AvgTaxes(double aMultiplier)
{
    FTaxesPaid = TaxBracketTiers::TierRoundToCents(FTaxesPaid.ToExtended() * aMultiplier);
}

// ----------------------------------------------------- rows by bracket

TTaxBracketTier* TTaxBracketTiers::FindByRates(double aIncomeTaxBracket, double aTaxRate) const
{
    for (TTaxBracketTier* row : *this)
        if (TaxBracketTiers::SameKeys(*row, aIncomeTaxBracket, aTaxRate))
            return row;
    return nullptr;
}

TTaxBracketTier* TTaxBracketTiers::Add(double aIncomeTaxBracket, double aTaxRate, Currency aAfterTaxIncome,
                                       Currency aTaxesPaid)
{
    if (TTaxBracketTier* row = FindByRates(aIncomeTaxBracket, aTaxRate))
    {
        row->AddValues(TTaxBracketTier(aIncomeTaxBracket, aTaxRate, aAfterTaxIncome, aTaxesPaid));
        return row;
    }
    auto row = std::make_unique<TTaxBracketTier>(aIncomeTaxBracket, aTaxRate, aAfterTaxIncome, aTaxesPaid);
    TTaxBracketTier* result = row.get();
    Add(std::move(row));
    return result;
}

void TTaxBracketTiers::AddTiers(const TTaxBracketTiers& aTiers)
{
    if (&aTiers == this)
    {
        // Merging a list into itself doubles every row.
        for (TTaxBracketTier* row : *this)
            row->AddValues(*row);
        return;
    }
    bool appended = false;
    for (const TTaxBracketTier* source : aTiers)
    {
        if (TTaxBracketTier* row = FindByRates(source->IncomeTaxBracket().ToDouble(), source->TaxRate()))
        {
            row->AddValues(*source);
            continue;
        }
        auto copy = std::make_unique<TTaxBracketTier>();
        copy->Assign(*source);
        Add(std::move(copy));
        appended = true;
    }
    if (appended)
        Sort();
}

void TTaxBracketTiers::AddTiers(double aWithdrawalRate, double aTaxRate, Currency aAfterTaxIncome, Currency aTaxation)
{
    if (TTaxBracketTier* row = FindByRates(aWithdrawalRate, aTaxRate))
    {
        row->AddValues(TTaxBracketTier(aWithdrawalRate, aTaxRate, aAfterTaxIncome, aTaxation));
        return;
    }
    Add(std::make_unique<TTaxBracketTier>(aWithdrawalRate, aTaxRate, aAfterTaxIncome, aTaxation));
    Sort();
}

void TTaxBracketTiers::Assign(Currency aDeduct, const TTaxBracketTiers& aTiers)
{
    // Built aside first, so that a list may be assigned from itself.
    TTaxBracketTiers rows;
    for (const TTaxBracketTier* source : aTiers)
        rows.Add(source->IncomeTaxBracket().ToDouble(), source->TaxRate(), source->AfterTaxIncome() + aDeduct,
                 source->TaxesPaid());
    FItems = std::move(rows.FItems);
}

void TTaxBracketTiers::Sort()
{
    TObjectList<TTaxBracketTier>::Sort(
        [](const TTaxBracketTier& a, const TTaxBracketTier& b) { return a.IncomeTaxBracket() < b.IncomeTaxBracket(); });
}

void TTaxBracketTiers::AvgTaxes(double aMultiplier)
{
    for (TTaxBracketTier* row : *this)
        row->AvgTaxes(aMultiplier);
}

Currency TTaxBracketTiers::TaxesPaid() const
{
    Currency sum;
    for (const TTaxBracketTier* row : *this)
        sum += row->TaxesPaid();
    return sum;
}

double TTaxBracketTiers::HighRate() const
{
    if (IsEmpty())
        return 0;
    double result = First()->TaxRate();
    for (const TTaxBracketTier* row : *this)
        result = std::max(result, row->TaxRate());
    return result;
}

Currency TTaxBracketTiers::IncomeByWithdrawalRate(double aTaxBracket) const
{
    return IncomeByIncomeTaxBracket(aTaxBracket);
}

Currency TTaxBracketTiers::IncomeByIncomeTaxBracket(double aTaxBracket) const
{
    Currency sum;
    for (const TTaxBracketTier* row : *this)
        if (TaxBracketTiers::SameBracket(row->IncomeTaxBracket(), aTaxBracket))
            sum += row->AfterTaxIncome();
    return sum;
}

Currency TTaxBracketTiers::IncomeByIncomeTaxRate(double aTaxRate) const
{
    Currency sum;
    for (const TTaxBracketTier* row : *this)
        if (TaxBracketTiers::SameTierRate(row->TaxRate(), aTaxRate))
            sum += row->AfterTaxIncome();
    return sum;
}

double TTaxBracketTiers::TaxesPaidByIncomeTaxBracket(double aTaxBracket) const
{
    Currency sum;
    for (const TTaxBracketTier* row : *this)
        if (TaxBracketTiers::SameTierRate(row->TaxRate(), aTaxBracket))
            sum += row->TaxesPaid();
    return sum.ToDouble();
}

Currency TTaxBracketTiers::AfterTaxIncomeByBrackets(double aWithdrawalBracket, double aTaxedBracket) const
{
    Currency sum;
    for (const TTaxBracketTier* row : *this)
        if (TaxBracketTiers::SameKeys(*row, aWithdrawalBracket, aTaxedBracket))
            sum += row->AfterTaxIncome();
    return sum;
}

Currency TTaxBracketTiers::TaxableIncomeByBrackets(double aWithdrawalBracket, double aTaxedBracket) const
{
    Currency sum;
    for (const TTaxBracketTier* row : *this)
        if (TaxBracketTiers::SameKeys(*row, aWithdrawalBracket, aTaxedBracket))
            sum += row->PreTaxIncome();
    return sum;
}

Currency TTaxBracketTiers::TaxesPaidByBrackets(double aWithdrawalBracket, double aTaxedBracket) const
{
    Currency sum;
    for (const TTaxBracketTier* row : *this)
        if (TaxBracketTiers::SameKeys(*row, aWithdrawalBracket, aTaxedBracket))
            sum += row->TaxesPaid();
    return sum;
}

Currency TTaxBracketTiers::GetPreTaxIncomeFromAfterTaxIncome(Currency aAfterTaxIncome)
{
    if (IsEmpty())
        return aAfterTaxIncome;
    Sort();
    Currency left = aAfterTaxIncome;
    Currency result;
    for (const TTaxBracketTier* row : *this)
    {
        if (left <= Currency())
            break;
        const Currency portion = row->TaxRate() < 0 ? left : std::min(left, row->AfterTaxIncome());
        left -= portion;
        if (row->TaxRate() == 0)
        {
            result += portion;
            continue;
        }
        Currency gross = TaxBracketTiers::TierRoundToCents(portion.ToExtended() * row->TaxRateInverse());
        // The gross must give back the portion once taxed; a cent lost or
        // won in rounding is put right.
        const Currency net = TaxBracketTiers::TierRoundToCents(gross.ToExtended() * (1 - row->TaxRate() / 100));
        if (portion > net)
            gross += TaxBracketTiers::Cent;
        else if (portion < net)
            gross -= TaxBracketTiers::Cent;
        result += gross;
    }
    if (left > Currency())
        result += left;
    return result;
}

// ----------------------------------------------- taxable income by bracket

TRetireIncomeTaxTier::TRetireIncomeTaxTier(double aWithdrawalBracket, Currency aTaxableIncome)
    : FTaxableIncome(aTaxableIncome)
{
    SetWithdrawalBracket(aWithdrawalBracket);
}

void TRetireIncomeTaxTier::SetWithdrawalBracket(double aValue)
{
    FWithdrawalBracket = aValue;
    FEffectiveBracket = aValue / 100;
    FInverseBracket = 1 / (1 - aValue / 100);
}

Currency TRetireIncomeTaxTier::AfterTaxIncome() const
{
    return TaxBracketTiers::TierRoundToCents((1 - FEffectiveBracket) * FTaxableIncome.ToExtended());
}

void TRetireIncomeTaxTier::ReduceByAfterTaxIncome(Currency aAfterTaxIncome)
{
    const Currency take = std::min(AfterTaxIncome(), aAfterTaxIncome);
    FTaxableIncome =
        TaxBracketTiers::TierRoundToCents(FTaxableIncome.ToExtended() - FInverseBracket * take.ToExtended());
    if (FTaxableIncome <= Currency::FromRaw(200))
        FTaxableIncome = Currency();
}

void TRetireIncomeTaxTier::ReduceByTaxableIncome(Currency aTaxableIncome)
{
    FTaxableIncome -= std::min(FTaxableIncome, aTaxableIncome);
    if (FTaxableIncome < Currency::FromRaw(200))
        FTaxableIncome = Currency();
}

TRetireIncomeTaxTier* TRetireIncomeTaxTiers::Add(double aBracket, Currency aTaxableIncome)
{
    auto tier = std::make_unique<TRetireIncomeTaxTier>(aBracket, aTaxableIncome);
    TRetireIncomeTaxTier* result = tier.get();
    Add(std::move(tier));
    return result;
}

void TRetireIncomeTaxTiers::AddBracket(double aBracket, Currency aTaxableIncome)
{
    if (TRetireIncomeTaxTier* tier = FindBracket(aBracket))
        tier->SetTaxableIncome(tier->TaxableIncome() + aTaxableIncome);
    else
        Add(aBracket, aTaxableIncome);
}

void TRetireIncomeTaxTiers::AddTiers(const TRetireIncomeTaxTiers& aTiers)
{
    // By position and count taken first: adding a list to itself doubles
    // every tier.
    const int n = aTiers.Count();
    for (int i = 0; i < n; ++i)
    {
        const TRetireIncomeTaxTier* tier = aTiers.Items(i);
        AddBracket(tier->WithdrawalBracket(), tier->TaxableIncome());
    }
}

void TRetireIncomeTaxTiers::Assign(const TRetireIncomeTaxTiers& aTiers)
{
    if (&aTiers == this)
        return;
    Clear();
    for (const TRetireIncomeTaxTier* tier : aTiers)
        Add(tier->WithdrawalBracket(), tier->TaxableIncome());
}

void TRetireIncomeTaxTiers::Assign(const TRetireIncomeTaxTiers& aTiers, Currency aTaxableIncome,
                                   Currency aNontaxableIncome)
{
    // Built aside first, so that a list may be laid over itself.
    TRetireIncomeTaxTiers tiers;
    Currency skip = aTaxableIncome;
    for (const TRetireIncomeTaxTier* q : aTiers)
    {
        if (q->TaxableIncome() >= skip)
        {
            tiers.Add(q->WithdrawalBracket(), q->TaxableIncome() - skip);
            skip = Currency();
        }
        else
            skip -= q->TaxableIncome();
    }
    if (aNontaxableIncome > Currency())
    {
        Currency left = aNontaxableIncome;
        for (TRetireIncomeTaxTier* tier : tiers)
        {
            const Currency take = std::min(left, tier->AfterTaxIncome());
            tier->ReduceByAfterTaxIncome(take);
            left -= take;
            if (!(left > Currency()))
                break;
        }
    }
    for (int i = tiers.Count() - 1; i >= 0; --i)
        if (!(tiers.Items(i)->TaxableIncome() > Currency()))
            tiers.Delete(i);
    FItems = std::move(tiers.FItems);
}

void TRetireIncomeTaxTiers::Update()
{
    FLoBracket = 100;
    FHiBracket = 0;
    for (const TRetireIncomeTaxTier* tier : *this)
    {
        FLoBracket = std::min(FLoBracket, tier->WithdrawalBracket());
        FHiBracket = std::max(FHiBracket, tier->WithdrawalBracket());
    }
    FInverseHighTaxTier = FHiBracket > 0 ? 1 / FHiBracket : 1;
    if (FLoBracket >= 100)
        FLoBracket = 0;
    Sort();
}

void TRetireIncomeTaxTiers::Sort()
{
    TObjectList<TRetireIncomeTaxTier>::Sort([](const TRetireIncomeTaxTier& a, const TRetireIncomeTaxTier& b) {
        return a.WithdrawalBracket() < b.WithdrawalBracket();
    });
}

TRetireIncomeTaxTier* TRetireIncomeTaxTiers::FindBracket(double aValue) const
{
    for (TRetireIncomeTaxTier* tier : *this)
        if (TaxBracketTiers::SameTierRate(tier->WithdrawalBracket(), aValue))
            return tier;
    return nullptr;
}

Currency TRetireIncomeTaxTiers::IncomeByBracket(double aBracket) const
{
    const TRetireIncomeTaxTier* tier = FindBracket(aBracket);
    return tier ? tier->TaxableIncome() : Currency(-1);
}

double TRetireIncomeTaxTiers::HighestXBrackets(int aCount) const
{
    if (aCount < 1)
        RaiseIndex(aCount);
    if (Count() < aCount)
        return 0;
    return Items(Count() - aCount)->WithdrawalBracket();
}

double TRetireIncomeTaxTiers::LowestXBrackets(int aCount) const
{
    if (aCount < 1)
        RaiseIndex(aCount);
    if (Count() < aCount)
        return 100;
    return Items(aCount - 1)->WithdrawalBracket();
}

void TRetireIncomeTaxTiers::RemoveZeroIncomes()
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->TaxableIncome() < TaxBracketTiers::Cent)
            Delete(i);
}
