#include "BackupRestoreFixture.h"

#include "core/FileUtils.h"
#include "core/types/Exception.h"

#include <QScopeGuard>

#include <cstdlib>
#include <zip.h>

namespace {

struct TZipEntry
{
    QString Name;
    QByteArray Data;
};

// Writes a ZIP archive with the given entries and comment (test input).
void MakeZip(const QString& aPath, const std::vector<TZipEntry>& aEntries, const QByteArray& aComment = {})
{
    QDir().mkpath(QFileInfo(aPath).absolutePath());
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(aPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    std::vector<QByteArray> keep;
    for (const TZipEntry& e : aEntries)
    {
        keep.push_back(e.Data);
        zip_source_t* src = zip_source_buffer(z, keep.back().constData(), keep.back().size(), 0);
        ASSERT_GE(zip_file_add(z, e.Name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    if (!aComment.isEmpty())
        zip_set_archive_comment(z, aComment.constData(), static_cast<zip_uint16_t>(aComment.size()));
    ASSERT_EQ(zip_close(z), 0);
}

struct TZipInfo
{
    QStringList Names;
    QList<int> EncryptionMethods;
    QString Comment;
};

TZipInfo ReadZip(const QString& aPath)
{
    TZipInfo info;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(aPath).constData(), ZIP_RDONLY, &err);
    if (!z)
        return info;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
    {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        info.Names << QString::fromUtf8(st.name);
        info.EncryptionMethods << st.encryption_method;
    }
    int len = 0;
    const char* c = zip_get_archive_comment(z, &len, ZIP_FL_ENC_RAW);
    info.Comment = c ? QString::fromLatin1(c, len) : QString();
    zip_discard(z);
    return info;
}

QByteArray ReadAll(const QString& aPath)
{
    QFile f(aPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A tmpfs of aBytes (rounded up to whole pages) mounted at aFolder for the
// life of the object; Mounted() is false where mounting is not allowed.
class TSmallFileSystem
{
public:
    TSmallFileSystem(const QString& aFolder, qint64 aBytes) : FFolder(aFolder)
    {
        const qint64 page = 4096;
        const qint64 size = (aBytes / page + 1) * page;
        QDir().mkpath(aFolder);
        const QString mount = QStringLiteral("mount -t tmpfs -o size=%1 tmpfs '%2' 2>/dev/null").arg(size).arg(aFolder);
        FMounted = std::system(mount.toLocal8Bit().constData()) == 0;
    }
    ~TSmallFileSystem()
    {
        if (FMounted)
            std::system(QStringLiteral("umount '%1'").arg(FFolder).toLocal8Bit().constData());
    }
    TSmallFileSystem(const TSmallFileSystem&) = delete;
    TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;
    bool Mounted() const { return FMounted; }

private:
    QString FFolder;
    bool FMounted = false;
};

class FBBackupRestoreTest : public DatabaseFilesTest
{
protected:
    void SetUp() override
    {
        DatabaseFilesTest::SetUp();
        for (const char* folder : {"backups", "out", "good", "b", "bad", "z", "new"})
            ASSERT_TRUE(QDir().mkpath(Path(folder)));
    }

    // Backs aDatabase up to aDest; the archive written.
    QString Backup(const QString& aDatabase, const QString& aDest, const QString& aPassword = {})
    {
        TFBBackupData backup;
        backup.SetDBUserName("SYSDBA");
        backup.SetEncrypt(!aPassword.isEmpty());
        backup.SetPassword(aPassword);
        QString msg;
        backup.BackupData(aDatabase, aDest, {}, msg);
        EXPECT_EQ(msg, QString());
        EXPECT_EQ(backup.Errors(), QStringList());
        return backup.DestFileName();
    }

    struct TRestoreResult
    {
        bool Success = false;
        QString Message;
        QStringList Errors;
    };

    TRestoreResult Restore(const QString& aSource, const QString& aTarget, const QString& aPassword = {},
                           TDatabaseRestoreAction aAction = draBackupExisting)
    {
        TFBRestoreData restore;
        restore.SetDBUserName("SYSDBA");
        restore.SetSourceFileName(aSource);
        restore.SetDestFileName(aTarget);
        restore.SetPassword(aPassword);
        restore.SetDatabaseAction(aAction);
        restore.SetUi(&FUi);
        TRestoreResult r;
        restore.Execute(false, r.Message);
        r.Success = restore.Success();
        r.Errors = restore.Errors();
        return r;
    }

    TFakeBackupRestoreUi FUi;
};

TEST_F(FBBackupRestoreTest, RoundTripThroughAnEncryptedArchiveReturnsEveryRow)
{
    const QString live = NewDatabase("data/PELXClientData.FDB");
    const QStringList before = Snapshot(live);
    ASSERT_GE(before.filter("PersonInfo:").size(), 10);

    const QString archive = Backup(live, Path("backups/PELX Backup.zip"), "s3cret");
    EXPECT_EQ(archive, Path("backups/PELX Backup1.zip"));
    // Only the archive is left: the Firebird backup file went into it.
    EXPECT_EQ(FilesIn(Path("backups")), QStringList({"PELX Backup1.zip"}));

    const TZipInfo info = ReadZip(archive);
    EXPECT_EQ(info.Names, QStringList({"PELX Backup1.fbk"}));
    EXPECT_EQ(info.EncryptionMethods, QList<int>({ZIP_EM_TRAD_PKWARE}));
    const QStringList lines = info.Comment.split("\r\n");
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], "QOR backup data.");
    EXPECT_TRUE(lines[1].startsWith("Date: ") && lines[1].endsWith('.')) << lines[1].toStdString();
    EXPECT_EQ(lines[2], "Agent: .");
    EXPECT_EQ(lines[3], "DB_NAME:" + live);
    EXPECT_TRUE(info.Comment.endsWith("\r\nBACKUP_FILE=PELX Backup1.fbk\r\n"));

    // Into a new file, and over the live one, which is kept as number 1.
    const QString fresh = Path("restored/PELXClientData.FDB");
    QDir().mkpath(Path("restored"));
    TRestoreResult r = Restore(archive, fresh, "s3cret", draRename);
    ASSERT_TRUE(r.Success) << r.Message.toStdString();
    EXPECT_EQ(Snapshot(fresh), before);
    {
        TFBConnection conn(fresh);
        conn.Connect();
        EXPECT_EQ(conn.PageSize(), 4096);
    }

    ExecOnDatabaseFile(live, "DELETE FROM PersonInfo WHERE PERSON_ID = 9202");
    const QStringList changed = Snapshot(live);
    r = Restore(archive, live, "s3cret");
    ASSERT_TRUE(r.Success) << r.Message.toStdString();
    EXPECT_EQ(Snapshot(live), before);
    EXPECT_EQ(Snapshot(Path("data/PELXClientData1.FDB")), changed);
    EXPECT_EQ(FilesIn(Path("data")), QStringList({"PELXClientData.FDB", "PELXClientData1.FDB"}));
    EXPECT_TRUE(FUi.ShownErrors.isEmpty());
    EXPECT_TRUE(FUi.RetryMessages.isEmpty());
}

TEST_F(FBBackupRestoreTest, ASecondBackupKeepsTheFirstAsNumberTwo)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    // Digits at the end of the name are not part of it.
    const QString first = Backup(live, Path("out/Backup2020.zip"));
    EXPECT_EQ(first, Path("out/Backup1.zip"));
    const QByteArray firstBytes = ReadAll(first);
    EXPECT_EQ(Backup(live, Path("out/Backup.zip")), Path("out/Backup1.zip"));
    EXPECT_EQ(FilesIn(Path("out")), QStringList({"Backup1.zip", "Backup2.zip"}));
    EXPECT_EQ(ReadAll(Path("out/Backup2.zip")), firstBytes);
}

TEST_F(FBBackupRestoreTest, AnArchiveNamedFbkStillHoldsItsEntry)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    const QString archive = Backup(live, Path("out/Odd.fbk"));
    EXPECT_EQ(archive, Path("out/Odd1.fbk"));
    EXPECT_EQ(FilesIn(Path("out")), QStringList({"Odd1.fbk"}));
    EXPECT_EQ(ReadZip(archive).Names, QStringList({"Odd1.fbk"}));
}

TEST_F(FBBackupRestoreTest, EncryptWithoutPasswordWritesAnUnprotectedArchive)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    TFBBackupData backup;
    backup.SetDBUserName("SYSDBA");
    backup.SetEncrypt(true);
    QString msg;
    backup.BackupData(live, Path("out/b.zip"), {}, msg);
    ASSERT_EQ(msg, QString());
    EXPECT_EQ(ReadZip(backup.DestFileName()).EncryptionMethods, QList<int>({ZIP_EM_NONE}));
}

TEST_F(FBBackupRestoreTest, AnUncompressedBackupIsABareFbkThatRestores)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    TFBBackupData backup;
    backup.SetDBUserName("SYSDBA");
    backup.SetCompressBackup(false);
    QString msg;
    backup.BackupData(live, Path("out/DB_temp.FBK"), {}, msg);
    ASSERT_EQ(msg, QString());
    EXPECT_EQ(backup.DestFileName(), Path("out/DB_temp1.FBK"));
    EXPECT_EQ(FilesIn(Path("out")), QStringList({"DB_temp1.FBK"}));

