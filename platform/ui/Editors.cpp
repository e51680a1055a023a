/*
 * Editor widgets whose line edit text becomes a typed value when the user presses Enter or leaves
 * the field. TCustomEdit runs the flow: its event filter calls ValidateEdit, the kind's
 * CheckDisplayValue judges the text, the validate event may overrule it, PrepareEditValue converts
 * it, and SetEditValue normalizes, stores and redraws. FModified marks text not yet turned into a
 * value, and ShowValue clears it. The currency, spin and date kinds override the conversions and
 * read their settings from ActiveProperties, either the editor's own set or a repository item's.
 */
#include "platform/ui/Editors.h"
#include "platform/ui/DisplayFormat.h"
#include "core/types/SysUtils.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

TEditErrorDisplay& ErrorDisplay()
{
    // Built on first use, so the handler shared by the editors is ready whatever the order of
    // static initialization.
    static TEditErrorDisplay display;
    return display;
}

// Null variants and texts of blanks only are empty; a number is not, zero included.
bool IsEmptyEntry(const QVariant& aValue)
{
    if (!aValue.isValid() || aValue.isNull())
        return true;
    return aValue.typeId() == QMetaType::QString && aValue.toString().trimmed().isEmpty();
}

bool IsText(const QVariant& aValue)
{
    return aValue.typeId() == QMetaType::QString;
}

// A number entry: text in a display format or a number; false for text
// that holds none.
bool EntryNumber(const QVariant& aValue, double& aNumber)
{
    if (IsText(aValue))
        return ParseFormattedNumber(aValue.toString(), aNumber);
    bool ok = false;
    aNumber = aValue.toDouble(&ok);
    return ok;
}

// The maximum is applied first, so the minimum wins if the two cross. The negated comparison also
// catches a NaN, which becomes the maximum, in line with OutOfRange.
double Bounded(double aValue, const TCustomNumericEditProperties& aProps)
{
    if (aProps.MaxValueAssigned() && !(aValue <= aProps.MaxValue()))
        aValue = aProps.MaxValue();
    if (aProps.MinValueAssigned() && aValue < aProps.MinValue())
        aValue = aProps.MinValue();
    return aValue;
}

}  // namespace

void SetEditErrorDisplay(TEditErrorDisplay aDisplay)
{
    ErrorDisplay() = std::move(aDisplay);
}

void ShowEditError(QWidget* aEditor, const QString& aText)
{
    if (ErrorDisplay())
    {
        ErrorDisplay()(aEditor, aText);
        return;
    }
    QMessageBox::critical(aEditor ? aEditor->window() : nullptr, QApplication::applicationDisplayName(), aText);
}

// ---------------------------------------------------------------- TCustomEdit

TCustomEdit::TCustomEdit(std::unique_ptr<TCustomEditProperties> aProperties, QWidget* aParent)
    : QWidget(aParent), FProperties(std::move(aProperties))
{
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    FEdit = new QLineEdit(this);
    FEdit->setObjectName(QStringLiteral("InnerEdit"));
    FLayout->addWidget(FEdit, 1);
    setFocusProxy(FEdit);
    setFocusPolicy(Qt::StrongFocus);
    FEdit->installEventFilter(this);
    // textEdited covers typing; textChanged also covers text set from code, with FSettingText
    // keeping ShowValue's own writes from counting as an edit.
    connect(FEdit, &QLineEdit::textEdited, this, [this] { FModified = true; });
    connect(FEdit, &QLineEdit::textChanged, this, [this] {
        if (!FSettingText)
            FModified = true;
    });
    FProperties->AddListener(this);
}

TCustomEdit::~TCustomEdit()
{
    // Only the repository item's set can outlive the editor, so only there must the listener be
    // removed.
    if (FRepositoryItem && FListenedItemProperties)
        FListenedItemProperties->RemoveListener(this);
}

