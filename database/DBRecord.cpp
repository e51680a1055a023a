// Rows into objects and back through field tables.
#include "database/DBRecord.h"

#include "database/DBAccess.h"
#include "database/DBEditDataSet.h"
#include "database/DBInit.h"
#include "platform/fb/FBField.h"
#include "platform/trace/Trace.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

// Moves values between database rows and plain objects by walking a field table, so that SQL text,
// parameters and setters all come from one list. Rows of a query are matched to fields by column
// name and converted to the field's kind; inserts and updates turn the object into a parameter
// list first and derive the column list from it. Edit data sets take a second path that compares
// before it writes. Record maps wrap the fields of held objects into new field definitions, which
// both paths accept like others. A process-wide list of registered tables serves a check of their
// columns against the database.
void SetFieldParam(IParamSet& aSet, const QString& aColumn, const TFieldValue& aValue)
{
    if (aValue.IsNull())
        return;
    switch (aValue.Kind())
    {
    case TFieldKind::Money: aSet.SetParamMoney(aColumn, aValue.ToMoney()); break;
    case TFieldKind::Date: aSet.SetParamDateTime(aColumn, aValue.ToDate()); break;
    case TFieldKind::Bool: aSet.SetParamBool(aColumn, aValue.ToBool()); break;
    case TFieldKind::Int:
    case TFieldKind::Enum: aSet.SetParam(aColumn, aValue.ToInt()); break;
    case TFieldKind::Double: aSet.SetParam(aColumn, aValue.ToDouble()); break;
    case TFieldKind::String: aSet.SetParam(aColumn, aValue.ToString()); break;
    }
}

namespace {

// The parameters of a query helper as a target of SetFieldParam.
class TDBParamsSet : public IParamSet
{
public:
    // Keeps a reference to the caller's list and appends to it, so the list must outlive this
    // object. Setting one name twice gives two entries, not a replacement.
    explicit TDBParamsSet(TDBParams& aParams) : FParams(aParams) {}
    void Prepare() override {}
    void SetParam(const QString& aName, const QString& aValue) override { FParams.emplace_back(aName, aValue); }
    void SetParam(const QString& aName, int aValue) override { FParams.emplace_back(aName, aValue); }
    void SetParam(const QString& aName, double aValue) override { FParams.emplace_back(aName, aValue); }
    void SetParamBool(const QString& aName, bool aValue) override { FParams.emplace_back(aName, aValue); }
    void SetParamMoney(const QString& aName, Currency aValue) override
    {
        FParams.push_back(TDBParam::Money(aName, aValue));
    }
    // Cuts the time of day, unlike SetParamDateTime. SetFieldParam sends its dates through the
    // other one, so a field's time survives.
    void SetParamDate(const QString& aName, TDateTime aValue) override
    {
        FParams.push_back(TDBParam::Date(aName, DateOf(aValue)));
    }
    void SetParamDateTime(const QString& aName, TDateTime aValue) override
    {
        FParams.push_back(TDBParam::Date(aName, aValue));
    }

private:
    TDBParams& FParams;
};

// A field's value as a parameter of its own kind; NULL for a null value.
void AddParam(TDBParams& aParams, const QString& aColumn, const TFieldValue& aValue)
{
    // SetFieldParam writes nothing for a null, and the callers build their column lists from these
    // parameters. Without an explicit NULL here the column would drop out of the statement: an
    // update would leave the old value standing.
    if (aValue.IsNull())
    {
        aParams.emplace_back(aColumn, QVariant());
        return;
    }
    TDBParamsSet set(aParams);
    SetFieldParam(set, aColumn, aValue);
}

// A column's value as the kind of its field. Text is trimmed (CHAR columns
// come padded); a flag column reads "T" as true.
TFieldValue ValueOf(const TFBField& aField, TFieldKind aKind)
{
    // Also runs for NULL columns when the reader was asked for AsZero; what a NULL becomes then
    // rests on the accessor chosen here.
    switch (aKind)
    {
    case TFieldKind::Int: return TFieldValue::Int(aField.AsInteger());
    case TFieldKind::Enum: return TFieldValue::Enum(aField.AsInteger());
    case TFieldKind::Double: return TFieldValue::Double(aField.AsDouble());
    case TFieldKind::Money: return TFieldValue::Money(aField.AsCurrency());
    case TFieldKind::Date: return TFieldValue::Date(aField.AsDateTime());
    case TFieldKind::Bool: return TFieldValue::Bool(aField.AsBoolean());
    case TFieldKind::String: return TFieldValue::String(aField.AsTrimmedString());
    }
    return {};
}

// The columns and values a write sets: every stored field from the object,
// then every default whose column neither a field nor a key covers.
TDBParams RecordParams(const void* aObject, const TFieldList& aFields, const TDBDefaults& aDefaults,
                       const TDBParams& aKeys)
{
    TDBParams params;
    // Room for the fields and defaults at most; unstored fields and covered defaults make the list
    // shorter, and the keys are appended later by the callers.
    params.reserve(static_cast<std::size_t>(aFields.Count()) + aDefaults.size());
    for (const TFieldDef& field : aFields)
        if (field.Stored())
            AddParam(params, CheckSQLName(field.Column()), field.Get(aObject));
    if (aDefaults.empty())
        return params;
    // The columns already written, for the defaults to skip (an update
    // without defaults, the common write, needs no such set).
    QSet<QString> written;
    // Names are compared in upper case, so a default "client_id" is skipped when a key is spelled
    // "Client_Id". The keys count as covered although they are not in the result: the caller adds
    // them itself.
    for (const TDBParam& key : aKeys)
        written.insert(key.Name().toUpper());
    for (const TFieldDef& field : aFields)
        if (field.Stored())
            written.insert(field.Column().toUpper());
    for (const TDBDefault& column : aDefaults)
        if (!written.contains(column.Column.toUpper()))
        {
            AddParam(params, CheckSQLName(column.Column), column.Value);
            // A column listed twice among the defaults is written once, with its first value.
            written.insert(column.Column.toUpper());
        }
    return params;
}

}   // namespace

