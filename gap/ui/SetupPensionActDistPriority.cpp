#include "gap/ui/SetupPensionActDistPriority.h"

#include "core/Config.h"
#include "core/SetupPensionClass.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QScopedValueRollback>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QToolButton* MakeButton(const QString& aName, const QString& aHint, Qt::ArrowType aArrow, const QString& aText = {})
{
    auto* button = new QToolButton;
    button->setObjectName(aName);
    button->setToolTip(aHint);
    if (aText.isEmpty())
        button->setArrowType(aArrow);
    else
        button->setText(aText);
    return button;
}

QListView* MakeList(const QString& aName, QStringListModel* aModel, bool aMultiSelect)
{
    auto* list = new QListView;
    list->setObjectName(aName);
    list->setModel(aModel);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(aMultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    return list;
}

// A list under its caption, with buttons beside it.
QWidget* Captioned(const QString& aCaption, QListView* aList, std::initializer_list<QToolButton*> aButtons)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(aCaption));
    auto* row = new QHBoxLayout;
    row->addWidget(aList, 1);
    auto* buttons = new QVBoxLayout;
    for (QToolButton* b : aButtons)
        buttons->addWidget(b);
    buttons->addStretch();
    row->addLayout(buttons);
    column->addLayout(row, 1);
    return box;
}

}   // namespace

TfrmSetupRetireDistPriority::TfrmSetupRetireDistPriority(QWidget* AOwner)
    : TfrmSetupBase(AOwner, u"frmSetupRetireDistPriority"_s)
{
    FConfig = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);

    FChosenModel = new QStringListModel(this);
    FUnselectedModel = new QStringListModel(this);
    FPayoutModel = new QStringListModel(this);
    lbChosen = MakeList(u"lbChosen"_s, FChosenModel, true);
    lbUnselected = MakeList(u"lbUnselected"_s, FUnselectedModel, false);
    lbPayouts = MakeList(u"lbPayouts"_s, FPayoutModel, true);
    btnMoveLeft = MakeButton(u"btnMoveLeft"_s, u"Move Selected Items Left"_s, Qt::LeftArrow);
    btnMoveRight = MakeButton(u"btnMoveRight"_s, u"Move Selected Items Right"_s, Qt::RightArrow);
    btnClear = MakeButton(u"btnClear"_s, u"Clear all Selected Items"_s, Qt::NoArrow, u"<<"_s);
    btnChosenUp = MakeButton(u"btnChosenUp"_s, u"Move Up"_s, Qt::UpArrow);
    btnChosenDown = MakeButton(u"btnChosenDown"_s, u"Move Down"_s, Qt::DownArrow);
    btnPayoutUp = MakeButton(u"btnPayoutUp"_s, u"Move Up"_s, Qt::UpArrow);
    btnPayoutDown = MakeButton(u"btnPayoutDown"_s, u"Move Down"_s, Qt::DownArrow);

    auto* lctrlData = CreateDataLayout(this);
    auto* lists = new QWidget;
    lists->setObjectName(u"pnlPriorityLists"_s);
    auto* row = new QHBoxLayout(lists);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Captioned(u"Distribution Priority Items and Order"_s, lbChosen, {btnChosenUp, btnChosenDown}), 1);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QToolButton* b : {btnMoveLeft, btnMoveRight, btnClear})
        moves->addWidget(b);
    moves->addStretch();
    row->addLayout(moves);
    row->addWidget(Captioned(u"Unselected Distribution Priority Items"_s, lbUnselected, {}), 1);
    lctrlData->Add(lists);
    lctrlData->Add(Captioned(u"Payout Method Distribution Priority"_s, lbPayouts, {btnPayoutUp, btnPayoutDown}));

    connect(btnMoveLeft, &QToolButton::clicked, this, [this] { MoveLeft(); });
    connect(btnMoveRight, &QToolButton::clicked, this, [this] { MoveRight(); });
    connect(btnClear, &QToolButton::clicked, this, [this] { ClearChosen(); });
    connect(btnChosenUp, &QToolButton::clicked, this, [this] { MoveChosen(-1); });
    connect(btnChosenDown, &QToolButton::clicked, this, [this] { MoveChosen(+1); });
    connect(btnPayoutUp, &QToolButton::clicked, this, [this] { MovePayouts(-1); });
    connect(btnPayoutDown, &QToolButton::clicked, this, [this] { MovePayouts(+1); });
    connect(lbChosen, &QListView::doubleClicked, this, [this] { MoveLeft(); });
    connect(lbUnselected, &QListView::doubleClicked, this, [this] { MoveRight(); });
    for (QListView* list : {lbChosen, lbUnselected, lbPayouts})
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateControls(); });
    lbChosen->installEventFilter(this);
    // Drops are decided here, not by the lists' models.
    for (QListView* list : {lbChosen, lbUnselected, lbPayouts})
    {
        list->setDragEnabled(true);
        list->setAcceptDrops(true);
        list->setDropIndicatorShown(true);
        list->setDragDropMode(QAbstractItemView::DragDrop);
        list->setDefaultDropAction(Qt::MoveAction);
        list->viewport()->installEventFilter(this);
    }
    UpdateControls();
}

