// The savings-needed measures: the growth-factor cache of the pre-retirement
// rate, the present value of the shortfalls at retirement, the level savings
// that would accumulate to it, the lump sum today, the percent of the need
// that is funded, the fully funded retirement dates and the household's
// current contributions.
#include "engine/driver/PreRetireROR.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/HouseholdFixture.h"

#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "core/types/Exception.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "engine/needs/CustomExpenses.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/needs/NeedsRegistration.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/RetireCalcSettings.h"
#include "tests/support/QtPrinters.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// ------------------------------------------------------ growth-factor cache

TEST(DailyRORs, FindCreatesBothYearTypesOnceAndMatchesRatesRelatively)
{
    TDailyRORs rors;
    TDailyROR* leap = rors.Find(1, 6.0);
    ASSERT_EQ(rors.Count(), 2);
    EXPECT_EQ(leap->YearType(), 1);
    EXPECT_DOUBLE_EQ(leap->DailyFactor(), std::pow(1.06, 1.0 / 366));
    TDailyROR* common = rors.Find(0, 6.0);
    EXPECT_EQ(rors.Count(), 2);   // made together with the leap-year entry
    EXPECT_EQ(common->YearType(), 0);
    EXPECT_DOUBLE_EQ(common->DailyFactor(), std::pow(1.06, 1.0 / 365));

    // A rate that differs in the 12th significant digit is the same rate;
    // one that differs by 1E-9 is another.
    EXPECT_EQ(rors.Find(0, 6.0 * (1 + 1e-13)), common);
    TDailyROR* other = rors.Find(0, 6.000000001);
    EXPECT_NE(other, common);
    EXPECT_EQ(rors.Count(), 4);

    // A zero rate grows nothing.
    EXPECT_DOUBLE_EQ(rors.Find(0, 0)->DailyFactor(), 1.0);
}

TEST(PreRetireRORs, FindCachesByYearTypeDaysAndRateWithinATenThousandth)
{
    TPreRetireRORs rors;
    TPreRetireROR* month = rors.Find(0, 31, 6.0);
    EXPECT_EQ(month->Days(), 31);
    EXPECT_EQ(month->YearType(), 0);
    EXPECT_NEAR(month->Factor(), std::pow(1.06, 31.0 / 365), 1e-14);
    EXPECT_EQ(rors.Count(), 1);

    EXPECT_EQ(rors.Find(0, 31, 6.00005), month);   // within 0.0001
    EXPECT_EQ(rors.Count(), 1);

    struct Case
    {
        quint8 YearType;
        int Days;
        double ROR;
        double Expected;
    };
    const Case cases[] = {
        {1, 31, 6.0, std::pow(1.06, 31.0 / 366)},   // a leap year
        {0, 30, 6.0, std::pow(1.06, 30.0 / 365)},   // another day count
        {0, 31, 6.001, std::pow(1.06001, 31.0 / 365)},
        {0, 14, 0.0, 1.0},
    };
    for (const Case& c : cases)
    {
        TPreRetireROR* item = rors.Find(c.YearType, c.Days, c.ROR);
        EXPECT_NE(item, month);
        EXPECT_NEAR(item->Factor(), c.Expected, 1e-14) << c.YearType << " " << c.Days << " " << c.ROR;
    }
    EXPECT_EQ(rors.Count(), 5);
    EXPECT_EQ(rors.Find(0, 30, 6.0), rors.Items(2));
}

// ------------------------------------------------------------ a small case
//
// Figures marked "by hand" were worked out with 50-digit decimal
// arithmetic: growth over d days is (1 + rate/100)^(d/365) (366 in a leap
// year), each step rounded to cents with a half cent to the even cent.