    const TRestoreResult r = Restore(backup.DestFileName(), Path("new/Client.FDB"), {}, draRename);
    ASSERT_TRUE(r.Success) << r.Message.toStdString();
    EXPECT_EQ(Snapshot(Path("new/Client.FDB")), Snapshot(live));
}

// A restore over an existing database on a disk with room for the old file
// but not for the new one used to end the whole program inside the engine's
// restore; it is refused up front and the old file is left as it was.
TEST_F(FBBackupRestoreTest, ADiskWithoutRoomForTheBackupIsRefusedBeforeTheEngineRuns)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    TFBBackupData backup;
    backup.SetDBUserName("SYSDBA");
    backup.SetCompressBackup(false);
    QString msg;
    backup.BackupData(live, Path("out/DB.FBK"), {}, msg);
    ASSERT_EQ(msg, QString());
    const qint64 fbkSize = QFileInfo(backup.DestFileName()).size();
    const qint64 fdbSize = QFileInfo(live).size();

    // A file system that holds the live database and half of the backup.
    const QString small = Path("small");
    const TSmallFileSystem fs(small, fdbSize + fbkSize / 2);
    if (!fs.Mounted())
        GTEST_SKIP() << "Mounting a small file system is not allowed here; the free-space check is not exercised.";
    const QString target = small + "/PELXClientData.FDB";
    ASSERT_TRUE(QFile::copy(live, target));
    const QStringList before = Snapshot(target);

    const TRestoreResult r = Restore(backup.DestFileName(), target);
    EXPECT_FALSE(r.Success);
    EXPECT_TRUE(
        r.Message.startsWith(QStringLiteral("There is not enough free space in %1 to restore the database").arg(small)))
        << r.Message.toStdString();
    EXPECT_EQ(Snapshot(target), before);
    EXPECT_EQ(FilesIn(small), QStringList({"PELXClientData.FDB"}));
}

