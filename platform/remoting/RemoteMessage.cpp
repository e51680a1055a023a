/*
 * Turns a TRemoteMessage into bytes and back. A message is a four-byte mark, a version byte, a
 * kind byte, the service and method names and one record of fields; numbers are big-endian, and
 * texts and binaries follow a 32-bit byte count. TWriter and TReader mirror each other, so a
 * change of order or width on one side needs the same on the other. The writer stops at its size
 * cap, the reader at the end of its input, and both limit nesting. TRemoteValue pairs a type tag
 * with the stored value, and its accessors check the tag first.
 */
#include "platform/remoting/RemoteMessage.h"

#include <QStringDecoder>
#include <QtEndian>
#include <cstring>

namespace {

const char Magic[4] = {'P', 'X', 'R', 'M'};

[[noreturn]] void Malformed(const QString& aWhy)
{
    throw ERemotingError(QString("The web service's answer is not valid: %1.").arg(aWhy));
}

[[noreturn]] void WrongType(const char* aWanted)
{
    throw ERemotingError(QString("A field of the web service's message is not of the type %1.").arg(aWanted));
}

// ---- writing

class TWriter
{
public:
    explicit TWriter(qsizetype aMaxSize) : FMaxSize(aMaxSize) {}

    void Bytes(const char* aData, qsizetype aCount)
    {
        // The other write methods end up here, so this one test keeps the output within the cap.
        // With a cap of 100 and 98 bytes written, a U32 throws, and nothing of it is appended.
        if (FOut.size() + aCount > FMaxSize)
            throw ERemotingError(QString("The message to the web service is larger than %1 bytes.").arg(FMaxSize));
        FOut.append(aData, aCount);
    }
    void U8(std::uint8_t aValue) { Bytes(reinterpret_cast<const char*>(&aValue), 1); }
    void U32(std::uint32_t aValue)
    {
        const std::uint32_t Big = qToBigEndian(aValue);
        Bytes(reinterpret_cast<const char*>(&Big), 4);
    }
    void U64(std::uint64_t aValue)
    {
        const std::uint64_t Big = qToBigEndian(aValue);
        Bytes(reinterpret_cast<const char*>(&Big), 8);
    }
    void F64(double aValue)
    {
        std::uint64_t Bits;
        // Copies the bit pattern unchanged, so a NaN or a negative zero arrives as it was sent.
        std::memcpy(&Bits, &aValue, 8);
        U64(Bits);
    }
    // The count is in bytes, not characters: the text "é" is written as a count of 2 and two UTF-8
    // bytes.
    void Blob(const QByteArray& aBytes)
    {
        // A larger size would lose its upper bits in the cast below and leave a count that does
        // not match the data.
        if (aBytes.size() > qsizetype(UINT32_MAX))
            throw ERemotingError("A value of the message to the web service is too large.");
        U32(std::uint32_t(aBytes.size()));
        Bytes(aBytes.constData(), aBytes.size());
    }
    void Str(const QString& aText) { Blob(aText.toUtf8()); }

    // The message's own record has depth 0. Its values are written with the same depth, and only a
    // record inside a value or an array adds 1.
    void Record(const TRemoteRecord& aRecord, int aDepth)
    {
        if (aDepth > MaxRemoteNesting)
            throw ERemotingError("The message to the web service nests records too deeply.");
        U32(std::uint32_t(aRecord.Count()));
        for (int I = 0; I < aRecord.Count(); ++I)
        {
            Str(aRecord.Name(I));
            Value(aRecord.Value(I), aDepth);
        }
    }

