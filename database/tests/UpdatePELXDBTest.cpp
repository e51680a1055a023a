#include "DBTestSupport.h"

#include <QFile>

#include "core/CmdLine.h"
#include "database/DBUpdateBase.h"
#include "database/DBUpdates.h"
#include "database/UpdatePELXDB.h"

#include <vector>

namespace {
// What the test steps saw.
struct TStepLog
{
    std::vector<int> Tested;
    std::vector<int> Applied;
    int TriggerInactiveDuringRun = -1;
    QString ProcedureDuringRun;
};
TStepLog Log;

// A step that adds a column and tests for it.
template <int N>
class TTestAddColumn : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return N; }
    static QString ClassName() { return QString("TDBUpdate%1").arg(N); }
    static QString Description() { return QString("Add column TEST_COL_%1 to ClientInfo").arg(N); }
    static QString Column() { return QString("TEST_COL_%1").arg(N); }

    bool RequiresUpdate() override
    {
        Log.Tested.push_back(N);
        return !FieldExists("ClientInfo", Column());
    }
    void UpdateDB(const TDBUpdateStatusMsg& aStatus) override
    {
        Log.Applied.push_back(N);
        {
            auto q = CreateCursor("select rdb$trigger_inactive from rdb$triggers where "
                                  "rdb$trigger_name = 'TRIG_PAYCHECKINFO_BI'");
            q->Open();
            Log.TriggerInactiveDuringRun = q->Field(0).AsInteger();
            auto p = CreateCursor("select rdb$procedure_source from rdb$procedures where "
                                  "rdb$procedure_name = 'CLIENTINFOCHANGED'");
            p->Open();
            Log.ProcedureDuringRun = p->Field(0).AsText();
        }
        if (aStatus)
            aStatus("adding " + Column());
        ExecSQLFmt("alter table %1 add %2 DM_INTEGER", {"ClientInfo", Column()});
    }
};

// A step whose test answers false.
class TTestNotNeeded : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1330; }
    static QString ClassName() { return "TDBUpdate1330"; }
    static QString Description() { return "Nothing to do"; }
    bool RequiresUpdate() override
    {
        Log.Tested.push_back(1330);
        return false;
    }
    void UpdateDB(const TDBUpdateStatusMsg&) override { Log.Applied.push_back(1330); }
};

// A step that leaves uncommitted work and then fails.
class TTestFailing : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1340; }
    static QString ClassName() { return "TDBUpdate1340"; }
    static QString Description() { return "Fails half way"; }
    bool RequiresUpdate() override { return true; }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        Log.Applied.push_back(1340);
        ExecSQL("insert into NoteTypes (NoteType_ID, NoteType_Name) values (77, 'half done')", false);
        ExecSQL("insert into NoSuchTable values (1)", true);
    }
};

class UpdatePELXDBTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        Log = TStepLog();
        SetCommandLineArgs({});
    }
    void TearDown() override { SetCommandLineArgs({}); }

    void UseSteps(std::vector<TBasePELXDBUpgradeClass> aSteps)
    {
        FDB->SetDBUpdateListFactory([aSteps](TBasePELXDBUpgradeClasses& aList) { aList.AddUpdates(aSteps); });
    }

    bool Run(bool aCheckAll, QStringList* aStatus = nullptr)
    {
        if (!FDB->Connected())
            FDB->IBConn().Connect();
        TUpdatePELXDB runner(*FDB);
        return runner.Execute(aCheckAll, [aStatus](const QString& aMsg) {
            if (aStatus)
                *aStatus << aMsg;
        });
    }

    int VersionRows(int aNumber)
    {
        return Value(QString("select count(*) from VersionInfo where Version_ID = %1").arg(aNumber)).toInt();
    }

    void ExpectProcedureAndTriggersRestored()
    {
        EXPECT_TRUE(Value("select rdb$procedure_source from rdb$procedures where rdb$procedure_name = "
                          "'CLIENTINFOCHANGED'")
                        .toString()
                        .contains("UPDATE CLIENTINFO SET UPDATED_DATETIME = CURRENT_TIMESTAMP"));
        for (const QString& t : TUpdatePELXDB::UpdateTriggers())
            EXPECT_EQ(Value("select rdb$trigger_inactive from rdb$triggers where rdb$trigger_name = '" + t + "'")
                          .toInt(),
                      0)
                << t.toStdString();
    }
};
}

