#pragma once
// TLumpSumAct: money that arrives once at an event (the sale of a property,
// a life insurance benefit, an inheritance). It pays its amount in one
// month of the retirement period, either as income of that month or as a
// transfer deposit into another account of the projection that accepts
// transfers; until paid it can grow by a yearly rate. It always belongs to
// the client.
//
//     TLumpSumActs lumps(&mgr);
//     TLumpSumAct* sale = lumps.AddDefault(3);         // age 72, nothing yet
//     sale->SetTrigger(1);                              // a date ...
//     sale->SetTriggerValue(EncodeDate(2031, 3, 15));   // ... paid 31 March 2031
//     sale->SetDistValue(Currency(10000));
//     sale->SetGrowth(3);
//     sale->GetLumpSumValue();                          // grown to the payment date
//
// A transfer that cannot be made (no such account, or one that takes no
// transfers) falls back to paying the amount as income, with a warning.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"

#include <QString>

class TLumpSumActs;
template <class T>
class TFields;
template <class E>
class TEnumNames;

// The event of the payment (Trigger).
enum TLumpSumTrigger
{
    lstClientAge = 0,
    lstDate = 1,
    lstYearsAfterRetire = 2,
    lstClientDeath = 3,
    lstSpouseDeath = 4
};

// How it is paid (DistMethod).
enum TLumpSumDistMethod
{
    lsdmNormal = 0,
    lsdmDeposit = 1
};

// Ordinal, identifier and display text of each value, in enumeration order.
const TEnumNames<TLumpSumTrigger>& LumpSumTriggerNames();
const TEnumNames<TLumpSumDistMethod>& LumpSumDistMethodNames();

class TLumpSumAct : public TRetireAccount
{
public:
    // The person is the manager's client; aList is searched for the
    // accounts that can receive the payment.
    TLumpSumAct(TRetireActMgr* aActMgr, Currency aDistValue, double aGrowth, double aTriggerValue, int aTrigger,
                const QString& aName, int aActID, TLumpSumActs* aList);
    ~TLumpSumAct() override;

    // The settings an editor shows: name, event, value, growth and how it
    // is paid, each under its CashInfusionInfo column.
    static const TFields<TLumpSumAct>& Fields();

    static QString StaticClassName() { return QStringLiteral("TLumpSumAct"); }
    QString ClassName() const override { return StaticClassName(); }
    TRetireAccountType RetireAccountType() const override { return ratCashInfusion; }

    // Overrides of the account base.
    void Assign(const TRetireAccount& aSource) override;
    bool GetActHasAccum() override { return false; }
    bool GetActHasDist() override { return GetActive(); }
    QString GetActName(int /*aIndex*/) override { return Name(); }
    bool GetHasBalance() override { return false; }
    bool GetHasRetireBalance() override { return false; }
    bool GetSupportsTransferWithdrawals() override { return false; }
    // The payment date.
    TDateTime GetDistRequestEndDate() override;
    QString GetUniqueName() override { return ClassName() + QStringLiteral("_") + QString::number(GetActID()); }
    // The payment goes into another account.
    bool GetHasTransfers() override;
    void Calculate() override;
    // The amount in the payment month when paid as income; out value 0.
    Currency RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable) override;
    Currency ReRequestFunds(TRetireAccountRequestType aRequestType, TDateTime aDate, Currency aRequested,
                            double aPercentTaxable, Currency& aBalance,
                            TRetireUpdatedBalances* aUpdatedBalances) override;
    bool AllowReRequest() override { return false; }
    // The transfer into the receiving account in the payment month.
    void AddMonthTransfers(TRetirePersonMonth& aPersonMonth, TRetireActTxs& aTxs) override;

    // Recalculates when dirty.
    Currency GetLumpSumValue();
    TDateTime GetPaymentDate();
    // The unique name of the receiving account when it is one that can
    // receive the payment, else empty.
    QString GetDistActName();
    QString GetTriggerValueText() const;
    // The trigger is an age or a date.
    bool TriggerIsAgeOrDate() const { return FTrigger < lstYearsAfterRetire; }

    // Settings.
    int Trigger() const { return FTrigger; }
    void SetTrigger(int aValue);
    double TriggerValue() const { return FTriggerValue; }
    // Held to the range of the trigger: ages 40..99, dates 2010..2099,
    // years 0..99, nothing for the deaths.
    void SetTriggerValue(double aValue);
    double Growth() const { return FGrowth; }
    void SetGrowth(double aValue);
    Currency DistValue() const { return FDistValue; }
    void SetDistValue(Currency aValue);
    bool MovePreRetireEventToStart() const { return FMovePreRetireEventToStart; }
    void SetMovePreRetireEventToStart(bool aValue);
    int DistMethod() const { return FDistMethod; }
    void SetDistMethod(int aValue);
    const QString& DistActUniqueName() const { return FDistActUniqueName; }
    // A different name forgets the remembered receiving account.
    void SetDistActUniqueName(const QString& aValue);

    // Values of the last calculation.
    int EffectiveDistMethod() const { return FEffectiveDistMethod; }
    TRetireAccount* DistAct() const { return FDistAct; }
    TLumpSumActs* List() const { return FList; }

private:
    void CalcIfDirty();
    // Records aAmount as the month's distribution of aType.
    void RecordMonth(const TRetirePersonMonth& aPersonMonth, TRetireAccountRequestType aType, Currency aAmount);
    // The candidate of this calculation that receives the payment, or nil.
    TRetireAccount* FindDistAct(const TRetireAccounts& aCandidates) const;

    int FTrigger = lstClientAge;
    double FTriggerValue = 0;
    double FGrowth = 0;
    Currency FDistValue;
    bool FMovePreRetireEventToStart = false;
    int FDistMethod = lsdmNormal;
    QString FDistActUniqueName;

    TDateTime FPaymentDate = 0;
    TDateTime FRequestEndDate = 0;
    Currency FLumpSumValue;
    int FEffectiveDistMethod = lsdmNormal;
    // Remembered between calculations; only used after it is found among
    // the candidates again, so a freed account is never touched.
    TRetireAccount* FDistAct = nullptr;
    bool FRangeWarningGiven = false;
    TLumpSumActs* FList;
};

class TLumpSumActs : public TBaseRetireOtherAccounts<TLumpSumAct>
{
public:
    explicit TLumpSumActs(TRetireActMgr* aMgr) : TBaseRetireOtherAccounts<TLumpSumAct>(aMgr) {}

    QString GetNewActBaseName() const override { return QStringLiteral("New Lump Sum Account"); }
    TLumpSumAct* AddAccount(Currency aDistValue, double aGrowth, double aTriggerValue, int aTrigger,
                            const QString& aName, int aActID);
    // Paid at the client's age 72, amount 0, no growth.
    TLumpSumAct* AddDefault(int aActID);
    // Makes this list a copy of aList.
    void Assign(const TLumpSumActs& aList);
    // The accounts of the projection that can receive a lump sum: those that
    // take transfer deposits, other than the side fund and inherited IRAs.
    void GetDistDepositActs(TRetireAccounts& aList) const;
    bool GetMonthsOutOfDate() const override;
    // Lump sums belong to the client: nothing moves.
    void MoveAccountsToClient() {}
};
