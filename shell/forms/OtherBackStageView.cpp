/*
 * Builds the backstage page for backup, database update, import and tools, and keeps its controls
 * in step with the host's state. The constructor creates the controls once; after that
 * UpdateDisplay copies the current flags, callbacks and database information into them, so the
 * host has to call it again after changing any of these. Decisions are made apart from the
 * widgets: DBUpdateSectionState turns connection facts into flags, and BuildToolsListEntries
 * flattens the tools tree into rows that RebuildToolsList turns into nested groups and links.
 * Clicks go out through the host's callbacks or, for tool links, to a launcher.
 */
#include "shell/forms/OtherBackStageView.h"

#include "core/Config.h"
#include "core/DataConnSettings.h"
#include "core/IUi.h"
#include "core/SystemFolders.h"
#include "core/ToolsSetup.h"
#include "core/ui/LayoutLAF.h"
#include "database/FBConnLibConfig.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PELXSupport.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

namespace {

const QString LibraryHeader = QStringLiteral("Database Client Library Must Be Installed");
const QString LibraryText = QStringLiteral(
    "The Firebird 3 client library (package libfbclient2) needs to be installed before upgrading to the latest "
    "database version.");
const QString LibraryLinkText = QStringLiteral(" Please click on the link below to download and install it.");
const QString LibraryNoLinkText = QStringLiteral(" Please ask your system administrator to install it.");

// The installation's download address of the client library; empty when
// none is given.
QString ClientLibraryURL()
{
    // The address is read from the machine-wide branch, read-only, so no write access is needed. A
    // missing key, a missing value and a value of blanks alone all come back as an empty string,
    // which UpdateDatabaseSection takes as having no link to offer.
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(QLatin1String(InstallationRegistryKey)))
        return QString();
    return reg.ReadStringDef(QStringLiteral("ClientLibraryURL"), QString()).trimmed();
}

// A word-wrapped text item.
TLayoutItem* AddTextItem(TLayoutGroup* aGroup, const QString& aName, const QString& aText)
{
    TLayoutItem* item = AddLayoutItem(aGroup, aName, aText);
    item->CaptionLabel()->setWordWrap(true);
    return item;
}

// The button sits in a row of its own with a stretch after it, so it keeps its natural width at
// the left instead of filling the page. The layout item's name is made by swapping the
// three-letter prefix: "btnDBBackup" gives "liDBBackup", so aName must start with such a prefix.
QPushButton* AddButton(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption, const QString& aGlyph)
{
    auto* button = new QPushButton(aCaption);
    button->setObjectName(aName);
    if (!aGlyph.isEmpty())
        LoadGlyphFromResource(button, aGlyph);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    layout->addStretch(1);
    AddLayoutItem(aGroup, QStringLiteral("li") + aName.mid(3), QString(), row);
    return button;
}

// A section: its caption in the header style over its items (a text item,
// so that the items below keep the page's own style).
TLayoutGroup* AddSection(TLayoutGroup* aParent, const QString& aName, const QString& aCaption)
{
    TLayoutGroup* group = AddLayoutGroup(aParent, aName, QString());
    group->ContentLayout()->setContentsMargins(0, 0, 0, 10);
    // The two-letter prefix is swapped here: "lgTools" names its header "liToolsHeader".
    TLayoutItem* header =
        AddLayoutItem(group, QStringLiteral("li") + aName.mid(2) + QStringLiteral("Header"), aCaption);
    header->SetLookAndFeel(LayoutLAF()->SkinHeader());
    return group;
}

