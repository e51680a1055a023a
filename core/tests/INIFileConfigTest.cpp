/*
 * Checks how TINIFileConfig loads, converts, saves and announces settings, using registry hives
 * filled by the tests themselves. A typical test seeds a hive or the command line first, then
 * constructs the config, which loads at once, and compares its getters. Save tests build a second
 * object afterwards, so that the values must have come from storage and not from memory. Messages
 * shown to the user are collected in FMessages, and an empty list there stands for a load or save
 * that reported no trouble. Window placement and screen look-up are tested on their own with given
 * desktop sizes.
 */
#include "core/INIFileConfig.h"

#include "DesktopTestUi.h"
#include "MachineSettingsFixture.h"
#include "core/FileUtils.h"
#include "core/NumberRoutines.h"
#include "core/RegistryLists.h"
#include "core/types/IniFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Adds an installed database password and service address to the base fixture. Both come back in
// many expectations: inst-Pw9 as the default password of local connections, the address as the
// entry that loading puts into the service list.
class INIFileConfigTest : public MachineSettingsTest
{
protected:
    void SetUp() override
    {
        MachineSettingsTest::SetUp();
        SetInstallationValue("DBAdminPassword", "inst-Pw9");
        SetInstallationValue("ServerURL", "https://services.test/pelx");
    }

    // The outdated list belongs to the installation and so goes into the machine hive, whereas the
    // user's own ServerURLs list is written without WithMachineHive.
    void SetOutdatedURLs(const QStringList& aURLs)
    {
        WithMachineHive([&] {
            TRegistryIniFile reg{QLatin1String(InstallationRegistryKey)};
            SaveStringsToRegIni(reg, "OutdatedServerURLs", aURLs);
        });
    }

    // Relies on TRegistry starting at the current user's root; a test that looks into the machine
    // hive has to call SetRootKey first. KEY_READ keeps the question from changing anything.
    static bool UserKeyExists(const QString& aKey)
    {
        TRegistry reg(KEY_READ);
        return reg.KeyExists(aKey);
    }
};

// Remembers connection set-ups made through the connection interface.
class TFakeConnection : public IDBConnSetup
{
public:
    bool Connected() const override { return FConnected; }
    void Disconnect() override
    {
        // Nothing sets this back to true, so a second configuration call meets a closed connection
        // and FDisconnects has to stay at 1.
        FConnected = false;
        ++FDisconnects;
    }
    void SetConnParams(const TDBConnParams& aParams) override { FParams = aParams; }

    bool FConnected = true;
    int FDisconnects = 0;
    TDBConnParams FParams;
};

// Counts data-path-changed notifications.
struct TPathListener
{
    int Count = 0;
    void* LastSender = nullptr;
    // The sender is kept as a plain pointer so that a test can compare it with the address of the
    // config.
    void DataPathChanged(void* Sender)
    {
        ++Count;
        LastSender = Sender;
    }
};

// The user hive holds nothing here, so these are the built-in defaults plus the two installed
// values. Other tests lean on them: a value that cannot be read is expected to come back as one of
// these.
TEST_F(INIFileConfigTest, FirstStartWithAnEmptyRegistry)
{
    TINIFileConfig c;
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join("\n").toStdString();
    EXPECT_EQ(c.ActiveConnection(), dbctLocal);
    // Compares addresses: ActiveConnSettings() has to hand out the very object inside
    // ConnSettings(), not a copy, or changes made through it would be lost.
    EXPECT_EQ(&c.ActiveConnSettings(), &c.ConnSettings().DBLocal());
    EXPECT_EQ(c.ConnSettings().DBLocal().ClientDB(), GetDataFolder() + "PELXClientData.FDB");
    const TDesktopMetrics screens = TDesktopMetrics::Current();
    // With nothing stored the window takes the size of the primary screen, but not less than 400
    // by 300. The expectation is computed from the current screen, so the test holds on different
    // desktops.
    EXPECT_EQ(c.MainForm().Width(), std::max(screens.PrimaryScreen.width(), 400));
    EXPECT_EQ(c.MainForm().Height(), std::max(screens.PrimaryScreen.height(), 300));
    EXPECT_EQ(c.MainForm().WindowState(), wsMaximized);
    EXPECT_EQ(c.BugReportAction(), braPrompt);
    EXPECT_EQ(c.BugReportDays(), 30);
    EXPECT_TRUE(c.SaveBugReports());
    // No list is stored; the one entry is the installed address, added while loading.
    EXPECT_EQ(c.ServerURLs(), QStringList{"https://services.test/pelx"});
    EXPECT_FALSE(c.PersistLogin());
    EXPECT_EQ(c.AgentName(), "");
    EXPECT_EQ(c.LastBackup(), 0.0);
    EXPECT_TRUE(c.ShowAutoBackedupMsg());
    EXPECT_TRUE(c.BackupFiles().isEmpty());
    EXPECT_FALSE(c.SupportMode());
    EXPECT_EQ(c.DatastorePath(), GetLocalAppDataMakerFolder() + "Datastore");
    EXPECT_EQ(c.AppServerHost(), "localhost");
    EXPECT_EQ(c.AppServerPort(), "211");
    EXPECT_EQ(c.DelayedDBUPdateDate(), 0.0);
    EXPECT_FALSE(c.CommandLineOverridesDBSettings());
    // The key that protects passwords is made when a password has to be sealed, so loading alone
    // must leave no file behind.
    EXPECT_FALSE(QFile::exists(ProtectKeyFileName())) << "loading makes no key";
}

// Counterpart of the first start: with no installed address there is nothing to add, and the list
// must stay empty instead of gaining a blank entry.
TEST_F(INIFileConfigTest, WithoutAnInstalledAddressTheServiceListStaysAsStored)
{
    WithMachineHive([] {
        TRegistryIniFile reg{QLatin1String(InstallationRegistryKey)};
        // The empty section name means the installation key itself, where the address is stored
        // directly and not in a subkey.
        reg.DeleteKey(QString(), "ServerURL");
    });
    EXPECT_EQ(DefaultServerURL(), "");
    TINIFileConfig c;
    EXPECT_TRUE(c.ServerURLs().isEmpty());
}

TEST_F(INIFileConfigTest, OutdatedServiceAddressesAreReplacedByTheCurrentOne)
{
    SetOutdatedURLs({"https://old-one.test/a", "https://old-two.test/b"});
    {
        TRegistryIniFile reg(DatabaseKey());
        SaveStringsToRegIni(reg, "ServerURLs", {"https://mine.test", "HTTPS://OLD-TWO.TEST/B"});
    }
    TINIFileConfig c;
    EXPECT_EQ(c.ServerURLs(), (QStringList{"https://mine.test", "https://services.test/pelx"}));

    {
        TRegistryIniFile reg(DatabaseKey());
        SaveStringsToRegIni(reg, "ServerURLs", {"https://services.test/pelx", "https://mine.test"});
    }
    // Second round on the same object: the current address is already stored, so it is neither
    // added twice nor moved, and the list replaces the earlier one.
    c.LoadSettings();
    EXPECT_EQ(c.ServerURLs(), (QStringList{"https://services.test/pelx", "https://mine.test"}));
}

