/*
 * Builds the tools tree from numbered INI sections, writes it back and starts its items.
 * LoadSettings clears the tree, fills it through the recursive LoadFolder, then applies the
 * one-time macro file, removals before additions. Macros and old document paths are resolved while
 * loading, so the tree holds expanded paths and SaveSettings writes those. The application folder
 * override is shared by the whole process and must be set before loading to affect these paths.
 * RunToolItem checks an item against the disk again before it hands it to the launcher.
 */
#include "core/ToolsSetup.h"

#include "core/IUi.h"
#include "core/NumberedSections.h"
#include "core/SystemFolders.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "platform/trace/Trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <unistd.h>

namespace {

const QString ToolsSection = QStringLiteral("QOR_Tools");
const QString ItemPrefix = QStringLiteral("QOR_Tool");
const QString RemoveSection = QStringLiteral("RemoveTools");

// The static is made at the first call, so the override can be used whatever the order in which
// other statics are set up. Empty means no override.
QString& ApplicationFolderOverride()
{
    static QString folder;
    return folder;
}

QString WithoutTrailingSlash(const QString& aPath)
{
    QString p = aPath;
    // The size test keeps the root: "/" stays "/", while "/opt/pelx//" becomes "/opt/pelx".
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// Replaces the first occurrence of aMacro, letters compared without regard
// to case.
QString ReplaceFirstMacro(const QString& aValue, const QString& aMacro, const QString& aBy)
{
    // The position found in the upper-cased copy is applied to the original text, which relies on
    // UpperCaseAscii keeping every character in its place.
    const int at = UpperCaseAscii(aValue).indexOf(UpperCaseAscii(aMacro));
    if (at < 0)
        return aValue;
    QString out = aValue;
    out.replace(at, aMacro.size(), aBy);
    return out;
}

bool ContainsText(const QString& aText, const QString& aPart)
{
    // An empty part is contained in every text, so RemoveTools must not be given an empty value
    // with type 0; LoadSettings filters blank ones out.
    return UpperCaseAscii(aText).contains(UpperCaseAscii(aPart));
}

// Settings of older versions pointed into a "Documents" folder beside the
// program; those files now live in the shared documents folder.
QString RelocateDocuments(const QString& aValue)
{
    const QString oldFolder = WithoutTrailingSlash(ToolsApplicationFolder()) + QStringLiteral("/Documents");
    const QString newFolder = WithoutTrailingSlash(GetCommonDocumentsFolder());
    // Without the shared folder on disk the stored path is kept, since moving it would point to
    // nothing.
    if (!QFileInfo(newFolder).isDir() || oldFolder == newFolder)
        return aValue;
    // Whole folder names only: "/opt/pelx/Documents2" is not inside it.
    if (!aValue.startsWith(oldFolder))
        return aValue;
    // With "/opt/pelx/Documents" as the old folder, "/opt/pelx/Documents/a/run" leaves "/a/run",
    // which is put behind the new folder. An empty rest means the value was the old folder itself,
    // and it becomes the new one.
    const QString rest = aValue.mid(oldFolder.size());
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('/')))
        return aValue;
    return newFolder + rest;
}

// The one-time file puts programs into the menu, so it is taken only from
// the installer or the user: owned by the system administrator or by this
// user, and not writable by everyone.
bool TrustedMacroFile(const QString& aFileName)
{
    const QFileInfo info(aFileName);
    if (!info.isFile())
        return false;
    const uint owner = info.ownerId();
    const bool trusted = (owner == 0 || owner == static_cast<uint>(::getuid())) &&
                         !info.permissions().testFlag(QFileDevice::WriteOther);
    // A missing file has already returned above without a trace; this reports a file that exists
    // but is refused.
    if (!trusted && TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("ToolsMacro.INI ignored (owner or permissions)"), aFileName);
    return trusted;
}

