// The services of the step base on small tables of the old shape: the
// domain switch, the columns added or dropped only where needed and the
// first values of the added ones, the key generator pair completed, the
// catalogue tests, and the employer local-tax settings text.
#include "UpgradeTestSupport.h"

#include "core/types/IniFiles.h"
#include "database/DBUpdates.h"

namespace {
// The services of the step base, open to the tests.
class TServiceStep : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    // Neither override does any work. The tests call the services directly and do not go through
    // the RequiresUpdate and UpdateDB pair that UpgradeStepTest::ApplyStep drives.
    bool RequiresUpdate() override { return true; }
    void UpdateDB(const TDBUpdateStatusMsg&) override {}
    using TBasePELXDBUpgrade::AddAndFillColumns;
    using TBasePELXDBUpgrade::AddColumn;
    using TBasePELXDBUpgrade::AddForeignKeyIfMissing;
    using TBasePELXDBUpgrade::AddKeyGeneratorIfMissing;
    using TBasePELXDBUpgrade::AddMissingColumns;
    using TBasePELXDBUpgrade::AddPrimaryKeyIfMissing;
    using TBasePELXDBUpgrade::CreateDomainIfMissing;
    using TBasePELXDBUpgrade::DomainIsNotNull;
    using TBasePELXDBUpgrade::DropExistingColumns;
    using TBasePELXDBUpgrade::DropGeneratorIfExists;
    using TBasePELXDBUpgrade::DropTableIfExists;
    using TBasePELXDBUpgrade::EmployerLocalTaxConfig;
    using TBasePELXDBUpgrade::FieldHasDomain;
    using TBasePELXDBUpgrade::FieldIsNotNull;
    using TBasePELXDBUpgrade::FillFirstValues;
    using TBasePELXDBUpgrade::FirstValue;
    using TBasePELXDBUpgrade::FKExists;
    using TBasePELXDBUpgrade::GeneratorExists;
    using TBasePELXDBUpgrade::HasColumn;
    using TBasePELXDBUpgrade::HasRow;
    using TBasePELXDBUpgrade::SwitchFieldDomain;
    using TBasePELXDBUpgrade::WriteBlobField;
};

// T1 has a plain column and a blob column to switch, with LAST_COL behind both. Without a column
// behind them, a rebuilt column that ended up last could not be told from one that kept its place.
class SwitchFieldDomainTest : public UpgradeStepTest
{
protected:
    // The base SetUp has to run first, because it creates the database and connects the FDB that
    // Script works on.
    void SetUp() override
    {
        UpgradeStepTest::SetUp();
        // The COMMIT between the table and its rows is needed: Firebird makes a new table usable
        // only once the transaction that created it is committed. Row 2 holds nulls, so the tests
        // can also see what a switch does to empty values.
        Script("CREATE DOMAIN DM_TF_T AS CHAR(1) DEFAULT 'T' CHECK (VALUE IN ('F', 'T'));\n"
               "CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;\n"
               "CREATE TABLE T1 (ID INTEGER NOT NULL, FLAG CHAR(1), NOTES BLOB SUB_TYPE 1, LAST_COL INTEGER);\n"
               "COMMIT;\n"
               "INSERT INTO T1 VALUES (1, 'F', 'first note', 7);\n"
               "INSERT INTO T1 VALUES (2, NULL, NULL, 8);\n");
    }
};
}   // namespace

TEST_F(SwitchFieldDomainTest, InPlaceKeepsDataAndGivesNewRowsTheDomainDefault)
{
    TServiceStep step(*FDB, false);
    // The names are given in lower case here and in upper case in the second call. Firebird stores
    // unquoted names in upper case, so the service has to accept both spellings.
    step.SwitchFieldDomain("t1", "flag", "DM_TF_T");
    EXPECT_EQ(Shape("T1", "FLAG").Domain, "DM_TF_T");
    // Row 1 holds 'F', which differs from the domain's default 'T'. A switch that lost the data
    // and let the default fill the gap would show here.
    EXPECT_EQ(Value("select FLAG from T1 where ID = 1").toString(), "F");
    // The insert leaves FLAG out, so the 'T' read back can only come from the default of the
    // domain.
    Exec("insert into T1 (ID) values (3)");
    EXPECT_EQ(Value("select FLAG from T1 where ID = 3").toString(), "T");
    // A second switch changes nothing.
    step.SwitchFieldDomain("T1", "FLAG", "DM_TF_T");
    // Fields lists the columns by position, so a leftover helper column or a changed order would
    // fail this too.
    EXPECT_EQ(Fields("T1"), QStringList({"ID", "FLAG", "NOTES", "LAST_COL"}));
}

