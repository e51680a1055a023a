/*
 * Builds a small Firebird database in a known state for upgrade tests and gives them helpers to
 * check it afterwards. LoadFixture joins the shared domains, the client and person tables and the
 * requested entries of FixtureTables into one script, with the DDL first, then the rows, then the
 * caller's own SQL. The remaining helpers read the result back, either as column values or as
 * metadata from the RDB$ system tables. A test therefore loads the fixture first, changes the
 * database, and only then calls the checks. The sample rows share a few fixed client and person
 * keys, so rows in separate tables can be matched by hand.
 */
#include "Steps1032To1058Fixture.h"

namespace {

// One loadable piece of the fixture. DDL and Rows are kept apart because LoadFixture puts a COMMIT
// between them: Firebird needs new tables committed before rows can go into them.
struct TFixtureTable
{
    // Lookup key for LoadFixture, matched exactly and with case. It need not be the name of a
    // table: "Procedures" creates none, and "PaycheckInfo" also brings AltPaycheckInfo.
    const char* Name;
    // Must end with a finished statement and with the terminator set back to ";", since the next
    // entry's text is appended directly after it.
    const char* DDL;
    // May be empty but not null. Many inserts give no column list, so adding or moving a column in
    // DDL means changing the values here too.
    const char* Rows;
};

// Domains as the databases had them before the one-time repair: DM_KEY
// still allows null. DM_STR30, DM_VARCHAR50 and DM_VARCHAR200 come later.
const char* Domains1032 = R"(
CREATE DOMAIN DM_KEY AS INTEGER;
CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0;
CREATE DOMAIN DM_FLOAT AS DOUBLE PRECISION;
CREATE DOMAIN DM_TF AS CHAR(1);
CREATE DOMAIN DM_DATE AS TIMESTAMP;
CREATE DOMAIN DM_DATETIME AS TIMESTAMP;
CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;
CREATE DOMAIN DM_VARCHAR20 AS VARCHAR(20);
)";

// Loaded for every fixture, so other entries may refer to these tables. The insert triggers fill a
// key only when it is null; rows with explicit keys leave the generators at 100, and the first
// generated key is 101. Any update of ClientInfo stamps UPDATED_DATETIME, while an insert leaves
// it null unless the statement sets it. Deleting a client cascades to its PersonInfo rows:
// deleting client 1 removes persons 10 and 11. SET TERM switches to "^" so that the semicolons
// inside trigger bodies don't end the statement early.
const char* ClientAndPersonDDL = R"(
CREATE TABLE ClientInfo (CLIENT_ID DM_KEY NOT NULL, UPDATED_DATETIME TIMESTAMP, LASTNAME VARCHAR(30),
  SSN VARCHAR(11), FIRSTNAME VARCHAR(30), SPOUSENAME VARCHAR(30), CITY VARCHAR(30), STATE VARCHAR(2),
  ZIP VARCHAR(10), HOMEPHONE VARCHAR(20), MOBILEPHONE VARCHAR(20), FAX VARCHAR(20), WORKPHONE VARCHAR(20),
  CUSTOM1 VARCHAR(30), CUSTOM2 VARCHAR(30), CUSTOM3 VARCHAR(30),
  CONSTRAINT ClientInfo_PK PRIMARY KEY (CLIENT_ID));
CREATE INDEX SSNIDX1 ON ClientInfo (SSN);
CREATE TABLE PersonInfo (PERSON_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, PERSON_TYPE_ID INTEGER,
  GENDER_ID INTEGER, EMAIL VARCHAR(40), DEARNAME VARCHAR(30), SALUTATION VARCHAR(10), PENSIONPLAN_ID INTEGER,
  CONSTRAINT PersonInfo_PK PRIMARY KEY (PERSON_ID));
ALTER TABLE PersonInfo ADD CONSTRAINT PersonInfo_FK1 FOREIGN KEY (CLIENT_ID) REFERENCES ClientInfo (CLIENT_ID)
  ON DELETE CASCADE;
