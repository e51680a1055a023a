/*
 * Runs a two-list picker window in which the right-hand model holds the working set and the left
 * list shows what remains. Showing the window fills the right list from the stored ids and then
 * the left one, which leaves out whatever is already at the right. Buttons, double-clicks and
 * drops all end in Move, which edits copies of both row vectors, puts them back into the models
 * and reads the left list anew from the database. FormClose turns the right-hand rows back into
 * ids once a close is accepted. The BatchGroupSet functions work on plain vectors and touch
 * neither widgets nor database.
 */
#include "batch/ui/BatchGroupGroupEdit.h"

#include "core/types/ColumnModel.h"
#include "core/ui/LayoutLAF.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "platform/fb/FBTransaction.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/FormHelpers.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// decisions

namespace BatchGroupSet {

// Walks aAll rather than aIDs, so the order of the ids plays no part and a repeated id gives one
// row. With groups 1, 2, 3 and ids 3, 1, 9 the result is 1, 3.
TBPGroupItems SelectedOf(const TBPGroupItems& aAll, const TIntegerList& aIDs)
{
    TBPGroupItems selected;
    for (const TBPGroupItem& g : aAll)
        if (aIDs.ValueExists(g.ID))
            selected.push_back(g);
    return selected;
}

TBPGroupItems UnselectedOf(const TBPGroupItems& aAll, const TBPGroupItems& aSelected, const QString& aFilter)
{
    // The filter is a plain substring without wildcards and is not trimmed: "ab" finds both "Lab"
    // and "ABC", while a typed blank has to occur in the name.
    const QString filter = aFilter.toLower();
    TBPGroupItems unselected;
    for (const TBPGroupItem& g : aAll)
    {
        // Groups are compared by id, so two groups of the same name are picked independently of
        // each other.
        const bool picked =
            std::any_of(aSelected.begin(), aSelected.end(), [&](const TBPGroupItem& s) { return s.ID == g.ID; });
        if (!picked && (filter.isEmpty() || g.Name.toLower().contains(filter)))
            unselected.push_back(g);
    }
    return unselected;
}

void MoveRows(TBPGroupItems& aFrom, TBPGroupItems& aTo, std::vector<int> aRows)
{
    // The sort serves three later steps: std::unique drops only neighbouring duplicates, the
    // append follows aFrom's order, and the erase runs from the highest row down.
    std::sort(aRows.begin(), aRows.end());
    aRows.erase(std::unique(aRows.begin(), aRows.end()), aRows.end());
    aRows.erase(std::remove_if(aRows.begin(), aRows.end(),
                               [&](int r) { return r < 0 || r >= static_cast<int>(aFrom.size()); }),
                aRows.end());
    // All rows are copied before the first erase, while the row numbers still fit aFrom.
    for (int r : aRows)
        aTo.push_back(aFrom[static_cast<size_t>(r)]);
    // Erasing backwards keeps the lower row numbers valid. For A B C D with rows 1 and 3, D goes
    // first and then B, leaving A C; going forwards, removing B would shift D to row 2 and leave
    // row 3 past the end.
    for (auto it = aRows.rbegin(); it != aRows.rend(); ++it)
        aFrom.erase(aFrom.begin() + *it);
}

}   // namespace BatchGroupSet

// ---------------------------------------------------------------------------
// window

