#pragma once
// The cash-balance accounts of a defined-benefit plan: hypothetical
// individual accounts the plan credits with pay credits and interest
// credits, paid out as a lump sum or by a payout method like a savings
// account, or instead as a fixed monthly income.
//
//     TDBCashAccount* cash = dbAct.CashAct();      // made by the DB account
//     cash->SetUseDBPlanDef(false);                // configured by itself
//     cash->Accum().EEContribSetting().SetContribMethod(cacmPercent);
//     cash->Accum().EEContribSetting().SetPercent(5);
//     cash->Calculate();                           // balance at retirement
//     cash->RetireBalance();
//
// Contract:
// - With UseDBPlanDef the account follows the plan's cash-account
//   definition (name, accumulation, lump-sum payout) and is active only
//   when the plan reports a retirement account balance.
// - A fixed income pays Income a month from StartDate to EndDate (0 = open);
//   a change's income applies from its value on (the request's date, age
//   or years in retirement reaching ChangeValue), the latest change reached
//   winning; before the first change Income applies.
// - Plan scripts may adjust the contributions before chosen paychecks
//   (ScriptFreq, ScriptEvents) through the cpcDBCashActAdjContrib hook.
// - Nothing is paid out before NormalPayoutStartDate (when set); until then
//   the balance grows by the monthly payout factor of CustomPayoutROR.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/CashValueAccount.h"
#include "plans/accounts/DBCashActAccumulator.h"

#include <QString>
#include <memory>

class TCashCalcRetireBalance;
class TDBAccount;
template <class T>
class TFields;
template <class E>
class TEnumNames;

// When the contribution-adjustment script runs.
enum TCashActScriptFreq
{
    casfNever = 0,
    casfEveryTime = 1,
    casfPaymentInYear = 2,
    casfEveryN = 3,
    casfOnce = 4,
    casfOnAge = 5,
    casfOnDate = 6
};
const TEnumNames<TCashActScriptFreq>& CashActScriptFreqNames();
// Whether a frequency with value aValue fires for aDate.
bool CashActScriptFreqFires(TCashActScriptFreq aFreq, double aValue, const TAccumDate& aDate);

class TCashActScriptEvent
{
public:
    TCashActScriptEvent(TCashActScriptFreq aFreq, double aValue) : FFreq(aFreq), FValue(aValue) {}
    static const TFields<TCashActScriptEvent>& Fields();

    TCashActScriptFreq Freq() const { return FFreq; }
    void SetFreq(TCashActScriptFreq aValue) { FFreq = aValue; }
    double Value() const { return FValue; }
    void SetValue(double aValue) { FValue = aValue; }
    bool Fires(const TAccumDate& aDate) const { return CashActScriptFreqFires(FFreq, FValue, aDate); }

private:
    TCashActScriptFreq FFreq;
    double FValue;
};

class TCashActScriptevents : public TObjectList<TCashActScriptEvent>
{
public:
    // The event with this frequency and (within 0.0001) value, else a new
    // one appended.
    TCashActScriptEvent* Add(TCashActScriptFreq aFreq, double aValue);
    void Assign(const TCashActScriptevents& aEvents);
    bool HasEventType(TCashActScriptFreq aFreq) const;
    // Some event fires for aDate.
    bool AnyFires(const TAccumDate& aDate) const;
};

enum TDBCashActFixedIncomeChangeType
{
    fictDate = 0,
    fictAge = 1,
    fictYearInRetire = 2
};
const TEnumNames<TDBCashActFixedIncomeChangeType>& DBCashActFixedIncomeChangeTypeNames();

class TDBCashActFixedIncomeChange
{
public:
    TDBCashActFixedIncomeChange(TDBCashActFixedIncomeChangeType aType, double aValue, Currency aIncome)
        : FChangeType(aType), FChangeValue(aValue), FIncome(aIncome)
    {}
    static const TFields<TDBCashActFixedIncomeChange>& Fields();

    TDBCashActFixedIncomeChangeType ChangeType() const { return FChangeType; }
    void SetChangeType(TDBCashActFixedIncomeChangeType aValue) { FChangeType = aValue; }
    // A date, an age or years in retirement, by ChangeType.
    double ChangeValue() const { return FChangeValue; }
    void SetChangeValue(double aValue) { FChangeValue = aValue; }
    Currency Income() const { return FIncome; }
    void SetIncome(Currency aValue) { FIncome = aValue; }
    // The request's value of this change's kind has reached ChangeValue.
    bool Reached(const TRetirePersonMonth& aMonth) const;

private:
    TDBCashActFixedIncomeChangeType FChangeType;
    double FChangeValue;
    Currency FIncome;
};

// Kept sorted by ChangeValue ascending.
class TDBCashActFixedIncomeChanges : public TObjectList<TDBCashActFixedIncomeChange>
{
public:
    void Assign(const TDBCashActFixedIncomeChanges& aItems);
    TDBCashActFixedIncomeChange* AddDateChange(TDateTime aDate, Currency aNewIncome);
    TDBCashActFixedIncomeChange* AddAgeChange(double aAge, Currency aNewIncome);
    TDBCashActFixedIncomeChange* AddYearsInRetireChange(double aYearsInRetire, Currency aNewIncome);

private:
    TDBCashActFixedIncomeChange* AddChange(TDBCashActFixedIncomeChangeType aType, double aValue, Currency aIncome);
};

