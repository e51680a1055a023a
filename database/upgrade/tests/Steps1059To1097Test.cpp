// Upgrade steps 1059 to 1097 on a client database of the shape before 1059.
#include "UpgradeTestSupport.h"

#include "core/types/DateTime.h"
#include "core/types/IniFiles.h"
#include "database/DBUpdates.h"

#include <set>

namespace {

// The domains a database of that age has (DM_KEY not yet NOT NULL).
const char* OldDomains =
    "CREATE DOMAIN DM_KEY AS INTEGER;\n"
    "CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0;\n"
    "CREATE DOMAIN DM_FLOAT AS DOUBLE PRECISION;\n"
    "CREATE DOMAIN DM_TF AS CHAR(1);\n"
    "CREATE DOMAIN DM_TF_T AS CHAR(1) DEFAULT 'T' CHECK (VALUE IN ('F', 'T'));\n"
    "CREATE DOMAIN DM_DATE AS TIMESTAMP;\n"
    "CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;\n"
    "CREATE DOMAIN DM_VARCHAR10 AS VARCHAR(10);\n"
    "CREATE DOMAIN DM_VARCHAR20 AS VARCHAR(20);\n"
    "CREATE DOMAIN DM_VARCHAR50 AS VARCHAR(50);\n"
    "CREATE DOMAIN DM_VARCHAR200 AS VARCHAR(200);\n"
    "CREATE DOMAIN DM_STR30 AS VARCHAR(30);\n"
    "CREATE DOMAIN DM_ERLOCALTAXMETHOD AS INTEGER;\n"
    "CREATE DOMAIN DM_PAYCHECKSEQUENCE AS INTEGER;\n";

// Every table the steps touch, as a database at step 1058 has it when it
// lacks the tax-wise columns (so that 1069 has work), with a few rows.
const char* OldTables =
    "CREATE TABLE ClientInfo (CLIENT_ID DM_KEY NOT NULL, UPDATED_DATETIME TIMESTAMP, ContactType VARCHAR(200),\n"
    "  LeadSource VARCHAR(200), KeyWords VARCHAR(200), CONSTRAINT ClientInfo_PK PRIMARY KEY (CLIENT_ID));\n"
    "CREATE TABLE EmployerInfo (EMPLOYER_ID DM_KEY NOT NULL, LocalTaxMethod_ID DM_ERLOCALTAXMETHOD,\n"
    "  LocalTaxDefault DM_FLOAT, SUBTRACTLOCALAFTER125 DM_TF_T, SUBTRACTLOCALAFTER457 DM_TF_T,\n"
    "  SUBTRACTLOCALAFTERPRETAX DM_TF_T, SUBTRACTLOCALAFTERTSA DM_TF_T, Hidden_Fields DM_MEMO, FICA DM_FLOAT,\n"
    "  SP_AfterAfterTax DM_TF, SP_AfterAfterTaxRet DM_TF, SP_AfterUnion DM_TF, SP_AfterCreditUnion DM_TF,\n"
    "  SP_AfterMedical DM_TF, SP_AfterDental DM_TF, SP_AfterOrtho DM_TF, SP_AfterVision DM_TF, SP_AfterLTD DM_TF,\n"
    "  SP_AfterCancerIns DM_TF, SP_AfterLifeIns DM_TF, SP_AfterCoPays DM_TF, SP_AfterChildCare DM_TF,\n"
    "  SP_AfterOther DM_TF, CONSTRAINT EmployerInfo_PK PRIMARY KEY (EMPLOYER_ID));\n"
    "CREATE TABLE ReportArchive (REPORTARCHIVE_ID DM_KEY NOT NULL, CONSTRAINT ReportArchive_PK PRIMARY KEY "
    "(REPORTARCHIVE_ID));\n"
    "CREATE GENERATOR GEN_REPORTARCHIVE_ID;\n"
    "CREATE TABLE PersonInfo (PERSON_ID DM_KEY NOT NULL, Client_Id INTEGER, DOB DM_DATE, PaycheckValue DM_FLOAT,\n"
    "  CONSTRAINT PersonInfo_PK PRIMARY KEY (PERSON_ID));\n"
    "CREATE TABLE SavingsInfo (SAVINGS_ID DM_KEY NOT NULL, FUND_NAME VARCHAR(20), AnnIncInDep DM_FLOAT,\n"
    "  CONSTRAINT SavingsInfo_PK PRIMARY KEY (SAVINGS_ID));\n"
    "CREATE TABLE KnownIncomeInfo (KNOWNINCOME_ID DM_KEY NOT NULL, KNOWNSAVIGNS_NAME VARCHAR(20),\n"
    "  CONSTRAINT KnownIncomeInfo_PK PRIMARY KEY (KNOWNINCOME_ID));\n"
    "CREATE TABLE CashInfusionInfo (CASHINFUSION_ID DM_KEY NOT NULL, CLIENT_ID DM_KEY, FUND_NAME VARCHAR(50),\n"
    "  CONSTRAINT CashInfusionInfo_PK PRIMARY KEY (CASHINFUSION_ID));\n"
    "CREATE TABLE PaycheckInfo (PAYCHECK_ID DM_KEY NOT NULL, EMPLOYER_ID INTEGER, PERSON_ID INTEGER, INCOME DM_FLOAT,\n"
    "  Sequence DM_PAYCHECKSEQUENCE, StAllow DM_FLOAT, LOCALTAX DM_FLOAT, Sec125Items DM_MEMO, SP_AfterAfterTax DM_TF,\n"
    "  SP_AFTERADDINCOME DM_TF, SP_USEERVALUES DM_TF, SP_AFTERAFTERTAXRET DM_TF, SP_AFTERCANCERINS DM_TF,\n"
    "  SP_AFTERCHILDCARE DM_TF, SP_AFTERCOPAYS DM_TF, SP_AFTERCREDITUNION DM_TF, SP_AFTERDENTAL DM_TF,\n"
    "  SP_AFTERLIFEINS DM_TF, SP_AFTERLTD DM_TF, SP_AFTERMEDICAL DM_TF, SP_AFTERORTHO DM_TF, SP_AFTEROTHER DM_TF,\n"
    "  SP_AFTERUNION DM_TF, SP_AFTERVISION DM_TF, SEC125_MEDICAL DM_FLOAT, SEC125_DENTAL DM_FLOAT,\n"
    "  SEC125_ORTHO DM_FLOAT, SEC125_VISION DM_FLOAT, SEC125_LTD DM_FLOAT, SEC125_CANCERINS DM_FLOAT,\n"
    "  SEC125_LIFEINS DM_FLOAT, SEC125_COPAYS DM_FLOAT, SEC125_CHILDCARE DM_FLOAT, SEC125_OTHER DM_FLOAT,\n"
    "  AFTERTAX_RETIRE DM_FLOAT, AFTERTAX_UNIONDUES DM_FLOAT, AFTERTAX_CREDITUNION DM_FLOAT,\n"
    "  AFTERTAX_MEDICAL DM_FLOAT, AFTERTAX_DENTAL DM_FLOAT, AFTERTAX_ORTHO DM_FLOAT, AFTERTAX_VISION DM_FLOAT,\n"
    "  AFTERTAX_LTD DM_FLOAT, AFTERTAX_CANCERINS DM_FLOAT, AFTERTAX_LIFEINS DM_FLOAT, AFTERTAX_COPAYS DM_FLOAT,\n"
    "  AFTERTAX_CHILDCARE DM_FLOAT, AFTERTAX_OTHER DM_FLOAT,\n"
    "  CONSTRAINT PaycheckInfo_PK PRIMARY KEY (PAYCHECK_ID), CONSTRAINT PAYCHECKINFO_CT1 UNIQUE (PERSON_ID, "
    "Sequence));\n"
    "CREATE TABLE AltPaycheckInfo (ALTPAYCHECK_ID DM_KEY NOT NULL, PAYCHECK_ID INTEGER, StAllow DM_FLOAT,\n"
    "  CONSTRAINT AltPaycheckInfo_PK PRIMARY KEY (ALTPAYCHECK_ID));\n"
    "CREATE TABLE PaycheckFederalInfo (PAYCHECKFEDERAL_ID DM_KEY NOT NULL, STATEINCOME DM_FLOAT,\n"
    "  STATEDEDUCTIONS DM_FLOAT, STATECREDIT DM_FLOAT,\n"
    "  CONSTRAINT PaycheckFederalInfo_PK PRIMARY KEY (PAYCHECKFEDERAL_ID));\n"
    "CREATE TABLE PaycheckProjInfo (PAYCHECKPROJ_ID DM_KEY NOT NULL, PERSON_ID INTEGER,\n"
    "  CONSTRAINT PaycheckProjInfo_PK PRIMARY KEY (PAYCHECKPROJ_ID));\n"
    "CREATE TABLE PaycheckProjYearsInfo (PAYCHECKPROJYEARS_ID DM_KEY NOT NULL, PAYCHECKPROJ_ID DM_KEY,\n"
    "  CONSTRAINT PaycheckProjYearsInfo_PK PRIMARY KEY (PAYCHECKPROJYEARS_ID),\n"
    "  CONSTRAINT PaycheckProjYearsInfo_FK1 FOREIGN KEY (PAYCHECKPROJ_ID) REFERENCES PaycheckProjInfo\n"
    "  (PAYCHECKPROJ_ID) ON DELETE CASCADE);\n"
    "CREATE GENERATOR GEN_PAYCHECKPROJ_ID;\n"
    "CREATE GENERATOR GEN_PAYCHECKPROJYEARS_ID;\n"
    "CREATE TABLE PensionInfo (PENSION_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, INFLATION DM_FLOAT,\n"
    "  StateTaxDeductions DM_FLOAT, CONSTRAINT PensionInfo_PK PRIMARY KEY (PENSION_ID));\n"
    "CREATE TABLE IncomeChangeInfo (INCOMECHANGE_ID DM_KEY NOT NULL, CLIENT_ID DM_KEY,\n"
    "  CONSTRAINT IncomeChangeInfo_PK PRIMARY KEY (INCOMECHANGE_ID));\n"
    "CREATE TABLE RetireDistInfo (RetireDist_ID DM_KEY NOT NULL, CLIENT_ID DM_KEY,\n"
    "  CONSTRAINT RetireDistInfo_PK PRIMARY KEY (RetireDist_ID));\n"
    "CREATE TABLE TaxDeferralInfo (TAXDEFERRAL_ID DM_KEY NOT NULL, Marginal_Tax_Rate DM_FLOAT,\n"
    "  ANNUAL_INCREASE_IN_DEP DM_FLOAT, Deposits_Made_At DM_INTEGER,\n"
    "  CONSTRAINT TaxDeferralInfo_PK PRIMARY KEY (TAXDEFERRAL_ID));\n"
    "CREATE TABLE MEAInfo (MEA_ID DM_KEY NOT NULL, CONSTRAINT MEAInfo_PK PRIMARY KEY (MEA_ID));\n"
    "COMMIT;\n";

// The rows are chosen in pairs that must come out differently: employers with FICA 6.2, 6.5 and
// none, birth dates one day apart around 1 January 1900, and an archive generator at 2 below the
// largest key 5. Person 1 has paychecks 10 and 11 with incomes 52000 and 99000, and only paycheck
// 10 survives to give the person's value. Person 3 has 70000 stored against a paycheck of 61000
// and keeps the 70000. The text ends without a COMMIT.
const char* OldRows =
    "INSERT INTO ClientInfo (CLIENT_ID, ContactType, LeadSource, KeyWords) VALUES (1, 'Referral', 'Seminar', "
    "'tsp, roth');\n"
    "INSERT INTO ClientInfo (CLIENT_ID) VALUES (2);\n"
    "INSERT INTO EmployerInfo (EMPLOYER_ID, LocalTaxMethod_ID, LocalTaxDefault, SUBTRACTLOCALAFTER125,\n"
    "  SUBTRACTLOCALAFTER457, SUBTRACTLOCALAFTERPRETAX, SUBTRACTLOCALAFTERTSA, Hidden_Fields, FICA, SP_AfterMedical)\n"
    "  VALUES (1, 2, 1.5, 'T', 'F', 'T', 'F', NULL, 6.2, 'T');\n"
    "INSERT INTO EmployerInfo (EMPLOYER_ID, LocalTaxMethod_ID, LocalTaxDefault, SUBTRACTLOCALAFTER125,\n"
    "  SUBTRACTLOCALAFTER457, SUBTRACTLOCALAFTERPRETAX, SUBTRACTLOCALAFTERTSA, Hidden_Fields, FICA)\n"
    "  VALUES (2, 1, 0.75, 'F', 'T', 'F', 'T', '3' || ASCII_CHAR(13) || ASCII_CHAR(10) || '7' || ASCII_CHAR(13) ||\n"
    "  ASCII_CHAR(10) || '12', 6.5);\n"
    "INSERT INTO EmployerInfo (EMPLOYER_ID, Hidden_Fields) VALUES (3, '17');\n"
    "INSERT INTO ReportArchive (REPORTARCHIVE_ID) VALUES (1);\n"
    "INSERT INTO ReportArchive (REPORTARCHIVE_ID) VALUES (5);\n"
    "SET GENERATOR GEN_REPORTARCHIVE_ID TO 2;\n"
    "INSERT INTO PersonInfo (PERSON_ID, Client_Id, DOB, PaycheckValue) VALUES (1, 1, '1960-05-01', 5000);\n"
    "INSERT INTO PersonInfo (PERSON_ID, Client_Id, DOB, PaycheckValue) VALUES (2, 1, '1899-12-31', 0);\n"
    "INSERT INTO PersonInfo (PERSON_ID, Client_Id, DOB, PaycheckValue) VALUES (3, 2, '1900-01-01', 70000);\n"
    "INSERT INTO PersonInfo (PERSON_ID, Client_Id, DOB, PaycheckValue) VALUES (4, 2, NULL, 5000);\n"
    "INSERT INTO PersonInfo (PERSON_ID, Client_Id, DOB, PaycheckValue) VALUES (5, 2, NULL, 0);\n"
    "INSERT INTO SavingsInfo (SAVINGS_ID, FUND_NAME, AnnIncInDep) VALUES (1, 'College fund', 4.5);\n"
    "INSERT INTO KnownIncomeInfo (KNOWNINCOME_ID, KNOWNSAVIGNS_NAME) VALUES (1, 'Pension A');\n"
    "INSERT INTO CashInfusionInfo (CASHINFUSION_ID, CLIENT_ID, FUND_NAME) VALUES (1, 1, 'Inheritance');\n"
    // Paycheck 11 is the second sequence of person 1's paycheck; 13 and 14
    // have no local tax or no employer.
    "INSERT INTO PaycheckInfo (PAYCHECK_ID, EMPLOYER_ID, PERSON_ID, INCOME, Sequence, StAllow, LOCALTAX, "
    "SEC125_MEDICAL) VALUES (10, 1, 1, 52000, 1, 2.1, 12.5, 100);\n"
    "INSERT INTO PaycheckInfo (PAYCHECK_ID, EMPLOYER_ID, PERSON_ID, INCOME, Sequence, StAllow, LOCALTAX) VALUES (11, "
    "1, 1, 99000, 2, 1, 3);\n"
    "INSERT INTO PaycheckInfo (PAYCHECK_ID, EMPLOYER_ID, PERSON_ID, INCOME, Sequence, StAllow, LOCALTAX) VALUES (12, "
    "2, 3, 61000, 1, 3, 8);\n"
    "INSERT INTO PaycheckInfo (PAYCHECK_ID, EMPLOYER_ID, PERSON_ID, INCOME, Sequence, StAllow, LOCALTAX) VALUES (13, "
    "1, 5, 40000, 1, 0, 0);\n"
    "INSERT INTO PaycheckInfo (PAYCHECK_ID, EMPLOYER_ID, PERSON_ID, INCOME, Sequence, StAllow, LOCALTAX) VALUES (14, "
    "NULL, NULL, 30000, 1, NULL, 4);\n"
    "INSERT INTO AltPaycheckInfo (ALTPAYCHECK_ID, PAYCHECK_ID, StAllow) VALUES (1, 10, 2.9);\n"
    "INSERT INTO AltPaycheckInfo (ALTPAYCHECK_ID, PAYCHECK_ID, StAllow) VALUES (2, 12, 1);\n"
    "INSERT INTO PaycheckFederalInfo (PAYCHECKFEDERAL_ID, STATEINCOME) VALUES (1, 1000);\n"
    "INSERT INTO PaycheckProjInfo (PAYCHECKPROJ_ID, PERSON_ID) VALUES (1, 1);\n"
    "INSERT INTO PaycheckProjYearsInfo (PAYCHECKPROJYEARS_ID, PAYCHECKPROJ_ID) VALUES (1, 1);\n"
    "INSERT INTO PensionInfo (PENSION_ID, CLIENT_ID, INFLATION, StateTaxDeductions) VALUES (1, 1, 2.75, 1200);\n"
    "INSERT INTO IncomeChangeInfo (INCOMECHANGE_ID, CLIENT_ID) VALUES (1, 1);\n"
    "INSERT INTO RetireDistInfo (RetireDist_ID, CLIENT_ID) VALUES (1, 1);\n"
    "INSERT INTO TaxDeferralInfo (TAXDEFERRAL_ID, Marginal_Tax_Rate, ANNUAL_INCREASE_IN_DEP, Deposits_Made_At) "
    "VALUES (1, 28, 4, 1);\n"
    "INSERT INTO MEAInfo (MEA_ID) VALUES (1);\n";

// 37 steps: the numbers 1066 and 1076 are not in use. The ascending order matters, because the
// list is compared as a whole with the registration order and with the recorded rows, and the
// failure test cuts it at a given step.
const QList<int> Run1059Numbers = {1059, 1060, 1061, 1062, 1063, 1064, 1065, 1067, 1068, 1069, 1070, 1071, 1072,
                                   1073, 1074, 1075, 1077, 1078, 1079, 1080, 1081, 1082, 1083, 1084, 1085, 1086,
                                   1087, 1088, 1089, 1090, 1091, 1092, 1093, 1094, 1095, 1096, 1097};

// A query and the text of the value it must give (nullptr: null).
struct TValueCase
{
    // Must give a single value, as only one is read from the result. It is also the trace text, so
    // a failure names the query at fault.
    const char* SQL;
    // Compared as text, so numbers are written the way QVariant prints them: a whole
    // floating-point value as 8 and not as 8.0, and 2.75 as it is.
    const char* Expected;
};

// Adds the old database and a few ways to read it to the common fixture. Tests that need only one
// or two tables skip MakeOldDatabase and write their own small ones.
class Steps1059Test : public UpgradeStepTest
{
protected:
    // Builds the database in the order the parts depend on each other: domains, tables that use
    // them, then rows. The tables end with a COMMIT because Firebird lets rows be written only to
    // committed tables. The rows do not, so an aExtra that changes tables has to start with a
    // COMMIT of its own.
    void MakeOldDatabase(const QString& aExtra = QString())
    {
        Script(QString::fromLatin1(OldDomains) + QString::fromLatin1(OldTables) + QString::fromLatin1(OldRows) +
               aExtra);
        CreateRunnerObjects();
    }

