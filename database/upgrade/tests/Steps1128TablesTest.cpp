// The steps of 1128 to 1160 that make tables, keys and triggers: annuity
// accounts (1133, 1154), time stamps and the archive flag (1135, 1136),
// custom plans of agents (1137, 1139), GUIDs (1143), configuration, usage
// log and paper trail (1148, 1152, 1159), removals (1153, 1157) and the TSP
// allocations' unique key (1160).
#include "Steps1128Fixture.h"

#include "core/types/Exception.h"

using namespace Steps1128;

namespace {
// Runs upgrade steps one at a time on small hand-made databases and checks the outcome in three
// ways: column shapes against the latest schema, constraints and triggers in Firebird's system
// tables, and the rows themselves. A fixture's SetUp scripts the old shape, with the domains ahead
// of the tables. A test then usually runs ApplyStep, whose result tells whether the step was
// pending, and asks StepRequired, which must be false once the work is done. Rows stored before a
// step show what it does to old data; rows written after it show what its triggers and keys do.
// After a statement that is expected to throw, the test rolls back before it goes on.
class Steps1128TablesTest : public UpgradeStepTest
{
protected:
    // Creates the domains in their default form. A fixture that needs another form of DM_KEY has
    // to call UpgradeStepTest::SetUp itself, because a domain cannot be created a second time.
    void SetUp() override
    {
        UpgradeStepTest::SetUp();
        Script(Domains1128() + ClientTables());
    }
    // Looks the constraint up by table and name, so a key of the right name on another table does
    // not count. Firebird stores unquoted names in upper case, hence toUpper on both arguments;
    // the type column is blank-padded, hence the trim before it is compared with texts such as
    // "PRIMARY KEY".
    QString ConstraintType(const QString& aTable, const QString& aName)
    {
        return Value(QStringLiteral("select rdb$constraint_type from rdb$relation_constraints where "
                                    "rdb$relation_name = '%1' and rdb$constraint_name = '%2'")
                         .arg(aTable.toUpper(), aName.toUpper()))
            .toString()
            .trimmed();
    }
    // "TABLE kind position active" of a trigger; kind 1 = before insert,
    // 3 = before update.
    QString TriggerFacts(const QString& aTrigger)
    {
        // The four values become one text, so that a single comparison covers them: an active
        // before-insert trigger at position 0 on ANNUITYACTINFO reads "ANNUITYACTINFO 1 0 active".
        // rdb$trigger_inactive is 0 for an active trigger, so the flag is turned round when the
        // text is built.
        auto q = FDB->CreateCursor(nullptr, QStringLiteral("select rdb$relation_name, rdb$trigger_type, "
                                                           "rdb$trigger_sequence, rdb$trigger_inactive from "
                                                           "rdb$triggers where rdb$trigger_name = '%1'")
                                                .arg(aTrigger.toUpper()));
        q->Open();
        QString facts;
        // A trigger that does not exist gives no row. The text then stays empty and the caller's
        // comparison fails, instead of a field being read past the end.
        if (!q->Eof())
            facts = QStringLiteral("%1 %2 %3 %4")
                        .arg(q->Field(0).AsString().trimmed())
                        .arg(q->Field(1).AsInteger())
                        .arg(q->Field(2).AsInteger())
                        .arg(q->Field(3).AsInteger() == 0 ? "active" : "inactive");
        // The cursor is let go before the commit, so that the transaction it reads in ends with no
        // cursor open on it.
        q.reset();
        FDB->IBConn().DefaultTransaction().Commit();
        return facts;
    }
    bool IsNull(const QString& aSQL) { return Value(aSQL).isNull(); }
};
}

// Annuity accounts ----------------------------------------------------------

