// The percent need model: each person's need as a percent of that person's
// pay at retirement, by the household's situation (three percents) or by
// an event schedule, the percent offset, the level change of the whole
// model, the schedule's INI form and the failures of a damaged schedule.
#include "engine/needs/PercentNeedModel.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include "core/DateRoutines.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/needs/CustomExpenses.h"
#include "platform/trace/Trace.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A client without spouse (today 15 June 2027) earning 5,000.00 a month,
// retiring at the end of March 2030 and living to 90.
struct TEarningSingleHousehold
{
    // The client's figures are birth date, retirement age, retirement month and life expectancy
    // age. Born in March 1965 and retiring at 65 in month 3 gives 31 March 2030, which the first
    // test asserts before relying on it.
    TEarningSingleHousehold() : Home(EncodeDate(2027, 6, 15)), Months(rmtMonthly, &Home.Mgr, nullptr)
    {
        TTestPerson& client = Home.AddClient(EncodeDate(1965, 3, 14), 65, 3, 90);
        // Twelve pays a year make the payroll income a monthly amount, so 5,000.00 is directly the
        // base of a month's need.
        client.SetPayPerYear(12);
        client.SetPayrollIncome(Money(5000));
    }
    // Home stands before Months because members are built in declaration order and destroyed in
    // reverse: Months is given the address of Home.Mgr and must not outlive it.
    TTestHousehold Home;
    TRetireIncomeNeeds Months;
};

// A couple (today 15 June 2026): the client earns 6,000.00 a month, retires
// at the end of June 2030 and lives to 80; the spouse earns 4,000.00,
// retires two years later and lives to 95.
struct TEarningCoupleHousehold
{
    // Both retire at 66 in June, the client in 1964 + 66 = 2030 and the spouse in 1966 + 66 =
    // 2032, which leaves two years in which only one of them is retired.
    TEarningCoupleHousehold() : Home(EncodeDate(2026, 6, 15)), Months(rmtMonthly, &Home.Mgr, nullptr)
    {
        TTestPerson& client = Home.AddClient(EncodeDate(1964, 5, 10), 66, 6, 80);
        client.SetPayPerYear(12);
        client.SetPayrollIncome(Money(6000));
        TTestPerson& spouse = Home.AddSpouse(EncodeDate(1966, 2, 1), 66, 6, 95);
        spouse.SetPayPerYear(12);
        spouse.SetPayrollIncome(Money(4000));
    }
    // The same order as in the single household: the manager inside Home has to exist before
    // Months takes its address.
    TTestHousehold Home;
    TRetireIncomeNeeds Months;
};

// Looks the row up by its exact date and throws when there is none, so a wrong date ends the test
// with that date in the message instead of following a null pointer. The reference points into the
// list and holds only until the list is laid out again.
const TRetireIncomeNeed& RowAt(const TRetireIncomeNeeds& aMonths, TDateTime aDate)
{
    const TRetireIncomeNeed* row = aMonths.ByDate(aDate);
    if (!row)
        throw Exception(u"no row dated "_s + DateToStr(aDate));
    return *row;
}

}   // namespace

// ------------------------------------------------------------ three percents

TEST(PercentNeedModel, AClientAloneNeedsHisPercentOfPayFromTheMonthAfterRetirement)
{
    TEarningSingleHousehold h;
    // With 2 % the pay behind the need steps up twelve months after retirement: 5,000.00 becomes
    // 5,100.00 in March 2031 and 5,202.00 in March 2032, and 80 % of these gives 4,080.00 and
    // 4,161.60.
    h.Home.Client->SetRetireCOLA(2);
    ASSERT_EQ(h.Home.Client->RetireDate(), MonthEnd(2030, 3));
    // An empty event means nobody listens to this model's changes; the tests that count notices
    // pass the event of a counter instead.
    TRetireIncomePercentModel model(&h.Home.Mgr, TNotifyEvent());
    model.SetFirstRetired(80);
    model.SetBothRetired(50);   // not used without a spouse
    model.SetSurvivor(40);

    model.UpdateDataAndIncomes(h.Months);

    // The dates stand on both sides of the start and of the first raise, so a need that begins or
    // rises a month early or late fails. The retirement row itself has no need; the need begins
    // with the row after it.
    const struct
    {
        TDateTime Date;
        double Need;
    } cases[] = {
        {MonthEnd(2030, 3), 0},                                    // the retirement row
        {MonthEnd(2030, 4), 4000},                                 // 80 % of 5,000.00
        {MonthEnd(2031, 2), 4000},    {MonthEnd(2031, 3), 4080},   // the pay raised by the retirement COLA: 5,100.00
        {MonthEnd(2032, 3), 4161.60},
    };
    for (const auto& c : cases)
    {
        const TRetireIncomeNeed& row = RowAt(h.Months, c.Date);
        EXPECT_EQ(row.Need(csClient), Money(c.Need)) << DateToStr(c.Date).toStdString();
        EXPECT_EQ(row.Need(csSpouse), Currency());
    }
    // The table runs through the month of the life expectancy, and that last row still carries a
    // need.
    EXPECT_EQ(h.Months.Last()->Date(), h.Home.Client->RetireLifeExpectDate());
    EXPECT_GT(h.Months.Last()->Need(csClient), Currency());
}

