#pragma once
// Inside the Firebird layer only: the Firebird C++ interface and the
// private parts of connections, transactions and statements. Nothing
// outside platform/fb includes this header.
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBError.h"
#include "platform/fb/FBField.h"
#include "platform/fb/FBSqlText.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <firebird/Interface.h>

#include <QHash>
#include <QList>
#include <list>
#include <optional>
#include <vector>

namespace fbi {

// The one global: Firebird's master interface (thread-safe).
Firebird::IMaster* Master();
Firebird::IUtil* Util();

// A status object for the calls of one operation; the wrapper throws
// Firebird::FbException on errors.
class TStatus
{
public:
    TStatus() : FWrapper(Master()->getStatus()) {}
    ~TStatus() { FWrapper.dispose(); }
    TStatus(const TStatus&) = delete;
    TStatus& operator=(const TStatus&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &FWrapper; }
    Firebird::ThrowStatusWrapper* get() { return &FWrapper; }

private:
    Firebird::ThrowStatusWrapper FWrapper;
};

// Ends a handle with its own closing call (close, free, detach), which
// releases the interface when it succeeds; when the call fails the
// interface is released anyway, so nothing leaks on a broken attachment.
// aHandle is null afterwards.
template <class T, class End>
void EndOrRelease(T*& aHandle, End aEnd)
{
    if (!aHandle)
        return;
    TStatus st;
    try
    {
        aEnd(aHandle, &st);
    }
    catch (const Firebird::FbException&)
    {
        aHandle->release();
    }
    aHandle = nullptr;
}

EFBError ToError(Firebird::IStatus* aStatus);
EFBError ToError(const Firebird::FbException& aError);
// An error of this layer itself (no Firebird codes).
[[noreturn]] void Fail(const QString& aMessage);

// Runs aCall and turns Firebird exceptions into EFBError.
template <class F>
decltype(auto) Call(F&& aCall)
{
    try
    {
        return aCall();
    }
    catch (const Firebird::FbException& e)
    {
        throw ToError(e);
    }
}

// Dates: ISC_DATE days since 17 November 1858, ISC_TIME in 1/10000 s.
TDateTime FromIscTimestamp(ISC_DATE aDate, ISC_TIME aTime);
void ToIscTimestamp(TDateTime aValue, ISC_DATE& aDate, ISC_TIME& aTime);

// A Firebird parameter buffer built byte by byte.
class TBuffer
{
public:
    void Byte(unsigned char aValue) { FData.push_back(aValue); }
    const unsigned char* Data() const { return FData.data(); }
    unsigned Size() const { return static_cast<unsigned>(FData.size()); }

private:
    std::vector<unsigned char> FData;
};

// Reads blob aId in full.
QByteArray ReadBlob(Firebird::IAttachment* aAtt, Firebird::ITransaction* aTra, const ISC_QUAD& aId);
// Writes a new blob and returns its id.
ISC_QUAD WriteBlob(Firebird::IAttachment* aAtt, Firebird::ITransaction* aTra, const QByteArray& aData);

}   // namespace fbi

// The prepared statements a connection keeps for reuse (TFBCachedStatement),
// keyed by their SQL text, the least recently used dropped first. Only idle
// statements are kept: one in use belongs to its borrower until it comes
// back, so two uses of the same text at once never share one.
struct TFBStatementCache
{
    static constexpr int Capacity = 64;
    // Most recently used first.
    std::list<std::pair<QString, std::unique_ptr<TFBStatement>>> Entries;
    QHash<QString, decltype(Entries)::iterator> Index;
    // Advanced by every Clear: a statement borrowed before is not taken back.
    quint64 Generation = 0;

    // The idle statement for aSQL, taken out of the cache; null when none.
    std::unique_ptr<TFBStatement> Take(const QString& aSQL);
    // Keeps aStatement as the most recent one (an idle one of the same text
    // already kept stays instead).
    void Put(const QString& aSQL, std::unique_ptr<TFBStatement> aStatement);
    void Clear();
};

struct TFBConnection::TImpl
{
    TFBConnection* Owner = nullptr;
    Firebird::IAttachment* Att = nullptr;
    QString Database;
    QString UserName = QStringLiteral("SYSDBA");
    QString Password;
    QString Role;
    QString CharSet;
    int Dialect = 1;
    std::unique_ptr<TFBTransaction> DefaultTx;
    QList<TFBTransaction*> Transactions;
    QList<TFBStatement*> Statements;
    TFBStatementCache Cache;

