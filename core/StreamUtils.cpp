#include "core/StreamUtils.h"

#include "core/types/Exception.h"

#include <QBuffer>
#include <QIODevice>

#include <zlib.h>

namespace {

constexpr int RoundSize = 8192;

void WriteAll(QIODevice& aDest, const char* aData, qint64 aSize)
{
    if (aSize > 0 && aDest.write(aData, aSize) != aSize)
        throw EWriteError(QStringLiteral("Stream write error: %1").arg(aDest.errorString()));
}

QString ZlibMessage(const z_stream& aStream, int aCode)
{
    if (aStream.msg)
        return QString::fromLatin1(aStream.msg);
    switch (aCode)
    {
    case Z_MEM_ERROR: return QStringLiteral("insufficient memory");
    case Z_BUF_ERROR: return QStringLiteral("buffer error");
    case Z_DATA_ERROR: return QStringLiteral("data error");
    case Z_STREAM_ERROR: return QStringLiteral("stream error");
    default: return QStringLiteral("error %1").arg(aCode);
    }
}

// Ends the zlib stream however the routine is left.
struct TDeflateGuard
{
    z_stream* Stream;
    ~TDeflateGuard() { deflateEnd(Stream); }
};
struct TInflateGuard
{
    z_stream* Stream;
    ~TInflateGuard() { inflateEnd(Stream); }
};

}   // namespace

void CompressStream(QIODevice& aSource, QIODevice& aDest)
{
    z_stream zs{};
    int rc = deflateInit(&zs, Z_BEST_COMPRESSION);
    if (rc != Z_OK)
        throw EZCompressionError(QStringLiteral("Compression failed: %1").arg(ZlibMessage(zs, rc)));
    TDeflateGuard guard{&zs};

    char in[RoundSize];
    char out[RoundSize];
    auto deflateBlock = [&](int aFlush) {
        do
        {
            zs.next_out = reinterpret_cast<Bytef*>(out);
            zs.avail_out = RoundSize;
            rc = deflate(&zs, aFlush);
            if (rc == Z_STREAM_ERROR)
                throw EZCompressionError(QStringLiteral("Compression failed: %1").arg(ZlibMessage(zs, rc)));
            WriteAll(aDest, out, RoundSize - zs.avail_out);
        } while (zs.avail_out == 0 || (aFlush == Z_FINISH && rc != Z_STREAM_END));
    };

    for (;;)
    {
        const qint64 n = aSource.read(in, RoundSize);
        if (n < 0)
            throw EReadError(QStringLiteral("Stream read error: %1").arg(aSource.errorString()));
        zs.next_in = reinterpret_cast<Bytef*>(in);
        zs.avail_in = static_cast<uInt>(n);
        deflateBlock(Z_NO_FLUSH);
        if (n < RoundSize)
            break;
    }
    zs.next_in = nullptr;
    zs.avail_in = 0;
    deflateBlock(Z_FINISH);
}

void DecompressStream(QIODevice& aSource, QIODevice& aDest, qint64 aMaxSize)
{
    z_stream zs{};
    int rc = inflateInit(&zs);
    if (rc != Z_OK)
        throw EZDecompressionError(QStringLiteral("Decompression failed: %1").arg(ZlibMessage(zs, rc)));
    TInflateGuard guard{&zs};

    char in[RoundSize];
    char out[RoundSize];
    bool sourceAtEnd = false;
    bool anyInput = false;
    for (;;)
    {
        // One round: fill the output buffer, reading more input as needed.
        zs.next_out = reinterpret_cast<Bytef*>(out);
        zs.avail_out = RoundSize;
        rc = Z_OK;
        while (zs.avail_out > 0 && rc != Z_STREAM_END)
        {
            if (zs.avail_in == 0 && !sourceAtEnd)
            {
                const qint64 n = aSource.read(in, RoundSize);
                if (n < 0)
                    throw EReadError(QStringLiteral("Stream read error: %1").arg(aSource.errorString()));
                if (n == 0)
                    sourceAtEnd = true;
                else
                    anyInput = true;
                zs.next_in = reinterpret_cast<Bytef*>(in);
                zs.avail_in = static_cast<uInt>(n);
            }
            if (zs.avail_in == 0 && sourceAtEnd)
                break;
            rc = inflate(&zs, Z_NO_FLUSH);
            if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
                throw EZDecompressionError(QStringLiteral("The data is not valid zlib compressed data (%1).")
                                               .arg(ZlibMessage(zs, rc == Z_NEED_DICT ? Z_DATA_ERROR : rc)));
        }
        const qint64 produced = RoundSize - zs.avail_out;
        if (aMaxSize >= 0 && static_cast<qint64>(zs.total_out) > aMaxSize)
            throw EZDecompressionError(
                QStringLiteral("The data inflates to more than %1 bytes, the most allowed.").arg(aMaxSize));
        WriteAll(aDest, out, produced);
        if (rc == Z_STREAM_END)
            break;
        if (produced < RoundSize)
        {
            // The source ran out before the end of the compressed data.
            throw EZDecompressionError(anyInput ? QStringLiteral("The compressed data ends too early.")
                                                : QStringLiteral("There is no compressed data to decompress."));
        }
    }
    // Leave the source just after the compressed data.
    if (zs.avail_in > 0 && !aSource.isSequential())
        aSource.seek(aSource.pos() - zs.avail_in);
}

namespace {
// Runs a stream routine over byte arrays.
template <class TRoutine>
QByteArray RunOnBytes(const QByteArray& aData, TRoutine aRoutine)
{
    QByteArray source = aData;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray result;
    QBuffer out(&result);
    out.open(QIODevice::WriteOnly);
    aRoutine(in, out);
    return result;
}
}   // namespace

QByteArray CompressBytes(const QByteArray& aData)
{
    return RunOnBytes(aData, [](QIODevice& aIn, QIODevice& aOut) { CompressStream(aIn, aOut); });
}

QByteArray DecompressBytes(const QByteArray& aData, qint64 aMaxSize)
{
    return RunOnBytes(aData, [aMaxSize](QIODevice& aIn, QIODevice& aOut) { DecompressStream(aIn, aOut, aMaxSize); });
}
