#pragma once
// TRetireCalcs: one projection case. It owns the household (client and
// optional spouse), the account manager with the settings, the savings,
// known-income and lump-sum accounts entered for the gap analysis, the
// inflation rates and the savings-gap driver (TRetireSavingValues) that
// projects them. It derives the household's retirement dates and month
// counts from the two persons and keeps every dependent object informed of
// changes; reading a result of RetireValues() runs the projection when it
// is out of date.
//
//     TRetireCalcs calcs(false, &personKind);     // persons made by the kind
//     calcs.Client()->SetDOB(EncodeDate(1965, 3, 14));
//     calcs.SetHasSpouse(true);
//     calcs.SavingsActs().AddAccount(values);
//     calcs.RetireValues().MonthlyValues();      // projects when out of date
//
// The concrete person class lives with the pension plans, above the
// engine: a case makes its two persons through a TRetireCasePersonKind,
// which also answers the pension questions the case asks of a person. The
// program registers its kind once at start-up (SetDefaultRetireCasePersonKind);
// tests pass their own.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RetireTypes.h"

#include <QString>
#include <functional>
#include <memory>

template <class T>
class TFields;
class TCustomIniFile;
class TKnownIncomeActs;
class TLifeExpectancyValues;
class TLumpSumActs;
class TRetireAccount;
class TRetireActMgr;
class TRetireActMsgs;
class TRetireCalcSettings;
class TRetirePersonBase;
class TRetireSavingValues;
class TSavingsActs;

// Which savings-needed measure a caller asks for.
enum TRetireTaxSavingsMethod
{
    rtsmNoTaxes = 0,
    rtsmPreTaxMoney = 1,
    rtsmAfterTaxMoney = 2
};
inline constexpr int RetireTaxSavingsMethodHigh = rtsmAfterTaxMoney;

// Bracket restriction constants scripts see with the case.
inline constexpr int brtRestricted = 0;
inline constexpr int brtUnrestricted = 1;

// The plan library's plan that does not count as a spouse's own plan.
inline constexpr int NonCountingSpousePlanID = 212;

// How a case makes its persons and what it asks of their pension plans.
// The pension-plan person answers from its plan; this base has none.
class TRetireCasePersonKind
{
public:
    virtual ~TRetireCasePersonKind() = default;
    virtual std::unique_ptr<TRetirePersonBase> CreatePerson(TRetireActMgr* aActMgr, TLifeExpectancyValues* aLifeExpect,
                                                            TClientSpouse aClientSpouse) const = 0;
    // 0: no pension account, 1: defined benefit, 2: defined contribution.
    virtual int PensionActType(TRetirePersonBase* aPerson) const { return 0; }
    // The person's pension account; nullptr when none.
    virtual TRetireAccount* PensionAct(TRetirePersonBase* aPerson) const { return nullptr; }
    // The name of the pension account (its ActName).
    virtual QString PensionActName(TRetirePersonBase* aPerson) const { return QString(); }
    // The plan library's id of the person's plan; 0 when none.
    virtual int PensionPlanID(TRetirePersonBase* aPerson) const { return 0; }
    // The selected option of a defined-benefit account, which the funding
    // searches keep and restore; -1 when the person has none.
    virtual int DBActiveOptionIdx(TRetirePersonBase* aPerson) const { return -1; }
    virtual void SetDBActiveOptionIdx(TRetirePersonBase* aPerson, int aValue) const {}
};

// The kind a case uses when none is given; nullptr until registered.
const TRetireCasePersonKind* DefaultRetireCasePersonKind();
void SetDefaultRetireCasePersonKind(const TRetireCasePersonKind* aKind);

class TRetireCalcs
{
public:
    // aPersonKind must outlive the case; nullptr takes the registered
    // default (Exception when none is registered).
    explicit TRetireCalcs(bool aAdvanced, const TRetireCasePersonKind* aPersonKind = nullptr);
    virtual ~TRetireCalcs();
    TRetireCalcs(const TRetireCalcs&) = delete;
    TRetireCalcs& operator=(const TRetireCalcs&) = delete;

    // Sets Dirty.
    virtual void Changed();
    // Invalidates every other account that uses a person of the household,
    // then Dirty := false. The projection itself runs when RetireValues is
    // read or calculated.
    virtual void Calculate();

    // Copies another case (persons, manager settings, accounts, inflation,
    // the driver's inputs).
    void Assign(const TRetireCalcs& aCalcs);

