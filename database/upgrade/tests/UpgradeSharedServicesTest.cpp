// The services every step shares through the step base: columns added one
// by one and filled through parameters, NULLs filled, the columns of
// several tables added and filled, per-client data tables, the catalogue
// and value look-ups, and the statements of the default transaction.
#include "UpgradeTestSupport.h"

namespace {
// The services of the step base, open to the tests.
class TSharedServicesStep : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    bool RequiresUpdate() override { return true; }
    void UpdateDB(const TDBUpdateStatusMsg&) override {}
    using TBasePELXDBUpgrade::AddAndFillColumns;
    using TBasePELXDBUpgrade::AddClientDataTable;
    using TBasePELXDBUpgrade::AddColumns;
    using TBasePELXDBUpgrade::AddPrimaryKey;
    using TBasePELXDBUpgrade::AddUpdateStampTrigger;
    using TBasePELXDBUpgrade::Commit;
    using TBasePELXDBUpgrade::CountRows;
    using TBasePELXDBUpgrade::CreateTable;
    using TBasePELXDBUpgrade::DomainCharLength;
    using TBasePELXDBUpgrade::Exec;
    using TBasePELXDBUpgrade::FillColumns;
    using TBasePELXDBUpgrade::FillNulls;
    using TBasePELXDBUpgrade::FirstValue;
    using TBasePELXDBUpgrade::ForEachRow;
    using TBasePELXDBUpgrade::HasPrimaryKey;
    using TBasePELXDBUpgrade::IndexExists;
    using TBasePELXDBUpgrade::MaxValue;
    using TBasePELXDBUpgrade::ProcedureExists;
    using TBasePELXDBUpgrade::RaiseGeneratorTo;
    using TBasePELXDBUpgrade::ReplaceDomainCheck;
    using TBasePELXDBUpgrade::SetGenerator;
    using TBasePELXDBUpgrade::SwitchTextDomain;
    using TBasePELXDBUpgrade::TableHasRows;
    using TBasePELXDBUpgrade::TriggerSourceContains;
};

using TTableColumn = TBasePELXDBUpgrade::TTableColumn;

class SharedStepServicesTest : public UpgradeStepTest
{
protected:
    void SetUp() override
    {
        UpgradeStepTest::SetUp();
        Script("CREATE DOMAIN DM_KEY AS INTEGER;\n"
               "CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;\n"
               "CREATE DOMAIN DM_SHORT AS VARCHAR(3);\n"
               "CREATE DOMAIN DM_TF AS CHAR(1) CHECK (VALUE IN ('T', 'F'));\n"
               "CREATE TABLE CLIENTINFO (CLIENT_ID INTEGER NOT NULL, NAME VARCHAR(10),\n"
               "  CONSTRAINT CLIENTINFO_PK PRIMARY KEY (CLIENT_ID));\n"
               "CREATE TABLE T1 (ID INTEGER, N INTEGER, NAME VARCHAR(10));\n"
               "CREATE TABLE T2 (ID INTEGER);\n"
               "CREATE INDEX T1_N_IDX ON T1 (N);\n"
               "CREATE GENERATOR GEN_T1;\n"
               "SET TERM ^ ;\n"
               "CREATE PROCEDURE ClientInfoChanged (CLIENTID INTEGER) AS BEGIN EXIT; END^\n"
               "CREATE TRIGGER T1_BI FOR T1 BEFORE INSERT AS BEGIN\n"
               "  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_T1, 1); END^\n"
               "SET TERM ; ^\n"
               "COMMIT;\n"
               "INSERT INTO CLIENTINFO VALUES (1, 'Ann');\n"
               "INSERT INTO T1 (ID, N, NAME) VALUES (1, 10, 'abcd');\n"
               "INSERT INTO T1 (ID, N, NAME) VALUES (2, NULL, 'de');\n"
               "INSERT INTO T2 (ID) VALUES (7);\n");
        FStep = std::make_unique<TSharedServicesStep>(*FDB, false);
    }
    void TearDown() override
    {
        FStep.reset();
        UpgradeStepTest::TearDown();
    }

    // Later statements see the metadata committed before.
    void Reconnect()
    {
        FDB->IBConn().Disconnect();
        FDB->IBConn().Connect();
    }

    std::unique_ptr<TSharedServicesStep> FStep;
};
}