// The list works as most recently used first. A new address goes to the front, a known one moves
// there without being doubled, the one already in front changes nothing, and an address of blanks
// is ignored.
TEST_F(INIFileConfigTest, AddServerURLPutsTheTrimmedAddressFirst)
{
    TINIFileConfig c;
    c.AddServerURL("  https://a.test  ");
    EXPECT_EQ(c.ServerURLs(), (QStringList{"https://a.test", "https://services.test/pelx"}));
    c.AddServerURL("https://services.test/pelx");
    EXPECT_EQ(c.ServerURLs(), (QStringList{"https://services.test/pelx", "https://a.test"}));
    c.AddServerURL("https://services.test/pelx");
    c.AddServerURL("   ");
    EXPECT_EQ(c.ServerURLs(), (QStringList{"https://services.test/pelx", "https://a.test"}));
}

// Each row stores one damaged or unusual value and names the getter result it must lead to. Rows
// with valid values are mixed in, so that a loader which always returned the default would fail
// too.
TEST_F(INIFileConfigTest, OutOfRangeAndWrongTypeValuesReadAsDefaults)
{
    struct Case
    {
        const char* Key;    // below the maker's key
        const char* Value;  // name=stored
        std::function<bool(const TINIFileConfig&)> Check;
    };
    const Case cases[] = {
        {"Database", "LastConnection=I:5", [](const TINIFileConfig& c) { return c.ActiveConnection() == dbctLocal; }},
        {"Database", "LastConnection=I:-1", [](const TINIFileConfig& c) { return c.ActiveConnection() == dbctLocal; }},
        {"Database", "LastConnection=S:\"remote\"", [](const TINIFileConfig& c) { return c.ActiveConnection() == dbctLocal; }},
        {"Database", "LastConnection=I:1", [](const TINIFileConfig& c) { return c.ActiveConnection() == dbctRemote; }},
        {"Database\\BugReport", "Action=I:7", [](const TINIFileConfig& c) { return c.BugReportAction() == braPrompt; }},
        {"Database\\BugReport", "Action=I:-2", [](const TINIFileConfig& c) { return c.BugReportAction() == braPrompt; }},
        {"Database\\BugReport", "Action=I:0", [](const TINIFileConfig& c) { return c.BugReportAction() == braDoNotSend; }},
        {"Database\\BugReport", "Days=I:-3", [](const TINIFileConfig& c) { return c.BugReportDays() == 30; }},
        {"Database\\BugReport", "Days=B:0102", [](const TINIFileConfig& c) { return c.BugReportDays() == 30; }},
        {"Database\\BugReport", "Save=S:\"no\"", [](const TINIFileConfig& c) { return c.SaveBugReports(); }},
        {"MainForm", "WindowState=I:3", [](const TINIFileConfig& c) { return c.MainForm().WindowState() == wsNormal; }},
        {"MainForm", "WindowState=I:-1", [](const TINIFileConfig& c) { return c.MainForm().WindowState() == wsNormal; }},
        {"MainForm", "WindowState=I:1", [](const TINIFileConfig& c) { return c.MainForm().WindowState() == wsMinimized; }},
        {"MainForm", "Height=S:\"tall\"", [](const TINIFileConfig& c) { return c.MainForm().Height() == std::max(TDesktopMetrics::Current().PrimaryScreen.height(), 300); }},
        {"Database", "LastBackupDate=B:000000000000F87F", [](const TINIFileConfig& c) { return c.LastBackup() == 0.0; }},   // NaN
        {"Database", "LastBackupDate=B:000000000000F07F", [](const TINIFileConfig& c) { return c.LastBackup() == 0.0; }},   // infinity
        {"Database", "LastBackupDate=B:0000", [](const TINIFileConfig& c) { return c.LastBackup() == 0.0; }},
        {"Database", "LastBackupDate=S:\"yesterday\"", [](const TINIFileConfig& c) { return c.LastBackup() == 0.0; }},
        {"Database", "LastBackupDate=S:\"45000.25\"", [](const TINIFileConfig& c) { return c.LastBackup() == 45000.25; }},
        {"Database", "DelayedDBUpdateDate=I:-5", [](const TINIFileConfig& c) { return c.DelayedDBUPdateDate() == 0.0; }},
        {"Database", "DelayedDBUpdateDate=I:2000000000", [](const TINIFileConfig& c) { return c.DelayedDBUPdateDate() == 0.0; }},
        {"Database", "DelayedDBUpdateDate=I:45000", [](const TINIFileConfig& c) { return c.DelayedDBUPdateDate() == 45000.0; }},
        {"Database", "PersistLogin=B:01", [](const TINIFileConfig& c) { return !c.PersistLogin(); }},
        {"Support", "InSupport=I:1", [](const TINIFileConfig& c) { return c.SupportMode(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.Key) + " " + c.Value);
        // The hive text is written directly because a case needs control over the type prefix, for
        // example a string where an integer belongs.
        WriteUserHiveText(QByteArray("[\\Software\\Fenwold, Inc.\\") + c.Key + "]\r\n" + c.Value + "\r\n");
        TINIFileConfig config;
        // The config must be built after the hive text is written, since the constructor does the
        // loading.
        EXPECT_TRUE(c.Check(config));
        EXPECT_TRUE(FMessages.isEmpty());
    }
}

// Neither loading nor a later save may stumble over a damaged hive file, and the save has to leave
// a file that loads normally again.
TEST_F(INIFileConfigTest, GarbageInTheRegistryFileLoadsDefaultsWithoutFailing)
{
    QByteArray garbage;
    // The bytes are fixed, not random, so a failure can be repeated. The sequence starts 13, 252,
    // 235; as 7919 is odd, 256 steps run through all byte values once, and 4096 steps do so 16
    // times, line ends, brackets and zero bytes included.
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>((i * 7919 + 13) % 256));
    // After the noise come readable section headings with broken contents: a name without a value,
    // a value without a name, and a list whose Count is -7. The negative count must read as an
    // empty list, to which the installed address is then added.
    garbage += "\r\n[\\Software\\Fenwold, Inc.\\Database]\r\nLastConnection\r\n=I:\r\n[\\Software\\Fenwold, Inc.\\Database\\ServerURLs]\r\nCount=I:-7\r\n";
    WriteUserHiveText(garbage);
    TINIFileConfig c;
    EXPECT_EQ(c.ActiveConnection(), dbctLocal);
    EXPECT_EQ(c.BugReportAction(), braPrompt);
    EXPECT_EQ(c.ServerURLs(), QStringList{"https://services.test/pelx"});
    c.SaveSettings();
    // Loads what was just saved, to show that the remains of the garbage do not spoil the new
    // values.
    TINIFileConfig again;
    EXPECT_EQ(again.ServerURLs(), QStringList{"https://services.test/pelx"});
}