class TDBCashActFixedIncome
{
public:
    TDBCashActFixedIncome();
    ~TDBCashActFixedIncome();
    TDBCashActFixedIncome(const TDBCashActFixedIncome&) = delete;
    TDBCashActFixedIncome& operator=(const TDBCashActFixedIncome&) = delete;
    static const TFields<TDBCashActFixedIncome>& Fields();

    void Assign(const TDBCashActFixedIncome& aItem);
    // The monthly income of a request: the latest change reached, else
    // Income.
    Currency IncomeFor(const TRetirePersonMonth& aMonth) const;

    bool IsFixedIncome() const { return FIsFixedIncome; }
    void SetIsFixedIncome(bool aValue) { FIsFixedIncome = aValue; }
    TDateTime StartDate() const { return FStartDate; }
    void SetStartDate(TDateTime aValue) { FStartDate = aValue; }
    TDateTime EndDate() const { return FEndDate; }
    void SetEndDate(TDateTime aValue) { FEndDate = aValue; }
    Currency Income() const { return FIncome; }
    void SetIncome(Currency aValue) { FIncome = aValue; }
    TDBCashActFixedIncomeChanges& Changes() const { return *FChanges; }

private:
    bool FIsFixedIncome = false;
    TDateTime FStartDate = 0;
    TDateTime FEndDate = 0;
    Currency FIncome;
    std::unique_ptr<TDBCashActFixedIncomeChanges> FChanges;
};

// The common base of the cash accounts a DB account carries.
class TDBBaseCashAccount : public TCashValueAccount
{
public:
    TDBBaseCashAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson, double aPayoutROR,
                       TRetirePayoutMethod aPayoutMethod, TSavingsDistStartMethods aDistStartMethod,
                       double aDistStartValue);
    static const TFields<TDBBaseCashAccount>& Fields();

    QString ClassName() const override { return QStringLiteral("TDBBaseCashAccount"); }
    TRetireAccountType RetireAccountType() const override { return ratRolloverTSP; }
    bool IsDBCashAccount() const override { return true; }
    void Assign(const TRetireAccount& aSource) override;
    // ClassName_<owner ordinal>, then _ActID when ActID is above 0.
    QString GetUniqueName() override;
    QString GetActName(int /*aIndex*/) override { return GetName(); }
    bool GetSupportsTransferWithdrawals() override { return true; }
    bool GetCashFlagB() override { return false; }
    int GetRMDMethod() override { return 1; }
    // Rounded to cents and stored; the payout is prepared again when the
    // account pays out.
    virtual void AssignRetireBalance(Currency aValue);

    TDBAccount* DBAct() const { return FDBAct; }
    void SetDBAct(TDBAccount* aValue) { FDBAct = aValue; }
    bool UseForRetireIncome() const { return FUseForRetireIncome; }
    void SetUseForRetireIncome(bool aValue) { FUseForRetireIncome = aValue; }

private:
    TDBAccount* FDBAct = nullptr;
    bool FUseForRetireIncome = true;
};

