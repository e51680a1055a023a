// The cash-balance accumulator's pay credits on single paychecks: every
// contribution method on one paycheck, the employer match and its cap, the
// wage-base crossing, the contribution end, the yearly dollar increase, the
// plan's employee model taken over, and a method it does not know.
#include "plans/accounts/DBCashActAccumulator.h"

#include "core/types/Clock.h"
#include "core/types/Exception.h"
#include "plans/contrib/EEContrib.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A paycheck of 2,000 (the schedule's record aNumber, the aPaycheckNo-th of
// its year) on 15 March 2027.
TAccumDate Paycheck(int aNumber = 2, int aPaycheckNo = 6)
{
    TAccumDate d;
    d.FNumber = aNumber;
    d.PaycheckNo = aPaycheckNo;
    d.Date = EncodeDate(2027, 3, 15);
    d.Salary = Currency(2000);
    d.MTDSalary = Currency(4000);
    d.YTDSalary = Currency(12000);
    d.SSWB = Currency(176100);
    d.Age = 52.5;
    d.YOS = 12.4;
    d.HasDeposit = true;
    return d;
}

class TDBCashActAccumulatorTest : public ::testing::Test
{
protected:
    TDBCashActAccumulatorTest() : Accum(nullptr, nullptr) { Accum.SetContribEndDate(EncodeDate(2030, 1, 1)); }

    TDBCashActAccumulator Accum;
};

}   // namespace

TEST_F(TDBCashActAccumulatorTest, EmployeeCreditsByMethod)
{
    struct TCase
    {
        TCashActContribMethod Method;
        double Expected;
    };
    // Tiers: 4 % up to age 50 (or 10 years, or income 20,000), 6 % above.
    TDBEECashActContrib& ee = Accum.EEContribSetting();
    ee.Tiers().Add(50, 4);
    ee.Tiers().Add(60, 6);
    ee.SetPercent(5);
    ee.SetDollar(Currency(25));
    const TCase cases[] = {
        {cacmNone, 0},
        {cacmPercent, 100},   // 5 % of 2,000
        {cacmDollar, 25},
        {cacmDollarPercent, 125},      // 100 + 25
        {cacmTieredAgePercent, 120},   // age 52.5: 6 %
        {cacmTieredYOSPercent, 80},    // 12.4 years: first tier up to 50, 4 %
        {cacmPercentAboveSSWB, 0},     // 12,000 is far below the wage base
        {cacmERMatch, 0},              // an employer method only
    };
    for (const TCase& c : cases)
    {
        ee.SetContribMethod(c.Method);
        TAccumDate d = Paycheck();
        EXPECT_EQ(Accum.CalcEEContrib(&d, Currency(), Currency()), Currency(c.Expected))
            << CashActContribMethodNames().Text(c.Method).toStdString();
    }
}

TEST_F(TDBCashActAccumulatorTest, PercentAboveWageBasePaysOnlyThePartAbove)
{
    struct TCase
    {
        double YTDSalary;
        double Expected;
    };
    // Wage base 10,000, paycheck 2,000, 10 % above the base.
    const TCase cases[] = {
        {9000, 0},      // below
        {10000, 0},     // at the base exactly
        {11000, 100},   // crossing: 1,000 of this paycheck is above
        {15000, 200},   // wholly above
    };
    Accum.EEContribSetting().SetContribMethod(cacmPercentAboveSSWB);
    Accum.EEContribSetting().SetPercent(10);
    for (const TCase& c : cases)
    {
        TAccumDate d = Paycheck();
        d.SSWB = Currency(10000);
        d.YTDSalary = Currency(c.YTDSalary);
        EXPECT_EQ(Accum.CalcEEContrib(&d, Currency(), Currency()), Currency(c.Expected)) << c.YTDSalary;
    }
}