// Loads the items aPrefix + 1 .. aPrefix + aCount of aINIFile into
// aTarget, merging with what it holds.
void LoadFolder(const TMemIniFile& aINIFile, const QString& aPrefix, TToolFolder& aTarget, int aCount)
{
    for (int n : NumberedSections(aINIFile, aPrefix, 1, aCount))
    {
        const QString section = aPrefix + IntToStr(n);
        const QString title = aINIFile.ReadString(section, QStringLiteral("Title"), QString());
        // An entry without a visible title gets no menu item, and a folder skipped here takes its
        // whole branch with it, since its sub-sections are not read.
        if (title.trimmed().isEmpty())
            continue;
        const int type = aINIFile.ReadInteger(section, QStringLiteral("Type"), titProgram);
        switch (type)
        {
        case titToolsDir:
        {
            // A folder with the same title is reused, so the macro file can add entries to a
            // folder the agent already has instead of making a second one.
            TToolFolder* folder = aTarget.ByName(title);
            if (!folder)
                folder = aTarget.AddFolder(title);
            // The section name plus a dot is the prefix one level down: folder "QOR_Tool2" with
            // Count 3 reads "QOR_Tool2.1" to "QOR_Tool2.3".
            LoadFolder(aINIFile, section + QLatin1Char('.'), *folder,
                       aINIFile.ReadInteger(section, QStringLiteral("Count"), 0));
            break;
        }
        case titSysDir:
        {
            const QString dir = ExpandToolsMacros(aINIFile.ReadString(section, QStringLiteral("SysDir"), QString()));
            // The first entry of a title wins and keeps its folder, unlike a program, whose title
            // and working folder are overwritten by a later entry.
            if (aTarget.SysDirIndex(title) < 0)
                aTarget.AddSysDir(title, dir);
            break;
        }
        case titProgram:
        {
            // Documents are relocated before macros are expanded, so the old folder is recognised
            // where the settings spell its path out.
            QString program = RelocateDocuments(aINIFile.ReadString(section, QStringLiteral("Program"), QString()));
            QString workingDir =
                RelocateDocuments(aINIFile.ReadString(section, QStringLiteral("WorkingDir"), QString()));
            // An old fault wrote the documents folder with a doubled separator.
            const QString doubled = QStringLiteral("//Documents");
            const int at = workingDir.indexOf(doubled);
            // The folder name goes together with both slashes: "%DOCSDIR%//Documents" becomes
            // "%DOCSDIR%", which is expanded further down. A path that exists as written is left
            // alone.
            if (at >= 0 && !QFileInfo(workingDir).isDir())
                workingDir.remove(at, doubled.size());
            try
            {
                program = ResolveShellPath(ExpandToolsMacros(program));
            }
            catch (const EOSError&)
            {
                // This continues the loop over the sections, not the switch. The program is left
                // out of the tree, so the next SaveSettings drops it from the settings too.
                continue;
            }
            if (!QFileInfo(program).isFile())
                continue;
            if (!workingDir.isEmpty())
                workingDir = ExpandToolsMacros(workingDir);
            if (program.trimmed().isEmpty())
                continue;
            // The lookup uses the resolved path, the form in which AddProgram stored it. Two
            // entries for one program in the same folder therefore end as one item with the later
            // title and working folder; the same program in another folder is not touched.
            const int index = aTarget.ProgramIndex(program);
            if (index < 0)
                aTarget.AddProgram(title, program, workingDir);
            else if (auto* existing = dynamic_cast<TToolProgram*>(aTarget.Items(index)))
            {
                existing->SetTitle(title);
                existing->SetWorkingDir(workingDir);
            }
            break;
        }
        // An unknown type makes no item, and because SaveSettings rewrites the sections from the
        // tree, such an entry is gone after the next save.
        default:
            break;
        }
    }
}

// Removes, at any depth, the items whose title contains (aType 0) or
// equals (aType 1) aValue without regard to case.
void RemoveTools(TToolFolder& aFolder, int aType, const QString& aValue)
{
    // Runs from the end because Delete(i) moves the later items down by one; the positions still
    // to be visited stay valid.
    for (int i = aFolder.Count() - 1; i >= 0; --i)
    {
        TToolItem* item = aFolder.Items(i);
        // The value "calc" with type 0 matches "My Calculator"; with type 1 it matches "Calc" but
        // not "Calculator". A matching folder goes with all it holds, and its items are not tested
        // one by one.
        const bool match = aType == 0 ? ContainsText(item->Title(), aValue) : SameText(item->Title(), aValue);
        if (match)
            aFolder.Delete(i);
        else if (auto* folder = dynamic_cast<TToolFolder*>(item))
            RemoveTools(*folder, aType, aValue);
    }
}

