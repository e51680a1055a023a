// A picture of the main window after login, for a person to look at (it is
// not compared with anything). It needs a real X display: the build runs it
// under Xvfb (the ctest "App.MainWindowScreenshot"); elsewhere it is
// skipped. The pictures go to the build folder's "artifacts".
#include "DBTestSupport.h"

#include "app/Registrations.h"
#include "core/BackupRestoreSetup.h"
#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/SystemFolders.h"
#include "platform/fb/FBEngineFolders.h"
#include "platform/registry/Registry.h"
#include "shell/forms/SplashScreen.h"
#include "shell/main/Master.h"
#include "shell/main/PELXMain.h"

#include "ProgramTestUi.h"
#include "SupportDatabaseStandIns.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

TEST(MainWindowScreenshot, AfterLogin)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The engine's folders, before the runtime folder becomes the test's.
    ASSERT_EQ(PrepareEngineFolders().Error, "");
    const QString root = dir.path();
    for (const char* sub : {"registry", "common", "documents", "local", "run"})
        ASSERT_TRUE(QDir().mkpath(root + "/" + sub));
    QFile::setPermissions(root + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    SetRegistryFolderOverride(HKEY_CURRENT_USER, root + "/registry");
    SetSpecialFolderPathOverride(CSIDL_COMMON_APPDATA, root + "/common");
    SetSpecialFolderPathOverride(CSIDL_PERSONAL, root + "/documents");
    SetSpecialFolderPathOverride(CSIDL_LOCAL_APPDATA, root + "/local");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + "/run"));
    const QString database = root + "/PELXClientData.FDB";
    CopyBaseline(database);
    InstallSupportDatabaseStandIns(GetDataFolder());
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    const QString screenFile = QStringLiteral(PELX_ARTIFACTS_DIR) + "/main-window-screen.png";
    const QString windowFile = QStringLiteral(PELX_ARTIFACTS_DIR) + "/main-window.png";
    QFile::remove(screenFile);
    QFile::remove(windowFile);

    SetCommandLineArgs({"/DB:" + database});
    TUiScript script;
    std::shared_ptr<IUi> ui = MakeScriptedUi(script);
    bool taken = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmMaster* window = MainWindow();
        // After the start-up, once the splash has faded out.
        if (taken || !window || !window->StartupDone() || SplashScreen())
            return;
        taken = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(300);
        EXPECT_TRUE(window->LoggedIn());
        window->grab().save(windowFile);
        if (QScreen* screen = window->screen())
            screen->grabWindow(0).save(screenFile);
        GetConfigAs<TBackupRestoreSetup>("BackupRestore")->SetAutoBackup(false);
        window->close();
    });
    poll.start();
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the program did not end";
        QCoreApplication::exit(99);
    });
    watchdog.start(120000);
    EXPECT_EQ(PELXMain(*qApp, ProgramModules(), ui.get()), 0);
    EXPECT_TRUE(taken);
    EXPECT_TRUE(script.Errors.isEmpty()) << script.Errors.join("\n").toStdString();
    EXPECT_FALSE(QPixmap(windowFile).isNull());
    EXPECT_FALSE(QPixmap(screenFile).isNull());
    for (int id : {CSIDL_COMMON_APPDATA, CSIDL_PERSONAL, CSIDL_LOCAL_APPDATA})
        SetSpecialFolderPathOverride(id, QString());
    SetCommandLineArgs({});
}
