#pragma once
// TDCAccount: the defined-contribution account (401(k), 403(b), 457 ...) of
// one person of a projection, driven by a TDCPlan. Before retirement the
// pre-tax accumulator grows the balance paycheck by paycheck with the
// employee's elective and mandatory contributions, the employer model's
// contributions, loan repayments and the plan's fee, under the annual
// limits it shares with its Roth part (TDCRothAccount, always owned). From
// the distribution start it pays out month by month by a payout method
// (DCAccountPayouts.cpp).
//
//     TDCAccount act(&mgr, &person);
//     act.SetPlan(std::move(plan));        // a TDCPlan
//     act.SetElectivePercent(6);
//     act.SetActBalance(Currency(50000));
//     act.SetAccumROR(6);
//     act.Calculate();                     // both parts, one pass
//     act.RetireActBalance();              // the pre-tax balance at retirement
//     act.RothAct().RetireBalance();       // the Roth balance at retirement
//
// Contract:
// - Setters store a changed value only (money: more than 0.01 apart;
//   doubles: more than 0.0001 apart) and then mark the account changed.
//   A change of the Roth part marks this account changed as well.
// - RetireActBalance, the distributable balance, RequestFunds and
//   GetEOYRMDDist recalculate a dirty account first (never while it is
//   calculating).
// - Exceeding the employee limits is not an error: the contribution is
//   capped, and when the employer contribution depends on the employee's
//   one note DC_EXCEED_CONTRIB_LIMITS is added per calculation.
//
// The members are defined by topic:
// - DCAccount.cpp: creation, settings, Assign, Calculate and the
//   contributions per paycheck, the field table.
// - DCAccountPayouts.cpp: RequestFunds, ReRequestFunds, GetEOYRMDDist,
//   DepositTransfer and the payout growth table.
//
// Window thread only.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/ContribConfig.h"
#include "plans/accounts/PensionAccount.h"

#include <QString>
#include <array>
#include <memory>

class TActAccumulators;
class TActRetireMonth;
class TCashCalcRetireBalance;
class TCustomContribConfig;
class TDCAccount;
class TDCPlan;
class TDCRothAccount;
class TRetireActTxs;
template <class T>
class TFields;
template <class E>
class TEnumNames;

// Script constants of the DC accounts: contribution methods.
inline constexpr int dccmPercent = 0;
inline constexpr int dccmDollar = 1;

// The pre-tax part's share of an annual maximum: rounds again to cents
// while the Roth part is active (without an account, as when it is not).
class TDPreTaxCMaxContribMgr : public TMaxContribMgr
{
public:
    explicit TDPreTaxCMaxContribMgr(TDCAccount* aDCAct) : FDCAct(aDCAct) {}
    Currency GetContrib(Currency aAnnualLimit, double aPercentOfMax) const override;
    TDCAccount* DCAct() const { return FDCAct; }
    // Scripts may point the manager at another account (or none).
    void SetDCAct(TDCAccount* aValue) { FDCAct = aValue; }

private:
    TDCAccount* FDCAct;
};

// The Roth part's share of an annual maximum, always in cents.
class TDCRothMaxContribMgr : public TMaxContribMgr
{
public:
    explicit TDCRothMaxContribMgr(TDCAccount* aDCAct) : FDCAct(aDCAct) {}
    Currency GetContrib(Currency aAnnualLimit, double aPercentOfMax) const override;
    TDCAccount* DCAct() const { return FDCAct; }
    void SetDCAct(TDCAccount* aValue) { FDCAct = aValue; }

private:
    TDCAccount* FDCAct;
};

// The daily growth factors of the payout phase for 365- and 366-day years,
// raised to every whole number of days from 2 to 366.
class TDCPayoutGrowth
{
public:
    // aRatePercent: the yearly payout rate in percent.
    void Build(double aRatePercent);
    // The factor of aDays days; the table for 2..366 days, else the power.
    double Factor(int aDays, bool aLeapYear) const;
    double DayFactor(bool aLeapYear) const { return FDayFactor[aLeapYear ? 1 : 0]; }

private:
    std::array<double, 2> FDayFactor{1, 1};
    // [days][leap] for 2..366 days.
    std::array<std::array<double, 2>, 367> FTable{};
    // The rate the table was built for: every projection builds it again
    // with, mostly, the rate of the last one.
    bool FBuilt = false;
    double FBuiltRate = 0;
};