    // Checks each query on its own trace. A plain difference is reported and the next case goes
    // on, but a null where a text is expected leaves the function, so the cases after it are not
    // checked in that run. The calling test carries on either way.
    void ExpectValues(const std::vector<TValueCase>& aCases)
    {
        for (const TValueCase& c : aCases)
        {
            SCOPED_TRACE(c.SQL);
            const QVariant v = Value(QString::fromLatin1(c.SQL));
            // Null is tested apart from the text, since a null QVariant also turns into an empty
            // string and the two could not be told apart later.
            if (!c.Expected)
                EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
            else
            {
                ASSERT_FALSE(v.isNull());
                // Trimmed because Firebird pads CHAR values with blanks up to their length.
                EXPECT_EQ(v.toString().trimmed(), QString::fromLatin1(c.Expected));
            }
        }
    }

    // Reads from 1000 and not from 1059, so a comparison with Run1059Numbers also fails if some
    // earlier step in the thousands was recorded. The order is by number, not by the time of
    // recording.
    QList<int> RecordedSteps()
    {
        QList<int> numbers;
        for (const QVariant& v : Column("select VERSION_ID from VersionInfo where VERSION_ID >= 1000 order by 1"))
            numbers << v.toInt();
        return numbers;
    }

    bool GeneratorExists(const QString& aName) { return FDB->GeneratorExists(aName); }
};

} // namespace

