// Custom expenses: their start and end dates for each event, the amounts
// charged per month (COLA by whole years, annual months, tax-type filter),
// the sentence that describes them, conversion from special expenses and
// copying between lists; the per-month custom-expense items; budget items,
// their identifiers, merging and averaging.
#include "engine/needs/CustomExpenses.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include "core/DateRoutines.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/needs/ExpenseDefinitions.h"
#include "engine/needs/RetireIncomeNeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A fixed today, a household and an expense list in the fixture let the tests work out dates and
// amounts by hand. Special expenses are converted into custom ones in the list, which are then
// asked for their dates or for the amount they charge on a month's row. The dates come from the
// persons of the household and are kept once computed, so a spouse must be added before an expense
// that belongs to one, and a later change to a person shows after Invalidate. The item and budget
// tests further down need no household and check merging, lookups and rounding on plain lists.
const TDateTime Today = EncodeDate(2025, 1, 15);

// Ann (born 1950-05-10) retires 2030-06-30; Ben, when asked for, retires
// 2031-03-31.
class TExpenseTest : public ::testing::Test
{
protected:
    // The retirement date follows from the birth year plus 80 and the month 6: 1950 + 80 gives
    // 2030-06-30. Many expected dates below rest on it, so other arguments here would shift them.
    TExpenseTest() : Home(Today), Expenses(&Home.Mgr) { Home.AddClient(EncodeDate(1950, 5, 10), 80, 6, 95); }

    // 1953 + 78 and month 3 give 2031-03-31, nine months after Ann. Call it before adding an
    // expense for csSpouse, because the conversion looks at the household as it stands at that
    // moment.
    void AddBen() { Home.AddSpouse(EncodeDate(1953, 2, 20), 78, 3, 90); }

    // A special expense with the start and end value put where its methods
    // read them, converted into a custom expense of the list.
    TRetireCustomExpense* AddExpense(TSpecialExpenseFreq aFreq, TSpecialExpenseStartMethod aStart, double aStartValue,
                                     TSpecialExpenseEndMethod aEnd, double aEndValue, Currency aValue, double aCOLA = 0,
                                     bool aTaxable = false, TClientSpouse aPerson = csClient, int aID = 1,
                                     const QString& aName = QStringLiteral("Care"))
    {
        // A value goes into the one field that its start or end method reads and the others are
        // set to 0, so a conversion that read the wrong field would give a wrong date instead of
        // passing by chance. Methods without a value, such as resmRetirement, leave all of them at
        // 0.
        TSpecialExpenseItem item(nullptr);
        item.SetID(aID);
        item.SetName(aName);
        item.SetPerson(aPerson);
        item.SetFreq(aFreq);
        item.SetStartMethod(aStart);
        item.SetStartAge(aStart == resmAge ? aStartValue : 0);
        item.SetStartDate(aStart == resmDate ? aStartValue : 0);
        item.SetStartYears(aStart == resmYearsAfterRetire ? aStartValue : 0);
        item.SetEndMethod(aEnd);
        // The cast needs a value within int. The largest one passed below, 2e9, is still under
        // 2147483647; a larger one or a NaN would be undefined here, before the tested code is
        // reached.
        item.SetEndMonths(aEnd == seemmMonths ? static_cast<int>(aEndValue) : 0);
        item.SetEndYears(aEnd == seemNumYears ? aEndValue : 0);
        item.SetEndAge(aEnd == seemAge ? aEndValue : 0);
        item.SetEndDate(aEnd == seemDate ? aEndValue : 0);
        item.SetValue(aValue);
        item.SetCOLA(aCOLA);
        item.SetTaxable(aTaxable);
        item.SetActive(true);
        // The pointer is the list's own entry, not a copy, so a test that calls SetActive on it
        // changes what the list sums up.
        return Expenses.Add(item);
    }

    // The row counts just the client as retired, also in tests that add Ben. Tests that write
    // *Row(d) inside a call rely on the temporary living until the end of that full expression; a
    // reference kept longer would dangle.
    std::unique_ptr<TRetireIncomeNeed> Row(TDateTime aDate)
    {
        auto row = std::make_unique<TRetireIncomeNeed>(&Home.Mgr);
        row->Initialize(aDate, TRetirementStatusSet{csClient}, itpBothRetired);
        return row;
    }

    // The month ends from aFirst to aLast on which aExpense charges
    // something.
    std::vector<TDateTime> ChargedMonths(const TRetireCustomExpense& aExpense, TDateTime aFirst, TDateTime aLast)
    {
        // The empty tax-type set means no filter, so taxed and untaxed expenses both count.
        // Stepping with LastDayOfMonthAfter keeps d on month ends whatever the month's length, as
        // long as aFirst is one itself. A month with a zero amount is left out.
        std::vector<TDateTime> out;
        for (TDateTime d = aFirst; d <= aLast; d = LastDayOfMonthAfter(1, d))
            if (aExpense.ExpenseForDate(*Row(d), TCustomExpenseTaxTypeSet()) > Currency())
                out.push_back(d);
        return out;
    }

    // Home has to stay declared before Expenses: members are built in this order and destroyed in
    // reverse, and the list is given the address of Home.Mgr.
    TTestHousehold Home;
    TRetireCustomExpenses Expenses;
};

// ------------------------------------------------------------------ dates

TEST_F(TExpenseTest, NursingHomeFromAge85RunsFortyTwoMonthEnds)
{
    // Ann turns 85 on 2035-05-10, and the start moves to the end of that month. The start month is
    // the first of the 42, so the end lies 41 months later: May 2035 plus 3 years and 5 months is
    // October 2038.
    TRetireCustomExpense* e = AddExpense(sefMonthly, resmAge, 85, seemmMonths, 42, Money(6000));
    EXPECT_EQ(e->StartDate(), EncodeDate(2035, 5, 31));
    EXPECT_EQ(e->EndDate(), EncodeDate(2038, 10, 31));
    // The window opens four months before the start and closes eight months after the end, so a
    // charge too early or too late would change the count.
    const std::vector<TDateTime> months = ChargedMonths(*e, EncodeDate(2035, 1, 31), EncodeDate(2039, 6, 30));
    ASSERT_EQ(months.size(), 42u);
    EXPECT_EQ(months.front(), EncodeDate(2035, 5, 31));
    EXPECT_EQ(months.back(), EncodeDate(2038, 10, 31));
}

