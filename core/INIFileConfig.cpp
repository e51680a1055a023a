#include "core/INIFileConfig.h"

#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/FileUtils.h"
#include "core/IUi.h"
#include "core/RegistryLists.h"
#include "core/SystemFolders.h"
#include "core/UiMessages.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "platform/registry/Registry.h"
#include "platform/trace/Trace.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

// The last day a TDateTime can hold (31 December 9999).
constexpr double MaxDayNumber = 2958465.0;

const QString& DatabaseKey()
{
    static const QString key = QLatin1String(MakerRegistryKey) + QStringLiteral("\\Database");
    return key;
}

// A day number or date-time as stored; anything that is not a date of the
// calendar (a hand-edited or damaged value) reads as 0, "never".
double SaneDate(double aValue)
{
    if (!std::isfinite(aValue) || aValue < 0 || aValue > MaxDayNumber + 1)
        return 0;
    return aValue;
}

QString WithTrailingSlash(const QString& aPath)
{
    return aPath.endsWith(QLatin1Char('/')) ? aPath : aPath + QLatin1Char('/');
}

// A database file in a folder; a file name alone when no folder is set.
QString FileInFolder(const QString& aFolder, const QString& aFileName)
{
    return aFolder.isEmpty() ? aFileName : WithTrailingSlash(aFolder) + aFileName;
}

void TraceValue(const QString& aName, const QString& aValue)
{
    if (TracingOn)
        TTrace::Instance().SendValue(aName, aValue);
}

void TraceMsg(const QString& aMsg)
{
    if (TracingOn)
        TTrace::Instance().Send(aMsg);
}

void ReportFailure(const char* aWhat, const QString& aClassName, const QString& aMessage, const QString& aKeyPath)
{
    if (TracingOn)
        TTrace::Instance().SendError(aClassName + QStringLiteral(": ") + aMessage);
    // The class is the developers' business: the trace has it.
    ShowMessageText(QStringLiteral("An exception occurred trying to %1 INI file configuration.\r\n"
                                   "Message: %2\r\nFile Name: %3")
                        .arg(QLatin1String(aWhat), aMessage, aKeyPath));
}

std::unique_ptr<TINIFileConfig>& Instance()
{
    static std::unique_ptr<TINIFileConfig> instance;
    return instance;
}

}  // namespace

QString SupportDBFileName(TPELXDBConnType aConnType)
{
    switch (aConnType)
    {
    case tdbctAssetAlloc:
        return QStringLiteral("AssetAllocation.FDB");
    case tdbctLanguages:
        return QStringLiteral("KTWLanguages.FDB");
    case tdbctReports:
        return QStringLiteral("KTWReports.FDB");
    default:
        return QString();
    }
}

// ---------------------------------------------------------------- window placement

TDesktopMetrics TDesktopMetrics::Current()
{
    TDesktopMetrics m;
    TUiScreens screens;
    if (Ui().Screens(screens) && screens.PrimaryScreen.isValid())
    {
        m.PrimaryScreen = screens.PrimaryScreen;
        m.Desktop = screens.Desktop.isValid() ? screens.Desktop : screens.PrimaryScreen;
    }
    else
    {
        m.PrimaryScreen = QRect(0, 0, 1024, 768);
        m.Desktop = m.PrimaryScreen;
    }
    return m;
}

void TMainFormPostion::LoadFromReg(const TCustomIniFile& aReg, const QString& aSection, const TDesktopMetrics& aMetrics)
{
    FHeight = std::max(aReg.ReadInteger(aSection, QStringLiteral("Height"), aMetrics.PrimaryScreen.height()), 300);
    FWidth = std::max(aReg.ReadInteger(aSection, QStringLiteral("Width"), aMetrics.PrimaryScreen.width()), 400);

    // Edges as the desktop gives them: right and bottom just outside.
    const long long deskLeft = aMetrics.Desktop.x();
    const long long deskTop = aMetrics.Desktop.y();
    const long long deskRight = deskLeft + aMetrics.Desktop.width();
    const long long deskBottom = deskTop + aMetrics.Desktop.height();

    const long long left = aReg.ReadInteger(aSection, QStringLiteral("Left"), 0);
    FLeft = (left < deskLeft || left > deskRight - 400) ? static_cast<int>(deskLeft) : static_cast<int>(left);

    const long long top = std::min<long long>(aReg.ReadInteger(aSection, QStringLiteral("Top"), 0),
                                              static_cast<long long>(aMetrics.PrimaryScreen.height()) - 100);
    FTop = (top < deskTop || top > deskBottom - 300) ? static_cast<int>(deskTop) : static_cast<int>(top);

    const int state = aReg.ReadInteger(aSection, QStringLiteral("WindowState"), wsMaximized);
    FWindowState = (state < wsNormal || state > wsMaximized) ? wsNormal : static_cast<TWindowState>(state);
}

