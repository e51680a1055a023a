#pragma once
// TRetireActMgr: the hub of one household projection. It owns the
// projection settings, holds the client and the spouse (each person enters
// itself on construction), keeps the register of every account (each
// account registers itself on construction), counts the nesting of
// calculations and answers the household dates every account and the
// driver ask for.
//
//     TRetireActMgr mgr;
//     TRetirePerson client(&mgr, &lifeValues, csClient);   // mgr.Client() == &client
//     TSavingsAccount act(&mgr, &client, ...);             // in mgr.Accounts() and client.Accounts()
//     mgr.RetireEndDate();                                 // the end of the projection
//
// The generic account lists: TBaseRetireAccounts<T> does not own its
// accounts, TBaseRetireOtherAccounts<T> owns them.
#include "core/NotifyEvents.h"
#include "core/types/DateTime.h"
#include "engine/accounts/RetireTypes.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TRetireAccount;
class TRetireCalcSettings;
class TRetirePersonBase;

// A list of accounts of type T. Holds pointers; whether it frees them is the
// derived list's choice (Owns()).
template <typename T>
class TBaseRetireAccounts
{
public:
    explicit TBaseRetireAccounts(class TRetireActMgr* aManager, bool aOwns = false);
    virtual ~TBaseRetireAccounts();
    TBaseRetireAccounts(const TBaseRetireAccounts&) = delete;
    TBaseRetireAccounts& operator=(const TBaseRetireAccounts&) = delete;

    TRetireActMgr* Manager() const { return FManager; }
    bool Owns() const { return FOwns; }
    int Count() const { return static_cast<int>(FItems.size()); }
    T* Items(int aIndex) const;
    T* operator[](int aIndex) const { return Items(aIndex); }
    int IndexOf(const T* aAccount) const;
    // Appends when not present; the account's index.
    int AddAct(T* aAccount);
    // Takes the account out of the list (freed when the list owns it).
    void Remove(const T* aAccount);
    // Takes the account out without freeing it.
    void Extract(const T* aAccount);
    void Clear();

    int IndexOfActID(int aActID) const;
    // The account's Changed, then its removal; the index or -1.
    virtual int DeleteActID(int aActID);
    int IndexOfName(const QString& aName) const;
    T* ItemOfType(TRetireAccountType aType, int aIndex) const;
    int ActiveCount() const;
    void InvalidateAll();
    bool HasRMDMoney() const;

    virtual QString GetNewActBaseName() const { return QString(); }
    virtual QString GetFooterText() const { return QString(); }
    virtual bool GetHasFooter() const { return false; }
    virtual bool GetMonthsOutOfDate() const { return false; }
    virtual void CalculateAll();

protected:
    std::vector<T*> FItems;

private:
    TRetireActMgr* FManager;
    bool FOwns;
};

// A list that owns its accounts.
template <typename T>
class TBaseRetireOtherAccounts : public TBaseRetireAccounts<T>
{
public:
    explicit TBaseRetireOtherAccounts(TRetireActMgr* aManager) : TBaseRetireAccounts<T>(aManager, true) {}
    // "<base name> #N", N from Count + 1 up until no account has the name.
    QString GetNewActName() const;
    bool GetMonthsOutOfDate() const override;
};

class TRetireAccounts : public TBaseRetireAccounts<TRetireAccount>
{
public:
    explicit TRetireAccounts(TRetireActMgr* aManager) : TBaseRetireAccounts<TRetireAccount>(aManager) {}
    void SortByName();
    void SortForRetireYearsBalanceChart();
    void SortForRetireYearsIncomeChart();
    TRetireAccount* FindActByUniqueName(const QString& aName) const;
    bool ContainsUniqueName(const QString& aName) const { return FindActByUniqueName(aName) != nullptr; }
    bool ContainsAct(const TRetireAccount* aAccount) const { return IndexOf(aAccount) >= 0; }
};

class TRetireOtherAccounts : public TBaseRetireOtherAccounts<TRetireAccount>
{
public:
    using TBaseRetireOtherAccounts<TRetireAccount>::TBaseRetireOtherAccounts;
};

class TRetireActMgr
{
public:
    TRetireActMgr();
    ~TRetireActMgr();
    TRetireActMgr(const TRetireActMgr&) = delete;
    TRetireActMgr& operator=(const TRetireActMgr&) = delete;

    // The settings only.
    void Assign(const TRetireActMgr& aMgr);

    TRetireCalcSettings& Settings() const { return *FSettings; }
    TRetireAccounts& Accounts() const { return *FAccounts; }
    // 1 groups pre-retirement values by pay periods, anything else by
    // calendar year; 2 after construction.
    int AccumTrackingMethod() const { return FAccumTrackingMethod; }
    void SetAccumTrackingMethod(int aValue) { FAccumTrackingMethod = aValue; }
    const TNotifyEvent& OnInvalidate() const { return FOnInvalidate; }
    void SetOnInvalidate(const TNotifyEvent& aValue) { FOnInvalidate = aValue; }
    int CurrentYear() const { return FCurrentYear; }
    void SetCurrentYear(int aValue) { FCurrentYear = aValue; }

    // The persons enter themselves by their ClientSpouse.
    TRetirePersonBase* Client() const { return FClient; }
    TRetirePersonBase* Spouse() const { return FSpouse; }
    void SetPerson(TClientSpouse aClientSpouse, TRetirePersonBase* aPerson);
    TRetirePersonBase* GetPerson(TClientSpouse aClientSpouse) const;
    // Cleared by a person's destructor: from then on an account leaving the
    // register no longer looks for the persons' lists.
    bool PersonsHoldAccounts() const { return FPersonsHoldAccounts; }
    void SetPersonsHoldAccounts(bool aValue) { FPersonsHoldAccounts = aValue; }

    void RegisterAct(TRetireAccount* aAct);
    void UnregisterAct(TRetireAccount* aAct);
    bool IsValidAct(const TRetireAccount* aAct) const;

    void EnterCalcs() { ++FCalcDepth; }
    void ExitCalcs() { --FCalcDepth; }
    bool Calculating() const { return FCalcDepth > 0; }
    void Lock() { ++FLockDepth; }
    void Unlock() { --FLockDepth; }
    bool IsLocked() const { return FLockDepth > 0; }
    void InvalidateCalcs();
    // Hooks every account and person change calls; nothing here.
    void ActChanged() {}
    void DataChanged() {}

    bool HasSpouse() const;
    bool SameRetireDate() const;
    bool SpouseHasSameRetireDate() const { return SameRetireDate(); }
    TRetirementStatusSet RetireStatusAt(TDateTime aDate) const;
    TDateTime EarliestRetireDate() const;
    TDateTime LatestRetireDate() const;
    TDateTime EarliestLifeExpectDate() const;
    TDateTime RetireEndDate() const;
    bool IsQuibrant() const { return false; }
    // In register order, without duplicates; a spouse's account is left out
    // of a household without a spouse; inactive ones unless asked.
    void CollectAccounts(TRetireAccounts& aList, bool aIncludeInactive,
                         const std::function<bool(TRetireAccount*)>& aFilter = {}) const;

private:
    std::unique_ptr<TRetireAccounts> FAccounts;
    int FAccumTrackingMethod = 2;
    TNotifyEvent FOnInvalidate;
    std::unique_ptr<TRetireCalcSettings> FSettings;
    int FCalcDepth = 0;
    TRetirePersonBase* FClient = nullptr;
    TRetirePersonBase* FSpouse = nullptr;
    bool FPersonsHoldAccounts = true;
    int FCurrentYear = 0;
    int FLockDepth = 0;
};
