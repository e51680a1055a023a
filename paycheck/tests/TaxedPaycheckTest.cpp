#include "TaxTablesTestSupport.h"

#include "core/types/Exception.h"
#include "paycheck/TaxTables.h"
#include "paycheck/TaxedPaycheck.h"
#include "plans/PromptCustomDefine.h"
#include "plans/PromptCustomValues.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TaxedPaycheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FTable = AddTestFederalTable(FTables);
        FYear = FTable->Years().First();
        FMarried = FYear->Statuses().First();
    }
    // A taxed paycheck on table 88, status "M", at aIncome.
    std::unique_ptr<TTaxedPaycheck> Paycheck(double aIncome, const QString& aStatus = u"M"_s, int aAllow = 0)
    {
        auto p = std::make_unique<TTaxedPaycheck>(FTables);
        p->SetValues(FTable->TaxTableID(), Currency(aIncome), aStatus, false, true, {}, {}, {}, aAllow, 0, 26, nullptr);
        return p;
    }

    TTaxTables FTables;
    TTaxTable* FTable = nullptr;
    TTaxYear* FYear = nullptr;
    TTaxStatus* FMarried = nullptr;
};

TEST_F(TaxedPaycheckTest, MarriedAtThirtyThousandGivesTheWorkedExample)
{
    auto p = Paycheck(30000);
    EXPECT_EQ(p->TaxDue(), Currency(1616));
    EXPECT_DOUBLE_EQ(p->TaxBracket(), 12);
    EXPECT_EQ(p->TaxBracketTaxes(), Currency(456));
    EXPECT_EQ(p->TaxableIncome(), Currency(30000));
    EXPECT_EQ(p->TableName(), u"Federal Withholding"_s);

    struct Tier
    {
        double High, Rate, Width, Taxed, Taxes;
    };
    const Tier expected[] = {
        {14600, 0, 14600, 14600, 0},
        {26200, 10, 11600, 11600, 1160},
        {61750, 12, 35550, 3800, 456},
        {115125, 22, 53375, 0, 0},
    };
    TTaxedPaycheckTiers& tiers = p->Brackets();
    ASSERT_EQ(tiers.Count(), 4);
    for (int i = 0; i < 4; ++i)
    {
        const TTaxedPaycheckTier* t = tiers[i];
        EXPECT_EQ(t->High(), Currency(expected[i].High)) << i;
        EXPECT_DOUBLE_EQ(t->Rate(), expected[i].Rate) << i;
        EXPECT_EQ(t->TotalTierTaxable(), Currency(expected[i].Width)) << i;
        EXPECT_EQ(t->Taxed(), Currency(expected[i].Taxed)) << i;
        EXPECT_EQ(t->Taxes(), Currency(expected[i].Taxes)) << i;
    }
    EXPECT_EQ(tiers.BracketIndex, 2);
    EXPECT_EQ(tiers.TaxBracket(), tiers[2]);
    EXPECT_EQ(tiers.TopIncomeBracket(), tiers[2]);
    EXPECT_EQ(tiers.TotalIncome(), Currency(30000));
    EXPECT_EQ(tiers.TotalTaxation(), Currency(1616));
    EXPECT_NEAR(tiers[1]->PercentOfIncome(), 11600.0 / 300, 1e-9);
    EXPECT_NEAR(tiers[2]->PercentOfTaxation(), 45600.0 / 1616, 1e-9);

    const QStringList& notes = p->Notations();
    ASSERT_GE(notes.size(), 4);
    EXPECT_EQ(notes[0], u"Calculating Tax for: Federal Withholding; Year: 2024"_s);
    EXPECT_EQ(notes[1], u"Income: $30,000.00; Status: M; Allowances: 0; Add Allowances: 0"_s);
    EXPECT_EQ(notes.last(), u"Tax Due: $1,616.00"_s);
    EXPECT_TRUE(notes.contains(
        u"Taxes $1,616.00 = (Income ($30,000.00) - Bracket Base ($26,200.00)) * Bracket (12.0000%) + Base Tax ($1,160.00)"_s));
}

