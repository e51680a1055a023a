// Step 1226: agent passwords stored as plain text are replaced by their hash.
#include "UpgradeTestSupport.h"

#include "MasterdmTestSupport.h"
#include "database/AgentPassword.h"
#include "database/DBUpdates.h"

namespace {

// A hash made with few rounds: the step must leave it as it is.
const QString& KeptHash()
{
    static const QString hash = HashAgentPassword("kept", 1000);
    return hash;
}

class Step1226Test : public UpgradeStepTest
{
protected:
    void SetUp() override
    {
        UpgradeStepTest::SetUp();
        // AgentInfo as step 1225 leaves it, with every kind of stored value.
        const QString rows = QString("COMMIT;\n"
                                     "INSERT INTO AgentInfo (AGENT_ID, LoginPassword, LoginName, AdminRights) "
                                     "VALUES (1, 'Secret-20-chars-long', 'smith', 'T');\n"
                                     "INSERT INTO AgentInfo (AGENT_ID, LoginPassword, LoginName, AdminRights) "
                                     "VALUES (2, '', 'Default', 'F');\n"
                                     "INSERT INTO AgentInfo (AGENT_ID, LoginPassword, LoginName, AdminRights) "
                                     "VALUES (3, '%1', 'jones', 'F');\n"
                                     // Blanks are part of a password; a value that only
                                     // looks like a hash is plain text.
                                     "INSERT INTO AgentInfo (AGENT_ID, LoginPassword, LoginName, AdminRights) "
                                     "VALUES (4, ' pw ', 'lee', 'F');\n"
                                     "INSERT INTO AgentInfo (AGENT_ID, LoginPassword, LoginName, AdminRights) "
                                     "VALUES (5, '$pbkdf2-sha256$x', 'ray', 'F');\n")
                                 .arg(KeptHash());
        Script(AgentInfoAfter1225 + rows);
    }

    QString Stored(int aAgentID)
    {
        return Value(QString("select LoginPassword from AgentInfo where Agent_Id = %1").arg(aAgentID)).toString();
    }
    QStringList AllStored()
    {
        QStringList values;
        for (const QVariant& v : Column("select LoginPassword from AgentInfo order by Agent_Id"))
            values << v.toString();
        return values;
    }
};

}   // namespace

TEST_F(Step1226Test, HashesEveryPlainPasswordAndKeepsHashedAndEmptyOnes)
{
    ASSERT_TRUE(ApplyStep(1226));

    struct TCase
    {
        int Agent;
        QString Right;
        QString Wrong;
    };
    const TCase cases[] = {
        {1, "Secret-20-chars-long", "secret-20-chars-long"},   // letter case counts
        {4, " pw ", "pw"},                                     // so do blanks
        {5, "$pbkdf2-sha256$x", "x"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Agent);
        const QString stored = Stored(c.Agent);
        EXPECT_TRUE(IsAgentPasswordHash(stored)) << stored.toStdString();
        EXPECT_NE(stored, c.Right);
        // A short password can turn up in the salt or hash's letters by
        // chance; a long one must never stand in the stored text.
        if (c.Right.trimmed().size() >= 8)
            EXPECT_FALSE(stored.contains(c.Right.trimmed()));
        EXPECT_TRUE(AgentPasswordMatches(stored, c.Right));
        EXPECT_FALSE(AgentPasswordMatches(stored, c.Wrong));
        EXPECT_FALSE(AgentPasswordMatches(stored, QString()));
    }
    // Each password has a salt of its own.
    EXPECT_NE(Stored(1).section('$', 3, 3), Stored(4).section('$', 3, 3));
    EXPECT_EQ(Stored(2), "");
    EXPECT_EQ(Stored(3), KeptHash());
}

TEST_F(Step1226Test, RunningAgainChangesNothing)
{
    EXPECT_TRUE(StepRequired(1226));
    ASSERT_TRUE(ApplyStep(1226));
    const QStringList after = AllStored();
    EXPECT_FALSE(StepRequired(1226));
    // Forced as a check-all run would: nothing is left to hash.
    auto step = CreateStep(1226);
    step->UpdateDB({});
    EXPECT_EQ(AllStored(), after);
}

