// An employer's plan contribution: the simple rule (match with its caps,
// percent of pay in whole dollars, dollars per check), the fund type and
// custom-plan steps, and the custom plan's own employer model with its
// custom limit.
#include "EmployerTestSupport.h"

#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/EEContrib.h"
#include "plans/contrib/ERContribDescrip.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ERRetSysContribTest : public EmployerTestBase
{
protected:
    // The simple rule's contribution of one check (the dates, limits, age
    // and service play no part in it).
    static double SimpleContrib(const TERRetSysContrib& aContrib, double aIncome, double aEEContrib)
    {
        return aContrib.Contrib(EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15), false, Currency(aIncome),
                                Currency(aIncome), Currency(aEEContrib), Currency(), Currency(345000), 40, 5, 26);
    }
};

struct TSimpleCase
{
    const char* Name;
    double MatchingPercent, MaxMatchPercent, MaxMatchDollar, Percent, DollarPerPaycheck;
    double Income, EEContrib;
    double Expected;
};

TEST_F(ERRetSysContribTest, SimpleRuleAddsMatchPercentOfPayAndDollars)
{
    const TSimpleCase cases[] = {
        // min(100.00, 0.5 x 0.06 x 2,000.00) = 60.00
        {"match capped by percent of pay", 50, 6, 0, 0, 0, 2000, 200, 60.00},
        // 3 % of 1,234.56 = 37.0368, whole dollars
        {"percent of pay in whole dollars", 0, 0, 0, 3, 0, 1234.56, 0, 37},
        // 37 + min(50.00, 0.5 x 0.06 x 1,234.56 = 37.0368 -> 37.04) + 10
        {"percent, match and dollars together", 50, 6, 0, 3, 10, 1234.56, 100, 84.04},
        // 0.5 x 20.25 = 10.125: half a cent to the even cent
        {"match rounds half to even", 50, 0, 0, 0, 0, 1000, 20.25, 10.12},
        {"match rounds half to even upwards", 50, 0, 0, 0, 0, 1000, 20.75, 10.38},
        {"dollar cap", 100, 0, 25, 0, 0, 1000, 40, 25.00},
        // 5 % of 850 = 42.5 and of 870 = 43.5: whole dollars, halves to even
        {"percent half to even down", 0, 0, 0, 5, 0, 850, 0, 42},
        {"percent half to even up", 0, 0, 0, 5, 0, 870, 0, 44},
        {"no match without a matching percent", 0, 6, 25, 0, 0, 2000, 200, 0},
        {"match without a pay cap", 100, 0, 0, 0, 0, 2000, 150, 150},
    };
    TEmployer employer;
    for (const TSimpleCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TERRetSysContrib contrib(&employer, {});
        contrib.SetFundTypeID(T403bFund::ClassRef()->ID());
        contrib.SetMatchingPercent(c.MatchingPercent);
        contrib.SetMaxMatchPercent(c.MaxMatchPercent);
        contrib.SetMaxMatchDollar(c.MaxMatchDollar);
        contrib.SetPercent(c.Percent);
        contrib.SetDollarPerPaycheck(c.DollarPerPaycheck);
        EXPECT_DOUBLE_EQ(SimpleContrib(contrib, c.Income, c.EEContrib), c.Expected);
    }
}

