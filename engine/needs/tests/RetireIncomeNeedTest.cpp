// The need rows, their list, the month generation of the model base and the
// container of need models with its class registry.
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include "core/DateRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/needs/CustomExpenses.h"
#include "tests/support/QtPrinters.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

TDateTime Day(int aYear, int aMonth, int aDay)
{
    return EncodeDate(aYear, aMonth, aDay);
}

QString DateText(TDateTime aDate)
{
    return DateToStr(aDate);
}

// Counts the notifications of an event and keeps the last sender.
struct TNotices
{
    int Count = 0;
    void* Sender = nullptr;
    // The event captures the address of this object. A TNotices must therefore outlive the model
    // it listens to and must not be copied or moved while in use.
    TNotifyEvent Event()
    {
        return TNotifyEvent(
            this,
            [this](void* aSender) {
                ++Count;
                Sender = aSender;
            },
            "TNotices");
    }
};

// A need model that only lays out the months, with a value of its own that
// its AssignTo copies. The protected date functions are opened for the
// tests.
class TTestModelBase : public TRetireNeedBase
{
public:
    TTestModelBase(TRetireActMgr* aActMgr, const TNotifyEvent& aOnChanged) : TRetireNeedBase(aActMgr, aOnChanged) {}

    // Needed because the base class raises the abstract error here. The change is relative: a
    // Level of 200 with 5 becomes 210.
    void ChangeIncomeLevel(double aPercentChange) override { Level *= 1 + aPercentChange / 100; }
    // The base copies the shared settings first. The destination may be another kind of model
    // without a Level, so the cast is checked and such a destination gets the shared part only.
    void AssignTo(TRetireNeedBase& aDest) const override
    {
        TRetireNeedBase::AssignTo(aDest);
        if (auto* dest = dynamic_cast<TTestModelBase*>(&aDest))
            dest->Level = Level;
    }

    using TRetireNeedBase::BothRetiredDate;
    using TRetireNeedBase::DateAfterBothRetired;
    using TRetireNeedBase::DateAfterFirstRetire;
    using TRetireNeedBase::DateAtClientAge;
    using TRetireNeedBase::EffectivePreRetireCOLA;
    using TRetireNeedBase::EffectiveRetireCOLA;
    using TRetireNeedBase::FirstLifeExpectDate;
    using TRetireNeedBase::FirstLifeExpectDateValue;
    using TRetireNeedBase::FirstRetireDate;
    using TRetireNeedBase::IncomeStatusForDate;
    using TRetireNeedBase::LastLifeExpectDate;
    using TRetireNeedBase::LivingStatusFor;
    using TRetireNeedBase::YearsUntilYear;

    // Stands for the value a derived model adds; the assign tests read it to see that the most
    // derived AssignTo ran.
    double Level = 0;
};

// The model of the percent method.
class TTestNeedModel : public TTestModelBase
{
public:
    using TTestModelBase::TTestModelBase;
    // The name under which the container looks for its percent model, so this test class can take
    // that model's place in a registry.
    static QString StaticClassName() { return u"TRetireIncomePercentModel"_s; }
    QString ClassName() const override { return StaticClassName(); }
    // The static form lets a registry ask the class before an instance exists; the virtual one
    // below gives the same answer for an object.
    static bool ClassUseIncomeNeedMethod(TRetireIncomeTaxNeutralMethod aMethod) { return aMethod == ritnmPercent; }
    bool UseIncomeNeedMethod(TRetireIncomeTaxNeutralMethod aMethod) const override
    {
        return ClassUseIncomeNeedMethod(aMethod);
    }
};

// A model derived from the percent one: an instance of its class.
class TDerivedTestNeedModel : public TTestNeedModel
{
public:
    using TTestNeedModel::TTestNeedModel;
    // Only the name is its own. The answer about the method is inherited, and the class is left
    // unregistered, so it can be matched only by what it derives from.
    static QString StaticClassName() { return u"TDerivedTestNeedModel"_s; }
    QString ClassName() const override { return StaticClassName(); }
};

// The model of the dollar method.
class TTestDollarModel : public TTestModelBase
{
public:
    using TTestModelBase::TTestModelBase;
    // The name the container asks for when it needs the dollar model; the message for a missing
    // class quotes it.
    static QString StaticClassName() { return u"TRetireIncomeDollarModel"_s; }
    QString ClassName() const override { return StaticClassName(); }
    static bool ClassUseIncomeNeedMethod(TRetireIncomeTaxNeutralMethod aMethod) { return aMethod == ritnmDollar; }
    bool UseIncomeNeedMethod(TRetireIncomeTaxNeutralMethod aMethod) const override
    {
        return ClassUseIncomeNeedMethod(aMethod);
    }
};

// A model class that answers neither question itself.
class TBareNeedModel : public TRetireNeedBase
{
public:
    using TRetireNeedBase::TRetireNeedBase;
};

// A row class of its own and a list that makes it, as the money table has.
class TTestPeriodRow : public TRetireIncomeNeed
{
public:
    using TRetireIncomeNeed::TRetireIncomeNeed;
    static QString StaticClassName() { return u"TTestPeriodRow"_s; }
    QString ClassName() const override { return StaticClassName(); }
    // The running number that the list below gives each row it creates, so a test can tell which
    // call made a row.
    int Marker = 0;
};

class TTestPeriodRows : public TRetireIncomeBaseNeeds<TTestPeriodRow>
{
public:
    using TRetireIncomeBaseNeeds<TTestPeriodRow>::TRetireIncomeBaseNeeds;
    // The list makes its rows through this virtual function, which is how a model that knows only
    // the base list fills it with rows of another class.
    TTestPeriodRow* CreateItem() override
    {
        auto* row = new TTestPeriodRow(ActMgr());
        row->Marker = ++Created;
        return row;
    }
    int Created = 0;
};

// The first index of a row with aDate, -1 when none (a linear search, to
// check the list's own lookup against).
int FindRow(const TRetireIncomeNeedList& aRows, TDateTime aDate)
{
    // Returns the first match, so with duplicate dates it would be the lowest index; the fixture's
    // rows have no two equal dates.
    for (int i = 0; i < aRows.Count(); ++i)
        if (aRows.Items(i)->Date() == aDate)
            return i;
    return -1;
}

// The day the fixtures take for today. Years counted from now start here: 2030 is five years away.
const TDateTime kToday = Day(2025, 1, 15);

}   // namespace

// ======================================================================= row

TEST(IncomeNeedRow, ANewRowIsEmptyAndInitializeDecodesItsDate)
{
    TRetireActMgr mgr;
    TRetireIncomeNeed row(&mgr);
    EXPECT_EQ(row.ActMgr(), &mgr);
    EXPECT_EQ(row.Config(), nullptr);
    // A new row counts as one month, which AddValues relies on when it sums the months of a
    // period.
    EXPECT_EQ(row.NumberOfMonths(), 1);
    // Nobody is alive or retired in a new row, whereas Clear leaves a row with both persons alive
    // and retired. The two states are not interchangeable.
    EXPECT_FALSE(row.Alive(csClient));
    EXPECT_FALSE(row.Alive(csSpouse));
    EXPECT_TRUE(row.RetireStatus().IsEmpty());
    EXPECT_EQ(row.TotalNeed(), Currency());

    struct Case
    {
        TDateTime Date;
        int Year;
        int Month;
        TMonth CalendarMonth;
        bool Leap;
    };
    // 2032 is a leap year by the rule of four and 2000 by the rule of four hundred.
    const Case cases[] = {
        {Day(2030, 3, 15), 2030, 3, moMarch, false},
        {Day(2032, 2, 29), 2032, 2, moFebruary, true},
        {Day(2031, 12, 31), 2031, 12, moDecember, false},
        {Day(2000, 1, 31), 2000, 1, moJanuary, true},
    };
    // One row takes the dates one after another, so a part left over from the date before would
    // show.
    for (const Case& c : cases)
    {
        row.Initialize(c.Date, TRetirementStatusSet{csSpouse}, itpSurvivor);
        EXPECT_EQ(row.Date(), c.Date);
        EXPECT_EQ(row.Year(), c.Year);
        EXPECT_EQ(row.Month(), c.Month);
        EXPECT_EQ(row.CalendarMonth(), c.CalendarMonth);
        EXPECT_EQ(row.LeapYear(), c.Leap) << c.Year;
    }

    // A row without a date keeps the date it had; the statuses are stored.
    row.Initialize(0, TRetirementStatusSet{csClient, csSpouse}, itpBothRetired);
    // The date and its parts are those of the last case, 31 January 2000.
    EXPECT_EQ(row.Date(), Day(2000, 1, 31));
    EXPECT_EQ(row.Year(), 2000);
    EXPECT_EQ(row.RetireStatus(), (TRetirementStatusSet{csClient, csSpouse}));
    EXPECT_EQ(row.IncomeStatus(), itpBothRetired);
}

// The table is laid out on the same month ends every projection, and rows
// of dates far apart or of another table come in between: each row's parts
// are those of its own date, whatever dates rows took before it.
TEST(IncomeNeedRow, EveryRowDecodesItsOwnDateWhateverDatesCameBefore)
{
    TRetireActMgr mgr;
    // A single row serves all the dates, and they jump back and forth, so a decoded part kept for
    // the wrong date would be noticed.
    TRetireIncomeNeed row(&mgr);
    const TDateTime base = Day(2031, 5, 31);
    // 14,336 days (512 four-week spans) apart and one day off either; a
    // date of the same four weeks; dates far before and after the table's;
    // a date and its next day of the same span; a day past the year 9999.
    const TDateTime dates[] = {base,
                               base + 14336,
                               base,
                               base + 14336 - 1,
                               base + 14336 + 1,
                               base + 3,
                               base,
                               Day(1900, 2, 28),
                               Day(1900, 3, 1),
                               Day(9999, 12, 31),
                               base - 14336,
                               base,
                               base + 0.75,
                               Day(2031, 6, 1),
                               Day(9999, 12, 31) + 1,
                               base};
    // In the second round each date has been seen before and comes after a different history than
    // in the first.
    for (int round = 0; round < 2; ++round)
        for (TDateTime date : dates)
        {
            row.Initialize(date, TRetirementStatusSet{csClient}, itpBothRetired);
            Word year = 0;
            Word month = 0;
            Word day = 0;
            // The library's own decoding is the reference. It ignores the time of day, so the base
            // date plus 0.75 has to give the parts of the base date.
            DecodeDate(date, year, month, day);
            EXPECT_EQ(row.Year(), year) << date;
            EXPECT_EQ(row.Month(), month) << date;
            // The month enumeration starts at 0 with January, while the decoded month starts at 1.
            EXPECT_EQ(row.CalendarMonth(), static_cast<TMonth>(month - 1)) << date;
            EXPECT_EQ(row.LeapYear(), IsLeapYear(year)) << date;
        }
}