TEST_F(TExpenseTest, NumberOfYearsEndsOnThePriorMonthEnd)
{
    // Two years are 24 charged months with May 2035 as the first, hence April 2037 and not May.
    // Ending in May would charge a 25th month.
    TRetireCustomExpense* e = AddExpense(sefMonthly, resmAge, 85, seemNumYears, 2, Money(100));
    EXPECT_EQ(e->StartDate(), EncodeDate(2035, 5, 31));
    EXPECT_EQ(e->EndDate(), EncodeDate(2037, 4, 30));
    EXPECT_EQ(ChargedMonths(*e, EncodeDate(2035, 1, 31), EncodeDate(2038, 1, 31)).size(), 24u);
}

// Start methods for Ann (retires 2030-06-30) in a household with Ben
// (retires 2031-03-31); the life-expectancy dates come from the persons.
TEST_F(TExpenseTest, StartDateOfEachStartMethod)
{
    AddBen();
    TRetirePersonBase* ann = Home.Client.get();
    const TDateTime annLife = ann->RetireLifeExpectDate();
    const TDateTime benLife = Home.Spouse->RetireLifeExpectDate();
    // The retirement dates are asserted first because the expected values below are written out
    // from them; if the household helper changed, the test stops here and not in a confusing row
    // of the table.
    ASSERT_EQ(ann->RetireDate(), EncodeDate(2030, 6, 30));
    ASSERT_EQ(Home.Spouse->RetireDate(), EncodeDate(2031, 3, 31));
    ASSERT_TRUE(IsLastDayOfMonth(annLife) && IsLastDayOfMonth(benLife));
    // Ben has to die first for the cases to tell the methods apart: the first death is then his
    // date, and the owner's life is Ann's. With equal dates a mix-up of the two would go
    // unnoticed.
    ASSERT_LT(benLife, annLife);

    // A half year of age counts as six months: 85.5 is 2035-11-10, moved to 2035-11-30. A given
    // date moves forward to the end of its month, 2033-02-03 to 2033-02-28. Starts tied to a
    // retirement fall in the month after it: two years after 2030-06-30 is 2032-06-30, so the
    // expense starts on 2032-07-31.
    struct TCase
    {
        TSpecialExpenseStartMethod Method;
        double Value;
        TDateTime Expected;
    } cases[] = {
        {resmAge, 85, EncodeDate(2035, 5, 31)},
        {resmAge, 85.5, EncodeDate(2035, 11, 30)},
        {resmDate, EncodeDate(2033, 2, 3), EncodeDate(2033, 2, 28)},
        {resmYearsAfterRetire, 2, EncodeDate(2032, 7, 31)},
        {resmRetirement, 0, EncodeDate(2030, 7, 31)},
        {resmSecondRetire, 0, EncodeDate(2031, 4, 30)},
        {resmFirstDeceased, 0, benLife},
    };
    // CalcStartDate needs a person and no expense object, so the cases leave the list empty.
    for (const TCase& c : cases)
        EXPECT_EQ(TRetireCustomExpense::CalcStartDate(ann, c.Method, c.Value), c.Expected)
            << "method " << c.Method << " value " << c.Value;
}

TEST_F(TExpenseTest, EndDateOfEachEndMethod)
{
    AddBen();
    TRetirePersonBase* ann = Home.Client.get();
    const TDateTime annLife = ann->RetireLifeExpectDate();
    const TDateTime benLife = Home.Spouse->RetireLifeExpectDate();
    // Handed to CalcEndDate as the start from which months and years are counted. Ends tied to an
    // event ignore it: the second retirement gives 2031-03-31 although that lies before this
    // start.
    const TDateTime start = EncodeDate(2035, 5, 31);

    // Ends fall on the last month before the event's own month where an age is given: Ann turns 90
    // in May 2040, so the end is 2040-04-30. An end date that is no month end goes back, unlike a
    // start date: 2040-03-30 becomes 2040-02-29, while 2040-03-31 stays. Half a year is six months
    // with May as the first, giving 2035-10-31.
    struct TCase
    {
        TSpecialExpenseFreq Freq;
        // Held as int and not as the enumeration, so that a case can pass the ordinal 12.
        int Method;
        double Value;
        TDateTime Expected;
    } cases[] = {
        {sefMonthly, seemOwnersLife, 0, annLife},
        {sefMonthly, seemBothLifeExpect, 0, annLife},
        {sefMonthly, seemmMonths, 42, EncodeDate(2038, 10, 31)},
        {sefMonthly, seemmMonths, 1, start},
        {sefMonthly, seemNumYears, 2, EncodeDate(2037, 4, 30)},
        {sefAnnaully, seemNumYears, 0.5, EncodeDate(2035, 10, 31)},
        {sefMonthly, seemSecondRetire, 0, EncodeDate(2031, 3, 31)},
        {sefMonthly, seemFirstDeceased, 0, benLife},
        {sefMonthly, seemAge, 90, EncodeDate(2040, 4, 30)},
        {sefMonthly, seemDate, EncodeDate(2040, 3, 31), EncodeDate(2040, 3, 31)},
        {sefMonthly, seemDate, EncodeDate(2040, 3, 30), EncodeDate(2040, 2, 29)},
        // An end method outside the enumeration reads as the owner's life.
        {sefMonthly, 12, 0, annLife},
        // A lump sum ends where it starts, whatever the end method.
        {sefLumpSum, seemmMonths, 42, start},
        {sefLumpSum, seemOwnersLife, 0, start},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TRetireCustomExpense::CalcEndDate(ann, c.Freq, c.Method, c.Value, start), c.Expected)
            << "freq " << c.Freq << " method " << c.Method << " value " << c.Value;
}

