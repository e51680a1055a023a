/*
 * Checks the tables that TBPClientCalculator writes into a client's AccumGroup(): balances at
 * retirement and in earlier years, and below the retirement block the cost of waiting and the
 * payouts. The first fixture sets options in the layout, adds contribution columns by hand, builds
 * a case and runs the projections on it. The second calls Calculate(), which makes the columns
 * itself. Results land in the client and not in the calculator, so a test that projects twice
 * clears the group in between. Expected amounts are mostly bounds or comparisons between cells,
 * since exact figures depend on how growth is compounded.
 */
#include "batch/BatchProjections.h"

#include "BiweeklyPaycheckTestSupport.h"

#include "batch/BPConfig.h"
#include "batch/SetupBP.h"
#include "core/SetupPensionClass.h"
#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "plans/FundTypes.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "scripting/ap_PromptCustomValues.h"
#include "scripting/ap_ScriptedFunctions.h"
#include "scripting/ap_TaxCalcClass.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace bpprojectionstest {
namespace {

// Kim Park, born 1 December 1966, retiring at 65 at the end of December
// 2031: five years from today, 1 January 2027 (the projection counts to the
// day after the retirement month). She earns $3,000 every
// two weeks and has $20,000 in her employer's 403(b), no employer money
// and no raises, so that growth can be checked by hand.
class BatchProjectionsTest : public ::testing::Test
{
protected:
    // The registrations come first, ahead of the lines that use fund types and of the cases that
    // the tests build. What follows sets a plain baseline, from which a test changes just the
    // options it is about.
    BatchProjectionsTest()
    {
        RegisterScriptedFunctionsLibrary();
        RegisterPromptCustomValuesLibrary();
        RegisterTaxCalcClassLibrary();
        RegisterPlanFundTypes();
        RegisterNeedModelClasses();

        // 26 checks of $3,000 make the $78,000 that Client.AnnualIncome holds below. The paycheck
        // and the client carry pay, pay periods and the 5% level separately, so a change to one of
        // them has to be made to the other as well.
        Employer.SetPayPerYear(26);
        Employer.SetEditorMode(eemAdvanced);
        Employer.TSA().SetFundTypeID(T403bFund::ClassRef()->ID());
        // The Roth account is hidden in the baseline, which leaves one balance row per rate. Tests
        // about the Roth account undo this.
        Employer.HiddenFields().SetHideTSARoth(true);
        Paycheck.SetEmployer(&Employer);
        Paycheck.SetIncome(Currency(3000));
        Paycheck.SetTSAContribConfig(pccPercent);
        Paycheck.SetTSAPercent(5);

        // The built-in layout is the starting point, and the options the tests depend on are then
        // overwritten. The list of rates ends up empty, so a test has to call SetRates() before it
        // projects, or no table appears.
        Layout = NewBuiltInLayout(rdtNormal, -1);
        Layout->Paycheck().ContribMethod = BPContribMethodPercent;
        Layout->Paycheck().HideZeroValueFields = false;
        Projections().AccumType = artExpanded;
        Projections().ShowRetireYear = true;
        Projections().ShowNonRetireYears = true;
        // With five years to go, one year removed leaves a limit of four: year 3 is projected,
        // year 5 would not be.
        Projections().RemoveYearsCloseToRetire = 1;
        Projections().Years.Clear();
        Projections().Years.Add(3);
        Projections().Rates.Clear();
        Layout->CostToWait().ShowCostToWait = false;
        // Payout methods are switched off one by one here; the payout tests switch on the ones
        // they want.
        for (int m = 0; m < BPPayoutMethodCount; ++m)
            Layout->Payout().SetPayoutVisible(static_cast<TBPPayoutMethod>(m), false);

        // The client has a "today" of its own. It has to be the same day as the one in Clock, or
        // the years to retirement would be counted from two different dates.
        Client.SetToday(Today);
        Client.FirstName = u"Kim"_s;
        Client.LastName = u"Park"_s;
        Client.SetDOB(EncodeDate(1966, 12, 1));
        Client.SetRetireAgeInt(65);
        Client.SetRetireMonth(moDecember);
        Client.SetLifeExpectMethod(bplemSpecifyAge);
        Client.SetLifeExpectAge(90);
        Client.AnnualIncome = Currency(78000);
        Client.CurrTSAPercent = 5;
        Client.CurrTSABalance = Currency(20000);
        Client.PayPerYear = 26;
    }
    // The destructor body runs before the members are destroyed, so the paycheck lets go of the
    // employer while both still exist. The members then go in reverse order of declaration, the
    // case first and the clock last.
    ~BatchProjectionsTest() override { Paycheck.SetEmployer(nullptr); }

    TBPProjectionOptions& Projections() { return Layout->Projections(); }

    // Rates of return: each in the accumulation, flags for the other two.
    void SetRates(std::initializer_list<double> aRates, bool aInCTW = false, bool aInPayout = false)
    {
        // The list is replaced, not extended, and the two flags apply to the whole call. For a
        // rate with flags of its own, add it to Projections().Rates after this call.
        Projections().Rates.Clear();
        for (double r : aRates)
            Projections().Rates.Add(aInCTW, aInPayout, r);
    }

    // The unit of aPreTax and aRoth follows the layout's contribution method: 5 means 5% of pay
    // with BPContribMethodPercent, and 150 means $150 a check with BPContribMethodDollar. The
    // order of the calls is the order of the values in a table row, so the first column added is
    // Values()[0].
    TPaycheckContribColumn* AddColumn(const QString& aCaption, double aPreTax, double aRoth, TBPPaycheckType aType)
    {
        return Client.Columns().Add(aCaption, aPreTax, aPreTax, aRoth, aType);
    }

    // The case, then the projections of the columns the test gave.
    void Project()
    {
        // A new calculator and a new case are made for each run, so options may change between two
        // calls. The tables are not renewed: they stay in Client.AccumGroup() until the test
        // clears them.
        Calculator = std::make_unique<TBPClientCalculator>(*Layout, Printing, &PensionConfig);
        Case = Calculator->CreateCase(Client, Paycheck);
        Calculator->RunProjectionsForClient(*Case, Paycheck, Client);
    }

    // Needs a case, so call it after Project() or CreateCase(). The cast to a reference throws
    // std::bad_cast if the case's client is not a TRetirePerson.
    TDCAccount& Account() { return *dynamic_cast<TRetirePerson&>(*Case->Client()).DCAct(); }

