// The crediting methods, the age grid, the percent cap and rounding, and the
// two final-average-salary routines on a real projection person.
#include "plans/accounts/DBCreditingRules.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "engine/rules/EmploymentHistory.h"
#include "plans/accounts/tests/DBCreditingClient.h"
#include "plans/model/DBCrediting.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TDateTime Day(int aYear, int aMonth, int aDay)
{
    return EncodeDate(aYear, aMonth, aDay);
}

TDBCrediting Rules(TDBPlanCreditingMethod aMethod, std::initializer_list<std::pair<double, double>> aTiers,
                   TDBCreditingProrateMethod aProrate = dbprmTruncate)
{
    TDBCrediting rules;
    rules.CreditingMethod = aMethod;
    rules.ProrateMethod = aProrate;
    for (const auto& [ending, crediting] : aTiers)
    {
        auto tier = std::make_unique<TBenefitCreditingItem>();
        tier->Ending = ending;
        tier->Crediting = crediting;
        rules.Tiers.Add(std::move(tier));
    }
    rules.Tiers.Sort();
    return rules;
}

TDBCreditingPoint At(double aAge, double aYOS)
{
    TDBCreditingPoint at;
    at.Age = aAge;
    at.YOS = aYOS;
    return at;
}

}   // namespace

// ------------------------------------------------------------ by age

struct AgeCreditingCase
{
    TDBCreditingProrateMethod Prorate;
    double Age;
    double Rate;
};

class DBCreditingRulesAge : public ::testing::TestWithParam<AgeCreditingCase>
{};

TEST_P(DBCreditingRulesAge, RateOfTheAgeTierTimesService)
{
    const AgeCreditingCase& c = GetParam();
    // Tiers by age: up to 62 at 1.5 %, up to 63 at 2.0 %, up to 65 at 2.2 %.
    const TDBCrediting rules = Rules(dbcmAge, {{62, 1.5}, {63, 2.0}, {65, 2.2}}, c.Prorate);
    const TDBCreditingFigures f = TierCrediting(rules, At(c.Age, 20));
    EXPECT_DOUBLE_EQ(f.FinalYearCrediting, c.Rate);
    EXPECT_DOUBLE_EQ(f.CreditingValue, 20 * c.Rate);
    EXPECT_TRUE(f.UseAnnualCrediting);
    EXPECT_DOUBLE_EQ(f.AnnualCrediting, c.Rate);
}

INSTANTIATE_TEST_SUITE_P(Prorations, DBCreditingRulesAge,
                         ::testing::Values(AgeCreditingCase{dbprmTruncate, 62.5, 1.5},
                                           AgeCreditingCase{dbprmRound, 62.5, 1.5},
                                           AgeCreditingCase{dbprmRound, 62.6, 2.0},
                                           AgeCreditingCase{dbprmCeiling, 62.1, 2.0},
                                           // Six whole months of the way from 1.5 to 2.0.
                                           AgeCreditingCase{dbprmMonthlyProrate, 62.5, 1.75},
                                           // Five months on 30/360 (150 days): a hair under 5/12 as a double.
                                           AgeCreditingCase{dbprmMonthlyProrate, 62 + 150 / 360.0, 1.5 + 5 * 0.5 / 12},
                                           AgeCreditingCase{dbprmQuarterlyProrate, 62.4, 1.625},
                                           AgeCreditingCase{dbprmMonthlyProrate, 62.0, 1.5},
                                           // Past the last tier the last tier's rate holds.
                                           AgeCreditingCase{dbprmTruncate, 70, 2.2}));

TEST(DBCreditingRules, AgeCreditingWithAnUndefinedProrateMethodStops)
{
    const TDBCrediting rules = Rules(dbcmAge, {{62, 1.5}}, static_cast<TDBCreditingProrateMethod>(7));
    try
    {
        TierCrediting(rules, At(62, 20));
        FAIL() << "no error";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"undefined prorate method: 7"_s);
    }
}