// Walks the tree depth first, adding a folder's own row before those of its contents. For a root
// holding folder A with program P inside, followed by program B, the rows are A at level 1, P at
// level 2 and B at level 1. The rows point into the tree, so they may be used only while its items
// exist.
void CollectEntries(const TToolFolder& aFolder, int aLevel, std::vector<TToolsListEntry>& aEntries)
{
    for (int i = 0; i < aFolder.Count(); ++i)
    {
        const TToolItem* item = aFolder.Items(i);
        TToolsListEntry entry;
        entry.Caption = item->Title();
        entry.Level = aLevel;
        entry.Item = item;
        switch (item->ItemType())
        {
        case titToolsDir:
            entry.Kind = tlekFolder;
            aEntries.push_back(entry);
            CollectEntries(static_cast<const TToolFolder&>(*item), aLevel + 1, aEntries);
            // The folder's row was already added ahead of its children; going on to the common
            // push_back would list it a second time, after them.
            continue;
        case titSysDir:
            entry.Kind = tlekSysDir;
            // The disk is checked when the list is built, so a folder that appears later stays
            // disabled until the next rebuild. The same goes for programs below.
            entry.Enabled = QFileInfo(static_cast<const TToolSysDir&>(*item).SysDir()).isDir();
            break;
        case titProgram:
            entry.Kind = tlekProgram;
            entry.Enabled = QFileInfo(static_cast<const TToolProgram&>(*item).ProgramName()).isFile();
            break;
        }
        aEntries.push_back(entry);
    }
}

// The positions from the root down to aItem; empty when it is not in the tree.
QList<int> ItemPath(const TToolItem* aItem)
{
    // Climbs from the item to the root, putting each index in front, so the result reads from the
    // top down: the second item of the root's first folder gives 0, 1. The root has no parent and
    // gives an empty path. aItem must not be null.
    QList<int> path;
    for (const TToolItem* item = aItem; item->Parent(); item = item->Parent())
        path.prepend(item->Parent()->IndexOf(item));
    return path;
}

// The reverse of ItemPath. Each step is checked against the tree as it is now, so a path that
// leads through something other than a folder, or past the end of one, gives null. An empty path
// gives the root itself.
const TToolItem* ItemAt(const TToolFolder& aRoot, const QList<int>& aPath)
{
    const TToolItem* item = &aRoot;
    for (int index : aPath)
    {
        if (item->ItemType() != titToolsDir)
            return nullptr;
        const auto* folder = static_cast<const TToolFolder*>(item);
        if (index < 0 || index >= folder->Count())
            return nullptr;
        item = folder->Items(index);
    }
    return item;
}

}   // namespace

// ---------------------------------------------------------------- decisions

TDBUpdateSectionState DBUpdateSectionState(const TDBUpdateSectionInput& aInput)
{
    TDBUpdateSectionState state;
    state.Visible = aInput.ODSVersion.compare(TFBConnLibConfig::LatestODSVersion(), Qt::CaseInsensitive) != 0;
    // An up-to-date database needs no update section, and the remaining flags keep their false
    // defaults.
    if (!state.Visible)
        return state;
    state.Enabled = aInput.ConnectionType != dbctNone;
    // UpdateAllowed and ShowLibraryWarning split this condition by whether the library loads, so
    // they are never both true. A local database of a supported older structure without the
    // library gives the warning and no update; a remote one gives neither.
    const bool localSupported =
        aInput.ConnectionType == dbctDBLocal && TFBConnLibConfig::ValidODSVersion(aInput.ODSVersion);
    state.UpdateAllowed = localSupported && aInput.CanLoadNewClientLib;
    state.ShowLibraryWarning = localSupported && !aInput.CanLoadNewClientLib;
    return state;
}

// The values are read afresh at each call, so a refresh after reconnecting sees the new state.
// FDBAccess is a reference, so the access object must outlive this one.
TDBUpdateSectionInput TDBAccessBackStageInfo::UpdateInput() const
{
    TDBUpdateSectionInput input;
    input.ConnectionType = FDBAccess.ConnectionType();
    input.ODSVersion = FDBAccess.DatabaseODSVersion();
    input.CanLoadNewClientLib = TDBAccess::CanLoadFB3Lib();
    return input;
}

