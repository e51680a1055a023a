#include "DBTestSupport.h"

#include "core/types/Exception.h"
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

TEST_F(dmEmployerTest, NewEmployerIsACopyOfTheSourceUnderItsOwnName)
{
    Exec("update EmployerInfo set PayPerYear=26, FICA=6.2, State_Id=12, TSASchedule='1,2,3', Config='[Local]', "
         "SP_Active='T', EE457Method_Id=2, RothERMatchesEE457Contrib='T' where Employer_Id=20");
    TdmEmployer dm(*FDB);
    const int id = dm.CreateNewEmployer(QStringLiteral("Harbor Schools"), 20);
    EXPECT_FALSE(id == 10 || id == 20 || id == 30);
    const auto row = FDB->SelectRow(
        "select Employer_Name, PayPerYear, FICA, State_Id, TSASchedule, Config, SP_Active, EE457Method_Id, "
        "RothERMatchesEE457Contrib from EmployerInfo where Employer_Id=:id",
        {{"id", id}});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(*row, (QVariantList{"Harbor Schools", 26, 6.2, 12, "1,2,3", "[Local]", "T", 2, "T"}));
    // The source is as it was.
    EXPECT_EQ(Value("select Employer_Name from EmployerInfo where Employer_Id=20").toString(), "Bay District");
}

// What is refused leaves EmployerInfo as it was; the message names the
// field and how long the name is.
TEST_F(dmEmployerTest, NewEmployerRefusesAnOverlongNameAndAMissingSource)
{
    TdmEmployer dm(*FDB);
    const int before = Value("select count(*) from EmployerInfo").toInt();
    const int width = Value("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r join RDB$FIELDS f on "
                            "f.RDB$FIELD_NAME=r.RDB$FIELD_SOURCE where r.RDB$RELATION_NAME='EMPLOYERINFO' and "
                            "r.RDB$FIELD_NAME='EMPLOYER_NAME'")
                          .toInt();
    ASSERT_GT(width, 0);
    struct TCase
    {
        QString Name;
        int Source;
        QString Message;
    };
    const TCase cases[] = {
        {QString(width + 1, QLatin1Char('N')), 20,
         QStringLiteral("The employer name is %1 characters long; at most %2 fit.").arg(width + 1).arg(width)},
        {QStringLiteral("Harbor Schools"), 77,
         QStringLiteral("Unable to locate source employer file (Employer ID: 77)")},
    };
    for (const TCase& c : cases)
    {
        try
        {
            dm.CreateNewEmployer(c.Name, c.Source);
            ADD_FAILURE() << "accepted " << c.Name.toStdString();
        }
        catch (const EPELXException& e)
        {
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_EQ(Value("select count(*) from EmployerInfo").toInt(), before);
    }
    // A name as wide as the column is taken.
    EXPECT_GT(dm.CreateNewEmployer(QString(width, QLatin1Char('W')), 20), 0);
}

}   // namespace