// The total of a row with any mix of the persons' needs, budget lines and
// custom expenses, each of them alone among the others absent.
TEST(IncomeNeedRow, TotalNeedOfEveryMixOfNeedsBudgetLinesAndExpenses)
{
    struct Case
    {
        const char* Name;
        double Client;
        double Spouse;
        double Budget;    // 0: no budget line
        double Expense;   // 0: no custom expense
    };
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0},
        {"the persons only", 1200.10, 800.05, 0, 0},
        {"the client only", 1200.10, 0, 0, 0},
        {"a budget line only", 0, 0, 900, 0},
        {"a custom expense only", 0, 0, 0, 25000},
        {"the persons and a budget line", 1200.10, 800.05, 900, 0},
        {"the persons and a custom expense", 1200.10, 800.05, 0, 49.35},
        {"everything", 1200.10, 800.05, 900, 49.35},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // A row needs no manager for sums of money, so these tests pass null.
        TRetireIncomeNeed row(nullptr);
        row.SetNeed(csClient, Money(c.Client));
        row.SetNeed(csSpouse, Money(c.Spouse));
        // A zero adds no line at all, so the cases cover an empty list and not a list holding a
        // zero amount.
        if (c.Budget != 0)
            row.BudgetItems().Add(rbpEssential, rbcHousing, rbdMortage, u"Rent"_s, Money(c.Budget));
        if (c.Expense != 0)
            row.CustomExpenses().Add(4, cettTaxed, Money(c.Expense));
        // Each part becomes money before it is added, so the expected total is a sum of exact
        // amounts and not of doubles.
        EXPECT_EQ(row.TotalNeed(), Money(c.Client) + Money(c.Spouse) + Money(c.Budget) + Money(c.Expense));
    }
}

// The needs a model kept go back into the rows one entry a row; a list of
// another length is refused before any row changes.
TEST(IncomeNeedRows, SetNeedsTakesOneEntryARow)
{
    TRetireIncomeNeeds rows(rmtMonthly, nullptr, nullptr);
    for (int m = 1; m <= 3; ++m)
        rows.Add(EncodeDate(2031, m, 28), {csClient}, itpFirstRetired);
    // Each entry holds the client's need first and the spouse's second, in the order of the rows.
    rows.SetNeeds({{Money(100), Money(10)}, {Money(200), Money(20)}, {Money(300), Currency()}});
    const Currency client[] = {Money(100), Money(200), Money(300)};
    const Currency spouse[] = {Money(10), Money(20), Currency()};
    for (int r = 0; r < 3; ++r)
    {
        EXPECT_EQ(rows.Items(r)->Need(csClient), client[r]) << r;
        EXPECT_EQ(rows.Items(r)->Need(csSpouse), spouse[r]) << r;
    }
    // Two entries for three rows are refused, and so is an empty list. The loop after it checks
    // that not even the first rows took the new values.
    EXPECT_THROW(rows.SetNeeds({{Money(1), Money(1)}, {Money(2), Money(2)}}), EListError);
    EXPECT_THROW(rows.SetNeeds({}), EListError);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(rows.Items(r)->Need(csClient), client[r]) << r;
}

TEST(IncomeNeedRow, TotalNeedAddsBudgetPersonsAndCustomExpenses)
{
    TRetireIncomeNeed row(nullptr);
    row.SetNeed(csClient, Money(1200.10));
    row.SetNeed(csSpouse, Money(800.05));
    row.BudgetItems().Add(rbpEssential, rbcHousing, rbdMortage, u"Rent"_s, Money(900));
    row.BudgetItems().Add(rbpDiscretionary, rbcLeisure, rbdVacation, u"Trips"_s, Money(100.5));
    row.CustomExpenses().Add(4, cettTaxed, Money(250));
    row.CustomExpenses().Add(5, cettNotTaxed, Money(49.35));

    EXPECT_EQ(row.BudgetedNeed(), Money(1000.5));
    // 1,000.50 of budget lines, 2,000.15 for the persons and 299.35 of custom expenses, taxed or
    // not, make 3,300.00.
    EXPECT_EQ(row.TotalNeed(), Money(1000.5 + 1200.10 + 800.05 + 250 + 49.35));
    EXPECT_EQ(row.GetTotalNeed(), row.TotalNeed());
}

TEST(IncomeNeedRow, AssignCopiesTheRowButNotItsPeriodFacts)
{
    TRetireIncomeNeed source(nullptr);
    source.Initialize(Day(2032, 2, 29), TRetirementStatusSet{csClient}, itpSurvivor);
    source.SetDays(29);
    source.SetNumberOfMonths(3);
    source.SetAge(csClient, 72.5);
    source.SetAge(csSpouse, 70.25);
    source.SetEOYAge(csClient, 72.9);
    source.SetEOYAge(csSpouse, 70.6);
    source.SetEOYDate(Day(2032, 12, 31));
    source.SetRMDRequired(csClient, true);
    source.SetAlive(csClient, true);
    source.SetLivingStatus(csClient, rlsClientAlone);
    source.SetLivingStatus(csSpouse, rlsSpouseAlone);
    source.SetYearsRetired(csClient, 2.5);
    source.SetNeed(csClient, Money(3000));
    source.SetNeed(csSpouse, Money(10));
    source.BudgetItems().Add(rbpImportant, rbcMeals, rbdGroceries, u"Food"_s, Money(400));
    source.CustomExpenses().Add(7, cettTaxed, Money(150));

    // The target starts with other values in the fields that Assign leaves alone, so that keeping
    // them can be told from copying them.
    TRetireIncomeNeed target(nullptr);
    target.Initialize(Day(2030, 1, 31), TRetirementStatusSet{}, itpFirstRetired);
    target.SetEOYDate(Day(2030, 12, 31));
    target.SetYearsRetired(csClient, 0.5);
    target.CustomExpenses().Add(9, cettNotTaxed, Money(1));

    target.Assign(source);
    EXPECT_EQ(target.Date(), Day(2032, 2, 29));
    EXPECT_EQ(target.Year(), 2032);
    EXPECT_EQ(target.Month(), 2);
    EXPECT_TRUE(target.LeapYear());
    // The days are the distance to the row before in a list, so the 29 of the source is not taken
    // over.
    EXPECT_EQ(target.Days(), 0);
    EXPECT_EQ(target.NumberOfMonths(), 3);
    EXPECT_EQ(target.Age(csClient), 72.5);
    EXPECT_EQ(target.Age(csSpouse), 70.25);
    EXPECT_EQ(target.EOYAge(csClient), 72.9);
    EXPECT_EQ(target.EOYAge(csSpouse), 70.6);
    EXPECT_TRUE(target.RMDRequired(csClient));
    EXPECT_FALSE(target.RMDRequired(csSpouse));
    EXPECT_TRUE(target.Alive(csClient));
    EXPECT_FALSE(target.Alive(csSpouse));
    EXPECT_EQ(target.LivingStatus(csClient), rlsClientAlone);
    EXPECT_EQ(target.LivingStatus(csSpouse), rlsSpouseAlone);
    EXPECT_EQ(target.RetireStatus(), TRetirementStatusSet{csClient});
    EXPECT_EQ(target.Need(csClient), Money(3000));
    EXPECT_EQ(target.Need(csSpouse), Money(10));
    EXPECT_EQ(target.BudgetedNeed(), Money(400));
    // The target's own expense, number 9, is gone: the items are replaced, not merged.
    ASSERT_EQ(target.CustomExpenses().Count(), 1);
    EXPECT_EQ(target.CustomExpenses().GetExpense(7, cettTaxed), Money(150));
    // 3,000 + 10 for the persons, 400 of budget and 150 of custom expense.
    EXPECT_EQ(target.TotalNeed(), Money(3560));
    // Not copied: the calendar month, the year end, years retired, income period.
    EXPECT_EQ(target.CalendarMonth(), moJanuary);
    EXPECT_EQ(target.EOYDate(), Day(2030, 12, 31));
    EXPECT_EQ(target.YearsRetired(csClient), 0.5);
    EXPECT_EQ(target.IncomeStatus(), itpFirstRetired);

    // The item lists are copies.
    source.CustomExpenses().Add(7, cettTaxed, Money(1));
    source.BudgetItems().Clear();
    EXPECT_EQ(target.CustomExpenses().GetExpense(7, cettTaxed), Money(150));
    EXPECT_EQ(target.BudgetedNeed(), Money(400));
}

TEST(IncomeNeedRow, ClearResetsTheFactsButKeepsThePeriodOnes)
{
    TRetireIncomeNeed row(nullptr);
    // Nearly every field gets a value other than its default, so that what Clear resets and what
    // it keeps can both be seen.
    row.Initialize(Day(2031, 7, 31), TRetirementStatusSet{csClient}, itpSurvivor);
    row.SetDays(31);
    row.SetNumberOfMonths(12);
    row.SetAge(csClient, 71);
    row.SetEOYAge(csClient, 71.4);
    row.SetEOYDate(Day(2031, 12, 31));
    row.SetRMDRequired(csSpouse, true);
    row.SetLivingStatus(csSpouse, rlsSpouseAlone);
    row.SetYearsRetired(csClient, 1.25);
    row.SetNeed(csClient, Money(5));
    row.BudgetItems().Add(rbpEssential, rbcTaxes, rbdOtherTaxes, u"Tax"_s, Money(7));
    row.CustomExpenses().Add(1, cettTaxed, Money(3));

    row.Clear();
    EXPECT_EQ(row.Date(), 0);
    EXPECT_EQ(row.Year(), 0);
    EXPECT_EQ(row.Month(), 0);
    EXPECT_EQ(row.Days(), 0);
    EXPECT_FALSE(row.LeapYear());
    EXPECT_EQ(row.Age(csClient), 0);
    EXPECT_FALSE(row.RMDRequired(csSpouse));
    // Cleared means both alive and both retired, not nobody; code that reuses a cleared row has to
    // set these facts anew.
    EXPECT_TRUE(row.Alive(csClient));
    EXPECT_TRUE(row.Alive(csSpouse));
    EXPECT_EQ(row.LivingStatus(csSpouse), rlsBothAlive);
    EXPECT_EQ(row.RetireStatus(), (TRetirementStatusSet{csClient, csSpouse}));
    EXPECT_EQ(row.Need(csClient), Currency());
    EXPECT_EQ(row.BudgetItems().Count(), 0);
    EXPECT_EQ(row.CustomExpenses().Count(), 0);
    EXPECT_EQ(row.TotalNeed(), Currency());
    // Kept.
    EXPECT_EQ(row.NumberOfMonths(), 12);
    EXPECT_EQ(row.CalendarMonth(), moJuly);
    EXPECT_EQ(row.EOYAge(csClient), 71.4);
    EXPECT_EQ(row.EOYDate(), Day(2031, 12, 31));
    EXPECT_EQ(row.YearsRetired(csClient), 1.25);
    EXPECT_EQ(row.IncomeStatus(), itpSurvivor);
}

