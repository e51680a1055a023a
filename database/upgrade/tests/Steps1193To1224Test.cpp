// Upgrade steps 1193 to 1224 on a small database of the shape they find:
// the tables they touch, without the columns they add, with a few rows.
#include "UpgradeTestSupport.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/DateTime.h"

#include <cmath>
#include <vector>

namespace {

// These tests lay down SQL scripts for an old database shape, run upgrade steps on it and compare
// columns, values and pending state with what the steps should leave. The three scripts build on
// each other: domains, then the tables that use them, then the rows. Most tests go through the
// fixture's OldShape first, then run single steps by ApplyStep and ask StepRequired whether the
// step still counts as pending. Steps that only add columns with one fixed first value share a
// case table and one test. The last two tests drive the whole range through RunUpgrade and check
// the rows in VersionInfo, for a run that succeeds and for one that fails midway.
const char* Domains1193 =
    "CREATE DOMAIN DM_KEY AS INTEGER NOT NULL;\n"
    "CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0;\n"
    "CREATE DOMAIN DM_FLOAT AS DOUBLE PRECISION;\n"
    "CREATE DOMAIN DM_TF AS CHAR(1);\n"
    "CREATE DOMAIN DM_DATE AS TIMESTAMP;\n"
    "CREATE DOMAIN DM_DATETIME AS TIMESTAMP;\n"
    "CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;\n"
    "CREATE DOMAIN DM_VARCHAR20 AS VARCHAR(20);\n"
    "CREATE DOMAIN DM_VARCHAR30 AS VARCHAR(30);\n"
    "CREATE DOMAIN DM_VARCHAR50 AS VARCHAR(50);\n"
    "CREATE DOMAIN DM_STR30 AS VARCHAR(30);\n"
    "CREATE DOMAIN DM_CURRENCY AS DOUBLE PRECISION;\n";

// The tables as step 1191 leaves them (only what the steps touch).
const char* Tables1193 =
    "CREATE TABLE ClientInfo (CLIENT_ID DM_KEY, UPDATED_DATETIME DM_DATETIME,\n"
    "  CONSTRAINT ClientInfo_PK PRIMARY KEY (CLIENT_ID));\n"
    "CREATE TABLE PersonInfo (PERSON_ID DM_KEY, Client_Id INTEGER, Person_Type_Id INTEGER, DOB DM_DATE,\n"
    "  TSPContribMethod_ID DM_INTEGER, DBADDYOS DM_FLOAT, DBADDFUNDS DM_FLOAT,\n"
    "  CONSTRAINT PersonInfo_PK PRIMARY KEY (PERSON_ID));\n"
    "CREATE TABLE PensionInfo (PENSION_ID DM_KEY, Client_ID INTEGER,\n"
    "  CONSTRAINT PensionInfo_PK PRIMARY KEY (PENSION_ID));\n"
    "CREATE TABLE SavingsInfo (SAVINGS_ID DM_KEY, FUND_NAME DM_STR30, Client_Id INTEGER,\n"
    "  RetireTransferSource_Id DM_INTEGER, RetireTransSourceUniqueName DM_VARCHAR50,\n"
    "  CONSTRAINT SavingsInfo_PK PRIMARY KEY (SAVINGS_ID));\n"
    "CREATE TABLE StretchIRAInfo (STRETCHIRA_ID DM_KEY, ClientLifeExpect DM_FLOAT, SpouseLIfeExpect DM_FLOAT,\n"
    "  ActIs403b DM_TF, CLIENT_ID INTEGER, CONSTRAINT StretchIRAInfo_PK PRIMARY KEY (STRETCHIRA_ID));\n"
    "CREATE TABLE STRETCHIRABENEINFO (STRETCHIRABENE_ID DM_KEY, DOB DM_DATE, Life_Expect DM_FLOAT,\n"
    "  CLIENT_ID INTEGER, CONSTRAINT STRETCHIRABENEINFO_PK PRIMARY KEY (STRETCHIRABENE_ID));\n"
    "CREATE TABLE PaycheckInfo (PAYCHECK_ID DM_KEY, Person_Id INTEGER,\n"
    "  CONSTRAINT PaycheckInfo_PK PRIMARY KEY (PAYCHECK_ID));\n"
    "CREATE TABLE AltPaycheckInfo (ALTPAYCHECK_ID DM_KEY, PAYCHECK_ID INTEGER,\n"
    "  CONSTRAINT AltPaycheckInfo_PK PRIMARY KEY (ALTPAYCHECK_ID));\n"
    "CREATE TABLE CollegeTypes (CollegeType_ID DM_KEY, CollegeTypeName DM_STR30, Visible DM_TF,\n"
    "  AnnualCost DM_FLOAT);\n"
    "CREATE TABLE TSPContribTierInfo (TSPCONTRIBTIER_ID DM_KEY, PERSON_ID DM_KEY, AGE DM_FLOAT);\n"
    "ALTER TABLE TSPContribTierInfo ADD CONSTRAINT TSPContribTierInfo_FK1 FOREIGN KEY (PERSON_ID)\n"
    "  REFERENCES PersonInfo (PERSON_ID) ON DELETE CASCADE;\n"
    "CREATE GENERATOR GEN_TSPCONTRIBTIER_ID;\n"
    "CREATE TABLE RetireDistInfo (RetireDist_ID DM_KEY, CLIENT_ID DM_KEY,\n"
    "  CONSTRAINT RetireDistInfo_PK PRIMARY KEY (RetireDist_ID));\n"
    "CREATE TABLE ReportArchive (REPORTARCHIVE_ID DM_KEY, CLIENT_ID INTEGER,\n"
    "  CONSTRAINT ReportArchive_PK PRIMARY KEY (REPORTARCHIVE_ID));\n"
    "CREATE TABLE KnownIncomeInfo (KNOWNINCOME_ID DM_KEY, Client_Id INTEGER,\n"
    "  CONSTRAINT KnownIncomeInfo_PK PRIMARY KEY (KNOWNINCOME_ID));\n"
    "CREATE TABLE MEAInfo (MEA_ID DM_KEY, ERIs401kMatched DM_TF, ER401kMatch DM_FLOAT, ER401kMaxMatch DM_FLOAT,\n"
    "  EROtherMatch DM_FLOAT, EROtherMaxMatch DM_FLOAT, ERIsOtherMatched DM_TF, CLIENT_ID INTEGER,\n"
    "  CONSTRAINT MEAInfo_PK PRIMARY KEY (MEA_ID));\n"
    "CREATE TABLE CashInfusionInfo (CASHINFUSION_ID DM_KEY, CLIENT_ID DM_KEY, CustomDistribution DM_TF,\n"
    "  DistMethod_ID DM_INTEGER, DistReturn DM_FLOAT, DistPrecent DM_FLOAT,\n"
    "  CONSTRAINT CashInfusionInfo_PK PRIMARY KEY (CASHINFUSION_ID));\n"
    "COMMIT;\n";

// The rows are chosen for the branches of the steps. The four persons carry contribution methods 0
// to 3, and their added years and funds are positive, zero, null or negative. Person type 0 is
// read as the client and 1 as the spouse, so client 1 has both and client 2 only a client without
// a date of birth. Inserts without a column list depend on the column order in Tables1193, so a
// column added there needs a value here.
const char* Rows1193 =
    "INSERT INTO ClientInfo (CLIENT_ID) VALUES (1);\n"
    "INSERT INTO ClientInfo (CLIENT_ID) VALUES (2);\n"
    "INSERT INTO PersonInfo (PERSON_ID, Client_Id, Person_Type_Id, DOB, TSPContribMethod_ID, DBADDYOS, DBADDFUNDS)\n"
    "  VALUES (1, 1, 0, '1960-05-17', 0, 2.5, 0);\n"
    "INSERT INTO PersonInfo (PERSON_ID, Client_Id, Person_Type_Id, DOB, TSPContribMethod_ID, DBADDYOS, DBADDFUNDS)\n"
    "  VALUES (2, 1, 1, '1962-11-03', 1, 0, 1500);\n"
    "INSERT INTO PersonInfo (PERSON_ID, Client_Id, Person_Type_Id, DOB, TSPContribMethod_ID, DBADDYOS, DBADDFUNDS)\n"
    "  VALUES (3, 2, 0, NULL, 2, NULL, NULL);\n"
    "INSERT INTO PersonInfo (PERSON_ID, Client_Id, Person_Type_Id, DOB, TSPContribMethod_ID, DBADDYOS, DBADDFUNDS)\n"
    "  VALUES (4, 3, 0, '1970-01-01', 3, -1, -2);\n"
    "INSERT INTO PensionInfo (PENSION_ID, Client_ID) VALUES (1, 1);\n"
    "INSERT INTO SavingsInfo VALUES (1, 'IRA', 1, 3, 'Brokerage (client)');\n"
    "INSERT INTO SavingsInfo VALUES (2, 'Roth', 1, NULL, NULL);\n"
    "INSERT INTO PaycheckInfo (PAYCHECK_ID, Person_Id) VALUES (1, 1);\n"
    "INSERT INTO AltPaycheckInfo (ALTPAYCHECK_ID, PAYCHECK_ID) VALUES (1, 1);\n"
    "INSERT INTO CollegeTypes VALUES (5, 'Public in-state, four years', 'T', 10000);\n"
    "INSERT INTO CollegeTypes VALUES (100, 'Private', 'T', 38000);\n"
    "INSERT INTO CollegeTypes VALUES (101, 'My own college type', 'T', 12000);\n"
    "INSERT INTO CollegeTypes VALUES (150, 'Community college', 'F', 4000);\n"
    "INSERT INTO TSPContribTierInfo VALUES (1, 1, 50);\n"
    "INSERT INTO RetireDistInfo (RetireDist_ID, CLIENT_ID) VALUES (1, 1);\n"
    "INSERT INTO ReportArchive (REPORTARCHIVE_ID, CLIENT_ID) VALUES (1, 1);\n"
    "INSERT INTO KnownIncomeInfo (KNOWNINCOME_ID, Client_Id) VALUES (1, 1);\n"
    "INSERT INTO MEAInfo (MEA_ID, ERIs401kMatched, CLIENT_ID) VALUES (1, 'T', 1);\n"
    "INSERT INTO CashInfusionInfo VALUES (1, 1, 'T', 2, 6, 4);\n";

// Shared by all tests here. A test that needs a variation of the old database passes it to
// OldShape instead of changing the common scripts, since every other expected value rests on those
// rows.
class Steps1193Test : public UpgradeStepTest
{
protected:
    // The old shape with its rows; aExtra runs after the tables, before the rows.
    void OldShape(const QString& aExtra = QString())
    {
        // Firebird lets rows be inserted into a new table only once its creation is committed,
        // hence the COMMIT after aExtra as well as the one that ends the tables. An aExtra that
        // adds columns suits only tables whose inserts name their columns, such as PensionInfo;
        // for SavingsInfo the number of values would no longer match.
        Script(QString::fromLatin1(Domains1193) + QString::fromLatin1(Tables1193) + aExtra + "COMMIT;\n" +
               QString::fromLatin1(Rows1193));
    }

