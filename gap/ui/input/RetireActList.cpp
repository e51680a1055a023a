/*
 * Fills a name list from the rows that ActListRows makes of the accounts and turns clicks, edits
 * and focus moves into calls of the host's handlers. The grid's current row is the one record of
 * which account is focused, and the other methods go through its ID. The handlers are set after
 * construction, so each is tested when it is needed, and name editing is switched on in
 * LoadAccounts. A load silences the selection model while rows and focus change, then reports once
 * through FocusChanged. Footer rows and list settings are handled apart from the account rows.
 */
#include "gap/ui/input/RetireActList.h"

#include "core/IUi.h"
#include "core/types/ColumnModel.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/SavingsAct.h"
#include "gap/AccountEditors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Column positions in FRows; they must keep the order in which the constructor passes the columns
// to the model.
enum
{
    lacID = 0,
    lacName = 1
};

}   // namespace

TframeRetireActList::TframeRetireActList(QWidget* aOwner, TEditorActs& aActs) : QWidget(aOwner), FActs(aActs)
{
    setObjectName(u"frameRetireActList"_s);
    btnAdd = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), u"Add"_s, this);
    btnAdd->setObjectName(u"btnAdd"_s);
    btnDelete = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), u"Delete"_s, this);
    btnDelete->setObjectName(u"btnDelete"_s);
    btnConfig = new QToolButton(this);
    btnConfig->setObjectName(u"btnConfig"_s);
    btnConfig->setAutoRaise(true);
    btnConfig->setFocusPolicy(Qt::NoFocus);
    btnConfig->setPopupMode(QToolButton::InstantPopup);
    btnConfig->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The kinds' lists offer no settings of their own: no menu to show.
    btnConfig->setVisible(false);

    TColumn<TActListRow> id = NumberColumn<TActListRow>(u"ID"_s, &TActListRow::ActID);
    TColumn<TActListRow> name = TextColumn<TActListRow>(u"Name"_s, &TActListRow::Name);
    // Runs when a name cell is edited. Returning false leaves the row's text as it was, and the
    // text changes only after the host's handler has accepted the name.
    name.SetValue = [this](TActListRow& aRow, const QVariant& aValue) {
        // An edit is taken for the focused account only; one that arrives for another row is
        // dropped without a message.
        if (aRow.ActID != FocusedActID())
            return false;
        QString text = aValue.toString();
        QString msg;
        if (!CheckActListRename(FActs, aRow.ActID, text, msg))
        {
            Ui().ShowError(u"Rename Account"_s, msg);
            return false;
        }
        // An unchanged name counts as no edit, so the host is not asked to store it again.
        if (text == aRow.Name)
            return false;
        if (!OnRenameAccount || !OnRenameAccount(aRow.ActID, text))
            return false;
        aRow.Name = text;
        return true;
    };
    FRows = new TColumnModel<TActListRow>({id, name}, this);
    grdActs = new QTableView(this);
    grdActs->setObjectName(u"grdActs"_s);
    grdActs->setModel(FRows);
    grdActs->horizontalHeader()->setVisible(false);
    grdActs->verticalHeader()->setVisible(false);
    // Columns exist in the view only once the model is set, so this must stay after setModel.
    grdActs->setColumnHidden(lacID, true);
    grdActs->horizontalHeader()->setStretchLastSection(true);
    grdActs->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdActs->setSelectionMode(QAbstractItemView::SingleSelection);
    // OnRenameAccount cannot be set yet at this point; LoadAccounts chooses the real triggers.
    grdActs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdActs->setShowGrid(false);
    grdActs->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);

    lblNoData =
        new QLabel(u"There are no accounts.\n\nTo add an account,\nclick the \"Add\" button."_s, grdActs->viewport());
    lblNoData->setObjectName(u"lblNoData"_s);
    lblNoData->setAlignment(Qt::AlignCenter);
    lblNoData->setEnabled(false);
    // The layout belongs to the viewport, so the hint stays centred over the empty grid when the
    // frame is resized.
    auto* noData = new QVBoxLayout(grdActs->viewport());
    noData->addWidget(lblNoData);

    lgFooter = new QWidget(this);
    lgFooter->setObjectName(u"lgFooter"_s);
    FFooterRows = new QVBoxLayout(lgFooter);
    FFooterRows->setContentsMargins(4, 2, 4, 2);
    FFooterRows->setSpacing(1);
    lgFooter->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    buttons->addWidget(btnConfig);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(grdActs, 1);
    layout->addWidget(lgFooter);

    connect(btnAdd, &QPushButton::clicked, this, [this] {
        if (OnAddAccount)
            OnAddAccount();
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteFocused(); });
    grdActs->installEventFilter(this);
    // setModel gives the view a new selection model, so this connection must come after it and
    // would be lost if the model were set again.
    connect(grdActs->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { FocusChanged(); });
    UpdateButtons();
}

