// Upgrade steps 1161 to 1191 on a small database of the shape they find:
// the tables they touch, without the columns they add, with a few rows.
#include "UpgradeTestSupport.h"

#include "core/types/DateTime.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBTransaction.h"

#include <cmath>
#include <vector>

namespace {

// Builds the database as step 1160 leaves it from three scripts, domains, tables and rows, and
// runs the later steps on it. Steps that only add columns with one first value are driven from a
// table of cases; steps that convert data, make tables or change triggers have tests of their own.
// Most tests call OldShape, run ApplyStep and then compare the columns with the latest schema and
// the rows with values worked out by hand. Some call UpdateDB on the step directly, which runs it
// even when it is not pending. The last two tests send the whole range through the runner and
// check the rows it leaves in VersionInfo.
const char* Domains1161 =
    "CREATE DOMAIN DM_KEY AS INTEGER NOT NULL;\n"
    "CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0;\n"
    "CREATE DOMAIN DM_FLOAT AS DOUBLE PRECISION;\n"
    "CREATE DOMAIN DM_TF AS CHAR(1);\n"
    "CREATE DOMAIN DM_TF_T AS CHAR(1) DEFAULT 'T' CHECK (VALUE IN ('F', 'T'));\n"
    "CREATE DOMAIN DM_DATE AS TIMESTAMP;\n"
    "CREATE DOMAIN DM_DATETIME AS TIMESTAMP;\n"
    "CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;\n"
    "CREATE DOMAIN DM_VARCHAR10 AS VARCHAR(10);\n"
    "CREATE DOMAIN DM_VARCHAR20 AS VARCHAR(20);\n"
    "CREATE DOMAIN DM_VARCHAR30 AS VARCHAR(30);\n"
    "CREATE DOMAIN DM_VARCHAR50 AS VARCHAR(50);\n"
    "CREATE DOMAIN DM_STR30 AS VARCHAR(30);\n"
    "CREATE DOMAIN DM_PERSONTYPE AS INTEGER NOT NULL CHECK (VALUE IN (0, 1));\n";

// The tables as step 1160 leaves them (only what the steps touch).
const char* Tables1161 =
    "CREATE TABLE ClientInfo (CLIENT_ID DM_KEY, UPDATED_DATETIME DM_DATETIME,\n"
    "  CONSTRAINT ClientInfo_PK PRIMARY KEY (CLIENT_ID));\n"
    "CREATE TABLE PersonInfo (PERSON_ID DM_KEY, Client_Id INTEGER, Person_Type_Id INTEGER, DOB DM_DATE,\n"
    "  CONSTRAINT PersonInfo_PK PRIMARY KEY (PERSON_ID));\n"
    "CREATE TABLE PensionInfo (PENSION_ID DM_KEY, INFLATION DM_FLOAT, Client_ID INTEGER,\n"
    "  CONSTRAINT PensionInfo_PK PRIMARY KEY (PENSION_ID));\n"
    "CREATE TABLE CashInfusionInfo (CASHINFUSION_ID DM_KEY, CLIENT_ID DM_KEY, FUND_NAME DM_VARCHAR50,\n"
    "  CONSTRAINT CashInfusionInfo_PK PRIMARY KEY (CASHINFUSION_ID));\n"
    "CREATE TABLE SavingsInfo (SAVINGS_ID DM_KEY, FUND_NAME DM_STR30, BALANCE DM_FLOAT, Client_Id INTEGER,\n"
    "  CONSTRAINT SavingsInfo_PK PRIMARY KEY (SAVINGS_ID));\n"
    "CREATE TABLE MEAInfo (MEA_ID DM_KEY, CLIENT_ID INTEGER, CONSTRAINT MEAInfo_PK PRIMARY KEY (MEA_ID));\n"
    "CREATE TABLE InterestCalcInfo (INTERESTCALC_ID DM_KEY, CLIENT_ID INTEGER,\n"
    "  CONSTRAINT InterestCalcInfo_PK PRIMARY KEY (INTERESTCALC_ID));\n"
    "CREATE TABLE EmployerInfo (EMPLOYER_ID DM_KEY, CONSTRAINT EmployerInfo_PK PRIMARY KEY (EMPLOYER_ID));\n"
    "CREATE TABLE PaycheckInfo (PAYCHECK_ID DM_KEY, EMPLOYER_ID DM_KEY, INCOME DM_FLOAT,\n"
    "  CREATED_DATETIME DM_DATETIME, Updated_DateTime DM_DATETIME, Person_Id INTEGER,\n"
    "  CONSTRAINT PaycheckInfo_PK PRIMARY KEY (PAYCHECK_ID));\n"
    "CREATE GENERATOR GEN_PAYCHECK_ID;\n"
    "CREATE TABLE AltPaycheckInfo (ALTPAYCHECK_ID DM_KEY, PAYCHECK_ID INTEGER,\n"
    "  CONSTRAINT AltPaycheckInfo_PK PRIMARY KEY (ALTPAYCHECK_ID));\n"
    "CREATE TABLE PaycheckFederalInfo (PAYCHECKFEDERAL_ID DM_KEY, FederalStatus_Id INTEGER, Client_Id INTEGER,\n"
    "  CONSTRAINT PaycheckFederalInfo_PK PRIMARY KEY (PAYCHECKFEDERAL_ID));\n"
    "CREATE TABLE RetireDistInfo (RetireDist_ID DM_KEY, CLIENT_ID DM_KEY, RETIREDISTNAME DM_VARCHAR20,\n"
    "  DistType_ID DM_KEY, DISTVALUE DM_FLOAT, EventType_ID DM_KEY, EventStartValue DM_FLOAT,\n"
    "  DISTLENGTH DM_INTEGER, AnnualIncrease DM_FLOAT, Taxable DM_TF,\n"
    "  CONSTRAINT RetireDistInfo_PK PRIMARY KEY (RetireDist_ID));\n"
    "CREATE TABLE FEGLIInfo (FEGLI_ID DM_KEY, PERSON_ID DM_KEY, OptionBMultiplier DM_INTEGER,\n"
    "  OptionBReduction DM_TF, OptionCMultiplier DM_INTEGER, OptionCReduction DM_TF,\n"
    "  CONSTRAINT FEGLIInfo_PK PRIMARY KEY (FEGLI_ID));\n"
    "CREATE TABLE SocialSecurityInfo (SocialSecurity_ID DM_KEY, Client_ID DM_KEY,\n"
    "  ClientPensionStartAge DM_INTEGER, ClientPensionStartMonth DM_INTEGER, ClientPensionAnnualInc DM_FLOAT,\n"
    "  ClientPensionIncCompound DM_TF, SpousePensionStartAge DM_INTEGER, SpousePensionStartMonth DM_INTEGER,\n"
    "  SpousePensionAnnualInc DM_FLOAT, SpousePensionIncCompound DM_TF,\n"
    "  CONSTRAINT SocialSecurityInfo_PK PRIMARY KEY (SocialSecurity_ID));\n"
    "CREATE TABLE PrintEventLog (PrintEvent_ID DM_KEY, Event_DateTime DM_DATETIME, ReportType DM_VARCHAR30,\n"
    "  CoverID DM_VARCHAR30, CONSTRAINT PrintEventLog_PK PRIMARY KEY (PrintEvent_ID));\n"
    "CREATE TABLE PrintEventLogReports (PrintEvent_ID DM_KEY, Report_ID DM_VARCHAR50, PrintCount DM_INTEGER);\n"
    "ALTER TABLE PrintEventLogReports ADD CONSTRAINT PrintLogReports_FK1 FOREIGN KEY (PrintEvent_ID)\n"
    "  REFERENCES PrintEventLog (PrintEvent_ID) ON DELETE CASCADE;\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE CLIENTINFOCHANGED (clientid integer) AS BEGIN\n"
    "  UPDATE CLIENTINFO SET UPDATED_DATETIME = CURRENT_TIMESTAMP WHERE CLIENT_ID = :CLIENTID;\n"
    "END^\n"
    "CREATE PROCEDURE PersonInfoChanged (personid INTEGER) AS\n"
    "  DECLARE VARIABLE clientid INTEGER;\n"
    "BEGIN\n"
    "  clientid = NULL;\n"
    "  SELECT Client_Id FROM PersonInfo WHERE PERSON_ID = :personid INTO :clientid;\n"
    "  IF (clientid IS NOT NULL) THEN EXECUTE PROCEDURE CLIENTINFOCHANGED(:clientid);\n"
    "END^\n"
    // The insert trigger of step 1135: a paycheck always gets an employer.
    "CREATE TRIGGER TRIG_PAYCHECKINFO_BI FOR PaycheckInfo ACTIVE BEFORE INSERT POSITION 0 AS\n"
    "BEGIN\n"
    "  IF (NEW.PAYCHECK_ID IS NULL) THEN NEW.PAYCHECK_ID = GEN_ID(GEN_PAYCHECK_ID, 1);\n"
    "  NEW.CREATED_DATETIME = CURRENT_TIMESTAMP;\n"
    "  NEW.Updated_DateTime = CURRENT_TIMESTAMP;\n"
    "  IF (NEW.EMPLOYER_ID IS NULL OR NOT EXISTS (SELECT 1 FROM EmployerInfo E\n"
    "      WHERE E.EMPLOYER_ID = NEW.EMPLOYER_ID)) THEN\n"
    "    SELECT MIN(EMPLOYER_ID) FROM EmployerInfo INTO NEW.EMPLOYER_ID;\n"
    "  EXECUTE PROCEDURE PersonInfoChanged(NEW.Person_Id);\n"
    "END^\n"
    "SET TERM ; ^\n"
    "COMMIT;\n";

// The rows cover the cases that the converting steps tell apart, such as federal statuses 0 to 3
// and null for 1183. Employers come before paychecks, because the insert trigger replaces an
// employer it cannot find. The paychecks bring their own keys 1 and 2, so the generator is set to
// 2 and the next key it gives is 3. The FEGLI rows name no columns and depend on the column order
// in Tables1161.
const char* Rows1161 =
    "INSERT INTO ClientInfo (CLIENT_ID) VALUES (1);\n"
    "INSERT INTO PersonInfo (PERSON_ID, Client_Id, Person_Type_Id, DOB) VALUES (1, 1, 0, '1960-05-17');\n"
    "INSERT INTO PersonInfo (PERSON_ID, Client_Id, Person_Type_Id, DOB) VALUES (2, 1, 1, NULL);\n"
    "INSERT INTO PensionInfo (PENSION_ID, INFLATION, Client_ID) VALUES (1, 3, 1);\n"
    "INSERT INTO PensionInfo (PENSION_ID, INFLATION, Client_ID) VALUES (2, 2.5, 1);\n"
    "INSERT INTO CashInfusionInfo (CASHINFUSION_ID, CLIENT_ID, FUND_NAME) VALUES (1, 1, 'Inheritance');\n"
    "INSERT INTO SavingsInfo (SAVINGS_ID, FUND_NAME, BALANCE, Client_Id) VALUES (1, 'IRA', 1000, 1);\n"
    "INSERT INTO SavingsInfo (SAVINGS_ID, FUND_NAME, BALANCE, Client_Id) VALUES (2, 'Roth', 250.5, 1);\n"
    "INSERT INTO MEAInfo (MEA_ID, CLIENT_ID) VALUES (1, 1);\n"
    "INSERT INTO InterestCalcInfo (INTERESTCALC_ID, CLIENT_ID) VALUES (1, 1);\n"
    "INSERT INTO EmployerInfo (EMPLOYER_ID) VALUES (10);\n"
    "INSERT INTO EmployerInfo (EMPLOYER_ID) VALUES (11);\n"
    "INSERT INTO PaycheckInfo (PAYCHECK_ID, EMPLOYER_ID, INCOME, Person_Id) VALUES (1, 10, 52000, 1);\n"
    "INSERT INTO PaycheckInfo (PAYCHECK_ID, EMPLOYER_ID, INCOME, Person_Id) VALUES (2, 11, 48000, 2);\n"
    "SET GENERATOR GEN_PAYCHECK_ID TO 2;\n"
    "INSERT INTO AltPaycheckInfo (ALTPAYCHECK_ID, PAYCHECK_ID) VALUES (1, 1);\n"
    "INSERT INTO PaycheckFederalInfo (PAYCHECKFEDERAL_ID, FederalStatus_Id, Client_Id) VALUES (1, 0, 1);\n"
    "INSERT INTO PaycheckFederalInfo (PAYCHECKFEDERAL_ID, FederalStatus_Id, Client_Id) VALUES (2, 1, 1);\n"
    "INSERT INTO PaycheckFederalInfo (PAYCHECKFEDERAL_ID, FederalStatus_Id, Client_Id) VALUES (3, 2, 1);\n"
    "INSERT INTO PaycheckFederalInfo (PAYCHECKFEDERAL_ID, FederalStatus_Id, Client_Id) VALUES (4, 3, 1);\n"
    "INSERT INTO PaycheckFederalInfo (PAYCHECKFEDERAL_ID, FederalStatus_Id, Client_Id) VALUES (5, NULL, 1);\n"
    "INSERT INTO FEGLIInfo VALUES (1, 1, 3, 'T', 2, 'F');\n"
    "INSERT INTO FEGLIInfo VALUES (2, 2, 5, 'F', 4, 'T');\n"
    "INSERT INTO FEGLIInfo VALUES (3, 1, NULL, NULL, NULL, NULL);\n"
    "INSERT INTO PrintEventLog (PrintEvent_ID, ReportType) VALUES (1, 'Gap');\n"
    "INSERT INTO PrintEventLogReports (PrintEvent_ID, Report_ID, PrintCount) VALUES (1, 'Summary', 2);\n";

// There is no SetUp here: each test builds its own database, so that it can slip extra DDL into
// the old shape or, in one case, start from the domains alone.
class Steps1161Test : public UpgradeStepTest
{
protected:
    // The old shape with its rows; aExtra runs after the tables, before the rows.
    void OldShape(const QString& aExtra = QString())
    {
        // The COMMIT after aExtra makes its columns and tables usable before the rows are written.
        // The row inserts do not know columns added by aExtra, so those start as null unless they
        // have a default.
        Script(QString::fromLatin1(Domains1161) + QString::fromLatin1(Tables1161) + aExtra + "COMMIT;\n" +
               QString::fromLatin1(Rows1161));
    }

