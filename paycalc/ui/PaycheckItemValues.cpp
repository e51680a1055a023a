/*
 * Keeps a popup grid of named amounts in a row model of its own, so edits reach the opener's items
 * only when SaveItems writes them back. The opener sets the items and calls LoadItems or
 * LoadDefaultItems, which replace the rows and refresh the total. OK merely calls OnItemsChanged.
 * If marked rows are to be moved, GetItemsToMove has to run before SaveItems, because closing
 * hides the move column and a hidden column makes the marks count for nothing.
 */
#include "paycalc/ui/PaycheckItemValues.h"

#include "core/types/ColumnModel.h"
#include "core/types/SysUtils.h"
#include "paycheck/PaycheckPrompts.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ColName = 0;
constexpr int ColMove = 2;

TColumn<TDeductRow> ValueColumn()
{
    TColumn<TDeductRow> c;
    c.Caption = u"Value"_s;
    c.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.Text = [](const TDeductRow& r) { return FormatCurrencyText(r.Value.ToDouble(), 2); };
    c.EditValue = [](const TDeductRow& r) { return r.Value.ToDouble(); };
    c.SetValue = [](TDeductRow& r, const QVariant& aValue) {
        bool ok = true;
        // Null or blank input counts as 0. Text that is no number, or an amount outside the
        // limits, returns false before the row is touched, so the old amount stays.
        const double v = aValue.isNull() || aValue.toString().trimmed().isEmpty() ? 0 : aValue.toDouble(&ok);
        if (!ok || v < -9999.99 || v > 999999.99)
            return false;
        r.Value = Currency(v);
        return true;
    };
    return c;
}

}   // namespace

TfrmPaycheckValues::TfrmPaycheckValues(QWidget* AOwner) : TPELXBaseForm(AOwner, u"frmPaycheckValues"_s)
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsSizeToolWin);
    resize(306, 274);
    auto* layout = new QVBoxLayout(this);
    // The names change only while list editing is on.
    TColumn<TDeductRow> name = TextColumn<TDeductRow>(u"Item"_s, &TDeductRow::Name);
    // The lambda reads the check box at each edit, which is why it can name chkEditList although
    // that is created further down.
    name.SetValue = [this](TDeductRow& r, const QVariant& aValue) {
        if (!chkEditList->isChecked())
            return false;
        r.Name = aValue.toString();
        return true;
    };
    FModel = new TColumnModel<TDeductRow>({name, ValueColumn(),
                                           CheckColumn<TDeductRow>(u"Move to Sec 125"_s, &TDeductRow::MoveTo125)},
                                          this);
    // Typed amounts refresh the total through here; the methods that load, append or remove rows
    // call ShowTotal themselves.
    FModel->OnEdited = [this](int, int) { ShowTotal(); };
    tblvwValues = new QTableView;
    tblvwValues->setObjectName(u"tblvwValues"_s);
    tblvwValues->setModel(FModel);
    tblvwValues->verticalHeader()->hide();
    tblvwValues->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tblvwValues->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    tblvwValues->setTabKeyNavigation(true);
    layout->addWidget(tblvwValues, 1);
    lblTotal = new QLabel;
    lblTotal->setObjectName(u"lblTotal"_s);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(lblTotal);

    auto* footer = new QHBoxLayout;
    chkEditList = new QCheckBox(u"&Allow List Editing"_s);
    chkEditList->setObjectName(u"chkEditList"_s);
    footer->addWidget(chkEditList);
    footer->addStretch(1);
    CreateOKCancelButtons(this, btnOK, btnCancel);
    footer->addWidget(btnOK);
    footer->addWidget(btnCancel);
    layout->addLayout(footer);
    connect(chkEditList, &QCheckBox::clicked, this, [this] {
        ApplyEditOptions();
        tblvwValues->setFocus();
    });
    // The opener moves marked rows, saves and closes.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (OnItemsChanged)
            OnItemsChanged(this);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { HideWindow(); });
    // Matches FShowMoveColumn, which starts as false.
    tblvwValues->setColumnHidden(ColMove, true);
    ApplyEditOptions();
}