TEST_F(SwitchFieldDomainTest, BlobColumnIsRebuiltInItsPlace)
{
    TServiceStep step(*FDB, false);
    step.SwitchFieldDomain("T1", "NOTES", "DM_MEMO");
    EXPECT_EQ(Shape("T1", "NOTES").Domain, "DM_MEMO");
    // A column that is added anew goes behind LAST_COL, so this list holds only if the service
    // also puts NOTES back in third place.
    EXPECT_EQ(Fields("T1"), QStringList({"ID", "FLAG", "NOTES", "LAST_COL"}));
    EXPECT_EQ(Value("select NOTES from T1 where ID = 1").toString(), "first note");
    // The empty note has to come through as null, not as an empty text.
    EXPECT_TRUE(Value("select NOTES from T1 where ID = 2").isNull());
}

TEST_F(SwitchFieldDomainTest, MissingColumnRaises)
{
    TServiceStep step(*FDB, false);
    // A column that is not there is an error for the switch, while DropExistingColumns simply
    // passes over such names.
    EXPECT_THROW(step.SwitchFieldDomain("T1", "NOPE", "DM_MEMO"), Exception);
}

namespace {
// Gives each test a step on a small T1. KEPT holds 11 in row 1 and null in row 2: the null shows
// whether a service wrongly fills a column that was already there. OLD1 and OLD2 are there to be
// dropped.
class StepServicesTest : public UpgradeStepTest
{
protected:
    void SetUp() override
    {
        UpgradeStepTest::SetUp();
        Script("CREATE DOMAIN DM_NN AS INTEGER NOT NULL;\n"
               "CREATE DOMAIN DM_PLAIN AS INTEGER;\n"
               "CREATE TABLE T1 (ID INTEGER NOT NULL, KEPT INTEGER, OLD1 INTEGER, OLD2 INTEGER,\n"
               "  CONSTRAINT T1_PK PRIMARY KEY (ID));\n"
               "COMMIT;\n"
               "INSERT INTO T1 (ID, KEPT) VALUES (1, 11);\n"
               "INSERT INTO T1 (ID, KEPT) VALUES (2, NULL);\n");
        // The step is built on *FDB, which exists only after the base SetUp has run.
        FStep = std::make_unique<TServiceStep>(*FDB, false);
    }
    void TearDown() override
    {
        // The step goes before the base TearDown, which destroys the FDB it was built on.
        FStep.reset();
        UpgradeStepTest::TearDown();
    }

    std::unique_ptr<TServiceStep> FStep;
};
}   // namespace

