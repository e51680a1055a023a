// The cash-value account: the month step of every payout method, annuities
// bought after retirement, the ten-year rule of inherited accounts, money
// taken again from a past month and rolled forward, the year-end RMD,
// transfer deposits, fees, the rate sources and the case's default payout
// settings.
#include "engine/accounts/CashValueAccount.h"

#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "core/types/Exception.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/tests/TestPerson.h"
#include "engine/rules/LifeExpectancy.h"
#include "engine/rules/RMDCalc.h"
#include "engine/rules/RetireCalcSettings.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace CashValueAccountTest {

// A savings-like account whose balance at retirement and RMD rule the test
// sets.
class TTestCashAccount : public TCashValueAccount
{
public:
    TTestCashAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson, double aPayoutROR,
                     TRetirePayoutMethod aPayoutMethod, TSavingsDistStartMethods aDistStartMethod = sdsmAtRetirement,
                     double aDistStartValue = 0)
        : TCashValueAccount(aActMgr, aPerson, aPayoutROR, aPayoutMethod, aDistStartMethod, aDistStartValue)
    {
        SetName(QStringLiteral("Brokerage"));
    }

    QString ClassName() const override { return QStringLiteral("TTestCashAccount"); }
    TRetireAccountType RetireAccountType() const override { return ratSavings; }
    QString GetActName(int aIndex) override { return GetName(); }
    bool GetSupportsTransferWithdrawals() override { return true; }
    QString GetUniqueName() override { return InternalName(); }
    int GetRMDMethod() override { return RMDMethodValue; }
    int GetRMDYearInherited() override { return YearInherited; }
    bool HandlesCustomPayout() override { return CustomPayout; }

    void Calculate() override
    {
        TCashValueAccount::Calculate();
        SetRetireBalance(BalanceAtRetire);
        CalcPayout();
        CalculateDone();
    }

    void ForceEOYRMD(Currency aValue) { SetEOYRMDMoney(aValue); }

    Currency BalanceAtRetire = Currency(120000);
    int RMDMethodValue = 0;
    int YearInherited = 0;
    bool CustomPayout = false;
};

// The growth of a month of aDays days at aROR percent a year: the one-day
// factor raised to the days.
double Factor(double aROR, int aDays, bool aLeap)
{
    return std::pow(std::pow(1 + aROR / 100, 1.0 / (aLeap ? 366 : 365)), aDays);
}

// The owner's yearly raise of 3% in retirement, as the person holds it.
long double Cola()
{
    return static_cast<long double>(1 + 3.0 / 100);
}

Currency Interest(Currency aBalance, double aROR, TDateTime aFrom, TDateTime aTo)
{
    const int days = static_cast<int>(aTo - aFrom);
    return RoundedToCents((Factor(aROR, days, IsLeapYear(YearOf(aTo))) - 1) * aBalance.ToExtended());
}

class CashValueAccountFixture : public ::testing::Test
{
protected:
    CashValueAccountFixture()
    {
        Client.SetDOB(EncodeDate(1962, 5, 20));
        Client.SetRetireAgeInt(65);
        Client.SetRetireMonth(6);
    }

    TDateTime Retire() { return Client.RetireDate(); }
    TDateTime MonthEnd(int aIndex) { return LastDayOfMonthAfter(aIndex, Retire()); }

    // Month aIndex after retirement (0: the retirement month) as the driver
    // hands it to the client's accounts.
    TRetirePersonMonth Month(int aIndex, TRetireLivingStatus aLiving = rlsBothAlive, bool aRetired = true)
    {
        TRetirePersonMonth m;
        m.Person = &Client;
        m.Date = MonthEnd(aIndex);
        m.Year = static_cast<Word>(YearOf(m.Date));
        m.Month = static_cast<Word>(MonthOf(m.Date));
        m.LeapYear = IsLeapYear(m.Year);
        m.Days = static_cast<int>(m.Date - (aIndex == 0 ? LastDayOfPriorMonth(m.Date) : MonthEnd(aIndex - 1)));
        m.LivingStatus = aLiving;
        if (aRetired)
            m.RetireStatus = TRetirementStatusSet{csClient};
        m.Age = Years360Between(m.Date, Client.DOB());
        m.EOYAge = Years360Between(EncodeDate(m.Year, 12, 31), Client.DOB());
        m.RMDAge = m.EOYAge;
        m.RMDBirthYear = Client.BirthYear();
        m.RMDRequired = RMDAgeReached(m.RMDBirthYear, m.RMDAge);
        return m;
    }

    // Months aFrom .. aTo - 1 stepped in order; their scheduled payouts.
    std::vector<Currency> Step(TCashValueAccount& aAccount, int aTo, int aFrom = 0,
                               TRetireLivingStatus aLiving = rlsBothAlive)
    {
        std::vector<Currency> paid;
        for (int i = aFrom; i < aTo; ++i)
        {
            TRetirePersonMonth m = Month(i, aLiving);
            double taxable = -1;
            paid.push_back(aAccount.RequestFunds(m, taxable));
            EXPECT_EQ(taxable, 0);
        }
        return paid;
    }

    TFixedClock Clock{EncodeDate(2026, 1, 15)};
    TRetireActMgr Mgr;
    TLifeExpectancyValues Life;
    TTestPerson Client{&Mgr, csClient, &Life};
};

// ---------------------------------------------------------------- every payout method

struct TPayoutCase
{
    const char* Name;
    TRetirePayoutMethod Method;
    std::function<void(TTestCashAccount&)> Setup;
    // The payout of the first month after retirement from the balance grown
    // through that month.
    std::function<Currency(Currency aGrown)> Expected;
    // The balance of that month's record is 0 (the annuity bought it).
    bool Emptied;
};

