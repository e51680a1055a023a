// Upgrade steps 1098 to 1127 on small databases of the shape they find:
// the columns and tables they make compared with the latest schema, the
// values existing rows receive, the rows they walk (agent settings,
// employer local taxes, TSP allocations), second runs, and the runner.
#include "UpgradeTestSupport.h"

#include "core/types/IniFiles.h"
#include "database/DBUpdates.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {
// The domains the steps rely on as they are before step 1098 (DM_KEY is
// NOT NULL only after the later repair of domains and keys), and the client
// table the client-stamping procedure and foreign keys use.
const char* OldDomains1098 = R"(
CREATE DOMAIN DM_KEY AS INTEGER;
CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0;
CREATE DOMAIN DM_FLOAT AS DOUBLE PRECISION;
CREATE DOMAIN DM_TF AS CHAR(1);
CREATE DOMAIN DM_TF_T AS CHAR(1) DEFAULT 'T' CHECK (VALUE IN ('F', 'T'));
CREATE DOMAIN DM_DATETIME AS TIMESTAMP;
CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;
CREATE DOMAIN DM_VARCHAR20 AS VARCHAR(20);
CREATE DOMAIN DM_VARCHAR30 AS VARCHAR(30);
CREATE DOMAIN DM_VARCHAR50 AS VARCHAR(50);
CREATE TABLE ClientInfo (CLIENT_ID INTEGER NOT NULL, UPDATED_DATETIME TIMESTAMP,
  CONSTRAINT ClientInfo_PK PRIMARY KEY (CLIENT_ID));
COMMIT;
INSERT INTO ClientInfo (CLIENT_ID) VALUES (1);
INSERT INTO ClientInfo (CLIENT_ID) VALUES (2);
)";

// The rows use different BalanceDate_ID values, 0 and 3, so the test of step 1098 can see that
// both get the same ActTypeID of 9 whatever the old value was. The inserts give no column names,
// so their values follow the column order of the create statement.
const char* OldStretchIRA = R"(
CREATE TABLE StretchIRAInfo (STRETCHIRA_ID DM_KEY NOT NULL, BalanceDate_ID DM_INTEGER, CLIENT_ID INTEGER,
  CONSTRAINT StretchIRAInfo_PK PRIMARY KEY (STRETCHIRA_ID));
COMMIT;
INSERT INTO StretchIRAInfo VALUES (1, 0, 1);
INSERT INTO StretchIRAInfo VALUES (2, 3, 2);
)";

// The settings column is a text blob here, which is the state step 1099 converts from. The part
// carries no rows: settings are raw bytes that do not fit in a script, so the tests add them
// through InsertAgent.
const char* OldAgentInfo = R"(
CREATE TABLE AgentInfo (AGENT_ID DM_KEY NOT NULL, LoginPassword DM_VARCHAR20 NOT NULL,
  LoginName DM_VARCHAR20 NOT NULL, AdminRights DM_TF, settings DM_MEMO,
  CONSTRAINT AgentInfo_PK PRIMARY KEY (AGENT_ID));
)";

// Person 1 has its four flags written as explicit NULLs, which keeps the column default 'F' and
// the domain default 'T' from applying. Person 2 has a value in each flag. MilitaryYOS is 2.5 for
// the first and NULL for the second, so a rename can be checked for both. Tests refer to these
// persons by id and expect exactly two rows.
const char* OldPersonInfo = R"(
CREATE TABLE PersonInfo (PERSON_ID DM_KEY NOT NULL, Client_Id INTEGER,
  MILITARYSVCDEPMADE DM_TF DEFAULT 'F', DB_DROP_Balance_Known DM_TF, CALCYEARSINPLAN DM_TF,
  FedFERSVATitle38Worker DM_TF_T, FedTSPModel_ID DM_INTEGER, TSPContribMethod_ID DM_INTEGER,
  FEDTSPPERCENT DM_FLOAT DEFAULT 0, FedTSPDollar DM_FLOAT, MilitaryYOS DM_FLOAT,
  CONSTRAINT PersonInfo_PK PRIMARY KEY (PERSON_ID));
COMMIT;
INSERT INTO PersonInfo (PERSON_ID, Client_Id, MILITARYSVCDEPMADE, DB_DROP_Balance_Known, CALCYEARSINPLAN,
  FedFERSVATitle38Worker, MilitaryYOS) VALUES (1, 1, NULL, NULL, NULL, NULL, 2.5);
INSERT INTO PersonInfo (PERSON_ID, Client_Id, MILITARYSVCDEPMADE, DB_DROP_Balance_Known, CALCYEARSINPLAN,
  FedFERSVATitle38Worker, MilitaryYOS) VALUES (2, 1, 'T', 'T', 'F', 'T', NULL);
)";

// One row without a spouse option and one with it switched on: a step that fills missing options
// must turn the first into 'F' and leave the second at 'T'.
const char* OldPaycheckFederal = R"(
CREATE TABLE PaycheckFederalInfo (PAYCHECKFEDERAL_ID DM_KEY NOT NULL, IncludeSpouseAnnual DM_TF,
  SPOUSEANNUALINCOME DM_FLOAT, CONSTRAINT PaycheckFederalInfo_PK PRIMARY KEY (PAYCHECKFEDERAL_ID));
COMMIT;
INSERT INTO PaycheckFederalInfo VALUES (1, NULL, 100);
INSERT INTO PaycheckFederalInfo VALUES (2, 'T', 200);
)";

// Two rows, so that a fill reaching just the first would show. Tests add further default columns
// with ALTER TABLE on top of this shape.
const char* OldPensionInfo = R"(
CREATE TABLE PensionInfo (PENSION_ID DM_KEY NOT NULL, Client_ID INTEGER, INFLATION DM_FLOAT,
  CONSTRAINT PensionInfo_PK PRIMARY KEY (PENSION_ID));
COMMIT;
INSERT INTO PensionInfo VALUES (1, 1, 3);
INSERT INTO PensionInfo VALUES (2, 2, 4);
)";

// Employers still holding the local-tax columns, paychecks still holding
// the old state allowance and local tax, and the projection tables.
const char* OldEmployerPaycheck = R"(
CREATE TABLE EmployerInfo (EMPLOYER_ID DM_KEY NOT NULL, LocalTaxMethod_ID DM_INTEGER, LocalTaxDefault DM_FLOAT,
  LocalTaxRounding_ID DM_INTEGER, SUBTRACTLOCALAFTER125 DM_TF_T, SUBTRACTLOCALAFTER457 DM_TF_T,
  SUBTRACTLOCALAFTERPRETAX DM_TF_T, SUBTRACTLOCALAFTERTSA DM_TF_T, Hidden_Fields DM_MEMO, Config DM_MEMO,
  CONSTRAINT EmployerInfo_PK PRIMARY KEY (EMPLOYER_ID));
CREATE TABLE PaycheckInfo (PAYCHECK_ID DM_KEY NOT NULL, EMPLOYER_ID DM_INTEGER, STALLOW DM_FLOAT,
  LOCALTAX DM_FLOAT, StateAllow DM_INTEGER, Data DM_MEMO, CONSTRAINT PaycheckInfo_PK PRIMARY KEY (PAYCHECK_ID));
CREATE TABLE AltPaycheckInfo (ALTPAYCHECK_ID DM_KEY NOT NULL, STALLOW DM_FLOAT, StateAllow DM_INTEGER,
  CONSTRAINT AltPaycheckInfo_PK PRIMARY KEY (ALTPAYCHECK_ID));
CREATE TABLE PaycheckProjInfo (PAYCHECKPROJ_ID DM_KEY NOT NULL, INCOME DM_FLOAT,
  CONSTRAINT PaycheckProjInfo_PK PRIMARY KEY (PAYCHECKPROJ_ID));
CREATE TABLE PaycheckProjYearsInfo (PAYCHECKPROJYEARS_ID DM_KEY NOT NULL, PAYCHECKPROJ_ID DM_KEY NOT NULL,
  CONSTRAINT PaycheckProjYearsInfo_PK PRIMARY KEY (PAYCHECKPROJYEARS_ID),
  CONSTRAINT PaycheckProjYearsInfo_FK1 FOREIGN KEY (PAYCHECKPROJ_ID) REFERENCES PaycheckProjInfo (PAYCHECKPROJ_ID)
  ON DELETE CASCADE);
CREATE GENERATOR GEN_PAYCHECKPROJ_ID;
CREATE GENERATOR GEN_PAYCHECKPROJYEARS_ID;
COMMIT;
INSERT INTO EmployerInfo VALUES (1, 3, 1.5, 1, 'T', 'F', 'F', 'F', '7', NULL);
INSERT INTO EmployerInfo VALUES (2, 0, NULL, 0, 'F', 'T', 'F', 'F', NULL, NULL);
INSERT INTO EmployerInfo VALUES (3, 8, 2.25, 2, 'F', 'F', 'T', 'T', NULL, NULL);
INSERT INTO EmployerInfo VALUES (4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO EmployerInfo VALUES (5, 1, 9, 0, 'T', 'T', 'T', 'T', NULL, 'kept as it is');
INSERT INTO EmployerInfo VALUES (6, 12, 4, 0, 'T', 'F', 'F', 'F', NULL, NULL);
INSERT INTO PaycheckInfo VALUES (1, 1, 2.1, 12.5, 2, NULL);
INSERT INTO PaycheckInfo VALUES (2, 2, 3, 0, 3, NULL);
INSERT INTO AltPaycheckInfo VALUES (1, 2.1, 2);
INSERT INTO PaycheckProjInfo VALUES (1, 50000);
INSERT INTO PaycheckProjYearsInfo VALUES (1, 1);
)";

// The single row is needed: the parameterised test refuses a table without rows, because its
// checks of filled values would then pass without comparing anything.
const char* OldInterestCalc = R"(
CREATE TABLE InterestCalcInfo (INTERESTCALC_ID DM_KEY NOT NULL, CLIENT_ID INTEGER,
  CONSTRAINT InterestCalcInfo_PK PRIMARY KEY (INTERESTCALC_ID));
COMMIT;
INSERT INTO InterestCalcInfo VALUES (1, 1);
)";

// The state before step 1107, with no Roth columns. The share columns of step 1117 are missing as
// well, so a run over both steps has to create the first set before the second can be calculated.
const char* OldTSP = R"(
CREATE TABLE TSPAllocInfo (TSPALLOC_ID DM_KEY NOT NULL, PERSON_ID DM_KEY NOT NULL, TSPTYPE_ID DM_KEY,
  RATE DM_FLOAT, ALLOCATION DM_FLOAT, BALANCE DM_FLOAT, ContribDollar DM_FLOAT, ContribPercent DM_FLOAT,
  CONSTRAINT TSPAllocInfo_PK PRIMARY KEY (TSPALLOC_ID));
