// The contribution editors' decisions: what shows and is offered for the
// values held, the first values of a change added to the grid, and the
// grid's reads and writes, with the checks that refuse a past trigger, two
// changes on one day and a negative or too large contribution without
// changing anything.
#include "gap/RetireContribChanges.h"

#include "core/types/Clock.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/RetirePerson.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The configuration of a change list as the editors are: new changes by
// the editors' rule, derived keys from the kind of trigger and the person.
class TTestContribConfig : public TBaseContribConfig
{
public:
    // The new change is filled in from the list's current Type and Person and from today as Date()
    // reports it. Because these are read at the moment a record is appended, a test has to set
    // Type and Person before it calls AppendRecord.
    void InitNewEvent(TContribChangeEvent& aEvent) override
    {
        InitNewContribChange(aEvent, *Events, Type, Person, ::Date());
    }
    // Derives the other keys from the one that Type names. The same stored change would therefore
    // be read through another key if Type were switched between two edits.
    void UpdateEventValues(TContribChangeEvent& aEvent) override { aEvent.UpdateValues(Type, Person); }
    void Changed() override {}
    TContribChangesEventTypes GetChangeEventType() const override { return Type; }
    void SetChangeEventType(TContribChangesEventTypes aValue) override { Type = aValue; }

    TContribChangesEventTypes Type = ccetAge;
    // May stay null, which stands for a list without a person; a new age then cannot come from a
    // date of birth. The configuration does not own the person.
    TRetirePersonBase* Person = nullptr;
    // Must point at the list before the first append, because InitNewEvent dereferences it without
    // a check. The fixture's constructor sets it.
    TContribChangeEvents* Events = nullptr;
};

// The fixed day, 1 July 2025, is exactly the owner's 45th birthday, so ages come out whole: a
// change one year later falls at 46.00 and one two years later at 47.00.
class ContribChanges : public ::testing::Test
{
protected:
    // The list and its configuration point at each other. Events receives the address of Config
    // while it is built, and the way back is set in the body, when both exist. Config.Person stays
    // null until a test sets it.
    ContribChanges() : Clock(EncodeDate(2025, 7, 1)), Owner(&Mgr, &Life, csClient), Events(&Config)
    {
        Owner.SetDOB(EncodeDate(1980, 7, 1));
        Config.Events = &Events;
    }

    // Members are built in the order of declaration, so the order here matters: the clock comes
    // first, Mgr and Life before the Owner that takes their addresses, and Config before Events.
    // Destruction runs the other way, so the list goes while its configuration still exists.
    TFixedClock Clock;
    TRetireActMgr Mgr;
    TLifeExpectancyValues Life;
    TRetirePerson Owner;
    TTestContribConfig Config;
    TContribChangeEvents Events;
};

}   // namespace

