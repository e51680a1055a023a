// Steps 1032 to 1058 that repair or convert data: generators and custom
// plans, orphaned Roth rows, college types, the raise check, the new tables
// with their keys, the client-changed triggers, the widened client columns,
// the paycheck deduction lists and the extra client fields.
#include "Steps1032To1058Fixture.h"

#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"

#include <QRegularExpression>

// ---------------------------------------------------------------------------
// 1032

namespace {
// Both tables come without generators, so the step finds both missing. CUSTOMPLAN_ID has no key
// and may be NULL. The next test reuses this script and appends its own generators and triggers.
const char* GeneratorTables = R"(
CREATE TABLE CustomPlanInfo (CUSTOMPLAN_ID DM_KEY, CUSTOMPLANNAME VARCHAR(50) NOT NULL, VISIBLE DM_TF DEFAULT 'T',
  DATA BLOB SUB_TYPE 1);
CREATE TABLE RothIRAInfo (RothIRA_ID DM_KEY NOT NULL, Client_ID DM_KEY, InterestRate DM_FLOAT,
  CONSTRAINT RothIRAInfo_PK PRIMARY KEY (RothIRA_ID));
)";
}  // namespace

// Runs the step three times on the same database, each time with other rows. What is checked is
// the value each new generator starts from, and that the step then reports itself as done.
TEST_F(Steps1032Test, Step1032CreatesMissingGeneratorsAfterTheLargestKeys)
{
    LoadFixture({}, GeneratorTables);
    struct TCase
    {
        const char* Name;
        const char* Rows;
        qint64 CustomPlan;
        qint64 Roth;
    };
    // The custom plan generator must end one past the largest key, but never below 10000000:
    // 10000005 gives 10000006, while 57 or an empty table gives 10000000. The Roth generator has
    // no such floor, so key 7 gives 8 and an empty table gives 1.
    const TCase cases[] = {
        {"empty tables", "", 10000000, 1},
        {"large custom key", "INSERT INTO CustomPlanInfo (CUSTOMPLAN_ID, CUSTOMPLANNAME) VALUES (10000005, 'A');\n"
                             "INSERT INTO RothIRAInfo VALUES (7, 1, 6);\n",
         10000006, 8},
        {"small custom key", "INSERT INTO CustomPlanInfo (CUSTOMPLAN_ID, CUSTOMPLANNAME) VALUES (57, 'A');\n",
         10000000, 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Rows of the previous case have to go first, otherwise their larger keys would decide the
        // expected start values of this one.
        Script(QStringLiteral("DELETE FROM CustomPlanInfo;\nDELETE FROM RothIRAInfo;\n") + QString::fromLatin1(c.Rows));
        ASSERT_TRUE(StepRequired(1032));
        ApplyStep(1032);
        EXPECT_EQ(GeneratorValue("GEN_CUSTOMPLAN_ID"), c.CustomPlan);
        EXPECT_EQ(GeneratorValue("GEN_ROTHIRA_ID"), c.Roth);
        EXPECT_FALSE(StepRequired(1032));
        // With the generators left in place the step would no longer be required, and the
        // assertion at the top of the next pass would fail.
        Script("DROP GENERATOR GEN_CUSTOMPLAN_ID;\nDROP GENERATOR GEN_ROTHIRA_ID;\n");
    }
}

// Here the generators already exist, so it is the trigger text that makes the step necessary. One
// trigger draws from GEN_ALLTABLES_ID and has to change; the other already uses its own generator
// and must come through untouched.
TEST_F(Steps1032Test, Step1032RewritesOnlyTheTriggerThatUsesTheSharedGenerator)
{
    // The custom plan trigger is created INACTIVE and at position 3 on purpose, so that the checks
    // below can tell whether the step switches it on. SET TERM is needed because the trigger
    // bodies contain semicolons themselves.
    LoadFixture({}, QString::fromLatin1(GeneratorTables) + R"(
CREATE GENERATOR GEN_ALLTABLES_ID;
CREATE GENERATOR GEN_CUSTOMPLAN_ID;
CREATE GENERATOR GEN_ROTHIRA_ID;
SET GENERATOR GEN_ALLTABLES_ID TO 500;
SET GENERATOR GEN_CUSTOMPLAN_ID TO 10000000;
SET TERM ^ ;
CREATE TRIGGER TRIG_CUSTOMPLANINFO_BI FOR CustomPlanInfo INACTIVE BEFORE INSERT POSITION 3 AS
BEGIN
  IF (NEW.CUSTOMPLAN_ID IS NULL) THEN NEW.CUSTOMPLAN_ID = GEN_ID(GEN_ALLTABLES_ID, 1);
END^
CREATE TRIGGER TRIG_ROTHIRAINFO_BI FOR RothIRAInfo ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ROTHIRA_ID IS NULL) THEN NEW.ROTHIRA_ID = GEN_ID(GEN_ROTHIRA_ID, 1);
END^
SET TERM ; ^
)");
    // Taken before the step runs, so the comparison afterwards shows whether the text was
    // rewritten at all, even into something equivalent.
    const QString rothSource = Trigger("TRIG_ROTHIRAINFO_BI").Source;
    ASSERT_TRUE(StepRequired(1032));
    ApplyStep(1032);
    const auto custom = Trigger("TRIG_CUSTOMPLANINFO_BI");
    EXPECT_FALSE(custom.Source.contains("GEN_ALLTABLES", Qt::CaseInsensitive)) << custom.Source.toStdString();
    EXPECT_FALSE(custom.Inactive);
    EXPECT_EQ(Trigger("TRIG_ROTHIRAINFO_BI").Source, rothSource);
    // The insert leaves the key out, so the trigger has to supply it. GEN_ID adds before it
    // returns: the generator stands at 10000000 and the row gets 10000001. The shared generator
    // staying at 500 proves that nothing was drawn from it.
    Exec("INSERT INTO CustomPlanInfo (CUSTOMPLANNAME) VALUES ('New plan')");
    EXPECT_EQ(Value("select CUSTOMPLAN_ID from CustomPlanInfo where CUSTOMPLANNAME = 'New plan'").toLongLong(),
              10000001);
    EXPECT_EQ(GeneratorValue("GEN_ALLTABLES_ID"), 500);
    EXPECT_FALSE(StepRequired(1032));
}

// ---------------------------------------------------------------------------
// 1033

