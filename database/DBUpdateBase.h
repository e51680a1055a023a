#pragma once
// The base of the numbered schema upgrade steps and the step list.
//
// A step derives from TBasePELXDBUpgrade, answers whether the database
// still needs it (RequiresUpdate) and applies itself (UpdateDB). Its class
// facts (number, description, class name) and a factory form its descriptor
// TBasePELXDBUpgradeClass, made with MakeDBUpgradeClass<TStep>(). Statements
// of the services run in the connection's default transaction, each
// committed on its own when auto-commit is asked (TDBAccess::ExecuteSQL).
#include "database/DBQuery.h"
#include "database/DBUpdateTypes.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class TDBAccess;
class TFBStatement;

class TBasePELXDBUpgrade
{
public:
    TBasePELXDBUpgrade(TDBAccess& aDBAccess, bool aDBEncrypted);
    virtual ~TBasePELXDBUpgrade();

    bool ReConnected() const { return FReConnected; }
    bool DBEncrypted() const { return FDBEncrypted; }
    QString DBPassword() const { return FDBPassword; }
    void SetDBPassword(const QString& aValue) { FDBPassword = aValue; }

    // True when the step must run.
    virtual bool RequiresUpdate() = 0;
    // Applies the step; progress texts may go to aStatus (may be empty).
    virtual void UpdateDB(const TDBUpdateStatusMsg& aStatus) = 0;

    // The line end of the statement texts the steps write; trigger and
    // procedure sources keep it as written.
    static inline const QString CR = QStringLiteral("\r");

    // A column a step adds: its name, its declaration (a domain or an SQL
    // type, with DEFAULT when any) and the SQL value that rows already
    // stored receive (an SQL literal or expression; empty for none).
    struct TNewColumn
    {
        QString Name;
        QString Declaration;
        QString FirstValue = QString();
    };
    // The columns a step adds to one table.
    struct TTableColumns
    {
        QString Table;
        QList<TNewColumn> Columns;
    };
    // A column a step adds with the value rows already stored receive as a
    // parameter (a null QVariant: none).
    struct TTableColumn
    {
        QString Table;
        QString Column;
        QString Domain;
        QVariant Fill = QVariant();
    };
    // A column and the SQL constant that its NULL values become (FillNulls).
    struct TColumnValue
    {
        QString Name;
        QString Value;
    };

    // The old local-tax columns of one employer, as the settings text of
    // EmployerLocalTaxConfig takes them.
    struct TEmployerLocalTax
    {
        int Method = 0;
        double Value = 0;
        bool Round = false;
        bool After125 = false;
        bool After457 = false;
        bool AfterPreTax = false;
        bool AfterTSA = false;
    };

protected:
    // How a text of Report shows in the trace.
    enum TReportLevel
    {
        rlInfo,
        rlError
    };

    TDBAccess& DBAccess() const { return FDBAccess; }

    void ExecSQL(const QString& aSQL, bool aAutoCommit = true);
    // QString::arg-style formatting: "%1", "%2"... Only names reach the text
    // this way; they are checked (CheckSQLName) before formatting.
    void ExecSQLFmt(const QString& aFormat, const QStringList& aNames, bool aAutoCommit = true);
    std::unique_ptr<TFBStatement> CreateCursor(const QString& aSQL);
    std::unique_ptr<TFBStatement> CreateDSQL(const QString& aSQL);
    std::unique_ptr<TFBStatement> CreateCursorFmt(const QString& aFormat, const QStringList& aNames);
    // Closes and reopens the connection so later statements see committed
    // metadata changes.
    void ReConnect();

