#pragma once
// The program run in-process on a copy of the baseline database, as the
// agent meets it, for the tests of the main window's client commands and
// debug tabs: folders of the test's own, a scripted user, the test
// calculator registered, and helpers that answer modal windows while a
// script runs.
#include "DBTestSupport.h"

#include "CalcTestCalculator.h"

#include "core/BackupRestoreSetup.h"
#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/SystemFolders.h"
#include "database/DBAccess.h"
#include "database/Masterdm.h"
#include "platform/fb/FBEngineFolders.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Backstage.h"
#include "shell/forms/CalcFormClasses.h"
#include "shell/main/Master.h"
#include "shell/main/MasterWidgets.h"
#include "shell/main/PELXMain.h"

#include "ProgramTestUi.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// The test calculator with a log that outlives its windows.
class TLoggingTestCalc : public TfrmTestCalc
{
public:
    using TfrmTestCalc::TfrmTestCalc;
    static QStringList& Log()
    {
        static QStringList log;
        return log;
    }
    void BeforeSave() override { Log() << QStringLiteral("BeforeSave"); }
    void SaveClient() override { Log() << QStringLiteral("SaveClient"); }
    void AfterSave() override { Log() << QStringLiteral("AfterSave"); }
    void ClearDataChangeFlag() override
    {
        Log() << QStringLiteral("ClearDataChangeFlag");
        TfrmTestCalc::ClearDataChangeFlag();
    }
    void CancelDataChanges() override
    {
        Log() << QStringLiteral("CancelDataChanges");
        TfrmTestCalc::CancelDataChanges();
    }
    void LoadClient(bool& aContinue) override
    {
        Log() << QStringLiteral("LoadClient");
        TfrmTestCalc::LoadClient(aContinue);
    }
};

class MasterClientsWindowFixture : public ::testing::Test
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

        // The test calculator joins the program's calculators for the test.
        for (const TCalculateFormClass* c : *GetCalculateFormClasses())
            FSavedClasses << c;
        RegisterCalculateFormClass(TestCalcClass());
        TLoggingTestCalc::Log().clear();
    }

    void TearDown() override
    {
        GetCalculateFormClasses()->Clear();
        for (const TCalculateFormClass* c : FSavedClasses)
            GetCalculateFormClasses()->Add(c);
        for (int id : {CSIDL_COMMON_APPDATA, CSIDL_COMMON_DOCUMENTS, CSIDL_PERSONAL, CSIDL_LOCAL_APPDATA})
            SetSpecialFolderPathOverride(id, QString());
        qputenv("XDG_RUNTIME_DIR", FOldRuntime);
        SetCommandLineArgs({});
    }

    static const TCalculateFormClass& TestCalcClass()
    {
        static const TCalculateFormClass cls = [] {
            TCalculateFormClass c = TfrmTestCalc::CalcClass();
            c.Create = [](QWidget* aOwner) -> TCalculateForm* { return new TLoggingTestCalc(aOwner); };
            return c;
        }();
        return cls;
    }

    // Runs the program; once the main window has started up, aScript runs
    // once and the window is closed (without the automatic backup). A run
    // that hangs ends with 99.
    int RunScript(const std::function<void(TfrmMaster*)>& aScript, bool& aRan)
    {
        aRan = false;
        SetCommandLineArgs({"/DB:" + FDatabase});
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfrmMaster* window = MainWindow();
            if (aRan || !window || !window->StartupDone())
                return;
            aRan = true;
            aScript(window);
            GetConfigAs<TBackupRestoreSetup>("BackupRestore")->SetAutoBackup(false);
            window->close();
        });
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
        return PELXMain(*qApp, ui.get());
    }

    // Runs aCommand from the message loop and, once a window of aClass
    // named aName shows, aAnswer on it (which must close it). False when
    // the window never showed.
    template <class TWindow>
    bool AnswerWindow(TfrmMaster* aWindow, const char* aName, const std::function<void()>& aCommand,
                      const std::function<void(TWindow*)>& aAnswer)
    {
        bool shown = false;
        bool done = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (shown)
                return;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* w = qobject_cast<TWindow*>(top);
                    w && w->isVisible() && w->objectName() == QLatin1String(aName))
                {
                    shown = true;
                    aAnswer(w);
                    return;
                }
        });
        poll.start();
        QMetaObject::invokeMethod(
            aWindow,
            [&] {
                aCommand();
                done = true;
            },
            Qt::QueuedConnection);
        const bool finished = QTest::qWaitFor([&] { return done; }, 30000);
        poll.stop();
        return finished && shown;
    }

    // The test calculator opened on the main window.
    TLoggingTestCalc* OpenTestCalc(TfrmMaster* aWindow)
    {
        const TCalculateFormClass* cls = GetCalculateFormClasses()->ByName(QStringLiteral("TfrmTestCalc"));
        if (!cls)
            return nullptr;
        aWindow->UMOpenProgram(cls);
        if (!QTest::qWaitFor([&] { return aWindow->findChild<TLoggingTestCalc*>() != nullptr; }, 10000))
            return nullptr;
        return aWindow->findChild<TLoggingTestCalc*>();
    }

    // A new client file named aFirst aLast; its id.
    int AddClient(const QString& aFirst, const QString& aLast)
    {
        TdmMaster* dm = GetMasterDM();
        const int id = dm->AddClient();
        dm->DBAccess().Exec(QStringLiteral("update ClientInfo set FirstName = :F, LastName = :L where Client_Id = :ID"),
                            {{QStringLiteral("F"), QVariant(aFirst)},
                             {QStringLiteral("L"), QVariant(aLast)},
                             {QStringLiteral("ID"), QVariant(id)}});
        return id;
    }

    QTemporaryDir FDir;
    QByteArray FOldRuntime;
    QString FDatabase;
    TUiScript FUi;
    QList<const TCalculateFormClass*> FSavedClasses;
};
