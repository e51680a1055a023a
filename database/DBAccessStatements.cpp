// TDBAccess: statement factories, SQL builders and catalogue tests.
#include "database/DBAccess.h"

#include "database/DBEditDataSet.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBDataSet.h"
#include "platform/fb/FBError.h"
#include "platform/fb/FBScript.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "platform/trace/Trace.h"

#include <QIODevice>

namespace {
// The line end of the statement texts the module writes.
const QString StatementCR = QStringLiteral("\r");

// Brings a name to the form Firebird stores for unquoted identifiers, so " Clients " is looked up
// as "CLIENTS". The catalogue tests pass their names through here before binding them as
// parameters.
QString Upper(const QString& aName)
{
    return aName.trimmed().toUpper();
}

// Splits a comma list the way the delimited-text rules do: ',' and blanks
// separate, double quotes group.
QStringList SplitFieldList(const QString& aFields)
{
    // Runs are taken whole, not character by character: a record write
    // splits its column list on every call.
    const auto isSeparator = [](QChar c) { return c == ',' || c.isSpace(); };
    // Items collect in current and are flushed at a separator. For the text A, "B C" D the comma
    // flushes A, the blank after it finds nothing to flush, the quoted part puts "B C" into
    // current as one piece, the next blank flushes it and the end flushes D: three items.
    QStringList result;
    QString current;
    // Tells "no item begun" from "an item that is empty": A,,B gives just A and B, while a quoted
    // empty text still yields an empty entry.
    bool have = false;
    const qsizetype n = aFields.size();
    qsizetype i = 0;
    while (i < n)
    {
        const QChar c = aFields[i];
        if (c == '"')
        {
            // Up to the closing quote (or the end), as it stands.
            const qsizetype close = aFields.indexOf(u'"', i + 1);
            // Without a closing quote the rest of the text belongs to the item. In that case i
            // becomes n + 1 below, which still ends the loop.
            const qsizetype end = close < 0 ? n : close;
            current += QStringView(aFields).mid(i + 1, end - i - 1);
            have = true;
            i = end + 1;
        }
        else if (isSeparator(c))
        {
            if (have)
                result << current;
            current.clear();
            have = false;
            ++i;
        }
        else
        {
            qsizetype j = i;
            // A quote also ends the run but does not flush current, so a quoted part that touches
            // plain text joins it in one item.
            while (j < n && aFields[j] != u'"' && !isSeparator(aFields[j]))
                ++j;
            current += QStringView(aFields).mid(i, j - i);
            have = true;
            i = j;
        }
    }
    // The last item has no separator behind it, so it must be flushed here.
    if (have)
        result << current;
    return result;
}
}   // namespace

// The transaction is bound to the module's own attachment; worker threads get theirs from
// CreateTransactionForThread instead. DeleteRecord, DeleteRecords and ExecuteScript take their
// read-write transactions from here.
std::unique_ptr<TFBTransaction> TDBAccess::CreateTransaction(bool aReadOnly)
{
    TFBTransactionOptions options;
    options.ReadOnly = aReadOnly;
    return std::make_unique<TFBTransaction>(*FConnection, options);
}

void TDBAccess::AssignTransaction(TFBStatement& aDS, TFBTransaction* aTX)
{
    // Connection and transaction are switched together because a Firebird statement can only run
    // in a transaction of the attachment it was prepared on. A transaction without a connection is
    // treated like a null one.
    if (aTX && aTX->Connection())
        aDS.SetConnection(*aTX->Connection(), aTX);
    else
        aDS.SetConnection(*FConnection, nullptr);
}

void TDBAccess::AssignTransaction(TFBDataSet& aDS, TFBTransaction* aTX)
{
    // An open cursor lives in the transaction it was opened in, so the data set is closed before
    // its statement moves to another one.
    aDS.Close();
    AssignTransaction(aDS.Statement(), aTX);
}

std::unique_ptr<TFBStatement> TDBAccess::CreateCursor(TFBTransaction* aTx, const QString& aSQL)
{
    // The statement starts out on the module's connection and is then rebound, so
    // AssignTransaction remains the one place that decides which attachment and transaction apply.
    auto st = std::make_unique<TFBStatement>(*FConnection, nullptr, aSQL);
    AssignTransaction(*st, aTx);
    return st;
}