// Without a spouse the methods that need one fall back to the owner's life
// expectancy.
TEST_F(TExpenseTest, SpouseMethodsWithoutSpouseUseOwnersLife)
{
    TRetirePersonBase* ann = Home.Client.get();
    const TDateTime annLife = ann->RetireLifeExpectDate();
    const TDateTime start = EncodeDate(2035, 5, 31);
    // The fallback holds for starts as well as ends, so an expense tied to a missing spouse's
    // event starts at the owner's life expectancy and raises no exception.
    EXPECT_EQ(TRetireCustomExpense::CalcStartDate(ann, resmSecondRetire, 0), annLife);
    EXPECT_EQ(TRetireCustomExpense::CalcStartDate(ann, resmFirstDeceased, 0), annLife);
    EXPECT_EQ(TRetireCustomExpense::CalcEndDate(ann, sefMonthly, seemBothLifeExpect, 0, start), annLife);
    EXPECT_EQ(TRetireCustomExpense::CalcEndDate(ann, sefMonthly, seemSecondRetire, 0, start), annLife);
    EXPECT_EQ(TRetireCustomExpense::CalcEndDate(ann, sefMonthly, seemFirstDeceased, 0, start), annLife);

    // A spouse person that is registered but not part of the household
    // does not count either.
    Home.AddSpouse(EncodeDate(1953, 2, 20), 78, 3, 90, false);
    EXPECT_EQ(TRetireCustomExpense::CalcStartDate(ann, resmSecondRetire, 0), annLife);
}

TEST_F(TExpenseTest, UnknownStartMethodRaisesItsOrdinal)
{
    try
    {
        TRetireCustomExpense::CalcStartDate(Home.Client.get(), 9, 0);
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below cannot mistake it for the expected exception.
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown event type: 9"));
    }
}

TEST_F(TExpenseTest, SpouseOwnedExpenseFollowsTheSpouseOnlyInACouple)
{
    TRetireCustomExpense* single =
        AddExpense(sefMonthly, resmRetirement, 0, seemOwnersLife, 0, Money(10), 0, false, csSpouse, 1);
    // Without a spouse the conversion makes it the client's.
    EXPECT_EQ(single->Person(), csClient);
    // The dates follow the person the conversion settled on: Ann's retirement on 2030-06-30 starts
    // it in July 2030, where Ben's would have given April 2031.
    EXPECT_EQ(single->StartDate(), EncodeDate(2030, 7, 31));

    // Ben joins after the first half on purpose, since the same arguments must now give an expense
    // that stays his.
    AddBen();
    TRetireCustomExpense* couple =
        AddExpense(sefMonthly, resmRetirement, 0, seemOwnersLife, 0, Money(10), 0, false, csSpouse, 2);
    EXPECT_EQ(couple->Person(), csSpouse);
    EXPECT_EQ(couple->StartDate(), EncodeDate(2031, 4, 30));
    EXPECT_EQ(couple->EndDate(), Home.Spouse->RetireLifeExpectDate());
}

// The dates are cached until Invalidate.
TEST_F(TExpenseTest, DatesAreKeptUntilInvalidated)
{
    TRetireCustomExpense* e = AddExpense(sefMonthly, resmRetirement, 0, seemmMonths, 12, Money(10));
    EXPECT_EQ(e->StartDate(), EncodeDate(2030, 7, 31));
    // Asking for the start date computed the dates and cleared the flag.
    EXPECT_FALSE(e->Dirty());

    // The person does not tell the expenses about the change, so whoever alters a retirement has
    // to call Invalidate on the list. Until then the old start is returned.
    Home.Client->SetRetireMonth(9);   // retires 2030-09-30 now
    EXPECT_EQ(e->StartDate(), EncodeDate(2030, 7, 31));
    Expenses.Invalidate();
    EXPECT_TRUE(e->Dirty());
    EXPECT_EQ(e->StartDate(), EncodeDate(2030, 10, 31));
    // The end is recomputed from the new start as well: twelve months with October 2030 as the
    // first end in September 2031.
    EXPECT_EQ(e->EndDate(), EncodeDate(2031, 9, 30));
}

// ---------------------------------------------------------------- amounts

TEST_F(TExpenseTest, LumpSumGrowsByWholeYearsInItsMonthOnly)
{
    // Five whole years after today (2025-01-15) with 3 % a year.
    TRetireCustomExpense* e =
        AddExpense(sefLumpSum, resmDate, EncodeDate(2030, 1, 20), seemOwnersLife, 0, Money(10000), 3);
    // The given 2030-01-20 moves to the month end, which is also the one date with a charge. Five
    // whole years give 10000 x 1.03^5 = 11592.7407, rounded to 11592.74. The months on both sides
    // give zero although the end method is the owner's life, because a lump sum ends where it
    // starts.
    ASSERT_EQ(e->StartDate(), EncodeDate(2030, 1, 31));
    EXPECT_EQ(e->ExpenseForDate(*Row(EncodeDate(2030, 1, 31)), {}), Money(11592.74));
    EXPECT_EQ(e->ExpenseForDate(*Row(EncodeDate(2029, 12, 31)), {}), Currency());
    EXPECT_EQ(e->ExpenseForDate(*Row(EncodeDate(2030, 2, 28)), {}), Currency());
}

