/*
 * Moves the side fund's inputs between the current pension row, a plain value struct and the
 * projection case. One field table drives both reading and writing, so a changed entry affects
 * both directions. Reading and storing use the row the data set stands on and leave the database
 * alone without one. The case is not touched by either: it takes the values in a separate
 * assignment, and its rates can be copied back.
 */
#include "gap/QGSideFundInput.h"

#include "database/DBEditDataSet.h"
#include "database/DBRecord.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/rules/RetireCalcSettings.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

const TFields<TQGSideFundInput>& TQGSideFundInput::Fields()
{
    using F = TFieldRow<TQGSideFundInput>;
    using A = TQGSideFundInput;
    static const QString rate = u",0.0000%;-,0.0000%"_s;
    // Built on the first call and shared by later ones. The excess-income setter goes through
    // SideFundExcessIncomeOf, so a value out of range cannot enter the struct from a row.
    static const TFields<TQGSideFundInput> fields{
        F{u"PreRetireROR"_s, &A::PreRetireROR, u"Pre-Retirement Rate of Return"_s, rate}
            .Range(0, QGSideFundRateMax)
            .Decimals(4)
            .Column(u"PreRetSideFundInt"_s),
        F{u"RetireROR"_s, &A::RetireROR, u"Rate of Return During Retirement"_s, rate}
            .Range(0, QGSideFundRateMax)
            .Decimals(4)
            .Column(u"PostRetSideFundInt"_s),
        F{u"IncMonthlySavings"_s, &A::IncMonthlySavings,
          u"Annually Increase Additional Monthly Savings with Client's Raises"_s},
        F{u"HandleExcessIncome"_s, [](const A& a) { return static_cast<int>(a.HandleExcessIncome); },
          [](A& a, int aValue) { a.HandleExcessIncome = SideFundExcessIncomeOf(aValue); }, u"Handling Excess Income"_s}
            .Column(u"HandleExcessIncome_ID"_s),
    };
    return fields;
}

TRetireHandleExcessIncome SideFundExcessIncomeOf(int aStored)
{
    // A stored 3 or -1 gives rheiDepositSideFund; the check comes before the cast, so no value
    // outside the known choices is produced.
    return aStored >= rheiDepositSideFund && aStored <= rheiIgnore ? static_cast<TRetireHandleExcessIncome>(aStored)
                                                                   : rheiDepositSideFund;
}

TQGSideFundInput ReadSideFund(TDBEditDataSet& aPension)
{
    TQGSideFundInput input;
    // Null columns read as zero, which gives a rate of 0 and the first excess-income choice.
    if (aPension.Active() && !aPension.Eof())
        ReadRecord(aPension, input, TQGSideFundInput::Fields(), TNullValues::AsZero);
    return input;
}

void StoreSideFund(TDBEditDataSet& aPension, const TQGSideFundInput& aInput)
{
    if (!aPension.Active() || aPension.Eof())
        return;
    // A row the database refused goes back to what it holds.
    auto cancel = qScopeGuard([&aPension] {
        if (aPension.State() == dsEdit || aPension.State() == dsInsert)
            aPension.Cancel();
    });
    WriteRecord(aPension, aInput, TQGSideFundInput::Fields(), TNullColumns::Written);
    // The row is posted only if writing has left it in edit or insert state.
    if (aPension.State() == dsEdit || aPension.State() == dsInsert)
        aPension.Post();
    // Reached only when nothing was raised; until here an exception runs the guard and cancels the
    // edit.
    cancel.dismiss();
}

void AssignSideFund(const TQGSideFundInput& aInput, TRetireCalcs& aCalcs)
{
    TRetireSavingValues& savings = aCalcs.RetireValues();
    savings.SetPreRetireROR(aInput.PreRetireROR);
    savings.SetRetireROR(aInput.RetireROR);
    savings.SetIncreaseMonthlySavings(aInput.IncMonthlySavings);
    aCalcs.Settings().SetHandleExcessIncome(aInput.HandleExcessIncome);
}

// The two flags are independent, and a rate that is not asked for keeps its value in aInput.
void SideFundRatesFromCase(const TRetireCalcs& aCalcs, bool aPreRetire, bool aRetire, TQGSideFundInput& aInput)
{
    if (aPreRetire)
        aInput.PreRetireROR = aCalcs.RetireValues().PreRetireROR();
    if (aRetire)
        aInput.RetireROR = aCalcs.RetireValues().RetireROR();
}