    bool TableExists(const QString& aTableName);
    bool FieldExists(const QString& aTableName, const QString& aFieldName);
    bool GeneratorExists(const QString& aName);
    bool TriggerExists(const QString& aTriggerName);
    bool FKExists(const QString& aTableName, const QString& aForeignKey);
    bool GetTriggerExists(const QString& aTriggerName, QString& aTableName, QString& aSource);
    bool GetDomainExists(const QString& aName, QString& aCheckSource);
    bool DomainExists(const QString& aName);
    bool FieldDomain(const QString& aTableName, const QString& aFieldName, QString& aDomain);
    bool GetFieldSource(const QString& aTableName, const QString& aFieldName, QString& aSource);
    bool GetConstraintExists(const QString& aTableName, const QString& aConstraint, QString& aConstraintType);
    bool ConstraintExists(const QString& aTableName, const QString& aConstraint);
    void GetPrimaryKeys(const QString& aTableName, bool aOnlyUnique, QStringList& aNames);
    // Generator "GEN_" + key column and the before-insert trigger
    // "TRIG_<table>_BI" that fills the key from it; aExtraTriggerText goes
    // just before the trigger's END.
    void AddKeyGenerator(const QString& aTableName, const QString& aKeyField, bool aAutoCommit,
                         const QString& aExtraTriggerText = QString());
    // The one-time repair of domains and keys (done when DM_KEY is NOT NULL).
    // A NOT NULL that the stored rows do not allow is left out; the reason
    // goes to aStatus and the trace.
    void FixDomainsAndKeys(const TDBUpdateStatusMsg& aStatus = {});
    // Gives a column the domain aDomain, keeping its data and its position.
    // Firebird 3 refuses writes to the system tables, so the column is
    // altered to the domain (ALTER COLUMN ... TYPE); where the engine cannot
    // do that in place (a blob, or a type it will not convert), a new column
    // of the domain is added, the values copied, the old column dropped and
    // the new one renamed and moved back. A column that already has the
    // domain is left as it is. Commits.
    void SwitchFieldDomain(const QString& aTableName, const QString& aFieldName, const QString& aDomain);

    // --- services the steps share -------------------------------------------
    // Commits the default transaction, in which the statements of the steps
    // run: what a step leaves open would be lost by the next ReConnect.
    void Commit();
    // A text for the status callback (when there is one) and, when tracing
    // is on, for the trace (as an error with rlError). Steps tell this way
    // what they kept as it was, such as a row whose data did not convert.
    static void Report(const TDBUpdateStatusMsg& aStatus, const QString& aMsg, TReportLevel aLevel = rlInfo);
    // The first column of the first row of a query (with its parameters);
    // null when there is no row. For the counts, keys and flags the steps
    // test; read in the default transaction, so it sees what the step
    // changed before committing.
    QVariant FirstValue(const QString& aSQL, const TDBParams& aParams = {});
    // Calls aFn for every row of a query (with its parameters), read in the
    // default transaction.
    void ForEachRow(const QString& aSQL, const TDBParams& aParams, const std::function<void(const TDBRow& aRow)>& aFn);
    // Runs a statement with parameters (TDBAccess::Exec) in the default
    // transaction and commits it when asked; the number of rows changed.
    qint64 Exec(const QString& aSQL, const TDBParams& aParams, bool aAutoCommit = true);
    // True when the query returns a row: whether a step still finds rows
    // to convert.
    bool HasRow(const QString& aSQL);

    // True when the column exists and has the domain aDomain (names in any
    // case): whether a column still has to change to its domain.
    bool FieldHasDomain(const QString& aTableName, const QString& aFieldName, const QString& aDomain);
    // True when the column or its domain is NOT NULL: a primary key needs
    // it, and Firebird refuses a NOT NULL that the stored rows break.
    bool FieldIsNotNull(const QString& aTableName, const QString& aFieldName);
    // True when the domain is NOT NULL (DM_KEY becomes so only with the
    // one-time repair of domains and keys).
    bool DomainIsNotNull(const QString& aDomain);
    // Runs aSQL (the CREATE DOMAIN statement) unless the domain exists, so
    // that a step run again does not fail on what it made the first time.
    void CreateDomainIfMissing(const QString& aName, const QString& aSQL);

    // "ALTER TABLE t ADD c <declaration>" unless the column exists; true
    // when it was added. One statement per column, for the steps that add
    // their columns one by one.
    bool AddColumn(const QString& aTableName, const QString& aFieldName, const QString& aDeclaration,
                   bool aAutoCommit = true);
    // Adds those of aColumns the table lacks and drops those of
    // aDropColumns it has, all in one ALTER TABLE (none when there is
    // nothing to do), so that a step run again on a database that has part
    // of its columns completes the rest. Returns the columns it added.
    // Commits.
    QList<TNewColumn> AddMissingColumns(const QString& aTableName, const QList<TNewColumn>& aColumns,
                                        const QStringList& aDropColumns = QStringList());
    // Drops, in one ALTER TABLE, those of the columns the table has; false
    // when it had none of them. Commits.
    bool DropExistingColumns(const QString& aTableName, const QStringList& aFieldNames);
    // Gives every row its first value in the columns of aAdded that have
    // one, in one UPDATE (none when no column has a value). Pass the columns
    // AddMissingColumns added: a column that was there before keeps what it
    // holds.
    void FillFirstValues(const QString& aTableName, const QList<TNewColumn>& aAdded, bool aAutoCommit = true);
    // AddMissingColumns, ReConnect (the new columns are seen only then) and
    // FillFirstValues of the columns added.
    void AddAndFillColumns(const QString& aTableName, const QList<TNewColumn>& aColumns);
    // True when the list holds a column of that name (in any case): whether
    // the step added the column itself and so may give it values.
    static bool HasColumn(const QList<TNewColumn>& aColumns, const QString& aFieldName);