    // The cast gives null both for a null pointer and for a group of another type, so check the
    // result before reading from it.
    TBPRetireAccumGroup* RetireGroup()
    {
        return dynamic_cast<TBPRetireAccumGroup*>(Client.AccumGroup().Retirement());
    }

    // The row of the retirement block for rate aRate.
    const TBPAccumRecord* RetireRow(double aRate, TBPActType aType = bpatNA)
    {
        // Null means either no retirement block or no row for this rate and type. bpatNA finds the
        // row when there is one balance per rate; bpatPreTax and bpatRoth find the two rows of a
        // split balance.
        TBPRetireAccumGroup* group = RetireGroup();
        return group ? group->Records().Find(aRate, aType) : nullptr;
    }

    // Declared first, so that the fixed date is in place before the members below are constructed
    // and lasts until they are gone.
    TFixedClock Clock{EncodeDate(2027, 1, 1)};
    const TDateTime Today = EncodeDate(2027, 1, 1);
    TEmployer Employer;
    TPaycheck Paycheck;
    std::unique_ptr<TBPReportLayout> Layout;
    TBPPrintingConfig Printing{nullptr};
    TPensionConfig PensionConfig{nullptr};
    TBPClient Client;
    // Kept as members and not as locals of Project(), because tests read the account of the case
    // after the run. Being declared after the calculator, the case is destroyed before it.
    std::unique_ptr<TBPClientCalculator> Calculator;
    std::unique_ptr<TRetireCalcs> Case;
};

}   // namespace
}   // namespace bpprojectionstest

using namespace bpprojectionstest;

TEST(BatchProjectionsText, WaitPeriodsAreTitledInYearsWithHalvesAndTenths)
{
    const struct
    {
        double Years;
        const char16_t* Title;
    } cases[] = {
        {0.5, u"½ Year"},  {1, u"1 Year"},     {1.5, u"1½ Year"},  {2, u"2 Years"},
        {2.5, u"2½ Years"}, {3.2, u"3.2 Years"}, {0.3, u".3 Year"}, {10, u"10 Years"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetYearsToWaitText(c.Years), QString::fromUtf16(c.Title)) << c.Years;
}

// Everything else a table needs is present: a column, and a rate that is flagged for the cost of
// waiting and for payouts. An empty group therefore comes from artNone alone, and shows that
// neither of the two extras brings a block into being by itself.
TEST_F(BatchProjectionsTest, NoAccumulationTypeMakesNoTables)
{
    SetRates({6}, true, true);
    Layout->CostToWait().ShowCostToWait = true;
    Layout->Payout().SetPayoutVisible(bppmDepleteInflation, true);
    Projections().AccumType = artNone;
    AddColumn(u"Current"_s, 5, 0, bpptCurrent);
    Project();
    EXPECT_EQ(Client.AccumGroup().Count(), 0);
}

TEST_F(BatchProjectionsTest, ALayoutThatAsksForNothingMakesNoTables)
{
    // Cost of waiting and payouts asked for, but nothing to hang them on.
    Layout->CostToWait().ShowCostToWait = true;
    Layout->CostToWait().Years.Clear();
    Layout->CostToWait().Years.Add(1);
    Layout->Payout().SetPayoutVisible(bppmDepleteInflation, true);
    const struct
    {
        const char* Case;
        bool Rates;
        bool Columns;
        bool RetireYear;
        bool Years;
    } cases[] = {
        {"no rates of return", false, true, true, true},
        {"no columns", true, false, true, true},
        {"neither retirement nor other years", true, true, false, false},
    };
    // The rows take away one ingredient at a time and leave the others in place. In the last row
    // both kinds of block are switched off, since either of them would be enough to make a table.
    for (const auto& c : cases)
    {
        Client.AccumGroup().Clear();
        Client.Columns().Clear();
        Projections().Rates.Clear();
        if (c.Rates)
            SetRates({6}, true, true);
        if (c.Columns)
            AddColumn(u"Current"_s, 5, 0, bpptCurrent);
        Projections().ShowRetireYear = c.RetireYear;
        Projections().ShowNonRetireYears = c.Years;
        Project();
        EXPECT_EQ(Client.AccumGroup().Count(), 0) << c.Case;
    }
}

TEST_F(BatchProjectionsTest, TheBalanceAtRetirementGrowsFromTheBalanceAtTheRateOfReturn)
{
    // Nothing paid in: the $20,000 grows for five years at 6%, compounded
    // anywhere from yearly to daily.
    SetRates({6});
    AddColumn(u"0%"_s, 0, 0, bpptNormal);
    Project();
    const TBPAccumRecord* row = RetireRow(6);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->Values().Count(), 1);
    const double balance = row->Values()[0]->Value;
    // Yearly compounding gives 20000 × 1.06^5, about $26,765, and continuous compounding 20000 ×
    // e^0.3, about $26,997. With half a percent of slack at both ends the balance has to lie
    // between about $26,631 and $27,132.
    EXPECT_GE(balance, 20000 * std::pow(1.06, 5) * 0.995);
    EXPECT_LE(balance, 20000 * std::exp(0.06 * 5) * 1.005);
    // The text is made from the same value with no decimals, so the cell holds the unformatted
    // number beside its display form.
    EXPECT_EQ(row->Values()[0]->DisplayValue, FormatCurrencyText(balance, 0));
}

