// The main window's decisions without a window: a scripted host records
// what the sequences ask and do.
#include "shell/main/MasterLogic.h"

#include "core/types/Exception.h"
#include "database/DBAccess.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>

namespace {

// One connection attempt's outcome.
struct TAttempt
{
    bool Connected = false;
    int ErrorCode = 0;
    QString Error;
    // Raised instead: "encrypted" or "multi".
    QString Raise;
};

class TScriptedConnectionHost : public IMasterConnectionHost
{
public:
    std::deque<TAttempt> Attempts;
    std::deque<bool> LoginAnswers;   // OK (true) or Cancel
    std::deque<bool> RetryAnswers;   // Yes (true) or No
    // Failures of the loading step, one per pass; empty: it succeeds.
    std::deque<QString> LoadFailures;
    bool LoginResult = true;
    bool Persist = false;
    QString StoredName;
    QString StoredPassword;
    bool IsClosing = false;
    int StartClient = 17;
    std::optional<int> HaltCode;

    QStringList Log;
    QStringList Errors;            // "caption|text"
    QStringList LoginsShownWith;   // "name/password" the dialog was given

    void ConnectToDataStore() override
    {
        Log << "attempt";
        if (Attempts.empty())
            throw EPELXException("no more attempts scripted");
        FCurrent = Attempts.front();
        Attempts.pop_front();
        if (FCurrent.Raise == "encrypted")
            throw EEncryptedDatabase("Database is encrypted, unable to process encrypted database.");
        if (FCurrent.Raise == "multi")
            throw ENotSingleConnection("another user is currently logged in");
    }
    bool DBConnected() const override { return FCurrent.Connected; }
    int DBErrorCode() const override { return FCurrent.ErrorCode; }
    QString DBError() const override { return FCurrent.Error; }
    QString DBDatabasePath() const override { return "/data/PELXClientData.FDB"; }
    bool Closing() const override { return IsClosing; }
    bool ShowLoginDialog(QString& aUserName, QString& aPassword) override
    {
        Log << "login dialog";
        LoginsShownWith << aUserName + "/" + aPassword;
        if (LoginAnswers.empty())
            throw EPELXException("login dialog not scripted");
        const bool ok = LoginAnswers.front();
        LoginAnswers.pop_front();
        if (ok)
        {
            aUserName = "typed";
            aPassword = "secret";
        }
        return ok;
    }
    void ShowError(const QString& aText, const QString& aCaption) override
    {
        Log << "error " + aCaption;
        Errors << aCaption + "|" + aText;
    }
    void Halt(int aExitCode) override
    {
        Log << QString("halt %1").arg(aExitCode);
        HaltCode = aExitCode;
    }
    void UpdateMenuControls(bool aEnabled, bool aKeepCore) override
    {
        Log << QString("menus %1 %2").arg(aEnabled ? "on" : "off", aKeepCore ? "core" : "all");
    }
    void SetSplashStatus(const QString& aText) override { Log << "splash " + aText; }
    void CloseSplash() override { Log << "close splash"; }
    void CloseChildren() override { Log << "close children"; }
    bool PersistLogin() const override { return Persist; }
    QString PersistedAgentName() const override { return StoredName; }
    QString PersistedAgentPassword() const override { return StoredPassword; }
    bool LoginAgent(const QString& aUserName, const QString& aPassword) override
    {
        Log << "login agent " + aUserName + "/" + aPassword;
        return LoginResult;
    }
    void LoadStartClient() override
    {
        Log << "load start client";
        if (!LoadFailures.empty())
        {
            const QString failure = LoadFailures.front();
            LoadFailures.pop_front();
            throw EPELXException(failure);
        }
    }
    bool AskRetryLoading(const QString& aExceptionMessage) override
    {
        Log << "ask retry";
        Errors << QString("question|") + aExceptionMessage;
        const bool yes = RetryAnswers.front();
        RetryAnswers.pop_front();
        return yes;
    }
    void BeginBusy() override { ++FBusy; }
    void EndBusy() override { --FBusy; }
    int StartClientID() const override { return StartClient; }
    void LoadClientFile(int aClientID) override { Log << QString("load client %1").arg(aClientID); }
    QString DBAccessProblem() override
    {
        if (AccessProblems.empty())
            return QString();
        const QString problem = AccessProblems.front();
        AccessProblems.pop_front();
        return problem;
    }
    // What the database file lacks before each attempt; empty: nothing.
    std::deque<QString> AccessProblems;

