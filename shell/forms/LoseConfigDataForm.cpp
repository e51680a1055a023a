/*
 * Asks whether the stored configuration should be thrown away and returns the answer; the reset
 * itself is left to the caller. QueryLoseConfigData tests the held keys and passes on to Execute,
 * which runs the dialog modally and returns FLoseConfigData. That flag starts false and is set
 * only by a click on btnLoseConfigData, which CheckAnswer keeps disabled until the answer reads
 * YES, so every other way out keeps the data.
 */
#include "shell/forms/LoseConfigDataForm.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLoseConfigData::TfrmLoseConfigData(QWidget* AOwner) : TPELXBaseForm(AOwner, QStringLiteral("frmLoseConfigData"))
{
    // Given a parent, the widget could otherwise be embedded in it; the Window flag makes it a
    // window of its own.
    if (!isWindow())
        setWindowFlags(Qt::Window);
    SetBorderStyle(bsToolWindow);
    setWindowTitle(QStringLiteral("Lose Configuration Data"));

    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(QStringLiteral("Do you wish to lose (reset) the configuration data? (If reset, default "
                                               "values will be assigned).'"));
    question->setObjectName(QStringLiteral("lblQuestion"));
    question->setWordWrap(true);
    layout->addWidget(question);

    auto* answerRow = new QHBoxLayout;
    edtAnswer = new QLineEdit;
    edtAnswer->setObjectName(QStringLiteral("edtAnswer"));
    // Three characters just hold YES, so longer text, typed or pasted, is cut off.
    edtAnswer->setMaxLength(3);
    auto* answerCaption = new QLabel(QStringLiteral("Type \"YES\" to lose configuration data"));
    answerCaption->setObjectName(QStringLiteral("lblAnswer"));
    answerCaption->setBuddy(edtAnswer);
    answerRow->addWidget(answerCaption);
    answerRow->addWidget(edtAnswer);
    layout->addLayout(answerRow);

    auto* noteRow = new QHBoxLayout;
    auto* noteCaption = new QLabel(QStringLiteral("Note:"));
    noteCaption->setObjectName(QStringLiteral("lblNoteCaption"));
    QFont bold = noteCaption->font();
    bold.setBold(true);
    noteCaption->setFont(bold);
    auto* note = new QLabel(QStringLiteral("Holding down the left 'Shift' key and left 'Ctrl' key when the program "
                                           "starts causes this message to be displayed."));
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    noteRow->addWidget(noteCaption, 0, Qt::AlignTop);
    noteRow->addWidget(note, 1);
    layout->addLayout(noteRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnLoseConfigData = new QPushButton(QStringLiteral("&Lose Config Data"));
    btnLoseConfigData->setObjectName(QStringLiteral("btnLoseConfigData"));
    btnDoNotLoseData = new QPushButton(QStringLiteral("Do &Not Lose Data"));
    btnDoNotLoseData->setObjectName(QStringLiteral("btnDoNotLoseData"));
    // Enter lands on the button that keeps the data, even when YES has already been typed.
    btnDoNotLoseData->setDefault(true);
    buttons->addWidget(btnLoseConfigData);
    buttons->addWidget(btnDoNotLoseData);
    layout->addLayout(buttons);

    connect(btnLoseConfigData, &QPushButton::clicked, this, [this] {
        FLoseConfigData = true;
        SetModalResult(mrOk);
    });
    connect(btnDoNotLoseData, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Enter in the answer is the default button's, as anywhere in the window.
    connect(edtAnswer, &QLineEdit::returnPressed, btnDoNotLoseData, &QPushButton::click);
    connect(edtAnswer, &QLineEdit::textChanged, this, &TfrmLoseConfigData::CheckAnswer);
    edtAnswer->installEventFilter(this);
    // textChanged does not fire for an edit that starts out empty, so this call is what first
    // disables btnLoseConfigData.
    CheckAnswer();
    adjustSize();
}

bool TfrmLoseConfigData::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == edtAnswer && aEvent->type() == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(aEvent);
        const QString text = key->text();
        // The upper-cased copy sent below passes through this same filter again, but 'Y' lies
        // outside a to z, so it goes on to the edit and the resending ends after one round.
        if (text.size() == 1 && text.at(0) >= QLatin1Char('a') && text.at(0) <= QLatin1Char('z'))
        {
            // The key goes on upper-cased; the answer is checked once the
            // edit has taken it.
            QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), text.toUpper(), key->isAutoRepeat(),
                            key->count());
            QCoreApplication::sendEvent(edtAnswer, &upper);
            QMetaObject::invokeMethod(this, &TfrmLoseConfigData::CheckAnswer, Qt::QueuedConnection);
            // True swallows the original key; otherwise the edit would receive both "Y" and "y".
            return true;
        }
        QMetaObject::invokeMethod(this, &TfrmLoseConfigData::CheckAnswer, Qt::QueuedConnection);
    }
    return TPELXBaseForm::eventFilter(aWatched, aEvent);
}

void TfrmLoseConfigData::CheckAnswer()
{
    // Ignoring case matters for text that did not come through the key filter, such as a pasted
    // "yes".
    btnLoseConfigData->setEnabled(edtAnswer->text().compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0);
}

bool TfrmLoseConfigData::Execute(QWidget* aOwner)
{
    TfrmLoseConfigData dlg(aOwner);
    dlg.ShowModal();
    return dlg.LoseConfigData();
}

bool QueryLoseConfigData(Qt::KeyboardModifiers aHeldKeys, QWidget* aOwner)
{
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    // Shift alone gives a masked value unlike both and returns false without a dialog;
    // Shift+Ctrl+Alt passes, as the mask drops Alt.
    if ((aHeldKeys & both) != both)
        return false;
    return TfrmLoseConfigData::Execute(aOwner);
}

bool QueryLoseConfigData(QWidget* aOwner)
{
    // This reads the keys' actual state; keyboardModifiers() reflects only events already received
    // and could miss keys held since before the program started.
    return QueryLoseConfigData(QGuiApplication::queryKeyboardModifiers(), aOwner);
}
