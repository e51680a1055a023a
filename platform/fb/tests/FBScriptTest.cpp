/*
 * Runs whole SQL scripts on the fixture's database and checks what each leaves behind. The tests
 * cover who ends the transaction: the script's own COMMIT, a failure that undoes open work, the
 * automatic commit after definitions, or the caller who passed a transaction in.
 */
#include "FBTestSupport.h"

#include "platform/fb/FBScript.h"

namespace {

using FBScriptTest = FBDatabaseTest;

// The trigger body holds semicolons, so it needs the SET TERM switch. The double-quoted value is
// text only in dialect 1.
const char* const kSchema = R"(
/* Schema with a generator-filled key. */
SET SQL DIALECT 1;
CREATE TABLE CLIENTS (CLIENT_ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30), NOTE VARCHAR(30));
CREATE GENERATOR GEN_CLIENT_ID;
SET TERM ^ ;
CREATE TRIGGER CLIENTS_BI FOR CLIENTS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.CLIENT_ID IS NULL) THEN
    NEW.CLIENT_ID = GEN_ID(GEN_CLIENT_ID, 1);
  NEW.NOTE = 'added; by trigger';
END^
SET TERM ; ^
COMMIT WORK;
INSERT INTO CLIENTS (NAME) VALUES ('First');  -- the key comes from the trigger
INSERT INTO CLIENTS (NAME) VALUES ("Second; with a semicolon");
COMMIT;
)";

TEST_F(FBScriptTest, RunsStatementsTriggersAndCommits)
{
    TFBScript script(FConn);
    script.Execute(QString::fromUtf8(kSchema));
    // -1 means that no statement failed.
    EXPECT_EQ(script.FailedIndex(), -1);
    TFBStatement q(FConn, nullptr, "select CLIENT_ID, NAME, NOTE from CLIENTS order by CLIENT_ID");
    QStringList rows;
    for (q.Open(); !q.Eof(); q.Next())
        rows << QString("%1|%2|%3").arg(q.Field(0).AsInteger()).arg(q.Field(1).AsString(), q.Field(2).AsString());
    EXPECT_EQ(rows, (QStringList{"1|First|added; by trigger", "2|Second; with a semicolon|added; by trigger"}));
}

TEST_F(FBScriptTest, FailingStatementStopsTheScriptAndUndoesUncommittedWork)
{
    Exec("create table T (ID integer not null primary key)");
    TFBScript script(FConn);
    const QString text = "insert into T values (1);\ncommit;\ninsert into T values (2);\n"
                         "insert into T values (1);\ninsert into T values (3);";
    const EFBError e = CatchFB([&] { script.Execute(text); });
    EXPECT_EQ(e.ErrorCode(), FBCode::UniqueKeyViolation) << e.what();
    // The index counts from 0 and includes the commit: insert 1, commit, insert 2, then the
    // duplicate insert at 3.
    EXPECT_EQ(script.FailedIndex(), 3);
    EXPECT_EQ(script.FailedStatement(), "insert into T values (1)");
    // Row 1 was committed by the script; row 2 was still open and went with the failure.
    EXPECT_EQ(Value("select list(ID) from T").toString(), "1");
}

TEST_F(FBScriptTest, AutoDDLCommitsEachDefinitionBeforeItIsUsed)
{
    TFBScript script(FConn);
    const QString text = "create table A (X integer);\ninsert into A values (7);";
    EXPECT_THROW(script.Execute(text), EFBError);   // the table is not usable before a commit
    script.SetAutoDDL(true);
    // Creating A again works only because the failed run left no table behind.
    script.Execute(text);
    EXPECT_EQ(Value("select X from A").toLongLong(), 7);
}

TEST_F(FBScriptTest, RunsInTheCallersTransactionWithoutCommitting)
{
    Exec("create table T (ID integer)");
    TFBTransaction tx(FConn);
    TFBScript script(FConn);
    script.Execute("insert into T values (1); insert into T values (2);", tx);
    // The script must leave the caller's transaction open, or the rollback below could not remove
    // both rows.
    EXPECT_TRUE(tx.Active());
    tx.Rollback();
    EXPECT_EQ(Value("select count(*) from T").toLongLong(), 0);
}

} // namespace
