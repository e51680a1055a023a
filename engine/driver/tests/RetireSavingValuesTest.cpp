// The savings-gap driver: the withdrawal loop (required income, requests in
// priority order, even distributions, the side fund, year-end RMDs,
// transfers), the summaries, the getters that recalculate when out of date,
// and what a failed run leaves behind.
#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/DriverTestSupport.h"

#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireActDistMgr.h"
#include "engine/rules/RetireActMsgs.h"
#include "engine/rules/RetireCalcSettings.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the month-by-month withdrawal run, mostly through scripted accounts whose balance and
// fixed payment are given, so that results can be worked out by hand. Settings go in first; the
// first read of the table runs the projection, and later reads return the same results until a
// change marks them out of date. Row 0 is the retirement start, 31 January 2030, which has no
// need, so row n is the nth month that must be paid for. Later tests turn to failing runs,
// summaries, real savings and pension accounts, and a copied case.
class SavingValues : public ::testing::Test
{
protected:
    TDriverCase C;
    // Goes through C.Months() on each call, so a change that marked the results out of date is
    // calculated first instead of a stale row being read.
    TRetireValuesTimePeriod& Month(int aIndex) { return *C.Months().Items(aIndex); }
};

// ------------------------------------------------------------ the table

TEST_F(SavingValues, TheTableRunsFromRetirementToLifeExpectancyWithTheNeedOfEveryMonth)
{
    C.SetNeed(Money(1000));
    TRetireValuesMonthlyMonies& months = C.Months();
    // Fatal on a mismatch, because the lines below index into the table.
    ASSERT_EQ(months.Count(), C.Calcs->RetireMonthCount());
    EXPECT_DATE(months.Items(0)->Date(), EncodeDate(2030, 1, 31));
    // Rows fall on month ends, so the one after 31 January is 28 February, not a date carried over
    // into March.
    EXPECT_DATE(months.Items(1)->Date(), EncodeDate(2030, 2, 28));
    // The retirement-start row holds no need; every month end after it does.
    EXPECT_EQ(months.Items(0)->TotalNeed(), Money(0));
    for (int i = 1; i < months.Count(); ++i)
        EXPECT_EQ(months.Items(i)->TotalNeed(), Money(1000)) << i;
}

// ----------------------------------------------------- requests by order

TEST_F(SavingValues, NeedIsAskedOfTheAccountsInOrderAndWhatNoneCanPayIsAShortfall)
{
    // The two accounts hold 2,500 together, which covers two and a half months of need. The start
    // row asks for nothing, so both balances are still whole when month 1 begins.
    TScriptedAct& a = C.AddAct(u"A"_s, Money(1500));
    TScriptedAct& b = C.AddAct(u"B"_s, Money(1000));
    C.SetNeed(Money(1000));

    // Month 1: A pays the whole need; month 2: A's last 500, B the rest;
    // month 3: B's last 500 and 500 short; then 1,000 short every month.
    EXPECT_EQ(C.IncomeOf(Month(1), a), Money(1000));
    EXPECT_EQ(C.IncomeOf(Month(1), b), Money(0));
    EXPECT_EQ(C.IncomeOf(Month(2), a), Money(500));
    EXPECT_EQ(C.IncomeOf(Month(2), b), Money(500));
    EXPECT_EQ(Month(2).Shortfall(), Money(0));
    EXPECT_EQ(C.IncomeOf(Month(3), b), Money(500));
    EXPECT_EQ(Month(3).Shortfall(), Money(500));
    EXPECT_EQ(Month(4).Shortfall(), Money(1000));
    // The balances the table shows follow the draws.
    EXPECT_EQ(Month(1).BalanceByAccount(&a), Money(500));
    EXPECT_EQ(Month(2).BalanceByAccount(&b), Money(500));
    EXPECT_EQ(Month(3).BalanceByAccount(&b), Money(0));
    EXPECT_TRUE(C.Values().HasShortfall());
}

TEST_F(SavingValues, EvenDistributionsShareTheNeedByBalanceInWholeDollars)
{
    // The balances add up to 200,000, so A holds half and B and C a quarter each: 500, 250 and 250
    // of the 1,000.
    TScriptedAct& a = C.AddAct(u"A"_s, Money(100000));
    TScriptedAct& b = C.AddAct(u"B"_s, Money(50000));
    TScriptedAct& c = C.AddAct(u"C"_s, Money(50000));
    C.SetNeed(Money(1000));
    // This setter does not mark the results out of date, so it has to come before the first read;
    // after one, the old table would stand.
    C.Values().SetEvenDistributions(true);

    EXPECT_EQ(C.IncomeOf(Month(1), a), Money(500));
    EXPECT_EQ(C.IncomeOf(Month(1), b), Money(250));
    EXPECT_EQ(C.IncomeOf(Month(1), c), Money(250));
    EXPECT_EQ(Month(1).Shortfall(), Money(0));
    // The first request of each account was its share.
    ASSERT_FALSE(a.Requests.empty());
    // The request lists are filled by the run that the Month reads above started. The front entry
    // is the first request of that run, which separates the share from whatever the ordinary pass
    // may ask for later.
    EXPECT_EQ(a.Requests.front(), Money(500));
    EXPECT_EQ(b.Requests.front(), Money(250));
    EXPECT_EQ(c.Requests.front(), Money(250));
}

