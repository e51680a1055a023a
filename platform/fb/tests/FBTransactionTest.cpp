/*
 * Tests when transactions start and end, what that does to statements, and how TFBDataSet keeps
 * rows beyond it. The transaction fixture creates a table T with one committed row; the data set
 * fixture derives from it and adds two more. Tests do their work in transactions of their own and
 * then often call Count, which looks from the default transaction and so sees what was really
 * committed. Some open a second connection to the same file to act as another user.
 */
#include "FBTestSupport.h"

#include "platform/fb/FBDataSet.h"

namespace {

// T starts with one committed row in each test, so the counts expected below are that row plus
// whatever was committed since.
class FBTransactionTest : public FBDatabaseTest
{
protected:
    void SetUp() override
    {
        FBDatabaseTest::SetUp();
        Exec("create table T (ID integer not null primary key, V varchar(10))");
        Exec("insert into T values (1, 'one')");
    }

    // Runs in the default transaction and leaves it active. A later call still sees rows that
    // others committed in between.
    long long Count() { return Value("select count(*) from T").toLongLong(); }

    // The transaction needn't be started beforehand: executing the statement starts it. Committing
    // is left to the caller.
    void Insert(TFBTransaction& aTx, int aId)
    {
        TFBStatement ins(FConn, &aTx, "insert into T (ID) values (:ID)");
        ins.ParamByName("ID").SetInt(aId);
        ins.Execute();
    }
};

TEST_F(FBTransactionTest, WorkIsRolledBackUnlessCommitted)
{
    {
        // Leaving the block without a commit destroys the transaction, which must undo the insert.
        TFBTransaction tx(FConn);
        EXPECT_FALSE(tx.Active());
        Insert(tx, 2);
        EXPECT_TRUE(tx.Active());
    }
    EXPECT_EQ(Count(), 1);
    {
        TFBTransaction tx(FConn);
        Insert(tx, 3);
        tx.Commit();
        EXPECT_FALSE(tx.Active());
    }
    EXPECT_EQ(Count(), 2);
}

TEST_F(FBTransactionTest, GuardRollsBackTheDefaultTransactionUnlessCommitted)
{
    TFBTransaction& tx = FConn.DefaultTransaction();
    {
        TFBTransactionGuard guard(tx);
        Insert(tx, 2);
    }
    EXPECT_FALSE(tx.Active());
    {
        TFBTransactionGuard guard(tx);
        // Key 2 can be inserted again only because the first guard rolled it back; otherwise this
        // would be a duplicate.
        Insert(tx, 2);
        guard.Commit();
    }
    EXPECT_EQ(Count(), 2);
}

TEST_F(FBTransactionTest, DefaultTransactionStartsOnFirstUse)
{
    FConn.DefaultTransaction().Commit();
    EXPECT_FALSE(FConn.DefaultTransaction().Active());
    TFBStatement q(FConn, nullptr, "select ID from T");
    q.Open();
    EXPECT_TRUE(FConn.DefaultTransaction().Active());
    EXPECT_EQ(&q.Transaction(), &FConn.DefaultTransaction());
}

TEST_F(FBTransactionTest, CommitRetainingKeepsTheTransactionAndCursorOpen)
{
    TFBTransaction tx(FConn);
    Insert(tx, 2);
    TFBStatement q(FConn, &tx, "select ID from T order by ID");
    q.Open();
    tx.CommitRetaining();
    EXPECT_TRUE(tx.Active());
    EXPECT_TRUE(q.Active());
    // Moves on from the row fetched before CommitRetaining, which shows that the cursor itself
    // survived and wasn't reopened.
    q.Next();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Field(0).AsInteger(), 2);
    tx.Rollback();   // nothing left to undo: the insert was committed
    EXPECT_FALSE(q.Active());
    EXPECT_EQ(Count(), 2);
}

TEST_F(FBTransactionTest, CommitClosesCursorsOfThatTransactionOnly)
{
    TFBTransaction a(FConn);
    TFBTransaction b(FConn);
    TFBStatement qa(FConn, &a, "select ID from T");
    TFBStatement qb(FConn, &b, "select ID from T");
    qa.Open();
    qb.Open();
    a.Commit();
    EXPECT_FALSE(qa.Active());
    // A closed statement reports Eof, so a loop over it ends.
    EXPECT_TRUE(qa.Eof());
    EXPECT_TRUE(qb.Active());
    EXPECT_EQ(qb.Field(0).AsInteger(), 1);
}

TEST_F(FBTransactionTest, SnapshotKeepsItsViewWhileReadCommittedSeesNewRows)
{
    TFBTransaction snap(FConn, {TFBIsolation::Snapshot, true});
    TFBTransaction committed(FConn, {TFBIsolation::ReadCommitted, true});
    // Started before the other connection writes. Left to start on first use, the snapshot would
    // begin after the insert and count 2 rows as well.
    snap.Start();
    committed.Start();
    {
        TFBConnection other(FPath);
        other.Connect();
        TFBTransaction tx(other);
        TFBStatement ins(other, &tx, "insert into T (ID) values (9)");
        ins.Execute();
        tx.Commit();
    }
    TFBStatement qs(FConn, &snap, "select count(*) from T");
    TFBStatement qc(FConn, &committed, "select count(*) from T");
    qs.Open();
    qc.Open();
    EXPECT_EQ(qs.Field(0).AsInteger(), 1);
    EXPECT_EQ(qc.Field(0).AsInteger(), 2);
}

