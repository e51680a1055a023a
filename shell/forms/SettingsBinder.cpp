#include "shell/forms/SettingsBinder.h"

#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "platform/ui/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace SettingsBinding {

void Show(QCheckBox* aControl, bool aValue)
{
    aControl->setChecked(aValue);
}
bool Read(const QCheckBox* aControl, bool& aValue)
{
    aValue = aControl->isChecked();
    return true;
}

void Show(QSpinBox* aControl, int aValue)
{
    aControl->setValue(aValue);
}
bool Read(const QSpinBox* aControl, int& aValue)
{
    aValue = aControl->value();
    return true;
}

void Show(QDoubleSpinBox* aControl, double aValue)
{
    aControl->setValue(aValue);
}
bool Read(const QDoubleSpinBox* aControl, double& aValue)
{
    aValue = aControl->value();
    return true;
}

void Show(QLineEdit* aControl, const QString& aValue)
{
    aControl->setText(aValue);
}
bool Read(const QLineEdit* aControl, QString& aValue)
{
    aValue = aControl->text();
    return true;
}

void Show(QPlainTextEdit* aControl, const QString& aValue)
{
    aControl->setPlainText(aValue);
}
bool Read(const QPlainTextEdit* aControl, QString& aValue)
{
    aValue = aControl->toPlainText();
    return true;
}

void Show(QComboBox* aControl, int aIndex)
{
    aControl->setCurrentIndex(aIndex);
}
bool Read(const QComboBox* aControl, int& aIndex)
{
    aIndex = aControl->currentIndex();
    return aIndex >= 0;
}

void Show(QComboBox* aControl, const QString& aText)
{
    aControl->setCurrentText(aText);
}
bool Read(const QComboBox* aControl, QString& aText)
{
    aText = aControl->currentText();
    return true;
}

void Show(QLabel* aControl, const QString& aText)
{
    aControl->setText(aText);
}

void Show(TCurrencyEdit* aControl, const Currency& aValue)
{
    aControl->SetValue(aValue.ToDouble());
}
bool Read(const TCurrencyEdit* aControl, Currency& aValue)
{
    aValue = Currency(aControl->Value());
    return true;
}

void Show(TCurrencyEdit* aControl, double aValue)
{
    aControl->SetValue(aValue);
}
bool Read(const TCurrencyEdit* aControl, double& aValue)
{
    aValue = aControl->Value();
    return true;
}

void Show(TSpinEdit* aControl, int aValue)
{
    aControl->SetValue(aValue);
}
bool Read(const TSpinEdit* aControl, int& aValue)
{
    aValue = qRound(aControl->Value());
    return true;
}

void Show(TSpinEdit* aControl, double aValue)
{
    aControl->SetValue(aValue);
}
bool Read(const TSpinEdit* aControl, double& aValue)
{
    aValue = aControl->Value();
    return true;
}

void Show(TDateEdit* aControl, double aDate)
{
    if (aDate == 0)
        aControl->Clear();
    else
        aControl->SetDate(aDate);
}
bool Read(const TDateEdit* aControl, double& aDate)
{
    aDate = aControl->Date();
    return true;
}

void Show(TImageComboBox* aControl, int aValue)
{
    aControl->SetEditValue(aValue);
}
bool Read(const TImageComboBox* aControl, int& aValue)
{
    const QVariant value = aControl->EditValue();
    if (value.isNull())
        return false;
    bool ok = false;
    aValue = value.toInt(&ok);
    return ok;
}

void Show(TImageComboBox* aControl, const QString& aValue)
{
    aControl->SetEditValue(aValue);
}
bool Read(const TImageComboBox* aControl, QString& aValue)
{
    const QVariant value = aControl->EditValue();
    if (value.isNull())
        return false;
    aValue = value.toString();
    return true;
}

void Show(TRadioGroup* aControl, int aIndex)
{
    aControl->SetItemIndex(aIndex);
}
bool Read(const TRadioGroup* aControl, int& aIndex)
{
    aIndex = aControl->ItemIndex();
    return aIndex >= 0;
}