// Writes the layout LoadFolder reads: the same prefix rule, with each nested folder's Count in its
// own section. The root's Count is written by SaveSettings.
void SaveFolder(TMemIniFile& aINIFile, const QString& aPrefix, const TToolFolder& aFolder)
{
    for (int i = 0; i < aFolder.Count(); ++i)
    {
        const TToolItem* item = aFolder.Items(i);
        // Numbers follow the current order from 1 without gaps, so MoveUp, MoveDown and deletions
        // show in the section names after a save.
        const QString section = aPrefix + IntToStr(i + 1);
        aINIFile.WriteString(section, QStringLiteral("Title"), item->Title());
        aINIFile.WriteInteger(section, QStringLiteral("Type"), item->ItemType());
        if (auto* program = dynamic_cast<const TToolProgram*>(item))
        {
            aINIFile.WriteString(section, QStringLiteral("Program"), program->ProgramName());
            aINIFile.WriteString(section, QStringLiteral("WorkingDir"), program->WorkingDir());
        }
        else if (auto* folder = dynamic_cast<const TToolFolder*>(item))
        {
            aINIFile.WriteInteger(section, QStringLiteral("Count"), folder->Count());
            SaveFolder(aINIFile, section + QLatin1Char('.'), *folder);
        }
        else if (auto* sysDir = dynamic_cast<const TToolSysDir*>(item))
            aINIFile.WriteString(section, QStringLiteral("SysDir"), sysDir->SysDir());
    }
}

}  // namespace

// -------------------------------------------------------------- TToolItem

TToolItem::TToolItem(TToolFolder* aParent, const QString& aTitle, TToolsItemType aItemType)
    : FTitle(aTitle), FToolParent(aParent), FItemType(aItemType)
{
}

TToolItem::~TToolItem() = default;

void TToolItem::Assign(const TToolItem& aItem)
{
    // The parent and the kind are not copied: the item stays where it is in the tree and keeps the
    // type it was made with.
    FTitle = aItem.FTitle;
}

// ----------------------------------------------------------- TToolProgram

TToolProgram::TToolProgram(TToolFolder* aParent, const QString& aTitle, const QString& aProgram,
                           const QString& aWorkingDir)
    : TToolItem(aParent, aTitle, titProgram), FWorkingDir(aWorkingDir), FProgramName(aProgram)
{
}

void TToolProgram::Assign(const TToolItem& aItem)
{
    TToolItem::Assign(aItem);
    // From an item of another kind just the title is taken; the program and working folder keep
    // their values.
    if (auto* program = dynamic_cast<const TToolProgram*>(&aItem))
    {
        FProgramName = program->FProgramName;
        FWorkingDir = program->FWorkingDir;
    }
}

// Lets TToolFolder::Assign make a copy without knowing the item's kind. The program and working
// folder are empty until Assign is called on the new item.
std::unique_ptr<TToolItem> TToolProgram::CreateOfSameKind(TToolFolder* aParent, const QString& aTitle) const
{
    return std::make_unique<TToolProgram>(aParent, aTitle);
}

// ------------------------------------------------------------ TToolSysDir

TToolSysDir::TToolSysDir(TToolFolder* aParent, const QString& aTitle, const QString& aSysDir)
    : TToolItem(aParent, aTitle, titSysDir), FSysDir(aSysDir)
{
}

void TToolSysDir::Assign(const TToolItem& aItem)
{
    TToolItem::Assign(aItem);
    if (auto* sysDir = dynamic_cast<const TToolSysDir*>(&aItem))
        FSysDir = sysDir->FSysDir;
}

std::unique_ptr<TToolItem> TToolSysDir::CreateOfSameKind(TToolFolder* aParent, const QString& aTitle) const
{
    return std::make_unique<TToolSysDir>(aParent, aTitle);
}

// ------------------------------------------------------------ TToolFolder

TToolFolder::TToolFolder(TToolFolder* aParent, const QString& aTitle) : TToolItem(aParent, aTitle, titToolsDir) {}

TToolFolder::~TToolFolder() = default;