// Each case starts from an empty list, adds an earlier change where the row has one, appends one
// record through the grid and reads back the key that belongs to the row's trigger type.
TEST_F(ContribChanges, ANewChangeFallsAYearAfterTodayOrTheLatestChangeKeyedByTheListsTrigger)
{
    struct TCase
    {
        const char* Name;
        TContribChangesEventTypes Type;
        bool WithPerson;
        TDateTime LatestChange;   // 0: none
        // Of Age, Year, Date and Years, the switch below reads just the one that matches Type. The
        // zeros in the other three columns of a row are not compared with anything.
        double Age;
        int Year;
        TDateTime Date;
        double Years;
    };
    // The step of a year counts from the later starting point. With a change on 15 March 2030 the
    // new one falls on 15 March 2031, whatever today is. From 1 February 2099 the step would reach
    // 1 February 2100, so the date is held at 31 December 2099. Without a person the age is a flat
    // 40.
    const TCase cases[] = {
        // Born 1 July 1980, a year from 1 July 2025: 46.00.
        {"age with a person", ccetAge, true, 0, 46.00, 0, 0, 0},
        {"age without a person", ccetAge, false, 0, 40, 0, 0, 0},
        {"calendar year", ccetCalendarYear, true, 0, 0, 2026, 0, 0},
        {"date", ccetDate, true, 0, 0, 0, EncodeDate(2026, 7, 1), 0},
        {"years", ccetYears, true, 0, 0, 0, 0, 1.0},
        {"after the latest change", ccetDate, true, EncodeDate(2030, 3, 15), 0, 0, EncodeDate(2031, 3, 15), 0},
        // After 31 December 2098 the year's step would pass 2099.
        {"held to the end of 2099", ccetDate, true, EncodeDate(2099, 2, 1), 0, 0, EncodeDate(2099, 12, 31), 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Events.Clear();
        // The earlier change is added while the list is keyed by date, since a date is what the
        // row supplies. The row's own type is set after that and before the append, which reads
        // it.
        Config.Type = ccetDate;
        Config.Person = c.WithPerson ? &Owner : nullptr;
        if (c.LatestChange)
            Events.AddEvent(ccetDate, radmDollar, 0, Currency(100), c.LatestChange);
        Config.Type = c.Type;
        // The grid gets the person through a callback, so it sees the value Config.Person has at
        // the time of the call and not the one it had when the grid was built.
        TRetireContribChangeDataSource grid(&Events, &Config, [this] { return Config.Person; });
        const int record = grid.AppendRecord();
        // The returned index is used to fetch the change, so a negative one must end the test here
        // before Items is called with it.
        ASSERT_GE(record, 0);
        const TContribChangeEvent& added = *Events.Items(record);
        switch (c.Type)
        {
        case ccetAge: EXPECT_DOUBLE_EQ(added.Age(), c.Age); break;
        case ccetCalendarYear: EXPECT_EQ(added.CalendarYear(), c.Year); break;
        case ccetDate: EXPECT_EQ(added.Date(), c.Date); break;
        case ccetYears: EXPECT_DOUBLE_EQ(added.Years(), c.Years); break;
        }
        // The earlier change in two of the rows holds 100 dollars. Zero in both amounts shows that
        // a new change takes its date from the latest one but not its contribution.
        EXPECT_EQ(added.PercentContrib(), 0);
        EXPECT_EQ(added.DollarContrib(), Currency());
    }
}

// A null QVariant is what an emptied cell delivers. Each key column is emptied while the list is
// keyed by it, and then the two contribution columns are emptied on the last row left in the list.
TEST_F(ContribChanges, AnEmptiedCellStoresItsColumnsDefault)
{
    Config.Person = &Owner;
    TRetireContribChangeDataSource grid(&Events, &Config, [this] { return Config.Person; });
    struct TCase
    {
        TContribChangesEventTypes Type;
        int Item;
    };
    for (const TCase c : {TCase{ccetAge, ccciAge}, TCase{ccetCalendarYear, ccciCalendarYear},
                          TCase{ccetDate, ccciDate}, TCase{ccetYears, ccciYears}})
    {
        SCOPED_TRACE(c.Item);
        Events.Clear();
        Config.Type = c.Type;
        grid.AppendRecord();
        // SetValue answers with an empty string when the input is taken and with the reason when
        // it is refused, so this also states that emptying a cell is no error.
        EXPECT_EQ(grid.SetValue(0, c.Item, QVariant()), QString());
        const TContribChangeEvent& e = *Events.Items(0);
        // The appended change stood at age 46 or on 1 July 2026, so 50 and 1 January 2026 come
        // from the emptied cell. The defaults 2026 and 1 year equal what the append had already
        // given. All of them lie after the fixed day and pass the check against past triggers.
        switch (c.Type)
        {
        case ccetAge: EXPECT_DOUBLE_EQ(e.Age(), 50); break;
        case ccetCalendarYear: EXPECT_EQ(e.CalendarYear(), 2026); break;
        case ccetDate: EXPECT_EQ(e.Date(), EncodeDate(2026, 1, 1)); break;
        case ccetYears: EXPECT_DOUBLE_EQ(e.Years(), 1); break;
        }
    }
    // The method falls back to percent of pay, the value to 0.
    Events.Items(0)->SetContribMethod(radmDollar);
    // An amount other than zero is needed for the fall back to 0 to be visible. The value is
    // emptied before the method, because the value column writes to the amount of the current
    // method, and after the method's fall back that would be the percentage.
    Events.Items(0)->SetDollarContrib(Currency(300));
    EXPECT_EQ(grid.SetValue(0, ccciValue, QVariant()), QString());
    EXPECT_EQ(Events.Items(0)->DollarContrib(), Currency());
    EXPECT_EQ(grid.SetValue(0, ccciContribMethod, QVariant()), QString());
    EXPECT_EQ(Events.Items(0)->ContribMethod(), radmPercentOfPay);
}

// A change holds a percentage and a dollar amount side by side, and the method decides which of
// them the value column reads and writes. Switching the method must leave the other amount as it
// was, so that it is there again when the user switches back.
TEST_F(ContribChanges, TheValueColumnFollowsTheRowsMethodAndAMaximumRowHasNone)
{
    // Keyed by date the list needs no person, so Config.Person stays null in this test.
    Config.Type = ccetDate;
    TRetireContribChangeDataSource grid(&Events, &Config, [this] { return Config.Person; });
    grid.AppendRecord();
    // The appended change is still on percent of pay, so 6.5 lands in PercentContrib, where the
    // last check on this row finds it again.
    EXPECT_EQ(grid.SetValue(0, ccciValue, 6.5), QString());
    EXPECT_DOUBLE_EQ(grid.GetValue(0, ccciValue).toDouble(), 6.5);
    EXPECT_EQ(grid.SetValue(0, ccciContribMethod, int(radmDollar)), QString());
    EXPECT_EQ(grid.SetValue(0, ccciValue, 123.45678), QString());
    // Dollars are kept to four decimals.
    EXPECT_EQ(Events.Items(0)->DollarContrib(), Currency::FromString(u"123.4568"_s));
    EXPECT_DOUBLE_EQ(grid.GetValue(0, ccciValue).toDouble(), 123.4568);
    EXPECT_EQ(grid.SetValue(0, ccciContribMethod, int(radmMaximum)), QString());
    EXPECT_TRUE(grid.GetValue(0, ccciValue).isNull());
    // With Maximum there is no amount to edit. The write is not refused with a reason but dropped,
    // and both stored amounts, 123.4568 dollars and 6.5 percent, must survive it.
    EXPECT_EQ(grid.SetValue(0, ccciValue, 999.0), QString());
    EXPECT_EQ(Events.Items(0)->DollarContrib(), Currency::FromString(u"123.4568"_s));
    EXPECT_DOUBLE_EQ(Events.Items(0)->PercentContrib(), 6.5);
    // Outside the list: null and ignored.
    EXPECT_TRUE(grid.GetValue(1, ccciAge).isNull());
    // The list holds one change, so 1 is the first index past its end and -1 the last one before
    // its start. Both ends are checked, as a grid may ask for a row that has just gone.
    EXPECT_TRUE(grid.GetValue(-1, ccciAge).isNull());
    EXPECT_EQ(grid.SetValue(3, ccciAge, 60.0), QString());
    EXPECT_EQ(Events.Count(), 1);
}

// The list gets two changes so that the first has a neighbour to collide with. The first is
// edited, and afterwards the list's size and the change's identity, trigger and amounts are all
// compared with what they were before.
TEST_F(ContribChanges, BadInputIsRefusedWithAReasonAndChangesNothing)
{
    Config.Person = &Owner;   // 45 on 1 July 2025
    TRetireContribChangeDataSource grid(&Events, &Config, [this] { return Config.Person; });
    struct TCase
    {
        const char* Name;
        TContribChangesEventTypes Type;
        // Decides which amount an edit of the value column would go to, and with it which limit
        // applies: 90 percent or 999,999 dollars.
        TRetireActDepMethod Method;
        int Item;
        QVariant Value;
        // A fragment that has to occur somewhere in the reason, so the rest of the wording can
        // change without touching this table.
        const char* Reason;
    };
    // The trigger rows sit close to the limits. Age 45.0 is refused like 44.5, so a change must
    // come after today's age, not at it. 30 June 2025 is the day before the fixed day, and 1 July
    // 2027 is the day of the second change.
    const TCase cases[] = {
        {"an age passed", ccetAge, radmPercentOfPay, ccciAge, 44.5, "already 45.00"},
        {"today's age", ccetAge, radmPercentOfPay, ccciAge, 45.0, "already 45.00"},
        {"a year passed", ccetCalendarYear, radmPercentOfPay, ccciCalendarYear, 2024, "2024 lies in the past"},
        {"a date before today", ccetDate, radmPercentOfPay, ccciDate, EncodeDate(2025, 6, 30), "lies in the past"},
        {"the other change's day", ccetDate, radmPercentOfPay, ccciDate, EncodeDate(2027, 7, 1), "cannot overlap"},
        {"a negative percent", ccetDate, radmPercentOfPay, ccciValue, -1.0, "cannot be negative"},
        {"above 90 percent", ccetDate, radmPercentOfPay, ccciValue, 90.5, "90% of pay"},
        {"negative dollars", ccetDate, radmDollar, ccciValue, -5.0, "cannot be negative"},
        {"above the dollar limit", ccetDate, radmDollar, ccciValue, 1000000.0, "$999,999"},
        {"not a number", ccetDate, radmDollar, ccciValue, u"ten"_s, "not a number"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Events.Clear();
        Config.Type = c.Type;
        grid.AppendRecord();   // 1 July 2026
        grid.AppendRecord();   // 1 July 2027
        // A reference, so that the address can be compared after the edit. A refused trigger must
        // neither reorder the list nor replace the change by a new object.
        TContribChangeEvent& first = *Events.Items(0);
        first.SetContribMethod(c.Method);
        // Both amounts are filled whatever the method, so a refused value that slipped into either
        // of them would show.
        first.SetPercentContrib(4);
        first.SetDollarContrib(Currency(200));
        // Remembered rather than written out, because the appended change is keyed differently
        // from case to case and these are the values it had before the edit.
        const TDateTime date = first.Date();
        const double age = first.Age();
        const QString reason = grid.SetValue(0, c.Item, c.Value);
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.Reason))) << reason.toStdString();
        ASSERT_EQ(Events.Count(), 2);
        EXPECT_EQ(Events.Items(0), &first);
        EXPECT_EQ(first.Date(), date);
        EXPECT_DOUBLE_EQ(first.Age(), age);
        EXPECT_DOUBLE_EQ(first.PercentContrib(), 4);
        EXPECT_EQ(first.DollarContrib(), Currency(200));
    }
}

