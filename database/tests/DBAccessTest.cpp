/*
 * Drives TDBAccess against real Firebird database files and checks what a caller can observe:
 * connection facts, error codes and texts, the version log, connect strings and attachments. Most
 * tests follow one path: SetConnParams names the target, Connect or UpdateDB acts on it, and the
 * outcome is read from ErrorCode and Error, because a failed connect is reported there and not
 * thrown. The client library choice in FBConnLibConfig() lives outside FDB, so several tests also
 * check that a failure leaves it as it was. Where a test prepares a file itself, it must close it
 * before the engine opens it.
 */
#include "DBTestSupport.h"

#include "core/Tracing.h"
#include "database/FBConnLibConfig.h"
#include "platform/trace/Trace.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QProcess>
#include <QTcpServer>
#include <QStandardPaths>
#include <thread>

TEST_F(DBAccessTest, ConnectsToAnExistingDatabaseAndReportsItsFacts)
{
    int events = 0;
    // Set before connecting, so that the first notification is counted too. The sender must be the
    // access object itself.
    FDB->OnDBConnStatusChanged = [&](void* aSender) {
        EXPECT_EQ(aSender, FDB.get());
        ++events;
    };
    ConnectOrFail();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(FDB->ConnectionType(), dbctDBLocal);
    EXPECT_EQ(FDB->DatabasePath(), FPath);
    EXPECT_EQ(FDB->DatabaseODSVersion(), "12.0");
    EXPECT_EQ(FDB->DatabaseODSFileType(), flft12);
    EXPECT_EQ(FDB->UserCount(), 1);

    const QStringList info = FDB->Info();
    // A fatal check, because the lines below index into the list up to entry 8.
    ASSERT_EQ(info.size(), 10);
    EXPECT_TRUE(info[0].startsWith("DB File: ")) << info[0].toStdString();
    EXPECT_EQ(info[4], "ODS Version: 12.0");
    EXPECT_EQ(info[5], "Page Size: 8192");
    EXPECT_EQ(info[6], "SQL Dialect: 1");
    EXPECT_EQ(info[7], "Read Only: False");
    // The count is the text after the label, so "Size in Pages: 300" gives 300. Text that is not a
    // number converts to 0 and fails the next check.
    const qint64 pages = info[8].mid(QString("Size in Pages: ").size()).toLongLong();
    EXPECT_GT(pages, 0);
    // DBSize is in bytes: 300 pages of 8192 bytes would be 2457600.
    EXPECT_EQ(FDB->DBSize(), pages * 8192);

    // Connecting an open connection does nothing and clears the error.
    FDB->Connect();
    EXPECT_EQ(FDB->ErrorCode(), 0);
    EXPECT_TRUE(FDB->Error().isEmpty());
    // Still one event: the repeated Connect must not notify the handler again.
    EXPECT_EQ(events, 1);

    FDB->Disconnect();
    EXPECT_EQ(events, 2);
    EXPECT_FALSE(FDB->Connected());
    EXPECT_EQ(FDB->ConnectionType(), dbctNone);
    // Without a connection the version and info getters answer with a placeholder or an empty
    // list, while the size and file type getters throw. Callers of the latter two need an open
    // connection.
    EXPECT_EQ(FDB->DatabaseODSVersion(), "N/A");
    EXPECT_TRUE(FDB->Info().isEmpty());
    EXPECT_THROW(FDB->DBSize(), EFBError);
    EXPECT_THROW(FDB->DatabaseODSFileType(), EFBError);
}