// Today is 15 June 2026. A client alone, born 15 June 1966, retiring at 65
// at the end of June 2031, with a dollar need and no inflation; no accounts
// unless a test adds them.
class SmallCase : public ::testing::Test
{
protected:
    explicit SmallCase(double aLifeExpectAge = 65.5, TDateTime aToday = EncodeDate(2026, 6, 15)) : Clock(aToday)
    {
        Client.SetDOB(EncodeDate(1966, 6, 15));
        Client.SetRetireAgeInt(65);
        Client.SetRetireMonth(6);
        Client.SetRetireLifeExpectMethod(lemAge);
        Client.SetRetireLifeExpectAgeData(aLifeExpectAge);
        Values.IncomeModels().SetIncomeMethod(ritnmDollar);
    }

    // Paid monthly from aStart (a date or the owner's retirement) to the
    // owner's death.
    TKnownIncomeAct* AddIncome(int aMonthly, TKnownIncomeStarting aStart = kisOwnerRetire, TDateTime aDate = 0)
    {
        TKnownIncomeValues v;
        v.PayValue = Currency(aMonthly);
        v.StartingMethod = aStart;
        v.StartingValue = aDate;
        return Calcs.KnownIncomeActs().AddAccount(v, raoClient, Calcs.KnownIncomeActs().Count() + 1,
                                                  QStringLiteral("Income %1").arg(aMonthly));
    }

    // A one-time expense on aDate, not inflated.
    void AddExpense(TDateTime aDate, int aAmount)
    {
        TRetireCustomExpenses& expenses = Need->CustomExpenses();
        auto* expense = new TRetireCustomExpense(&expenses, expenses.Count() + 1);
        expense->SetFreq(sefLumpSum);
        expense->SetStartMethod(resmDate);
        expense->SetStartValue(aDate);
        expense->SetExpense(Currency(aAmount));
        expense->SetExpenseCOLA(0);
        expense->SetTaxType(cettTaxed);
        expense->SetActive(true);
        expenses.Add(expense);
    }

    TRetireValuesMonthlyMonies& Months() { return Values.MonthlyValues(); }

    // The need models before the case that makes one.
    bool Registered = (RegisterNeedModelClasses(), true);
    TFixedClock Clock;
    THouseholdPersonKind Kind;
    TRetireCalcs Calcs{false, &Kind};
    TRetirePersonBase& Client = *Calcs.Client();
    TRetireSavingValues& Values = Calcs.RetireValues();
    TRetireIncomeDollarModel* Need = DollarModelOf(Values.IncomeModels());
};

// ------------------------------------------------- the shortfalls' value

TEST_F(SmallCase, NoShortfallNeedsNothingAndLeavesTheNewSavingsColumnsAlone)
{
    Need->SetClientIncome(Currency(0));
    ASSERT_EQ(Values.RetireSavingsNeeded(), Currency());
    TRetireValuesMonthlyMonies& months = Months();
    ASSERT_GT(months.Count(), 2);
    for (int i = 0; i < months.Count(); ++i)
    {
        months.Items(i)->SetNewSavingsBalance(Currency(7));
        months.Items(i)->SetNewSavingsIncome(Currency(3));
    }
    EXPECT_EQ(Values.GetAddSavingsNeeded(true), Currency());
    for (int i = 0; i < months.Count(); ++i)
    {
        EXPECT_EQ(months.Items(i)->NewSavingsBalance(), Currency(7)) << i;
        EXPECT_EQ(months.Items(i)->NewSavingsIncome(), Currency(3)) << i;
    }
    EXPECT_EQ(Values.CalcMonthlySavingsNeeded(csClient, rtsmNoTaxes, -1, 0), Currency());
    EXPECT_EQ(Values.GetMonthlySavingsNeeded(csClient, 0), Currency());
}

class SmallCaseTwoYears : public SmallCase
{
protected:
    SmallCaseTwoYears() : SmallCase(67) {}
};

