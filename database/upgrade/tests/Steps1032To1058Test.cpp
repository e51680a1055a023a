// Steps 1032 to 1058: registration, the steps that add columns with their
// first values, the whole run through the runner (also with every step
// checked again), and the run on a database at the latest schema.
#include "Steps1032To1058Fixture.h"

#include "database/DBUpdates.h"

#include <QMap>

namespace {

// One row of the expected registration. The table built from it also drives the runner tests,
// which take its size as the number of VersionInfo rows a full run must leave.
struct TStepFacts
{
    int Number;
    // Checked in two places: against the registered class name, and against the Description text
    // the runner writes to VersionInfo, which holds this name and not the description below.
    const char* ClassName;
    const char* Description;
};

// The 27 steps from 1032 to 1058 without a gap. The texts are compared exactly, down to the full
// stop that only 1047 has, so a change in the registration has to be made here too.
const TStepFacts StepFacts[] = {
    {1032, "TRestoreGenerators", "Restoring generators"},
    {1033, "TFixCustomPlansTable", "Fix Custom Plans Table"},
    {1034, "TMEA457DoubleUpOptions", "MEA 457 Double Up Options"},
    {1035, "TRothFK", "Roth IRA Table Update"},
    {1036, "TPayProjectionActs", "Paycheck Projection Accounts"},
    {1037, "TPersonDCDistMethod", "DC Distribution Start Fields"},
    {1038, "TRetireDistInfoFields", "Retirement Distribution Fields"},
    {1039, "TCollegeTables", "College Tables"},
    {1040, "TEmployerFileRaiseCheckNo", "Employer File Update"},
    {1041, "TDBFASMethod", "Defined Benefit FAS Method"},
    {1042, "TGapAnalaysisIncMonthlySavings", "Increase monthly savings in Gap Analysis"},
    {1043, "TRateOfReturnTbl", "Rate of Return Table"},
    {1044, "TCustomTSPAllocTbl", "Custom TSP Allocation Table"},
    {1045, "TDBKnownIncome", "DB Plan Known Income"},
    {1046, "TGapTaxationModel", "Retirement Gap Taxation Model"},
    {1047, "TClientModifiedTriggers", "Updating client modified trigger."},
    {1048, "TSeventy2TDBUpdate", "Update 72(t) Tables"},
    {1049, "TEncryptDataUpdate", "Encrypt Database Data"},
    {1050, "TGapAnalysisDollarIncome", "Gap Analysis's Income Needs Update"},
    {1051, "TTaxTierDistMethod", "Tax Tier Distribution Method for Accounts"},
    {1052, "TSSPercentTaxable", "Social Security Taxation"},
    {1053, "TGapMarginalTaxBracket", "Client's marginal tax bracket"},
    {1054, "TPaycheck125AndAfterTaxLists", "Paycheck Section 125 and After Tax Custom Lists"},
    {1055, "TPaycheckContribMethod", "Paycheck Contribution Method"},
    {1056, "TRMDComparison", "RMD Comparison"},
    {1057, "TSavingsHasRMD", "Retirement Savings and RMD"},
    {1058, "TAdditionalClientInfo", "Laser App Fields"},
};

}  // namespace

// Works in both directions: every row of the table must be found in the registered list, and the
// list may hold no further step in the range, so a step added without a row here fails the count
// at the end.
TEST(Steps1032Registration, EveryStepWithItsNameDescriptionAndPasswordNeed)
{
    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    for (const TStepFacts& facts : StepFacts)
    {
        SCOPED_TRACE(facts.Number);
        const int index = list.IndexByUpdateNumber(facts.Number);
        // Stops the test before a step that is not registered is used as an index into the list.
        ASSERT_GE(index, 0);
        EXPECT_EQ(list[index].ClassName, QString::fromLatin1(facts.ClassName));
        EXPECT_EQ(list[index].Description, QString::fromLatin1(facts.Description));
        // Only 1058 may ask for the password. Step 1049 must not, although its description speaks
        // of encrypting.
        EXPECT_EQ(list[index].RequiresEncryptionPassword, facts.Number == 1058);
    }
    // Counts by position and not by lookup, so a number registered twice is counted twice and
    // makes the total differ from the table.
    int inRun = 0;
    for (int i = 0; i < list.Count(); ++i)
        if (list[i].UpdateNumber >= 1032 && list[i].UpdateNumber <= 1058)
            ++inRun;
    EXPECT_EQ(inRun, static_cast<int>(std::size(StepFacts)));
}

