// The side fund: deposits of excess income per account, daily growth over
// the month rows, payment of restricted need from the current year's
// deposits, the year-end hand-back and the deposit lists.
//
// Figures marked "by hand" were worked out with 50-digit decimal arithmetic:
// growth over d days is (1 + rate/100)^(d/365) (366 in a leap year), each
// step rounded to cents with a half cent to the even cent.
#include "engine/accounts/RetireSideFund.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/tests/TestPerson.h"
#include "engine/rules/LifeExpectancy.h"
#include "tests/support/QtPrinters.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// An account that only deposits into the fund.
class TDepositingAct : public TRetireAccount
{
public:
    TDepositingAct(TRetireActMgr* aMgr, const QString& aName) : TRetireAccount(aMgr, nullptr) { SetName(aName); }
    QString ClassName() const override { return u"TDepositingAct"_s; }
    TRetireAccountType RetireAccountType() const override { return ratSavings; }
    QString GetActName(int) override { return Name(); }
    bool GetHasBalance() override { return true; }
    bool GetHasRetireBalance() override { return true; }
    bool GetSupportsTransferWithdrawals() override { return false; }
    // Instances share this one unique name, so savings and pension differ here only by address and
    // by the name given to the constructor. A list that must keep them apart cannot go by this
    // value.
    QString GetUniqueName() override { return ClassName(); }
    // The account pays nothing by itself, so the side fund's money in these tests comes from the
    // explicit deposit calls. The taxable share is an output and is set even though nothing is
    // granted.
    Currency RequestFunds(TRetirePersonMonth&, double& aPercentTaxable) override
    {
        aPercentTaxable = 0;
        return Currency();
    }
    Currency ReRequestFunds(TRetireAccountRequestType, TDateTime, Currency, double, Currency& aBalance,
                            TRetireUpdatedBalances*) override
    {
        aBalance = Currency();
        return Currency();
    }
};

// Gives the tests one fund, two depositing accounts and helpers that append month rows. A test
// that needs several independent funds builds its own on the same manager and passes it to the
// overloads that take a fund, while the row and balance lookups read the fixture's fund only.
class SideFund : public ::testing::Test
{
protected:
    // Appends the row of the month ending in aYear/aMonth to aFund (the
    // fixture's fund unless another is given), as the withdrawal loop's
    // month step does.
    void AddMonth(int aYear, int aMonth) { AddMonth(aYear, aMonth, fund); }
    // A month row comes into being by asking the fund for money: the request appends the row,
    // brings the previous balance forward with growth and takes in any pending money. Year length
    // and day count are filled in because growth depends on both; the age is the same for each row
    // and is not checked here.
    void AddMonth(int aYear, int aMonth, TRetireSideFundAct& aFund)
    {
        TRetirePersonMonth pm;
        pm.Date = MonthEnd(aYear, aMonth);
        pm.Year = static_cast<Word>(aYear);
        pm.Month = static_cast<Word>(aMonth);
        pm.LeapYear = IsLeapYear(aYear);
        pm.Days = DaysInAMonth(aYear, aMonth);
        pm.Age = 65;
        double pct = -1;
        // The request that opens a month grants nothing. Money leaves the fund through
        // WithdrawForNeed, ReRequestFunds or the year-end hand-back, so a payment here would
        // disturb the balances the tests work out.
        EXPECT_EQ(aFund.RequestFunds(pm, pct), Currency());
    }
    void AddMonths(int aYear, int aFirstMonth, int aLastMonth) { AddMonths(aYear, aFirstMonth, aLastMonth, fund); }
    // Works within one calendar year and includes both end months; a first month after the last
    // adds nothing. A span over New Year takes two calls, earlier year first, so the rows are
    // appended in date order.
    void AddMonths(int aYear, int aFirstMonth, int aLastMonth, TRetireSideFundAct& aFund)
    {
        for (int m = aFirstMonth; m <= aLastMonth; ++m)
            AddMonth(aYear, m, aFund);
    }
    // Looks the row up by the month's last day, the same date AddMonth gave it. Callers use the
    // result without a null check, so ask only for months already added to the fixture's fund.
    TActRetireMonth* Row(int aYear, int aMonth) const
    {
        return fund.MonthlyValues().ItemByDate(MonthEnd(aYear, aMonth));
    }
    Currency Balance(int aYear, int aMonth) const { return Row(aYear, aMonth)->Balance(); }

    // Declared first because the fund and both accounts are given its address: members are built
    // in this order and destroyed in reverse, so the manager outlives them. The accounts in turn
    // are held by raw pointer in the deposit lists.
    TRetireActMgr mgr;
    TRetireSideFundAct fund{&mgr};
    TDepositingAct savings{&mgr, u"Savings"_s};
    TDepositingAct pension{&mgr, u"Pension"_s};
};

// ---------------------------------------------------------------- factors

TEST_F(SideFund, StartsAtNoGrowth)
{
    EXPECT_EQ(fund.RetireROR(), 0.0);
    for (bool leap : {false, true})
    {
        // An exact comparison is right here, since a rate of zero must give a factor of exactly
        // one and not a value near it. The loop also goes beyond a year's length, where 400 days
        // must still give no growth.
        EXPECT_EQ(fund.DailyFactor(leap), 1.0L);
        for (int days : {0, 1, 2, 31, 365, 366, 400})
            EXPECT_EQ(fund.GetGrowthFactor(days, leap), 1.0L) << days << " days, leap " << leap;
    }
}

TEST_F(SideFund, GrowthFactorIsTheYearlyRateSpreadOverTheDaysOfTheYear)
{
    fund.SetRetireROR(5);
    struct Case
    {
        int days;
        bool leap;
    };
    // Inside the table (2..366) and outside it (0, 1, more than a year).
    const Case cases[] = {{0, false},   {1, false},  {2, false},   {28, false},  {31, true},
                          {365, false}, {366, true}, {366, false}, {400, false}, {1, true}};
    for (const Case& c : cases)
    {
        // Computes the expectation directly with the power function, independent of how the fund
        // gets its factor. The year length follows the leap flag alone and not the day count: 366
        // days in an ordinary year give 1.05^(366/365), a little more than 1.05, while 366 days in
        // a leap year give 1.05.
        const long double expected = std::pow(1.05L, static_cast<long double>(c.days) / (c.leap ? 366 : 365));
        // Just above 1 neighbouring doubles lie about 2.2e-16 apart, so this tolerance leaves room
        // for a few units in the last place. A factor computed with noticeably less precision
        // fails, which matters because it multiplies large balances before rounding to cents.
        EXPECT_NEAR(static_cast<double>(fund.GetGrowthFactor(c.days, c.leap)), static_cast<double>(expected), 1e-15)
            << c.days << " days, leap " << c.leap;
    }
    EXPECT_NEAR(static_cast<double>(fund.GetGrowthFactor(365, false)), 1.05, 1e-15);
    EXPECT_NEAR(static_cast<double>(fund.GetGrowthFactor(366, true)), 1.05, 1e-15);
}

TEST_F(SideFund, RateChangeWithinTheToleranceIsNoChange)
{
    fund.SetRetireROR(4);
    AddMonth(2030, 1);
    // Ends the calculation so the fund is not dirty. Without it the checks after each new rate
    // could not tell what that rate change did.
    fund.CalculateDone();

    // The new rate differs by 0.00005. It is not merely treated as unimportant but dropped: the
    // stored rate stays 4.0 and the month row survives.
    fund.SetRetireROR(4.00005);
    EXPECT_FALSE(fund.Dirty());
    EXPECT_EQ(fund.RetireROR(), 4.0);
    EXPECT_EQ(fund.MonthlyValues().Count(), 1);

    // A real change discards the month rows, since their interest was worked out with the old
    // rate. Anyone who sets the rate in the middle of a run therefore loses the rows and has to
    // add them again.
    fund.SetRetireROR(4.5);
    EXPECT_TRUE(fund.Dirty());
    EXPECT_EQ(fund.MonthlyValues().Count(), 0);
    EXPECT_NEAR(static_cast<double>(fund.GetGrowthFactor(365, false)), 1.045, 1e-15);
}

TEST_F(SideFund, AnswersTheDistributionOrderAsAnAsNeededHouseholdAccount)
{
    fund.SetRetireROR(3.5);
    // Reads the fund through the interface so the answers are checked as a caller holding only the
    // distribution options gets them. GetAccount must lead back to the same fund object.
    IRetireActDistOptions& options = fund;
    EXPECT_EQ(options.GetRetireBalance(), Currency());
    EXPECT_TRUE(options.GetHasRetireROR());
    EXPECT_EQ(options.GetRetireROR(), 3.5);
    EXPECT_EQ(options.GetAccount(), &fund);
    EXPECT_EQ(options.GetPayoutMethod(), rpmAsNeeded);
    EXPECT_TRUE(options.GetHasPayoutMethod());
    EXPECT_FALSE(options.GetDistFlag());

    EXPECT_EQ(fund.GetName(), u"Side Fund"_s);
    EXPECT_EQ(fund.GetActName(0), u"Side Fund"_s);
    EXPECT_EQ(fund.GetUniqueName(), u"TRetireSideFundAct"_s);
    EXPECT_EQ(fund.RetireAccountType(), ratSideFund);
    EXPECT_FALSE(fund.GetHasPerson());
    EXPECT_FALSE(fund.GetActHasAccum());
    EXPECT_TRUE(fund.GetSupportsTransferDeposits());
    EXPECT_FALSE(fund.GetSupportsTransferWithdrawals());
    EXPECT_TRUE(fund.GetPostsPeriodBalances());
}

// ------------------------------------------------------------- the months

TEST_F(SideFund, GrowsOverWholeMonths)
{
    fund.SetRetireROR(6);
    AddMonth(2030, 1);
    // The deposit is dated on January's last day, so January earns nothing on it and the first
    // interest appears in February. The deposit has to follow the January row, because a fund that
    // already has rows accepts only days that have one.
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(10000), MonthEnd(2030, 1));
    AddMonths(2030, 2, 4);

    // By hand: 1.06^(28/365), ^(31/365), ^(30/365) on 10,000.00.
    struct Expected
    {
        int month;
        double interest;
        double balance;
    };
    // Interest compounds on the rounded balance of the month before. March earns 10,044.80 x
    // (1.06^(31/365) - 1) = 49.83, which brings the balance to 10,094.63, and April starts from
    // that figure.
    const Expected rows[] = {{2, 44.80, 10044.80}, {3, 49.83, 10094.63}, {4, 48.46, 10143.09}};
    for (const Expected& e : rows)
    {
        EXPECT_EQ(Row(2030, e.month)->Interest(), Money(e.interest)) << "month " << e.month;
        EXPECT_EQ(Balance(2030, e.month), Money(e.balance)) << "month " << e.month;
        // Despite its name the row's monthly rate is a growth factor and not a percentage: for
        // February it is 1.06^(28/365), about 1.00448.
        EXPECT_NEAR(Row(2030, e.month)->MonthlyRate(), std::pow(1.06, DaysInAMonth(2030, e.month) / 365.0), 1e-15);
    }
    EXPECT_EQ(Balance(2030, 1), Money(10000));
    EXPECT_EQ(Row(2030, 1)->Deposit(radtDeposit), Money(10000));
}