// LoadFromReg gets the screen sizes as an argument here, so the limits can be checked with fixed
// numbers whatever desktop the test runs on.
TEST_F(INIFileConfigTest, WindowPlacementStaysOnTheDesktop)
{
    struct Case
    {
        const char* Text;
        int Left, Top, Width, Height, State;
    };
    // Primary monitor 1920 x 1080 with a second one to its right.
    const TDesktopMetrics twoScreens{QRect(0, 0, 1920, 1080), QRect(0, 0, 3840, 1080)};
    // The limits follow from the desktop of 3840 by 1080. Left may go up to 3840 - 400 = 3440;
    // 3500 is beyond that and becomes 0 rather than 3440. Top is first held to 1080 - 100 = 980
    // and then has to be at most 1080 - 300 = 780, so 2000 turns into 980 and then into 0, while
    // 780 stays and 781 becomes 0. Sizes below 400 by 300 are raised to it.
    const Case cases[] = {
        {"", 0, 0, 1920, 1080, wsMaximized},
        {"Left=3500\nTop=100", 0, 100, 1920, 1080, wsMaximized},    // beyond the right edge minus 400
        {"Left=3440", 3440, 0, 1920, 1080, wsMaximized},
        {"Left=-10", 0, 0, 1920, 1080, wsMaximized},
        {"Top=2000", 0, 0, 1920, 1080, wsMaximized},      // at most 980, then beyond 780
        {"Top=780", 0, 780, 1920, 1080, wsMaximized},
        {"Top=781", 0, 0, 1920, 1080, wsMaximized},
        {"Top=-5", 0, 0, 1920, 1080, wsMaximized},
        {"Height=100\nWidth=50", 0, 0, 400, 300, wsMaximized},
        {"Height=700\nWidth=900\nWindowState=0", 0, 0, 900, 700, wsNormal},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text);
        // The loader takes any ini object, so a section in memory is enough and no registry is
        // touched.
        TMemIniFile ini;
        ini.SetText(QString("[MainForm]\n") + c.Text);
        TMainFormPostion p;
        p.LoadFromReg(ini, "MainForm", twoScreens);
        EXPECT_EQ(p.Left(), c.Left);
        EXPECT_EQ(p.Top(), c.Top);
        EXPECT_EQ(p.Width(), c.Width);
        EXPECT_EQ(p.Height(), c.Height);
        EXPECT_EQ(p.WindowState(), c.State);
    }

    // A monitor left of the primary one.
    const TDesktopMetrics leftScreen{QRect(0, 0, 1920, 1080), QRect(-1280, 0, 3200, 1080)};
    TMemIniFile ini;
    // Negative positions are valid when the desktop itself starts left of zero: -1000 lies between
    // -1280 and the right edge and is kept.
    ini.SetText("[MainForm]\nLeft=-1000");
    TMainFormPostion p;
    p.LoadFromReg(ini, "MainForm", leftScreen);
    EXPECT_EQ(p.Left(), -1000);
    // Too far left is pulled to the left edge of the desktop, here -1280, unlike a position too
    // far right, which goes back to 0. That is also why -10 gave 0 on the desktop starting at 0.
    ini.SetText("[MainForm]\nLeft=-2000");
    p.LoadFromReg(ini, "MainForm", leftScreen);
    EXPECT_EQ(p.Left(), -1280);

    // The minimum size is kept by the setters as well as by loading, so even a negative height
    // ends up as 300.
    p.SetWidth(10);
    p.SetHeight(-3);
    EXPECT_EQ(p.Width(), 400);
    EXPECT_EQ(p.Height(), 300);
}

// The screens come from the installed user interface; without a screen the
// window placement works on 1024 x 768, and a desktop it cannot tell is the
// primary screen alone.
TEST(DesktopMetrics, CurrentScreensAreAskedOfTheDesktop)
{
    struct Case
    {
        bool HasScreen;
        QRect Primary, Desktop;
        QRect ExpectedPrimary, ExpectedDesktop;
    };
    // The last row has a desktop size but a primary screen without one. The primary screen
    // decides: both results fall back to 1024 by 768 and the 800 by 600 desktop is not used. In
    // the third row only the desktop is unknown, so it takes the primary screen's 1600 by 900.
    const Case cases[] = {
        {false, QRect(), QRect(), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)},
        {true, QRect(0, 0, 1920, 1080), QRect(-1280, 0, 3200, 1080), QRect(0, 0, 1920, 1080),
         QRect(-1280, 0, 3200, 1080)},
        {true, QRect(0, 0, 1600, 900), QRect(), QRect(0, 0, 1600, 900), QRect(0, 0, 1600, 900)},
        {true, QRect(), QRect(0, 0, 800, 600), QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768)},   // no size
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Primary.width());
        // Created inside the loop, so a row starts with a fresh test interface and leaves nothing
        // behind for the next.
        TDesktopTestUi ui;
        ui.HasScreen = c.HasScreen;
        ui.Screen = {c.Primary, c.Desktop};
        const TDesktopMetrics m = TDesktopMetrics::Current();
        EXPECT_EQ(m.PrimaryScreen, c.ExpectedPrimary);
        EXPECT_EQ(m.Desktop, c.ExpectedDesktop);
    }
}

