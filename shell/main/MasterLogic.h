#pragma once
// The decisions of the main window that need no window: the start-up
// listing of the command line, the placement of the main window on its
// monitor, the connection loop with its login prompts and exit codes, the
// agent login with the loading of the start client, and the close sequence
// with its questions and the automatic backup.
//
// The window (TfrmMaster) answers the questions these routines ask through
// two small host interfaces; tests answer them from a script.
#include "core/INIFileConfig.h"
#include "core/types/DateTime.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The exit codes of the program.
namespace ProgramExitCode {
inline constexpr int Normal = 0;
// The database software (engine or server) cannot be reached.
inline constexpr int DatabaseUnavailable = 1;
// Another copy is running.
inline constexpr int AnotherInstance = 2;
// The database is encrypted, or other users are connected during the
// schema upgrade.
inline constexpr int DatabaseRefused = 3;
}

// While the program starts (the login among it), a request to end from
// outside (SIGTERM, SIGINT, SIGHUP) that the busy window thread has not
// served within this many seconds ends the program at once.
inline constexpr int ExitServeSecondsWhileStarting = 5;

// ---- window caption ---------------------------------------------------------

// The program's name, the main window's caption.
inline constexpr char ProgramCaptionText[] = "PELX";
// The application's title ("PELX"): the caption of a message box that
// brings none of its own.
inline constexpr char ApplicationTitleText[] = "PELX";

// The main window's title: the active client's name and the program's
// name, each once ("Robert & Helen Marbury - <program>"); the program's
// name alone without a client.
QString MainWindowCaption(const QString& aProgramCaption, const QString& aClientName);

// ---- start-up ---------------------------------------------------------------

// "0) <program>", "1) <first argument>" ... one line each, trimmed: the
// listing shown with "/ShowStartMsgs". aParams[0] is the program path.
QString CommandLineListing(const QStringList& aParams);
// "Unexpected Exception Occurred in PELX: " + message; the exception's class
// goes to the trace only.
QString UnexpectedExceptionText(const QString& aMessage);

// ---- main window placement ----------------------------------------------------

struct TMainWindowPlacement
{
    QRect Bounds;
    TWindowState WindowState = wsNormal;
};

// The bounds and state the main window takes from its saved position on
// aMonitor (the monitor's whole area, bottom edge exclusive): a top above the
// monitor's top, or within 300 pixels of its bottom, becomes the monitor's
// top; a window saved minimised opens maximised.
TMainWindowPlacement PlaceMainWindow(const TMainFormPostion& aSaved, const QRect& aMonitor);

// ---- connection and agent login -----------------------------------------------

// What the connection loop and the agent login ask of the main window.
class IMasterConnectionHost
{
public:
    virtual ~IMasterConnectionHost() = default;

    // One connection attempt: the connection configured from the machine
    // settings, the schema upgrade and, when it succeeded, the connection;
    // raises EEncryptedDatabase for encrypted client data and lets
    // ENotSingleConnection of the upgrade through.
    virtual void ConnectToDataStore() = 0;
    virtual bool DBConnected() const = 0;
    virtual int DBErrorCode() const = 0;
    virtual QString DBError() const = 0;
    virtual QString DBDatabasePath() const = 0;
    // The main window accepted a close request.
    virtual bool Closing() const = 0;
    // The login dialog; false when the agent cancelled it (the window then
    // closes once the current sequence has returned).
    virtual bool ShowLoginDialog(QString& aUserName, QString& aPassword) = 0;
    // An error box (text, caption); the splash is hidden first.
    virtual void ShowError(const QString& aText, const QString& aCaption) = 0;
    // Ends the program with aExitCode once the current sequence has returned.
    virtual void Halt(int aExitCode) = 0;
    virtual void UpdateMenuControls(bool aEnabled, bool aKeepCore) = 0;

    virtual void SetSplashStatus(const QString& aText) = 0;
    virtual void CloseSplash() = 0;
    // Closes every calculator window without asking.
    virtual void CloseChildren() = 0;
    // The machine settings' remembered login.
    virtual bool PersistLogin() const = 0;
    virtual QString PersistedAgentName() const = 0;
    virtual QString PersistedAgentPassword() const = 0;
    // LoginAgent of the main data module (login and password not required).
    virtual bool LoginAgent(const QString& aUserName, const QString& aPassword) = 0;
    // The loading step: the plan-library source, then LoadFile of the client
    // to open at start. May raise.
    virtual void LoadStartClient() = 0;
    // "Exception Opening Database" with the failure's message: true for Yes.
    virtual bool AskRetryLoading(const QString& aExceptionMessage) = 0;
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // The "System" settings' FileNumber.
    virtual int StartClientID() const = 0;
    virtual void LoadClientFile(int aClientID) = 0;
    // What the user lacks to use the configured local database file (see
    // ClientDatabaseAccessProblem); empty when nothing is missing or the
    // database is on a server.
    virtual QString DBAccessProblem() = 0;
};