    // DROP TABLE / DROP GENERATOR unless it is gone already; like the
    // services below, made or dropped only when needed so that a step run
    // again (check-all, or after a run that failed part-way) completes.
    void DropTableIfExists(const QString& aTableName);
    void DropGeneratorIfExists(const QString& aName);
    // The primary key constraint, unless the table has it.
    void AddPrimaryKeyIfMissing(const QString& aTableName, const QString& aConstraint, const QString& aFieldName);
    // The foreign key constraint (ON DELETE CASCADE), unless the table has it.
    void AddForeignKeyIfMissing(const QString& aTableName, const QString& aConstraint, const QString& aFieldName,
                                const QString& aRefTableName, const QString& aRefFieldName);
    // The key generator and insert trigger of AddKeyGenerator, each made
    // only when it is missing, so that a run that stopped between the two
    // completes the pair.
    void AddKeyGeneratorIfMissing(const QString& aTableName, const QString& aKeyField, bool aAutoCommit = true,
                                  const QString& aExtraTriggerText = QString());

    // --- tables and columns -----------------------------------------------------
    // "CREATE TABLE aTable (aBody)" unless the table exists; the body holds
    // the columns and the constraints, so the table comes complete or not at
    // all.
    void CreateTable(const QString& aTableName, const QString& aBody);
    // Each column the table lacks, one committed statement a column; the
    // columns added.
    QList<TNewColumn> AddColumns(const QString& aTableName, const QList<TNewColumn>& aColumns);
    QList<TTableColumn> AddColumns(const QList<TTableColumn>& aColumns);
    // Gives the columns a step added (AddColumns) their Fill value in every
    // row, as parameters: one committed UPDATE per table.
    void FillColumns(const QList<TTableColumn>& aAdded);
    // Gives each column its value in the rows where it is NULL, in one
    // UPDATE; the values are SQL constants of the program.
    void FillNulls(const QString& aTableName, const QList<TColumnValue>& aValues, bool aAutoCommit = true);
    // The columns of several tables: AddMissingColumns of each, one
    // ReConnect, then FillFirstValues of the columns added, committed when
    // asked (a step that changes more in the same transaction commits
    // itself). The columns added, table by table.
    QList<QList<TNewColumn>> AddAndFillColumns(const QList<TTableColumns>& aTables, bool aCommit = true);
    // A table of per-client data (a key, CLIENT_ID and a DATA text) with its
    // primary and foreign keys, its key generator and an update trigger;
    // each made only when missing. New and changed rows stamp their client.
    void AddClientDataTable(const QString& aTableName, const QString& aKeyField, const QString& aPrimaryKey,
                            const QString& aForeignKey, const QString& aUpdateTrigger);

    // --- values and catalogue ------------------------------------------------------
    // The largest value of a column; none when the table is missing or has
    // no value.
    std::optional<qint64> MaxValue(const QString& aTableName, const QString& aFieldName);
    // The number of rows of the table that match aWhere (SQL of the program).
    int CountRows(const QString& aTableName, const QString& aWhere);
    bool TableHasRows(const QString& aTableName);
    bool IndexExists(const QString& aIndexName);
    bool ProcedureExists(const QString& aName);
    bool HasPrimaryKey(const QString& aTableName);
    // True when the trigger exists and its source holds aText (any case).
    bool TriggerSourceContains(const QString& aTriggerName, const QString& aText);
    // Characters a text domain holds; 0 when it is no text domain. Raises
    // when the domain does not exist.
    int DomainCharLength(const QString& aDomain);

