// The household's persons: retirement and life-expectancy dates, the change
// protocol, pay and raises, the spouse's values and the month record.
#include "engine/accounts/RetirePersonBase.h"

#include "core/DateRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Clock.h"
#include "core/types/Exception.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/accounts/tests/TestPerson.h"
#include "engine/rules/EmploymentHistory.h"
#include "engine/rules/LifeExpectancy.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

QString DateText(TDateTime aDate)
{
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    return QStringLiteral("%1-%2-%3").arg(y).arg(m, 2, 10, QChar('0')).arg(d, 2, 10, QChar('0'));
}

#define EXPECT_DATE(actual, expected) EXPECT_EQ(DateText(actual).toStdString(), DateText(expected).toStdString())

// Counts the change notices of a person.
struct ChangeCounter
{
    int Count = 0;
    TNotifyEvent Event()
    {
        return TNotifyEvent(
            this, [this](void*) { ++Count; }, "ChangeCounter");
    }
};

// Today is 16 December 2026 unless a test says otherwise.
class PersonFixture : public ::testing::Test
{
protected:
    TFixedClock Clock{D(2026, 12, 16)};
    TRetireActMgr Mgr;
    TLifeExpectancyValues Life;
    TTestPerson Client{&Mgr, csClient, &Life};
};

class HouseholdFixture : public PersonFixture
{
protected:
    TTestPerson Spouse{&Mgr, csSpouse, &Life};
    void SetUp() override
    {
        Client.SetHasSpouse(true);
        Spouse.SetHasSpouse(true);
    }
};

}   // namespace

TEST_F(PersonFixture, EntersItselfWithTheManagerWithTheConstructionDefaults)
{
    EXPECT_EQ(Mgr.Client(), &Client);
    EXPECT_EQ(Client.RaiseCheckNo(), 1);
    EXPECT_EQ(Client.RaiseFactor(), 1);
    EXPECT_EQ(Client.RetireEffectiveCOLA(), 1);
    EXPECT_EQ(Client.RetireMonth(), 12);
    EXPECT_EQ(Client.PayPerYear(), 12);
    EXPECT_DOUBLE_EQ(Client.PayPerYearInverse(), 1.0 / 12);
    EXPECT_DATE(Client.DOE(), D(2026, 12, 16));
    EXPECT_DATE(Client.PlanHistory().StartDate(), D(2026, 12, 16));
    EXPECT_EQ(Client.CurrentYear(), 2026);
    // 31 December is the twelfth monthly pay date and the first not before today.
    EXPECT_EQ(Client.NextCheckNo(), 12);
    EXPECT_FALSE(Client.HasSpouse());
}

TEST_F(PersonFixture, DestructionClearsTheManagersSlot)
{
    {
        TTestPerson spouse(&Mgr, csSpouse, &Life);
        EXPECT_EQ(Mgr.Spouse(), &spouse);
    }
    EXPECT_EQ(Mgr.Spouse(), nullptr);
    EXPECT_FALSE(Mgr.PersonsHoldAccounts());
}

TEST_F(PersonFixture, RetireDateIsNeverBeforeTheEndOfTheCurrentMonth)
{
    struct Case
    {
        TDateTime DOB;
        int Age;
        int Month;
        TDateTime Expected;
    };
    const Case cases[] = {
        {D(1965, 3, 14), 65, 6, D(2030, 6, 30)},
        // A month before the birth month falls in the next year of age.
        {D(1965, 3, 14), 65, 2, D(2031, 2, 28)},
        // A retirement age in the past: the end of this month.
        {D(1950, 3, 10), 65, 6, D(2026, 12, 31)},
        {D(1961, 12, 1), 65, 12, D(2026, 12, 31)},
    };
    for (const Case& c : cases)
    {
        EXPECT_DATE(TRetirePersonBase::CalcRetireDate(c.DOB, c.Age, c.Month), c.Expected);
        Client.SetDOB(c.DOB);
        Client.SetRetireAgeInt(c.Age);
        Client.SetRetireMonth(c.Month);
        EXPECT_DATE(Client.RetireDate(), c.Expected);
        EXPECT_EQ(Client.RetireYear(), YearOf(c.Expected));
        EXPECT_DOUBLE_EQ(Client.RetireAgeDbl(), TRetirePersonBase::CalcRetireAge(c.DOB, c.Expected));
    }
    // Retiring at the end of this month leaves 16..31 December to work.
    EXPECT_DOUBLE_EQ(Client.YearsUntilRetire(), 15.0 / 360);
}

// The raise month follows the retirement date it is asked with: after the
// date moves, and when the two persons of a household, retiring in other
// months, are asked in turn.
TEST_F(HouseholdFixture, RaiseMonthIsTheMonthOfEachPersonsRetirementDate)
{
    Client.SetDOB(D(1965, 3, 14));
    Client.SetRetireAgeInt(65);
    Client.SetRetireMonth(6);
    Spouse.SetDOB(D(1967, 8, 2));
    Spouse.SetRetireAgeInt(63);
    Spouse.SetRetireMonth(9);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Client.RetireRaiseMonth(), 6);
        EXPECT_EQ(Spouse.RetireRaiseMonth(), 9);
    }
    for (int month : {11, 2, 2, 7})
    {
        Client.SetRetireMonth(month);
        EXPECT_EQ(Client.RetireRaiseMonth(), month);
        EXPECT_EQ(Client.RetireRaiseMonth(), MonthOf(Client.RetireDate()));
        EXPECT_EQ(Spouse.RetireRaiseMonth(), 9);
    }
}