TEST_F(CashValueAccountFixture, EveryPayoutMethodPaysItsFirstMonth)
{
    const TPayoutCase cases[] = {
        {"annuity: 6.00 per 1,000 a month", rpmAnnuitize, {}, [](Currency) { return Currency(720); }, true},
        {"interest only: nothing scheduled", rpmInterest, {}, [](Currency) { return Currency(); }, false},
        {"as needed: nothing scheduled", rpmAsNeeded, {}, [](Currency) { return Currency(); }, false},
        {"only RMDs: nothing scheduled", rpmOnlyRMD, {}, [](Currency) { return Currency(); }, false},
        {"6% of the account a year", rpmPercentOfAct, [](TTestCashAccount& a) { a.SetPayoutPercent(6); },
         [](Currency g) { return RoundedToCents(static_cast<long double>(6.0 / 1200) * g.ToExtended()); }, false},
        {"flat dollars", rpmDollarFlat, [](TTestCashAccount& a) { a.SetPayoutDollar(Currency(1500)); },
         [](Currency) { return Currency(1500); }, false},
        {"dollars with COLA, first year", rpmDollarCOLA, [](TTestCashAccount& a) { a.SetPayoutDollar(Currency(1500)); },
         [](Currency) { return Currency(1500); }, false},
        {"flat dollars above the balance", rpmDollarFlat,
         [](TTestCashAccount& a) {
             a.BalanceAtRetire = Currency(900);
             a.SetPayoutDollar(Currency(1500));
         },
         [](Currency g) { return g; }, false},
        {"market responsive without a valid pair", rpmMarketResponsive, {}, [](Currency) { return Currency(); }, false},
    };
    for (const TPayoutCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TTestCashAccount account(&Mgr, &Client, 6, c.Method);
        if (c.Setup)
            c.Setup(account);
        const std::vector<Currency> paid = Step(account, 2);
        const TActRetireMonths& months = account.MonthlyValues();
        ASSERT_EQ(months.Count(), 2);
        EXPECT_EQ(paid[0], Currency());
        EXPECT_EQ(months[0]->Balance(), account.BalanceAtRetire);
        EXPECT_EQ(months[0]->Date(), Retire());

        const bool annuity = c.Method == rpmAnnuitize;
        const Currency interest =
            annuity ? Currency() : Interest(account.BalanceAtRetire, 6, months[0]->Date(), months[1]->Date());
        const Currency grown = account.BalanceAtRetire + interest;
        const Currency expected = c.Expected(grown);
        EXPECT_EQ(paid[1], expected);
        EXPECT_EQ(months[1]->Dist(rartRequired), expected);
        EXPECT_EQ(months[1]->Interest(), interest);
        EXPECT_EQ(months[1]->Balance(), c.Emptied ? Currency() : grown - expected);
        EXPECT_EQ(months[1]->PercentTaxable(), 0);
    }
}

TEST_F(CashValueAccountFixture, DollarsWithCOLARiseOnEachAnniversaryOfTheFirstPayment)
{
    Client.SetRetireCOLA(3);
    TTestCashAccount account(&Mgr, &Client, 4, rpmDollarCOLA);
    account.SetPayoutDollar(Currency(1500));
    const std::vector<Currency> paid = Step(account, 26);
    // Retired 30 June 2027: July 2027 to June 2028 pay the amount, from July
    // 2028 it is raised once, from July 2029 twice.
    EXPECT_EQ(paid[1], Currency(1500));
    EXPECT_EQ(paid[12], Currency(1500));
    EXPECT_EQ(paid[13], RoundedToCents(Cola() * 1500));
    EXPECT_EQ(paid[24], RoundedToCents(Cola() * 1500));
    EXPECT_EQ(paid[25], RoundedToCents(std::pow(Cola(), 2) * 1500));
}

// The raises are counted from what the start alone gives, kept between
// months: with one kept start asked in turn for several starts and dates
// (anniversaries on the day, the day before, a start on the first or last
// of a month, a leap day, dates before the calendar), each count is
// CountDayOfYearBetween's.
TEST(CashCOLARaises, CountTheAnniversariesAsTheDateRoutineDoesWhicheverStartWasAskedBefore)
{
    const TDateTime starts[] = {
        EncodeDate(2027, 6, 30), EncodeDate(2027, 7, 1), EncodeDate(2028, 2, 28), EncodeDate(2028, 2, 29),
        EncodeDate(2030, 12, 31), EncodeDate(2031, 1, 1), EncodeDate(2029, 3, 15) + 0.75, -700000.0,
    };
    std::vector<TDateTime> dates;
    for (int year = 2026; year <= 2034; ++year)
        for (int month = 1; month <= 12; ++month)
        {
            dates.push_back(EncodeDate(year, month, 1));
            dates.push_back(EncodeDate(year, month, 1) - 1);
            dates.push_back(EncodeDate(year, month, 1) + 0.5);
        }
    dates.push_back(-700000.0);
    dates.push_back(0);
    TCashCOLAStart kept;
    for (std::size_t i = 0; i < dates.size(); ++i)
        for (std::size_t k = 0; k < std::size(starts); ++k)
        {
            // Each start in turn, and one start asked twice in a row.
            const TDateTime start = starts[(k + i) % std::size(starts)];
            const int expected = CountDayOfYearBetween(MonthOf(start + 1), 1, start, dates[i]) - 1;
            EXPECT_EQ(CashCOLARaises(kept, start, dates[i]), expected) << "start " << start << ", date " << dates[i];
            EXPECT_EQ(CashCOLARaises(kept, start, dates[i]), expected) << "start " << start << ", date " << dates[i];
        }
}

TEST_F(CashValueAccountFixture, AmortizedPaymentsBringTheBalanceToItsTargetAtLifeExpectancy)
{
    const struct
    {
        TRetirePayoutMethod Method;
        Currency Target;
    } cases[] = {{rpmAmortizeNoInflation, Currency()}, {rpmAmortizeWithInflation, Currency(20000)}};
    Client.SetRetireCOLA(3);
    const TDateTime end = Client.RetireLifeExpectDate();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.Method));
        TTestCashAccount account(&Mgr, &Client, 5, c.Method);
        account.SetAmortizeEndingBalance(c.Target);
        int count = 0;
        while (MonthEnd(count) < end)
            ++count;
        const std::vector<Currency> paid = Step(account, count + 1);
        ASSERT_GT(paid[1], Currency());
        // The payment stays level, or rises by the COLA each June.
        for (int i = 2; i < static_cast<int>(paid.size()); ++i)
        {
            const bool raise = c.Method == rpmAmortizeWithInflation && MonthOf(MonthEnd(i)) == 6;
            const Currency previous = paid[static_cast<std::size_t>(i - 1)];
            const Currency expected = raise ? RoundedToCents(previous.ToExtended() * Cola()) : previous;
            ASSERT_EQ(paid[static_cast<std::size_t>(i)], expected) << "month " << i;
        }
        const Currency last = account.MonthlyValues().Last()->Balance();
        EXPECT_GE(last, c.Target);
        EXPECT_LT(last, c.Target + Currency(100));
    }
}