// ---------------------------------------------------------------------------
// Steps that add columns and give existing rows their first values.

namespace {

// One parameter of the column test: which step to apply to which tables, and what the rows that
// were there before must hold afterwards.
struct TColumnsCase
{
    int Step;
    // Only the tables needed beyond ClientInfo and PersonInfo, which the fixture always loads.
    // That is why the PersonInfo cases leave it empty.
    QStringList Tables;
    QString Table;
    // Must not be empty: the test takes the first column to check that a second pass leaves values
    // alone, and sets it to null for that.
    QList<QPair<QString, QVariant>> Values;   // every existing row afterwards
    // Columns the latest schema does not have (later steps drop them), with
    // the domain the step gives them (empty: a column of the fixture).
    QList<QPair<QString, QString>> NotInLatest;
};

// GoogleTest finds this through the argument's namespace and uses it in failure messages. It has
// to stay in the same namespace as the struct, or the parameter is printed as raw bytes.
void PrintTo(const TColumnsCase& aCase, std::ostream* aOut)
{
    *aOut << "step " << aCase.Step;
}

// A default QVariant is null, and SameValue treats two nulls as equal. It stands before the table
// because the table copies it while being initialised.
const QVariant Null;

// Column names are written alike in both lists, since they are matched by exact text. In the 1036
// row ActBalances is checked for its domain, while ROTH1 has an empty domain and is checked for
// its value only.
const TColumnsCase ColumnsCases[] = {
    {1034, {"MEAInfo"}, "MEAInfo",
     {{"Unused457Contrib", 0}, {"Start457Year", 1997}, {"Historic457Contrib", Null}}, {}},
    {1036, {"PaycheckProjInfo"}, "PaycheckProjInfo", {{"ActBalances", Null}, {"ROTH1", 0}},
     {{"ActBalances", "DM_MEMO"}, {"ROTH1", ""}}},
    {1037, {}, "PersonInfo", {{"DCDistStartMethod_ID", 0}, {"DCDistStartValue", 0}}, {}},
    {1038, {"RetireDistInfo"}, "RetireDistInfo", {{"RetireDistName", Null}, {"AnnualIncrease", 0}}, {}},
    {1041, {}, "PersonInfo", {{"DBFASMethod", 0}, {"DBFASValue", Null}}, {}},
    {1042, {"PensionInfo"}, "PensionInfo", {{"IncMonthlySavings", "T"}}, {}},
    {1045, {}, "PersonInfo", {{"DBKnownValue", Null}}, {}},
    {1048, {"Seventy2tInfo"}, "Seventy2tInfo", {{"CalcMethod_ID", 0}, {"REQUIRED_INCOME", 0}}, {}},
    {1050, {"PensionInfo"}, "PensionInfo",
     {{"TaxNeutralIncomeNeedsMethod_ID", 0}, {"NeedDollarClient", 0}, {"NeedDollarFirst", 0},
      {"NeedDollarBoth", 0}, {"NeedDollarSurvivor", 0}},
     {}},
    {1052, {}, "PersonInfo", {{"SSPercentTaxable", 85}}, {}},
    {1053, {"PensionInfo"}, "PensionInfo", {{"MarginalTaxBracket", 25}}, {}},
    {1055, {"PaycheckInfo"}, "PaycheckInfo", {{"TSAContribConfig", 0}, {"Four57ContribConfig", 0}}, {}},
    {1056, {"RMDInfo"}, "RMDInfo",
     {{"RMDCalcType_ID", 0}, {"CompareType_ID", 0}, {"QuickMatch_StartAge", 65}, {"QuickMatch_MatchAge", 95},
      {"QuickMatch_COLA", Null}, {"CustomDist_StartAge", 65}, {"CustomDist_EndAge", 95},
      {"CustomDist_Value", 50000}},
     {}},
    {1057, {"SavingsInfo"}, "SavingsInfo", {{"RMDRequired", "T"}}, {{"RMDRequired", "DM_TF"}}},
};

// Joins the database fixture with the parameter interface, which TEST_P needs to hand each case to
// GetParam.
class Steps1032Columns : public Steps1032Test, public ::testing::WithParamInterface<TColumnsCase>
{
};

}  // namespace