// The COLA counts the whole years from today to the row's date, the row's
// date itself included: a year is complete on the day before the
// anniversary.
TEST_F(TExpenseTest, ColaStepsOnTheDayBeforeEachAnniversary)
{
    // Ten years from January 2025 run to December 2034, so the dates below all lie within the
    // expense and differ in the COLA alone.
    TRetireCustomExpense* e =
        AddExpense(sefMonthly, resmDate, EncodeDate(2025, 1, 31), seemNumYears, 10, Money(1000), 10);
    // Two rows are dated in mid-month to catch the step itself: the 13th still gives 1000.00 and
    // the 14th 1100.00. The growth compounds, so five whole years give 1000 x 1.1^5 = 1610.51 and
    // not 1500.
    struct TCase
    {
        TDateTime Date;
        double Expected;
    } cases[] = {
        {EncodeDate(2025, 1, 31), 1000.00}, {EncodeDate(2026, 1, 13), 1000.00}, {EncodeDate(2026, 1, 14), 1100.00},
        {EncodeDate(2027, 1, 14), 1210.00}, {EncodeDate(2028, 1, 31), 1331.00}, {EncodeDate(2029, 1, 31), 1464.10},
        {EncodeDate(2030, 1, 31), 1610.51},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(e->ExpenseForDate(*Row(c.Date), {}), Money(c.Expected)) << DateToStr(c.Date).toStdString();
}

TEST_F(TExpenseTest, AnnualExpenseIsChargedInItsStartMonthOnly)
{
    // The charge month comes from the start date, March here, and not from the calendar year or
    // from today's month.
    TRetireCustomExpense* e = AddExpense(sefAnnaully, resmDate, EncodeDate(2031, 3, 15), seemNumYears, 3, Money(500));
    // Three years are 36 months with March 2031 as the first. The end in February 2034 comes
    // before a fourth March, which leaves three charges.
    EXPECT_EQ(e->EndDate(), EncodeDate(2034, 2, 28));
    const std::vector<TDateTime> expected = {EncodeDate(2031, 3, 31), EncodeDate(2032, 3, 31), EncodeDate(2033, 3, 31)};
    EXPECT_EQ(ChargedMonths(*e, EncodeDate(2030, 1, 31), EncodeDate(2035, 12, 31)), expected);
}

TEST_F(TExpenseTest, TaxTypeFilterAndActiveFlag)
{
    TRetireCustomExpense* notTaxed = AddExpense(sefMonthly, resmRetirement, 0, seemOwnersLife, 0, Money(100), 0, false);
    TRetireCustomExpense* taxed =
        AddExpense(sefMonthly, resmRetirement, 0, seemOwnersLife, 0, Money(40), 0, true, csClient, 2);
    ASSERT_EQ(notTaxed->TaxType(), cettNotTaxed);
    ASSERT_EQ(taxed->TaxType(), cettTaxed);
    const auto row = Row(EncodeDate(2031, 1, 31));

    // An empty set lets both tax types through, the same as naming both. It does not mean that
    // nothing matches, so a caller that builds its filter step by step and ends with none gets the
    // full amount.
    struct TCase
    {
        TCustomExpenseTaxTypeSet Types;
        double NotTaxed;
        double Taxed;
    } cases[] = {
        {{}, 100, 40},
        {{cettTaxed}, 0, 40},
        {{cettNotTaxed}, 100, 0},
        {{cettNotTaxed, cettTaxed}, 100, 40},
    };
    for (const TCase& c : cases)
    {
        EXPECT_EQ(notTaxed->ExpenseForDate(*row, c.Types), Money(c.NotTaxed));
        EXPECT_EQ(taxed->ExpenseForDate(*row, c.Types), Money(c.Taxed));
        EXPECT_EQ(Expenses.ExpenseForDate(*row, c.Types), Money(c.NotTaxed + c.Taxed));
    }

    // The flag is read at the time of the call: the list's sum drops from 140 to 100 with no call
    // to Invalidate in between.
    taxed->SetActive(false);
    EXPECT_EQ(Expenses.ExpenseForDate(*row, {}), Money(100));
    EXPECT_EQ(Expenses.ActiveCount(), 1);
    notTaxed->SetActive(false);
    EXPECT_FALSE(Expenses.HasActiveExpenses());
    EXPECT_EQ(Expenses.ExpenseForDate(*row, {}), Currency());
}

// The month's items: one per ID and tax type, inactive expenses left out.
TEST_F(TExpenseTest, ExpensesForDatesMergesByIDAndTaxType)
{
    // The first two share ID and tax type and must merge into 100 + 50 = 150. The third has the
    // same ID but is not taxed, so it needs an item of its own.
    AddExpense(sefMonthly, resmRetirement, 0, seemOwnersLife, 0, Money(100), 0, true, csClient, 5);
    AddExpense(sefMonthly, resmRetirement, 0, seemOwnersLife, 0, Money(50), 0, true, csClient, 5);
    AddExpense(sefMonthly, resmRetirement, 0, seemOwnersLife, 0, Money(30), 0, false, csClient, 5);
    AddExpense(sefMonthly, resmRetirement, 0, seemOwnersLife, 0, Money(7), 0, false, csClient, 6)->SetActive(false);
    AddExpense(sefMonthly, resmAge, 90, seemOwnersLife, 0, Money(9), 0, false, csClient, 8);   // not started yet

    auto row = Row(EncodeDate(2031, 1, 31));
    // The row is both input and output here: its date decides what is charged, and its own items
    // receive the result. That is why the row's TotalNeed gives 180 afterwards.
    Expenses.ExpensesForDates(*row, row->CustomExpenses());
    const TRetireCustomExpenseItems& items = row->CustomExpenses();
    // The expense that starts at age 90 leaves no item with a zero amount; it is missing
    // altogether, like the inactive one.
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.GetExpense(5, cettTaxed), Money(150));
    EXPECT_EQ(items.GetExpense(5, cettNotTaxed), Money(30));
    // GetByID adds up both tax types, 150 + 30. An ID without an item gives zero and no error.
    EXPECT_EQ(items.GetByID(5), Money(180));
    EXPECT_EQ(items.GetByID(6), Currency());
    EXPECT_EQ(items.TotalExpense(), Money(180));
    EXPECT_EQ(row->TotalNeed(), Money(180));
}

// ------------------------------------------------------------ description

TEST_F(TExpenseTest, DescriptionOfTheLongTermCareInsurance)
{
    TRetireCustomExpense* e = AddExpense(sefMonthly, resmRetirement, 0, seemOwnersLife, 0, Money(250), 2.5, false,
                                         csClient, 1, QStringLiteral("LTCI"));
    // The flag adds or drops just the words in brackets about today's dollars; the rest of the
    // text is the same. The COLA of 2.5 is what brings in the second sentence.
    EXPECT_EQ(e->Description(true),
              QStringLiteral("LTCI: At retirement a monthly expense of $250 which continues for Ann's life. The value "
                             "(shown in today's dollars) will increase by 2.5% annually."));
    EXPECT_EQ(e->Description(false), QStringLiteral("LTCI: At retirement a monthly expense of $250 which continues "
                                                    "for Ann's life. The value will increase by 2.5% annually."));
}

