// The employer contribution of a defined-contribution plan, one paycheck at
// a time: the match and its caps, eligible pay under the compensation
// limit, percent, dollar, conditional, tiered and years-of-service matching,
// the wage-base split and the aggregate cap; and what the model says about
// itself (contribution kinds, the deferral percent it matches up to).
#include "plans/contrib/DCERContrib.h"

#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/RetireFundTypes.h"
#include "plans/FundTypes.h"
#include "plans/contrib/ERProfitSharing.h"
#include "socialsecurity/SSRules.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A plan as the employer model sees it.
class TTestPlan : public IDCERContribPlan
{
public:
    const TDCERRothMatchingContrib* ERRothContrib() const override { return HasRothModel ? &Roth : nullptr; }
    bool HasRothAct() const override { return RothAct; }
    bool SupportsRoth() const override { return Roth401k; }

    TDCERRothMatchingContrib Roth{this};
    bool HasRothModel = true;
    bool RothAct = false;
    bool Roth401k = true;
};

// The compensation limit the tests run under, far above their pay.
const Currency Limit = 345000;

TAccumDate Paycheck(double aSalary, double aPayBefore, int aMonth = 3, int aNextMonth = 3)
{
    TAccumDate d;
    d.Salary = Currency(aSalary);
    d.YTDSalary = Currency(aPayBefore + aSalary);
    d.Year = 2024;
    d.Month = static_cast<Word>(aMonth);
    d.Quarter = (aMonth + 2) / 3;
    d.NextYear = aNextMonth < aMonth ? 2025 : 2024;
    d.NextMonth = static_cast<Word>(aNextMonth);
    d.NextQuarter = static_cast<Word>((aNextMonth + 2) / 3);
    return d;
}

// ------------------------------------------------------------ the match

TEST(DCERContrib, MatchIsCappedByPercentDollarsAndEligiblePay)
{
    struct TCase
    {
        const char* Name;
        double Salary, PayBefore, Deferral, MaxDollar;
        double Expected;
    };
    // 50 % of the deferral up to 6 % of pay.
    // clang-format off
    const TCase cases[] = {
        {"6 % deferral",                   4000,  0,                    240, 0,   120},
        {"deferral above the matched 6 %", 4000,  0,                    400, 0,   120},
        {"paycheck dollar cap",            4000,  0,                    240, 100, 100},
        {"4 % deferral",                   4000,  0,                    160, 0,   80},
        // 5,000 of this paycheck's 10,000 is under the limit: half the match.
        {"limit cuts the pay",             10000, Limit.ToDouble() - 5000, 600, 0, 150},
        {"limit reached before",           10000, Limit.ToDouble(),     600, 0,   0},
        {"no deferral",                    4000,  0,                    0,   0,   0},
    };
    // clang-format on
    TTestPlan plan;
    TDCERContrib er(&plan);
    er.SetMatchPercent(50);
    er.SetMatchMaxPercent(6);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        er.SetMatchMaxDollar(c.MaxDollar);
        EXPECT_EQ(er.Contribution(0, Currency(c.Salary), Currency(c.PayBefore), Currency(c.Deferral), Limit),
                  Currency(c.Expected));
        EXPECT_EQ(er.CalcPaycheckContrib(Paycheck(c.Salary, c.PayBefore), Limit, Currency(), Currency(c.Deferral)),
                  Currency(c.Expected));
    }
}

TEST(DCERContrib, EligiblePayComesFromTheYearsCompensationLimit)
{
    // The landed limits of a 401(k) for 2026: the compensation limit caps
    // the pay the percent applies to.
    TAnnualContribInfo limits;
    limits.SetFundClass(T401kFund::ClassRef());
    limits.UpdateLimitsForYear(2026, 1970, true, false, false, false, 0);
    const Currency salaryLimit = limits.AnnualSalaryLimit();
    ASSERT_GT(salaryLimit, Currency(100000));

    TDCERContrib er(nullptr);
    er.SetPercent(10);
    TAccumDate pay = Paycheck(10000, salaryLimit.ToDouble() - 4000);
    const Currency requested = er.CalcPaycheckContrib(pay, salaryLimit, Currency(), Currency());
    EXPECT_EQ(requested, Currency(400));
    // The year's employer limit takes what it allows of it.
    EXPECT_EQ(limits.GetERActualContrib(requested, pay.YTDSalary, Currency()), Currency(400));
    EXPECT_EQ(limits.YTDERContrib(), Currency(400));
}

