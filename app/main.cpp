// The program's entry: the application object, the crash reporter, the
// command line, then the main routine (shell/main/PELXMain.h) with every
// module's registrations (app/Registrations.h), whose result is the exit
// code.
#include "app/Registrations.h"
#include "core/CmdLine.h"
#include "core/SingleInstance.h"
#include "core/SystemFolders.h"
#include "core/Tracing.h"
#include "platform/crash/CrashReport.h"
#include "platform/crash/PELXApplication.h"
#include "platform/instance/SingleInstance.h"
#include "shell/main/PELXMain.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// A copy started by "restart application" waits until the copy that started
// it has ended and let go of the single-instance lock; otherwise it would
// find that copy still running, ask it to come to the front and end at once.
// After the time-out it goes on with the ordinary check.
void WaitForInstanceLock(int aTimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < aTimeoutMs)
    {
        TSingleInstance probe;
        if (probe.TryBecomeFirst(TqvmOneInstanceApp::GetMutexName()) != TInstanceCheck::Second)
            return;   // free now (released again when the probe goes)
        QThread::msleep(100);
    }
}

}   // namespace

int main(int argc, char** argv)
{
    TPELXApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PELX"));
    SetCommandLineArgs(app.arguments().mid(1));

    TCrashReporterSettings crash;
    crash.AppName = QStringLiteral("PELX");
    crash.VersionText = GetAppVersionText();
    // The note of a fatal end lives beside the bug reports, in the user's
    // own folder.
    crash.NoteFolder = GetLocalAppDataMakerFolder();
    InstallCrashReporter(crash);

    if (CmdLineSwitchExists(QString::fromLatin1(RestartWaitSwitch)))
        WaitForInstanceLock(30000);
    return PELXMain(app, ProgramModules());
}
