// The steps of 1128 to 1160 that add columns with their first values:
// accounts, pensions and persons (1129, 1130, 1132, 1134, 1138, 1141, 1144,
// 1145, 1150, 1156, 1158), Social Security (1131, 1146, 1147) and the
// maximum-allowable-contribution table (1151).
#include "Steps1128Fixture.h"

#include "core/types/Exception.h"

using namespace Steps1128;

namespace {
// Runs upgrade steps against small scripted databases and checks the schema and the stored rows
// they leave behind. Three fixtures build different sets of tables: accounts, Social Security and
// MEAInfo, each on top of the shared domains and client tables. A test may first bend the old
// schema or add rows, then applies steps by number and reads the result back through queries.
// StepRequired tells whether a step still has work, and ApplyStep returns true when it did some,
// so a finished step must answer false to both. Expected values depend on the rows the fixture
// scripts insert, so the two must change together.
class Steps1128ColumnsTest : public UpgradeStepTest
{
protected:
    // The domains stand first in the script because a column can only be declared over a domain
    // that already exists. The tests' own ALTER statements rely on them too, for example DM_TF and
    // DM_FLOAT.
    void SetUp() override
    {
        UpgradeStepTest::SetUp();
        Script(Domains1128() + ClientTables() + AccountTables());
    }
    // Reads one field of one row. The three names are put in by a single arg call, which fills %1
    // to %3 in one pass; %4 is then the lowest marker left and takes the id. The id goes in
    // unquoted, so the key column has to be numeric.
    QVariant At(const QString& aTable, const QString& aField, const QString& aKey, int aId)
    {
        return Value(QStringLiteral("select %1 from %2 where %3 = %4").arg(aField, aTable, aKey).arg(aId));
    }
};

// A column a step adds and the value a stored row has afterwards.
struct TAddedColumn
{
    // Used for the trace text alone. The checks run after all of ColumnSteps, so Expected must be
    // the value that stands at the end, not just after this step.
    int Step;
    QString Table;
    QString Key;
    // The value looked up in the Key column, not a position in the table.
    int Row;
    QString Field;
    QVariant Expected; // null QVariant: the row holds null
};

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<TAddedColumn>& AddedColumns()
{
    // Expected values are compared as text, so an id of 0 and an amount of 0.0 both read "0" and
    // match whichever numeric type the driver returns. A null entry is different from both: it
    // says that the step adds the column but leaves the stored row unfilled.
    static const QList<TAddedColumn> columns = {
        {1129, "SAVINGSINFO", "SAVINGS_ID", 1, "YEARINHERITED", QVariant()},
        {1130, "PENSIONINFO", "PENSION_ID", 1, "TRACKASSETTYPES", "F"},
        {1130, "SAVINGSINFO", "SAVINGS_ID", 2, "ACCUMASSETTYPE_ID", 0},
        {1130, "SAVINGSINFO", "SAVINGS_ID", 2, "DISTASSETTYPE_ID", 0},
        {1130, "CASHINFUSIONINFO", "CASHINFUSION_ID", 1, "DISTASSETTYPE_ID", 0},
        {1130, "KNOWNINCOMEINFO", "KNOWNINCOME_ID", 1, "DISTASSETTYPE_ID", 0},
        {1130, "PERSONINFO", "PERSON_ID", 12, "DCPRETAXACCUMASSETTYPE_ID", 0},
        {1130, "PERSONINFO", "PERSON_ID", 12, "DCPRETAXDISTASSETTYPE_ID", 0},
        {1130, "PERSONINFO", "PERSON_ID", 12, "DCROTHACCUMASSETTYPE_ID", 0},
        {1130, "PERSONINFO", "PERSON_ID", 12, "DCROTHDISTASSETTYPE_ID", 0},
        {1132, "PERSONINFO", "PERSON_ID", 11, "TSPPRETAXANNITY_ID", 0},
        {1132, "PERSONINFO", "PERSON_ID", 11, "TSPROTHANNITY_ID", 0},
        {1132, "PERSONINFO", "PERSON_ID", 11, "DCPRETAXPAYOUTDOLLAR", 0.0},
        {1132, "PERSONINFO", "PERSON_ID", 11, "DCROTHPAYOUTDOLLAR", 0.0},
        {1132, "SAVINGSINFO", "SAVINGS_ID", 3, "PAYOUTDOLLAR", 0.0},
        {1132, "PENSIONINFO", "PENSION_ID", 2, "DEFAULTPAYOUTDOLLAR", 0.0},
        {1134, "PERSONINFO", "PERSON_ID", 21, "DCPRETAXASSETALLOC_ID", 0},
        {1134, "PERSONINFO", "PERSON_ID", 21, "DCROTHASSETALLOC_ID", 0},
        {1134, "PERSONINFO", "PERSON_ID", 21, "DCPRETAXTIMEHORIZON_ID", 0},
        {1134, "PERSONINFO", "PERSON_ID", 21, "DCROTHTIMEHORIZON_ID", 0},
        {1134, "SAVINGSINFO", "SAVINGS_ID", 1, "ASSETALLOC_ID", 0},
        {1134, "SAVINGSINFO", "SAVINGS_ID", 1, "TIMEHORIZON_ID", 0},
        {1134, "PENSIONINFO", "PENSION_ID", 1, "DEFAULTASSETALLOC_ID", 0},
        {1134, "PENSIONINFO", "PENSION_ID", 1, "DEFAULTTIMEHORIZON_ID", 0},
        {1138, "EMPLOYERINFO", "EMPLOYER_ID", 5, "EMPLOYERMODE_ID", 1},
        {1141, "SAVINGSINFO", "SAVINGS_ID", 2, "RETIRETRANSFER_ID", 0},
        {1141, "SAVINGSINFO", "SAVINGS_ID", 2, "RETIRETRANSFERDOLLAR", 0.0},
        {1141, "SAVINGSINFO", "SAVINGS_ID", 2, "RETIRETRANSFERPERCENT", 0.0},
        {1144, "SAVINGSINFO", "SAVINGS_ID", 3, "RETIRETRANSFEROCCURS_ID", 0},
        {1145, "PERSONINFO", "PERSON_ID", 11, "SSINCLUDESURVIVOR", "T"},
        {1150, "INTERESTCALCINFO", "INTERESTCALC_ID", 1, "CALCULATION_ID", QVariant()},
        {1150, "INTERESTCALCINFO", "INTERESTCALC_ID", 1, "PRESENTVALUEDIST", QVariant()},
        {1150, "INTERESTCALCINFO", "INTERESTCALC_ID", 1, "INTERESTRATEDIST", QVariant()},
        {1150, "INTERESTCALCINFO", "INTERESTCALC_ID", 1, "NUMBEROFYEARSDIST", QVariant()},
        {1150, "INTERESTCALCINFO", "INTERESTCALC_ID", 1, "DEPOSITSAYEARDIST", QVariant()},
        {1150, "INTERESTCALCINFO", "INTERESTCALC_ID", 1, "DEPOSITTYPEDIST_ID", QVariant()},
        {1150, "INTERESTCALCINFO", "INTERESTCALC_ID", 1, "AMOUNTOFDEPOSITDIST", QVariant()},
        {1150, "INTERESTCALCINFO", "INTERESTCALC_ID", 1, "PERCENTOFINCOMEDIST", QVariant()},
        {1150, "INTERESTCALCINFO", "INTERESTCALC_ID", 1, "DEPOSITSOCCURDIST_ID", QVariant()},
        {1150, "INTERESTCALCINFO", "INTERESTCALC_ID", 1, "FUTUREVALUEDIST", QVariant()},
        {1150, "INTERESTCALCINFO", "INTERESTCALC_ID", 1, "INCREASEINDEPOSITDIST", QVariant()},
        {1150, "INTERESTCALCINFO", "INTERESTCALC_ID", 1, "TAXRATEDIST", QVariant()},
        {1156, "PENSIONINFO", "PENSION_ID", 2, "USEINCOMEBUCKETS", "F"},
        {1156, "PENSIONINFO", "PENSION_ID", 2, "INCOMEBUCKETS", QVariant()},
        {1158, "CLIENTINFO", "CLIENT_ID", 1, "IMPORTID", QVariant()},
    };
    return columns;
}

// Applied in this ascending order. A step named in AddedColumns has to be listed here as well, or
// its column would be missing when the test reads it. Steps 1131, 1146, 1147 and 1151 are left out
// because they work on tables that the other two fixtures create.
const QList<int> ColumnSteps = {1129, 1130, 1132, 1134, 1138, 1141, 1144, 1145, 1150, 1156, 1158};
}

