#pragma once
// The "Other" page of the main window's backstage view: database backup and
// restore, the database-file update, client data import and the agent's
// "Documents & Tools" list. The page only raises events (the host, the main
// window, does the work) or opens folders and starts programs of the Tools
// list.
//
// The decisions live in plain functions below (the update section's state,
// the Tools list's entries), tested without widgets; the frame moves them
// into its controls.
//
//     auto* page = new TframeOtherBackStageView(tab);
//     page->OnDBBackup = [this](QObject*) { BackupDatabase(); };
//     page->SetBackupRestoreEnabled(DBAccess().ConnectionType() == dbctDBLocal);
//     page->SetDBInfo(std::make_unique<TDBAccessBackStageInfo>(DBAccess()));
//     page->UpdateDisplay();   // whenever the page shows or the connection changes
#include "database/DBAccess.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class TLayoutControl;
class TLayoutGroup;
class TLayoutItem;
class TToolFolder;
class TToolItem;
class TToolLauncher;
class TToolsSetup;

// ---------------------------------------------------------------- database update section

// What the update section decides from.
struct TDBUpdateSectionInput
{
    TDBConnectionTypeEnum ConnectionType = dbctNone;
    // The open database's on-disk structure version ("12.0"; "N/A" closed).
    QString ODSVersion;
    // The client library of the latest structure can be loaded here.
    bool CanLoadNewClientLib = false;
};

struct TDBUpdateSectionState
{
    // The structure differs from the latest (case ignored).
    bool Visible = false;
    // There is a connection.
    bool Enabled = false;
    // Local connection, a supported structure and the library loadable.
    bool UpdateAllowed = false;
    // Local connection, a supported structure, the library missing.
    bool ShowLibraryWarning = false;
};

TDBUpdateSectionState DBUpdateSectionState(const TDBUpdateSectionInput& aInput);

// Where the page learns about the open database: the host's TDBAccess, or
// a test's own.
class IBackStageDBInfo
{
public:
    virtual ~IBackStageDBInfo() = default;
    virtual TDBUpdateSectionInput UpdateInput() const = 0;
    // The section's info text for the connection kind.
    virtual QString UpdateMessage(TDBConnectionTypeEnum aConnectionType) const = 0;
};

class TDBAccessBackStageInfo : public IBackStageDBInfo
{
public:
    explicit TDBAccessBackStageInfo(const TDBAccess& aDBAccess) : FDBAccess(aDBAccess) {}
    TDBUpdateSectionInput UpdateInput() const override;
    QString UpdateMessage(TDBConnectionTypeEnum aConnectionType) const override;

private:
    const TDBAccess& FDBAccess;
};

// ---------------------------------------------------------------- Documents & Tools list

enum TToolsListEntryKind
{
    tlekFolder,   // a caption in the sub-header style; its items follow one level deeper
    tlekSysDir,   // a link that opens a folder
    tlekProgram   // a link that starts a program
};

struct TToolsListEntry
{
    TToolsListEntryKind Kind = tlekFolder;
    QString Caption;
    // The nesting level of the sub-group holding the entry: 1 for the
    // root's items.
    int Level = 1;
    // A folder caption always; a system folder when it exists; a program
    // when its file exists.
    bool Enabled = true;
    const TToolItem* Item = nullptr;
};

// Pixels from the left of a sub-group of the list at a nesting level.
inline int ToolsListLeftOffset(int aLevel)
{
    return 10 * aLevel;
}
inline constexpr int ToolsListTopOffset = 5;
inline constexpr int ToolsListLinkBottomOffset = 5;

// The entries of aRoot's tree in display order (depth first).
std::vector<TToolsListEntry> BuildToolsListEntries(const TToolFolder& aRoot);

// ---------------------------------------------------------------- the page