    int Busy() const { return FBusy; }

private:
    TAttempt FCurrent;
    int FBusy = 0;
};

TAttempt Ok()
{
    return {true, 0, {}, {}};
}
TAttempt Fail(int aCode, const QString& aError = "engine says no")
{
    return {false, aCode, aError, {}};
}

}   // namespace

// ---- connection loop -----------------------------------------------------------

TEST(ConnectToDB, AFileTheUserCannotUseIsReportedWithoutAnAttemptThenTheLoginDialogComes)
{
    TScriptedConnectionHost host;
    host.AccessProblems = {"no write", ""};
    host.LoginAnswers = {true};
    host.Attempts = {Ok()};
    QString name, password;
    EXPECT_TRUE(ConnectToDB(host, name, password));
    EXPECT_EQ(host.Log, QStringList({"error Unable to Open Database", "login dialog", "attempt"}));
    EXPECT_EQ(host.Errors, QStringList({"Unable to Open Database|no write"}));

    // Cancel ends the loop; while closing nothing is reported.
    TScriptedConnectionHost closing;
    closing.IsClosing = true;
    closing.AccessProblems = {"no read"};
    closing.LoginAnswers = {false};
    EXPECT_FALSE(ConnectToDB(closing, name, password));
    EXPECT_EQ(closing.Log, QStringList({"login dialog"}));
}

TEST(ClientDatabaseAccessProblem, NamesTheFileTheUserAndWhatIsMissing)
{
    const QString file = "/srv/pelx/PELXClientData.FDB";
    const QString advice = " Ask the administrator of this computer for access, or choose another database in the "
                           "database connection settings.";
    struct TCase
    {
        TFileAccess Access;
        QString Expected;
    };
    for (const TCase& c : {
             TCase{{true, true, true, true}, ""},
             TCase{{false, true, false, false}, ""},   // missing: the connection says so
             TCase{{true, true, true, false},
                   "The client database file (/srv/pelx/PELXClientData.FDB) cannot be opened: your user account "
                   "(agent) has no permission to write it." +
                       advice},
             TCase{{true, true, false, true},
                   "The client database file (/srv/pelx/PELXClientData.FDB) cannot be opened: your user account "
                   "(agent) has no permission to read it." +
                       advice},
             TCase{{true, true, false, false},
                   "The client database file (/srv/pelx/PELXClientData.FDB) cannot be opened: your user account "
                   "(agent) has no permission to read or write it." +
                       advice},
             TCase{{true, false, false, false},
                   "The client database file (/srv/pelx/PELXClientData.FDB) cannot be opened: your user account "
                   "(agent) has no permission to enter its folder (/srv/pelx)." +
                       advice},
         })
        EXPECT_EQ(ClientDatabaseAccessProblem(file, c.Access, "agent"), c.Expected);
}

TEST(ConnectToDB, TheFirstAttemptIsMadeWithoutTheLoginDialog)
{
    TScriptedConnectionHost host;
    host.Attempts = {Ok()};
    QString name, password;
    EXPECT_TRUE(ConnectToDB(host, name, password));
    EXPECT_EQ(host.Log, QStringList({"attempt"}));
}