    // The distinct values of a column over all rows, as texts ("<null>" for null).
    QStringList Values(const QString& aTable, const QString& aField)
    {
        QStringList texts;
        // Because of the distinct, a list of one entry proves that all rows agree. An empty table
        // gives an empty list, so it cannot pass for a column filled with the expected value. The
        // trim removes the padding of CHAR columns.
        for (const QVariant& v : Column("select distinct " + aField + " from " + aTable))
            texts << (v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed());
        return texts;
    }
};

// The steps that add columns and give every row the same first value.
struct TColumn1161Case
{
    // A step that touches several tables has one entry for each table, all with the same number.
    int Step;
    const char* Table;
    std::vector<std::pair<const char*, const char*>> Values;   // column, value in every row
};

// Entries of one step must stand next to each other, as 1182 does for SavingsInfo, PersonInfo and
// PensionInfo: the test applies a step when the number changes, and coming back to an earlier one
// would fail as not pending. The order of the steps is the order in which they run on one shared
// database. A column listed with "<null>" is expected to be added but not filled.
const std::vector<TColumn1161Case> Column1161Cases = {
    {1161, "PensionInfo", {{"SelectedProgram_ID", "0"}}},
    {1162, "CashInfusionInfo", {{"MovePreRetireEventToStart", "F"}}},
    {1164, "SavingsInfo", {{"MaxActBalanceCOLA", "0"}}},
    {1166,
     "PersonInfo",
     {{"PM_AnnuityProduct_ID", "<null>"},
      {"SPOUSE_GENDER_ID", "<null>"},
      {"SPOUSE_LIFEEXPECTMETHOD", "<null>"},
      {"SPOUSE_LIFEEXPECTVALUE", "<null>"}}},
    {1167, "MEAInfo", {{"Four57HasCatchUp", "T"}}},
    {1168, "InterestCalcInfo", {{"DistCalcField_ID", "0"}}},
    {1171,
     "PersonInfo",
     {{"FedRedepositActive", "F"},
      {"FedRedepositStartDate", "<null>"},
      {"FedRedepositEndDate", "<null>"},
      {"FedRedepositRefundAmt", "<null>"},
      {"FedRedepositRefundDate", "<null>"},
      {"FedRedepositDepositDate", "<null>"},
      {"FedRedepositMade", "F"},
      {"FedDepositActive", "F"},
      {"FedDepositStartDate", "<null>"},
      {"FedDepositEndDate", "<null>"},
      {"FedDepositRefundOwed", "<null>"},
      {"FedDepositRefundDate", "<null>"},
      {"FedDepositMade", "F"}}},
    {1172, "PersonInfo", {{"FedDepositRORMethod_ID", "0"}, {"FedDepositROR", "0"}}},
    {1176, "PaycheckInfo", {{"OverridePayPerYear", "F"}}},
    {1177, "EmployerInfo", {{"RothERMatchesEETSAContrib", "T"}, {"RothERMatchesEE457Contrib", "T"}}},
    {1178, "PersonInfo", {{"DCMaxContribPercentPerTax", "100"}}},
    {1179,
     "PersonInfo",
     {{"DCPreTaxChangeContrib", "F"},
      {"DCPreTaxChangeContribYears", "1"},
      {"DCPreTaxNewContribMethod", "0"},
      {"DCPreTaxNewContribDollar", "0"},
      {"DCPreTaxNewContribPercent", "0"},
      {"DCRothChangeContrib", "F"},
      {"DCRothChangeContribYears", "1"},
      {"DCRothNewContribMethod", "0"},
      {"DCRothNewContribDollar", "0"},
      {"DCRothNewContribPercent", "0"}}},
    {1179,
     "SavingsInfo",
     {{"ChangeContrib", "F"},
      {"ChangeContribYears", "1"},
      {"NewContribMethod", "0"},
      {"NewContribDollar", "0"},
      {"NewContribPercent", "0"}}},
    {1181, "AltPaycheckInfo", {{"Data", "<null>"}}},
    {1182, "SavingsInfo", {{"UsesGlidePath", "F"}, {"GlidePath_ID", "<null>"}}},
    {1182,
     "PersonInfo",
     {{"DCUsesGlidePath", "F"},
      {"DCGlidePath_ID", "<null>"},
      {"DCRothUsesGlidePath", "F"},
      {"DCRothGlidePath_ID", "<null>"}}},
    {1182,
     "PensionInfo",
     {{"UsesGlidePath", "F"},
      {"GlidePath_ID", "<null>"},
      {"SideFundUsesGlidePath", "F"},
      {"SideFundGlidePath_ID", "<null>"}}},
    {1184, "PersonInfo", {{"TSPGlidePathMethod_ID", "0"}}},
    {1185, "PensionInfo", {{"TaxWisePriorityMethodID", "0"}, {"TaxWiseBracketThresh", "20"}}},
    {1186,
     "PersonInfo",
     {{"DCEEContribIncTermMethod_ID", "0"},
      {"DCEEContribIncMaxIncPercent", "0"},
      {"DCEEContribIncMaxIncDollar", "0"},
      {"DCEEContribIncHasMaxContrib", "F"},
      {"DCEEContribIncMaxDollar", "0"},
      {"DCEEContribIncMaxPercent", "0"},
      {"DCEERothContribIncTermMethod_ID", "0"},
      {"DCEERothContribIncMaxIncPercent", "0"},
      {"DCEERothContribIncMaxIncDollar", "0"},
      {"DCEERothContribIncHasMaxContrib", "F"},
      {"DCEERothContribIncMaxDollar", "0"},
      {"DCEERothContribIncMaxPercent", "0"}}},
    {1186,
     "SavingsInfo",
     {{"ContribIncTermMethod_ID", "0"},
      {"ContribIncMaxInc", "0"},
      {"ContribIncHasMaxContrib", "F"},
      {"ContribIncMax", "0"}}},
    {1187, "PersonInfo", {{"SSHasMaxRetireCOLA", "T"}, {"SSMaxRetireCOLA", "2"}}},
    {1189,
     "PersonInfo",
     {{"HasTSPLoan", "F"}, {"TSPLoanRothPercent", "0"}, {"TSPLoanPaymentValue", "0"}, {"TSPLoanNumPayments", "1"}}},
    {1190,
     "PersonInfo",
     {{"DCPreTaxLoan", "F"},
      {"DCPreTaxLoanNumPayments", "0"},
      {"DCPreTaxLoanPayment", "0"},
      {"DCRothLoan", "F"},
      {"DCRothLoanNumPayments", "0"},
      {"DCRothLoanPayment", "0"}}},
};
}