TEST_F(Steps1128ColumnsTest, ColumnsAreAddedAsLatestWithTheirFirstValues)
{
    // Each step is asked for before and after it runs: it must be required at first, report work
    // done, and then no longer be required. Later steps therefore meet the schema as the earlier
    // ones left it.
    for (int step : ColumnSteps)
    {
        SCOPED_TRACE(step);
        EXPECT_TRUE(StepRequired(step));
        EXPECT_TRUE(ApplyStep(step));
        EXPECT_FALSE(StepRequired(step));
    }
    for (const TAddedColumn& c : AddedColumns())
    {
        SCOPED_TRACE((QString::number(c.Step) + " " + c.Table + "." + c.Field).toStdString());
        ExpectColumnsAsLatest(c.Table, {c.Field});
        const QVariant v = At(c.Table, c.Field, c.Key, c.Row);
        // Null is tested on its own because a null variant turns into an empty string, which would
        // hide the difference between null and empty text.
        if (c.Expected.isNull())
        {
            EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
        }
        else
        {
            // An unexpected null ends the whole test here, so the remaining columns and the checks
            // below the loop are not reached.
            ASSERT_FALSE(v.isNull());
            EXPECT_EQ(v.toString(), c.Expected.toString());
        }
    }
    // The transfer source column of 1141 is gone from the latest schema.
    EXPECT_EQ(Shape("SAVINGSINFO", "RETIRETRANSFERSOURCE_ID").Domain, "DM_INTEGER");
    // This column cannot be a row of AddedColumns, since the loop compares each entry with the
    // latest schema. Its domain and its first value are checked directly instead.
    EXPECT_EQ(At("SAVINGSINFO", "RETIRETRANSFERSOURCE_ID", "SAVINGS_ID", 1).toInt(), 0);
    // What the steps did not touch is as it was.
    EXPECT_EQ(At("SAVINGSINFO", "BALANCE", "SAVINGS_ID", 2).toDouble(), 2000.0);
    EXPECT_EQ(At("PENSIONINFO", "INFLATION", "PENSION_ID", 2).toDouble(), 2.5);

    // A second application is harmless.
    for (int step : ColumnSteps)
        EXPECT_FALSE(ApplyStep(step)) << step;
}