TEST(Steps1059Registration, NumbersAndPasswordNeed)
{
    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    QList<int> numbers;
    // Walks the list by position, so the comparison below covers order, gaps and duplicates at
    // once: a step registered twice or out of turn makes the two lists differ.
    for (int i = 0; i < list.Count(); ++i)
        if (list[i].UpdateNumber >= 1059 && list[i].UpdateNumber <= 1097)
        {
            numbers << list[i].UpdateNumber;
            // 1062 is the only step of this range that may ask for the encryption password.
            EXPECT_EQ(list[i].RequiresEncryptionPassword, list[i].UpdateNumber == 1062) << list[i].UpdateNumber;
        }
    EXPECT_EQ(numbers, Run1059Numbers);
    const int i1097 = list.IndexByUpdateNumber(1097);
    // Keeps a missing step from being used as a negative index in the two checks that follow.
    ASSERT_GE(i1097, 0);
    EXPECT_EQ(list[i1097].ClassName, "TERConfigMemoField");
    EXPECT_EQ(list[i1097].Description, "State and Local Tax Options");
}

// The whole run through the runner: every step recorded, the columns as in
// the latest schema, the existing rows with their values; a second run
// with check-all changes nothing.
TEST_F(Steps1059Test, RunnerBringsOldDatabaseToLatestShape)
{
    MakeOldDatabase();
    QString error;
    // The error text is printed with the failure, because the runner reports a failing step
    // through it and not by an exception that reaches the test.
    ASSERT_TRUE(RunUpgrade(1059, 1097, false, &error)) << error.toStdString();
    EXPECT_EQ(RecordedSteps(), Run1059Numbers);

    // The shapes are compared after the whole run and not step by step, because a later step may
    // change a column again and only the end result has to equal the latest schema.
    ExpectColumnsAsLatest("EmployerInfo", {"Address", "City", "State", "ZipCode", "ContactName", "ContactPhone",
                                           "ContactPhoneExt", "Notes", "StateTaxRounding_ID", "LocalTaxRounding_ID",
                                           "UseDefaultFICAMedicareRate", "Config", "PensionPlanPrompt",
                                           "PensionValueOverride", "SP_AfterAfterTax"});
    ExpectColumnsAsLatest("ClientInfo", {"Contact_Type", "Lead_Source", "KEY_WORDS", "RiskProfile_ID"});
    ExpectColumnsAsLatest(
        "PersonInfo",
        {"DBCashActAsIncome", "DCRothBalance", "DCRothPreRetireRate", "DCRothEEElectivePercent",
         "DCRothEEElectiveDollar", "DCRothPayoutMethod_ID", "DCRothPayoutRate", "DCRothPayoutPercent",
         "DCRothDISTSTARTMETHOD_ID", "DCRothDISTSTARTVALUE", "DCRothDISTSTARTDate", "DCRothTAXDISTMODEL_ID",
         "DCRothTaxDistTierCount", "DCRothTaxDistTierValue", "DCROTHTAXTIERPRIORITYMETHOD_ID", "DCHasTransfer",
         "DCTransferStartAge", "DCTransferYears", "DCTransferMethod_ID", "DCTransferDollar", "DCTransferBracket",
         "DCTransferPreTransInc", "DCTransferDuringInc", "DCTargetAct", "DCTaxDistModel_ID", "DCTaxDistTierCount",
         "DCTaxDistTierValue", "SSPERCENT", "CustomPlanName", "DCEEElectiveDollar", "DCEEContribMethod_ID",
         "DCEEContribIncMethod_ID", "DCEEContribIncTerm", "DCEEContribIncPercent", "DCEEContribIncPercentage",
         "DCEEContribIncDollar", "DCEEContribChangeEventType_ID", "DCEEContribChangeEventDetails", "FedLTCI",
         "FedDistStartMethod_ID", "FedDistStartAge", "FedFERSVATitle38Worker", "CSRSOffsetDate", "CSRSOffset62SS",
         "CSRSOffset62OffsetSS", "CSRSOffsetCustomSSInflation", "CSRSOffsetSSInflation", "SSWEP", "SSWEPYears",
         "SSIncomeYears", "FedCBPOOptOut", "FERSuppAge62Method_ID", "FERSuppAge62Value", "DCSpouseAnnuityRate",
         "RaiseMethod_ID", "RaiseStartDate", "DBOverrideCOLA", "DBCOLAIncMethod_ID", "DBCOLAIncFreq_ID",
         "DBMaxCOLARate", "DBPercentOfCOLA", "DBFixedCOLARate", "PayProjCOLA", "PayProjAccumROR", "PayProjPayoutROR",
         "PayProj457Balance", "PayProj457RothBalance"});
    // This column is compared by type, domain and default alone; the remaining parts of its shape
    // are left out of the comparison.
    ExpectColumnsAsLatest("PersonInfo", {"FedIsVAorPostalWorker"}, spType | spDomain | spDefault);
    ExpectColumnsAsLatest("PaycheckInfo", {"TSARothContribConfig", "Four57RothContribConfig", "Data", "StateAllow",
                                           "StateAddAllow", "SP_AfterAfterTax", "Sec125Items"});
    ExpectColumnsAsLatest("AltPaycheckInfo", {"StateAllow", "StateAddAllow"});
    ExpectColumnsAsLatest("PaycheckFederalInfo", {"IncludeSpouseAnnual", "SPOUSEANNUALINCOME", "SPOUSEANNUALFEDTAXES",
                                                  "SPOUSEANNUALSTATETAXES"});
    ExpectColumnsAsLatest("SavingsInfo",
                          {"FUND_NAME", "DEPINCPERCENT", "DepIncMethod_ID", "DepIncDollar", "HasTransfer",
                           "TransferStartAge", "TransferYears", "TransferMethod_ID", "TransferDollar",
                           "TransferBracket", "TransferPreTransInc", "TransferDuringInc", "TargetAct", "TaxDistModel_ID",
                           "TaxDistValue", "TaxModel_ID", "LimitClass_ID", "DepIncTerm", "DETAILCUSTOMIZE_ID",
                           "DetailCustomizeData", "DepIncPercentage"});
    ExpectColumnsAsLatest("KnownIncomeInfo", {"TaxTierPriorityMethod_ID", "COMPOUNDGROWTH"});
    ExpectColumnsAsLatest("PensionInfo", {"RestrictedFundsDistMethod_ID", "RestrictedFundsTaxMethod_ID", "CustomValues",
                                          "FedStCapitalGainsBracket", "Settings", "OneInflation", "InputMode"});
    ExpectColumnsAsLatest("IncomeChangeInfo", {"CHANGE_PERCENT", "ChANGE_DOLLAR"});
    ExpectColumnsAsLatest("RetireDistInfo", {"Taxable"});
    ExpectColumnsAsLatest("TaxDeferralInfo", {"DistTaxRate", "Income", "PAYPERYEAR", "RAISES", "DOLLAR_INC", "PERCENT_INC"});
    ExpectColumnsAsLatest("MEAInfo", {"Allow15YearCatchUp"});
    // The last three tables do not exist in the old database. Steps 1079, 1081 and 1082 create
    // them, which ClientDataTables tests in detail.
    ExpectColumnsAsLatest("NTierAnnuityInfo", {"NTier_ID", "Client_ID", "Data"});
    ExpectColumnsAsLatest("RothConversionInfo", {"RothConversion_ID", "Client_ID", "Data"});
    ExpectColumnsAsLatest("LifeInsNeedInfo", {"LifeInsNeed_ID", "Client_ID", "Data"});
    // Without names over 30 characters the two other account names stay at
    // DM_STR30 (step 1063); only step 1072 widens them.
    EXPECT_EQ(Shape("KnownIncomeInfo", "KNOWNSAVIGNS_NAME").Domain, "DM_STR30");
    // This name started as VARCHAR(50) and was made narrower, while the one above started at 20
    // and was made wider. Both end at 30.
    EXPECT_EQ(Shape("CashInfusionInfo", "FUND_NAME").Domain, "DM_STR30");

    // What goes.
    const QList<QPair<QString, QString>> gone = {
        {"SavingsInfo", "AnnIncInDep"},         {"TaxDeferralInfo", "ANNUAL_INCREASE_IN_DEP"},
        {"TaxDeferralInfo", "Deposits_Made_At"}, {"PaycheckInfo", "Sequence"},
        {"PaycheckInfo", "StAllow"},             {"PaycheckInfo", "LOCALTAX"},
        {"PaycheckInfo", "SP_AFTERADDINCOME"},   {"PaycheckInfo", "SP_USEERVALUES"},
        {"PaycheckInfo", "SP_AFTERVISION"},      {"PaycheckInfo", "SEC125_MEDICAL"},
        {"PaycheckInfo", "SEC125_OTHER"},        {"PaycheckInfo", "AFTERTAX_RETIRE"},
        {"PaycheckInfo", "AFTERTAX_OTHER"},      {"AltPaycheckInfo", "StAllow"},
        {"EmployerInfo", "SP_AfterAfterTaxRet"}, {"EmployerInfo", "SP_AfterOther"},
        {"PaycheckFederalInfo", "STATEINCOME"},  {"PaycheckFederalInfo", "STATEDEDUCTIONS"},
        {"PaycheckFederalInfo", "STATECREDIT"},  {"PaycheckFederalInfo", "SELFEMPLOYMENTTAXDUE"}};
    // The message carries table and column, as the loop has no trace and the bare line would not
    // say which of the columns is still there.
    for (const auto& g : gone)
        EXPECT_FALSE(FieldExists(g.first, g.second)) << (g.first + "." + g.second).toStdString();
    // PaycheckProjYearsInfo refers to PaycheckProjInfo by a foreign key, so the table with the
    // years has to go first. Changing that order in the step would make the drop fail.
    EXPECT_FALSE(TableExists("PaycheckProjInfo"));
    EXPECT_FALSE(TableExists("PaycheckProjYearsInfo"));
    // A generator is an object of its own in Firebird and stays when its table is dropped, so each
    // has to be removed separately.
    EXPECT_FALSE(GeneratorExists("GEN_PAYCHECKPROJ_ID"));
    EXPECT_FALSE(GeneratorExists("GEN_PAYCHECKPROJYEARS_ID"));

    // Grouped by the step that sets the value. Some are carried over from an old column: 4.5 from
    // AnnIncInDep, 28 from Marginal_Tax_Rate, 2.75 from INFLATION. Dates are read as day numbers
    // counted from 30 December 1899: 1 January 1900 is 2 and stays, while 31 December 1899 would
    // be 1 and is replaced by 25569, which is 1 January 1970. In the same count the CSRSOffsetDate
    // 30317 is 1 January 1983.
    ExpectValues({
        // 1060
        {"select gen_id(GEN_REPORTARCHIVE_ID, 0) from rdb$database", "5"},
        // 1061, 1062
        {"select DBCashActAsIncome from PersonInfo where PERSON_ID = 3", "T"},
        {"select Contact_Type from ClientInfo where CLIENT_ID = 1", "Referral"},
        {"select Lead_Source from ClientInfo where CLIENT_ID = 1", "Seminar"},
        {"select KEY_WORDS from ClientInfo where CLIENT_ID = 1", "tsp, roth"},
        {"select ContactType from ClientInfo where CLIENT_ID = 1", nullptr},
        {"select KeyWords from ClientInfo where CLIENT_ID = 1", nullptr},
        // 1063
        {"select FUND_NAME from SavingsInfo", "College fund"},
        {"select FUND_NAME from CashInfusionInfo", "Inheritance"},
        {"select KNOWNSAVIGNS_NAME from KnownIncomeInfo", "Pension A"},
        // 1064
        {"select DCRothPreRetireRate from PersonInfo where PERSON_ID = 1", "8"},
        {"select DCRothDISTSTARTVALUE from PersonInfo where PERSON_ID = 1", "65"},
        {"select DCRothTaxDistTierCount from PersonInfo where PERSON_ID = 1", "1"},
        {"select DCRothTaxDistTierValue from PersonInfo where PERSON_ID = 1", "25"},
        {"select DCRothBalance from PersonInfo where PERSON_ID = 1", "0"},
        // 1065
        {"select Four57RothContribConfig from PaycheckInfo where PAYCHECK_ID = 10", "0"},
        // 1067
        {"select DEPINCPERCENT from SavingsInfo", "4.5"},
        {"select HasTransfer from SavingsInfo", "F"},
        {"select TransferStartAge from SavingsInfo", "65"},
        {"select TransferYears from SavingsInfo", "20"},
        {"select TransferDollar from SavingsInfo", "50000"},
        {"select TransferBracket from SavingsInfo", "30"},
        {"select TargetAct from SavingsInfo", "0"},
        {"select DCTransferDollar from PersonInfo where PERSON_ID = 2", "50000"},
        {"select DCTransferDuringInc from PersonInfo where PERSON_ID = 2", "3"},
        {"select DCTargetAct from PersonInfo where PERSON_ID = 2", "0"},
        // 1068
        {"select LocalTaxRounding_ID from EmployerInfo where EMPLOYER_ID = 1", "0"},
        // 1069
        {"select StateTaxDeductions from PensionInfo", "0"},
        {"select FedStCapitalGainsBracket from PensionInfo", "0"},
        {"select SSPERCENT from PersonInfo where PERSON_ID = 1", "100"},
        {"select DCTaxDistTierCount from PersonInfo where PERSON_ID = 1", "1"},
        {"select ChANGE_DOLLAR from IncomeChangeInfo", "0"},
        {"select Taxable from RetireDistInfo", "T"},
        // 1070: before 1 January 1900 only.
        {"select DOB from PersonInfo where PERSON_ID = 2", "25569"},
        {"select DOB from PersonInfo where PERSON_ID = 3", "2"},
        // 1075, 1078, 1080
        {"select FedDistStartAge from PersonInfo where PERSON_ID = 1", "65"},
        {"select FedIsVAorPostalWorker from PersonInfo where PERSON_ID = 1", "F"},
        {"select COMPOUNDGROWTH from KnownIncomeInfo", "T"},
        {"select FedFERSVATitle38Worker from PersonInfo where PERSON_ID = 1", "F"},
        // 1083
        {"select DistTaxRate from TaxDeferralInfo", "28"},
        {"select Income from TaxDeferralInfo", "5000"},
        {"select PayPerYear from TaxDeferralInfo", "12"},
        {"select Dollar_Inc from TaxDeferralInfo", "50"},
        // 1085
        {"select CSRSOffsetDate from PersonInfo where PERSON_ID = 1", "30317"},
        {"select CSRSOffsetSSInflation from PersonInfo where PERSON_ID = 1", "2.5"},
        {"select SSWEP from PersonInfo where PERSON_ID = 1", "F"},
        {"select SSIncomeYears from PersonInfo where PERSON_ID = 1", "35"},
        // 1087 to 1095
        {"select FedCBPOOptOut from PersonInfo where PERSON_ID = 4", "F"},
        {"select Allow15YearCatchUp from MEAInfo", "T"},
        {"select OneInflation from PensionInfo", "2.75"},
        {"select InputMode from PensionInfo", "0"},
        {"select RaiseMethod_ID from PersonInfo where PERSON_ID = 1", "0"},
        {"select RaiseStartDate from PersonInfo where PERSON_ID = 1", nullptr},
        {"select DBPercentOfCOLA from PersonInfo where PERSON_ID = 1", "100"},
        {"select DBOverrideCOLA from PersonInfo where PERSON_ID = 1", "F"},
        // 1096: the standard FICA rate and no rate use the defaults.
        {"select UseDefaultFICAMedicareRate from EmployerInfo where EMPLOYER_ID = 1", "T"},
        {"select UseDefaultFICAMedicareRate from EmployerInfo where EMPLOYER_ID = 2", "F"},
        {"select UseDefaultFICAMedicareRate from EmployerInfo where EMPLOYER_ID = 3", "T"},
        // 1097
        {"select count(*) from PaycheckInfo where PAYCHECK_ID = 11", "0"},
        {"select PensionPlanPrompt from EmployerInfo where EMPLOYER_ID = 2", "Pension"},
        {"select PensionValueOverride from EmployerInfo where EMPLOYER_ID = 2", "T"},
        {"select IncludeSpouseAnnual from PaycheckFederalInfo", "F"},
        {"select PayProjAccumROR from PersonInfo where PERSON_ID = 1", "6"},
        {"select PayProjCOLA from PersonInfo where PERSON_ID = 1", "3"},
        {"select PaycheckValue from PersonInfo where PERSON_ID = 1", "52000"},
        {"select PaycheckValue from PersonInfo where PERSON_ID = 3", "70000"},
        {"select PaycheckValue from PersonInfo where PERSON_ID = 5", "40000"},
        // No paycheck: the value is kept.
        {"select PaycheckValue from PersonInfo where PERSON_ID = 2", "0"},
        {"select PaycheckValue from PersonInfo where PERSON_ID = 4", "5000"},
        {"select Sec125Items from PaycheckInfo where PAYCHECK_ID = 10", nullptr},
    });

    // New rows: the domain default of 1080, the NOT NULL-free 1094.
    Exec("insert into PersonInfo (PERSON_ID) values (9)");
    // The row written now takes T from the domain default, while the rows that were there before
    // the step were set to F. Both values are intended, so the fill of the step must not be
    // replaced by the default.
    EXPECT_EQ(Value("select FedFERSVATitle38Worker from PersonInfo where PERSON_ID = 9").toString(), "T");

    // Check-all: every step tests itself again; nothing is needed, nothing
    // recorded twice, no value reset.
    Exec("update PersonInfo set DBCashActAsIncome = 'F', FedCBPOOptOut = 'T' where PERSON_ID = 1");
    // Asked one by one before the run, so that a failure names the step; the run alone would only
    // show that something had changed.
    for (int number : Run1059Numbers)
        EXPECT_FALSE(StepRequired(number)) << number;
    ASSERT_TRUE(RunUpgrade(1059, 1097, true, &error)) << error.toStdString();
    EXPECT_EQ(RecordedSteps(), Run1059Numbers);
    // Joined in one query, F and T in this order. A null in either column would make the whole
    // text null and fail as well.
    EXPECT_EQ(Value("select DBCashActAsIncome || FedCBPOOptOut from PersonInfo where PERSON_ID = 1").toString(), "FT");
}

