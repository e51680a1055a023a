/*
 * Turns a paycheck's deduction lists into editable grid rows and back, and settles how the summer
 * pay boxes and amount behave. DeductRows reads a list and SaveDeductRows replaces it with the
 * edited rows. A move into Section 125 takes two steps in order: TakeRowsToMove collects the
 * marked rows and zeroes them, then MoveItemsToSec125 adds what was collected to the paycheck. The
 * summer pay functions keep no state, so the caller holds the array of checks between them.
 */
#include "paycalc/PaycheckItemsLogic.h"

#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckPrompts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString NewDeductItemName(const std::vector<TDeductRow>& aRows)
{
    auto used = [&aRows](const QString& aName) {
        return std::any_of(aRows.begin(), aRows.end(), [&aName](const TDeductRow& r) {
            return r.Name.compare(aName, Qt::CaseInsensitive) == 0;
        });
    };
    const QString base = u"New Item"_s;
    if (!used(base))
        return base;
    // Ends because the rows are finite. With "New Item" and "new item #1" taken, the result is
    // "New Item #2".
    for (int n = 1;; ++n)
    {
        const QString name = u"New Item #%1"_s.arg(n);
        if (!used(name))
            return name;
    }
}

std::vector<TDeductRow> DeductRows(const TPaycheckDeductItems& aItems, const QStringList& aDefaultNames)
{
    std::vector<TDeductRow> rows;
    if (aItems.IsEmpty())
    {
        // aItems stays empty here; the default names reach it only when the rows are saved.
        for (const QString& name : aDefaultNames)
            rows.push_back({name, Currency(), false});
        return rows;
    }
    for (int i = 0; i < aItems.Count(); ++i)
        rows.push_back({aItems[i]->Name(), aItems[i]->Value(), false});
    return rows;
}

void SaveDeductRows(const std::vector<TDeductRow>& aRows, TPaycheckDeductItems& aItems)
{
    aItems.Clear();
    for (const TDeductRow& row : aRows)
        if (!row.Name.isEmpty())
            aItems.Add(row.Name, row.Value);
}

bool TakeRowsToMove(std::vector<TDeductRow>& aRows, TPaycheckDeductItems& aMoved)
{
    bool any = false;
    for (TDeductRow& row : aRows)
        if (row.MoveTo125)
        {
            // The value has to be copied out before the next line zeroes it.
            aMoved.Add(row.Name, row.Value);
            row.Value = Currency();
            any = true;
        }
    return any;
}

void MoveItemsToSec125(TPaycheck& aPaycheck, const TPaycheckDeductItems& aMoved, const QStringList& aDefault125)
{
    TPaycheckDeductItems& sec125 = aPaycheck.Sec125Items();
    if (sec125.IsEmpty())
        sec125.LoadDefaultItems(aDefault125);
    sec125.AddItemsAndValues(aMoved);
    // Totalled after the additions, so Sec125 covers the earlier items as well as the moved ones.
    aPaycheck.SetSec125(sec125.TotalValue());
}

int SummerPayAfterOrder(TSummerPayAfterItem aItem)
{
    // Indexed by the enum, so the entries must keep its order: TSA, pension and 457 share step 3,
    // the two tax boxes step 4.
    static constexpr std::array<int, SummerPayAfterItemCount> orders{1, 2, 3, 3, 3, 4, 4, 5};
    return orders[aItem];
}

void CascadeSummerPayAfter(TSummerPayAfterChecks& aChecks, TSummerPayAfterItem aClicked)
{
    const int order = SummerPayAfterOrder(aClicked);
    const bool checked = aChecks[aClicked];
    // aChecks must already hold the clicked box's new state. TSA checked also checks Section 125
    // and FICA/Medicare; TSA unchecked clears both tax boxes and after-tax.
    for (int i = 0; i < SummerPayAfterItemCount; ++i)
    {
        const int other = SummerPayAfterOrder(static_cast<TSummerPayAfterItem>(i));
        if (checked && other < order)
            aChecks[i] = true;
        else if (!checked && other > order)
            aChecks[i] = false;
    }
}

TSummerPayAfterChecks SummerPayAfterChecks(const TSummerPay& aValues)
{
    // Filled by position, so the order must match the enum, with pension before 457.
    return {aValues.CalcAfter125(),    aValues.CalcAfterFICAMedicare(),  aValues.CalcAfterTSA(),
            aValues.CalcAfterPension(), aValues.CalcAfter457(),           aValues.CalcAfterFedStateTaxes(),
            aValues.CalcAfterLocalTaxes(), aValues.CalcAfterAfterTax()};
}

void SetSummerPayAfterChecks(TSummerPay& aValues, const TSummerPayAfterChecks& aChecks)
{
    aValues.SetCalcAfter125(aChecks[spaSec125]);
    aValues.SetCalcAfterFICAMedicare(aChecks[spaFICAMedicare]);
    aValues.SetCalcAfterTSA(aChecks[spaTSA]);
    aValues.SetCalcAfter457(aChecks[spa457]);
    aValues.SetCalcAfterPension(aChecks[spaPension]);
    aValues.SetCalcAfterFedStateTaxes(aChecks[spaFedStateTaxes]);
    aValues.SetCalcAfterLocalTaxes(aChecks[spaLocalTaxes]);
    aValues.SetCalcAfterAfterTax(aChecks[spaAfterTax]);
}

TSummerPayAmountRange SummerPayAmountRange(TSummerPaySubtractMethod aMethod)
{
    if (aMethod == spsmDollar)
        return {2, 0, 9999.99, u"$,0.00;-$,0.00"_s};
    return {4, 0, 50, u"0.0000%"_s};
}

double ClampSummerPayAmount(double aValue, TSummerPaySubtractMethod aMethod)
{
    // An amount of 120 stays 120 in dollars but becomes 50 as a percent.
    const TSummerPayAmountRange r = SummerPayAmountRange(aMethod);
    return std::clamp(aValue, r.Min, r.Max);
}

bool SummerPayAfterTaxEnabled(bool aActive, TSummerPaySubtractMethod aMethod)
{
    return aActive && aMethod == spsmPercent;
}
