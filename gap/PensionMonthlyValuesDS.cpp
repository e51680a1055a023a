/*
 * Feeds the monthly values grid from column value objects that share one period list, and answers
 * the account transfers behind a grid row. The setters of the master source store a setting and go
 * through DataChanged, which copies the settings into the column objects before the callback makes
 * the grid read again. Records are periods and items are columns, both by zero-based index. The
 * transfers source keeps no list of its own: it looks up its master's current periods on each
 * call, so it follows a new period list without being told.
 */
#include "gap/PensionMonthlyValuesDS.h"

#include "engine/accounts/ActRetireMonths.h"
#include "engine/needs/MonthlyMoneyTable.h"

void TMonthlyValueDataSource::SetColumnData(TRetireValuesTimePeriods* aValue)
{
    // No equality test here: the same list may hold newly calculated numbers, so setting the same
    // pointer again still refreshes.
    FColumns.SetValues(aValue);
    DataChanged();
}

void TMonthlyValueDataSource::SetActive(bool aValue)
{
    if (FActive == aValue)
        return;
    FActive = aValue;
    if (FActive)
        DataChanged();
}

void TMonthlyValueDataSource::SetIncomeTypes(TGridActIncomeType aValue)
{
    if (FIncomeType == aValue)
        return;
    FIncomeType = aValue;
    DataChanged();
}

void TMonthlyValueDataSource::SetIncludeExcessIncome(bool aValue)
{
    if (FIncludeExcessIncome == aValue)
        return;
    FIncludeExcessIncome = aValue;
    DataChanged();
}

void TMonthlyValueDataSource::SetTaxType(TRetireIncomeTaxType aValue)
{
    if (FTaxType == aValue)
        return;
    FTaxType = aValue;
    DataChanged();
}

void TMonthlyValueDataSource::DataChanged()
{
    for (int i = 0; i < FColumns.Count(); ++i)
    {
        TRetireGridValueBase* item = FColumns.Items(i);
        if (auto* income = dynamic_cast<TRetireGridBaseActIncome*>(item))
        {
            income->SetIncludeExcessIncome(FIncludeExcessIncome);
            income->SetTaxType(FTaxType);
            // The income type is set on this narrower class only; other account income objects
            // take just the two settings above.
            if (auto* actIncome = dynamic_cast<TRetireGridActIncome*>(item))
                actIncome->SetIncomeType(FIncomeType);
        }
        else if (auto* total = dynamic_cast<TRetireGridTotalIncome*>(item))
        {
            total->SetTaxType(FTaxType);
            total->SetIncludeExcessIncome(FIncludeExcessIncome);
        }
    }
    FLastIncludeExcessIncome = FIncludeExcessIncome;
    FUpdateedIncomeActs = true;
    if (FOnDataChanged)
        FOnDataChanged();
}

int TMonthlyValueDataSource::RecordCount() const
{
    const TRetireValuesTimePeriods* periods = ColumnData();
    return periods ? periods->Count() : 0;
}

TRetireGridValueBase* TMonthlyValueDataSource::ItemHandle(int aItem) const
{
    return aItem >= 0 && aItem < FColumns.Count() ? FColumns.Items(aItem) : nullptr;
}

QVariant TMonthlyValueDataSource::Value(int aRecord, int aItem) const
{
    QVariant result;
    if (const TRetireGridValueBase* item = ItemHandle(aItem))
        item->GetValue(aRecord, result);
    return result;
}

// ------------------------------------------------------------- transfers

int TActTransferDS::RecordCount(int aMasterIndex) const
{
    const TRetireValuesTimePeriods* periods = FMasterDS.ColumnData();
    if (!periods || aMasterIndex < 0 || aMasterIndex >= periods->Count())
        return 0;
    return periods->Items(aMasterIndex)->Accounts().Transfers().Count();
}

const TRetireActTx* TActTransferDS::RecordHandle(int aMasterIndex, int aIndex) const
{
    // RecordCount answers 0 for a bad master row or a missing period list, so this one test also
    // guards the dereferences below.
    if (aIndex < 0 || aIndex >= RecordCount(aMasterIndex))
        return nullptr;
    return FMasterDS.ColumnData()->Items(aMasterIndex)->Accounts().Transfers().Items(aIndex);
}

QVariant TActTransferDS::Value(int aMasterIndex, int aIndex, int aItem) const
{
    const TRetireActTx* tx = RecordHandle(aMasterIndex, aIndex);
    if (!tx)
        return {};
    switch (aItem)
    {
    case atiDate: return static_cast<double>(tx->Date());
    case atiDescription: return tx->Description();
    case atiValue: return QVariant::fromValue(tx->Amount());
    default: return {};
    }
}
