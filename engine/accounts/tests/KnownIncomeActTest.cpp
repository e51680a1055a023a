// Known incomes: the events that start, end and reduce them, growth before
// and after retirement, the paying months, income saved before the first
// retirement, the period messages and the list.
#include "engine/accounts/KnownIncomeAct.h"

#include "core/DateRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/rules/RetireActMsgs.h"
#include "engine/rules/RetireCalcSettings.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TDateTime MonthEnd(TDateTime aDate)
{
    return LastDayOfMonthInt(aDate);
}

// A client who retires on 30 June 2031 (five whole years from today) and a
// spouse who retires first, on 30 September 2030.
struct TCouple
{
    TCouple() : Home(TestToday)
    {
        Client = &Home.AddClient(EncodeDate(1966, 3, 14), 65, 6, 90);
        Spouse = &Home.AddSpouse(EncodeDate(1968, 8, 1), 62, 9, 95);
    }
    TTestHousehold Home;
    TTestPerson* Client;
    TTestPerson* Spouse;
};

// The client alone, retiring on 30 June 2031.
struct TSingle
{
    TSingle() : Home(TestToday) { Client = &Home.AddClient(EncodeDate(1966, 3, 14), 65, 6, 90); }
    TTestHousehold Home;
    TTestPerson* Client;
};

TKnownIncomeValues Monthly(Currency aPay)
{
    TKnownIncomeValues values;
    values.PayValue = aPay;
    return values;
}

TEST(KnownIncomeActTest, HouseholdDatesAreWhatTheTablesBelowAssume)
{
    TCouple home;
    EXPECT_EQ(home.Client->RetireDate(), EncodeDate(2031, 6, 30));
    EXPECT_EQ(home.Spouse->RetireDate(), EncodeDate(2030, 9, 30));
    EXPECT_LT(home.Client->RetireLifeExpectDate(), home.Spouse->RetireLifeExpectDate());
}

TEST(KnownIncomeActTest, StartingEventsGiveMonthEndsNeverBeforeTheFirstRetirement)
{
    TCouple home;
    const TDateTime clientDeath = home.Client->RetireLifeExpectDate();
    struct TCase
    {
        TKnownIncomeStarting Method;
        double Value;
        TDateTime Start;
    };
    const std::vector<TCase> cases{
        {kisOwnerRetire, 0, EncodeDate(2031, 7, 31)},
        // Today is before the first retirement: the income starts after it.
        {kisToday, 0, EncodeDate(2030, 10, 31)},
        {kisFirstRetire, 0, EncodeDate(2030, 10, 31)},
        {kisBothRetired, 0, EncodeDate(2031, 7, 31)},
        {kisFirstDeath, 0, MonthEnd(clientDeath + 1)},
        {kisAge, 70, EncodeDate(2036, 3, 31)},
        {kisDate, EncodeDate(2033, 2, 15), EncodeDate(2033, 2, 28)},
    };
    for (const TCase& c : cases)
    {
        TKnownIncomeValues values = Monthly(Currency(1000));
        values.StartingMethod = c.Method;
        values.StartingValue = c.Value;
        values.EndingMethod = kieBothDeceased;
        TKnownIncomeAct act(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("Rent"));
        act.Calculate();
        EXPECT_EQ(act.StartDate(), c.Start) << KnownIncomeStartingText(c.Method).toStdString();
        EXPECT_EQ(act.GetDistStartDate(), c.Start);
        EXPECT_TRUE(act.GetActive());
    }
}

TEST(KnownIncomeActTest, EndingEventsGiveMonthEnds)
{
    TCouple home;
    const TDateTime clientDeath = MonthEnd(home.Client->RetireLifeExpectDate());
    const TDateTime spouseDeath = MonthEnd(home.Spouse->RetireLifeExpectDate());
    struct TCase
    {
        TKnownIncomeEnding Method;
        double Value;
        TDateTime End;
    };
    const std::vector<TCase> cases{
        {kieOwnersDeath, 0, clientDeath},
        {kieBothDeceased, 0, spouseDeath},
        {kieSecondRetired, 0, EncodeDate(2031, 6, 30)},
        {kieFirstDeceased, 0, clientDeath},
        // Ten years from a start of 31 January 2030 less one day, moved to
        // its month end.
        {kieYears, 10, EncodeDate(2040, 1, 31)},
        {kieDate, EncodeDate(2040, 2, 10), EncodeDate(2040, 2, 29)},
        {kieOwnersAge, 80, EncodeDate(2046, 3, 31)},
    };
    for (const TCase& c : cases)
    {
        TKnownIncomeValues values = Monthly(Currency(1000));
        values.StartingMethod = kisDate;
        values.StartingValue = EncodeDate(2030, 1, 31);
        values.EndingMethod = c.Method;
        values.EndingValue = c.Value;
        TKnownIncomeAct act(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("Rent"));
        EXPECT_EQ(act.GetDistRequestEndDate(), c.End) << KnownIncomeEndingText(c.Method).toStdString();
    }
}

