// Steps 1001 to 1031 (all but the federal-pension restructuring 1027, which
// has its own file): each on a fixture of the old shape with a few rows,
// compared with the latest schema, applied a second time, and the whole run
// through the upgrade runner.
#include "Steps1001To1031Fixture.h"

#include "database/DBUpdates.h"

#include <QDateTime>

using namespace Old1001;

namespace {
// One table of the latest schema that serves as the model for a case, with the columns to compare.
// A table may appear in several entries when its columns need different parts compared, as
// AgentInfo does in case 1018.
struct TLatestColumns
{
    const char* Table;
    QStringList Columns;
    // An entry that gives no third value compares type and domain. Case 1018 narrows LoginPassword
    // to spNotNull, because at that step its domain is still DM_VARCHAR20 and the latest schema
    // has a wider column.
    int Parts = spType | spDomain;
};

// The expected domain as a literal, for a column that cannot be compared with the latest schema
// because it is gone there.
struct TDomainOf
{
    const char* Table;
    const char* Column;
    // Write it in upper case: the test upper-cases the domain it finds, but not this text.
    const char* Domain;
};

// A query and the text its first row must give. Several columns are joined by '/', so a row of 0,
// 0, F, 0 is expected as "0/0/F/0".
struct TCheck
{
    const char* SQL;
    // "<null>" stands for a null value and also for a query without rows, since TextOf gives the
    // same text for both. A check that must tell them apart needs a count(*).
    const char* Expected;
};

// One step with its fixture and its expectations. The table fills it by position, so a new field
// in the middle shifts the values of all the cases.
struct TStepCase
{
    int Number;
    // The base tables the step works on, created in this order. It is empty for a step that needs
    // none, or whose table comes from Rows.
    std::vector<const char*> Pieces;
    // True adds the domains that earlier steps would have made. It stays false for a step whose
    // own domain is under test: 1001, 1011 and 1018 check DM_TF_T, DM_INTEGER and DM_VARCHAR20,
    // which would otherwise come from the fixture.
    bool StepDomains;
    // It runs after the COMMIT that ends OldSchema. If it creates a table itself it needs a
    // further COMMIT before its rows, as GroupInfo1005 has.
    const char* Rows;   // SQL after the schema (rows, or tables of an earlier step)
    // Used twice: after the single step, and again after the whole run in
    // RunnerAppliesAndRecordsTheWholeRun. What stands here must therefore hold at both moments.
    std::vector<TLatestColumns> Latest;
    std::vector<TDomainOf> Domains;   // columns the latest schema has no more
    // Run after the step and once more after a second UpdateDB, so the queries must only read and
    // must not depend on being run once.
    std::vector<TCheck> Checks;
};

// googletest finds this by argument lookup when it prints a parameter, so it has to stay in the
// namespace of TStepCase. Without it a failure would show the bytes of the struct.
void PrintTo(const TStepCase& aCase, std::ostream* aOut)
{
    *aOut << "step " << aCase.Number;
}

// Type, domain and default together. The not-null flag is not part of it; a case that wants it
// names spNotNull, as 1018 does.
constexpr int spAll = spType | spDomain | spDefault;

// GROUPINFO as step 1014 finds it: NOTES is a plain blob without a named domain. One row has a
// note and one has null, so the conversion has to carry both over. The inserts name no columns and
// depend on the column order above.
const char* const GroupInfo1005 =
    "CREATE TABLE GROUPINFO (GROUP_ID DM_KEY NOT NULL, GROUP_NAME VARCHAR(50), GROUP_DATE DM_DATETIME, "
    "NOTES BLOB SUB_TYPE 1, CONSTRAINT GROUPINFO_PK PRIMARY KEY (GROUP_ID));\n"
    "COMMIT;\n"
    "INSERT INTO GROUPINFO VALUES (1, 'Teachers', '2020-01-01', 'first note');\n"
    "INSERT INTO GROUPINFO VALUES (2, 'Nurses', '2020-02-01', NULL);\n";

// The table is built at the first call and lives to the end of the program, so the reference stays
// valid for the test generator and for the whole-run test. Steps 1027 and 1029 have no entry: 1027
// is tested in its own file and 1029 by the generator cases further down.
const std::vector<TStepCase>& StepCases()
{
    // Several checks separate the column default from what the step writes into existing rows. In
    // 1001 the old row 2 keeps its nulls, although new rows get 'T'. In 1010 the existing row gets
    // an AnnuityMinValue of 5000 while the column default is 0. In 1005 NOTES is compared by type
    // alone, because it has a system-named domain until 1014 changes it. In 1017 GEN_ID with 0
    // reads the generator without moving it, so the check can be repeated.
    static const std::vector<TStepCase> cases = {
        {1001,
         {EmployerInfo},
         false,
         "INSERT INTO EmployerInfo (EMPLOYER_ID, SUBTRACTSTATEAFTER125, SUBTRACTLOCALAFTERTSA) VALUES (1, 'F', 'T');\n"
         "INSERT INTO EmployerInfo (EMPLOYER_ID) VALUES (2);\n",
         {{"EmployerInfo",
           {"SUBTRACTSTATEAFTER125", "SUBTRACTSTATEAFTER457", "SUBTRACTSTATEAFTERPRETAX", "SUBTRACTSTATEAFTERTSA",
            "SUBTRACTLOCALAFTER125", "SUBTRACTLOCALAFTER457", "SUBTRACTLOCALAFTERPRETAX", "SUBTRACTLOCALAFTERTSA"},
           spAll}},
         {},
         {{"select SUBTRACTSTATEAFTER125 from EmployerInfo where EMPLOYER_ID = 1", "F"},
          {"select SUBTRACTLOCALAFTERTSA from EmployerInfo where EMPLOYER_ID = 1", "T"},
          {"select SUBTRACTSTATEAFTER125 from EmployerInfo where EMPLOYER_ID = 2", "<null>"},
          {"select RDB$VALIDATION_SOURCE from RDB$FIELDS where RDB$FIELD_NAME = 'DM_TF_T'",
           "CHECK (VALUE IN ('F', 'T'))"}}},
        {1003,
         {PersonInfo},
         false,
         "INSERT INTO PersonInfo (PERSON_ID, ANNUALINCOME) VALUES (1, 1000);\n",
         {{"PersonInfo", {"DCERPercent", "DCERMatchPercent", "DCERPercentMatchMax", "DCERDollarMatchMax"}, spAll}},
         {},
         {{"select DCERPercent from PersonInfo where PERSON_ID = 1", "<null>"},
          {"select ANNUALINCOME from PersonInfo where PERSON_ID = 1", "1000"}}},
        {1004,
         {EmployerInfo},
         false,
         "INSERT INTO EmployerInfo (EMPLOYER_ID) VALUES (1);\nINSERT INTO EmployerInfo (EMPLOYER_ID) VALUES (2);\n",
         {{"EmployerInfo", {"PrimaryTSAType", "SecondaryTSAType"}, spAll}},
         {},
         {{"select count(*) from EmployerInfo where PrimaryTSAType = 0 and SecondaryTSAType = 0", "2"}}},
        {1005,
         {ClientInfo},
         false,
         "INSERT INTO ClientInfo (CLIENT_ID) VALUES (1);\n",
         {{"GROUPINFO", {"GROUP_ID", "Group_Name", "Group_Date"}},
          {"GROUPINFO", {"NOTES"}, spType},
          {"CLIENTGROUPLIST", {"Client_Id", "GROUP_ID"}}},
         {},
         {{"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'GROUPINFO' and "
           "RDB$FIELD_NAME = 'NOTES' and RDB$FIELD_SOURCE starting with 'RDB$'",
           "1"},
          {"select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = 'GEN_GROUP_ID'", "1"},
          {"select RDB$RELATION_NAME from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'TRIG_GROUPINFO_BI'", "GROUPINFO"},
          {"select RDB$CONSTRAINT_TYPE from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'GROUPINFO_PK'",
           "PRIMARY KEY"},
          {"select RDB$CONSTRAINT_TYPE from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'CLIENTGROUPLIST_CT1'",
           "UNIQUE"}}},
        {1006,
         {PersonInfo, PensionInfo},
         false,
         "INSERT INTO PersonInfo (PERSON_ID) VALUES (1);\nINSERT INTO PensionInfo (PENSION_ID) VALUES (1);\n",
         {{"PersonInfo", {"DB_DROP_Months", "DB_DROP_Rate", "DB_DROP_Balance_Known", "DB_DROP_Balance"}, spAll},
          {"PensionInfo", {"Client_Need", "FirstRetireNeed", "BothRetireNeed", "LastSurvivorNeed"}, spAll}},
         {},
         {{"select DB_DROP_Months, DB_DROP_Rate, DB_DROP_Balance_Known, DB_DROP_Balance from PersonInfo", "0/0/F/0"},
          {"select count(*) from PensionInfo where Client_Need = 80 and FirstRetireNeed = 80 and BothRetireNeed = 80 "
           "and LastSurvivorNeed = 80",
           "1"}}},
        {1007,
         {PersonInfo},
         false,
         "INSERT INTO PersonInfo (PERSON_ID) VALUES (1);\n",
         {{"PersonInfo", {"DB_Selected_Option"}, spAll}},
         {},
         {{"select DB_Selected_Option from PersonInfo", "0"}}},
        {1008,
         {ClientInfo},
         false,
         "INSERT INTO ClientInfo (CLIENT_ID) VALUES (1);\n",
         {{"ClientNotes", {"CLIENTNOTE_ID", "CLIENT_ID", "CREATED_DATETIME", "MODIFIED_DATETIME", "NOTE", "NOTETYPE"}},
          {"NoteTypes", {"NoteType_ID", "NoteType_Name"}},
          {"StatusTypes", {"StatusType_ID", "StatusType_Name"}},
          {"ContactTypes", {"ContactType_ID", "ContactType_Name"}},
          {"KeywordTypes", {"KeywordType_ID", "KeywordType_Name"}},
          {"ClientInfo", {"STATUSTYPE_ID"}}},
         {},
         {{"select count(*) from NoteTypes", "3"},
          {"select count(*) from StatusTypes", "2"},
          {"select count(*) from ContactTypes", "0"},
          {"select count(*) from KeywordTypes", "0"},
          {"select RDB$NULL_FLAG from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'CLIENTNOTES' and "
           "RDB$FIELD_NAME = 'CLIENT_ID'",
           "1"},
          {"select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME in ('CLIENTNOTES_PK', "
           "'NOTETYPES_PK', 'STATUSTYPES_PK', 'CONTACTTYPES_PK', 'KEYWORDTYPES_PK') and RDB$CONSTRAINT_TYPE = "
           "'PRIMARY KEY'",
           "5"},
          {"select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME in ('GEN_CLIENTNOTE_ID', 'GEN_NOTETYPE_ID', "
           "'GEN_STATUSTYPE_ID', 'GEN_CONTACTTYPE_ID', 'GEN_KEYWORDTYPE_ID')",
           "5"},
          {"select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME in ('TRIG_CLIENTNOTES_BI', 'TRIG_CLIENTNOTES_BU', "
           "'TRIG_NOTETYPES_BI', 'TRIG_STATUSTYPES_BI', 'TRIG_CONTACTTYPES_BI', 'TRIG_KEYWORDTYPES_BI')",
           "6"}}},
        {1010,
         {SplitAnnuityInfo},
         false,
         "INSERT INTO SplitAnnuityInfo (SPLITANNUITY_ID) VALUES (1);\n",
         {},
         {{"SplitAnnuityInfo", "AnnuityRate", "DM_FLOAT"}, {"SplitAnnuityInfo", "AnnuityMinValue", "DM_FLOAT"}},
         {{"select AnnuityRate, AnnuityMinValue from SplitAnnuityInfo", "0/5000"},
          {"select RDB$DEFAULT_SOURCE from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'SPLITANNUITYINFO' and "
           "RDB$FIELD_NAME = 'ANNUITYMINVALUE'",
           "DEFAULT 0"}}},
        {1011,
         {},
         false,
         "",
         {},
         {},
         {{"select RDB$FIELD_TYPE from RDB$FIELDS where RDB$FIELD_NAME = 'DM_INTEGER'", "8"},
          {"select RDB$DEFAULT_SOURCE from RDB$FIELDS where RDB$FIELD_NAME = 'DM_INTEGER'", "DEFAULT 0"}}},
        {1012,
         {PaycheckInfo, AltPaycheckInfo, EmployerInfo},
         true,
         "INSERT INTO PaycheckInfo (PAYCHECK_ID) VALUES (1);\nINSERT INTO AltPaycheckInfo (ALTPAYCHECK_ID) VALUES (1);\n"
         "INSERT INTO EmployerInfo (EMPLOYER_ID) VALUES (1);\n",
         {{"AltPaycheckInfo", {"RothTSADollar", "RothTSAPercent", "Roth457Dollar", "Roth457Percent"}},
          {"PaycheckInfo", {"RothTSADollar", "RothTSAPercent", "Roth457Dollar", "Roth457Percent"}},
          {"EmployerInfo", {"RothEETSAMethod", "RothEE457Method"}}},
         {},
         {{"select RothTSADollar, RothTSAPercent, Roth457Dollar, Roth457Percent from PaycheckInfo", "0/0/0/0"},
          {"select RothTSADollar, RothTSAPercent, Roth457Dollar, Roth457Percent from AltPaycheckInfo", "0/0/0/0"},
          {"select RothEETSAMethod, RothEE457Method from EmployerInfo", "0/0"}}},
        {1014,
         {},
         false,
         GroupInfo1005,
         {{"GROUPINFO", {"GROUP_ID", "Group_Name", "Group_Date", "NOTES"}}},
         {},
         {{"select NOTES from GROUPINFO where GROUP_ID = 1", "first note"},
          {"select NOTES from GROUPINFO where GROUP_ID = 2", "<null>"},
          {"select RDB$FIELD_POSITION from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'GROUPINFO' and "
           "RDB$FIELD_NAME = 'NOTES'",
           "3"}}},
        {1015,
         {PersonInfo},
         false,
         "INSERT INTO PersonInfo (PERSON_ID) VALUES (1);\n",
         {{"PersonInfo", {"DCRate", "DCBalance"}, spAll}},
         {},
         {{"select DCRate, DCBalance from PersonInfo", "0/0"}}},
        {1016,
         {MEAInfo},
         true,
         "INSERT INTO MEAInfo (MEA_ID) VALUES (1);\nINSERT INTO MEAInfo (MEA_ID) VALUES (2);\n",
         {{"MEAInfo", {"EmployerNonProfit"}, spAll}},
         {{"MEAInfo", "PayPerYear", "DM_INTEGER"}},
         {{"select count(*) from MEAInfo where EmployerNonProfit = 'T' and PayPerYear = 12", "2"}}},
        {1017,
         {},
         false,
         "",
         {{"CustomPlanInfo", {"CUSTOMPLAN_ID", "CUSTOMPLANNAME", "VISIBLE", "DATA"}, spAll}},
         {},
         {{"select GEN_ID(GEN_CUSTOMPLAN_ID, 0) from RDB$DATABASE", "10000000"},
          {"select RDB$RELATION_NAME from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'TRIG_CUSTOMPLANINFO_BI'",
           "CUSTOMPLANINFO"},
          {"select count(*) from RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME = 'CUSTOMPLANINFO' and "
           "RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'",
           "0"}}},
        {1018,
         {AgentInfo},
         false,
         "INSERT INTO AgentInfo (AGENT_ID, AGENTNAME) VALUES (1, 'Ann');\n"
         "INSERT INTO AgentInfo (AGENT_ID, AGENTNAME) VALUES (2, 'Bob');\n",
         // The password column is widened later for password hashes (step 1225).
         {{"AgentInfo", {"LoginName", "AdminRights"}, spType | spDomain | spNotNull},
          {"AgentInfo", {"LoginPassword"}, spNotNull}},
         {},
         {{"select count(*) from AgentInfo where LoginName = '' and LoginPassword = '' and AdminRights = 'T'", "2"},
          {"select RDB$FIELD_TYPE from RDB$FIELDS where RDB$FIELD_NAME = 'DM_VARCHAR20'", "37"},
          {"select trim(RDB$FIELD_SOURCE) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'AGENTINFO' and "
           "RDB$FIELD_NAME = 'LOGINPASSWORD'",
           "DM_VARCHAR20"}}},
        {1019,
         {EmployerInfo},
         true,
         "INSERT INTO EmployerInfo (EMPLOYER_ID) VALUES (1);\n",
         {{"EmployerInfo", {"CustomTSAPlan_ID", "Custom457Plan_ID"}}},
         {},
         {{"select RDB$VALIDATION_SOURCE from RDB$FIELDS where RDB$FIELD_NAME = 'DM_ERRETIREPLANMETHOD'",
           "CHECK (VALUE IN (0, 1, 2))"}}},
        {1020,
         {},
         true,
         "",
         {{"RothIRAInfo",
           {"RothIRA_ID", "CLIENT_ID", "IllustrationType_ID", "TaxBracketBefore", "TaxBracketAfter",
            "RolloverMethod_ID", "RolloverValue", "RolloverYears", "DepPerYear", "ActType_ID", "DepositAmt",
            "DepositGrowth", "InterestRate", "ActValue"}}},
         {},
         {{"select RDB$CONSTRAINT_TYPE from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'ROTHIRAINFO_PK'",
           "PRIMARY KEY"},
          {"select count(*) from RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME = 'ROTHIRAINFO' and "
           "RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'",
           "0"},
          {"select RDB$RELATION_NAME from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'TRIG_ROTHIRAINFO_BI'",
           "ROTHIRAINFO"}}},
        {1021,
         {StretchIRAInfo},
         true,
         "INSERT INTO StretchIRAInfo (STRETCHIRA_ID) VALUES (1);\n",
         {{"StretchIRAInfo", {"BalanceDate_ID"}}},
         {},
         {{"select BalanceDate_ID from StretchIRAInfo", "0"}}},
        {1022,
         {PaycheckProjInfo},
         false,
         "INSERT INTO PaycheckProjInfo (PAYCHECKPROJ_ID) VALUES (1);\n",
         {},
         {{"PaycheckProjInfo", "Roth1", "DM_FLOAT"}, {"PaycheckProjInfo", "Roth2", "DM_FLOAT"}},
         {{"select Roth1, Roth2 from PaycheckProjInfo", "0/0"}}},
        {1025,
         {SavingsInfo},
         true,
         "INSERT INTO SavingsInfo (SAVINGS_ID, BALANCE) VALUES (1, 2500);\n",
         {{"SavingsInfo", {"DistStartMethod_ID", "DistStartValue"}}},
         {},
         {{"select DistStartMethod_ID from SavingsInfo", "0"},
          {"select DistStartValue from SavingsInfo", "<null>"},
          {"select BALANCE from SavingsInfo", "2500"}}},
        {1028,
         {ClientInfo},
         true,
         "",
         {{"LOANINFO",
           {"LOAN_ID", "CLIENT_ID", "ACT_BALANCE", "PAYPERYEAR", "DEPPERYEAR", "DEPOSIT", "GROWTH", "RATEOFRETURN",
            "TAXBACKET", "LOANRATE", "LOANABLEPERCENT", "CURRENT_LOAN", "LOANBALANCE", "LOANPAYMENT", "INCREASE_TO_TSA",
            "BASE_RATE"}},
          {"LoanActInfo", {"LOANACT_ID", "CLIENT_ID", "ACTTYPE_ID", "ACTNAME", "BALANCE", "PAYMENT", "APR"}}},
         {},
         {{"select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME in ('LOANINFO_PK', "
           "'LOANACTINFO_PK', 'LOANINFO_FK1', 'LOANACTINFO_FK1')",
           "4"},
          {"select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME in ('TRIG_LOANINFO_BI', 'TRIG_LOANACTINFO_BI')",
           "2"}}},
        {1030,
         {ClientInfo},
         true,
         "",
         {{"CashInfusionInfo", {"CASHINFUSION_ID", "CLIENT_ID", "Trigger_Id", "Trigger_Value", "Growth", "DistValue"}},
          {"CashInfusionInfo", {"FUND_NAME"}, spType}},
         {},
         {{"select RDB$CONSTRAINT_TYPE from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = "
           "'CASHINFUSIONINFO_PK'",
           "PRIMARY KEY"},
          {"select count(*) from RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME = 'CASHINFUSIONINFO' and "
           "RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'",
           "1"},
          {"select RDB$RELATION_NAME from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'TRIG_CASHINFUSIONINFO_BI'",
           "CASHINFUSIONINFO"}}},
        {1031,
         {},
         false,
         "",
         {{"ImportSettingsInfo", {"IMPORTSETTINGS_ID", "Created_Datetime", "Updated_Datetime", "Name", "Settings"}}},
         {},
         {{"select count(*) from RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME = 'IMPORTSETTINGSINFO'", "0"},
          {"select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME in ('TRIG_IMPORTSETTINGSINFO_BI', "
           "'TRIG_IMPORTSETTINGSINFO_BU')",
           "2"}}},
    };
    return cases;
}

// Joins the query helpers of Steps1001Test with a parameter, so that each entry of StepCases
// becomes a test of its own.
class Steps1001CaseTest : public Steps1001Test, public ::testing::WithParamInterface<TStepCase>
{
protected:
    // The test calls it before and after the repeated UpdateDB; the same answers both times show
    // that the repetition changed nothing the checks look at.
    void ExpectChecks(const TStepCase& aCase)
    {
        for (const TCheck& check : aCase.Checks)
        {
            const QString have = TextOf(QString::fromLatin1(check.SQL));
            // A null pointer is taken as "<null>". It needs its own branch because fromLatin1
            // turns a null pointer into an empty string, which would not equal that text. The
            // cases above write the text out.
            if (check.Expected)
                EXPECT_EQ(have, QString::fromLatin1(check.Expected)) << check.SQL;
            else
                EXPECT_EQ(have, QStringLiteral("<null>")) << check.SQL;
        }
    }
};
}   // namespace

