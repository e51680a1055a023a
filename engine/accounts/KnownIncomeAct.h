#pragma once
// TKnownIncomeAct: an income the household receives on its own terms (a
// rental income, an annuity already bought, a part-time job, alimony). It
// runs between two household events, is paid a number of times a year,
// grows before and after the owner's retirement (compounding or simple),
// can be cut by a percent after a death and, when it starts before the
// first retirement, is either ignored until then or partly saved and paid
// out as one amount with the first retirement payment.
//
// It has no balance: in every month of the retirement period the driver
// asks it for the month's income, which it states as already determined.
//
//     TKnownIncomeActs incomes(&mgr);
//     TKnownIncomeAct* rent = incomes.AddDefault(7);      // "New Known Income Account #1"
//     rent->SetPayValue(Currency(1200));
//     rent->SetStartingMethod(kisToday);
//     rent->GetIncomeForDate(EncodeDate(2032, 1, 31));     // the January 2032 payment
//
// Money is rounded to cents, half to even, at every step of growth and
// reduction.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/LastPower.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"

#include <QString>
#include <cstddef>
#include <memory>

class TIntegerList;
template <class T>
class TFields;
template <class E>
class TEnumNames;

// The stored ordinals of these enumerations may come from a database
// outside their range: the fixed underlying type makes such a value a
// valid one, which the calculation then reports.

// The event that starts a known income.
enum TKnownIncomeStarting : int
{
    kisOwnerRetire = 0,
    kisToday = 1,
    kisFirstRetire = 2,
    kisBothRetired = 3,
    kisFirstDeath = 4,
    kisAge = 5,
    kisDate = 6
};

// The event that ends it.
enum TKnownIncomeEnding : int
{
    kieOwnersDeath = 0,
    kieBothDeceased = 1,
    kieSecondRetired = 2,
    kieFirstDeceased = 3,
    kieYears = 4,
    kieDate = 5,
    kieOwnersAge = 6
};

// The event after which it is reduced.
enum TKnownIncomeReduceEvent : int
{
    kireNone = 0,
    kireOwnersDeath = 1,
    kireFristDeath = 2
};

// The values of the enumerations: ordinal, identifier, display text (combo
// items, range checks, script constants), in enumeration order.
const TEnumNames<TRetireActOwner>& RetireActOwnerNames();
const TEnumNames<TKnownIncomeStarting>& KnownIncomeStartingNames();
const TEnumNames<TKnownIncomeEnding>& KnownIncomeEndingNames();
const TEnumNames<TKnownIncomeReduceEvent>& KnownIncomeReduceEventNames();
// The pre-retirement income method is an int: 0 "Ignore", 1 "Save for
// Retirement".
enum TKnownIncomePreRetireIncome : int
{
    kipIgnore = 0,
    kipSave = 1
};
const TEnumNames<TKnownIncomePreRetireIncome>& KnownIncomePreRetireIncomeNames();

// Display texts in enumeration order; empty outside the range.
QString RetireActOwnerText(int aOwner);
QString KnownIncomeStartingText(int aMethod);
QString KnownIncomeEndingText(int aMethod);
QString KnownIncomeReduceEventText(int aEvent);
// 0 "Ignore", 1 "Save for Retirement".
QString KnownIncomePreRetireIncomeText(int aMethod);

// The initial values of an account, in the order of its settings.
struct TKnownIncomeValues
{
    int PayPerYear = 12;
    Currency PayValue;
    double GrowthPreRetire = 0;
    double GrowthPostRetire = 0;
    bool CompoundGrowth = true;
    TKnownIncomeStarting StartingMethod = kisOwnerRetire;
    double StartingValue = 0;
    TKnownIncomeEnding EndingMethod = kieOwnersDeath;
    double EndingValue = 0;
    int PreRetireIncomeMethod = 0;
    double SavePercent = 100;
    TKnownIncomeReduceEvent ReduceEvent = kireNone;
    double ReducePercent = 0;
};