void TMainFormPostion::LoadFromReg(const TCustomIniFile& aReg, const QString& aSection)
{
    LoadFromReg(aReg, aSection, TDesktopMetrics::Current());
}

void TMainFormPostion::SaveToReg(TCustomIniFile& aReg, const QString& aSection) const
{
    aReg.WriteInteger(aSection, QStringLiteral("Left"), FLeft);
    aReg.WriteInteger(aSection, QStringLiteral("Top"), FTop);
    aReg.WriteInteger(aSection, QStringLiteral("Height"), FHeight);
    aReg.WriteInteger(aSection, QStringLiteral("Width"), FWidth);
    aReg.WriteInteger(aSection, QStringLiteral("WindowState"), FWindowState);
}

// ---------------------------------------------------------------- installation values

QString DefaultServerURL()
{
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(QLatin1String(InstallationRegistryKey)))
        return QString();
    return reg.ReadStringDef(QStringLiteral("ServerURL"), QString()).trimmed();
}

QString DefaultUpdateURL()
{
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(QLatin1String(InstallationRegistryKey)))
        return QString();
    return reg.ReadStringDef(QStringLiteral("UpdateURL"), QString()).trimmed();
}

QStringList OutdatedServerURLs()
{
    TRegistryIniFile reg(QLatin1String(InstallationRegistryKey), KEY_READ, HKEY_LOCAL_MACHINE);
    QStringList list;
    LoadStringsFromRegIni(reg, QStringLiteral("OutdatedServerURLs"), list);
    return list;
}

// ---------------------------------------------------------------- TINIFileConfig

TINIFileConfig::TINIFileConfig()
{
    FConnSettings = std::make_unique<TDataConnSettings>(MakeNotifyEvent(this, &TINIFileConfig::DataPathChanged));
    LoadSettings();
}

TINIFileConfig::~TINIFileConfig() = default;

bool TINIFileConfig::UsingMachineHive()
{
    return SameText(GetCmdLineSwitchValue(QStringLiteral("/Reg")), QStringLiteral("Machine"));
}

void TINIFileConfig::LoadSettings()
{
    TTraceMethod traceMethod(QStringLiteral("LoadSettings"));
    QString keyPath = QLatin1String(MakerRegistryKey);
    FEventMgr.BeginUpdate();
    try
    {
        DoLoadSettings(keyPath);
    }
    catch (const Exception& e)
    {
        ReportFailure("load", QLatin1String(e.ClassName()), e.Message(), keyPath);
    }
    catch (const std::exception& e)
    {
        ReportFailure("load", QStringLiteral("std::exception"), QString::fromLocal8Bit(e.what()), keyPath);
    }
    // Loading announces nothing.
    FEventMgr.ClearChange();
    FEventMgr.EndUpdate(this);
}