// An archive entry is checked before a byte of it is written: one that
// would unpack to far more than a backup ever shrinks from (a file made to
// fill the disk) is refused, and one longer than its own header says stops
// at that size. Nothing is left behind and the live database stays.
TEST_F(FBBackupRestoreTest, AnEntryThatUnpacksFarBeyondItsCompressedSizeIsRefusedBeforeItIsWritten)
{
    const QString live = NewDatabase("data/PELXClientData.FDB");
    const QByteArray liveHash = FileHash(live);
    const QByteArray zeros(4 * 1024 * 1024, '\0');   // deflates to a few kilobytes

    // Entry "PELXClientData.FDB" whose header claims a quarter of its size:
    // the size fields of the local header and the central directory.
    MakeZip(Path("z/short.zip"), {{"PELXClientData.FDB", zeros}});
    {
        QByteArray bytes = ReadAll(Path("z/short.zip"));
        const auto setSize = [&bytes](qsizetype aAt) {
            const quint32 size = 1024 * 1024;
            for (int i = 0; i < 4; ++i)
                bytes[aAt + i] = static_cast<char>((size >> (8 * i)) & 0xff);
        };
        ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));
        setSize(22);
        const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
        ASSERT_GT(central, 0);
        setSize(central + 24);
        WriteFile(Path("z/short.zip"), bytes);
    }

    struct TCase
    {
        const char* Name;
        std::vector<TZipEntry> Entries;   // empty: z/short.zip
        qint64 Floor;
        const char* Expected;
    };
    const TCase cases[] = {
        {"backup", {{"PELX1.fbk", zeros}}, 1024 * 1024, "more than a backup can shrink to"},
        {"database", {{"PELXClientData.FDB", zeros}}, 1024 * 1024, "more than a backup can shrink to"},
        {"entry longer than it says", {}, qint64(512) * 1024 * 1024, "is longer than the compressed file says"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        QString archive = Path("z/short.zip");
        if (!c.Entries.empty())
        {
            archive = Path(QStringLiteral("z/%1.zip").arg(c.Name));
            MakeZip(archive, c.Entries);
        }
        TFBRestoreData restore;
        restore.SetDBUserName("SYSDBA");
        restore.SetSourceFileName(archive);
        restore.SetDestFileName(live);
        restore.SetMaxUnpackedEntry(c.Floor);
        qint64 writtenAtMost = 0;
        restore.SetOnProgress([&](void*, TBackupRestoreStepType aStep, const QString&, double aPercent, bool&) {
            if (aStep == bratDecompressing && aPercent < 100)
                writtenAtMost = std::max<qint64>(writtenAtMost, static_cast<qint64>(aPercent));
        });
        QString msg;
        restore.Execute(false, msg);
        EXPECT_FALSE(restore.Success());
        EXPECT_TRUE(msg.contains(c.Expected)) << msg.toStdString();
        if (!c.Entries.empty())
            EXPECT_EQ(writtenAtMost, 0) << "the entry was unpacked before it was refused";
        EXPECT_EQ(FileHash(live), liveHash);
        EXPECT_EQ(FilesIn(Path("data")), QStringList({"PELXClientData.FDB"}));
    }
}

