#pragma once
// Rows read into objects and written from them through the object's field
// table (core/types/Fields.h): a column is named once, in the table, and
// not again in a column list, a read by position and a write.
//
//   const TFields<TKnownIncomeAct>& fields = TKnownIncomeAct::Fields();
//   ForEachRow(conn, u"select "_s + RecordColumns(fields) + u" from KnownIncomeInfo where Client_Id = :Client"_s,
//              {{u"Client"_s, clientID}}, [&](const TDBRow& aRow) { ReadRecord(aRow, act, fields); });
//   InsertRecord(conn, u"KnownIncomeInfo"_s, act, fields, KnownIncomeInfoDefaults(),
//                {{u"KnownIncome_Id"_s, id}, {u"Client_Id"_s, clientID}}, tx);
//   UpdateRecord(conn, u"KnownIncomeInfo"_s, act, fields, KnownIncomeInfoDefaults(),
//                {{u"KnownIncome_Id"_s, id}}, tx);
//
// Contract:
// - Only the stored rows of a table take part (TFieldDef::Stored), each
//   under its Column. Table and column names go through CheckSQLName
//   (EInvalidSQLName); values only as parameters, each of its kind: Money
//   exact (TDBParam::Money), a Date as a timestamp, a Bool into a flag
//   column as "T"/"F".
// - ReadRecord sets every stored field whose column the row has. A NULL
//   leaves the object's value (the default of a new object), or, with
//   TNullValues::AsZero, reads as the kind's zero (0, false, empty text) as
//   a column read by position does. A value its field refuses (an ordinal
//   its names do not list: a damaged or foreign row) leaves the object's
//   value, with a trace line "<row>: <column> <value> is out of range; the
//   default is kept" (<row> is aRowName, by default the table and the
//   first column's value). Columns of the row that no field names (keys,
//   other modules' columns) are not touched.
// - The defaults table lists the columns a new row needs, each with its
//   first value: InsertRecord writes them for every column no stored field
//   and no key covers, and UpdateRecord too (those columns belong to the row but no
//   field of the object carries them). A field's column is always written
//   from the object.
// - The keys: InsertRecord writes them as columns, UpdateRecord matches the
//   row by them (all of them, "and"). UpdateRecord answers the number of
//   rows it changed (0: no such row).
// - Transactions as the query helpers (DBQuery.h): without aTx one of their
//   own, committed when the statement succeeds, rolled back when it fails
//   (nothing is stored and the Firebird error, which says why, is raised).
#include "core/types/Fields.h"
#include "database/DBQuery.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class IParamSet;
class TDBEditDataSet;
class TFBConnection;
class TFBTransaction;

// The one conversion of a field-table value into a database parameter:
// writes aValue under aColumn through aSet's setter of its kind (Money
// exact, a Date with its time of day, a Bool as a flag, an Enum as its
// ordinal). A null value writes nothing. The record writes below and the
// new-row defaults of DBInit.h both go through it.
void SetFieldParam(IParamSet& aSet, const QString& aColumn, const TFieldValue& aValue);

// One column of a table's new row and its first value.
struct TDBDefault
{
    QString Column;
    TFieldValue Value;
};
using TDBDefaults = std::vector<TDBDefault>;

// What a NULL column does to its field in ReadRecord.
enum class TNullValues
{
    KeepDefault,
    AsZero
};

// The stored columns of a table, comma-separated, for a select list.
QString RecordColumns(const TFieldList& aFields);

// The untyped adapters; aObject is an object of the table's class.
void ReadRecord(const TDBRow& aRow, void* aObject, const TFieldList& aFields,
                TNullValues aNulls = TNullValues::KeepDefault, const QString& aRowName = QString());
// ReadRecord for the many rows of one statement: which field each column
// sets is worked out on the first row (again only when a row has another
// number of columns), not for every row. aFields must outlive the reader.
//
//   TDBRecordReader reader(TDatabaseClientRow::Fields(), TNullValues::AsZero);
//   ForEachRow(conn, sql, {}, [&](const TDBRow& aRow) { reader.Read(aRow, row); ... });
class TDBRecordReader
{
public:
    explicit TDBRecordReader(const TFieldList& aFields, TNullValues aNulls = TNullValues::KeepDefault,
                             QString aRowName = QString());
    void Read(const TDBRow& aRow, void* aObject);
    template <class T>
    void Read(const TDBRow& aRow, T& aObject)
    {
        Read(aRow, static_cast<void*>(&aObject));
    }

private:
    void MapColumns(const TDBRow& aRow);