// Three rates and two columns give four records of two values: the header with the column
// captions, then a row per rate in the order the rates were added.
TEST_F(BatchProjectionsTest, BalancesRiseWithTheRateAndTheContributionAndOnlyTheFirstRowShowsTheSign)
{
    SetRates({4, 6, 8});
    AddColumn(u"Current"_s, 5, 0, bpptCurrent);
    AddColumn(u"+2.00%"_s, 7, 0, bpptNormal);
    Project();

    TBPRetireAccumGroup* retire = RetireGroup();
    ASSERT_NE(retire, nullptr);
    EXPECT_EQ(retire->Title, u"Retirement"_s);
    EXPECT_EQ(retire->SubTitle, u"Projected account balances at various rates of return at retirement"_s);
    ASSERT_EQ(retire->Records().Count(), 4);
    const TBPAccumRecord& header = *retire->Records()[0];
    EXPECT_TRUE(header.IsHeader);
    EXPECT_EQ(header.Title, u"Rates of Return"_s);
    ASSERT_EQ(header.Values().Count(), 2);
    EXPECT_EQ(header.Values()[1]->DisplayValue, u"+2.00%"_s);

    const char16_t* titles[] = {u"4%", u"6%", u"8%"};
    // Record 0 is the header, so the data rows start at 1 and titles is read at r - 1.
    for (int r = 1; r <= 3; ++r)
    {
        const TBPAccumRecord& row = *retire->Records()[r];
        EXPECT_EQ(row.Title, QString::fromUtf16(titles[r - 1]));
        ASSERT_EQ(row.Values().Count(), 2) << r;
        EXPECT_GT(row.Values()[1]->Value, row.Values()[0]->Value) << "a higher contribution, rate row " << r;
        // The dollar sign belongs to the first data row, here 4%; the rows for 6% and 8% show the
        // bare number.
        EXPECT_EQ(row.Values()[0]->DisplayValue.startsWith(u'$'), r == 1) << r;
        if (r > 1)
            EXPECT_GT(row.Values()[0]->Value, retire->Records()[r - 1]->Values()[0]->Value) << "a higher rate";
    }

    TBPAccumGroup* year3 = Client.AccumGroup().FindGroup(false, 3);
    ASSERT_NE(year3, nullptr);
    EXPECT_EQ(year3->Title, u"3 Years"_s);
    EXPECT_EQ(year3->SubTitle, u"Projected account balances at various rates of return in 3 years"_s);
    for (int r = 1; r <= 3; ++r)
    {
        ASSERT_EQ(year3->Records()[r]->Values().Count(), 2);
        EXPECT_GT(year3->Records()[r]->Values()[0]->Value, 20000);
        // Same rate and same column, but two years less of growth and contributions, so the
        // three-year balance has to stay below the one at retirement.
        EXPECT_LT(year3->Records()[r]->Values()[0]->Value, retire->Records()[r]->Values()[0]->Value);
    }
}

TEST_F(BatchProjectionsTest, YearsBeyondOrCloseToRetirementAreNotProjected)
{
    // Five years to go, years 3, 5 and 10: 10 is beyond retirement; 5 and,
    // with two years removed, 3 are too close to it.
    Projections().Years.Add(5);
    Projections().Years.Add(10);
    SetRates({6});
    const struct
    {
        double Remove;
        bool Year3;
    } cases[] = {{1, true}, {2, false}};
    // The limit is the years to go less the years removed. Removing 1 gives 4, so 3 stays and 5
    // goes. Removing 2 gives 3, and year 3 goes as well: a year equal to the limit is not
    // projected.
    for (const auto& c : cases)
    {
        Client.AccumGroup().Clear();
        Client.Columns().Clear();
        AddColumn(u"Current"_s, 5, 0, bpptCurrent);
        Projections().RemoveYearsCloseToRetire = c.Remove;

        // The expanded table: one block per projected year.
        Projections().AccumType = artExpanded;
        Project();
        EXPECT_EQ(Client.AccumGroup().FindGroup(false, 3) != nullptr, c.Year3) << c.Remove;
        EXPECT_EQ(Client.AccumGroup().FindGroup(false, 5), nullptr) << c.Remove;
        EXPECT_EQ(Client.AccumGroup().FindGroup(false, 10), nullptr) << c.Remove;
        EXPECT_NE(RetireGroup(), nullptr);

        // One rate over the years: the years of the list are rows, the
        // projected ones with a cell.
        Client.AccumGroup().Clear();
        // The group was emptied just above, so the count of 1 below is the abridged table alone
        // and not a leftover of the expanded blocks.
        Projections().AccumType = artAbridged;
        Projections().AbridgeAccumType = aatOneRORDiffYears;
        Project();
        ASSERT_EQ(Client.AccumGroup().Count(), 1);
        const TBPAccumGroup& table = *Client.AccumGroup()[0];
        EXPECT_EQ(table.Title, u"Projected accumulation at different time periods of time until retirement."_s);
        EXPECT_TRUE(table.SubTitle.isEmpty());
        // A year beyond retirement, here 10, gets no row at all. A year that is merely too close
        // keeps its row but has no value in it, so code that reads the table must check the count
        // before it takes Values()[0].
        ASSERT_EQ(table.Records().Count(), 4) << "header, 3, 5 and retirement";
        EXPECT_EQ(table.Records()[0]->Title, u"# of Years"_s);
        EXPECT_EQ(table.Records()[1]->Title, u"3"_s);
        EXPECT_EQ(table.Records()[1]->Values().Count(), c.Year3 ? 1 : 0);
        EXPECT_EQ(table.Records()[2]->Title, u"5"_s);
        EXPECT_EQ(table.Records()[2]->Values().Count(), 0);
        EXPECT_EQ(table.Records()[3]->Title, u"Retirement"_s);
        EXPECT_EQ(table.Records()[3]->Values().Count(), 1);
    }
}

// The same case is projected twice, first with separate rows and then with one row, so the
// combined figure can be checked against the sum of the two parts.
TEST_F(BatchProjectionsTest, TheRothBalanceIsARowOfItsOwnBelowThePreTaxRowOrIsAddedToIt)
{
    Employer.HiddenFields().SetHideTSARoth(false);
    // Guards the setup: if the employer still did not show the Roth account, the row checks below
    // would fail for a reason that has nothing to do with projections.
    ASSERT_TRUE(Employer.ShowTSARoth());
    Client.CurrRothBalance = Currency(5000);
    SetRates({6});
    AddColumn(u"Current"_s, 5, 2, bpptCurrent);

    Projections().RothAccumValueOption = bprabShowBelowPreTax;
    Project();
    ASSERT_TRUE(Client.RothIncludeProj);
    const TBPAccumRecord* preTax = RetireRow(6, bpatPreTax);
    const TBPAccumRecord* roth = RetireRow(6, bpatRoth);
    ASSERT_NE(preTax, nullptr);
    ASSERT_NE(roth, nullptr);
    // The title is printed on the pre-tax row only, so that the two rows read as one rate with two
    // balances.
    EXPECT_TRUE(preTax->ShowTitle);
    EXPECT_FALSE(roth->ShowTitle);
    ASSERT_EQ(preTax->Values().Count(), 1);
    ASSERT_EQ(roth->Values().Count(), 1);
    // The amounts are copied out as plain numbers because the group is cleared before the second
    // run. The row pointers must not be used after that.
    const double preTaxValue = preTax->Values()[0]->Value;
    const double rothValue = roth->Values()[0]->Value;
    EXPECT_GT(rothValue, 5000);
    EXPECT_GT(preTaxValue, 20000);

    Client.AccumGroup().Clear();
    Projections().RothAccumValueOption = bprabWithPreTax;
    Project();
    // With the balances added together the row is filed under bpatNA, as it is without a Roth
    // account, and a search for bpatRoth finds nothing.
    const TBPAccumRecord* both = RetireRow(6, bpatNA);
    ASSERT_NE(both, nullptr);
    ASSERT_EQ(both->Values().Count(), 1);
    EXPECT_NEAR(both->Values()[0]->Value, preTaxValue + rothValue, 0.01);
    EXPECT_EQ(RetireRow(6, bpatRoth), nullptr);
}

