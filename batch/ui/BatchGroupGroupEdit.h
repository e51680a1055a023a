#pragma once
// "Group Set Editor": the agent picks a set of client groups of the client
// database as the clients of a batch run. The groups not yet picked stand
// at the left (narrowed by a "contains" filter), the picked ones at the
// right in the order they were picked; buttons, double-clicks and drag and
// drop move them across.
//
//     TfrmBatchGroupGroup editor(db, mainWindow);
//     editor.SetSelected(currentIDs);
//     if (editor.ShowModal() == mrOk && editor.Selected().Count() > 0)
//         take editor.Selected() as the run's groups;
//
// The groups are read with one query in a short transaction of its own each
// time a list is filled; database errors reach the caller. Closing the
// window, with either result, rewrites Selected from the right-hand list.
#include "batch/BatchProcDM.h"
#include "core/TypedLists.h"
#include "shell/forms/PELXBaseForm.h"

#include <QString>

#include <vector>

class QLineEdit;
class QListView;
class QModelIndex;
class QToolButton;
class QPushButton;
class TDBAccess;
template <class Row>
class TColumnModel;

// The lists show a client group (batch/BatchProcDM.h) by its name and carry
// its id.
using TBPGroupItems = std::vector<TBPGroupItem>;

// The editor's decisions, without widgets.
namespace BatchGroupSet {
// The groups of aAll (in aAll's order) whose id is in aIDs; ids of no
// group are dropped.
TBPGroupItems SelectedOf(const TBPGroupItems& aAll, const TIntegerList& aIDs);
// The groups of aAll not in aSelected whose name contains aFilter,
// ignoring case (every one for an empty filter), in aAll's order.
TBPGroupItems UnselectedOf(const TBPGroupItems& aAll, const TBPGroupItems& aSelected, const QString& aFilter);
// Appends the items of aFrom at aRows to aTo in aFrom's order and removes
// them from aFrom; rows out of range and repeated rows are ignored.
void MoveRows(TBPGroupItems& aFrom, TBPGroupItems& aTo, std::vector<int> aRows);
}   // namespace BatchGroupSet

class TfrmBatchGroupGroup : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 73600;

    // aDB is the client database; it must outlive the window.
    explicit TfrmBatchGroupGroup(TDBAccess& aDB, QWidget* aOwner = nullptr);
    ~TfrmBatchGroupGroup() override;

    // The group ids of the set.
    const TIntegerList& Selected() const { return FSelectedIds; }
    // Replaces the set by a copy of aValue and refreshes the buttons.
    void SetSelected(const TIntegerList& aValue);

    // What the agent does, as the controls do it (tests call these).
    // Fills both lists from the database: the set at the right, the filter
    // cleared.
    void FormShow();
    // Moves the highlighted groups right or left, or every group left.
    void MoveRight();
    void MoveLeft();
    void MoveAllLeft();
    // Fills the left list again for the filter text as it now stands.
    void FilterChanged();
    // Empties the filter and puts the focus into it.
    void ClearFilter();
    // Enables the three move buttons for the lists' contents and
    // highlights.
    void UpdateButtons();
    // A list takes groups dragged from the other list only; a drop moves
    // the source list's highlighted groups to the target.
    bool AcceptsDrag(const QObject* aSource, const QListView* aTarget) const;
    void DropGroups(const QObject* aSource, const QListView* aTarget);
    // The window closes (either result): Selected becomes the right-hand
    // list's ids, and both lists are emptied.
    void FormClose();

    const TBPGroupItems& UnselectedItems() const;
    const TBPGroupItems& SelectedItems() const;

protected:
    void showEvent(QShowEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    TBPGroupItems ReadGroups();
    void FillUnselected();
    std::vector<int> HighlightedRows(const QListView* aList) const;
    void Move(QListView* aFrom, bool aAll);

    TDBAccess& FDB;
    TIntegerList FSelectedIds;
    bool FClosed = false;

    TColumnModel<TBPGroupItem>* FUnselected = nullptr;
    TColumnModel<TBPGroupItem>* FSelected = nullptr;
    QLineEdit* edtFilter = nullptr;
    QPushButton* btnClearFilter = nullptr;
    QListView* lbxUnselected = nullptr;
    QListView* lbxSelected = nullptr;
    QToolButton* btnMoveRight = nullptr;
    QToolButton* btnMoveLeft = nullptr;
    QToolButton* btnMoveAllLeft = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