CREATE TABLE TSPCustomAllocInfo (TSPCUSTOMALLOC_ID DM_KEY NOT NULL, PERSON_ID DM_KEY NOT NULL,
  LIFECYCLE_ID DM_INTEGER, BALANCE DM_FLOAT, CONTRIBPERCENT DM_FLOAT, CONTRIBDOLLAR DM_FLOAT,
  CONSTRAINT TSPCUSTOMALLOC_PK PRIMARY KEY (TSPCUSTOMALLOC_ID));
COMMIT;
INSERT INTO TSPAllocInfo (TSPALLOC_ID, PERSON_ID, TSPTYPE_ID, ALLOCATION, BALANCE) VALUES (1, 1, 1, 100, 5000);
INSERT INTO TSPCustomAllocInfo (TSPCUSTOMALLOC_ID, PERSON_ID, LIFECYCLE_ID, BALANCE) VALUES (1, 1, 2, 700);
)";

// SplitAnnuityInfo refers to ClientInfo by a foreign key while NINTY24INFO does not, so removing
// the tables is tried with and without a dependency. Both rows belong to client 1, who must still
// be there afterwards. ClientInfo comes from OldDomains1098, which therefore has to run first.
const char* OldProducts = R"(
CREATE TABLE SplitAnnuityInfo (SPLITANNUITY_ID DM_KEY NOT NULL, CLIENT_ID INTEGER,
  CONSTRAINT SplitAnnuityInfo_PK PRIMARY KEY (SPLITANNUITY_ID),
  CONSTRAINT SplitAnnuityInfo_FK1 FOREIGN KEY (CLIENT_ID) REFERENCES ClientInfo (CLIENT_ID) ON DELETE CASCADE);
CREATE TABLE NINTY24INFO (NINTY24_ID DM_KEY NOT NULL, CLIENT_ID INTEGER,
  CONSTRAINT NINTY24INFO_PK PRIMARY KEY (NINTY24_ID));
COMMIT;
INSERT INTO SplitAnnuityInfo VALUES (1, 1);
INSERT INTO NINTY24INFO VALUES (1, 1);
)";

// The four rows cover the owner values 0, 1 and 2 that the later domain accepts, and NULL. The
// test of step 1124 adds a fifth row with a value outside that list.
const char* OldKnownIncome = R"(
CREATE TABLE KnownIncomeInfo (KNOWNINCOME_ID DM_KEY NOT NULL, KNOWNSAVIGNS_NAME DM_VARCHAR50,
  CLIENTSPOUSE_ID INTEGER, Client_Id INTEGER, CONSTRAINT KnownIncomeInfo_PK PRIMARY KEY (KNOWNINCOME_ID));
COMMIT;
INSERT INTO KnownIncomeInfo VALUES (1, 'Pension', 0, 1);
INSERT INTO KnownIncomeInfo VALUES (2, 'Annuity', 1, 1);
INSERT INTO KnownIncomeInfo VALUES (3, 'Rental', 2, 1);
INSERT INTO KnownIncomeInfo VALUES (4, 'Other', NULL, 1);
)";

// Kept apart from OldDomains1098 on purpose: fixtures without it make step 1099 run where the
// domain does not exist yet, and fixtures with it describe databases on which the binary column or
// the new tables can be made straight away.
const char* BinaryDomain = "CREATE DOMAIN DM_BINARY AS BLOB SUB_TYPE 0 SEGMENT SIZE 80;\n";

// Joins the domains and the requested table parts into one script. A COMMIT goes in front of each
// part because Firebird needs the domains and tables created so far to be committed before later
// statements can rely on them.
QString OldShape(std::initializer_list<const char*> aParts)
{
    // The domains come first whatever parts are asked for, since the tables in the parts declare
    // their columns with DM_ types, and OldProducts also needs ClientInfo.
    QString text = QString::fromLatin1(OldDomains1098);
    for (const char* part : aParts)
        text += QStringLiteral("COMMIT;\n") + QString::fromLatin1(part);
    return text;
}

// The complete starting database for the run over the whole range. The parts create different
// tables and depend only on the domains script, so their order here is free. AgentInfo stays empty
// until a test inserts an agent.
QString AllOld()
{
    return OldShape({OldStretchIRA, OldAgentInfo, OldPersonInfo, OldPaycheckFederal, OldPensionInfo,
                   OldEmployerPaycheck, OldInterestCalc, OldTSP, OldProducts, OldKnownIncome});
}

// Turns query results into texts that can be compared as a list. NULL becomes "<null>", so it
// cannot be mistaken for an empty text, and trimming removes the blanks that Firebird pads CHAR
// columns with.
QStringList Texts(const QVariantList& aValues)
{
    QStringList texts;
    for (const QVariant& v : aValues)
        texts << (v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed());
    return texts;
}

// Adds to the step test base what this range needs: loading an old shape, running a step although
// it reports nothing to do, and storing and reading agent settings as bytes. A test first calls
// Fixture, then applies steps and compares the result.
class Steps1098Test : public UpgradeStepTest
{
protected:
    // Has to come before the other helpers in a test, because they work on the tables the script
    // makes. The runner's objects are added after the script, so the old-shape scripts leave them
    // out.
    void Fixture(const QString& aScript)
    {
        Script(aScript);
        CreateRunnerObjects();
    }

    // Runs a step's UpdateDB again although its test answers false: what
    // /UpdateDB with a partly done step amounts to.
    void ForceUpdate(int aNumber)
    {
        auto step = CreateStep(aNumber);
        // An ASSERT ends only this helper, not the test that called it: the failure is recorded,
        // UpdateDB is not called on a null step, and the calling test goes on with its next line.
        ASSERT_TRUE(step);
        step->UpdateDB({});
        // A step may return with the connection open or closed. If open, its remaining work is
        // committed so that the next query sees it; if closed, the connection is opened again.
        // Without this the checks that follow a forced run would depend on how the step ended.
        if (FDB->IBConn().Connected())
            FDB->IBConn().DefaultTransaction().Commit();
        else
            FDB->IBConn().Connect();
    }

    // Stores the settings through a blob parameter, so zero bytes and bytes outside any character
    // set arrive unchanged. An absent value and an empty byte array are different cases: the first
    // leaves the parameter unset, the second is handed to SetBlob.
    void InsertAgent(int aID, const std::optional<QByteArray>& aSettings)
    {
        TFBStatement st(FDB->IBConn(), nullptr,
                        "insert into AgentInfo (AGENT_ID, LoginPassword, LoginName, settings) "
                        "values (:Id, 'pw', :Name, :Settings)");
        st.ParamByName("Id").SetInt(aID);
        st.ParamByName("Name").SetString(QStringLiteral("Agent %1").arg(aID));
        if (aSettings)
            st.ParamByName("Settings").SetBlob(*aSettings);
        st.Execute();
        // Committed at once, so that the step under test finds the agent as existing data, not as
        // part of an open transaction.
        FDB->IBConn().DefaultTransaction().Commit();
    }

    // Agent id -> settings bytes (no value for null).
    QMap<int, std::optional<QByteArray>> AgentSettings(const QString& aField = QStringLiteral("SETTINGS"))
    {
        QMap<int, std::optional<QByteArray>> result;
        {
            // The inner block destroys the query before the transaction is committed below. Keep
            // the two apart: the steps change the structure of this table, and a statement or
            // transaction still open on it can stand in their way.
            TFBStatement q(FDB->IBConn(), nullptr,
                           QStringLiteral("select AGENT_ID, %1 from AgentInfo order by AGENT_ID").arg(aField));
            for (q.Open(); !q.Eof(); q.Next())
                result.insert(q.Field(0).AsInteger(),
                              q.Field(1).IsNull() ? std::nullopt : std::optional<QByteArray>(q.Field(1).AsBlob()));
        }
        FDB->IBConn().DefaultTransaction().Commit();
        return result;
    }

    // Counts the recorded steps between two numbers, both ends included. For 1098 to 1127 a
    // complete run gives 29, because 1108 does not exist.
    int VersionRows(int aFirst, int aLast)
    {
        return Value(QStringLiteral("select count(*) from VersionInfo where VERSION_ID between %1 and %2")
                         .arg(aFirst)
                         .arg(aLast))
            .toInt();
    }
};
}

// ---------------------------------------------------------------------------
// Registration

TEST_F(UpgradeStepTest, Steps1098To1127AreRegisteredWithTheirNamesAndTexts)
{
    struct TCase
    {
        int Number;
        const char* ClassName;
        const char* Description;
    };
    // The class names and texts are compared character for character, so a change to a registered
    // name or text has to be made here as well, even if it only touches the spelling. The class
    // name also matters beyond this test: the runner test finds it in VersionInfo.
    const TCase cases[] = {
        {1098, "TStretchIRAActType", "Strech IRA Account Type"},
        {1099, "TAgentInfoSettingsToBinary", "Update Agent Settings"},
        {1100, "TDefaultPersonInfoValues", "Default Person Info Field Values"},
        {1101, "TClientFederalAddIncome", "Client Federal Add Incomes"},
        {1102, "TPensionMaxTable", "Add Pension Max table"},
        {1103, "TSettingsInfoTable", "Create Settings Info Table"},
        {1104, "TGroupHistTable", "Create Group Historical Table"},
        {1105, "TGroupHistDescription", "Add Description to Group Historical Table"},
        {1106, "TGroupHistGenerator", "Add Generator to Group Historical Table"},
        {1107, "TTSPRothAct", "TSP Roth Account"},
        {1109, "TFed1040UseYTD", "Federal 1040 YTD Option"},
        {1110, "TFed1040UpdateClientSpouseAnnuals", "Set default values for 1040 fields"},
        {1111, "TGapAnalysisBudget", "Gap Analysis Budget"},
        {1112, "TFixERConfigMemoField", "Fix Employer Config"},
        {1113, "TReportLogTable", "Report Log"},
        {1114, "TPersonFERSMilitarySvc", "FERS Military Service"},
        {1115, "TIntCalcDatesAndTaxes", "Interest Calculator Dates and Taxes"},
        {1116, "TGapLifeExpectPercentileAndRothAct", "Life Expectancy Percentile Option and Roth Account"},
        {1117, "TTSPAllocationUpdate", "Update TSP Allocation"},
        {1118, "TAddSocialSecurityCalcTable", "Create Social Security Calculation Table"},
        {1119, "TRemoveSplitAnnuityAnd9024Tables", "Remove old tables (Split Annuity and 90/24 Client Data)"},
        {1120, "TGapAnalysisDefaultCashActOptions", "Gap Analysis Default Distribution Otpions"},
        {1121, "TKnownIncomePercentToSave", "Known Income Accounts--Save Percent"},
        {1122, "TSocialSecurityCalcTableUpdate", "Social Security Timing"},
        {1123, "TFERSSuppHasCOLA", "FERS Supplement COLA"},
        {1124, "TKnownIncomeActOwner", "Known Income Account Owner"},
        {1125, "TPersonSocialSecurityModel", "Social Security Model"},
        {1126, "TPersonDBDivorceReduction", "DB Plan Divorce Reduction"},
        {1127, "TPersonProfitSharingEmployeeClass", "Profit Sharing Employee Clsas"},
    };
    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    int inRun = 0;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i].UpdateNumber >= 1098 && list[i].UpdateNumber <= 1127)
            ++inRun;
    // The range spans 30 numbers and 1108 is unused, which leaves 29. The count is needed besides
    // the loop below: the loop finds steps that are missing or differ, while the count reveals an
    // additional step that the table does not list.
    EXPECT_EQ(inRun, 29);
    EXPECT_EQ(list.IndexByUpdateNumber(1108), -1);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Number);
        // Looked up by number, not by position, so the test does not depend on which steps are
        // registered before this range. The assertion that follows stops the test before an index
        // of -1 could be used on the list.
        const int index = list.IndexByUpdateNumber(c.Number);
        ASSERT_GE(index, 0);
        EXPECT_EQ(list[index].ClassName, QString::fromLatin1(c.ClassName));
        EXPECT_EQ(list[index].Description, QString::fromLatin1(c.Description));
        EXPECT_FALSE(list[index].RequiresEncryptionPassword);
    }
}