TEST_F(Steps1032Test, Step1033GivesSharedPlanNumbersTheirOwnAndAddsTheKey)
{
    // Four situations in one table: plan number 5 used twice, a number that is already unique, and
    // a row with no number. The generator stands at 10000000 although 10000001 is taken, so simply
    // drawing the next value would collide with plan C. The COMMIT makes the new table usable for
    // the inserts that follow it.
    LoadFixture({}, R"(
CREATE TABLE CustomPlanInfo (CUSTOMPLAN_ID DM_KEY, AGENT_ID INTEGER, CUSTOMPLANNAME VARCHAR(50) NOT NULL,
  VISIBLE DM_TF DEFAULT 'T', DATA BLOB SUB_TYPE 1);
CREATE GENERATOR GEN_CUSTOMPLAN_ID;
SET GENERATOR GEN_CUSTOMPLAN_ID TO 10000000;
COMMIT;
INSERT INTO CustomPlanInfo VALUES (5, 3, 'A', 'T', 'a data');
INSERT INTO CustomPlanInfo VALUES (5, 4, 'B', 'F', 'b data');
INSERT INTO CustomPlanInfo VALUES (10000001, 3, 'C', 'T', NULL);
INSERT INTO CustomPlanInfo VALUES (NULL, 3, 'D', 'T', NULL);
UPDATE PersonInfo SET PENSIONPLAN_ID = 5 WHERE PERSON_ID IN (10, 20);
UPDATE PersonInfo SET PENSIONPLAN_ID = 10000001 WHERE PERSON_ID = 11;
)");
    ASSERT_TRUE(StepRequired(1033));
    QStringList status;
    ApplyStep(1033, &status);
    EXPECT_FALSE(status.isEmpty());

    // The test does not fix which of the two plans is renumbered first. It only requires that
    // together they receive 10000002 and 10000003, the first numbers after the one plan C holds,
    // hence the min and max below.
    const qint64 a = Value("select CUSTOMPLAN_ID from CustomPlanInfo where CUSTOMPLANNAME = 'A'").toLongLong();
    const qint64 b = Value("select CUSTOMPLAN_ID from CustomPlanInfo where CUSTOMPLANNAME = 'B'").toLongLong();
    EXPECT_EQ(std::min(a, b), 10000002);
    EXPECT_EQ(std::max(a, b), 10000003);
    EXPECT_EQ(Value("select count(*) from CustomPlanInfo where CUSTOMPLAN_ID = 5").toInt(), 0);
    EXPECT_EQ(Value("select count(*) from CustomPlanInfo").toInt(), 4);
    // Each plan keeps everything it held.
    EXPECT_EQ(Value("select AGENT_ID from CustomPlanInfo where CUSTOMPLANNAME = 'B'").toInt(), 4);
    EXPECT_EQ(Value("select VISIBLE from CustomPlanInfo where CUSTOMPLANNAME = 'B'").toString(), "F");
    EXPECT_EQ(Value("select DATA from CustomPlanInfo where CUSTOMPLANNAME = 'A'").toString(), "a data");
    // The persons follow the plan renumbered last.
    const QVariantList plans = Column("select distinct PENSIONPLAN_ID from PersonInfo where PERSON_ID in (10, 20)");
    // Persons 10 and 20 both pointed to number 5, which no plan has any more. Exactly one distinct
    // value means they were moved together and none was left on the old number.
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans.first().toLongLong(), std::max(a, b));
    EXPECT_EQ(Value("select PENSIONPLAN_ID from PersonInfo where PERSON_ID = 11").toLongLong(), 10000001);
    // The row without a number is served after the two duplicates, so it takes the next free one,
    // 10000004. A primary key could not be added while it was still NULL.
    EXPECT_EQ(Value("select CUSTOMPLAN_ID from CustomPlanInfo where CUSTOMPLANNAME = 'D'").toLongLong(), 10000004);

    EXPECT_FALSE(StepRequired(1033));
    // Plan C still holds 10000001, so a second row with that number must now be refused by the
    // key.
    EXPECT_THROW(Exec("INSERT INTO CustomPlanInfo VALUES (10000001, 1, 'E', 'T', NULL)"), Exception);
}

// ---------------------------------------------------------------------------
// 1035, 1040

TEST_F(Steps1032Test, Step1035RemovesRowsOfMissingClientsAndAddsTheCascade)
{
    // Row 3 names client 99, who does not exist, and must go, since a foreign key cannot be
    // created over it. Row 4 has no client at all; a foreign key does not check NULL, so that row
    // may stay.
    LoadFixture({"RothIRAInfo"}, "INSERT INTO RothIRAInfo VALUES (3, 99, 1);\nINSERT INTO RothIRAInfo VALUES (4, NULL, 2);\n");
    ASSERT_TRUE(StepRequired(1035));
    ApplyStep(1035);
    EXPECT_EQ(Column("select RothIRA_ID from RothIRAInfo order by RothIRA_ID"), QVariantList({1, 2, 4}));
    EXPECT_FALSE(StepRequired(1035));
    // Deleting the client must take its Roth row 2 along, while row 4 without a client is not
    // touched. The insert after it shows the other side of the key: a row for the unknown client
    // 77 is rejected.
    Exec("DELETE FROM ClientInfo WHERE CLIENT_ID = 2");
    EXPECT_EQ(Column("select RothIRA_ID from RothIRAInfo order by RothIRA_ID"), QVariantList({1, 4}));
    EXPECT_THROW(Exec("INSERT INTO RothIRAInfo VALUES (5, 77, 1)"), Exception);
}

// Only gaps are to be filled. The 5 expected for the last employer shows that a check number
// already chosen is not reset to 1.
TEST_F(Steps1032Test, Step1040SetsMissingRaiseChecksToTheFirst)
{
    LoadFixture({"EmployerInfo"});
    ASSERT_TRUE(StepRequired(1040));
    ApplyStep(1040);
    EXPECT_EQ(Column("select RAISECHECKNU from EmployerInfo order by EMPLOYER_ID"), QVariantList({1, 1, 5}));
    EXPECT_FALSE(StepRequired(1040));
}

// ---------------------------------------------------------------------------
// 1039, 1043, 1044: new tables