CREATE GENERATOR GEN_CLIENT_ID;
CREATE GENERATOR GEN_PERSON_ID;
SET GENERATOR GEN_CLIENT_ID TO 100;
SET GENERATOR GEN_PERSON_ID TO 100;
SET TERM ^ ;
CREATE TRIGGER TRIG_CLIENTINFO_BI FOR ClientInfo ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.CLIENT_ID IS NULL) THEN NEW.CLIENT_ID = GEN_ID(GEN_CLIENT_ID, 1);
END^
CREATE TRIGGER TRIG_CLIENTINFO_BU FOR ClientInfo ACTIVE BEFORE UPDATE POSITION 0 AS
BEGIN
  NEW.UPDATED_DATETIME = CURRENT_TIMESTAMP;
END^
CREATE TRIGGER TRIG_PERSONINFO_BI FOR PersonInfo ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.PERSON_ID IS NULL) THEN NEW.PERSON_ID = GEN_ID(GEN_PERSON_ID, 1);
END^
CREATE TRIGGER TRIG_PERSONINFO_BU FOR PersonInfo ACTIVE BEFORE UPDATE POSITION 0 AS
BEGIN
  IF (NEW.GENDER_ID IS NULL) THEN NEW.GENDER_ID = 0;
END^
SET TERM ; ^
)";

// The three clients cover different shapes: client 1 has two persons (10 and 11, types 0 and 1),
// client 2 has one person and no phone numbers or SSN, and client 3 has no person at all and a
// null FIRSTNAME. The doubled quote in O''Brien stores a single one. Person 10 carries
// PENSIONPLAN_ID 10000001, the key of the CustomPlanInfo row; no foreign key ties them, so the
// rows load without that table.
const char* ClientAndPersonRows = R"(
INSERT INTO ClientInfo (CLIENT_ID, LASTNAME, SSN, FIRSTNAME, CITY, STATE, MOBILEPHONE, WORKPHONE, CUSTOM1)
  VALUES (1, 'Smith', '123-45-6789', 'Ann', 'Springfield', 'IL', '555-0101', '555-0102', 'golf');
INSERT INTO ClientInfo (CLIENT_ID, LASTNAME, FIRSTNAME) VALUES (2, 'O''Brien', 'Pat');
INSERT INTO ClientInfo (CLIENT_ID, LASTNAME, WORKPHONE) VALUES (3, 'Lone', '555-0303');
INSERT INTO PersonInfo (PERSON_ID, CLIENT_ID, PERSON_TYPE_ID, GENDER_ID, EMAIL, DEARNAME, SALUTATION, PENSIONPLAN_ID)
  VALUES (10, 1, 0, 1, 'ann@example.com', 'Ann', 'Mrs.', 10000001);
INSERT INTO PersonInfo (PERSON_ID, CLIENT_ID, PERSON_TYPE_ID, GENDER_ID, DEARNAME, SALUTATION)
  VALUES (11, 1, 1, 0, 'Bob', 'Mr.');
INSERT INTO PersonInfo (PERSON_ID, CLIENT_ID, PERSON_TYPE_ID, GENDER_ID, EMAIL, DEARNAME)
  VALUES (20, 2, 0, 0, 'pat@example.com', 'Pat');
)";