void TfrmSetupRetireDistPriority::LoadSettings()
{
    QScopedValueRollback loading(FLoading, FLoading + 1);
    TfrmSetupBase::LoadSettings();
    if (FConfig)
        FEditor.Load(FConfig->ActDist());
    ShowLists(FEditor.Chosen().empty() ? -1 : 0, FEditor.Unselected().empty() ? -1 : 0);
    ShowPayouts({0});
}

void TfrmSetupRetireDistPriority::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    if (!FConfig)
        return;
    FEditor.Save(FConfig->ActDist());
    // The tax-wise settings have no editor here; they go back as they were,
    // the allowed kinds of the bracket-blind method in its priority order.
    OrderAllowedByPriority(FConfig->ActDist().TaxWise(), twdpmIgnoreBrackets);
    if (FEditor.Changed())
        DoSetupDataChanged(scdRetireActDistPriority);
}

bool TfrmSetupRetireDistPriority::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::Drop)
        for (TDistPriorityList target : {dplChosen, dplUnselected, dplPayouts})
        {
            QListView* list = ListOf(target);
            if (aWatched != list->viewport())
                continue;
            auto* drop = static_cast<QDropEvent*>(aEvent);
            for (TDistPriorityList source : {dplChosen, dplUnselected, dplPayouts})
                if (drop->source() == ListOf(source))
                    DropItem(source, target, list->indexAt(drop->position().toPoint()).row());
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            return true;
        }
    if (aWatched == lbChosen && aEvent->type() == QEvent::KeyPress)
    {
        const auto* key = static_cast<QKeyEvent*>(aEvent);
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down))
        {
            MoveChosen(key->key() == Qt::Key_Up ? -1 : +1);
            return true;
        }
    }
    return TfrmSetupBase::eventFilter(aWatched, aEvent);
}

void TfrmSetupRetireDistPriority::DropItem(TDistPriorityList aFrom, TDistPriorityList aTo, int aDropRow)
{
    if (aFrom == dplUnselected && aTo == dplChosen)
    {
        const auto moved = FEditor.MoveToChosen(CurrentRow(lbUnselected), aDropRow);
        if (moved.Moved)
            ShowLists(moved.TargetIndex, moved.SourceIndex);
    }
    else if (aFrom == dplChosen && aTo == dplUnselected)
        MoveLeft();
    else if (aFrom == aTo && aFrom != dplUnselected)
    {
        const int from = CurrentRow(ListOf(aFrom));
        if (!FEditor.MoveWithin(aFrom, from, aDropRow))
            return;
        if (aFrom == dplPayouts)
            ShowPayouts({aDropRow});
        else
            ShowLists(aDropRow, CurrentRow(lbUnselected));
    }
}

QListView* TfrmSetupRetireDistPriority::ListOf(TDistPriorityList aList) const
{
    return aList == dplChosen ? lbChosen : aList == dplUnselected ? lbUnselected : lbPayouts;
}

