#pragma once
// TDCRothAccount: the Roth (after-tax) part of a defined-contribution
// account. It never exists alone: its TDCAccount creates, owns and frees it,
// and it shares that account's plan and contribution limits, so the plan's
// annual employee limit is used by pre-tax and Roth contributions together.
// Its accumulation runs inside the DC account's calculation, in the same
// pass as the pre-tax accumulator; in the payout phase it is an ordinary
// cash-value account.
//
//     TDCAccount act(&mgr, &person);
//     TDCRothAccount& roth = act.RothAct();
//     roth.SetContribMethod(radmPercentOfPay);
//     roth.SetElectivePercent(4);
//     roth.Calculate();          // calculates the whole DC account
//     roth.RetireBalance();      // the Roth balance at retirement
//
// Contract:
// - Active only while its DC account has a plan that offers a Roth part
//   and the DC account allows it (AllowRothAct).
// - Every change of a setting marks the DC account changed too.
//
// Window thread only.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/CashValueAccount.h"
#include "engine/accounts/ContribConfig.h"

#include <QString>
#include <functional>
#include <memory>

class TDCAccount;
class TDCPlan;
class TDCRothMaxContribMgr;
template <class T>
class TFields;

class TDCRothAccount : public TCashValueAccount, public IDCAccumSource, public ICashAccount
{
public:
    // Made by aDCAct's constructor; aLimits are the DC account's limits.
    TDCRothAccount(TDCAccount* aDCAct, TAnnualContribInfo* aLimits);
    ~TDCRothAccount() override;

    static const TFields<TDCRothAccount>& Fields();

    // TRetireAccount.
    QString ClassName() const override { return QStringLiteral("TDCRothAccount"); }
    TRetireAccountType RetireAccountType() const override { return ratRolloverTSP; }
    bool IsDCRothAccount() const override { return true; }
    bool GetActive() override;
    QString GetActName(int aIndex) override;
    QString GetName() override;
    bool GetSupportsTransferDeposits() override { return true; }
    bool GetSupportsTransferWithdrawals() override { return false; }
    QString GetUniqueName() override;
    bool GetIndexContribLimits() override;
    bool GetIndexERContribLimits() override;
    void Calculate() override;
    void MakeTaxTransferDeposit(TDateTime aDate, Currency aAfterTaxValue) override;
    void Changed() override;
    // TCashValueAccount.
    bool GetCashFlagB() override { return false; }
    Currency GetCurrentBalance() override { return FActBalance; }
    Currency GetAccumStartBalance() override { return FActBalance; }
    int GetRMDMethod() override;

    // IDCAccumSource (what the Roth accumulator reads).
    Currency GetAccumBalance() override { return FActBalance; }
    double GetAccumROR() override { return FAccumROR; }
    TDCERDepositTiming GetERDepositTiming() override;
    double GetProfitSharingRatePercent() override { return 0; }
    int GetProfitSharingSSIMethod() override { return 0; }
    double GetProfitSharingSSICustomPercent() override { return 0; }
    Currency GetProfitSharingMaxDollar() override { return {}; }
    double GetParticipationWaitYears() override;
    TRateForAnnualFee GetAnnualFeeFunc() override;
    bool GetHasLoan() override { return FHasLoan; }
    int GetNumLoanPayments() override { return FLoanNumPayments; }
    Currency GetLoanPayment() override { return FLoanPayment; }
    double GetPlanMaxYOSRequired() override;
    bool GetPlanRequiresAge() override;
    TRetireActDepMethod GetDepMethodForDate(TDateTime aDate) override { return ContribMethodForDate(aDate); }
    bool GetRequiresResort() override;

    // ICashAccount (the retirement balance is the cash account's).
    TRetireActDepMethod GetContribMethod() override { return FContribMethod; }
    double GetElectivePercent() override { return FElectivePercent; }
    Currency GetElectiveDollar() override { return FElectiveDollar; }
    Currency GetRetireBalance() override { return TCashValueAccount::GetRetireBalance(); }