void TToolFolder::Assign(const TToolItem& aItem)
{
    if (&aItem == this)
        return;
    // A source that is not a folder gives its title alone, and the items of this folder stay.
    auto* source = dynamic_cast<const TToolFolder*>(&aItem);
    if (!source)
    {
        TToolItem::Assign(aItem);
        return;
    }
    // Copying a folder into one of its own sub-folders: clearing this folder
    // would change the source while it is copied, so copy a snapshot.
    for (const TToolFolder* up = FToolParent; up; up = up->Parent())
        if (up == source)
        {
            // The snapshot has no parent, so filling it does not enter this branch again. If A
            // holds B and B is assigned from A, the snapshot first gets its own copy of B; then B
            // is cleared and receives that copy together with A's title.
            TToolFolder snapshot(nullptr, QString());
            snapshot.Assign(*source);
            Assign(snapshot);
            return;
        }
    TToolItem::Assign(aItem);
    Clear();
    for (const TToolItem* item : source->FItems)
    {
        std::unique_ptr<TToolItem> copy = item->CreateOfSameKind(this, QString());
        // AddItem takes ownership and returns the same object, which Assign then fills. For a
        // sub-folder that call runs this method one level down, which makes the copy deep.
        TToolItem* added = AddItem(std::move(copy));
        added->Assign(*item);
    }
}

std::unique_ptr<TToolItem> TToolFolder::CreateOfSameKind(TToolFolder* aParent, const QString& aTitle) const
{
    return std::make_unique<TToolFolder>(aParent, aTitle);
}

TToolFolder* TToolFolder::AddFolder(const QString& aTitle)
{
    // The cast holds because AddItem returns the very object made here; it returns null just for a
    // null argument. The same goes for AddProgram and AddSysDir.
    return static_cast<TToolFolder*>(AddItem(std::make_unique<TToolFolder>(this, aTitle)));
}

TToolProgram* TToolFolder::AddProgram(const QString& aTitle, const QString& aProgram, const QString& aWorkingDir)
{
    return static_cast<TToolProgram*>(AddItem(std::make_unique<TToolProgram>(this, aTitle, aProgram, aWorkingDir)));
}

TToolSysDir* TToolFolder::AddSysDir(const QString& aTitle, const QString& aSysDir)
{
    return static_cast<TToolSysDir*>(AddItem(std::make_unique<TToolSysDir>(this, aTitle, aSysDir)));
}

TToolItem* TToolFolder::AddItem(std::unique_ptr<TToolItem> aItem)
{
    if (!aItem)
        return nullptr;
    // The plain pointer is taken first, as aItem is empty once it has been moved into the list.
    // The list owns the item from then on, so the returned pointer is valid until the item is
    // removed.
    TToolItem* item = aItem.get();
    item->FToolParent = this;
    FItems.Add(std::move(aItem));
    return item;
}

void TToolFolder::Clear()
{
    FItems.Clear();
}

void TToolFolder::RemoveItem(TToolItem* aItem)
{
    FItems.Remove(aItem);
}

std::unique_ptr<TToolItem> TToolFolder::ExtractItem(TToolItem* aItem)
{
    std::unique_ptr<TToolItem> item = FItems.Extract(aItem);
    // Extract gives null for an item not held here, and then there is no parent to reset. The
    // caller owns the result: letting it go unused frees the item.
    if (item)
        item->FToolParent = nullptr;
    return item;
}

void TToolFolder::Delete(int aIdx)
{
    FItems.Delete(aIdx);
}

void TToolFolder::MoveUp(TToolItem* aTI)
{
    const int i = FItems.IndexOf(aTI);
    // One test covers both cases that must do nothing: 0 for the first item and -1 for an item not
    // in the list.
    if (i > 0)
        FItems.Exchange(i, i - 1);
}

void TToolFolder::MoveDown(TToolItem* aTI)
{
    const int i = FItems.IndexOf(aTI);
    // The lower bound is needed here, because -1 for an item not held would pass the upper test
    // and exchange position -1.
    if (i >= 0 && i < FItems.Count() - 1)
        FItems.Exchange(i, i + 1);
}

TToolFolder* TToolFolder::ByName(const QString& aName) const
{
    // Sub-folders of sub-folders are not searched, so equal titles at different depths stay apart
    // when LoadFolder merges.
    for (TToolItem* item : FItems)
        if (auto* folder = dynamic_cast<TToolFolder*>(item); folder && SameText(folder->Title(), aName))
            return folder;
    return nullptr;
}

bool TToolFolder::FolderExists(const QString& aName) const
{
    return ByName(aName) != nullptr;
}