TEST(PercentNeedModel, ACoupleNeedsTheRetiredPersonsPercentsAroundBothRetirementsAndTheFirstDeath)
{
    TEarningCoupleHousehold h;
    const TDateTime clientEnd = h.Home.Client->RetireLifeExpectDate();
    ASSERT_EQ(h.Home.Spouse->RetireDate(), MonthEnd(2032, 6));
    // The survivor cases below take the client's death for the first one; with the order reversed
    // their figures would belong to the other person.
    ASSERT_LT(clientEnd, h.Home.Spouse->RetireLifeExpectDate());
    TRetireIncomePercentModel model(&h.Home.Mgr, TNotifyEvent());
    // The model counts a spouse only through this flag; adding one to the household does not set
    // it.
    model.SetHasSpouse(true);
    model.SetFirstRetired(90);
    model.SetBothRetired(80);
    model.SetSurvivor(60);

    model.UpdateDataAndIncomes(h.Months);

    // The first row in which the client has no need any more, one month end after the life
    // expectancy date.
    const TDateTime afterClientEnd = LastDayOfMonthAfter(1, clientEnd);
    // 90 % of 6,000.00 is 5,400.00; 80 % of 6,000.00 and 4,000.00 are 4,800.00 and 3,200.00; 60 %
    // are 3,600.00 and 2,400.00. The percent changes in the row of the event itself: the second
    // retirement already lowers the client to 4,800.00, while the spouse's own need starts a row
    // later. Likewise the client's life expectancy row has both persons at the survivor's percent.
    const struct
    {
        const char* Name;
        TDateTime Date;
        double Client, Spouse;
    } cases[] = {
        {"the client's retirement", MonthEnd(2030, 6), 0, 0},
        {"only the client retired", MonthEnd(2030, 7), 5400, 0},
        {"the month before the second retirement", MonthEnd(2032, 5), 5400, 0},
        {"the second retirement", MonthEnd(2032, 6), 4800, 0},
        {"both retired", MonthEnd(2032, 7), 4800, 3200},
        {"the client's life expectancy", clientEnd, 3600, 2400},
        {"the survivor", afterClientEnd, 0, 2400},
        {"the survivor's last month", h.Home.Spouse->RetireLifeExpectDate(), 0, 2400},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const TRetireIncomeNeed& row = RowAt(h.Months, c.Date);
        EXPECT_EQ(row.Need(csClient), Money(c.Client));
        EXPECT_EQ(row.Need(csSpouse), Money(c.Spouse));
        // Without budget lines and custom expenses the total is just the two persons' needs.
        EXPECT_EQ(row.TotalNeed(), Money(c.Client + c.Spouse));
    }
}

// The offset scales the percent instead of being added to it: 80 with an offset of 10 becomes 80
// times 1.10 = 88, not 90, and 88 % of 5,000.00 is 4,400.00.
TEST(PercentNeedModel, ThePercentOffsetRaisesThePercent)
{
    TEarningSingleHousehold h;
    TRetireIncomePercentModel model(&h.Home.Mgr, TNotifyEvent());
    model.SetFirstRetired(80);
    model.SetPercentOffset(10);
    // The percent can be asked for before any months have been laid out.
    EXPECT_DOUBLE_EQ(model.GetPercentForDate(MonthEnd(2031, 1)), 88);
    model.UpdateDataAndIncomes(h.Months);
    EXPECT_EQ(RowAt(h.Months, MonthEnd(2030, 4)).Need(csClient), Money(4400));
}