TEST_F(TaxedPaycheckTest, BracketEdges)
{
    struct Case
    {
        double Income;
        double TaxDue;
        int BracketIndex;
        int TierCount;
    };
    const Case cases[] = {
        // Exactly at a top: that bracket is full, the next holds the income
        // with an excess of 0.
        {26200, 1160, 2, 4},
        {14600, 0, 1, 3},
        {0, 0, 0, 2},
        // Inside the unlimited bracket: 98,334.75 + 37% of 19,800.
        {400000, 105660.75, 7, 8},
    };
    for (const Case& c : cases)
    {
        auto p = Paycheck(c.Income);
        EXPECT_EQ(p->TaxDue(), Currency(c.TaxDue)) << c.Income;
        EXPECT_EQ(p->Brackets().BracketIndex, c.BracketIndex) << c.Income;
        EXPECT_EQ(p->Brackets().Count(), c.TierCount) << c.Income;
        EXPECT_EQ(p->Brackets().TaxBracket()->Taxed(),
                  Currency(c.Income) -
                      Currency(c.BracketIndex == 0 ? 0 : MarriedCheckbox2024()[c.BracketIndex - 1].High))
            << c.Income;
    }
}

TEST_F(TaxedPaycheckTest, IncomeAboveEveryBoundedBracketWithoutAnUnlimitedOne)
{
    TTaxStatus* capped = FYear->Statuses().Add(0);
    capped->StatusAbbr = u"C"_s;
    AddTestBrackets(*capped, {{1000, 0, 10, 0}, {2000, 1000, 20, 100}});
    auto p = Paycheck(5000, u"C"_s);
    EXPECT_EQ(p->TaxDue(), Currency(0));
    EXPECT_EQ(p->Brackets().BracketIndex, -1);
    EXPECT_EQ(p->Brackets().Count(), 2);
    EXPECT_EQ(p->Brackets().TaxBracket(), nullptr);
    EXPECT_DOUBLE_EQ(p->TaxBracket(), 0);
}

TEST_F(TaxedPaycheckTest, DeductionAndAllowancesExceptOnTheForm1040Table)
{
    FMarried->Deduction = Currency(1500);
    FMarried->Allowance = 300;
    struct Case
    {
        int TableID;
        double Income;
        double Taxable;
    };
    AddTestFederalTable(FTables, 89);
    FTables.GetTaxTableByID(89)->Years().First()->Statuses().First()->Deduction = Currency(29200);
    const Case cases[] = {
        {88, 30000, 27900},
        {88, 2000, 0},   // never below 0
        {89, 30000, 30000},
    };
    for (const Case& c : cases)
    {
        auto p = std::make_unique<TTaxedPaycheck>(FTables);
        p->SetValues(c.TableID, Currency(c.Income), u"M"_s, false, true, {}, {}, {}, 2, 0, 26, nullptr);
        EXPECT_EQ(p->TaxableIncome(), Currency(c.Taxable)) << c.TableID << " " << c.Income;
        EXPECT_EQ(p->Notations().filter(u"Taxable Income ("_s).size(), c.TableID == 89 ? 0 : 1);
    }
}

TEST_F(TaxedPaycheckTest, AdditionalAllowancesApplyOnlyInYearsThatTakeThem)
{
    FMarried->AddAllow = 100;
    auto p = Paycheck(20000);
    p->SetAddAllow(3);
    EXPECT_EQ(p->TaxableIncome(), Currency(20000));
    FYear->AddAllow = true;
    p->Invalidate();
    EXPECT_EQ(p->TaxableIncome(), Currency(19700));
    EXPECT_TRUE(p->HasAddAllow());
}