// Changes stay sorted by date. When the first of two moves from age 46 to 55 it passes the one at
// 47 and must be found at index 1, still as the same object, so a caller has to look up the row
// again after an edit.
TEST_F(ContribChanges, AnAcceptedTriggerMovesTheChangeIntoDateOrder)
{
    Config.Person = &Owner;
    Config.Type = ccetAge;
    TRetireContribChangeDataSource grid(&Events, &Config, [this] { return Config.Person; });
    grid.AppendRecord();   // 46
    grid.AppendRecord();   // 47
    TContribChangeEvent* first = Events.Items(0);
    EXPECT_EQ(grid.SetValue(0, ccciAge, 55.0), QString());
    EXPECT_EQ(Events.Items(1), first);
    // The date and the calendar year are derived from the new age: born on 1 July 1980, the owner
    // turns 55 on 1 July 2035.
    EXPECT_EQ(first->Date(), EncodeDate(2035, 7, 1));
    EXPECT_EQ(first->CalendarYear(), 2035);
    // Its contribution alone may be edited although another check would
    // refuse its trigger now.
    EXPECT_EQ(grid.SetValue(1, ccciValue, 12.0), QString());
    EXPECT_DOUBLE_EQ(first->PercentContrib(), 12);
    // Index 0 now holds the change at 47. Deleting it brings the moved change back to the front,
    // which shows that rows are addressed by the current order.
    grid.DeleteRecord(0);
    EXPECT_EQ(Events.Count(), 1);
    EXPECT_EQ(Events.Items(0), first);
}

