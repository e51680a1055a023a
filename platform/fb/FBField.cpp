/*
 * Converts the stored value of one column into the type a caller asks for. Each conversion first
 * answers NULL with an empty or zero result, then switches on the column type to know which member
 * of TFBValue holds the data: Int, Float or Bytes. Integers are stored unscaled and combined with
 * the column's scale here, while date and time types share Float with the floating types. Text
 * passes through FBDecodeText(), and text that cannot be converted raises an exception.
 */
#include "platform/fb/FBField.h"

#include "core/types/AnsiText.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"

#include <QDateTime>
#include <QTime>
#include <cmath>

QString FBDecodeText(const QByteArray& aBytes, bool aUtf8)
{
    return aUtf8 ? QString::fromUtf8(aBytes) : AnsiToString(aBytes);
}

QByteArray FBEncodeText(const QString& aText, bool aUtf8)
{
    return aUtf8 ? aText.toUtf8() : StringToAnsi(aText);
}

namespace {

// Gives 1 for zero or a negative exponent; 18 is the largest exponent whose result fits in qint64.
qint64 Pow10(int aExp)
{
    qint64 r = 1;
    while (aExp-- > 0)
        r *= 10;
    return r;
}

// An unscaled integer with its scale as exact decimal text, trailing
// fraction zeros dropped ("12.5" for 1250 at scale -2).
QString ScaledToString(qint64 aValue, int aScale)
{
    // A positive scale stands for dropped zeros: 12 at scale 2 is "1200".
    if (aScale >= 0)
        return QString::number(aValue * Pow10(aScale));
    const bool negative = aValue < 0;
    // Work on the magnitude as unsigned so that the smallest value is safe.
    const quint64 mag = negative ? quint64(0) - static_cast<quint64>(aValue) : static_cast<quint64>(aValue);
    QString digits = QString::number(mag);
    const int decimals = -aScale;
    // Pads with zeros until one digit is left for the whole part: 5 at scale -2 becomes "005",
    // which splits into "0" and "05" and gives "0.05".
    if (digits.size() <= decimals)
        digits.prepend(QString(decimals - digits.size() + 1, '0'));
    QString whole = digits.left(digits.size() - decimals);
    QString frac = digits.right(decimals);
    while (frac.endsWith('0'))
        frac.chop(1);
    QString s = frac.isEmpty() ? whole : whole + '.' + frac;
    // The sign is added last, so the padding and splitting above deal with digits only.
    return negative ? '-' + s : s;
}

[[noreturn]] void ConvertError(const QString& aText, const char* aWhat)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(aText, QLatin1String(aWhat)));
}

} // namespace

// Goes by the type and not by the scale: it is true at scale 0 too, and false for a Double column
// that reports a scale, whose value needs no scaling.
bool TFBField::IsScaledInteger() const
{
    return FColumn.Type == TFBFieldType::SmallInt || FColumn.Type == TFBFieldType::Integer ||
           FColumn.Type == TFBFieldType::BigInt;
}

// Reads FValue without a test, so callers must have ruled out NULL first. The same holds for
// NumberAsDouble().
QString TFBField::DecodeText() const
{
    return FBDecodeText(FValue->Bytes, FColumn.Utf8);
}

double TFBField::NumberAsDouble() const
{
    if (IsScaledInteger())
    {
        // Divides by a whole power of ten, because a factor such as 0.01 has no exact binary form.
        // 1250 at scale -2 gives 12.5.
        if (FColumn.Scale < 0)
            return static_cast<double>(static_cast<long double>(FValue->Int) / Pow10(-FColumn.Scale));
        return static_cast<double>(FValue->Int * Pow10(FColumn.Scale));
    }
    return FValue->Float;
}