TEST(IncomeNeedRow, AddValuesSumsNeedsMonthsAndItems)
{
    TRetireIncomeNeed total(nullptr);
    total.SetNeed(csClient, Money(100));
    total.SetNeed(csSpouse, Money(50));
    total.CustomExpenses().Add(5, cettTaxed, Money(10));
    total.BudgetItems().Add(rbpEssential, rbcHousing, rbdUtilities, u"Power"_s, Money(20));

    // The total row starts with its one month and this row stands for two, which gives three
    // below.
    TRetireIncomeNeed month(nullptr);
    month.SetNumberOfMonths(2);
    month.SetNeed(csClient, Money(200.02));
    month.SetNeed(csSpouse, Money(0.01));
    month.CustomExpenses().Add(5, cettTaxed, Money(1));
    month.CustomExpenses().Add(6, cettNotTaxed, Money(2));
    month.BudgetItems().Add(rbpEssential, rbcHousing, rbdUtilities, u"Power"_s, Money(5));

    total.AddValues(month);
    EXPECT_EQ(total.Need(csClient), Money(300.02));
    EXPECT_EQ(total.Need(csSpouse), Money(50.01));
    EXPECT_EQ(total.NumberOfMonths(), 3);
    EXPECT_EQ(total.CustomExpenses().Count(), 2);
    // Expenses with the same number and tax type are added into one item, 10 + 1 = 11, while
    // number 6 is new to the total and is appended.
    EXPECT_EQ(total.CustomExpenses().GetExpense(5, cettTaxed), Money(11));
    EXPECT_EQ(total.CustomExpenses().GetExpense(6, cettNotTaxed), Money(2));
    EXPECT_EQ(total.BudgetedNeed(), Money(25));
    // 300.02 and 50.01 for the persons, 11 + 2 of custom expenses and 20 + 5 of budget lines make
    // 388.03.
    EXPECT_EQ(total.TotalNeed(), Money(300.02 + 50.01 + 13 + 25));
}

TEST(IncomeNeedRow, AverageValuesSharesNeedsAndItemsToCents)
{
    struct Case
    {
        int Count;
        double Client;
        double Spouse;
        double Expense;
        double ExpectedClient;
        double ExpectedSpouse;
        double ExpectedExpense;
    };
    // In the halves case 0.125 goes down to 0.12 and 0.375 up to 0.38, each to the even cent. A
    // count below 1 leaves the row as it is, so an empty period causes no division by zero.
    const Case cases[] = {
        {3, 1000.00, 500.01, 100, 333.33, 166.67, 33.33},
        {12, 100.00, 0, 1000, 8.33, 0, 83.33},
        {2, 0.25, 0.75, 0.25, 0.12, 0.38, 0.12},   // half cents to the even cent
        {1, 1000.00, 500.01, 100, 1000.00, 500.01, 100},
        {0, 1000.00, 500.01, 100, 1000.00, 500.01, 100},   // nothing for a count below 1
        {-2, 1000.00, 500.01, 100, 1000.00, 500.01, 100},
    };
    for (const Case& c : cases)
    {
        TRetireIncomeNeed row(nullptr);
        row.SetNeed(csClient, Money(c.Client));
        row.SetNeed(csSpouse, Money(c.Spouse));
        row.CustomExpenses().Add(3, cettTaxed, Money(c.Expense));
        row.BudgetItems().Add(rbpImportant, rbcMisc, rbdOther1, u"Other"_s, Money(c.Expense));
        row.AverageValues(c.Count);
        EXPECT_EQ(row.Need(csClient), Money(c.ExpectedClient)) << c.Count;
        EXPECT_EQ(row.Need(csSpouse), Money(c.ExpectedSpouse)) << c.Count;
        // The items are divided and rounded one by one, like the needs; the total of an averaged
        // row can thus differ by a cent from the average of the total.
        EXPECT_EQ(row.CustomExpenses().GetExpense(3, cettTaxed), Money(c.ExpectedExpense)) << c.Count;
        EXPECT_EQ(row.BudgetedNeed(), Money(c.ExpectedExpense)) << c.Count;
    }
}

// ================================================================== row list

class IncomeNeedList : public ::testing::Test
{
protected:
    // The rows of a client retiring 2030-03-15 with life expectancy
    // 2055-06-30: the start date, then every month end.
    void FillSingleClientRows()
    {
        // Twelve dates a year. The mid-month start stays as the first date and the month ends
        // follow, March's own among them.
        TDateTimeList dates;
        dates.GenerateDateList(12, Day(2030, 3, 15), Day(2055, 6, 30), false);
        for (const TDateTimeClass* d : dates)
            Rows.Add(d->Date(), TRetirementStatusSet{csClient}, itpBothRetired);
    }

    // Declared first, so today is fixed before the manager is built and until after it is gone.
    // Rows comes last because it holds the manager's address.
    TFixedClock Clock{kToday};
    TRetireActMgr Mgr;
    TRetireIncomeNeeds Rows{rmtMonthly, &Mgr, nullptr};
};

TEST_F(IncomeNeedList, RowsOfASingleClientFromAMidMonthRetirement)
{
    FillSingleClientRows();
    // 2030-03-15, ten month ends of 2030, 24 whole years, six months of 2055.
    ASSERT_EQ(Rows.Count(), 1 + 10 + 24 * 12 + 6);
    // The row count asserted above is 1 + 10 + 288 + 6 = 305, so the last index is 304.
    EXPECT_EQ(Rows.First()->Date(), Day(2030, 3, 15));
    EXPECT_EQ(Rows.Items(1)->Date(), Day(2030, 3, 31));
    EXPECT_EQ(Rows.Items(2)->Date(), Day(2030, 4, 30));
    EXPECT_EQ(Rows.Last()->Date(), Day(2055, 6, 30));
    EXPECT_EQ(Rows.Items(0)->Days(), 0);
    // The days run from the row before: from 15 to 31 March are 16. The first row has no
    // predecessor and counts 0.
    EXPECT_EQ(Rows.Items(1)->Days(), 16);
    EXPECT_EQ(Rows.Items(2)->Days(), 30);
    EXPECT_EQ(Rows.ByDate(Day(2032, 3, 31))->Days(), 31);
    EXPECT_EQ(Rows.ByDate(Day(2032, 2, 29))->Days(), 29);
    EXPECT_EQ(Rows.ClientRetiredDate(), Day(2030, 3, 15));
    // No row has the spouse retired, which the list reports as -1 and not as an empty date.
    EXPECT_EQ(Rows.SpouseRetiredDate(), -1);
    for (TRetireIncomeNeed* row : Rows)
        ASSERT_EQ(row->Config(), Rows.Config());
    EXPECT_EQ(Rows.MoneyType(), rmtMonthly);
    EXPECT_EQ(Rows.ItemClassName(), u"TRetireIncomeNeed"_s);

    // The year index is built on request, after the rows are in; adding rows does not keep it up
    // to date.
    Rows.UpdateAnnualIndexes();
    const TRetireYearIndexes& years = Rows.AnnualIndexes();
    ASSERT_EQ(years.Count(), 26);
    struct Expected
    {
        int Index;
        int Year;
        int Start;
        int End;
    };
    // Both ends are inclusive. 2030 has eleven rows, the mid-month one included, so 2031 starts at
    // 11. 2055 starts after 11 rows and 24 years of 12, at 299, and its six months end at 304.
    const Expected expected[] = {
        {0, 2030, 0, 10},
        {1, 2031, 11, 22},
        {2, 2032, 23, 34},
        {25, 2055, 299, 304},
    };
    for (const Expected& e : expected)
    {
        EXPECT_EQ(years.Items(e.Index)->Year(), e.Year);
        EXPECT_EQ(years.Items(e.Index)->StartIdx(), e.Start) << e.Year;
        EXPECT_EQ(years.Items(e.Index)->EndIdx(), e.End) << e.Year;
    }
}

TEST_F(IncomeNeedList, YearIndexOfAnEmptyAndASingleRowList)
{
    // An empty list gives an empty index instead of an error.
    Rows.UpdateAnnualIndexes();
    EXPECT_EQ(Rows.AnnualIndexes().Count(), 0);

    Rows.Add(Day(2040, 5, 31), TRetirementStatusSet{csClient}, itpBothRetired);
    Rows.UpdateAnnualIndexes();
    ASSERT_EQ(Rows.AnnualIndexes().Count(), 1);
    EXPECT_EQ(Rows.AnnualIndexes().Items(0)->Year(), 2040);
    EXPECT_EQ(Rows.AnnualIndexes().Items(0)->StartIdx(), 0);
    // A year with one row starts and ends at the same index.
    EXPECT_EQ(Rows.AnnualIndexes().Items(0)->EndIdx(), 0);

    // Rebuilt, not appended to.
    Rows.Add(Day(2041, 1, 31), TRetirementStatusSet{csClient}, itpBothRetired);
    Rows.UpdateAnnualIndexes();
    EXPECT_EQ(Rows.AnnualIndexes().Count(), 2);
}