// All cases run on the same database, one after the other, so each step also meets the columns of
// the steps before it.
TEST_F(Steps1161Test, ColumnStepsAddTheLatestColumnsWithTheirFirstValues)
{
    OldShape();
    // No step has the number 0, so the first entry is always applied.
    int applied = 0;
    for (const TColumn1161Case& c : Column1161Cases)
    {
        SCOPED_TRACE(c.Step);
        SCOPED_TRACE(c.Table);
        // Applies the step at its first entry only; further entries of the same number just check
        // another table. For 1179 the step runs at PersonInfo, and the SavingsInfo entry looks at
        // what that run did there.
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
            // One expected text against the distinct values of the column: a row that was missed
            // would show up as a second entry.
            EXPECT_EQ(Values(c.Table, column), QStringList{value});
        }
        ExpectColumnsAsLatest(c.Table, columns);
        // Asked after every entry, which is possible because the step has finished all its tables
        // by the first one.
        EXPECT_FALSE(StepRequired(c.Step)) << "still pending after it ran";
    }
    // The rows themselves are kept.
    EXPECT_EQ(Column("select BALANCE from SavingsInfo order by SAVINGS_ID"), QVariantList({1000.0, 250.5}));
    EXPECT_EQ(Column("select INCOME from PaycheckInfo order by PAYCHECK_ID"), QVariantList({52000.0, 48000.0}));
}