// The list of rates ends up as 4, 6 and 6, and the last entry alone carries the cost-of-waiting
// flag. One flagged entry makes one table, although three entries are projected.
TEST_F(BatchProjectionsTest, WaitingCostsMoreTheLongerItLastsAndTheCurrentLevelShowsNA)
{
    SetRates({4, 6}, false);
    Projections().Rates.Add(true, false, 6);   // only 6% in the cost of waiting
    Layout->CostToWait().ShowCostToWait = true;
    Layout->CostToWait().Years.Clear();
    for (double w : {0.5, 1.0, 2.0})
        Layout->CostToWait().Years.Add(w);
    AddColumn(u"Current"_s, 5, 0, bpptCurrent);
    AddColumn(u"+3.00%"_s, 8, 0, bpptNormal);

    // The amounts must rise with the wait in both displays; the way a cell is written is what
    // differs between them.
    for (TCostToWaitDisplayMethod display : {ctwdmDollars, ctwdmPercent})
    {
        Client.AccumGroup().Clear();
        Layout->CostToWait().DisplayMethod = display;
        Project();
        TBPRetireAccumGroup* retire = RetireGroup();
        ASSERT_NE(retire, nullptr);
        ASSERT_EQ(retire->CostToWait().Count(), 1);
        const TBPAccumGroup& table = *retire->CostToWait()[0];
        EXPECT_EQ(table.Title, u"The hypothetical cost in the retirement-account-value for deposits that earned 6% "
                               u"prior to retirement."_s);
        EXPECT_TRUE(table.Description.endsWith(u"The illustration assumes the account has a 6% pre-retirement rate "
                                               u"of return."_s));
        ASSERT_EQ(table.Records().Count(), 4);
        EXPECT_EQ(table.Records()[0]->Title, u"Years to Wait"_s);
        EXPECT_TRUE(table.Records()[0]->IsHeader);
        const char16_t* titles[] = {u"½ Year", u"1 Year", u"2 Years"};
        // Starting from zero makes the first row prove that even half a year costs something;
        // after that each row has to exceed the one above it.
        double previous = 0;
        for (int r = 1; r <= 3; ++r)
        {
            const TBPAccumRecord& row = *table.Records()[r];
            EXPECT_EQ(row.Title, QString::fromUtf16(titles[r - 1]));
            ASSERT_EQ(row.Values().Count(), 2);
            // The current column has no cost of waiting but still takes up a cell, which keeps the
            // other values under their captions.
            EXPECT_EQ(row.Values()[0]->DisplayValue, u"N/A"_s);
            const double cost = row.Values()[1]->Value;
            EXPECT_GT(cost, previous) << "wait row " << r;
            previous = cost;
            // Percentages carry two decimals and their sign in all three rows. Dollar amounts have
            // no decimals, and the sign in the first data row alone, as in the balance tables.
            if (display == ctwdmPercent)
            {
                EXPECT_LT(cost, 100);
                EXPECT_EQ(row.Values()[1]->DisplayValue, FormatNumberText(cost, 2) + u'%');
            }
            else
                EXPECT_EQ(row.Values()[1]->DisplayValue, r == 1 ? FormatCurrencyText(cost, 0)
                                                                : FormatNumberText(cost, 0));
        }
    }
}

// With no balance and nothing paid in, the cost as a share of the balance would be zero divided by
// zero. The cell has to come out as a plain 0 and not as NaN, which would also fail the comparison
// with 0.
TEST_F(BatchProjectionsTest, AWaitCostsNothingInPercentWhenTheLevelBuildsNoBalance)
{
    Client.CurrTSABalance = Currency();
    Client.CurrTSAPercent = 0;
    SetRates({6}, true);
    Layout->CostToWait().ShowCostToWait = true;
    Layout->CostToWait().DisplayMethod = ctwdmPercent;
    Layout->CostToWait().Years.Clear();
    Layout->CostToWait().Years.Add(1);
    AddColumn(u"Current"_s, 0, 0, bpptCurrent);
    // The second column is needed because the current one shows N/A; its value at index 1 is the
    // one that is tested.
    AddColumn(u"0%"_s, 0, 0, bpptNormal);
    Project();
    ASSERT_NE(RetireGroup(), nullptr);
    ASSERT_EQ(RetireGroup()->CostToWait().Count(), 1);
    const TBPAccumRecord& row = *RetireGroup()->CostToWait()[0]->Records()[1];
    ASSERT_EQ(row.Values().Count(), 2);
    EXPECT_EQ(row.Values()[1]->Value, 0);
    EXPECT_EQ(row.Values()[1]->DisplayValue, u"0.00%"_s);
}