TEST_P(Steps1032Columns, AddsColumnsAsLatestAndFillsExistingRowsOnce)
{
    const TColumnsCase& c = GetParam();
    LoadFixture(c.Tables);
    // Counted before the step, so that a step that loses or adds rows while it fills its columns
    // is noticed.
    const int rows = Value(QStringLiteral("select count(*) from %1").arg(c.Table)).toInt();
    ASSERT_TRUE(StepRequired(c.Step));
    ASSERT_TRUE(ApplyStep(c.Step));

    QStringList latest;
    for (const auto& v : c.Values)
        ExpectAllRows(c.Table, v.first, v.second);
    for (const auto& v : c.Values)
    {
        // Sorts the columns into those that can be compared with the latest schema and those that
        // a later step drops again. The latter are compared with the domain given in the case, if
        // there is one.
        const auto other = std::find_if(c.NotInLatest.begin(), c.NotInLatest.end(),
                                        [&](const auto& n) { return n.first == v.first; });
        if (other == c.NotInLatest.end())
            latest << v.first;
        else if (!other->second.isEmpty())
        {
            EXPECT_EQ(Shape(c.Table, v.first).Domain, other->second);
        }
    }
    EXPECT_EQ(Value(QStringLiteral("select count(*) from %1").arg(c.Table)).toInt(), rows);
    // For 1036 and 1057 the list is empty, because each of their columns stands in NotInLatest.
    ExpectColumnsAsLatest(c.Table, latest);

    // A row written since keeps its values when the step is checked again.
    const QString first = c.Values.first().first;
    // Null is what a second fill would overwrite. Step 1034, for example, first puts 0 into
    // Unused457Contrib; if it filled again, the 0 would be back and the last check would fail.
    Exec(QStringLiteral("update %1 set %2 = null").arg(c.Table, first));
    EXPECT_FALSE(StepRequired(c.Step));
    // ApplyStep answers false when the step finds nothing to do, so this proves that the step was
    // skipped and not merely harmless.
    EXPECT_FALSE(ApplyStep(c.Step));
    ExpectAllRows(c.Table, first, Null);
}

INSTANTIATE_TEST_SUITE_P(AddColumns, Steps1032Columns, ::testing::ValuesIn(ColumnsCases),
                         [](const ::testing::TestParamInfo<TColumnsCase>& aInfo) {
                             // GoogleTest wants names that are unique and made of letters and
                             // digits. The step number is enough as long as no step has two rows
                             // in the table, giving for instance Step1034.
                             return "Step" + std::to_string(aInfo.param.Step);
                         });

TEST_F(Steps1032Test, Step1036IsNotNeededWithoutPaycheckProjections)
{
    // Loads just the domains, ClientInfo and PersonInfo, so the table that 1036 extends is absent
    // and the step must answer no instead of failing on it.
    LoadFixture({});
    EXPECT_FALSE(StepRequired(1036));
}

TEST_F(Steps1032Test, Step1056DropsTheOldBirthDate)
{
    LoadFixture({"RMDInfo"});
    // Without this precondition the last check would also pass on a fixture that never had the
    // column.
    ASSERT_TRUE(FieldExists("RMDInfo", "DOB"));
    ApplyStep(1056);
    EXPECT_FALSE(FieldExists("RMDInfo", "DOB"));
}

TEST_F(Steps1032Test, Step1057IsNotNeededOnceAccountsHaveAnRMDMethod)
{
    // The extra SQL puts the later column in place before the step is asked. The step must take
    // that as done and not bring back RMDRequired, which the latest schema no longer has.
    LoadFixture({"SavingsInfo"}, "ALTER TABLE SavingsInfo ADD RMDMethod_ID DM_INTEGER;");
    EXPECT_FALSE(StepRequired(1057));
    EXPECT_FALSE(FieldExists("SavingsInfo", "RMDRequired"));
}

// ---------------------------------------------------------------------------
// The whole run through the runner.