// ---------------------------------------------------------------------------
// Steps that add columns and give existing rows their first value

namespace {
// One step that adds columns. Tables is the old-shape script part to load, Table the name of the
// table inside it, Columns what is compared with the latest schema. Fills may name fewer columns
// than Columns; for the others only the shape is checked.
struct TColumnStepCase
{
    int Number;
    const char* Tables;
    const char* Table;
    QStringList Columns;
    // column -> the value every row holds afterwards (null: left empty)
    QList<QPair<QString, QVariant>> Fills;
};

// GoogleTest finds this function through the namespace of its argument and uses it to print the
// parameter, so a failing case is shown as "step 1121" instead of a dump of bytes. It therefore
// has to stay in the same namespace as the struct.
void PrintTo(const TColumnStepCase& aCase, std::ostream* aOut)
{
    *aOut << "step " << aCase.Number;
}

// Uses WithParamInterface because the fixture already derives from the GoogleTest base class;
// TestWithParam would bring in that base a second time.
class ColumnSteps1098Test : public Steps1098Test, public ::testing::WithParamInterface<TColumnStepCase>
{
};
}

TEST_P(ColumnSteps1098Test, AddTheLatestColumnsAndFillEveryRow)
{
    const TColumnStepCase& c = GetParam();
    // Each case gets a database with just its own table part, in the shape before step 1098. A
    // step tested here therefore cannot lean on columns that an earlier step of the range would
    // have added.
    Fixture(OldShape({c.Tables}));
    const QString table = QString::fromLatin1(c.Table);
    const int rows = Value("select count(*) from " + table).toInt();
    // Without rows the fill checks below would loop over nothing and succeed, so an empty fixture
    // ends the test here.
    ASSERT_GT(rows, 0);

    EXPECT_TRUE(ApplyStep(c.Number));
    ExpectColumnsAsLatest(table, c.Columns);
    for (const auto& fill : c.Fills)
    {
        SCOPED_TRACE(fill.first.toStdString());
        const QVariantList values = Column("select " + fill.first + " from " + table);
        ASSERT_EQ(values.size(), rows);
        for (const QVariant& v : values)
        {
            // A null in Fills means that the column must stay empty, not that it is left
            // unchecked. Other values are compared as text, which lets one table hold integers,
            // floats and flags: 100 in the case matches a floating-point 100 in SavePercent, and
            // 'F' matches after padding is trimmed.
            if (fill.second.isNull())
                EXPECT_TRUE(v.isNull());
            else
                EXPECT_EQ(v.toString().trimmed(), fill.second.toString());
        }
    }
    EXPECT_FALSE(StepRequired(c.Number));
    ForceUpdate(c.Number);   // guarded: a second run changes nothing
    // The forced run meets columns that are already there and must neither fail on them nor add or
    // lose rows.
    EXPECT_EQ(Value("select count(*) from " + table).toInt(), rows);
}

// The steps that follow the plain pattern of adding columns and filling them. An empty list of
// fills, as for 1115, checks the shape alone. For 1116 eleven columns are compared with the schema
// but just two are checked for values: the percentile starts at 60 and the elective column stays
// null. Steps that rename, merge or calculate have tests of their own below.
INSTANTIATE_TEST_SUITE_P(
    Steps1098, ColumnSteps1098Test,
    ::testing::Values(
        TColumnStepCase{1098, OldStretchIRA, "StretchIRAInfo", {"ActTypeID"}, {{"ActTypeID", 9}}},
        TColumnStepCase{1111, OldPensionInfo, "PensionInfo", {"RetireBudget"}, {{"RetireBudget", QVariant()}}},
        TColumnStepCase{1115, OldInterestCalc, "InterestCalcInfo", {"StartDate", "EndDate", "TaxRate"}, {}},
        TColumnStepCase{1116,
                        OldPersonInfo,
                        "PersonInfo",
                        {"LifeExpectPercentile", "DCEERothContribMethod_ID", "DCEERothElective",
                         "DCEERothElectiveDollar", "DCEERothContribIncMethod_ID", "DCEERothContribIncTerm",
                         "DCEERothContribIncPercent", "DCEERothContribIncDollar", "DCEERothContribIncPercentage",
                         "DCEERothContribChangeType_ID", "DCEERothContribChangeDetails"},
                        {{"LifeExpectPercentile", 60}, {"DCEERothElective", QVariant()}}},
        TColumnStepCase{1121, OldKnownIncome, "KnownIncomeInfo", {"SavePercent"}, {{"SavePercent", 100}}},
        TColumnStepCase{1123, OldPersonInfo, "PersonInfo", {"FERSSuppHasCOLA"}, {{"FERSSuppHasCOLA", "F"}}},
        TColumnStepCase{1125, OldPersonInfo, "PersonInfo", {"SSModelID"}, {{"SSModelID", 0}}},
        TColumnStepCase{1126,
                        OldPersonInfo,
                        "PersonInfo",
                        {"DBDivorceReduceMethod", "DBDivorceReducePercent", "DBDivorceReduceDollar"},
                        {{"DBDivorceReduceMethod", 0}, {"DBDivorceReducePercent", 0}, {"DBDivorceReduceDollar", 0}}},
        TColumnStepCase{1127,
                        OldPersonInfo,
                        "PersonInfo",
                        {"ProfitSharingClassTSA", "ProfitSharingClass457"},
                        {{"ProfitSharingClassTSA", QVariant()}, {"ProfitSharingClass457", QVariant()}}}));

TEST_F(Steps1098Test, MilitaryServiceYearsKeepTheirValuesUnderTheNewName)
{
    Fixture(OldShape({OldPersonInfo}));
    EXPECT_TRUE(ApplyStep(1114));
    EXPECT_FALSE(FieldExists("PersonInfo", "MilitaryYOS"));
    // The step does two things: the old column gets the name MilitaryYOSUnpurchased and
    // MILITARYYOSPURCHASED appears beside it.
    ExpectColumnsAsLatest("PersonInfo", {"MilitaryYOSUnpurchased", "MILITARYYOSPURCHASED"});
    EXPECT_DOUBLE_EQ(Value("select MilitaryYOSUnpurchased from PersonInfo where PERSON_ID = 1").toDouble(), 2.5);
    // Checked with isNull because a null converts to 0.0, so a comparison of numbers could not
    // tell an unknown number of years from zero years.
    EXPECT_TRUE(Value("select MilitaryYOSUnpurchased from PersonInfo where PERSON_ID = 2").isNull());
    EXPECT_FALSE(StepRequired(1114));
    // By now the old column is gone, so the forced run must notice this and not try to rename it
    // again.
    ForceUpdate(1114);
}

TEST_F(Steps1098Test, PersonDefaultsFillOnlyEmptyFlags)
{
    Fixture(OldShape({OldPersonInfo}));
    // The order of the names is the link to the two lists of expected values below: position i
    // stands for the same column in all three.
    const char* columns = "MILITARYSVCDEPMADE, DB_DROP_Balance_Known, CALCYEARSINPLAN, FedFERSVATitle38Worker";
    EXPECT_TRUE(ApplyStep(1100));
    // Person 1 had NULL in all four flags, so these are the defaults the step gives.
    // CALCYEARSINPLAN is the one that becomes 'T'. FedFERSVATitle38Worker becomes 'F' although the
    // default of its domain is 'T'.
    const QStringList person1 = {"F", "F", "T", "F"};
    // Each value is the opposite of the default in the list above, so a step that overwrote a flag
    // already set would be noticed in any of the four columns.
    const QStringList person2 = {"T", "T", "F", "T"};
    for (int i = 0; i < 4; ++i)
    {
        const QString column = QString::fromLatin1(columns).split(", ")[i];
        SCOPED_TRACE(column.toStdString());
        EXPECT_EQ(Value("select " + column + " from PersonInfo where PERSON_ID = 1").toString(), person1[i]);
        EXPECT_EQ(Value("select " + column + " from PersonInfo where PERSON_ID = 2").toString(), person2[i]);
    }
    // Always pending; running again leaves the values.
    EXPECT_TRUE(ApplyStep(1100));
    EXPECT_EQ(Value("select CALCYEARSINPLAN from PersonInfo where PERSON_ID = 2").toString(), "F");
}

