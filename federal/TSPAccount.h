#pragma once
// The Thrift Savings Plan of a federal employee as two linked cash accounts
// of the projection: the pre-tax account TTSPAccount and its Roth companion
// TTSPRothAccount. The pre-tax account projects both in one pass: it walks
// the employee's pay dates from today to retirement, takes each paycheck's
// elective contributions (a percent of pay, a dollar amount or the annual
// maximum), holds the two together under the year's TSP limits, adds the
// FERS agency contributions, services a loan and lets its accumulators
// grow the money. Both then pay out like any cash account.
//
// They live with the federal model, not with the plans, because they own
// the accumulators and fund rates of the federal TSP model.
//
//     TTSPRothAccount roth(&person);                  // the federal account owns both
//     TTSPAccount tsp(&person, &roth);
//     roth.SetTSPAct(&tsp);
//     tsp.SetHasERContrib(true);                      // FERS
//     tsp.SetBalance(Currency(80000));
//     tsp.SetContribPercent(5);
//     tsp.SetAccumROR(6);
//     tsp.RetireBalance();                            // calculates the pair
//     roth.RetireBalance();
//
// Contract:
// - Setters store a changed value only (money more than 0.01 apart, doubles
//   more than 0.0001 apart) and then mark the account changed; a change of
//   either account marks the pair for recalculation.
// - Asking the Roth account to calculate recalculates the pre-tax account,
//   which calculates both.
// - The accumulators exist only during Calculate (and after Assign from a
//   calculated account).
//
// Window thread only.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/ContribConfig.h"
#include "plans/accounts/DBCashAccount.h"
#include "plans/contrib/TSPFunds.h"
#include "plans/model/TSPAccountIntf.h"

#include <QString>
#include <functional>
#include <memory>

class TBaseTSPAccumulators;
class TBaseTSPLifeCycleFund;
class TPreRetireValues;
class TTSPFundRates;
class TTSPRothAccount;
template <class T>
class TFields;

// What the two TSP accounts share: the entered balance and holdings, the
// contribution settings and the limits of the TSP.
class TTSPBaseAccount : public TDBBaseCashAccount, public ITSPAccount, public ITSPContribSource, public ICashAccount
{
public:
    explicit TTSPBaseAccount(TRetirePersonBase* aPerson);
    ~TTSPBaseAccount() override;
    static const TFields<TTSPBaseAccount>& Fields();

    // TRetireAccount and TCashValueAccount.
    QString ClassName() const override { return QStringLiteral("TTSPBaseAccount"); }
    bool IsTSPBaseAccount() const override { return true; }
    // A TSP account is no cash-balance pension of a DB plan.
    bool IsDBCashAccount() const override { return false; }
    void Assign(const TRetireAccount& aSource) override;
    // With aIndex other than 0 the owner ("Client", "Spouse") first.
    QString GetActName(int aIndex) override;
    // ClassName_<owner ordinal>.
    QString GetUniqueName() override;
    bool GetHasGrowthYears() override { return true; }
    Currency GetAccumStartBalance() override { return FBalance; }
    Currency GetCurrentBalance() override { return FBalance; }
    bool GetCashFlagB() override { return false; }
    int GetAnnuityReduceMethod() override;
    double GetAnnuityReduceValue() override;
    void Calculate() override;

    // ICashAccount.
    TRetireActDepMethod GetContribMethod() override { return FContribMethod; }
    double GetElectivePercent() override { return FContribPercent; }
    Currency GetElectiveDollar() override { return FContribDollar; }
    Currency GetRetireBalance() override { return TCashValueAccount::GetRetireBalance(); }

    // ITSPContribSource.
    Currency TSPBalance() const override { return FBalance; }
    const TGFCSIFunds& TSPFunds() const override { return *FFunds; }
    const TTSPMixedAllocs& TSPMixedAllocs() const override { return *FMixedAllocs; }
    bool TSPChanged() const override;
    void TSPCalculate() override { Calculate(); }
    int TSPPayPerYear() const override;
    Currency TSPInitEEContrib() const override { return GetInitEEContrib(); }
    Currency TSPInitERContrib() const override { return GetInitERContrib(); }
    Currency TSPFundEEContrib(TGFCSIFundType aFundType) const override { return GetFundEEContrib(aFundType); }
    Currency TSPFundERContrib(TGFCSIFundType aFundType) const override { return GetFundERContrib(aFundType); }
    Currency TSPRetireBalance() const override;

    // What the two accounts answer each in their own way.
    // The money is a mix of lifecycle funds / a custom G/F/C/S/I mix.
    virtual bool IsMixed() const = 0;
    virtual bool IsCustom() const = 0;
    // The share (percent) of an annual maximum this account takes.
    virtual double PercentOfMax() = 0;
    // The first paycheck's agency amount that lands in one fund of the
    // custom mix.
    virtual Currency GetFundERContrib(TGFCSIFundType aFundType) const = 0;

