/*
 * Builds SQL scripts and name lists as plain return values, with no database access and no shared
 * state; a script takes effect when a test runs it. Domains1128 has to run before the scripts
 * whose columns use DM_ domains, and CustomPlanTable(true) also needs AgentInfo from ClientTables
 * for its foreign key. The two name lists feed generated SQL: MEADroppedColumns supplies the
 * columns of MEATable, and MissingGuidTables goes through GuidTables to create what a test has not
 * created itself. The rows matter as much as the tables, because tests compare exact ids, counts
 * and converted values.
 */
#pragma once
// Fixture scripts for the tests of steps 1128 to 1160: the objects those
// steps touch, in the shape they have before step 1128, with a few rows.
// Each piece is a script for UpgradeStepTest::Script; a test joins the
// pieces its steps need (Domains and ClientTables first).
#include "UpgradeTestSupport.h"

#include <QString>
#include <QStringList>

namespace Steps1128 {

// Domains as older databases have them: DM_KEY still allows nulls (the
// one-time repair of step 1142 makes it NOT NULL), the coded domains have
// neither NOT NULL nor a value list, and DM_VARCHAR40 is not there yet.
inline QString Domains1128(bool aKeyNotNull = false)
{
    // The arg call binds to the first literal alone, before the concatenation, so %1 is replaced
    // in the DM_KEY line: with true it reads "AS INTEGER NOT NULL;", with false "AS INTEGER;".
    // Columns of type DM_KEY follow the domain, so with true they refuse the NULL keys some tests
    // store. DM_INTEGER brings a default of 0, which applies when an insert leaves the column out,
    // not when it names NULL.
    return QStringLiteral("CREATE DOMAIN DM_KEY AS INTEGER%1;\n").arg(aKeyNotNull ? " NOT NULL" : "") +
           "CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0;\n"
           "CREATE DOMAIN DM_FLOAT AS DOUBLE PRECISION;\n"
           "CREATE DOMAIN DM_TF AS CHAR(1);\n"
           "CREATE DOMAIN DM_TF_T AS CHAR(1) DEFAULT 'T' CHECK (VALUE IN ('F', 'T'));\n"
           "CREATE DOMAIN DM_DATE AS TIMESTAMP;\n"
           "CREATE DOMAIN DM_DATETIME AS TIMESTAMP;\n"
           "CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;\n"
           "CREATE DOMAIN DM_BINARY AS BLOB SUB_TYPE 0 SEGMENT SIZE 80;\n"
           "CREATE DOMAIN DM_VARCHAR10 AS VARCHAR(10);\n"
           "CREATE DOMAIN DM_VARCHAR20 AS VARCHAR(20);\n"
           "CREATE DOMAIN DM_VARCHAR30 AS VARCHAR(30);\n"
           "CREATE DOMAIN DM_VARCHAR50 AS VARCHAR(50);\n"
           "CREATE DOMAIN DM_VARCHAR60 AS VARCHAR(60);\n"
           "CREATE DOMAIN DM_VARCHAR200 AS VARCHAR(200);\n"
           "CREATE DOMAIN DM_STR30 AS VARCHAR(30);\n"
           "CREATE DOMAIN DM_NAME AS VARCHAR(50);\n"
           "CREATE DOMAIN DM_ERLOCALTAXMETHOD AS INTEGER;\n"
           "CREATE DOMAIN DM_PAYCHECKSCENARIO AS INTEGER;\n"
           "CREATE DOMAIN DM_PAYCHECKSEQUENCE AS INTEGER;\n"
           "CREATE DOMAIN DM_PERSONTYPE AS INTEGER;\n"
           "CREATE DOMAIN DM_RETIRECALCMETHOD AS INTEGER;\n"
           "COMMIT;\n";
}

// Clients, persons, agents and employers with the two stamping procedures;
// clients 1 to 3, persons 11 (client of 1), 12 (spouse of 1), 21 (client
// of 2); agents 1 and 2; employers 5 and 3.
inline QString ClientTables()
{
    // SET TERM switches the terminator to ^ so that the semicolons inside the procedure bodies do
    // not end the statement. CLIENTINFOCHANGED comes first because PersonInfoChanged calls it:
    // person 12 leads to client 1, which gets the time stamp, while an unknown person leaves
    // clientid null and stamps nothing. The COMMIT before the rows makes the new tables usable for
    // inserts. The person, agent and employer inserts name no columns, so their values must stay
    // in the order of the CREATE TABLE.
    return QStringLiteral(
        "CREATE TABLE ClientInfo (CLIENT_ID INTEGER NOT NULL, UPDATED_DATETIME TIMESTAMP, LASTNAME DM_VARCHAR200,\n"
        "  CONSTRAINT ClientInfo_PK PRIMARY KEY (CLIENT_ID));\n"
        "CREATE TABLE PersonInfo (PERSON_ID INTEGER NOT NULL, Client_Id INTEGER, Person_Type_Id INTEGER,\n"
        "  RetireAge INTEGER, CalcYOS DM_TF,\n"
        "  CONSTRAINT PersonInfo_PK PRIMARY KEY (PERSON_ID));\n"
        "CREATE TABLE AgentInfo (AGENT_ID DM_KEY NOT NULL, LoginPassword DM_VARCHAR20, LoginName DM_VARCHAR20,\n"
        "  CONSTRAINT AgentInfo_PK PRIMARY KEY (AGENT_ID));\n"
        "CREATE TABLE EmployerInfo (EMPLOYER_ID DM_KEY NOT NULL, City DM_VARCHAR50,\n"
        "  CONSTRAINT EmployerInfo_PK PRIMARY KEY (EMPLOYER_ID));\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE CLIENTINFOCHANGED (clientid INTEGER) AS BEGIN\n"
        "  UPDATE CLIENTINFO SET UPDATED_DATETIME = CURRENT_TIMESTAMP WHERE CLIENT_ID = :CLIENTID;\n"
        "END^\n"
        "CREATE PROCEDURE PersonInfoChanged (personid INTEGER) AS\n"
        "  DECLARE VARIABLE clientid INTEGER;\n"
        "BEGIN\n"
        "  SELECT Client_Id FROM PersonInfo WHERE PERSON_ID = :personid INTO :clientid;\n"
        "  IF (clientid IS NOT NULL) THEN EXECUTE PROCEDURE CLIENTINFOCHANGED(:clientid);\n"
        "END^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n"
        "INSERT INTO ClientInfo (CLIENT_ID, LASTNAME) VALUES (1, 'Avery');\n"
        "INSERT INTO ClientInfo (CLIENT_ID, LASTNAME) VALUES (2, 'Brook');\n"
        "INSERT INTO ClientInfo (CLIENT_ID, LASTNAME) VALUES (3, 'Carrow');\n"
        "INSERT INTO PersonInfo VALUES (11, 1, 0, 62, 'F');\n"
        "INSERT INTO PersonInfo VALUES (12, 1, 1, 60, 'T');\n"
        "INSERT INTO PersonInfo VALUES (21, 2, 0, 67, 'T');\n"
        "INSERT INTO AgentInfo VALUES (1, 'secret', 'agent1');\n"
        "INSERT INTO AgentInfo VALUES (2, 'hidden', 'agent2');\n"
        "INSERT INTO EmployerInfo VALUES (5, 'Dover');\n"
        "INSERT INTO EmployerInfo VALUES (3, 'Salem');\n"
        "COMMIT;\n");
}

// The tables of the one-time repair (with CustomPlanTable) and of the three
// primary keys (1128, 1142, 1155).
inline QString KeyTables()
{
    // ImportSettingsInfo, RATEOFRETURNINFO and CollegeInfo have no primary key, and their key
    // columns take NULL as long as DM_KEY does, which lets a test add a row without key.
    // GEN_IMPORTSETTINGS_ID stands at 40, clear of the stored ids 1 and 2, so the next key drawn
    // is 41. The coded columns hold values the later value lists accept, deposit type 2 and person
    // type 0, and no DM_KEY column holds NULL, so by default nothing here blocks the repair.
    return QStringLiteral(
        "CREATE TABLE TaxDeferralInfo (TAXDEFERRAL_ID DM_KEY NOT NULL, DEPOSITTYPE_ID DM_ERLOCALTAXMETHOD,\n"
        "  CONSTRAINT TaxDeferralInfo_PK PRIMARY KEY (TAXDEFERRAL_ID));\n"
        "CREATE TABLE STRETCHIRABENEINFO (STRETCHIRABENE_ID INTEGER, Name DM_VARCHAR50);\n"
        "CREATE TABLE STRETCHIRAESTATEINFO (STRETCHIRA_ESTATEITEM_ID INTEGER, Name DM_VARCHAR50);\n"
        "CREATE TABLE RetireDistInfo (RetireDist_ID DM_KEY NOT NULL, CLIENT_ID DM_KEY, PERSON_ID DM_PERSONTYPE DEFAULT "
        "0,\n"
        "  CONSTRAINT RetireDistInfo_PK PRIMARY KEY (RetireDist_ID));\n"
        "CREATE TABLE ImportSettingsInfo (IMPORTSETTINGS_ID DM_KEY, Name DM_NAME, Settings DM_MEMO);\n"
        "CREATE TABLE RATEOFRETURNINFO (ROR_ID DM_KEY, CLIENT_ID DM_KEY, DATA DM_MEMO);\n"
        "CREATE TABLE CollegeInfo (COLLEGE_ID DM_KEY, Client_ID DM_KEY, Data DM_MEMO);\n"
        "CREATE GENERATOR GEN_IMPORTSETTINGS_ID;\n"
        "CREATE GENERATOR GEN_ROR_ID;\n"
        "CREATE GENERATOR GEN_COLLEGE_ID;\n"
        "SET GENERATOR GEN_IMPORTSETTINGS_ID TO 40;\n"
        "COMMIT;\n"
        "INSERT INTO TaxDeferralInfo VALUES (1, 2);\n"
        "INSERT INTO STRETCHIRABENEINFO VALUES (1, 'Bene');\n"
        "INSERT INTO STRETCHIRAESTATEINFO VALUES (1, 'Estate');\n"
        "INSERT INTO RetireDistInfo VALUES (1, 1, 0);\n"
        "INSERT INTO ImportSettingsInfo VALUES (1, 'CSV', 'Delimiter=,');\n"
        "INSERT INTO ImportSettingsInfo VALUES (2, 'Fixed', NULL);\n"
        "INSERT INTO RATEOFRETURNINFO VALUES (1, 1, 'rates 1');\n"
        "INSERT INTO RATEOFRETURNINFO VALUES (2, 2, 'rates 2');\n"
        "INSERT INTO CollegeInfo VALUES (1, 1, 'college 1');\n"
        "INSERT INTO CollegeInfo VALUES (2, 2, 'college 2');\n"
        "COMMIT;\n");
}

// Accounts, pensions, paychecks and allocations without the columns and
// time stamps of this run; generators of their keys.
inline QString AccountTables()
{
    // The generators start at 100, 200, 300 and 400, so a generated key cannot meet the stored ids
    // 1 and 2 and shows which generator it came from; the first pension inserted without an id
    // gets 101. Some rows are there for their conversion: RMDRequired 'T', 'F' and NULL are
    // expected to become RMDMethod_ID 1, 0 and 0, and the archive with bytes ArchiveErased 'F',
    // the one without 'T'. Changing these values means changing the expectations of the run test.
    return QStringLiteral(
        "CREATE TABLE SavingsInfo (SAVINGS_ID INTEGER NOT NULL, Client_Id INTEGER, FUND_NAME DM_STR30,\n"
        "  BALANCE DOUBLE PRECISION, RMDRequired DM_TF,\n"
        "  CONSTRAINT SavingsInfo_PK PRIMARY KEY (SAVINGS_ID));\n"
        "CREATE TABLE PensionInfo (PENSION_ID INTEGER NOT NULL, Client_ID INTEGER, INFLATION DOUBLE PRECISION,\n"
        "  CONSTRAINT PensionInfo_PK PRIMARY KEY (PENSION_ID));\n"
        "CREATE TABLE CashInfusionInfo (CASHINFUSION_ID DM_KEY NOT NULL, CLIENT_ID DM_KEY, FUND_NAME DM_VARCHAR50,\n"
        "  CONSTRAINT CashInfusionInfo_PK PRIMARY KEY (CASHINFUSION_ID));\n"
        "CREATE TABLE KnownIncomeInfo (KNOWNINCOME_ID INTEGER NOT NULL, Client_Id INTEGER, KNOWNSAVIGNS_NAME "
        "DM_VARCHAR50,\n"
        "  CONSTRAINT KnownIncomeInfo_PK PRIMARY KEY (KNOWNINCOME_ID));\n"
        "CREATE TABLE PaycheckInfo (PAYCHECK_ID DM_KEY NOT NULL, EMPLOYER_ID INTEGER, INCOME DOUBLE PRECISION,\n"
        "  Person_Id INTEGER,\n"
        "  CONSTRAINT PaycheckInfo_PK PRIMARY KEY (PAYCHECK_ID));\n"
        "CREATE TABLE ASSETALLOCINFO (ASSETALLOC_ID DM_KEY NOT NULL, CLIENT_ID INTEGER,\n"
        "  CONSTRAINT ASSETALLOCINFO_PK PRIMARY KEY (ASSETALLOC_ID));\n"
        "CREATE TABLE InterestCalcInfo (INTERESTCALC_ID DM_KEY NOT NULL, StartDate DM_INTEGER, TaxRate DM_FLOAT,\n"
        "  CLIENT_ID INTEGER,\n"
        "  CONSTRAINT InterestCalcInfo_PK PRIMARY KEY (INTERESTCALC_ID));\n"
        "CREATE TABLE ReportArchive (REPORTARCHIVE_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, PRINT_DATETIME DM_DATETIME,\n"
        "  PRINT_ARCHIVE DM_BINARY,\n"
        "  CONSTRAINT ReportArchive_PK PRIMARY KEY (REPORTARCHIVE_ID));\n"
        "CREATE GENERATOR GEN_PENSION_ID;\n"
        "CREATE GENERATOR GEN_PAYCHECK_ID;\n"
        "CREATE GENERATOR GEN_ASSETALLOC_ID;\n"
        "CREATE GENERATOR GEN_REPORTARCHIVE_ID;\n"
        "SET GENERATOR GEN_PENSION_ID TO 100;\n"
        "SET GENERATOR GEN_PAYCHECK_ID TO 200;\n"
        "SET GENERATOR GEN_ASSETALLOC_ID TO 300;\n"
        "SET GENERATOR GEN_REPORTARCHIVE_ID TO 400;\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER TRIG_PENSIONINFO_BI FOR PensionInfo ACTIVE BEFORE INSERT POSITION 0 AS BEGIN\n"
        "  IF (NEW.PENSION_ID IS NULL) THEN NEW.PENSION_ID = GEN_ID(GEN_PENSION_ID, 1);\n"
        "END^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n"
        "INSERT INTO SavingsInfo VALUES (1, 1, 'IRA', 1000, 'T');\n"
        "INSERT INTO SavingsInfo VALUES (2, 1, 'Roth', 2000, 'F');\n"
        "INSERT INTO SavingsInfo VALUES (3, 2, '401k', 3000, NULL);\n"
        "INSERT INTO PensionInfo VALUES (1, 1, 3);\n"
        "INSERT INTO PensionInfo VALUES (2, 2, 2.5);\n"
        "INSERT INTO CashInfusionInfo VALUES (1, 1, 'Gift');\n"
        "INSERT INTO KnownIncomeInfo VALUES (1, 1, 'Rent');\n"
        "INSERT INTO PaycheckInfo VALUES (1, 5, 52000, 11);\n"
        "INSERT INTO ASSETALLOCINFO VALUES (1, 1);\n"
        "INSERT INTO InterestCalcInfo VALUES (1, 2020, 22, 1);\n"
        "INSERT INTO ReportArchive VALUES (1, 1, '2020-01-02 10:00:00', 'pdf bytes');\n"
        "INSERT INTO ReportArchive VALUES (2, 1, '2020-01-03 10:00:00', NULL);\n"
        "COMMIT;\n");
}

// The Social Security table before steps 1131, 1146 and 1147.
inline QString SocialSecurityTable()
{
    // Row 1 has all spouse amounts, row 2 none, so a step that copies or derives from these
    // columns meets both filled and NULL input. The run test finds the SSFRA values 1850 and 2100
    // again under CLIENTSSFRA, and expects ClientBenefitStatus_ID 0 for row 1 and 3 for row 2.
    return QStringLiteral(
        "CREATE TABLE SocialSecurityInfo (SocialSecurity_ID DM_KEY NOT NULL, Client_ID DM_KEY, IncludeSPouse DM_TF,\n"
        "  SSFRA DM_FLOAT, LIFEEXPECTAGE DM_FLOAT, SSAGE62 DM_FLOAT, SSAGE70 DM_FLOAT,\n"
        "  SpouseSSAge62 DM_FLOAT, SpouseSSFRA DM_FLOAT, SpouseSSAge70 DM_FLOAT,\n"
        "  ClientHasEarnings DM_TF, SpouseHasEarnings DM_TF,\n"
        "  CONSTRAINT SocialSecurityInfo_PK PRIMARY KEY (SocialSecurity_ID));\n"
        "COMMIT;\n"
        "INSERT INTO SocialSecurityInfo VALUES (1, 1, 'T', 1850, 88, 1400, 2300, 900, 1200, 1500, 'T', 'F');\n"
        "INSERT INTO SocialSecurityInfo VALUES (2, 2, 'F', 2100, 91, 1600, 2600, NULL, NULL, NULL, 'F', NULL);\n"
        "COMMIT;\n");
}

// Custom plans before step 1137 (no agent column, no foreign key), or as
// steps 1137 and 1139 leave them; plan 1 of agent 1, plan 2 of none.
inline QString CustomPlanTable(bool aAfter1139 = false)
{
    // Plan 2 has to name NULL for Agent_Id: left out, the column would take the default 0 of
    // DM_INTEGER, and the foreign key would refuse it because there is no agent 0. A NULL is
    // exempt from the key. ON DELETE CASCADE makes plan 1 go when agent 1 is deleted, while plan 2
    // stays.
    if (aAfter1139)
        return QStringLiteral(
            "CREATE TABLE CustomPlanInfo (CUSTOMPLAN_ID DM_KEY NOT NULL, CUSTOMPLANNAME VARCHAR(50), VISIBLE DM_TF,\n"
            "  Agent_Id DM_INTEGER,\n"
            "  CONSTRAINT PK_CUSTOMPLANINFO PRIMARY KEY (CUSTOMPLAN_ID));\n"
            "ALTER TABLE CustomPlanInfo ADD CONSTRAINT CustomPlanInfo_FK1 FOREIGN KEY (Agent_Id)\n"
            "  REFERENCES AgentInfo (AGENT_ID) ON DELETE CASCADE;\n"
            "COMMIT;\n"
            "INSERT INTO CustomPlanInfo VALUES (1, 'Plan A', 'T', 1);\n"
            "INSERT INTO CustomPlanInfo VALUES (2, 'Plan B', 'F', NULL);\n"
            "COMMIT;\n");
    // Without the agent column the same two plans take three values instead of four, so the
    // inserts cannot be shared with the other form. This form has no foreign key and does not need
    // AgentInfo.
    return QStringLiteral(
        "CREATE TABLE CustomPlanInfo (CUSTOMPLAN_ID DM_KEY NOT NULL, CUSTOMPLANNAME VARCHAR(50), VISIBLE DM_TF,\n"
        "  CONSTRAINT PK_CUSTOMPLANINFO PRIMARY KEY (CUSTOMPLAN_ID));\n"
        "COMMIT;\n"
        "INSERT INTO CustomPlanInfo VALUES (1, 'Plan A', 'T');\n"
        "INSERT INTO CustomPlanInfo VALUES (2, 'Plan B', 'F');\n"
        "COMMIT;\n");
}

// The 44 columns of MEAInfo that step 1151 drops.
inline QStringList MEADroppedColumns()
{
    // The literals join into one string that is split at single spaces, so each line but the last
    // must end with a space; without it two names would fuse into one column, and a doubled space
    // would give an empty name. Spelling and case count too, because MEATable picks out three of
    // the names by exact comparison.
    return QStringLiteral(
               "Is457Available ADDITIONALINCOME ERCONTRIBTOTAL ERCONTRIB10YEAR THEBENEFIT ERCONTRIBYEAR "
               "AFTERTAXTHROUGHLASTYEAR AFTERTAXLAST10YEARS EETHISYEAR125DOLLAR EETHISYEAR125PERCENT EETOTAL125 "
               "EETOTALMN403B ERTOTAL125 ERTOTALMN403B EETENYEAR401K EETENYEAR457 EETENYEAR125 EETENYEAROP403B "
               "EETENYEARMN403B EETENYEAROTHER ERTENYEAR401K ERTENYEAR457 ERTENYEAR125 ERTENYEAROP403B "
               "ERTENYEARMN403B ERTENYEAROTHER ERDCCONTRIBHIRE EEDCCONTRIBHIRE EEDCCONTRIBTENYEAR "
               "DCPERCENTVESTED ER125MAXMATCH LAST12MONTHSINCOME CHECKNUMBER YTDRETIRECONTRIB SELECTEDOPTION_ID "
               "CUSTOMMEADATA MATURESAVER_ID PAYPERYEAR ERDCCONTRIBTENYEAR ERTotalOp403b ERTotal401k ERTotal457 "
               "ERTotalOther WorkStatus")
        .split(' ');
}

// MEAInfo before step 1151: a row for clients 1 (457 available, part time),
// 2 (full time) and 3 (no person rows).
inline QString MEATable()
{
    QString columns;
    // Columns come from the list of dropped names, so the table holds what step 1151 has to remove
    // without a second list to keep in step.
    for (const QString& c : MEADroppedColumns())
    {
        // Three columns hold text and need their own domain; the others become numbers, such as
        // "THEBENEFIT DM_FLOAT". The comparison is case-sensitive: a name respelled in the list
        // would fall through to DM_FLOAT, and the insert of 'T' or 'Part-time' below would fail.
        if (c == "Is457Available")
            columns += "  Is457Available DM_TF,\n";
        else if (c == "WorkStatus")
            columns += "  WorkStatus DM_VARCHAR20,\n";
        else if (c == "CUSTOMMEADATA")
            columns += "  CUSTOMMEADATA DM_MEMO,\n";
        else
            columns += "  " + c + " DM_FLOAT,\n";
    }
    // Each generated column line ends with a comma, so the block fits between Allow15YearCatchUp
    // and the constraint. Row 3 leaves out Allow15YearCatchUp and WorkStatus, which are then NULL.
    return "CREATE TABLE MEAInfo (MEA_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, Allow15YearCatchUp DM_TF,\n" + columns +
           "  CONSTRAINT MEAInfo_PK PRIMARY KEY (MEA_ID));\n"
           "COMMIT;\n"
           "INSERT INTO MEAInfo (MEA_ID, CLIENT_ID, Allow15YearCatchUp, Is457Available, WorkStatus, THEBENEFIT)\n"
           "  VALUES (1, 1, 'T', 'T', 'Part-time', 10);\n"
           "INSERT INTO MEAInfo (MEA_ID, CLIENT_ID, Allow15YearCatchUp, Is457Available, WorkStatus)\n"
           "  VALUES (2, 2, 'F', 'F', 'Full-time');\n"
           "INSERT INTO MEAInfo (MEA_ID, CLIENT_ID, Is457Available) VALUES (3, 3, NULL);\n"
           "COMMIT;\n";
}

// The retired tables and generators that steps 1153 and 1157 remove, and the
// TSP allocations of step 1160: person 11 has three rows of type 1 (ids 1
// to 3) and one of type 2, person 21 one of type 1; with aNullRows two rows
// without person and type (6, 7) and two of person 11 without type (8, 9).
inline QString RetiredAndTSPTables(bool aNullRows = false)
{
    // These rows need a DM_KEY that allows nulls, because PERSON_ID and TSPTYPE_ID use that
    // domain; after Domains1128(true) the inserts fail. The text carries no COMMIT of its own and
    // relies on the one that follows it below.
    const QString nullRows = aNullRows ? QStringLiteral("INSERT INTO TSPAllocInfo VALUES (6, NULL, NULL, 6.5);\n"
                                                        "INSERT INTO TSPAllocInfo VALUES (7, NULL, NULL, 7.5);\n"
                                                        "INSERT INTO TSPAllocInfo VALUES (8, 11, NULL, 8.5);\n"
                                                        "INSERT INTO TSPAllocInfo VALUES (9, 11, NULL, 9.5);\n")
                                       : QString();
    // Ids 1 to 3 repeat the pair person 11, type 1. After the whole run ids 3, 4 and 5 are left,
    // which is the highest id of each pair: 3 for (11, 1), 4 for (11, 2) and 5 for (21, 1).
    return QStringLiteral("CREATE TABLE DN_InterestCalcInfo (DN_INTEREST_ID INTEGER, CLIENT_ID INTEGER);\n"
                          "CREATE TABLE DN_TaxDeferralInfo (DN_TAXDEFERRAL_ID INTEGER, CLIENT_ID INTEGER);\n"
                          "CREATE GENERATOR GEN_DN_INTEREST_ID;\n"
                          "CREATE GENERATOR GEN_DN_TAXDEFERRAL_ID;\n"
                          "CREATE GENERATOR GEN_NINTY24_ID;\n"
                          "CREATE GENERATOR GEN_SPLITANNUITY_ID;\n"
                          "CREATE TABLE TSPAllocInfo (TSPALLOC_ID DM_KEY NOT NULL, PERSON_ID DM_KEY, TSPTYPE_ID "
                          "DM_KEY, RATE DM_FLOAT,\n"
                          "  CONSTRAINT TSPAllocInfo_PK PRIMARY KEY (TSPALLOC_ID));\n"
                          "COMMIT;\n"
                          "INSERT INTO DN_InterestCalcInfo VALUES (1, 1);\n"
                          "INSERT INTO TSPAllocInfo VALUES (1, 11, 1, 1.5);\n"
                          "INSERT INTO TSPAllocInfo VALUES (2, 11, 1, 2.5);\n"
                          "INSERT INTO TSPAllocInfo VALUES (3, 11, 1, 3.5);\n"
                          "INSERT INTO TSPAllocInfo VALUES (4, 11, 2, 4.5);\n"
                          "INSERT INTO TSPAllocInfo VALUES (5, 21, 1, 5.5);\n") +
           nullRows + QStringLiteral("COMMIT;\n");
}

// The 47 tables that step 1143 gives a GUID column, in its order.
inline QStringList GuidTables()
{
    // Case differs from the CREATE TABLE scripts in places, such as MeaInfo and MEAInfo; unquoted
    // names fold to upper case, so both mean the same table.
    return QStringLiteral(
               "ClientInfo EmployerInfo CustomPlaninfo PersonInfo ClientNotes InterestCalcInfo PensionInfo "
               "RetireDistInfo RetireIncomeInfo SocialSecurityInfo PaycheckInfo AnnuityCompInfo AssetAllocInfo "
               "CashInfusionInfo KnownIncomeInfo SavingsInfo IncomeChangeInfo CollegeInfo LifeInsNeedInfo "
               "LoanActInfo LoanInfo MeaInfo DN_InterestCalcInfo DN_TaxDeferralInfo NTierAnnuityInfo "
               "PaycheckFederalInfo AltPaycheckInfo PensionMaxInfo ProductCompareInfo RateOfReturnInfo "
               "ReportArchive ReportLogInfo RMDInfo RolloverInfo RothConversionInfo RothIraInfo "
               "StretchIraBeneInfo StretchIraEstateInfo StretchIraInfo Seventy2TInfo TaxDeferralInfo "
               "DBYosCostInfo EmploymentHistoryInfo FegliInfo TspAllocInfo TspContribTierInfo TspCustomAllocInfo")
        .split(' ');
}

// A one-column table for each of the GUID tables that aExisting does not
// already name (compared in upper case).
inline QString MissingGuidTables(const QStringList& aExisting)
{
    QString script;
    for (const QString& t : GuidTables())
    {
        // The comparison ignores case because the callers write names as in their scripts:
        // ASSETALLOCINFO must count as AssetAllocInfo, or the table would be created twice and the
        // script fail. Names in aExisting that are no GUID table have no effect.
        bool found = false;
        for (const QString& e : aExisting)
            found = found || e.compare(t, Qt::CaseInsensitive) == 0;
        // Cutting the name to 20 characters keeps the column name at 23 or fewer, well inside the
        // identifier limit of Firebird. EmploymentHistoryInfo, with 21 characters, is the one name
        // it shortens, to EmploymentHistoryInf_ID.
        if (!found)
            script += "CREATE TABLE " + t + " (" + t.left(20) + "_ID INTEGER);\n";
    }
    return script + "COMMIT;\n";
}

}
