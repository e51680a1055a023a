/*
 * Turns a text into bytes that sort as its case-blind comparison does. TextSortKey folds the text
 * to one value per UTF-16 unit, then packs each value behind the prefix.
 */
#include "core/TextSortKey.h"

#include <QChar>
#include <cstdint>

std::u32string FoldedSortKey(const QString& aText)
{
    std::u32string key;
    key.reserve(static_cast<std::size_t>(aText.size()));
    char16_t last = 0;
    for (const QChar ch : aText)
    {
        const char16_t unit = ch.unicode();
        char32_t code = unit;
        // For U+10400 the units are D801 and DC00: the first is folded alone and stays D801, the
        // second joins it and yields 10428.
        if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
            code = QChar::surrogateToUcs4(last, unit);
        last = unit;
        key.push_back(QChar::toCaseFolded(code));
    }
    return key;
}

QByteArray TextSortKeyPrefix()
{
    // Raise the first byte whenever FoldedSortKey changes what it makes.
    constexpr char foldRevision = 1;
    return QByteArray{foldRevision, static_cast<char>(1 + int(QChar::currentUnicodeVersion()))};
}

QByteArray TextSortKey(const QString& aText, int aMaxUnits)
{
    if (aText.size() > aMaxUnits)
        return QByteArray();
    const std::u32string folded = FoldedSortKey(aText);
    QByteArray key = TextSortKeyPrefix();
    key.reserve(key.size() + 3 * static_cast<qsizetype>(folded.size()));
    for (const char32_t code : folded)
    {
        // An "A" folds to 61 hex and is stored as 62, so its three bytes are 00 00 62.
        const std::uint32_t unit = static_cast<std::uint32_t>(code) + 1;
        key.append(static_cast<char>((unit >> 16) & 0xFF));
        key.append(static_cast<char>((unit >> 8) & 0xFF));
        key.append(static_cast<char>(unit & 0xFF));
    }
    return key;
}

QByteArray ClientNameSortKey(const QString& aLastName)
{
    return TextSortKey(aLastName, ClientNameSortKeyUnits);
}