TEST_F(SharedStepServicesTest, AddedColumnsAloneGetTheirValuesAsParameters)
{
    const QList<TTableColumn> columns = {{"T1", "N", "INTEGER", 99},
                                         {"T1", "FLAG", "DM_TF", QStringLiteral("F")},
                                         {"T1", "NOTE", "VARCHAR(40)", QStringLiteral("it's; -- kept")},
                                         {"T2", "AMOUNT", "DOUBLE PRECISION", 2.5},
                                         {"T2", "EMPTY", "INTEGER"}};
    const QList<TTableColumn> added = FStep->AddColumns(columns);
    ASSERT_EQ(added.size(), 4);
    EXPECT_EQ(added[0].Column, "FLAG");
    FStep->FillColumns(added);
    // N was there: it keeps its values, the empty one too.
    EXPECT_EQ(Column("select N from T1 order by ID"), QVariantList({10, QVariant()}));
    EXPECT_EQ(Column("select FLAG from T1 order by ID"), QVariantList({"F", "F"}));
    EXPECT_EQ(Column("select NOTE from T1 order by ID"), QVariantList({"it's; -- kept", "it's; -- kept"}));
    EXPECT_EQ(Value("select AMOUNT from T2").toDouble(), 2.5);
    EXPECT_TRUE(Value("select EMPTY from T2").isNull());
    // Run again: nothing to add.
    EXPECT_TRUE(FStep->AddColumns(columns).isEmpty());
}

TEST_F(SharedStepServicesTest, FillNullsKeepsStoredValues)
{
    FStep->AddColumns("T1", {{"M", "INTEGER"}, {"N", "INTEGER"}});
    EXPECT_EQ(Fields("T1"), QStringList({"ID", "N", "NAME", "M"}));
    Exec("update T1 set M = 4 where ID = 1");
    FStep->FillNulls("T1", {{"N", "5"}, {"M", "ID + 1"}});
    EXPECT_EQ(Column("select N from T1 order by ID"), QVariantList({10, 5}));
    EXPECT_EQ(Column("select M from T1 order by ID"), QVariantList({4, 3}));
    EXPECT_THROW(FStep->FillNulls("T1", {{"N; drop table T1", "1"}}), EInvalidSQLName);
}

TEST_F(SharedStepServicesTest, ColumnsOfSeveralTablesAreAddedThenFilled)
{
    const QList<TBasePELXDBUpgrade::TTableColumns> tables = {
        {"T1", {{"A", "INTEGER", "1"}, {"N", "INTEGER", "0"}}},
        {"T2", {{"B", "VARCHAR(5)", "'x'"}, {"C", "INTEGER"}}}};
    const QList<QList<TBasePELXDBUpgrade::TNewColumn>> added = FStep->AddAndFillColumns(tables);
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[0].size(), 1);
    EXPECT_EQ(added[1].size(), 2);
    EXPECT_EQ(Column("select A from T1 order by ID"), QVariantList({1, 1}));
    EXPECT_EQ(Column("select N from T1 order by ID"), QVariantList({10, QVariant()}));
    EXPECT_EQ(Value("select B from T2").toString(), "x");
    EXPECT_TRUE(FStep->AddAndFillColumns(tables)[0].isEmpty());
}

TEST_F(SharedStepServicesTest, AClientDataTableComesWithKeysGeneratorAndTriggers)
{
    for (int run = 0; run < 2; ++run)
        FStep->AddClientDataTable("CDATA", "CDATA_ID", "CDATA_PK", "CDATA_FK1", "CDATA_BU");
    Reconnect();
    EXPECT_EQ(Fields("CDATA"), QStringList({"CDATA_ID", "CLIENT_ID", "DATA"}));
    EXPECT_TRUE(FStep->HasPrimaryKey("CDATA"));
    EXPECT_TRUE(FDB->FKExists("CDATA", "CDATA_FK1"));
    EXPECT_TRUE(FDB->TriggerExists("CDATA_BU"));
    Exec("insert into CDATA (CLIENT_ID, DATA) values (1, 'x')");
    EXPECT_GT(Value("select CDATA_ID from CDATA").toInt(), 0);
    // The key to the clients holds.
    EXPECT_THROW(Exec("insert into CDATA (CLIENT_ID) values (42)"), Exception);
}

TEST_F(SharedStepServicesTest, LookUpsOfValuesAndCatalogue)
{
    EXPECT_EQ(FStep->MaxValue("T1", "N").value_or(-1), 10);
    EXPECT_EQ(FStep->MaxValue("T2", "ID").value_or(-1), 7);
    EXPECT_FALSE(FStep->MaxValue("NO_SUCH_TABLE", "ID").has_value());
    Exec("delete from T2");
    EXPECT_FALSE(FStep->MaxValue("T2", "ID").has_value());
    EXPECT_FALSE(FStep->TableHasRows("T2"));
    EXPECT_TRUE(FStep->TableHasRows("T1"));
    EXPECT_EQ(FStep->CountRows("T1", "N is null"), 1);
    EXPECT_TRUE(FStep->IndexExists("t1_n_idx"));
    EXPECT_FALSE(FStep->IndexExists("T1_X_IDX"));
    EXPECT_TRUE(FStep->ProcedureExists("clientinfochanged"));
    EXPECT_FALSE(FStep->ProcedureExists("NOPE"));
    EXPECT_TRUE(FStep->TriggerSourceContains("T1_BI", "gen_t1"));
    EXPECT_FALSE(FStep->TriggerSourceContains("T1_BI", "GEN_OTHER"));
    EXPECT_FALSE(FStep->TriggerSourceContains("NO_TRIGGER", "GEN_T1"));
    EXPECT_TRUE(FStep->HasPrimaryKey("CLIENTINFO"));
    EXPECT_FALSE(FStep->HasPrimaryKey("T1"));
    EXPECT_EQ(FStep->DomainCharLength("DM_SHORT"), 3);
    EXPECT_EQ(FStep->DomainCharLength("DM_KEY"), 0);
    EXPECT_THROW(FStep->DomainCharLength("DM_NO_SUCH"), EPELXException);
}