// The cash-balance account of a DB plan.
class TDBCashAccount : public TDBBaseCashAccount
{
public:
    TDBCashAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson, double aPayoutROR,
                   TRetirePayoutMethod aPayoutMethod, TSavingsDistStartMethods aDistStartMethod,
                   double aDistStartValue);
    ~TDBCashAccount() override;
    static const TFields<TDBCashAccount>& Fields();

    QString ClassName() const override { return QStringLiteral("TDBCashAccount"); }
    void Assign(const TRetireAccount& aSource) override;
    bool GetActive() override;
    bool GetActHasAccum() override;
    bool GetActHasDist() override;
    bool GetVisible() override;
    bool GetHasRetireBalance() override;
    Currency GetRetireBalance() override;
    QString GetName() override;
    // With aIndex other than 0 the owner's label ("Client", "Spouse") first.
    QString GetActName(int aIndex) override;
    TDateTime GetDistRequestEndDate() override;
    bool AllowReRequest() override;
    void Invalidate() override;
    void Calculate() override;
    Currency RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable) override;
    Currency ReRequestFunds(TRetireAccountRequestType aRequestType, TDateTime aDate, Currency aRequested,
                            double aPercentTaxable, Currency& aBalance,
                            TRetireUpdatedBalances* aUpdatedBalances) override;
    void AssignRetireBalance(Currency aValue) override;
    // Before NormalPayoutStartDate the month grows by the payout factor.
    bool GetMonthGrowthFactor(TRetirePersonMonth& aPersonMonth, double& aFactor) override;
    bool AllowRMDCalc(TRetirePersonMonth& aPersonMonth) override;
    bool GetCashFlagA() override { return FNormalPayoutStartDate > 0; }

    // The contribution-adjustment step before each accumulation date: runs
    // the plan's cpcDBCashActAdjContrib script when ScriptFreq or an event
    // fires; true when it ran.
    bool AdjustContrib(PAccumDate aAccumDate);
    // Whether ScriptFreq or a script event fires for aDate.
    bool ScriptFires(const TAccumDate& aDate) const;
    bool AssignPayoutOptions();

    TDBCashActAccumulator& Accum() const { return *FAccum; }
    TCashCalcRetireBalance& BalanceCalc() const { return *FBalanceCalc; }
    TAnnualContribInfo& ContribLimits() const { return ContribInfo(); }
    bool UseDBPlanDef() const { return FUseDBPlanDef; }
    void SetUseDBPlanDef(bool aValue) { FUseDBPlanDef = aValue; }
    bool OwnActHasAccum() const { return FActHasAccum; }
    void SetActHasAccum(bool aValue) { FActHasAccum = aValue; }
    bool AllowDist() const { return FAllowDist; }
    void SetAllowDist(bool aValue) { FAllowDist = aValue; }
    bool ActActive() const { return FActActive; }
    void SetActActive(bool aValue) { FActActive = aValue; }
    TInterestCredit InterestCredit() const { return FInterestCredit; }
    void SetInterestCredit(TInterestCredit aValue) { FInterestCredit = aValue; }
    // The own name, without the plan's or the owner's additions.
    const QString& OwnName() const { return Name(); }
    TCashActScriptFreq ScriptFreq() const { return FScriptFreq; }
    void SetScriptFreq(TCashActScriptFreq aValue) { FScriptFreq = aValue; }
    int ScriptFreqValue() const { return FScriptFreqValue; }
    void SetScriptFreqValue(int aValue) { FScriptFreqValue = aValue; }
    Currency RetireEEBalance() const { return FRetireEEBalance; }
    Currency RetireERBalance() const { return FRetireERBalance; }
    TDBCashActFixedIncome& FixedIncome() const { return *FFixedIncome; }
    // The own flag, or what the contribution methods and script events need.
    bool RequiresAge() const;
    void SetRequiresAge(bool aValue) { FRequiresAge = aValue; }
    bool RequiresYOS() const;
    void SetRequiresYOS(bool aValue) { FRequiresYOS = aValue; }
    TCashActScriptevents& ScriptEvents() const { return *FScriptEvents; }
    double CustomPayoutROR() const { return FCustomPayoutROR; }
    // Also sets the monthly payout factor; not a change of the account.
    void SetCustomPayoutROR(double aValue);
    double MonthlyPayoutFactor() const { return FMonthlyPayoutFactor; }
    bool ReduceBalanceWithDist() const { return FReduceBalanceWithDist; }
    void SetReduceBalanceWithDist(bool aValue) { FReduceBalanceWithDist = aValue; }
    TDateTime NormalPayoutStartDate() const { return FNormalPayoutStartDate; }
    void SetNormalPayoutStartDate(TDateTime aValue) { FNormalPayoutStartDate = aValue; }

private:
    // The plan's cash-account definition and whether the plan reports a
    // retirement account balance; null without a DB plan.
    const class TDBPlan* Plan() const;

    std::unique_ptr<TCashCalcRetireBalance> FBalanceCalc;
    std::unique_ptr<TCashActScriptevents> FScriptEvents;
    std::unique_ptr<TDBCashActAccumulator> FAccum;
    std::unique_ptr<TActAccumulators> FAccums;
    std::unique_ptr<TDBCashActFixedIncome> FFixedIncome;
    bool FUseDBPlanDef = true;
    bool FActHasAccum = false;
    bool FAllowDist = true;
    bool FActActive = true;
    TInterestCredit FInterestCredit = icEachDeposit;
    TCashActScriptFreq FScriptFreq = casfNever;
    int FScriptFreqValue = 0;
    Currency FRetireEEBalance;
    Currency FRetireERBalance;
    bool FRequiresAge = false;
    bool FRequiresYOS = false;
    double FCustomPayoutROR = 0;
    double FMonthlyPayoutFactor = 1;
    bool FReduceBalanceWithDist = false;
    TDateTime FNormalPayoutStartDate = 0;
};

// The named cash accounts of a DB account, owned.
class TDBCashAccounts : public TObjectList<TDBCashAccount>
{
public:
    TDBCashAccounts(TRetireActMgr* aActMgr, TDBAccount* aDBAct) : FActMgr(aActMgr), FDBAct(aDBAct) {}

    // The account with ActID aID, else a new one configured by itself.
    TDBCashAccount* Add(int aID, const QString& aName);
    TDBCashAccount* ByID(int aID) const;
    // By the own name, without regard to case.
    TDBCashAccount* ByName(const QString& aName) const;
    void Assign(const TDBCashAccounts& aItems);

    TRetireActMgr* ActMgr() const { return FActMgr; }
    TDBAccount* DBAct() const { return FDBAct; }

private:
    TRetireActMgr* FActMgr;
    TDBAccount* FDBAct;
};
