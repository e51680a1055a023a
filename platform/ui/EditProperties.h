#pragma once
// Properties of the validating editors, kept apart from the editor widgets
// so that a repository item can hold one set for many editors. An editor
// with a repository item uses the item's properties instead of its own.
#include "core/types/DateTime.h"
#include "core/types/Set.h"

#include <QObject>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

enum TEditValidationOption { evoRaiseException = 0, evoShowErrorIcon = 1, evoAllowLoseFocus = 2 };
using TEditValidationOptions = TSet<TEditValidationOption>;

// The validate event: the editor (Sender), the entered display value (a
// text, or null for an empty entry) and the error text and flag the editor
// computed; the handler may change the last three. What the display value
// holds afterwards is what the editor shows.
using TEditValidateEvent =
    std::function<void(QObject* Sender, QVariant& DisplayValue, QString& ErrorText, bool& Error)>;

// The click on one of the extra buttons of an editor: the editor (Sender)
// and the button's position among its properties' buttons.
using TEditButtonClickEvent = std::function<void(QObject* Sender, int AButtonIndex)>;

// What an extra editor button shows: a down arrow, an ellipsis, its
// picture (Glyph) or its caption.
enum TEditButtonKind { bkDown, bkEllipsis, bkGlyph, bkText };

class TCustomEditProperties;

// One extra button of the editors built from a set of properties. A change
// shows on those editors at once.
class TEditButton
{
public:
    TEditButtonKind Kind() const { return FKind; }
    void SetKind(TEditButtonKind aKind);
    const QPixmap& Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap& aGlyph);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& aCaption);
    // Its position among the properties' buttons.
    int Index() const;

private:
    friend class TCustomEditProperties;
    explicit TEditButton(TCustomEditProperties& aOwner, TEditButtonKind aKind) : FOwner(aOwner), FKind(aKind) {}
    TCustomEditProperties& FOwner;
    TEditButtonKind FKind;
    QPixmap FGlyph;
    QString FCaption;
};

// An editor showing a set of properties hears of changes to their buttons.
class IEditPropertiesListener
{
public:
    virtual void EditButtonsChanged() = 0;

protected:
    ~IEditPropertiesListener() = default;
};

class TCustomEditProperties
{
public:
    TCustomEditProperties() = default;
    TCustomEditProperties(const TCustomEditProperties&) = delete;
    TCustomEditProperties& operator=(const TCustomEditProperties&) = delete;
    virtual ~TCustomEditProperties();

    const TEditValidateEvent& OnValidate() const { return FOnValidate; }
    void SetOnValidate(TEditValidateEvent aEvent) { FOnValidate = std::move(aEvent); }

    // Empty by default: an entry in error is corrected silently. With
    // evoRaiseException the error text is shown to the agent and the
    // editor keeps the focus.
    TEditValidationOptions ValidationOptions() const { return FValidationOptions; }
    void SetValidationOptions(TEditValidationOptions aOptions) { FValidationOptions = aOptions; }

    // Extra buttons at the right of the editor, after the editor's own.
    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    // Null for a position out of range.
    TEditButton* Button(int aIndex) const;
    // Appends a button of that kind and returns it.
    TEditButton* AddButton(TEditButtonKind aKind);
    const TEditButtonClickEvent& OnButtonClick() const { return FOnButtonClick; }
    void SetOnButtonClick(TEditButtonClickEvent aEvent) { FOnButtonClick = std::move(aEvent); }

    void AddListener(IEditPropertiesListener* aListener);
    void RemoveListener(IEditPropertiesListener* aListener);

private:
    friend class TEditButton;
    void ButtonsChanged();

    TEditValidateEvent FOnValidate;
    TEditValidationOptions FValidationOptions;
    std::vector<std::unique_ptr<TEditButton>> FButtons;
    TEditButtonClickEvent FOnButtonClick;
    std::vector<IEditPropertiesListener*> FListeners;
};

// Minimum and maximum count only once assigned.
class TCustomNumericEditProperties : public TCustomEditProperties
{
public:
    double MinValue() const { return FMinValue; }
    double MaxValue() const { return FMaxValue; }
    void SetMinValue(double aValue) { FMinValue = aValue; FMinAssigned = true; }
    void SetMaxValue(double aValue) { FMaxValue = aValue; FMaxAssigned = true; }
    void ClearMinValue() { FMinValue = 0; FMinAssigned = false; }
    void ClearMaxValue() { FMaxValue = 0; FMaxAssigned = false; }
    bool MinValueAssigned() const { return FMinAssigned; }
    bool MaxValueAssigned() const { return FMaxAssigned; }
    // The value lies outside the assigned bounds (a NaN counts as above).
    bool OutOfRange(double aValue) const;