namespace {
// With DM_KEY still nullable and already NOT NULL.
class Steps1128AnnuityTest : public Steps1128TablesTest, public ::testing::WithParamInterface<bool>
{
protected:
    // Goes past Steps1128TablesTest::SetUp on purpose: that one would create the domains without
    // the parameter, and the CREATE DOMAIN statements here would then fail as duplicates.
    void SetUp() override
    {
        UpgradeStepTest::SetUp();
        Script(Domains1128(GetParam()) + ClientTables());
    }
};
}

// Step 1133 makes the table, 1154 adds ActType_ID to it. The two rows are written between the
// steps, so 1154 meets stored rows and has to give them a type.
TEST_P(Steps1128AnnuityTest, TableWithKeyTriggerAndTypeColumn)
{
    EXPECT_TRUE(StepRequired(1133));
    EXPECT_TRUE(ApplyStep(1133));
    EXPECT_FALSE(StepRequired(1133));
    EXPECT_EQ(ConstraintType("ANNUITYACTINFO", "ANNUITYACTINFO_PK"), "PRIMARY KEY");
    EXPECT_EQ(ConstraintType("ANNUITYACTINFO", "ANNUITYACTINFO_FK1"), "FOREIGN KEY");
    EXPECT_EQ(TriggerFacts("TRIG_ANNUITYACTINFO_BI"), "ANNUITYACTINFO 1 0 active");
    // Neither insert names AnnuityAct_ID, so the keys can only come from the before-insert
    // trigger.
    Exec("insert into AnnuityActInfo (Name, Client_ID, Owner_ID) values ('Fixed', 1, 0)");
    Exec("insert into AnnuityActInfo (Name, Client_ID, Owner_ID) values ('Indexed', 2, 1)");
    // 'Fixed' sorts before 'Indexed', which is also the order of the inserts, so the list 1, 2
    // shows that numbering starts at 1 and follows the inserts.
    EXPECT_EQ(Column("select AnnuityAct_ID from AnnuityActInfo order by Name"), QVariantList({1, 2}));

    EXPECT_TRUE(ApplyStep(1154));
    EXPECT_FALSE(StepRequired(1154));
    EXPECT_EQ(Column("select ActType_ID from AnnuityActInfo"), QVariantList({1, 1}));
    // No default is left behind on the column.
    ExpectTableAsLatest("ANNUITYACTINFO", spType | spDomain | spDefault);
    // NOT NULL is compared for the key column only; the comparison of the whole table above leaves
    // spNotNull out.
    ExpectColumnsAsLatest("ANNUITYACTINFO", {"ANNUITYACT_ID"}, spNotNull);

    // A client's accounts go with the client.
    Exec("delete from ClientInfo where CLIENT_ID = 1");
    // 'Fixed' belonged to client 1 and is gone through the foreign key; 'Indexed' belongs to
    // client 2 and must still be there.
    EXPECT_EQ(Column("select Name from AnnuityActInfo"), QVariantList({"Indexed"}));
}

// The flag is handed to Domains1128: false leaves DM_KEY nullable, true makes it NOT NULL.
INSTANTIATE_TEST_SUITE_P(DMKeyNullable, Steps1128AnnuityTest, ::testing::Values(false, true));

// Time stamps and archive flag ------------------------------------------------

namespace {
class Steps1128StampTest : public Steps1128TablesTest
{
protected:
    void SetUp() override
    {
        Steps1128TablesTest::SetUp();
        Script(AccountTables());
    }
};
}

