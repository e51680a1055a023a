// Income by tax bracket: the rows keyed by (withdrawal bracket, tax rate)
// and the taxable income by withdrawal bracket.
#include "engine/rules/TaxBracketTiers.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include "core/types/Exception.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Amounts in failure messages as "1234.5".
namespace {

// Amounts are given as text so that cents such as 28.21 are exact and do not pass through a
// double.
Currency C(const char* aText)
{
    return Currency::FromString(QString::fromLatin1(aText));
}

// One row of test data; the income stays text until Fill or Contents turns it into a Currency.
struct Bracket
{
    double WithdrawalBracket;
    const char* TaxableIncome;
};

// Rows go in as listed, without sorting, so a test can start from brackets in a mixed order.
void Fill(TRetireIncomeTaxTiers& aTiers, const std::vector<Bracket>& aBrackets)
{
    for (const Bracket& b : aBrackets)
        aTiers.Add(b.WithdrawalBracket, C(b.TaxableIncome));
}

// Keeps the order of the list, so comparing the result checks sorting as well as content.
std::vector<double> Brackets(const TTaxBracketTiers& aTiers)
{
    std::vector<double> result;
    for (const TTaxBracketTier* row : aTiers)
        result.push_back(row->IncomeTaxBracket().ToDouble());
    return result;
}

// Bracket and taxable income of each tier, for whole-list comparisons.
std::vector<std::pair<double, Currency>> Contents(const TRetireIncomeTaxTiers& aTiers)
{
    std::vector<std::pair<double, Currency>> result;
    for (const TRetireIncomeTaxTier* tier : aTiers)
        result.emplace_back(tier->WithdrawalBracket(), tier->TaxableIncome());
    return result;
}

// Gives the expected rows the same form as the list's own contents, so a single comparison covers
// count, order and amounts.
std::vector<std::pair<double, Currency>> Contents(const std::vector<Bracket>& aBrackets)
{
    std::vector<std::pair<double, Currency>> result;
    for (const Bracket& b : aBrackets)
        result.emplace_back(b.WithdrawalBracket, C(b.TaxableIncome));
    return result;
}

}   // namespace

// ------------------------------------------------------- TTaxBracketTiers

TEST(TaxBracketTiers, AddMergesRowsWithTheSameBracketAndRate)
{
    TTaxBracketTiers tiers;
    // The figures belong together: 100.00 after tax at 22% is 128.21 before tax, of which 28.21 is
    // tax.
    TTaxBracketTier* first = tiers.Add(22, 22, C("100.00"), C("28.21"));
    TTaxBracketTier* second = tiers.Add(22, 22, C("100.00"), C("28.21"));
    ASSERT_EQ(tiers.Count(), 1);
    // The second Add returns the existing row, so a caller may get a pointer to a row that already
    // holds other income.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->AfterTaxIncome(), C("200.00"));
    EXPECT_EQ(first->TaxesPaid(), C("56.42"));
    // The pre-tax figure follows the merged sums: 200.00 + 56.42.
    EXPECT_EQ(first->PreTaxIncome(), C("256.42"));
    // The effective rate is the share kept, 1 - 22/100, and its inverse turns after-tax income
    // into pre-tax income.
    EXPECT_DOUBLE_EQ(first->TaxRateEffective(), 0.78);
    EXPECT_DOUBLE_EQ(first->TaxRateInverse(), 1 / 0.78);

    tiers.Add(22.00005, 22, C("1.00"), C("0"));   // the same bracket within 0.0001
    EXPECT_EQ(tiers.Count(), 1);
    EXPECT_EQ(first->AfterTaxIncome(), C("201.00"));
    tiers.Add(22, 24, C("1.00"), C("0"));   // another rate: a new row
    tiers.Add(12, 12, C("1.00"), C("0"));   // appended, not sorted in
    EXPECT_EQ(Brackets(tiers), (std::vector<double>{22, 22, 12}));
    // The key order is bracket, then rate: (22, 24) is the second row, while (24, 22) matches
    // none.
    EXPECT_EQ(tiers.FindByRates(22, 24), tiers.Items(1));
    EXPECT_EQ(tiers.FindByRates(24, 22), nullptr);
}

