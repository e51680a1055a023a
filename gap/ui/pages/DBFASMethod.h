#pragma once
// The small tool window in which the agent chooses how the final average
// salary of a person's defined-benefit account is obtained: the rounding
// method, the exact method, or a typed amount. It shows what each computed
// method gives, writes the choice into the account on OK and tells its
// opener through Closed whether anything changed.
//
//     auto* dlg = new TfrmDBFASMethod(page, account);
//     connect(dlg, &TfrmDBFASMethod::Closed, page, [](bool aChanged) { ... });
//     dlg->move(...);  dlg->show();       // non-modal; frees itself on close
//
// Cancel, Escape and the window losing the focus close it without a change;
// after OK the focus loss does not close it a second time.
// Window thread only.
#include "core/PensionTypes.h"
#include "shell/forms/PELXBaseForm.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TCurrencyEdit;
class TDBAccount;

class TfrmDBFASMethod : public TPELXBaseForm
{
    Q_OBJECT
public:
    TfrmDBFASMethod(QWidget* aOwner, TDBAccount* aDBAccount);

    TDBAccount* DBAct() const { return FDBAct; }
    bool DataChanged() const { return FDataChanged; }
    // The method of the checked radio item.
    TDBFASMethod ChosenMethod() const;

    void OKClick();
    void CancelClick();

    QRadioButton* lrbSimpleFAS = nullptr;
    QRadioButton* lrbExactFAS = nullptr;
    QRadioButton* lrbManualFAS = nullptr;
    QLabel* lliSimpleFAS = nullptr;
    QLabel* lliExactFAS = nullptr;
    TCurrencyEdit* curManual = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

signals:
    // Before the window is freed.
    void Closed(bool aDataChanged);

protected:
    bool FormKeyDown(int aKey, Qt::KeyboardModifiers aShift) override;
    bool event(QEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;

private:
    void RadioClick();

    TDBAccount* FDBAct;
    bool FDataChanged = false;
    bool FClosedSent = false;
};
