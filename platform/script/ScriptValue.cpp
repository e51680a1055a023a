#include "platform/script/ScriptValue.h"

#include "core/types/SysUtils.h"

#include <cmath>
#include <limits>

namespace script {

namespace {

[[noreturn]] void CannotConvert(const Value& v, const char* aTo)
{
    throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                            .arg(QLatin1String(Value::KindName(v.Kind())), QLatin1String(aTo)));
}

std::int64_t RoundDouble(long double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= static_cast<long double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    if (d <= static_cast<long double>(std::numeric_limits<std::int64_t>::min()))
        return std::numeric_limits<std::int64_t>::min();
    return RoundHalfEven(d);
}

double TextToDouble(const Value& v)
{
    double d = 0;
    if (TryStrToFloat(v.AsString().trimmed(), d))
        return d;
    // Integers written in hexadecimal are numbers too.
    int i = 0;
    if (TryStrToInt(v.AsString().trimmed(), i))
        return i;
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(v.AsString()));
}

}   // namespace

const char* Value::KindName(ValueKind k)
{
    switch (k)
    {
    case ValueKind::Empty: return "Empty";
    case ValueKind::Null: return "Null";
    case ValueKind::Bool: return "Boolean";
    case ValueKind::Int: return "Int64";
    case ValueKind::Double: return "Double";
    case ValueKind::Currency: return "Currency";
    case ValueKind::Date: return "Date";
    case ValueKind::String: return "String";
    case ValueKind::Object: return "Object";
    case ValueKind::Class: return "Class";
    case ValueKind::Array: return "Array";
    }
    return "Unknown";
}

std::int64_t TolerantTextToInt(const QString& aText)
{
    // Only the leading number counts; the first comma is a decimal point.
    QString t = aText;
    int comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0)
        t[comma] = QLatin1Char('.');
    int i = 0;
    const int n = t.size();
    while (i < n && t[i].isSpace())
        ++i;
    const int start = i;
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    const int digitsStart = i;
    while (i < n && t[i].isDigit())
        ++i;
    bool any = i > digitsStart;
    if (i < n && t[i] == QLatin1Char('.'))
    {
        ++i;
        const int fracStart = i;
        while (i < n && t[i].isDigit())
            ++i;
        any = any || i > fracStart;
    }
    if (!any)
        return 0;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E')))
    {
        int j = i + 1;
        if (j < n && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+')))
            ++j;
        if (j < n && t[j].isDigit())
        {
            while (j < n && t[j].isDigit())
                ++j;
            i = j;
        }
    }
    bool ok = false;
    const long double d = t.mid(start, i - start).toDouble(&ok);
    return ok ? RoundDouble(d) : 0;
}

std::int64_t StoreSetMask(std::int64_t aMask, int aSizeBytes)
{
    switch (aSizeBytes)
    {
    case 1: return static_cast<std::uint8_t>(aMask);
    case 2: return static_cast<std::uint16_t>(aMask);
    default: return static_cast<std::uint32_t>(aMask);
    }
}

std::int64_t Value::ToInt() const
{
    switch (FKind)
    {
    case ValueKind::Int:
    case ValueKind::Bool:
    case ValueKind::Object: return FInt;
    case ValueKind::Double:
    case ValueKind::Date: return RoundDouble(FDouble);
    case ValueKind::Currency: return RoundDouble(static_cast<long double>(FInt) / Currency::Scale);
    case ValueKind::String: return TolerantTextToInt(FString);
    case ValueKind::Empty:
    case ValueKind::Null:
    case ValueKind::Class: return 0;
    case ValueKind::Array: break;
    }
    CannotConvert(*this, "Integer");
}

double Value::ToDouble() const
{
    switch (FKind)
    {
    case ValueKind::Int: return static_cast<double>(FInt);
    case ValueKind::Bool: return FInt ? -1.0 : 0.0;
    case ValueKind::Double:
    case ValueKind::Date: return FDouble;
    case ValueKind::Currency: return AsCurrency().ToDouble();
    case ValueKind::String: return TextToDouble(*this);
    case ValueKind::Empty: return 0.0;
    default: break;
    }
    CannotConvert(*this, "Double");
}

