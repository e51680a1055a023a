#include "core/types/FieldsIni.h"

#include "core/types/IniFiles.h"

#include <cmath>

namespace {
// Beyond this a double holds no exact ten-thousandth, and Currency none at all.
constexpr double MoneyLimit = 9.0e14;

void ReadRows(const TCustomIniFile& aIni, const QString& aSection, void* aObject, const TFieldList& aFields,
              const void* aDefaults)
{
    for (const TFieldDef& field : aFields)
    {
        if (!field.HasKey() || field.ReadOnly())
            continue;
        const QString& key = field.Key();
        const TFieldValue fallback = aDefaults ? field.Get(aDefaults) : field.Default();
        TFieldValue value;
        switch (field.Kind())
        {
        case TFieldKind::Int: value = TFieldValue::Int(aIni.ReadInteger(aSection, key, fallback.ToInt())); break;
        case TFieldKind::Enum: {
            int ordinal = aIni.ReadInteger(aSection, key, fallback.ToInt());
            const TEnumNameList* names = field.EnumNames();
            if (names && names->Count() > 0 && !names->Contains(ordinal))
                ordinal = (*names)[0].Ordinal;
            value = TFieldValue::Enum(ordinal);
            break;
        }
        case TFieldKind::Double: value = TFieldValue::Double(aIni.ReadFloat(aSection, key, fallback.ToDouble())); break;
        case TFieldKind::Money: {
            const double amount = aIni.ReadFloat(aSection, key, fallback.ToDouble());
            value = std::isfinite(amount) && std::fabs(amount) < MoneyLimit ? TFieldValue::Money(Currency(amount))
                                                                             : fallback;
            break;
        }
        case TFieldKind::Date: value = TFieldValue::Date(aIni.ReadDate(aSection, key, fallback.ToDate())); break;
        case TFieldKind::Bool: value = TFieldValue::Bool(aIni.ReadBool(aSection, key, fallback.ToBool())); break;
        case TFieldKind::String:
            value = TFieldValue::String(aIni.ReadString(aSection, key, fallback.ToString()));
            break;
        }
        if (field.Kind() != TFieldKind::String && field.Kind() != TFieldKind::Bool && !field.KeyAccepts(value.ToDouble()))
            value = fallback;
        field.Set(aObject, value);
    }
}
}   // namespace

void ReadIni(const TCustomIniFile& aIni, const QString& aSection, void* aObject, const TFieldList& aFields)
{
    ReadRows(aIni, aSection, aObject, aFields, nullptr);
}

void ReadIni(const TCustomIniFile& aIni, const QString& aSection, void* aObject, const TFieldList& aFields,
             const void* aDefaults)
{
    ReadRows(aIni, aSection, aObject, aFields, aDefaults);
}

void WriteIni(TCustomIniFile& aIni, const QString& aSection, const void* aObject, const TFieldList& aFields)
{
    for (const TFieldDef& field : aFields)
    {
        if (!field.HasKey())
            continue;
        const QString& key = field.Key();
        const TFieldValue value = field.Get(aObject);
        switch (field.Kind())
        {
        case TFieldKind::Int:
        case TFieldKind::Enum: aIni.WriteInteger(aSection, key, value.ToInt()); break;
        case TFieldKind::Double: aIni.WriteFloat(aSection, key, value.ToDouble()); break;
        case TFieldKind::Money: aIni.WriteString(aSection, key, value.ToMoney().ToString()); break;
        case TFieldKind::Date: aIni.WriteDate(aSection, key, value.ToDate()); break;
        case TFieldKind::Bool: aIni.WriteBool(aSection, key, value.ToBool()); break;
        case TFieldKind::String: aIni.WriteString(aSection, key, value.ToString()); break;
        }
    }
}