void TINIFileConfig::DoLoadSettings(QString& aKeyPath)
{
    const bool machine = UsingMachineHive();
    if (TracingOn)
    {
        TTrace& t = TTrace::Instance();
        t.Send(QStringLiteral("Creating registry"));
        t.SendValue(QStringLiteral("Reg Key Param Value"), GetCmdLineSwitchValue(QStringLiteral("/Reg")));
        t.SendValue(QStringLiteral("using HKEY_LOCAL_MACHINE"), machine);
        t.SendValue(QStringLiteral("using HKEY_CURRENT_USER"), !machine);
    }
    const unsigned access = machine ? unsigned(KEY_READ) : unsigned(KEY_ALL_ACCESS);
    const TRootKey root = machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    TRegistryIniFile reg(QLatin1String(MakerRegistryKey), access, root);
    aKeyPath = reg.FileName();
    if (TracingOn)
    {
        QStringList lines;
        reg.ReadSectionValues(QString(), lines);
        QStringList keys;
        reg.ReadSections(keys);
        for (const QString& k : keys)
            lines << QStringLiteral("[%1]").arg(k);
        TTrace::Instance().SendLines(QLatin1String(MakerRegistryKey), lines);
        TTrace::Instance().Send(QStringLiteral("Reg created"));
        if (machine)
            TTrace::Instance().Send(QStringLiteral("Registry: Using HKEY_LOCAL_MACHINE"));
    }

    FMainForm.LoadFromReg(reg, QStringLiteral("MainForm"));

    const QString db = QStringLiteral("Database");
    if (TracingOn)
        TraceValue(QStringLiteral("LastCOnnection string value"),
                   QLatin1Char('>') + reg.ReadString(db, QStringLiteral("LastConnection"), QStringLiteral("none")) +
                       QLatin1Char('<'));
    const int lastConnection = reg.ReadInteger(db, QStringLiteral("LastConnection"), dbctLocal);
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("Database/LastConnection value"), static_cast<long long>(lastConnection));
    FActiveDBConn = lastConnection == dbctRemote ? dbctRemote : dbctLocal;
    FDelayedDBUPdateDate = SaneDate(reg.ReadInteger(db, QStringLiteral("DelayedDBUpdateDate"), 0));
    TraceValue(QStringLiteral("FActiveDBConn name"), DBConnTypeNames[FActiveDBConn]);
    FPersistLogin = reg.ReadBool(db, QStringLiteral("PersistLogin"), false);
    if (FPersistLogin)
    {
        FAgentName = reg.ReadString(db, QStringLiteral("AgentName"), QLatin1String(DefaultAdminUserName));
        FAgentPassword = ReadStoredPassword(reg, db, QStringLiteral("AgentPassword"), DefaultAdminPassword(), true);
    }
    else
    {
        FAgentName.clear();
        FAgentPassword.clear();
    }
    FSupportMode = reg.ReadBool(QStringLiteral("Support"), QStringLiteral("InSupport"), false);

    TRegistryIniFile dbReg(DatabaseKey(), access, root);
    aKeyPath = dbReg.FileName();
    bool showAutoBackedupMsgDefault = true;
    if (!FConnSettings->KeysExists(dbReg) && dbReg.SectionExists(QStringLiteral("Local")) &&
        dbReg.SectionExists(QStringLiteral("Remote")))
    {
        // The erase of the old list keys takes this value with it.
        showAutoBackedupMsgDefault =
            dbReg.ReadBool(QStringLiteral("BackupFiles"), QStringLiteral("ShowAutoBackedupMsg"), true);
        ConvertOldLayout(dbReg, machine);
    }
    else
    {
        FConnSettings->LoadSettings(dbReg);
        LoadStringsFromRegIni(dbReg, QStringLiteral("BackupFiles"), FBackupFiles);
    }

    FDatastorePath = dbReg.ReadString(QStringLiteral("Datastore"), QStringLiteral("Path"),
                                      GetLocalAppDataMakerFolder() + QStringLiteral("Datastore"));
    FAppServerHost = dbReg.ReadString(QStringLiteral("AppServer"), QStringLiteral("Server"), QLatin1String(LoopbackHostName));
    FAppServerPort = dbReg.ReadString(QStringLiteral("AppServer"), QStringLiteral("Port"), QStringLiteral("211"));

    TraceValue(QStringLiteral("Loading Last Backup from lReg.CurrentPath"), dbReg.RegIniFile().CurrentPath());
    FLastBackup = 0;
    if (dbReg.ValueExists(QString(), QStringLiteral("LastBackupDate")))
    {
        const double stored = dbReg.ReadFloat(QString(), QStringLiteral("LastBackupDate"), 0);
        FLastBackup = SaneDate(stored);
        if (FLastBackup != stored)
            TraceMsg(QStringLiteral("LastBackupDate is not a date; no backup assumed"));
    }

    FShowAutoBackedupMsg = dbReg.ReadBool(QStringLiteral("BackupFiles"), QStringLiteral("ShowAutoBackedupMsg"),
                                          showAutoBackedupMsgDefault);
    const int action = dbReg.ReadInteger(QStringLiteral("BugReport"), QStringLiteral("Action"), braPrompt);
    FBugReportAction = (action < braDoNotSend || action > braAutomaticallySend) ? braPrompt
                                                                                : static_cast<TBugReportAction>(action);
    FBugReportDays = dbReg.ReadInteger(QStringLiteral("BugReport"), QStringLiteral("Days"), 30);
    if (FBugReportDays < 0)
        FBugReportDays = 30;
    FSaveBugReports = dbReg.ReadBool(QStringLiteral("BugReport"), QStringLiteral("Save"), true);

    LoadServerURLs(dbReg);

    if (TracingOn)
    {
        QString text;
        FConnSettings->GetDescrip(FActiveDBConn, text);
        TTrace::Instance().SendLines(
            QStringLiteral("Loaded Settings"),
            {QStringLiteral("ActiveConnection: %1%2").arg(DBConnTypeNames[FActiveDBConn], text),
             QStringLiteral("PersistLogin: %1; AgentName: %2").arg(FPersistLogin ? "True" : "False", FAgentName),
             QStringLiteral("BackupFiles: %1").arg(FBackupFiles.join(QStringLiteral("; "))),
             QStringLiteral("LastBackup: %1").arg(FLastBackup),
             QStringLiteral("BugReport: Action %1; Days %2; Save %3")
                 .arg(FBugReportAction)
                 .arg(FBugReportDays)
                 .arg(FSaveBugReports ? "True" : "False"),
             QStringLiteral("ServerURLs: %1").arg(FServerURLs.join(QStringLiteral("; ")))});
    }
}

