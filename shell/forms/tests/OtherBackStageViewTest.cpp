#include "shell/forms/OtherBackStageView.h"

#include "core/DataConnSettings.h"
#include "core/ToolsSetup.h"
#include "core/types/IniFiles.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/tests/ScriptedUi.h"
#include "shell/forms/tests/ShellFormsTestSupport.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {

// ---------------------------------------------------------------- the update section's decisions

struct TSectionCase
{
    TDBConnectionTypeEnum Type;
    const char* ODS;
    bool CanLoad;
    bool Visible, Enabled, UpdateAllowed, Warning;
};

TEST(OtherBackStageUpdateSection, StateFollowsConnectionStructureAndLibrary)
{
    const TSectionCase cases[] = {
        // The latest structure: nothing to offer, whatever else holds.
        {dbctDBLocal, "12.0", true, false, false, false, false},
        {dbctDBServer, "12.0", false, false, false, false, false},
        // An older structure on a server: shown, only an administrator can update.
        {dbctDBServer, "10.1", true, true, true, false, false},
        {dbctDBServer, "10.1", false, true, true, false, false},
        // An older local file: the update, or the missing library's warning.
        {dbctDBLocal, "10.1", true, true, true, true, false},
        {dbctDBLocal, "10.1", false, true, true, false, true},
        // A structure this program does not know.
        {dbctDBLocal, "11.2", true, true, true, false, false},
        {dbctDBLocal, "11.2", false, true, true, false, false},
        // No connection: shown, disabled.
        {dbctNone, "N/A", true, true, false, false, false},
    };
    for (const TSectionCase& c : cases)
    {
        SCOPED_TRACE(QStringLiteral("type %1, ODS %2, library %3").arg(c.Type).arg(c.ODS).arg(c.CanLoad).toStdString());
        const TDBUpdateSectionState s = DBUpdateSectionState({c.Type, QString::fromLatin1(c.ODS), c.CanLoad});
        EXPECT_EQ(s.Visible, c.Visible);
        EXPECT_EQ(s.Enabled, c.Enabled);
        EXPECT_EQ(s.UpdateAllowed, c.UpdateAllowed);
        EXPECT_EQ(s.ShowLibraryWarning, c.Warning);
    }
}

// ---------------------------------------------------------------- the page

class TFakeDBInfo : public IBackStageDBInfo
{
public:
    TFakeDBInfo(TDBConnectionTypeEnum aType, const QString& aODS, bool aCanLoad) : FInput{aType, aODS, aCanLoad} {}
    TDBUpdateSectionInput UpdateInput() const override { return FInput; }
    QString UpdateMessage(TDBConnectionTypeEnum aType) const override
    {
        return QStringLiteral("message for connection %1").arg(aType);
    }

private:
    TDBUpdateSectionInput FInput;
};

// Records the addresses handed to the desktop.
class TBackStageOpenRecordingUi : public TScriptedUi
{
public:
    bool OpenUrl(const QUrl& aUrl) override
    {
        Opened << aUrl.toString();
        return true;
    }
    QStringList Opened;
};

class TRecordingLauncher : public TToolLauncher
{
public:
    bool StartProgram(const QString& aProgram, const QStringList& aArguments, const QString& aWorkingDir) override
    {
        Calls << QStringLiteral("start %1 in %2").arg(aProgram, aWorkingDir);
        return aArguments.isEmpty();
    }
    bool OpenFolder(const QString& aFolder) override
    {
        Calls << QStringLiteral("open %1").arg(aFolder);
        return true;
    }
    QStringList Calls;
};

class OtherBackStageTest : public ShellFormsTest
{
protected:
    void SetUp() override
    {
        ShellFormsTest::SetUp();
        FTools = std::make_unique<TToolsSetup>(&FIni);
        FFrame = std::make_unique<TframeOtherBackStageView>();
        FFrame->SetToolsSetup(FTools.get());
        FFrame->SetToolLauncher(&FLauncher);
        FFrame->resize(700, 900);
    }
    void TearDown() override
    {
        FFrame.reset();
        FTools.reset();
        ShellFormsTest::TearDown();
    }

