/*
 * Exercises the database connection settings, a local and a remote set held by one
 * TDataConnSettings object: their change announcements, histories, defaults, descriptions and
 * storage in the registry. Setters report effective changes through the handler given to the
 * constructor, while loading has to stay silent. Passwords must not be readable in the stored
 * text, yet values kept in older forms must still load and be rewritten protected. The tests work
 * on the hives and key folder of the base fixture, and those on storage save with one settings
 * object and load with another, so the values have to come from the registry.
 */
#include "core/DataConnSettings.h"

#include "MachineSettingsFixture.h"
#include "core/NumberRoutines.h"
#include "core/SystemInfo.h"

namespace {

// Counts the announced changes and remembers the last sender.
struct TChangeCounter
{
    int Count = 0;
    void* LastSender = nullptr;
    void Changed(void* Sender)
    {
        ++Count;
        LastSender = Sender;
    }
    // The event refers to this counter, so the counter has to outlive the settings object that
    // receives it. The tests that use a local counter declare it first, which means it is
    // destroyed last.
    TNotifyEvent Handler() { return MakeNotifyEvent(this, &TChangeCounter::Changed); }
};

class DataConnSettingsTest : public MachineSettingsTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the value is written. Later tests expect this value
        // wherever the local, client or support password has no usable stored text.
        MachineSettingsTest::SetUp();
        SetInstallationValue("DBAdminPassword", "inst-Pw9");
    }
    TChangeCounter FChanges;
};

TEST_F(DataConnSettingsTest, SupportPathGetsATrailingSlashKeepsItsCaseAndAnnouncesOnlyRealChanges)
{
    TDataConnSettings s(FChanges.Handler());
    TDBRemoteSettings& r = s.DBRemote();
    r.SetSupportPath("/data/Support");
    EXPECT_EQ(r.SupportPath(), "/data/Support/");
    EXPECT_EQ(FChanges.Count, 1);
    // The sender is the set that changed, not the enclosing settings object, so a handler can tell
    // the two sets apart.
    EXPECT_EQ(FChanges.LastSender, &r);
    // With the slash already present this equals the stored value, so the comparison has to use
    // the path after the slash is added.
    r.SetSupportPath("/data/Support/");
    EXPECT_EQ(FChanges.Count, 1);
    r.SetSupportPath("/data/support/");   // another folder here
    EXPECT_EQ(FChanges.Count, 2);
    r.SetSupportPath("/data/Support");
    EXPECT_EQ(FChanges.Count, 3);
    // The last call was a real change, but it moved the existing entry to the front and did not
    // list it twice.
    EXPECT_EQ(r.SupportPathHistory(), (QStringList{"/data/Support/", "/data/support/"}));
}

