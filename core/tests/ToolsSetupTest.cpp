/*
 * Checks a tree of menu tools in three respects: its round trip through numbered INI sections, the
 * editing of folders in memory, and the starting of items through a replaceable launcher. The
 * settings tests redirect the application and shared folders into a temporary directory, feed INI
 * text to one setup object and compare its tree as a list of lines made by Dump. The folder and
 * launcher tests build items directly and need no settings. The launcher only records requests, so
 * nothing is started.
 */
#include "core/ToolsSetup.h"

#include "core/ConfigRegistration.h"
#include "core/SystemFolders.h"
#include "core/types/IniFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One line per item, indented by depth: "P title | program | working folder",
// "F title", "S title | folder".
void Dump(const TToolFolder& aFolder, QStringList& aLines, const QString& aIndent = QString())
{
    for (int i = 0; i < aFolder.Count(); ++i)
    {
        const TToolItem* item = aFolder.Items(i);
        EXPECT_EQ(item->Parent(), &aFolder);
        if (auto* p = dynamic_cast<const TToolProgram*>(item))
            aLines << aIndent + "P " + p->Title() + " | " + p->ProgramName() + " | " + p->WorkingDir();
        else if (auto* s = dynamic_cast<const TToolSysDir*>(item))
            aLines << aIndent + "S " + s->Title() + " | " + s->SysDir();
        else if (auto* f = dynamic_cast<const TToolFolder*>(item))
        {
            aLines << aIndent + "F " + f->Title();
            Dump(*f, aLines, aIndent + "  ");
        }
    }
}

QStringList Dump(const TToolFolder& aFolder)
{
    QStringList lines;
    Dump(aFolder, lines);
    return lines;
}

// Notes a launch request as text instead of carrying it out. The call is recorded before the
// preset answer is returned, so a launch that is told to fail still shows up in Calls; a refusal
// made earlier by RunToolItem leaves no entry.
class TRecordingLauncher : public TToolLauncher
{
public:
    bool StartProgram(const QString& aProgram, const QStringList& aArguments, const QString& aWorkingDir) override
    {
        Calls << "start " + aProgram + " [" + aArguments.join(',') + "] in " + aWorkingDir;
        return Succeed;
    }
    bool OpenFolder(const QString& aFolder) override
    {
        Calls << "open " + aFolder;
        return Succeed;
    }
    QStringList Calls;
    bool Succeed = true;
};