TEST_F(TExpenseTest, DescriptionOfEachStartAndEnd)
{
    // Needed before the loop, since two cases belong to csSpouse; without Ben the conversion would
    // hand them to Ann and the text would name her life.
    AddBen();
    // The expenses are added with a COLA of 0, so the sentence about the yearly increase is
    // missing from the expected texts. A lump sum names no end: the first case is given 42 months
    // and its text does not mention them.
    struct TCase
    {
        TSpecialExpenseFreq Freq;
        TSpecialExpenseStartMethod Start;
        double StartValue;
        TSpecialExpenseEndMethod End;
        double EndValue;
        TClientSpouse Person;
        const char* Expected;
    } cases[] = {
        {sefLumpSum, resmAge, 85, seemmMonths, 42, csClient, "X: At age 85 a lump sum expense of $6,000."},
        {sefMonthly, resmDate, EncodeDate(2035, 3, 10), seemmMonths, 42, csClient,
         "X: Starting on Mar, 2035 a monthly expense of $6,000 which continue for 42 months."},
        {sefAnnaully, resmYearsAfterRetire, 2.5, seemAge, 90.5, csClient,
         "X: Starting 2.5 years after retirement, an annual expense of $6,000 which continues until Ann is 90.5 "
         "years old."},
        {sefLumpSum, resmYearsAfterRetire, 3, seemOwnersLife, 0, csClient,
         "X: 3 years after retirement a lump sum expense of $6,000."},
        {sefMonthly, resmSecondRetire, 0, seemNumYears, 4.75, csSpouse,
         "X: Starting at the second retirement a monthly expense of $6,000 which continues for 4 years."},
        {sefAnnaully, resmFirstDeceased, 0, seemBothLifeExpect, 0, csClient,
         "X: Starting at the first death an annual expense of $6,000 which continues for all of retirement."},
        {sefMonthly, resmRetirement, 0, seemOwnersLife, 0, csSpouse,
         "X: At retirement a monthly expense of $6,000 which continues for Ben's life."},
        {sefAnnaully, resmRetirement, 0, seemSecondRetire, 0, csClient,
         "X: At retirement an annual expense of $6,000 which continues until both a retired."},
        {sefMonthly, resmAge, 80, seemFirstDeceased, 0, csClient,
         "X: Starting at age 80 a monthly expense of $6,000 which continues until the first death."},
        {sefMonthly, resmAge, 80, seemDate, EncodeDate(2040, 3, 31), csClient,
         "X: Starting at age 80 a monthly expense of $6,000 which continues until 3/31/2040."},
        {sefLumpSum, resmFirstDeceased, 0, seemOwnersLife, 0, csClient,
         "X: At the first death a lump sum expense of $6,000."},
    };
    // Counting up gives the cases IDs of their own in the list, which keeps growing through the
    // loop.
    int id = 1;
    for (const TCase& c : cases)
    {
        TRetireCustomExpense* e = AddExpense(c.Freq, c.Start, c.StartValue, c.End, c.EndValue, Money(6000), 0, false,
                                             c.Person, id++, QStringLiteral("X"));
        EXPECT_EQ(e->Description(true), QString::fromLatin1(c.Expected));
    }
}

// Ordinals outside the enumerations, as a damaged INI text gives them, are
// reported when used.
TEST_F(TExpenseTest, OutOfRangeOrdinalsReachTheirMessages)
{
    // The ordinals go in through INI text because this path takes plain integers, which need not
    // belong to the enumeration.
    TMemIniFile ini;
    ini.WriteInteger(QStringLiteral("S_1"), QStringLiteral("StartMethod"), 9);
    ini.WriteInteger(QStringLiteral("S_2"), QStringLiteral("EndMethod"), 12);
    ini.WriteInteger(QStringLiteral("S_2"), QStringLiteral("EventFreq"), 1);
    TSpecialExpenseItem badStart(nullptr);
    badStart.LoadFromINIFile(QStringLiteral("S_1"), ini, {});
    TSpecialExpenseItem badEnd(nullptr);
    badEnd.LoadFromINIFile(QStringLiteral("S_2"), ini, {});
    badEnd.SetName(QStringLiteral("Y"));

    TRetireCustomExpense* start = Expenses.Add(badStart);
    TRetireCustomExpense* end = Expenses.Add(badEnd);
    // Neither loading nor converting rejects the values; they arrive unchanged, and the exception
    // comes later from the call that uses them. Code that adds such items must therefore expect it
    // from ExpenseForDate or Description.
    EXPECT_EQ(start->StartMethod(), 9);
    EXPECT_EQ(end->EndMethod(), 12);

    const auto row = Row(EncodeDate(2036, 1, 31));
    // Turns a call into the text of its exception. A call that does not throw gives "no
    // exception", so it fails the comparison with both texts in view.
    auto message = [](const std::function<void()>& aCall) {
        try
        {
            aCall();
        }
        catch (const Exception& e)
        {
            return e.Message();
        }
        return QStringLiteral("no exception");
    };
    EXPECT_EQ(message([&] { start->ExpenseForDate(*row, {}); }), QStringLiteral("Unknown event type: 9"));
    EXPECT_EQ(message([&] { start->Description(true); }), QStringLiteral("Unknown event type: 9"));
    // The two calls treat an unknown end method differently: the description raises it, while the
    // end date falls back.
    EXPECT_EQ(message([&] { end->Description(true); }),
              QStringLiteral("Unhanled EndMethod in TRetireCustomExpense.Description: 12"));
    // The dates read the unknown end method as the owner's life.
    EXPECT_EQ(end->EndDate(), Home.Client->RetireLifeExpectDate());
}

// Values beyond every calendar (a damaged text) give dates, not undefined
// arithmetic.
TEST_F(TExpenseTest, AbsurdValuesStayWithinTheCalendar)
{
    // 1e300 fits neither an integer nor a date, so the value has to be bounded before it is
    // converted.
    TRetireCustomExpense* age = AddExpense(sefMonthly, resmAge, 1e300, seemmMonths, 2e9, Money(10));
    TRetireCustomExpense* years = AddExpense(sefMonthly, resmYearsAfterRetire, -1e300, seemNumYears, 1e300, Money(10));
    // NaN compares false with everything, so a range check that looks for values too small or too
    // large lets it pass; it needs handling of its own.
    TRetireCustomExpense* date = AddExpense(sefMonthly, resmDate, std::nan(""), seemDate, -1e300, Money(10));
    for (TRetireCustomExpense* e : {age, years, date})
    {
        EXPECT_NO_THROW(e->StartDate());
        EXPECT_NO_THROW(e->EndDate());
        // Bounding must not break the rule that dates are month ends, because a row's date is
        // compared with them month by month.
        EXPECT_TRUE(IsLastDayOfMonth(e->StartDate()));
        EXPECT_TRUE(IsLastDayOfMonth(e->EndDate()));
    }
    // None of them charges anything after Ann retires.
    for (TDateTime d = EncodeDate(2030, 7, 31); d <= EncodeDate(2046, 1, 31); d = LastDayOfMonthAfter(1, d))
        ASSERT_EQ(Expenses.ExpenseForDate(*Row(d), {}), Currency()) << DateToStr(d).toStdString();
}

// ------------------------------------------------------ list and copies

