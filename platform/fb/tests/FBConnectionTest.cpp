/*
 * Tests connections against real database files: creating, connecting, dropping, the error codes
 * of failed attempts, and what happens to transactions and statements when their connection closes
 * or is destroyed. Most tests use the fixture's connection FConn on the file FPath and open
 * further connections to the same file where they need a second attachment. The last test does
 * without the fixture, since it expects no server to answer.
 */
#include "FBTestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <thread>

namespace {

using FBConnection = FBDatabaseTest;

TEST_F(FBConnection, NewDatabaseIsDialect1WithOds12AndTheRequestedPageSize)
{
    // The fixture's database has to go first, because CreateDatabase refuses a file that exists.
    FConn.Disconnect();
    QFile::remove(FPath);
    FConn.CreateDatabase(16384);
    ASSERT_TRUE(FConn.Connected());
    const TFBDatabaseInfo info = FConn.DatabaseInfo();
    EXPECT_EQ(info.ODSVersion(), "12.0");
    EXPECT_EQ(FConn.ODSVersion(), "12.0");
    EXPECT_EQ(info.SqlDialect, 1);
    EXPECT_EQ(info.PageSize, 16384);
    EXPECT_EQ(FConn.PageSize(), 16384);
    EXPECT_GT(info.Pages, 0);
    EXPECT_FALSE(info.ReadOnly);
    // Canonical paths are compared so that a symbolic link in either path makes no difference.
    EXPECT_EQ(QFileInfo(FConn.DatabaseFileName()).canonicalFilePath(), QFileInfo(FPath).canonicalFilePath());
    EXPECT_TRUE(info.FirebirdVersion.contains("3.0")) << info.FirebirdVersion.toStdString();
    // The database keeps dialect 1 for later connections too.
    FConn.Disconnect();
    EXPECT_FALSE(FConn.Connected());
    FConn.Connect();
    EXPECT_EQ(FConn.DatabaseInfo().SqlDialect, 1);
}

TEST_F(FBConnection, CountsUserAttachmentsOnly)
{
    EXPECT_EQ(FConn.AttachmentCount(), 1);
    {
        TFBConnection second(FPath);
        second.Connect();
        EXPECT_EQ(FConn.AttachmentCount(), 2);
        // The list has one entry per attachment, not per user: SYSDBA appears twice, once for
        // FConn itself.
        EXPECT_EQ(second.AttachedUsers(), (QStringList{"SYSDBA", "SYSDBA"}));
    }
    // The second connection was destroyed at the end of the block, and its attachment must be gone
    // with it.
    EXPECT_EQ(FConn.AttachmentCount(), 1);
}

TEST_F(FBConnection, ConnectFailuresKeepTheirFirebirdCodes)
{
    struct TCase
    {
        const char* What;
        QString Path;
        qint64 Code;
    };
    QFile junk(FDir.filePath("junk.fdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file exists and can be read, so the failure has to come from its content and not from
    // opening it.
    junk.write(QByteArray(32768, 'x'));
    junk.close();
    const TCase cases[] = {
        {"missing file", FDir.filePath("missing.fdb"), FBCode::IoError},
        {"not a database", junk.fileName(), FBCode::BadDbFormat},
    };
    for (const TCase& c : cases)
    {
        TFBConnection conn(c.Path);
        const EFBError e = CatchFB([&] { conn.Connect(); });
        EXPECT_TRUE(e.HasErrorCode(c.Code)) << c.What << ": " << e.what();
        EXPECT_LT(e.SQLCode(), 0) << c.What;
        EXPECT_FALSE(e.Message().isEmpty()) << c.What;
        EXPECT_FALSE(conn.Connected()) << c.What;
    }
}

TEST_F(FBConnection, ConnectStringsNameServersOrFiles)
{
    // Without a host the port is dropped as well, and the path stands alone.
    EXPECT_EQ(TFBConnection::BuildConnectString("", "3051", "/data/x.fdb"), "/data/x.fdb");
    EXPECT_EQ(TFBConnection::BuildConnectString("srv", "", "/data/x.fdb"), "srv:/data/x.fdb");
    EXPECT_EQ(TFBConnection::BuildConnectString("srv", "3051", "/data/x.fdb"), "srv/3051:/data/x.fdb");
    QString host, port, path;
    TFBConnection::SplitConnectString("srv/3051:/data/x.fdb", host, port, path);
    EXPECT_EQ(host, "srv");
    EXPECT_EQ(port, "3051");
    EXPECT_EQ(path, "/data/x.fdb");
    EXPECT_TRUE(TFBConnection::IsRemoteDatabase("localhost:/tmp/a.fdb"));
    // A colon counts as a host separator only in the right place: here it follows a slash and
    // belongs to the file name, and in the next line a single letter before it is a drive.
    EXPECT_FALSE(TFBConnection::IsRemoteDatabase("/tmp/a:b.fdb"));
    EXPECT_FALSE(TFBConnection::IsRemoteDatabase("C:\\data\\a.fdb"));
}

TEST_F(FBConnection, DropDatabaseRemovesTheFile)
{
    ASSERT_TRUE(QFile::exists(FPath));
    FConn.DropDatabase();
    EXPECT_FALSE(FConn.Connected());
    EXPECT_FALSE(QFile::exists(FPath));
}

// The insert runs in the default transaction and is not committed, so the disconnect must discard
// the row while the statement object lives on.
TEST_F(FBConnection, DisconnectRollsBackOpenWorkAndStatementsPrepareAgain)
{
    Exec("create table T (A integer)");
    TFBStatement ins(FConn, nullptr, "insert into T values (:A)");
    ins.ParamByName("A").SetInt(1);
    ins.Execute();
    FConn.Disconnect();
    EXPECT_FALSE(ins.Prepared());
    FConn.Connect();
    // The table itself is still there; only the uncommitted row is gone.
    EXPECT_EQ(Value("select count(*) from T").toLongLong(), 0);
    ins.Execute();   // prepares again, the parameter value kept
    FConn.DefaultTransaction().Commit();
    EXPECT_EQ(Value("select A from T").toLongLong(), 1);
}

TEST_F(FBConnection, ObjectsOutlivingTheirConnectionFailCleanly)
{
    auto conn = std::make_unique<TFBConnection>(FPath);
    conn->Connect();
    TFBTransaction tx(*conn);
    TFBStatement q(*conn, &tx, "select 1 from rdb$database");
    q.Open();
    // Destroys the connection while a cursor is open and the transaction is active. Both objects
    // outlive it and must report a null connection, then raise EFBError on use instead of reaching
    // into freed memory.
    conn.reset();
    EXPECT_EQ(q.Connection(), nullptr);
    EXPECT_EQ(tx.Connection(), nullptr);
    EXPECT_FALSE(tx.Active());
    EXPECT_THROW(q.Open(), EFBError);
    EXPECT_THROW(tx.Start(), EFBError);
}

TEST_F(FBConnection, ThreadsWorkEachOnTheirOwnConnection)
{
    Exec("create table T (THREAD_NO integer, N integer)");
    constexpr int kThreads = 4;
    constexpr int kRows = 25;
    std::vector<std::thread> threads;
    // Sized before the threads start, so that each one writes only its own element and no lock is
    // needed.
    std::vector<QString> errors(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            try
            {
                TFBConnection conn(FPath);
                conn.Connect();
                TFBTransaction tx(conn);
                TFBStatement ins(conn, &tx, "insert into T values (:T, :N)");
                // Set once: the value stays between executions, and only N changes in the loop.
                ins.ParamByName("T").SetInt(t);
                for (int n = 0; n < kRows; ++n)
                {
                    ins.ParamByName("N").SetInt(n);
                    ins.Execute();
                }
                tx.Commit();
            }
            catch (const EFBError& e)
            {
                // An exception leaving a thread function would end the whole process, so the
                // message is kept and checked after the join.
                errors[static_cast<size_t>(t)] = e.Message();
            }
        });
    for (auto& th : threads)
        th.join();
    for (const QString& e : errors)
        EXPECT_TRUE(e.isEmpty()) << e.toStdString();
    EXPECT_EQ(Value("select count(distinct THREAD_NO) from T").toLongLong(), kThreads);
    // 4 threads with 25 rows each make 100; a lost insert or commit would lower the count.
    EXPECT_EQ(Value("select count(*) from T").toLongLong(), kThreads * kRows);
}

TEST_F(FBConnection, CreatingOverAnExistingFileFails)
{
    TFBConnection other(FPath);
    // FPath already holds the fixture's database, which a create must not overwrite.
    EXPECT_THROW(other.CreateDatabase(), EFBError);
    EXPECT_FALSE(other.Connected());
}

} // namespace

namespace {

// In the connect string the port follows the slash after the host, so the attempt goes over the
// network and fails before any database file matters.
TEST(FBConnectionNoServer, UnreachableServerIsANetworkError)
{
    // Nothing listens on port 1 of the loopback interface.
    TFBConnection conn("127.0.0.1/1:/tmp/none.fdb", "SYSDBA", "x");
    const EFBError e = CatchFB([&] { conn.Connect(); });
    EXPECT_TRUE(e.HasErrorCode(FBCode::NetworkError)) << e.what();
    EXPECT_FALSE(conn.Connected());
}

} // namespace