TEST(DBCreditingRules, FlatRateByServiceProratesBetweenTheServiceTiers)
{
    const TDBCrediting monthly = Rules(dbcmYOSFlat, {{20, 1.5}, {21, 2.0}}, dbprmMonthlyProrate);
    const TDBCreditingFigures f = TierCrediting(monthly, At(60, 20.25));
    EXPECT_DOUBLE_EQ(f.CreditingValue, 20.25 * (1.5 + 3 * 0.5 / 12));
    // The tier of the service year being worked.
    EXPECT_DOUBLE_EQ(f.FinalYearCrediting, 2.0);
    EXPECT_DOUBLE_EQ(f.AnnualCrediting, 2.0);

    const TDBCreditingFigures truncated = TierCrediting(Rules(dbcmYOSFlat, {{20, 1.5}, {21, 2.0}}), At(60, 20.25));
    EXPECT_DOUBLE_EQ(truncated.CreditingValue, 20.25 * 1.5);

    // An undefined prorate method gives nothing, without an error.
    const TDBCreditingFigures undefined = TierCrediting(
        Rules(dbcmYOSFlat, {{20, 1.5}, {21, 2.0}}, static_cast<TDBCreditingProrateMethod>(6)), At(60, 20.25));
    EXPECT_EQ(undefined.CreditingValue, 0);
    EXPECT_TRUE(undefined.UseAnnualCrediting);
}

// ------------------------------------------------- accumulated service

struct AccumCase
{
    double YOS;
    double Value;
    double FinalYear;
};

class DBCreditingRulesAccum : public ::testing::TestWithParam<AccumCase>
{};

TEST_P(DBCreditingRulesAccum, EachTierCreditsItsOwnYears)
{
    const AccumCase& c = GetParam();
    const TDBCrediting rules = Rules(dbcmYOSAccum, {{10, 1.0}, {20, 1.5}, {30, 2.0}});
    const TDBCreditingFigures f = TierCrediting(rules, At(60, c.YOS));
    EXPECT_DOUBLE_EQ(f.CreditingValue, c.Value);
    EXPECT_DOUBLE_EQ(f.FinalYearCrediting, c.FinalYear);
    EXPECT_FALSE(f.UseAnnualCrediting);
}

INSTANTIATE_TEST_SUITE_P(Service, DBCreditingRulesAccum,
                         ::testing::Values(AccumCase{25, 10 * 1.0 + 10 * 1.5 + 5 * 2.0, 2.0}, AccumCase{5, 5, 1.0},
                                           AccumCase{12.5, 10 + 2.5 * 1.5, 1.5},
                                           // Beyond the last tier every tier counts in full.
                                           AccumCase{35, 10 + 15 + 20, 0}));

TEST(DBCreditingRules, TieredServiceWithBaseCreditsTheTierOfTheServiceOnly)
{
    TDBCrediting rules;
    rules.CreditingMethod = dbcmTierYOSWithBase;
    rules.AddYOSTierWithBase(10, 1.0, 0);
    rules.AddYOSTierWithBase(20, 1.5, 10);
    const TDBCreditingFigures f = TierCrediting(rules, At(60, 15));
    EXPECT_DOUBLE_EQ(f.CreditingValue, (15 - 10) * 1.5 + 10);
    EXPECT_DOUBLE_EQ(f.FinalYearCrediting, 1.5);
    EXPECT_EQ(TierCrediting(rules, At(60, 25)).CreditingValue, 0);
}

TEST(DBCreditingRules, AgePlusServiceFlatRateTakesTheTierOfThePoints)
{
    const TDBCrediting rules = Rules(dbcmAgePlusYOSMultiply, {{80, 2.0}, {999, 2.5}});
    EXPECT_DOUBLE_EQ(TierCrediting(rules, At(55, 20)).CreditingValue, 20 * 2.0);
    EXPECT_DOUBLE_EQ(TierCrediting(rules, At(60, 25)).CreditingValue, 25 * 2.5);
}

// -------------------------------------------------- by date of employment

