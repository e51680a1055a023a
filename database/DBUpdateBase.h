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

    // A column a step adds: its name, its declaration (a domain or an SQL
    // type, with DEFAULT when any) and the SQL value that rows already
    // stored receive (an SQL literal or expression; empty for none).
    struct TNewColumn
    {
        QString Name;
        QString Declaration;
        QString FirstValue = QString();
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
