#include "platform/fb/FBScript.h"

#include "platform/fb/FBConnection.h"
#include "platform/fb/FBError.h"
#include "platform/fb/FBSqlText.h"
#include "platform/fb/FBTransaction.h"

#include <QRegularExpression>

namespace {

// Text that is nothing but blanks and comments.
bool IsBlank(const QString& aText)
{
    int i = 0;
    while (i < aText.size())
    {
        if (aText[i].isSpace())
        {
            ++i;
            continue;
        }
        const QChar c = aText[i];
        const int j = FBSkipQuotedOrComment(aText, i);
        if (j == i || c == '\'' || c == '"' || c == 'q' || c == 'Q')
            return false;
        i = j;
    }
    return true;
}

// isql's own commands, which are not SQL.
bool IsClientSetting(const QStringList& aWords)
{
    if (aWords.size() < 2 || aWords[0] != "SET")
        return false;
    static const QStringList settings = {"AUTODDL", "NAMES", "SQL", "ECHO", "BAIL", "LIST", "COUNT",
                                         "STATS", "WARNINGS", "WNG", "HEADING", "PLAN", "PLANONLY",
                                         "BLOBDISPLAY", "BLOB", "TIME", "ROWCOUNT", "EXPLAIN",
                                         "SQLDA_DISPLAY", "KEEP_TRAN_PARAMS", "TERM"};
    return settings.contains(aWords[1]);
}

} // namespace

TFBScript::TFBScript(TFBConnection& aConnection) : FConnection(aConnection) {}

QStringList TFBScript::Split(const QString& aScript)
{
    QStringList out;
    QString term = QStringLiteral(";");
    const int n = aScript.size();
    int start = 0;
    int i = 0;
    auto take = [&](int aEnd) {
        const QString stmt = aScript.mid(start, aEnd - start).trimmed();
        const QStringList words = FBLeadingWords(stmt, 3);
        if (words.size() >= 2 && words[0] == "SET" && words[1] == "TERM")
        {
            // SET TERM <new> [<old>]: the new terminator is the first
            // blank-separated token after TERM.
            static const QRegularExpression re(QStringLiteral("^SET\\s+TERM\\s+(\\S+)"),
                                               QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = re.match(FBWithoutLeadingComments(stmt));
            if (m.hasMatch())
                term = m.captured(1);
        }
        else if (!IsBlank(stmt))
            out << stmt;
    };
    while (i < n)
    {
        const int skipped = FBSkipQuotedOrComment(aScript, i);
        if (skipped != i)
        {
            i = skipped;
            continue;
        }
        if (aScript.mid(i, term.size()).compare(term, Qt::CaseInsensitive) == 0)
        {
            const int length = static_cast<int>(term.size());   // take() may change the terminator
            take(i);
            i += length;
            start = i;
            continue;
        }
        ++i;
    }
    take(n);
    return out;
}

void TFBScript::Execute(const QString& aScript)
{
    TFBTransaction tx(FConnection);
    Execute(aScript, tx);
    tx.Commit();
}

void TFBScript::Execute(const QString& aScript, TFBTransaction& aTx)
{
    FFailedIndex = -1;
    FFailedStatement.clear();
    const QStringList statements = Split(aScript);
    for (int k = 0; k < statements.size(); ++k)
    {
        const QString& stmt = statements[k];
        const QStringList words = FBLeadingWords(stmt, 2);
        if (IsClientSetting(words))
            continue;
        try
        {
            const QString second = words.value(1);
            if (words.value(0) == "COMMIT" && second == "RETAIN")
                aTx.CommitRetaining();
            else if (words.value(0) == "COMMIT")
                aTx.Commit();
            else if (words.value(0) == "ROLLBACK" && second != "TO")   // not ROLLBACK TO SAVEPOINT
                aTx.Rollback();
            else
            {
                FConnection.ExecuteImmediate(stmt, &aTx);
                if (FAutoDDL && FBIsDDL(stmt))
                    aTx.Commit();
            }
        }
        catch (const EFBError&)
        {
            FFailedIndex = k;
            FFailedStatement = stmt;
            throw;
        }
    }
}
