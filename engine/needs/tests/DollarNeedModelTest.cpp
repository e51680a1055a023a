// The dollar need model: amounts in today's dollars inflated to the first
// retirement year and every January after it, the couple's three income
// periods, the percent offset, level changes at events, the level change
// of the whole model and the texts of the changes.
//
// Figures were worked out by hand with decimal arithmetic, each step
// rounded to cents with a half cent to the even cent.
#include "engine/needs/DollarNeedModel.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include "core/DateRoutines.h"
#include "core/types/Exception.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/needs/CustomExpenses.h"
#include "engine/needs/PercentNeedModel.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A client without spouse, 62 today (15 June 2027), retiring at the end of
// March 2030 and living to 90.
struct TSingleHousehold
{
    // A row's need depends on the household's dates, so Months gets the address of Home's manager
    // here and both must stay together for the life of the test.
    TSingleHousehold() : Home(EncodeDate(2027, 6, 15)), Months(rmtMonthly, &Home.Mgr, nullptr)
    {
        // The arguments work as birth date, retirement age, calendar month of retirement and age
        // lived to: 1965 + 65 gives 2030, and month 3 gives 31 March 2030. Changing any of them
        // shifts the dates on which the expected figures below rest.
        Home.AddClient(EncodeDate(1965, 3, 14), 65, 3, 90);
    }
    // Must stay declared before Months. Members are built in declaration order and destroyed in
    // reverse, so the manager exists before Months receives its address and outlives it.
    TTestHousehold Home;
    TRetireIncomeNeeds Months;
};

// A couple (today 15 June 2026): the client retires at the end of June
// 2030 and lives to 80, the spouse retires two years later and lives to 95.
struct TCoupleHousehold
{
    TCoupleHousehold() : Home(EncodeDate(2026, 6, 15)), Months(rmtMonthly, &Home.Mgr, nullptr)
    {
        Home.AddClient(EncodeDate(1964, 5, 10), 66, 6, 80);
        // 1966 + 66 gives 2032 and month 6 gives 30 June 2032, so the first-retired period spans
        // exactly 24 month ends, July 2030 to June 2032.
        Home.AddSpouse(EncodeDate(1966, 2, 1), 66, 6, 95);
    }
    TTestHousehold Home;
    TRetireIncomeNeeds Months;
};

// Reads only the client's share, because the model books the need of the whole household there.
// The two inflation tests check separately that the spouse's share stays zero.
Currency NeedAt(const TRetireIncomeNeeds& aMonths, TDateTime aDate)
{
    const TRetireIncomeNeed* row = aMonths.ByDate(aDate);
    // A date that matches no row would otherwise mean reading through a null pointer. Throwing
    // makes the test fail with the date in its message.
    if (!row)
        throw Exception(u"no row dated "_s + DateToStr(aDate));
    return row->Need(csClient);
}

}   // namespace

// ------------------------------------------------------------ monthly need