// The new method column replaces RMDRequired, so the step has to carry the flag over before it
// drops the old column. Row 1 ends with 1, rows 2 and 3 with 0.
TEST_F(Steps1128ColumnsTest, InheritedRMDMethodFollowsTheOldFlag)
{
    ApplyStep(1129);
    EXPECT_EQ(Column("select RMDMethod_ID from SavingsInfo order by SAVINGS_ID"), QVariantList({1, 0, 0}));
    EXPECT_FALSE(FieldExists("SavingsInfo", "RMDRequired"));
    ExpectColumnsAsLatest("SAVINGSINFO", {"RMDMETHOD_ID", "YEARINHERITED"});
}

TEST_F(Steps1128ColumnsTest, AssetTypeSectionsRunOnlyWhereTheirFirstColumnIsMissing)
{
    // Two of the columns of step 1130 are made by hand. The COMMIT separates the ALTERs from the
    // UPDATEs so that the new columns exist for the statements that fill them. 'T' and 4 differ
    // from the step's own first values, 'F' and 0, so an overwrite would be noticed.
    Script("ALTER TABLE PensionInfo ADD TrackAssetTypes DM_TF;\n"
           "ALTER TABLE KnownIncomeInfo ADD DistAssetType_ID DM_INTEGER;\n"
           "COMMIT;\n"
           "UPDATE PensionInfo SET TrackAssetTypes = 'T';\n"
           "UPDATE KnownIncomeInfo SET DistAssetType_ID = 4;\n");
    // Still true, because the tables without their asset type columns remain to be done. The
    // presence of one section's column must not make the step skip the others.
    EXPECT_TRUE(ApplyStep(1130));
    EXPECT_EQ(Column("select TrackAssetTypes from PensionInfo"), QVariantList({"T", "T"}));
    EXPECT_EQ(Value("select DistAssetType_ID from KnownIncomeInfo").toInt(), 4);
    EXPECT_EQ(Value("select DistAssetType_ID from CashInfusionInfo").toInt(), 0);
    EXPECT_EQ(Value("select DCRothDistAssetType_ID from PersonInfo where PERSON_ID = 11").toInt(), 0);
    EXPECT_FALSE(StepRequired(1130));
}