class TDCAccount : public TPensionAccount, public IDCAccumSource, public IRetireActDistOptions, public ICashAccount
{
public:
    TDCAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson);
    ~TDCAccount() override;

    static const TFields<TDCAccount>& Fields();

    // TRetireAccount.
    QString ClassName() const override { return QStringLiteral("TDCAccount"); }
    bool IsDCAccount() const override { return true; }
    void Assign(const TRetireAccount& aSource) override;
    bool GetActHasAccum() override { return GetActive(); }
    bool GetActHasDist() override { return GetActive(); }
    bool GetHasGrowthYears() override { return true; }
    bool GetHasBalance() override;
    bool GetHasRetireBalance() override;
    bool GetHasRMDMoney() override { return FRMDRemaining >= Currency::FromRaw(100); }
    bool GetSupportsTransferWithdrawals() override { return true; }
    bool GetIndexContribLimits() override;
    bool GetIndexERContribLimits() override;
    void Calculate() override;
    Currency GetEOYRMDDist(TDateTime aDate) override;
    Currency RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable) override;
    Currency ReRequestFunds(TRetireAccountRequestType aRequestType, TDateTime aDate, Currency aRequested,
                            double aPercentTaxable, Currency& aBalance,
                            TRetireUpdatedBalances* aUpdatedBalances) override;
    bool AllowReRequest() override { return PayoutMethod() != rpmAnnuitize; }
    void Invalidate() override;
    void DepositTransfer(TRetireActTx& aTx, TRetireActTxs& aTxs, TDateTime aDate) override;

    // TPensionAccount.
    void SetPlan(std::unique_ptr<TPensionPlan> aPlan) override;
    TPensionPlanType GetPlanType() const override { return pptDC; }
    QString GetAltActName() override;
    bool GetAllowDateYOSMethod() override { return true; }
    bool GetRequiresDOEDOB() override;

    // IDCAccumSource (what the pre-tax accumulator reads).
    Currency GetAccumBalance() override { return FActBalance; }
    double GetAccumROR() override { return FAccumROR; }
    TDCERDepositTiming GetERDepositTiming() override;
    double GetProfitSharingRatePercent() override;
    int GetProfitSharingSSIMethod() override;
    double GetProfitSharingSSICustomPercent() override;
    Currency GetProfitSharingMaxDollar() override;
    double GetParticipationWaitYears() override;
    TRateForAnnualFee GetAnnualFeeFunc() override { return FAnnualFeeAccumFunc; }
    bool GetHasLoan() override { return FHasLoan; }
    int GetNumLoanPayments() override { return FLoanNumPayments; }
    Currency GetLoanPayment() override { return FLoanPayment; }
    double GetPlanMaxYOSRequired() override;
    bool GetPlanRequiresAge() override;
    TRetireActDepMethod GetDepMethodForDate(TDateTime aDate) override { return ContribMethodForDate(aDate); }
    bool GetRequiresResort() override;

    // IRetireActDistOptions.
    Currency GetRetireBalance() override { return RetireActBalance(); }
    bool GetHasRetireROR() override { return true; }
    double GetRetireROR() override { return PayoutROR(); }
    TRetireAccount* GetAccount() override { return this; }
    TRetirePayoutMethod GetPayoutMethod() override { return PayoutMethod(); }
    bool GetHasPayoutMethod() override { return true; }
    int GetActID() const override { return TPensionAccount::GetActID(); }
    // The code the engine gives plan accounts.
    bool GetDistFlag() override { return true; }
    int DistOptionsCode() const { return 3; }

    // ICashAccount.
    TRetireActDepMethod GetContribMethod() override { return FContribMethod; }
    double GetElectivePercent() override { return ElectivePercent(); }
    Currency GetElectiveDollar() override { return FElectiveDollar; }

    // The rate and fee sources of the two phases (absent unless set).
    void SetAccumRateFunc(const TRateForPeriodFunc& aFunc);
    void SetPayoutRateFunc(const TRateForPeriodFunc& aFunc);
    void SetAnnualFeeAccumFunc(const TFeeFunc& aFunc);
    void SetPayoutFeeFunc(const TFeeFunc& aFunc) { FPayoutFeeFunc = aFunc; }
    const TRateForPeriodFunc& AccumRateFunc() const { return FAccumRateFunc; }
    const TRateForPeriodFunc& PayoutRateFunc() const { return FPayoutRateFunc; }
    const TFeeFunc& AnnualFeeAccumFunc() const { return FAnnualFeeAccumFunc; }
    const TFeeFunc& PayoutFeeFunc() const { return FPayoutFeeFunc; }

    // Effective payout settings: the case's defaults when it says so.
    TRetirePayoutMethod PayoutMethod() const;
    double PayoutROR() const;
    TAnnuitySurvivorReduceMethod AnnuitySurvivorReduceMethod() const;
    double AnnuitySurvivorReduceValue() const;

    // Own settings (setters store a changed value, then Changed).
    TRetirePayoutMethod OwnPayoutMethod() const { return FPayoutMethod; }
    void SetPayoutMethod(TRetirePayoutMethod aValue);
    double OwnPayoutROR() const { return FPayoutROR; }
    void SetPayoutROR(double aValue);
    TAnnuitySurvivorReduceMethod OwnAnnuitySurvivorReduceMethod() const { return FAnnuitySurvivorReduceMethod; }
    void SetAnnuitySurvivorReduceMethod(TAnnuitySurvivorReduceMethod aValue);
    double OwnAnnuitySurvivorReduceValue() const { return FAnnuitySurvivorReduceValue; }
    // Clamped to 0..100.
    void SetAnnuitySurvivorReduceValue(double aValue);
    double PayoutPercent() const { return FPayoutPercent; }
    double PayoutFraction() const { return FPayoutFraction; }
    void SetPayoutPercent(double aValue);
    Currency PayoutDollar() const { return FPayoutDollar; }
    void SetPayoutDollar(Currency aValue);
    Currency AmortizeEndingBalance() const { return FAmortizeEndingBalance; }
    void SetAmortizeEndingBalance(Currency aValue);
    TSavingsDistStartMethods DistStartMethod() const { return FDistStartMethod; }
    void SetDistStartMethod(TSavingsDistStartMethods aValue);
    double DistStartValue() const { return FDistStartValue; }
    void SetDistStartValue(double aValue);
    TRetirePayoutTimeHorizons PayoutTimeHorz() const { return FPayoutTimeHorz; }
    void SetPayoutTimeHorz(TRetirePayoutTimeHorizons aValue);
    TRetirePayoutAssetAlloc PayoutAssetAlloc() const { return FPayoutAssetAlloc; }
    void SetPayoutAssetAlloc(TRetirePayoutAssetAlloc aValue);

    Currency ActBalance() const { return FActBalance; }
    void SetActBalance(Currency aValue);
    Currency ActBalanceAfterTx() const { return FActBalance; }
    double AccumROR() const { return FAccumROR; }
    void SetAccumROR(double aValue);
    Currency ElectiveDollar() const { return FElectiveDollar; }
    void SetElectiveDollar(Currency aValue);
    using TPensionAccount::ElectivePercent;
    TRetireActDepMethod ContribMethod() const { return FContribMethod; }
    void SetContribMethod(TRetireActDepMethod aValue);
    // ElectivePercent for percent of pay, ElectiveDollar for dollars, else 0.
    double ContribValue() const;
    // Sets ElectivePercent or ElectiveDollar (four decimals) by the method;
    // nothing for the maximum.
    void SetContribValue(double aValue);
    bool AllowRothAct() const { return FAllowRothAct; }
    void SetAllowRothAct(bool aValue);
    const QString& ProfitSharingClass() const { return FProfitSharingClass; }
    // Compared without regard to case.
    void SetProfitSharingClass(const QString& aValue);
    double PreTaxPercentOfMax() const { return FPreTaxPercentOfMax; }
    // Also marks the Roth part changed.
    void SetPreTaxPercentOfMax(double aValue);
    bool HasLoan() const { return FHasLoan; }
    void SetHasLoan(bool aValue);
    int LoanNumPayments() const { return FLoanNumPayments; }
    void SetLoanNumPayments(int aValue);
    Currency LoanPayment() const { return FLoanPayment; }
    void SetLoanPayment(Currency aValue);
    // A value more than a cent away is stored rounded to cents and marks
    // the account changed.
    void SetRetireActBalance(Currency aValue);

    // Derived values.
    // The pre-tax balance at retirement (recalculates a dirty account).
    Currency RetireActBalance();
    // RetireActBalance plus the transfers received after retirement.
    Currency DistributableBalance();
    bool HasContrib() const;
    // "6%", "$250", "Maximum" or "N/A".
    QString ContribValuePic() const;
    // The employee contribution of one paycheck in dollars.
    Currency DollarContribCalc() const;
    bool CanHaveEEContrib();
    bool HasDepositInc() const;
    bool UsesMaxContribMethod() const;
    TRetireActDepMethod ContribMethodForDate(TDateTime aDate) const;
    bool RequiresPreTaxPercentOfMax() const;
    // The plan's mandatory percent when its employee contribution is
    // mandatory, else 0.
    double MandatoryPercent() const;
    // The annual employee maximum for the current year.
    Currency CurrentEEMaxContrib(bool aIncludeCatchup, bool aIncludeAge60Increase, double aCOLA);

    // Parts.
    TDCPlan* DCPlan() const { return FDCPlan; }
    TDCRothAccount& RothAct() const { return *FRothAct; }
    TCashContribDepositInc& IncInfo() const { return *FIncInfo; }
    TCustomContribConfig& CustomContribChanges() const { return *FCustomContribChanges; }
    TDCPreTaxAccumulator& PreTaxAccumulator() const { return *FPreTaxAccum; }
    TCashCalcRetireBalance& BalanceCalc() const { return *FBalanceCalc; }
    TDPreTaxCMaxContribMgr& MaxContribMgr() const { return *FMaxContribMgr; }
    TRetireActTxs& Transfers() const { return *FTransfers; }
    const TDCPayoutGrowth& PayoutGrowth() const { return FPayoutGrowth; }

    // Run values.
    Currency Payment() const { return FPayment; }
    Currency RMDRemaining() const { return FRMDRemaining; }
    Currency TransfersAfterRetire() const { return FTransfersAfterRetire; }
    double SurvivorFactor() const { return FSurvivorFactor; }
    double MarketResponsivePercent() const { return FMarketPercent; }
    Word MarketResponsiveStartYear() const { return FMarketStartYear; }
    bool LimitWarning() const { return FLimitWarning; }
    bool EmployerDependsOnEE() const { return FERDependsOnEE; }

    // The contributions of one paycheck (the accumulator's callbacks).
    Currency EEContribForPaycheck(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps);
    Currency ERContribForPaycheck(PAccumDate aAccumDate, Currency aEEContrib, Currency aERBaseContrib,
                                  Currency aAnnualSalaryLimit, Currency aActBalance);

    // Called by the Roth part for the span of this account's calculation.
    bool CalculatingParts() const { return Calculating(); }

