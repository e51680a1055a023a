#pragma once
// Binds the controls of an input page to the values of an object, once:
// each binding names a control, the object and the object's getter and
// setter. The object is anything with them: a settings class, a
// calculator's inputs, a data module's record. Load shows every bound value
// in its control, Save hands every control's value to its setter, both in
// binding order. The settings page base (TfrmSetupBase) owns one binder
// and loads and saves it; a page binds in its constructor and writes only
// its special cases. A window binds through the form helpers' AddBound…
// (FormHelpers.h), which make the control and bind it in one line.
//
//   Bind(lcbStatusVisible, FConfig, &TSystemSetup::StatusVisible, &TSystemSetup::SetStatusVisible);
//   Bind(cbPreviewTime, FSetup, &TReportsSetup::PreviewTime, &TReportsSetup::SetPreviewTime);
//
// The controls and values that go together:
//   QCheckBox       bool (checked)
//   QSpinBox        int
//   QDoubleSpinBox  double
//   QLineEdit       QString (text)
//   QPlainTextEdit  QString (plain text)
//   QComboBox       an int or an enumeration (the item index, the ordinal;
//                   with no item selected nothing is saved), or QString
//                   (the current text; an editable box takes any text, a
//                   fixed one selects the item of that text)
//   QLabel          QString, shown only (bound with nullptr as the setter)
//   TCurrencyEdit   Currency or double (an empty editor gives 0); the
//   TPercentEdit    editor's range check refuses an entry out of its
//                   bounds before it reaches the object
//   TSpinEdit       int or double (an empty editor gives 0; an int takes
//                   the entry rounded)
//   TDateEdit       TDateTime (0 empties the editor; an empty one gives 0)
//   TImageComboBox  an int or an enumeration as the value of an item, or a
//                   QString value: a value no item has chooses none, and
//                   with none chosen nothing is saved
//   TRadioGroup     an int or an enumeration as the position of a button;
//                   out of range chooses none, and nothing is saved then
//   TCheckComboBox  an int or unsigned long long bit mask (bit n: item n
//                   ticked), or a TSet
// With nullptr as the setter a binding only shows its value.
//
// A binding may also name a row of the object's field table (TObject::Fields(),
// core/types/Fields.h) instead of a getter and setter:
//
//   Bind(cedBalance, &FInputs, QStringLiteral("Balance"));
//
// The control then shows and gives the row's kind: a currency editor Money
// (or a number), a spin editor an Int (or a number), a plain combo box or a
// radio group an Enum by the position of its value among the row's names
// (a value not among them chooses none), an image combo box an Enum by its
// items' values. A value the row refuses (an ordinal its names do not
// list) leaves the object as it was; a read-only row is shown only. A name
// the table lacks raises EFieldNotFound when the binding is made.
// A binding with a null control or object is not made, so a page whose
// settings object is missing shows and saves nothing for it. The binder
// neither owns the controls nor the objects: they must outlive it, as the
// page's own child controls and the program's settings objects do.
#include "core/types/Currency.h"
#include "core/types/Fields.h"
#include "core/types/Set.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TCheckComboBox;
class TCurrencyEdit;
class TDateEdit;
class TImageComboBox;
class TRadioGroup;
class TSpinEdit;

