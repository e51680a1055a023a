// The projection's person without a plan: service years from the employment
// history and the list of a case's persons.
#include "plans/RetirePerson.h"

#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "core/types/Exception.h"
#include "engine/EngineRegistration.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/rules/EmploymentHistory.h"
#include "engine/rules/LifeExpectancy.h"

#include <gtest/gtest.h>

namespace {

TDateTime D(int aYear, int aMonth, int aDay)
{
    return EncodeDate(aYear, aMonth, aDay);
}

// Today is 16 December 2026; the client was born 14 March 1965, hired
// 1 January 2000 and retires at 65 on 30 June 2030.
class RetirePersonFixture : public ::testing::Test
{
protected:
    RetirePersonFixture()
    {
        Person.SetDOB(D(1965, 3, 14));
        Person.SetDOE(D(2000, 1, 1));
        Person.SetRetireAgeInt(65);
        Person.SetRetireMonth(6);
    }
    TFixedClock Clock{D(2026, 12, 16)};
    TRetireActMgr Mgr;
    TLifeExpectancyValues Life;
    TRetirePerson Person{&Mgr, &Life, csClient};
};

}   // namespace

TEST_F(RetirePersonFixture, HasNoPlanYet)
{
    EXPECT_EQ(Mgr.Client(), &Person);
    // Plan value A is the service years today, B the plan's adjustment.
    EXPECT_DOUBLE_EQ(Person.GetPlanValueA(), Person.CurrentYOS());
    EXPECT_EQ(Person.GetPlanValueB(), 0);
    EXPECT_FALSE(Person.GetPlanFlag());
    EXPECT_FALSE(Person.GetUsingSSModel());
    EXPECT_EQ(Person.PensionActType(), 0);
    EXPECT_EQ(Person.Pension(), nullptr);
    EXPECT_EQ(Person.DBAct(), nullptr);
    // The derived values need no plan.
    EXPECT_EQ(Person.RetireDate(), D(2030, 6, 30));
    EXPECT_GT(Person.RetireLifeExpectDate(), Person.RetireDate());
    Person.SetPayrollIncome(Currency(5000));
    EXPECT_EQ(Person.RetireMonthlyProratedIncome(), Currency(5000));
}

TEST_F(RetirePersonFixture, ServiceYearsWithoutAHistoryCountFromTheServiceStart)
{
    // 1 Jan 2000 through 16 Dec 2026 on 30/360, the end day counted.
    EXPECT_DOUBLE_EQ(Person.CurrentYOS(), 26 + (11 * 30 + 17 - 1) / 360.0);
    EXPECT_DOUBLE_EQ(Person.CalcBaseYOS(yctRetirement), 30.5);
    EXPECT_DOUBLE_EQ(Person.GetRetireYOS(), 30.5);
    EXPECT_DOUBLE_EQ(Person.YOSThrough(D(2009, 12, 31)), 10);
    EXPECT_DOUBLE_EQ(Person.YOSBetween(D(2005, 1, 1), D(2009, 12, 31)), 5);
    // Before the service start nothing counts.
    EXPECT_DOUBLE_EQ(Person.YOSBetween(D(1990, 1, 1), D(2000, 12, 31)), 1);
    EXPECT_EQ(Person.YOSThrough(D(1999, 6, 30)), 0);
    // At 60 (14 Mar 2025): 25 years, 2 months, 14 days.
    EXPECT_DOUBLE_EQ(Person.YOSAtAge(60), 25 + (2 * 30 + 14) / 360.0);

    EXPECT_EQ(Person.DateAtYOS(0), D(2000, 1, 1));
    // Reached the day after the last day counted.
    EXPECT_EQ(Person.DateAtYOS(10), D(2010, 1, 1));
    EXPECT_EQ(Person.DateAtQualifingYOS(10, 100), D(2010, 1, 1));
    // 1 Jan 2030: 64 years, 9 months, 17 days old on 30/360.
    EXPECT_DOUBLE_EQ(Person.AgeAtYOS(30, 70), 64 + (9 * 30 + 17) / 360.0);
    EXPECT_EQ(Person.AgeAtYOS(30, 60), 60);
}

TEST_F(RetirePersonFixture, AServiceEndStopsTheCount)
{
    Person.SetYOSThroughDate(D(2019, 12, 31));
    EXPECT_DOUBLE_EQ(Person.CalcBaseYOS(yctRetirement), 20);
    EXPECT_DOUBLE_EQ(Person.YOSBetween(D(2015, 1, 1), D(2030, 6, 30)), 5);
    // Twenty years are reached with the last day of service; more never
    // are: the far date and the maximum age.
    EXPECT_EQ(Person.DateAtYOS(20), D(2020, 1, 1));
    EXPECT_EQ(Person.DateAtYOS(25), EmploymentNoEndDate);
    EXPECT_EQ(Person.AgeAtYOS(25, 70), 70);
    EXPECT_EQ(Person.AgeAtQualifingYOS(25, 72, true), 72);
}

