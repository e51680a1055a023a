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
#include "plans/PensionPlanLookup.h"
#include "plans/accounts/DCAccount.h"
#include "plans/model/PensionPlan.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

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

// Years given at a date: YOSThroughDate holds the years reached at YOSDate;
// later years count on 30/360 from the day after it.
TEST_F(RetirePersonFixture, YearsGivenAtADateCountOnFromTheDayAfter)
{
    // Seen from mid-2019, so that service ends on 31 December 2024.
    TFixedClock earlier{D(2019, 6, 1)};
    Person.SetYOSMethod(rymDateYOS);
    Person.SetRetireAgeInt(59);
    Person.SetRetireMonth(12);
    ASSERT_EQ(Person.RetireDate(), D(2024, 12, 31));
    Person.SetYOSThroughDate(10);
    const struct
    {
        TDateTime YOSDate;
        double Expected;
    } cases[] = {
        {D(2019, 12, 31), 15},
        // From 2 January 2020: one day short of five years.
        {D(2020, 1, 1), 10 + 4 + 359 / 360.0},
        // Given at or after the end of service: the given years.
        {D(2024, 12, 31), 10},
        {D(2025, 6, 30), 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Expected);
        Person.SetYOSDate(c.YOSDate);
        EXPECT_DOUBLE_EQ(Person.CalcBaseYOS(yctRetirement), c.Expected);
        EXPECT_DOUBLE_EQ(Person.GetRetireYOS(), c.Expected);
    }

    Person.SetYOSDate(D(2019, 12, 31));
    // Today (1 June 2019) is before the date the years were given for.
    EXPECT_DOUBLE_EQ(Person.CalcBaseYOS(yctCurrent), 10);
    EXPECT_DOUBLE_EQ(Person.YOSThrough(D(2022, 12, 31)), 13);
    EXPECT_DOUBLE_EQ(Person.YOSThrough(D(2030, 12, 31)), 15);
    // Before the date: the given years less the whole years back.
    EXPECT_DOUBLE_EQ(Person.YOSThrough(D(2017, 12, 30)), 9);
    EXPECT_DOUBLE_EQ(Person.YOSThrough(D(2016, 12, 30)), 8);
    EXPECT_DOUBLE_EQ(Person.YOSThrough(D(2005, 1, 1)), 0);
    EXPECT_DOUBLE_EQ(Person.YOSBetween(D(2015, 1, 1), D(2021, 12, 31)), 2);
    EXPECT_DOUBLE_EQ(Person.YOSBetween(D(2023, 1, 1), -1), 2);
    // At 57 (14 Mar 2022): through the end of that month.
    EXPECT_DOUBLE_EQ(Person.YOSAtAge(57), 10 + 2 + 3 / 12.0);
    EXPECT_DOUBLE_EQ(Person.YOSAtAge(62), 15);
    // Twelve years are reached on 1 January 2022, as the counts above say.
    EXPECT_EQ(Person.DateAtYOS(12), D(2022, 1, 1));
    EXPECT_DOUBLE_EQ(Person.YOSThrough(Person.DateAtYOS(12) - 1), 12);
    EXPECT_EQ(Person.DateAtYOS(8), D(2019, 12, 31));
    EXPECT_EQ(Person.DateAtQualifingYOS(12, 100), D(2022, 1, 1));
}

TEST_F(RetirePersonFixture, EmploymentBefore1940HasNoDateAtYears)
{
    Person.SetDOB(D(1921, 5, 1));
    Person.SetDOE(D(1939, 12, 31));
    EXPECT_EQ(Person.DateAtYOS(5), 0);
    Person.SetDOE(D(1940, 1, 1));
    EXPECT_EQ(Person.DateAtYOS(5), D(1945, 1, 1));
}

