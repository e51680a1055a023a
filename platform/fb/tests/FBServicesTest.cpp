/*
 * Tests backup and restore through the embedded engine's service manager, without a server. Each
 * fixture test starts from a database with one row and no open connection, backs it up to a file
 * and mostly proves the result by restoring and querying it. The last two tests need no database:
 * one feeds hand-made answers to the reply parser, the other checks how the service name is built.
 */
#include "FBTestSupport.h"

#include "platform/fb/FBServices.h"

#include <ibase.h>
#include <vector>

#include <QFile>
#include <QFileInfo>

namespace {

// Adds a table with one non-ASCII row to the database fixture. A test that wants to query the
// original file must call FConn.Connect again, since SetUp ends disconnected.
class FBServicesTest : public FBDatabaseTest
{
protected:
    void SetUp() override
    {
        FBDatabaseTest::SetUp();
        Exec("create table T (ID integer not null primary key, V varchar(20))");
        Exec(QString::fromUtf8("insert into T values (1, 'café €')"));
        FConn.Disconnect();   // the embedded engine shares the file with the service
    }
};

TEST_F(FBServicesTest, BackupAndRestoreRoundTripIntoANewFile)
{
    TFBServices services;
    const QString backup = FDir.filePath("test.fbk");
    QStringList lines;
    ASSERT_TRUE(services.Backup(FPath, backup, [&](const QString& aLine, bool&) { lines << aLine; }));
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.join('\n').contains("T")) << lines.join('\n').toStdString();

    const QString restored = FDir.filePath("restored.fdb");
    QStringList restoreLines;
    TFBRestoreOptions options;
    options.PageSize = 16384;
    ASSERT_TRUE(
        services.Restore(backup, restored, options, [&](const QString& aLine, bool&) { restoreLines << aLine; }));
    EXPECT_FALSE(restoreLines.isEmpty());

    TFBConnection conn(restored);
    conn.Connect();
    // Read back from the new file, which shows that the page size in the options reached the
    // restore.
    EXPECT_EQ(conn.PageSize(), 16384);
    EXPECT_EQ(conn.DatabaseInfo().SqlDialect, 1);
    TFBStatement q(conn, nullptr, "select V from T where ID = 1");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Field(0).AsString(), QString::fromUtf8("café €"));
}

TEST_F(FBServicesTest, RestoreCreatesOnlyUnlessReplaceIsAsked)
{
    TFBServices services;
    const QString backup = FDir.filePath("test.fbk");
    ASSERT_TRUE(services.Backup(FPath, backup));   // quiet: no output wanted
    ASSERT_TRUE(QFile::exists(backup));

    // FPath still exists, so a restore without Replace must throw and leave it to the next call.
    EXPECT_THROW(services.Restore(backup, FPath), EFBError);
    TFBRestoreOptions replace;
    replace.Replace = true;
    EXPECT_TRUE(services.Restore(backup, FPath, replace));
    FConn.Connect();
    // The replaced file is whole: it opens and holds its one row.
    EXPECT_EQ(Value("select count(*) from T").toLongLong(), 1);
}

TEST_F(FBServicesTest, FailuresOfTheServiceRaiseWithCodes)
{
    TFBServices services;
    const EFBError e = CatchFB([&] { services.Backup(FDir.filePath("missing.fdb"), FDir.filePath("x.fbk")); });
    EXPECT_TRUE(e.HasErrorCode(FBCode::IoError)) << e.what();
    const EFBError r = CatchFB([&] { services.Restore(FDir.filePath("missing.fbk"), FDir.filePath("y.fdb")); });
    // Only a message is required here; the code for a missing backup file is not pinned down.
    EXPECT_FALSE(r.Message().isEmpty());
}

// A cancelled backup still runs to its end in the engine: the call returns
// only then, so nothing is left writing the file behind the caller's back.
TEST_F(FBServicesTest, CancelStopsDeliveringTheOutputAndReturnsWhenTheServiceEnded)
{
    TFBServices services;
    int calls = 0;
    const QString backup = FDir.filePath("c.fbk");
    // The callback cancels on the first line of output. Backup then returns false, and the
    // callback must not be called again.
    const bool finished = services.Backup(FPath, backup, [&](const QString&, bool& aCancel) {
        ++calls;
        aCancel = true;
    });
    EXPECT_FALSE(finished);
    EXPECT_EQ(calls, 1);

    // If the engine were still writing, the size could change during the restore. An equal size
    // and a readable copy show that the file was complete when Backup returned.
    const qint64 size = QFileInfo(backup).size();
    const QString restored = FDir.filePath("c.fdb");
    ASSERT_TRUE(services.Restore(backup, restored));
    EXPECT_EQ(QFileInfo(backup).size(), size);
    TFBConnection conn(restored);
    conn.Connect();
    TFBStatement q(conn, nullptr, "select count(*) from T");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Field(0).AsInteger(), 1);
}

// A run ends only on an empty answer that is not waiting: a busy engine
// answers "nothing yet" while the backup is still being written.
TEST(FBServiceReply, OnlyAnEmptyAnswerThatIsNotWaitingEndsTheRun)
{
    // Buffer is a raw answer: the line item, a two-byte length with the low byte first, then the
    // text. So 2, 0, 'o', 'k' is the line "ok".
    struct TCase
    {
        const char* Name;
        std::vector<unsigned char> Buffer;
        QStringList Lines;
        bool Finished;
    };
    // An empty line followed by "not ready" or "timeout" means ask again; followed directly by the
    // end marker it means finished. The cut short line claims 9 bytes where 1 is left, so it
    // yields no text and ends the run.
    const std::vector<TCase> cases = {
        {"two lines",
         {isc_info_svc_line, 2, 0, 'o', 'k', isc_info_svc_line, 1, 0, 'x', isc_info_end},
         {"ok", "x"},
         false},
        {"empty line, not ready", {isc_info_svc_line, 0, 0, isc_info_data_not_ready, isc_info_end}, {}, false},
        {"timed out", {isc_info_svc_line, 0, 0, isc_info_svc_timeout, isc_info_end}, {}, false},
        {"empty line: finished", {isc_info_svc_line, 0, 0, isc_info_end}, {}, true},
        {"line cut short", {isc_info_svc_line, 9, 0, 'a'}, {}, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        std::vector<unsigned char> buffer = c.Buffer;
        buffer.resize(64, isc_info_end);
        // The parser gets the real size, 4 bytes for the cut short case, while the buffer itself
        // is padded to 64.
        const TFBServiceReply reply = ParseServiceReply(buffer.data(), c.Buffer.size());
        EXPECT_EQ(reply.Lines, c.Lines);
        EXPECT_EQ(reply.Finished, c.Finished);
    }
}

TEST(FBServicesName, EmbeddedOrOnAServer)
{
    EXPECT_EQ(TFBServices().ServiceName(), "service_mgr");
    TFBServiceLogin login;
    login.Server = "db1/3051";
    // The server text, port included, goes unchanged before ":service_mgr".
    EXPECT_EQ(TFBServices(login).ServiceName(), "db1/3051:service_mgr");
}

}   // namespace