    // The distinct values of a column over all rows, as texts ("<null>" for null).
    QStringList Values(const QString& aTable, const QString& aField)
    {
        // Distinct folds equal rows, and nulls too, into one entry. A result with exactly one text
        // therefore proves that every row holds it, while a mix of null and 0 gives two entries
        // and an empty table gives none, so both fail a comparison with a single value.
        QStringList texts;
        for (const QVariant& v : Column("select distinct " + aField + " from " + aTable))
            texts << (v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed());
        return texts;
    }
};

// The age at death for a remaining life expectancy counted from today.
double ExpectedAge(double aLifeExpect, TDateTime aDOB)
{
    // The end of life is today plus the expectancy, moved to the last day of its month before the
    // years are counted, so the day of the month on which the test runs does not matter. The
    // result is rounded because the steps store rounded ages and the tests compare for equality.
    return RoundMoney(Years360Between(aDOB, LastDayOfMonthDate(IncDateByYears(Now(), aLifeExpect))));
}

bool HasAtMostTwoDecimals(double aValue)
{
    // Scaling by 100 is rarely exact in binary, so a tiny difference from the nearest whole number
    // is accepted. For 90.125 the scaled value is 9012.5, which is 0.5 away from a whole number
    // and fails.
    return std::fabs(aValue * 100 - std::round(aValue * 100)) < 1e-6;
}

// The steps that add columns and give every row the same first value.
struct TColumn1193Case
{
    // A step that touches several tables has one case per table, all with the same number here.
    int Step;
    const char* Table;
    std::vector<std::pair<const char*, const char*>> Values;   // column, value in every row
};

// Cases of one step must stand next to each other, because the test runs a step only when the
// number changes; a step that came up again later would no longer be pending and would fail. The
// expected values are written as Values returns them, so a double zero is "0" and a column that is
// added but left empty is "<null>".
const std::vector<TColumn1193Case> Column1193Cases = {
    {1194, "PaycheckInfo", {{"FedUsesPre2020W4", "T"}, {"FedMultipleJobs", "F"}, {"FedAddDeduct", "0"}}},
    {1194, "AltPaycheckInfo", {{"FedMultipleJobs", "F"}, {"FedAddDeduct", "0"}}},
    {1198, "PensionInfo", {{"TaxRateFactor", "5"}}},
    {1199,
     "PersonInfo",
     {{"DBDeferredRetire_ID", "0"},
      {"DBDeferredMethod_ID", "0"},
      {"DBSeparationAge", "<null>"},
      {"DBSeparationMonth", "<null>"},
      {"DBSeparationDate", "<null>"},
      {"DBDelayAge", "<null>"},
      {"DBDelayMonth", "<null>"},
      {"DBDelayDate", "<null>"}}},
    {1200, "RetireDistInfo", {{"Data", "<null>"}}},
    {1201, "PensionInfo", {{"QuickGapUseFlatTax", "F"}, {"FlatTaxPercent", "20"}}},
    {1202, "ReportArchive", {{"ArchiveType_ID", "0"}}},
    {1204,
     "SavingsInfo",
     {{"SecureActDistStartMethod_ID", "0"}, {"SecureActDistMethod_ID", "0"}, {"SecureActDistYears", "<null>"}}},
    {1205, "KnownIncomeInfo", {{"ReduceEvent_ID", "0"}, {"ReducePercent", "0"}}},
    {1207, "PensionInfo", {{"TaxRateFactorYear", "1"}, {"AdjustTaxThresholdWithRate", "T"}}},
    {1208,
     "PersonInfo",
     {{"DBActCreditingMethod", "0"}, {"DBManualAnnualCrediting", "0"}, {"DBManualTotalCrediting", "0"}}},
    {1210, "PersonInfo", {{"TSPPreTaxAnnuityOtherDOB", "<null>"}, {"TSPRothAnnuityOtherDOB", "<null>"}}},
    {1211, "SavingsInfo", {{"AnnuityReduceMethod", "0"}, {"AnnuityReduceValue", "0"}}},
    {1211,
     "PersonInfo",
     {{"DCPreTaxAnnuityReduceMethod", "0"},
      {"DCPreTaxAnnuityReduceValue", "0"},
      {"DCRothAnnuityReduceMethod", "0"},
      {"DCRothAnnuityReduceValue", "0"}}},
    {1211, "PensionInfo", {{"DefaultAnnuityReduceMethod", "0"}, {"DefaultAnnuityReduceValue", "0"}}},
    {1213, "SavingsInfo", {{"ActActive", "T"}}},
    {1215, "PersonInfo", {{"SSUseMinimumRaise", "T"}, {"SSMinimumAnnualRaise", "2.5"}}},
    {1219, "PersonInfo", {{"DBDivorcePercentYOS", "0"}}},
    {1220, "PersonInfo", {{"DBSeparationStartTime_ID", "0"}}},
    {1222,
     "PersonInfo",
     {{"IncludeFedAnnualLeave", "F"},
      {"FedAnnualLeaveHours", "0"},
      {"FedAnnualLeaveHourRateMethod", "0"},
      {"FedAnnualLeaveHourRate", "0"}}},
    {1223, "PersonInfo", {{"SSRetireReduceActive_ID", "0"}, {"SSReductionYear", "-1"}, {"SSReductionPercent", "0"}}},
    {1224, "PensionInfo", {{"HandleExcessIncome_ID", "0"}}},
};
}