void Show(TCheckComboBox* aControl, unsigned long long aMask)
{
    aControl->SetEditValue(aMask);
}
bool Read(const TCheckComboBox* aControl, unsigned long long& aMask)
{
    aMask = aControl->EditValue();
    return true;
}

void Show(TCheckComboBox* aControl, int aMask)
{
    aControl->SetEditValue(static_cast<unsigned int>(aMask));
}
bool Read(const TCheckComboBox* aControl, int& aMask)
{
    aMask = static_cast<int>(static_cast<unsigned int>(aControl->EditValue()));
    return true;
}

// ------------------------------------------------------------ by field

namespace {

template <class V, class C>
void ShowAs(C* aControl, const TFieldValue& aValue)
{
    Show(aControl, FieldsDetail::ValueAs<V>(aValue));
}

template <class V, class C>
bool ReadAs(const C* aControl, TFieldValue& aValue)
{
    V value{};
    if (!Read(aControl, value))
        return false;
    aValue = FieldsDetail::FieldValueOf<V>(FieldsDetail::KindOf<V>(), value);
    return true;
}

// An Enum row's value as the position of its name (a combo box's index, a
// radio group's button); any other row's value is the position itself.
int ChoicePosition(const TFieldDef& aField, const TFieldValue& aValue)
{
    const TEnumNameList* names = aField.EnumNames();
    return names ? names->IndexOf(aValue.ToInt()) : aValue.ToInt();
}

bool ChoiceValue(const TFieldDef& aField, int aPosition, TFieldValue& aValue)
{
    if (aPosition < 0)
        return false;
    const TEnumNameList* names = aField.EnumNames();
    if (!names)
    {
        aValue = TFieldValue::Int(aPosition);
        return true;
    }
    if (aPosition >= names->Count())
        return false;
    aValue = TFieldValue::Enum((*names)[aPosition].Ordinal);
    return true;
}

bool IsWhole(const TFieldDef& aField)
{
    return aField.Kind() == TFieldKind::Int || aField.Kind() == TFieldKind::Enum;
}

}   // namespace

void ShowField(QCheckBox* aControl, const TFieldDef&, const TFieldValue& aValue)
{
    ShowAs<bool>(aControl, aValue);
}
bool ReadField(const QCheckBox* aControl, const TFieldDef&, TFieldValue& aValue)
{
    return ReadAs<bool>(aControl, aValue);
}

void ShowField(QSpinBox* aControl, const TFieldDef&, const TFieldValue& aValue)
{
    ShowAs<int>(aControl, aValue);
}
bool ReadField(const QSpinBox* aControl, const TFieldDef&, TFieldValue& aValue)
{
    return ReadAs<int>(aControl, aValue);
}

void ShowField(QDoubleSpinBox* aControl, const TFieldDef&, const TFieldValue& aValue)
{
    ShowAs<double>(aControl, aValue);
}
bool ReadField(const QDoubleSpinBox* aControl, const TFieldDef&, TFieldValue& aValue)
{
    return ReadAs<double>(aControl, aValue);
}

void ShowField(QLineEdit* aControl, const TFieldDef&, const TFieldValue& aValue)
{
    ShowAs<QString>(aControl, aValue);
}
bool ReadField(const QLineEdit* aControl, const TFieldDef&, TFieldValue& aValue)
{
    return ReadAs<QString>(aControl, aValue);
}

void ShowField(QPlainTextEdit* aControl, const TFieldDef&, const TFieldValue& aValue)
{
    ShowAs<QString>(aControl, aValue);
}
bool ReadField(const QPlainTextEdit* aControl, const TFieldDef&, TFieldValue& aValue)
{
    return ReadAs<QString>(aControl, aValue);
}