TEST_F(PersonFixture, AgesFollowTheDateOfBirth)
{
    Client.SetDOB(D(1965, 3, 14));
    Client.SetRetireAgeInt(65);
    Client.SetRetireMonth(6);
    // 16 Dec 2026 less 14 Mar 1965 on 30/360: 61 years, 9 months, 2 days.
    EXPECT_DOUBLE_EQ(Client.CurrentAge(), 61.7556);
    EXPECT_DOUBLE_EQ(Client.EOYAgeCurrYear(), 61.7944);
    EXPECT_DOUBLE_EQ(Client.RetireAgeDbl(), 65.2944);
    EXPECT_DOUBLE_EQ(Client.YearsUntilRetire(), YOSYears360Between(D(2026, 12, 16), D(2030, 6, 30)));
    EXPECT_EQ(Client.BirthYear(), 1965);
    EXPECT_EQ(Client.BirthMonth(), 3);
    EXPECT_EQ(Client.RMDYear(), 2037);
    EXPECT_DOUBLE_EQ(Client.EOYAge(2030), Years360Between(D(2030, 12, 31), D(1965, 3, 14)));

    // Hired 1 Sep 1990: 25 years, 5 months, 17 days old on 30/360.
    Client.SetDOE(D(1990, 9, 1));
    EXPECT_NEAR(Client.AgeAtHire(), 25 + (5 * 30 + 17) / 360.0, 1e-12);
    EXPECT_EQ(Client.DOEYear(), 1990);
    // A hire date outside 1950..2099 gives no age at hire.
    Client.SetDOE(D(1949, 12, 31));
    EXPECT_EQ(Client.AgeAtHire(), 0);
}

TEST_F(PersonFixture, LifeExpectancyDateMovesToAMonthEndByTheDayItFallsOn)
{
    struct Case
    {
        const char* Name;
        int RetireAge;
        int RetireMonth;
        double AgeData;
        TDateTime RetireDate;
        TDateTime Expected;
        int Months;
    };
    // Born 10 Mar 1965, living to a fixed age.
    const Case cases[] = {
        // 28 Feb 2048 + 18.01 years' fraction (4 days of a leap year) is
        // 3 Mar 2048: the end of the month before.
        {"third of the month", 64, 2, 82.98, D(2030, 2, 28), D(2048, 2, 29), 216},
        // 30 Nov 2050 + 0.10 years is 5 Jan 2051: the end of that month.
        {"fifth of the month", 65, 11, 85.82, D(2030, 11, 30), D(2051, 1, 31), 242},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TRetireActMgr mgr;
        TTestPerson p(&mgr, csClient, &Life);
        p.SetDOB(D(1965, 3, 10));
        p.SetRetireAgeInt(c.RetireAge);
        p.SetRetireMonth(c.RetireMonth);
        p.SetRetireLifeExpectMethod(lemAge);
        p.SetRetireLifeExpectAgeData(c.AgeData);
        EXPECT_DATE(p.RetireDate(), c.RetireDate);
        EXPECT_DATE(p.RetireLifeExpectDate(), c.Expected);
        EXPECT_EQ(p.RetireMonths(), c.Months);
        EXPECT_EQ(p.RetireLifeExpectYear(), YearOf(c.Expected));
        EXPECT_DOUBLE_EQ(p.RetireLifeExpectYears(),
                         std::round(YOSYears360Between(c.RetireDate, c.Expected) * 100) / 100);
        EXPECT_NEAR(p.CurrentLifeExpect(), p.RetireLifeExpectYears() + p.RetireAgeDbl() - p.CurrentAge(), 1e-9);
    }
}

TEST_F(PersonFixture, LifeExpectancyByMethod)
{
    Client.SetDOB(D(1965, 3, 14));
    Client.SetRetireAgeInt(65);
    Client.SetRetireMonth(6);
    const double table = Life.GetLifeExpectancy(static_cast<float>(Client.RetireAgeDbl()), gtNeutral);
    EXPECT_DOUBLE_EQ(Client.RetireLifeExpectIRSTableValue(), table);

    // The table: the entered age data follows the computed end.
    const TDateTime tableEnd = Client.RetireLifeExpectDate();
    EXPECT_TRUE(IsLastDayOfMonth(tableEnd));
    EXPECT_NEAR(Client.RetireLifeExpectYears(), table, 1.0 / 12 + 0.01);
    EXPECT_DOUBLE_EQ(Client.RetireLifeExpectAgeData(), Client.RetireAgeDbl() + Client.RetireLifeExpectYears());

    // Five added years (only counted under the plus-years method).
    Client.SetRetireLifeExpectAddYears(5);
    EXPECT_DATE(Client.RetireLifeExpectDate(), tableEnd);
    Client.SetRetireLifeExpectMethod(lemIRSTablesPlusYears);
    EXPECT_EQ(CalendarMonthsBetween(tableEnd, Client.RetireLifeExpectDate()), 60);

    // The offset adds to every method.
    Client.SetRetireLifeExpectMethod(lemIRSTables);
    Client.SetRetireLifeExpectOffset(-2);
    EXPECT_EQ(CalendarMonthsBetween(Client.RetireLifeExpectDate(), tableEnd), 24);
    Client.SetRetireLifeExpectOffset(0);

    // A fixed age of 90: 24.78 years after 30 Jun 2030 on the day count.
    Client.SetRetireLifeExpectMethod(lemAge);
    Client.SetRetireLifeExpectAgeData(90);
    EXPECT_DOUBLE_EQ(Client.RetireLifeExpectAgeCalc(), 90);
    EXPECT_EQ(Client.RetireLifeExpectYear(), 2055);
    // An age below the retirement age ends the projection at retirement.
    Client.SetRetireLifeExpectAgeData(60);
    EXPECT_DATE(Client.RetireLifeExpectDate(), Client.RetireDate());
    EXPECT_EQ(Client.RetireMonths(), 0);
}

TEST_F(PersonFixture, SettingTheLifeExpectancyDateUnderTheTableRaises)
{
    Client.SetDOB(D(1965, 3, 14));
    try
    {
        Client.SetLifeExpectDate(D(2055, 6, 30));
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Unable to set life expectancy date when using \"IRS Tables\" life expectancy method "
                                 "[ID: 0]"));
    }
}

TEST_F(PersonFixture, MovingTheLifeExpectancyDateAMonthKeepsTheMethod)
{
    const TLifeExpectMethod methods[] = {lemAge, lemPercentile};
    for (TLifeExpectMethod method : methods)
    {
        SCOPED_TRACE(static_cast<int>(method));
        TRetireActMgr mgr;
        TTestPerson p(&mgr, csClient, &Life);
        p.SetDOB(D(1965, 3, 14));
        p.SetRetireAgeInt(65);
        p.SetRetireMonth(6);
        p.SetRetireLifeExpectAgeData(88);
        p.SetRetireLifeExpectProb(50);
        p.SetRetireLifeExpectMethod(method);
        const TDateTime before = p.RetireLifeExpectDate();

        p.IncLifeExpectDate();
        EXPECT_EQ(p.RetireLifeExpectMethod(), method);
        EXPECT_DATE(p.RetireLifeExpectDate(), LastDayOfMonthAfter(1, before));
        p.DecLifeExpectDate();
        EXPECT_DATE(p.RetireLifeExpectDate(), before);
    }
}