class TKnownIncomeAct : public TRetireAccount
{
public:
    // Created without a person; UpdatePerson then takes the owner's.
    TKnownIncomeAct(TRetireActMgr* aActMgr, const TKnownIncomeValues& aValues, TRetireActOwner aOwner, int aActID,
                    const QString& aName);
    ~TKnownIncomeAct() override;

    // The stored settings: name, pay, growth, start, end, reduction and
    // owner, each under its KnownIncomeInfo column. The owner comes last:
    // reading a row sets it after the others.
    static const TFields<TKnownIncomeAct>& Fields();

    static QString StaticClassName() { return QStringLiteral("TKnownIncomeAct"); }
    QString ClassName() const override { return StaticClassName(); }
    TRetireAccountType RetireAccountType() const override { return ratKnownIncome; }

    // Overrides of the account base.
    void Assign(const TRetireAccount& aSource) override;
    // Recalculates when dirty; inactive when the calculation raised a
    // message.
    bool GetActive() override;
    bool GetActHasAccum() override { return false; }
    bool GetActHasDist() override { return GetActive(); }
    QString GetActName(int /*aIndex*/) override { return Name(); }
    bool GetHasBalance() override { return false; }
    // Pre-retirement income is saved and it starts before the first
    // retirement.
    bool GetHasRetireBalance() override;
    bool GetHasPerson() override { return FOwner != raoBoth; }
    bool GetSupportsTransferWithdrawals() override { return false; }
    TDateTime GetDistRequestEndDate() override;
    QString GetUniqueName() override { return ClassName() + QStringLiteral("_") + QString::number(GetActID()); }
    void Calculate() override;
    // The month's income (plus the saved income in the first month); out
    // value 0.
    Currency RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable) override;
    Currency ReRequestFunds(TRetireAccountRequestType aRequestType, TDateTime aDate, Currency aRequested,
                            double aPercentTaxable, Currency& aBalance,
                            TRetireUpdatedBalances* aUpdatedBalances) override;
    bool AllowReRequest() override { return false; }

    // person := the manager's client, its spouse, or none for both.
    void UpdatePerson();
    // The payment due at aDate (0 outside the income's period and in months
    // without a payment).
    Currency GetIncomeForDate(TDateTime aDate);
    // The income saved before the first retirement, grown at the settings'
    // pre-retirement rate, times the save fraction.
    Currency GetSavedIncomeBalance();
    TDateTime GetReduceDate();
    QString GetStartingValueText() const;
    QString GetEndingValueText() const;
    // The owner's csClient / csSpouse value; 0 without a person.
    int OwnerClientSpouse() const;

    // Settings.
    TRetireActOwner Owner() const { return FOwner; }
    // A plain field: the data module and the move to the client set it
    // without a change notice.
    void SetOwner(TRetireActOwner aValue) { FOwner = aValue; }
    int PayPerYear() const { return FPayPerYear; }
    void SetPayPerYear(int aValue);
    Currency PayValue() const { return FPayValue; }
    void SetPayValue(Currency aValue);
    double GrowthPreRetire() const { return FGrowthPreRetire; }
    void SetGrowthPreRetire(double aValue);
    double GrowthPostRetire() const { return FGrowthPostRetire; }
    void SetGrowthPostRetire(double aValue);
    double GrowthPostRetireFactor() const { return FGrowthPostRetireFactor; }
    bool CompoundGrowth() const { return FCompoundGrowth; }
    void SetCompoundGrowth(bool aValue);
    TKnownIncomeStarting StartingMethod() const { return FStartingMethod; }
    void SetStartingMethod(TKnownIncomeStarting aValue);
    double StartingValue() const { return FStartingValue; }
    void SetStartingValue(double aValue);
    TKnownIncomeEnding EndingMethod() const { return FEndingMethod; }
    void SetEndingMethod(TKnownIncomeEnding aValue);
    double EndingValue() const { return FEndingValue; }
    void SetEndingValue(double aValue);
    int PreRetireIncomeMethod() const { return FPreRetireIncomeMethod; }
    void SetPreRetireIncomeMethod(int aValue);
    double SavePercent() const { return FSavePercent; }
    // Clamped to 0..100.
    void SetSavePercent(double aValue);
    double SaveFraction() const { return FSaveFraction; }
    TKnownIncomeReduceEvent ReduceEvent() const { return FReduceEvent; }
    void SetReduceEvent(TKnownIncomeReduceEvent aValue);
    double ReducePercent() const { return FReducePercent; }
    void SetReducePercent(double aValue);

    // Values of the last calculation.
    TDateTime StartDate() const { return FStartDate; }
    TDateTime EndDate() const { return FEndDate; }
    Currency AmountAtRetire() const { return FAmountAtRetire; }
    const TIntegerList& PayMonths() const { return *FPayMonths; }
    double ReduceFactor() const { return FReduceFactor; }
    // What the calculation found saved before the first retirement.
    Currency SavedIncomeBalance() const { return FSavedIncomeBalance; }