TEST_F(TExpenseTest, ConversionFromASpecialExpense)
{
    AddBen();
    TSpecialExpenseItem item(nullptr);
    item.SetID(-4);
    item.SetName(QStringLiteral("Home"));
    item.SetPerson(csSpouse);
    item.SetFreq(sefAnnaully);
    item.SetStartMethod(resmDate);
    item.SetStartDate(EncodeDate(2033, 6, 1));
    // The 70 here and the 3 months below are decoys: were one of them taken as the start or end
    // value, the checks of StartValue and EndValue would fail.
    item.SetStartAge(70);   // not the start method's value
    item.SetEndMethod(seemAge);
    item.SetEndAge(88);
    item.SetEndMonths(3);   // not the end method's value
    item.SetValue(Money(1234.56));
    item.SetCOLA(4);
    item.SetTaxable(true);
    item.SetActive(false);

    TRetireCustomExpense* e = Expenses.Add(item);
    EXPECT_EQ(e->ID(), -4);
    EXPECT_EQ(e->Owner(), &Expenses);
    EXPECT_EQ(e->Person(), csSpouse);
    EXPECT_EQ(e->Name(), QStringLiteral("Home"));
    EXPECT_EQ(e->Freq(), sefAnnaully);
    EXPECT_EQ(e->StartMethod(), resmDate);
    // Dates, ages and years share one numeric value, and the method says how to read it. The given
    // June 1 is kept as it is; moving to the month end happens when the start date is computed.
    EXPECT_EQ(e->StartValue(), EncodeDate(2033, 6, 1));
    EXPECT_EQ(e->EndMethod(), seemAge);
    EXPECT_EQ(e->EndValue(), 88);
    EXPECT_EQ(e->Expense(), Money(1234.56));
    EXPECT_DOUBLE_EQ(e->ExpenseCOLA(), 4);
    // The yearly factor, 1 + 4 / 100, against the 4 percent in ExpenseCOLA. Amounts grow by its
    // power over the whole years.
    EXPECT_DOUBLE_EQ(e->EffectveCOLA(), 1.04);
    EXPECT_EQ(e->TaxType(), cettTaxed);
    EXPECT_FALSE(e->Active());
    EXPECT_TRUE(e->Dirty());
    EXPECT_TRUE(Expenses.IDExists(-4));
    EXPECT_EQ(Expenses.ByID(-4), e);
    EXPECT_EQ(Expenses.ByID(3), nullptr);
}

TEST_F(TExpenseTest, ByIDFindsTheLastOfEqualIDs)
{
    // Adding neither merges nor rejects an equal ID, so the list can hold both and the lookup has
    // to choose.
    AddExpense(sefMonthly, resmRetirement, 0, seemOwnersLife, 0, Money(1), 0, false, csClient, 3);
    TRetireCustomExpense* last =
        AddExpense(sefMonthly, resmRetirement, 0, seemOwnersLife, 0, Money(2), 0, false, csClient, 3);
    EXPECT_EQ(Expenses.ByID(3), last);
}

TEST_F(TExpenseTest, ActiveChangeNotifiesTheOwningListOnce)
{
    int notices = 0;
    void* sender = nullptr;
    // The callback holds references to locals of this test, while the list belongs to the fixture
    // and outlives them. Nothing may change an expense's active flag after the test body has
    // returned.
    Expenses.SetOnChanged(TNotifyEvent(
        nullptr,
        [&](void* aSender) {
            sender = aSender;
            ++notices;
        },
        "changed"));
    TRetireCustomExpense* e = AddExpense(sefMonthly, resmRetirement, 0, seemOwnersLife, 0, Money(1));
    EXPECT_EQ(notices, 0);   // adding does not notify
    e->SetActive(true);      // already active
    EXPECT_EQ(notices, 0);
    e->SetActive(false);
    EXPECT_EQ(notices, 1);
    // The sender is the list and not the expense, so a handler cannot tell from it which expense
    // changed.
    EXPECT_EQ(sender, &Expenses);
}

// The copies made by AssignTo belong to the list they were copied into:
// they notify it and read its manager.
TEST_F(TExpenseTest, AssignToMakesCopiesOwnedByTheTarget)
{
    AddExpense(sefMonthly, resmAge, 85, seemmMonths, 42, Money(6000), 6, true, csClient, -1,
               QStringLiteral("Nursing Home"));
    AddExpense(sefAnnaully, resmRetirement, 0, seemOwnersLife, 0, Money(250), 2.5, false, csClient, -2,
               QStringLiteral("LTCI"));

    TRetireCustomExpenses target(&Home.Mgr);
    // Gives the target something to lose: with an AssignTo that appended, the count would be 3 and
    // ID 99 would still be found.
    target.Add(new TRetireCustomExpense(&target, 99));   // replaced
    int sourceNotices = 0;
    int targetNotices = 0;
    Expenses.SetOnChanged(TNotifyEvent(
        nullptr, [&](void*) { ++sourceNotices; }, "source"));
    target.SetOnChanged(TNotifyEvent(
        nullptr, [&](void*) { ++targetNotices; }, "target"));

    // Both handlers are set before this call, and the counts at the end include it, so the copying
    // itself must notify neither list.
    Expenses.AssignTo(target);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_FALSE(target.IDExists(99));
    for (int i = 0; i < 2; ++i)
    {
        const TRetireCustomExpense* from = Expenses.Items(i);
        const TRetireCustomExpense* copy = target.Items(i);
        EXPECT_EQ(copy->Owner(), &target);
        EXPECT_EQ(copy->ID(), from->ID());
        EXPECT_EQ(copy->Name(), from->Name());
        EXPECT_EQ(copy->Freq(), from->Freq());
        EXPECT_EQ(copy->Expense(), from->Expense());
        EXPECT_DOUBLE_EQ(copy->EffectveCOLA(), from->EffectveCOLA());
        EXPECT_EQ(copy->TaxType(), from->TaxType());
        // Has to be checked before the dates are asked for, because asking computes them and
        // clears the flag. Cached dates are not carried over.
        EXPECT_TRUE(copy->Dirty());
        EXPECT_EQ(copy->StartDate(), from->StartDate());
        EXPECT_EQ(copy->EndDate(), from->EndDate());
    }
    target.Items(0)->SetActive(false);
    // The change reaches the new owner alone; a copy that still pointed to the source list would
    // raise sourceNotices.
    EXPECT_EQ(targetNotices, 1);
    EXPECT_EQ(sourceNotices, 0);
}