// A database at the latest schema needs none of the steps: the test every
// step makes again under check-all answers false.
TEST(Steps1059LatestSchema, NoStepNeeded)
{
    // Declared before the database object, so it is destroyed after it and the file is no longer
    // in use when the directory is removed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Latest.FDB");
    CopyBaseline(path);
    TDBAccess db;
    TDBConnParams params;
    params.Path = path;
    params.UserName = "SYSDBA";
    // The parameters have to be set before Connect, which opens the file they name.
    db.SetConnParams(params);
    db.IBConn().Connect();
    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    for (int number : Run1059Numbers)
    {
        // Creates the step directly from its registration, without the runner, so only its own
        // test of the schema is asked and nothing is applied or recorded.
        auto step = list[list.IndexByUpdateNumber(number)].Create(db, false);
        EXPECT_FALSE(step->RequiresUpdate()) << number;
        // Ends the transaction after each step, so that every test starts from a fresh one and
        // does not depend on what the step before it had read.
        db.IBConn().DefaultTransaction().Commit();
    }
    // Closes the file explicitly before the temporary directory goes away at the end of the test.
    db.IBConn().Disconnect();
}

// 1097: the settings texts the employer's local-tax list and the paycheck
// settings read back.
TEST_F(Steps1059Test, LocalTaxSettingsTexts)
{
    // 1097 is applied here without the steps before it, so the rounding column it reads has to be
    // added by hand. The leading COMMIT ends the transaction of the rows before the table is
    // altered. EMPLOYER_ID - 1 gives the employers the values 0, 1 and 2, of which only 0 must
    // come out as no rounding.
    MakeOldDatabase("COMMIT;\nALTER TABLE EmployerInfo ADD LocalTaxRounding_ID DM_INTEGER;\nCOMMIT;\n"
                    "UPDATE EmployerInfo SET LocalTaxRounding_ID = EMPLOYER_ID - 1;\n");
    QStringList status;
    ASSERT_TRUE(ApplyStep(1097, &status));
    // QStringList::contains compares whole entries, so the step has to report exactly this text
    // and not just a message that has it somewhere inside.
    EXPECT_TRUE(status.contains("Employer local taxes"));
    // After its own work the step must see itself as done, or it would convert the already
    // converted settings when all steps are checked again.
    EXPECT_FALSE(StepRequired(1097));

    // What the settings text of one employer must hold. Employer 3 has null for the method and the
    // default value in the old row, and both must arrive as 0.
    struct TEmployerCase
    {
        int Id;
        int Method;
        double Value;
        // Round follows the rounding number set above: false for 0, true for 1 and also for 2.
        bool Round, After125, AfterTSA, After457, AfterPension;
    };
    // AfterTSA comes from the 457 column, After457 from the pre-tax column
    // and AfterPension from the TSA column.
    // Employer 3 was stored with the flags' domain default T and no method.
    const TEmployerCase employers[] = {{1, 2, 1.5, false, true, false, true, false},
                                       {2, 1, 0.75, true, false, true, false, true},
                                       {3, 0, 0, true, true, true, true, true}};
    for (const TEmployerCase& e : employers)
    {
        SCOPED_TRACE(e.Id);
        TMemIniFile ini;
        // The settings lie in one text column in INI form. Reading them back with the INI class
        // checks what a reader gets and not the layout of the text.
        ini.SetText(Value(QString("select Config from EmployerInfo where EMPLOYER_ID = %1").arg(e.Id)).toString());
        // The old columns held a single local tax, so the new list has one entry. Entries are
        // numbered from 0, hence the section LocalTax0.
        EXPECT_EQ(ini.ReadInteger("LocalTax", "Count", 0), 1);
        EXPECT_EQ(ini.ReadString("LocalTax0", "Name", ""), "Local Tax");
        // The default of -1 is no value that a case expects, so a missing key fails instead of
        // passing as method 0, which employer 3 really has.
        EXPECT_EQ(ini.ReadInteger("LocalTax0", "Method", -1), e.Method);
        EXPECT_DOUBLE_EQ(ini.ReadFloat("LocalTax0", "Value", -1), e.Value);
        // The default is the opposite of the expected value. If the key were missing, the default
        // would come back and the check would fail. The same holds for the four flags below.
        EXPECT_EQ(ini.ReadBool("LocalTax0", "Round", !e.Round), e.Round);
        EXPECT_TRUE(ini.ReadBool("LocalTax0", "ShowPrompt", false));
        EXPECT_EQ(ini.ReadBool("LocalTax0", "After125", !e.After125), e.After125);
        EXPECT_EQ(ini.ReadBool("LocalTax0", "AfterTSA", !e.AfterTSA), e.AfterTSA);
        EXPECT_EQ(ini.ReadBool("LocalTax0", "After457", !e.After457), e.After457);
        EXPECT_EQ(ini.ReadBool("LocalTax0", "AfterPension", !e.AfterPension), e.AfterPension);
        // Reads the same key as raw text, to fix the stored form: 1 or 0, and not a word such as
        // true. ReadBool alone would not show how the flag was written.
        EXPECT_EQ(ini.ReadString("LocalTax0", "Round", ""), e.Round ? "1" : "0");
    }

    // Paycheck 10: employer 1 shows local taxes. 12: employer 2 hides them
    // (line 7). 13: no local tax. 14: no employer.
    TMemIniFile paycheck;
    // The text is built from the LOCALTAX column, which 1097 drops, so this is the only place
    // where the amount is found after the step.
    paycheck.SetText(Value("select Data from PaycheckInfo where PAYCHECK_ID = 10").toString());
    // The key is the name of the employer's entry, Local Tax, so the two texts belong together:
    // another name in the employer's list would leave the amount of the paycheck without its
    // entry.
    EXPECT_DOUBLE_EQ(paycheck.ReadFloat("LocalTax", "Local Tax", 0), 12.5);
    QStringList sections;
    paycheck.ReadSections(sections);
    // Exactly one section: the step must not write empty sections for settings that the paycheck
    // does not have.
    EXPECT_EQ(sections, QStringList{"LocalTax"});
    for (int id : {12, 13, 14})
        EXPECT_TRUE(Value(QString("select Data from PaycheckInfo where PAYCHECK_ID = %1").arg(id)).isNull()) << id;

    // The state allowance split.
    struct TAllowCase
    {
        const char* Table;
        const char* Key;
        int Id;
        // QVariant and not int, because the unset allowance of paycheck 14 must stay null in both
        // columns and may not become 0.
        QVariant Allow, AddAllow;
    };
    // The old number held two counts: the part before the point is the allowance and the first
    // decimal is the additional one. So 2.1 becomes 2 and 1, and 3 becomes 3 and 0. The 2.9 is
    // there for the rounding: in binary floating point (2.9 - 2) * 10 is slightly below 9, and
    // cutting it off would give 8.
    const TAllowCase allowances[] = {{"PaycheckInfo", "PAYCHECK_ID", 10, 2, 1},
                                     {"PaycheckInfo", "PAYCHECK_ID", 12, 3, 0},
                                     {"PaycheckInfo", "PAYCHECK_ID", 13, 0, 0},
                                     {"PaycheckInfo", "PAYCHECK_ID", 14, QVariant(), QVariant()},
                                     {"AltPaycheckInfo", "ALTPAYCHECK_ID", 1, 2, 9},
                                     {"AltPaycheckInfo", "ALTPAYCHECK_ID", 2, 1, 0}};
    for (const TAllowCase& a : allowances)
    {
        // The two names are filled in together and the number after them. The text serves both
        // queries and the trace.
        const QString where = QString(" from %1 where %2 = %3").arg(a.Table, a.Key).arg(a.Id);
        SCOPED_TRACE(where.toStdString());
        const QVariant allow = Value("select StateAllow" + where);
        const QVariant add = Value("select StateAddAllow" + where);
        // Null is compared first, since toInt gives 0 for null too, and paychecks 13 and 14 would
        // then look alike.
        EXPECT_EQ(allow.isNull(), a.Allow.isNull());
        EXPECT_EQ(add.isNull(), a.AddAllow.isNull());
        if (!a.Allow.isNull())
        {
            EXPECT_EQ(allow.toInt(), a.Allow.toInt());
            EXPECT_EQ(add.toInt(), a.AddAllow.toInt());
        }
    }
}

