// The step base's domain switch on a small table of the old shape.
#include "UpgradeTestSupport.h"

#include "database/DBUpdates.h"

namespace {
class TSwitchStep : public TBasePELXDBUpgrade
{
public:
    using TBasePELXDBUpgrade::TBasePELXDBUpgrade;
    bool RequiresUpdate() override { return true; }
    void UpdateDB(const TDBUpdateStatusMsg&) override {}
    using TBasePELXDBUpgrade::SwitchFieldDomain;
};

class SwitchFieldDomainTest : public UpgradeStepTest
{
protected:
    void SetUp() override
    {
        UpgradeStepTest::SetUp();
        Script("CREATE DOMAIN DM_TF_T AS CHAR(1) DEFAULT 'T' CHECK (VALUE IN ('F', 'T'));\n"
               "CREATE DOMAIN DM_MEMO AS BLOB SUB_TYPE 1;\n"
               "CREATE TABLE T1 (ID INTEGER NOT NULL, FLAG CHAR(1), NOTES BLOB SUB_TYPE 1, LAST_COL INTEGER);\n"
               "COMMIT;\n"
               "INSERT INTO T1 VALUES (1, 'F', 'first note', 7);\n"
               "INSERT INTO T1 VALUES (2, NULL, NULL, 8);\n");
    }
};
}

TEST_F(SwitchFieldDomainTest, InPlaceKeepsDataAndGivesNewRowsTheDomainDefault)
{
    TSwitchStep step(*FDB, false);
    step.SwitchFieldDomain("t1", "flag", "DM_TF_T");
    EXPECT_EQ(Shape("T1", "FLAG").Domain, "DM_TF_T");
    EXPECT_EQ(Value("select FLAG from T1 where ID = 1").toString(), "F");
    Exec("insert into T1 (ID) values (3)");
    EXPECT_EQ(Value("select FLAG from T1 where ID = 3").toString(), "T");
    // A second switch changes nothing.
    step.SwitchFieldDomain("T1", "FLAG", "DM_TF_T");
    EXPECT_EQ(Fields("T1"), QStringList({"ID", "FLAG", "NOTES", "LAST_COL"}));
}

TEST_F(SwitchFieldDomainTest, BlobColumnIsRebuiltInItsPlace)
{
    TSwitchStep step(*FDB, false);
    step.SwitchFieldDomain("T1", "NOTES", "DM_MEMO");
    EXPECT_EQ(Shape("T1", "NOTES").Domain, "DM_MEMO");
    EXPECT_EQ(Fields("T1"), QStringList({"ID", "FLAG", "NOTES", "LAST_COL"}));
    EXPECT_EQ(Value("select NOTES from T1 where ID = 1").toString(), "first note");
    EXPECT_TRUE(Value("select NOTES from T1 where ID = 2").isNull());
}

TEST_F(SwitchFieldDomainTest, MissingColumnRaises)
{
    TSwitchStep step(*FDB, false);
    EXPECT_THROW(step.SwitchFieldDomain("T1", "NOPE", "DM_MEMO"), Exception);
}

TEST_F(UpgradeStepTest, EveryRegisteredNumberIsUniqueAndInRange)
{
    TBasePELXDBUpgradeClasses list;
    TRegisteredDBUpdates::GetDBUpdates(list);
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LT(list[i - 1].UpdateNumber, list[i].UpdateNumber);
    for (int i = 0; i < list.Count(); ++i)
    {
        EXPECT_GE(list[i].UpdateNumber, 1001);
        EXPECT_LE(list[i].UpdateNumber, 1225);
        EXPECT_FALSE(list[i].ClassName.isEmpty());
        EXPECT_FALSE(list[i].Description.isEmpty());
    }
}