// No entry declares a foreign key, so entries can be loaded in any order or left out. Generators
// start at or above the highest key inserted: GEN_ROTHIRA_ID is 2 after rows 1 and 2, so the next
// key is 3. CustomPlanInfo has no primary key and its CUSTOMPLAN_ID accepts null. Values mix null,
// zero and nonzero on purpose-built rows: paycheck 1 has only Sec125_Dental 12.5, paycheck 2 has
// Sec125 amounts of 100 and 0 plus after-tax amounts of 30 and 5.25, and paycheck 3 has only zeros
// and nulls besides its income. Paycheck 2 owns two AltPaycheckInfo rows, with 0 and 50.
const TFixtureTable FixtureTables[] = {
    {"Procedures", R"(
SET TERM ^ ;
CREATE PROCEDURE CLIENTINFOCHANGED (clientid INTEGER) AS
BEGIN
  UPDATE CLIENTINFO SET UPDATED_DATETIME = CURRENT_TIMESTAMP WHERE CLIENT_ID = :CLIENTID;
END^
CREATE PROCEDURE PersonInfoChanged (personid INTEGER) AS
  DECLARE VARIABLE clientid INTEGER;
BEGIN
  clientid = NULL;
  SELECT Client_Id FROM PersonInfo WHERE PERSON_ID = :personid INTO :clientid;
  IF (clientid IS NOT NULL) THEN EXECUTE PROCEDURE CLIENTINFOCHANGED(:clientid);
END^
SET TERM ; ^
)",
     ""},
    {"CustomPlanInfo", R"(
CREATE TABLE CustomPlanInfo (CUSTOMPLAN_ID DM_KEY, AGENT_ID INTEGER, CUSTOMPLANNAME VARCHAR(50) NOT NULL,
  VISIBLE DM_TF DEFAULT 'T', DATA BLOB SUB_TYPE 1);
CREATE GENERATOR GEN_CUSTOMPLAN_ID;
SET GENERATOR GEN_CUSTOMPLAN_ID TO 10000001;
SET TERM ^ ;
CREATE TRIGGER TRIG_CUSTOMPLANINFO_BI FOR CustomPlanInfo BEFORE INSERT AS
BEGIN
  IF (NEW.CUSTOMPLAN_ID IS NULL) THEN NEW.CUSTOMPLAN_ID = GEN_ID(GEN_CUSTOMPLAN_ID, 1);
END^
SET TERM ; ^
)",
     "INSERT INTO CustomPlanInfo (CUSTOMPLAN_ID, CUSTOMPLANNAME, DATA) VALUES (10000001, 'State plan', 'plan data');\n"},
    {"RothIRAInfo", R"(
CREATE TABLE RothIRAInfo (RothIRA_ID DM_KEY NOT NULL, Client_ID DM_KEY, InterestRate DM_FLOAT,
  CONSTRAINT RothIRAInfo_PK PRIMARY KEY (RothIRA_ID));
CREATE GENERATOR GEN_ROTHIRA_ID;
SET GENERATOR GEN_ROTHIRA_ID TO 2;
SET TERM ^ ;
CREATE TRIGGER TRIG_ROTHIRAINFO_BI FOR RothIRAInfo BEFORE INSERT AS
BEGIN
  IF (NEW.ROTHIRA_ID IS NULL) THEN NEW.ROTHIRA_ID = GEN_ID(GEN_ROTHIRA_ID, 1);
END^
SET TERM ; ^
)",
     "INSERT INTO RothIRAInfo VALUES (1, 1, 6);\nINSERT INTO RothIRAInfo VALUES (2, 2, 7);\n"},
    {"MEAInfo", "CREATE TABLE MEAInfo (MEA_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, EmployerNonProfit DM_TF DEFAULT 'T', "
                "CONSTRAINT MEAInfo_PK PRIMARY KEY (MEA_ID));\n",
     "INSERT INTO MEAInfo (MEA_ID, CLIENT_ID) VALUES (1, 1);\nINSERT INTO MEAInfo (MEA_ID, CLIENT_ID) VALUES (2, 2);\n"},
    {"PaycheckProjInfo",
     "CREATE TABLE PaycheckProjInfo (PAYCHECKPROJ_ID DM_KEY NOT NULL, PERSON_ID INTEGER, ROTH1 DM_FLOAT, "
     "CONSTRAINT PaycheckProjInfo_PK PRIMARY KEY (PAYCHECKPROJ_ID));\n"
     "CREATE TABLE PaycheckProjYearsInfo (PAYCHECKPROJYEARS_ID DM_KEY NOT NULL, PERSON_ID INTEGER, "
     "CONSTRAINT PaycheckProjYearsInfo_PK PRIMARY KEY (PAYCHECKPROJYEARS_ID));\n",
     "INSERT INTO PaycheckProjInfo VALUES (1, 10, 0);\n"},
    {"RetireDistInfo",
     "CREATE TABLE RetireDistInfo (RetireDist_ID DM_KEY NOT NULL, CLIENT_ID DM_KEY, DistType_ID DM_KEY, "
     "DISTVALUE DM_FLOAT, CONSTRAINT RetireDistInfo_PK PRIMARY KEY (RetireDist_ID));\n",
     "INSERT INTO RetireDistInfo VALUES (1, 1, 1, 1200);\nINSERT INTO RetireDistInfo VALUES (2, 2, 2, 300);\n"},
    {"EmployerInfo",
     "CREATE TABLE EmployerInfo (EMPLOYER_ID DM_KEY NOT NULL, EMPLOYER_NAME VARCHAR(30), RAISECHECKNU INTEGER, "
     "CONSTRAINT EmployerInfo_PK PRIMARY KEY (EMPLOYER_ID));\n",
     "INSERT INTO EmployerInfo VALUES (1, 'County schools', 0);\nINSERT INTO EmployerInfo VALUES (2, 'City', NULL);\n"
     "INSERT INTO EmployerInfo VALUES (3, 'State', 5);\n"},
    {"PensionInfo",
     "CREATE TABLE PensionInfo (PENSION_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, INFLATION DM_FLOAT, "
     "CONSTRAINT PensionInfo_PK PRIMARY KEY (PENSION_ID));\n",
     "INSERT INTO PensionInfo VALUES (1, 1, 3);\nINSERT INTO PensionInfo VALUES (2, 2, 2.5);\n"},
    {"TSPAllocInfo",
     "CREATE TABLE TSPAllocInfo (TSPALLOC_ID DM_KEY NOT NULL, PERSON_ID DM_KEY, TSPTYPE_ID DM_KEY, BALANCE DM_FLOAT, "
     "CONSTRAINT TSPAllocInfo_PK PRIMARY KEY (TSPALLOC_ID));\n",
     "INSERT INTO TSPAllocInfo VALUES (1, 10, 1, 5000);\nINSERT INTO TSPAllocInfo VALUES (2, 10, 2, 700);\n"},
    {"CashInfusionInfo",
     "CREATE TABLE CashInfusionInfo (CASHINFUSION_ID DM_KEY NOT NULL, CLIENT_ID DM_KEY, FUND_NAME VARCHAR(50), "
     "DISTVALUE DM_FLOAT, CONSTRAINT CashInfusionInfo_PK PRIMARY KEY (CASHINFUSION_ID));\n",
     "INSERT INTO CashInfusionInfo VALUES (1, 1, 'Inheritance', 20000);\n"},
    {"SavingsInfo",
     "CREATE TABLE SavingsInfo (SAVINGS_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, BALANCE DM_FLOAT, "
     "CONSTRAINT SavingsInfo_PK PRIMARY KEY (SAVINGS_ID));\n",
     "INSERT INTO SavingsInfo VALUES (1, 1, 15000);\nINSERT INTO SavingsInfo VALUES (2, 2, 800);\n"},
    {"KnownIncomeInfo",
     "CREATE TABLE KnownIncomeInfo (KNOWNINCOME_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, PAYVALUE DM_FLOAT, "
     "CONSTRAINT KnownIncomeInfo_PK PRIMARY KEY (KNOWNINCOME_ID));\n",
     "INSERT INTO KnownIncomeInfo VALUES (1, 1, 250);\n"},
    {"Seventy2tInfo",
     "CREATE TABLE Seventy2tInfo (SEVENTY2T_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, "
     "CONSTRAINT Seventy2tInfo_PK PRIMARY KEY (SEVENTY2T_ID));\n",
     "INSERT INTO Seventy2tInfo VALUES (1, 1);\n"},
    {"ReportArchive",
     "CREATE TABLE ReportArchive (REPORTARCHIVE_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, "
     "CONSTRAINT ReportArchive_PK PRIMARY KEY (REPORTARCHIVE_ID));\n",
     "INSERT INTO ReportArchive VALUES (1, 1);\nINSERT INTO ReportArchive VALUES (2, 2);\n"},
    {"VersionInfo",
     "CREATE TABLE VersionInfo (Version_ID INTEGER NOT NULL, VersionNumber INTEGER, Description VARCHAR(50), "
     "CONSTRAINT VersionInfo_PK PRIMARY KEY (Version_ID));\n",
     "INSERT INTO VersionInfo VALUES (1031, 1031, 'TImportSettingsTable');\n"},
    {"PaycheckInfo", R"(
CREATE TABLE PaycheckInfo (PAYCHECK_ID DM_KEY NOT NULL, PERSON_ID INTEGER, INCOME DM_FLOAT,
  Sec125_Medical DM_FLOAT, Sec125_Dental DM_FLOAT, Sec125_Ortho DM_FLOAT, Sec125_Vision DM_FLOAT,
  Sec125_LTD DM_FLOAT, Sec125_CancerIns DM_FLOAT, Sec125_LifeIns DM_FLOAT, Sec125_CoPays DM_FLOAT,
  Sec125_ChildCare DM_FLOAT, Sec125_Other DM_FLOAT,
  AfterTax_Retire DM_FLOAT, AfterTax_UnionDues DM_FLOAT, AfterTax_CreditUnion DM_FLOAT, AfterTax_Medical DM_FLOAT,
  AfterTax_Dental DM_FLOAT, AfterTax_Ortho DM_FLOAT, AfterTax_Vision DM_FLOAT, AfterTax_LTD DM_FLOAT,
  AfterTax_CancerIns DM_FLOAT, AfterTax_LifeIns DM_FLOAT, AfterTax_CoPays DM_FLOAT, AfterTax_ChildCare DM_FLOAT,
  AfterTax_Other DM_FLOAT,
  CONSTRAINT PaycheckInfo_PK PRIMARY KEY (PAYCHECK_ID));
CREATE TABLE AltPaycheckInfo (ALTPAYCHECK_ID DM_KEY NOT NULL, PAYCHECK_ID INTEGER, RothTSADollar DM_FLOAT,
  CONSTRAINT AltPaycheckInfo_PK PRIMARY KEY (ALTPAYCHECK_ID));
CREATE GENERATOR GEN_PAYCHECK_ID;
CREATE GENERATOR GEN_ALTPAYCHECK_ID;
SET GENERATOR GEN_PAYCHECK_ID TO 10;
SET GENERATOR GEN_ALTPAYCHECK_ID TO 10;
SET TERM ^ ;
CREATE TRIGGER TRIG_PAYCHECKINFO_BI FOR PaycheckInfo BEFORE INSERT AS
BEGIN
  IF (NEW.PAYCHECK_ID IS NULL) THEN NEW.PAYCHECK_ID = GEN_ID(GEN_PAYCHECK_ID, 1);
END^
CREATE TRIGGER TRIG_ALTPAYCHECKINFO_BI FOR AltPaycheckInfo BEFORE INSERT AS
BEGIN
  IF (NEW.ALTPAYCHECK_ID IS NULL) THEN NEW.ALTPAYCHECK_ID = GEN_ID(GEN_ALTPAYCHECK_ID, 1);
END^
SET TERM ; ^
)",
     R"(