// After each failure of a kind that lets the agent try again, the failure
// is reported and the login dialog comes before the next attempt.
TEST(ConnectToDB, RetryableFailuresAreReportedThenTheLoginDialogPrecedesEveryNextAttempt)
{
    struct TCase
    {
        int Code;
        QString Caption;
        QString TextStart;
        bool DisablesMenus;
    };
    const TCase cases[] = {
        {DBError::FileNotFound, "Unable to Locate Database",
         "Unable to locate the database file (/data/PELXClientData.FDB). Check the database connection "
         "configuration.\r\n\r\n(Exception: engine says no)",
         false},
        {DBError::Unreadable, "Unable to Open Database",
         "The database file (/data/PELXClientData.FDB) exists but cannot be read as a client database: it may be "
         "damaged or another kind of file. Restore a backup of the client data, or check the database connection "
         "configuration.\r\n\r\n(Exception: engine says no)",
         true},
        {DBError::Network, "Network Error",
         "There was a network error connecting to the database. Error was: engine says no", false},
        {DBError::Firebird, "Database Connection Error",
         "There was an unhandled exception connecting to the database. Exception raised: engine says no", true},
        {DBError::General, "Database Connection Error",
         "There was an unhandled exception connecting to the database. Exception raised: engine says no", true},
    };
    for (const TCase& c : cases)
    {
        TScriptedConnectionHost host;
        host.Attempts = {Fail(c.Code), Fail(c.Code), Ok()};
        host.LoginAnswers = {true, true};
        QString name = "remembered", password = "pw";
        EXPECT_TRUE(ConnectToDB(host, name, password)) << c.Code;
        QStringList expected;
        for (int i = 0; i < 2; ++i)
        {
            if (i > 0)
                expected << "login dialog";
            expected << "attempt";
            if (c.DisablesMenus)
                expected << "menus off core";
            expected << "error " + c.Caption;
        }
        expected << "login dialog"
                 << "attempt";
        EXPECT_EQ(host.Log, expected) << c.Code;
        ASSERT_EQ(host.Errors.size(), 2);
        EXPECT_EQ(host.Errors[0], c.Caption + "|" + c.TextStart) << c.Code;
        // The dialog first shows the remembered login, then what was typed.
        EXPECT_EQ(host.LoginsShownWith, QStringList({"remembered/pw", "typed/secret"}));
        EXPECT_EQ(name, "typed");
        EXPECT_EQ(password, "secret");
        EXPECT_FALSE(host.HaltCode.has_value());
    }
}

TEST(ConnectToDB, CancellingTheLoginDialogEndsTheLoopWithoutAnotherAttempt)
{
    TScriptedConnectionHost host;
    host.Attempts = {Fail(DBError::FileNotFound)};
    host.LoginAnswers = {false};
    QString name, password;
    EXPECT_FALSE(ConnectToDB(host, name, password));
    EXPECT_EQ(host.Log, QStringList({"attempt", "error Unable to Locate Database", "login dialog"}));
    EXPECT_FALSE(host.HaltCode.has_value());
}

TEST(ConnectToDB, UnreachableDatabaseSoftwareEndsTheProgramWithCode1)
{
    TScriptedConnectionHost host;
    host.Attempts = {Fail(DBError::Unavailable, "connection refused")};
    QString name, password;
    EXPECT_FALSE(ConnectToDB(host, name, password));
    EXPECT_EQ(host.HaltCode, 1);
    EXPECT_EQ(host.Log, QStringList({"attempt", "error Database Unavailable", "halt 1"}));
    EXPECT_EQ(host.Errors.value(0),
              "Database Unavailable|Could not connect to the database software. Please check that it is installed "
              "and configured correctly.\r\n\r\n(Exception: connection refused)");
}

TEST(ConnectToDB, AnEncryptedDatabaseOrOtherUsersEndTheProgramWithCode3)
{
    for (const QString& raise : {QString("encrypted"), QString("multi")})
    {
        TScriptedConnectionHost host;
        TAttempt refused;
        refused.Raise = raise;
        host.Attempts = {refused};
        QString name, password;
        EXPECT_FALSE(ConnectToDB(host, name, password)) << raise.toStdString();
        EXPECT_EQ(host.HaltCode, 3) << raise.toStdString();
        const QString caption = raise == "encrypted" ? "Database Encrypted" : "Multiple Users";
        EXPECT_EQ(host.Log, QStringList({"attempt", "error " + caption, "halt 3"}));
    }
}

TEST(ConnectToDB, WhileClosingFailuresAreNotReportedButTheDialogStillComes)
{
    TScriptedConnectionHost host;
    host.IsClosing = true;
    host.Attempts = {Fail(DBError::Unavailable), Ok()};
    host.LoginAnswers = {true};
    QString name, password;
    EXPECT_TRUE(ConnectToDB(host, name, password));
    EXPECT_EQ(host.Log, QStringList({"attempt", "login dialog", "attempt"}));
    EXPECT_FALSE(host.HaltCode.has_value());
}