TEST_F(Steps1098Test, RothTSPColumnsStartAtZeroWithTheRothAccountOn)
{
    // Both parts are needed because step 1107 extends three tables: the person and the two
    // allocation tables.
    Fixture(OldShape({OldPersonInfo, OldTSP}));
    EXPECT_TRUE(ApplyStep(1107));
    ExpectColumnsAsLatest("PersonInfo", {"FedTSPUseRothAct", "FedTSPRothBalance", "FedTSPRothPercent", "FedTSPRothDollar"});
    ExpectColumnsAsLatest("TSPAllocInfo", {"RothAllocation", "RothBalance", "RothContribDollar", "RothContribPercent"});
    ExpectColumnsAsLatest("TSPCustomAllocInfo", {"RothBalance", "RothContribDollar", "RothContribPercent"});
    // One count tests the four start values together: a person with another value or a null in one
    // of the columns drops out, so the result is 2 only if both persons were filled completely.
    EXPECT_EQ(Value("select count(*) from PersonInfo where FedTSPUseRothAct = 'T' and FedTSPRothBalance = 0 and "
                    "FedTSPRothPercent = 0 and FedTSPRothDollar = 0")
                  .toInt(),
              2);
    EXPECT_EQ(Value("select RothAllocation + RothBalance + RothContribDollar + RothContribPercent from TSPAllocInfo")
                  .toDouble(),
              0.0);
    EXPECT_EQ(Value("select RothBalance + RothContribDollar + RothContribPercent from TSPCustomAllocInfo").toDouble(),
              0.0);
    // The old allocation of 100 must not be touched by adding its Roth counterpart.
    EXPECT_DOUBLE_EQ(Value("select ALLOCATION from TSPAllocInfo").toDouble(), 100.0);
    EXPECT_FALSE(StepRequired(1107));
}

TEST_F(Steps1098Test, GapAnalysisDefaultsAddOnlyMissingColumnsAndFillThemInEveryRow)
{
    // Two of the eleven columns exist before the step runs. Pension 1 has values in them, 7.5 and
    // 'F', that differ from the defaults of the step, while pension 2 has nulls.
    Fixture(OldShape({OldPensionInfo}) +
            "COMMIT;\nALTER TABLE PensionInfo ADD DefaultAccumRate DM_FLOAT, ADD UseSlushFund DM_TF;\nCOMMIT;\n"
            "UPDATE PensionInfo SET DefaultAccumRate = 7.5, UseSlushFund = 'F' WHERE PENSION_ID = 1;\n");
    const QStringList all = {"UseDefaultAccumRate", "DefaultAccumRate", "UseDefaultDistMethod", "DefaultDistMethod_ID",
                             "UseDefaultDistRate", "DefaultPayoutRate", "DefaultPayoutPercent", "DefaultAnnuityRate",
                             "UseSlushFund", "SlushfundThreshold", "SlushfundROR"};
    // Matched by position with the list above, for example DefaultPayoutRate with 4 and
    // DefaultAnnuityRate with 5. The entries for DefaultAccumRate and UseSlushFund only keep the
    // positions aligned; these columns were there before and are checked separately in the loop.
    const QStringList firstValues = {"F", "6", "F", "2", "F", "4", "4", "5", "T", "2", "2"};
    EXPECT_TRUE(ApplyStep(1120));
    ExpectColumnsAsLatest("PensionInfo", all);
    for (int i = 0; i < all.size(); ++i)
    {
        SCOPED_TRACE(all[i].toStdString());
        const QStringList values = Texts(Column("select " + all[i] + " from PensionInfo order by PENSION_ID"));
        // Filling belongs to adding a column, not to finding a null in it. In a column that
        // already existed, pension 1 keeps 7.5 and pension 2 keeps its null, where a new column
        // would have received the start value in both rows.
        if (all[i] == "DefaultAccumRate")
            EXPECT_EQ(values, QStringList({"7.5", "<null>"}));
        else if (all[i] == "UseSlushFund")
            EXPECT_EQ(values, QStringList({"F", "<null>"}));
        else
            EXPECT_EQ(values, QStringList({firstValues[i], firstValues[i]}));
    }
    EXPECT_FALSE(StepRequired(1120));
    ForceUpdate(1120);
    EXPECT_EQ(Value("select DefaultPayoutRate from PensionInfo where PENSION_ID = 1").toDouble(), 4.0);
}

// ---------------------------------------------------------------------------
// 1040 options of the federal paycheck data

TEST_F(Steps1098Test, FederalAnnualIncomeOptionsStartOff)
{
    Fixture(OldShape({OldPaycheckFederal}));
    EXPECT_TRUE(ApplyStep(1101));
    ExpectColumnsAsLatest("PaycheckFederalInfo",
                          {"IncludeClientAnnual", "CLIENTANNUALINCOME", "CLIENTANNUALFEDTAXES", "CLIENTANNUALSTATETAXES"});
    // Sorted by the value itself, so 'F' comes before 'T' whichever row holds it. The old 'T'
    // stays and the null has become 'F'.
    EXPECT_EQ(Texts(Column("select IncludeSpouseAnnual from PaycheckFederalInfo order by 1")), QStringList({"F", "T"}));
    EXPECT_EQ(Texts(Column("select IncludeClientAnnual from PaycheckFederalInfo")), QStringList({"F", "F"}));
    EXPECT_FALSE(StepRequired(1101));

    // Row 2 now has the client option on and the spouse option empty. The null gives step 1110
    // something to do, and the 'T' is a value that must survive.
    Exec("update PaycheckFederalInfo set IncludeClientAnnual = 'T', IncludeSpouseAnnual = NULL "
         "where PAYCHECKFEDERAL_ID = 2");
    // Asked before step 1109 has added UseYTDValues, so the test of step 1110 has to answer
    // correctly while one of its three columns does not exist.
    EXPECT_TRUE(StepRequired(1110));
    EXPECT_TRUE(ApplyStep(1109));
    ExpectColumnsAsLatest("PaycheckFederalInfo", {"UseYTDValues"});
    // The texts read client, spouse, year-to-date. Row 2 goes from 'T' and null to "TFT": the
    // client option is kept, the empty spouse option is switched off and the new option starts on.
    // In SQL a null in one part makes the joined text null, so this also shows that none is left.
    // Step 1109 alone has done this, which is why 1110 is no longer pending at the end.
    EXPECT_EQ(Texts(Column("select IncludeClientAnnual || IncludeSpouseAnnual || UseYTDValues from "
                           "PaycheckFederalInfo order by PAYCHECKFEDERAL_ID")),
              QStringList({"FFT", "TFT"}));
    EXPECT_FALSE(StepRequired(1109));
    EXPECT_FALSE(StepRequired(1110));
}

TEST_F(Steps1098Test, FederalOptionNullsBecomeOffAndSetValuesStay)
{
    Fixture(QString::fromLatin1(OldDomains1098) +
            "COMMIT;\nCREATE TABLE PaycheckFederalInfo (PAYCHECKFEDERAL_ID DM_KEY NOT NULL, IncludeSpouseAnnual DM_TF, "
            "IncludeClientAnnual DM_TF, UseYTDValues DM_TF);\n");
    // Every combination of null and "T" in the three columns.
    for (int i = 0; i < 8; ++i)
        Exec(QStringLiteral("insert into PaycheckFederalInfo values (%1, %2, %3, %4)")
                 .arg(i)
                 .arg(i & 1 ? "'T'" : "NULL")
                 .arg(i & 2 ? "'T'" : "NULL")
                 .arg(i & 4 ? "'T'" : "NULL"));
    EXPECT_TRUE(ApplyStep(1110));
    const QVariantList rows = Column("select IncludeSpouseAnnual || IncludeClientAnnual || UseYTDValues "
                                     "from PaycheckFederalInfo order by PAYCHECKFEDERAL_ID");
    // The size is asserted first because the loop reads the rows by index.
    ASSERT_EQ(rows.size(), 8);
    for (int i = 0; i < 8; ++i)
    {
        const QString expected = QString(i & 1 ? "T" : "F") + (i & 2 ? "T" : "F") + (i & 4 ? "T" : "F");
        EXPECT_EQ(rows[i].toString(), expected) << "row " << i;
    }
    EXPECT_FALSE(StepRequired(1110));
}

// ---------------------------------------------------------------------------
// 1099: agent settings into a binary blob

TEST_F(Steps1098Test, AgentSettingsKeepEveryByteInTheBinaryColumn)
{
    Fixture(OldShape({OldAgentInfo}));
    QByteArray allBytes;
    // Holds each byte value once, including zero and those above 127, so cutting at a zero byte or
    // translating between character sets would change the content.
    for (int i = 0; i < 256; ++i)
        allBytes.append(static_cast<char>(i));
    QByteArray large;
    // A Firebird blob segment holds at most 65535 bytes, so 300000 bytes need several. The pattern
    // repeats every 251 bytes, which does not divide a power-of-two buffer size, so a segment that
    // is lost, doubled or out of place would shift the content and show up in the comparison.
    for (int i = 0; i < 300000; ++i)
        large.append(static_cast<char>((i % 251) * 7 % 256));
    const QList<QPair<int, std::optional<QByteArray>>> agents = {
        {1, QByteArray::fromHex("789c4b4c4a0600024d0127")},              // a compressed stream
        {2, allBytes},                                                   // not text in any character set
        {3, large},                                                      // many segments
        {4, QByteArray("[General]\r\nName=plain text\r\n")},              // an uncompressed text
        {5, std::nullopt},                                               // no settings yet
    };
    for (const auto& a : agents)
        InsertAgent(a.first, a.second);
    const auto before = AgentSettings();
    // Confirms that the fixture itself stored the difficult values correctly. Otherwise damage
    // done while inserting would appear in both readings, and the comparison of before and after
    // would pass.
    EXPECT_EQ(before.value(2), std::optional<QByteArray>(allBytes));
    EXPECT_EQ(before.value(3), std::optional<QByteArray>(large));

    EXPECT_TRUE(StepRequired(1099));
    QStringList status;
    EXPECT_TRUE(ApplyStep(1099, &status));
    // No message is expected, not even for agent 5, whose settings are null: having none is an
    // ordinary case for this step.
    EXPECT_TRUE(status.isEmpty()) << status.join("|").toStdString();
    ExpectColumnsAsLatest("AgentInfo", {"settings"});
    // TEMP_SETTINGS is the working column the bytes pass through while the type of settings is
    // changed; it must not remain after a complete run.
    EXPECT_FALSE(FieldExists("AgentInfo", "TEMP_SETTINGS"));
    const auto after = AgentSettings();
    // The ids are compared separately because value() on a missing id returns an empty optional,
    // the same as for null settings. Agent 5 could vanish and the loop below would not notice.
    EXPECT_EQ(after.keys(), before.keys());
    for (const auto& a : agents)
    {
        SCOPED_TRACE(a.first);
        EXPECT_EQ(after.value(a.first), before.value(a.first));
    }
    // Looks at another column of the table, to see that the row is still the same agent and not
    // just a holder of the copied bytes.
    EXPECT_EQ(Value("select count(*) from AgentInfo where LoginName = 'Agent 3'").toInt(), 1);
    EXPECT_FALSE(StepRequired(1099));
}

