#pragma once
// The script engine's value: a small tagged union of the kinds a script can
// hold, and the conversions between them. All conversions that hosts and
// the engine apply live here, so that the rules are in one place:
//   - tolerant integer conversion (never fails; integer, enumeration, set
//     and object arguments),
//   - standard conversions to double, currency, boolean and text (fail with
//     EConvertError on Null and on text that is not a number),
//   - sets as bit masks stored in the set's own size.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace script {

class Value;
class TatClass;
using ValueArray = std::vector<Value>;

enum class ValueKind : std::uint8_t
{
    Empty,
    Null,
    Bool,
    Int,
    Double,
    Currency,
    Date,
    String,
    Object,
    Class,
    Array
};

// An object travels as a handle into the object table (ScriptObjects.h);
// 0 is nil.
using ObjectHandle = std::int64_t;

class Value
{
public:
    Value() = default;
    Value(bool b) : FKind(ValueKind::Bool) { FInt = b ? 1 : 0; }
    Value(int i) : FKind(ValueKind::Int) { FInt = i; }
    Value(unsigned i) : FKind(ValueKind::Int) { FInt = i; }
    Value(std::int64_t i) : FKind(ValueKind::Int) { FInt = i; }
    Value(long long i) : FKind(ValueKind::Int) { FInt = static_cast<std::int64_t>(i); }
    Value(double d) : FKind(ValueKind::Double) { FDouble = d; }
    Value(Currency c) : FKind(ValueKind::Currency) { FInt = c.Raw(); }
    Value(const QString& s) : FKind(ValueKind::String), FString(s) {}
    Value(QString&& s) : FKind(ValueKind::String), FString(std::move(s)) {}
    Value(const char* s) : FKind(ValueKind::String), FString(QString::fromUtf8(s)) {}
    Value(QChar c) : FKind(ValueKind::String), FString(c) {}

    static Value Null()
    {
        Value v;
        v.FKind = ValueKind::Null;
        return v;
    }
    static Value Date(TDateTime d)
    {
        Value v;
        v.FKind = ValueKind::Date;
        v.FDouble = d;
        return v;
    }
    static Value Object(ObjectHandle h)
    {
        Value v;
        v.FKind = ValueKind::Object;
        v.FInt = h;
        return v;
    }
    static Value Nil() { return Object(0); }
    static Value ClassRef(const TatClass* c)
    {
        Value v;
        v.FKind = ValueKind::Class;
        v.FClass = c;
        return v;
    }
    static Value Array(std::shared_ptr<ValueArray> a)
    {
        Value v;
        v.FKind = ValueKind::Array;
        v.FArray = std::move(a);
        return v;
    }
    static Value NewArray(std::size_t n) { return Array(std::make_shared<ValueArray>(n)); }

    ValueKind Kind() const { return FKind; }
    bool IsEmpty() const { return FKind == ValueKind::Empty; }
    bool IsNull() const { return FKind == ValueKind::Null; }
    bool IsNumber() const
    {
        return FKind == ValueKind::Int || FKind == ValueKind::Double || FKind == ValueKind::Currency ||
               FKind == ValueKind::Date;
    }

    // Raw access; the caller has checked the kind.
    bool AsBool() const { return FInt != 0; }
    std::int64_t AsInt() const { return FInt; }
    double AsDouble() const { return FDouble; }
    Currency AsCurrency() const { return Currency::FromRaw(FInt); }
    const QString& AsString() const { return FString; }
    QString& StringRef() { return FString; }
    ObjectHandle AsObject() const { return FInt; }
    const TatClass* AsClass() const { return FClass; }
    const std::shared_ptr<ValueArray>& AsArray() const { return FArray; }

    // Conversions (see the file comment).
    std::int64_t ToInt() const;    // tolerant
    double ToDouble() const;       // standard
    Currency ToCurrency() const;   // standard; doubles rounded to four decimals
    bool ToBool() const;           // standard
    QString ToString() const;      // standard
    TDateTime ToDate() const { return ToDouble(); }

    // The kind's name as conversion errors show it ("Double", "String" ...).
    static const char* KindName(ValueKind k);

private:
    ValueKind FKind = ValueKind::Empty;
    union
    {
        std::int64_t FInt = 0;
        double FDouble;
        const TatClass* FClass;
    };
    QString FString;
    std::shared_ptr<ValueArray> FArray;
};

// Reads the number at the start of aText (blanks, a sign, digits, a decimal
// point or the first comma, an exponent) and rounds it half to even; 0 when
// the text begins with no digit.
std::int64_t TolerantTextToInt(const QString& aText);

// A set's mask stored into the set's own size of 1, 2 or 4 bytes (higher
// bits dropped) and read back as an unsigned number.
std::int64_t StoreSetMask(std::int64_t aMask, int aSizeBytes);

// Standard conversion to a value of the given kind (Bool, Int, Double,
// Currency, Date, String); other kinds return the value unchanged.
Value ConvertTo(const Value& aValue, ValueKind aKind);

// Equality and ordering as script comparisons use them (numbers by value,
// texts by code points, a text against a number as a number).
int CompareValues(const Value& a, const Value& b);
bool ValuesEqual(const Value& a, const Value& b);

}   // namespace script
