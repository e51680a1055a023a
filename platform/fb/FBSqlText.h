#pragma once
// Scanning SQL text the way Firebird reads it: quoted text, comments,
// statement kinds. Used for the ':Name' parameters of statements and for
// splitting scripts.
#include <QString>
#include <QStringList>

// The SQL text ready to prepare, with ':Name' parameters replaced by '?'.
struct TFBParsedSQL
{
    QString Text;
    // One entry per '?' of Text, in order: the parameter name as written,
    // or an empty text for a '?' the caller wrote itself. A name used twice
    // appears twice.
    QStringList Positions;
    // The text was left unchanged because ':' has another meaning in it
    // (DDL, procedure and trigger bodies, EXECUTE BLOCK).
    bool PassThrough = false;
};

// Replaces every ':Name' outside quoted text ('...' and "...", which
// delimits text in dialect 1), comments and Q'...' literals by '?'. DDL
// statements (CREATE, ALTER, RECREATE, DROP, DECLARE, GRANT, REVOKE,
// COMMENT) and EXECUTE BLOCK pass unchanged: their ':' prefixes name PSQL
// variables, not parameters.
TFBParsedSQL FBParseSQL(const QString& aSQL);

// The first words of a statement in upper case, leading blanks and
// comments skipped (at most aCount words).
QStringList FBLeadingWords(const QString& aSQL, int aCount = 2);

// True for statements that define or change metadata: CREATE, ALTER,
// RECREATE, DROP, DECLARE, GRANT, REVOKE, COMMENT.
bool FBIsDDL(const QString& aSQL);

// aSQL from its first word on (leading blanks and comments removed).
QString FBWithoutLeadingComments(const QString& aSQL);

// The position just past the quoted text, comment or Q'...' literal that
// begins at aPos, or aPos when none begins there. The end of the text
// when it is not closed.
int FBSkipQuotedOrComment(const QString& aSQL, int aPos);
