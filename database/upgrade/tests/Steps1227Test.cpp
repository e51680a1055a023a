// Steps 1227 and 1228: the employer file's columns of EmployerInfo, and the
// calculators and report names of a report archive row.
#include "UpgradeTestSupport.h"

#include "database/DBUpdates.h"

namespace {

const char* const Domains1227 = "CREATE DOMAIN DM_KEY AS INTEGER NOT NULL;\n"
                                "CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0;\n"
                                "CREATE DOMAIN DM_FLOAT AS DOUBLE PRECISION;\n"
                                "CREATE DOMAIN DM_TF AS CHAR(1);\n"
                                "CREATE DOMAIN DM_VARCHAR30 AS VARCHAR(30);\n"
                                "CREATE DOMAIN DM_VARCHAR40 AS VARCHAR(40);\n"
                                "CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;\n"
                                "CREATE DOMAIN DM_BINARY AS BLOB SUB_TYPE 0;\n"
                                "CREATE DOMAIN DM_DATETIME AS TIMESTAMP;\n";

class Step1227Test : public UpgradeStepTest
{
protected:
    void SetUp() override { UpgradeStepTest::SetUp(); }
};

}   // namespace

// A database made new before the step has only the later columns; one made
// by an early version has the employer's name and raise check of its first
// structure, with their values.
TEST_F(Step1227Test, AddsEveryMissingEmployerColumnAndKeepsThoseThere)
{
    Script(QString(Domains1227) +
           "CREATE TABLE EmployerInfo (EMPLOYER_ID DM_KEY, EMPLOYER_NAME VARCHAR(30), RAISECHECKNU INTEGER, "
           "Config DM_MEMO, CONSTRAINT EmployerInfo_PK PRIMARY KEY (EMPLOYER_ID));\n"
           "COMMIT;\n"
           "INSERT INTO EmployerInfo (EMPLOYER_ID, EMPLOYER_NAME, RAISECHECKNU) VALUES (1, 'County schools', 3);\n");
    EXPECT_TRUE(StepRequired(1227));
    EXPECT_TRUE(ApplyStep(1227));
    EXPECT_FALSE(StepRequired(1227));

    // The columns of the employer file are there now, of the latest type
    // and domain.
    const QStringList fields = Fields("EmployerInfo");
    for (const char* f : {"EMPLOYER_NAME", "PAYPERYEAR", "FICA", "STATE_ID", "SP_ACTIVE", "TSASCHEDULE",
                          "WITHHOLDINGTABLE_ID", "EE457METHOD_ID", "FOUR57ERMAXDOLLAR"})
        EXPECT_TRUE(fields.contains(QString::fromLatin1(f))) << f;
    ExpectColumnsAsLatest("EmployerInfo", {"PAYPERYEAR", "FICA", "SP_ACTIVE", "TSASCHEDULE", "EE457METHOD_ID"});
    EXPECT_EQ(Value("select Employer_Name from EmployerInfo where Employer_Id = 1").toString(), "County schools");
    EXPECT_EQ(Value("select RaiseCheckNu from EmployerInfo where Employer_Id = 1").toInt(), 3);
    // The name column holds a name of 30 characters.
    Exec("update EmployerInfo set Employer_Name = '" + QString(30, 'x') + "' where Employer_Id = 1");
    EXPECT_EQ(Value("select Employer_Name from EmployerInfo where Employer_Id = 1").toString().size(), 30);
}

TEST_F(Step1227Test, TheEmployerColumnsOfANewDatabaseAreThoseTheStepGives)
{
    // Built from a database with none of them, the table ends as a new
    // database has it, column for column and in the same order.
    const QStringList latest = LatestFields("EmployerInfo");
    const int firstNew = latest.indexOf("EMPLOYER_NAME");
    ASSERT_GT(firstNew, 0);
    QString body = "EMPLOYER_ID DM_KEY";
    for (int i = 1; i < firstNew; ++i)
    {
        const TColumnShape shape = LatestShape("EmployerInfo", latest[i]);
        body += ", " + latest[i] + " " + (shape.Domain.startsWith("RDB$") ? QString("INTEGER") : QString("DM_INTEGER"));
    }
    Script(QString(Domains1227) + "CREATE TABLE EmployerInfo (" + body + ");\nCOMMIT;\n");
    EXPECT_TRUE(ApplyStep(1227));
    EXPECT_EQ(Fields("EmployerInfo"), latest);
    ExpectColumnsAsLatest("EmployerInfo", latest.mid(firstNew));
}