TEST_F(Steps1032Test, Step1039CreatesTheCollegeTablesWithTheBuiltInTypes)
{
    LoadFixture({});
    ASSERT_TRUE(StepRequired(1039));
    ApplyStep(1039);
    EXPECT_EQ(Column("select CollegeTypeName from CollegeTypes order by CollegeType_ID"),
              QVariantList({"Public University", "Graduate School", "Private University", "Law School",
                            "Medical School"}));
    EXPECT_EQ(Column("select AnnualCost from CollegeTypes order by CollegeType_ID"),
              QVariantList({7082.0, 12579.0, 21010.0, 22589.0, 28240.0}));
    ExpectAllRows("CollegeTypes", "Visible", "T");
    ExpectColumnsAsLatest("CollegeTypes", {"CollegeType_ID", "Visible", "AnnualCost"});
    EXPECT_EQ(Shape("CollegeTypes", "CollegeTypeName").Domain, "DM_STR30");
    ExpectColumnsAsLatest("CollegeInfo", {"College_ID", "Client_ID", "Data"});

    Exec("INSERT INTO CollegeTypes (CollegeTypeName, Visible, AnnualCost) VALUES ('Trade School', 'T', 5000)");
    // Only five types exist, yet the first type added by hand gets 102 and not 6, so the generator
    // must start well above the number of built-in rows.
    EXPECT_EQ(Value("select CollegeType_ID from CollegeTypes where CollegeTypeName = 'Trade School'").toInt(), 102);
    Exec("INSERT INTO CollegeInfo (Client_ID, Data) VALUES (2, 'plan')");
    EXPECT_EQ(Value("select College_ID from CollegeInfo").toInt(), 1);
    // College_ID was left out of the insert above and filled in by the database. Now the row must
    // vanish together with its client, which tests the cascade on the new table.
    Exec("DELETE FROM ClientInfo WHERE CLIENT_ID = 2");
    EXPECT_EQ(Value("select count(*) from CollegeInfo").toInt(), 0);

    EXPECT_FALSE(StepRequired(1039));
}

TEST_F(Steps1032Test, Steps1043And1044CreateRateOfReturnAndCustomTSPTables)
{
    LoadFixture({"TSPAllocInfo"});
    ASSERT_TRUE(StepRequired(1043));
    ASSERT_TRUE(StepRequired(1044));
    // Both steps run in one go, after each has been found necessary on the untouched schema.
    ApplySteps({1043, 1044});
    EXPECT_FALSE(StepRequired(1043));
    EXPECT_FALSE(StepRequired(1044));

    ExpectColumnsAsLatest("RATEOFRETURNINFO", {"ROR_ID", "CLIENT_ID", "DATA"});
    ExpectColumnsAsLatest("TSPCustomAllocInfo",
                          {"TSPCUSTOMALLOC_ID", "PERSON_ID", "LIFECYCLE_ID", "BALANCE", "CONTRIBPERCENT", "CONTRIBDOLLAR"});
    ExpectColumnsAsLatest("TSPAllocInfo", {"ContribPercent", "ContribDollar"});
    ExpectAllRows("TSPAllocInfo", "ContribPercent", 0);
    ExpectAllRows("TSPAllocInfo", "ContribDollar", 0);
    // The system tables hold unquoted names in upper case, so the constraint has to be looked up
    // that way, whatever case the step wrote it in.
    EXPECT_EQ(Value("select RDB$CONSTRAINT_TYPE from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = "
                    "'TSPCUSTOMALLOC_PK'")
                  .toString()
                  .trimmed(),
              "PRIMARY KEY");

    Exec("INSERT INTO RATEOFRETURNINFO (CLIENT_ID, DATA) VALUES (1, 'r')");
    Exec("INSERT INTO TSPCustomAllocInfo (PERSON_ID, BALANCE) VALUES (10, 100)");
    EXPECT_EQ(Value("select ROR_ID from RATEOFRETURNINFO").toInt(), 1);
    EXPECT_EQ(Value("select TSPCUSTOMALLOC_ID from TSPCustomAllocInfo").toInt(), 1);
    // One delete has to clear both tables by different routes: the rate of return row names client
    // 1 directly, the allocation row only names person 10, who belongs to that client.
    Exec("DELETE FROM ClientInfo WHERE CLIENT_ID = 1");
    EXPECT_EQ(Value("select count(*) from RATEOFRETURNINFO").toInt(), 0);
    EXPECT_EQ(Value("select count(*) from TSPCustomAllocInfo").toInt(), 0);
}

// ---------------------------------------------------------------------------
// 1046

