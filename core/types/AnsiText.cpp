#include "core/types/AnsiText.h"

namespace {
// Code points of 0x80..0x9F in windows-1252; 0 where the code page has none
// (those bytes map to the same-numbered control character).
const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}

QString AnsiToString(const QByteArray& aBytes)
{
    // An empty text stays an empty (not a null) string.
    if (aBytes.isEmpty())
    {
        QString s;
        s.reserve(0);
        return s;
    }
    // Written in place: a client grid decodes some half a million texts,
    // and appending them a character at a time was most of that work.
    QString s(aBytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    for (char ch : aBytes)
    {
        auto b = static_cast<unsigned char>(ch);
        *out++ = b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : static_cast<char16_t>(b);
    }
    return s;
}

QByteArray StringToAnsi(const QString& aText)
{
    QByteArray out;
    out.reserve(aText.size());
    for (QChar c : aText)
    {
        char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        {
            out += static_cast<char>(u);
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i))
            {
                mapped = static_cast<char>(0x80 + i);
                break;
            }
        out += mapped;
    }
    return out;
}
