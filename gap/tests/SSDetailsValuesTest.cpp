// The figures of the Social Security Details page: the early-reduction
// lines, the full retirement age, the COLA years and the delayed-credit
// caption as rules, and the three steps of the engine's household persons
// (Ann and Ben, as plan persons with Social Security from retirement)
// against the estimator and against the earnings record they list.
#include "gap/SSDetailsValues.h"

#include "SSDetailsHousehold.h"

#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/SSAccount.h"
#include "socialsecurity/SSEstimator.h"
#include "socialsecurity/SocialSecurityData.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

TEST(SSDetailsRules, TheEarlyPenaltyLinesSplitAtThirtySixMonths)
{
    struct Case
    {
        int Months;
        bool Visible;
        bool Above36;
        const char* Below;
        const char* Above;
    };
    const Case cases[] = {{0, false, false, "", ""},          {12, true, false, "6.67%", "0.00%"},
                          {36, true, false, "20.00%", "0.00%"}, {37, true, true, "20.00%", "0.42%"},
                          {60, true, true, "20.00%", "10.00%"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Months);
        const TSSEarlyPenaltyLines lines = SSEarlyPenaltyLines(c.Months);
        EXPECT_EQ(lines.Visible, c.Visible);
        EXPECT_EQ(lines.Above36Visible, c.Above36);
        EXPECT_EQ(lines.Below36, QString::fromLatin1(c.Below));
        EXPECT_EQ(lines.Above36, QString::fromLatin1(c.Above));
    }
}

TEST(SSDetailsRules, FullRetirementAgeColaYearsAndDelayedCaption)
{
    EXPECT_EQ(SSFullRetireAgeText(67, 0), u"67"_s);
    EXPECT_EQ(SSFullRetireAgeText(66, 2), u"66 and 2 months"_s);
    int years = 0;
    int months = 0;
    TSSEstimator::CalcSSFullRetireAgeYOB(1955, years, months);
    EXPECT_EQ(SSFullRetireAgeText(years, months), u"66 and 2 months"_s);

    struct Cola
    {
        int RetireAge;
        int StartAge;
        int Years;
    };
    // Retirement at 65 in the year the person turns 65, claiming two years
    // later: 3 years from 62 and 2 more.
    for (const Cola& c : {Cola{65, 67, 5}, Cola{65, 65, 3}, Cola{60, 62, 2}, Cola{58, 70, 12}, Cola{62, 62, 0}})
    {
        SCOPED_TRACE(c.RetireAge);
        EXPECT_EQ(SSColaYears(1960 + c.RetireAge, 1960 + c.StartAge, 1960), c.Years);
    }

    // SSA's delayed retirement credits per month by year of birth.
    struct Credit
    {
        int Year;
        const char* Caption;
    };
    for (const Credit& c : {Credit{1933, "Increase of 11/24 of 1% per month"}, Credit{1935, "Increase of 1/2 of 1% per month"},
                            Credit{1937, "Increase of 13/24 of 1% per month"}, Credit{1939, "Increase of 7/12 of 1% per month"},
                            Credit{1941, "Increase of 5/8 of 1% per month"}, Credit{1943, "Increase of 2/3 of 1% per month"},
                            Credit{1966, "Increase of 2/3 of 1% per month"}})
    {
        SCOPED_TRACE(c.Year);
        EXPECT_EQ(SSDelayedBonusCaption(c.Year, TSSEstimator::GetAnnuaPostFRAAdjForBirthYear(c.Year)),
                  QString::fromLatin1(c.Caption));
    }
}