TEST_F(FBTransactionTest, ReadOnlyTransactionRefusesWrites)
{
    TFBTransaction ro(FConn, {TFBIsolation::ReadCommitted, true});
    EXPECT_THROW(Insert(ro, 5), EFBError);
}

TEST_F(FBTransactionTest, ConcurrentUpdateFailsAtOnceWithoutWait)
{
    TFBConnection other(FPath);
    other.Connect();
    TFBTransaction mine(FConn);
    TFBTransaction theirs(other);
    TFBStatement u1(FConn, &mine, "update T set V = 'a' where ID = 1");
    TFBStatement u2(other, &theirs, "update T set V = 'b' where ID = 1");
    // Left uncommitted, so the row stays locked while the second connection tries to change it.
    u1.Execute();
    const EFBError e = CatchFB([&] { u2.Execute(); });
    // Which of these codes is reported can differ, so any of them is accepted.
    EXPECT_TRUE(e.HasErrorCode(FBCode::Deadlock) || e.HasErrorCode(FBCode::UpdateConflict) ||
                e.HasErrorCode(FBCode::LockConflict))
        << e.what();
    EXPECT_TRUE(theirs.Active());   // the failure leaves the transaction for the caller to end
}

TEST_F(FBTransactionTest, StatementOfADestroyedTransactionFailsInsteadOfSwitching)
{
    // Held by pointer so that it can be destroyed while the statement still exists.
    auto tx = std::make_unique<TFBTransaction>(FConn);
    TFBStatement q(FConn, tx.get(), "select ID from T");
    q.Open();
    tx.reset();
    EXPECT_FALSE(q.Active());
    // Falling back to the default transaction without a word could put work in the wrong place, so
    // the caller has to choose it through SetTransaction(nullptr).
    EXPECT_THROW(q.Open(), EFBError);
    q.SetTransaction(nullptr);
    q.Open();
    EXPECT_FALSE(q.Eof());
}

TEST_F(FBTransactionTest, StatementRefusesATransactionOfAnotherConnection)
{
    TFBConnection other(FPath);
    other.Connect();
    TFBTransaction tx(other);
    EXPECT_THROW(TFBStatement(FConn, &tx, "select 1 from rdb$database"), EFBError);
}

// ---------------------------------------------------------------------------

class FBDataSetTest : public FBTransactionTest
{
protected:
    void SetUp() override
    {
        FBTransactionTest::SetUp();
        Exec("insert into T values (2, 'two')");
        Exec("insert into T values (3, null)");
    }
};

// Open reads all rows into memory, so moving back and forth works after the commit, unlike with a
// statement's cursor.
TEST_F(FBDataSetTest, HoldsAllRowsAfterTheTransactionEnds)
{
    TFBTransaction tx(FConn);
    TFBDataSet ds(FConn, &tx, "select ID, V from T where ID >= :Min order by ID");
    ds.ParamByName("Min").SetInt(1);
    ds.Open();
    tx.Commit();
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.FieldByName("v").AsString(), "one");
    ds.Last();
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 3);
    EXPECT_TRUE(ds.FieldByName("V").IsNull());
    ds.Prior();
    EXPECT_EQ(ds.FieldByName("V").AsString(), "two");
    ds.Next();
    // The first Next goes from row 2 to row 3, this one past the end.
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.FieldByName("ID").IsNull());   // no current row
    QList<int> ids;
    for (ds.First(); !ds.Eof(); ds.Next())
        ids << ds.Field(0).AsInteger();
    EXPECT_EQ(ids, (QList<int>{1, 2, 3}));
}

TEST_F(FBDataSetTest, LocateFindsRowsByValue)
{
    TFBDataSet ds(FConn, nullptr, "select ID, V from T order by ID");
    ds.Open();
    EXPECT_TRUE(ds.Locate("V", "two"));
    // RecNo counts from 0, so the second row is 1.
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_TRUE(ds.Locate("ID", 3));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 3);
    EXPECT_FALSE(ds.Locate("V", "nine"));
    // A failed search leaves the position where it was, on the third row.
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_TRUE(ds.Locate("V", QVariant()));
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 3);
}

TEST_F(FBDataSetTest, RefreshSeesNewRowsAndEmptyResultIsEof)
{
    TFBDataSet ds(FConn, nullptr, "select ID from T where ID > :Min");
    ds.ParamByName("Min").SetInt(10);
    ds.Open();
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_TRUE(ds.Eof());
    // Exec commits the default transaction, which the data set also uses. Refresh then runs the
    // query again with Min still 10, and 11 qualifies.
    Exec("insert into T values (11, 'x')");
    ds.Refresh();
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldNames(), QStringList{"ID"});
}

} // namespace