// The step on its old shape: needed, applied, as the latest schema, data
// filled; then not needed, and its UpdateDB once more (as the check-all run
// would) changes nothing.
TEST_P(Steps1001CaseTest, BringsTheOldShapeToTheLatestOnce)
{
    // A reference into the static table of StepCases, so nothing is copied and it stays valid
    // throughout the test.
    const TStepCase& c = GetParam();
    // Schema first, then its COMMIT, then the rows: Firebird does not accept rows for a table
    // whose creation is not yet committed.
    Script(OldSchema(c.Pieces, c.StepDomains) + QString::fromLatin1(c.Rows));
    // Asserted before anything is applied: if the step did not see the old shape, the comparisons
    // below would say nothing about its work.
    ASSERT_TRUE(StepRequired(c.Number));
    // ApplyStep answers false when the step finds nothing to do, so true here means that it ran.
    ASSERT_TRUE(ApplyStep(c.Number));

    // The expectation is read from the latest schema and not written down here. A later step that
    // changes one of these columns therefore breaks the comparison, and the entry must then narrow
    // its Parts or move to Domains.
    for (const TLatestColumns& latest : c.Latest)
        ExpectColumnsAsLatest(QString::fromLatin1(latest.Table), latest.Columns, latest.Parts);
    // For columns such as SplitAnnuityInfo.AnnuityRate, which the latest schema has no more; only
    // the domain is compared.
    for (const TDomainOf& d : c.Domains)
        EXPECT_EQ(Shape(d.Table, d.Column).Domain.toUpper(), QString::fromLatin1(d.Domain))
            << d.Table << "." << d.Column;
    ExpectChecks(c);

    // The step must recognise its own result. If it still answered true, a later check would take
    // the finished database for an old one.
    EXPECT_FALSE(StepRequired(c.Number));
    {
        // The same checks run twice in this test; the trace tells in a failure message that it
        // came from the second round.
        SCOPED_TRACE("UpdateDB once more");
        // A new step object, so nothing remembered by the first one can help. UpdateDB is called
        // directly and the answer of RequiresUpdate is passed over.
        auto step = CreateStep(c.Number);
        ASSERT_TRUE(step);
        // A step that created its objects without looking for them first would throw here, because
        // they already exist.
        EXPECT_NO_THROW(step->UpdateDB({}));
        // The step may return with the connection open or closed. An open one has its work
        // committed, a closed one is opened again; either way the checks that follow have a
        // connection to read from.
        if (FDB->IBConn().Connected())
            FDB->IBConn().DefaultTransaction().Commit();
        else
            FDB->IBConn().Connect();
        // For example, the NoteTypes of 1008 must still number 3 and not 6.
        ExpectChecks(c);
    }
}

