/*
 * Moves connection settings between the machine configuration and a plain values structure, and
 * derives from those values what a settings form shows and whether the databases can be reached.
 * Loading reads the stored settings and builds the drop-down lists with the current value first;
 * saving writes the edited values back inside one update bracket. The visibility and warning
 * states are computed from the edited values, the override and debug flags and the file system.
 * The connection tests also take the edited values, so settings can be tried before they are
 * saved. A failed test shows its own message box, and success is announced only when both the
 * client and the support test pass.
 */
#include "shell/forms/ConnSettingsModel.h"
#include "core/FileUtils.h"
#include "core/INIFileConfig.h"
#include "core/SystemFolders.h"
#include "core/Tracing.h"
#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "database/FBConnLibConfig.h"
#include "platform/fb/FBConnection.h"
#include "shell/forms/ShellMessages.h"

#include <QFileInfo>

#include <exception>

namespace {

// An empty folder stays empty, because adding the slash would turn "no folder" into the root
// folder. "/data" becomes "/data/", and "/data/" is returned unchanged.
QString PathWithSlash(const QString& aFolder)
{
    if (aFolder.isEmpty() || aFolder.endsWith(QLatin1Char('/')))
        return aFolder;
    return aFolder + QLatin1Char('/');
}

// The braces fill the structure by position: use flag, server, path, user name, password. The
// order here has to follow the order of the structure's fields, as in the two functions below.
TCustomDBConnValues PensionValues(const TDBLocalSettings& aLocal)
{
    return {aLocal.UseCustomPensionDB(), aLocal.PensionServer(), aLocal.PensionPathDBName(), aLocal.PensionDBUserName(),
            aLocal.PensionDBPassword()};
}

TCustomDBConnValues ReportsValues(const TDBLocalSettings& aLocal)
{
    return {aLocal.UseCustomReportsDB(), aLocal.ReportsServer(), aLocal.ReportsPathDBName(), aLocal.ReportsDBUserName(),
            aLocal.ReportsDBPassword()};
}

TCustomDBConnValues LanguagesValues(const TDBLocalSettings& aLocal)
{
    return {aLocal.UseCustomLanguagesDB(), aLocal.LanguagesServer(), aLocal.LanguagesPathDBName(),
            aLocal.LanguagesDBUserName(), aLocal.LanguagesDBPassword()};
}

// The update bracket of the machine settings, closed however saving ends.
class TSettingsUpdate
{
public:
    // Opening the bracket in the constructor and closing it in the destructor pairs the two calls
    // even when a setter throws in between.
    explicit TSettingsUpdate(TINIFileConfig& aConfig) : FConfig(aConfig) { FConfig.BeginUpdate(); }
    ~TSettingsUpdate() { FConfig.EndUpdate(); }
    // A copy would close the same bracket a second time when it is destroyed, so copying is ruled
    // out.
    TSettingsUpdate(const TSettingsUpdate&) = delete;
    TSettingsUpdate& operator=(const TSettingsUpdate&) = delete;

private:
    // Held by reference, so the configuration must outlive this object.
    TINIFileConfig& FConfig;
};

const QString ClientDBFailureText =
    QStringLiteral("An exception occurred attempting to connect to the client database file: ");

// Tests the client database; shows the failure under aCaption.
bool TestClientDatabase(const QString& aServer, const QString& aFile, const QString& aUserName,
                        const QString& aPassword, const QString& aCaption)
{
    // Both results are declared outside the inner block because they are needed after the
    // connection object is gone.
    bool ok = false;
    QString error;
    {
        // The block ends before any message box opens, so the busy cursor object and the test
        // connection are already destroyed while the agent reads the error.
        TShellBusyCursor busy;
        // A connection of its own: the program's connection and its last
        // error stay as they are.
        TDBAccess access;
        ok = access.TestConnection(aServer, QString(), aFile, aUserName, aPassword);
        error = access.TestError();
    }
    if (!ok)
        ShowErrorBox(aCaption, ClientDBFailureText + error);
    return ok;
}

// An empty error text is the success signal of TestSupportConnection; any other text is shown
// under aCaption and makes the result false.
bool TestSupportDatabases(const QString& aServer, const QString& aFolder, const QString& aUserName,
                          const QString& aPassword, const QString& aCaption)
{
    QString error;
    {
        TShellBusyCursor busy;
        error = TestSupportConnection(aServer, aFolder, aUserName, aPassword);
    }
    if (!error.isEmpty())
        ShowErrorBox(aCaption, error);
    return error.isEmpty();
}

}   // namespace