TEST_F(SmallCaseTwoYears, OneShortfallOfAThousandInMonthTwelveAtNoGrowthNeedsAThousand)
{
    Need->SetClientIncome(Currency(0));
    AddExpense(EncodeDate(2032, 6, 15), 1000);
    Values.SetRetireROR(0);
    EXPECT_EQ(Values.RetireSavingsNeeded(), Currency(1000));

    const TRetireValuesMonthlyMonies& months = Months();
    ASSERT_EQ(months.Items(12)->Date(), EncodeDate(2032, 6, 30));
    EXPECT_EQ(months.Items(12)->Shortfall(), Currency(1000));
    EXPECT_EQ(months.Items(0)->NewSavingsBalance(), Currency(1000));
    for (int i = 1; i <= 12; ++i)
    {
        EXPECT_EQ(months.Items(i)->NewSavingsBalance(), Currency(1000)) << i;
        EXPECT_EQ(months.Items(i)->NewSavingsIncome(), i == 12 ? Currency(1000) : Currency()) << i;
    }
    // The months after the last shortfall are left as they were.
    EXPECT_EQ(months.Items(13)->NewSavingsBalance(), Currency());
}

TEST_F(SmallCase, ShortfallsAreDiscountedMonthByMonthAtTheRetirementRate)
{
    // 1,000.00 short in each of the six months July to December 2031,
    // discounted at 6 %: 5,898.11 by hand. The new-savings balance then
    // pays each month's shortfall and ends at 0.00.
    Need->SetClientIncome(Currency(1000));
    Values.SetRetireROR(6);
    EXPECT_EQ(Values.RetireSavingsNeeded(), MoneyText("5898.11"));

    const TRetireValuesMonthlyMonies& months = Months();
    ASSERT_EQ(months.Count(), 7);
    const char* balances[] = {"5898.11", "5927.37", "4951.82", "3970.79", "2985.53", "1995.06", "1000.00"};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(months.Items(i)->NewSavingsBalance(), MoneyText(balances[i])) << i;
        EXPECT_EQ(months.Items(i)->NewSavingsIncome(), i == 0 ? Currency() : Currency(1000)) << i;
    }
}

// ------------------------------------------------------------ level savings

TEST_F(SmallCase, LevelSavingsAreTheSmallestCentThatGrowsToTheTarget)
{
    // 5,898.11 needed at the end of June 2031; 61 monthly deposits from the
    // end of June 2026 (5.04 years, 60 payments counted for the first
    // guess).
    Need->SetClientIncome(Currency(1000));
    Values.SetRetireROR(6);
    ASSERT_DOUBLE_EQ(Values.YearsUntilRetire(), 5.04);

    struct Case
    {
        double PreRetireROR;
        bool Increase;
        const char* Expected;
    };
    const Case cases[] = {
        {0, false, "96.70"},   // 61 x 96.70 = 5,898.70; 61 x 96.69 falls short
        {6, false, "83.29"},
        {6, true, "77.67"},   // raised 3 % every January
    };
    Client.SetRaises(3);
    Client.SetRaiseCheckNo(1);
    for (const Case& c : cases)
    {
        Values.SetPreRetireROR(c.PreRetireROR);
        Values.SetIncreaseMonthlySavings(c.Increase);
        EXPECT_EQ(Values.RetireSavingsNeeded(), MoneyText("5898.11"));
        EXPECT_EQ(Values.GetMonthlySavingsNeeded(csClient, 0), MoneyText(c.Expected))
            << c.PreRetireROR << " " << c.Increase;
    }
}

TEST_F(SmallCase, LevelSavingsWithoutTimeToSaveAreTheWholeTarget)
{
    Need->SetClientIncome(Currency(1000));
    Values.SetRetireROR(6);
    const Currency target = Values.RetireSavingsNeeded();
    EXPECT_EQ(Values.GetMonthlySavingsNeeded(csClient, 5.04), target);
    EXPECT_EQ(Values.GetMonthlySavingsNeeded(csClient, 30), target);
    // Less than one payment left.
    EXPECT_EQ(Values.GetMonthlySavingsNeeded(csClient, 4.96), target);
}