    const TFieldList& FFields;
    TNullValues FNulls;
    QString FRowName;
    bool FMapped = false;
    // The field of each column of the row; null: a column no field names.
    std::vector<const TFieldDef*> FColumnFields;
};
qint64 InsertRecord(TFBConnection& aConnection, const QString& aTable, const void* aObject, const TFieldList& aFields,
                    const TDBDefaults& aDefaults, const TDBParams& aKeys, TFBTransaction* aTx = nullptr);
qint64 UpdateRecord(TFBConnection& aConnection, const QString& aTable, const void* aObject, const TFieldList& aFields,
                    const TDBDefaults& aDefaults, const TDBParams& aKeys, TFBTransaction* aTx = nullptr);

template <class T>
void ReadRecord(const TDBRow& aRow, T& aObject, const TFields<T>& aFields,
                TNullValues aNulls = TNullValues::KeepDefault, const QString& aRowName = QString())
{
    ReadRecord(aRow, static_cast<void*>(&aObject), static_cast<const TFieldList&>(aFields), aNulls, aRowName);
}

template <class T>
qint64 InsertRecord(TFBConnection& aConnection, const QString& aTable, const T& aObject, const TFields<T>& aFields,
                    const TDBDefaults& aDefaults, const TDBParams& aKeys, TFBTransaction* aTx = nullptr)
{
    return InsertRecord(aConnection, aTable, static_cast<const void*>(&aObject),
                        static_cast<const TFieldList&>(aFields), aDefaults, aKeys, aTx);
}

template <class T>
qint64 UpdateRecord(TFBConnection& aConnection, const QString& aTable, const T& aObject, const TFields<T>& aFields,
                    const TDBDefaults& aDefaults, const TDBParams& aKeys, TFBTransaction* aTx = nullptr)
{
    return UpdateRecord(aConnection, aTable, static_cast<const void*>(&aObject),
                        static_cast<const TFieldList&>(aFields), aDefaults, aKeys, aTx);
}

// --- record maps ------------------------------------------------------------------
// A row whose columns spread over an object and the objects it holds (a
// paycheck's summer pay and year-to-date figures, a return's Schedule A),
// or whose column names the object's own table does not give: the data
// module maps each column to a field by name, once, and the adapters above
// take the map as the row's field table.
//
//   static const TFieldList columns = TRecordMap<TFed1040Calcs>()
//       .Own(TFed1040Calcs::Fields(), {{u"FedStatusAbbr"_s}, {u"UseYTD"_s, u"USEYTDVALUES"_s, TColumnKind::Flag}})
//       .Part(&TFed1040Calcs::ScheduleA, TFedSchedA::Fields(), u"SCHA_"_s,
//             {{u"MedicalDental"_s, u"SCHA_MEDICAL"_s}, {u"Points"_s}})   // SCHA_POINTS
//       .List();
//
// Contract:
// - A column named with its field is that column; a field named alone is
//   stored under the part's prefix and the field's column (its name when
//   its table stores it nowhere).
// - The list keeps the map's order, which is the order RecordColumns
//   selects and ReadRecord sets the fields in (setters that depend on each
//   other are mapped in the order they must run; a module that must do
//   something between two of them maps them as two lists).
// - TColumnKind::Flag: a Bool field in a "T"/"F" text column, written "T"
//   or "F"; only "T" (trimmed, exactly) reads as true, any other text or a
//   NULL as false, never an error.
// - TColumnKind::Ordinal: an Enum field whose stored ordinals that its
//   names do not list read as the first listed value (not the object's).
// - A field the table lacks, a Flag on a field that is not Bool or an
//   Ordinal on one that is not an Enum raises EFieldNotFound or
//   std::invalid_argument when the map is made: in the first test that
//   touches it.
enum class TColumnKind
{
    Value,
    Flag,
    Ordinal
};

struct TRecordColumn
{
    // {field}, {field, column}, {field, column, kind}; an empty column: see
    // the contract above.
    TRecordColumn(QString aField, QString aColumn = {}, TColumnKind aKind = TColumnKind::Value)
        : Field(std::move(aField)), Column(std::move(aColumn)), Kind(aKind)
    {}

    QString Field;
    QString Column;
    TColumnKind Kind;
};

// The untyped maker: the fields of aFields named in aColumns, reached in
// the row's object through aPart, under their columns.
std::vector<TFieldDef> RecordPartFields(const TFieldList& aFields, const std::function<void*(void*)>& aPart,
                                        const QString& aPrefix, const std::vector<TRecordColumn>& aColumns);