QString TFBField::AsString() const
{
    if (IsNull())
        return QString();
    switch (FColumn.Type)
    {
    case TFBFieldType::SmallInt:
    case TFBFieldType::Integer:
    case TFBFieldType::BigInt: return ScaledToString(FValue->Int, FColumn.Scale);
    // Seven digits suit single precision: a stored 0.1 reads "0.1", where 15 digits would show
    // 0.100000001490116.
    case TFBFieldType::Float: return QString::number(FValue->Float, 'g', 7);
    case TFBFieldType::Double: return QString::number(FValue->Float, 'g', 15);
    case TFBFieldType::Timestamp: return DateTimeToStr(FValue->Float);
    case TFBFieldType::Date: return DateToStr(FValue->Float);
    case TFBFieldType::Time: return DateTimeToQDateTime(FValue->Float).time().toString(QStringLiteral("h:mm:ss AP"));
    case TFBFieldType::Boolean: return FValue->Int ? QStringLiteral("True") : QStringLiteral("False");
    case TFBFieldType::Char:
    case TFBFieldType::VarChar:
    case TFBFieldType::Blob: return DecodeText();
    default: return QString();
    }
}

QString TFBField::AsTrimmedString() const
{
    QString s = AsString();
    qsizetype n = s.size();
    // Only blanks at the end go; leading blanks and other white space stay.
    while (n > 0 && s[n - 1] == ' ')
        --n;
    s.truncate(n);
    return s;
}

qint64 TFBField::AsInt64() const
{
    if (IsNull())
        return 0;
    switch (FColumn.Type)
    {
    case TFBFieldType::SmallInt:
    case TFBFieldType::Integer:
    case TFBFieldType::BigInt:
        if (FColumn.Scale == 0)
            return FValue->Int;
        if (FColumn.Scale > 0)
            return FValue->Int * Pow10(FColumn.Scale);
        // llround takes halves away from zero: 1250 at scale -2 is 12.5 and gives 13, and -12.5
        // gives -13. AsCurrency() rounds halves to even instead.
        return static_cast<qint64>(std::llround(static_cast<long double>(FValue->Int) / Pow10(-FColumn.Scale)));
    case TFBFieldType::Boolean: return FValue->Int;
    case TFBFieldType::Float:
    case TFBFieldType::Double: return std::llround(FValue->Float);
    case TFBFieldType::Timestamp:
    case TFBFieldType::Date:
    // The whole part of a TDateTime is its day number, so the time of day is cut off and not
    // rounded: 45000.75 gives 45000.
    case TFBFieldType::Time: return static_cast<qint64>(std::trunc(FValue->Float));
    default: {
        const QString s = AsText().trimmed();
        bool ok = false;
        // Accepts whole numbers only, so "12.5" and empty text raise the error where a numeric
        // column would be rounded.
        const qint64 v = s.toLongLong(&ok);
        if (!ok)
            ConvertError(s, "integer value");
        return v;
    }
    }
}

int TFBField::AsInteger() const
{
    const qint64 v = AsInt64();
    // Checked before narrowing, so that 2147483648 raises an error and does not wrap to a negative
    // number.
    if (v < INT32_MIN || v > INT32_MAX)
        ConvertError(AsString(), "integer value");
    return static_cast<int>(v);
}

double TFBField::AsDouble() const
{
    if (IsNull())
        return 0;
    switch (FColumn.Type)
    {
    case TFBFieldType::SmallInt:
    case TFBFieldType::Integer:
    case TFBFieldType::BigInt:
    case TFBFieldType::Float:
    case TFBFieldType::Double:
    case TFBFieldType::Timestamp:
    case TFBFieldType::Date:
    case TFBFieldType::Time: return NumberAsDouble();
    case TFBFieldType::Boolean: return static_cast<double>(FValue->Int);
    default: return StrToFloat(AsText());   // text columns: the runtime's rule
    }
}

Currency TFBField::AsCurrency() const
{
    if (IsNull())
        return Currency();
    if (IsScaledInteger())
    {
        const int shift = 4 + FColumn.Scale;   // digits to move into 1/10000 units
        // 1250 at scale -2 has shift 2 and becomes 125000 units, which is 12.5 with no
        // floating-point step.
        if (shift >= 0)
            return Currency::FromRaw(FValue->Int * Pow10(shift));
        // More than four decimals must be rounded: 1234450 at scale -6 has shift -2, giving
        // 12344.5 units, and half to even makes that 12344, or 1.2344.
        return Currency::FromRaw(RoundHalfEven(static_cast<long double>(FValue->Int) / Pow10(-shift)));
    }
    switch (FColumn.Type)
    {
    case TFBFieldType::Char:
    case TFBFieldType::VarChar:
    case TFBFieldType::Blob: return Currency::FromString(AsText().trimmed());
    default: return Currency(AsDouble());
    }
}

