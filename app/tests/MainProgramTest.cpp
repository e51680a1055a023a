// The program run in-process: the main routine with its registrations, the
// splash, the main window and the connection sequence on a copy of the
// baseline database, in folders of the test's own. Questions and messages
// are answered by a scripted user; windows (the login dialog, the main
// window's commands) are found by their component names and driven with
// QTest.
#include "MainWindowTestSupport.h"

#include "core/BackupRestoreSetup.h"
#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/Diagnostics.h"
#include "core/INIFileConfig.h"
#include "core/SystemFolders.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "paycalc/ui/PayProjBaseCalcFrame.h"
#include "core/ui/LayoutLAF.h"
#include "database/DBEditDataSet.h"
#include "database/FBBackupRestore.h"
#include "database/Masterdm.h"
#include "database/WordLists.h"
#include "engine/rules/SetupRetireTaxTables.h"
#include "plans/ui/ScriptLog.h"
#include "platform/crash/CrashReport.h"
#include "platform/crash/ExitSignals.h"
#include "platform/fb/FBEngineFolders.h"
#include "platform/registry/Registry.h"
#include "platform/remoting/ChannelSettings.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/TabbedMDI.h"
#include "shell/forms/CalcForm.h"
#include "shell/forms/PELXLoginDlg.h"
#include "shell/forms/SetupBaseForm.h"
#include "shell/forms/SetupCalculatorClasses.h"
#include "shell/forms/SetupForm.h"
#include "shell/main/Master.h"
#include "shell/main/MasterWidgets.h"
#include "shell/main/PELXMain.h"
#include "shell/support/ServerCommClass.h"

#include "ProgramTestUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <deque>
#include <functional>

namespace {

// Looks through the top-level widgets for a login dialog on screen. A dialog that exists but is
// hidden does not count, so a null result means there is nothing to answer at this moment. The
// tests call it from the function they hand to Run, which is called again and again while the
// program runs.
TfrmPELXLoginDlg* VisibleLoginDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<TfrmPELXLoginDlg*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Adds to the base fixture a way to drive one script in a started program and to look at the
// result from outside. RunScript waits for the main window to finish starting, runs the script
// once and closes the window. Value reads the database over a connection of its own, so it suits
// checks before and after a run.
class MainProgramTest : public MasterWindowTest
{
protected:
    // As the base's, but aArgs name the database themselves (some runs
    // start on another one or on none).
    int RunScript(const QStringList& aArgs, const std::function<void(TfrmMaster*)>& aScript, bool& aRan)
    {
        // Reset first, so a flag the caller reuses for a second run cannot report the first one.
        // If the window never gets through its start, it stays false and the caller's check of it
        // fails.
        aRan = false;
        return Run(aArgs, [&] {
            TfrmMaster* window = MainWindow();
            // This function is called repeatedly, so it must return at once while the window is
            // missing or still starting, and again after the script has had its turn.
            if (aRan || !window || !window->StartupDone())
                return;
            // Set before the script starts, so no later call runs the script a second time, even
            // when the script stops early at a failed ASSERT.
            aRan = true;
            // A failed ASSERT in the script returns from the script alone. The lines below still
            // run, so the window is closed and Run can come back.
            aScript(window);
            // Done after the script, whatever the script changed in the settings: a backup that is
            // due would otherwise run during the close and show windows that this function does
            // not answer.
            GetConfigAs<TBackupRestoreSetup>("BackupRestore")->SetAutoBackup(false);
            window->close();
        });
    }

    // The value of a one-row query on the test's database.
    QVariant Value(const QString& aSQL)
    {
        // A new connection for each call sees only what has been committed. A change the program
        // made but never committed is therefore not counted.
        TFBConnection conn(FDatabase);
        conn.Connect();
        TFBStatement q(conn, nullptr, aSQL);
        q.Open();
        // Only the first field of the first row is returned. With no row the result is an invalid
        // QVariant, whose toInt() is 0, so a query that must tell "no row" from "zero" should use
        // count(*), which gives a row in both cases.
        return q.Eof() ? QVariant() : q.Field(0).AsVariant();
    }

    QAction* Action(TfrmMaster* aWindow, const char* aName)
    {
        // Looks only among the window's direct children, so an action of the same name inside a
        // calculator or another child is not taken by mistake. The result is null when there is no
        // such action, so callers that are not sure of the name check it first.
        return aWindow->findChild<QAction*>(aName, Qt::FindDirectChildrenOnly);
    }
};

}   // namespace