TEST_F(PersonFixture, DecreasingTheLifeExpectancyStopsAMonthAfterRetirement)
{
    Client.SetDOB(D(1965, 3, 14));
    Client.SetRetireAgeInt(65);
    Client.SetRetireMonth(6);
    Client.SetRetireLifeExpectMethod(lemAge);
    Client.SetRetireLifeExpectAgeData(65.4);
    Client.DecLifeExpectDate();
    Client.DecLifeExpectDate();
    EXPECT_DATE(Client.RetireLifeExpectDate(), D(2030, 7, 31));
}

TEST_F(PersonFixture, RaiseCheckNoStaysWithinTheYearsPaychecks)
{
    Client.SetPayPerYear(26);
    struct Case
    {
        int Value;
        int Stored;
    };
    const Case cases[] = {{0, 1}, {26 + 5, 26}, {-3, 1}, {13, 13}, {26, 26}, {1, 1}};
    for (const Case& c : cases)
    {
        Client.SetRaiseCheckNo(c.Value);
        EXPECT_EQ(Client.RaiseCheckNo(), c.Stored) << c.Value;
    }
}

TEST_F(PersonFixture, PayPerYearIsAtLeastOneAndRebuildsThePaySchedule)
{
    Client.SetPayPerYear(24);
    EXPECT_EQ(Client.PaySchedule().Count(), 24);
    // 16 December: the 15th has passed, the 31st is the 24th pay date.
    EXPECT_EQ(Client.NextCheckNo(), 24);
    Client.SetPayPerYear(0);
    EXPECT_EQ(Client.PayPerYear(), 1);
    EXPECT_EQ(Client.PayPerYearInverse(), 1);
    EXPECT_EQ(Client.PaySchedule().Count(), 1);
    EXPECT_EQ(Client.NextCheckNo(), 1);
    // At most one a day.
    Client.SetPayPerYear(400);
    EXPECT_EQ(Client.PayPerYear(), 365);
    EXPECT_EQ(Client.PaySchedule().Count(), 365);
}

TEST(PersonPaychecks, NextCheckNoIsTheFirstPayDateNotBeforeToday)
{
    struct Case
    {
        TDateTime Today;
        int PerYear;
        int Expected;
    };
    const Case cases[] = {
        {D(2027, 1, 1), 12, 1},
        {D(2027, 1, 31), 12, 1},
        {D(2027, 2, 1), 12, 2},
        // February's pay date is its last day, the 29th in a leap year.
        {D(2028, 2, 29), 12, 2},
        {D(2027, 6, 30), 2, 1},
        {D(2027, 7, 1), 2, 2},
        {D(2027, 3, 15), 24, 5},
        {D(2027, 3, 16), 24, 6},
    };
    for (const Case& c : cases)
    {
        TFixedClock clock(c.Today);
        TRetireActMgr mgr;
        TTestPerson p(&mgr, csClient, nullptr);
        p.SetPayPerYear(c.PerYear);
        EXPECT_EQ(p.NextCheckNo(), c.Expected) << DateText(c.Today).toStdString() << " " << c.PerYear;
    }
}

TEST_F(PersonFixture, PaychecksUntilRetirement)
{
    Client.SetDOB(D(1963, 3, 1));
    Client.SetRetireAgeInt(65);
    Client.SetRetireMonth(6);
    EXPECT_DATE(Client.RetireDate(), D(2028, 6, 30));
    // 31 Dec 2026, twelve in 2027 and six in 2028.
    EXPECT_EQ(Client.NumPaychecksLastWorkYear(), 6);
    EXPECT_EQ(Client.PaychecksUntilRetire(), 19);

    // In the year of retirement only the pay dates from today on count.
    TFixedClock later(D(2028, 3, 10));
    TRetireActMgr mgr;
    TTestPerson p(&mgr, csClient, nullptr);
    p.SetDOB(D(1963, 3, 1));
    p.SetRetireAgeInt(65);
    p.SetRetireMonth(6);
    EXPECT_EQ(p.NumPaychecksLastWorkYear(), 4);
    EXPECT_EQ(p.PaychecksUntilRetire(), 4);
}

TEST(PersonRaises, RaiseOffsetYearByMethod)
{
    TFixedClock clock(D(2026, 5, 1));
    EXPECT_EQ(GetRaiseOffsetYear(prrmEveryYear, true), 0);
    EXPECT_EQ(GetRaiseOffsetYear(prrmWaitUntilDate, false), 0);
    EXPECT_EQ(GetRaiseOffsetYear(prrmEveryOtherYear, true), 2028);
    EXPECT_EQ(GetRaiseOffsetYear(prrmEveryOtherYear, false), 2027);
    EXPECT_EQ(GetRaiseOffsetYear(prrmEveryThirdYear, true), 2029);
    EXPECT_EQ(GetRaiseOffsetYear(prrmEveryThirdYear, false), 2028);
}