TEST_F(SavingValues, WithoutEvenDistributionsTheFirstAccountPaysTheWholeNeed)
{
    // The counterpart of the even split: with the switch left alone, balances play no part and the
    // account added first pays until it is empty.
    TScriptedAct& a = C.AddAct(u"A"_s, Money(100000));
    TScriptedAct& b = C.AddAct(u"B"_s, Money(50000));
    C.SetNeed(Money(1000));

    EXPECT_EQ(C.IncomeOf(Month(1), a), Money(1000));
    EXPECT_EQ(C.IncomeOf(Month(1), b), Money(0));
}

TEST_F(SavingValues, AnEvenShareRoundsUpAndTheOrdinaryPassTakesWhatTheSharesMissed)
{
    TScriptedAct& a = C.AddAct(u"A"_s, Money(100));
    TScriptedAct& b = C.AddAct(u"B"_s, Money(200000));
    C.SetNeed(Money(1000));
    C.Values().SetEvenDistributions(true);

    // A's share: ceil(100 / 200,100 x 1,000) = 1; B: the remaining 999.
    EXPECT_EQ(C.IncomeOf(Month(1), a), Money(1));
    // B's own share would be 200,000 / 200,100 x 1,000 = 999.5, rounded up to 1,000, but A's
    // dollar is already in, so only 999 is still needed. Without that cap the rounded shares would
    // add up to 1,001.
    EXPECT_EQ(C.IncomeOf(Month(1), b), Money(999));
    EXPECT_EQ(Month(1).Shortfall(), Money(0));
}

TEST_F(SavingValues, AnInheritedAccountStartsTheMonthWithRMDRequestsUnlessDrawsAreEven)
{
    TScriptedAct& a = C.AddAct(u"A"_s, Money(100000));
    a.YearEndRMD = Money(10);   // has RMD money
    TScriptedAct& b = C.AddAct(u"B"_s, Money(100000));
    TSavingsActValues inherited;
    inherited.ActID = 40;
    inherited.Name = u"Inherited"_s;
    inherited.RMDMethod = 2;
    // No balance is given to this account. It is here for the effect its presence has on how the
    // others are asked, and the 500 and 500 below show that it takes no part of the need itself.
    C.Calcs->SavingsActs().AddAccount(inherited);
    C.SetNeed(Money(1000));

    C.Months();
    ASSERT_FALSE(a.RequestTypes.empty());
    // The kind of the first request tells which pass opened the month. The amount alone would not,
    // since A ends up paying the full 1,000 either way.
    EXPECT_EQ(a.RequestTypes.front(), rartRMDRequirements);
    EXPECT_EQ(C.IncomeOf(Month(1), a), Money(1000));

    C.Values().SetEvenDistributions(true);
    // Needed because the setter above changes the switch without marking the results; without it
    // C.Months() would return the table of the first run.
    C.Values().Invalidate();
    // The list still holds the first run's requests, and its front would go on showing the RMD
    // pass.
    a.RequestTypes.clear();
    C.Months();
    ASSERT_FALSE(a.RequestTypes.empty());
    EXPECT_EQ(a.RequestTypes.front(), rartRestrictedNeed);
    EXPECT_EQ(C.IncomeOf(Month(1), a), Money(500));
    EXPECT_EQ(C.IncomeOf(Month(1), b), Money(500));
}

// One row of the parameter table below: the custom orders to store, and the account expected to
// pay in each of the two years.
struct YearlyOrderCase
{
    const char* Name;
    bool Advanced;
    // Orders by year: true puts B before A.
    std::vector<std::pair<int, bool>> Orders;
    const char* Payer2030;
    const char* Payer2031;
};

class YearlyOrder : public ::testing::TestWithParam<YearlyOrderCase>
{};

// Builds its own case, because whether it is advanced is settled in the constructor. The orders
// are stored before the first read, so one run covers both years.
TEST_P(YearlyOrder, ACustomOrderTakesEffectFromJanuaryOfItsYear)
{
    const YearlyOrderCase& p = GetParam();
    TDriverCase c(68, p.Advanced);
    TScriptedAct& a = c.AddAct(u"A"_s, Money(100000));
    TScriptedAct& b = c.AddAct(u"B"_s, Money(100000));
    c.SetNeed(Money(1000));
    for (const auto& [year, bFirst] : p.Orders)
    {
        // An order is a list of internal names, not of display names or pointers.
        QStringList names =
            bFirst ? QStringList{b.InternalName(), a.InternalName()} : QStringList{a.InternalName(), b.InternalName()};
        c.Values().DistMgr().TaxNeutral().SetOrder(year, &names);
    }
    TRetireValuesMonthlyMonies& months = c.Months();
    // Names the account that paid in the month ending on the date, or "-" if neither did. Testing
    // A first is enough here: 17 months of 1,000 up to June 2031 empty neither 100,000, so the
    // first account in the order pays alone.
    auto payer = [&](TDateTime aDate) {
        const TRetireValuesTimePeriod& m = *months.ByDate(aDate);
        return TDriverCase::IncomeOf(m, a) > Currency() ? "A" : (TDriverCase::IncomeOf(m, b) > Currency() ? "B" : "-");
    };
    // The first month with a need and December frame the year 2030; January 2031 is then the
    // earliest row in which the next year's order can show.
    EXPECT_STREQ(payer(EncodeDate(2030, 2, 28)), p.Payer2030);
    EXPECT_STREQ(payer(EncodeDate(2030, 12, 31)), p.Payer2030);
    EXPECT_STREQ(payer(EncodeDate(2031, 1, 31)), p.Payer2031);
    EXPECT_STREQ(payer(EncodeDate(2031, 6, 30)), p.Payer2031);
}