QString TDBAccessBackStageInfo::UpdateMessage(TDBConnectionTypeEnum aConnectionType) const
{
    return RemoteDBUpdateMessage(FDBAccess, aConnectionType);
}

std::vector<TToolsListEntry> BuildToolsListEntries(const TToolFolder& aRoot)
{
    // The root gets no row of its own; its direct items start at level 1, matching the first group
    // RebuildToolsList creates.
    std::vector<TToolsListEntry> entries;
    CollectEntries(aRoot, 1, entries);
    return entries;
}

// ---------------------------------------------------------------- TframeOtherBackStageView

TframeOtherBackStageView::TframeOtherBackStageView(QWidget* aOwner) : QWidget(aOwner)
{
    setObjectName(QStringLiteral("frameOtherBackStageView"));
    FToolsSetup = GetConfigAs<TToolsSetup>(QStringLiteral("Tools"));
    FOwnLauncher = std::make_unique<TToolLauncher>();
    CreateControls();
    // No callbacks are assigned yet at this point, so the buttons that depend on them start
    // disabled until the host sets them and calls UpdateDisplay.
    UpdateDisplay();
}

// Defined here rather than in the header because FOwnLauncher's deleter needs the complete
// TToolLauncher, which the header only forward-declares.
TframeOtherBackStageView::~TframeOtherBackStageView() = default;