    void Value(const TRemoteValue& aValue, int aDepth)
    {
        // The enum's number goes on the wire, so renumbering TRemoteType changes the format.
        U8(std::uint8_t(aValue.Type()));
        switch (aValue.Type())
        {
        case TRemoteType::Int32: U32(std::uint32_t(aValue.AsInt32())); break;
        case TRemoteType::Int64: U64(std::uint64_t(aValue.AsInt64())); break;
        case TRemoteType::Double: F64(aValue.AsDouble()); break;
        case TRemoteType::Bool: U8(aValue.AsBool() ? 1 : 0); break;
        case TRemoteType::String: Str(aValue.AsString()); break;
        // The same eight bytes as a Double; only the tag tells the two apart.
        case TRemoteType::DateTime: F64(aValue.AsDateTime()); break;
        case TRemoteType::Binary: Blob(aValue.AsBinary()); break;
        case TRemoteType::Array: {
            const auto& Items = aValue.AsArray();
            // The items are records one after another, without a type tag each.
            U32(std::uint32_t(Items.size()));
            for (const TRemoteRecord& Item : Items)
                Record(Item, aDepth + 1);
            break;
        }
        case TRemoteType::Record: Record(aValue.AsRecord(), aDepth + 1); break;
        }
    }

    QByteArray FOut;

private:
    qsizetype FMaxSize;
};

// ---- reading: every count is checked against what is left before use

class TReader
{
public:
    explicit TReader(const QByteArray& aBytes) : FData(aBytes) {}

    qsizetype Left() const { return FData.size() - FPos; }

    // Moves past aCount bytes and returns where they start, inside FData and without a terminator.
    // Comparing with Left() avoids the overflow that adding aCount to FPos could cause.
    const char* Take(qsizetype aCount)
    {
        if (aCount < 0 || aCount > Left())
            Malformed("it ends too early");
        const char* P = FData.constData() + FPos;
        FPos += aCount;
        return P;
    }
    std::uint8_t U8() { return std::uint8_t(*Take(1)); }
    std::uint32_t U32() { return qFromBigEndian<std::uint32_t>(Take(4)); }
    std::uint64_t U64() { return qFromBigEndian<std::uint64_t>(Take(8)); }
    double F64()
    {
        const std::uint64_t Bits = U64();
        double D;
        std::memcpy(&D, &Bits, 8);
        return D;
    }
    QByteArray Blob()
    {
        const std::uint32_t N = U32();
        // Compared as unsigned 64-bit before the cast, so a huge length cannot turn negative where
        // qsizetype has 32 bits.
        if (N > std::uint64_t(Left()))
            Malformed("a length passes the end of the message");
        return QByteArray(Take(qsizetype(N)), qsizetype(N));
    }
    QString Str()
    {
        const QByteArray Bytes = Blob();
        QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The conversion runs when the result becomes a QString. With auto here, hasError() would
        // be asked before anything was decoded.
        QString Text = Decoder.decode(Bytes);
        if (Decoder.hasError())
            Malformed("a text is not UTF-8");
        return Text;
    }

    // A count of items that each need at least aMinItemSize bytes.
    std::uint32_t Count(qsizetype aMinItemSize)
    {
        const std::uint32_t N = U32();
        // Multiplied in 64 bits: a count of 0x40000000 with items of 4 bytes would wrap to 0 in 32
        // bits and pass.
        if (std::uint64_t(N) * std::uint64_t(aMinItemSize) > std::uint64_t(Left()))
            Malformed("a count passes the end of the message");
        return N;
    }

    TRemoteRecord Record(int aDepth)
    {
        if (aDepth > MaxRemoteNesting)
            Malformed("records nest too deeply");
        TRemoteRecord R;
        // A field takes at least a name length and a type.
        const std::uint32_t N = Count(5);
        for (std::uint32_t I = 0; I < N; ++I)
        {
            // Read in a statement of its own because C++ does not fix the order in which arguments
            // are evaluated; inside the Add call the value could be read before the name.
            QString Name = Str();
            R.Add(Name, Value(aDepth));
        }
        return R;
    }