class SmallCaseRetiringToday : public SmallCase
{
protected:
    SmallCaseRetiringToday() : SmallCase(65.5, EncodeDate(2031, 6, 30)) {}
};

TEST_F(SmallCaseRetiringToday, LevelSavingsWithNoYearsUntilRetirementAreTheWholeTarget)
{
    Need->SetClientIncome(Currency(1000));
    Values.SetRetireROR(6);
    EXPECT_EQ(Values.YearsUntilRetire(), 0.0);
    EXPECT_EQ(Values.GetMonthlySavingsNeeded(csClient, 0), MoneyText("5898.11"));
}

TEST_F(SmallCase, LevelSavingsOfAPersonOutsideTheCaseRaiseTheListError)
{
    Need->SetClientIncome(Currency(1000));
    EXPECT_THROW(Values.GetMonthlySavingsNeeded(static_cast<TClientSpouse>(2), 0), EListError);
}

// ---------------------------------------------------------------- lump sums

TEST_F(SmallCase, LumpSumIsDiscountedToTodayOrALaterDateBeforeRetirement)
{
    Need->SetClientIncome(Currency(1000));
    Values.SetRetireROR(6);
    Values.SetPreRetireROR(6);
    const Currency atRetire = MoneyText("5898.11");
    EXPECT_EQ(Values.GetLumpSumSavingsNeeded(rtsmNoTaxes, true, 0), atRetire);
    EXPECT_EQ(Values.GetLumpSumSavingsNeeded(rtsmNoTaxes, false, 0), MoneyText("4396.88"));
    EXPECT_EQ(Values.GetLumpSumSavingsNeeded(rtsmNoTaxes, false, 2), MoneyText("4940.75"));
    // Beyond the first retirement: the value at retirement, undiscounted.
    EXPECT_EQ(Values.GetLumpSumSavingsNeeded(rtsmNoTaxes, false, 6), atRetire);
    // A date in the past counts as today.
    EXPECT_EQ(Values.GetLumpSumSavingsNeeded(rtsmNoTaxes, false, -3),
              Values.GetLumpSumSavingsNeeded(rtsmNoTaxes, false, 0));
    // A tax method outside the range reads the savings needed.
    EXPECT_EQ(Values.GetLumpSumSavingsNeeded(static_cast<TRetireTaxSavingsMethod>(7), true, 0), atRetire);
    // The pre-tax and after-tax measures are -1 after every run.
    EXPECT_EQ(Values.GetLumpSumSavingsNeeded(rtsmPreTaxMoney, false, 0), Currency(-1));
    EXPECT_EQ(Values.GetLumpSumSavingsNeeded(rtsmAfterTaxMoney, true, 0), Currency(-1));
}

// ------------------------------------------------------------ percent funded

TEST_F(SmallCase, PercentFundedFindsTheOffsetWhereIncomeMeetsTheNeed)
{
    // 1,000 of income against a need of 2,000: funded while the need is
    // lowered by half (a shortfall within 0.10 counts as none).
    Need->SetClientIncome(Currency(2000));
    AddIncome(1000);
    Need->SetPercentOffset(10);
    const double funded = Values.GetPercentOfIncomeFunded(2);
    EXPECT_GE(funded, 49.99);
    EXPECT_LE(funded, 50.02);
    EXPECT_EQ(Need->PercentOffset(), 10);
    EXPECT_FALSE(Values.GetDirty());
    EXPECT_GT(Values.RetireSavingsNeeded(), Currency(6000));   // the need at +10 %
}

TEST_F(SmallCase, PercentFundedIsMinusOneWhenATenthOfTheNeedIsNotFunded)
{
    Need->SetClientIncome(Currency(2000));
    AddIncome(199);
    EXPECT_EQ(Values.GetPercentOfIncomeFunded(2), -1);
    EXPECT_EQ(Need->PercentOffset(), 0);
}

