// Steps 1128, 1142 and 1155 (primary keys) and the one-time repair of
// domains and keys that step 1142 runs.
#include "Steps1128Fixture.h"

#include "core/types/Exception.h"

using namespace Steps1128;

namespace {
// The repair on its own.
class TRepairStep : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    // The tests here call neither this nor UpdateDB; they call FixDomainsAndKeys directly, which
    // the using-declaration below makes public. That way the repair runs without the primary key
    // work of step 1142.
    bool RequiresUpdate() override { return true; }
    void UpdateDB(const TDBUpdateStatusMsg&) override {}
    using TBasePELXDBUpgrade::FixDomainsAndKeys;
};

// Gives each test the database as it is just before step 1142, with the plans already in the form
// steps 1137 and 1139 leave. The helpers read the Firebird system tables instead of trusting what
// a step reports, and the two lists at the end state what the repair must reach.
class Steps1128KeysTest : public UpgradeStepTest
{
protected:
    void SetUp() override
    {
        UpgradeStepTest::SetUp();
        // Order matters: the domains come before the tables that use them, and AgentInfo before
        // the foreign key of CustomPlanInfo. The NULL agent of plan 2 does not hold up the repair
        // of DM_KEY, because that column is a DM_INTEGER here.
        Script(Domains1128() + ClientTables() + KeyTables() + CustomPlanTable(true));
    }

    // Unquoted names are stored in upper case, so ImportSettingsInfo must be converted before it
    // can match. The result is trimmed because system tables pad such text with blanks.
    QString ConstraintType(const QString& aTable, const QString& aName)
    {
        return Value(QStringLiteral("select rdb$constraint_type from rdb$relation_constraints where "
                                    "rdb$relation_name = '%1' and rdb$constraint_name = '%2'")
                         .arg(aTable.toUpper(), aName.toUpper()))
            .toString()
            .trimmed();
    }
    // A nullable domain has NULL in the flag rather than 0, hence the coalesce. The name is not
    // converted, so callers pass it in upper case.
    bool DomainNotNull(const QString& aDomain)
    {
        return Value(QStringLiteral("select coalesce(rdb$null_flag, 0) from rdb$fields where rdb$field_name = '%1'")
                         .arg(aDomain))
                   .toInt() == 1;
    }
    // The system table keeps the check as it was written. Runs of white space shrink to one blank
    // and case is dropped, but a blank is not removed, so "check (value" would still differ from
    // the expected "check(value".
    QString DomainCheck(const QString& aDomain)
    {
        return Value(QStringLiteral("select rdb$validation_source from rdb$fields where rdb$field_name = '%1'")
                         .arg(aDomain))
            .toString()
            .simplified()
            .toLower();
    }
    int Count(const QString& aTable) { return Value(QStringLiteral("select count(*) from %1").arg(aTable)).toInt(); }

    // The coded domains and the value lists the repair gives them.
    const QList<QPair<QString, QString>> FCodedDomains = {{"DM_ERLOCALTAXMETHOD", "0,1,2,3,4,5,6,7,8"},
                                                          {"DM_PAYCHECKSCENARIO", "1,2,3,4"},
                                                          {"DM_PAYCHECKSEQUENCE", "1,2"},
                                                          {"DM_PERSONTYPE", "0,1"},
                                                          {"DM_RETIRECALCMETHOD", "0,1,2,3,4"}};
    // The columns the repair makes NOT NULL.
    const QList<QPair<QString, QString>> FNotNullColumns = {{"AGENTINFO", "LOGINPASSWORD"},
                                                            {"AGENTINFO", "LOGINNAME"},
                                                            {"CUSTOMPLANINFO", "CUSTOMPLANNAME"},
                                                            {"TAXDEFERRALINFO", "DEPOSITTYPE_ID"},
                                                            {"STRETCHIRABENEINFO", "STRETCHIRABENE_ID"},
                                                            {"STRETCHIRAESTATEINFO", "STRETCHIRA_ESTATEITEM_ID"}};
};
}

