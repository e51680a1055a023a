// Contribution configuration: yearly increases, scheduled changes and their
// INI text, the per-paycheck maximum and the elective contribution.
#include "engine/accounts/ContribConfig.h"

#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/tests/FakeCashAccount.h"
#include "engine/accounts/tests/TestPerson.h"
#include "engine/rules/LifeExpectancy.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include <gtest/gtest.h>

namespace {

struct Counter
{
    int Count = 0;
    TNotifyEvent Event()
    {
        return TNotifyEvent(
            this, [this](void*) { ++Count; }, "Counter");
    }
};

// Today is 16 December 2026; the person was born 15 June 1970.
class ContribFixture : public ::testing::Test
{
protected:
    ContribFixture() { Person.SetDOB(D(1970, 6, 15)); }

    TFixedClock Clock{D(2026, 12, 16)};
    TRetireActMgr Mgr;
    TLifeExpectancyValues Life;
    TTestPerson Person{&Mgr, csClient, &Life};
    Counter Changes;
    TCustomContribConfig Config{&Person, Changes.Event()};

    TContribChangeEvent* AddDated(TDateTime aDate, TRetireActDepMethod aMethod, double aPercent, Currency aDollar)
    {
        Config.SetChangeMethodID(ccetDate);
        return Config.Events().AddEvent(ccetDate, aMethod, aPercent, aDollar, aDate);
    }
};

}   // namespace

// ---------------------------------------------------------------- maximum

TEST(MaxContribMgr, ShareOfTheAnnualLimitPerPaycheck)
{
    struct Case
    {
        int PerYear;
        Currency Limit;
        double Percent;
        Currency Expected;
    };
    const Case cases[] = {
        {26, Currency(23000), 1, Currency(884.62)},
        {12, Currency(23000), 1, Currency(1916.67)},
        {24, Currency(23000), 0.5, Currency(479.17)},
        {0, Currency(23000), 1, Currency(23000)},
        {0, Currency::FromString(QStringLiteral("1234.565")), 0.5, Currency::FromString(QStringLiteral("1234.56"))},
        {12, Currency(), 1, Currency()},
        {12, Currency(-250), 1, Currency(-250)},
    };
    for (const Case& c : cases)
    {
        TMaxContribMgr mgr;
        mgr.SetContribPerYear(c.PerYear);
        EXPECT_EQ(mgr.GetContrib(c.Limit, c.Percent), c.Expected) << c.PerYear << " " << c.Percent;
    }
    TMaxContribMgr mgr;
    EXPECT_EQ(mgr.ContribPerYear(), 12);
    mgr.SetContribPerYear(0);
    EXPECT_EQ(mgr.ContribPerYearInverse(), 1);
    TMaxContribMgr copy;
    mgr.SetContribPerYear(52);
    copy.Assign(mgr);
    EXPECT_EQ(copy.ContribPerYear(), 52);
    EXPECT_DOUBLE_EQ(copy.ContribPerYearInverse(), 1.0 / 52);
}

// ---------------------------------------------------- elective contribution