TEST_F(SmallCase, PercentFundedIsMinusTwoWhenThreeTimesTheNeedIsFunded)
{
    Need->SetClientIncome(Currency(2000));
    AddIncome(6000);
    EXPECT_EQ(Values.GetPercentOfIncomeFunded(2), -2);
    EXPECT_EQ(Need->PercentOffset(), 0);
}

TEST_F(SmallCase, PercentFundedWithMoreDigitsThanADoubleHoldsEnds)
{
    Need->SetClientIncome(Currency(2000));
    AddIncome(1000);
    const double funded = Values.GetPercentOfIncomeFunded(40);
    EXPECT_NEAR(funded, 50.0, 0.01);
}

// ------------------------------------------------------- fully funded dates

class FundedDates : public SmallCase
{
protected:
    FundedDates() : SmallCase(90) { Need->SetClientIncome(Currency(1000)); }
};

TEST_F(FundedDates, AnUnfundedCaseRetiresWhenTheIncomeStarts)
{
    // 2,000 a month from January 2033: retiring at the end of December 2032
    // leaves no month short.
    AddIncome(2000, kisDate, EncodeDate(2033, 1, 1));
    const TDateTime start = Client.RetireDate();
    ASSERT_GT(Values.RetireSavingsNeeded(), Currency());
    TDateTime client = 0;
    TDateTime spouse = 0;
    Values.FullyFundedRetireDate(client, spouse);
    EXPECT_EQ(DateTimeToQDate(client), QDate(2032, 12, 31));
    EXPECT_EQ(spouse, -1);
    EXPECT_EQ(Client.RetireDate(), start);
    EXPECT_GT(Values.RetireSavingsNeeded(), Currency());
}

TEST_F(FundedDates, ACaseThatIsNeverFundedAnswersMinusTwo)
{
    TDateTime client = 0;
    TDateTime spouse = 0;
    Values.FullyFundedRetireDate(client, spouse);
    EXPECT_EQ(client, -2);
    EXPECT_EQ(spouse, -2);
    EXPECT_EQ(DateTimeToQDate(Client.RetireDate()), QDate(2031, 6, 30));
}

TEST_F(FundedDates, AFundedCaseRetiresAtTheEndOfThisMonthAtTheEarliest)
{
    AddIncome(2000, kisToday);
    TDateTime client = 0;
    TDateTime spouse = 0;
    Values.FullyFundedRetireDate(client, spouse);
    EXPECT_EQ(DateTimeToQDate(client), QDate(2026, 6, 30));
    EXPECT_EQ(spouse, -1);
    EXPECT_EQ(DateTimeToQDate(Client.RetireDate()), QDate(2031, 6, 30));
}

TEST_F(FundedDates, AMonthShortByTenCentsAtMostIsNotShortInTheTrials)
{
    // The need of 1,000.00 against an income from today: a month short by
    // 0.10 or less is met, as the table's shortfall has it, so every date
    // is funded; 0.11 short, none is.
    struct TCase
    {
        const char* Income;
        TDateTime Expected;
    };
    const TCase cases[] = {
        {"999.90", EncodeDate(2026, 6, 30)},
        {"999.89", -2},
        {"1000.00", EncodeDate(2026, 6, 30)},
    };
    TKnownIncomeAct* income = AddIncome(0, kisToday);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Income);
        income->SetPayValue(MoneyText(c.Income));
        TDateTime client = 0;
        TDateTime spouse = 0;
        Values.FullyFundedRetireDate(client, spouse);
        EXPECT_EQ(client, c.Expected);
        EXPECT_EQ(spouse, c.Expected < 0 ? -2 : -1);
        EXPECT_EQ(Values.RetireSavingsNeeded() <= Currency(), c.Expected > 0);
    }
}