TEST_F(CashValueAccountFixture, AnUnknownPayoutMethodIsRefused)
{
    TTestCashAccount account(&Mgr, &Client, 6, rpmTSPAnnuity);
    try
    {
        account.Calculate();
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Undefined retirement payout method in TTestCashAccount: rpmTSPAnnuity"));
    }

    // A class that takes over the payout but then does not handle the month.
    account.CustomPayout = true;
    account.Invalidate();
    Step(account, 1);
    TRetirePersonMonth m = Month(1);
    double taxable = 0;
    try
    {
        account.RequestFunds(m, taxable);
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("undefined method to handle request funds: 7"));
    }
    EXPECT_EQ(account.MonthlyValues().Count(), 1);
}

// ---------------------------------------------------------------- annuities

TEST_F(CashValueAccountFixture, AnAnnuityStartingLaterIsBoughtFromThatMonthsBalance)
{
    // Bought one year after retirement (30 June 2028); a deposit in between
    // is part of the price.
    TTestCashAccount account(&Mgr, &Client, 6, rpmAnnuitize, sdsmYearsAfterRetirement, 1);
    account.Calculate();
    EXPECT_EQ(account.DistStartDate(), EncodeDate(2028, 6, 30));
    EXPECT_EQ(account.MonthlyPayout(), Currency(-1));

    Step(account, 3);
    account.SetPendingBalance(Currency(1000));
    const std::vector<Currency> paid = Step(account, 15, 3);
    const TActRetireMonths& months = account.MonthlyValues();
    for (int i = 1; i < 12; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(months[i]->MonthlyRate(), 1.0);
        EXPECT_EQ(months[i]->Interest(), Currency());
        EXPECT_EQ(months[i]->Dist(rartRequired), Currency());
        EXPECT_EQ(months[i]->Balance(), i < 3 ? Currency(120000) : Currency(121000));
    }
    // 6.00 a month per 1,000 of 121,000; the whole payment, not 1.00 short.
    const Currency payment(726);
    EXPECT_EQ(paid[12 - 3], payment);
    EXPECT_EQ(months[12]->Balance(), Currency());
    EXPECT_EQ(paid[13 - 3], payment);
    EXPECT_EQ(paid[14 - 3], payment);
    EXPECT_EQ(account.MonthlyPayout(), payment);
}

TEST_F(CashValueAccountFixture, AnnuitySurvivorReduction)
{
    TTestPerson spouse(&Mgr, csSpouse, &Life);
    spouse.SetDOB(EncodeDate(1964, 2, 2));
    Client.SetHasSpouse(true);
    spouse.SetHasSpouse(true);
    const struct
    {
        int Method;
        TRetireLivingStatus Living;
        Currency Expected;
    } cases[] = {
        {1, rlsBothAlive, Currency(720)},   {1, rlsClientAlone, Currency(432)}, {1, rlsSpouseAlone, Currency(432)},
        {2, rlsClientAlone, Currency(720)}, {2, rlsSpouseAlone, Currency(432)}, {0, rlsSpouseAlone, Currency(720)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "method " << c.Method << " living " << c.Living);
        TTestCashAccount account(&Mgr, &Client, 6, rpmAnnuitize);
        account.SetAnnuityReduceMethod(c.Method);
        account.SetAnnuityReduceValue(40);
        Step(account, 1);
        const std::vector<Currency> paid = Step(account, 3, 1, c.Living);
        EXPECT_EQ(paid[0], c.Expected);
        EXPECT_EQ(paid[1], c.Expected);
        // The payment itself stays whole for when the reduction no longer applies.
        EXPECT_EQ(account.MonthlyPayout(), Currency(720));
    }
}

TEST_F(CashValueAccountFixture, ReductionValueIsKeptWithinAHundredPercent)
{
    const struct
    {
        double Value;
        double Stored;
    } cases[] = {{150, 100}, {-5, 0}, {37.5, 37.5}, {100, 100}};
    for (const auto& c : cases)
    {
        TTestCashAccount account(&Mgr, &Client, 6, rpmAnnuitize);
        account.SetAnnuityReduceValue(c.Value);
        EXPECT_EQ(account.OwnAnnuityReduceValue(), c.Stored) << c.Value;
    }
}

// ---------------------------------------------------------------- the first month

TEST_F(CashValueAccountFixture, AFirstRequestBeforeRetirementAddsNoRecord)
{
    TTestCashAccount account(&Mgr, &Client, 6, rpmDollarFlat);
    account.SetPayoutDollar(Currency(1000));
    TRetirePersonMonth before = Month(-1, rlsBothAlive, false);
    double taxable = -1;
    EXPECT_EQ(account.RequestFunds(before, taxable), Currency());
    EXPECT_EQ(account.MonthlyValues().Count(), 0);
    EXPECT_FALSE(account.MonthsStarted());

    // Retired, the first month opens the records with the balance and any
    // money deposited meanwhile.
    account.SetPendingBalance(Currency(250));
    TRetirePersonMonth first = Month(0);
    EXPECT_EQ(account.RequestFunds(first, taxable), Currency());
    ASSERT_EQ(account.MonthlyValues().Count(), 1);
    EXPECT_EQ(account.MonthlyValues()[0]->Balance(), Currency(120250));
    EXPECT_EQ(account.StartBalance(), Currency(120250));
    EXPECT_EQ(account.PendingBalance(), Currency());
}

// ---------------------------------------------------------------- inherited accounts

TEST_F(CashValueAccountFixture, InheritedAfter2019PaysTheWholeBalanceInDecemberOfTheTenthYear)
{
    const struct
    {
        int Inherited;
        bool TenYearRule;
    } cases[] = {{2020, true}, {2019, false}};
    // December 2030 is month 42 after June 2027, the tenth December after a
    // death in 2020.
    const int december2030 = 42;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Inherited);
        TTestCashAccount account(&Mgr, &Client, 5, rpmAsNeeded);
        account.RMDMethodValue = 2;
        account.YearInherited = c.Inherited;
        const std::vector<Currency> paid = Step(account, december2030 + 2);
        const TActRetireMonths& months = account.MonthlyValues();
        for (int i = 0; i < december2030; ++i)
            ASSERT_EQ(paid[static_cast<std::size_t>(i)], Currency()) << "month " << i;
        const TActRetireMonth* december = months[december2030];
        ASSERT_EQ(december->Date(), EncodeDate(2030, 12, 31));
        const Currency grown = months[december2030 - 1]->Balance() + december->Interest();
        if (c.TenYearRule)
        {
            EXPECT_GT(grown, Currency(120000));
            EXPECT_EQ(paid[december2030], grown);
            EXPECT_EQ(december->Balance(), Currency());
            EXPECT_EQ(paid[december2030 + 1], Currency());
        }
        else
        {
            EXPECT_EQ(paid[december2030], Currency());
            EXPECT_EQ(december->Balance(), grown);
        }
    }
}