TEST_F(SharedStepServicesTest, TextDomainsSwitchOnlyWhenNoValueIsCut)
{
    QStringList reports;
    const TDBUpdateStatusMsg status = [&reports](const QString& aMsg) { reports << aMsg; };
    EXPECT_FALSE(FStep->SwitchTextDomain("T1", "NAME", "DM_SHORT", status));
    EXPECT_EQ(Shape("T1", "NAME").Domain, "");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("keeps its size")) << reports[0].toStdString();
    Exec("update T1 set NAME = 'ab' where ID = 1");
    EXPECT_TRUE(FStep->SwitchTextDomain("T1", "NAME", "DM_SHORT", status));
    EXPECT_EQ(Shape("T1", "NAME").Domain, "DM_SHORT");
    EXPECT_EQ(Column("select NAME from T1 order by ID"), QVariantList({"ab", "de"}));
}

TEST_F(SharedStepServicesTest, GeneratorsTriggersDomainsAndKeys)
{
    FStep->SetGenerator("GEN_T1", 40);
    FStep->RaiseGeneratorTo("GEN_T1", 30);
    EXPECT_EQ(FDB->GeneratorValue("GEN_T1", 0), 40);
    FStep->RaiseGeneratorTo("GEN_T1", 50);
    EXPECT_EQ(FDB->GeneratorValue("GEN_T1", 0), 50);

    FStep->AddColumns("T1", {{"STAMP", "TIMESTAMP"}});
    FStep->AddUpdateStampTrigger("T1_BU", "T1", "STAMP");
    FStep->AddUpdateStampTrigger("T1_BU", "T1", "STAMP");
    Exec("update T1 set N = 1 where ID = 2");
    EXPECT_FALSE(Value("select STAMP from T1 where ID = 2").isNull());
    EXPECT_TRUE(Value("select STAMP from T1 where ID = 1").isNull());

    FStep->ReplaceDomainCheck("DM_TF", "CHECK (VALUE IN ('T', 'F', 'U'))");
    Exec("insert into T2 (ID) values (1)");
    FStep->AddColumns("T2", {{"F", "DM_TF"}});
    Reconnect();
    Exec("update T2 set F = 'U'");
    EXPECT_THROW(Exec("update T2 set F = 'X'"), Exception);

    // Rows without a key get one from the generator, and that is reported.
    QStringList reports;
    FStep->AddPrimaryKey("T1", "T1_PK", "N", "GEN_T1", [&reports](const QString& aMsg) { reports << aMsg; });
    EXPECT_TRUE(FStep->HasPrimaryKey("T1"));
    EXPECT_EQ(Value("select count(*) from T1 where N is null").toInt(), 0);
    EXPECT_EQ(reports.size(), 0);   // N of row 2 was set above
    // Without a generator to give them one it stops, changing nothing.
    Exec("insert into T2 (ID) values (null)");
    EXPECT_THROW(FStep->AddPrimaryKey("T2", "T2_PK", "ID", "GEN_NO_SUCH", {}), EPELXException);
    EXPECT_FALSE(FStep->HasPrimaryKey("T2"));
}

TEST_F(SharedStepServicesTest, StatementsRunInTheDefaultTransaction)
{
    // Without commit the step's own reads see the change, other attachments not.
    EXPECT_EQ(FStep->Exec("update T1 set N = :N where ID = :ID", {{"N", 5}, {"ID", 2}}, false), 1);
    EXPECT_EQ(FStep->FirstValue("select N from T1 where ID = :ID", {{"ID", 2}}).toInt(), 5);
    QList<int> seen;
    FStep->ForEachRow("select N from T1 where ID in (:IDs) order by ID", {{"IDs", TDBIdList{1, 2}}},
                      [&seen](const TDBRow& aRow) { seen << aRow.Int(0); });
    EXPECT_EQ(seen, QList<int>({10, 5}));
    EXPECT_FALSE(FDB->SelectValue("select N from T1 where ID = :ID", {{"ID", 2}}).isValid());
    FStep->Commit();
    EXPECT_EQ(Value("select N from T1 where ID = 2").toInt(), 5);
    // Committed at once by default.
    EXPECT_EQ(FStep->Exec("delete from T2 where ID = :ID", {{"ID", 7}}), 1);
    EXPECT_EQ(Value("select count(*) from T2").toInt(), 0);
}