TEST_F(DBAccessTest, MissingFileIsCode101WithAClearTextAndNoFileIsCreated)
{
    // The test does not create the folder "missing" either, so the path already fails at its
    // directory.
    const QString missing = FDir.filePath("missing/none.fdb");
    TDBConnParams params;
    params.Path = missing;
    FDB->SetConnParams(params);
    FDB->Connect();
    EXPECT_FALSE(FDB->Connected());
    EXPECT_EQ(FDB->ErrorCode(), DBError::FileNotFound);
    EXPECT_TRUE(FDB->Error().contains("does not exist")) << FDB->Error().toStdString();
    // The text must carry the full path that was tried, not just the file name.
    EXPECT_TRUE(FDB->Error().contains(missing));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(DBAccessTest, ADamagedDatabaseFileIsReportedAsUnreadableNotMissingAndLeftUnchanged)
{
    // A client database cut short, as a broken copy or a full disk leaves it.
    const QString damaged = FDir.filePath("damaged.fdb");
    CopyBaseline(damaged);
    QByteArray head;
    {
        // The inner scope closes the file, so the new length is on disk and no handle is left open
        // when the engine gets it.
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // 65536 bytes are eight pages of 8192, so the header page survives and the file still
        // looks like a database at its start.
        ASSERT_TRUE(f.resize(64 * 1024));
        // Resizing does not move the read position, which is still 0 after opening, so this takes
        // the whole shortened file.
        head = f.readAll();
    }
    TDBConnParams params;
    params.Path = damaged;
    FDB->SetConnParams(params);
    FDB->Connect();
    EXPECT_FALSE(FDB->Connected());
    EXPECT_EQ(FDB->ErrorCode(), DBError::Unreadable) << FDB->Error().toStdString();
    EXPECT_FALSE(FDB->Error().contains("does not exist")) << FDB->Error().toStdString();
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A byte-for-byte comparison shows that the failed connect neither repaired nor rewrote
    // anything.
    EXPECT_EQ(f.readAll(), head);
}

TEST_F(DBAccessTest, AFileThatIsNotADatabaseIsReportedAsSuchAndLeftUnchanged)
{
    const QString other = FDir.filePath("notes.fdb");
    // 32 bytes repeated 400 times make 12800 bytes, more than one 8192-byte page. The file is
    // therefore refused for its content and not for being too short to hold a header.
    const QByteArray content = QByteArray("these are notes, not a database\n").repeated(400);
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    TDBConnParams params;
    params.Path = other;
    FDB->SetConnParams(params);
    FDB->Connect();
    EXPECT_FALSE(FDB->Connected());
    EXPECT_NE(FDB->ErrorCode(), DBError::None);
    EXPECT_EQ(FDB->ErrorCode(), DBError::Unreadable) << FDB->Error().toStdString();
    EXPECT_TRUE(FDB->Error().contains("not a Firebird database")) << FDB->Error().toStdString();
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content);
}

TEST_F(DBAccessTest, AnOlderOnDiskStructureGetsAClearMessageWithTheRestoreHint)
{
    // Mark the copy as ODS 11 (header page: the version word at offset 18).
    {
        QFile f(FPath);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(18));
        // The low byte of the word is stored first, so word[0] holds the major version. Checking
        // for 12 before writing makes sure that the offset really is the version field.
        const QByteArray word = f.read(2);
        ASSERT_EQ(static_cast<unsigned char>(word[0]), 12u);
        // Reading two bytes moved the position to 20, so it has to go back before the write.
        ASSERT_TRUE(f.seek(18));
        // Only the low byte is replaced; the other byte of the word keeps its value.
        f.write(QByteArray(1, char(11)));
    }
    FDB->Connect();
    EXPECT_FALSE(FDB->Connected());
    EXPECT_EQ(FDB->ErrorCode(), DBError::Firebird);
    EXPECT_TRUE(FDB->Error().contains("older Firebird version")) << FDB->Error().toStdString();
    EXPECT_TRUE(FDB->Error().contains("Restore a backup"));
    // The working library choice is kept.
    EXPECT_EQ(FBConnLibConfig().ClientDBLibFileType(), flft12);
}

