// Step 1229: the input columns of the calculators' tables (RMDInfo,
// TaxDeferralInfo, InterestCalcInfo, Seventy2tInfo, MEAInfo and the
// scenario columns of AltPaycheckInfo).
#include "UpgradeTestSupport.h"

#include "database/DBUpdates.h"

namespace {

const char* const Domains1229 = "CREATE DOMAIN DM_KEY AS INTEGER NOT NULL;\n"
                                "CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0;\n"
                                "CREATE DOMAIN DM_FLOAT AS DOUBLE PRECISION;\n"
                                "CREATE DOMAIN DM_CURRENCY AS DOUBLE PRECISION;\n"
                                "CREATE DOMAIN DM_TF AS CHAR(1);\n"
                                "CREATE DOMAIN DM_TF_T AS CHAR(1) DEFAULT 'T' CHECK (VALUE IN ('F', 'T'));\n"
                                "CREATE DOMAIN DM_DATE AS TIMESTAMP;\n"
                                "CREATE DOMAIN DM_VARCHAR10 AS VARCHAR(10);\n"
                                "CREATE DOMAIN DM_VARCHAR40 AS VARCHAR(40);\n"
                                "CREATE DOMAIN DM_VARCHAR50 AS VARCHAR(50);\n"
                                "CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;\n";

const char* const Tables[] = {"RMDInfo",       "TaxDeferralInfo", "InterestCalcInfo",
                              "Seventy2tInfo", "MEAInfo",         "AltPaycheckInfo"};

// The first column each table gets from the step: the table as a database
// made new before it had it is the latest one's columns up to there.
const char* FirstNewColumn(const QString& aTable)
{
    static const QMap<QString, const char*> first{
        {"RMDInfo", "LIFEEXPECTANCY"},         {"TaxDeferralInfo", "DEPOSITS_PER_YEAR"},
        {"InterestCalcInfo", "TYPEOFFUND_ID"}, {"Seventy2tInfo", "ACTVALUE"},
        {"MEAInfo", "EE457DOUBLEUP"},          {"AltPaycheckInfo", "SCENARIO_ID"}};
    return first.value(aTable);
}

class Step1229Test : public UpgradeStepTest
{
protected:
    // CREATE TABLE of aTable with the latest schema's columns before the
    // step's, each of its latest domain (a system-made one as INTEGER), plus
    // the columns of aExtra.
    static QString TableBeforeStep(const QString& aTable, const QString& aExtra = QString())
    {
        const QStringList latest = LatestFields(aTable);
        const int firstNew = latest.indexOf(QString::fromLatin1(FirstNewColumn(aTable)));
        EXPECT_GT(firstNew, 0) << aTable.toStdString();
        QStringList columns;
        for (int i = 0; i < firstNew; ++i)
        {
            const TColumnShape shape = LatestShape(aTable, latest[i]);
            columns << latest[i] + ' ' + (shape.Domain.isEmpty() ? QString("INTEGER") : shape.Domain);
        }
        if (!aExtra.isEmpty())
            columns << aExtra;
        return "CREATE TABLE " + aTable + " (" + columns.join(", ") + ");\n";
    }
};

}   // namespace

