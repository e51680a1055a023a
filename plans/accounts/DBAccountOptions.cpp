// The defined-benefit account's members that reach its benefit options and
// its early-retirement evaluator.
#include "plans/accounts/DBAccount.h"

#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBEarlyRetire.h"

std::unique_ptr<TDBEarlyRetire> TDBAccount::NewEarlyRetire()
{
    return std::make_unique<TDBEarlyRetire>(this);
}

void TDBAccount::CalcPrimaryOptionValue()
{
    if (FPrimaryOption)
        FPrimaryOption->CalcValues();
}

void TDBAccount::CalcAltOptions()
{
    DBCalcAltOptions(*this);
}
