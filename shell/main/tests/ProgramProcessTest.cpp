// The program as a process, where that is the honest way to test it: a
// fresh machine (the seed database put into the data folder, then the
// program started without switches) and a second copy started while the
// first runs. Every folder the program uses points into the test's own.
#include "DBTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

namespace {

class ProgramProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        const QString root = FDir.path();
        for (const char* sub : {"home", "data", "share", "config", "run"})
            ASSERT_TRUE(QDir().mkpath(root + "/" + sub));
        QFile::setPermissions(root + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        FEnv = QProcessEnvironment::systemEnvironment();
        FEnv.insert("HOME", root + "/home");
        FEnv.insert("XDG_DATA_HOME", root + "/data");
        FEnv.insert("XDG_DATA_DIRS", root + "/share");
        FEnv.insert("XDG_CONFIG_HOME", root + "/config");
        FEnv.insert("XDG_RUNTIME_DIR", root + "/run");
        FEnv.insert("QT_QPA_PLATFORM", "offscreen");
        FEnv.insert("ASAN_OPTIONS", "detect_leaks=0");
    }

    void TearDown() override
    {
        for (QProcess* p : {&FFirst, &FSecond})
            if (p->state() != QProcess::NotRunning)
            {
                p->kill();
                p->waitForFinished(10000);
            }
    }

    QString TraceLog() const { return FDir.filePath("home/Documents/Fenwold/LogFiles/PELXLogFile.csl"); }

    // Waits until the trace log holds aText (false when the program ended
    // first or the deadline passed).
    bool WaitForTrace(const QString& aText, QProcess& aProcess)
    {
        QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired())
        {
            QFile log(TraceLog());
            if (log.open(QIODevice::ReadOnly) && log.readAll().contains(aText.toUtf8()))
                return true;
            if (aProcess.state() == QProcess::NotRunning)
                return false;
            aProcess.waitForFinished(100);
        }
        return false;
    }

    QTemporaryDir FDir;
    QProcessEnvironment FEnv;
    QProcess FFirst;
    QProcess FSecond;
};

}  // namespace

TEST_F(ProgramProcessTest, AFreshMachineOpensTheSeedDatabaseAndASecondCopyEndsWithCode2)
{
    // What "make run" does first: the seed database into the data folder.
    QProcess seed;
    seed.setProcessEnvironment(FEnv);
    seed.start(PELX_SEED_TOOL, {"--install-default"});
    ASSERT_TRUE(seed.waitForFinished(120000));
    ASSERT_EQ(seed.exitCode(), 0) << seed.readAllStandardError().toStdString();
    const QString database = FDir.filePath("share/Fenwold/Data/PELXClientData.FDB");
    ASSERT_TRUE(QFile::exists(database));

    // The program without switches but the trace: it finds the seed
    // database on the embedded engine and reaches the logged-in window.
    FFirst.setProcessEnvironment(FEnv);
    FFirst.start(PELX_PROGRAM, {"/CS"});
    ASSERT_TRUE(FFirst.waitForStarted());
    ASSERT_TRUE(WaitForTrace("CloseSplashScreen", FFirst))
        << FFirst.readAllStandardError().toStdString();
    QFile log(TraceLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(("Path: " + database).toUtf8()));

    // The second copy asks the first to come forward and ends at once.
    FSecond.setProcessEnvironment(FEnv);
    FSecond.start(PELX_PROGRAM, {"/CS"});
    ASSERT_TRUE(FSecond.waitForFinished(120000));
    EXPECT_EQ(FSecond.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(FSecond.exitCode(), 2);
    EXPECT_TRUE(WaitForTrace("Activation requested by another copy", FFirst));
    EXPECT_EQ(FFirst.state(), QProcess::Running);
}