TEST_F(Steps1128ColumnsTest, ColumnThatIsAlreadyThereKeepsItsValues)
{
    // A database where part of step 1132 is there already.
    Script("ALTER TABLE SavingsInfo ADD PayoutDollar DM_FLOAT;\n"
           "COMMIT;\n"
           "UPDATE SavingsInfo SET PayoutDollar = 500 WHERE SAVINGS_ID = 1;\n");
    // The step fills a column when it adds it itself. PayoutDollar was there before, so row 1
    // keeps 500 and rows 2 and 3 stay null, whereas in the first test row 3 gets 0.0 because the
    // step created the column.
    EXPECT_TRUE(ApplyStep(1132));
    EXPECT_EQ(Column("select PayoutDollar from SavingsInfo order by SAVINGS_ID"),
              QVariantList({500.0, QVariant(), QVariant()}));
    // DefaultPayoutDollar was not prepared, so the same run adds it and gives it the usual 0.0.
    EXPECT_EQ(Value("select DefaultPayoutDollar from PensionInfo where PENSION_ID = 1").toDouble(), 0.0);
}

// Social Security ------------------------------------------------------------

namespace {
// Builds the Social Security table in place of the account tables. The two scripted rows have ids
// 1 and 2; a test that needs a third inserts it.
class Steps1128SocialSecurityTest : public UpgradeStepTest
{
protected:
    void SetUp() override
    {
        UpgradeStepTest::SetUp();
        Script(Domains1128() + ClientTables() + SocialSecurityTable());
    }
};
}