TEST_F(Steps1032Test, RunnerAppliesTheWholeRunAndRecordsEveryStep)
{
    LoadFixture(AllFixtureTables());
    CreateRunnerObjects();
    const QStringList tables = {"ClientInfo", "PersonInfo", "PaycheckInfo", "PensionInfo", "SavingsInfo", "RMDInfo"};
    // The columns before the run, used further down to tell those the steps added from those the
    // tables had already.
    QMap<QString, QStringList> before;
    for (const QString& table : tables)
        before[table] = Fields(table);
    QString error;
    ASSERT_TRUE(RunUpgrade(1032, 1058, false, &error)) << error.toStdString();

    const QVariantList numbers =
        Column("select VERSION_ID from VersionInfo where VERSION_ID >= 1032 order by VERSION_ID");
    ASSERT_EQ(numbers.size(), static_cast<int>(std::size(StepFacts)));
    for (const TStepFacts& facts : StepFacts)
    {
        SCOPED_TRACE(facts.Number);
        // QString::arg replaces both %1 marks with the same number, so the row is found only if
        // VERSION_ID and VersionNumber agree.
        EXPECT_EQ(Value(QStringLiteral("select Description from VersionInfo where VERSION_ID = %1 and "
                                       "VersionNumber = %1")
                            .arg(facts.Number))
                      .toString(),
                  QString::fromLatin1(facts.ClassName));
    }
    // The rows written before the run kept their text through the widening.
    EXPECT_EQ(Value("select Description from VersionInfo where VERSION_ID = 1031").toString(), "TImportSettingsTable");
    // The apostrophe matters: a step that pasted the name into an SQL text without doubling it
    // would fail or damage it here.
    EXPECT_EQ(Value("select LASTNAME from ClientInfo where CLIENT_ID = 2").toString(), "O'Brien");
    EXPECT_EQ(Value("select SPOUSE_LASTNAME from ClientInfo where CLIENT_ID = 2").toString(), "O'Brien");
    EXPECT_EQ(Value("select count(*) from CollegeTypes").toInt(), 5);
    EXPECT_TRUE(Value("select Sec125Items from PaycheckInfo where PAYCHECK_ID = 1").toString().contains("Dental,12.50"));

    // What the run added or widened is shaped as in the latest schema.
    for (const QString& table : tables)
    {
        SCOPED_TRACE(table.toStdString());
        const QStringList latest = LatestFields(table);
        QStringList changed;
        // Takes columns that are new or now have the wide text domain, and leaves out those the
        // latest schema lacks. RMDRequired of SavingsInfo is one of these, as it has nothing to be
        // compared with.
        for (const QString& f : Fields(table))
            if ((!before[table].contains(f) || Shape(table, f).Domain == "DM_VARCHAR200") && latest.contains(f))
                changed << f;
        // An empty list would make the comparison below prove nothing, so each of the six tables
        // must have at least one changed column.
        EXPECT_FALSE(changed.isEmpty());
        ExpectColumnsAsLatest(table, changed);
    }
    ExpectTableAsLatest("RetireTaxTableInfo");
    // The procedure and the triggers the runner switches off are back.
    EXPECT_TRUE(Value("select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'CLIENTINFOCHANGED'")
                    .toString()
                    .contains("UPDATED_DATETIME"));
    EXPECT_FALSE(Trigger("TRIG_PAYCHECKINFO_BI").Inactive);

    // Checked again step by step: nothing fails, nothing is recorded twice,
    // nothing is converted twice.
    const QString sec125 = Value("select Sec125Items from PaycheckInfo where PAYCHECK_ID = 2").toString();
    // Taken between the two runs, together with the Sec125Items text above, so the second run is
    // compared with the result of the first and not with the fixture.
    const QStringList fields = Fields("SavingsInfo");
    // The true asks for every step to be checked again even though all of them are recorded by
    // now.
    ASSERT_TRUE(RunUpgrade(1032, 1058, true, &error)) << error.toStdString();
    EXPECT_EQ(Column("select VERSION_ID from VersionInfo where VERSION_ID >= 1032").size(), numbers.size());
    EXPECT_EQ(Value("select Sec125Items from PaycheckInfo where PAYCHECK_ID = 2").toString(), sec125);
    EXPECT_EQ(Fields("SavingsInfo"), fields);
    EXPECT_EQ(Value("select count(*) from CollegeTypes").toInt(), 5);
}