TEST_F(Steps1032Test, Step1046AddsTheTaxationModelWithItsFirstValues)
{
    LoadFixture({"PensionInfo", "CashInfusionInfo", "SavingsInfo", "KnownIncomeInfo", "RetireDistInfo"});
    ASSERT_TRUE(StepRequired(1046));
    ApplyStep(1046);
    EXPECT_FALSE(StepRequired(1046));

    // One expected value per new column, which must hold in all existing rows of the table after
    // the step.
    struct TFill
    {
        const char* Table;
        const char* Column;
        QVariant Value;
    };
    // A QVariant without a value stands for SQL NULL in the table below. The difference from 0
    // matters: TaxModel_ID starts as NULL, while FedTaxModel_ID starts at 0.
    const QVariant null;
    // A few columns start with a real figure instead of 0 or NULL, such as StateTaxRate 10 and
    // NeedAfterTaxBoth 8000. DistPrecent is spelled as the column is in the database, so
    // correcting it here would make the query fail.
    const TFill fills[] = {
        {"PensionInfo", "PreRetireInflation", 0},        {"PensionInfo", "RetireIncomeMethod_ID", 0},
        {"PensionInfo", "FedTaxMethod_ID", 0},           {"PensionInfo", "FedTaxModel_ID", 0},
        {"PensionInfo", "FedTaxCustomTable_ID", null},   {"PensionInfo", "FedTaxDeductions", 0},
        {"PensionInfo", "StateTaxMethod_ID", 0},         {"PensionInfo", "StateTaxCustomTable_ID", null},
        {"PensionInfo", "StateTaxRate", 10},             {"PensionInfo", "StateTaxDeductions", 0},
        {"PensionInfo", "NeedAfterTaxClient", 5000},     {"PensionInfo", "NeedAfterTaxFirst", 5000},
        {"PensionInfo", "NeedAfterTaxBoth", 8000},       {"PensionInfo", "NeedAfterTaxSurvivor", 5000},
        {"PensionInfo", "RestrictedFundsDistMethod_ID", 0}, {"PensionInfo", "RestrictedFundsTaxMethod_ID", 0},
        {"PensionInfo", "FedStCapitalGainsBracket", 0},  {"PensionInfo", "CustomValues", null},
        {"CashInfusionInfo", "CustomDistribution", "F"}, {"CashInfusionInfo", "DistMethod_ID", 0},
        {"CashInfusionInfo", "DistReturn", 6},           {"CashInfusionInfo", "DistPrecent", 4},
        {"CashInfusionInfo", "TaxMethod_ID", 0},         {"CashInfusionInfo", "TaxModel_ID", null},
        {"CashInfusionInfo", "TaxCostBasis", 0},
        {"SavingsInfo", "TaxMethod_ID", 0},              {"SavingsInfo", "TaxModel_ID", null},
        {"SavingsInfo", "TaxCostBasis", 0},              {"SavingsInfo", "TaxDistModel_ID", 0},
        {"SavingsInfo", "TaxDistValue", 0},
        {"PersonInfo", "TSPContribMethod_ID", 0},        {"PersonInfo", "FedTSPDollar", 0},
        {"PersonInfo", "DBFASValues", null},             {"PersonInfo", "DCTaxDistModel_ID", 0},
        {"PersonInfo", "DCTaxDistTierCount", 1},         {"PersonInfo", "DCTaxDistTierValue", 0},
        {"PersonInfo", "SSPERCENT", 100},
        {"KnownIncomeInfo", "TaxMethod_ID", 0},          {"KnownIncomeInfo", "TaxModel_ID", null},
        {"KnownIncomeInfo", "TaxCostBasis", 0},
        {"RetireDistInfo", "Taxable", "T"},
    };
    // Columns that later steps drop again.
    const QStringList dropped = {"CashInfusionInfo.CustomDistribution", "CashInfusionInfo.DistReturn",
                                 "CashInfusionInfo.DistPrecent"};
    // The value is checked for each entry, but the comparison with the latest schema is skipped
    // for the dropped columns, because the latest schema has nothing to compare them with.
    for (const TFill& f : fills)
    {
        const QString table = QString::fromLatin1(f.Table);
        const QString column = QString::fromLatin1(f.Column);
        SCOPED_TRACE((table + "." + column).toStdString());
        ExpectAllRows(table, column, f.Value);
        if (!dropped.contains(table + "." + column))
            ExpectColumnsAsLatest(table, {column});
    }
    // An inflation rate entered by the user must survive the step that fills so many columns
    // around it.
    EXPECT_EQ(Value("select INFLATION from PensionInfo where PENSION_ID = 2").toDouble(), 2.5);

    for (const char* column : {"INCOMECHANGE_ID", "CLIENT_ID", "EVENT_ID", "EVENTVALUE", "CHANGE_METHOD_ID",
                               "CHANGE_PERCENT", "ChANGE_DOLLAR"})
        ExpectColumnsAsLatest("IncomeChangeInfo", {QString::fromLatin1(column)});
    ExpectTableAsLatest("RetireTaxTableInfo");
    // Neither insert gives a key, so the value 1 read back below proves that both tables got a
    // working generator and trigger.
    Exec("INSERT INTO IncomeChangeInfo (CLIENT_ID, EVENT_ID) VALUES (1, 2)");
    Exec("INSERT INTO RetireTaxTableInfo (TableName, TableType) VALUES ('Federal', 1)");
    EXPECT_EQ(Value("select INCOMECHANGE_ID from IncomeChangeInfo").toInt(), 1);
    EXPECT_EQ(Value("select RetireTaxTable_ID from RetireTaxTableInfo").toInt(), 1);
    Exec("DELETE FROM ClientInfo WHERE CLIENT_ID = 1");
    EXPECT_EQ(Value("select count(*) from IncomeChangeInfo").toInt(), 0);
}

// ---------------------------------------------------------------------------
// 1047

namespace {
// Each trigger covers a different form the step has to handle: one that already stamps, one
// without the TRIG_ prefix, one with declared variables and a nested block, one in lower case and
// two with empty bodies. The client trigger is switched off because the test clears the stamps by
// updating ClientInfo, and a trigger on that table could interfere. GEN_PENSION_ID is set to 2 so
// that the next pension gets 3.
const char* TriggerTables = R"(
ALTER TRIGGER TRIG_CLIENTINFO_BU INACTIVE;
CREATE TABLE EmploymentHistoryInfo (EMPLOYMENTHISTORY_ID DM_KEY NOT NULL, PERSON_ID INTEGER,
  CONSTRAINT EmploymentHistoryInfo_PK PRIMARY KEY (EMPLOYMENTHISTORY_ID));
CREATE TABLE StretchIRABeneInfo (STRETCHIRABENE_ID DM_KEY NOT NULL, CLIENT_ID INTEGER,
  CONSTRAINT StretchIRABeneInfo_PK PRIMARY KEY (STRETCHIRABENE_ID));
CREATE GENERATOR GEN_EMPLOYMENTHISTORY_ID;
CREATE GENERATOR GEN_STRETCHIRABENE_ID;
CREATE GENERATOR GEN_PENSION_ID;
SET GENERATOR GEN_PENSION_ID TO 2;
SET TERM ^ ;
CREATE TRIGGER TRIG_EMPLOYMENTHISTORYINFO_BI FOR EmploymentHistoryInfo ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.EMPLOYMENTHISTORY_ID IS NULL) THEN NEW.EMPLOYMENTHISTORY_ID = GEN_ID(GEN_EMPLOYMENTHISTORY_ID, 1);
  EXECUTE PROCEDURE PersonInfoChanged(NEW.PERSON_ID);
END^
CREATE TRIGGER STRETCHIRABENEINFO_BI FOR StretchIRABeneInfo ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.STRETCHIRABENE_ID IS NULL) THEN NEW.STRETCHIRABENE_ID = GEN_ID(GEN_STRETCHIRABENE_ID, 1);
END^
CREATE TRIGGER TRIG_PENSIONINFO_BI FOR PensionInfo ACTIVE BEFORE INSERT POSITION 0 AS
  DECLARE VARIABLE Base DOUBLE PRECISION;
  DECLARE VARIABLE Extra DOUBLE PRECISION;
BEGIN
  IF (NEW.PENSION_ID IS NULL) THEN NEW.PENSION_ID = GEN_ID(GEN_PENSION_ID, 1);
  Base = 2;
  Extra = 1;
  IF (NEW.INFLATION IS NULL) THEN
  BEGIN
    NEW.INFLATION = Base + Extra;
  END
END^
create trigger trig_rothirainfo_bu for rothirainfo active before update position 0 as
begin
  new.interestrate = coalesce(new.interestrate, 0);
end^
CREATE TRIGGER TRIG_PERSONINFO_AU FOR PersonInfo ACTIVE AFTER UPDATE POSITION 0 AS
BEGIN
END^
CREATE TRIGGER TRIG_ALTPAYCHECKINFO_BU FOR AltPaycheckInfo ACTIVE BEFORE UPDATE POSITION 0 AS
BEGIN
END^
SET TERM ; ^
)";
}  // namespace

