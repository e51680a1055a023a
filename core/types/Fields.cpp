#include "core/types/Fields.h"

#include "core/types/FormatPictures.h"

#include <cmath>

QString FieldKindName(TFieldKind aKind)
{
    switch (aKind)
    {
    case TFieldKind::Int: return QStringLiteral("Int");
    case TFieldKind::Double: return QStringLiteral("Double");
    case TFieldKind::Money: return QStringLiteral("Money");
    case TFieldKind::Date: return QStringLiteral("Date");
    case TFieldKind::Bool: return QStringLiteral("Bool");
    case TFieldKind::String: return QStringLiteral("String");
    case TFieldKind::Enum: return QStringLiteral("Enum");
    }
    return QString::number(static_cast<int>(aKind));
}

// --- TFieldValue -------------------------------------------------------------------

namespace {
bool TextIsTrue(const QString& aText)
{
    const QString text = aText.trimmed();
    return text.compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0 ||
           text.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0 || text == QStringLiteral("1") ||
           text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

int RoundedInt(double aValue)
{
    return static_cast<int>(std::lround(aValue));
}
}   // namespace

TFieldValue TFieldValue::FromVariant(TFieldKind aKind, const QVariant& aValue)
{
    if (!aValue.isValid() || aValue.isNull())
        return {};
    switch (aKind)
    {
    case TFieldKind::Int: return Int(aValue.toInt());
    case TFieldKind::Enum: return Enum(aValue.toInt());
    case TFieldKind::Double: return Double(aValue.toDouble());
    case TFieldKind::Date: return Date(aValue.toDouble());
    case TFieldKind::Money: return Money(Currency(aValue.toDouble()));
    case TFieldKind::Bool:
        return Bool(aValue.typeId() == QMetaType::QString ? TextIsTrue(aValue.toString()) : aValue.toBool());
    case TFieldKind::String: return String(aValue.toString());
    }
    return {};
}

int TFieldValue::ToInt() const
{
    return std::visit(
        [](const auto& aValue) -> int {
            using V = std::decay_t<decltype(aValue)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<V, int>)
                return aValue;
            else if constexpr (std::is_same_v<V, double>)
                return RoundedInt(aValue);
            else if constexpr (std::is_same_v<V, Currency>)
                return RoundedInt(aValue.ToDouble());
            else if constexpr (std::is_same_v<V, bool>)
                return aValue ? 1 : 0;
            else
                return RoundedInt(aValue.trimmed().toDouble());
        },
        FValue);
}

double TFieldValue::ToDouble() const
{
    return std::visit(
        [](const auto& aValue) -> double {
            using V = std::decay_t<decltype(aValue)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, double>)
                return aValue;
            else if constexpr (std::is_same_v<V, Currency>)
                return aValue.ToDouble();
            else if constexpr (std::is_same_v<V, bool>)
                return aValue ? 1 : 0;
            else
                return aValue.trimmed().toDouble();
        },
        FValue);
}

Currency TFieldValue::ToMoney() const
{
    return std::visit(
        [](const auto& aValue) -> Currency {
            using V = std::decay_t<decltype(aValue)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return Currency();
            else if constexpr (std::is_same_v<V, int>)
                return Currency(aValue);
            else if constexpr (std::is_same_v<V, double>)
                return Currency(aValue);
            else if constexpr (std::is_same_v<V, Currency>)
                return aValue;
            else if constexpr (std::is_same_v<V, bool>)
                return Currency(aValue ? 1 : 0);
            else
            {
                // Exact for decimal text ("0.0001" is one count); no number is 0.
                const QString text = aValue.trimmed();
                bool number = false;
                text.toDouble(&number);
                return number ? Currency::FromString(text) : Currency();
            }
        },
        FValue);
}

bool TFieldValue::ToBool() const
{
    return std::visit(
        [](const auto& aValue) -> bool {
            using V = std::decay_t<decltype(aValue)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return false;
            else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, double> || std::is_same_v<V, bool>)
                return aValue != 0;
            else if constexpr (std::is_same_v<V, Currency>)
                return aValue != Currency();
            else
                return TextIsTrue(aValue);
        },
        FValue);
}

QString TFieldValue::ToString() const
{
    if (IsNull())
        return {};
    switch (FKind)
    {
    case TFieldKind::Date: return DateToStr(ToDouble());
    default: break;
    }
    return std::visit(
        [](const auto& aValue) -> QString {
            using V = std::decay_t<decltype(aValue)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<V, int>)
                return QString::number(aValue);
            else if constexpr (std::is_same_v<V, double>)
                return QString::number(aValue, 'g', 17);
            else if constexpr (std::is_same_v<V, Currency>)
                return aValue.ToString();
            else if constexpr (std::is_same_v<V, bool>)
                return aValue ? QStringLiteral("True") : QStringLiteral("False");
            else
                return aValue;
        },
        FValue);
}

QVariant TFieldValue::ToVariant() const
{
    if (IsNull())
        return {};
    switch (FKind)
    {
    case TFieldKind::Int:
    case TFieldKind::Enum: return ToInt();
    case TFieldKind::Double:
    case TFieldKind::Date:
    case TFieldKind::Money: return ToDouble();
    case TFieldKind::Bool: return ToBool();
    case TFieldKind::String: return ToString();
    }
    return {};
}