// Covers the columns, the insert and update triggers of the three tables, and the stamp that a
// change passes on to the client. The checks build on each other: client 2 must still be without a
// stamp until the pension row is written for it.
TEST_F(Steps1128StampTest, TimeStampColumnsAndTheirTriggers)
{
    EXPECT_TRUE(ApplyStep(1135));
    EXPECT_FALSE(StepRequired(1135));
    for (const char* table : {"PAYCHECKINFO", "PENSIONINFO", "ASSETALLOCINFO"})
        ExpectColumnsAsLatest(table, {"CREATED_DATETIME", "UPDATED_DATETIME"});
    for (const char* t : {"ASSETALLOCINFO", "PAYCHECKINFO", "PENSIONINFO"})
    {
        EXPECT_EQ(TriggerFacts(QStringLiteral("TRIG_%1_BI").arg(t)), QStringLiteral("%1 1 0 active").arg(t));
        EXPECT_EQ(TriggerFacts(QStringLiteral("TRIG_%1_BU").arg(t)), QStringLiteral("%1 3 0 active").arg(t));
    }
    // Stored rows have no stamps; new rows get both and their key.
    EXPECT_TRUE(IsNull("select Created_DateTime from PaycheckInfo where PAYCHECK_ID = 1"));
    struct TPaycheck
    {
        QVariant Employer;
        int Expected;
    };
    // An employer that is null or unknown (99) is replaced by employer 3 in the insert trigger;
    // one that exists (5) is kept.
    const QList<TPaycheck> paychecks = {{QVariant(), 3}, {99, 3}, {5, 5}};
    int key = 200;
    for (const TPaycheck& p : paychecks)
    {
        SCOPED_TRACE(p.Employer.toString().toStdString());
        // The key is raised before its use, so the three inserts are expected at 201, 202 and 203.
        // The trigger gives the keys; the insert does not name PAYCHECK_ID.
        ++key;
        auto st = FDB->CreateDSQL(nullptr, "insert into PaycheckInfo (EMPLOYER_ID, Person_Id) values (:E, 11)");
        st->ParamByName("E").SetValue(p.Employer);
        st->Execute();
        // The statement is released before the commit, as the cursor is in TriggerFacts.
        st.reset();
        FDB->IBConn().DefaultTransaction().Commit();
        EXPECT_EQ(Value(QStringLiteral("select EMPLOYER_ID from PaycheckInfo where PAYCHECK_ID = %1").arg(key)).toInt(),
                  p.Expected);
        EXPECT_FALSE(
            IsNull(QStringLiteral("select Created_DateTime from PaycheckInfo where PAYCHECK_ID = %1").arg(key)));
        EXPECT_FALSE(
            IsNull(QStringLiteral("select Updated_DateTime from PaycheckInfo where PAYCHECK_ID = %1").arg(key)));
    }
    // The person's client is stamped through PersonInfoChanged.
    EXPECT_FALSE(IsNull("select UPDATED_DATETIME from ClientInfo where CLIENT_ID = 1"));
    // Person 11 belongs to client 1. Client 2 staying null shows that the stamp goes to that
    // person's client and not to the whole table.
    EXPECT_TRUE(IsNull("select UPDATED_DATETIME from ClientInfo where CLIENT_ID = 2"));

    // PensionInfo names its client directly, without a person between them. The row takes key 101
    // from the trigger and stamps client 2, which had no stamp up to here.
    Exec("insert into PensionInfo (Client_ID) values (2)");
    EXPECT_FALSE(IsNull("select Created_DateTime from PensionInfo where PENSION_ID = 101"));
    EXPECT_FALSE(IsNull("select UPDATED_DATETIME from ClientInfo where CLIENT_ID = 2"));
    Exec("insert into ASSETALLOCINFO (CLIENT_ID) values (3)");
    EXPECT_FALSE(IsNull("select Updated_DateTime from ASSETALLOCINFO where ASSETALLOC_ID = 301"));

    for (const auto& t : {qMakePair(QString("PaycheckInfo"), QString("PAYCHECK_ID")),
                          qMakePair(QString("PensionInfo"), QString("PENSION_ID")),
                          qMakePair(QString("ASSETALLOCINFO"), QString("ASSETALLOC_ID"))})
    {
        SCOPED_TRACE(t.first.toStdString());
        // Setting the key to itself changes no data but still fires the before-update trigger. Row
        // 1 was stored before the step, so it now has an update stamp while its creation stamp
        // stays null: the update trigger must not make one up.
        Exec(QStringLiteral("update %1 set %2 = %2 where %2 = 1").arg(t.first, t.second));
        EXPECT_FALSE(IsNull(QStringLiteral("select Updated_DateTime from %1 where %2 = 1").arg(t.first, t.second)));
        EXPECT_TRUE(IsNull(QStringLiteral("select Created_DateTime from %1 where %2 = 1").arg(t.first, t.second)));
    }
}