// Every folder the tools see lies in a temporary folder:
//   <root>/app                          the program's folder (%APPDIR%)
//   <root>/common/Fenwold/              the all-users maker folder
//   <root>/public/Zelvora Solutions/... documents and sample data
class ToolsSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FRoot = FDir.path();
        SetToolsApplicationFolder(FRoot + "/app");
        SetSpecialFolderPathOverride(CSIDL_COMMON_APPDATA, FRoot + "/common");
        SetSpecialFolderPathOverride(CSIDL_COMMON_DOCUMENTS, FRoot + "/public");
        // Only this folder is made in advance. The app and public folders appear when a test calls
        // MakeFile or MakeDir below them, so a test decides for itself whether the shared
        // documents exist.
        QDir().mkpath(FRoot + "/common/Fenwold");
    }
    void TearDown() override
    {
        // These overrides are set through free functions and outlive the fixture. Left in place,
        // they would direct later tests to a folder that FDir deletes when it is destroyed.
        SetToolsApplicationFolder(QString());
        SetSpecialFolderPathOverride(CSIDL_COMMON_APPDATA, QString());
        SetSpecialFolderPathOverride(CSIDL_COMMON_DOCUMENTS, QString());
    }

    // Makes a file (with its folders); returns its path.
    QString MakeFile(const QString& aRelative, bool aExecutable = true)
    {
        const QString path = FRoot + "/" + aRelative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/false\n");
        f.close();
        if (aExecutable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    QString MakeDir(const QString& aRelative)
    {
        QDir().mkpath(FRoot + "/" + aRelative);
        return FRoot + "/" + aRelative;
    }
    QString Docs() const { return FRoot + "/public/Zelvora Solutions/Documents"; }

    void Load(const QString& aText)
    {
        // The text replaces what FIni held. A test that has prepared FIni through SaveSettings
        // therefore calls LoadSettings directly, because Load would throw that content away.
        FIni.SetText(aText);
        FSetup.LoadSettings(FIni);
    }
    void WriteMacroFile(const QString& aText)
    {
        TMemIniFile macros(TToolsSetup::ToolsMacroFileName());
        macros.SetText(aText);
        macros.UpdateFile();
        ASSERT_TRUE(QFileInfo::exists(TToolsSetup::ToolsMacroFileName()));
    }

    QTemporaryDir FDir;
    QString FRoot;
    TMemIniFile FIni;
    // Declared after FIni, whose address it receives, so FIni is built first and destroyed last.
    // Both are constructed before SetUp runs, hence before the folders are redirected.
    TToolsSetup FSetup{&FIni};
};

TEST_F(ToolsSetupTest, EmptySettingsGiveAnEmptyVisibleMenu)
{
    EXPECT_EQ(FSetup.Tools().Title(), "Root");
    EXPECT_EQ(FSetup.Tools().Parent(), nullptr);
    EXPECT_EQ(FSetup.Tools().ItemType(), titToolsDir);
    Load(QString());
    EXPECT_TRUE(FSetup.ShowToolsMenu());
    EXPECT_EQ(FSetup.Tools().Count(), 0);
    FSetup.SaveSettings(FIni);
    EXPECT_EQ(FIni.Text(), "[QOR_Tools]\r\nVisible=1\r\nCount=0\r\n\r\n");
}

TEST_F(ToolsSetupTest, TreeIsSavedInNumberedSectionsAndReadBack)
{
    // Real files, because loading drops programs that are missing. The letters folder is not
    // created and still comes back, so system folders are not held to that rule.
    const QString editor = MakeFile("bin/editor");
    const QString calc = MakeFile("bin/calc");
    TToolFolder& root = FSetup.Tools();
    root.AddProgram("Editor", editor, FRoot + "/work");
    TToolFolder* office = root.AddFolder("Office");
    office->AddSysDir("Letters", FRoot + "/letters");
    office->AddFolder("Maths")->AddProgram("Calculator", calc, QString());
    root.AddSysDir("Home", FRoot);
    FSetup.SetShowToolsMenu(false);

    // Every section starting with "QOR_Tool" (in any case) is the tree's
    // and goes; others stay.
    FIni.SetText("[Other]\r\nA=1\r\n[QOR_Tool9]\r\nTitle=Stale\r\n[qor_tool1.5]\r\nTitle=Stale\r\n"
                 "[QOR_Toolbox]\r\nX=1\r\n");
    FSetup.SaveSettings(FIni);
    // A section number is the path of positions from 1, joined by dots: Calculator is item 1 of
    // Maths, item 2 of Office, item 2 of the root, hence 2.2.1. A folder's own section precedes
    // those of its contents. Type is 0 for a program, 1 for a folder and 2 for a system folder.
    EXPECT_EQ(FIni.GetStrings(),
              QStringList({"[Other]", "A=1", "",
                           "[QOR_Tools]", "Visible=0", "Count=3", "",
                           "[QOR_Tool1]", "Title=Editor", "Type=0", "Program=" + editor,
                           "WorkingDir=" + FRoot + "/work", "",
                           "[QOR_Tool2]", "Title=Office", "Type=1", "Count=2", "",
                           "[QOR_Tool2.1]", "Title=Letters", "Type=2", "SysDir=" + FRoot + "/letters", "",
                           "[QOR_Tool2.2]", "Title=Maths", "Type=1", "Count=1", "",
                           "[QOR_Tool2.2.1]", "Title=Calculator", "Type=0", "Program=" + calc, "WorkingDir=", "",
                           "[QOR_Tool3]", "Title=Home", "Type=2", "SysDir=" + FRoot, ""}));

    TMemIniFile other;
    TToolsSetup back(&other);
    back.LoadSettings(FIni);
    EXPECT_FALSE(back.ShowToolsMenu());
    EXPECT_EQ(Dump(back.Tools()), Dump(FSetup.Tools()));
    // Equal dumps could both be empty; the count of six lines rules that out.
    EXPECT_EQ(Dump(back.Tools()).size(), 6);
}

// An unusable item is skipped without ending the walk: numbers 1 to 5 are refused, yet 6 and 7 are
// read. A program has to name an existing file, so an empty path, a missing file and a folder all
// fail.
TEST_F(ToolsSetupTest, LoadingSkipsUnusableItems)
{
    const QString tool = MakeFile("bin/tool");
    MakeDir("bin/folder");
    Load("[QOR_Tools]\r\nCount=9\r\n"
         "[QOR_Tool1]\r\nTitle=  \r\nType=0\r\nProgram=" + tool + "\r\n"        // blank title
         "[QOR_Tool2]\r\nTitle=Odd\r\nType=3\r\nProgram=" + tool + "\r\n"       // no such kind
         "[QOR_Tool3]\r\nTitle=Gone\r\nType=0\r\nProgram=" + FRoot + "/bin/gone\r\n"
         "[QOR_Tool4]\r\nTitle=Folder\r\nType=0\r\nProgram=" + FRoot + "/bin/folder\r\n"
         "[QOR_Tool5]\r\nTitle=Empty\r\nType=0\r\nProgram=\r\n"
         "[QOR_Tool6]\r\nTitle=Tool\r\nType=x\r\nProgram=" + tool + "\r\n"      // type reads as 0
         "[QOR_Tool7]\r\nTitle=Beyond\r\nType=2\r\nSysDir=/\r\n"                 // within the count
         "[QOR_Tool10]\r\nTitle=Outside\r\nType=2\r\nSysDir=/\r\n"               // beyond it
         "[QOR_Tool08]\r\nTitle=Padded\r\nType=2\r\nSysDir=/\r\n");              // not item 8's name
    EXPECT_EQ(Dump(FSetup.Tools()), QStringList({"P Tool | " + tool + " | ", "S Beyond | /"}));
}

// Each kind merges by its own key. Programs with the same path become one item in the first
// position, with the later title and working folder. Folders whose titles match without regard to
// case keep the first title and pool their contents. For system folders with matching titles the
// first one wins outright, so /second is lost.
TEST_F(ToolsSetupTest, LoadingMergesByProgramPathFolderTitleAndSysDirTitle)
{
    const QString tool = MakeFile("bin/tool");
    Load("[QOR_Tools]\r\nCount=6\r\n"
         "[QOR_Tool1]\r\nTitle=First\r\nType=0\r\nProgram=" + tool + "\r\nWorkingDir=/a\r\n"
         "[QOR_Tool2]\r\nTitle=Later\r\nType=0\r\nProgram=" + tool + "\r\nWorkingDir=/b\r\n"
         "[QOR_Tool3]\r\nTitle=Work\r\nType=1\r\nCount=1\r\n"
         "[QOR_Tool3.1]\r\nTitle=Inner\r\nType=2\r\nSysDir=/x\r\n"
         "[QOR_Tool4]\r\nTitle=WORK\r\nType=1\r\nCount=1\r\n"
         "[QOR_Tool4.1]\r\nTitle=Second\r\nType=2\r\nSysDir=/y\r\n"
         "[QOR_Tool5]\r\nTitle=Home\r\nType=2\r\nSysDir=/first\r\n"
         "[QOR_Tool6]\r\nTitle=home\r\nType=2\r\nSysDir=/second\r\n");
    EXPECT_EQ(Dump(FSetup.Tools()), QStringList({"P Later | " + tool + " | /b", "F Work", "  S Inner | /x",
                                                 "  S Second | /y", "S Home | /first"}));
}

// The counts are the largest int, so visiting each number up to them would take over two thousand
// million steps per level. The sections that exist are read instead, and the count serves as an
// upper limit that includes its own value: item 1.2147483647 is accepted.
TEST_F(ToolsSetupTest, HugeCountsReadOnlyTheItemsPresent)
{
    Load("[QOR_Tools]\r\nCount=2147483647\r\n"
         "[QOR_Tool1]\r\nTitle=Deep\r\nType=1\r\nCount=2147483647\r\n"
         "[QOR_Tool1.2147483647]\r\nTitle=Last\r\nType=2\r\nSysDir=/\r\n");
    EXPECT_EQ(Dump(FSetup.Tools()), QStringList({"F Deep", "  S Last | /"}));
}

// Macro names match in any case, and only the first occurrence is replaced:
// %SampleDir%/%SAMPLEDIR% keeps its second half as literal text. Expansion precedes the check for
// the program file, since X is found through %APPDIR%.
TEST_F(ToolsSetupTest, MacrosAreExpandedOnceAndSavedExpanded)
{
    const QString tool = MakeFile("app/Tools/x");
    MakeDir("public/Zelvora Solutions/Documents");
    Load("[QOR_Tools]\r\nCount=4\r\n"
         "[QOR_Tool1]\r\nTitle=X\r\nType=0\r\nProgram=%APPDIR%/Tools/x\r\nWorkingDir=%docsdir%/Work\r\n"
         "[QOR_Tool2]\r\nTitle=Samples\r\nType=2\r\nSysDir=%SampleDir%/%SAMPLEDIR%\r\n"
         "[QOR_Tool3]\r\nTitle=Docs\r\nType=2\r\nSysDir=%DOCSDIR%\r\n"
         "[QOR_Tool4]\r\nTitle=Missing\r\nType=0\r\nProgram=%APPDIR%/Tools/none\r\n");
    const QString samples = FRoot + "/public/Zelvora Solutions/Sample Import Data";
    EXPECT_EQ(Dump(FSetup.Tools()), QStringList({"P X | " + tool + " | " + Docs() + "/Work",
                                                 "S Samples | " + samples + "/%SAMPLEDIR%",
                                                 "S Docs | " + Docs()}));
    // The tree holds the expanded paths, so saving writes those and the macro text is gone from
    // the INI. The section of the dropped item 4 disappears too, as the three remaining items are
    // written as 1 to 3.
    FSetup.SaveSettings(FIni);
    EXPECT_EQ(FIni.ReadString("QOR_Tool1", "Program", ""), tool);
    EXPECT_FALSE(FIni.SectionExists("QOR_Tool4"));

    EXPECT_EQ(ExpandToolsMacros("%AppDir%"), FRoot + "/app");
    EXPECT_EQ(ExpandToolsMacros("no macro"), "no macro");
}

TEST_F(ToolsSetupTest, OldDocumentPathsMoveToTheSharedDocuments)
{
    // The first program exists only under the shared documents while its setting names the old
    // place, so the path must be rewritten before the file is looked for. Documents2 merely starts
    // with the same letters and must stay.
    const QString moved = MakeFile("public/Zelvora Solutions/Documents/Reports/run");
    const QString beside = MakeFile("app/Documents2/run");
    MakeDir("app/Documents");
    const QString text = "[QOR_Tools]\r\nCount=2\r\n"
                         "[QOR_Tool1]\r\nTitle=Moved\r\nType=0\r\nProgram=" + FRoot +
                         "/app/Documents/Reports/run\r\nWorkingDir=" + FRoot + "/app/Documents\r\n"
                         "[QOR_Tool2]\r\nTitle=Beside\r\nType=0\r\nProgram=" + beside +
                         "\r\nWorkingDir=" + FRoot + "/app//Documents\r\n";
    Load(text);
    // "app//Documents" names an existing folder, so it stays as written.
    EXPECT_EQ(Dump(FSetup.Tools()), QStringList({"P Moved | " + moved + " | " + Docs(),
                                                 "P Beside | " + beside + " | " + FRoot + "/app//Documents"}));

    // Without the shared documents folder nothing moves (and the old program
    // path is gone); a doubled separator before "Documents" that names no
    // folder is dropped with the "Documents".
    QDir(FRoot + "/public").removeRecursively();
    QDir(FRoot + "/app/Documents").removeRecursively();
    Load(text);
    EXPECT_EQ(Dump(FSetup.Tools()), QStringList({"P Beside | " + beside + " | " + FRoot + "/app"}));
}

// The one-time file edits the loaded tree. Removal type 0 matches a part of the title and type 1
// the whole title, both ignoring case and reaching into sub-folders: calc takes Calculator and Old
// CALC files, exact takes Exact but not Exactly. Its tool sections merge by the usual rules, so
// OFFICE fills the existing Office.
TEST_F(ToolsSetupTest, OneTimeFileRemovesAndAddsToolsOnce)
{
    const QString calc = MakeFile("bin/calc");
    const QString editor = MakeFile("bin/editor");
    const QString added = MakeFile("bin/added");
    FSetup.Tools().AddProgram("Calculator", calc, QString());
    TToolFolder* office = FSetup.Tools().AddFolder("Office");
    office->AddSysDir("Old CALC files", "/x");
    office->AddSysDir("Exact", "/y");
    office->AddSysDir("Exactly", "/z");
    FSetup.Tools().AddProgram("Editor", editor, QString());
    FSetup.SaveSettings(FIni);

    // Removal sections count from 0, unlike the tool sections, which count from 1.
    WriteMacroFile("[RemoveTools]\r\nCount=4\r\n"
                   "[RemoveTools0]\r\nType=0\r\nValue=calc\r\n"
                   "[RemoveTools1]\r\nType=1\r\nValue=exact\r\n"
                   "[RemoveTools2]\r\nType=2\r\nValue=Editor\r\n"     // no such removal
                   "[RemoveTools3]\r\nType=0\r\nValue=  \r\n"         // would match everything
                   "[QOR_Tools]\r\nCount=2\r\n"
                   "[QOR_Tool1]\r\nTitle=Added\r\nType=0\r\nProgram=" + added + "\r\n"
                   "[QOR_Tool2]\r\nTitle=OFFICE\r\nType=1\r\nCount=1\r\n"
                   "[QOR_Tool2.1]\r\nTitle=Letters\r\nType=2\r\nSysDir=/l\r\n");
    FSetup.LoadSettings(FIni);
    const QStringList expected = {"F Office", "  S Exactly | /z", "  S Letters | /l",
                                  "P Editor | " + editor + " | ", "P Added | " + added + " | "};
    EXPECT_EQ(Dump(FSetup.Tools()), expected);
    EXPECT_FALSE(QFileInfo::exists(TToolsSetup::ToolsMacroFileName()));

    // Saved without the removed items, and applied only once.
    FSetup.SaveSettings(FIni);
    QStringList sections;
    FIni.ReadSections(sections);
    EXPECT_EQ(sections, QStringList({"QOR_Tools", "QOR_Tool1", "QOR_Tool1.1", "QOR_Tool1.2", "QOR_Tool2",
                                     "QOR_Tool3"}));
    TMemIniFile other;
    TToolsSetup back(&other);
    // The file is gone by now, so an equal tree shows that the edits came from the saved settings
    // alone and were not made a second time.
    back.LoadSettings(FIni);
    EXPECT_EQ(Dump(back.Tools()), expected);
}

TEST_F(ToolsSetupTest, OneTimeFileWritableByEveryoneIsIgnored)
{
    const QString added = MakeFile("bin/added");
    WriteMacroFile("[QOR_Tools]\r\nCount=1\r\n[QOR_Tool1]\r\nTitle=Added\r\nType=0\r\nProgram=" + added + "\r\n");
    QFile file(TToolsSetup::ToolsMacroFileName());
    // Asserted because without the extra write bit this would be an ordinary one-time file, which
    // is applied and deleted. With the bit set it is neither applied nor deleted.
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFileDevice::WriteOther));
    Load(QString());
    EXPECT_EQ(FSetup.Tools().Count(), 0);
    EXPECT_TRUE(file.exists());
}

