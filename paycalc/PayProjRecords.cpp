/*
 * Builds the projection's result rows and adds up their parts. Each list's Add creates a row with
 * new, hands it to TObjectList, which owns it from then on, and returns the same pointer so that
 * the caller can go on filling the row. Accumulation and distribution rows start with zeros in
 * their five pool parts and get their numbers later through SetValues, so a total read earlier is
 * 0. Cost-to-wait rows are compared with the list's first row while being added, which makes the
 * order of adding matter. Zero-percent rows are complete once constructed.
 */
#include "paycalc/PayProjRecords.h"

#include <memory>

void TPayProjAccumAccountInfo::SetValues(double aEEDep, double aAccumEEDep, double aBalance)
{
    FEEDeposit = aEEDep;
    FAccumEEDep = aAccumEEDep;
    FBalance = aBalance;
}

// The three-argument SetValues is private on this type, so a caller holding it has to give the
// employer amounts as well and cannot leave old ones behind.
void TPayProjAccumWithERAccountInfo::SetValues(double aEEDep, double aERDep, double aAccumEEDep, double aAccumERDep,
                                               double aBalance)
{
    TPayProjAccumAccountInfo::SetValues(aEEDep, aAccumEEDep, aBalance);
    FERDeposit = aERDep;
    FAccumERDep = aAccumERDep;
}

TPayProjAccumYear::TPayProjAccumYear(int aYear, int aAge, TDateTime aDate) : FAge(aAge), FDate(aDate), FYear(aYear) {}

double TPayProjAccumYear::TotalDeposit() const
{
    // The TSA and 457 parts include employer deposits through their TotalDeposits override; the
    // Roth parts and the other pool add employee money only.
    return FTSA.TotalDeposits() + FTSARoth.TotalDeposits() + F457.TotalDeposits() + F457Roth.TotalDeposits() +
           FOther.TotalDeposits();
}

double TPayProjAccumYear::TotalBalance() const
{
    return FTSA.Balance() + FTSARoth.Balance() + F457.Balance() + F457Roth.Balance() + FOther.Balance();
}

TPayProjAccumYear* TPayProjAccumYears::Add(int aAge, TDateTime aDate)
{
    // Count() is read before the row joins the list, so the first row is year 0 and each year
    // equals the row's index as long as rows are only appended.
    auto* row = new TPayProjAccumYear(Count(), aAge, aDate);
    TObjectList<TPayProjAccumYear>::Add(row);
    return row;
}

void TPayProjDistActInfo::SetValues(double aDist, double aBalance)
{
    FDist = aDist;
    FBalance = aBalance;
}

// aPreviousDist is kept as given and comes back from AccumDist. Nothing adds this row's own
// distribution to it, so the caller passes the finished running total.
TPayProjDistYear::TPayProjDistYear(int aYear, int aAge, TDateTime aDate, double aPreviousDist)
    : FDate(aDate), FAge(aAge), FYear(aYear), FPreviousDist(aPreviousDist)
{}

double TPayProjDistYear::TotalDist() const
{
    return FTSA.Dist() + FTSARoth.Dist() + FFour57.Dist() + FFour57Roth.Dist() + FOther.Dist();
}

double TPayProjDistYear::TotalBalance() const
{
    return FTSA.Balance() + FTSARoth.Balance() + FFour57.Balance() + FFour57Roth.Balance() + FOther.Balance();
}

TPayProjDistYear* TPayProjDistYears::Add(int aYear, int aAge, TDateTime aDate, double aPreviousDist)
{
    auto* row = new TPayProjDistYear(aYear, aAge, aDate, aPreviousDist);
    TObjectList<TPayProjDistYear>::Add(row);
    return row;
}

TPayPrjoCTWYear::TPayPrjoCTWYear(double aYearsToWait, double aBalance, double aAvgPayout)
    : FActBalance(aBalance), FAvgPayout(aAvgPayout), FYearsToWait(aYearsToWait)
{}

void TPayPrjoCTWYear::CalcValues(const TPayPrjoCTWYear* aCompareYear)
{
    if (!aCompareYear)
        return;
    // A positive change means this row lies below the compared one: 400000 against 380000 gives
    // 20000.
    FBalanceDollarChange = aCompareYear->FActBalance - FActBalance;
    FBalancePercentChange = aCompareYear->FActBalance > 0 ? (1 - FActBalance / aCompareYear->FActBalance) * 100 : -1;
    FPayoutDollarChange = aCompareYear->FAvgPayout - FAvgPayout;
    // With payouts of 2500 and 2400 this is (1 - 0.96) * 100 = 4. The test for a positive payout
    // also keeps the division away from zero.
    FPayoutPercentChange = aCompareYear->FAvgPayout > 0 ? (1 - FAvgPayout / aCompareYear->FAvgPayout) * 100 : -1;
}

TPayPrjoCTWYear* TPayPrjoCTWYears::Add(double aYears, double aBalance, double aAvgPayout)
{
    auto* row = new TPayPrjoCTWYear(aYears, aBalance, aAvgPayout);
    // The comparison runs before the row is added, so First() is the baseline and not the new row.
    // The baseline itself is compared with nothing and keeps zero changes.
    if (Count() > 0)
        row->CalcValues(First());
    TObjectList<TPayPrjoCTWYear>::Add(row);
    return row;
}

TPayProjZeroPercentAccumYear::TPayProjZeroPercentAccumYear(TDateTime aDate, int aYear, int aAge, double aROR,
                                                           double aEEContrib, double aERContrib, double aFeePercent,
                                                           double aFeeDollar, double aEOYBalance)
    : FYear(aYear), FAge(aAge), FFeeDollar(aFeeDollar), FEEContrib(aEEContrib), FERContrib(aERContrib), FROR(aROR),
      FFeePercent(aFeePercent), FEOYBalance(aEOYBalance), FDate(aDate)
{}

TPayProjZeroPercentAccumYear* TPayProjZeroPercentAccumYears::Add(TDateTime aDate, int aYear, int aAge, double aROR,
                                                                 double aEEContrib, double aERContrib,
                                                                 double aFeePercent, double aFeeDollar,
                                                                 double aEOYBalance)
{
    auto* row = new TPayProjZeroPercentAccumYear(aDate, aYear, aAge, aROR, aEEContrib, aERContrib, aFeePercent,
                                                 aFeeDollar, aEOYBalance);
    TObjectList<TPayProjZeroPercentAccumYear>::Add(row);
    return row;
}

TPayProZeroPercentDistYear::TPayProZeroPercentDistYear(TDateTime aDate, int aYear, int aAge, double aROR,
                                                       double aDistribution, double aFeePercent, double aFeeDollar,
                                                       double aBalance)
    : FYear(aYear), FFeeDollar(aFeeDollar), FAge(aAge), FDistribution(aDistribution), FROR(aROR), FBalance(aBalance),
      FFeePercent(aFeePercent), FDate(aDate)
{}

TPayProZeroPercentDistYear* TPayProZeroPercentDistYears::Add(TDateTime aDate, int aYear, int aAge, double aROR,
                                                             double aDistribution, double aFeePercent,
                                                             double aFeeDollar, double aBalance)
{
    auto* row =
        new TPayProZeroPercentDistYear(aDate, aYear, aAge, aROR, aDistribution, aFeePercent, aFeeDollar, aBalance);
    TObjectList<TPayProZeroPercentDistYear>::Add(row);
    return row;
}
