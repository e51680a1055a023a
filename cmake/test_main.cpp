// Shared main() of the test programs: the program's application object
// (offscreen in CI) so that tests of pictures, fonts and windows can run and
// exceptions that escape into the event loop are caught as in the program,
// then GoogleTest.
#include "platform/crash/CrashReport.h"
#include "platform/crash/PELXApplication.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PELX_FBSERVICE_WORKER"))
        qputenv("PELX_FBSERVICE_WORKER", PELX_FBSERVICE_WORKER);
    // Keep the tests away from the real user's folders.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    TPELXApplication app(argc, argv);

    // No dialog may wait for an answer in a test. An exception that reaches
    // the event loop fails the running test (before, it left the event loop
    // and failed it that way); tests of the reporter install their own
    // stand-in.
    TCrashReporterSettings settings;
    settings.CatchFatalSignals = false;   // the sanitizers and GoogleTest report those
    settings.CatchTerminate = false;
    InstallCrashReporter(settings);
    SetCrashDialogHandler([](TCrashReport& aReport, const std::function<bool(TCrashAction)>&) {
        ADD_FAILURE() << "An exception reached the event loop: " << aReport.ExceptClass().toStdString() << ": "
                      << aReport.ExceptMessage().toStdString() << " (" << aReport.ReceiverAndEvent().toStdString()
                      << ")";
        return caContinueApplication;
    });
    return RUN_ALL_TESTS();
}