// Merging works only among the items of one load. The tree is emptied first, so an item from
// before does not survive even when the new text names no tools.
TEST_F(ToolsSetupTest, LoadingReplacesThePreviousTree)
{
    FSetup.Tools().AddSysDir("Previous agent's", "/p");
    Load(QString());
    EXPECT_EQ(FSetup.Tools().Count(), 0);
}

TEST_F(ToolsSetupTest, ShowToolsMenuNotifiesOnlyChanges)
{
    int calls = 0;
    void* sender = nullptr;
    FSetup.SetOnShowToolsMenuChanged(TNotifyEvent(nullptr, [&](void* aSender) { ++calls; sender = aSender; }, "t"));
    FSetup.SetShowToolsMenu(true);
    EXPECT_EQ(calls, 0);
    FSetup.SetShowToolsMenu(false);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, &FSetup);
    // Loading notifies by the same rule as the setter: 0 matches the present state and is silent,
    // while the unreadable value falls back to visible and counts as a change.
    Load("[QOR_Tools]\r\nVisible=0\r\n");
    EXPECT_EQ(calls, 1);
    Load("[QOR_Tools]\r\nVisible=abc\r\n");   // not a number: the default, shown
    EXPECT_TRUE(FSetup.ShowToolsMenu());
    EXPECT_EQ(calls, 2);
}