TEST(KnownIncomeActTest, OutOfRangeStartingMethodRaisesItsMessage)
{
    TSingle home;
    TKnownIncomeValues values = Monthly(Currency(1000));
    values.StartingMethod = static_cast<TKnownIncomeStarting>(9);
    TKnownIncomeAct act(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("Rent"));
    try
    {
        act.Calculate();
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Starting method (9) for Known Income Account Rent is out of range"));
    }
    EXPECT_FALSE(act.Calculating());
}

TEST(KnownIncomeActTest, OutOfRangeEndingMethodNeverEnds)
{
    TSingle home;
    TKnownIncomeValues values = Monthly(Currency(1000));
    values.EndingMethod = static_cast<TKnownIncomeEnding>(12);
    TKnownIncomeAct act(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("Rent"));
    EXPECT_EQ(act.GetDistRequestEndDate(), 2147483647.0);
    EXPECT_TRUE(act.GetActive());
    EXPECT_EQ(act.GetIncomeForDate(EncodeDate(2070, 1, 31)), Currency(1000));
}

TEST(KnownIncomeActTest, PeriodMessagesMakeTheAccountInactive)
{
    TSingle home;
    struct TCase
    {
        TDateTime Start;
        TDateTime End;
        QString Message;
    };
    const std::vector<TCase> cases{
        {EncodeDate(2090, 1, 1), EncodeDate(2095, 1, 1),
         QStringLiteral("Income period occurs after retirement and is not taken into consideration.")},
        {EncodeDate(2035, 1, 1), EncodeDate(2034, 1, 1),
         QStringLiteral("The end date for the income period is before the start date.")},
    };
    for (const TCase& c : cases)
    {
        TKnownIncomeValues values = Monthly(Currency(1000));
        values.StartingMethod = kisDate;
        values.StartingValue = c.Start;
        values.EndingMethod = kieDate;
        values.EndingValue = c.End;
        TKnownIncomeAct act(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("Rent"));
        EXPECT_FALSE(act.GetActive());
        EXPECT_FALSE(act.GetActHasDist());
        ASSERT_EQ(act.Errors().Count(), 1);
        EXPECT_EQ(act.Errors()[0]->MsgType(), rmtError);
        EXPECT_EQ(act.Errors()[0]->ActName(), QStringLiteral("Rent"));
        EXPECT_EQ(act.Errors()[0]->Msg(), c.Message);
    }
}

TEST(KnownIncomeActTest, GrowthBeforeAndAfterRetirement)
{
    TSingle home;
    // 1,000.00 a month growing 3 % a year before and 2 % after the owner's
    // retirement; five whole years from today to retirement.
    struct TCase
    {
        bool Compound;
        TRetireActOwner Owner;
        TDateTime Date;
        Currency Amount;
    };
    const std::vector<TCase> cases{
        {false, raoClient, EncodeDate(2031, 7, 31), Currency::FromString(QStringLiteral("1150.00"))},
        {true, raoClient, EncodeDate(2031, 7, 31), Currency::FromString(QStringLiteral("1159.27"))},
        // Two years into retirement.
        {true, raoClient, EncodeDate(2033, 7, 31), Currency::FromString(QStringLiteral("1206.10"))},
        {false, raoClient, EncodeDate(2033, 7, 31), Currency::FromString(QStringLiteral("1190.00"))},
        // Both owners: no owner's retirement, the rate before retirement
        // applies from today on.
        {true, raoBoth, EncodeDate(2031, 7, 31), Currency::FromString(QStringLiteral("1159.27"))},
        {true, raoBoth, EncodeDate(2033, 7, 31), Currency::FromString(QStringLiteral("1229.87"))},
    };
    for (const TCase& c : cases)
    {
        TKnownIncomeValues values = Monthly(Currency(1000));
        values.GrowthPreRetire = 3;
        values.GrowthPostRetire = 2;
        values.CompoundGrowth = c.Compound;
        TKnownIncomeAct act(&home.Home.Mgr, values, c.Owner, 1, QStringLiteral("Annuity"));
        EXPECT_EQ(act.GetIncomeForDate(c.Date), c.Amount)
            << c.Compound << " " << c.Owner << " " << DateToStr(c.Date).toStdString();
        if (c.Owner == raoClient && c.Date == EncodeDate(2031, 7, 31))
        {
            EXPECT_EQ(act.AmountAtRetire(), c.Amount);
        }
    }
}