    TRemoteValue Value(int aDepth)
    {
        // The tag decides how many bytes follow, so an unknown one cannot be skipped and ends the
        // decoding after the switch.
        const std::uint8_t Type = U8();
        switch (TRemoteType(Type))
        {
        case TRemoteType::Int32: return TRemoteValue::Int32(std::int32_t(U32()));
        case TRemoteType::Int64: return TRemoteValue::Int64(std::int64_t(U64()));
        case TRemoteType::Double: return TRemoteValue::Double(F64());
        case TRemoteType::Bool: {
            const std::uint8_t B = U8();
            if (B > 1)
                Malformed("a Boolean is neither 0 nor 1");
            return TRemoteValue::Bool(B == 1);
        }
        case TRemoteType::String: return TRemoteValue::String(Str());
        case TRemoteType::DateTime: return TRemoteValue::DateTime(F64());
        case TRemoteType::Binary: return TRemoteValue::Binary(Blob());
        case TRemoteType::Array: {
            if (aDepth + 1 > MaxRemoteNesting)
                Malformed("records nest too deeply");
            const std::uint32_t N = Count(4);   // each record has at least its count
            std::vector<TRemoteRecord> Items;
            // The reservation stays in proportion to the input, since Count has made sure of 4
            // bytes for each record: with 100 bytes left, N is at most 25.
            Items.reserve(N);
            for (std::uint32_t I = 0; I < N; ++I)
                Items.push_back(Record(aDepth + 1));
            return TRemoteValue::Array(Items);
        }
        case TRemoteType::Record: return TRemoteValue::Record(Record(aDepth + 1));
        }
        // Reached when no case matches. Malformed does not return, so no value is needed here.
        Malformed(QString("unknown value type %1").arg(Type));
    }

private:
    // A reference, not a copy, so the byte array must outlive the reader.
    const QByteArray& FData;
    qsizetype FPos = 0;
};

}   // namespace

// ---- TRemoteValue

TRemoteValue TRemoteValue::Int32(std::int32_t aValue)
{
    return Of(TRemoteType::Int32, aValue);
}

TRemoteValue TRemoteValue::Int64(std::int64_t aValue)
{
    return Of(TRemoteType::Int64, aValue);
}

TRemoteValue TRemoteValue::Double(double aValue)
{
    return Of(TRemoteType::Double, aValue);
}

TRemoteValue TRemoteValue::Bool(bool aValue)
{
    return Of(TRemoteType::Bool, aValue);
}

TRemoteValue TRemoteValue::String(const QString& aValue)
{
    return Of(TRemoteType::String, aValue);
}

TRemoteValue TRemoteValue::DateTime(TDateTime aValue)
{
    return Of(TRemoteType::DateTime, aValue);
}

TRemoteValue TRemoteValue::Binary(const QByteArray& aValue)
{
    return Of(TRemoteType::Binary, aValue);
}

TRemoteValue TRemoteValue::Array(const std::vector<TRemoteRecord>& aValue)
{
    // The vector is copied once and then held through a shared pointer to const, so it cannot be
    // altered through the value.
    return Of(TRemoteType::Array, std::make_shared<const std::vector<TRemoteRecord>>(aValue));
}

TRemoteValue TRemoteValue::Record(const TRemoteRecord& aValue)
{
    return Of(TRemoteType::Record, std::make_shared<const TRemoteRecord>(aValue));
}

std::int32_t TRemoteValue::AsInt32() const
{
    if (FType != TRemoteType::Int32)
        WrongType("int32");
    return std::get<std::int32_t>(FValue);
}

// Also accepts an Int32, which always fits. The reverse does not hold: AsInt32 throws on an Int64
// even if the number is small.
std::int64_t TRemoteValue::AsInt64() const
{
    if (FType == TRemoteType::Int32)
        return std::get<std::int32_t>(FValue);
    if (FType != TRemoteType::Int64)
        WrongType("int64");
    return std::get<std::int64_t>(FValue);
}

// Integers are not converted: an Int32 of 5 throws here.
double TRemoteValue::AsDouble() const
{
    if (FType != TRemoteType::Double)
        WrongType("double");
    return std::get<double>(FValue);
}

bool TRemoteValue::AsBool() const
{
    if (FType != TRemoteType::Bool)
        WrongType("bool");
    return std::get<bool>(FValue);
}

QString TRemoteValue::AsString() const
{
    if (FType != TRemoteType::String)
        WrongType("string");
    return std::get<QString>(FValue);
}

TDateTime TRemoteValue::AsDateTime() const
{
    if (FType != TRemoteType::DateTime)
        WrongType("datetime");
    // DateTime shares the variant's double slot with Double, so std::get alone would accept
    // either; the tag test above keeps them apart.
    return std::get<double>(FValue);
}

