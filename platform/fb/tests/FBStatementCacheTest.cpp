// The prepared statements a connection keeps for reuse.
#include "FBTestSupport.h"

namespace {

// Fixture with a three-row table and a record of what Firebird was asked to prepare. A text that
// is run again without a new entry in FPrepared came from the cache.
class FBStatementCacheTest : public FBDatabaseTest
{
protected:
    void SetUp() override
    {
        FBDatabaseTest::SetUp();
        Exec("create table T (ID integer not null primary key, A smallint, B varchar(10))");
        Exec("insert into T (ID, A, B) values (1, 10, 'one')");
        Exec("insert into T (ID, A, B) values (2, 20, 'two')");
        Exec("insert into T (ID, A, B) values (3, 30, 'three')");
        // The monitor also reports direct executions; these are ignored. "Prepare: " has 9
        // characters, so mid(9) leaves the bare SQL, with '?' in place of the parameter names.
        FConn.SetMonitor([this](const QString& aLine) {
            if (aLine.startsWith("Prepare: "))
                FPrepared << aLine.mid(9);
        });
    }

    // The values of column 0 of a cached query, in order.
    QStringList Column(const QString& aSQL, TFBTransaction* aTx = nullptr)
    {
        // The statement is borrowed for this call only and goes back to the connection when q is
        // destroyed, so a call to Column leaves its text in the cache.
        TFBCachedStatement q(FConn, aTx, aSQL);
        QStringList values;
        for (q.Open(); !q->Eof(); q->Next())
            values << q->Field(0).AsTrimmedString();
        return values;
    }

    // Runs one fixed update text through the cache and returns the number of rows changed. The
    // text is the same on each call, so a repeated call should reuse the statement, even with
    // another transaction.
    qint64 Update(const QString& aB, int aA, int aID, TFBTransaction* aTx = nullptr)
    {
        TFBCachedStatement q(FConn, aTx, "update T set A = :A, B = :B where ID = :ID");
        q->ParamByName("A").SetInt(aA);
        q->ParamByName("B").SetString(aB);
        q->ParamByName("ID").SetInt(aID);
        q.Execute();
        return q->RowsAffected();
    }