INSERT INTO PaycheckInfo (PAYCHECK_ID, PERSON_ID, INCOME, Sec125_Dental) VALUES (1, 10, 4000, 12.5);
INSERT INTO PaycheckInfo (PAYCHECK_ID, PERSON_ID, INCOME, Sec125_Medical, Sec125_Dental, AfterTax_UnionDues,
  AfterTax_Other) VALUES (2, 20, 3000, 100, 0, 30, 5.25);
INSERT INTO PaycheckInfo (PAYCHECK_ID, PERSON_ID, INCOME, Sec125_Medical, AfterTax_Retire) VALUES (3, 11, 2000, 0, 0);
INSERT INTO AltPaycheckInfo VALUES (1, 1, 0);
INSERT INTO AltPaycheckInfo VALUES (2, 2, 0);
INSERT INTO AltPaycheckInfo VALUES (3, 2, 50);
INSERT INTO AltPaycheckInfo VALUES (4, 3, 0);
)"},
    {"RMDInfo",
     "CREATE TABLE RMDInfo (RMD_ID DM_KEY NOT NULL, CLIENT_ID INTEGER, DOB DM_DATE, "
     "CONSTRAINT RMDInfo_PK PRIMARY KEY (RMD_ID));\n",
     "INSERT INTO RMDInfo VALUES (1, 1, '1950-03-01');\n"},
    {"FEGLIInfo", R"(
CREATE TABLE FEGLIInfo (FEGLI_ID DM_KEY NOT NULL, PERSON_ID DM_KEY, CONSTRAINT FEGLIInfo_PK PRIMARY KEY (FEGLI_ID));
CREATE TABLE FEGLIDependentInfo (FEGLIDependent_ID DM_KEY NOT NULL, FEGLI_ID DM_KEY, NAME DM_VARCHAR20,
  CONSTRAINT FEGLIDependentInfo_PK PRIMARY KEY (FEGLIDependent_ID));
CREATE GENERATOR GEN_FEGLI_ID;
CREATE GENERATOR GEN_FEGLIDEPENDENT_ID;
SET GENERATOR GEN_FEGLI_ID TO 10;
SET GENERATOR GEN_FEGLIDEPENDENT_ID TO 10;
SET TERM ^ ;
CREATE TRIGGER TRIG_FEGLIINFO_BI FOR FEGLIInfo BEFORE INSERT AS
BEGIN
  IF (NEW.FEGLI_ID IS NULL) THEN NEW.FEGLI_ID = GEN_ID(GEN_FEGLI_ID, 1);
END^
CREATE TRIGGER TRIG_FEGLIDEPENDENTINFO_BI FOR FEGLIDependentInfo BEFORE INSERT AS
BEGIN
  IF (NEW.FEGLIDependent_ID IS NULL) THEN NEW.FEGLIDependent_ID = GEN_ID(GEN_FEGLIDEPENDENT_ID, 1);
END^
SET TERM ; ^
)",
     "INSERT INTO FEGLIInfo VALUES (1, 20);\nINSERT INTO FEGLIDependentInfo VALUES (1, 1, 'Kim');\n"},
};

}  // namespace

