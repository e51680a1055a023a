/*
 * Builds the amount pop-ups from the row table of their list, one currency editor per row, with a
 * total underneath. FLoading counts nested stretches of program-made changes; while it is above
 * zero, AmountChanged ignores what the editors signal. An agent's edit goes through AmountChanged,
 * which caps it, marks the dialog changed and refreshes the total. Showing the dialog clears the
 * mark, and closing it calls OnSaveData if the mark was set again, so the owner fills the editors
 * with SetAmounts and reads them back with Amounts inside that callback.
 */
#include "paycalc/ui/Pay1040Dialogs.h"

#include "core/types/SysUtils.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Bold and italic exclude each other here: asking for italic switches bold off, which is how
// "Calculated" stands apart from the bold captions.
QLabel* BoldLabel(const QString& aText, QWidget* aParent, bool aItalic = false)
{
    auto* l = new QLabel(aText, aParent);
    QFont f = l->font();
    f.setBold(!aItalic);
    f.setItalic(aItalic);
    l->setFont(f);
    return l;
}

}   // namespace

bool CapFed1040Editor(TCurrencyEdit* aEditor, int& aLoading)
{
    if (!Fed1040AmountCapped(aEditor->Value()))
        return false;
    // A counter and not a flag, so a caller that is itself loading is still loading after the
    // decrement.
    ++aLoading;
    aEditor->SetValue(Fed1040MaxAmount);
    --aLoading;
    return true;
}

TfrmPayFedAmounts::TfrmPayFedAmounts(QWidget* aOwner, TFed1040AmountList aList, const QString& aName,
                                     const QString& aCaption)
    : TPELXBaseForm(aOwner, aName), FList(aList)
{
    // A tool window of its own above the input frame, not a child widget.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsToolWindow);
    setWindowTitle(aCaption);
    // Held up until the form is complete, because a change signalled earlier would reach
    // UpdateTotal before lblTotal exists.
    ++FLoading;
    FLayout = CreateDataLayout(this);
    const int captionWidth = aList == falScheduleA ? 150 : 200;
    const QList<TFed1040AmountRow>& rows = Fed1040AmountRows(aList);
    for (int i = 0; i < rows.size(); ++i)
    {
        TCurrencyEdit* ed = AddCurrencyEdit(FLayout, rows[i].Name, rows[i].Caption);
        ed->setMinimumWidth(90);
        if (TLayoutItem* item = LayoutItemOf(ed))
        {
            item->CaptionLabel()->setFixedWidth(captionWidth);
            item->CaptionLabel()->setWordWrap(true);
        }
        // Editors are appended in row order, so index i here is row i of Fed1040AmountRows.
        // Amount, SetAmount and Amounts depend on that match.
        FEditors << ed;
        connect(ed, &TCustomEdit::EditValueChanged, this, [this, ed] { AmountChanged(ed); });
        // These two rows hold labels only and stay out of FEditors, so the editor after them is
        // still row 1.
        if (aList == falScheduleA && i == 0)
        {
            // State and local income taxes come from the paychecks' state
            // withholding; the dialog only says so.
            auto* state = new QWidget(FLayout);
            auto* sl = new QHBoxLayout(state);
            sl->setContentsMargins(0, 0, 0, 0);
            auto* cap = new QLabel(u"State and Local Income Taxes"_s, state);
            cap->setFixedWidth(captionWidth);
            sl->addWidget(cap);
            sl->addWidget(BoldLabel(u"Calculated"_s, state, true));
            sl->addStretch(1);
            FLayout->Add(state);
            auto* note = new QWidget(FLayout);
            auto* nl = new QHBoxLayout(note);
            nl->setContentsMargins(0, 0, 0, 0);
            nl->addWidget(BoldLabel(u"Note:"_s, note));
            nl->addWidget(new QLabel(u"'State and Local Income Taxes' values will be calculated."_s, note));
            nl->addStretch(1);
            FLayout->Add(note);
        }
    }
    auto* totalRow = new QWidget(FLayout);
    auto* tl = new QHBoxLayout(totalRow);
    tl->setContentsMargins(0, 0, 0, 0);
    auto* totalCaption = BoldLabel(u"Total"_s, totalRow);
    totalCaption->setFixedWidth(captionWidth);
    tl->addWidget(totalCaption);
    lblTotal = BoldLabel(QString(), totalRow);
    lblTotal->setObjectName(u"lblTotal"_s);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tl->addWidget(lblTotal, 1);
    FLayout->Add(totalRow);

    btnOK = new QPushButton(u"&OK"_s, this);
    btnOK->setObjectName(u"btnOK"_s);
    LoadGlyphFromResource(btnOK, u"CHECK_24"_s);
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(btnOK);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->addLayout(footer);
    connect(btnOK, &QPushButton::clicked, this, [this] { PostClose(); });
    // The window takes the layout's size hint and cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    --FLoading;
    UpdateTotal();
}

QList<Currency> TfrmPayFedAmounts::Amounts() const
{
    QList<Currency> out;
    for (int i = 0; i < FEditors.size(); ++i)
        out << Amount(i);
    return out;
}