// ---------------------------------------------------------------- more money from a past month

TEST_F(CashValueAccountFixture, ReRequestGrantsByRequestTypeAndPayoutMethod)
{
    const struct
    {
        const char* Name;
        TRetirePayoutMethod Method;
        TRetireAccountRequestType Type;
        Currency Requested;
        // Only the month's interest may be taken: the principal stays.
        bool InterestOnly;
        Currency Expected;
    } cases[] = {
        {"need from an as-needed account", rpmAsNeeded, rartUnrestrictedNeed, Currency(500), false, Currency(500)},
        {"restricted need, as needed", rpmAsNeeded, rartRestrictedNeed, Currency(700), false, Currency(700)},
        {"transfer", rpmAsNeeded, rartTransfer, Currency(2500), false, Currency(2500)},
        {"restricted need keeps the principal", rpmInterest, rartRestrictedNeed, Currency(10000), true, Currency()},
        {"restricted need below the interest", rpmInterest, rartRestrictedNeed, Currency(100), false, Currency(100)},
        {"unrestricted need from principal", rpmInterest, rartUnrestrictedNeed, Currency(5000), false, Currency(5000)},
        {"restricted need from flat dollars", rpmDollarFlat, rartRestrictedNeed, Currency(100), false, Currency()},
        {"RMD with nothing due", rpmAsNeeded, rartRMDRequirements, Currency(100), false, Currency()},
        {"a final distribution is not granted", rpmAsNeeded, rartFinalDist, Currency(100), false, Currency()},
        // Parts of a cent: whole cents, half a cent to the even cent.
        {"half a cent down to the even cent", rpmAsNeeded, rartUnrestrictedNeed, Currency::FromRaw(5000050), false,
         Currency::FromRaw(5000000)},
        {"half a cent up to the even cent", rpmAsNeeded, rartUnrestrictedNeed, Currency::FromRaw(5000150), false,
         Currency::FromRaw(5000200)},
        {"past half a cent", rpmAsNeeded, rartUnrestrictedNeed, Currency::FromRaw(5000051), false,
         Currency::FromRaw(5000100)},
        {"below half a cent", rpmAsNeeded, rartTransfer, Currency::FromRaw(5000049), false, Currency::FromRaw(5000000)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TTestCashAccount account(&Mgr, &Client, 6, c.Method);
        Step(account, 3);
        TActRetireMonth* month = account.MonthlyValues()[1];
        const Currency expected = c.InterestOnly ? month->Interest() : c.Expected;
        const Currency before = month->Balance();
        Currency balance;
        const Currency granted = account.ReRequestFunds(c.Type, month->Date(), c.Requested, 0, balance, nullptr);
        EXPECT_EQ(granted, expected);
        EXPECT_EQ(month->Dist(c.Type), expected);
        EXPECT_EQ(month->Balance(), before - expected);
        EXPECT_EQ(balance, month->Balance());
    }
}

TEST_F(CashValueAccountFixture, ReRequestRollsLaterMonthsForward)
{
    TTestCashAccount account(&Mgr, &Client, 6, rpmAsNeeded);
    Step(account, 6);
    account.ForceEOYRMD(Currency(2000));
    TActRetireMonths& months = account.MonthlyValues();
    const Currency before = months[2]->Balance();

    TRetireUpdatedBalances updated;
    Currency balance;
    EXPECT_EQ(account.ReRequestFunds(rartUnrestrictedNeed, MonthEnd(2), Currency(1000), 0, balance, &updated),
              Currency(1000));
    EXPECT_EQ(balance, before - Currency(1000));
    EXPECT_EQ(months[2]->Balance(), balance);
    EXPECT_EQ(months[2]->Dist(rartUnrestrictedNeed), Currency(1000));
    // What was taken no longer counts toward the year's RMD.
    EXPECT_EQ(account.EOYRMDMoney(), Currency(1000));

    ASSERT_EQ(updated.Count(), 3);
    Currency expected = balance;
    for (int j = 3; j < 6; ++j)
    {
        SCOPED_TRACE(j);
        const Currency interest = Interest(expected, 6, MonthEnd(j - 1), MonthEnd(j));
        expected = expected + interest;
        EXPECT_EQ(months[j]->Interest(), interest);
        EXPECT_EQ(months[j]->Balance(), expected);
        EXPECT_EQ(updated[j - 3]->Date(), MonthEnd(j));
        EXPECT_EQ(updated[j - 3]->Balance(), expected);
    }
}

// A later month as the test writes it after the stepped ones.
struct TLaterMonth
{
    double Rate;
    Currency Interest;
    Currency Deposit;
    Currency Dist;
    Currency GuaranteedAdj;
};

struct TRollCase
{
    const char* Name;
    std::vector<TLaterMonth> Later;
};

// Whatever a later month holds, money taken from an earlier one leaves it
// grown from the balance before it: interest = round2((rate - 1) x that
// balance), balance = deposits + that balance + interest - distributions
// (the guaranteed adjustment not counted), and the list of changed
// balances says so month by month.
TEST_F(CashValueAccountFixture, ReRequestRollsEveryKindOfLaterMonthForward)
{
    const std::vector<TRollCase> cases{
        {"every month grows", {{1.004, {}, {}, {}, {}}, {1.0041, {}, {}, {}, {}}, {1.0039, {}, {}, {}, {}}}},
        {"a month without growth", {{1.004, {}, {}, {}, {}}, {1.0, {}, {}, {}, {}}, {1.004, {}, {}, {}, {}}}},
        {"a month without growth whose interest was written",
         {{1.0, Currency(37.5), {}, {}, {}}, {1.004, {}, {}, {}, {}}, {1.0, Currency(2.1), {}, {}, {}}}},
        {"a guaranteed adjustment",
         {{1.004, {}, {}, {}, Currency(250)}, {1.004, {}, {}, Currency(100), {}}, {1.004, {}, {}, {}, {}}}},
        {"deposits and distributions",
         {{1.004, {}, Currency(500), Currency(300), {}}, {1.0, {}, {}, Currency(200), {}},
          {1.0035, {}, Currency(75), {}, {}}}},
    };
    for (const TRollCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TTestCashAccount account(&Mgr, &Client, 6, rpmAsNeeded);
        Step(account, 3);
        TActRetireMonths& months = account.MonthlyValues();
        for (std::size_t i = 0; i < c.Later.size(); ++i)
        {
            const TLaterMonth& l = c.Later[i];
            const int at = 3 + static_cast<int>(i);
            TActRetireMonth* month =
                months.AddMonth(l.Rate, l.Interest, Currency(90000), 65.5, MonthEnd(at));
            if (l.Deposit > Currency())
                month->DepositFunds(radtDeposit, l.Deposit);
            if (l.Dist > Currency())
                month->SetDistNoBalanceAdj(rartRequired, l.Dist);
            if (l.GuaranteedAdj > Currency())
                month->SetDistNoBalanceAdj(rartGuaranteedAdj, l.GuaranteedAdj);
        }

        TRetireUpdatedBalances updated;
        Currency balance;
        ASSERT_EQ(account.ReRequestFunds(rartUnrestrictedNeed, MonthEnd(2), Currency(1000), 0, balance, &updated),
                  Currency(1000));
        ASSERT_EQ(updated.Count(), static_cast<int>(c.Later.size()));
        Currency expected = balance;
        for (std::size_t i = 0; i < c.Later.size(); ++i)
        {
            SCOPED_TRACE(i);
            const TActRetireMonth* month = months[3 + static_cast<int>(i)];
            const Currency interest = RoundedToCents((c.Later[i].Rate - 1) * expected.ToExtended());
            expected = month->TotalDeposits() + expected + interest - month->TotalDist();
            EXPECT_EQ(month->Interest(), interest);
            EXPECT_EQ(month->Balance(), expected);
            EXPECT_EQ(updated[static_cast<int>(i)]->Date(), month->Date());
            EXPECT_EQ(updated[static_cast<int>(i)]->Balance(), expected);
        }
    }
}

TEST_F(CashValueAccountFixture, ReRequestGrantsNothingOnTheRetirementDateOrBeforeDistributionsStart)
{
    TTestCashAccount account(&Mgr, &Client, 6, rpmAsNeeded);
    Step(account, 3);
    Currency balance = Currency(-1);
    EXPECT_EQ(account.ReRequestFunds(rartUnrestrictedNeed, Retire(), Currency(500), 0, balance, nullptr), Currency());
    EXPECT_EQ(balance, Currency(120000));
    EXPECT_EQ(account.MonthlyValues()[0]->TotalDist(), Currency());

    // An annuity takes no further requests: the answer is the last balance.
    TTestCashAccount annuity(&Mgr, &Client, 6, rpmAnnuitize, sdsmYearsAfterRetirement, 1);
    Step(annuity, 3);
    EXPECT_FALSE(annuity.AllowReRequest());
    EXPECT_EQ(annuity.ReRequestFunds(rartUnrestrictedNeed, MonthEnd(2), Currency(500), 0, balance, nullptr),
              Currency());
    EXPECT_EQ(balance, Currency(120000));

    // Nor before the account's distributions start.
    TTestCashAccount later(&Mgr, &Client, 6, rpmAsNeeded, sdsmYearsAfterRetirement, 1);
    Step(later, 3);
    EXPECT_EQ(later.ReRequestFunds(rartUnrestrictedNeed, MonthEnd(2), Currency(500), 0, balance, nullptr), Currency());
    EXPECT_EQ(balance, later.MonthlyValues().Last()->Balance());
}

TEST_F(CashValueAccountFixture, ReRequestForAMonthWithoutRecordFailsAndChangesNothing)
{
    TTestCashAccount account(&Mgr, &Client, 6, rpmAsNeeded);
    Step(account, 4);
    std::vector<Currency> before;
    for (const TActRetireMonth* month : account.MonthlyValues())
        before.push_back(month->Balance());
    Currency balance = Currency(-7);
    const TDateTime missing = MonthEnd(10);
    try
    {
        account.ReRequestFunds(rartUnrestrictedNeed, missing, Currency(500), 0, balance, nullptr);
        FAIL() << "no exception";
    }
    catch (const EListError& e)
    {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Brokerage"))) << e.what();
        EXPECT_TRUE(e.Message().contains(DateToStr(missing))) << e.what();
    }
    EXPECT_EQ(balance, Currency(-7));
    for (int i = 0; i < account.MonthlyValues().Count(); ++i)
    {
        EXPECT_EQ(account.MonthlyValues()[i]->Balance(), before[static_cast<std::size_t>(i)]);
        EXPECT_EQ(account.MonthlyValues()[i]->TotalDist(), Currency());
    }
}

// ---------------------------------------------------------------- required minimum distributions

TEST(CashValueAccountRMD, TheYearsRMDIsTakenAtYearEndWhatTheMonthsLeft)
{
    TFixedClock clock(EncodeDate(2026, 1, 15));
    TRetireActMgr mgr;
    TLifeExpectancyValues life;
    TTestPerson owner(&mgr, csClient, &life);
    // Retires at 77 on 30 June 2027: RMDs are due from the first year.
    owner.SetDOB(EncodeDate(1950, 5, 20));
    owner.SetRetireAgeInt(77);
    owner.SetRetireMonth(6);
    ASSERT_EQ(owner.RetireDate(), EncodeDate(2027, 6, 30));

    TTestCashAccount account(&mgr, &owner, 5, rpmDollarFlat);
    account.BalanceAtRetire = Currency(200000);
    account.SetPayoutDollar(Currency(500));
    account.RMDMethodValue = 1;
    account.Calculate();
    TRMDCalcClass calc;
    const Currency firstYear =
        calc.QuickCalcRMD(1950, YearFractionUntil(owner.DOB(), EncodeDate(2026, 12, 31)), Currency(200000));
    ASSERT_GT(firstYear, Currency());
    EXPECT_EQ(account.EOYRMDMoney(), firstYear);
    EXPECT_TRUE(account.GetHasRMDMoney());

    auto month = [&](int i) {
        TRetirePersonMonth m;
        m.Person = &owner;
        m.Date = LastDayOfMonthAfter(i, owner.RetireDate());
        m.Year = static_cast<Word>(YearOf(m.Date));
        m.Month = static_cast<Word>(MonthOf(m.Date));
        m.LeapYear = IsLeapYear(m.Year);
        m.Days = i == 0 ? 30 : static_cast<int>(m.Date - LastDayOfMonthAfter(i - 1, owner.RetireDate()));
        m.RetireStatus = TRetirementStatusSet{csClient};
        m.RMDAge = Years360Between(EncodeDate(m.Year, 12, 31), owner.DOB());
        m.RMDBirthYear = 1950;
        m.RMDRequired = true;
        return m;
    };
    double taxable = 0;
    for (int i = 0; i <= 6; ++i)
    {
        TRetirePersonMonth m = month(i);
        account.RequestFunds(m, taxable);
    }
    // Six payments of 500 and a request for the RMD in September count
    // toward it.
    Currency balance;
    EXPECT_EQ(account.ReRequestFunds(rartRMDRequirements, month(3).Date, Currency(1000), 0, balance, nullptr),
              Currency(1000));
    const Currency left = firstYear - Currency(6 * 500 + 1000);
    EXPECT_EQ(account.EOYRMDMoney(), left);

    TActRetireMonth* december = account.MonthlyValues().Last();
    const Currency decemberBalance = december->Balance();
    EXPECT_EQ(account.GetEOYRMDDist(december->Date()), left);
    EXPECT_EQ(december->Dist(rartEOYRMD), left);
    EXPECT_EQ(december->Balance(), decemberBalance - left);
    EXPECT_FALSE(account.GetHasRMDMoney());
    EXPECT_EQ(account.GetEOYRMDDist(december->Date()), Currency());

    // January fixes the new year's RMD from December's balance; January's
    // payment counts toward it.
    TRetirePersonMonth january = month(7);
    account.RequestFunds(january, taxable);
    EXPECT_EQ(account.EOYRMDMoney(), calc.QuickCalcRMD(1950, january.RMDAge, december->Balance()) - Currency(500));
}

TEST_F(CashValueAccountFixture, HasRMDMoneyFromACent)
{
    const struct
    {
        Currency Due;
        bool Has;
    } cases[] = {{Currency::FromRaw(90), false},
                 {Currency::FromRaw(99), false},
                 {Currency::FromRaw(100), true},
                 {Currency(), false},
                 {Currency(25), true}};
    TTestCashAccount account(&Mgr, &Client, 6, rpmAsNeeded);
    for (const auto& c : cases)
    {
        account.ForceEOYRMD(c.Due);
        EXPECT_EQ(account.GetHasRMDMoney(), c.Has) << c.Due.ToString().toStdString();
    }
}

TEST_F(CashValueAccountFixture, YearEndRMDNeedsTwoMonthRecords)
{
    TTestCashAccount account(&Mgr, &Client, 6, rpmAsNeeded);
    Step(account, 1);
    account.ForceEOYRMD(Currency(300));
    EXPECT_EQ(account.GetEOYRMDDist(Retire()), Currency());
    EXPECT_EQ(account.EOYRMDMoney(), Currency(300));
}

// ---------------------------------------------------------------- deposits and fees

TEST_F(CashValueAccountFixture, ATransferDepositJoinsTheNextMonth)
{
    TTestCashAccount account(&Mgr, &Client, 6, rpmAsNeeded);
    TTestCashAccount other(&Mgr, &Client, 6, rpmAsNeeded);
    Step(account, 1);

    TRetireActTxs txs;
    TRetireActTx toOther(MonthEnd(1), false, &account, &other, Currency(10), Currency(400));
    account.DepositTransfer(toOther, txs, MonthEnd(1));
    EXPECT_EQ(txs.Count(), 0);
    EXPECT_EQ(account.PendingTransfers(), Currency());

    TRetireActTx toThis(MonthEnd(1), false, &other, &account, Currency(300), Currency(1000));
    account.DepositTransfer(toThis, txs, MonthEnd(1));
    EXPECT_EQ(account.PendingTransfers(), Currency(1000));
    ASSERT_EQ(txs.Count(), 1);
    const TRetireActTx* deposit = txs[0];
    EXPECT_TRUE(deposit->IsDeposit());
    EXPECT_EQ(deposit->FromAccount(), &other);
    EXPECT_EQ(deposit->ToAccount(), &account);
    EXPECT_EQ(deposit->SecondaryAmount(), Currency(300));
    EXPECT_EQ(deposit->Amount(), Currency(1000));
    EXPECT_EQ(deposit->Date(), MonthEnd(1));

    Step(account, 2, 1);
    const Currency interest = Interest(Currency(120000), 6, MonthEnd(0), MonthEnd(1));
    EXPECT_EQ(account.MonthlyValues()[1]->Balance(), Currency(120000) + interest + Currency(1000));
    EXPECT_EQ(account.PendingTransfers(), Currency());
}

TEST_F(CashValueAccountFixture, InterestOnlyPrincipalGrowsByDeposits)
{
    TTestCashAccount account(&Mgr, &Client, 6, rpmInterest);
    Step(account, 2);
    account.SetPendingBalance(Currency(5000));
    Step(account, 3, 2);
    EXPECT_EQ(account.StartBalance(), Currency(125000));
    // A restricted request may take the interest of both months only.
    const TActRetireMonths& months = account.MonthlyValues();
    Currency balance;
    EXPECT_EQ(account.ReRequestFunds(rartRestrictedNeed, MonthEnd(2), Currency(50000), 0, balance, nullptr),
              months[1]->Interest() + months[2]->Interest());
}

TEST_F(CashValueAccountFixture, TheFeeIsTakenInDecember)
{
    TTestCashAccount account(&Mgr, &Client, 6, rpmAsNeeded);
    std::vector<TDateTime> asked;
    account.SetFeeFunc([&](TDateTime aDate) {
        asked.push_back(aDate);
        return 1.5;
    });
    Step(account, 8);
    const TActRetireMonths& months = account.MonthlyValues();
    // June 2027 + 6 = December 2027.
    const TActRetireMonth* december = months[6];
    ASSERT_EQ(december->Month(), 12);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], december->Date());
    const Currency grown = months[5]->Balance() + december->Interest();
    const Currency fee = RoundedToCents(1.5L * grown.ToExtended() / 100);
    EXPECT_EQ(december->Fee(), fee);
    EXPECT_EQ(december->Balance(), grown - fee);
    EXPECT_EQ(months[5]->Fee(), Currency());
    EXPECT_EQ(months[7]->Fee(), Currency());
}

