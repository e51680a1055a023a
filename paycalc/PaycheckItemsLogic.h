#pragma once
// The decisions of the paycheck's small editing windows, without widgets:
// the itemized deductions (Section 125 and after-tax), moving after-tax
// items into Section 125, and the summer pay dialog's linked check boxes
// and amount range.
//
// QtCore only.
#include "core/types/Currency.h"
#include "paycheck/Employer.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TPaycheck;
class TPaycheckDeductItems;

// One row of the itemization grid.
struct TDeductRow
{
    QString Name;
    Currency Value;
    bool MoveTo125 = false;
};

// The name of a new row: "New Item", else "New Item #" and the first
// number from 1 no row has (names compared without regard to case).
QString NewDeductItemName(const std::vector<TDeductRow>& aRows);
// The rows of a list; an empty list gives one row of value 0 per default
// name.
std::vector<TDeductRow> DeductRows(const TPaycheckDeductItems& aItems, const QStringList& aDefaultNames);
// The rows into aItems, in order; rows without a name are dropped.
void SaveDeductRows(const std::vector<TDeductRow>& aRows, TPaycheckDeductItems& aItems);
// The marked rows appended to aMoved with their values; those rows stay,
// valued 0. Answers whether any row was marked.
bool TakeRowsToMove(std::vector<TDeductRow>& aRows, TPaycheckDeductItems& aMoved);
// Moved after-tax items into the paycheck's Section 125 list (an empty list
// first takes the default names), and Sec125 becomes the list's total.
void MoveItemsToSec125(TPaycheck& aPaycheck, const TPaycheckDeductItems& aMoved, const QStringList& aDefault125);

// The summer pay dialog's "Summer Pay Calculated/Subtracted After" boxes,
// in their order (the deductions summer pay is figured after).
enum TSummerPayAfterItem
{
    spaSec125,
    spaFICAMedicare,
    spaTSA,
    spaPension,
    spa457,
    spaFedStateTaxes,
    spaLocalTaxes,
    spaAfterTax,
    SummerPayAfterItemCount
};
using TSummerPayAfterChecks = std::array<bool, SummerPayAfterItemCount>;
// The step of each box: checking one checks every box of a lower step,
// unchecking one unchecks every box of a higher step; boxes of one step do
// not touch one another.
int SummerPayAfterOrder(TSummerPayAfterItem aItem);
void CascadeSummerPayAfter(TSummerPayAfterChecks& aChecks, TSummerPayAfterItem aClicked);
TSummerPayAfterChecks SummerPayAfterChecks(const TSummerPay& aValues);
void SetSummerPayAfterChecks(TSummerPay& aValues, const TSummerPayAfterChecks& aChecks);

// The amount editor by the subtraction method: a dollar amount 0 to
// 9,999.99 with 2 decimals, or a percent of the check 0 to 50 with 4.
struct TSummerPayAmountRange
{
    int Decimals;
    double Min;
    double Max;
    QString DisplayFormat;
};
TSummerPayAmountRange SummerPayAmountRange(TSummerPaySubtractMethod aMethod);
double ClampSummerPayAmount(double aValue, TSummerPaySubtractMethod aMethod);
// "After-Tax Deductions" is offered only for a percent of the check.
bool SummerPayAfterTaxEnabled(bool aActive, TSummerPaySubtractMethod aMethod);
