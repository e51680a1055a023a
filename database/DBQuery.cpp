// The query helpers of TDBAccess and their parameters and rows.
#include "database/DBQuery.h"

#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBError.h"
#include "platform/fb/FBField.h"
#include "platform/fb/FBSqlText.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <algorithm>

namespace {

// A digit cannot start a name, so a colon followed by a digit is copied as plain text by
// ReplaceParam.
bool IsParamNameStart(QChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsParamNameChar(QChar c)
{
    return IsParamNameStart(c) || (c >= '0' && c <= '9') || c == '$';
}

bool SameParamName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The ':Name, :Name_0, ...' that stand for an id list in the text: numbered
// names only, NULL for an empty list.
QString IdListPlaceholders(const QString& aName, int aCount)
{
    // An empty pair of brackets after "in" would be a syntax error; "in (null)" is valid and
    // matches no row.
    if (aCount == 0)
        return QStringLiteral("null");
    QStringList names;
    names.reserve(aCount);
    // For the name IDs and a count of 3 this gives ":IDs_0, :IDs_1, :IDs_2", the same names under
    // which ExpandDBParams stores the values.
    for (int i = 0; i < aCount; ++i)
        names << QStringLiteral(":%1_%2").arg(aName).arg(i);
    return names.join(QStringLiteral(", "));
}

// aSQL with every ':aName' outside quoted text and comments replaced by
// aReplacement (the way FBParseSQL finds parameters); aFound counts them.
QString ReplaceParam(const QString& aSQL, const QString& aName, const QString& aReplacement, int& aFound)
{
    aFound = 0;
    QString result;
    result.reserve(aSQL.size());
    const int n = aSQL.size();
    int i = 0;
    while (i < n)
    {
        // An index other than i means that quoted text or a comment starts here. It is copied
        // whole, so a colon inside it is not taken for a parameter.
        const int skipped = FBSkipQuotedOrComment(aSQL, i);
        if (skipped != i)
        {
            result += QStringView(aSQL).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = aSQL[i];
        if (c == ':' && i + 1 < n && IsParamNameStart(aSQL[i + 1]))
        {
            int j = i + 1;
            while (j < n && IsParamNameChar(aSQL[j]))
                ++j;
            // The whole name has been read before it is compared, so replacing :ID leaves :IDs and
            // :ID_2 as they are.
            if (SameParamName(aSQL.mid(i + 1, j - i - 1), aName))
            {
                result += aReplacement;
                ++aFound;
            }
            else
                result += QStringView(aSQL).mid(i, j - i);
            i = j;
            continue;
        }
        if (IsParamNameChar(c))
        {
            // A whole word, so that the q of "seq'..." never starts a Q'...' literal.
            int j = i;
            while (j < n && IsParamNameChar(aSQL[j]))
                ++j;
            result += QStringView(aSQL).mid(i, j - i);
            i = j;
            continue;
        }
        result += c;
        ++i;
    }
    return result;
}

// Binds the expanded values to a statement made for the expanded text.
// Values mostly come in the order their names stand in the text (a record
// write's columns): the parameter after the last one bound is tried before
// a search by name.
void BindValues(TFBStatement& aStatement, const TDBExpandedSQL& aExpanded)
{
    // With the parameters A, B, C and the values A, C, B: A matches at 0 and next becomes 1; C is
    // not B, so it is looked up by name and next stays 1; B then matches at 1.
    int next = 0;
    for (const auto& v : aExpanded.Values)
    {
        TFBParam* param = next < aStatement.ParamCount() ? &aStatement.Param(next) : nullptr;
        if (param && SameParamName(param->Name(), v.first))
            ++next;
        else
            param = &aStatement.ParamByName(v.first);
        param->SetValue(v.second);
    }
}

}   // namespace

// ---------------------------------------------------------------------------
// parameters

std::vector<TDBIdList> TDBIdList::Chunks(int aSize) const
{
    // A size of 0 would never move the loop below forward. A size above MaxIDs is taken as given,
    // and ExpandDBParams refuses a chunk that is too long.
    if (aSize < 1)
        aSize = MaxIDs;
    std::vector<TDBIdList> result;
    // With 3200 ids and a size of 1500 the lists start at 0, 1500 and 3000 and hold 1500, 1500 and
    // 200 ids; the min below cuts off the last one.
    for (std::size_t from = 0; from < FIDs.size(); from += static_cast<std::size_t>(aSize))
    {
        const auto first = FIDs.begin() + static_cast<std::ptrdiff_t>(from);
        const auto last = FIDs.begin() + static_cast<std::ptrdiff_t>(std::min(FIDs.size(), from + aSize));
        result.emplace_back(std::vector<int>(first, last));
    }
    return result;
}

// Works through the parameters in their given order. Each id list rewrites the text left by the
// one before it, and its ids take the list's place among the values.
TDBExpandedSQL ExpandDBParams(const QString& aSQL, const TDBParams& aParams)
{
    TDBExpandedSQL result;
    result.SQL = aSQL;
    for (const TDBParam& p : aParams)
    {
        // Checked before the name is used to build numbered names and new text.
        CheckSQLName(p.Name());
        if (!p.IsIdList())
        {
            // A plain value leaves the text alone; whether the text has its name only shows when
            // BindValues looks for it.
            result.Values << qMakePair(p.Name(), p.Value());
            continue;
        }
        const std::vector<int>& ids = p.IDs().IDs();
        if (p.IDs().Count() > TDBIdList::MaxIDs)
            throw EPELXException(QStringLiteral("The id list :%1 holds %2 ids; a statement takes at most %3.")
                                     .arg(p.Name())
                                     .arg(p.IDs().Count())
                                     .arg(TDBIdList::MaxIDs));
        // Only numbers really in use can clash: a list IDs of two ids refuses another parameter
        // named IDs_1, but not IDs_2. Without this test two values would compete for one name,
        // since names are compared without regard to case.
        for (int i = 0; i < p.IDs().Count(); ++i)
        {
            const QString name = QStringLiteral("%1_%2").arg(p.Name()).arg(i);
            for (const TDBParam& other : aParams)
                if (SameParamName(other.Name(), name))
                    throw EPELXException(
                        QStringLiteral("The parameter :%1 clashes with the id list :%2.").arg(other.Name(), p.Name()));
            result.Values << qMakePair(name, QVariant(ids[static_cast<std::size_t>(i)]));
        }
        // An empty list adds no values, so BindValues could not notice that its name is absent
        // from the text. The count catches this for lists of any length.
        int found = 0;
        result.SQL = ReplaceParam(result.SQL, p.Name(), IdListPlaceholders(p.Name(), p.IDs().Count()), found);
        if (found == 0)
            throw EFBError(QStringLiteral("The statement has no parameter :%1.").arg(p.Name()), 0, {});
    }
    return result;
}

// ---------------------------------------------------------------------------
// rows

int TDBRow::Count() const
{
    // A row reads either from a list of fields or from a statement, depending on its constructor;
    // the other pointer stays null. Count and both Field methods choose by FFields.
    return FFields ? static_cast<int>(FFields->size()) : FStatement->FieldCount();
}

const TFBField& TDBRow::Field(int aIndex) const
{
    if (!FFields)
        return FStatement->Field(aIndex);
    if (aIndex < 0 || aIndex >= static_cast<int>(FFields->size()))
        throw EFBError(QStringLiteral("Field index %1 out of range.").arg(aIndex), 0, {});
    return (*FFields)[static_cast<std::size_t>(aIndex)];
}

const TFBField& TDBRow::Field(const QString& aName) const
{
    if (!FFields)
        return FStatement->FieldByName(aName);
    // When two columns share a name, the first one is returned.
    for (const TFBField& field : *FFields)
        if (field.Name().compare(aName, Qt::CaseInsensitive) == 0)
            return field;
    throw EFBError(QStringLiteral("Field '%1' not found.").arg(aName), 0, {});
}

// This and the conversions below go through Field, so they behave alike for a statement's row and
// a row made of fields, and a bad index or name raises there.
bool TDBRow::IsNull(int aIndex) const
{
    return Field(aIndex).IsNull();
}

QVariant TDBRow::Value(int aIndex) const
{
    return Field(aIndex).AsVariant();
}

QVariant TDBRow::Value(const QString& aName) const
{
    return Field(aName).AsVariant();
}

QString TDBRow::String(int aIndex) const
{
    return Field(aIndex).AsString();
}

QString TDBRow::Trimmed(int aIndex) const
{
    return Field(aIndex).AsTrimmedString();
}

int TDBRow::Int(int aIndex) const
{
    return Field(aIndex).AsInteger();
}

double TDBRow::Double(int aIndex) const
{
    return Field(aIndex).AsDouble();
}

Currency TDBRow::Money(int aIndex) const
{
    return Field(aIndex).AsCurrency();
}

Currency TDBRow::Money(const QString& aName) const
{
    return Field(aName).AsCurrency();
}

TDateTime TDBRow::Date(int aIndex) const
{
    return Field(aIndex).AsDateTime();
}

TDateTime TDBRow::Date(const QString& aName) const
{
    return Field(aName).AsDateTime();
}

// The QVariant holds the Currency itself, so no conversion to double takes place on the way in.
TDBParam TDBParam::Money(const QString& aName, Currency aValue)
{
    return {aName, QVariant::fromValue(aValue)};
}

// The wrapper type marks the value as a timestamp; a TDateTime is a double and could otherwise
// pass for a plain number.
TDBParam TDBParam::Date(const QString& aName, TDateTime aValue)
{
    return {aName, QVariant::fromValue(TFBDateTimeValue{aValue})};
}

// ---------------------------------------------------------------------------
// the helpers

namespace {
// The statement of one helper call: the expanded text from the connection's
// statement cache, on aTx's attachment (or aConnection with its default
// transaction), its values bound.
class TQuery
{
public:
    // A given transaction decides the attachment: when it has a connection, that one is used even
    // if aConnection is another. The values are bound here, so the caller only has to open or
    // execute the statement.
    TQuery(TFBConnection& aConnection, TFBTransaction* aTx, const QString& aSQL, const TDBParams& aParams)
        : FExpanded(ExpandDBParams(aSQL, aParams)),
          FStatement(aTx && aTx->Connection() ? *aTx->Connection() : aConnection, aTx, FExpanded.SQL)
    {
        BindValues(*FStatement, FExpanded);
    }

    TFBCachedStatement& Statement() { return FStatement; }

private:
    // Must stay declared before FStatement: members are built in this order, and the statement is
    // made from the expanded text.
    TDBExpandedSQL FExpanded;
    TFBCachedStatement FStatement;
};
}   // namespace

// FOwn stays empty when a transaction is given, and aReadOnly then has no effect: the given
// transaction keeps its own options.
TGivenOrOwnTransaction::TGivenOrOwnTransaction(TFBConnection& aConnection, TFBTransaction* aGiven, bool aReadOnly)
{
    if (!aGiven)
    {
        TFBTransactionOptions options;
        options.ReadOnly = aReadOnly;
        FOwn = std::make_unique<TFBTransaction>(aConnection, options);
    }
    FTx = aGiven ? aGiven : FOwn.get();
}

// Defined here because the header only declares TFBTransaction, and destroying the unique_ptr
// needs the complete type.
TGivenOrOwnTransaction::~TGivenOrOwnTransaction() = default;

void TGivenOrOwnTransaction::Done()
{
    if (FOwn)
        FOwn->Commit();
}

QVariant SelectValue(TFBConnection& aConnection, const QString& aSQL, const TDBParams& aParams, TFBTransaction* aTx)
{
    QVariant result;
    ForEachRowUntil(
        aConnection, aSQL, aParams,
        [&result](const TDBRow& aRow) {
            result = aRow.Value(0);
            // Stops after the first row. Without any row the callback never runs and the result
            // stays a null QVariant.
            return false;
        },
        aTx);
    return result;
}

std::optional<QVariantList> SelectRow(TFBConnection& aConnection, const QString& aSQL, const TDBParams& aParams,
                                      TFBTransaction* aTx)
{
    std::optional<QVariantList> result;
    ForEachRowUntil(
        aConnection, aSQL, aParams,
        [&result](const TDBRow& aRow) {
            QVariantList values;
            values.reserve(aRow.Count());
            // The values are copied out because the row is valid only during the callback. A row
            // full of NULLs still gives a list, while no row gives an empty optional.
            for (int i = 0; i < aRow.Count(); ++i)
                values << aRow.Value(i);
            result = std::move(values);
            return false;
        },
        aTx);
    return result;
}

void ForEachRow(TFBConnection& aConnection, const QString& aSQL, const TDBParams& aParams,
                const std::function<void(const TDBRow& aRow)>& aFn, TFBTransaction* aTx)
{
    ForEachRowUntil(
        aConnection, aSQL, aParams,
        [&aFn](const TDBRow& aRow) {
            aFn(aRow);
            return true;
        },
        aTx);
}

// The loop that SelectValue, SelectRow and ForEachRow share. They differ only in the callback they
// pass and in whether it answers true or false.
void ForEachRowUntil(TFBConnection& aConnection, const QString& aSQL, const TDBParams& aParams,
                     const std::function<bool(const TDBRow& aRow)>& aFn, TFBTransaction* aTx)
{
    TGivenOrOwnTransaction tx(aConnection, aTx, true);
    {
        // The inner scope destroys the query before Done commits, so the statement is no longer in
        // use by then.
        TQuery query(aConnection, tx.Tx(), aSQL, aParams);
        TFBCachedStatement& q = query.Statement();
        // The row only points at the statement, so this one object shows each new row as the
        // cursor moves.
        const TDBRow row(*q);
        for (q.Open(); !q->Eof(); q->Next())
            if (!aFn(row))
                break;
    }
    // Also reached after an early stop, which counts as success. An exception from aFn skips it.
    tx.Done();
}

namespace {
// The most rows of a table one batch carries, and the most bytes of their
// columns: the engine's messages stay well under their 64 KB limit.
constexpr int TableBatchRows = 16;
constexpr int TableBatchBytes = 24000;

// "if (n < m) then <lower half> else <upper half>" down to one slot: the
// row goes into slot n after log2(rows) tests, not n of them.
QString BatchSlotTree(int aFirst, int aEnd, int aColumns)
{
    // Covers the slots from aFirst up to but not including aEnd. The range must not be empty, or
    // the recursion would not end; TableRowsBatchSQL asks for at least two rows. For 0 to 3 the
    // text is "if (BATCH_I < 1)" slot 0, else "if (BATCH_I < 2)" slot 1, else slot 2.
    if (aEnd - aFirst == 1)
    {
        // The begin and end turn the assignments into one statement, as a branch of an if needs.
        // V1_2 is column 1 of slot 2, and T1 is column 1 of the row just fetched.
        QString assign = QStringLiteral("begin ");
        for (int c = 0; c < aColumns; ++c)
            assign += QStringLiteral("V%1_%2 = T%1; ").arg(c).arg(aFirst);
        return assign + QStringLiteral("end");
    }
    const int middle = (aFirst + aEnd) / 2;
    return QStringLiteral("if (BATCH_I < %1) then ").arg(middle) + BatchSlotTree(aFirst, middle, aColumns) +
           QStringLiteral(" else ") + BatchSlotTree(middle, aEnd, aColumns);
}
}   // namespace

QString TableRowsBatchSQL(const QString& aTable, const QStringList& aColumns, int aRows)
{
    CheckSQLName(aTable);
    for (const QString& column : aColumns)
        CheckSQLName(column);
    // The empty text tells ForEachTableRow to read the plain select instead.
    if (aRows < 2 || aColumns.isEmpty())
        return QString();
    const int columns = static_cast<int>(aColumns.size());
    // Each output and variable takes its column's own type ("type of
    // column"): the same type, length, character set and NULL as the select.
    QStringList outputs{QStringLiteral("BATCH_N integer")};
    // Outputs run slot by slot after BATCH_N, so column c of slot r is field 1 + r * columns + c.
    // With two columns, slot 1 takes fields 3 and 4. ForEachTableRow relies on this order.
    for (int r = 0; r < aRows; ++r)
        for (int c = 0; c < columns; ++c)
            outputs << QStringLiteral("V%1_%2 type of column %3.%4").arg(c).arg(r).arg(aTable, aColumns[c]);
    // BATCH_I is the number of slots filled so far, and so also the slot for the next row.
    QString declares = QStringLiteral("declare BATCH_I integer = 0; ");
    QStringList into;
    for (int c = 0; c < columns; ++c)
    {
        // The select can only fetch into fixed variables, so each row lands in the T variables
        // first and the slot tree then copies it to its place.
        declares += QStringLiteral("declare T%1 type of column %2.%3; ").arg(c).arg(aTable, aColumns[c]);
        into << QStringLiteral(":T%1").arg(c);
    }
    // With 16 slots, a table of 35 rows gives three result rows with BATCH_N 16, 16 and 3. The
    // slots are not cleared in between: in the last one, slots 3 to 15 still hold rows of the
    // batch before, so a reader must stop at BATCH_N.
    return QStringLiteral("execute block returns (") + outputs.join(u',') + QStringLiteral(") as ") + declares +
           QStringLiteral("begin for select ") + aColumns.join(u',') + QStringLiteral(" from ") + aTable +
           QStringLiteral(" into ") + into.join(u',') + QStringLiteral(" do begin ") +
           BatchSlotTree(0, aRows, columns) +
           QStringLiteral(" BATCH_I = BATCH_I + 1; if (BATCH_I = %1) then begin BATCH_N = BATCH_I; suspend; "
                          "BATCH_I = 0; end end if (BATCH_I > 0) then begin BATCH_N = BATCH_I; suspend; end end")
               .arg(aRows);
}

void ForEachTableRow(TFBConnection& aConnection, const QString& aTable, const QStringList& aColumns,
                     const std::function<void(const TDBRow& aRow)>& aFn, TFBTransaction* aTx)
{
    CheckSQLName(aTable);
    for (const QString& column : aColumns)
        CheckSQLName(column);
    const QString select = QStringLiteral("select ") + aColumns.join(u',') + QStringLiteral(" from ") + aTable;
    TGivenOrOwnTransaction tx(aConnection, aTx, true);
    {
        // The plain select's columns: what each row's columns are, and how
        // many rows of them a batch can carry.
        TQuery plain(aConnection, tx.Tx(), select, {});
        // Prepared for its column descriptions; it is opened only when the batch cannot be used.
        TFBCachedStatement& q = plain.Statement();
        std::vector<TFBField> row;
        int bytes = 0;
        for (int c = 0; c < q->FieldCount(); ++c)
        {
            // One set of fields, built from the select's columns and filled again for each row of
            // a batch.
            row.emplace_back(q->Field(c).Column());
            bytes += q->Field(c).Size() + 4;
        }
        // A row of 2000 bytes gives min(16, 12) = 12 slots; one of 13000 gives 1, for which the
        // batch text is empty. The inner max prevents a division by zero when there are no
        // columns.
        const int rows = std::min(TableBatchRows, TableBatchBytes / std::max(bytes, 1));
        const QString batchSQL = TableRowsBatchSQL(aTable, aColumns, rows);
        // The slot layout counts on one result column for each name asked for, so any other number
        // also leads to the plain select.
        if (batchSQL.isEmpty() || static_cast<int>(row.size()) != aColumns.size())
        {
            const TDBRow plainRow(*q);
            for (q.Open(); !q->Eof(); q->Next())
                aFn(plainRow);
        }
        else
        {
            TQuery batch(aConnection, tx.Tx(), batchSQL, {});
            TFBCachedStatement& b = batch.Statement();
            const int columns = static_cast<int>(row.size());
            // The batch's columns must read as the select's; else the
            // plain select is read.
            bool same = b->FieldCount() == 1 + rows * columns;
            // Field 0 is the row count, so the first slot starts at 1. Comparing that slot is
            // enough, since the other slots are declared from the same table columns.
            for (int c = 0; same && c < columns; ++c)
            {
                const TFBColumn& mine = b->Field(1 + c).Column();
                const TFBColumn& theirs = row[static_cast<std::size_t>(c)].Column();
                same = mine.Type == theirs.Type && mine.Scale == theirs.Scale && mine.SubType == theirs.SubType &&
                       mine.Utf8 == theirs.Utf8;
            }
            // Points at the fields in row, so setting their values below is all it takes to show
            // the next row.
            const TDBRow batchRow(row);
            if (!same)
            {
                const TDBRow plainRow(*q);
                for (q.Open(); !q->Eof(); q->Next())
                    aFn(plainRow);
            }
            else
                for (b.Open(); !b->Eof(); b->Next())
                {
                    const int count = b->Field(0).AsInteger();
                    // The count keeps out leftover slots of an earlier batch, and the test against
                    // rows keeps the field index within the result.
                    for (int r = 0; r < count && r < rows; ++r)
                    {
                        // With three columns, column 1 of slot 2 is read from field 1 + 2 * 3 + 1
                        // = 8.
                        for (int c = 0; c < columns; ++c)
                            row[static_cast<std::size_t>(c)].SetValue(b->Field(1 + r * columns + c).Value());
                        // The next pass overwrites the same fields, so aFn must copy what it wants
                        // to keep.
                        aFn(batchRow);
                    }
                }
        }
    }
    tx.Done();
}

qint64 Exec(TFBConnection& aConnection, const QString& aSQL, const TDBParams& aParams, TFBTransaction* aTx)
{
    // Rolled back when the statement fails, at the end of the scope.
    TGivenOrOwnTransaction tx(aConnection, aTx);
    qint64 rows = 0;
    {
        TQuery query(aConnection, tx.Tx(), aSQL, aParams);
        query.Statement().Execute();
        // Read while the statement still exists; the count outlives it in rows.
        rows = query.Statement()->RowsAffected();
    }
    tx.Done();
    return rows;
}

int NextID(TFBConnection& aConnection, const QString& aGenerator, TFBTransaction* aTx)
{
    // Advancing a generator is a write: never in a read-only transaction.
    TGivenOrOwnTransaction tx(aConnection, aTx);
    // Passing tx.Tx() matters: without it SelectValue would open its own read-only transaction.
    // The table rdb$database holds exactly one row, so the generator advances once.
    const int id = SelectValue(aConnection,
                               QStringLiteral("select gen_id(") + CheckSQLName(aGenerator) +
                                   QStringLiteral(", 1) from rdb$database"),
                               {}, tx.Tx())
                       .toInt();
    // A generator does not follow transactions: if the caller rolls back later, the number stays
    // used and leaves a gap.
    tx.Done();
    return id;
}

// --- TDBAccess forwards them on its own connection --------------------------------

QVariant TDBAccess::SelectValue(const QString& aSQL, const TDBParams& aParams, TFBTransaction* aTx)
{
    // The leading :: picks the free function; without it the lookup would stop at this method,
    // which takes no connection. FConnection must be set before any of these forwards is called.
    return ::SelectValue(*FConnection, aSQL, aParams, aTx);
}

std::optional<QVariantList> TDBAccess::SelectRow(const QString& aSQL, const TDBParams& aParams, TFBTransaction* aTx)
{
    return ::SelectRow(*FConnection, aSQL, aParams, aTx);
}

void TDBAccess::ForEachRow(const QString& aSQL, const TDBParams& aParams,
                           const std::function<void(const TDBRow& aRow)>& aFn, TFBTransaction* aTx)
{
    ::ForEachRow(*FConnection, aSQL, aParams, aFn, aTx);
}

qint64 TDBAccess::Exec(const QString& aSQL, const TDBParams& aParams, TFBTransaction* aTx)
{
    // With a transaction of another connection the statement runs there, since TQuery prefers the
    // transaction's own connection to the one passed here.
    return ::Exec(*FConnection, aSQL, aParams, aTx);
}

int TDBAccess::NextID(const QString& aGenerator, TFBTransaction* aTx)
{
    return ::NextID(*FConnection, aGenerator, aTx);
}