void TINIFileConfig::ConvertOldLayout(TCustomIniFile& aDBReg, bool aMachineHive)
{
    TraceMsg(QStringLiteral("Converting the old connection settings"));
    TDBRemoteSettings& remote = FConnSettings->DBRemote();
    TDBLocalSettings& local = FConnSettings->DBLocal();
    const QString adminPassword = DefaultAdminPassword();

    LoadStringsFromRegIni(aDBReg, QStringLiteral("BackupFiles"), FBackupFiles);
    LoadStringsFromRegIni(aDBReg, QStringLiteral("RemoteServerHistory"), remote.ServerHistory());
    LoadStringsFromRegIni(aDBReg, QStringLiteral("RemoteClientDBHistory"), remote.ClientDBHistory());
    LoadStringsFromRegIni(aDBReg, QStringLiteral("RemoteSupportPathHistory"), remote.SupportPathHistory());
    LoadStringsFromRegIni(aDBReg, QStringLiteral("ClientFileHistroy"), local.ClientDBHistory());
    LoadStringsFromRegIni(aDBReg, QStringLiteral("SupportPathHistroy"), local.SupportPathHistory());

    const QString r = QStringLiteral("Remote");
    remote.SetServer(aDBReg.ReadString(r, QStringLiteral("Server"), QString()));
    remote.SetClientDB(aDBReg.ReadString(r, QStringLiteral("Database"), QString()));
    remote.SetClientDBUserName(aDBReg.ReadString(r, QStringLiteral("UserName"), QLatin1String(DefaultAdminUserName)));
    remote.SetClientDBPassword(ReadStoredPassword(aDBReg, r, QStringLiteral("UserPassword"), adminPassword, true));
    remote.SetSupportDBServer(aDBReg.ReadString(r, QStringLiteral("SupportDBServer"), QString()));
    remote.SetSupportPath(aDBReg.ReadString(r, QStringLiteral("SupportPath"), QString()));

    const QString l = QStringLiteral("Local");
    const QString dataFolder = GetDataFolder();
    local.SetClientDB(aDBReg.ReadString(l, QStringLiteral("ClientDataFile"),
                                        dataFolder + QLatin1String(DefaultClientDBFileName)));
    local.SetLocalDBUserName(aDBReg.ReadString(l, QStringLiteral("UserName"), QLatin1String(DefaultAdminUserName)));
    local.SetLocalDBPassword(ReadStoredPassword(aDBReg, l, QStringLiteral("UserPassword"), adminPassword, true));
    local.SetUseDefaultSupportDir(
        aDBReg.ReadBool(l, QStringLiteral("UseCustomSupportDir"), !QDir(dataFolder).exists()));
    local.SetSupportPath(aDBReg.ReadString(l, QStringLiteral("SupportDataPath"), dataFolder));

    if (aMachineHive)
        return;
    for (const char* key : {"Local", "Remote", "BackupFiles", "RemoteServerHistory", "RemoteClientDBHistory",
                            "RemoteSupportPathHistory", "ClientFileHistroy", "SupportPathHistroy"})
        aDBReg.EraseSection(QLatin1String(key));
}