TEST(DBCreditingRules, DateTiersCreditTheServiceInEachRangeByPercentEmployed)
{
    TDBCrediting rules;
    rules.CreditingMethod = dbcmDOEAccum;
    rules.AddDOECrediting(Day(2009, 12, 31), 1.5);
    rules.AddDOECrediting(Day(2099, 12, 31), 2.0);
    TDBCreditingPoint at = At(60, 20);
    at.DOE = Day(2000, 1, 1);
    at.CreditingDate = Day(2019, 12, 31);

    // No history: employed full time from the date of employment.
    TDBCreditingFigures f = TierCrediting(rules, at);
    EXPECT_DOUBLE_EQ(f.CreditingValue, 10 * 1.5 + 10 * 2.0);
    EXPECT_DOUBLE_EQ(f.FinalYearCrediting, 2.0);

    // Half time from 2010 on, the open end running to the crediting date.
    TEmploymentHistory history;
    history.AddTier(-1, Day(2009, 12, 31), 100);
    history.AddTier(Day(2010, 1, 1), -1, 50);
    at.History = &history;
    EXPECT_DOUBLE_EQ(TierCrediting(rules, at).CreditingValue, 10 * 1.5 + 10 * 0.5 * 2.0);

    // Added service earns the last tier's rate.
    at.AddCreditingYOS = 2;
    EXPECT_DOUBLE_EQ(TierCrediting(rules, at).CreditingValue, 10 * 1.5 + 10 * 0.5 * 2.0 + 2 * 2.0);
}

TEST(DBCreditingRules, DateOfEmploymentMultiplyTakesTheTierOfTheHireDate)
{
    TDBCrediting rules;
    rules.CreditingMethod = dbcmDOEMult;
    rules.AddDOECrediting(Day(1999, 12, 31), 2.5);
    rules.AddDOECrediting(Day(2099, 12, 31), 2.0);
    TDBCreditingPoint at = At(60, 20);
    at.DOE = Day(2000, 1, 1);
    const TDBCreditingFigures f = TierCrediting(rules, at);
    EXPECT_DOUBLE_EQ(f.CreditingValue, 20 * 2.0);
    EXPECT_DOUBLE_EQ(f.AnnualCrediting, 2.0);
    EXPECT_TRUE(f.UseAnnualCrediting);

    at.DOE = -1;
    const TDBCreditingFigures none = TierCrediting(rules, at);
    EXPECT_EQ(none.CreditingValue, 0);
    EXPECT_TRUE(none.UseAnnualCrediting);
}

TEST(DBCreditingRules, AMethodNumberPastTheLastStopsTheCalculation)
{
    const TDBCrediting rules = Rules(static_cast<TDBPlanCreditingMethod>(11), {{10, 1.0}});
    try
    {
        TierCrediting(rules, At(60, 20));
        FAIL() << "no error";
    }
    catch (const ERetirePlanException& e)
    {
        EXPECT_EQ(e.Message(), u"Crediting Method Undefined [11:]"_s);
    }
    // None and the integrated method give nothing here.
    EXPECT_EQ(TierCrediting(Rules(dbcmNone, {{10, 1.0}}), At(60, 20)).CreditingValue, 0);
    EXPECT_EQ(TierCrediting(Rules(dbcmISS, {{10, 1.0}}), At(60, 20)).CreditingValue, 0);
}

// ------------------------------------------------------------- age grid

namespace {

// Ages 60 and 61, service 19 to 22; the cell value is age + YOS / 10, so
// every cell differs. Age 61 at 22 YOS is left empty when asked.
TDBCreditingAgeTable Grid(bool aNullCorner = false)
{
    TDBCreditingAgeTable grid;
    grid.MinAge = 60;
    grid.MaxAge = 61;
    grid.MinYOS = 19;
    grid.MaxYOS = 22;
    grid.AddCreditingYOS = 0.5;
    for (int age = 60; age <= 61; ++age)
    {
        TDBCreditingAge* row = grid.Ages.Add(age);
        for (int yos = 19; yos <= 22; ++yos)
            if (aNullCorner && age == 61 && yos == 22)
                row->Years.AddNull(yos);
            else
                row->Years.Add(yos, age + yos / 10.0);
    }
    return grid;
}

}   // namespace