TEST_F(StepServicesTest, AddMissingColumnsAddsOnlyTheAbsentAndFillsOnlyThose)
{
    // The four entries are the four cases: a column that exists already, a new one with a constant
    // first value, a new one without a first value, and a new one whose first value is an
    // expression over another column of the row.
    const QList<TBasePELXDBUpgrade::TNewColumn> columns = {{"KEPT", "DM_PLAIN", "5"},
                                                           {"NEW1", "DM_PLAIN", "7"},
                                                           {"NEW2", "VARCHAR(10) DEFAULT 'x'"},
                                                           {"NEW3", "DM_PLAIN", "KEPT + 1"}};
    // The last argument names columns to drop in the same call. OLD2 exists and goes, NOPE does
    // not exist and is passed over. The result holds only the columns that were really added, in
    // the order they were asked for.
    const QList<TBasePELXDBUpgrade::TNewColumn> added = FStep->AddMissingColumns("t1", columns, {"OLD2", "NOPE"});
    ASSERT_EQ(added.count(), 3);
    EXPECT_EQ(added[0].Name, "NEW1");
    EXPECT_EQ(added[1].Name, "NEW2");
    EXPECT_EQ(added[2].Name, "NEW3");
    EXPECT_TRUE(TServiceStep::HasColumn(added, "new2"));
    EXPECT_FALSE(TServiceStep::HasColumn(added, "KEPT"));
    EXPECT_EQ(Fields("T1"), QStringList({"ID", "KEPT", "OLD1", "NEW1", "NEW2", "NEW3"}));
    EXPECT_EQ(Shape("T1", "NEW1").Domain, "DM_PLAIN");

    // The list handed on is the returned one, not the one asked for. That is what keeps KEPT out
    // of the fill: with the full list its first value 5 would come into play.
    FStep->FillFirstValues("T1", added);
    // The column that was there keeps what it holds, also its empty values.
    EXPECT_EQ(Column("select KEPT from T1 order by ID"), QVariantList({11, QVariant()}));
    EXPECT_EQ(Column("select NEW1 from T1 order by ID"), QVariantList({7, 7}));
    // No first value: the rows keep what the engine gave them.
    EXPECT_EQ(Value("select count(*) from T1 where NEW2 is null").toInt(), 2);
    // The expression is worked out row by row: row 1 gives 11 + 1 = 12, and in row 2 null + 1
    // stays null.
    EXPECT_EQ(Column("select NEW3 from T1 order by ID"), QVariantList({12, QVariant()}));

    // A second run finds everything in place and changes nothing.
    EXPECT_TRUE(FStep->AddMissingColumns("T1", columns, {"OLD2"}).isEmpty());
    EXPECT_EQ(Fields("T1"), QStringList({"ID", "KEPT", "OLD1", "NEW1", "NEW2", "NEW3"}));
}

TEST_F(StepServicesTest, AddMissingColumnsIsOneStatement)
{
    // A declaration the engine refuses takes the other new column with it:
    // the table is never left with part of the columns.
    EXPECT_THROW(FStep->AddMissingColumns("T1", {{"NEW1", "DM_PLAIN"}, {"NEW2", "DM_NO_SUCH_DOMAIN"}}), Exception);
    EXPECT_FALSE(FieldExists("T1", "NEW1"));
    EXPECT_FALSE(FieldExists("T1", "NEW2"));
}

TEST_F(StepServicesTest, AddAndFillColumnsFillsTheNewColumnsOnly)
{
    // KEPT is asked for with first value 5 but exists already, so its 11 and its null must both
    // survive. Only NEW1 gets its 8 in both rows.
    FStep->AddAndFillColumns("T1", {{"KEPT", "DM_PLAIN", "5"}, {"NEW1", "DM_PLAIN", "8"}});
    EXPECT_EQ(Column("select KEPT from T1 order by ID"), QVariantList({11, QVariant()}));
    EXPECT_EQ(Column("select NEW1 from T1 order by ID"), QVariantList({8, 8}));
}

TEST_F(StepServicesTest, AddColumnAndDropExistingColumnsActOnlyWhereNeeded)
{
    // The result tells whether the column was added. The second call names the same column in
    // lower case and must find it.
    EXPECT_TRUE(FStep->AddColumn("T1", "NEW1", "INTEGER DEFAULT 3"));
    EXPECT_FALSE(FStep->AddColumn("t1", "new1", "INTEGER DEFAULT 3"));
    Exec("insert into T1 (ID) values (3)");
    EXPECT_EQ(Value("select NEW1 from T1 where ID = 3").toInt(), 3);

    // One name that exists is enough for true, and the missing NOPE in the middle must not keep
    // OLD2 from being dropped. False, as in the last call, means that no name was found.
    EXPECT_TRUE(FStep->DropExistingColumns("T1", {"OLD1", "NOPE", "OLD2"}));
    EXPECT_EQ(Fields("T1"), QStringList({"ID", "KEPT", "NEW1"}));
    EXPECT_FALSE(FStep->DropExistingColumns("T1", {"OLD1", "NOPE"}));
}