TEST_F(SideFund, LeapYearMonthsGrowOverA366DayYear)
{
    // February 2032 has 29 days in a year of 366. Dividing by 365 instead would give 46.40 of
    // interest on 10,000.00, so the twelve cents of difference show whether the leap flag reached
    // the growth.
    fund.SetRetireROR(6);
    AddMonth(2032, 1);
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(10000), MonthEnd(2032, 1));
    AddMonth(2032, 2);
    // By hand: 1.06^(29/366) on 10,000.00.
    EXPECT_EQ(Row(2032, 2)->Interest(), Money(46.28));
    EXPECT_EQ(Balance(2032, 2), Money(10046.28));
}

TEST_F(SideFund, EmptyFundAddsRowsWithoutGrowth)
{
    fund.SetRetireROR(8);
    AddMonths(2030, 1, 3);
    for (int m = 1; m <= 3; ++m)
    {
        EXPECT_EQ(Balance(2030, m), Currency());
        EXPECT_EQ(Row(2030, m)->Interest(), Currency());
        // The factor stays 1 although the fund's rate is 8 percent, because there is no balance to
        // grow. A row's factor therefore does not tell the fund's rate while the fund is empty.
        EXPECT_EQ(Row(2030, m)->MonthlyRate(), 1.0);
    }
}

TEST_F(SideFund, MoneyDepositedBeforeTheFirstMonthEntersWithIt)
{
    // With no rows yet there is nothing to match the day against, so a date in mid-month is
    // accepted and the money waits as pending balance. Once rows exist, a day without a row raises
    // an error instead.
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(300), EncodeDate(2030, 1, 15));
    EXPECT_EQ(fund.PendingBalance(), Money(300));
    EXPECT_TRUE(fund.HasDeposits());

    AddMonth(2030, 1);
    // The first row takes the pending money over as an ordinary deposit and the pending balance
    // drops to zero. If it stayed, the next row would take in the same 300 again.
    EXPECT_EQ(fund.PendingBalance(), Currency());
    EXPECT_EQ(Balance(2030, 1), Money(300));
    EXPECT_EQ(Row(2030, 1)->Deposit(radtDeposit), Money(300));
}

TEST_F(SideFund, TaxTransferDepositGoesIntoTheLastMonthAsAfterTaxMoney)
{
    AddMonths(2030, 1, 2);
    // The transfer is booked in the row under its own deposit kind, apart from ordinary deposits,
    // yet counts in the balance like them. January stays at zero because money enters at its own
    // month and only rolls forward.
    fund.MakeTaxTransferDeposit(MonthEnd(2030, 2), Money(750));
    EXPECT_EQ(Row(2030, 2)->Deposit(radtTaxTransfer), Money(750));
    EXPECT_EQ(Row(2030, 2)->Deposit(radtDeposit), Currency());
    EXPECT_EQ(Balance(2030, 2), Money(750));
    EXPECT_EQ(Balance(2030, 1), Currency());
}

// ---------------------------------------------------------------- deposits

TEST_F(SideFund, DepositOfZeroOrLessRecordsNothing)
{
    AddMonth(2030, 1);
    // Rows and lists must both stay untouched, because a negative amount let through would act as
    // a withdrawal that no distribution records.
    for (double amount : {0.0, -0.01, -250.0})
    {
        fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(amount), MonthEnd(2030, 1));
        EXPECT_FALSE(fund.HasDeposits()) << amount;
        EXPECT_EQ(fund.CurrYearDeposits().Count(), 0) << amount;
        EXPECT_EQ(Balance(2030, 1), Currency()) << amount;
        EXPECT_EQ(Row(2030, 1)->TotalDeposits(), Currency()) << amount;
    }
    // Nor while the fund has no months.
    TRetireSideFundAct empty(&mgr);
    // A fund without rows keeps deposits as pending balance, which is a separate route, so it has
    // to turn away an amount of zero on its own.
    empty.RecordDeposit(&savings, rartUnrestrictedNeed, Currency(), MonthEnd(2030, 1));
    EXPECT_EQ(empty.PendingBalance(), Currency());
    EXPECT_FALSE(empty.HasDeposits());
}

TEST_F(SideFund, DepositsMergeBySameDateAndAccount)
{
    struct Case
    {
        const char* what;
        bool otherAccount;
        TRetireAccountRequestType secondType;
        int secondMonth;
        int depsEntries;
        int currYearEntries;
    };
    // The two lists merge by different keys. The run's list joins deposits of the same day,
    // account and type, the current year's list those of the same day and account whatever the
    // type. So 100 and 40.25 of two types on one day make two entries in the first list and a
    // single one of 140.25 in the second.
    const Case cases[] = {
        {"same date, account and type", false, rartUnrestrictedNeed, 1, 1, 1},
        {"same date and account, other type", false, rartRestrictedNeed, 1, 2, 1},
        {"same date, other account", true, rartUnrestrictedNeed, 1, 2, 2},
        {"same account, other date", false, rartUnrestrictedNeed, 2, 2, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TRetireSideFundAct f(&mgr);
        // Both rows must exist before the deposits, since one case dates its second deposit in
        // February. Each case has its own fund, so no entry of an earlier case can take part in
        // the merging.
        AddMonths(2030, 1, 2, f);
        f.RecordDeposit(&savings, rartUnrestrictedNeed, Money(100), MonthEnd(2030, 1));
        f.RecordDeposit(c.otherAccount ? &pension : &savings, c.secondType, Money(40.25),
                        MonthEnd(2030, c.secondMonth));

        ASSERT_EQ(f.Deposits().Count(), c.depsEntries);
        ASSERT_EQ(f.CurrYearDeposits().Count(), c.currYearEntries);
        if (c.depsEntries == 1)
        {
            EXPECT_EQ(f.Deposits().First()->Deposit(), Money(140.25));
        }
        if (c.currYearEntries == 1)
        {
            EXPECT_EQ(f.CurrYearDeposits().First()->DepositOnDate(), Money(140.25));
            EXPECT_EQ(f.CurrYearDeposits().First()->Act(), &savings);
        }
        EXPECT_EQ(f.CurrYearDeposits().TotalDeposits(), Money(140.25));
        // The sum for a date covers every account and type of that day. A second deposit in
        // February stays out of January's figure, which is then 100 rather than 140.25.
        EXPECT_EQ(f.Deposits().DepositByDate(MonthEnd(2030, 1)), c.secondMonth == 1 ? Money(140.25) : Money(100));
        // The fund holds every deposit once, whatever the lists merged.
        EXPECT_EQ(f.MonthlyValues().Last()->Balance(), Money(140.25));
    }
}

TEST_F(SideFund, CurrentYearDepositsStayInDateOrder)
{
    TSideFundCurrYearActDeposits list;
    EXPECT_FALSE(list.HasDepositsForDate(MonthEnd(2030, 12)));
    list.Add(MonthEnd(2030, 5), &savings, rartUnrestrictedNeed, Money(5));
    list.Add(MonthEnd(2030, 2), &pension, rartUnrestrictedNeed, Money(2));
    // The time of day does not count when an entry is placed: 6 p.m. on 31 March still sorts
    // between the February and May entries. The deposits arrive as May, February, March and
    // January to make the list insert at the front and in the middle as well.
    list.Add(EncodeDate(2030, 3, 31) + 0.75, &savings, rartRestrictedNeed, Money(3));
    list.Add(MonthEnd(2030, 1), &savings, rartUnrestrictedNeed, Money(1));
    ASSERT_EQ(list.Count(), 4);
    const Currency expected[] = {Money(1), Money(2), Money(3), Money(5)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.Items(i)->DepositOnDate(), expected[i]) << i;

    // The question answered is whether some deposit is dated on or before the day, not on that
    // day. 30 January precedes the first entry and gives false; 30 April has no deposit of its own
    // but gives true because of the earlier ones.
    EXPECT_FALSE(list.HasDepositsForDate(EncodeDate(2030, 1, 30)));
    EXPECT_TRUE(list.HasDepositsForDate(MonthEnd(2030, 1)));
    EXPECT_TRUE(list.HasDepositsForDate(MonthEnd(2030, 4)));
}

TEST_F(SideFund, TheRunsDepositsKeepOneEntryPerDayAccountAndTypeAndFindTheFirstOfAKind)
{
    struct TDeposit
    {
        TDateTime Date;
        TRetireAccount* Act;
        TRetireAccountRequestType Type;
        double Amount;
    };
    // The amounts are powers of two, so a sum tells exactly which deposits were joined. The entry
    // of 17 holds 1 and 16, the entry of 40 holds 8 and 32.
    const TDeposit deposits[] = {
        {MonthEnd(2030, 1), &savings, rartUnrestrictedNeed, 1},
        {MonthEnd(2030, 1), &pension, rartUnrestrictedNeed, 2},
        {MonthEnd(2030, 1), &savings, rartRequired, 4},
        {MonthEnd(2030, 2), &savings, rartUnrestrictedNeed, 8},
        {MonthEnd(2030, 1) + 0.5, &savings, rartUnrestrictedNeed, 16},   // the first entry's day
        {MonthEnd(2030, 2), &savings, rartUnrestrictedNeed, 32},
    };
    TSideFundActDeps list;
    for (const TDeposit& d : deposits)
        list.Add(d.Date, d.Act, d.Type, Money(d.Amount));
    // Six deposits leave four entries: the fifth joins the first in spite of its time of day, and
    // the sixth joins the fourth.
    ASSERT_EQ(list.Count(), 4);
    struct TCase
    {
        TDateTime Date;
        TRetireAccount* Act;
        TRetireAccountRequestType Type;
        int Index;   // -1: none
        double Deposit;
    };
    const TCase cases[] = {
        {MonthEnd(2030, 1), &savings, rartUnrestrictedNeed, 0, 17},
        {MonthEnd(2030, 1) + 0.9, &pension, rartUnrestrictedNeed, 1, 2},
        {MonthEnd(2030, 1), &savings, rartRequired, 2, 4},
        {MonthEnd(2030, 2), &savings, rartUnrestrictedNeed, 3, 40},
        {MonthEnd(2030, 2), &pension, rartUnrestrictedNeed, -1, 0},
        {MonthEnd(2030, 3), &savings, rartUnrestrictedNeed, -1, 0},
    };
    for (const TCase& c : cases)
    {
        const TSideFundActDep* found = list.GetIndexOf(c.Date, c.Act, c.Type);
        if (c.Index < 0)
        {
            EXPECT_EQ(found, nullptr) << DateToStr(c.Date).toStdString();
            continue;
        }
        // Compares addresses, so the lookup must return the very entry standing in the list and
        // not an equal one. The null check comes before the amount is read, so a failed lookup
        // ends the test instead of crashing it.
        EXPECT_EQ(found, list.Items(c.Index)) << c.Index;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Deposit(), Money(c.Deposit)) << c.Index;
    }

    // A new kind for a day before the last entry's: appended, and every
    // entry, of either day, is still found where it stands.
    list.Add(MonthEnd(2030, 1), &pension, rartRequired, Money(64));
    // Unlike the current year's list, the run's list keeps entries in the order they came.
    // January's new kind stands behind February's entry, so a lookup must not rely on the days
    // being in ascending order.
    ASSERT_EQ(list.Count(), 5);
    list.Add(MonthEnd(2030, 2), &pension, rartRequired, Money(128));
    ASSERT_EQ(list.Count(), 6);
    for (int i = 0; i < list.Count(); ++i)
    {
        const TSideFundActDep* entry = list.Items(i);
        EXPECT_EQ(list.GetIndexOf(entry->Date(), entry->Act(), entry->RequestType()), entry) << i;
    }
    EXPECT_EQ(list.GetIndexOf(MonthEnd(2030, 2), &pension, rartUnrestrictedNeed), nullptr);

    // An entry put in whole may repeat a kind: the first one in the list
    // is the one found and added to, whichever way it came in.
    for (const bool inserted : {false, true})
    {
        TSideFundActDeps repeated;
        repeated.Add(MonthEnd(2030, 1), &savings, rartUnrestrictedNeed, Money(1));
        // Handing over a finished entry skips the merging that the form with separate values does,
        // which is how two entries of the same day, account and type can stand in one list. The
        // test gives the entry to the list and does not delete it.
        auto* again = new TSideFundActDep(MonthEnd(2030, 1), &savings, rartUnrestrictedNeed, Money(100));
        if (inserted)
            repeated.Insert(1, again);
        else
            repeated.Add(again);
        EXPECT_EQ(repeated.GetIndexOf(MonthEnd(2030, 1), &savings, rartUnrestrictedNeed), repeated.Items(0))
            << inserted;
        // The deposit must go to the first of the two equal entries: 1 + 5 = 6, while the 100
        // stays as it was. An index that kept the most recently added entry would give 1 and 105.
        repeated.Add(MonthEnd(2030, 1), &savings, rartUnrestrictedNeed, Money(5));
        EXPECT_EQ(repeated.Items(0)->Deposit(), Money(6)) << inserted;
        EXPECT_EQ(repeated.Items(1)->Deposit(), Money(100)) << inserted;
    }
}

