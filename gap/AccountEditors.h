#pragma once
// What the account editors of the other-accounts tab share below their
// widgets: one kind's list of accounts in the projection case as the
// editors and account lists see it (TEditorActs), the rules of an account's
// name, and the registry of editor kinds (TframeBaseCFEClasses), one
// constant descriptor per kind, sorted by page order.
//
//     TframeBaseCFEClasses& kinds = GetCashFlowEditorClasses();
//     kinds.DefaultSort();                      // savings, known income, lump sum
//     kinds.CustomSort(storedNames);            // the agent's order, when it fits
//     for (int i = 0; i < kinds.Count(); ++i)
//         kinds.Items(i)->LoadAccounts(module, calcs);
//
//     std::unique_ptr<TEditorActs> acts = EditorActsOf(calcs.KnownIncomeActs());
//     QString msg;
//     if (!ValidateActName(calcs, *acts, u" Rent "_s, msg)) ...   // msg says why
//
// The registry is filled at start-up by each editor module's registration
// function (RegCashFlowEditor); nothing registers itself.
#include "engine/accounts/RetireActMgr.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QWidget;
class TdmFedPenData;
class TframeBaseCFE;
class TRetireAccount;
class TRetireCalcs;

enum TAccountEditorMode
{
    aemBasic = 0,
    aemAdvanced = 1
};

// altStandard: an account list beside the editor lists the kind's
// accounts; altLayoutCtrl: the editor shows its own layout in place of a
// list.
enum TAccountListType
{
    altStandard = 0,
    altLayoutCtrl = 1
};

// One kind's accounts of the case (savings, known incomes or lump sums),
// whatever their class. The list and its accounts belong to the case.
class TEditorActs
{
public:
    virtual ~TEditorActs() = default;
    virtual int Count() const = 0;
    virtual TRetireAccount* Items(int aIndex) const = 0;
    // "New Savings Account", "New Known Income Account" ...
    virtual QString GetNewActBaseName() const = 0;
    virtual bool GetHasFooter() const = 0;
    virtual QString GetFooterText() const = 0;
    // Removes (and frees) the account with this id; false when none has it.
    virtual bool DeleteActID(int aActID) = 0;
    // Removes (and frees) every account.
    virtual void Clear() = 0;

    int IndexOfActID(int aActID) const;
    TRetireAccount* ByActID(int aActID) const;
    // Compared without regard to case; -1 when none.
    int IndexOfName(const QString& aName) const;
    // "<base name> #N" with N counted from Count + 1 up until no account of
    // the list has the name (without regard to case).
    QString GetNewActName() const;
};

template <class T>
class TEditorActsOf final : public TEditorActs
{
public:
    explicit TEditorActsOf(TBaseRetireOtherAccounts<T>& aList) : FList(aList) {}
    int Count() const override { return FList.Count(); }
    TRetireAccount* Items(int aIndex) const override { return FList.Items(aIndex); }
    QString GetNewActBaseName() const override { return FList.GetNewActBaseName(); }
    bool GetHasFooter() const override { return FList.GetHasFooter(); }
    QString GetFooterText() const override { return FList.GetFooterText(); }
    bool DeleteActID(int aActID) override { return FList.DeleteActID(aActID) >= 0; }
    void Clear() override { FList.Clear(); }
    TBaseRetireOtherAccounts<T>& List() const { return FList; }

private:
    TBaseRetireOtherAccounts<T>& FList;
};

template <class T>
std::unique_ptr<TEditorActs> EditorActsOf(TBaseRetireOtherAccounts<T>& aList)
{
    return std::make_unique<TEditorActsOf<T>>(aList);
}

// The name rules of an account: trimmed of blanks and control characters
// at both ends it must keep a character ("Account name must have at least
// one character"), and no account of the kind's list nor any name the case
// refuses ("Shortfall", a name of any other account of the case or of the
// persons' accounts, all without regard to case) may bear it ("Account
// name already in use."). True when aMsg was left empty.
bool ValidateActName(const TRetireCalcs& aCalcs, const TEditorActs& aActs, const QString& aName, QString& aMsg);
// The name as the rules read it: without white space and control
// characters at either end.
QString TrimActName(const QString& aName);

// ---------------------------------------------------------------- registry

// One kind of account editor: its constant data and what its class does
// without an editor (make one, load the kind's accounts, hand out the
// case's list).
struct TCFEClass
{
    // The editor's class name ("TframeRetireKnownCashFlows"), which the
    // stored order of the kinds names.
    QString ClassName;
    QString Caption;
    int PageOrder = 0;
    // The class name of the accounts it edits ("TKnownIncomeAct"); the
    // accounts' unique names begin with it.
    QString BaseUniqueName;
    TAccountListType ListType = altStandard;
    bool Active = true;
    TframeBaseCFE* (*Create)(QWidget* aOwner, TRetireCalcs& aCalcs, TdmFedPenData& aData,
                             TAccountEditorMode aMode) = nullptr;
    // Loads the current client's accounts of the kind into the case's list.
    void (*LoadAccounts)(TdmFedPenData& aData, TRetireCalcs& aCalcs) = nullptr;
    // The case's list of the kind.
    std::unique_ptr<TEditorActs> (*EditorActs)(TRetireCalcs& aCalcs) = nullptr;
};
using TframeBaseCFEClass = const TCFEClass*;

class TframeBaseCFEClasses
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TframeBaseCFEClass Items(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }

    // Adds the kind (once) and sorts by page order.
    void RegCashFlowEditor(TframeBaseCFEClass aClass);
    void Clear() { FItems.clear(); }
    // By page order, ascending (equal orders keep their places).
    void DefaultSort();
    // Puts the kinds into the order of aNames (class names). Nothing moves
    // when the count differs, a name matches no kind (without regard to
    // case) or the order is already that one.
    void CustomSort(const QStringList& aNames);
    // Over the shorter of the two, each class name equals the name at its
    // place (without regard to case).
    bool GetSortOrderSame(const QStringList& aNames) const;
    // -1 when no kind has the name (without regard to case).
    int IndexOfClassName(const QString& aClassName) const;
    int IndexOfEditorClassName(const QString& aName) const { return IndexOfClassName(aName); }
    // False when aNewIndex is not below the count or no kind has the name.
    bool SetClassIndex(const QString& aClassName, int aNewIndex);
    int GetVisibleCount() const;
    // The aIndex-th (from 0) active kind; null when there is none.
    TframeBaseCFEClass GetClassByVisibleIndex(int aIndex) const;
    // The class names joined by a carriage return, in registry order.
    QString ItemNames() const;
    QStringList Names() const;

private:
    std::vector<TframeBaseCFEClass> FItems;
};

// The program's registry (made on first use).
TframeBaseCFEClasses& GetCashFlowEditorClasses();
inline void RegCashFlowEditor(TframeBaseCFEClass aClass)
{
    GetCashFlowEditorClasses().RegCashFlowEditor(aClass);
}
