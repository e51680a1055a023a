#pragma once
// TDBAccess: the one access module to the client database. It owns the
// connection (embedded engine for a file path, a server for "host:path"),
// connects and disconnects with error classification, logs the program
// version once per run, reports facts about the open database, tests
// connection settings, gives worker threads transactions on attachments of
// their own, runs the schema upgrade (UpdateDB) and is the factory for
// statements, the home of the SQL builders and of the catalogue tests.
//
// The module never creates a database file.
//
// Safety: values reach SQL only as parameters. Table, column, generator and
// other object names that become part of a statement text are checked
// against [A-Za-z0-9_$]{1,31} first (CheckSQLName); a name that fails
// raises EInvalidSQLName. Conditions (aWhere) are SQL written by the
// program; they take values as ':Name' parameters.
//
// Queries of data modules and upgrade steps go through the query helpers
// (SelectValue, SelectRow, ForEachRow, Exec; DBQuery.h has their contract
// and examples), not through hand-made cursors.
#include "core/DBConnParams.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "database/DBQuery.h"
#include "database/DBUpdateTypes.h"
#include "database/FBConnLibConfig.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class TFBConnection;
class TFBDataSet;
class TFBStatement;
class TFBTransaction;
class TBasePELXDBUpgradeClasses;
class TDBEditDataSet;
class TDBField;
enum TFieldType : int;

PELX_DECLARE_EXCEPTION(EInvalidSQLName, EPELXException)

enum TDBConnectionTypeEnum
{
    dbctNone = 0,
    dbctDBLocal = 1,
    dbctDBServer = 2
};

// ErrorCode values.
namespace DBError {
inline constexpr int None = 0;
inline constexpr int Firebird = 100;       // any other Firebird error while connecting
inline constexpr int FileNotFound = 101;   // I/O error: the file does not exist or cannot be read
inline constexpr int Unavailable = 102;    // no engine or server reachable
inline constexpr int Network = 103;        // network error
inline constexpr int TimeOut = 104;        // tested by callers; never set here
inline constexpr int Unreadable =
    105;   // the file is there but cannot be read as a database (damaged, or another kind of file)
inline constexpr int General = 200;   // any other failure, or a failed UpdateDB
}   // namespace DBError

// True when aName is a plain object name: 1 to 31 of A-Z, a-z, 0-9, '_', '$'.
bool IsValidSQLName(const QString& aName);
// Returns aName, or raises EInvalidSQLName ("Invalid database object name: ...").
const QString& CheckSQLName(const QString& aName);

// A transaction on a private attachment, for one worker thread.
class TDBThreadTransaction
{
public:
    ~TDBThreadTransaction();
    TDBThreadTransaction(const TDBThreadTransaction&) = delete;
    TDBThreadTransaction& operator=(const TDBThreadTransaction&) = delete;

    TFBConnection& Connection() const { return *FConnection; }
    TFBTransaction& Transaction() const { return *FTransaction; }

private:
    friend class TDBAccess;
    TDBThreadTransaction() = default;
    std::unique_ptr<TFBConnection> FConnection;
    std::unique_ptr<TFBTransaction> FTransaction;
};

class TDBAccess : public IDBConnSetup
{
public:
    using TNotify = std::function<void(void* Sender)>;
    using TDBUpdateListFactory = std::function<void(TBasePELXDBUpgradeClasses& aList)>;

    // The 57 entries "TABLE.KEY_COLUMN=GENERATOR" joined by commas.
    static const QString& TableKeyMap();

    // With the switch "/DBMonitor" every statement of the connection is
    // sent to MonitorOutputItem.
    TDBAccess();
    ~TDBAccess() override;
    // One line of the statement monitor: to the trace under the category
    // "DB Monitor" when tracing is on; the trace's category is restored.
    static void MonitorOutputItem(const QString& aLine);
    TDBAccess(const TDBAccess&) = delete;
    TDBAccess& operator=(const TDBAccess&) = delete;

    // --- connection --------------------------------------------------------
    TFBConnection& IBConn() const { return *FConnection; }
    // IDBConnSetup: the machine settings write server, path, user name and
    // password through SetConnParams (TINIFileConfig::ConfigClientDBConn).
    bool Connected() const override;
    void Disconnect() override;
    void SetConnParams(const TDBConnParams& aParams) override;
    // Connects or disconnects; failures leave ErrorCode and Error.
    void SetConnected(bool aValue);
    void Connect();

    int ErrorCode() const { return FErrorCode; }
    QString Error() const { return FError; }
    TNotify OnDBConnStatusChanged;