template <class T>
class TRecordMap
{
public:
    // Fields of the row's object itself (its TFields<T>, or a list made
    // of TFieldRow<T> rows).
    TRecordMap&& Own(const TFieldList& aFields, std::vector<TRecordColumn> aColumns) &&
    {
        Add(aFields, [](void* aObject) { return aObject; }, QString(), aColumns);
        return std::move(*this);
    }
    // Fields of an object the row's object holds, reached by aPart (a
    // member function or any callable of T& answering a reference).
    template <class P, class A>
    TRecordMap&& Part(A aPart, const TFields<P>& aFields, const QString& aPrefix, std::vector<TRecordColumn> aColumns) &&
    {
        Add(aFields,
            [aPart](void* aObject) -> void* {
                P& part = std::invoke(aPart, *static_cast<T*>(aObject));
                return static_cast<void*>(&part);
            },
            aPrefix, aColumns);
        return std::move(*this);
    }
    TFieldList List() && { return TFieldList(std::move(FFields)); }

private:
    void Add(const TFieldList& aFields, const std::function<void*(void*)>& aPart, const QString& aPrefix,
             const std::vector<TRecordColumn>& aColumns)
    {
        std::vector<TFieldDef> fields = RecordPartFields(aFields, aPart, aPrefix, aColumns);
        FFields.insert(FFields.end(), std::make_move_iterator(fields.begin()), std::make_move_iterator(fields.end()));
    }

    std::vector<TFieldDef> FFields;
};

// The current row of an updatable data set (DBEditDataSet.h) read into an
// object and written from it, for the modules whose windows edit rows in
// memory before they are posted.
// - ReadRecord sets every stored field whose column the data set has; a
//   NULL column leaves the object's value, or with TNullValues::AsZero reads
//   as the kind's zero (0, false, empty text).
// - WriteRecord writes each stored field whose column the data set has and
//   holds another value, of its kind as SetFieldParam does (a Bool into a
//   flag column as "T"/"F"); the data set goes into edit state only when
//   something is written, and nothing is posted. A new row (insert state)
//   takes every value. Otherwise, with TNullColumns::ZeroIsNull, a NULL
//   column is left when the object holds the kind's zero, so that a row read
//   with AsZero and written back keeps its NULLs; with Written it takes the
//   object's value. With TZeroDates::AsNull a date of 0 (no date given)
//   clears its column. Columns no field names are not touched.
enum class TNullColumns
{
    ZeroIsNull,
    Written
};
enum class TZeroDates
{
    AsDate,
    AsNull
};

void ReadRecord(TDBEditDataSet& aDataSet, void* aObject, const TFieldList& aFields,
                TNullValues aNulls = TNullValues::KeepDefault);
void WriteRecord(TDBEditDataSet& aDataSet, const void* aObject, const TFieldList& aFields,
                 TNullColumns aNulls = TNullColumns::ZeroIsNull, TZeroDates aZeroDates = TZeroDates::AsDate);

template <class T>
void ReadRecord(TDBEditDataSet& aDataSet, T& aObject, const TFields<T>& aFields,
                TNullValues aNulls = TNullValues::KeepDefault)
{
    ReadRecord(aDataSet, static_cast<void*>(&aObject), static_cast<const TFieldList&>(aFields), aNulls);
}

template <class T>
void WriteRecord(TDBEditDataSet& aDataSet, const T& aObject, const TFields<T>& aFields,
                 TNullColumns aNulls = TNullColumns::ZeroIsNull, TZeroDates aZeroDates = TZeroDates::AsDate)
{
    WriteRecord(aDataSet, static_cast<const void*>(&aObject), static_cast<const TFieldList&>(aFields), aNulls,
                aZeroDates);
}

// A field table of a class stored in a table, with the table's new-row
// defaults: what a data module registers so that a test can check every
// column against the database (StoredTables).
struct TStoredTable
{
    QString Table;
    const TFieldList& (*Fields)();
    const TDBDefaults& (*Defaults)();
};

// Registers a stored table; the module's registration function calls it,
// once per table.
void RegisterStoredTable(const TStoredTable& aTable);
// Every registered table, in the order of registration.
const std::vector<TStoredTable>& StoredTables();
// The columns of aTable's field table and defaults that the database
// lacks (names as the table spells them); empty when all are there.
QStringList MissingStoredColumns(TFBConnection& aConnection, const TStoredTable& aTable);
