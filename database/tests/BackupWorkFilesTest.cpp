// The files a backup or restore writes hold client data: they are their
// owner's alone, and what a killed run leaves behind goes at the next start
// or the next backup or restore. The killed runs are real: a child process
// of this test program runs the backup or restore and kills itself in the
// middle of it.
#include "BackupRestoreFixture.h"

#include "core/FileUtils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr QFile::Permissions OthersRights =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

::testing::AssertionResult OwnerOnly(const QString& aPath)
{
    if (!QFileInfo::exists(aPath))
        return ::testing::AssertionFailure() << aPath.toStdString() << " does not exist";
    const QFile::Permissions rights = QFile::permissions(aPath);
    if (rights & OthersRights)
        return ::testing::AssertionFailure()
               << aPath.toStdString() << " is open to others (rights " << std::hex << static_cast<int>(rights) << ")";
    if (!(rights & QFile::ReadOwner) || !(rights & QFile::WriteOwner))
        return ::testing::AssertionFailure() << aPath.toStdString() << " is not its owner's to read and write";
    return ::testing::AssertionSuccess();
}

// The runs' folders in the work folder.
QStringList RunFolders()
{
    return QDir(BackupWorkFolder()).entryList({"run-*"}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The backups in the runs' folders, with their paths from the work folder.
QStringList FilesInRuns()
{
    QStringList files;
    for (const QString& run : RunFolders())
        for (const QString& f : QDir(BackupWorkFolder() + "/" + run).entryList({"*.fbk"}, QDir::Files, QDir::Name))
            files << run + "/" + f;
    return files;
}

// The temporary location and the home folder (so the cache folder that
// holds the work folder) are the test's own, and new files would be open
// to others unless made otherwise (umask 022).
class BackupWorkFilesTest : public DatabaseFilesTest
{
protected:
    void SetUp() override
    {
        DatabaseFilesTest::SetUp();
        FOldTmp = qgetenv("TMPDIR");
        FOldHome = qgetenv("HOME");
        ASSERT_TRUE(QDir().mkpath(Path("tmp")));
        ASSERT_TRUE(QDir().mkpath(Path("home")));
        qputenv("TMPDIR", QFile::encodeName(Path("tmp")));
        qputenv("HOME", QFile::encodeName(Path("home")));
        FOldMask = ::umask(022);
        for (const char* folder : {"data", "out", "out2", "new"})
            ASSERT_TRUE(QDir().mkpath(Path(folder)));
    }

    void TearDown() override
    {
        ::umask(FOldMask);
        for (const auto& [name, value] : {std::pair{"TMPDIR", FOldTmp}, std::pair{"HOME", FOldHome}})
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        DatabaseFilesTest::TearDown();
    }

    QString Backup(const QString& aDatabase, const QString& aDest, const QString& aPassword = {})
    {
        TFBBackupData backup;
        backup.SetDBUserName("SYSDBA");
        backup.SetEncrypt(!aPassword.isEmpty());
        backup.SetPassword(aPassword);
        QString msg;
        backup.BackupData(aDatabase, aDest, {}, msg);
        EXPECT_EQ(msg, QString());
        EXPECT_EQ(backup.Errors().join(u'\n').toStdString(), std::string());
        return backup.DestFileName();
    }

    bool Restore(const QString& aSource, const QString& aTarget, const TProgressEvent& aProgress = {},
                 const QString& aPassword = {})
    {
        TFBRestoreData restore;
        restore.SetDBUserName("SYSDBA");
        restore.SetPassword(aPassword);
        restore.SetSourceFileName(aSource);
        restore.SetDestFileName(aTarget);
        restore.SetOnProgress(aProgress);
        QString msg;
        restore.Execute(false, msg);
        EXPECT_EQ(msg, QString());
        return restore.Success();
    }

    // Runs a backup ("backup") or restore ("restore") of aSource into aDest
    // in a child process that kills itself in the middle of the work, as a
    // power cut or the task manager would end the program.
    static void RunKilled(const QString& aKind, const QString& aSource, const QString& aDest,
                          const QString& aPassword = {})
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PELX_KILL_PASSWORD", aPassword);
        env.insert("PELX_KILL_RUN", aKind);
        env.insert("PELX_KILL_SOURCE", aSource);
        env.insert("PELX_KILL_DEST", aDest);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The child's database service program dies with it, but only a
        // moment later: its engine may still hold the half-built file while
        // the test goes on to the next run. As the subreaper this process
        // inherits it and waits until it is gone, as it is long gone when the
        // program is started again after a crash.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=BackupWorkKilledChild.DISABLED_Run"});
        ASSERT_TRUE(child.waitForFinished(300000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
        ASSERT_TRUE(OrphansEnded(60000));
    }

    // Reaps the descendants left to this process until none is left.
    static bool OrphansEnded(int aTimeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;)
        {
            int status = 0;
            const pid_t pid = ::waitpid(-1, &status, WNOHANG);
            if (pid < 0 && errno == ECHILD)
                return true;
            if (pid == 0)
            {
                if (clock.elapsed() > aTimeoutMs)
                    return false;
                QThread::msleep(5);
            }
        }
    }

    // Where the work folder is expected: in the test's home folder.
    QString WorkFolderPath() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Fenwold/PELXWork";
    }

    QByteArray FOldTmp;
    QByteArray FOldHome;
    mode_t FOldMask = 022;
};

// The child's side of RunKilled.
class BackupWorkKilledChild : public DatabaseFilesTest
{};

TEST_F(BackupWorkKilledChild, DISABLED_Run)
{
    const QString kind = qEnvironmentVariable("PELX_KILL_RUN");
    const QString source = qEnvironmentVariable("PELX_KILL_SOURCE");
    const QString dest = qEnvironmentVariable("PELX_KILL_DEST");
    ASSERT_FALSE(kind.isEmpty());
    QString msg;
    if (kind == "backup")
    {
        TFBBackupData backup;
        backup.SetDBUserName("SYSDBA");
        // Polled every tenth line of the service's output: the backup file
        // is half written.
        backup.SetOnBackupProcess([](void*, bool&) { ::raise(SIGKILL); });
        backup.BackupData(source, dest, {}, msg);
    }
    else
    {
        TFBRestoreData restore;
        restore.SetDBUserName("SYSDBA");
        restore.SetSourceFileName(source);
        restore.SetDestFileName(dest);
        restore.SetPassword(qEnvironmentVariable("PELX_KILL_PASSWORD"));
        // Reported every tenth line of the restore service's output: the
        // new database is half built.
        restore.SetOnProgress([](void*, TBackupRestoreStepType aStep, const QString& aLine, double, bool&) {
            if (aStep == bratRestoringDB && !aLine.isEmpty())
                ::raise(SIGKILL);
        });
        restore.Execute(false, msg);
    }
    FAIL() << "the run ended without being killed: " << msg.toStdString();
}

TEST_F(BackupWorkFilesTest, EveryFileWithClientDataIsItsOwnersAlone)
{
    const QString live = NewDatabase("data/PELXClientData.FDB");

    const QString archive = Backup(live, Path("out/PELX Backup.zip"), "s3cret");
    EXPECT_TRUE(OwnerOnly(archive));

    {
        TFBBackupData bare;
        bare.SetDBUserName("SYSDBA");
        bare.SetCompressBackup(false);
        QString msg;
        bare.BackupData(live, Path("out2/Bare.fbk"), {}, msg);
        ASSERT_EQ(msg, QString());
        EXPECT_TRUE(OwnerOnly(bare.DestFileName()));
        // A finished backup is no work left behind: the clean-up keeps it.
        RemoveStaleBackupWork();
        EXPECT_EQ(FilesIn(Path("out2")), QStringList({"Bare1.fbk"}));
    }
    {
        TFBBackupData kept;
        kept.SetDBUserName("SYSDBA");
        kept.SetUseTempFile(true);
        QString msg;
        kept.BackupData(live, Path("out2/Kept.zip"), {}, msg);
        ASSERT_EQ(msg, QString());
        EXPECT_TRUE(kept.DestFileName().startsWith(GetTempFolder())) << kept.DestFileName().toStdString();
        EXPECT_TRUE(OwnerOnly(kept.DestFileName()));
        QFile::remove(kept.DestFileName());
    }

    // While the restore service runs, the backup taken out of the archive
    // is in the run's folder in the work folder, each open to us only.
    QStringList seen;
    const bool ok = Restore(
        archive, Path("new/Client.FDB"),
        [&](void*, TBackupRestoreStepType aStep, const QString&, double, bool&) {
            if (aStep != bratRestoringDB || !seen.isEmpty())
                return;
            seen = FilesInRuns();
            const QString root = BackupWorkFolder();
            EXPECT_EQ(QFile::permissions(root) & OthersRights, QFile::Permissions());
            for (const QString& run : RunFolders())
                EXPECT_EQ(QFile::permissions(root + "/" + run) & OthersRights, QFile::Permissions());
            for (const QString& f : seen)
                EXPECT_TRUE(OwnerOnly(root + "/" + f));
        },
        "s3cret");
    ASSERT_TRUE(ok);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].endsWith("/PELX Backup1.fbk")) << seen[0].toStdString();
    EXPECT_EQ(Snapshot(Path("new/Client.FDB")), Snapshot(live));
    // The decrypted backup went with the end of the restore.
    EXPECT_EQ(RunFolders(), QStringList());
}