// 1060: the generator is raised to the largest key, never lowered.
TEST_F(Steps1059Test, ReportArchiveGenerator)
{
    // Writes its own ReportArchive without the old domains, because the step looks only at the
    // largest key and the generator.
    Script("CREATE TABLE ReportArchive (REPORTARCHIVE_ID INTEGER NOT NULL PRIMARY KEY);\n"
           "CREATE GENERATOR GEN_REPORTARCHIVE_ID;\nCOMMIT;\n");
    struct TCase
    {
        // The keys in the table before the step; none at all is a case of its own, as the largest
        // key of an empty table is null.
        QList<int> Keys;
        int Generator;
        // Whether the step has to find work; compared with what ApplyStep returns.
        bool Needed;
        int After;
    };
    // With keys 3 and 8 and the generator at 2, the next keys would run into 3, so it is raised to
    // 8. At 8 the next key is 9 and nothing is needed. At 10 with the largest key 3 the generator
    // stays at 10, for lowering it could hand out keys of deleted rows again.
    const TCase cases[] = {{{}, 0, false, 0}, {{3, 8}, 2, true, 8}, {{3, 8}, 8, false, 8}, {{3}, 10, false, 10}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Generator);
        // All cases share one table and one generator, so each has to clear the rows and set the
        // generator before it starts.
        Exec("delete from ReportArchive");
        for (int key : c.Keys)
            Exec(QString("insert into ReportArchive values (%1)").arg(key));
        Exec(QString("set generator GEN_REPORTARCHIVE_ID to %1").arg(c.Generator));
        EXPECT_EQ(ApplyStep(1060), c.Needed);
        // gen_id with a step of 0 reads the generator without moving it. Any other step would
        // change the value being checked.
        EXPECT_EQ(Value("select gen_id(GEN_REPORTARCHIVE_ID, 0) from rdb$database").toInt(), c.After);
    }
    // Comes last, because every case above needs the generator. Without it the step must answer no
    // and not fail.
    Exec("drop generator GEN_REPORTARCHIVE_ID");
    EXPECT_FALSE(StepRequired(1060));
}

