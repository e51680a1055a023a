/*
 * Supplies the steps of a Firebird database upgrade with shared tools: tests of the system
 * catalogue, DDL that runs when its object is missing, filling of new columns, and repairs of keys
 * and domains. Names from callers that are put into SQL text go through CheckSQLName, while
 * declarations, conditions and value expressions are inserted as given. Plain statements run
 * through ExecSQL; parameter queries run on the connection's default transaction, which Commit
 * ends. Helpers that add columns and then fill them reconnect in between. A small registry at the
 * end keeps the upgrade classes sorted by update number.
 */
#include "database/DBUpdateBase.h"

#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "database/DBAccess.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "platform/trace/Trace.h"

#include <QBuffer>

#include <algorithm>

namespace {

void TraceName(const char* aName)
{
    // The test comes first so that no string is built when tracing is off.
    if (TracingOn)
        TTrace::Instance().Send(QString::fromLatin1(aName));
}

// QString::arg fills the lowest-numbered placeholder left, at each place it occurs, so the names
// must stand in placeholder order. With "ALTER TABLE %1 DROP %2" and two names, the first pass
// fills %1 and the second %2. Where a name serves as a string literal in a catalogue query, the
// format itself has to supply the quotes.
QString FormatNames(const QString& aFormat, const QStringList& aNames)
{
    QString text = aFormat;
    for (const QString& name : aNames)
        text = text.arg(CheckSQLName(name));
    return text;
}
}

TBasePELXDBUpgrade::TBasePELXDBUpgrade(TDBAccess& aDBAccess, bool aDBEncrypted)
    : FDBAccess(aDBAccess), FDBEncrypted(aDBEncrypted)
{
}

TBasePELXDBUpgrade::~TBasePELXDBUpgrade() = default;

// The text is executed as it stands, so a caller that builds it by hand has to pass its names
// through CheckSQLName first.
void TBasePELXDBUpgrade::ExecSQL(const QString& aSQL, bool aAutoCommit)
{
    TraceName("ExecSQL");
    FDBAccess.ExecuteSQL(aSQL, aAutoCommit);
}

// Suits statements whose placeholders are all identifiers. A type, a default or a value is no name
// and has to be joined to the text in another way.
void TBasePELXDBUpgrade::ExecSQLFmt(const QString& aFormat, const QStringList& aNames, bool aAutoCommit)
{
    ExecSQL(FormatNames(aFormat, aNames), aAutoCommit);
}

std::unique_ptr<TFBStatement> TBasePELXDBUpgrade::CreateCursor(const QString& aSQL)
{
    return FDBAccess.CreateCursor(nullptr, aSQL);
}

std::unique_ptr<TFBStatement> TBasePELXDBUpgrade::CreateDSQL(const QString& aSQL)
{
    return FDBAccess.CreateDSQL(nullptr, aSQL);
}

std::unique_ptr<TFBStatement> TBasePELXDBUpgrade::CreateCursorFmt(const QString& aFormat, const QStringList& aNames)
{
    return CreateCursor(FormatNames(aFormat, aNames));
}

void TBasePELXDBUpgrade::ReConnect()
{
    TraceName("ReConnect");
    // Set before the connection is dropped, so the flag is true even when the new connect fails
    // with an exception.
    FReConnected = true;
    // Straight on the connection: no status events and no version log in
    // the middle of an upgrade; a failure reaches the runner.
    FDBAccess.IBConn().Disconnect();
    FDBAccess.IBConn().Connect();
}

bool TBasePELXDBUpgrade::TableExists(const QString& aTableName)
{
    return FDBAccess.TableExists(aTableName);
}

bool TBasePELXDBUpgrade::FieldExists(const QString& aTableName, const QString& aFieldName)
{
    return FDBAccess.FieldExists(aTableName, aFieldName);
}

bool TBasePELXDBUpgrade::GeneratorExists(const QString& aName)
{
    return FDBAccess.GeneratorExists(aName);
}

bool TBasePELXDBUpgrade::TriggerExists(const QString& aTriggerName)
{
    return FDBAccess.TriggerExists(aTriggerName);
}

bool TBasePELXDBUpgrade::FKExists(const QString& aTableName, const QString& aForeignKey)
{
    return FDBAccess.FKExists(aTableName, aForeignKey);
}

bool TBasePELXDBUpgrade::GetTriggerExists(const QString& aTriggerName, QString& aTableName, QString& aSource)
{
    return FDBAccess.TriggerExists(aTriggerName, aTableName, aSource);
}

// aCheckSource receives the text of the domain's check. Callers treat a blank text as a domain
// without a check, which is a different case from a domain that does not exist.
bool TBasePELXDBUpgrade::GetDomainExists(const QString& aName, QString& aCheckSource)
{
    TraceName("GetDomainExists");
    return FDBAccess.DomainExists(aName, aCheckSource);
}

bool TBasePELXDBUpgrade::DomainExists(const QString& aName)
{
    QString source;
    return GetDomainExists(aName, source);
}

// The name put into aDomain may carry padding, as Firebird's catalogue does with names; the
// callers here trim it before they compare.
bool TBasePELXDBUpgrade::FieldDomain(const QString& aTableName, const QString& aFieldName, QString& aDomain)
{
    return FDBAccess.FieldDomain(aTableName, aFieldName, aDomain);
}

bool TBasePELXDBUpgrade::GetFieldSource(const QString& aTableName, const QString& aFieldName, QString& aSource)
{
    return FDBAccess.GetFieldSource(aTableName, aFieldName, aSource);
}

bool TBasePELXDBUpgrade::GetConstraintExists(const QString& aTableName, const QString& aConstraint,
                                             QString& aConstraintType)
{
    return FDBAccess.GetConstraintExists(aTableName, aConstraint, aConstraintType);
}

bool TBasePELXDBUpgrade::ConstraintExists(const QString& aTableName, const QString& aConstraint)
{
    QString type;
    return GetConstraintExists(aTableName, aConstraint, type);
}

void TBasePELXDBUpgrade::GetPrimaryKeys(const QString& aTableName, bool aOnlyUnique, QStringList& aNames)
{
    FDBAccess.GetPrimaryKeys(aTableName, aOnlyUnique, aNames);
}

