#pragma once
// The program run in-process for the tests of the main window's look and
// its backstage view: the main routine on a copy of the baseline database
// in folders of the test's own, a scripted user, and a small printable
// calculator of the tests.
#include "DBTestSupport.h"

#include "core/BackupRestoreSetup.h"
#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/SystemFolders.h"
#include "platform/fb/FBEngineFolders.h"
#include "platform/registry/Registry.h"
#include "shell/forms/CalcForm.h"
#include "shell/forms/CalcFormClasses.h"
#include "shell/main/Master.h"
#include "shell/main/PELXMain.h"

#include "ProgramTestUi.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>

#include <functional>

// A calculator that can print (or not, as the test says) and has nothing
// else to do.
class TfrmAppearanceTestCalc : public TCalculateForm
{
public:
    static inline bool CanPrint = true;
    TfrmAppearanceTestCalc(const TCalculateFormClass& aClass, QWidget* aOwner) : TCalculateForm(aClass, aOwner)
    {
        SetPrintAvailable(CanPrint);
    }
    void LoadClient(bool& aContinue) override { aContinue = true; }
    QString GetReportType() override { return "AppearanceTest"; }
    QString GetCoverTitle() override { return QString(); }
    void GetReportInfo(TPELXCalculatorReports&) override {}
    TPELXReportEnabled GetEnableReport(const QString&, const QString&, QString&, QStringList&) override
    {
        return treFalse;
    }
    void RequestPrint(QObject*) override {}
    bool PreparePrint() override { return false; }
    void GetReportGraphics(TPELXReportGraphics&) override {}

    static const TCalculateFormClass& CalcClass()
    {
        static const TCalculateFormClass cls = [] {
            TCalculateFormClass c;
            c.ClassName = "TfrmAppearanceTestCalc";
            c.Name = "Appearance Test";
            c.ShortName = "Appearance Test";
            c.KeyTip = "AP";
            c.CalcDescription = "A calculator of the appearance tests.";
            c.ResourceName = "APPEARANCE_TEST";
            c.CalculatorOrder = 9100;
            c.CalcType = tctRMD;
            c.Create = [](QWidget* aOwner) -> TCalculateForm* {
                return new TfrmAppearanceTestCalc(CalcClass(), aOwner);
            };
            return c;
        }();
        return cls;
    }
};

// Registers the test calculator for one test and restores the registry.
struct TAppearanceTestCalculators
{
    TAppearanceTestCalculators()
    {
        for (const TCalculateFormClass* c : *GetCalculateFormClasses())
            FSaved << c;
        RegisterCalculateFormClass(TfrmAppearanceTestCalc::CalcClass());
    }
    ~TAppearanceTestCalculators()
    {
        GetCalculateFormClasses()->Clear();
        for (const TCalculateFormClass* c : FSaved)
            GetCalculateFormClasses()->Add(c);
    }
    QList<const TCalculateFormClass*> FSaved;
};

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
    }

    void TearDown() override
    {
        for (int id : {CSIDL_COMMON_APPDATA, CSIDL_COMMON_DOCUMENTS, CSIDL_PERSONAL, CSIDL_LOCAL_APPDATA})
            SetSpecialFolderPathOverride(id, QString());
        qputenv("XDG_RUNTIME_DIR", FOldRuntime);
        SetCommandLineArgs({});
    }

    // Runs the program with aArgs; once the main window has started up,
    // aScript runs once and the window is closed (without the automatic
    // backup). Returns the exit code; aRan tells whether the script ran.
    int RunScript(const QStringList& aArgs, const std::function<void(TfrmMaster*)>& aScript, bool& aRan)
    {
        aRan = false;
        SetCommandLineArgs(QStringList{"/DB:" + FDatabase} + aArgs);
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

    QTemporaryDir FDir;
    QByteArray FOldRuntime;
    QString FDatabase;
    TUiScript FUi;
};