// Returns the entries in table order, "Procedures" included, so passing the result to LoadFixture
// loads everything.
QStringList Steps1032Test::AllFixtureTables()
{
    QStringList names;
    for (const TFixtureTable& p : FixtureTables)
        names << QString::fromLatin1(p.Name);
    return names;
}

// An empty aTables still creates the domains, clients and persons. Listing a name twice would
// repeat its CREATE statements, so names must be unique.
void Steps1032Test::LoadFixture(const QStringList& aTables, const QString& aExtraSQL)
{
    // The domains come first because the table definitions use them. The text is read as Latin-1,
    // so fixture strings should stay plain ASCII: a UTF-8 character of two bytes would turn into
    // two characters.
    QString ddl = QString::fromLatin1(Domains1032) + QString::fromLatin1(ClientAndPersonDDL);
    QString rows = QString::fromLatin1(ClientAndPersonRows);
    for (const QString& name : aTables)
    {
        const TFixtureTable* table = nullptr;
        for (const TFixtureTable& p : FixtureTables)
            if (name == QLatin1String(p.Name))
                table = &p;
        // Stops before Script is called, so an unknown name leaves the database untouched.
        // ASSERT_NE returns from this function only; the calling test goes on unless it checks for
        // a fatal failure itself.
        ASSERT_NE(table, nullptr) << "no fixture table " << name.toStdString();
        ddl += QString::fromLatin1(table->DDL);
        rows += QString::fromLatin1(table->Rows);
    }
    // aExtraSQL runs after the second COMMIT, so it can change or add to rows already stored. No
    // COMMIT is appended after it here.
    Script(ddl + QStringLiteral("\nCOMMIT;\n") + rows + QStringLiteral("\nCOMMIT;\n") + aExtraSQL);
}