// Keeps the table's order, which MapColumns relies on for its quick match. A table without stored
// fields gives an empty text, which is no valid select list.
QString RecordColumns(const TFieldList& aFields)
{
    QStringList columns;
    for (const TFieldDef& field : aFields)
        if (field.Stored())
            columns << CheckSQLName(field.Column());
    return columns.join(u',');
}

TDBRecordReader::TDBRecordReader(const TFieldList& aFields, TNullValues aNulls, QString aRowName)
    : FFields(aFields), FNulls(aNulls), FRowName(std::move(aRowName))
{}

// Fills FColumnFields with one entry per column of the row. For stored fields A, B, C and a row A,
// X, C: A matches at once and next becomes 1; X is neither B nor found by the search, so its entry
// stays null and next stays 1; C is not B, the search finds it, and next becomes 3.
void TDBRecordReader::MapColumns(const TDBRow& aRow)
{
    // A select built from RecordColumns lists the stored fields in the
    // table's order: the field after the last one found is tried before a
    // search, which would compare every column with every field.
    FColumnFields.assign(static_cast<std::size_t>(aRow.Count()), nullptr);
    int next = 0;
    for (int i = 0; i < aRow.Count(); ++i)
    {
        const TFBField& column = aRow.Field(i);
        // Unstored fields are not in a list made by RecordColumns, so they are stepped over;
        // otherwise the guess would miss after each of them.
        while (next < FFields.Count() && !FFields[next].Stored())
            ++next;
        const TFieldDef* field = nullptr;
        if (next < FFields.Count() && FFields[next].Column().compare(column.Name(), Qt::CaseInsensitive) == 0)
            field = &FFields[next];
        else
            field = FFields.FindColumn(column.Name());
        // The index comes from the distance to the first field, which needs the fields to lie in
        // one contiguous array and FindColumn to point into it. An unknown column leaves the guess
        // where it was.
        if (field)
            next = static_cast<int>(field - &FFields[0]) + 1;
        FColumnFields[static_cast<std::size_t>(i)] = field;
    }
    FMapped = true;
}

