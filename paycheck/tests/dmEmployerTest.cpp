#include "DBTestSupport.h"

#include "database/DBAccess.h"
#include "paycheck/dmEmployer.h"

#include <gtest/gtest.h>

namespace {

class dmEmployerTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        ConnectOrFail();
        // The baseline's EmployerInfo lacks the name column the employer
        // files use; it is added here until the schema has it.
        if (Value("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME='EMPLOYERINFO' and "
                  "RDB$FIELD_NAME='EMPLOYER_NAME'")
                .toInt() == 0)
            Exec("alter table EmployerInfo add Employer_Name varchar(30)");
        Exec("delete from PaycheckInfo");
        Exec("delete from EmployerInfo");
        // Inserted out of id order, so that an accidental sort shows.
        Exec("insert into EmployerInfo (Employer_Id, Employer_Name) values (30, 'Acme Schools')");
        Exec("insert into EmployerInfo (Employer_Id, Employer_Name) values (10, 'Zenith County')");
        Exec("insert into EmployerInfo (Employer_Id, Employer_Name) values (20, 'Bay District')");
        Exec("insert into ClientInfo (Client_Id, FirstName, LastName, Encrypted) values (900, 'A', 'B', 'F')");
        Exec("insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id) values (900, 900, 0)");
        // Two paychecks of one employer: it is still listed once.
        Exec("insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id) values (901, 900, 20)");
        Exec("insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id) values (902, 900, 20)");
        Exec("insert into PaycheckInfo (Paycheck_Id, Person_Id, Employer_Id) values (903, 900, null)");
    }
};

TEST_F(dmEmployerTest, NamesWithIdsAllOrOnlyThoseWithPaychecks)
{
    TdmEmployer dm(*FDB);
    TEmployerNameList names{{QStringLiteral("stale"), 99}};
    dm.GetEmployerNames(names, false);
    ASSERT_EQ(names.size(), 3);
    QMap<int, QString> byId;
    for (const auto& [name, id] : names)
        byId.insert(id, name);
    EXPECT_EQ(byId.value(10), QStringLiteral("Zenith County"));
    EXPECT_EQ(byId.value(20), QStringLiteral("Bay District"));
    EXPECT_EQ(byId.value(30), QStringLiteral("Acme Schools"));

    dm.GetEmployerNames(names, true);
    EXPECT_EQ(names, (TEmployerNameList{{QStringLiteral("Bay District"), 20}}));
}

TEST_F(dmEmployerTest, NamesByIdAreSortedById)
{
    TdmEmployer dm(*FDB);
    TEmployerNames names;
    names.insert(5, QStringLiteral("stale"));
    dm.GetEmployerNames(names);
    EXPECT_EQ(names.keys(), (QList<int>{10, 20, 30}));
    EXPECT_EQ(names.value(10), QStringLiteral("Zenith County"));
}

TEST_F(dmEmployerTest, EmptyTableGivesEmptyLists)
{
    Exec("delete from PaycheckInfo");
    Exec("delete from EmployerInfo");
    TdmEmployer dm(*FDB);
    TEmployerNameList list{{QStringLiteral("stale"), 1}};
    dm.GetEmployerNames(list, false);
    EXPECT_TRUE(list.isEmpty());
    TEmployerNames map{{1, QStringLiteral("stale")}};
    dm.GetEmployerNames(map);
    EXPECT_TRUE(map.isEmpty());
}

}   // namespace
