#pragma once
// zlib compression of streams (RFC 1950: two-byte header, deflate data,
// Adler-32 checksum), made with the highest compression level. The agent
// settings text and archived report files are kept this way.
#include <QByteArray>

class QIODevice;

// Deflates aSource from its current position to its end into aDest at
// aDest's current position, reading rounds of 8192 bytes until a round
// returns fewer. Raises EZCompressionError when zlib fails, EReadError or
// EWriteError when a device does.
void CompressStream(QIODevice& aSource, QIODevice& aDest);
// Inflates the zlib data at aSource's current position and appends the
// result to aDest in rounds of up to 8192 bytes. Raises EZDecompressionError
// when the data is not zlib data, is damaged or ends too early (an empty
// source included). When aSource is not sequential, it is left just after
// the compressed data. With aMaxSize of 0 or more, data that inflates to
// more than aMaxSize bytes raises EZDecompressionError once that many are
// out (a small damaged or hostile stream can inflate a thousandfold).
void DecompressStream(QIODevice& aSource, QIODevice& aDest, qint64 aMaxSize = -1);

// The same for byte arrays.
QByteArray CompressBytes(const QByteArray& aData);
QByteArray DecompressBytes(const QByteArray& aData, qint64 aMaxSize = -1);