TEST_F(Step1227Test, ReportArchiveRowsNameTheirCalculatorsAndReports)
{
    Script(QString(Domains1227) +
           "CREATE TABLE ReportArchive (REPORTARCHIVE_ID DM_KEY, Encrypted DM_TF, Compressed DM_TF, "
           "ArchiveErased DM_TF, GUID DM_VARCHAR40, ArchiveType_ID DM_INTEGER, CLIENT_ID INTEGER, "
           "PRINT_DATETIME DM_DATETIME, PRINT_ARCHIVE DM_BINARY, "
           "CONSTRAINT ReportArchive_PK PRIMARY KEY (REPORTARCHIVE_ID));\n"
           "COMMIT;\n"
           "INSERT INTO ReportArchive (REPORTARCHIVE_ID, CLIENT_ID, ArchiveType_ID) VALUES (4, 7, 1);\n");
    EXPECT_TRUE(StepRequired(1228));
    EXPECT_TRUE(ApplyStep(1228));
    EXPECT_FALSE(StepRequired(1228));
    EXPECT_EQ(Fields("ReportArchive"), LatestFields("ReportArchive"));
    ExpectColumnsAsLatest("ReportArchive", {"CALCULATOR", "PRINTED_REPORTS"});
    // A long list of reports fits.
    const QString reports = QString("Client Data Sheet\r\n").repeated(200);
    Exec("update ReportArchive set Printed_Reports = '" + reports +
         "', Calculator = 'Gap Analysis' "
         "where ReportArchive_Id = 4");
    EXPECT_EQ(Value("select Printed_Reports from ReportArchive where ReportArchive_Id = 4").toString(), reports);
    EXPECT_EQ(Value("select Client_Id from ReportArchive where ReportArchive_Id = 4").toInt(), 7);
}

TEST_F(Step1227Test, NeitherStepIsNeededWithoutItsTable)
{
    Script(QString(Domains1227));
    EXPECT_FALSE(StepRequired(1227));
    EXPECT_FALSE(StepRequired(1228));
}

TEST_F(Step1227Test, BothRecordThemselvesThroughTheRunnerAsTheNewestSteps)
{
    Script(QString(Domains1227) +
           "CREATE TABLE EmployerInfo (EMPLOYER_ID DM_KEY, CONSTRAINT EmployerInfo_PK PRIMARY KEY (EMPLOYER_ID));\n"
           "CREATE TABLE ReportArchive (REPORTARCHIVE_ID DM_KEY, "
           "CONSTRAINT ReportArchive_PK PRIMARY KEY (REPORTARCHIVE_ID));\n");
    CreateRunnerObjects();
    QString error;
    ASSERT_TRUE(RunUpgrade(1227, 1228, false, &error)) << error.toStdString();
    EXPECT_TRUE(FieldExists("EmployerInfo", "Employer_Name"));
    EXPECT_TRUE(FieldExists("ReportArchive", "Printed_Reports"));

    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    const int i = list.IndexByUpdateNumber(1227);
    ASSERT_GE(i, 0);
    EXPECT_EQ(list.IndexByUpdateNumber(1228), i + 1);
    EXPECT_EQ(list.IndexByUpdateNumber(1229), i + 2);   // the calculators' columns follow
    for (const int n : {1227, 1228})
    {
        const int k = list.IndexByUpdateNumber(n);
        EXPECT_EQ(Value(QString("select Description from VersionInfo where Version_ID = %1").arg(n)).toString(),
                  list[k].ClassName);
    }
    EXPECT_EQ(list[i].Description, "Employer File Columns");
    EXPECT_EQ(list[i + 1].Description, "Report Archive Contents");
}
