// The decisions of the "1040 Analysis" view without widgets: the
// year-to-date totals of a paycheck of 2,000.00 every two weeks, the
// manual entries the employer hides, the bracket comparison rows, the
// values frame's texts, the income log's grid height and the window's
// start scenario and button placement. The Form 1040 case on the program's
// own tax tables is checked against the 2025 Tax Computation Worksheet
// (Form 1040 instructions, the latest year whose instructions the IRS has
// published), Section A, single: taxable income of at least 100,000 in the
// 24 % bracket is taxed at taxable income x 24 % - 7,153.00. That
// subtraction amount follows from the 2025 rate schedule (Rev. Proc.
// 2024-40, Table 3): the tax of 103,350 is 1,192.50 + 12 % x 36,550 +
// 22 % x 54,875 = 17,651.00, and 24 % x 103,350 - 17,651.00 = 7,153.00.
#include "paycalc/Pay1040Logic.h"

#include "BiweeklyPaycheckTestSupport.h"
#include "EmbeddedTaxTablesTestSupport.h"
#include "core/types/Clock.h"
#include "paycheck/Employer.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckPrompts.h"
#include "paycheck/TaxedPaycheck.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

class Pay1040YTDTest : public TBiweeklyPaycheckTest
{
protected:
    // A fixed day, so that nothing read from the clock depends on when the tests run.
    TFixedClock Clock{EncodeDate(2024, 6, 1)};
};

TEST_F(Pay1040YTDTest, NoChecksGiveZerosAndLeaveTheCheckNumberAtZero)
{
    // Gives the calculator something to add up, so that zero totals can come only from the check
    // count.
    Pay().SetAddIncome(Currency(150));
    // Negative counts must act like 0 and neither subtract checks nor move the check number.
    for (int count : {0, -1, -26})
    {
        SCOPED_TRACE(count);
        TYTDPaycheckCalculator ytd(Pay(), count);
        for (Currency c : YTDAmountsOf(ytd))
            EXPECT_EQ(c, Currency());
        EXPECT_EQ(Pay().CheckNo(), 0);
    }
}