void TDBRecordReader::Read(const TDBRow& aRow, void* aObject)
{
    // Only the number of columns is checked, not their names. A reader used for a second statement
    // with the same number of columns would go on with the first one's mapping, so each statement
    // needs its own reader.
    if (!FMapped || static_cast<int>(FColumnFields.size()) != aRow.Count())
        MapColumns(aRow);
    // The setters run in the order of the row's columns, not of the field table. Where one setter
    // depends on another, the select list decides which runs first.
    for (int i = 0; i < aRow.Count(); ++i)
    {
        const TFieldDef* field = FColumnFields[static_cast<std::size_t>(i)];
        const TFBField& column = aRow.Field(i);
        if (!field || (column.IsNull() && FNulls == TNullValues::KeepDefault))
            continue;
        // A NULL column reads as zero through the field's own conversion.
        const TFieldValue value = ValueOf(column, field->Kind());
        // Set comes first in the condition because it does the assignment; the later tests only
        // decide whether a refusal is traced. A read-only field is passed over without a message.
        if (!field->Set(aObject, value) && !field->ReadOnly() && TracingOn)
        {
            // Built only after a refusal, so good rows do not pay for it. The first column stands
            // in as the row's identification, which helps most when the select starts with the
            // key.
            const QString row =
                !FRowName.isEmpty() ? FRowName : column.RelationName() + u' ' + aRow.Field(0).AsTrimmedString();
            TTrace::Instance().Send(QStringLiteral("%1: %2 %3 is out of range; the default is kept")
                                        .arg(row, field->Column(), value.ToString()));
        }
    }
}

// Makes a reader for this one row, so the columns are mapped anew on each call.
void ReadRecord(const TDBRow& aRow, void* aObject, const TFieldList& aFields, TNullValues aNulls,
                const QString& aRowName)
{
    TDBRecordReader(aFields, aNulls, aRowName).Read(aRow, aObject);
}

// The parameters are put in the order fields, defaults, keys, and the column list is taken from
// that finished list, so the two cannot drift apart.
qint64 InsertRecord(TFBConnection& aConnection, const QString& aTable, const void* aObject, const TFieldList& aFields,
                    const TDBDefaults& aDefaults, const TDBParams& aKeys, TFBTransaction* aTx)
{
    TDBParams params = RecordParams(aObject, aFields, aDefaults, aKeys);
    QStringList columns;
    for (const TDBParam& key : aKeys)
        params.push_back(key);
    // Here the key names get their check; those of the fields and defaults have already passed it
    // in RecordParams.
    for (const TDBParam& param : params)
        columns << CheckSQLName(param.Name());
    return Exec(aConnection, TDBAccess::BuildInsert(CheckSQLName(aTable), columns.join(u',')), params, aTx);
}

qint64 UpdateRecord(TFBConnection& aConnection, const QString& aTable, const void* aObject, const TFieldList& aFields,
                    const TDBDefaults& aDefaults, const TDBParams& aKeys, TFBTransaction* aTx)
{
    TDBParams params = RecordParams(aObject, aFields, aDefaults, aKeys);
    QStringList columns;
    // Must run before the keys are appended below: the columns collected here are the ones set,
    // and the keys belong in the condition alone.
    for (const TDBParam& param : params)
        columns << param.Name();
    QStringList where;
    // Keys A and B give "A=:A and B=:B". A key whose value is NULL matches no row, as "=" with
    // NULL is not true in SQL.
    for (const TDBParam& key : aKeys)
    {
        where << CheckSQLName(key.Name()) + QStringLiteral("=:") + key.Name();
        params.push_back(key);
    }
    // Without a condition the statement would change every row of the table, so an empty key list
    // is refused before anything is executed.
    if (where.isEmpty())
        throw EPELXException(QStringLiteral("An update of %1 needs the row's key.").arg(aTable));
    return Exec(aConnection,
                TDBAccess::BuildUpdate(CheckSQLName(aTable), columns.join(u','), where.join(QStringLiteral(" and "))),
                params, aTx);
}