// Gives the settings values that differ from the defaults, because a value equal to its default
// would pass even if it were never stored. The first object is destroyed before the second one
// loads.
TEST_F(INIFileConfigTest, SettingsSurviveSaveAndLoad)
{
    {
        TINIFileConfig c;
        c.SetActiveConnection(dbctRemote);
        c.ConnSettings().DBRemote().SetServer("dbhost");
        c.SetPersistLogin(true);
        c.SetAgentName("Agent Smith");
        c.SetAgentPassword("AgentSecret42");
        c.SetShowAutoBackedupMsg(false);
        c.SetLastBackup(45123.5);
        // The fraction is there on purpose: this date is stored as a whole day, so 45000.7 has to
        // come back as 45000.0. LastBackup keeps its time of day, and 45123.5 returns unchanged.
        c.SetDelayedDBUPdateDate(45000.7);
        c.SetBugReportAction(braAutomaticallySend);
        c.SetBugReportDays(7);
        c.SetSaveBugReports(false);
        c.SetDatastorePath("/store");
        c.SetAppServerHost("apphost");
        c.SetAppServerPort("8211");
        c.MainForm().SetLeft(10);
        c.MainForm().SetTop(20);
        c.MainForm().SetWidth(640);
        c.MainForm().SetHeight(480);
        c.MainForm().SetWindowState(wsNormal);
        // BackupFiles() hands out the list itself, so appending here changes what SaveSettings
        // will write.
        c.BackupFiles() << "/b/one.zip" << "/b/two.zip";
        c.AddServerURL("https://mine.test");
        c.SaveSettings();
    }
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join("\n").toStdString();
    // Searches the whole hive text, so the password would be found under whatever key or name it
    // had been written.
    EXPECT_FALSE(UserHiveText().contains("AgentSecret42"));
    {
        TRegistryIniFile reg{QLatin1String(MakerRegistryKey)};
        // Not finding the clear text could also mean that nothing was stored; this shows that a
        // sealed value is there.
        EXPECT_TRUE(IsProtectedText(reg.ReadString("Database", "AgentPassword", "")));
    }
    TINIFileConfig c;
    EXPECT_EQ(c.ActiveConnection(), dbctRemote);
    // The active settings must have switched to the remote object along with the loaded connection
    // type.
    EXPECT_EQ(&c.ActiveConnSettings(), &c.ConnSettings().DBRemote());
    EXPECT_EQ(c.ConnSettings().DBRemote().Server(), "dbhost");
    EXPECT_TRUE(c.PersistLogin());
    EXPECT_EQ(c.AgentName(), "Agent Smith");
    EXPECT_EQ(c.AgentPassword(), "AgentSecret42");
    EXPECT_FALSE(c.ShowAutoBackedupMsg());
    EXPECT_EQ(c.LastBackup(), 45123.5);
    EXPECT_EQ(c.DelayedDBUPdateDate(), 45000.0);
    EXPECT_EQ(c.BugReportAction(), braAutomaticallySend);
    EXPECT_EQ(c.BugReportDays(), 7);
    EXPECT_FALSE(c.SaveBugReports());
    EXPECT_EQ(c.DatastorePath(), "/store");
    EXPECT_EQ(c.AppServerHost(), "apphost");
    EXPECT_EQ(c.AppServerPort(), "8211");
    EXPECT_EQ(c.MainForm().Left(), 10);
    EXPECT_EQ(c.MainForm().Top(), 20);
    EXPECT_EQ(c.MainForm().Width(), 640);
    EXPECT_EQ(c.MainForm().Height(), 480);
    EXPECT_EQ(c.MainForm().WindowState(), wsNormal);
    EXPECT_EQ(c.BackupFiles(), (QStringList{"/b/one.zip", "/b/two.zip"}));
    // The added address stands before the installed one, and loading keeps that stored order.
    EXPECT_EQ(c.ServerURLs(), (QStringList{"https://mine.test", "https://services.test/pelx"}));

    // Not remembering the login removes the stored name and password.
    c.SetPersistLogin(false);
    c.SaveSettings();
    TRegistryIniFile reg{QLatin1String(MakerRegistryKey)};
    // Asks for existence, not for an empty string: the values have to be gone from the hive, not
    // merely blanked.
    EXPECT_FALSE(reg.ValueExists("Database", "AgentName"));
    EXPECT_FALSE(reg.ValueExists("Database", "AgentPassword"));
    TINIFileConfig again;
    EXPECT_EQ(again.AgentName(), "");
    // Without a remembered login the password reads as empty. The installed password is used as a
    // default only where a login is remembered, as the test of the older password format shows.
    EXPECT_EQ(again.AgentPassword(), "");
}