TEST_F(TDBCashActAccumulatorTest, EmployerMatchIsLimitedToAFullMatchAndTheCap)
{
    struct TCase
    {
        double MatchPercent;
        double MaxMatchPercent;
        double EEContrib;
        double Expected;
    };
    const TCase cases[] = {
        {150, 0, 100, 100},                       // more than a full match matches 100 %
        {50, 0, 100, 50},   {150, 6, 100, 100},   // under the cap of 6 % of 2,000 = 120
        {150, 6, 300, 120},                       // capped
        {50, 6, 300, 60},                         // cap 50 % x 6 % x 2,000 = 60
        {100, 6, 0, 0},
    };
    TDBERCashActContrib& er = Accum.ERContribSetting();
    er.SetContribMethod(cacmERMatch);
    for (const TCase& c : cases)
    {
        er.SetERMatchPercent(c.MatchPercent);
        er.SetERMaxMatchPercent(c.MaxMatchPercent);
        TAccumDate d = Paycheck();
        EXPECT_EQ(Accum.CalcERContrib(&d, Currency(c.EEContrib), Currency(), Currency(), Currency()),
                  Currency(c.Expected))
            << c.MatchPercent << " " << c.MaxMatchPercent << " " << c.EEContrib;
    }
}

TEST_F(TDBCashActAccumulatorTest, NothingIsCreditedAfterTheContributionEnd)
{
    Accum.EEContribSetting().SetContribMethod(cacmPercent);
    Accum.EEContribSetting().SetPercent(5);
    Accum.ERContribSetting().SetContribMethod(cacmDollar);
    Accum.ERContribSetting().SetDollar(Currency(40));
    TAccumDate d = Paycheck();
    Accum.SetContribEndDate(d.Date);
    EXPECT_EQ(Accum.CalcEEContrib(&d, Currency(), Currency()), Currency(100));
    EXPECT_EQ(Accum.CalcERContrib(&d, Currency(100), Currency(), Currency(), Currency()), Currency(40));
    Accum.SetContribEndDate(d.Date - 1);
    EXPECT_EQ(Accum.CalcEEContrib(&d, Currency(), Currency()), Currency());
    EXPECT_EQ(Accum.CalcERContrib(&d, Currency(100), Currency(), Currency(), Currency()), Currency());
    Accum.ERContribSetting().SetContribMethod(cacmERMatch);
    Accum.ERContribSetting().SetERMatchPercent(100);
    EXPECT_EQ(Accum.CalcERContrib(&d, Currency(100), Currency(), Currency(), Currency()), Currency());
}

TEST_F(TDBCashActAccumulatorTest, DollarCreditGrowsOnTheChosenPaycheckOfLaterYears)
{
    TDBEECashActContrib& ee = Accum.EEContribSetting();
    ee.SetContribMethod(cacmDollar);
    ee.SetDollar(Currency(100));
    ee.SetAnnualDollarContribInc(3);
    ee.SetAnnualDollarContribIncCheckNo(1);
    struct TStep
    {
        int Number;       // record of the schedule (2 = the first paycheck)
        int PaycheckNo;   // in its year
        double Dollar;    // after the date's increase
    };
    const TStep steps[] = {
        {2, 1, 100},                     // the very first paycheck accumulated: no increase
        {3, 2, 100},  {28, 1, 103},      // the next year's first paycheck
        {29, 2, 103}, {54, 1, 106.09},   // compounding, in cents
    };
    for (const TStep& s : steps)
    {
        ee.ApplyAnnualDollarIncrease(Paycheck(s.Number, s.PaycheckNo));
        EXPECT_EQ(ee.Dollar(), Currency(s.Dollar)) << s.Number;
    }
    // Other methods keep their dollars.
    ee.SetContribMethod(cacmDollarPercent);
    ee.ApplyAnnualDollarIncrease(Paycheck(80, 1));
    EXPECT_EQ(ee.Dollar(), Currency(106.09));
}

TEST_F(TDBCashActAccumulatorTest, AnUnknownMethodFailsWithItsNumber)
{
    Accum.EEContribSetting().SetContribMethod(static_cast<TCashActContribMethod>(13));
    TAccumDate d = Paycheck();
    try
    {
        Accum.CalcEEContrib(&d, Currency(), Currency());
        FAIL() << "no failure";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unknown COntribution Method in TDBCashActAccumulator.GetContrib: 13"_s);
    }
}

