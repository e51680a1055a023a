#pragma once
// The program run in-process, as the agent meets it, for the tests of the
// main window: the main routine on a copy of the baseline database in
// folders of the test's own, with a scripted user.
#include "DBTestSupport.h"

#include "app/Registrations.h"
#include "core/BackupRestoreSetup.h"
#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/SystemFolders.h"
#include "platform/fb/FBEngineFolders.h"
#include "platform/registry/Registry.h"
#include "shell/main/Master.h"
#include "shell/main/PELXMain.h"

#include "ProgramTestUi.h"
#include "SupportDatabaseStandIns.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>

#include <functional>

class MasterWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        ASSERT_EQ(PrepareEngineFolders().Error, "");
        const QString root = FDir.path();
        for (const char* sub : {"registry", "common", "documents", "local", "run"})
            ASSERT_TRUE(QDir().mkpath(root + "/" + sub));
        QFile::setPermissions(root + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        SetRegistryFolderOverride(HKEY_CURRENT_USER, root + "/registry");
        SetSpecialFolderPathOverride(CSIDL_COMMON_APPDATA, root + "/common");
        SetSpecialFolderPathOverride(CSIDL_COMMON_DOCUMENTS, root + "/common");
        SetSpecialFolderPathOverride(CSIDL_PERSONAL, root + "/documents");
        SetSpecialFolderPathOverride(CSIDL_LOCAL_APPDATA, root + "/local");
        FOldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + "/run"));
        FDatabase = root + "/PELXClientData.FDB";
        CopyBaseline(FDatabase);
        InstallSupportDatabaseStandIns(GetDataFolder());
    }

    void TearDown() override
    {
        for (int id : {CSIDL_COMMON_APPDATA, CSIDL_COMMON_DOCUMENTS, CSIDL_PERSONAL, CSIDL_LOCAL_APPDATA})
            SetSpecialFolderPathOverride(id, QString());
        qputenv("XDG_RUNTIME_DIR", FOldRuntime);
        SetCommandLineArgs({});
    }

    // Runs the main routine with aArgs; aPoll is called every 20 ms while
    // it runs. A run that hangs ends with 99.
    int Run(const QStringList& aArgs, const std::function<void()>& aPoll)
    {
        SetCommandLineArgs(aArgs);
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, aPoll);
        poll.start();
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            ADD_FAILURE() << "the program did not end";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                    dialog->reject();
            QCoreApplication::exit(99);
        });
        watchdog.start(120000);
        std::shared_ptr<IUi> ui = MakeScriptedUi(FUi);
        return PELXMain(*qApp, ProgramModules(), ui.get());
    }

    // Runs the program on the test's database with aArgs; once the main
    // window has started up, aScript runs once and the window is closed
    // (without the automatic backup). Returns the exit code; aRan tells
    // whether the script ran.
    int RunScript(const QStringList& aArgs, const std::function<void(TfrmMaster*)>& aScript, bool& aRan)
    {
        aRan = false;
        return Run(QStringList{"/DB:" + FDatabase} + aArgs, [&] {
            TfrmMaster* window = MainWindow();
            if (aRan || !window || !window->StartupDone())
                return;
            aRan = true;
            aScript(window);
            GetConfigAs<TBackupRestoreSetup>("BackupRestore")->SetAutoBackup(false);
            window->close();
        });
    }

    QTemporaryDir FDir;
    QByteArray FOldRuntime;
    QString FDatabase;
    TUiScript FUi;
};
