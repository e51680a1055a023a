#pragma once
// The transaction of one data-module operation: the caller's when one is
// given (never committed here: the caller decides), else one of the
// operation's own, committed by Done and rolled back when the operation
// ends without it (an exception on the way).
//
//   TGivenOrOwnTransaction tx(FDBAccess, aTx);
//   Exec(..., tx.Tx());
//   tx.Done();
#include "database/DBAccess.h"
#include "platform/fb/FBTransaction.h"

#include <memory>

class TGivenOrOwnTransaction
{
public:
    TGivenOrOwnTransaction(TDBAccess& aDB, TFBTransaction* aGiven, bool aReadOnly = false)
    {
        if (!aGiven)
            FOwn = aDB.CreateTransaction(aReadOnly);
        FTx = aGiven ? aGiven : FOwn.get();
    }
    TGivenOrOwnTransaction(const TGivenOrOwnTransaction&) = delete;
    TGivenOrOwnTransaction& operator=(const TGivenOrOwnTransaction&) = delete;

    TFBTransaction* Tx() const { return FTx; }
    // Commits the operation's own transaction; nothing for a given one.
    void Done()
    {
        if (FOwn)
            FOwn->Commit();
    }

private:
    std::unique_ptr<TFBTransaction> FOwn;
    TFBTransaction* FTx = nullptr;
};