TEST_F(IncomeNeedList, IndexOfDateFindsExactDatesOnly)
{
    // Asked on an empty list first, where there is no first or last date to compare with.
    EXPECT_EQ(Rows.IndexOfDate(Day(2030, 3, 15)), -1);   // empty list
    FillSingleClientRows();
    struct Case
    {
        const char* Name;
        TDateTime Date;
    };
    // The list's edges come first because a search that narrows its range is most likely to go
    // wrong there. A date with a time of day is not equal to the row's date and is not found.
    const Case cases[] = {
        {"first row", Day(2030, 3, 15)},
        {"second row", Day(2030, 3, 31)},
        {"a leap February", Day(2040, 2, 29)},
        {"the middle", Day(2042, 11, 30)},
        {"the one before last", Day(2055, 5, 31)},
        {"last row", Day(2055, 6, 30)},
        {"between two rows", Day(2035, 6, 15)},
        {"a day before a month end", Day(2044, 8, 30)},
        {"before the first", Day(2030, 3, 14)},
        {"after the last", Day(2055, 7, 31)},
        {"a time of day on a row's date", Day(2042, 11, 30) + 0.5},
    };
    for (const Case& c : cases)
    {
        const int expected = FindRow(Rows, c.Date);
        EXPECT_EQ(Rows.IndexOfDate(c.Date), expected) << c.Name;
        // For a date without a row ByDate returns null, so callers have to check before they use
        // the result.
        EXPECT_EQ(Rows.ByDate(c.Date), expected < 0 ? nullptr : Rows.Items(expected)) << c.Name;
    }
    // Every row is found where it is.
    for (int i = 0; i < Rows.Count(); ++i)
        ASSERT_EQ(Rows.IndexOfDate(Rows.Items(i)->Date()), i);
}

TEST_F(IncomeNeedList, AppendingCountsDaysAndNotesTheFirstRetiredDates)
{
    // The rows are chosen so that each person's status first appears in a different row: the
    // spouse's in February and the client's in March.
    TRetireIncomeNeed* first = Rows.Add(Day(2030, 1, 31), TRetirementStatusSet{}, itpFirstRetired);
    Rows.Add(Day(2030, 2, 28), TRetirementStatusSet{csSpouse}, itpFirstRetired);
    Rows.Add(Day(2030, 3, 31), TRetirementStatusSet{csSpouse, csClient}, itpBothRetired);
    // The spouse is missing from this row, which must not change the date noted for her.
    Rows.Add(Day(2030, 4, 30), TRetirementStatusSet{csClient}, itpSurvivor);
    // A row without a date and a row dated before the last count no days.
    TRetireIncomeNeed* earlier = Rows.Add(Day(2029, 12, 31), TRetirementStatusSet{}, itpSurvivor);
    // Built outside the list and then handed over; the list keeps it from here on, so the test
    // does not delete it.
    auto* undated = new TRetireIncomeNeed(&Mgr);
    const int undatedIndex = Rows.Add(undated);

    EXPECT_EQ(first->Days(), 0);
    EXPECT_EQ(Rows.Items(1)->Days(), 28);
    EXPECT_EQ(Rows.Items(2)->Days(), 31);
    EXPECT_EQ(Rows.Items(3)->Days(), 30);
    // Adding a finished row returns its index, while adding by date returns the row itself.
    EXPECT_EQ(undatedIndex, 5);
    EXPECT_EQ(undated->Days(), 0);
    // The list gives its configuration to rows it did not make as well.
    EXPECT_EQ(undated->Config(), Rows.Config());
    EXPECT_EQ(earlier->Days(), 0);
    // The first row with the person's status decides; later rows do not move the date.
    EXPECT_EQ(Rows.SpouseRetiredDate(), Day(2030, 2, 28));
    EXPECT_EQ(Rows.ClientRetiredDate(), Day(2030, 3, 31));

    // An emptied list starts its dates afresh.
    Rows.Clear();
    EXPECT_EQ(Rows.Count(), 0);
    Rows.Add(Day(2031, 1, 31), TRetirementStatusSet{}, itpFirstRetired);
    // The dates noted before Clear are forgotten with the rows, so a reused list cannot report a
    // retirement of its former contents.
    EXPECT_EQ(Rows.ClientRetiredDate(), -1);
    EXPECT_EQ(Rows.SpouseRetiredDate(), -1);
}

TEST_F(IncomeNeedList, PositionsOutsideTheListRaiseAListError)
{
    FillSingleClientRows();
    EXPECT_THROW(Rows.Items(-1), EListError);
    EXPECT_THROW(Rows.Items(Rows.Count()), EListError);
    // The const access is a separate function from the one above and needs its own range check.
    const TRetireIncomeNeedList& asList = Rows;
    EXPECT_THROW(asList.Items(Rows.Count()), EListError);

    // Truncate only shortens: 9 leaves the five rows alone, and a negative count empties the list.
    Rows.Truncate(5);
    EXPECT_EQ(Rows.Count(), 5);
    Rows.Truncate(9);
    EXPECT_EQ(Rows.Count(), 5);
    Rows.Truncate(-1);
    EXPECT_EQ(Rows.Count(), 0);
    EXPECT_THROW(Rows.Last(), EListError);
}

// ========================================================== model base

class NeedModelBase : public ::testing::Test
{
protected:
    // A client born 1960-03-10 who retires at 70 at the end of March 2030
    // (RMDs from 75) and lives to aClientLife.
    TTestPerson& AddClient(double aClientLife = 95) { return Home.AddClient(Day(1960, 3, 10), 70, 3, aClientLife); }
    // The couple: the spouse, born 1962-06-20, retires at the end of June
    // 2032, and outlives the client (85).
    void AddCouple()
    {
        // The life expectancy of 85 puts the client's death well before the spouse's at 95, which
        // the tests of the survivor's months need.
        AddClient(85);
        Home.AddSpouse(Day(1962, 6, 20), 70, 6, 95);
        // The household and the model each know of a spouse on their own; the household's entry
        // alone would leave the model counting the client only.
        Model.SetHasSpouse(true);
    }

    TTestHousehold Home{kToday};
    // Stands before Model, whose event points at it, so it is still there when Model is destroyed.
    TNotices Notices;
    TTestNeedModel Model{&Home.Mgr, Notices.Event()};
    TRetireIncomeNeeds Months{rmtMonthly, &Home.Mgr, nullptr};
};

TEST_F(NeedModelBase, SettersStoreOnlyChangedValuesAndNotify)
{
    // A new model is clean, and its three factors are 1, which changes nothing when multiplied in.
    EXPECT_FALSE(Model.Dirty());
    EXPECT_EQ(Model.EffectivePercentOffset(), 1);
    EXPECT_EQ(Model.EffectivePreRetireCOLA(), 1);
    EXPECT_EQ(Model.EffectiveRetireCOLA(), 1);

    // The steps run in order on one model, and each is compared with the value then stored. The
    // refused 25,000.01 is not stored, so 25,000.03 is measured against 25,000.00 and counts as a
    // change.
    struct Step
    {
        const char* Name;
        std::function<void()> Apply;
        bool Notifies;
    };
    const Step steps[] = {
        {"offset 10", [&] { Model.SetPercentOffset(10); }, true},
        {"offset within 0.0001", [&] { Model.SetPercentOffset(10.00001); }, false},
        {"offset -5", [&] { Model.SetPercentOffset(-5); }, true},
        {"pre-retirement COLA 3", [&] { Model.SetPreRetireCOLA(3); }, true},
        {"same pre-retirement COLA", [&] { Model.SetPreRetireCOLA(3.00005); }, false},
        {"retirement COLA 2.5", [&] { Model.SetRetireCOLA(2.5); }, true},
        {"balance 25,000", [&] { Model.SetDesireLifeExpectBalance(25000); }, true},
        {"balance within a cent", [&] { Model.SetDesireLifeExpectBalance(25000.01); }, false},
        {"balance 2 cents more", [&] { Model.SetDesireLifeExpectBalance(25000.03); }, true},
        {"no spouse again", [&] { Model.SetHasSpouse(false); }, false},
        {"a spouse", [&] { Model.SetHasSpouse(true); }, true},
    };
    for (const Step& s : steps)
    {
        // Only the difference is looked at, so the expectation of a step does not depend on how
        // many came before it.
        const int before = Notices.Count;
        s.Apply();
        EXPECT_EQ(Notices.Count - before, s.Notifies ? 1 : 0) << s.Name;
    }
    EXPECT_EQ(Notices.Sender, &Model);
    EXPECT_TRUE(Model.Dirty());
    EXPECT_EQ(Model.PercentOffset(), -5);
    // A factor is 1 + percent / 100, so an offset of -5 gives 0.95.
    EXPECT_DOUBLE_EQ(Model.EffectivePercentOffset(), 0.95);
    EXPECT_DOUBLE_EQ(Model.EffectivePreRetireCOLA(), 1.03);
    EXPECT_DOUBLE_EQ(Model.EffectiveRetireCOLA(), 1.025);
    EXPECT_EQ(Model.DesireLifeExpectBalance(), 25000.03);

    // The offset's factor follows the stored value only.
    Model.SetPercentOffset(10);
    Model.SetPercentOffset(10.00001);
    // The second value is within the tolerance and is refused, so the factor stays at that of 10.
    EXPECT_DOUBLE_EQ(Model.EffectivePercentOffset(), 1.1);
}

TEST_F(NeedModelBase, ALockedManagerHoldsBackTheNotificationButNotDirty)
{
    Home.Mgr.Lock();
    // Both the setter and a direct call of Changed stay silent under the lock, but the model still
    // notes that it has to be calculated.
    Model.SetPercentOffset(5);
    Model.Changed();
    EXPECT_EQ(Notices.Count, 0);
    EXPECT_TRUE(Model.Dirty());
    Home.Mgr.Unlock();
    Model.SetRetireCOLA(1);
    // The one notice is that of the call after Unlock. What was held back is not sent later, so
    // whoever locks the manager has to look at the models afterwards.
    EXPECT_EQ(Notices.Count, 1);
}

TEST_F(NeedModelBase, DirtyFollowsChangesInvalidateAndCalculation)
{
    // The expense works its dates out from the household, so there has to be a client.
    AddClient();
    auto* expense = new TRetireCustomExpense(&Model.CustomExpenses(), 5);
    Model.CustomExpenses().Add(expense);
    EXPECT_TRUE(Model.HasCustomExpenses());
    // Adding an inactive expense does not make the model dirty; switching it on below does.
    EXPECT_FALSE(Model.Dirty());

    // A custom expense switched on is a change of the model.
    expense->SetActive(true);
    EXPECT_TRUE(Model.Dirty());
    EXPECT_EQ(Notices.Count, 1);

    (void)expense->StartDate();   // works the dates out
    Model.AfterCalculate();
    EXPECT_FALSE(Model.Dirty());
    // AfterCalculate clears the flag of the model, and the expense, whose dates are worked out, is
    // clean too.
    EXPECT_FALSE(expense->Dirty());

    Model.Invalidate();
    EXPECT_TRUE(Model.Dirty());
    // Invalidate reaches down to the expenses, so their dates are worked out again as well.
    EXPECT_TRUE(expense->Dirty());
    EXPECT_EQ(Notices.Count, 1);   // Invalidate does not notify
    Model.ClearDirty();
    EXPECT_FALSE(Model.Dirty());
}