void TINIFileConfig::LoadServerURLs(const TCustomIniFile& aDBReg)
{
    LoadStringsFromRegIni(aDBReg, QStringLiteral("ServerURLs"), FServerURLs);
    const QString current = DefaultServerURL();
    if (current.isEmpty())
        return;
    const QStringList outdated = OutdatedServerURLs();
    bool hasCurrent = false;
    for (QString& url : FServerURLs)
    {
        for (const QString& old : outdated)
        {
            if (SameText(url, old))
            {
                url = current;
                break;
            }
        }
        hasCurrent = hasCurrent || SameText(url, current);
    }
    if (!hasCurrent)
        FServerURLs.append(current);
}

void TINIFileConfig::SaveSettings()
{
    TTraceMethod traceMethod(QStringLiteral("SaveSettings"));
    if (UsingMachineHive())
        return;
    QString keyPath = QLatin1String(MakerRegistryKey);
    try
    {
        DoSaveSettings(keyPath);
    }
    catch (const Exception& e)
    {
        ReportFailure("save", QLatin1String(e.ClassName()), e.Message(), keyPath);
    }
    catch (const std::exception& e)
    {
        ReportFailure("save", QStringLiteral("std::exception"), QString::fromLocal8Bit(e.what()), keyPath);
    }
}

void TINIFileConfig::DoSaveSettings(QString& aKeyPath)
{
    // The registry file is written once, at the end, not at every value.
    TRegistryUpdate update;
    TRegistryIniFile reg(QLatin1String(MakerRegistryKey), KEY_ALL_ACCESS, HKEY_CURRENT_USER);
    aKeyPath = reg.FileName();
    FMainForm.SaveToReg(reg, QStringLiteral("MainForm"));

    const QString db = QStringLiteral("Database");
    reg.WriteInteger(db, QStringLiteral("LastConnection"), FActiveDBConn);
    reg.WriteInteger(db, QStringLiteral("DelayedDBUpdateDate"), static_cast<int>(std::trunc(SaneDate(FDelayedDBUPdateDate))));
    reg.WriteBool(db, QStringLiteral("PersistLogin"), FPersistLogin);
    if (FPersistLogin)
    {
        reg.WriteString(db, QStringLiteral("AgentName"), FAgentName);
        WriteStoredPassword(reg, db, QStringLiteral("AgentPassword"), FAgentPassword);
    }
    else
    {
        reg.DeleteKey(db, QStringLiteral("AgentName"));
        reg.DeleteKey(db, QStringLiteral("AgentPassword"));
    }

    TRegistryIniFile dbReg(DatabaseKey(), KEY_ALL_ACCESS, HKEY_CURRENT_USER);
    aKeyPath = dbReg.FileName();
    FConnSettings->SaveSettings(dbReg);
    while (FBackupFiles.size() > 20)
        FBackupFiles.removeLast();
    SaveStringsToRegIni(dbReg, QStringLiteral("BackupFiles"), FBackupFiles);

    dbReg.WriteString(QStringLiteral("Datastore"), QStringLiteral("Path"), FDatastorePath);
    dbReg.WriteString(QStringLiteral("AppServer"), QStringLiteral("Server"), FAppServerHost);
    dbReg.WriteString(QStringLiteral("AppServer"), QStringLiteral("Port"), FAppServerPort);
    TraceValue(QStringLiteral("Saving lastBackto to lReg.CurrentPath"), dbReg.RegIniFile().CurrentPath());
    dbReg.WriteFloat(QString(), QStringLiteral("LastBackupDate"), FLastBackup);
    dbReg.WriteBool(QStringLiteral("BackupFiles"), QStringLiteral("ShowAutoBackedupMsg"), FShowAutoBackedupMsg);
    dbReg.WriteInteger(QStringLiteral("BugReport"), QStringLiteral("Action"), FBugReportAction);
    dbReg.WriteInteger(QStringLiteral("BugReport"), QStringLiteral("Days"), FBugReportDays);
    dbReg.WriteBool(QStringLiteral("BugReport"), QStringLiteral("Save"), FSaveBugReports);
    SaveStringsToRegIni(dbReg, QStringLiteral("ServerURLs"), FServerURLs);
    update.Finish();
}

