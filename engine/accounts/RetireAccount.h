#pragma once
// TRetireAccount: the abstract base of every income source of a household
// projection (savings and cash accounts, pensions, Social Security, known
// incomes, lump sums, the side fund, the federal accounts). It holds what
// every account has — identity, owner, manager, tax-transfer settings,
// contribution limits, messages, the month records of the retirement phase
// and the pre-retirement balances — and defines the virtual protocol through
// which the driver asks every account, month by month, for its scheduled
// income (RequestFunds) and for more money (ReRequestFunds).
//
// Ownership is explicit: whoever creates an account owns it (an account
// list of the case, a test). The constructor registers the account with the
// manager and with its owner's account list; the destructor takes it out of
// both.
//
// Change protocol: a setter stores only a changed value (doubles within
// 0.0001, money within 0.01, names without regard to case) and then calls
// Changed, which marks the account dirty, clears the month records and tells
// the manager and the owner. Derived values are recomputed by Calculate,
// which every descendant's Calculate ends with CalculateDone.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/RetireTypes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TActRetireMonths;
class TAnnualContribInfo;
class TPreRetireValues;
class TRMDCalcClass;
class TRetireActMgr;
class TRetireActMsgs;
class TRetireActTx;
class TRetireActTxs;
class TRetireUpdatedBalances;
class TRetireAccount;
class TRetirePersonBase;
template <class T>
class TFields;
namespace script {
class TStringList;
}

// What the distribution order asks of an account (cash accounts and the
// side fund answer it).
class IRetireActDistOptions
{
public:
    virtual ~IRetireActDistOptions() = default;
    virtual Currency GetRetireBalance() = 0;
    virtual bool GetHasRetireROR() = 0;
    virtual double GetRetireROR() = 0;
    virtual TRetireAccount* GetAccount() = 0;
    virtual TRetirePayoutMethod GetPayoutMethod() = 0;
    virtual bool GetHasPayoutMethod() = 0;
    virtual int GetActID() const = 0;
    virtual bool GetDistFlag() = 0;
};

// The growth factor (1 + return) of a period: (start, end, retirement date).
using TRateForPeriodFunc = std::function<double(TDateTime aStart, TDateTime aEnd, TDateTime aRetireDate)>;
// A fee percent for a date.
using TFeeFunc = std::function<double(TDateTime aDate)>;

// How a case hands a cash account its rate and fee sources.
class ICashActRateSources
{
public:
    virtual ~ICashActRateSources() = default;
    virtual int GetActID() const = 0;
    virtual void SetRateForPeriodFunc(const TRateForPeriodFunc& aFunc) = 0;
    virtual void SetMonthRateFunc(const TRateForPeriodFunc& aFunc) = 0;
    virtual void SetExtraRateFunc(const TRateForPeriodFunc& aFunc) = 0;
    virtual void SetFeeFunc(const TFeeFunc& aFunc) = 0;
};

// The caption of the edit that takes a distribution start method's value.
class TDistStartMethodPrompt
{
public:
    // "Start Date", "Owner's Age" or "Years After Retirement" by method; for
    // the other methods "Start Date" when aAssignDefault, otherwise aCaption
    // unchanged.
    static QString Prompt(TSavingsDistStartMethods aStartMethod, bool aAssignDefault,
                          const QString& aCaption = QString());
};