// One pass through a normal start and end: everything is checked in a single call once the start
// is done, then the program is ended through the File menu, and the database is read after Run has
// returned.
TEST_F(MainProgramTest, StartsOnACopyOfTheBaselineAndReachesTheLoggedInMainWindow)
{
    // Counted before the run, for the comparison after it. With 0 rows before, at least 1 is
    // wanted afterwards; with 3 before, at least 3.
    const int agentsBefore = Value("select count(*) from AgentInfo").toInt();
    bool checked = false;
    bool loginShown = false;
    const int code = Run({"/DB:" + FDatabase}, [&] {
        // Stands before the guard below, so a dialog that shows up at any call during the start is
        // noted, not just one still open when the window is ready.
        if (VisibleLoginDialog())
            loginShown = true;
        TfrmMaster* window = MainWindow();
        if (checked || !window || !window->StartupDone())
            return;
        // Set before the checks, so a failed ASSERT among them is reported once and not again at
        // each later call.
        checked = true;
        EXPECT_TRUE(window->LoggedIn());
        // The title names the client the start loaded, then the program.
        ASSERT_FALSE(window->Master().ClientName().isEmpty());
        EXPECT_EQ(window->windowTitle(), window->Master().ClientName() + " - PELX");
        EXPECT_EQ(window->objectName(), "frmMaster");
        EXPECT_GE(window->minimumWidth(), 400);
        EXPECT_GE(window->minimumHeight(), 300);
        EXPECT_EQ(window->StatusText(), "   Welcome to PELX");
        TRibbon* ribbon = window->findChild<TRibbon*>("Ribbon");
        ASSERT_NE(ribbon, nullptr);
        EXPECT_EQ(ribbon->ApplicationButton()->text(), "File");
        // Expected state of one ribbon tab. The hidden tabs are listed too: they must exist and
        // carry their caption, and only their visibility differs.
        struct TTab
        {
            const char* Name;
            const char* Caption;
            bool Visible;
        };
        for (const TTab& t : {TTab{"dxrtHome", "Home", true}, TTab{"rbntSetup", "Setup", true},
                              TTab{"rbtbQuickTools", "Quick Tools", false}, TTab{"rbntAppearance", "Appearance", true},
                              TTab{"rbntDebug", "Debug", false}, TTab{"rbtntDebugConn", "Debug Connections", false}})
        {
            TRibbonTab* tab = ribbon->FindTab(t.Name);
            ASSERT_NE(tab, nullptr) << t.Name;
            EXPECT_EQ(tab->Caption(), t.Caption);
            // Visibility is asked of the ribbon and not of the tab, since a tab that FindTab
            // returns may well be a hidden one, as the three debug and quick tools entries are
            // here.
            EXPECT_EQ(ribbon->TabVisible(tab), t.Visible) << t.Name;
        }
        EXPECT_EQ(ribbon->ActiveTab(), ribbon->FindTab("dxrtHome"));
        // Commands enabled; closing calculators needs a calculator.
        for (const char* name : {"dxblbConfig", "dxblbDBConnect", "dxblbExit", "dxbbMinProgHeader", "dxbbHideProgTab"})
        {
            ASSERT_NE(Action(window, name), nullptr) << name;
            EXPECT_TRUE(Action(window, name)->isEnabled()) << name;
        }
        EXPECT_FALSE(Action(window, "dxblbCloseAll")->isEnabled());
        EXPECT_FALSE(Action(window, "dxblbCloseCurrent")->isEnabled());
        auto* strip = window->findChild<TClientNameStrip*>("pbClientsName");
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->isEnabled());
        EXPECT_TRUE(strip->DisplayText().startsWith("Active Client File: ")) << strip->DisplayText().toStdString();
        EXPECT_TRUE(window->findChild<QWidget*>("pnlMain")->isVisible());
        EXPECT_GT(MainWindow()->Master().ClientID(), 0);
        // The debug command opens the script log the program handed in.
        QAction* scriptLog = window->findChild<QAction*>("dxbbShowScriptLog");
        ASSERT_NE(scriptLog, nullptr);
        scriptLog->trigger();
        TfrmScriptLog* log = nullptr;
        // The log is looked for among the top-level widgets because it is a window of its own and
        // not a part of the main window's layout.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TfrmScriptLog*>(w))
                log = found;
        ASSERT_NE(log, nullptr) << "the command opens the script log";
        EXPECT_TRUE(log->isVisible());
        // Deleted by the test before the program is told to exit, so no extra top-level window is
        // open when the main window closes.
        delete log;
        // "Exit" in the File menu ends the program normally.
        GetConfigAs<TBackupRestoreSetup>("BackupRestore")->SetAutoBackup(false);
        // The File menu has to be open before its Exit button can take a mouse click.
        window->Ribbon()->ApplicationButton()->click();
        EXPECT_TRUE(window->FileMenu()->IsShown());
        // The action checked above has the same object name. Asking for a QToolButton inside the
        // File menu picks the button and not the action.
        QToolButton* exit = window->FileMenu()->findChild<QToolButton*>("dxblbExit");
        ASSERT_NE(exit, nullptr);
        QTest::mouseClick(exit, Qt::LeftButton);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(loginShown) << "a reachable database needs no login dialog";
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
    // The count is back at 0 only if each start of the busy state was matched by an end, also on
    // the way through the close.
    EXPECT_EQ(FUi.BusyDepth, 0);
    // The agent logged in and the agent's settings were saved at the close.
    EXPECT_GE(Value("select count(*) from AgentInfo").toInt(), std::max(agentsBefore, 1));
    EXPECT_EQ(Value("select count(*) from AgentInfo where Settings is not null").toInt(), 1);
}

// Support databases missing, replaced by random bytes or cut short are
// told once after the login, in one message that names each and how to
// rebuild them; the program goes on and ends normally.
TEST_F(MainProgramTest, UnusableSupportDatabasesAreToldOnceAfterLoginAndTheProgramGoesOn)
{
    const QString data = GetDataFolder();
    // The ASSERT also proves that the file was there, so the "missing" in the message comes from
    // this removal and not from an incomplete data folder.
    ASSERT_TRUE(QFile::remove(data + "KTWReports.FDB"));
    {
        // The inner block closes the file at its end, so all bytes are on disk before the program
        // tries to open it.
        QFile random(data + "KTWLanguages.FDB");
        ASSERT_TRUE(random.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray bytes(64 * 1024, '\0');
        // A fixed start value gives the same bytes in each run, so a failure can be repeated. It
        // must not be 0: shifting and xoring 0 gives 0 again, and the file would hold nothing but
        // zero bytes.
        quint32 x = 2463534242u;
        for (char& c : bytes)
        {
            // One xorshift step in 32 bits: the bits shifted out at the top are dropped, which is
            // well defined for an unsigned type. The cast below keeps the lowest 8 bits of each
            // new x, so 64 * 1024 steps fill 65536 bytes.
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<char>(x);
        }
        random.write(bytes);
    }
    {
        QFile cut(data + "AssetAllocation.FDB");
        // Cuts off the second half and leaves the beginning as it was. The file still starts like
        // a real database, which makes this another kind of damage than the random bytes above.
        ASSERT_TRUE(cut.resize(QFileInfo(cut).size() / 2));
    }
    bool ran = false;
    bool loggedIn = false;
    const int code = RunScript(
        {"/DB:" + FDatabase}, [&](TfrmMaster* aWindow) { loggedIn = aWindow->LoggedIn(); }, ran);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(loggedIn);
    // One entry for three bad files: the program must gather them into one message. This is an
    // ASSERT because the next line reads entry 0.
    ASSERT_EQ(FUi.Errors.size(), 1) << FUi.Errors.join("\n").toStdString();
    const QString text = FUi.Errors[0];
    // An entry holds the heading, a bar and then the text. The 3 counts the removed, the
    // overwritten and the shortened file, so a further support database that cannot be used would
    // change the number and fail here.
    EXPECT_TRUE(text.startsWith("Support Databases Unavailable|3 support databases cannot be used:"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("KTWReports.FDB (" + data + "KTWReports.FDB): the file is missing."))
        << text.toStdString();
    EXPECT_TRUE(text.contains("KTWLanguages.FDB (" + data + "KTWLanguages.FDB): it cannot be opened"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("AssetAllocation.FDB (" + data + "AssetAllocation.FDB): it cannot be opened"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\"make run\"")) << text.toStdString();
}

// Runs the program twice in one process and compares what each run registered. A registry that is
// not emptied at the end would show up as doubled names in the second run, and one filled only the
// first time as missing names.
TEST_F(MainProgramTest, EachRunRegistersEveryClassOnceAndLeavesTheRegistriesEmpty)
{
    // The program's registrations as a run sees them: settings keys, settings
    // pages and word lists.
    struct TSeen
    {
        // Names are kept as strings and not as pointers to the registered classes, because the
        // registries are emptied when the run ends and the comparison comes after that.
        QStringList SettingsKeys;
        QStringList Pages;
        QStringList WordLists;
        QStringList Calculators;
        QStringList ProjectionPages;
    };
    // Takes the snapshot and must be called while the program is running, from inside the script.
    // After Run has returned the lists it reads are empty again.
    auto seen = [] {
        TSeen r;
        for (TConfigClass* entry : GetConfig()->Configs())
            r.SettingsKeys << entry->Name();
        for (const TSetupFormClass& c : GetSetupFormClasses())
            r.Pages << c.ClassName;
        for (int i = 0; i < WordListClasses().Count(); ++i)
            r.WordLists << WordListClasses()[i].Description;
        for (int i = 0; i < GetCalculateFormClasses()->Count(); ++i)
            r.Calculators << GetCalculateFormClasses()->Items(i)->ClassName;
        for (int i = 0; i < PayProjCalcFrameClasses().Count(); ++i)
            r.ProjectionPages << PayProjCalcFrameClasses()[i].ClassName;
        return r;
    };
    std::vector<TSeen> runs;
    // Whatever was in place before the first run, null included. Both runs must put exactly this
    // back.
    TdmLayoutLAF* const looksBefore = LayoutLAF();
    for (int run = 0; run < 2; ++run)
    {
        bool ran = false;
        TdmLayoutLAF* runLooks = nullptr;
        EXPECT_EQ(RunScript(
                      {"/DB:" + FDatabase},
                      [&](TfrmMaster*) {
                          runs.push_back(seen());
                          runLooks = LayoutLAF();
                      },
                      ran),
                  0);
        // Stops here if the script did not run, since runLooks would still be null and the list of
        // runs one entry short.
        ASSERT_TRUE(ran) << "run " << run;
        // The run has caption looks of its own and gives back those before
        // it; its tax tables' store, on the run's client database, goes too.
        EXPECT_NE(runLooks, nullptr);
        EXPECT_NE(runLooks, looksBefore);
        EXPECT_EQ(LayoutLAF(), looksBefore);
        EXPECT_FALSE(SetRetireTaxTablesStore(nullptr)) << "run " << run;
        // The run's end empties the registries it filled.
        EXPECT_TRUE(GetSetupFormClasses().empty());
        EXPECT_EQ(WordListClasses().Count(), 0);
        EXPECT_EQ(PayProjCalcFrameClasses().Count(), 0) << "run " << run;
        // A negative index means the class name is not registered. The check names one of the
        // program's own calculators and does not ask for an empty list.
        EXPECT_LT(GetCalculateFormClasses()->IndexOfClassName("TfrmRMDCalculator"), 0) << "run " << run;
    }
    // An ASSERT, because the comparisons at the end index both entries.
    ASSERT_EQ(runs.size(), 2u);
    // In module order: the shell's pages, the qualified plans page, the
    // asset allocation's, the Social Security options, the printing pages,
    // the Gap Analysis pages, the Paycheck calculator's, then the other calculators' and client management's (the settings editor sorts them by page path).
    const QStringList pages = {"TfrmSetupSystem",           "TfrmSetupAgent",
                               "TfrmSetupRibbonBar",        "TfrmSetupDatabaseConfig",
                               "TfrmSetupBackupRestore",    "TfrmSetupSystemBugReporting",
                               "TfrmSetupUpdates",          "TfrmSetupQualifiedPlans",
                               "TfrmSetupAssetAlloc",       "TfrmSetupSS",
                               "TfrmSetupReports",          "TfrmSetupReportsArchive",
                               "TfrmSetupReportFileAndDir", "TfrmSetupCustomThemeColor",
                               "TfrmSetupReportDisclaimer", "TfrmPensionSeriesColors",
                               "TfrmSetupPensionMax",       "TfrmSetupPensionPrinting",
                               "TfrmSetupRetireDistPriority", "TfrmSetupPensionPlans",
                               "TfrmSetupPension",          "TfrmSetupDefaults"};
    // The pages are compared as an ordered list, so one that is missing, registered twice or moved
    // fails the test. The 22 names above and the 13 added here make 35; a new settings page has to
    // be put in at its place in the registration order.
    for (const TSeen& r : runs)
    {
        // The calculators' pages follow.
        EXPECT_EQ(r.Pages, (pages + QStringList{"TfrmSetupPaycheckLists", "TfrmSetupPaycheck",
                                                "TfrmSetupPaycheckReporting", "TfrmSetupPayProj", "TfrmSetupMEA",
                                                "Tfrm72tSetup", "TTSetupDebtMinimizer", "TfrmSetupRothConversion",
                                                "TfrmSetupWordLists", "TfrmSetupCustomFields",
                                                "TfrmSetupEmployer",
                                                // Batch processing's.
                                                "TfrmSetupBPOutputDir", "TfrmSetupBPDisclaimer"}));
        EXPECT_EQ(r.WordLists.size(), 4);
        // Putting the names in a set drops repeats, so equal sizes mean that all names differ.
        // Four lists with one repeated would give 3 against 4.
        EXPECT_EQ(QSet<QString>(r.WordLists.begin(), r.WordLists.end()).size(), r.WordLists.size());
        EXPECT_TRUE(r.SettingsKeys.contains("System"));
        EXPECT_TRUE(r.SettingsKeys.contains("Updates"));
        // The match is exact, so the key must be written here letter for letter as it is
        // registered.
        EXPECT_TRUE(r.SettingsKeys.contains("QualifedPlans"));
        EXPECT_TRUE(r.SettingsKeys.contains("AssetAlloc"));
        EXPECT_TRUE(r.SettingsKeys.contains("RMD"));
        // Each run lists the program's calculators once.
        EXPECT_EQ(r.Calculators.count("TfrmRMDCalculator"), 1);
        // The same test for repeats as for the word lists, without a fixed number, so a new
        // settings key needs no change here.
        EXPECT_EQ(QSet<QString>(r.SettingsKeys.begin(), r.SettingsKeys.end()).size(), r.SettingsKeys.size());
    }
    // Compares the order as well as the names, so the second run must register everything in the
    // same sequence.
    EXPECT_EQ(runs[1].SettingsKeys, runs[0].SettingsKeys);
    // The Paycheck projections' result pages, once each run.
    EXPECT_FALSE(runs[0].ProjectionPages.isEmpty());
    EXPECT_EQ(runs[1].ProjectionPages, runs[0].ProjectionPages);
    EXPECT_EQ(runs[1].WordLists, runs[0].WordLists);
}

// The web-service channel takes its values from the machine INI file at
// start; a port given on the command line serves that run only, so the file
// keeps its own.
TEST_F(MainProgramTest, TheChannelReadsItsINIValuesAtStartAndKeepsASwitchOutOfTheFile)
{
    // The channel settings belong to the process and not to one run. The guard puts the defaults
    // back on each way out, a failed ASSERT included, so the next test does not inherit this
    // address and port.
    const auto restore = qScopeGuard([] { SetChannelSettings(TChannelSettings()); });
    const QString ini = ServerCommIniFileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
    {
        // TMemIniFile keeps the values in memory and writes them out at UpdateFile, which
        // therefore has to come before the program starts and reads the file.
        TMemIniFile file(ini);
        file.WriteString("ServerComm", "TCPIPAddress", "10.1.2.3");
        file.WriteInteger("ServerComm", "TCPIPPort", 9100);
        file.UpdateFile();
    }
    bool ran = false;
    // Copied while the program is running, since this is the state the run itself worked with.
    TChannelSettings seen;
    EXPECT_EQ(RunScript(
                  {"/DB:" + FDatabase, "/TCPIPPort:9200"}, [&](TfrmMaster*) { seen = ChannelSettings(); }, ran),
              0);
    ASSERT_TRUE(ran);
    // Address and port come from different places: the address has no switch and is the file's,
    // the port is the 9200 of the command line in place of the file's 9100.
    EXPECT_EQ(seen.TCPIPAddress, "10.1.2.3");
    EXPECT_EQ(seen.TCPIPPort, 9200);
    // Opened anew, so it shows what is on disk after the run. The default of 0 would tell a lost
    // entry from the 9100 that must still be there.
    const TMemIniFile after(ini);
    EXPECT_EQ(after.ReadInteger("ServerComm", "TCPIPPort", 0), 9100);
}

// The sequence is: the start fails with a message, the first dialog is answered with OK, the
// second attempt fails with a message, the second dialog is cancelled. That makes two dialogs and
// two messages, and the cancel ends the program with code 0.
TEST_F(MainProgramTest, AMissingDatabaseIsReportedThenTheLoginDialogComesAgainUntilCancelled)
{
    // The folder does not exist either, so the check at the end also shows that no attempt to
    // connect created the file.
    const QString missing = FDir.filePath("nowhere/PELXClientData.FDB");
    int dialogs = 0;
    QStringList namesShown;
    bool menusChecked = false;
    const int code = Run({"/DB:" + missing}, [&] {
        TfrmPELXLoginDlg* dialog = VisibleLoginDialog();
        if (!dialog)
            return;
        // Each call that finds a dialog also answers it below, so a dialog is counted once and the
        // count tells the first from the second.
        ++dialogs;
        auto* name = dialog->findChild<QLineEdit*>("edtAgentName");
        ASSERT_NE(name, nullptr);
        // Noted before anything is typed. The second dialog must already show "Mary", which proves
        // that the name entered in the first was kept.
        namesShown << name->text();
        // The main window may not exist yet at the first call that sees a dialog, so the check
        // waits for it and is then made once.
        if (!menusChecked && MainWindow())
        {
            menusChecked = true;
            // Until the agent is logged in the commands are disabled.
            EXPECT_FALSE(MainWindow()->findChild<QAction*>("dxblbDBConnect")->isEnabled());
            EXPECT_FALSE(MainWindow()->LoggedIn());
        }
        if (dialogs == 1)
        {
            // A login the database still refuses: the dialog comes again.
            name->setText("Mary");
            dialog->findChild<QLineEdit*>("edtPassword")->setText("not stored in clear");
            QTest::mouseClick(dialog->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        }
        else
            QTest::mouseClick(dialog->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(namesShown, QStringList({"", "Mary"}));
    // One message for the start and one for the login after OK. The text is checked only up to
    // where the exception's own wording begins, as that part comes from the database layer.
    ASSERT_EQ(FUi.Errors.size(), 2);
    EXPECT_TRUE(FUi.Errors[0].startsWith("Unable to Locate Database|Unable to locate the database file (" + missing +
                                         "). Check the database connection configuration.\r\n\r\n(Exception: "))
        << FUi.Errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(MainProgramTest, AServerWithNothingListeningEndsTheProgramWithCode1)
{
    // Lets the system choose a free port by listening without naming one, notes the number and
    // closes again. Nothing listens there afterwards, so the connection is refused, and no fixed
    // port can collide with a service on the machine.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    bool loginShown = false;
    const int code = Run({"/DBServer:127.0.0.1/" + QString::number(port), "/DB:" + FDatabase}, [&] {
        if (TfrmPELXLoginDlg* dialog = VisibleLoginDialog())
        {
            // No dialog is expected. If one came it is dismissed all the same, so the run can end
            // and the check of loginShown reports the failure instead of the test waiting for an
            // answer.
            loginShown = true;
            dialog->reject();
        }
    });
    // A server that cannot be reached ends the run with 1 and without a dialog, unlike a missing
    // file, where the user may choose again and Cancel gives 0.
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(loginShown);
    ASSERT_EQ(FUi.Errors.size(), 1);
    EXPECT_TRUE(FUi.Errors[0].startsWith("Database Unavailable|Could not connect to the database software. Please "
                                         "check that it is installed and configured correctly.\r\n\r\n(Exception: "))
        << FUi.Errors[0].toStdString();
}

// A damaged file and a database that a newer version has upgraded: each is
// reported, the login dialog offers the way to other settings, Cancel ends
// the program normally, and nothing is written to the database.
TEST_F(MainProgramTest, ARefusedDatabaseGetsItsMessageTheLoginDialogAndIsLeftUnwritten)
{
    // One way to make the database unusable, with the message it must lead to. Start is compared
    // with the beginning of the message and Expected is looked for anywhere in it, so the wording
    // between them is free.
    struct TCase
    {
        // Shown in the trace of a failure, and also used below to choose the kind of check: any
        // name but "damaged" is taken for a database that can still be queried.
        QString Name;
        // Runs on a fresh copy before the program starts. It gets the path as an argument; the
        // second case ignores it and uses the fixture's database, which is the same file.
        std::function<void(const QString&)> Prepare;
        QString Start;
        QString Expected;
    };
    const TCase cases[] = {
        {"damaged",
         [](const QString& aPath) {
             // ReadWrite does not empty the file, so the 4096 bytes replace the beginning and the
             // rest and the length stay as they were.
             QFile f(aPath);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray(4096, '\x5a'));   // the header page overwritten
         },
         "Unable to Open Database|The database file (" + FDatabase +
             ") exists but cannot be read as a client "
             "database",
         "is not a Firebird database"},
        {"newer schema",
         [this](const QString&) {
             // The commit is needed: the program opens its own connection and would not see a row
             // that is still part of this transaction.
             TFBConnection conn(FDatabase);
             conn.Connect();
             conn.ExecuteImmediate("insert into VersionInfo (Version_ID, Description) values (1990, 'a newer step')");
             conn.DefaultTransaction().Commit();
         },
         "Database Connection Error|There was an unhandled exception connecting to the database. Exception raised: ",
         "updated by a newer version of PELX"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name.toStdString());
        // The list belongs to the fixture and the cases share it. Without this the first case's
        // message would be counted in the second.
        FUi.Errors.clear();
        // Each case starts from a new copy, so the damage done for the first cannot affect the
        // second.
        QFile::remove(FDatabase);
        CopyBaseline(FDatabase);
        c.Prepare(FDatabase);
        const bool readable = c.Name != "damaged";
        // Counted after Prepare, so the row that was just inserted is included and the number must
        // be exactly the same after the run.
        const int versions = readable ? Value("select count(*) from VersionInfo").toInt() : 0;
        QByteArray before;
        // A damaged file cannot be queried, so its whole content is kept and compared byte for
        // byte after the run.
        if (!readable)
        {
            QFile f(FDatabase);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            before = f.readAll();
        }
        int dialogs = 0;
        bool exitEnabled = false;
        const int code = Run({"/DB:" + FDatabase}, [&] {
            if (TfrmPELXLoginDlg* dialog = VisibleLoginDialog())
            {
                ++dialogs;
                if (MainWindow())
                    exitEnabled = MainWindow()->findChild<QAction*>("dxblbExit")->isEnabled() &&
                                  MainWindow()->findChild<QAction*>("dxblbConfig")->isEnabled();
                QTest::mouseClick(dialog->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
            }
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(dialogs, 1);
        EXPECT_TRUE(exitEnabled) << "Exit and Config... stay available";
        ASSERT_EQ(FUi.Errors.size(), 1);
        EXPECT_TRUE(FUi.Errors[0].startsWith(c.Start)) << FUi.Errors[0].toStdString();
        EXPECT_TRUE(FUi.Errors[0].contains(c.Expected)) << FUi.Errors[0].toStdString();
        if (readable)
        {
            // No step was added or taken away. An agent count of 0 shows that the run got no
            // further than the refusal, since a completed start leaves at least one agent row.
            EXPECT_EQ(Value("select count(*) from VersionInfo").toInt(), versions);
            EXPECT_EQ(Value("select count(*) from AppVersionLog").toInt(), 0);
            EXPECT_EQ(Value("select count(*) from AgentInfo").toInt(), 0);
        }
        else
        {
            QFile f(FDatabase);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Compared inside EXPECT_TRUE, so a difference is reported as a plain failure and not
            // by printing two whole database files.
            EXPECT_TRUE(f.readAll() == before);
        }
    }
}

TEST_F(MainProgramTest, WithDebugTheDiagnosticsGoIntoTheConnectionInfoAndAFileAtClose)
{
    // Added before the program starts, so the line must survive the start to be found in the
    // connection info and in the file.
    GetDiagnostic()->Add("diagnostics of the debug test");
    QString info;
    bool checked = false;
    const int code = RunScript(
        {"/debug", "/DB:" + FDatabase}, [&](TfrmMaster* aWindow) { info = aWindow->GetDBConnInfo(); }, checked);
    // The switch is global to the process and /debug turned it on. Left on, it would change how
    // the tests that follow behave.
    SetDebugSwitch(false);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(info.startsWith("Connection: "));
    EXPECT_TRUE(info.endsWith("\r\ndiagnostics of the debug test")) << info.toStdString();
    QFile file(GetLocalAppDataMakerFolder() + "Diagnostics/Diagnostic.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains("diagnostics of the debug test"));
    // The lines name clients: the file is its owner's alone.
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

// A backup killed with the program leaves its work (here a decrypted backup)
// in the work folder; the next start removes it.
TEST_F(MainProgramTest, TheStartRemovesWhatAKilledBackupOrRestoreLeft)
{
    // qgetenv gives a null array when the variable is not set and an empty one when it is set to
    // nothing. The guard below needs that difference to put back the exact former state.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    ASSERT_TRUE(QDir().mkpath(FDir.filePath("tmp")));
    // Has to come before BackupWorkFolder() is called, so that the work folder lies in the test's
    // own directory and no real backup's work is touched.
    qputenv("TMPDIR", QFile::encodeName(FDir.filePath("tmp")));
    const auto restoreTmp = qScopeGuard([oldTmp] {
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
    });
    const QString run = BackupWorkFolder() + "/run-4194303-7";   // no lock: its process is gone
    ASSERT_TRUE(QDir().mkpath(run));
    QFile left(run + "/PELX Backup1.fbk");
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("client data");
    // Closed here, so the content is on disk and the test holds no open handle on the file that
    // the program must remove.
    left.close();

    // The database does not exist, so the start gets no further than the dialog. The leftovers
    // must be gone even then: clearing them does not depend on a connection.
    const int code = Run({"/DB:" + FDir.filePath("none.fdb")}, [] {
        if (TfrmPELXLoginDlg* dialog = VisibleLoginDialog())
            dialog->reject();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(QFileInfo::exists(run));
}

TEST_F(MainProgramTest, TheStartMessagesListTheCommandLine)
{
    const QString missing = FDir.filePath("none.fdb");
    const int code = Run({"/ShowStartMsgs", "/DB:" + missing}, [] {
        if (TfrmPELXLoginDlg* dialog = VisibleLoginDialog())
            dialog->reject();
    });
    EXPECT_EQ(code, 0);
    // Makes sure that entries 0 and 1 exist before they are read.
    ASSERT_GE(FUi.Messages.size(), 2);
    EXPECT_EQ(FUi.Messages[0], "Starting");
    // The list begins at 0 with the program's own path, so the first switch is number 1 and the
    // database number 2, one per line.
    EXPECT_EQ(FUi.Messages[1], "Command Line: 0) " + QCoreApplication::applicationFilePath() +
                                   "\r\n1) /ShowStartMsgs\r\n2) /DB:" + missing);
    const QStringList expected = {"Creating Splash Screen",
                                  "Creating main form",
                                  "1. Constructing main form.",
                                  "2. Main Form Constructed.",
                                  "Main form created",
                                  "3. Starting DoShow.",
                                  "4. Finished DoShow--posting for after show",
                                  "5. Starting AfterShow."};
    QStringList order;
    // Keeps only the eight messages of interest, in the order they came, and skips others such as
    // the command line. A message shown twice is kept twice and fails the comparison.
    for (const QString& m : FUi.Messages)
        if (expected.contains(m))
            order << m;
    EXPECT_EQ(order, QStringList({"Creating Splash Screen", "Creating main form", "1. Constructing main form.",
                                  "2. Main Form Constructed.", "Main form created", "3. Starting DoShow.",
                                  "4. Finished DoShow--posting for after show", "5. Starting AfterShow."}));
}

// Closes the window twice with the same unsaved edit. The first question is answered with Cancel
// and the program must stay as it was; the second gets Yes, and the edit must be in the database
// after the run.
TEST_F(MainProgramTest, ChangedDataIsAskedForAtCloseAndCancelKeepsTheProgramRunning)
{
    int step = 0;
    QStringList questionsAtCancel;
    const int code = Run({"/DB:" + FDatabase}, [&] {
        TfrmMaster* window = MainWindow();
        if (!window || !window->StartupDone())
            return;
        if (step == 0)
        {
            // Set before the first close, so the calls that go on while the window is still open
            // after Cancel do not start the steps again.
            step = 1;
            GetConfigAs<TBackupRestoreSetup>("BackupRestore")->SetAutoBackup(false);
            TDBEditDataSet& master = MainWindow()->Master().dsqMaster();
            // The edit is left open without being posted: a change still being typed must count as
            // changed data too.
            master.Edit();
            master.FieldByName("LastName").SetAsString("Closing-Test");
            FUi.Answers = {"Cancel"};
            window->close();
            // Copied between the two closes. The list is not cleared, so it holds 1 question here
            // and 2 after the run.
            questionsAtCancel = FUi.Questions;
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(window->Closing());
            EXPECT_TRUE(window->LoggedIn());
            // Yes saves, then the program ends.
            FUi.Answers = {"Yes"};
            window->close();
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(questionsAtCancel, QStringList({"|Data has changed. Do you wish to save the changes?"}));
    EXPECT_EQ(FUi.Questions.size(), 2);
    EXPECT_EQ(Value("select count(*) from ClientInfo where LastName = 'Closing-Test'").toInt(), 1);
}

TEST_F(MainProgramTest, TheAutomaticBackupRunsAtCloseWhenDueAndIsRemembered)
{
    // The slash at the end matters, as the file names expected below are made by appending
    // straight to this string.
    const QString folder = FDir.filePath("backups/");
    ASSERT_TRUE(QDir().mkpath(folder));
    bool wanted = false;
    QString shownTitle, shownText, backupWindowTitle;
    // The message that the backup was made comes while the poll below is
    // still closing the window: a timer of its own answers it (and notes
    // the backup window showing the progress).
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        // Both windows come up inside the close: the progress window is only noted, while the
        // message box is read first and then accepted, because its texts are gone once it has
        // closed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmBackupData" && w->isVisible())
                backupWindowTitle = w->windowTitle();
            else if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            {
                shownTitle = box->windowTitle();
                shownText = box->text();
                box->accept();
            }
    });
    answer.start();
    const int code = Run({"/DB:" + FDatabase}, [&] {
        TfrmMaster* window = MainWindow();
        // Closing() keeps later calls out while the close is under way. Without it the settings
        // would be set again and the ribbon choice turned back in the middle of the backup.
        if (!window || !window->StartupDone() || window->Closing())
            return;
        auto* setup = GetConfigAs<TBackupRestoreSetup>("BackupRestore");
        setup->SetAutoBackup(true);
        setup->SetBackUpFrequency(1);
        setup->SetAutoUpdateBackupDir(folder);
        // A last backup at date 0 lies far more than one day back, so with a frequency of 1 the
        // backup is due at this close.
        GetINIFileConfig()->SetLastBackup(0);
        GetINIFileConfig()->SetShowAutoBackedupMsg(true);
        // A ribbon choice made in this run must survive the backup's disconnect.
        QAction* minimize = Action(window, "dxbbMinProgHeader");
        // Takes the opposite of the present state, so the check after the second run cannot pass
        // merely because the default happens to match.
        wanted = !minimize->isChecked();
        minimize->setChecked(wanted);
        window->close();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
    EXPECT_EQ(backupWindowTitle, "Creating Local Backup of Client Data");
    EXPECT_TRUE(QFile::exists(folder + "PELX Backup1.zip"));
    EXPECT_EQ(shownTitle, "PELX Client Data File Backed Up");
    EXPECT_EQ(shownText, "PELX Client Data File backed up to \"" + folder + "PELX Backup1.zip\"");
    // What was remembered reaches the registry: read it back afresh.
    FreeINIFileConfig();
    EXPECT_EQ(GetINIFileConfig()->BackupFiles().value(0), folder + "PELX Backup1.zip");
    EXPECT_GT(GetINIFileConfig()->LastBackup(), 0.0);
    // Dropped again, so the second run reads the settings from where they were stored and does not
    // go on with the object the checks above used.
    FreeINIFileConfig();
    // The second run only looks at the choice made in the first. It proves that the choice was
    // stored although the backup disconnected the database during the close.
    bool ran = false;
    bool minimized = false;
    EXPECT_EQ(RunScript(
                  {"/DB:" + FDatabase},
                  [&](TfrmMaster* aWindow) { minimized = Action(aWindow, "dxbbMinProgHeader")->isChecked(); }, ran),
              0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(minimized, wanted);
}

TEST_F(MainProgramTest, DBConnectionReconnectsAfterOKAndTheAgentIsLoggedInAgain)
{
    int step = 0;
    int dialogs = 0;
    int clientBefore = 0;
    const int code = Run({"/DB:" + FDatabase}, [&] {
        // Comes before the look at the main window, because that window still exists while the
        // editor is open. The return leaves the rest to a later call, when the editor has gone.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmDBConnEditor" && w->isVisible())
            {
                ++dialogs;
                QTest::mouseClick(w->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
                return;
            }
        TfrmMaster* window = MainWindow();
        if (!window || !window->StartupDone())
            return;
        // The steps move on 0, 1, 2: at 0 the command is sent, at 1 the editor has been asked for,
        // and once its OK has been counted and the window reports its start as done, 2 makes the
        // final checks and closes.
        if (step == 0)
        {
            step = 1;
            EXPECT_TRUE(window->GetDBConnInfo().startsWith("Connection: "));
            EXPECT_TRUE(window->GetDBConnInfo().contains(FDatabase)) << window->GetDBConnInfo().toStdString();
            clientBefore = MainWindow()->Master().ClientID();
            // Queued: the modal editor runs in its own loop, where this poll
            // answers it.
            QMetaObject::invokeMethod(window->findChild<QAction*>("dxblbDBConnect"), &QAction::trigger,
                                      Qt::QueuedConnection);
        }
        else if (step == 1 && dialogs == 1)
        {
            step = 2;
            EXPECT_TRUE(window->LoggedIn());
            // The reconnection loads data again. The client that was active before must be the
            // active one afterwards.
            EXPECT_EQ(MainWindow()->Master().ClientID(), clientBefore);
            EXPECT_TRUE(window->findChild<QAction*>("dxblbDBConnect")->isEnabled());
            GetConfigAs<TBackupRestoreSetup>("BackupRestore")->SetAutoBackup(false);
            window->close();
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

namespace {

// A calculator of the tests only: records what the main window asks of it.
class TfrmLauncherTest : public TCalculateForm
{
public:
    using TCalculateForm::TCalculateForm;
    // One list shared by all forms of this class, so it outlives a form that has been closed and
    // can be read after it. It is not emptied by itself; TTestCalculators clears it for each test.
    static QStringList& Log()
    {
        static QStringList log;
        return log;
    }
    // Setting aContinue to false stops the opening. The form's object name decides, so one class
    // serves both for calculators that open and for the one that does not.
    void LoadClient(bool& aContinue) override
    {
        Log() << objectName() + ".LoadClient";
        // The "Z" calculator finds nothing to show.
        aContinue = !objectName().endsWith('Z');
    }
    void SaveClient() override { Log() << objectName() + ".SaveClient"; }
    // Nothing to print.
    QString GetReportType() override { return "LauncherTest"; }
    QString GetCoverTitle() override { return QString(); }
    void GetReportInfo(TPELXCalculatorReports&) override {}
    TPELXReportEnabled GetEnableReport(const QString&, const QString&, QString&, QStringList&) override
    {
        return treFalse;
    }
    void RequestPrint(QObject*) override {}
    bool PreparePrint() override { return false; }
    void GetReportGraphics(TPELXReportGraphics&) override {}
};

// Fills in a calculator class for one letter. With "A" the class is TfrmLauncherTestA, the key tip
// "AT" and the button's text "Launcher Test A". The callers change single fields on the result,
// such as Create or Exclusive, before they register it.
TCalculateFormClass LauncherTestClass(const QString& aLetter, int aOrder, TPELXCalcType aType)
{
    TCalculateFormClass c;
    c.ClassName = "TfrmLauncherTest" + aLetter;
    c.Name = "Launcher Test " + aLetter;
    c.ShortName = "Launcher Test " + aLetter;
    c.KeyTip = aLetter + "T";
    c.CalcDescription = "A calculator of the launcher's test.";
    c.ResourceName = "LAUNCHER_TEST";
    c.CalculatorOrder = aOrder;
    c.CalcType = aType;
    // Captures the name by value and not the local c, which is gone when the function is called.
    // The class is looked up at the call, so it must still be registered when the calculator is
    // opened.
    c.Create = [name = c.ClassName](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
        return new TfrmLauncherTest(*GetCalculateFormClasses()->ByName(name), aMaster, aOwner);
    };
    return c;
}

// Registers the test calculators for one test and restores the registry.
struct TTestCalculators
{
    // Registers A, B, X, Y and Z in rising order numbers, then the extra classes a test passes in.
    // It must be constructed before the program runs, since the ribbon's buttons are made from the
    // registry during the start.
    explicit TTestCalculators(std::initializer_list<const TCalculateFormClass*> aOthers = {})
    {
        // The classes are static, so they are built once and live until the process ends, longer
        // than any form or registry entry that refers to them.
        static const TCalculateFormClass a = LauncherTestClass("A", 9001, tctQuickGap);
        static const TCalculateFormClass b = [] {
            TCalculateFormClass c = LauncherTestClass("B", 9002, tctRothIRA);
            // B works without a client, so its use is logged with client number 0, which the
            // launcher test looks for.
            c.UsesClientID = false;
            return c;
        }();
        static const TCalculateFormClass x = [] {
            TCalculateFormClass c = LauncherTestClass("X", 9003, tctRMD);
            c.Exclusive = true;
            return c;
        }();
        static const TCalculateFormClass y = [] {
            TCalculateFormClass c = LauncherTestClass("Y", 9004, tctROR);
            c.Create = [](QWidget*, TdmMaster&) -> TCalculateForm* {
                // Stands for a calculator that fails while it is being made. The text comes back
                // in the message the main window shows.
                throw Exception(QStringLiteral("No rates loaded."));
            };
            return c;
        }();
        static const TCalculateFormClass z = LauncherTestClass("Z", 9005, tctCollege);
        // The present entries are noted before anything is added, so the destructor can bring back
        // exactly these and in this order.
        for (const TCalculateFormClass* c : *GetCalculateFormClasses())
            FSaved << c;
        for (const TCalculateFormClass* c : {&a, &b, &x, &y, &z})
            RegisterCalculateFormClass(*c);
        for (const TCalculateFormClass* c : aOthers)
            RegisterCalculateFormClass(*c);
        TfrmLauncherTest::Log().clear();
    }
    ~TTestCalculators()
    {
        // Removes the test's classes with all others and then adds the noted ones again. It runs
        // on every way out of a test, a failed ASSERT included.
        GetCalculateFormClasses()->Clear();
        for (const TCalculateFormClass* c : FSaved)
            GetCalculateFormClasses()->Add(c);
    }
    QList<const TCalculateFormClass*> FSaved;
};

}   // namespace

TEST_F(MainProgramTest, TheLauncherOpensFocusesAndClosesCalculatorsAsTabs)
{
    TTestCalculators calculators;
    // A pattern filled in with arg(): %1 is the calculator's number and %2 the client's. The
    // column name has to be written as the table has it.
    const QString usesBefore = "select count(*) from CalculatorUseLog where Calcualtor_Id = %1 and Client_Id = %2";
    const int clientUsesBefore = Value("select count(*) from CalculatorUseLog where Calcualtor_Id = 13").toInt();
    const int plainUsesBefore = Value(usesBefore.arg(18).arg(0)).toInt();
    int clientID = -1;
    bool checked = false;
    // The agent's steps; the program is closed after them whatever they found.
    const auto Script = [&](TfrmMaster* window) {
        clientID = MainWindow()->Master().ClientID();
        QAction* actionA = window->findChild<QAction*>("practLauncher_Test_A");
        QAction* actionB = window->findChild<QAction*>("practLauncher_Test_B");
        auto* buttonA = window->findChild<QToolButton*>("prdxblbLauncher_Test_A");
        auto* buttonB = window->findChild<QToolButton*>("prdxblbLauncher_Test_B");
        auto* buttonX = window->findChild<QToolButton*>("prdxblbLauncher_Test_X");
        ASSERT_TRUE(actionA && actionB && buttonA && buttonB && buttonX);
        EXPECT_EQ(buttonA->parent()->objectName(), "barClienPrograms");
        EXPECT_TRUE(buttonA->isVisible());
        EXPECT_EQ(buttonA->text(), "Launcher Test A");
        // "AT", "BT" and "XT" start with different letters.
        EXPECT_EQ(buttonA->property("KeyTip").toString(), "A");
        // The commands come on once the splash has gone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return actionA->isEnabled(); }, 10000));

        TTabbedMDIArea* area = window->MDIArea();
        QWidget* background = window->findChild<QWidget*>("pnlMain");
        QAction* closeCurrent = Action(window, "dxblbCloseCurrent");
        QAction* closeAll = Action(window, "dxblbCloseAll");
        // Waits for the number of tabs and also for the commands to be back on, as they are off
        // while a calculator opens. A click made before that would be lost.
        const auto opened = [&](int aCount) {
            return QTest::qWaitFor([&] { return area->ChildCount() == aCount && actionA->isEnabled(); }, 10000);
        };

        QTest::mouseClick(buttonA, Qt::LeftButton);
        // Further commands wait while the calculator opens.
        EXPECT_FALSE(actionB->isEnabled());
        ASSERT_TRUE(opened(1));
        // A QPointer turns null when its widget is destroyed, which lets the wait below tell a
        // calculator that is really gone from one that is only hidden.
        QPointer<QWidget> calcA = area->ActiveChild();
        ASSERT_TRUE(calcA);
        EXPECT_EQ(calcA->objectName(), "frmLauncherTestA");
        EXPECT_TRUE(calcA->isVisible());
        EXPECT_EQ(window->ActiveCalculator(), calcA.data());
        EXPECT_FALSE(background->isVisible());
        EXPECT_TRUE(closeCurrent->isEnabled());
        EXPECT_TRUE(closeAll->isEnabled());

        QTest::mouseClick(buttonB, Qt::LeftButton);
        ASSERT_TRUE(opened(2));
        QPointer<QWidget> calcB = area->ActiveChild();
        ASSERT_TRUE(calcB);
        EXPECT_EQ(calcB->objectName(), "frmLauncherTestB");

        // Choosing an open calculator brings it to the front; no second one.
        QTest::mouseClick(buttonA, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return area->ActiveChild() == calcA.data(); }, 10000));
        EXPECT_EQ(area->ChildCount(), 2);
        // Still one load after the second click, so the open calculator was brought forward
        // without reading its client again.
        EXPECT_EQ(TfrmLauncherTest::Log().count("frmLauncherTestA.LoadClient"), 1);

        // "Close Current" closes the active one.
        closeCurrent->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return calcA.isNull() && area->ChildCount() == 1; }, 10000));
        EXPECT_EQ(area->ActiveChild(), calcB.data());

        // The exclusive calculator opens beside the others: they close only
        // when it loads another client.
        QTest::mouseClick(buttonX, Qt::LeftButton);
        // Two tabs, B and X: had the exclusive calculator closed B, there would be one.
        ASSERT_TRUE(opened(2));
        EXPECT_EQ(area->ActiveChild()->objectName(), "frmLauncherTestX");
        EXPECT_FALSE(calcB.isNull());
        EXPECT_FALSE(TfrmLauncherTest::Log().contains("frmLauncherTestB.SaveClient"));

        // Opening another closes the exclusive one.
        QTest::mouseClick(buttonA, Qt::LeftButton);
        // The number alone would not do, because it is 2 before the click (B and X) and 2 after it
        // (B and A). Asking for A as the active one makes sure that the change has happened.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return area->ChildCount() == 2 && area->ActiveChild() &&
                       area->ActiveChild()->objectName() == "frmLauncherTestA";
            },
            10000));

        // "Close All": the background is back, the close commands off.
        closeAll->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return area->ChildCount() == 0 && background->isVisible(); }, 10000));
        EXPECT_FALSE(closeCurrent->isEnabled());
        EXPECT_FALSE(closeAll->isEnabled());

        // A calculator that cannot be made: its message, no window, the
        // commands back on.
        QTest::mouseClick(window->findChild<QToolButton*>("prdxblbLauncher_Test_Y"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !FUi.Messages.isEmpty() && actionA->isEnabled(); }, 10000));
        EXPECT_EQ(FUi.Messages, QStringList({"Exception occurred in creation: No rates loaded."}));
        EXPECT_EQ(area->ChildCount(), 0);

        // One whose client load stops is made but never shown.
        QTest::mouseClick(window->findChild<QToolButton*>("prdxblbLauncher_Test_Z"), Qt::LeftButton);
        // This calculator never becomes a tab, so the number of children cannot tell when it is
        // done. The log entry and the commands coming back on show it instead.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return TfrmLauncherTest::Log().contains("frmLauncherTestZ.LoadClient") && actionA->isEnabled(); },
            10000));
        // Found as a child of the main window: the object was made and kept, but it did not become
        // a tab, and the background stays in view.
        auto* calcZ = window->findChild<TCalculateForm*>("frmLauncherTestZ");
        ASSERT_NE(calcZ, nullptr);
        EXPECT_FALSE(calcZ->isVisible());
        EXPECT_EQ(area->ChildCount(), 0);
        EXPECT_TRUE(background->isVisible());
    };
    const int code = RunScript({"/DB:" + FDatabase}, Script, checked);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
    // Each opening is logged once (a calculator brought to the front is
    // not opened again): A with the client, B without.
    EXPECT_EQ(Value("select count(*) from CalculatorUseLog where Calcualtor_Id = 13").toInt(), clientUsesBefore + 2);
    // A was opened twice, at the beginning and again after X, while the click that only brought it
    // forward adds nothing. B was opened once, hence + 1 under client 0.
    EXPECT_GE(Value(usesBefore.arg(13).arg(clientID)).toInt(), 2);
    EXPECT_EQ(Value(usesBefore.arg(18).arg(0)).toInt(), plainUsesBefore + 1);
    // The program's registrations made the registry the setup pages' source.
    const TSetupCalculatorClasses classes = GetSetupCalculatorClasses();
    // The program has taken its own calculators out again at the end of the run, so the test's
    // five are left. They come by order number, 9001 to 9005, which makes index 2 the X calculator
    // with 9003.
    ASSERT_EQ(classes.size(), 5u);
    EXPECT_EQ(classes[0].ClassName, "TfrmLauncherTestA");
    EXPECT_EQ(classes[0].Name, "Launcher Test A");
    EXPECT_EQ(classes[2].CalculatorOrder, 9003);
}

namespace {

// A test calculator with a ribbon of its own: one tab with a group, one
// hidden tab and one tab without a visible group (neither of which joins the
// main ribbon).
class TfrmRibbonTest : public TfrmLauncherTest
{
public:
    // The ribbon is a child of the form and goes with it. Its tabs cover the three cases: one that
    // can be shown, one switched off as a tab, and one that is on but whose only group is hidden.
    TfrmRibbonTest(const TCalculateFormClass& aClass, TdmMaster& aMaster, QWidget* aOwner)
        : TfrmLauncherTest(aClass, aMaster, aOwner)
    {
        auto* ribbon = new TRibbon(this);
        TRibbonTab* chart = ribbon->AddTab("rbtChart", "Chart");
        chart->setProperty("KeyTip", "H");
        auto* zoom = new QAction("Zoom", this);
        zoom->setObjectName("actChartZoom");
        chart->AddGroup("barChartView", "View")->AddButton(zoom);
        ribbon->AddTab("rbtHidden", "Hidden")->AddGroup("barHidden", "Hidden");
        ribbon->SetTabVisible(ribbon->FindTab("rbtHidden"), false);
        ribbon->AddTab("rbtEmpty", "Empty")->AddGroup("barEmpty", "Empty")->hide();
    }
    // The low byte is red, the reverse of the usual web notation: 0x0000FF must arrive as
    // QColor(255, 0, 0) on the merged tab.
    unsigned GetContextColor() override { return 0x0000FF; }   // red
};

}   // namespace

TEST_F(MainProgramTest, TheConfigurationEditorRebuildsTheProgramsAndCalculatorRibbonsJoinTheMainRibbon)
{
    // Like the classes made by the helper, but Create makes the form that has a ribbon. The name
    // it looks up must match the letter R given here.
    static const TCalculateFormClass r = [] {
        TCalculateFormClass c = LauncherTestClass("R", 9006, tctSocialSecurity);
        c.Create = [](QWidget* aOwner, TdmMaster& aMaster) -> TCalculateForm* {
            return new TfrmRibbonTest(*GetCalculateFormClasses()->ByName("TfrmLauncherTestR"), aMaster, aOwner);
        };
        return c;
    }();
    TTestCalculators calculators({&r});
    // What the agent does in the configuration editor when it shows.
    std::function<void(TfrmSetup*)> onSetup;
    int setupsShown = 0;
    bool checked = false;
    const auto Script = [&](TfrmMaster* window) {
        QAction* actionA = window->findChild<QAction*>("practLauncher_Test_A");
        ASSERT_TRUE(actionA);
        ASSERT_TRUE(QTest::qWaitFor([&] { return actionA->isEnabled(); }, 10000));
        ASSERT_TRUE(window->findChild<QToolButton*>("prdxblbLauncher_Test_B"));

        // "Configure Order of Programs" opens the editor on the ribbon page;
        // hiding a calculator there takes its button off the ribbon.
        onSetup = [&](TfrmSetup* aSetup) {
            ASSERT_TRUE(aSetup->ActivePage());
            EXPECT_EQ(aSetup->ActivePage()->objectName(), "frmSetupRibbonBar");
            aSetup->findChild<QCheckBox*>("lcbUseCustomOrder")->setChecked(true);
            // Column 0 holds the check mark and column 1 the caption. The caption may contain an
            // "&" for its shortcut key, so that is removed before comparing.
            QAbstractItemModel* model = aSetup->findChild<QTableView*>("tbvwPrograms")->model();
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->index(row, 1).data().toString().remove('&') == "Launcher Test B")
                    model->setData(model->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
            QTest::mouseClick(aSetup->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        };
        QAction* configure = window->findChild<QAction*>("barClienProgramsCaptionButtons0");
        ASSERT_TRUE(configure);
        EXPECT_EQ(configure->toolTip(), "Configure Order of Programs");
        // Queued, so this call returns at once and the modal editor opens inside the wait below,
        // where the other timer can answer it. A direct trigger would not return until the editor
        // had closed.
        QMetaObject::invokeMethod(configure, &QAction::trigger, Qt::QueuedConnection);
        // Two conditions: the editor has been answered once, and it no longer exists. The second
        // matters because the ribbon is rebuilt only after the editor's OK.
        ASSERT_TRUE(QTest::qWaitFor([&] { return setupsShown == 1 && !window->findChild<TfrmSetup*>(); }, 20000));
        EXPECT_EQ(window->findChild<QToolButton*>("prdxblbLauncher_Test_B"), nullptr);
        EXPECT_TRUE(window->findChild<QToolButton*>("prdxblbLauncher_Test_A"));
        EXPECT_TRUE(window->LastSetupPage().contains("Ribbon")) << window->LastSetupPage().toStdString();
        // The commands were made anew, and are on (the database is
        // connected).
        actionA = window->findChild<QAction*>("practLauncher_Test_A");
        ASSERT_TRUE(actionA);
        EXPECT_TRUE(actionA->isEnabled());

        // "Config..." opens it again on the page shown last; Cancel changes
        // nothing.
        onSetup = [&](TfrmSetup* aSetup) {
            ASSERT_TRUE(aSetup->ActivePage());
            EXPECT_EQ(aSetup->ActivePage()->objectName(), "frmSetupRibbonBar");
            QTest::mouseClick(aSetup->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        };
        QMetaObject::invokeMethod(window->findChild<QAction*>("dxblbConfig"), &QAction::trigger, Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&] { return setupsShown == 2 && !window->findChild<TfrmSetup*>(); }, 20000));
        EXPECT_TRUE(window->findChild<QToolButton*>("prdxblbLauncher_Test_A"));

        // A calculator's own ribbon tab joins the main ribbon in its colour
        // and becomes active; its hidden and empty tabs do not.
        TRibbon* ribbon = window->Ribbon();
        TTabbedMDIArea* area = window->MDIArea();
        // Taken after the rebuild and before the calculator opens, so each later comparison shows
        // just the tabs that calculators add.
        const int tabsBefore = ribbon->TabCount();
        QTest::mouseClick(window->findChild<QToolButton*>("prdxblbLauncher_Test_R"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return area->ChildCount() == 1 && actionA->isEnabled(); }, 10000));
        QPointer<QWidget> calcR = area->ActiveChild();
        ASSERT_TRUE(calcR);
        // A wait of its own, because the tabs may be joined a little after the calculator has
        // opened. Exactly one more tab means that the hidden and the empty one stayed out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ribbon->TabCount() == tabsBefore + 1; }, 5000));
        TRibbonTab* merged = ribbon->ActiveTab();
        ASSERT_TRUE(merged);
        EXPECT_EQ(merged->Caption(), "Chart");
        EXPECT_EQ(merged->property("KeyTip").toString(), "H");
        ASSERT_EQ(merged->Groups().size(), 1);
        EXPECT_EQ(merged->Groups()[0]->objectName(), "barChartView");
        ASSERT_TRUE(merged->Context());
        EXPECT_EQ(merged->Context()->Caption(), "Launcher Test R");
        EXPECT_EQ(merged->Context()->Color(), QColor(255, 0, 0));
        auto* ownRibbon = calcR->findChild<TRibbon*>();
        EXPECT_TRUE(ownRibbon->isHidden());

        // Another calculator without a ribbon: the merged tab goes, "Home"
        // comes back and the groups return to their calculator.
        QTest::mouseClick(window->findChild<QToolButton*>("prdxblbLauncher_Test_A"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return area->ChildCount() == 2 && actionA->isEnabled(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ribbon->TabCount() == tabsBefore; }, 5000));
        EXPECT_EQ(ribbon->ActiveTab()->objectName(), "dxrtHome");
        // The groups are moved and not copied: while merged they sit on the main ribbon, and here
        // the calculator's own tab must have its group back.
        ASSERT_EQ(ownRibbon->FindTab("rbtChart")->Groups().size(), 1);

        // Back to the first: merged again; closing it takes the tab away.
        area->SetActiveChild(calcR);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ribbon->TabCount() == tabsBefore + 1; }, 5000));
        EXPECT_EQ(window->MergedChild(), calcR.data());
        window->findChild<QAction*>("dxblbCloseCurrent")->trigger();
        // Waits for both the form to be destroyed and the tab to go, so no tab is left that
        // belongs to a closed calculator.
        ASSERT_TRUE(QTest::qWaitFor([&] { return calcR.isNull() && ribbon->TabCount() == tabsBefore; }, 10000));
        EXPECT_EQ(ribbon->ActiveTab()->objectName(), "dxrtHome");
    };
    // The editor runs modally inside the script's waits: a timer of its own
    // answers it (the script's timer does not fire while the script runs).
    QTimer setupPoll;
    setupPoll.setInterval(20);
    QObject::connect(&setupPoll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* setup = qobject_cast<TfrmSetup*>(w); setup && setup->isVisible() && onSetup)
            {
                ++setupsShown;
                // The handler is taken out and cleared before it runs, so it answers one editor
                // only. If the timer fires again while the editor is still closing, it finds no
                // handler and counts nothing twice.
                auto handler = std::move(onSetup);
                onSetup = nullptr;
                handler(setup);
                return;
            }
    });
    setupPoll.start();
    const int code = RunScript({"/DB:" + FDatabase}, Script, checked);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(setupsShown, 2);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

// SIGTERM while the agent has unsaved changes: the program closes as "Exit"
// does, asks nothing, keeps the changes and ends with 0.
TEST_F(MainProgramTest, AnExitSignalClosesWithoutQuestionsAndKeepsTheChangedData)
{
    bool sent = false;
    const int code = Run({"/DB:" + FDatabase}, [&] {
        TfrmMaster* window = MainWindow();
        if (sent || !window || !window->StartupDone())
            return;
        // Set before the signal is raised, since this function may be called again while the
        // program is closing.
        sent = true;
        GetConfigAs<TBackupRestoreSetup>("BackupRestore")->SetAutoBackup(false);
        // Leaves an edit open that has not been posted, the same state that makes an ordinary
        // close ask whether to save.
        TDBEditDataSet& master = MainWindow()->Master().dsqMaster();
        master.Edit();
        master.FieldByName("LastName").SetAsString("Signal-Test");
        // Started: the request waits for the orderly close, however long.
        EXPECT_EQ(TExitSignals::ServeLimit(), 0);
        // raise() returns 0 when the signal was sent, and the process goes on from here. The close
        // follows afterwards, so its result is checked after Run has returned.
        ASSERT_EQ(raise(SIGTERM), 0);
    });
    EXPECT_TRUE(sent);
    EXPECT_EQ(code, 0);
    // An ordinary close with this edit asks one question, so an empty list shows that the signal
    // took the way without questions, and the count below that the edit was saved all the same.
    EXPECT_TRUE(FUi.Questions.isEmpty()) << FUi.Questions.join("\n").toStdString();
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
    EXPECT_EQ(Value("select count(*) from ClientInfo where LastName = 'Signal-Test'").toInt(), 1);
    EXPECT_EQ(Value("select count(*) from AgentInfo where Settings is not null").toInt(), 1);
}

// The crash reporter's hook of the main window: the agent, the client and
// the connection go in front of the report, the dialog offers the upload
// in the "prompt" mode, the report is stored; once the window is gone,
// nothing more is reported.
TEST_F(MainProgramTest, TheCrashHookPutsTheAgentAndClientInFrontOfTheReportAndStoresIt)
{
    bool ran = false;
    QString report;
    bool prompt = false;
    // Starts as true so that the check after the run fails if the script never reached the hook.
    // It is set to false just before the call, and the hook has to leave it so.
    bool handled = true;
    int clientID = 0;
    const int code = RunScript(
        {"/DB:" + FDatabase},
        [&](TfrmMaster* aWindow) {
            TCrashHandlerComponent* component = aWindow->MadExceptHandler();
            ASSERT_NE(component, nullptr);
            EXPECT_EQ(component->objectName(), "MadExceptHandler");
            EXPECT_EQ(aWindow->findChild<TCrashHandlerComponent*>("MadExceptHandler"), component);
            clientID = MainWindow()->Master().ClientID();
            // Wraps the exception without throwing it, so the hook can be called directly and no
            // real crash is needed.
            TCrashReport r(std::make_exception_ptr(Exception("Manually created exception in debug mode")));
            handled = false;
            ASSERT_TRUE(component->OnException);
            component->OnException(r, handled);
            // Copied out, because the report object ends with the script and its text is examined
            // after the run.
            report = r.BugReport();
            prompt = r.PromptToSend();
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_FALSE(handled) << "the dialog is the reporter's to show";
    EXPECT_TRUE(prompt);
    const QStringList lines = report.split('\n');
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], "Agent information");
    EXPECT_TRUE(lines[1].startsWith("  first name      : ")) << lines[1].toStdString();
    EXPECT_TRUE(report.contains(QString("active client file: "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QString("[%1]").arg(clientID))) << report.toStdString();
    EXPECT_TRUE(report.contains("db conn. info     : ")) << report.toStdString();
    // The test's folder starts without reports, so the stored one gets number 1.
    EXPECT_TRUE(QFile::exists(FDir.filePath("local/Fenwold/Bug Reports/PELXBugReport00001.TXT")));

    // After the window: handled, nothing stored.
    EXPECT_TRUE(MainWindowDestroyed());
}