TEST_F(ToolsSetupTest, RegisteredAsTools)
{
    // Registration goes to a store shared by the process. Clearing it first makes the lookup
    // depend on RegisterSettingsClasses alone, and clearing it again keeps the registered objects
    // from later tests.
    FreeConfig();
    RegisterSettingsClasses();
    EXPECT_NE(GetConfigAs<TToolsSetup>("tools"), nullptr);
    FreeConfig();
}

// ------------------------------------------------------- folder operations

TEST(ToolFolderTest, AssignMakesAnIndependentDeepCopy)
{
    TToolFolder source(nullptr, "Source");
    source.AddProgram("P", "/bin/p", "/w");
    TToolFolder* sub = source.AddFolder("Sub");
    sub->AddSysDir("S", "/s");

    TToolFolder copy(nullptr, "Copy");
    copy.AddSysDir("Replaced", "/r");
    copy.Assign(source);
    EXPECT_EQ(copy.Title(), "Source");
    EXPECT_EQ(Dump(copy), Dump(source));
    sub->SetTitle("Changed");
    static_cast<TToolSysDir*>(sub->Items(0))->SetSysDir("/changed");
    EXPECT_EQ(Dump(copy), QStringList({"P P | /bin/p | /w", "F Sub", "  S S | /s"}));

    // Into itself: unchanged; into its own sub-folder: a copy of the
    // source as it was before.
    source.Assign(source);
    EXPECT_EQ(Dump(source), QStringList({"P P | /bin/p | /w", "F Changed", "  S S | /changed"}));
    // The target lies inside the source, so the copy has to be complete before the old contents
    // are dropped. The result has sub renamed to Source, holding P and a copy of its former self,
    // Changed; the nesting stops there.
    sub->Assign(source);
    EXPECT_EQ(Dump(source), QStringList({"P P | /bin/p | /w", "F Source", "  P P | /bin/p | /w", "  F Changed",
                                         "    S S | /changed"}));

    // Items of another kind copy only the title.
    TToolProgram program(nullptr, "Prog", "/bin/x", "/w");
    TToolSysDir sysDir(nullptr, "Dir", "/d");
    program.Assign(sysDir);
    EXPECT_EQ(program.Title(), "Dir");
    EXPECT_EQ(program.ProgramName(), "/bin/x");
}