// The nesting is payout method, then accumulation rate, then a row per payout rate. Two methods,
// one flagged rate and two payout rates give two tables of three records, counting the header.
TEST_F(BatchProjectionsTest, PayoutsAreHigherAtHigherRatesAndLowerWhenTheBalanceIsKept)
{
    SetRates({6}, false, true);
    Layout->Payout().SetPayoutVisible(bppmDepleteNoInflation, true);
    Layout->Payout().SetPayoutVisible(bppmRetainNoInflation, true);
    // These rates are separate from the ones in Projections(): the balance is built up at 6% until
    // retirement and then paid out while it earns 3% or 5%.
    Layout->Payout().Rates.Clear();
    Layout->Payout().Rates.Add(3);
    Layout->Payout().Rates.Add(5);
    ASSERT_TRUE(Layout->Payout().IncludePayout());
    AddColumn(u"Current"_s, 5, 0, bpptCurrent);
    Project();

    TBPRetireAccumGroup* retire = RetireGroup();
    ASSERT_NE(retire, nullptr);
    ASSERT_EQ(retire->PayoutMethods().Count(), 2);
    const double balance = RetireRow(6)->Values()[0]->Value;
    double firstRate[2] = {};
    for (int m = 0; m < 2; ++m)
    {
        const TBPPayoutMethodGroup& method = *retire->PayoutMethods()[m];
        EXPECT_EQ(method.PayoutMethod(), m == 0 ? bppmDepleteNoInflation : bppmRetainNoInflation);
        ASSERT_EQ(method.Rates().Count(), 1);
        const TBPPayoutRate& table = *method.Rates()[0];
        EXPECT_EQ(table.RateDescrip(), u"6%"_s);
        ASSERT_EQ(table.Records().Count(), 3);
        EXPECT_EQ(table.Records()[0]->Title, u"Rates of Return"_s);
        ASSERT_EQ(table.Records()[0]->Values().Count(), 1);
        // The header of a payout table shows the balance the payments start from, so it has to
        // agree with the cell of the retirement block for the same rate.
        EXPECT_EQ(table.Records()[0]->Values()[0]->DisplayValue, FormatCurrencyText(balance, 0));
        EXPECT_EQ(table.Records()[1]->Title, u"3%"_s);
        EXPECT_EQ(table.Records()[2]->Title, u"5%"_s);
        ASSERT_EQ(table.Records()[1]->Values().Count(), 1);
        ASSERT_EQ(table.Records()[2]->Values().Count(), 1);
        const double low = table.Records()[1]->Values()[0]->Value;
        const double high = table.Records()[2]->Values()[0]->Value;
        EXPECT_GT(low, 0);
        EXPECT_GT(high, low);
        EXPECT_TRUE(table.Records()[1]->Values()[0]->DisplayValue.startsWith(u'$'));
        EXPECT_FALSE(table.Records()[2]->Values()[0]->DisplayValue.startsWith(u'$'));
        firstRate[m] = low;
    }
    // Keeping the balance pays the interest only: about 3% of it a year.
    EXPECT_LT(firstRate[1], firstRate[0]);
    // The payout is a monthly amount, hence the factor 12. The tolerance is a tenth of the yearly
    // interest: a balance of $100,000 should pay about $3,000 a year, and anything from $2,700 to
    // $3,300 passes.
    EXPECT_NEAR(firstRate[1] * 12, balance * 0.03, balance * 0.003);
    // The case is left as it was: no balance kept.
    EXPECT_EQ(Account().AmortizeEndingBalance(), Currency());
}

// The pre-tax share of the maximum is the pre-tax level divided by the sum of both levels: 6 and 2
// give 6 / 8, or 75%. Levels of 0 and 0 have no ratio, and the maximum is then split evenly.
TEST_F(BatchProjectionsTest, AQuickMaxColumnWithTheRothAccountSplitsTheMaximumByItsLevels)
{
    Employer.HiddenFields().SetHideTSARoth(false);
    Layout->Paycheck().RothAct.Include1 = true;
    Layout->Paycheck().RothAct.IncFundOption = bpraicoSplitValue;
    SetRates({6});
    const struct
    {
        double PreTax;
        double Roth;
        double PreTaxShare;
    } cases[] = {{0, 0, 50}, {6, 2, 75}};
    for (const auto& c : cases)
    {
        Client.AccumGroup().Clear();
        Client.Columns().Clear();
        AddColumn(u"Quick Max"_s, c.PreTax, c.Roth, bpptMax);
        Project();
        ASSERT_TRUE(Client.RothIncludeProj);
        // The share is not part of a table cell. It is read from the account in the case, which
        // still holds the split of the single column after the run.
        EXPECT_DOUBLE_EQ(Account().PreTaxPercentOfMax(), c.PreTaxShare) << c.PreTax << "/" << c.Roth;
        ASSERT_NE(RetireRow(6), nullptr);
        EXPECT_GT(RetireRow(6)->Values()[0]->Value, 20000);
    }
}

TEST_F(BatchProjectionsTest, IncreasesRaiseTheCurrentAndTheAutoIncColumnsButNoOther)
{
    // The participant's own 1% a year for four years on the current
    // contribution; the layout's 1% a year on the "Auto-Inc." column. A
    // plain column at the same level is the baseline of both.
    Client.PreTaxAutoInc().SetMethod(sadimIncContribValue);
    Client.PreTaxAutoInc().IncPercent1 = 1;
    Client.PreTaxAutoInc().SetLimitMethod(saditYears);
    Client.PreTaxAutoInc().IncYears = 4;
    TBPPaycheckOptions& options = Layout->Paycheck();
    options.AllowAutoIncOnCurrContrib = true;
    options.ShowAnnualIncrease = true;
    options.AutoIncAct = bpaiaBoth;
    options.AnnualIncPercent = 1;
    options.IncContribForYears = true;
    options.NumYearsIncContrib = 4;
    options.AutoIncHasMaxContrib = false;
    SetRates({6});
    // The three columns start from the same 5%, so differences in the row come from the increases.
    // Their order fixes the indexes used below: 0 current, 1 plain, 2 automatic increase.
    AddColumn(u"Current"_s, 5, 0, bpptCurrent);
    AddColumn(u"5%"_s, 5, 0, bpptNormal);
    AddColumn(u"Auto-Inc."_s, 5, 0, bpptIncrease);
    Project();
    const TBPAccumRecord* row = RetireRow(6);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->Values().Count(), 3);
    const double current = row->Values()[0]->Value;
    const double plain = row->Values()[1]->Value;
    const double autoInc = row->Values()[2]->Value;
    EXPECT_GT(current, plain);
    EXPECT_GT(autoInc, plain);
    // Both raise the same level by the same steps.
    EXPECT_NEAR(current, autoInc, 1);
    // Four steps of 1% of the $78,000 pay over the five years: at least
    // 1% + 2% + 3% + 4% of a year's pay more paid in, at most 4% more in
    // every year, with at most five years of growth on top.
    EXPECT_GT(current - plain, 78000 * 0.10);
    // The lower bound is $7,800. The upper one is $21,060: 4% more in five years is 20% of a
    // year's pay, and 1.35 is just above e^0.3, the most that five years at 6% can add.
    EXPECT_LT(current - plain, 78000 * 0.20 * 1.35);
}

