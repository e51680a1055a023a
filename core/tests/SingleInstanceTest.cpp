#include "core/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

// Runs this thread's event loop until aDone or the time is up.
bool WaitFor(const std::function<bool()>& aDone, int aMs = 30000)
{
    for (int waited = 0; waited < aMs; waited += 10)
    {
        if (aDone())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return aDone();
}

// Every process of a test sees a runtime folder and home of its own, so
// that neither a real copy of the program nor a parallel test run shares
// the lock.
class OneInstanceAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FRuntime.isValid());
        ASSERT_TRUE(FHome.isValid());
        FOldRuntime = qgetenv("XDG_RUNTIME_DIR");
        FHadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", FRuntime.path().toLocal8Bit());
        FEnv = QProcessEnvironment::systemEnvironment();
        FEnv.insert(QStringLiteral("HOME"), FHome.path());
        FEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void TearDown() override
    {
        for (auto& p : FProcesses)
            Stop(*p);
        if (FHadRuntime)
            qputenv("XDG_RUNTIME_DIR", FOldRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    QProcess& Start(const QString& aProgram, const QStringList& aArgs)
    {
        FProcesses.push_back(std::make_unique<QProcess>());
        QProcess& p = *FProcesses.back();
        p.setProcessEnvironment(FEnv);
        p.setProgram(aProgram);
        p.setArguments(aArgs);
        p.start();
        EXPECT_TRUE(p.waitForStarted(30000)) << aProgram.toStdString();
        return p;
    }

    // Starts a copy that stays as the first one and waits until it holds the lock.
    QProcess& StartServingCopy()
    {
        QProcess& p = Start(QStringLiteral(PELX_INSTANCE_HELPER), {QStringLiteral("serve")});
        EXPECT_TRUE(WaitFor([&] { return Output(p).contains("first"); })) << Output(p).toStdString();
        return p;
    }

    // Runs a copy to its end; its exit code (-1 when it did not end normally).
    int RunToEnd(QProcess& aProcess)
    {
        if (!aProcess.waitForFinished(60000))
            return -1;
        return aProcess.exitStatus() == QProcess::NormalExit ? aProcess.exitCode() : -1;
    }

    QByteArray Output(QProcess& aProcess)
    {
        QByteArray& seen = FOutput[&aProcess];
        seen += aProcess.readAllStandardOutput();
        return seen;
    }

    static void Stop(QProcess& aProcess)
    {
        if (aProcess.state() == QProcess::NotRunning)
            return;
        aProcess.closeWriteChannel();
        if (!aProcess.waitForFinished(10000))
        {
            aProcess.kill();
            aProcess.waitForFinished(10000);
        }
    }

    QString LockFile() const { return QDir(FRuntime.path()).filePath(TqvmOneInstanceApp::GetMutexName() + ".lock"); }

    QTemporaryDir FRuntime;
    QTemporaryDir FHome;
    QProcessEnvironment FEnv;
    std::vector<std::unique_ptr<QProcess>> FProcesses;
    std::map<QProcess*, QByteArray> FOutput;
    QByteArray FOldRuntime;
    bool FHadRuntime = false;
};

TEST_F(OneInstanceAppTest, TheMutexName)
{
    EXPECT_EQ(TqvmOneInstanceApp::GetMutexName(), QStringLiteral("APPLICATION-PELX"));
    EXPECT_EQ(TqvmOneInstanceApp::SecondInstanceExitCode, 2);
}

TEST_F(OneInstanceAppTest, SecondCopyInTheSameSessionAsksTheFirstAndStandsDown)
{
    int activations = 0;
    TqvmOneInstanceApp first([&] { ++activations; });
    EXPECT_FALSE(first.IsSecondInstance());
    EXPECT_EQ(OneInstanceApp(), &first);
    EXPECT_TRUE(QFileInfo::exists(LockFile()));

    // The later copy runs its check on another thread: it waits for the
    // first copy's answer, which this thread gives.
    auto later = std::async(std::launch::async, [] {
        TqvmOneInstanceApp second;
        return std::make_pair(second.IsSecondInstance(), second.ActivationAcknowledged());
    });
    ASSERT_TRUE(WaitFor([&] { return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    const auto [isSecond, acknowledged] = later.get();
    EXPECT_TRUE(isSecond);
    EXPECT_TRUE(acknowledged);
    EXPECT_TRUE(WaitFor([&] { return activations == 1; }));
    EXPECT_EQ(OneInstanceApp(), &first);

    // The main window takes over the request once it exists.
    int windowActivations = 0;
    first.SetOnActivate([&] { ++windowActivations; });
    auto again = std::async(std::launch::async, [] { return TqvmOneInstanceApp().IsSecondInstance(); });
    ASSERT_TRUE(WaitFor([&] { return again.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(again.get());
    EXPECT_TRUE(WaitFor([&] { return windowActivations == 1; }));
    EXPECT_EQ(activations, 1);
}

TEST_F(OneInstanceAppTest, SecondProcessEndsWithCodeTwoAndTheFirstIsActivated)
{
    QProcess& first = StartServingCopy();

    QProcess& second = Start(QStringLiteral(PELX_INSTANCE_HELPER), {QStringLiteral("once")});
    EXPECT_EQ(RunToEnd(second), 2);
    EXPECT_TRUE(Output(second).contains("second (acknowledged)")) << Output(second).toStdString();
    EXPECT_TRUE(WaitFor([&] { return Output(first).count("activation requested") == 1; }))
        << Output(first).toStdString();

    // The program itself, started while the first copy runs, ends with code
    // 2 before its start-up goes any further.
    QProcess& program = Start(QStringLiteral(PELX_APP_FILE), {});
    EXPECT_EQ(RunToEnd(program), 2) << program.readAllStandardError().toStdString();
    EXPECT_FALSE(Output(program).contains("Welcome")) << Output(program).toStdString();
    EXPECT_TRUE(WaitFor([&] { return Output(first).count("activation requested") == 2; }))
        << Output(first).toStdString();

    // After the first copy ends, a new start runs normally.
    Stop(first);
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(LockFile()));
    // (The program's whole start after that is the main window's tests' work.)
    QProcess& afterwards = Start(QStringLiteral(PELX_INSTANCE_HELPER), {QStringLiteral("once")});
    EXPECT_EQ(RunToEnd(afterwards), 0);
    EXPECT_TRUE(Output(afterwards).contains("first")) << Output(afterwards).toStdString();
}

TEST_F(OneInstanceAppTest, CopyThatCrashedDoesNotBlockTheNextStart)
{
    QProcess& crashed = StartServingCopy();
    crashed.kill();   // no chance to clean up
    ASSERT_TRUE(crashed.waitForFinished(30000));
    ASSERT_TRUE(QFileInfo::exists(LockFile()));   // left behind

    QProcess& next = Start(QStringLiteral(PELX_INSTANCE_HELPER), {QStringLiteral("serve")});
    EXPECT_TRUE(WaitFor([&] { return Output(next).contains("first"); })) << Output(next).toStdString();
    // And it serves requests, its socket having replaced the stale one.
    QProcess& later = Start(QStringLiteral(PELX_INSTANCE_HELPER), {QStringLiteral("once")});
    EXPECT_EQ(RunToEnd(later), 2);
    EXPECT_TRUE(WaitFor([&] { return Output(next).contains("activation requested"); })) << Output(next).toStdString();
}

}  // namespace