// Runs the three steps in their upgrade order, with a row inserted between the first two. That row
// must come before 1147, because it names SSFRA, a column that 1147 takes away.
TEST_F(Steps1128SocialSecurityTest, StepsReshapeTheTableAndFillTheFirstValues)
{
    EXPECT_TRUE(ApplyStep(1131));
    // A row written after step 1131 without the WEP flags gets them from 1146.
    Exec("insert into SocialSecurityInfo (SocialSecurity_ID, Client_ID, SSFRA) values (3, 3, 1700)");
    // Row 3 shows how narrow this step is: both WEP flags become "F", while CLIENTHASGPO and
    // SPOUSEPENSION, which the insert also left out, are still null at the end.
    EXPECT_TRUE(ApplyStep(1146));
    EXPECT_TRUE(ApplyStep(1147));
    for (int step : {1131, 1146, 1147})
        EXPECT_FALSE(StepRequired(step)) << step;

    ExpectColumnsAsLatest("SOCIALSECURITYINFO", {"CLIENTHASWEP",
                                                 "CLIENTWEPYEARS",
                                                 "CLIENTHASGPO",
                                                 "CLIENTPENSION",
                                                 "SPOUSEHASWEP",
                                                 "SPOUSEWEPYEARS",
                                                 "SPOUSEHASGPO",
                                                 "SPOUSEPENSION",
                                                 "CLIENTPENSIONSTARTAGE",
                                                 "CLIENTPENSIONSTARTMONTH",
                                                 "CLIENTPENSIONANNUALINC",
                                                 "CLIENTPENSIONINCCOMPOUND",
                                                 "SPOUSEPENSIONSTARTAGE",
                                                 "SPOUSEPENSIONSTARTMONTH",
                                                 "SPOUSEPENSIONANNUALINC",
                                                 "SPOUSEPENSIONINCCOMPOUND",
                                                 "CLIENTSSFRA",
                                                 "CLIENTLIFEEXPECTAGE",
                                                 "CLIENTBENEFITSTATUS_ID",
                                                 "SPOUSEBENEFITSTATUS_ID",
                                                 "CLIENTMONTHLYBENEFIT",
                                                 "SPOUSEMONTHLYBENEFIT",
                                                 "CLIENTHASEXSPOUSEBENES",
                                                 "CLIENTEXSPOUSEPIA",
                                                 "CLIENTHASWIDOWBENES",
                                                 "CLIENTWIDOWPIA",
                                                 "CLIENTEARNINGSSTARTYEAR",
                                                 "CLIENTEARNINGSENDYEAR",
                                                 "CLIENTEARNINGSINC",
                                                 "SPOUSEEARNINGSSTARTYEAR",
                                                 "SPOUSEEARNINGSENDYEAR",
                                                 "SPOUSEEARNINGSINC",
                                                 "DATA",
                                                 "SPOUSESSAGE62",
                                                 "SPOUSESSFRA",
                                                 "SPOUSESSAGE70"});
    // The old names must be gone, not merely joined by new ones. The SSFRA values live on in
    // CLIENTSSFRA: 1700, inserted for row 3 under the old name, is expected there below.
    for (const char* gone : {"SSFRA", "LIFEEXPECTAGE", "SSAGE62", "SSAGE70", "CLIENTHASEARNINGS", "SPOUSEHASEARNINGS"})
        EXPECT_FALSE(FieldExists("SocialSecurityInfo", gone)) << gone;

    // One column with its expected values in id order; a null QVariant means that the row holds
    // null.
    struct TValue
    {
        QString Field;
        QVariantList Rows; // rows 1, 2, 3
    };
    const QList<TValue> values = {
        {"CLIENTSSFRA", {1850.0, 2100.0, 1700.0}},
        {"CLIENTLIFEEXPECTAGE", {88.0, 91.0, QVariant()}},
        {"SPOUSESSFRA", {1200.0, QVariant(), QVariant()}},
        {"CLIENTHASWEP", {"F", "F", "F"}},
        {"SPOUSEHASWEP", {"F", "F", "F"}},
        {"CLIENTHASGPO", {"F", "F", QVariant()}},
        {"CLIENTWEPYEARS", {30, 30, 0}}, // row 3 took the domain default
        {"SPOUSEPENSION", {0.0, 0.0, QVariant()}},
        {"CLIENTPENSIONSTARTAGE", {60, 60, 60}},
        {"SPOUSEPENSIONSTARTMONTH", {1, 1, 1}},
        {"CLIENTPENSIONANNUALINC", {0.0, 0.0, 0.0}},
        {"SPOUSEPENSIONINCCOMPOUND", {"F", "F", "F"}},
        {"CLIENTBENEFITSTATUS_ID", {0, 3, 0}},
        {"SPOUSEBENEFITSTATUS_ID", {3, 0, 0}},
        {"CLIENTMONTHLYBENEFIT", {0.0, 0.0, 0.0}},
        {"CLIENTHASEXSPOUSEBENES", {"F", "F", "F"}},
        {"CLIENTWIDOWPIA", {0.0, 0.0, 0.0}},
        {"SPOUSEEARNINGSENDYEAR", {0.0, 0.0, 0.0}},
        {"CLIENTEARNINGSINC", {3.0, 3.0, 3.0}},
        {"SPOUSEEARNINGSINC", {3.0, 3.0, 3.0}},
        {"DATA", {QVariant(), QVariant(), QVariant()}},
    };
    for (const TValue& v : values)
    {
        SCOPED_TRACE(v.Field.toStdString());
        // The ordering ties each list position to a row id, as SQL promises no order without it.
        const QVariantList have = Column("select " + v.Field + " from SocialSecurityInfo order by SocialSecurity_ID");
        // Guards the indexing below: with fewer than three rows, have[i] would run past the end.
        ASSERT_EQ(have.size(), 3);
        for (int i = 0; i < 3; ++i)
        {
            // Whether the value is null is compared first, and the text only where a value is
            // expected. So 1850.0 matches as "1850", and a value found in place of a null is
            // reported once.
            EXPECT_EQ(have[i].isNull(), v.Rows[i].isNull()) << "row " << i + 1;
            if (!v.Rows[i].isNull())
            {
                EXPECT_EQ(have[i].toString(), v.Rows[i].toString()) << "row " << i + 1;
            }
        }
    }
}

