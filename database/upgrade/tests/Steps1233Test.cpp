// Step 1233: the MAC calculator's prior-year Social Security (FICA) wages of
// the client (MEAInfo.PriorYearFICAWages).
#include "UpgradeTestSupport.h"

#include "database/DBUpdates.h"

namespace {

const char* const MEADomains = "CREATE DOMAIN DM_KEY AS INTEGER NOT NULL;\n"
                            "CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0;\n"
                            "CREATE DOMAIN DM_FLOAT AS DOUBLE PRECISION;\n"
                            "CREATE DOMAIN DM_TF AS CHAR(1);\n"
                            "CREATE DOMAIN DM_TF_T AS CHAR(1) DEFAULT 'T' CHECK (VALUE IN ('F', 'T'));\n"
                            "CREATE DOMAIN DM_VARCHAR10 AS VARCHAR(10);\n"
                            "CREATE DOMAIN DM_VARCHAR40 AS VARCHAR(40);\n"
                            "CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;\n";

class Step1233Test : public UpgradeStepTest
{
protected:
    // MEAInfo as the latest schema has it without the new column (a
    // system-made domain as INTEGER).
    static QString MEAInfoBefore()
    {
        QStringList columns;
        for (const QString& field : LatestFields("MEAInfo"))
        {
            if (field == "PRIORYEARFICAWAGES")
                continue;
            const TColumnShape shape = LatestShape("MEAInfo", field);
            columns << field + ' ' + (shape.Domain.isEmpty() ? QString("INTEGER") : shape.Domain);
        }
        return "CREATE TABLE MEAInfo (" + columns.join(", ") + ");\nCOMMIT;\n";
    }

    // Two clients' MAC inputs.
    void TwoRows()
    {
        Script(QString(MEADomains) + MEAInfoBefore() +
               "INSERT INTO MEAInfo (MEA_ID, Client_ID, CalcType_ID, EETotalOp403b) VALUES (3, 21, 2, 45000);\n"
               "INSERT INTO MEAInfo (MEA_ID, Client_ID, CalcType_ID) VALUES (4, 22, 0);\n");
    }
};

}   // namespace

// The table ends as a new database has it; the stored rows keep every value
// and read 0 (none entered), which leaves their catch-up as it was.
TEST_F(Step1233Test, MEAInfoGetsTheColumnOfANewDatabaseAndStoredRowsReadNone)
{
    TwoRows();
    EXPECT_TRUE(StepRequired(1233));
    EXPECT_TRUE(ApplyStep(1233));
    EXPECT_FALSE(StepRequired(1233));
    EXPECT_EQ(Fields("MEAInfo"), LatestFields("MEAInfo"));
    ExpectColumnsAsLatest("MEAInfo", {"PRIORYEARFICAWAGES"});
    EXPECT_EQ(Column("select PriorYearFICAWages from MEAInfo order by MEA_ID"), QVariantList({0.0, 0.0}));
    EXPECT_EQ(Value("select CalcType_ID from MEAInfo where MEA_ID = 3").toInt(), 2);
    EXPECT_DOUBLE_EQ(Value("select EETotalOp403b from MEAInfo where MEA_ID = 3").toDouble(), 45000);
}

// Run again on a table that has the column, the step changes nothing.
TEST_F(Step1233Test, WagesAlreadyStoredStay)
{
    TwoRows();
    ASSERT_TRUE(ApplyStep(1233));
    Exec("update MEAInfo set PriorYearFICAWages = 162000 where MEA_ID = 3");
    EXPECT_FALSE(ApplyStep(1233));
    EXPECT_DOUBLE_EQ(Value("select PriorYearFICAWages from MEAInfo where MEA_ID = 3").toDouble(), 162000);
}

TEST_F(Step1233Test, NotNeededWithoutTheTable)
{
    Script(MEADomains);
    EXPECT_FALSE(StepRequired(1233));
}

TEST_F(Step1233Test, RecordsItselfThroughTheRunner)
{
    TwoRows();
    CreateRunnerObjects();
    QString error;
    ASSERT_TRUE(RunUpgrade(1233, 1233, false, &error)) << error.toStdString();
    EXPECT_TRUE(FieldExists("MEAInfo", "PriorYearFICAWages"));

    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    const int i = list.IndexByUpdateNumber(1233);
    ASSERT_GE(i, 0);
    EXPECT_LT(i, list.IndexByUpdateNumber(1234));   // the client name sort key follows
    EXPECT_EQ(Value("select Description from VersionInfo where Version_ID = 1233").toString(), list[i].ClassName);
    EXPECT_EQ(list[i].Description, "MAC Prior-Year FICA Wages");
}