TEST(CalcElectiveContribValue, IncreasesLimitsAndCaps)
{
    struct Case
    {
        const char* Name;
        TRetireActDepMethod Method;
        double Percent;
        Currency Dollar;
        TSavingsActDepIncMethod IncMethod;
        double IncStep;   // percentage points, or dollars
        double IncPercentage;
        TSavingsActIncLimiitMethod Limit;
        int IncYears;
        double MaxInc;
        double MaxContrib;   // 0: no cap
        TDateTime Date;
        Currency Expected;
    };
    // Increases on 1 January, counted from 15 January 2027: three by
    // 1 March 2030, five by 1 March 2032.
    const TDateTime three = D(2030, 3, 1);
    const TDateTime five = D(2032, 3, 1);
    const Case cases[] = {
        {"percent of pay", radmPercentOfPay, 10, Currency(), sadimNone, 0, 0, saditYears, 0, 0, 0, five, Currency(200)},
        {"percent above 90 is cut", radmPercentOfPay, 95, Currency(), sadimNone, 0, 0, saditYears, 0, 0, 0, five,
         Currency(1800)},
        {"percent increased to 95 is capped at 90", radmPercentOfPay, 80, Currency(), sadimIncContribValue, 5, 0,
         saditYears, 5, 0, 0, three, Currency(1800)},
        {"percent compounded", radmPercentOfPay, 6, Currency(), sadimIncContribPercent, 0, 50, saditYears, 1, 0, 0,
         three, Currency(180)},
        {"dollars 100 to 130 in three increases", radmDollar, 0, Currency(100), sadimIncContribValue, 10, 0, saditYears,
         3, 0, 0, five, Currency(130)},
        {"dollars compounded twice", radmDollar, 0, Currency(100), sadimIncContribPercent, 0, 10, saditYears, 2, 0, 0,
         five, Currency(121)},
        {"total increase limited", radmDollar, 0, Currency(100), sadimIncContribValue, 10, 0, saditMaxIncrease, 0, 25,
         0, five, Currency(125)},
        {"capped contribution", radmDollar, 0, Currency(100), sadimIncContribValue, 10, 0, saditYears, 5, 0, 120, five,
         Currency(120)},
        {"no limit set: no increase", radmDollar, 0, Currency(100), sadimIncContribValue, 10, 0, saditYears, 0, 0, 0,
         five, Currency(100)},
        {"before the base date: no increase", radmDollar, 0, Currency(100), sadimIncContribValue, 10, 0, saditYears, 5,
         0, 0, D(2026, 6, 1), Currency(100)},
        {"customised changes: no increase", radmDollar, 0, Currency(100), sadimCustomize, 10, 0, saditYears, 5, 0, 0,
         five, Currency(100)},
    };
    TMaxContribMgr maxMgr;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TCashContribDepositInc inc;
        inc.SetIncDate(D(2020, 1, 1));
        inc.SetMethod(c.IncMethod);
        inc.SetIncPercent(c.IncStep);
        inc.SetIncDollar(Currency(c.IncStep));
        inc.SetIncPercentage(c.IncPercentage);
        inc.SetIncLimitMethod(c.Limit);
        inc.SetIncYears(c.IncYears);
        inc.SetMaxIncValue(c.MaxInc);
        inc.SetHasMaxContrib(c.MaxContrib > 0);
        inc.SetMaxContrib(c.MaxContrib);
        EXPECT_EQ(TCalcContributionValue::CalcElectiveContribValue(c.Date, D(2027, 1, 15), Currency(23000),
                                                                   Currency(2000), Currency(), c.Method, c.Percent,
                                                                   c.Dollar, &inc, 100, maxMgr),
                  c.Expected);
    }
    // Without increase settings.
    EXPECT_EQ(TCalcContributionValue::CalcElectiveContribValue(five, D(2027, 1, 15), Currency(23000), Currency(1000),
                                                               Currency(), radmPercentOfPay, 95, Currency(), nullptr,
                                                               100, maxMgr),
              Currency(900));
}

TEST(CalcElectiveContribValue, MaximumIsTheLimitsShare)
{
    struct Case
    {
        double PercentOfMax;
        Currency Other;
        Currency Expected;
    };
    const Case cases[] = {
        {50, Currency(), Currency(1000)},
        // Other deposits count only against the whole maximum.
        {50, Currency(500), Currency(1000)},
        {100, Currency(500), Currency(1500)},
        {100, Currency(3000), Currency()},
        {150, Currency(), Currency(2000)},
    };
    TMaxContribMgr maxMgr;
    for (const Case& c : cases)
        EXPECT_EQ(TCalcContributionValue::CalcElectiveContribValue(D(2027, 1, 31), D(2027, 1, 1), Currency(24000),
                                                                   Currency(5000), c.Other, radmMaximum, 10,
                                                                   Currency(10), nullptr, c.PercentOfMax, maxMgr),
                  c.Expected)
            << c.PercentOfMax;
}

