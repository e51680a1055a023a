/*
 * Finds substrings forwards or backwards by 1-based position, with the sign of the position
 * choosing exact or case-blind matching.
 */
#include "core/TextSearch.h"

#include "core/types/SysUtils.h"

int FindTextFrom(const QString& Text, const QString& SubText, int Offset)
{
    if (Offset == 0 || SubText.isEmpty())
        return 0;
    // Widened before negating, as the negative of the smallest int does not fit in an int.
    const long long start = Offset > 0 ? Offset : -static_cast<long long>(Offset);
    if (start > Text.size())
        return 0;
    const qsizetype at = Offset > 0
        ? Text.indexOf(SubText, start - 1, Qt::CaseSensitive)
        : UpperCaseAscii(Text).indexOf(UpperCaseAscii(SubText), start - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : static_cast<int>(at + 1);
}

int FindTextBack(const QString& Text, const QString& SubText, int EndPos)
{
    const long long len = SubText.size();
    if (len == 0)
        return 0;
    const bool ignoreCase = EndPos < 0;
    const long long end = EndPos == 0 ? Text.size() : (EndPos > 0 ? EndPos : -static_cast<long long>(EndPos));
    if (end > Text.size())
        return 0;
    const QString text = ignoreCase ? UpperCaseAscii(Text) : Text;
    const QString sub = ignoreCase ? UpperCaseAscii(SubText) : SubText;
    // Starts at the last place where SubText still ends by end. For "bc" in "abcabc" with EndPos
    // 5, p runs 4, 3, 2 and returns 2.
    for (long long p = end - len + 1; p >= 1; --p)
        if (QStringView(text).mid(p - 1, len) == sub)
            return static_cast<int>(p);
    return 0;
}
