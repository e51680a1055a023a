#pragma once
// The base of the numbered schema upgrade steps and the step list.
//
// A step derives from TBasePELXDBUpgrade, answers whether the database
// still needs it (RequiresUpdate) and applies itself (UpdateDB). Its class
// facts (number, description, class name) and a factory form its descriptor
// TBasePELXDBUpgradeClass, made with MakeDBUpgradeClass<TStep>(). Statements
// of the services run in the connection's default transaction, each
// committed on its own when auto-commit is asked (TDBAccess::ExecuteSQL).
#include "database/DBUpdateTypes.h"

#include <QString>
#include <QStringList>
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

protected:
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