TEST(ConnectToDB, OtherFailuresOfTheAttemptTravelOn)
{
    TScriptedConnectionHost host;   // no attempt scripted: the host raises
    QString name, password;
    EXPECT_THROW(ConnectToDB(host, name, password), EPELXException);
}

// ---- agent login and loading -------------------------------------------------------

TEST(ConnectAndLogin, AFirstStartConnectsLogsInWithEmptyNamesAndEnablesTheCommands)
{
    TScriptedConnectionHost host;
    host.Attempts = {Ok()};
    host.StoredName = "not used";
    EXPECT_TRUE(ConnectAndLogin(host, false, -1));
    EXPECT_EQ(host.Log, QStringList({"splash Connecting to Database", "close children", "menus off all", "attempt",
                                     "login agent /", "load start client", "menus on core"}));
    EXPECT_EQ(host.Busy(), 0);
}

TEST(ConnectAndLogin, ARememberedLoginIsUsedAndTheRequestedClientLoaded)
{
    struct TCase
    {
        int ClientID;
        QString Loaded;
    };
    for (const TCase& c : {TCase{42, "load client 42"}, TCase{-1, "load client 17"}, TCase{0, "load client 17"}})
    {
        TScriptedConnectionHost host;
        host.Attempts = {Ok()};
        host.Persist = true;
        host.StoredName = "Mary";
        host.StoredPassword = "pw";
        EXPECT_TRUE(ConnectAndLogin(host, true, c.ClientID));
        EXPECT_TRUE(host.Log.contains("login agent Mary/pw"));
        EXPECT_EQ(host.Log.last(), c.Loaded);
    }
}

TEST(ConnectAndLogin, AFailedAgentLoginIsReportedAndLeavesTheCommandsDisabled)
{
    TScriptedConnectionHost host;
    host.Attempts = {Ok()};
    host.LoginResult = false;
    EXPECT_FALSE(ConnectAndLogin(host, true, 5));
    EXPECT_EQ(host.Errors, QStringList({"Unable to connect|Unable to connect to database."}));
    EXPECT_FALSE(host.Log.contains("menus on core"));
    EXPECT_FALSE(host.Log.contains("load start client"));
}

TEST(ConnectAndLogin, NoConnectionMeansNoAgentLogin)
{
    TScriptedConnectionHost host;
    host.Attempts = {Fail(DBError::FileNotFound)};
    host.LoginAnswers = {false};
    EXPECT_FALSE(ConnectAndLogin(host, false, -1));
    EXPECT_FALSE(host.Log.join(",").contains("login agent"));
}

TEST(ConnectAndLogin, YesToTheLoadingQuestionRepeatsOnlyTheLoadingStep)
{
    TScriptedConnectionHost host;
    host.Attempts = {Ok()};
    host.LoadFailures = {"client table damaged"};
    host.RetryAnswers = {true};
    EXPECT_TRUE(ConnectAndLogin(host, false, -1));
    EXPECT_EQ(host.Log.count("attempt"), 1);
    EXPECT_EQ(host.Log.count("load start client"), 2);
    EXPECT_EQ(host.Log.mid(host.Log.indexOf("load start client")),
              QStringList({"load start client", "close splash", "ask retry", "load start client", "menus on core"}));
    EXPECT_EQ(host.Errors.value(0), "question|client table damaged");
    EXPECT_EQ(host.Busy(), 0);
    EXPECT_TRUE(ConnectionTexts::RetryLoadingQuestion("x").startsWith(
        "The following exception occurred opening the database:\r\nx\r\n\r\nDo you want to try to force a "
        "full-database upgrade?"));
}

TEST(ConnectAndLogin, NoToTheLoadingQuestionKeepsExitAndConfigAndRaisesAgain)
{
    TScriptedConnectionHost host;
    host.Attempts = {Ok()};
    host.LoadFailures = {"client table damaged"};
    host.RetryAnswers = {false};
    EXPECT_THROW(ConnectAndLogin(host, true, -1), EPELXException);
    EXPECT_EQ(host.Log.last(), "menus off core");
    EXPECT_FALSE(host.Log.contains("menus on core"));
    EXPECT_EQ(host.Busy(), 0);
}

// ---- start-up texts and window placement -----------------------------------------