// The engine's backup and restore run in a child program: when the child
// dies (here a stand-in that aborts after its first line) the restore
// reports it, leaves no work file and the program goes on.
TEST_F(FBBackupRestoreTest, AnEngineThatDiesDuringTheRestoreEndsOnlyTheChild)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    const QString archive = Backup(live, Path("b/PELX.zip"));
    const QStringList before = Snapshot(live);

    const QString fake = Path("fake-fbservice");
    WriteFile(fake, "#!/bin/sh\ncat >/dev/null\necho 'L gbak: restoring'\necho 'engine failure' >&2\nkill -ABRT $$\n");
    ASSERT_TRUE(QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray worker = qgetenv("PELX_FBSERVICE_WORKER");
    qputenv("PELX_FBSERVICE_WORKER", QFile::encodeName(fake));
    const auto restoreWorker = qScopeGuard([&] { qputenv("PELX_FBSERVICE_WORKER", worker); });

    const TRestoreResult r = Restore(archive, live);
    EXPECT_FALSE(r.Success);
    EXPECT_TRUE(r.Message.contains("The database engine stopped unexpectedly")) << r.Message.toStdString();
    EXPECT_TRUE(r.Message.contains("engine failure")) << r.Message.toStdString();
    EXPECT_EQ(Snapshot(live), before);
    EXPECT_EQ(FilesIn(Path(".")).filter(".restoring"), QStringList());

    // Backups go the same way.
    TFBBackupData backup;
    backup.SetDBUserName("SYSDBA");
    QString msg;
    backup.BackupData(live, Path("out/PELX.zip"), {}, msg);
    EXPECT_TRUE((msg + backup.Errors().join("\n")).contains("The database engine stopped unexpectedly"));
    EXPECT_EQ(FilesIn(Path("out")), QStringList());
}

// The fault as it happened: a restore over an existing database on a disk
// with room for the backup but not for the restored database. The engine
// gives up inside its own thread; the program stays, the old file stays.
TEST_F(FBBackupRestoreTest, ADiskThatFillsUpDuringTheRestoreLeavesTheOldDatabase)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    TFBBackupData backup;
    backup.SetDBUserName("SYSDBA");
    backup.SetCompressBackup(false);
    QString msg;
    backup.BackupData(live, Path("out/DB.FBK"), {}, msg);
    ASSERT_EQ(msg, QString());
    const qint64 fbkSize = QFileInfo(backup.DestFileName()).size();
    const TRestoreResult full = Restore(backup.DestFileName(), Path("new/Client.FDB"), {}, draRename);
    ASSERT_TRUE(full.Success) << full.Message.toStdString();
    const qint64 restoredSize = QFileInfo(Path("new/Client.FDB")).size();
    if (restoredSize < fbkSize + 256 * 1024)
        GTEST_SKIP() << "The restored database is not enough larger than its backup to fill the disk between them.";

    const QString small = Path("small");
    const qint64 liveSize = QFileInfo(live).size();
    const TSmallFileSystem fs(small, liveSize + fbkSize + (restoredSize - fbkSize) / 2);
    if (!fs.Mounted())
        GTEST_SKIP() << "Mounting a small file system is not allowed here; the full-disk restore is not exercised.";
    const QString target = small + "/PELXClientData.FDB";
    ASSERT_TRUE(QFile::copy(live, target));
    const QStringList before = Snapshot(target);

    const TRestoreResult r = Restore(backup.DestFileName(), target);
    EXPECT_FALSE(r.Success);
    EXPECT_FALSE(r.Message.isEmpty());
    EXPECT_EQ(Snapshot(target), before);
    EXPECT_EQ(FilesIn(small), QStringList({"PELXClientData.FDB"}));
}

TEST_F(FBBackupRestoreTest, CancelDuringTheBackupLeavesNoFile)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    for (bool compress : {true, false})
    {
        SCOPED_TRACE(compress);
        TFBBackupData backup;
        backup.SetDBUserName("SYSDBA");
        backup.SetCompressBackup(compress);
        int polls = 0;
        backup.SetOnBackupProcess([&](void*, bool& aCancel) {
            ++polls;
            aCancel = true;
        });
        QString msg;
        backup.BackupData(live, Path("out/PELX Backup.zip"), {}, msg);
        EXPECT_EQ(polls, 1);   // no more polls once cancelled
        EXPECT_TRUE(backup.Cancelled());
        EXPECT_EQ(msg, QString());
        EXPECT_EQ(backup.Errors(), QStringList({"User cancelled backup."}));
        EXPECT_EQ(FilesIn(Path("out")), QStringList());
    }
    EXPECT_EQ(Snapshot(live), Snapshot(BaselineDir()->filePath("Baseline.FDB")));
}

TEST_F(FBBackupRestoreTest, CancelWhileCompressingLeavesNoFile)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    TFBBackupData backup;
    backup.SetDBUserName("SYSDBA");
    QString msg;
    QList<TBackupRestoreStepType> stages;
    backup.BackupData(
        live, Path("out/PELX Backup.zip"),
        [&](void*, TBackupRestoreStepType aStage, const QString&, double, bool& aCancel) {
            stages << aStage;
            aCancel = aStage == bratCompressing;
        },
        msg);
    EXPECT_EQ(stages, QList<TBackupRestoreStepType>({bratBackupDB, bratCompressing}));
    EXPECT_TRUE(backup.Cancelled());
    EXPECT_EQ(backup.Errors(), QStringList({"User cancelled backup."}));
    EXPECT_EQ(FilesIn(Path("out")), QStringList());
}