// Creates the case and runs the projections in two steps, unlike Project(), so that the
// contribution method can be read in between.
TEST_F(BatchProjectionsTest, TheAccountsContributionMethodIsRestoredAfterTheProjections)
{
    Layout->Paycheck().ContribMethod = BPContribMethodDollar;
    SetRates({6});
    AddColumn(u"$150.00"_s, 150, 0, bpptNormal);
    Calculator = std::make_unique<TBPClientCalculator>(*Layout, Printing, &PensionConfig);
    Case = Calculator->CreateCase(Client, Paycheck);
    // The new case is on percent of pay even though the layout works in dollars. This check makes
    // the one after the run meaningful: the $150 column is given in the other unit, and the
    // account must still end up on percent.
    ASSERT_EQ(Account().ContribMethod(), radmPercentOfPay);
    Calculator->RunProjectionsForClient(*Case, Paycheck, Client);
    EXPECT_EQ(Account().ContribMethod(), radmPercentOfPay);
    ASSERT_NE(RetireRow(6), nullptr);
    // $150 a check for five years is more than $19,500 paid in.
    EXPECT_GT(RetireRow(6)->Values()[0]->Value, 20000 * std::pow(1.06, 5) + 150 * 26 * 5);
}

// Looks at the case before anything is projected. Pay per check comes from the paycheck, the raise
// check number from the employer, and the dates, ages and raises from the client.
TEST_F(BatchProjectionsTest, TheCaseTakesThePayTheDatesAndThePlanOfTheParticipant)
{
    Employer.SetRaiseCheckNo(14);
    Client.Raises = 2.5;
    Client.DOE = EncodeDate(2001, 9, 1);
    TBPClientCalculator calc(*Layout, Printing, &PensionConfig);
    std::unique_ptr<TRetireCalcs> projection = calc.CreateCase(Client, Paycheck);
    auto& person = dynamic_cast<TRetirePerson&>(*projection->Client());
    EXPECT_FALSE(projection->HasSpouse());
    EXPECT_EQ(person.PayPerYear(), 26);
    EXPECT_EQ(person.PayrollIncome(), Currency(3000));
    EXPECT_EQ(person.Raises(), 2.5);
    EXPECT_EQ(person.RaiseCheckNo(), 14);
    EXPECT_EQ(person.DOB(), EncodeDate(1966, 12, 1));
    EXPECT_EQ(person.DOE(), EncodeDate(2001, 9, 1));
    EXPECT_EQ(person.RetireAgeInt(), 65);
    EXPECT_EQ(person.RetireMonth(), 12);
    EXPECT_EQ(person.RetireLifeExpectMethod(), lemAge);
    EXPECT_DOUBLE_EQ(person.RetireLifeExpectAgeData(), 90);
    // The layout has a single inflation rate, among the payout options, and it serves the years
    // before retirement as well as those after it.
    EXPECT_EQ(projection->RetireInflation(), Layout->Payout().InflationRate);
    EXPECT_EQ(projection->PreRetireInflation(), Layout->Payout().InflationRate);
    TDCAccount* act = person.DCAct();
    ASSERT_NE(act, nullptr);
    EXPECT_EQ(act->ContribMethod(), radmPercentOfPay);
    EXPECT_DOUBLE_EQ(act->ElectivePercent(), 5);
    EXPECT_EQ(act->ActBalance(), Currency(20000));
    // The account starts out on this payout method although the fixture has switched off the
    // layout's payout methods.
    EXPECT_EQ(act->OwnPayoutMethod(), rpmAmortizeWithInflation);
    EXPECT_FALSE(act->AllowRothAct());
}

// The extra income must be counted once. Paid on all 26 checks, it is added to the pay, $3,000 +
// $200, and the separate amount is zero. Paid on some checks, it stays out of the pay and is
// listed with the numbers of those checks.
TEST_F(BatchProjectionsTest, AdditionalIncomeJoinsThePayOnEveryCheckOrIsPaidOnItsOwnChecks)
{
    Employer.SetAddIncomeSubjectToRetCont(true);
    Paycheck.SetAddIncome(Currency(200));
    TBPClientCalculator calc(*Layout, Printing, &PensionConfig);
    {
        std::unique_ptr<TRetireCalcs> projection = calc.CreateCase(Client, Paycheck);
        auto& person = dynamic_cast<TRetirePerson&>(*projection->Client());
        // No schedule has been set yet, and this counts as additional income on all 26 checks.
        ASSERT_EQ(Employer.CountActiveAddIncome(), 26);
        EXPECT_EQ(person.PayrollIncome(), Currency(3200));
        EXPECT_EQ(person.AddIncome(), Currency());
    }
    // Only on the first check of the year.
    QString schedule(26, u'F');
    // The schedule is a string with one letter per check, T for paid and F for not. Index 0 is the
    // first check, and the case lists it as check number 1.
    schedule[0] = u'T';
    Employer.SetScheduleAddIncome(schedule);
    ASSERT_EQ(Employer.CountActiveAddIncome(), 1);
    std::unique_ptr<TRetireCalcs> projection = calc.CreateCase(Client, Paycheck);
    auto& person = dynamic_cast<TRetirePerson&>(*projection->Client());
    EXPECT_EQ(person.PayrollIncome(), Currency(3000));
    EXPECT_EQ(person.AddIncome(), Currency(200));
    ASSERT_EQ(person.AddIncomeSchedule().Count(), 1);
    EXPECT_EQ(person.AddIncomeSchedule()[0], 1);
}