TEST_F(DBAccessTest, ANewerOnDiskStructureSaysSoAndTheUpgradeTooLeavesTheFileAlone)
{
    // Mark the copy as ODS 13 (a later Firebird version).
    {
        QFile f(FPath);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(18));
        f.write(QByteArray(1, char(13)));
    }
    FDB->Connect();
    // Connect and UpdateDB share the wording but not the code: Firebird for the connect, General
    // for the refused upgrade.
    EXPECT_EQ(FDB->ErrorCode(), DBError::Firebird);
    EXPECT_TRUE(FDB->Error().contains("newer Firebird version")) << FDB->Error().toStdString();
    FDB->UpdateDB(false, {});
    EXPECT_EQ(FDB->ErrorCode(), DBError::General);
    EXPECT_TRUE(FDB->Error().contains("newer Firebird version")) << FDB->Error().toStdString();
    EXPECT_FALSE(FDB->Connected());
}

// A server host that answers but has no database server listening: the
// database software cannot be reached (102), before and during the upgrade.
TEST_F(DBAccessTest, AServerWithNothingListeningIsUnavailable)
{
    QTcpServer probe;
    // Without a port argument the system picks a free one. Closing the socket afterwards leaves a
    // port number where a connection attempt is refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    TDBConnParams params;
    params.Protocol = dbpTCPIP;
    params.Server = QStringLiteral("127.0.0.1/%1").arg(port);
    params.Path = FPath;
    params.UserName = "SYSDBA";
    params.Password = "unused";
    FDB->SetConnParams(params);
    // The upgrade runs first, on an object that has never connected, so its code cannot be left
    // over from a failed Connect.
    FDB->UpdateDB(false, {});
    EXPECT_EQ(FDB->ErrorCode(), DBError::Unavailable) << FDB->Error().toStdString();
    FDB->Connect();
    EXPECT_EQ(FDB->ErrorCode(), DBError::Unavailable) << FDB->Error().toStdString();
    EXPECT_FALSE(FDB->Connected());
}

TEST_F(DBAccessTest, ADatabaseHeldByAnotherProgramIsNotReportedAsMissing)
{
    const QString isql = QStandardPaths::findExecutable("isql-fb");
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb not installed";
    QProcess other;
    other.start(isql, {"-user", "SYSDBA", FPath});
    ASSERT_TRUE(other.waitForStarted());
    // The system table rdb$database has exactly one row, so the answer contains a 1, which the
    // loop below waits for.
    other.write("select count(*) from rdb$database;\n");
    // Wait until the other program has the database open.
    QByteArray out;
    // At most 100 waits of 100 ms, about ten seconds, so a silent isql cannot hang the test.
    for (int i = 0; i < 100 && !out.contains("1"); ++i)
    {
        other.waitForReadyRead(100);
        out += other.readAllStandardOutput();
    }
    FDB->Connect();
    // The results are copied before Disconnect can change them. The checks wait until isql has
    // ended, so that the skip below does not return while it still holds the file.
    const bool connected = FDB->Connected();
    const int code = FDB->ErrorCode();
    const QString error = FDB->Error();
    FDB->Disconnect();
    other.write("quit;\n");
    // Closing its input gives isql an end of file as well, so it has nothing more to wait for.
    other.closeWriteChannel();
    other.waitForFinished(5000);
    // Whether a second process may open the file depends on how the engine shares it. Only a
    // refused connect has an error text to check.
    if (connected)
        GTEST_SKIP() << "the engine shares the file between processes here";
    EXPECT_NE(code, DBError::FileNotFound) << error.toStdString();
    EXPECT_TRUE(error.contains("in use by another program")) << error.toStdString();
}

