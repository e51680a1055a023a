// Shared main() of the test programs: a QApplication (offscreen in CI) so
// that tests of pictures, fonts and windows can run, then GoogleTest.
#include <QApplication>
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
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