// Three forms of stored password are covered: the older scrambled one, the sealed one, and a
// sealed one that cannot be opened.
TEST_F(INIFileConfigTest, RememberedPasswordOfEarlierVersionsIsReadAndRewrittenProtected)
{
    {
        TRegistryIniFile reg{QLatin1String(MakerRegistryKey)};
        reg.WriteBool("Database", "PersistLogin", true);
        reg.WriteString("Database", "AgentName", "agent");
        // Builds the older stored form: the text is scrambled and then encoded for an ini file.
        // The blank and the colon in the password must survive the way back.
        reg.WriteString("Database", "AgentPassword", EncodeINIValue(ScramblePassword("Older Pw:7")));
    }
    TINIFileConfig c;
    EXPECT_EQ(c.AgentPassword(), "Older Pw:7");
    // Reading accepts the older form; it is the save that replaces it by a sealed value under the
    // same name.
    c.SaveSettings();
    TRegistryIniFile reg{QLatin1String(MakerRegistryKey)};
    EXPECT_TRUE(IsProtectedText(reg.ReadString("Database", "AgentPassword", "")));

    // A sealed value this user cannot open reads as the default.
    reg.WriteString("Database", "AgentPassword", QString(ProtectedTextPrefix) + "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    // Only the password falls back, to the installed one; the agent name beside it must still be
    // read, so one unreadable value does not cost the whole login.
    c.LoadSettings();
    EXPECT_EQ(c.AgentPassword(), "inst-Pw9");
    EXPECT_EQ(c.AgentName(), "agent");
}

// The list is cut from its end: of /backup/0.zip to /backup/24.zip the first twenty stay and 20 to
// 24 are dropped. Whoever adds a new backup must therefore put it in front.
TEST_F(INIFileConfigTest, OnlyTheTwentyMostRecentBackupsAreKept)
{
    TINIFileConfig c;
    for (int i = 0; i < 25; ++i)
        c.BackupFiles() << QString("/backup/%1.zip").arg(i);
    c.SaveSettings();
    // SaveSettings shortens the list in memory too, so the object and the registry agree after a
    // save.
    EXPECT_EQ(c.BackupFiles().size(), 20);
    EXPECT_EQ(c.BackupFiles().last(), "/backup/19.zip");
    TRegistryIniFile reg(DatabaseKey());
    // String lists are stored as a Count and numbered items starting at Item0. The twentieth entry
    // is Item19, so an Item20 would be a leftover.
    EXPECT_EQ(reg.ReadInteger("BackupFiles", "Count", 0), 20);
    EXPECT_EQ(reg.ReadString("BackupFiles", "Item0", ""), "/backup/0.zip");
    EXPECT_FALSE(reg.ValueExists("BackupFiles", "Item20"));
    TINIFileConfig again;
    EXPECT_EQ(again.BackupFiles(), c.BackupFiles());
}

// With the machine switch the settings come from the machine hive and SaveSettings does nothing,
// without telling the user. The test changes settings before saving, so that there would be
// something to write.
TEST_F(INIFileConfigTest, MachineHiveIsReadAndNothingIsWritten)
{
    WithMachineHive([] {
        TRegistryIniFile reg{QLatin1String(MakerRegistryKey)};
        reg.WriteInteger("Database", "LastConnection", 1);
        reg.WriteInteger("MainForm", "Width", 1234);
        TRegistryIniFile db(DatabaseKey());
        db.WriteString("Remote DB", "Server", "machine-db");
    });
    // The switch has to be set before the config is constructed, as loading already needs to know
    // the hive. Its value is not case sensitive: "machine" here and "Machine" in a later test work
    // alike.
    SetCommandLineArgs({"/Reg:machine"});
    EXPECT_TRUE(TINIFileConfig::UsingMachineHive());
    TINIFileConfig c;
    EXPECT_EQ(c.ActiveConnection(), dbctRemote);
    EXPECT_EQ(c.ConnSettings().DBRemote().Server(), "machine-db");
    EXPECT_EQ(c.MainForm().Width(), 1234);
    c.SetBugReportDays(99);
    // A changed password would need a protection key when saved. That no key file appears shows
    // that the save ends before any sealing.
    c.ConnSettings().DBLocal().SetLocalDBPassword("NeverWritten");
    c.SaveSettings();
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join("\n").toStdString();
    // Checks for the file itself, since even an empty user hive would mean that something had been
    // written.
    EXPECT_FALSE(QFile::exists(RegistryFileName(HKEY_CURRENT_USER)));
    EXPECT_FALSE(QFile::exists(ProtectKeyFileName()));

    SetCommandLineArgs({"/Reg:User"});
    EXPECT_FALSE(TINIFileConfig::UsingMachineHive());
}

// Shows how the stored settings and the switches /DB and /DBServer are combined into the
// parameters for the client database.
TEST_F(INIFileConfigTest, ClientConnectionFollowsTheSettingsAndTheCommandLine)
{
    struct Case
    {
        QStringList Args;
        TDBConnType Active;
        TDBConnParams Expected;
        bool Overrides;
    };
    const QString clientDB = GetDataFolder() + "PELXClientData.FDB";
    // /DB replaces just the file name. /DBServer sets the host and turns a local connection into a
    // TCP/IP one, while user and password stay those of the active settings. So "/DB:/x.fdb" with
    // "/DBServer:h2" gives h2 and /x.fdb, still with SYSDBA. An empty "/DB:" counts as not given
    // and does not report an override.
    const Case cases[] = {
        {{}, dbctLocal, {dbpLocal, "localhost", clientDB, "SYSDBA", "inst-Pw9"}, false},
        {{"/DB:/x/y.fdb"}, dbctLocal, {dbpLocal, "localhost", "/x/y.fdb", "SYSDBA", "inst-Pw9"}, true},
        {{"/DBServer:dbhost"}, dbctLocal, {dbpTCPIP, "dbhost", clientDB, "SYSDBA", "inst-Pw9"}, true},
        {{"/DB:/x.fdb", "/DBServer:h2"}, dbctLocal, {dbpTCPIP, "h2", "/x.fdb", "SYSDBA", "inst-Pw9"}, true},
        {{"/DB:"}, dbctLocal, {dbpLocal, "localhost", clientDB, "SYSDBA", "inst-Pw9"}, false},
        {{}, dbctRemote, {dbpTCPIP, "srv", "/srv/c.fdb", "cuser", "cpass"}, false},
        {{"/DB:/other.fdb"}, dbctRemote, {dbpTCPIP, "srv", "/other.fdb", "cuser", "cpass"}, true},
    };
    // One object serves all rows. Its remote values are set once and must not show up in the rows
    // where the local connection is active.
    TINIFileConfig c;
    TDBRemoteSettings& r = c.ConnSettings().DBRemote();
    r.SetServer("srv");
    r.SetClientDB("/srv/c.fdb");
    r.SetClientDBUserName("cuser");
    r.SetClientDBPassword("cpass");
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.Args.join(" ").toStdString());
        // The switches are changed after the config was built, so they have to be looked up at the
        // call and not remembered from loading.
        SetCommandLineArgs(k.Args);
        c.SetActiveConnection(k.Active);
        TDBConnParams p;
        c.ConfigClientDBConn(p);
        EXPECT_EQ(p, k.Expected) << p.DescriptionWithoutPassword().toStdString();
        EXPECT_EQ(c.CommandLineOverridesDBSettings(), k.Overrides);
    }

    SetCommandLineArgs({});
    TFakeConnection conn;
    // This overload works on a connection and closes it before new parameters are set. The last
    // row left the remote connection active, hence the server srv.
    c.ConfigClientDBConn(conn);
    EXPECT_EQ(conn.FDisconnects, 1);
    EXPECT_EQ(conn.FParams.Server, "srv");
    c.ConfigClientDBConn(conn);
    EXPECT_EQ(conn.FDisconnects, 1) << "a closed connection is not closed again";
}

