#pragma once
// Hand-built bytes of the tax-table store for the tests: item streams tag by
// tag and whole containers, so that damaged stores can be made on purpose.
#include "core/types/Exception.h"
#include "paycheck/TaxTableStream.h"
#include "tests/support/ExceptionMessage.h"

#include <QBuffer>
#include <QByteArray>

class TBytes
{
public:
    TBytes() { FBuffer.open(QIODevice::WriteOnly); }

    TBytes& Tag(int aTag) { return Byte(aTag); }
    TBytes& Byte(int aValue)
    {
        WriteStreamByte(FBuffer, static_cast<std::uint8_t>(aValue));
        return *this;
    }
    TBytes& Int(std::int32_t aValue)
    {
        WriteStreamInt32(FBuffer, aValue);
        return *this;
    }
    TBytes& UInt(std::uint32_t aValue)
    {
        WriteStreamUInt32(FBuffer, aValue);
        return *this;
    }
    TBytes& Int64(std::int64_t aValue)
    {
        WriteStreamInt64(FBuffer, aValue);
        return *this;
    }
    TBytes& Dbl(double aValue)
    {
        WriteStreamDouble(FBuffer, aValue);
        return *this;
    }
    TBytes& Bool(bool aValue)
    {
        WriteStreamBool(FBuffer, aValue);
        return *this;
    }
    TBytes& Str(const QString& aValue)
    {
        WriteStreamString(FBuffer, aValue);
        return *this;
    }
    TBytes& Raw(const QByteArray& aBytes)
    {
        FBuffer.write(aBytes);
        return *this;
    }
    QByteArray Data() const { return FBuffer.data(); }

private:
    QBuffer FBuffer;
};

// A read-only stream over aBytes.
class TReadBuffer : public QBuffer
{
public:
    explicit TReadBuffer(const QByteArray& aBytes)
    {
        setData(aBytes);
        open(QIODevice::ReadOnly);
    }
};