TEST_F(Step1226Test, NotNeededWhenNothingIsPlainOrTheColumnIsMissing)
{
    Exec("delete from AgentInfo where Agent_Id in (1, 4, 5)");
    EXPECT_FALSE(StepRequired(1226));
    Script("DROP TABLE AgentInfo;\n");
    EXPECT_FALSE(StepRequired(1226));
}

TEST_F(Step1226Test, RecordsItselfThroughTheRunnerAsTheLatestSchemaDoes)
{
    CreateRunnerObjects();
    QString error;
    ASSERT_TRUE(RunUpgrade(1226, 1226, false, &error)) << error.toStdString();
    EXPECT_TRUE(IsAgentPasswordHash(Stored(1)));
    EXPECT_EQ(Value("select Description from VersionInfo where Version_ID = 1226").toString(), "TAgentPasswordsHashed");
    // With the later step that adds the agent's names, the table is as the
    // latest schema has it.
    ASSERT_TRUE(RunUpgrade(1230, 1230, false, &error)) << error.toStdString();
    ExpectTableAsLatest("AgentInfo", spType | spDomain | spNotNull);

    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    const int i = list.IndexByUpdateNumber(1226);
    ASSERT_GE(i, 0);
    EXPECT_EQ(list[i].Description, "Agent Login Passwords Hashed");
    EXPECT_EQ(i, list.IndexByUpdateNumber(1225) + 1);   // right after the widening it needs

    // A new database made from the script is at this step already.
    TFBConnection latest(BaselineDatabasePath());
    latest.Connect();
    TFBStatement q(latest, nullptr, "select Description from VersionInfo where Version_ID = 1226");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Field(0).AsString(), list[i].ClassName);
}

namespace {

// A database of the previous version, with agents whose passwords are plain
// text, upgraded by the program's runner; the agents then log in through
// the main data module.
class AgentPasswordUpgradeTest : public MasterdmTest
{
protected:
    QString Stored(int aAgentID)
    {
        return Value(QString("select LoginPassword from AgentInfo where Agent_Id = %1").arg(aAgentID)).toString();
    }

    void Upgrade(bool aCheckAll)
    {
        FDB->Disconnect();
        QStringList status;
        FDB->UpdateDB(aCheckAll, [&status](const QString& aMsg) { status << aMsg; });
        ASSERT_EQ(FDB->ErrorCode(), 0) << FDB->Error().toStdString() << "\n" << status.join("\n").toStdString();
        ConnectOrFail();
    }
};

}   // namespace

TEST_F(AgentPasswordUpgradeTest, PlainPasswordsAreHashedAndTheAgentsStillLogIn)
{
    const QString hashed = HashAgentPassword("Hashed", 1000);
    AddAgent(3, "smith", "Secret");
    AddAgent(7, "jones", hashed);
    AddAgent(9, "nopass", "");
    Exec("delete from VersionInfo where Version_ID = 1226");

    Upgrade(false);
    EXPECT_EQ(Value("select count(*) from VersionInfo where Version_ID = 1226").toInt(), 1);
    const QString stored = Stored(3);
    EXPECT_NE(stored, "Secret");
    EXPECT_FALSE(stored.contains("Secret"));
    EXPECT_TRUE(IsAgentPasswordHash(stored));
    EXPECT_EQ(Stored(7), hashed);
    EXPECT_EQ(Stored(9), "");

    EXPECT_FALSE(FDM->LoginAgent(true, true, "smith", "secret"));
    EXPECT_FALSE(FDM->LoginAgent(true, true, "smith", ""));
    EXPECT_TRUE(FDM->LoginAgent(true, true, "SMITH", "Secret"));
    EXPECT_EQ(FDM->AgentID(), 3);
    EXPECT_TRUE(FDM->LoginAgent(true, true, "jones", "Hashed"));
    EXPECT_EQ(FDM->AgentID(), 7);
    EXPECT_TRUE(FDM->LoginAgent(true, true, "nopass", ""));
    EXPECT_EQ(FDM->AgentID(), 9);
    // The login leaves a hashed value as it is.
    EXPECT_EQ(Stored(3), stored);

    // Every step checked again: nothing changes.
    Upgrade(true);
    EXPECT_EQ(Stored(3), stored);
    EXPECT_EQ(Stored(7), hashed);
    EXPECT_EQ(Value("select count(*) from VersionInfo where Version_ID = 1226").toInt(), 1);
}