const TCustomEditProperties& TCustomEdit::ActiveProperties() const
{
    // An item of another kind, say a date item on a currency editor, is passed over for the
    // editor's own set.
    if (FRepositoryItem && AcceptsProperties(FRepositoryItem->Properties()))
        return FRepositoryItem->Properties();
    return *FProperties;
}

// Detaches from the old item, listens to the new one, then redraws text and buttons, since both
// depend on the active set. Text not yet validated is dropped. Null returns the editor to its own
// set.
void TCustomEdit::SetRepositoryItem(TEditRepositoryItem* aItem)
{
    if (FRepositoryItem)
    {
        if (FListenedItemProperties)
            FListenedItemProperties->RemoveListener(this);
        // Otherwise the old item's later destruction would clear FListenedItemProperties while it
        // points at another item's set.
        disconnect(FRepositoryItem, &QObject::destroyed, this, nullptr);
    }
    FListenedItemProperties = nullptr;
    FRepositoryItem = aItem;
    if (aItem)
    {
        FListenedItemProperties = &aItem->Properties();
        FListenedItemProperties->AddListener(this);
        // Its properties are gone with it: the editor's own buttons return.
        connect(aItem, &QObject::destroyed, this, [this] {
            // The signal comes from the QObject destructor, after the set has been destroyed, so
            // the pointer is dropped without unsubscribing.
            FListenedItemProperties = nullptr;
            EditButtonsChanged();
        });
    }
    ShowValue();
    EditButtonsChanged();
}