// Texts of the connection loop.
namespace ConnectionTexts {
QString Unavailable(const QString& aError);
QString FileNotFound(const QString& aDatabasePath, const QString& aError);
QString Unreadable(const QString& aDatabasePath, const QString& aError);
QString NetworkError(const QString& aError);
QString Unhandled(const QString& aError);
QString RetryLoadingQuestion(const QString& aExceptionMessage);
inline constexpr char UnavailableCaption[] = "Database Unavailable";
inline constexpr char FileNotFoundCaption[] = "Unable to Locate Database";
inline constexpr char UnreadableCaption[] = "Unable to Open Database";
inline constexpr char NetworkErrorCaption[] = "Network Error";
inline constexpr char UnhandledCaption[] = "Database Connection Error";
inline constexpr char EncryptedCaption[] = "Database Encrypted";
inline constexpr char MultipleUsersCaption[] = "Multiple Users";
inline constexpr char LoginFailedText[] = "Unable to connect to database.";
inline constexpr char LoginFailedCaption[] = "Unable to connect";
inline constexpr char RetryLoadingCaption[] = "Exception Opening Database";
inline constexpr char ConnectingStatus[] = "Connecting to Database";
}

// ---- access to the client data -------------------------------------------------

// What this process's user may do with a file (access(2)).
struct TFileAccess
{
    bool Exists = false;
    // False when a folder on the way denies this user entry (the file may
    // well exist).
    bool Reachable = true;
    bool Readable = false;
    bool Writable = false;
};
TFileAccess FileAccess(const QString& aPath);
// The user name of this process, for the texts below.
QString ProcessUserName();

// The message for a local client database file the user cannot reach, read
// or write (the engine opens it with this process's rights, and its own
// text would only say "Permission denied"): it names the file or its
// folder, the user and what is missing. Empty when the file is usable, or
// missing (the connection reports a missing file).
QString ClientDatabaseAccessProblem(const QString& aPath, const TFileAccess& aAccess, const QString& aUser);

// Connects with the login dialog between attempts: a local database file
// the user cannot read or write is reported (without an attempt) like a
// missing one; the first attempt is
// made without it; after a failure the failure is reported (not while the
// window is closing), then the dialog is shown before every further attempt.
// A refused database (encrypted, other users) and unreachable database
// software end the program; false also when the agent cancels the dialog.
bool ConnectToDB(IMasterConnectionHost& aHost, QString& aUserName, QString& aPassword);

// The whole sequence: connection loop, agent login with the remembered name
// and password (or empty ones), the loading step (repeated while the agent
// answers Yes to "Exception Opening Database"; No disables the commands but
// "Exit" and "Config..." and raises the failure again), the commands enabled,
// and, with aLoadClient, the client aClientID (> 0) or the start client
// loaded. True when the agent is logged in.
bool ConnectAndLogin(IMasterConnectionHost& aHost, bool aLoadClient, int aClientID);

// ---- closing --------------------------------------------------------------------

// The answers of the save question and the result of CheckForChangesToSave
// (1 when nothing was asked).
enum TSaveChangesResult { scrNothingAsked = 1, scrCancel = 2, scrYes = 6, scrNo = 7 };

// What the close sequence asks of the main window.
class IMasterShutdownHost
{
public:
    virtual ~IMasterShutdownHost() = default;

    // The print window is generating a report.
    virtual bool GeneratingReport() const = 0;
    virtual bool Closing() const = 0;
    virtual void SetClosing(bool aValue) = 0;
    // A calculator (the active one only, or any) or the main data module has
    // unsaved changes.
    virtual bool AnyDataChanged(bool aActiveOnly) = 0;
    // "Data has changed. Do you wish to save the changes?" (Yes, No, Cancel).
    virtual TSaveChangesResult AskSaveChanges() = 0;
    virtual void SaveClientData(bool aActiveOnly) = 0;
    virtual void CancelDataChanges(bool aActiveOnly) = 0;
    virtual void CloseChildren() = 0;
    virtual void SaveMainFormPosition() = 0;
    virtual void HideBackstage() = 0;

    // The automatic backup.
    // The agent has logged in during this run (nothing of a database the
    // agent never opened is backed up).
    virtual bool AgentHasLoggedIn() const = 0;
    // A local database, or one on a server on this machine.
    virtual bool DatabaseIsLocal() const = 0;
    virtual bool AutoBackup() const = 0;
    virtual int BackUpFrequency() const = 0;
    virtual QString AutoUpdateBackupDir() const = 0;
    virtual TDateTime LastBackup() const = 0;
    virtual void SetLastBackup(TDateTime aValue) = 0;
    virtual QStringList& BackupFiles() = 0;
    virtual TDateTime Now() const = 0;
    virtual bool FolderExists(const QString& aFolder) const = 0;
    virtual void DisconnectData(bool aDisconnect) = 0;
    // Backs the database up into aFolder: an error text, or the file written
    // and whether the agent cancelled.
    virtual void RunAutoBackup(const QString& aFolder, QString& aErrorMsg, bool& aCancelled, QString& aFileName) = 0;
    virtual void ShowBackupError(const QString& aText) = 0;
    // The missing-folder box (OK, Cancel): true for Cancel.
    virtual bool AskBackupFolderMissing(const QString& aCaption, const QString& aText) = 0;