TFieldValue TFieldValue::As(TFieldKind aKind) const
{
    if (IsNull())
        return {};
    switch (aKind)
    {
    case TFieldKind::Int: return Int(ToInt());
    case TFieldKind::Enum: return Enum(ToInt());
    case TFieldKind::Double: return Double(ToDouble());
    case TFieldKind::Date: return Date(ToDouble());
    case TFieldKind::Money: return Money(ToMoney());
    case TFieldKind::Bool: return Bool(ToBool());
    case TFieldKind::String: return String(ToString());
    }
    return {};
}

bool TFieldValue::operator==(const TFieldValue& aOther) const
{
    if (IsNull() || aOther.IsNull())
        return IsNull() == aOther.IsNull();
    return FKind == aOther.FKind && FValue == aOther.FValue;
}

// --- TEnumNameList -----------------------------------------------------------------

const TEnumName* TEnumNameList::Find(int aOrdinal) const
{
    const int index = IndexOf(aOrdinal);
    return index < 0 ? nullptr : &FNames[static_cast<std::size_t>(index)];
}

const TEnumName* TEnumNameList::FindIdentifier(const QString& aIdentifier) const
{
    for (const TEnumName& name : FNames)
        if (name.Identifier.compare(aIdentifier, Qt::CaseInsensitive) == 0)
            return &name;
    return nullptr;
}

int TEnumNameList::IndexOf(int aOrdinal) const
{
    for (std::size_t i = 0; i < FNames.size(); ++i)
        if (FNames[i].Ordinal == aOrdinal)
            return static_cast<int>(i);
    return -1;
}

QString TEnumNameList::Text(int aOrdinal) const
{
    const TEnumName* name = Find(aOrdinal);
    return name ? name->Text : QString::number(aOrdinal);
}

QStringList TEnumNameList::Texts() const
{
    QStringList texts;
    texts.reserve(Count());
    for (const TEnumName& name : FNames)
        texts.append(name.Text);
    return texts;
}

// --- TFieldDef ----------------------------------------------------------------------

TFieldDef::TFieldDef(QString aName, TFieldKind aKind, TGet aGet, TSet aSet, QString aCaption, QString aFormat,
                     std::shared_ptr<const TEnumNameList> aNames)
    : FName(std::move(aName)), FKind(aKind), FGet(std::move(aGet)), FSet(std::move(aSet)),
      FCaption(std::move(aCaption)), FFormat(std::move(aFormat)), FColumn(FName), FNames(std::move(aNames))
{}

bool TFieldDef::Set(void* aObject, const TFieldValue& aValue) const
{
    if (!FSet || aValue.IsNull())
        return false;
    const TFieldValue value = aValue.Kind() == FKind ? aValue : aValue.As(FKind);
    if (FNames && !FNames->Contains(value.ToInt()))
        return false;
    FSet(aObject, value);
    return true;
}

QString TFieldDef::DisplayText(const void* aObject) const
{
    const TFieldValue value = Get(aObject);
    if (value.IsNull())
        return {};
    switch (FKind)
    {
    case TFieldKind::Enum: return FNames ? FNames->Text(value.ToInt()) : value.ToString();
    case TFieldKind::Date: return FFormat.isEmpty() ? value.ToString() : FormatDateTime(FFormat, value.ToDouble());
    case TFieldKind::Int:
    case TFieldKind::Double:
    case TFieldKind::Money: return FFormat.isEmpty() ? value.ToString() : FormatFloat(FFormat, value.ToDouble());
    case TFieldKind::Bool:
    case TFieldKind::String: break;
    }
    return value.ToString();
}

// --- TFieldList ---------------------------------------------------------------------

int TFieldList::IndexOf(const QString& aName) const
{
    for (std::size_t i = 0; i < FFields.size(); ++i)
        if (FFields[i].Name().compare(aName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

const TFieldDef* TFieldList::Find(const QString& aName) const
{
    const int index = IndexOf(aName);
    return index < 0 ? nullptr : &FFields[static_cast<std::size_t>(index)];
}

const TFieldDef& TFieldList::Field(const QString& aName) const
{
    if (const TFieldDef* field = Find(aName))
        return *field;
    throw EFieldNotFound(aName);
}

TFieldList TFieldList::Rows(std::initializer_list<QString> aNames) const
{
    std::vector<TFieldDef> rows;
    rows.reserve(aNames.size());
    for (const QString& name : aNames)
        rows.push_back(Field(name));
    return TFieldList(std::move(rows));
}

const TFieldDef* TFieldList::FindColumn(const QString& aColumn) const
{
    for (const TFieldDef& field : FFields)
        if (field.Stored() && field.Column().compare(aColumn, Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

bool TFieldList::Equal(const void* aA, const void* aB, TFieldRows aRows) const
{
    for (const TFieldDef& field : FFields)
        if ((aRows == TFieldRows::All || field.Stored()) && !(field.Get(aA) == field.Get(aB)))
            return false;
    return true;
}

void TFieldList::Copy(const void* aFrom, void* aTo) const
{
    for (const TFieldDef& field : FFields)
        if (!field.ReadOnly())
            field.Set(aTo, field.Get(aFrom));
}

EFieldNotFound::EFieldNotFound(const QString& aName)
    : std::invalid_argument((QStringLiteral("No field named ") + aName).toStdString())
{}
