#pragma once
// A statement on one connection: prepared from SQL text with ':Name'
// parameters (FBParseSQL), executed in a transaction (the connection's
// default one unless another is given), and, for a SELECT, read as a
// forward-only cursor:
//
//   TFBStatement q(conn, &tx, "select NAME from CLIENTINFO where CLIENT_ID = :Id");
//   q.ParamByName("Id").SetInt(7);
//   for (q.Open(); !q.Eof(); q.Next())
//       names << q.FieldByName("name").AsTrimmedString();
//
// Values reach the database only as parameters. Parameter values stay set
// between executions until changed or cleared; a parameter never set is
// NULL. Names of parameters and fields compare without regard to case.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "platform/fb/FBField.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TFBConnection;
class TFBTransaction;

// The kind of a prepared statement (Firebird's isc_info_sql_stmt_* codes).
enum class TFBStatementType
{
    Unknown = 0,
    Select = 1,
    Insert = 2,
    Update = 3,
    Delete = 4,
    DDL = 5,
    GetSegment = 6,
    PutSegment = 7,
    ExecProcedure = 8,
    StartTransaction = 9,
    Commit = 10,
    Rollback = 11,
    SelectForUpdate = 12,
    SetGenerator = 13,
    SavePoint = 14
};

// A TDateTime carried in a QVariant: a bare double would bind as a number.
// TFBParam::SetValue binds it as SetDateTime, and a Currency carried in a
// QVariant (QVariant::fromValue) as SetCurrency.
struct TFBDateTimeValue
{
    TDateTime Value = 0;
    bool operator==(const TFBDateTimeValue&) const = default;
};

// The value of one parameter (by name, it may stand for several
// positions of the text).
class TFBParam
{
public:
    enum class TKind
    {
        Null,
        Int,
        Double,
        Currency,
        DateTime,
        Bool,
        String,
        Bytes
    };

    explicit TFBParam(const QString& aName = QString()) : FName(aName) {}

    const QString& Name() const { return FName; }
    TKind Kind() const { return FKind; }
    bool IsNull() const { return FKind == TKind::Null; }

    void SetNull();
    void SetInt(int aValue);
    void SetInt64(qint64 aValue);
    void SetDouble(double aValue);
    void SetCurrency(Currency aValue);
    // The date alone (time of day dropped); a timestamp in dialect 1.
    void SetDate(TDateTime aValue);
    void SetDateTime(TDateTime aValue);
    // Into a text column (CHAR, VARCHAR) "T" or "F", the flags of the
    // client database; into a number column 1 or 0.
    void SetBoolean(bool aValue);
    // Text in the connection's character set; also fills text blobs.
    void SetString(const QString& aValue);
    // Bytes for a blob (or a text column, unchanged).
    void SetBlob(const QByteArray& aValue);
    // From a Qt value: null/invalid, bool, integers, double, QString,
    // QByteArray; QDate, QDateTime and TFBDateTimeValue become TDateTime,
    // Currency stays exact.
    void SetValue(const QVariant& aValue);

    // The stored value (for the statement that binds it).
    qint64 IntValue() const { return FInt; }
    double DoubleValue() const { return FDouble; }
    const QString& StringValue() const { return FString; }
    const QByteArray& BytesValue() const { return FBytes; }

private:
    QString FName;
    TKind FKind = TKind::Null;
    qint64 FInt = 0;      // Int, Bool, Currency (raw count)
    double FDouble = 0;   // Double, DateTime
    QString FString;
    QByteArray FBytes;
};

class TFBStatement
{
public:
    // aTx null: the connection's default transaction.
    explicit TFBStatement(TFBConnection& aConnection, TFBTransaction* aTx = nullptr, const QString& aSQL = QString());
    ~TFBStatement();
    TFBStatement(const TFBStatement&) = delete;
    TFBStatement& operator=(const TFBStatement&) = delete;

