#pragma once
// The result rows of the paycheck projection: the accumulation table (one
// row a projection year until retirement), the distribution table (one row
// a retirement year), the cost-to-wait rows, the zero-percent
// illustration's accumulation and distribution rows and its inputs. They
// hold numbers only; the projection (PayProjPrint.h) fills them, the result
// pages and the report pipelines read them.
//
//   TPayProjAccumYears years;
//   TPayProjAccumYear* today = years.Add(45, Date());   // row 0
//   today->TSA().SetValues(0, 0, 0, 0, 25000);
//   today->TotalBalance();                               // 25000
//
//   TPayPrjoCTWYears ctw;
//   ctw.Add(0, 400000, 2500);                            // the baseline
//   ctw.Add(1, 380000, 2400)->BalancePercentChange();    // 5
//
// Contract:
// - Money is a double in dollars, a percent a double where 5.0 is 5 %,
//   dates are day numbers.
// - Every list owns its rows; clearing or destroying it frees them.
// - Derived totals are computed from the parts on every read.
// - A cost-to-wait row compares itself with the first row of its list,
//   never with the previous one; a first row with a balance (payout) of 0
//   or less gives -1 as the percent change.
//
// QtCore only.
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"

// One pool's part of an accumulation row (the Roth pools and the other
// pool: no employer money).
class TPayProjAccumAccountInfo
{
public:
    virtual ~TPayProjAccumAccountInfo() = default;

    void SetValues(double aEEDep, double aAccumEEDep, double aBalance);

    // Employee deposits of the row's year.
    double EEDeposit() const { return FEEDeposit; }
    // Employee deposits from row 1 through this row.
    double AccumEEDep() const { return FAccumEEDep; }
    // Balance at the row's date.
    double Balance() const { return FBalance; }
    virtual double TotalDeposits() const { return FEEDeposit; }

protected:
    double FEEDeposit = 0;
    double FAccumEEDep = 0;
    double FBalance = 0;
};

// The part of a pool with employer deposits (TSA and 457).
class TPayProjAccumWithERAccountInfo : public TPayProjAccumAccountInfo
{
public:
    void SetValues(double aEEDep, double aERDep, double aAccumEEDep, double aAccumERDep, double aBalance);

    double ERDeposit() const { return FERDeposit; }
    double AccumERDep() const { return FAccumERDep; }
    double TotalDeposits() const override { return FEEDeposit + FERDeposit; }
    double AccumTtlDep() const { return FAccumEEDep + FAccumERDep; }

private:
    using TPayProjAccumAccountInfo::SetValues;
    double FAccumERDep = 0;
    double FERDeposit = 0;
};

// One accumulation row: today (row 0), then one a projection year.
class TPayProjAccumYear
{
public:
    TPayProjAccumYear(int aYear, int aAge, TDateTime aDate);

    int Year() const { return FYear; }
    int Age() const { return FAge; }
    TDateTime Date() const { return FDate; }
    TPayProjAccumWithERAccountInfo& TSA() { return FTSA; }
    const TPayProjAccumWithERAccountInfo& TSA() const { return FTSA; }
    TPayProjAccumAccountInfo& TSARoth() { return FTSARoth; }
    const TPayProjAccumAccountInfo& TSARoth() const { return FTSARoth; }
    TPayProjAccumWithERAccountInfo& Four57() { return F457; }
    const TPayProjAccumWithERAccountInfo& Four57() const { return F457; }
    TPayProjAccumAccountInfo& Four57Roth() { return F457Roth; }
    const TPayProjAccumAccountInfo& Four57Roth() const { return F457Roth; }
    TPayProjAccumAccountInfo& Other() { return FOther; }
    const TPayProjAccumAccountInfo& Other() const { return FOther; }

    // The five parts' TotalDeposits; an absent pool keeps zeros.
    double TotalDeposit() const;
    double TotalBalance() const;

private:
    TPayProjAccumAccountInfo FOther;
    TPayProjAccumWithERAccountInfo F457;
    TPayProjAccumWithERAccountInfo FTSA;
    int FAge;
    TDateTime FDate;
    TPayProjAccumAccountInfo F457Roth;
    TPayProjAccumAccountInfo FTSARoth;
    int FYear;
};

class TPayProjAccumYears : public TObjectList<TPayProjAccumYear>
{
public:
    // A row numbered by the list's count before adding.
    TPayProjAccumYear* Add(int aAge, TDateTime aDate);
};

// One pool's part of a distribution row.
class TPayProjDistActInfo
{
public:
    void SetValues(double aDist, double aBalance);
    // The average monthly distribution of the row's period, in cents.
    double Dist() const { return FDist; }
    // The balance at the period's end.
    double Balance() const { return FBalance; }

private:
    double FDist = 0;
    double FBalance = 0;
};

// One distribution row: the first retirement month (year 0), then one a
// retirement year.
class TPayProjDistYear
{
public:
    TPayProjDistYear(int aYear, int aAge, TDateTime aDate, double aPreviousDist);

    int Year() const { return FYear; }
    int Age() const { return FAge; }
    TDateTime Date() const { return FDate; }
    TPayProjDistActInfo& TSA() { return FTSA; }
    const TPayProjDistActInfo& TSA() const { return FTSA; }
    TPayProjDistActInfo& TSARoth() { return FTSARoth; }
    const TPayProjDistActInfo& TSARoth() const { return FTSARoth; }
    TPayProjDistActInfo& Four57() { return FFour57; }
    const TPayProjDistActInfo& Four57() const { return FFour57; }
    TPayProjDistActInfo& Four57Roth() { return FFour57Roth; }
    const TPayProjDistActInfo& Four57Roth() const { return FFour57Roth; }
    TPayProjDistActInfo& Other() { return FOther; }
    const TPayProjDistActInfo& Other() const { return FOther; }