TEST(TaxBracketTiers, AddTiersSortsOnlyWhenItAppends)
{
    TTaxBracketTiers tiers;
    // Starts out of order on purpose, so that a sort would show.
    tiers.Add(24, 24, C("10.00"), C("1.00"));
    tiers.Add(12, 12, C("10.00"), C("1.00"));

    TTaxBracketTiers known;
    known.Add(12, 12, C("5.00"), C("0.50"));
    // The 12% row is already there, so its sums grow in place (10.00 + 5.00 and 1.00 + 0.50) and
    // the order 24, 12 stays.
    tiers.AddTiers(known);
    EXPECT_EQ(Brackets(tiers), (std::vector<double>{24, 12}));
    EXPECT_EQ(tiers.Items(1)->AfterTaxIncome(), C("15.00"));
    EXPECT_EQ(tiers.Items(1)->TaxesPaid(), C("1.50"));
    // The overload for a single row follows the same rule: a known key is merged and the order is
    // left alone.
    tiers.AddTiers(24, 24, C("1.00"), C("0.25"));
    EXPECT_EQ(Brackets(tiers), (std::vector<double>{24, 12}));
    EXPECT_EQ(tiers.Items(0)->TaxesPaid(), C("1.25"));

    TTaxBracketTiers fresh;
    fresh.Add(22, 22, C("7.00"), C("2.00"));
    // 22 is a new key, so it is appended and the whole list is then sorted upwards; positions
    // taken before the call may no longer hold.
    tiers.AddTiers(fresh);
    EXPECT_EQ(Brackets(tiers), (std::vector<double>{12, 22, 24}));
    // The appended row is a copy.
    fresh.Clear();
    EXPECT_EQ(tiers.Items(1)->AfterTaxIncome(), C("7.00"));
    // The copy carries its derived factors too, not just the amounts.
    EXPECT_DOUBLE_EQ(tiers.Items(1)->TaxRateInverse(), 1 / 0.78);

    // A new key given by values also triggers the sort, which moves 10 to the front.
    tiers.AddTiers(10, 10, C("3.00"), C("0.30"));
    EXPECT_EQ(Brackets(tiers), (std::vector<double>{10, 12, 22, 24}));
}

TEST(TaxBracketTiers, AssignAddsTheDeductionAndMergesEqualKeys)
{
    TTaxBracketTiers source;
    source.Add(22, 22, C("100.00"), C("28.21"));
    TTaxBracketTiers target;
    // This row has to disappear, since Assign replaces the content of the target.
    target.Add(10, 10, C("1.00"), C("0.10"));

    // The deduction is added to the after-tax income, 100.00 + 5.00, and the taxes stay as they
    // were.
    target.Assign(C("5.00"), source);
    ASSERT_EQ(target.Count(), 1);
    EXPECT_EQ(target.Items(0)->AfterTaxIncome(), C("105.00"));
    EXPECT_EQ(target.Items(0)->TaxesPaid(), C("28.21"));
    EXPECT_NE(target.Items(0), source.Items(0));

    // Rows with equal keys (put in as rows, not merged) come out as one.
    source.Add(new TTaxBracketTier(22, 22, C("50.00"), C("14.10")));
    ASSERT_EQ(source.Count(), 2);
    // The deduction goes to each source row before equal keys are merged: 101.00 + 51.00 = 152.00,
    // while the taxes add up to 28.21 + 14.10 = 42.31.
    target.Assign(C("1.00"), source);
    ASSERT_EQ(target.Count(), 1);
    EXPECT_EQ(target.Items(0)->AfterTaxIncome(), C("152.00"));
    EXPECT_EQ(target.Items(0)->TaxesPaid(), C("42.31"));
    // Without a deduction the merged row is the plain sum, 100.00 + 50.00.
    target.Assign(source);
    EXPECT_EQ(target.Items(0)->AfterTaxIncome(), C("150.00"));

    // Source and target are the same list here, so the rows must be read before the target is
    // emptied; 150.00 + 2.00 shows that nothing was lost.
    target.Assign(C("2.00"), target);   // from itself
    ASSERT_EQ(target.Count(), 1);
    EXPECT_EQ(target.Items(0)->AfterTaxIncome(), C("152.00"));
}