TframeRetireActList::~TframeRetireActList() = default;

int TframeRetireActList::RowOfActID(int aActID) const
{
    return FRows->FindRow([aActID](const TActListRow& aRow) { return aRow.ActID == aActID; });
}

// Remembers the focus, replaces the rows, then picks the account to focus from the wanted and the
// previous ID. FLoading starts as true, so OnFocusedAccountChanged cannot fire before the first
// load.
int TframeRetireActList::LoadAccounts(int aFocusedActID)
{
    FLoading = true;
    // Must be read before the reset, which drops the grid's current index.
    const int previous = HasActs() ? FocusedActID() : 0;
    {
        const QSignalBlocker block(grdActs->selectionModel());
        FRows->Reset(ActListRows(FActs));
    }
    FLoading = false;
    grdActs->setEditTriggers(OnRenameAccount ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                             : QAbstractItemView::NoEditTriggers);
    const int focus = ActListFocus(FRows->Rows(), aFocusedActID, previous);
    lblNoData->setVisible(!HasActs());
    if (focus != 0)
    {
        // SetFocusedActID would raise currentRowChanged here, and the host would be told twice
        // about one load.
        const QSignalBlocker block(grdActs->selectionModel());
        SetFocusedActID(focus);
    }
    // One notice for the load, whatever it focused.
    FocusChanged();
    return FocusedActID();
}

// Gives 0 when no row is current or the index lies past the last row, so 0 must not be used as a
// real account's ID.
int TframeRetireActList::FocusedActID() const
{
    const QModelIndex current = grdActs->currentIndex();
    return current.isValid() && current.row() < FRows->RowCount() ? FRows->At(current.row()).ActID : 0;
}

void TframeRetireActList::SetFocusedActID(int aActID)
{
    if (!HasActs())
        return;
    const int row = RowOfActID(aActID);
    if (row < 0)
    {
        // An ID that is not listed removes the focus altogether instead of leaving it on the old
        // account.
        grdActs->selectionModel()->clear();
        return;
    }
    // The current cell is put in the name column because the ID column is hidden.
    grdActs->selectionModel()->setCurrentIndex(FRows->index(row, lacName),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TframeRetireActList::HasActs() const
{
    return FRows->RowCount() > 0;
}

// Takes the first item of FActs, which need not be the top row of the grid.
void TframeRetireActList::FocusFirstAct()
{
    if (HasActs() && FActs.Count() > 0)
        SetFocusedActID(FActs.Items(0)->GetActID());
}

// Updates the row directly, without the name column's SetValue, so there is no check and no call
// back to the host.
void TframeRetireActList::RenameAccount(int aActID, const QString& aName)
{
    const int row = RowOfActID(aActID);
    if (row >= 0)
        FRows->UpdateRow(row, [&aName](TActListRow& aRow) { aRow.Name = aName; });
}

void TframeRetireActList::FocusChanged()
{
    UpdateButtons();
    if (!FLoading && OnFocusedAccountChanged)
        OnFocusedAccountChanged();
}

// Only listens: the event still goes on to the grid, which needs it for its own focus handling.
bool TframeRetireActList::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == grdActs && aEvent->type() == QEvent::FocusIn && OnActivate)
        OnActivate();
    return QWidget::eventFilter(aWatched, aEvent);
}

void TframeRetireActList::UpdateButtons()
{
    btnDelete->setEnabled(FocusedActID() != 0);
}