// Being hidden by the employer overrules the rest, even a balance of $1,000. If shown, the account
// appears when zero fields are not hidden or when it has a balance. Failing both, it takes
// Include1 together with bpraicoSplitValue; the other two options do not bring it in.
TEST_F(BatchProjectionsTest, TheRothAccountIsIllustratedWhenShownAndUsedOrWanted)
{
    const struct
    {
        bool Shown;
        bool HideZero;
        double RothBalance;
        bool Include;
        TBPRothActIncContribOption Option;
        bool Expected;
    } cases[] = {
        {false, false, 1000, true, bpraicoSplitValue, false},
        {true, false, 0, false, bpraicoPreTaxOnly, true},
        {true, true, 1000, false, bpraicoPreTaxOnly, true},
        {true, true, 0, false, bpraicoSplitValue, false},
        {true, true, 0, true, bpraicoSplitValue, true},
        {true, true, 0, true, bpraicoPreTaxOnly, false},
        {true, true, 0, true, bpraicoProportional, false},
    };
    for (const auto& c : cases)
    {
        Employer.HiddenFields().SetHideTSARoth(!c.Shown);
        Layout->Paycheck().HideZeroValueFields = c.HideZero;
        Layout->Paycheck().RothAct.Include1 = c.Include;
        Layout->Paycheck().RothAct.IncFundOption = c.Option;
        Client.CurrRothBalance = Currency(c.RothBalance);
        // The Roth contribution on the paycheck is held at zero, so within this table a balance is
        // the one sign that the account is in use.
        Paycheck.SetRothTSAContribConfig(pccPercent);
        Paycheck.SetRothTSAPercent(0);
        TBPClientCalculator calc(*Layout, Printing, &PensionConfig);
        EXPECT_EQ(calc.RothInIllustration(Client, Paycheck), c.Expected)
            << c.Shown << c.HideZero << c.RothBalance << c.Include << c.Option;
    }
}

// CreateCase() changes the paycheck it is given: without the Roth account both Roth percentages
// are set to zero, while the pre-tax 5% stays. A caller that needs the old values later has to
// keep or restore them itself.
TEST_F(BatchProjectionsTest, WithoutTheRothAccountThePaychecksRothContributionsAreCleared)
{
    Employer.HiddenFields().SetHideTSARoth(true);
    Paycheck.SetRothTSAContribConfig(pccPercent);
    Paycheck.SetRothTSAPercent(3);
    Paycheck.SetRoth457Percent(2);
    TBPClientCalculator calc(*Layout, Printing, &PensionConfig);
    std::unique_ptr<TRetireCalcs> projection = calc.CreateCase(Client, Paycheck);
    EXPECT_FALSE(Client.RothIncludeProj);
    EXPECT_EQ(Paycheck.RothTSAPercent(), 0);
    EXPECT_EQ(Paycheck.Roth457Percent(), 0);
    EXPECT_EQ(Paycheck.TSAPercent(), 5);
}

TEST_F(BatchProjectionsTest, APaycheckWithoutAnEmployerIsRefusedWithAMessage)
{
    Paycheck.SetEmployer(nullptr);
    TBPClientCalculator calc(*Layout, Printing, &PensionConfig);
    // Caught by hand instead of with EXPECT_THROW, because the wording of the message is checked
    // too.
    try
    {
        calc.CreateCase(Client, Paycheck);
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_TRUE(e.Message().contains(u"no employer file"_s)) << e.Message().toStdString();
    }
}

// Feeds the table builder directly, with made-up amounts, so that its filing and formatting can be
// seen without a projection. The client's columns have to exist first, since the header row takes
// its captions from them.
TEST_F(BatchProjectionsTest, CostOfWaitingValuesOfAFoundRowAreAppendedInColumnOrder)
{
    AddColumn(u"Current"_s, 5, 0, bpptCurrent);
    AddColumn(u"+1.00%"_s, 6, 0, bpptNormal);
    TBPRetireAccumGroup group(99);
    TBPClientCalculator calc(*Layout, Printing, &PensionConfig);
    // The first call creates the table for 7.5%, its header and the one-year row. The second finds
    // that row and appends to it, the third adds a two-year row, and the fourth starts another
    // table because its rate is 5%. Values are placed by order of arrival, so a caller has to go
    // through the columns in order.
    calc.AddCostToWaitValue(Client, false, -1, 1, 7.5, group);
    calc.AddCostToWaitValue(Client, false, 1234.4, 1, 7.5, group);
    calc.AddCostToWaitValue(Client, false, 2500, 2, 7.5, group);
    calc.AddCostToWaitValue(Client, true, 12.345, 1, 5, group);
    ASSERT_EQ(group.CostToWait().Count(), 2);
    const TBPAccumGroup& table = *group.CostToWait()[0];
    EXPECT_EQ(table.Title, u"The hypothetical cost in the retirement-account-value for deposits that earned 7.5% "
                           u"prior to retirement."_s);
    ASSERT_EQ(table.Records().Count(), 3);
    ASSERT_EQ(table.Records()[0]->Values().Count(), 2);
    EXPECT_EQ(table.Records()[0]->Values()[1]->DisplayValue, u"+1.00%"_s);
    const TBPAccumRecord& oneYear = *table.Records()[1];
    ASSERT_EQ(oneYear.Values().Count(), 2);
    EXPECT_EQ(oneYear.Values()[0]->DisplayValue, u"N/A"_s);
    EXPECT_EQ(oneYear.Values()[1]->DisplayValue, u"$1,234"_s);
    EXPECT_EQ(table.Records()[2]->Title, u"2 Years"_s);
    // This value is first in its row and still shows a number, so N/A above comes from the amount
    // of -1 and not from the position. The sign is missing because this is the second data row.
    EXPECT_EQ(table.Records()[2]->Values()[0]->DisplayValue, u"2,500"_s);
    EXPECT_EQ(group.CostToWait()[1]->Records()[1]->Values()[0]->DisplayValue, u"12.35%"_s);
}

namespace bpprojectionstest {
namespace {

// The whole participant on a real paycheck with withholding: $2,000 every
// two weeks, 4% into the 403(b), $42,000 in it, retiring at 65 in May 2045.
class BatchClientCalculatorTest : public TBiweeklyPaycheckTest
{
protected:
    // The base class is set up first, as the lines after it adjust its paycheck. The rest narrows
    // the layout to two columns, one rate and one waiting period, which keeps the expected counts
    // small.
    void SetUp() override
    {
        TBiweeklyPaycheckTest::SetUp();
        RegisterNeedModelClasses();
        Pay().SetDOB(EncodeDate(1980, 5, 10));
        Pay().SetTSAContribConfig(pccPercent);
        Pay().SetTSAPercent(4);
        Layout = NewBuiltInLayout(rdtNormal, -1);
        TBPPaycheckOptions& p = Layout->Paycheck();
        p.ContribMethod = BPContribMethodPercent;
        // The contribution value is an offset from the current level: with 4% paid now, the 2
        // below stands for a column at 6%.
        p.SetContribValueType(bpcvtOffset);
        p.ContribValues.Clear();
        p.ContribValues.Add(2);
        // The maximum and annual increase columns are switched off and high contributions are not
        // hidden, so the current column and the offset column are the two that remain.
        p.ShowMaxContrib = false;
        p.ShowAnnualIncrease = false;
        p.HideContribsAboveQuickMax = false;
        Layout->Projections().Rates.Clear();
        Layout->Projections().Rates.Add(true, true, 6);
        Layout->CostToWait().ShowCostToWait = true;
        Layout->CostToWait().Years.Clear();
        Layout->CostToWait().Years.Add(1);
        // The two participants differ in their balance alone, so a difference between their tables
        // can be traced to it.
        Fill(FirstClient, 42000);
        Fill(SecondClient, 9000);
    }