TEST(TaxBracketTiers, SumsByBracketAndByRate)
{
    TTaxBracketTiers tiers;
    // An empty list has a high rate of 0 and does not raise.
    EXPECT_EQ(tiers.HighRate(), 0);
    // The rows stand for pre-tax incomes of 1000.00, 500.00 and 1000.00. The middle one sits in
    // bracket 22 but is taxed at 12%, which tells sums by bracket from sums by rate.
    tiers.Add(12, 12, C("880.00"), C("120.00"));
    tiers.Add(22, 12, C("440.00"), C("60.00"));
    tiers.Add(22, 22, C("780.00"), C("220.00"));

    // Both rows of bracket 22 count, whatever their rate: 440.00 + 780.00.
    EXPECT_EQ(tiers.IncomeByIncomeTaxBracket(22), C("1220.00"));
    EXPECT_EQ(tiers.IncomeByWithdrawalRate(22), C("1220.00"));
    EXPECT_EQ(tiers.IncomeByIncomeTaxBracket(24), C("0"));
    // Here the rate decides, across brackets: 880.00 + 440.00.
    EXPECT_EQ(tiers.IncomeByIncomeTaxRate(12), C("1320.00"));
    // By the rate the income was taxed at, whatever the name says.
    EXPECT_DOUBLE_EQ(tiers.TaxesPaidByIncomeTaxBracket(12), 180.0);
    // Summing by bracket would give 60.00 + 220.00 = 280.00; the row taxed at 12% is left out.
    EXPECT_DOUBLE_EQ(tiers.TaxesPaidByIncomeTaxBracket(22), 220.0);
    EXPECT_EQ(tiers.AfterTaxIncomeByBrackets(22, 12), C("440.00"));
    // Taxable income is the after-tax part plus the tax, 440.00 + 60.00.
    EXPECT_EQ(tiers.TaxableIncomeByBrackets(22, 12), C("500.00"));
    EXPECT_EQ(tiers.TaxesPaidByBrackets(22, 22), C("220.00"));
    // A pair of keys that no row has gives zero.
    EXPECT_EQ(tiers.TaxesPaidByBrackets(12, 22), C("0"));
    EXPECT_EQ(tiers.TaxesPaid(), C("400.00"));
    EXPECT_EQ(tiers.HighRate(), 22);
}

TEST(TaxBracketTiers, AvgTaxesRoundsHalfCentsToEven)
{
    TTaxBracketTiers tiers;
    tiers.Add(10, 10, C("1.00"), C("0.25"));
    tiers.Add(12, 12, C("1.00"), C("0.75"));
    tiers.Add(22, 22, C("1.00"), C("1200.00"));
    // Multiplies the taxes of the rows by the factor: 0.25 becomes 0.125 and rounds to 0.12, 0.75
    // becomes 0.375 and rounds to 0.38. After-tax income is not touched.
    tiers.AvgTaxes(0.5);
    EXPECT_EQ(tiers.Items(0)->TaxesPaid(), C("0.12"));
    EXPECT_EQ(tiers.Items(1)->TaxesPaid(), C("0.38"));
    EXPECT_EQ(tiers.Items(2)->TaxesPaid(), C("600.00"));
    EXPECT_EQ(tiers.Items(2)->AfterTaxIncome(), C("1.00"));
}