TEST_F(StepServicesTest, CatalogueTests)
{
    // The columns cover the places where NOT NULL can come from: A has it from its domain, B has
    // it nowhere, C has it on the column over a domain that allows null, and D has a plain type
    // and no domain of its own.
    Script("CREATE TABLE T2 (A DM_NN, B DM_PLAIN, C DM_PLAIN NOT NULL, D INTEGER);\n");
    struct TCase
    {
        const char* Field;
        const char* Domain;
        bool NotNull;
    };
    const TCase cases[] = {{"A", "DM_NN", true}, {"b", "dm_plain", false}, {"C", "DM_PLAIN", true}, {"D", "", false}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Field);
        EXPECT_EQ(FStep->FieldIsNotNull("t2", c.Field), c.NotNull);
        // A case that names no domain skips the positive check and is only tested against the
        // foreign name below.
        if (*c.Domain)
        {
            EXPECT_TRUE(FStep->FieldHasDomain("t2", c.Field, c.Domain));
        }
        EXPECT_FALSE(FStep->FieldHasDomain("T2", c.Field, "DM_OTHER"));
    }
    // For a missing column both tests answer false and do not raise, so a caller cannot tell "no
    // such column" from "column without this property".
    EXPECT_FALSE(FStep->FieldHasDomain("T2", "NOPE", "DM_NN"));
    EXPECT_FALSE(FStep->FieldIsNotNull("T2", "NOPE"));
    EXPECT_TRUE(FStep->DomainIsNotNull("dm_nn"));
    EXPECT_FALSE(FStep->DomainIsNotNull("DM_PLAIN"));
    // An unknown domain also gives false, the same answer as for a domain that allows null.
    EXPECT_FALSE(FStep->DomainIsNotNull("DM_NO_SUCH_DOMAIN"));

    EXPECT_EQ(FStep->FirstValue("select KEPT from T1 where ID = :ID", {{"ID", 1}}).toInt(), 11);
    // No row gives a null value. A row whose column is null looks the same, so HasRow is the one
    // to ask whether there is a row: row 2 has a null KEPT and still counts.
    EXPECT_TRUE(FStep->FirstValue("select KEPT from T1 where ID = :ID", {{"ID", 9}}).isNull());
    EXPECT_TRUE(FStep->HasRow("select KEPT from T1 where ID = 2"));
    EXPECT_FALSE(FStep->HasRow("select KEPT from T1 where ID = 9"));
}

TEST_F(StepServicesTest, ObjectsAreMadeAndDroppedOnlyOnce)
{
    // Each service run twice: the second finds its work done.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        // The order matters in the first run: the domain comes before the column that uses it, and
        // T3 before the key that refers to it. T1_PK was made by SetUp, so AddPrimaryKeyIfMissing
        // finds it in place in both runs.
        FStep->CreateDomainIfMissing("DM_NEW", "CREATE DOMAIN DM_NEW AS INTEGER");
        FStep->AddColumn("T1", "REF_ID", "DM_NEW");
        FStep->AddPrimaryKeyIfMissing("T1", "T1_PK", "ID");
        // This create is the test's own plain statement and would fail in the second run without
        // the check.
        if (!TableExists("T3"))
            Exec("create table T3 (T3_ID integer not null, constraint T3_PK primary key (T3_ID))");
        FStep->AddForeignKeyIfMissing("T1", "T1_FK1", "REF_ID", "T3", "T3_ID");
    }
    EXPECT_EQ(Shape("T1", "REF_ID").Domain, "DM_NEW");
    EXPECT_TRUE(FStep->FKExists("T1", "T1_FK1"));
    // The key deletes with the row it refers to.
    Exec("insert into T3 (T3_ID) values (5)");
    // Only row 1 refers to key 5. Deleting the T3 row takes row 1 along and leaves row 2, which
    // makes the count 1; without the cascade the delete would be refused.
    Exec("update T1 set REF_ID = 5 where ID = 1");
    Exec("delete from T3");
    EXPECT_EQ(Value("select count(*) from T1").toInt(), 1);

    // Both objects exist for the first run and are gone for the second, which must pass without an
    // error.
    Exec("create generator GEN_OLD");
    Exec("create table T4 (A integer)");
    for (int run = 0; run < 2; ++run)
    {
        FStep->DropGeneratorIfExists("GEN_OLD");
        FStep->DropTableIfExists("T4");
    }
    EXPECT_FALSE(FStep->GeneratorExists("GEN_OLD"));
    EXPECT_FALSE(TableExists("T4"));
}

