// The prepared statements a connection keeps for reuse.
#include "platform/fb/FBInternal.h"

using namespace fbi;

namespace {

// What a statement prepared before another attachment changed its tables
// meets in Firebird: the values no longer fit the column types it was
// prepared on, or the engine calls its metadata obsolete.
bool PreparedOnFormerSchema(const EFBError& aError)
{
    return aError.HasErrorCode(FBCode::ArithExcept) || aError.HasErrorCode(FBCode::ObsoleteMetadata);
}

}   // namespace

// ---------------------------------------------------------------------------
// TFBStatementCache

std::unique_ptr<TFBStatement> TFBStatementCache::Take(const QString& aSQL)
{
    const auto found = Index.find(aSQL);
    if (found == Index.end())
        return nullptr;
    std::unique_ptr<TFBStatement> statement = std::move(found.value()->second);
    Entries.erase(found.value());
    Index.erase(found);
    return statement;
}

void TFBStatementCache::Put(const QString& aSQL, std::unique_ptr<TFBStatement> aStatement)
{
    if (Index.contains(aSQL))
        return;   // aStatement goes: the one kept serves as well
    Entries.emplace_front(aSQL, std::move(aStatement));
    Index.insert(aSQL, Entries.begin());
    while (Entries.size() > static_cast<std::size_t>(Capacity))
    {
        Index.remove(Entries.back().first);
        Entries.pop_back();
    }
}

void TFBStatementCache::Clear()
{
    ++Generation;
    Index.clear();
    // Moved out first: a statement's destructor reaches back into its
    // connection, which must not see a list half destroyed.
    auto entries = std::move(Entries);
    Entries.clear();
    entries.clear();
}

// ---------------------------------------------------------------------------
// TFBCachedStatement

TFBCachedStatement::TFBCachedStatement(TFBConnection& aConnection, TFBTransaction* aTx, const QString& aSQL)
    : FSQL(aSQL)
{
    if (aTx && aTx->Connection() != &aConnection)
        Fail(QStringLiteral("The transaction belongs to another connection."));
    TFBStatementCache& cache = aConnection.Impl().Cache;
    FGeneration = cache.Generation;
    FStatement = cache.Take(aSQL);
    FReused = FStatement != nullptr;
    if (FReused)
    {
        // A parameter not set by this use is NULL, as on a new statement.
        FStatement->ClearParams();
        FStatement->SetTransaction(aTx);
    }
    else
        FStatement = std::make_unique<TFBStatement>(aConnection, aTx, aSQL);
}

TFBCachedStatement::~TFBCachedStatement()
{
    TFBConnection* connection = FStatement->Connection();
    if (FFailed || !connection || !connection->Connected() || !FStatement->Prepared())
        return;
    TFBStatementCache& cache = connection->Impl().Cache;
    if (cache.Generation != FGeneration)
        return;   // the schema changed or the connection was reset meanwhile
    FStatement->Close();
    FStatement->SetTransaction(nullptr);
    cache.Put(FSQL, std::move(FStatement));
}

template <class F>
void TFBCachedStatement::Run(F&& aRun)
{
    FFailed = true;
    try
    {
        aRun();
    }
    catch (const EFBError& e)
    {
        if (!FReused || !PreparedOnFormerSchema(e))
            throw;
        FReused = false;
        FStatement->Unprepare();
        aRun();
    }
    FFailed = false;
}

void TFBCachedStatement::Open()
{
    Run([this] { FStatement->Open(); });
}

void TFBCachedStatement::Execute()
{
    Run([this] { FStatement->Execute(); });
}