TEST_F(Steps1128KeysTest, PrimaryKeysAreAddedOnceAndKeepTheRows)
{
    struct TCase
    {
        int Step;
        QString Table;
        QString Key;
        QString Constraint;
    };
    const QList<TCase> cases = {{1128, "IMPORTSETTINGSINFO", "IMPORTSETTINGS_ID", "IMPORTSETTINGSINFO_PK"},
                                {1142, "RATEOFRETURNINFO", "ROR_ID", "PK_RATEOFRETURNINFO"},
                                {1155, "COLLEGEINFO", "COLLEGE_ID", "COLLEGEINFO_PK"}};
    // The cases share one database and run in step order, so step 1155 meets a DM_KEY that step
    // 1142 has already made NOT NULL.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Step);
        EXPECT_TRUE(StepRequired(c.Step));
        EXPECT_TRUE(ApplyStep(c.Step));
        EXPECT_EQ(ConstraintType(c.Table, c.Constraint), "PRIMARY KEY");
        EXPECT_EQ(Count(c.Table), 2);
        // In the first case the repair has not run and DM_KEY still allows nulls, so the NOT NULL
        // must come from the key column itself.
        ExpectColumnsAsLatest(c.Table, {c.Key}, spType | spDomain | spNotNull);
        // Once the key exists the step must see that by itself; a second call reports no change
        // instead of adding the key again.
        EXPECT_FALSE(StepRequired(c.Step));
        EXPECT_FALSE(ApplyStep(c.Step));
    }
    EXPECT_EQ(Value("select Settings from ImportSettingsInfo where IMPORTSETTINGS_ID = 1").toString(), "Delimiter=,");
    EXPECT_EQ(Value("select DATA from RATEOFRETURNINFO where ROR_ID = 2").toString(), "rates 2");
}

TEST_F(Steps1128KeysTest, RowWithoutKeyGetsOneFromTheGeneratorAndIsReported)
{
    Exec("insert into ImportSettingsInfo (IMPORTSETTINGS_ID, Name) values (NULL, 'No key')");
    QStringList status;
    EXPECT_TRUE(ApplyStep(1128, &status));
    // The generator stands at 40 in the fixture, so the row gets 41; the stored ids 1 and 2 are
    // not touched.
    EXPECT_EQ(Value("select IMPORTSETTINGS_ID from ImportSettingsInfo where Name = 'No key'").toInt(), 41);
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].contains("1 rows of ImportSettingsInfo had no IMPORTSETTINGS_ID")) << status[0].toStdString();
    EXPECT_EQ(ConstraintType("IMPORTSETTINGSINFO", "IMPORTSETTINGSINFO_PK"), "PRIMARY KEY");
}

TEST_F(Steps1128KeysTest, RowWithoutKeyAndNoGeneratorStopsTheStepWithoutChanges)
{
    Script("DROP GENERATOR GEN_IMPORTSETTINGS_ID;\n"
           "INSERT INTO ImportSettingsInfo (IMPORTSETTINGS_ID, Name) VALUES (NULL, 'No key');\n");
    // Caught by hand rather than with EXPECT_THROW, because the text has to name the generator
    // that is absent.
    try
    {
        ApplyStep(1128);
        FAIL() << "the step went through";
    }
    catch (const Exception& e)
    {
        EXPECT_TRUE(e.Message().contains("no generator GEN_IMPORTSETTINGS_ID")) << e.Message().toStdString();
    }
    // Ends the transaction the failed step left open, so the checks below see committed data
    // alone: the two fixture rows and the one without key, 3 in all.
    FDB->IBConn().DefaultTransaction().Rollback();
    EXPECT_TRUE(StepRequired(1128));
    EXPECT_EQ(Count("ImportSettingsInfo"), 3);
}