namespace {

QToolButton* GroupSetMoveButton(const QString& aName, const QString& aHint, const QString& aGlyph)
{
    auto* button = new QToolButton;
    button->setObjectName(aName);
    button->setToolTip(aHint);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, for example in the list being worked on.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAttribute(Qt::WA_TranslucentBackground);
    button->setIconSize(QSize(32, 32));
    LoadGlyphFromResource(button, aGlyph);
    // Without a glyph the button would be blank, so the hint becomes its text.
    if (button->icon().isNull())
        button->setText(aHint);
    return button;
}

// The view does not take ownership of aModel; the caller keeps it alive, here by making it a child
// of the window.
QListView* GroupSetList(const QString& aName, TColumnModel<TBPGroupItem>* aModel)
{
    auto* list = new QListView;
    list->setObjectName(aName);
    list->setModel(aModel);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDefaultDropAction(Qt::MoveAction);
    // A double-click moves groups, so it must not open an in-place editor.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

}   // namespace

TfrmBatchGroupGroup::TfrmBatchGroupGroup(TDBAccess& aDB, QWidget* aOwner)
    : TPELXBaseForm(aOwner, u"frmBatchGroupGroup"_s), FDB(aDB)
{
    setWindowTitle(u"Group Set Editor"_s);
    SetBorderStyle(bsToolWindow);
    setProperty("HelpContext", HelpContext);
    resize(ScaleByPPI(620), ScaleByPPI(420));

    const auto columns = [] {
        return std::vector<TColumn<TBPGroupItem>>{TextColumn<TBPGroupItem>(u"Group"_s, &TBPGroupItem::Name)};
    };
    FUnselected = new TColumnModel<TBPGroupItem>(columns(), this);
    FSelected = new TColumnModel<TBPGroupItem>(columns(), this);
    // A view starts a drag only from items that carry this flag. Drops need no item flag, because
    // eventFilter handles them at the viewport.
    FUnselected->SetExtraFlags(Qt::ItemIsDragEnabled);
    FSelected->SetExtraFlags(Qt::ItemIsDragEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* lctrlMain = new TLayoutControl(this);
    lctrlMain->setObjectName(u"lctrlMain"_s);
    lctrlMain->SetLookAndFeel(LayoutLAF()->Skin());
    layout->addWidget(lctrlMain, 1);

    auto* lists = new TLayoutGroup(QString(), nullptr, ldHorizontal);
    lists->setObjectName(u"lgLists"_s);
    lists->SetShowCaption(false);
    lctrlMain->Add(lists);
    lctrlMain->ContentLayout()->setStretchFactor(lists, 1);

    // Left: the groups not in the set, narrowed by the filter.
    auto* lgUnselected = AddLayoutGroup(lists, u"lgUnselected"_s, QString());
    AddLayoutItem(lgUnselected, u"lliUnselectedGroups"_s, u"Unselected Groups"_s)
        ->SetLookAndFeel(LayoutLAF()->SkinSubHeader());
    auto* filterRow = new QWidget;
    filterRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* filterLayout = new QHBoxLayout(filterRow);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    auto* filterCaption = new QLabel(u"Contains Filter"_s, filterRow);
    filterCaption->setObjectName(u"lblFilter"_s);
    edtFilter = new QLineEdit(filterRow);
    filterCaption->setBuddy(edtFilter);
    edtFilter->setObjectName(u"edtFilter"_s);
    btnClearFilter = new QPushButton(u"Clear"_s, filterRow);
    btnClearFilter->setObjectName(u"btnClearFilter"_s);
    filterLayout->addWidget(filterCaption);
    filterLayout->addWidget(edtFilter, 1);
    filterLayout->addWidget(btnClearFilter);
    AddLayoutItem(lgUnselected, u"liFilter"_s, QString(), filterRow);
    lbxUnselected = GroupSetList(u"lbxUnselected"_s, FUnselected);
    lgUnselected->ContentLayout()->setStretchFactor(
        AddLayoutItem(lgUnselected, u"liUnselected"_s, QString(), lbxUnselected), 1);

    // Middle: the move buttons.
    auto* buttons = new QWidget;
    buttons->setObjectName(u"pnlMoveButtons"_s);
    auto* buttonsLayout = new QVBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    btnMoveRight = GroupSetMoveButton(u"btnMoveRight"_s, u"Move Group Right"_s, u"MOVE_RIGHT_32"_s);
    btnMoveLeft = GroupSetMoveButton(u"btnMoveLeft"_s, u"Move Group Left"_s, u"MOVE_LEFT_32"_s);
    btnMoveAllLeft = GroupSetMoveButton(u"btnMoveAllLeft"_s, u"Move All Left"_s, u"MOVE_ALL_LEFT_32"_s);
    buttonsLayout->addStretch(1);
    buttonsLayout->addWidget(btnMoveRight);
    buttonsLayout->addWidget(btnMoveLeft);
    buttonsLayout->addWidget(btnMoveAllLeft);
    buttonsLayout->addStretch(1);
    lists->Add(buttons);

    // Right: the set.
    auto* lgSelected = AddLayoutGroup(lists, u"lgSelected"_s, QString());
    AddLayoutItem(lgSelected, u"lliSelectedGroups"_s, u"Selected Groups"_s)
        ->SetLookAndFeel(LayoutLAF()->SkinSubHeader());
    lbxSelected = GroupSetList(u"lbxSelected"_s, FSelected);
    lgSelected->ContentLayout()->setStretchFactor(AddLayoutItem(lgSelected, u"liSelected"_s, QString(), lbxSelected),
                                                  1);
    // The two lists share the width.
    for (TLayoutGroup* side : {lgUnselected, lgSelected})
    {
        // The Ignored policy takes the lists' preferred widths out of the calculation, so the
        // equal stretch factors below decide and a long group name does not widen one side. The
        // minimum width keeps both usable.
        side->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        side->setMinimumWidth(ScaleByPPI(200));
    }
    lists->ContentLayout()->setStretchFactor(lgUnselected, 1);
    lists->ContentLayout()->setStretchFactor(lgSelected, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(8, 4, 8, 8);
    footer->addStretch(1);
    // Fills btnOK and btnCancel, so it has to run before they are placed and connected.
    CreateOKCancelButtons(this, btnOK, btnCancel);
    footer->addWidget(btnOK);
    footer->addWidget(btnCancel);
    layout->addLayout(footer);
    SetCancelButton(btnCancel);

    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(btnMoveRight, &QToolButton::clicked, this, &TfrmBatchGroupGroup::MoveRight);
    connect(btnMoveLeft, &QToolButton::clicked, this, &TfrmBatchGroupGroup::MoveLeft);
    connect(btnMoveAllLeft, &QToolButton::clicked, this, &TfrmBatchGroupGroup::MoveAllLeft);
    // The index sent with the signal is not used: the slot moves every highlighted row of that
    // list, not just the one double-clicked.
    connect(lbxUnselected, &QListView::doubleClicked, this, &TfrmBatchGroupGroup::MoveRight);
    connect(lbxSelected, &QListView::doubleClicked, this, &TfrmBatchGroupGroup::MoveLeft);
    connect(btnClearFilter, &QPushButton::clicked, this, &TfrmBatchGroupGroup::ClearFilter);
    edtFilter->installEventFilter(this);
    for (QListView* list : {lbxUnselected, lbxSelected})
    {
        connect(list, &QListView::clicked, this, &TfrmBatchGroupGroup::UpdateButtons);
        // The selection model exists only once the view has its model, which GroupSetList has set.
        // Giving a view another model later would replace it and lose this connection.
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &TfrmBatchGroupGroup::UpdateButtons);
        // Drag and drop events are delivered to the viewport, not to the list widget itself.
        list->viewport()->installEventFilter(this);
    }
    UpdateButtons();
}

TfrmBatchGroupGroup::~TfrmBatchGroupGroup() = default;

const TBPGroupItems& TfrmBatchGroupGroup::UnselectedItems() const
{
    return FUnselected->Rows();
}

const TBPGroupItems& TfrmBatchGroupGroup::SelectedItems() const
{
    return FSelected->Rows();
}

// Stores the ids only; the right-hand list takes them up at the next FormShow. Ids set while the
// window is open are overwritten when it closes.
void TfrmBatchGroupGroup::SetSelected(const TIntegerList& aValue)
{
    FSelectedIds.Assign(aValue);
    UpdateButtons();
}

TBPGroupItems TfrmBatchGroupGroup::ReadGroups()
{
    TBPGroupItems groups;
    auto tx = FDB.CreateTransaction(true);
    // The lambda reads columns by position, so 0 and 1 must follow the order of the select list.
    // The query names no sort order, and both lists take the rows as they come.
    FDB.ForEachRow(
        u"select Group_Id,Group_Name from GroupInfo"_s, {},
        [&](const TDBRow& aRow) { groups.push_back({aRow.Int(0), aRow.Trimmed(1)}); }, tx.get());
    tx->Commit();
    return groups;
}

void TfrmBatchGroupGroup::FormShow()
{
    // Arms FormClose again, so one window object can be shown repeatedly.
    FClosed = false;
    // The right list comes first because FillUnselected leaves out its rows. The filter is cleared
    // before that call too, as its text is read there.
    FSelected->Reset(BatchGroupSet::SelectedOf(ReadGroups(), FSelectedIds));
    edtFilter->clear();
    FillUnselected();
    UpdateButtons();
}

// Queries again at each call, so a group added or renamed meanwhile appears at the left, while
// rows already at the right keep the name they were read with.
void TfrmBatchGroupGroup::FillUnselected()
{
    FUnselected->Reset(BatchGroupSet::UnselectedOf(ReadGroups(), FSelected->Rows(), edtFilter->text()));
}

void TfrmBatchGroupGroup::UpdateButtons()
{
    const auto anyHighlighted = [](const QListView* aList) {
        return aList->model()->rowCount() > 0 && aList->selectionModel()->hasSelection();
    };
    btnMoveRight->setEnabled(anyHighlighted(lbxUnselected));
    btnMoveLeft->setEnabled(anyHighlighted(lbxSelected));
    // Needs rows but no highlight, since this button moves the whole list.
    btnMoveAllLeft->setEnabled(FSelected->RowCount() > 0);
}

// The rows come in selection order, not in list order; MoveRows sorts them.
std::vector<int> TfrmBatchGroupGroup::HighlightedRows(const QListView* aList) const
{
    std::vector<int> rows;
    for (const QModelIndex& index : aList->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    return rows;
}

void TfrmBatchGroupGroup::Move(QListView* aFrom, bool aAll)
{
    TColumnModel<TBPGroupItem>* from = aFrom == lbxSelected ? FSelected : FUnselected;
    TColumnModel<TBPGroupItem>* to = aFrom == lbxSelected ? FUnselected : FSelected;
    std::vector<int> rows;
    if (aAll)
        for (int r = 0; r < from->RowCount(); ++r)
            rows.push_back(r);
    else
        rows = HighlightedRows(aFrom);
    // With nothing to move, the model resets and the database query are skipped.
    if (rows.empty())
        return;
    TBPGroupItems source = from->Rows();
    TBPGroupItems target = to->Rows();
    BatchGroupSet::MoveRows(source, target, rows);
    from->Reset(std::move(source));
    // When moving left this content is provisional, as the refill below replaces it. Moving
    // "Jones" left while the filter reads "smith" takes it off the right list, and it appears at
    // the left only after the filter is cleared.
    to->Reset(std::move(target));
    // The left list keeps the query's order and the filter.
    FillUnselected();
    UpdateButtons();
}

void TfrmBatchGroupGroup::MoveRight()
{
    Move(lbxUnselected, false);
}

void TfrmBatchGroupGroup::MoveLeft()
{
    Move(lbxSelected, false);
}

void TfrmBatchGroupGroup::MoveAllLeft()
{
    Move(lbxSelected, true);
}

void TfrmBatchGroupGroup::FilterChanged()
{
    FillUnselected();
    UpdateButtons();
}

void TfrmBatchGroupGroup::ClearFilter()
{
    // Clearing the text in code causes no key release, the event that otherwise refills the list,
    // so the refill is called explicitly.
    edtFilter->clear();
    FillUnselected();
    UpdateButtons();
    edtFilter->setFocus();
}

void TfrmBatchGroupGroup::FormClose()
{
    // A second run would find the right list already emptied and wipe the ids gathered by the
    // first.
    if (FClosed)
        return;
    FClosed = true;
    FSelectedIds.Clear();
    for (const TBPGroupItem& g : FSelected->Rows())
        FSelectedIds.Add(g.ID);
    FSelected->Clear();
    FUnselected->Clear();
}

void TfrmBatchGroupGroup::showEvent(QShowEvent* aEvent)
{
    TPELXBaseForm::showEvent(aEvent);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Filling the lists then would throw away the picks made so far.
    if (!aEvent->spontaneous())
        FormShow();
}

void TfrmBatchGroupGroup::closeEvent(QCloseEvent* aEvent)
{
    // The base class goes first because it may refuse the close; the lists are then left as they
    // are.
    TPELXBaseForm::closeEvent(aEvent);
    if (aEvent->isAccepted())
        FormClose();
}

bool TfrmBatchGroupGroup::AcceptsDrag(const QObject* aSource, const QListView* aTarget) const
{
    // The source is the widget that started the drag and is null for a drag from another
    // application, which is refused. A drag within one list is refused as well, so rows cannot be
    // reordered.
    return (aTarget == lbxSelected && aSource == lbxUnselected) ||
           (aTarget == lbxUnselected && aSource == lbxSelected);
}

void TfrmBatchGroupGroup::DropGroups(const QObject* aSource, const QListView* aTarget)
{
    // The dragged data is not read; what moves is the source list's highlight at the time of the
    // drop.
    if (AcceptsDrag(aSource, aTarget))
        Move(aTarget == lbxSelected ? lbxUnselected : lbxSelected, false);
}

bool TfrmBatchGroupGroup::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // By the key's release the edit already holds the new text. The event still goes on to the
    // base class.
    if (aWatched == edtFilter && aEvent->type() == QEvent::KeyRelease)
        FilterChanged();
    for (QListView* target : {lbxUnselected, lbxSelected})
    {
        if (aWatched != target->viewport())
            continue;
        const QEvent::Type type = aEvent->type();
        if (type == QEvent::DragEnter || type == QEvent::DragMove)
        {
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves the
            // two.
            auto* drag = static_cast<QDropEvent*>(aEvent);
            if (AcceptsDrag(drag->source(), target))
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Stops the view's own drag handling from overruling the answer just given.
            return true;
        }
        if (type == QEvent::Drop)
        {
            auto* drop = static_cast<QDropEvent*>(aEvent);
            DropGroups(drop->source(), target);
            // The lists are refilled here; the views move nothing themselves.
            drop->setDropAction(Qt::IgnoreAction);
            // If a move action were reported back, the source view would delete its highlighted
            // rows after the drag, on top of what Move has done.
            drop->accept();
            return true;
        }
    }
    return TPELXBaseForm::eventFilter(aWatched, aEvent);
}