    bool Advanced() const { return FAdvanced; }
    bool Dirty() const { return FDirty; }
    void SetDirty(bool aValue) { FDirty = aValue; }
    bool HasSpouse() const { return FHasSpouse; }
    void SetHasSpouse(bool aValue);
    TRetirePersonBase* Client() const { return FClient; }
    TRetirePersonBase* Spouse() const { return FSpouse; }
    // 0 the client, 1 the spouse; another index raises EListError
    // ("Argument out of range").
    TRetirePersonBase* Persons(int aIndex) const;
    int PersonCount() const { return FPersonList.Count(); }
    TKnownIncomeActs& KnownIncomeActs() const { return *FKnownIncomeActs; }
    TLumpSumActs& LumpSumActs() const { return *FLumpSumActs; }
    TSavingsActs& SavingsActs() const { return *FSavingsActs; }
    TLifeExpectancyValues& LifeExpectancy() const { return *FLifeExpectancy; }
    TRetireSavingValues& RetireValues() const { return *FRetireValues; }
    TRetireActMgr& ActMgr() const { return *FActMgr; }
    TRetireCalcSettings& Settings() const;
    const TRetireCasePersonKind& PersonKind() const { return *FPersonKind; }
    bool Destroying() const { return FDestroying; }

    // Annual percents.
    double PreRetireInflation() const { return FPreRetireInflation; }
    void SetPreRetireInflation(double aValue);
    double RetireInflation() const { return FRetireInflation; }
    void SetRetireInflation(double aValue);
    bool RetireLifeExpectAutoCalc() const { return FRetireLifeExpectAutoCalc; }
    void SetRetireLifeExpectAutoCalc(bool aValue);

    // Household dates and counts; with one person each is the client's.
    TDateTime RetireStartDate() const;
    TDateTime FirstRetiredDate() const { return RetireStartDate(); }
    TDateTime BothRetiredDate() const;
    TDateTime RetireEndDate() const;
    int RetireMonthCount() const;
    TClientSpouse HighCS() const { return FHasSpouse ? csSpouse : csClient; }
    int GetFirstRetireYear() const;
    double GetYearsUntilFirstRetire() const;
    // The active need model works in dollars.
    bool HasPreRetireInflation() const;
    bool SpouseHasPlan() const;

    void Invalidate();
    void ResetRequests();
    // One index sequence over savings, known-income and lump-sum accounts.
    void SetAccountIndexes();
    static bool IsOtherAct(const TRetireAccount* aAct);
    // False for "Shortfall" and for any name in use (case ignored).
    bool IsUniqueActName(const QString& aName) const;
    bool HasPensionActType(int aType) const;
    void GetOtherActMessages(TRetireActMsgs& aMsgs) const;
    void LoadDistPriority(const TCustomIniFile& aIF);
    void SaveDistPriority(TCustomIniFile& aIF) const;

    // The household's income of aYear: each person's pay up to retirement
    // and the projection's income of the year.
    Currency HouseholdIncomeForYear(int aYear);

    // The case's own values that scripts read and write (dates as day
    // numbers); the persons, the settings and the lists are objects.
    static const TFields<TRetireCalcs>& Fields();

    // The handlers wired to the persons, the manager and the driver.
    void ValuesChanged(void* aSender);
    void PersonChanged(void* aSender);

private:
    void ApplyInflation();
    // Savings, then known-income, then lump-sum accounts.
    void ForEachOtherAct(const std::function<void(TRetireAccount*)>& aProc) const;
    void ManagerInvalidated(void* aSender);

    bool FAdvanced = false;
    bool FDirty = false;
    bool FHasSpouse = false;
    TRetirePersonBase* FClient = nullptr;
    TRetirePersonBase* FSpouse = nullptr;
    std::unique_ptr<TKnownIncomeActs> FKnownIncomeActs;
    std::unique_ptr<TLifeExpectancyValues> FLifeExpectancy;
    std::unique_ptr<TLumpSumActs> FLumpSumActs;
    TObjectList<TRetirePersonBase> FPersonList;
    double FPreRetireInflation = 0;
    double FRetireInflation = 0;
    bool FRetireLifeExpectAutoCalc = true;
    std::unique_ptr<TRetireSavingValues> FRetireValues;
    std::unique_ptr<TSavingsActs> FSavingsActs;
    bool FDestroying = false;
    std::unique_ptr<TRetireActMgr> FActMgr;
    const TRetireCasePersonKind* FPersonKind = nullptr;
};