// --- record maps ------------------------------------------------------------------

namespace {

// A field of a part under the column the map gives it.
class TMappedField : public TFieldDef
{
public:
    // Takes name, caption and format from the part's field, but kind, accessors and column from
    // the map. The enum names are passed on only when the mapped kind is still Enum, so an Ordinal
    // column, mapped as Int, carries none. The pointer has no owner and deletes nothing.
    TMappedField(const TFieldDef& aField, TFieldKind aKind, TGet aGet, TSet aSet, const QString& aColumn)
        : TFieldDef(aField.Name(), aKind, std::move(aGet), std::move(aSet), aField.Caption(), aField.Format(),
                    // The names of a field table live as long as the table
                    // (a function-local static): shared without owning.
                    aKind == TFieldKind::Enum && aField.EnumNames()
                        ? std::shared_ptr<const TEnumNameList>(std::shared_ptr<void>(), aField.EnumNames())
                        : nullptr)
    {
        FColumn = aColumn;
    }
};

}   // namespace

// Builds for each map entry a new field whose accessors first go from the row's object to the part
// through aPart and then use the part's own field. The accessors hold copies of the field and of
// aPart, so neither argument needs to outlive the call; the enum names, however, stay shared with
// the original table.
std::vector<TFieldDef> RecordPartFields(const TFieldList& aFields, const std::function<void*(void*)>& aPart,
                                        const QString& aPrefix, const std::vector<TRecordColumn>& aColumns)
{
    std::vector<TFieldDef> result;
    result.reserve(aColumns.size());
    for (const TRecordColumn& column : aColumns)
    {
        const TFieldDef& field = aFields.Field(column.Field);
        // A column given in the map is used as it stands, without the prefix. The prefix applies
        // only to the derived names.
        const QString name = !column.Column.isEmpty() ? column.Column
                             : aPrefix + (field.Stored() ? field.Column() : field.Name());
        auto get = [field, aPart](const void* aObject) {
            // Reading does not change the part; the accessor takes the
            // object as the setters need it.
            return field.Get(aPart(const_cast<void*>(aObject)));
        };
        // Stays empty for a read-only field, and the Flag and Ordinal cases below then leave their
        // own setters empty too.
        TFieldDef::TSet set;
        if (!field.ReadOnly())
            set = [field, aPart](void* aObject, const TFieldValue& aValue) { field.Set(aPart(aObject), aValue); };
        switch (column.Kind)
        {
        case TColumnKind::Value:
            // The vector holds TFieldDef, so the TMappedField is cut down to its base on the way
            // in. That loses nothing as long as the class adds no data or overrides of its own.
            result.push_back(TMappedField(field, field.Kind(), get, set, name));
            break;
        case TColumnKind::Flag: {
            if (field.Kind() != TFieldKind::Bool)
                throw std::invalid_argument((name + u": a flag column needs a Bool field"_s).toStdString());
            // The mapped field is a String, so both paths treat the column as text; the change to
            // and from Bool happens in these two wrappers. "T " reads as true, "t" and "Y" as
            // false.
            auto flagGet = [get](const void* aObject) {
                return TFieldValue::String(get(aObject).ToBool() ? u"T"_s : u"F"_s);
            };
            TFieldDef::TSet flagSet;
            if (set)
                flagSet = [set](void* aObject, const TFieldValue& aValue) {
                    set(aObject, TFieldValue::Bool(aValue.ToString().trimmed() == u"T"_s));
                };
            result.push_back(TMappedField(field, TFieldKind::String, flagGet, flagSet, name));
            break;
        }
        case TColumnKind::Ordinal: {
            const TEnumNameList* names = field.EnumNames();
            if (field.Kind() != TFieldKind::Enum || !names || names->Count() == 0)
                throw std::invalid_argument((name + u": an ordinal column needs an Enum field"_s).toStdString());
            // The fallback for ordinals the names do not list: with names for 1, 2 and 3, a stored
            // 7 is set as 1. The names must not be empty, which the test above makes sure of.
            const int first = (*names)[0].Ordinal;
            TFieldDef::TSet ordinalSet;
            if (set)
                ordinalSet = [set, field, first](void* aObject, const TFieldValue& aValue) {
                    const int ordinal = aValue.ToInt();
                    set(aObject, TFieldValue::Enum(field.EnumNames()->Contains(ordinal) ? ordinal : first));
                };
            result.push_back(TMappedField(field, TFieldKind::Int, get, ordinalSet, name));
            break;
        }
        }
    }
    return result;
}