// ---------------------------------------------------------------- rates

TEST_F(CashValueAccountFixture, AMonthRateFunctionReplacesTheDailyTable)
{
    TTestCashAccount account(&Mgr, &Client, 6, rpmAsNeeded);
    EXPECT_TRUE(account.MonthlyValues().UsesFixedDistROR());
    std::vector<std::array<TDateTime, 3>> calls;
    account.SetMonthRateFunc([&](TDateTime aStart, TDateTime aEnd, TDateTime aRetire) {
        calls.push_back({aStart, aEnd, aRetire});
        return 1.01;
    });
    EXPECT_FALSE(account.MonthlyValues().UsesFixedDistROR());
    Step(account, 3);
    const TActRetireMonths& months = account.MonthlyValues();
    EXPECT_EQ(months[1]->MonthlyRate(), 1.01);
    EXPECT_EQ(months[1]->Interest(), Currency(1200));
    EXPECT_EQ(months[2]->Interest(), Currency(1212));
    ASSERT_EQ(calls.size(), 2u);
    // The month from the previous month end to this one.
    EXPECT_EQ(calls[1][0], MonthEnd(1));
    EXPECT_EQ(calls[1][1], MonthEnd(2));
    EXPECT_EQ(calls[1][2], Retire());

    account.SetMonthRateFunc({});
    EXPECT_TRUE(account.MonthlyValues().UsesFixedDistROR());
}