TEST_F(Steps1161Test, SourceAccountNameIsAShortTextFirst)
{
    // Step 1216 later makes it a text blob, as the latest schema has it.
    OldShape();
    EXPECT_TRUE(ApplyStep(1173));
    // The shape is checked by its domain alone; a comparison with the latest schema would not fit
    // at this stage.
    const TColumnShape shape = Shape("SavingsInfo", "RetireTransSourceUniqueName");
    EXPECT_EQ(shape.Domain, "DM_VARCHAR50");
    // Both savings rows are left without a name: the step adds the column and fills in nothing.
    EXPECT_EQ(Values("SavingsInfo", "RetireTransSourceUniqueName"), QStringList{"<null>"});
    EXPECT_FALSE(StepRequired(1173));
}

TEST_F(Steps1161Test, MaxActBalanceCOLAKeepsValuesOfAnExistingColumn)
{
    // The column is there before the step, so 1164 is not pending. Row 1 gets the value 3 and row
    // 2 stays null, which gives the forced run one value to keep and one to fill.
    OldShape("ALTER TABLE SavingsInfo ADD MaxActBalanceCOLA DM_FLOAT;\n");
    Exec("update SavingsInfo set MaxActBalanceCOLA = 3 where SAVINGS_ID = 1");
    EXPECT_FALSE(StepRequired(1164));
    // Run as under /UpdateDB: only the nulls get the first value.
    auto step = CreateStep(1164);
    step->UpdateDB({});
    // Row 1 keeps its 3, and the null of row 2 becomes 0.
    EXPECT_EQ(Column("select MaxActBalanceCOLA from SavingsInfo order by SAVINGS_ID"), QVariantList({3.0, 0.0}));
}

// Step 1165 makes the table together with its key, generator and triggers. The inserts leave out
// Act_ID and both time stamps, so their values have to come from the triggers.
TEST_F(Steps1161Test, ActInfoTableWithKeyAndTimeStamps)
{
    OldShape();
    EXPECT_TRUE(ApplyStep(1165));
    ExpectTableAsLatest("ActInfo", spType | spDomain | spNotNull);
    EXPECT_FALSE(StepRequired(1165));

    Exec("insert into ActInfo (Client_Id, ActType_ID, ActName) values (1, 4, 'Brokerage')");
    EXPECT_EQ(Value("select Act_ID from ActInfo").toInt(), 1);
    EXPECT_FALSE(Value("select Created_Datetime from ActInfo").isNull());
    EXPECT_FALSE(Value("select Updated_Datetime from ActInfo").isNull());
    // A null in Updated_Datetime is replaced by the trigger, so the column is filled again right
    // after this update.
    Exec("update ActInfo set Updated_Datetime = null");
    EXPECT_FALSE(Value("select Updated_Datetime from ActInfo").isNull());
    // An explicit time is kept: the update trigger fills in only what is null. The comparison with
    // EncodeDate(2001, 2, 3) would fail if it always wrote the current time.
    Exec("update ActInfo set Updated_Datetime = '2001-02-03'");
    EXPECT_DOUBLE_EQ(Value("select Updated_Datetime from ActInfo").toDouble(), EncodeDate(2001, 2, 3));
    EXPECT_THROW(Exec("insert into ActInfo (Client_Id, ActType_ID) values (1, null)"), Exception)
        << "ActType_ID is NOT NULL";
    // Ends the transaction of the refused insert, so that the forced run of the step starts in a
    // fresh one.
    FDB->IBConn().DefaultTransaction().Rollback();

    // Run again on the finished table: every object is there, nothing fails.
    auto step = CreateStep(1165);
    EXPECT_NO_THROW(step->UpdateDB({}));
}