TEST_F(NeedModelBase, AModelClassThatDoesNotAnswerRaisesTheAbstractError)
{
    TBareNeedModel bare(&Home.Mgr, TNotifyEvent());
    // These questions have no answer in the base class. A derived class that forgets to override
    // them fails at the first call and not with a wrong result.
    EXPECT_THROW(bare.UseIncomeNeedMethod(ritnmPercent), EAbstractError);
    EXPECT_THROW(bare.ChangeIncomeLevel(5), EAbstractError);
    // This one does have a default in the base class.
    EXPECT_TRUE(bare.AllowLifeExpectBalance());
}

TEST_F(NeedModelBase, AssignCopiesTheSettingsAndExpensesWithoutNotifying)
{
    AddCouple();
    Model.SetPercentOffset(10);
    Model.SetPreRetireCOLA(3);
    Model.SetRetireCOLA(2);
    Model.SetDesireLifeExpectBalance(25000);
    Model.Level = 42;
    auto* expense = new TRetireCustomExpense(&Model.CustomExpenses(), 7);
    expense->SetName(u"LTCI"_s);
    Model.CustomExpenses().Add(expense);
    // Laying out the months works out the household dates. They are copied below to a destination
    // that never laid out anything itself.
    Model.UpdateDataAndIncomes(Months);

    TNotices destNotices;
    TTestNeedModel dest(&Home.Mgr, destNotices.Event());
    dest.Assign(Model);

    EXPECT_EQ(destNotices.Count, 0);
    EXPECT_TRUE(dest.HasSpouse());
    EXPECT_EQ(dest.PercentOffset(), 10);
    EXPECT_DOUBLE_EQ(dest.EffectivePercentOffset(), 1.1);
    EXPECT_EQ(dest.PreRetireCOLA(), 3);
    EXPECT_DOUBLE_EQ(dest.EffectivePreRetireCOLA(), 1.03);
    EXPECT_EQ(dest.RetireCOLA(), 2);
    EXPECT_DOUBLE_EQ(dest.EffectiveRetireCOLA(), 1.02);
    EXPECT_EQ(dest.DesireLifeExpectBalance(), 25000);
    // The destination takes over the source's state, whatever it is; copying does not count as a
    // change of its own.
    EXPECT_EQ(dest.Dirty(), Model.Dirty());
    EXPECT_EQ(dest.Level, 42);   // the most derived copy ran
    EXPECT_EQ(dest.BothRetiredDate(), Model.BothRetiredDate());
    EXPECT_EQ(dest.FirstLifeExpectDateValue(), Model.FirstLifeExpectDateValue());
    ASSERT_EQ(dest.CustomExpenses().Count(), 1);
    EXPECT_EQ(dest.CustomExpenses().Items(0)->Name(), u"LTCI"_s);
    // The expense is a new object, so the two models do not share one.
    EXPECT_NE(dest.CustomExpenses().Items(0), expense);

    // Copied onto itself a model keeps its expenses.
    Model.Assign(Model);
    // The list is still there with the same object in it. A copy that cleared the destination
    // before reading the source would have lost it.
    ASSERT_EQ(Model.CustomExpenses().Count(), 1);
    EXPECT_EQ(Model.CustomExpenses().Items(0), expense);
}

TEST_F(NeedModelBase, HouseholdDatesWithAndWithoutSpouse)
{
    // The spouse retires first here: the household dates tell the two apart.
    TTestPerson& client = Home.AddClient(Day(1960, 3, 10), 70, 3, 85);   // retires 2030-03-31
    TTestPerson& spouse = Home.AddSpouse(Day(1961, 1, 20), 68, 9, 90);   // retires 2029-09-30
    ASSERT_EQ(client.RetireDate(), Day(2030, 3, 31));
    ASSERT_EQ(spouse.RetireDate(), Day(2029, 9, 30));
    const TDateTime clientEnd = client.RetireLifeExpectDate();
    const TDateTime spouseEnd = spouse.RetireLifeExpectDate();
    // The client retires second but dies first, so a function that takes the same person for both
    // questions gives a wrong date.
    ASSERT_LT(clientEnd, spouseEnd);

    Model.SetHasSpouse(true);
    EXPECT_EQ(Model.FirstRetireDate(), Day(2029, 9, 30));
    EXPECT_EQ(Model.DateAfterFirstRetire(0), Day(2029, 9, 30));
    EXPECT_EQ(Model.DateAfterFirstRetire(5), Day(2034, 9, 30));
    // Negative years count as none, so the date never falls before the retirement.
    EXPECT_EQ(Model.DateAfterFirstRetire(-1), Day(2029, 9, 30));
    EXPECT_EQ(Model.DateAfterBothRetired(0), Day(2030, 3, 31));
    EXPECT_EQ(Model.DateAfterBothRetired(2), Day(2032, 3, 31));
    EXPECT_EQ(Model.FirstLifeExpectDate(), clientEnd);
    EXPECT_EQ(Model.LastLifeExpectDate(), spouseEnd);
    // The birthday itself, not the month end: 10 March 1960 plus 75 years.
    EXPECT_EQ(Model.DateAtClientAge(75), Day(2035, 3, 10));

    // The spouse stays in the household; the model just stops counting her, and the dates below
    // come from the client alone.
    Model.SetHasSpouse(false);
    EXPECT_EQ(Model.FirstRetireDate(), Day(2030, 3, 31));
    EXPECT_EQ(Model.FirstLifeExpectDate(), clientEnd);
    EXPECT_EQ(Model.LastLifeExpectDate(), clientEnd);
    // Without a spouse the period is the same for a date before the retirement and for one after
    // the client's death.
    EXPECT_EQ(Model.IncomeStatusForDate(Day(2029, 1, 31)), itpBothRetired);
    EXPECT_EQ(Model.IncomeStatusForDate(spouseEnd), itpBothRetired);

    EXPECT_EQ(Model.YearsUntilYear(2030), 5);
    EXPECT_EQ(Model.YearsUntilYear(2025), 0);
    // A year in the past gives 0 and not a negative number.
    EXPECT_EQ(Model.YearsUntilYear(2020), 0);
}