TEST(SSDetailsValues, TheThreeStepsAreTheEstimatorsFiguresForAnnAndBen)
{
    SSDetailsHousehold home;
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        SCOPED_TRACE(int(cs));
        TSocialSecurityAct& ss = home.Person(cs)->SocialSecurity();
        ss.InitialValue();
        const TSSDetailsValues v = SSDetailsValues(ss);
        TSSEstimator& est = ss.Estimator();
        ASSERT_TRUE(v.Available);
        EXPECT_GT(v.AIME, Currency());
        EXPECT_EQ(v.AIME, est.AIME());
        EXPECT_EQ(v.PIA, est.PIA());
        EXPECT_EQ(v.MonthlyValue, est.MonthlyValue());
        EXPECT_EQ(v.AIMEText, FormatCurrencyText(est.AIME().ToDouble(), 0));
        EXPECT_EQ(v.InitialBenefitText, FormatCurrencyText(est.MonthlyValue().ToDouble(), 0));

        // Step 1 against the record it lists: the AIME is the highest 35
        // indexed earnings over 420 months, to the dollar below.
        ASSERT_EQ(static_cast<int>(v.Earnings.size()), est.AIMECalc().Earnings().Count());
        std::vector<double> indexed;
        for (std::size_t i = 0; i < v.Earnings.size(); ++i)
        {
            indexed.push_back(v.Earnings[i].IndexedEarnings.ToDouble());
            if (i > 0)
            {
                EXPECT_EQ(v.Earnings[i].Year, v.Earnings[i - 1].Year + 1);
                EXPECT_EQ(v.Earnings[i].Age, v.Earnings[i - 1].Age + 1);
            }
        }
        // The age reached by the end of the year.
        EXPECT_EQ(v.Earnings.front().Age, v.Earnings.front().Year - YearOf(home.Person(cs)->DOB()));
        std::sort(indexed.rbegin(), indexed.rend());
        double top35 = 0;
        for (std::size_t i = 0; i < indexed.size() && i < 35; ++i)
            top35 += indexed[i];
        EXPECT_EQ(v.AIME.ToDouble(), std::floor(top35 / 420));
        EXPECT_EQ(v.NumYearsUsed, static_cast<int>(std::count_if(indexed.begin(), indexed.end(),
                                                                 [](double d) { return d > 0; })));

        // Step 2: the tiers add up to the PIA, truncated to the dime.
        const TSSPIACalcDetails tiers = est.PIADetails();
        EXPECT_EQ(v.Tier1Caption, u"90% of AIME up to %1"_s.arg(FormatCurrencyText(tiers.BendPoint1.ToDouble(), 0)));
        EXPECT_EQ(v.Tier2Caption, u"32% of AIME between %1 and %2"_s.arg(
                                      FormatCurrencyText(tiers.BendPoint1.ToDouble(), 0),
                                      FormatCurrencyText(tiers.BendPoint2.ToDouble(), 0)));
        const double sum = (tiers.Tier1Amount + tiers.Tier2Amount + tiers.Tier3Amount).ToDouble();
        EXPECT_NEAR(v.PIA.ToDouble(), sum, 0.10);
        EXPECT_LE(v.PIA.ToDouble(), sum + 1e-9);

        // Step 3: the claim at retirement.
        EXPECT_EQ(v.MonthsEarly, est.MonthsEarly());
        EXPECT_EQ(v.Early.Visible, est.MonthsEarly() > 0);
        EXPECT_EQ(v.DelayedVisible, est.MonthsDelayed() > 0);
        EXPECT_EQ(v.FileDateText, DateToStr(est.StartDate()));
    }
    // Ann claims at 65 with a full retirement age of 67: 24 months early.
    const TSSDetailsValues ann = SSDetailsValues(home.Person(csClient)->SocialSecurity());
    EXPECT_EQ(ann.FRAText, u"67"_s);
    EXPECT_EQ(ann.MonthsEarly, 24);
    EXPECT_EQ(ann.Early.Below36, u"13.33%"_s);
    EXPECT_FALSE(ann.Early.Above36Visible);
}

TEST(SSDetailsValues, NotStartedOrEnteredByHandHasNoDetails)
{
    SSDetailsHousehold home;
    TSocialSecurityAct& ss = home.Person(csClient)->SocialSecurity();
    struct Case
    {
        TSocialSecurityStartMethod Start;
        TSocialSecurityValueMethod Value;
        bool Available;
    };
    for (const Case& c : {Case{sssmNone, ssvmCalculate, false}, Case{sssmRetireAge, ssvmManualRetirement, false},
                          Case{sssmRetireAge, ssvmManualToday, false}, Case{sssmNoPenalty, ssvmCalculate, true}})
    {
        SCOPED_TRACE(int(c.Start) * 10 + int(c.Value));
        ss.SetStartMethod(c.Start);
        ss.SetValueMethod(c.Value);
        EXPECT_EQ(SSDetailsValues(ss).Available, c.Available);
    }
}

}   // namespace