TEST_F(SideFund, ACurrentYearDepositGoesAfterTheEntriesOfItsDayAndSaysWhere)
{
    // Entries of one day keep the order they came in; the answer is the
    // entry's place in the list.
    struct TCase
    {
        TDateTime Date;
        double Amount;
        int Index;
    };
    // Amounts are chosen to resemble the month, which makes the final order easy to read. For
    // example, 3.75 arrives when the list holds 1, 1.5, 2, 3, 3.5 and 12; it goes behind both
    // March entries and so gets index 5.
    const TCase cases[] = {
        {MonthEnd(2030, 3), 3, 0},    {MonthEnd(2030, 1), 1, 0},          {MonthEnd(2030, 3) + 0.5, 3.5, 2},
        {MonthEnd(2030, 2), 2, 1},    {MonthEnd(2030, 12), 12, 4},        {MonthEnd(2030, 1), 1.5, 1},
        {MonthEnd(2030, 3), 3.75, 5}, {EncodeDate(2029, 12, 31), 0.5, 0},
    };
    TSideFundCurrYearActDeposits list;
    // Adding a finished entry does not merge, even though the account is the same throughout and
    // some days repeat. That is why eight additions give eight entries here, where the form with
    // separate values would join some.
    for (const TCase& c : cases)
        EXPECT_EQ(list.Add(new TSideFundCurrYearActDeposit(c.Date, &savings, rartUnrestrictedNeed, Money(c.Amount))),
                  c.Index)
            << c.Amount;
    const double order[] = {0.5, 1, 1.5, 2, 3, 3.5, 3.75, 12};
    ASSERT_EQ(list.Count(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(list.Items(i)->DepositOnDate(), Money(order[i])) << i;

    // A list put out of order from outside is put back in order whole.
    TSideFundCurrYearActDeposits unordered;
    // Insert places an entry exactly where it is told and does not sort, which leaves June before
    // April. The next Add cannot trust the order it finds: it has to sort the whole list before
    // the answer 1, between April and June, is right.
    unordered.Insert(0, new TSideFundCurrYearActDeposit(MonthEnd(2030, 6), &savings, rartUnrestrictedNeed, Money(6)));
    unordered.Insert(1, new TSideFundCurrYearActDeposit(MonthEnd(2030, 4), &pension, rartUnrestrictedNeed, Money(4)));
    EXPECT_EQ(unordered.Add(new TSideFundCurrYearActDeposit(MonthEnd(2030, 5), &savings, rartRequired, Money(5))), 1);
    const double sorted[] = {4, 5, 6};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(unordered.Items(i)->DepositOnDate(), Money(sorted[i])) << i;
}

// Many accounts depositing on the same days, some twice a day, one day out
// of turn, and lists reordered from outside: the list must match a plain
// model of it (the first entry of the day and account takes the deposit,
// else a new entry goes where a stable sort by day puts it).
TEST_F(SideFund, CurrentYearDepositsOfManyAccountsMatchAPlainListAfterEveryAdd)
{
    constexpr int AccountCount = 12;
    // The accounts are held through pointers because the list keeps their addresses, which must
    // not change when the vector grows. They are declared before the list and so outlive it.
    std::vector<std::unique_ptr<TDepositingAct>> accounts;
    for (int i = 0; i < AccountCount; ++i)
        accounts.push_back(std::make_unique<TDepositingAct>(&mgr, u"Account %1"_s.arg(i)));
    struct TEntry
    {
        int Day;
        const TRetireAccount* Act;
        Currency Deposit;
    };
    std::vector<TEntry> model;
    // The model repeats the list's rules in the simplest form: first look for an entry of the same
    // whole day and account and add to it, otherwise append and sort stably. The early return
    // matters, since a merged deposit does not sort anything.
    auto modelAdd = [&](TDateTime aDate, const TRetireAccount* aAct, Currency aDeposit) {
        const int day = static_cast<int>(std::trunc(aDate));
        for (TEntry& e : model)
            if (e.Act == aAct && e.Day == day)
            {
                e.Deposit += aDeposit;
                return;
            }
        model.push_back({day, aAct, aDeposit});
        std::stable_sort(model.begin(), model.end(), [](const TEntry& a, const TEntry& b) { return a.Day < b.Day; });
    };
    TSideFundCurrYearActDeposits list;
    // The assertion on the count protects the indexing into the model. It leaves only this lambda,
    // so after a wrong count the remaining steps of the test still run.
    auto check = [&](const char* aWhen) {
        ASSERT_EQ(list.Count(), static_cast<int>(model.size())) << aWhen;
        for (int i = 0; i < list.Count(); ++i)
        {
            const TSideFundCurrYearActDeposit* entry = list.Items(i);
            const TEntry& e = model[static_cast<std::size_t>(i)];
            EXPECT_EQ(static_cast<int>(std::trunc(entry->Date())), e.Day) << aWhen << " " << i;
            EXPECT_EQ(entry->Act(), e.Act) << aWhen << " " << i;
            EXPECT_EQ(entry->DepositOnDate(), e.Deposit) << aWhen << " " << i;
        }
    };
    // Every deposit goes through here so that the list and the model receive exactly the same
    // sequence. Adding to one of them alone would make all later checks meaningless.
    auto add = [&](TDateTime aDate, int aAccount, double aAmount) {
        const TRetireAccount* act = accounts[static_cast<std::size_t>(aAccount)].get();
        list.Add(aDate, accounts[static_cast<std::size_t>(aAccount)].get(), rartUnrestrictedNeed, Money(aAmount));
        modelAdd(aDate, act, Money(aAmount));
    };

    // Twelve accounts over four months make 48 entries. Accounts 1, 5 and 9 deposit twice a day,
    // which must enlarge their entries by 0.25 and not add new ones.
    for (int month = 1; month <= 4; ++month)
        for (int a = 0; a < AccountCount; ++a)
        {
            add(MonthEnd(2030, month), a, 10 * month + a);
            if (a % 4 == 1)   // a second deposit later the same day
                add(MonthEnd(2030, month) + 0.5, a, 0.25);
        }
    check("in date order");
    // Days before the last one: a new entry among its day, and a deposit
    // into an entry that stands in the middle.
    add(MonthEnd(2030, 2), 3, 1000);
    // Account 2 already has an entry of 22 for February's last day, so this makes it 22.50 in the
    // middle of the list, far from the most recent entry.
    add(MonthEnd(2030, 2) + 0.25, 2, 0.5);
    // No entry has this day, so a new one goes between January's and February's month ends, at
    // index 12, and the count rises to 49.
    add(EncodeDate(2030, 2, 10), 5, 7);
    check("days out of turn");

    // Reordered from outside: the list sorts itself again on the next
    // entry, and a deposit goes to the first entry of its day and account.
    list.Exchange(0, list.Count() - 1);
    // The model is changed in the same way as the list, otherwise the comparison would report the
    // deliberate disorder as an error.
    std::swap(model.front(), model.back());
    // An addition to an existing entry leaves the disorder alone: account 0's January entry
    // becomes 10 + 3 = 13 and remains at the end. Sorting already at this point would break the
    // match with the model.
    add(MonthEnd(2030, 1), 0, 3);   // the entry now at the end of the list
    check("after an exchange, a deposit into an entry");
    // A new entry does bring the sort. Because it is stable, the result is not the original order:
    // account 0's January entry, coming from the end, now stands last among January's, and account
    // 11's April entry, coming from the front, first among April's.
    add(MonthEnd(2030, 5), 0, 50);
    check("after an exchange, a new entry");
    list.Move(list.Count() - 1, 0);
    // Rotating over reverse iterators by one takes the last element to the front and shifts the
    // others back, the same effect as the list's Move.
    std::rotate(model.rbegin(), model.rbegin() + 1, model.rend());
    add(MonthEnd(2030, 3), 7, 2);
    add(MonthEnd(2030, 6), 7, 60);
    check("after a move");

    // After clearing, two deposits of one day and account must still join, giving 70 + 1 = 71. A
    // leftover lookup of the old entries would show up here.
    list.Clear();
    model.clear();
    add(MonthEnd(2030, 7), 1, 70);
    add(MonthEnd(2030, 7), 1, 1);
    check("after clear");
    EXPECT_EQ(list.First()->DepositOnDate(), Money(71));
}

TEST_F(SideFund, ClearLowBalancesKeepsFiveCentsAndMore)
{
    TSideFundCurrYearActDeposits list;
    const double amounts[] = {0.04, 0.05, 0.0499, 0.06, 0.0, 12.0};
    // Each amount gets a day of its own, since deposits of the same day and account would be
    // merged and the limit could not be tried on single amounts.
    for (int i = 0; i < 6; ++i)
        list.Add(EncodeDate(2030, 1, 1 + i), &savings, rartUnrestrictedNeed, Money(amounts[i]));
    // The limit itself is kept: 0.05 stays, while 0.04 and zero go. 0.0499 goes too, so the amount
    // is not rounded to cents before the comparison.
    list.ClearLowBalances();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0)->DepositOnDate(), Money(0.05));
    EXPECT_EQ(list.Items(1)->DepositOnDate(), Money(0.06));
    EXPECT_EQ(list.Items(2)->DepositOnDate(), Money(12));
    EXPECT_EQ(list.TotalDeposits(), Money(12.11));
}