QString TINIFileConfig::MachineINIFileName()
{
    const QString program = GetProgramFileName();
    if (program.isEmpty())
        return QString();
    const QFileInfo info(program);
    QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return info.path() + QLatin1Char('/') + name + QStringLiteral(".INI");
}

TMemIniFile* TINIFileConfig::GetINIFile()
{
    // A missing or unreadable file gives an empty text.
    if (!FIniFile)
        FIniFile = std::make_unique<TMemIniFile>(MachineINIFileName());
    return FIniFile.get();
}

void TINIFileConfig::ConfigClientDBConn(TDBConnParams& aConn)
{
    FCommandLineOverridesDBSettings = false;
    if (FActiveDBConn == dbctRemote)
    {
        const TDBRemoteSettings& r = FConnSettings->DBRemote();
        aConn = TDBConnParams{dbpTCPIP, r.Server(), r.ClientDB(), r.ClientDBUserName(), r.ClientDBPassword()};
    }
    else
    {
        const TDBLocalSettings& l = FConnSettings->DBLocal();
        aConn = TDBConnParams{dbpLocal, QLatin1String(LoopbackHostName), l.ClientDB(), l.LocalDBUserName(),
                              l.LocalDBPassword()};
    }
    const QString path = GetCmdLineSwitchValue(QStringLiteral("/DB"));
    if (!path.isEmpty())
    {
        aConn.Path = path;
        FCommandLineOverridesDBSettings = true;
    }
    const QString server = GetCmdLineSwitchValue(QStringLiteral("/DBServer"));
    if (!server.isEmpty())
    {
        FCommandLineOverridesDBSettings = true;
        aConn.Protocol = dbpTCPIP;
        aConn.Server = server;
    }
    TraceValue(QStringLiteral("Client DB Connection"), aConn.DescriptionWithoutPassword());
}

void TINIFileConfig::ConfigClientDBConn(IDBConnSetup& aConn)
{
    if (aConn.Connected())
        aConn.Disconnect();
    TDBConnParams params;
    ConfigClientDBConn(params);
    aConn.SetConnParams(params);
}

