// Steps 1128 to 1160 through the runner: one run over a database holding
// every object they touch, a check-all run after it, and a run that stops
// at a failing step.
#include "Steps1128Fixture.h"

using namespace Steps1128;

namespace {
// Numbers 1140 and 1149 are not in use, which leaves 31 steps. Tests compare the recorded versions
// with this list in full and in ascending order, so a step added to the range must be added here
// at its place.
const QList<int> Run1128Numbers = {1128, 1129, 1130, 1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138,
                                   1139, 1141, 1142, 1143, 1144, 1145, 1146, 1147, 1148, 1150, 1151,
                                   1152, 1153, 1154, 1155, 1156, 1157, 1158, 1159, 1160};

// Sets up the objects of all steps at once and compares what the runner recorded with the expected
// numbers. Tests that start from a finished run go through WholeRun; the failing run sets its own
// conditions and calls RunUpgrade directly.
class Steps1128RunTest : public UpgradeStepTest
{
protected:
    void SetUp() override
    {
        UpgradeStepTest::SetUp();
        // CustomPlanTable is taken in its early form because steps 1137 and 1139 are themselves
        // part of this run.
        Script(Domains1128() + ClientTables() + KeyTables() + CustomPlanTable() + AccountTables() +
               SocialSecurityTable() + MEATable() + RetiredAndTSPTables());
        // The names are the tables the scripts above created. 23 of them are among the 47 GUID
        // tables, so 24 small tables are added; AgentInfo and ImportSettingsInfo are not GUID
        // tables and make no difference.
        Script(MissingGuidTables({"ClientInfo",          "PersonInfo",
                                  "AgentInfo",           "EmployerInfo",
                                  "ImportSettingsInfo",  "RATEOFRETURNINFO",
                                  "CollegeInfo",         "TaxDeferralInfo",
                                  "STRETCHIRABENEINFO",  "STRETCHIRAESTATEINFO",
                                  "RetireDistInfo",      "CustomPlanInfo",
                                  "SavingsInfo",         "PensionInfo",
                                  "CashInfusionInfo",    "KnownIncomeInfo",
                                  "PaycheckInfo",        "ASSETALLOCINFO",
                                  "InterestCalcInfo",    "ReportArchive",
                                  "SocialSecurityInfo",  "MEAInfo",
                                  "DN_InterestCalcInfo", "DN_TaxDeferralInfo",
                                  "TSPAllocInfo"}));
        CreateRunnerObjects();
    }
    // The run over the fixture, shared by the tests that start from what it
    // leaves.
    void WholeRun()
    {
        // A failed ASSERT_TRUE leaves the lambda but not the test, which is why callers check
        // HasFatalFailure before they go on.
        FromSharedRun("Steps1128To1160", [this] {
            QString error;
            ASSERT_TRUE(RunUpgrade(1128, 1160, false, &error)) << error.toStdString();
        });
    }
    QVariantList Recorded() { return Column("select VERSION_ID from VersionInfo order by VERSION_ID"); }
    // Expected records up to a step: Numbers(1152) gives the 23 steps before 1153, and the default
    // lies above the last step, so it gives them all.
    static QVariantList Numbers(int aUpTo = 9999)
    {
        QVariantList list;
        for (int n : Run1128Numbers)
            if (n <= aUpTo)
                list << n;
        return list;
    }
};
}   // namespace

