#pragma once
// The query helpers (SelectValue, SelectRow, ForEachRow, Exec), their
// parameters and rows: one statement, its ':Name' parameters and its
// transaction in one call, so that no code writes cursor ceremony. They
// work on any Firebird connection (the client database, the reports,
// languages and asset-allocation databases); TDBAccess forwards them for
// its own connection.
//
//   const QString title = SelectValue(FConnection, QStringLiteral("select Title from Reports where Report_Id = :Id"),
//                                     {{QStringLiteral("Id"), id}}).toString();
//
//   const int persons = FDBAccess.SelectValue(QStringLiteral("select count(*) from PersonInfo "
//                                                            "where Client_Id = :ClientID"),
//                                             {{QStringLiteral("ClientID"), clientID}}).toInt();
//
//   if (const auto row = FDBAccess.SelectRow(QStringLiteral("select FirstName, LastName from ClientInfo "
//                                                           "where Client_Id = :ClientID"),
//                                            {{QStringLiteral("ClientID"), clientID}}))
//       name = row->at(0).toString() + ' ' + row->at(1).toString();
//
//   FDBAccess.ForEachRow(QStringLiteral("select Client_Id, LastName from ClientInfo where Client_Id in (:IDs)"),
//                        {{QStringLiteral("IDs"), TDBIdList(ids)}},
//                        [&](const TDBRow& aRow) { names[aRow.Int(0)] = aRow.Trimmed(1); });
//
//   FDBAccess.Exec(QStringLiteral("update ClientInfo set LastName = :Name where Client_Id = :ClientID"),
//                  {{QStringLiteral("Name"), name}, {QStringLiteral("ClientID"), clientID}});
//
// Contract:
// - Values reach the database only as parameters. Every parameter name is
//   checked with CheckSQLName (EInvalidSQLName) and must appear in the text
//   (EFBError otherwise, as TFBStatement::ParamByName). Names of tables or
//   columns that a caller builds into the text go through CheckSQLName too.
// - An id list (TDBIdList) stands for "in (:Name)": ':Name' becomes
//   ':Name_0, :Name_1, ...', one integer parameter per id, the ids never
//   part of the text. An empty list becomes NULL, so "x in (:Name)" matches
//   no row and the statement still runs. At most MaxIDs ids (the engine's
//   limit on an IN list); a longer list raises EPELXException: split it
//   (TDBIdList::Chunks).
// - Transactions: without aTx a helper runs in a short transaction of its
//   own on the given connection: read-only for the selects, committed
//   after Exec; a statement that fails leaves nothing (rolled back). With
//   aTx it runs in that transaction (on that transaction's attachment) and
//   neither commits nor rolls back: the owner of aTx decides.
// - Each helper takes its statement from the connection's cache of prepared
//   statements (TFBCachedStatement, platform/fb/FBStatement.h): a text is
//   prepared once per connection, not on every call. Build the text from
//   names and ':Name' parameters only, so that it repeats.
// - Money goes in as TDBParam::Money (exact, never through a double) and
//   comes out as TDBRow::Money; a date (a double) as TDBParam::Date and
//   TDBRow::Date.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class TFBConnection;
class TFBField;
class TFBStatement;
class TFBTransaction;

// Integer ids for one "in (:Name)" of a statement.
class TDBIdList
{
public:
    // Firebird refuses an IN list of more values.
    static constexpr int MaxIDs = 1500;

    TDBIdList() = default;
    explicit TDBIdList(std::initializer_list<int> aIDs) : FIDs(aIDs) {}
    explicit TDBIdList(std::vector<int> aIDs) : FIDs(std::move(aIDs)) {}
    explicit TDBIdList(const QList<int>& aIDs) : FIDs(aIDs.begin(), aIDs.end()) {}

    const std::vector<int>& IDs() const { return FIDs; }
    bool IsEmpty() const { return FIDs.empty(); }
    int Count() const { return static_cast<int>(FIDs.size()); }
    // The ids in lists of at most aSize (MaxIDs by default), in order; none
    // for an empty list.
    std::vector<TDBIdList> Chunks(int aSize = MaxIDs) const;

private:
    std::vector<int> FIDs;
};

// One parameter: a value for ':Name', or an id list.
class TDBParam
{
public:
    TDBParam(const QString& aName, const QVariant& aValue) : FName(aName), FValue(aValue) {}
    TDBParam(const QString& aName, const TDBIdList& aIDs) : FName(aName), FIDs(aIDs), FIsIdList(true) {}
    // Money, exact to 1/10000.
    static TDBParam Money(const QString& aName, Currency aValue);
    // A date (with its time of day, if any) as a timestamp.
    static TDBParam Date(const QString& aName, TDateTime aValue);

    const QString& Name() const { return FName; }
    const QVariant& Value() const { return FValue; }
    bool IsIdList() const { return FIsIdList; }
    const TDBIdList& IDs() const { return FIDs; }

private:
    QString FName;
    QVariant FValue;
    TDBIdList FIDs;
    bool FIsIdList = false;
};

using TDBParams = std::vector<TDBParam>;