TEST(DBUpgradeClasses, AddUpdatesSortsByNumberAndFindsByNumber)
{
    TBasePELXDBUpgradeClasses list;
    list.AddUpdates({MakeDBUpgradeClass<TTestAddColumn<1327>>(), MakeDBUpgradeClass<TTestAddColumn<1325>>()});
    list.AddUpdates({MakeDBUpgradeClass<TTestAddColumn<1326>>()});
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0].UpdateNumber, 1325);
    EXPECT_EQ(list[1].UpdateNumber, 1326);
    EXPECT_EQ(list[2].UpdateNumber, 1327);
    EXPECT_EQ(list[2].ClassName, "TDBUpdate1327");
    EXPECT_EQ(list.IndexByUpdateNumber(1326), 1);
    EXPECT_EQ(list.IndexByUpdateNumber(1001), -1);
}

TEST(DBUpgradeClasses, TheProgramsStepListIsInNumberOrderWithUniqueNumbers)
{
    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LT(list[i - 1].UpdateNumber, list[i].UpdateNumber);
}

TEST(DBUpgradeClasses, EncodeINIValue)
{
    EXPECT_EQ(EncodeINIValue("a b"), "a+b");
    EXPECT_EQ(EncodeINIValue("x=1;y"), "x%3D1%3By");
    EXPECT_EQ(EncodeINIValue(QString("q\"\r\n")), "q%22%0D%0A");
    EXPECT_EQ(EncodeINIValue("Plain09"), "Plain09");
}

TEST_F(UpdatePELXDBTest, PendingStepsRunInNumberOrderAndAreRecorded)
{
    UseSteps({MakeDBUpgradeClass<TTestAddColumn<1327>>(), MakeDBUpgradeClass<TTestNotNeeded>(),
              MakeDBUpgradeClass<TTestAddColumn<1325>>(), MakeDBUpgradeClass<TTestAddColumn<1326>>()});
    QStringList status;
    ASSERT_TRUE(Run(false, &status));
    EXPECT_EQ(Log.Tested, (std::vector<int>{1325, 1326, 1327, 1330}));
    EXPECT_EQ(Log.Applied, (std::vector<int>{1325, 1326, 1327}));
    EXPECT_EQ(Log.TriggerInactiveDuringRun, 1);
    EXPECT_TRUE(Log.ProcedureDuringRun.contains("exit")) << Log.ProcedureDuringRun.toStdString();
    EXPECT_EQ(status.first(), "Add column TEST_COL_1325 to ClientInfo");
    EXPECT_TRUE(status.contains("adding TEST_COL_1327"));
    for (int n : {1325, 1326, 1327, 1330})
        EXPECT_EQ(VersionRows(n), 1) << n;
    EXPECT_EQ(Value("select Description from VersionInfo where Version_ID = 1326").toString(), "TDBUpdate1326");
    EXPECT_EQ(Value("select VersionNumber from VersionInfo where Version_ID = 1326").toInt(), 1326);
    EXPECT_TRUE(FDB->FieldExists("ClientInfo", "TEST_COL_1327"));
    ExpectProcedureAndTriggersRestored();

    // Everything recorded: nothing runs, nothing is tested.
    Log = TStepLog();
    EXPECT_FALSE(Run(false));
    EXPECT_TRUE(Log.Tested.empty());
}

// A query the program ran before the upgrade is prepared anew after it:
// it sees the columns the steps added.
TEST_F(UpdatePELXDBTest, QueriesAfterTheUpgradeSeeTheNewColumns)
{
    ConnectOrFail();
    const QString sql = "select c.* from rdb$database left join ClientInfo c on 1 = 0";
    auto columns = [&] {
        int count = 0;
        FDB->ForEachRow(sql, {}, [&count](const TDBRow& aRow) { count = aRow.Count(); });
        return count;
    };
    const int before = columns();
    ASSERT_GT(before, 0);
    UseSteps({MakeDBUpgradeClass<TTestAddColumn<1325>>(), MakeDBUpgradeClass<TTestAddColumn<1326>>()});
    ASSERT_TRUE(Run(false));
    EXPECT_EQ(columns(), before + 2);
}

TEST_F(UpdatePELXDBTest, CheckAllRetestsRecordedStepsWithoutSecondRows)
{
    UseSteps({MakeDBUpgradeClass<TTestAddColumn<1325>>(), MakeDBUpgradeClass<TTestNotNeeded>()});
    ASSERT_TRUE(Run(false));
    // The column goes again behind the program's back.
    FDB->ExecuteSQL("alter table ClientInfo drop TEST_COL_1325", true);
    Log = TStepLog();
    EXPECT_TRUE(Run(true));
    EXPECT_EQ(Log.Tested, (std::vector<int>{1325, 1330}));
    EXPECT_EQ(Log.Applied, (std::vector<int>{1325}));
    EXPECT_TRUE(FDB->FieldExists("ClientInfo", "TEST_COL_1325"));
    EXPECT_EQ(VersionRows(1325), 1);
    EXPECT_EQ(VersionRows(1330), 1);
}

