#pragma once
// A transaction on one connection. It starts on first use (or Start) and
// is rolled back when the object goes away while still active, so work is
// kept only by an explicit Commit.
#include <memory>

class TFBConnection;

enum class TFBIsolation
{
    ReadCommitted,   // read_committed, rec_version: sees committed changes
    Snapshot         // concurrency: a stable view from the start
};

struct TFBTransactionOptions
{
    TFBIsolation Isolation = TFBIsolation::ReadCommitted;
    bool ReadOnly = false;
    // Wait for locks held by other transactions instead of failing at once
    // with a lock conflict.
    bool Wait = false;
    int LockTimeout = 0;   // seconds when Wait is set; 0 waits without limit
};

class TFBTransaction
{
public:
    explicit TFBTransaction(TFBConnection& aConnection, const TFBTransactionOptions& aOptions = {});
    ~TFBTransaction();
    TFBTransaction(const TFBTransaction&) = delete;
    TFBTransaction& operator=(const TFBTransaction&) = delete;

    // Null once the connection was destroyed.
    TFBConnection* Connection() const;
    const TFBTransactionOptions& Options() const;
    // Takes effect at the next start.
    void SetOptions(const TFBTransactionOptions& aOptions);

    void Start();
    bool Active() const;
    // Commit and Rollback end the transaction (open cursors in it close);
    // on an inactive transaction they do nothing.
    void Commit();
    void Rollback();
    // Keep the transaction and its cursors open.
    void CommitRetaining();
    void RollbackRetaining();

    // The Firebird handles, for the layer's own classes (FBInternal.h).
    struct TImpl;
    TImpl& Impl() const { return *FImpl; }

private:
    std::unique_ptr<TImpl> FImpl;
};

// Commits when asked, otherwise rolls the transaction back at the end of
// the scope: for work on a transaction the caller does not own.
class TFBTransactionGuard
{
public:
    explicit TFBTransactionGuard(TFBTransaction& aTx) : FTx(aTx) {}
    ~TFBTransactionGuard();
    TFBTransactionGuard(const TFBTransactionGuard&) = delete;
    TFBTransactionGuard& operator=(const TFBTransactionGuard&) = delete;
    void Commit();

private:
    TFBTransaction& FTx;
    bool FDone = false;
};