TEST_F(PersonFixture, RaiseYearsByMethod)
{
    // The raise is paid with the first (January) paycheck, already had this
    // year: the cycle counts from 2028 (every other year) or 2029 (every third).
    Client.SetRaiseCheckNo(1);
    EXPECT_DATE(Client.GetRaiseDate(2027), D(2027, 1, 31));
    EXPECT_EQ(Client.RaiseMonth(), 1);
    EXPECT_EQ(Client.RaiseDay(), 31);
    EXPECT_EQ(Client.RaiseDayOfTheYear(), 31);

    struct Case
    {
        TPreRetireRaiseMethod Method;
        bool Allowed[6];   // 2026 .. 2031
    };
    const Case cases[] = {
        {prrmEveryYear, {true, true, true, true, true, true}},
        {prrmEveryOtherYear, {false, false, true, false, true, false}},
        {prrmEveryThirdYear, {false, false, false, true, false, false}},
    };
    for (const Case& c : cases)
    {
        Client.SetRaiseMethod(c.Method);
        EXPECT_TRUE(Client.HadRaiseThisYear());
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Client.AllowRaiseForYear(2026 + i), c.Allowed[i]) << c.Method << " " << 2026 + i;
    }

    // Waiting for a date: from its year on, in that year only when the raise
    // paycheck is not before the date.
    Client.SetRaiseMethod(prrmWaitUntilDate);
    Client.SetRaiseCheckNo(6);   // 30 June
    Client.SetRaiseStartDate(D(2028, 7, 15));
    EXPECT_FALSE(Client.AllowRaiseForYear(2027));
    EXPECT_FALSE(Client.AllowRaiseForYear(2028));
    EXPECT_TRUE(Client.AllowRaiseForYear(2029));
    Client.SetRaiseStartDate(D(2028, 6, 30));
    EXPECT_TRUE(Client.AllowRaiseForYear(2028));
    EXPECT_FALSE(Client.AllowRaiseForDate(D(2028, 6, 29)));
    EXPECT_TRUE(Client.AllowRaiseForDate(D(2028, 6, 30)));
}