void TframeOtherBackStageView::CreateControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sbOther"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    lcOther = CreateDataLayout(content);
    lcOther->setObjectName(QStringLiteral("lcOther"));

    lgBackupRestore = AddSection(lcOther, QStringLiteral("lgBackupRestore"), QStringLiteral("Backup & Restore"));
    btnDBBackup = AddButton(lgBackupRestore, QStringLiteral("btnDBBackup"), QStringLiteral("Backup to File..."),
                            QStringLiteral("DATABASE_EXPORT_48"));
    btnDBRestore = AddButton(lgBackupRestore, QStringLiteral("btnDBRestore"), QStringLiteral("Restore from File..."),
                             QStringLiteral("DATABASE_IMPORT_48"));
    auto* noteRow = new TLayoutGroup(QString(), lgBackupRestore, ldHorizontal);
    lgNotLocalNote = noteRow;
    noteRow->setObjectName(QStringLiteral("lgNotLocalNote"));
    noteRow->SetShowCaption(false);
    lgBackupRestore->Add(noteRow);
    TLayoutItem* noteHeader = AddLayoutItem(noteRow, QStringLiteral("liNoteHeader"), QStringLiteral("Note:"));
    noteHeader->SetLookAndFeel(LayoutLAF()->SkinBold());
    AddTextItem(noteRow, QStringLiteral("liNotLocalText"),
                QStringLiteral("The database is not local and cannot be backed up or restored."));
    noteRow->ContentLayout()->addStretch(1);
    connect(btnDBBackup, &QPushButton::clicked, this, &TframeOtherBackStageView::DBBackupClick);
    connect(btnDBRestore, &QPushButton::clicked, this, &TframeOtherBackStageView::DBRestoreClick);

    lgUpdateDatabase = AddSection(lcOther, QStringLiteral("lgUpdateDatabase"), QStringLiteral("Update Database"));
    liUpdateDBInfo = AddTextItem(lgUpdateDatabase, QStringLiteral("liUpdateDBInfo"), QString());
    btnUpdateDatabase = AddButton(lgUpdateDatabase, QStringLiteral("btnUpdateDatabase"),
                                  QStringLiteral("Update Database Version"), QString());
    liLibraryHeader = AddLayoutItem(lgUpdateDatabase, QStringLiteral("liLibraryHeader"), LibraryHeader);
    liLibraryHeader->SetLookAndFeel(LayoutLAF()->SkinHeaderError());
    liLibraryText = AddTextItem(lgUpdateDatabase, QStringLiteral("liLibraryText"), LibraryText);
    liLibraryText->SetLookAndFeel(LayoutLAF()->SkinError());
    lblLibraryLink = new QLabel;
    lblLibraryLink->setObjectName(QStringLiteral("lblLibraryLink"));
    // With external links off, QLabel emits linkActivated instead of opening the address itself,
    // which lets the handler below pass it to ShellOpen.
    lblLibraryLink->setOpenExternalLinks(false);
    lblLibraryLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lblLibraryLink->setCursor(Qt::PointingHandCursor);
    AddLayoutItem(lgUpdateDatabase, QStringLiteral("liLibraryLink"), QString(), lblLibraryLink);
    connect(lblLibraryLink, &QLabel::linkActivated, this, [this](const QString& aLink) { ShellOpen(this, aLink); });
    connect(btnUpdateDatabase, &QPushButton::clicked, this, &TframeOtherBackStageView::UpdateDatabaseClick);

    lgImport = AddSection(lcOther, QStringLiteral("lgImport"), QStringLiteral("Import Client Data"));
    TLayoutItem* importHeader = AddLayoutItem(lgImport, QStringLiteral("liImportHeader"), QStringLiteral("Import"));
    importHeader->SetLookAndFeel(LayoutLAF()->SkinSubHeader());
    btnImportFromFile =
        AddButton(lgImport, QStringLiteral("btnImportFromFile"), QStringLiteral("Import from File..."), QString());
    TLayoutItem* exportHeader =
        AddLayoutItem(lgImport, QStringLiteral("liImportExportHeader"), QStringLiteral("Import/Export"));
    exportHeader->SetLookAndFeel(LayoutLAF()->SkinSubHeader());
    btnImportFromDB =
        AddButton(lgImport, QStringLiteral("btnImportFromDB"),
                  QStringLiteral("Import from %1 Database").arg(QLatin1String(SupportEditionShortName)), QString());
    btnZorazAda = AddButton(lgImport, QStringLiteral("btnZorazAda"), QStringLiteral("Vazed Eriv..."), QString());
    connect(btnImportFromFile, &QPushButton::clicked, this, &TframeOtherBackStageView::ImportFromFileClick);
    connect(btnImportFromDB, &QPushButton::clicked, this, &TframeOtherBackStageView::ImportFromDBClick);
    connect(btnZorazAda, &QPushButton::clicked, this, &TframeOtherBackStageView::ZorazAdaClick);

    lgTools = AddSection(lcOther, QStringLiteral("lgTools"), QStringLiteral("Documents & Tools"));
    lgToolsList = AddLayoutGroup(lgTools, QStringLiteral("lgToolsList"), QString());
    // The doubled ampersand shows as a single one; a lone "&" would mark a keyboard shortcut in a
    // button's text.
    btnConfigureTools = AddButton(lgTools, QStringLiteral("btnConfigureTools"),
                                  QStringLiteral("Configure Documents && Tools"), QStringLiteral("CONFIG_24"));
    connect(btnConfigureTools, &QPushButton::clicked, this, &TframeOtherBackStageView::ConfigureToolsClick);
    // The stretch takes up spare height, keeping the sections together at the top.
    lcOther->ContentLayout()->addStretch(1);
}

void TframeOtherBackStageView::SetDBInfo(std::unique_ptr<IBackStageDBInfo> aInfo)
{
    // Takes ownership and frees the previous source. The page does not change until the next
    // UpdateDisplay.
    FDBInfo = std::move(aInfo);
}