// Puts aText first without listing it twice: A, B, C with C becomes C, A, B, and a text not in the
// list is simply added in front. An empty text changes nothing. Only the first match is removed.
// With case ignored, a match already at the top keeps the list's spelling, while one further down
// is replaced by the spelling of aText.
void MoveTextToTop(QStringList& aList, const QString& aText, Qt::CaseSensitivity aCase)
{
    if (aText.isEmpty())
        return;
    for (int i = 0; i < aList.size(); ++i)
        if (aList.at(i).compare(aText, aCase) == 0)
        {
            if (i == 0)
                return;
            aList.removeAt(i);
            break;
        }
    aList.prepend(aText);
}

// The comparison is case-sensitive, so a path differing only in case counts as a separate entry.
void AppendWhenAbsent(QStringList& aList, const QString& aText)
{
    if (!aText.isEmpty() && !aList.contains(aText))
        aList.append(aText);
}

TConnSettingsValues LoadConnSettingsValues(const TINIFileConfig& aConfig)
{
    const TDBLocalSettings& local = aConfig.ConnSettings().DBLocal();
    const TDBRemoteSettings& remote = aConfig.ConnSettings().DBRemote();
    TConnSettingsValues v;
    v.ConnectionType = aConfig.ActiveConnection();

    v.LocalClientDBItems = local.ClientDBHistory();
    // This order decides the value picked from position 0 below. A stored database comes first;
    // without one the first history entry is used, and with no history either, the default name.
    // With history A, B and stored B the list starts B, A and B is chosen.
    MoveTextToTop(v.LocalClientDBItems, local.ClientDB());
    AppendWhenAbsent(v.LocalClientDBItems, TBaseDBConnSettings::DefaultClientDBName());
    v.LocalClientDB = v.LocalClientDBItems.value(0);
    v.LocalDBUserName = local.LocalDBUserName();
    v.LocalDBPassword = local.LocalDBPassword();
    // The setting is stored as "use the default" but edited as "use a custom folder", so it is
    // inverted here and inverted back on saving.
    v.LocalUseCustomSupportDir = !local.UseDefaultSupportDir();
    // The custom folder as stored: while the default folder is in use the
    // settings report the data folder, and saving that would replace the
    // agent's custom folder.
    v.LocalSupportDir = local.StoredSupportPath();
    v.LocalSupportDirItems = local.SupportPathHistory();
    MoveTextToTop(v.LocalSupportDirItems, v.LocalSupportDir);
    // The data folder is offered as a choice only while it exists on disk, and at the end of the
    // list so that it does not displace the current folder.
    if (FolderExists(GetDataFolder()))
        AppendWhenAbsent(v.LocalSupportDirItems, GetDataFolder());
    v.Pension = PensionValues(local);
    v.Reports = ReportsValues(local);
    v.Languages = LanguagesValues(local);

    v.RemoteServer = remote.Server();
    v.RemoteServerItems = remote.ServerHistory();
    // Server names are matched without regard to case, so "DBHOST" does not join "dbhost" as a
    // second entry. The paths in the other lists are matched exactly.
    MoveTextToTop(v.RemoteServerItems, v.RemoteServer, Qt::CaseInsensitive);
    v.RemoteClientDB = remote.ClientDB();
    v.RemoteClientDBItems = remote.ClientDBHistory();
    MoveTextToTop(v.RemoteClientDBItems, v.RemoteClientDB);
    v.RemoteClientDBUserName = remote.ClientDBUserName();
    v.RemoteClientDBPassword = remote.ClientDBPassword();
    v.RemoteSupportDBsLocal = remote.SupportDBsAreLocal();
    v.RemoteSupportServer = remote.SupportDBServer();
    v.RemoteSupportDir = remote.SupportPath();
    v.RemoteSupportDirItems = remote.SupportPathHistory();
    MoveTextToTop(v.RemoteSupportDirItems, v.RemoteSupportDir);
    v.RemoteSupportDBUserName = remote.SupportDBUserName();
    v.RemoteSupportDBPassword = remote.SupportDBPassword();
    return v;
}