// A database made new before the step: every table ends as a new database
// has it, column for column, in the same order and of the same domains; a
// stored row keeps its values and gets those of a new row.
TEST_F(Step1229Test, EveryTableEndsAsANewDatabaseHasIt)
{
    QString script = Domains1229;
    for (const char* table : Tables)
        script += TableBeforeStep(table);
    script += "COMMIT;\n"
              "INSERT INTO RMDInfo (RMD_ID, CLIENT_ID, QUICKMATCH_STARTAGE) VALUES (1, 7, 66);\n"
              "INSERT INTO MEAInfo (MEA_ID, CLIENT_ID, START457YEAR) VALUES (2, 7, 2001);\n"
              "INSERT INTO TaxDeferralInfo (TAXDEFERRAL_ID, DEPOSITTYPE_ID, CLIENT_ID) VALUES (3, 1, 7);\n";
    Script(script);
    EXPECT_TRUE(StepRequired(1229));
    EXPECT_TRUE(ApplyStep(1229));
    EXPECT_FALSE(StepRequired(1229));
    // A later step gives MEAInfo one more column (the prior-year FICA wages).
    EXPECT_TRUE(ApplyStep(1233));
    for (const char* table : Tables)
    {
        SCOPED_TRACE(table);
        EXPECT_EQ(Fields(table), LatestFields(table));
        ExpectTableAsLatest(table);
    }
    EXPECT_EQ(Fields("RMDInfo").size() - LatestFields("RMDInfo").indexOf("LIFEEXPECTANCY"), 19);
    EXPECT_EQ(Fields("MEAInfo").size() - LatestFields("MEAInfo").indexOf("EE457DOUBLEUP"), 30 + 1);

    EXPECT_EQ(Value("select QuickMatch_StartAge || CalcLifeExpectancy || HasBene || ActDepPerYear || "
                    "Is403bAct from RMDInfo where RMD_ID = 1")
                  .toString(),
              "66TT1F");
    EXPECT_EQ(Value("select ActPreRetireIntRate from RMDInfo where RMD_ID = 1").toDouble(), 6);
    EXPECT_TRUE(Value("select BeneSDOB from RMDInfo where RMD_ID = 1").isNull());
    EXPECT_TRUE(Value("select RetireAge from RMDInfo where RMD_ID = 1").isNull());
    EXPECT_EQ(Value("select Start457Year || ' ' || ExcessFringeBenefits || ' ' || ErIs457Matched || ' ' || "
                    "EE457DoubleUp from MEAInfo where MEA_ID = 2")
                  .toString(),
              "2001 No No F");
    EXPECT_EQ(Value("select PartTimeRate from MEAInfo where MEA_ID = 2").toDouble(), 100);
    EXPECT_EQ(Value("select Deposits_Per_Year || ' ' || Number_Of_Years from TaxDeferralInfo").toString(), "12 25");
}

// A database of an early version already has some of the columns: they
// keep their values and only the others are added and filled.
TEST_F(Step1229Test, ColumnsAlreadyThereKeepTheirValues)
{
    Script(QString(Domains1229) +
           TableBeforeStep("MEAInfo", "PARTTIMERATE DM_FLOAT, EXCESSFRINGEBENEFITS DM_VARCHAR10") +
           "COMMIT;\n"
           "INSERT INTO MEAInfo (MEA_ID, CLIENT_ID, PARTTIMERATE, EXCESSFRINGEBENEFITS) VALUES (4, 7, 80, 'Yes');\n");
    EXPECT_TRUE(ApplyStep(1229));
    EXPECT_EQ(Value("select PartTimeRate from MEAInfo").toDouble(), 80);
    EXPECT_EQ(Value("select ExcessFringeBenefits from MEAInfo").toString(), "Yes");
    EXPECT_EQ(Value("select ErIsOp403bMatched from MEAInfo").toString(), "No");
    EXPECT_EQ(Value("select YosAtEndOfThisYear from MEAInfo").toDouble(), 0);
    EXPECT_TRUE(ApplyStep(1233));   // the later step's column
    ExpectTableAsLatest("MEAInfo");
}

// Only the tables the database has are touched; without any of them there
// is nothing to do.
TEST_F(Step1229Test, OnlyTheTablesThereAreChanged)
{
    Script(QString(Domains1229));
    EXPECT_FALSE(StepRequired(1229));
    Script(TableBeforeStep("Seventy2tInfo"));
    EXPECT_TRUE(ApplyStep(1229));
    EXPECT_EQ(Fields("Seventy2tInfo"), LatestFields("Seventy2tInfo"));
    EXPECT_FALSE(TableExists("RMDInfo"));
    EXPECT_FALSE(StepRequired(1229));
}

TEST_F(Step1229Test, RecordsItselfThroughTheRunner)
{
    Script(QString(Domains1229) + TableBeforeStep("RMDInfo"));
    CreateRunnerObjects();
    QString error;
    ASSERT_TRUE(RunUpgrade(1229, 1229, false, &error)) << error.toStdString();
    EXPECT_TRUE(FieldExists("RMDInfo", "Calc_Benes_LifeExpect"));

    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    const int i = list.IndexByUpdateNumber(1229);
    ASSERT_GE(i, 0);
    EXPECT_EQ(list.IndexByUpdateNumber(1230), i + 1);   // the agent's name columns follow
    EXPECT_EQ(Value("select Description from VersionInfo where Version_ID = 1229").toString(), list[i].ClassName);
    EXPECT_EQ(list[i].Description, "Calculator Input Columns");
}