// The generator is named after the key field and the trigger after the table: table CLIENTINFO
// with field CLIENT_ID gives GEN_CLIENT_ID and TRIG_CLIENTINFO_BI. Neither may exist yet, because
// both are created without a test; AddKeyGeneratorIfMissing is the variant that looks first.
void TBasePELXDBUpgrade::AddKeyGenerator(const QString& aTableName, const QString& aKeyField, bool aAutoCommit,
                                         const QString& aExtraTriggerText)
{
    // Every name is checked before anything is executed.
    const QString gen = QStringLiteral("GEN_") + aKeyField;
    CheckSQLName(aTableName);
    CheckSQLName(aKeyField);
    CheckSQLName(gen);
    CheckSQLName(QStringLiteral("TRIG_%1_BI").arg(aTableName));
    ExecSQL(QStringLiteral("Create Generator %1").arg(gen), aAutoCommit);
    // The trigger draws a number just when the insert brings no key, so rows inserted with their
    // own key keep it. aExtraTriggerText follows directly after the semicolon of that line and is
    // directly followed by END, so it must bring its own line breaks and end its last statement
    // with a semicolon.
    ExecSQL(QStringLiteral("CREATE TRIGGER TRIG_%1_BI FOR %2 BEFORE INSERT").arg(CheckSQLName(aTableName), aTableName) +
                CR + QStringLiteral("AS BEGIN") + CR +
                QStringLiteral("  IF(NEW.%1 IS NULL) THEN NEW.%2 = GEN_ID(%3, 1);")
                    .arg(CheckSQLName(aKeyField), aKeyField, gen) +
                aExtraTriggerText + QStringLiteral("END;"),
            aAutoCommit);
}