// Maximum depends on two things, the input mode and a limit type other than (None); either can
// rule it out. A stored Maximum that is not allowed is read as percent of pay, as is an empty
// value, while dollars pass unchanged.
TEST(ContribMethods, MaximumReadsAsPercentOfPayWhileItIsNotAllowed)
{
    EXPECT_TRUE(AllowMaxContribMethod(gimStandard, 2));
    EXPECT_FALSE(AllowMaxContribMethod(gimStandard, NoContribLimitType));
    EXPECT_FALSE(AllowMaxContribMethod(gimPlanAndSavingsAnalysis, 2));
    EXPECT_EQ(ContribMethodFromValue(QVariant(), true), radmPercentOfPay);
    EXPECT_EQ(ContribMethodFromValue(int(radmMaximum), true), radmMaximum);
    EXPECT_EQ(ContribMethodFromValue(int(radmMaximum), false), radmPercentOfPay);
    EXPECT_EQ(ContribMethodFromValue(int(radmDollar), false), radmDollar);
}

// The layout is computed from the state alone. Each case starts from a default state, changes the
// few fields its name speaks of, and looks at just those parts of the layout which the change
// affects.
TEST(ContribEditorsLayout, TheEditorsShowWhatTheMethodAndIncreaseCallFor)
{
    struct TCase
    {
        const char* Name;
        // Applied to a fresh default state, which means percent of pay without an increase; an
        // empty function leaves it at that.
        std::function<void(TContribEditorsState&)> Set;
        std::function<void(const TContribEditorsLayout&)> Check;
    };
    const TCase cases[] = {
        {"percent of pay, no increase", [](TContribEditorsState&) {},
         [](const TContribEditorsLayout& l) {
             EXPECT_TRUE(l.ContribPercent);
             EXPECT_FALSE(l.ContribDollar);
             EXPECT_FALSE(l.ContribsPerYear);
             EXPECT_TRUE(l.IncMethod);
             EXPECT_FALSE(l.IncLimitMethod);
             EXPECT_TRUE(l.OfferNoLimitType);
             EXPECT_TRUE(l.OfferMaximum);
             EXPECT_TRUE(l.OfferCustomize);
         }},
        {"plan and savings analysis", [](TContribEditorsState& s) { s.InputMode = gimPlanAndSavingsAnalysis;
                                                                   s.AnnualIncMethod = sadimCustomize; },
         [](const TContribEditorsLayout& l) {
             EXPECT_FALSE(l.OfferMaximum);
             EXPECT_FALSE(l.LimitType);
             EXPECT_FALSE(l.IncMethod);
             EXPECT_FALSE(l.Detail);
         }},
        {"Maximum withholds (None)", [](TContribEditorsState& s) { s.ContribMethod = radmMaximum; },
         [](const TContribEditorsLayout& l) {
             // Maximum and the limit type (None) exclude each other, and the editors enforce it
             // from both sides: whoever holds one is not offered the other. The later cases show
             // that a future method or a listed change with Maximum counts as much as the main
             // method.
             EXPECT_FALSE(l.OfferNoLimitType);
             EXPECT_FALSE(l.IncMethod);
             EXPECT_FALSE(l.ContribPercent);
             EXPECT_TRUE(l.ContribsPerYear);
         }},
        {"a future Maximum withholds (None)", [](TContribEditorsState& s) { s.ChangeFutureContrib = true;
                                                                          s.FutureContribMethod = radmMaximum; },
         [](const TContribEditorsLayout& l) { EXPECT_FALSE(l.OfferNoLimitType); }},
        {"a Maximum change withholds (None)", [](TContribEditorsState& s) { s.AnnualIncMethod = sadimCustomize;
                                                                          s.ChangesUseMaximum = true; },
         [](const TContribEditorsLayout& l) {
             // The main method is still percent of pay here. One change in the customized list
             // that uses Maximum is enough to withhold (None).
             EXPECT_FALSE(l.OfferNoLimitType);
             EXPECT_TRUE(l.Detail);
             EXPECT_FALSE(l.ChangeFuture);
         }},
        {"Maximum and (None) held: the 401(k) comes back", [](TContribEditorsState& s) {
             // The two values that exclude each other are both held at once. The limit type gives
             // way and is reset, and Maximum stays on offer, so the user's method is not lost.
             s.ContribMethod = radmMaximum;
             s.ContribLimitType = NoContribLimitType; },
         [](const TContribEditorsLayout& l) {
             EXPECT_TRUE(l.LimitTypeReset);
             EXPECT_TRUE(l.OfferMaximum);
         }},
        {"(None) withdraws Maximum", [](TContribEditorsState& s) { s.ContribLimitType = NoContribLimitType; },
         [](const TContribEditorsLayout& l) {
             EXPECT_FALSE(l.OfferMaximum);
             EXPECT_FALSE(l.LimitTypeReset);
         }},
        {"a future change withdraws Detail Customization", [](TContribEditorsState& s) {
             s.ChangeFutureContrib = true;
             s.ContribMethod = radmPercentOfPay;
             s.FutureContribMethod = radmDollar; },
         [](const TContribEditorsLayout& l) {
             // A future change and a customized list are two ways to plan a later contribution, so
             // choosing the first takes the second off the list.
             EXPECT_FALSE(l.OfferCustomize);
             EXPECT_TRUE(l.YearsBeforeChange);
             EXPECT_TRUE(l.FutureDollar);
             EXPECT_FALSE(l.FuturePercent);
             EXPECT_EQ(l.FutureContribMethod, radmDollar);
             // The increase takes its unit from the future method, dollars, and not from the
             // percent of pay that applies before the change.
             EXPECT_EQ(l.IncreaseMethod, radmDollar);
             // Per year shows only when both methods are not percent of pay.
             EXPECT_FALSE(l.ContribsPerYear);
         }},
        {"without a future change the future method follows", [](TContribEditorsState& s) {
             s.ContribMethod = radmDollar;
             s.FutureContribMethod = radmPercentOfPay; },
         [](const TContribEditorsLayout& l) {
             EXPECT_TRUE(l.OfferCustomize);
             EXPECT_FALSE(l.FutureMethod);
             // The stored future method is percent of pay, but without a future change it is
             // ignored and the layout reports the main method, dollars. The editors therefore do
             // not depend on a leftover value.
             EXPECT_EQ(l.FutureContribMethod, radmDollar);
             EXPECT_TRUE(l.ContribsPerYear);
         }},
        {"a dollar increase limited by years", [](TContribEditorsState& s) {
             s.ContribMethod = radmDollar;
             s.AnnualIncMethod = sadimIncContribValue; },
         [](const TContribEditorsLayout& l) {
             EXPECT_TRUE(l.IncDollar);
             EXPECT_FALSE(l.IncPercent);
             // The case sets no limit method, so the default one is in force: a number of years.
             // The dollar maximum, and the error look that belongs to a maximum, stay away.
             EXPECT_TRUE(l.DepIncYears);
             EXPECT_FALSE(l.DepIncMaxDollar);
             EXPECT_FALSE(l.DepIncMaxError);
             EXPECT_TRUE(l.HasMaxContrib);
         }},
        {"a zero Max. Increase shows the error look", [](TContribEditorsState& s) {
             s.AnnualIncMethod = sadimIncContribPercent;
             s.IncLimitMethod = saditMaxIncrease; },
         [](const TContribEditorsLayout& l) {
             EXPECT_TRUE(l.IncPercentage);
             EXPECT_TRUE(l.DepIncMaxPercent);
             // DepIncMaxValue keeps its default of 0, and a maximum increase of 0 is marked as an
             // error. The next case sets it to 3 and the mark goes.
             EXPECT_TRUE(l.DepIncMaxError);
         }},
        {"a Max. Increase above 0 looks normal", [](TContribEditorsState& s) {
             s.AnnualIncMethod = sadimIncContribPercent;
             s.IncLimitMethod = saditMaxIncrease;
             s.DepIncMaxValue = 3; },
         [](const TContribEditorsLayout& l) { EXPECT_FALSE(l.DepIncMaxError); }},
        {"a zero Max. Contribution shows the error look", [](TContribEditorsState& s) {
             s.ContribMethod = radmDollar;
             s.AnnualIncMethod = sadimIncContribValue;
             s.HasMaxContrib = true; },
         [](const TContribEditorsLayout& l) {
             EXPECT_TRUE(l.MaxContribDollar);
             EXPECT_TRUE(l.MaxContribError);
         }},
        {"a cap without an increase stays hidden", [](TContribEditorsState& s) { s.HasMaxContrib = true; },
         [](const TContribEditorsLayout& l) {
             // The cap limits a growing contribution. Without an increase its tick stays in the
             // state but neither the field nor its error look is shown, although the amount is 0.
             EXPECT_FALSE(l.HasMaxContrib);
             EXPECT_FALSE(l.MaxContribPercent);
             EXPECT_FALSE(l.MaxContribError);
         }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Created anew in each round, so no field set by one case reaches the next.
        TContribEditorsState state;
        c.Set(state);
        c.Check(ContribEditorsLayout(state));
    }
}