    template <class T>
    T* Find(const QString& aName)
    {
        return Child<T>(FFrame.get(), aName);
    }
    // The links of the Tools list by caption.
    QLabel* Link(const QString& aCaption)
    {
        for (QLabel* l : FFrame->ToolsListGroup()->findChildren<QLabel*>())
            if (l->accessibleName() == aCaption)
                return l;
        ADD_FAILURE() << "no link " << aCaption.toStdString();
        return nullptr;
    }
    // Every link of the Tools list.
    QList<QLabel*> Links()
    {
        QList<QLabel*> links;
        for (QLabel* l : FFrame->ToolsListGroup()->findChildren<QLabel*>())
            if (l->objectName().startsWith("lblTool"))
                links << l;
        return links;
    }
    // An installation value, written as the installer does (the machine
    // hive is read-only for the program).
    void SetInstallationValue(const QString& aName, const QString& aValue)
    {
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FTemp.filePath("machine"));
        {
            TRegistryIniFile reg{QLatin1String(InstallationRegistryKey)};
            reg.WriteString(QString(), aName, aValue);
        }
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FTemp.filePath("user"));
    }
    QString MakeProgram(const QString& aRelative)
    {
        const QString path = MakeFile(aRelative);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    TMemIniFile FIni;
    std::unique_ptr<TToolsSetup> FTools;
    TRecordingLauncher FLauncher;
    std::unique_ptr<TframeOtherBackStageView> FFrame;
};

TEST_F(OtherBackStageTest, OlderStructureOnARemoteConnection)
{
    FFrame->SetDBInfo(std::make_unique<TFakeDBInfo>(dbctDBServer, "10.1", true));
    FFrame->ShowUpdateDB = [] {};   // even with the window at hand
    FFrame->SetBackupRestoreEnabled(false);
    FFrame->UpdateDisplay();

    auto* section = Find<TLayoutGroup>("lgUpdateDatabase");
    EXPECT_FALSE(section->isHidden());
    EXPECT_TRUE(section->isEnabled());
    EXPECT_EQ(Find<TLayoutItem>("liUpdateDBInfo")->Caption(), "message for connection 2");
    EXPECT_FALSE(Find<QPushButton>("btnUpdateDatabase")->isEnabled());
    EXPECT_TRUE(Find<TLayoutItem>("liLibraryHeader")->isHidden());
    EXPECT_TRUE(Find<TLayoutItem>("liLibraryText")->isHidden());
    // A server database is not backed up here.
    EXPECT_FALSE(Find<QPushButton>("btnDBBackup")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("btnDBRestore")->isEnabled());
    EXPECT_FALSE(Find<TLayoutGroup>("lgNotLocalNote")->isHidden());
}