// ArchiveErased is derived from PRINT_ARCHIVE: 'T' when there is no print, 'F' when there is one.
// The step fills it for stored rows, and the triggers keep it right on insert and update.
TEST_F(Steps1128StampTest, ArchiveErasedFollowsTheArchivedPrint)
{
    EXPECT_TRUE(ApplyStep(1136));
    EXPECT_FALSE(StepRequired(1136));
    ExpectColumnsAsLatest("REPORTARCHIVE", {"ARCHIVEERASED"});
    // Row 1 holds a print and gets 'F'; row 2 holds none and gets 'T'.
    EXPECT_EQ(Column("select ArchiveErased from ReportArchive order by REPORTARCHIVE_ID"), QVariantList({"F", "T"}));
    EXPECT_EQ(TriggerFacts("TRIG_REPORTARCHIVE_BI"), "REPORTARCHIVE 1 0 active");
    EXPECT_EQ(TriggerFacts("TRIG_REPORTARCHIVE_BU"), "REPORTARCHIVE 3 0 active");

    Exec("insert into ReportArchive (CLIENT_ID) values (1)");
    Exec("insert into ReportArchive (CLIENT_ID, PRINT_ARCHIVE) values (1, 'more bytes')");
    // Row 2 gains a print and turns to 'F'; the next statement takes row 1's print away and turns
    // it to 'T'. Together with the new rows 401 (no print, 'T') and 402 (print, 'F') the order by
    // key gives T, F, T, F.
    Exec("update ReportArchive set PRINT_ARCHIVE = 'late bytes' where REPORTARCHIVE_ID = 2");
    Exec("update ReportArchive set PRINT_ARCHIVE = NULL where REPORTARCHIVE_ID = 1");
    EXPECT_EQ(Column("select ArchiveErased from ReportArchive order by REPORTARCHIVE_ID"),
              QVariantList({"T", "F", "T", "F"}));
    EXPECT_EQ(Column("select REPORTARCHIVE_ID from ReportArchive order by REPORTARCHIVE_ID"),
              QVariantList({1, 2, 401, 402}));
    EXPECT_FALSE(IsNull("select PRINT_DATETIME from ReportArchive where REPORTARCHIVE_ID = 401"));
}

// Custom plans of agents -------------------------------------------------------

namespace {
class Steps1128CustomPlanTest : public Steps1128TablesTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        UpgradeStepTest::SetUp();
        Script(Domains1128(GetParam()) + ClientTables() + CustomPlanTable());
    }
};
}