TEST_F(TaxedPaycheckTest, AfterTaxCreditPerAllowanceNeverBelowZero)
{
    FYear->AfterCredit = Currency(40);
    auto p = Paycheck(30000, u"M"_s, 3);
    EXPECT_EQ(p->TaxDue(), Currency(1496));
    EXPECT_TRUE(p->Notations().contains(
        u"Credits calculated: Tax Due ($1,496.00) = Tax Due($1,616.00) - Deductions ($0.00) - (Credit ($40.00) * Allow (3))"_s));
    FYear->AfterDeduction = Currency(5000);
    p->Invalidate();
    EXPECT_EQ(p->TaxDue(), Currency(0));
}

TEST_F(TaxedPaycheckTest, SettersMarkDirtyOnlyOnARealChange)
{
    auto p = Paycheck(100);
    EXPECT_EQ(p->TaxDue(), Currency(0));
    EXPECT_FALSE(p->Dirty());
    p->SetIncome(Currency(100.004));
    EXPECT_FALSE(p->Dirty());
    EXPECT_EQ(p->Income(), Currency(100));
    p->SetIncome(Currency(-5));
    EXPECT_TRUE(p->Dirty());
    EXPECT_EQ(p->Income(), Currency(0));

    EXPECT_EQ(p->TaxDue(), Currency(0));
    p->SetStatusAbbr(u"m"_s);   // compared with regard to case
    EXPECT_TRUE(p->Dirty());
    p->TaxDue();
    p->SetFedTaxes(Currency(0.01));
    p->SetFICA(Currency(0.005));
    p->SetFedBracket(0.01);
    p->SetTaxBracket(22);
    p->SetTaxSubtract(Currency(5));
    EXPECT_FALSE(p->Dirty());
    EXPECT_EQ(p->TaxSubtract(), Currency(5));
    p->SetNumPay(52);
    EXPECT_TRUE(p->Dirty());
}

TEST_F(TaxedPaycheckTest, ReadingTwiceCalculatesOnce)
{
    auto p = Paycheck(30000);
    EXPECT_EQ(p->TaxDue(), Currency(1616));
    // The table changes behind the paycheck's back: no new calculation
    // until an input changes or the paycheck is invalidated.
    FMarried->Deduction = Currency(3800);
    EXPECT_EQ(p->TaxDue(), Currency(1616));
    // A cent is no change either.
    p->SetIncome(Currency(30000.01));
    EXPECT_EQ(p->TaxDue(), Currency(1616));
    p->Invalidate();
    EXPECT_EQ(p->TaxDue(), Currency(1160));
}

TEST_F(TaxedPaycheckTest, TheLogIsWrittenWhenReadAndLeavesTheFiguresAlone)
{
    struct TCase
    {
        const char* What;
        double Income;
        const char* Status;
        int Allow;
        const char* IncomeLine;
        const char* TaxLine;
        const char* Due;
    };
    const TCase cases[] = {
        {"in a middle bracket", 30000, "M", 0, "Income: $30,000.00; Status: M; Allowances: 0; Add Allowances: 0",
         "Taxes $1,616.00 = (Income ($30,000.00) - Bracket Base ($26,200.00)) * Bracket (12.0000%) + Base Tax "
         "($1,160.00)",
         "Tax Due: $1,616.00"},
        {"an unknown status", 20000, "Q", 0, "Income: $20,000.00; Status: Q; Allowances: 0; Add Allowances: 0",
         "Note: Tax Status not found for \"Q\". Default status Selected", "Tax Due: $540.00"},
        {"in the unlimited bracket", 400000, "M", 3, "Income: $400,000.00; Status: M; Allowances: 3; Add Allowances: 0",
         "Taxes $105,660.75 = (Income ($400,000.00) - Bracket Base ($380,200.00)) * Bracket (37.0000%) + Base Tax "
         "($98,334.75)",
         "Tax Due: $105,660.75"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        auto p = Paycheck(c.Income, QString::fromLatin1(c.Status), c.Allow);
        const Currency due = p->TaxDue();
        const Currency bracketTaxes = p->TaxBracketTaxes();
        const int tiers = p->Brackets().Count();
        const QStringList log = p->Notations();
        ASSERT_GE(log.size(), 4);
        EXPECT_EQ(log[1], QString::fromLatin1(c.IncomeLine));
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.TaxLine))) << log.join(u"\n"_s).toStdString();
        EXPECT_EQ(log.last(), QString::fromLatin1(c.Due));
        // Writing the log left the figures as they were.
        EXPECT_FALSE(p->Dirty());
        EXPECT_EQ(p->TaxDue(), due);
        EXPECT_EQ(p->TaxBracketTaxes(), bracketTaxes);
        EXPECT_EQ(p->Brackets().Count(), tiers);
        EXPECT_EQ(p->Notations(), log) << "read twice";
    }
}