    // dbctNone when closed; otherwise local when the configured server is
    // empty or names this computer, else server.
    TDBConnectionTypeEnum ConnectionType() const;
    // Description lines of the open database; empty when closed.
    QStringList Info();
    qint64 DBSize() const;
    QString DatabasePath() const;
    // "12.0"; "N/A" when closed.
    QString DatabaseODSVersion() const;
    // flft10 for ODS 10.1, flft12 for 12.0; raises otherwise.
    TFBLibFileType DatabaseODSFileType() const;
    int UserCount() const;
    bool Updating() const { return FUpdating; }
    bool VersionLookedUp() const { return FVersionLookedUp; }

    // "hostname", "database", "port" address the module's own fields; other
    // names the connection's parameters ("user_name"/"user name", "password",
    // "sql_role_name", "lc_ctype").
    QString GetParam(const QString& aName) const;
    void SetParam(const QString& aName, const QString& aValue);
    static QString BuildConnectString(const QString& aHost, const QString& aPort, const QString& aPath);
    static bool IsLocalHostName(const QString& aHost);

    // Opens the connection, runs the schema upgrade and closes it again.
    // Raises only EEncryptedDatabase and ENotSingleConnection; every other
    // failure leaves ErrorCode 200 and Error "Exception in Update DB: ...".
    void UpdateDB(bool aCheckAll, const TDBUpdateStatusMsg& aStatus);
    // The steps UpdateDB runs (by default TRegisteredDBUpdates::GetDBUpdates).
    void SetDBUpdateListFactory(TDBUpdateListFactory aFactory) { FUpdateListFactory = std::move(aFactory); }
    const TDBUpdateListFactory& DBUpdateListFactory() const { return FUpdateListFactory; }

    bool TestConnection(const QString& aServer, const QString& aPort, const QString& aDatabasePath,
                        const QString& aUserName, const QString& aPassword);
    QString TestError() const { return FError; }
    static bool CanLoadFB3Lib();

    // A read-only or read-write transaction, not started, on a new private
    // attachment to the same database with the same user.
    std::unique_ptr<TDBThreadTransaction> CreateTransactionForThread(bool aReadOnly);
    static void DestroyTransactionForThread(std::unique_ptr<TDBThreadTransaction> aTx);

    // --- query helpers (DBQuery.h: contract and examples) --------------------
    // aTx null: a short transaction of the helper's own (read-only for the
    // selects, committed by Exec); otherwise aTx, neither committed nor
    // rolled back.
    //
    // The first column of the first row; a null QVariant when there is no row.
    QVariant SelectValue(const QString& aSQL, const TDBParams& aParams = {}, TFBTransaction* aTx = nullptr);
    // The values of the first row (TFBField::AsVariant); none when there is no row.
    std::optional<QVariantList> SelectRow(const QString& aSQL, const TDBParams& aParams = {},
                                          TFBTransaction* aTx = nullptr);
    // Calls aFn for every row, in the order of the query.
    void ForEachRow(const QString& aSQL, const TDBParams& aParams, const std::function<void(const TDBRow& aRow)>& aFn,
                    TFBTransaction* aTx = nullptr);
    // Runs one statement; the number of rows it changed.
    qint64 Exec(const QString& aSQL, const TDBParams& aParams = {}, TFBTransaction* aTx = nullptr);
    // The next key of a generator (NextID in DBQuery.h).
    int NextID(const QString& aGenerator, TFBTransaction* aTx = nullptr);

    // --- statements ---------------------------------------------------------
    // Every object returned belongs to the caller. aTx null: the module's
    // connection and its default transaction; a transaction of another
    // attachment (a thread transaction) binds the statement to that one.
    std::unique_ptr<TFBTransaction> CreateTransaction(bool aReadOnly);
    // Binds a statement (or the statement behind a data set): with aTX, to
    // that transaction's connection and the transaction itself; without,
    // to the module's connection and its default transaction.
    void AssignTransaction(TFBStatement& aDS, TFBTransaction* aTX);
    void AssignTransaction(TFBDataSet& aDS, TFBTransaction* aTX);
    std::unique_ptr<TFBStatement> CreateCursor(TFBTransaction* aTx, const QString& aSQL);
    std::unique_ptr<TFBStatement> CreateDSQL(TFBTransaction* aTx, const QString& aSQL);
    // "select * from T[ where C]", prepared, not opened.
    std::unique_ptr<TFBDataSet> CreateDataset(TFBTransaction* aTx, const QString& aTablename, const QString& aWhere);
    std::unique_ptr<TFBDataSet> CreateDataset(TFBTransaction* aTx, const QString& aTablename,
                                              const QStringList& aFields, const QString& aWhere);
    std::unique_ptr<TFBDataSet> CreateDatasetSQL(TFBTransaction* aTx, const QString& aSQL);
    // A calculated field (its value set by the data set's OnCalcFields) or a
    // lookup field, added to a closed data set that keeps it. Display label
    // aDisplayName (the name when empty); component name = data set name +
    // aName; a string field of size 0 gets size 20. aKeyField and
    // aLookupKeyField may list several fields separated by ';'. Null, and the
    // data set unchanged, when it already has a field named aName.
    static TDBField* CreateCalculatedField(TDBEditDataSet& aDS, TFieldType aFieldType, const QString& aName,
                                           const QString& aDisplayName, int aSize);
    static TDBField* CreateLookupField(TDBEditDataSet& aDS, TFieldType aFieldType, const QString& aName,
                                       const QString& aDisplayName, TDBEditDataSet* aLookupDataset,
                                       const QString& aKeyField, const QString& aLookupKeyField,
                                       const QString& aResultField, int aSize);