TEST(StartupTexts, TheCommandLineListingNumbersEveryParameterAndDropsTheLastLineBreak)
{
    EXPECT_EQ(CommandLineListing({"/opt/pelx/PELX", "a", "b"}), "0) /opt/pelx/PELX\r\n1) a\r\n2) b");
    EXPECT_EQ(UnexpectedExceptionText("boom"), "Unexpected Exception Occurred in PELX: boom");
}

TEST(PlaceMainWindow, TheTopIsKeptOnTheMonitorAndMinimisedBecomesMaximised)
{
    const QRect monitor(0, 0, 1920, 1080);
    struct TCase
    {
        int Top;
        TWindowState Saved;
        int ExpectedTop;
        TWindowState ExpectedState;
    };
    const TCase cases[] = {
        {1080 - 250, wsNormal, 0, wsNormal},     // 250 above the bottom: too low
        {1080 - 350, wsNormal, 730, wsNormal},   // 350 above the bottom: kept
        {1080 - 300, wsNormal, 780, wsNormal},   // exactly 300 above: kept
        {-5, wsNormal, 0, wsNormal},             // above the monitor
        {100, wsMinimized, 100, wsMaximized},  {100, wsMaximized, 100, wsMaximized},
    };
    for (const TCase& c : cases)
    {
        TMainFormPostion saved;
        saved.SetLeft(40);
        saved.SetTop(c.Top);
        saved.SetWidth(1139);
        saved.SetHeight(738);
        saved.SetWindowState(c.Saved);
        const TMainWindowPlacement p = PlaceMainWindow(saved, monitor);
        EXPECT_EQ(p.Bounds, QRect(40, c.ExpectedTop, 1139, 738)) << c.Top;
        EXPECT_EQ(p.WindowState, c.ExpectedState) << c.Top;
    }
    // A second monitor below the first: its own top is the limit.
    TMainFormPostion saved;
    saved.SetTop(1100);
    saved.SetWidth(800);
    saved.SetHeight(600);
    EXPECT_EQ(PlaceMainWindow(saved, QRect(0, 1080, 1920, 1080)).Bounds.top(), 1100);
    saved.SetTop(2000);
    EXPECT_EQ(PlaceMainWindow(saved, QRect(0, 1080, 1920, 1080)).Bounds.top(), 1080);
}

// ---- closing -----------------------------------------------------------------------

namespace {

class TScriptedShutdownHost : public IMasterShutdownHost
{
public:
    bool Generating = false;
    bool IsClosing = false;
    bool Changed = false;
    TSaveChangesResult Answer = scrYes;
    bool LoggedIn = true;
    bool Local = true;
    bool Auto = true;
    int Frequency = 1;
    QString Folder = "/backups/";
    bool FolderThere = true;
    TDateTime Last = 0;
    TDateTime Today = 45000.5;
    QStringList Files = {"/backups/older.zip", "/backups/PELX Backup1.zip"};
    QString BackupError;
    bool BackupCancelled = false;
    QString BackupFile = "/backups/PELX Backup1.zip";
    bool CancelMissingFolder = true;
    QStringList Log;

