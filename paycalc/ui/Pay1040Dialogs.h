#pragma once
// The three drop-down dialogs of the Form 1040 input: "Additional Income
// Values", "Adjustments to Income" and "'Schedule A' Values". Each is a
// column of amount editors with the running total and an OK button; the
// input frame fills them from the model (SetAmounts) before showing them
// and takes their amounts back through OnSaveData when they close after a
// change. They hold no model object themselves.
//
//   auto* dlg = new TfrmPayFedAddIncome(frame);
//   dlg->SetAmounts(Fed1040Amounts(calcs, falAddIncome));
//   dlg->OnSaveData = [&] { SetFed1040Amounts(calcs, falAddIncome, dlg->Amounts()); };
//   dlg->show();
//
// Every way of closing (OK, Escape, the agent clicking elsewhere) saves once
// an amount was changed and left, or capped at 9,999,999.99; there is no
// cancel.
#include "core/types/Currency.h"
#include "paycalc/Pay1040Logic.h"
#include "shell/forms/PELXBaseForm.h"

#include <QList>
#include <functional>

class QLabel;
class QPushButton;
class TCurrencyEdit;
class TEditRepositoryItem;
class TLayoutControl;

// Sets an editor holding more than the largest amount back to it, with
// aLoading raised meanwhile (its change handlers wait); true when it did.
bool CapFed1040Editor(TCurrencyEdit* aEditor, int& aLoading);

class TfrmPayFedAmounts : public TPELXBaseForm
{
    Q_OBJECT
public:
    TfrmPayFedAmounts(QWidget* aOwner, TFed1040AmountList aList, const QString& aName, const QString& aCaption);

    TFed1040AmountList List() const { return FList; }
    // The amounts in the order of the list's rows (Fed1040AmountRows).
    QList<Currency> Amounts() const;
    void SetAmounts(const QList<Currency>& aAmounts);
    Currency Amount(int aRow) const;
    void SetAmount(int aRow, Currency aValue);
    TCurrencyEdit* Editor(int aRow) const { return FEditors.value(aRow); }
    // The input frame's shared currency style for every amount editor.
    void SetDollarRepository(TEditRepositoryItem* aStyle);
    // The first amount in view and focused.
    void Prepare();
    bool DataChanged() const { return FDataChanged; }
    Currency Total() const;

    std::function<void(QObject*)> OnSaveData;

    QLabel* lblTotal = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void showEvent(QShowEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;
    bool event(QEvent* aEvent) override;
    bool FormKeyDown(int aKey, Qt::KeyboardModifiers aShift) override;

private:
    void AmountChanged(TCurrencyEdit* aEditor);
    void UpdateTotal();
    void PostClose();

    TFed1040AmountList FList;
    TLayoutControl* FLayout = nullptr;
    QList<TCurrencyEdit*> FEditors;
    bool FDataChanged = false;
    int FLoading = 0;
};

class TfrmPayFedAddIncome : public TfrmPayFedAmounts
{
    Q_OBJECT
public:
    explicit TfrmPayFedAddIncome(QWidget* aOwner = nullptr);
};

class TfrmPayFedAdjIncome : public TfrmPayFedAmounts
{
    Q_OBJECT
public:
    explicit TfrmPayFedAdjIncome(QWidget* aOwner = nullptr);
};

class TfrmPayFedSchA : public TfrmPayFedAmounts
{
    Q_OBJECT
public:
    explicit TfrmPayFedSchA(QWidget* aOwner = nullptr);
};
