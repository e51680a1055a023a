// Step 1234: the client grid's sort key of each last name
// (ClientInfo.LastName_SortKey, its index and the triggers that drop a key
// whose name changed).
#include "UpgradeTestSupport.h"

#include "database/DBUpdates.h"

namespace {

const char* const ClientDomains = "CREATE DOMAIN DM_KEY AS INTEGER NOT NULL;\n"
                                  "CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0;\n"
                                  "CREATE DOMAIN DM_TF AS CHAR(1);\n"
                                  "CREATE DOMAIN DM_DATETIME AS TIMESTAMP;\n"
                                  "CREATE DOMAIN DM_VARCHAR20 AS VARCHAR(20);\n"
                                  "CREATE DOMAIN DM_VARCHAR40 AS VARCHAR(40);\n"
                                  "CREATE DOMAIN DM_VARCHAR200 AS VARCHAR(200);\n";

class Step1234Test : public UpgradeStepTest
{
protected:
    // ClientInfo as the latest schema has it without the key (a column of
    // no domain as VARCHAR(200)), and two clients.
    void TwoClients()
    {
        QStringList columns;
        for (const QString& field : LatestFields("ClientInfo"))
        {
            if (field == "LASTNAME_SORTKEY")
                continue;
            const TColumnShape shape = LatestShape("ClientInfo", field);
            columns << field + ' ' + (shape.Domain.isEmpty() ? QString("VARCHAR(200)") : shape.Domain);
        }
        Script(QString(ClientDomains) + "CREATE TABLE ClientInfo (" + columns.join(", ") + ");\nCOMMIT;\n" +
               "INSERT INTO ClientInfo (Client_Id, LastName, FirstName) VALUES (1, 'Lee', 'Ann');\n"
               "INSERT INTO ClientInfo (Client_Id, LastName, FirstName) VALUES (2, 'Adams', 'Bo');\n");
    }
    int NullKeys() { return Value("select count(*) from ClientInfo where LastName_SortKey is null").toInt(); }
};

}   // namespace

// The table ends as a new database has it, the stored clients without keys;
// a key stays while the name does, and goes with any change of the name (a
// trailing blank too) or a new row, whatever writes it.
TEST_F(Step1234Test, ClientInfoGetsTheKeyOfANewDatabaseAndANameChangeDropsIt)
{
    TwoClients();
    EXPECT_TRUE(StepRequired(1234));
    EXPECT_TRUE(ApplyStep(1234));
    EXPECT_FALSE(StepRequired(1234));
    EXPECT_EQ(Fields("ClientInfo"), LatestFields("ClientInfo"));
    EXPECT_EQ(Value("select LastName || FirstName from ClientInfo where Client_Id = 1").toString(), "LeeAnn");
    EXPECT_EQ(NullKeys(), 2);
    EXPECT_EQ(Value("select count(*) from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME = 'CLIENTINFO_IDX2'").toInt(), 2);

    Exec("update ClientInfo set LastName_SortKey = x'0102' where Client_Id in (1, 2)");
    EXPECT_EQ(NullKeys(), 0);
    Exec("update ClientInfo set FirstName = 'Anne', LastName = 'Lee' where Client_Id = 1");
    EXPECT_EQ(NullKeys(), 0);
    Exec("update ClientInfo set LastName = 'Lee ' where Client_Id = 1");
    EXPECT_EQ(Value("select count(*) from ClientInfo where Client_Id = 1 and LastName_SortKey is null").toInt(), 1);
    Exec("update ClientInfo set LastName = null where Client_Id = 2");
    EXPECT_EQ(NullKeys(), 2);
    Exec("insert into ClientInfo (Client_Id, LastName, LastName_SortKey) values (3, 'Ng', x'0102')");
    EXPECT_EQ(NullKeys(), 3);
}

// Run again, the step changes nothing and stored keys stay.
TEST_F(Step1234Test, KeysAlreadyStoredStay)
{
    TwoClients();
    ASSERT_TRUE(ApplyStep(1234));
    Exec("update ClientInfo set LastName_SortKey = x'0102' where Client_Id = 1");
    EXPECT_FALSE(ApplyStep(1234));
    EXPECT_EQ(NullKeys(), 1);
}

TEST_F(Step1234Test, NotNeededWithoutTheTable)
{
    Script(ClientDomains);
    EXPECT_FALSE(StepRequired(1234));
}

TEST_F(Step1234Test, RecordsItselfThroughTheRunnerAsTheNewestStep)
{
    TwoClients();
    // The runner looks for encrypted persons of a client table that has the
    // encryption flag.
    Script("CREATE TABLE PersonInfo (PERSON_ID INTEGER, CLIENT_ID INTEGER, PERSON_TYPE_ID INTEGER, ENCRYPTED CHAR(1));\n");
    CreateRunnerObjects();
    QString error;
    ASSERT_TRUE(RunUpgrade(1234, 1234, false, &error)) << error.toStdString();
    EXPECT_TRUE(FieldExists("ClientInfo", "LastName_SortKey"));

    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    const int i = list.IndexByUpdateNumber(1234);
    ASSERT_GE(i, 0);
    EXPECT_EQ(i, list.Count() - 1);
    EXPECT_EQ(Value("select Description from VersionInfo where Version_ID = 1234").toString(), list[i].ClassName);
    EXPECT_EQ(list[i].Description, "Client Name Sort Key");
}