TEST_F(Steps1098Test, AgentSettingsAlreadyBinaryAreLeftAlone)
{
    Fixture(QString::fromLatin1(OldDomains1098) + BinaryDomain +
            "COMMIT;\nCREATE TABLE AgentInfo (AGENT_ID DM_KEY NOT NULL, LoginPassword DM_VARCHAR20 NOT NULL, "
            "LoginName DM_VARCHAR20 NOT NULL, settings DM_BINARY, CONSTRAINT AgentInfo_PK PRIMARY KEY (AGENT_ID));\n");
    InsertAgent(1, QByteArray("\x01\x02\x03", 3));
    EXPECT_FALSE(StepRequired(1099));
    ForceUpdate(1099);
    // The full list of columns shows that the forced run left no TEMP_SETTINGS behind and that
    // settings is still present.
    EXPECT_EQ(Fields("AgentInfo"), QStringList({"AGENT_ID", "LOGINPASSWORD", "LOGINNAME", "SETTINGS"}));
    EXPECT_EQ(AgentSettings().value(1), std::optional<QByteArray>(QByteArray("\x01\x02\x03", 3)));
}

TEST_F(Steps1098Test, AgentSettingsStoppedHalfwayAreFinishedFromTheTemporaryColumn)
{
    // An earlier run dropped the old column after copying it and stopped.
    Fixture(
        QString::fromLatin1(OldDomains1098) + BinaryDomain +
        "COMMIT;\nCREATE TABLE AgentInfo (AGENT_ID DM_KEY NOT NULL, LoginPassword DM_VARCHAR20 NOT NULL, "
        "LoginName DM_VARCHAR20 NOT NULL, TEMP_SETTINGS DM_BINARY, CONSTRAINT AgentInfo_PK PRIMARY KEY (AGENT_ID));\n"
        "COMMIT;\nINSERT INTO AgentInfo VALUES (1, 'pw', 'Agent 1', 'saved bytes');\n");
    // The settings column does not exist here and TEMP_SETTINGS holds the one remaining copy. The
    // step must count as pending because of that, and must continue from the copy; starting over
    // with an empty temporary column would lose the bytes.
    EXPECT_TRUE(ApplyStep(1099));
    EXPECT_FALSE(FieldExists("AgentInfo", "TEMP_SETTINGS"));
    EXPECT_EQ(AgentSettings().value(1), std::optional<QByteArray>(QByteArray("saved bytes")));
    EXPECT_FALSE(StepRequired(1099));
}

// ---------------------------------------------------------------------------
// New tables

TEST_F(Steps1098Test, NewTablesMatchTheLatestSchemaWithKeysAndGenerators)
{
    Fixture(QString::fromLatin1(OldDomains1098) + BinaryDomain);
    // The order matters for GroupHist: 1104 creates the table, 1105 adds its description and 1106
    // its generator and trigger. Each step has to report itself as done before the next one runs.
    for (int n : {1102, 1103, 1104, 1105, 1106, 1113, 1118})
    {
        SCOPED_TRACE(n);
        EXPECT_TRUE(ApplyStep(n));
        EXPECT_FALSE(StepRequired(n));
    }
    ExpectTableAsLatest("SettingsInfo");
    ExpectTableAsLatest("GroupHist");
    // Compared by type, domain and the NOT NULL property only, unlike the two tables above, which
    // are compared as a whole.
    ExpectColumnsAsLatest("PensionMaxInfo", {"PENSIONMAX_ID", "CLIENT_ID", "DATA"}, spType | spDomain | spNotNull);
    ExpectColumnsAsLatest("ReportLogInfo", {"ReportLog_ID", "Client_ID", "Report_Timestamp", "ReportType"});
    ExpectColumnsAsLatest("SocialSecurityInfo",
                          {"SocialSecurity_ID", "Client_ID", "IncludeSPouse", "SpouseLifeExpectAge", "SpouseSSAge62",
                           "SpouseSSFRA", "SpouseSSAge70", "SSInflationMethod_ID", "SSCustomInflation"});
    // Columns later steps rename or drop.
    for (const char* column : {"LifeExpectAge", "SSAge62", "SSFRA", "SSAge70", "IncludeCustom", "CustomClientStartFRA",
                               "CustomClientAge", "CustomSpouseStartFRA", "CustomSpouseAge", "CustomFileSuspendOption_ID"})
        EXPECT_TRUE(FieldExists("SocialSecurityInfo", column)) << column;

    // What belongs to each new table besides its columns. A null pointer means that the table has
    // no such object and the check is skipped; SettingsInfo has just a primary key.
    struct TKeyCase
    {
        const char* Table;
        const char* PK;
        const char* FK;
        const char* Generator;
        const char* Trigger;
        const char* Key;
        const char* Insert;
    };
    const TKeyCase keys[] = {
        {"PensionMaxInfo", "PENSIONMAXINFO_PK", "PENSIONMAXINFO_FK1", "GEN_PENSIONMAX_ID", "TRIG_PENSIONMAXINFO_BI", "PENSIONMAX_ID",
         "insert into PensionMaxInfo (CLIENT_ID, DATA) values (1, 'x')"},
        {"SettingsInfo", "SETTINGSINFO_PK", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"GroupHist", "GROUPHIST_PK", nullptr, "GEN_GROUPHIST_ID", "TRIG_GROUPHIST_BI", "GROUPHIST_ID",
         "insert into GroupHist (Description) values ('g')"},
        {"ReportLogInfo", "REPORTLOGINFO_PK", "REPORTLOGINFO_FK1", "GEN_REPORTLOG_ID", "TRIG_REPORTLOGINFO_BI", "ReportLog_ID",
         "insert into ReportLogInfo (Client_ID, ReportType) values (1, 'r')"},
        {"SocialSecurityInfo", "SOCIALSECURITYINFO_PK", "SOCIALSECURITYINFO_FK1", "GEN_SOCIALSECURITY_ID",
         "TRIG_SOCIALSECURITYINFO_BI", "SocialSecurity_ID", "insert into SocialSecurityInfo (Client_ID) values (1)"},
    };
    for (const TKeyCase& k : keys)
    {
        SCOPED_TRACE(k.Table);
        // Firebird stores names that were not quoted in upper case in its system tables. This
        // query compares the stored text directly, so the constraint names in the table above must
        // be written in upper case to be found.
        EXPECT_EQ(Value(QStringLiteral("select RDB$CONSTRAINT_TYPE from RDB$RELATION_CONSTRAINTS where "
                                       "RDB$CONSTRAINT_NAME = '%1'")
                            .arg(k.PK))
                      .toString()
                      .trimmed(),
                  "PRIMARY KEY");
        if (k.FK)
        {
            EXPECT_TRUE(FDB->FKExists(k.Table, k.FK));
        }
        if (k.Generator)
        {
            EXPECT_TRUE(FDB->GeneratorExists(k.Generator));
            EXPECT_TRUE(FDB->TriggerExists(k.Trigger));
            // Inserted twice without a key, so the trigger has to take it from the generator. The
            // keys 1 and 2 show that the generator starts fresh and advances by one for each row,
            // not twice. For GroupHist the insert also uses the column from step 1105.
            Exec(k.Insert);
            Exec(k.Insert);
            EXPECT_EQ(Texts(Column(QStringLiteral("select %1 from %2 order by 1").arg(k.Key, k.Table))),
                      QStringList({"1", "2"}));
        }
    }
    // The pension-maximisation rows stamp their client on insert and update
    // and go with it.
    Exec("update ClientInfo set UPDATED_DATETIME = NULL");
    Exec("update PensionMaxInfo set DATA = 'y' where PENSIONMAX_ID = 1");
    EXPECT_FALSE(Value("select UPDATED_DATETIME from ClientInfo where CLIENT_ID = 1").isNull());
    EXPECT_TRUE(Value("select UPDATED_DATETIME from ClientInfo where CLIENT_ID = 2").isNull());
    // The rows inserted above in these three tables belong to client 1, so their foreign keys must
    // remove them together with the client. A missing cascade would either block this delete or
    // leave rows behind.
    Exec("delete from ClientInfo where CLIENT_ID = 1");
    for (const char* table : {"PensionMaxInfo", "ReportLogInfo", "SocialSecurityInfo"})
        EXPECT_EQ(Value(QStringLiteral("select count(*) from %1").arg(table)).toInt(), 0) << table;

    // Check-all runs the bodies again on finished tables without harm.
    for (int n : {1102, 1103, 1104, 1105, 1106, 1113, 1118})
    {
        SCOPED_TRACE(n);
        ForceUpdate(n);
    }
}

TEST_F(Steps1098Test, ReportLogTableStoppedBeforeItsGeneratorIsCompleted)
{
    Fixture(QString::fromLatin1(OldDomains1098) +
            "COMMIT;\nCREATE TABLE ReportLogInfo (ReportLog_ID DM_KEY NOT NULL, Client_ID DM_KEY, "
            "Report_Timestamp DM_DATETIME, ReportType DM_VARCHAR30);\n"
            "COMMIT;\nALTER TABLE ReportLogInfo ADD CONSTRAINT ReportLogInfo_PK PRIMARY KEY (ReportLog_ID);\n");
    EXPECT_FALSE(StepRequired(1113));   // the test looks at the table only
    // The table and its primary key are already there. The body must add the foreign key, the
    // generator and the trigger one by one, without failing because it cannot create the table or
    // key again.
    ForceUpdate(1113);
    EXPECT_TRUE(FDB->FKExists("ReportLogInfo", "ReportLogInfo_FK1"));
    EXPECT_TRUE(FDB->GeneratorExists("GEN_REPORTLOG_ID"));
    EXPECT_TRUE(FDB->TriggerExists("TRIG_REPORTLOGINFO_BI"));

    // A generator without its trigger gets the trigger alone.
    Exec("DROP TRIGGER TRIG_REPORTLOGINFO_BI");
    ForceUpdate(1113);
    Exec("insert into ReportLogInfo (Client_ID, ReportType) values (1, 'r')");
    // The insert gives no key, so the value 1 comes from the restored trigger, and it shows that
    // the generator had not been advanced by the forced runs.
    EXPECT_EQ(Value("select ReportLog_ID from ReportLogInfo").toInt(), 1);
}