void SaveConnSettingsValues(const TConnSettingsValues& aValues, TINIFileConfig& aConfig)
{
    // Declared before the first setter, so that every change below falls inside the bracket, which
    // closes when the function is left. An exception closes it too but does not take back the
    // values already set.
    TSettingsUpdate update(aConfig);
    aConfig.SetActiveConnection(aValues.ConnectionType);

    TDBLocalSettings& local = aConfig.ConnSettings().DBLocal();
    local.SetClientDB(aValues.LocalClientDB);
    local.SetLocalDBUserName(aValues.LocalDBUserName);
    local.SetLocalDBPassword(aValues.LocalDBPassword);
    local.SetUseDefaultSupportDir(!aValues.LocalUseCustomSupportDir);
    // The custom folder is written even when the default folder is in use, so the agent's choice
    // is still there when the custom option is switched on again.
    local.SetSupportPath(aValues.LocalSupportDir);
    local.SetUseCustomPensionDB(aValues.Pension.Use);
    local.SetPensionServer(aValues.Pension.Server);
    local.SetPensionPathDBName(aValues.Pension.PathDBName);
    local.SetPensionDBUserName(aValues.Pension.UserName);
    local.SetPensionDBPassword(aValues.Pension.Password);
    local.SetUseCustomReportsDB(aValues.Reports.Use);
    local.SetReportsServer(aValues.Reports.Server);
    local.SetReportsPathDBName(aValues.Reports.PathDBName);
    local.SetReportsDBUserName(aValues.Reports.UserName);
    local.SetReportsDBPassword(aValues.Reports.Password);
    local.SetUseCustomLanguagesDB(aValues.Languages.Use);
    local.SetLanguagesServer(aValues.Languages.Server);
    local.SetLanguagesPathDBName(aValues.Languages.PathDBName);
    local.SetLanguagesDBUserName(aValues.Languages.UserName);
    local.SetLanguagesDBPassword(aValues.Languages.Password);

    TDBRemoteSettings& remote = aConfig.ConnSettings().DBRemote();
    remote.SetServer(aValues.RemoteServer);
    remote.SetClientDB(aValues.RemoteClientDB);
    remote.SetClientDBUserName(aValues.RemoteClientDBUserName);
    remote.SetClientDBPassword(aValues.RemoteClientDBPassword);
    remote.SetSupportDBsAreLocal(aValues.RemoteSupportDBsLocal);
    remote.SetSupportDBServer(aValues.RemoteSupportServer);
    remote.SetSupportDBUserName(aValues.RemoteSupportDBUserName);
    remote.SetSupportDBPassword(aValues.RemoteSupportDBPassword);
    remote.SetSupportPath(aValues.RemoteSupportDir);
}

// Changes nothing, but looks at the disk on each call for the missing-file and missing-folder
// marks. These marks are worked out even for controls that are hidden, and the custom field states
// do not depend on debug mode; the group state carries that separately.
TConnSettingsControlStates ConnSettingsControlStates(const TConnSettingsValues& aValues, bool aDebugMode,
                                                     bool aDBOverride, bool aSupportDBOverride)
{
    TConnSettingsControlStates s;
    s.DBOverrideWarning = aDBOverride;
    s.SupportDBOverrideWarning = aSupportDBOverride;
    s.LocalGroupVisible = aValues.ConnectionType == dbctLocal;
    s.RemoteGroupVisible = aValues.ConnectionType == dbctRemote;
    s.RemoteSupportServerVisible = !aValues.RemoteSupportDBsLocal;
    // An empty name counts as missing too, since FileExists returns false for it.
    s.LocalClientDBMissing = !FileExists(aValues.LocalClientDB);
    s.LocalSupportDirMissing = !FolderExists(aValues.LocalSupportDir);
    s.LocalSupportDirVisible = aValues.LocalUseCustomSupportDir;
    s.SupportDirToDefaultEnabled = CanSetSupportDirToDefault(aValues.LocalSupportDir);
    s.DebugGroupsVisible = aDebugMode;
    s.PensionFieldsVisible = aValues.Pension.Use;
    s.ReportsFieldsVisible = aValues.Reports.Use;
    s.LanguagesFieldsVisible = aValues.Languages.Use;
    return s;
}

// Trimming serves only to recognise a blank text; the path is looked up exactly as typed. A path
// that names a file gives false.
bool FolderExists(const QString& aFolder)
{
    return !aFolder.trimmed().isEmpty() && QFileInfo(aFolder).isDir();
}

bool FileExists(const QString& aFile)
{
    return !aFile.trimmed().isEmpty() && QFileInfo(aFile).isFile();
}

// Resetting is offered only if the data folder holds both support files and is not already the
// typed folder. File names are appended directly, so the data folder is expected to end with a
// slash, and the typed text gets one before comparing: "/data" against "/data/" counts as the same
// folder and gives false.
bool CanSetSupportDirToDefault(const QString& aTypedFolder)
{
    const QString dataFolder = GetDataFolder();
    return FolderExists(dataFolder) && FileExists(dataFolder + QLatin1String(AssetAllocationDBFileName)) &&
           FileExists(dataFolder + QLatin1String(ReportsDBFileName)) && PathWithSlash(aTypedFolder) != dataFolder;
}

