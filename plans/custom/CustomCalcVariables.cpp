#include "plans/custom/CustomCalcVariables.h"

using namespace Qt::Literals::StringLiterals;

const TFields<TVariantValue>& TVariantValue::Fields()
{
    using F = TFieldRow<TVariantValue>;
    static const TFields<TVariantValue> fields{
        F{u"Name"_s, &TVariantValue::Name, nullptr, u"Name"_s},
    };
    return fields;
}

TVariantValue* TVariantValues::Add(const QString& aName, const script::Value& aValue)
{
    if (TVariantValue* existing = GetByName(aName))
    {
        existing->SetValue(aValue);
        return existing;
    }
    auto* item = new TVariantValue(aName, aValue);
    TObjectList::Add(item);
    return item;
}

script::Value TVariantValues::GetVariable(const QString& aName) const
{
    const TVariantValue* item = GetByName(aName);
    return item ? item->Value() : script::Value::Null();
}

TVariantValue* TVariantValues::GetByName(const QString& aName) const
{
    for (int k = 0; k < Count(); ++k)
        if (Items(k)->Name().compare(aName, Qt::CaseInsensitive) == 0)
            return Items(k);
    return nullptr;
}

void TVariantValues::Assign(const TVariantValues& aItem)
{
    if (&aItem == this)
        return;
    for (int k = 0; k < aItem.Count(); ++k)
        SetVariable(aItem.Items(k)->Name(), aItem.Items(k)->Value());
}

void SetScriptedVariable(TScriptedVariable& aVariable, const QString& aName, const script::Value& aValue, bool aReturn,
                         bool aOptional)
{
    aVariable.Name = aName;
    aVariable.Value = aValue;
    aVariable.Return = aReturn;
    aVariable.Optional = aOptional;
}
