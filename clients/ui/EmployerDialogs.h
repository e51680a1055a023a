#pragma once
// The small dialogs of the employer file editor: pick a file to load or
// delete, name a new file and the file it copies, rename a file, and mark
// the checks of a pay schedule. None writes to the database; the editor
// acts on their results.
//
//     TfrmEmployerNew dlg(editor);
//     dlg.SetSourceEmployers(names);
//     dlg.SetSourceERID(defaultID);
//     if (ShowModalDimmed(&dlg) == mrOk) create(dlg.NewEmployerName(), dlg.SourceERID());
#include "shell/forms/PELXBaseForm.h"

#include <QList>
#include <QPair>
#include <QString>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;
class QToolButton;
class TDBAccess;

// Employer names with their ids.
using TEmployerNameItems = QList<QPair<QString, int>>;

// The visible state withholding tables of the store (name, table id), in
// the store's order.
TEmployerNameItems VisibleStateTableItems();

class TfrmEmployerSelect : public TPELXBaseForm
{
    Q_OBJECT
public:
    TfrmEmployerSelect(QWidget* aOwner, TDBAccess& aDB);

    // The row to preselect; reads the selected row's id (0 when none).
    int EmployerID() const;
    void SetEmployerID(int aValue) { FEmployerID = aValue; }
    QList<int>& HideIDs() { return FHideIDList; }
    bool Deleting() const;
    void SetDeleting(bool aValue);
    // The names listed now, in order.
    QStringList ListedNames() const;
    // Re-reads the employers and lists those the filter and the hide list
    // let through, keeping the selection where it can.
    void RefreshList();
    bool OKEnabled() const;

protected:
    void showEvent(QShowEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void SelectRow(int aRow);
    int CurrentRow() const;

    TDBAccess& FDB;
    int FEmployerID = 0;
    QList<int> FHideIDList;
    bool FOpened = false;
    TEmployerNameItems FAll;
    TEmployerNameItems FListed;
    QStringListModel* FModel;
    QLineEdit* edtFilter;
    QListView* grdEmployers;
    QWidget* lgNote;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// The name box and its note, shared by the new and rename dialogs.
class TfrmEmployerNameBase : public TPELXBaseForm
{
    Q_OBJECT
public:
    QString NewEmployerName() const;
    void SetNewEmployerName(const QString& aValue);
    bool OKEnabled() const;

protected:
    TfrmEmployerNameBase(QWidget* aOwner, const QString& aName, const QString& aTitle);
    // Adds the OK and Cancel row; the subclasses call it last.
    void FinishLayout();
    void UpdateOK();

    QLineEdit* edtName = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

class TfrmEmployerNew : public TfrmEmployerNameBase
{
    Q_OBJECT
public:
    explicit TfrmEmployerNew(QWidget* aOwner);
    void SetSourceEmployers(const TEmployerNameItems& aNames);
    // The chosen source's id (0 when none); writing selects the item with
    // that id, or the first item when none has it.
    int SourceERID() const;
    void SetSourceERID(int aID);

private:
    QComboBox* cbxBasedOn;
};

class TfrmEmployerRename : public TfrmEmployerNameBase
{
    Q_OBJECT
public:
    explicit TfrmEmployerRename(QWidget* aOwner);

protected:
    void showEvent(QShowEvent* aEvent) override;
};

// Which checks of a pay year a deduction applies to, one box per check.
class TfrmEmployerPay : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr int MaxChecks = 52;
    enum TCarryAction
    {
        caCarryValue,
        caEvenChecks,
        caOddChecks,
        caToggle
    };

    explicit TfrmEmployerPay(QWidget* aOwner);

    int PaycheckCount() const { return FPaycheckCount; }
    // Shows exactly the boxes 1 to aValue.
    void SetPaycheckCount(int aValue);
    // 52 characters, "T" checked and "F" not, shown or not.
    QString WithdrawlSchedule() const;
    // Box i checked unless character i is "F"; clears the change flag.
    void SetWithdrawlSchedule(const QString& aValue);
    bool Changed() const { return FChanged; }
    QCheckBox* CheckBox(int aCheckNo) const { return FCheckBoxes[aCheckNo - 1]; }
    // Applies aAction to the shown boxes; carrying takes the state of box
    // aFocusedCheck (1 ..) to every box after it.
    void ApplyCarryAction(TCarryAction aAction, int aFocusedCheck);
    bool OKEnabled() const;

private:
    void MarkChanged();

    std::vector<QCheckBox*> FCheckBoxes;
    bool FChanged = false;
    int FLoading = 0;
    int FPaycheckCount = MaxChecks;
    TCarryAction FCarryAction = caCarryValue;
    QToolButton* btnCarry;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