// ------------------------------------------------------------ the other parts

TEST(DCERContrib, PaycheckPartsAddUp)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TDCERContrib&)> Setup;
        TAccumDate Pay;
        double Deferral;
        double Expected;
        double Outside = 0;   // an employer amount from elsewhere
    };
    // clang-format off
    const TCase cases[] = {
        {"percent of pay", [](TDCERContrib& e) { e.SetPercent(3); }, Paycheck(4000, 0), 0, 120},
        {"conditional met within 0.1 point",
         [](TDCERContrib& e) { e.SetConditionalEEMin(3); e.SetConditionalERContrib(2); }, Paycheck(10000, 0), 295, 200},
        {"conditional missed",
         [](TDCERContrib& e) { e.SetConditionalEEMin(3); e.SetConditionalERContrib(2); }, Paycheck(10000, 0), 280, 0},
        {"dollars every paycheck",
         [](TDCERContrib& e) { e.SetDollarContribValue(50); e.SetDollarContribFreq(edcfAllChecks); }, Paycheck(1000, 0, 2, 2), 0, 50},
        {"dollars at a month's end",
         [](TDCERContrib& e) { e.SetDollarContribValue(50); e.SetDollarContribFreq(edcfLastOfMonth); }, Paycheck(1000, 0, 2, 3), 0, 50},
        {"dollars not within the month",
         [](TDCERContrib& e) { e.SetDollarContribValue(50); e.SetDollarContribFreq(edcfLastOfMonth); }, Paycheck(1000, 0, 2, 2), 0, 0},
        {"dollars at a quarter's end",
         [](TDCERContrib& e) { e.SetDollarContribValue(50); e.SetDollarContribFreq(edcfLastOfQuarter); }, Paycheck(1000, 0, 3, 4), 0, 50},
        {"dollars not within the quarter",
         [](TDCERContrib& e) { e.SetDollarContribValue(50); e.SetDollarContribFreq(edcfLastOfQuarter); }, Paycheck(1000, 0, 2, 3), 0, 0},
        {"dollars at the year's end",
         [](TDCERContrib& e) { e.SetDollarContribValue(50); e.SetDollarContribFreq(edcfLastOfYear); }, Paycheck(1000, 0, 12, 1), 0, 50},
        {"dollars not within the year",
         [](TDCERContrib& e) { e.SetDollarContribValue(50); e.SetDollarContribFreq(edcfLastOfYear); }, Paycheck(1000, 0, 11, 12), 0, 0},
        // 5,000 at 5 % and 5,000 above 50,000 at 7 %.
        {"salary tiers split at the bound",
         [](TDCERContrib& e) { e.SetTierMethod(etmSalary); e.AddSalaryTier(50000, 5); e.AddSalaryTier(Currency(-1), 7); },
         Paycheck(10000, 45000), 0, 600},
        {"age tier",
         [](TDCERContrib& e) { e.SetTierMethod(etmAge); e.AddAgeTier(50, 2); e.AddAgeTier(-1, 4); },
         [] { TAccumDate d = Paycheck(1000, 0); d.Age = 45; return d; }(), 0, 20},
        {"open last age tier",
         [](TDCERContrib& e) { e.SetTierMethod(etmAge); e.AddAgeTier(50, 2); e.AddAgeTier(-1, 4); },
         [] { TAccumDate d = Paycheck(1000, 0); d.Age = 60; return d; }(), 0, 40},
        {"YOS tier on its bound",
         [](TDCERContrib& e) { e.SetTierMethod(etmYOS); e.AddYOSTier(5, 1); e.AddYOSTier(-1, 3); },
         [] { TAccumDate d = Paycheck(1000, 0); d.YOS = 5; return d; }(), 0, 10},
        {"open last YOS tier",
         [](TDCERContrib& e) { e.SetTierMethod(etmYOS); e.AddYOSTier(5, 1); e.AddYOSTier(-1, 3); },
         [] { TAccumDate d = Paycheck(1000, 0); d.YOS = 12; return d; }(), 0, 30},
        // 100 % of the first 3 % and 50 % of the next 2 %.
        {"tiered matching",
         [](TDCERContrib& e) { e.SetTierMethod(etmPercentMatching); e.AddPercentMatchingTier(0.05, 0.5); e.AddPercentMatchingTier(0.03, 1); },
         Paycheck(10000, 0), 600, 400},
        {"tiered matching within the second tier",
         [](TDCERContrib& e) { e.SetTierMethod(etmPercentMatching); e.AddPercentMatchingTier(0.05, 0.5); e.AddPercentMatchingTier(0.03, 1); },
         Paycheck(10000, 0), 400, 350},
        {"aggregate cap not in force without a Roth account",
         [](TDCERContrib& e) { e.SetPercent(12); e.SetAggregateLimit(10); }, Paycheck(10000, 0), 0, 1200},
        {"outside contribution", [](TDCERContrib& e) { e.SetPercent(1); }, Paycheck(1000, 0), 0, 10 + 33.5, 33.5},
    };
    // clang-format on
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TTestPlan plan;
        TDCERContrib er(&plan);
        c.Setup(er);
        EXPECT_EQ(er.CalcPaycheckContrib(c.Pay, Limit, Currency(c.Outside), Currency(c.Deferral)),
                  Currency(c.Expected));
    }
}

