#pragma once
// TCashValueAccount: an account with a cash balance that keeps growing in
// retirement and pays out by a payout method. Savings accounts, the
// defined-contribution Roth account, the TSP accounts and the cash-balance
// pension derive from it; each descendant works out the balance at
// retirement in its Calculate and answers GetRMDMethod.
//
// A run: the descendant's Calculate calls this class's Calculate first, then
// sets RetireBalance, calls CalcPayout and ends with CalculateDone. The
// driver then steps the account month by month:
//
//     account.ResetRequests();
//     for (each month end M of the retirement period)
//     {
//         double taxable;
//         income += account.RequestFunds(month, taxable);          // the scheduled payout
//         got = account.ReRequestFunds(rartUnrestrictedNeed, M,     // more when the need asks
//                                      shortfall, 0, balance, nullptr);
//     }
//     rmd = account.GetEOYRMDDist(december);                        // what is left of the year's RMD
//
// The effective payout method and rate come from the manager's settings
// when the case uses the default payout method (TRetireCalcSettings), else
// from the account's own values. Money is rounded to cents at every step
// (growth, payout, fee), half to even.
#include "core/DateRoutines.h"
#include "engine/accounts/LastPower.h"
#include "engine/accounts/RetireAccount.h"

#include <array>
#include <memory>

class TCustomContribConfig;

// The raises of a rising dollar payout (rpmDollarCOLA) by aDate: the first
// days of the month after the start's day from aDistStart to aDate, both
// included, less one; CountDayOfYearBetween's count. What depends on the
// start alone is worked out once and kept in aKept for that start, since the
// payout asks every month with the same start.
struct TCashCOLAStart
{
    bool Set = false;
    TDateTime Start = 0;
    TAnniversaryStart Anniversary;
};
int CashCOLARaises(TCashCOLAStart& aKept, TDateTime aDistStart, TDateTime aDate);