TEST_F(Steps1128RunTest, RunRecordsEveryStepAndLeavesTheLatestShape)
{
    WholeRun();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Recorded(), Numbers());
    EXPECT_EQ(Value("select Description from VersionInfo where VERSION_ID = 1143").toString(), "TTableGuids");

    // Every step but the always pending 1157 is done.
    for (int n : Run1128Numbers)
        EXPECT_EQ(StepRequired(n), n == 1157) << n;

    for (const char* table :
         {"ANNUITYACTINFO", "CONFIGINFO", "CALCULATORUSELOG", "PRINTEVENTLOGREPORTS", "PAPERTRAILINFO"})
    {
        SCOPED_TRACE(table);
        ExpectTableAsLatest(table, spType | spDomain | spNotNull);
    }
    ExpectColumnsAsLatest("CUSTOMPLANINFO", {"AGENT_ID", "CUSTOMPLANNAME", "GUID"}, spType | spDomain | spNotNull);
    ExpectColumnsAsLatest("TSPALLOCINFO", {"TSPALLOC_ID", "PERSON_ID", "TSPTYPE_ID", "GUID"},
                          spType | spDomain | spNotNull);
    ExpectColumnsAsLatest("SOCIALSECURITYINFO", {"CLIENTSSFRA", "CLIENTHASWEP", "CLIENTPENSIONSTARTAGE",
                                                 "CLIENTBENEFITSTATUS_ID", "DATA", "GUID"});
    EXPECT_EQ(Value("select coalesce(rdb$null_flag, 0) from rdb$fields where rdb$field_name = 'DM_KEY'").toInt(), 1);

    // Data carried through the run.
    EXPECT_EQ(Column("select RMDMethod_ID from SavingsInfo order by SAVINGS_ID"), QVariantList({1, 0, 0}));
    EXPECT_EQ(Column("select ClientBenefitStatus_ID from SocialSecurityInfo order by SocialSecurity_ID"),
              QVariantList({0, 3}));
    // Of the three rows for person 11 and type 1 the one with the highest id, 3, is left; rows 4
    // and 5 had no duplicate.
    EXPECT_EQ(Column("select TSPALLOC_ID from TSPAllocInfo order by TSPALLOC_ID"), QVariantList({3, 4, 5}));
    EXPECT_EQ(Column("select ArchiveErased from ReportArchive order by REPORTARCHIVE_ID"), QVariantList({"F", "T"}));

    // The runner has put the client stamp and the six triggers back.
    EXPECT_TRUE(Value("select rdb$procedure_source from rdb$procedures where rdb$procedure_name = 'CLIENTINFOCHANGED'")
                    .toString()
                    .contains("UPDATE CLIENTINFO"));
    // Inactive triggers are not counted, so a trigger that exists but was left switched off fails
    // the check as well.
    EXPECT_EQ(Value("select count(*) from rdb$triggers where rdb$trigger_name in ('TRIG_ASSETALLOCINFO_BI', "
                    "'TRIG_ASSETALLOCINFO_BU', 'TRIG_PAYCHECKINFO_BI', 'TRIG_PAYCHECKINFO_BU', "
                    "'TRIG_PENSIONINFO_BI', 'TRIG_PENSIONINFO_BU') and rdb$trigger_inactive = 0")
                  .toInt(),
              6);
}

TEST_F(Steps1128RunTest, CheckAllAfterTheRunChangesNothing)
{
    WholeRun();
    ASSERT_FALSE(HasFatalFailure());
    // This row exists nowhere else, so a second pass that created the table anew would lose it and
    // the count below would be 0.
    Exec("insert into ConfigInfo (CONFIG_NAME, CONFIG_TYPE_ID) values ('Grid', 1)");
    QString error;
    EXPECT_TRUE(RunUpgrade(1128, 1160, true, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(Recorded(), Numbers());
    EXPECT_EQ(Value("select count(*) from ConfigInfo").toInt(), 1);
    EXPECT_EQ(Column("select RMDMethod_ID from SavingsInfo order by SAVINGS_ID"), QVariantList({1, 0, 0}));
    // These are the SSFRA values of the fixture; a repeated conversion must neither clear nor
    // replace them.
    EXPECT_EQ(Column("select CLIENTSSFRA from SocialSecurityInfo order by SocialSecurity_ID"),
              QVariantList({1850.0, 2100.0}));
}

TEST_F(Steps1128RunTest, FailingStepStopsTheRunWithoutItsRecord)
{
    // A view on a retired table keeps step 1153 from dropping it.
    Script("CREATE VIEW DN_TAXDEFERRAL_VIEW AS SELECT DN_TAXDEFERRAL_ID FROM DN_TaxDeferralInfo;\n");
    QString error;
    EXPECT_FALSE(RunUpgrade(1128, 1160, false, &error));
    EXPECT_TRUE(error.startsWith("Exception in Update DB")) << error.toStdString();
    // The failing step 1153 has no record, and none of the steps after it has run.
    EXPECT_EQ(Recorded(), Numbers(1152));
    // What the step committed before it failed stays.
    EXPECT_FALSE(TableExists("DN_InterestCalcInfo"));
    EXPECT_TRUE(TableExists("DN_TaxDeferralInfo"));
    // Matches the BI and the BU trigger of PensionInfo. Both must be active, so the runner
    // restores its triggers after a failed run too.
    EXPECT_EQ(Value("select count(*) from rdb$triggers where rdb$trigger_name starting with 'TRIG_PENSIONINFO_B' "
                    "and rdb$trigger_inactive = 0")
                  .toInt(),
              2);

    // Without the view the next run takes up from the failed step.
    Script("DROP VIEW DN_TAXDEFERRAL_VIEW;\n");
    // The step starts over with DN_InterestCalcInfo already gone, so it must accept a table that
    // is no longer there.
    ASSERT_TRUE(RunUpgrade(1128, 1160, false, &error)) << error.toStdString();
    EXPECT_EQ(Recorded(), Numbers());
    EXPECT_FALSE(TableExists("DN_TaxDeferralInfo"));
    // The fixture creates ClientInfo without this column, so its presence shows that the steps
    // have done their work.
    EXPECT_TRUE(FieldExists("ClientInfo", "ImportID"));
}