// ------------------------------------------------- custom-expense items

TEST(CustomExpenseItemsTest, AddMergesByIDAndTaxType)
{
    TRetireCustomExpenseItems items;
    // The pointer is read again after two more items were added, so growing the list must not move
    // items in memory.
    TRetireCustomExpenseItem* first = items.Add(1, cettTaxed, Currency(100));
    EXPECT_EQ(items.Add(1, cettTaxed, Currency(20)), first);
    items.Add(1, cettNotTaxed, Currency(5));
    items.Add(2, cettTaxed, Currency(7));
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(first->Value(), Currency(120));
    // The index follows the order of adding, and both ID and tax type must match: ID 2 exists but
    // is taxed, hence -1.
    EXPECT_EQ(items.IndexOf(1, cettNotTaxed), 1);
    EXPECT_EQ(items.IndexOf(2, cettNotTaxed), -1);

    // The initializer calls the getters once, before the loop. ID 1 gives 120 + 5 = 125 over both
    // tax types, the taxed items give 120 + 7 = 127, and the total is 132.
    struct TCase
    {
        Currency Actual;
        int Expected;
    } cases[] = {
        {items.GetExpense(1, cettTaxed), 120},
        {items.GetExpense(2, cettNotTaxed), 0},
        {items.GetByID(1), 125},
        {items.GetByID(3), 0},
        {items.GetExpense(cettTaxed), 127},
        {items.GetExpense(cettNotTaxed), 5},
        {items.TotalExpense(), 132},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Actual, Currency(c.Expected));
}

TEST(CustomExpenseItemsTest, AddListAssignAndAverage)
{
    TRetireCustomExpenseItems month1;
    month1.Add(1, cettTaxed, Currency(100));
    month1.Add(-1, cettNotTaxed, Currency(25000));
    TRetireCustomExpenseItems month2;
    month2.Add(1, cettTaxed, Currency(0.01));
    month2.Add(2, cettTaxed, Currency(50));

    TRetireCustomExpenseItems total;
    total.Add(month1);
    total.Add(month2);
    // Two items from each month make three, because ID 1 is taxed in both and merges.
    ASSERT_EQ(total.Count(), 3);
    EXPECT_EQ(total.GetExpense(1, cettTaxed), Currency(100.01));

    // The rounding is done item by item: 100.01 / 3 = 33.3367 becomes 33.34, 25000 / 3 becomes
    // 8333.33, and 50 / 3 becomes 16.67.
    total.AverageValues(1.0 / 3);
    EXPECT_EQ(total.GetExpense(1, cettTaxed), Currency(33.34));
    EXPECT_EQ(total.GetExpense(-1, cettNotTaxed), Currency(8333.33));
    EXPECT_EQ(total.GetExpense(2, cettTaxed), Currency(16.67));

    total.Assign(month2);
    ASSERT_EQ(total.Count(), 2);
    EXPECT_EQ(total.TotalExpense(), Currency(50.01));
    // Source and target are the same object here. The items all find their own match, so amounts
    // grow while the loop over the list must not meet new items.
    total.Add(total);   // a list added to itself doubles
    EXPECT_EQ(total.TotalExpense(), Currency(100.02));
}

// ------------------------------------------------------------ budget items

