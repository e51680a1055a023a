#pragma once
// The agent's Tools menu: a tree of folders whose leaves start programs or
// open folders, kept in the agent's settings ("Tools"; sections "QOR_Tools"
// and "QOR_Tool1", "QOR_Tool1.1" ...). An installer can add entries, and
// name entries to remove, in the one-time file "ToolsMacro.INI" of the
// all-users maker folder; the next load applies it and deletes it.
//
// Starting a tool never involves a shell: the program's path goes to the
// system as it is, with no arguments, and a folder is opened as a local
// file address.
#include "core/Config.h"
#include "core/NotifyEvents.h"

#include <QStringList>

class TToolFolder;

// Stored as these numbers.
enum TToolsItemType
{
    titProgram = 0,    // a program to run
    titToolsDir = 1,   // a folder of the menu
    titSysDir = 2      // a folder to open
};

class TToolItem
{
public:
    virtual ~TToolItem();
    TToolItem(const TToolItem&) = delete;
    TToolItem& operator=(const TToolItem&) = delete;

    // The menu caption.
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& aValue) { FTitle = aValue; }
    // The folder holding the item; null for the root and for an item taken
    // out of its folder.
    TToolFolder* Parent() const { return FToolParent; }
    TToolsItemType ItemType() const { return FItemType; }

    // Copies the title; each kind copies its own values from an item of the
    // same kind.
    virtual void Assign(const TToolItem& aItem);
    // A new empty item of the same kind (the kind's constructor).
    virtual std::unique_ptr<TToolItem> CreateOfSameKind(TToolFolder* aParent, const QString& aTitle) const = 0;

protected:
    TToolItem(TToolFolder* aParent, const QString& aTitle, TToolsItemType aItemType);

private:
    friend class TToolFolder;
    QString FTitle;
    TToolFolder* FToolParent;
    TToolsItemType FItemType;
};

class TToolProgram : public TToolItem
{
public:
    TToolProgram(TToolFolder* aParent, const QString& aTitle, const QString& aProgram = QString(),
                 const QString& aWorkingDir = QString());

    // The full path of the program.
    const QString& ProgramName() const { return FProgramName; }
    void SetProgramName(const QString& aValue) { FProgramName = aValue; }
    const QString& WorkingDir() const { return FWorkingDir; }
    void SetWorkingDir(const QString& aValue) { FWorkingDir = aValue; }

    void Assign(const TToolItem& aItem) override;
    std::unique_ptr<TToolItem> CreateOfSameKind(TToolFolder* aParent, const QString& aTitle) const override;

private:
    QString FWorkingDir;
    QString FProgramName;
};

class TToolSysDir : public TToolItem
{
public:
    TToolSysDir(TToolFolder* aParent, const QString& aTitle, const QString& aSysDir = QString());

    // The folder to open.
    const QString& SysDir() const { return FSysDir; }
    void SetSysDir(const QString& aValue) { FSysDir = aValue; }

    void Assign(const TToolItem& aItem) override;
    std::unique_ptr<TToolItem> CreateOfSameKind(TToolFolder* aParent, const QString& aTitle) const override;

private:
    QString FSysDir;
};

class TToolFolder : public TToolItem
{
public:
    TToolFolder(TToolFolder* aParent, const QString& aTitle);
    ~TToolFolder() override;

    int Count() const { return FItems.Count(); }
    // Raises EListError outside 0..Count-1.
    TToolItem* Items(int aIndex) const { return FItems.Items(aIndex); }
    int IndexOf(const TToolItem* aItem) const { return FItems.IndexOf(aItem); }

    // The title and, from a folder, a deep copy of its items (this folder's
    // own items are freed first). Copying a folder into itself changes
    // nothing; copying one into a folder inside it copies it as it was.
    void Assign(const TToolItem& aItem) override;
    std::unique_ptr<TToolItem> CreateOfSameKind(TToolFolder* aParent, const QString& aTitle) const override;

    // Create the item in this folder, append it and return it.
    TToolFolder* AddFolder(const QString& aTitle);
    TToolProgram* AddProgram(const QString& aTitle, const QString& aProgram, const QString& aWorkingDir);
    TToolSysDir* AddSysDir(const QString& aTitle, const QString& aSysDir);
    // Appends an item (taken out of its folder before) and makes this folder
    // its parent; returns it. A null item is ignored.
    TToolItem* AddItem(std::unique_ptr<TToolItem> aItem);