TEST(ToolFolderTest, MovingExtractingAndRemovingItems)
{
    TToolFolder folder(nullptr, "F");
    TToolItem* a = folder.AddSysDir("A", "/a");
    TToolItem* b = folder.AddSysDir("B", "/b");
    TToolItem* c = folder.AddSysDir("C", "/c");
    auto titles = [&] {
        QStringList t;
        for (int i = 0; i < folder.Count(); ++i)
            t << folder.Items(i)->Title();
        return t.join("");
    };
    folder.MoveUp(a);   // first: stays
    folder.MoveDown(c); // last: stays
    EXPECT_EQ(titles(), "ABC");
    folder.MoveDown(a);
    EXPECT_EQ(titles(), "BAC");
    folder.MoveUp(c);
    EXPECT_EQ(titles(), "BCA");
    // An item that is not in the folder is ignored by MoveUp and RemoveItem and yields null from
    // ExtractItem; a position outside the list, as in Delete(1) with one item left, raises
    // instead.
    TToolSysDir stranger(nullptr, "X");
    folder.MoveUp(&stranger);
    EXPECT_EQ(titles(), "BCA");

    // Extraction hands ownership to the caller and clears the parent; AddItem takes it over, sets
    // the new parent and returns the same address, so c stays usable throughout.
    std::unique_ptr<TToolItem> taken = folder.ExtractItem(c);
    ASSERT_EQ(taken.get(), c);
    EXPECT_EQ(c->Parent(), nullptr);
    EXPECT_EQ(folder.ExtractItem(&stranger), nullptr);
    TToolFolder other(nullptr, "O");
    EXPECT_EQ(other.AddItem(std::move(taken)), c);
    EXPECT_EQ(c->Parent(), &other);
    EXPECT_EQ(other.AddItem(nullptr), nullptr);

    folder.RemoveItem(b);
    EXPECT_EQ(titles(), "A");
    folder.RemoveItem(&stranger);
    EXPECT_THROW(folder.Delete(1), EListError);
    folder.Delete(0);
    EXPECT_EQ(folder.Count(), 0);
}