TfrmPaycheckValues::~TfrmPaycheckValues() = default;

// The triggers are the same in both states. The difference lies in name.SetValue, AppendRow and
// DeleteRow, which each read the check box.
void TfrmPaycheckValues::ApplyEditOptions()
{
    // Without list editing only the amounts change and the rows stay: the
    // names refuse edits and no row is added or deleted.
    tblvwValues->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

// The flag does more than mirror the column: HasItemsToMove and GetItemsToMove do nothing useful
// while it is false.
void TfrmPaycheckValues::SetShowMoveTo125Column(bool aValue)
{
    FShowMoveColumn = aValue;
    tblvwValues->setColumnHidden(ColMove, !aValue);
}

// Without items the grid is emptied, so rows from an earlier use don't linger.
void TfrmPaycheckValues::LoadItems()
{
    FModel->Reset(FItems ? DeductRows(*FItems, {}) : std::vector<TDeductRow>{});
    ShowTotal();
}

void TfrmPaycheckValues::LoadDefaultItems(const QStringList& aNames)
{
    FModel->Reset(DeductRows(TPaycheckDeductItems(), aNames));
    ShowTotal();
}

// Without items nothing is written, but the window still closes.
void TfrmPaycheckValues::SaveItems()
{
    if (FItems)
        SaveDeductRows(FModel->Rows(), *FItems);
    HideWindow();
}

bool TfrmPaycheckValues::HasItemsToMove() const
{
    if (!FShowMoveColumn)
        return false;
    const auto& rows = FModel->Rows();
    return std::any_of(rows.begin(), rows.end(), [](const TDeductRow& r) { return r.MoveTo125; });
}

void TfrmPaycheckValues::GetItemsToMove(TPaycheckDeductItems& aItems)
{
    if (!FShowMoveColumn)
        return;
    // Works on a copy of the rows, because TakeRowsToMove changes what it is given; the reset then
    // puts the changed rows into the grid. FItems stays as it was until SaveItems.
    std::vector<TDeductRow> rows = FModel->Rows();
    TakeRowsToMove(rows, aItems);
    FModel->Reset(rows);
    ShowTotal();
}

// The move column goes too, so each opening that needs it has to ask for it again. The rows stay
// in the model.
void TfrmPaycheckValues::HideWindow()
{
    hide();
    SetShowMoveTo125Column(false);
}

void TfrmPaycheckValues::AppendRow()
{
    if (!chkEditList->isChecked())
        return;
    // The name is worked out from the rows already present, before the new one joins them.
    FModel->Append({NewDeductItemName(FModel->Rows()), Currency(), false});
    tblvwValues->setCurrentIndex(FModel->index(FModel->rowCount() - 1, ColName));
    ShowTotal();
}

void TfrmPaycheckValues::DeleteRow(int aRow)
{
    if (!chkEditList->isChecked())
        return;
    FModel->Remove(aRow);
    ShowTotal();
}

// Adds up in Currency and converts to double once, for the text: 100.10 and 50.25 give 150.35.
QString TfrmPaycheckValues::TotalText() const
{
    Currency total;
    for (const TDeductRow& r : FModel->Rows())
        total += r.Value;
    return FormatCurrencyText(total.ToDouble(), 2);
}

void TfrmPaycheckValues::ShowTotal()
{
    lblTotal->setText(TotalText());
}

void TfrmPaycheckValues::changeEvent(QEvent* aEvent)
{
    TPELXBaseForm::changeEvent(aEvent);
    // Clicking elsewhere discards the changes.
    if (aEvent->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        HideWindow();
}

void TfrmPaycheckValues::keyPressEvent(QKeyEvent* aEvent)
{
    // Keys come here when the focused child has not used them. Delete needs Ctrl; a plain Delete
    // goes on to the base class.
    if (aEvent->key() == Qt::Key_Insert)
        AppendRow();
    else if (aEvent->key() == Qt::Key_Delete && (aEvent->modifiers() & Qt::ControlModifier))
        DeleteRow(tblvwValues->currentIndex().row());
    else
        TPELXBaseForm::keyPressEvent(aEvent);
}