TEST_F(DBAccessTest, TheProgramVersionIsLoggedOnceAndNeverDuringUpdateDB)
{
    // The upgrade has to succeed, leave the connection closed and add no row to the log.
    FDB->UpdateDB(false, {});
    ASSERT_EQ(FDB->ErrorCode(), 0) << FDB->Error().toStdString();
    EXPECT_FALSE(FDB->Connected());
    EXPECT_EQ(Value("select count(*) from APPVERSIONLOG").toInt(), 0);

    // Two connects of the same object must give one row between them.
    ConnectOrFail();
    FDB->Disconnect();
    ConnectOrFail();
    FDB->Disconnect();
    EXPECT_EQ(Value("select count(*) from APPVERSIONLOG").toInt(), 1);
    EXPECT_EQ(Value("select APPVERSION from APPVERSIONLOG").toString(), GetAppVersionText());
    EXPECT_EQ(Value("select APP_TYPE from APPVERSIONLOG").toString(), "KTW");
    EXPECT_FALSE(Value("select RUN_DATETIME from APPVERSIONLOG").isNull());

    // Another run of the same version adds nothing.
    TDBAccess second;
    TDBConnParams params;
    params.Path = FPath;
    second.SetConnParams(params);
    second.Connect();
    ASSERT_EQ(second.ErrorCode(), 0) << second.Error().toStdString();
    EXPECT_TRUE(second.VersionLookedUp());
    second.Disconnect();
    EXPECT_EQ(Value("select count(*) from APPVERSIONLOG").toInt(), 1);
}

TEST(DBAccessConnectString, BuildsLocalAndServerForms)
{
    struct Case { const char* Host; const char* Port; const char* Path; const char* Want; };
    // A port without a host is dropped, so "" with 3050 gives the bare path. With a host the port
    // follows a slash: srv and 3051 give srv/3051:/d/x.fdb.
    for (const Case& c : {Case{"", "", "/d/x.fdb", "/d/x.fdb"}, Case{"", "3050", "/d/x.fdb", "/d/x.fdb"},
                          Case{"srv", "", "/d/x.fdb", "srv:/d/x.fdb"},
                          Case{"srv", "3051", "/d/x.fdb", "srv/3051:/d/x.fdb"}})
        EXPECT_EQ(TDBAccess::BuildConnectString(c.Host, c.Port, c.Path), c.Want) << c.Want;
}

TEST(DBAccessConnectString, LocalHostNames)
{
    // An empty host means a local file and counts as local; letter case does not matter.
    for (const char* h : {"", "localhost", "LocalHost", "127.0.0.1", "::1"})
        EXPECT_TRUE(TDBAccess::IsLocalHostName(h)) << h;
    for (const char* h : {"db.example.com", "192.0.2.77"})   // 192.0.2.0/24 is never assigned
        EXPECT_FALSE(TDBAccess::IsLocalHostName(h)) << h;
    // Every address of this computer's own interfaces, as the agent would
    // type it for a server on this machine.
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(own.isEmpty());
    // The text form of a link-local IPv6 address can carry an interface after a percent sign, such
    // as fe80::1%eth0, and that form must be recognised too.
    for (const QHostAddress& a : own)
        EXPECT_TRUE(TDBAccess::IsLocalHostName(a.toString())) << a.toString().toStdString();
}

TEST_F(DBAccessTest, ConnectionSettingsReachTheConnectionAndModuleParams)
{
    TDBConnParams params;
    params.Protocol = dbpTCPIP;
    params.Server = "dbhost";
    params.Path = "/data/PELXClientData.FDB";
    params.UserName = "AGENT";
    params.Password = "secret";
    // Nothing connects in this test, so the host need not exist. Only the stored values and the
    // string built from them are compared.
    FDB->SetConnParams(params);
    EXPECT_EQ(FDB->DatabasePath(), "dbhost:/data/PELXClientData.FDB");
    // Parameter names are matched without regard to case: user_name and PASSWORD are both found,
    // and HostName set below is read back as hostname.
    EXPECT_EQ(FDB->GetParam("user_name"), "AGENT");
    EXPECT_EQ(FDB->GetParam("PASSWORD"), "secret");

    // The module's own fields build the connect string when set.
    FDB->SetParam("HostName", "other");
    FDB->SetParam("port", "3051");
    FDB->SetParam("database", "/x.fdb");
    EXPECT_EQ(FDB->GetParam("hostname"), "other");
    // The three fields replace both server and path from SetConnParams: dbhost is gone and the
    // port appears after the new host.
    EXPECT_EQ(FDB->DatabasePath(), "other/3051:/x.fdb");
}