// Entries taken out (Clear, ClearLowBalances) come back for later
// deposits: each later deposit holds its own date, account, type and amount
// alone, nothing of the entry it reuses.
TEST_F(SideFund, DepositListsReusedAfterAClearHoldOnlyTheNewDeposits)
{
    TSideFundCurrYearActDeposits year;
    TSideFundActDeps run;
    for (int i = 0; i < 10; ++i)
    {
        TRetireAccount* act = i % 2 ? static_cast<TRetireAccount*>(&savings) : &pension;
        // Entries 0, 3, 6 and 9 get one cent and the others 100 or more, so clearing the low ones
        // removes four from various places and leaves six.
        year.Add(EncodeDate(2030, 1, 1 + i), act, rartUnrestrictedNeed, Money(i % 3 ? 100.0 + i : 0.01));
        run.Add(EncodeDate(2030, 1, 1 + i), act, rartRequired, Money(200.0 + i));
    }
    year.ClearLowBalances();
    ASSERT_EQ(year.Count(), 6);
    // Two new entries (reusing the low ones) and one that merges.
    year.Add(EncodeDate(2030, 2, 1), &savings, rartRequired, Money(7));
    year.Add(EncodeDate(2030, 2, 1), &pension, rartUnrestrictedNeed, Money(8));
    year.Add(EncodeDate(2030, 2, 1), &savings, rartUnrestrictedNeed, Money(1));
    ASSERT_EQ(year.Count(), 8);
    EXPECT_EQ(year.Items(6)->Act(), &savings);
    EXPECT_EQ(year.Items(6)->DepositOnDate(), Money(8));
    // The entry was opened with the required type and 7; the later deposit of 1 had another type
    // and merged into it. The amount becomes 8, but the type stays that of the first deposit, so a
    // current-year entry's type does not describe all of its money.
    EXPECT_EQ(year.Items(6)->RequestType(), rartRequired);
    EXPECT_EQ(year.Items(7)->Act(), &pension);
    EXPECT_EQ(year.Items(7)->DepositOnDate(), Money(8));
    EXPECT_EQ(year.Items(7)->Date(), EncodeDate(2030, 2, 1));

    year.Clear();
    run.Clear();
    EXPECT_EQ(year.Count(), 0);
    EXPECT_EQ(run.Count(), 0);
    // Looks for a deposit that was in the list before clearing. Emptying the entries alone is not
    // enough if a lookup kept beside them still leads to the old ones.
    EXPECT_EQ(run.GetIndexOf(EncodeDate(2030, 1, 2), &savings, rartRequired), nullptr);
    // Twelve additions after at most ten earlier entries, so the lists need more than they had
    // before. Reused and new entries must look alike, which is why every field is compared.
    for (int i = 0; i < 12; ++i)
    {
        year.Add(EncodeDate(2031, 3, 1 + i), &savings, rartUnrestrictedNeed, Money(10.0 * (i + 1)));
        run.Add(EncodeDate(2031, 3, 1 + i), &pension, rartUnrestrictedNeed, Money(i + 1.0));
    }
    ASSERT_EQ(year.Count(), 12);
    ASSERT_EQ(run.Count(), 12);
    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(year.Items(i)->Date(), EncodeDate(2031, 3, 1 + i));
        EXPECT_EQ(year.Items(i)->Act(), &savings);
        EXPECT_EQ(year.Items(i)->DepositOnDate(), Money(10.0 * (i + 1)));
        EXPECT_EQ(run.Items(i)->Date(), EncodeDate(2031, 3, 1 + i));
        EXPECT_EQ(run.Items(i)->Year(), 2031);
        EXPECT_EQ(run.Items(i)->Month(), 3);
        EXPECT_EQ(run.Items(i)->Act(), &pension);
        EXPECT_EQ(run.Items(i)->RequestType(), rartUnrestrictedNeed);
        EXPECT_EQ(run.Items(i)->Deposit(), Money(i + 1.0));
    }
    EXPECT_EQ(year.TotalDeposits(), Money(780));
    EXPECT_EQ(run.DepositByDate(EncodeDate(2031, 3, 5)), Money(5));
}

// Runs of more deposits than the one before and of fewer (spares left over
// at the next clear), and none at all: each run's list holds its own
// deposits only.
TEST_F(SideFund, EveryRunsDepositListHoldsItsOwnDepositsWhateverTheRunBeforeLeft)
{
    TSideFundActDeps run;
    // The sizes rise and fall on purpose, with an empty run in the middle: 3 after 10 leaves seven
    // former entries unused, and 12 after 7 needs more than the run before it had.
    const int sizes[] = {10, 3, 0, 7, 12, 1, 5};
    int year = 2030;
    for (const int size : sizes)
    {
        SCOPED_TRACE(size);
        run.Clear();
        ASSERT_EQ(run.Count(), 0);
        ++year;
        // With at most twelve deposits each falls in a month of its own, so none merge and the
        // count equals the size. The year differs from run to run, so a date left over from an
        // earlier run would be noticed.
        for (int i = 0; i < size; ++i)
            run.Add(EncodeDate(year, 1 + i % 12, 28), i % 2 ? static_cast<TRetireAccount*>(&savings) : &pension,
                    rartUnrestrictedNeed, Money(year + i));
        ASSERT_EQ(run.Count(), size);
        for (int i = 0; i < size; ++i)
        {
            SCOPED_TRACE(i);
            const TSideFundActDep* dep = run.Items(i);
            EXPECT_EQ(dep->Date(), EncodeDate(year, 1 + i % 12, 28));
            EXPECT_EQ(dep->Year(), year);
            EXPECT_EQ(dep->Month(), 1 + i % 12);
            EXPECT_EQ(dep->Act(), i % 2 ? static_cast<TRetireAccount*>(&savings) : &pension);
            EXPECT_EQ(dep->Deposit(), Money(year + i));
        }
        // A run's first deposit belongs to pension on 28 January, so this is the entry the
        // previous run would have left behind if it had any deposits.
        EXPECT_EQ(run.GetIndexOf(EncodeDate(year - 1, 1, 28), &pension, rartUnrestrictedNeed), nullptr);
    }
}

TEST_F(SideFund, AdjustedBalancesAddUpPerAccount)
{
    TSideFundActAdjBalances list;
    // An account without an entry gives a null pointer, not an entry of zero, so callers need a
    // check unless they know the account was added.
    EXPECT_EQ(list.ByAct(&savings), nullptr);
    list.Add(&savings, Money(10));
    list.Add(&pension, Money(4));
    list.Add(&savings, Money(2.5));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ByAct(&savings)->Balance(), Money(12.5));
    EXPECT_EQ(list.ByAct(&pension)->Balance(), Money(4));
}

TEST_F(SideFund, DepositsForAnAccountByPeriodAndRequestType)
{
    AddMonths(2030, 10, 12);
    AddMonths(2031, 1, 2);
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(100), MonthEnd(2030, 11));
    fund.RecordDeposit(&savings, rartRequired, Money(20), MonthEnd(2030, 11));
    fund.RecordDeposit(&savings, rartTransfer, Money(3), MonthEnd(2030, 12));
    fund.RecordDeposit(&pension, rartUnrestrictedNeed, Money(4000), MonthEnd(2030, 11));
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(500), MonthEnd(2031, 2));

    using S = TRetireAccountRequestTypeSet;
    struct Case
    {
        const char* what;
        TRetireMoneyType type;
        S exclude;
        S include;
        TDateTime date;
        double expected;
    };
    // An empty include set means every type, and exclusion wins where a type is in both sets:
    // required and unrestricted asked for with required excluded gives 100 + 500 = 600. The
    // monthly kind matches the exact day, so 29 November finds nothing. The kind named monthly
    // average returns the undivided year's total, 100 + 20 + 3 = 123, and the whole-retirement
    // kind ignores the date.
    const Case cases[] = {
        {"month", rmtMonthly, {}, {}, MonthEnd(2030, 11), 120},
        {"month without deposits", rmtMonthly, {}, {}, MonthEnd(2030, 10), 0},
        {"month, a day off", rmtMonthly, {}, {}, EncodeDate(2030, 11, 29), 0},
        {"year", rmtAnnualTotal, {}, {}, EncodeDate(2030, 6, 1), 123},
        {"year as monthly average", rmtMonthlyAverage, {}, {}, MonthEnd(2030, 12), 123},
        {"next year", rmtAnnualTotal, {}, {}, MonthEnd(2031, 1), 500},
        {"whole retirement", rmtRetireAverage, {}, {}, 0, 623},
        {"include one type", rmtRetireAverage, {}, {rartUnrestrictedNeed}, 0, 600},
        {"include two types", rmtAnnualTotal, {}, {rartRequired, rartTransfer}, MonthEnd(2030, 12), 23},
        {"exclude one type", rmtAnnualTotal, {rartUnrestrictedNeed}, {}, MonthEnd(2030, 12), 23},
        {"include and exclude", rmtRetireAverage, {rartRequired}, {rartRequired, rartUnrestrictedNeed}, 0, 600},
        {"include a type never deposited", rmtRetireAverage, {}, {rartEOYRMD}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fund.GetDepositsForAct(&savings, c.type, c.exclude, c.include, c.date), Money(c.expected)) << c.what;

    EXPECT_EQ(fund.GetDepositsForAct(&pension, rmtRetireAverage, {}, {}, 0), Money(4000));
    EXPECT_EQ(fund.GetDepositsForAct(&fund, rmtRetireAverage, {}, {}, 0), Currency());
}