TEST_F(Steps1098Test, SocialSecurityTimingReplacesTheCustomColumns)
{
    Fixture(QString::fromLatin1(OldDomains1098));
    // Step 1122 changes the table that 1118 creates, so 1118 has to be applied first, as in the
    // real order.
    ApplyStep(1118);
    // IncludeCustom is set so that the step has to drop a column that holds data.
    // SSInflationMethod_ID is not among the columns to go, and its value 2 is looked up again
    // afterwards.
    Exec("insert into SocialSecurityInfo (SocialSecurity_ID, Client_ID, IncludeCustom, SSInflationMethod_ID) "
         "values (1, 1, 'T', 2)");
    EXPECT_TRUE(ApplyStep(1122));
    for (const char* gone : {"IncludeCustom", "CustomClientStartFRA", "CustomClientAge", "CustomSpouseStartFRA",
                             "CustomSpouseAge", "CustomFileSuspendOption_ID"})
        EXPECT_FALSE(FieldExists("SocialSecurityInfo", gone)) << gone;
    EXPECT_TRUE(FieldExists("SocialSecurityInfo", "ClientHasEarnings"));
    EXPECT_TRUE(FieldExists("SocialSecurityInfo", "SpouseHasEarnings"));
    ExpectColumnsAsLatest("SocialSecurityInfo", {"Storage"});
    EXPECT_EQ(Shape("SocialSecurityInfo", "ClientHasEarnings").Domain, "DM_TF");
    EXPECT_EQ(Value("select SSInflationMethod_ID from SocialSecurityInfo").toInt(), 2);
    EXPECT_FALSE(StepRequired(1122));
    ForceUpdate(1122);
}

TEST_F(Steps1098Test, RetiredProductTablesAreRemoved)
{
    Fixture(OldShape({OldProducts}));
    EXPECT_TRUE(ApplyStep(1119));
    EXPECT_FALSE(TableExists("SplitAnnuityInfo"));
    EXPECT_FALSE(TableExists("NINTY24INFO"));
    // SplitAnnuityInfo was tied to ClientInfo, but dropping it must leave both clients in place.
    EXPECT_EQ(Value("select count(*) from ClientInfo").toInt(), 2);
    EXPECT_FALSE(StepRequired(1119));

    // Only one of the two left.
    Script("CREATE TABLE NINTY24INFO (NINTY24_ID INTEGER);");
    // With one of the tables back, the step has to be pending again and must drop it without
    // failing on the absent one.
    EXPECT_TRUE(ApplyStep(1119));
    EXPECT_FALSE(TableExists("NINTY24INFO"));
}

// ---------------------------------------------------------------------------
// 1112: employer local-tax configuration

TEST_F(Steps1098Test, EmployerLocalTaxesBecomeTheConfigurationText)
{
    Fixture(OldShape({OldEmployerPaycheck}));
    EXPECT_TRUE(StepRequired(1112));
    QStringList status;
    EXPECT_TRUE(ApplyStep(1112, &status));

    struct TCase
    {
        int Employer;
        int Method;
        double Value;
        bool Round, After125, AfterTSA, After457, AfterPension;
    };
    // AfterTSA comes from the 457 column, After457 from the pre-tax column,
    // AfterPension from the TSA column.
    const TCase cases[] = {
        {1, 3, 1.5, true, true, false, false, false},
        {2, 0, 0, false, false, true, false, false},
        {3, 8, 2.25, true, false, false, true, true},
        {4, 0, 0, false, false, false, false, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Employer);
        const QVariant config = Value(QStringLiteral("select Config from EmployerInfo where EMPLOYER_ID = %1").arg(c.Employer));
        ASSERT_FALSE(config.isNull());
        TMemIniFile ini;
        ini.SetText(config.toString());
        // The defaults passed to the readers differ from what is expected, here -1 against 1, so a
        // key that was not written fails the check and cannot be taken for a correct value. For
        // Round the default is the opposite of the expected answer.
        EXPECT_EQ(ini.ReadInteger("LocalTax", "Count", -1), 1);
        EXPECT_EQ(ini.ReadString("LocalTax0", "Name", ""), "Local Tax");
        EXPECT_EQ(ini.ReadInteger("LocalTax0", "Method", -1), c.Method);
        EXPECT_DOUBLE_EQ(ini.ReadFloat("LocalTax0", "Value", -1), c.Value);
        EXPECT_EQ(ini.ReadBool("LocalTax0", "Round", !c.Round), c.Round);
        EXPECT_TRUE(ini.ReadBool("LocalTax0", "ShowPrompt", false));
        // The flags are read as text, not as booleans, to fix the stored form: exactly "1" or "0".
        EXPECT_EQ(ini.ReadString("LocalTax0", "After125", ""), c.After125 ? "1" : "0");
        EXPECT_EQ(ini.ReadString("LocalTax0", "AfterTSA", ""), c.AfterTSA ? "1" : "0");
        EXPECT_EQ(ini.ReadString("LocalTax0", "After457", ""), c.After457 ? "1" : "0");
        EXPECT_EQ(ini.ReadString("LocalTax0", "AfterPension", ""), c.AfterPension ? "1" : "0");
        QStringList sections;
        ini.ReadSections(sections);
        // Nothing but the counter section and one numbered section may be written for an employer.
        EXPECT_EQ(sections, QStringList({"LocalTax", "LocalTax0"}));
    }
    // A configuration already there stays.
    EXPECT_EQ(Value("select Config from EmployerInfo where EMPLOYER_ID = 5").toString(), "kept as it is");
    // A method the reader would not take is not turned into another one: the
    // employer keeps its columns, gets no text and is reported.
    EXPECT_TRUE(Value("select Config from EmployerInfo where EMPLOYER_ID = 6").isNull());
    EXPECT_EQ(Value("select LocalTaxMethod_ID from EmployerInfo where EMPLOYER_ID = 6").toInt(), 12);
    // Exactly one message, for employer 6. Employer 5, who already has a configuration, is passed
    // over in silence.
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].startsWith("Employer 6:")) << status[0].toStdString();
    EXPECT_TRUE(status[0].contains("12")) << status[0].toStdString();
    EXPECT_EQ(Value("select count(*) from EmployerInfo").toInt(), 6);

    // The old paycheck columns, projection tables and generators are gone;
    // the rows stay.
    EXPECT_FALSE(FieldExists("PaycheckInfo", "STALLOW"));
    EXPECT_FALSE(FieldExists("PaycheckInfo", "LOCALTAX"));
    EXPECT_FALSE(FieldExists("AltPaycheckInfo", "STALLOW"));
    // PaycheckProjYearsInfo refers to PaycheckProjInfo, and both contain a row. Firebird does not
    // drop a table that a foreign key still points to, so the step has to remove the years table
    // or its constraint first.
    EXPECT_FALSE(TableExists("PaycheckProjInfo"));
    EXPECT_FALSE(TableExists("PaycheckProjYearsInfo"));
    EXPECT_FALSE(FDB->GeneratorExists("GEN_PAYCHECKPROJ_ID"));
    EXPECT_FALSE(FDB->GeneratorExists("GEN_PAYCHECKPROJYEARS_ID"));
    // StateAllow lies next to the dropped STALLOW column and has a similar name; its values must
    // be untouched.
    EXPECT_EQ(Texts(Column("select StateAllow from PaycheckInfo order by PAYCHECK_ID")), QStringList({"2", "3"}));
    EXPECT_EQ(Value("select StateAllow from AltPaycheckInfo").toInt(), 2);

    // Still pending while employer 6 has no text; running again writes
    // nothing new and reports it again.
    EXPECT_TRUE(StepRequired(1112));
    status.clear();
    ApplyStep(1112, &status);
    EXPECT_EQ(status.size(), 1);
    // Method 2 is one the step accepts, which removes the reason for leaving this employer out.
    // The next run writes the missing text, and the step is then complete.
    Exec("update EmployerInfo set LocalTaxMethod_ID = 2 where EMPLOYER_ID = 6");
    ApplyStep(1112);
    EXPECT_FALSE(StepRequired(1112));
    TMemIniFile ini;
    ini.SetText(Value("select Config from EmployerInfo where EMPLOYER_ID = 6").toString());
    EXPECT_EQ(ini.ReadInteger("LocalTax0", "Method", -1), 2);
}

TEST_F(Steps1098Test, EmployerLocalTaxDefaultThatIsNotANumberIsReportedAndKept)
{
    // An old database whose default was kept as text.
    Fixture(QString::fromLatin1(OldDomains1098) +
            "COMMIT;\nCREATE TABLE EmployerInfo (EMPLOYER_ID INTEGER NOT NULL, LocalTaxMethod_ID INTEGER, "
            "LocalTaxDefault VARCHAR(20), LocalTaxRounding_ID INTEGER, SUBTRACTLOCALAFTER125 CHAR(1), "
            "SUBTRACTLOCALAFTER457 CHAR(1), SUBTRACTLOCALAFTERPRETAX CHAR(1), SUBTRACTLOCALAFTERTSA CHAR(1), "
            "Hidden_Fields BLOB SUB_TYPE 1, Config BLOB SUB_TYPE 1);\n"
            "COMMIT;\nINSERT INTO EmployerInfo VALUES (1, 1, '2.5', 0, 'T', 'T', 'T', 'T', NULL, NULL);\n"
            "INSERT INTO EmployerInfo VALUES (2, 1, 'one percent', 0, 'T', 'T', 'T', 'T', NULL, NULL);\n");
    QStringList status;
    // The step runs through although employer 2 cannot be converted: one unusable value does not
    // keep employer 1 from getting its text. The fixture also lacks the paycheck and projection
    // tables, so the step must manage without them.
    EXPECT_TRUE(ApplyStep(1112, &status));
    TMemIniFile ini;
    ini.SetText(Value("select Config from EmployerInfo where EMPLOYER_ID = 1").toString());
    EXPECT_DOUBLE_EQ(ini.ReadFloat("LocalTax0", "Value", -1), 2.5);
    EXPECT_TRUE(Value("select Config from EmployerInfo where EMPLOYER_ID = 2").isNull());
    // The text is kept in its old column, so the original entry can still be read and corrected,
    // and the message quotes it.
    EXPECT_EQ(Value("select LocalTaxDefault from EmployerInfo where EMPLOYER_ID = 2").toString(), "one percent");
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].contains("one percent")) << status[0].toStdString();
}

// ---------------------------------------------------------------------------
// 1117: TSP allocations as shares of the whole contribution