// The two steps are one piece of work: 1137 adds AGENT_ID with its foreign key, 1139 brings the
// column to the integer domain where 1137 had to use DM_KEY. Both parameter values must end in the
// same shape.
TEST_P(Steps1128CustomPlanTest, PlansAreTiedToAgentsByAnIntegerColumn)
{
    EXPECT_TRUE(ApplyStep(1137));
    EXPECT_EQ(ConstraintType("CUSTOMPLANINFO", "CUSTOMPLANINFO_FK1"), "FOREIGN KEY");
    // Where DM_KEY is NOT NULL the stored plans could not take a key column:
    // the column comes with the integer domain at once and 1139 has no work.
    EXPECT_EQ(Shape("CUSTOMPLANINFO", "AGENT_ID").Domain, GetParam() ? "DM_INTEGER" : "DM_KEY");
    EXPECT_EQ(StepRequired(1139), !GetParam());
    // The result is not checked, because with a NOT NULL DM_KEY the step is not pending and
    // ApplyStep gives false.
    ApplyStep(1139);
    EXPECT_FALSE(StepRequired(1137));
    EXPECT_FALSE(StepRequired(1139));
    ExpectColumnsAsLatest("CUSTOMPLANINFO", {"AGENT_ID"}, spType | spDomain | spNotNull);
    EXPECT_EQ(ConstraintType("CUSTOMPLANINFO", "CUSTOMPLANINFO_FK1"), "FOREIGN KEY");
    // The stored plans have no agent. The column must therefore accept null, with the foreign key
    // in place as well.
    EXPECT_EQ(Column("select Agent_Id from CustomPlanInfo"), QVariantList({QVariant(), QVariant()}));

    // Agent 1 exists, so the foreign key accepts it; agent 9 does not, so the next update must
    // throw.
    Exec("update CustomPlanInfo set Agent_Id = 1 where CUSTOMPLAN_ID = 1");
    EXPECT_THROW(Exec("update CustomPlanInfo set Agent_Id = 9 where CUSTOMPLAN_ID = 2"), Exception);
    FDB->IBConn().DefaultTransaction().Rollback();
    // Plan 1 was tied to agent 1 and goes with the agent. 'Plan B' is plan 2, whose update was
    // rolled back; its agent is null and the delete does not reach it.
    Exec("delete from AgentInfo where AGENT_ID = 1");
    EXPECT_EQ(Column("select CUSTOMPLANNAME from CustomPlanInfo"), QVariantList({"Plan B"}));
}

INSTANTIATE_TEST_SUITE_P(DMKeyNullable, Steps1128CustomPlanTest, ::testing::Values(false, true));

TEST_F(Steps1128TablesTest, EmployerModeIsSimpleForStoredEmployers)
{
    EXPECT_TRUE(ApplyStep(1138));
    EXPECT_EQ(Column("select EmployerMode_ID from EmployerInfo"), QVariantList({1, 1}));
    ExpectColumnsAsLatest("EMPLOYERINFO", {"EMPLOYERMODE_ID"});
    // With the column there the step is no longer pending, so a second ApplyStep reports false.
    EXPECT_FALSE(ApplyStep(1138));
}

// GUIDs -------------------------------------------------------------------------

namespace {
class Steps1128GuidTest : public Steps1128TablesTest
{
protected:
    void SetUp() override
    {
        Steps1128TablesTest::SetUp();
        // Sets up two special cases for step 1143: a GUID column that already exists with a plain
        // type and a value, and WEP flags that are null except for one 'T'. The COMMIT between the
        // ALTER and UPDATE statements is needed, because Firebird lets a new column be used only
        // after its DDL is committed.
        Script(SocialSecurityTable() +
               "ALTER TABLE SocialSecurityInfo ADD ClientHasWEP DM_TF, ADD SpouseHasWEP DM_TF;\n"
               "ALTER TABLE EmployerInfo ADD GUID VARCHAR(40);\n"
               "COMMIT;\n"
               "UPDATE SocialSecurityInfo SET ClientHasWEP = 'T' WHERE SocialSecurity_ID = 1;\n"
               "UPDATE EmployerInfo SET GUID = 'kept-as-it-is' WHERE EMPLOYER_ID = 5;\n"
               "COMMIT;\n");
    }
};
}

