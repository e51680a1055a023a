// The TSP paycheck arithmetic and the fund holdings that need no lifecycle
// fund.
#include "plans/contrib/TSPContrib.h"

#include "plans/contrib/ContribTypes.h"

#include "engine/accounts/RetireFundTypes.h"
#include "plans/FundTypes.h"
#include "plans/contrib/TSPFunds.h"

#include <gtest/gtest.h>

namespace {

struct TAgencyCase
{
    double EE;
    double Pay;
    double Agency;
};

// The FERS agency match (5 U.S.C. 8432(c)): 1 % automatic, the first 3 %
// dollar for dollar, the next 2 % at half, nothing beyond 5 %.
TEST(TSPContrib, AgencyContributionFollowsTheMatchingTiers)
{
    // clang-format off
    const TAgencyCase cases[] = {
        {0,     2000,    20.00},
        {40,    2000,    60.00},
        {60,    2000,    80.00},
        {80,    2000,    90.00},
        {100,   2000,    100.00},
        {200,   2000,    100.00},
        {0,     0,       0},
        {50,    -10,     0},
        {33.33, 1234.56, 45.68},   // 33.33 + 12.3456
        {45,    1234.56, 53.36},   // 49.3824 + (45 - 37.0368) / 2
    };
    // clang-format on
    for (const TAgencyCase& c : cases)
        EXPECT_EQ(CalcAgencyContrib(Currency(c.EE), Currency(c.Pay)), Currency(c.Agency))
            << c.EE << " of " << c.Pay;
}

struct TSplitCase
{
    int PreTax;
    int Roth;
    double Allowed;
    double ExpectedPreTax;
    double ExpectedRoth;
};

TEST(TSPContrib, CombinedLimitIsSharedInProportionAndAddsUp)
{
    // clang-format off
    const TSplitCase cases[] = {
        {600, 400, 500,    300.00, 200.00},
        {600, 400, 1000,   600.00, 400.00},   // exactly at the limit: untouched
        {600, 400, 2000,   600.00, 400.00},
        {100, 200, 100,    33.33,  66.67},    // the Roth share rounds, pre-tax takes the rest
        {0,   300, 120,    0.00,   120.00},
        {500, 0,   0,      0.00,   0.00},     // nothing left under the limit
        {0,   0,   0,      0.00,   0.00},
    };
    // clang-format on
    for (const TSplitCase& c : cases)
    {
        const TTSPContribSplit split = SplitTSPContribs(Currency(c.PreTax), Currency(c.Roth), Currency(c.Allowed));
        EXPECT_EQ(split.PreTax, Currency(c.ExpectedPreTax)) << c.PreTax << "/" << c.Roth << " under " << c.Allowed;
        EXPECT_EQ(split.Roth, Currency(c.ExpectedRoth)) << c.PreTax << "/" << c.Roth << " under " << c.Allowed;
    }
}

TEST(TSPContrib, AgencyStepIsCappedAndFixedOnlyWithoutEmployeeMoney)
{
    // No employee money: the automatic 1 % is the fixed part.
    TTSPAgencyContrib step = TSPAgencyContribForStep(Currency(), Currency(2000), Currency(1000), true);
    EXPECT_EQ(step.Amount, Currency(20));
    EXPECT_EQ(step.Fixed, Currency(20));
    // Employee money: matched, nothing fixed; the year's remaining agency room caps it.
    step = TSPAgencyContribForStep(Currency(100), Currency(2000), Currency(75), true);
    EXPECT_EQ(step.Amount, Currency(75));
    EXPECT_EQ(step.Fixed, Currency());
    // Without accumulators there is nothing to fix the amount to.
    step = TSPAgencyContribForStep(Currency(), Currency(2000), Currency(1000), false);
    EXPECT_EQ(step.Fixed, Currency());
}

TEST(TSPContrib, ContributionTextAndValueFollowTheMethod)
{
    EXPECT_EQ(ElectiveContribText(radmPercentOfPay, 5.125, Currency(250)), QStringLiteral("5.125%"));
    EXPECT_EQ(ElectiveContribText(radmDollar, 5.125, Currency(250)), QStringLiteral("$250"));
    EXPECT_EQ(ElectiveContribText(radmMaximum, 5.125, Currency(250)), QStringLiteral("Maximum"));
    EXPECT_EQ(ElectiveContribText(3, 5.125, Currency(250)), QStringLiteral("N/A"));

    EXPECT_EQ(TSPContribValue(radmPercentOfPay, 5, Currency(250)), Currency(5));
    EXPECT_EQ(TSPContribValue(radmDollar, 5, Currency(250)), Currency(250));
    EXPECT_EQ(TSPContribValue(radmMaximum, 5, Currency(250)), Currency(250));
}

TEST(TSPFundAllocs, AddsByFundTypeAndReadsShares)
{
    TTSPFundAllocs allocs;
    EXPECT_EQ(allocs.GetFundTypeAlloc(tspC), 0.0);
    allocs.Add(tspC, Currency(100));
    allocs.Add(tspG, Currency(250));
    allocs.Add(tspC, Currency(50));
    ASSERT_EQ(allocs.Count(), 2);
    EXPECT_EQ(allocs[0]->Fund(), tspC);   // order of first appearance
    EXPECT_EQ(allocs.GetBalanceByFundType(tspC), Currency(150));
    EXPECT_EQ(allocs.GetBalanceByFundType(tspI), Currency());
    EXPECT_DOUBLE_EQ(allocs.GetFundTypeAlloc(tspC), 37.5);
    EXPECT_DOUBLE_EQ(allocs.GetFundTypeAlloc(tspG), 62.5);

    TTSPFundAllocs negative;
    negative.Add(tspF, Currency(-10));
    EXPECT_EQ(negative.GetFundTypeAlloc(tspF), 0.0);
}

TEST(GFCSIFunds, ReportsOnlyRealChangesAndCopiesValues)
{
    int changes = 0;
    TGFCSIFunds funds([&changes] { ++changes; });
    TGFCSIFund* c = funds.Add(tspC, 60, Currency(1000));
    funds.Add(tspI, 40, Currency(500));
    EXPECT_EQ(changes, 0);   // adding is not a change

    c->SetEEContribAlloc(60.00005);
    c->SetValues1(60, Currency(1000.005));
    EXPECT_EQ(changes, 0);
    c->SetEEContribAlloc(61);
    EXPECT_EQ(changes, 1);
    c->SetValues1(61, Currency(1200));
    EXPECT_EQ(changes, 2);

    EXPECT_EQ(funds.TotalBalance(), Currency(1700));
    EXPECT_DOUBLE_EQ(funds.TotalEEContribAlloc(), 101);
    EXPECT_EQ(funds.GetByID(tspI)->Name(), QStringLiteral("I"));
    EXPECT_EQ(funds.GetByType(tspG), nullptr);
    c->SetEEWeightedAlloc(0.6);
    EXPECT_DOUBLE_EQ(funds.GetElectivePercent(tspC), 60);
    EXPECT_EQ(funds.GetElectivePercent(tspS), 0.0);

    funds.SetAllocation(12);
    int copyChanges = 0;
    TGFCSIFunds copy([&copyChanges] { ++copyChanges; });
    copy.Assign(funds);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Allocation(), 12);
    EXPECT_EQ(copy[0]->Balance(), Currency(1200));
    EXPECT_DOUBLE_EQ(copy[0]->EEWeightedAlloc(), 0.6);
    // The copy reports to its own list, not to the source's.
    copy[0]->SetEEContribAlloc(10);
    EXPECT_EQ(copyChanges, 1);
    EXPECT_EQ(changes, 2);
}