TEST_F(Steps1128KeysTest, RepairMakesDomainsAndColumnsNotNullWithValueLists)
{
    // The repair skips everything once DM_KEY is NOT NULL, so without this precondition the checks
    // below would blame the wrong thing.
    ASSERT_FALSE(DomainNotNull("DM_KEY"));
    QStringList status;
    EXPECT_TRUE(ApplyStep(1142, &status));
    EXPECT_TRUE(status.isEmpty()) << status.join('\n').toStdString();

    EXPECT_TRUE(DomainNotNull("DM_KEY"));
    for (const auto& d : FCodedDomains)
    {
        SCOPED_TRACE(d.first.toStdString());
        EXPECT_TRUE(DomainNotNull(d.first));
        // For DM_PERSONTYPE the text must be "check(value in (0,1))", without blanks between the
        // values.
        EXPECT_EQ(DomainCheck(d.first), "check(value in (" + d.second + "))");
    }
    for (const auto& c : FNotNullColumns)
    {
        SCOPED_TRACE((c.first + "." + c.second).toStdString());
        EXPECT_TRUE(Shape(c.first, c.second).NotNull);
    }
    // The password column keeps its width here; the password-hash step widens it later.
    ExpectColumnsAsLatest("AGENTINFO", {"LOGINNAME"}, spType | spDomain | spNotNull);
    ExpectColumnsAsLatest("AGENTINFO", {"LOGINPASSWORD"}, spNotNull);
    ExpectColumnsAsLatest("CUSTOMPLANINFO", {"AGENT_ID", "CUSTOMPLANNAME"}, spType | spDomain | spNotNull);
    EXPECT_EQ(ConstraintType("CUSTOMPLANINFO", "CUSTOMPLANINFO_FK1"), "FOREIGN KEY");

    // The value lists hold for new rows; stored rows are as they were.
    EXPECT_THROW(Exec("insert into RetireDistInfo values (2, 1, 5)"), Exception);
    // Clears the refused insert before the next one. Person type 5 is outside the list 0,1, while
    // 1 is accepted and brings the table to 2 rows.
    FDB->IBConn().DefaultTransaction().Rollback();
    Exec("insert into RetireDistInfo values (2, 1, 1)");
    EXPECT_EQ(Count("RetireDistInfo"), 2);
    EXPECT_EQ(Value("select LoginPassword from AgentInfo where AGENT_ID = 2").toString(), "hidden");

    // Deleting an agent still takes the agent's plans along.
    Exec("delete from AgentInfo where AGENT_ID = 1");
    EXPECT_EQ(Column("select CUSTOMPLAN_ID from CustomPlanInfo"), QVariantList{2});
}

TEST_F(Steps1128KeysTest, RepairLeavesOutNotNullThatStoredNullsForbidAndCompletesLater)
{
    // Client_ID is a DM_KEY column, so this single NULL holds back the whole domain, whereas the
    // NULL login name below holds back just its own column.
    Exec("insert into CollegeInfo values (3, NULL, 'no client')");
    Exec("update AgentInfo set LoginName = NULL where AGENT_ID = 2");
    QStringList status;
    EXPECT_TRUE(ApplyStep(1142, &status));
    // The list is compared as a whole, so the order counts as well: the column message comes
    // before the domain message.
    EXPECT_EQ(status, QStringList({"Column AGENTINFO.LOGINNAME was not made NOT NULL: it holds empty values.",
                                   "Domain DM_KEY was not made NOT NULL: column COLLEGEINFO.CLIENT_ID holds empty "
                                   "values."}));
    // Nothing stored is lost, the rest of the repair and the key are there.
    EXPECT_FALSE(DomainNotNull("DM_KEY"));
    EXPECT_FALSE(Shape("AGENTINFO", "LOGINNAME").NotNull);
    EXPECT_TRUE(Shape("AGENTINFO", "LOGINPASSWORD").NotNull);
    EXPECT_EQ(DomainCheck("DM_PERSONTYPE"), "check(value in (0,1))");
    EXPECT_EQ(Count("CollegeInfo"), 3);
    EXPECT_EQ(Value("select LoginPassword from AgentInfo where AGENT_ID = 2").toString(), "hidden");
    EXPECT_EQ(ConstraintType("RATEOFRETURNINFO", "PK_RATEOFRETURNINFO"), "PRIMARY KEY");
    // The domain still allows nulls at this point, so the key column must carry its own NOT NULL.
    EXPECT_TRUE(Shape("RATEOFRETURNINFO", "ROR_ID").NotNull);

    // Run again on the same data it changes nothing and does not fail.
    TRepairStep repair(*FDB, false);
    QStringList again;
    // DM_KEY is still nullable, so the repair does its work again and must cope with value lists
    // and columns it has already changed, giving the same two messages.
    repair.FixDomainsAndKeys([&again](const QString& aMsg) { again << aMsg; });
    EXPECT_EQ(again, status);
    EXPECT_EQ(DomainCheck("DM_PERSONTYPE"), "check(value in (0,1))");

    // Once the rows allow it, the repair completes.
    Exec("update CollegeInfo set Client_ID = 1 where Client_ID is null");
    Exec("update AgentInfo set LoginName = 'agent2' where AGENT_ID = 2");
    // The callback appends, so the two messages of the earlier run would make the check for an
    // empty list fail.
    again.clear();
    repair.FixDomainsAndKeys([&again](const QString& aMsg) { again << aMsg; });
    EXPECT_TRUE(again.isEmpty());
    EXPECT_TRUE(DomainNotNull("DM_KEY"));
    EXPECT_TRUE(Shape("AGENTINFO", "LOGINNAME").NotNull);
}

