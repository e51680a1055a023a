#pragma once
// Where the program keeps its files, and the shell actions that hand a file
// to the desktop. Every folder result ends with '/'.
//
// The system folder ids and the folders they stand for here:
//   5  CSIDL_PERSONAL         the user's documents
//                             (QStandardPaths::DocumentsLocation, ~/Documents)
//   28 CSIDL_LOCAL_APPDATA    the user's own application data
//                             (QStandardPaths::GenericDataLocation, writable:
//                             ~/.local/share)
//   35 CSIDL_COMMON_APPDATA   data shared by all users: the first of the
//                             GenericDataLocation folders that is not the
//                             user's own (normally /usr/local/share), else
//                             the user's own
//   46 CSIDL_COMMON_DOCUMENTS documents shared by all users: the same folder
//                             as 35. Linux has no shared documents folder;
//                             the installer puts the shared documents
//                             ("Zelvora Solutions/...") beside the shared data.
// Any other id, or a folder the system cannot give, yields the user's home
// folder (on Windows it was the drive "c:").
#include <QString>

class QUrl;
class QWidget;

constexpr int CSIDL_PERSONAL = 5;
constexpr int CSIDL_LOCAL_APPDATA = 28;
constexpr int CSIDL_COMMON_APPDATA = 35;
constexpr int CSIDL_COMMON_DOCUMENTS = 46;

// The folder of a system folder id, without a trailing '/'.
QString GetSpecialFolderPath(int aFolderId);
// Puts a system folder somewhere else for the rest of the run (tests and
// portable set-ups); an empty path removes the override.
void SetSpecialFolderPathOverride(int aFolderId, const QString& aPath);

QString GetCommonAppDataMakerFolder();   // folder 35 + "Fenwold/"
QString GetDataFolder();                 // GetCommonAppDataMakerFolder + "Data/"
QString GetDocumentsMakerFolder();       // folder 5 + "Fenwold/"
QString GetDocumentsMakerFolder2();      // the same; used by report settings and the debug logs
QString GetBackupFolder();               // GetDocumentsMakerFolder + "Backup/"
QString GetLocalAppDataMakerFolder();    // folder 28 + "Fenwold/"
QString GetCommonDocumentsFolder();      // folder 46 + "Zelvora Solutions/Documents/"
QString GetSampleImportDataFolder();     // folder 46 + "Zelvora Solutions/Sample Import Data/"
// GetDocumentsMakerFolder + "Script Errors/"; the only routine here that
// creates its folder (with missing parents).
QString GetScriptErrorsFolder();

// The full path of aPath (relative parts resolved against the current
// folder). Raises EOSError when nothing exists there.
QString ResolveShellPath(const QString& aPath);
// Opens a file manager window on the folder of aFile. False when the file
// does not exist or the desktop could not open the folder. (Desktops offer
// no common way to select the file itself.)
bool ShowFileInExplorer(const QString& aFile);
// Opens the file or web address with the program the desktop associates
// with it. Failures are not reported. aWindow is not used. Both go through
// the installed IUi (Ui().OpenUrl), so nothing opens without a desktop.
void ShellOpen(QWidget* aWindow, const QString& aFile);
// What ShellOpen hands to the desktop: a web address (a scheme of two or
// more letters, such as "https:" or "mailto:") as it is, anything else as a
// local file with its full path.
QUrl ShellOpenUrl(const QString& aFile);