// A model fills the needs again from what it kept when nothing they follow
// from has changed since its last fill: a change of any one of them between
// two fills must give the needs a new model computes.
TEST(PercentNeedModel, AChangeBetweenTwoFillsGivesTheNeedsOfTheChangedHousehold)
{
    // The three percents differ from each other, so a fill that takes the percent of the wrong
    // period cannot come out right by chance.
    const auto setUp = [](TRetireIncomePercentModel& aModel) {
        aModel.SetHasSpouse(true);
        aModel.SetFirstRetired(90);
        aModel.SetBothRetired(80);
        aModel.SetSurvivor(60);
    };
    const struct
    {
        const char* Name;
        // Each change gets both the household and the model and touches just one of them; the
        // generic lambdas leave the other one unnamed.
        std::function<void(TEarningCoupleHousehold&, TRetireIncomePercentModel&)> Change;
    } cases[] = {
        {"the client's pay", [](auto& h, auto&) { h.Home.Client->SetPayrollIncome(Money(6500)); }},
        {"the spouse's pay", [](auto& h, auto&) { h.Home.Spouse->SetPayrollIncome(Money(4100)); }},
        {"the client's retirement date", [](auto& h, auto&) { h.Home.Client->SetRetireMonth(9); }},
        {"the spouse's retirement date", [](auto& h, auto&) { h.Home.Spouse->SetRetireMonth(9); }},
        {"the client's life expectancy", [](auto& h, auto&) { h.Home.Client->IncLifeExpectDate(); }},
        {"the spouse's retirement COLA", [](auto& h, auto&) { h.Home.Spouse->SetRetireCOLA(3); }},
        {"the percent while one has retired", [](auto&, auto& m) { m.SetFirstRetired(85); }},
        {"the percent while both are retired", [](auto&, auto& m) { m.SetBothRetired(75); }},
        {"the survivor's percent", [](auto&, auto& m) { m.SetSurvivor(65); }},
        {"the percent offset", [](auto&, auto& m) { m.SetPercentOffset(5); }},
        {"a schedule instead of the three percents",
         [](auto&, auto& m) {
             // The method is switched after the events are in, so the change it marks on the model
             // covers them as well. Events edited without such a change would need Invalidate.
             m.Model().Events().Add(rieFirstRetire, 0, 0, 100);
             m.Model().Events().Add(rieYearsAfterFirstRetire, 0, 3, 70);
             m.SetPercentMethod(rpimCustom);
         }},
        {"the household without its spouse", [](auto&, auto& m) { m.SetHasSpouse(false); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Household and model are built anew for each case, so a change is tested alone and not on
        // top of the earlier ones.
        TEarningCoupleHousehold h;
        TRetireIncomePercentModel model(&h.Home.Mgr, TNotifyEvent());
        setUp(model);
        // As in a projection, the persons are up to date before the need
        // is laid out (a person about to recalculate is never kept).
        h.Home.Client->RetireMonthlyProratedIncome();
        h.Home.Spouse->RetireMonthlyProratedIncome();
        model.UpdateDataAndIncomes(h.Months);
        // The needs are copied out because the second fill writes into the same list. Each entry
        // is indexed by csClient and csSpouse, so the client's need has to be pushed first.
        std::vector<std::array<Currency, 2>> before;
        for (const TRetireIncomeNeed* row : h.Months)
            before.push_back({row->Need(csClient), row->Need(csSpouse)});

        c.Change(h, model);
        // The change may have left a person to be recalculated. Reading the income brings both up
        // to date again, so the second fill could reuse kept needs if it missed the change.
        h.Home.Client->RetireMonthlyProratedIncome();
        h.Home.Spouse->RetireMonthlyProratedIncome();
        model.UpdateDataAndIncomes(h.Months);

        // The reference model takes over the settings by Assign and is then invalidated, so that
        // it works its needs out itself instead of relying on anything that came along with the
        // copy.
        TRetireIncomePercentModel fresh(&h.Home.Mgr, TNotifyEvent());
        fresh.Assign(model);
        fresh.Invalidate();
        TRetireIncomeNeeds expected(rmtMonthly, &h.Home.Mgr, nullptr);
        fresh.UpdateDataAndIncomes(expected);

        ASSERT_EQ(h.Months.Count(), expected.Count());
        // A moved retirement or life expectancy can change the number of rows, which is already
        // proof of a change. It also guards the loop below: once changed is true, before is no
        // longer indexed, so a longer new table cannot read past its end.
        bool changed = h.Months.Count() != static_cast<int>(before.size());
        for (int r = 0; r < expected.Count(); ++r)
        {
            const TRetireIncomeNeed& row = *h.Months.Row(r);
            EXPECT_EQ(row.Need(csClient), expected.Row(r)->Need(csClient)) << DateToStr(row.Date()).toStdString();
            EXPECT_EQ(row.Need(csSpouse), expected.Row(r)->Need(csSpouse)) << DateToStr(row.Date()).toStdString();
            if (!changed && (row.Need(csClient) != before[r][csClient] || row.Need(csSpouse) != before[r][csSpouse]))
                changed = true;
        }
        // Otherwise the case would not show needs kept from before.
        EXPECT_TRUE(changed);
    }
}

// Filled again without a change, the needs are the first fill's, in a new
// list too.
TEST(PercentNeedModel, AFillWithoutAChangeGivesTheSameNeeds)
{
    TEarningCoupleHousehold h;
    TRetireIncomePercentModel model(&h.Home.Mgr, TNotifyEvent());
    model.SetHasSpouse(true);
    model.SetFirstRetired(90);
    model.SetBothRetired(80);
    model.SetSurvivor(60);
    // Reading the incomes brings the persons up to date, without which the first fill's needs
    // would not be kept and the second fill would simply compute them again.
    h.Home.Client->RetireMonthlyProratedIncome();
    h.Home.Spouse->RetireMonthlyProratedIncome();
    model.UpdateDataAndIncomes(h.Months);
    TRetireIncomeNeeds again(rmtMonthly, &h.Home.Mgr, nullptr);
    model.UpdateDataAndIncomes(again);
    ASSERT_EQ(again.Count(), h.Months.Count());
    for (int r = 0; r < again.Count(); ++r)
    {
        EXPECT_EQ(again.Row(r)->Need(csClient), h.Months.Row(r)->Need(csClient));
        EXPECT_EQ(again.Row(r)->Need(csSpouse), h.Months.Row(r)->Need(csSpouse));
    }
    // One known figure, 80 % of 6,000.00 and of 4,000.00, so that two tables that agree only
    // because both are empty of needs do not pass.
    EXPECT_EQ(RowAt(again, MonthEnd(2032, 7)).TotalNeed(), Money(4800 + 3200));
}

// ----------------------------------------------------------- event schedule

TEST(PercentNeedModel, AScheduleChangesThePercentFromTheRowOfTheEventsMonth)
{
    // Both methods read the percents from the model's events, so the same schedule has to give the
    // same needs under either.
    for (TRetirePercentIncomeMethod method : {rpimModel, rpimCustom})
    {
        SCOPED_TRACE(static_cast<int>(method));
        TEarningSingleHousehold h;
        TRetireIncomePercentModel model(&h.Home.Mgr, TNotifyEvent());
        model.SetFirstRetired(10);   // not used by a schedule
        model.SetPercentMethod(method);
        // Out of order on purpose: the dates are sorted.
        model.Model().Events().Add(rieClientAge, 85, 0, 60);   // 14 March 2050
        model.Model().Events().Add(rieFirstRetire, 0, 0, 100);
        model.Model().Events().Add(rieYearsAfterFirstRetire, 0, 5, 80);   // 31 March 2035
        // The events were added directly to the schedule, after the method was set; Invalidate
        // makes sure that the dates are resolved from all three.
        model.Invalidate();

        model.UpdateDataAndIncomes(h.Months);

        // 100, 80 and 60 % of 5,000.00. The row of an event's month already takes the new percent:
        // February 2035 has 5,000.00 and March 4,000.00. March 2030 stays 0 although its step has
        // begun, because the need itself starts the month after retirement.
        const struct
        {
            TDateTime Date;
            double Need;
        } cases[] = {
            {MonthEnd(2030, 3), 0},    {MonthEnd(2030, 4), 5000}, {MonthEnd(2035, 2), 5000}, {MonthEnd(2035, 3), 4000},
            {MonthEnd(2050, 2), 4000}, {MonthEnd(2050, 3), 3000}, {MonthEnd(2054, 1), 3000},
        };
        for (const auto& c : cases)
            EXPECT_EQ(RowAt(h.Months, c.Date).Need(csClient), Money(c.Need)) << DateToStr(c.Date).toStdString();
        // The resolved dates are month ends in ascending order. The client's 85th birthday, 14
        // March 2050, stands as 31 March 2050 and so falls on a row of the table.
        const TPercentRetireEventDates& dates = model.EventDates();
        ASSERT_EQ(dates.Count(), 3);
        EXPECT_EQ(dates[0]->Date(), MonthEnd(2030, 3));
        EXPECT_EQ(dates[1]->Date(), MonthEnd(2035, 3));
        EXPECT_EQ(dates[2]->Date(), MonthEnd(2050, 3));
        // A completed fill leaves the model clean; the failing schedules further down show that it
        // stays dirty otherwise.
        EXPECT_FALSE(model.Dirty());
    }
}

TEST(PercentNeedModel, ACoupleScheduleFollowsTheSecondRetirementAndTheFirstDeath)
{
    TEarningCoupleHousehold h;
    TRetireIncomePercentModel model(&h.Home.Mgr, TNotifyEvent());
    model.SetHasSpouse(true);
    model.SetPercentMethod(rpimModel);
    model.Model().Events().Add(rieFirstRetire, 0, 0, 100);
    model.Model().Events().Add(rieBothRetired, 0, 0, 90);
    // Years may be fractions: one and a half years after 30 June 2032 are eighteen months.
    model.Model().Events().Add(rieYearsAfterBothRetired, 0, 1.5, 75);   // 31 December 2033
    model.Model().Events().Add(rieFirstDeceased, 0, 0, 50);

    const TDateTime clientEnd = h.Home.Client->RetireLifeExpectDate();
    // The dates stand around each step. The last step begins in the client's life expectancy row
    // itself, so the month before still has 75 and that row has 50.
    const struct
    {
        TDateTime Date;
        double Percent;
    } cases[] = {
        {MonthEnd(2030, 6), 100}, {MonthEnd(2032, 5), 100}, {MonthEnd(2032, 6), 90},
        {MonthEnd(2033, 11), 90}, {MonthEnd(2033, 12), 75}, {LastDayOfPriorMonth(clientEnd), 75},
        {clientEnd, 50},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(model.GetPercentForDate(c.Date), c.Percent) << DateToStr(c.Date).toStdString();
}

TEST(PercentNeedModel, EditedEventsCountAfterInvalidate)
{
    TEarningSingleHousehold h;
    TRetireIncomePercentModel model(&h.Home.Mgr, TNotifyEvent());
    model.SetPercentMethod(rpimModel);
    // The list keeps the event and hands back a pointer, through which the test edits it later
    // behind the model's back.
    TPercentIncomeLevelEvent* event = model.Model().Events().Add(rieFirstRetire, 0, 0, 70);
    // The first question resolves the dates and clears the dirty flag, which is what lets the
    // later edit go unnoticed.
    EXPECT_DOUBLE_EQ(model.GetPercentForDate(MonthEnd(2031, 1)), 70);
    EXPECT_FALSE(model.Dirty());

    // The resolved dates are a cache: a direct edit is not seen until the
    // model is invalidated.
    event->SetPercent(65);
    EXPECT_DOUBLE_EQ(model.GetPercentForDate(MonthEnd(2031, 1)), 70);
    model.Invalidate();
    EXPECT_DOUBLE_EQ(model.GetPercentForDate(MonthEnd(2031, 1)), 65);
}

TEST(PercentNeedModel, ADamagedScheduleStopsTheCalculationWithAMessage)
{
    const struct
    {
        const char* Name;
        // The enumerators used elsewhere here have ordinals from 0 to 5, so 7 can only come from a
        // damaged schedule.
        TRetireIncomeEvent Event;
        double Age, Years;
        const char* Message;
    } cases[] = {
        {"an event outside the enumeration", static_cast<TRetireIncomeEvent>(7), 0, 0,
         "retirement income event not implement: 7"},
        {"an age no calendar reaches", rieClientAge, 1e12, 0, "Invalid argument to date encode"},
        {"years no calendar reaches", rieYearsAfterBothRetired, 0, 1e300, "Invalid argument to date encode"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TEarningSingleHousehold h;
        TRetireIncomePercentModel model(&h.Home.Mgr, TNotifyEvent());
        model.SetPercentMethod(rpimCustom);
        model.Model().Events().Add(rieFirstRetire, 0, 0, 100);
        model.Model().Events().Add(c.Event, c.Age, c.Years, 50);
        // A try block instead of EXPECT_THROW, because the text of the message is compared too,
        // word for word.
        try
        {
            model.UpdateDataAndIncomes(h.Months);
            ADD_FAILURE() << "no error";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
        }
        // A failed calculation must not count as done: while the model stays dirty, the next fill
        // resolves the schedule again instead of using half-built dates.
        EXPECT_TRUE(model.Dirty());
    }

    // An empty schedule has no percent to give.
    TEarningSingleHousehold h;
    TRetireIncomePercentModel model(&h.Home.Mgr, TNotifyEvent());
    model.SetPercentMethod(rpimModel);
    EXPECT_THROW(model.UpdateDataAndIncomes(h.Months), EListError);
}

TEST(PercentNeedModel, PercentForDateTakesTheStepThatHasBegun)
{
    TPercentRetireEventDates dates;
    dates.Add(MonthEnd(2040, 6), 60);
    dates.Add(MonthEnd(2030, 3), 100);
    dates.Add(MonthEnd(2035, 3), 80);
    dates.Add(MonthEnd(2035, 3), 70);   // the same day: the lower percent first
    // Sorting goes by date and, within a day, by ascending percent, so 70 comes before 80 although
    // it was added after it.
    dates.Sort();
    ASSERT_EQ(dates.Count(), 4);
    EXPECT_EQ(dates[1]->Percent(), 70);
    EXPECT_EQ(dates[2]->Percent(), 80);

    // Dates before the first step take the first percent and dates after the last step keep the
    // last one. On 31 March 2035 two steps begin together and the later entry, 80, counts; the 70
    // before it covers no day, since its range ends on the day it starts.
    const struct
    {
        TDateTime Date;
        double Percent;
    } cases[] = {
        {EncodeDate(2020, 1, 1), 100}, {MonthEnd(2030, 3), 100}, {MonthEnd(2035, 2), 100},     {MonthEnd(2035, 3), 80},
        {MonthEnd(2040, 5), 80},       {MonthEnd(2040, 6), 60},  {EncodeDate(2090, 1, 1), 60},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dates.PercentForDate(c.Date), c.Percent) << DateToStr(c.Date).toStdString();

    TPercentRetireEventDates copy;
    // An entry already in the destination, to show that AssignTo replaces the contents: four
    // entries come out, not five.
    copy.Add(1, 1);
    dates.AssignTo(copy);
    ASSERT_EQ(copy.Count(), 4);
    EXPECT_EQ(copy[3]->Date(), MonthEnd(2040, 6));
    EXPECT_THROW(TPercentRetireEventDates().PercentForDate(MonthEnd(2030, 3)), EListError);
}

TEST(PercentNeedModel, AStepThatCannotBeFoundIsTracedRangeByRangeThenRefused)
{
    QTemporaryDir dir;
    TTraceDestination dest;
    dest.LogFileActive = true;
    dest.LogFileFolder = dir.path() + '/';
    dest.LogFileName = u"ranges.csl"_s;
    // The trace destination and the switch are global. Both are saved here and put back before the
    // first expectation, so that the other tests do not trace into this folder, which goes away
    // with dir.
    const TTraceDestination before = TTrace::Instance().Destination();
    TTrace::Instance().SetDestination(dest);
    const bool wasOn = TracingOn;
    TracingOn = true;

    // A step without a date (damage) lies in no range.
    TPercentRetireEventDates dates;
    dates.Add(EncodeDate(2030, 3, 31), 100);
    // Comparisons with a NaN are false, so neither the range that ends at this entry nor the one
    // that starts at it can contain 31 January 2035, which is also before the last entry.
    dates.Add(std::numeric_limits<double>::quiet_NaN(), 80);
    dates.Add(EncodeDate(2040, 6, 30), 60);
    QString message;
    // The exception is caught rather than left to end the test, because the trace settings still
    // have to be restored below.
    try
    {
        dates.PercentForDate(EncodeDate(2035, 1, 31));
    }
    catch (const Exception& e)
    {
        message = e.Message();
    }
    // Flushed while the test's own destination is still set, so that the lines are in the file
    // when it is read.
    TTrace::Instance().Flush();
    TracingOn = wasOn;
    TTrace::Instance().SetDestination(before);

    EXPECT_EQ(message, u"unable to find income level for date: 1/31/2035"_s);
    QFile log(dir.filePath(u"ranges.csl"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // Both ranges around the undated step are in the log, numbered from 1. Only the ends with a
    // real date are compared.
    EXPECT_TRUE(text.contains(u"Date Range #1"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"3/31/2030--"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Date Range #2"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"--6/30/2040"_s)) << text.toStdString();
}

// ------------------------------------------------------------------ values

TEST(PercentNeedModel, ChangeIncomeLevelRaisesTheThreePercentsToFourDecimals)
{
    // The change is relative to each percent: 5 turns 80, 70 and 60 into 84, 73.5 and 63. The
    // three values change together with a single notice, and exactly 0 does nothing at all.
    const struct
    {
        double Change;
        double First, Both, Survivor;
        int Notices;
    } cases[] = {
        {0, 80, 70, 60, 0},
        {5, 84, 73.5, 63, 1},
        {-10, 72, 63, 54, 1},
        {1e-9, 80, 70, 60, 1},   // not exactly 0: rounds back to the same values, still a change
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Change);
        TEarningSingleHousehold h;
        TChangeCounter notices;
        TRetireIncomePercentModel model(&h.Home.Mgr, notices.Event());
        model.SetFirstRetired(80);
        model.SetBothRetired(70);
        model.SetSurvivor(60);
        // Setting the percents has made the model dirty and raised notices. Both are reset, so
        // that the checks below see only what ChangeIncomeLevel does.
        model.AfterCalculate();
        notices.Count = 0;

        model.ChangeIncomeLevel(c.Change);

        EXPECT_DOUBLE_EQ(model.FirstRetired(), c.First);
        EXPECT_DOUBLE_EQ(model.BothRetired(), c.Both);
        EXPECT_DOUBLE_EQ(model.Survivor(), c.Survivor);
        EXPECT_EQ(notices.Count, c.Notices);
        EXPECT_EQ(model.Dirty(), c.Notices > 0);
    }

    TEarningSingleHousehold h;
    TRetireIncomePercentModel model(&h.Home.Mgr, TNotifyEvent());
    // 33.33333 times 1.05 is 34.9999965, which rounds to 35 at four decimals; the comparison is
    // exact and would fail without the rounding.
    model.SetFirstRetired(33.33333);
    model.ChangeIncomeLevel(5);   // 34.9999965
    EXPECT_EQ(model.FirstRetired(), 35);
}

TEST(PercentNeedModel, PercentsChangeOnlyBeyondTheTolerance)
{
    TEarningSingleHousehold h;
    TChangeCounter notices;
    TRetireIncomePercentModel model(&h.Home.Mgr, notices.Event());
    model.SetFirstRetired(80);
    model.SetBothRetired(80);
    model.SetSurvivor(80);
    EXPECT_EQ(notices.Count, 3);
    // A difference of 0.00001 is within the tolerance and the method set next is the one already
    // in use, so neither call notifies.
    model.SetFirstRetired(80.00001);
    model.SetPercentMethod(rpimPercent);
    EXPECT_EQ(notices.Count, 3);
    model.SetPercentMethod(rpimCustom);
    EXPECT_EQ(notices.Count, 4);

    // A spread of 0.00005 or less around 80 counts as the same, one of 0.0002 does not. The
    // differing value stands once in the second and once in the third place, so both have to be
    // compared.
    const struct
    {
        double First, Both, Survivor;
        bool Same;
    } cases[] = {
        {80, 80.00001, 79.99995, true},
        {80, 80.0002, 80, false},
        {80, 80, 79.9998, false},
        {0, 0, 0, true},
    };
    for (const auto& c : cases)
    {
        TRetireIncomePercentModel values(&h.Home.Mgr, TNotifyEvent());
        values.SetFirstRetired(c.First);
        values.SetBothRetired(c.Both);
        values.SetSurvivor(c.Survivor);
        EXPECT_EQ(values.PercentValuesSame(), c.Same) << c.First << " " << c.Both << " " << c.Survivor;
    }
}

TEST(PercentNeedModel, AssignCopiesTheScheduleAndThePercentsAsCopiesOfTheirOwn)
{
    TEarningSingleHousehold h;
    TRetireIncomePercentModel source(&h.Home.Mgr, TNotifyEvent());
    source.SetPercentMethod(rpimModel);
    source.SetFirstRetired(90);
    source.SetBothRetired(80);
    source.SetSurvivor(70);
    source.Model().SetID(4);
    source.Model().SetName(u"Step down"_s);
    source.Model().Events().Add(rieFirstRetire, 0, 0, 100);
    source.Model().Events().Add(rieClientAge, 80, 0, 75);
    source.GetPercentForDate(MonthEnd(2031, 1));   // resolves the dates

    TChangeCounter notices;
    TRetireIncomePercentModel copy(&h.Home.Mgr, notices.Event());
    // The copy starts with an event of its own, which Assign has to replace rather than add to.
    copy.Model().Events().Add();
    copy.Assign(source);

    EXPECT_EQ(notices.Count, 0);
    EXPECT_EQ(copy.PercentMethod(), rpimModel);
    EXPECT_EQ(copy.FirstRetired(), 90);
    EXPECT_EQ(copy.BothRetired(), 80);
    EXPECT_EQ(copy.Survivor(), 70);
    EXPECT_EQ(copy.Model().ID(), 4);
    EXPECT_EQ(copy.Model().Name(), u"Step down"_s);
    ASSERT_EQ(copy.Model().Events().Count(), 2);
    EXPECT_EQ(copy.Model().Events()[1]->EventType(), rieClientAge);
    EXPECT_EQ(copy.Model().Events()[1]->Value(), 80);
    ASSERT_EQ(copy.EventDates().Count(), 2);
    // The client, born in March 1965, turns 80 in March 2045.
    EXPECT_EQ(copy.EventDates()[1]->Date(), MonthEnd(2045, 3));
    // Emptying the source shows that the copy's events are objects of its own.
    source.Model().Clear();
    EXPECT_EQ(copy.Model().Events().Count(), 2);
}

TEST(PercentNeedModel, EventValueAndTheDefaultEvent)
{
    // Each event is built with age 70, years 3 and percent 50. Value picks the one that its type
    // uses: the age for the client's age, the years for the two events counted in years, and 0 for
    // the rest.
    const struct
    {
        TRetireIncomeEvent Event;
        double Value;
    } cases[] = {
        {rieFirstRetire, 0}, {rieYearsAfterFirstRetire, 3}, {rieBothRetired, 0}, {rieYearsAfterBothRetired, 3},
        {rieClientAge, 70},  {rieFirstDeceased, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPercentIncomeLevelEvent(c.Event, 70, 3, 50).Value(), c.Value) << static_cast<int>(c.Event);

    TPercentIncomeLevelEvents events;
    const TPercentIncomeLevelEvent* event = events.Add();
    EXPECT_EQ(event->EventType(), rieYearsAfterFirstRetire);
    EXPECT_EQ(event->Age(), 0);
    EXPECT_EQ(event->Years(), 5);
    EXPECT_EQ(event->Percent(), 80);
}

// ---------------------------------------------------------------- INI form

TEST(PercentNeedModel, TheScheduleSavesAndLoadsItsIniForm)
{
    TPercentIncomeModel model;
    model.SetID(7);
    model.SetName(u"Step down"_s);
    model.Events().Add(rieFirstRetire, 0, 0, 100);
    model.Events().Add(rieYearsAfterFirstRetire, 0, 5.5, 80);
    model.Events().Add(rieClientAge, 85, 0, 62.5);
    TMemIniFile ini;
    model.SaveToINIfile(ini, u"Schedule"_s);

    // The events are numbered from 1 and their types are stored as ordinals, so the order of the
    // enumeration is part of the stored form: the client's age is 4. Fractions are written with a
    // point.
    const QStringList lines = ini.GetStrings();
    for (const char* line : {"ID=7", "Name=Step down", "Count=3", "Event1=0", "Percent1=100", "Event2=1", "Years2=5.5",
                             "Age3=85", "Event3=4", "Percent3=62.5"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;

    TPercentIncomeModel loaded;
    // Loading replaces the events that are there; this one would otherwise come first and make
    // four.
    loaded.Events().Add();
    loaded.LoadFromINIFile(ini, u"Schedule"_s);
    EXPECT_EQ(loaded.ID(), 7);
    EXPECT_EQ(loaded.Name(), u"Step down"_s);
    ASSERT_EQ(loaded.Events().Count(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(loaded.Events()[i]->EventType(), model.Events()[i]->EventType());
        EXPECT_EQ(loaded.Events()[i]->Age(), model.Events()[i]->Age());
        EXPECT_EQ(loaded.Events()[i]->Years(), model.Events()[i]->Years());
        EXPECT_EQ(loaded.Events()[i]->Percent(), model.Events()[i]->Percent());
    }
}

TEST(PercentNeedModel, ADamagedIniFormLoadsWhatIsUsable)
{
    const struct
    {
        const char* Name;
        const char* Text;
        // In the huge count case the loader has to go by the keys that exist: counting up to two
        // billion would not end in useful time. An age of 199 still reaches a date and is loaded,
        // while 1e300 skips only its own event.
        std::vector<int> Events;   // the ordinals loaded, in order
    } cases[] = {
        {"an ordinal outside the enumeration is skipped",
         "[S]\nCount=3\nEvent1=0\nPercent1=100\nEvent2=9\nPercent2=90\nEvent3=4\nAge3=80\nPercent3=70\n",
         {0, 4}},
        {"a missing or negative event is skipped", "[S]\nCount=3\nEvent1=-1\nEvent3=5\n", {5}},
        {"an event that is no number is skipped", "[S]\nCount=2\nEvent1=abc\nEvent2=2\n", {2}},
        {"no count, no events", "[S]\nEvent1=0\n", {}},
        {"a negative count", "[S]\nCount=-5\nEvent1=0\n", {}},
        {"events beyond the count are not read", "[S]\nCount=1\nEvent1=1\nEvent2=2\n", {1}},
        {"a huge count reads the events there are", "[S]\nCount=2000000000\nEvent1=3\nEvent1999999999=1\n", {3, 1}},
        {"only the written key names an event", "[S]\nCount=1\nEvent01=0\n", {}},
        {"an age or years no calendar reaches is skipped",
         "[S]\nCount=3\nEvent1=4\nAge1=1e300\nEvent2=1\nYears2=-1e9\nEvent3=4\nAge3=199\n",
         {4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TMemIniFile ini;
        ini.SetText(QString::fromLatin1(c.Text));
        TPercentIncomeModel model;
        model.LoadFromINIFile(ini, u"S"_s);
        std::vector<int> loaded;
        for (const TPercentIncomeLevelEvent* event : model.Events())
            loaded.push_back(static_cast<int>(event->EventType()));
        EXPECT_EQ(loaded, c.Events);
    }
}

TEST(PercentNeedModel, MissingKeysLoadTheirDefaults)
{
    TMemIniFile ini;
    // The ID is no number and the name is absent. Both get their defaults, replacing the values
    // set below, and the event's absent age, years and percent become 0.
    ini.SetText(u"[S]\nID=x\nCount=1\nEvent1=4\n"_s);
    TPercentIncomeModel model;
    model.SetID(3);
    model.SetName(u"Old"_s);
    model.LoadFromINIFile(ini, u"S"_s);
    EXPECT_EQ(model.ID(), -1);
    EXPECT_EQ(model.Name(), u"Untitled"_s);
    ASSERT_EQ(model.Events().Count(), 1);
    EXPECT_EQ(model.Events()[0]->Age(), 0);
    EXPECT_EQ(model.Events()[0]->Years(), 0);
    EXPECT_EQ(model.Events()[0]->Percent(), 0);

    // A section that does not exist resets the model in the same way and also empties its events.
    model.LoadFromINIFile(ini, u"Missing"_s);
    EXPECT_EQ(model.ID(), -1);
    EXPECT_EQ(model.Name(), u"Untitled"_s);
    EXPECT_EQ(model.Events().Count(), 0);
}

TEST(PercentNeedModel, ClassAnswers)
{
    // The question is put to the class, without an instance, and only the percent method is
    // answered with yes.
    EXPECT_TRUE(TRetireIncomePercentModel::ClassUseIncomeNeedMethod(ritnmPercent));
    EXPECT_FALSE(TRetireIncomePercentModel::ClassUseIncomeNeedMethod(ritnmDollar));
    TEarningSingleHousehold h;
    TRetireIncomePercentModel model(&h.Home.Mgr, TNotifyEvent());
    EXPECT_EQ(model.ClassName(), u"TRetireIncomePercentModel"_s);
    EXPECT_EQ(model.PercentMethod(), rpimPercent);
}