TEST_F(Steps1128KeysTest, RepairDoesNothingOnceDmKeyIsNotNull)
{
    Exec("ALTER DOMAIN DM_KEY SET NOT NULL");
    TRepairStep repair(*FDB, false);
    // DM_KEY alone marks the repair as done. The other domains and columns still lack their rules
    // here, and they must stay that way. The call also shows that the callback may be left out.
    repair.FixDomainsAndKeys();
    FDB->IBConn().DefaultTransaction().Commit();
    EXPECT_EQ(DomainCheck("DM_PERSONTYPE"), "");
    EXPECT_FALSE(DomainNotNull("DM_PERSONTYPE"));
    EXPECT_FALSE(Shape("AGENTINFO", "LOGINNAME").NotNull);
}

TEST_F(Steps1128KeysTest, RepairSwitchesAgentColumnLeftAsKey)
{
    // A database where the agent column still has the key domain (step 1139
    // not applied): the repair gives it the integer domain before DM_KEY
    // becomes NOT NULL, so the plan without agent does not stand in the way.
    Script("ALTER TABLE CustomPlanInfo DROP CONSTRAINT CustomPlanInfo_FK1;\n"
           "ALTER TABLE CustomPlanInfo DROP Agent_Id;\n"
           "COMMIT;\n"
           "ALTER TABLE CustomPlanInfo ADD Agent_Id DM_KEY;\n"
           "ALTER TABLE CustomPlanInfo ADD CONSTRAINT CustomPlanInfo_FK1 FOREIGN KEY (Agent_Id)\n"
           "  REFERENCES AgentInfo (AGENT_ID) ON DELETE CASCADE;\n"
           "COMMIT;\n"
           "UPDATE CustomPlanInfo SET Agent_Id = 1 WHERE CUSTOMPLAN_ID = 1;\n");
    QStringList status;
    EXPECT_TRUE(ApplyStep(1142, &status));
    EXPECT_TRUE(status.isEmpty()) << status.join('\n').toStdString();
    EXPECT_TRUE(DomainNotNull("DM_KEY"));
    EXPECT_EQ(Shape("CUSTOMPLANINFO", "AGENT_ID").Domain, "DM_INTEGER");
    // Plan 2 keeps its NULL; the change to DM_INTEGER must not turn it into the domain's default
    // of 0, which would name an agent that does not exist.
    EXPECT_EQ(Column("select Agent_Id from CustomPlanInfo order by CUSTOMPLAN_ID"), QVariantList({1, QVariant()}));
    EXPECT_EQ(ConstraintType("CUSTOMPLANINFO", "CUSTOMPLANINFO_FK1"), "FOREIGN KEY");
}
