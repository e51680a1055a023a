#pragma once
// One attachment to a Firebird 3 database, through the embedded engine of
// this process (a file path) or a server ("host:path" or
// "host/port:path"). SQL dialect 1 throughout. Text of character set NONE
// is windows-1252; CharSet() sets the connection character set (lc_ctype)
// when another is wanted.
//
// A connection belongs to one thread. Transactions and statements made on
// it register with it: disconnecting rolls back their open work and
// releases their server handles, and destroying the connection first
// leaves them harmlessly detached (any further use raises EFBError).
// Every failure is an EFBError (FBError.h).
#include <QString>
#include <functional>
#include <QStringList>
#include <memory>

class TFBTransaction;
class TFBStatement;

// What the database reports about itself.
struct TFBDatabaseInfo
{
    QString FileName;          // the database file as the engine opened it
    QString Site;              // the host the engine runs on
    QString Version;           // the engine's implementation version text
    QString FirebirdVersion;   // the Firebird version text, e.g. "LI-V3.0.11.33637 Firebird 3.0"
    int ODSMajor = 0;
    int ODSMinor = 0;
    int PageSize = 0;
    int SqlDialect = 0;
    bool ReadOnly = false;
    qint64 Pages = 0;          // pages allocated
    bool ForcedWrites = false;
    QString ODSVersion() const { return QString::number(ODSMajor) + '.' + QString::number(ODSMinor); }
};

class TFBConnection
{
public:
    TFBConnection();
    explicit TFBConnection(const QString& aDatabase, const QString& aUserName = QStringLiteral("SYSDBA"),
                           const QString& aPassword = QString());
    ~TFBConnection();
    TFBConnection(const TFBConnection&) = delete;
    TFBConnection& operator=(const TFBConnection&) = delete;

    // The database: a file path for the embedded engine, or a server
    // connect string (BuildConnectString). Changes take effect at the next
    // connect.
    QString Database() const;
    void SetDatabase(const QString& aDatabase);
    // The user name is always sent (default "SYSDBA"); the password only
    // when it is not empty. The embedded engine does not check them.
    QString UserName() const;
    void SetUserName(const QString& aUserName);
    QString Password() const;
    void SetPassword(const QString& aPassword);
    QString Role() const;
    void SetRole(const QString& aRole);
    // Connection character set (lc_ctype); empty means NONE. Text is
    // UTF-8 for UTF8 and UNICODE_FSS, windows-1252 for anything else.
    QString CharSet() const;
    void SetCharSet(const QString& aCharSet);
    // SQL dialect of the connection and of databases it creates: 1, the
    // dialect of the client database; 3 only for special purposes.
    int SqlDialect() const;
    void SetSqlDialect(int aDialect);

    // True when Database() names a server ("host:path").
    bool IsRemote() const;
    static bool IsRemoteDatabase(const QString& aDatabase);
    // host + ":" + path, host + "/" + port + ":" + path, or the path alone
    // when the host is empty.
    static QString BuildConnectString(const QString& aHost, const QString& aPort, const QString& aPath);
    // The parts of a connect string (host and port empty for a local path).
    static void SplitConnectString(const QString& aDatabase, QString& aHost, QString& aPort, QString& aPath);

    // Creates the database file in dialect 1 and stays connected to it.
    // aPageSize 0 leaves the engine's default.
    void CreateDatabase(int aPageSize = 0);
    void Connect();
    // Rolls back what is still open and detaches. A broken attachment is
    // released without an error.
    void Disconnect();
    bool Connected() const;
    void SetConnected(bool aValue);
    // Drops the database file of the open connection; afterwards the
    // connection is closed.
    void DropDatabase();

    // The connection's default transaction (read-committed, read-write),
    // made on first use and started by the first statement that runs in it.
    TFBTransaction& DefaultTransaction();

    // Runs a statement without parameters (DDL, a script line) in aTx, or in
    // the default transaction when aTx is null. It may change the schema,
    // so the statements kept for reuse are dropped.
    void ExecuteImmediate(const QString& aSQL, TFBTransaction* aTx = nullptr);

    // Prepared statements kept for reuse (TFBCachedStatement, FBStatement.h):
    // at most 64 idle ones per connection, the least recently used dropped
    // first. They are dropped when the connection connects, disconnects or
    // drops its database, and when DDL runs through it (as it runs and again
    // when its transaction ends). A schema change made through another
    // attachment is not seen here: Firebird runs a kept statement as it was
    // prepared (a trigger or check added elsewhere does not fire for it, a
    // "select *" misses a column added elsewhere), and one that then fails
    // on a changed column type is prepared anew once (TFBCachedStatement).
    // The kept statements also hold their tables, indices and procedures:
    // another attachment cannot drop or alter those meanwhile. Schema
    // changes belong to the connection itself (the upgrade runs on it
    // alone); ClearStatementCache drops every kept statement, for a caller
    // that knows the schema changed elsewhere.
    void ClearStatementCache();
    int CachedStatementCount() const;

    TFBDatabaseInfo DatabaseInfo() const;
    QString ODSVersion() const;        // "12.0"
    int PageSize() const;
    QString DatabaseFileName() const;
    // User attachments to the database (system attachments of the engine
    // not counted), this one included.
    int AttachmentCount() const;
    // The user name of every user attachment.
    QStringList AttachedUsers() const;

    // Text conversions of this connection's character set.
    bool Utf8() const;
    QString DecodeText(const QByteArray& aBytes) const;
    QByteArray EncodeText(const QString& aText) const;

    // Statement monitor: when set, receives one line per statement this
    // connection prepares or executes directly (the SQL text), for tracing.
    using TMonitor = std::function<void(const QString& aLine)>;
    void SetMonitor(TMonitor aMonitor) { FMonitor = std::move(aMonitor); }
    const TMonitor& Monitor() const { return FMonitor; }

    // The Firebird handles, for the layer's own classes (FBInternal.h).
    struct TImpl;
    TImpl& Impl() const { return *FImpl; }

private:
    std::unique_ptr<TImpl> FImpl;
    TMonitor FMonitor;
};