    // --- generators, triggers, domains, keys -----------------------------------
    void SetGenerator(const QString& aName, qint64 aValue);
    // Advances the generator to aValue when it stands below it; commits.
    void RaiseGeneratorTo(const QString& aName, int aValue);
    // A before-update trigger that stamps aFieldName with the current time,
    // unless the trigger exists.
    void AddUpdateStampTrigger(const QString& aTriggerName, const QString& aTableName, const QString& aFieldName);
    // Drops the CHECK of a domain unless it is aCheck already.
    void DropDomainCheck(const QString& aDomain, const QString& aCheck);
    // Replaces the CHECK of a domain (when the domain exists and its check
    // differs); the new check applies to values written from now on.
    void ReplaceDomainCheck(const QString& aDomain, const QString& aCheck);
    // Switches a text column to a text domain unless a stored value is
    // longer than the domain holds: the column then keeps its type, so that
    // no value is cut, and the case is reported. True when switched.
    bool SwitchTextDomain(const QString& aTableName, const QString& aFieldName, const QString& aDomain,
                          const TDBUpdateStatusMsg& aStatus);
    // A primary key needs a NOT NULL column. Rows without a key get one from
    // aGenerator (as the insert trigger would have given them), which is
    // reported; without the generator it raises and changes nothing.
    void MakeKeyNotNull(const QString& aTableName, const QString& aFieldName, const QString& aGenerator,
                        const TDBUpdateStatusMsg& aStatus);
    // Adds a primary key, making its column NOT NULL first (MakeKeyNotNull).
    void AddPrimaryKey(const QString& aTableName, const QString& aConstraint, const QString& aFieldName,
                       const QString& aGenerator, const TDBUpdateStatusMsg& aStatus, bool aAutoCommit = true);

    // Stores aBytes in the blob column of the row whose key column holds
    // aKey, through a stream as the engine takes blob values.
    void WriteBlobField(const QString& aTableName, const QString& aKeyField, int aKey, const QString& aBlobField,
                        const QByteArray& aBytes, bool aAutoCommit);
    // The local-tax settings text of an employer made from its old columns:
    // one entry "LocalTax0" named "Local Tax" with a prompt. The old flag
    // columns pair with the keys by position, not by name
    // (SubtractLocalAfter457 is "AfterTSA", ...PreTax "After457", ...TSA
    // "AfterPension"): the reader of the text expects exactly this pairing.
    static QByteArray EmployerLocalTaxConfig(const TEmployerLocalTax& aTax);

private:
    TDBAccess& FDBAccess;
    bool FDBEncrypted = false;
    bool FReConnected = false;
    QString FDBPassword;
};

// The descriptor of a step class.
struct TBasePELXDBUpgradeClass
{
    int UpdateNumber = 0;
    QString ClassName;
    QString Description;
    bool RequiresEncryptionPassword = false;
    std::function<std::unique_ptr<TBasePELXDBUpgrade>(TDBAccess& aDBAccess, bool aDBEncrypted)> Create;
};

// The descriptor of a step class TStep, which provides
//   static int UpdateNumber(); static QString Description();
//   static QString ClassName(); and optionally
//   static bool RequiresEncryptionPassword().
template <class TStep>
TBasePELXDBUpgradeClass MakeDBUpgradeClass()
{
    TBasePELXDBUpgradeClass c;
    c.UpdateNumber = TStep::UpdateNumber();
    c.ClassName = TStep::ClassName();
    c.Description = TStep::Description();
    if constexpr (requires { TStep::RequiresEncryptionPassword(); })
        c.RequiresEncryptionPassword = TStep::RequiresEncryptionPassword();
    c.Create = [](TDBAccess& aDBAccess, bool aDBEncrypted) -> std::unique_ptr<TBasePELXDBUpgrade> {
        return std::make_unique<TStep>(aDBAccess, aDBEncrypted);
    };
    return c;
}

// An ordered list of step classes.
class TBasePELXDBUpgradeClasses
{
public:
    // Appends the classes, then sorts the whole list by number (stable).
    void AddUpdates(std::initializer_list<TBasePELXDBUpgradeClass> aClasses);
    void AddUpdates(const std::vector<TBasePELXDBUpgradeClass>& aClasses);
    // The first position whose class has that number; -1 when none.
    int IndexByUpdateNumber(int aNumber) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    const TBasePELXDBUpgradeClass& operator[](int aIndex) const { return FItems.at(aIndex); }
    void Delete(int aIndex) { FItems.erase(FItems.begin() + aIndex); }
    void Clear() { FItems.clear(); }
    bool IsEmpty() const { return FItems.empty(); }

private:
    std::vector<TBasePELXDBUpgradeClass> FItems;
};