void TframeOtherBackStageView::UpdateDisplay()
{
    // One layout update: nothing is drawn half-built.
    setUpdatesEnabled(false);
    UpdateDatabaseSection();
    btnDBBackup->setEnabled(FBackupRestoreEnabled);
    btnDBRestore->setEnabled(FBackupRestoreEnabled);
    lgNotLocalNote->setVisible(!FBackupRestoreEnabled);
    // The file import runs once its owner handles it; the database import
    // is not part of this program yet: its buttons stay disabled.
    btnImportFromFile->setEnabled(static_cast<bool>(OnImportFromFile));
    btnImportFromDB->setEnabled(false);
    btnZorazAda->setEnabled(false);
    // Needs both the host's callback and the settings, since without settings there would be no
    // list to show afterwards.
    btnConfigureTools->setEnabled(static_cast<bool>(OnConfigureTools) && FToolsSetup);
    RebuildToolsList();
    setUpdatesEnabled(true);
}

void TframeOtherBackStageView::UpdateDatabaseSection()
{
    TDBUpdateSectionInput input;
    if (FDBInfo)
        input = FDBInfo->UpdateInput();
    else
        input.ODSVersion = QStringLiteral("N/A");
    const TDBUpdateSectionState state = DBUpdateSectionState(input);
    lgUpdateDatabase->setVisible(state.Visible);
    // A hidden section's controls keep their old contents; they are all set again once it becomes
    // visible.
    if (!state.Visible)
        return;
    lgUpdateDatabase->setEnabled(state.Enabled);
    liUpdateDBInfo->SetCaption(FDBInfo ? FDBInfo->UpdateMessage(input.ConnectionType) : QString());
    btnUpdateDatabase->setEnabled(state.UpdateAllowed && static_cast<bool>(ShowUpdateDB));
    liLibraryHeader->setVisible(state.ShowLibraryWarning);
    liLibraryText->setVisible(state.ShowLibraryWarning);
    // The registry is read only when the warning is shown; otherwise the empty address also hides
    // the link.
    const QString url = state.ShowLibraryWarning ? ClientLibraryURL() : QString();
    lblLibraryLink->setText(url.isEmpty() ? QString()
                                          : QStringLiteral("<a href=\"%1\">%2</a>").arg(url, url.toHtmlEscaped()));
    LayoutItemOf(lblLibraryLink)->setVisible(!url.isEmpty());
    // The caption is put together from the constant each time, so repeated refreshes do not pile
    // up endings.
    liLibraryText->SetCaption(LibraryText + (url.isEmpty() ? LibraryNoLinkText : LibraryLinkText));
}

void TframeOtherBackStageView::RebuildToolsList()
{
    // The list group is emptied, its items freed.
    const QList<QWidget*> old = lgToolsList->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : old)
        if (w != lgToolsList->CaptionLabel())
            delete w;
    if (!FToolsSetup)
        return;

    // The sub-groups of the levels on the way to the current entry.
    QList<TLayoutGroup*> levels;
    // Adds an indented group, 10 pixels from the left at level 1 and 20 at level 2, and makes it
    // the deepest one in levels.
    auto newLevel = [&levels](TLayoutGroup* aParent, int aLevel) {
        auto* group = new TLayoutGroup(QString(), aParent);
        group->setObjectName(QStringLiteral("lgToolsLevel%1").arg(aLevel));
        group->SetShowCaption(false);
        group->ContentLayout()->setContentsMargins(ToolsListLeftOffset(aLevel), ToolsListTopOffset, 0, 0);
        aParent->Add(group);
        levels << group;
        return group;
    };
    newLevel(lgToolsList, 1);
    int number = 0;
    for (const TToolsListEntry& entry : BuildToolsListEntries(FToolsSetup->Tools()))
    {
        // The group for level n sits at index n - 1, and groups deeper than the entry are
        // forgotten here, though their widgets stay on the page. With folder A, its program P and
        // then program B, levels holds two groups after A; P goes into the second, and B at level
        // 1 drops it and goes into the first.
        while (levels.size() > entry.Level)
            levels.removeLast();
        TLayoutGroup* group = levels.value(entry.Level - 1);
        if (!group)
            continue;
        // Folders and links share this counter, so a folder followed by its program become
        // liToolFolder1 and liTool2.
        ++number;
        if (entry.Kind == tlekFolder)
        {
            TLayoutItem* caption = AddLayoutItem(group, QStringLiteral("liToolFolder%1").arg(number), entry.Caption);
            caption->SetLookAndFeel(LayoutLAF()->SkinSubHeader());
            newLevel(group, entry.Level + 1);
            continue;
        }
        // A missing file or folder shows as plain, disabled text.
        auto* link =
            new QLabel(entry.Enabled ? QStringLiteral("<a href=\"#\">%1</a>").arg(entry.Caption.toHtmlEscaped())
                                     : entry.Caption.toHtmlEscaped());
        link->setObjectName(QStringLiteral("lblTool%1").arg(number));
        link->setTextFormat(Qt::RichText);
        // Gives assistive tools the plain title instead of the markup.
        link->setAccessibleName(entry.Caption);
        link->setCursor(Qt::PointingHandCursor);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        link->setEnabled(entry.Enabled);
        link->setContentsMargins(0, 0, 0, ToolsListLinkBottomOffset);
        AddLayoutItem(group, QStringLiteral("liTool%1").arg(number), QString(), link);
        // The item is looked up again at the click: the settings may have
        // been reloaded since the list was built.
        const QList<int> path = ItemPath(entry.Item);
        connect(link, &QLabel::linkActivated, this, [this, path] {
            const TToolItem* item = FToolsSetup ? ItemAt(FToolsSetup->Tools(), path) : nullptr;
            if (item)
                ToolItemClick(item);
        });
    }
}

