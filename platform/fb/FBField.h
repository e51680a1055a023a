#pragma once
// Column values of a result row. A TFBField describes one output column of
// a statement and reads the value of the row the cursor or data set
// stands on, converted on request.
//
// Dialect 1 notes: DATE columns are timestamps; NUMERIC and DECIMAL with
// more than 9 digits are double precision (the scale is still reported).
// Text of character set NONE (and WIN1252) is windows-1252; with a UTF8
// connection character set it is UTF-8. CHAR values keep their trailing
// blanks unless read with AsTrimmedString. Blob contents are read with
// their row.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

enum class TFBFieldType
{
    Unknown,
    SmallInt,    // SQL_SHORT (with Scale() when NUMERIC)
    Integer,     // SQL_LONG
    BigInt,      // SQL_INT64
    Float,       // SQL_FLOAT
    Double,      // SQL_DOUBLE, SQL_D_FLOAT
    Timestamp,   // SQL_TIMESTAMP (DATE in dialect 1)
    Date,        // SQL_TYPE_DATE
    Time,        // SQL_TYPE_TIME
    Char,        // SQL_TEXT
    VarChar,     // SQL_VARYING
    Blob,        // SQL_BLOB (SubType() 1 is text)
    Boolean,     // SQL_BOOLEAN
    Array        // SQL_ARRAY (value not read)
};

// Storage of one value: the interpretation follows the column's type.
struct TFBValue
{
    bool Null = true;
    qint64 Int = 0;      // integers (unscaled), booleans
    double Float = 0;    // floating values and TDateTime of the date/time types
    QByteArray Bytes;    // text bytes and blob contents
};

// The description of one column.
struct TFBColumn
{
    QString Name;          // the alias (the name callers look columns up by)
    QString FieldName;     // the underlying column name
    QString RelationName;  // the table, empty for expressions
    TFBFieldType Type = TFBFieldType::Unknown;
    int SqlType = 0;       // Firebird's SQL_* code without the null bit
    int SubType = 0;
    int Scale = 0;
    int Size = 0;          // bytes in the message (maximum for text)
    int CharSet = 0;
    bool Nullable = true;
    bool Utf8 = false;     // text decodes as UTF-8 instead of windows-1252
};

class TFBField
{
public:
    TFBField() = default;
    explicit TFBField(const TFBColumn& aColumn) : FColumn(aColumn) {}

    const TFBColumn& Column() const { return FColumn; }
    const QString& Name() const { return FColumn.Name; }
    const QString& FieldName() const { return FColumn.FieldName; }
    const QString& RelationName() const { return FColumn.RelationName; }
    TFBFieldType DataType() const { return FColumn.Type; }
    int SqlType() const { return FColumn.SqlType; }
    int SubType() const { return FColumn.SubType; }
    int Scale() const { return FColumn.Scale; }
    int Size() const { return FColumn.Size; }

    bool IsNull() const { return FValue == nullptr || FValue->Null; }

    // Text of the value: numbers in plain notation, dates in the short date
    // format (DateTimeToStr), booleans "True"/"False", text blobs decoded;
    // empty for NULL.
    QString AsString() const;
    // AsString without the trailing blanks (for CHAR columns).
    QString AsTrimmedString() const;
    // Numbers are rounded to whole numbers; text must be a number
    // (EConvertError otherwise). NULL gives 0.
    int AsInteger() const;
    qint64 AsInt64() const;
    double AsDouble() const;
    // Scaled integers convert exactly; floating values round half to even.
    Currency AsCurrency() const;
    // Date, time and timestamp columns; text in the short date format.
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    // The raw bytes of a blob or text value.
    QByteArray AsBlob() const;
    // A blob or text decoded as text.
    QString AsText() const;
    // The natural Qt type: qint64, double (also for scaled integers and the
    // TDateTime of date/time types), QString, QByteArray (binary blobs),
    // bool; an invalid QVariant for NULL.
    QVariant AsVariant() const;

    // Points the field at the storage of the current row (owned elsewhere).
    void SetValue(const TFBValue* aValue) { FValue = aValue; }
    const TFBValue* Value() const { return FValue; }

private:
    QString DecodeText() const;
    bool IsScaledInteger() const;
    double NumberAsDouble() const;

    TFBColumn FColumn;
    const TFBValue* FValue = nullptr;
};

// Text bytes of the connection's character set.
QString FBDecodeText(const QByteArray& aBytes, bool aUtf8);
QByteArray FBEncodeText(const QString& aText, bool aUtf8);