// All steps run one after another on the same database, so a later step finds the columns of the
// earlier ones, as it would in a real upgrade.
TEST_F(Steps1193Test, ColumnStepsAddTheLatestColumnsWithTheirFirstValues)
{
    OldShape();
    int applied = 0;
    for (const TColumn1193Case& c : Column1193Cases)
    {
        SCOPED_TRACE(c.Step);
        SCOPED_TRACE(c.Table);
        // With the three cases of 1211, the first one runs the step and the other two only check
        // their tables.
        if (c.Step != applied)
        {
            EXPECT_TRUE(ApplyStep(c.Step)) << "the step was not pending";
            applied = c.Step;
        }
        QStringList columns;
        for (const auto& [column, value] : c.Values)
        {
            SCOPED_TRACE(column);
            columns << column;
            // Comparing with a list of one checks all rows of the table at once, including the
            // persons with null or negative amounts.
            EXPECT_EQ(Values(c.Table, column), QStringList{value});
        }
        ExpectColumnsAsLatest(c.Table, columns);
        EXPECT_FALSE(StepRequired(c.Step)) << "still pending after it ran";
    }
    // Three of the steps above extend SavingsInfo; the names show that its rows and their old
    // contents survived.
    EXPECT_EQ(Column("select FUND_NAME from SavingsInfo order by SAVINGS_ID"), QVariantList({"IRA", "Roth"}));
}