// Evaluates StepCases once and makes a test for each entry, so a new step needs just a new entry
// in the table.
INSTANTIATE_TEST_SUITE_P(Steps1001, Steps1001CaseTest, ::testing::ValuesIn(StepCases()),
                         [](const ::testing::TestParamInfo<TStepCase>& aInfo) {
                             // The suffix must be unique and consist of letters, digits and
                             // underscores. Entry 1001 becomes Step1001; a second entry with the
                             // same number would clash.
                             return "Step" + std::to_string(aInfo.param.Number);
                         });

// Reads the registered descriptors and opens no database itself. The class names are compared
// letter by letter, since the name also ends up in the database: the whole-run test finds
// "TFederalPension" as the description of 1027 in VersionInfo.
TEST_F(Steps1001Test, DescriptorsCarryTheClassNamesAndTexts)
{
    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    // The same 25 numbers as in Run1001Numbers. A step added to this range has to be entered in
    // both, and in StepCases if it fits that pattern.
    const QList<QPair<int, QString>> expected = {{1001, "TUpdateEmloyerInfoDefaultPreTaxValues"},
                                                 {1003, "TAddPersonCustomER401kFields"},
                                                 {1004, "TUpdateEmployerInfoERTSATypes"},
                                                 {1005, "TAddGroupTableList"},
                                                 {1006, "TAddPersonDBDropFields"},
                                                 {1007, "TAddPersonDBSelectedDBOptionField"},
                                                 {1008, "TAddClientNoteTables"},
                                                 {1010, "TAlterSplitAnnnuity"},
                                                 {1011, "TIntegerDomain"},
                                                 {1012, "TRothPaycheckActs"},
                                                 {1014, "TGroupInfoUpdate"},
                                                 {1015, "TPensionDCSingleAct"},
                                                 {1016, "TMEAEmployerNonProfit"},
                                                 {1017, "TCustomPensionPlans"},
                                                 {1018, "TAgentLogin"},
                                                 {1019, "TERCustomTSAPlans"},
                                                 {1020, "TRothCalculators"},
                                                 {1021, "TStretchIRABalanceDate"},
                                                 {1022, "TPaycheckProjectionRoth"},
                                                 {1025, "TPensionSavingsStartDist"},
                                                 {1027, "TFederalPension"},
                                                 {1028, "TLoanMinimizer"},
                                                 {1029, "TPaycheckProjectionsID"},
                                                 {1030, "TCashInfusionAct"},
                                                 {1031, "TImportSettingsTable"}};
    for (const auto& e : expected)
    {
        const int i = list.IndexByUpdateNumber(e.first);
        // An unknown number gives a negative index. The assertion leaves the test at that point,
        // before the index is used on the list.
        ASSERT_GE(i, 0) << e.first;
        EXPECT_EQ(list[i].ClassName, e.second);
        // No step of this range may ask for an encryption password.
        EXPECT_FALSE(list[i].RequiresEncryptionPassword);
    }
    // The numbers of the range that have no step. With the 25 above they make up 1001 to 1031
    // without a gap, so a step that takes one of them shows up here.
    for (int n : {1002, 1009, 1013, 1023, 1024, 1026})
        EXPECT_LT(list.IndexByUpdateNumber(n), 0) << n;
    // The index can be used unchecked, because the loop above has already asserted that 1027 and
    // 1031 are registered.
    EXPECT_EQ(list[list.IndexByUpdateNumber(1027)].Description,
              "Updating database adding fields for working with new pension plan data structure.");
    EXPECT_EQ(list[list.IndexByUpdateNumber(1031)].Description, "Creating table for saving import settings");
}