namespace {
// One starting state of the generator and trigger pair, with what a new row must look like after
// the service has run.
struct TKeyGeneratorCase
{
    const char* Name;
    const char* Before;   // the objects that exist already
    int FirstKey;         // the key a new row gets
    bool OwnTrigger;      // the trigger that was there stays
};

void PrintTo(const TKeyGeneratorCase& aCase, std::ostream* aOut)
{
    *aOut << aCase.Name;
}

// The base fixture is not parameterized, so the parameter comes in through WithParamInterface, and
// FStep and T1 stay available.
class KeyGeneratorTest : public StepServicesTest, public ::testing::WithParamInterface<TKeyGeneratorCase>
{};
}   // namespace

TEST_P(KeyGeneratorTest, CompletesThePair)
{
    const TKeyGeneratorCase& c = GetParam();
    Script("CREATE TABLE K (K_ID INTEGER, NOTE VARCHAR(10));\n" + QString::fromLatin1(c.Before));
    // The extra trigger text stamps NOTE, which tells a trigger made by the service from one that
    // was there and writes 'own'. The second run must not disturb the pair, or the expected first
    // key would change.
    for (int run = 0; run < 2; ++run)
        FStep->AddKeyGeneratorIfMissing("K", "K_ID", true, "\r  NEW.NOTE = 'stamped';\r");
    // This holds in every case, also where the existing trigger sets a fixed key and never uses
    // the generator.
    EXPECT_TRUE(FStep->GeneratorExists("GEN_K_ID"));
    Exec("insert into K (NOTE) values ('row')");
    EXPECT_EQ(Value("select K_ID from K").toInt(), c.FirstKey);
    EXPECT_EQ(Value("select NOTE from K").toString(), c.OwnTrigger ? "own" : "stamped");
}

// The expected keys follow from the generator's value before the insert. A new one starts at 0 and
// gives 1, and one left at 41 goes on with 42. An existing trigger keeps its own rule: a fixed 7,
// or a step of 100 that gives 0 + 100 = 100.
INSTANTIATE_TEST_SUITE_P(
    StepServices, KeyGeneratorTest,
    ::testing::Values(TKeyGeneratorCase{"NeitherExists", "", 1, false},
                      TKeyGeneratorCase{"GeneratorLeftBehind",
                                        "CREATE GENERATOR GEN_K_ID;\nSET GENERATOR GEN_K_ID TO 41;\n", 42, false},
                      TKeyGeneratorCase{"TriggerWithoutGenerator",
                                        "SET TERM ^ ;\nCREATE TRIGGER TRIG_K_BI FOR K BEFORE INSERT AS BEGIN\n"
                                        "  NEW.K_ID = 7; NEW.NOTE = 'own';\nEND^\nSET TERM ; ^\n",
                                        7, true},
                      TKeyGeneratorCase{
                          "BothExist",
                          "CREATE GENERATOR GEN_K_ID;\nSET TERM ^ ;\nCREATE TRIGGER TRIG_K_BI FOR K BEFORE INSERT AS "
                          "BEGIN\n  NEW.K_ID = GEN_ID(GEN_K_ID, 100); NEW.NOTE = 'own';\nEND^\nSET TERM ; ^\n",
                          100, true}),
    [](const ::testing::TestParamInfo<TKeyGeneratorCase>& aInfo) { return std::string(aInfo.param.Name); });

namespace {
struct TLocalTaxFlagCase
{
    const char* Name;
    TBasePELXDBUpgrade::TEmployerLocalTax Tax;
    const char* TrueKey;   // the one flag key of "LocalTax0" that is set
};

void PrintTo(const TLocalTaxFlagCase& aCase, std::ostream* aOut)
{
    *aOut << aCase.Name;
}

// Needs no database: EmployerLocalTaxConfig is called without a step object and only builds a
// text.
class LocalTaxConfigTest : public ::testing::TestWithParam<TLocalTaxFlagCase>
{};
}   // namespace