private:
    void DoCalculate(TActAccumulators& aActs);
    // The payout growth factor of a request's period.
    double PeriodGrowth(const TRetirePersonMonth& aPersonMonth, TDateTime aPrevDate) const;
    // The level payment of an amortized payout from aStart with aBalance.
    Currency AmortizedPayment(TDateTime aStart, Currency aBalance);
    void RunAfterRequestFunds(const TRetirePersonMonth& aPersonMonth, TActRetireMonth& aRow, Currency& aGranted);

    TDCPlan* FDCPlan = nullptr;
    std::unique_ptr<TDCRothAccount> FRothAct;
    std::unique_ptr<TCashContribDepositInc> FIncInfo;
    std::unique_ptr<TRetireActTxs> FTransfers;
    std::unique_ptr<TDCPreTaxAccumulator> FPreTaxAccum;
    std::unique_ptr<TCustomContribConfig> FCustomContribChanges;
    std::unique_ptr<TCashCalcRetireBalance> FBalanceCalc;
    std::unique_ptr<TDPreTaxCMaxContribMgr> FMaxContribMgr;

    double FPayoutFraction = 0;
    Currency FRetireActBalance;
    Currency FPayment;
    TDCPayoutGrowth FPayoutGrowth;
    double FPayoutROR = 0;
    TRetirePayoutMethod FPayoutMethod = rpmAnnuitize;
    Currency FActBalance;
    double FAccumROR = 0;
    double FPayoutPercent = 0;
    double FDistStartValue = 0;
    TSavingsDistStartMethods FDistStartMethod = sdsmAtRetirement;
    Currency FRMDRemaining;
    Currency FElectiveDollar;
    TRetireActDepMethod FContribMethod = radmPercentOfPay;
    bool FAllowRothAct = true;
    Currency FAmortizeEndingBalance;
    QString FProfitSharingClass;
    TRateForPeriodFunc FAccumRateFunc;
    TRateForPeriodFunc FPayoutRateFunc;
    TFeeFunc FAnnualFeeAccumFunc;
    TFeeFunc FPayoutFeeFunc;
    bool FLimitWarning = false;
    bool FERDependsOnEE = false;
    Currency FPayoutDollar;
    TRetirePayoutTimeHorizons FPayoutTimeHorz = rpthNone;
    TRetirePayoutAssetAlloc FPayoutAssetAlloc = rpaaNone;
    double FMarketPercent = 0;
    Word FMarketStartYear = 0;
    double FPreTaxPercentOfMax = 100;
    bool FHasLoan = false;
    int FLoanNumPayments = 0;
    Currency FLoanPayment;
    TAnnuitySurvivorReduceMethod FAnnuitySurvivorReduceMethod = asrmNone;
    double FAnnuitySurvivorReduceValue = 0;
    double FSurvivorFactor = 1;
    Currency FTransfersAfterRetire;
};