TEST_F(FBBackupRestoreTest, ABackupOfAMissingDatabaseStopsWithItsMessage)
{
    TFBBackupData backup;
    backup.SetDBUserName("SYSDBA");
    QString msg;
    backup.BackupData(Path("nothing.FDB"), Path("out/b.zip"), {}, msg);
    EXPECT_FALSE(msg.isEmpty());
    EXPECT_EQ(msg, backup.Errors().join("\r\n"));
    EXPECT_EQ(FilesIn(Path("out")), QStringList());
}

TEST_F(FBBackupRestoreTest, AnUnwritableBackupFolderRaises)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    WriteFile(Path("blocker"), "a file where the folder should be");
    TFBBackupData backup;
    QString msg;
    try
    {
        backup.BackupData(live, Path("blocker/b.zip"), {}, msg);
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Destination directory (%1) not writable").arg(Path("blocker")));
    }
}

TEST_F(FBBackupRestoreTest, BadArchivesGiveAClearMessageAndLeaveTheLiveDatabaseAlone)
{
    const QString live = NewDatabase("data/PELXClientData.FDB");
    const QString good = Backup(live, Path("good/PELX.zip"), "s3cret");
    ExecOnDatabaseFile(live, "DELETE FROM ClientInfo WHERE CLIENT_ID = 9105");   // differs from the backup
    const QByteArray liveHash = FileHash(live);
    const QByteArray fbk = QByteArray("not really a backup");

    struct TCase
    {
        const char* Name;
        std::function<QString()> Make;   // the source file
        QString Password;
        QString Expected;         // part of the message
        bool OwnWindow = false;   // shown in an error window, not the retry dialog
    };
    const std::vector<TCase> cases = {
        {"damaged archive",
         [&] {
             QByteArray bytes = ReadAll(good);
             bytes.truncate(bytes.size() / 2);
             WriteFile(Path("bad/damaged.zip"), bytes);
             return Path("bad/damaged.zip");
         },
         "s3cret", "Unable to process archive file: "},
        {"not a ZIP at all",
         [&] {
             WriteFile(Path("bad/text.zip"), "hello");
             return Path("bad/text.zip");
         },
         {},
         "Unable to process archive file: "},
        {"wrong password", [&] { return good; }, "wrong", "assword"},
        {"no password", [&] { return good; }, {}, "Password is invalid. Unable to continue."},
        {"no backup in the archive",
         [&] {
             MakeZip(Path("bad/readme.zip"), {{"readme.txt", "hello"}});
             return Path("bad/readme.zip");
         },
         {},
         "Database not found in compressed file."},
        {"comment names a missing entry",
         [&] {
             MakeZip(Path("bad/other.zip"), {{"other.fbk", fbk}}, "BACKUP_FILE=PELX1.fbk\r\n");
             return Path("bad/other.zip");
         },
         {},
         "Backup file not found in ZIP file.  Unable to proceed."},
        {"entry leaving the folder",
         [&] {
             MakeZip(Path("bad/escape.zip"), {{"../x.fbk", fbk}});
             return Path("bad/escape.zip");
         },
         {},
         "unsafe name (\"../x.fbk\")",
         true},
        {"absolute entry",
         [&] {
             MakeZip(Path("bad/absolute.zip"), {{"/tmp/pelx_abs.fdb", fbk}});
             return Path("bad/absolute.zip");
         },
         {},
         "unsafe name",
         true},
        {"a backup file that is none",
         [&] {
             WriteFile(Path("bad/garbage.fbk"), fbk);
             return Path("bad/garbage.fbk");
         },
         {},
         "Exception restoring data: "},
        {"neither ZIP nor FBK",
         [&] {
             WriteFile(Path("bad/file.txt"), "hello");
             return Path("bad/file.txt");
         },
         {},
         "Source file is not a ZIP or FBK file."},
        {"a bare database file",
         [&] { return BaselineDir()->filePath("Baseline.FDB"); },
         {},
         "Source file is not a ZIP or FBK file."},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        FUi = TFakeBackupRestoreUi();
        const TRestoreResult r = Restore(c.Make(), live, c.Password);
        EXPECT_FALSE(r.Success);
        EXPECT_TRUE(r.Message.contains(c.Expected)) << r.Message.toStdString();
        if (c.OwnWindow)
        {
            // No password can mend it: its own window, no retry dialog.
            EXPECT_TRUE(FUi.RetryMessages.isEmpty());
            EXPECT_EQ(FUi.ShownErrors, QStringList({"Unsafe Compressed File: " + r.Message}));
        }
        else
        {
            // The retry dialog showed the failure once; Cancel ended the restore.
            EXPECT_EQ(FUi.RetryMessages, QStringList({r.Message}));
        }
        EXPECT_EQ(FileHash(live), liveHash);
        EXPECT_EQ(FilesIn(Path("data")), QStringList({"PELXClientData.FDB"}));
    }
    EXPECT_FALSE(QFile::exists(GetTempFolder() + "../x.fbk"));
    EXPECT_FALSE(QFile::exists("/tmp/pelx_abs.fdb"));
}