// Imitates a run of 1147 that stopped halfway, and checks that a second run finishes the rest
// without undoing what was already done.
TEST_F(Steps1128SocialSecurityTest, ReshapeCutShortCompletesWhenRunAgain)
{
    // The renames and new columns are there, the old earnings flags still.
    Script("ALTER TABLE SocialSecurityInfo ALTER COLUMN SSFRA TO CLIENTSSFRA, ADD ClientBenefitStatus_ID DM_INTEGER,\n"
           "  ADD SpouseBenefitStatus_ID DM_INTEGER;\n"
           "COMMIT;\n"
           "UPDATE SocialSecurityInfo SET ClientBenefitStatus_ID = 1, SpouseBenefitStatus_ID = 1;\n"
           "ALTER TABLE SocialSecurityInfo ADD SSFRA DM_FLOAT;\n");
    // The status columns and CLIENTSSFRA already exist, yet the step must still count as required,
    // because old columns such as LIFEEXPECTAGE remain.
    EXPECT_TRUE(StepRequired(1147));
    EXPECT_TRUE(ApplyStep(1147));
    EXPECT_FALSE(FieldExists("SocialSecurityInfo", "ClientHasEarnings"));
    EXPECT_FALSE(FieldExists("SocialSecurityInfo", "LIFEEXPECTAGE"));
    // Both rows were set to 1 beforehand. Row 2 becomes 3, as in the full run, while row 1, which
    // gets 0 there, keeps its 1: the step writes the 3 where it applies and does not reset the
    // other rows of a status column it finds in place.
    EXPECT_EQ(Column("select ClientBenefitStatus_ID from SocialSecurityInfo order by SocialSecurity_ID"),
              QVariantList({1, 3}));
    EXPECT_EQ(Column("select ClientEarningsInc from SocialSecurityInfo"), QVariantList({3.0, 3.0}));
    // The stray SSFRA next to CLIENTSSFRA is not dropped: its values stay.
    EXPECT_TRUE(FieldExists("SocialSecurityInfo", "SSFRA"));
    // These are the values moved by the scripted rename. The empty stray SSFRA must not replace
    // them.
    EXPECT_EQ(Column("select CLIENTSSFRA from SocialSecurityInfo order by SocialSecurity_ID"),
              QVariantList({1850.0, 2100.0}));
}

