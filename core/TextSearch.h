#pragma once
// Substring searches with 1-based positions. A negative position argument
// asks for a search that ignores the case of the letters a-z.
#include <QString>

// The position of the first SubText in Text starting at or after Offset
// (exact), or at or after -Offset (ignoring case); 0 when none, for an
// Offset of 0, an empty SubText or a start beyond the end of Text.
int FindTextFrom(const QString& Text, const QString& SubText, int Offset);

// The start position of the last SubText in Text ending at or before
// EndPos (exact), or -EndPos (ignoring case); EndPos 0 searches the whole
// text exactly. 0 when none, for an empty SubText or an end position
// beyond the end of Text.
int FindTextBack(const QString& Text, const QString& SubText, int EndPos);
