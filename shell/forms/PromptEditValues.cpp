#include "shell/forms/PromptEditValues.h"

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

// The detail IDs a check combo value names, each written "<ID>".
QStringList CheckComboIDs(const QString& aText)
{
    static const QRegularExpression ids(u"<([^<>]*)>"_s);
    QStringList out;
    for (const QRegularExpressionMatch& m : ids.globalMatch(aText))
        out << m.captured(1);
    return out;
}

QStringList CheckComboDetailIDs(const TCheckComboBox* aBox)
{
    return aBox->property(PromptDetailIDsProperty).toStringList();
}

void SetCheckComboValue(TCheckComboBox* aBox, const script::Value& aValue)
{
    const QStringList ids = CheckComboIDs(PromptValueText(aValue));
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
    if (auto* spinMax = qobject_cast<TSpinEditMaxValue*>(aEdit))
        spinMax->SetValue(PromptNumberOrZero(aValue));
    else if (auto* spin = qobject_cast<TSpinEdit*>(aEdit))
        spin->SetValue(PromptNumberOrZero(aValue));
    else if (auto* date = qobject_cast<TDateEdit*>(aEdit))
        date->SetDate(PromptNumberOrZero(aValue));
    else if (auto* currency = qobject_cast<TCurrencyEdit*>(aEdit))
        currency->SetValue(PromptNumberOrZero(aValue));
    else if (auto* checkCombo = qobject_cast<TCheckComboBox*>(aEdit))
        SetCheckComboValue(checkCombo, aValue);
    else if (auto* combo = qobject_cast<QComboBox*>(aEdit))
        combo->setCurrentIndex(combo->findText(PromptValueText(aValue), Qt::MatchFixedString));
    else if (auto* check = qobject_cast<QCheckBox*>(aEdit))
        check->setChecked(PromptValueChecked(aValue));
    else if (auto* label = qobject_cast<QLabel*>(aEdit))
        label->setText(PromptValueText(aValue));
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