TEST(CalcElectiveContribValue, AnUnknownMethodRaises)
{
    TMaxContribMgr maxMgr;
    try
    {
        TCalcContributionValue::CalcElectiveContribValue(D(2027, 1, 31), D(2027, 1, 1), Currency(24000), Currency(5000),
                                                         Currency(), static_cast<TRetireActDepMethod>(3), 10,
                                                         Currency(10), nullptr, 100, maxMgr);
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("unknown value for aContribMethod: 3"));
    }
}

// --------------------------------------------------------- deposit increase

TEST(CashContribDepositInc, SettersNotifyChangesAndDecodeTheAnniversary)
{
    Counter changes;
    TCashContribDepositInc inc(changes.Event());
    inc.SetIncDate(D(2024, 4, 15));
    EXPECT_EQ(inc.IncMonth(), 4);
    EXPECT_EQ(inc.IncDay(), 15);
    inc.SetIncDollar(Currency(10));
    inc.SetIncPercent(1.5);
    EXPECT_EQ(changes.Count, 3);
    // Unchanged within a cent or 0.0001.
    inc.SetIncDate(D(2024, 4, 15));
    inc.SetIncDollar(Currency(10.004));
    inc.SetIncPercent(1.50005);
    EXPECT_EQ(changes.Count, 3);
    EXPECT_DOUBLE_EQ(inc.IncValue(radmPercentOfPay), 1.5);
    EXPECT_DOUBLE_EQ(inc.IncValue(radmDollar), 10);
    EXPECT_EQ(inc.IncValue(radmMaximum), 0);

    TCashContribDepositInc copy;
    copy.Assign(inc);
    EXPECT_TRUE(copy.Equals(inc));
    EXPECT_EQ(copy.IncMonth(), 4);
    copy.SetIncPercent(2);
    EXPECT_FALSE(copy.Equals(inc));
    EXPECT_EQ(changes.Count, 3);   // the copy has its own handler

    inc.Clear();
    EXPECT_EQ(inc.Method(), sadimNone);
    EXPECT_EQ(inc.IncDollar(), Currency());
    EXPECT_EQ(inc.EndDate(), 0);
    EXPECT_EQ(changes.Count, 3);
}

TEST(CashContribDepositInc, HasDepositIncrease)
{
    struct Case
    {
        const char* Name;
        TSavingsActDepIncMethod Method;
        TRetireActDepMethod ContribMethod;
        double Raises;
        double ContribValue;
        int IncYears;
        bool WithEvents;
        bool Expected;
    };
    const Case cases[] = {
        {"no method", sadimNone, radmPercentOfPay, 3, 5, 3, true, false},
        {"percent of pay with raises", sadimIncContribPercent, radmPercentOfPay, 3, 0, 0, false, true},
        {"percent step, limited", sadimIncContribValue, radmPercentOfPay, 0, 5, 3, false, true},
        {"percent step, unlimited", sadimIncContribValue, radmPercentOfPay, 0, 5, 0, false, false},
        {"dollar step, limited", sadimIncContribValue, radmDollar, 3, 100, 3, false, true},
        {"compound on nothing", sadimIncContribPercent, radmDollar, 0, 0, 3, false, false},
        {"compound on dollars", sadimIncContribPercent, radmDollar, 0, 100, 3, false, true},
        {"customised with events", sadimCustomize, radmDollar, 0, 100, 0, true, true},
        {"customised without events", sadimCustomize, radmDollar, 0, 100, 0, false, false},
        {"maximum", sadimIncContribValue, radmMaximum, 3, 100, 3, true, false},
    };
    TFixedClock clock(D(2026, 12, 16));
    TCustomContribConfig config(nullptr, {});
    config.SetChangeMethodID(ccetDate);
    config.Events().Add();
    for (const Case& c : cases)
    {
        TCashContribDepositInc inc;
        inc.SetMethod(c.Method);
        inc.SetIncPercent(1);
        inc.SetIncDollar(Currency(10));
        inc.SetIncPercentage(3);
        inc.SetIncYears(c.IncYears);
        EXPECT_EQ(inc.HasDepositIncrease(c.Raises, c.ContribMethod, c.ContribValue,
                                         c.WithEvents ? &config.Events() : nullptr),
                  c.Expected)
            << c.Name;
    }
}