// The table and its generator exist, but there is no primary key and no trigger, as after a run
// that broke off midway. The step has to add what is missing, object by object, and not stop
// because the table is there.
TEST_F(Steps1161Test, ActInfoCompletesATableLeftWithoutKeyAndTriggers)
{
    OldShape("CREATE TABLE ActInfo (Act_Id DM_KEY, Client_Id DM_INTEGER, Created_Datetime DM_DATETIME,\n"
             "  Updated_Datetime DM_DATETIME, ActType_ID DM_INTEGER NOT NULL, ActName DM_VARCHAR30, Data DM_MEMO);\n"
             "CREATE GENERATOR GEN_ACT_ID;\n");
    auto step = CreateStep(1165);
    // Called directly, so the outcome does not depend on whether StepRequired reports a table that
    // already exists.
    step->UpdateDB({});
    Exec("insert into ActInfo (ActType_ID) values (2)");
    // The key was not named in the insert, so the 1 shows that the insert trigger was added and
    // draws from the generator that was already there.
    EXPECT_EQ(Value("select Act_ID from ActInfo").toInt(), 1);
    EXPECT_FALSE(Value("select Created_Datetime from ActInfo").isNull());
    // Act_ID 1 is taken by the row above. The insert names the key itself, so the generator cannot
    // step round the clash and only a primary key can refuse it.
    EXPECT_THROW(Exec("insert into ActInfo (Act_ID, ActType_ID) values (1, 2)"), Exception) << "no primary key";
    FDB->IBConn().DefaultTransaction().Rollback();
}

// Step 1169 lets a paycheck stand without an employer. EMPLOYER_ID loses its NOT NULL domain, the
// insert trigger stops choosing an employer, and the foreign key must still be in force
// afterwards.
TEST_F(Steps1161Test, PaycheckWithoutEmployer)
{
    // The foreign key exists before the step here. It has no ON DELETE rule, so an employer that
    // is still referenced cannot be deleted.
    OldShape("ALTER TABLE PaycheckInfo ADD CONSTRAINT PAYCHECKINFO_FK2 FOREIGN KEY (EMPLOYER_ID)\n"
             "  REFERENCES EmployerInfo (EMPLOYER_ID);\n");
    // The old trigger picks the first employer for a paycheck without one.
    Exec("insert into PaycheckInfo (INCOME, Person_Id) values (1, 1)");
    // The trigger takes the lowest employer, MIN(10, 11) = 10. It runs before the NOT NULL check
    // of DM_KEY, which is why an insert without an employer gets through at all.
    EXPECT_EQ(Value("select EMPLOYER_ID from PaycheckInfo where INCOME = 1").toInt(), 10);
    Exec("delete from PaycheckInfo where INCOME = 1");

    EXPECT_TRUE(ApplyStep(1169));
    ExpectColumnsAsLatest("PaycheckInfo", {"EMPLOYER_ID"}, spType | spDomain | spNotNull | spDefault);
    EXPECT_FALSE(StepRequired(1169));
    // The column changes its domain, but the stored paychecks must keep employers 10 and 11.
    EXPECT_EQ(Column("select EMPLOYER_ID from PaycheckInfo where PAYCHECK_ID <= 2 order by PAYCHECK_ID"),
              QVariantList({qint64(10), qint64(11)}));

    Exec("insert into PaycheckInfo (INCOME, Person_Id) values (2, 1)");
    // The same kind of insert as before the step now leaves the employer null. The creation stamp
    // is still set, so the new trigger body has kept the rest of its work.
    EXPECT_TRUE(Value("select EMPLOYER_ID from PaycheckInfo where INCOME = 2").isNull());
    EXPECT_FALSE(Value("select CREATED_DATETIME from PaycheckInfo where INCOME = 2").isNull());
    // The reference to the employer is checked again.
    EXPECT_TRUE(FDB->FKExists("PaycheckInfo", "PAYCHECKINFO_FK2"));
    // The old trigger would have turned the unknown employer 99 into 10. The new one leaves it
    // alone, so the foreign key gets to see it and refuses.
    EXPECT_THROW(Exec("insert into PaycheckInfo (EMPLOYER_ID, Person_Id) values (99, 1)"), Exception);
    FDB->IBConn().DefaultTransaction().Rollback();
    // The key is not cascading: an employer still named cannot go.
    EXPECT_THROW(Exec("delete from EmployerInfo where EMPLOYER_ID = 10"), Exception);
    FDB->IBConn().DefaultTransaction().Rollback();
}

TEST_F(Steps1161Test, PaycheckReferencesToMissingEmployersAreCleared)
{
    // A database whose paychecks were written without the foreign key.
    OldShape();
    // With the trigger active, employer 77 would be replaced by 10 on insert and the dangling
    // reference could not be stored. While it is off no key is drawn either, so the insert brings
    // its own key 30.
    Exec("alter trigger TRIG_PAYCHECKINFO_BI inactive");
    Exec("insert into PaycheckInfo (PAYCHECK_ID, EMPLOYER_ID, INCOME, Person_Id) values (30, 77, 1, 1)");
    EXPECT_TRUE(ApplyStep(1169));
    // Only the reference of row 30 is cleared; employers 10 and 11 exist and stay. The row itself
    // is kept with its income, as the next check shows.
    EXPECT_EQ(Column("select EMPLOYER_ID from PaycheckInfo order by PAYCHECK_ID"),
              QVariantList({qint64(10), qint64(11), QVariant()}));
    EXPECT_EQ(Value("select INCOME from PaycheckInfo where PAYCHECK_ID = 30").toDouble(), 1.0);
    // The old shape of this test has no such key, so the step must have added it. That works only
    // once the 77 is cleared, because Firebird refuses a foreign key over rows that break it.
    EXPECT_TRUE(FDB->FKExists("PaycheckInfo", "PAYCHECKINFO_FK2"));
    // The step made the insert trigger active again with its new body.
    Exec("insert into PaycheckInfo (INCOME, Person_Id) values (5, 1)");
    EXPECT_TRUE(Value("select EMPLOYER_ID from PaycheckInfo where INCOME = 5").isNull());
}