// --- behaviour of what the steps create ----------------------------------

TEST_F(Steps1001Test, EmployerFlagsDefaultToTrueAndOddValuesAreKeptAndReported)
{
    // The old columns are plain CHAR(1) without a check, so 'X' can be stored. 'F' is a valid
    // value and the other six flags stay null; neither may be reported.
    Script(
        OldSchema({EmployerInfo}) +
        "INSERT INTO EmployerInfo (EMPLOYER_ID, SUBTRACTSTATEAFTERTSA, SUBTRACTLOCALAFTER457) VALUES (1, 'X', 'F');\n");
    QStringList status;
    // The odd value does not make the step fail; it goes on and leaves a message in status.
    ASSERT_TRUE(ApplyStep(1001, &status));
    EXPECT_EQ(TextOf("select SUBTRACTSTATEAFTERTSA from EmployerInfo where EMPLOYER_ID = 1"), "X");
    // Exactly one message: for the 'X', and none for the 'F' or the null flags.
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status[0].contains("SUBTRACTSTATEAFTERTSA")) << status[0].toStdString();

    // The row is inserted after the step and names no flag, so the values read below come from the
    // new column defaults. Rows from before the step do not get them.
    Exec("insert into EmployerInfo (EMPLOYER_ID) values (2)");
    // All eight flags are read, because a default missing on a single column would not show in the
    // others.
    for (const char* field :
         {"SUBTRACTSTATEAFTER125", "SUBTRACTSTATEAFTER457", "SUBTRACTSTATEAFTERPRETAX", "SUBTRACTSTATEAFTERTSA",
          "SUBTRACTLOCALAFTER125", "SUBTRACTLOCALAFTER457", "SUBTRACTLOCALAFTERPRETAX", "SUBTRACTLOCALAFTERTSA"})
        EXPECT_EQ(TextOf(QStringLiteral("select %1 from EmployerInfo where EMPLOYER_ID = 2").arg(field)), "T") << field;
    // New values must pass the check for 'F' or 'T', although the stored 'X' was left in place.
    EXPECT_THROW(Exec("update EmployerInfo set SUBTRACTSTATEAFTER125 = 'Y' where EMPLOYER_ID = 2"), Exception);
}

// Both columns exist here and a null in one of them is enough to make step 1004 required. Applying
// it does not fill that null, so it stays required until the data changes.
TEST_F(Steps1001Test, TSATypesWithNullsAreTestedButLeftAlone)
{
    // The null is written explicitly, which overrides the DEFAULT 0 of the column; leaving the
    // column out would have stored 0. The COMMIT makes the added columns usable for the inserts.
    Script(OldSchema({EmployerInfo}) +
           "ALTER TABLE EmployerInfo ADD PrimaryTSAType INTEGER DEFAULT 0;\n"
           "ALTER TABLE EmployerInfo ADD SecondaryTSAType INTEGER DEFAULT 0;\n"
           "COMMIT;\n"
           "INSERT INTO EmployerInfo (EMPLOYER_ID, PrimaryTSAType, SecondaryTSAType) VALUES (1, 2, NULL);\n"
           "INSERT INTO EmployerInfo (EMPLOYER_ID, PrimaryTSAType, SecondaryTSAType) VALUES (2, 1, 3);\n");
    EXPECT_TRUE(ApplyStep(1004));
    // The stored 2 and the null next to it are both as before; neither was reset to 0.
    EXPECT_EQ(TextOf("select PrimaryTSAType, SecondaryTSAType from EmployerInfo where EMPLOYER_ID = 1"), "2/<null>");
    EXPECT_EQ(TextOf("select PrimaryTSAType, SecondaryTSAType from EmployerInfo where EMPLOYER_ID = 2"), "1/3");
    // Still true straight after the step, because row 1 still holds its null.
    EXPECT_TRUE(StepRequired(1004));

    // With the null gone and nothing else changed the step is no longer needed, so the null was
    // the sole reason.
    Exec("update EmployerInfo set SecondaryTSAType = 0 where SecondaryTSAType is null");
    EXPECT_FALSE(StepRequired(1004));
}