class TRetireAccount : public TRetireBaseAct
{
public:
    TRetireAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson);
    virtual ~TRetireAccount();
    TRetireAccount(const TRetireAccount&) = delete;
    TRetireAccount& operator=(const TRetireAccount&) = delete;

    // The class's name as scripts and stored transfer targets know it
    // ("TCashValueAccount"); every concrete class answers its own.
    virtual QString ClassName() const = 0;
    // What kind of account this class is.
    virtual TRetireAccountType RetireAccountType() const = 0;
    // The values scripts read and write.
    static const TFields<TRetireAccount>& Fields();

    // Categories the plan accounts answer (defined-contribution, Roth,
    // TSP, defined-benefit, cash-balance pension); false here.
    virtual bool IsDCAccount() const { return false; }
    virtual bool IsDCRothAccount() const { return false; }
    virtual bool IsTSPBaseAccount() const { return false; }
    virtual bool IsDBAccount() const { return false; }
    virtual bool IsDBCashAccount() const { return false; }

    // Copies when aSource is an account other than this one; the most
    // derived class copies itself (each override copies its own fields and
    // calls its base).
    virtual void Assign(const TRetireAccount& aSource);

    virtual bool GetAllowEEContrib();
    virtual bool GetAllowERContrib();
    virtual bool GetActive() { return true; }
    virtual bool GetActHasAccum() { return true; }
    virtual bool GetActHasDist() { return true; }
    virtual bool GetDirty() { return FDirty; }
    // Called by the month records after every Clear.
    virtual void MonthsCleared(void* aSender) {}
    virtual bool GetHasGrowthYears() { return false; }
    virtual TActRetireMonths* GetMonthlyValues() { return FMonthlyValues.get(); }
    // Dirty := false; every descendant's Calculate ends with it.
    virtual void CalculateDone();
    virtual bool GetVisible() { return true; }
    virtual QString GetActName(int aIndex) = 0;
    virtual QString GetActShortName(int aIndex) { return GetActName(aIndex); }
    virtual bool GetHasBalance() = 0;
    virtual bool GetHasRetireBalance() = 0;
    virtual bool GetHasPerson() { return true; }
    virtual bool GetUsesPerson(TClientSpouse aClientSpouse);
    // The hook through which a descendant replaces the daily rate that
    // CalcAmortizedPayment uses for a day; aRate unchanged here.
    virtual double GetRateForDate(int aKind, double aRate, TDateTime aDate) { return aRate; }
    virtual QString GetName() { return FName; }
    virtual QString GetShortName() { return GetName(); }
    // " (first name)" when the household has a spouse, else empty.
    virtual QString GetPersonSuffix();
    virtual bool GetHasRMDMoney() { return false; }
    virtual int GetActID() const { return FActID; }
    virtual bool GetSupportsTransferDeposits() { return false; }
    virtual bool GetSupportsTransferWithdrawals() = 0;
    virtual TDateTime GetDistStartDate();
    virtual TDateTime GetDistRequestEndDate() { return 2147483647.0; }
    virtual QString GetUniqueName() = 0;
    virtual bool GetCalcBeforeDist() { return true; }
    virtual bool GetHasTransfers() { return false; }
    virtual bool GetIndexContribLimits();
    virtual bool GetIndexERContribLimits();
    virtual bool GetPostsPeriodBalances() { return false; }

    // The base part clears the run's notes, messages and pre-retirement
    // values; descendants call it first.
    virtual void Calculate();
    virtual void MakeTaxTransferDeposit(TDateTime aDate, Currency aAfterTaxValue);
    virtual void DepositExcessFunds(TDateTime aDate, Currency aFunds);
    virtual Currency GetEOYRMDDist(TDateTime aDate) { return Currency(); }
    virtual void ResetRequests();
    // The month step: the scheduled distribution of the person's month.
    virtual Currency RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable) = 0;
    // More money for a need, an RMD or a transfer at a past month: the
    // amount granted; aBalance receives the month's balance after it.
    virtual Currency ReRequestFunds(TRetireAccountRequestType aRequestType, TDateTime aDate, Currency aRequested,
                                    double aPercentTaxable, Currency& aBalance,
                                    TRetireUpdatedBalances* aUpdatedBalances) = 0;
    virtual bool AllowReRequest() { return GetActHasDist(); }
    virtual void Changed();
    virtual void Invalidate();
    virtual void AddMonthTransfers(TRetirePersonMonth& aPersonMonth, TRetireActTxs& aTxs) {}
    virtual void DepositTransfer(TRetireActTx& aTx, TRetireActTxs& aTxs, TDateTime aDate);

    TDateTime GetDistRequestStartDate();
    bool Calculating() const { return FCalcDepth > 0; }
    bool HasIncome();
    // ClassName_ActID, with "S" for a spouse's account; tax-transfer
    // targets are found by it.
    QString InternalName();
    Currency GetBalanceForDate(bool aRetireFirst, TDateTime aDate);
    TDateTime DistStartDateForMethod(TSavingsDistStartMethods aMethod, double aValue);
    // Never before aRetireDate; a failure inside gives aRetireDate.
    static TDateTime DistStartDateFor(TSavingsDistStartMethods aMethod, double aValue, TDateTime aRetireDate,
                                      TDateTime aDOB);
    // The level monthly payment that brings aBalance down to aEndBalance at
    // the owner's life-expectancy date; raises when none can.
    Currency CalcAmortizedPayment(bool aUseCOLA, TDateTime aStartDate, Currency aFeePercent, Currency aEndBalance,
                                  double aROR, Currency aBalance);

    int ContribLimitClassID() const;
    void SetContribLimitClassID(int aValue);
    QString ContribLimitClassName() const;
    Currency CurrAnnualEEMaxContrib();

    // Identity, owner and manager.
    TRetireActMgr* ActMgr() const { return FActMgr; }
    TRetirePersonBase* Person() const { return FPerson; }
    // The person's destructor clears it; not a change of the account.
    void SetPerson(TRetirePersonBase* aValue) { FPerson = aValue; }
    void SetActID(int aValue) { FActID = aValue; }
    // A small number of the account's own, from 0, never shared with
    // another account alive at the same time and kept for the account's
    // life: the period tables find an account's record by it directly. A
    // number freed by an account's end is the first one given again, so
    // the numbers of the accounts alive stay close together.
    int RecordKey() const { return FRecordKey; }
    int SortOrder() const { return FSortOrder; }
    void SetSortOrder(int aValue) { FSortOrder = aValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    int Tag() const { return FTag; }
    void SetTag(int aValue) { FTag = aValue; }
    int PaycheckActType() const { return FPaycheckActType; }
    void SetPaycheckActType(int aValue) { FPaycheckActType = aValue; }
    const QString& Footnote() const { return FFootnote; }
    void SetFootnote(const QString& aValue) { FFootnote = aValue; }
    TDateTime DistStartDate() const { return FDistStartDate; }
    TDateTime RetireDateAtCalc() const { return FRetireDateAtCalc; }
    bool Dirty() const { return FDirty; }

    // The yearly tax transfer.
    int TaxTransferStartAge() const { return FTaxTransferStartAge; }
    void SetTaxTransferStartAge(int aValue);
    double TaxTransferPreTransIncrease() const { return FTaxTransferPreTransIncrease; }
    void SetTaxTransferPreTransIncrease(double aValue);
    int TaxTransferYears() const { return FTaxTransferYears; }
    void SetTaxTransferYears(int aValue);
    double TaxTransferTransIncrease() const { return FTaxTransferTransIncrease; }
    void SetTaxTransferTransIncrease(double aValue);
    double TaxTransferBracket() const { return FTaxTransferBracket; }
    void SetTaxTransferBracket(double aValue);
    Currency TaxTransferDollar() const { return FTaxTransferDollar; }
    void SetTaxTransferDollar(Currency aValue);
    TRetireTaxTransferMethod TaxTransferMethod() const { return FTaxTransferMethod; }
    void SetTaxTransferMethod(TRetireTaxTransferMethod aValue);
    bool HasTaxTransfer() const { return FHasTaxTransfer; }
    void SetHasTaxTransfer(bool aValue);
    const QString& TaxTransferTargetInternalName() const { return FTaxTransferTargetInternalName; }
    void SetTaxTransferTargetInternalName(const QString& aValue);
    TDateTime TaxTransferStartDate() const { return F_TaxTransferStartDate; }
    void SetTaxTransferStartDate(TDateTime aValue) { F_TaxTransferStartDate = aValue; }
    int TaxTransferStartYears() const { return F_TaxTransferStartYears; }
    void SetTaxTransferStartYears(int aValue) { F_TaxTransferStartYears = aValue; }
    bool TaxTransferDisabled() const { return FTaxTransferDisabled; }
    void SetTaxTransferDisabled(bool aValue) { FTaxTransferDisabled = aValue; }

    QStringList& Notes();
    // The same notes as the list object scripts know as TStringList.
    script::TStringList& NotesList() const { return *FNotes; }
    TActRetireMonths& MonthlyValues() const { return *FMonthlyValues; }
    TPreRetireValues& PreRetireValues() const { return *FPreRetireValues; }
    TAnnualContribInfo& ContribInfo() const { return *FContribInfo; }
    TRetireActMsgs& Errors() const { return *FErrors; }
    TRMDCalcClass& RMDCalc() const { return *FRMDCalc; }

protected:
    void SetDirty(bool aValue) { FDirty = aValue; }
    void SetDistStartDate(TDateTime aValue) { FDistStartDate = aValue; }
    void SetRetireDateAtCalc(TDateTime aValue) { FRetireDateAtCalc = aValue; }
    // Raised for the span of an account's own calculation.
    int FCalcDepth = 0;

private:
    // What the month step reads of every account every month comes first,
    // on the line of the object's vtable pointer: a household of a hundred
    // accounts no longer keeps every account's lines in the first-level
    // cache from one month to the next.
    bool FDirty = true;
    int FRecordKey;
    std::unique_ptr<TActRetireMonths> FMonthlyValues;
    TRetireActMgr* FActMgr = nullptr;
    TRetirePersonBase* FPerson = nullptr;
    TDateTime FDistStartDate = 0;
    TDateTime FRetireDateAtCalc = 0;
    std::unique_ptr<TPreRetireValues> FPreRetireValues;
    int FActID = -1;
    int FSortOrder = 0;
    int FTaxTransferStartAge = 0;
    double FTaxTransferPreTransIncrease = 0;
    int FTaxTransferYears = 0;
    double FTaxTransferTransIncrease = 0;
    double FTaxTransferBracket = 0;
    Currency FTaxTransferDollar;
    TRetireTaxTransferMethod FTaxTransferMethod = rttmDollar;
    bool FHasTaxTransfer = false;
    QString FTaxTransferTargetInternalName;
    TDateTime F_TaxTransferStartDate = 0;
    int F_TaxTransferStartYears = 0;
    bool FTaxTransferDisabled = false;
    std::unique_ptr<script::TStringList> FNotes;
    int FTag = 0;
    int FPaycheckActType = 0;
    QString FFootnote;
    QString FName;
    std::unique_ptr<TAnnualContribInfo> FContribInfo;
    std::unique_ptr<TRetireActMsgs> FErrors;
    std::unique_ptr<TRMDCalcClass> FRMDCalc;
    // The last CalcAmortizedPayment's inputs and payment: a projection asks
    // again with the same ones after every change elsewhere in the case.
    struct TAmortizedPaymentMemo;
    std::unique_ptr<TAmortizedPaymentMemo> FAmortizedPaymentMemo;
};