// Every month of 20 years, as the month loop asks them, of an income owned
// by the client (growing from the retirement date, moved a year and back
// between the passes) and of one owned by both (growing from today): each
// amount is the base grown by the whole 30/360 years since its start, the
// end day counted, and rounded to the cent, whatever was asked before.
TEST(KnownIncomeActTest, AGrowingIncomeAnswersEachMonthByItsOwnYearsWhateverWasAskedBefore)
{
    TSingle home;
    TKnownIncomeValues values = Monthly(Currency(1000));
    values.GrowthPreRetire = 3;
    values.GrowthPostRetire = 2;
    values.CompoundGrowth = true;
    TKnownIncomeAct own(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("Annuity"));
    TKnownIncomeAct both(&home.Home.Mgr, values, raoBoth, 2, QStringLiteral("Rent"));
    auto expected = [](Currency aBase, double aGrowth, TDateTime aFrom, TDateTime aDate) {
        const int years = static_cast<int>(std::trunc(YOSYears360Between(aFrom, aDate)));
        return RoundedToCents(aBase.ToExtended() * std::pow(1.0L + aGrowth / 100.0L, years));
    };
    for (int pass = 0; pass < 4; ++pass)
    {
        // 65, 66, 65, 66: the same months asked from another start.
        home.Client->SetRetireAgeInt(65 + pass % 2);
        const TDateTime retire = home.Client->RetireDate();
        for (int m = 1; m <= 20 * 12; ++m)
        {
            const TDateTime date = LastDayOfMonthAfter(m, retire);
            SCOPED_TRACE(testing::Message() << "pass " << pass << " " << DateToStr(date).toStdString());
            const Currency owned = own.GetIncomeForDate(date);
            ASSERT_EQ(owned, expected(own.AmountAtRetire(), 2, retire, date));
            const Currency shared = both.GetIncomeForDate(date);
            ASSERT_EQ(shared, expected(Currency(1000), 3, TestToday, date));
        }
    }
}

TEST(KnownIncomeActTest, PaymentMonthsFollowTheStartMonth)
{
    TSingle home;
    struct TCase
    {
        int PayPerYear;
        std::vector<int> Months;
    };
    const std::vector<TCase> cases{
        {4, {2, 5, 8, 11}},
        {5, {2, 4, 6, 8, 10}},   // a step of 12 div 5 = 2 months
        {2, {2, 8}},
        {1, {2}},
    };
    for (const TCase& c : cases)
    {
        TKnownIncomeValues values = Monthly(Currency(500));
        values.PayPerYear = c.PayPerYear;
        values.StartingMethod = kisDate;
        values.StartingValue = EncodeDate(2032, 2, 10);
        TKnownIncomeAct act(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("Royalties"));
        act.Calculate();
        EXPECT_EQ(act.PayMonths().ToAnArray(), c.Months) << c.PayPerYear;
        for (int month = 1; month <= 12; ++month)
        {
            const bool pays = std::find(c.Months.begin(), c.Months.end(), month) != c.Months.end();
            EXPECT_EQ(act.GetIncomeForDate(MonthEnd(EncodeDate(2033, month, 1))), pays ? Currency(500) : Currency())
                << c.PayPerYear << " month " << month;
        }
    }
}

