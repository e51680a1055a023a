#pragma once
// Binary values of the program's stores (the tax-table store, the plan
// library and its records), all
// little-endian: Int32, UInt32, Int64, Double (8-byte IEEE-754), Boolean
// (one byte; anything but 0 is true), and strings as a 7-bit varint byte
// count (lowest group first, high bit set on every byte but the last)
// followed by that many UTF-8 bytes.
//
// Reading raises EReadError: "Stream read error" when the stream ends inside
// a value, "Attempt to read past end of stream" when a string's declared
// length runs past the end, "Invalid string length" for a negative one.
#include <QString>
#include <cstdint>

class QIODevice;

std::uint8_t ReadStreamByte(QIODevice& aStream);
std::int32_t ReadStreamInt32(QIODevice& aStream);
std::uint32_t ReadStreamUInt32(QIODevice& aStream);
std::int64_t ReadStreamInt64(QIODevice& aStream);
double ReadStreamDouble(QIODevice& aStream);
bool ReadStreamBool(QIODevice& aStream);
QString ReadStreamString(QIODevice& aStream);
// Four ASCII characters, such as a section tag ("TDir"); fewer when the
// stream ends first (no error: the readers treat it as an unknown tag).
QString ReadStreamTag(QIODevice& aStream);

void WriteStreamByte(QIODevice& aStream, std::uint8_t aValue);
void WriteStreamInt32(QIODevice& aStream, std::int32_t aValue);
void WriteStreamUInt32(QIODevice& aStream, std::uint32_t aValue);
void WriteStreamInt64(QIODevice& aStream, std::int64_t aValue);
void WriteStreamDouble(QIODevice& aStream, double aValue);
void WriteStreamBool(QIODevice& aStream, bool aValue);
void WriteStreamString(QIODevice& aStream, const QString& aValue);
// Writes the first four characters of aTag as ASCII bytes.
void WriteStreamTag(QIODevice& aStream, const QString& aTag);