// Step 1193 replaces remaining years by the age at death, which needs a date of birth: from
// PersonInfo for client and spouse, from the row itself for a beneficiary.
TEST_F(Steps1193Test, StretchIRALifeExpectanciesBecomeAgesAtDeath)
{
    OldShape();
    // Client 1 has both persons, client 2 a client without a date of birth and
    // no spouse; row 3 has no life expectancy for the client.
    Exec("insert into StretchIRAInfo values (1, 25.4, 30.25, 'F', 1)");
    // Both expectancies are given, yet neither can be converted: person 3 has no date of birth,
    // and client 2 has no person of type 1.
    Exec("insert into StretchIRAInfo values (2, 20, 22, 'T', 2)");
    Exec("insert into StretchIRAInfo values (3, null, 10, 'F', 1)");
    Exec("insert into STRETCHIRABENEINFO values (1, '1990-01-31', 50.5, 1)");
    // A life expectancy without a date of birth, the beneficiary's counterpart of client 2.
    Exec("insert into STRETCHIRABENEINFO values (2, null, 40, 1)");

    EXPECT_TRUE(ApplyStep(1193));
    ExpectColumnsAsLatest("StretchIRAInfo", {"ClientLifeExpectAge", "SpouseLIfeExpectAge"});
    ExpectColumnsAsLatest("STRETCHIRABENEINFO", {"Life_Expect_Age"});
    // The old columns go only because every row could be converted or given the default; the next
    // test shows the case where they stay.
    for (const char* gone : {"ClientLifeExpect", "SpouseLIfeExpect", "ActIs403b"})
        EXPECT_FALSE(FieldExists("StretchIRAInfo", gone)) << gone;
    EXPECT_FALSE(FieldExists("STRETCHIRABENEINFO", "Life_Expect"));
    EXPECT_FALSE(StepRequired(1193));

    struct TExpect
    {
        const char* SQL;
        double Age;
    };
    // An age of 90 stands in wherever the date of birth, the person or the expectancy is missing.
    // The two columns of a row are judged separately: in row 3 the client gets 90 for the null,
    // while the spouse's 10 years are still counted from the birth date of person 2.
    const std::vector<TExpect> expected = {
        {"select ClientLifeExpectAge from StretchIRAInfo where STRETCHIRA_ID = 1",
         ExpectedAge(25.4, EncodeDate(1960, 5, 17))},
        {"select SpouseLIfeExpectAge from StretchIRAInfo where STRETCHIRA_ID = 1",
         ExpectedAge(30.25, EncodeDate(1962, 11, 3))},
        {"select ClientLifeExpectAge from StretchIRAInfo where STRETCHIRA_ID = 2", 90},
        {"select SpouseLIfeExpectAge from StretchIRAInfo where STRETCHIRA_ID = 2", 90},
        {"select ClientLifeExpectAge from StretchIRAInfo where STRETCHIRA_ID = 3", 90},
        {"select SpouseLIfeExpectAge from StretchIRAInfo where STRETCHIRA_ID = 3",
         ExpectedAge(10, EncodeDate(1962, 11, 3))},
        {"select Life_Expect_Age from STRETCHIRABENEINFO where STRETCHIRABENE_ID = 1",
         ExpectedAge(50.5, EncodeDate(1990, 1, 31))},
        {"select Life_Expect_Age from STRETCHIRABENEINFO where STRETCHIRABENE_ID = 2", 90},
    };
    for (const TExpect& e : expected)
    {
        SCOPED_TRACE(e.SQL);
        const double age = Value(e.SQL).toDouble();
        EXPECT_DOUBLE_EQ(age, e.Age);
        EXPECT_TRUE(HasAtMostTwoDecimals(age)) << age;
    }
    // A plausible result: born 1960, 25.4 years still to live from now.
    const double clientAge = Value(expected[0].SQL).toDouble();
    // This check does not use ExpectedAge, so an error shared by the helper and the step would
    // still show. In 2030 it expects about 70 + 25.4 = 95.4; the tolerance of a year covers the
    // birthday within the year and the move to the month's end.
    EXPECT_NEAR(clientAge, YearOf(Date()) - 1960 + 25.4, 1.0);
}