// ----------------------------------------------------------- change events

TEST_F(ContribFixture, NewEventsStartAtTheLaterOfTodayAndTheLastEvent)
{
    Config.SetChangeEventType(ccetAge);
    TContribChangeEvent* first = Config.Events().Add();
    // 56.50 today; that age is reached on 14 December 2026.
    EXPECT_DOUBLE_EQ(first->Age(), 56.5);
    EXPECT_EQ(first->Date(), D(2026, 12, 14));
    EXPECT_EQ(first->CalendarYear(), 2026);
    EXPECT_EQ(first->PercentContrib(), 0);
    EXPECT_EQ(first->DollarContrib(), Currency());

    first->SetAge(60);
    EXPECT_EQ(first->Date(), D(2030, 6, 15));
    EXPECT_EQ(first->CalendarYear(), 2030);
    EXPECT_NEAR(first->Years(), 1259.0 / 360, 1e-12);
    TContribChangeEvent* second = Config.Events().Add();
    EXPECT_DOUBLE_EQ(second->Age(), 60);
    EXPECT_EQ(Config.Events().Count(), 2);
    EXPECT_TRUE(Config.Events().Sorted());

    // By calendar year, by date and by years from today. Leaving the
    // calendar-year kind moves every event to 1 January of its year.
    Config.SetChangeEventType(ccetCalendarYear);
    EXPECT_EQ(Config.Events().Add()->CalendarYear(), 2030);
    Config.SetChangeEventType(ccetDate);
    EXPECT_EQ(Config.Events().Add()->Date(), D(2030, 1, 1));
    Config.SetChangeEventType(ccetYears);
    // 3.04 years from today, to one decimal.
    EXPECT_DOUBLE_EQ(Config.Events().Add()->Years(), 3.0);

    // Without a person an age trigger starts at 40.
    TCustomContribConfig bare(nullptr, {});
    EXPECT_EQ(bare.Events().Add()->Age(), 40);
}

TEST_F(ContribFixture, ATriggerChangeMovesTheEventIntoPlace)
{
    Config.SetChangeEventType(ccetAge);
    TContribChangeEvent* a = Config.Events().Add();
    a->SetAge(62);
    TContribChangeEvent* b = Config.Events().Add();
    b->SetAge(58);
    ASSERT_EQ(Config.Events().Count(), 2);
    EXPECT_EQ(Config.Events()[0], b);
    EXPECT_EQ(Config.Events()[1], a);
    EXPECT_EQ(b->Date(), D(2028, 6, 15));

    // Calendar-year triggers start on 1 January.
    Config.SetChangeEventType(ccetCalendarYear);
    a->SetCalendarYear(2027);
    EXPECT_EQ(a->Date(), D(2027, 1, 1));
    EXPECT_DOUBLE_EQ(a->Age(), 56.54);
    EXPECT_EQ(Config.Events()[0], a);
}

TEST_F(ContribFixture, EventChangesReachTheConfiguration)
{
    TContribChangeEvent* e = AddDated(D(2030, 1, 1), radmPercentOfPay, 5, Currency());
    const int before = Changes.Count;
    e->SetPercentContrib(6);
    e->SetContribMethod(radmDollar);
    e->IncInfo().SetIncYears(2);
    EXPECT_EQ(Changes.Count, before + 3);
    e->SetPercentContrib(6.00001);
    EXPECT_EQ(Changes.Count, before + 3);
}