// The step looks at the column's present shape, and without the table there is nothing to do
// either. This test therefore starts from the domains alone and makes a small paycheck table by
// itself.
TEST_F(Steps1161Test, PaycheckEmployerAlreadyPlainIntegerIsLeftAlone)
{
    Script(QString::fromLatin1(Domains1161));
    EXPECT_FALSE(StepRequired(1169)) << "no paycheck table";
    Script("CREATE TABLE PaycheckInfo (PAYCHECK_ID DM_KEY, EMPLOYER_ID DM_INTEGER, Person_Id INTEGER);\n");
    // DM_INTEGER accepts null, unlike DM_KEY, so this column already has the shape that 1169 would
    // give it.
    EXPECT_FALSE(StepRequired(1169));
}

// Step 1174 spreads two overloaded pairs over separate columns. EventType_ID tells what
// EventStartValue means: 0 an age, 1 a date, 2 a number of years. DistType_ID tells what
// DISTLENGTH means: 1 months, 2 years. Each of the six rows stands for one case.
TEST_F(Steps1161Test, SpecialExpenseStartAndEndFields)
{
    OldShape();
    // id, distribution type, length, event type, start value
    Exec("insert into RetireDistInfo (RetireDist_ID, CLIENT_ID, DistType_ID, DISTLENGTH, EventType_ID, "
         "EventStartValue) values (1, 1, 1, 24, 0, 62)");
    // Event type 2 makes the 5 a StartYears, and distribution type 2 makes the length 10 an
    // EndYears with end method 3.
    Exec("insert into RetireDistInfo (RetireDist_ID, CLIENT_ID, DistType_ID, DISTLENGTH, EventType_ID, "
         "EventStartValue) values (2, 1, 2, 10, 2, 5)");
    // Event type 1 reads the start value as a day number counted from 30 December 1899. Day 45000
    // is 15 March 2023; the .75, a time of 18:00, is dropped. Distribution type 0 gives no end, so
    // the length 7 is not carried over.
    Exec("insert into RetireDistInfo (RetireDist_ID, CLIENT_ID, DistType_ID, DISTLENGTH, EventType_ID, "
         "EventStartValue) values (3, 1, 0, 7, 1, 45000.75)");
    // Event type 3 has no start column to go to, so the 9 is not carried over, and no message is
    // expected for it.
    Exec("insert into RetireDistInfo (RetireDist_ID, CLIENT_ID, DistType_ID, DISTLENGTH, EventType_ID, "
         "EventStartValue) values (4, 1, 0, 7, 3, 9)");
    // The value 1e12 lies far beyond any date, so StartDate has to stay null and the user is told.
    Exec("insert into RetireDistInfo (RetireDist_ID, CLIENT_ID, DistType_ID, DISTLENGTH, EventType_ID, "
         "EventStartValue) values (5, 1, 0, 7, 1, 1e12)");
    // A date event without a value: StartDate stays null, and unlike row 5 this is not worth a
    // message.
    Exec("insert into RetireDistInfo (RetireDist_ID, CLIENT_ID, DistType_ID, DISTLENGTH, EventType_ID, "
         "EventStartValue) values (6, 1, 0, 7, 1, NULL)");

    QStringList status;
    EXPECT_TRUE(ApplyStep(1174, &status));
    ExpectColumnsAsLatest("RetireDistInfo", {"IS_ACTIVE", "PERSON_ID", "StartAge", "StartDate", "StartYears",
                                             "EndMethod_ID", "EndAge", "EndDate", "EndYears", "EndMonths"},
                          spType | spDomain | spNotNull | spDefault);
    EXPECT_FALSE(StepRequired(1174));

    struct TExpect
    {
        int Id;
        QVariant StartAge, StartYears, StartDate, EndMethod, EndMonths, EndYears;
    };
    const QVariant none;
    // One line for each row above, in the order of the members of TExpect. Row 1, for example, had
    // event type 0 with 62 and distribution type 1 with 24, which gives StartAge 62, end method 2
    // and EndMonths 24. Filling a column that does not belong to the row's type would break the
    // test just as leaving out the right one would.
    const std::vector<TExpect> expected = {
        {1, 62.0, none, none, qint64(2), qint64(24), none},
        {2, none, 5.0, none, qint64(3), none, 10.0},
        {3, none, none, EncodeDate(2023, 3, 15), none, none, none},
        {4, none, none, none, none, none, none},
        {5, none, none, none, none, none, none},
        {6, none, none, none, none, none, none},
    };
    for (const TExpect& e : expected)
    {
        SCOPED_TRACE(e.Id);
        const QString where = QStringLiteral(" from RetireDistInfo where RetireDist_ID = %1").arg(e.Id);
        EXPECT_EQ(Value("select StartAge" + where), e.StartAge);
        EXPECT_EQ(Value("select StartYears" + where), e.StartYears);
        EXPECT_EQ(Value("select StartDate" + where), e.StartDate);
        EXPECT_EQ(Value("select EndMethod_ID" + where), e.EndMethod);
        EXPECT_EQ(Value("select EndMonths" + where), e.EndMonths);
        EXPECT_EQ(Value("select EndYears" + where), e.EndYears);
        EXPECT_EQ(Value("select IS_ACTIVE" + where).toString(), "T");
        // Stored expenses are made active and get person 0, whatever their types are.
        EXPECT_EQ(Value("select PERSON_ID" + where), QVariant(qint64(0)));
    }
    // The value that is no date stays where it was and is reported.
    EXPECT_EQ(Value("select EventStartValue from RetireDistInfo where RetireDist_ID = 5").toDouble(), 1e12);
    // Exactly one message: rows 4 and 6 also end without a start but are not reported. ASSERT is
    // used because the next line reads status[0], which must exist.
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].contains("Special expense 5")) << status[0].toStdString();
}

TEST_F(Steps1161Test, PlanYOSDateIsTheDayOfTheUpgrade)
{
    OldShape();
    EXPECT_TRUE(ApplyStep(1175));
    ExpectColumnsAsLatest("PersonInfo", {"PlanYOSMethod_ID", "PlanYOSThroughDate", "PlanYOSDate"});
    // Date() has no time part, so the stored value must be the plain day and not the moment of the
    // upgrade.
    const TDateTime today = Date();
    EXPECT_EQ(Column("select PlanYOSDate from PersonInfo"), QVariantList({today, today}));
    EXPECT_EQ(Values("PersonInfo", "PlanYOSMethod_ID"), QStringList{"0"});
    EXPECT_EQ(Values("PersonInfo", "PlanYOSThroughDate"), QStringList{"0"});
    EXPECT_FALSE(StepRequired(1175));
}

