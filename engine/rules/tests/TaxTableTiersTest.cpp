// Bracket tables: configuring, tax due, bracket growth, deductions,
// combined federal and state rates, re-rating; the agent's table lists and
// the after-tax result rows.
#include "engine/rules/TaxTableTiers.h"

#include "core/types/Clock.h"
#include "core/types/Exception.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One tier as test data: its upper bound and its rate as a percentage, so 10 means 10%.
struct TTierRow
{
    double High;
    double Percent;
};

// A table of (bound, percent) rows made with AddTier (a negative bound is
// the unbounded top tier), configured unless told otherwise.
void Fill(TTaxTableTiers& aTiers, const std::vector<TTierRow>& aRows, bool aConfigure = true)
{
    // The model is a local that ends with this function, so the tiers have to be copied into the
    // target by Assign.
    TBaseRetireTaxTableModel model;
    for (const TTierRow& r : aRows)
        model.AddTier(r.High, r.Percent);
    aTiers.Assign(model.TaxTableTiers());
    if (aConfigure)
        aTiers.Configure();
}

// 10% to 11,600, 12% to 47,150, 22% above.
const std::vector<TTierRow> ThreeTiers = {{11600, 10}, {47150, 12}, {-1, 22}};

// Bounds in list order; an unbounded tier shows as -1 once configured and as the sentinel value
// before that.
std::vector<double> Highs(const TTaxTableTiers& aTiers)
{
    std::vector<double> highs;
    for (const TTaxTableTier* t : aTiers)
        highs.push_back(t->High().ToDouble());
    return highs;
}

std::vector<double> Percents(const TTaxTableTiers& aTiers)
{
    std::vector<double> percents;
    for (const TTaxTableTier* t : aTiers)
        percents.push_back(t->Percent());
    return percents;
}

// The sentinel bound as a double, for comparison with what Highs returns.
const double Sentinel = TaxTierSentinelHigh.ToDouble();

}   // namespace

TEST(TaxTableTiers, ConfigureComputesBoundsBaseTaxesAndAfterTaxFigures)
{
    TTaxTableTiers tiers;
    Fill(tiers, ThreeTiers);
    ASSERT_EQ(tiers.Count(), 3);

    // In the open top tier, -1 marks figures that have no value without an upper bound. The
    // bounded tiers build on each other: 12% of 35550 is 4266, which with the 1160 before it makes
    // the next base tax of 5426. The after-tax low of 41724 is 10440 + 31284.
    struct
    {
        double Low, High, BaseTax, BracketTax, BracketIncome, PreTaxIncome, AfterTaxLow;
    } const expected[] = {
        {0, 11600, 0, 1160, 10440, 11600, 0},
        {11600, 47150, 1160, 4266, 31284, 35550, 10440},
        {47150, -1, 5426, -1, -1, -1, 41724},
    };
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const TTaxTableTier& t = *tiers[i];
        EXPECT_EQ(t.Low(), Money(expected[i].Low));
        EXPECT_EQ(t.High(), Money(expected[i].High));
        EXPECT_EQ(t.BaseTax(), Money(expected[i].BaseTax));
        EXPECT_EQ(t.BracketTax(), Money(expected[i].BracketTax));
        EXPECT_EQ(t.BracketIncome(), Money(expected[i].BracketIncome));
        EXPECT_EQ(t.PreTaxIncome(), Money(expected[i].PreTaxIncome));
        EXPECT_EQ(t.AfterTaxLow(), Money(expected[i].AfterTaxLow));
    }
    // After-tax income of a bounded tier: its width less its tax.
    EXPECT_EQ(tiers[1]->AfterTaxHigh(), Money(47150 - 5426));
    // Two accessors for the same amount, which have to agree.
    EXPECT_EQ(tiers[1]->AfterTaxIncome(), tiers[1]->BracketIncome());
    // The base tax of the top tier plus its share of the rest: 5426 + 22% of 2850.
    EXPECT_EQ(tiers.TaxDue(Money(50000)), Money(6053.00));
}