TEST_F(ContribFixture, ContribValueFollowsTheMethod)
{
    TContribChangeEvent* e = AddDated(D(2030, 1, 1), radmPercentOfPay, 5, Currency(50));
    EXPECT_EQ(e->ContribValue(), 5);
    e->SetContribValue(7);
    EXPECT_EQ(e->PercentContrib(), 7);
    e->SetContribMethod(radmDollar);
    EXPECT_EQ(e->ContribValue(), 50);
    e->SetContribValue(12.34567);
    EXPECT_EQ(e->DollarContrib(), Currency::FromRaw(123457));
    EXPECT_EQ(e->PercentContrib(), 7);
    e->SetContribMethod(radmMaximum);
    EXPECT_EQ(e->ContribValue(), 0);
    e->SetContribValue(99);
    EXPECT_EQ(e->PercentContrib(), 7);
    EXPECT_EQ(e->DollarContrib(), Currency::FromRaw(123457));
}

TEST_F(ContribFixture, SortPutsAlwaysFirstLastOnTheSameDayThenSmallerValues)
{
    TContribChangeEvent* flagged = AddDated(D(2030, 1, 1), radmPercentOfPay, 1, Currency());
    TContribChangeEvent* five = AddDated(D(2030, 1, 1), radmPercentOfPay, 5, Currency());
    TContribChangeEvent* three = AddDated(D(2030, 1, 1), radmPercentOfPay, 3, Currency());
    TContribChangeEvent* earlier = AddDated(D(2029, 1, 1), radmPercentOfPay, 9, Currency());
    flagged->SetAlwaysFirst(true);
    Config.Events().Sort();
    const TContribChangeEvent* expected[] = {earlier, three, five, flagged};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Config.Events()[i], expected[i]) << i;
}

TEST_F(ContribFixture, EventForADate)
{
    TContribChangeEvent* first = AddDated(D(2028, 1, 1), radmPercentOfPay, 5, Currency());
    TContribChangeEvent* second = AddDated(D(2030, 1, 1), radmDollar, 0, Currency(200));
    struct Case
    {
        TDateTime Date;
        TContribChangeEvent* Expected;
    };
    const Case cases[] = {
        {D(2027, 12, 31), nullptr}, {D(2028, 1, 1), first},  {D(2029, 6, 30), first},
        {D(2030, 1, 1), second},    {D(2040, 1, 1), second},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Config.Events().GetEventForDate(c.Date), c.Expected) << c.Date;
    EXPECT_TRUE(Config.Events().UsesContribMethod(radmDollar));
    EXPECT_FALSE(Config.Events().UsesContribMethod(radmMaximum));
}

TEST_F(ContribFixture, ChangeEventTypeRecomputesTheEventsUnderTheOldTypeFirst)
{
    Config.SetChangeEventType(ccetYears);
    TContribChangeEvent* e = Config.Events().Add();
    e->SetYears(2);
    ASSERT_EQ(e->Date(), D(2028, 12, 16));

    // A month later the same type changes nothing.
    Clock.Set(D(2027, 1, 16));
    Config.SetChangeEventType(ccetYears);
    EXPECT_EQ(e->Date(), D(2028, 12, 16));

    // Another type first brings the event up to date as years from today.
    Config.SetChangeEventType(ccetDate);
    EXPECT_EQ(Config.ChangeEventType(), ccetDate);
    EXPECT_EQ(e->Date(), D(2029, 1, 16));
    EXPECT_EQ(e->Years(), 2);

    // The stored kind is 0..3.
    Config.SetChangeMethodID(7);
    EXPECT_EQ(Config.ChangeMethodID(), 0);
    Config.SetChangeMethodID(-1);
    EXPECT_EQ(Config.ChangeEventType(), ccetAge);
}

TEST_F(ContribFixture, APersonGivesAgeTriggersTheirDates)
{
    TCustomContribConfig config(nullptr, {});
    config.SetChangeEventType(ccetAge);
    TContribChangeEvent* e = config.Events().Add();
    e->SetDate(D(2029, 3, 1));
    e->SetAge(55);
    // Without a person an age gives no date: the date stays.
    EXPECT_EQ(e->Date(), D(2029, 3, 1));
    config.SetPerson(&Person);
    EXPECT_EQ(e->Date(), D(2025, 6, 15));
    EXPECT_EQ(e->CalendarYear(), 2025);
}

