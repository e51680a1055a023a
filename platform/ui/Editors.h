#pragma once
// Validating editors: currency, percent, spin (nullable), date with a
// clear button. Each is a line edit with its buttons; the value is a
// QVariant that is null when the editor is empty.
//
// Validation runs when an edited entry is confirmed (Enter, leaving the
// editor, a choice in the calendar, the clear button): the editor checks
// the entry itself, then the validate event of its active properties may
// change the display value, the error text and the error flag. Without an
// error the display value becomes the editor's value. With an error and
// evoRaiseException the error text is shown (ShowEditError) and the editor
// keeps the focus, showing the display value when the event changed it and
// otherwise its (possibly changed) value; without evoRaiseException the
// entry is corrected silently (numbers are kept within their bounds,
// anything else returns to the previous value).
#include "platform/ui/EditProperties.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QCalendarWidget;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QToolButton;

// How a validation error reaches the agent. The default shows a message
// box over the editor's window; tests and the crash reporter may install
// their own (an empty function brings the default back).
using TEditErrorDisplay = std::function<void(QWidget* aEditor, const QString& aText)>;
void SetEditErrorDisplay(TEditErrorDisplay aDisplay);
void ShowEditError(QWidget* aEditor, const QString& aText);

// The extra buttons of the active properties (TEditButton) sit at the
// editor's right, after its own buttons, named "EditButton0", "EditButton1"
// ... by their position; a click calls the properties' OnButtonClick with
// the editor and that position.
class TCustomEdit : public QWidget, private IEditPropertiesListener
{
    Q_OBJECT
public:
    ~TCustomEdit() override;

    // The value; null when the editor is empty.
    QVariant EditValue() const { return FEditValue; }
    bool HasValue() const { return FEditValue.isValid() && !FEditValue.isNull(); }
    // Sets the value (normalised for the editor's kind) and shows it.
    void SetEditValue(const QVariant& aValue);
    // Empties the editor.
    void Clear();
    // Shows the value again, dropping an unconfirmed entry.
    void Reset();

    // The text shown (or being entered).
    QString Text() const;
    // Puts a text into the editor as if typed; it counts as an edited entry.
    void SetText(const QString& aText);
    QLineEdit* InnerEdit() const { return FEdit; }
    bool ModifiedAfterEnter() const { return FModified; }

    // The own properties, or those of the repository item when one is set.
    TCustomEditProperties& Properties() { return *FProperties; }
    const TCustomEditProperties& ActiveProperties() const;
    TEditRepositoryItem* RepositoryItem() const { return FRepositoryItem; }
    void SetRepositoryItem(TEditRepositoryItem* aItem);

    // The value an entered display value stands for: a text is read in the
    // editor's format, a number is taken as it is; null for an empty entry.
    virtual void PrepareEditValue(const QVariant& aDisplayValue, QVariant& aEditValue) const = 0;

    // Validates the current entry (see above); true when it was accepted.
    bool ValidateEdit();

    // The widgets of the extra buttons, in the order of the properties'.
    QList<QToolButton*> EditButtons() const;

signals:
    void EditValueChanged();
    void ValidationError(const QString& aText);

protected:
    TCustomEdit(std::unique_ptr<TCustomEditProperties> aProperties, QWidget* aParent);

    // The text of a value, while editing or for display.
    virtual QString ValueText(const QVariant& aValue, bool aEditing) const = 0;
    // The editor's own verdict on an entry, before the validate event. An
    // editor that corrects entries itself (a spin editor without
    // ExceptionOnInvalidInput) replaces the entry and reports no error.
    virtual bool CheckDisplayValue(QVariant& aDisplayValue, QString& aErrorText) const = 0;
    // The value an entry in error becomes when no error is shown.
    virtual QVariant SilentCorrection(const QVariant& aDisplayValue) const;
    // The value kept for a value given (rounding, type).
    virtual QVariant NormalizeValue(const QVariant& aValue) const { return aValue; }
    // The properties the editor's kind uses when the item is of its kind.
    template <class P>
    const P& ActivePropertiesAs() const
    {
        return static_cast<const P&>(ActiveProperties());
    }
    // Whether a repository item's properties suit the editor.
    virtual bool AcceptsProperties(const TCustomEditProperties& aProperties) const = 0;

    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    // Up and down keys of the spin editor.
    virtual bool HandleKey(int aKey) { return false; }
    QHBoxLayout* ButtonLayout() const { return FLayout; }
    bool Editing() const;
    void ShowValue();

private:
    void EditButtonsChanged() override;
    void ButtonClicked(int aIndex);