// The old flag columns pair with the keys by position, not by name.
TEST_P(LocalTaxConfigTest, FlagGoesToItsKey)
{
    const TLocalTaxFlagCase& c = GetParam();
    TMemIniFile ini;
    ini.FromAnsi(TServiceStep::EmployerLocalTaxConfig(c.Tax));
    // All four keys are read for each flag, so a flag that lands in the wrong key, or in two,
    // fails.
    for (const char* key : {"After125", "AfterTSA", "After457", "AfterPension"})
        EXPECT_EQ(ini.ReadBool("LocalTax0", key, false), QLatin1String(key) == QLatin1String(c.TrueKey)) << key;
}

// Case name and key agree only for After125. The others shift: After457 sets AfterTSA, AfterPreTax
// sets After457, and AfterTSA sets AfterPension. Matching them up by name would break the pairing
// under test.
INSTANTIATE_TEST_SUITE_P(
    StepServices, LocalTaxConfigTest,
    ::testing::Values(TLocalTaxFlagCase{"After125", {0, 0, false, true, false, false, false}, "After125"},
                      TLocalTaxFlagCase{"After457", {0, 0, false, false, true, false, false}, "AfterTSA"},
                      TLocalTaxFlagCase{"AfterPreTax", {0, 0, false, false, false, true, false}, "After457"},
                      TLocalTaxFlagCase{"AfterTSA", {0, 0, false, false, false, false, true}, "AfterPension"}),
    [](const ::testing::TestParamInfo<TLocalTaxFlagCase>& aInfo) { return std::string(aInfo.param.Name); });

TEST_F(StepServicesTest, LocalTaxConfigIsStoredAsTheEmployerReadsIt)
{
    Script("CREATE TABLE E (E_ID INTEGER NOT NULL, CONFIG BLOB SUB_TYPE 1);\n"
           "COMMIT;\n"
           "INSERT INTO E (E_ID) VALUES (4);\n");
    // Only three members are set. The After125 check at the end relies on the flags being false by
    // default.
    TBasePELXDBUpgrade::TEmployerLocalTax tax;
    tax.Method = 3;
    tax.Value = 1.25;
    tax.Round = true;
    FStep->WriteBlobField("E", "E_ID", 4, "CONFIG", TServiceStep::EmployerLocalTaxConfig(tax), true);

    TMemIniFile ini;
    // The text is read back from the table, so the blob write is tested along with the settings
    // text.
    ini.FromAnsi(Value("select CONFIG from E where E_ID = 4").toString().toLatin1());
    // Count is 1 while the section is LocalTax0: the entries are numbered from 0.
    EXPECT_EQ(ini.ReadInteger("LocalTax", "Count", 0), 1);
    EXPECT_EQ(ini.ReadString("LocalTax0", "Name", ""), "Local Tax");
    // The fallback differs from the expected value, here as in the After125 check below, so a
    // missing key fails and does not pass by way of its fallback.
    EXPECT_EQ(ini.ReadInteger("LocalTax0", "Method", -1), 3);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("LocalTax0", "Value", 0), 1.25);
    EXPECT_TRUE(ini.ReadBool("LocalTax0", "Round", false));
    EXPECT_TRUE(ini.ReadBool("LocalTax0", "ShowPrompt", false));
    EXPECT_FALSE(ini.ReadBool("LocalTax0", "After125", true));
}

// Comparing each number with the one before it, strictly, proves in one pass that the list is
// sorted and has no duplicates. A step registered above 1234 fails here until the upper bound is
// raised with it.
TEST_F(UpgradeStepTest, EveryRegisteredNumberIsUniqueAndInRange)
{
    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LT(list[i - 1].UpdateNumber, list[i].UpdateNumber);
    for (int i = 0; i < list.Count(); ++i)
    {
        EXPECT_GE(list[i].UpdateNumber, 1001);
        EXPECT_LE(list[i].UpdateNumber, 1234);
        EXPECT_FALSE(list[i].ClassName.isEmpty());
        EXPECT_FALSE(list[i].Description.isEmpty());
    }
}