TEST_F(Steps1193Test, StretchIRALifeExpectancyThatGivesNoAgeIsKept)
{
    OldShape();
    // A billion years leads to no valid date, while the 25 years beside it in the same row convert
    // normally.
    Exec("insert into StretchIRAInfo values (1, 25, 1e9, 'F', 1)");
    QStringList status;
    EXPECT_TRUE(ApplyStep(1193, &status));
    EXPECT_EQ(Value("select ClientLifeExpectAge from StretchIRAInfo").toDouble(),
              ExpectedAge(25, EncodeDate(1960, 5, 17)));
    // The failed value becomes null and not the default of 90, which is kept for missing input.
    EXPECT_TRUE(Value("select SpouseLIfeExpectAge from StretchIRAInfo").isNull());
    // The old columns stay with the value that did not convert, and the row is reported.
    EXPECT_EQ(Value("select SpouseLIfeExpect from StretchIRAInfo").toDouble(), 1e9);
    // An assertion that stops the test, because the next line reads the first message and needs it
    // to exist. One message also means that the good value in the same row is not reported.
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].contains("Stretch IRA 1")) << status[0].toStdString();
    // The beneficiaries were converted all the same.
    EXPECT_TRUE(FieldExists("STRETCHIRABENEINFO", "Life_Expect_Age"));
    // The two tables are handled apart: a failure in StretchIRAInfo keeps its own old columns but
    // does not hold back the drop here.
    EXPECT_FALSE(FieldExists("STRETCHIRABENEINFO", "Life_Expect"));
}

TEST_F(Steps1193Test, StretchIRABeneficiariesWithoutLifeExpectOnlyGetTheColumn)
{
    // OldShape cannot serve here, as its beneficiary table has the old column. Only the tables
    // that step 1193 reads or changes are built.
    Script(QString::fromLatin1(Domains1193) +
           "CREATE TABLE PersonInfo (PERSON_ID DM_KEY, Client_Id INTEGER, Person_Type_Id INTEGER, DOB DM_DATE);\n"
           "CREATE TABLE StretchIRAInfo (STRETCHIRA_ID DM_KEY, ClientLifeExpect DM_FLOAT, SpouseLIfeExpect DM_FLOAT,\n"
           "  ActIs403b DM_TF, CLIENT_ID INTEGER);\n"
           "CREATE TABLE STRETCHIRABENEINFO (STRETCHIRABENE_ID DM_KEY, CLIENT_ID INTEGER);\n"
           "COMMIT;\n"
           "INSERT INTO STRETCHIRABENEINFO VALUES (1, 1);\n");
    EXPECT_TRUE(ApplyStep(1193));
    // Firebird stores unquoted names in upper case and appends an added column at the end, so both
    // spelling and order are part of the expectation.
    EXPECT_EQ(Fields("STRETCHIRABENEINFO"), QStringList({"STRETCHIRABENE_ID", "CLIENT_ID", "LIFE_EXPECT_AGE"}));
    // With no old column there is nothing to convert, so the row stays null and does not get 90.
    EXPECT_TRUE(Value("select Life_Expect_Age from STRETCHIRABENEINFO").isNull());
}

