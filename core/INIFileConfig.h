#pragma once
// Settings of this computer and user rather than of an agent: which
// database connection is used and how, the remembered login, the backup
// files and last backup date, the error-report options, the web-service
// addresses and the main window's placement. They live in the registry
// below "\Software\Fenwold, Inc." of the current user; with the switch
// "/Reg:Machine" the local machine's hive is read instead and nothing is
// written.
//
// There is one instance (GetINIFileConfig), loaded when it is made and
// saved explicitly by the main window. It also opens the machine INI file
// (the program file's name with ".INI"), which every settings object gets
// as its FileINIFile, and configures the program's database connections
// from the connection settings and the command line.
//
// Passwords are kept in the registry sealed with the user's protection key
// (see core/DataConnSettings.h); the scrambled form of earlier versions is
// still read. Main thread only.
#include "core/DBConnParams.h"
#include "core/DataConnSettings.h"
#include "core/NotifyEvents.h"
#include "core/types/DateTime.h"
#include "core/WindowState.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

class TCustomIniFile;
class TMemIniFile;

enum TBugReportAction { braDoNotSend = 0, braPrompt = 1, braAutomaticallySend = 2 };

// Which support database a connection is for.
enum TPELXDBConnType {
    tdbctTaxes = 0,
    tdbctPension = 1,
    tdbctReports = 2,
    tdbctAssetAlloc = 3,
    tdbctOther1 = 4,
    tdbctOther2 = 5,
    tdbctLanguages = 6
};


// The file names of the support databases in the support folder
// ("AssetAllocation.FDB", "KTWLanguages.FDB", "KTWReports.FDB"); empty for
// the kinds that are not a support database file.
QString SupportDBFileName(TPELXDBConnType aConnType);

// The screens as the window placement sees them.
struct TDesktopMetrics
{
    QRect PrimaryScreen;   // the primary monitor
    QRect Desktop;         // all monitors together

    // The current screens, as the installed IUi reports them; 1024 x 768 at
    // the origin when there is no screen (no desktop, or none connected).
    static TDesktopMetrics Current();
};

// Main window placement. The class name is spelled so.
class TMainFormPostion
{
public:
    // At least 400.
    int Width() const { return FWidth < 400 ? 400 : FWidth; }
    void SetWidth(int aValue) { FWidth = aValue; }
    int Top() const { return FTop; }
    void SetTop(int aValue) { FTop = aValue; }
    int Left() const { return FLeft; }
    void SetLeft(int aValue) { FLeft = aValue; }
    // At least 300.
    int Height() const { return FHeight < 300 ? 300 : FHeight; }
    void SetHeight(int aValue) { FHeight = aValue; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState aValue) { FWindowState = aValue; }

    // Reads "Height", "Width", "Left", "Top" and "WindowState" of aSection,
    // keeping the window on the desktop: a size defaults to the primary
    // monitor's; a left edge left of the desktop or beyond its right edge
    // minus 400 becomes the desktop's left edge; a top edge is at most the
    // screen height minus 100 and becomes the desktop's top edge when above
    // it or beyond its bottom edge minus 300; a window state outside 0..2
    // is normal.
    void LoadFromReg(const TCustomIniFile& aReg, const QString& aSection, const TDesktopMetrics& aMetrics);
    void LoadFromReg(const TCustomIniFile& aReg, const QString& aSection);
    void SaveToReg(TCustomIniFile& aReg, const QString& aSection) const;

private:
    int FWidth = 0;
    int FTop = 0;
    int FLeft = 0;
    int FHeight = 0;
    TWindowState FWindowState = wsMaximized;
};

// The maker's current web-service address: the installation's string value
// "ServerURL"; empty when the installation names none.
QString DefaultServerURL();
// The host the program's updates come from: the installation's string value
// "UpdateURL" (trimmed); empty when the installation names none, and then
// nothing is looked for.
QString DefaultUpdateURL();
// Outdated web-service addresses that are replaced by the current one: the
// installation's list "OutdatedServerURLs" (Count/Item format).
QStringList OutdatedServerURLs();

class TINIFileConfig
{
public:
    // Connection settings with DataPathChanged as change handler, local
    // connection, empty lists; then LoadSettings.
    TINIFileConfig();
    ~TINIFileConfig();
    TINIFileConfig(const TINIFileConfig&) = delete;
    TINIFileConfig& operator=(const TINIFileConfig&) = delete;

    // Reads the registry. Failures are reported ("The exception ... occurred
    // trying to load INI file configuration ..."); values read before keep
    // them, the rest their defaults. Loading announces no data-path change.
    void LoadSettings();
    // Writes the registry (nothing with "/Reg:Machine"). Failures are
    // reported the same way; the remaining values are not written.
    void SaveSettings();
    // "/Reg" valued "Machine" (ignoring case): the local machine's hive.
    static bool UsingMachineHive();

    // The machine INI file, opened on the first call and kept; nothing is
    // read from it or written to it here.
    TMemIniFile* GetINIFile();
    TMemIniFile* INIFile1() { return GetINIFile(); }
    // The program file's name with its extension changed to ".INI".
    static QString MachineINIFileName();

    // Sets up the client database's connection from the active settings;
    // "/DB:<path>" replaces the path and "/DBServer:<host>" the server (TCP/IP).
    void ConfigClientDBConn(TDBConnParams& aConn);
    // The same on a connection: it is closed first when open.
    void ConfigClientDBConn(IDBConnSetup& aConn);
    // Sets up a connection to the support database aDBName of kind
    // aConnType; "/SupportPath:<folder>" and "/SupportServer:<host>"
    // override the settings.
    void ConfigSupportConn(TDBConnParams& aConn, TPELXDBConnType aConnType, const QString& aDBName);
    void ConfigSupportConn(IDBConnSetup& aConn, TPELXDBConnType aConnType, const QString& aDBName);