// Covers the trigger of GROUPINFO and the constraints of CLIENTGROUPLIST: the pair must be unique,
// the client must exist, and deleting either side deletes the link.
TEST_F(Steps1001Test, GroupsGetKeyAndDateAndClientLinksFollowDeletes)
{
    Script(OldSchema({ClientInfo}) + "INSERT INTO ClientInfo (CLIENT_ID) VALUES (1);\n"
                                     "INSERT INTO ClientInfo (CLIENT_ID) VALUES (2);\n");
    ASSERT_TRUE(ApplyStep(1005));
    // Key and date are left out, so the insert trigger has to supply both.
    Exec("insert into GROUPINFO (GROUP_NAME) values ('Teachers')");
    // Here both are given. The trigger must leave them alone, which the year 2001 shows below.
    Exec("insert into GROUPINFO (GROUP_ID, GROUP_NAME, GROUP_DATE) values (50, 'Nurses', '2001-02-03')");
    EXPECT_EQ(TextOf("select GROUP_ID from GROUPINFO where GROUP_NAME = 'Teachers'"), "1");
    EXPECT_EQ(TextOf("select count(*) from GROUPINFO where GROUP_NAME = 'Teachers' and GROUP_DATE is not null"), "1");
    EXPECT_EQ(TextOf("select extract(year from GROUP_DATE) from GROUPINFO where GROUP_ID = 50"), "2001");

    // Three links, (1,1), (2,1) and (1,50): each client and each group can occur more than once,
    // just not the same pair.
    Exec("insert into CLIENTGROUPLIST (CLIENT_ID, GROUP_ID) values (1, 1)");
    Exec("insert into CLIENTGROUPLIST (CLIENT_ID, GROUP_ID) values (2, 1)");
    Exec("insert into CLIENTGROUPLIST (CLIENT_ID, GROUP_ID) values (1, 50)");
    // The pair (1,1) is there already, so the unique constraint refuses it.
    EXPECT_THROW(Exec("insert into CLIENTGROUPLIST (CLIENT_ID, GROUP_ID) values (1, 1)"), Exception);
    // Ends the transaction in which the insert failed, so that the next statement starts in a new
    // one.
    FDB->IBConn().DefaultTransaction().Rollback();
    // There is no client 9, so this time the reference refuses the row and not the unique
    // constraint.
    EXPECT_THROW(Exec("insert into CLIENTGROUPLIST (CLIENT_ID, GROUP_ID) values (9, 1)"), Exception);
    FDB->IBConn().DefaultTransaction().Rollback();

    // Takes the link (2,1) with it; (1,1) and (1,50) remain.
    Exec("delete from ClientInfo where CLIENT_ID = 2");
    EXPECT_EQ(TextOf("select count(*) from CLIENTGROUPLIST"), "2");
    // The same from the other side: (1,50) goes with its group and (1,1) is left.
    Exec("delete from GROUPINFO where GROUP_ID = 50");
    EXPECT_EQ(TextOf("select count(*) from CLIENTGROUPLIST"), "1");
}

// Goes through what step 1008 creates in use: the rows it brings along, the note triggers, and the
// two different delete rules for clients and for statuses.
TEST_F(Steps1001Test, NoteListsStampsAndStatusReferences)
{
    Script(OldSchema({ClientInfo}) + "INSERT INTO ClientInfo (CLIENT_ID) VALUES (1);\n"
                                     "INSERT INTO ClientInfo (CLIENT_ID) VALUES (2);\n");
    ASSERT_TRUE(ApplyStep(1008));
    // Names and keys are read in two queries with the same order, so together they fix which key
    // belongs to which name: 1 General, 2 Personal, 3 Transaction.
    EXPECT_EQ(Column("select NoteType_Name from NoteTypes order by NoteType_ID"),
              QVariantList({"General", "Personal", "Transaction"}));
    EXPECT_EQ(Column("select NoteType_ID from NoteTypes order by NoteType_ID"), QVariantList({1, 2, 3}));
    EXPECT_EQ(Column("select StatusType_Name from StatusTypes order by StatusType_ID"),
              QVariantList({"Active", "Inactive"}));

    // Notes: keys and both stamps on insert; the modification stamp on update.
    Exec("insert into ClientNotes (CLIENT_ID, NOTE, NOTETYPE) values (1, 'called', 'General')");
    // The insert gave no key; 1 is the first number from the generator.
    EXPECT_EQ(TextOf("select CLIENTNOTE_ID from ClientNotes"), "1");
    EXPECT_EQ(TextOf("select count(*) from ClientNotes where CREATED_DATETIME is not null and MODIFIED_DATETIME is "
                     "not null"),
              "1");
    // The update tries to set the stamp to the year 2000 itself. The update trigger has to win, so
    // the year read next must be later.
    Exec("update ClientNotes set MODIFIED_DATETIME = '2000-01-01', NOTE = 'called back'");
    EXPECT_GT(Value("select extract(year from MODIFIED_DATETIME) from ClientNotes").toInt(), 2000);
    // CLIENT_ID is missing, and the column allows no null.
    EXPECT_THROW(Exec("insert into ClientNotes (NOTE) values ('no client')"), Exception);
    FDB->IBConn().DefaultTransaction().Rollback();

    // A status in use: deleting it clears the client's reference.
    Exec("update ClientInfo set STATUSTYPE_ID = 2 where CLIENT_ID = 2");
    // Client 2 refers to this status, yet the delete goes through because the reference is SET
    // NULL.
    Exec("delete from StatusTypes where StatusType_ID = 2");
    EXPECT_EQ(TextOf("select STATUSTYPE_ID from ClientInfo where CLIENT_ID = 2"), "<null>");
    // Both clients must still be there: with CASCADE in place of SET NULL, client 2 would have
    // gone with the status.
    EXPECT_EQ(TextOf("select count(*) from ClientInfo"), "2");

    // Deleting a client deletes its notes.
    Exec("delete from ClientInfo where CLIENT_ID = 1");
    // The one note belonged to client 1.
    EXPECT_EQ(TextOf("select count(*) from ClientNotes"), "0");

    // Contact and keyword lists start empty and key from their generators.
    Exec("insert into ContactTypes (ContactType_Name) values ('Phone')");
    Exec("insert into KeywordTypes (KeywordType_Name) values ('Retired')");
    // Both lists give 1 as their first key, so neither draws on numbers used by the other.
    EXPECT_EQ(TextOf("select ContactType_ID from ContactTypes"), "1");
    EXPECT_EQ(TextOf("select KeywordType_ID from KeywordTypes"), "1");
}

// The generator starts at 10000000 and the trigger takes the next number, so the first plan gets
// 10000001 and the second 10000002.
TEST_F(Steps1001Test, CustomPlansAreNumberedFromTenMillionAndOne)
{
    Script(OldSchema({}));
    ASSERT_TRUE(ApplyStep(1017));
    Exec("insert into CustomPlanInfo (CUSTOMPLANNAME) values ('City plan')");
    Exec("insert into CustomPlanInfo (CUSTOMPLANNAME) values ('County plan')");
    // The keys are compared in full, so a generator left at 0, which would give 1 and 2, fails
    // here.
    EXPECT_EQ(Column("select CUSTOMPLAN_ID from CustomPlanInfo order by CUSTOMPLAN_ID"),
              QVariantList({10000001, 10000002}));
    // VISIBLE was not given in the insert, so 'T' comes from the column default.
    EXPECT_EQ(TextOf("select VISIBLE from CustomPlanInfo where CUSTOMPLAN_ID = 10000001"), "T");
    // A row that gives nothing but a key, and so no plan name, must be refused.
    EXPECT_THROW(Exec("insert into CustomPlanInfo (CUSTOMPLAN_ID) values (5)"), Exception);
}

// Unlike the group date of step 1005, which keeps a value given by the caller, these stamps are
// set by the triggers whatever the statement says.
TEST_F(Steps1001Test, ImportSettingsAreStampedOnEveryInsertAndUpdate)
{
    Script(OldSchema({}));
    ASSERT_TRUE(ApplyStep(1031));
    // Both dates are given as 1999 on purpose; if the trigger filled only nulls they would still
    // be 1999 below.
    Exec("insert into ImportSettingsInfo (Created_Datetime, Updated_Datetime, Name, Settings) "
         "values ('1999-01-01', '1999-01-01', 'Payroll file', 'Columns=5')");
    // The key comes from the trigger alone, as the table has no primary key.
    EXPECT_EQ(TextOf("select ImportSettings_ID from ImportSettingsInfo"), "1");
    EXPECT_GT(Value("select extract(year from Created_Datetime) from ImportSettingsInfo").toInt(), 1999);
    EXPECT_GT(Value("select extract(year from Updated_Datetime) from ImportSettingsInfo").toInt(), 1999);
    // Tries the old date once more, now against the update trigger.
    Exec("update ImportSettingsInfo set Updated_Datetime = '1999-01-01', Settings = 'Columns=6'");
    EXPECT_GT(Value("select extract(year from Updated_Datetime) from ImportSettingsInfo").toInt(), 1999);
    // The trigger replaces the stamp but lets the rest of the update through.
    EXPECT_EQ(TextOf("select Settings from ImportSettingsInfo"), "Columns=6");
}