// 1063 and 1072: a name longer than the new size keeps its column as it
// is (reported); 1072 is needed from 31 characters on.
TEST_F(Steps1059Test, AccountNameSizes)
{
    // The three names are 44, 30 and 5 characters long: over the limit of 1063, exactly at it and
    // well below it. All three columns start at 50, so the step has to make them narrower.
    Script(QString::fromLatin1(OldDomains) +
           "CREATE TABLE SavingsInfo (SAVINGS_ID INTEGER NOT NULL, FUND_NAME VARCHAR(50));\n"
           "CREATE TABLE KnownIncomeInfo (KNOWNINCOME_ID INTEGER NOT NULL, KNOWNSAVIGNS_NAME VARCHAR(50));\n"
           "CREATE TABLE CashInfusionInfo (CASHINFUSION_ID INTEGER NOT NULL, FUND_NAME VARCHAR(50));\n"
           "COMMIT;\n"
           "INSERT INTO SavingsInfo VALUES (1, 'A savings account with a long name, 44 chars');\n"
           "INSERT INTO KnownIncomeInfo VALUES (1, 'Thirty characters exactly here');\n"
           "INSERT INTO CashInfusionInfo VALUES (1, 'Short');\n");
    QStringList status;
    // The step reports true because it changed two of the three columns. One name that is too long
    // must not keep the others from being converted, nor end the step with an error.
    ASSERT_TRUE(ApplyStep(1063, &status));
    // Just one message, for the one column that was left alone. The two converted columns are not
    // reported.
    EXPECT_EQ(status.size(), 1);
    EXPECT_TRUE(status.value(0).contains("SAVINGSINFO.FUND_NAME")) << status.value(0).toStdString();
    // The column keeps its old size, since at 30 characters the name of 44 would have to be cut.
    EXPECT_EQ(Shape("SavingsInfo", "FUND_NAME").Length, 50);
    EXPECT_EQ(Value("select FUND_NAME from SavingsInfo").toString(), "A savings account with a long name, 44 chars");
    // Exactly 30 characters still fit, so the limit is included: the step may only leave out names
    // from 31 characters on.
    EXPECT_EQ(Shape("KnownIncomeInfo", "KNOWNSAVIGNS_NAME").Domain, "DM_STR30");
    EXPECT_EQ(Shape("CashInfusionInfo", "FUND_NAME").Domain, "DM_STR30");
    EXPECT_EQ(Value("select KNOWNSAVIGNS_NAME from KnownIncomeInfo").toString(), "Thirty characters exactly here");
    // Still needed: the savings name did not fit.
    EXPECT_TRUE(StepRequired(1063));

    // 30 characters: 1072 is not needed.
    EXPECT_FALSE(StepRequired(1072));
    // At this point the savings name still had 44 characters and 1072 was not needed all the same,
    // so that name does not count for 1072. Shortening it removes what stopped 1063, which can
    // then finish the column.
    Exec("update SavingsInfo set FUND_NAME = 'Fits now'");
    ASSERT_TRUE(ApplyStep(1063));
    EXPECT_EQ(Shape("SavingsInfo", "FUND_NAME").Domain, "DM_STR30");
    // Only now is 1063 done. Until every name fits it goes on answering yes, so a later check of
    // all steps tries the column again.
    EXPECT_FALSE(StepRequired(1063));

    // 31 characters (in a column still wide enough): needed, widened, kept.
    Script("ALTER TABLE CashInfusionInfo ALTER FUND_NAME TYPE VARCHAR(40);\nCOMMIT;\n"
           "UPDATE CashInfusionInfo SET FUND_NAME = 'Thirty-one characters in here!!';\n");
    // The column had to be widened to 40 above, because Firebird refuses a text of 31 characters
    // in a column of 30. The step must therefore go by the length of the names and also accept a
    // column whose size it did not set.
    EXPECT_TRUE(ApplyStep(1072));
    EXPECT_EQ(Shape("CashInfusionInfo", "FUND_NAME").Domain, "DM_VARCHAR50");
    // Widened as well, although its own name has only 30 characters: one long name is enough for
    // both columns to be changed.
    EXPECT_EQ(Shape("KnownIncomeInfo", "KNOWNSAVIGNS_NAME").Domain, "DM_VARCHAR50");
    EXPECT_EQ(Value("select FUND_NAME from CashInfusionInfo").toString(), "Thirty-one characters in here!!");
    EXPECT_TRUE(StepRequired(1072)); // the test looks at the names, not the columns
    EXPECT_TRUE(ApplyStep(1072));    // and a second run is harmless
    EXPECT_EQ(Value("select FUND_NAME from CashInfusionInfo").toString(), "Thirty-one characters in here!!");
}