TEST(DCERContrib, YearsOfServiceMatchingUsesTheGroupOfTheYears)
{
    TTestPlan plan;
    TDCERContrib er(&plan);
    er.SetTierMethod(etmYOSPercentMatching);
    // Up to 3 YOS: 100 % of the first 3 %, 50 % of the next 2 %; then 100 %
    // of the first 4 %.
    er.AddYOSPercentMachingTier(10, 1.0, 0.04);
    er.AddYOSPercentMachingTier(3, 0.5, 0.05);
    er.AddYOSPercentMachingTier(3, 1.0, 0.03);
    ASSERT_EQ(er.TierCount(), 3);
    EXPECT_DOUBLE_EQ(er.Tiers()->First()->MaxPercent(), 0.03);

    struct TCase
    {
        double YOS, Salary, PayBefore, Deferral, Expected, MaxMatched;
    };
    const TCase cases[] = {
        {2, 10000, 0, 600, 400, 5},
        {3, 10000, 0, 200, 200, 5},
        {5, 10000, 0, 600, 400, 4},
        {12, 10000, 0, 600, 400, 4},
        // half the pay under the limit: half the match
        {2, 10000, Limit.ToDouble() - 5000, 600, 200, 5},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.YOS);
        TAccumDate pay = Paycheck(c.Salary, c.PayBefore);
        pay.YOS = c.YOS;
        EXPECT_EQ(er.CalcPaycheckContrib(pay, Limit, Currency(), Currency(c.Deferral)), Currency(c.Expected));
        EXPECT_DOUBLE_EQ(er.MaxMatchedPercent(Currency(c.Salary), c.YOS), c.MaxMatched);
    }
    EXPECT_DOUBLE_EQ(er.MaxYOSRequired(), 3);

    // Beyond every group the whole last group applies, from its first band:
    // 100 % of the first 3 % and 50 % of the next 2 %.
    TDCERContrib last(&plan);
    last.SetTierMethod(etmYOSPercentMatching);
    last.AddYOSPercentMachingTier(3, 1.0, 0.04);
    last.AddYOSPercentMachingTier(10, 1.0, 0.03);
    last.AddYOSPercentMachingTier(10, 0.5, 0.05);
    TAccumDate pay = Paycheck(10000, 0);
    pay.YOS = 12;
    EXPECT_EQ(last.CalcPaycheckContrib(pay, Limit, Currency(), Currency(600)), Currency(400));
}