TEST(TSPActFundContribs, RowsAnswerByValueType)
{
    TTSPActFundContribs rows;
    TTSPActFundContrib* row = rows.Add(tspS, tspattRoth, Currency(50), Currency(1300), Currency(20), Currency(520),
                                       Currency(9000), Currency(80000));
    EXPECT_EQ(row->ActType(), tatGFCSIFund);
    EXPECT_EQ(row->Name(), QStringLiteral("S"));
    EXPECT_EQ(row->TtlYearContrib(), Currency(1820));
    EXPECT_EQ(row->GetValueByType(ttdvtContrib), Currency(70));
    EXPECT_EQ(row->GetValueByType(ttdvtCurrBalance), Currency(9000));
    EXPECT_EQ(row->GetValueByType(ttdvtRetireBalance), Currency(80000));
    EXPECT_EQ(row->GetValueByType(static_cast<TTSPDataValueType>(7)), Currency());
}

}   // namespace

namespace {

TEST(TSPContribLimits, CatchupsFollowTheAgeInTheYear)
{
    const TBaseRetireFundTypeClass tsp = TTSPFundLimits::ClassRef();
    const Currency base = tsp->AnnualEEContribLimit();
    const Currency catchup = tsp->AnnualEECatchup();
    const Currency higher = tsp->AnnualEEHigherCatchup();
    ASSERT_GT(higher, catchup);

    struct TCase
    {
        int BirthYear;
        Currency Limit;
    };
    // clang-format off
    const TCase cases[] = {
        {1977, base},              // turns 49
        {1976, base + catchup},    // turns 50
        {1966, base + higher},     // turns 60
        {1963, base + higher},     // turns 63
        {1962, base + catchup},    // turns 64
    };
    // clang-format on
    for (const TCase& c : cases)
    {
        TAnnualContribInfo limits;
        limits.SetFundClass(tsp);
        UpdateTSPLimitsForYear(limits, 2026, c.BirthYear, 2100, 0, true);
        EXPECT_EQ(limits.EEAnnualLimit(), c.Limit) << "born " << c.BirthYear;
    }
}

TEST(TSPContribLimits, CombinedCapSharesWhatIsLeftOfTheYear)
{
    TAnnualContribInfo limits;
    limits.SetFundClass(TTSPFundLimits::ClassRef());
    UpdateTSPLimitsForYear(limits, 2026, 1980, 2100, 0, true);
    limits.SetYTDValues(limits.EEAnnualLimit() - Currency(500), Currency());

    const TTSPContribSplit split = CapTSPContribs(limits, Currency(600), Currency(400));
    EXPECT_EQ(split.PreTax, Currency(300));
    EXPECT_EQ(split.Roth, Currency(200));
    EXPECT_EQ(limits.RemainingEEContrib(), Currency());
    // Nothing left: both are cut to nothing.
    const TTSPContribSplit none = CapTSPContribs(limits, Currency(600), Currency(400));
    EXPECT_EQ(none.PreTax + none.Roth, Currency());
}

}   // namespace