TEST_F(Steps1193Test, CollegeTypeNameGetsTheLongerDomain)
{
    OldShape();
    EXPECT_TRUE(ApplyStep(1195));
    ExpectColumnsAsLatest("CollegeTypes", {"CollegeTypeName"});
    EXPECT_TRUE(FDB->FieldExists("CollegeTypes", "CollegeTypeName"));
    EXPECT_EQ(Value("select CollegeTypeName from CollegeTypes where CollegeType_ID = 5").toString(),
              "Public in-state, four years");
    // The old domain holds 30 characters, so this update would throw if the column had kept it.
    Exec("update CollegeTypes set CollegeTypeName = '" + QString(60, 'x') + "' where CollegeType_ID = 5");
    EXPECT_FALSE(StepRequired(1195));
}

TEST_F(Steps1193Test, CollegeTypeNameWithTheDomainAlreadyThere)
{
    // Domains1193 has no DM_VARCHAR60, so in the test above the step must bring it along. Here it
    // exists beforehand, and creating it again would be an error; whether the step is pending must
    // depend on the column's domain, not on the domain being there.
    OldShape("CREATE DOMAIN DM_VARCHAR60 AS VARCHAR(60);\n");
    EXPECT_TRUE(StepRequired(1195)) << "the column still has the short domain";
    EXPECT_TRUE(ApplyStep(1195));
    EXPECT_EQ(Shape("CollegeTypes", "CollegeTypeName").Domain, "DM_VARCHAR60");
    EXPECT_FALSE(StepRequired(1195));
}

TEST_F(Steps1193Test, ContributionTiersGoAndMethodsMoveDown)
{
    OldShape();
    EXPECT_TRUE(ApplyStep(1197));
    // The table holds a row and refers to PersonInfo by a foreign key, and neither may keep it
    // from being dropped.
    EXPECT_FALSE(TableExists("TSPContribTierInfo"));
    EXPECT_FALSE(FDB->GeneratorExists("GEN_TSPCONTRIBTIER_ID"));
    // Methods 0, 1, 2, 3 become 0, 1, 1, 2.
    EXPECT_EQ(Column("select TSPContribMethod_ID from PersonInfo order by PERSON_ID"),
              QVariantList({qint64(0), qint64(1), qint64(1), qint64(2)}));
    EXPECT_FALSE(StepRequired(1197));
}

TEST_F(Steps1193Test, AppVersionLog)
{
    OldShape();
    EXPECT_TRUE(ApplyStep(1203));
    ExpectTableAsLatest("APPVERSIONLOG");
    EXPECT_FALSE(StepRequired(1203));
    // No APPVERSION_ID is given, so the numbers 1 and 2 expected below must come from the database
    // itself, as must RUN_DATETIME.
    Exec("insert into APPVERSIONLOG (APPVERSION, APP_TYPE) values ('7.1.0 KTW', 'KTW')");
    Exec("insert into APPVERSIONLOG (APPVERSION, APP_TYPE) values ('7.2.0 KTW', 'KTW')");
    EXPECT_EQ(Column("select APPVERSION_ID from APPVERSIONLOG order by APPVERSION_ID"),
              QVariantList({qint64(1), qint64(2)}));
    EXPECT_FALSE(Value("select RUN_DATETIME from APPVERSIONLOG where APPVERSION_ID = 1").isNull());
    EXPECT_THROW(Exec("insert into APPVERSIONLOG (APPVERSION) values ('7.1.0 KTW')"), Exception)
        << "one row per version";
    // Ends the transaction in which the insert was refused, so the next query does not run in it.
    // Nothing below needs the two logged versions.
    FDB->IBConn().DefaultTransaction().Rollback();
    EXPECT_EQ(Value("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'APPVERSIONLOG_IDX1'").toInt(), 1);
}

TEST_F(Steps1193Test, AppVersionLogWithoutGeneratorGetsOnlyTheGenerator)
{
    // The table exists in a shorter form without a generator, which is enough to make the step
    // pending. The step must then leave the table as it is: no further columns and no trigger.
    OldShape("CREATE TABLE APPVERSIONLOG (APPVERSION_ID DM_KEY, APPVERSION DM_VARCHAR30);\n");
    EXPECT_TRUE(ApplyStep(1203));
    EXPECT_TRUE(FDB->GeneratorExists("GEN_MISC_ID"));
    EXPECT_FALSE(FDB->TriggerExists("TRIG_APPVERSIONLOG_BI"));
    EXPECT_EQ(Fields("APPVERSIONLOG"), QStringList({"APPVERSION_ID", "APPVERSION"}));
    EXPECT_FALSE(StepRequired(1203));
}