    Firebird::IAttachment* Attachment() const;   // raises when not connected
    QByteArray BuildDpb(int aPageSize, bool aCreate) const;
    // Statements whose cursors must close when aTx ends.
    void CloseCursorsOf(TFBTransaction* aTx);
    // DDL ran in aTx: drops the kept statements now and when aTx ends.
    void SchemaChanged(TFBTransaction& aTx);
    void ReleaseAll();
    QByteArray Info(const std::vector<unsigned char>& aItems) const;
};

struct TFBTransaction::TImpl
{
    TFBConnection* Conn = nullptr;
    Firebird::ITransaction* Tra = nullptr;
    TFBTransactionOptions Options;
    // DDL ran in it: prepared statements kept for reuse are dropped again
    // when it ends, since the schema they were prepared on changes then.
    bool ChangedSchema = false;

    // Starts when needed and returns the handle.
    Firebird::ITransaction* Handle(TFBTransaction& aOwner);
    // Drops the handle after the connection went away (rolls back first
    // when the attachment is still there).
    void Abandon(bool aRollback);
    // After a commit or rollback: a schema change it made (or undid) takes
    // effect, so the statements kept for reuse go.
    void Ended();
};

struct TFBStatement::TImpl
{
    TFBConnection* Conn = nullptr;
    TFBTransaction* Tx = nullptr;   // null: the connection's default transaction
    bool TxLost = false;            // the transaction given was destroyed
    QString SQL;
    TFBParsedSQL Parsed;
    Firebird::IStatement* Stmt = nullptr;
    Firebird::IResultSet* Cursor = nullptr;
    Firebird::IMessageMetadata* OutMeta = nullptr;
    // Where each output column and its null flag stand in OutBuffer.
    std::vector<unsigned> OutOffsets;
    std::vector<unsigned> OutNullOffsets;
    Firebird::IMessageMetadata* InMeta = nullptr;   // the server's own input message
    unsigned Type = 0;

    // How one input position is sent: the type Firebird converts from.
    struct TSlot
    {
        unsigned Type = 0;
        unsigned SubType = 0;
        unsigned Length = 0;
        unsigned CharSet = 0;
        int Scale = 0;
        bool operator==(const TSlot&) const = default;
    };
    // The input message of the last execution, kept while the values given
    // still fit its slots: building one through Firebird's metadata builder
    // costs more than filling it. A NULL fits any slot; a text fits a slot of
    // its length class, so a value a few characters longer does not rebuild.
    struct TInput
    {
        Firebird::IMessageMetadata* Meta = nullptr;
        std::vector<TSlot> Server;   // each position as the server describes it
        std::vector<TSlot> Slots;    // each position as Meta sends it
        std::vector<unsigned> Offsets;
        std::vector<unsigned> NullOffsets;
        std::vector<unsigned char> Buffer;
        // Scratch of one execution, kept for its capacity.
        std::vector<TSlot> Wanted;
        std::vector<QByteArray> Bytes;
        std::vector<ISC_QUAD> Blobs;
        int Builds = 0;   // how often Meta was built (for the tests)
    } In;
    // One object per distinct name (and per '?' of the text); Positions
    // maps each '?' to its parameter.
    std::vector<std::unique_ptr<TFBParam>> Params;
    std::vector<TFBParam*> Positions;
    std::vector<std::unique_ptr<TFBField>> Fields;
    std::vector<unsigned char> OutBuffer;
    std::vector<TFBValue> RowStorage;   // current row, one value per field
    // The status of the fetches, made on the first: a status object per row
    // was a part of reading many rows. Each call clears it before it runs.
    std::optional<fbi::TStatus> FetchStatus;
    bool Eof = true;
    bool HasRow = false;
    qint64 RowsAffected = 0;

    TFBConnection& Connection() const;   // raises when detached
    TFBTransaction& Transaction() const;
    // Closes the cursor and frees the server statement (errors ignored).
    void ReleaseHandles();
    void CloseCursor();
    void BuildParams();
    void DescribeOutput();
    void ReadRow(Firebird::ITransaction* aTra);
    // Fits the input message to the parameters' values (rebuilding its
    // layout only when a value no longer fits) and fills In.Buffer.
    void BuildInput(Firebird::ITransaction* aTra);
};