// A year without an order of its own before it keeps the order in which the accounts were added,
// so the first row has A paying in 2030. The second stores the same order in a case that is not
// advanced, where it has no effect. The third puts B first for 2030 and A back for 2031, so a
// later order replaces an earlier one. The names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Orders, YearlyOrder,
    ::testing::Values(YearlyOrderCase{"from_the_next_year", true, {{2031, true}}, "A", "B"},
                      YearlyOrderCase{"only_in_advanced_cases", false, {{2031, true}}, "A", "A"},
                      YearlyOrderCase{"first_year_too", true, {{2030, true}, {2031, false}}, "B", "A"}),
    [](const ::testing::TestParamInfo<YearlyOrderCase>& aInfo) { return std::string(aInfo.param.Name); });

// ------------------------------------------------------ income above need

TEST_F(SavingValues, RequiredIncomeAboveTheNeedGoesIntoTheSideFund)
{
    // The third argument is what the account pays out each month whether it is needed or not. The
    // large balance keeps that payment going for the whole table.
    TScriptedAct& pension = C.AddAct(u"Pension"_s, Money(1000000), Money(1500));
    C.SetNeed(Money(1000));
    C.Months();

    // The start row has no need: all 1,500 is parked; then 500 a month.
    const TSideFundActDeps& deps = C.Values().SideFundAct().Deposits();
    ASSERT_GE(deps.Count(), 2);
    EXPECT_EQ(deps.Items(0)->Act(), &pension);
    EXPECT_EQ(deps.Items(0)->Deposit(), Money(1500));
    EXPECT_EQ(deps.Items(1)->Deposit(), Money(500));
    EXPECT_EQ(Month(1).Shortfall(), Money(0));
    // The 1,500 of the start row plus the 500 left over in month 1. Nothing is drawn from the
    // fund, because the pension alone covers the need.
    EXPECT_EQ(Month(1).SideFundBalance(), Money(2000));
    EXPECT_TRUE(C.Values().GetHasExcessIncome());
    // Excess is either parked or ignored; with the default setting all of it is parked.
    EXPECT_EQ(Month(1).IgnoredIncome(), Money(0));
}

TEST_F(SavingValues, IgnoredExcessIsRecordedAgainstTheAccountAndNothingReachesTheSideFund)
{
    TScriptedAct& pension = C.AddAct(u"Pension"_s, Money(1000000), Money(1500));
    C.SetNeed(Money(1000));
    // Same figures as in the test before, with only the handling changed, so the 1,500 and 500
    // that were deposits there turn up as ignored income here.
    C.Calcs->Settings().SetHandleExcessIncome(rheiIgnore);
    C.Months();

    EXPECT_EQ(Month(0).IgnoredIncome(), Money(1500));
    EXPECT_EQ(Month(1).IgnoredIncome(), Money(500));
    EXPECT_EQ(Month(1).IgnoredIncomes().IncomeFromAct(&pension), Money(500));
    EXPECT_FALSE(C.Values().SideFundAct().HasDeposits());
    EXPECT_EQ(Month(1).SideFundBalance(), Money(0));
    EXPECT_EQ(Month(1).Shortfall(), Money(0));
    // The flag says that income exceeded the need, not where the excess went, so it is set under
    // both settings.
    EXPECT_TRUE(C.Values().GetHasExcessIncome());
}

TEST_F(SavingValues, TheSideFundPaysNeedBeforeAnyAccountIsAsked)
{
    // The start row parks the pension's only 1,500; month 1 is paid from
    // it, month 2 from its last 500 and the savings.
    TScriptedAct& pension = C.AddAct(u"Pension"_s, Money(1500), Money(1500));
    TScriptedAct& savings = C.AddAct(u"Savings"_s, Money(100000));
    C.SetNeed(Money(1000));
    C.Months();

    EXPECT_EQ(C.IncomeOf(Month(0), pension), Money(1500));
    EXPECT_EQ(C.IncomeOf(Month(0), savings), Money(0));
    // The fund has a record among the month's accounts like other payers, and its payment counts
    // as non-taxable income. The empty sets put no restriction on the request types.
    const TRetireAccountIncome* fund = Month(1).Accounts().ByAct(&C.Values().SideFundAct());
    ASSERT_NE(fund, nullptr);
    EXPECT_EQ(fund->GetNonTaxableIncome({}, {}), Money(1000));
    EXPECT_EQ(C.IncomeOf(Month(1), savings), Money(0));
    // The record belongs to one month, so it is looked up again for month 2. The fund has 1,500 -
    // 1,000 = 500 left, and the savings add the other 500.
    fund = Month(2).Accounts().ByAct(&C.Values().SideFundAct());
    EXPECT_EQ(fund->GetNonTaxableIncome({}, {}), Money(500));
    EXPECT_EQ(C.IncomeOf(Month(2), savings), Money(500));
    EXPECT_EQ(C.IncomeOf(Month(3), savings), Money(1000));
}