class TCashValueAccount : public TRetireAccount, public ICashActRateSources, public IRetireActDistOptions
{
public:
    TCashValueAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson, double aPayoutROR,
                      TRetirePayoutMethod aPayoutMethod, TSavingsDistStartMethods aDistStartMethod,
                      double aDistStartValue);
    ~TCashValueAccount() override;

    QString ClassName() const override { return QStringLiteral("TCashValueAccount"); }
    // The values scripts read and write (beside the account's own).
    static const TFields<TCashValueAccount>& Fields();

    // Operations descendants refine.
    // The RMD still due in the year of aDate when retirement starts
    // mid-year.
    virtual void CalcFirstYearRMD(TDateTime aDate);
    // Calculates first when dirty (and not already calculating).
    Currency GetRetireBalance() override;
    // Works out MonthlyPayout and the distribution start date.
    virtual void CalcPayout();
    // The payout-phase rate of return (percent a year).
    virtual double GetCalcROR() { return PayoutROR(); }
    virtual Currency GetCurrentBalance() { return Currency(); }
    virtual Currency GetAccumStartBalance() { return Currency(); }
    // 0 none, 1 the owner's own RMD, 2 an inherited account.
    virtual int GetRMDMethod() = 0;
    virtual int GetRMDYearInherited() { return 0; }
    virtual bool HandlesCustomPayout() { return false; }
    // The month step of a payout method this class does not know; true when
    // the descendant handled it and filled the values of the month record.
    virtual bool RequestCustomFunds(TRetirePersonMonth& aPersonMonth, Currency& aResult, double& aGrowth,
                                    Currency& aInterest, Currency& aBalance)
    {
        return false;
    }
    virtual Currency GetRetireBalanceAfterTx() { return FRetireBalance; }
    virtual bool GetCashFlagA() { return false; }
    virtual TClientSpouse GetActOwner();
    virtual bool GetCashFlagB() { return true; }
    // The scheduled distribution of an account inherited after 2019 from
    // the month it is asked in; nothing here.
    virtual Currency CalcTenYearRuleDist(int aYear, int aMonth, Currency aLastBalance, TDateTime aDate)
    {
        return Currency();
    }
    virtual int GetAnnuityReduceMethod();
    virtual double GetAnnuityReduceValue();
    // True: the month grows at the standard rate; false: aFactor holds the
    // descendant's own factor.
    virtual bool GetMonthGrowthFactor(TRetirePersonMonth& aPersonMonth, double& aFactor) { return true; }
    virtual bool AllowRMDCalc(TRetirePersonMonth& aPersonMonth) { return true; }
    virtual bool GetCashFlagC(int aValue) { return true; }
    // What the descendants' cash-account interfaces answer by default.
    virtual TCashValueAccount* GetCashAccountA(int aValue) { return this; }
    virtual TCashValueAccount* GetCashAccountB(int aValue) { return this; }
    virtual int GetCashLinkID() { return -1; }

    // Overrides of the account base.
    void Assign(const TRetireAccount& aSource) override;
    bool GetActHasAccum() override { return FHasAccumValues; }
    bool GetActHasDist() override { return GetActive(); }
    void MonthsCleared(void* aSender) override { FMonthsStarted = false; }
    void CalculateDone() override;
    bool GetHasBalance() override;
    bool GetHasRetireBalance() override;
    bool GetHasRMDMoney() override { return FEOYRMDMoney >= Currency::FromRaw(100); }
    int GetActID() const override { return TRetireAccount::GetActID(); }
    void Calculate() override;
    Currency GetEOYRMDDist(TDateTime aDate) override;
    Currency RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable) override;
    // A date without a month record raises EListError and changes nothing.
    Currency ReRequestFunds(TRetireAccountRequestType aRequestType, TDateTime aDate, Currency aRequested,
                            double aPercentTaxable, Currency& aBalance,
                            TRetireUpdatedBalances* aUpdatedBalances) override;
    bool AllowReRequest() override { return !AnnuityStyle(); }
    void Changed() override;
    void Invalidate() override;
    void DepositTransfer(TRetireActTx& aTx, TRetireActTxs& aTxs, TDateTime aDate) override;

    // ICashActRateSources
    void SetRateForPeriodFunc(const TRateForPeriodFunc& aFunc) override { FRateForPeriodFunc = aFunc; }
    // The month records use a fixed rate exactly while no function is set.
    void SetMonthRateFunc(const TRateForPeriodFunc& aFunc) override;
    void SetExtraRateFunc(const TRateForPeriodFunc& aFunc) override { FExtraRateFunc = aFunc; }
    void SetFeeFunc(const TFeeFunc& aFunc) override { FFeeFunc = aFunc; }
    const TRateForPeriodFunc& RateForPeriodFunc() const { return FRateForPeriodFunc; }
    const TRateForPeriodFunc& MonthRateFunc() const { return FMonthRateFunc; }
    const TRateForPeriodFunc& ExtraRateFunc() const { return FExtraRateFunc; }
    const TFeeFunc& FeeFunc() const { return FFeeFunc; }

    // IRetireActDistOptions
    bool GetHasRetireROR() override { return true; }
    double GetRetireROR() override { return GetCalcROR(); }
    TRetireAccount* GetAccount() override { return this; }
    TRetirePayoutMethod GetPayoutMethod() override { return PayoutMethod(); }
    bool GetHasPayoutMethod() override { return true; }
    bool GetDistFlag() override { return false; }

    // Effective settings: the case's defaults when it says so, else the
    // account's own.
    TRetirePayoutMethod PayoutMethod() const;
    double PayoutROR() const;
    // Annuitized: the balance becomes a monthly payment and takes no
    // further requests.
    bool AnnuityStyle() const;

    // The account's own settings (setters store a changed value, then
    // Changed).
    TRetirePayoutMethod OwnPayoutMethod() const { return FOwnPayoutMethod; }
    void SetPayoutMethod(TRetirePayoutMethod aValue);
    double OwnPayoutROR() const { return FOwnPayoutROR; }
    void SetPayoutROR(double aValue);
    TSavingsDistStartMethods DistStartMethod() const { return FDistStartMethod; }
    void SetDistStartMethod(TSavingsDistStartMethods aValue);
    double DistStartValue() const { return FDistStartValue; }
    void SetDistStartValue(double aValue);
    double PayoutPercent() const { return FPayoutPercent; }
    void SetPayoutPercent(double aValue);
    double MonthlyPayoutRate() const { return FMonthlyPayoutRate; }
    Currency PayoutDollar() const { return FPayoutDollar; }
    void SetPayoutDollar(Currency aValue);
    Currency AmortizeEndingBalance() const { return FAmortizeEndingBalance; }
    void SetAmortizeEndingBalance(Currency aValue);
    TRetirePayoutTimeHorizons PayoutTimeHorz() const { return FPayoutTimeHorz; }
    void SetPayoutTimeHorz(TRetirePayoutTimeHorizons aValue);
    TRetirePayoutAssetAlloc PayoutAssetAlloc() const { return FPayoutAssetAlloc; }
    void SetPayoutAssetAlloc(TRetirePayoutAssetAlloc aValue);
    // 0 none, 1 reduce when either person has died, 2 only when the spouse
    // survives alone.
    int OwnAnnuityReduceMethod() const { return FOwnAnnuityReduceMethod; }
    void SetAnnuityReduceMethod(int aValue);
    // Kept within 0..100.
    double OwnAnnuityReduceValue() const { return FOwnAnnuityReduceValue; }
    void SetAnnuityReduceValue(double aValue);
    // Money deposited since the last month step; no change notice.
    Currency PendingBalance() const { return FPendingBalance; }
    void SetPendingBalance(Currency aValue) { FPendingBalance = aValue; }

    int RMDMethod() { return GetRMDMethod(); }
    int RMDYearInherited() { return GetRMDYearInherited(); }
    Currency RetireBalance() { return GetRetireBalance(); }
    Currency RetireBalanceAfterTx() { return GetRetireBalanceAfterTx(); }
    TCustomContribConfig& CustomContribChanges() const { return *FCustomContribChanges; }

    // Run values.
    Currency MonthlyPayout() const { return FMonthlyPayout; }
    Currency StartBalance() const { return FStartBalance; }
    Currency PendingTransfers() const { return FPendingTransfers; }
    Currency EOYRMDMoney() const { return FEOYRMDMoney; }
    double SurvivorFactor() const { return FSurvivorFactor; }
    double MarketPayoutPercent() const { return FMarketPayoutPercent; }
    Word DistStartYear() const { return FDistStartYear; }
    TDateTime RetireDateAtDone() const { return FRetireDateAtDone; }
    bool MonthsStarted() const { return FMonthsStarted; }
    bool RatesReady() const { return FRatesReady; }
    bool InCalculateDone() const { return FCalcDoneDepth > 0; }

    // The growth factor of a month of aDays days (in a leap year or not)
    // at the payout-phase rate; the table is rebuilt first when that rate
    // is no longer the one it was built with. Inline for the month step,
    // which finds the table built for its rate.
    double MonthGrowthFactor(int aDays, bool aLeapYear)
    {
        if (FRatesReady && GetCalcROR() == FRatesROR)
        {
            const std::size_t leap = aLeapYear ? 1 : 0;
            switch (aDays)
            {
            case 28:
                if (!aLeapYear)
                    return FMonthGrowth[0];
                break;
            case 29:
                if (aLeapYear)
                    return FMonthGrowth[1];
                break;
            case 30: return FMonthGrowth[2 + leap];
            case 31: return FMonthGrowth[4 + leap];
            default: break;
            }
            if (aDays >= 2 && aDays <= 366)
                return (*FDailyGrowth)[static_cast<std::size_t>(aDays)][leap];
        }
        return MonthGrowthFactorRebuilt(aDays, aLeapYear);
    }
    // The balance at the end of aYear: from the month records once they
    // cover it, before that from the pre-retirement values; 0 otherwise.
    Currency EOYBalanceForYear(int aYear);