TEST(TaxTableTiers, PercentCarriesItsTakeHomeFactorsFromTheStart)
{
    TTaxTableTiers tiers;
    // The factors are there straight after Add, without Configure: 1 - 0.20 = 0.80, and 1 / 0.80 =
    // 1.25.
    const TTaxTableTier* tier = tiers.Add(Money(1000), 20);
    EXPECT_DOUBLE_EQ(tier->EffectivePercent(), 0.20);
    EXPECT_DOUBLE_EQ(tier->TakeHomePercent(), 0.80);
    EXPECT_DOUBLE_EQ(tier->InverseTakeHome(), 1.25);

    TTaxTableTiers copy;
    // Assign has to carry the derived factors along with the bound and the percentage.
    copy.Assign(tiers);
    EXPECT_DOUBLE_EQ(copy[0]->TakeHomePercent(), 0.80);
    EXPECT_EQ(copy[0]->High(), Money(1000));
}

TEST(TaxTableTiers, TaxDueSlicesIncomeAtTheBounds)
{
    TTaxTableTiers configured;
    Fill(configured, ThreeTiers);
    // The built-in tables keep their tiers as added: the top one at the
    // sentinel bound. Both give the same taxes.
    TTaxTableTiers asAdded;
    // Left unconfigured, so TaxDue has to work without the stored base taxes of Configure.
    Fill(asAdded, ThreeTiers, false);
    ASSERT_EQ(asAdded.Last()->High(), TaxTierSentinelHigh);

    // A bound belongs to the tier that ends there: 11600 is taxed wholly at 10%, and the next
    // dollar adds 0.12. Three cents above 47150 give 0.0066, which rounds up to a cent.
    struct
    {
        double Income, Tax;
    } const cases[] = {
        {50000, 6053.00},
        {11600, 1160.00},   // exactly a bound: nothing of the next tier
        {11601, 1160.12},
        {47150, 5426.00},
        {47150.01, 5426.00},   // 0.0022 rounds to nothing
        {47150.03, 5426.01},
        {1000000, 5426.00 + 0.22 * (1000000 - 47150)},
        {0, 0},
        {-5000, 0},   // no tax on a loss
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Income);
        EXPECT_EQ(configured.TaxDue(Money(c.Income)), Money(c.Tax));
        EXPECT_EQ(asAdded.TaxDue(Money(c.Income)), Money(c.Tax));
    }
    // A table without tiers gives no tax instead of raising.
    EXPECT_EQ(TTaxTableTiers().TaxDue(Money(50000)), Currency());
}

TEST(TaxTableTiers, TaxDueRoundsEachSliceHalfToEven)
{
    // Half a cent goes to the even cent: 50% of 0.25 is 0.125 -> 0.12, of
    // 0.75 is 0.375 -> 0.38.
    TTaxTableTiers tiers;
    tiers.Add(Money(1000), 50);
    // Configure opens the last tier upwards, so this second one lets the 50% tier keep its bound.
    tiers.Add(TaxTierNoBound, 0);
    tiers.Configure();
    EXPECT_EQ(tiers.TaxDue(Money(0.25)), Money(0.12));
    EXPECT_EQ(tiers.TaxDue(Money(0.75)), Money(0.38));
}

TEST(TaxTableTiers, TierCOLAInflatesACopyOfTheBounds)
{
    TTaxTableTiers tiers;
    Fill(tiers, ThreeTiers);

    TTaxTableTiers inflated;
    inflated.Assign(tiers);
    // InflateBrackets takes the full factor, 1.10, while TaxDue below takes the growth alone,
    // 0.10. The bounds become 11600 * 1.1 = 12760 and 47150 * 1.1 = 51865.
    inflated.InflateBrackets(1 + 0.10);
    EXPECT_EQ(Highs(inflated), (std::vector<double>{12760, 51865, -1}));

    // 1,276.00 + 12% of 37,240 = 5,744.80.
    EXPECT_EQ(tiers.TaxDue(Money(50000), 0.10), Money(5744.80));
    // The one-step form must give the same tax as inflating a copy first.
    EXPECT_EQ(tiers.TaxDue(Money(50000), 0.10), inflated.TaxDue(Money(50000)));
    // No growth, or a negative one: the table as it is.
    EXPECT_EQ(tiers.TaxDue(Money(50000), 0), Money(6053.00));
    // A negative growth does not shrink the brackets.
    EXPECT_EQ(tiers.TaxDue(Money(50000), -0.25), Money(6053.00));
    // The table itself keeps its bounds.
    EXPECT_EQ(Highs(tiers), (std::vector<double>{11600, 47150, -1}));
}