TEST_F(BackupWorkFilesTest, TheWorkFolderIsMadePrivateOrRefused)
{
    const QString work = WorkFolderPath();
    ASSERT_TRUE(work.startsWith(Path("home") + "/")) << work.toStdString();
    // Left open to others: closed to them.
    ASSERT_TRUE(QDir().mkpath(work));
    ASSERT_TRUE(QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    EXPECT_EQ(BackupWorkFolder(), work);
    EXPECT_EQ(QFile::permissions(work) & OthersRights, QFile::Permissions());

    // A link of that name is no folder of ours: nothing is put there and
    // nothing there is removed, and the reason names the folder.
    ASSERT_TRUE(QDir(work).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(Path("elsewhere/run-1-1")));
    ASSERT_TRUE(QFile::link(Path("elsewhere"), work));
    QString error;
    EXPECT_EQ(BackupWorkFolder(&error), QString());
    EXPECT_TRUE(error.contains("\"" + work + "\"")) << error.toStdString();
    EXPECT_TRUE(error.contains("link")) << error.toStdString();
    RemoveStaleBackupWork();
    EXPECT_TRUE(QFileInfo(Path("elsewhere/run-1-1")).isDir());
}

// Another local user who takes the work folder's old name in the shared
// temporary folder first cannot stop a restore: the work folder is in the
// user's own cache folder. When that one cannot be used, the restore says
// which folder and why, and the live database stays.
TEST_F(BackupWorkFilesTest, ATakenNameInTheSharedTempFolderCannotStopARestore)
{
    const QString live = NewDatabase("data/PELXClientData.FDB");
    const QStringList before = Snapshot(live);
    const QString archive = Backup(live, Path("out/PELX Backup.zip"));
    ExecOnDatabaseFile(live, "DELETE FROM ClientInfo WHERE CLIENT_ID = 9105");

    // The old name, taken by someone else's file.
    const QString squat = Path("tmp/PELXWork-%1").arg(::getuid());
    WriteFile(squat, "not yours");
    ASSERT_TRUE(Restore(archive, live));
    EXPECT_EQ(Snapshot(live), before);
    EXPECT_FALSE(WorkFolderPath().startsWith(GetTempFolder()));
    QFile squatFile(squat);
    ASSERT_TRUE(squatFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(squatFile.readAll(), QByteArray("not yours"));

    // The work folder's own place taken by a file: a clear refusal.
    ExecOnDatabaseFile(live, "DELETE FROM ClientInfo WHERE CLIENT_ID = 9105");
    const QByteArray second = FileHash(live);
    ASSERT_TRUE(QDir(WorkFolderPath()).removeRecursively());
    WriteFile(WorkFolderPath(), "in the way");
    TFBRestoreData restore;
    restore.SetDBUserName("SYSDBA");
    restore.SetSourceFileName(archive);
    restore.SetDestFileName(live);
    QString msg;
    restore.Execute(false, msg);
    EXPECT_FALSE(restore.Success());
    EXPECT_TRUE(msg.contains("\"" + WorkFolderPath() + "\"")) << msg.toStdString();
    EXPECT_TRUE(msg.contains("a file of that name is in the way")) << msg.toStdString();
    EXPECT_EQ(FileHash(live), second);
    EXPECT_EQ(FilesIn(Path("data")), QStringList({"PELXClientData.FDB", "PELXClientData1.FDB"}));
}

TEST_F(BackupWorkFilesTest, AKilledRestoresWorkFilesGoAtTheNextRestore)
{
    const QString live = NewDatabase("data/PELXClientData.FDB");
    const QStringList before = Snapshot(live);
    const QString archive = Backup(live, Path("out/PELX Backup.zip"), "s3cret");

    // Killed while the service builds the new database beside the live one;
    // the backup it took out of the archive is decrypted.
    RunKilled("restore", archive, live, "s3cret");
    ASSERT_TRUE(QFileInfo::exists(Path("data/PELXClientData.restoring.FDB")));
    ASSERT_EQ(FilesInRuns().size(), 1);
    EXPECT_TRUE(FilesInRuns()[0].endsWith("/PELX Backup1.fbk"));

    // Work files of versions that noted nothing, and files that only look
    // like them.
    WriteFile(Path("data/PELXClientData.restoring2.FDB"), "half a database");
    WriteFile(Path("data/Other.restoring.FDB"), "keep");
    WriteFile(Path("data/PELXClientData.restoring.FDB.keep"), "keep");
    WriteFile(Path("data/PELXClientData.restoringX.FDB"), "keep");

    ASSERT_TRUE(Restore(archive, live, {}, "s3cret"));
    EXPECT_EQ(Snapshot(live), before);
    EXPECT_EQ(FilesIn(Path("data")),
              QStringList({"Other.restoring.FDB", "PELXClientData.FDB", "PELXClientData.restoring.FDB.keep",
                           "PELXClientData.restoringX.FDB", "PELXClientData1.FDB"}));
    EXPECT_EQ(RunFolders(), QStringList());
}

TEST_F(BackupWorkFilesTest, TheStartUpCleanupRemovesWhatKilledRunsLeftAndNothingElse)
{
    const QString live = NewDatabase("data/PELXClientData.FDB");
    const QString archive = Backup(live, Path("out/PELX Backup.zip"));

    // Not ours: other things in the work folder, a user's files beside the
    // destinations.
    const QString root = BackupWorkFolder();
    WriteFile(root + "/keep.txt", "keep");
    ASSERT_TRUE(QDir().mkpath(root + "/run-x"));
    WriteFile(Path("out2/Nightly2.fbk"), "a user's file");
    WriteFile(Path("new/Other.restoring.FDB"), "a user's file");

    struct TCase
    {
        const char* Kind;
        QString Source;
        QString Dest;
        QString LeftBeside;   // the partial file the killed run leaves
        int LeftInRun;        // backups taken out of the archive
    };
    const TCase cases[] = {
        {"restore", archive, Path("new/Client.FDB"), Path("new/Client.restoring.FDB"), 1},
        {"backup", live, Path("out2/Nightly.zip"), Path("out2/Nightly1.fbk"), 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Kind);
        RunKilled(c.Kind, c.Source, c.Dest);
        ASSERT_TRUE(QFileInfo::exists(c.LeftBeside));
        ASSERT_EQ(RunFolders().size(), 2);   // the killed run's and run-x
        EXPECT_EQ(FilesInRuns().size(), c.LeftInRun);

        RemoveStaleBackupWork();
        EXPECT_FALSE(QFileInfo::exists(c.LeftBeside));
        EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  QStringList({"keep.txt", "run-x"}));
        EXPECT_EQ(FilesIn(Path("new")), QStringList({"Other.restoring.FDB"}));
        EXPECT_EQ(FilesIn(Path("out2")), QStringList({"Nightly2.fbk"}));
    }

    // A run that is still going is left alone, even by a clean-up in the
    // middle of it.
    bool checked = false;
    ASSERT_TRUE(Restore(archive, Path("new/Client.FDB"),
                        [&](void*, TBackupRestoreStepType aStep, const QString&, double, bool&) {
                            if (aStep != bratRestoringDB || checked)
                                return;
                            checked = true;
                            const QStringList during = FilesInRuns();
                            RemoveStaleBackupWork();
                            EXPECT_EQ(FilesInRuns(), during);
                            EXPECT_EQ(during.size(), 1);
                        }));
    EXPECT_TRUE(checked);
    EXPECT_EQ(Snapshot(Path("new/Client.FDB")), Snapshot(live));
}

TEST_F(BackupWorkFilesTest, AKilledBackupsPartGoesAtTheNextBackupWhereverItWrites)
{
    const QString live = NewDatabase("data/PELXClientData.FDB");
    RunKilled("backup", live, Path("out/Nightly.zip"));
    ASSERT_EQ(FilesIn(Path("out")), QStringList({"Nightly1.fbk"}));

    EXPECT_EQ(Backup(live, Path("out2/Weekly.zip")), Path("out2/Weekly1.zip"));
    EXPECT_EQ(FilesIn(Path("out")), QStringList());
    EXPECT_EQ(FilesIn(Path("out2")), QStringList({"Weekly1.zip"}));
    EXPECT_EQ(RunFolders(), QStringList());

    // Only that very file: one saved over it since is the user's.
    RunKilled("backup", live, Path("out/Nightly.zip"));
    ASSERT_EQ(FilesIn(Path("out")), QStringList({"Nightly1.fbk"}));
    WriteFile(Path("out/saved.tmp"), "a user's file");
    ASSERT_EQ(::rename(QFile::encodeName(Path("out/saved.tmp")).constData(),
                       QFile::encodeName(Path("out/Nightly1.fbk")).constData()),
              0);
    RemoveStaleBackupWork();
    EXPECT_EQ(FilesIn(Path("out")), QStringList({"Nightly1.fbk"}));
    EXPECT_EQ(RunFolders(), QStringList());
}

}   // namespace