void TINIFileConfig::ConfigSupportConn(TDBConnParams& aConn, TPELXDBConnType aConnType, const QString& aDBName)
{
    FCommandLineOverridesSupportDBSettings = false;
    if (FActiveDBConn == dbctRemote)
    {
        const TDBRemoteSettings& s = FConnSettings->DBRemote();
        if (s.SupportDBsAreLocal())
        {
            aConn.Server = QLatin1String(LoopbackHostName);
            aConn.Protocol = dbpLocal;
        }
        else
        {
            aConn.Server = s.SupportDBServer();
            aConn.Protocol = dbpTCPIP;
        }
        aConn.Path = FileInFolder(s.SupportPath(), aDBName);
        aConn.UserName = s.ClientDBUserName();
        aConn.Password = s.ClientDBPassword();
    }
    else
    {
        const TDBLocalSettings& s = FConnSettings->DBLocal();
        struct Custom
        {
            bool On;
            QString Server, Path, UserName, Password;
        };
        Custom custom{false, {}, {}, {}, {}};
        if (aConnType == tdbctPension)
            custom = {s.UseCustomPensionDB(), s.PensionServer(), s.PensionPathDBName(), s.PensionDBUserName(),
                      s.PensionDBPassword()};
        else if (aConnType == tdbctReports)
            custom = {s.UseCustomReportsDB(), s.ReportsServer(), s.ReportsPathDBName(), s.ReportsDBUserName(),
                      s.ReportsDBPassword()};
        else if (aConnType == tdbctLanguages)
            custom = {s.UseCustomLanguagesDB(), s.LanguagesServer(), s.LanguagesPathDBName(), s.LanguagesDBUserName(),
                      s.LanguagesDBPassword()};
        if (custom.On && DebugSwitchOn())
        {
            aConn = TDBConnParams{custom.Server.isEmpty() ? dbpLocal : dbpTCPIP, custom.Server, custom.Path,
                                  custom.UserName, custom.Password};
        }
        else
        {
            aConn = TDBConnParams{dbpLocal, QString(), FileInFolder(s.SupportPath(), aDBName), s.LocalDBUserName(),
                                  s.LocalDBPassword()};
        }
    }
    const QString supportPath = GetCmdLineSwitchValue(QStringLiteral("/SupportPath")).trimmed();
    if (!supportPath.isEmpty())
    {
        aConn.Path = WithTrailingSlash(supportPath) + aDBName;
        FCommandLineOverridesSupportDBSettings = true;
    }
    const QString supportServer = GetCmdLineSwitchValue(QStringLiteral("/SupportServer")).trimmed();
    if (!supportServer.isEmpty())
    {
        aConn.Protocol = dbpTCPIP;
        aConn.Server = supportServer;
        FCommandLineOverridesSupportDBSettings = true;
    }
    TraceValue(QStringLiteral("Connection Config for ") + aDBName, aConn.DescriptionWithoutPassword());
}

void TINIFileConfig::ConfigSupportConn(IDBConnSetup& aConn, TPELXDBConnType aConnType, const QString& aDBName)
{
    if (aConn.Connected())
        aConn.Disconnect();
    TDBConnParams params;
    ConfigSupportConn(params, aConnType, aDBName);
    aConn.SetConnParams(params);
}

void TINIFileConfig::AddServerURL(const QString& aURL)
{
    const QString url = aURL.trimmed();
    if (url.isEmpty())
        return;
    const int pos = FServerURLs.indexOf(url);
    if (pos == 0)
        return;
    if (pos > 0)
        FServerURLs.removeAt(pos);
    FServerURLs.prepend(url);
}

void TINIFileConfig::RegisterForDataPathChanged(const TNotifyEvent& aNE) { FEventMgr.RegisterMethod(aNE); }

void TINIFileConfig::UnregisterForDataPathChanged(const void* aObj) { FEventMgr.UnregisterObj(aObj); }

void TINIFileConfig::BeginUpdate() { FEventMgr.BeginUpdate(); }

void TINIFileConfig::EndUpdate() { FEventMgr.EndUpdate(this); }

void TINIFileConfig::DataPathChanged(void* /*Sender*/) { FEventMgr.CallEvent(this); }

bool TINIFileConfig::AllowDBUpdateOn(TDateTime aToday)
{
    const TDateTime today = DateOf(aToday);
    if (today <= FDelayedDBUPdateDate)
        return false;
    bool allow = today > EncodeDate(2019, 1, 1);
    if (!allow)
    {
        // Before 2019 the offer was rolled out gradually on mid-week days.
        const int dayOfWeek = DateTimeToQDate(today).dayOfWeek();   // Monday 1
        allow = dayOfWeek >= 2 && dayOfWeek <= 4 &&
                static_cast<int>(QRandomGenerator::global()->bounded(6)) <= MonthOf(today) - 6;
    }
    if (allow)
        FDelayedDBUPdateDate = today;
    return allow;
}

bool TINIFileConfig::AllowDBUpdateToday() { return AllowDBUpdateOn(Date()); }

// ---------------------------------------------------------------- the instance

TINIFileConfig* GetINIFileConfig()
{
    if (!Instance())
    {
        Instance() = std::make_unique<TINIFileConfig>();
        RegisterMachineINIFile();
    }
    return Instance().get();
}

void FreeINIFileConfig() { Instance().reset(); }

void RegisterMachineINIFile()
{
    TConfig::SetMachineINIFileProvider([] { return GetINIFileConfig()->GetINIFile(); });
}