// Taken away again, the month rate function leaves the months after to the
// daily table of the payout rate.
TEST_F(CashValueAccountFixture, WithoutTheMonthRateFunctionTheDailyTableGrowsTheMonthsAgain)
{
    TTestCashAccount account(&Mgr, &Client, 6, rpmAsNeeded);
    account.SetMonthRateFunc([](TDateTime, TDateTime, TDateTime) { return 1.01; });
    Step(account, 3);
    account.SetMonthRateFunc({});
    Step(account, 22, 3);
    const TActRetireMonths& months = account.MonthlyValues();
    ASSERT_EQ(months.Count(), 22);
    EXPECT_EQ(months[2]->MonthlyRate(), 1.01);
    // September 2027 to March 2029: months of 30 and 31 days in a common
    // and in a leap year, February 2028 of 29 days and February 2029 of 28.
    for (int i = 3; i < 22; ++i)
    {
        const TActRetireMonth* month = months[i];
        const int days = static_cast<int>(month->Date() - months[i - 1]->Date());
        const bool leap = IsLeapYear(YearOf(month->Date()));
        SCOPED_TRACE(DateToStr(month->Date()).toStdString());
        EXPECT_EQ(month->MonthlyRate(), Factor(6, days, leap));
        EXPECT_EQ(month->Interest(), Interest(months[i - 1]->Balance(), 6, months[i - 1]->Date(), month->Date()));
    }
}