TEST_F(Steps1128GuidTest, EveryListedTableGetsAnEmptyGuid)
{
    // The names passed are the tables that SetUp has already made; the script leaves them out, so
    // nothing is created twice.
    Script(MissingGuidTables({"ClientInfo", "PersonInfo", "AgentInfo", "EmployerInfo", "SocialSecurityInfo"}));
    EXPECT_TRUE(StepRequired(1143));
    EXPECT_TRUE(ApplyStep(1143));
    EXPECT_FALSE(StepRequired(1143));

    // These tables have no counterpart in the latest schema to compare with, so only the domain of
    // their GUID column is checked.
    const QStringList notInLatest = {"DN_INTERESTCALCINFO", "DN_TAXDEFERRALINFO", "TSPCONTRIBTIERINFO"};
    for (const QString& table : GuidTables())
    {
        SCOPED_TRACE(table.toStdString());
        // EmployerInfo keeps the plain VARCHAR(40) from SetUp and would fail the domain check; it
        // is looked at after the loop.
        if (table == "EmployerInfo")
            continue;
        EXPECT_EQ(Shape(table, "GUID").Domain, "DM_VARCHAR40");
        if (!notInLatest.contains(table.toUpper()))
            ExpectColumnsAsLatest(table, {"GUID"});
    }
    // A GUID column already there is left alone.
    EXPECT_EQ(Shape("EmployerInfo", "GUID").Domain, "");
    EXPECT_EQ(Column("select GUID from EmployerInfo order by EMPLOYER_ID"),
              QVariantList({QVariant(), "kept-as-it-is"}));
    EXPECT_EQ(Column("select GUID from ClientInfo"), QVariantList({QVariant(), QVariant(), QVariant()}));
    // The 'T' of row 1 survives and the null of row 2 becomes 'F'. Step 1143 thus also fills the
    // WEP flags, but only where they are null.
    EXPECT_EQ(Column("select ClientHasWEP from SocialSecurityInfo order by SocialSecurity_ID"),
              QVariantList({"T", "F"}));
    EXPECT_EQ(Column("select SpouseHasWEP from SocialSecurityInfo"), QVariantList({"F", "F"}));
    EXPECT_EQ(Value("select count(*) from rdb$fields where rdb$field_name = 'DM_VARCHAR40'").toInt(), 1);
}

// Here the three tables are named as already made although they are not, so they are missing when
// 1143 runs. The step must neither fail on them, nor create them, nor stay pending because of
// them, and must still serve the tables that exist.
TEST_F(Steps1128GuidTest, TablesRemovedByLaterStepsArePassedOver)
{
    Script(MissingGuidTables({"ClientInfo", "PersonInfo", "AgentInfo", "EmployerInfo", "SocialSecurityInfo",
                              "DN_InterestCalcInfo", "DN_TaxDeferralInfo", "TspContribTierInfo"}));
    EXPECT_TRUE(ApplyStep(1143));
    EXPECT_FALSE(StepRequired(1143));
    EXPECT_FALSE(TableExists("DN_InterestCalcInfo"));
    EXPECT_TRUE(FieldExists("TspCustomAllocInfo", "GUID"));
}

// New tables -----------------------------------------------------------------------