    bool GeneratingReport() const override { return Generating; }
    bool Closing() const override { return IsClosing; }
    void SetClosing(bool aValue) override
    {
        IsClosing = aValue;
        Log << "closing";
    }
    bool AnyDataChanged(bool aActiveOnly) override
    {
        Log << QString("changed? %1").arg(aActiveOnly ? "active" : "all");
        return Changed;
    }
    TSaveChangesResult AskSaveChanges() override
    {
        Log << "ask save";
        return Answer;
    }
    void SaveClientData(bool aActiveOnly) override { Log << QString("save %1").arg(aActiveOnly ? "active" : "all"); }
    void CancelDataChanges(bool aActiveOnly) override
    {
        Log << QString("cancel changes %1").arg(aActiveOnly ? "active" : "all");
    }
    void CloseChildren() override { Log << "close children"; }
    void SaveMainFormPosition() override { Log << "save position"; }
    void HideBackstage() override { Log << "hide backstage"; }
    bool AgentHasLoggedIn() const override { return LoggedIn; }
    bool DatabaseIsLocal() const override { return Local; }
    bool AutoBackup() const override { return Auto; }
    int BackUpFrequency() const override { return Frequency; }
    QString AutoUpdateBackupDir() const override { return Folder; }
    TDateTime LastBackup() const override { return Last; }
    void SetLastBackup(TDateTime aValue) override
    {
        Last = aValue;
        Log << "last backup set";
    }
    QStringList& BackupFiles() override { return Files; }
    TDateTime Now() const override { return Today; }
    bool FolderExists(const QString&) const override { return FolderThere; }
    void DisconnectData(bool aDisconnect) override { Log << QString("disconnect %1").arg(aDisconnect); }
    void RunAutoBackup(const QString& aFolder, QString& aErrorMsg, bool& aCancelled, QString& aFileName) override
    {
        Log << "backup into " + aFolder;
        aErrorMsg = BackupError;
        aCancelled = BackupCancelled;
        aFileName = BackupFile;
    }
    void ShowBackupError(const QString& aText) override { Log << "backup error " + aText; }
    bool AskBackupFolderMissing(const QString& aCaption, const QString& aText) override
    {
        Log << "ask missing folder";
        MissingCaption = aCaption;
        MissingText = aText;
        return CancelMissingFolder;
    }
    void FreeChildren() override { Log << "free children"; }
    void StoreProgramOptions() override { Log << "store options"; }
    void SaveMachineSettings() override { Log << "save machine settings"; }
    void HideWindow() override { Log << "hide"; }

    QString MissingCaption;
    QString MissingText;
};

}   // namespace

TEST(CloseQuery, WhileAReportIsGeneratedTheCloseIsRefusedSilently)
{
    TScriptedShutdownHost host;
    host.Generating = true;
    host.Changed = true;
    EXPECT_FALSE(CloseQuery(host));
    EXPECT_TRUE(host.Log.isEmpty());
    EXPECT_FALSE(host.IsClosing);
}

TEST(CloseQuery, TheSaveQuestionDecidesWhetherAndHowTheWindowCloses)
{
    struct TCase
    {
        bool Changed;
        TSaveChangesResult Answer;
        bool Accepted;
        QStringList Log;
    };
    const QStringList closeSteps = {"closing", "close children", "save position", "hide backstage"};
    const TCase cases[] = {
        {false, scrYes, true, QStringList({"changed? all"}) + closeSteps},
        {true, scrYes, true, QStringList({"changed? all", "ask save", "save all"}) + closeSteps},
        {true, scrNo, true, QStringList({"changed? all", "ask save", "cancel changes all"}) + closeSteps},
        {true, scrCancel, false, {"changed? all", "ask save"}},
    };
    for (const TCase& c : cases)
    {
        TScriptedShutdownHost host;
        host.Changed = c.Changed;
        host.Answer = c.Answer;
        EXPECT_EQ(CloseQuery(host), c.Accepted) << c.Answer;
        EXPECT_EQ(host.Log, c.Log) << c.Answer;
        EXPECT_EQ(host.IsClosing, c.Accepted);
    }
}

TEST(CheckForChangesToSave, NothingIsAskedWhileClosingAndTheActiveCalculatorAloneIsAskedFor)
{
    TScriptedShutdownHost closing;
    closing.IsClosing = true;
    closing.Changed = true;
    EXPECT_EQ(CheckForChangesToSave(closing, false), scrNothingAsked);
    EXPECT_TRUE(closing.Log.isEmpty());

    TScriptedShutdownHost active;
    active.Changed = true;
    active.Answer = scrNo;
    EXPECT_EQ(CheckForChangesToSave(active, true), scrNo);
    EXPECT_EQ(active.Log, QStringList({"changed? active", "ask save", "cancel changes active"}));
}

TEST(AutoBackupDue, ForcedOrOnAndOlderThanTheFrequency)
{
    EXPECT_TRUE(AutoBackupDue(true, false, 7, 100.0, 100.0));
    EXPECT_FALSE(AutoBackupDue(false, false, 0, 0.0, 100.0));
    EXPECT_TRUE(AutoBackupDue(false, true, 0, 99.9, 100.0));   // every close
    EXPECT_FALSE(AutoBackupDue(false, true, 0, 100.0, 100.0));
    EXPECT_TRUE(AutoBackupDue(false, true, 7, 92.9, 100.0));
    EXPECT_FALSE(AutoBackupDue(false, true, 7, 93.0, 100.0));   // exactly 7 days: not yet
    EXPECT_TRUE(AutoBackupDue(false, true, 1, 0.0, 45000.0));   // never backed up
}