TEST_F(TDBCashActAccumulatorTest, PlanEmployeeModelMapsToTheCashMethods)
{
    struct TCase
    {
        TDBPreTaxContribMethod Plan;
        TCashActContribMethod Cash;
        int Tiers;
    };
    const TCase cases[] = {
        {ptmNone, cacmNone, 0},
        {ptmPercent, cacmPercent, 0},   // tiers only with rate changes
        {ptmTierredIncome, cacmTieredIncome, 2},
        {ptmEmploymentAge, cacmEmploymentAge, 2},
        {ptmEmploymentYOS, cacmTieredYOSPercent, 2},
        {ptmEmploymentDate, cacmEmploymentDate, 2},
        {ptmTieredYOSIncome, cacmTieredYOSIncome, 0},
        {ptmContribAge, cacmTieredAgePercent, 2},
        {ptmDollar, cacmDollar, 0},
    };
    TEEContrib plan;
    plan.TieredContribs()->Add(20000, 3);
    plan.TieredContribs()->Add(-1, 5);
    plan.YOSIncomeTiers()->Add(10)->Tiers()->Add(-1, 4);
    plan.SetPreTaxPercent(6);
    plan.SetDollarOffset(12.34567);
    plan.SetDollarContrib(Currency(75));
    plan.SetCapLastYear(true);
    TDBEECashActContrib& ee = Accum.EEContribSetting();
    for (const TCase& c : cases)
    {
        ee.SetBalance(Currency(999));   // cleared by the mapping
        plan.SetPreTaxMethod(c.Plan);
        ee.AssignPlanContrib(plan);
        const QString name = CashActContribMethodNames().Text(c.Cash);
        EXPECT_EQ(ee.ContribMethod(), c.Cash) << name.toStdString();
        EXPECT_EQ(ee.Tiers().Count(), c.Tiers) << name.toStdString();
        EXPECT_EQ(ee.YOSIncomeTiers().Count(), c.Plan == ptmTieredYOSIncome ? 1 : 0) << name.toStdString();
        EXPECT_EQ(ee.Balance(), Currency()) << name.toStdString();
        EXPECT_TRUE(ee.TierConfig().CapLastYear()) << name.toStdString();
    }
    plan.SetPreTaxMethod(ptmPercent);
    plan.SetRateChanges(true);
    ee.AssignPlanContrib(plan);
    EXPECT_EQ(ee.Percent(), 6);
    EXPECT_EQ(ee.PercentDollarOffset(), Currency(12.3457));
    EXPECT_TRUE(ee.RateChanges());
    EXPECT_EQ(ee.Tiers().Count(), 2);
    plan.SetPreTaxMethod(ptmDollar);
    ee.AssignPlanContrib(plan);
    EXPECT_EQ(ee.Dollar(), Currency(75));
}

TEST_F(TDBCashActAccumulatorTest, StartDateFollowsTheFirstRuleSet)
{
    // Retirement at the end of May 2028; the balance date 14 June 2026.
    const TDateTime retire = EncodeDate(2028, 5, 31);
    const TDateTime balance = EncodeDate(2026, 6, 14);
    struct TCase
    {
        int MonthsBeforeRetire;
        int YearsBeforeRetire;
        int MonthsFromNow;
        TDateTime StartDate;
        TDateTime Today;
        TDateTime Expected;
    };
    const TCase cases[] = {
        {6, 2, 3, EncodeDate(2027, 1, 15), EncodeDate(2026, 6, 15), EncodeDate(2027, 11, 30)},
        {0, 2, 3, EncodeDate(2027, 1, 15), EncodeDate(2026, 6, 15), EncodeDate(2026, 5, 31)},
        {0, 0, 0, EncodeDate(2027, 1, 15), EncodeDate(2026, 6, 15), EncodeDate(2027, 1, 15)},
        {0, 0, 0, 0, EncodeDate(2026, 6, 15), balance},
        {0, 0, 1, EncodeDate(2027, 1, 15), EncodeDate(2026, 6, 15), EncodeDate(2026, 7, 15)},
        // Late in a month the move starts 5 days earlier: 25 Jan + 1 month + 5.
        {0, 0, 1, 0, EncodeDate(2026, 1, 30), EncodeDate(2026, 3, 2)},
    };
    for (const TCase& c : cases)
    {
        TFixedClock clock(c.Today);
        Accum.SetStartMonthsBeforeRetire(c.MonthsBeforeRetire);
        Accum.SetStartYearsBeforeRetire(c.YearsBeforeRetire);
        Accum.SetStartMonthsFromNow(c.MonthsFromNow);
        Accum.SetStartDate(c.StartDate);
        EXPECT_EQ(Accum.StartDateFor(balance, retire), c.Expected) << DateToStr(c.Expected).toStdString();
    }
}