// The check comes before the question, so the agent is not asked to confirm a delete that would be
// refused. OnDeleteAccount carries no ID; the host reads it from FocusedActID, so the focus must
// not move before the call.
void TframeRetireActList::DeleteFocused()
{
    const int id = FocusedActID();
    QString msg;
    if (!CheckActListDelete(FActs, id, msg))
    {
        Ui().ShowError(u"Delete Account"_s, msg);
        return;
    }
    TUiQuestion question;
    question.Caption = u"Delete Account?"_s;
    question.Text = ActListDeleteQuestion(FRows->At(RowOfActID(id)).Name);
    question.Kind = mtConfirmation;
    question.Buttons = mbOKCancel;
    if (Ui().MessageDlg(question) == mrOk && OnDeleteAccount)
        OnDeleteAccount();
}

// Goes through the model's setData, so it meets the same checks as a name typed into the cell.
// False when no account is focused.
bool TframeRetireActList::RenameFocused(const QString& aName)
{
    const int row = RowOfActID(FocusedActID());
    return row >= 0 && FRows->setData(FRows->index(row, lacName), aName, Qt::EditRole);
}

// Reuses the row widgets while the number of lines stays the same. Going from 3 lines to 5 deletes
// 3 rows and builds 5; staying at 3 only rewrites the texts.
void TframeRetireActList::UpdateFooter()
{
    lgFooter->setVisible(FActs.GetHasFooter());
    if (!FActs.GetHasFooter())
        return;
    const std::vector<TActListFooterLine> lines = ActListFooterLines(FActs.GetFooterText());
    // The rows are made again when their number changes.
    if (FFooterRows->count() != static_cast<int>(lines.size()))
    {
        // takeAt hands over the layout item but not its widget, so both have to be deleted here.
        while (QLayoutItem* item = FFooterRows->takeAt(0))
        {
            delete item->widget();
            delete item;
        }
        for (size_t i = 0; i < lines.size(); ++i)
        {
            auto* row = new QWidget(lgFooter);
            row->setObjectName(u"lgFooterRow%1"_s.arg(i));
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            auto* caption = new QLabel(row);
            caption->setObjectName(u"lliFooterCaption"_s);
            auto* value = new QLabel(row);
            value->setObjectName(u"lliFooterValue"_s);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rowLayout->addWidget(caption, 1);
            rowLayout->addWidget(value);
            FFooterRows->addWidget(row);
        }
    }
    for (size_t i = 0; i < lines.size(); ++i)
    {
        QWidget* row = FFooterRows->itemAt(static_cast<int>(i))->widget();
        auto* caption = row->findChild<QLabel*>(u"lliFooterCaption"_s);
        auto* value = row->findChild<QLabel*>(u"lliFooterValue"_s);
        QFont font = caption->font();
        // Set for plain lines too, because a reused row may have shown a heading before.
        font.setBold(lines[i].Heading);
        caption->setFont(font);
        caption->setText(lines[i].Caption);
        caption->setContentsMargins(lines[i].Indent, 0, 0, 0);
        value->setText(lines[i].Value);
    }
}

namespace {

// Of the kinds' lists only the savings accounts keep settings.
TSavingsActs* SavingsListOf(TEditorActs& aActs)
{
    // Two casts: first to the editor list of the savings kind, then to the list it wraps. Other
    // kinds give null, and LoadConfig and SaveConfig then do nothing.
    auto* acts = dynamic_cast<TEditorActsOf<TSavingsAct>*>(&aActs);
    return acts ? dynamic_cast<TSavingsActs*>(&acts->List()) : nullptr;
}

}   // namespace

void TframeRetireActList::LoadConfig(const TMemIniFile& aIni)
{
    if (TSavingsActs* list = SavingsListOf(FActs))
        list->LoadListSettings(aIni.Text());
}

void TframeRetireActList::SaveConfig(TMemIniFile& aIni) const
{
    if (TSavingsActs* list = SavingsListOf(FActs))
    {
        // The list edits a copy of the whole settings text, which then replaces the text in aIni.
        QString text = aIni.Text();
        list->SaveListSettings(text);
        aIni.SetText(text);
    }
}
