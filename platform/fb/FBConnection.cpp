/*
 * Opens, creates, drops and closes a Firebird attachment, runs SQL directly on it and reads what
 * the database reports about itself. Connecting and creating take the same path: check the
 * engine's folders for a local database, turn the settings into a parameter block, and store the
 * attachment the provider returns in FImpl->Att, which is null exactly while the connection counts
 * as closed. Statements, transactions and the statement cache hang on the same FImpl and have to
 * let go of their handles before the attachment ends. Database information comes back as one raw
 * buffer, which is walked item by item.
 */
#include "platform/fb/FBInternal.h"

#include "core/types/AnsiText.h"
#include "platform/fb/FBEngineFolders.h"

#include <QScopeGuard>

using namespace fbi;

namespace {

// The embedded engine cannot work without its lock folder: say which
// folder is missing rather than let the engine fail on a folder of its own.
void CheckEngineFolders(const QString& aDatabase)
{
    // The folders serve the engine inside this process; a database behind a server does not use
    // them.
    if (TFBConnection::IsRemoteDatabase(aDatabase))
        return;
    const TFBEngineFolders& folders = PrepareEngineFolders();
    if (!folders.Error.isEmpty())
        Fail(QStringLiteral("The database engine cannot keep its lock files: ") + folders.Error);
}

// For the database name and the login values. SQL text goes through EncodeText instead, which
// follows the connection's character set.
QByteArray Local8(const QString& aText)
{
    return aText.toLocal8Bit();
}

// A little-endian integer of an info buffer.
qint64 InfoInt(const unsigned char* aData, int aLength)
{
    // The lowest byte comes first: the two bytes 0x00 0x20 give 0x2000, which is 8192.
    return isc_portable_integer(aData, static_cast<short>(aLength));
}

// Walks the clumps of an info answer: item, 2-byte length, data.
template <class F>
void ForEachInfoItem(const QByteArray& aBuffer, F&& aVisit)
{
    const auto* p = reinterpret_cast<const unsigned char*>(aBuffer.constData());
    const auto* end = p + aBuffer.size();
    // An item needs three readable bytes, its code and its length, before the length may be read.
    while (p + 3 <= end && *p != isc_info_end)
    {
        const unsigned char item = *p;
        // Nothing usable follows either mark. What was visited before it stays valid, and the
        // caller's values for later items keep their defaults.
        if (item == isc_info_truncated || item == isc_info_error)
            break;
        const int len = static_cast<int>(InfoInt(p + 1, 2));
        p += 3;
        // A length that reaches past the buffer ends the walk, so aVisit gets only data that lies
        // wholly inside it.
        if (p + len > end)
            break;
        aVisit(item, p, len);
        p += len;
    }
}

// Counted strings: a count byte, then (length byte, bytes) per string.
QStringList CountedStrings(const unsigned char* aData, int aLength)
{
    QStringList out;
    if (aLength < 1)
        return out;
    int count = aData[0];
    int pos = 1;
    // For the bytes 2, 3, 'a', 'b', 'c', 1, 'x' the count is 2; pos goes from 1 to 5 to 7 and the
    // result is "abc" and "x". Both conditions are needed, since the count may promise more
    // strings than the data holds.
    while (count-- > 0 && pos < aLength)
    {
        const int len = aData[pos];
        // A string cut off by the end of the data is dropped whole. Callers read the list with
        // value(), which gives an empty string for an entry that is not there.
        if (pos + 1 + len > aLength)
            break;
        out << QString::fromLocal8Bit(reinterpret_cast<const char*>(aData + pos + 1), len);
        pos += 1 + len;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------

Firebird::IAttachment* TFBConnection::TImpl::Attachment() const
{
    // Methods that need an open connection fetch the handle here, so a closed one raises an error
    // instead of passing on a null pointer.
    if (!Att)
        Fail(QStringLiteral("The database connection is not open."));
    return Att;
}

QByteArray TFBConnection::TImpl::BuildDpb(int aPageSize, bool aCreate) const
{
    TStatus st;
    return Call([&] {
        Firebird::IXpbBuilder* dpb = Util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        // Disposes of the builder also when one of the inserts raises an error.
        const auto dispose = qScopeGuard([dpb] { dpb->dispose(); });
        dpb->insertString(&st, isc_dpb_user_name, Local8(UserName).constData());
        // Password, role and character set are left out when empty, not sent as empty values.
        if (!Password.isEmpty())
            dpb->insertString(&st, isc_dpb_password, Local8(Password).constData());
        if (!Role.isEmpty())
            dpb->insertString(&st, isc_dpb_sql_role_name, Local8(Role).constData());
        if (!CharSet.isEmpty())
            dpb->insertString(&st, isc_dpb_lc_ctype, Local8(CharSet).constData());
        dpb->insertInt(&st, isc_dpb_sql_dialect, Dialect);
        if (aCreate)
        {
            // The dialect above is that of this attachment; this one is stored in the new
            // database, so it is sent only on creation.
            dpb->insertInt(&st, isc_dpb_set_db_sql_dialect, Dialect);
            if (aPageSize > 0)
                dpb->insertInt(&st, isc_dpb_page_size, aPageSize);
        }
        // A file path opens through the engine inside this process,
        // never through a server that may or may not run.
        if (!IsRemoteDatabase(Database))
            dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
        // The bytes are copied because the buffer belongs to the builder, which is disposed of as
        // the lambda returns.
        return QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(&st)),
                          static_cast<qsizetype>(dpb->getBufferLength(&st)));
    });
}

void TFBConnection::TImpl::CloseCursorsOf(TFBTransaction* aTx)
{
    for (TFBStatement* s : Statements)
    {
        TFBStatement::TImpl& si = s->Impl();
        // A statement without a transaction of its own runs in the default one. Without this
        // substitution its cursor would stay open when aTx is the default transaction.
        TFBTransaction* own = si.Tx ? si.Tx : DefaultTx.get();
        if (own == aTx)
            si.CloseCursor();
    }
}

// Drops the kept statements now and marks the transaction, because they have to be dropped once
// more when it ends.
void TFBConnection::TImpl::SchemaChanged(TFBTransaction& aTx)
{
    Cache.Clear();
    aTx.Impl().ChangedSchema = true;
}

// Has to run while the attachment still exists. Statements release their handles before the
// transactions they ran in are abandoned. The objects themselves stay registered.
void TFBConnection::TImpl::ReleaseAll()
{
    Cache.Clear();
    for (TFBStatement* s : Statements)
        s->Impl().ReleaseHandles();
    for (TFBTransaction* t : Transactions)
        t->Impl().Abandon(true);
}

// aItems has to end with isc_info_end. The buffer is returned at its full size, not cut to the
// answer, so readers rely on the end mark. An answer too long for it carries isc_info_truncated,
// where ForEachInfoItem stops.
QByteArray TFBConnection::TImpl::Info(const std::vector<unsigned char>& aItems) const
{
    Firebird::IAttachment* att = Attachment();
    TStatus st;
    QByteArray buf(8192, '\0');
    Call([&] {
        att->getInfo(&st, static_cast<unsigned>(aItems.size()), aItems.data(), static_cast<unsigned>(buf.size()),
                     reinterpret_cast<unsigned char*>(buf.data()));
    });
    return buf;
}

// ---------------------------------------------------------------------------

TFBConnection::TFBConnection() : FImpl(std::make_unique<TImpl>())
{
    FImpl->Owner = this;
}

// Only stores the settings; nothing is opened before Connect or CreateDatabase.
TFBConnection::TFBConnection(const QString& aDatabase, const QString& aUserName, const QString& aPassword)
    : TFBConnection()
{
    FImpl->Database = aDatabase;
    FImpl->UserName = aUserName;
    FImpl->Password = aPassword;
}

TFBConnection::~TFBConnection()
{
    // Cleared here as well, because Disconnect returns at once when there is no attachment.
    FImpl->Cache.Clear();
    Disconnect();
    // Destroyed while FImpl and its lists still stand, not in the course of FImpl's own
    // destruction.
    FImpl->DefaultTx.reset();
    // Statements and transactions may outlive the connection. A null Conn keeps them from
    // following a pointer to a destroyed object.
    for (TFBStatement* s : FImpl->Statements)
        s->Impl().Conn = nullptr;
    for (TFBTransaction* t : FImpl->Transactions)
        t->Impl().Conn = nullptr;
}

QString TFBConnection::Database() const { return FImpl->Database; }
void TFBConnection::SetDatabase(const QString& aDatabase) { FImpl->Database = aDatabase; }
QString TFBConnection::UserName() const { return FImpl->UserName; }
void TFBConnection::SetUserName(const QString& aUserName) { FImpl->UserName = aUserName; }
QString TFBConnection::Password() const { return FImpl->Password; }
void TFBConnection::SetPassword(const QString& aPassword) { FImpl->Password = aPassword; }
QString TFBConnection::Role() const { return FImpl->Role; }
void TFBConnection::SetRole(const QString& aRole) { FImpl->Role = aRole; }
QString TFBConnection::CharSet() const { return FImpl->CharSet; }
// Trimmed because Utf8() compares the whole name: "UTF8 " with a trailing space would otherwise
// count as windows-1252.
void TFBConnection::SetCharSet(const QString& aCharSet) { FImpl->CharSet = aCharSet.trimmed(); }
int TFBConnection::SqlDialect() const { return FImpl->Dialect; }

void TFBConnection::SetSqlDialect(int aDialect)
{
    // Refused before it is stored, so the earlier dialect stays in force.
    if (aDialect != 1 && aDialect != 3)
        Fail(QStringLiteral("SQL dialect %1 is not supported.").arg(aDialect));
    FImpl->Dialect = aDialect;
}

bool TFBConnection::IsRemote() const { return IsRemoteDatabase(FImpl->Database); }

bool TFBConnection::IsRemoteDatabase(const QString& aDatabase)
{
    QString host, port, path;
    SplitConnectString(aDatabase, host, port, path);
    return !host.isEmpty();
}

QString TFBConnection::BuildConnectString(const QString& aHost, const QString& aPort, const QString& aPath)
{
    // Without a host the port is dropped too, since a local path has no place for one.
    if (aHost.isEmpty())
        return aPath;
    if (aPort.isEmpty())
        return aHost + ':' + aPath;
    return aHost + '/' + aPort + ':' + aPath;
}

void TFBConnection::SplitConnectString(const QString& aDatabase, QString& aHost, QString& aPort, QString& aPath)
{
    aHost.clear();
    aPort.clear();
    aPath = aDatabase;
    // The first colon decides, so later ones stay in the path: "db1:C:\data.fdb" gives the host
    // "db1" and the path "C:\data.fdb". For "db1/3051:/data/a.fdb" the colon is at 8 and the slash
    // at 3, which gives host "db1", port "3051" and path "/data/a.fdb". The test below also covers
    // no colon (-1) and a leading one (0).
    const int colon = aDatabase.indexOf(':');
    // "/path" and "./path" are local; a single letter before ':' is a
    // drive ("C:\data.fdb").
    if (colon <= 1 || aDatabase.startsWith('/') || aDatabase.startsWith('.'))
        return;
    QString server = aDatabase.left(colon);
    aPath = aDatabase.mid(colon + 1);
    const int slash = server.indexOf('/');
    if (slash >= 0)
    {
        aPort = server.mid(slash + 1);
        server.truncate(slash);
    }
    aHost = server;
}

void TFBConnection::CreateDatabase(int aPageSize)
{
    // Creating stores a new attachment in Att; an open one would be overwritten and never
    // detached.
    if (Connected())
        Fail(QStringLiteral("Disconnect before creating a database."));
    CheckEngineFolders(FImpl->Database);
    const QByteArray dpb = FImpl->BuildDpb(aPageSize, true);
    const QByteArray name = Local8(FImpl->Database);
    TStatus st;
    Firebird::IProvider* prov = Master()->getDispatcher();
    // The dispatcher is handed out with a reference that has to be given back, also when creating
    // fails.
    const auto release = qScopeGuard([prov] { prov->release(); });
    // When the call raises an error nothing is assigned, so Att stays null and the connection
    // still counts as closed.
    FImpl->Att = Call([&] {
        return prov->createDatabase(&st, name.constData(), static_cast<unsigned>(dpb.size()),
                                reinterpret_cast<const unsigned char*>(dpb.constData()));
    });
    FImpl->Cache.Clear();
    RunEngineAttachedHook();
}

void TFBConnection::Connect()
{
    // Connecting twice does nothing, so settings changed in between wait for a disconnect.
    if (Connected())
        return;
    if (FImpl->Database.trimmed().isEmpty())
        Fail(QStringLiteral("No database given to connect to."));
    CheckEngineFolders(FImpl->Database);
    const QByteArray dpb = FImpl->BuildDpb(0, false);
    const QByteArray name = Local8(FImpl->Database);
    TStatus st;
    Firebird::IProvider* prov = Master()->getDispatcher();
    const auto release = qScopeGuard([prov] { prov->release(); });
    FImpl->Att = Call([&] {
        return prov->attachDatabase(&st, name.constData(), static_cast<unsigned>(dpb.size()),
                                reinterpret_cast<const unsigned char*>(dpb.constData()));
    });
    FImpl->Cache.Clear();
    RunEngineAttachedHook();
}

void TFBConnection::Disconnect()
{
    if (!FImpl->Att)
        return;
    // Handles of statements and transactions belong to this attachment and have to go before it is
    // detached.
    FImpl->ReleaseAll();
    EndOrRelease(FImpl->Att, [](Firebird::IAttachment* a, Firebird::ThrowStatusWrapper* st) { a->detach(st); });
}

bool TFBConnection::Connected() const { return FImpl->Att != nullptr; }

void TFBConnection::SetConnected(bool aValue)
{
    if (aValue)
        Connect();
    else
        Disconnect();
}

void TFBConnection::DropDatabase()
{
    Firebird::IAttachment* att = FImpl->Attachment();
    // The engine cannot drop the database under open work. If the drop then fails, the connection
    // stays open, but its statements and transactions have already lost their handles.
    FImpl->ReleaseAll();
    TStatus st;
    Call([&] { att->dropDatabase(&st); });
    // A successful drop has released the attachment itself, so the pointer is only cleared;
    // releasing it again would touch a freed object.
    FImpl->Att = nullptr;
}

// Disconnect does not destroy this object, so the reference stays valid until the connection
// itself is destroyed.
TFBTransaction& TFBConnection::DefaultTransaction()
{
    if (!FImpl->DefaultTx)
        FImpl->DefaultTx = std::make_unique<TFBTransaction>(*this);
    return *FImpl->DefaultTx;
}

void TFBConnection::ExecuteImmediate(const QString& aSQL, TFBTransaction* aTx)
{
    Firebird::IAttachment* att = FImpl->Attachment();
    TFBTransaction& tx = aTx ? *aTx : DefaultTransaction();
    // A transaction handle is valid only on the attachment that started it.
    if (tx.Connection() != this)
        Fail(QStringLiteral("The transaction belongs to another connection."));
    Firebird::ITransaction* tra = tx.Impl().Handle(tx);
    const QByteArray sql = EncodeText(aSQL);
    // Reported before it runs, so a statement that fails is traced too.
    if (FMonitor)
        FMonitor(QStringLiteral("Execute: ") + aSQL);
    // Done first, so that no statement kept for reuse still holds a table the SQL is about to
    // change. The cache is therefore empty even when the SQL fails.
    FImpl->SchemaChanged(tx);
    TStatus st;
    Call([&] {
        att->execute(&st, tra, static_cast<unsigned>(sql.size()), sql.constData(), SqlDialect(), nullptr, nullptr,
                     nullptr, nullptr);
    });
}

void TFBConnection::ClearStatementCache()
{
    FImpl->Cache.Clear();
}

int TFBConnection::CachedStatementCount() const
{
    return static_cast<int>(FImpl->Cache.Entries.size());
}

TFBDatabaseInfo TFBConnection::DatabaseInfo() const
{
    // One request fetches everything. A field whose item is not answered keeps its default.
    const QByteArray buf = FImpl->Info({isc_info_db_id, isc_info_version, isc_info_firebird_version,
                                        isc_info_ods_version, isc_info_ods_minor_version, isc_info_page_size,
                                        isc_info_db_sql_dialect, isc_info_db_read_only, isc_info_allocation,
                                        isc_info_forced_writes, isc_info_end});
    TFBDatabaseInfo info;
    ForEachInfoItem(buf, [&](unsigned char aItem, const unsigned char* aData, int aLen) {
        switch (aItem)
        {
        case isc_info_db_id: {
            // The file name comes first and the host second.
            const QStringList s = CountedStrings(aData, aLen);
            info.FileName = s.value(0);
            info.Site = s.value(1);
            break;
        }
        case isc_info_version:
            info.Version = CountedStrings(aData, aLen).value(0);
            break;
        case isc_info_firebird_version:
            info.FirebirdVersion = CountedStrings(aData, aLen).value(0);
            break;
        case isc_info_ods_version: info.ODSMajor = static_cast<int>(InfoInt(aData, aLen)); break;
        case isc_info_ods_minor_version: info.ODSMinor = static_cast<int>(InfoInt(aData, aLen)); break;
        case isc_info_page_size: info.PageSize = static_cast<int>(InfoInt(aData, aLen)); break;
        case isc_info_db_sql_dialect: info.SqlDialect = static_cast<int>(InfoInt(aData, aLen)); break;
        case isc_info_db_read_only: info.ReadOnly = InfoInt(aData, aLen) != 0; break;
        case isc_info_allocation: info.Pages = InfoInt(aData, aLen); break;
        case isc_info_forced_writes: info.ForcedWrites = InfoInt(aData, aLen) != 0; break;
        default: break;
        }
    });
    return info;
}

// This and the next two ask the database anew on each call; a caller that needs several values
// should keep one DatabaseInfo().
QString TFBConnection::ODSVersion() const { return DatabaseInfo().ODSVersion(); }
int TFBConnection::PageSize() const { return DatabaseInfo().PageSize; }
QString TFBConnection::DatabaseFileName() const { return DatabaseInfo().FileName; }

QStringList TFBConnection::AttachedUsers() const
{
    const QByteArray buf = FImpl->Info({isc_info_user_names, isc_info_end});
    QStringList users;
    // The item comes once per attachment, each with a single string and no count byte: 6, then
    // "SYSDBA", has aLen 7. The minimum keeps a wrong length byte from reading past the data. A
    // user attached twice is listed twice, which AttachmentCount relies on.
    ForEachInfoItem(buf, [&](unsigned char aItem, const unsigned char* aData, int aLen) {
        if (aItem == isc_info_user_names && aLen >= 1)
            users << QString::fromLocal8Bit(reinterpret_cast<const char*>(aData + 1), std::min<int>(aData[0], aLen - 1));
    });
    return users;
}

int TFBConnection::AttachmentCount() const
{
    return static_cast<int>(AttachedUsers().size());
}

bool TFBConnection::Utf8() const
{
    // Upper case first, so "utf8" is recognised too. The result picks the encoding for both
    // conversions below.
    const QString cs = FImpl->CharSet.toUpper();
    return cs == QLatin1String("UTF8") || cs == QLatin1String("UNICODE_FSS");
}

QString TFBConnection::DecodeText(const QByteArray& aBytes) const { return FBDecodeText(aBytes, Utf8()); }
QByteArray TFBConnection::EncodeText(const QString& aText) const { return FBEncodeText(aText, Utf8()); }