TEST_F(Steps1193Test, ShowAddFlagsWhereAmountsArePositive)
{
    OldShape();
    EXPECT_TRUE(ApplyStep(1209));
    ExpectColumnsAsLatest("PersonInfo", {"DBShowAddFunds", "DBShowAddYOS", "DCShowPayouStartMethod"});
    // Add years 2.5, 0, null, -1; add funds 0, 1500, null, -2.
    EXPECT_EQ(Column("select DBShowAddYOS from PersonInfo order by PERSON_ID"), QVariantList({"T", "F", "F", "F"}));
    EXPECT_EQ(Column("select DBShowAddFunds from PersonInfo order by PERSON_ID"),
              QVariantList({"F", "T", "F", "F"}));
    EXPECT_EQ(Values("PersonInfo", "DCShowPayouStartMethod"), QStringList{"F"});

    // The qualifying years start as the crediting years.
    EXPECT_TRUE(ApplyStep(1218));
    ExpectColumnsAsLatest("PersonInfo", {"DBShowAddYOSQualifying", "DBAddYOSQualifying"});
    EXPECT_EQ(Column("select DBShowAddYOSQualifying from PersonInfo order by PERSON_ID"),
              QVariantList({"T", "F", "F", "F"}));
    EXPECT_EQ(Column("select DBAddYOSQualifying from PersonInfo order by PERSON_ID"),
              QVariantList({2.5, 0.0, QVariant(), -1.0}));
    EXPECT_FALSE(StepRequired(1218));
}

TEST_F(Steps1193Test, AnnuityReduceFillsOnlyTheTablesThatGotColumns)
{
    OldShape("ALTER TABLE PensionInfo ADD DefaultAnnuityReduceMethod DM_INTEGER, ADD DefaultAnnuityReduceValue "
             "DM_FLOAT;\n");
    // The values differ from the first value 0, so a step that filled PensionInfo again would be
    // noticed.
    Exec("update PensionInfo set DefaultAnnuityReduceMethod = 2, DefaultAnnuityReduceValue = 50");
    EXPECT_TRUE(ApplyStep(1211));
    EXPECT_EQ(Values("PensionInfo", "DefaultAnnuityReduceMethod"), QStringList{"2"});
    EXPECT_EQ(Values("PensionInfo", "DefaultAnnuityReduceValue"), QStringList{"50"});
    EXPECT_EQ(Values("SavingsInfo", "AnnuityReduceMethod"), QStringList{"0"});
    EXPECT_EQ(Values("PersonInfo", "DCRothAnnuityReduceValue"), QStringList{"0"});
    EXPECT_FALSE(StepRequired(1211));
}

TEST_F(Steps1193Test, BuiltInCollegeTypesGo)
{
    OldShape();
    EXPECT_TRUE(StepRequired(1212));
    EXPECT_TRUE(ApplyStep(1212));
    // The ID decides: 5 and 100 go, and 101 is the first that stays. Type 150 is not visible and
    // stays all the same, so the Visible flag plays no part.
    EXPECT_EQ(Column("select CollegeType_ID from CollegeTypes order by CollegeType_ID"),
              QVariantList({qint64(101), qint64(150)}));
    EXPECT_EQ(Value("select CollegeTypeName from CollegeTypes where CollegeType_ID = 150").toString(),
              "Community college");
    EXPECT_FALSE(StepRequired(1212));
}

// 1214 removes the unused matching columns, and 1221 then has nothing to
// do; on a database that 1214 left behind, 1221 does the same.
class UnusedMEAColumnsTest : public Steps1193Test, public ::testing::WithParamInterface<int>
{
};

// Runs once for each step number on a database that still has all the columns. With 1214 as the
// parameter, 1221 is never run and must still not be pending, and the reverse holds as well.
TEST_P(UnusedMEAColumnsTest, GoInOneStatement)
{
    OldShape();
    EXPECT_TRUE(ApplyStep(GetParam()));
    EXPECT_EQ(Fields("MEAInfo"), QStringList({"MEA_ID", "CLIENT_ID"}));
    EXPECT_EQ(Value("select CLIENT_ID from MEAInfo").toInt(), 1);
    for (int step : {1214, 1221})
        EXPECT_FALSE(StepRequired(step)) << step;
}

INSTANTIATE_TEST_SUITE_P(Steps1193, UnusedMEAColumnsTest, ::testing::Values(1214, 1221));

TEST_F(Steps1193Test, TransferSourceNameBecomesTextBlob)
{
    OldShape();
    EXPECT_TRUE(ApplyStep(1216));
    ExpectColumnsAsLatest("SavingsInfo", {"RetireTransSourceUniqueName"});
    EXPECT_EQ(Column("select RetireTransSourceUniqueName from SavingsInfo order by SAVINGS_ID"),
              QVariantList({"Brokerage (client)", QVariant()}));
    // Firebird cannot change a VARCHAR column into a BLOB in place, so the text has to pass
    // through a second column; none of that name may be left over.
    EXPECT_FALSE(FieldExists("SavingsInfo", "RetireTransSourceUniqueName2"));
    EXPECT_FALSE(FieldExists("SavingsInfo", "RetireTransferSource_Id"));
    EXPECT_FALSE(StepRequired(1216));
}