TEST(ToolFolderTest, LookupsByTitleAndProgramPath)
{
    TToolFolder folder(nullptr, "F");
    folder.AddSysDir("Home", "/home");
    folder.AddFolder("Office")->AddFolder("Deep");
    folder.AddProgram("Tool", "/opt/Tool", QString());
    folder.AddProgram("Home", "/opt/home", QString());

    // Titles compare without regard to case, and an index counts items of all three kinds, so Tool
    // is number 2. Two items are called Home, a system folder and a program, and neither makes
    // FolderExists true.
    EXPECT_EQ(folder.ByName("OFFICE"), folder.Items(1));
    EXPECT_TRUE(folder.FolderExists("office"));
    EXPECT_FALSE(folder.FolderExists("Deep"));    // direct sub-folders only
    EXPECT_FALSE(folder.FolderExists("Home"));    // not a folder
    EXPECT_EQ(folder.SysDirIndex("HOME"), 0);
    EXPECT_EQ(folder.SysDirIndex("Tool"), -1);
    EXPECT_EQ(folder.ProgramIndex("/opt/Tool"), 2);
    EXPECT_EQ(folder.ProgramIndex("/opt/tool"), -1);   // another file here
    EXPECT_EQ(folder.ProgramIndex("/home"), -1);
}