std::unique_ptr<TFBStatement> TDBAccess::CreateDSQL(TFBTransaction* aTx, const QString& aSQL)
{
    // Same result as CreateCursor. In this file the two names mark the use: CreateCursor for
    // selects that are read row by row, CreateDSQL for statements that are executed.
    return CreateCursor(aTx, aSQL);
}

std::unique_ptr<TFBDataSet> TDBAccess::CreateDatasetSQL(TFBTransaction* aTx, const QString& aSQL)
{
    auto ds = std::make_unique<TFBDataSet>(*FConnection, nullptr, aSQL);
    AssignTransaction(*ds, aTx);
    // Preparing has to follow the binding, since the server parses the text on the attachment that
    // will run it. Both CreateDataset overloads end here and so return prepared data sets as well.
    ds->Statement().Prepare();
    return ds;
}

std::unique_ptr<TFBDataSet> TDBAccess::CreateDataset(TFBTransaction* aTx, const QString& aTablename,
                                                     const QString& aWhere)
{
    QString sql = QStringLiteral("select * from ") + CheckSQLName(aTablename);
    if (!aWhere.isEmpty())
        sql += QStringLiteral(" where ") + aWhere;
    return CreateDatasetSQL(aTx, sql);
}

std::unique_ptr<TFBDataSet> TDBAccess::CreateDataset(TFBTransaction* aTx, const QString& aTablename,
                                                     const QStringList& aFields, const QString& aWhere)
{
    // Each entry must be a plain column name; "*", "T.A" or "count(*)" are refused with
    // EInvalidSQLName. The list needs at least one name, because an empty one passes this loop and
    // leaves a select without columns.
    for (const QString& f : aFields)
        CheckSQLName(f);
    QString sql = QStringLiteral("select ") + aFields.join(',') + QStringLiteral(" from ") + CheckSQLName(aTablename);
    if (!aWhere.isEmpty())
        sql += QStringLiteral(" where ") + aWhere;
    return CreateDatasetSQL(aTx, sql);
}

namespace {
std::unique_ptr<TDBField> CreateField(TDBEditDataSet& aDS, TFieldType aFieldType, TDBFieldKind aKind,
                                      const QString& aName, const QString& aDisplayName, int aSize)
{
    // Tested before anything is built, so a duplicate name leaves the data set as it was. Both
    // callers hand the null on to their own caller.
    if (aDS.HasField(aName))
        return nullptr;
    auto field = std::make_unique<TDBField>(aDS, aName, aFieldType, aKind);
    field->SetDisplayLabel(aDisplayName);
    field->SetName(aDS.Name() + aName);
    // Only a string field of size 0 gets the default of 20; a string of size 50 keeps 50, and a
    // field of another type keeps even a size of 0.
    field->SetSize(aFieldType == ftString && aSize == 0 ? 20 : aSize);
    return field;
}
}   // namespace

TDBField* TDBAccess::CreateCalculatedField(TDBEditDataSet& aDS, TFieldType aFieldType, const QString& aName,
                                           const QString& aDisplayName, int aSize)
{
    auto field =
        CreateField(aDS, aFieldType, fkCalculated, aName, aDisplayName.isEmpty() ? aName : aDisplayName, aSize);
    // AddField takes over the field, so the pointer returned does not own it and must not be
    // deleted by the caller.
    return field ? aDS.AddField(std::move(field)) : nullptr;
}

TDBField* TDBAccess::CreateLookupField(TDBEditDataSet& aDS, TFieldType aFieldType, const QString& aName,
                                       const QString& aDisplayName, TDBEditDataSet* aLookupDataset,
                                       const QString& aKeyField, const QString& aLookupKeyField,
                                       const QString& aResultField, int aSize)
{
    auto field = CreateField(aDS, aFieldType, fkLookup, aName, aDisplayName, aSize);
    if (!field)
        return nullptr;
    // The key fields, lookup data set and result field are set before AddField, so the data set
    // receives a lookup field that is already fully described.
    field->SetKeyFields(aKeyField);
    field->SetLookupDataSet(aLookupDataset);
    field->SetLookupKeyFields(aLookupKeyField);
    field->SetLookupResultField(aResultField);
    return aDS.AddField(std::move(field));
}