TEST_F(ContribFixture, ListsCompareAndCopyByPosition)
{
    AddDated(D(2028, 1, 1), radmPercentOfPay, 5, Currency());
    AddDated(D(2029, 1, 1), radmDollar, 0, Currency(150));
    AddDated(D(2030, 1, 1), radmMaximum, 0, Currency());

    TCustomContribConfig copy(&Person, {});
    copy.Events().Add();
    copy.Assign(Config);
    EXPECT_EQ(copy.ChangeEventType(), ccetDate);
    ASSERT_EQ(copy.Events().Count(), 3);
    EXPECT_FALSE(copy.Events().ListsDiffer(Config.Events()));
    EXPECT_EQ(copy.Events()[1]->DollarContrib(), Currency(150));

    copy.Events()[2]->IncInfo().SetIncYears(4);
    EXPECT_TRUE(copy.Events().ListsDiffer(Config.Events()));
    copy.Events().Delete(2);
    EXPECT_TRUE(copy.Events().ListsDiffer(Config.Events()));

    TCustomContribConfig smaller(&Person, {});
    smaller.SetChangeMethodID(ccetDate);
    smaller.Events().Add();
    Config.Assign(smaller);
    EXPECT_EQ(Config.Events().Count(), 1);

    Config.Events().SetIncDate(D(2020, 7, 4));
    EXPECT_EQ(Config.Events()[0]->IncInfo().IncMonth(), 7);
    Config.Clear();
    EXPECT_EQ(Config.Events().Count(), 0);
    EXPECT_EQ(Config.ChangeMethodID(), 0);
}

// ------------------------------------------------------------- INI text

TEST_F(ContribFixture, LoadingReadsTheOlderMethodKeyAndSkipsBadItems)
{
    const QString text = QStringLiteral("[Main]\r\nCount=4\r\n"
                                        "[Item_0]\r\nAge=60\r\nMethod=1\r\n"
                                        "[Item_1]\r\nAge=62\r\nContribMethod=3\r\nPercent=5\r\n"
                                        "[Item_2]\r\nAge=65\r\nContribMethod=0\r\nPercent=8\r\nDollar=0\r\n"
                                        "[Item_3]\r\nAge=58\r\nMethod=0\r\nPercent=4\r\n");
    TContribChangeEvents& events = Config.Events();
    // "Method" 1 is the maximum whatever the account's method; "Method" 0 is
    // the account's method (here dollars, and the item has none: skipped);
    // "ContribMethod" 3 is skipped.
    events.LoadFromString(radmDollar, ccetAge, text);
    EXPECT_FALSE(events.Loading());
    ASSERT_EQ(events.Count(), 2);
    EXPECT_DOUBLE_EQ(events[0]->Age(), 60);
    EXPECT_EQ(events[0]->ContribMethod(), radmMaximum);
    EXPECT_EQ(events[0]->Date(), D(2030, 6, 15));
    EXPECT_DOUBLE_EQ(events[1]->Age(), 65);
    EXPECT_EQ(events[1]->ContribMethod(), radmPercentOfPay);
    EXPECT_DOUBLE_EQ(events[1]->PercentContrib(), 8);

    // Loading again replaces the events; with a percent account the fourth
    // item has its percent.
    events.LoadFromString(radmPercentOfPay, ccetAge, text);
    ASSERT_EQ(events.Count(), 3);
    EXPECT_DOUBLE_EQ(events[0]->Age(), 58);
    EXPECT_EQ(events[0]->ContribMethod(), radmPercentOfPay);
    EXPECT_DOUBLE_EQ(events[0]->PercentContrib(), 4);
}

