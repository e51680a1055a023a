#include "shell/forms/PromptEditValues.h"

#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "core/ui/EditHelpers.h"
#include "plans/PromptCustomDefine.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString PromptValueText(const script::Value& aValue)
{
    return aValue.IsNull() || aValue.IsEmpty() ? QString() : aValue.ToString();
}

bool PromptValueChecked(const script::Value& aValue)
{
    if (aValue.Kind() == script::ValueKind::Bool)
        return aValue.ToBool();
    if (aValue.IsNumber())
        return aValue.ToDouble() != 0;
    const QString text = PromptValueText(aValue).trimmed();
    return text == u"1"_s || text.compare(u"True"_s, Qt::CaseInsensitive) == 0;
}

QString DefaultText(const TCustomPromptDef* aPromptDef)
{
    return aPromptDef ? aPromptDef->DefaultValue() : QString();
}

// The detail IDs a check combo value names, each written "<ID>".
QStringList CheckComboIDs(const QString& aText)
{
    static const QRegularExpression ids(u"<([^<>]*)>"_s);
    QStringList out;
    for (const QRegularExpressionMatch& m : ids.globalMatch(aText))
        out << m.captured(1);
    return out;
}

// The text is nothing but "<ID>" items (or empty: none ticked).
bool IsCheckComboList(const QString& aText)
{
    static const QRegularExpression list(u"^(<[^<>]*>)*$"_s);
    return list.match(aText.trimmed()).hasMatch();
}

// A stored value the check combo cannot read in full gives way to the
// prompt's default, or to what can be read of the default.
QStringList CheckComboValueIDs(const script::Value& aValue, const TCustomPromptDef* aPromptDef)
{
    const QString text = PromptValueText(aValue);
    if (IsCheckComboList(text))
        return CheckComboIDs(text);
    return CheckComboIDs(DefaultText(aPromptDef));
}

// A number as a currency or percent editor reads it: numbers as they are;
// a text without its "$" and "%" signs when what is left reads as a number
// written without thousands separators; else the prompt's default read the
// same way (0 when that is no number either).
double PromptCurrencyValue(const script::Value& aValue, const TCustomPromptDef* aPromptDef, bool aUseDefault = true)
{
    if (aValue.IsNumber())
        return aValue.ToDouble();
    QString text = PromptValueText(aValue);
    text.remove(u'$');
    text.remove(u'%');
    text = text.trimmed();
    double number = 0;
    if (!text.isEmpty() && !text.contains(u',') && TryStrToFloat(text, number))
        return number;
    return aUseDefault ? PromptCurrencyValue(script::Value(DefaultText(aPromptDef)), nullptr, false) : 0;
}

// A whole number for a spin editor; aCurrent when the text is none.
double PromptSpinValue(const script::Value& aValue, double aCurrent)
{
    if (aValue.IsNumber())
        return aValue.ToDouble();
    bool ok = false;
    const int number = PromptValueText(aValue).trimmed().toInt(&ok);
    return ok ? number : aCurrent;
}

// A date from a text in the program's date format ("/"), else from a date
// number; null for an empty value or a text that is neither.
std::optional<double> PromptDateValue(const script::Value& aValue)
{
    if (aValue.IsNumber())
        return aValue.ToDouble();
    const QString text = PromptValueText(aValue).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    TDateTime date = 0;
    if (text.contains(u'/'))
        return TryStrToDate(text, date) ? std::optional<double>(date) : std::nullopt;
    return PromptNumberOrZero(aValue);
}

// The item of the value's text; else the prompt's default when listed;
// else the first item.
int ComboIndex(const QComboBox* aBox, const script::Value& aValue, const TCustomPromptDef* aPromptDef)
{
    int index = aBox->findText(PromptValueText(aValue), Qt::MatchFixedString);
    if (index < 0 && aPromptDef)
        index = aBox->findText(DefaultText(aPromptDef), Qt::MatchFixedString);
    if (index < 0 && aBox->count() > 0)
        index = 0;
    return index;
}

QStringList CheckComboDetailIDs(const TCheckComboBox* aBox)
{
    return aBox->property(PromptDetailIDsProperty).toStringList();
}

void SetCheckComboValue(TCheckComboBox* aBox, const script::Value& aValue, const TCustomPromptDef* aPromptDef)
{
    const QStringList ids = CheckComboValueIDs(aValue, aPromptDef);
    const QStringList details = CheckComboDetailIDs(aBox);
    for (int i = 0; i < aBox->ItemCount(); ++i)
    {
        const int detail = aBox->Tag(i);
        bool checked = false;
        if (detail >= 0 && detail < details.size())
            for (const QString& id : ids)
                checked = checked || id.compare(details[detail], Qt::CaseInsensitive) == 0;
        aBox->SetChecked(i, checked);
    }
}

}   // namespace