TEST(DBCreditingRules, AgeGridInterpolatesBetweenTheSurroundingCells)
{
    const TDBCreditingAgeTable grid = Grid();
    double finalYear = 0;
    // A whole age: halfway between the 20- and 21-year cells of age 60.
    EXPECT_DOUBLE_EQ(AgeGridCrediting(grid, 60, 20.5, finalYear), 60 + 2.05);
    EXPECT_DOUBLE_EQ(finalYear, (60 + 2.1) - (60 + 2.0));
    // Both fractions: the bilinear value.
    EXPECT_DOUBLE_EQ(AgeGridCrediting(grid, 60.25, 20.5, finalYear), 60.25 + 2.05);
    // Past the grid's service the last cell grows by AddCreditingYOS a year.
    EXPECT_DOUBLE_EQ(AgeGridCrediting(grid, 60, 23, finalYear), 60 + 2.2 + 0.5);
    // Past the grid's age the last row serves.
    EXPECT_DOUBLE_EQ(AgeGridCrediting(grid, 70, 20, finalYear), 61 + 2.0);
}

TEST(DBCreditingRules, AgeGridGivesNothingOutsideOrAtAnEmptyCell)
{
    double finalYear = 1;
    EXPECT_EQ(AgeGridCrediting(Grid(), 59.9, 20, finalYear), 0);
    EXPECT_EQ(AgeGridCrediting(Grid(), 60, 18, finalYear), 0);
    // 60.5 years and 21.5 YOS need the cell of 61 and 22.
    EXPECT_EQ(AgeGridCrediting(Grid(true), 60.5, 21.5, finalYear), 0);
    EXPECT_EQ(finalYear, 0);

    TDBCrediting rules;
    rules.CreditingMethod = dbcmAgeGrid;
    rules.AgeGrid.Assign(Grid());
    const TDBCreditingFigures f = TierCrediting(rules, At(60, 20.5));
    EXPECT_DOUBLE_EQ(f.CreditingValue, 62.05);
}

// ------------------------------------------------- cap and rounding

TEST(DBCreditingRules, PercentCapAndFourDecimals)
{
    TDBCrediting rules;
    rules.MaxPercent = 60;
    bool capped = false;
    EXPECT_EQ(CapCreditingPercent(rules, 65, capped), 60);
    EXPECT_TRUE(capped);
    EXPECT_EQ(CapCreditingPercent(rules, 55, capped), 55);
    EXPECT_FALSE(capped);
    rules.MaxPercent = 0;
    EXPECT_EQ(CapCreditingPercent(rules, 165, capped), 165);
    EXPECT_FALSE(capped);

    EXPECT_DOUBLE_EQ(RoundCreditingPercent(72.34567), 72.3457);
    EXPECT_DOUBLE_EQ(RoundCreditingPercent(72.34564), 72.3456);
}

TEST(DBCreditingRules, AnnualBenefitIsTwelveEqualMonthlyAmounts)
{
    EXPECT_EQ(AnnualOfTwelveMonths(10000.05L), Currency(10000.08));
    EXPECT_EQ(AnnualOfTwelveMonths(12000.00L), Currency(12000));
}

// -------------------------------------------- final average salary

namespace {

class DBCreditingRulesFAS : public ::testing::Test, protected DBCreditingClient
{
protected:
    DBCreditingRulesFAS()
    {
        Crediting.CreditingMethod = dbcmYOSFlat;
        Crediting.SetFASYears(3);
    }
    TDBCrediting Crediting;
};

}   // namespace

TEST_F(DBCreditingRulesFAS, ExactFASAddsTheFundsSpreadOverTheFASYears)
{
    Person.SetRaises(0);
    EXPECT_EQ(Person.RetireDate(), Day(2029, 6, 30));
    // 36 equal monthly paychecks.
    EXPECT_EQ(FASExactFor(Person, Crediting, -1, 0, Currency()), Currency(60000));
    EXPECT_EQ(FASExactFor(Person, Crediting, -1, 0, Currency(1200)), Currency(60400));
    // No FAS years: the added funds alone.
    Crediting.SetFASYears(0);
    EXPECT_EQ(FASExactFor(Person, Crediting, -1, 0, Currency(1200)), Currency(1200));
}

