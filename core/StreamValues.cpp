#include "core/StreamValues.h"

#include "core/types/Exception.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>

namespace {

void ReadExact(QIODevice& aStream, char* aData, qint64 aSize)
{
    if (aStream.read(aData, aSize) != aSize)
        throw EReadError(QStringLiteral("Stream read error"));
}

template <typename T>
T ReadLE(QIODevice& aStream)
{
    char bytes[sizeof(T)];
    ReadExact(aStream, bytes, sizeof(T));
    return qFromLittleEndian<T>(bytes);
}

void WriteExact(QIODevice& aStream, const char* aData, qint64 aSize)
{
    if (aStream.write(aData, aSize) != aSize)
        throw EWriteError(QStringLiteral("Stream write error"));
}

template <typename T>
void WriteLE(QIODevice& aStream, T aValue)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(aValue, bytes);
    WriteExact(aStream, bytes, sizeof(T));
}

}   // namespace

std::uint8_t ReadStreamByte(QIODevice& aStream)
{
    return ReadLE<std::uint8_t>(aStream);
}

std::int32_t ReadStreamInt32(QIODevice& aStream)
{
    return ReadLE<std::int32_t>(aStream);
}

std::uint32_t ReadStreamUInt32(QIODevice& aStream)
{
    return ReadLE<std::uint32_t>(aStream);
}

std::int64_t ReadStreamInt64(QIODevice& aStream)
{
    return ReadLE<std::int64_t>(aStream);
}

double ReadStreamDouble(QIODevice& aStream)
{
    const std::uint64_t bits = ReadLE<std::uint64_t>(aStream);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ReadStreamBool(QIODevice& aStream)
{
    return ReadStreamByte(aStream) != 0;
}

QString ReadStreamString(QIODevice& aStream)
{
    // The count: 7 bits a byte, lowest group first, at most five bytes.
    std::uint32_t count = 0;
    for (int shift = 0;; shift += 7)
    {
        if (shift > 28)
            throw EReadError(QStringLiteral("Invalid string length"));
        const std::uint8_t b = ReadStreamByte(aStream);
        count |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0)
            break;
    }
    const auto length = static_cast<std::int32_t>(count);
    if (length < 0)
        throw EReadError(QStringLiteral("Invalid string length"));
    if (length == 0)
        return QString();
    if (aStream.bytesAvailable() < length)
        throw EReadError(QStringLiteral("Attempt to read past end of stream"));
    QByteArray bytes(length, Qt::Uninitialized);
    ReadExact(aStream, bytes.data(), length);
    return QString::fromUtf8(bytes);
}

QString ReadStreamTag(QIODevice& aStream)
{
    return QString::fromLatin1(aStream.read(4));
}

void WriteStreamByte(QIODevice& aStream, std::uint8_t aValue)
{
    WriteLE<std::uint8_t>(aStream, aValue);
}

void WriteStreamInt32(QIODevice& aStream, std::int32_t aValue)
{
    WriteLE<std::int32_t>(aStream, aValue);
}

void WriteStreamUInt32(QIODevice& aStream, std::uint32_t aValue)
{
    WriteLE<std::uint32_t>(aStream, aValue);
}

void WriteStreamInt64(QIODevice& aStream, std::int64_t aValue)
{
    WriteLE<std::int64_t>(aStream, aValue);
}

void WriteStreamDouble(QIODevice& aStream, double aValue)
{
    std::uint64_t bits;
    std::memcpy(&bits, &aValue, sizeof bits);
    WriteLE<std::uint64_t>(aStream, bits);
}

void WriteStreamBool(QIODevice& aStream, bool aValue)
{
    WriteStreamByte(aStream, aValue ? 1 : 0);
}

void WriteStreamString(QIODevice& aStream, const QString& aValue)
{
    const QByteArray bytes = aValue.toUtf8();
    auto count = static_cast<std::uint32_t>(bytes.size());
    do
    {
        std::uint8_t b = count & 0x7F;
        count >>= 7;
        if (count != 0)
            b |= 0x80;
        WriteStreamByte(aStream, b);
    } while (count != 0);
    WriteExact(aStream, bytes.constData(), bytes.size());
}

void WriteStreamTag(QIODevice& aStream, const QString& aTag)
{
    const QByteArray bytes = aTag.left(4).toLatin1();
    WriteExact(aStream, bytes.constData(), bytes.size());
}