    // Removes and frees all items.
    void Clear();
    // Removes and frees the item; nothing when this folder does not hold it.
    void RemoveItem(TToolItem* aItem);
    // Removes the item without freeing it; null when this folder does not
    // hold it. The item then has no parent.
    std::unique_ptr<TToolItem> ExtractItem(TToolItem* aItem);
    // Removes and frees the item at the position (EListError outside).
    void Delete(int aIdx);
    // Exchanges the item with the one before / after it; nothing for the
    // first / last item or one this folder does not hold.
    void MoveUp(TToolItem* aTI);
    void MoveDown(TToolItem* aTI);

    // The first direct sub-folder whose title equals aName without regard to
    // case; null when there is none.
    TToolFolder* ByName(const QString& aName) const;
    bool FolderExists(const QString& aName) const;
    // The position of the first direct program item whose ProgramName is
    // aName (paths compare as written); -1 when none.
    int ProgramIndex(const QString& aName) const;
    // The position of the first direct system-folder item whose Title equals
    // aName without regard to case; -1 when none.
    int SysDirIndex(const QString& aName) const;

private:
    TObjectList<TToolItem> FItems;
};

class TToolsSetup : public TBaseConfig
{
public:
    // The root folder "Root" is made first.
    explicit TToolsSetup(TMemIniFile* aIF);
    ~TToolsSetup() override;

    // Replaces the tree by the text's (macros expanded, old document paths
    // moved, programs that cannot be found left out), then applies
    // "ToolsMacro.INI" when it exists and deletes it. The file is taken only
    // when owned by the system administrator or this user and not writable
    // by everyone. Errors are traced and raised again.
    void LoadSettings(TMemIniFile& aINIFile) override;
    // Replaces every section whose name starts with "QOR_Tool" by the tree.
    void SaveSettings(TMemIniFile& aINIFile) override;

    TToolFolder& Tools() const { return *FToolsFolder; }
    bool ShowToolsMenu() const { return FShowToolsMenu; }
    // Calls OnShowToolsMenuChanged (with this object) when the value changes.
    void SetShowToolsMenu(bool aValue);
    const TNotifyEvent& OnShowToolsMenuChanged() const { return FOnShowToolsMenuChanged; }
    void SetOnShowToolsMenuChanged(const TNotifyEvent& aValue) { FOnShowToolsMenuChanged = aValue; }

    // The one-time file: GetCommonAppDataMakerFolder + "ToolsMacro.INI".
    static QString ToolsMacroFileName();

private:
    std::unique_ptr<TToolFolder> FToolsFolder;
    bool FShowToolsMenu = true;
    TNotifyEvent FOnShowToolsMenuChanged;
};

// The folder "%APPDIR%" stands for and old settings' documents lived in:
// the program file's folder unless set otherwise (tests, portable set-ups;
// an empty folder restores the program file's).
QString ToolsApplicationFolder();
void SetToolsApplicationFolder(const QString& aFolder);

// Replaces the first occurrence, without regard to case, of each of
// "%APPDIR%", "%DOCSDIR%" and "%SAMPLEDIR%" by the program's folder, the
// shared documents folder and the sample import data folder (each without
// a trailing '/').
QString ExpandToolsMacros(const QString& aValue);

// How tools start: programs as separate processes, folders in the file
// manager. Tests put in a launcher that only records.
class TToolLauncher
{
public:
    virtual ~TToolLauncher();
    // Starts aProgram with aArguments, detached, in aWorkingDir (the current
    // folder when empty); false when it could not be started.
    virtual bool StartProgram(const QString& aProgram, const QStringList& aArguments, const QString& aWorkingDir);
    // Opens the folder in the desktop's file manager.
    virtual bool OpenFolder(const QString& aFolder);
};

// Starts a program item or opens a system-folder item through aLauncher.
// A program must be an executable file and its working folder, when given,
// an existing folder; a system folder must exist. False, with the reason in
// aError, otherwise or when the launcher fails. A menu folder starts
// nothing (false, no error text).
bool RunToolItem(const TToolItem& aItem, TToolLauncher& aLauncher, QString* aError = nullptr);