TEST_F(PersonFixture, PayIsRaisedOnTheRaiseAnniversaries)
{
    Client.SetPayrollIncome(Currency(1000));
    Client.SetRaises(3);
    Client.SetRaiseCheckNo(1);   // 31 January
    struct Case
    {
        TDateTime Date;
        Currency Expected;
    };
    const Case cases[] = {
        {D(2026, 12, 31), Currency(1000)},
        {D(2027, 1, 30), Currency(1000)},
        {D(2027, 1, 31), Currency(1030)},
        {D(2028, 6, 30), Currency(1060.90)},
        // Back in time the pay is lowered: the January 2026 raise undone.
        {D(2026, 1, 15), Currency(970.87)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Client.PaycheckIncomeForDate(c.Date), c.Expected) << DateText(c.Date).toStdString();

    // Monthly pay is raised only after today, and for 26 checks it is the
    // year's pay spread over twelve months.
    Client.SetPayPerYear(26);
    EXPECT_EQ(Client.MonthlyIncomeForDate(D(2026, 12, 1)), Currency(2166.67));
    Client.SetRaises(0);
    EXPECT_EQ(Client.MonthlyIncomeForDate(D(2030, 12, 1)), Currency(2166.67));
    EXPECT_EQ(Client.AnnualIncome(), Currency(26000));
}

TEST_F(PersonFixture, IncomeOfTheLastYearsBeforeRetirement)
{
    Client.SetDOB(D(1963, 3, 1));
    Client.SetRetireAgeInt(65);
    Client.SetRetireMonth(6);   // 30 June 2028
    Client.SetPayrollIncome(Currency(1000));
    Client.SetRaises(3);
    Client.SetRaiseCheckNo(1);

    // The January check of 2028 carries the 2027 raise; the 2028 raise comes
    // with it.
    EXPECT_EQ(Client.AnnualIncomeForYear(2028), Currency(6365.40));
    EXPECT_EQ(Client.CalendarIncomeAfterDate(D(2028, 1, 1)), Currency(6365.40));
    EXPECT_EQ(Client.CalendarIncomeAfterDate(D(2028, 4, 1)), Currency(3182.70));
    EXPECT_EQ(Client.CalendarIncomeAfterDate(D(2028, 7, 1)), Currency());
    EXPECT_EQ(Client.AnnualIncomeForYear(2029), Currency());
    // 2027: twelve checks of 1,000.00 raised at the first: 12 x 1,030.00.
    EXPECT_EQ(Client.AnnualIncomeForYear(2027), Currency(12360));

    // At retirement: 1,060.90 a month with 5/12 of a raise since January;
    // the last twelve checks are six of 2028 and six of 2027.
    EXPECT_EQ(Client.RetireMonthlyProratedIncome(), Currency(1074.16));
    EXPECT_EQ(Client.RetireAnnualIncome(), Currency(12545.40));
    EXPECT_EQ(Client.RetireAnnualProratedIncome(), Currency(12889.92));

    // Retirement pay grows by the retirement COLA once per whole year.
    Client.SetRetireCOLA(2);
    EXPECT_DOUBLE_EQ(Client.RetireEffectiveCOLA(), 1.02);
    EXPECT_EQ(Client.GetRetireMonthlyIncomeForDate(D(2029, 6, 28)), Currency(1074.16));
    EXPECT_EQ(Client.GetRetireMonthlyIncomeForDate(D(2029, 6, 29)), Currency(1095.64));
    EXPECT_EQ(Client.GetRetireMonthlyIncomeForDate(D(2030, 7, 31)), Currency(1117.55));
}

namespace {

struct RetireIncomeChange
{
    const char* Name;
    void (*Apply)(TRetirePersonBase&);
};

void SetUpRetireIncome(TRetirePersonBase& aPerson)
{
    aPerson.SetDOB(D(1963, 3, 1));
    aPerson.SetRetireAgeInt(65);
    aPerson.SetRetireMonth(6);
    aPerson.SetPayrollIncome(Currency(1000));
    aPerson.SetRaises(3);
    aPerson.SetRaiseCheckNo(1);
    aPerson.SetRetireCOLA(2);
}

}   // namespace

// A person asked for every month of a long retirement keeps the years it has
// worked out; after any change of what the income follows it must answer as
// a person set up with the changed figures from the start.
TEST_F(PersonFixture, RetirementIncomeOfEachYearFollowsEveryChangeOfItsInputs)
{
    const RetireIncomeChange changes[] = {
        {"retirement COLA", [](TRetirePersonBase& p) { p.SetRetireCOLA(3.5); }},
        {"no retirement COLA", [](TRetirePersonBase& p) { p.SetRetireCOLA(0); }},
        {"payroll income", [](TRetirePersonBase& p) { p.SetPayrollIncome(Currency(1500.37)); }},
        {"raises", [](TRetirePersonBase& p) { p.SetRaises(5); }},
        {"retirement age", [](TRetirePersonBase& p) { p.SetRetireAgeInt(67); }},
        {"retirement month", [](TRetirePersonBase& p) { p.SetRetireMonth(2); }},
        {"date of birth", [](TRetirePersonBase& p) { p.SetDOB(D(1964, 9, 15)); }},
    };
    std::vector<TDateTime> dates;
    for (int m = 0; m < 12 * 35; ++m)
        dates.push_back(LastDayOfMonthDate(IncMonth(D(2028, 1, 1), m)));

    for (const RetireIncomeChange& change : changes)
    {
        SCOPED_TRACE(change.Name);
        TRetireActMgr mgr;
        TTestPerson person{&mgr, csClient, &Life};
        SetUpRetireIncome(person);
        std::vector<Currency> before;
        for (TDateTime date : dates)
            before.push_back(person.GetRetireMonthlyIncomeForDate(date));
        change.Apply(person);

        TRetireActMgr freshMgr;
        TTestPerson fresh{&freshMgr, csClient, &Life};
        SetUpRetireIncome(fresh);
        change.Apply(fresh);

        bool changed = false;
        // Latest first, so that the kept years are asked out of order too.
        for (std::size_t i = dates.size(); i-- > 0;)
        {
            const Currency income = person.GetRetireMonthlyIncomeForDate(dates[i]);
            EXPECT_EQ(income, fresh.GetRetireMonthlyIncomeForDate(dates[i])) << DateToStr(dates[i]).toStdString();
            changed = changed || income != before[i];
        }
        EXPECT_TRUE(changed) << "the change should move the income";
    }
}

TEST_F(PersonFixture, IncomeWithoutRaises)
{
    Client.SetDOB(D(1963, 3, 1));
    Client.SetRetireAgeInt(65);
    Client.SetPayPerYear(26);
    Client.SetPayrollIncome(Currency(2000));
    EXPECT_EQ(Client.RetireAnnualIncome(), Currency(52000));
    EXPECT_EQ(Client.RetireMonthlyProratedIncome(), Currency(4333.33));
}

TEST_F(PersonFixture, IncomeSoFarThisYear)
{
    Client.SetDOE(D(2000, 1, 1));
    Client.SetPayrollIncome(Currency(1000));
    // Eleven checks paid before the December one.
    EXPECT_DOUBLE_EQ(Client.YTDIncome(), 11000);
    Client.SetRaises(3);
    Client.SetRaiseCheckNo(6);
    // Five checks before the June raise at 970.87.
    EXPECT_DOUBLE_EQ(Client.YTDIncome(), 10854.35);

    // Hired on 10 June: the pay dates from the hire date to today.
    Client.SetRaises(0);
    Client.SetDOE(D(2026, 6, 10));
    EXPECT_DOUBLE_EQ(Client.YTDIncome(), 6000);
}

TEST_F(PersonFixture, SetRetireAgeDblPicksTheMonthOfThatAge)
{
    struct Case
    {
        TDateTime DOB;
        double Age;
        int RetireAgeInt;
        int RetireMonth;
    };
    const Case cases[] = {
        // 14 Mar 2030 + half a year: 13 Sep.
        {D(1965, 3, 14), 65.5, 65, 9},
        // 5 Sep 2030: a day below 10 counts for the month before.
        {D(1965, 3, 14), 65.48, 65, 8},
        // 5 Jan 2031: December.
        {D(1965, 7, 20), 65.463, 65, 12},
        // 18 Jan 2031.
        {D(1965, 7, 20), 65.5, 65, 1},
    };
    for (const Case& c : cases)
    {
        TRetireActMgr mgr;
        TTestPerson p(&mgr, csClient, nullptr);
        p.SetDOB(c.DOB);
        p.SetRetireAgeInt(60);
        p.SetRetireAgeDbl(c.Age);
        EXPECT_EQ(p.RetireAgeInt(), c.RetireAgeInt) << c.Age;
        EXPECT_EQ(p.RetireMonth(), c.RetireMonth) << c.Age;
    }

    // Within 0.01 of the current age nothing changes.
    Client.SetDOB(D(1965, 3, 14));
    Client.SetRetireAgeInt(65);
    Client.SetRetireMonth(6);
    Client.SetRetireAgeDbl(Client.RetireAgeDbl() + 0.009);
    EXPECT_EQ(Client.RetireMonth(), 6);
}

TEST_F(PersonFixture, SetRetireDateKeepsAgeAndMonth)
{
    Client.SetDOB(D(1965, 3, 14));
    Client.SetRetireDate(D(2031, 2, 28));
    EXPECT_EQ(Client.RetireAgeInt(), 65);
    EXPECT_EQ(Client.RetireMonth(), 2);
    EXPECT_DATE(Client.RetireDate(), D(2031, 2, 28));
}

TEST_F(PersonFixture, SettersNotifyOnlyRealChanges)
{
    ChangeCounter counter;
    Client.SetOnChange(counter.Event());
    Client.SetDOB(D(1965, 3, 14));
    Client.SetPayrollIncome(Currency(1000));
    Client.SetRaises(3);
    Client.SetFirstName(QStringLiteral("Ann"));
    ASSERT_EQ(counter.Count, 4);

    // The same values (money within a cent, doubles within 0.0001, names
    // without regard to case) are not changes.
    Client.SetDOB(D(1965, 3, 14));
    Client.SetPayrollIncome(Currency(1000.005));
    Client.SetRaises(3.00005);
    Client.SetFirstName(QStringLiteral("ANN"));
    EXPECT_EQ(counter.Count, 4);
    EXPECT_EQ(Client.FirstName(), QStringLiteral("Ann"));

    // While the manager is locked the person stays quiet but still marks
    // itself for an update.
    Mgr.Lock();
    Client.SetPayrollIncome(Currency(2000));
    Mgr.Unlock();
    EXPECT_EQ(counter.Count, 4);
    EXPECT_TRUE(Client.NeedsUpdate());
}

TEST_F(PersonFixture, DateSettersMarkTheDatesDirty)
{
    Client.SetDOB(D(1965, 3, 14));
    Client.RetireDate();
    ASSERT_FALSE(Client.DatesDirty());
    Client.SetRetireAgeInt(66);
    EXPECT_TRUE(Client.DatesDirty());
    Client.RetireDate();
    // Added years count for the dates only under the plus-years method;
    // the probability only under the percentile method.
    Client.SetRetireLifeExpectAddYears(3);
    Client.SetRetireLifeExpectProb(40);
    EXPECT_FALSE(Client.DatesDirty());
    Client.SetRetireLifeExpectMethod(lemPercentile);
    Client.RetireDate();
    Client.SetRetireLifeExpectProb(60);
    EXPECT_TRUE(Client.DatesDirty());
    // Rounded to two decimals.
    Client.SetRetireLifeExpectOffset(1.234);
    EXPECT_DOUBLE_EQ(Client.RetireLifeExpectOffset(), 1.23);
}

TEST_F(PersonFixture, FirstNameDefaultsByRole)
{
    TTestPerson spouse(&Mgr, csSpouse, &Life);
    struct Case
    {
        TRetirePersonBase* Person;
        QString Entered;
        QString Read;
    };
    const Case cases[] = {
        {&Client, QString(), QStringLiteral("Client")},
        {&Client, QStringLiteral("   "), QStringLiteral("Client")},
        {&spouse, QStringLiteral(" "), QStringLiteral("Spouse")},
        {&Client, QStringLiteral("Ann"), QStringLiteral("Ann")},
    };
    for (const Case& c : cases)
    {
        c.Person->SetFirstName(c.Entered);
        EXPECT_EQ(c.Person->FirstName(), c.Read);
    }
}

TEST_F(PersonFixture, SpouseDateOfBirthValidity)
{
    struct Case
    {
        TDateTime DOB;
        bool Valid;
    };
    const Case cases[] = {
        {D(1919, 12, 31), false}, {D(1920, 1, 1), true}, {D(2007, 1, 1), true}, {D(2007, 1, 2), false}};
    for (const Case& c : cases)
    {
        Client.SetSpousesDOB(c.DOB);
        EXPECT_EQ(Client.SpousesDOBValid(), c.Valid) << DateText(c.DOB).toStdString();
        EXPECT_EQ(Client.ShowSpouse(), c.Valid);
    }
    Client.SetSpousesDOB(D(1970, 1, 1));
    Client.InvalidateSpouseDOB();
    EXPECT_DATE(Client.SpousesDOB(), D(1919, 12, 31));
    EXPECT_EQ(Client.SpousesAge(), 0);
}

TEST_F(PersonFixture, RetireValuesHoldTheMonthEndsAndAges)
{
    Client.SetDOB(D(1962, 12, 10));
    Client.SetRetireAgeInt(65);
    Client.SetRetireMonth(12);
    Client.SetRetireLifeExpectMethod(lemAge);
    Client.SetRetireLifeExpectAgeData(75);
    TDatesAndAgesItems& values = Client.RetireValues();
    ASSERT_EQ(values.Count(), Client.RetireMonths() + 1);
    const TDatesAndAgesItem* first = values.Items(0);
    EXPECT_DATE(first->Date(), D(2027, 12, 31));
    EXPECT_EQ(first->Days(), 0);
    EXPECT_DOUBLE_EQ(first->Age(), Client.RetireAgeDbl());
    EXPECT_FALSE(first->LeapYear());

    // January 2028, a leap year: 31 days at 1/366.
    const TDatesAndAgesItem* january = values.Items(1);
    EXPECT_DATE(january->Date(), D(2028, 1, 31));
    EXPECT_EQ(january->Days(), 31);
    EXPECT_TRUE(january->LeapYear());
    EXPECT_DOUBLE_EQ(january->Age(), first->Age() + 31.0 / 366);
    const TDatesAndAgesItem* february = values.Items(2);
    EXPECT_DATE(february->Date(), D(2028, 2, 29));
    EXPECT_EQ(february->Days(), 29);
    // January 2029: a common year again.
    const TDatesAndAgesItem* later = values.Items(13);
    EXPECT_DATE(later->Date(), D(2029, 1, 31));
    EXPECT_FALSE(later->LeapYear());
    EXPECT_DOUBLE_EQ(later->Age(), values.Items(12)->Age() + 31.0 / 365);
    EXPECT_DATE(values.Items(values.Count() - 1)->Date(), Client.RetireLifeExpectDate());

    // Fewer entries after a shorter life expectancy.
    Client.SetRetireLifeExpectAgeData(70);
    EXPECT_EQ(Client.RetireValues().Count(), Client.RetireMonths() + 1);
    EXPECT_DATE(Client.RetireValues().Items(Client.RetireValues().Count() - 1)->Date(), Client.RetireLifeExpectDate());
}

TEST(DateDaysRaiseItems, KeepTheDateFields)
{
    TDateDaysRaiseItems items;
    TDateDaysRaiseItem* item = items.Add(D(2028, 2, 29), 29, true);
    EXPECT_EQ(items.Count(), 1);
    EXPECT_TRUE(item->DoRaise());
    EXPECT_EQ(item->Days(), 29);
    EXPECT_TRUE(item->LeapYear());
    EXPECT_EQ(item->Month(), 2);
    EXPECT_FALSE(items.Add(D(2027, 3, 31), 31, false)->LeapYear());
}

TEST(PersonLivingStatus, ReadFromThePersonsPointOfView)
{
    const TDateTime spouseEnd = D(2050, 6, 30);
    const TDateTime ownEnd = D(2055, 6, 30);
    struct Case
    {
        TDateTime SpouseEnd, OwnEnd, Date;
        TRetireLivingStatus Expected;
    };
    const Case cases[] = {
        {spouseEnd, ownEnd, D(2050, 6, 30), rlsBothAlive},   {spouseEnd, ownEnd, D(2050, 7, 31), rlsClientAlone},
        {spouseEnd, ownEnd, D(2055, 6, 30), rlsClientAlone}, {spouseEnd, ownEnd, D(2055, 7, 31), rlsBothAlive},
        {ownEnd, spouseEnd, D(2050, 7, 31), rlsSpouseAlone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRetirePersonBase::LivingStatusAt(c.SpouseEnd, c.OwnEnd, c.Date), c.Expected);
}

TEST_F(HouseholdFixture, DateOfBirthAndChangesReachTheOtherPerson)
{
    EXPECT_TRUE(Client.HasSpouse());
    EXPECT_EQ(Client.Spouse(), &Spouse);
    Spouse.SetDOB(D(1967, 8, 1));
    EXPECT_DATE(Client.SpousesDOB(), D(1967, 8, 1));
    Client.RetireMonthlyProratedIncome();
    ASSERT_FALSE(Client.NeedsUpdate());
    Spouse.SetRetireAgeInt(64);
    EXPECT_TRUE(Client.NeedsUpdate());
    EXPECT_DOUBLE_EQ(Client.SpousesAge(), Spouse.CurrentAge());

    // Without the flag the other person is not the household's spouse.
    Client.SetHasSpouse(false);
    EXPECT_FALSE(Client.HasSpouse());
    EXPECT_EQ(Client.Spouse(), &Spouse);
}

TEST_F(HouseholdFixture, TheSpousesEndSeenFromEitherPersonIsTheSpousesOwnEnd)
{
    Client.SetDOB(D(1965, 3, 14));
    Client.SetRetireAgeInt(65);
    Client.SetRetireMonth(6);   // 30 Jun 2030
    Spouse.SetDOB(D(1964, 9, 20));
    Spouse.SetRetireLifeExpectMethod(lemAge);
    Spouse.SetRetireLifeExpectAgeData(85);
    struct Case
    {
        int SpouseRetireAge;
        int SpouseRetireMonth;
    };
    // The spouse retiring two years before and two years after the client.
    const Case cases[] = {{63, 6}, {67, 6}};
    for (const Case& c : cases)
    {
        Spouse.SetRetireAgeInt(c.SpouseRetireAge);
        Spouse.SetRetireMonth(c.SpouseRetireMonth);
        const TDateTime spouseEnd = Spouse.RetireLifeExpectDate();
        const int months = CalendarMonthsBetween(spouseEnd, Client.RetireSpouseLifeExpectDate());
        EXPECT_LE(std::abs(months), 1) << c.SpouseRetireAge;
        const double yearsAfter = YOSYears360Between(Client.RetireDate(), spouseEnd);
        EXPECT_NEAR(Client.RetireSpouseLifeExpectYears(), yearsAfter, 0.02) << c.SpouseRetireAge;
        EXPECT_NEAR(Client.RetireSpouseLifeExpectAgeCalc(), Client.RetireSpouseAge() + yearsAfter, 0.02);
        EXPECT_DOUBLE_EQ(Client.SpousesLifeExpect(), Spouse.CurrentLifeExpect());
    }
}

TEST_F(PersonFixture, SpouseValuesWithoutASpousePerson)
{
    Client.SetDOB(D(1965, 3, 14));
    Client.SetRetireAgeInt(65);
    Client.SetRetireMonth(6);
    Client.SetRetireLifeExpectMethod(lemAge);
    Client.SetRetireLifeExpectAgeData(90);
    Client.SetSpousesDOB(D(1970, 3, 14));
    // The spouse is 60.2944 at the client's retirement and lives, by the
    // client's settings, to 90.
    EXPECT_DOUBLE_EQ(Client.RetireSpouseAge(), 60.2944);
    EXPECT_NEAR(Client.RetireSpouseLifeExpectYears(), 90 - 60.2944, 1e-9);
    EXPECT_NEAR(Client.RetireSpouseLifeExpectAgeCalc(), 90, 1e-9);
    EXPECT_DATE(Client.RetireSpouseLifeExpectDate(), D(2060, 3, 31));

    // Customised: the spouse's own method.
    Client.SetCustomizeSpouseLifeExpect(true);
    Client.SetRetireSpouseLifeExpectMethod(lemAge);
    Client.SetRetireSpouseLifeExpectAgeData(80);
    EXPECT_NEAR(Client.RetireSpouseLifeExpectAgeCalc(), 80, 1e-9);
    EXPECT_NEAR(Client.SpousesLifeExpect(), 80 - Client.SpousesAge(), 1e-9);

    // No valid date: no spouse values.
    Client.InvalidateSpouseDOB();
    EXPECT_EQ(Client.RetireSpouseLifeExpectYears(), 0);
    EXPECT_EQ(Client.RetireSpouseLifeExpectDate(), 0);
}

TEST_F(HouseholdFixture, MonthRecordOfEachPerson)
{
    Client.SetDOB(D(1955, 3, 14));
    Client.SetRetireAgeInt(70);
    Client.SetRetireMonth(6);   // 30 Jun 2025: now, 31 Dec 2026
    Client.SetRetireLifeExpectMethod(lemAge);
    Client.SetRetireLifeExpectAgeData(80);
    Spouse.SetDOB(D(1958, 5, 20));
    Spouse.SetRetireAgeInt(70);
    Spouse.SetRetireMonth(6);   // 30 Jun 2028
    Spouse.SetRetireLifeExpectMethod(lemAge);
    Spouse.SetRetireLifeExpectAgeData(90);

    TRetirePersonMonth rec;
    Client.InitPersonMonth(rec, D(2027, 1, 31), D(2026, 12, 31));
    EXPECT_EQ(rec.Person, &Client);
    EXPECT_EQ(rec.Year, 2027);
    EXPECT_EQ(rec.Month, 1);
    EXPECT_FALSE(rec.LeapYear);
    EXPECT_EQ(rec.Days, 31);
    EXPECT_EQ(rec.LivingStatus, rlsBothAlive);
    EXPECT_TRUE(rec.RetireStatus.Contains(csClient));
    EXPECT_FALSE(rec.RetireStatus.Contains(csSpouse));
    EXPECT_DOUBLE_EQ(rec.Age, Years360Between(D(2027, 1, 31), D(1955, 3, 14)));
    EXPECT_DOUBLE_EQ(rec.EOYAge, Years360Between(D(2027, 12, 31), D(1955, 3, 14)));
    EXPECT_DOUBLE_EQ(rec.SpouseAge, Years360Between(D(2027, 1, 31), D(1958, 5, 20)));
    EXPECT_DOUBLE_EQ(rec.YearsRetired, Years360Between(D(2027, 1, 31), Client.RetireDate()));
    EXPECT_EQ(rec.RMDBirthYear, 1955);
    // 72.79 at the end of 2027, 73.79 at the end of 2028 (start age 73).
    EXPECT_FALSE(rec.RMDRequired);
    Client.InitPersonMonth(rec, D(2028, 1, 31), D(2027, 12, 31));
    EXPECT_TRUE(rec.RMDRequired);
    EXPECT_TRUE(rec.LeapYear);

    // After the client's end the spouse lives on: seen from the client the
    // spouse is alone, and the year's RMD is the spouse's.
    const TDateTime after = LastDayOfMonthAfter(2, Client.RetireLifeExpectDate());
    Client.InitPersonMonth(rec, after, LastDayOfPriorMonth(after));
    EXPECT_EQ(rec.LivingStatus, rlsSpouseAlone);
    EXPECT_EQ(rec.RMDBirthYear, 1958);
    EXPECT_DOUBLE_EQ(rec.RMDAge, rec.SpouseEOYAge);
    // Seen from the spouse the same month has the spouse ("client") alone.
    Spouse.InitPersonMonth(rec, after, LastDayOfPriorMonth(after));
    EXPECT_EQ(rec.LivingStatus, rlsClientAlone);
    EXPECT_EQ(rec.RMDBirthYear, 1958);
}

TEST_F(HouseholdFixture, AssignCopiesValuesButNotTheLinks)
{
    ChangeCounter counter;
    Client.SetOnChange(counter.Event());
    Client.SetDOB(D(1965, 3, 14));
    Client.SetRetireAgeInt(66);
    Client.SetFirstName(QStringLiteral("Ann"));
    Client.SetPayrollIncome(Currency(1234.56));
    Client.SetRaises(2.5);
    Client.SetPayPerYear(26);
    Client.SetRetireLifeExpectMethod(lemAge);
    Client.SetRetireLifeExpectAgeData(91);
    Client.PlanHistory().AddTier(D(1990, 1, 1), D(2000, 12, 31), 50);
    Client.AddIncomeSchedule().Add(3);

    TRetireActMgr other;
    TTestPerson copy(&other, csClient, &Life);
    ChangeCounter copyCounter;
    copy.SetOnChange(copyCounter.Event());
    copy.Assign(Client);
    EXPECT_EQ(copy.FirstName(), QStringLiteral("Ann"));
    EXPECT_DATE(copy.DOB(), D(1965, 3, 14));
    EXPECT_EQ(copy.RetireAgeInt(), 66);
    EXPECT_EQ(copy.PayrollIncome(), Currency(1234.56));
    EXPECT_DOUBLE_EQ(copy.RaiseFactor(), 1.025);
    EXPECT_EQ(copy.PayPerYear(), 26);
    EXPECT_EQ(copy.PaySchedule().Count(), 26);
    EXPECT_DATE(copy.RetireLifeExpectDate(), Client.RetireLifeExpectDate());
    EXPECT_EQ(copy.RetireValues().Count(), Client.RetireValues().Count());
    EXPECT_EQ(copy.PlanHistory().Count(), 1);
    ASSERT_EQ(copy.AddIncomeSchedule().Count(), 1);
    EXPECT_EQ(copy.AddIncomeSchedule()[0], 3);
    EXPECT_EQ(copy.ActMgr(), &other);
    EXPECT_EQ(copy.Spouse(), nullptr);
    EXPECT_EQ(copyCounter.Count, 0);
    copy.SetPayrollIncome(Currency(1));
    EXPECT_EQ(copyCounter.Count, 1);
}

TEST_F(PersonFixture, UpdateAsksForThePlanValuesAndReportsTheRecalculation)
{
    int recalculated = 0;
    Client.SetOnRecalculated(TNotifyEvent(
        &recalculated, [&recalculated](void*) { ++recalculated; }, "count"));
    Client.SetPayrollIncome(Currency(100));
    Client.RetireMonthlyProratedIncome();
    Client.RetireAnnualIncome();
    EXPECT_EQ(recalculated, 1);
    EXPECT_EQ(Client.PlanValueUpdates, 1);
    // An employment history change asks for a new update.
    Client.PlanHistory().AddTier(D(2000, 1, 1), -1, 50);
    EXPECT_TRUE(Client.NeedsUpdate());
    Client.RetireMonthlyProratedIncome();
    EXPECT_EQ(recalculated, 2);
}

TEST_F(PersonFixture, ServiceYearsOfTheTestPerson)
{
    Client.SetDOB(D(1965, 3, 14));
    Client.SetDOE(D(2000, 1, 1));
    // No history: whole years from the employment start.
    EXPECT_DOUBLE_EQ(Client.YOSThrough(D(2009, 12, 31)), 10);
    EXPECT_DATE(Client.DateAtYOS(10), D(2010, 1, 1));
    // The service date method counts from the day after the entered date.
    Client.SetYOSDate(D(2004, 12, 31));
    Client.SetYOSMethod(rymDateYOS);
    EXPECT_DATE(Client.PlanHistory().StartDate(), D(2005, 1, 1));
    EXPECT_DOUBLE_EQ(Client.YOSThrough(D(2009, 12, 31)), 5);
    Client.SetYOSMethod(rymDOE);
    EXPECT_DATE(Client.PlanHistory().StartDate(), D(2000, 1, 1));
}

TEST(PersonAccounts, ChangesReachThePersonsAccountsAndTheLinksAreUndone)
{
    TFixedClock clock(D(2026, 12, 16));
    TRetireActMgr mgr;
    TLifeExpectancyValues life;
    auto person = std::make_unique<TTestPerson>(&mgr, csClient, &life);
    TTestAccount kept(&mgr, person.get());
    {
        TTestAccount gone(&mgr, person.get());
        ASSERT_EQ(person->Accounts().Count(), 2);
        const int before = kept.ChangeNotices;
        person->SetPayrollIncome(Currency(100));
        EXPECT_EQ(kept.ChangeNotices, before + 1);
        EXPECT_EQ(gone.ChangeNotices, before + 1);
    }
    // An account going away leaves the person's list.
    ASSERT_EQ(person->Accounts().Count(), 1);
    EXPECT_EQ(person->Accounts()[0], &kept);

    // A person going away leaves its accounts without a person.
    person.reset();
    EXPECT_EQ(kept.Person(), nullptr);
    EXPECT_EQ(mgr.Client(), nullptr);
}