// First looks at the triggers themselves, then changes one table after another and checks which
// client was stamped. Last come the side effects the old triggers had, since rewriting a trigger
// must not lose them.
TEST_F(Steps1032Test, Step1047MakesEveryChangeStampTheClient)
{
    LoadFixture({"Procedures", "PaycheckInfo", "FEGLIInfo", "RothIRAInfo", "MEAInfo", "PensionInfo"}, TriggerTables);
    const QString employmentSource = Trigger("TRIG_EMPLOYMENTHISTORYINFO_BI").Source;
    ASSERT_TRUE(StepRequired(1047));
    ApplyStep(1047);
    EXPECT_FALSE(StepRequired(1047));

    // A trigger that already stamps stays as it was; a renamed one goes.
    EXPECT_EQ(Trigger("TRIG_EMPLOYMENTHISTORYINFO_BI").Source, employmentSource);
    // Only the insert trigger existed for this table, so the step had to add the one for updates.
    EXPECT_TRUE(Trigger("TRIG_EMPLOYMENTHISTORYINFO_BU").Source.contains("PersonInfoChanged"));
    EXPECT_FALSE(Trigger("STRETCHIRABENEINFO_BI").Exists);
    EXPECT_EQ(Trigger("TRIG_STRETCHIRABENEINFO_BI").Table, "STRETCHIRABENEINFO");
    // This trigger goes without a successor of the same name. That person changes still reach the
    // client is checked by the last of the cases below.
    EXPECT_FALSE(Trigger("TRIG_PERSONINFO_AU").Exists);
    EXPECT_TRUE(Trigger("TRIG_MEAINFO_BI").Source.contains("ClientInfoChanged"));

    struct TCase
    {
        const char* SQL;
        int Client;
    };
    // Client is the one who must be stamped, however far the changed row is from it. Pension rows
    // name the client directly; an alternative paycheck leads through its paycheck and person, so
    // the insert for PAYCHECK_ID 1 must stamp client 1. The cases run in this order on the same
    // data, and the checks after the loop rely on the rows they insert.
    const TCase cases[] = {
        {"INSERT INTO PensionInfo (CLIENT_ID) VALUES (2)", 2},
        {"UPDATE PensionInfo SET INFLATION = 4 WHERE PENSION_ID = 1", 1},
        {"INSERT INTO StretchIRABeneInfo (CLIENT_ID) VALUES (2)", 2},
        {"UPDATE MEAInfo SET EmployerNonProfit = 'F' WHERE MEA_ID = 2", 2},
        {"INSERT INTO MEAInfo (MEA_ID, CLIENT_ID) VALUES (3, 1)", 1},
        {"UPDATE PaycheckInfo SET INCOME = 3100 WHERE PAYCHECK_ID = 2", 2},
        {"INSERT INTO PaycheckInfo (PERSON_ID, INCOME) VALUES (11, 10)", 1},
        {"INSERT INTO AltPaycheckInfo (PAYCHECK_ID) VALUES (1)", 1},
        {"UPDATE AltPaycheckInfo SET RothTSADollar = 1 WHERE ALTPAYCHECK_ID = 2", 2},
        {"INSERT INTO FEGLIDependentInfo (FEGLI_ID, NAME) VALUES (1, 'Lee')", 2},
        {"UPDATE FEGLIDependentInfo SET NAME = 'Kim B' WHERE FEGLIDependent_ID = 1", 2},
        {"UPDATE FEGLIInfo SET PERSON_ID = 20 WHERE FEGLI_ID = 1", 2},
        {"INSERT INTO EmploymentHistoryInfo (PERSON_ID) VALUES (10)", 1},
        {"UPDATE RothIRAInfo SET InterestRate = NULL WHERE RothIRA_ID = 2", 2},
        {"UPDATE PersonInfo SET DEARNAME = 'Annie' WHERE PERSON_ID = 10", 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.SQL);
        // Clears the stamps left by the previous case. The comparison below is with the complete
        // list of stamped clients, so it fails when the right one is missed and also when another
        // is stamped as well.
        Exec("UPDATE ClientInfo SET UPDATED_DATETIME = NULL");
        Exec(QString::fromLatin1(c.SQL));
        EXPECT_EQ(Column("select CLIENT_ID from ClientInfo where UPDATED_DATETIME is not null"),
                  QVariantList{c.Client});
    }
    // What the old triggers did still happens.
    EXPECT_EQ(Value("select PENSION_ID from PensionInfo where CLIENT_ID = 2 and PENSION_ID > 2").toInt(), 3);
    // The old trigger computed this from its two variables, 2 + 1 = 3. The value shows that the
    // declarations and the nested block survived the rewriting.
    EXPECT_EQ(Value("select INFLATION from PensionInfo where PENSION_ID = 3").toDouble(), 3.0);
    EXPECT_EQ(Value("select STRETCHIRABENE_ID from StretchIRABeneInfo").toInt(), 1);
    // The update in the cases wrote NULL, and the lower-case trigger must still turn it into 0
    // besides stamping the client.
    EXPECT_EQ(Value("select InterestRate from RothIRAInfo where RothIRA_ID = 2").toDouble(), 0.0);
    // The alternative paycheck and the dependent were inserted without a key, so 11 shows that the
    // rewritten triggers still fill it in.
    EXPECT_EQ(Value("select max(ALTPAYCHECK_ID) from AltPaycheckInfo").toInt(), 11);
    EXPECT_EQ(Value("select max(FEGLIDependent_ID) from FEGLIDependentInfo").toInt(), 11);
}

// The fixture leaves out the procedures here. The step must supply them itself, as the triggers it
// writes call them and could not work otherwise.
TEST_F(Steps1032Test, Step1047CreatesTheStampingProceduresWhenMissing)
{
    LoadFixture({"PaycheckInfo", "FEGLIInfo"}, "ALTER TRIGGER TRIG_CLIENTINFO_BU INACTIVE;");
    ASSERT_FALSE(ProcedureExists("CLIENTINFOCHANGED"));
    ApplyStep(1047);
    EXPECT_TRUE(ProcedureExists("CLIENTINFOCHANGED"));
    EXPECT_TRUE(ProcedureExists("PERSONINFOCHANGED"));
    // A paycheck knows only its person, so this update passes through the new procedures up to the
    // client and shows that they work, not just that they exist.
    Exec("UPDATE PaycheckInfo SET INCOME = 1 WHERE PAYCHECK_ID = 1");
    EXPECT_EQ(Column("select CLIENT_ID from ClientInfo where UPDATED_DATETIME is not null"), QVariantList{1});
}

// ---------------------------------------------------------------------------
// 1049