TEST_F(DBCreditingRulesFAS, ExactFASRaisesAtTheLeapYearsFebruaryPaycheck)
{
    // The February paycheck is the raise paycheck: its day is the 28th, and
    // in 2028 the paycheck falls on the 29th, one day off, and still raises.
    Person.SetRaiseCheckNo(2);
    Person.SetRaises(10);
    ASSERT_EQ(Person.RaiseMonth(), 2);
    ASSERT_EQ(Person.RaiseDay(), 28);
    const TDateTime end = Day(2029, 12, 31);
    const Currency p0 = Person.PaycheckIncomeForDate(Day(2026, 12, 31));
    const auto raised = [](Currency aPay) { return Currency(RoundMoney(aPay.ToDouble() * 1.1)); };
    const Currency p1 = raised(p0);
    const Currency p2 = raised(p1);
    const Currency p3 = raised(p2);
    // January 2027 at p0; the raise of each February holds for twelve
    // paychecks; from February 2029 to December eleven.
    const Currency total = p0 + p1 * 12 + p2 * 12 + p3 * 11;
    EXPECT_EQ(FASExactFor(Person, Crediting, end, 0, Currency()), Currency(RoundMoney(total.ToDouble() / 3)));

    // Every other year from the first raise year: one raise fewer.
    Person.SetRaiseMethod(prrmEveryOtherYear);
    EXPECT_LT(FASExactFor(Person, Crediting, end, 0, Currency()), Currency(RoundMoney(total.ToDouble() / 3)));
}

TEST_F(DBCreditingRulesFAS, ExactFASEndsAtTheMonthEndBeforeTheAdjustment)
{
    Person.SetRaises(3);
    // Three months before 30 June 2029 is the end of March.
    EXPECT_EQ(FASExactFor(Person, Crediting, -1, 3, Currency()),
              FASExactFor(Person, Crediting, Day(2029, 3, 31), 0, Currency()));
    EXPECT_NE(FASExactFor(Person, Crediting, -1, 3, Currency()), FASExactFor(Person, Crediting, -1, 0, Currency()));
}

TEST_F(DBCreditingRulesFAS, SimpleFASAtTheLeapDayUsesTheLastDayOfEachFebruary)
{
    Person.SetRaises(4);
    TFASSimpleTrace trace;
    const Currency fas = FASSimpleFor(Person, Crediting, Day(2024, 2, 29), 0, &trace);
    const Currency a2024 = Person.PaycheckIncomeForDate(Day(2024, 2, 29)) * 12;
    const Currency a2023 = Person.PaycheckIncomeForDate(Day(2023, 2, 28)) * 12;
    const Currency a2022 = Person.PaycheckIncomeForDate(Day(2022, 2, 28)) * 12;
    EXPECT_EQ(trace.Date, Day(2024, 2, 29));
    EXPECT_EQ(trace.Paycheck * 12, a2024);
    EXPECT_EQ(fas, Currency(RoundMoney((a2022 + a2023 + a2024).ToDouble() / 3)));
    EXPECT_EQ(trace.Years, (QStringList{u"2022\t"_s + a2022.ToString(), u"2023\t"_s + a2023.ToString(),
                                        u"2024\t"_s + a2024.ToString()}));
}

TEST_F(DBCreditingRulesFAS, SimpleFASMovesBackByTheAdjustmentMonths)
{
    Person.SetRaises(4);
    EXPECT_EQ(FASSimpleFor(Person, Crediting, -1, 6), FASSimpleFor(Person, Crediting, Day(2028, 12, 30), 0));
    Person.SetRaises(0);
    EXPECT_EQ(FASSimpleFor(Person, Crediting, -1, 0), Currency(60000));
}
