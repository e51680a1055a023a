/*
 * Walks SQL text by position without building a syntax tree. One function decides whether a quoted
 * text, comment or Q literal begins at a position and where it ends; the word reader, the comment
 * stripper and the parameter parser step over such spans with it, so they agree on what is code.
 * The parser first asks the word reader for the kind of statement and then copies the text,
 * turning named parameters into '?'. No state is kept between calls.
 */
#include "platform/fb/FBSqlText.h"

namespace {

bool IsIdentStart(QChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentChar(QChar c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '$';
}

// Brackets close with their counterpart and other characters with themselves: Q'[it's]' ends at ]'
// and Q'!a!' at !'.
QChar ClosingDelimiter(QChar aOpen)
{
    switch (aOpen.unicode())
    {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return aOpen;
    }
}

} // namespace

int FBSkipQuotedOrComment(const QString& aSQL, int aPos)
{
    const int n = aSQL.size();
    if (aPos >= n)
        return aPos;
    const QChar c = aSQL[aPos];
    if (c == '\'' || c == '"')
    {
        int i = aPos + 1;
        while (i < n)
        {
            if (aSQL[i] == c)
            {
                // In 'it''s' the quote after t is followed by another, so both are passed and the
                // literal ends at the quote after s.
                if (i + 1 < n && aSQL[i + 1] == c)   // doubled quote inside the text
                {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        return n;
    }
    if (c == '-' && aPos + 1 < n && aSQL[aPos + 1] == '-')
    {
        int i = aSQL.indexOf('\n', aPos + 2);
        return i < 0 ? n : i + 1;
    }
    if (c == '/' && aPos + 1 < n && aSQL[aPos + 1] == '*')
    {
        int i = aSQL.indexOf(QLatin1String("*/"), aPos + 2);
        return i < 0 ? n : i + 2;
    }
    // Q'<d>...<d>' literals (the quote character inside needs no doubling).
    if ((c == 'q' || c == 'Q') && aPos + 2 < n && aSQL[aPos + 1] == '\'' &&
        (aPos == 0 || !IsIdentChar(aSQL[aPos - 1])))
    {
        const QChar close = ClosingDelimiter(aSQL[aPos + 2]);
        // Starts after the opening delimiter and needs two characters per test, so a delimiter
        // without a quote after it stays part of the text.
        for (int i = aPos + 3; i + 1 < n; ++i)
            if (aSQL[i] == close && aSQL[i + 1] == '\'')
                return i + 2;
        return n;
    }
    return aPos;
}

QStringList FBLeadingWords(const QString& aSQL, int aCount)
{
    QStringList words;
    const int n = aSQL.size();
    int i = 0;
    while (i < n && words.size() < aCount)
    {
        const QChar c = aSQL[i];
        if (c.isSpace())
        {
            ++i;
            continue;
        }
        const int skipped = FBSkipQuotedOrComment(aSQL, i);
        if (skipped != i)
        {
            // Quoted text ends the leading words; comments are skipped.
            if (c == '\'' || c == '"' || c == 'q' || c == 'Q')
                break;
            i = skipped;
            continue;
        }
        // Punctuation ends the words too, so '(SELECT 1)' gives an empty list.
        if (!IsIdentChar(c))
            break;
        int j = i;
        while (j < n && IsIdentChar(aSQL[j]))
            ++j;
        words << aSQL.mid(i, j - i).toUpper();
        i = j;
    }
    return words;
}

bool FBIsDDL(const QString& aSQL)
{
    static const QStringList ddl = {"CREATE", "ALTER", "RECREATE", "DROP", "DECLARE",
                                    "GRANT", "REVOKE", "COMMENT"};
    const QStringList w = FBLeadingWords(aSQL, 1);
    return !w.isEmpty() && ddl.contains(w[0]);
}

QString FBWithoutLeadingComments(const QString& aSQL)
{
    int i = 0;
    while (i < aSQL.size())
    {
        if (aSQL[i].isSpace())
        {
            ++i;
            continue;
        }
        // Only a comment may be skipped here: a leading quoted text also moves j, yet belongs to
        // the statement. A lone '-' or '/' leaves j at i and ends the loop.
        const bool comment = aSQL[i] == '-' || aSQL[i] == '/';
        const int j = FBSkipQuotedOrComment(aSQL, i);
        if (!comment || j == i)
            break;
        i = j;
    }
    return aSQL.mid(i);
}

TFBParsedSQL FBParseSQL(const QString& aSQL)
{
    TFBParsedSQL r;
    const QStringList w = FBLeadingWords(aSQL, 2);
    const bool block = w.size() == 2 && w[0] == "EXECUTE" && w[1] == "BLOCK";
    if (block || FBIsDDL(aSQL))
    {
        r.Text = aSQL;
        r.PassThrough = true;
        return r;
    }
    const int n = aSQL.size();
    r.Text.reserve(n);
    int i = 0;
    while (i < n)
    {
        const int skipped = FBSkipQuotedOrComment(aSQL, i);
        if (skipped != i)
        {
            r.Text += QStringView(aSQL).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = aSQL[i];
        if (c == ':' && i + 1 < n && IsIdentStart(aSQL[i + 1]))
        {
            // For ':Id, ?' the name runs to the comma: Text becomes '?, ?' and Positions holds Id
            // and an empty text.
            int j = i + 1;
            while (j < n && IsIdentChar(aSQL[j]))
                ++j;
            r.Positions << aSQL.mid(i + 1, j - i - 1);
            r.Text += '?';
            i = j;
            continue;
        }
        // Recorded here; the character itself is copied at the end of the loop.
        if (c == '?')
            r.Positions << QString();
        if (IsIdentChar(c))
        {
            // Copy a whole word, so that the q of "seq'..." is never taken
            // for the start of a Q'...' literal.
            int j = i;
            while (j < n && IsIdentChar(aSQL[j]))
                ++j;
            r.Text += QStringView(aSQL).mid(i, j - i);
            i = j;
            continue;
        }
        r.Text += c;
        ++i;
    }
    return r;
}