namespace {
// The column lists go into the text as written: no quoted parts.
void CheckFieldList(const QString& aFields)
{
    // SplitFieldList strips quotes, so what CheckSQLName sees would differ from what BuildInsert
    // copies into the statement: "A"B would be checked as AB. Refusing quotes keeps the checked
    // names and the written names the same.
    if (aFields.contains('"'))
        throw EInvalidSQLName(QStringLiteral("Invalid database object name list: \"%1\".").arg(aFields));
}
}   // namespace

// The column list is copied as given, while the value list is rebuilt from the split names; both
// must agree in number and order. aFields therefore has to be separated by commas without empty
// entries. Table T with "ID,NAME" gives insert into T (ID,NAME) values (:ID,:NAME).
QString TDBAccess::BuildInsert(const QString& aTablename, const QString& aFields)
{
    CheckFieldList(aFields);
    QStringList params;
    for (const QString& f : SplitFieldList(aFields))
        params << QStringLiteral(":") + CheckSQLName(f);
    return QStringLiteral("insert into ") + CheckSQLName(aTablename) + QStringLiteral(" (") + aFields +
           QStringLiteral(") values (") + params.join(',') + QStringLiteral(")");
}

QString TDBAccess::BuildUpdate(const QString& aTablename, const QString& aFields, const QString& aWhere)
{
    CheckFieldList(aFields);
    QStringList sets;
    for (const QString& f : SplitFieldList(aFields))
    {
        // Here the whole set list is rebuilt from the checked names, so blanks in aFields do not
        // reach the text: "A, B" becomes A=:A,B=:B. Each parameter bears its column's name, and
        // callers fill it by that name.
        const QString name = CheckSQLName(f.trimmed());
        sets << name + QStringLiteral("=:") + name;
    }
    // The where clause is written unconditionally, so aWhere must hold a condition; an empty one
    // leaves an incomplete statement.
    return QStringLiteral("update ") + CheckSQLName(aTablename) + QStringLiteral(" set ") + sets.join(',') +
           QStringLiteral(" where ") + aWhere;
}

void TDBAccess::DeleteRecord(TFBTransaction* aTx, const QString& aTablename, const QString& aFieldname, int aValue)
{
    // Set only when the caller passes no transaction, and it later decides whether to commit. It
    // is declared before the statement so that the statement is destroyed first, while its
    // transaction still exists.
    std::unique_ptr<TFBTransaction> own;
    if (!aTx)
    {
        own = CreateTransaction(false);
        aTx = own.get();
    }
    // The parameter takes the column's name: for column ID the text ends in where ID=:ID. An
    // invalid name raises before a statement is created.
    auto st = CreateDSQL(aTx, QStringLiteral("delete from ") + CheckSQLName(aTablename) + QStringLiteral(" where ") +
                                  CheckSQLName(aFieldname) + QStringLiteral("=:") + aFieldname);
    st->ParamByName(aFieldname).SetInt(aValue);
    st->Execute();
    if (own)
        own->Commit();
}

void TDBAccess::DeleteRecords(TFBTransaction* aTx, const QString& aTablename, const QString& aFieldname,
                              const QList<int>& aValues, const std::function<void(int)>& aProc)
{
    // Checked up front because both names go unchecked into two statement texts further down.
    CheckSQLName(aTablename);
    CheckSQLName(aFieldname);
    std::unique_ptr<TFBTransaction> own;
    if (!aTx)
    {
        own = CreateTransaction(false);
        aTx = own.get();
    }
    // The rows in table order, then each matching one deleted.
    QList<int> found;
    {
        // Reads the column for the whole table and keeps the values that are asked for; the block
        // ends the cursor before the first delete. With aValues 7, 3, 9 and rows 3, 5, 7 in that
        // order, found is 3, 7: the order comes from the server, and 9 never reaches aProc. A
        // value held by two rows is found twice; its first delete removes both rows and its second
        // removes none.
        auto q = CreateCursor(aTx, QStringLiteral("select ") + aFieldname + QStringLiteral(" from ") + aTablename);
        for (q->Open(); !q->Eof(); q->Next())
        {
            const TFBField& f = q->Field(0);
            if (!f.IsNull() && aValues.contains(f.AsInteger()))
                found << f.AsInteger();
        }
    }
    // One statement serves all deletes; only its parameter changes from pass to pass.
    auto del = CreateDSQL(aTx, QStringLiteral("delete from ") + aTablename + QStringLiteral(" where ") + aFieldname +
                                   QStringLiteral("=:") + aFieldname);
    for (int value : found)
    {
        // Called while the row still exists, so the callback can read it or remove what depends on
        // it. An exception from the callback leaves the loop before the commit below.
        if (aProc)
            aProc(value);
        del->ParamByName(aFieldname).SetInt(value);
        del->Execute();
    }
    // One commit covers all deletes. With a transaction passed in, the decision to commit stays
    // with its owner.
    if (own)
        own->Commit();
}