TEST_F(FundedDates, ASpouseUnderFortyHoldsBothDatesToTheMonthTheSpouseTurnsForty)
{
    // Born in December 1990: forty at the end of December 2030, six months
    // before the client's date; the spouse's date moves by the same months.
    TRetirePersonBase& spouse = *Calcs.Spouse();
    spouse.SetDOB(EncodeDate(1990, 12, 5));
    spouse.SetRetireAgeInt(65);
    spouse.SetRetireMonth(12);
    spouse.SetRetireLifeExpectMethod(lemAge);
    spouse.SetRetireLifeExpectAgeData(90);
    Calcs.SetHasSpouse(true);
    Need->SetBothRetiredIncome(Currency(1000));
    Need->SetFirstRetireIncome(Currency(1000));
    Need->SetSurvivorIncome(Currency(1000));
    AddIncome(5000, kisToday);
    ASSERT_EQ(DateTimeToQDate(spouse.RetireDate()), QDate(2055, 12, 31));

    TDateTime clientDate = 0;
    TDateTime spouseDate = 0;
    Values.FullyFundedRetireDate(clientDate, spouseDate);
    EXPECT_EQ(DateTimeToQDate(clientDate), QDate(2030, 12, 31));
    EXPECT_EQ(DateTimeToQDate(spouseDate), QDate(2055, 6, 30));
    EXPECT_EQ(DateTimeToQDate(Client.RetireDate()), QDate(2031, 6, 30));
    EXPECT_EQ(DateTimeToQDate(spouse.RetireDate()), QDate(2055, 12, 31));
}

// A person kind whose persons have a defined-benefit plan with a selected
// option, which moving the retirement date changes.
class TDBPersonKind : public THouseholdPersonKind
{
public:
    int PensionActType(TRetirePersonBase*) const override { return 1; }
    int DBActiveOptionIdx(TRetirePersonBase* aPerson) const override
    {
        // The plan picks another option once the date has moved.
        return aPerson->RetireDate() == Start ? Option : Option + 1;
    }
    void SetDBActiveOptionIdx(TRetirePersonBase*, int aValue) const override { Written.push_back(aValue); }

    TDateTime Start = 0;
    int Option = 3;
    mutable std::vector<int> Written;
};

TEST(FundedDatesWithAPlan, TheSelectedOptionOfTheDefinedBenefitPlanIsWrittenBack)
{
    RegisterNeedModelClasses();
    TFixedClock clock(EncodeDate(2026, 6, 15));
    TDBPersonKind kind;
    TRetireCalcs calcs(false, &kind);
    TRetirePersonBase& client = *calcs.Client();
    client.SetDOB(EncodeDate(1966, 6, 15));
    client.SetRetireAgeInt(65);
    client.SetRetireMonth(6);
    client.SetRetireLifeExpectMethod(lemAge);
    client.SetRetireLifeExpectAgeData(90);
    calcs.RetireValues().IncomeModels().SetIncomeMethod(ritnmDollar);
    DollarModelOf(calcs.RetireValues().IncomeModels())->SetClientIncome(Currency(1000));
    kind.Start = client.RetireDate();

    TDateTime clientDate = 0;
    TDateTime spouseDate = 0;
    calcs.RetireValues().FullyFundedRetireDate(clientDate, spouseDate);
    EXPECT_EQ(clientDate, -2);
    EXPECT_EQ(client.RetireDate(), kind.Start);
    EXPECT_EQ(kind.Written, std::vector<int>{3});
}

// ------------------------------------------------- searches meeting a failure

// An account whose calculation raises from its aFailAt-th run on.
class TFailingAct : public TTestAccount
{
public:
    TFailingAct(TRetireActMgr* aMgr, TRetirePersonBase* aPerson, int aFailAt)
        : TTestAccount(aMgr, aPerson), FailAt(aFailAt)
    {}
    void Calculate() override
    {
        TTestAccount::Calculate();
        if (FailAt > 0 && Calculations >= FailAt)
            throw Exception(QStringLiteral("Scripted failure"));
    }
    int FailAt;
};