int TToolFolder::ProgramIndex(const QString& aName) const
{
    // The comparison is exact, letter case included, so a caller has to pass the path in the form
    // it was stored.
    for (int i = 0; i < FItems.Count(); ++i)
        if (auto* program = dynamic_cast<const TToolProgram*>(FItems[i]); program && program->ProgramName() == aName)
            return i;
    return -1;
}

int TToolFolder::SysDirIndex(const QString& aName) const
{
    for (int i = 0; i < FItems.Count(); ++i)
        if (FItems[i]->ItemType() == titSysDir && SameText(FItems[i]->Title(), aName))
            return i;
    return -1;
}

// ------------------------------------------------------------ TToolsSetup

TToolsSetup::TToolsSetup(TMemIniFile* aIF)
    : TBaseConfig(aIF), FToolsFolder(std::make_unique<TToolFolder>(nullptr, QStringLiteral("Root")))
{
}

TToolsSetup::~TToolsSetup() = default;

QString TToolsSetup::ToolsMacroFileName()
{
    return GetCommonAppDataMakerFolder() + QStringLiteral("ToolsMacro.INI");
}

void TToolsSetup::SetShowToolsMenu(bool aValue)
{
    // An unchanged value raises no event. The field is set before the call, so a handler that
    // reads ShowToolsMenu gets the new value.
    if (aValue == FShowToolsMenu)
        return;
    FShowToolsMenu = aValue;
    if (FOnShowToolsMenuChanged.Assigned())
        FOnShowToolsMenuChanged(this);
}

void TToolsSetup::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(QStringLiteral("TToolsSetup.LoadSettings"));
    TBaseConfig::LoadSettings(aINIFile);
    // The tree is the loaded text's: at a second login the previous
    // agent's tools must not stay behind or merge into the next one's.
    FToolsFolder->Clear();
    // If the value changes, the handler runs here, while the tree is still empty; it cannot read
    // the new tools yet.
    SetShowToolsMenu(aINIFile.ReadBool(ToolsSection, QStringLiteral("Visible"), true));
    // A missing Count reads as -1 and, like 0, leaves the tree empty.
    const int count = aINIFile.ReadInteger(ToolsSection, QStringLiteral("Count"), -1);
    if (count > 0)
        LoadFolder(aINIFile, ItemPrefix, *FToolsFolder, count);

    const QString macroFile = ToolsMacroFileName();
    if (TrustedMacroFile(macroFile))
    {
        {
            // The inner block ends the life of the reader before the file is deleted below.
            const TMemIniFile macros(macroFile);
            const int removals = macros.ReadInteger(RemoveSection, QStringLiteral("Count"), 0);
            // Removals are numbered from 0 while tools are numbered from 1: a Count of 2 covers
            // "RemoveTools0" and "RemoveTools1".
            if (removals > 0)
                for (int i : NumberedSections(macros, RemoveSection, 0, removals - 1))
                {
                    const QString section = RemoveSection + IntToStr(i);
                    const int type = macros.ReadInteger(section, QStringLiteral("Type"), -1);
                    const QString value = macros.ReadString(section, QStringLiteral("Value"), QString());
                    // A missing Type reads as -1 and is skipped, so an incomplete entry removes
                    // nothing.
                    if ((type == 0 || type == 1) && !value.trimmed().isEmpty())
                        RemoveTools(*FToolsFolder, type, value);
                }
            // Additions come after removals; in the other order a removal could take out a tool
            // this same file brings. The result is in the tree alone until SaveSettings writes it.
            const int added = macros.ReadInteger(ToolsSection, QStringLiteral("Count"), 0);
            if (added > 0)
                LoadFolder(macros, ItemPrefix, *FToolsFolder, added);
        }
        // Its instructions apply once; a file that cannot be deleted is
        // applied again at the next load.
        QFile::remove(macroFile);
    }
}

void TToolsSetup::SaveSettings(TMemIniFile& aINIFile)
{
    QStringList sections;
    aINIFile.ReadSections(sections);
    // Erasing first keeps old entries from outliving a shorter tree: after going from five tools
    // to three, "QOR_Tool4" and "QOR_Tool5" would remain. The prefix also matches "QOR_Tools", so
    // its two values must be written after this loop.
    for (const QString& section : sections)
        if (section.size() >= ItemPrefix.size() && SameText(section.left(ItemPrefix.size()), ItemPrefix))
            aINIFile.EraseSection(section);
    aINIFile.WriteBool(ToolsSection, QStringLiteral("Visible"), FShowToolsMenu);
    aINIFile.WriteInteger(ToolsSection, QStringLiteral("Count"), FToolsFolder->Count());
    SaveFolder(aINIFile, ItemPrefix, *FToolsFolder);
    TBaseConfig::SaveSettings(aINIFile);
}