TEST_F(OtherBackStageTest, UpdateSectionOnLocalConnections)
{
    // The latest structure hides the section.
    FFrame->SetDBInfo(std::make_unique<TFakeDBInfo>(dbctDBLocal, "12.0", true));
    FFrame->SetBackupRestoreEnabled(true);
    FFrame->UpdateDisplay();
    EXPECT_TRUE(Find<TLayoutGroup>("lgUpdateDatabase")->isHidden());
    EXPECT_TRUE(Find<QPushButton>("btnDBBackup")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("btnDBRestore")->isEnabled());
    EXPECT_TRUE(Find<TLayoutGroup>("lgNotLocalNote")->isHidden());

    // An older local file without the update window: the button stays off.
    FFrame->SetDBInfo(std::make_unique<TFakeDBInfo>(dbctDBLocal, "10.1", true));
    FFrame->UpdateDisplay();
    EXPECT_FALSE(Find<TLayoutGroup>("lgUpdateDatabase")->isHidden());
    EXPECT_EQ(Find<TLayoutItem>("liUpdateDBInfo")->Caption(), "message for connection 1");
    EXPECT_FALSE(Find<QPushButton>("btnUpdateDatabase")->isEnabled());

    // The library missing: the warning, no update.
    FFrame->SetDBInfo(std::make_unique<TFakeDBInfo>(dbctDBLocal, "10.1", false));
    FFrame->ShowUpdateDB = [] {};
    FFrame->UpdateDisplay();
    EXPECT_FALSE(Find<QPushButton>("btnUpdateDatabase")->isEnabled());
    EXPECT_FALSE(Find<TLayoutItem>("liLibraryHeader")->isHidden());
    EXPECT_FALSE(Find<TLayoutItem>("liLibraryText")->isHidden());
    // No download address installed: no link.
    EXPECT_TRUE(LayoutItemOf(Find<QLabel>("lblLibraryLink"))->isHidden());
    EXPECT_TRUE(
        Find<TLayoutItem>("liLibraryText")->Caption().endsWith("Please ask your system administrator to install it."));
    // An installation that names one offers it as a link.
    SetInstallationValue("ClientLibraryURL", "https://example.com/libfbclient");
    FFrame->UpdateDisplay();
    auto* link = Find<QLabel>("lblLibraryLink");
    EXPECT_FALSE(LayoutItemOf(link)->isHidden());
    EXPECT_TRUE(link->text().contains("https://example.com/libfbclient"));
    EXPECT_TRUE(
        Find<TLayoutItem>("liLibraryText")->Caption().endsWith("click on the link below to download and install it."));
    TBackStageOpenRecordingUi openUi;
    IUi* previous = SetUi(&openUi);
    emit link->linkActivated("https://example.com/libfbclient");
    SetUi(previous);
    EXPECT_EQ(openUi.Opened, QStringList{"https://example.com/libfbclient"});

    // No database at all: shown, disabled.
    FFrame->SetDBInfo(nullptr);
    FFrame->UpdateDisplay();
    EXPECT_FALSE(Find<TLayoutGroup>("lgUpdateDatabase")->isHidden());
    EXPECT_FALSE(Find<TLayoutGroup>("lgUpdateDatabase")->isEnabled());
}

// With an update window given by the host, the update disconnects, shows
// it and connects again, in that order.
TEST_F(OtherBackStageTest, UpdateDatabaseRunsBetweenDisconnectAndConnect)
{
    QStringList order;
    FFrame->SetDBInfo(std::make_unique<TFakeDBInfo>(dbctDBLocal, "10.1", true));
    FFrame->OnDisconnectData = [&](QObject* aSender) {
        EXPECT_EQ(aSender, FFrame.get());
        EXPECT_FALSE(Find<TLayoutGroup>("lgUpdateDatabase")->isEnabled());
        order << "disconnect";
    };
    FFrame->ShowUpdateDB = [&] { order << "window"; };
    FFrame->OnConnectData = [&](QObject*) { order << "connect"; };
    FFrame->UpdateDisplay();
    auto* button = Find<QPushButton>("btnUpdateDatabase");
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(order, (QStringList{"disconnect", "window", "connect"}));
    EXPECT_TRUE(Find<TLayoutGroup>("lgUpdateDatabase")->isEnabled());
}