TEST_F(DataConnSettingsTest, SettersAnnounceOnlyEffectiveChangesAndCompareAsTheValueRequires)
{
    struct Case
    {
        const char* Name;
        std::function<void(TDataConnSettings&, const QString&)> Set;
        std::function<QString(const TDataConnSettings&)> Get;
        const char* First;
        const char* CaseVariant;
        // Tells how the value is compared. User names and most host names ignore case, while
        // passwords and paths do not; SupportDBServer is the one host name here for which case
        // counts.
        bool CaseMatters;
    };
    using S = TDataConnSettings;
    using Q = const QString&;
    const Case cases[] = {
        {"LocalDBUserName", [](S& s, Q v) { s.DBLocal().SetLocalDBUserName(v); }, [](const S& s) { return s.DBLocal().LocalDBUserName(); }, "admin", "ADMIN", false},
        {"LocalDBPassword", [](S& s, Q v) { s.DBLocal().SetLocalDBPassword(v); }, [](const S& s) { return s.DBLocal().LocalDBPassword(); }, "secret", "SECRET", true},
        {"PensionServer", [](S& s, Q v) { s.DBLocal().SetPensionServer(v); }, [](const S& s) { return s.DBLocal().PensionServer(); }, "host", "HOST", false},
        {"PensionPathDBName", [](S& s, Q v) { s.DBLocal().SetPensionPathDBName(v); }, [](const S& s) { return s.DBLocal().PensionPathDBName(); }, "/p/a.fdb", "/P/A.fdb", true},
        {"PensionDBUserName", [](S& s, Q v) { s.DBLocal().SetPensionDBUserName(v); }, [](const S& s) { return s.DBLocal().PensionDBUserName(); }, "pu", "PU", false},
        {"PensionDBPassword", [](S& s, Q v) { s.DBLocal().SetPensionDBPassword(v); }, [](const S& s) { return s.DBLocal().PensionDBPassword(); }, "pp", "Pp", true},
        {"ReportsServer", [](S& s, Q v) { s.DBLocal().SetReportsServer(v); }, [](const S& s) { return s.DBLocal().ReportsServer(); }, "rs", "RS", false},
        {"ReportsPathDBName", [](S& s, Q v) { s.DBLocal().SetReportsPathDBName(v); }, [](const S& s) { return s.DBLocal().ReportsPathDBName(); }, "/r.fdb", "/R.fdb", true},
        {"ReportsDBUserName", [](S& s, Q v) { s.DBLocal().SetReportsDBUserName(v); }, [](const S& s) { return s.DBLocal().ReportsDBUserName(); }, "ru", "rU", false},
        {"ReportsDBPassword", [](S& s, Q v) { s.DBLocal().SetReportsDBPassword(v); }, [](const S& s) { return s.DBLocal().ReportsDBPassword(); }, "rp", "RP", true},
        {"LanguagesServer", [](S& s, Q v) { s.DBLocal().SetLanguagesServer(v); }, [](const S& s) { return s.DBLocal().LanguagesServer(); }, "ls", "Ls", false},
        {"LanguagesPathDBName", [](S& s, Q v) { s.DBLocal().SetLanguagesPathDBName(v); }, [](const S& s) { return s.DBLocal().LanguagesPathDBName(); }, "/l.fdb", "/L.FDB", true},
        {"LanguagesDBUserName", [](S& s, Q v) { s.DBLocal().SetLanguagesDBUserName(v); }, [](const S& s) { return s.DBLocal().LanguagesDBUserName(); }, "lu", "LU", false},
        {"LanguagesDBPassword", [](S& s, Q v) { s.DBLocal().SetLanguagesDBPassword(v); }, [](const S& s) { return s.DBLocal().LanguagesDBPassword(); }, "lp", "LP", true},
        {"LocalClientDB", [](S& s, Q v) { s.DBLocal().SetClientDB(v); }, [](const S& s) { return s.DBLocal().ClientDB(); }, "/c/x.fdb", "/C/X.FDB", true},
        {"Server", [](S& s, Q v) { s.DBRemote().SetServer(v); }, [](const S& s) { return s.DBRemote().Server(); }, "dbhost", "DBHOST", false},
        {"SupportDBServer", [](S& s, Q v) { s.DBRemote().SetSupportDBServer(v); }, [](const S& s) { return s.DBRemote().SupportDBServer(); }, "sup", "SUP", true},
        {"SupportDBUserName", [](S& s, Q v) { s.DBRemote().SetSupportDBUserName(v); }, [](const S& s) { return s.DBRemote().SupportDBUserName(); }, "su", "SU", false},
        {"SupportDBPassword", [](S& s, Q v) { s.DBRemote().SetSupportDBPassword(v); }, [](const S& s) { return s.DBRemote().SupportDBPassword(); }, "sp", "sP", true},
        {"ClientDBUserName", [](S& s, Q v) { s.DBRemote().SetClientDBUserName(v); }, [](const S& s) { return s.DBRemote().ClientDBUserName(); }, "cu", "CU", false},
        {"ClientDBPassword", [](S& s, Q v) { s.DBRemote().SetClientDBPassword(v); }, [](const S& s) { return s.DBRemote().ClientDBPassword(); }, "cp", "CP", true},
        {"RemoteClientDB", [](S& s, Q v) { s.DBRemote().SetClientDB(v); }, [](const S& s) { return s.DBRemote().ClientDB(); }, "/srv/c.fdb", "/SRV/c.fdb", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Each row gets its own counter and settings object, so the counts start at zero and no
        // row sees what another has set.
        TChangeCounter changes;
        TDataConnSettings s(changes.Handler());
        c.Set(s, c.First);
        EXPECT_EQ(changes.Count, 1);
        EXPECT_EQ(c.Get(s), c.First);
        c.Set(s, c.First);
        EXPECT_EQ(changes.Count, 1);
        c.Set(s, c.CaseVariant);
        // Where case is ignored, the second spelling is no change at all: the count stays at 1 and
        // the getter still returns the first spelling.
        EXPECT_EQ(changes.Count, c.CaseMatters ? 2 : 1);
        EXPECT_EQ(c.Get(s), c.CaseMatters ? c.CaseVariant : c.First);
    }

    using B = std::function<void(S&, bool)>;
    // Each function translates true into the flag's default, so one loop serves both kinds.
    // UseDefaultSupportDir starts as true and is passed on as given; the other four start as false
    // and are negated.
    const std::pair<const char*, B> flags[] = {
        {"UseDefaultSupportDir", [](S& s, bool v) { s.DBLocal().SetUseDefaultSupportDir(v); }},
        {"UseCustomPensionDB", [](S& s, bool v) { s.DBLocal().SetUseCustomPensionDB(!v); }},
        {"UseCustomReportsDB", [](S& s, bool v) { s.DBLocal().SetUseCustomReportsDB(!v); }},
        {"UseCustomLanguagesDB", [](S& s, bool v) { s.DBLocal().SetUseCustomLanguagesDB(!v); }},
        {"SupportDBsAreLocal", [](S& s, bool v) { s.DBRemote().SetSupportDBsAreLocal(!v); }},
    };
    for (const auto& [name, set] : flags)
    {
        SCOPED_TRACE(name);
        TChangeCounter changes;
        TDataConnSettings s(changes.Handler());
        set(s, true);    // the default: no change
        EXPECT_EQ(changes.Count, 0);
        set(s, false);
        set(s, false);
        // Two equal calls give one announcement, since the second finds the value already in
        // place.
        EXPECT_EQ(changes.Count, 1);
    }
}

TEST_F(DataConnSettingsTest, ClientDBAndServerMoveToTheFrontOfTheirHistories)
{
    TDataConnSettings s(FChanges.Handler());
    TDBRemoteSettings& r = s.DBRemote();
    r.SetServer("one");
    r.SetServer("two");
    r.SetServer("TWO");   // the same host: nothing changes
    // A value enters the history when it is set, not when it is replaced, so the default server
    // name shown before the first call is missing from the list.
    EXPECT_EQ(r.ServerHistory(), (QStringList{"two", "one"}));
    EXPECT_EQ(r.Server(), "two");
    r.SetServer("three");
    r.SetServer("one");
    // Adding three gave three, two, one; setting one again takes it from the end to the front, and
    // the others keep their order.
    EXPECT_EQ(r.ServerHistory(), (QStringList{"one", "three", "two"}));

    r.SetClientDB("/a.fdb");
    r.SetClientDB("/b.fdb");
    const int before = FChanges.Count;
    // Updates the current database and the history as the setter does, but without an
    // announcement, so the count taken just before has to stand.
    r.RenameClientDB("/a.fdb");
    EXPECT_EQ(FChanges.Count, before);
    EXPECT_EQ(r.ClientDB(), "/a.fdb");
    EXPECT_EQ(r.ClientDBHistory(), (QStringList{"/a.fdb", "/b.fdb"}));
}

TEST_F(DataConnSettingsTest, RemoteSetShowsItsDefaultsUntilLoadedFromAnEmptyRegistry)
{
    TDataConnSettings s(FChanges.Handler());
    const TDBRemoteSettings& r = s.DBRemote();
    EXPECT_EQ(r.Server(), "ServerName");
    EXPECT_EQ(r.ClientDB(), "/databases/PELXClientData.FDB");
    EXPECT_EQ(r.ClientDBUserName(), "SYSDBA");
    EXPECT_EQ(r.SupportDBUserName(), "SYSDBA");
    EXPECT_EQ(r.ClientDBPassword(), "inst-Pw9");
    EXPECT_EQ(r.SupportDBPassword(), "inst-Pw9");
    EXPECT_FALSE(r.SupportDBsAreLocal());
    EXPECT_EQ(r.SupportPath(), GetDataFolder());

    TRegistryIniFile reg(DatabaseKey());
    EXPECT_FALSE(s.KeysExists(reg));
    // r refers into s, so the checks below see the same object after loading. A missing key does
    // not simply keep the earlier value: the server becomes empty and the client database moves to
    // the data folder, while the support path stays.
    s.LoadSettings(reg);
    EXPECT_EQ(r.Server(), "");
    EXPECT_EQ(r.ClientDBUserName(), "SYSDBA");
    EXPECT_EQ(r.ClientDBPassword(), "inst-Pw9");
    EXPECT_EQ(r.SupportDBPassword(), "inst-Pw9");
    EXPECT_EQ(r.ClientDB(), GetDataFolder() + "PELXClientData.FDB");
    EXPECT_EQ(r.SupportPath(), GetDataFolder());   // the value before loading

    const TDBLocalSettings& l = s.DBLocal();
    EXPECT_TRUE(l.UseDefaultSupportDir());
    EXPECT_EQ(l.SupportPath(), GetDataFolder());
    EXPECT_EQ(l.LocalDBUserName(), "SYSDBA");
    EXPECT_EQ(l.LocalDBPassword(), "inst-Pw9");
    EXPECT_EQ(l.ClientDB(), TBaseDBConnSettings::DefaultClientDBName());
    EXPECT_FALSE(l.UseCustomPensionDB() || l.UseCustomReportsDB() || l.UseCustomLanguagesDB());
    EXPECT_EQ(l.PensionDBPassword(), "");
    // Neither making the settings nor loading them counts as a change, even though some values did
    // change in the load.
    EXPECT_EQ(FChanges.Count, 0);
}

TEST_F(DataConnSettingsTest, WithoutAnInstallationValueTheAdministratorPasswordIsEmpty)
{
    // Removes what SetUp() stored, in the machine hive and under the key that holds installation
    // values.
    WithMachineHive([] {
        TRegistryIniFile reg{QLatin1String(InstallationRegistryKey)};
        reg.DeleteKey(QString(), "DBAdminPassword");
    });
    EXPECT_EQ(DefaultAdminPassword(), "");
    // Made after the deletion, so the defaults it starts with are those without an installation
    // value.
    TDataConnSettings s(FChanges.Handler());
    EXPECT_EQ(s.DBRemote().ClientDBPassword(), "");
    EXPECT_EQ(s.DBLocal().LocalDBPassword(), "");
}

TEST_F(DataConnSettingsTest, SaveAndLoadKeepEveryValueAndNoPasswordIsStoredInTheClear)
{
    TDataConnSettings s(FChanges.Handler());
    TDBLocalSettings& l = s.DBLocal();
    l.SetClientDB("/clients/Main.fdb");
    // Without this, SupportPath() would go on giving the data folder whatever path is set next,
    // and the path could not be checked through that getter after loading.
    l.SetUseDefaultSupportDir(false);
    l.SetSupportPath("/support/Here");
    l.SetLocalDBUserName("localuser");
    l.SetLocalDBPassword("LocalSecret1");
    l.SetUseCustomPensionDB(true);
    l.SetPensionServer("penhost");
    l.SetPensionPathDBName("/pen/Pension.fdb");
    l.SetPensionDBUserName("penuser");
    l.SetPensionDBPassword("PensionSecret2");
    l.SetUseCustomReportsDB(true);
    l.SetReportsServer("rephost");
    l.SetReportsPathDBName("/rep/Reports.fdb");
    l.SetReportsDBUserName("repuser");
    l.SetReportsDBPassword("ReportsSecret3");
    l.SetUseCustomLanguagesDB(true);
    l.SetLanguagesServer("langhost");
    l.SetLanguagesPathDBName("/lang/Lang.fdb");
    l.SetLanguagesDBUserName("languser");
    l.SetLanguagesDBPassword("LanguagesSecret4");
    TDBRemoteSettings& r = s.DBRemote();
    // Two servers in a row give the history two entries, so the test can check that their order
    // survives storage.
    r.SetServer("dbserver");
    r.SetServer("dbserver2");
    r.SetClientDB("/srv/Clients.fdb");
    r.SetSupportPath("/srv/support");
    r.SetClientDBUserName("clientuser");
    r.SetClientDBPassword("ClientSecret5");
    r.SetSupportDBUserName("supuser");
    r.SetSupportDBPassword("SupportSecret6");
    r.SetSupportDBsAreLocal(true);
    r.SetSupportDBServer("SupHost");
    {
        TRegistryIniFile reg(DatabaseKey());
        s.SaveSettings(reg);
        EXPECT_TRUE(s.KeysExists(reg));
        for (const char* name : {"LocalDBPassword", "CustomPensionPassword", "CustomReportsPassword",
                                 "CustomLanguagesPassword"})
            EXPECT_TRUE(IsProtectedText(reg.ReadString("Local DB", name, ""))) << name;
        for (const char* name : {"ClientDBPassword", "SupportDBPassword"})
            EXPECT_TRUE(IsProtectedText(reg.ReadString("Remote DB", name, ""))) << name;
    }
    const QByteArray file = UserHiveText();
    // A protected value under the expected key does not rule out a readable copy somewhere else,
    // so the whole text of the hive is searched for each password.
    for (const char* secret : {"LocalSecret1", "PensionSecret2", "ReportsSecret3", "LanguagesSecret4",
                               "ClientSecret5", "SupportSecret6"})
        EXPECT_FALSE(file.contains(secret)) << secret;
    // Shows that the search above can find plain text at all: had the hive been empty or entirely
    // encoded, those checks would have passed for the wrong reason.
    EXPECT_TRUE(file.contains("/support/Here/"));   // kept as written

    TChangeCounter changes;
    TDataConnSettings t(changes.Handler());
    TRegistryIniFile reg(DatabaseKey());
    t.LoadSettings(reg);
    // The loaded values differ from the defaults in many fields, and still nothing may be
    // announced.
    EXPECT_EQ(changes.Count, 0);
    const TDBLocalSettings& tl = t.DBLocal();
    EXPECT_EQ(tl.ClientDB(), "/clients/Main.fdb");
    EXPECT_FALSE(tl.UseDefaultSupportDir());
    EXPECT_EQ(tl.SupportPath(), "/support/Here/");
    EXPECT_EQ(tl.LocalDBUserName(), "localuser");
    EXPECT_EQ(tl.LocalDBPassword(), "LocalSecret1");
    EXPECT_EQ(tl.PensionServer(), "penhost");
    EXPECT_EQ(tl.PensionPathDBName(), "/pen/Pension.fdb");
    EXPECT_EQ(tl.PensionDBUserName(), "penuser");
    EXPECT_EQ(tl.PensionDBPassword(), "PensionSecret2");
    EXPECT_EQ(tl.ReportsDBPassword(), "ReportsSecret3");
    EXPECT_EQ(tl.LanguagesDBPassword(), "LanguagesSecret4");
    EXPECT_EQ(tl.Descrip(), l.Descrip());
    EXPECT_EQ(tl.ClientDBHistory(), l.ClientDBHistory());
    EXPECT_EQ(tl.SupportPathHistory(), (QStringList{"/support/Here/"}));
    const TDBRemoteSettings& tr = t.DBRemote();
    EXPECT_EQ(tr.Server(), "dbserver2");
    EXPECT_EQ(tr.ServerHistory(), (QStringList{"dbserver2", "dbserver"}));
    EXPECT_EQ(tr.ClientDB(), "/srv/Clients.fdb");
    EXPECT_EQ(tr.SupportPath(), "/srv/support/");
    EXPECT_EQ(tr.ClientDBUserName(), "clientuser");
    EXPECT_EQ(tr.ClientDBPassword(), "ClientSecret5");
    EXPECT_EQ(tr.SupportDBUserName(), "supuser");
    EXPECT_EQ(tr.SupportDBPassword(), "SupportSecret6");
    EXPECT_TRUE(tr.SupportDBsAreLocal());
    EXPECT_EQ(tr.SupportDBServer(), "SupHost");
    EXPECT_EQ(tr.Descrip(), r.Descrip());
}

TEST_F(DataConnSettingsTest, PasswordsOfEarlierVersionsAreReadAndRewrittenProtected)
{
    struct Case
    {
        const char* Section;
        const char* Name;
        QString Stored;
        QString Expected;
    };
    const QString oldPassword = "Old Pass:1%+";
    // In the older form the password was scrambled first and the result then encoded for the INI
    // text, so loading has to undo the two steps in reverse order.
    const QString scrambled = EncodeINIValue(ScramblePassword(oldPassword));
    // The old form depends on the key, not on how the text looks: "%41" under a custom database's
    // key resembles an escape but has to come back unchanged.
    const Case cases[] = {
        {"Local DB", "LocalDBPassword", scrambled, oldPassword},
        {"Remote DB", "ClientDBPassword", scrambled, oldPassword},
        {"Remote DB", "SupportDBPassword", scrambled, oldPassword},
        // The custom databases' passwords were kept as given.
        {"Local DB", "CustomPensionPassword", "plain Pw", "plain Pw"},
        {"Local DB", "CustomReportsPassword", "plain:Pw", "plain:Pw"},
        {"Local DB", "CustomLanguagesPassword", "%41", "%41"},
    };
    {
        TRegistryIniFile reg(DatabaseKey());
        for (const Case& c : cases)
            reg.WriteString(c.Section, c.Name, c.Stored);
    }
    // Finds the getter for a stored name, as the two differ for the custom databases. The last
    // return serves CustomLanguagesPassword and would also take any name not listed, so a new case
    // needs its own line here.
    auto passwordOf = [](const TDataConnSettings& s, const QString& aName) {
        const TDBLocalSettings& l = s.DBLocal();
        const TDBRemoteSettings& r = s.DBRemote();
        if (aName == "LocalDBPassword") return l.LocalDBPassword();
        if (aName == "ClientDBPassword") return r.ClientDBPassword();
        if (aName == "SupportDBPassword") return r.SupportDBPassword();
        if (aName == "CustomPensionPassword") return l.PensionDBPassword();
        if (aName == "CustomReportsPassword") return l.ReportsDBPassword();
        return l.LanguagesDBPassword();
    };
    TDataConnSettings s(FChanges.Handler());
    {
        TRegistryIniFile reg(DatabaseKey());
        s.LoadSettings(reg);
        for (const Case& c : cases)
            EXPECT_EQ(passwordOf(s, c.Name), c.Expected) << c.Name;
        // Loading accepts the old forms and saving converts them. The second settings object below
        // then meets only the protected form and has to arrive at the same passwords.
        s.SaveSettings(reg);
        for (const Case& c : cases)
            EXPECT_TRUE(IsProtectedText(reg.ReadString(c.Section, c.Name, ""))) << c.Name;
    }
    TDataConnSettings t(FChanges.Handler());
    TRegistryIniFile reg(DatabaseKey());
    t.LoadSettings(reg);
    for (const Case& c : cases)
        EXPECT_EQ(passwordOf(t, c.Name), c.Expected) << c.Name;
}

TEST_F(DataConnSettingsTest, HandEditedOrDamagedValuesReadAsTheirDefaults)
{
    // Sealed with another user's key.
    SetProtectKeyFolder(FTemp.filePath("other-user"));
    const QString foreign = ProtectText("NotYours");
    // ProtectText() used the key folder set at that moment. Switching back means the load below
    // works with a different key and cannot open this text.
    SetProtectKeyFolder(FTemp.filePath("key"));

    // The values are wrong in different ways: a word or bytes for a flag, damaged or foreign
    // protected text, a number for a user name, a line without an equals sign, and letters that
    // are not hex digits. None of them may stop the load or spoil the other values.
    WriteUserHiveText(
        "[\\Software\\Fenwold, Inc.\\Database\\Local DB]\r\n"
        "UseDefaultSupportDir=S:\"maybe\"\r\n"
        "LocalDBPassword=S:\"PXP1:damaged!!\"\r\n"
        "LocalDBUserName=I:42\r\n"
        "UseCustomReportsDB=B:00FF\r\n"
        "CustomReportsPassword=S:\"" + foreign.toLatin1() + "\"\r\n"
        "a line without a value\r\n"
        "ClientDB=B:zz\r\n"
        "[\\Software\\Fenwold, Inc.\\Database\\Remote DB]\r\n"
        "ClientDBPassword=B:0102\r\n"
        "SupportDBSLocal=I:7\r\n"
        "[\\Software\\Fenwold, Inc.\\Database\\Remote DB\\ServerHistory]\r\n"
        "Count=I:99999999\r\nItem0=S:\"h1\"\r\nItem5=S:\"h5\"\r\n");
    TDataConnSettings s(FChanges.Handler());
    TRegistryIniFile reg(DatabaseKey());
    s.LoadSettings(reg);
    const TDBLocalSettings& l = s.DBLocal();
    EXPECT_TRUE(l.UseDefaultSupportDir());
    EXPECT_EQ(l.LocalDBPassword(), "inst-Pw9");
    // Not every value of another type is refused: a number can be read as text, so 42 becomes the
    // user name, and the 7 stored for SupportDBSLocal counts as true below.
    EXPECT_EQ(l.LocalDBUserName(), "42");
    EXPECT_FALSE(l.UseCustomReportsDB());
    // An unreadable password falls back to the default of its own field, which is empty for a
    // custom database but the administrator password for the local one.
    EXPECT_EQ(l.ReportsDBPassword(), "");
    EXPECT_EQ(l.ClientDB(), TBaseDBConnSettings::DefaultClientDBName());
    const TDBRemoteSettings& r = s.DBRemote();
    EXPECT_EQ(r.ClientDBPassword(), "inst-Pw9");
    EXPECT_TRUE(r.SupportDBsAreLocal());
    // The stored count claims far more items than there are, and the load must cope with that.
    // Using value(0) gives an empty string, not an invalid access, should the list be empty.
    EXPECT_EQ(r.ServerHistory().value(0), "h1");
}

TEST_F(DataConnSettingsTest, ServerIsLocalForTheNamesOfThisComputer)
{
    struct Case
    {
        QString Server;
        bool Local;
    };
    // The computer's own name is asked for at run time and given in capitals, so case must not
    // matter; if the system has no name to give, the row expects an empty server not to be local.
    // The last address begins with the whole of the one accepted above, which rules out comparing
    // by prefix.
    const Case cases[] = {
        {"LOCALHOST", true},
        {"localhost", true},
        {"192.168.0.1", true},
        {GetComputerNameStr().toUpper(), !GetComputerNameStr().isEmpty()},
        {"db.elsewhere.example", false},
        {"192.168.0.10", false},
    };
    TDataConnSettings s(FChanges.Handler());
    for (const Case& c : cases)
    {
        s.DBRemote().SetServer(c.Server);
        EXPECT_EQ(s.DBRemote().DBServerIsLocal(), c.Local) << c.Server.toStdString();
    }
}

TEST_F(DataConnSettingsTest, DescriptionsNumberTheCustomDatabasesInOrder)
{
    TDataConnSettings s(FChanges.Handler());
    TDBLocalSettings& l = s.DBLocal();
    l.SetClientDB("/c/Client.fdb");
    l.SetPensionServer("ps");
    l.SetPensionPathDBName("/p.fdb");
    l.SetReportsServer("rs");
    l.SetReportsPathDBName("/r.fdb");
    l.SetLanguagesPathDBName("/l.fdb");
    // These two parts are present in every local description, so the custom databases are numbered
    // from 3.
    const QString head = "[1] Client DB: /c/Client.fdb; [2] Default Support Path: " + GetDataFolder();
    EXPECT_EQ(l.Descrip(), head);
    l.SetUseCustomReportsDB(true);
    EXPECT_EQ(l.Descrip(), head + "; [3] Custom Reports DB: Server: rs; Path: /r.fdb");
    l.SetUseCustomPensionDB(true);
    // Reports was switched on first but now moves from 3 to 4: the numbers follow the fixed order
    // Pension, Reports, Languages and count only those in use.
    EXPECT_EQ(l.Descrip(), head + "; [3] Custom Pension DB: Server: ps; Path: /p.fdb"
                                  "; [4] Custom Reports DB: Server: rs; Path: /r.fdb");
    l.SetUseCustomLanguagesDB(true);
    // No server was set for this database, and its label stays with nothing after it instead of
    // being left out.
    EXPECT_TRUE(l.Descrip().endsWith("; [5] Custom Languages DB: Server: ; Path: /l.fdb"));

    TDBRemoteSettings& r = s.DBRemote();
    r.SetServer("dbhost");
    r.SetClientDB("/srv/Client.fdb");
    r.SetSupportPath("/srv/sup");
    r.SetSupportDBServer("suphost");
    EXPECT_EQ(r.Descrip(),
              "[1] Client DB Server: dbhost; Client DB: /srv/Client.fdb; [2] Support databases : Server: suphost; Path: /srv/sup/");
    r.SetSupportDBsAreLocal(true);
    // With local support databases the server part is dropped and the path is kept.
    EXPECT_EQ(r.Descrip(), "[1] Client DB Server: dbhost; Client DB: /srv/Client.fdb; [2] Support databases  are local: Path: /srv/sup/");

    // GetDescrip() appends to the text it is given and puts a comma first even when that text is
    // empty, so the caller receives the separator in front.
    QString text;
    s.GetDescrip(dbctRemote, text);
    EXPECT_EQ(text, ", Remote DB: " + r.Descrip());
    text = "x";
    s.GetDescrip(dbctLocal, text);
    EXPECT_EQ(text, "x, Local DB: " + l.Descrip());
    EXPECT_EQ(DBConnTypeNames[dbctLocal], QLatin1String("Local"));
    EXPECT_EQ(DBConnTypeNames[dbctRemote], QLatin1String("Remote"));
}

TEST_F(DataConnSettingsTest, LocalSupportPathIsTheDataFolderUnlessChosen)
{
    TDataConnSettings s(FChanges.Handler());
    TDBLocalSettings& l = s.DBLocal();
    // Setting a path does not switch the default folder off. The path is kept for
    // StoredSupportPath(), but SupportPath() returns the data folder until the flag is cleared.
    l.SetSupportPath("/mine");
    EXPECT_EQ(l.SupportPath(), GetDataFolder());
    EXPECT_EQ(l.StoredSupportPath(), "/mine/");
    l.SetUseDefaultSupportDir(false);
    EXPECT_EQ(l.SupportPath(), "/mine/");
    EXPECT_EQ(TDBLocalSettings::DefaultLocalSupportPath(), GetDataFolder());
}

TEST_F(DataConnSettingsTest, KeysExistOnlyWhenBothSetsAreStored)
{
    TDataConnSettings s(FChanges.Handler());
    TRegistryIniFile reg(DatabaseKey());
    // Saving the local set alone creates only its own key, so the combined check has to stay false
    // until the remote set is stored as well.
    s.DBLocal().SaveSettings(reg);
    EXPECT_TRUE(s.DBLocal().KeyExists(reg));
    EXPECT_FALSE(s.DBRemote().KeyExists(reg));
    EXPECT_FALSE(s.KeysExists(reg));
    s.SaveSettings(reg);
    EXPECT_TRUE(s.KeysExists(reg));
}

TEST_F(DataConnSettingsTest, SavingWithoutAUsableKeyRaisesAndWritesNoPassword)
{
    // An ordinary file takes the place where a parent folder of the key would be needed, so the
    // key folder cannot be created and no key can be stored there.
    QFile blocker(FTemp.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetProtectKeyFolder(FTemp.filePath("blocker/key"));
    TDataConnSettings s(FChanges.Handler());
    s.DBLocal().SetLocalDBPassword("Unsealable7");
    TRegistryIniFile reg(DatabaseKey());
    // Without a key, saving has to raise the error and must not fall back to writing the password
    // as it is; the hive text is searched afterwards to confirm this.
    EXPECT_THROW(s.SaveSettings(reg), EProtectError);
    EXPECT_FALSE(UserHiveText().contains("Unsealable7"));
}

}  // namespace