TEST_F(NeedModelBase, LivingStatusIsReadFromEachPersonsSide)
{
    struct Case
    {
        TClientSpouse CS;
        bool ClientAlive;
        bool SpouseAlive;
        TRetireLivingStatus Expected;
    };
    // Only when both live is the answer the same from both sides. Otherwise the client's flag
    // decides: asked for the client, a living client gives rlsClientAlone and a dead one
    // rlsSpouseAlone; asked for the spouse it is the other way round. The spouse's flag makes no
    // difference then, as the rows with nobody alive show.
    const Case cases[] = {
        {csClient, true, true, rlsBothAlive},     {csSpouse, true, true, rlsBothAlive},
        {csClient, true, false, rlsClientAlone},  {csSpouse, true, false, rlsSpouseAlone},
        {csClient, false, true, rlsSpouseAlone},  {csSpouse, false, true, rlsClientAlone},
        {csClient, false, false, rlsSpouseAlone}, {csSpouse, false, false, rlsClientAlone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTestNeedModel::LivingStatusFor(c.CS, c.ClientAlive, c.SpouseAlive), c.Expected)
            << c.CS << c.ClientAlive << c.SpouseAlive;
}

TEST_F(NeedModelBase, MonthsOfASingleClient)
{
    TTestPerson& client = AddClient();
    const TDateTime start = client.RetireDate();
    const TDateTime end = client.RetireLifeExpectDate();
    ASSERT_EQ(start, Day(2030, 3, 31));

    Model.UpdateDataAndIncomes(Months);

    // Both the retirement row and the life expectancy row are in the table, hence the one more.
    ASSERT_EQ(Months.Count(), CalendarMonthsBetween(start, end) + 1);
    EXPECT_EQ(Months.First()->Date(), start);
    EXPECT_EQ(Months.Last()->Date(), end);
    EXPECT_EQ(Months.ClientRetiredDate(), start);
    EXPECT_EQ(Months.SpouseRetiredDate(), -1);
    ASSERT_GE(Months.AnnualIndexes().Count(), 2);
    EXPECT_EQ(Months.AnnualIndexes().Items(0)->Year(), 2030);
    EXPECT_EQ(Months.AnnualIndexes().Items(0)->StartIdx(), 0);
    // March to December 2030 are ten rows, 0 to 9.
    EXPECT_EQ(Months.AnnualIndexes().Items(0)->EndIdx(), 9);
    EXPECT_EQ(Months.AnnualIndexes().Items(1)->StartIdx(), 10);

    for (int i = 0; i < Months.Count(); ++i)
    {
        const TRetireIncomeNeed* row = Months.Items(i);
        SCOPED_TRACE(DateText(row->Date()).toStdString());
        ASSERT_EQ(row->Date(), MonthEnd(row->Year(), row->Month()));
        ASSERT_EQ(row->RetireStatus(), TRetirementStatusSet{csClient});
        ASSERT_EQ(row->IncomeStatus(), itpBothRetired);
        ASSERT_TRUE(row->Alive(csClient));
        // A client without a spouse is not reported as alone; the status leaves its default only
        // in a household of two.
        ASSERT_EQ(row->LivingStatus(csClient), rlsBothAlive);
        ASSERT_EQ(row->EOYDate(), Day(row->Year(), 12, 31));
        // The years retired are counted in whole months since the retirement row, which has 0.
        ASSERT_DOUBLE_EQ(row->YearsRetired(csClient), i / 12.0);
        // RMDs from the year in which the client turns 75.
        ASSERT_EQ(row->RMDRequired(csClient), row->Year() >= 2035);
        // The spouse's entries stay empty.
        ASSERT_EQ(row->Age(csSpouse), 0);
        ASSERT_EQ(row->EOYAge(csSpouse), 0);
        ASSERT_FALSE(row->Alive(csSpouse));
        ASSERT_FALSE(row->RMDRequired(csSpouse));
        ASSERT_EQ(row->YearsRetired(csSpouse), 0);
        ASSERT_EQ(row->LivingStatus(csSpouse), rlsBothAlive);
        ASSERT_EQ(row->TotalNeed(), Currency());
        if (i > 0)
        {
            const TRetireIncomeNeed* prev = Months.Items(i - 1);
            // The age grows by the days over the length of the row's year.
            const double year = row->LeapYear() ? 366.0 : 365.0;
            ASSERT_NEAR(row->Age(csClient) - prev->Age(csClient), row->Days() / year, 1e-9);
            // The age at the year's end is the same for the rows of a year and goes up by exactly
            // one at the turn of the year.
            ASSERT_DOUBLE_EQ(row->EOYAge(csClient) - prev->EOYAge(csClient), row->Year() != prev->Year() ? 1 : 0);
        }
    }
    // The start: ages by the 360-day count, no month retired yet.
    EXPECT_DOUBLE_EQ(Months.First()->Age(csClient), Years360Between(Day(1960, 3, 10), start));
    EXPECT_DOUBLE_EQ(Months.First()->EOYAge(csClient), YearFractionToYear(2030, Day(1960, 3, 10)));
    EXPECT_EQ(Months.Items(0)->YearsRetired(csClient), 0);
    EXPECT_DOUBLE_EQ(Months.Items(1)->YearsRetired(csClient), 1.0 / 12);
    EXPECT_DOUBLE_EQ(Months.Items(12)->YearsRetired(csClient), 1.0);
}

TEST_F(NeedModelBase, MonthsOfACoupleFollowRetirementsAndTheFirstDeath)
{
    AddCouple();
    const TDateTime clientRetire = Home.Client->RetireDate();
    const TDateTime spouseRetire = Home.Spouse->RetireDate();
    const TDateTime clientEnd = Home.Client->RetireLifeExpectDate();
    const TDateTime spouseEnd = Home.Spouse->RetireLifeExpectDate();
    ASSERT_EQ(clientRetire, Day(2030, 3, 31));
    ASSERT_EQ(spouseRetire, Day(2032, 6, 30));
    // The last month of the table and the survivor's rows below both depend on the client dying
    // first.
    ASSERT_LT(clientEnd, spouseEnd);

    Model.UpdateDataAndIncomes(Months);

    EXPECT_EQ(Months.First()->Date(), clientRetire);
    EXPECT_EQ(Months.Last()->Date(), spouseEnd);
    EXPECT_EQ(Months.ClientRetiredDate(), clientRetire);
    EXPECT_EQ(Months.SpouseRetiredDate(), spouseRetire);
    EXPECT_EQ(Model.BothRetiredDate(), spouseRetire);
    EXPECT_EQ(Model.FirstLifeExpectDateValue(), clientEnd);

    for (int i = 0; i < Months.Count(); ++i)
    {
        const TRetireIncomeNeed* row = Months.Items(i);
        const TDateTime d = row->Date();
        SCOPED_TRACE(DateText(d).toStdString());
        // Both boundary rows belong to the period that ends with them: the spouse's retirement row
        // is still itpFirstRetired, and the client's life expectancy row is still itpBothRetired.
        const TIncomeTimePeriods period = d <= spouseRetire ? itpFirstRetired
                                          : d <= clientEnd  ? itpBothRetired
                                                            : itpSurvivor;
        ASSERT_EQ(row->IncomeStatus(), period);
        // The status set changes in the retirement row itself, one row before the income period
        // does. Code that mixes the two is off by a month.
        ASSERT_EQ(row->RetireStatus().Contains(csSpouse), d >= spouseRetire);
        // The client stays in the set after death; whether a person lives is answered by Alive
        // alone.
        ASSERT_TRUE(row->RetireStatus().Contains(csClient));
        ASSERT_EQ(row->Alive(csClient), d <= clientEnd);
        ASSERT_TRUE(row->Alive(csSpouse));
        if (d <= clientEnd)
        {
            ASSERT_EQ(row->LivingStatus(csClient), rlsBothAlive);
            ASSERT_EQ(row->LivingStatus(csSpouse), rlsBothAlive);
        }
        else
        {
            // The client has died: seen from each side.
            ASSERT_EQ(row->LivingStatus(csClient), rlsSpouseAlone);
            ASSERT_EQ(row->LivingStatus(csSpouse), rlsClientAlone);
        }
        // Before the spouse retires her age is not filled in, so a 0 here means not yet and not an
        // age.
        if (d < spouseRetire)
        {
            ASSERT_EQ(row->Age(csSpouse), 0);
            ASSERT_FALSE(row->RMDRequired(csSpouse));
            ASSERT_EQ(row->YearsRetired(csSpouse), 0);
        }
        else
            ASSERT_GT(row->Age(csSpouse), 69.9);
        // The spouse, born 1962, draws RMDs from the year of turning 75.
        ASSERT_EQ(row->RMDRequired(csSpouse), row->Year() >= 2037);
    }

    // The row of the spouse's retirement has an age but no month retired.
    const int at = Months.IndexOfDate(spouseRetire);
    // A date without a row gives -1, which would make the lines below read outside the list.
    ASSERT_GT(at, 0);
    EXPECT_EQ(Months.Items(at)->YearsRetired(csSpouse), 0);
    EXPECT_DOUBLE_EQ(Months.Items(at + 1)->YearsRetired(csSpouse), 1.0 / 12);
    // Ten days past the 70th birthday, which the tolerance allows for.
    EXPECT_NEAR(Months.Items(at)->Age(csSpouse), 70.0, 0.05);
    // The last row of both alive is the client's life-expectancy date.
    const int death = Months.IndexOfDate(clientEnd);
    ASSERT_GT(death, 0);
    EXPECT_EQ(Months.Items(death)->IncomeStatus(), itpBothRetired);
    EXPECT_EQ(Months.Items(death + 1)->IncomeStatus(), itpSurvivor);
    // The client counts as alive through the life expectancy month and is gone in the next row.
    EXPECT_FALSE(Months.Items(death + 1)->Alive(csClient));
}

TEST_F(NeedModelBase, TheDesiredEndBalanceIsNeedInTheLastMonthOnly)
{
    AddClient();
    Model.SetDesireLifeExpectBalance(25000);
    Model.UpdateDataAndIncomes(Months);

    const TRetireIncomeNeed* last = Months.Last();
    // The balance is entered as a custom expense of the last row, so it reaches the total without
    // any change to the persons' needs.
    ASSERT_EQ(last->CustomExpenses().Count(), 1);
    const TRetireCustomExpenseItem* item = last->CustomExpenses().Items(0);
    // The number -1 sets it apart from the numbers 5 and 7 that the tests give to expenses of the
    // model.
    EXPECT_EQ(item->ID(), -1);
    EXPECT_EQ(item->TaxType(), cettNotTaxed);
    EXPECT_EQ(item->Value(), Money(25000));
    EXPECT_EQ(last->TotalNeed(), Money(25000));
    // The loop stops one row short, since the last row is the one that has the balance.
    for (int i = 0; i + 1 < Months.Count(); ++i)
        ASSERT_EQ(Months.Items(i)->CustomExpenses().Count(), 0) << i;
}

TEST_F(NeedModelBase, ALifeExpectancyAtRetirementGivesOneRow)
{
    // Life expectancy below the retirement age ends the projection at once.
    TTestPerson& client = AddClient(60);
    // Born in 1960, the client would reach 60 in 2020, ten years before the retirement in 2030.
    ASSERT_LE(client.RetireLifeExpectDate(), client.RetireDate());
    Model.UpdateDataAndIncomes(Months);
    // The retirement row is laid out in any case, so Last and First can be used even for such a
    // household.
    ASSERT_EQ(Months.Count(), 1);
    EXPECT_EQ(Months.First()->Date(), client.RetireDate());
    EXPECT_EQ(Months.First()->Days(), 0);
    EXPECT_EQ(Months.AnnualIndexes().Count(), 1);
}

TEST_F(NeedModelBase, ARepeatedGenerationLaysTheTableOutAnew)
{
    AddCouple();
    Model.SetDesireLifeExpectBalance(1000);
    Model.UpdateDataAndIncomes(Months);
    // Both are kept as values, because the second generation replaces the rows they come from.
    const int count = Months.Count();
    const TDateTime last = Months.Last()->Date();

    Model.UpdateDataAndIncomes(Months);
    ASSERT_EQ(Months.Count(), count);
    EXPECT_EQ(Months.Last()->Date(), last);
    EXPECT_EQ(Months.First()->Days(), 0);
    EXPECT_EQ(Months.IndexOfDate(last), count - 1);
    // The balance appears once. Rows reused without clearing their expenses would show 2,000.
    EXPECT_EQ(Months.Last()->TotalNeed(), Money(1000));
}

// A search moves the retirement back and forth and the model lays the
// months out after each move: whatever it laid out before, the months are
// those a model laying them out for the first time gives, for later and
// earlier month ends, the leap day, a date before every earlier start and
// the first start again (a date within a month retires at its month end).
TEST_F(NeedModelBase, AMovedRetirementLaysOutTheMonthsOfAFirstLayout)
{
    TTestPerson& client = AddClient();
    // A copy, since the loop moves the client's own date; the last move goes back to it.
    const TDateTime start = client.RetireDate();
    Model.UpdateDataAndIncomes(Months);
    const TDateTime moves[] = {Day(2034, 9, 30),
                               Day(2031, 5, 31),
                               Day(2033, 2, 15),
                               Day(2036, 2, 29),
                               Day(2029, 12, 31),
                               Day(2040, 2, 29),
                               start};
    for (const TDateTime date : moves)
    {
        SCOPED_TRACE(DateText(date).toStdString());
        client.SetRetireDate(date);
        Model.UpdateDataAndIncomes(Months);
        // A model that has never laid out anything has nothing kept from an earlier start, which
        // makes it the reference for this date.
        TTestNeedModel first(&Home.Mgr, TNotifyEvent());
        TRetireIncomeNeeds expected{rmtMonthly, &Home.Mgr, nullptr};
        first.UpdateDataAndIncomes(expected);

        ASSERT_EQ(Months.Count(), expected.Count());
        // Compared with the person's date and not with the requested one: 15 February 2033 becomes
        // the end of that month.
        EXPECT_EQ(Months.First()->Date(), client.RetireDate());
        for (int i = 0; i < expected.Count(); ++i)
        {
            const TRetireIncomeNeed* row = Months.Items(i);
            const TRetireIncomeNeed* want = expected.Items(i);
            ASSERT_EQ(row->Date(), want->Date()) << i;
            ASSERT_EQ(row->Days(), want->Days()) << i;
            ASSERT_EQ(row->Year(), want->Year()) << i;
            ASSERT_EQ(row->Month(), want->Month()) << i;
            ASSERT_EQ(row->LeapYear(), want->LeapYear()) << i;
            ASSERT_EQ(row->EOYDate(), want->EOYDate()) << i;
            ASSERT_EQ(row->RetireStatus(), want->RetireStatus()) << i;
            ASSERT_EQ(row->IncomeStatus(), want->IncomeStatus()) << i;
            ASSERT_EQ(row->Alive(csClient), want->Alive(csClient)) << i;
            ASSERT_EQ(row->LivingStatus(csClient), want->LivingStatus(csClient)) << i;
            // The ages are compared exactly, without a tolerance. Reused months have to go through
            // the same arithmetic as new ones, not merely come close.
            ASSERT_EQ(row->Age(csClient), want->Age(csClient)) << i;
            ASSERT_EQ(row->EOYAge(csClient), want->EOYAge(csClient)) << i;
            ASSERT_EQ(row->YearsRetired(csClient), want->YearsRetired(csClient)) << i;
            ASSERT_EQ(row->RMDRequired(csClient), want->RMDRequired(csClient)) << i;
        }
        ASSERT_EQ(Months.AnnualIndexes().Count(), expected.AnnualIndexes().Count());
        for (int y = 0; y < expected.AnnualIndexes().Count(); ++y)
        {
            EXPECT_EQ(Months.AnnualIndexes().Items(y)->StartIdx(), expected.AnnualIndexes().Items(y)->StartIdx());
            EXPECT_EQ(Months.AnnualIndexes().Items(y)->EndIdx(), expected.AnnualIndexes().Items(y)->EndIdx());
        }
    }
}

// Every row fact of aRows as aExpected has it, for both persons, with the
// list's first retired dates and year index.
void ExpectSameRows(const TRetireIncomeNeedList& aRows, const TRetireIncomeNeedList& aExpected)
{
    // A failed ASSERT leaves only this function, not the test that called it, so the caller goes
    // on with its next step. Equal counts are needed here because the loops index both lists
    // together.
    ASSERT_EQ(aRows.Count(), aExpected.Count());
    EXPECT_EQ(aRows.ClientRetiredDate(), aExpected.ClientRetiredDate());
    EXPECT_EQ(aRows.SpouseRetiredDate(), aExpected.SpouseRetiredDate());
    for (int i = 0; i < aExpected.Count(); ++i)
    {
        const TRetireIncomeNeed* row = aRows.Items(i);
        const TRetireIncomeNeed* want = aExpected.Items(i);
        // The trace adds the row's index, and the one below the person, to any failure in these
        // long comparisons.
        SCOPED_TRACE(i);
        ASSERT_EQ(row->Date(), want->Date());
        ASSERT_EQ(row->Days(), want->Days());
        ASSERT_EQ(row->Year(), want->Year());
        ASSERT_EQ(row->Month(), want->Month());
        ASSERT_EQ(row->CalendarMonth(), want->CalendarMonth());
        ASSERT_EQ(row->LeapYear(), want->LeapYear());
        ASSERT_EQ(row->NumberOfMonths(), want->NumberOfMonths());
        ASSERT_EQ(row->EOYDate(), want->EOYDate());
        ASSERT_EQ(row->RetireStatus(), want->RetireStatus());
        ASSERT_EQ(row->IncomeStatus(), want->IncomeStatus());
        for (const TClientSpouse cs : {csClient, csSpouse})
        {
            SCOPED_TRACE(cs);
            ASSERT_EQ(row->Alive(cs), want->Alive(cs));
            ASSERT_EQ(row->LivingStatus(cs), want->LivingStatus(cs));
            ASSERT_EQ(row->Age(cs), want->Age(cs));
            ASSERT_EQ(row->EOYAge(cs), want->EOYAge(cs));
            ASSERT_EQ(row->YearsRetired(cs), want->YearsRetired(cs));
            ASSERT_EQ(row->RMDRequired(cs), want->RMDRequired(cs));
            ASSERT_EQ(row->Need(cs), want->Need(cs));
        }
        ASSERT_EQ(row->CustomExpenses().Count(), want->CustomExpenses().Count());
        ASSERT_EQ(row->TotalNeed(), want->TotalNeed());
    }
    // The year index is compared too, since it has to be rebuilt together with the rows.
    ASSERT_EQ(aRows.AnnualIndexes().Count(), aExpected.AnnualIndexes().Count());
    for (int y = 0; y < aExpected.AnnualIndexes().Count(); ++y)
    {
        EXPECT_EQ(aRows.AnnualIndexes().Items(y)->Year(), aExpected.AnnualIndexes().Items(y)->Year());
        EXPECT_EQ(aRows.AnnualIndexes().Items(y)->StartIdx(), aExpected.AnnualIndexes().Items(y)->StartIdx());
        EXPECT_EQ(aRows.AnnualIndexes().Items(y)->EndIdx(), aExpected.AnnualIndexes().Items(y)->EndIdx());
    }
}

// The model lays the months out for every projection, mostly for the same
// household: whatever changed since the last generation (one change after
// another, and none), the rows are those a model laying them out for the
// first time gives. The manager's spouse decides the rows' retire statuses
// even while the model counts no spouse.
TEST_F(NeedModelBase, EveryGenerationFollowsWhatChangedSinceTheLastOne)
{
    AddCouple();
    // References, so that the changes below act on the persons the model reads and not on copies.
    TTestPerson& client = *Home.Client;
    TTestPerson& spouse = *Home.Spouse;
    struct Change
    {
        const char* What;
        std::function<void()> Apply;
    };
    // The changes pile up: each is made on the household that the earlier ones left. That is why
    // the spouse's retirement is moved again while the model does not count her, before she comes
    // back.
    const Change changes[] = {
        {"nothing", [] {}},
        {"the client's retirement", [&] { client.SetRetireDate(Day(2030, 8, 31)); }},
        {"the spouse's retirement", [&] { spouse.SetRetireDate(Day(2033, 1, 31)); }},
        {"the client's life expectancy", [&] { client.SetRetireLifeExpectAgeData(88); }},
        {"the spouse's life expectancy", [&] { spouse.SetRetireLifeExpectAgeData(91); }},
        {"the client's birth date by a day", [&] { client.SetDOB(Day(1960, 3, 11)); }},
        {"the spouse's birth year across the RMD ages", [&] { spouse.SetDOB(Day(1959, 6, 20)); }},
        {"nothing again", [] {}},
        {"the model without the spouse", [&] { Model.SetHasSpouse(false); }},
        {"the spouse's retirement without the spouse", [&] { spouse.SetRetireDate(Day(2031, 4, 30)); }},
        {"a desired end balance", [&] { Model.SetDesireLifeExpectBalance(5000); }},
        {"the model with the spouse", [&] { Model.SetHasSpouse(true); }},
        {"no end balance", [&] { Model.SetDesireLifeExpectBalance(0); }},
    };
    // The first generation gives the model something to keep; without it the case without a change
    // would test nothing.
    Model.UpdateDataAndIncomes(Months);
    for (const Change& c : changes)
    {
        SCOPED_TRACE(c.What);
        c.Apply();
        Model.UpdateDataAndIncomes(Months);
        TTestNeedModel first(&Home.Mgr, TNotifyEvent());
        // Among the changes only these two are settings of the model. The rest belong to the
        // persons, whom the new model reads through the same manager.
        first.SetHasSpouse(Model.HasSpouse());
        first.SetDesireLifeExpectBalance(Model.DesireLifeExpectBalance());
        TRetireIncomeNeeds expected{rmtMonthly, &Home.Mgr, nullptr};
        first.UpdateDataAndIncomes(expected);
        // Kept rows that do not follow a change show up here under the name of that change.
        ExpectSameRows(Months, expected);
        // A second generation of the same household lays out the same.
        Model.UpdateDataAndIncomes(Months);
        ExpectSameRows(Months, expected);
    }
}

TEST_F(NeedModelBase, ModelsFillAListOfTheirOwnRowClass)
{
    AddClient();
    TTestPeriodRows periods(rmtAnnualTotal, &Home.Mgr, nullptr);
    // The model is given the base type only, as it would be by a caller that knows nothing of the
    // row class.
    TRetireIncomeNeedList& asNeeds = periods;
    Model.UpdateDataAndIncomes(asNeeds);

    ASSERT_GT(periods.Count(), 1);
    // As many rows were created as the list holds, so none was made in vain or by another way than
    // CreateItem.
    EXPECT_EQ(periods.Created, periods.Count());
    EXPECT_EQ(periods.Items(0)->Marker, 1);
    // The markers run in the order of the rows, which shows that they are created one after
    // another from the start.
    EXPECT_EQ(periods.Last()->Marker, periods.Count());
    EXPECT_EQ(asNeeds.Items(1)->ClassName(), u"TTestPeriodRow"_s);
    EXPECT_EQ(periods.ItemClassName(), u"TTestPeriodRow"_s);
    EXPECT_EQ(asNeeds.MoneyType(), rmtAnnualTotal);
    EXPECT_EQ(periods.Items(3)->Config(), periods.Config());
}

TEST_F(NeedModelBase, AHouseholdWithoutClientIsReportedNotFollowed)
{
    // The fixture adds no client unless a test does. The error has to come before the missing
    // person is used.
    EXPECT_THROW(Model.UpdateDataAndIncomes(Months), Exception);
    EXPECT_THROW(Model.FirstRetireDate(), Exception);
}

// ============================================================ models

class IncomeModelsContainer : public ::testing::Test
{
protected:
    IncomeModelsContainer()
    {
        // The order of registration matters: ClassOf and the choice of a serving class go through
        // the list from the front.
        Classes.Register(MakeNeedModelClass<TTestNeedModel>());     // "TRetireIncomePercentModel"
        Classes.Register(MakeNeedModelClass<TTestDollarModel>());   // "TRetireIncomeDollarModel"
    }

    TFixedClock Clock{kToday};
    TRetireActMgr Mgr;
    // Stands before Models, which keeps the address of the registry and looks classes up in it
    // later.
    TRetireNeedsModelClasses Classes;
    TNotices Notices;
    TRetireIncomeModels Models{&Mgr, Notices.Event(), &Classes};
};

TEST_F(IncomeModelsContainer, TheRegistryKeepsOneClassPerNameInOrder)
{
    // The name is already registered by the fixture, so the count stays at two.
    Classes.Register(MakeNeedModelClass<TTestNeedModel>());
    ASSERT_EQ(Classes.Count(), 2);
    EXPECT_EQ(Classes.Items(0).Name, u"TRetireIncomePercentModel"_s);
    EXPECT_EQ(Classes.Items(1).Name, u"TRetireIncomeDollarModel"_s);
    EXPECT_THROW(Classes.Items(2), EListError);
    EXPECT_EQ(Classes.ByName(u"TRetireIncomeDollarModel"_s), &Classes.Items(1));
    // An unknown name is not an error here but a null pointer; the container turns it into a
    // message.
    EXPECT_EQ(Classes.ByName(u"TNoSuchModel"_s), nullptr);

    TTestDollarModel dollar(&Mgr, TNotifyEvent());
    TDerivedTestNeedModel derived(&Mgr, TNotifyEvent());
    // The class of the object's own name is found directly, without a look at what it derives
    // from.
    EXPECT_EQ(Classes.ClassOf(&dollar), &Classes.Items(1));
    // Unregistered: the first class it is an instance of.
    EXPECT_EQ(Classes.ClassOf(&derived), &Classes.Items(0));
    EXPECT_EQ(Classes.ClassOf(nullptr), nullptr);
}

TEST_F(IncomeModelsContainer, ActiveModelServesTheIncomeMethod)
{
    EXPECT_EQ(Models.IncomeMethod(), ritnmPercent);
    EXPECT_FALSE(Models.UseDollarModel());
    // No model exists until it is asked for. This call makes the percent model, which is why the
    // list has one entry afterwards.
    TRetireNeedBase* percent = Models.ActiveModel();
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->ClassName(), u"TRetireIncomePercentModel"_s);
    EXPECT_EQ(Models.Models().Count(), 1);
    EXPECT_EQ(Models.PercentModel(), percent);

    Models.SetIncomeMethod(ritnmDollar);
    // The container reports itself as the sender, not one of its models.
    EXPECT_EQ(Notices.Count, 1);
    EXPECT_EQ(Notices.Sender, &Models);
    EXPECT_TRUE(Models.UseDollarModel());
    EXPECT_TRUE(Models.GetUseDollarModel());
    // The percent model came first; the dollar model is made and chosen.
    TRetireNeedBase* dollar = Models.ActiveModel();
    ASSERT_NE(dollar, nullptr);
    EXPECT_EQ(dollar->ClassName(), u"TRetireIncomeDollarModel"_s);
    EXPECT_EQ(Models.Models().Count(), 2);
    EXPECT_EQ(Models.DollarModel(), dollar);
    // Asking again gives the same model; one is made only when none serves the method.
    EXPECT_EQ(Models.ActiveModel(), dollar);

    // Switching back keeps both models with their values.
    dollar->SetPercentOffset(4);
    Models.SetIncomeMethod(ritnmPercent);
    // Setting the same method twice must not add or replace a model.
    Models.SetIncomeMethod(ritnmPercent);
    EXPECT_EQ(Models.ActiveModel(), percent);
    EXPECT_EQ(Models.DollarModel()->PercentOffset(), 4);
    EXPECT_EQ(Models.Models().Count(), 2);
}