TEST_F(SavingValues, WhenTheSideFundCoversTheNeedNoAccountIsAsked)
{
    C.AddAct(u"Pension"_s, Money(3000), Money(3000));
    TScriptedAct& savings = C.AddAct(u"Savings"_s, Money(100000));
    C.SetNeed(Money(1000));
    C.Months();

    // 3,000 parked at the start covers three months.
    EXPECT_EQ(C.IncomeOf(Month(1), savings), Money(0));
    EXPECT_EQ(C.IncomeOf(Month(3), savings), Money(0));
    // The first month after the fund's 3,000 is used up by months 1 to 3.
    EXPECT_EQ(C.IncomeOf(Month(4), savings), Money(1000));
    EXPECT_EQ(Month(1).Shortfall(), Money(0));
}

TEST_F(SavingValues, ForTheYearTheSideFundIsEmptiedEveryDecember)
{
    TScriptedAct& pension = C.AddAct(u"Pension"_s, Money(1000000), Money(1500));
    C.SetNeed(Money(1000));
    C.Calcs->Settings().SetHandleExcessIncome(rheiSideFundForYear);
    TRetireValuesMonthlyMonies& months = C.Months();

    // Row 0 is January, so December 2030 is row 11. The check after it stops the test if the date
    // is not in the table, before the index is used.
    const int december = months.IndexOfDate(EncodeDate(2030, 12, 31));
    ASSERT_GT(december, 0);
    // 1,500 at the start and 500 in each of the eleven months to December:
    // handed back to the pension as ignored income, the fund's balance at 0.
    EXPECT_EQ(months.Items(december)->IgnoredIncomes().IncomeFromAct(&pension), Money(7000));
    EXPECT_EQ(months.Items(december)->BalanceByAccount(&C.Values().SideFundAct()), Money(0));
}

TEST_F(SavingValues, DecemberTakesTheYearEndRMDEvenWithoutAShortfall)
{
    TScriptedAct& ira = C.AddAct(u"IRA"_s, Money(100000), Money(1000));
    ira.YearEndRMD = Money(700);
    C.SetNeed(Money(1000));
    TRetireValuesMonthlyMonies& months = C.Months();

    const int december = months.IndexOfDate(EncodeDate(2030, 12, 31));
    // Its payment meets the need: nothing was ever requested of it.
    EXPECT_TRUE(ira.Requests.empty());
    const TRetireAccountIncome* rec = months.Items(december)->Accounts().ByAct(&ira);
    ASSERT_NE(rec, nullptr);
    // A set with just the RMD type picks the RMD out of the account's income. December also holds
    // the regular payment of 1,000, which would otherwise be added to the 700.
    TRetireAccountRequestTypeSet rmd;
    rmd.Include(rartRMDRequirements);
    EXPECT_EQ(rec->GetTotalIncome(rmd, {}, rittPreTax), Money(700));
    // The whole RMD is above the need: parked in the side fund.
    EXPECT_EQ(C.Values().SideFundAct().Deposits().DepositByDate(EncodeDate(2030, 12, 31)), Money(700));
    // November has no RMD.
    EXPECT_EQ(months.Items(december - 1)->Accounts().ByAct(&ira)->GetTotalIncome(rmd, {}, rittPreTax), Money(0));
}

// ------------------------------------------------------------- transfers

TEST_F(SavingValues, ALumpSumPaidIntoAnAccountIsATransferOfThatMonth)
{
    TScriptedAct& savings = C.AddAct(u"Savings"_s, Money(100000));
    savings.AcceptsTransfers = true;
    C.SetNeed(Money(1000));
    // With a date trigger the third argument is the date itself; with an age trigger, as in other
    // tests here, it is the age.
    TLumpSumAct* lump =
        C.Calcs->LumpSumActs().AddAccount(Money(20000), 0, EncodeDate(2030, 6, 30), lstDate, u"Inheritance"_s, 50);
    lump->SetDistMethod(lsdmDeposit);
    // The target is held by name and looked up during the run, which is why a name that fits no
    // account can be stored, as the next test does.
    lump->SetDistActUniqueName(savings.GetUniqueName());
    TRetireValuesMonthlyMonies& months = C.Months();

    const int june = months.IndexOfDate(EncodeDate(2030, 6, 30));
    ASSERT_GT(june, 0);
    EXPECT_EQ(savings.Deposited, Money(20000));
    // One transfer makes two entries in the month, the withdrawal from the lump sum first and the
    // deposit into the savings second.
    const TRetireActTxs& txs = months.Items(june)->Accounts().Transfers();
    ASSERT_EQ(txs.Count(), 2);
    EXPECT_FALSE(txs.Items(0)->IsDeposit());
    EXPECT_EQ(txs.Items(0)->FromAccount(), lump);
    EXPECT_TRUE(txs.Items(1)->IsDeposit());
    EXPECT_EQ(txs.Items(1)->ToAccount(), &savings);
}