int TDBAccess::GetRecordCount(TFBTransaction* aTx, const QString& aTablename, const QString& aWhere)
{
    QString sql = QStringLiteral("select count(*) from ") + CheckSQLName(aTablename);
    if (!aWhere.isEmpty())
        sql += QStringLiteral(" where ") + aWhere;
    auto q = CreateCursor(aTx, sql);
    q->Open();
    // count(*) returns one row even for an empty table; the 0 for Eof is just a fallback.
    return q->Eof() ? 0 : q->Field(0).AsInteger();
}

int TDBAccess::GeneratorValue(const QString& aName, int aInc)
{
    const QString name = Upper(aName);
    // rdb$database holds exactly one row, so GEN_ID is evaluated once per call. Generators stand
    // outside transaction control: a step taken here is not undone by a rollback.
    auto q = CreateCursor(nullptr, QStringLiteral("select GEN_ID(") + CheckSQLName(name) + QStringLiteral(", ") +
                                       QString::number(aInc) + QStringLiteral(") from rdb$database"));
    q->Open();
    // GEN_ID yields a 64-bit number that is narrowed here, so the generator's values have to stay
    // within the range of int.
    return q->Eof() ? 0 : static_cast<int>(q->Field(0).AsInt64());
}

TDateTime TDBAccess::GetMaxDateTime(const QString& aTable, const QString& aField)
{
    // Invalid names give -1.0 here instead of raising, unlike the other builders. FieldExists runs
    // last, after both names have passed, and spares the query below an unknown column.
    if (!IsValidSQLName(aTable) || !IsValidSQLName(aField) || !FieldExists(aTable, aField))
        return -1.0;
    auto q = CreateCursor(nullptr, QStringLiteral("select max(") + aField + QStringLiteral(") from ") + aTable);
    q->Open();
    // max over an empty table, or over nulls only, still returns one row holding null, so the null
    // test is the one that catches these cases.
    if (q->Eof() || q->Field(0).IsNull())
        return -1.0;
    return q->Field(0).AsDateTime();
}

void TDBAccess::ExecuteSQL(const QString& aSQL, bool aAutoCommit)
{
    // Sent before the test for blank text, so ignored calls show up in the trace too.
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("ExecSQL"), aSQL);
    // Returns before the commit as well: blank text with aAutoCommit set leaves the default
    // transaction as it is.
    if (aSQL.trimmed().isEmpty())
        return;
    TFBStatement st(*FConnection, nullptr, aSQL);
    st.Execute();
    // Commits the whole default transaction, including pending work of other statements that were
    // bound to it by a null aTx.
    if (aAutoCommit)
        FConnection->DefaultTransaction().Commit();
}

void TDBAccess::ExecuteScript(const QString& aScript)
{
    // A transaction of its own keeps the script apart from work pending in the default
    // transaction, which neither the commit nor the rollback here touches.
    auto tx = CreateTransaction(false);
    TFBScript script(*FConnection);
    try
    {
        // The commit is inside the try block too, so a Firebird error raised only at commit time
        // is rolled back and reported like a failing statement.
        script.Execute(aScript, *tx);
        tx->Commit();
    }
    catch (const EFBError& e)
    {
        tx->Rollback();
        throw EPELXException(QStringLiteral("Script Error:") + e.Message());
    }
}