// ------------------------------------------------------------- running

class RunToolTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    // Sets exact permissions instead of adding to those of the new file, so the non-executable
    // variant has no execute bit. The file stays empty, which is enough as the recording launcher
    // does not run it.
    QString MakeProgram(const QString& aName, bool aExecutable)
    {
        const QString path = FDir.filePath(aName);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        f.setPermissions(aExecutable ? (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
                                     : (QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        return path;
    }
    QTemporaryDir FDir;
    TRecordingLauncher FLauncher;
};

TEST_F(RunToolTest, ProgramsStartAsTheyAreWithoutAShell)
{
    // A name a shell would act on is just a file name here.
    const QString program = MakeProgram("tool; touch pwned $(id)", true);
    TToolProgram item(nullptr, "T", program, FDir.path());
    QString error = "stale";
    EXPECT_TRUE(RunToolItem(item, FLauncher, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(FLauncher.Calls, QStringList({"start " + program + " [] in " + FDir.path()}));
}

TEST_F(RunToolTest, RefusalsAndFailures)
{
    const QString program = MakeProgram("tool", true);
    const QString plain = MakeProgram("notes.txt", false);
    // The unique_ptr makes the type movable but not copyable, so the vector is filled by
    // push_back; an initializer list would need copies.
    struct Case
    {
        const char* Name;
        std::unique_ptr<TToolItem> Item;
        bool Succeed;   // the launcher's answer
        const char* ErrorPart;
    };
    std::vector<Case> cases;
    cases.push_back({"missing program", std::make_unique<TToolProgram>(nullptr, "T", FDir.filePath("none")), true,
                     "cannot be found"});
    cases.push_back({"not executable", std::make_unique<TToolProgram>(nullptr, "T", plain), true, "not a program"});
    cases.push_back({"a folder", std::make_unique<TToolProgram>(nullptr, "T", FDir.path()), true, "not a program"});
    cases.push_back({"missing working folder",
                     std::make_unique<TToolProgram>(nullptr, "T", program, FDir.filePath("nowhere")), true,
                     "working folder"});
    cases.push_back({"launcher fails", std::make_unique<TToolProgram>(nullptr, "T", program), false,
                     "could not be started"});
    cases.push_back({"missing folder", std::make_unique<TToolSysDir>(nullptr, "D", FDir.filePath("nowhere")), true,
                     "does not exist"});
    cases.push_back({"folder cannot open", std::make_unique<TToolSysDir>(nullptr, "D", FDir.path()), false,
                     "could not be opened"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        FLauncher.Calls.clear();
        FLauncher.Succeed = c.Succeed;
        QString error;
        EXPECT_FALSE(RunToolItem(*c.Item, FLauncher, &error));
        EXPECT_TRUE(error.contains(c.ErrorPart)) << error.toStdString();
        // Where the launcher would have succeeded, the refusal must come from a check before it,
        // so no call is recorded. The two cases with Succeed false pass those checks and reach it
        // once.
        EXPECT_EQ(FLauncher.Calls.size(), c.Succeed ? 0 : 1);
    }
}

TEST_F(RunToolTest, FoldersOpenAndMenuFoldersDoNothing)
{
    TToolSysDir dir(nullptr, "D", FDir.path());
    EXPECT_TRUE(RunToolItem(dir, FLauncher));
    EXPECT_EQ(FLauncher.Calls, QStringList({"open " + FDir.path()}));

    TToolFolder menu(nullptr, "M");
    QString error;
    // A menu folder cannot be run: the result is false, yet the error stays empty, which sets it
    // apart from a failure. The one recorded call is still the one for dir.
    EXPECT_FALSE(RunToolItem(menu, FLauncher, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(FLauncher.Calls.size(), 1);
}

}  // namespace