// Maximum allowable contribution ---------------------------------------------

namespace {
// Builds the MEA table together with the client tables, which step 1151 needs as well: it takes
// values from PersonInfo and drops CalcYOS there.
class Steps1128MEATest : public UpgradeStepTest
{
protected:
    void SetUp() override
    {
        UpgradeStepTest::SetUp();
        Script(Domains1128() + ClientTables() + MEATable());
    }
};
}

// Follows three MEA rows through the step, the third belonging to a client without persons, and
// then checks that the source columns are gone from both tables.
TEST_F(Steps1128MEATest, RowsTakeTheirValuesFromTheOldColumnsAndTheClientPerson)
{
    EXPECT_TRUE(StepRequired(1151));
    EXPECT_TRUE(ApplyStep(1151));
    ExpectColumnsAsLatest("MEAINFO", {"CALCTYPE_ID", "NORMALRETIREAGE", "WORKSTATUS_ID", "CALCYOS"});
    struct TValue
    {
        QString Field;
        QVariantList Rows; // MEA rows 1 (client 1), 2 (client 2), 3 (client 3 without persons)
    };
    // Row 3 shows which values hang on a person: NORMALRETIREAGE and CALCYOS stay null without
    // one, while CALCTYPE_ID and WORKSTATUS_ID still get 0.
    const QList<TValue> values = {{"CALCTYPE_ID", {2, 0, 0}},
                                  {"WORKSTATUS_ID", {1, 0, 0}},
                                  {"NORMALRETIREAGE", {62, 67, QVariant()}},
                                  {"CALCYOS", {"F", "T", QVariant()}},
                                  {"ALLOW15YEARCATCHUP", {"T", "F", QVariant()}}};
    for (const TValue& v : values)
    {
        SCOPED_TRACE(v.Field.toStdString());
        const QVariantList have = Column("select " + v.Field + " from MEAInfo order by MEA_ID");
        ASSERT_EQ(have.size(), 3);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(have[i].isNull(), v.Rows[i].isNull()) << "row " << i + 1;
            if (!v.Rows[i].isNull())
            {
                EXPECT_EQ(have[i].toString(), v.Rows[i].toString()) << "row " << i + 1;
            }
        }
    }
    for (const QString& gone : MEADroppedColumns())
        EXPECT_FALSE(FieldExists("MEAInfo", gone)) << gone.toStdString();
    EXPECT_FALSE(FieldExists("PersonInfo", "CalcYOS"));
    // Compares the complete field list in order, so a leftover column or one added in another
    // position fails here even if the checks by name pass.
    EXPECT_EQ(Fields("MEAINFO"), QStringList({"MEA_ID", "CLIENT_ID", "ALLOW15YEARCATCHUP", "CALCTYPE_ID",
                                              "NORMALRETIREAGE", "WORKSTATUS_ID", "CALCYOS"}));
    EXPECT_FALSE(StepRequired(1151));
    EXPECT_FALSE(ApplyStep(1151));
}

// Two persons now match client 1, and the step has to settle on one of them instead of failing or
// mixing the two.
TEST_F(Steps1128MEATest, ClientWithTwoClientPersonRowsTakesTheFirst)
{
    // The insert has no column list, so it must give a value for each PersonInfo column and run
    // before the step drops CalcYOS. Its 70 and 'T' differ from the expected 62 and "F", so a
    // value taken from this row would show in either check.
    Exec("insert into PersonInfo values (13, 1, 0, 70, 'T')");
    EXPECT_TRUE(ApplyStep(1151));
    EXPECT_EQ(Value("select NormalRetireAge from MEAInfo where MEA_ID = 1").toInt(), 62);
    EXPECT_EQ(Value("select CalcYOS from MEAInfo where MEA_ID = 1").toString(), "F");
}