TEST(DoClose, TheRibbonChoicesAreStoredBeforeADueBackupDisconnectsAndPutsTheFileFirst)
{
    TScriptedShutdownHost host;
    EXPECT_TRUE(DoClose(host));
    EXPECT_EQ(host.Log, QStringList({"store options", "disconnect 1", "backup into /backups/", "last backup set",
                                     "free children", "save machine settings", "hide", "disconnect 1"}));
    EXPECT_EQ(host.Files, QStringList({"/backups/PELX Backup1.zip", "/backups/older.zip"}));
    EXPECT_EQ(host.Last, host.Today);
}

TEST(DoClose, ABackupErrorIsShownAndTheCloseGoesOn)
{
    TScriptedShutdownHost host;
    host.BackupError = "Destination directory (/backups/) not writable";
    EXPECT_TRUE(DoClose(host));
    EXPECT_TRUE(host.Log.contains("backup error Destination directory (/backups/) not writable"));
    EXPECT_FALSE(host.Log.contains("last backup set"));
    EXPECT_EQ(host.Last, 0.0);
}

TEST(DoClose, ACancelledBackupChangesNeitherTheListNorTheDate)
{
    TScriptedShutdownHost host;
    host.BackupCancelled = true;
    const QStringList before = host.Files;
    EXPECT_TRUE(DoClose(host));
    EXPECT_EQ(host.Files, before);
    EXPECT_EQ(host.Last, 0.0);
}

TEST(DoClose, AMissingBackupFolderLetsTheAgentStayInTheProgram)
{
    TScriptedShutdownHost stay;
    stay.FolderThere = false;
    stay.CancelMissingFolder = true;
    EXPECT_FALSE(DoClose(stay));
    EXPECT_EQ(stay.Log, QStringList({"store options", "ask missing folder"}));
    EXPECT_EQ(stay.MissingCaption, "Unable to Backup PELX's Client Data");
    EXPECT_EQ(stay.MissingText,
              "Unable to automatically backup PELX's client data: Target directory (\"/backups/\") does not exist.  "
              "(To change the target directory, go to \"File\"/\"Config\"/\"Backup/Restore\").");

    TScriptedShutdownHost leave;
    leave.FolderThere = false;
    leave.CancelMissingFolder = false;
    EXPECT_TRUE(DoClose(leave));
    EXPECT_FALSE(leave.Log.join(",").contains("backup into"));
    EXPECT_EQ(leave.Log.last(), "disconnect 1");
}

TEST(DoClose, NoBackupWithoutALoginARemoteDatabaseOrWhenNotDue)
{
    for (int i = 0; i < 3; ++i)
    {
        TScriptedShutdownHost host;
        host.LoggedIn = i != 0;
        host.Local = i != 1;
        if (i == 2)
            host.Last = host.Today - 0.5;
        EXPECT_TRUE(DoClose(host)) << i;
        EXPECT_EQ(host.Log,
                  QStringList({"store options", "free children", "save machine settings", "hide", "disconnect 1"}))
            << i;
    }
}

TEST(PutFirst, MovesOrInserts)
{
    QStringList list = {"a", "b", "c"};
    PutFirst(list, "c");
    EXPECT_EQ(list, QStringList({"c", "a", "b"}));
    PutFirst(list, "d");
    EXPECT_EQ(list, QStringList({"d", "c", "a", "b"}));
    PutFirst(list, "d");
    EXPECT_EQ(list, QStringList({"d", "c", "a", "b"}));
}

// ---- idle processing --------------------------------------------------------------------------