// 1069 on a database that has some of the parts: only the missing parts
// are added and filled; values of the present ones stay.
TEST_F(Steps1059Test, TaxWiseColumnsCompletedPartByPart)
{
    // PensionInfo lacks FedStCapitalGainsBracket, SavingsInfo lacks TaxModel_ID and PersonInfo has
    // none of its new columns, while IncomeChangeInfo and RetireDistInfo are complete. The rows
    // are inserted without column names, so the values follow the order in which the tables
    // declare their columns.
    Script(QString::fromLatin1(OldDomains) +
           "CREATE TABLE PensionInfo (PENSION_ID INTEGER NOT NULL, StateTaxDeductions DM_FLOAT,\n"
           "  RestrictedFundsDistMethod_ID DM_INTEGER, RestrictedFundsTaxMethod_ID DM_INTEGER, CustomValues DM_MEMO);\n"
           "CREATE TABLE SavingsInfo (SAVINGS_ID INTEGER NOT NULL, TaxDistModel_ID DM_INTEGER, TaxDistValue DM_FLOAT);\n"
           "CREATE TABLE PersonInfo (PERSON_ID INTEGER NOT NULL);\n"
           "CREATE TABLE IncomeChangeInfo (INCOMECHANGE_ID INTEGER NOT NULL, CHANGE_PERCENT DM_FLOAT, "
           "ChANGE_DOLLAR DM_FLOAT);\n"
           "CREATE TABLE RetireDistInfo (RetireDist_ID INTEGER NOT NULL, Taxable DM_TF);\n"
           "COMMIT;\n"
           "INSERT INTO PensionInfo VALUES (1, 900, 2, 1, NULL);\n"
           "INSERT INTO SavingsInfo VALUES (1, 3, 22);\n"
           "INSERT INTO PersonInfo VALUES (1);\n"
           "INSERT INTO IncomeChangeInfo VALUES (1, 4, 400);\n"
           "INSERT INTO RetireDistInfo VALUES (1, 'F');\n");
    // A single missing part makes the step necessary, even though most of its columns are there
    // already.
    ASSERT_TRUE(ApplyStep(1069));
    // The present columns hold values that differ from those the step fills in, such as Taxable F
    // instead of T, so an unwanted fill shows. StateTaxDeductions keeps its 900 here, while in the
    // whole run, where the table starts without any of the new columns, its 1200 becomes 0.
    ExpectValues({{"select StateTaxDeductions from PensionInfo", "900"},
                  {"select RestrictedFundsDistMethod_ID from PensionInfo", "2"},
                  {"select FedStCapitalGainsBracket from PensionInfo", "0"},
                  {"select TaxDistModel_ID from SavingsInfo", "3"},
                  {"select TaxDistValue from SavingsInfo", "22"},
                  {"select TaxModel_ID from SavingsInfo", "0"},
                  {"select DCTaxDistTierCount from PersonInfo", "1"},
                  {"select SSPERCENT from PersonInfo", "100"},
                  {"select CHANGE_PERCENT from IncomeChangeInfo", "4"},
                  {"select Taxable from RetireDistInfo", "F"}});
    // The step has to test each part for itself. If it looked at one table only, it could answer
    // no while a part of another table was still missing.
    EXPECT_FALSE(StepRequired(1069));
}