TEST(TaxBracketTiers, PreTaxIncomeGrossesUpFromTheLowestBracket)
{
    struct Case
    {
        const char* Name;
        std::vector<TTaxBracketTier> Rows;
        const char* AfterTax;
        const char* Expected;
    };
    // The higher bracket comes first, so the expected results hold only if the method works from
    // the lowest bracket and not in list order.
    const std::vector<TTaxBracketTier> twoBrackets{{22, 22, C("780.00"), C("220.00")},
                                                   {12, 12, C("880.00"), C("120.00")}};
    // A row covers up to its after-tax income, and that portion is divided by the share kept. For
    // 2000.00 the two rows cover 880.00 + 780.00, which is 2000.00 before tax, and the other
    // 340.00 is added as it is. At -50% the share is 1.5: 0.37 gives 0.25, but 0.25 * 1.5 = 0.375
    // rounds to 0.38, so the result drops to 0.24. 1.13 gives 0.75, which comes back as 1.12, so
    // it rises to 0.76.
    const Case cases[] = {
        {"no rows", {}, "150.00", "150.00"},
        {"one row, even", {{22, 22, C("1000.00"), C("0")}}, "78.00", "100.00"},
        {"one row, to the cent", {{22, 22, C("1000.00"), C("0")}}, "100.00", "128.21"},
        {"untaxed row", {{10, 0, C("1000.00"), C("0")}}, "100.00", "100.00"},
        // 880.00 at 12% from the lower row, the other 120.00 at 22%.
        {"two rows", twoBrackets, "1000.00", "1153.85"},
        {"within the lowest row", twoBrackets, "88.00", "100.00"},
        // What no row holds counts as it is.
        {"beyond every row", twoBrackets, "2000.00", "2340.00"},
        // A negative rate takes all that is left; the gross is put right by
        // a cent when taxing it back misses the portion.
        {"negative rate, a cent less", {{0, -50, C("10.00"), C("0")}}, "0.37", "0.24"},
        {"negative rate, exact", {{0, -50, C("10.00"), C("0")}}, "0.38", "0.25"},
        {"negative rate, a cent more", {{0, -50, C("10.00"), C("0")}}, "1.13", "0.76"},
        {"negative rate, beyond its row", {{0, -50, C("10.00"), C("0")}}, "30.00", "20.00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TTaxBracketTiers tiers;
        for (const TTaxBracketTier& row : c.Rows)
        {
            // The case's rows are const and twoBrackets serves several cases, so the list gets its
            // own copies.
            auto* copy = new TTaxBracketTier();
            copy->Assign(row);
            tiers.Add(copy);
        }
        EXPECT_EQ(tiers.GetPreTaxIncomeFromAfterTaxIncome(C(c.AfterTax)), C(c.Expected));
    }

    TTaxBracketTiers tiers;
    tiers.Add(22, 22, C("780.00"), C("220.00"));
    tiers.Add(12, 12, C("880.00"), C("120.00"));
    // The call sorts the list itself and not a copy, so it changes the row order even when the
    // caller only wants the amount.
    tiers.GetPreTaxIncomeFromAfterTaxIncome(C("1.00"));
    EXPECT_EQ(Brackets(tiers), (std::vector<double>{12, 22}));
}

// --------------------------------------------------- TRetireIncomeTaxTiers

TEST(RetireIncomeTaxTiers, TierFactorsFollowTheBracket)
{
    TRetireIncomeTaxTier tier(22, C("100.00"));
    // The bracket is kept as a percentage, and the factors derived from it are fractions: 22 gives
    // 0.22 and 1 / (1 - 0.22).
    EXPECT_DOUBLE_EQ(tier.EffectiveBracket(), 0.22);
    EXPECT_DOUBLE_EQ(tier.InverseBracket(), 1 / 0.78);
    EXPECT_EQ(tier.AfterTaxIncome(), C("78.00"));
    // Changing the bracket has to refresh the stored factors: 1 / (1 - 0.5) = 2.
    tier.SetWithdrawalBracket(50);
    EXPECT_DOUBLE_EQ(tier.InverseBracket(), 2);
    tier.SetTaxableIncome(C("0.25"));
    EXPECT_EQ(tier.AfterTaxIncome(), C("0.12"));   // 0.125 to the even cent
}

TEST(RetireIncomeTaxTiers, ReductionsClearSmallRests)
{
    // ByAfterTax picks which reduction is run; Amount is after-tax income for one and taxable
    // income for the other.
    struct Case
    {
        const char* Name;
        double Bracket;
        const char* Taxable;
        bool ByAfterTax;
        const char* Amount;
        const char* Expected;
    };
    // The two reductions have different limits for a rest that is dropped: 0.02 goes when reducing
    // by after-tax income but stays when reducing by taxable income, where 0.01 goes. An after-tax
    // amount is grossed up first, so 4500.00 at 10% takes 4500.00 / 0.9 = 5000.00 of taxable
    // income. Amounts beyond what the tier holds leave zero, not a negative income.
    const Case cases[] = {
        {"after tax, 0.02 left", 0, "100.02", true, "100.00", "0"},
        {"after tax, 0.03 left", 0, "100.03", true, "100.00", "0.03"},
        {"after tax, grossed up", 10, "10000.00", true, "4500.00", "5000.00"},
        {"after tax, at most its own", 22, "1000.00", true, "5000.00", "0"},
        {"taxable, 0.02 left", 22, "100.02", false, "100.00", "0.02"},
        {"taxable, 0.01 left", 22, "100.01", false, "100.00", "0"},
        {"taxable, at most its own", 22, "50.00", false, "80.00", "0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TRetireIncomeTaxTier tier(c.Bracket, C(c.Taxable));
        if (c.ByAfterTax)
            tier.ReduceByAfterTaxIncome(C(c.Amount));
        else
            tier.ReduceByTaxableIncome(C(c.Amount));
        EXPECT_EQ(tier.TaxableIncome(), C(c.Expected));
    }
}

TEST(RetireIncomeTaxTiers, AddBracketAndIncomeByBracket)
{
    TRetireIncomeTaxTiers tiers;
    // A bracket that is not in the list gives -1.00, so callers must tell this marker from a real
    // income before adding it up.
    EXPECT_EQ(tiers.IncomeByBracket(22), C("-1.00"));
    EXPECT_EQ(tiers.FindBracket(22), nullptr);
    tiers.AddBracket(22, C("100.00"));
    tiers.AddBracket(12, C("50.00"));
    // Adds to the existing 22 row, 100.00 + 25.00, and new brackets stay in the order they came.
    tiers.AddBracket(22, C("25.00"));
    EXPECT_EQ(Contents(tiers), Contents({{22, "125.00"}, {12, "50.00"}}));
    EXPECT_EQ(tiers.IncomeByBracket(22), C("125.00"));
    EXPECT_EQ(tiers.IncomeByBracket(24), C("-1.00"));

    TRetireIncomeTaxTiers more;
    // Bracket 12 appears twice, so both amounts have to reach the same target row: 50.00 + 1.00 +
    // 3.00 = 54.00. Bracket 32 is new and goes to the end.
    Fill(more, {{12, "1.00"}, {32, "2.00"}, {12, "3.00"}});
    tiers.AddTiers(more);
    EXPECT_EQ(Contents(tiers), Contents({{22, "125.00"}, {12, "54.00"}, {32, "2.00"}}));

    TRetireIncomeTaxTiers copy;
    copy.Add(10, C("9.00"));
    // The 10% row is replaced, and the copied rows are objects of their own.
    copy.Assign(tiers);
    EXPECT_EQ(Contents(copy), Contents(tiers));
    EXPECT_NE(copy.Items(0), tiers.Items(0));
}

TEST(RetireIncomeTaxTiers, AssignLaysTheNeedOverTheBracketsLowestFirst)
{
    struct Case
    {
        const char* Name;
        const char* Taxable;
        const char* Nontaxable;
        std::vector<Bracket> Expected;
    };
    const Case cases[] = {
        {"taxable reaches into the second bracket", "12000.00", "0", {{22, "18000.00"}}},
        {"nothing covered", "0", "0", {{10, "10000.00"}, {22, "20000.00"}}},
        {"first bracket exactly covered", "10000.00", "0", {{22, "20000.00"}}},
        {"everything covered", "40000.00", "0", {}},
        // 4,500.00 after tax is 5,000.00 of taxable income at 10%.
        {"non-taxable within the first bracket", "0", "4500.00", {{10, "5000.00"}, {22, "20000.00"}}},
        // 9,000.00 empties the 10% bracket, 3,000.00 after tax is
        // 3,846.15 taxable at 22%.
        {"non-taxable into the second bracket", "0", "12000.00", {{22, "16153.85"}}},
        // 4,500.00 after tax empties what is left of the 10% bracket, 1,500.00
        // after tax is 1,923.08 taxable at 22%.
        {"both", "5000.00", "6000.00", {{22, "18076.92"}}},
    };
    // One source list serves all the cases, so a change to it would spoil the cases that follow.
    TRetireIncomeTaxTiers brackets;
    Fill(brackets, {{10, "10000.00"}, {22, "20000.00"}});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TRetireIncomeTaxTiers need;
        need.Add(32, C("1.00"));   // replaced
        need.Assign(brackets, C(c.Taxable), C(c.Nontaxable));
        EXPECT_EQ(Contents(need), Contents(c.Expected));
    }
    // The source is left as it was.
    EXPECT_EQ(Contents(brackets), Contents({{10, "10000.00"}, {22, "20000.00"}}));

    // The list is source and target at once, so its rows must be read before they are replaced.
    brackets.Assign(brackets, C("12000.00"), C("0"));   // over itself
    EXPECT_EQ(Contents(brackets), Contents({{22, "18000.00"}}));
}

TEST(RetireIncomeTaxTiers, UpdateFindsTheLowAndHighBracketsAndSorts)
{
    TRetireIncomeTaxTiers tiers;
    // Before the first Update the value is -1; on an empty list Update turns it into 1.
    EXPECT_EQ(tiers.InverseHighTaxTier(), -1);
    tiers.Update();
    EXPECT_EQ(tiers.LowBracket(), 0);
    EXPECT_EQ(tiers.HiBracket(), 0);
    EXPECT_EQ(tiers.InverseHighTaxTier(), 1);

    Fill(tiers, {{22, "1.00"}, {12, "1.00"}, {24, "1.00"}});
    // Update must run after the rows are filled in, because the low and high brackets are results
    // it stores.
    tiers.Update();
    EXPECT_EQ(tiers.LowBracket(), 12);
    EXPECT_EQ(tiers.HiBracket(), 24);
    // The inverse is taken of the percentage itself, 1 / 24, not of the fraction 0.24.
    EXPECT_DOUBLE_EQ(tiers.InverseHighTaxTier(), 1.0 / 24);
    EXPECT_EQ(Contents(tiers), Contents({{12, "1.00"}, {22, "1.00"}, {24, "1.00"}}));

    TRetireIncomeTaxTiers untaxed;
    untaxed.Add(0, C("5.00"));
    // With a high bracket of 0 there is nothing to divide by, and the inverse falls back to 1.
    untaxed.Update();
    EXPECT_EQ(untaxed.LowBracket(), 0);
    EXPECT_EQ(untaxed.HiBracket(), 0);
    EXPECT_EQ(untaxed.InverseHighTaxTier(), 1);
}

TEST(RetireIncomeTaxTiers, HighestAndLowestXBrackets)
{
    TRetireIncomeTaxTiers tiers;
    Fill(tiers, {{22, "1.00"}, {12, "1.00"}, {24, "1.00"}});
    // Sorts the rows to 12, 22, 24 before positions are counted from either end.
    tiers.Update();
    struct Case
    {
        int Count;
        double Highest;
        double Lowest;
    };
    // Count is a position from the end, starting at 1: the second highest and the second lowest of
    // three are both 22. Past the end of the list the answers are 0 for the highest and 100 for
    // the lowest, not an error.
    const Case cases[] = {{1, 24, 12}, {2, 22, 22}, {3, 12, 24}, {4, 0, 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Count);
        EXPECT_EQ(tiers.HighestXBrackets(c.Count), c.Highest);
        EXPECT_EQ(tiers.LowestXBrackets(c.Count), c.Lowest);
    }
    // Position 0 does not exist and raises, unlike a count that is too large.
    EXPECT_THROW(tiers.HighestXBrackets(0), EListError);
    EXPECT_THROW(tiers.LowestXBrackets(0), EListError);
}

TEST(RetireIncomeTaxTiers, RemoveZeroIncomesDropsLessThanACent)
{
    TRetireIncomeTaxTiers tiers;
    // The limit is exact: 0.0099 goes and 0.01 stays. A negative income is below a cent too, so
    // the -5.00 row is dropped with the others.
    Fill(tiers, {{10, "0"}, {12, "0.0099"}, {22, "0.01"}, {24, "-5.00"}, {32, "7.00"}});
    tiers.RemoveZeroIncomes();
    EXPECT_EQ(Contents(tiers), Contents({{22, "0.01"}, {32, "7.00"}}));
}