// The references the table steps create, with their delete rules.
TEST_F(Steps1001Test, ReferencesOfTheNewTables)
{
    // The steps are picked out of the run, so the domains that the ones skipped in between would
    // have made are added by the fixture.
    Script(OldSchema({ClientInfo}, true));
    // Four steps, each creating at least one table that refers to ClientInfo; 1008 also adds a
    // reference from ClientInfo to StatusTypes.
    ApplySteps({1005, 1008, 1028, 1030});
    // One foreign key: the table that holds it, the table it points to, and its delete rule.
    struct TRef
    {
        const char* Table;
        const char* Target;
        // Spelled as Firebird stores it in RDB$DELETE_RULE, with a space in "SET NULL".
        const char* Rule;
    };
    // DeleteRule reads the first matching key, so this works as long as a table refers to the
    // target just once. A missing key would give "<null>" and fail as well.
    for (const TRef& r :
         {TRef{"CLIENTGROUPLIST", "GROUPINFO", "CASCADE"}, TRef{"CLIENTNOTES", "CLIENTINFO", "CASCADE"},
          TRef{"CLIENTINFO", "STATUSTYPES", "SET NULL"}, TRef{"LOANINFO", "CLIENTINFO", "CASCADE"},
          TRef{"LOANACTINFO", "CLIENTINFO", "CASCADE"}, TRef{"CASHINFUSIONINFO", "CLIENTINFO", "CASCADE"}})
        EXPECT_EQ(DeleteRule(r.Table, r.Target), r.Rule) << r.Table << " -> " << r.Target;
    // The rules above are found by table. Here the constraint names themselves are fixed.
    EXPECT_EQ(ConstraintType("CLIENTGROUPLIST", "CLIENTGROUPLIST_FK1"), "FOREIGN KEY");
    EXPECT_EQ(ConstraintType("CLIENTGROUPLIST", "CLIENTGROUPLIST_FK2"), "FOREIGN KEY");
    EXPECT_EQ(ConstraintType("CLIENTINFO", "CLIENTINFO_FK2"), "FOREIGN KEY");

    Exec("insert into ClientInfo (CLIENT_ID) values (7)");
    // The three rows leave out their keys, so the values of 1 read below come from the triggers of
    // the new tables.
    Exec("insert into LOANINFO (CLIENT_ID, ACT_BALANCE) values (7, 1000)");
    Exec("insert into LoanActInfo (CLIENT_ID, ACTNAME) values (7, 'Car')");
    Exec("insert into CashInfusionInfo (CLIENT_ID, FUND_NAME) values (7, 'Inheritance')");
    EXPECT_EQ(TextOf("select LOAN_ID, ACT_BALANCE from LOANINFO"), "1/1000");
    EXPECT_EQ(TextOf("select LOANACT_ID from LoanActInfo"), "1");
    EXPECT_EQ(TextOf("select CASHINFUSION_ID from CashInfusionInfo"), "1");
    // One delete has to reach three tables; with a reference lacking CASCADE it would be refused
    // or leave a row behind.
    Exec("delete from ClientInfo where CLIENT_ID = 7");
    // Adds the three counts into a single value. RDB$DATABASE is used because it always has
    // exactly one row.
    EXPECT_EQ(TextOf("select (select count(*) from LOANINFO) + (select count(*) from LoanActInfo) + "
                     "(select count(*) from CashInfusionInfo) from RDB$DATABASE"),
              "0");
}

// --- steps tested per part -------------------------------------------------

namespace {
// A database in which part of a step has been done already. Checks must show both the part that
// gets made and the part that is left as it was.
struct TPartialCase
{
    // Becomes the suffix of the test name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* Name;
    int Number;
    std::vector<const char*> Pieces;
    bool StepDomains;
    const char* Extra;   // the part already there, with rows
    // Expected needs a text here, "<null>" included: this test passes it on directly, without the
    // null pointer branch of ExpectChecks.
    std::vector<TCheck> Checks;
};

void PrintTo(const TPartialCase& aCase, std::ostream* aOut)
{
    *aOut << aCase.Name;
}

// A fixture class takes one parameter type, so these cases need a class of their own next to
// Steps1001CaseTest.
class Steps1001PartialTest : public Steps1001Test, public ::testing::WithParamInterface<TPartialCase>
{};

const std::vector<TPartialCase>& PartialCases()
{
    // One present column can stand for its whole part. In the 1006 case DB_DROP_Months is there
    // with 36, so DB_DROP_Rate is not added, while the missing pension columns are made and filled
    // with 80. In the 1012 case RothTSADollar does the same for the paycheck tables. In the 1016
    // case the flag column is there and PayPerYear is missing: 'F' is kept, a null becomes 'T',
    // and both rows get 12.
    static const std::vector<TPartialCase> cases = {
        {"DropFieldsOnlyForPensions",
         1006,
         {PersonInfo, PensionInfo},
         true,
         "ALTER TABLE PersonInfo ADD DB_DROP_Months INTEGER DEFAULT 0;\n"
         "COMMIT;\n"
         "INSERT INTO PersonInfo (PERSON_ID, DB_DROP_Months) VALUES (1, 36);\n"
         "INSERT INTO PensionInfo (PENSION_ID) VALUES (1);\n",
         {{"select DB_DROP_Months from PersonInfo", "36"},
          {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'PERSONINFO' and RDB$FIELD_NAME = "
           "'DB_DROP_RATE'",
           "0"},
          {"select Client_Need, LastSurvivorNeed from PensionInfo", "80/80"}}},
        {"RothOnlyForEmployers",
         1012,
         {PaycheckInfo, AltPaycheckInfo, EmployerInfo},
         true,
         "ALTER TABLE PaycheckInfo ADD RothTSADollar DM_FLOAT;\n"
         "ALTER TABLE AltPaycheckInfo ADD RothTSADollar DM_FLOAT;\n"
         "COMMIT;\n"
         "INSERT INTO PaycheckInfo (PAYCHECK_ID, RothTSADollar) VALUES (1, 150);\n"
         "INSERT INTO EmployerInfo (EMPLOYER_ID) VALUES (1);\n",
         {{"select RothTSADollar from PaycheckInfo", "150"},
          {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'PAYCHECKINFO' and RDB$FIELD_NAME = "
           "'ROTH457DOLLAR'",
           "0"},
          {"select RothEETSAMethod, RothEE457Method from EmployerInfo", "0/0"}}},
        {"NonProfitFlagKeptWhenOnlyPayPeriodsMissing",
         1016,
         {MEAInfo},
         true,
         "ALTER TABLE MEAInfo ADD EmployerNonProfit DM_TF DEFAULT 'T';\n"
         "COMMIT;\n"
         "INSERT INTO MEAInfo (MEA_ID, EmployerNonProfit) VALUES (1, 'F');\n"
         "INSERT INTO MEAInfo (MEA_ID, EmployerNonProfit) VALUES (2, NULL);\n",
         {{"select EmployerNonProfit, PayPerYear from MEAInfo where MEA_ID = 1", "F/12"},
          {"select EmployerNonProfit, PayPerYear from MEAInfo where MEA_ID = 2", "T/12"}}},
        {"LoginDomainOnly",
         1018,
         {},
         false,
         "CREATE TABLE AgentInfo (AGENT_ID DM_KEY NOT NULL, LoginName VARCHAR(20) NOT NULL, "
         "CONSTRAINT AgentInfo_PK PRIMARY KEY (AGENT_ID));\n"
         "COMMIT;\n"
         "INSERT INTO AgentInfo VALUES (1, 'ann');\n",
         {{"select LoginName from AgentInfo", "ann"},
          {"select count(*) from RDB$FIELDS where RDB$FIELD_NAME = 'DM_VARCHAR20'", "1"},
          {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'AGENTINFO' and RDB$FIELD_NAME = "
           "'ADMINRIGHTS'",
           "0"}}},
        {"PlanMethodCheckOnly",
         1019,
         {EmployerInfo},
         true,
         "ALTER TABLE EmployerInfo ADD CustomTSAPlan_ID DM_INTEGER;\n"
         "COMMIT;\n"
         "INSERT INTO EmployerInfo (EMPLOYER_ID, CustomTSAPlan_ID) VALUES (1, 10000001);\n",
         {{"select CustomTSAPlan_ID from EmployerInfo", "10000001"},
          {"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'EMPLOYERINFO' and RDB$FIELD_NAME = "
           "'CUSTOM457PLAN_ID'",
           "0"},
          {"select RDB$VALIDATION_SOURCE from RDB$FIELDS where RDB$FIELD_NAME = 'DM_ERRETIREPLANMETHOD'",
           "CHECK (VALUE IN (0, 1, 2))"}}},
    };
    return cases;
}
}   // namespace