    std::unique_ptr<TCustomEditProperties> FProperties;
    QPointer<TEditRepositoryItem> FRepositoryItem;
    // The properties of FRepositoryItem heard while it lives.
    TCustomEditProperties* FListenedItemProperties = nullptr;
    QWidget* FEditButtons = nullptr;
    QVariant FEditValue;
    QLineEdit* FEdit;
    QHBoxLayout* FLayout;
    bool FModified = false;
    bool FValidating = false;
    bool FSettingText = false;
};

class TCurrencyEdit : public TCustomEdit
{
    Q_OBJECT
public:
    explicit TCurrencyEdit(QWidget* aParent = nullptr);

    TCurrencyEditProperties& Properties() { return static_cast<TCurrencyEditProperties&>(TCustomEdit::Properties()); }
    const TCurrencyEditProperties& ActiveProperties() const { return ActivePropertiesAs<TCurrencyEditProperties>(); }
    // 0 when empty.
    double Value() const;
    void SetValue(double aValue) { SetEditValue(aValue); }

    void PrepareEditValue(const QVariant& aDisplayValue, QVariant& aEditValue) const override;
    // A value in the display format ("$1,234.50").
    QString FormatValue(double aValue) const;

protected:
    QString ValueText(const QVariant& aValue, bool aEditing) const override;
    bool CheckDisplayValue(QVariant& aDisplayValue, QString& aErrorText) const override;
    QVariant SilentCorrection(const QVariant& aDisplayValue) const override;
    QVariant NormalizeValue(const QVariant& aValue) const override;
    bool AcceptsProperties(const TCustomEditProperties& aProperties) const override;
};

// A currency editor showing percentages ("5.25%").
class TPercentEdit : public TCurrencyEdit
{
    Q_OBJECT
public:
    static constexpr const char* DefaultDisplayFormat = "0.00%";
    explicit TPercentEdit(QWidget* aParent = nullptr);
};

class TSpinEdit : public TCustomEdit
{
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* aParent = nullptr);

    TSpinEditProperties& Properties() { return static_cast<TSpinEditProperties&>(TCustomEdit::Properties()); }
    const TSpinEditProperties& ActiveProperties() const { return ActivePropertiesAs<TSpinEditProperties>(); }
    // 0 when empty.
    double Value() const;
    void SetValue(double aValue) { SetEditValue(aValue); }
    // One increment up (positive) or down, kept within the bounds; an empty
    // editor starts from the minimum (or 0).
    void Step(int aSteps);

    void PrepareEditValue(const QVariant& aDisplayValue, QVariant& aEditValue) const override;

protected:
    QString ValueText(const QVariant& aValue, bool aEditing) const override;
    bool CheckDisplayValue(QVariant& aDisplayValue, QString& aErrorText) const override;
    QVariant SilentCorrection(const QVariant& aDisplayValue) const override;
    QVariant NormalizeValue(const QVariant& aValue) const override;
    bool AcceptsProperties(const TCustomEditProperties& aProperties) const override;
    bool HandleKey(int aKey) override;
    void wheelEvent(QWheelEvent* aEvent) override;
};

class TDateEdit : public TCustomEdit
{
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* aParent = nullptr);
    ~TDateEdit() override;

    TDateEditProperties& Properties() { return static_cast<TDateEditProperties&>(TCustomEdit::Properties()); }
    const TDateEditProperties& ActiveProperties() const { return ActivePropertiesAs<TDateEditProperties>(); }
    // 0 when empty.
    TDateTime Date() const;
    void SetDate(TDateTime aDate) { SetEditValue(aDate); }

    // A text in the short date format is read as a date (time dropped);
    // another text gives InvalidDateValue.
    void PrepareEditValue(const QVariant& aDisplayValue, QVariant& aEditValue) const override;

    // Shows the calendar under the editor; choosing a day enters it.
    void DropDown();
    // Closes the calendar without a choice.
    void CloseUp();
    QCalendarWidget* Calendar() const { return FCalendar; }
    // Shows the clear button as the properties say (after they changed).
    void UpdateButtons();

protected:
    QString ValueText(const QVariant& aValue, bool aEditing) const override;
    bool CheckDisplayValue(QVariant& aDisplayValue, QString& aErrorText) const override;
    QVariant NormalizeValue(const QVariant& aValue) const override;
    bool AcceptsProperties(const TCustomEditProperties& aProperties) const override;
    void showEvent(QShowEvent* aEvent) override;

private:
    void EnterText(const QString& aText);
    QToolButton* FClearButton;
    QToolButton* FDropDownButton;
    QFrame* FPopup;
    QCalendarWidget* FCalendar;
};