    // The contribution: the percent (5 % gives 5.0000) for a percent of
    // pay, else the dollar amount.
    Currency GetContribValue() const;
    // "5.25%", "$250", "Maximum", or "N/A" for a method the TSP does not
    // know.
    QString GetContribText() const;
    // This calendar year's employee limit of the TSP for the owner.
    Currency GetMaxContrib(bool aIncludeCatchup, bool aIncludeAge60Incease, double aCOLA);
    // The employee and the agency amount of the projection's first paycheck;
    // 0 before a projection has run.
    Currency GetInitEEContrib() const;
    Currency GetInitERContrib() const;
    // The first paycheck's employee amount that lands in aFundType of the
    // custom mix; 0 for another investment or a fund not held.
    Currency GetFundEEContrib(TGFCSIFundType aFundType) const;
    // The FERS agency contribution of one paycheck.
    static Currency CalcAgencyContrib(Currency aEEContrib, Currency aPay);
    // The elective amount this account asks for at the paycheck of aDate
    // paying aPay, before the limits.
    Currency DesiredContrib(Currency aPay, TDateTime aDate);

    // Settings.
    Currency Balance() const { return FBalance; }
    void SetBalance(Currency aValue);
    double ContribPercent() const { return FContribPercent; }
    void SetContribPercent(double aValue);
    Currency ContribDollar() const { return FContribDollar; }
    void SetContribDollar(Currency aValue);
    double AccumROR() const { return FAccumROR; }
    void SetAccumROR(double aValue);
    // 1: the case's default accumulation rate when the case says so.
    int RORMethod() const { return FRORMethod; }
    void SetRORMethod(int aValue);
    TRetireActDepMethod ContribMethod() const { return FContribMethod; }
    void SetContribMethod(TRetireActDepMethod aValue);

    // Parts.
    TGFCSIFunds& Funds() const { return *FFunds; }
    TTSPMixedAllocs& MixedAllocs() const { return *FMixedAllocs; }
    TPreRetireValues& FundPreRetireValues() const { return *FFundPreRetireValues; }
    TTSPCurrentAlloc& CurrentAlloc() const { return *FCurrentAlloc; }
    TTSPContribAlloc& ContribAlloc() const { return *FContribAlloc; }
    TCashContribDepositInc& ContribDepositInc() const { return *FContribDepositInc; }
    TMaxContribMgr& MaxContribMgr() const { return *FMaxContribMgr; }

    // The rate before retirement of the accumulator of this account: the
    // case's default when it says so and RORMethod is 1, else AccumROR.
    double PreRetireROR() const;
    // The owner's label and RetireCalc settings' TSP names.
    QString BaseName(bool aShort) const;
    // A retirement balance set by the projection of the pair.
    void SetProjectedBalance(Currency aValue) { SetRetireBalance(aValue); }
    // The payout preparation at the distribution start.
    void PreparePayout() { CalcPayout(); }

protected:
    // The current balance in detail mode: the lifecycle holdings and the
    // individual funds together.
    Currency DetailBalance() const;
    bool DetailMode() const;

private:
    std::unique_ptr<TGFCSIFunds> FFunds;
    Currency FBalance;
    double FContribPercent = 0;
    std::unique_ptr<TTSPMixedAllocs> FMixedAllocs;
    Currency FContribDollar;
    std::unique_ptr<TPreRetireValues> FFundPreRetireValues;
    std::unique_ptr<TTSPCurrentAlloc> FCurrentAlloc;
    std::unique_ptr<TTSPContribAlloc> FContribAlloc;
    double FAccumROR = 0;
    int FRORMethod = 0;
    std::unique_ptr<TCashContribDepositInc> FContribDepositInc;
    std::unique_ptr<TMaxContribMgr> FMaxContribMgr;
    TRetireActDepMethod FContribMethod = radmPercentOfPay;
};

// The pre-tax (traditional) TSP account; it drives the projection of both.
class TTSPAccount : public TTSPBaseAccount
{
public:
    // aRothAct: the Roth companion (not owned); it takes this account's
    // contribution method and recalculates through this account.
    TTSPAccount(TRetirePersonBase* aPerson, TTSPRothAccount* aRothAct);
    ~TTSPAccount() override;
    static const TFields<TTSPAccount>& Fields();

    QString ClassName() const override { return QStringLiteral("TTSPAccount"); }
    void Assign(const TRetireAccount& aSource) override;
    // The case's TSP name, " Pre-Tax" while the Roth account is in use, the
    // owner suffix.
    QString GetName() override;
    QString GetShortName() override;
    bool GetSupportsTransferDeposits() override { return false; }
    bool GetSupportsTransferWithdrawals() override { return true; }
    void Invalidate() override;
    // Before retirement the daily rate of the account's investment.
    double GetRateForDate(int aKind, double aRate, TDateTime aDate) override;
    // Dirty also when the Roth account changed.
    bool GetDirty() override;
    Currency GetCurrentBalance() override;
    TTSPActTaxType TSPTaxType() const override { return tspattPreTax; }
    bool IsMixed() const override;
    bool IsCustom() const override;
    double PercentOfMax() override;
    Currency GetFundERContrib(TGFCSIFundType aFundType) const override;
    void Calculate() override;