TEST_F(TaxedPaycheckTest, TheLogAlwaysExplainsTheFiguresItIsReadWith)
{
    auto p = Paycheck(30000);
    EXPECT_EQ(p->TaxDue(), Currency(1616));
    // A new input after a calculation without the log: the log is of the
    // new input, not of the calculation before it.
    p->SetIncome(Currency(20000));
    EXPECT_TRUE(p->Notations().contains(u"Income: $20,000.00; Status: M; Allowances: 0; Add Allowances: 0"_s));
    EXPECT_EQ(p->Notations().last(), u"Tax Due: $540.00"_s);
    EXPECT_EQ(p->TaxDue(), Currency(540));

    // The table changes behind the paycheck's back after the log was
    // written: the log stays that of the figures held.
    FMarried->Deduction = Currency(3800);
    EXPECT_EQ(p->Notations().last(), u"Tax Due: $540.00"_s);
    EXPECT_EQ(p->TaxDue(), Currency(540));
    // Once invalidated, the figures and the log are both of the new table.
    p->Invalidate();
    EXPECT_EQ(p->TaxDue(), Currency(160));
    EXPECT_EQ(p->Notations().last(), u"Tax Due: $160.00"_s);
    EXPECT_EQ(p->TaxDue(), Currency(160));
}

TEST_F(TaxedPaycheckTest, ResultsAreWrittenOnlyWhereAllowed)
{
    auto p = Paycheck(30000);
    EXPECT_EQ(p->TaxDue(), Currency(1616));
    try
    {
        p->SetTaxDue(Currency(5));
        FAIL() << "TaxDue written outside a calculation";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Not allowed to assign tax bracket. For internal use only"_s);
    }
    try
    {
        p->SetTaxableIncome(Currency(5));
        FAIL() << "TaxableIncome written outside a script";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unable to set taxable income for paycheck. This can only be done via script."_s);
    }
    EXPECT_EQ(p->TaxDue(), Currency(1616));
    EXPECT_EQ(p->TaxableIncome(), Currency(30000));
}

TEST_F(TaxedPaycheckTest, UnknownStatusFallsBackToTheFirstWithANote)
{
    auto p = Paycheck(30000, u"Q"_s);
    EXPECT_EQ(p->TaxDue(), Currency(1616));
    EXPECT_TRUE(p->Notations().contains(u"Note: Tax Status not found for \"Q\". Default status Selected"_s));
    EXPECT_FALSE(p->Error());
}

TEST_F(TaxedPaycheckTest, YearWithoutStatusesEndsWithAnError)
{
    FTable->Years().Add(2, u"2025"_s);
    auto p = Paycheck(30000);
    p->SetTaxYearID(2);
    EXPECT_EQ(p->TaxDue(), Currency(0));
    EXPECT_EQ(p->ErrorMsg(),
              u"Status Abbreviation \"M\" not found in tax table \"Federal Withholding\" (Tax Year: \"2025\")"_s);
    EXPECT_TRUE(p->Error());
    EXPECT_TRUE(p->Notations().contains(u"Error: Default tax status not found."_s));
    EXPECT_EQ(p->Notations().last(), u"Tax Due: $0.00"_s);
    // Back to the year with statuses: the error is gone.
    p->SetTaxYearID(1);
    EXPECT_EQ(p->TaxDue(), Currency(1616));
    EXPECT_FALSE(p->Error());
}