    QStringList FPrepared;   // texts Firebird prepared, in order
};

TEST_F(FBStatementCacheTest, TheSameTextIsPreparedOnceAndStartsWithItsParametersCleared)
{
    const QString text = "select B from T where ID = :ID or A = :A order by ID";
    {
        TFBCachedStatement q(FConn, nullptr, text);
        EXPECT_FALSE(q.Reused());
        q->ParamByName("ID").SetInt(1);
        q->ParamByName("A").SetInt(30);
        q.Open();
        EXPECT_EQ(q->Field(0).AsTrimmedString(), "one");
    }
    // The count is taken after the scope, since the statement is handed back when q is destroyed.
    EXPECT_EQ(FConn.CachedStatementCount(), 1);
    {
        TFBCachedStatement q(FConn, nullptr, text);
        EXPECT_TRUE(q.Reused());
        // A left unset this time is NULL, not the 30 of the last use.
        q->ParamByName("ID").SetInt(2);
        QStringList names;
        for (q.Open(); !q->Eof(); q->Next())
            names << q->Field(0).AsTrimmedString();
        // Had A kept the 30 of the first use, row 3 would match as well and the result would be
        // "two", "three".
        EXPECT_EQ(names, QStringList({"two"}));
    }
    EXPECT_EQ(FPrepared.size(), 1);
    EXPECT_EQ(FConn.CachedStatementCount(), 1);
}

TEST_F(FBStatementCacheTest, EachUseRunsInTheTransactionItIsGiven)
{
    EXPECT_EQ(Update("kept", 11, 1), 1);   // prepared in the default transaction
    FConn.DefaultTransaction().Commit();
    {
        TFBTransaction tx(FConn);
        EXPECT_EQ(Update("undone", 12, 1, &tx), 1);
        EXPECT_EQ(Column("select B from T where ID = 1", &tx), QStringList({"undone"}));
        tx.Rollback();
    }
    // Two updates ran, in the default transaction and in tx, but the text was prepared once. A
    // kept statement is therefore not tied to the transaction it was prepared in.
    EXPECT_EQ(FPrepared.count("update T set A = ?, B = ? where ID = ?"), 1);
    // The rollback took the second update with it; the first stays.
    EXPECT_EQ(Value("select B from T where ID = 1").toString(), "kept");
}

TEST_F(FBStatementCacheTest, ATextInUseGetsAStatementOfItsOwn)
{
    const QString text = "select ID from T order by ID";
    Column(text);   // kept
    QStringList pairs;
    {
        TFBCachedStatement outer(FConn, nullptr, text);
        EXPECT_TRUE(outer.Reused());
        for (outer.Open(); !outer->Eof(); outer->Next())
        {
            TFBCachedStatement inner(FConn, nullptr, text);
            // The inner loop must not get the statement the outer loop is reading, or opening it
            // would disturb the outer cursor. The nine pairs below prove that both cursors advance
            // on their own.
            EXPECT_NE(&*inner, &*outer);
            for (inner.Open(); !inner->Eof(); inner->Next())
                pairs << outer->Field(0).AsString() + inner->Field(0).AsString();
        }
    }
    EXPECT_EQ(pairs, QStringList({"11", "12", "13", "21", "22", "23", "31", "32", "33"}));
    // Two statements existed for this text, but only one is kept once both are returned.
    EXPECT_EQ(FConn.CachedStatementCount(), 1);
}

TEST_F(FBStatementCacheTest, SchemaChangesThroughTheConnectionDropTheKeptStatements)
{
    // A way of running DDL through the connection; each one must empty the cache.
    struct TCase
    {
        const char* Route;
        std::function<void()> Change;
    };
    // Counts the columns added so far. It gives each ALTER a new name, C1 to C3, and the field
    // count expected at the end of each round: 4, 5, then 6.
    int column = 0;
    const std::vector<TCase> cases = {
        {"ExecuteImmediate", [&] { FConn.ExecuteImmediate(QString("alter table T add C%1 integer").arg(++column)); }},
        {"a statement",
         [&] {
             TFBStatement ddl(FConn, nullptr, QString("alter table T add C%1 integer").arg(++column));
             ddl.Execute();
         }},
        {"a cached statement",
         [&] {
             TFBCachedStatement ddl(FConn, nullptr, QString("alter table T add C%1 integer").arg(++column));
             ddl.Execute();
         }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Route);
        Column("select * from T");
        // Still 1 in later rounds: the statement that ended the round before has the same text and
        // is taken up again.
        ASSERT_EQ(FConn.CachedStatementCount(), 1);
        c.Change();
        // The kept statements go as soon as the DDL has run, before its commit.
        EXPECT_EQ(FConn.CachedStatementCount(), 0);
        // Prepared between the DDL and its commit: still the former shape,
        // so it goes at the commit too.
        Column("select * from T");
        EXPECT_EQ(FConn.CachedStatementCount(), 1);
        FConn.DefaultTransaction().Commit();
        EXPECT_EQ(FConn.CachedStatementCount(), 0);
        TFBCachedStatement all(FConn, nullptr, "select * from T");
        all.Open();
        // The new column shows only if the text was prepared again after the commit.
        EXPECT_EQ(all->FieldCount(), 3 + column);
    }
}

TEST_F(FBStatementCacheTest, ReconnectingDropsTheKeptStatements)
{
    Column("select B from T order by ID");
    Update("x", 1, 1);
    FConn.DefaultTransaction().Commit();
    // One select and one update text are kept.
    EXPECT_EQ(FConn.CachedStatementCount(), 2);
    FConn.Disconnect();
    EXPECT_EQ(FConn.CachedStatementCount(), 0);
    FConn.Connect();
    EXPECT_EQ(Column("select B from T order by ID"), QStringList({"x", "two", "three"}));
    // Prepared once before the disconnect and once after it.
    EXPECT_EQ(FPrepared.count("select B from T order by ID"), 2);
}

TEST_F(FBStatementCacheTest, AStatementBorrowedAcrossADisconnectIsNotKept)
{
    {
        // The statement is still borrowed while its attachment ends. The reconnect gives the
        // connection a new attachment, to which the old statement does not belong, so returning it
        // must not put it in the cache.
        TFBCachedStatement q(FConn, nullptr, "select B from T order by ID");
        q.Open();
        FConn.Disconnect();
        FConn.Connect();
    }
    EXPECT_EQ(FConn.CachedStatementCount(), 0);
    EXPECT_EQ(Column("select B from T order by ID"), QStringList({"one", "two", "three"}));
}

TEST_F(FBStatementCacheTest, AtMost64AreKeptTheLeastRecentlyUsedGoFirst)
{
    // Seventy different texts, 0 to 69, go through a cache of 64, so 0 to 5 are pushed out and 6
    // is the oldest left.
    for (int i = 0; i < 70; ++i)
        Column(QString("select %1 from T where ID = 1").arg(i));
    EXPECT_EQ(FConn.CachedStatementCount(), 64);
    FPrepared.clear();
    Column("select 69 from T where ID = 1");   // kept
    Column("select 6 from T where ID = 1");    // kept, the oldest one
    // This must come last: preparing text 5 again pushes out the least recently used one, which
    // would have been 6 had it not just been used.
    Column("select 5 from T where ID = 1");    // gone
    EXPECT_EQ(FPrepared, QStringList({"select 5 from T where ID = 1"}));
    EXPECT_EQ(FConn.CachedStatementCount(), 64);
}

// Another attachment widens two columns. A statement prepared before still
// expects the former types and fails in Firebird; it is prepared anew once
// and then takes the wider values.
TEST_F(FBStatementCacheTest, AStatementPreparedBeforeAnotherAttachmentsAlterIsPreparedAnew)
{
    const QString select = "select B from T order by ID";
    Update("old", 1, 1);
    EXPECT_EQ(Column(select), QStringList({"old", "two", "three"}));
    FConn.DefaultTransaction().Commit();
    ASSERT_EQ(FConn.CachedStatementCount(), 2);
    {
        TFBConnection other(FPath);
        other.Connect();
        // The changes come from an attachment of its own, so FConn sees no DDL and keeps both
        // statements with their former types.
        other.ExecuteImmediate("alter table T alter column B type varchar(40)");
        other.ExecuteImmediate("alter table T alter column A type integer");
        other.DefaultTransaction().Commit();
        // At 31 characters this no longer fits the varchar(10) the kept select was prepared for.
        other.ExecuteImmediate("update T set B = 'written by the other attachment' where ID = 2");
        other.DefaultTransaction().Commit();
    }
    FPrepared.clear();
    // Both values need the wider columns: the text has 26 characters and 100000 is beyond a
    // smallint's 32767.
    EXPECT_EQ(Update("longer than the former ten", 100000, 1), 1);
    EXPECT_EQ(Column(select), QStringList({"longer than the former ten", "written by the other attachment", "three"}));
    FConn.DefaultTransaction().Commit();
    // Each text was prepared exactly once more, and the callers saw no error.
    EXPECT_EQ(FPrepared, QStringList({"update T set A = ?, B = ? where ID = ?", select}));
    EXPECT_EQ(Value("select A from T where ID = 1").toInt(), 100000);
    EXPECT_EQ(FConn.CachedStatementCount(), 2);
}

// A value that does not fit an unchanged table fails as before: the one new
// preparation does not hide the error, stores nothing and is not kept.
TEST_F(FBStatementCacheTest, AValueThatDoesNotFitStillFails)
{
    Update("fits", 1, 1);
    FConn.DefaultTransaction().Commit();
    // The text has 19 characters for a varchar(10). Firebird reports string truncation under the
    // same code as arithmetic errors.
    const EFBError e = CatchFB([&] { Update("far longer than ten", 1, 1); });
    EXPECT_TRUE(e.HasErrorCode(FBCode::ArithExcept));
    FConn.DefaultTransaction().Rollback();
    EXPECT_EQ(FConn.CachedStatementCount(), 0);
    EXPECT_EQ(Value("select B from T where ID = 1").toString(), "fits");
}

TEST_F(FBStatementCacheTest, TheStatementsOfADestroyedConnectionAreHarmless)
{
    // A connection of its own, since the test destroys it while q is still borrowed.
    auto conn = std::make_unique<TFBConnection>(FPath);
    conn->Connect();
    auto q = std::make_unique<TFBCachedStatement>(*conn, nullptr, "select B from T order by ID");
    (*q).Open();
    {
        TFBCachedStatement kept(*conn, nullptr, "select A from T");
        kept.Open();
    }
    // Only the returned statement counts; q is in use and not part of the cache.
    EXPECT_EQ(conn->CachedStatementCount(), 1);
    conn.reset();
    // The borrowed statement has lost its link to the connection, so destroying it afterwards must
    // not reach for the connection and must not throw.
    EXPECT_EQ((*q)->Connection(), nullptr);
    EXPECT_NO_THROW(q.reset());
}

}   // namespace