TEST_F(FundedDates, ADateSearchLeftByAFailingRunPutsTheDatesBack)
{
    AddIncome(2000, kisDate, EncodeDate(2033, 1, 1));
    TFailingAct act(&Calcs.ActMgr(), &Client, 0);
    const TDateTime start = Client.RetireDate();
    ASSERT_GT(Values.RetireSavingsNeeded(), Currency());
    act.FailAt = act.Calculations + 2;   // the first shifted date fails

    TDateTime client = 0;
    TDateTime spouse = 0;
    EXPECT_THROW(Values.FullyFundedRetireDate(client, spouse), Exception);
    EXPECT_EQ(Client.RetireDate(), start);
    EXPECT_FALSE(Calcs.ActMgr().Calculating());
    EXPECT_TRUE(Values.GetDirty());
    act.FailAt = 0;
    EXPECT_GT(Values.RetireSavingsNeeded(), Currency());
}

TEST_F(SmallCase, APercentSearchLeftByAFailingRunPutsTheOffsetBack)
{
    Need->SetClientIncome(Currency(2000));
    AddIncome(1000);
    Need->SetPercentOffset(10);
    TFailingAct act(&Calcs.ActMgr(), &Client, 0);
    const Currency needed = Values.RetireSavingsNeeded();
    act.FailAt = act.Calculations + 2;

    EXPECT_THROW(Values.GetPercentOfIncomeFunded(2), Exception);
    EXPECT_EQ(Need->PercentOffset(), 10);
    EXPECT_TRUE(Values.GetDirty());
    act.FailAt = 0;
    EXPECT_EQ(Values.RetireSavingsNeeded(), needed);
}

// ---------------------------------------------------- current contributions

TEST(CurrRetireSavings, SumsTheDepositsPerMonthOrPerPaycheck)
{
    THouseholdFixture home;
    TRetireSavingValues& values = home.Values();
    values.MonthlyValues();   // the account list of the last run
    // Ann: 6 % of 3,200 on 26 paychecks is 416.00 a month; Ben 500.00; the
    // brokerage account 300.00; the other accounts take no deposits.
    EXPECT_EQ(values.CurrRetireSavings(), MoneyText("1216.00"));
    // Per Ann's paycheck: 192.00 + 500 x 12 / 26 + 300 x 12 / 26.
    home.Calcs().Settings().SetAddSavingsFreq(asfPrePaycheck);
    EXPECT_EQ(values.CurrRetireSavings(), MoneyText("561.23"));
}

// A defined-contribution account of the plans: its elective deferral.
class TElectiveAct : public TTestAccount, public ICashAccount
{
public:
    TElectiveAct(TRetireActMgr* aMgr, TRetirePersonBase* aPerson, bool aRoth, TRetireActDepMethod aMethod,
                 double aPercent, Currency aDollar, bool aActive = true)
        : TTestAccount(aMgr, aPerson, ratSavings, aActive), FRoth(aRoth), FMethod(aMethod), FPercent(aPercent),
          FDollar(aDollar)
    {}
    bool IsDCAccount() const override { return !FRoth; }
    bool IsDCRothAccount() const override { return FRoth; }
    TRetireActDepMethod GetContribMethod() override { return FMethod; }
    double GetElectivePercent() override { return FPercent; }
    Currency GetElectiveDollar() override { return FDollar; }
    Currency GetRetireBalance() override { return Currency(); }

private:
    bool FRoth;
    TRetireActDepMethod FMethod;
    double FPercent;
    Currency FDollar;
};