    // The rest of the close.
    virtual void FreeChildren() = 0;
    virtual void StoreProgramOptions() = 0;
    virtual void SaveMachineSettings() = 0;
    virtual void HideWindow() = 0;
};

namespace CloseTexts {
inline constexpr char SaveChangesQuestion[] = "Data has changed. Do you wish to save the changes?";
inline constexpr char BackupErrorCaption[] = "Error Occurred Backing Up Database";
QString BackupFolderMissingCaption();
QString BackupFolderMissingText(const QString& aFolder);
}

// Asks before unsaved changes are lost: nothing while closing or when
// nothing changed (scrNothingAsked); Yes saves, No drops the changes, Cancel
// does nothing. Callers stop on scrCancel.
TSaveChangesResult CheckForChangesToSave(IMasterShutdownHost& aHost, bool aActiveOnly);

// The close request: refused silently while a report is generated, and when
// the agent cancels the save question; otherwise the window is marked
// closing, the calculators close, the position is saved, the backstage hides.
bool CloseQuery(IMasterShutdownHost& aHost);

// An automatic backup is due: forced, or on and more than aFrequencyDays
// days after the last one.
bool AutoBackupDue(bool aForce, bool aAutoBackup, int aFrequencyDays, TDateTime aLastBackup, TDateTime aNow);
// Puts aFile first in aList (moved when it is there already).
void PutFirst(QStringList& aList, const QString& aFile);

// The automatic backup when due. aCancel is true when the backup folder is
// missing and the agent chose to stay in the program.
void BackupRestore(IMasterShutdownHost& aHost, bool& aCancel, bool aForce);

// The close itself, after an accepted CloseQuery: the automatic backup (a
// cancel keeps the window open: false), then the remaining children freed,
// the program options and machine settings saved, the window hidden, the
// agent's data saved and the database disconnected. True when the window
// closes.
bool DoClose(IMasterShutdownHost& aHost);

// ---- idle processing and the database-file update offer ----------------------------------

// The deferred start-up checks of the idle processing: they run once, at
// the first idle pass after a successful login (aUpdateCheckPending) that
// comes no sooner than aUpdateCheckTime, and never while the window closes.
// True when they ran now (aStartupChecksDone set, the pending flag cleared).
bool RunDeferredStartupChecks(bool& aUpdateCheckPending, bool& aStartupChecksDone, bool aClosing, TDateTime aNow,
                              TDateTime aUpdateCheckTime);

// The once-per-run deletion of old bug reports: due at the first idle pass
// after aCleanupTime (a minute after the main window was made) while it is
// wanted and has not run.
bool BugReportCleanupDue(bool aDeleted, bool aWanted, TDateTime aNow, TDateTime aCleanupTime);

// ---- bug reports ------------------------------------------------------------------

// What the main window adds to the front of a bug report: the agent, the
// client and the connection.
struct TBugReportHeader
{
    QString ControlsVersion;   // version of the window toolkit (major.minor.release)
    QString DBConnInfo;        // the active connection's description
    QString ClientName;
    int ClientID = 0;
    QString RefNo;
    QString EMail;
    QString Phone;
    QString LastName;
    QString FirstName;
};
// The calls, each line above the ones before: an empty line, "Developers
// Express Controls ", "db conn. info", "active client file" ("name [id]"),
// "  reference number" and "  email address" (only when not empty),
// "  phone", "  last name", "  first name", "Agent information". aInsert is
// the report's InsertHeaderLine (label and value; no value: the label
// alone).
using THeaderLineInsert = std::function<void(const QString& aLabel, const std::optional<QString>& aValue)>;
void AddBugReportHeaderLines(const TBugReportHeader& aHeader, const THeaderLineInsert& aInsert);

namespace BugReportTexts {
inline constexpr char SentText[] = "Bug report was successfully sent to the server";
inline constexpr char SentCaption[] = "Bug Report Sent";
inline constexpr char NotSentCaption[] = "Bug Report Not Sent";
QString NotSentText(const QString& aError);
}   // namespace BugReportTexts

// What a tick of the database-file check timer does.
enum class TDBVersionCheck
{
    Rearm,  // look again later: the start-up checks have not run or no database is open
    Offer,  // offer the update of the file's on-disk structure (once)
    Done    // the file is current, or the agent postponed it today
};
TDBVersionCheck CheckDBVersion(bool aStartupChecksDone, bool aConnected, bool aLatestStructure, bool aAllowedToday);