TEST_F(Steps1032Test, RunnerStopsAtAFailingStepAndLeavesItUnrecorded)
{
    // A view on a client column keeps step 1049 from replacing it.
    LoadFixture(AllFixtureTables(), "CREATE VIEW ClientNames (CLIENT_ID, LASTNAME) AS SELECT CLIENT_ID, LASTNAME FROM ClientInfo;");
    CreateRunnerObjects();
    QString error;
    // Firebird refuses to drop a column that a view depends on, so the run must end with an error
    // at 1049.
    EXPECT_FALSE(RunUpgrade(1032, 1058, false, &error));
    EXPECT_TRUE(error.startsWith("Exception in Update DB:")) << error.toStdString();

    const QVariantList numbers =
        Column("select VERSION_ID from VersionInfo where VERSION_ID >= 1032 order by VERSION_ID");
    ASSERT_FALSE(numbers.isEmpty());
    EXPECT_EQ(numbers.first().toInt(), 1032);
    EXPECT_EQ(numbers.last().toInt(), 1048);
    // First, last and count together show there is no gap: 1048 - 1032 + 1 = 17 rows, with 1049
    // and everything after it missing.
    EXPECT_EQ(numbers.size(), 1048 - 1032 + 1);
    EXPECT_EQ(Value("select LASTNAME from ClientInfo where CLIENT_ID = 2").toString(), "O'Brien");
    // The triggers must be active and present again after a failed run too, or the client database
    // would be used without them until the next start.
    EXPECT_FALSE(Trigger("TRIG_CLIENTINFO_BU").Inactive);
    EXPECT_TRUE(Trigger("TRIG_PERSONINFO_BI").Exists);

    // Once the view is gone the next start finishes the run.
    Exec("DROP VIEW ClientNames");
    ASSERT_TRUE(RunUpgrade(1032, 1058, false, &error)) << error.toStdString();
    // 17 rows from the first attempt and 10 from this one make 27, so the steps already recorded
    // were not recorded again.
    EXPECT_EQ(Column("select VERSION_ID from VersionInfo where VERSION_ID >= 1032").size(),
              static_cast<int>(std::size(StepFacts)));
    EXPECT_EQ(Value("select LASTNAME from ClientInfo where CLIENT_ID = 2").toString(), "O'Brien");
    EXPECT_EQ(Shape("ClientInfo", "LASTNAME").Domain, "DM_VARCHAR200");
}

// ---------------------------------------------------------------------------
// A database at the latest schema.

namespace {
// Runs the same helpers on a copy of the baseline database, which has the latest schema, in place
// of the fixture tables.
class Steps1032Latest : public Steps1032Test
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the lines below use its FDB and FDir. The connection
        // is then closed before it is pointed at the copied file.
        Steps1032Test::SetUp();
        FDB->IBConn().Disconnect();
        FPath = FDir.filePath("Latest.FDB");
        CopyBaseline(FPath);
        TDBConnParams params;
        params.Path = FPath;
        params.UserName = "SYSDBA";
        FDB->SetConnParams(params);
        FDB->IBConn().Connect();
    }
};
}  // namespace

TEST_F(Steps1032Latest, NoStepIsNeeded)
{
    for (const TStepFacts& facts : StepFacts)
    {
        SCOPED_TRACE(facts.ClassName);
        // A step that still answers yes here would also run on an up-to-date database as soon as
        // all steps are checked again.
        EXPECT_FALSE(StepRequired(facts.Number));
    }
}

TEST_F(Steps1032Latest, CheckingEveryStepAgainChangesNoTable)
{
    const QStringList tables = {"ClientInfo",  "PersonInfo",   "SavingsInfo", "PaycheckInfo", "EmployerInfo",
                                "PensionInfo", "RMDInfo",      "VersionInfo", "CollegeTypes", "CustomPlanInfo"};
    QList<QStringList> before;
    for (const QString& t : tables)
        before << Fields(t);
    // Counts the whole table and not only the rows from 1032 on, so a row added or lost anywhere
    // in it is noticed.
    const int versions = Value("select count(*) from VersionInfo").toInt();
    QString error;
    ASSERT_TRUE(RunUpgrade(1032, 1058, true, &error)) << error.toStdString();
    for (int i = 0; i < tables.size(); ++i)
        EXPECT_EQ(Fields(tables[i]), before[i]) << tables[i].toStdString();
    EXPECT_EQ(Value("select count(*) from VersionInfo").toInt(), versions);
}