TEST_F(SavingValues, ALumpSumWhoseTargetIsMissingWarnsAndIsPaidAsIncome)
{
    C.AddAct(u"Savings"_s, Money(100000));
    C.SetNeed(Money(1000));
    TLumpSumAct* lump =
        C.Calcs->LumpSumActs().AddAccount(Money(20000), 0, EncodeDate(2030, 6, 30), lstDate, u"Inheritance"_s, 50);
    lump->SetDistMethod(lsdmDeposit);
    lump->SetDistActUniqueName(u"TScriptedAct_999"_s);
    // The run comes before the messages are collected, since it is the run that looks for the
    // target account.
    TRetireValuesMonthlyMonies& months = C.Months();

    TRetireActMsgs msgs;
    C.Calcs->GetOtherActMessages(msgs);
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Items(0)->MsgType(), rmtWarning);
    EXPECT_EQ(msgs.Items(0)->Msg(),
              u"Unable to transfer funds: account not found. The normal distribution method will be used."_s);
    const int june = months.IndexOfDate(EncodeDate(2030, 6, 30));
    EXPECT_EQ(C.IncomeOf(*months.Items(june), *lump), Money(20000));
    // The fallback replaces the transfer as a whole, so the money is not counted twice.
    EXPECT_EQ(months.Items(june)->Accounts().Transfers().Count(), 0);
    // 19,000 above the need is parked.
    EXPECT_EQ(months.Items(june)->SideFundBalance(), Money(19000));
}

TEST_F(SavingValues, ATransferIntoAnAccountThatTakesNoneFailsTheRunAndLeavesItOutOfDate)
{
    TScriptedAct& savings = C.AddAct(u"Savings"_s, Money(100000));
    C.SetNeed(Money(1000));
    TLumpSumAct* lump =
        C.Calcs->LumpSumActs().AddAccount(Money(20000), 0, EncodeDate(2030, 6, 30), lstDate, u"Inheritance"_s, 50);
    lump->SetDistMethod(lsdmDeposit);
    // The two flags work together: the account passes as a target, so the run gets as far as the
    // deposit, and the deposit then throws in the middle of the calculation.
    savings.AcceptsTransfers = true;
    savings.RefuseDeposits = true;
    lump->SetDistActUniqueName(savings.GetUniqueName());

    try
    {
        // Called directly so that the exception comes from this run and not from a getter that
        // calculates on the way.
        C.Values().Calculate();
        ADD_FAILURE() << "the run did not fail";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Account typeTScriptedAct does not handle deposit transfers"_s);
    }
    EXPECT_FALSE(C.Calcs->ActMgr().Calculating());
    EXPECT_TRUE(C.Values().GetDirty());
    // With the cause gone, the next read is enough. The results were left marked out of date, so
    // no Invalidate is needed.
    savings.RefuseDeposits = false;
    EXPECT_EQ(C.Months().Count(), C.Calcs->RetireMonthCount());
    EXPECT_FALSE(C.Values().GetDirty());
}

// ------------------------------------------------------------ failures

TEST_F(SavingValues, AFailedRunEndsTheCalculationBracketAndTheNextReadCalculatesAgain)
{
    TScriptedAct& a = C.AddAct(u"A"_s, Money(5000));
    C.SetNeed(Money(1000));
    // Works for one calculation only: the read further down succeeds without the flag being reset.
    a.FailNextCalculation = true;
    EXPECT_THROW(C.Values().Calculate(), Exception);
    // A bracket left open would have the manager report a calculation in progress long after the
    // exception.
    EXPECT_FALSE(C.Calcs->ActMgr().Calculating());
    EXPECT_TRUE(C.Values().GetDirty());

    EXPECT_EQ(C.IncomeOf(*C.Months().Items(1), a), Money(1000));
    EXPECT_FALSE(C.Values().GetDirty());
}