TEST(BudgetItemTest, IdentifiersOfTheBudgetLines)
{
    // Category and description decide the identifier together: dining out is 111 under leisure and
    // 22 under meals. A pair that is no budget line gives -1, even where the names agree: family
    // care has 43 under personal, but none under the category of the same name.
    struct TCase
    {
        TRetireBudgetCategory Category;
        TRetireBudgetDescrip Descrip;
        int Expected;
    } cases[] = {
        {rbcLeisure, rbdDiningOut, 111},   {rbcMeals, rbdDiningOut, 22},    {rbcFamilyCare, rbdFamilyCare, -1},
        {rbcPersonal, rbdFamilyCare, 43},  {rbcHousing, rbdMaintenance, 2}, {rbcTransport, rbdMaintenance, 85},
        {rbcHousing, rbdMortage, 1},       {rbcHousing, rbdHOA, 5},         {rbcHealthCare, rbdOther1, 69},
        {rbcTaxes, rbdFedStateTaxes, 101}, {rbcMisc, rbdOther3, 123},       {rbcMisc, rbdOther1, 121},
        {rbcHousing, rbdTheater, -1},      {rbcLeisure, rbdGroceries, -1},  {rbcTransport, rbdPublicTransport, 86},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TRetireBudgetItemID::GetBugetItemID(c.Category, c.Descrip), c.Expected)
            << c.Category << "/" << c.Descrip;

    // 49 lines in all, none of Family Care, each with an identifier of its own.
    std::vector<int> ids;
    // Runs through all pairs, also the meaningless ones, so an identifier given to a wrong pair
    // would change the count.
    for (int c = 0; c < RetireBudgetCategoryCount; ++c)
        for (int d = 0; d < RetireBudgetDescripCount; ++d)
        {
            const int id = TRetireBudgetItemID::GetBugetItemID(static_cast<TRetireBudgetCategory>(c),
                                                               static_cast<TRetireBudgetDescrip>(d));
            if (id != -1)
            {
                EXPECT_NE(c, rbcFamilyCare);
                ids.push_back(id);
            }
        }
    EXPECT_EQ(ids.size(), 49u);
    // adjacent_find compares neighbours alone, so duplicates show up just after sorting.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(BudgetItemTest, NewLineAndItsValues)
{
    TRetireBudgetIncomeNeed line(rbcLeisure, rbdVacation);
    EXPECT_EQ(line.ID(), 112);
    EXPECT_EQ(line.TotalValue(), Currency());
    // Amounts add up within a priority, 300 + 0.5, and the total runs over the priorities: 300.5 +
    // 99.5 = 400.
    line.AddValue(rbpImportant, Currency(300));
    line.AddValue(rbpImportant, Currency(0.5));
    line.AddValue(rbpDiscretionary, Currency(99.5));
    EXPECT_FALSE(line.HasValue(rbpEssential));
    EXPECT_TRUE(line.HasValue(rbpImportant));
    EXPECT_EQ(line.TotalValue(), Currency(400));
}

// AddValues adds to a line of the same ID; a line new to the target is
// appended once per priority that has a value.
TEST(BudgetItemTest, AddValuesMergesByIDAndSplitsNewLinesByPriority)
{
    TRetireBudgetIncomeNeeds target;
    target.Add(rbpEssential, rbcLeisure, rbdDiningOut, QStringLiteral("Out"), Currency(10));

    TRetireBudgetIncomeNeeds source;
    TRetireBudgetIncomeNeed* known =
        source.Add(rbpEssential, rbcLeisure, rbdDiningOut, QStringLiteral("Out"), Currency(5));
    // This line now holds values under two priorities, as does the next one, but its ID is already
    // in the target. That difference decides whether it is merged or split.
    known->AddValue(rbpDiscretionary, Currency(2));
    TRetireBudgetIncomeNeed* fresh =
        source.Add(rbpEssential, rbcMeals, rbdDiningOut, QStringLiteral("Meals"), Currency(3));
    fresh->AddValue(rbpDiscretionary, Currency(4));

    target.AddValues(source);
    // One merged line plus two from the split. The important priority has no value in the source
    // and adds no empty line.
    ASSERT_EQ(target.Count(), 3);
    const TRetireBudgetIncomeNeed* merged = target.FindItem(111);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Value(rbpEssential), Currency(15));
    EXPECT_EQ(merged->Value(rbpImportant), Currency());
    EXPECT_EQ(merged->Value(rbpDiscretionary), Currency(2));
    // The split lines come in priority order, essential with 3 before discretionary with 4, and
    // both keep the ID 22 and the name. An ID is therefore not unique in a list after AddValues.
    for (int i : {1, 2})
    {
        EXPECT_EQ(target.Items(i)->ID(), 22);
        EXPECT_EQ(target.Items(i)->Name(), QStringLiteral("Meals"));
        EXPECT_EQ(target.Items(i)->TotalValue(), Currency(i == 1 ? 3 : 4));
    }
    EXPECT_EQ(target.Items(1)->Value(rbpEssential), Currency(3));
    EXPECT_EQ(target.Items(2)->Value(rbpDiscretionary), Currency(4));
    // With two lines of the same ID the lookup gives the first, which holds just part of the
    // amount. The full amount of a budget line needs the sums below.
    EXPECT_EQ(target.FindItem(rbcMeals, rbdDiningOut), target.Items(1));
    EXPECT_EQ(target.FindItem(rbcMeals, rbdBeverages), nullptr);
    EXPECT_EQ(target.FindItem(5), nullptr);

    // The sums run over split lines too: essential is 15 + 3 = 18, discretionary 2 + 4 = 6, and
    // together they make 24.
    struct TCase
    {
        Currency Actual;
        int Expected;
    } sums[] = {
        {target.TotalNeed(), 24},
        {target.PriorityValue(rbpEssential), 18},
        {target.PriorityValue(rbpDiscretionary), 6},
        {target.PriorityValue(rbpImportant), 0},
        {target.CategoryValue(rbpEssential, rbcMeals), 3},
        {target.CategoryValue(rbpDiscretionary, rbcLeisure), 2},
        {target.DescripValue(rbpDiscretionary, rbcMeals, rbdDiningOut), 4},
        {target.DescripValue(rbpEssential, rbcLeisure, rbdDiningOut), 15},
    };
    for (const TCase& c : sums)
        EXPECT_EQ(c.Actual, Currency(c.Expected));
    EXPECT_TRUE(target.HasPriorityValue(rbpEssential));
    EXPECT_FALSE(target.HasPriorityValue(rbpImportant));
    EXPECT_TRUE(target.HasCategoryValue(rbpDiscretionary, rbcMeals));
    EXPECT_FALSE(target.HasCategoryValue(rbpImportant, rbcMeals));
    EXPECT_TRUE(target.HasDescripValue(rbpEssential, rbcLeisure, rbdDiningOut));
    EXPECT_FALSE(target.HasDescripValue(rbpEssential, rbcLeisure, rbdTheater));
}

// Assign empties the list and merges the source in, so a line with values
// under several priorities arrives as one line per priority.
TEST(BudgetItemTest, AssignAndAverageToEvenCents)
{
    TRetireBudgetIncomeNeeds source;
    TRetireBudgetIncomeNeed* line =
        source.Add(rbpEssential, rbcHousing, rbdMortage, QStringLiteral("Rent"), Currency(0.25));
    line->AddValue(rbpImportant, Currency(0.75));
    line->AddValue(rbpDiscretionary, Currency(100));

    TRetireBudgetIncomeNeeds copy;
    // An old line that must be gone after Assign; left in place, it would make a fourth line and
    // raise the total to 102.
    copy.Add(rbpEssential, rbcTaxes, rbdOtherTaxes, QStringLiteral("Old"), Currency(1));
    copy.Assign(source);
    // Emptied first, the list holds no line with this ID when the source comes in, so the source's
    // single line counts as new and is split in three.
    ASSERT_EQ(copy.Count(), 3);
    for (const TRetireBudgetIncomeNeed* item : copy)
    {
        EXPECT_EQ(item->ID(), 1);
        EXPECT_EQ(item->Name(), QStringLiteral("Rent"));
    }
    EXPECT_EQ(copy.DescripValue(rbpImportant, rbcHousing, rbdMortage), Currency(0.75));
    EXPECT_EQ(copy.TotalNeed(), Currency(101));

    // 0.25 and 0.75 halve to exact half cents, which shows the rule in both directions: 0.125 goes
    // down to 0.12 and 0.375 up to 0.38. Rounding half up would give 0.13 for the first.
    copy.AverageValues(0.5);
    EXPECT_EQ(copy.Items(0)->Value(rbpEssential), Currency(0.12));   // 0.125 to the even cent
    EXPECT_EQ(copy.Items(1)->Value(rbpImportant), Currency(0.38));   // 0.375 to the even cent
    EXPECT_EQ(copy.Items(2)->Value(rbpDiscretionary), Currency(50));
    // Averaging works on the stored, already rounded values, so a second call adds to the first:
    // 100 became 50, and 50 / 3 gives 16.67.
    copy.AverageValues(1.0 / 3);
    EXPECT_EQ(copy.Items(2)->Value(rbpDiscretionary), Currency(16.67));
    // The source is untouched.
    EXPECT_EQ(source.Count(), 1);
    // The copies hold values of their own, so averaging them leaves the source's single line with
    // its 100.
    EXPECT_EQ(source.Items(0)->Value(rbpDiscretionary), Currency(100));
}

}   // namespace