    // The accumulator's activity and rate from this part's settings.
    void Init();
    // Copies this part's settings from aAct (not its DC account).
    void AssignRoth(const TDCRothAccount& aAct);

    // Settings (setters store a changed value, then Changed).
    Currency ActBalance() const { return FActBalance; }
    void SetActBalance(Currency aValue);
    // The entered balance, as for the pre-tax part.
    Currency ActBalanceAfterTx() const { return FActBalance; }
    double AccumROR() const { return FAccumROR; }
    void SetAccumROR(double aValue);
    double ElectivePercent() const { return FElectivePercent; }
    double ElectiveFraction() const { return FElectiveFraction; }
    void SetElectivePercent(double aValue);
    Currency ElectiveDollar() const { return FElectiveDollar; }
    void SetElectiveDollar(Currency aValue);
    TRetireActDepMethod ContribMethod() const { return FContribMethod; }
    void SetContribMethod(TRetireActDepMethod aValue);
    double ContribValue() const;
    void SetContribValue(double aValue);
    bool HasLoan() const { return FHasLoan; }
    void SetHasLoan(bool aValue);
    int LoanNumPayments() const { return FLoanNumPayments; }
    void SetLoanNumPayments(int aValue);
    Currency LoanPayment() const { return FLoanPayment; }
    void SetLoanPayment(Currency aValue);
    bool Allowed() const { return FAllowed; }
    void SetAllowed(bool aValue) { FAllowed = aValue; }

    // Derived values.
    bool HasContrib() const;
    QString ContribValuePic() const;
    Currency DollarContribCalc() const;
    bool HasDepositInc() const;
    bool UsesMaxContribMethod() const;
    TRetireActDepMethod ContribMethodForDate(TDateTime aDate) const;
    // 100 - the DC account's PreTaxPercentOfMax when the DC account uses
    // the maximum, else 100.
    double RothPercentOfMax() const;
    double RothPercentOfMaxForDate(TDateTime aDate) const;
    Currency CurrentEEMaxContrib(bool aIncludeCatchup, bool aIncludeAge60Increase, double aCOLA);

    // The contributions of one paycheck (the accumulator's callbacks).
    Currency EEContribForPaycheck(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps);
    Currency ERContribForPaycheck(PAccumDate aAccumDate, Currency aEEContrib, Currency aAnnualSalaryLimit);

    // Parts and links.
    TDCAccount* DCAct() const { return FDCAct; }
    TDCPlan* DCPlan() const;
    TAnnualContribInfo& Limits() const { return *FLimits; }
    TDCRothAccumulator& Accumulator() const { return *FAccum; }
    TDCRothMaxContribMgr& MaxContribMgr() const { return *FMaxContribMgr; }
    TCashContribDepositInc& IncInfo() const { return *FIncInfo; }
    bool CalculatedByDC() const { return FCalculatedByDC; }
    void SetCalculatedByDC(bool aValue) { FCalculatedByDC = aValue; }
    void SetRecalc(const std::function<void()>& aValue) { FRecalc = aValue; }

    // Set by the DC account after its accumulation.
    void SetRetireActBalance(Currency aValue) { SetRetireBalance(aValue); }
    void SetFirstAnnualRMD(Currency aValue) { SetEOYRMDMoney(aValue); }
    // The base's payout preparation at the distribution start.
    void PreparePayout() { CalcPayout(); }

private:
    std::function<void()> FRecalc;
    TDCAccount* FDCAct;
    TAnnualContribInfo* FLimits;
    bool FAllowed = true;
    Currency FActBalance;
    double FAccumROR = 0;
    double FElectivePercent = 0;
    double FElectiveFraction = 0;
    Currency FElectiveDollar;
    TRetireActDepMethod FContribMethod = radmPercentOfPay;
    std::unique_ptr<TDCRothAccumulator> FAccum;
    std::unique_ptr<TDCRothMaxContribMgr> FMaxContribMgr;
    std::unique_ptr<TCashContribDepositInc> FIncInfo;
    bool FHasLoan = false;
    int FLoanNumPayments = 0;
    Currency FLoanPayment;
    bool FCalculatedByDC = false;
};