TEST_F(ERRetSysContribTest, HasERContribNeedsBothMatchPercentsOrAnotherAmount)
{
    struct
    {
        double Matching, MaxMatch, Percent, Dollars;
        bool Expected;
    } const cases[] = {
        {100, 0, 0, 0, false},   // Contrib still pays a match for it
        {100, 6, 0, 0, true},  {0, 6, 0, 0, false}, {0, 0, 2, 0, true}, {0, 0, 0, 5, true}, {0, 0, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        TERRetSysContrib contrib(nullptr, {});
        contrib.SetFundTypeID(T403bFund::ClassRef()->ID());
        contrib.SetMatchingPercent(c.Matching);
        contrib.SetMaxMatchPercent(c.MaxMatch);
        contrib.SetPercent(c.Percent);
        contrib.SetDollarPerPaycheck(c.Dollars);
        EXPECT_EQ(contrib.HasERContrib(), c.Expected) << c.Matching << " " << c.MaxMatch << " " << c.Percent;
    }
    TERRetSysContrib matchOnly(nullptr, {});
    matchOnly.SetMatchingPercent(100);
    EXPECT_GT(SimpleContrib(matchOnly, 1000, 50), 0);
}

TEST_F(ERRetSysContribTest, FundTypeIDTakesKnownTypesAndFallsBackToTheFirstRegistered)
{
    const TBaseRetireFundTypeClass first = RetireFundTypeClasses()[0];
    const int the457 = T457Fund::ClassRef()->ID();
    ASSERT_NE(first, T457Fund::ClassRef());

    TERRetSysContrib contrib(nullptr, {});
    // Never set: named as the default type, not custom, no Roth.
    EXPECT_EQ(contrib.FundClass(), nullptr);
    EXPECT_EQ(contrib.FundTypeID(), NoFundClassID);
    EXPECT_EQ(contrib.FundName(), RetireFundTypeClasses().DefaultFundClass()->FundName());
    EXPECT_FALSE(contrib.IsCustomPlan());
    EXPECT_FALSE(contrib.SupportsRoth());
    contrib.SetFundTypeID(the457);
    EXPECT_EQ(contrib.FundClass(), T457Fund::ClassRef());
    EXPECT_EQ(contrib.FundName(), u"457(b)"_s);

    contrib.SetFundTypeID(4242);
    EXPECT_EQ(contrib.FundClass(), first);

    QualifiedPlans().HiddenPlanIDs().Add(the457);
    contrib.SetFundTypeID(the457);
    EXPECT_EQ(contrib.FundClass(), first);
}

TEST_F(ERRetSysContribTest, MethodIDsAboveOneWriteDollar)
{
    TERRetSysContrib contrib(nullptr, {});
    const int cases[][2] = {{1, ecmPercent}, {2, ecmDollar}, {0, ecmDollar}, {1, ecmPercent}, {-1, ecmDollar}};
    for (const auto& c : cases)
    {
        contrib.SetEEMethodID(c[0]);
        contrib.SetRothContribMethodID(c[0]);
        EXPECT_EQ(contrib.PreTaxContribMethod(), c[1]) << c[0];
        EXPECT_EQ(contrib.RothContribMethodID(), c[1]) << c[0];
    }
}

TEST_F(ERRetSysContribTest, SettersFireOnlyOnARealChange)
{
    int changes = 0;
    TERRetSysContrib contrib(nullptr, [&] { ++changes; });
    contrib.SetMatchingPercent(50);
    contrib.SetMatchingPercent(50);
    EXPECT_EQ(changes, 1);
    contrib.SetSchedule(u"TTF"_s);
    contrib.SetSchedule(u"ttf"_s);   // the same schedule but for letter case is not taken
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(contrib.Schedule(), u"TTF"_s);
    contrib.SetERMatchesRothContrib(true);   // already so
    contrib.SetERMatchesRothContrib(false);
    EXPECT_EQ(changes, 3);
    contrib.SetFundTypeID(T401kFund::ClassRef()->ID());   // fires nothing
    EXPECT_EQ(changes, 3);
}

TEST_F(ERRetSysContribTest, ScheduleGivesTheActiveChecksOfTheEmployersYear)
{
    TEmployer employer;
    employer.SetPayPerYear(26);
    TERRetSysContrib& contrib = employer.TSA();
    contrib.SetSchedule(u"TTFT"_s);
    EXPECT_TRUE(contrib.GetCheckActive(2));
    EXPECT_FALSE(contrib.GetCheckActive(3));
    EXPECT_TRUE(contrib.GetCheckActive(5));
    EXPECT_EQ(contrib.CountActive(), 25);
    const TERRetSysContrib orphan(nullptr, {});
    EXPECT_EQ(orphan.CountActive(), 0);
}

TEST_F(ERRetSysContribTest, UnknownCustomPlanFallsBackToTheDefaultTypeAndPercentMethod)
{
    int changes = 0;
    TERRetSysContrib contrib(nullptr, [&] { ++changes; });
    contrib.SetFundTypeID(CustomFundID());
    ASSERT_TRUE(contrib.IsCustomPlan());
    // The custom type before its plan: nothing to pay, nothing to describe.
    contrib.SetPercent(5);
    EXPECT_DOUBLE_EQ(SimpleContrib(contrib, 1000, 100), 0);
    EXPECT_FALSE(contrib.HasERContrib());
    EXPECT_EQ(contrib.Description(u"None"_s, false), TERContribBook().NoERContrib());
    changes = 0;
    contrib.SetCustomPlanID(77);
    EXPECT_EQ(contrib.DCPlan(), nullptr);
    EXPECT_EQ(contrib.FundClass(), RetireFundTypeClasses().DefaultFundClass());
    EXPECT_FALSE(contrib.IsCustomPlan());
    EXPECT_EQ(contrib.CustomPlanID(), 0);
    EXPECT_EQ(contrib.PreTaxContribMethod(), ecmPercent);
    EXPECT_EQ(changes, 1);

    // No lookup installed at all: the same fall-back.
    auto saved = SetPensionPlanLookup(nullptr);
    TERRetSysContrib noLookup(nullptr, {});
    noLookup.SetFundTypeID(CustomFundID());
    noLookup.SetCustomPlanID(5);
    EXPECT_EQ(noLookup.CustomPlanID(), 0);
    EXPECT_FALSE(noLookup.IsCustomPlan());
    SetPensionPlanLookup(std::move(saved));
}

TEST_F(ERRetSysContribTest, CustomPlanDecidesNameRothAndContribution)
{
    TDCPlan& stored = AddCustomPlan(12, T401kFund::ClassRef(), u"County 401(k)"_s);
    stored.ERContrib().SetPercent(8);
    stored.SetHasRothAct(true);

    TERRetSysContrib contrib(nullptr, {});
    contrib.SetFundTypeID(CustomFundID());
    contrib.SetCustomPlanID(12);
    ASSERT_NE(contrib.DCPlan(), nullptr);
    EXPECT_EQ(contrib.CustomPlanID(), 12);
    EXPECT_EQ(contrib.FundName(), u"County 401(k)"_s);
    EXPECT_TRUE(contrib.SupportsRoth());
    EXPECT_TRUE(contrib.HasERContrib());

    struct
    {
        bool Allow;
        double Limit;
        double Expected;
    } const cases[] = {{false, 50, 80}, {true, 50, 50}, {true, -1, 80}, {true, 0, 0}, {true, 100, 80}};
    for (const auto& c : cases)
    {
        contrib.DCPlan()->ContribLimits().SetCustomAllowERContrib(c.Allow);
        contrib.DCPlan()->ContribLimits().SetCustomERLimit(Currency(c.Limit));
        // 8 % of 1,000.00 = 80.00
        EXPECT_DOUBLE_EQ(contrib.Contrib(EncodeDate(2024, 5, 3), EncodeDate(2024, 5, 17), false, Currency(1000),
                                         Currency(1000), Currency(50), Currency(), Currency(345000), 40, 3, 26),
                         c.Expected)
            << c.Allow << " " << c.Limit;
    }
    EXPECT_DOUBLE_EQ(contrib.Contrib(EncodeDate(2024, 5, 3), EncodeDate(2024, 5, 17), false, Currency(1000),
                                     Currency(1000), Currency(50), Currency(), Currency(345000), 40, 3, 0),
                     0);

    // Leaving the custom type drops the plan and its ID.
    contrib.SetFundTypeID(T403bFund::ClassRef()->ID());
    EXPECT_EQ(contrib.DCPlan(), nullptr);
    EXPECT_EQ(contrib.CustomPlanID(), 0);
}

TEST_F(ERRetSysContribTest, CustomRothMatchIsSeparateUnlessCombinedWithPreTax)
{
    TDCPlan& stored = AddCustomPlan(3, T401kFund::ClassRef(), u"Roth plan"_s);
    stored.SetHasRothAct(true);
    stored.EEContrib().SetAllowElective(true);
    stored.ERRothContrib()->SetMatchPercent(50);
    stored.ERRothContrib()->SetMatchMaxPercent(4);

    TERRetSysContrib contrib(nullptr, {});
    contrib.SetFundTypeID(CustomFundID());
    contrib.SetCustomPlanID(3);
    ASSERT_NE(contrib.DCPlan(), nullptr);
    EXPECT_TRUE(contrib.HasERRothContrib());
    EXPECT_FALSE(contrib.CombinedPreTaxRothERMatching());
    // 50 % of 30.00 = 15.00, under 50 % of 4 % of 1,000.00 = 20.00
    const double separate = contrib.RothContrib(3, 1000, 1000, 30, 345000);
    EXPECT_DOUBLE_EQ(separate, 15.00);

    contrib.DCPlan()->ERRothContrib()->SetERMatchesWithPreTaxContrib(true);
    EXPECT_TRUE(contrib.CombinedPreTaxRothERMatching());
    EXPECT_DOUBLE_EQ(contrib.RothContrib(3, 1000, 1000, 30, 345000), 0);

    TERRetSysContrib simple(nullptr, {});
    simple.SetFundTypeID(T403bFund::ClassRef()->ID());
    EXPECT_DOUBLE_EQ(simple.RothContrib(3, 1000, 1000, 30, 345000), 0);
    EXPECT_FALSE(simple.HasERRothContrib());
    EXPECT_TRUE(simple.CombinedPreTaxRothERMatching());   // ERMatchesRothContrib starts True
}

TEST_F(ERRetSysContribTest, Assign1CopiesValuesAndAnOwnCopyOfThePlan)
{
    AddCustomPlan(9, T457Fund::ClassRef(), u"City 457"_s).ERContrib().SetPercent(2);
    int sourceChanges = 0;
    int targetChanges = 0;
    TERRetSysContrib source(nullptr, [&] { ++sourceChanges; });
    source.SetFundTypeID(CustomFundID());
    source.SetCustomPlanID(9);
    source.SetMatchingPercent(25);
    source.SetMaxMatchDollar(30);
    source.SetPercent(1.5);
    source.SetMaxMatchPercent(5);
    source.SetDollarPerPaycheck(12);
    source.SetPreTaxContribMethod(ecmPercent);
    source.SetRothContribMethod(ecmPercent);
    source.SetSchedule(u"FFT"_s);
    source.SetERMatchesRothContrib(false);

    TERRetSysContrib target(nullptr, [&] { ++targetChanges; });
    target.Assign1(source);
    EXPECT_EQ(targetChanges, 0);
    for (const TFieldDef& field : TERRetSysContrib::Fields())
        EXPECT_EQ(field.DisplayText(&target), field.DisplayText(&source)) << field.Name().toStdString();
    ASSERT_NE(target.DCPlan(), nullptr);
    EXPECT_NE(target.DCPlan(), source.DCPlan());
    EXPECT_EQ(target.FundName(), u"City 457"_s);
    EXPECT_EQ(target.FundClass(), source.FundClass());

    // The copy is its own: changing it leaves the source as it was.
    target.SetMatchingPercent(90);
    EXPECT_EQ(source.MatchingPercent(), 25);
    EXPECT_EQ(sourceChanges, 10);
    EXPECT_EQ(targetChanges, 1);
}

TEST_F(ERRetSysContribTest, MatchingMaxPercentOfTheSimpleRule)
{
    struct
    {
        double Matching, MaxMatch, PreTax;
    } const cases[] = {{50, 6, 6}, {0, 6, 0}, {50, 0, 0}};
    for (const auto& c : cases)
    {
        TERRetSysContrib contrib(nullptr, {});
        contrib.SetFundTypeID(T403bFund::ClassRef()->ID());
        contrib.SetMatchingPercent(c.Matching);
        contrib.SetMaxMatchPercent(c.MaxMatch);
        double combined = 7.5, preTax = -1, roth = -1;
        contrib.MatchingMaxPercent(1000, 3, combined, preTax, roth);
        EXPECT_EQ(combined, 7.5);   // kept as passed in
        EXPECT_EQ(preTax, c.PreTax);
        EXPECT_EQ(roth, 0);
    }
}

TEST_F(ERRetSysContribTest, DescriptionWordsTheSimpleRuleOrSaysNone)
{
    const TERContribBook book;
    TERRetSysContrib contrib(nullptr, {});
    contrib.SetFundTypeID(T403bFund::ClassRef()->ID());
    EXPECT_EQ(contrib.Description(u"None"_s, true), QString());
    EXPECT_EQ(contrib.Description(u"None"_s, false), book.NoERContrib());

    contrib.SetMatchingPercent(50);
    contrib.SetMaxMatchPercent(6);
    contrib.SetPercent(3);
    const QString text = contrib.Description(u"None"_s, false);
    EXPECT_EQ(text, GetERContribDescription(book, 0, 3, 50, 6, 0, false));
    EXPECT_NE(text, book.NoERContrib());
}

TEST_F(ERRetSysContribTest, PlanRequirementsComeFromTheCustomPlan)
{
    TDCPlan& stored = AddCustomPlan(21, T401kFund::ClassRef(), u"Tiered"_s);
    stored.QualifyingYears = 2;
    stored.EEContrib().SetAllowElective(false);

    TERRetSysContrib contrib(nullptr, {});
    contrib.SetFundTypeID(CustomFundID());
    contrib.SetCustomPlanID(21);
    EXPECT_TRUE(contrib.RequiresYOS());
    EXPECT_FALSE(contrib.AllowEEElectiveContrib());

    TERRetSysContrib simple(nullptr, {});
    simple.SetFundTypeID(T401kFund::ClassRef()->ID());
    EXPECT_FALSE(simple.RequiresYOS());
    EXPECT_FALSE(simple.RequiresDOEDOB());
    EXPECT_TRUE(simple.AllowEEElectiveContrib());
}

}   // namespace