TEST_F(SmallCase, CurrentSavingsCountElectiveDeferralsAndDepositsOfActiveAccounts)
{
    // Paid 2,000 on each of 26 paychecks.
    Client.SetPayPerYear(26);
    Client.SetPayrollIncome(Currency(2000));
    Need->SetClientIncome(Currency(1000));
    TElectiveAct dc(&Calcs.ActMgr(), &Client, false, radmPercentOfPay, 5, Currency());
    TElectiveAct roth(&Calcs.ActMgr(), &Client, true, radmDollar, 0, Currency(150));
    TElectiveAct idle(&Calcs.ActMgr(), &Client, false, radmDollar, 0, Currency(999), false);
    // A dollar deposit without a schedule of its own follows the paychecks.
    TSavingsActValues v;
    v.ActID = 1;
    v.Name = QStringLiteral("Savings");
    v.DepType = radmDollar;
    v.DepPerYear = -1;
    v.DepValue = 60;
    Calcs.SavingsActs().AddAccount(v);
    Values.MonthlyValues();

    // A month: 26 x 100 / 12 = 216.67, 26 x 150 / 12 = 325.00, 26 x 60 / 12
    // = 130.00.
    EXPECT_EQ(Values.CurrRetireSavings(), MoneyText("671.67"));
    // A paycheck: 100 + 150 + 60.
    Calcs.Settings().SetAddSavingsFreq(asfPrePaycheck);
    EXPECT_EQ(Values.CurrRetireSavings(), Currency(310));
}

}   // namespace

namespace {

// An income added after a run must reach the next read: the income works
// itself out as soon as anyone asks whether it is active, so the question
// whether the lists changed must look at its out-of-date mark first.
TEST_F(SmallCaseTwoYears, AnIncomeAddedAfterARunIsProjectedByTheNextRead)
{
    Need->SetClientIncome(Currency(0));
    AddExpense(EncodeDate(2032, 6, 15), 1000);
    Values.SetRetireROR(0);
    ASSERT_EQ(Values.RetireSavingsNeeded(), Currency(1000));

    AddIncome(1000, kisDate, EncodeDate(2032, 6, 1));
    EXPECT_EQ(Values.RetireSavingsNeeded(), Currency());
}

}   // namespace

namespace {

// A month's custom expense is put in by its first pass; the second pass
// draws what is still short from the accounts that may be asked again, so
// it must see the need with the expense in it, and only in that month.
TEST_F(SmallCaseTwoYears, ACustomExpenseIsDrawnFromSavingsInItsOwnMonthByTheSecondPass)
{
    Need->SetClientIncome(Currency(0));
    AddExpense(EncodeDate(2032, 6, 15), 1000);
    Values.SetRetireROR(0);
    TSavingsActValues v;
    v.ActID = 1;
    v.Name = QStringLiteral("Savings");
    v.Balance = Currency(50000);
    v.PayoutMethod = rpmAsNeeded;
    v.DepType = radmDollar;
    v.DepPerYear = 12;
    v.DepValue = 0;
    TSavingsAct* savings = Calcs.SavingsActs().AddAccount(v);
    ASSERT_NE(savings, nullptr);

    EXPECT_EQ(Values.RetireSavingsNeeded(), Currency());
    const TRetireValuesMonthlyMonies& months = Months();
    ASSERT_EQ(months.Items(12)->Date(), EncodeDate(2032, 6, 30));
    EXPECT_EQ(months.Items(12)->TotalNeed(), Currency(1000));
    EXPECT_EQ(months.Items(12)->Shortfall(), Currency());
    EXPECT_GE(months.Items(12)->IncomeByAccount(savings, {}, {}, rittAfterTax, false), Currency(1000));
    // The months around it need nothing and draw nothing.
    for (int i : {11, 13})
    {
        EXPECT_EQ(months.Items(i)->TotalNeed(), Currency()) << i;
        EXPECT_EQ(months.Items(i)->IncomeByAccount(savings, {}, {}, rittAfterTax, false), Currency()) << i;
    }
}

}   // namespace