TEST_F(SavingValues, AnIncomeMethodNoModelServesStopsTheRunAndLeavesNoRowsOfTheRunBefore)
{
    TScriptedAct& a = C.AddAct(u"A"_s, Money(5000));
    C.SetNeed(Money(1000));
    // A complete run first, so that there are rows that the failing run could leave behind.
    ASSERT_EQ(C.Months().Count(), C.Calcs->RetireMonthCount());
    // A code no model answers to, as an unknown stored method reads.
    C.Values().IncomeModels().SetIncomeMethod(static_cast<TRetireIncomeTaxNeutralMethod>(2));
    try
    {
        C.Values().Calculate();
        ADD_FAILURE() << "the run did not fail";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"No income need model serves the selected income method."_s);
    }
    EXPECT_FALSE(C.Calcs->ActMgr().Calculating());
    EXPECT_TRUE(C.Values().GetDirty());
    // The last run's months would read as this run's.
    EXPECT_EQ(C.Values().MonthlyValuesNoCalc().Count(), 0);

    C.Values().IncomeModels().SetIncomeMethod(ritnmDollar);
    EXPECT_EQ(C.IncomeOf(*C.Months().Items(1), a), Money(1000));
    EXPECT_EQ(C.Months().Count(), C.Calcs->RetireMonthCount());
}

TEST_F(SavingValues, AnUnknownLumpSumTriggerStopsTheRunWithItsMessage)
{
    C.AddAct(u"A"_s, Money(5000));
    C.SetNeed(Money(1000));
    // The account is added without complaint; the unknown trigger 9 only comes to light when the
    // run has to work out when the money arrives.
    C.Calcs->LumpSumActs().AddAccount(Money(100), 0, 70, 9, u"Odd"_s, 51);
    try
    {
        C.Values().Calculate();
        ADD_FAILURE() << "the run did not fail";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Starting trigger for cash infusion (9) is unassigned"_s);
    }
    EXPECT_FALSE(C.Calcs->ActMgr().Calculating());
    EXPECT_TRUE(C.Values().GetDirty());
}

// ------------------------------------------------------- change control

TEST_F(SavingValues, ResultsAreCalculatedOnceUntilSomethingChanges)
{
    TScriptedAct& a = C.AddAct(u"A"_s, Money(5000));
    C.SetNeed(Money(1000));
    C.Months();
    // Reading the table, the savings needed and the yearly values shares one set of results, so
    // after the first read none of them may calculate the account again.
    const int runs = a.Calculations;
    C.Months();
    C.Values().RetireSavingsNeeded();
    C.Values().AnnualValues();
    EXPECT_EQ(a.Calculations, runs);

    C.SetNeed(Money(2000));
    EXPECT_EQ(C.Months().Items(1)->TotalNeed(), Money(2000));
    // 5,000 pays 2,000, 2,000 and 1,000, which leaves month 3 short by 1,000. With 8,000 further
    // down, the same three months leave 2,000 in the account.
    EXPECT_EQ(C.Months().Items(3)->Shortfall(), Money(1000));
    // Only a rise is checked, so the test does not depend on how often one run calculates an
    // account.
    EXPECT_GT(a.Calculations, runs);

    const int before = a.Calculations;
    a.SetStartBalance(Money(8000));
    EXPECT_EQ(C.Months().Items(3)->BalanceByAccount(&a), Money(2000));
    EXPECT_EQ(C.Months().Items(3)->Shortfall(), Money(0));
    EXPECT_GT(a.Calculations, before);
}

TEST_F(SavingValues, SettersChangeOnlyOnADifferentValue)
{
    // Brings the results up to date first, so that the dirty mark checked below can only come from
    // the setters.
    C.Months();
    TChangeCounter counter;
    C.Values().SetOnChanged(counter.Event());
    // These three steps are too small to count as a change, so neither the event nor the dirty
    // mark may follow. The rate of 4 further down is a real change and raises both once.
    C.Values().SetRetireROR(C.Values().RetireROR() + 0.00001);
    C.Values().SetPreRetireROR(0.00005);
    C.Values().SetInitialNeed(Money(0.004));
    EXPECT_EQ(counter.Count, 0);
    EXPECT_FALSE(C.Values().GetDirty());
    C.Values().SetRetireROR(4);
    EXPECT_EQ(counter.Count, 1);
    EXPECT_TRUE(C.Values().GetDirty());
    // Written directly, without a change.
    C.Values().SetEvenDistributions(true);
    // A caller who flips this switch after a run has to invalidate the results itself.
    EXPECT_EQ(counter.Count, 1);
}

TEST_F(SavingValues, ThePreRetirementRateFillsTheDailyGrowthTables)
{
    C.Values().SetPreRetireROR(6);
    // Index 0 is for years of 365 days and index 1 for leap years. The daily factor is the root
    // that grows back to 1.06 over the full year, so 30 days give 1.06 to the power 30/365, about
    // 1.0048.
    EXPECT_NEAR(C.Values().DailyFactor(0), std::pow(1.06, 1.0 / 365), 1e-15);
    EXPECT_NEAR(C.Values().DailyFactor(1), std::pow(1.06, 1.0 / 366), 1e-15);
    // Growth over many days gets a wider tolerance than a single day's factor, as rounding errors
    // can add up.
    EXPECT_NEAR(C.Values().DailyGrowth(0, 365), 1.06, 1e-12);
    EXPECT_NEAR(C.Values().DailyGrowth(1, 366), 1.06, 1e-12);
    EXPECT_NEAR(C.Values().DailyGrowth(0, 30), std::pow(1.06, 30.0 / 365), 1e-12);
}