// A request type beyond the sets' range (a damaged value) is in no set: it
// counts while no types are asked for, whatever is excluded, and never
// once some are.
TEST_F(SideFund, DepositsOfATypeBeyondTheSetsCountOnlyWhenNoTypesAreAsked)
{
    AddMonths(2030, 10, 12);
    const auto beyond = static_cast<TRetireAccountRequestType>(9);
    const auto farBeyond = static_cast<TRetireAccountRequestType>(200);
    // The type is part of the run list's key, so these deposits of one day and account stay three
    // entries. Their amounts give a different sum for each combination: 7 + 30 = 37 without the
    // unrestricted deposit, 137 with it.
    fund.RecordDeposit(&savings, beyond, Money(7), MonthEnd(2030, 11));
    fund.RecordDeposit(&savings, farBeyond, Money(30), MonthEnd(2030, 11));
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(100), MonthEnd(2030, 11));

    using S = TRetireAccountRequestTypeSet;
    struct Case
    {
        const char* what;
        S exclude;
        S include;
        double expected;
    };
    const Case cases[] = {
        {"every type", {}, {}, 137},
        {"one type excluded", {rartUnrestrictedNeed}, {}, 37},
        {"another type excluded", {rartTransfer}, {}, 137},
        {"one type asked for", {}, {rartUnrestrictedNeed}, 100},
        {"a type never deposited asked for", {}, {rartTransfer}, 0},
    };
    // All three deposits fall on the same day, so month, year and whole run must agree. That
    // covers the type filter on each of the ways a period is summed.
    for (const TRetireMoneyType type : {rmtMonthly, rmtAnnualTotal, rmtRetireAverage})
        for (const Case& c : cases)
            EXPECT_EQ(fund.GetDepositsForAct(&savings, type, c.exclude, c.include, MonthEnd(2030, 11)),
                      Money(c.expected))
                << c.what << " type " << type;
}

// The contract of GetDepositsForAct read straight off every entry of the
// run: the test's own sum, whatever the list's order.
Currency DepositsByReading(const TSideFundActDeps& aDeps, const TRetireAccount* aAct, TRetireMoneyType aType,
                           TDateTime aDate)
{
    // Goes through the complete list and assumes nothing about its order, so it can judge a faster
    // search. It knows no type filters and may be compared only with requests whose include and
    // exclude sets are empty.
    Currency total;
    for (const TSideFundActDep* dep : aDeps)
    {
        bool counts = false;
        switch (aType)
        {
        case rmtMonthly: counts = std::trunc(dep->Date()) == std::trunc(aDate); break;
        case rmtAnnualTotal:
        case rmtMonthlyAverage: counts = YearOf(dep->Date()) == YearOf(aDate); break;
        case rmtRetireAverage: counts = true; break;
        }
        if (dep->Act() == aAct && counts)
            total += dep->Deposit();
    }
    return total;
}

TEST_F(SideFund, DepositsForAnAccountAreThoseOfTheDayOrYearWhereverTheyStandInTheRun)
{
    // Month ends over three years, two or three accounts a month (some
    // months none, one month twice by the same account), as the loop
    // records them; then the same run with one deposit dated back, so the
    // list is no longer in day order.
    struct TDeposit
    {
        int Year;
        int Month;
        TRetireAccount* Act;
        TRetireAccountRequestType Type;
    };
    std::vector<TDeposit> deposits;
    for (int i = 0; i < 16; ++i)
    {
        // Counts on from November 2030, so index 2 gives 2030 + 12 / 12 = 2031 and month 12 % 12 +
        // 1 = 1. The sixteen months end in February 2032 and cross two year boundaries.
        const int year = 2030 + (10 + i) / 12;
        const int month = (10 + i) % 12 + 1;
        if (i % 5 == 3)
            continue;
        deposits.push_back({year, month, &savings, rartUnrestrictedNeed});
        if (i % 2 == 0)
            deposits.push_back({year, month, &pension, rartRequired});
        if (i % 3 == 0)
            deposits.push_back({year, month, &savings, rartRestrictedNeed});
    }
    for (const bool datedBack : {false, true})
    {
        SCOPED_TRACE(datedBack ? "one deposit dated back" : "in day order");
        TRetireSideFundAct f(&mgr);
        for (int i = 0; i < 16; ++i)
            AddMonth(2030 + (10 + i) / 12, (10 + i) % 12 + 1, f);
        double amount = 1;
        // Each amount is half as large again as the one before, so a sum that misses an entry or
        // takes a neighbouring one differs clearly from the right one.
        for (const TDeposit& d : deposits)
            f.RecordDeposit(d.Act, d.Type, Money(amount *= 1.5), MonthEnd(d.Year, d.Month));
        if (datedBack)
            f.RecordDeposit(&pension, rartUnrestrictedNeed, Money(7777), MonthEnd(2031, 3));
        // Thirteen deposits of savings, seven of pension and five second ones of savings make 25
        // entries. The check guards against the comparisons passing because the list is nearly
        // empty. The deposit dated back has a type pension did not use that day, so it becomes a
        // separate entry at the end instead of merging.
        ASSERT_GT(f.Deposits().Count(), 20);
        for (TRetireAccount* act : {static_cast<TRetireAccount*>(&savings), static_cast<TRetireAccount*>(&pension)})
            for (const TRetireMoneyType type : {rmtMonthly, rmtAnnualTotal, rmtMonthlyAverage, rmtRetireAverage})
                for (int i = -1; i < 17; ++i)
                {
                    // The index runs from -1 to 16, one month beyond the recorded span on each
                    // side: October 2030 and March 2032. Searches before the first and after the
                    // last entry are tried as well.
                    const TDateTime date = MonthEnd(2030 + (10 + i) / 12, (10 + i) % 12 + 1);
                    // Half a day later is still the same day and must find the same deposits. The
                    // day before a month end has none for the monthly kind but belongs to the same
                    // year, so only the yearly kinds find money there.
                    for (const TDateTime at : {date, date + 0.5, date - 1})
                        EXPECT_EQ(f.GetDepositsForAct(act, type, {}, {}, at),
                                  DepositsByReading(f.Deposits(), act, type, at))
                            << act->Name().toStdString() << " type " << type << " " << DateToStr(at).toStdString();
                }
    }
}

// Five accounts depositing in turn, in reverse, skipping some, twice in a
// month, with types beyond the sets' range, the run's list read now and
// then: after every month each account's whole-run sum under each filter
// is the test's own sum of the deposits made so far.
TEST_F(SideFund, TheWholeRunsSumForAnAccountFollowsEveryDepositWhateverTheAccountsOrder)
{
    std::vector<std::unique_ptr<TDepositingAct>> accounts;
    for (int i = 0; i < 5; ++i)
        accounts.push_back(std::make_unique<TDepositingAct>(&mgr, u"Account %1"_s.arg(i)));
    struct TMade
    {
        const TRetireAccount* Act;
        TRetireAccountRequestType Type;
        Currency Deposit;
    };
    std::vector<TMade> made;
    using S = TRetireAccountRequestTypeSet;
    struct TFilter
    {
        S exclude;
        S include;
    };
    const TFilter filters[] = {
        {{}, {}},
        {{rartTransfer}, {}},
        {{}, {rartUnrestrictedNeed, rartRequired}},
        {{rartRequired}, {rartRequired, rartUnrestrictedNeed}},
    };
    auto modelSum = [&](const TRetireAccount* aAct, const TFilter& aFilter) {
        Currency total;
        for (const TMade& m : made)
        {
            // Written out in the same order as the rule: an empty include set lets each type
            // through, and exclusion is applied afterwards and can only take away. A type outside
            // the sets' range is contained in neither.
            const bool typeCounts =
                (aFilter.include.IsEmpty() || aFilter.include.Contains(m.Type)) && !aFilter.exclude.Contains(m.Type);
            if (m.Act == aAct && typeCounts)
                total += m.Deposit;
        }
        return total;
    };
    const TRetireAccountRequestType types[] = {rartUnrestrictedNeed, rartRequired, rartTransfer,
                                               static_cast<TRetireAccountRequestType>(11)};
    TRetireSideFundAct f(&mgr);
    int n = 0;
    for (int month = 0; month < 18; ++month)
    {
        const int year = 2030 + month / 12;
        AddMonth(year, month % 12 + 1, f);
        std::vector<int> order = {0, 1, 2, 3, 4};
        if (month % 3 == 1)
            std::reverse(order.begin(), order.end());
        // Account 2 comes twice and accounts 1 and 3 not at all. A sum that expects the accounts
        // in the same turn every month goes wrong here.
        if (month % 4 == 2)
            order = {4, 2, 0, 2};
        for (const int a : order)
        {
            ++n;
            const TRetireAccountRequestType type = types[(n + a) % 4];
            // The running number makes each amount unique and, starting at 1, keeps account 0's
            // amounts above zero, which the fund would otherwise ignore.
            const Currency amount = Money(10 * a + 0.01 * n);
            f.RecordDeposit(accounts[static_cast<std::size_t>(a)].get(), type, amount, MonthEnd(year, month % 12 + 1));
            made.push_back({accounts[static_cast<std::size_t>(a)].get(), type, amount});
        }
        // Now and then the run's list is read in between, as a page does.
        if (month % 5 == 4)
            EXPECT_GT(f.Deposits().Count(), 0);
        // Asking after each month, not just at the end, matters: a total remembered from an
        // earlier question has to take in the deposits made since, with the list read in between
        // and without.
        for (const auto& act : accounts)
            for (const TFilter& filter : filters)
                EXPECT_EQ(f.GetDepositsForAct(act.get(), rmtRetireAverage, filter.exclude, filter.include, 0),
                          modelSum(act.get(), filter))
                    << act->Name().toStdString() << " after month " << month;
    }
    EXPECT_EQ(f.GetDepositsForAct(&savings, rmtRetireAverage, {}, {}, 0), Currency());
}