TEST(DeferredStartupChecks, RunOnceAfterTheLoginAndTheDelayAndNeverWhileClosing)
{
    const TDateTime due = 45000.5;
    const TDateTime before = due - 1.0 / 86400;
    const TDateTime after = due + 1.0 / 86400;
    struct TCase
    {
        bool Pending;
        bool Closing;
        TDateTime Now;
        bool Runs;
    };
    for (const TCase& c :
         {TCase{false, false, after, false}, TCase{true, false, before, false}, TCase{true, false, due, false},
          TCase{true, true, after, false}, TCase{true, false, after, true}})
    {
        bool pending = c.Pending;
        bool done = false;
        EXPECT_EQ(RunDeferredStartupChecks(pending, done, c.Closing, c.Now, due), c.Runs);
        EXPECT_EQ(done, c.Runs);
        EXPECT_EQ(pending, c.Pending && !c.Runs);
        // Once run, a later pass (a reconnection sets nothing pending, as the
        // checks are done) runs nothing.
        if (c.Runs)
        {
            EXPECT_FALSE(RunDeferredStartupChecks(pending, done, false, after + 1, due));
        }
    }
}

TEST(CheckDBVersion, WaitsForTheStartupChecksAndAConnectionThenOffersAnOldFileOnce)
{
    EXPECT_EQ(CheckDBVersion(false, true, false, true), TDBVersionCheck::Rearm);
    EXPECT_EQ(CheckDBVersion(true, false, false, true), TDBVersionCheck::Rearm);
    EXPECT_EQ(CheckDBVersion(true, true, false, true), TDBVersionCheck::Offer);
    // Current files and a postponed update are not offered.
    EXPECT_EQ(CheckDBVersion(true, true, true, true), TDBVersionCheck::Done);
    EXPECT_EQ(CheckDBVersion(true, true, false, false), TDBVersionCheck::Done);
}

TEST(BugReportCleanupDue, OnceAfterTheMinuteWhileWanted)
{
    const TDateTime at = 45000.5;
    const TDateTime after = at + 1.0 / 86400;
    struct TCase
    {
        bool Deleted;
        bool Wanted;
        TDateTime Now;
        bool Due;
    };
    for (const TCase& c :
         {TCase{false, true, after, true}, TCase{false, true, at, false}, TCase{false, true, at - 1.0 / 86400, false},
          TCase{true, true, after, false}, TCase{false, false, after, false}})
        EXPECT_EQ(BugReportCleanupDue(c.Deleted, c.Wanted, c.Now, at), c.Due) << c.Deleted << c.Wanted << c.Now;
}

// ---- bug-report header ---------------------------------------------------------------------------

TEST(AddBugReportHeaderLines, TheCallsComeInOrderAndEmptyReferenceAndMailAreLeftOut)
{
    TBugReportHeader header;
    header.ControlsVersion = "6.4.2";
    header.DBConnInfo = "Local: /data/PELXClientData.FDB";
    header.ClientName = "Smith, John";
    header.ClientID = 42;
    header.Phone = "";
    header.LastName = "Agent";
    header.FirstName = "Alice";
    QStringList calls;
    const THeaderLineInsert record = [&](const QString& aLabel, const std::optional<QString>& aValue) {
        calls << (aValue ? aLabel + "=" + *aValue : aLabel + "|");
    };
    AddBugReportHeaderLines(header, record);
    EXPECT_EQ(calls,
              QStringList({"|", "Developers Express Controls =6.4.2", "db conn. info=Local: /data/PELXClientData.FDB",
                           "active client file=Smith, John [42]", "  phone=", "  last name=Agent", "  first name=Alice",
                           "Agent information|"}));

    header.RefNo = "R-7";
    header.EMail = "alice@example.com";
    calls.clear();
    AddBugReportHeaderLines(header, record);
    EXPECT_EQ(calls.mid(4, 2), QStringList({"  reference number=R-7", "  email address=alice@example.com"}));
}

TEST(BugReportTexts, TheNotSentTextCarriesTheError)
{
    EXPECT_EQ(BugReportTexts::NotSentText("No web service is configured for this installation."),
              "The bug report was not sent. The following exception occurred when attempting to send the bug "
              "report: No web service is configured for this installation.");
}

TEST(MainWindowCaption, TheClientAndTheProgramEachOnce)
{
    struct TCase
    {
        const char* Client;
        const char* Caption;
    };
    const TCase cases[] = {
        {"Robert & Helen Marbury", "Robert & Helen Marbury - PELX"},
        {"  Ann Newcomb ", "Ann Newcomb - PELX"},
        // No client (none loaded, no database): the program alone.
        {"", "PELX"},
        {"   ", "PELX"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(MainWindowCaption("PELX", c.Client), c.Caption) << c.Client;
}