void TDBAccess::SetFieldFromStream(const QString& aTableName, const QString& aKeyFieldName,
                                   const QVariant& aKeyFieldValue, const QString& aBlobFieldName, QIODevice* aStream,
                                   bool aAutoCommit)
{
    // A null stream means "leave the field alone", not "clear it"; nothing is committed either.
    if (!aStream)
        return;
    // A seekable stream is read from its start, wherever the caller left its position. A
    // sequential device cannot go back, so it is read from where it stands.
    if (!aStream->isSequential())
        aStream->seek(0);
    const QByteArray data = aStream->readAll();
    // The parameters have fixed names, Blob and Key, whatever the columns are called. All three
    // object names are checked while the text is put together.
    TFBStatement st(*FConnection, nullptr,
                    QStringLiteral("update ") + CheckSQLName(aTableName) + QStringLiteral(" set ") +
                        CheckSQLName(aBlobFieldName) + QStringLiteral(" = :Blob where ") + CheckSQLName(aKeyFieldName) +
                        QStringLiteral(" = :Key"));
    st.ParamByName(QStringLiteral("Blob")).SetBlob(data);
    st.ParamByName(QStringLiteral("Key")).SetValue(aKeyFieldValue);
    st.Execute();
    // As in ExecuteSQL, this commits everything pending in the default transaction, not just this
    // update.
    if (aAutoCommit)
        FConnection->DefaultTransaction().Commit();
}

// ---------------------------------------------------------------------------
// catalogue

bool TDBAccess::QueryHasRow(const QString& aSQL, const QList<QPair<QString, QString>>& aParams, QStringList* aValues)
{
    // Common path of the catalogue tests: it runs in the default transaction, binds each parameter
    // as a string and looks at the first row only. When there is no row, aValues is left
    // untouched, which is why callers clear their own results first.
    TFBStatement q(*FConnection, nullptr, aSQL);
    for (const auto& p : aParams)
        q.ParamByName(p.first).SetString(p.second);
    q.Open();
    if (q.Eof())
        return false;
    if (aValues)
    {
        aValues->clear();
        for (int i = 0; i < q.FieldCount(); ++i)
        {
            // Source texts in the catalogue, such as RDB$TRIGGER_SOURCE, are blobs and are read as
            // text; other columns come as strings. The values follow the order of the select list,
            // and callers pick them by index.
            const TFBField& f = q.Field(i);
            *aValues << (f.DataType() == TFBFieldType::Blob ? f.AsText() : f.AsString());
        }
    }
    return true;
}

bool TDBAccess::TableExists(const QString& aTableName)
{
    // RDB$RELATIONS lists views and system tables next to user tables, so their names count as
    // existing too.
    return QueryHasRow(QStringLiteral("select RDB$Relation_name from RDB$relations where "
                                      "Upper(rdb$Relation_Name)=:name"),
                       {{QStringLiteral("name"), Upper(aTableName)}});
}

bool TDBAccess::FieldExists(const QString& aTableName, const QString& aFieldName)
{
    // The conditions on RDB$Base_Field and RDB$System_Flag leave out view columns taken from a
    // base table and the columns of system tables. A view can thus pass TableExists while its
    // columns fail here.
    const QString sql = QStringLiteral("select first 1 Rl.RDB$FIELD_NAME") + StatementCR +
                        QStringLiteral("from RDB$relation_fields Rl") + StatementCR +
                        QStringLiteral("join RDB$Fields Fl on Rl.RDB$Field_Source = Fl.RDB$Field_Name") + StatementCR +
                        QStringLiteral("where (Rl.RDB$Base_Field is null) and (Rl.RDB$System_Flag = 0)") + StatementCR +
                        QStringLiteral("and Upper(Rl.RDB$Relation_Name) = :Relation_Name") + StatementCR +
                        QStringLiteral("and Upper(Rl.RDB$Field_Name) = :Field_Name");
    return QueryHasRow(
        sql, {{QStringLiteral("Relation_Name"), Upper(aTableName)}, {QStringLiteral("Field_Name"), Upper(aFieldName)}});
}