TDateTime TFBField::AsDateTime() const
{
    if (IsNull())
        return 0;
    switch (FColumn.Type)
    {
    case TFBFieldType::Char:
    case TFBFieldType::VarChar:
    case TFBFieldType::Blob: {
        const QString s = AsText().trimmed();
        TDateTime d;
        // The short date format is tried first, so text that would fit several formats is read by
        // that rule. The ISO forms are tried only when it fails.
        if (TryStrToDate(s, d))
            return d;
        QDateTime iso = QDateTime::fromString(s, Qt::ISODate);
        if (!iso.isValid())
            iso = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!iso.isValid())
            ConvertError(s, "date");
        return QDateTimeToDateTime(iso);
    }
    // Numeric columns are taken as TDateTime day counts as they stand.
    default: return AsDouble();
    }
}

bool TFBField::AsBoolean() const
{
    if (IsNull())
        return false;
    switch (FColumn.Type)
    {
    case TFBFieldType::Char:
    case TFBFieldType::VarChar:
    case TFBFieldType::Blob: {
        const QString s = AsText().trimmed().toUpper();
        if (s == "T" || s == "TRUE" || s == "Y" || s == "YES" || s == "1")
            return true;
        // Empty text, which includes a CHAR of blanks after trimming, is false. Words outside both
        // lists raise an error.
        if (s.isEmpty() || s == "F" || s == "FALSE" || s == "N" || s == "NO" || s == "0")
            return false;
        ConvertError(AsText(), "boolean value");
    }
    case TFBFieldType::Float:
    // Compared directly because AsInt64() would round 0.3 to 0 and make it false.
    case TFBFieldType::Double: return FValue->Float != 0;
    default: return AsInt64() != 0;
    }
}

QByteArray TFBField::AsBlob() const
{
    if (IsNull())
        return QByteArray();
    switch (FColumn.Type)
    {
    case TFBFieldType::Char:
    case TFBFieldType::VarChar:
    case TFBFieldType::Blob: return FValue->Bytes;
    // Other types give the encoded bytes of their AsString() text, so 1250 at scale -2 yields the
    // four bytes of "12.5".
    default: return FBEncodeText(AsString(), FColumn.Utf8);
    }
}

QString TFBField::AsText() const
{
    if (IsNull())
        return QString();
    switch (FColumn.Type)
    {
    case TFBFieldType::Char:
    case TFBFieldType::VarChar:
    case TFBFieldType::Blob: return DecodeText();
    default: return AsString();
    }
}

QVariant TFBField::AsVariant() const
{
    if (IsNull())
        return QVariant();
    switch (FColumn.Type)
    {
    case TFBFieldType::SmallInt:
    case TFBFieldType::Integer:
    case TFBFieldType::BigInt:
        // Unscaled integers stay qint64, since a double cannot hold every 64-bit value exactly.
        if (FColumn.Scale == 0)
            return QVariant::fromValue<qint64>(FValue->Int);
        return NumberAsDouble();
    case TFBFieldType::Float:
    case TFBFieldType::Double:
    case TFBFieldType::Timestamp:
    case TFBFieldType::Date:
    case TFBFieldType::Time: return FValue->Float;
    case TFBFieldType::Boolean: return FValue->Int != 0;
    case TFBFieldType::Char:
    case TFBFieldType::VarChar: return DecodeText();
    case TFBFieldType::Blob:
        // Other subtypes are returned as undecoded bytes, because decoding could alter binary
        // contents.
        if (FColumn.SubType == 1)
            return DecodeText();
        return FValue->Bytes;
    default: return QVariant();
    }
}