QByteArray TRemoteValue::AsBinary() const
{
    if (FType != TRemoteType::Binary)
        WrongType("binary");
    return std::get<QByteArray>(FValue);
}

// The reference points into storage held by this value and must not be used after the value is
// gone.
const std::vector<TRemoteRecord>& TRemoteValue::AsArray() const
{
    if (FType != TRemoteType::Array)
        WrongType("array");
    return *std::get<TArray>(FValue);
}

const TRemoteRecord& TRemoteValue::AsRecord() const
{
    if (FType != TRemoteType::Record)
        WrongType("record");
    return *std::get<TRecordPtr>(FValue);
}

bool TRemoteValue::operator==(const TRemoteValue& aOther) const
{
    // An Int32 of 5 and an Int64 of 5 are therefore unequal, although AsInt64 returns 5 for both.
    if (FType != aOther.FType)
        return false;
    switch (FType)
    {
    // Arrays and records are compared by content; the default case would compare only their shared
    // pointers.
    case TRemoteType::Array: return AsArray() == aOther.AsArray();
    case TRemoteType::Record: return AsRecord() == aOther.AsRecord();
    case TRemoteType::Double:
    case TRemoteType::DateTime: {
        // Bitwise, so that a NaN sent and read back compares equal.
        const double A = std::get<double>(FValue), B = std::get<double>(aOther.FValue);
        // Comparing bits also means that 0.0 and -0.0 are unequal.
        return std::memcmp(&A, &B, sizeof A) == 0;
    }
    default: return FValue == aOther.FValue;
    }
}

// ---- TRemoteRecord

const TRemoteValue* TRemoteRecord::Find(const QString& aName) const
{
    // Names must match exactly, including case, and the first match wins. The pointer returned
    // belongs to this record.
    for (const auto& Field : FFields)
        if (Field.first == aName)
            return &Field.second;
    return nullptr;
}

// For fields that must be there: a missing name throws, where Find returns null.
const TRemoteValue& TRemoteRecord::Field(const QString& aName) const
{
    if (const TRemoteValue* V = Find(aName))
        return *V;
    throw ERemotingError(QString("The answer has no field %1.").arg(aName));
}

// ---- messages

QByteArray EncodeRemoteMessage(const TRemoteMessage& aMessage, qsizetype aMaxSize)
{
    // The order written here is the order DecodeRemoteMessage reads. The smallest message, with
    // empty names and no fields, takes 4 + 1 + 1 + 4 + 4 + 4 = 18 bytes.
    TWriter W(aMaxSize);
    W.Bytes(Magic, 4);
    W.U8(RemoteMessageVersion);
    W.U8(std::uint8_t(aMessage.Kind));
    W.Str(aMessage.Service);
    W.Str(aMessage.Method);
    W.Record(aMessage.Fields, 0);
    return W.FOut;
}

TRemoteMessage DecodeRemoteMessage(const QByteArray& aBytes, qsizetype aMaxSize)
{
    if (aBytes.size() > aMaxSize)
        Malformed(QString("it is larger than %1 bytes").arg(aMaxSize));
    TReader R(aBytes);
    // Six bytes are the mark, the version and the kind. The size is tested first so that memcmp
    // does not read past a shorter input.
    if (aBytes.size() < 6 || std::memcmp(aBytes.constData(), Magic, 4) != 0)
        Malformed("it does not start as a message");
    R.Take(4);
    const std::uint8_t Version = R.U8();
    // Tested before the rest is read, since the layout below is that of this one version.
    if (Version != RemoteMessageVersion)
        Malformed(QString("version %1 is not known").arg(Version));
    const std::uint8_t Kind = R.U8();
    // The cast below would accept any number, so a new kind also needs this range widened.
    if (Kind < 1 || Kind > 3)
        Malformed(QString("message kind %1 is not known").arg(Kind));
    TRemoteMessage M;
    M.Kind = TRemoteMessageKind(Kind);
    M.Service = R.Str();
    M.Method = R.Str();
    M.Fields = R.Record(0);
    // Fewer bytes than announced already fail in the reader; this refuses extra ones after a
    // complete record.
    if (R.Left() != 0)
        Malformed("bytes follow the end of the message");
    return M;
}