TEST_F(ContribFixture, ADamagedTextLoadsWhatItCan)
{
    const QString text = QStringLiteral("[Main]\nCount=1000000000\nnot a key at all\n"
                                        "[Item_0]\nAge=abc\nContribMethod=0\nPercent=5\n"
                                        "[Item_1]\nAge=1e300\nContribMethod=1\nDollar=50\n"
                                        "[Item_2]\nAge=63\nContribMethod=1\nDollar=1e30\n"
                                        "[Item_3]\nAge=64\nContribMethod=x\nPercent=5\n"
                                        "[Item_4]\nAge=66\nContribMethod=0\nPercent=7\n"
                                        "[Item_5]\nAge=-1\nContribMethod=0\nPercent=7\n"
                                        "[Item_6]\nAge=67\nContribMethod=0\n");
    Config.Events().LoadFromString(radmPercentOfPay, ccetAge, text);
    ASSERT_EQ(Config.Events().Count(), 1);
    EXPECT_DOUBLE_EQ(Config.Events()[0]->Age(), 66);
    EXPECT_DOUBLE_EQ(Config.Events()[0]->PercentContrib(), 7);

    const QString garbage[] = {
        QString(), QStringLiteral("no ini here"), QStringLiteral("[Main]\nCount=-5\n"),
        QStringLiteral("[Item_0]\nDate=99999999999\nContribMethod=1\nDollar=5\n[Main]\nCount=1")};
    for (const QString& g : garbage)
    {
        Config.Events().LoadFromString(radmDollar, ccetDate, g);
        EXPECT_EQ(Config.Events().Count(), 0) << g.toStdString();
    }
}

TEST_F(ContribFixture, SavedTextHoldsTheTriggerMethodAndValuesAndLoadsBack)
{
    struct Case
    {
        TContribChangesEventTypes Kind;
        const char* Key;
        double Values[2];
    };
    const Case cases[] = {
        {ccetAge, "Age", {58.5, 62}},
        {ccetCalendarYear, "Year", {2028, 2031}},
        {ccetDate, "Date", {D(2028, 3, 15), D(2031, 7, 1)}},
        {ccetYears, "Years", {1.5, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Key);
        TCustomContribConfig source(&Person, {});
        source.SetChangeEventType(c.Kind);
        source.Events().AddEvent(c.Kind, radmPercentOfPay, 6.5, Currency(), c.Values[0]);
        source.Events().AddEvent(c.Kind, radmDollar, 0, Currency(150.5), c.Values[1]);
        QString text;
        source.Events().SaveToString(c.Kind, text);

        TMemIniFile ini;
        ini.SetText(text);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Count"), 0), 2);
        QStringList keys;
        ini.ReadSection(QStringLiteral("Item_1"), keys);
        EXPECT_EQ(keys, QStringList({QString::fromLatin1(c.Key), QStringLiteral("ContribMethod"),
                                     QStringLiteral("Percent"), QStringLiteral("Dollar")}));
        EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("Item_1"), QString::fromLatin1(c.Key), -1), c.Values[1]);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Item_1"), QStringLiteral("ContribMethod"), -1), 1);
        EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("Item_1"), QStringLiteral("Dollar"), -1), 150.5);
        EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("Item_0"), QStringLiteral("Percent"), -1), 6.5);

        TCustomContribConfig loaded(&Person, {});
        loaded.SetChangeEventType(c.Kind);
        loaded.Events().LoadFromString(radmPercentOfPay, c.Kind, text);
        EXPECT_FALSE(loaded.Events().ListsDiffer(source.Events()));
    }
}

// ----------------------------------------------------------- account list

TEST(ICashAccountList, SumsBalancesAndContributionPercents)
{
    TFakeCashAccount percent(radmPercentOfPay, 6, Currency(999), Currency(1000));
    TFakeCashAccount dollar(radmDollar, 99, Currency(100), Currency(2000.5));
    TFakeCashAccount maximum(radmMaximum, 99, Currency(999), Currency(3000));
    TICashAccountList list;
    list.push_back(&percent);
    list.push_back(&dollar);
    list.push_back(&maximum);
    EXPECT_EQ(list.RetireBalance(), Currency(6000.5));
    // 100 of 3,000 is 3.3333 percent (four decimals).
    EXPECT_DOUBLE_EQ(list.GetTotalPercent(Currency(3000)), 6 + 3.3333);
    EXPECT_DOUBLE_EQ(list.GetTotalPercent(Currency()), 6);
    EXPECT_EQ(TICashAccountList().RetireBalance(), Currency());
}