TEST(DollarNeedModel, ClientIncomeGrowsToTheFirstRetirementYearThenEveryJanuary)
{
    TSingleHousehold h;
    // The figures below count three Januaries from 2027 to 2030 and a first paid month of April,
    // so a different retirement date would make them meaningless and the test stops here.
    ASSERT_EQ(h.Home.Client->RetireDate(), MonthEnd(2030, 3));
    TRetireIncomeDollarModel model(&h.Home.Mgr, TNotifyEvent());
    model.SetClientIncome(Money(4000));
    model.SetPreRetireCOLA(3);
    model.SetRetireCOLA(3);
    // A couple's amounts are not used without a spouse.
    model.SetFirstRetireIncome(Money(9000));
    model.SetBothRetiredIncome(Money(9000));

    model.UpdateDataAndIncomes(h.Months);

    // Row 0 is March 2030, which puts January 2032, the latest date looked up below, at row 22.
    // More than 30 rows therefore covers the whole table.
    ASSERT_GT(h.Months.Count(), 30);
    // 4,000.00 x 1.03^3 three calendar years ahead, then x 1.03 each January.
    const struct
    {
        TDateTime Date;
        double Need;
    } cases[] = {
        {MonthEnd(2030, 3), 0},       {MonthEnd(2030, 4), 4370.91},  {MonthEnd(2030, 12), 4370.91},
        {MonthEnd(2031, 1), 4502.04}, {MonthEnd(2031, 12), 4502.04}, {MonthEnd(2032, 1), 4637.10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NeedAt(h.Months, c.Date), Money(c.Need)) << DateToStr(c.Date).toStdString();
    // Runs over all rows, not just the dates in the table, so a need booked on the spouse in a
    // single household shows up in whichever month it occurs.
    for (const TRetireIncomeNeed* row : h.Months)
    {
        EXPECT_EQ(row->Need(csSpouse), Currency());
        EXPECT_EQ(row->TotalNeed(), row->Need(csClient));
    }
}

// Worked for the first amount: 5,000.00 x 1.02^4 = 5,412.16, x 1.1 = 5,953.38 for 2030, x 1.03 =
// 6,131.98 for 2031, x 1.03 = 6,315.94 for 2032. The pre-retirement rate covers the four years
// from 2026 to 2030, and the retirement rate takes over with January 2031.
TEST(DollarNeedModel, ACoupleHasTheAmountOfItsIncomePeriodAllInflatedEveryJanuaryAndRaisedByTheOffset)
{
    TCoupleHousehold h;
    ASSERT_EQ(h.Home.Client->RetireDate(), MonthEnd(2030, 6));
    ASSERT_EQ(h.Home.Spouse->RetireDate(), MonthEnd(2032, 6));
    TRetireIncomeDollarModel model(&h.Home.Mgr, TNotifyEvent());
    model.SetHasSpouse(true);
    model.SetClientIncome(Money(100));   // not used by a couple
    model.SetFirstRetireIncome(Money(5000));
    model.SetBothRetiredIncome(Money(6000));
    model.SetSurvivorIncome(Money(4000));
    model.SetPreRetireCOLA(2);
    model.SetRetireCOLA(3);
    model.SetPercentOffset(10);

    model.UpdateDataAndIncomes(h.Months);

    // x 1.02^4 x 1.1 to 2030, then x 1.03 every January, each amount whether
    // in use or not.
    const std::map<int, double> first{{2030, 5953.38}, {2031, 6131.98}, {2032, 6315.94}};
    // This amount is first paid in July 2032 but has grown since 2026 like the others: 6,000.00
    // becomes 7,144.05 in 2030, 7,358.37 in 2031 and 7,579.12 in 2032. Inflating it only from its
    // first use would give a lower figure.
    const std::map<int, double> both{
        {2032, 7579.12}, {2033, 7806.49}, {2040, 9601.00}, {2043, 10491.27}, {2044, 10806.01}};
    const std::map<int, double> survivor{{2043, 6994.19}, {2044, 7204.02}, {2045, 7420.14}, {2046, 7642.74}};
    // The row's own period picks the table, so the same year can have two right answers: in 2032
    // it is 6,315.94 up to June and 7,579.12 from July.
    const std::map<TIncomeTimePeriods, const std::map<int, double>*> byPeriod{
        {itpFirstRetired, &first}, {itpBothRetired, &both}, {itpSurvivor, &survivor}};
    std::map<TIncomeTimePeriods, int> checked;
    // Starts at 1 because row 0 is the retirement month itself, which has no need yet and is
    // checked after the loop.
    for (int i = 1; i < h.Months.Count(); ++i)
    {
        const TRetireIncomeNeed* row = h.Months.Items(i);
        // at() throws for a period that has no table, so a row with an unexpected status fails the
        // test instead of being passed over.
        const auto* amounts = byPeriod.at(row->IncomeStatus());
        const auto found = amounts->find(row->Year());
        // Only some years have a figure worked out, and rows of other years are skipped. The
        // counts at the end make sure that this doesn't quietly skip nearly everything.
        if (found == amounts->end())
            continue;
        EXPECT_EQ(row->Need(csClient), Money(found->second)) << DateToStr(row->Date()).toStdString();
        EXPECT_EQ(row->Need(csSpouse), Currency());
        ++checked[row->IncomeStatus()];
    }
    // The periods met: until the second retirement, both retired until the
    // first life expectancy, then the survivor.
    EXPECT_EQ(h.Months.Items(0)->Need(csClient), Currency());
    // The month in which the spouse retires still has the first-retired amount, and the new amount
    // starts with the next row. The client's own retirement month follows the same pattern with a
    // need of zero.
    EXPECT_EQ(NeedAt(h.Months, MonthEnd(2032, 6)), Money(6315.94));
    EXPECT_EQ(NeedAt(h.Months, MonthEnd(2032, 7)), Money(7579.12));
    // All 24 rows of this period lie in years that have a figure, so a bound of 20 leaves a little
    // room.
    EXPECT_GT(checked[itpFirstRetired], 20);
    // 2032 gives 6 rows, 2033 and 2040 give 12 each, 30 in all. Passing 40 thus takes rows from
    // 2043 on as well, after more than a decade of inflation.
    EXPECT_GT(checked[itpBothRetired], 40);
    EXPECT_GT(checked[itpSurvivor], 12);
}

TEST(DollarNeedModel, LevelChangesApplyFromTheFirstRowOnOrAfterTheirEvent)
{
    struct TChange
    {
        TRetireIncomeChangeEvent Event;
        double Value;
        TRetireIncomeChangeMethod Method;
        double Change;
    };
    struct TExpect
    {
        TDateTime Date;
        double Need;
    };
    // No inflation rate is set in these cases, so the amounts stay level and each difference comes
    // from a change alone. In the same-day case 3,000 x 1.1 + 100 = 3,400, while adding the
    // dollars first would give 3,410. In the case that reaches zero, 300 - 500 is held at 0 rather
    // than -200, and ten percent of nothing adds nothing.
    const struct
    {
        const char* Name;
        double ClientIncome;
        std::vector<TChange> Changes;
        std::vector<TExpect> Expect;
    } cases[] = {
        {"-10 % at age 75 (14 March 2040)",
         3000,
         {{riceAge, 75, ricmPercent, -10}},
         {{MonthEnd(2040, 2), 3000}, {MonthEnd(2040, 3), 2700}, {MonthEnd(2045, 1), 2700}}},
        {"+$250 two years after retirement",
         3000,
         {{riceYearsAfterRetire, 2, ricmDollar, 250}},
         {{MonthEnd(2032, 2), 3000}, {MonthEnd(2032, 3), 3250}}},
        {"-$500 against 300 leaves 0, and a later +10 % keeps it there",
         300,
         {{riceDate, EncodeDate(2031, 6, 15), ricmDollar, -500}, {riceDate, EncodeDate(2032, 1, 15), ricmPercent, 10}},
         {{MonthEnd(2031, 5), 300}, {MonthEnd(2031, 6), 0}, {MonthEnd(2032, 1), 0}, {MonthEnd(2040, 1), 0}}},
        {"on or before the first row's date: never applied",
         3000,
         {{riceDate, MonthEnd(2030, 3), ricmPercent, 50}, {riceDate, EncodeDate(2029, 1, 1), ricmDollar, 100}},
         {{MonthEnd(2030, 4), 3000}, {MonthEnd(2050, 12), 3000}}},
        {"the same day: the percent before the dollars, whatever the list order",
         3000,
         {{riceDate, EncodeDate(2031, 1, 15), ricmDollar, 100}, {riceDate, EncodeDate(2031, 1, 15), ricmPercent, 10}},
         {{MonthEnd(2030, 12), 3000}, {MonthEnd(2031, 1), 3400}}},
        {"a change between two rows counts in the later row only once",
         3000,
         {{riceDate, EncodeDate(2033, 8, 1), ricmPercent, 5}},
         {{MonthEnd(2033, 7), 3000}, {MonthEnd(2033, 8), 3150}, {MonthEnd(2033, 9), 3150}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A new household and model for each case, so that changes added for one case can't reach
        // the next.
        TSingleHousehold h;
        TRetireIncomeDollarModel model(&h.Home.Mgr, TNotifyEvent());
        model.SetClientIncome(Money(c.ClientIncome));
        for (const TChange& change : c.Changes)
            model.IncomeLevelChanges().Add(change.Event, change.Value, change.Method, change.Change);
        model.UpdateDataAndIncomes(h.Months);
        // The first row has no need whatever the changes are, which fits the case where events on
        // or before its date have no effect.
        EXPECT_EQ(h.Months.Items(0)->Need(csClient), Currency());
        for (const TExpect& e : c.Expect)
            EXPECT_EQ(NeedAt(h.Months, e.Date), Money(e.Need)) << DateToStr(e.Date).toStdString();
    }
}

// The event falls in the first-retired period, yet all three amounts drop by a tenth: 5,000 to
// 4,500, 6,000 to 5,400 and 4,000 to 3,600. Lowering only the amount in use in March 2031 would
// bring the old level back in July 2032.
TEST(DollarNeedModel, ALevelChangeAppliesToEveryAmountOfACouple)
{
    TCoupleHousehold h;
    TRetireIncomeDollarModel model(&h.Home.Mgr, TNotifyEvent());
    model.SetHasSpouse(true);
    model.SetFirstRetireIncome(Money(5000));
    model.SetBothRetiredIncome(Money(6000));
    model.SetSurvivorIncome(Money(4000));
    // Before the spouse retires; the later amounts are lowered as well.
    model.IncomeLevelChanges().Add(riceDate, EncodeDate(2031, 3, 10), ricmPercent, -10);
    model.UpdateDataAndIncomes(h.Months);

    EXPECT_EQ(NeedAt(h.Months, MonthEnd(2031, 2)), Money(5000));
    EXPECT_EQ(NeedAt(h.Months, MonthEnd(2031, 3)), Money(4500));
    EXPECT_EQ(NeedAt(h.Months, MonthEnd(2032, 7)), Money(5400));
    EXPECT_EQ(h.Months.Last()->IncomeStatus(), itpSurvivor);
    EXPECT_EQ(h.Months.Last()->Need(csClient), Money(3600));
}

// --------------------------------------------------------- the whole level

TEST(DollarNeedModel, ChangeIncomeLevelRoundsTheAmountsInUseToWholeDollarsWithoutANotice)
{
    // Which amounts are in use depends on the spouse flag: a single client has only the client
    // amount changed, a couple only the other three. An amount not in use keeps even its cents, as
    // 777.77 does. In the first row 3,333.33 x 1.05 = 3,499.9965 becomes 3,500, and -100 percent
    // ends at exactly 0.
    const struct
    {
        bool Couple;
        double Percent;
        double Client, First, Both, Survivor;               // before
        double NewClient, NewFirst, NewBoth, NewSurvivor;   // after
    } cases[] = {
        {false, 5, 3333.33, 1000, 1000, 1000, 3500, 1000, 1000, 1000},
        {false, -10, 2500.55, 0, 0, 0, 2250, 0, 0, 0},
        // Halves go to the even dollar: 1,001 x 1.5 = 1,501.5 and 1,003 x 1.5 = 1,504.5.
        {false, 50, 1001, 0, 0, 0, 1502, 0, 0, 0},
        {true, 50, 777.77, 1003, 1001, 3333.33, 777.77, 1504, 1502, 5000},
        {true, -100, 100, 5000, 6000, 4000, 100, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.Couple ? "couple " : "single ") << c.Percent);
        TSingleHousehold h;
        TChangeCounter notices;
        TRetireIncomeDollarModel model(&h.Home.Mgr, notices.Event());
        model.SetHasSpouse(c.Couple);
        model.SetClientIncome(Money(c.Client));
        model.SetFirstRetireIncome(Money(c.First));
        model.SetBothRetiredIncome(Money(c.Both));
        model.SetSurvivorIncome(Money(c.Survivor));
        // The setters above count as edits and raise notices. Finishing a calculation and zeroing
        // the counter give a clean start, so that the last two checks speak for ChangeIncomeLevel
        // alone.
        model.AfterCalculate();
        notices.Count = 0;

        model.ChangeIncomeLevel(c.Percent);

        EXPECT_EQ(model.ClientIncome(), Money(c.NewClient));
        EXPECT_EQ(model.FirstRetireIncome(), Money(c.NewFirst));
        EXPECT_EQ(model.BothRetiredIncome(), Money(c.NewBoth));
        EXPECT_EQ(model.SurvivorIncome(), Money(c.NewSurvivor));
        EXPECT_FALSE(model.Dirty());
        EXPECT_EQ(notices.Count, 0);
    }
}

TEST(DollarNeedModel, AnAmountChangesOnlyByMoreThanACent)
{
    using TSetter = void (TRetireIncomeDollarModel::*)(Currency);
    using TGetter = Currency (TRetireIncomeDollarModel::*)() const;
    // Pairs of member function pointers put the four setters through identical steps, so a new
    // amount needs just one more row here.
    const struct
    {
        const char* Name;
        TSetter Set;
        TGetter Get;
    } amounts[] = {
        {"ClientIncome", &TRetireIncomeDollarModel::SetClientIncome, &TRetireIncomeDollarModel::ClientIncome},
        {"FirstRetireIncome", &TRetireIncomeDollarModel::SetFirstRetireIncome,
         &TRetireIncomeDollarModel::FirstRetireIncome},
        {"BothRetiredIncome", &TRetireIncomeDollarModel::SetBothRetiredIncome,
         &TRetireIncomeDollarModel::BothRetiredIncome},
        {"SurvivorIncome", &TRetireIncomeDollarModel::SetSurvivorIncome, &TRetireIncomeDollarModel::SurvivorIncome},
    };
    for (const auto& a : amounts)
    {
        SCOPED_TRACE(a.Name);
        TSingleHousehold h;
        TChangeCounter notices;
        TRetireIncomeDollarModel model(&h.Home.Mgr, notices.Event());
        (model.*a.Set)(Money(2000));
        EXPECT_EQ(notices.Count, 1);
        EXPECT_TRUE(model.Dirty());
        (model.*a.Set)(Money(2000.01));
        // A difference of exactly one cent is dropped completely: there is no notice and the
        // stored value remains 2,000.00.
        EXPECT_EQ(notices.Count, 1);
        EXPECT_EQ((model.*a.Get)(), Money(2000));
        (model.*a.Set)(Money(2000.02));
        // The comparison is with the stored 2,000.00, not with the refused 2,000.01, so the
        // difference is two cents and counts. Measured from the refused value it would be one cent
        // and be dropped too.
        EXPECT_EQ(notices.Count, 2);
        EXPECT_EQ((model.*a.Get)(), Money(2000.02));
    }
}

// ----------------------------------------------------------- level changes

TEST(DollarNeedModel, EventDatesComeFromTheClientAndTheChangesSortByDayPercentFirst)
{
    TSingleHousehold h;
    TRetireIncomeLevelChanges changes;
    changes.Add(riceYearsAfterRetire, 2.5, ricmDollar, 100);                  // 2030-03-31 + 2.5 years
    changes.Add(riceDate, EncodeDate(2031, 1, 15) + 0.75, ricmDollar, 200);   // a time of day counts as that day
    changes.Add(riceAge, 75, ricmPercent, -10);                               // 14 March 2040
    changes.Add(riceDate, EncodeDate(2031, 1, 15), ricmPercent, 5);
    EXPECT_FALSE(changes.Sorted());

    // Turns each event into a date and then sorts. Ages and years after retirement have no date
    // without the client, so the order is unknown until this has run.
    changes.Calculate(h.Home.Client.get());

    EXPECT_TRUE(changes.Sorted());
    ASSERT_EQ(changes.Count(), 4);
    // Both changes of 15 January 2031 come first, the percent ahead of the dollars although it was
    // added last.
    EXPECT_EQ(changes[0]->ChangeValue(), 5);
    EXPECT_EQ(changes[1]->ChangeValue(), 200);
    // Half a year more than two whole years puts this event in autumn 2032, between the January
    // 2031 pair and the 75th birthday.
    EXPECT_EQ(changes[2]->EventDate(), IncDateByYears(MonthEnd(2030, 3), 2.5));
    EXPECT_EQ(changes[3]->EventDate(), EncodeDate(2040, 3, 14));
}

TEST(DollarNeedModel, GetChangeBetweenDatesWalksInOrderAndAnswersWhetherThereAreAny)
{
    TSingleHousehold h;
    TRetireIncomeLevelChanges changes;
    // Starts with a null entry to show that the call empties the vector itself, even when the list
    // has no changes at all.
    std::vector<TRetireIncomeLevelChange*> found{nullptr};
    EXPECT_FALSE(changes.GetChangeBetweenDates(0, 1e6, found));
    EXPECT_TRUE(found.empty());

    changes.Add(riceDate, EncodeDate(2031, 1, 31), ricmPercent, 1);
    changes.Add(riceDate, EncodeDate(2031, 2, 28), ricmPercent, 2);
    changes.Add(riceDate, EncodeDate(2031, 4, 30), ricmPercent, 3);
    changes.Calculate(h.Home.Client.get());

    // The result tells whether the list holds changes, not whether some fall in the range. Here it
    // is true with nothing found, so callers must look at the vector.
    EXPECT_TRUE(changes.GetChangeBetweenDates(EncodeDate(2032, 1, 1), EncodeDate(2032, 12, 31), found));
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(changes.GetChangeBetweenDates(EncodeDate(2031, 1, 31), EncodeDate(2031, 2, 28), found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->ChangeValue(), 1);
    EXPECT_EQ(found[1]->ChangeValue(), 2);
    // Both ends count.
    EXPECT_TRUE(changes.GetChangeBetweenDates(EncodeDate(2031, 2, 28), EncodeDate(2031, 4, 30), found));
    // The change of 28 February was also in the previous range. Two ranges that share an end day
    // both return it, so a caller stepping through time must keep its ranges from overlapping to
    // apply a change once.
    EXPECT_EQ(found.size(), 2u);
}

TEST(DollarNeedModel, DescriptionsTellEventDirectionAndAmount)
{
    // The sign is told by the verb and the number is printed without it; zero counts as an
    // increase. Dollars are shown whole with a thousands separator, 1,234.4 as $1,234, while
    // percents, ages and years keep their fraction. A date loses its day.
    const struct
    {
        TRetireIncomeChangeEvent Event;
        double Value;
        TRetireIncomeChangeMethod Method;
        double Change;
        const char* Text;
    } cases[] = {
        {riceAge, 75, ricmPercent, -10, "At age 75 income decreases by 10%"},
        {riceDate, EncodeDate(2035, 3, 15), ricmDollar, -250, "On Mar, 2035 income decreases by $250"},
        {riceYearsAfterRetire, 2.5, ricmPercent, 2.5, "2.5 years after retirement income increases by 2.5%"},
        {riceAge, 62.5, ricmDollar, 1234.4, "At age 62.5 income increases by $1,234"},
        {riceAge, 70, ricmPercent, 0, "At age 70 income increases by 0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRetireIncomeLevelChange(c.Event, c.Value, c.Method, c.Change).Description(),
                  QString::fromLatin1(c.Text));
}

TEST(DollarNeedModel, AnEventOutsideItsEnumerationHasNoDescriptionAndNoEffect)
{
    TSingleHousehold h;
    // The cast builds a value that the enumeration doesn't name, as could happen with a number
    // read from outside the program.
    const auto unknown = static_cast<TRetireIncomeChangeEvent>(7);
    // Written as try and catch rather than EXPECT_THROW because the message text is checked as
    // well, including the offending number.
    try
    {
        (void)TRetireIncomeLevelChange(unknown, 70, ricmPercent, 10).Description();
        FAIL() << "no error";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"GetEventDescription: value undefined (7)"_s);
    }

    TRetireIncomeDollarModel model(&h.Home.Mgr, TNotifyEvent());
    model.SetClientIncome(Money(3000));
    model.IncomeLevelChanges().Add(unknown, 70, ricmPercent, 10);
    model.UpdateDataAndIncomes(h.Months);
    // Had the change been applied, the last row would show 3,300. The description throws for such
    // an event, but the calculation runs through and leaves the amount alone.
    EXPECT_EQ(h.Months.Last()->Need(csClient), Money(3000));
}

TEST(DollarNeedModel, AnAgeNoCalendarDateCanFollowIsRefused)
{
    TSingleHousehold h;
    TRetireIncomeDollarModel model(&h.Home.Mgr, TNotifyEvent());
    model.SetClientIncome(Money(3000));
    model.IncomeLevelChanges().Add(riceAge, 1e12, ricmPercent, 10);
    // The age is accepted when the change is added and refused only once its date is needed. The
    // error then leaves UpdateDataAndIncomes, so callers have to expect it there.
    EXPECT_THROW(model.UpdateDataAndIncomes(h.Months), EConvertError);
}

// ------------------------------------------------------------------ copies

TEST(DollarNeedModel, AssignCopiesTheAmountsAndTheChangesButNotTheirDates)
{
    TSingleHousehold h;
    TRetireIncomeDollarModel source(&h.Home.Mgr, TNotifyEvent());
    source.SetHasSpouse(true);
    source.SetPercentOffset(5);
    source.SetClientIncome(Money(1000));
    source.SetFirstRetireIncome(Money(2000));
    source.SetBothRetiredIncome(Money(3000));
    source.SetSurvivorIncome(Money(4000));
    source.IncomeLevelChanges().Add(riceAge, 75, ricmPercent, -10);
    source.IncomeLevelChanges().Calculate(h.Home.Client.get());
    // The source must really have a date, or the later check that the copy has none would prove
    // nothing.
    ASSERT_NE(source.IncomeLevelChanges()[0]->EventDate(), 0);

    TChangeCounter notices;
    TRetireIncomeDollarModel copy(&h.Home.Mgr, notices.Event());
    // Gives the copy a change of its own beforehand; a count of 1 afterwards shows that Assign
    // replaces the list rather than adding to it.
    copy.IncomeLevelChanges().Add(riceDate, 1, ricmDollar, 1);
    copy.Assign(source);

    EXPECT_TRUE(copy.HasSpouse());
    // An offset of 5 percent is returned as the factor 1 + 5 / 100.
    EXPECT_EQ(copy.EffectivePercentOffset(), 1.05);
    EXPECT_EQ(copy.ClientIncome(), Money(1000));
    EXPECT_EQ(copy.FirstRetireIncome(), Money(2000));
    EXPECT_EQ(copy.BothRetiredIncome(), Money(3000));
    EXPECT_EQ(copy.SurvivorIncome(), Money(4000));
    EXPECT_EQ(copy.IncomeByTimePeriod(itpSurvivor), Money(4000));
    ASSERT_EQ(copy.IncomeLevelChanges().Count(), 1);
    const TRetireIncomeLevelChange* change = copy.IncomeLevelChanges()[0];
    EXPECT_EQ(change->EventType(), riceAge);
    EXPECT_EQ(change->EventValue(), 75);
    EXPECT_EQ(change->ChangeMethod(), ricmPercent);
    EXPECT_EQ(change->ChangeValue(), -10);
    // A copied change has no date until Calculate runs on the new list, as the date depends on the
    // client it is worked out for.
    EXPECT_EQ(change->EventDate(), 0);
    // Neither adding the change nor the whole assignment raised a notice, so a caller that must
    // react to a copy can't rely on the event.
    EXPECT_EQ(notices.Count, 0);
    // The copy is a list of its own.
    source.IncomeLevelChanges().Clear();
    EXPECT_EQ(copy.IncomeLevelChanges().Count(), 1);

    // Through the base class the most derived copy runs; a percent model
    // takes only the shared part.
    TRetireIncomeDollarModel second(&h.Home.Mgr, TNotifyEvent());
    static_cast<TRetireNeedBase&>(second).Assign(copy);
    EXPECT_EQ(second.SurvivorIncome(), Money(4000));
    TRetireIncomePercentModel percent(&h.Home.Mgr, TNotifyEvent());
    percent.Assign(copy);
    EXPECT_EQ(percent.EffectivePercentOffset(), 1.05);
}

TEST(DollarNeedModel, ClassAnswers)
{
    EXPECT_TRUE(TRetireIncomeDollarModel::ClassUseIncomeNeedMethod(ritnmDollar));
    EXPECT_FALSE(TRetireIncomeDollarModel::ClassUseIncomeNeedMethod(ritnmPercent));
    // The answer is a multiplier, not a percentage: rtfr150 gives 1.5, which can be applied to a
    // rate without dividing by 100.
    const struct
    {
        TRetireTaxFactorRate Factor;
        double Percent;
    } factors[] = {{rtfr50, 0.5}, {rtfr100, 1.0}, {rtfr150, 1.5}, {rtfr300, 3.0}};
    for (const auto& f : factors)
        EXPECT_DOUBLE_EQ(TRetireIncomeDollarModel::ClassGetTaxFactorPercent(f.Factor), f.Percent);
}
