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
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RetireTypes.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class TRetireAccount;
class TRetireCalcSettings;
class TRetirePersonBase;
template <class T>
class TFields;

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
    // The list's own accounts in another order: aCount pointers, each
    // account of the list once (a sort's result). Nothing is freed or
    // looked up.
    void SetOrder(T* const* aAccounts, int aCount) { FItems.assign(aAccounts, aAccounts + aCount); }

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
    // Hooks of the lists that show footers and keep settings; nothing here.
    virtual void ListHook(int aValue) {}
    virtual void SetFooterType(int aType, int aValue) {}
    virtual void SaveListSettings(QString& aSettings) const {}
    virtual void LoadListSettings(const QString& aSettings) {}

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

// One entry of the account menus of the result windows. Value is used by
// the entries of Kind 3 only.
class TActsPopupMenuItem
{
public:
    TActsPopupMenuItem() = default;
    TActsPopupMenuItem(int aKind, int aID, const QString& aCaption, int aValue = 0)
        : FKind(aKind), FValue(aValue), FID(aID), FCaption(aCaption)
    {}
    // "ID,Kind,Caption" and, for Kind 3, ",Value".
    QString ToString() const;

    int Kind() const { return FKind; }
    void SetKind(int aValue) { FKind = aValue; }
    int Value() const { return FValue; }
    void SetValue(int aValue) { FValue = aValue; }
    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& aValue) { FCaption = aValue; }

private:
    int FKind = 0;
    int FValue = 0;
    int FID = 0;
    QString FCaption;
};

class TActsPopupMenuItems : public TObjectList<TActsPopupMenuItem>
{
public:
    using TObjectList<TActsPopupMenuItem>::Add;
    TActsPopupMenuItem* Add(int aKind, int aID, const QString& aCaption, int aValue = 0);
    // The items' texts joined by CR LF; empty for an empty list.
    QString ToString() const;
};

// The sentence that says how the additional savings of a plan are made.
class TRetireAddSavingsMsg
{
public:
    // "Additional Savings is Monthly and Occurs Until Retirement.",
    // "Additional Savings is per Client's Paycheck and Occurs Until the
    // First Retirement.", ...
    static QString AddSavingsMsg(bool aHasSpouse, bool aDiffRetireDates, TClientSpouse aCS, int aPayPerYear,
                                 TAddSavingsFreq aAddPayConfig);
};

// A holder scripts fill for their own tax calculations: a tax table object
// and a handle of accounts. It has no behaviour of its own.
class TRetireTaxCalcClass
{
public:
    TRetireTaxCalcClass() = default;
    explicit TRetireTaxCalcClass(int aAccounts) : FAccounts(aAccounts) {}
    // Accounts; the tax table is an object reference, not a value.
    static const TFields<TRetireTaxCalcClass>& Fields();
    void* TaxTable() const { return FTaxTable; }
    void SetTaxTable(void* aValue) { FTaxTable = aValue; }
    int Accounts() const { return FAccounts; }

private:
    void* FTaxTable = nullptr;
    int FAccounts = 0;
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
    // The values scripts read and write.
    static const TFields<TRetireActMgr>& Fields();

    TRetireCalcSettings& Settings() const { return *FSettings; }
    TRetireAccounts& Accounts() const { return *FAccounts; }
    // 1 groups pre-retirement values by pay periods, anything else by
    // calendar year; 2 after construction.
    int AccumTrackingMethod() const { return FAccumTrackingMethod; }
    void SetAccumTrackingMethod(int aValue) { FAccumTrackingMethod = aValue; }
    const TNotifyEvent& OnInvalidate() const { return FOnInvalidate; }
    void SetOnInvalidate(const TNotifyEvent& aValue) { FOnInvalidate = aValue; }
    // The household's income of a calendar year, answered by the case that
    // owns the manager; 0 while nobody answers.
    using THouseholdIncomeForYearFunc = std::function<Currency(int aYear)>;
    void SetOnHouseholdIncomeForYear(const THouseholdIncomeForYearFunc& aValue) { FOnHouseholdIncomeForYear = aValue; }
    Currency HouseholdIncomeForYear(int aYear) const
    {
        return FOnHouseholdIncomeForYear ? FOnHouseholdIncomeForYear(aYear) : Currency();
    }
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
    // The settings' change handler.
    void SettingsChanged(void* aSettings);

    std::unique_ptr<TRetireAccounts> FAccounts;
    int FAccumTrackingMethod = 2;
    TNotifyEvent FOnInvalidate;
    THouseholdIncomeForYearFunc FOnHouseholdIncomeForYear;
    std::unique_ptr<TRetireCalcSettings> FSettings;
    int FCalcDepth = 0;
    TRetirePersonBase* FClient = nullptr;
    TRetirePersonBase* FSpouse = nullptr;
    bool FPersonsHoldAccounts = true;
    int FCurrentYear = 0;
    int FLockDepth = 0;
};