// An account made a copy of another grows by the copy's rate from its first
// month on, whatever rate it had built its own table for.
TEST_F(CashValueAccountFixture, AnAssignedAccountGrowsByTheSourcesRate)
{
    TTestCashAccount source(&Mgr, &Client, 4.5, rpmAsNeeded);
    TTestCashAccount target(&Mgr, &Client, 7, rpmAsNeeded);
    // Both tables built, each for its own rate.
    ASSERT_EQ(source.MonthGrowthFactor(30, false), Factor(4.5, 30, false));
    ASSERT_EQ(target.MonthGrowthFactor(30, false), Factor(7, 30, false));
    target.Assign(source);
    for (int days : {2, 27, 28, 29, 30, 31, 32, 366})
        for (bool leap : {false, true})
            EXPECT_EQ(target.MonthGrowthFactor(days, leap), Factor(4.5, days, leap)) << days << leap;
    Step(source, 5);
    Step(target, 5);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(target.MonthlyValues()[i]->Interest(), source.MonthlyValues()[i]->Interest()) << i;
}

TEST_F(CashValueAccountFixture, TheGrowthTableFollowsAChangedDefaultRate)
{
    TRetireCalcSettings& settings = Mgr.Settings();
    settings.SetUseDefaultPayoutMethod(true);
    settings.SetUseDefaultPayoutROR(true);
    settings.SetDefaultPayoutMethod(rpmAsNeeded);
    settings.SetDefaultPayoutROR(5);
    TTestCashAccount account(&Mgr, &Client, 2, rpmInterest);
    Step(account, 2);
    const TActRetireMonths& months = account.MonthlyValues();
    EXPECT_EQ(months[1]->Interest(), Interest(Currency(120000), 5, MonthEnd(0), MonthEnd(1)));

    // The case changes its default without telling the account.
    settings.SetDefaultPayoutROR(8);
    Step(account, 3, 2);
    EXPECT_EQ(months[2]->Interest(), Interest(months[1]->Balance(), 8, MonthEnd(1), MonthEnd(2)));
    for (int days : {28, 29, 30, 31, 1, 400})
        for (bool leap : {false, true})
            EXPECT_DOUBLE_EQ(account.MonthGrowthFactor(days, leap), Factor(8, days, leap)) << days << leap;
}

// Accounts share the powers of a rate they have in common: accounts whose
// rates are one unit in the last place or a billionth apart, more rates
// than a thread keeps tables for, asked in turn and again after each took
// another's rate, must each grow by the very powers of their own rate.
// (The four near rates come first; a change of rate moves an account
// between near and far rates only, as the account ignores a change of a
// ten-thousandth.)
TEST_F(CashValueAccountFixture, AccountsOfNearRatesEachGrowByTheirOwnRate)
{
    const double base = 4.5;
    std::vector<double> rates{base, std::nextafter(base, 10.0), base + 1e-9, base - 1e-9};
    for (int i = 1; i <= 8; ++i)
        rates.push_back(base + i * 0.25);
    const int n = static_cast<int>(rates.size());
    std::vector<std::unique_ptr<TTestCashAccount>> accounts;
    for (double rate : rates)
        accounts.push_back(std::make_unique<TTestCashAccount>(&Mgr, &Client, rate, rpmAsNeeded));
    auto check = [&](int aShift) {
        for (int i = 0; i < n; ++i)
        {
            const double rate = rates[static_cast<std::size_t>((i + aShift) % n)];
            for (int days : {2, 28, 29, 30, 31, 365, 366, 1, 400})
                for (bool leap : {false, true})
                    EXPECT_EQ(accounts[static_cast<std::size_t>(i)]->MonthGrowthFactor(days, leap),
                              Factor(rate, days, leap))
                        << "account " << i << " rate " << rate << " days " << days << " leap " << leap;
        }
    };
    check(0);
    for (int shift : {4, 0, 8})
    {
        SCOPED_TRACE(shift);
        for (int i = 0; i < n; ++i)
            accounts[static_cast<std::size_t>(i)]->SetPayoutROR(rates[static_cast<std::size_t>((i + shift) % n)]);
        check(shift);
    }
}