TEST(DCERContrib, WageBaseSplitTakesTheYearsWageBase)
{
    const double wageBase = GetSSILForYear(2024).ToDouble();
    ASSERT_GT(wageBase, 100000);
    TDCERContrib er(nullptr);
    er.SSWB().Active = true;
    er.SSWB().PercentBelow = 5;
    er.SSWB().PercentAbove = 10;
    struct TCase
    {
        const char* Name;
        double PayBefore;
        double Expected;
    };
    const TCase cases[] = {
        {"below the wage base", 0, 1000},
        {"crossing it: half at each rate", wageBase - 10000, 500 + 1000},
        {"above it", wageBase, 2000},
        {"above the compensation limit", Limit.ToDouble(), 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(er.CalcPaycheckContrib(Paycheck(20000, c.PayBefore), Limit, Currency(), Currency()),
                  Currency(c.Expected));
    }
}

TEST(DCERContrib, AggregateLimitCapsWhenTheRothMatchGoesWithPreTax)
{
    TTestPlan plan;
    plan.RothAct = true;
    plan.Roth.SetERMatchesWithPreTaxContrib(true);
    TDCERContrib er(&plan);
    er.SetPercent(12);
    er.SetAggregateLimit(10);
    EXPECT_DOUBLE_EQ(er.AggregateLimit(), 10);
    EXPECT_EQ(er.CalcPaycheckContrib(Paycheck(10000, 0), Limit, Currency(), Currency()), Currency(1000));
    plan.Roth.SetERMatchesWithPreTaxContrib(false);
    EXPECT_DOUBLE_EQ(er.AggregateLimit(), 0);
    EXPECT_DOUBLE_EQ(er.AggregateLimitValue(), 10);
    EXPECT_EQ(er.CalcPaycheckContrib(Paycheck(10000, 0), Limit, Currency(), Currency()), Currency(1200));
}

// ------------------------------------------------------------ refusals

TEST(DCERContrib, TiersOfAnotherMethodAreRefused)
{
    TDCERContrib er(nullptr);
    er.SetTierMethod(etmAge);
    const auto message = [&](const std::function<void()>& aAdd) {
        try
        {
            aAdd();
        }
        catch (const ERetirePlanException& e)
        {
            return e.Message();
        }
        return u"no exception"_s;
    };
    EXPECT_EQ(message([&] { er.AddSalaryTier(50000, 5); }), u"Can not assign to DC salary tier"_s);
    EXPECT_EQ(message([&] { er.AddYOSTier(5, 5); }), u"Can not assign to DC YOS tier"_s);
    er.SetTierMethod(etmSalary);
    EXPECT_EQ(message([&] { er.AddAgeTier(50, 5); }), u"Can not assign to DC age tier"_s);
    EXPECT_FALSE(er.HasTiers());

    // Tiers under no method: the paycheck cannot be computed.
    er.SetTierMethod(etmNone);
    er.AddPercentMatchingTier(0.03, 1);
    try
    {
        er.CalcPaycheckContrib(Paycheck(1000, 0), Limit, Currency(), Currency(50));
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unable to access contribution model: None"_s);
    }
}

// ------------------------------------------------------------ self-description

TEST(DCERContrib, KindsOfContributionAndMatch)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TDCERContrib&, TTestPlan&)> Setup;
        bool HasER, HasMatch;
        int Types;
    };
    // clang-format off
    const TCase cases[] = {
        {"nothing",        [](TDCERContrib&, TTestPlan&) {}, false, false, 0},
        {"match",          [](TDCERContrib& e, TTestPlan&) { e.SetMatchPercent(50); e.SetMatchMaxPercent(6); }, true, true, 1 << ectERMatching},
        {"match without its maximum", [](TDCERContrib& e, TTestPlan&) { e.SetMatchPercent(50); }, false, false, 0},
        {"percent",        [](TDCERContrib& e, TTestPlan&) { e.SetPercent(3); }, true, false, 1 << ectPercentOfSalary},
        {"profit sharing", [](TDCERContrib& e, TTestPlan&) { e.ProfitSharing()->SetMethod(epsmFlatRate); e.ProfitSharing()->SetFlatPercent(3); },
         false, false, 1 << ectProfitSharing},
        {"dollars",        [](TDCERContrib& e, TTestPlan&) { e.SetDollarContribValue(20); e.SetDollarContribFreq(edcfAllChecks); },
         false, false, 1 << ectDollar},
        {"conditional",    [](TDCERContrib& e, TTestPlan&) { e.SetConditionalEEMin(3); e.SetConditionalERContrib(2); },
         true, true, 1 << ectConditionalContrib},
        {"tiered matching", [](TDCERContrib& e, TTestPlan&) { e.SetTierMethod(etmPercentMatching); e.AddPercentMatchingTier(0.03, 1); },
         true, true, 1 << ectTieredMatching},
        {"salary tiers",   [](TDCERContrib& e, TTestPlan&) { e.SetTierMethod(etmSalary); e.AddSalaryTier(50000, 3); }, true, false, 0},
        {"script",         [](TDCERContrib& e, TTestPlan&) { e.SetCustomCalcActive(true); }, true, true, 0},
        {"Roth match with pre-tax", [](TDCERContrib&, TTestPlan& p) { p.Roth.SetERMatchesWithPreTaxContrib(true); }, true, true, 0},
    };
    // clang-format on
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TTestPlan plan;
        TDCERContrib er(&plan);
        c.Setup(er, plan);
        EXPECT_EQ(er.HasERContrib(), c.HasER);
        EXPECT_EQ(er.HasMatch(), c.HasMatch);
        EXPECT_EQ(er.ContribTypes(), c.Types);
    }
}