TEST_F(RetirePersonFixture, ServiceYearsFollowTheEmploymentHistory)
{
    // Full time for ten years, then half time from 2010 on.
    Person.PlanHistory().AddTier(D(2000, 1, 1), D(2009, 12, 31), 100);
    Person.PlanHistory().AddTier(D(2010, 1, 1), EmploymentDateNotGiven, 50);
    ASSERT_TRUE(Person.PlanHistory().HasHistory());
    EXPECT_DOUBLE_EQ(Person.YOSThrough(D(2019, 12, 31)), Person.PlanHistory().YOSThrough(D(2019, 12, 31)));
    // The half-time years count half.
    EXPECT_DOUBLE_EQ(Person.YOSThrough(D(2019, 12, 31)), 15);
    EXPECT_DOUBLE_EQ(Person.YOSBetween(D(2010, 1, 1), D(2019, 12, 31)), 5);
    // Qualifying at 100% counts the half-time share; at 1% every year is full.
    EXPECT_EQ(Person.DateAtQualifingYOS(15, 100), D(2020, 1, 1));
    EXPECT_EQ(Person.DateAtQualifingYOS(15, 1), D(2015, 1, 1));
    EXPECT_EQ(Person.DateAtYOS(15), D(2015, 1, 1));
    EXPECT_DOUBLE_EQ(Person.AgeAtQualifingYOS(15, 80, true), Years360Between(D(2020, 1, 1), D(1965, 3, 14)));
    EXPECT_DOUBLE_EQ(Person.AgeAtQualifingYOS(15, 80, false), Years360Between(D(2015, 1, 1), D(1965, 3, 14)));
}

TEST(RetirePersons, ClientFirstSpouseSecond)
{
    TFixedClock clock(D(2026, 12, 16));
    TRetireActMgr mgr;
    TLifeExpectancyValues life;
    TRetirePersons persons;
    EXPECT_EQ(persons.Client(), nullptr);
    TRetirePerson* spouse = persons.AddPerson(&mgr, &life, csSpouse);
    TRetirePerson* client = persons.AddPerson(&mgr, &life, csClient);
    ASSERT_EQ(persons.Count(), 2);
    EXPECT_EQ(persons[0], client);
    EXPECT_EQ(persons[1], spouse);
    EXPECT_EQ(persons.Client(), client);
    EXPECT_EQ(persons.Spouse(), spouse);
    EXPECT_EQ(persons.Persons(csSpouse), spouse);
    EXPECT_EQ(mgr.Client(), client);
    EXPECT_EQ(mgr.Spouse(), spouse);
    EXPECT_THROW(persons.AddPerson(&mgr, &life, csClient), EListError);

    // A household: the spouse's date of birth reaches the client.
    client->SetHasSpouse(true);
    spouse->SetHasSpouse(true);
    spouse->SetDOB(D(1968, 2, 1));
    EXPECT_EQ(client->SpousesDOB(), D(1968, 2, 1));
    EXPECT_TRUE(client->HasSpouse());
    EXPECT_TRUE(mgr.HasSpouse());

    // Another case's persons copy the values position by position.
    TRetireActMgr otherMgr;
    TRetirePersons copy;
    copy.AddPerson(&otherMgr, &life, csClient);
    copy.AddPerson(&otherMgr, &life, csSpouse);
    client->SetFirstName(QStringLiteral("Ann"));
    spouse->SetFirstName(QStringLiteral("Bob"));
    copy.Assign(persons);
    EXPECT_EQ(copy.Client()->FirstName(), QStringLiteral("Ann"));
    EXPECT_EQ(copy.Spouse()->FirstName(), QStringLiteral("Bob"));
    EXPECT_EQ(copy.Spouse()->DOB(), D(1968, 2, 1));
    EXPECT_EQ(copy.Client()->ActMgr(), &otherMgr);
}

// A case that names no kind of person gets the program's: plan persons,
// both of them on the case's own manager.
TEST(RetirePersonKind, ACaseWithoutItsOwnKindMakesPlanPersons)
{
    RegisterNeedModelClasses();
    RegisterRetirePersonKind();
    TRetireCalcs calcs(false);
    calcs.SetHasSpouse(true);
    auto* client = dynamic_cast<TRetirePerson*>(calcs.Client());
    auto* spouse = dynamic_cast<TRetirePerson*>(calcs.Spouse());
    ASSERT_NE(client, nullptr);
    ASSERT_NE(spouse, nullptr);
    EXPECT_EQ(client->ActMgr(), &calcs.ActMgr());
    EXPECT_EQ(spouse->ClientSpouse(), csSpouse);
    EXPECT_EQ(calcs.PersonKind().PensionActType(client), 0);
    EXPECT_EQ(calcs.PersonKind().PensionAct(spouse), nullptr);
}