class TframeOtherBackStageView : public QWidget
{
    Q_OBJECT
public:
    using TEvent = std::function<void(QObject* Sender)>;
    // Opens the Tools editor modally; true when the agent confirmed it.
    using TConfigureTools = std::function<bool()>;
    // Shows the database-file update window modally.
    using TShowUpdateDB = std::function<void()>;

    // Looks the Tools settings ("Tools") up; without them the list stays
    // empty.
    explicit TframeOtherBackStageView(QWidget* aOwner = nullptr);
    ~TframeOtherBackStageView() override;

    // Refreshes the update section, the backup and import buttons and the
    // Tools list (one layout update).
    void UpdateDisplay();

    bool BackupRestoreEnabled() const { return FBackupRestoreEnabled; }
    void SetBackupRestoreEnabled(bool aValue) { FBackupRestoreEnabled = aValue; }
    // Null: no database (the section shows as for no connection).
    void SetDBInfo(std::unique_ptr<IBackStageDBInfo> aInfo);
    // The Tools settings shown (tests; the constructor looks them up).
    void SetToolsSetup(TToolsSetup* aToolsSetup) { FToolsSetup = aToolsSetup; }
    TToolsSetup* ToolsSetup() const { return FToolsSetup; }
    // How programs start and folders open (not owned; null: the system's).
    void SetToolLauncher(TToolLauncher* aLauncher) { FLauncher = aLauncher; }

    // The events the host sets; each is raised only when assigned.
    TEvent OnImportFromDB;
    TEvent OnZorazAda;
    TEvent OnImportFromFile;
    TEvent OnDBBackup;
    TEvent OnDBRestore;
    TEvent OnDisconnectData;
    TEvent OnConnectData;
    // "Configure Documents && Tools": the host opens the Tools editor
    // (LoadTools, dimmed); the list is rebuilt when it returns true.
    TConfigureTools OnConfigureTools;
    // The database-file update window (without its postpone option); while
    // the host has none, "Update Database Version" stays disabled.
    TShowUpdateDB ShowUpdateDB;

    // The buttons' actions, as a click runs them.
    void DBBackupClick();
    void DBRestoreClick();
    void ImportFromFileClick();
    void ImportFromDBClick();
    void ZorazAdaClick();
    void UpdateDatabaseClick();
    void ConfigureToolsClick();
    // Opens a folder or starts a program of the list (RunToolItem); a
    // failure is shown to the agent.
    void ToolItemClick(const TToolItem* aItem);

    // The list's sub-groups and links as built (tests).
    TLayoutGroup* ToolsListGroup() const { return lgToolsList; }

private:
    void CreateControls();
    void UpdateDatabaseSection();
    void RebuildToolsList();

    TToolsSetup* FToolsSetup = nullptr;
    bool FBackupRestoreEnabled = false;
    std::unique_ptr<IBackStageDBInfo> FDBInfo;
    TToolLauncher* FLauncher = nullptr;
    std::unique_ptr<TToolLauncher> FOwnLauncher;

    TLayoutControl* lcOther = nullptr;
    TLayoutGroup* lgBackupRestore = nullptr;
    QPushButton* btnDBBackup = nullptr;
    QPushButton* btnDBRestore = nullptr;
    TLayoutGroup* lgNotLocalNote = nullptr;
    TLayoutGroup* lgUpdateDatabase = nullptr;
    TLayoutItem* liUpdateDBInfo = nullptr;
    QPushButton* btnUpdateDatabase = nullptr;
    TLayoutItem* liLibraryHeader = nullptr;
    TLayoutItem* liLibraryText = nullptr;
    QLabel* lblLibraryLink = nullptr;
    TLayoutGroup* lgImport = nullptr;
    QPushButton* btnImportFromFile = nullptr;
    QPushButton* btnImportFromDB = nullptr;
    QPushButton* btnZorazAda = nullptr;
    TLayoutGroup* lgTools = nullptr;
    TLayoutGroup* lgToolsList = nullptr;
    QPushButton* btnConfigureTools = nullptr;
};