// A database that has one part of a step already: the test answers true,
// only the missing part is made, and what was there keeps its values.
TEST_P(Steps1001PartialTest, CompletesOnlyTheMissingPart)
{
    const TPartialCase& c = GetParam();
    // Extra commits its own table changes before its inserts, so it can follow the schema
    // directly.
    Script(OldSchema(c.Pieces, c.StepDomains) + QString::fromLatin1(c.Extra));
    // Must be true: the part already there may not hide the missing one.
    ASSERT_TRUE(ApplyStep(c.Number));
    for (const TCheck& check : c.Checks)
        EXPECT_EQ(TextOf(QString::fromLatin1(check.SQL)), QString::fromLatin1(check.Expected)) << check.SQL;
    // False although some columns of the part already there are still absent, ROTH457DOLLAR for
    // example: the step does not look for them one by one.
    EXPECT_FALSE(StepRequired(c.Number));
}

INSTANTIATE_TEST_SUITE_P(Steps1001, Steps1001PartialTest, ::testing::ValuesIn(PartialCases()),
                         [](const ::testing::TestParamInfo<TPartialCase>& aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// Databases that have everything a step adds: the test answers false, and
// nothing the step would set is touched.
TEST_F(Steps1001Test, StepsWithTheirObjectsPresentAreNotNeeded)
{
    // DCBalance is added without DCRate, and that alone is enough for 1015 to count as done. NOTES
    // already uses DM_MEMO, which is why the step domains are needed here. The MEA row holds
    // values that differ from the 'T' and 12 that 1016 would write.
    Script(OldSchema({MEAInfo, PersonInfo}, true) +
           "ALTER TABLE MEAInfo ADD EmployerNonProfit DM_TF DEFAULT 'T';\n"
           "ALTER TABLE MEAInfo ADD PayPerYear DM_INTEGER;\n"
           "ALTER TABLE PersonInfo ADD DCBalance DM_FLOAT;\n"
           "CREATE TABLE GROUPINFO (GROUP_ID DM_KEY NOT NULL PRIMARY KEY, NOTES DM_MEMO);\n"
           "COMMIT;\n"
           "INSERT INTO MEAInfo (MEA_ID, EmployerNonProfit, PayPerYear) VALUES (1, 'F', 26);\n");
    for (int number : {1014, 1015, 1016})
        EXPECT_FALSE(StepRequired(number)) << number;
    // ApplyStep reports that there was nothing to do, and the next line confirms that the row was
    // not touched.
    EXPECT_FALSE(ApplyStep(1016));
    EXPECT_EQ(TextOf("select EmployerNonProfit, PayPerYear from MEAInfo"), "F/26");
    // Tables that are missing: the steps on them are not needed either.
    for (int number : {1010, 1022, 1029})
        EXPECT_FALSE(StepRequired(number)) << number;
}

// --- 1029 ----------------------------------------------------------------

namespace {
// A state of the PaycheckProjInfo table and its generator before step 1029, and what the step must
// make of it.
struct TGeneratorCase
{
    const char* Name;
    // Builds the table and the generator itself and does not use the PaycheckProjInfo piece,
    // because that one brings both and some cases need one of them missing.
    const char* Fixture;
    // The expected result of ApplyStep, which is true in just one case: when the generator is
    // behind the largest key.
    bool Needed;
    // The expected generator value, or -1 when the case has no generator to read.
    int GeneratorAfter;
};

void PrintTo(const TGeneratorCase& aCase, std::ostream* aOut)
{
    *aOut << aCase.Name;
}

class Steps1001GeneratorTest : public Steps1001Test, public ::testing::WithParamInterface<TGeneratorCase>
{};
}   // namespace

// The generator may be raised but never lowered. At 3 with keys 2 and 41 it goes to 41, so the
// next new key is 42; at 90 with key 41 it stays 90.
TEST_P(Steps1001GeneratorTest, PaycheckProjectionKeysFollowTheLargestStoredKey)
{
    const TGeneratorCase& c = GetParam();
    Script(OldSchema({}) + QString::fromLatin1(c.Fixture));
    // In the cases without a table, without a generator or without rows the step must answer false
    // and must not fail on what is absent.
    EXPECT_EQ(ApplyStep(1029), c.Needed);
    // Leaves out the case without a generator, where there is no value to compare.
    if (c.GeneratorAfter >= 0)
    {
        EXPECT_EQ(FDB->GeneratorValue("GEN_PAYCHECKPROJ_ID", 0), c.GeneratorAfter);
        EXPECT_FALSE(StepRequired(1029));
    }
}

// The six cases cover a generator behind, at and ahead of the largest key, and then an empty
// table, no generator and no table. The keys 2 and 41 in the first make sure that the largest key
// counts and not the first one.
INSTANTIATE_TEST_SUITE_P(
    Steps1001, Steps1001GeneratorTest,
    ::testing::Values(
        TGeneratorCase{"BehindTheKeys",
                       "CREATE TABLE PaycheckProjInfo (PAYCHECKPROJ_ID INTEGER NOT NULL PRIMARY KEY);\n"
                       "CREATE GENERATOR GEN_PAYCHECKPROJ_ID;\nSET GENERATOR GEN_PAYCHECKPROJ_ID TO 3;\nCOMMIT;\n"
                       "INSERT INTO PaycheckProjInfo VALUES (2);\nINSERT INTO PaycheckProjInfo VALUES (41);\n",
                       true, 41},
        TGeneratorCase{"AtTheLargestKey",
                       "CREATE TABLE PaycheckProjInfo (PAYCHECKPROJ_ID INTEGER NOT NULL PRIMARY KEY);\n"
                       "CREATE GENERATOR GEN_PAYCHECKPROJ_ID;\nSET GENERATOR GEN_PAYCHECKPROJ_ID TO 41;\nCOMMIT;\n"
                       "INSERT INTO PaycheckProjInfo VALUES (41);\n",
                       false, 41},
        TGeneratorCase{"AheadOfTheKeys",
                       "CREATE TABLE PaycheckProjInfo (PAYCHECKPROJ_ID INTEGER NOT NULL PRIMARY KEY);\n"
                       "CREATE GENERATOR GEN_PAYCHECKPROJ_ID;\nSET GENERATOR GEN_PAYCHECKPROJ_ID TO 90;\nCOMMIT;\n"
                       "INSERT INTO PaycheckProjInfo VALUES (41);\n",
                       false, 90},
        TGeneratorCase{"EmptyTable",
                       "CREATE TABLE PaycheckProjInfo (PAYCHECKPROJ_ID INTEGER NOT NULL PRIMARY KEY);\n"
                       "CREATE GENERATOR GEN_PAYCHECKPROJ_ID;\n",
                       false, 0},
        TGeneratorCase{"NoGenerator",
                       "CREATE TABLE PaycheckProjInfo (PAYCHECKPROJ_ID INTEGER NOT NULL PRIMARY KEY);\nCOMMIT;\n"
                       "INSERT INTO PaycheckProjInfo VALUES (41);\n",
                       false, -1},
        TGeneratorCase{"NoTable", "CREATE GENERATOR GEN_PAYCHECKPROJ_ID;\n", false, 0}),
    [](const ::testing::TestParamInfo<TGeneratorCase>& aInfo) { return std::string(aInfo.param.Name); });

// --- through the runner ----------------------------------------------------

namespace {
// Ascending and held as variants, so that it can be compared directly with the VERSION_ID column
// read in the same order.
QVariantList Run1001Numbers()
{
    QVariantList numbers;
    for (int n : {1001, 1003, 1004, 1005, 1006, 1007, 1008, 1010, 1011, 1012, 1014, 1015, 1016,
                  1017, 1018, 1019, 1020, 1021, 1022, 1025, 1027, 1028, 1029, 1030, 1031})
        numbers << n;
    return numbers;
}

// One row for each table of AllTables, so every step that fills data has a row to work on. The
// values 50000, 0 and 5 of the person are converted during the run. PaycheckProjInfo starts with
// key 12 while its new generator is still at 0, which gives step 1029 something to correct.
const char* const FullRows =
    "INSERT INTO ClientInfo (CLIENT_ID, LASTNAME) VALUES (1, 'Miller');\n"
    "INSERT INTO AgentInfo (AGENT_ID, AGENTNAME) VALUES (1, 'Ann');\n"
    "INSERT INTO EmployerInfo (EMPLOYER_ID, SUBTRACTSTATEAFTER125) VALUES (1, 'F');\n"
    "INSERT INTO PersonInfo (PERSON_ID, CLIENT_ID, ANNUALINCOME, RETIREMONTH, SSMETHOD_ID) VALUES (1, 1, 50000, 0, 5);\n"
    "INSERT INTO PensionInfo (PENSION_ID, CLIENT_ID) VALUES (1, 1);\n"
    "INSERT INTO EmploymentHistoryInfo (EMPLOYMENTHISTORY_ID, PERSON_ID) VALUES (1, 1);\n"
    "INSERT INTO SavingsInfo (SAVINGS_ID, CLIENT_ID, BALANCE) VALUES (1, 1, 1000);\n"
    "INSERT INTO SplitAnnuityInfo (SPLITANNUITY_ID) VALUES (1);\n"
    "INSERT INTO PaycheckInfo (PAYCHECK_ID) VALUES (1);\n"
    "INSERT INTO AltPaycheckInfo (ALTPAYCHECK_ID, PAYCHECK_ID) VALUES (1, 1);\n"
    "INSERT INTO MEAInfo (MEA_ID, CLIENT_ID) VALUES (1, 1);\n"
    "INSERT INTO StretchIRAInfo (STRETCHIRA_ID) VALUES (1);\n"
    "INSERT INTO PaycheckProjInfo (PAYCHECKPROJ_ID) VALUES (12);\n";
}   // namespace

// The whole run on the oldest shape: every step recorded once, the result as
// the latest schema; a check-all run afterwards changes nothing.
TEST_F(Steps1001Test, RunnerAppliesAndRecordsTheWholeRun)
{
    // The step domains are left out on purpose: in a whole run each one has to be created by its
    // step before a later step uses it.
    Script(OldSchema(AllTables) + FullRows);
    CreateRunnerObjects();
    QString error;
    // The third argument selects the check-all run; false is the normal one.
    ASSERT_TRUE(RunUpgrade(1001, 1031, false, &error)) << error.toStdString();
    // Compares the complete list, so a step that is missing, out of range or recorded twice fails
    // here.
    EXPECT_EQ(Column("select VERSION_ID from VersionInfo order by VERSION_ID"), Run1001Numbers());
    EXPECT_EQ(Column("select Description from VersionInfo where VERSION_ID = 1027"), QVariantList({"TFederalPension"}));

    // Only Latest can be reused. The Checks count on the rows of their own case: that of 1016
    // expects two MEAInfo rows, and there is one here.
    for (const TStepCase& c : StepCases())
        for (const TLatestColumns& latest : c.Latest)
        {
            // Names the step whose entry is being compared, as the loop covers them all within a
            // single test.
            SCOPED_TRACE(c.Number);
            ExpectColumnsAsLatest(QString::fromLatin1(latest.Table), latest.Columns, latest.Parts);
        }
    // The annual income of 50000 becomes 50000 / 12 = 4166.67 per paycheck, the month 0 becomes 1,
    // and the single method 5 is split into start method 2 and value method 1.
    EXPECT_EQ(TextOf("select PaycheckValue, RetireMonth, SSStartMethod, SSValueMethod from PersonInfo"),
              "4166.67/1/2/1");
    // Raised from 0 to the one stored key, 12.
    EXPECT_EQ(FDB->GeneratorValue("GEN_PAYCHECKPROJ_ID", 0), 12);

    // The same range again, now as a check-all run on a database that is already done.
    ASSERT_TRUE(RunUpgrade(1001, 1031, true, &error)) << error.toStdString();
    // The list is unchanged, so nothing was recorded a second time.
    EXPECT_EQ(Column("select VERSION_ID from VersionInfo order by VERSION_ID"), Run1001Numbers());
    EXPECT_EQ(TextOf("select count(*) from NoteTypes"), "3");
    // A repeated conversion would show here: the pay would be divided by 12 again and the month
    // would move on from 1.
    EXPECT_EQ(TextOf("select PaycheckValue, RetireMonth from PersonInfo"), "4166.67/1");
}

// A step that fails on a conflicting object stops the run: the steps before
// it are recorded, it and the later ones are not; once the conflict is gone
// the next run completes.
TEST_F(Steps1001Test, RunnerStopsAtAFailingStepWithoutRecordingIt)
{
    // Firebird names the index of a primary key after its constraint, and index names are unique
    // in a database. An index that already has the name GROUPINFO_PK therefore makes step 1005
    // fail when it creates its key.
    Script(OldSchema(AllTables) + FullRows + "CREATE INDEX GROUPINFO_PK ON ClientInfo (LASTNAME);\n");
    CreateRunnerObjects();
    QString error;
    EXPECT_FALSE(RunUpgrade(1001, 1031, false, &error));
    // The message must name the object in conflict, so that it can be found and removed.
    EXPECT_TRUE(error.contains("GROUPINFO_PK", Qt::CaseInsensitive)) << error.toStdString();
    // Just the steps before 1005. The work of these three is kept although the run as a whole
    // failed.
    EXPECT_EQ(Column("select VERSION_ID from VersionInfo order by VERSION_ID"), QVariantList({1001, 1003, 1004}));
    // The failing step must not leave its table behind, or the next run would meet a half-made
    // step.
    EXPECT_FALSE(TableExists("GROUPINFO"));
    // Belongs to step 1006, so the run did not go on past the failure.
    EXPECT_FALSE(FieldExists("PersonInfo", "DB_DROP_Months"));

    Script("DROP INDEX GROUPINFO_PK;\n");
    // The same range is given again, with 1001, 1003 and 1004 already recorded; the list below
    // shows that they are not recorded twice.
    ASSERT_TRUE(RunUpgrade(1001, 1031, false, &error)) << error.toStdString();
    EXPECT_EQ(Column("select VERSION_ID from VersionInfo order by VERSION_ID"), Run1001Numbers());
    // The second table of step 1005, so the step that failed before has now been carried through
    // to its end.
    EXPECT_TRUE(TableExists("CLIENTGROUPLIST"));
}

// A database at the latest schema needs none of these steps, so a check-all
// run leaves it alone. A later step drops MEAInfo.PayPerYear and a still
// later one brings it back for the MAC calculator; on a database caught
// between the two, 1016 adds it again with 12 pay periods, and the flags
// agents set stay as they are.
TEST_F(Steps1001Test, TheLatestSchemaNeedsNoneOfTheseStepsAndTheMEAPayPeriodsComeBack)
{
    // Works on a copy of its own, because a column is dropped from it further down.
    const QString path = FDir.filePath("Latest.FDB");
    CopyBaseline(path);
    // A second connection beside FDB. The steps below are created for this one, so the helpers
    // that work on FDB cannot be used.
    TDBAccess latest;
    TDBConnParams params;
    params.Path = path;
    params.UserName = "SYSDBA";
    latest.SetConnParams(params);
    latest.IBConn().Connect();
    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    for (const QVariant& number : Run1001Numbers())
    {
        const int i = list.IndexByUpdateNumber(number.toInt());
        ASSERT_GE(i, 0);
        // Only the question is asked here and UpdateDB is not called, so each step sees the
        // untouched latest schema.
        EXPECT_FALSE(list[i].Create(latest, false)->RequiresUpdate()) << number.toInt();
    }

    latest.ExecuteSQL("alter table MEAInfo drop PayPerYear", true);
    // One missing column makes the step needed again, although EmployerNonProfit is still there.
    EXPECT_TRUE(list[list.IndexByUpdateNumber(1016)].Create(latest, false)->RequiresUpdate());
    latest.ExecuteSQL("insert into ClientInfo (CLIENT_ID) values (1)", true);
    // 'F' differs from the 'T' that the step gives to rows without a flag, so a flag that was
    // overwritten would be noticed.
    latest.ExecuteSQL("insert into MEAInfo (MEA_ID, CLIENT_ID, EmployerNonProfit) values (1, 1, 'F')", true);
    auto step = list[list.IndexByUpdateNumber(1016)].Create(latest, false);
    step->UpdateDB({});
    // The new column and its values are committed before they are read back.
    latest.IBConn().DefaultTransaction().Commit();
    {
        // The block ends the life of the cursor before the transaction is committed and the
        // connection closed.
        auto q = latest.CreateCursor(nullptr, "select EmployerNonProfit, PayPerYear from MEAInfo");
        q->Open();
        ASSERT_FALSE(q->Eof());
        // The flag is as inserted, and the column added again holds 12 for a row that existed
        // before it.
        EXPECT_EQ(q->Field(0).AsTrimmedString(), "F");
        EXPECT_EQ(q->Field(1).AsInteger(), 12);
    }
    latest.IBConn().DefaultTransaction().Commit();
    latest.IBConn().Disconnect();
}