void ShowField(QComboBox* aControl, const TFieldDef& aField, const TFieldValue& aValue)
{
    if (aField.Kind() == TFieldKind::String)
        ShowAs<QString>(aControl, aValue);
    else
        Show(aControl, ChoicePosition(aField, aValue));
}
bool ReadField(const QComboBox* aControl, const TFieldDef& aField, TFieldValue& aValue)
{
    if (aField.Kind() == TFieldKind::String)
        return ReadAs<QString>(aControl, aValue);
    return ChoiceValue(aField, aControl->currentIndex(), aValue);
}

void ShowField(QLabel* aControl, const TFieldDef& aField, const TFieldValue& aValue)
{
    // An Enum shows its name's text.
    const TEnumNameList* names = aField.EnumNames();
    aControl->setText(names ? names->Text(aValue.ToInt()) : aValue.ToString());
}
bool ReadField(const QLabel*, const TFieldDef&, TFieldValue&)
{
    return false;
}

void ShowField(TCurrencyEdit* aControl, const TFieldDef& aField, const TFieldValue& aValue)
{
    if (aField.Kind() == TFieldKind::Money)
        ShowAs<Currency>(aControl, aValue);
    else
        ShowAs<double>(aControl, aValue);
}
bool ReadField(const TCurrencyEdit* aControl, const TFieldDef& aField, TFieldValue& aValue)
{
    return aField.Kind() == TFieldKind::Money ? ReadAs<Currency>(aControl, aValue) : ReadAs<double>(aControl, aValue);
}

void ShowField(TSpinEdit* aControl, const TFieldDef& aField, const TFieldValue& aValue)
{
    if (IsWhole(aField))
        ShowAs<int>(aControl, aValue);
    else
        ShowAs<double>(aControl, aValue);
}
bool ReadField(const TSpinEdit* aControl, const TFieldDef& aField, TFieldValue& aValue)
{
    return IsWhole(aField) ? ReadAs<int>(aControl, aValue) : ReadAs<double>(aControl, aValue);
}

void ShowField(TDateEdit* aControl, const TFieldDef&, const TFieldValue& aValue)
{
    Show(aControl, aValue.ToDate());
}
bool ReadField(const TDateEdit* aControl, const TFieldDef&, TFieldValue& aValue)
{
    double date = 0;
    Read(aControl, date);
    aValue = TFieldValue::Date(date);
    return true;
}

void ShowField(TImageComboBox* aControl, const TFieldDef& aField, const TFieldValue& aValue)
{
    if (aField.Kind() == TFieldKind::String)
        ShowAs<QString>(aControl, aValue);
    else
        ShowAs<int>(aControl, aValue);
}
bool ReadField(const TImageComboBox* aControl, const TFieldDef& aField, TFieldValue& aValue)
{
    return aField.Kind() == TFieldKind::String ? ReadAs<QString>(aControl, aValue) : ReadAs<int>(aControl, aValue);
}

void ShowField(TRadioGroup* aControl, const TFieldDef& aField, const TFieldValue& aValue)
{
    Show(aControl, ChoicePosition(aField, aValue));
}
bool ReadField(const TRadioGroup* aControl, const TFieldDef& aField, TFieldValue& aValue)
{
    return ChoiceValue(aField, aControl->ItemIndex(), aValue);
}

void ShowField(TCheckComboBox* aControl, const TFieldDef&, const TFieldValue& aValue)
{
    ShowAs<int>(aControl, aValue);
}
bool ReadField(const TCheckComboBox* aControl, const TFieldDef&, TFieldValue& aValue)
{
    return ReadAs<int>(aControl, aValue);
}

}   // namespace SettingsBinding

void TSettingsBinder::Bind(std::function<void()> aLoad, std::function<void()> aSave)
{
    FBindings.push_back({std::move(aLoad), std::move(aSave)});
}

void TSettingsBinder::Load() const
{
    for (const TBinding& b : FBindings)
        if (b.Load)
            b.Load();
}

void TSettingsBinder::Save() const
{
    for (const TBinding& b : FBindings)
        if (b.Save)
            b.Save();
}