// A statement text with its id lists spread into numbered parameters, and
// the value of every parameter it then holds.
struct TDBExpandedSQL
{
    QString SQL;
    QList<QPair<QString, QVariant>> Values;
};
// What the helpers prepare: checks the names (see the contract above) and
// expands the id lists. Raises EFBError for an id list the text does not
// use and EPELXException for a numbered name that another parameter has.
TDBExpandedSQL ExpandDBParams(const QString& aSQL, const TDBParams& aParams);

// The row a ForEachRow callback stands on; valid only during the call.
// Columns by position (from 0) or by name (any case).
class TDBRow
{
public:
    explicit TDBRow(const TFBStatement& aStatement) : FStatement(&aStatement) {}
    // A row made of these columns (a part of a statement's row).
    explicit TDBRow(const std::vector<TFBField>& aFields) : FFields(&aFields) {}

    int Count() const;
    // The column itself, for the conversions of TFBField (platform/fb/FBField.h).
    const TFBField& Field(int aIndex) const;
    const TFBField& Field(const QString& aName) const;

    bool IsNull(int aIndex) const;
    // TFBField::AsVariant: an invalid QVariant for NULL.
    QVariant Value(int aIndex) const;
    QVariant Value(const QString& aName) const;
    // TFBField::AsString (CHAR keeps its trailing blanks), AsTrimmedString.
    QString String(int aIndex) const;
    QString Trimmed(int aIndex) const;
    // TFBField::AsInteger and AsDouble: NULL gives 0.
    int Int(int aIndex) const;
    double Double(int aIndex) const;
    // TFBField::AsCurrency (exact for scaled integers, half to even from
    // floating columns) and AsDateTime: NULL gives 0.
    Currency Money(int aIndex) const;
    Currency Money(const QString& aName) const;
    TDateTime Date(int aIndex) const;
    TDateTime Date(const QString& aName) const;

private:
    const TFBStatement* FStatement = nullptr;
    const std::vector<TFBField>* FFields = nullptr;
};

// --- the helpers, on any connection ---------------------------------------------

// The first column of the first row; a null QVariant when there is no row.
QVariant SelectValue(TFBConnection& aConnection, const QString& aSQL, const TDBParams& aParams = {},
                     TFBTransaction* aTx = nullptr);
// The values of the first row (TFBField::AsVariant); none when there is no row.
std::optional<QVariantList> SelectRow(TFBConnection& aConnection, const QString& aSQL, const TDBParams& aParams = {},
                                      TFBTransaction* aTx = nullptr);
// Calls aFn for every row, in the order of the query.
void ForEachRow(TFBConnection& aConnection, const QString& aSQL, const TDBParams& aParams,
                const std::function<void(const TDBRow& aRow)>& aFn, TFBTransaction* aTx = nullptr);
// Calls aFn for every row of "select <aColumns> from <aTable>", in the
// order of that select, with the same columns and values: the engine hands
// the rows over several at a time, since handing them over one by one was
// most of the time a read of every client took. A row too wide for a batch
// is read as the plain select. Table and columns go through CheckSQLName.
void ForEachTableRow(TFBConnection& aConnection, const QString& aTable, const QStringList& aColumns,
                     const std::function<void(const TDBRow& aRow)>& aFn, TFBTransaction* aTx = nullptr);
// The statement ForEachTableRow runs: aRows rows of the select in each row
// of its result, after their count; empty for fewer than two rows.
QString TableRowsBatchSQL(const QString& aTable, const QStringList& aColumns, int aRows);
// Calls aFn for every row until it answers false.
void ForEachRowUntil(TFBConnection& aConnection, const QString& aSQL, const TDBParams& aParams,
                     const std::function<bool(const TDBRow& aRow)>& aFn, TFBTransaction* aTx = nullptr);
// Runs one statement; the number of rows it changed.
qint64 Exec(TFBConnection& aConnection, const QString& aSQL, const TDBParams& aParams = {},
            TFBTransaction* aTx = nullptr);
// The next value of a generator (GEN_ID advanced by 1): the one way a new
// row gets its key. aGenerator is checked with CheckSQLName.
int NextID(TFBConnection& aConnection, const QString& aGenerator, TFBTransaction* aTx = nullptr);

// The transaction of one operation: the caller's when one is given (never
// committed here: the caller decides), else one of the operation's own,
// committed by Done and rolled back when the operation ends without it (an
// exception on the way).
//
//   TGivenOrOwnTransaction tx(FDBAccess.IBConn(), aTx);
//   Exec(FDBAccess.IBConn(), ..., tx.Tx());
//   tx.Done();
class TGivenOrOwnTransaction
{
public:
    TGivenOrOwnTransaction(TFBConnection& aConnection, TFBTransaction* aGiven, bool aReadOnly = false);
    ~TGivenOrOwnTransaction();
    TGivenOrOwnTransaction(const TGivenOrOwnTransaction&) = delete;
    TGivenOrOwnTransaction& operator=(const TGivenOrOwnTransaction&) = delete;

    TFBTransaction* Tx() const { return FTx; }
    // True when the transaction is the operation's own.
    bool Own() const { return FOwn != nullptr; }
    // Commits the operation's own transaction; nothing for a given one.
    void Done();

private:
    std::unique_ptr<TFBTransaction> FOwn;
    TFBTransaction* FTx = nullptr;
};