TEST_F(IncomeModelsContainer, DollarAndPercentModelsAreMadeOnFirstAccess)
{
    TRetireNeedBase* dollar = Models.DollarModel();
    // The list holds base pointers, so the cast proves which class was made.
    EXPECT_NE(dynamic_cast<TTestDollarModel*>(dollar), nullptr);
    EXPECT_EQ(Models.GetDollarModel(), dollar);
    TRetireNeedBase* percent = Models.GetPercentModel();
    EXPECT_EQ(percent->ClassName(), u"TRetireIncomePercentModel"_s);
    EXPECT_EQ(Models.Models().Count(), 2);
    // Made by the list: their changes reach the container.
    EXPECT_EQ(percent->ActMgr(), &Mgr);
    // The change notifies the model's event, which the container has tied to its own, so the
    // listener sees the container as the sender.
    percent->SetPercentOffset(3);
    EXPECT_EQ(Notices.Count, 1);
    EXPECT_EQ(Notices.Sender, &Models);
}

TEST_F(IncomeModelsContainer, WithoutAServingClassThereIsNoActiveModel)
{
    TRetireNeedsModelClasses percentOnly;
    percentOnly.Register(MakeNeedModelClass<TTestNeedModel>());
    TRetireIncomeModels models(&Mgr, TNotifyEvent(), &percentOnly);
    models.SetIncomeMethod(ritnmDollar);
    // Asking for the active model may find nothing and answers with null, whereas asking for the
    // dollar model by name, as below, must succeed or raise an error.
    EXPECT_EQ(models.ActiveModel(), nullptr);
    EXPECT_EQ(models.Models().Count(), 0);
    models.Invalidate();   // nothing to invalidate

    try
    {
        models.DollarModel();
        // Reached only if no exception came; it ends the test as failed.
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"The need model class TRetireIncomeDollarModel is not registered."_s);
    }
}