// Compares by the type of aWant, not of aHave, so an integer column holding 1200 matches a wanted
// 1200.0.
bool Steps1032Test::SameValue(const QVariant& aHave, const QVariant& aWant)
{
    // Nulls are settled before any conversion, because a null would otherwise convert to 0 or an
    // empty string and match those values. Pass QVariant() to ask for null.
    if (aHave.isNull() || aWant.isNull())
        return aHave.isNull() && aWant.isNull();
    // Trimming both sides drops the blanks that pad CHAR columns, but it also hides differences in
    // leading or trailing spaces.
    if (aWant.typeId() == QMetaType::QString)
        return aHave.toString().trimmed() == aWant.toString().trimmed();
    // Exact equality with no tolerance. That suits values such as 12.5 or 5.25, which a double
    // holds exactly; a computed value may need rounding in the query.
    return aHave.toDouble() == aWant.toDouble();
}

// aColumn and aTable go into the statement as plain text, so aColumn can be an expression and
// aTable can carry a where clause.
void Steps1032Test::ExpectAllRows(const QString& aTable, const QString& aColumn, const QVariant& aWant)
{
    const QVariantList values = Column(QStringLiteral("select %1 from %2").arg(aColumn, aTable));
    // Without this check an empty result would pass, since the loop below would test nothing.
    EXPECT_FALSE(values.isEmpty()) << aTable.toStdString() << " has no rows";
    // EXPECT_TRUE doesn't stop at the first mismatch, so one run reports every wrong row.
    for (const QVariant& v : values)
        EXPECT_TRUE(SameValue(v, aWant)) << aTable.toStdString() << "." << aColumn.toStdString() << " holds '"
                                         << v.toString().toStdString() << "', want '"
                                         << aWant.toString().toStdString() << "'";
}