void TfrmSetupRetireDistPriority::ShowLists(int aChosenCurrent, int aUnselectedCurrent)
{
    FChosenModel->setStringList(FEditor.Captions(dplChosen));
    FUnselectedModel->setStringList(FEditor.Captions(dplUnselected));
    Select(lbChosen, aChosenCurrent >= 0 ? std::vector<int>{aChosenCurrent} : std::vector<int>{}, aChosenCurrent);
    Select(lbUnselected, aUnselectedCurrent >= 0 ? std::vector<int>{aUnselectedCurrent} : std::vector<int>{},
           aUnselectedCurrent);
    UpdateControls();
}

void TfrmSetupRetireDistPriority::ShowPayouts(const std::vector<int>& aSelected)
{
    FPayoutModel->setStringList(FEditor.Captions(dplPayouts));
    Select(lbPayouts, aSelected, aSelected.empty() ? -1 : aSelected.front());
    UpdateControls();
}

void TfrmSetupRetireDistPriority::MoveLeft()
{
    const auto moved = FEditor.MoveToUnselected(CurrentRow(lbChosen));
    if (moved.Moved)
        ShowLists(moved.SourceIndex, moved.TargetIndex);
}

void TfrmSetupRetireDistPriority::MoveRight()
{
    const auto moved = FEditor.MoveToChosen(CurrentRow(lbUnselected));
    if (moved.Moved)
        ShowLists(moved.TargetIndex, moved.SourceIndex);
}

void TfrmSetupRetireDistPriority::ClearChosen()
{
    if (FEditor.ClearChosen())
        ShowLists(-1, 0);
}

void TfrmSetupRetireDistPriority::MoveChosen(int aDelta)
{
    const std::vector<int> selected = SelectedRows(lbChosen);
    const std::vector<int> moved = FEditor.MoveSelected(dplChosen, selected, aDelta);
    if (moved == selected)
        return;
    FChosenModel->setStringList(FEditor.Captions(dplChosen));
    Select(lbChosen, moved, std::clamp(CurrentRow(lbChosen) + aDelta, 0, FChosenModel->rowCount() - 1));
    UpdateControls();
}

void TfrmSetupRetireDistPriority::MovePayouts(int aDelta)
{
    const std::vector<int> selected = SelectedRows(lbPayouts);
    const std::vector<int> moved = FEditor.MoveSelected(dplPayouts, selected, aDelta);
    if (moved != selected)
        ShowPayouts(moved);
}

void TfrmSetupRetireDistPriority::UpdateControls()
{
    const int chosen = CurrentRow(lbChosen);
    const int payout = CurrentRow(lbPayouts);
    btnMoveLeft->setEnabled(chosen >= 0);
    btnMoveRight->setEnabled(CurrentRow(lbUnselected) >= 0);
    btnClear->setEnabled(!FEditor.Chosen().empty());
    btnChosenUp->setEnabled(chosen > 0);
    btnChosenDown->setEnabled(chosen >= 0 && chosen < static_cast<int>(FEditor.Chosen().size()) - 1);
    const bool payouts = FEditor.PayoutsEnabled();
    lbPayouts->setEnabled(payouts);
    btnPayoutUp->setEnabled(payouts && payout > 0);
    btnPayoutDown->setEnabled(payouts && payout >= 0 && payout < static_cast<int>(FEditor.Payouts().size()) - 1);
}

int TfrmSetupRetireDistPriority::CurrentRow(const QListView* aList)
{
    const QModelIndex current = aList->currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::vector<int> TfrmSetupRetireDistPriority::SelectedRows(const QListView* aList)
{
    std::vector<int> rows;
    for (const QModelIndex& index : aList->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfrmSetupRetireDistPriority::Select(QListView* aList, const std::vector<int>& aRows, int aCurrent)
{
    QItemSelectionModel* selection = aList->selectionModel();
    QAbstractItemModel* model = aList->model();
    selection->clear();
    if (aCurrent >= 0 && aCurrent < model->rowCount())
        selection->setCurrentIndex(model->index(aCurrent, 0), QItemSelectionModel::NoUpdate);
    for (int row : aRows)
        if (row >= 0 && row < model->rowCount())
            selection->select(model->index(row, 0), QItemSelectionModel::Select);
}

void RegisterSetupRetireDistPriority()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupRetireDistPriority>());
}