private:
    void CalcIfDirty();
    // The owner's retirement, death and birth; without a person (both
    // owners) the household's first retirement, last death and the
    // client's birth.
    TDateTime OwnerRetireDate() const;
    TDateTime OwnerDeathDate() const;
    TDateTime OwnerDOB() const;

    // Read once in a while or once a calculation.
    double FGrowthPostRetireFactor = 1;
    TKnownIncomeStarting FStartingMethod = kisOwnerRetire;
    double FStartingValue = 0;
    TKnownIncomeEnding FEndingMethod = kieOwnersDeath;
    double FEndingValue = 0;
    int FPreRetireIncomeMethod = 0;
    double FSavePercent = 100;
    double FSaveFraction = 1;
    TKnownIncomeReduceEvent FReduceEvent = kireNone;
    double FReducePercent = 0;
    TDateTime FEndDateCopy = 0;
    std::unique_ptr<TIntegerList> FPayMonths;

    // What RequestFunds and GetIncomeForDate read every month: from the
    // start of a cache line, the month of an income without growth on one
    // line and the growth on the next, instead of five lines spread over
    // the object. With a hundred accounts the lines an account's month
    // reads are gone from the first-level cache by its next month.
    static constexpr std::size_t MonthLineSize = 64;
    alignas(MonthLineSize) TRetireActOwner FOwner = raoClient;
    int FPayPerYear = 12;
    TDateTime FStartDate = 0;
    TDateTime FEndDate = 0;
    TDateTime FReduceDate = 0;
    double FReduceFactor = 1;
    Currency FAmountAtRetire;
    double FGrowthPostRetire = 0;
    Currency FSavedIncomeBalance;
    // The growth, on the line after.
    double FGrowthPreRetire = 0;
    Currency FPayValue;
    bool FCompoundGrowth = true;
    // Set while the calculation works out the saved income (which reads
    // the incomes of the same calculation).
    bool FInSavedIncome = false;
    // The year's growth factor of GetIncomeForDate.
    TLastPower FGrowth;
};

class TKnownIncomeActs : public TBaseRetireOtherAccounts<TKnownIncomeAct>
{
public:
    explicit TKnownIncomeActs(TRetireActMgr* aMgr) : TBaseRetireOtherAccounts<TKnownIncomeAct>(aMgr) {}

    QString GetNewActBaseName() const override { return QStringLiteral("New Known Income Account"); }
    // Creates and appends an account, then sorts the list by name.
    TKnownIncomeAct* AddAccount(const TKnownIncomeValues& aValues, TRetireActOwner aOwner, int aActID,
                                const QString& aName);
    // An account with the defaults of a new one: paid monthly from the
    // owner's retirement to the owner's death, all saved when saving.
    TKnownIncomeAct* AddDefault(int aActID);
    // Makes this list a copy of aList, position by position.
    void Assign(const TKnownIncomeActs& aList);
    // Some account's month records do not cover its paid months.
    bool GetMonthsOutOfDate() const override;
    // Some account saved income before the first retirement.
    bool HasSavedIncome() const;
    // Every account not owned by the client alone becomes the client's,
    // without a change notice.
    void MoveAccountsToClient();
};