    // "insert into T (A,B) values (:A,:B)".
    static QString BuildInsert(const QString& aTablename, const QString& aFields);
    // "update T set A=:A,B=:B where W".
    static QString BuildUpdate(const QString& aTablename, const QString& aFields, const QString& aWhere);
    void DeleteRecord(TFBTransaction* aTx, const QString& aTablename, const QString& aFieldname, int aValue);
    // Deletes the rows whose aFieldname is one of aValues, calling aProc
    // with each value before its row goes.
    void DeleteRecords(TFBTransaction* aTx, const QString& aTablename, const QString& aFieldname,
                       const QList<int>& aValues, const std::function<void(int)>& aProc = {});
    int GetRecordCount(TFBTransaction* aTx, const QString& aTablename, const QString& aWhere);
    // GEN_ID(name, inc): 0 reads the current value, another steps it (a new
    // key comes from NextID).
    int GeneratorValue(const QString& aName, int aInc);
    // The generator of a table of the table-to-key map; empty when unlisted.
    static QString TableGenerator(const QString& aTablename);
    static void ParseGeneratorLink(const QString& aEntry, QString& aTable, QString& aKeyField, QString& aGenerator);
    // max(column) of the table, -1.0 when the column does not exist or no
    // non-null value is found.
    TDateTime GetMaxDateTime(const QString& aTable, const QString& aField);
    // Runs one statement in the default transaction; commits it when asked.
    // Blank text is ignored.
    void ExecuteSQL(const QString& aSQL, bool aAutoCommit);
    // Runs a script in a transaction of its own; a failing statement raises
    // "Script Error:" + message and rolls the script back.
    void ExecuteScript(const QString& aScript);
    void SetFieldFromStream(const QString& aTableName, const QString& aKeyFieldName, const QVariant& aKeyFieldValue,
                            const QString& aBlobFieldName, QIODevice* aStream, bool aAutoCommit);

    // --- catalogue ------------------------------------------------------------
    // Names compare in upper case; the catalogue's CHAR(31) names are trimmed.
    bool TableExists(const QString& aTableName);
    bool FieldExists(const QString& aTableName, const QString& aFieldName);
    bool FieldDomain(const QString& aTableName, const QString& aFieldName, QString& aDomain);
    bool GetFieldSource(const QString& aTablename, const QString& aField, QString& aSource);
    bool DomainExists(const QString& aName, QString& aSource);
    bool GetConstraintExists(const QString& aTableName, const QString& aConstraint, QString& aConstraintType);
    bool FKExists(const QString& aTablename, const QString& aForeignKey);
    bool GeneratorExists(const QString& aName);
    bool TriggerExists(const QString& aTriggerName);
    bool TriggerExists(const QString& aTriggerName, QString& aTableName, QString& aSource);
    void TableFields(const QString& aTablename, QStringList& aFields);
    void GetPrimaryKeys(const QString& aTableName, bool aOnlyUnique, QStringList& aNames);
    QString TablePK(const QString& aTablename);
    QString GetKeyField(const QString& aTablename) { return TablePK(aTablename); }
    QString GetTableFields(const QString& aTablename, const QString& aExclude);

private:
    void DoSetConnected(bool aValue);
    void ClassifyConnectError(const class EFBError& e);
    void AfterConnect();
    void AfterDisconnect();
    void LogAppVersion();
    void UpdateConnectString();
    bool IsLocalServer() const;
    bool QueryHasRow(const QString& aSQL, const QList<QPair<QString, QString>>& aParams,
                     QStringList* aValues = nullptr);

    std::unique_ptr<TFBConnection> FConnection;
    QString FHostName;
    QString FDatabase;
    QString FPort;
    QString FError;
    QStringList FInfo;
    int FErrorCode = 0;
    bool FVersionLookedUp = false;
    bool FUpdating = false;
    TDBUpdateListFactory FUpdateListFactory;
};

// The text offered with the database update for a connection kind.
QString RemoteDBUpdateMessage(const TDBAccess& aDBAccess, TDBConnectionTypeEnum aConnectionType);