    // These figures have to match the paycheck: 26 checks of $2,000 make $52,000, at the same 4%.
    // The date is the one in Clock.
    void Fill(TBPClient& aClient, double aBalance)
    {
        aClient.SetToday(EncodeDate(2026, 3, 16));
        aClient.SetDOB(EncodeDate(1980, 5, 10));
        aClient.SetRetireAgeInt(65);
        aClient.SetRetireMonth(moMay);
        aClient.AnnualIncome = Currency(52000);
        aClient.CurrTSAPercent = 4;
        aClient.PayPerYear = 26;
        aClient.CurrTSABalance = Currency(aBalance);
    }

    // Every cell of the participant's accumulation and waiting tables.
    static std::vector<double> Cells(const TBPClient& aClient)
    {
        // Flattens the tables in a fixed order, group by group and row by row, with the waiting
        // tables right after the rows of the retirement block. Two results can then be compared as
        // vectors. Header cells are included; payout tables are not.
        std::vector<double> cells;
        for (const TBPAccumGroup* group : aClient.AccumGroup())
        {
            for (const TBPAccumRecord* row : group->Records())
                for (const TBPRecordValue* v : row->Values())
                    cells.push_back(v->Value);
            // The static cast relies on this test: a group for the retirement year has to be a
            // TBPRetireAccumGroup.
            if (group->IsRetireYear())
                for (const TBPAccumGroup* ctw : static_cast<const TBPRetireAccumGroup*>(group)->CostToWait())
                    for (const TBPAccumRecord* row : ctw->Records())
                        for (const TBPRecordValue* v : row->Values())
                            cells.push_back(v->Value);
        }
        return cells;
    }

    TFixedClock Clock{EncodeDate(2026, 3, 16)};
    std::unique_ptr<TBPReportLayout> Layout;
    TBPPrintingConfig Printing{nullptr};
    TPensionConfig PensionConfig{nullptr};
    TBPClient FirstClient;
    TBPClient SecondClient;
};

}   // namespace
}   // namespace bpprojectionstest

TEST_F(BatchClientCalculatorTest, AParticipantGetsTheIllustrationAndACellPerColumnInEveryProjectionRow)
{
    TBPClientCalculator calc(*Layout, Printing, &PensionConfig);
    // No columns were added by hand. Calculate() makes them from the layout and the paycheck, then
    // fills the illustration and the projections.
    calc.Calculate(FirstClient, Pay());
    ASSERT_EQ(FirstClient.Columns().Count(), 2);
    EXPECT_EQ(FirstClient.Columns()[0]->CheckType(), bpptCurrent);
    EXPECT_FALSE(FirstClient.PaycheckFields().IsEmpty());

    const auto* retire = dynamic_cast<const TBPRetireAccumGroup*>(FirstClient.AccumGroup().Retirement());
    ASSERT_NE(retire, nullptr);
    const TBPAccumRecord* row = retire->Records().Find(6, bpatNA);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->Values().Count(), 2);
    EXPECT_GT(row->Values()[0]->Value, 42000);
    EXPECT_GT(row->Values()[1]->Value, row->Values()[0]->Value);
    // Covers the header rows too. A missing cell would shift the later values of its row under the
    // wrong caption.
    for (const TBPAccumGroup* group : FirstClient.AccumGroup())
        for (const TBPAccumRecord* r : group->Records())
            EXPECT_EQ(r->Values().Count(), 2) << group->Title.toStdString() << " " << r->Title.toStdString();
    ASSERT_EQ(retire->CostToWait().Count(), 1);
    const TBPAccumRecord& wait = *retire->CostToWait()[0]->Records()[1];
    ASSERT_EQ(wait.Values().Count(), 2);
    EXPECT_EQ(wait.Values()[0]->DisplayValue, u"N/A"_s);
    EXPECT_GT(wait.Values()[1]->Value, 0);
}

TEST_F(BatchClientCalculatorTest, OneCalculatorGivesEachParticipantWhatAFreshOneGives)
{
    // A worker's calculator serves participants in turn: the second one's
    // values owe nothing to the first one's, also after a failure.
    TBPClientCalculator worker(*Layout, Printing, &PensionConfig);
    worker.Calculate(FirstClient, Pay());

    // Sets up a participant whose calculation throws part way, using the employer, the layout and
    // the calculator that the others share.
    Employer.HiddenFields().SetHideTSARoth(false);
    Layout->Paycheck().HideZeroValueFields = false;
    Layout->Paycheck().SetContribValueType(bpcvtAbsolute);
    TBPClient failing;
    Fill(failing, 1000);
    EXPECT_THROW(worker.Calculate(failing, Pay()), EBPPaycheckValuesError);
    // The settings are put back before the next participant. The reused and the fresh calculator
    // both run after this point, so they work with the same options.
    Employer.HiddenFields().SetHideTSARoth(true);
    Layout->Paycheck().HideZeroValueFields = true;
    Layout->Paycheck().SetContribValueType(bpcvtOffset);

    // The paycheck is shared by the runs and a calculation may change it, so it is set to 4%
    // before both of the runs that are compared.
    Pay().SetTSAPercent(4);
    worker.Calculate(SecondClient, Pay());
    TBPClient fresh;
    Fill(fresh, 9000);
    Pay().SetTSAPercent(4);
    TBPClientCalculator(*Layout, Printing, &PensionConfig).Calculate(fresh, Pay());
    const std::vector<double> reused = Cells(SecondClient);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(reused.empty());
    // Compared without a tolerance: the same input must give exactly the same numbers, and even a
    // tiny difference would point to something carried over.
    EXPECT_EQ(reused, Cells(fresh));
    // Shows that the comparison can tell participants apart: the first one started with $42,000
    // and not $9,000, so its cells must differ.
    EXPECT_NE(reused, Cells(FirstClient));
}