QList<QToolButton*> TCustomEdit::EditButtons() const
{
    if (!FEditButtons)
        return {};
    return FEditButtons->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// Brings the tool buttons in line with the active set: surplus widgets go from the end, missing
// ones are appended, and the rest are restyled in place. Going from three buttons to one removes
// two widgets and reuses the first.
void TCustomEdit::EditButtonsChanged()
{
    const TCustomEditProperties& props = ActiveProperties();
    if (!FEditButtons)
    {
        if (props.ButtonCount() == 0)
            return;
        // Made on first need, so that it follows the buttons the editor's
        // kind placed in its constructor.
        FEditButtons = new QWidget(this);
        FEditButtons->setObjectName(QStringLiteral("EditButtons"));
        auto* row = new QHBoxLayout(FEditButtons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        FLayout->addWidget(FEditButtons);
    }
    // The widgets follow the buttons as they are now; existing ones are
    // kept, as a click handler may be adding a button while its own widget
    // is still sending the click.
    QList<QToolButton*> widgets = EditButtons();
    while (widgets.size() > props.ButtonCount())
    {
        QToolButton* extra = widgets.takeLast();
        // Detached at once so that EditButtons no longer finds it, but deleted later from the
        // event loop, since this may run inside its own clicked signal.
        extra->hide();
        extra->setParent(nullptr);
        extra->deleteLater();
    }
    auto* row = static_cast<QHBoxLayout*>(FEditButtons->layout());
    for (int i = 0; i < props.ButtonCount(); ++i)
    {
        QToolButton* button = i < widgets.size() ? widgets.at(i) : nullptr;
        if (!button)
        {
            button = new QToolButton(FEditButtons);
            button->setObjectName(QStringLiteral("EditButton%1").arg(i));
            button->setFocusPolicy(Qt::NoFocus);
            // The handler captures the position, not the TEditButton, so a reused widget acts for
            // whichever button now stands there.
            connect(button, &QToolButton::clicked, this, [this, i] { ButtonClicked(i); });
            row->addWidget(button);
        }
        const TEditButton* source = props.Button(i);
        button->setArrowType(source->Kind() == bkDown ? Qt::DownArrow : Qt::NoArrow);
        button->setText(source->Kind() == bkEllipsis ? QStringLiteral("...")
                        : source->Kind() == bkText   ? source->Caption()
                                                     : QString());
        button->setIcon(source->Kind() == bkGlyph && !source->Glyph().isNull() ? QIcon(source->Glyph()) : QIcon());
    }
    FEditButtons->setVisible(props.ButtonCount() > 0);
}

void TCustomEdit::ButtonClicked(int aIndex)
{
    const TCustomEditProperties& props = ActiveProperties();
    if (aIndex < props.ButtonCount() && props.OnButtonClick())
        props.OnButtonClick()(this, aIndex);
}

// Normalizes, stores and shows the value, then announces it only if it differs. The redraw happens
// even for an equal value, which replaces the typed form of the text and clears FModified.
void TCustomEdit::SetEditValue(const QVariant& aValue)
{
    const QVariant value = IsEmptyEntry(aValue) ? QVariant() : NormalizeValue(aValue);
    const bool changed = value != FEditValue || value.isNull() != FEditValue.isNull();
    FEditValue = value;
    ShowValue();
    if (changed)
        emit EditValueChanged();
}

void TCustomEdit::Clear()
{
    SetEditValue(QVariant());
}

void TCustomEdit::Reset()
{
    ShowValue();
}

QString TCustomEdit::Text() const
{
    return FEdit->text();
}

void TCustomEdit::SetText(const QString& aText)
{
    FEdit->setText(aText);
    // Set by hand because textChanged is not sent when the new text equals the old one.
    FModified = true;
}

bool TCustomEdit::Editing() const
{
    return FEdit->hasFocus();
}

// The form depends on focus: with the default currency settings 1234.5 reads 1234.50 while edited
// and $1,234.50 otherwise. Pending text is discarded.
void TCustomEdit::ShowValue()
{
    FSettingText = true;
    FEdit->setText(HasValue() ? ValueText(FEditValue, Editing()) : QString());
    FSettingText = false;
    FModified = false;
}

// The base version ignores the entry and keeps the stored value; the number kinds override it to
// pull an entry into bounds.
QVariant TCustomEdit::SilentCorrection(const QVariant&) const
{
    return FEditValue;
}

// Runs the kind's check, then the validate event, which may change the display value, the error
// text and the verdict. An accepted entry is converted and stored. A refused one is reported and
// keeps the focus under evoRaiseException, and is otherwise replaced by the kind's correction.
// Both refused cases return false, even after a silent correction.
bool TCustomEdit::ValidateEdit()
{
    // Showing an error can move the focus, and a FocusOut would validate again; the flag makes
    // nested calls return at once.
    if (FValidating)
        return true;
    FValidating = true;
    const QString text = FEdit->text();
    const QVariant entered = text.trimmed().isEmpty() ? QVariant() : QVariant(text);
    QVariant display = entered;
    QString errorText;
    bool error = !CheckDisplayValue(display, errorText);
    // Taken after the check, so that a change made by the check itself is not mistaken for one by
    // the event.
    const QVariant before = display;
    const TCustomEditProperties& props = ActiveProperties();
    if (props.OnValidate())
        props.OnValidate()(this, display, errorText, error);
    if (!error)
    {
        QVariant value;
        PrepareEditValue(display, value);
        SetEditValue(value);
        FValidating = false;
        return true;
    }
    if (props.ValidationOptions().Contains(evoRaiseException))
    {
        // What the event left in the display value is what the editor
        // shows; an unchanged entry gives way to the editor's value.
        if (display != before || display.isNull() != before.isNull())
        {
            QVariant value;
            PrepareEditValue(display, value);
            SetEditValue(value);
        }
        else
            Reset();
        emit ValidationError(errorText);
        ShowEditError(this, errorText);
        // Done after the display, since a message box takes the focus while it is open.
        FEdit->setFocus(Qt::OtherFocusReason);
    }
    else
        SetEditValue(SilentCorrection(entered));
    FValidating = false;
    return false;
}

// Watches the inner line edit for keys and focus changes that confirm or drop an entry. Returning
// true keeps the event from the line edit.
bool TCustomEdit::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == FEdit)
    {
        switch (aEvent->type())
        {
        case QEvent::KeyPress:
        {
            auto* key = static_cast<QKeyEvent*>(aEvent);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            {
                if (FModified)
                    ValidateEdit();
                // The window's own Enter handling (default buttons) follows.
                return false;
            }
            // Escape is consumed only while there is an edit to undo; otherwise it passes on, for
            // example to close a dialog.
            if (key->key() == Qt::Key_Escape && FModified)
            {
                Reset();
                return true;
            }
            if (HandleKey(key->key()))
                return true;
            break;
        }
        case QEvent::FocusIn:
            if (!FModified)
                ShowValue();
            break;
        case QEvent::FocusOut:
        {
            const auto reason = static_cast<QFocusEvent*>(aEvent)->reason();
            // Another window taking the focus (a message box, the
            // calendar) is no confirmation of the entry.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                break;
            // An untouched field is not validated, so tabbing through it neither changes the value
            // nor calls the validate event.
            if (FModified)
                ValidateEdit();
            // Validation may have put the focus back; only a field really left goes to its display
            // form.
            if (!FModified && !FEdit->hasFocus())
                ShowValue();
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(aWatched, aEvent);
}

// -------------------------------------------------------------- TCurrencyEdit

TCurrencyEdit::TCurrencyEdit(QWidget* aParent) : TCustomEdit(std::make_unique<TCurrencyEditProperties>(), aParent)
{
    InnerEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

double TCurrencyEdit::Value() const
{
    return HasValue() ? EditValue().toDouble() : 0.0;
}

QString TCurrencyEdit::FormatValue(double aValue) const
{
    return FormatFloat(ActiveProperties().DisplayFormat(), aValue);
}

// Text without a number gives null, just like an empty entry; CheckDisplayValue is what tells the
// two apart.
void TCurrencyEdit::PrepareEditValue(const QVariant& aDisplayValue, QVariant& aEditValue) const
{
    double v = 0;
    if (IsEmptyEntry(aDisplayValue) || !EntryNumber(aDisplayValue, v))
        aEditValue = QVariant();
    else
        aEditValue = NormalizeValue(v);
}

QString TCurrencyEdit::ValueText(const QVariant& aValue, bool aEditing) const
{
    const TCurrencyEditProperties& props = ActiveProperties();
    const double v = aValue.toDouble();
    // The text may carry fewer decimals than the value: 1234.5678 reads 1234.57 with two places,
    // but the stored value stays unless the text is edited.
    if (aEditing && !props.UseDisplayFormatWhenEditing())
        return QString::number(v, 'f', qMax(0, props.DecimalPlaces()));
    return FormatValue(v);
}

bool TCurrencyEdit::CheckDisplayValue(QVariant& aDisplayValue, QString& aErrorText) const
{
    if (IsEmptyEntry(aDisplayValue))
        return true;
    double v = 0;
    if (!EntryNumber(aDisplayValue, v))
    {
        aErrorText = QStringLiteral("Invalid input value");
        return false;
    }
    if (ActiveProperties().OutOfRange(v))
    {
        aErrorText = QStringLiteral("The value is out of range");
        return false;
    }
    return true;
}

// With a maximum of 100, an entry of 250 becomes 100, while one that holds no number falls back to
// the stored value.
QVariant TCurrencyEdit::SilentCorrection(const QVariant& aDisplayValue) const
{
    double v = 0;
    if (EntryNumber(aDisplayValue, v))
        return Bounded(v, ActiveProperties());
    return EditValue();
}

// For example, 2.34567 becomes 2.3457.
QVariant TCurrencyEdit::NormalizeValue(const QVariant& aValue) const
{
    // Money keeps four decimals.
    return std::round(aValue.toDouble() * 10000.0) / 10000.0;
}

bool TCurrencyEdit::AcceptsProperties(const TCustomEditProperties& aProperties) const
{
    // The cast also accepts derived sets, and returns null for another kind, which makes
    // ActiveProperties fall back to the editor's own set.
    return dynamic_cast<const TCurrencyEditProperties*>(&aProperties) != nullptr;
}

TPercentEdit::TPercentEdit(QWidget* aParent) : TCurrencyEdit(aParent)
{
    // Only the pattern differs from the currency editor; parsing does not scale, so 12.5% is
    // stored as 12.5.
    Properties().SetDisplayFormat(QLatin1String(DefaultDisplayFormat));
}

// ------------------------------------------------------------------ TSpinEdit

TSpinEdit::TSpinEdit(QWidget* aParent) : TCustomEdit(std::make_unique<TSpinEditProperties>(), aParent)
{
    InnerEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* buttons = new QWidget(this);
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto makeButton = [&](const char* aName, Qt::ArrowType aArrow, int aSteps) {
        auto* b = new QToolButton(buttons);
        b->setObjectName(QLatin1String(aName));
        b->setArrowType(aArrow);
        b->setAutoRepeat(true);
        // A click that takes no focus causes no FocusOut, so Step still finds the pending text.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        connect(b, &QToolButton::clicked, this, [this, aSteps] { Step(aSteps); });
        column->addWidget(b);
    };
    makeButton("btnUp", Qt::UpArrow, 1);
    makeButton("btnDown", Qt::DownArrow, -1);
    ButtonLayout()->addWidget(buttons);
}

double TSpinEdit::Value() const
{
    return HasValue() ? EditValue().toDouble() : 0.0;
}

// Moves by whole increments from the pending entry, else from the stored value. Without either,
// the first step only puts in the minimum or 0. With an increment of 5 and a maximum of 100, a
// step up from 98 gives 100.
void TSpinEdit::Step(int aSteps)
{
    const TSpinEditProperties& props = ActiveProperties();
    // An edited entry counts as the starting point when it is a number.
    double start = 0;
    QVariant entered;
    if (ModifiedAfterEnter())
        PrepareEditValue(Text().trimmed().isEmpty() ? QVariant() : QVariant(Text()), entered);
    if (entered.isValid() && !entered.isNull())
        start = entered.toDouble();
    else if (HasValue())
        start = Value();
    else
    {
        SetEditValue(props.MinValueAssigned() ? props.MinValue() : 0.0);
        return;
    }
    SetEditValue(Bounded(start + aSteps * props.Increment(), props));
}

// In an integer editor NormalizeValue rounds, so 2.5 becomes 3. CheckDisplayValue refuses or
// replaces such a text first, while Step uses the rounded number.
void TSpinEdit::PrepareEditValue(const QVariant& aDisplayValue, QVariant& aEditValue) const
{
    double v = 0;
    if (IsEmptyEntry(aDisplayValue) || !EntryNumber(aDisplayValue, v))
        aEditValue = QVariant();
    else
        aEditValue = NormalizeValue(v);
}

QString TSpinEdit::ValueText(const QVariant& aValue, bool aEditing) const
{
    const TSpinEditProperties& props = ActiveProperties();
    const double v = aValue.toDouble();
    if (!props.DisplayFormat().isEmpty() && (!aEditing || props.UseDisplayFormatWhenEditing()))
        return FormatFloat(props.DisplayFormat(), v);
    return FloatToStr(v);
}

// With ExceptionOnInvalidInput off, this puts the corrected value into aDisplayValue and reports
// success, so the validate event is handed no error.
bool TSpinEdit::CheckDisplayValue(QVariant& aDisplayValue, QString& aErrorText) const
{
    const TSpinEditProperties& props = ActiveProperties();
    if (IsEmptyEntry(aDisplayValue))
        return true;
    double v = 0;
    bool valid = EntryNumber(aDisplayValue, v);
    // An integer editor takes 3.0 but not 3.5.
    if (valid && props.ValueType() == svtInteger && v != std::trunc(v))
        valid = false;
    // Without ExceptionOnInvalidInput the spin editor reports nothing and
    // corrects the entry itself.
    if (!props.ExceptionOnInvalidInput())
    {
        if (!valid || props.OutOfRange(v))
            aDisplayValue = SilentCorrection(aDisplayValue);
        return true;
    }
    if (!valid)
    {
        aErrorText = QStringLiteral("Invalid input value");
        return false;
    }
    if (props.OutOfRange(v))
    {
        aErrorText = QStringLiteral("The value is out of range");
        return false;
    }
    return true;
}

QVariant TSpinEdit::SilentCorrection(const QVariant& aDisplayValue) const
{
    double v = 0;
    // A fraction in an integer editor gives way to the stored value instead of being rounded: with
    // 4 stored, 7.5 gives 4.
    if (!EntryNumber(aDisplayValue, v) || (ActiveProperties().ValueType() == svtInteger && v != std::trunc(v)))
        return EditValue();
    return Bounded(v, ActiveProperties());
}

QVariant TSpinEdit::NormalizeValue(const QVariant& aValue) const
{
    const double v = aValue.toDouble();
    if (ActiveProperties().ValueType() == svtInteger)
        return std::round(v);
    return v;
}

bool TSpinEdit::AcceptsProperties(const TCustomEditProperties& aProperties) const
{
    return dynamic_cast<const TSpinEditProperties*>(&aProperties) != nullptr;
}

bool TSpinEdit::HandleKey(int aKey)
{
    if (aKey == Qt::Key_Up || aKey == Qt::Key_Down)
    {
        Step(aKey == Qt::Key_Up ? 1 : -1);
        return true;
    }
    return false;
}

void TSpinEdit::wheelEvent(QWheelEvent* aEvent)
{
    const int delta = aEvent->angleDelta().y();
    // Only a focused editor reacts, so scrolling a form with the pointer over it changes nothing.
    // One event is one step, whatever its delta.
    if (delta != 0 && InnerEdit()->hasFocus())
    {
        Step(delta > 0 ? 1 : -1);
        aEvent->accept();
        return;
    }
    TCustomEdit::wheelEvent(aEvent);
}

// ------------------------------------------------------------------ TDateEdit

TDateEdit::TDateEdit(QWidget* aParent) : TCustomEdit(std::make_unique<TDateEditProperties>(), aParent)
{
    FClearButton = new QToolButton(this);
    FClearButton->setObjectName(QStringLiteral("btnClear"));
    FClearButton->setText(QStringLiteral("\u00D7"));
    FClearButton->setToolTip(QStringLiteral("Clear"));
    FClearButton->setFocusPolicy(Qt::NoFocus);
    // Clearing goes through EnterText, so the validate event is called as for typed text.
    connect(FClearButton, &QToolButton::clicked, this, [this] { EnterText(QString()); });
    ButtonLayout()->addWidget(FClearButton);

    FDropDownButton = new QToolButton(this);
    FDropDownButton->setObjectName(QStringLiteral("btnDropDown"));
    FDropDownButton->setArrowType(Qt::DownArrow);
    FDropDownButton->setFocusPolicy(Qt::NoFocus);
    connect(FDropDownButton, &QToolButton::clicked, this, &TDateEdit::DropDown);
    ButtonLayout()->addWidget(FDropDownButton);

    // A popup window closes on a click outside it, and the focus change it causes has
    // PopupFocusReason, which the event filter does not take as confirmation.
    FPopup = new QFrame(this, Qt::Popup);
    FPopup->setObjectName(QStringLiteral("DatePopup"));
    FPopup->setFrameShape(QFrame::Box);
    auto* popupLayout = new QVBoxLayout(FPopup);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    FCalendar = new QCalendarWidget(FPopup);
    FCalendar->setObjectName(QStringLiteral("Calendar"));
    popupLayout->addWidget(FCalendar);
    connect(FCalendar, &QCalendarWidget::clicked, this, [this](const QDate& aDate) {
        // Closed first, since validation may open a message box.
        CloseUp();
        // The date travels as text, so a picked day passes the same check and validate event as a
        // typed one.
        EnterText(DateToStr(QDateToDateTime(aDate)));
    });
    // activated covers choosing a day with the Enter key, which sends no clicked.
    connect(FCalendar, &QCalendarWidget::activated, this, [this](const QDate& aDate) {
        CloseUp();
        EnterText(DateToStr(QDateToDateTime(aDate)));
    });
    UpdateButtons();
}

TDateEdit::~TDateEdit() = default;

TDateTime TDateEdit::Date() const
{
    return HasValue() ? EditValue().toDouble() : 0.0;
}

void TDateEdit::UpdateButtons()
{
    FClearButton->setVisible(ActiveProperties().ClearButton());
}

void TDateEdit::showEvent(QShowEvent* aEvent)
{
    // SetClearButton notifies nobody, so the setting is read again each time the editor is shown.
    UpdateButtons();
    TCustomEdit::showEvent(aEvent);
}

void TDateEdit::EnterText(const QString& aText)
{
    SetText(aText);
    ValidateEdit();
}

void TDateEdit::DropDown()
{
    if (HasValue())
        FCalendar->setSelectedDate(DateTimeToQDate(Date()));
    FPopup->adjustSize();
    FPopup->move(mapToGlobal(QPoint(0, height())));
    if (ActiveProperties().AnimateDropDown())
    {
        // Made transparent before it is shown, or the popup would flash before fading in.
        FPopup->setWindowOpacity(0.0);
        FPopup->show();
        auto* fade = new QPropertyAnimation(FPopup, "windowOpacity", FPopup);
        fade->setDuration(150);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    else
    {
        FPopup->setWindowOpacity(1.0);
        FPopup->show();
    }
}

void TDateEdit::CloseUp()
{
    FPopup->hide();
}

// Dates are whole days held in a double. Empty gives null; text that is no date gives
// InvalidDateValue, which CheckDisplayValue looks for and NormalizeValue keeps out of the stored
// value.
void TDateEdit::PrepareEditValue(const QVariant& aDisplayValue, QVariant& aEditValue) const
{
    if (IsEmptyEntry(aDisplayValue))
    {
        aEditValue = QVariant();
        return;
    }
    if (!IsText(aDisplayValue))
    {
        bool ok = false;
        const double v = aDisplayValue.toDouble(&ok);
        // The marker passes unchanged; other numbers lose their time of day, 45000.75 giving
        // 45000.
        aEditValue = ok ? QVariant(v == InvalidDateValue ? v : std::floor(v)) : QVariant(InvalidDateValue);
        return;
    }
    TDateTime date = 0;
    if (TryStrToDate(aDisplayValue.toString().trimmed(), date))
        aEditValue = std::floor(date);
    else
        aEditValue = InvalidDateValue;
}

QString TDateEdit::ValueText(const QVariant& aValue, bool) const
{
    return DateToStr(aValue.toDouble());
}

bool TDateEdit::CheckDisplayValue(QVariant& aDisplayValue, QString& aErrorText) const
{
    if (IsEmptyEntry(aDisplayValue))
        return true;
    QVariant value;
    // Checking through the same conversion keeps the accepted date and the stored one from
    // drifting apart.
    PrepareEditValue(aDisplayValue, value);
    if (value.toDouble() == InvalidDateValue)
    {
        aErrorText = QStringLiteral("Invalid date");
        return false;
    }
    if (ActiveProperties().OutOfRange(value.toDouble()))
    {
        aErrorText = QStringLiteral("The date is out of range");
        return false;
    }
    return true;
}

// Handing back the present value makes SetEditValue redraw the old date without a change signal.
// So if the validate event accepts a text that is no date, the editor keeps the date it had.
QVariant TDateEdit::NormalizeValue(const QVariant& aValue) const
{
    const double v = aValue.toDouble();
    // The marker of an invalid entry is never kept as a value.
    if (v == InvalidDateValue)
        return EditValue();
    return std::floor(v);
}

bool TDateEdit::AcceptsProperties(const TCustomEditProperties& aProperties) const
{
    return dynamic_cast<const TDateEditProperties*>(&aProperties) != nullptr;
}