namespace {
// Key is the column to sort by. A fixed row order is what makes the values read before and after
// the step comparable.
struct TWidened
{
    const char* Table;
    const char* Column;
    const char* Key;
};
// The position in this array links a column to its entry in the snapshot, so both must be built
// from the same unchanged list. A table named here must also be loaded by the tests that take a
// snapshot, such as VersionInfo.
const TWidened WidenedColumns[] = {
    {"ClientInfo", "LASTNAME", "CLIENT_ID"},    {"ClientInfo", "SSN", "CLIENT_ID"},
    {"ClientInfo", "FIRSTNAME", "CLIENT_ID"},   {"ClientInfo", "SPOUSENAME", "CLIENT_ID"},
    {"ClientInfo", "CITY", "CLIENT_ID"},        {"ClientInfo", "STATE", "CLIENT_ID"},
    {"ClientInfo", "ZIP", "CLIENT_ID"},         {"ClientInfo", "HOMEPHONE", "CLIENT_ID"},
    {"ClientInfo", "MOBILEPHONE", "CLIENT_ID"}, {"ClientInfo", "FAX", "CLIENT_ID"},
    {"ClientInfo", "WORKPHONE", "CLIENT_ID"},   {"PersonInfo", "EMAIL", "PERSON_ID"},
    {"PersonInfo", "DEARNAME", "PERSON_ID"},    {"VersionInfo", "DESCRIPTION", "VERSION_ID"},
};

// Enciphered values are bytes that need not be valid text.
const char* EncipheredCity = "UPDATE ClientInfo SET CITY = x'C3A9FF01', ZIP = '12345' WHERE CLIENT_ID = 3;\n";

// Adds the checks shared by the normal and the interrupted run of the step. Both take a snapshot
// of the columns before the step and hand it to the comparison afterwards.
class Steps1049Test : public Steps1032Test
{
protected:
    QList<QVariantList> Snapshot()
    {
        QList<QVariantList> values;
        for (const TWidened& w : WidenedColumns)
            values << Column(QStringLiteral("select %1 from %2 order by %3").arg(w.Column, w.Table, w.Key));
        return values;
    }
    // Expects the snapshot taken before the step first ran. For each column it checks three
    // things: the type is that of the latest schema, the values are the old ones, and the
    // temporary column used for moving them is gone.
    void ExpectWidened(const QList<QVariantList>& aBefore)
    {
        const QList<QVariantList> after = Snapshot();
        for (int i = 0; i < int(std::size(WidenedColumns)); ++i)
        {
            const TWidened& w = WidenedColumns[i];
            SCOPED_TRACE(std::string(w.Table) + "." + w.Column);
            ExpectColumnsAsLatest(w.Table, {w.Column});
            // value() returns an empty list for an index out of range, so a snapshot that is too
            // short shows up as a failed comparison and does not stop the test program.
            EXPECT_EQ(after.value(i), aBefore.value(i));
            EXPECT_FALSE(FieldExists(w.Table, QStringLiteral("TEMP_") + w.Column));
        }
        // Stored bytes unchanged and not padded.
        EXPECT_EQ(Value("select count(*) from ClientInfo where CITY = x'C3A9FF01'").toInt(), 1);
        // The last name of client 1 has five bytes. A copy through a fixed-length column would add
        // blanks, which a plain comparison in SQL ignores but octet_length counts.
        EXPECT_EQ(Value("select octet_length(LASTNAME) from ClientInfo where CLIENT_ID = 1").toInt(), 5);
        EXPECT_TRUE(IndexExists("SSNIDX1", "CLIENTINFO"));
        // That the index exists is not enough; it must lie on SSN itself and not on the temporary
        // column. The system table pads names with blanks, hence the trim.
        EXPECT_EQ(Value("select s.RDB$FIELD_NAME from RDB$INDEX_SEGMENTS s where s.RDB$INDEX_NAME = 'SSNIDX1'")
                      .toString()
                      .trimmed(),
                  "SSN");
    }
    // Holds after a completed step and after one that failed halfway. Without these triggers new
    // persons would get no number and changes would no longer stamp the client.
    void ExpectTriggersBack()
    {
        EXPECT_FALSE(Trigger("TRIG_CLIENTINFO_BU").Inactive);
        EXPECT_TRUE(Trigger("TRIG_PERSONINFO_BI").Exists);
        EXPECT_TRUE(Trigger("TRIG_PERSONINFO_BU").Exists);
    }
};
}  // namespace

TEST_F(Steps1049Test, WidensTheIdentifyingColumnsKeepingTheirBytes)
{
    LoadFixture({"Procedures", "ReportArchive", "VersionInfo"}, EncipheredCity);
    // Has to be read before the step, as the original columns are dropped while it runs.
    const QList<QVariantList> before = Snapshot();
    ASSERT_TRUE(StepRequired(1049));
    ApplyStep(1049);
    EXPECT_FALSE(StepRequired(1049));
    ExpectWidened(before);

    ExpectColumnsAsLatest("ClientInfo", {"Encrypted"});
    ExpectColumnsAsLatest("PersonInfo", {"Encrypted"});
    ExpectColumnsAsLatest("ReportArchive", {"Encrypted", "Compressed"});
    ExpectAllRows("ClientInfo", "Encrypted", "F");
    ExpectAllRows("PersonInfo", "Encrypted", "F");
    ExpectAllRows("ReportArchive", "Encrypted", "F");
    ExpectAllRows("ReportArchive", "Compressed", "F");
    EXPECT_TRUE(IndexExists("CLIENTINFO_IDX1", "CLIENTINFO"));
    EXPECT_TRUE(IndexExists("PERSONINFO_IDX1", "PERSONINFO"));

    ExpectTriggersBack();
    // Uses the restored insert trigger instead of only looking for it: the person gets number 101
    // and a gender of 0 without either being given, and client 2 is stamped.
    Exec("INSERT INTO PersonInfo (CLIENT_ID, PERSON_TYPE_ID) VALUES (2, 1)");
    EXPECT_EQ(Value("select PERSON_ID from PersonInfo where CLIENT_ID = 2 and PERSON_TYPE_ID = 1").toInt(), 101);
    EXPECT_EQ(Value("select GENDER_ID from PersonInfo where PERSON_ID = 101").toInt(), 0);
    EXPECT_FALSE(Value("select UPDATED_DATETIME from ClientInfo where CLIENT_ID = 2").isNull());
}