TEST_F(SideFund, EveryDepositEntryHasTheYearAndMonthOfItsOwnDay)
{
    // Entries of one day share its calendar parts; the first entry of the
    // next day (a new month, a new year) has its own.
    const TDateTime dates[] = {MonthEnd(2030, 11), MonthEnd(2030, 11) + 0.25, MonthEnd(2030, 12),
                               MonthEnd(2030, 12), EncodeDate(2031, 1, 1),    EncodeDate(2031, 1, 1) + 0.75,
                               MonthEnd(2031, 1),  MonthEnd(2030, 12),        EncodeDate(2031, 2, 1)};
    TSideFundActDeps run;
    TRetireAccount* acts[] = {&savings, &pension};
    int n = 0;
    for (const TDateTime date : dates)
        run.Add(date, acts[n++ % 2], rartUnrestrictedNeed, Money(n));
    // Nine additions leave eight entries. The accounts alternate, so neighbouring deposits of one
    // day stay apart, but the second return to 31 December falls to pension again and joins its
    // entry there.
    ASSERT_GE(run.Count(), 7);
    for (const TSideFundActDep* dep : run)
    {
        Word year = 0;
        Word month = 0;
        Word day = 0;
        // Takes the parts from the entry's own date. An entry that wrongly took over year and
        // month from the one before it, for instance when the dates step back from January to
        // December, differs here.
        DecodeDate(dep->Date(), year, month, day);
        EXPECT_EQ(dep->Year(), year) << DateToStr(dep->Date()).toStdString();
        EXPECT_EQ(dep->Month(), month) << DateToStr(dep->Date()).toStdString();
    }
}

TEST_F(SideFund, ADepositGoesIntoTheRowOfItsDayAndRollsTheLaterRowsForward)
{
    struct TCase
    {
        const char* what;
        int Month;       // of 2030, the deposit's month end
        double Offset;   // days after it
        int RowsTwice;   // the month added twice (0: none)
        // For a doubled month the answer depends on the search: with April twice it is row 3, the
        // first of the pair, with February twice it is row 2, the second. Code that uses the
        // lookup must not count on getting the first or the last of equal days.
        int IntoRow;     // the row that takes the deposit
    };
    // Rows January to April (and the doubled month's second row).
    const TCase cases[] = {
        {"the last row", 4, 0, 0, 3},
        {"the last row, later in its day", 4, 0.5, 0, 3},
        {"an earlier row", 2, 0, 0, 1},
        {"the first row", 1, 0.25, 0, 0},
        {"a month added twice: the row the search finds", 4, 0, 4, 3},
        {"a month added twice, not the last", 2, 0, 2, 2},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TRetireSideFundAct f(&mgr);
        for (int m = 1; m <= 4; ++m)
            for (int times = m == c.RowsTwice ? 2 : 1; times > 0; --times)
                AddMonth(2030, m, f);
        const TActRetireMonths& rows = f.MonthlyValues();
        f.RecordDeposit(&savings, rartUnrestrictedNeed, Money(100), MonthEnd(2030, c.Month) + c.Offset);
        for (int i = 0; i < rows.Count(); ++i)
        {
            EXPECT_EQ(rows.Items(i)->Deposit(radtDeposit), i == c.IntoRow ? Money(100) : Currency()) << "row " << i;
            // The rate is zero, so the later rows hold exactly the same 100 and a difference can
            // only come from rolling forward. Rows before the deposit must stay at zero.
            EXPECT_EQ(rows.Items(i)->Balance(), i >= c.IntoRow ? Money(100) : Currency()) << "row " << i;
        }
        EXPECT_EQ(f.Deposits().Count(), 1);
    }

    // A day the fund has no row for raises, and neither list records it.
    TRetireSideFundAct f(&mgr);
    AddMonths(2030, 1, 2, f);
    for (const TDateTime date : {MonthEnd(2030, 2) - 1, MonthEnd(2030, 3), MonthEnd(2029, 12)})
    {
        // The dates are a day between two rows, one after the last and one before the first. The
        // row has to be found before anything is recorded: if the lists took the deposit first,
        // they would keep money that no row holds.
        EXPECT_THROW(f.RecordDeposit(&savings, rartUnrestrictedNeed, Money(5), date), EListError)
            << DateToStr(date).toStdString();
        EXPECT_EQ(f.Deposits().Count(), 0);
        EXPECT_EQ(f.CurrYearDeposits().Count(), 0);
        EXPECT_EQ(f.MonthlyValues().Last()->Balance(), Currency());
    }
}

// --------------------------------------------------------------- withdrawal

TEST_F(SideFund, WithdrawalPaysFromGrownDepositsAndKeepsTheUnusedPrincipal)
{
    fund.SetRetireROR(12);
    AddMonth(2030, 1);
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(1000), MonthEnd(2030, 1));
    AddMonths(2030, 2, 3);
    // By hand: 1,000.00 grows to 1,008.73 in February and 1,018.49 in March.
    ASSERT_EQ(Balance(2030, 3), Money(1018.49));

    Currency balance;
    // Starts with an entry in it to show that the call empties the vector rather than adding to
    // what the caller left there.
    std::vector<int> used{7};
    EXPECT_EQ(fund.WithdrawForNeed(balance, used, Money(500), MonthEnd(2030, 3)), Money(500));
    EXPECT_TRUE(used.empty());
    EXPECT_EQ(balance, Money(518.49));
    EXPECT_EQ(Balance(2030, 3), Money(518.49));
    // The payment is booked in the row under restricted need. The row loses the full 500, while
    // the deposit entry loses only the principal behind it, 1,000.00 - 490.92 = 509.08, because
    // the rest of the payment was growth.
    EXPECT_EQ(Row(2030, 3)->Dist(rartRestrictedNeed), Money(500));
    // By hand: 500.00 / 1.12^(59/365) = 490.92 of principal was used.
    EXPECT_EQ(fund.CurrYearDeposits().First()->DepositOnDate(), Money(509.08));
}

TEST_F(SideFund, WithdrawalStopsAtADepositLaterThanTheRequest)
{
    AddMonths(2030, 1, 3);
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(100), MonthEnd(2030, 1));
    fund.RecordDeposit(&pension, rartUnrestrictedNeed, Money(500), MonthEnd(2030, 3));

    Currency balance;
    std::vector<int> used;
    // February's row holds only the 100 from January, so the request of 1,000 gets that much. The
    // March deposit is later than the request and cannot pay it.
    EXPECT_EQ(fund.WithdrawForNeed(balance, used, Money(1000), MonthEnd(2030, 2)), Money(100));
    EXPECT_EQ(balance, Currency());
    // The used-up entry stays in the list with an amount of zero and is not removed, so positions
    // do not shift and later withdrawals have to step over it.
    EXPECT_EQ(fund.CurrYearDeposits().Items(0)->DepositOnDate(), Currency());
    EXPECT_EQ(fund.CurrYearDeposits().Items(1)->DepositOnDate(), Money(500));
    // The later month keeps its own deposit.
    EXPECT_EQ(Balance(2030, 3), Money(500));
}

TEST_F(SideFund, WithdrawalPassesOverUsedUpDepositsToLaterOnes)
{
    AddMonths(2030, 1, 4);
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(100), MonthEnd(2030, 1));
    fund.RecordDeposit(&pension, rartUnrestrictedNeed, Money(100), MonthEnd(2030, 2));

    Currency balance;
    std::vector<int> used;
    // The oldest deposit pays first: 100 from January and the remaining 50 from February. April's
    // row already exists and must fall from 200 to 50 along with March, or the next withdrawal
    // would find money that is gone.
    EXPECT_EQ(fund.WithdrawForNeed(balance, used, Money(150), MonthEnd(2030, 3)), Money(150));
    EXPECT_EQ(fund.CurrYearDeposits().Items(0)->DepositOnDate(), Currency());
    EXPECT_EQ(fund.CurrYearDeposits().Items(1)->DepositOnDate(), Money(50));
    EXPECT_EQ(balance, Money(50));

    // The first deposit is used up; the second still pays.
    EXPECT_EQ(fund.WithdrawForNeed(balance, used, Money(40), MonthEnd(2030, 4)), Money(40));
    EXPECT_EQ(fund.CurrYearDeposits().Items(1)->DepositOnDate(), Money(10));
    EXPECT_EQ(balance, Money(10));

    // More than is left: what is left.
    EXPECT_EQ(fund.WithdrawForNeed(balance, used, Money(40), MonthEnd(2030, 4)), Money(10));
    EXPECT_EQ(balance, Currency());
    EXPECT_EQ(fund.CurrYearDeposits().TotalDeposits(), Currency());
    // Two withdrawals were made on the same day, 40 and then 10, and the row adds them up instead
    // of keeping the latest.
    EXPECT_EQ(Row(2030, 4)->Dist(rartRestrictedNeed), Money(50));
}

TEST_F(SideFund, SameDayWithdrawalLeavesTheRestOfTheDeposit)
{
    fund.SetRetireROR(5);
    AddMonth(2030, 1);
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(300), MonthEnd(2030, 1));

    Currency balance;
    std::vector<int> used;
    EXPECT_EQ(fund.WithdrawForNeed(balance, used, Money(120), MonthEnd(2030, 1)), Money(120));
    // No days lie between deposit and withdrawal, so the factor is 1 in spite of the 5 percent
    // rate and the principal used equals the payment: 300 - 120 = 180.
    EXPECT_EQ(fund.CurrYearDeposits().First()->DepositOnDate(), Money(180));
    EXPECT_EQ(balance, Money(180));
}

TEST_F(SideFund, WithdrawalWithoutMoneyOrMonthChangesNothing)
{
    // The balance starts at a value that occurs nowhere else, so the check for zero after the last
    // call shows the output was really written.
    Currency balance = Money(77);
    std::vector<int> used;
    // No months at all.
    EXPECT_EQ(fund.WithdrawForNeed(balance, used, Money(10), MonthEnd(2030, 1)), Currency());

    // Months, but the fund is empty.
    AddMonths(2030, 1, 2);
    EXPECT_EQ(fund.WithdrawForNeed(balance, used, Money(10), MonthEnd(2030, 2)), Currency());

    // A month the fund does not have.
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(60), MonthEnd(2030, 1));
    // There is money in the fund but no row for May. The withdrawal returns zero without an
    // exception and without taking the money from the nearest row, unlike a deposit on such a day,
    // which raises.
    EXPECT_EQ(fund.WithdrawForNeed(balance, used, Money(10), MonthEnd(2030, 5)), Currency());
    EXPECT_EQ(balance, Currency());
    EXPECT_EQ(fund.CurrYearDeposits().First()->DepositOnDate(), Money(60));
    EXPECT_EQ(Balance(2030, 2), Money(60));
    EXPECT_EQ(Row(2030, 2)->TotalDist(), Currency());
}

// ------------------------------------------------------------ re-requests

