/*
 * Shows a small non-modal window with three ways of setting an account's final average salary and
 * writes the chosen one back. The constructor fills the controls from the account, and RadioClick
 * keeps just the chosen row enabled. OKClick applies the choice and stores whether anything
 * changed, CancelClick stores false, and both then close. Every way out ends in closeEvent, which
 * reports the stored flag through Closed, so the flag has to be set before close is called.
 */
#include "gap/ui/pages/DBFASMethod.h"

#include "core/ui/EditHelpers.h"
#include "gap/DBCalcOverviewClass.h"
#include "gap/GapReportAccountLines.h"
#include "platform/ui/Editors.h"
#include "plans/accounts/DBAccount.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TfrmDBFASMethod::TfrmDBFASMethod(QWidget* aOwner, TDBAccount* aDBAccount)
    : TPELXBaseForm(aOwner, u"frmDBFASMethod"_s), FDBAct(aDBAccount)
{
    // The account pointer is kept and dereferenced from here on, so it must not be null and must
    // outlive the window.
    setWindowFlags(Qt::Tool);
    // Closing frees the window, so it has to be created with new, and its pointer is of no use to
    // the opener afterwards.
    setAttribute(Qt::WA_DeleteOnClose, true);
    const QString caption = DBFASMethodCaption(*FDBAct);
    setWindowTitle(caption);

    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(caption, this);
    auto* grid = new QGridLayout(group);
    lblDescription = new QLabel(DBFASMethodDescription(*FDBAct), group);
    lblDescription->setWordWrap(true);
    grid->addWidget(lblDescription, 0, 0, 1, 2);
    lrbSimpleFAS = new QRadioButton(u"&Rounding Calculation Method"_s, group);
    lrbExactFAS = new QRadioButton(u"&Exact Calculation Method"_s, group);
    lrbManualFAS = new QRadioButton(u"&Manual Method"_s, group);
    lliSimpleFAS = new QLabel(GapMoneyText(FDBAct->FASSimple()), group);
    lliExactFAS = new QLabel(GapMoneyText(FDBAct->FASExact()), group);
    curManual = new TCurrencyEdit(group);
    curManual->setObjectName(u"curManual"_s);
    curManual->Properties().SetDisplayFormat(u"$,0"_s);
    curManual->Properties().SetDecimalPlaces(0);
    curManual->Properties().SetMinValue(0);
    curManual->Properties().SetMaxValue(9999999);
    curManual->SetValue(FDBAct->FASManual().ToDouble());
    for (QLabel* value : {lliSimpleFAS, lliExactFAS})
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lrbSimpleFAS, 1, 0);
    grid->addWidget(lliSimpleFAS, 1, 1);
    grid->addWidget(lrbExactFAS, 2, 0);
    grid->addWidget(lliExactFAS, 2, 1);
    grid->addWidget(lrbManualFAS, 3, 0);
    grid->addWidget(curManual, 3, 1);
    // The values stand a little off the right edge.
    grid->setContentsMargins(9, 9, 30, 9);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(u"&OK"_s, this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(u"&Cancel"_s, this);
    QPixmap glyph;
    LoadGlyphFromResource(glyph, u"CHECK_24"_s);
    if (!glyph.isNull())
        btnOK->setIcon(glyph);
    LoadGlyphFromResource(glyph, u"CANCEL_24"_s);
    if (!glyph.isNull())
        btnCancel->setIcon(glyph);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // A method other than simple or manual selects the exact item, the same fallback ChosenMethod
    // uses.
    switch (FDBAct->FASMethod())
    {
    case fasmSimple: lrbSimpleFAS->setChecked(true); break;
    case fasmManual: lrbManualFAS->setChecked(true); break;
    default: lrbExactFAS->setChecked(true); break;
    }
    // The items were checked before their signals are connected, so the first enabling of the rows
    // needs this direct call.
    RadioClick();
    // A change fires toggled for the item left and for the item entered. RadioClick just reads the
    // current state, so running twice gives the same result.
    for (QRadioButton* r : {lrbSimpleFAS, lrbExactFAS, lrbManualFAS})
        connect(r, &QRadioButton::toggled, this, [this] { RadioClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    adjustSize();
}

TDBFASMethod TfrmDBFASMethod::ChosenMethod() const
{
    if (lrbSimpleFAS->isChecked())
        return fasmSimple;
    if (lrbManualFAS->isChecked())
        return fasmManual;
    return fasmExact;
}

void TfrmDBFASMethod::RadioClick()
{
    lliExactFAS->setEnabled(lrbExactFAS->isChecked());
    lliSimpleFAS->setEnabled(lrbSimpleFAS->isChecked());
    curManual->setEnabled(lrbManualFAS->isChecked());
}

void TfrmDBFASMethod::OKClick()
{
    // The typed amount is passed along whichever method is chosen. The result must be stored
    // before close, because closeEvent sends it on.
    FDataChanged = DBApplyFASMethod(*FDBAct, ChosenMethod(), curManual->Value());
    SetModalResult(1);
    close();
}

void TfrmDBFASMethod::CancelClick()
{
    FDataChanged = false;
    SetModalResult(2);
    close();
}

bool TfrmDBFASMethod::FormKeyDown(int aKey, Qt::KeyboardModifiers aShift)
{
    // The keypad flag is masked out, but Escape with Shift, Ctrl or Alt goes to the base class.
    if (aKey == Qt::Key_Escape && (aShift & ~Qt::KeypadModifier) == Qt::NoModifier && isVisible())
    {
        close();
        return true;
    }
    return TPELXBaseForm::FormKeyDown(aKey, aShift);
}

bool TfrmDBFASMethod::event(QEvent* aEvent)
{
    // A click outside closes the window like Cancel; once OK or Cancel set
    // the result the window is closing already.
    if (aEvent->type() == QEvent::WindowDeactivate && isVisible() && ModalResult() == 0)
        QTimer::singleShot(0, this, [this] {
            // The test waits for the next pass of the event loop, when the new active window is
            // known, and is repeated because the window may have closed or become active again.
            // The timer is bound to this window and is dropped if the window is freed first.
            if (isVisible() && !isActiveWindow() && ModalResult() == 0)
                close();
        });
    return TPELXBaseForm::event(aEvent);
}

void TfrmDBFASMethod::closeEvent(QCloseEvent* aEvent)
{
    // A repeated close event must not report to the opener twice.
    if (!FClosedSent)
    {
        FClosedSent = true;
        emit Closed(FDataChanged);
    }
    TPELXBaseForm::closeEvent(aEvent);
}