// ----------------------------------------------------- list implementation
// The parts that need an account or a person go through these routines
// (RetireActMgr.cpp), so that this header needs neither class.
namespace RetireAccountLists {
int ActID(const TRetireAccount* aAccount);
QString Name(TRetireAccount* aAccount);
TRetireAccountType AccountType(const TRetireAccount* aAccount);
bool Active(TRetireAccount* aAccount);
bool HasRMDMoney(TRetireAccount* aAccount);
void Changed(TRetireAccount* aAccount);
void Invalidate(TRetireAccount* aAccount);
void Calculate(TRetireAccount* aAccount);
void Destroy(TRetireAccount* aAccount);
bool MonthsOutOfDate(const TRetireActMgr* aManager, const std::vector<TRetireAccount*>& aAccounts);
void TraceOwnedListDestroyed(int aCount);
}   // namespace RetireAccountLists

template <typename T>
TBaseRetireAccounts<T>::TBaseRetireAccounts(TRetireActMgr* aManager, bool aOwns) : FManager(aManager), FOwns(aOwns)
{}

template <typename T>
TBaseRetireAccounts<T>::~TBaseRetireAccounts()
{
    if (FOwns)
    {
        RetireAccountLists::TraceOwnedListDestroyed(Count());
        Clear();
    }
}

template <typename T>
T* TBaseRetireAccounts<T>::Items(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
    return FItems[static_cast<std::size_t>(aIndex)];
}

template <typename T>
int TBaseRetireAccounts<T>::IndexOf(const T* aAccount) const
{
    auto it = std::find(FItems.begin(), FItems.end(), aAccount);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

template <typename T>
int TBaseRetireAccounts<T>::AddAct(T* aAccount)
{
    const int index = IndexOf(aAccount);
    if (index >= 0)
        return index;
    FItems.push_back(aAccount);
    return Count() - 1;
}

template <typename T>
void TBaseRetireAccounts<T>::Extract(const T* aAccount)
{
    const int index = IndexOf(aAccount);
    if (index >= 0)
        FItems.erase(FItems.begin() + index);
}

template <typename T>
void TBaseRetireAccounts<T>::Remove(const T* aAccount)
{
    const int index = IndexOf(aAccount);
    if (index < 0)
        return;
    T* account = FItems[static_cast<std::size_t>(index)];
    FItems.erase(FItems.begin() + index);
    if (FOwns)
        RetireAccountLists::Destroy(account);
}

template <typename T>
void TBaseRetireAccounts<T>::Clear()
{
    // Taken out one by one from the end: an account being freed may look
    // for itself in lists.
    while (!FItems.empty())
    {
        T* account = FItems.back();
        FItems.pop_back();
        if (FOwns)
            RetireAccountLists::Destroy(account);
    }
}

template <typename T>
int TBaseRetireAccounts<T>::IndexOfActID(int aActID) const
{
    for (int i = 0; i < Count(); ++i)
        if (RetireAccountLists::ActID(FItems[static_cast<std::size_t>(i)]) == aActID)
            return i;
    return -1;
}

template <typename T>
int TBaseRetireAccounts<T>::DeleteActID(int aActID)
{
    const int index = IndexOfActID(aActID);
    if (index >= 0)
    {
        T* account = FItems[static_cast<std::size_t>(index)];
        RetireAccountLists::Changed(account);
        Remove(account);
    }
    return index;
}

template <typename T>
int TBaseRetireAccounts<T>::IndexOfName(const QString& aName) const
{
    for (int i = 0; i < Count(); ++i)
        if (RetireAccountLists::Name(FItems[static_cast<std::size_t>(i)]).compare(aName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

template <typename T>
T* TBaseRetireAccounts<T>::ItemOfType(TRetireAccountType aType, int aIndex) const
{
    int found = 0;
    for (T* account : FItems)
        if (RetireAccountLists::AccountType(account) == aType && found++ == aIndex)
            return account;
    return nullptr;
}

template <typename T>
int TBaseRetireAccounts<T>::ActiveCount() const
{
    int count = 0;
    for (T* account : FItems)
        if (RetireAccountLists::Active(account))
            ++count;
    return count;
}

template <typename T>
void TBaseRetireAccounts<T>::InvalidateAll()
{
    for (T* account : FItems)
        RetireAccountLists::Invalidate(account);
}

template <typename T>
bool TBaseRetireAccounts<T>::HasRMDMoney() const
{
    for (T* account : FItems)
        if (RetireAccountLists::HasRMDMoney(account))
            return true;
    return false;
}

template <typename T>
void TBaseRetireAccounts<T>::CalculateAll()
{
    for (T* account : FItems)
        RetireAccountLists::Calculate(account);
}

template <typename T>
QString TBaseRetireOtherAccounts<T>::GetNewActName() const
{
    const QString base = this->GetNewActBaseName();
    int number = this->Count() + 1;
    QString name = QString::asprintf(STR_FORMAT_NEW_ACT_NAME, qUtf8Printable(base), number);
    while (this->IndexOfName(name) >= 0)
        name = QString::asprintf(STR_FORMAT_NEW_ACT_NAME, qUtf8Printable(base), ++number);
    return name;
}

template <typename T>
bool TBaseRetireOtherAccounts<T>::GetMonthsOutOfDate() const
{
    std::vector<TRetireAccount*> accounts(this->FItems.begin(), this->FItems.end());
    return RetireAccountLists::MonthsOutOfDate(this->Manager(), accounts);
}
