#include "core/StreamUtils.h"

#include "core/types/Exception.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// A read-only device over bytes that records what each read returned.
class TRecordingDevice : public QIODevice
{
public:
    explicit TRecordingDevice(const QByteArray& aData) : FData(aData)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    std::vector<qint64> Reads;

protected:
    qint64 readData(char* aData, qint64 aMax) override
    {
        const qint64 n = std::min<qint64>(aMax, FData.size() - FPos);
        memcpy(aData, FData.constData() + FPos, static_cast<size_t>(n));
        FPos += n;
        Reads.push_back(n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    bool isSequential() const override { return true; }

private:
    QByteArray FData;
    qint64 FPos = 0;
};

QByteArray TestData(int aSize, bool aCompressible)
{
    QByteArray data(aSize, Qt::Uninitialized);
    QRandomGenerator rng(42);
    for (int i = 0; i < aSize; ++i)
        data[i] = aCompressible ? static_cast<char>('A' + (i / 7) % 26) : static_cast<char>(rng.bounded(256));
    return data;
}

// Inflated with zlib's own one-shot routine, independent of DecompressStream.
QByteArray ZlibUncompress(const QByteArray& aCompressed, int aExpectedSize)
{
    QByteArray out(std::max(aExpectedSize, 1), Qt::Uninitialized);
    uLongf outLen = static_cast<uLongf>(out.size());
    const int rc =
        uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen,
                   reinterpret_cast<const Bytef*>(aCompressed.constData()), static_cast<uLong>(aCompressed.size()));
    EXPECT_EQ(rc, Z_OK);
    out.resize(static_cast<int>(outLen));
    return out;
}

TEST(StreamUtils, RoundTripsOfManySizes)
{
    for (int size : {0, 1, 8191, 8192, 8193, 3 * 8192, 100000})
        for (bool compressible : {true, false})
        {
            const QByteArray data = TestData(size, compressible);
            const QByteArray packed = CompressBytes(data);
            // Standard zlib data at the highest level: header 78 DA.
            ASSERT_GE(packed.size(), 2);
            EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
            EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0xDA);
            EXPECT_EQ(ZlibUncompress(packed, size), data) << size;
            EXPECT_EQ(DecompressBytes(packed), data) << size;
        }
}

TEST(StreamUtils, EmptySourceGivesValidZlibData)
{
    const QByteArray packed = CompressBytes(QByteArray());
    EXPECT_EQ(packed.size(), 8);   // header, an empty final block, Adler-32
    EXPECT_TRUE(ZlibUncompress(packed, 0).isEmpty());
    EXPECT_TRUE(DecompressBytes(packed).isEmpty());
}

TEST(StreamUtils, SourceReadInRoundsOf8192UntilAShortOne)
{
    struct Case
    {
        int size;
        std::vector<qint64> reads;
    };
    const Case cases[] = {
        {0, {0}},
        {8192, {8192, 0}},
        {10000, {8192, 1808}},
    };
    for (const Case& c : cases)
    {
        TRecordingDevice source(TestData(c.size, true));
        QBuffer dest;
        dest.open(QIODevice::WriteOnly);
        CompressStream(source, dest);
        EXPECT_EQ(source.Reads, c.reads) << c.size;
        EXPECT_EQ(DecompressBytes(dest.data()), TestData(c.size, true));
    }
}

TEST(StreamUtils, WorksFromAndToCurrentPositions)
{
    QByteArray sourceBytes = "SKIP!" + TestData(20000, true);
    QBuffer source(&sourceBytes);
    source.open(QIODevice::ReadOnly);
    source.seek(5);
    QByteArray destBytes = "HEAD";
    QBuffer dest(&destBytes);
    dest.open(QIODevice::ReadWrite);
    dest.seek(4);
    CompressStream(source, dest);
    ASSERT_TRUE(destBytes.startsWith("HEAD"));

    // Decompress from after the header; trailing bytes after the compressed
    // data stay unread.
    destBytes += "TRAILER";
    QBuffer packed(&destBytes);
    packed.open(QIODevice::ReadOnly);
    packed.seek(4);
    QByteArray outBytes = "OUT:";
    QBuffer out(&outBytes);
    out.open(QIODevice::ReadWrite);
    out.seek(4);
    DecompressStream(packed, out);
    EXPECT_EQ(outBytes, "OUT:" + TestData(20000, true));
    EXPECT_EQ(packed.readAll(), "TRAILER");
}

TEST(StreamUtils, DataThatIsNotZlibRaises)
{
    const QByteArray good = CompressBytes(TestData(50000, false));
    struct Case
    {
        QByteArray data;
        const char* text;
    };
    const Case cases[] = {
        {"this is plain text, not compressed", "not valid zlib"},
        {QByteArray(), "no compressed data"},
        {good.left(good.size() / 2), "ends too early"},
        {good.left(good.size() - 2), "ends too early"},   // checksum cut short
    };
    for (const Case& c : cases)
    {
        try
        {
            DecompressBytes(c.data);
            ADD_FAILURE() << "no error for " << c.text;
        }
        catch (const EZDecompressionError& e)
        {
            EXPECT_TRUE(e.Message().contains(c.text)) << e.Message().toStdString();
        }
    }
    QByteArray damaged = good;
    damaged[damaged.size() - 1] = static_cast<char>(damaged[damaged.size() - 1] ^ 0x55);   // Adler-32 wrong
    EXPECT_THROW(DecompressBytes(damaged), EZDecompressionError);
}

// A bound on the inflated size stops a stream that inflates far beyond it
// (a few kilobytes of zeros that inflate to megabytes) before it is held in
// memory, and lets everything up to the bound through.
TEST(StreamUtils, InflationStopsPastTheBound)
{
    const QByteArray data = TestData(50000, true);
    const QByteArray packed = CompressBytes(data);
    struct Case
    {
        qint64 limit;
        bool passes;
    };
    const Case cases[] = {{-1, true}, {50000, true}, {49999, false}, {8192, false}, {0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.limit);
        if (c.passes)
        {
            EXPECT_EQ(DecompressBytes(packed, c.limit), data);
            continue;
        }
        try
        {
            DecompressBytes(packed, c.limit);
            ADD_FAILURE() << "no error";
        }
        catch (const EZDecompressionError& e)
        {
            EXPECT_EQ(e.Message(), QString("The data inflates to more than %1 bytes, the most allowed.").arg(c.limit));
        }
    }
    // What reached the destination stays within the bound.
    const QByteArray bomb = CompressBytes(QByteArray(16 << 20, '\0'));
    ASSERT_LT(bomb.size(), 32 * 1024);
    QBuffer source;
    source.setData(bomb);
    source.open(QIODevice::ReadOnly);
    QBuffer dest;
    dest.open(QIODevice::WriteOnly);
    EXPECT_THROW(DecompressStream(source, dest, 20000), EZDecompressionError);
    EXPECT_LE(dest.size(), 20000);
    // Empty data inflates within a bound of 0.
    EXPECT_TRUE(DecompressBytes(CompressBytes(QByteArray()), 0).isEmpty());
}

TEST(StreamUtils, UnwritableDestinationRaises)
{
    QByteArray bytes = "abc";
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    QByteArray target;
    QBuffer dest(&target);
    dest.open(QIODevice::ReadOnly);
    EXPECT_THROW(CompressStream(source, dest), EWriteError);
}

}   // namespace
