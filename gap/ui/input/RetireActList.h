#pragma once
// The list of one kind's accounts on the other-accounts tab: the names
// sorted, "Add" and "Delete" above, a footer of totals below when the
// kind's list has one. The host shows the editor of the focused account.
//
//     auto* list = new TframeRetireActList(group, *acts);
//     list->OnAddAccount = [&] { editor->AddAccount(); };
//     list->OnDeleteAccount = [&] { editor->DeleteAccount(list->FocusedActID()); };
//     list->OnRenameAccount = [&](int aID, const QString& aName) { return editor->Rename(aID, aName); };
//     list->LoadAccounts(-1);
//     list->OnFocusedAccountChanged = [&] { editor->LoadAccount(list->FocusedActID()); };
//     list->UpdateFooter();
//
// The list never changes an account itself: adding, deleting and renaming
// go to the host, which stores them and reloads the list.
#include "gap/RetireActListRows.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;
class TMemIniFile;
class TEditorActs;
template <class Row>
class TColumnModel;

class TframeRetireActList : public QWidget
{
    Q_OBJECT
public:
    TframeRetireActList(QWidget* aOwner, TEditorActs& aActs);
    ~TframeRetireActList() override;

    // Reloads the rows and focuses aFocusedActID (-1 or 0: the account
    // focused before, else the first by name); the focused ID, 0 for none.
    int LoadAccounts(int aFocusedActID);
    int FocusedActID() const;
    void SetFocusedActID(int aActID);
    bool HasActs() const;
    bool HasData() const { return HasActs(); }
    // Focuses the first account in the list's own order.
    void FocusFirstAct();
    // Shows aName for the account; nothing for an absent ID.
    void RenameAccount(int aActID, const QString& aName);
    void UpdateFooter();
    // The kind's list reads and writes its own settings (the savings
    // accounts' footer choice) in the agent's settings text.
    void LoadConfig(const TMemIniFile& aIni);
    void SaveConfig(TMemIniFile& aIni) const;

    // "Delete" after the agent confirmed; a refused delete says why and
    // raises nothing.
    void DeleteFocused();
    // A rename typed into the list: checked, then handed to the host.
    bool RenameFocused(const QString& aName);

    QTableView* Grid() const { return grdActs; }
    QWidget* Footer() const { return lgFooter; }

    std::function<void()> OnAddAccount;
    std::function<void()> OnDeleteAccount;
    std::function<void()> OnFocusedAccountChanged;
    // The agent entered the list (the host shows the kind's editor).
    std::function<void()> OnActivate;
    // Stores the new name; false when it could not (the list keeps the
    // stored name). Without a handler the names cannot be edited here.
    std::function<bool(int aActID, const QString& aName)> OnRenameAccount;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void FocusChanged();
    void UpdateButtons();
    int RowOfActID(int aActID) const;

    TEditorActs& FActs;
    bool FLoading = true;
    TColumnModel<TActListRow>* FRows;
    QPushButton* btnAdd;
    QPushButton* btnDelete;
    QToolButton* btnConfig;
    QTableView* grdActs;
    QLabel* lblNoData;
    QWidget* lgFooter;
    QVBoxLayout* FFooterRows;
};