TEST_F(Steps1049Test, AnInterruptedWideningIsFinishedLaterWithoutLosingValues)
{
    // The view on a later column stops the step after the first columns were
    // dropped and their values rest in the temporary columns.
    LoadFixture({"Procedures", "ReportArchive", "VersionInfo"},
                QString::fromLatin1(EncipheredCity) +
                    "CREATE VIEW ClientPhones (CLIENT_ID, WORKPHONE) AS SELECT CLIENT_ID, WORKPHONE FROM ClientInfo;\n");
    const QList<QVariantList> before = Snapshot();
    // Firebird refuses to drop a column that a view depends on, so the step fails when it reaches
    // WORKPHONE, after LASTNAME has already been handled.
    EXPECT_THROW(ApplyStep(1049), Exception);
    // The failed step may leave the connection closed, and the checks below need it open.
    if (!FDB->IBConn().Connected())
        FDB->IBConn().Connect();
    ExpectTriggersBack();
    // At this point the last names exist only in the temporary column. The next run must recognise
    // this state and copy from there; starting over with a fresh temporary column would lose them.
    EXPECT_FALSE(FieldExists("ClientInfo", "LASTNAME"));
    EXPECT_TRUE(FieldExists("ClientInfo", "TEMP_LASTNAME"));
    EXPECT_TRUE(StepRequired(1049));

    Exec("DROP VIEW ClientPhones");
    ApplyStep(1049);
    EXPECT_FALSE(StepRequired(1049));
    // Compares with the values from before the first attempt, so nothing may have been lost in
    // either of the two runs.
    ExpectWidened(before);
    ExpectTriggersBack();
}

// ---------------------------------------------------------------------------
// 1051

TEST_F(Steps1032Test, Step1051FillsOnlyTheColumnsItAdds)
{
    // PersonInfo already has one of the columns, filled with 3, as if it had been added earlier.
    // The step is still required for the others and must not put its 0 over the 3. The COMMIT is
    // needed before the new column can be updated.
    LoadFixture({"PensionInfo", "SavingsInfo", "KnownIncomeInfo", "CashInfusionInfo"},
                "ALTER TABLE PersonInfo ADD TaxTierPriorityMethod_ID DM_INTEGER;\nCOMMIT;\n"
                "UPDATE PersonInfo SET TaxTierPriorityMethod_ID = 3;\n");
    ASSERT_TRUE(StepRequired(1051));
    ApplyStep(1051);
    EXPECT_FALSE(StepRequired(1051));
    ExpectAllRows("PersonInfo", "TaxTierPriorityMethod_ID", 3);
    const QList<QPair<QString, QString>> added = {{"KnownIncomeInfo", "TaxTierPriorityMethod_ID"},
                                                  {"SavingsInfo", "TaxTierPriorityMethod_ID"},
                                                  {"CashInfusionInfo", "TaxTierPriorityMethod_ID"},
                                                  {"PensionInfo", "SideFundTaxDistModel_ID"},
                                                  {"PensionInfo", "SideFundTaxDistTierCount"},
                                                  {"PensionInfo", "SideFundTaxDistTierValue"},
                                                  {"PersonInfo", "TaxTierPriorityMethod_ID"}};
    for (const auto& c : added)
    {
        SCOPED_TRACE((c.first + "." + c.second).toStdString());
        // PersonInfo is left out because its column existed before and keeps 3; that value is
        // checked above. Its type is still compared like the others.
        if (c.first != QLatin1String("PersonInfo"))
            ExpectAllRows(c.first, c.second, 0);
        ExpectColumnsAsLatest(c.first, {c.second});
    }
}

// ---------------------------------------------------------------------------
// 1054

namespace {
// The deduction list as the paycheck model reads it back: per line with a
// comma, the decoded and trimmed name and the amount (0 when not a number).
QList<QPair<QString, double>> ReadDeductList(const QString& aText)
{
    QList<QPair<QString, double>> items;
    // The stored text ends with a line break, and skipping empty parts keeps that from producing
    // an extra item.
    for (const QString& line : aText.split(QRegularExpression("\r\n|\n|\r"), Qt::SkipEmptyParts))
    {
        const int comma = line.indexOf(',');
        if (comma < 0)
            continue;
        // The line "Deductible%2FCo%2DPays,0.00" becomes the name "Deductible/Co-Pays" with the
        // amount 0. Only the part before the first comma is decoded.
        items << qMakePair(DecodeINIValue(line.left(comma)).trimmed(), StrToFloatDef(line.mid(comma + 1), 0));
    }
    return items;
}

// The order is that of the lines in the stored list, and the test compares by position. The two
// lists do not share all spellings: this one has "Deductible/Co-Pays" and "Other", the after-tax
// one "Deductibles/Co-Pays" and "Other Deduction(s)".
const QStringList Sec125Names = {"Major Medical",       "Dental",           "Orthodontia",
                                 "Vision",              "Long Term Disability", "Cancer Insurance",
                                 "Term Life Insurance", "Deductible/Co-Pays", "Child Care",
                                 "Other"};
const QStringList AfterTaxNames = {"After-Tax Retirement", "Union Dues",          "Credit Union",
                                   "Major Medical",        "Dental",              "Orthodontia",
                                   "Vision",               "Long Term Disability", "Cancer Insurance",
                                   "Term Life Insurance",  "Deductibles/Co-Pays", "Child Care",
                                   "Other Deduction(s)"};
}  // namespace

