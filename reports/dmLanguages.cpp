/*
 * Reads languages, books and book texts from one database connection, which the reading methods
 * open on demand. A book's blob goes through three steps: its bytes are decoded to text, the text
 * is cut into lines and fields, and the first two fields of a line become a key and its value. The
 * text steps need no connection and work on their arguments alone.
 */
#include "reports/dmLanguages.h"

#include "core/INIFileConfig.h"
#include "core/types/AnsiText.h"
#include "database/DBQuery.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBError.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "platform/trace/Trace.h"

#include <QStringList>

namespace {

// The fields of one line, split at '|'. A field that starts with a double
// quote runs to the closing quote ("" inside stands for one quote) and may
// hold '|'; what follows the closing quote up to the next '|' is kept.
QStringList SplitBookLine(const QString& aLine)
{
    // A small state machine: quoted says whether '|' is plain text, atFieldStart whether a quote
    // may open a quoted field. For example, k|"a|b"c gives the fields k and a|bc.
    QStringList fields;
    QString field;
    bool quoted = false;
    bool atFieldStart = true;
    for (int i = 0; i < aLine.size(); ++i)
    {
        const QChar c = aLine[i];
        if (quoted)
        {
            if (c == QLatin1Char('"'))
            {
                if (i + 1 < aLine.size() && aLine[i + 1] == QLatin1Char('"'))
                {
                    // The first quote of the pair is kept and the second skipped, so the pair does
                    // not close the field.
                    field += c;
                    ++i;
                }
                else
                    quoted = false;
            }
            else
                field += c;
            continue;
        }
        if (c == QLatin1Char('|'))
        {
            fields << field;
            field.clear();
            atFieldStart = true;
            continue;
        }
        // A quote further inside a field is ordinary text: a"b stays as it is.
        if (c == QLatin1Char('"') && atFieldStart)
            quoted = true;
        else
            field += c;
        atFieldStart = false;
    }
    // The last field has no '|' after it, so it is added here, also when a quote was never closed.
    // An empty line therefore gives one empty field.
    fields << field;
    return fields;
}

}   // namespace

QString DecodeBookText(const QByteArray& aBytes)
{
    if (aBytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(aBytes.mid(3));
    if (aBytes.startsWith("\xFF\xFE"))
    {
        const QByteArray body = aBytes.mid(2);
        // The division drops an odd last byte: 5 bytes give 2 code units.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData()), body.size() / 2);
    }
    if (aBytes.startsWith("\xFE\xFF"))
    {
        QByteArray body = aBytes.mid(2);
        body.truncate(body.size() - body.size() % 2);
        // Swaps each pair into little-endian order, so the bytes 00 41 become 41 00 and read as
        // "A".
        for (qsizetype i = 0; i + 1 < body.size(); i += 2)
            std::swap(body[i], body[i + 1]);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData()), body.size() / 2);
    }
    return AnsiToString(aBytes);
}

void ReadBookText(const QString& aText, TBookData& aData)
{
    aData.clear();
    QString text = aText;
    // CR LF goes first, so that the pair counts as one line break and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines)
    {
        // Done before quotes are looked at, so it also applies inside a quoted field. Replacement
        // does not rescan: "|||" becomes "||", which still leaves an empty field between.
        line.replace(QLatin1String("||"), QLatin1String("|"));
        const QStringList fields = SplitBookLine(line);
        if (fields.size() < 2)
            continue;
        // With the lines k|a and k|b, k keeps a.
        if (!aData.contains(fields[0]))
            aData.insert(fields[0], fields[1]);
    }
}

// ---------------------------------------------------------------- data module

TdmLanguages::TdmLanguages() : FConn(std::make_unique<TFBConnection>())
{
    FConn->SetSqlDialect(3);
}

// Defined here because the header only forward-declares TFBConnection, and unique_ptr needs the
// full type to delete it.
TdmLanguages::~TdmLanguages() = default;

bool TdmLanguages::Connected() const
{
    return FConn->Connected();
}

void TdmLanguages::OpenConnection(bool aReOpen)
{
    if (FConn->Connected())
    {
        if (!aReOpen)
            return;
        FConn->Disconnect();
    }
    TDBConnParams params;
    GetINIFileConfig()->ConfigSupportConn(params, tdbctLanguages, QLatin1String(LanguagesDBFileName));
    // TCP/IP with a blank server name counts as local, and the path is then used alone. Otherwise
    // server "srv" and path "/x.fdb" give "srv:/x.fdb".
    const bool remote = params.Protocol == dbpTCPIP && !params.Server.trimmed().isEmpty();
    FConn->SetDatabase(remote ? params.Server.trimmed() + QLatin1Char(':') + params.Path : params.Path);
    FConn->SetUserName(params.UserName.isEmpty() ? QStringLiteral("SYSDBA") : params.UserName);
    FConn->SetPassword(params.Password);
    try
    {
        FConn->Connect();
    }
    catch (const Exception& e)
    {
        throw ELanguagesDBError(
            QStringLiteral("The languages database \"%1\" cannot be opened.\n%2").arg(FConn->Database(), e.Message()));
    }
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("LanguageDB"), FConn->Database());
}

void TdmLanguages::GetLanguages(TLanguageList& aList)
{
    OpenConnection(false);
    // Cleared only after the connection is open, so a failed connect leaves the caller's list as
    // it was.
    aList.Clear();
    ForEachRow(*FConn, QStringLiteral("select ID, Name\r\nfrom Languages"), {},
               [&aList](const TDBRow& aRow) { aList.Add(aRow.Int(0), aRow.Trimmed(1)); });
}

void TdmLanguages::GetBooks(TBooks& aBooks, bool aLoadInvisible)
{
    OpenConnection(false);
    aBooks.Clear();
    ForEachRow(*FConn, QStringLiteral("select ID, BookType, Language, Visible\r\nfrom Books"), {},
               [&](const TDBRow& aRow) {
                   // The callback reads columns by position, so the indexes must follow the order
                   // of the select list.
                   const bool visible = aRow.Field(3).AsBoolean();
                   if (visible || aLoadInvisible)
                       aBooks.Add(aRow.Int(0), aRow.Trimmed(1), aRow.Int(2), visible);
               });
}

bool TdmLanguages::LoadBookData(TBook& aBook)
{
    OpenConnection(false);
    TFBTransactionOptions options;
    options.ReadOnly = true;
    // Rolled back when the read fails.
    TFBTransaction tx(*FConn, options);
    QByteArray bytes;
    {
        // The inner scope ends the statement before the transaction is committed.
        TFBStatement q(*FConn, &tx, QStringLiteral("Select BookData from Books where ID = :BookID"));
        q.ParamByName(QStringLiteral("BookID")).SetInt(aBook.ID());
        q.Open();
        if (q.Eof())
            return false;
        bytes = q.Field(0).AsBlob();
    }
    tx.Commit();
    // The book is touched only after the read has committed, and is marked as loaded last.
    ReadBookText(DecodeBookText(bytes), aBook.Data());
    aBook.SetDataLoaded(true);
    return true;
}