// Step 1180 turns each reduction flag into a method number, 2 for 'T' and 0 for 'F' or null, and
// carries the option's multiplier over to the matching MultiReduce column. The old flag columns
// are dropped afterwards. Options B and C are handled independently of each other.
TEST_F(Steps1161Test, FEGLIReductionFlagsBecomeMethods)
{
    OldShape();
    EXPECT_TRUE(ApplyStep(1180));
    ExpectColumnsAsLatest("FEGLIInfo", {"OptionBAge65ReduceMethod", "OptionBAge65MultiReduce",
                                        "OptionCAge65ReduceMethod", "OptionCAge65MultiReduce"});
    EXPECT_FALSE(FieldExists("FEGLIInfo", "OptionBReduction"));
    EXPECT_FALSE(FieldExists("FEGLIInfo", "OptionCReduction"));
    const QVariant none;
    // FEGLI_ID 1: B reduced, C not; 2: the other way round; 3: nothing set.
    const std::vector<std::vector<QVariant>> expected = {
        {qint64(2), qint64(3), qint64(0), qint64(2)},
        {qint64(0), qint64(5), qint64(2), qint64(4)},
        {qint64(0), none, qint64(0), none}};
    // The ids start at 1 and the list at 0, hence id - 1 below.
    for (int id = 1; id <= 3; ++id)
    {
        SCOPED_TRACE(id);
        const QString where = QStringLiteral(" from FEGLIInfo where FEGLI_ID = %1").arg(id);
        EXPECT_EQ(Value("select OptionBAge65ReduceMethod" + where), expected[id - 1][0]);
        EXPECT_EQ(Value("select OptionBAge65MultiReduce" + where), expected[id - 1][1]);
        EXPECT_EQ(Value("select OptionCAge65ReduceMethod" + where), expected[id - 1][2]);
        EXPECT_EQ(Value("select OptionCAge65MultiReduce" + where), expected[id - 1][3]);
    }
    EXPECT_FALSE(StepRequired(1180));
}

// Whether 1182 is pending is decided by SavingsInfo alone: its columns are there, so the step does
// not run, and PersonInfo stays without its glide path columns.
TEST_F(Steps1161Test, GlidePathStepLooksAtTheSavingsColumnOnly)
{
    OldShape("ALTER TABLE SavingsInfo ADD UsesGlidePath DM_TF, ADD GlidePath_ID DM_INTEGER;\n");
    EXPECT_FALSE(StepRequired(1182));
    EXPECT_FALSE(FieldExists("PersonInfo", "DCUsesGlidePath"));
}

// The reverse case: PensionInfo has its columns, SavingsInfo does not, so the step is pending. It
// must add the groups for savings and persons without failing on the pension columns that exist.
TEST_F(Steps1161Test, GlidePathStepAddsOnlyTheMissingGroups)
{
    OldShape("ALTER TABLE PensionInfo ADD UsesGlidePath DM_TF, ADD GlidePath_ID DM_INTEGER,\n"
             "  ADD SideFundUsesGlidePath DM_TF, ADD SideFundGlidePath_ID DM_INTEGER;\n");
    // Sets only the path and leaves UsesGlidePath null, so that one column has a value to keep and
    // the other a null to fill.
    Exec("update PensionInfo set GlidePath_ID = 7");
    EXPECT_TRUE(ApplyStep(1182));
    ExpectColumnsAsLatest("SavingsInfo", {"UsesGlidePath", "GlidePath_ID"});
    ExpectColumnsAsLatest("PersonInfo", {"DCUsesGlidePath", "DCGlidePath_ID", "DCRothUsesGlidePath",
                                         "DCRothGlidePath_ID"});
    EXPECT_EQ(Values("PensionInfo", "GlidePath_ID"), QStringList{"7"});
    // The null flags become 'F' although the group itself was not added by this run.
    EXPECT_EQ(Values("PensionInfo", "UsesGlidePath"), QStringList{"F"});
}

// Step 1183 replaces the numeric status by a letter: 0 gives M, 1 gives S, 2 gives H. Anything
// else, here 3 and null, falls back to M. The new column has to be filled before the old one is
// dropped, since the old one is its only source.
TEST_F(Steps1161Test, FederalStatusBecomesLetterCode)
{
    OldShape();
    EXPECT_TRUE(ApplyStep(1183));
    ExpectColumnsAsLatest("PaycheckFederalInfo", {"FedStatusAbbr"});
    EXPECT_FALSE(FieldExists("PaycheckFederalInfo", "FederalStatus_Id"));
    // Statuses 0, 1, 2, 3 and null.
    EXPECT_EQ(Column("select FedStatusAbbr from PaycheckFederalInfo order by PAYCHECKFEDERAL_ID"),
              QVariantList({"M", "S", "H", "M", "M"}));
    EXPECT_FALSE(StepRequired(1183));
}

// Step 1186 has a section for persons and one for savings, and each runs only if its own column is
// missing. With the person column in place and the savings column absent, the step is pending for
// the savings section alone.
TEST_F(Steps1161Test, ContribIncreaseSectionsRunOnTheirOwn)
{
    OldShape("ALTER TABLE PersonInfo ADD DCEEContribIncTermMethod_ID DM_INTEGER;\n");
    Exec("update PersonInfo set DCEEContribIncTermMethod_ID = 3");
    EXPECT_TRUE(StepRequired(1186));
    EXPECT_TRUE(ApplyStep(1186));
    // The person section did not run: its column keeps its values and no other person column came.
    EXPECT_EQ(Values("PersonInfo", "DCEEContribIncTermMethod_ID"), QStringList{"3"});
    // One column is enough for the person section to count as done, so the others of its group are
    // not added.
    EXPECT_FALSE(FieldExists("PersonInfo", "DCEEContribIncMaxPercent"));
    ExpectColumnsAsLatest("SavingsInfo", {"ContribIncTermMethod_ID", "ContribIncMaxInc", "ContribIncHasMaxContrib",
                                          "ContribIncMax"});
    EXPECT_EQ(Values("SavingsInfo", "ContribIncHasMaxContrib"), QStringList{"F"});
    EXPECT_FALSE(StepRequired(1186));
}

