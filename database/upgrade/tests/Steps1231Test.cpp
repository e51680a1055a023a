// Step 1231: the birth year of the person a savings account was inherited
// from (SavingsInfo.OrigOwnerBirthYear).
#include "UpgradeTestSupport.h"

#include "database/DBUpdates.h"

namespace {

const char* const Domains = "CREATE DOMAIN DM_KEY AS INTEGER NOT NULL;\n"
                            "CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0;\n"
                            "CREATE DOMAIN DM_FLOAT AS DOUBLE PRECISION;\n"
                            "CREATE DOMAIN DM_TF AS CHAR(1);\n"
                            "CREATE DOMAIN DM_STR30 AS VARCHAR(30);\n"
                            "CREATE DOMAIN DM_VARCHAR40 AS VARCHAR(40);\n"
                            "CREATE DOMAIN DM_VARCHAR50 AS VARCHAR(50);\n"
                            "CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;\n";

class Step1231Test : public UpgradeStepTest
{
protected:
    // SavingsInfo as the latest schema has it without the new column: each
    // column of its latest domain (a system-made one as INTEGER).
    static QString SavingsInfoBefore()
    {
        QStringList columns;
        for (const QString& field : LatestFields("SavingsInfo"))
        {
            if (field == "ORIGOWNERBIRTHYEAR")
                continue;
            const TColumnShape shape = LatestShape("SavingsInfo", field);
            columns << field + ' ' + (shape.Domain.isEmpty() ? QString("INTEGER") : shape.Domain);
        }
        return "CREATE TABLE SavingsInfo (" + columns.join(", ") + ");\nCOMMIT;\n";
    }

    // Two stored accounts, one of them inherited in 2021.
    void TwoAccounts()
    {
        Script(QString(Domains) + SavingsInfoBefore() +
               "INSERT INTO SavingsInfo (Savings_Id, Client_Id, Fund_Name, Balance, RMDMethod_ID, YearInherited) "
               "VALUES (4, 1, 'Inherited IRA', 81234.56, 2, 2021);\n"
               "INSERT INTO SavingsInfo (Savings_Id, Client_Id, Fund_Name, Balance, RMDMethod_ID, YearInherited) "
               "VALUES (5, 1, 'Brokerage', 1000, 0, 2026);\n");
    }
};

}   // namespace

// The table ends as a new database has it; the stored accounts keep every
// value and read "not known" (0) for the new column, which keeps their
// projection as it was.
TEST_F(Step1231Test, SavingsInfoGetsTheColumnOfANewDatabaseAndStoredAccountsReadUnknown)
{
    TwoAccounts();
    EXPECT_TRUE(StepRequired(1231));
    EXPECT_TRUE(ApplyStep(1231));
    EXPECT_FALSE(StepRequired(1231));
    EXPECT_EQ(Fields("SavingsInfo"), LatestFields("SavingsInfo"));
    ExpectColumnsAsLatest("SavingsInfo", {"ORIGOWNERBIRTHYEAR"});
    EXPECT_EQ(Column("select OrigOwnerBirthYear from SavingsInfo order by Savings_Id"), QVariantList({0, 0}));
    EXPECT_EQ(Value("select Fund_Name from SavingsInfo where Savings_Id = 4").toString(), "Inherited IRA");
    EXPECT_DOUBLE_EQ(Value("select Balance from SavingsInfo where Savings_Id = 4").toDouble(), 81234.56);
    EXPECT_EQ(Value("select YearInherited from SavingsInfo where Savings_Id = 4").toInt(), 2021);
}

// Run again on a table that has the column, the step changes nothing: a
// birth year already stored stays.
TEST_F(Step1231Test, ABirthYearAlreadyStoredStays)
{
    TwoAccounts();
    ASSERT_TRUE(ApplyStep(1231));
    Exec("update SavingsInfo set OrigOwnerBirthYear = 1948 where Savings_Id = 4");
    EXPECT_FALSE(ApplyStep(1231));
    EXPECT_EQ(Value("select OrigOwnerBirthYear from SavingsInfo where Savings_Id = 4").toInt(), 1948);
}

TEST_F(Step1231Test, NotNeededWithoutTheTable)
{
    Script(Domains);
    EXPECT_FALSE(StepRequired(1231));
}

TEST_F(Step1231Test, RecordsItselfThroughTheRunner)
{
    TwoAccounts();
    CreateRunnerObjects();
    QString error;
    ASSERT_TRUE(RunUpgrade(1231, 1231, false, &error)) << error.toStdString();
    EXPECT_TRUE(FieldExists("SavingsInfo", "OrigOwnerBirthYear"));

    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    const int i = list.IndexByUpdateNumber(1231);
    ASSERT_GE(i, 0);
    EXPECT_LT(i, list.IndexByUpdateNumber(1232));   // the unlimited tax credit's width follows
    EXPECT_EQ(Value("select Description from VersionInfo where Version_ID = 1231").toString(), list[i].ClassName);
    EXPECT_EQ(list[i].Description, "Savings Original Owner Birth Year");
}