// The support databases have more sources than the client one: default folder, chosen folder,
// custom reports database, remote settings and two switches. The rows show which source wins.
TEST_F(INIFileConfigTest, SupportConnectionFollowsTheSettingsAndTheCommandLine)
{
    struct Case
    {
        const char* Name;
        QStringList Args;
        std::function<void(TINIFileConfig&)> Prepare;
        TPELXDBConnType Type;
        TDBConnParams Expected;
        bool Overrides;
    };
    const QString data = GetDataFolder();
    auto none = [](TINIFileConfig&) {};
    // Fills in a complete custom reports database, so the rows using it differ only in the /debug
    // switch and in the kind of database asked for.
    auto customReports = [](TINIFileConfig& c) {
        TDBLocalSettings& l = c.ConnSettings().DBLocal();
        l.SetUseCustomReportsDB(true);
        l.SetReportsPathDBName("/custom/Rep.fdb");
        l.SetReportsDBUserName("ru");
        l.SetReportsDBPassword("rp");
    };
    auto remote = [](bool aLocalSupport) {
        // The flag is captured by value because the returned function is called after the outer
        // one has ended.
        return [aLocalSupport](TINIFileConfig& c) {
            c.SetActiveConnection(dbctRemote);
            TDBRemoteSettings& r = c.ConnSettings().DBRemote();
            r.SetSupportDBsAreLocal(aLocalSupport);
            r.SetSupportDBServer("suphost");
            r.SetSupportPath("/srv/support");
            r.SetClientDBUserName("cu");
            r.SetClientDBPassword("cp");
        };
    };
    // The custom reports database counts only with /debug and only for tdbctReports; languages
    // still come from the data folder. A local support connection has no server name, but local
    // support under remote settings has localhost and the remote user. The value " /cmd/sup "
    // loses its blanks and gains a separator, giving /cmd/sup/KTWReports.FDB. /SupportServer alone
    // changes protocol and host and leaves the path. /debug is not reported as an override.
    const Case cases[] = {
        {"local", {}, none, tdbctReports, {dbpLocal, "", data + "KTWReports.FDB", "SYSDBA", "inst-Pw9"}, false},
        {"local chosen folder", {}, [](TINIFileConfig& c) {
             // The chosen folder takes effect only once the default folder is switched off, so
             // both settings are needed.
             c.ConnSettings().DBLocal().SetUseDefaultSupportDir(false);
             c.ConnSettings().DBLocal().SetSupportPath("/mine");
         }, tdbctLanguages, {dbpLocal, "", "/mine/KTWLanguages.FDB", "SYSDBA", "inst-Pw9"}, false},
        {"custom without debug", {}, customReports, tdbctReports, {dbpLocal, "", data + "KTWReports.FDB", "SYSDBA", "inst-Pw9"}, false},
        {"custom with debug", {"/debug"}, customReports, tdbctReports, {dbpLocal, "", "/custom/Rep.fdb", "ru", "rp"}, false},
        {"custom on a server", {"/debug"}, [&](TINIFileConfig& c) {
             customReports(c);
             // Naming a reports server turns the custom connection from a local one into TCP/IP;
             // the file name and login stay the same.
             c.ConnSettings().DBLocal().SetReportsServer("rephost");
         }, tdbctReports, {dbpTCPIP, "rephost", "/custom/Rep.fdb", "ru", "rp"}, false},
        {"custom of another kind", {"/debug"}, customReports, tdbctLanguages, {dbpLocal, "", data + "KTWLanguages.FDB", "SYSDBA", "inst-Pw9"}, false},
        {"remote, local support", {}, remote(true), tdbctAssetAlloc, {dbpLocal, "localhost", "/srv/support/AssetAllocation.FDB", "cu", "cp"}, false},
        {"remote, support server", {}, remote(false), tdbctReports, {dbpTCPIP, "suphost", "/srv/support/KTWReports.FDB", "cu", "cp"}, false},
        {"support path switch", {"/SupportPath: /cmd/sup "}, none, tdbctReports, {dbpLocal, "", "/cmd/sup/KTWReports.FDB", "SYSDBA", "inst-Pw9"}, true},
        {"support server switch", {"/SupportServer:cmdhost"}, none, tdbctReports, {dbpTCPIP, "cmdhost", data + "KTWReports.FDB", "SYSDBA", "inst-Pw9"}, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.Name);
        SetCommandLineArgs(k.Args);
        // Built anew in each round because Prepare changes settings that would otherwise carry
        // over into the next row.
        TINIFileConfig c;
        k.Prepare(c);
        TDBConnParams p;
        c.ConfigSupportConn(p, k.Type, SupportDBFileName(k.Type));
        EXPECT_EQ(p, k.Expected) << p.DescriptionWithoutPassword().toStdString();
        EXPECT_EQ(c.CommandLineOverridesSupportDBSettings(), k.Overrides);
    }
    // A kind without a database file of its own yields an empty name, which callers can test for.
    EXPECT_EQ(SupportDBFileName(tdbctTaxes), "");
}

// Loading finds the old keys, takes over their values and removes them; the new keys appear with
// the next save. The second object at the end must find the new layout and give the same settings.
TEST_F(INIFileConfigTest, OldLayoutIsConvertedOnce)
{
    const QString scrambledLocal = EncodeINIValue(ScramblePassword("localOld1"));
    const QString scrambledRemote = EncodeINIValue(ScramblePassword("remoteOld2"));
    {
        TRegistryIniFile db(DatabaseKey());
        db.WriteString("Local", "ClientDataFile", "/old/Client.fdb");
        db.WriteString("Local", "UserName", "olduser");
        db.WriteString("Local", "UserPassword", scrambledLocal);
        // The flag is taken over as it stands, without being turned round: false here is expected
        // as UseDefaultSupportDir() returning false.
        db.WriteBool("Local", "UseCustomSupportDir", false);
        db.WriteString("Local", "SupportDataPath", "/old/Support");
        db.WriteString("Remote", "Server", "oldsrv");
        db.WriteString("Remote", "Database", "/srv/c.fdb");
        db.WriteString("Remote", "UserName", "ruser");
        db.WriteString("Remote", "UserPassword", scrambledRemote);
        db.WriteString("Remote", "SupportDBServer", "ssrv");
        db.WriteString("Remote", "SupportPath", "/srv/sup");
        SaveStringsToRegIni(db, "BackupFiles", {"/b1.zip", "/b2.zip"});
        // This flag lies in the same key as the list of backups, so it has to be read before that
        // key is removed.
        db.WriteBool("BackupFiles", "ShowAutoBackedupMsg", false);
        SaveStringsToRegIni(db, "RemoteServerHistory", {"h1"});
        SaveStringsToRegIni(db, "RemoteClientDBHistory", {"/r1.fdb"});
        SaveStringsToRegIni(db, "RemoteSupportPathHistory", {"/rs1/"});
        // The spelling of this key and the next is part of the stored layout. Written differently,
        // the entries /c1.fdb and /s1/ would not be found.
        SaveStringsToRegIni(db, "ClientFileHistroy", {"/c1.fdb"});
        SaveStringsToRegIni(db, "SupportPathHistroy", {"/s1/"});
    }
    TINIFileConfig c;
    TPathListener listener;
    c.RegisterForDataPathChanged(MakeNotifyEvent(&listener, &TPathListener::DataPathChanged));
    const TDBLocalSettings& l = c.ConnSettings().DBLocal();
    const TDBRemoteSettings& r = c.ConnSettings().DBRemote();
    EXPECT_EQ(l.ClientDB(), "/old/Client.fdb");
    // The current value is put in front of the entries from the old history, so it is offered
    // first.
    EXPECT_EQ(l.ClientDBHistory(), (QStringList{"/old/Client.fdb", "/c1.fdb"}));
    EXPECT_EQ(l.LocalDBUserName(), "olduser");
    EXPECT_EQ(l.LocalDBPassword(), "localOld1");
    EXPECT_FALSE(l.UseDefaultSupportDir());
    // A support path gains a closing separator when it is taken over, in the history too, since
    // file names are joined directly to it.
    EXPECT_EQ(l.SupportPath(), "/old/Support/");
    EXPECT_EQ(l.SupportPathHistory(), (QStringList{"/old/Support/", "/s1/"}));
    EXPECT_EQ(r.Server(), "oldsrv");
    EXPECT_EQ(r.ServerHistory(), (QStringList{"oldsrv", "h1"}));
    EXPECT_EQ(r.ClientDB(), "/srv/c.fdb");
    EXPECT_EQ(r.ClientDBHistory(), (QStringList{"/srv/c.fdb", "/r1.fdb"}));
    EXPECT_EQ(r.ClientDBUserName(), "ruser");
    EXPECT_EQ(r.ClientDBPassword(), "remoteOld2");
    EXPECT_EQ(r.SupportDBServer(), "ssrv");
    EXPECT_EQ(r.SupportPath(), "/srv/sup/");
    EXPECT_EQ(c.BackupFiles(), (QStringList{"/b1.zip", "/b2.zip"}));
    EXPECT_FALSE(c.ShowAutoBackedupMsg());
    EXPECT_EQ(listener.Count, 0) << "loading announces nothing";

    // Right after loading neither the old nor the new keys exist. Until SaveSettings runs, the
    // converted values are held by the object alone.
    for (const char* key : {"Local", "Remote", "BackupFiles", "RemoteServerHistory", "RemoteClientDBHistory",
                            "RemoteSupportPathHistory", "ClientFileHistroy", "SupportPathHistroy", "Local DB",
                            "Remote DB"})
        EXPECT_FALSE(UserKeyExists(DatabaseKey() + "\\" + key)) << key;

    c.SaveSettings();
    for (const char* key : {"Local DB", "Remote DB", "BackupFiles"})
        EXPECT_TRUE(UserKeyExists(DatabaseKey() + "\\" + key)) << key;
    // The old scrambled password must not turn into readable text on its way to the new layout.
    EXPECT_FALSE(UserHiveText().contains("localOld1"));
    // The listener was declared after the config and is destroyed before it, so it is taken off
    // while both still exist.
    c.UnregisterForDataPathChanged(&listener);

    TINIFileConfig again;
    // Compares whole descriptions, which covers the fields not listed singly above; the password
    // is compared on its own below.
    EXPECT_EQ(again.ConnSettings().DBLocal().Descrip(), l.Descrip());
    EXPECT_EQ(again.ConnSettings().DBRemote().Descrip(), r.Descrip());
    EXPECT_EQ(again.ConnSettings().DBRemote().ClientDBPassword(), "remoteOld2");
    EXPECT_EQ(again.BackupFiles(), (QStringList{"/b1.zip", "/b2.zip"}));
    EXPECT_FALSE(again.ShowAutoBackedupMsg());
}