// Reads the trigger's definition from the system table. When no trigger has that name, the
// returned info keeps the defaults of TTriggerInfo. Type is Firebird's numeric code: 1 for a
// BEFORE INSERT trigger such as TRIG_CLIENTINFO_BI, 3 for BEFORE UPDATE.
Steps1032Test::TTriggerInfo Steps1032Test::Trigger(const QString& aName)
{
    TTriggerInfo info;
    auto q = FDB->CreateCursor(nullptr,
                               "select RDB$RELATION_NAME, RDB$TRIGGER_SOURCE, RDB$TRIGGER_TYPE, "
                               "coalesce(RDB$TRIGGER_INACTIVE, 0) from RDB$TRIGGERS where RDB$TRIGGER_NAME = :N");
    // Firebird stores unquoted identifiers in upper case, so the name is raised to match. A
    // trigger created with a quoted mixed-case name would not be found.
    q->ParamByName("N").SetString(aName.toUpper());
    q->Open();
    // Trigger names are unique in a database, so one row is the most there can be.
    if (!q->Eof())
    {
        info.Exists = true;
        // System table names can come back padded with blanks, which would upset a comparison with
        // a plain table name.
        info.Table = q->Field(0).AsTrimmedString();
        info.Source = q->Field(1).AsText();
        info.Type = q->Field(2).AsInteger();
        info.Inactive = q->Field(3).AsInteger() == 1;
    }
    // The cursor is released before the commit, so it doesn't outlive the transaction being ended.
    q.reset();
    FDB->IBConn().DefaultTransaction().Commit();
    return info;
}

// With an empty aTable the index may belong to any table; otherwise it must be on that one. Both
// names are raised to upper case, so "SsnIdx1" on "ClientInfo" finds SSNIDX1.
bool Steps1032Test::IndexExists(const QString& aIndex, const QString& aTable)
{
    QString sql = QStringLiteral("select 1 from RDB$INDICES where RDB$INDEX_NAME = '%1'").arg(aIndex.toUpper());
    if (!aTable.isEmpty())
        sql += QStringLiteral(" and RDB$RELATION_NAME = '%1'").arg(aTable.toUpper());
    // A matching row yields the constant 1, so a null result is taken to mean that no row matched.
    return !Value(sql).isNull();
}

// Looks only for the name, in upper case as stored; the parameters and body are not compared.
bool Steps1032Test::ProcedureExists(const QString& aName)
{
    return !Value(QStringLiteral("select 1 from RDB$PROCEDURES where RDB$PROCEDURE_NAME = '%1'").arg(aName.toUpper()))
                .isNull();
}

// Adding 0 reads the generator without advancing it, so checking it doesn't alter the next key.
// Right after LoadFixture, GEN_CLIENT_ID gives 100. The name stands unquoted in the SQL, so the
// server folds its case and no toUpper is needed.
qint64 Steps1032Test::GeneratorValue(const QString& aName)
{
    return Value(QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(aName)).toLongLong();
}
