#pragma once
// The binary message of the web-service channel: one request or one answer
// of a call of a service method. The format is ours and is read by the
// service the same way; every length is checked before it is used, so a
// broken or hostile message is an ERemotingError, never a crash.
//
// Layout (all integers big-endian, unsigned unless said):
//   message   := magic "PXRM" (4 bytes)
//                version   u8 (1)
//                kind      u8 (1 request, 2 answer, 3 fault)
//                service   str
//                method    str
//                fields    record
//   str       := u32 byte count, UTF-8 bytes (well-formed UTF-8 only)
//   record    := u32 field count, then per field: name str, value
//   value     := type u8, then
//                  1 int32     4 bytes, two's complement
//                  2 int64     8 bytes, two's complement
//                  3 double    8 bytes, IEEE 754 bits
//                  4 bool      1 byte, 0 or 1 (anything else is malformed)
//                  5 string    str
//                  6 datetime  8 bytes, IEEE 754 bits of a day count since
//                              30 December 1899 (the program's TDateTime)
//                  7 binary    u32 byte count, the bytes
//                  8 array     u32 record count, the records
//                  9 record    record
// A fault carries the fields "Message" (string) and "Class" (string): the
// service's failure text and the name of its kind.
//
// Limits: a message is at most MaxRemoteMessageSize bytes (the cap applies to
// what is read from the network too), records nest at most
// MaxRemoteNesting deep, and nothing may follow the last field.
#include "core/types/DateTime.h"
#include "core/types/Exception.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include "core/types/SourceLocation.h"
#include <utility>
#include <variant>
#include <vector>

// The channel failed: not configured, network, TLS, time-out, a broken or
// oversized answer.
PELX_DECLARE_EXCEPTION(ERemotingError, Exception)
// The service answered with a fault: its message, and the name of its kind.
class ERemoteFault : public Exception
{
public:
    ERemoteFault(const QString& aMessage, const QString& aFaultClass,
                 TSourceLocation aWhere = TSourceLocation::current())
        : Exception(aMessage, aWhere), FFaultClass(aFaultClass)
    {}
    const char* ClassName() const noexcept override { return "ERemoteFault"; }
    const QString& FaultClass() const noexcept { return FFaultClass; }

private:
    QString FFaultClass;
};

inline constexpr qsizetype MaxRemoteMessageSize = 16 * 1024 * 1024;
inline constexpr int MaxRemoteNesting = 8;
inline constexpr std::uint8_t RemoteMessageVersion = 1;

enum class TRemoteMessageKind : std::uint8_t
{
    Request = 1,
    Answer = 2,
    Fault = 3
};

enum class TRemoteType : std::uint8_t
{
    Int32 = 1,
    Int64 = 2,
    Double = 3,
    Bool = 4,
    String = 5,
    DateTime = 6,
    Binary = 7,
    Array = 8,
    Record = 9
};

class TRemoteRecord;

// A typed value of a field.
class TRemoteValue
{
public:
    TRemoteValue() : FValue(std::int32_t(0)) {}
    static TRemoteValue Int32(std::int32_t aValue);
    static TRemoteValue Int64(std::int64_t aValue);
    static TRemoteValue Double(double aValue);
    static TRemoteValue Bool(bool aValue);
    static TRemoteValue String(const QString& aValue);
    static TRemoteValue DateTime(TDateTime aValue);
    static TRemoteValue Binary(const QByteArray& aValue);
    static TRemoteValue Array(const std::vector<TRemoteRecord>& aValue);
    static TRemoteValue Record(const TRemoteRecord& aValue);

    TRemoteType Type() const { return FType; }
    // Each raises ERemotingError when the value is of another type.
    std::int32_t AsInt32() const;
    std::int64_t AsInt64() const;   // an int32 is widened
    double AsDouble() const;
    bool AsBool() const;
    QString AsString() const;
    TDateTime AsDateTime() const;
    QByteArray AsBinary() const;
    const std::vector<TRemoteRecord>& AsArray() const;
    const TRemoteRecord& AsRecord() const;

    bool operator==(const TRemoteValue& aOther) const;

private:
    using TArray = std::shared_ptr<const std::vector<TRemoteRecord>>;
    using TRecordPtr = std::shared_ptr<const TRemoteRecord>;
    // A value of aType holding aValue: what every named maker does.
    template <typename T>
    static TRemoteValue Of(TRemoteType aType, T&& aValue)
    {
        TRemoteValue V;
        V.FType = aType;
        V.FValue = std::forward<T>(aValue);
        return V;
    }

    TRemoteType FType = TRemoteType::Int32;
    std::variant<std::int32_t, std::int64_t, double, bool, QString, QByteArray, TArray, TRecordPtr> FValue;
};

// Named fields in their order; names are compared exactly.
class TRemoteRecord
{
public:
    void Add(const QString& aName, const TRemoteValue& aValue) { FFields.emplace_back(aName, aValue); }
    int Count() const { return int(FFields.size()); }
    const QString& Name(int aIndex) const { return FFields.at(aIndex).first; }
    const TRemoteValue& Value(int aIndex) const { return FFields.at(aIndex).second; }
    bool Has(const QString& aName) const { return Find(aName) != nullptr; }
    // The first field of that name, or nullptr.
    const TRemoteValue* Find(const QString& aName) const;
    // The first field of that name; ERemotingError "The answer has no field %s."
    // when there is none.
    const TRemoteValue& Field(const QString& aName) const;

    bool operator==(const TRemoteRecord& aOther) const { return FFields == aOther.FFields; }

private:
    std::vector<std::pair<QString, TRemoteValue>> FFields;
};

struct TRemoteMessage
{
    TRemoteMessageKind Kind = TRemoteMessageKind::Request;
    QString Service;
    QString Method;
    TRemoteRecord Fields;
};

// The message's bytes; ERemotingError when they would pass aMaxSize.
QByteArray EncodeRemoteMessage(const TRemoteMessage& aMessage, qsizetype aMaxSize = MaxRemoteMessageSize);
// Reads a whole message; ERemotingError ("The web service's answer is not
// valid: ...") for anything that is not exactly one well-formed message no
// bigger than aMaxSize.
TRemoteMessage DecodeRemoteMessage(const QByteArray& aBytes, qsizetype aMaxSize = MaxRemoteMessageSize);