namespace {
// Persons (id, model, method, percent, dollar, Roth percent, Roth dollar),
// fund rows (id, person, allocation, Roth allocation), custom rows (id,
// person, percent, dollar, Roth percent, Roth dollar).
const char* TSPRows = R"(
INSERT INTO PersonInfo (PERSON_ID, FedTSPModel_ID, TSPContribMethod_ID, FEDTSPPERCENT, FedTSPDollar, FedTSPRothPercent, FedTSPRothDollar) VALUES (11, 2, 0, 5, 0, 2, 0);
INSERT INTO PersonInfo (PERSON_ID, FedTSPModel_ID, TSPContribMethod_ID, FEDTSPPERCENT, FedTSPDollar, FedTSPRothPercent, FedTSPRothDollar) VALUES (12, 2, 1, 7, 100, 0, 0);
INSERT INTO PersonInfo (PERSON_ID, FedTSPModel_ID, TSPContribMethod_ID, FEDTSPPERCENT, FedTSPDollar, FedTSPRothPercent, FedTSPRothDollar) VALUES (13, 2, 0, 5, 0, 0, 0);
INSERT INTO PersonInfo (PERSON_ID, FedTSPModel_ID, TSPContribMethod_ID, FEDTSPPERCENT, FedTSPDollar, FedTSPRothPercent, FedTSPRothDollar) VALUES (14, 1, 0, 5, 0, 0, 0);
INSERT INTO PersonInfo (PERSON_ID, FedTSPModel_ID, TSPContribMethod_ID, FEDTSPPERCENT, FedTSPDollar, FedTSPRothPercent, FedTSPRothDollar) VALUES (15, 2, NULL, 4, 0, NULL, 0);
INSERT INTO TSPAllocInfo (TSPALLOC_ID, PERSON_ID, TSPTYPE_ID, ALLOCATION, RothAllocation) VALUES (111, 11, 1, 60, 50);
INSERT INTO TSPAllocInfo (TSPALLOC_ID, PERSON_ID, TSPTYPE_ID, ALLOCATION, RothAllocation) VALUES (112, 11, 2, 40, 50);
INSERT INTO TSPAllocInfo (TSPALLOC_ID, PERSON_ID, TSPTYPE_ID, ALLOCATION, RothAllocation) VALUES (113, 11, 3, 0, 0);
INSERT INTO TSPAllocInfo (TSPALLOC_ID, PERSON_ID, TSPTYPE_ID, ALLOCATION, RothAllocation) VALUES (121, 12, 1, 100, 100);
INSERT INTO TSPAllocInfo (TSPALLOC_ID, PERSON_ID, TSPTYPE_ID, ALLOCATION, RothAllocation) VALUES (131, 13, 1, 70, 0);
INSERT INTO TSPAllocInfo (TSPALLOC_ID, PERSON_ID, TSPTYPE_ID, ALLOCATION, RothAllocation) VALUES (132, 13, 2, 30, 0);
INSERT INTO TSPAllocInfo (TSPALLOC_ID, PERSON_ID, TSPTYPE_ID, ALLOCATION, RothAllocation) VALUES (141, 14, 1, 100, 0);
INSERT INTO TSPAllocInfo (TSPALLOC_ID, PERSON_ID, TSPTYPE_ID, ALLOCATION, RothAllocation) VALUES (151, 15, 1, 100, 0);
INSERT INTO TSPCustomAllocInfo (TSPCUSTOMALLOC_ID, PERSON_ID, CONTRIBPERCENT, CONTRIBDOLLAR, RothContribPercent, RothContribDollar) VALUES (211, 11, 3, 0, 1, 0);
INSERT INTO TSPCustomAllocInfo (TSPCUSTOMALLOC_ID, PERSON_ID, CONTRIBPERCENT, CONTRIBDOLLAR, RothContribPercent, RothContribDollar) VALUES (212, 11, 2, 0, 1, 0);
INSERT INTO TSPCustomAllocInfo (TSPCUSTOMALLOC_ID, PERSON_ID, CONTRIBPERCENT, CONTRIBDOLLAR, RothContribPercent, RothContribDollar) VALUES (221, 12, NULL, 300, NULL, 50);
INSERT INTO TSPCustomAllocInfo (TSPCUSTOMALLOC_ID, PERSON_ID, CONTRIBPERCENT, CONTRIBDOLLAR, RothContribPercent, RothContribDollar) VALUES (241, 14, 4, 0, 0, 0);
INSERT INTO TSPCustomAllocInfo (TSPCUSTOMALLOC_ID, PERSON_ID, CONTRIBPERCENT, CONTRIBDOLLAR, RothContribPercent, RothContribDollar) VALUES (251, 15, 4, 0, 0, 0);
)";

// The three tables in the shape step 1117 expects: the Roth columns of step 1107 are there, but
// the custom table has no allocation columns yet. Those are what marks the step as done, so adding
// them here would make it skip the conversion.
const char* TSPTables = R"(
CREATE TABLE PersonInfo (PERSON_ID DM_KEY NOT NULL, FedTSPModel_ID DM_INTEGER, TSPContribMethod_ID DM_INTEGER,
  FEDTSPPERCENT DM_FLOAT DEFAULT 0, FedTSPDollar DM_FLOAT, FedTSPRothPercent DM_FLOAT, FedTSPRothDollar DM_FLOAT,
  CONSTRAINT PersonInfo_PK PRIMARY KEY (PERSON_ID));
CREATE TABLE TSPAllocInfo (TSPALLOC_ID DM_KEY NOT NULL, PERSON_ID DM_KEY NOT NULL, TSPTYPE_ID DM_KEY,
  ALLOCATION DM_FLOAT, BALANCE DM_FLOAT, RothAllocation DM_FLOAT, RothBalance DM_FLOAT,
  CONSTRAINT TSPAllocInfo_PK PRIMARY KEY (TSPALLOC_ID));
CREATE TABLE TSPCustomAllocInfo (TSPCUSTOMALLOC_ID DM_KEY NOT NULL, PERSON_ID DM_KEY NOT NULL,
  BALANCE DM_FLOAT, CONTRIBPERCENT DM_FLOAT, CONTRIBDOLLAR DM_FLOAT, RothBalance DM_FLOAT,
  RothContribDollar DM_FLOAT, RothContribPercent DM_FLOAT,
  CONSTRAINT TSPCUSTOMALLOC_PK PRIMARY KEY (TSPCUSTOMALLOC_ID));
)";
}

TEST_F(Steps1098Test, TSPAllocationsBecomeSharesOfTheWholeContribution)
{
    Fixture(QString::fromLatin1(OldDomains1098) + "COMMIT;\n" + TSPTables + "COMMIT;\n" + TSPRows);
    EXPECT_TRUE(ApplyStep(1117));
    ExpectColumnsAsLatest("TSPCustomAllocInfo", {"allocation", "rothallocation"});
    EXPECT_FALSE(FieldExists("TSPAllocInfo", "tempalloc"));

    struct TRow
    {
        int ID;
        double Allocation;
        double RothAllocation;
    };
    // Person 11 pays 5 percent through the funds and 3 + 2 through custom rows, 10 in total. Fund
    // 111 had 60 of the 5, which is 3 of 10 and gives 30; fund 112 had 40, giving 20. For Roth the
    // total is 2 + 1 + 1 = 4, and half of the 2 is 1 of 4, giving 25.
    const TRow funds[] = {
        {111, 30, 25}, {112, 20, 25}, {113, 0, 0},   // percent method, custom rows
        {121, 25, 0},                                // dollar method; the Roth part is all custom
        {131, 70, 0},  {132, 30, 0},                 // no custom rows: unchanged
        {141, 100, 0},                               // not model 2: unchanged
        {151, 50, 0},                                // no method counts as percent
    };
    for (const TRow& r : funds)
    {
        SCOPED_TRACE(r.ID);
        EXPECT_NEAR(Value(QStringLiteral("select ALLOCATION from TSPAllocInfo where TSPALLOC_ID = %1").arg(r.ID)).toDouble(),
                    r.Allocation, 1e-9);
        EXPECT_NEAR(
            Value(QStringLiteral("select RothAllocation from TSPAllocInfo where TSPALLOC_ID = %1").arg(r.ID)).toDouble(),
            r.RothAllocation, 1e-9);
    }
    // Row 211 holds 3 of the 10 percent, so 30. Row 221 holds 300 of 400 dollars, so 75, and its
    // 50 Roth dollars are the whole Roth part, so 100. Row 241 belongs to a person who is not
    // converted and gets 0. Row 251 has no Roth total to divide by, and its Roth share must come
    // out as 0.
    const TRow customs[] = {{211, 30, 25}, {212, 20, 25}, {221, 75, 100}, {241, 0, 0}, {251, 50, 0}};
    for (const TRow& r : customs)
    {
        SCOPED_TRACE(r.ID);
        EXPECT_NEAR(Value(QStringLiteral("select allocation from TSPCustomAllocInfo where TSPCUSTOMALLOC_ID = %1")
                              .arg(r.ID))
                        .toDouble(),
                    r.Allocation, 1e-9);
        EXPECT_NEAR(Value(QStringLiteral("select rothallocation from TSPCustomAllocInfo where TSPCUSTOMALLOC_ID = %1")
                              .arg(r.ID))
                        .toDouble(),
                    r.RothAllocation, 1e-9);
    }
    // The person holds the whole contribution.
    struct TPerson
    {
        int ID;
        double Percent, Dollar, RothPercent, RothDollar;
    };
    // Only the field of the person's method grows: person 12 goes from 100 to 400 dollars while
    // the 7 percent stays. Person 15 has no method and is treated as percent, so 4 + 4 gives 8,
    // with the null Roth percent counted as zero. Persons 13 and 14 keep their numbers.
    const TPerson persons[] = {{11, 10, 0, 4, 0}, {12, 7, 400, 0, 50}, {13, 5, 0, 0, 0}, {14, 5, 0, 0, 0}, {15, 8, 0, 0, 0}};
    for (const TPerson& p : persons)
    {
        SCOPED_TRACE(p.ID);
        const QString where = QStringLiteral(" from PersonInfo where PERSON_ID = %1").arg(p.ID);
        EXPECT_DOUBLE_EQ(Value("select FEDTSPPERCENT" + where).toDouble(), p.Percent);
        EXPECT_DOUBLE_EQ(Value("select FedTSPDollar" + where).toDouble(), p.Dollar);
        EXPECT_DOUBLE_EQ(Value("select FedTSPRothPercent" + where).toDouble(), p.RothPercent);
        EXPECT_DOUBLE_EQ(Value("select FedTSPRothDollar" + where).toDouble(), p.RothDollar);
    }
    // Every converted person's shares add up to the whole.
    for (int person : {11, 12, 15})
    {
        SCOPED_TRACE(person);
        const double total = Value(QStringLiteral("select sum(ALLOCATION) from TSPAllocInfo where PERSON_ID = %1").arg(person))
                                 .toDouble() +
                             Value(QStringLiteral("select sum(allocation) from TSPCustomAllocInfo where PERSON_ID = %1")
                                       .arg(person))
                                 .toDouble();
        EXPECT_NEAR(total, 100, 1e-9);
    }
    EXPECT_FALSE(StepRequired(1117));
    ForceUpdate(1117);   // does nothing once the column is there
    // A second conversion would take the person's 10 percent as the fund part, add the custom 5
    // again and turn this 30 into 20.
    EXPECT_NEAR(Value("select ALLOCATION from TSPAllocInfo where TSPALLOC_ID = 111").toDouble(), 30, 1e-9);
}