TEST_F(Steps1128TablesTest, ConfigurationUsageLogAndPaperTrailTables)
{
    // These steps come after the repair of step 1142.
    Exec("ALTER DOMAIN DM_KEY SET NOT NULL");
    for (int step : {1148, 1152, 1159})
    {
        SCOPED_TRACE(step);
        EXPECT_TRUE(StepRequired(step));
        EXPECT_TRUE(ApplyStep(step));
        EXPECT_FALSE(StepRequired(step));
        // A second run finds its objects in place and reports that there was nothing to do.
        EXPECT_FALSE(ApplyStep(step));
    }
    for (const char* table : {"CONFIGINFO", "CALCULATORUSELOG", "PRINTEVENTLOGREPORTS", "PAPERTRAILINFO"})
    {
        SCOPED_TRACE(table);
        ExpectTableAsLatest(table, spType | spDomain | spNotNull);
    }
    // Only these columns are compared, not the whole table: step 1191 later adds VERSION_ID to
    // PrintEventLog, so at this point the table is still short of the latest shape.
    ExpectColumnsAsLatest("PRINTEVENTLOG", {"PRINTEVENT_ID", "EVENT_DATETIME", "REPORTTYPE", "COVERID"},
                          spType | spDomain | spNotNull);
    struct TConstraint
    {
        QString Table, Name, Type;
    };
    const QList<TConstraint> constraints = {{"CONFIGINFO", "CONFIGINFO_PK", "PRIMARY KEY"},
                                            {"CONFIGINFO", "UNQ1_CONFIGINFO", "UNIQUE"},
                                            {"PRINTEVENTLOG", "PRINTEVENTLOG_PK", "PRIMARY KEY"},
                                            {"PRINTEVENTLOGREPORTS", "PRINTLOGREPORTS_FK1", "FOREIGN KEY"},
                                            {"CALCULATORUSELOG", "CALCULATORUSELOG_PK", "PRIMARY KEY"},
                                            {"PAPERTRAILINFO", "PAPERTRAILINFO_PK", "PRIMARY KEY"}};
    for (const TConstraint& c : constraints)
        EXPECT_EQ(ConstraintType(c.Table, c.Name), c.Type) << c.Name.toStdString();

    // Keys and time stamps from the triggers.
    Exec("insert into ConfigInfo (CONFIG_NAME, CONFIG_TYPE_ID, DATA) values ('Grid', 1, 'columns=3')");
    EXPECT_EQ(Value("select CONFIG_ID from ConfigInfo").toInt(), 1);
    EXPECT_FALSE(IsNull("select CREATED_DATETIME from ConfigInfo"));
    // Writing null makes the update trigger put in the current time, so the column is never left
    // empty by this statement.
    Exec("update ConfigInfo set UPDATED_DATETIME = NULL");
    EXPECT_FALSE(IsNull("select UPDATED_DATETIME from ConfigInfo"));
    // UNQ1_CONFIGINFO covers name and type together: 'Grid' with type 1 a second time is refused,
    // while 'Grid' with type 2 is accepted below.
    EXPECT_THROW(Exec("insert into ConfigInfo (CONFIG_NAME, CONFIG_TYPE_ID) values ('Grid', 1)"), Exception);
    FDB->IBConn().DefaultTransaction().Rollback();
    Exec("insert into ConfigInfo (CONFIG_NAME, CONFIG_TYPE_ID) values ('Grid', 2)");

    Exec("insert into PrintEventLog (ReportType) values ('Gap')");
    EXPECT_EQ(Value("select PrintEvent_ID from PrintEventLog").toInt(), 1);
    EXPECT_FALSE(IsNull("select Event_DateTime from PrintEventLog"));
    Exec("insert into PrintEventLogReports (PrintEvent_ID, Report_ID, PrintCount) values (1, 'Summary', 2)");
    // Deleting the event takes its report rows along through PRINTLOGREPORTS_FK1, which is why the
    // count of reports drops to 0.
    Exec("delete from PrintEventLog");
    EXPECT_EQ(Value("select count(*) from PrintEventLogReports").toInt(), 0);

    // Calcualtor_ID is the column's name in the table, so the SQL has to spell it this way.
    Exec("insert into CalculatorUseLog (EventType_ID, Calcualtor_ID, Client_ID) values (1, 7, 2)");
    EXPECT_EQ(Value("select CalculatorUse_ID from CalculatorUseLog").toInt(), 1);
    EXPECT_FALSE(IsNull("select Event_DateTime from CalculatorUseLog"));

    Exec("insert into PaperTrailInfo (Client_Id, Description) values (1, 'Signed form')");
    EXPECT_EQ(Value("select PaperTrail_ID from PaperTrailInfo").toInt(), 1);
    EXPECT_FALSE(IsNull("select Created_Datetime from PaperTrailInfo"));
}

// Removals and the TSP allocations -----------------------------------------------------

namespace {
class Steps1128TSPTest : public Steps1128TablesTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        Steps1128TablesTest::SetUp();
        Script(RetiredAndTSPTables(GetParam()));
    }
};
}