// In the machine hive the old layout must be understood as well, but the conversion may not remove
// anything there. The values are taken over in memory only.
TEST_F(INIFileConfigTest, OldLayoutInTheMachineHiveIsReadAndLeftAlone)
{
    WithMachineHive([] {
        TRegistryIniFile db(DatabaseKey());
        db.WriteString("Local", "ClientDataFile", "/machine/Client.fdb");
        db.WriteString("Remote", "Server", "machine-srv");
    });
    SetCommandLineArgs({"/Reg:Machine"});
    TINIFileConfig c;
    EXPECT_EQ(c.ConnSettings().DBLocal().ClientDB(), "/machine/Client.fdb");
    EXPECT_EQ(c.ConnSettings().DBRemote().Server(), "machine-srv");
    // The data folder does not exist: the old default was "use custom".
    EXPECT_TRUE(c.ConnSettings().DBLocal().UseDefaultSupportDir());
    EXPECT_EQ(c.ConnSettings().DBLocal().StoredSupportPath(), GetDataFolder());
    TRegistry reg(KEY_READ);
    // The root must be named here, as the registry object would otherwise look into the user's
    // hive and find no such key.
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(reg.KeyExists(DatabaseKey() + "\\Local"));
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join("\n").toStdString();
}

// Counts the calls step by step. Listener a goes to 1, then 2 after the batch, and stays there
// once unregistered; b goes on to 3 and, after the loading, to 4.
TEST_F(INIFileConfigTest, DataPathChangesAreAnnouncedOnceABatch)
{
    TINIFileConfig c;
    TPathListener a;
    TPathListener b;
    c.RegisterForDataPathChanged(MakeNotifyEvent(&a, &TPathListener::DataPathChanged));
    c.RegisterForDataPathChanged(MakeNotifyEvent(&a, &TPathListener::DataPathChanged));   // once only
    c.RegisterForDataPathChanged(MakeNotifyEvent(&b, &TPathListener::DataPathChanged));
    // Outside a batch a change is announced at once, before the setter returns.
    c.ConnSettings().DBLocal().SetClientDB("/new/Client.fdb");
    EXPECT_EQ(a.Count, 1);
    EXPECT_EQ(b.Count, 1);
    // The sender is the config, although the change was made on the local settings inside it.
    EXPECT_EQ(a.LastSender, &c);

    // Three changes, spread over the local and the remote settings, are gathered until EndUpdate
    // and then announced by a single call.
    c.BeginUpdate();
    c.ConnSettings().DBLocal().SetClientDB("/x.fdb");
    c.ConnSettings().DBRemote().SetServer("h");
    c.ConnSettings().DBLocal().SetSupportPath("/s");
    EXPECT_EQ(a.Count, 1);
    c.EndUpdate();
    EXPECT_EQ(a.Count, 2);

    c.BeginUpdate();
    c.EndUpdate();
    EXPECT_EQ(a.Count, 2) << "an empty batch announces nothing";

    // Listeners are removed by object address, without naming the method. The next change reaches
    // b alone.
    c.UnregisterForDataPathChanged(&a);
    c.ConnSettings().DBRemote().SetServer("h2");
    EXPECT_EQ(a.Count, 2);
    EXPECT_EQ(b.Count, 3);

    // Loading different values announces nothing.
    {
        TRegistryIniFile db(DatabaseKey());
        db.WriteString("Local DB", "ClientDB", "/stored.fdb");
        db.WriteString("Remote DB", "Server", "stored-host");
    }
    c.LoadSettings();
    EXPECT_EQ(c.ConnSettings().DBLocal().ClientDB(), "/stored.fdb");
    EXPECT_EQ(b.Count, 3);
    // Shows that loading silenced the announcements just for its own duration and left the
    // listeners registered.
    c.ConnSettings().DBRemote().SetServer("after-load");
    EXPECT_EQ(b.Count, 4);
}

TEST_F(INIFileConfigTest, SaveFailuresAreReportedAndNoPasswordIsWrittenInTheClear)
{
    // No protection key can be made: the save stops at the first password.
    QFile blocker(FTemp.filePath("blocker"));
    // The blocker is an ordinary file, so no folder can be created below it. This makes the
    // failure certain without relying on access rights.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetProtectKeyFolder(FTemp.filePath("blocker/key"));
    TINIFileConfig c;
    // Needed for the failure to occur: without a remembered login the agent password is not
    // stored.
    c.SetPersistLogin(true);
    c.SetAgentPassword("ClearText99");
    c.SaveSettings();
    // One failed save gives one message, even though several settings were still to be written.
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].startsWith("An exception occurred trying to save INI file configuration.\r\nMessage: "))
        << FMessages[0].toStdString();
    // The file name in the message is the registry key under which the settings are kept.
    EXPECT_TRUE(FMessages[0].endsWith("\r\nFile Name: \\Software\\Fenwold, Inc.")) << FMessages[0].toStdString();
    EXPECT_FALSE(UserHiveText().contains("ClearText99"));

    // The registry cannot be written.
    FMessages.clear();
    // The key folder is usable again, so the second failure can come only from the registry.
    SetProtectKeyFolder(FTemp.filePath("key"));
    SetRegistryFolderOverride(HKEY_CURRENT_USER, FTemp.filePath("blocker/registry"));
    c.SaveSettings();
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].startsWith("An exception occurred trying to save INI file configuration."))
        << FMessages[0].toStdString();
    // Constructing a config over a registry folder that cannot exist must neither throw nor leave
    // the connection type undefined.
    TINIFileConfig unreadable;
    EXPECT_EQ(unreadable.ActiveConnection(), dbctLocal);
}