TEST(RetirePersonRaiseDescrip, TextByMethod)
{
    TFixedClock clock(D(2026, 12, 16));
    const QString thirdNext = QString::number(GetRaiseOffsetYear(prrmEveryThirdYear, true));
    const QString thirdThis = QString::number(GetRaiseOffsetYear(prrmEveryThirdYear, false));
    const struct
    {
        TPreRetireRaiseMethod Method;
        double Percent;
        TDateTime Start;
        bool HadRaise;
        QString Expected;
    } cases[] = {
        {prrmEveryOtherYear, 3, D(2020, 5, 1), false, u"3%, every other year skipping this year's raise"_s},
        {prrmEveryOtherYear, 3, D(2030, 5, 1), true, u"3%, every other year skipping next year's raise"_s},
        {prrmEveryThirdYear, 2.25, 0, true, u"2.25%, every third year with the next raise in "_s + thirdNext},
        {prrmEveryThirdYear, 2.25, 0, false, u"2.25%, every third year with the next raise in "_s + thirdThis},
        {prrmWaitUntilDate, 2.5, D(2020, 1, 1), false, u"2.5%"_s},
        {prrmWaitUntilDate, 2.5, D(2026, 12, 16), false, u"2.5%"_s},
        {prrmWaitUntilDate, 2.5, D(2027, 3, 1), false, u"2.5% per year, but not before 3/1/2027"_s},
        {prrmEveryYear, 4.126, 0, false, u"4.13%"_s},
        {prrmEveryYear, 0, 0, false, u"No raises until retirement."_s},
        {prrmEveryOtherYear, 0, 0, true, u"No raises until retirement."_s},
        {prrmWaitUntilDate, -1, D(2030, 1, 1), false, u"No raises until retirement."_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetRaiseDescrip(c.Method, c.Percent, c.Start, c.HadRaise), c.Expected) << c.Expected.toStdString();
    // The cycle year lies two or three years ahead.
    EXPECT_EQ(thirdThis.toInt(), 2028);
    EXPECT_EQ(thirdNext.toInt(), 2029);
}

namespace {

// A person's added account copied by Assign carries the source's settings
// and plan, not the library's defaults: a case copied to be projected beside
// the case must give its figures. Copying again replaces, never adds.
TEST(RetirePersonAssign, AddedAccountsCarryTheirSettingsAndPlans)
{
    RegisterNeedModelClasses();
    RegisterRetirePersonKind();
    constexpr int planID = 7402;
    auto lookup = std::make_unique<TPensionPlanMapLookup>();
    auto plan = std::make_unique<TDCPlan>();
    plan->SetPlanID(planID);
    plan->SetPlanName(QStringLiteral("Harbor 457"));
    lookup->Plans[planID] = std::move(plan);
    auto previous = SetPensionPlanLookup(std::move(lookup));
    struct TRestore
    {
        std::unique_ptr<IPensionPlanLookup>& Previous;
        ~TRestore() { SetPensionPlanLookup(std::move(Previous)); }
    } restore{previous};

    TRetireCalcs source(false);
    TRetireCalcs copy(false);
    auto* from = dynamic_cast<TRetirePerson*>(source.Client());
    auto* to = dynamic_cast<TRetirePerson*>(copy.Client());
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    auto* act = dynamic_cast<TDCAccount*>(from->AddPensionAccount(planID));
    ASSERT_NE(act, nullptr);
    act->Initialize();
    act->SetActBalance(Currency(12500));
    act->SetAccumROR(5.5);
    act->SetPayoutROR(3.5);
    act->SetPayoutMethod(rpmAmortizeWithInflation);
    act->DCPlan()->AnnualPercentFee = 0.35;

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        to->Assign(*from);
        ASSERT_EQ(to->PensionAccounts().Count(), 1);
        auto* got = dynamic_cast<TDCAccount*>(to->PensionAccounts()[0]);
        ASSERT_NE(got, nullptr);
        EXPECT_NE(got, act);
        EXPECT_EQ(got->ActBalance(), Currency(12500));
        EXPECT_EQ(got->AccumROR(), 5.5);
        EXPECT_EQ(got->OwnPayoutROR(), 3.5);
        EXPECT_EQ(got->PayoutMethod(), rpmAmortizeWithInflation);
        ASSERT_NE(got->DCPlan(), nullptr);
        EXPECT_NE(got->DCPlan(), act->DCPlan());
        EXPECT_EQ(got->DCPlan()->AnnualPercentFee, 0.35);
        EXPECT_EQ(got->DCPlan()->PlanName(), QStringLiteral("Harbor 457"));
    }
}

}   // namespace
