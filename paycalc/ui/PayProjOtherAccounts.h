#pragma once
// TfrmPayProjActs: the "Other Retirement Income Accounts" tool window of the
// projection input. It lists the client's other retirement savings accounts
// (the savings accounts of the projection case) with their balance today
// and an estimate of their balance at retirement, lets the agent add,
// rename, delete and re-balance them, and writes the rows back into the
// case when it loses the focus. The decisions are PayProjOtherActsLogic.h.
//
//     auto* w = new TfrmPayProjActs(inputFrame);
//     w->SetRetireCalcs(&calcs);
//     w->SetAccumROR(6);
//     w->CurrentActNames() = {u"403(b)"_s};
//     w->show();                 // loads the rows
//     ...                        // the window is left: Deactivate writes back
//
// Window thread only.
#include "core/PensionTypes.h"
#include "paycalc/PayProjOtherActsLogic.h"
#include "shell/forms/PELXBaseForm.h"

#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class TRetireCalcs;
template <class Row>
class TColumnModel;

class TfrmPayProjActs : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr const char* Caption = "Other Retirement Income Accounts";

    explicit TfrmPayProjActs(QWidget* aOwner = nullptr);
    ~TfrmPayProjActs() override;

    TClientSpouse ActivePerson() const { return FActivePerson; }
    void SetActivePerson(TClientSpouse aValue) { FActivePerson = aValue; }
    double AccumROR() const { return FAccumROR; }
    void SetAccumROR(double aValue) { FAccumROR = aValue; }
    // The projection case whose savings accounts are shown (not owned);
    // null: no balances, estimates "N/A".
    TRetireCalcs* RetireCalcs() const { return FRetireCalcs; }
    void SetRetireCalcs(TRetireCalcs* aValue) { FRetireCalcs = aValue; }
    // The sum of the case's savings accounts' balances today; 0 without a
    // case.
    double TotalCurrBalance() const;
    // The names of the employer accounts, which the other accounts may not
    // take.
    QStringList& CurrentActNames() { return FCurrentActNames; }
    // The client's known-income and lump-sum account names, asked when a
    // name is checked (none when unset).
    std::function<QStringList()> OnGetClientActNames;
    // Raised when the grid's data changed outside loading.
    std::function<void(QObject* Sender)> OnDataChanged;
    // The owner's defaults for an account written back.
    TAssignSavingActDefaults OnAssignSavingsActDefaults;
    // Raised after the rows were written back on leaving the window.
    std::function<void(QObject* Sender)> OnDeactivated;

    // The rows from the case (also on every show).
    void LoadRows();
    // Appends a new row and focuses its name.
    void AddRow();
    // Asks, then deletes the focused row; true when deleted.
    bool DeleteFocusedRow();
    // Writes the rows back into the case (when the window is left), then
    // OnDeactivated.
    void Deactivate();
    // The name the agent typed for row aRow, checked (a warning when it was
    // changed).
    bool SetRowName(int aRow, const QString& aText);
    bool SetRowBalance(int aRow, double aDollars);

    // The estimate of one row's balance at retirement ("%.0m"), "N/A"
    // without a case; the footer's totals.
    QString EstRetireBalanceText(const TPayProjActRow& aRow) const;
    QString FooterCurrBalanceText() const;
    QString FooterEstRetireBalanceText() const;

    const TPayProjActRows& Rows() const;
    QTableView* grdActs = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* lblFooterCurrBalance = nullptr;
    QLabel* lblFooterEstBalance = nullptr;

protected:
    void DoShow() override;
    bool event(QEvent* aEvent) override;

private:
    TPayProjTakenNames TakenNames() const;
    // The projected balance at retirement of a temporary account made from
    // the rows (one account for all of them in turn).
    double EstRetireBalance(const TPayProjActRows& aRows) const;
    void RowsChanged();
    void UpdateFooter();

    TColumnModel<TPayProjActRow>* FActs = nullptr;
    TRetireCalcs* FRetireCalcs = nullptr;
    TClientSpouse FActivePerson = csClient;
    double FAccumROR = 0;
    QStringList FCurrentActNames;
    int FLoading = 0;
    bool FRowsChanged = false;
};