// Checks one list literally, to fix the exact text format, and the others by reading them back
// into names and amounts. The alternative paychecks must carry the same text as the paycheck they
// belong to.
TEST_F(Steps1032Test, Step1054WritesTheDeductionListsThePaycheckReads)
{
    LoadFixture({"PaycheckInfo", "EmployerInfo"});
    ASSERT_TRUE(StepRequired(1054));
    ApplyStep(1054);
    EXPECT_FALSE(StepRequired(1054));

    // Only Sec125_Dental 12.5: ten lines, the names encoded.
    EXPECT_EQ(Value("select Sec125Items from PaycheckInfo where PAYCHECK_ID = 1").toString(),
              "Major+Medical,0.00\r\nDental,12.50\r\nOrthodontia,0.00\r\nVision,0.00\r\n"
              "Long+Term+Disability,0.00\r\nCancer+Insurance,0.00\r\nTerm+Life+Insurance,0.00\r\n"
              "Deductible%2FCo%2DPays,0.00\r\nChild+Care,0.00\r\nOther,0.00\r\n");
    // A list is written in full or not at all. The single dental amount brings all ten lines of
    // the first list, while the after-tax column of the same paycheck stays NULL.
    EXPECT_TRUE(Value("select AfterTaxItems from PaycheckInfo where PAYCHECK_ID = 1").isNull());
    EXPECT_EQ(Value("select Sec125Items from AltPaycheckInfo where ALTPAYCHECK_ID = 1").toString(),
              Value("select Sec125Items from PaycheckInfo where PAYCHECK_ID = 1").toString());

    struct TCase
    {
        int Paycheck;
        const char* Column;
        const QStringList* Names;
        QList<double> Amounts;   // empty: no list
    };
    // Amounts go with the names by position: in the after-tax list of paycheck 2, 30 belongs to
    // "Union Dues" and 5.25, the thirteenth, to "Other Deduction(s)".
    const TCase cases[] = {
        {2, "Sec125Items", &Sec125Names, {100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {2, "AfterTaxItems", &AfterTaxNames, {0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5.25}},
        {3, "Sec125Items", &Sec125Names, {}},
        {3, "AfterTaxItems", &AfterTaxNames, {}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.Paycheck) + " " + c.Column);
        const QString text =
            Value(QStringLiteral("select %1 from PaycheckInfo where PAYCHECK_ID = %2").arg(c.Column).arg(c.Paycheck))
                .toString();
        const QVariantList alt = Column(
            QStringLiteral("select %1 from AltPaycheckInfo where PAYCHECK_ID = %2").arg(c.Column).arg(c.Paycheck));
        if (c.Amounts.isEmpty())
        {
            EXPECT_TRUE(text.isEmpty());
            for (const QVariant& v : alt)
                EXPECT_TRUE(v.isNull());
            continue;
        }
        const auto items = ReadDeductList(text);
        // Must be an assertion that ends the test, because the loop below uses the same index for
        // the items, the names and the amounts.
        ASSERT_EQ(items.size(), c.Names->size());
        for (int i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ(items[i].first, c.Names->at(i));
            EXPECT_EQ(items[i].second, c.Amounts[i]);
        }
        for (const QVariant& v : alt)
            EXPECT_EQ(v.toString(), text);
    }

    ExpectAllRows("PaycheckInfo", "SP_AfterAfterTax", "F");
    ExpectAllRows("EmployerInfo", "SP_AfterAfterTax", "F");
    ExpectColumnsAsLatest("PaycheckInfo", {"Sec125Items", "AfterTaxItems", "SP_AfterAfterTax"});
    ExpectColumnsAsLatest("AltPaycheckInfo", {"Sec125Items", "AfterTaxItems"});
    ExpectColumnsAsLatest("EmployerInfo", {"SP_AfterAfterTax"});
    // The old amounts stay for the later step that drops them.
    EXPECT_EQ(Value("select Sec125_Dental from PaycheckInfo where PAYCHECK_ID = 1").toDouble(), 12.5);
}

// ---------------------------------------------------------------------------
// 1058

TEST_F(Steps1032Test, Step1058MovesPhonesToTheClientPersonAndCopiesTheLastName)
{
    QString moreClients;
    // Nine further clients, with neither a phone nor a person row. Together with clients 1 to 3
    // they make twelve, enough for the progress message at record 10 but not for one at 20.
    for (int id = 4; id <= 12; ++id)
        moreClients += QStringLiteral("INSERT INTO ClientInfo (CLIENT_ID, LASTNAME) VALUES (%1, 'Client %1');\n").arg(id);
    LoadFixture({"Procedures"}, moreClients);
    ASSERT_TRUE(StepRequired(1058));
    QStringList status;
    ApplyStep(1058, &status);
    EXPECT_FALSE(StepRequired(1058));

    EXPECT_TRUE(status.contains("Processed Record #10")) << status.join(" | ").toStdString();
    EXPECT_FALSE(status.contains("Processed Record #20"));
    // "is distinct from" also counts a row where only one of the two names is NULL. With a plain
    // <> such a row would not be counted and the check would pass wrongly.
    EXPECT_EQ(Value("select count(*) from ClientInfo where SPOUSE_LASTNAME is distinct from LASTNAME").toInt(), 0);
    // The apostrophe would break a statement that had the name pasted in unquoted, so this client
    // shows that the copy handles such names.
    EXPECT_EQ(Value("select SPOUSE_LASTNAME from ClientInfo where CLIENT_ID = 2").toString(), "O'Brien");
    ExpectAllRows("ClientInfo", "MARITAL_STATUS", 1);

    // The client's own person row gets the phones, the spouse's does not.
    EXPECT_EQ(Value("select WORKPHONE from PersonInfo where PERSON_ID = 10").toString(), "555-0102");
    // The column changes its name on the way: MOBILEPHONE of the client becomes CELLPHONE of the
    // person.
    EXPECT_EQ(Value("select CELLPHONE from PersonInfo where PERSON_ID = 10").toString(), "555-0101");
    EXPECT_TRUE(Value("select WORKPHONE from PersonInfo where PERSON_ID = 11").isNull());
    EXPECT_TRUE(Value("select WORKPHONE from PersonInfo where PERSON_ID = 20").isNull());
    // A NULL also reads as an empty string here, so the check accepts either form of an emptied
    // phone field.
    EXPECT_EQ(Value("select WORKPHONE from ClientInfo where CLIENT_ID = 1").toString(), "");
    EXPECT_EQ(Value("select MOBILEPHONE from ClientInfo where CLIENT_ID = 1").toString(), "");
    EXPECT_EQ(Value("select WORKPHONE from ClientInfo where CLIENT_ID = 2").toString(), "");
    // A client without a person row keeps its phone where it is.
    EXPECT_EQ(Value("select WORKPHONE from ClientInfo where CLIENT_ID = 3").toString(), "555-0303");
    // The message must end right after the 3, so client 3 is the only one reported. Clients 4 to
    // 12 have no person row either, but also no phone that could not be moved.
    EXPECT_TRUE(std::any_of(status.begin(), status.end(),
                            [](const QString& s) { return s.endsWith("client id(s): 3"); }))
        << status.join(" | ").toStdString();

    EXPECT_EQ(Value("select CUSTOM1 from ClientInfo where CLIENT_ID = 1").toString(), "golf");
    EXPECT_EQ(Value("select SALUTATION from PersonInfo where PERSON_ID = 10").toString(), "Mrs.");
    ExpectColumnsAsLatest("ClientInfo", {"SPOUSE_SSN", "SPOUSE_LASTNAME", "MARITAL_STATUS", "REPRESENTATIVE",
                                         "CLIENT_NUMBER", "CUSTOM1", "CUSTOM2", "CUSTOM3"});
    ExpectColumnsAsLatest("PersonInfo",
                          {"SALUTATION", "CELLPHONE", "WORKPHONE", "WORKPHONEEXT", "CITIZENSHIP", "COUNTRY_OF_RES"});
    EXPECT_EQ(Shape("PersonInfo", "MIDDLE_INITIAL").Domain, "DM_VARCHAR50");

    // The client trigger now fires before insert.
    const auto trigger = Trigger("TRIG_CLIENTINFO_BU");
    // Type 1 is Firebird's code for a BEFORE INSERT trigger. The name still ends in BU, so only
    // the type tells when it fires.
    EXPECT_EQ(trigger.Type, 1);
    EXPECT_TRUE(trigger.Source.contains("ClientInfoChanged"));
}