TEST_F(Steps1193Test, LumpSumDistributionColumns)
{
    OldShape();
    EXPECT_TRUE(ApplyStep(1217));
    ExpectColumnsAsLatest("CashInfusionInfo", {"DistActUniqueName", "DistMethod_ID"});
    for (const char* gone : {"CustomDistribution", "DistReturn", "DistPrecent"})
        EXPECT_FALSE(FieldExists("CashInfusionInfo", gone)) << gone;
    EXPECT_EQ(Value("select DistActUniqueName from CashInfusionInfo").toString(), "");
    // The comparison before this would also pass for null, since a null variant converts to an
    // empty string. This line makes sure that the column really holds an empty text.
    EXPECT_FALSE(Value("select DistActUniqueName from CashInfusionInfo").isNull());
    // The column existed before the step with the value 2, which must survive the removal of its
    // neighbours.
    EXPECT_EQ(Value("select DistMethod_ID from CashInfusionInfo").toInt(), 2);
    EXPECT_FALSE(StepRequired(1217));
}

TEST_F(Steps1193Test, RunnerRecordsEveryStepOfTheRun)
{
    OldShape();
    Exec("insert into StretchIRAInfo values (1, 25.4, 30.25, 'F', 1)");
    CreateRunnerObjects();
    QString error;
    ASSERT_TRUE(RunUpgrade(1193, 1224, false, &error)) << error.toStdString();
    // The range has no steps 1196 and 1206, so 30 rows are expected for 32 numbers.
    const QVariantList numbers = {1193, 1194, 1195, 1197, 1198, 1199, 1200, 1201, 1202, 1203, 1204,
                                  1205, 1207, 1208, 1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216,
                                  1217, 1218, 1219, 1220, 1221, 1222, 1223, 1224};
    // The literals above are int variants, so the numbers read are converted to int to compare
    // like with like.
    QVariantList recorded;
    for (const QVariant& v : Column("select VERSION_ID from VersionInfo order by VERSION_ID"))
        recorded << v.toInt();
    EXPECT_EQ(recorded, numbers);
    // By now 1214 has removed the columns, so 1221 had nothing to do; it is recorded even so,
    // which keeps the list of versions complete.
    EXPECT_EQ(Value("select Description from VersionInfo where VERSION_ID = 1221").toString(),
              "TMEAInfoRemoveFields");
    EXPECT_EQ(Value("select ClientLifeExpectAge from StretchIRAInfo").toDouble(),
              ExpectedAge(25.4, EncodeDate(1960, 5, 17)));
    ExpectTableAsLatest("APPVERSIONLOG");
    ExpectColumnsAsLatest("SavingsInfo", {"RetireTransSourceUniqueName", "ActActive", "AnnuityReduceMethod"});

    // Every test again (/UpdateDB): nothing is pending, nothing fails, no row twice.
    ASSERT_TRUE(RunUpgrade(1193, 1224, true, &error)) << error.toStdString();
    EXPECT_EQ(Value("select count(*) from VersionInfo").toInt(), numbers.size());
    // The values alone cannot show that the move took place: applied twice, the 3 of person 4
    // would go to 2 and then to 1.
    EXPECT_EQ(Column("select TSPContribMethod_ID from PersonInfo order by PERSON_ID"),
              QVariantList({qint64(0), qint64(1), qint64(1), qint64(2)}))
        << "the methods move down only once";
}

TEST_F(Steps1193Test, FailingStepLeavesNoVersionRow)
{
    // A view on an unused matching column: step 1214 cannot drop it.
    OldShape("CREATE VIEW MEAMatchView AS SELECT ER401kMatch FROM MEAInfo;\n");
    CreateRunnerObjects();
    QString error;
    EXPECT_FALSE(RunUpgrade(1193, 1224, false, &error));
    EXPECT_TRUE(error.startsWith("Exception in Update DB")) << error.toStdString();
    EXPECT_EQ(Value("select count(*) from VersionInfo where VERSION_ID = 1213").toInt(), 1);
    // The run stops at the first failure, so steps that would have worked on their own are not
    // tried either; 1213 keeps its row because it was finished before.
    EXPECT_EQ(Value("select count(*) from VersionInfo where VERSION_ID >= 1214").toInt(), 0);
    // The view does not use this column, yet it is still there: the columns go together or not at
    // all.
    EXPECT_TRUE(FieldExists("MEAInfo", "ERIs401kMatched"));
    // Step 1215 would have added this column, so its absence confirms that nothing ran after the
    // failure, beyond the missing version rows.
    EXPECT_FALSE(FieldExists("PersonInfo", "SSUseMinimumRaise"));
}