// The shorter of the two lists decides: three amounts given to five editors change the first three
// and leave the other two as they were. The change handlers are held off meanwhile, so the total
// is refreshed once at the end.
void TfrmPayFedAmounts::SetAmounts(const QList<Currency>& aAmounts)
{
    ++FLoading;
    for (int i = 0; i < FEditors.size() && i < aAmounts.size(); ++i)
        SetAmount(i, aAmounts[i]);
    --FLoading;
    UpdateTotal();
}

// A row outside the list gives a zero amount instead of failing.
Currency TfrmPayFedAmounts::Amount(int aRow) const
{
    return aRow >= 0 && aRow < FEditors.size() ? Fed1040Money(FEditors[aRow]->Value()) : Currency();
}

// Leaves the total label alone and does not mark the dialog changed. SetAmounts and showEvent
// bring the total up to date.
void TfrmPayFedAmounts::SetAmount(int aRow, Currency aValue)
{
    if (aRow < 0 || aRow >= FEditors.size())
        return;
    ++FLoading;
    FEditors[aRow]->SetValue(aValue.ToDouble());
    --FLoading;
}

void TfrmPayFedAmounts::SetDollarRepository(TEditRepositoryItem* aStyle)
{
    for (TCurrencyEdit* ed : FEditors)
        ed->SetRepositoryItem(aStyle);
}

void TfrmPayFedAmounts::Prepare()
{
    if (FEditors.isEmpty())
        return;
    FEditors.first()->setFocus(Qt::OtherFocusReason);
}

Currency TfrmPayFedAmounts::Total() const
{
    return Fed1040AmountsTotal(Amounts());
}

void TfrmPayFedAmounts::AmountChanged(TCurrencyEdit* aEditor)
{
    if (FLoading > 0)
        return;
    // Capping comes before the total is taken, so the label adds up the amount the editor ends up
    // holding.
    CapFed1040Editor(aEditor, FLoading);
    FDataChanged = true;
    UpdateTotal();
}

void TfrmPayFedAmounts::UpdateTotal()
{
    lblTotal->setText(Fed1040MoneyText(Total()));
}

// The close waits for the event loop, so the click, key press or deactivation that asked for it is
// finished before the window goes.
void TfrmPayFedAmounts::PostClose()
{
    QTimer::singleShot(0, this, [this] { close(); });
}

void TfrmPayFedAmounts::showEvent(QShowEvent* aEvent)
{
    TPELXBaseForm::showEvent(aEvent);
    UpdateTotal();
    // Each showing starts unchanged, so opening the dialog and closing it untouched saves nothing.
    FDataChanged = false;
}

void TfrmPayFedAmounts::closeEvent(QCloseEvent* aEvent)
{
    // An entry still being typed counts as left.
    for (TCurrencyEdit* ed : FEditors)
        if (ed->ModifiedAfterEnter())
            ed->ValidateEdit();
    TPELXBaseForm::closeEvent(aEvent);
    // Tested after the entries above are validated, since a change signalled there sets the flag
    // through AmountChanged.
    if (FDataChanged && OnSaveData)
        OnSaveData(this);
    // Two closes can be posted for one dismissal, for example by OK and then by the deactivation;
    // with the flag down, a second pass does not save again.
    FDataChanged = false;
}

// The visibility test keeps a deactivation that arrives once the dialog is hidden from posting
// another close.
bool TfrmPayFedAmounts::event(QEvent* aEvent)
{
    // Clicking elsewhere closes the drop-down (and saves).
    if (aEvent->type() == QEvent::WindowDeactivate && isVisible())
        PostClose();
    return TPELXBaseForm::event(aEvent);
}

// The base form sees the key first, but its answer counts only when this is not a plain Escape.
// Escape with Shift, Ctrl or Alt does not close the dialog here. The entries are reset before the
// close is posted because closeEvent would otherwise validate and keep them.
bool TfrmPayFedAmounts::FormKeyDown(int aKey, Qt::KeyboardModifiers aShift)
{
    const bool consumed = TPELXBaseForm::FormKeyDown(aKey, aShift);
    if (aKey == Qt::Key_Escape && (aShift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0)
    {
        // Escape drops an entry still being typed; what was left before
        // is saved on closing.
        for (TCurrencyEdit* ed : FEditors)
            if (ed->ModifiedAfterEnter())
                ed->Reset();
        PostClose();
        return true;
    }
    return consumed;
}

TfrmPayFedAddIncome::TfrmPayFedAddIncome(QWidget* aOwner)
    : TfrmPayFedAmounts(aOwner, falAddIncome, u"frmPayFedAddIncome"_s, u"Additional Income Values"_s)
{
}

TfrmPayFedAdjIncome::TfrmPayFedAdjIncome(QWidget* aOwner)
    : TfrmPayFedAmounts(aOwner, falAdjIncome, u"frmPayFedAdjIncome"_s, u"Adjustments to Income"_s)
{
}

// The list passed here also selects the narrower captions, 150 instead of 200, and the extra label
// rows in the base constructor.
TfrmPayFedSchA::TfrmPayFedSchA(QWidget* aOwner)
    : TfrmPayFedAmounts(aOwner, falScheduleA, u"frmPayFedSchA"_s, u"'Schedule A' Values"_s)
{
}