    // Null once the connection was destroyed.
    TFBConnection* Connection() const;
    // The transaction statements run in (the default one when none was given).
    TFBTransaction& Transaction() const;
    // Must belong to the same connection; null selects the default one.
    void SetTransaction(TFBTransaction* aTx);
    // Moves the statement to another connection and transaction (null: that
    // connection's default one); unprepares, keeps SQL text and parameters.
    void SetConnection(TFBConnection& aConnection, TFBTransaction* aTx = nullptr);

    QString SQL() const;
    // Unprepares; parameter values of names still used are kept.
    void SetSQL(const QString& aSQL);
    // The text sent to Firebird (':Name' replaced by '?').
    QString ProcessedSQL() const;

    void Prepare();
    bool Prepared() const;
    void Unprepare();
    TFBStatementType StatementType() const;   // prepares

    // Parameters: one per distinct name, plus one per '?' written in the
    // text (named "" and reachable by index only).
    int ParamCount() const;
    TFBParam& Param(int aIndex);
    // Raises EFBError for a name the text does not use.
    TFBParam& ParamByName(const QString& aName);
    TFBParam* FindParam(const QString& aName);
    QStringList ParamNames() const;
    void ClearParams();

    // Runs the statement. A SELECT opens the cursor on its first row
    // (same as Open); EXECUTE PROCEDURE makes its output row the current
    // row; COMMIT and ROLLBACK end the statement's transaction.
    void Execute();
    qint64 RowsAffected() const;

    // Cursor: Open runs the SELECT and stands on the first row, Eof is true
    // when there is none (or after the last one).
    void Open();
    void Next();
    bool Eof() const;
    bool Active() const;   // a cursor is open
    void Close();

    // Output columns (prepares).
    int FieldCount() const;
    const TFBField& Field(int aIndex) const;
    // Raises EFBError for an unknown name.
    const TFBField& FieldByName(const QString& aName) const;
    const TFBField* FindField(const QString& aName) const;
    QStringList FieldNames() const;

    // The Firebird handles, for the layer's own classes (FBInternal.h).
    struct TImpl;
    TImpl& Impl() const { return *FImpl; }

private:
    std::unique_ptr<TImpl> FImpl;
};

// A statement from its connection's cache of prepared statements (see
// TFBConnection::ClearStatementCache): for SQL run again and again, so that
// Firebird prepares the text once and not on every call. The statement
// comes with its parameters cleared and bound to aTx (null: the
// connection's default transaction); when this object goes away its cursor
// closes and the statement goes back to the cache for the next use of the
// same text.
//
//   TFBCachedStatement q(conn, &tx, "select NAME from CLIENTINFO where CLIENT_ID = :Id");
//   q->ParamByName("Id").SetInt(7);
//   for (q.Open(); !q->Eof(); q->Next())
//       names << q->FieldByName("name").AsTrimmedString();
//
// Contract:
// - A text already in use (a cursor still open on it, the same query run
//   inside its own loop) gets a statement of its own, prepared anew.
// - Open and Execute of a statement that was prepared before, on a table
//   another attachment has changed since, fail in Firebird with an
//   arithmetic or string truncation error (the statement still expects the
//   former column types) or with "obsolete metadata": the statement is then
//   prepared anew once and run again. The rerun fails as the first run did
//   when the fault is in the values; a failed statement is not kept.
// - Keep field references only while the object lives: a second preparation
//   describes the columns anew.
class TFBCachedStatement
{
public:
    TFBCachedStatement(TFBConnection& aConnection, TFBTransaction* aTx, const QString& aSQL);
    ~TFBCachedStatement();
    TFBCachedStatement(const TFBCachedStatement&) = delete;
    TFBCachedStatement& operator=(const TFBCachedStatement&) = delete;

    TFBStatement& operator*() const { return *FStatement; }
    TFBStatement* operator->() const { return FStatement.get(); }
    // True when the statement came prepared from the cache.
    bool Reused() const { return FReused; }

    // TFBStatement::Open and Execute, with the one preparation anew.
    void Open();
    void Execute();

private:
    template <class F>
    void Run(F&& aRun);

    std::unique_ptr<TFBStatement> FStatement;
    QString FSQL;
    quint64 FGeneration = 0;
    bool FReused = false;
    bool FFailed = false;
};