    // Trimmed; put first (moved there when already listed). Empty texts are
    // not added.
    void AddServerURL(const QString& aURL);

    void RegisterForDataPathChanged(const TNotifyEvent& aNE);
    void UnregisterForDataPathChanged(const void* aObj);
    // Several connection changes between these announce one change.
    void BeginUpdate();
    void EndUpdate();
    // The connection settings' change handler: tells every listener, with
    // this object as sender.
    void DataPathChanged(void* Sender);

    // False when aToday is not later than DelayedDBUPdateDate; otherwise
    // (the offer is allowed at most once a day) true, remembering aToday.
    bool AllowDBUpdateOn(TDateTime aToday);
    bool AllowDBUpdateToday();

    const QStringList& ServerURLs() const { return FServerURLs; }
    QStringList& BackupFiles() { return FBackupFiles; }
    const QStringList& BackupFiles() const { return FBackupFiles; }
    bool ShowAutoBackedupMsg() const { return FShowAutoBackedupMsg; }
    void SetShowAutoBackedupMsg(bool aValue) { FShowAutoBackedupMsg = aValue; }
    // 0 = never.
    TDateTime LastBackup() const { return FLastBackup; }
    void SetLastBackup(TDateTime aValue) { FLastBackup = aValue; }
    TDBConnType ActiveConnection() const { return FActiveDBConn; }
    void SetActiveConnection(TDBConnType aValue) { FActiveDBConn = aValue; }
    bool PersistLogin() const { return FPersistLogin; }
    void SetPersistLogin(bool aValue) { FPersistLogin = aValue; }
    const QString& AgentPassword() const { return FAgentPassword; }
    void SetAgentPassword(const QString& aValue) { FAgentPassword = aValue; }
    const QString& AgentName() const { return FAgentName; }
    void SetAgentName(const QString& aValue) { FAgentName = aValue; }
    bool SupportMode() const { return FSupportMode; }
    TBugReportAction BugReportAction() const { return FBugReportAction; }
    void SetBugReportAction(TBugReportAction aValue) { FBugReportAction = aValue; }
    bool SaveBugReports() const { return FSaveBugReports; }
    void SetSaveBugReports(bool aValue) { FSaveBugReports = aValue; }
    int BugReportDays() const { return FBugReportDays; }
    void SetBugReportDays(int aValue) { FBugReportDays = aValue; }
    const QString& DatastorePath() const { return FDatastorePath; }
    void SetDatastorePath(const QString& aValue) { FDatastorePath = aValue; }
    const QString& AppServerHost() const { return FAppServerHost; }
    void SetAppServerHost(const QString& aValue) { FAppServerHost = aValue; }
    const QString& AppServerPort() const { return FAppServerPort; }
    void SetAppServerPort(const QString& aValue) { FAppServerPort = aValue; }
    TDataConnSettings& ConnSettings() { return *FConnSettings; }
    const TDataConnSettings& ConnSettings() const { return *FConnSettings; }
    // The remote settings when ActiveConnection is dbctRemote, else the local.
    TBaseDBConnSettings& ActiveConnSettings() { return FConnSettings->Settings(FActiveDBConn); }
    const TBaseDBConnSettings& ActiveConnSettings() const { return FConnSettings->Settings(FActiveDBConn); }
    TMainFormPostion& MainForm() { return FMainForm; }
    const TMainFormPostion& MainForm() const { return FMainForm; }
    bool CommandLineOverridesDBSettings() const { return FCommandLineOverridesDBSettings; }
    bool CommandLineOverridesSupportDBSettings() const { return FCommandLineOverridesSupportDBSettings; }
    TDateTime DelayedDBUPdateDate() const { return FDelayedDBUPdateDate; }
    void SetDelayedDBUPdateDate(TDateTime aValue) { FDelayedDBUPdateDate = aValue; }

private:
    void DoLoadSettings(QString& aKeyPath);
    void DoSaveSettings(QString& aKeyPath);
    void ConvertOldLayout(TCustomIniFile& aDBReg, bool aMachineHive);
    void LoadServerURLs(const TCustomIniFile& aDBReg);

    QStringList FServerURLs;
    std::unique_ptr<TMemIniFile> FIniFile;
    TNotifyEventMgr FEventMgr;
    QStringList FBackupFiles;
    bool FShowAutoBackedupMsg = true;
    TDateTime FLastBackup = 0;
    TDBConnType FActiveDBConn = dbctLocal;
    bool FPersistLogin = false;
    QString FAgentPassword;
    QString FAgentName;
    bool FSupportMode = false;
    TBugReportAction FBugReportAction = braPrompt;
    bool FSaveBugReports = true;
    int FBugReportDays = 30;
    QString FDatastorePath;
    QString FAppServerHost;
    QString FAppServerPort;
    std::unique_ptr<TDataConnSettings> FConnSettings;
    TMainFormPostion FMainForm;
    bool FCommandLineOverridesDBSettings = false;
    bool FCommandLineOverridesSupportDBSettings = false;
    TDateTime FDelayedDBUPdateDate = 0;
};

// The one instance, made and loaded on the first call.
TINIFileConfig* GetINIFileConfig();
// Frees the instance (program end; tests start afresh with it).
void FreeINIFileConfig();
// Hands the machine INI file to the settings framework, so that every
// settings object gets it as its FileINIFile. Called once at start-up
// before the settings container is made (GetINIFileConfig does it too).
void RegisterMachineINIFile();