// Works from the narrow repair to the broad one: the foreign key and domain of
// CUSTOMPLANINFO.AGENT_ID, then the domains with a fixed value list, then single columns, then
// DM_KEY. When DM_KEY cannot be made NOT NULL because a column holds nulls, its flag stays unset
// and the next call goes through the whole repair again.
void TBasePELXDBUpgrade::FixDomainsAndKeys(const TDBUpdateStatusMsg& aStatus)
{
    if (DomainIsNotNull(QStringLiteral("DM_KEY")))
        return;
    // Firebird 3 refuses writes to the system tables, so every change is made
    // with DDL. DDL checks the stored rows: a NOT NULL that would meet empty
    // values is left out and reported, the rows stay as they are. Each change
    // is tested first, so a repair cut short completes when it runs again;
    // DM_KEY, whose flag marks the repair as done, comes last.
    // The first column of the tables using the domain (or the one column)
    // that holds a null, as "TABLE.COLUMN"; empty when none does.
    const auto firstNullColumn = [this](const QString& aDomain, const QString& aTable, const QString& aField) {
        // Holds table and column pairs: every column that uses the domain when aDomain is given,
        // otherwise just the one pair passed in.
        QList<QPair<QString, QString>> columns;
        if (!aDomain.isEmpty())
        {
            // RDB$FIELD_SOURCE holds the domain a column is based on. Views are skipped because
            // their rows belong to other tables, and system tables because the upgrade does not
            // change them; the coalesce is needed as the system flag may itself be null.
            auto q = CreateCursorFmt(
                QStringLiteral("select r.RDB$RELATION_NAME, r.RDB$FIELD_NAME from RDB$RELATION_FIELDS r "
                               "join RDB$RELATIONS t on t.RDB$RELATION_NAME = r.RDB$RELATION_NAME "
                               "where r.RDB$FIELD_SOURCE = '%1' and t.RDB$VIEW_BLR is null "
                               "and coalesce(t.RDB$SYSTEM_FLAG, 0) = 0"),
                {aDomain});
            // Catalogue names come back padded with spaces and are trimmed, since they are used as
            // identifiers in the next query and in the message.
            for (q->Open(); !q->Eof(); q->Next())
                columns << qMakePair(q->Field(0).AsString().trimmed(), q->Field(1).AsString().trimmed());
        }
        else
            columns << qMakePair(aTable, aField);
        for (const auto& c : columns)
        {
            // One null is enough to decide, so the query stops at the first row found.
            auto q = CreateCursorFmt(QStringLiteral("select first 1 1 from %1 where %2 is null"), {c.first, c.second});
            q->Open();
            if (!q->Eof())
                return c.first + QStringLiteral(".") + c.second;
        }
        return QString();
    };
    // Reads one flag from the catalogue. No row counts as not set. For columns this looks at the
    // column's own flag, without the domain's, unlike FieldIsNotNull, which takes both into
    // account.
    const auto notNullFlag = [this](const QString& aSQL, const QStringList& aNames) {
        auto q = CreateCursorFmt(aSQL, aNames);
        q->Open();
        return !q->Eof() && q->Field(0).AsInteger() == 1;
    };
    // A domain spans many tables, so a null in any one column using it blocks the change for the
    // whole domain. The message names the first such column found, and others may hold nulls too.
    const auto setDomainNotNull = [&](const QString& aDomain) {
        if (DomainIsNotNull(aDomain))
            return;
        const QString column = firstNullColumn(aDomain, QString(), QString());
        if (!column.isEmpty())
        {
            Report(aStatus, QStringLiteral("Domain %1 was not made NOT NULL: column %2 holds empty values.")
                                .arg(aDomain, column));
            return;
        }
        ExecSQLFmt(QStringLiteral("ALTER DOMAIN %1 SET NOT NULL"), {aDomain});
    };
    // A column that does not exist is passed over without a message, so the list below may name
    // columns that a given database lacks.
    const auto setColumnNotNull = [&](const QString& aTable, const QString& aField) {
        if (!FieldExists(aTable, aField) ||
            notNullFlag(QStringLiteral("select rdb$null_flag from RDB$RELATION_FIELDS where "
                                       "rdb$relation_name='%1' and rdb$field_name='%2'"),
                        {aTable, aField}))
            return;
        if (!firstNullColumn(QString(), aTable, aField).isEmpty())
        {
            Report(aStatus,
                   QStringLiteral("Column %1.%2 was not made NOT NULL: it holds empty values.").arg(aTable, aField));
            return;
        }
        ExecSQLFmt(QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL"), {aTable, aField});
    };

    const QString table = QStringLiteral("CUSTOMPLANINFO");
    const QString fk = QStringLiteral("CUSTOMPLANINFO_FK1");
    // The foreign key has to go before AGENT_ID can change its domain; it is put back below once
    // the column has its new one.
    if (ConstraintExists(table, fk))
    {
        ExecSQL(QStringLiteral("ALTER TABLE CUSTOMPLANINFO DROP CONSTRAINT CUSTOMPLANINFO_FK1"));
        ReConnect();
    }
    if (FieldExists(table, QStringLiteral("AGENT_ID")))
    {
        // Does nothing when the column already uses DM_INTEGER, so a second run passes straight on
        // to the test of the key.
        SwitchFieldDomain(table, QStringLiteral("AGENT_ID"), QStringLiteral("DM_INTEGER"));
        ReConnect();
        // Tested anew and not tied to the drop above: if an earlier run stopped after dropping the
        // key, the first test finds nothing to drop, yet the key is still restored here.
        if (!ConstraintExists(table, fk))
        {
            ExecSQL(QStringLiteral("ALTER TABLE CUSTOMPLANINFO ADD CONSTRAINT CUSTOMPLANINFO_FK1") + CR +
                    QStringLiteral("FOREIGN KEY (AGENT_ID) REFERENCES AGENTINFO (AGENT_ID) ON DELETE CASCADE;"));
            ReConnect();
        }
    }
    // Each domain is paired with the values its check is to allow. DM_PERSONTYPE with "0,1" leads
    // to: alter domain DM_PERSONTYPE add check(value in (0,1)).
    const QList<QPair<QString, QString>> domains = {
        {QStringLiteral("DM_ERLOCALTAXMETHOD"), QStringLiteral("0,1,2,3,4,5,6,7,8")},
        {QStringLiteral("DM_PAYCHECKSCENARIO"), QStringLiteral("1,2,3,4")},
        {QStringLiteral("DM_PAYCHECKSEQUENCE"), QStringLiteral("1,2")},
        {QStringLiteral("DM_PERSONTYPE"), QStringLiteral("0,1")},
        {QStringLiteral("DM_RETIRECALCMETHOD"), QStringLiteral("0,1,2,3,4")}};
    for (const auto& d : domains)
    {
        QString check;
        if (!GetDomainExists(d.first, check))
            continue;
        setDomainNotNull(d.first);
        // A domain that already has a check keeps it, even when its list of values differs from
        // the one above.
        if (check.trimmed().isEmpty())
            ExecSQL(QStringLiteral("alter domain %1 add check(value in (%2))").arg(d.first, d.second));
    }
    const QList<QPair<QString, QString>> columns = {
        {QStringLiteral("AGENTINFO"), QStringLiteral("LOGINPASSWORD")},
        {QStringLiteral("AGENTINFO"), QStringLiteral("LOGINNAME")},
        {QStringLiteral("CUSTOMPLANINFO"), QStringLiteral("CUSTOMPLANNAME")},
        {QStringLiteral("TAXDEFERRALINFO"), QStringLiteral("DEPOSITTYPE_ID")},
        {QStringLiteral("STRETCHIRABENEINFO"), QStringLiteral("STRETCHIRABENE_ID")},
        {QStringLiteral("STRETCHIRAESTATEINFO"), QStringLiteral("STRETCHIRA_ESTATEITEM_ID")}};
    for (const auto& c : columns)
        setColumnNotNull(c.first, c.second);
    setDomainNotNull(QStringLiteral("DM_KEY"));
    ReConnect();
}

// Tries to change the type in place and falls back to a new column that takes over the data, the
// name and the position of the old one. A column that already has the domain is left alone; a
// missing column throws.
void TBasePELXDBUpgrade::SwitchFieldDomain(const QString& aTableName, const QString& aFieldName,
                                           const QString& aDomain)
{
    TraceName("SwitchFieldDomain");
    // Firebird stores unquoted names in upper case, and the catalogue query below compares them as
    // exact strings.
    const QString table = CheckSQLName(aTableName).toUpper();
    const QString field = CheckSQLName(aFieldName).toUpper();
    const QString domain = CheckSQLName(aDomain).toUpper();
    QString current;
    if (!FieldDomain(table, field, current))
        throw EPELXException(QStringLiteral("Column %1.%2 does not exist.").arg(table, field));
    if (current.trimmed().compare(domain, Qt::CaseInsensitive) == 0)
        return;

    // Blob columns cannot change their type in place.
    int fieldType = 0;
    // Read before any change, because the fallback adds its column at the end of the table and
    // needs the old place to move it back.
    int position = 0;
    {
        auto q = CreateCursorFmt(QStringLiteral("select f.RDB$FIELD_TYPE, r.RDB$FIELD_POSITION from RDB$RELATION_FIELDS r "
                                                "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                                "where r.RDB$RELATION_NAME = '%1' and r.RDB$FIELD_NAME = '%2'"),
                                 {table, field});
        q->Open();
        if (!q->Eof())
        {
            fieldType = q->Field(0).AsInteger();
            position = q->Field(1).AsInteger();
        }
    }
    constexpr int BlobType = 261;
    // For other types the in-place change is tried first, as it needs no copy of the data and
    // leaves column order alone.
    if (fieldType != BlobType)
    {
        try
        {
            ExecSQLFmt(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3"), {table, field, domain});
            return;
        }
        catch (const Exception&)
        {
            // Clears the failed ALTER from the default transaction before the fallback starts.
            // Work a caller left uncommitted there is discarded with it, so commit such work
            // before calling.
            DBAccess().IBConn().DefaultTransaction().Rollback();
        }
    }

    // Add, copy, drop, rename: the copy is committed before the old column goes.
    const QString temp = QStringLiteral("%1_N").arg(field.left(29));
    // A temporary column left by a run that stopped before the drop is used again, and the copy
    // below overwrites its content. Its name is the field cut to 29 characters plus _N, at most 31
    // in all, which is the classic Firebird limit for a name.
    if (!FieldExists(table, temp))
        ExecSQLFmt(QStringLiteral("ALTER TABLE %1 ADD %2 %3"), {table, temp, domain});
    ExecSQLFmt(QStringLiteral("UPDATE %1 SET %2 = %3"), {table, temp, field});
    ExecSQLFmt(QStringLiteral("ALTER TABLE %1 DROP %2"), {table, field});
    ExecSQLFmt(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TO %3"), {table, temp, field});
    // The catalogue counts positions from 0 and the POSITION clause from 1: a third column is
    // stored as 2 and needs POSITION 3.
    ExecSQL(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 POSITION %3").arg(table, field).arg(position + 1));
}

// --- services the steps share -------------------------------------------------

void TBasePELXDBUpgrade::Commit()
{
    // FirstValue, ForEachRow, Exec and HasRow work in this same transaction, so the commit makes
    // what Exec changed permanent and ends the view of the data they were reading.
    FDBAccess.IBConn().DefaultTransaction().Commit();
}

// The trace and the callback are independent: a message is traced without a callback and reaches
// the callback with tracing off. aLevel affects the trace alone; the callback gets the bare text.
void TBasePELXDBUpgrade::Report(const TDBUpdateStatusMsg& aStatus, const QString& aMsg, TReportLevel aLevel)
{
    if (TracingOn)
    {
        if (aLevel == rlError)
            TTrace::Instance().SendError(aMsg);
        else
            TTrace::Instance().Send(aMsg);
    }
    if (aStatus)
        aStatus(aMsg);
}

// A null result can mean that no row was found or that the value itself is null. Callers that need
// to tell them apart select a constant, as IndexExists does; those that use toInt get 0 in both
// cases.
QVariant TBasePELXDBUpgrade::FirstValue(const QString& aSQL, const TDBParams& aParams)
{
    return FDBAccess.SelectValue(aSQL, aParams, &FDBAccess.IBConn().DefaultTransaction());
}

// Reads inside the default transaction, so rows changed by Exec are seen here even before they are
// committed.
void TBasePELXDBUpgrade::ForEachRow(const QString& aSQL, const TDBParams& aParams,
                                    const std::function<void(const TDBRow& aRow)>& aFn)
{
    FDBAccess.ForEachRow(aSQL, aParams, aFn, &FDBAccess.IBConn().DefaultTransaction());
}

// Takes bound parameters and returns the count of rows, which ExecSQL does not. Without
// aAutoCommit the change stays open until Commit is called; when the statement throws, the commit
// is not reached.
qint64 TBasePELXDBUpgrade::Exec(const QString& aSQL, const TDBParams& aParams, bool aAutoCommit)
{
    TraceName("Exec");
    const qint64 rows = FDBAccess.Exec(aSQL, aParams, &FDBAccess.IBConn().DefaultTransaction());
    if (aAutoCommit)
        Commit();
    return rows;
}

bool TBasePELXDBUpgrade::HasRow(const QString& aSQL)
{
    return FDBAccess.SelectRow(aSQL, {}, &FDBAccess.IBConn().DefaultTransaction()).has_value();
}

// A column that does not exist gives false, the same answer as a column with another domain.
bool TBasePELXDBUpgrade::FieldHasDomain(const QString& aTableName, const QString& aFieldName, const QString& aDomain)
{
    QString domain;
    return FieldDomain(aTableName, aFieldName, domain) && domain.trimmed().compare(aDomain, Qt::CaseInsensitive) == 0;
}

// The column's own flag comes first, then that of its domain, then 0: a column with no flag on a
// domain with flag 1 counts as NOT NULL. A missing column yields a null value, hence 0 and false.
bool TBasePELXDBUpgrade::FieldIsNotNull(const QString& aTableName, const QString& aFieldName)
{
    return FirstValue(QStringLiteral("select coalesce(r.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) from RDB$RELATION_FIELDS r "
                                     "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                     "where r.RDB$RELATION_NAME = :T and r.RDB$FIELD_NAME = :F"),
                      {{QStringLiteral("T"), aTableName.toUpper()}, {QStringLiteral("F"), aFieldName.toUpper()}})
               .toInt() == 1;
}

// A domain that does not exist gives false, just like one that allows nulls.
bool TBasePELXDBUpgrade::DomainIsNotNull(const QString& aDomain)
{
    return FirstValue(QStringLiteral("select coalesce(RDB$NULL_FLAG, 0) from RDB$FIELDS where RDB$FIELD_NAME = :Name"),
                      {{QStringLiteral("Name"), aDomain.toUpper()}})
               .toInt() == 1;
}

// aName serves the test alone and aSQL is run unchanged, so both must speak of the same domain;
// otherwise the statement would run again on each pass.
void TBasePELXDBUpgrade::CreateDomainIfMissing(const QString& aName, const QString& aSQL)
{
    if (!DomainExists(aName))
        ExecSQL(aSQL);
}

// The result tells whether the column is new, which lets a caller fill first values without
// touching a column that was already in use. aDeclaration may be a domain or a type with further
// clauses, so it is not checked as a name.
bool TBasePELXDBUpgrade::AddColumn(const QString& aTableName, const QString& aFieldName, const QString& aDeclaration,
                                   bool aAutoCommit)
{
    if (FieldExists(aTableName, aFieldName))
        return false;
    ExecSQL(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                .arg(CheckSQLName(aTableName), CheckSQLName(aFieldName), aDeclaration),
            aAutoCommit);
    return true;
}

// Gathers the changes of one table into a single ALTER TABLE, so they take effect together or not
// at all. Two missing columns and one to drop give "ADD ..., ADD ..., DROP ...". The result lists
// just the columns added by this call, ready for FillFirstValues.
QList<TBasePELXDBUpgrade::TNewColumn> TBasePELXDBUpgrade::AddMissingColumns(const QString& aTableName,
                                                                            const QList<TNewColumn>& aColumns,
                                                                            const QStringList& aDropColumns)
{
    QList<TNewColumn> added;
    QStringList clauses;
    for (const TNewColumn& c : aColumns)
        if (!FieldExists(aTableName, c.Name))
        {
            clauses << QStringLiteral("ADD %1 %2").arg(CheckSQLName(c.Name), c.Declaration);
            added << c;
        }
    for (const QString& name : aDropColumns)
        if (FieldExists(aTableName, name))
            clauses << QStringLiteral("DROP %1").arg(CheckSQLName(name));
    // With nothing to add or drop, the statement would end after the table name and be rejected,
    // so it is not sent.
    if (!clauses.isEmpty())
        ExecSQL(QStringLiteral("ALTER TABLE %1 ").arg(CheckSQLName(aTableName)) + clauses.join(QStringLiteral(", ")));
    return added;
}

// False means that none of the columns was there and no statement was run.
bool TBasePELXDBUpgrade::DropExistingColumns(const QString& aTableName, const QStringList& aFieldNames)
{
    QStringList clauses;
    for (const QString& name : aFieldNames)
        if (FieldExists(aTableName, name))
            clauses << QStringLiteral("DROP %1").arg(CheckSQLName(name));
    if (clauses.isEmpty())
        return false;
    ExecSQL(QStringLiteral("ALTER TABLE %1 ").arg(CheckSQLName(aTableName)) + clauses.join(QStringLiteral(", ")));
    return true;
}

// The UPDATE has no WHERE and sets every row, so pass only columns that were just added; others
// would lose their stored values. FirstValue is SQL text: "0" gives "SET name = 0", while a text
// value needs its own quotes. An empty FirstValue leaves the column as the ALTER made it.
void TBasePELXDBUpgrade::FillFirstValues(const QString& aTableName, const QList<TNewColumn>& aAdded, bool aAutoCommit)
{
    QStringList sets;
    for (const TNewColumn& c : aAdded)
        if (!c.FirstValue.isEmpty())
            sets << QStringLiteral("%1 = %2").arg(CheckSQLName(c.Name), c.FirstValue);
    if (!sets.isEmpty())
        ExecSQL(QStringLiteral("UPDATE %1 SET ").arg(CheckSQLName(aTableName)) + sets.join(QStringLiteral(", ")),
                aAutoCommit);
}

// The reconnect separates the ALTER from the UPDATE that uses the new columns, and it happens even
// when no column was missing. Columns that were already there are not in the added list and keep
// their values.
void TBasePELXDBUpgrade::AddAndFillColumns(const QString& aTableName, const QList<TNewColumn>& aColumns)
{
    const QList<TNewColumn> added = AddMissingColumns(aTableName, aColumns);
    ReConnect();
    FillFirstValues(aTableName, added);
}

// Meant for lists such as the one AddMissingColumns returns, to ask whether a given column is
// among them; case is ignored as in unquoted SQL names.
bool TBasePELXDBUpgrade::HasColumn(const QList<TNewColumn>& aColumns, const QString& aFieldName)
{
    return std::any_of(aColumns.begin(), aColumns.end(), [&aFieldName](const TNewColumn& c) {
        return c.Name.compare(aFieldName, Qt::CaseInsensitive) == 0;
    });
}

void TBasePELXDBUpgrade::DropTableIfExists(const QString& aTableName)
{
    if (TableExists(aTableName))
        ExecSQLFmt(QStringLiteral("DROP TABLE %1"), {aTableName});
}

void TBasePELXDBUpgrade::DropGeneratorIfExists(const QString& aName)
{
    if (GeneratorExists(aName))
        ExecSQLFmt(QStringLiteral("DROP GENERATOR %1"), {aName});
}

// Looks for the constraint by name, so a primary key under another name is not noticed and the
// ALTER then fails, a table having room for one; HasPrimaryKey answers that question. The key
// column must already be NOT NULL, which MakeKeyNotNull can arrange.
void TBasePELXDBUpgrade::AddPrimaryKeyIfMissing(const QString& aTableName, const QString& aConstraint,
                                                const QString& aFieldName)
{
    if (!ConstraintExists(aTableName, aConstraint))
        ExecSQLFmt(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)"),
                   {aTableName, aConstraint, aFieldName});
}

// With ON DELETE CASCADE, deleting a row of the referenced table also deletes the rows here that
// point to it. Existing rows must already match a parent row, or the constraint is refused.
void TBasePELXDBUpgrade::AddForeignKeyIfMissing(const QString& aTableName, const QString& aConstraint,
                                                const QString& aFieldName, const QString& aRefTableName,
                                                const QString& aRefFieldName)
{
    if (!FKExists(aTableName, aConstraint))
        ExecSQLFmt(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5) "
                                  "ON DELETE CASCADE"),
                   {aTableName, aConstraint, aFieldName, aRefTableName, aRefFieldName});
}

// Generator and trigger are tested apart because a run may have stopped between the two. If both
// are missing AddKeyGenerator makes them, otherwise just the absent half is created. An existing
// trigger is kept whatever its text, so aExtraTriggerText has no effect on it.
void TBasePELXDBUpgrade::AddKeyGeneratorIfMissing(const QString& aTableName, const QString& aKeyField, bool aAutoCommit,
                                                  const QString& aExtraTriggerText)
{
    const QString gen = QStringLiteral("GEN_") + aKeyField;
    const QString trigger = QStringLiteral("TRIG_%1_BI").arg(aTableName);
    const bool hasGen = GeneratorExists(gen);
    const bool hasTrigger = TriggerExists(trigger);
    if (!hasGen && !hasTrigger)
    {
        AddKeyGenerator(aTableName, aKeyField, aAutoCommit, aExtraTriggerText);
        return;
    }
    if (!hasGen)
        ExecSQLFmt(QStringLiteral("Create Generator %1"), {gen}, aAutoCommit);
    if (!hasTrigger)
        ExecSQL(QStringLiteral("CREATE TRIGGER %1 FOR %2 BEFORE INSERT")
                        .arg(CheckSQLName(trigger), CheckSQLName(aTableName)) +
                    CR + QStringLiteral("AS BEGIN") + CR +
                    QStringLiteral("  IF(NEW.%1 IS NULL) THEN NEW.%1 = GEN_ID(%2, 1);")
                        .arg(CheckSQLName(aKeyField), CheckSQLName(gen)) +
                    aExtraTriggerText + QStringLiteral("END;"),
                aAutoCommit);
}

// --- tables and columns ---------------------------------------------------------

void TBasePELXDBUpgrade::CreateTable(const QString& aTableName, const QString& aBody)
{
    // aBody becomes part of the format, so a %1 inside it is replaced by the table name as well.
    // An existing table is left as it is, even if its columns differ from aBody.
    if (!TableExists(aTableName))
        ExecSQLFmt(QStringLiteral("CREATE TABLE %1 (") + aBody + QStringLiteral(")"), {aTableName});
}

// Runs one ALTER TABLE for each missing column, where AddMissingColumns joins them into one. If a
// later column fails, those before it have already been handled.
QList<TBasePELXDBUpgrade::TNewColumn> TBasePELXDBUpgrade::AddColumns(const QString& aTableName,
                                                                     const QList<TNewColumn>& aColumns)
{
    QList<TNewColumn> added;
    for (const TNewColumn& c : aColumns)
        if (AddColumn(aTableName, c.Name, c.Declaration))
            added << c;
    return added;
}

// Each entry names its own table, so one list can extend several tables. The returned entries keep
// their Fill value and can go straight to FillColumns.
QList<TBasePELXDBUpgrade::TTableColumn> TBasePELXDBUpgrade::AddColumns(const QList<TTableColumn>& aColumns)
{
    QList<TTableColumn> added;
    for (const TTableColumn& c : aColumns)
        if (AddColumn(c.Table, c.Column, c.Domain))
            added << c;
    return added;
}

// Groups the entries so that each table gets one UPDATE over all its rows. Entries for tables A, B
// and A again give two statements, the first setting both columns of A. A null Fill means that the
// column is not to be filled.
void TBasePELXDBUpgrade::FillColumns(const QList<TTableColumn>& aAdded)
{
    QStringList tables;
    // A table enters the list only through an entry with a fill value, so the SET clause built
    // below is never empty.
    for (const TTableColumn& c : aAdded)
        if (!c.Fill.isNull() && !tables.contains(c.Table, Qt::CaseInsensitive))
            tables << c.Table;
    for (const QString& table : tables)
    {
        QStringList sets;
        TDBParams params;
        for (const TTableColumn& c : aAdded)
            if (!c.Fill.isNull() && c.Table.compare(table, Qt::CaseInsensitive) == 0)
            {
                // The column name doubles as the name of its parameter, and the values are bound
                // instead of written into the text, so text values need no quotes here.
                sets << QStringLiteral("%1 = :%1").arg(CheckSQLName(c.Column));
                params.emplace_back(c.Column, c.Fill);
            }
        Exec(QStringLiteral("UPDATE %1 SET %2").arg(CheckSQLName(table), sets.join(QStringLiteral(", "))), params);
    }
}

// COALESCE returns the stored value when there is one, so just the nulls are replaced: with value
// "0", a stored 5 stays 5 and a null becomes 0. The values are SQL text, and aValues needs at
// least one entry for the SET clause.
void TBasePELXDBUpgrade::FillNulls(const QString& aTableName, const QList<TColumnValue>& aValues, bool aAutoCommit)
{
    QStringList sets;
    for (const TColumnValue& v : aValues)
        sets << QStringLiteral("%1 = COALESCE(%1, %2)").arg(CheckSQLName(v.Name), v.Value);
    ExecSQL(QStringLiteral("UPDATE ") + CheckSQLName(aTableName) + QStringLiteral(" SET ") +
                sets.join(QStringLiteral(", ")),
            aAutoCommit);
}

// All tables are altered first, so a single reconnect serves them all. The fills then run without
// a commit of their own and are made permanent together; with aCommit false that is left to the
// caller. The result has one entry for each table, in the same order and empty where nothing was
// added.
QList<QList<TBasePELXDBUpgrade::TNewColumn>> TBasePELXDBUpgrade::AddAndFillColumns(const QList<TTableColumns>& aTables,
                                                                                   bool aCommit)
{
    QList<QList<TNewColumn>> added;
    for (const TTableColumns& t : aTables)
        added << AddMissingColumns(t.Table, t.Columns);
    ReConnect();
    for (int i = 0; i < aTables.count(); ++i)
        FillFirstValues(aTables[i].Table, added[i], false);
    if (aCommit)
        Commit();
    return added;
}

// Each part is tested on its own, so a table that was built halfway is completed by the next run.
// The domains DM_KEY and DM_MEMO, the table CLIENTINFO and the procedure ClientInfoChanged have to
// exist beforehand.
void TBasePELXDBUpgrade::AddClientDataTable(const QString& aTableName, const QString& aKeyField,
                                            const QString& aPrimaryKey, const QString& aForeignKey,
                                            const QString& aUpdateTrigger)
{
    const QString table = CheckSQLName(aTableName);
    const QString key = CheckSQLName(aKeyField);
    // The key is declared NOT NULL here because the primary key added next requires it.
    if (!TableExists(table))
        ExecSQL(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + CR + QStringLiteral("  ") + key +
                QStringLiteral(" DM_KEY NOT NULL,") + CR + QStringLiteral("  CLIENT_ID DM_KEY,") + CR +
                QStringLiteral("  DATA DM_MEMO)"));
    AddPrimaryKeyIfMissing(table, aPrimaryKey, key);
    AddForeignKeyIfMissing(table, aForeignKey, QStringLiteral("CLIENT_ID"), QStringLiteral("CLIENTINFO"),
                           QStringLiteral("CLIENT_ID"));
    // Shared by the insert and the update trigger, so both kinds of change to a row call
    // ClientInfoChanged for its client.
    const QString stamp = QStringLiteral("  execute procedure ClientInfoChanged(New.CLIENT_ID);") + CR;
    // The leading line break puts the call on its own line after the key assignment, and the one
    // at the end of stamp keeps END on a line of its own.
    AddKeyGeneratorIfMissing(table, key, true, CR + stamp);
    if (!TriggerExists(aUpdateTrigger))
        ExecSQL(QStringLiteral("CREATE TRIGGER ") + CheckSQLName(aUpdateTrigger) + QStringLiteral(" FOR ") + table +
                QStringLiteral(" BEFORE UPDATE") + CR + QStringLiteral("AS BEGIN") + CR + stamp +
                QStringLiteral("END;"));
}

// --- values and catalogue ----------------------------------------------------------

std::optional<qint64> TBasePELXDBUpgrade::MaxValue(const QString& aTableName, const QString& aFieldName)
{
    // No value is returned both for a missing table and for a table without a single non-null
    // value, where max gives null. That keeps "nothing there" distinct from a real maximum of 0.
    if (!TableExists(aTableName))
        return std::nullopt;
    const QVariant v =
        FirstValue(QStringLiteral("select max(%1) from %2").arg(CheckSQLName(aFieldName), CheckSQLName(aTableName)));
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

// aWhere is mandatory and goes in unchecked. It is joined with plus and not through arg, so
// percent signs in a LIKE pattern stay as they are. The table must exist, since no test is made as
// in MaxValue.
int TBasePELXDBUpgrade::CountRows(const QString& aTableName, const QString& aWhere)
{
    return FirstValue(QStringLiteral("select count(*) from ") + CheckSQLName(aTableName) + QStringLiteral(" where ") +
                      aWhere)
        .toInt();
}

bool TBasePELXDBUpgrade::TableHasRows(const QString& aTableName)
{
    return HasRow(QStringLiteral("select first 1 1 from %1").arg(CheckSQLName(aTableName)));
}

bool TBasePELXDBUpgrade::IndexExists(const QString& aIndexName)
{
    // The query selects the constant 1, so a null result can only mean that there is no such
    // index.
    return !FirstValue(QStringLiteral("select 1 from RDB$INDICES where RDB$INDEX_NAME = :Name"),
                       {{QStringLiteral("Name"), aIndexName.toUpper()}})
                .isNull();
}

bool TBasePELXDBUpgrade::ProcedureExists(const QString& aName)
{
    return !FirstValue(QStringLiteral("select 1 from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :Name"),
                       {{QStringLiteral("Name"), aName.toUpper()}})
                .isNull();
}

// Asks for any key names of the table, so it does not depend on what the constraint is called.
bool TBasePELXDBUpgrade::HasPrimaryKey(const QString& aTableName)
{
    QStringList names;
    GetPrimaryKeys(aTableName, false, names);
    return !names.isEmpty();
}

// False both for a missing trigger and for one without the text. Used before a change, this shows
// whether a trigger still has an older body.
bool TBasePELXDBUpgrade::TriggerSourceContains(const QString& aTriggerName, const QString& aText)
{
    QString table, source;
    return GetTriggerExists(aTriggerName, table, source) && source.contains(aText, Qt::CaseInsensitive);
}

// Gives the length in characters, not bytes, which is the unit SwitchTextDomain measures with
// char_length. A domain that holds no text gives 0, meaning no limit; an unknown domain throws, so
// the two cannot be confused.
int TBasePELXDBUpgrade::DomainCharLength(const QString& aDomain)
{
    const auto row = FDBAccess.SelectRow(QStringLiteral("select RDB$CHARACTER_LENGTH, RDB$FIELD_TYPE from RDB$FIELDS "
                                                        "where RDB$FIELD_NAME = :Name"),
                                         {{QStringLiteral("Name"), CheckSQLName(aDomain).toUpper()}},
                                         &FDBAccess.IBConn().DefaultTransaction());
    if (!row)
        throw EPELXException(QStringLiteral("Domain %1 does not exist.").arg(aDomain));
    constexpr int Text = 14;
    constexpr int VarText = 37;
    const int type = row->at(1).toInt();
    return (type == Text || type == VarText) ? row->at(0).toInt() : 0;
}

// --- generators, triggers, domains, keys -------------------------------------------

void TBasePELXDBUpgrade::SetGenerator(const QString& aName, qint64 aValue)
{
    // Sets the value outright and may lower it. The next GEN_ID with step 1 returns aValue + 1, so
    // aValue should be the highest key in use.
    ExecSQL(QStringLiteral("SET GENERATOR %1 TO %2").arg(CheckSQLName(aName)).arg(aValue));
}

// Moves the generator upwards only, unlike SetGenerator. Step 0 reads the value without changing
// it, and the difference is then added: from 40 to a wanted 100 the step is 60, while a generator
// already at 120 is left there.
void TBasePELXDBUpgrade::RaiseGeneratorTo(const QString& aName, int aValue)
{
    const int current = FDBAccess.GeneratorValue(aName, 0);
    if (current < aValue)
        FDBAccess.GeneratorValue(aName, aValue - current);
    Commit();
}

void TBasePELXDBUpgrade::AddUpdateStampTrigger(const QString& aTriggerName, const QString& aTableName,
                                               const QString& aFieldName)
{
    // An existing trigger of that name is kept without comparing its body.
    if (TriggerExists(aTriggerName))
        return;
    ExecSQL(QStringLiteral("CREATE TRIGGER %1 FOR %2 BEFORE UPDATE").arg(CheckSQLName(aTriggerName),
                                                                          CheckSQLName(aTableName)) +
            CR + QStringLiteral("AS BEGIN") + CR +
            QStringLiteral("  NEW.%1 = CURRENT_TIMESTAMP;").arg(CheckSQLName(aFieldName)) + CR + QStringLiteral("END"));
}

// A check that already reads like aCheck stays; one with any other text is dropped. A missing
// domain, or one without a check, needs no change.
void TBasePELXDBUpgrade::DropDomainCheck(const QString& aDomain, const QString& aCheck)
{
    QString current;
    if (!GetDomainExists(aDomain, current))
        return;
    if (!current.trimmed().isEmpty() && current.trimmed().compare(aCheck, Qt::CaseInsensitive) != 0)
        ExecSQLFmt(QStringLiteral("ALTER DOMAIN %1 DROP CONSTRAINT"), {aDomain});
}

// aCheck has to be the whole clause with the word CHECK, because it is both placed after ADD and
// compared with the stored source. An equal text ends the call early, so repeating the step
// changes nothing.
void TBasePELXDBUpgrade::ReplaceDomainCheck(const QString& aDomain, const QString& aCheck)
{
    QString current;
    if (!GetDomainExists(aDomain, current))
        return;
    if (current.trimmed().compare(aCheck, Qt::CaseInsensitive) == 0)
        return;
    // A Firebird domain can hold one check at a time, so the old one must be dropped before the
    // new one is added.
    if (!current.trimmed().isEmpty())
        ExecSQLFmt(QStringLiteral("ALTER DOMAIN %1 DROP CONSTRAINT"), {aDomain});
    ExecSQLFmt(QStringLiteral("ALTER DOMAIN %1 ADD ") + aCheck, {aDomain});
}

// Measures the stored text before switching, so that no value is too long for the new domain. With
// a limit of 50, a longest value of 50 passes, while 62 is reported and the column keeps its
// domain. An empty table measures as 0 and passes. The result is false just in the refused case.
bool TBasePELXDBUpgrade::SwitchTextDomain(const QString& aTableName, const QString& aFieldName,
                                          const QString& aDomain, const TDBUpdateStatusMsg& aStatus)
{
    const int limit = DomainCharLength(aDomain);
    if (limit > 0)
    {
        const int longest = FirstValue(QStringLiteral("select max(char_length(") + CheckSQLName(aFieldName) +
                                       QStringLiteral(")) from ") + CheckSQLName(aTableName))
                                .toInt();
        if (longest > limit)
        {
            Report(aStatus, QStringLiteral("%1.%2 keeps its size: a stored name has %3 characters, more than "
                                           "the %4 of %5.")
                                .arg(aTableName, aFieldName)
                                .arg(longest)
                                .arg(limit)
                                .arg(aDomain));
            return false;
        }
    }
    SwitchFieldDomain(aTableName, aFieldName, aDomain);
    return true;
}

// Gives rows without a key a new number before NOT NULL is set, as the constraint would fail on
// them. The generator should already stand above the highest stored key; otherwise it may hand out
// a number in use and the later primary key is refused.
void TBasePELXDBUpgrade::MakeKeyNotNull(const QString& aTableName, const QString& aFieldName,
                                        const QString& aGenerator, const TDBUpdateStatusMsg& aStatus)
{
    if (FieldIsNotNull(aTableName, aFieldName))
        return;
    const QString table = CheckSQLName(aTableName);
    const QString field = CheckSQLName(aFieldName);
    const int missing =
        FirstValue(QStringLiteral("select count(*) from %1 where %2 is null").arg(table, field)).toInt();
    if (missing > 0)
    {
        // Thrown before any row is changed, so the table is still as it was found.
        if (!GeneratorExists(aGenerator))
            throw EPELXException(QStringLiteral("%1 rows of %2 have no %3 and there is no generator %4 to give "
                                                "them one; the primary key cannot be added.")
                                     .arg(missing)
                                     .arg(table, field, aGenerator));
        // GEN_ID is evaluated for each row, so every one gets its own number: three rows with the
        // generator at 40 receive 41, 42 and 43.
        ExecSQL(QStringLiteral("UPDATE %1 SET %2 = GEN_ID(%3, 1) WHERE %2 IS NULL")
                    .arg(table, field, CheckSQLName(aGenerator)));
        Report(aStatus, QStringLiteral("%1 rows of %2 had no %3; they were given new keys from %4.")
                            .arg(missing)
                            .arg(table, field, aGenerator));
    }
    ExecSQL(QStringLiteral("ALTER TABLE %1 ALTER %2 SET NOT NULL").arg(table, field));
}

// Makes the column fit for a key first and then adds the constraint, without testing whether it is
// already there; a step that may run twice should test beforehand. aAutoCommit applies to the
// constraint alone, not to the repair of the key column.
void TBasePELXDBUpgrade::AddPrimaryKey(const QString& aTableName, const QString& aConstraint,
                                       const QString& aFieldName, const QString& aGenerator,
                                       const TDBUpdateStatusMsg& aStatus, bool aAutoCommit)
{
    MakeKeyNotNull(aTableName, aFieldName, aGenerator, aStatus);
    ExecSQL(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)")
                .arg(CheckSQLName(aTableName), CheckSQLName(aConstraint), CheckSQLName(aFieldName)),
            aAutoCommit);
}

void TBasePELXDBUpgrade::WriteBlobField(const QString& aTableName, const QString& aKeyField, int aKey,
                                        const QString& aBlobField, const QByteArray& aBytes, bool aAutoCommit)
{
    // QBuffer wants a pointer to a byte array it may change, hence the local copy. It shares its
    // data with aBytes until one is written to, and it must live until the call below has read the
    // buffer.
    QByteArray bytes = aBytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FDBAccess.SetFieldFromStream(aTableName, aKeyField, aKey, aBlobField, &buffer, aAutoCommit);
}

// Builds the settings as ini text in memory and returns them as bytes, the form WriteBlobField
// takes.
QByteArray TBasePELXDBUpgrade::EmployerLocalTaxConfig(const TEmployerLocalTax& aTax)
{
    TMemIniFile ini;
    // The section LocalTax holds the count, and each entry has a section of its own numbered from
    // 0, so a count of 1 goes with LocalTax0.
    ini.WriteInteger(QStringLiteral("LocalTax"), QStringLiteral("Count"), 1);
    const QString s = QStringLiteral("LocalTax0");
    ini.WriteString(s, QStringLiteral("Name"), QStringLiteral("Local Tax"));
    ini.WriteInteger(s, QStringLiteral("Method"), aTax.Method);
    ini.WriteFloat(s, QStringLiteral("Value"), aTax.Value);
    ini.WriteBool(s, QStringLiteral("Round"), aTax.Round);
    ini.WriteBool(s, QStringLiteral("ShowPrompt"), true);
    ini.WriteBool(s, QStringLiteral("After125"), aTax.After125);
    ini.WriteBool(s, QStringLiteral("AfterTSA"), aTax.After457);
    ini.WriteBool(s, QStringLiteral("After457"), aTax.AfterPreTax);
    ini.WriteBool(s, QStringLiteral("AfterPension"), aTax.AfterTSA);
    return ini.ToAnsi();
}

// ---------------------------------------------------------------------------

void TBasePELXDBUpgradeClasses::AddUpdates(std::initializer_list<TBasePELXDBUpgradeClass> aClasses)
{
    // Building a vector selects the other overload, so both ways of adding share the same sorting;
    // passing the list on as it is would call this method again.
    AddUpdates(std::vector<TBasePELXDBUpgradeClass>(aClasses));
}

void TBasePELXDBUpgradeClasses::AddUpdates(const std::vector<TBasePELXDBUpgradeClass>& aClasses)
{
    // Sorting after each addition lets classes be registered in any order. The sort is stable, so
    // equal numbers keep the order in which they were added: 10 and 30 followed by 20 and 10 give
    // the old 10, the new 10, 20, 30.
    FItems.insert(FItems.end(), aClasses.begin(), aClasses.end());
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const TBasePELXDBUpgradeClass& a, const TBasePELXDBUpgradeClass& b) {
                         return a.UpdateNumber < b.UpdateNumber;
                     });
}

// Returns the first match when a number occurs more than once, and -1 when there is none. An index
// is good only until the next AddUpdates, which may move the entries.
int TBasePELXDBUpgradeClasses::IndexByUpdateNumber(int aNumber) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].UpdateNumber == aNumber)
            return i;
    return -1;
}