void FillPromptCheckCombo(TCheckComboBox* aBox, const TCustomPromptDef& aPromptDef)
{
    aBox->ClearItems();
    QStringList ids;
    for (int i = 0; i < aPromptDef.DetailItems.Count(); ++i)
    {
        aBox->AddItem(aPromptDef.DetailItems[i]->Description, i);
        ids << aPromptDef.DetailItems[i]->ID;
    }
    aBox->setProperty(PromptDetailIDsProperty, ids);
}

double PromptNumberOrZero(const script::Value& aValue)
{
    if (aValue.IsNumber())
        return aValue.ToDouble();
    double number = 0;
    if (aValue.Kind() == script::ValueKind::String && TryStrToFloat(aValue.ToString().trimmed(), number))
        return number;
    return 0;
}

void SetEditValue(QObject* aEdit, const script::Value& aValue, const TCustomPromptDef* aPromptDef)
{
    // A stored value the editor cannot take (an item the plan no longer
    // lists, a number written with separators) shows the prompt's default.
    if (auto* spinMax = qobject_cast<TSpinEditMaxValue*>(aEdit))
        spinMax->SetValue(PromptSpinValue(aValue, spinMax->SpinEdit()->Value()));
    else if (auto* spin = qobject_cast<TSpinEdit*>(aEdit))
        spin->SetValue(PromptSpinValue(aValue, spin->Value()));
    else if (auto* date = qobject_cast<TDateEdit*>(aEdit))
    {
        if (const std::optional<double> value = PromptDateValue(aValue))
            date->SetDate(*value);
    }
    else if (auto* currency = qobject_cast<TCurrencyEdit*>(aEdit))
        currency->SetValue(PromptCurrencyValue(aValue, aPromptDef));
    else if (auto* checkCombo = qobject_cast<TCheckComboBox*>(aEdit))
        SetCheckComboValue(checkCombo, aValue, aPromptDef);
    else if (auto* combo = qobject_cast<QComboBox*>(aEdit))
        combo->setCurrentIndex(ComboIndex(combo, aValue, aPromptDef));
    else if (auto* check = qobject_cast<QCheckBox*>(aEdit))
        check->setChecked(PromptValueChecked(aValue));
    else if (auto* label = qobject_cast<QLabel*>(aEdit))
        label->setText(PromptValueText(aValue).isEmpty() ? DefaultText(aPromptDef) : PromptValueText(aValue));
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(aEdit))
        memo->setPlainText(PromptValueText(aValue));
    else if (auto* line = qobject_cast<QLineEdit*>(aEdit))
        line->setText(PromptValueText(aValue));
    else
        throw Exception(u"Unable to set classes value: ["_s +
                        (aEdit ? QString::fromLatin1(aEdit->metaObject()->className()) : u"nil"_s) + u"]"_s);
}

script::Value GetEditValue(const QObject* aEdit)
{
    if (auto* spinMax = qobject_cast<const TSpinEditMaxValue*>(aEdit))
        return GetEditValue(spinMax->SpinEdit());
    if (auto* spin = qobject_cast<const TSpinEdit*>(aEdit))
    {
        if (spin->ActiveProperties().ValueType() == svtFloat)
            return script::Value(spin->Value());
        return script::Value(static_cast<std::int64_t>(std::llround(spin->Value())));
    }
    if (auto* date = qobject_cast<const TDateEdit*>(aEdit))
        return date->HasValue() ? script::Value::Date(date->Date()) : script::Value::Null();
    if (auto* currency = qobject_cast<const TCurrencyEdit*>(aEdit))
        return script::Value(currency->Value());
    if (auto* checkCombo = qobject_cast<const TCheckComboBox*>(aEdit))
    {
        const QStringList details = CheckComboDetailIDs(checkCombo);
        QString text;
        for (int i = 0; i < checkCombo->ItemCount(); ++i)
            if (checkCombo->Checked(i))
                text += u"<"_s + details.value(checkCombo->Tag(i)) + u">"_s;
        return text.isEmpty() ? script::Value::Null() : script::Value(text);
    }
    if (auto* combo = qobject_cast<const QComboBox*>(aEdit))
        return script::Value(combo->currentText());
    if (auto* check = qobject_cast<const QCheckBox*>(aEdit))
        return script::Value(check->isChecked() ? u"1"_s : u"0"_s);
    if (auto* label = qobject_cast<const QLabel*>(aEdit))
        return script::Value(label->text());
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(aEdit))
        return script::Value(memo->toPlainText());
    if (auto* line = qobject_cast<const QLineEdit*>(aEdit))
        return script::Value(line->text());
    throw Exception(u"Unable to access classes value. ["_s +
                    (aEdit ? QString::fromLatin1(aEdit->metaObject()->className()) : u"nil"_s) + u"]"_s);
}