bool TDBAccess::FieldDomain(const QString& aTableName, const QString& aFieldName, QString& aDomain)
{
    aDomain.clear();
    // The column side is compared as stored, without Upper, so a name created in quotes with
    // lower-case letters is not found. A column declared with a plain type reports the domain the
    // server made for it, such as RDB$12.
    const QString sql = QStringLiteral("select RDB$FIELD_SOURCE") + StatementCR +
                        QStringLiteral("from RDB$RELATION_FIELDS") + StatementCR +
                        QStringLiteral("where (RDB$RELATION_NAME = :Relation_Name) and") + StatementCR +
                        QStringLiteral("(RDB$FIELD_NAME = :Field_Name)");
    QStringList values;
    if (!QueryHasRow(
            sql,
            {{QStringLiteral("Relation_Name"), Upper(aTableName)}, {QStringLiteral("Field_Name"), Upper(aFieldName)}},
            &values))
        return false;
    aDomain = values.value(0);
    return true;
}

bool TDBAccess::GetFieldSource(const QString& aTablename, const QString& aField, QString& aSource)
{
    aSource.clear();
    QStringList values;
    // The source returned is the name of the column's domain, not an expression or a default. The
    // filters are those of FieldExists, so both agree on whether a column exists.
    const bool found = QueryHasRow(
        QStringLiteral("select first 1 RDB$FIELD_SOURCE from RDB$relation_fields Rl join RDB$Fields Fl on "
                       "Rl.RDB$Field_Source=Fl.RDB$Field_Name where (Rl.RDB$Base_Field is null) and "
                       "(Rl.RDB$System_Flag = 0) and Upper(Rl.RDB$Relation_Name)=:Relation_Name and "
                       "Upper(Rl.RDB$Field_Name)=:Field_Name"),
        {{QStringLiteral("Relation_Name"), Upper(aTablename)}, {QStringLiteral("Field_Name"), Upper(aField)}}, &values);
    if (found)
        aSource = values.value(0).trimmed();
    return found;
}

bool TDBAccess::DomainExists(const QString& aName, QString& aSource)
{
    aSource.clear();
    QStringList values;
    // aSource receives the domain's CHECK text. A domain without a check is still found, so
    // callers should test the return value and not whether aSource is empty.
    const bool found =
        QueryHasRow(QStringLiteral("select First 1 RDB$VALIDATION_SOURCE FROM RDB$FIELDS WHERE RDB$FIELD_NAME=:Name"),
                    {{QStringLiteral("Name"), Upper(aName)}}, &values);
    if (found)
        aSource = values.value(0);
    return found;
}

bool TDBAccess::GetConstraintExists(const QString& aTableName, const QString& aConstraint, QString& aConstraintType)
{
    aConstraintType.clear();
    QStringList values;
    const bool found = QueryHasRow(
        QStringLiteral("select RDB$CONSTRAINT_TYPE from RDB$RELATION_CONSTRAINTS where "
                       "RDB$RELATION_NAME=:Relation_Name and RDB$CONSTRAINT_NAME=:Constraint_Name"),
        {{QStringLiteral("Relation_Name"), Upper(aTableName)}, {QStringLiteral("Constraint_Name"), Upper(aConstraint)}},
        &values);
    // The catalogue pads the type with blanks; trimming lets callers compare it directly with
    // texts such as "UNIQUE" or "PRIMARY KEY".
    if (found)
        aConstraintType = values.value(0).trimmed();
    return found;
}

bool TDBAccess::FKExists(const QString& aTablename, const QString& aForeignKey)
{
    // aForeignKey is the name of the constraint, not of a column. The join yields a row per key
    // column, and the first is enough to prove that the key exists.
    return QueryHasRow(
        QStringLiteral("select first 1 rdb$constraint_name from rdb$relation_constraints rc join rdb$indices i on "
                       "i.rdb$index_name=rc.rdb$index_name join rdb$index_segments i_s on "
                       "i_s.rdb$index_name=i.rdb$index_name where rdb$relation_name=:Relation_Name and "
                       "rdb$constraint_name=:Constraint_Name and rdb$constraint_type='FOREIGN KEY'"),
        {{QStringLiteral("Relation_Name"), Upper(aTablename)},
         {QStringLiteral("Constraint_Name"), Upper(aForeignKey)}});
}