// Step 1188 adds no columns; it is pending as long as a row holds a null in the pension columns.
// The three checks before ApplyStep go from no rows, to a full row, to a row with nulls.
TEST_F(Steps1161Test, SocialSecurityPensionNulls)
{
    OldShape();
    EXPECT_FALSE(StepRequired(1188)) << "no rows, nothing to fill";
    Exec("insert into SocialSecurityInfo values (1, 1, 65, 7, 2.5, 'T', 62, 3, 1.5, 'T')");
    EXPECT_FALSE(StepRequired(1188));
    // The last column is 'T' and the only pension value set in this row, which shows that the step
    // fills column by column and does not overwrite the row.
    Exec("insert into SocialSecurityInfo values (2, 1, null, null, null, null, null, null, null, 'T')");
    EXPECT_TRUE(ApplyStep(1188));
    const QStringList columns = {"ClientPensionStartAge",  "ClientPensionStartMonth", "ClientPensionAnnualInc",
                                 "ClientPensionIncCompound", "SpousePensionStartAge", "SpousePensionStartMonth",
                                 "SpousePensionAnnualInc", "SpousePensionIncCompound"};
    const QStringList kept = {"65", "7", "2.5", "T", "62", "3", "1.5", "T"};
    // What row 2 must hold afterwards: age 60, month 1, increase 0 and 'F' in place of the nulls.
    // The closing 'T' is no filled value but the one the row came with.
    const QStringList filled = {"60", "1", "0", "F", "60", "1", "0", "T"};
    for (int i = 0; i < columns.size(); ++i)
    {
        SCOPED_TRACE(columns[i].toStdString());
        EXPECT_EQ(Value("select " + columns[i] + " from SocialSecurityInfo where SocialSecurity_ID = 1")
                      .toString()
                      .trimmed(),
                  kept[i]);
        // Read as text and trimmed, so that numbers and padded CHAR flags can be compared with one
        // list.
        EXPECT_EQ(Value("select " + columns[i] + " from SocialSecurityInfo where SocialSecurity_ID = 2")
                      .toString()
                      .trimmed(),
                  filled[i]);
    }
    EXPECT_FALSE(StepRequired(1188));
}

// Step 1191 adds VERSION_ID and clears the log. OldShape has written one event and one report row,
// so the two counts of 0 come from the step and not from tables that were empty anyway.
TEST_F(Steps1161Test, PrintEventLogStartsEmpty)
{
    OldShape();
    EXPECT_TRUE(ApplyStep(1191));
    ExpectColumnsAsLatest("PrintEventLog", {"VERSION_ID"});
    EXPECT_EQ(Value("select count(*) from PrintEventLog").toInt(), 0);
    EXPECT_EQ(Value("select count(*) from PrintEventLogReports").toInt(), 0);
    // PrintEvent_ID is given here, because the small PrintEventLog of Tables1161 has no trigger to
    // supply it.
    Exec("insert into PrintEventLog (PrintEvent_ID, ReportType) values (2, 'Gap')");
    EXPECT_EQ(Value("select VERSION_ID from PrintEventLog").toInt(), 0) << "the domain's default";
    EXPECT_FALSE(StepRequired(1191));
}

// Runs the steps as a real upgrade does, through the runner and in one go, and checks that each
// leaves one row in VersionInfo. The second run repeats all of them on the finished database.
TEST_F(Steps1161Test, RunnerRecordsEveryStepOfTheRun)
{
    OldShape();
    // Has to come after OldShape and before RunUpgrade: it adds what the runner needs besides the
    // tables that the steps work on.
    CreateRunnerObjects();
    QString error;
    ASSERT_TRUE(RunUpgrade(1161, 1191, false, &error)) << error.toStdString();
    // The numbers have gaps: there is no step 1163 or 1170 in this range, and the runner must not
    // record any.
    const QVariantList numbers = {1161, 1162, 1164, 1165, 1166, 1167, 1168, 1169, 1171, 1172, 1173, 1174, 1175,
                                  1176, 1177, 1178, 1179, 1180, 1181, 1182, 1183, 1184, 1185, 1186, 1187, 1188,
                                  1189, 1190, 1191};
    QVariantList recorded;
    for (const QVariant& v : Column("select VERSION_ID from VersionInfo order by VERSION_ID"))
        recorded << v.toInt();
    EXPECT_EQ(recorded, numbers);
    EXPECT_EQ(Value("select Description from VersionInfo where VERSION_ID = 1169").toString(), "TAllowNoERFile");
    ExpectColumnsAsLatest("PaycheckInfo", {"EMPLOYER_ID", "OverridePayPerYear"});
    // The runner put its triggers back.
    Exec("insert into PaycheckInfo (INCOME, Person_Id) values (9, 1)");
    // The insert names no time stamp, so a filled one shows that the paycheck trigger is active
    // after the run.
    EXPECT_FALSE(Value("select Updated_DateTime from PaycheckInfo where INCOME = 9").isNull());

    // Every test again (/UpdateDB): nothing is pending, nothing fails, no row twice.
    ASSERT_TRUE(RunUpgrade(1161, 1191, true, &error)) << error.toStdString();
    // Still one row for each step, although each of them has now run twice.
    EXPECT_EQ(Value("select count(*) from VersionInfo").toInt(), numbers.size());
}

TEST_F(Steps1161Test, FailingStepLeavesNoVersionRow)
{
    // A view on the old status column: step 1183 cannot drop it.
    OldShape("CREATE VIEW FedStatusView AS SELECT FederalStatus_Id FROM PaycheckFederalInfo;\n");
    CreateRunnerObjects();
    QString error;
    // Dropping FederalStatus_Id fails because the view depends on it, and the runner hands the
    // failure back as false with a text.
    EXPECT_FALSE(RunUpgrade(1161, 1191, false, &error));
    EXPECT_TRUE(error.startsWith("Exception in Update DB")) << error.toStdString();
    // Step 1182 comes just before the failing one and is recorded, so a version row is written as
    // each step finishes and not at the end of the run.
    EXPECT_EQ(Value("select count(*) from VersionInfo where VERSION_ID = 1182").toInt(), 1);
    EXPECT_EQ(Value("select count(*) from VersionInfo where VERSION_ID >= 1183").toInt(), 0);
    // What the failed step committed before the failure stays.
    EXPECT_TRUE(FieldExists("PaycheckFederalInfo", "FedStatusAbbr"));
    // This column belongs to step 1184. Its absence shows that the run stopped at 1183 and did not
    // go on with the steps after it.
    EXPECT_FALSE(FieldExists("PersonInfo", "TSPGlidePathMethod_ID"));
}