TEST_F(SideFund, ReRequestTakesFromTheMonthAndRollsTheLaterMonthsForward)
{
    fund.SetRetireROR(12);
    AddMonth(2030, 1);
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(1000), MonthEnd(2030, 1));
    AddMonths(2030, 2, 4);

    TRetireUpdatedBalances updated;
    Currency balance;
    // The withdrawal comes after the month's interest: February keeps its full 8.73 and the 200
    // leaves afterwards. Only later months earn less, since their interest has to be worked out
    // again from the smaller balance.
    EXPECT_EQ(fund.ReRequestFunds(rartUnrestrictedNeed, MonthEnd(2030, 2), Money(200), 0, balance, &updated),
              Money(200));
    // By hand: 1,008.73 - 200 = 808.73; March 7.82 interest, April 7.64.
    EXPECT_EQ(balance, Money(808.73));
    EXPECT_EQ(Row(2030, 2)->Dist(rartUnrestrictedNeed), Money(200));
    EXPECT_EQ(Row(2030, 3)->Interest(), Money(7.82));
    EXPECT_EQ(Balance(2030, 3), Money(816.55));
    EXPECT_EQ(Row(2030, 4)->Interest(), Money(7.64));
    EXPECT_EQ(Balance(2030, 4), Money(824.19));
    // Only the two months after the withdrawal are listed, in date order. The new balance of
    // February itself is handed back through the balance argument, so a caller needs both to bring
    // its figures up to date.
    ASSERT_EQ(updated.Count(), 2);
    EXPECT_EQ(updated.Items(0)->Date(), MonthEnd(2030, 3));
    EXPECT_EQ(updated.Items(0)->Balance(), Money(816.55));
    EXPECT_EQ(updated.Items(1)->Date(), MonthEnd(2030, 4));
    EXPECT_EQ(updated.Items(1)->Balance(), Money(824.19));
}

TEST_F(SideFund, ReRequestGrantsNoMoreThanTheMonthHolds)
{
    AddMonths(2030, 1, 2);
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(250), MonthEnd(2030, 2));

    Currency balance;
    // A negative request grants nothing and takes nothing.
    EXPECT_EQ(fund.ReRequestFunds(rartUnrestrictedNeed, MonthEnd(2030, 2), Money(-5), 0, balance, nullptr), Currency());
    // A refused request still reports the true balance. Leaving the output unset would let the
    // caller go on with an old figure.
    EXPECT_EQ(balance, Money(250));
    EXPECT_EQ(Row(2030, 2)->TotalDist(), Currency());
    EXPECT_EQ(fund.ReRequestFunds(rartUnrestrictedNeed, MonthEnd(2030, 2), Money(400), 0, balance, nullptr),
              Money(250));
    EXPECT_EQ(balance, Currency());
    // Nothing left: nothing granted, the balance reported.
    EXPECT_EQ(fund.ReRequestFunds(rartUnrestrictedNeed, MonthEnd(2030, 2), Money(10), 0, balance, nullptr), Currency());
    EXPECT_EQ(balance, Currency());
    // An earlier month without money grants nothing either.
    balance = Money(1);
    EXPECT_EQ(fund.ReRequestFunds(rartUnrestrictedNeed, MonthEnd(2030, 1), Money(10), 0, balance, nullptr), Currency());
    EXPECT_EQ(balance, Currency());
}

TEST_F(SideFund, ReRequestForAMonthTheFundDoesNotHaveReturnsNothing)
{
    AddMonths(2030, 1, 2);
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(250), MonthEnd(2030, 1));
    TRetireUpdatedBalances updated;
    // A day before the first row, one inside January and one after the last row. The middle one
    // shows that the exact day is needed: a date within a month does not find that month's row.
    for (TDateTime date : {MonthEnd(2029, 12), EncodeDate(2030, 1, 15), MonthEnd(2030, 3)})
    {
        Currency balance = Money(99);
        // The balance is set to zero, although the fund holds 250, because it describes the month
        // asked for and there is none. A missing month is an ordinary answer here and not an
        // error.
        EXPECT_EQ(fund.ReRequestFunds(rartRestrictedNeed, date, Money(50), 0, balance, &updated), Currency());
        EXPECT_EQ(balance, Currency());
    }
    EXPECT_EQ(updated.Count(), 0);
    EXPECT_EQ(Balance(2030, 1), Money(250));
    EXPECT_EQ(Balance(2030, 2), Money(250));
    EXPECT_EQ(fund.MonthlyValues().SumOfDists(), Currency());
}

// --------------------------------------------------------------- year end

TEST_F(SideFund, WithoutGrowthYearEndHandsBackTheRemainingDeposits)
{
    AddMonths(2030, 10, 12);
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(100), MonthEnd(2030, 10));
    fund.RecordDeposit(&pension, rartUnrestrictedNeed, Money(80), MonthEnd(2030, 11));
    fund.RecordDeposit(&savings, rartRestrictedNeed, Money(30), MonthEnd(2030, 12));
    Currency balance;
    std::vector<int> used;
    // The oldest deposit pays, leaving 40 of savings' October money. December's row falls from 210
    // to 150, which is exactly what the three remaining amounts 40, 80 and 30 add up to.
    ASSERT_EQ(fund.WithdrawForNeed(balance, used, Money(60), MonthEnd(2030, 11)), Money(60));
    ASSERT_EQ(fund.DailyFactor(false), 1.0L);

    TSideFundActAdjBalances adj;
    fund.ComputeYearEndAdjBalances(adj);
    ASSERT_EQ(adj.Count(), 2);
    // Savings has two entries of different dates and types but gets one combined amount, since the
    // hand-back is kept per account.
    EXPECT_EQ(adj.ByAct(&savings)->Balance(), Money(40 + 30));
    EXPECT_EQ(adj.ByAct(&pension)->Balance(), Money(80));
    // The hand-back also takes the money out of the last row. If it stayed there, the accounts and
    // the fund would both hold it.
    EXPECT_EQ(Balance(2030, 12), Currency());
}

TEST_F(SideFund, YearEndHandsBackWhatTheDepositsGrewTo)
{
    fund.SetRetireROR(12);
    AddMonth(2030, 1);
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(1000), MonthEnd(2030, 1));
    AddMonths(2030, 2, 3);
    Currency balance;
    std::vector<int> used;
    ASSERT_EQ(fund.WithdrawForNeed(balance, used, Money(500), MonthEnd(2030, 3)), Money(500));

    TSideFundActAdjBalances adj;
    fund.ComputeYearEndAdjBalances(adj);
    // By hand: the 509.08 left grown over 59 days at 12%.
    ASSERT_EQ(adj.Count(), 1);
    // Grows the remaining principal over the same 59 days by which the withdrawal discounted it:
    // 509.08 x 1.12^(59/365) = 518.49. This equals the row's balance after the withdrawal, so the
    // row ends at exactly zero.
    EXPECT_EQ(adj.ByAct(&savings)->Balance(), Money(518.49));
    EXPECT_EQ(Balance(2030, 3), Currency());
}

TEST_F(SideFund, YearEndNeverHandsBackMoreThanTheFundHolds)
{
    fund.SetRetireROR(12);
    AddMonth(2030, 1);
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(1000), MonthEnd(2030, 1));
    AddMonths(2030, 2, 3);
    // Money taken for another purpose leaves less in the fund than the
    // deposit grew to.
    Currency balance;
    // The deposit had grown to 1,018.49, so after this only 118.49 is left. The hand-back must be
    // limited to that balance; paying out the grown deposit would leave the fund below zero.
    ASSERT_EQ(fund.ReRequestFunds(rartUnrestrictedNeed, MonthEnd(2030, 3), Money(900), 0, balance, nullptr),
              Money(900));
    ASSERT_EQ(balance, Money(118.49));

    TSideFundActAdjBalances adj;
    fund.ComputeYearEndAdjBalances(adj);
    EXPECT_EQ(adj.ByAct(&savings)->Balance(), Money(118.49));
    EXPECT_EQ(Balance(2030, 3), Currency());
}

// ------------------------------------ the current year's deposits, read

// Each way the run's and the current year's deposits are read, as a sum of
// money: it must see every deposit recorded before it, those after an
// earlier read too.
TEST_F(SideFund, EveryReaderOfTheDepositsSeesEachDepositRecordedBeforeIt)
{
    // Both accounts' deposits of the kind, the month and the year those of
    // March 2030.
    auto runDeposits = [this](TRetireSideFundAct& f, TRetireMoneyType aType) {
        return f.GetDepositsForAct(&savings, aType, {}, {}, MonthEnd(2030, 3)) +
               f.GetDepositsForAct(&pension, aType, {}, {}, MonthEnd(2030, 3));
    };
    struct TCase
    {
        const char* what;
        // A reader may change the fund, as the withdrawal and the hand-back do, so each case gets
        // a fresh fund and the expected second value counts what the first read took away.
        std::function<Currency(TRetireSideFundAct&)> read;
        double first;    // after 100 (savings) and 50 (pension) in March
        double second;   // after 7 more (savings) in March and 5 (pension) in April
    };
    // The second figures follow from the merge rules. The 7 of another type joins savings' March
    // entry in the current year, giving 3 entries there, but is separate in the run, giving 4.
    // Need paid in March gets the 10 left from 150 - 140 plus the 7, so 17, as April's 5 is too
    // late. The second hand-back finds only 7 + 5 = 12.
    const TCase cases[] = {
        {"the list", [](TRetireSideFundAct& f) { return f.CurrYearDeposits().TotalDeposits(); }, 150, 162},
        {"the list's entries", [](TRetireSideFundAct& f) { return Money(f.CurrYearDeposits().Count()); }, 2, 3},
        {"deposits for March",
         [](TRetireSideFundAct& f) { return Money(f.HasDepositsForDate(MonthEnd(2030, 3)) ? 1 : 0); }, 1, 1},
        {"deposits for February",
         [](TRetireSideFundAct& f) { return Money(f.HasDepositsForDate(MonthEnd(2030, 2)) ? 1 : 0); }, 0, 0},
        // No growth: need is paid from the deposits as they were made, up to
        // what March's deposits hold (later ones cannot pay it).
        {"need paid in March",
         [](TRetireSideFundAct& f) {
             Currency balance;
             std::vector<int> used;
             return f.WithdrawForNeed(balance, used, Money(140), MonthEnd(2030, 3));
         },
         140, 17},
        {"the run's entries", [](TRetireSideFundAct& f) { return Money(f.Deposits().Count()); }, 2, 4},
        {"the run's deposits in March", [&runDeposits](TRetireSideFundAct& f) { return runDeposits(f, rmtMonthly); },
         150, 157},
        {"the run's deposits in 2030", [&runDeposits](TRetireSideFundAct& f) { return runDeposits(f, rmtAnnualTotal); },
         150, 162},
        {"the whole run's deposits", [&runDeposits](TRetireSideFundAct& f) { return runDeposits(f, rmtRetireAverage); },
         150, 162},
        {"the year-end hand-back",
         [](TRetireSideFundAct& f) {
             TSideFundActAdjBalances adj;
             f.ComputeYearEndAdjBalances(adj);
             Currency total;
             for (const TSideFundActAdjBalance* a : adj)
                 total += a->Balance();
             return total;
         },
         150, 12},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TRetireSideFundAct f(&mgr);
        AddMonths(2030, 1, 3, f);
        f.RecordDeposit(&savings, rartUnrestrictedNeed, Money(100), MonthEnd(2030, 3));
        f.RecordDeposit(&pension, rartUnrestrictedNeed, Money(50), MonthEnd(2030, 3));
        EXPECT_EQ(c.read(f), Money(c.first));
        f.RecordDeposit(&savings, rartRequired, Money(7), MonthEnd(2030, 3));
        // April's row has to be added before its deposit, which would otherwise raise. It comes
        // after the first read, so the reader also has to cope with a month that did not exist
        // then.
        AddMonth(2030, 4, f);
        f.RecordDeposit(&pension, rartUnrestrictedNeed, Money(5), MonthEnd(2030, 4));
        EXPECT_EQ(c.read(f), Money(c.second));
        // A deposit of the same day, account and type as one read before
        // joins its entries.
        const int entries = f.CurrYearDeposits().Count();
        const int runEntries = f.Deposits().Count();
        f.RecordDeposit(&pension, rartUnrestrictedNeed, Money(1), MonthEnd(2030, 4));
        EXPECT_EQ(f.CurrYearDeposits().Count(), entries);
        EXPECT_EQ(f.CurrYearDeposits().Last()->DepositOnDate(), Money(6));
        EXPECT_EQ(f.Deposits().Count(), runEntries);
        EXPECT_EQ(f.Deposits().Last()->Deposit(), Money(6));
        // The whole run still knows all of pension's money, 50 + 5 + 1 = 56, even after the
        // withdrawal or the hand-back: those do not reduce the run's record of deposits.
        EXPECT_EQ(f.GetDepositsForAct(&pension, rmtRetireAverage, {}, {}, 0), Money(56));
    }
}