// A wrong password that happens to pass the archive's one-byte password
// check is still reported as a password problem, not as a damaged stream.
namespace {

// A wrong password that gets past the one-byte check of the archive's first
// entry; empty when none of the candidates does.
QString WrongPasswordPastTheQuickCheck(const QString& aArchive)
{
    QString lucky;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(aArchive).constData(), ZIP_RDONLY, &err);
    if (!z)
        return lucky;
    for (int i = 0; i < 100000 && lucky.isEmpty(); ++i)
    {
        const QByteArray candidate = "wrong" + QByteArray::number(i);
        zip_file_t* f = zip_fopen_index_encrypted(z, 0, 0, candidate.constData());
        if (f)
        {
            zip_fclose(f);
            lucky = QString::fromLatin1(candidate);
        }
    }
    zip_close(z);
    return lucky;
}

}   // namespace

TEST_F(FBBackupRestoreTest, AWrongPasswordPastTheQuickCheckIsStillCalledAPasswordProblem)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    const QString good = Backup(live, Path("good/PELX.zip"), "s3cret");
    const QString lucky = WrongPasswordPastTheQuickCheck(good);
    ASSERT_FALSE(lucky.isEmpty());

    // The restore window's check (before anything is restored) refuses it.
    {
        TFBRestoreData check;
        check.SetSourceFileName(good);
        check.SetDestFileName(Path("never.FDB"));
        check.SetPassword(lucky);
        QString msg;
        check.Execute(true, msg);
        EXPECT_EQ(msg, "Password is invalid. Unable to continue.");
    }

    const TRestoreResult r = Restore(good, Path("new/Client.FDB"), lucky, draRename);
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.Message, "Password is invalid. Unable to continue.");
    EXPECT_FALSE(QFile::exists(Path("new/Client.FDB")));
}

TEST_F(FBBackupRestoreTest, TheRetryDialogTakesTheCorrectedPassword)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    const QString archive = Backup(live, Path("b/PELX.zip"), "s3cret");
    FUi.RetryPasswords = {"still wrong", "s3cret"};
    const QString target = Path("new/PELXClientData.FDB");
    QDir().mkpath(Path("new"));
    const TRestoreResult r = Restore(archive, target, "wrong", draRename);
    ASSERT_TRUE(r.Success) << r.Message.toStdString();
    EXPECT_EQ(FUi.RetryMessages.size(), 2);
    EXPECT_EQ(Snapshot(target), Snapshot(live));
}

TEST_F(FBBackupRestoreTest, AnUnwritableTargetFolderFailsClearlyAndTheDashRRuleSkipsTheDialog)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    const QString archive = Backup(live, Path("b/PELX.zip"));
    for (const QString& folder : {QStringLiteral("blocker"), QStringLiteral("blocker-Restore")})
    {
        SCOPED_TRACE(folder.toStdString());
        FUi = TFakeBackupRestoreUi();
        WriteFile(Path(folder), "a file where the folder should be");
        const TRestoreResult r = Restore(archive, Path(folder + "/PELXClientData.FDB"));
        EXPECT_FALSE(r.Success);
        EXPECT_EQ(r.Message, QStringLiteral("Destination directory (%1) not writable").arg(Path(folder)));
        EXPECT_EQ(ReadAll(Path(folder)), QByteArray("a file where the folder should be"));
        if (folder.contains("-R"))
        {
            EXPECT_EQ(FUi.ShownErrors, QStringList({"Exception Occurred Restoring Data: " + r.Message}));
            EXPECT_TRUE(FUi.RetryMessages.isEmpty());
        }
        else
        {
            EXPECT_TRUE(FUi.ShownErrors.isEmpty());
            EXPECT_EQ(FUi.RetryMessages, QStringList({r.Message}));
        }
    }
}

TEST_F(FBBackupRestoreTest, RenameOntoAnExistingDatabaseRaisesBeforeAnythingHappens)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    const QString archive = Backup(live, Path("b/PELX.zip"));
    const QByteArray hash = FileHash(live);
    TFBRestoreData restore;
    restore.SetSourceFileName(archive);
    restore.SetDestFileName(live);
    restore.SetDatabaseAction(draRename);
    QString msg;
    EXPECT_THROW(restore.Execute(false, msg), Exception);
    EXPECT_FALSE(restore.Success());
    EXPECT_EQ(FileHash(live), hash);
    EXPECT_EQ(FilesIn(FTemp.path()), QStringList({"PELXClientData.FDB"}));
}

TEST_F(FBBackupRestoreTest, AMissingSourceIsReported)
{
    TFBRestoreData restore;
    restore.SetSourceFileName(Path("none.zip"));
    restore.SetDestFileName(Path("x.FDB"));
    QString msg;
    restore.Execute(false, msg);
    EXPECT_EQ(restore.Errors(),
              QStringList({QStringLiteral("File \"%1\" does not exist\r\nRestore failed.").arg(Path("none.zip"))}));
    restore.Execute(true, msg);
    EXPECT_EQ(msg, QStringLiteral("File \"%1\" does not exist\r\nRestore failed.").arg(Path("none.zip")));
}