TEST(KnownIncomeActTest, RequestFundsRecordsEachMonthWithoutABalance)
{
    TSingle home;
    TKnownIncomeValues values = Monthly(Currency(750));
    values.PayPerYear = 4;
    values.StartingMethod = kisDate;
    values.StartingValue = EncodeDate(2032, 2, 10);
    TKnownIncomeAct act(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("Royalties"));
    const std::vector<Currency> expected{Currency(750), Currency(), Currency(), Currency(750)};
    for (int i = 0; i < 4; ++i)
    {
        TRetirePersonMonth month = MonthAt(MonthEnd(EncodeDate(2032, 2 + i, 1)));
        double taxable = -1;
        EXPECT_EQ(act.RequestFunds(month, taxable), expected[i]);
        EXPECT_EQ(taxable, 0);
    }
    ASSERT_EQ(act.MonthlyValues().Count(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(act.MonthlyValues()[i]->Dist(rartRequired), expected[i]);
        EXPECT_EQ(act.MonthlyValues()[i]->Balance(), Currency());
    }
    // Asked again for the same month: the record is replaced, not doubled.
    TRetirePersonMonth may = MonthAt(EncodeDate(2032, 5, 31));
    double taxable = 0;
    act.RequestFunds(may, taxable);
    EXPECT_EQ(act.MonthlyValues().Count(), 4);
    Currency balance = Currency(5);
    EXPECT_EQ(act.ReRequestFunds(rartUnrestrictedNeed, may.Date, Currency(100), 0, balance, nullptr), Currency());
    EXPECT_EQ(balance, Currency());
    EXPECT_FALSE(act.AllowReRequest());
}

TEST(KnownIncomeActTest, ReductionAfterTheOwnersDeath)
{
    TCouple home;
    const TDateTime reduceDate = LastDayOfMonthAfter(1, home.Client->RetireLifeExpectDate());
    struct TCase
    {
        double Percent;
        double Factor;
        Currency After;
    };
    const std::vector<TCase> cases{
        {40, 0.6, Currency(600)},
        {150, 0, Currency()},   // held to 0..1: the income stops
        {-10, 1, Currency(1000)},
    };
    for (const TCase& c : cases)
    {
        TKnownIncomeValues values = Monthly(Currency(1000));
        values.EndingMethod = kieBothDeceased;
        values.ReduceEvent = kireOwnersDeath;
        values.ReducePercent = c.Percent;
        TKnownIncomeAct act(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("Pension"));
        EXPECT_EQ(act.GetReduceDate(), reduceDate);
        EXPECT_DOUBLE_EQ(act.ReduceFactor(), c.Factor);
        EXPECT_EQ(act.GetIncomeForDate(LastDayOfMonthAfter(-1, reduceDate)), Currency(1000)) << c.Percent;
        EXPECT_EQ(act.GetIncomeForDate(reduceDate), c.After) << c.Percent;
    }

    TKnownIncomeValues values = Monthly(Currency(1000));
    values.ReduceEvent = kireFristDeath;
    TKnownIncomeAct first(&home.Home.Mgr, values, raoSpouse, 2, QStringLiteral("Alimony"));
    EXPECT_EQ(first.GetReduceDate(), reduceDate);
    values.ReduceEvent = kireNone;
    TKnownIncomeAct none(&home.Home.Mgr, values, raoSpouse, 3, QStringLiteral("Rent"));
    EXPECT_EQ(none.GetReduceDate(), EncodeDate(2999, 12, 31));
}

TEST(KnownIncomeActTest, IncomeBeforeRetirementIsSavedOrIgnored)
{
    struct TCase
    {
        int Method;
        double SavePercent;
        double PreRetireROR;
        TDateTime Start;
        TDateTime End;
        Currency Saved;
    };
    const std::vector<TCase> cases{
        // 31 incomes of 1,000.00 from June 2026 to December 2028, half saved,
        // no growth.
        {1, 50, 0, TestToday, EncodeDate(2028, 12, 31), Currency(15500)},
        // Four incomes, March to June 2031, grown at 6 % a year month by
        // month: 1,000.00; 2,004.87; 3,014.63; 4,029.30; 40 % saved.
        {1, 40, 6, EncodeDate(2031, 3, 31), EncodeDate(2031, 6, 30), Currency::FromString(QStringLiteral("1611.72"))},
        {1, 100, 0, EncodeDate(2031, 3, 31), EncodeDate(2031, 6, 30), Currency(4000)},
        {0, 50, 6, EncodeDate(2031, 3, 31), EncodeDate(2031, 6, 30), Currency()},
        {1, 0, 6, EncodeDate(2031, 3, 31), EncodeDate(2031, 6, 30), Currency()},
    };
    for (const TCase& c : cases)
    {
        TSingle home;
        home.Home.Mgr.Settings().SetPreRetireROR(c.PreRetireROR);
        TKnownIncomeValues values = Monthly(Currency(1000));
        values.StartingMethod = kisDate;
        values.StartingValue = c.Start;
        values.EndingMethod = kieDate;
        values.EndingValue = c.End;
        values.PreRetireIncomeMethod = c.Method;
        values.SavePercent = c.SavePercent;
        TKnownIncomeAct act(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("Consulting"));
        act.Calculate();
        EXPECT_EQ(act.SavedIncomeBalance(), c.Saved) << c.SavePercent << " " << c.PreRetireROR;
        // The income itself starts after the first retirement, when it has
        // ended already: only the saved amount arrives, in that first month.
        EXPECT_EQ(act.StartDate(), EncodeDate(2031, 7, 31));
        EXPECT_TRUE(act.GetActive());
        double taxable = 0;
        TRetirePersonMonth first = MonthAt(EncodeDate(2031, 7, 31));
        EXPECT_EQ(act.RequestFunds(first, taxable), c.Saved);
        TRetirePersonMonth second = MonthAt(EncodeDate(2031, 8, 31));
        EXPECT_EQ(act.RequestFunds(second, taxable), Currency());
    }
}

TEST(KnownIncomeActTest, SavedIncomeArrivesWithTheFirstRegularPayment)
{
    TSingle home;
    TKnownIncomeValues values = Monthly(Currency(1000));
    values.StartingMethod = kisDate;
    values.StartingValue = EncodeDate(2031, 5, 31);
    values.PreRetireIncomeMethod = 1;
    TKnownIncomeAct act(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("Consulting"));
    double taxable = 0;
    TRetirePersonMonth first = MonthAt(EncodeDate(2031, 7, 31));
    EXPECT_EQ(act.RequestFunds(first, taxable), Currency(3000));   // two saved incomes and July's
    TRetirePersonMonth second = MonthAt(EncodeDate(2031, 8, 31));
    EXPECT_EQ(act.RequestFunds(second, taxable), Currency(1000));
}

TEST(KnownIncomeActTest, SettersStoreChangesAndNotify)
{
    TSingle home;
    TKnownIncomeAct act(&home.Home.Mgr, Monthly(Currency(1000)), raoClient, 1, QStringLiteral("Rent"));
    act.Calculate();
    EXPECT_FALSE(act.GetDirty());
    act.SetGrowthPreRetire(0.00005);   // within the tolerance
    act.SetPayValue(Currency(1000));
    EXPECT_FALSE(act.GetDirty());
    act.SetPayValue(Currency::FromString(QStringLiteral("1000.0001")));
    EXPECT_TRUE(act.GetDirty());

    struct TCase
    {
        double Value;
        double Stored;
    };
    for (const TCase& c : std::vector<TCase>{{-5, 0}, {150, 100}, {37.5, 37.5}})
    {
        act.SetSavePercent(c.Value);
        EXPECT_DOUBLE_EQ(act.SavePercent(), c.Stored);
        EXPECT_DOUBLE_EQ(act.SaveFraction(), c.Stored / 100);
    }
    act.SetGrowthPostRetire(4);
    EXPECT_DOUBLE_EQ(act.GrowthPostRetireFactor(), 1.04);
}

TEST(KnownIncomeActTest, OwnerDecidesThePerson)
{
    TCouple home;
    TKnownIncomeAct client(&home.Home.Mgr, Monthly(Currency(1)), raoClient, 1, QStringLiteral("A"));
    TKnownIncomeAct spouse(&home.Home.Mgr, Monthly(Currency(1)), raoSpouse, 2, QStringLiteral("B"));
    TKnownIncomeAct both(&home.Home.Mgr, Monthly(Currency(1)), raoBoth, 3, QStringLiteral("C"));
    EXPECT_EQ(client.Person(), home.Client);
    EXPECT_EQ(spouse.Person(), home.Spouse);
    EXPECT_EQ(both.Person(), nullptr);
    EXPECT_EQ(spouse.OwnerClientSpouse(), csSpouse);
    EXPECT_EQ(both.OwnerClientSpouse(), 0);
    EXPECT_TRUE(spouse.GetHasPerson());
    EXPECT_FALSE(both.GetHasPerson());
    EXPECT_TRUE(home.Spouse->Accounts().ContainsAct(&spouse));

    spouse.SetOwner(raoClient);
    spouse.UpdatePerson();
    EXPECT_EQ(spouse.Person(), home.Client);
    EXPECT_FALSE(home.Spouse->Accounts().ContainsAct(&spouse));
    EXPECT_TRUE(home.Client->Accounts().ContainsAct(&spouse));

    EXPECT_EQ(client.GetUniqueName(), QStringLiteral("TKnownIncomeAct_1"));
    EXPECT_EQ(client.RetireAccountType(), ratKnownIncome);
    EXPECT_FALSE(client.GetHasBalance());
    EXPECT_FALSE(client.GetActHasAccum());
    EXPECT_FALSE(client.GetSupportsTransferWithdrawals());
}

TEST(KnownIncomeActTest, ValueTextsAndDisplayTexts)
{
    TSingle home;
    TKnownIncomeValues values = Monthly(Currency(1));
    values.StartingMethod = kisAge;
    values.StartingValue = 62.125;
    values.EndingMethod = kieDate;
    values.EndingValue = EncodeDate(2040, 3, 15);
    TKnownIncomeAct act(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("A"));
    EXPECT_EQ(act.GetStartingValueText(), QStringLiteral("62.125"));
    EXPECT_EQ(act.GetEndingValueText(), DateToStr(EncodeDate(2040, 3, 15)));
    act.SetStartingMethod(kisToday);
    act.SetEndingMethod(kieYears);
    act.SetEndingValue(7.5);
    EXPECT_EQ(act.GetStartingValueText(), QStringLiteral("N/A"));
    EXPECT_EQ(act.GetEndingValueText(), QStringLiteral("7.5"));

    EXPECT_EQ(KnownIncomeStartingText(kisFirstDeath), QStringLiteral("First Death"));
    EXPECT_EQ(KnownIncomeEndingText(kieYears), QStringLiteral("# of Years"));
    EXPECT_EQ(KnownIncomeReduceEventText(kireFristDeath), QStringLiteral("First Death"));
    EXPECT_EQ(KnownIncomePreRetireIncomeText(1), QStringLiteral("Save for Retirement"));
    EXPECT_EQ(RetireActOwnerText(raoBoth), QStringLiteral("Both"));
    EXPECT_EQ(KnownIncomeStartingText(7), QString());
}

TEST(KnownIncomeActTest, AbsurdEnteredValuesGiveMessagesNotFailures)
{
    TSingle home;
    TKnownIncomeValues values = Monthly(Currency(1000));
    values.StartingMethod = kisAge;
    values.StartingValue = 1e12;
    values.EndingMethod = kieYears;
    values.EndingValue = -1e12;
    TKnownIncomeAct act(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("Typo"));
    EXPECT_FALSE(act.GetActive());
    EXPECT_EQ(act.Errors().Count(), 1);
}

// A growth that takes the income past the range of money, to an infinity or
// to no number at all raises the conversion's error, never an undefined
// conversion to a count.
TEST(KnownIncomeActTest, AnIncomeGrownPastMoneyRaisesTheConversionError)
{
    TSingle home;
    const struct
    {
        const char* Name;
        Currency Pay;
        double Growth;
    } cases[] = {
        {"past the range", Currency::FromRaw(9'000'000'000'000'000'000), 50},
        {"an infinity", Currency(1000), 1e300},
        {"no number", Currency(1000), std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TKnownIncomeValues values = Monthly(c.Pay);
        values.GrowthPreRetire = c.Growth;
        values.GrowthPostRetire = c.Growth;
        values.CompoundGrowth = true;
        EXPECT_THROW(
            {
                TKnownIncomeAct act(&home.Home.Mgr, values, raoClient, 1, QStringLiteral("Annuity"));
                act.GetIncomeForDate(EncodeDate(2033, 7, 31));
            },
            EConvertError);
    }
}

TEST(KnownIncomeActsTest, DefaultsNamesAndSorting)
{
    TSingle home;
    TKnownIncomeActs list(&home.Home.Mgr);
    TKnownIncomeAct* first = list.AddDefault(11);
    TKnownIncomeAct* second = list.AddDefault(12);
    EXPECT_EQ(first->Name(), QStringLiteral("New Known Income Account #1"));
    EXPECT_EQ(second->Name(), QStringLiteral("New Known Income Account #2"));
    EXPECT_EQ(first->GetActID(), 11);
    EXPECT_EQ(first->PayPerYear(), 12);
    EXPECT_DOUBLE_EQ(first->SavePercent(), 100);
    EXPECT_TRUE(first->CompoundGrowth());
    EXPECT_EQ(first->StartingMethod(), kisOwnerRetire);
    EXPECT_EQ(first->EndingMethod(), kieOwnersDeath);
    EXPECT_EQ(first->PreRetireIncomeMethod(), 0);
    EXPECT_EQ(first->Owner(), raoClient);

    list.AddAccount(Monthly(Currency(5)), raoClient, 13, QStringLiteral("alimony"));
    list.AddAccount(Monthly(Currency(5)), raoClient, 14, QStringLiteral("Zoo shares"));
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list[i]->Name();
    EXPECT_EQ(names, (QStringList{QStringLiteral("alimony"), QStringLiteral("New Known Income Account #1"),
                                  QStringLiteral("New Known Income Account #2"), QStringLiteral("Zoo shares")}));
}

TEST(KnownIncomeActsTest, AssignMatchesCountsAndCopiesPositionByPosition)
{
    TSingle home;
    TKnownIncomeActs source(&home.Home.Mgr);
    source.AddAccount(Monthly(Currency(100)), raoClient, 1, QStringLiteral("A"));
    source.AddAccount(Monthly(Currency(200)), raoBoth, 2, QStringLiteral("B"));
    TKnownIncomeActs target(&home.Home.Mgr);
    target.AddAccount(Monthly(Currency(9)), raoClient, 7, QStringLiteral("X"));
    target.AddAccount(Monthly(Currency(9)), raoClient, 8, QStringLiteral("Y"));
    target.AddAccount(Monthly(Currency(9)), raoClient, 9, QStringLiteral("Z"));

    target.Assign(source);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target[1]->Name(), QStringLiteral("B"));
    EXPECT_EQ(target[1]->PayValue(), Currency(200));
    EXPECT_EQ(target[1]->Owner(), raoBoth);
    EXPECT_EQ(target[1]->Person(), nullptr);
    EXPECT_EQ(target[1]->GetActID(), 2);

    TKnownIncomeActs empty(&home.Home.Mgr);
    empty.Assign(source);
    ASSERT_EQ(empty.Count(), 2);
    EXPECT_EQ(empty[0]->Name(), QStringLiteral("A"));
    EXPECT_EQ(empty[0]->Person(), home.Client);
}

TEST(KnownIncomeActsTest, SavedIncomeMovingToTheClientAndMonthsOutOfDate)
{
    TCouple home;
    TKnownIncomeActs list(&home.Home.Mgr);
    TKnownIncomeValues values = Monthly(Currency(1000));
    values.StartingMethod = kisDate;
    values.StartingValue = EncodeDate(2032, 1, 31);
    values.EndingMethod = kieDate;
    values.EndingValue = EncodeDate(2032, 3, 31);
    TKnownIncomeAct* act = list.AddAccount(values, raoSpouse, 1, QStringLiteral("Lease"));
    list.CalculateAll();
    EXPECT_FALSE(list.HasSavedIncome());

    // Three months, January to March 2032.
    EXPECT_TRUE(list.GetMonthsOutOfDate());
    for (int month = 1; month <= 3; ++month)
    {
        TRetirePersonMonth m = MonthAt(MonthEnd(EncodeDate(2032, month, 1)));
        double taxable = 0;
        act->RequestFunds(m, taxable);
    }
    EXPECT_FALSE(list.GetMonthsOutOfDate());

    act->SetPreRetireIncomeMethod(1);
    act->SetStartingValue(EncodeDate(2030, 1, 31));
    list.CalculateAll();
    EXPECT_TRUE(list.HasSavedIncome());

    TKnownIncomeAct* both = list.AddAccount(Monthly(Currency(5)), raoBoth, 2, QStringLiteral("Trust"));
    list.MoveAccountsToClient();
    EXPECT_EQ(act->Owner(), raoClient);
    EXPECT_EQ(both->Owner(), raoClient);
}

}   // namespace
