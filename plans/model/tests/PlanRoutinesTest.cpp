// The plan model's records and routines: rate-of-return equivalents, option
// procedure declarations, raise years, distribution date ranges and the
// deposit-increase method sets.
#include "core/types/Clock.h"
#include "engine/accounts/RetirePersonBase.h"
#include "plans/model/AccountTypes.h"
#include "plans/model/PlanTypes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// ---------------------------------------------------------------- TROREquivalent

TEST(ROREquivalent, FactorsAreTheOneDayFactorRaisedToTheDays)
{
    for (double ror : {5.0, -3.5, 0.0, 12.25})
    {
        const TROREquivalent eq(ror);
        const double ordinary = std::pow(1 + ror / 100, 1.0 / 365);
        const double leap = std::pow(1 + ror / 100, 1.0 / 366);
        EXPECT_DOUBLE_EQ(eq.Daily()[0], ordinary) << ror;
        EXPECT_DOUBLE_EQ(eq.Daily()[1], leap) << ror;
        for (int days : {1, 2, 14, 31, 365, 366, 367, 730})
        {
            EXPECT_NEAR(eq.Factor(days, false), std::pow(ordinary, days), 1e-13) << ror << " " << days;
            EXPECT_NEAR(eq.Factor(days, true), std::pow(leap, days), 1e-13) << ror << " " << days;
        }
        // A whole year of days grows by the yearly rate.
        EXPECT_NEAR(eq.Factor(365, false), 1 + ror / 100, 1e-12);
        EXPECT_NEAR(eq.Factor(366, true), 1 + ror / 100, 1e-12);
        EXPECT_NEAR(eq.Monthly().front()[0], std::pow(ordinary, MIN_MULTIDAY_DAYS), 1e-15);
        EXPECT_NEAR(eq.Monthly().back()[1], std::pow(leap, MAX_MULTIDAY_DAYS), 1e-13);
    }
}

TEST(ROREquivalent, ListFindsARateWithinOneTenThousandth)
{
    TROREquivalents list;
    TROREquivalent& five = list.Add(5);
    EXPECT_EQ(&list.GetRates(5.00005), &five);
    EXPECT_EQ(&list.Add(4.99992), &five);
    EXPECT_EQ(list.Count(), 1);
    TROREquivalent& other = list.GetRates(5.001);
    EXPECT_NE(&other, &five);
    EXPECT_DOUBLE_EQ(other.ROR(), 5.001);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_DOUBLE_EQ(list.GetRates(31, false, 5), five.Factor(31, false));
    EXPECT_DOUBLE_EQ(list.GetRates(1, true, 5), five.Daily()[1]);
    EXPECT_EQ(list.Count(), 2);
}

// ---------------------------------------------------------------- option procedures

TEST(DBOptionCalcInfo, ProcTextDeclaresGlobalsAndComment)
{
    const TDBOptionCalcInfo& last = DBOptionCalcInfo(dboscLastRequest);
    EXPECT_EQ(last.ProcText(), u"var\r  aTotalDist;\r  aCurrDist;\rprocedure LastRequest;\rbegin\r"
                               u"  // Last distribution from the account.\r\rend;"_s);
    // No globals, no comment: an empty line between begin and end.
    EXPECT_EQ(DBOptionCalcInfo(dboscCalcMonthlyDollar).ProcText(), u"procedure CalcMonthlyDollar;\rbegin\r\rend;"_s);

    EXPECT_EQ(last.VariCount(), 2);
    EXPECT_EQ(last.VariName(0), u"aTotalDist"_s);
    EXPECT_EQ(last.VariName(1), u"aCurrDist"_s);
    EXPECT_TRUE(last.VariName(2).isEmpty());
    EXPECT_TRUE(last.VariName(-1).isEmpty());
    EXPECT_EQ(DBOptionCalcInfo(dboscCalcMinDist).VariCount(), 0);
    EXPECT_TRUE(DBOptionCalcInfo(dboscCalcMinDist).VariName(0).isEmpty());
}

TEST(DBOptionCalcInfo, EachKindNamesItsProcedureInSortOrder)
{
    for (const TEnumName& calc : DBOptionScriptedCalcNames())
    {
        const TDBOptionCalcInfo& info = DBOptionCalcInfo(static_cast<TDBOptionScriptedCalc>(calc.Ordinal));
        EXPECT_EQ(info.SortOrder, 100 * calc.Ordinal) << calc.Identifier.toStdString();
        EXPECT_EQ(info.ProcName.isEmpty(), calc.Ordinal == dboscNone) << calc.Identifier.toStdString();
    }
    EXPECT_EQ(DBOptionCalcInfo(dboscPercentOfPrmary).ProcName, STR_CALC_PRIMARY_PERCENT);
    EXPECT_EQ(DBOptionCalcInfo(dboscCalcMinDist).ProcName, u"CalcMinActDist"_s);
    EXPECT_EQ(DBOptionCalcInfo(dboscLastParticipantRequest).VariCount(), 2);
}

// ---------------------------------------------------------------- routines

struct TRaiseCase
{
    TPreRetireRaiseMethod Method;
    bool HadRaise;
    int Expected;
};

TEST(PlanRoutines, RaiseOffsetYearCountsFromThisYear)
{
    TFixedClock clock(EncodeDate(2024, 5, 15));
    const TRaiseCase cases[] = {
        {prrmEveryOtherYear, false, 2025}, {prrmEveryOtherYear, true, 2026}, {prrmEveryThirdYear, false, 2026},
        {prrmEveryThirdYear, true, 2027},  {prrmEveryYear, true, 0},         {prrmEveryYear, false, 0},
        {prrmWaitUntilDate, true, 0},
    };
    for (const TRaiseCase& c : cases)
        EXPECT_EQ(GetRaiseOffsetYear(c.Method, c.HadRaise), c.Expected) << c.Method << " " << c.HadRaise;
}

TEST(PlanRoutines, RestrictDistDateRangeRunsFromTodayToFiftyYearsAfterRetirement)
{
    TFixedClock clock(EncodeDate(2026, 3, 9) + 0.75);
    TDateTime minDate = -1, maxDate = -1;
    GetRestrictDistDateRange(2030, minDate, maxDate);
    EXPECT_EQ(minDate, EncodeDate(2026, 3, 9));
    EXPECT_EQ(maxDate, EncodeDate(2080, 12, 31));
}

struct TIncSetCase
{
    unsigned Mask;
    int Count;
    TSavingsActDepIncMethod Lowest;
};

TEST(PlanRoutines, AnnualIncreaseMethodSets)
{
    const TIncSetCase cases[] = {
        {0, 0, sadimNone},  {12, 2, sadimIncContribPercent}, {15, 4, sadimNone},
        {16, 0, sadimNone}, {8, 1, sadimCustomize},          {2 | 16, 1, sadimIncContribValue},
    };
    for (const TIncSetCase& c : cases)
    {
        const auto set = TSavingsActDepIncMethodSet::FromMask(c.Mask);
        EXPECT_EQ(GetAnnualIncMethodCount(set), c.Count) << c.Mask;
        EXPECT_EQ(GetAnnualIncMethodFromSet(set), c.Lowest) << c.Mask;
    }
    const std::pair<int, unsigned> ids[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 1}, {7, 1}, {-1, 1}};
    for (const auto& [id, mask] : ids)
        EXPECT_EQ(GetAnnualIncMethodsFromID(id).ToMask(), mask) << id;
}

}   // namespace