// The parameter makes no difference to these two steps; the test runs with both because it shares
// the fixture with the test of 1160.
TEST_P(Steps1128TSPTest, RetiredTablesAndGeneratorsGo)
{
    EXPECT_TRUE(ApplyStep(1153));
    EXPECT_FALSE(TableExists("DN_InterestCalcInfo"));
    EXPECT_FALSE(TableExists("DN_TaxDeferralInfo"));
    EXPECT_FALSE(StepRequired(1153));
    EXPECT_TRUE(ApplyStep(1157));
    EXPECT_EQ(Value("select count(*) from rdb$generators where rdb$generator_name in ('GEN_DN_INTEREST_ID', "
                    "'GEN_DN_TAXDEFERRAL_ID', 'GEN_NINTY24_ID', 'GEN_SPLITANNUITY_ID')")
                  .toInt(),
              0);
    // Always pending; with none of the generators left it changes nothing.
    EXPECT_TRUE(ApplyStep(1157));
}

// Step 1160 first removes older rows of the same person and type, then adds the unique key
// TSPALLOCINFO_CT1. The flag decides whether rows with nulls are there as well, which can hold the
// key back.
TEST_P(Steps1128TSPTest, OnlyTheNewestRowOfEachPersonAndTypeStays)
{
    QStringList status;
    EXPECT_TRUE(ApplyStep(1160, &status));
    if (!GetParam())
    {
        EXPECT_EQ(Column("select TSPALLOC_ID from TSPAllocInfo order by TSPALLOC_ID"), QVariantList({3, 4, 5}));
        EXPECT_EQ(ConstraintType("TSPALLOCINFO", "TSPALLOCINFO_CT1"), "UNIQUE");
        EXPECT_FALSE(StepRequired(1160));
        EXPECT_TRUE(status.isEmpty());
        // Person 11 already has a kept row of type 1, so the new key must refuse this one.
        EXPECT_THROW(Exec("insert into TSPAllocInfo values (10, 11, 1, 0)"), Exception);
        FDB->IBConn().DefaultTransaction().Rollback();
        return;
    }
    // Rows without person or type are no group and are kept; those of person
    // 11 without type stand in the way of the unique key, which waits.
    EXPECT_EQ(Column("select TSPALLOC_ID from TSPAllocInfo order by TSPALLOC_ID"), QVariantList({3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Value("select RATE from TSPAllocInfo where TSPALLOC_ID = 3").toDouble(), 3.5);
    EXPECT_EQ(status, QStringList({"TSPAllocInfo holds rows without a person or TSP type that repeat another row's; "
                                   "the unique key TSPAllocInfo_CT1 was not added."}));
    // The step stays pending while the key is missing, so a later run tries again.
    EXPECT_TRUE(StepRequired(1160));
    // Once those rows are put right the key comes; rows without both stay.
    Exec("update TSPAllocInfo set TSPTYPE_ID = 3 where TSPALLOC_ID = 8");
    // Rows 8 and 9 now have types 3 and 4 and no longer repeat each other or a row already kept.
    Exec("update TSPAllocInfo set TSPTYPE_ID = 4 where TSPALLOC_ID = 9");
    // Emptied so that the check below sees only what the second run reports.
    status.clear();
    EXPECT_TRUE(ApplyStep(1160, &status));
    EXPECT_TRUE(status.isEmpty());
    EXPECT_EQ(ConstraintType("TSPALLOCINFO", "TSPALLOCINFO_CT1"), "UNIQUE");
    // Firebird's unique key lets rows repeat when all its columns are null, so 6 and 7 can stay.
    // Rows with the same person and a null type do collide, which is what 8 and 9 did.
    EXPECT_EQ(Column("select TSPALLOC_ID from TSPAllocInfo where PERSON_ID is null order by TSPALLOC_ID"),
              QVariantList({6, 7}));
}

INSTANTIATE_TEST_SUITE_P(NullRows, Steps1128TSPTest, ::testing::Values(false, true));