TEST_F(UpdatePELXDBTest, AFailingStepRollsBackAndRestoresTheProcedureAndTriggers)
{
    UseSteps({MakeDBUpgradeClass<TTestAddColumn<1325>>(), MakeDBUpgradeClass<TTestFailing>(),
              MakeDBUpgradeClass<TTestAddColumn<1350>>()});
    const int before = Value("select count(*) from VersionInfo").toInt();
    EXPECT_THROW(Run(false), EFBError);
    EXPECT_EQ(Log.Applied, (std::vector<int>{1325, 1340}));   // 1350 never ran
    EXPECT_EQ(VersionRows(1325), 1);                           // earlier step keeps its row
    EXPECT_EQ(VersionRows(1340), 0);
    EXPECT_EQ(Value("select count(*) from VersionInfo").toInt(), before + 1);
    EXPECT_EQ(Value("select count(*) from NoteTypes where NoteType_ID = 77").toInt(), 0);
    ExpectProcedureAndTriggersRestored();
}

TEST_F(UpdatePELXDBTest, AnEncryptedDatabaseIsRefusedBeforeAnythingChanges)
{
    Exec("insert into ClientInfo (Client_ID, Encrypted) values (null, 'T')");
    UseSteps({MakeDBUpgradeClass<TTestAddColumn<1325>>()});
    const int before = Value("select count(*) from VersionInfo").toInt();
    try
    {
        Run(false);
        FAIL() << "no refusal";
    }
    catch (const EEncryptedDatabase& e)
    {
        EXPECT_TRUE(e.Message().startsWith("Database is encrypted, unable to update database.\rContact "))
            << e.what();
    }
    EXPECT_TRUE(Log.Tested.empty());
    EXPECT_EQ(Value("select count(*) from VersionInfo").toInt(), before);
    ExpectProcedureAndTriggersRestored();
}

TEST_F(UpdatePELXDBTest, AnotherAttachmentMakesItRefuseButOnlyWhenStepsArePending)
{
    TFBConnection other(FPath);
    other.Connect();
    UseSteps({});
    EXPECT_FALSE(Run(false));   // nothing pending: accepted as it is

    UseSteps({MakeDBUpgradeClass<TTestAddColumn<1325>>()});
    try
    {
        Run(false);
        FAIL() << "no refusal";
    }
    catch (const ENotSingleConnection& e)
    {
        EXPECT_TRUE(e.Message().contains("another user is currently logged in")) << e.what();
    }
    EXPECT_TRUE(Log.Tested.empty());
    EXPECT_EQ(VersionRows(1325), 0);
}

TEST_F(UpdatePELXDBTest, RevertDBLowersTheRecordedLevel)
{
    UseSteps({MakeDBUpgradeClass<TTestNotNeeded>()});
    struct Case { const char* Value; bool Deletes; };
    for (const Case& c : {Case{"1000", false}, Case{"abc", false}, Case{"", false}, Case{"1200", true}})
    {
        SetCommandLineArgs({QString("/RevertDB:") + c.Value});
        Run(false);
        EXPECT_EQ(VersionRows(1224), c.Deletes ? 0 : 1) << c.Value;
        EXPECT_EQ(VersionRows(1199), 1) << c.Value;
        EXPECT_EQ(VersionRows(1330), 1) << c.Value;   // recorded again after its test
    }
}

TEST_F(UpdatePELXDBTest, UpdateDBReportsFailuresAndRefusals)
{
    int events = 0;
    FDB->OnDBConnStatusChanged = [&](void*) { ++events; };
    UseSteps({MakeDBUpgradeClass<TTestAddColumn<1325>>()});
    FDB->UpdateDB(false, {});
    EXPECT_EQ(FDB->ErrorCode(), 0) << FDB->Error().toStdString();
    EXPECT_FALSE(FDB->Connected());
    EXPECT_FALSE(FDB->Updating());
    EXPECT_EQ(events, 2);
    EXPECT_EQ(VersionRows(1325), 1);

    UseSteps({MakeDBUpgradeClass<TTestFailing>()});
    FDB->UpdateDB(false, {});
    EXPECT_EQ(FDB->ErrorCode(), DBError::General);
    EXPECT_TRUE(FDB->Error().startsWith("Exception in Update DB: ")) << FDB->Error().toStdString();
    EXPECT_FALSE(FDB->Connected());

    Exec("insert into ClientInfo (Client_ID, Encrypted) values (null, 'T')");
    EXPECT_THROW(FDB->UpdateDB(false, {}), EEncryptedDatabase);
    EXPECT_EQ(FDB->ErrorCode(), DBError::General);
    EXPECT_TRUE(FDB->Error().startsWith("Encrypted Database Database is encrypted")) << FDB->Error().toStdString();
    EXPECT_FALSE(FDB->Connected());

    // A missing file is reported as the connection reports it (101), so
    // that the caller can tell it from a failed upgrade; nothing is created.
    TDBConnParams params;
    params.Path = FDir.filePath("none.fdb");
    FDB->SetConnParams(params);
    FDB->UpdateDB(true, {});
    EXPECT_EQ(FDB->ErrorCode(), DBError::FileNotFound) << FDB->Error().toStdString();
    EXPECT_TRUE(FDB->Error().contains("does not exist")) << FDB->Error().toStdString();
    EXPECT_FALSE(QFile::exists(params.Path));
}

