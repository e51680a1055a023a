// Tests through a Firebird server: they run when FB_TEST_SERVER names the
// server host (FB_TEST_PASSWORD holds the SYSDBA password); scripts/
// fb-test-server.sh starts one on loopback for 'make test'.
#include "FBTestSupport.h"

#include "platform/fb/FBServices.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Fixture for tests that need a running server. It holds the host and password from the
// environment and a temporary folder for the database files. The folder is named by its local
// path, so the server must see the same file system as the test.
class FBServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FHost = qEnvironmentVariable("FB_TEST_SERVER");
        // A skip in SetUp also keeps the test body from running, so the tests below can rely on a
        // host being set.
        if (FHost.isEmpty())
            GTEST_SKIP() << "FB_TEST_SERVER not set: no Firebird server to test against";
        FPassword = qEnvironmentVariable("FB_TEST_PASSWORD");
        ASSERT_TRUE(FDir.isValid());
        // The server may run as another user: let it into the folder.
        QFile::setPermissions(FDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                               QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther |
                                               QFileDevice::ExeOther);
    }

    // Builds the connect string from host and path; the empty middle argument leaves the port
    // unnamed.
    QString Remote(const QString& aFile) const
    {
        return TFBConnection::BuildConnectString(FHost, QString(), FDir.filePath(aFile));
    }

    // Sets only database and password, so the user name stays at the connection's default. With
    // aCreate the file is made and the connection is then used directly, without a separate
    // Connect.
    void Open(TFBConnection& aConn, const QString& aFile, bool aCreate)
    {
        aConn.SetDatabase(Remote(aFile));
        aConn.SetPassword(FPassword);
        if (aCreate)
            aConn.CreateDatabase();
        else
            aConn.Connect();
    }

    // Hands the service manager tests the same host and password that Open uses; a test can alter
    // its copy, as the wrong password test does.
    TFBServiceLogin Login() const
    {
        TFBServiceLogin login;
        login.Server = FHost;
        login.Password = FPassword;
        return login;
    }

    QString FHost;
    QString FPassword;
    QTemporaryDir FDir;
};

TEST_F(FBServerTest, CreatesQueriesAndCountsAttachmentsThroughTheServer)
{
    TFBConnection conn;
    Open(conn, "srv.fdb", true);
    EXPECT_TRUE(conn.IsRemote());
    EXPECT_EQ(conn.ODSVersion(), "12.0");
    EXPECT_EQ(conn.DatabaseInfo().SqlDialect, 1);
    // Only the last part of the path is compared, so the folder may be spelled differently by the
    // server.
    EXPECT_EQ(QFileInfo(conn.DatabaseFileName()).fileName(), "srv.fdb");
    conn.ExecuteImmediate("create table T (ID integer not null primary key, V varchar(20), B blob sub_type 1)");
    conn.DefaultTransaction().Commit();

    // V appears twice, so the single SetString below fills both the varchar and the text blob.
    TFBStatement ins(conn, nullptr, "insert into T values (:ID, :V, :V)");
    ins.ParamByName("ID").SetInt(1);
    ins.ParamByName("V").SetString(QString::fromUtf8("café €"));
    ins.Execute();
    conn.DefaultTransaction().Commit();

    TFBStatement q(conn, nullptr, "select V, B from T where ID = :ID");
    q.ParamByName("ID").SetInt(1);
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Field(0).AsString(), QString::fromUtf8("café €"));
    EXPECT_EQ(q.Field(1).AsText(), QString::fromUtf8("café €"));

    // The count covers attachments to this database: 1 for conn alone, 2 once second is open.
    EXPECT_EQ(conn.AttachmentCount(), 1);
    TFBConnection second;
    Open(second, "srv.fdb", false);
    EXPECT_EQ(conn.AttachmentCount(), 2);
}

TEST_F(FBServerTest, WrongPasswordIsALoginError)
{
    {
        // The database is created first, so the failure below can come only from the password and
        // not from a missing file.
        TFBConnection conn;
        Open(conn, "login.fdb", true);
    }
    TFBConnection conn(Remote("login.fdb"), "SYSDBA", FPassword + "-wrong");
    const EFBError e = CatchFB([&] { conn.Connect(); });
    EXPECT_TRUE(e.HasErrorCode(FBCode::Login)) << e.what();
    EXPECT_FALSE(conn.Connected());
}

TEST_F(FBServerTest, MissingDatabaseIsAnIoError)
{
    TFBConnection conn(Remote("missing.fdb"), "SYSDBA", FPassword);
    const EFBError e = CatchFB([&] { conn.Connect(); });
    EXPECT_TRUE(e.HasErrorCode(FBCode::IoError)) << e.what();
}

TEST_F(FBServerTest, BackupAndRestoreThroughTheServersServiceManager)
{
    {
        // The scope closes this connection before the backup starts. The table is committed before
        // the insert because Firebird does not let a statement use a table created in the same
        // transaction.
        TFBConnection conn;
        Open(conn, "src.fdb", true);
        conn.ExecuteImmediate("create table T (ID integer)");
        conn.DefaultTransaction().Commit();
        conn.ExecuteImmediate("insert into T values (7)");
        conn.DefaultTransaction().Commit();
    }
    TFBServices services(Login());
    const QString backup = FDir.filePath("src.fbk");
    QStringList lines;
    ASSERT_TRUE(services.Backup(FDir.filePath("src.fdb"), backup, [&](const QString& aLine, bool&) { lines << aLine; }));
    EXPECT_FALSE(lines.isEmpty());
    // The server writes the backup file, yet it is looked up locally, which again needs the shared
    // file system.
    EXPECT_TRUE(QFile::exists(backup));
    ASSERT_TRUE(services.Restore(backup, FDir.filePath("copy.fdb")));

    TFBConnection copy;
    Open(copy, "copy.fdb", false);
    TFBStatement q(copy, nullptr, "select ID from T");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Field(0).AsInteger(), 7);
}

TEST_F(FBServerTest, ServiceManagerRefusesAWrongPassword)
{
    TFBServiceLogin login = Login();
    login.Password += "-wrong";
    TFBServices services(login);
    // Neither file exists, but the error expected is the login one: the password is refused before
    // the database is looked for.
    const EFBError e = CatchFB([&] { services.Backup(FDir.filePath("none.fdb"), FDir.filePath("none.fbk")); });
    EXPECT_TRUE(e.HasErrorCode(FBCode::Login)) << e.what();
}

} // namespace
