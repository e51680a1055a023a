// Placeholder bodies of the savings-needed measures so that the driver
// links; the measures replace this file whole.
#include "engine/driver/RetireSavingValues.h"

Currency TRetireSavingValues::GetAddSavingsNeeded(bool /*aUpdateValues*/)
{
    return Currency();
}

Currency TRetireSavingValues::CalcMonthlySavingsNeeded(TClientSpouse /*aCS*/, TRetireTaxSavingsMethod /*aTaxMethod*/,
                                                       double /*aBracket*/, double /*aDelayYears*/)
{
    return Currency();
}

Currency TRetireSavingValues::GetMonthlySavingsNeeded(TClientSpouse /*aCS*/, double /*aDelayYears*/)
{
    return Currency();
}

Currency TRetireSavingValues::GetLumpSumSavingsNeeded(TRetireTaxSavingsMethod /*aTaxMethod*/, bool /*aAtRetire*/,
                                                      int /*aYears*/)
{
    return Currency();
}

double TRetireSavingValues::GetPercentOfIncomeFunded(int /*aDigits*/)
{
    return 0;
}

void TRetireSavingValues::FullyFundedRetireDate(TDateTime& aClientDate, TDateTime& aSpouseDate)
{
    aClientDate = -1;
    aSpouseDate = -1;
}

Currency TRetireSavingValues::CurrRetireSavings()
{
    return Currency();
}