protected:
    void SetRetireBalance(Currency aValue) { FRetireBalance = aValue; }
    void SetMonthlyPayout(Currency aValue) { FMonthlyPayout = aValue; }
    void SetEOYRMDMoney(Currency aValue) { FEOYRMDMoney = aValue; }
    void UpdateDistStartDate();
    // Builds the daily table for the current payout-phase rate.
    void BuildDailyGrowth();

private:
    // MonthGrowthFactor with the table (re)built first when it is not the
    // rate's, and days outside the table.
    double MonthGrowthFactorRebuilt(int aDays, bool aLeapYear);

    // What the month step and the requests read once in a while or once a
    // projection.
    double FDistStartValue;
    TSavingsDistStartMethods FDistStartMethod;
    double FPayoutPercent = 0;
    std::unique_ptr<TCustomContribConfig> FCustomContribChanges;
    Currency FAmortizeEndingBalance;
    Currency FPayoutDollar;
    TRetirePayoutTimeHorizons FPayoutTimeHorz = rpthNone;
    TRetirePayoutAssetAlloc FPayoutAssetAlloc = rpaaNone;
    Word FDistStartYear = 0;
    double FMarketPayoutPercent = 0;
    bool FHasAccumValues = false;
    // The tables below hold the powers of FRatesROR (made once at least).
    bool FRatesBuilt = false;
    int FCalcDoneDepth = 0;
    Currency FRetireBalance;
    std::array<double, 2> FDayFactor{1, 1};
    // The COLA raised to the payment's raises so far (rpmDollarCOLA).
    TLastPower FRaises;
    TCashCOLAStart FCOLAStart;
    TDateTime FRetireDateAtDone = -1;
    int FOwnAnnuityReduceMethod = 0;
    double FOwnAnnuityReduceValue = 0;
    TRateForPeriodFunc FRateForPeriodFunc;
    TRateForPeriodFunc FMonthRateFunc;
    TRateForPeriodFunc FExtraRateFunc;
    TFeeFunc FFeeFunc;
    double FMonthlyPayoutRate = 0;
    Currency FStartBalance;
    // [days][leap]: DayFactor[leap]^days for 2..366 days; beside the object,
    // which the month step then finds in a few lines.
    using TDailyGrowth = std::array<std::array<double, 2>, 367>;
    std::unique_ptr<TDailyGrowth> FDailyGrowth = std::make_unique<TDailyGrowth>();

    // What the month step reads and writes every month: at the end of the
    // object, from the start of a cache line (the object's first line holds
    // the account's own), one line of values and one of the month growth
    // rows, where a descendant's own month values follow. A month then
    // touches three lines of an account and not a dozen spread over the
    // object, and a household of a hundred accounts keeps more of them in
    // the first-level cache from one month to the next.
    static constexpr std::size_t MonthLineSize = 64;
    alignas(MonthLineSize) TRetirePayoutMethod FOwnPayoutMethod;
    bool FRatesReady = false;
    bool FMonthsStarted = false;
    // FMonthRateFunc is set.
    bool FHasMonthRateFunc = false;
    double FOwnPayoutROR;
    // The rate the daily table was built with.
    double FRatesROR = 0;
    Currency FPendingBalance;
    Currency FPendingTransfers;
    Currency FEOYRMDMoney;
    Currency FMonthlyPayout;
    double FSurvivorFactor = 1;
    // The daily table's rows a whole month asks for: 28 days of a common
    // year, 29 of a leap year, then 30 and 31 days of a common and of a
    // leap year.
    std::array<double, 6> FMonthGrowth{};
};