TEST_F(UpdatePELXDBTest, ADatabaseUpgradedByANewerVersionIsRefusedAndLeftAlone)
{
    // The program's own steps, against a database that records one more.
    FDB->SetDBUpdateListFactory({});
    Exec("insert into VersionInfo (Version_ID, Description) values (1990, 'a step of a newer version')");
    const int rows = Value("select count(*) from VersionInfo").toInt();
    FDB->UpdateDB(true, {});
    EXPECT_EQ(FDB->ErrorCode(), DBError::General);
    EXPECT_TRUE(FDB->Error().contains("updated by a newer version of PELX (database version 1990"))
        << FDB->Error().toStdString();
    EXPECT_FALSE(FDB->Connected());
    EXPECT_EQ(Value("select count(*) from VersionInfo").toInt(), rows);
}

namespace {
// A step that adds a keyed table through the base's services.
class TTestAddKeyedTable : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1260; }
    static QString ClassName() { return "TDBUpdate1260"; }
    static QString Description() { return "Add table T_KEYED"; }
    bool RequiresUpdate() override { return !TableExists("t_keyed"); }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        ExecSQL("create table T_KEYED (KEYED_ID DM_KEY, NAME varchar(20), "
                "constraint T_KEYED_PK primary key (KEYED_ID))");
        AddKeyGenerator("T_KEYED", "KEYED_ID", true, "\r  NEW.NAME = 'made by trigger';\r");
        FixDomainsAndKeys();   // done in every new database: changes nothing
        Log.Applied.push_back(ReConnected() ? -1 : 1260);
        ReConnect();
        QString type;
        if (ReConnected() && GeneratorExists("GEN_KEYED_ID") && TriggerExists("TRIG_T_KEYED_BI") &&
            GetConstraintExists("T_KEYED", "T_KEYED_PK", type) && ConstraintExists("CustomPlanInfo", "CUSTOMPLANINFO_FK1"))
            Log.Applied.push_back(type == "PRIMARY KEY" ? 1261 : -1);
    }
};
}

namespace {
class TTestBadName : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    static int UpdateNumber() { return 1270; }
    static QString ClassName() { return "TDBUpdate1270"; }
    static QString Description() { return "Bad name"; }
    bool RequiresUpdate() override { return true; }
    void UpdateDB(const TDBUpdateStatusMsg&) override
    {
        AddKeyGenerator("T_KEYED; drop table T_KEYED", "KEYED_ID", true);
    }
};
}

TEST_F(UpdatePELXDBTest, StepServicesAddAKeyGeneratorAndReconnect)
{
    UseSteps({MakeDBUpgradeClass<TTestAddKeyedTable>()});
    ASSERT_TRUE(Run(false));
    EXPECT_EQ(Log.Applied, (std::vector<int>{1260, 1261}));
    FDB->ExecuteSQL("insert into T_KEYED (KEYED_ID) values (null)", true);
    EXPECT_EQ(Value("select NAME from T_KEYED").toString(), "made by trigger");
    EXPECT_EQ(Value("select KEYED_ID from T_KEYED").toInt(), FDB->GeneratorValue("GEN_KEYED_ID", 0));
    EXPECT_GT(FDB->GeneratorValue("GEN_KEYED_ID", 0), 0);

    // Names reach the statements only after the check.
    UseSteps({MakeDBUpgradeClass<TTestBadName>()});
    EXPECT_THROW(Run(false), EInvalidSQLName);
    EXPECT_FALSE(FDB->GeneratorExists("GEN_KEYED_ID; drop table X"));
    EXPECT_EQ(VersionRows(1270), 0);
}
