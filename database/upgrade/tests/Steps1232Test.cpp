// Step 1232: the Form 1040 credits added in full
// (PaycheckFederalInfo.TaxCredit_Unlimited) become an amount.
#include "UpgradeTestSupport.h"

#include "database/DBUpdates.h"

namespace {

const char* const FederalDomains = "CREATE DOMAIN DM_KEY AS INTEGER NOT NULL;\n"
                                   "CREATE DOMAIN DM_INTEGER AS INTEGER DEFAULT 0;\n"
                                   "CREATE DOMAIN DM_FLOAT AS DOUBLE PRECISION;\n"
                                   "CREATE DOMAIN DM_TF AS CHAR(1);\n"
                                   "CREATE DOMAIN DM_VARCHAR10 AS VARCHAR(10);\n"
                                   "CREATE DOMAIN DM_VARCHAR40 AS VARCHAR(40);\n";

class Step1232Test : public UpgradeStepTest
{
protected:
    // PaycheckFederalInfo as the latest schema has it, but with the credit
    // in a one-character column (a system-made domain as INTEGER).
    static QString FederalInfoBefore()
    {
        QStringList columns;
        for (const QString& field : LatestFields("PaycheckFederalInfo"))
        {
            const TColumnShape shape = LatestShape("PaycheckFederalInfo", field);
            const QString domain = field == "TAXCREDIT_UNLIMITED" ? QString("DM_TF")
                                   : shape.Domain.isEmpty()       ? QString("INTEGER")
                                                                  : shape.Domain;
            columns << field + ' ' + domain;
        }
        return "CREATE TABLE PaycheckFederalInfo (" + columns.join(", ") + ");\nCOMMIT;\n";
    }

    // Four clients: a digit, a flag letter, a blank and nothing stored.
    void FourClients()
    {
        Script(QString(FederalDomains) + FederalInfoBefore() +
               "INSERT INTO PaycheckFederalInfo (PaycheckFederal_Id, Client_Id, TaxCredit, TaxCredit_Unlimited) "
               "VALUES (1, 11, 2000, '7');\n"
               "INSERT INTO PaycheckFederalInfo (PaycheckFederal_Id, Client_Id, TaxCredit, TaxCredit_Unlimited) "
               "VALUES (2, 12, 500, 'F');\n"
               "INSERT INTO PaycheckFederalInfo (PaycheckFederal_Id, Client_Id, TaxCredit, TaxCredit_Unlimited) "
               "VALUES (3, 13, 0, ' ');\n"
               "INSERT INTO PaycheckFederalInfo (PaycheckFederal_Id, Client_Id, TaxCredit) VALUES (4, 14, 0);\n");
    }
};

}   // namespace

// The column ends as a new database has it, in its place; a stored digit
// keeps its value, anything else reads 0, and the other columns keep theirs.
// An amount of 10 or more, refused before, is stored.
TEST_F(Step1232Test, TheCreditBecomesAnAmountKeepingStoredDigits)
{
    FourClients();
    EXPECT_TRUE(StepRequired(1232));
    EXPECT_TRUE(ApplyStep(1232));
    EXPECT_FALSE(StepRequired(1232));
    EXPECT_EQ(Fields("PaycheckFederalInfo"), LatestFields("PaycheckFederalInfo"));
    ExpectColumnsAsLatest("PaycheckFederalInfo", {"TAXCREDIT_UNLIMITED"});
    EXPECT_EQ(Column("select TaxCredit_Unlimited from PaycheckFederalInfo order by PaycheckFederal_Id"),
              QVariantList({7.0, 0.0, 0.0, 0.0}));
    EXPECT_DOUBLE_EQ(Value("select TaxCredit from PaycheckFederalInfo where PaycheckFederal_Id = 1").toDouble(), 2000);
    Exec("update PaycheckFederalInfo set TaxCredit_Unlimited = 1234.56 where PaycheckFederal_Id = 2");
    EXPECT_DOUBLE_EQ(
        Value("select TaxCredit_Unlimited from PaycheckFederalInfo where PaycheckFederal_Id = 2").toDouble(), 1234.56);
    EXPECT_FALSE(ApplyStep(1232));   // run again: nothing to do
}

TEST_F(Step1232Test, RecordsItselfThroughTheRunner)
{
    FourClients();
    CreateRunnerObjects();
    QString error;
    ASSERT_TRUE(RunUpgrade(1232, 1232, false, &error)) << error.toStdString();
    EXPECT_EQ(Shape("PaycheckFederalInfo", "TAXCREDIT_UNLIMITED").Domain, "DM_FLOAT");

    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    const int i = list.IndexByUpdateNumber(1232);
    ASSERT_GE(i, 0);
    EXPECT_LT(i, list.IndexByUpdateNumber(1233));   // the MAC prior-year wages follow
    EXPECT_EQ(Value("select Description from VersionInfo where Version_ID = 1232").toString(), list[i].ClassName);
    EXPECT_EQ(list[i].Description, "Paycheck Unlimited Tax Credit Amount");
}
