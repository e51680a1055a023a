#include "DBTestSupport.h"

#include "platform/fb/FBDataSet.h"

#include <QBuffer>

class DBStatementsTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        ConnectOrFail();
    }
};

TEST(DBAccessBuilders, InsertAndUpdateTexts)
{
    EXPECT_EQ(TDBAccess::BuildInsert("T", "A,B"), "insert into T (A,B) values (:A,:B)");
    EXPECT_EQ(TDBAccess::BuildUpdate("T", "A,B", "ID=:ID"), "update T set A=:A,B=:B where ID=:ID");
    EXPECT_EQ(TDBAccess::BuildUpdate("T", "A, B", "ID=:ID"), "update T set A=:A,B=:B where ID=:ID");
}

TEST(DBAccessBuilders, ObjectNamesAreCheckedBeforeTheyReachSQL)
{
    for (const char* bad : {"X; DROP TABLE Y", "a'b", "\"Quoted\"", "", "A B", "T--", "T\n", "\nT",
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345" /* 32 */})
    {
        EXPECT_FALSE(IsValidSQLName(bad)) << bad;
        EXPECT_THROW(TDBAccess::BuildInsert(bad, "A"), EInvalidSQLName) << bad;
    }
    // In a column list blanks and commas separate names; what is left must
    // be names.
    for (const char* bad : {"A,X; DROP TABLE Y", "A,a'b", "A,\"Quoted\"", "A,T--", "A,B) values (1); --"})
    {
        EXPECT_THROW(TDBAccess::BuildInsert("T", bad), EInvalidSQLName) << bad;
        EXPECT_THROW(TDBAccess::BuildUpdate("T", bad, "ID=:ID"), EInvalidSQLName) << bad;
    }
    for (const char* good : {"CLIENTINFO", "gen_$x", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234" /* 31 */})
        EXPECT_TRUE(IsValidSQLName(good)) << good;
    try
    {
        CheckSQLName("X; DROP TABLE Y");
        FAIL();
    }
    catch (const EInvalidSQLName& e)
    {
        EXPECT_TRUE(e.Message().contains("Invalid database object name")) << e.what();
    }
}

TEST_F(DBStatementsTest, InjectionAttemptsAreRefusedOrFindNothing)
{
    EXPECT_THROW(FDB->GetRecordCount(nullptr, "ClientInfo; DROP TABLE VersionInfo", ""), EInvalidSQLName);
    EXPECT_THROW(FDB->GeneratorValue("GEN_CLIENT_ID, 1) from rdb$database; --", 1), EInvalidSQLName);
    EXPECT_THROW(FDB->DeleteRecord(nullptr, "VersionInfo", "Version_ID=Version_ID or 1", 1), EInvalidSQLName);
    EXPECT_THROW(FDB->CreateDataset(nullptr, "VersionInfo v, ClientInfo", ""), EInvalidSQLName);
    // Catalogue tests bind the names: they just find nothing.
    EXPECT_FALSE(FDB->TableExists("VERSIONINFO' or '1'='1"));
    EXPECT_FALSE(FDB->FieldExists("VersionInfo", "X') or (1=1"));
    EXPECT_EQ(FDB->GetMaxDateTime("ClientInfo; drop table x", "Updated_DateTime"), -1.0);
    EXPECT_TRUE(FDB->TableExists("VersionInfo"));
    EXPECT_EQ(FDB->GetRecordCount(nullptr, "VersionInfo", "Version_ID >= 1000"), 218);
}

TEST_F(DBStatementsTest, CatalogueTestsOnTheRealSchema)
{
    struct Case
    {
        const char* What;
        bool Got;
        bool Want;
    };
    const Case cases[] = {
        {"table upper", FDB->TableExists("CLIENTINFO"), true},
        {"table lower", FDB->TableExists("clientinfo"), true},
        {"table mixed", FDB->TableExists("ClientInfo"), true},
        {"table missing", FDB->TableExists("NoSuchTable"), false},
        {"field", FDB->FieldExists("clientinfo", "client_id"), true},
        {"field mixed", FDB->FieldExists("VersionInfo", "VersionNumber"), true},
        {"field missing", FDB->FieldExists("ClientInfo", "NoSuchField"), false},
        {"field of missing table", FDB->FieldExists("NoSuchTable", "Client_ID"), false},
        {"system column", FDB->FieldExists("RDB$RELATIONS", "RDB$RELATION_NAME"), false},
        {"generator", FDB->GeneratorExists("gen_client_id"), true},
        {"generator missing", FDB->GeneratorExists("GEN_NOPE"), false},
        {"trigger", FDB->TriggerExists("trig_paycheckinfo_bi"), true},
        {"trigger missing", FDB->TriggerExists("TRIG_NOPE_BI"), false},
        {"fk", FDB->FKExists("clientgrouplist", "clientgrouplist_fk2"), true},
        {"fk is not a pk", FDB->FKExists("VersionInfo", "VersionInfo_PK"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Got, c.Want) << c.What;

    QString table, source;
    ASSERT_TRUE(FDB->TriggerExists("Trig_PaycheckInfo_BI", table, source));
    EXPECT_EQ(table, "PAYCHECKINFO");
    EXPECT_TRUE(source.contains("GEN_ID", Qt::CaseInsensitive)) << source.toStdString();

    QString check;
    ASSERT_TRUE(FDB->DomainExists("dm_tf_t", check));
    EXPECT_TRUE(check.contains("VALUE IN ('F', 'T')")) << check.toStdString();
    EXPECT_TRUE(FDB->DomainExists("DM_TF", check));
    EXPECT_TRUE(check.isEmpty());
    EXPECT_FALSE(FDB->DomainExists("DM_NOPE", check));

    QString domain;
    ASSERT_TRUE(FDB->GetFieldSource("versioninfo", "description", domain));
    EXPECT_EQ(domain, "DM_VARCHAR200");
    ASSERT_TRUE(FDB->FieldDomain("VersionInfo", "Description", domain));
    EXPECT_EQ(domain.trimmed(), "DM_VARCHAR200");
    EXPECT_FALSE(FDB->GetFieldSource("VersionInfo", "Nope", domain));
    EXPECT_TRUE(domain.isEmpty());

    QString type;
    ASSERT_TRUE(FDB->GetConstraintExists("versioninfo", "versioninfo_pk", type));
    EXPECT_EQ(type, "PRIMARY KEY");
    EXPECT_FALSE(FDB->GetConstraintExists("VersionInfo", "VersionInfo_FK9", type));

    QStringList names = {"stale"};
    FDB->GetPrimaryKeys("VersionInfo", true, names);
    EXPECT_EQ(names, QStringList{"VERSIONINFO_PK"});
    EXPECT_EQ(FDB->TablePK("versioninfo"), "VERSION_ID");
    EXPECT_EQ(FDB->GetKeyField("NoSuchTable"), "");
    FDB->TableFields("VersionInfo", names);
    EXPECT_EQ(names, (QStringList{"VERSION_ID", "VERSIONNUMBER", "DESCRIPTION"}));
    EXPECT_EQ(FDB->GetTableFields("VersionInfo", "versionnumber,Nope"), "VERSION_ID,DESCRIPTION");
}

TEST_F(DBStatementsTest, EveryMappedTableHasItsKeyColumnAndGenerator)
{
    const QStringList entries = TDBAccess::TableKeyMap().split(',');
    ASSERT_EQ(entries.size(), 57);
    EXPECT_TRUE(TDBAccess::TableKeyMap().startsWith("ACTINFO.ACT_ID=GEN_ACT_ID,AGENTINFO.AGENT_ID=GEN_AGENT_ID"));
    for (const QString& entry : entries)
    {
        QString table, key, gen;
        TDBAccess::ParseGeneratorLink(entry, table, key, gen);
        EXPECT_TRUE(FDB->FieldExists(table, key)) << entry.toStdString();
        EXPECT_TRUE(FDB->GeneratorExists(gen)) << entry.toStdString();
        EXPECT_EQ(TDBAccess::TableGenerator(table.toLower()), gen);
    }
    EXPECT_EQ(TDBAccess::TableGenerator("RetireTaxTableInfo"), "GEN_RetireTaxTable_ID");
    EXPECT_EQ(TDBAccess::TableGenerator("VersionInfo"), "");

    QString t, k, g;
    TDBAccess::ParseGeneratorLink("NOEQUALS.X", t, k, g);
    EXPECT_TRUE(t.isEmpty() && k.isEmpty() && g.isEmpty());
}

TEST_F(DBStatementsTest, GeneratorValueReadsAndAdvances)
{
    const int current = FDB->GeneratorValue("gen_client_id", 0);
    EXPECT_EQ(FDB->GeneratorValue("GEN_CLIENT_ID", 0), current);
    EXPECT_EQ(FDB->GeneratorValue("GEN_CLIENT_ID", 1), current + 1);
    EXPECT_EQ(FDB->GeneratorValue("GEN_CLIENT_ID", 0), current + 1);
    EXPECT_THROW(FDB->GeneratorValue("GEN_NOPE", 0), EFBError);
}

TEST_F(DBStatementsTest, RowOperationsCountDeleteAndMax)
{
    FDB->ExecuteSQL("create table T_ROWS (NoteType_ID integer not null primary key, NoteType_Name varchar(20))", true);
    EXPECT_EQ(FDB->GetRecordCount(nullptr, "T_ROWS", ""), 0);
    {
        auto tx = FDB->CreateTransaction(false);
        auto ins = FDB->CreateDSQL(tx.get(), TDBAccess::BuildInsert("T_ROWS", "NoteType_ID,NoteType_Name"));
        for (int id : {1, 2, 3, 4})
        {
            ins->ParamByName("NoteType_ID").SetInt(id);
            ins->ParamByName("NoteType_Name").SetString(QString("Type %1").arg(id));
            ins->Execute();
        }
        tx->Commit();
    }
    EXPECT_EQ(FDB->GetRecordCount(nullptr, "T_ROWS", ""), 4);
    QList<int> seen;
    FDB->DeleteRecords(nullptr, "T_ROWS", "NoteType_ID", {2, 4, 9}, [&](int v) { seen << v; });
    EXPECT_EQ(seen, (QList<int>{2, 4}));
    FDB->DeleteRecord(nullptr, "T_ROWS", "NoteType_ID", 1);
    EXPECT_EQ(FDB->GetRecordCount(nullptr, "T_ROWS", ""), 1);
    EXPECT_EQ(FDB->GetRecordCount(nullptr, "T_ROWS", "NoteType_ID = 3"), 1);

    // A transaction given is used and not committed by the operation.
    {
        auto tx = FDB->CreateTransaction(false);
        FDB->DeleteRecord(tx.get(), "T_ROWS", "NoteType_ID", 3);
        EXPECT_EQ(FDB->GetRecordCount(tx.get(), "T_ROWS", ""), 0);
    }
    EXPECT_EQ(FDB->GetRecordCount(nullptr, "T_ROWS", ""), 1);

    EXPECT_EQ(FDB->GetMaxDateTime("ClientInfo", "NoSuchColumn"), -1.0);
    EXPECT_EQ(FDB->GetMaxDateTime("ClientInfo", "Updated_DateTime"), -1.0);
    FDB->ExecuteSQL("insert into ClientInfo (Client_ID, Updated_DateTime) values (null, '2024-03-05 10:30:00')", true);
    EXPECT_NEAR(FDB->GetMaxDateTime("clientinfo", "updated_datetime"),
                EncodeDate(2024, 3, 5) + EncodeTime(10, 30, 0, 0), 1e-6);
}

TEST_F(DBStatementsTest, DatasetsSelectWhatWasAsked)
{
    auto all = FDB->CreateDataset(nullptr, "VersionInfo", "");
    EXPECT_EQ(all->SQL(), "select * from VersionInfo");
    auto some =
        FDB->CreateDataset(nullptr, "VersionInfo", QStringList{"Version_ID", "Description"}, "Version_ID = :Id");
    EXPECT_EQ(some->SQL(), "select Version_ID,Description from VersionInfo where Version_ID = :Id");
    some->ParamByName("Id").SetInt(1224);
    some->Open();
    ASSERT_EQ(some->RecordCount(), 1);
    EXPECT_EQ(some->FieldCount(), 2);
}

TEST_F(DBStatementsTest, ExecuteSQLAndScripts)
{
    FDB->ExecuteSQL("   \r\n ", true);   // ignored
    FDB->ExecuteSQL("create table T_EXEC (ID integer)", true);
    EXPECT_TRUE(FDB->TableExists("T_EXEC"));

    try
    {
        FDB->ExecuteScript("create table T_SCRIPT (ID integer);\ninsert into NOSUCHTABLE values (1);\n");
        FAIL() << "no error";
    }
    catch (const EPELXException& e)
    {
        EXPECT_TRUE(e.Message().startsWith("Script Error:")) << e.what();
    }
    EXPECT_FALSE(FDB->TableExists("T_SCRIPT"));

    FDB->ExecuteScript("Set Term ^ ;\r\ncreate procedure P_SCRIPT returns (X integer) as begin X = 1; suspend; "
                       "end^\r\nSet Term ; ^\r\n");
    auto q = FDB->CreateCursor(nullptr, "select X from P_SCRIPT");
    q->Open();
    EXPECT_EQ(q->Field(0).AsInteger(), 1);
}

TEST_F(DBStatementsTest, BlobFromStream)
{
    FDB->ExecuteSQL("create table T_BLOB (ID integer, DATA blob sub_type 0)", true);
    FDB->ExecuteSQL("insert into T_BLOB (ID) values (7)", true);
    QByteArray bytes("\x00\x01 binary \xff", 12);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(5);
    FDB->SetFieldFromStream("T_BLOB", "ID", 7, "DATA", &buffer, true);
    FDB->SetFieldFromStream("T_BLOB", "ID", 7, "DATA", nullptr, true);   // nothing
    auto q = FDB->CreateCursor(nullptr, "select DATA from T_BLOB where ID = 7");
    q->Open();
    EXPECT_EQ(q->Field(0).AsBlob(), bytes);
}
