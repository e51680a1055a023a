#pragma once
// The person row's columns of the paycheck projection: what the "Account
// Projections" view reads into the projection case and writes back. One
// field table names the columns once; balances are dollars in the row.
//
//     TPayProjPersonRow row = ReadPayProjPersonRow(master.GetCSDataset(csClient));
//     person.SetRaises(row.Raises);
//     ...
//     WritePayProjPersonRow(master.GetCSDataset(csClient), row, /*a457*/ true, /*aTSARoth*/ true);
#include "core/types/DateTime.h"
#include "core/types/Fields.h"

class TDBEditDataSet;

struct TPayProjPersonRow
{
    TDateTime DOB = 0;            // read only
    double Raises = 0;            // percent a year
    double PayProjCOLA = 0;       // pre-retirement COLA, percent
    int RetireAge = 0;            // 0: none stored
    int RetireMonth = 0;
    int LifeExpectMethod = 0;     // 0 .. 3; other stored values read as 0
    double LifeExpectAge = 0;
    double LifeExpectOffset = 0;  // added years
    double DCBalance = 0;
    double PayProjAccumROR = 0;
    double PayProjPayoutROR = 0;
    double DCRothBalance = 0;
    double PayProj457Balance = 0;
    double PayProj457RothBalance = 0;

    static const TFields<TPayProjPersonRow>& Fields();
};

// The current row of aDataSet (the live person row); NULLs read as 0.
TPayProjPersonRow ReadPayProjPersonRow(TDBEditDataSet& aDataSet);
// Writes the changed columns and posts; DOB is never written, the TSA Roth
// balance only with aTSARoth, the 457 balances only with a457 (and the 457
// Roth balance only with a457Roth).
void WritePayProjPersonRow(TDBEditDataSet& aDataSet, const TPayProjPersonRow& aRow, bool aTSARoth, bool a457,
                           bool a457Roth);