// The default database name is offered whatever was typed, so a blank text still yields that
// choice, and it is not repeated if the search already found it.
QStringList ClientDBFileChoices(const QString& aTypedText)
{
    QStringList choices;
    // An empty text would list the current folder.
    if (!aTypedText.trimmed().isEmpty())
        FindFilesToList(aTypedText, QStringLiteral("*.FDB"), choices, false, ClientDBChoiceLimit);
    AppendWhenAbsent(choices, TBaseDBConnSettings::DefaultClientDBName());
    return choices;
}

// Tries the reports database file in aFolder as the sample for the support databases. Returns an
// empty string on success, otherwise the text to show the agent; it opens no message box itself.
QString TestSupportConnection(const QString& aServer, const QString& aFolder, const QString& aUserName,
                              const QString& aPassword)
{
    const QString fileName = QLatin1String(ReportsDBFileName);
    // Traces the failure with its exception class and builds the agent's text. Both texts go into
    // one arg call, so a "%1" or "%2" inside the error message is not taken for a placeholder.
    auto failure = [&](const QString& aMessage, const QString& aClass) {
        TraceException(QStringLiteral("Support database test"), aClass, aMessage);
        return QStringLiteral("An exception occurred attempting to connect a support data file (%1): %2")
            .arg(fileName, aMessage);
    };
    try
    {
        // The support databases go through their own client library.
        if (!TFBConnLibConfig::LibFileTypeAvailable(FBConnLibConfig().SupportDBLibFileType()))
            throw EPELXException(TFBConnLibConfig::OldLibNotAvailableMessage());
        // The folder gets its slash before the file name is added, so "/support" and "/support/"
        // lead to the same file. An empty folder leaves the bare file name.
        TFBConnection conn(TFBConnection::BuildConnectString(aServer, QString(), PathWithSlash(aFolder) + fileName),
                           aUserName, aPassword);
        // Opening the connection is the whole test; no query is run, and it is closed again at
        // once.
        conn.Connect();
        conn.Disconnect();
    }
    catch (const Exception& e)
    {
        // This handler comes first because it can report the class name of the exception; the one
        // below has only the message and traces a general name.
        return failure(e.Message(), QString::fromLatin1(e.ClassName()));
    }
    catch (const std::exception& e)
    {
        return failure(QString::fromUtf8(e.what()), QStringLiteral("Exception"));
    }
    return QString();
}

bool TestLocalConnections(const TConnSettingsValues& aValues)
{
    // With the custom option off, the default support path is tested rather than the folder still
    // held in the values.
    const QString supportFolder =
        aValues.LocalUseCustomSupportDir ? aValues.LocalSupportDir : TDBLocalSettings::DefaultLocalSupportPath();
    const bool clientOK =
        TestClientDatabase(QString(), aValues.LocalClientDB, aValues.LocalDBUserName, aValues.LocalDBPassword,
                           QStringLiteral("Unable to Connect to Local Client Database"));
    // Run even when the client test failed, so the agent sees both problems in one go. The support
    // files are opened with the same user name and password as the client database.
    const bool supportOK =
        TestSupportDatabases(QString(), supportFolder, aValues.LocalDBUserName, aValues.LocalDBPassword,
                             QStringLiteral("Unable to Connect to Local Support Database"));
    if (clientOK && supportOK)
        ShowInformationBox(QStringLiteral("Connections Successful"),
                           QStringLiteral("The attempt to connect to the local databases were successful."));
    return clientOK && supportOK;
}

bool TestRemoteConnections(const TConnSettingsValues& aValues)
{
    const bool clientOK = TestClientDatabase(aValues.RemoteServer, aValues.RemoteClientDB,
                                             aValues.RemoteClientDBUserName, aValues.RemoteClientDBPassword,
                                             QStringLiteral("Unable to Connect to Remote Client Database"));
    // An empty server stands for support databases on this computer, as in the local test. The
    // server name held in the values is then ignored, while the remote support folder, user name
    // and password still apply.
    const QString supportServer = aValues.RemoteSupportDBsLocal ? QString() : aValues.RemoteSupportServer;
    const bool supportOK = TestSupportDatabases(supportServer, aValues.RemoteSupportDir,
                                                aValues.RemoteSupportDBUserName, aValues.RemoteSupportDBPassword,
                                                QStringLiteral("Unable to Connect to Remote Support Database"));
    // Both tests have already run by this point, so the short-circuit here skips only the success
    // message.
    if (clientOK && supportOK)
        ShowInformationBox(QStringLiteral("Connections Successful"),
                           QStringLiteral("The attempt to connect to the remote databases were successful."));
    return clientOK && supportOK;
}