Currency Value::ToCurrency() const
{
    switch (FKind)
    {
    case ValueKind::Currency: return AsCurrency();
    case ValueKind::Int: return Currency::FromRaw(FInt * Currency::Scale);
    case ValueKind::Bool: return Currency(FInt ? -1 : 0);
    case ValueKind::Double:
    case ValueKind::Date: return Currency(FDouble);
    case ValueKind::String: return Currency(TextToDouble(*this));
    case ValueKind::Empty: return Currency();
    default: break;
    }
    CannotConvert(*this, "Currency");
}

bool Value::ToBool() const
{
    switch (FKind)
    {
    case ValueKind::Bool:
    case ValueKind::Int:
    case ValueKind::Currency: return FInt != 0;
    case ValueKind::Double:
    case ValueKind::Date: return FDouble != 0.0;
    case ValueKind::String: {
        const QString t = FString.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        double d = 0;
        if (TryStrToFloat(t, d))
            return d != 0.0;
        throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(FString));
    }
    case ValueKind::Empty: return false;
    default: break;
    }
    CannotConvert(*this, "Boolean");
}

QString Value::ToString() const
{
    switch (FKind)
    {
    case ValueKind::String: return FString;
    case ValueKind::Int: return IntToStr(FInt);
    case ValueKind::Bool: return FInt ? QStringLiteral("True") : QStringLiteral("False");
    case ValueKind::Double: return FloatToStr(FDouble);
    case ValueKind::Currency: return AsCurrency().ToString();
    case ValueKind::Date: return DateTimeToStr(FDouble);
    case ValueKind::Empty:
    case ValueKind::Null: return QString();
    default: break;
    }
    CannotConvert(*this, "String");
}

Value ConvertTo(const Value& v, ValueKind aKind)
{
    if (v.Kind() == aKind)
        return v;
    switch (aKind)
    {
    case ValueKind::Bool: return Value(v.ToBool());
    case ValueKind::Int: return Value(v.ToInt());
    case ValueKind::Double: return Value(v.ToDouble());
    case ValueKind::Currency: return Value(v.ToCurrency());
    case ValueKind::Date: return Value::Date(v.ToDouble());
    case ValueKind::String: return Value(v.ToString());
    default: return v;
    }
}

namespace {
template <typename T>
int Cmp3(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
}   // namespace

int CompareValues(const Value& a, const Value& b)
{
    const ValueKind ka = a.Kind(), kb = b.Kind();
    if (ka == ValueKind::Int && kb == ValueKind::Int)
        return Cmp3(a.AsInt(), b.AsInt());
    if (ka == ValueKind::String && kb == ValueKind::String)
        return Cmp3(QString::compare(a.AsString(), b.AsString(), Qt::CaseSensitive), 0);
    if (ka == ValueKind::Currency && kb == ValueKind::Currency)
        return Cmp3(a.AsInt(), b.AsInt());
    if ((ka == ValueKind::Object || ka == ValueKind::Int) && (kb == ValueKind::Object || kb == ValueKind::Int))
        return Cmp3(a.AsInt(), b.AsInt());
    if (ka == ValueKind::Class || kb == ValueKind::Class)
        return a.Kind() == b.Kind() && a.AsClass() == b.AsClass() ? 0 : 1;
    if (ka == ValueKind::Bool && kb == ValueKind::Bool)
        return Cmp3(a.AsInt(), b.AsInt());
    if ((ka == ValueKind::Empty || ka == ValueKind::Null) && (kb == ValueKind::Empty || kb == ValueKind::Null))
        return ka == kb ? 0 : 1;
    if (ka == ValueKind::Null || kb == ValueKind::Null)
        return ka == ValueKind::Null ? -1 : 1;
    if (ka == ValueKind::String && kb == ValueKind::Empty)
        return a.AsString().isEmpty() ? 0 : 1;
    if (kb == ValueKind::String && ka == ValueKind::Empty)
        return b.AsString().isEmpty() ? 0 : -1;
    if (ka == ValueKind::Array || kb == ValueKind::Array)
        return a.AsArray() == b.AsArray() ? 0 : 1;
    return Cmp3(a.ToDouble(), b.ToDouble());
}

bool ValuesEqual(const Value& a, const Value& b)
{
    return CompareValues(a, b) == 0;
}

}   // namespace script
