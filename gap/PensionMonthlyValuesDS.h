#pragma once
// The data sources of the monthly values grid: the master source answers
// one record per projection period and one item per grid column from the
// column value objects; the transfers source answers the account transfers
// of one master row's period.
//
//     TMonthlyValueDataSource ds(columns);
//     ds.SetOnDataChanged([&] { model.Refresh(); });   // the grid re-reads
//     ds.SetColumnData(&values.AnnualValues());
//     ds.SetActive(true);
//     QVariant cell = ds.Value(3, 5);                  // row 3, column 5
//     TActTransferDS txs(ds);
//     int n = txs.RecordCount(3);                      // transfers of row 3
//
// Contract:
// - The master source pushes its income settings into the column objects
//   before every notification, so a cell always reads with the settings of
//   the grid.
// - Records and items outside their lists answer none (0 records, null
//   handles and null values).
//
// Model code (QtCore only).
#include "engine/needs/RetireIncomeTypes.h"
#include "gap/PensionMonthlyValuesClass.h"

#include <QVariant>

#include <functional>

class TRetireActTx;
class TRetireValuesTimePeriods;

class TMonthlyValueDataSource
{
public:
    explicit TMonthlyValueDataSource(TRetireGridBaseColumns& aColumns) : FColumns(aColumns) {}

    // The period list behind every column; writing always refreshes.
    TRetireValuesTimePeriods* ColumnData() const { return FColumns.Values(); }
    void SetColumnData(TRetireValuesTimePeriods* aValue);
    bool Active() const { return FActive; }
    // Refreshes when it becomes true.
    void SetActive(bool aValue);
    // These refresh only when the value changes.
    TGridActIncomeType IncomeTypes() const { return FIncomeType; }
    void SetIncomeTypes(TGridActIncomeType aValue);
    bool IncludeExcessIncome() const { return FIncludeExcessIncome; }
    void SetIncludeExcessIncome(bool aValue);
    TRetireIncomeTaxType TaxType() const { return FTaxType; }
    void SetTaxType(TRetireIncomeTaxType aValue);
    bool LastIncludeExcessIncome() const { return FLastIncludeExcessIncome; }
    bool UpdatedIncomeActs() const { return FUpdateedIncomeActs; }

    // Pushes the settings into the column objects, then tells the grid.
    void DataChanged();
    // The grid's notification (re-read every cell).
    void SetOnDataChanged(std::function<void()> aValue) { FOnDataChanged = std::move(aValue); }

    // The number of periods; 0 without columns.
    int RecordCount() const;
    // The column value object of item aItem; null outside the list.
    TRetireGridValueBase* ItemHandle(int aItem) const;
    // The cell: the item's value of the record; null for an unknown item.
    QVariant Value(int aRecord, int aItem) const;

    TRetireGridBaseColumns& Columns() const { return FColumns; }

private:
    TRetireGridBaseColumns& FColumns;
    bool FActive = false;
    TGridActIncomeType FIncomeType = gaitIncome;
    bool FIncludeExcessIncome = true;
    TRetireIncomeTaxType FTaxType = rittAfterTax;
    bool FLastIncludeExcessIncome = true;
    bool FUpdateedIncomeActs = false;
    std::function<void()> FOnDataChanged;
};

// The items of the transfers view, in their design order.
enum TActTransferItem { atiDate = 0, atiDescription = 1, atiValue = 2 };

class TActTransferDS
{
public:
    explicit TActTransferDS(const TMonthlyValueDataSource& aMasterDS) : FMasterDS(aMasterDS) {}

    // The transfers of the period of master row aMasterIndex; 0 outside
    // the master's periods.
    int RecordCount(int aMasterIndex) const;
    // The aIndex-th transfer of that period; null outside either list.
    const TRetireActTx* RecordHandle(int aMasterIndex, int aIndex) const;
    // Date (a TDateTime double), description or amount (Currency); null
    // for another item or a record outside the lists.
    QVariant Value(int aMasterIndex, int aIndex, int aItem) const;

private:
    const TMonthlyValueDataSource& FMasterDS;
};
