#pragma once
// Binds the controls of a settings page to the values of its settings
// objects, once: each binding names a control, the object and the
// object's getter and setter. Load shows every bound value in its control,
// Save hands every control's value to its setter, both in binding order.
// The page base (TfrmSetupBase) owns one binder and loads and saves it;
// a page binds in its constructor and writes only its special cases.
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
// With nullptr as the setter a binding only shows its value.
// A binding with a null control or object is not made, so a page whose
// settings object is missing shows and saves nothing for it. The binder
// neither owns the controls nor the objects: they must outlive it, as the
// page's own child controls and the program's settings objects do.
#include <QString>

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
}  // namespace SettingsBinding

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
