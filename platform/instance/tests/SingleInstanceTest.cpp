#include "platform/instance/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

const QString Name = QStringLiteral("APPLICATION-PELX");

// Runs the event loop of this thread until aDone or about ten seconds.
bool WaitFor(const std::function<bool()>& aDone, int aMs = 10000)
{
    for (int waited = 0; waited < aMs; waited += 5)
    {
        if (aDone())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
    return aDone();
}

template <class T>
bool Ready(const std::future<T>& aFuture)
{
    return aFuture.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    std::unique_ptr<TSingleInstance> Make()
    {
        auto instance = std::make_unique<TSingleInstance>();
        instance->SetFolder(FDir.path());
        return instance;
    }

    // A later copy's request, made from another thread while this one
    // serves; the first copy's answer.
    bool ActivateFromOtherThread(const TSingleInstance& aSecond)
    {
        auto answer = std::async(std::launch::async, [&aSecond] { return aSecond.ActivateFirst(5000); });
        EXPECT_TRUE(WaitFor([&] { return Ready(answer); }));
        return answer.get();
    }

    // Sends raw bytes to the server from another thread; what came back.
    QByteArray SendRaw(const QString& aPath, const QByteArray& aBytes)
    {
        auto answer = std::async(std::launch::async, [aPath, aBytes] {
            QLocalSocket socket;
            socket.connectToServer(aPath);
            if (!socket.waitForConnected(5000))
                return QByteArray("no connection");
            socket.write(aBytes);
            socket.waitForBytesWritten(5000);
            QByteArray got;
            while (socket.waitForReadyRead(1000))
                got += socket.readAll();
            return got;
        });
        EXPECT_TRUE(WaitFor([&] { return Ready(answer); }));
        return answer.get();
    }

    QTemporaryDir FDir;
};

TEST_F(SingleInstanceTest, OneFirstCopyAtATimeAndTheLockGoesWithIt)
{
    auto first = Make();
    ASSERT_EQ(first->TryBecomeFirst(Name), TInstanceCheck::First);
    EXPECT_TRUE(first->IsFirst());
    EXPECT_TRUE(first->ServerListening());
    EXPECT_EQ(QFileInfo(first->LockFilePath()).absolutePath(), QFileInfo(FDir.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(first->LockFilePath()));
    EXPECT_TRUE(QFileInfo::exists(first->ServerPath()));
    // Asking again changes nothing.
    EXPECT_EQ(first->TryBecomeFirst(Name), TInstanceCheck::First);

    auto second = Make();
    EXPECT_EQ(second->TryBecomeFirst(Name), TInstanceCheck::Second);
    EXPECT_FALSE(second->IsFirst());
    // Another name is another program.
    auto other = Make();
    EXPECT_EQ(other->TryBecomeFirst(QStringLiteral("APPLICATION-OTHER")), TInstanceCheck::First);

    const QString lockPath = first->LockFilePath();
    const QString serverPath = first->ServerPath();
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(lockPath));
    EXPECT_FALSE(QFileInfo::exists(serverPath));
    auto next = Make();
    EXPECT_EQ(next->TryBecomeFirst(Name), TInstanceCheck::First);
}

TEST_F(SingleInstanceTest, ActivationRequestReachesTheFirstCopy)
{
    auto first = Make();
    ASSERT_EQ(first->TryBecomeFirst(Name), TInstanceCheck::First);
    int handled = 0;
    int signalled = 0;
    first->SetActivationHandler([&] { ++handled; });
    QObject::connect(first.get(), &TSingleInstance::ActivationRequested, [&] {
        EXPECT_EQ(handled, signalled + 1);   // the handler runs before the signal
        ++signalled;
    });

    auto second = Make();
    ASSERT_EQ(second->TryBecomeFirst(Name), TInstanceCheck::Second);
    EXPECT_TRUE(ActivateFromOtherThread(*second));
    EXPECT_TRUE(WaitFor([&] { return signalled == 1; }));
    EXPECT_TRUE(ActivateFromOtherThread(*second));
    EXPECT_TRUE(WaitFor([&] { return signalled == 2; }));
    EXPECT_EQ(handled, 2);
}

TEST_F(SingleInstanceTest, ForeignMessagesAreDroppedUnanswered)
{
    auto first = Make();
    ASSERT_EQ(first->TryBecomeFirst(Name), TInstanceCheck::First);
    int handled = 0;
    first->SetActivationHandler([&] { ++handled; });

    const QByteArray cases[] = {
        "hello\n",
        "activatex\n",
        "ACTIVATE\n",
        QByteArray(500, 'a'),                 // no line end, too long
        QByteArray(100, 'b') + "\n",
        "",                                   // connects and leaves
    };
    for (const QByteArray& payload : cases)
    {
        SCOPED_TRACE(payload.left(20).toStdString());
        EXPECT_EQ(SendRaw(first->ServerPath(), payload), QByteArray());
    }
    EXPECT_EQ(handled, 0);

    // The server still serves proper requests afterwards.
    EXPECT_EQ(SendRaw(first->ServerPath(), "activate\n"), QByteArray("ok\n"));
    EXPECT_TRUE(WaitFor([&] { return handled == 1; }));
}

TEST_F(SingleInstanceTest, LockOfAProcessThatHasGoneIsTakenOver)
{
    auto probe = Make();
    ASSERT_EQ(probe->TryBecomeFirst(Name), TInstanceCheck::First);
    const QString lockPath = probe->LockFilePath();
    const QString serverPath = probe->ServerPath();
    probe.reset();

    // What a copy that crashed leaves behind: its lock, naming a process id
    // that cannot exist (above the system's highest), and its socket file.
    QFile pidMax(QStringLiteral("/proc/sys/kernel/pid_max"));
    ASSERT_TRUE(pidMax.open(QIODevice::ReadOnly));
    const qint64 deadPid = pidMax.readAll().trimmed().toLongLong() + 1;
    ASSERT_GT(deadPid, 1);
    QFile lock(lockPath);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + "\nPELX\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    QFile socketLeftover(serverPath);
    ASSERT_TRUE(socketLeftover.open(QIODevice::WriteOnly));
    socketLeftover.close();

    auto first = Make();
    ASSERT_EQ(first->TryBecomeFirst(Name), TInstanceCheck::First);
    EXPECT_TRUE(first->ServerListening());
    int handled = 0;
    first->SetActivationHandler([&] { ++handled; });
    auto second = Make();
    ASSERT_EQ(second->TryBecomeFirst(Name), TInstanceCheck::Second);
    EXPECT_TRUE(ActivateFromOtherThread(*second));
    EXPECT_TRUE(WaitFor([&] { return handled == 1; }));
}

TEST_F(SingleInstanceTest, NoLockWithoutAWritableFolder)
{
    TSingleInstance instance;
    instance.SetFolder(FDir.filePath(QStringLiteral("missing/folder")));
    EXPECT_EQ(instance.TryBecomeFirst(Name), TInstanceCheck::Unavailable);
    EXPECT_FALSE(instance.IsFirst());
    EXPECT_FALSE(instance.ActivateFirst(200));
}

TEST_F(SingleInstanceTest, NoAnswerWhenTheFirstCopyCannotBeReached)
{
    auto first = Make();
    ASSERT_EQ(first->TryBecomeFirst(Name), TInstanceCheck::First);
    auto second = Make();
    ASSERT_EQ(second->TryBecomeFirst(Name), TInstanceCheck::Second);
    // The first copy's socket file gone: nobody to ask, the request fails
    // within its time limit instead of hanging.
    ASSERT_TRUE(QFile::remove(first->ServerPath()));
    EXPECT_FALSE(second->ActivateFirst(200));
}

TEST_F(SingleInstanceTest, NamesCannotLeaveTheFolder)
{
    TSingleInstance instance;
    instance.SetFolder(FDir.path());
    ASSERT_EQ(instance.TryBecomeFirst(QStringLiteral("../a/b c")), TInstanceCheck::First);
    const QString expectedFolder = QFileInfo(FDir.path()).absoluteFilePath();
    EXPECT_EQ(QFileInfo(instance.LockFilePath()).absolutePath(), expectedFolder);
    EXPECT_EQ(QFileInfo(instance.LockFilePath()).fileName(), QStringLiteral(".._a_b_c.lock"));
    EXPECT_EQ(QFileInfo(instance.ServerPath()).absolutePath(), expectedFolder);
}

}  // namespace