// --- registered tables ------------------------------------------------------------

namespace {
// A function-local static is created on the first call, so tables can be registered even while
// other static objects are still being initialized.
std::vector<TStoredTable>& Registered()
{
    static std::vector<TStoredTable> tables;
    return tables;
}
}   // namespace

namespace {

// A data set column's value as a field of aKind reads it; null for NULL.
TFieldValue ColumnValue(const TDBField& aColumn, TFieldKind aKind)
{
    if (aColumn.IsNull())
        return {};
    switch (aKind)
    {
    case TFieldKind::Int:
    // Read as an integer and then converted, so that the result has the field's own kind when
    // WriteRecord compares it with the object's value.
    case TFieldKind::Enum: return TFieldValue::Int(aColumn.AsInteger()).As(aKind);
    case TFieldKind::Double: return TFieldValue::Double(aColumn.AsFloat());
    case TFieldKind::Money: return TFieldValue::Money(Currency(aColumn.AsFloat()));
    case TFieldKind::Date: return TFieldValue::Date(aColumn.AsDateTime());
    case TFieldKind::Bool: return TFieldValue::Bool(aColumn.AsBoolean());
    // The text is not trimmed here, while ValueOf asks for trimmed text.
    case TFieldKind::String: return TFieldValue::String(aColumn.AsString());
    }
    return {};
}

// The kind's zero: 0, false or an empty text.
TFieldValue ZeroOf(TFieldKind aKind)
{
    switch (aKind)
    {
    case TFieldKind::String: return TFieldValue::String(QString());
    case TFieldKind::Bool: return TFieldValue::Bool(false);
    default: return TFieldValue::Int(0).As(aKind);
    }
}

// The test that matches ZeroOf: a value that ReadRecord put in for a NULL is recognized here when
// the object is written back.
bool IsZero(const TFieldValue& aValue)
{
    switch (aValue.Kind())
    {
    case TFieldKind::String: return aValue.ToString().isEmpty();
    case TFieldKind::Bool: return !aValue.ToBool();
    case TFieldKind::Money: return aValue.ToMoney() == Currency();
    case TFieldKind::Int:
    case TFieldKind::Enum: return aValue.ToInt() == 0;
    case TFieldKind::Double:
    case TFieldKind::Date: return aValue.ToDouble() == 0;
    }
    return false;
}

}   // namespace

// Goes through the fields and looks each column up by name, so the setters run in the field
// table's order, whatever the order of the data set's columns.
void ReadRecord(TDBEditDataSet& aDataSet, void* aObject, const TFieldList& aFields, TNullValues aNulls)
{
    for (const TFieldDef& field : aFields)
    {
        const TDBField* column = field.Stored() ? aDataSet.FindField(field.Column()) : nullptr;
        if (!column || (column->IsNull() && aNulls == TNullValues::KeepDefault))
            continue;
        // A NULL that gets this far is one to be read as zero, since KeepDefault has been skipped
        // above.
        const TFieldValue value = column->IsNull() ? ZeroOf(field.Kind()) : ColumnValue(*column, field.Kind());
        if (!field.Set(aObject, value) && !field.ReadOnly() && TracingOn)
            TTrace::Instance().Send(QStringLiteral("%1: %2 %3 is out of range; the default is kept")
                                        .arg(aDataSet.Name(), field.Column(), value.ToString()));
    }
}