TEST(TaxTableTiers, InflateBracketsRoundsToWholeDollarsHalfToEven)
{
    TTaxTableTiers tiers;
    tiers.Add(Money(3), 10);     // 4.5 -> 4
    tiers.Add(Money(5), 12);     // 7.5 -> 8
    tiers.Add(Money(101), 15);   // 151.5 -> 152
    // The top bound is not scaled like the others; it comes out of InflateBrackets as -1.
    tiers.Add(TaxTierSentinelHigh, 20);
    tiers.InflateBrackets(1.5);
    EXPECT_EQ(Highs(tiers), (std::vector<double>{4, 8, 152, -1}));
}

TEST(TaxTableTiers, ConfigureLeavesTheTopTierUnbounded)
{
    // Entered with a finite bound for the highest tier.
    TTaxTableTiers finite;
    finite.Add(Money(20000), 20);
    finite.Add(Money(10000), 10);
    // Configure sorts first and then opens the last tier, so the 20000 bound is given up and
    // income above it is still taxed at 20%.
    finite.Configure();
    EXPECT_EQ(Highs(finite), (std::vector<double>{10000, -1}));
    EXPECT_EQ(finite.TaxDue(Money(50000)), Money(1000 + 0.20 * 40000));

    // Two tiers entered without a bound: still one unbounded top tier.
    TTaxTableTiers twoOpen;
    twoOpen.Add(Money(10000), 10);
    twoOpen.Add(TaxTierNoBound, 20);
    twoOpen.Add(TaxTierNoBound, 30);
    // Just the last tier may stay open; the other open one ends with a bound of zero.
    twoOpen.Configure();
    EXPECT_EQ(twoOpen.Last()->High(), TaxTierNoBound);
    EXPECT_EQ(twoOpen[1]->High(), Currency());

    TTaxTableTiers empty;
    // With no tiers there is no last one to open, and Configure must cope with that.
    empty.Configure();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(TaxTableTiers, SortPutsUnboundedTiersLastAndEndsAtTheSentinel)
{
    TTaxTableTiers tiers;
    tiers.Add(TaxTierNoBound, 30);
    tiers.Add(Money(20000), 20);
    tiers.Add(Money(10000), 10);
    // An open bound is stored as a negative number, which a plain comparison would put first; Sort
    // treats it as the highest. It also replaces it with the sentinel, which Configure later turns
    // back into -1.
    tiers.Sort();
    EXPECT_EQ(Percents(tiers), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(Highs(tiers), (std::vector<double>{10000, 20000, Sentinel}));
}

TEST(TaxTableTiers, AddDeductionMakesAZeroPercentFirstBracket)
{
    TTaxTableTiers tiers;
    Fill(tiers, ThreeTiers);
    // The deduction moves the finite bounds up, 11600 + 14600 = 26200 and 47150 + 14600 = 61750,
    // and puts a 0% tier below them.
    tiers.AddDeduction(Money(14600));
    EXPECT_EQ(Percents(tiers), (std::vector<double>{0, 10, 12, 22}));
    EXPECT_EQ(Highs(tiers), (std::vector<double>{14600, 26200, 61750, -1}));
    // The lower bounds are brought up to date as well, without another call to Configure.
    EXPECT_EQ(tiers[1]->Low(), Money(14600));
    // The same tax, on income that many dollars higher.
    EXPECT_EQ(tiers.TaxDue(Money(50000 + 14600)), Money(6053.00));

    // A table that starts at 0% gets no second 0% bracket.
    TTaxTableTiers zeroFirst;
    Fill(zeroFirst, {{5000, 0}, {-1, 10}});
    // The existing 0% tier is widened instead: 5000 + 1000.
    zeroFirst.AddDeduction(Money(1000));
    EXPECT_EQ(Highs(zeroFirst), (std::vector<double>{6000, -1}));
}

TEST(TaxTableTiers, CombineTablesSumsFederalAndStateRates)
{
    TTaxTableTiers federal;
    Fill(federal, {{10000, 10}, {-1, 20}});
    TTaxTableTiers state;
    Fill(state, {{5000, 5}, {-1, 6}});

    TTaxTableTiers combined;
    // CombineTables changes the list it is called on, so the federal table is copied first and
    // stays usable for the later checks.
    combined.Assign(federal);
    // The result is cut at the bounds of both tables: 10 + 5 up to 5000, 10 + 6 up to 10000 and 20
    // + 6 above.
    combined.CombineTables(state);
    EXPECT_EQ(Percents(combined), (std::vector<double>{15, 16, 26}));
    EXPECT_EQ(Highs(combined), (std::vector<double>{5000, 10000, Sentinel}));
    // Combining leaves the top tier at the sentinel; Configure opens it before the tax is checked:
    // 15% of 5000, 16% of 5000 and 26% of 10000.
    combined.Configure();
    EXPECT_EQ(combined.TaxDue(Money(20000)), Money(750 + 800 + 2600));

    // Rates that meet at a shared bound merge into one bracket.
    TTaxTableTiers flat;
    Fill(flat, {{10000, 5}, {-1, 5}});
    TTaxTableTiers merged;
    Fill(merged, {{10000, 10}, {-1, 10}});
    // Both sides of the 10000 bound come to 15%, so the bound has no meaning any more and a single
    // tier is left.
    merged.CombineTables(flat);
    EXPECT_EQ(Percents(merged), (std::vector<double>{15}));

    // An empty state table changes nothing; an empty table takes the other.
    TTaxTableTiers unchanged;
    unchanged.Assign(federal);
    unchanged.CombineTables(TTaxTableTiers());
    EXPECT_EQ(Highs(unchanged), Highs(federal));
    TTaxTableTiers empty;
    empty.CombineTables(state);
    // The other table's bounds come over as they are, with the top tier still at -1.
    EXPECT_EQ(Highs(empty), Highs(state));
    EXPECT_EQ(Percents(empty), Percents(state));
}

TEST(TaxTableTiers, TierByIncomeIsNilAboveEveryBoundWhereIndexByIncomeFindsTheTopTier)
{
    TTaxTableTiers tiers;
    Fill(tiers, ThreeTiers);
    // TierByIncome looks for a bound above the income, so 11600 already belongs to the second
    // tier. IndexByIncome accepts a bound equal to the income, so 11600 still belongs to the
    // first. From 47150 on, no finite bound is higher and TierByIncome gives null, which callers
    // must expect for high incomes.
    struct
    {
        double Income;
        int Tier;    // TierByIncome, -1 for none
        int Index;   // IndexByIncome
    } const cases[] = {
        {100, 0, 0},      {11600, 1, 0},   // a bound: the tier above it, the tier that ends there
        {11600.01, 1, 1}, {47150, -1, 1}, {100000, -1, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Income);
        const TTaxTableTier* tier = tiers.TierByIncome(Money(c.Income));
        // Compares pointers: the result is the tier in the list itself, not a copy.
        EXPECT_EQ(tier, c.Tier < 0 ? nullptr : tiers[c.Tier]);
        EXPECT_EQ(tiers.IndexByIncome(Money(c.Income)), c.Index);
    }
    // An empty table has no index to give, so the answer is -1.
    EXPECT_EQ(TTaxTableTiers().IndexByIncome(Money(1)), -1);
}

TEST(TaxTableTiers, TierByPercentComparesWithinATenThousandth)
{
    TTaxTableTiers tiers;
    Fill(tiers, ThreeTiers);
    EXPECT_EQ(tiers.TierByPercent(12), tiers[1]);
    // The difference of 0.00005 is within the tolerance, while 0.001 in the next check is not.
    EXPECT_EQ(tiers.GetTierByPercent(12.00005), tiers[1]);
    EXPECT_EQ(tiers.TierByPercent(12.001), nullptr);
}

TEST(TaxTableTiers, AdjRatesCapsMergesAndRecomputesBaseTaxes)
{
    TTaxTableTiers tiers;
    Fill(tiers, ThreeTiers);
    // 20, 24, 44 capped at 24: the top two merge.
    tiers.AdjRates(2, 24);
    EXPECT_EQ(Percents(tiers), (std::vector<double>{20, 24}));
    EXPECT_EQ(Highs(tiers), (std::vector<double>{11600, -1}));
    EXPECT_DOUBLE_EQ(tiers[0]->TakeHomePercent(), 0.80);
    // The base tax has to follow the new rates: 20% of 11600.
    EXPECT_EQ(tiers[1]->BaseTax(), Money(2320));

    // Rates are rounded to two decimals.
    TTaxTableTiers odd;
    Fill(odd, {{1000, 10}, {-1, 15}});
    // 10 / 3 is stored as 3.33; the cap of 100 is too high to matter here.
    odd.AdjRates(1.0 / 3, 100);
    EXPECT_EQ(Percents(odd), (std::vector<double>{3.33, 5}));
}

TEST(TaxTableTiers, InsertOutsideTheListRaises)
{
    TTaxTableTiers tiers;
    tiers.Add(Money(100), 10);
    EXPECT_EQ(tiers.Insert(0, Money(50), 5)->High(), Money(50));
    EXPECT_EQ(Highs(tiers), (std::vector<double>{50, 100}));
    // The position is checked before anything is inserted, so the count stays at 2.
    EXPECT_THROW(tiers.Insert(5, Money(1), 1), EListError);
    EXPECT_EQ(tiers.Count(), 2);
}

// ---------------------------------------------------------------------------
// TCustomTaxTableModel(s)

TEST(CustomTaxTableModels, TemporaryIDsComeBelowEveryIDInTheList)
{
    TCustomTaxTableModels models;
    // In an empty list the temporary IDs begin at -2 and go down by one.
    EXPECT_EQ(models.Add()->ID(), -2);
    EXPECT_EQ(models.Add()->ID(), -3);

    TCustomTaxTableModels stored;
    // A positive ID has no effect on the next temporary one; the lowest, -3, decides, and the new
    // table gets -4.
    stored.Add()->SetID(5);
    stored.Add()->SetID(-3);
    EXPECT_EQ(stored.Add()->ID(), -4);
}

TEST(CustomTaxTableModels, LooksUpByNameIgnoringCaseAndByID)
{
    TCustomTaxTableModels models;
    TCustomTaxTableModel* ohio = models.Add();
    ohio->SetName(QStringLiteral("Ohio 2024"));
    ohio->SetID(7);
    models.Add()->SetName(QStringLiteral("Federal"));

    EXPECT_EQ(models.IndexByName(QStringLiteral("OHIO 2024")), 0);
    EXPECT_TRUE(models.ModelExists(QStringLiteral("federal")));
    EXPECT_FALSE(models.ModelExists(QStringLiteral("Iowa")));
    EXPECT_EQ(models.ByID(7), ohio);
    EXPECT_TRUE(models.IDExists(7));
    // A missing ID gives index -1 and a null model, so callers must check before using either.
    EXPECT_EQ(models.IndexByID(8), -1);
    EXPECT_EQ(models.ByID(8), nullptr);
}

TEST(CustomTaxTableModels, NewModelTakesTheCurrentYear)
{
    // Has to stand before the model, which takes its year from the clock when it is created.
    TFixedClock clock(EncodeDate(2031, 6, 15));
    TCustomTaxTableModel model;
    EXPECT_EQ(model.Year(), 2031);
    EXPECT_EQ(model.ID(), 0);
    EXPECT_EQ(model.TableType(), tttFederal);
}

TEST(CustomTaxTableModels, AssignCopiesTheTableAndConfiguresIt)
{
    TCustomTaxTableModel source;
    source.SetID(12);
    source.SetName(QStringLiteral("Ohio"));
    source.SetYear(2023);
    source.SetTableType(tttState);
    // The tiers are entered highest first and not configured, so the copy shows that Assign does
    // both the sorting and the configuring: 50000 becomes the open top, and its base tax is 2% of
    // 10000.
    source.TaxTableTiers().Add(Money(50000), 3.5);
    source.TaxTableTiers().Add(Money(10000), 2);

    TCustomTaxTableModel copy;
    copy.Assign(source);
    EXPECT_EQ(copy.ID(), 12);
    EXPECT_EQ(copy.Name(), QStringLiteral("Ohio"));
    EXPECT_EQ(copy.Year(), 2023);
    EXPECT_EQ(copy.TableType(), tttFederal);   // a model's kind is its own
    EXPECT_EQ(Highs(copy.TaxTableTiers()), (std::vector<double>{10000, -1}));
    EXPECT_EQ(copy.TaxTableTiers()[1]->BaseTax(), Money(200));

    // A copy of a list copies every table whole, its kind included.
    TCustomTaxTableModels list;
    list.Add(new TCustomTaxTableModel);
    list[0]->Assign(source);
    // Assign has left the kind at federal, so it is set again for the list copy to carry over.
    list[0]->SetTableType(tttState);
    TCustomTaxTableModels listCopy;
    // Copying a list keeps the kind, unlike Assign between two models, and creates new model
    // objects.
    listCopy.Assign(list);
    ASSERT_EQ(listCopy.Count(), 1);
    EXPECT_EQ(listCopy[0]->ID(), 12);
    EXPECT_EQ(listCopy[0]->TableType(), tttState);
    EXPECT_NE(listCopy[0], list[0]);
}

// ---------------------------------------------------------------------------
// TAfterTaxIncomeTiers

TEST(AfterTaxIncomeTiers, TopTiersSumTheHighestRows)
{
    TAfterTaxIncomeTiers rows;
    // Sums over no rows are zero, while First and Last raise, so callers must check for rows
    // before using those two.
    EXPECT_EQ(rows.TopTiersIncome(3), 0);
    EXPECT_THROW(rows.First(), EListError);
    EXPECT_THROW(rows.Last(), EListError);

    rows.Add(10, Money(9000), Money(1000));
    rows.Add(12, Money(22000), Money(3000));
    // Asking for more rows than there are sums those that exist.
    EXPECT_DOUBLE_EQ(rows.TopTiersIncome(3), 31000);   // both rows
    // The top rows are counted from the end of the list, so the 12% row comes first.
    EXPECT_DOUBLE_EQ(rows.TopTiersIncome(1), 22000);
    EXPECT_DOUBLE_EQ(rows.TopTiersTaxes(1), 3000);
    EXPECT_DOUBLE_EQ(rows.TopTiersIncome(0), 0);
    EXPECT_DOUBLE_EQ(rows.TotalAfterTaxIncome(), 31000);
    EXPECT_EQ(rows.First()->TaxBracket(), 10);
    EXPECT_EQ(rows.Last()->TaxBracket(), 12);
}

TEST(AfterTaxIncomeTiers, UpdateCalcFieldsGivesSharesOfTheTotals)
{
    TAfterTaxIncomeTiers rows;
    rows.Add(0, Money(10000), Money(0));
    rows.Add(10, Money(30000), Money(4000));
    // The shares are worked out from the totals in this call: 10000 of 40000 is 25%, and the
    // second row paid the whole 4000 of tax.
    rows.UpdateCalcFields();
    EXPECT_DOUBLE_EQ(rows[0]->PercentOfIncome(), 25);
    EXPECT_DOUBLE_EQ(rows[1]->PercentOfIncome(), 75);
    EXPECT_DOUBLE_EQ(rows[0]->PercentOfTaxation(), 0);
    EXPECT_DOUBLE_EQ(rows[1]->PercentOfTaxation(), 100);
    EXPECT_DOUBLE_EQ(rows.TopTiersIncomePercent(2), 100);
    EXPECT_DOUBLE_EQ(rows.TopTiersTaxPercent(1), 100);

    // No taxes at all: every tax share is 0, not a division by zero.
    TAfterTaxIncomeTiers untaxed;
    untaxed.Add(0, Money(5000), Money(0));
    // A blank row adds nothing to the totals, so the first row still holds 100% of the income.
    untaxed.Add();
    untaxed.UpdateCalcFields();
    EXPECT_DOUBLE_EQ(untaxed[0]->PercentOfTaxation(), 0);
    EXPECT_DOUBLE_EQ(untaxed[0]->PercentOfIncome(), 100);
}

TEST(AfterTaxIncomeTiers, DataIsATextTableOfTheRows)
{
    TAfterTaxIncomeTiers rows;
    rows.Add(22, Money(1234567.49), Money(98765));
    // Fills in the two percentage columns, which are 100% each for a single row.
    rows.UpdateCalcFields();
    // Amounts are shown in whole dollars, so 1234567.49 becomes $1,234,567, set to the right in a
    // column of 19 characters. The lines end in a carriage return and line feed, and the spaces
    // count in the comparison.
    const QString expected =
        QStringLiteral("Tax Bracket,    After Tax Income,   Taxes Paid,      % of Income,   % of Taxes\r\n") +
        QStringLiteral("        22.00% ") + QStringLiteral("$1,234,567").rightJustified(19) + QStringLiteral(" ") +
        QStringLiteral("$98,765").rightJustified(19) + QStringLiteral("         100.00%         100.00% \r\n");
    EXPECT_EQ(rows.Data(), expected);
}