TEST_F(FBBackupRestoreTest, CheckingAnArchiveTellsWhetherThePasswordFits)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    const QString archive = Backup(live, Path("b/PELX.zip"), "s3cret");
    TFBRestoreData restore;
    restore.SetSourceFileName(archive);
    restore.SetDestFileName(Path("never.FDB"));
    QString msg;
    restore.Execute(true, msg);
    EXPECT_EQ(msg, "Password is invalid. Unable to continue.");
    restore.SetPassword("s3cret");
    restore.Execute(true, msg);
    EXPECT_EQ(msg, QString());
    EXPECT_FALSE(QFile::exists(Path("never.FDB")));

    // A bare backup file has nothing to check: nothing is restored.
    {
        TFBBackupData bare;
        bare.SetDBUserName("SYSDBA");
        bare.SetCompressBackup(false);
        bare.BackupData(live, Path("b/Bare.fbk"), {}, msg);
        ASSERT_EQ(msg, QString());
        restore.SetSourceFileName(bare.DestFileName());
    }
    restore.Execute(true, msg);
    EXPECT_EQ(msg, QString());
    EXPECT_FALSE(restore.Success());
    EXPECT_FALSE(QFile::exists(Path("never.FDB")));
}

TEST_F(FBBackupRestoreTest, ADatabaseEntryRestoresOnlyUnderTheTargetsName)
{
    const QString live = NewDatabase("PELXClientData.FDB");
    const QByteArray bytes = ReadAll(live);
    MakeZip(Path("z/db.zip"), {{"PELXClientData.FDB", bytes}});

    const TRestoreResult other = Restore(Path("z/db.zip"), Path("new/Other.FDB"));
    EXPECT_FALSE(other.Success);
    EXPECT_EQ(other.Message, "Backup file not found in ZIP file.  Unable to proceed.");
    EXPECT_FALSE(QFile::exists(Path("new/Other.FDB")));

    QDir().mkpath(Path("new"));
    const TRestoreResult same = Restore(Path("z/db.zip"), Path("new/PELXClientData.FDB"));
    ASSERT_TRUE(same.Success) << same.Message.toStdString();
    EXPECT_EQ(Snapshot(Path("new/PELXClientData.FDB")), Snapshot(live));
    EXPECT_EQ(FilesIn(Path("new")), QStringList({"PELXClientData.FDB"}));
}

TEST_F(FBBackupRestoreTest, RotationKeepsTenGenerations)
{
    QDir().mkpath(Path("r"));
    for (int i = 1; i <= 10; ++i)
        WriteFile(Path(QStringLiteral("r/X%1.zip").arg(i)), QByteArray::number(i));
    TFBBackupData backup;
    backup.SetDestFileName(Path("r/X1.zip"));
    QString msg;
    EXPECT_EQ(backup.RotateBackupFiles(msg), Path("r/X1.zip"));
    EXPECT_EQ(msg, QString());
    QStringList expected;
    for (int i = 2; i <= 10; ++i)
    {
        expected << QStringLiteral("X%1.zip").arg(i);
        EXPECT_EQ(ReadAll(Path(QStringLiteral("r/X%1.zip").arg(i))), QByteArray::number(i - 1)) << i;
    }
    expected.sort();
    EXPECT_EQ(FilesIn(Path("r")), expected);   // the old X10 is gone, X1 moved up

    // Without number 1 nothing is touched.
    const QStringList before = FilesIn(Path("r"));
    EXPECT_EQ(backup.RotateBackupFiles(msg), QString());
    EXPECT_EQ(FilesIn(Path("r")), before);

    // A smaller count drops more; a name differing from number 1 moves there.
    WriteFile(Path("r/Y.zip"), "new");
    WriteFile(Path("r/Y1.zip"), "one");
    WriteFile(Path("r/Y2.zip"), "two");
    backup.SetDestFileName(Path("r/Y.zip"));
    backup.SetBackupCount(2);
    backup.RotateBackupFiles(msg);
    EXPECT_EQ(ReadAll(Path("r/Y1.zip")), "new");
    EXPECT_EQ(ReadAll(Path("r/Y2.zip")), "one");
    EXPECT_FALSE(QFile::exists(Path("r/Y.zip")));
}