TEST_F(TaxedPaycheckTest, TableWithoutYearsEndsWithAnErrorAndNoTax)
{
    FTables.Add(new TTaxTable(4242));
    TTaxedPaycheck p(FTables);
    p.SetValues(4242, Currency(30000), u"M"_s, false, false, {}, {}, {}, 0, 0, 26, nullptr);
    EXPECT_EQ(p.TaxDue(), Currency(0));
    EXPECT_TRUE(p.Error());
    EXPECT_FALSE(p.ErrorMsg().isEmpty());
    EXPECT_EQ(p.TaxYear(), nullptr);
    EXPECT_EQ(p.Brackets().Count(), 0);
    EXPECT_FALSE(p.HasCalcs());
}

TEST_F(TaxedPaycheckTest, TaxYearIdPicksTheYearAndAMissingOneTheTablesDefault)
{
    TTaxYear* y2025 = FTable->Years().Add(2, u"2025"_s);
    TTaxStatus* m = y2025->Statuses().Add(0);
    m->StatusAbbr = u"M"_s;
    AddTestBrackets(*m, {{-1, 0, 10, 0}});
    FTable->DefaultYearID = 2;

    auto p = std::make_unique<TTaxedPaycheck>(FTables);
    p->SetValues(88, Currency(30000), u"M"_s, false, true, {}, {}, {}, 0, 0, 26, nullptr);
    // The paycheck had no year of this table: it takes the stored default.
    EXPECT_EQ(p->TaxYearID(), 2);
    EXPECT_EQ(p->TaxDue(), Currency(3000));
    p->SetTaxYearID(FTable->Years().YearForCalendarYear(2024)->TaxYearID());
    EXPECT_EQ(p->TaxDue(), Currency(1616));
    EXPECT_EQ(p->TaxYear(), FYear);
}

TEST_F(TaxedPaycheckTest, CalendarYearPicksItsYearAndNotesAStandIn)
{
    // Years 2024 (the fixture's; 1,616.00 on 30,000) and 2026 (10 %).
    TTaxYear* y2026 = FTable->Years().Add(3, u"2026"_s);
    TTaxStatus* m = y2026->Statuses().Add(0);
    m->StatusAbbr = u"M"_s;
    AddTestBrackets(*m, {{-1, 0, 10, 0}});
    FTable->Years().SetDefaultYearID(FYear->TaxYearID());

    struct Case
    {
        int CalendarYear;
        double TaxDue;
        QString Note;   // empty: the year's own
    };
    const Case cases[] = {
        {2024, 1616, {}},
        {2026, 3000, {}},
        {2025, 1616, u"Note: \"Federal Withholding\" has no tax year 2025; its latest earlier tax year, 2024, was used"_s},
        {2040, 3000, u"Note: \"Federal Withholding\" has no tax year 2040; its latest earlier tax year, 2026, was used"_s},
        {2019, 1616,
         u"Note: \"Federal Withholding\" has no tax year 2019 or earlier; its default tax year, 2024, was used"_s},
    };
    auto p = Paycheck(30000);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.CalendarYear);
        p->SetCalendarYear(c.CalendarYear);
        EXPECT_EQ(p->TaxDue(), Currency(c.TaxDue));
        const bool noted = !c.Note.isEmpty();
        // The note follows the line that names the year used.
        EXPECT_EQ(p->Notations().indexOf(c.Note), noted ? 1 : -1);
    }

    // An explicit year forgets the calendar year and its note.
    p->SetTaxYearID(3);
    EXPECT_EQ(p->CalendarYear(), 0);
    EXPECT_EQ(p->TaxDue(), Currency(3000));
    EXPECT_FALSE(p->Notations().join(u"\n"_s).contains(u"was used"_s));

    // A change of table takes the calendar year's year of the new table.
    p->SetCalendarYear(2026);
    TTaxTable* other = AddTestFederalTable(FTables, 90);
    other->TableName = u"Other"_s;
    p->SetTaxTableID(other->TaxTableID());
    EXPECT_EQ(p->TaxDue(), Currency(1616));
    EXPECT_TRUE(p->Notations().contains(
        u"Note: \"Other\" has no tax year 2026; its latest earlier tax year, 2024, was used"_s));
}

