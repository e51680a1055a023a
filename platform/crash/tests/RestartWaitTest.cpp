// "restart application" starts the program again with the switch
// "/WaitForLock": the new copy waits until the old one has let go of the
// single-instance lock instead of finding it still running, asking it to
// come to the front and ending with code 2. Real processes: a helper holds
// the lock as the old copy would.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

bool WaitFor(const std::function<bool()>& aDone, int aMs)
{
    for (int waited = 0; waited < aMs; waited += 20)
    {
        if (aDone())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return aDone();
}

void Stop(QProcess& aProcess)
{
    if (aProcess.state() == QProcess::NotRunning)
        return;
    aProcess.kill();
    aProcess.waitForFinished(10000);
}

}   // namespace

TEST(RestartWait, TheNewCopyWaitsUntilTheOldOneHasLetGoOfTheLock)
{
    QTemporaryDir runtime;
    QTemporaryDir home;
    ASSERT_TRUE(runtime.isValid() && home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PELX_CRASH_ACTION"), QStringLiteral("close"));
    const QString lockFile = QDir(runtime.path()).filePath(QStringLiteral("APPLICATION-PELX.lock"));

    QProcess old;
    old.setProcessEnvironment(env);
    old.start(QStringLiteral(PELX_INSTANCE_HELPER), {QStringLiteral("serve")});
    QByteArray oldOutput;
    ASSERT_TRUE(WaitFor(
        [&] {
            oldOutput += old.readAllStandardOutput();
            return oldOutput.contains("first");
        },
        30000))
        << oldOutput.toStdString();

    QProcess restarted;
    restarted.setProcessEnvironment(env);
    restarted.start(QStringLiteral(PELX_APP_FILE), {QStringLiteral("/WaitForLock")});
    ASSERT_TRUE(restarted.waitForStarted(30000));
    // While the old copy runs, the new one neither ends nor asks it to come
    // to the front.
    WaitFor([] { return false; }, 2000);
    oldOutput += old.readAllStandardOutput();
    EXPECT_EQ(restarted.state(), QProcess::Running) << restarted.readAllStandardError().toStdString();
    EXPECT_FALSE(oldOutput.contains("activation requested"));

    // The old copy ends: the new one takes the lock and starts.
    old.closeWriteChannel();
    ASSERT_TRUE(old.waitForFinished(10000));
    const QByteArray pid = QByteArray::number(restarted.processId());
    const bool taken = WaitFor(
        [&] {
            QFile lock(lockFile);
            return lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed() == pid;
        },
        30000);
    EXPECT_TRUE(taken) << "the restarted copy did not take the lock";
    EXPECT_EQ(restarted.state(), QProcess::Running);
    Stop(restarted);
    Stop(old);
}