TEST_F(OtherBackStageTest, ButtonsRaiseTheirEvents)
{
    QStringList raised;
    auto record = [&](const char* aName) {
        return [&raised, aName, this](QObject* aSender) {
            EXPECT_EQ(aSender, FFrame.get());
            raised << aName;
        };
    };
    FFrame->SetBackupRestoreEnabled(true);
    FFrame->UpdateDisplay();
    // Nothing assigned: clicks do nothing.
    Find<QPushButton>("btnDBBackup")->click();
    FFrame->ImportFromDBClick();
    EXPECT_TRUE(raised.isEmpty());

    FFrame->OnDBBackup = record("backup");
    FFrame->OnDBRestore = record("restore");
    FFrame->OnImportFromFile = record("file");
    FFrame->OnImportFromDB = record("database");
    FFrame->OnZorazAda = record("zoraz");
    Find<QPushButton>("btnDBBackup")->click();
    Find<QPushButton>("btnDBRestore")->click();
    FFrame->ImportFromFileClick();
    FFrame->ImportFromDBClick();
    FFrame->ZorazAdaClick();
    EXPECT_EQ(raised, (QStringList{"backup", "restore", "file", "database", "zoraz"}));

    // The file import is enabled once handled; the other import buttons
    // stay disabled: their windows are not part of the program yet.
    FFrame->UpdateDisplay();
    EXPECT_TRUE(Find<QPushButton>("btnImportFromFile")->isEnabled());
    FFrame->OnImportFromFile = nullptr;
    FFrame->UpdateDisplay();
    EXPECT_FALSE(Find<QPushButton>("btnImportFromFile")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("btnImportFromDB")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("btnZorazAda")->isEnabled());
    EXPECT_EQ(Find<QPushButton>("btnImportFromDB")->text(), "Import from PELX Database");
    EXPECT_EQ(Find<QPushButton>("btnZorazAda")->text(), "Vazed Eriv...");
}

TEST_F(OtherBackStageTest, ToolsListLevelsAndMissingFiles)
{
    MakeFolder("docs");
    const QString docs = FTemp.filePath("docs");
    const QString program = MakeProgram("bin/calc");
    const QString gone = MakeProgram("bin/gone");
    TToolFolder& root = FTools->Tools();
    root.AddSysDir("Documents", docs);
    root.AddProgram("Calculator", program, MakeFolder("work"));
    TToolFolder* one = root.AddFolder("One");
    one->AddProgram("Gone", gone, QString());
    TToolFolder* two = one->AddFolder("Two");
    two->AddSysDir("Nowhere", FTemp.filePath("nowhere"));
    TToolFolder* three = two->AddFolder("Three");
    three->AddProgram("Deep", program, QString());
    QFile::remove(gone);

    struct Expected
    {
        TToolsListEntryKind Kind;
        const char* Caption;
        int Level;
        bool Enabled;
    };
    const Expected expected[] = {{tlekSysDir, "Documents", 1, true}, {tlekProgram, "Calculator", 1, true},
                                 {tlekFolder, "One", 1, true},       {tlekProgram, "Gone", 2, false},
                                 {tlekFolder, "Two", 2, true},       {tlekSysDir, "Nowhere", 3, false},
                                 {tlekFolder, "Three", 3, true},     {tlekProgram, "Deep", 4, true}};
    const std::vector<TToolsListEntry> entries = BuildToolsListEntries(root);
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(expected[i].Caption);
        EXPECT_EQ(entries[i].Kind, expected[i].Kind);
        EXPECT_EQ(entries[i].Caption, expected[i].Caption);
        EXPECT_EQ(entries[i].Level, expected[i].Level);
        EXPECT_EQ(entries[i].Enabled, expected[i].Enabled);
    }

    FFrame->UpdateDisplay();
    // One sub-group per level, 10 pixels further right each, 5 from the top.
    for (int level = 1; level <= 4; ++level)
    {
        auto* group = FFrame->ToolsListGroup()->findChild<TLayoutGroup*>(QStringLiteral("lgToolsLevel%1").arg(level));
        ASSERT_NE(group, nullptr) << level;
        EXPECT_EQ(group->ContentLayout()->contentsMargins().left(), 10 * level);
        EXPECT_EQ(group->ContentLayout()->contentsMargins().top(), 5);
    }
    // A link sits in the sub-group of its level.
    EXPECT_TRUE(FFrame->ToolsListGroup()
                    ->findChild<TLayoutGroup*>("lgToolsLevel3")
                    ->findChildren<QLabel*>()
                    .contains(Link("Nowhere")));
    EXPECT_TRUE(Link("Calculator")->isEnabled());
    EXPECT_FALSE(Link("Gone")->isEnabled());
    EXPECT_FALSE(Link("Nowhere")->isEnabled());
    EXPECT_TRUE(Link("Deep")->isEnabled());

    // Clicks start the program in its working folder and open the folder.
    emit Link("Calculator")->linkActivated("#");
    emit Link("Documents")->linkActivated("#");
    EXPECT_EQ(FLauncher.Calls,
              (QStringList{"start " + program + " in " + FTemp.filePath("work") + "/", "open " + docs}));
}