TEST_F(CashValueAccountFixture, EffectiveSettingsComeFromTheCaseWhenItSaysSo)
{
    const struct
    {
        bool UseMethod;
        bool UseROR;
        TRetirePayoutMethod DefaultMethod;
        TRetirePayoutMethod Method;
        double ROR;
        int ReduceMethod;
        double ReduceValue;
    } cases[] = {
        {false, false, rpmAsNeeded, rpmInterest, 4, 1, 25},   {false, true, rpmAsNeeded, rpmInterest, 4, 1, 25},
        {true, false, rpmAsNeeded, rpmAsNeeded, 4, 1, 25},    {true, true, rpmAsNeeded, rpmAsNeeded, 7, 2, 50},
        {true, true, rpmAnnuitize, rpmAnnuitize, 5.5, 2, 50},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.UseMethod << c.UseROR << c.DefaultMethod);
        TRetireCalcSettings& settings = Mgr.Settings();
        settings.SetUseDefaultPayoutMethod(c.UseMethod);
        settings.SetUseDefaultPayoutROR(c.UseROR);
        settings.SetDefaultPayoutMethod(c.DefaultMethod);
        settings.SetDefaultPayoutROR(7);
        settings.SetDefaultAnnuityRate(5.5);
        settings.SetDefaultAnnuityReduceMethod(asrmOwnerDemise);
        settings.SetDefaultAnnuityReduceValue(50);
        TTestCashAccount account(&Mgr, &Client, 4, rpmInterest);
        account.SetAnnuityReduceMethod(1);
        account.SetAnnuityReduceValue(25);
        EXPECT_EQ(account.PayoutMethod(), c.Method);
        EXPECT_EQ(account.GetPayoutMethod(), c.Method);
        EXPECT_EQ(account.PayoutROR(), c.ROR);
        EXPECT_EQ(account.GetRetireROR(), c.ROR);
        EXPECT_EQ(account.GetAnnuityReduceMethod(), c.ReduceMethod);
        EXPECT_EQ(account.GetAnnuityReduceValue(), c.ReduceValue);
        EXPECT_EQ(account.AllowReRequest(), c.Method != rpmAnnuitize);
    }
}

// ---------------------------------------------------------------- settings and copies

TEST_F(CashValueAccountFixture, SettersNotifyOnlyRealChanges)
{
    TTestCashAccount account(&Mgr, &Client, 6, rpmAsNeeded);
    const struct
    {
        const char* Name;
        std::function<void(TTestCashAccount&)> Same;
        std::function<void(TTestCashAccount&)> Other;
    } cases[] = {
        {"payout rate", [](TTestCashAccount& a) { a.SetPayoutROR(6.00005); },
         [](TTestCashAccount& a) { a.SetPayoutROR(6.5); }},
        {"percent", [](TTestCashAccount& a) { a.SetPayoutPercent(0); },
         [](TTestCashAccount& a) { a.SetPayoutPercent(4.8); }},
        {"dollars", [](TTestCashAccount& a) { a.SetPayoutDollar(Currency::FromRaw(50)); },
         [](TTestCashAccount& a) { a.SetPayoutDollar(Currency(10)); }},
        {"start value", [](TTestCashAccount& a) { a.SetDistStartValue(0.004); },
         [](TTestCashAccount& a) { a.SetDistStartValue(2); }},
        {"method", [](TTestCashAccount& a) { a.SetPayoutMethod(rpmAsNeeded); },
         [](TTestCashAccount& a) { a.SetPayoutMethod(rpmInterest); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        account.Calculate();
        Step(account, 2);
        c.Same(account);
        EXPECT_FALSE(account.Dirty());
        EXPECT_EQ(account.MonthlyValues().Count(), 2);
        c.Other(account);
        EXPECT_TRUE(account.Dirty());
        EXPECT_EQ(account.MonthlyValues().Count(), 0);
        account.ResetRequests();
    }
    EXPECT_DOUBLE_EQ(account.MonthlyPayoutRate(), 4.8 / 1200);
}

TEST_F(CashValueAccountFixture, AssignCopiesThePayoutSettings)
{
    TTestCashAccount source(&Mgr, &Client, 4.5, rpmDollarCOLA, sdsmOwnersAge, 70);
    source.SetPayoutDollar(Currency(2100));
    source.SetPayoutPercent(3);
    source.SetAmortizeEndingBalance(Currency(5000));
    source.SetAnnuityReduceMethod(2);
    source.SetAnnuityReduceValue(30);
    source.SetName(QStringLiteral("Source"));
    TTestCashAccount target(&Mgr, &Client, 0, rpmAsNeeded);
    target.Assign(source);
    EXPECT_EQ(target.OwnPayoutMethod(), rpmDollarCOLA);
    EXPECT_EQ(target.OwnPayoutROR(), 4.5);
    EXPECT_EQ(target.DistStartMethod(), sdsmOwnersAge);
    EXPECT_EQ(target.DistStartValue(), 70);
    EXPECT_EQ(target.PayoutDollar(), Currency(2100));
    EXPECT_EQ(target.PayoutPercent(), 3);
    EXPECT_DOUBLE_EQ(target.MonthlyPayoutRate(), 3.0 / 1200);
    EXPECT_EQ(target.AmortizeEndingBalance(), Currency(5000));
    EXPECT_EQ(target.OwnAnnuityReduceMethod(), 2);
    EXPECT_EQ(target.OwnAnnuityReduceValue(), 30);
    EXPECT_EQ(target.Name(), QStringLiteral("Source"));
}

TEST_F(CashValueAccountFixture, BalancesBeforeAndDuringTheMonths)
{
    TTestCashAccount account(&Mgr, &Client, 6, rpmDollarFlat);
    account.SetPayoutDollar(Currency(60000));
    EXPECT_TRUE(account.GetHasBalance());
    EXPECT_TRUE(account.GetHasRetireBalance());
    EXPECT_EQ(account.GetRetireBalance(), Currency(120000));
    Step(account, 4);
    // 120,000 and a little growth, paid out at 60,000 a month.
    EXPECT_FALSE(account.GetHasBalance());
    EXPECT_TRUE(account.GetHasRetireBalance());
    EXPECT_EQ(account.EOYBalanceForYear(2027), account.MonthlyValues().Last()->Balance());

    TTestCashAccount empty(&Mgr, &Client, 6, rpmAsNeeded);
    empty.BalanceAtRetire = Currency();
    EXPECT_FALSE(empty.GetHasBalance());
    EXPECT_FALSE(empty.GetHasRetireBalance());
    EXPECT_EQ(empty.EOYBalanceForYear(2027), Currency());
}

}   // namespace CashValueAccountTest