// ------------------------------------------------------- macros, folders

QString ToolsApplicationFolder()
{
    const QString& over = ApplicationFolderOverride();
    return over.isEmpty() ? QCoreApplication::applicationDirPath() : WithoutTrailingSlash(over);
}

void SetToolsApplicationFolder(const QString& aFolder)
{
    // Kept as given and trimmed when read. A tree already loaded keeps the paths expanded with the
    // former folder.
    ApplicationFolderOverride() = aFolder;
}

QString ExpandToolsMacros(const QString& aValue)
{
    // The folder comes without a trailing slash, so the text has to bring its own: with
    // "/opt/pelx", "%AppDir%/bin/a" becomes "/opt/pelx/bin/a". Each step works on the result of
    // the one before.
    QString v = ReplaceFirstMacro(aValue, QStringLiteral("%APPDIR%"), WithoutTrailingSlash(ToolsApplicationFolder()));
    v = ReplaceFirstMacro(v, QStringLiteral("%DOCSDIR%"), WithoutTrailingSlash(GetCommonDocumentsFolder()));
    v = ReplaceFirstMacro(v, QStringLiteral("%SAMPLEDIR%"), WithoutTrailingSlash(GetSampleImportDataFolder()));
    return v;
}

// --------------------------------------------------------------- running

TToolLauncher::~TToolLauncher() = default;

bool TToolLauncher::StartProgram(const QString& aProgram, const QStringList& aArguments, const QString& aWorkingDir)
{
    // The program itself, never a shell: nothing in the path or arguments
    // is interpreted.
    return QProcess::startDetached(aProgram, aArguments, aWorkingDir);
}

bool TToolLauncher::OpenFolder(const QString& aFolder)
{
    // fromLocalFile keeps characters such as "#" and "?" as part of the path, where parsing the
    // text as an address would split it there.
    return Ui().OpenUrl(QUrl::fromLocalFile(aFolder));
}

bool RunToolItem(const TToolItem& aItem, TToolLauncher& aLauncher, QString* aError)
{
    auto fail = [aError](const QString& aText) {
        if (aError)
            *aError = aText;
        return false;
    };
    // Cleared first, so that no text of an earlier call remains after a success or for a menu
    // folder.
    if (aError)
        aError->clear();
    if (auto* program = dynamic_cast<const TToolProgram*>(&aItem))
    {
        QString path;
        try
        {
            // Resolved again because SetProgramName can store a path LoadFolder never saw, and the
            // file may have gone since loading.
            path = ResolveShellPath(program->ProgramName());
        }
        catch (const EOSError&)
        {
            return fail(QStringLiteral("The program \"%1\" cannot be found.").arg(program->ProgramName()));
        }
        const QFileInfo info(path);
        if (!info.isFile() || !info.isExecutable())
            return fail(QStringLiteral("\"%1\" is not a program that can be started.").arg(path));
        const QString workingDir = program->WorkingDir();
        // An empty working folder is allowed and passed on as it is; the launcher then uses the
        // current folder.
        if (!workingDir.isEmpty() && !QFileInfo(workingDir).isDir())
            return fail(QStringLiteral("The working folder \"%1\" does not exist.").arg(workingDir));
        if (!aLauncher.StartProgram(path, QStringList(), workingDir))
            return fail(QStringLiteral("The program \"%1\" could not be started.").arg(path));
        return true;
    }
    if (auto* sysDir = dynamic_cast<const TToolSysDir*>(&aItem))
    {
        if (!QFileInfo(sysDir->SysDir()).isDir())
            return fail(QStringLiteral("The folder \"%1\" does not exist.").arg(sysDir->SysDir()));
        // A relative folder is made absolute against the current folder, so the address names a
        // full path.
        if (!aLauncher.OpenFolder(QFileInfo(sysDir->SysDir()).absoluteFilePath()))
            return fail(QStringLiteral("The folder \"%1\" could not be opened.").arg(sysDir->SysDir()));
        return true;
    }
    return false;
}