// -------------------------------------------------------------- summaries

TEST_F(SavingValues, CalendarYearsSumTheirMonthsAndTheAveragesDivideTheTotals)
{
    // 6,000 pays February to July 2030, so the first year holds paid and unpaid months: a need of
    // 11,000 and a shortfall of 5,000.
    C.AddAct(u"A"_s, Money(6000));
    C.SetNeed(Money(1000));
    TRetireValuesMonthlyMonies& months = C.Months();
    TRetireValuesTimePeriods& years = C.Values().AnnualValues();
    const int count = months.Count();
    // Counted from row 1, the first month with a need, and with both end years included.
    ASSERT_EQ(years.Count(), months.Items(count - 1)->Year() - months.Items(1)->Year() + 1);

    // The first year sums months 1 .. December (the start row stays out).
    const int december = months.IndexOfDate(EncodeDate(2030, 12, 31));
    Currency need, shortfall;
    for (int i = 1; i <= december; ++i)
    {
        need += months.Items(i)->TotalNeed();
        shortfall += months.Items(i)->Shortfall();
    }
    EXPECT_EQ(years.Items(0)->TotalNeed(), need);
    EXPECT_EQ(years.Items(0)->Year(), 2030);
    EXPECT_EQ(years.Items(0)->Shortfall(), shortfall);
    // 11,000 over eleven months. Counting the start row as a twelfth month would bring the average
    // down to about 917.
    EXPECT_EQ(C.Values().MonthlyAvgs().Items(0)->TotalNeed(), Money(1000));

    Currency total;
    for (int i = 1; i < count; ++i)
        total += months.Items(i)->TotalNeed();
    EXPECT_EQ(C.Values().GetRetireTotals().TotalNeed(), total);
    EXPECT_EQ(C.Values().Averages().TotalNeed(), Money(1000));
    EXPECT_EQ(C.Values().GetTotalIncomeForYear(2030), years.Items(0)->GetTotalIncome({}, {}, rittAfterTax, {}));
    // A year outside the table gives zero instead of failing.
    EXPECT_EQ(C.Values().GetTotalIncomeForYear(2029), Money(0));
}

TEST_F(SavingValues, TheFinalBalanceTotalReadsTheLastMonthOfEveryActiveAccount)
{
    C.AddAct(u"A"_s, Money(500000));
    C.AddAct(u"B"_s, Money(3000), Money(100));
    // Its million would stand out in the total if an inactive account were counted.
    C.AddAct(u"Closed"_s, Money(1000000)).Active = false;
    C.SetNeed(Money(1000));
    TRetireValuesMonthlyMonies& months = C.Months();
    // Without growth every dollar that left the accounts met the need (B's
    // payment at the start went through the side fund, which counts too).
    const int needMonths = months.Count() - 1;
    EXPECT_EQ(C.Values().FinalBalanceTotal(), Money(503000) - Money(1000) * needMonths);
    // The sum above holds only if the whole need was paid each month; a shortfall would leave more
    // money in the accounts than the formula expects.
    EXPECT_EQ(C.Values().Averages().Shortfall(), Money(0));
}

// ------------------------------------------------------------ accounts

TEST_F(SavingValues, GetAccountsListsTheSideFundFirstThenPersonsThenTheOtherAccountsOnce)
{
    TScriptedAct& a = C.AddAct(u"A"_s, Money(100));
    TSavingsActValues values;
    TSavingsAct* savings = C.Calcs->SavingsActs().AddAccount(values);
    TRetireAccounts list(&C.Calcs->ActMgr());
    C.Values().GetAccounts(list, true, {});
    ASSERT_GE(list.Count(), 3);
    EXPECT_EQ(list.Items(0), &C.Values().SideFundAct());
    EXPECT_EQ(list.Items(1), &a);
    // IndexOf finds the first occurrence, so an account listed a second time would be found before
    // the last place.
    EXPECT_EQ(list.IndexOf(savings), list.Count() - 1);   // in the client's list and the savings list

    C.Values().GetAccounts(list, [](TRetireAccount* aAct) { return aAct->RetireAccountType() != ratSideFund; });
    // The same list is filled again. The fund was its first entry before, so its absence shows
    // that the call replaces the contents and does not add to them.
    EXPECT_FALSE(list.ContainsAct(&C.Values().SideFundAct()));
    EXPECT_TRUE(list.ContainsAct(&a));
}

// ------------------------------------------------- with the real accounts

class SavingValuesWithAccounts : public ::testing::Test
{
protected:
    // C is declared further down but, as a member, is ready before this body runs. The pension
    // covers 1,500 of the 4,000, which leaves the IRA a gap it cannot fill up to the end of the
    // table.
    SavingValuesWithAccounts()
    {
        C.SetNeed(Money(4000));
        C.Values().SetRetireROR(5);
        TSavingsActValues v;
        v.ActID = 1;
        v.Name = u"IRA"_s;
        v.Balance = Money(300000);
        v.PreRetireInt = 5;
        v.PayoutROR = 5;
        v.PayoutMethod = rpmAsNeeded;
        v.DepType = radmDollar;
        v.DepValue = 500;
        v.DepPerYear = 12;
        Ira = C.Calcs->SavingsActs().AddAccount(v);
        TKnownIncomeValues k;
        k.PayValue = Money(1500);
        Pension = C.Calcs->KnownIncomeActs().AddAccount(k, raoClient, 20, u"Pension"_s);
    }

