/*
 * Runs one Firebird transaction per object: Start builds the parameter block and gets the handle,
 * and Commit or Rollback end it and leave the handle null, so that the object can start again.
 * Each object enters itself in its connection's list and leaves it on destruction. Cursors of the
 * transaction close before its handle ends. Every ending, the retaining ones included, goes
 * through Ended, which empties the connection's statement cache after a schema change.
 */
#include "platform/fb/FBInternal.h"

using namespace fbi;

Firebird::ITransaction* TFBTransaction::TImpl::Handle(TFBTransaction& aOwner)
{
    if (!Tra)
        aOwner.Start();
    return Tra;
}

// Ends the transaction without passing on a Firebird error, as the destructor needs. With
// aRollback false the handle is only released.
void TFBTransaction::TImpl::Abandon(bool aRollback)
{
    if (!Tra)
        return;
    TStatus st;
    try
    {
        if (aRollback)
        {
            Tra->rollback(&st);   // releases the interface on success
            Tra = nullptr;
            return;
        }
    }
    catch (const Firebird::FbException&)
    {
    }
    // Also reached after a failed rollback, which has not consumed the interface; the early return
    // above keeps a successful one from being released twice.
    Tra->release();
    Tra = nullptr;
}

// Clearing the cache also raises its Generation, so a cached statement in use at this moment is
// not put back later.
void TFBTransaction::TImpl::Ended()
{
    if (!ChangedSchema)
        return;
    ChangedSchema = false;
    if (Conn)
        Conn->Impl().Cache.Clear();
}

// ---------------------------------------------------------------------------

TFBTransaction::TFBTransaction(TFBConnection& aConnection, const TFBTransactionOptions& aOptions)
    : FImpl(std::make_unique<TImpl>())
{
    FImpl->Conn = &aConnection;
    FImpl->Options = aOptions;
    aConnection.Impl().Transactions << this;
}

TFBTransaction::~TFBTransaction()
{
    if (!FImpl->Conn)
        return;
    TFBConnection::TImpl& ci = FImpl->Conn->Impl();
    ci.CloseCursorsOf(this);
    FImpl->Abandon(true);
    FImpl->Ended();
    // Statements bound to this transaction must not fall back silently to
    // another one.
    for (TFBStatement* s : ci.Statements)
        if (s->Impl().Tx == this)
        {
            // A null Tx alone would mean the default transaction; TxLost tells the two cases
            // apart.
            s->Impl().Tx = nullptr;
            s->Impl().TxLost = true;
        }
    ci.Transactions.removeOne(this);
}

TFBConnection* TFBTransaction::Connection() const { return FImpl->Conn; }
const TFBTransactionOptions& TFBTransaction::Options() const { return FImpl->Options; }
void TFBTransaction::SetOptions(const TFBTransactionOptions& aOptions) { FImpl->Options = aOptions; }

void TFBTransaction::Start()
{
    if (FImpl->Tra)
        return;
    if (!FImpl->Conn)
        Fail(QStringLiteral("The transaction's connection no longer exists."));
    Firebird::IAttachment* att = FImpl->Conn->Impl().Attachment();
    const TFBTransactionOptions& o = FImpl->Options;
    TBuffer tpb;
    tpb.Byte(isc_tpb_version3);
    tpb.Byte(o.ReadOnly ? isc_tpb_read : isc_tpb_write);
    if (o.Isolation == TFBIsolation::Snapshot)
        tpb.Byte(isc_tpb_concurrency);
    else
    {
        tpb.Byte(isc_tpb_read_committed);
        tpb.Byte(isc_tpb_rec_version);
    }
    if (o.Wait)
    {
        tpb.Byte(isc_tpb_wait);
        if (o.LockTimeout > 0)
        {
            tpb.Byte(isc_tpb_lock_timeout);
            tpb.Byte(4);
            // Least significant byte first: a timeout of 300 (0x12C) is written as 2C 01 00 00.
            for (int i = 0; i < 4; ++i)
                tpb.Byte(static_cast<unsigned char>((o.LockTimeout >> (8 * i)) & 0xFF));
        }
    }
    else
        tpb.Byte(isc_tpb_nowait);
    TStatus st;
    FImpl->Tra = Call([&] { return att->startTransaction(&st, tpb.Size(), tpb.Data()); });
}

bool TFBTransaction::Active() const { return FImpl->Tra != nullptr; }

void TFBTransaction::Commit()
{
    if (!FImpl->Tra)
        return;
    FImpl->Conn->Impl().CloseCursorsOf(this);
    TStatus st;
    // If this raises, Tra stays set: the transaction still counts as active and can be rolled
    // back.
    Call([&] { FImpl->Tra->commit(&st); });
    FImpl->Tra = nullptr;
    FImpl->Ended();
}

void TFBTransaction::Rollback()
{
    if (!FImpl->Tra)
        return;
    FImpl->Conn->Impl().CloseCursorsOf(this);
    TStatus st;
    Call([&] { FImpl->Tra->rollback(&st); });
    FImpl->Tra = nullptr;
    FImpl->Ended();
}

// Tra and the cursors stay, but a schema change is committed here too, so Ended must run.
void TFBTransaction::CommitRetaining()
{
    if (!FImpl->Tra)
        return;
    TStatus st;
    Call([&] { FImpl->Tra->commitRetaining(&st); });
    FImpl->Ended();
}

void TFBTransaction::RollbackRetaining()
{
    if (!FImpl->Tra)
        return;
    TStatus st;
    Call([&] { FImpl->Tra->rollbackRetaining(&st); });
    FImpl->Ended();
}

// ---------------------------------------------------------------------------

TFBTransactionGuard::~TFBTransactionGuard()
{
    if (FDone)
        return;
    try
    {
        FTx.Rollback();
    }
    catch (const EFBError&)
    {
        // Nothing sensible to do while leaving the scope; the server drops
        // the work of a transaction that cannot be rolled back here.
    }
}

void TFBTransactionGuard::Commit()
{
    FTx.Commit();
    // Reached only when the commit succeeded; after a failed one the destructor still rolls back.
    FDone = true;
}
