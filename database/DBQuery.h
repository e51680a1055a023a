#pragma once
// The parameters and rows of the query helpers of TDBAccess (SelectValue,
// SelectRow, ForEachRow, Exec): one statement, its ':Name' parameters and
// its transaction in one call, so that a data module never writes cursor
// ceremony.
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
//   own on the module's connection: read-only for the selects, committed
//   after Exec; a statement that fails leaves nothing (rolled back). With
//   aTx it runs in that transaction (of any attachment) and neither
//   commits nor rolls back: the owner of aTx decides.
#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <optional>
#include <vector>

class TFBField;
class TFBStatement;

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
    explicit TDBRow(const TFBStatement& aStatement) : FStatement(aStatement) {}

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

private:
    const TFBStatement& FStatement;
};
