#include "shell/forms/ConnSettingsModel.h"

#include "ScriptedUi.h"
#include "ShellFormsTestSupport.h"
#include "core/NotifyEvents.h"
#include "platform/fb/FBConnection.h"

namespace {

struct TPathListener
{
    int Count = 0;
    void DataPathChanged(void*) { ++Count; }
};

class ConnSettingsModelTest : public ShellFormsTest
{
protected:
    TINIFileConfig& Config() { return *GetINIFileConfig(); }
    TDBLocalSettings& Local() { return Config().ConnSettings().DBLocal(); }
    TDBRemoteSettings& Remote() { return Config().ConnSettings().DBRemote(); }

    // An empty Firebird database file.
    QString MakeDatabase(const QString& aRelative)
    {
        const QString path = FTemp.filePath(aRelative);
        QDir().mkpath(QFileInfo(path).path());
        TFBConnection conn(path);
        conn.CreateDatabase();
        conn.Disconnect();
        return path;
    }
};

TEST_F(ConnSettingsModelTest, MoveTextToTopInsertsOrMoves)
{
    struct TCase
    {
        QStringList List;
        QString Text;
        Qt::CaseSensitivity Case;
        QStringList Expected;
    } cases[] = {
        {{"/a", "/b"}, "/c", Qt::CaseSensitive, {"/c", "/a", "/b"}},
        {{"/a", "/b", "/c"}, "/c", Qt::CaseSensitive, {"/c", "/a", "/b"}},
        {{"/a", "/b"}, "/a", Qt::CaseSensitive, {"/a", "/b"}},
        {{"/a", "/B"}, "/b", Qt::CaseSensitive, {"/b", "/a", "/B"}},
        {{"hosta", "HostB"}, "hostb", Qt::CaseInsensitive, {"hostb", "hosta"}},
        {{"/a"}, "", Qt::CaseSensitive, {"/a"}},
    };
    for (const TCase& c : cases)
    {
        QStringList list = c.List;
        MoveTextToTop(list, c.Text, c.Case);
        EXPECT_EQ(list, c.Expected) << c.Text.toStdString();
    }
}

TEST_F(ConnSettingsModelTest, LoadPutsTheStoredClientDatabaseFirstAndOffersTheDefault)
{
    // The setters keep the history; histories edited elsewhere need not
    // hold the current file, or may hold it lower down.
    Local().RenameClientDB("/x/stored.FDB");
    Local().ClientDBHistory() = QStringList{"/x/one.FDB", "/x/two.FDB"};
    TConnSettingsValues v = LoadConnSettingsValues(Config());
    const QString def = TBaseDBConnSettings::DefaultClientDBName();
    EXPECT_EQ(v.LocalClientDB, "/x/stored.FDB");
    EXPECT_EQ(v.LocalClientDBItems, (QStringList{"/x/stored.FDB", "/x/one.FDB", "/x/two.FDB", def}));

    Local().RenameClientDB("/x/two.FDB");
    Local().ClientDBHistory() = QStringList{"/x/one.FDB", "/x/two.FDB"};
    v = LoadConnSettingsValues(Config());
    EXPECT_EQ(v.LocalClientDB, "/x/two.FDB");
    EXPECT_EQ(v.LocalClientDBItems, (QStringList{"/x/two.FDB", "/x/one.FDB", def}));
}

TEST_F(ConnSettingsModelTest, LoadOffersTheDataFolderOnlyWhenItExists)
{
    Local().SetUseDefaultSupportDir(false);
    Local().SetSupportPath("/custom/support");
    TConnSettingsValues v = LoadConnSettingsValues(Config());
    EXPECT_TRUE(v.LocalUseCustomSupportDir);
    EXPECT_EQ(v.LocalSupportDir, "/custom/support/");
    EXPECT_EQ(v.LocalSupportDirItems, QStringList{"/custom/support/"});

    MakeFolder("common/Fenwold/Data");
    v = LoadConnSettingsValues(Config());
    EXPECT_EQ(v.LocalSupportDirItems, (QStringList{"/custom/support/", GetDataFolder()}));
}

TEST_F(ConnSettingsModelTest, LoadKeepsTheCustomFolderWhileTheDefaultIsUsed)
{
    Local().SetSupportPath("/custom/support");
    Local().SetUseDefaultSupportDir(true);
    const TConnSettingsValues v = LoadConnSettingsValues(Config());
    EXPECT_FALSE(v.LocalUseCustomSupportDir);
    EXPECT_EQ(v.LocalSupportDir, "/custom/support/");
}

TEST_F(ConnSettingsModelTest, LoadReadsEveryRemoteValue)
{
    Config().SetActiveConnection(dbctRemote);
    Remote().ServerHistory() = QStringList{"alpha", "Beta"};
    Remote().SetServer("beta");
    Remote().SetClientDB("/srv/PELX.FDB");
    Remote().SetClientDBUserName("dbuser");
    Remote().SetClientDBPassword("dbpw");
    Remote().SetSupportDBsAreLocal(true);
    Remote().SetSupportDBServer("supporthost");
    Remote().SetSupportDBUserName("suser");
    Remote().SetSupportDBPassword("spw");
    Remote().SetSupportPath("/srv/support");
    const TConnSettingsValues v = LoadConnSettingsValues(Config());
    EXPECT_EQ(v.ConnectionType, dbctRemote);
    EXPECT_EQ(v.RemoteServer, "beta");
    EXPECT_EQ(v.RemoteServerItems.first(), "beta");
    EXPECT_FALSE(v.RemoteServerItems.contains("Beta"));
    EXPECT_EQ(v.RemoteClientDB, "/srv/PELX.FDB");
    EXPECT_EQ(v.RemoteClientDBItems.first(), "/srv/PELX.FDB");
    EXPECT_EQ(v.RemoteClientDBUserName, "dbuser");
    EXPECT_EQ(v.RemoteClientDBPassword, "dbpw");
    EXPECT_TRUE(v.RemoteSupportDBsLocal);
    EXPECT_EQ(v.RemoteSupportServer, "supporthost");
    EXPECT_EQ(v.RemoteSupportDBUserName, "suser");
    EXPECT_EQ(v.RemoteSupportDBPassword, "spw");
    EXPECT_EQ(v.RemoteSupportDir, "/srv/support/");
}

TEST_F(ConnSettingsModelTest, SaveWritesEverySettingInOneAnnouncement)
{
    TPathListener listener;
    Config().RegisterForDataPathChanged(MakeNotifyEvent(&listener, &TPathListener::DataPathChanged));
    TConnSettingsValues v = LoadConnSettingsValues(Config());
    v.ConnectionType = dbctRemote;
    v.LocalClientDB = "/data/new.FDB";
    v.LocalDBUserName = "LOCALUSER";
    v.LocalDBPassword = "localpw";
    v.LocalUseCustomSupportDir = true;
    v.LocalSupportDir = "/support";
    v.Pension = {true, "penhost", "/p/pen.fdb", "penuser", "penpw"};
    v.Reports = {true, "rephost", "/p/rep.fdb", "repuser", "reppw"};
    v.Languages = {true, "langhost", "/p/lang.fdb", "languser", "langpw"};
    v.RemoteServer = "dbhost";
    v.RemoteClientDB = "/srv/client.FDB";
    v.RemoteClientDBUserName = "ruser";
    v.RemoteClientDBPassword = "rpw";
    v.RemoteSupportDBsLocal = true;
    v.RemoteSupportServer = "shost";
    v.RemoteSupportDBUserName = "suser";
    v.RemoteSupportDBPassword = "spw";
    v.RemoteSupportDir = "/srv/support";
    SaveConnSettingsValues(v, Config());

    EXPECT_EQ(listener.Count, 1);
    EXPECT_EQ(Config().ActiveConnection(), dbctRemote);
    EXPECT_EQ(Local().ClientDB(), "/data/new.FDB");
    EXPECT_EQ(Local().ClientDBHistory().first(), "/data/new.FDB");
    EXPECT_EQ(Local().LocalDBUserName(), "LOCALUSER");
    EXPECT_EQ(Local().LocalDBPassword(), "localpw");
    EXPECT_FALSE(Local().UseDefaultSupportDir());
    EXPECT_EQ(Local().SupportPath(), "/support/");
    EXPECT_TRUE(Local().UseCustomPensionDB());
    EXPECT_EQ(Local().PensionServer(), "penhost");
    EXPECT_EQ(Local().PensionPathDBName(), "/p/pen.fdb");
    EXPECT_EQ(Local().PensionDBUserName(), "penuser");
    EXPECT_EQ(Local().PensionDBPassword(), "penpw");
    EXPECT_TRUE(Local().UseCustomReportsDB());
    EXPECT_EQ(Local().ReportsPathDBName(), "/p/rep.fdb");
    EXPECT_EQ(Local().ReportsDBPassword(), "reppw");
    EXPECT_TRUE(Local().UseCustomLanguagesDB());
    EXPECT_EQ(Local().LanguagesServer(), "langhost");
    EXPECT_EQ(Local().LanguagesDBUserName(), "languser");
    EXPECT_EQ(Remote().Server(), "dbhost");
    EXPECT_EQ(Remote().ClientDB(), "/srv/client.FDB");
    EXPECT_EQ(Remote().ClientDBUserName(), "ruser");
    EXPECT_EQ(Remote().ClientDBPassword(), "rpw");
    EXPECT_TRUE(Remote().SupportDBsAreLocal());
    EXPECT_EQ(Remote().SupportDBServer(), "shost");
    EXPECT_EQ(Remote().SupportDBUserName(), "suser");
    EXPECT_EQ(Remote().SupportDBPassword(), "spw");
    EXPECT_EQ(Remote().SupportPath(), "/srv/support/");

    // Loading and saving again changes nothing and announces nothing.
    SaveConnSettingsValues(LoadConnSettingsValues(Config()), Config());
    EXPECT_EQ(listener.Count, 1);
    Config().UnregisterForDataPathChanged(&listener);
}

TEST_F(ConnSettingsModelTest, ControlStatesFollowTheValues)
{
    const QString support = MakeFolder("support");
    const QString client = MakeFile("data/client.FDB");
    TConnSettingsValues v;
    v.LocalClientDB = client;
    v.LocalSupportDir = support;
    v.LocalUseCustomSupportDir = true;
    TConnSettingsControlStates s = ConnSettingsControlStates(v, false, false, false);
    EXPECT_TRUE(s.LocalGroupVisible);
    EXPECT_FALSE(s.RemoteGroupVisible);
    EXPECT_FALSE(s.LocalClientDBMissing);
    EXPECT_FALSE(s.LocalSupportDirMissing);
    EXPECT_TRUE(s.LocalSupportDirVisible);
    EXPECT_FALSE(s.DebugGroupsVisible);
    EXPECT_FALSE(s.DBOverrideWarning);

    v.ConnectionType = dbctRemote;
    v.LocalClientDB = FTemp.filePath("data/none.FDB");
    v.LocalSupportDir = FTemp.filePath("nofolder");
    v.LocalUseCustomSupportDir = false;
    v.RemoteSupportDBsLocal = true;
    v.Reports.Use = true;
    s = ConnSettingsControlStates(v, true, true, false);
    EXPECT_FALSE(s.LocalGroupVisible);
    EXPECT_TRUE(s.RemoteGroupVisible);
    EXPECT_FALSE(s.RemoteSupportServerVisible);
    EXPECT_TRUE(s.LocalClientDBMissing);
    EXPECT_TRUE(s.LocalSupportDirMissing);
    EXPECT_FALSE(s.LocalSupportDirVisible);
    EXPECT_TRUE(s.DebugGroupsVisible);
    EXPECT_FALSE(s.PensionFieldsVisible);
    EXPECT_TRUE(s.ReportsFieldsVisible);
    EXPECT_FALSE(s.LanguagesFieldsVisible);
    EXPECT_TRUE(s.DBOverrideWarning);
    EXPECT_FALSE(s.SupportDBOverrideWarning);

    // An empty folder or file name is missing, not the current folder.
    v.LocalSupportDir.clear();
    v.LocalClientDB.clear();
    s = ConnSettingsControlStates(v, false, false, false);
    EXPECT_TRUE(s.LocalSupportDirMissing);
    EXPECT_TRUE(s.LocalClientDBMissing);
}

TEST_F(ConnSettingsModelTest, SupportDirToDefaultNeedsBothSupportFilesInTheDataFolder)
{
    const QString other = MakeFolder("other");
    EXPECT_FALSE(CanSetSupportDirToDefault(other));   // no data folder
    const QString data = MakeFolder("common/Fenwold/Data");
    ASSERT_EQ(data, GetDataFolder());
    MakeFile("common/Fenwold/Data/KTWReports.FDB");
    EXPECT_FALSE(CanSetSupportDirToDefault(other));   // no AssetAllocation.FDB
    MakeFile("common/Fenwold/Data/AssetAllocation.FDB");
    EXPECT_TRUE(CanSetSupportDirToDefault(other));
    EXPECT_TRUE(CanSetSupportDirToDefault(QString()));
    EXPECT_FALSE(CanSetSupportDirToDefault(data));
    EXPECT_FALSE(CanSetSupportDirToDefault(data.chopped(1)));   // without the trailing '/'
}

TEST_F(ConnSettingsModelTest, ClientDatabaseChoicesCompleteTheTypedText)
{
    const QString folder = MakeFolder("dbs");
    MakeFile("dbs/Clients.FDB");
    MakeFile("dbs/Clients2.FDB");
    MakeFile("dbs/Other.FDB");
    MakeFile("dbs/Clients.txt");
    MakeFolder("dbs/Archive");
    const QString def = TBaseDBConnSettings::DefaultClientDBName();

    EXPECT_EQ(ClientDBFileChoices(folder + "Cl"),
              (QStringList{folder + "Clients.FDB", folder + "Clients2.FDB", folder + "Archive", def}));
    EXPECT_EQ(ClientDBFileChoices(folder),
              (QStringList{folder + "Clients.FDB", folder + "Clients2.FDB", folder + "Other.FDB", folder + "Archive",
                           def}));
    EXPECT_EQ(ClientDBFileChoices(QString()), QStringList{def});

    for (int i = 0; i < 25; ++i)
        MakeFile(QString("dbs/Many%1.FDB").arg(i, 2, 10, QChar('0')));
    const QStringList many = ClientDBFileChoices(folder + "Many");
    EXPECT_EQ(many.size(), ClientDBChoiceLimit + 1);
    EXPECT_EQ(many.last(), def);
}

TEST_F(ConnSettingsModelTest, LocalTestSucceedsWithReachableDatabases)
{
    TConnSettingsValues v;
    v.LocalClientDB = MakeDatabase("data/PELXClientData.FDB");
    v.LocalUseCustomSupportDir = true;
    MakeDatabase("support/KTWReports.FDB");
    v.LocalSupportDir = FTemp.filePath("support");
    v.LocalDBUserName = "SYSDBA";
    EXPECT_TRUE(TestLocalConnections(v));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
    EXPECT_EQ(Informations(),
              QStringList{"Connections Successful|The attempt to connect to the local databases were successful."});
    EXPECT_EQ(FUi->BusyDepth, 0);
    EXPECT_GT(FUi->BusyCalls, 0);
}

TEST_F(ConnSettingsModelTest, LocalTestReportsEachFailureAndStoresNothing)
{
    TConnSettingsValues v;
    v.LocalClientDB = FTemp.filePath("data/missing.FDB");
    v.LocalUseCustomSupportDir = true;
    v.LocalSupportDir = MakeFolder("emptysupport");
    v.LocalDBUserName = "SYSDBA";
    const QString storedClientDB = Local().ClientDB();
    EXPECT_FALSE(TestLocalConnections(v));
    ASSERT_EQ(Errors().size(), 2);
    EXPECT_TRUE(Errors()[0].startsWith("Unable to Connect to Local Client Database|An exception occurred attempting "
                                       "to connect to the client database file: "))
        << Errors()[0].toStdString();
    EXPECT_TRUE(Errors()[1].startsWith("Unable to Connect to Local Support Database|An exception occurred attempting "
                                       "to connect a support data file (KTWReports.FDB): "))
        << Errors()[1].toStdString();
    EXPECT_FALSE(Errors()[1].contains("EFBError")) << Errors()[1].toStdString();
    EXPECT_TRUE(Informations().isEmpty());
    EXPECT_EQ(Local().ClientDB(), storedClientDB);
    EXPECT_EQ(FUi->BusyDepth, 0);
}

TEST_F(ConnSettingsModelTest, LocalTestUsesTheDataFolderWithoutTheCustomFolder)
{
    TConnSettingsValues v;
    v.LocalClientDB = MakeDatabase("client.FDB");
    MakeDatabase("common/Fenwold/Data/KTWReports.FDB");
    v.LocalUseCustomSupportDir = false;
    v.LocalSupportDir = FTemp.filePath("nowhere");
    EXPECT_TRUE(TestLocalConnections(v)) << Errors().join("\n").toStdString();
}

TEST_F(ConnSettingsModelTest, RemoteTestWithLocalSupportFilesTestsThemOnThisComputer)
{
    TConnSettingsValues v;
    v.RemoteServer = "127.0.0.1";
    v.RemoteClientDB = FTemp.filePath("remote/none.FDB");
    v.RemoteClientDBUserName = "SYSDBA";
    v.RemoteClientDBPassword = "wrong-password";
    v.RemoteSupportDBsLocal = true;
    v.RemoteSupportServer = "unreachable.invalid";
    MakeDatabase("support/KTWReports.FDB");
    v.RemoteSupportDir = FTemp.filePath("support");
    EXPECT_FALSE(TestRemoteConnections(v));
    ASSERT_EQ(Errors().size(), 1) << Errors().join("\n").toStdString();
    EXPECT_TRUE(Errors()[0].startsWith("Unable to Connect to Remote Client Database|")) << Errors()[0].toStdString();
    EXPECT_FALSE(Errors()[0].contains("wrong-password"));
}

TEST_F(ConnSettingsModelTest, SupportTestThroughAServerNamesTheServer)
{
    const QString error = TestSupportConnection("127.0.0.1/1", FTemp.filePath("support"), "SYSDBA", "pw");
    EXPECT_TRUE(error.startsWith("An exception occurred attempting to connect a support data file (KTWReports.FDB): "))
        << error.toStdString();
    EXPECT_FALSE(error.contains("pw]"));
}

}  // namespace
