/*
 * Runs TUpdateFBDatabase on real database files in a temporary folder and checks what it reports
 * and what it leaves on disk. The update tests create a database, pass a context with the library
 * and disk-space answers, set the file name and then call HasErrors or UpdateDB. Refused updates
 * must leave the database and the folder's file list as they were, while a successful one must
 * leave the old file under a new name beside the restored one. The last test covers the log file
 * by itself.
 */
#include "BackupRestoreFixture.h"

#include "core/FileUtils.h"
#include "database/UpdateFBDatabase.h"

namespace {

class UpdateFBDatabaseTest : public DatabaseFilesTest
{
protected:
    // An update of aDatabase whose older library is available and whose
    // file system has room.
    static TODSUpdateContext Context(bool aCanLoadOldLibrary = true)
    {
        TODSUpdateContext c;
        c.CanLoadOldLibrary = aCanLoadOldLibrary;
        // The test without the older library looks for this version in the refusal text.
        c.ODSVersion = QStringLiteral("11.2");
        return c;
    }
};

TEST_F(UpdateFBDatabaseTest, PreconditionsAreCheckedInOrder)
{
    const QString db = NewDatabase("PELXClientData.FDB");
    // The space limits are multiples of the real file size: for 1,000,000 bytes, 3,000,000 free
    // passes and 2,999,999 fails.
    const qint64 size = GetFileSizeByName(db);
    ASSERT_GT(size, 0);
    const struct
    {
        const char* Name;
        QString File;
        // A value of -1 plays the part of free space that could not be read.
        qint64 Free;
        bool CanLoad;
        QString Title;   // empty: no error
    } cases[] = {
        {"missing file", Path("none.FDB"), 3 * size, true, "Client Database not Found"},
        {"free space unreadable", db, -1, true, "Unable to Access Free Space"},
        {"one byte short", db, 3 * size - 1, true, "Insufficient Disk Space to Update Database"},
        {"exactly three times is enough", db, 3 * size, true, ""},
        {"no older library", db, 3 * size, false, "Older Database Library Not Installed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TODSUpdateContext context = Context(c.CanLoad);
        // Space must be asked for the folder holding the database, not for the file path. The
        // lambda holds c by reference, which is valid because update lives only within this
        // iteration.
        context.FreeSpace = [&](const QString& aFolder) {
            EXPECT_EQ(aFolder, FTemp.path());
            return c.Free;
        };
        TUpdateFBDatabase update(context);
        update.SetDBName(c.File);
        QString title, text;
        // Return value, title and text must agree: all three signal an error, or the result is
        // false and both strings are empty.
        EXPECT_EQ(update.HasErrors(title, text), !c.Title.isEmpty());
        EXPECT_EQ(title, c.Title);
        EXPECT_EQ(text.isEmpty(), c.Title.isEmpty());
        if (QString(c.Name) == "missing file")
        {
            EXPECT_EQ(text,
                      "Unable to update database: the client database (\"" + Path("none.FDB") + "\") was not located.");
        }
        if (QString(c.Name) == "one byte short")
        {
            // Only the start is compared, since the sizes that follow depend on the created file.
            EXPECT_TRUE(
                text.startsWith("There is insufficient disk space to update the database. (Client database size: "));
        }
    }
}

TEST_F(UpdateFBDatabaseTest, WithoutTheOlderLibraryNothingIsTouchedAndABackupRestoreIsSuggested)
{
    const QString db = NewDatabase("PELXClientData.FDB");
    // The hash covers every byte of the file, so even a change that leaves the rows alone would
    // show.
    const QByteArray hash = FileHash(db);
    TUpdateFBDatabase update(Context(false));
    update.SetDBName(db);
    QStringList statuses;
    const QString result = update.UpdateDB([&](const QString& s) { statuses << s; });
    EXPECT_TRUE(result.contains("cannot read that file")) << result.toStdString();
    EXPECT_TRUE(result.contains("restore that backup")) << result.toStdString();
    EXPECT_TRUE(result.contains("11.2"));
    // No status at all means the refusal comes before "Checking database version", the first step
    // reported in the other tests.
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(FileHash(db), hash);
    EXPECT_EQ(FilesIn(FTemp.path()), QStringList({"PELXClientData.FDB"}));
}

TEST_F(UpdateFBDatabaseTest, ASchemaBeforeStep1073IsRefusedWithoutTouchingTheFile)
{
    const QString db = NewDatabase("PELXClientData.FDB");
    // With the later rows gone the highest version is 1072, one below the first step accepted.
    ExecOnDatabaseFile(db, "DELETE FROM VersionInfo WHERE Version_ID > 1072");
    const QStringList before = Snapshot(db);
    TUpdateFBDatabase update(Context());
    update.SetDBName(db);
    update.SetDBUserName("SYSDBA");
    QStringList statuses;
    EXPECT_EQ(update.UpdateDB([&](const QString& s) { statuses << s; }),
              "Database version is out of range (1072) and cannot be updated.");
    // The run ends right after reading the version, before "Backing up database" is reported.
    EXPECT_EQ(statuses, QStringList({"Checking database version", "Database version: 1072"}));
    EXPECT_EQ(Snapshot(db), before);
    EXPECT_EQ(FilesIn(FTemp.path()), QStringList({"PELXClientData.FDB"}));
}

TEST_F(UpdateFBDatabaseTest, TheUpdateKeepsTheOldFileUnderTheNextFreeNumberAndRestoresEveryRow)
{
    const QString db = NewDatabase("PELXClientData.FDB");
    {
        // Occupying _1 forces the update to choose _2. The block's end closes the file, so its
        // content is written before the update starts.
        QFile taken(Path("PELXClientData_1.FDB"));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("an earlier update's file");
    }
    const QStringList before = Snapshot(db);
    int switched = 0;
    TODSUpdateContext context = Context();
    context.SwitchToLatestLibrary = [&] { ++switched; };
    TUpdateFBDatabase update(context);
    update.SetDBName(db);
    update.SetDBUserName("SYSDBA");
    QStringList statuses;
    const QString result = update.UpdateDB([&](const QString& s) { statuses << s; });
    // An empty result means success; a refusal returns its message instead.
    ASSERT_EQ(result, QString());
    EXPECT_EQ(switched, 1);

    const QString renamed = Path("PELXClientData_2.FDB");
    // The renamed original and the restored database are both compared with the snapshot taken
    // before the update, so neither may lose rows.
    EXPECT_EQ(Snapshot(renamed), before);
    EXPECT_EQ(Snapshot(db), before);
    EXPECT_EQ(FilesIn(FTemp.path()),
              QStringList({"PELXClientData.FDB", "PELXClientData_1.FDB", "PELXClientData_2.FDB"}));

    // Stops here on a different count, since the lines below index up to statuses[7].
    ASSERT_EQ(statuses.size(), 8);
    EXPECT_EQ(statuses[0], "Checking database version");
    EXPECT_EQ(statuses[1], "Database version: 1234");
    EXPECT_EQ(statuses[2], "Backing up database");
    ASSERT_TRUE(statuses[3].startsWith("Database backed up to: "));
    // 23 is the length of "Database backed up to: ", so what remains is the backup's path.
    const QString backup = statuses[3].mid(23);
    EXPECT_TRUE(backup.endsWith("1.FBK")) << backup.toStdString();
    EXPECT_FALSE(QFile::exists(backup));   // the temporary backup is gone
    EXPECT_EQ(statuses[4], QStringLiteral("Renaming database from \"%1\" to \"%2\"").arg(db, renamed));
    EXPECT_EQ(statuses[5], QStringLiteral("Database renamed \"%1\" to \"%2\"").arg(db, renamed));
    EXPECT_EQ(statuses[6], "Restoring backup to updated version to new ODS version");
    EXPECT_EQ(statuses[7], "Database updated to newest ODS version");
}

TEST(DatabaseUpdateLog, ASecondLogGetsANumber)
{
    QTemporaryDir dir(QDir::tempPath() + "/pelxlog_XXXXXX");
    TDatabaseUpdateLog empty;
    // Saving without entries returns an empty name and leaves the plain file name free, as the
    // first real save below still gets it.
    EXPECT_EQ(empty.Save(dir.path()), QString());

    TDatabaseUpdateLog log;
    log.Add("Checking database version");
    log.Add("Database version: 1224");
    EXPECT_EQ(log.Save(dir.path()), dir.filePath("Database Update Log.txt"));
    // Saving again neither overwrites the first file nor empties the log: the numbered file holds
    // both entries.
    EXPECT_EQ(log.Save(dir.path()), dir.filePath("Database Update Log1.txt"));
    QFile f(dir.filePath("Database Update Log1.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines end in CR LF; skipping empty parts keeps a closing line break from counting as a third
    // line.
    const QStringList lines = QString::fromLocal8Bit(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Only the end is compared, so whatever precedes the separator may vary between runs.
    EXPECT_TRUE(lines[1].endsWith(" -  Database version: 1224")) << lines[1].toStdString();
}

}   // namespace