    // The monthly distribution shown: the five parts' Dist.
    double TotalDist() const;
    double TotalBalance() const;
    // The after-tax income of all accounts through this period.
    double AccumDist() const { return FPreviousDist; }

private:
    TPayProjDistActInfo FOther;
    TPayProjDistActInfo FFour57Roth;
    TPayProjDistActInfo FTSARoth;
    TPayProjDistActInfo FFour57;
    TPayProjDistActInfo FTSA;
    TDateTime FDate;
    int FAge;
    int FYear;
    double FPreviousDist;
};

class TPayProjDistYears : public TObjectList<TPayProjDistYear>
{
public:
    TPayProjDistYear* Add(int aYear, int aAge, TDateTime aDate, double aPreviousDist);
};

// One cost-to-wait row (the class name is spelled as stored templates and
// scripts know it).
class TPayPrjoCTWYear
{
public:
    TPayPrjoCTWYear(double aYearsToWait, double aBalance, double aAvgPayout);

    // The changes against aCompareYear; nothing without one.
    void CalcValues(const TPayPrjoCTWYear* aCompareYear);

    double ActBalance() const { return FActBalance; }
    double BalanceDollarChange() const { return FBalanceDollarChange; }
    double BalancePercentChange() const { return FBalancePercentChange; }
    double PayoutDollarChange() const { return FPayoutDollarChange; }
    double AvgPayout() const { return FAvgPayout; }
    double PayoutPercentChange() const { return FPayoutPercentChange; }
    double YearsToWait() const { return FYearsToWait; }

private:
    double FActBalance;
    double FBalanceDollarChange = 0;
    double FBalancePercentChange = 0;
    double FPayoutDollarChange = 0;
    double FAvgPayout;
    double FPayoutPercentChange = 0;
    double FYearsToWait;
};

class TPayPrjoCTWYears : public TObjectList<TPayPrjoCTWYear>
{
public:
    // The row compared with the list's first row (when there is one).
    TPayPrjoCTWYear* Add(double aYears, double aBalance, double aAvgPayout);
};

// One accumulation row of the zero-percent illustration.
class TPayProjZeroPercentAccumYear
{
public:
    TPayProjZeroPercentAccumYear(TDateTime aDate, int aYear, int aAge, double aROR, double aEEContrib,
                                 double aERContrib, double aFeePercent, double aFeeDollar, double aEOYBalance);

    int Year() const { return FYear; }
    int Age() const { return FAge; }
    double FeeDollar() const { return FFeeDollar; }
    double EEContrib() const { return FEEContrib; }
    double ERContrib() const { return FERContrib; }
    double ROR() const { return FROR; }
    double FeePercent() const { return FFeePercent; }
    double EOYBalance() const { return FEOYBalance; }
    TDateTime Date() const { return FDate; }

private:
    int FYear;
    int FAge;
    double FFeeDollar;
    double FEEContrib;
    double FERContrib;
    double FROR;
    double FFeePercent;
    double FEOYBalance;
    TDateTime FDate;
};

class TPayProjZeroPercentAccumYears : public TObjectList<TPayProjZeroPercentAccumYear>
{
public:
    TPayProjZeroPercentAccumYear* Add(TDateTime aDate, int aYear, int aAge, double aROR, double aEEContrib,
                                      double aERContrib, double aFeePercent, double aFeeDollar, double aEOYBalance);
};

// One distribution row of the zero-percent illustration (spelled so).
class TPayProZeroPercentDistYear
{
public:
    TPayProZeroPercentDistYear(TDateTime aDate, int aYear, int aAge, double aROR, double aDistribution,
                               double aFeePercent, double aFeeDollar, double aBalance);

    int Year() const { return FYear; }
    double FeeDollar() const { return FFeeDollar; }
    int Age() const { return FAge; }
    // Distributions since the previous row.
    double Distribution() const { return FDistribution; }
    double ROR() const { return FROR; }
    double Balance() const { return FBalance; }
    double FeePercent() const { return FFeePercent; }
    TDateTime Date() const { return FDate; }

private:
    int FYear;
    double FFeeDollar;
    int FAge;
    double FDistribution;
    double FROR;
    double FBalance;
    double FFeePercent;
    TDateTime FDate;
};

class TPayProZeroPercentDistYears : public TObjectList<TPayProZeroPercentDistYear>
{
public:
    TPayProZeroPercentDistYear* Add(TDateTime aDate, int aYear, int aAge, double aROR, double aDistribution,
                                    double aFeePercent, double aFeeDollar, double aBalance);
};

// The inputs of the zero-percent illustration, as its report prints them.
struct TPayProjZeroRORPrompts
{
    double CurrBalance = 0;
    double AccumYears = 0;
    int DepPerYear = 0;
    double DepValue = 0;
    double DepIncrease = 0;
    double AccumROR = 0;
    double AnnualFeePercent = 0;
    double RetireBalance = 0;
    double YearsInRetire = 0;
    int DistPerYear = 0;
    double InitialPaymentValue = 0;
    double DistROR = 0;
    double DistPaymentIncrease = 0;
};