// How each kind of control shows and gives a value; Read is false when the
// control holds none (a combo box without a selected item), and the value
// is then not saved.
namespace SettingsBinding {
void Show(QCheckBox* aControl, bool aValue);
bool Read(const QCheckBox* aControl, bool& aValue);
void Show(QSpinBox* aControl, int aValue);
bool Read(const QSpinBox* aControl, int& aValue);
void Show(QDoubleSpinBox* aControl, double aValue);
bool Read(const QDoubleSpinBox* aControl, double& aValue);
void Show(QLineEdit* aControl, const QString& aValue);
bool Read(const QLineEdit* aControl, QString& aValue);
void Show(QPlainTextEdit* aControl, const QString& aValue);
bool Read(const QPlainTextEdit* aControl, QString& aValue);
void Show(QComboBox* aControl, int aIndex);
bool Read(const QComboBox* aControl, int& aIndex);
void Show(QComboBox* aControl, const QString& aText);
bool Read(const QComboBox* aControl, QString& aText);
void Show(QLabel* aControl, const QString& aText);
void Show(TCurrencyEdit* aControl, const Currency& aValue);
bool Read(const TCurrencyEdit* aControl, Currency& aValue);
void Show(TCurrencyEdit* aControl, double aValue);
bool Read(const TCurrencyEdit* aControl, double& aValue);
void Show(TSpinEdit* aControl, int aValue);
bool Read(const TSpinEdit* aControl, int& aValue);
void Show(TSpinEdit* aControl, double aValue);
bool Read(const TSpinEdit* aControl, double& aValue);
void Show(TDateEdit* aControl, double aDate);
bool Read(const TDateEdit* aControl, double& aDate);
void Show(TImageComboBox* aControl, int aValue);
bool Read(const TImageComboBox* aControl, int& aValue);
void Show(TImageComboBox* aControl, const QString& aValue);
bool Read(const TImageComboBox* aControl, QString& aValue);
void Show(TRadioGroup* aControl, int aIndex);
bool Read(const TRadioGroup* aControl, int& aIndex);
void Show(TCheckComboBox* aControl, unsigned long long aMask);
bool Read(const TCheckComboBox* aControl, unsigned long long& aMask);
void Show(TCheckComboBox* aControl, int aMask);
bool Read(const TCheckComboBox* aControl, int& aMask);
template <class E, std::size_t N>
void Show(TCheckComboBox* aControl, const TSet<E, N>& aSet)
{
    Show(aControl, aSet.ToMask());
}
template <class E, std::size_t N>
bool Read(const TCheckComboBox* aControl, TSet<E, N>& aSet)
{
    unsigned long long mask = 0;
    if (!Read(aControl, mask))
        return false;
    aSet = TSet<E, N>::FromMask(mask);
    return true;
}

// The same by a row of a field table: the value the row gives, shown in the
// control; the control's value as a field value (false: none to save).
void ShowField(QCheckBox* aControl, const TFieldDef& aField, const TFieldValue& aValue);
bool ReadField(const QCheckBox* aControl, const TFieldDef& aField, TFieldValue& aValue);
void ShowField(QSpinBox* aControl, const TFieldDef& aField, const TFieldValue& aValue);
bool ReadField(const QSpinBox* aControl, const TFieldDef& aField, TFieldValue& aValue);
void ShowField(QDoubleSpinBox* aControl, const TFieldDef& aField, const TFieldValue& aValue);
bool ReadField(const QDoubleSpinBox* aControl, const TFieldDef& aField, TFieldValue& aValue);
void ShowField(QLineEdit* aControl, const TFieldDef& aField, const TFieldValue& aValue);
bool ReadField(const QLineEdit* aControl, const TFieldDef& aField, TFieldValue& aValue);
void ShowField(QPlainTextEdit* aControl, const TFieldDef& aField, const TFieldValue& aValue);
bool ReadField(const QPlainTextEdit* aControl, const TFieldDef& aField, TFieldValue& aValue);
void ShowField(QComboBox* aControl, const TFieldDef& aField, const TFieldValue& aValue);
bool ReadField(const QComboBox* aControl, const TFieldDef& aField, TFieldValue& aValue);
void ShowField(QLabel* aControl, const TFieldDef& aField, const TFieldValue& aValue);
bool ReadField(const QLabel* aControl, const TFieldDef& aField, TFieldValue& aValue);
void ShowField(TCurrencyEdit* aControl, const TFieldDef& aField, const TFieldValue& aValue);
bool ReadField(const TCurrencyEdit* aControl, const TFieldDef& aField, TFieldValue& aValue);
void ShowField(TSpinEdit* aControl, const TFieldDef& aField, const TFieldValue& aValue);
bool ReadField(const TSpinEdit* aControl, const TFieldDef& aField, TFieldValue& aValue);
void ShowField(TDateEdit* aControl, const TFieldDef& aField, const TFieldValue& aValue);
bool ReadField(const TDateEdit* aControl, const TFieldDef& aField, TFieldValue& aValue);
void ShowField(TImageComboBox* aControl, const TFieldDef& aField, const TFieldValue& aValue);
bool ReadField(const TImageComboBox* aControl, const TFieldDef& aField, TFieldValue& aValue);
void ShowField(TRadioGroup* aControl, const TFieldDef& aField, const TFieldValue& aValue);
bool ReadField(const TRadioGroup* aControl, const TFieldDef& aField, TFieldValue& aValue);
void ShowField(TCheckComboBox* aControl, const TFieldDef& aField, const TFieldValue& aValue);
bool ReadField(const TCheckComboBox* aControl, const TFieldDef& aField, TFieldValue& aValue);
}   // namespace SettingsBinding

class TSettingsBinder
{
public:
    // aGet and aSet are member functions of TObject (or anything std::invoke
    // calls with the object); the value type is what aGet returns.
    template <class TControl, class TObject, class TGet, class TSet>
    void Bind(TControl* aControl, TObject* aObject, TGet aGet, TSet aSet)
    {
        if (!aControl || !aObject)
            return;
        using TValue = std::decay_t<std::invoke_result_t<TGet, TObject*>>;
        using TStored = std::conditional_t<std::is_enum_v<TValue>, int, TValue>;
        std::function<void()> load = [aControl, aObject, aGet] {
            SettingsBinding::Show(aControl, static_cast<TStored>(std::invoke(aGet, aObject)));
        };
        std::function<void()> save;
        if constexpr (!std::is_null_pointer_v<TSet>)
            save = [aControl, aObject, aSet] {
                TStored value{};
                if (SettingsBinding::Read(aControl, value))
                    std::invoke(aSet, aObject, static_cast<TValue>(value));
            };
        Bind(std::move(load), std::move(save));
    }
    // aField names a row of TObject::Fields().
    template <class TControl, class TObject>
    void Bind(TControl* aControl, TObject* aObject, const QString& aField)
    {
        if (aControl && aObject)
            BindField(aControl, static_cast<void*>(aObject), TObject::Fields().Field(aField));
    }
    // aField is a row of the table of aObject's class; the table outlives
    // the binder (tables are made once per class).
    template <class TControl>
    void BindField(TControl* aControl, void* aObject, const TFieldDef& aField)
    {
        const TFieldDef* field = &aField;
        std::function<void()> save;
        if (!aField.ReadOnly())
            save = [aControl, aObject, field] {
                TFieldValue value;
                if (SettingsBinding::ReadField(aControl, *field, value))
                    field->Set(aObject, value);
            };
        Bind([aControl, aObject, field] { SettingsBinding::ShowField(aControl, *field, field->Get(aObject)); },
             std::move(save));
    }
    // A binding of its own kind: aLoad shows the value, aSave stores it.
    void Bind(std::function<void()> aLoad, std::function<void()> aSave);

    void Load() const;
    void Save() const;
    int Count() const { return static_cast<int>(FBindings.size()); }

private:
    struct TBinding
    {
        std::function<void()> Load;
        std::function<void()> Save;
    };
    std::vector<TBinding> FBindings;
};