void WriteRecord(TDBEditDataSet& aDataSet, const void* aObject, const TFieldList& aFields, TNullColumns aNulls,
                 TZeroDates aZeroDates)
{
    TDataSetParamSet target(aDataSet);
    // A new row takes every value of the object.
    const bool inserting = aDataSet.State() == dsInsert;
    for (const TFieldDef& field : aFields)
    {
        TDBField* column = field.Stored() ? aDataSet.FindField(field.Column()) : nullptr;
        if (!column)
            continue;
        const TFieldValue value = field.Get(aObject);
        // Only a Date field can clear its column. With AsDate a zero date is handled like any
        // other value.
        const bool clear = field.Kind() == TFieldKind::Date && aZeroDates == TZeroDates::AsNull && value.ToDate() == 0;
        const TFieldValue stored = ColumnValue(*column, field.Kind());
        // Decides whether the column can stay as it is. A date to be cleared is done when the
        // column is already NULL. A NULL column is left only outside insert state, with ZeroIsNull
        // and a zero in the object: 0 over NULL is skipped, 5 over NULL is written, and in a new
        // row the 0 is written as well. A column with a value is left when it equals the object's.
        if (clear             ? stored.IsNull()
            : stored.IsNull() ? !inserting && aNulls == TNullColumns::ZeroIsNull && IsZero(value)
                              : stored == value)
            continue;
        // Read again for each field, so that Edit() comes with the first difference and is not
        // repeated once the data set is in edit state. An unchanged object leaves the state alone.
        const TDataSetState state = aDataSet.State();
        if (state != dsEdit && state != dsInsert && state != dsSetKey)
            aDataSet.Edit();
        // SetFieldParam would store the 0 as a date, so the NULL has to be set directly.
        if (clear)
            column->Clear();
        else
            SetFieldParam(target, field.Column(), value);
    }
}

// A repeat with the same table name, in any case, and the same Fields function is ignored and the
// first entry kept; Defaults is not compared. One table may appear several times with different
// field tables.
void RegisterStoredTable(const TStoredTable& aTable)
{
    for (const TStoredTable& table : Registered())
        if (table.Table.compare(aTable.Table, Qt::CaseInsensitive) == 0 && table.Fields == aTable.Fields)
            return;
    Registered().push_back(aTable);
}

// Refers to the live list: a later registration can move its elements, so iterators and element
// references should not be kept across one.
const std::vector<TStoredTable>& StoredTables()
{
    return Registered();
}

// Reads the table's column names from Firebird's system table and compares in upper case, as
// unquoted names are stored that way. A table the database does not have yields no rows, so all
// its columns are reported as missing.
QStringList MissingStoredColumns(TFBConnection& aConnection, const TStoredTable& aTable)
{
    QSet<QString> present;
    ForEachRow(aConnection,
               QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :Table"),
               {{QStringLiteral("Table"), aTable.Table.toUpper()}},
               [&present](const TDBRow& aRow) { present.insert(aRow.Trimmed(0).toUpper()); });
    QStringList missing;
    // A column named in both the field table and the defaults is reported once if both spell it
    // alike.
    auto check = [&](const QString& aColumn) {
        if (!present.contains(aColumn.toUpper()) && !missing.contains(aColumn))
            missing << aColumn;
    };
    for (const TFieldDef& field : aTable.Fields())
        if (field.Stored())
            check(field.Column());
    for (const TDBDefault& column : aTable.Defaults())
        check(column.Column);
    return missing;
}