    // The daily rate of return of the account for aDate: the payout rate
    // from retirement on; before it 0 for the custom mix (its funds grow
    // inside the accumulators), else the chosen fund's mix of the quarter.
    double GetRORForDate(bool aIsLeapYear, TDateTime aDate);

    // Settings.
    TBaseTSPLifeCycleFund* Fund() const { return FFund; }
    void SetFund(TBaseTSPLifeCycleFund* aValue);
    // The lifecycle fund's ID; 0 without a fund.
    int FundID() const;
    // A fund the program does not know leaves the account without one.
    void SetFundID(int aValue);
    bool HasERContrib() const { return FHasERContrib; }
    void SetHasERContrib(bool aValue);
    bool HasLoan() const { return FHasLoan; }
    void SetHasLoan(bool aValue);
    double LoanRothPercent() const { return FLoanRothPercent; }
    void SetLoanRothPercent(double aValue);
    int LoanNumPayments() const { return FLoanNumPayments; }
    void SetLoanNumPayments(int aValue);
    Currency LoanPaymentValue() const { return FLoanPaymentValue; }
    void SetLoanPaymentValue(Currency aValue);
    // With the maximum, the share deposited pre-tax; the rest goes Roth.
    double PreTaxMaxPercent() const { return FPreTaxMaxPercent; }
    void SetPreTaxMaxPercent(double aValue);

    TTSPRothAccount* RothAct() const { return FRothAct; }
    // The Roth account is active.
    bool RothInUse() const;
    TTSPFundRates& FundRates() const { return *FFundRates; }
    TBaseTSPAccumulators& Accumulators() const { return *FAccumulators; }

private:
    // Clears and refills the accumulators of the pair (before a run).
    void RebuildAccumulators();
    bool LoanActive() const;

    TBaseTSPLifeCycleFund* FFund = nullptr;
    bool FHasERContrib = false;
    TTSPRothAccount* FRothAct;
    std::unique_ptr<TTSPFundRates> FFundRates;
    std::unique_ptr<TBaseTSPAccumulators> FAccumulators;
    bool FHasLoan = false;
    double FLoanRothPercent = 0;
    int FLoanNumPayments = 0;
    Currency FLoanPaymentValue;
    double FPreTaxMaxPercent = 100;
};

// The Roth TSP account; its projection runs inside the pre-tax account's.
class TTSPRothAccount : public TTSPBaseAccount
{
public:
    // The federal account owns it and frees it after the pre-tax account.
    explicit TTSPRothAccount(TRetirePersonBase* aPerson);
    ~TTSPRothAccount() override;
    static const TFields<TTSPRothAccount>& Fields();

    QString ClassName() const override { return QStringLiteral("TTSPRothAccount"); }
    TRetireAccountType RetireAccountType() const override { return ratTSPRoth; }
    void Assign(const TRetireAccount& aSource) override;
    // Only while the Roth money is in use.
    bool GetActive() override;
    QString GetName() override;
    QString GetShortName() override;
    bool GetSupportsTransferDeposits() override { return true; }
    bool GetSupportsTransferWithdrawals() override { return false; }
    int GetRMDMethod() override;
    void Changed() override;
    // Dirty also when the pre-tax account changed.
    bool GetDirty() override;
    Currency GetCurrentBalance() override;
    TTSPActTaxType TSPTaxType() const override { return tspattRoth; }
    bool IsMixed() const override { return FIsMixed; }
    bool IsCustom() const override { return FIsCustom; }
    double PercentOfMax() override;
    Currency GetFundERContrib(TGFCSIFundType) const override { return Currency(); }
    // While the pre-tax account drives: this account's preparation;
    // otherwise the pre-tax account's calculation of both.
    void Calculate() override;

    bool UseRothAct() const { return FUseRothAct; }
    void SetUseRothAct(bool aValue);
    void SetIsMixed(bool aValue);
    void SetIsCustom(bool aValue);
    bool CalculatingByTSP() const { return FCalculating; }
    void SetCalculatingByTSP(bool aValue) { FCalculating = aValue; }
    const std::function<void()>& OnCalculate() const { return FOnCalculate; }
    void SetOnCalculate(std::function<void()> aValue) { FOnCalculate = std::move(aValue); }
    TTSPAccount* TSPAct() const { return FTSPAct; }
    // Set by the federal account once the pre-tax account exists.
    void SetTSPAct(TTSPAccount* aValue) { FTSPAct = aValue; }

private:
    // The pre-tax account holds this account's calculation depth while it
    // projects the pair.
    friend class TTSPAccount;

    bool FUseRothAct = false;
    bool FIsMixed = false;
    bool FIsCustom = false;
    bool FCalculating = false;
    std::function<void()> FOnCalculate;
    TTSPAccount* FTSPAct = nullptr;
};