TEST_F(IncomeModelsContainer, GetByClassCountsDerivedModels)
{
    TRetireNeedsModels& list = Models.Models();
    auto* derived = new TDerivedTestNeedModel(&Mgr, TNotifyEvent());
    list.Add(derived);
    // A model of a derived class counts as one of the asked class, so no second percent model is
    // made beside it.
    EXPECT_EQ(list.GetByClass(Classes.Items(0)), derived);
    EXPECT_EQ(list.Count(), 1);
    // No model of this class is in the list yet, so one is made and added; the next call returns
    // it.
    TRetireNeedBase* dollar = list.GetByClass(Classes.Items(1));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetByClass(Classes.Items(1)), dollar);
}

TEST_F(IncomeModelsContainer, ModelChangesReachTheContainerUnlessTheManagerIsLocked)
{
    TRetireNeedBase* active = Models.ActiveModel();
    active->SetRetireCOLA(2);
    EXPECT_EQ(Notices.Count, 1);
    Mgr.Lock();
    active->SetRetireCOLA(3);
    Mgr.Unlock();
    // Still one after Unlock: the change made under the lock is not reported later, although the
    // model is dirty.
    EXPECT_EQ(Notices.Count, 1);
    EXPECT_TRUE(active->Dirty());

    // The flag is cleared first, so that the expectation after Invalidate cannot be met by the
    // earlier changes.
    active->AfterCalculate();
    Models.Invalidate();
    EXPECT_TRUE(active->Dirty());
}

TEST_F(IncomeModelsContainer, AssignCopiesTheMethodAndEveryModel)
{
    TNotices sourceNotices;
    TRetireIncomeModels source(&Mgr, sourceNotices.Event(), &Classes);
    source.SetIncomeMethod(ritnmDollar);
    // Both registered classes derive from TTestModelBase, so the cast holds for models made from
    // this registry. Asking for the dollar model first also makes it the first in the source's
    // list.
    auto* dollar = static_cast<TTestModelBase*>(source.DollarModel());
    dollar->SetPercentOffset(7);
    dollar->Level = 3;
    source.PercentModel()->SetHasSpouse(true);

    Models.Assign(source);
    // Taking over a whole set of models is silent, like Assign of a single model.
    EXPECT_EQ(Notices.Count, 0);
    EXPECT_EQ(Models.IncomeMethod(), ritnmDollar);
    ASSERT_EQ(Models.Models().Count(), 2);
    // In the source's order.
    EXPECT_EQ(Models.Models().Items(0)->ClassName(), u"TRetireIncomeDollarModel"_s);
    auto* copy = static_cast<TTestModelBase*>(Models.DollarModel());
    // The models are copies; the source keeps its own.
    EXPECT_NE(copy, dollar);
    EXPECT_EQ(copy->PercentOffset(), 7);
    EXPECT_EQ(copy->Level, 3);
    EXPECT_TRUE(Models.PercentModel()->HasSpouse());
    EXPECT_EQ(Models.ActiveModel(), copy);

    // Assigned again, the existing models are reused.
    dollar->SetPercentOffset(8);
    Models.Assign(source);
    // The address is unchanged, so a pointer to a model stays usable across a second Assign.
    EXPECT_EQ(Models.DollarModel(), copy);
    EXPECT_EQ(copy->PercentOffset(), 8);
    EXPECT_EQ(Models.Models().Count(), 2);
}

// The month ends of a need table are worked out month by month; they must
// be the date list's own, including its quirks: a start on February 28 of
// a leap year skips February 29, a start within a day counts that day's
// month end only when the start is before it.
TEST(MonthEndsFrom, TheDatesOfTheDateListsMonthlySchedule)
{
    struct TCase
    {
        TDateTime Start;
        TDateTime End;
    };
    const TCase cases[] = {
        {EncodeDate(2026, 6, 30), EncodeDate(2061, 3, 31)},                // month end to month end
        {EncodeDate(2026, 6, 15), EncodeDate(2030, 2, 14)},                // within months
        {EncodeDate(2028, 2, 28), EncodeDate(2029, 3, 31)},                // February 28 of a leap year
        {EncodeDate(2028, 2, 29), EncodeDate(2028, 12, 31)},               // February 29
        {EncodeDate(2027, 2, 28), EncodeDate(2028, 3, 1)},                 // February 28 of a common year
        {EncodeDate(2026, 12, 31), EncodeDate(2027, 1, 31)},               // the year's end
        {EncodeDate(2026, 6, 30) + 0.5, EncodeDate(2026, 9, 30) + 0.25},   // times of day
        {EncodeDate(2030, 1, 31), EncodeDate(2030, 1, 31)},                // the end at the start
        {EncodeDate(2030, 1, 31), EncodeDate(2029, 12, 31)},               // the end before the start
    };
    for (const TCase& c : cases)
    {
        TDateTimeList expected;
        // The general date list is the reference, called with the same twelve dates a year that
        // the row list's fixture uses.
        expected.GenerateDateList(12, c.Start, c.End, false);
        const std::vector<TDateTime> dates = MonthEndsFrom(c.Start, c.End);
        // The sizes are compared first, because the loop below indexes both by the expected count.
        ASSERT_EQ(static_cast<int>(dates.size()), expected.Count()) << DateToStr(c.Start).toStdString();
        for (int i = 0; i < expected.Count(); ++i)
            EXPECT_EQ(dates[static_cast<std::size_t>(i)], expected.Dates(i))
                << DateToStr(c.Start).toStdString() << " " << i;
    }
}