// 1079, 1081, 1082: keys from the generators, the client stamped on insert
// and update, rows deleted with their client.
TEST_F(Steps1059Test, ClientDataTables)
{
    // The new tables refer to ClientInfo, so it needs its primary key and a client row before the
    // steps run. The stamp column is the one the triggers write to.
    Script(QString::fromLatin1(OldDomains) +
           "CREATE TABLE ClientInfo (CLIENT_ID DM_KEY NOT NULL, UPDATED_DATETIME TIMESTAMP,\n"
           "  CONSTRAINT ClientInfo_PK PRIMARY KEY (CLIENT_ID));\nCOMMIT;\n"
           "INSERT INTO ClientInfo (CLIENT_ID) VALUES (1);\n");
    // Called after ClientInfo has been created and before the steps are applied, in the same order
    // as in MakeOldDatabase.
    CreateRunnerObjects();
    // A generator left behind by an earlier attempt is used as it is.
    Script("CREATE GENERATOR GEN_LIFEINSNEED_ID;\nCOMMIT;\nSET GENERATOR GEN_LIFEINSNEED_ID TO 40;\n");
    // The three steps make tables of the same form, so one loop tests them and only the names and
    // the first key differ.
    struct TCase
    {
        int Number;
        const char* Table;
        const char* Key;
        // Spelled out per step because the names do not follow one pattern: only the first carries
        // the TRIG_ prefix.
        const char* UpdateTrigger;
        // The key the first inserted row must get. A new generator starts at 0 and gives 1. The
        // one for LifeInsNeedInfo was left at 40 and gives 41, which shows that the step did not
        // create or reset it.
        int FirstKey;
    };
    const TCase cases[] = {{1079, "NTierAnnuityInfo", "NTier_ID", "TRIG_NTIERANNUITYINFO_BU", 1},
                           {1081, "RothConversionInfo", "RothConversion_ID", "ROTHCONVERSIONINFO_BU", 1},
                           {1082, "LifeInsNeedInfo", "LifeInsNeed_ID", "LIFEINSNEEDINFO_BU", 41}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Table);
        // A step that failed would leave no table for the checks below, so the test ends here in
        // that case.
        ASSERT_TRUE(ApplyStep(c.Number));
        EXPECT_FALSE(StepRequired(c.Number));
        ExpectColumnsAsLatest(c.Table, {c.Key, "Client_ID", "Data"});
        EXPECT_TRUE(FDB->TriggerExists(c.UpdateTrigger));
        // Firebird stores names written without quotes in capitals, so the expected key name is
        // turned into capitals first.
        EXPECT_EQ(FDB->TablePK(c.Table), QString(c.Key).toUpper());
        // Ends the transaction that the schema checks ran in before rows are written to the new
        // table.
        FDB->IBConn().DefaultTransaction().Commit();

        // Cleared first, so that a value found afterwards can only come from the trigger of the
        // statement in between.
        Exec("update ClientInfo set UPDATED_DATETIME = null");
        // No key is given, so the row can be stored only if the insert trigger of the table takes
        // one from the generator.
        Exec(QString("insert into %1 (Client_ID, Data) values (1, 'calculator data')").arg(c.Table));
        EXPECT_EQ(Value(QString("select %1 from %2").arg(c.Key, c.Table)).toInt(), c.FirstKey);
        EXPECT_FALSE(Value("select UPDATED_DATETIME from ClientInfo").isNull());
        // Cleared once more. Without this the stamp left by the insert would hide a missing update
        // trigger.
        Exec("update ClientInfo set UPDATED_DATETIME = null");
        Exec(QString("update %1 set Data = 'changed'").arg(c.Table));
        EXPECT_FALSE(Value("select UPDATED_DATETIME from ClientInfo").isNull());
        // A row of a client that does not exist is refused.
        EXPECT_ANY_THROW(Exec(QString("insert into %1 (Client_ID) values (77)").arg(c.Table)));
        // Ends the transaction in which the insert was refused, so the next table starts with a
        // new one.
        FDB->IBConn().DefaultTransaction().Rollback();
    }
    // Done once, after the loop. Each table needs client 1 for its own insert, and by now all
    // three refer to it, so a missing cascade in any of them would make the delete fail.
    Exec("delete from ClientInfo");
    // The tables are asked one by one and the message names the table, as there is no trace in
    // this loop.
    for (const TCase& c : cases)
        EXPECT_EQ(Value(QString("select count(*) from %1").arg(c.Table)).toInt(), 0) << c.Table;
}

// A step that fails part way: the runner stops there and records neither
// it nor any later step; the earlier steps keep their rows.
TEST_F(Steps1059Test, FailingStepIsNotRecorded)
{
    // A constraint of another table already holds the name of 1081's
    // primary key.
    MakeOldDatabase("COMMIT;\nCREATE TABLE OtherData (ID INTEGER NOT NULL, CONSTRAINT RothConversionInfo_PK "
                    "PRIMARY KEY (ID));\nCOMMIT;\n");
    // Constraint names are unique within the whole Firebird database and not per table. The name
    // taken by OtherData therefore makes 1081 fail at its primary key, in the middle of its work
    // and not at its start.
    QString error;
    EXPECT_FALSE(RunUpgrade(1059, 1097, false, &error));
    // The runner has to turn the failure into a text with this beginning. Only the beginning is
    // compared, as the rest comes from the database.
    EXPECT_TRUE(error.startsWith("Exception in Update DB")) << error.toStdString();
    const QList<int> recorded = RecordedSteps();
    // indexOf gives 20, so mid takes the first 20 numbers, 1059 to 1080. Neither 1081 nor a later
    // step may have a row, since a recorded step would be taken as done at the next start.
    EXPECT_EQ(recorded, Run1059Numbers.mid(0, Run1059Numbers.indexOf(1081)));
    // What the failed step committed before it failed stays.
    EXPECT_TRUE(TableExists("RothConversionInfo"));
    // The later steps did not run.
    EXPECT_FALSE(TableExists("LifeInsNeedInfo"));
    // LifeInsNeedInfo belongs to 1082 and Config to 1097, the step right after the failing one and
    // the last of the run. Together they show that the runner stopped and did not just leave out
    // the failing step.
    EXPECT_FALSE(FieldExists("EmployerInfo", "Config"));
}