    TDriverCase C{90};
    TSavingsAct* Ira = nullptr;
    TKnownIncomeAct* Pension = nullptr;
};

TEST_F(SavingValuesWithAccounts, SavingsPayTheNeedUntilTheyRunDryAndNothingGoesNegative)
{
    TRetireValuesMonthlyMonies& months = C.Months();
    ASSERT_EQ(months.Count(), C.Calcs->RetireMonthCount());
    // Once set it stays set, so a later month without a shortfall is caught as money that came
    // back.
    bool dry = false;
    for (int i = 1; i < months.Count(); ++i)
    {
        TRetireValuesTimePeriod& m = *months.Items(i);
        EXPECT_GE(m.Shortfall(), Money(0)) << i;
        for (const TRetireAccountIncome* rec : m.Accounts())
            EXPECT_GE(rec->Balance(), Money(0)) << i << " " << rec->Account()->GetName().toStdString();
        // The need is met while the savings last; a shortfall only once
        // they are gone, and from then on every month.
        const Currency iraBalance = m.BalanceByAccount(Ira);
        // Ten cents or less is taken as rounding and not as a shortfall.
        if (m.Shortfall() > Money(0.10))
        {
            EXPECT_EQ(iraBalance, Money(0)) << i;
            dry = true;
        }
        else
            EXPECT_FALSE(dry) << "covered again in month " << i;
        EXPECT_EQ(C.IncomeOf(m, *Pension), Money(1500)) << i;
    }
    // Without a dry month the checks on the empty IRA would not have run at all.
    EXPECT_TRUE(dry);
    EXPECT_GT(C.Values().RetireSavingsNeeded(), Money(-1));
    EXPECT_EQ(C.Values().SavingsNeededPreTax(), Money(-1));
    EXPECT_EQ(C.Values().SavingsNeededAfterTax(), Money(-1));
}

TEST_F(SavingValuesWithAccounts, TheBalancesOfTheSavingsAreTodaysAndThoseAtRetirement)
{
    // Today's balance is the one entered, with neither growth nor deposits.
    EXPECT_EQ(C.Values().CurrBalance(), Money(300000));
    // Five percent a year for 3.63 years (x 1.194) and 500 a month with
    // their growth (about 23,800).
    const Currency atRetirement = C.Values().RetireBalance();
    EXPECT_EQ(atRetirement, Ira->RetireBalance());
    // Growth alone gives about 358,200, below the lower limit, so the deposits must be in the
    // figure too; with them it comes to about 382,000.
    EXPECT_GT(atRetirement, Money(375000));
    EXPECT_LT(atRetirement, Money(390000));
}

TEST_F(SavingValuesWithAccounts, AnUnknownInheritedDistributionMethodStopsTheRunWithItsMessage)
{
    Ira->SetRMDMethod(2);
    Ira->SetYearInherited(2022);
    // The setter takes the value as it is, and the run then stops on it with the number in its
    // message.
    Ira->SetSecureActDistMethod(static_cast<TRetireActRMDSecureActDistMethod>(7));
    try
    {
        C.Values().Calculate();
        ADD_FAILURE() << "the run did not fail";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unhandled method for Secure Act Inherited RMD distribution method: 7"_s);
    }
    EXPECT_FALSE(C.Calcs->ActMgr().Calculating());
    EXPECT_TRUE(C.Values().GetDirty());
}

}   // namespace

namespace {

TEST_F(SavingValuesWithAccounts, ACopiedCaseProjectsTheSameTable)
{
    // Both settings are moved before the expected table is read, so that a copy that loses either
    // has a chance to show.
    C.Calcs->SetRetireInflation(2);
    C.Values().SetEvenDistributions(true);
    const QString expected = C.Months().CommaText();
    // Makes sure that the comparison at the end is between two full tables and not two empty
    // texts.
    ASSERT_GT(expected.count(u'\n'), 100);

    // Shares the person kind of C, which belongs to the fixture and so outlives this local case.
    TRetireCalcs copy(false, &C.Kind);
    copy.Assign(*C.Calcs);
    // The copy starts out of date, so the table compared last comes from its own run over the
    // copied accounts and settings.
    EXPECT_TRUE(copy.Dirty());
    EXPECT_DOUBLE_EQ(copy.RetireInflation(), 2);
    EXPECT_TRUE(copy.RetireValues().EvenDistributions());
    EXPECT_DOUBLE_EQ(copy.RetireValues().RetireROR(), 5);
    ASSERT_EQ(copy.SavingsActs().Count(), 1);
    ASSERT_EQ(copy.KnownIncomeActs().Count(), 1);
    EXPECT_EQ(copy.RetireValues().MonthlyValues().CommaText(), expected);
}

}   // namespace
