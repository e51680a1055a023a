// Step 1234: the client grid's sort key of each last name
// (ClientInfo.LastName_SortKey, its index and the triggers that drop a key
// whose name changed).
#include "UpgradeTestSupport.h"

#include "core/TextSortKey.h"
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
    QByteArray Key(int aClientID)
    {
        return Value(QString("select LastName_SortKey from ClientInfo where Client_Id = %1").arg(aClientID))
            .toByteArray();
    }
    // aCount more clients, ids from aFirstID on, each named "Name<id>"
    // (with the table's primary key, as every database has it by then).
    void ManyClients(int aFirstID, int aCount)
    {
        if (!Value("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'CLIENTINFO_PK'").toInt())
            Script("ALTER TABLE ClientInfo ADD CONSTRAINT ClientInfo_PK PRIMARY KEY (CLIENT_ID);\nCOMMIT;\n");
        Script(QString("SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE i INTEGER = %1; BEGIN WHILE (i < %2) DO BEGIN "
                       "INSERT INTO ClientInfo (Client_Id, LastName) VALUES (:i, 'Name' || :i); i = i + 1; END END^\n"
                       "SET TERM ; ^\nCOMMIT;\n")
                   .arg(aFirstID)
                   .arg(aFirstID + aCount));
    }
};

}   // namespace

// The table ends as a new database has it, each stored client with the key
// of its name; a key stays while the name does, and goes with any change of
// the name (a trailing blank too) or a new row, whatever writes it.
TEST_F(Step1234Test, ClientInfoGetsTheKeyOfANewDatabaseAndANameChangeDropsIt)
{
    TwoClients();
    EXPECT_TRUE(StepRequired(1234));
    EXPECT_TRUE(ApplyStep(1234));
    EXPECT_FALSE(StepRequired(1234));
    EXPECT_EQ(Fields("ClientInfo"), LatestFields("ClientInfo"));
    EXPECT_EQ(Value("select LastName || FirstName from ClientInfo where Client_Id = 1").toString(), "LeeAnn");
    EXPECT_EQ(NullKeys(), 0);
    EXPECT_EQ(Key(1), ClientNameSortKey("Lee"));
    EXPECT_EQ(Key(2), ClientNameSortKey("Adams"));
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
    EXPECT_EQ(Key(1), QByteArray("\x01\x02"));
    EXPECT_EQ(Key(2), ClientNameSortKey("Adams"));
}

// Clients over several batches, in any order of their ids, each get their
// own name's key.
TEST_F(Step1234Test, EveryStoredClientGetsItsKeyAcrossBatches)
{
    TwoClients();
    ManyClients(-1200, 1200);
    ManyClients(10, 2100);
    ASSERT_EQ(Value("select count(*) from ClientInfo").toInt(), 3302);
    EXPECT_TRUE(ApplyStep(1234));
    EXPECT_EQ(NullKeys(), 0);
    EXPECT_FALSE(StepRequired(1234));
    const QVariantList names = Column("select LastName from ClientInfo order by Client_Id");
    const QVariantList keys = Column("select LastName_SortKey from ClientInfo order by Client_Id");
    ASSERT_EQ(names.size(), 3302);
    ASSERT_EQ(keys.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        ASSERT_EQ(keys[i].toByteArray(), ClientNameSortKey(names[i].toString())) << names[i].toString().toStdString();
    // Every key differs from every other: no row got another's.
    EXPECT_EQ(Value("select count(distinct LastName_SortKey) from ClientInfo").toInt(), 3302);
}

// A failure while the keys are written leaves none written and the step not
// recorded; the next upgrade writes them all.
TEST_F(Step1234Test, AFailureWhileWritingKeysWritesNoneAndTheNextRunWritesThem)
{
    TwoClients();
    Script("CREATE TABLE PersonInfo (PERSON_ID INTEGER, CLIENT_ID INTEGER, PERSON_TYPE_ID INTEGER, ENCRYPTED CHAR(1));\n");
    ManyClients(10, 2100);
    CreateRunnerObjects();
    ASSERT_TRUE(ApplyStep(1234));
    Exec("update ClientInfo set LastName_SortKey = null");
    Script("CREATE EXCEPTION E_NO_KEY 'no key';\n"
           "SET TERM ^ ;\n"
           "CREATE TRIGGER T_NO_KEY FOR ClientInfo ACTIVE BEFORE UPDATE AS BEGIN "
           "IF (NEW.CLIENT_ID = 2000) THEN EXCEPTION E_NO_KEY; END^\n"
           "SET TERM ; ^\n");
    QString error;
    EXPECT_FALSE(RunUpgrade(1234, 1234, false, &error));
    EXPECT_EQ(NullKeys(), 2102);
    EXPECT_EQ(Value("select count(*) from VersionInfo where Version_ID = 1234").toInt(), 0);

    Exec("drop trigger T_NO_KEY");
    ASSERT_TRUE(RunUpgrade(1234, 1234, false, &error)) << error.toStdString();
    EXPECT_EQ(NullKeys(), 0);
    EXPECT_EQ(Key(2000), ClientNameSortKey("Name2000"));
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