TEST_F(Pay1040YTDTest, EachTotalFollowsItsScheduleCheckByCheck)
{
    struct Case
    {
        const char* Name;
        double AddIncome;
        // One letter a check, T where the additional income is paid; an empty schedule pays it on
        // each check. "TFT" over three checks gives 2 x 150 = 300, and "FTT" over one check gives
        // 0.
        const char* AddSchedule;
        bool Hide457;
        int Checks;
        double ExpectAddIncome;
        double Expect457;
    };
    // Three checks of 2,000.00 with a 457 deduction of 50.00 a check.
    const Case cases[] = {
        {"every check", 150, "", false, 3, 450, 150},
        {"check 2 off the schedule", 150, "TFT", false, 3, 300, 150},
        {"no additional income", 0, "", false, 3, 0, 150},
        {"negative additional income", -75, "", false, 3, 0, 150},
        {"the employer hides the 457", 150, "", true, 3, 450, 0},
        {"one check", 150, "FTT", false, 1, 0, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Employer.SetScheduleAddIncome(QString::fromLatin1(c.AddSchedule));
        Employer.HiddenFields().SetHide457(c.Hide457);
        Pay().SetAddIncome(Currency(c.AddIncome));
        Pay().SetFour57Dollar(Currency(50));
        // The schedule and the hidden flag change on the employer, not through the paycheck, so
        // the paycheck is invalidated before it is calculated again.
        Pay().Invalidate();
        const Currency perCheckTax = Pay().FedTaxCalc();
        TYTDPaycheckCalculator ytd(Pay(), c.Checks);
        EXPECT_EQ(ytd.Income(), Currency(2000) * c.Checks);
        EXPECT_EQ(ytd.AddIncome(), Currency(c.ExpectAddIncome));
        EXPECT_EQ(ytd.Four57(), Currency(c.Expect457));
        // The flat 5 % state table on what the 457 leaves.
        EXPECT_GT(ytd.StateTaxes(), Currency());
        EXPECT_GT(ytd.FederalTaxes(), Currency());
        // Additional income can make one check's tax differ from the next, so the plain product is
        // expected just for the cases of 0 and -75, where the three checks are alike.
        if (c.AddIncome <= 0 && !c.Hide457)
            EXPECT_EQ(ytd.FederalTaxes(), perCheckTax * c.Checks);
        // The calculator steps the check number on the caller's own paycheck, so it must put back
        // the 0 it found.
        EXPECT_EQ(Pay().CheckNo(), 0);
    }
}

TEST_F(Pay1040YTDTest, SummerSetAsidesLowerTheGrossIncome)
{
    TSummerPay& summer = Pay().SummerPay();
    summer.SetMethod(spsmDollar);
    summer.SetSubtractValue(100);
    summer.SetNumberOfChecks(3);
    summer.SetAfterCheckNo(20);
    Pay().SetSummerPayMethod(spmCustomValues);
    // Makes sure the set-aside is in force before the total is judged; without it four checks
    // would come to 8,000.
    ASSERT_TRUE(Pay().SummerPayActive());
    TYTDPaycheckCalculator ytd(Pay(), 4);
    // Each check counts as 2,000 less the 100 set aside, so four of them give 7,600.
    EXPECT_EQ(ytd.Income(), Currency(4 * 1900));
}

TEST_F(Pay1040YTDTest, AFailingCheckPassesOnAndPutsTheCheckNumberBack)
{
    Employer.SetPensionContribMethod(cmPensionPlan);
    // The handler lets checks 1 and 2 through and throws from check 3 on, so the failure comes
    // when the check number has already moved away from 0.
    Pay().OnGetPensionPlan = [](TPaycheck& aPaycheck, int, TPensionPlan*&) {
        if (aPaycheck.CheckNo() >= 3)
            throw std::runtime_error("plan store unavailable");
    };
    // The exception leaves the constructor, so no finished calculator exists whose destructor
    // could restore the check number. The restoring has to happen while the constructor unwinds.
    EXPECT_THROW(TYTDPaycheckCalculator(Pay(), 5), std::runtime_error);
    EXPECT_EQ(Pay().CheckNo(), 0);
}

TEST_F(Pay1040YTDTest, ManualValuesOfHiddenRowsAreStoredAsZero)
{
    Employer.HiddenFields().SetHideSec125(true);
    Employer.HiddenFields().SetHideStateTaxes(true);
    TYTDAmounts typed{};
    // Each row gets its own amount (100, 200, 300 and so on), so a value stored in the wrong row
    // shows up as a mismatch.
    for (int r = 0; r < YTDRowCount; ++r)
        typed[r] = Currency(100 * (r + 1));
    TPaycheckYTDValues values;
    AssignManualYTD(values, typed, &Employer);
    const TYTDAmounts stored = YTDAmountsOf(values);
    for (int r = 0; r < YTDRowCount; ++r)
    {
        SCOPED_TRACE(r);
        // Just the two rows hidden above may turn to zero; the others must come back as typed.
        const bool hidden = r == ytdSec125 || r == ytdStateTaxes;
        EXPECT_EQ(YTDRowHidden(&Employer, TYTDRow(r)), hidden);
        EXPECT_EQ(stored[r], hidden ? Currency() : typed[r]);
    }
}

TEST_F(Pay1040YTDTest, TheCheckNumberRunsToOneCheckBeforeTheLast)
{
    struct Case
    {
        int PayPerYear;
        int Max;
    };
    // One check a year is the lower edge, where the maximum is 0.
    for (const Case& c : {Case{26, 25}, Case{12, 11}, Case{1, 0}})
    {
        Employer.SetPayPerYear(c.PayPerYear);
        EXPECT_EQ(YTDCheckNoMaximum(Pay()), c.Max) << c.PayPerYear;
    }
}

// ---------------------------------------------------------------- brackets

TEST(Pay1040Brackets, AShorterProposedListLeavesItsExtraRowsEmpty)
{
    TTaxedPaycheckTiers current;
    // The arguments are the bracket's upper end, its rate, its width, the income taxed in it and
    // the tax. In the second bracket the width is 94,300 - 23,200 = 71,100, and 30,000 at 12 % is
    // 3,600.
    current.Add(Currency(23200), 10, Currency(23200), Currency(23200), Currency(2320));
    current.Add(Currency(94300), 12, Currency(71100), Currency(30000), Currency(3600));
    current.Add(Currency(201050), 22, Currency(106750), Currency(0), Currency(0));
    TTaxedPaycheckTiers proposed;
    proposed.Add(Currency(23200), 10, Currency(23200), Currency(20000), Currency(2000));

    TdsFedBrackets ds;
    EXPECT_EQ(ds.GetRecordCount(), 0) << "no lists";
    // Rows appear only once both lists are set. With one list even record 0 gives an invalid
    // value, so a half-filled comparison never shows.
    ds.SetCurrBracket(&current);
    EXPECT_EQ(ds.GetRecordCount(), 0) << "one list";
    EXPECT_FALSE(ds.GetValue(0, TdsFedBrackets::itRate).isValid());
    ds.SetPropBracket(&proposed);
    ds.DataChanged();
    // The three rows come from the longer list. The test stops here if the count is wrong, since
    // the cells below rely on it.
    ASSERT_EQ(ds.GetRecordCount(), 3);
    EXPECT_EQ(ds.rowCount(), 3);
    struct Cell
    {
        int Record;
        int Item;
        const char* Text;
    };
    // Proposed cells past the end of the shorter list are blank, not "$0". Record 3 and item
    // ItemCount lie just outside the grid and must also give an empty text.
    const Cell cells[] = {
        {0, TdsFedBrackets::itRate, "10.00%"},          {2, TdsFedBrackets::itRate, "22.00%"},
        {1, TdsFedBrackets::itHigh, "$94,300"},         {2, TdsFedBrackets::itBracketIncome, "$106,750"},
        {1, TdsFedBrackets::itCurrTaxable, "$30,000"},  {1, TdsFedBrackets::itCurrTaxes, "$3,600"},
        {0, TdsFedBrackets::itPropTaxable, "$20,000"},  {1, TdsFedBrackets::itPropTaxable, ""},
        {2, TdsFedBrackets::itPropTaxes, ""},           {3, TdsFedBrackets::itRate, ""},
        {0, TdsFedBrackets::ItemCount, ""},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(ds.DisplayText(c.Record, c.Item), QString::fromLatin1(c.Text)) << c.Record << ' ' << c.Item;
    // The current taxable column adds 23,200 + 30,000 + 0 and its taxes 2,320 + 3,600. The
    // proposed footer has a single row to add, 2,000.
    EXPECT_EQ(ds.FooterSum(TdsFedBrackets::itCurrTaxable), Currency(53200));
    EXPECT_EQ(ds.FooterSum(TdsFedBrackets::itCurrTaxes), Currency(5920));
    EXPECT_EQ(ds.FooterSum(TdsFedBrackets::itPropTaxes), Currency(2000));

    // A longer proposed list gives the bracket columns.
    ds.SetCurrBracket(&proposed);
    // With the lists swapped, record 2 exists in the proposed list alone, so its upper end has to
    // be read from there, while the current columns of records 1 and 2 have nothing to show.
    ds.SetPropBracket(&current);
    EXPECT_EQ(ds.DisplayText(2, TdsFedBrackets::itHigh), u"$201,050"_s);
    EXPECT_EQ(ds.DisplayText(1, TdsFedBrackets::itCurrTaxable), QString());
    // The scenario's caption names the proposed columns; the bracket and current columns keep
    // their own band names.
    ds.SetProposedBand(u"Whole Year"_s);
    EXPECT_EQ(FedBracketBand(ds, TdsFedBrackets::itHigh), u"Bracket"_s);
    EXPECT_EQ(FedBracketBand(ds, TdsFedBrackets::itCurrTaxes), u"Current"_s);
    EXPECT_EQ(FedBracketBand(ds, TdsFedBrackets::itPropTaxable), u"Whole Year"_s);
}

// ---------------------------------------------------------------- small decisions

TEST(Pay1040Decisions, RefundsRoundToWholeDollarsTiesToEven)
{
    struct Case
    {
        double Refund;
        int Dollars;
    };
    // A half goes to the even neighbour: 1,234.50 falls to 1,234 while 1,235.50 rises to 1,236,
    // and negative refunds mirror this. 1,234.51 is past the half and rounds up.
    for (const Case& c : {Case{1234.50, 1234}, Case{1235.50, 1236}, Case{1234.51, 1235}, Case{-1234.50, -1234},
                          Case{-1235.50, -1236}, Case{-0.49, 0}, Case{0, 0}})
        EXPECT_EQ(RoundRefundToDollars(Currency(c.Refund)), c.Dollars) << c.Refund;
}

TEST(Pay1040Decisions, IncomeLogGridHeight)
{
    struct Case
    {
        int Records;
        bool Footer;
        int Height;
    };
    // Header 20, footer 22, rows of 18.
    for (const Case& c : {Case{0, true, 20 + 22 + 32}, Case{3, true, 20 + 2 + 22 + 180}, Case{10, false, 22 + 180},
                          Case{12, true, 44 + 216}, Case{40, true, 44 + 270}})
        EXPECT_EQ(IncomeLogGridHeight(20, 22, c.Footer, 18, c.Records), c.Height) << c.Records;
}

TEST(Pay1040Decisions, TheProposalStartsOnTheSetScenario)
{
    struct Case
    {
        T1040InitialIll Setting;
        TPaycheckIllustrationType Active;
        TPaycheckIllustrationType Start;
    };
    // The active paycheck matters only under tfiiActivePaycheck, where the current paycheck gives
    // way to the first proposal because a proposal cannot start on it. The last three cases name a
    // scenario that wins over the active one.
    const Case cases[] = {
        {tfiiActivePaycheck, pitCurrent, pitProposed1}, {tfiiActivePaycheck, pitProposed2, pitProposed2},
        {tfiiActivePaycheck, pitMaximum, pitMaximum},   {tfiiWholeYear, pitProposed2, pitWholeYear},
        {tfiiPartialYear, pitCurrent, pitPartialYear},  {tfiiProposed1, pitMaximum, pitProposed1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Initial1040Scenario(c.Setting, c.Active), c.Start) << int(c.Setting) << ' ' << int(c.Active);
}

TEST(Pay1040Decisions, ButtonsMoveOnlyForMoreThanFivePixels)
{
    // Half of the space left over: (1024 - 160) / 2 = 432. A width of 1025 leaves 432.5, cut to
    // 432, and a window narrower than the buttons gives a negative left edge.
    EXPECT_EQ(Centred1040ButtonLeft(1024, 160), 432);
    EXPECT_EQ(Centred1040ButtonLeft(1025, 160), 432);
    EXPECT_EQ(Centred1040ButtonLeft(100, 160), -30);
    struct Case
    {
        int Left;
        int X;
        bool Moves;
    };
    // A distance of exactly 5 stays put and 6 moves, to either side.
    for (const Case& c : {Case{432, 437, false}, Case{432, 427, false}, Case{432, 438, true}, Case{432, 426, true}})
        EXPECT_EQ(Move1040Button(c.Left, c.X), c.Moves) << c.Left << ' ' << c.X;
    // Fewer allowances mean more tax withheld from each check, and so a larger refund at the
    // year's end.
    EXPECT_EQ(AllowanceChangeForRefund(frcIncrease), -1) << "more refund: one allowance less";
    EXPECT_EQ(AllowanceChangeForRefund(frcDecrease), 1);
}

TEST(Pay1040Decisions, AmountsAboveTheLargestAreCapped)
{
    // The limit itself counts as capped; one cent below it does not.
    EXPECT_TRUE(Fed1040AmountCapped(10000000));
    EXPECT_TRUE(Fed1040AmountCapped(12000000));
    EXPECT_FALSE(Fed1040AmountCapped(9999999.99));
    EXPECT_FALSE(Fed1040AmountCapped(-12000000)) << "a loss is not capped";
    // Currency holds ten-thousandths in an integer, so 9,999,999.99 is 99,999,999,900 raw.
    // Comparing the raw value shows that no cent was lost on the way from the double.
    EXPECT_EQ(Fed1040Money(9999999.99), Currency::FromRaw(99999999900));
}

// ---------------------------------------------------------------- the Form 1040 case

class Pay1040CaseTest : public EmbeddedTaxTablesTest
{
protected:
    void SetUp() override
    {
        EmbeddedTaxTablesTest::SetUp();
        Employer.SetWithholdingTable(wtBiWeekly);
        Employer.SetPayPerYear(26);
        // The braces set every pointer to null, so the entries outside csClient stay empty.
        TPaycheckCalcs checks{};
        for (int i = 0; i < PaycheckIllustrationTypeCount; ++i)
        {
            Holders[i] = std::make_unique<TPaycheck>();
            Holders[i]->SetEmployer(&Employer);
            Holders[i]->SetIncome(Currency(5000));
            Holders[i]->SetFedStatus(u"S"_s);
            // Calcs receives bare pointers while Holders keeps ownership, so the paychecks must
            // outlive it. Each scenario has its own paycheck, and all start out equal.
            checks[csClient][i] = Holders[i].get();
        }
        Calcs = std::make_unique<TFed1040Calcs>(checks);
        Calcs->SetFedStatusAbbr(u"S"_s);
    }
    void TearDown() override
    {
        // Calcs goes first, while the paychecks it points to still exist.
        Calcs.reset();
        for (auto& p : Holders)
            p->SetEmployer(nullptr);
    }

    // The return takes its tax year from this clock, and the amounts worked by hand below hold for
    // 2025.
    TFixedClock Clock{EncodeDate(2025, 3, 3)};
    TEmployer Employer;
    std::array<std::unique_ptr<TPaycheck>, PaycheckIllustrationTypeCount> Holders;
    std::unique_ptr<TFed1040Calcs> Calcs;
};

TEST_F(Pay1040CaseTest, ASingleFilersTaxFollowsTheTaxComputationWorksheet)
{
    // 26 checks of 5,000.00 = 130,000 of wages, 1,000 of interest;
    // itemized deductions of 8,000 fall below the 2025 standard deduction
    // for a single filer (15,750, Public Law 119-21), which applies:
    // taxable income 115,250; tax 115,250 x 24 % - 7,153.00 = 20,507.00.
    Calcs->AddIncome().SetInterest(Currency(1000));
    Calcs->ScheduleA().SetMortgage(Currency(8000));
    TFed1040Return& current = Calcs->GetReturn(pitCurrent);
    // The expected amounts belong to the 2025 tables, so a different year would make the rest of
    // the test meaningless.
    ASSERT_EQ(current.TaxYear(), 2025);
    EXPECT_EQ(current.TotalWages(), Currency(130000));
    // The total shows the deduction that applies, not the 8,000 entered.
    EXPECT_EQ(current.SchedATotal(), Currency(15750));
    EXPECT_EQ(current.NetTaxable(), Currency(115250));
    EXPECT_EQ(current.TaxDue(), Currency(20507));

    const TFed1040Case c = Fed1040Case(*Calcs, pitProposed1);
    ASSERT_TRUE(c.Current.Set);
    const auto& t = c.Current.Text;
    EXPECT_EQ(t[f1040TotalWages], u"$130,000"_s);
    EXPECT_EQ(t[f1040AddIncome], u"$1,000"_s);
    EXPECT_EQ(t[f1040ScheduleA], u"$15,750"_s);
    EXPECT_EQ(t[f1040NetTaxable], u"$115,250"_s);
    EXPECT_EQ(t[f1040TaxDue], u"$20,507"_s);
    EXPECT_EQ(t[f1040Exemptions], u"N/A"_s);
    // The current column is the base of the comparison, so it has no change in refund to show.
    EXPECT_EQ(t[f1040ChangeInRefund], QString());
    // The 24 % bracket spans 103,350 to 197,300 (93,950); 11,900 fall in it,
    // taxed 2,856.
    EXPECT_EQ(t[f1040TopBracket], u"24%"_s);
    EXPECT_EQ(t[f1040TopIncome], u"$11,900"_s);
    EXPECT_EQ(t[f1040TopTaxes], u"$2,856"_s);
    // The part of the bracket still unused: 93,950 - 11,900 = 82,050.
    EXPECT_EQ(t[f1040TopUnrealized], u"$82,050"_s);
    // The share of the whole tax that falls in the top bracket: 2,856 / 20,507 = 13.9 %.
    EXPECT_EQ(t[f1040TopPercentOfTaxation], u"13.9%"_s);
    EXPECT_EQ(t[f1040TopPercentChange], u"N/A"_s) << "the current column has no change";
    // The proposal is a copy of the current paycheck: no change at all.
    EXPECT_EQ(c.Proposed.Text[f1040TaxDue], u"$20,507"_s);
    EXPECT_EQ(c.Proposed.Text[f1040ChangeInRefund], u"$0"_s);
    EXPECT_EQ(c.Proposed.Text[f1040TopPercentChange], u"0%"_s);
    EXPECT_EQ(c.RefundEditorValue, RoundRefundToDollars(current.Refund()));

    // A higher proposed pay: more tax and a smaller refund.
    Holders[pitProposed1]->SetIncome(Currency(5500));
    // The income was set on the paycheck directly, so Calcs has to be told to drop its earlier
    // results.
    Calcs->Invalidate();
    const TFed1040Case more = Fed1040Case(*Calcs, pitProposed1);
    // 26 x 5,500 = 143,000; with the 1,000 of interest and less 15,750 that leaves 128,250
    // taxable.
    EXPECT_EQ(more.Proposed.Text[f1040TotalWages], u"$143,000"_s);
    // 128,250 x 24 % - 7,153.00 = 23,627.00: 15.2 % more than 20,507.
    EXPECT_EQ(more.Proposed.Text[f1040TaxDue], u"$23,627"_s);
    // Compares the whole tax due, not the part in the top bracket: 3,120 more on 20,507.
    EXPECT_EQ(more.Proposed.Text[f1040TopPercentChange], u"15.2%"_s);
    EXPECT_EQ(more.Current.Text[f1040TaxDue], u"$20,507"_s) << "the current column stays";
}

TEST_F(Pay1040CaseTest, AnEditAfterTheClockTurnsTheYearRecalculatesByTheNewYearsTables)
{
    // A year of checks reads the clock once; that date must not outlive
    // the calculation.
    TFed1040Return& current = Calcs->GetReturn(pitCurrent);
    TPaycheck& check = *Holders[pitCurrent];
    struct TCase
    {
        TDateTime Today;
        int Year;
        Currency Interest;
    };
    // Two days on either side of the year's end. The second pass must drop everything the first
    // one worked out for 2025.
    for (const TCase& c : {TCase{EncodeDate(2025, 12, 31), 2025, Currency(100)},
                           TCase{EncodeDate(2026, 1, 2), 2026, Currency(200)}})
    {
        SCOPED_TRACE(c.Year);
        Clock.Set(c.Today);
        // The interest differs in each pass because the edit is what sets off the new calculation;
        // nothing here calls Invalidate.
        Calcs->AddIncome().SetInterest(c.Interest);
        ASSERT_EQ(current.TaxYear(), c.Year);
        const Currency withheld = current.TaxWithheld();
        EXPECT_EQ(check.PayYear(), c.Year);
        // Stops the test before the next line would follow a null pointer.
        ASSERT_NE(check.FederalWithholding().TaxYear(), nullptr);
        EXPECT_EQ(check.FederalWithholding().TaxYear()->Description(), QString::number(c.Year));
        // Every check of the year withheld by that year's tables.
        EXPECT_EQ(withheld, check.FedTaxCalc() * 26);
        EXPECT_EQ(Fed1040Case(*Calcs, pitProposed1).Current.Text[f1040TaxWithheld], Fed1040MoneyText(withheld));
    }
}

TEST_F(Pay1040CaseTest, NoTaxedIncomeLeavesTheTopBracketAtNA)
{
    for (auto& p : Holders)
        p->SetIncome(Currency(100));
    Calcs->Invalidate();
    const TFed1040Case c = Fed1040Case(*Calcs, pitProposed2);
    // Net taxable income is shown as a negative amount rather than raised to zero, and with
    // nothing taxed there is no top bracket to describe.
    EXPECT_EQ(c.Current.Text[f1040NetTaxable].left(2), u"-$"_s);
    for (TFed1040Line line : {f1040TopBracket, f1040TopIncome, f1040TopPercentOfIncome, f1040TopTaxes,
                              f1040TopPercentOfTaxation, f1040TopUnrealized, f1040TopPercentChange})
    {
        EXPECT_EQ(c.Current.Text[line], u"N/A"_s) << line;
        EXPECT_EQ(c.Proposed.Text[line], u"N/A"_s) << line;
    }
    EXPECT_FALSE(c.ShowSaversCredit);
}

TEST_F(Pay1040CaseTest, TheYearToDateOptionByScenario)
{
    struct Case
    {
        int CheckNo;
        TPaycheckIllustrationType Scenario;
        bool Box;
        bool Note;
        const char* Text;
    };
    const char* uses = "Note: Values below use the Year-To-Date information entered.";
    const char* not_ = "Note: Values below do NOT use the Year-To-Date information entered.";
    // With check number 0 neither the box nor the note appears. Once a check number is entered,
    // the whole and partial year get the note and the proposals and maximum get the box. Of the
    // two notes shown, just the partial year says the entered values are used.
    const Case cases[] = {
        {0, pitWholeYear, false, false, not_}, {0, pitProposed1, false, false, not_},
        {4, pitWholeYear, false, true, not_},  {4, pitPartialYear, false, true, uses},
        {4, pitProposed1, true, false, not_},  {4, pitMaximum, true, false, not_},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.CheckNo << ' ' << int(c.Scenario));
        Calcs->ClientYTDValues().SetCheckNo(c.CheckNo);
        const TFed1040YTDOption o = Fed1040YTDOptionFor(*Calcs, c.Scenario);
        EXPECT_EQ(o.CheckBoxVisible, c.Box);
        EXPECT_EQ(o.NoteVisible, c.Note);
        // The text matters only where the note is visible, so the other rows' texts are not
        // compared.
        if (c.Note)
            EXPECT_EQ(o.NoteText, QString::fromLatin1(c.Text));
    }
}

TEST_F(Pay1040CaseTest, ThePartialAndWholeYearFollowTheActiveTakeHomePay)
{
    // Single, 5,000.00 every two weeks: the 2025 withholding tables keep
    // back less than the year's tax is, so the current return owes.
    Calcs->AddIncome().SetBusiness(Currency(20000));
    // The solver chooses its method by the current refund, so each half of the test first confirms
    // which side it is on.
    ASSERT_LE(Calcs->GetReturn(pitCurrent).Refund(), Currency());
    Holders[pitProposed1]->SetTSADollar(Currency(300));
    // The target is the pay left by a check with 300 of TSA. The solved checks are otherwise equal
    // to it, so matching the target must lead back to a TSA of about 300.
    const Currency thp = Holders[pitProposed1]->THP();
    Solve1040Scenarios(*Calcs, *Holders[pitWholeYear], *Holders[pitPartialYear], thp);
    for (TPaycheckIllustrationType t : {pitWholeYear, pitPartialYear})
    {
        SCOPED_TRACE(int(t));
        // The solver closes in on the target, so the result may be off by two cents.
        EXPECT_NEAR(Holders[t]->THP().ToDouble(), thp.ToDouble(), 0.02);
        EXPECT_NEAR(Holders[t]->TSADollarCalc().ToDouble(), 300, 1) << "solved by the pre-tax TSA";
    }
    EXPECT_EQ(Holders[pitCurrent]->TSADollarCalc(), Currency()) << "the current paycheck stays";

    // With a refund the refund is factored into the withholding instead:
    // the take-home pay holds and the refund goes toward nothing.
    Calcs->AddIncome().SetBusiness(Currency());
    // Payments made outside the paychecks turn the balance into a refund without touching the
    // take-home pay.
    Calcs->SetQuarterlyPayments(Currency(8000));
    ASSERT_GT(Calcs->GetReturn(pitCurrent).Refund(), Currency(1000));
    // Read after the payments are set and before solving, so the drop checked below comes from the
    // solver alone.
    const Currency before = Calcs->GetReturn(pitWholeYear).Refund();
    Solve1040Scenarios(*Calcs, *Holders[pitWholeYear], *Holders[pitPartialYear], thp);
    EXPECT_LT(Calcs->GetReturn(pitWholeYear).Refund(), before);
    EXPECT_NEAR(Holders[pitWholeYear]->THP().ToDouble(), thp.ToDouble(), 0.02);
}

TEST_F(Pay1040CaseTest, AmountListsGoIntoTheModelAndTheirTotalsFollowTheStatus)
{
    // A capital loss lowers the additional income.
    QList<Currency> add = Fed1040Amounts(*Calcs, falAddIncome);
    // Amounts are addressed by position from here on, so a list of another length would put them
    // in the wrong fields.
    ASSERT_EQ(add.size(), 11);
    add[0] = Currency(500);    // interest
    add[5] = Currency(-3000);  // capital loss
    SetFed1040Amounts(*Calcs, falAddIncome, add);
    // Reads the loss back through its named field, which proves that position 5 is capital gains.
    EXPECT_EQ(Calcs->AddIncome().CapitalGains(), Currency(-3000));
    // 500 - 3,000 = -2,500: losses count against the total instead of being treated as zero.
    EXPECT_EQ(Fed1040AmountsTotal(add), Currency(-2500));
    EXPECT_EQ(Fed1040ListTotal(*Calcs, falAddIncome, u"S"_s), Currency(-2500));
    // Teacher expenses above the 250 a teacher the caption names are kept.
    QList<Currency> adj = Fed1040Amounts(*Calcs, falAdjIncome);
    adj[9] = Currency(900);
    SetFed1040Amounts(*Calcs, falAdjIncome, adj);
    EXPECT_EQ(Calcs->AdjIncome().TeacherJobExpenses(), Currency(900));
    // A list of the wrong length changes nothing.
    SetFed1040Amounts(*Calcs, falAdjIncome, {Currency(1)});
    // Had the short list been accepted in part, its amount of 1 could have landed in a field such
    // as this one.
    EXPECT_EQ(Calcs->AdjIncome().IRA(), Currency());

    // Itemized 20,000: above the single standard deduction, below the joint.
    QList<Currency> schA = Fed1040Amounts(*Calcs, falScheduleA);
    ASSERT_EQ(schA.size(), 12);
    schA[3] = Currency(20000);
    SetFed1040Amounts(*Calcs, falScheduleA, schA);
    // The larger of the itemized amount and the standard deduction wins: 20,000 beats the single
    // filer's 15,750 but not the joint 31,500, which is twice that.
    EXPECT_EQ(Fed1040ListTotal(*Calcs, falScheduleA, u"S"_s), Currency(20000));
    EXPECT_EQ(Fed1040ListTotal(*Calcs, falScheduleA, u"M"_s), Currency(31500));
    for (TFed1040AmountList list : {falAddIncome, falAdjIncome, falScheduleA})
        EXPECT_EQ(Fed1040Amounts(*Calcs, list).size(), Fed1040AmountRows(list).size());
}

}   // namespace