TEST_F(Steps1098Test, TSPConversionThatFailsLeavesNothingHalfDoneAndStaysPending)
{
    // The constraint accepts the stored percentages, the largest being 7, but rejects the 10 that
    // person 11 gets from the conversion. The step therefore fails in the middle of its work, not
    // at the start.
    Fixture(QString::fromLatin1(OldDomains1098) + "COMMIT;\n" + TSPTables + "COMMIT;\n" + TSPRows +
            "COMMIT;\nALTER TABLE PersonInfo ADD CONSTRAINT PERSONINFO_TSP_CK CHECK (FEDTSPPERCENT <= 9);\n");
    auto step = CreateStep(1117);
    ASSERT_TRUE(step);
    ASSERT_TRUE(step->RequiresUpdate());
    // UpdateDB is called directly, without ApplyStep, because the exception is the expected result
    // here and has to reach this line.
    EXPECT_ANY_THROW(step->UpdateDB({}));
    // The step is destroyed before the connection is opened again or rolled back, so nothing it
    // holds is still in use at that moment.
    step.reset();
    if (!FDB->IBConn().Connected())
        FDB->IBConn().Connect();
    // Discards whatever the failed run left in an open transaction. The checks below then see just
    // what is really stored, which must be the old state.
    FDB->IBConn().DefaultTransaction().Rollback();

    EXPECT_FALSE(FieldExists("TSPAllocInfo", "tempalloc"));
    EXPECT_FALSE(FieldExists("TSPCustomAllocInfo", "allocation"));
    EXPECT_TRUE(StepRequired(1117));
    // The original allocations in the order of their ids. A partly finished conversion would show
    // here as 30 and 20 for the first two rows instead of 60 and 40.
    EXPECT_EQ(Texts(Column("select ALLOCATION from TSPAllocInfo order by TSPALLOC_ID")),
              QStringList({"60", "40", "0", "100", "70", "30", "100", "100"}));
    EXPECT_EQ(Value("select FEDTSPPERCENT from PersonInfo where PERSON_ID = 11").toDouble(), 5.0);

    // Once the obstacle is gone the whole conversion runs.
    Exec("ALTER TABLE PersonInfo DROP CONSTRAINT PERSONINFO_TSP_CK");
    EXPECT_TRUE(ApplyStep(1117));
    EXPECT_NEAR(Value("select ALLOCATION from TSPAllocInfo where TSPALLOC_ID = 111").toDouble(), 30, 1e-9);
    EXPECT_EQ(Value("select FEDTSPPERCENT from PersonInfo where PERSON_ID = 11").toDouble(), 10.0);
}

// ---------------------------------------------------------------------------
// 1124: known-income account owner

TEST_F(Steps1098Test, KnownIncomeOwnerKeepsItsValuesUnderTheNewName)
{
    // Account 5 has owner 5, which the new domain does not allow. The column has to be converted
    // with this row in it.
    Fixture(OldShape({OldKnownIncome}) + "COMMIT;\nINSERT INTO KnownIncomeInfo VALUES (5, 'Odd', 5, 1);\n");
    QStringList status;
    EXPECT_TRUE(ApplyStep(1124, &status));
    EXPECT_FALSE(FieldExists("KnownIncomeInfo", "CLIENTSPOUSE_ID"));
    ExpectColumnsAsLatest("KnownIncomeInfo", {"ACTOWNER_ID"});
    QString check;
    ASSERT_TRUE(FDB->DomainExists("DM_RETIREACTOWNER", check));
    // Whitespace is collapsed before comparing, because Firebird returns the source text of the
    // check as it was written, with its line breaks and spaces.
    EXPECT_TRUE(check.simplified().contains("VALUE IN (0, 1, 2)", Qt::CaseInsensitive)) << check.toStdString();
    // The values move over unchanged, including the null and the 5 that does not fit the domain.
    // The step reports such a value but does not replace it with an owner of its own choice.
    EXPECT_EQ(Texts(Column("select ACTOWNER_ID from KnownIncomeInfo order by KNOWNINCOME_ID")),
              QStringList({"0", "1", "2", "<null>", "5"}));
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].startsWith("Known income account 5:")) << status[0].toStdString();
    // New values are held to the list.
    EXPECT_ANY_THROW(Exec("update KnownIncomeInfo set ACTOWNER_ID = 3 where KNOWNINCOME_ID = 1"));
    // The rejected update leaves its transaction open; it is ended here so that the next statement
    // starts clean.
    FDB->IBConn().DefaultTransaction().Rollback();
    Exec("update KnownIncomeInfo set ACTOWNER_ID = 1 where KNOWNINCOME_ID = 5");
    EXPECT_FALSE(StepRequired(1124));
    ForceUpdate(1124);
}

// ---------------------------------------------------------------------------
// The runner over the whole run

TEST_F(Steps1098Test, RunnerAppliesAndRecordsTheWholeRun)
{
    Fixture(AllOld());
    // The length is given explicitly because the bytes include a zero, at which a constructor
    // taking a plain C string would stop. The agent is inserted after the fixture, since the table
    // has to exist.
    InsertAgent(1, QByteArray("\x78\x9c\x00\xff", 4));
    QString error;
    ASSERT_TRUE(RunUpgrade(1098, 1127, false, &error)) << error.toStdString();
    const QVariantList recorded = Column("select VERSION_ID from VersionInfo order by VERSION_ID");
    QVariantList expected;
    for (int n = 1098; n <= 1127; ++n)
        if (n != 1108)
            expected << n;
    // Both sides are turned into texts, so the comparison does not depend on the integer type the
    // database returns. It checks that each step was recorded once, in the full range without
    // 1108.
    EXPECT_EQ(Texts(recorded), Texts(expected));
    // The Description column of VersionInfo holds the class name of the step, not the readable
    // text it is registered with.
    EXPECT_EQ(Value("select Description from VersionInfo where VERSION_ID = 1117").toString(), "TTSPAllocationUpdate");

    ExpectColumnsAsLatest("AgentInfo", {"settings"});
    ExpectColumnsAsLatest("StretchIRAInfo", {"ActTypeID"});
    ExpectColumnsAsLatest("PaycheckFederalInfo", {"IncludeSpouseAnnual", "IncludeClientAnnual", "UseYTDValues"});
    ExpectColumnsAsLatest("PersonInfo", {"FedTSPUseRothAct", "MilitaryYOSUnpurchased", "MILITARYYOSPURCHASED",
                                         "LifeExpectPercentile", "FERSSuppHasCOLA", "SSModelID",
                                         "DBDivorceReduceMethod", "PROFITSHARINGCLASSTSA", "PROFITSHARINGCLASS457"});
    ExpectColumnsAsLatest("PensionInfo", {"RETIREBUDGET", "USEDEFAULTACCUMRATE", "SLUSHFUNDROR"});
    ExpectColumnsAsLatest("TSPAllocInfo", {"RothAllocation", "RothContribPercent"});
    ExpectColumnsAsLatest("TSPCustomAllocInfo", {"allocation", "rothallocation", "RothContribDollar"});
    ExpectColumnsAsLatest("KnownIncomeInfo", {"ACTOWNER_ID", "SavePercent"});
    ExpectColumnsAsLatest("InterestCalcInfo", {"StartDate", "EndDate", "TaxRate"});
    ExpectTableAsLatest("GroupHist");
    ExpectTableAsLatest("SettingsInfo");
    EXPECT_FALSE(TableExists("SplitAnnuityInfo"));
    EXPECT_FALSE(TableExists("PaycheckProjInfo"));
    // Step 1118 creates this column and 1122 drops it again, so its absence shows that the later
    // step worked on the result of the earlier one.
    EXPECT_FALSE(FieldExists("SocialSecurityInfo", "IncludeCustom"));
    EXPECT_EQ(AgentSettings().value(1), std::optional<QByteArray>(QByteArray("\x78\x9c\x00\xff", 4)));

    // /UpdateDB: every step tests itself again; nothing is recorded twice
    // and filled values are not filled again.
    Exec("update PensionInfo set DefaultAccumRate = 8 where PENSION_ID = 1");
    Exec("update StretchIRAInfo set ActTypeID = 3 where STRETCHIRA_ID = 1");
    ASSERT_TRUE(RunUpgrade(1098, 1127, true, &error)) << error.toStdString();
    // Still 29 rows after two runs; a second set of records would double the count.
    EXPECT_EQ(VersionRows(1098, 1127), 29);
    EXPECT_EQ(Value("select DefaultAccumRate from PensionInfo where PENSION_ID = 1").toDouble(), 8.0);
    EXPECT_EQ(Value("select ActTypeID from StretchIRAInfo where STRETCHIRA_ID = 1").toInt(), 3);
}

TEST_F(Steps1098Test, RunnerStopsAtAFailingStepAndRecordsOnlyTheStepsBefore)
{
    // The new name of the military years is taken already.
    Fixture(OldShape({OldPersonInfo, OldInterestCalc}) +
            "COMMIT;\nALTER TABLE PersonInfo ADD MilitaryYOSUnpurchased DM_FLOAT;\n");
    QString error;
    // Step 1113 succeeds and 1114 fails, because it cannot rename MilitaryYOS to a name already in
    // use. InterestCalcInfo is part of the fixture so that step 1115 would have had work to do if
    // the runner had continued.
    EXPECT_FALSE(RunUpgrade(1113, 1116, false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Texts(Column("select VERSION_ID from VersionInfo order by 1")), QStringList({"1113"}));
    // The work of the step before the failure is kept, in line with its record in VersionInfo.
    EXPECT_TRUE(TableExists("ReportLogInfo"));
    EXPECT_TRUE(FieldExists("PersonInfo", "MilitaryYOS"));
    // StartDate is added by step 1115, so its absence shows that the runner did not go on past the
    // failing step.
    EXPECT_FALSE(FieldExists("InterestCalcInfo", "StartDate"));
    // The old column still holds its value, so the upgrade can be started again once the name is
    // free.
    EXPECT_DOUBLE_EQ(Value("select MilitaryYOS from PersonInfo where PERSON_ID = 1").toDouble(), 2.5);
}