// Emptying the current year (a new projection year) drops the deposits
// not yet read into it as well, and the run's list keeps them; a new run
// empties both.
TEST_F(SideFund, ANewYearOrRunStartsTheCurrentYearEmptyWhateverWasNotYetRead)
{
    for (const bool newRun : {false, true})
    {
        SCOPED_TRACE(newRun ? "a new run" : "a new year");
        TRetireSideFundAct f(&mgr);
        AddMonths(2030, 11, 12, f);
        f.RecordDeposit(&savings, rartUnrestrictedNeed, Money(100), MonthEnd(2030, 11));
        // This read brings the first deposit into the current year's list. The second is recorded
        // afterwards and not read before the emptying, so both states are present at once.
        ASSERT_EQ(f.CurrYearDeposits().Count(), 1);
        f.RecordDeposit(&pension, rartUnrestrictedNeed, Money(50), MonthEnd(2030, 12));
        ASSERT_EQ(f.GetDepositsForAct(&savings, rmtRetireAverage, {}, {}, 0), Money(100));
        if (newRun)
        {
            f.Calculate();
            EXPECT_FALSE(f.HasDeposits());
        }
        else
        {
            // Clears the current year only. The two entries of the run have to remain, because
            // sums for an account over the whole retirement are taken from them.
            f.ClearCurrYearDeposits();
            EXPECT_EQ(f.Deposits().Count(), 2);
        }
        // Asked before the list itself is read, as this question has its own way in. A deposit
        // left waiting from the old year would make it answer true for January.
        EXPECT_FALSE(f.HasDepositsForDate(MonthEnd(2031, 1)));
        EXPECT_EQ(f.CurrYearDeposits().Count(), 0);
        AddMonth(2031, 1, f);
        f.RecordDeposit(&savings, rartUnrestrictedNeed, Money(3), MonthEnd(2031, 1));
        ASSERT_EQ(f.CurrYearDeposits().Count(), 1);
        EXPECT_EQ(f.CurrYearDeposits().TotalDeposits(), Money(3));
        EXPECT_EQ(f.CurrYearDeposits().First()->Act(), &savings);
        // After a new year the old 100 and the new 3 both count; after a new run only the 3 does.
        EXPECT_EQ(f.GetDepositsForAct(&savings, rmtRetireAverage, {}, {}, 0), Money(newRun ? 3 : 103));
        EXPECT_EQ(f.Deposits().Count(), newRun ? 1 : 3);
    }
}

// -------------------------------------------------------------- a new run

TEST(SideFundRun, CalculateStartsEmptyAtTheHouseholdsFirstRetirement)
{
    // Retirement dates never fall before the end of the current month.
    TFixedClock clock(EncodeDate(2026, 1, 15));
    // Created after the clock is fixed, as are the two persons, so that their retirement dates are
    // worked out against January 2026 and the test does not depend on the day it is run.
    TRetireActMgr mgr;
    TLifeExpectancyValues life;
    TTestPerson client(&mgr, csClient, &life);
    TTestPerson spouse(&mgr, csSpouse, &life);
    client.SetDOB(EncodeDate(1965, 3, 14));
    client.SetRetireAgeInt(65);
    client.SetRetireMonth(6);
    client.SetHasSpouse(true);
    spouse.SetDOB(EncodeDate(1967, 9, 1));
    spouse.SetRetireAgeInt(62);
    spouse.SetRetireMonth(3);
    // The client is 65 in March 2030 and retires that June. The spouse turns 62 on 1 September
    // 2029, so the March that follows is in 2030. The younger spouse thus retires first, and the
    // fund has to start with that date.
    ASSERT_EQ(client.RetireDate(), EncodeDate(2030, 6, 30));
    ASSERT_EQ(spouse.RetireDate(), EncodeDate(2030, 3, 31));

    TRetireSideFundAct fund(&mgr);
    TDepositingAct savings(&mgr, u"Savings"_s);
    fund.SetRetireROR(5);
    // With no row yet this money waits as pending and enters with the request that follows.
    // Together with the next deposit and a new pending amount, every place the fund keeps money in
    // is filled before the run starts.
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(10), EncodeDate(2030, 3, 1));
    TRetirePersonMonth pm;
    pm.Date = EncodeDate(2030, 3, 31);
    pm.Days = 31;
    double pct = 0;
    fund.RequestFunds(pm, pct);
    fund.RecordDeposit(&savings, rartUnrestrictedNeed, Money(20), EncodeDate(2030, 3, 31));
    fund.SetPendingBalance(Money(5));
    ASSERT_TRUE(fund.HasDeposits());

    fund.Calculate();
    EXPECT_FALSE(fund.Dirty());
    EXPECT_FALSE(fund.HasDeposits());
    EXPECT_EQ(fund.CurrYearDeposits().Count(), 0);
    EXPECT_EQ(fund.MonthlyValues().Count(), 0);
    EXPECT_EQ(fund.PendingBalance(), Currency());
    // The start is the earlier of the two retirement dates, the spouse's, and not simply the
    // client's 30 June.
    EXPECT_EQ(fund.DistStartDate(), EncodeDate(2030, 3, 31));
    EXPECT_EQ(fund.GetDistRequestStartDate(), EncodeDate(2030, 3, 31));
    // The rate survives a run.
    EXPECT_NEAR(static_cast<double>(fund.GetGrowthFactor(365, false)), 1.05, 1e-15);
}

// ------------------------------------------------------------ copying

TEST_F(SideFund, AssignCopiesRateAndPendingBalanceOfAnotherSideFund)
{
    TRetireSideFundAct source(&mgr);
    source.SetRetireROR(7.25);
    source.SetPendingBalance(Money(42.5));

    fund.Assign(source);
    EXPECT_EQ(fund.RetireROR(), 7.25);
    EXPECT_EQ(fund.PendingBalance(), Money(42.5));
    // Checks the growth and not only the stored rate. Copying the rate without working out the
    // factors again would leave the fund growing at its former zero percent.
    EXPECT_NEAR(static_cast<double>(fund.GetGrowthFactor(365, false)), 1.0725, 1e-15);

    // Another kind of account brings neither.
    fund.Assign(savings);
    // Assigning a savings account is allowed and leaves rate and pending balance as they were,
    // rather than setting them to zero.
    EXPECT_EQ(fund.RetireROR(), 7.25);
    EXPECT_EQ(fund.PendingBalance(), Money(42.5));
}

}   // namespace

TEST(SideFundDeposits, EachEntryHasItsOwnDatesYearAndMonthWhateverDatesCameBefore)
{
    // An entry of the last entry's day takes that entry's year and month;
    // every other day (the next month, the same month again, a month
    // skipped, a step back, a year's turn, February of a leap year and of
    // 2100, days that are not month ends, a time of day) has its own.
    const std::vector<TDateTime> dates = {
        MonthEnd(2030, 1),
        MonthEnd(2030, 2),
        MonthEnd(2030, 3),
        EncodeDate(2030, 4, 1),
        EncodeDate(2030, 4, 15) + 0.75,
        MonthEnd(2030, 4),
        EncodeDate(2030, 5, 1),
        MonthEnd(2030, 11),
        MonthEnd(2030, 12),
        MonthEnd(2031, 1),
        MonthEnd(2031, 3),
        MonthEnd(2031, 2),
        EncodeDate(2032, 2, 28),
        MonthEnd(2032, 2),
        EncodeDate(2032, 3, 1),
        MonthEnd(2031, 6),
        EncodeDate(2031, 8, 31),
        EncodeDate(2031, 9, 1),
        MonthEnd(2099, 12),
        MonthEnd(2100, 1),
        MonthEnd(2100, 2),
        EncodeDate(2100, 3, 1),
        MonthEnd(2100, 3),
        // Days 512 times four weeks apart, and back.
        MonthEnd(2030, 1) + 512 * 28,
        MonthEnd(2030, 1) + 2 * 512 * 28,
        MonthEnd(2030, 1),
    };
    // One list takes the dates in sequence, since the point is what an entry may take over from
    // those before it. A new list for each date would not show a wrongly reused month.
    TSideFundActDeps deps;
    for (const TDateTime date : dates)
    {
        SCOPED_TRACE(DateToStr(date).toStdString());
        // Account and type are the same for all dates, so a repeated day does not make a new
        // entry: the final 31 January 2030 returns the one made first. A null account is accepted
        // because the list uses it only as part of the key here.
        const TSideFundActDep* dep = deps.Add(date, nullptr, rartUnrestrictedNeed, Money(10));
        ASSERT_NE(dep, nullptr);
        EXPECT_EQ(dep->Year(), YearOf(date));
        EXPECT_EQ(dep->Month(), MonthOf(date));
    }
}