// Overwriting a database keeps the old file as a numbered copy named from
// the whole target name, whatever digits that name ends in: the target is
// never one of its own copies, and files that only look like copies of a
// shorter name are left alone.
TEST_F(FBBackupRestoreTest, OverwritingANumberedDatabaseKeepsItAsCopyOneOfItsWholeName)
{
    const QString source = NewDatabase("source/PELXClientData.FDB");
    const QStringList restored = Snapshot(source);
    const QString archive = Backup(source, Path("b/PELX.zip"));

    struct TCase
    {
        const char* Target;
        const char* Copy;                  // where the old database goes
        std::vector<const char*> Others;   // neighbours that must stay as they are
    };
    const TCase cases[] = {
        {"x.fdb", "x1.fdb", {}},
        {"x1.FDB", "x11.FDB", {"x.FDB", "x2.FDB", "x10.FDB"}},
        {"x2.FDB", "x21.FDB", {"x1.FDB", "x3.FDB"}},
        {"x10.FDB", "x101.FDB", {"x1.FDB", "x9.FDB", "x11.FDB"}},
        {"2024.fdb", "20241.fdb", {"1.fdb", "10.fdb", "2025.fdb"}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Target);
        const QString folder = QStringLiteral("t_%1/").arg(QString(c.Target).section('.', 0, 0));
        const QString live = NewDatabase(folder + c.Target);
        ExecOnDatabaseFile(live, "DELETE FROM ClientInfo WHERE CLIENT_ID = 9105");
        const QStringList changed = Snapshot(live);
        QStringList expected = {c.Target, c.Copy};
        for (const char* other : c.Others)
        {
            WriteFile(Path(folder + other), other);
            expected << other;
        }
        expected.sort();

        FUi = TFakeBackupRestoreUi();
        const TRestoreResult r = Restore(archive, live);
        ASSERT_TRUE(r.Success) << r.Message.toStdString();
        EXPECT_EQ(Snapshot(live), restored);
        EXPECT_EQ(Snapshot(Path(folder + c.Copy)), changed);
        EXPECT_EQ(FilesIn(Path(folder)), expected);
        for (const char* other : c.Others)
            EXPECT_EQ(ReadAll(Path(folder + other)), QByteArray(other)) << other;
        EXPECT_TRUE(FUi.ShownErrors.isEmpty());
    }
}

// Ten copies kept already: the oldest goes, every other one moves up by
// one, and a second overwrite keeps the first's old database as number 2.
// When the oldest cannot go, nothing moves and the live database stays.
TEST_F(FBBackupRestoreTest, OverwritingRotatesTheCopiesAndAFailedRotationLeavesTheLiveDatabase)
{
    const QString source = NewDatabase("source/PELXClientData.FDB");
    const QString archive = Backup(source, Path("b/PELX.zip"));
    const QString live = NewDatabase("t/x10.FDB");
    for (int i = 1; i <= 10; ++i)
        WriteFile(Path(QStringLiteral("t/x10%1.FDB").arg(i)), QByteArray::number(i));
    const QByteArray liveHash = FileHash(live);

    TRestoreResult r = Restore(archive, live);
    ASSERT_TRUE(r.Success) << r.Message.toStdString();
    EXPECT_EQ(FileHash(Path("t/x101.FDB")), liveHash);
    for (int i = 2; i <= 10; ++i)
        EXPECT_EQ(ReadAll(Path(QStringLiteral("t/x10%1.FDB").arg(i))), QByteArray::number(i - 1)) << i;
    EXPECT_EQ(FilesIn(Path("t")).size(), 11);

    // The oldest copy is a folder with a file in it: it cannot be deleted.
    ASSERT_TRUE(QFile::remove(Path("t/x1010.FDB")));
    ASSERT_TRUE(QDir().mkpath(Path("t/x1010.FDB")));
    WriteFile(Path("t/x1010.FDB/keep"), "keep");
    const QByteArray restoredHash = FileHash(live);
    const QStringList before = FilesIn(Path("t"));
    FUi = TFakeBackupRestoreUi();
    r = Restore(archive, live);
    EXPECT_FALSE(r.Success);
    EXPECT_TRUE(r.Message.startsWith(QStringLiteral("Unable to delete backup file \"%1\"").arg(Path("t/x1010.FDB"))))
        << r.Message.toStdString();
    EXPECT_EQ(FileHash(live), restoredHash);
    EXPECT_EQ(FileHash(Path("t/x101.FDB")), liveHash);
    EXPECT_EQ(FilesIn(Path("t")), before);
}

TEST(FBBackupRestoreNames, BaseNamesAndCommentValues)
{
    EXPECT_EQ(TFBBackupRestore::BackupBaseName("/a/PELX Backup1.ZIP"), "PELX Backup");
    EXPECT_EQ(TFBBackupRestore::BackupBaseName("/a/Backup2020.zip"), "Backup");
    EXPECT_EQ(TFBBackupRestore::BackupBaseName("/a/2020.zip"), "");
    EXPECT_EQ(TFBBackupRestore::BackupBaseName("/a/my.db.zip"), "my.db");

    const struct
    {
        const char* Comment;
        const char* Name;
    } cases[] = {
        {"QOR backup data.\r\nDB_NAME:/data/PELXClientData.FDB\r\ninfo\r\nBACKUP_FILE=PELX Backup1.fbk\r\n",
         "PELX Backup1.fbk"},
        {"DB_NAME:C:\\Data\\PELXClientData.FDB\r\nmore", "PELXClientData.FDB"},
        {"BACKUP_FILE= ../../x.fbk ", "x.fbk"},
        {"backup_file=x.fbk", ""},   // exact case only
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFBRestoreData::FileNameFromComment(c.Comment), QString(c.Name)) << c.Comment;
}

}   // namespace