TEST(DCERContrib, RothMatchCountsOnlyWhereRothDeferralsExist)
{
    TTestPlan plan;
    plan.Roth.SetMatchPercent(100);
    plan.Roth.SetMatchMaxPercent(4);
    EXPECT_TRUE(plan.Roth.CalcTiered());
    EXPECT_TRUE(plan.Roth.HasERContrib());
    plan.Roth401k = false;
    EXPECT_FALSE(plan.Roth.HasERContrib());
    EXPECT_TRUE(plan.Roth.HasMatch());
}

TEST(DCERContrib, MatchingMaxPercentIsCombinedOrApart)
{
    TTestPlan plan;
    plan.Roth.SetMatchPercent(100);
    plan.Roth.SetMatchMaxPercent(4);
    TDCERContrib er(&plan);
    er.SetMatchPercent(50);
    er.SetMatchMaxPercent(6);
    er.SetMatchMaxDollar(100);   // 2.5 % of a 4,000 paycheck
    double combined = -1, preTax = -1, roth = -1;
    er.GetMatchingMaxPercent(Currency(4000), 0, combined, preTax, roth);
    EXPECT_DOUBLE_EQ(combined, 0);
    EXPECT_DOUBLE_EQ(preTax, 2.5);
    EXPECT_DOUBLE_EQ(roth, 4);

    er.SetConditionalEEMin(3);
    er.SetConditionalERContrib(1);
    er.SetTierMethod(etmPercentMatching);
    er.AddPercentMatchingTier(0.05, 0.5);
    plan.Roth.SetERMatchesWithPreTaxContrib(true);
    er.GetMatchingMaxPercent(Currency(4000), 0, combined, preTax, roth);
    EXPECT_DOUBLE_EQ(combined, 5);
    EXPECT_DOUBLE_EQ(preTax, 0);
    EXPECT_DOUBLE_EQ(roth, 0);
}

TEST(DCERContrib, AssignCopiesEveryPart)
{
    TTestPlan plan;
    TDCERContrib source(&plan);
    source.SetTierMethod(etmYOSPercentMatching);
    source.AddYOSPercentMachingTier(3, 1, 0.03);
    source.SetMatchPercent(50);
    source.SetMatchMaxPercent(6);
    source.SetMatchMaxDollar(100);
    source.SetPercent(2);
    source.SetDollarContribValue(Currency(25));
    source.SetDollarContribFreq(edcfLastOfMonth);
    source.SetConditionalEEMin(3);
    source.SetConditionalERContrib(1);
    source.SetAggregateLimit(10);
    source.SetDepositTiming(dedtLastContribOfYear);
    source.SetEditableMethods(eecmMatchingOnly);
    source.SetMatchHasTrueUp(true);
    source.SetAllowCustomValues(true);
    source.SSWB().Active = true;
    source.SSWB().PercentAbove = 5.7;
    source.ProfitSharing()->SetMethod(epsmEmployeeClass);
    source.ProfitSharing()->EmployeeClasses()->Add(u"Staff"_s, 3);

    TDCERContrib copy(&plan);
    copy.Assign(source);
    for (const TFieldDef& field : TDCERContrib::Fields())
    {
        SCOPED_TRACE(field.Name().toStdString());
        EXPECT_EQ(field.Get(&copy), field.Get(&source));
    }
    EXPECT_EQ(copy.TierCount(), 1);
    EXPECT_TRUE(copy.SSWB().Active);
    EXPECT_DOUBLE_EQ(copy.SSWB().PercentAbove, 5.7);
    EXPECT_TRUE(copy.ProfitSharing()->HasContrib());
    EXPECT_FALSE(copy.PercentMethodEditable());
    EXPECT_TRUE(copy.MatchMethodEditable());
}

}   // namespace