bool TDBAccess::GeneratorExists(const QString& aName)
{
    return QueryHasRow(QStringLiteral("select RDB$Generator_Name from RDB$Generators where "
                                      "Upper(RDB$Generator_Name) = :name"),
                       {{QStringLiteral("name"), Upper(aName)}});
}

bool TDBAccess::TriggerExists(const QString& aTriggerName)
{
    QString table, source;
    return TriggerExists(aTriggerName, table, source);
}

bool TDBAccess::TriggerExists(const QString& aTriggerName, QString& aTableName, QString& aSource)
{
    aTableName.clear();
    aSource.clear();
    QStringList values;
    // The select order fixes the indexes used below: 1 is the table and 2 the source. The table
    // name is trimmed, while the source is handed over as read.
    const bool found = QueryHasRow(QStringLiteral("select RDB$TRIGGER_NAME,RDB$RELATION_NAME,RDB$TRIGGER_SOURCE "
                                                  "from RDB$TRIGGERS where Upper(RDB$TRIGGER_NAME)=:Trigger_Name"),
                                   {{QStringLiteral("Trigger_Name"), Upper(aTriggerName)}}, &values);
    if (found)
    {
        aTableName = values.value(1).trimmed();
        aSource = values.value(2);
    }
    return found;
}

void TDBAccess::TableFields(const QString& aTablename, QStringList& aFields)
{
    aFields.clear();
    // Ordering by field position gives the columns in table order, which GetTableFields keeps. An
    // unknown table gives an empty list, not an error.
    TFBStatement q(*FConnection, nullptr,
                   QStringLiteral("select rdb$Field_Name from rdb$relation_Fields where rdb$Relation_Name=:TableName "
                                  "order by rdb$Field_Position"));
    q.ParamByName(QStringLiteral("TableName")).SetString(Upper(aTablename));
    for (q.Open(); !q.Eof(); q.Next())
        aFields << q.Field(0).AsTrimmedString();
}

void TDBAccess::GetPrimaryKeys(const QString& aTableName, bool aOnlyUnique, QStringList& aNames)
{
    Q_UNUSED(aOnlyUnique);
    aNames.clear();
    // Collects names of constraints, not of columns; the key column comes from TablePK. As a table
    // has at most one primary key, the list ends up with one entry or none.
    TFBStatement q(*FConnection, nullptr,
                   QStringLiteral("select RDB$CONSTRAINT_NAME from rdb$relation_constraints where "
                                  "rdb$constraint_type='PRIMARY KEY' and rdb$relation_name=:Relation_Name"));
    q.ParamByName(QStringLiteral("Relation_Name")).SetString(Upper(aTableName));
    for (q.Open(); !q.Eof(); q.Next())
        aNames << q.Field(0).AsString().trimmed();
}

QString TDBAccess::TablePK(const QString& aTablename)
{
    QStringList values;
    // Finds the key column through the index behind the primary key constraint. Index segments
    // hold a row per key column and only the first row is used, so the result identifies a row
    // only where the key has a single column. A table without a primary key gives an empty string.
    if (!QueryHasRow(QStringLiteral("select r2.rdb$Field_Name from rdb$Relation_Constraints r1 join "
                                    "rdb$index_segments r2 on r2.rdb$index_name=r1.rdb$index_name where "
                                    "r1.rdb$relation_name=:TableName and rdb$constraint_type='PRIMARY KEY'"),
                     {{QStringLiteral("TableName"), Upper(aTablename)}}, &values))
        return QString();
    return values.value(0).trimmed();
}

QString TDBAccess::GetTableFields(const QString& aTablename, const QString& aExclude)
{
    QStringList fields;
    TableFields(aTablename, fields);
    for (const QString& ex : aExclude.split(',', Qt::SkipEmptyParts))
    {
        const QString name = ex.trimmed();
        // Runs backwards because removeAt shifts the entries behind the removed one. Columns ID,
        // NAME, NOTE with aExclude "id, note" leave "NAME"; excluded names that the table lacks
        // have no effect.
        for (int i = fields.size() - 1; i >= 0; --i)
            if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
                fields.removeAt(i);
    }
    // The result is a plain comma list, the form BuildInsert and BuildUpdate take for their
    // fields.
    return fields.join(',');
}
