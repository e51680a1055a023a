#pragma once
// What the connection settings frame edits, without its widgets: the
// values of its controls, how they are loaded from and saved into the
// machine settings, which controls are shown, enabled or marked, the
// lists of its combo boxes and the two connection tests.
#include "core/DataConnSettings.h"

#include <QString>
#include <QStringList>

class TINIFileConfig;

// The file names in the support folder that the frame looks for.
inline constexpr char ReportsDBFileName[] = "KTWReports.FDB";
inline constexpr char AssetAllocationDBFileName[] = "AssetAllocation.FDB";
// How many file names the client database combo offers while typing.
inline constexpr int ClientDBChoiceLimit = 20;

// One of the custom support-database connections of debug mode.
struct TCustomDBConnValues
{
    bool Use = false;
    QString Server;
    QString PathDBName;
    QString UserName;
    QString Password;

    bool operator==(const TCustomDBConnValues&) const = default;
};

// The values of the frame's controls; each combo box has its text and its
// list.
struct TConnSettingsValues
{
    TDBConnType ConnectionType = dbctLocal;

    QString LocalClientDB;
    QStringList LocalClientDBItems;
    QString LocalDBUserName;
    QString LocalDBPassword;
    bool LocalUseCustomSupportDir = false;
    QString LocalSupportDir;
    QStringList LocalSupportDirItems;
    TCustomDBConnValues Pension;
    TCustomDBConnValues Reports;
    TCustomDBConnValues Languages;

    QString RemoteServer;
    QStringList RemoteServerItems;
    QString RemoteClientDB;
    QStringList RemoteClientDBItems;
    QString RemoteClientDBUserName;
    QString RemoteClientDBPassword;
    bool RemoteSupportDBsLocal = false;
    QString RemoteSupportServer;
    QString RemoteSupportDir;
    QStringList RemoteSupportDirItems;
    QString RemoteSupportDBUserName;
    QString RemoteSupportDBPassword;
};

// Inserts aText at the top of aList, or moves it there when it is listed
// lower down (compared by aCase). An empty text changes nothing.
void MoveTextToTop(QStringList& aList, const QString& aText, Qt::CaseSensitivity aCase = Qt::CaseSensitive);
// Appends aText when aList does not hold it (with case).
void AppendWhenAbsent(QStringList& aList, const QString& aText);

// The frame's values from the machine settings: the connection type, and
// each combo box's history with its current value first. The local client
// database list ends with the default file (data folder +
// "PELXClientData.FDB") and the local support folder list with the data
// folder when that folder exists. The custom support folder is the one
// stored, also while the default folder is in use.
TConnSettingsValues LoadConnSettingsValues(const TINIFileConfig& aConfig);
// Writes every value through the settings' setters, inside one update
// bracket, in the order of the frame: connection type; local client
// database, user name, password, use-default-folder (not the check),
// support folder, the three custom connections; remote server, client
// database, user name, password, support-files-local, support server,
// support user name and password, support folder.
void SaveConnSettingsValues(const TConnSettingsValues& aValues, TINIFileConfig& aConfig);

// What the frame shows.
struct TConnSettingsControlStates
{
    bool DBOverrideWarning = false;          // "Command Line May Override Database Connection Settings"
    bool SupportDBOverrideWarning = false;   // "... Support Database Connection Settings"
    bool LocalGroupVisible = false;
    bool RemoteGroupVisible = false;
    bool RemoteSupportServerVisible = false;
    bool LocalClientDBMissing = false;       // the text in red
    bool LocalSupportDirMissing = false;     // the text in red
    bool LocalSupportDirVisible = false;     // the custom folder and its default button
    bool SupportDirToDefaultEnabled = false;
    bool DebugGroupsVisible = false;
    bool PensionFieldsVisible = false;
    bool ReportsFieldsVisible = false;
    bool LanguagesFieldsVisible = false;
};
TConnSettingsControlStates ConnSettingsControlStates(const TConnSettingsValues& aValues, bool aDebugMode,
                                                     bool aDBOverride, bool aSupportDBOverride);

// A folder name that names an existing folder (an empty text does not).
bool FolderExists(const QString& aFolder);
// A file name that names an existing file.
bool FileExists(const QString& aFile);
// "Set Support Directory to Default" is offered: the data folder exists,
// holds "AssetAllocation.FDB" and "KTWReports.FDB", and differs from
// aTypedFolder (with a trailing '/' added).
bool CanSetSupportDirToDefault(const QString& aTypedFolder);

// The choices offered while a client database is typed: up to 20 entries
// that complete the text (the "*.FDB" files of its folder when it has no
// extension, then the folders there), then the default client database
// file when absent. An empty text offers the default file alone.
QStringList ClientDBFileChoices(const QString& aTypedText);

// The connection tests of the two test buttons. Each tests the client
// database and the support databases (the reports database file in the
// support folder) with the values typed, shows a message box for each
// failure and one when both succeed, and returns whether both succeeded.
// Nothing is stored.
bool TestLocalConnections(const TConnSettingsValues& aValues);
bool TestRemoteConnections(const TConnSettingsValues& aValues);
// The support-database part: connects to "KTWReports.FDB" in aFolder,
// through aServer (empty: on this computer). Empty on success, else the
// failure text "An exception occurred attempting to connect a support data
// file (...): message [class]".
QString TestSupportConnection(const QString& aServer, const QString& aFolder, const QString& aUserName,
                              const QString& aPassword);