void TframeOtherBackStageView::ToolItemClick(const TToolItem* aItem)
{
    if (!aItem)
        return;
    // A launcher set by the host takes precedence over the page's own. A failure that brings no
    // error text is passed over silently.
    TToolLauncher& launcher = FLauncher ? *FLauncher : *FOwnLauncher;
    QString error;
    if (!RunToolItem(*aItem, launcher, &error) && !error.isEmpty())
        Ui().ShowMessage(error);
}

void TframeOtherBackStageView::DBBackupClick()
{
    // Calling an empty std::function throws, so each handler tests its callback first. These
    // methods are public and can be called even when the button is disabled.
    if (OnDBBackup)
        OnDBBackup(this);
}

void TframeOtherBackStageView::DBRestoreClick()
{
    if (OnDBRestore)
        OnDBRestore(this);
}

void TframeOtherBackStageView::ImportFromFileClick()
{
    if (OnImportFromFile)
        OnImportFromFile(this);
}

void TframeOtherBackStageView::ImportFromDBClick()
{
    // UpdateDisplay keeps this button and btnZorazAda disabled, so their callbacks are reached
    // only by calling the methods directly.
    if (OnImportFromDB)
        OnImportFromDB(this);
}

void TframeOtherBackStageView::ZorazAdaClick()
{
    if (OnZorazAda)
        OnZorazAda(this);
}

void TframeOtherBackStageView::UpdateDatabaseClick()
{
    if (!ShowUpdateDB)
        return;
    // Disabled first so that the update cannot be started a second time while its window is open.
    lgUpdateDatabase->setEnabled(false);
    btnUpdateDatabase->setEnabled(false);
    // The order matters: data is disconnected before the update window runs and connected again
    // after it, whatever its outcome, as ShowUpdateDB returns nothing.
    if (OnDisconnectData)
        OnDisconnectData(this);
    ShowUpdateDB();
    lgUpdateDatabase->setEnabled(true);
    if (OnConnectData)
        OnConnectData(this);
    // Must come after reconnecting, so that it reads the database's present structure version. It
    // also decides whether the button, still disabled from above, is enabled again; if the
    // structure is now the latest, the whole section disappears.
    UpdateDatabaseSection();
}

void TframeOtherBackStageView::ConfigureToolsClick()
{
    // The callback runs only if assigned, and a false result leaves the existing list and its
    // links untouched.
    if (OnConfigureTools && OnConfigureTools())
        RebuildToolsList();
}