    // FormatFloat pattern of the value when the editor is not being edited.
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& aFormat) { FDisplayFormat = aFormat; }
    // While editing, the text is the plain number unless this is on.
    bool UseDisplayFormatWhenEditing() const { return FUseDisplayFormatWhenEditing; }
    void SetUseDisplayFormatWhenEditing(bool aValue) { FUseDisplayFormatWhenEditing = aValue; }

private:
    double FMinValue = 0;
    double FMaxValue = 0;
    bool FMinAssigned = false;
    bool FMaxAssigned = false;
    QString FDisplayFormat;
    bool FUseDisplayFormatWhenEditing = false;
};

class TCurrencyEditProperties : public TCustomNumericEditProperties
{
public:
    static constexpr const char* DefaultDisplayFormat = "$,0.00;-$,0.00";
    TCurrencyEditProperties() { SetDisplayFormat(QLatin1String(DefaultDisplayFormat)); }

    // Decimals of the plain text while editing.
    int DecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(int aValue) { FDecimalPlaces = aValue; }

private:
    int FDecimalPlaces = 2;
};

enum TSpinEditValueType { svtInteger, svtFloat };

class TSpinEditProperties : public TCustomNumericEditProperties
{
public:
    double Increment() const { return FIncrement; }
    void SetIncrement(double aValue) { FIncrement = aValue; }
    TSpinEditValueType ValueType() const { return FValueType; }
    void SetValueType(TSpinEditValueType aValue) { FValueType = aValue; }
    // Off: an invalid or out-of-range entry is corrected silently and no
    // error reaches the validate event. On: it is reported as an error.
    bool ExceptionOnInvalidInput() const { return FExceptionOnInvalidInput; }
    void SetExceptionOnInvalidInput(bool aValue) { FExceptionOnInvalidInput = aValue; }

private:
    double FIncrement = 1;
    TSpinEditValueType FValueType = svtInteger;
    bool FExceptionOnInvalidInput = false;
};

class TDateEditProperties : public TCustomEditProperties
{
public:
    TDateTime MinDate() const { return FMinDate; }
    TDateTime MaxDate() const { return FMaxDate; }
    void SetMinDate(TDateTime aValue) { FMinDate = aValue; FMinAssigned = true; }
    void SetMaxDate(TDateTime aValue) { FMaxDate = aValue; FMaxAssigned = true; }
    void ClearMinDate() { FMinDate = 0; FMinAssigned = false; }
    void ClearMaxDate() { FMaxDate = 0; FMaxAssigned = false; }
    bool MinDateAssigned() const { return FMinAssigned; }
    bool MaxDateAssigned() const { return FMaxAssigned; }
    // The date (time of day ignored) lies outside the assigned bounds.
    bool OutOfRange(TDateTime aValue) const;

    // The editor offers a button that empties it.
    bool ClearButton() const { return FClearButton; }
    void SetClearButton(bool aValue) { FClearButton = aValue; }
    // The calendar drop-down fades in.
    bool AnimateDropDown() const { return FAnimateDropDown; }
    void SetAnimateDropDown(bool aValue) { FAnimateDropDown = aValue; }

private:
    TDateTime FMinDate = 0;
    TDateTime FMaxDate = 0;
    bool FMinAssigned = false;
    bool FMaxAssigned = false;
    bool FClearButton = false;
    bool FAnimateDropDown = true;
};

// The date editor's edit value for a text that is no date.
inline constexpr double InvalidDateValue = -9999;

// ------------------------------------------------------------ repository

// One shared set of editor properties, a component of its window.
class TEditRepositoryItem : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual TCustomEditProperties& Properties() = 0;
};

template <class P>
class TEditRepositoryItemOf : public TEditRepositoryItem
{
public:
    using TEditRepositoryItem::TEditRepositoryItem;
    P& Properties() override { return FProperties; }

private:
    P FProperties;
};

class TEditRepositoryCurrencyItem : public TEditRepositoryItemOf<TCurrencyEditProperties>
{
    Q_OBJECT
public:
    explicit TEditRepositoryCurrencyItem(QObject* aParent = nullptr) : TEditRepositoryItemOf(aParent) {}
};

class TEditRepositoryDateItem : public TEditRepositoryItemOf<TDateEditProperties>
{
    Q_OBJECT
public:
    explicit TEditRepositoryDateItem(QObject* aParent = nullptr) : TEditRepositoryItemOf(aParent) {}
};

class TEditRepositorySpinItem : public TEditRepositoryItemOf<TSpinEditProperties>
{
    Q_OBJECT
public:
    explicit TEditRepositorySpinItem(QObject* aParent = nullptr) : TEditRepositoryItemOf(aParent) {}
};

// Holds repository items as its children.
class TEditRepository : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    template <class T>
    T* CreateItem(const QString& aName)
    {
        auto* item = new T(this);
        item->setObjectName(aName);
        return item;
    }
};