TEST_F(OtherBackStageTest, ToolsListRebuildsAndFollowsReloadedSettings)
{
    const QString program = MakeProgram("bin/calc");
    FTools->Tools().AddProgram("Calculator", program, QString());
    FFrame->UpdateDisplay();
    QPointer<QLabel> oldLink = Link("Calculator");
    ASSERT_TRUE(oldLink);

    // The Tools editor: the list is built again only when it was confirmed.
    EXPECT_FALSE(Find<QPushButton>("btnConfigureTools")->isEnabled());
    bool confirm = false;
    FFrame->OnConfigureTools = [&] {
        FTools->Tools().AddSysDir("Folder", MakeFolder("f"));
        return confirm;
    };
    FFrame->UpdateDisplay();
    ASSERT_TRUE(Find<QPushButton>("btnConfigureTools")->isEnabled());
    oldLink = Link("Calculator");
    Find<QPushButton>("btnConfigureTools")->click();
    EXPECT_TRUE(oldLink);
    EXPECT_EQ(Links().size(), 1);
    confirm = true;
    Find<QPushButton>("btnConfigureTools")->click();
    EXPECT_FALSE(oldLink);   // the old list was freed
    EXPECT_EQ(Links().size(), 3);

    // Settings reloaded behind the list's back: a click finds what is
    // there now, or nothing.
    QLabel* link = Link("Calculator");
    FTools->Tools().Clear();
    emit link->linkActivated("#");
    EXPECT_TRUE(FLauncher.Calls.isEmpty());
    MakeFolder("other");
    FTools->Tools().AddSysDir("Other", FTemp.filePath("other"));
    emit link->linkActivated("#");
    EXPECT_EQ(FLauncher.Calls, QStringList{"open " + FTemp.filePath("other")});
}

// A program that became unusable after the list was built gives the agent
// the reason instead of starting.
TEST_F(OtherBackStageTest, FailedStartIsShown)
{
    const QString program = MakeProgram("bin/calc");
    FTools->Tools().AddProgram("Calculator", program, QString());
    FFrame->UpdateDisplay();
    QFile::remove(program);
    emit Link("Calculator")->linkActivated("#");
    EXPECT_TRUE(FLauncher.Calls.isEmpty());
    ASSERT_EQ(FUi->Messages.size(), 1);
    EXPECT_TRUE(FUi->Messages[0].contains(program)) << FUi->Messages[0].toStdString();

    // Without Tools settings the list is empty and the editor unavailable.
    FFrame->SetToolsSetup(nullptr);
    FFrame->OnConfigureTools = [] { return true; };
    FFrame->UpdateDisplay();
    EXPECT_TRUE(Links().isEmpty());
    EXPECT_FALSE(Find<QPushButton>("btnConfigureTools")->isEnabled());

    if (const QByteArray dir = qgetenv("PELX_SNAPSHOT_DIR"); !dir.isEmpty())
    {
        FFrame->SetToolsSetup(FTools.get());
        FTools->Tools().AddSysDir("Shared Documents", MakeFolder("docs"));
        TToolFolder* f = FTools->Tools().AddFolder("Planning Tools");
        f->AddProgram("Spreadsheet", MakeProgram("bin/sheet"), QString());
        f->AddFolder("Archive")->AddSysDir("Old Reports", FTemp.filePath("old"));
        FFrame->SetDBInfo(std::make_unique<TFakeDBInfo>(dbctDBLocal, "10.1", false));
        FFrame->UpdateDisplay();
        FFrame->show();
        FFrame->grab().save(QString::fromLocal8Bit(dir) + "/OtherBackStageView.png");
    }
}

}   // namespace