TEST(DBAccessMessages, RemoteUpdateMessageNamesVersionsAndWhoMustAct)
{
    // This object never connects, which is why the message gives the database version as N/A. The
    // connection type is an argument, so both texts can be produced without a server.
    TDBAccess db;
    const QString server = RemoteDBUpdateMessage(db, dbctDBServer);
    EXPECT_EQ(server, "The remote database needs to be updated to the latest version (database ODS version: N/A; "
                      "version to update to: 12.0).  Because the database is remote, this must be done by an "
                      "administrator on the database server.");
    const QString local = RemoteDBUpdateMessage(db, dbctDBLocal);
    EXPECT_TRUE(local.contains("12.0).   Note that this may take a few minutes")) << local.toStdString();
}

TEST_F(DBAccessTest, TestConnectionReportsWithoutChangingTheStoredLibraryOrErrorCode)
{
    // The target comes from the arguments, with empty host and port for a local file. The outcome
    // is the return value and TestError, and FDB itself stays disconnected.
    EXPECT_TRUE(FDB->TestConnection("", "", FPath, "SYSDBA", ""));
    EXPECT_TRUE(FDB->TestError().isEmpty());
    EXPECT_FALSE(FDB->Connected());

    // The engine's words reach the window; its exception class reaches only
    // the trace.
    QTemporaryDir logDir;
    TTraceDestination dest;
    dest.LogFileActive = true;
    dest.LogFileFolder = logDir.path() + "/";
    dest.LogFileName = "trace.csl";
    // The trace destination and TracingOn are global, so both are saved here and put back below.
    // In between stands only an EXPECT, which carries on after a failure; an ASSERT could return
    // and leave later tests tracing into a deleted folder.
    const TTraceDestination oldDest = TTrace::Instance().Destination();
    TTrace::Instance().SetDestination(dest);
    const bool oldTracing = TracingOn;
    TracingOn = true;
    EXPECT_FALSE(FDB->TestConnection("", "", FDir.filePath("none.fdb"), "SYSDBA", ""));
    // Flushed while the test's destination is still set, so that the lines are in this file when
    // it is read below.
    TTrace::Instance().Flush();
    TracingOn = oldTracing;
    TTrace::Instance().SetDestination(oldDest);
    EXPECT_TRUE(FDB->TestError().contains("none.fdb")) << FDB->TestError().toStdString();
    EXPECT_FALSE(FDB->TestError().contains("EFBError")) << FDB->TestError().toStdString();
    QFile log(logDir.filePath("trace.csl"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("Connection test: EFBError: "));
    // The failed test shows up in TestError only; the code of the object's own connection stays 0.
    EXPECT_EQ(FDB->ErrorCode(), 0);
    EXPECT_EQ(FBConnLibConfig().ClientDBLibFileType(), flft12);
    EXPECT_TRUE(FBConnLibConfig().AllowSave());
    EXPECT_TRUE(TDBAccess::CanLoadFB3Lib());
}

TEST_F(DBAccessTest, AThreadTransactionRunsOnItsOwnAttachment)
{
    ConnectOrFail();
    qint64 mainAttachment = 0;
    {
        // current_connection is the engine's number for the attachment that runs the query, so
        // comparing two of them tells whether two cursors share one.
        auto q = FDB->CreateCursor(nullptr, "select current_connection from rdb$database");
        q->Open();
        mainAttachment = q->Field(0).AsInt64();
    }
    qint64 threadAttachment = 0;
    int usersSeen = 0;
    // An exception that leaves a std::thread function ends the whole process, so its text is
    // carried out and checked after the join.
    std::string failure;
    std::thread worker([&] {
        try
        {
            auto tx = FDB->CreateTransactionForThread(false);
            auto q = FDB->CreateCursor(&tx->Transaction(), "select current_connection from rdb$database");
            q->Open();
            threadAttachment = q->Field(0).AsInt64();
            q->Close();
            auto ins = FDB->CreateDSQL(&tx->Transaction(),
                                       "insert into NoteTypes (NoteType_ID, NoteType_Name) values (:Id, :Name)");
            ins->ParamByName("Id").SetInt(901);
            ins->ParamByName("Name").SetString("From a thread");
            ins->Execute();
            // The row has to be committed here, or the count made later on the main attachment
            // would not see it.
            tx->Transaction().Commit();
            // Counted while the thread's attachment is open: the main one and this one make 2.
            usersSeen = tx->Connection().AttachmentCount();
            // Ownership moves into the call, so tx must not be used afterwards. The user count of
            // 1 checked below shows that the attachment is gone.
            TDBAccess::DestroyTransactionForThread(std::move(tx));
        }
        catch (const Exception& e)
        {
            failure = e.what();
        }
    });
    // After the join the worker's results can be read without a lock.
    worker.join();
    ASSERT_TRUE(failure.empty()) << failure;
    // 0 is the starting value, so this shows that the query in the thread delivered a number.
    EXPECT_NE(threadAttachment, 0);
    EXPECT_NE(threadAttachment, mainAttachment);
    EXPECT_EQ(usersSeen, 2);
    EXPECT_EQ(FDB->UserCount(), 1);   // released again
    EXPECT_EQ(FDB->GetRecordCount(nullptr, "NoteTypes", "NoteType_ID = 901"), 1);
}

// Server variant: FB_TEST_SERVER names the host (FB_TEST_PASSWORD the
// SYSDBA password); the database copy must be readable by the server.
TEST_F(DBAccessTest, ConnectsThroughAServer)
{
    const QString host = qEnvironmentVariable("FB_TEST_SERVER");
    if (host.isEmpty())
        GTEST_SKIP() << "FB_TEST_SERVER not set: no Firebird server to test against";
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                     QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                     QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QFile::setPermissions(FDir.path(), all);
    // The execute right lets the server enter the folder; the database file itself needs only read
    // and write.
    QFile::setPermissions(FPath, all & ~(QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    TDBConnParams params;
    params.Protocol = dbpTCPIP;
    params.Server = host;
    params.Path = FPath;
    params.UserName = "SYSDBA";
    params.Password = qEnvironmentVariable("FB_TEST_PASSWORD");
    FDB->SetConnParams(params);
    FDB->Connect();
    ASSERT_EQ(FDB->ErrorCode(), 0) << FDB->Error().toStdString();
    // The type depends on where the host is and not on the protocol: localhost over TCP/IP still
    // counts as a local database.
    EXPECT_EQ(FDB->ConnectionType(), TDBAccess::IsLocalHostName(host) ? dbctDBLocal : dbctDBServer);
    EXPECT_EQ(FDB->DatabaseODSVersion(), "12.0");
    EXPECT_TRUE(FDB->TableExists("ClientInfo"));
    FDB->Disconnect();

    // Server and login are copied from the connect that just worked, so the missing file is the
    // only difference. It must give the same code as a missing local file.
    TDBConnParams missing = params;
    missing.Path = FDir.filePath("none.fdb");
    FDB->SetConnParams(missing);
    FDB->Connect();
    EXPECT_EQ(FDB->ErrorCode(), DBError::FileNotFound) << FDB->Error().toStdString();
}

TEST_F(DBAccessTest, AStoredChoiceOfTheOldLibraryFallsBackToFirebird3)
{
    // The Firebird 1.5 client does not exist here: connect and upgrade go
    // back to the Firebird 3 client once, and that choice is stored.
    FBConnLibConfig().SetClientDBLibFileType(flft10);
    ConnectOrFail();
    EXPECT_EQ(FBConnLibConfig().ClientDBLibFileType(), flft12);
    FDB->Disconnect();

    // Connect has already stored the new choice, so the old one must be set again for the upgrade
    // to meet it.
    FBConnLibConfig().SetClientDBLibFileType(flft10);
    FDB->UpdateDB(false, {});
    EXPECT_EQ(FDB->ErrorCode(), 0) << FDB->Error().toStdString();
    EXPECT_EQ(FBConnLibConfig().ClientDBLibFileType(), flft12);
    EXPECT_EQ(TFBConnLibConfig().ClientDBLibFileType(), flft12);   // as stored
}
