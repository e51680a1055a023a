// A client's persons read through the one person record, on a copy of the
// baseline database.
#include "MasterdmTestSupport.h"

#include "core/types/Fields.h"
#include "database/PersonRecord.h"

using namespace Qt::StringLiterals;

namespace {

using PersonRecordTest = MasterdmTest;

TEST_F(PersonRecordTest, TheFirstPersonOfEachTypeWithItsColumns)
{
    const int client = InsertClient(u"Ann"_s, u"Lee"_s, u"Bo"_s);
    const int other = InsertClient(u"Cy"_s, u"Day"_s);
    const int clientPerson =
        InsertPerson(client, csClient,
                     u"DOB, RetireAge, RetireMonth, Email, DOE, PaycheckValue, PayPerYear, ProfitSharingClass457"_s,
                     u"'1961-04-05', 62, 3, 'ann@example.com', '1990-09-01', 2512.5, 26, 'C'"_s);
    // A second client row and a row of no known type do not count.
    InsertPerson(client, csClient, u"DOB, RetireAge"_s, u"'1950-01-01', 70"_s);
    InsertPerson(client, TClientSpouse(7), u"DOB"_s, u"'1940-01-01'"_s);
    // The spouse's retirement age is NULL: not stored, not 0.
    InsertPerson(client, csSpouse, u"DOB, RetireAge"_s, u"'1963-11-30', null"_s);
    InsertPerson(other, csClient, u"DOB"_s, u"'1970-01-01'"_s);

    const TClientPersons persons = LoadPersons(FDB->IBConn(), client);
    ASSERT_TRUE(persons.Client);
    EXPECT_EQ(persons.Client->Person_Id, clientPerson);
    EXPECT_EQ(persons.Client->Client_Id, client);
    EXPECT_EQ(persons.Client->DOB, EncodeDate(1961, 4, 5));
    EXPECT_EQ(persons.Client->DOE, EncodeDate(1990, 9, 1));
    EXPECT_TRUE(persons.Client->HasRetireAge);
    EXPECT_EQ(persons.Client->RetireAgeOr(65), 62);
    EXPECT_EQ(persons.Client->RetireMonth, 3);
    EXPECT_EQ(persons.Client->Email, u"ann@example.com"_s);
    EXPECT_EQ(persons.Client->PaycheckValue, Currency(2512.5));
    EXPECT_EQ(persons.Client->PayPerYear, 26);
    EXPECT_EQ(persons.Client->ProfitSharingClass457, u"C"_s);
    ASSERT_TRUE(persons.Spouse);
    EXPECT_EQ(persons.Spouse->DOB, EncodeDate(1963, 11, 30));
    EXPECT_FALSE(persons.Spouse->HasRetireAge);
    EXPECT_EQ(persons.Spouse->RetireAgeOr(65), 65);
    EXPECT_EQ(persons.Spouse->RetireMonth, 0);

    // A client without a spouse row, and one without any person.
    EXPECT_FALSE(LoadPersons(FDB->IBConn(), other).Spouse);
    const TClientPersons none = LoadPersons(FDB->IBConn(), other + 100);
    EXPECT_FALSE(none.Client);
    EXPECT_FALSE(none.Spouse);
}

}   // namespace
