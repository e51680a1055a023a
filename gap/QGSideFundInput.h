#pragma once
// The side fund's inputs of a Gap Analysis: the rates of return that size
// the additional savings before and during retirement, whether the
// monthly savings grow with the client's raises, and what becomes of
// income above the need in retirement. They live in the client's
// PensionInfo row and go into the projection case before each run.
//
//     TQGSideFundInput in = ReadSideFund(dm.dsqPension());
//     in.PreRetireROR = 6;
//     StoreSideFund(dm.dsqPension(), in);   // posted at once; raises when the database refuses
//     AssignSideFund(in, calcs);
//
// Model code (QtCore only).
#include "core/PensionTypes.h"
#include "core/types/Fields.h"

class TDBEditDataSet;
class TRetireCalcs;

struct TQGSideFundInput
{
    double PreRetireROR = 0;   // percent, 0 to 12
    double RetireROR = 0;      // percent, 0 to 12
    bool IncMonthlySavings = false;
    TRetireHandleExcessIncome HandleExcessIncome = rheiDepositSideFund;

    bool operator==(const TQGSideFundInput&) const = default;
    // Columns PreRetSideFundInt, PostRetSideFundInt, IncMonthlySavings
    // ("T"/"F") and HandleExcessIncome_ID (a stored value outside 0 to 2
    // reads as "Deposit into Side Fund").
    static const TFields<TQGSideFundInput>& Fields();
};

// The largest rate of return the side fund takes, in percent.
inline constexpr double QGSideFundRateMax = 12;

// A stored excess-income choice; outside 0 to 2 it is rheiDepositSideFund.
TRetireHandleExcessIncome SideFundExcessIncomeOf(int aStored);

// The inputs of the current pension row; the defaults without one.
TQGSideFundInput ReadSideFund(TDBEditDataSet& aPension);
// Writes what differs into the current pension row and posts it. When the
// post fails the row's edit is cancelled (the data set holds what is
// stored) and the failure is raised.
void StoreSideFund(TDBEditDataSet& aPension, const TQGSideFundInput& aInput);
// The projection case takes the inputs: its savings results the rates and
// the raises choice, its settings the excess-income handling.
void AssignSideFund(const TQGSideFundInput& aInput, TRetireCalcs& aCalcs);
// The case's rates (the savings results') into aInput, each when asked.
void SideFundRatesFromCase(const TRetireCalcs& aCalcs, bool aPreRetire, bool aRetire, TQGSideFundInput& aInput);