TEST_F(TaxedPaycheckTest, ARemovedTableIsTakenAgain)
{
    auto p = Paycheck(30000);
    EXPECT_EQ(p->TaxDue(), Currency(1616));
    FTables.RemoveByID(88);
    TTaxTable* again = AddTestFederalTable(FTables);
    again->TableName = u"Federal Withholding (new)"_s;
    EXPECT_EQ(p->TaxTable(), again);
    p->Invalidate();
    EXPECT_EQ(p->TableName(), u"Federal Withholding (new)"_s);
}

TEST_F(TaxedPaycheckTest, PromptValuesAreCopiedByNameAndMarkTheChange)
{
    TCustomPromptDef tier;
    tier.Name = u"Tier"_s;
    tier.PromptType = cetInteger;
    tier.SetDefaultValue(u"1"_s);
    TCustomPromptDatas entered;
    entered.Add(&tier)->SetValue(script::Value(std::int64_t{3}));

    auto p = Paycheck(30000);
    p->TaxDue();
    p->SetValues(88, Currency(30000), u"M"_s, false, true, {}, {}, {}, 0, 0, 26, &entered);
    ASSERT_EQ(p->Prompts().Count(), 1);
    EXPECT_EQ(p->Prompts().ByName(u"tier"_s)->Value().ToInt(), 3);
    EXPECT_TRUE(p->Dirty());
    p->TaxDue();
    // Values as their definitions' defaults give them change nothing; no
    // prompts at all empty the list.
    entered.First()->SetValue(tier.DefaultValue());
    p->SetValues(88, Currency(30000), u"M"_s, false, true, {}, {}, {}, 0, 0, 26, &entered);
    EXPECT_FALSE(p->Dirty());
    p->SetValues(88, Currency(30000), u"M"_s, false, true, {}, {}, {}, 0, 0, 26, nullptr);
    EXPECT_TRUE(p->Prompts().IsEmpty());
}

TEST(TaxedPaycheckTiers, ClearAssignAndShares)
{
    TTaxedPaycheckTiers tiers;
    EXPECT_EQ(tiers.Add(Currency(100), 10, Currency(100), Currency(100), Currency(10)), 0);
    EXPECT_EQ(tiers.Add(Currency(-1), 20, Currency(-1), Currency(300), Currency(60)), 1);
    tiers.BracketIndex = 1;
    EXPECT_DOUBLE_EQ(tiers[1]->PercentOfIncome(), 75);
    EXPECT_NEAR(tiers[0]->PercentOfTaxation(), 100.0 / 7, 1e-12);

    TTaxedPaycheckTiers copy;
    copy.Assign(tiers);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.BracketIndex, -1);
    EXPECT_EQ(copy.TotalTaxation(), Currency(70));
    tiers.Clear();
    EXPECT_EQ(tiers.BracketIndex, -1);
    EXPECT_EQ(tiers.TaxBracket(), nullptr);
    EXPECT_EQ(tiers.TopIncomeBracket(), nullptr);
    // Shares of an empty total are 0, not a division by zero.
    TTaxedPaycheckTiers zero;
    zero.Add();
    EXPECT_DOUBLE_EQ(zero[0]->PercentOfIncome(), 0);
    EXPECT_DOUBLE_EQ(zero[0]->PercentOfTaxation(), 0);
}

}   // namespace