// AllowDBUpdateOn both answers and remembers: when it agrees it stores the day, so that the same
// question on that day is refused afterwards.
TEST_F(INIFileConfigTest, DatabaseUpdateIsOfferedAtMostOnceADay)
{
    TINIFileConfig c;
    // Days are compared without the time. With 10 May stored, 9 May and 10 May at 18:00 (+ 0.75)
    // are refused; 11 May at noon is allowed and stored as plain 11 May, so + 0.9 on that day is
    // refused again.
    c.SetDelayedDBUPdateDate(EncodeDate(2024, 5, 10));
    EXPECT_FALSE(c.AllowDBUpdateOn(EncodeDate(2024, 5, 9)));
    EXPECT_FALSE(c.AllowDBUpdateOn(EncodeDate(2024, 5, 10) + 0.75));
    EXPECT_TRUE(c.AllowDBUpdateOn(EncodeDate(2024, 5, 11) + 0.5));
    EXPECT_EQ(c.DelayedDBUPdateDate(), EncodeDate(2024, 5, 11));
    EXPECT_FALSE(c.AllowDBUpdateOn(EncodeDate(2024, 5, 11) + 0.9));

    // Before 2019 only on Tuesday to Thursday, late in the year.
    struct Case
    {
        int Y, M, D;
        bool Allowed;
    };
    // The rows are chosen so that the random roll cannot matter: in December 6 is above the
    // highest roll, in March 3 - 6 = -3 is below the lowest. Months in between would pass or fail
    // by chance.
    const Case early[] = {
        {2018, 12, 4, true},    // Tuesday, December: 12 - 6 = 6 beats any roll
        {2018, 12, 6, true},    // Thursday
        {2018, 12, 2, false},   // Sunday
        {2018, 12, 7, false},   // Friday
        {2018, 3, 6, false},    // Tuesday, March: no roll is below 0
    };
    for (const Case& k : early)
    {
        // Clears the stored day before each row, as an allowed row would otherwise influence the
        // next one.
        c.SetDelayedDBUPdateDate(0);
        EXPECT_EQ(c.AllowDBUpdateOn(EncodeDate(k.Y, k.M, k.D)), k.Allowed) << k.Y << "-" << k.M << "-" << k.D;
    }
    c.SetDelayedDBUPdateDate(0);
    EXPECT_TRUE(c.AllowDBUpdateToday());
    EXPECT_EQ(c.DelayedDBUPdateDate(), Date());
    EXPECT_FALSE(c.AllowDBUpdateToday());
}

// The machine's ini file is one shared object. All pointer comparisons below have to meet the same
// TMemIniFile, which shows that nobody opened the file a second time.
TEST_F(INIFileConfigTest, MachineIniFileIsOpenedOnceAndHandedToEverySettingsObject)
{
    const QString name = TINIFileConfig::MachineINIFileName();
    const QFileInfo program(GetProgramFileName());
    // completeBaseName() removes only the last suffix, so a program name containing further dots
    // keeps them before .INI.
    EXPECT_EQ(name, program.path() + "/" + program.completeBaseName() + ".INI");
    EXPECT_TRUE(name.endsWith(".INI"));

    TINIFileConfig* config = GetINIFileConfig();
    EXPECT_EQ(GetINIFileConfig(), config);
    TMemIniFile* ini = config->GetINIFile();
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(ini->FileName(), name);
    EXPECT_EQ(config->INIFile1(), ini);
    EXPECT_EQ(TConfig::MachineINIFile(), ini);

    // Inherits the constructors and adds nothing, so what the probe holds comes from TBaseConfig
    // and the registration.
    struct TProbeSetup : TBaseConfig
    {
        using TBaseConfig::TBaseConfig;
    };
    // Clears the shared configuration first, so that RegisterMachineINIFile starts from an empty
    // state.
    FreeConfig();
    RegisterMachineINIFile();
    TConfig settings;
    settings.RegisterConfigClass("Probe", ConfigClassOf<TProbeSetup>());
    // The probe was never given a file; it must receive the registered one through the TConfig
    // that creates it.
    EXPECT_EQ(settings.GetBaseConfig("Probe")->FileINIFile(), ini);
    FreeConfig();
}

// Runs the operations that handle passwords with tracing on and then searches the log for the
// clear texts.
TEST_F(INIFileConfigTest, TracingNeverWritesAPassword)
{
    // The trace object is shared by the whole program, so its destination is kept and put back
    // afterwards.
    const TTraceDestination before = TTrace::Instance().Destination();
    TTraceDestination dest;
    dest.LogFileActive = true;
    // The closing slash is needed because the log's path is formed below by simply joining folder
    // and name.
    dest.LogFileFolder = FTemp.filePath("trace") + "/";
    dest.LogFileName = "test.csl";
    TTrace::Instance().SetDestination(dest);
    TracingOn = true;
    {
        // The block ends before tracing is turned off, so that the destructor of the config is
        // traced as well.
        TINIFileConfig c;
        c.SetPersistLogin(true);
        c.SetAgentPassword("TracedAgentPw1");
        c.ConnSettings().DBLocal().SetLocalDBPassword("TracedLocalPw2");
        c.SaveSettings();
        c.LoadSettings();
        TDBConnParams p;
        c.ConfigClientDBConn(p);
        c.ConfigSupportConn(p, tdbctReports, SupportDBFileName(tdbctReports));
        // Proves that the password really was in the parameters while they were traced; otherwise
        // its absence from the log would say nothing.
        EXPECT_EQ(p.Password, "TracedLocalPw2");
    }
    TracingOn = false;
    // Pending lines must reach the file before it is read, and before the destination is changed
    // back.
    TTrace::Instance().Flush();
    TTrace::Instance().SetDestination(before);
    QFile log(dest.LogFileFolder + dest.LogFileName);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // These three checks make sure that the log was written and covers loading and both
    // connections. Without them an empty log would satisfy the checks for missing passwords.
    EXPECT_TRUE(text.contains("LoadSettings"));
    EXPECT_TRUE(text.contains("Client DB Connection"));
    EXPECT_TRUE(text.contains("Connection Config for KTWReports.FDB"));
    EXPECT_FALSE(text.contains("TracedAgentPw1"));
    EXPECT_FALSE(text.contains("TracedLocalPw2"));
    EXPECT_FALSE(text.contains("inst-Pw9"));
}

}  // namespace
