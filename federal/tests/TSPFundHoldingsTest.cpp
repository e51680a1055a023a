// The TSP fund holdings as they read the program's lifecycle funds.
#include "federal/TSPLifecycleFunds.h"
#include "plans/contrib/TSPFunds.h"

#include <gtest/gtest.h>

namespace {

// A fund of one quarter, so that today always falls in it.
class TOneQuarterFund : public TBaseTSPLifeCycleFund
{
public:
    TOneQuarterFund(double aG, double aF, double aC, double aS, double aI)
    {
        Allocs().Add(TFedTSPValues{2026, 1, aG, aF, aC, aS, aI});
    }
    int ID() const override { return 9901; }
    QString Name() const override { return QStringLiteral("Test fund"); }
};

class THoldings : public ITSPFundHoldings
{
public:
    Currency TSPBalance() const override { return Balance; }
    const TGFCSIFunds& TSPFunds() const override { return Funds; }
    const TTSPMixedAllocs& TSPMixedAllocs() const override { return Mixed; }

    Currency Balance;
    TGFCSIFunds Funds;
    TTSPMixedAllocs Mixed{nullptr};
};

// An account as the contribution breakdown reads it.
class TContribSource : public ITSPContribSource
{
public:
    Currency TSPBalance() const override { return Balance; }
    const TGFCSIFunds& TSPFunds() const override { return Funds; }
    const TTSPMixedAllocs& TSPMixedAllocs() const override { return Mixed; }
    bool TSPChanged() const override { return Changed; }
    void TSPCalculate() override
    {
        ++Calculations;
        Changed = false;
        InitEE = CalculatedEE;
    }
    int TSPPayPerYear() const override { return 26; }
    TTSPActTaxType TSPTaxType() const override { return tspattRoth; }
    Currency TSPInitEEContrib() const override { return InitEE; }
    Currency TSPInitERContrib() const override { return InitER; }
    Currency TSPFundEEContrib(TGFCSIFundType aFundType) const override { return aFundType == tspC ? FundEE : 0; }
    Currency TSPFundERContrib(TGFCSIFundType aFundType) const override { return aFundType == tspC ? FundER : 0; }
    Currency TSPRetireBalance() const override { return RetireBalance; }

    Currency Balance;
    TGFCSIFunds Funds;
    TTSPMixedAllocs Mixed{nullptr};
    bool Changed = false;
    int Calculations = 0;
    Currency CalculatedEE;
    Currency InitEE;
    Currency InitER;
    Currency FundEE;
    Currency FundER;
    Currency RetireBalance;
};

class TSPFundHoldings : public ::testing::Test
{
protected:
    void SetUp() override { InstallTSPLifeCycleFunds(); }
    void TearDown() override { SetTSPLifeCycleFunds(nullptr); }
};

TEST_F(TSPFundHoldings, LifecycleSplitGivesTheQuarterPercents)
{
    TOneQuarterFund fund(27, 8, 34, 12, 19);
    TTSPFundAllocs allocs;
    TTSPCurrentAlloc::AddLifeCycleSplit(fund, Currency(100000), allocs);
    const double expected[] = {27, 8, 34, 12, 19};
    for (int type = tspG; type <= tspI; ++type)
        EXPECT_NEAR(allocs.GetFundTypeAlloc(static_cast<TGFCSIFundType>(type)), expected[type], 1e-9) << type;
}

TEST_F(TSPFundHoldings, LifecycleAllocByIDReadsTheProgramsFund)
{
    THoldings holdings;
    const TBaseTSPLifeCycleFund* l2050 = TSPLifeCycleFunds().ByID(2050);
    ASSERT_NE(l2050, nullptr);
    const TTSPAllocQuarter* quarter = l2050->GetTSPValuesForDate(Date());
    ASSERT_NE(quarter, nullptr);

    TTSPFundAllocs allocs;
    TTSPCurrentAlloc(holdings).GetLifeCycleAlloc(2050, allocs);
    EXPECT_NEAR(allocs.GetFundTypeAlloc(tspC), quarter->C() * 100, 0.001);
    EXPECT_NEAR(allocs.GetFundTypeAlloc(tspG), quarter->G() * 100, 0.001);

    TTSPFundAllocs none;
    TTSPCurrentAlloc(holdings).GetLifeCycleAlloc(4711, none);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(TSPFundHoldings, ClientAllocByInvestment)
{
    THoldings holdings;
    TOneQuarterFund lfund(50, 0, 50, 0, 0);

    // A single lifecycle fund with no balance adds nothing.
    TTSPFundAllocs empty;
    TTSPCurrentAlloc(holdings).GetClientAlloc(&lfund, empty);
    EXPECT_EQ(empty.Count(), 0);

    // A single lifecycle fund splits the account's balance.
    holdings.Balance = Currency(1000);
    TTSPFundAllocs single;
    TTSPCurrentAlloc(holdings).GetClientAlloc(&lfund, single);
    EXPECT_EQ(single.GetBalanceByFundType(tspG), Currency(500));
    EXPECT_EQ(single.GetBalanceByFundType(tspC), Currency(500));

    // The custom mix adds the held funds with a balance; the mix of L funds
    // also the holdings split by their funds. The entered balance is not used.
    holdings.Funds.Add(tspC, 100, Currency(300));
    holdings.Funds.Add(tspS, 0, Currency());
    holdings.Mixed.Add(&lfund, Currency(200), Currency(10));
    holdings.Mixed.Add(&lfund, Currency(), Currency(10));

    TTSPFundAllocs custom;
    TTSPCurrentAlloc(holdings).GetClientAlloc(TSPLifeCycleFunds().ByID(1), custom);
    ASSERT_EQ(custom.Count(), 1);
    EXPECT_EQ(custom.GetBalanceByFundType(tspC), Currency(300));

    TTSPFundAllocs mixed;
    TTSPCurrentAlloc(holdings).GetClientAlloc(TSPLifeCycleFunds().ByID(2), mixed);
    EXPECT_EQ(mixed.GetBalanceByFundType(tspC), Currency(400));
    EXPECT_EQ(mixed.GetBalanceByFundType(tspG), Currency(100));
    EXPECT_EQ(mixed.GetBalanceByFundType(tspS), Currency());
}

TEST_F(TSPFundHoldings, LifecycleRowNamesItsFund)
{
    TTSPActFundContribs rows;
    EXPECT_EQ(rows.Add(2050, tspattPreTax, 0, 0, 0, 0, 0, 0)->Name(), QStringLiteral("L 2050"));
    EXPECT_EQ(rows.Add(4711, tspattPreTax, 0, 0, 0, 0, 0, 0)->Name(), QStringLiteral("(unassigned)"));
}

TEST_F(TSPFundHoldings, MixedAllocsFindCopyAndReportChanges)
{
    int changes = 0;
    TTSPMixedAllocs allocs(nullptr, [&changes] { ++changes; });
    TBaseTSPLifeCycleFund* l2050 = TSPLifeCycleFunds().ByID(2050);
    TBaseTSPLifeCycleFund* l2010 = TSPLifeCycleFunds().ByID(2010);
    TTSPMixedAlloc* first = allocs.Add(l2050, Currency(1000), Currency(25));
    allocs.Add(l2010, Currency(500), Currency());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(allocs.FindByFund(l2050), first);
    EXPECT_EQ(allocs.FindByFund(TSPLifeCycleFunds().ByID(2040)), nullptr);
    EXPECT_EQ(allocs.TotalBalance(), Currency(1500));
    EXPECT_EQ(allocs.TotalContrib(), Currency(25));
    // L 2010 ended with its last quarter.
    EXPECT_TRUE(allocs.HasExpiredFunds());
    // Before a projection the entered contribution stands for the first paycheck.
    EXPECT_EQ(first->InitEEContrib(), Currency(25));
    EXPECT_EQ(first->InitERContrib(), Currency());
    EXPECT_TRUE(first->HasValues());

    TTSPMixedAllocs copy(nullptr);
    copy.Assign(allocs);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[0]->Fund(), l2050);
    EXPECT_EQ(copy[1]->Balance(), Currency(500));
    EXPECT_TRUE(copy.HasExpiredFunds());

    allocs.Clear();
    EXPECT_EQ(changes, 3);
    allocs.Clear();
    EXPECT_EQ(changes, 3);   // clearing an empty list is no change
}

TEST_F(TSPFundHoldings, BreakdownOfAnUntouchedAccountHasNoRow)
{
    TContribSource act;
    TTSPActFundContribs rows;
    TTSPContribAlloc(act).GetContribInfo(TSPLifeCycleFunds().ByID(2050), rows);
    TTSPContribAlloc(act).GetContribInfo(TSPLifeCycleFunds().ByID(2), rows);
    EXPECT_EQ(rows.Count(), 0);
}

TEST_F(TSPFundHoldings, BreakdownOfALifecycleFundCalculatesAChangedAccountFirst)
{
    TContribSource act;
    act.Changed = true;
    act.CalculatedEE = Currency(150);
    act.InitER = Currency(75);
    act.Balance = Currency(20000);
    act.RetireBalance = Currency(300000);
    TTSPActFundContribs rows;
    TTSPContribAlloc(act).GetContribInfo(TSPLifeCycleFunds().ByID(2050), rows);
    EXPECT_EQ(act.Calculations, 1);
    ASSERT_EQ(rows.Count(), 1);
    const TTSPActFundContrib& row = *rows[0];
    EXPECT_EQ(row.ActType(), tatLifeCycleFund);
    EXPECT_EQ(row.Name(), QStringLiteral("L 2050"));
    EXPECT_EQ(row.TaxType(), tspattRoth);
    EXPECT_EQ(row.EEPayContrib(), Currency(150));
    EXPECT_EQ(row.EEYearContrib(), Currency(3900));
    EXPECT_EQ(row.ERYearContrib(), Currency(1950));
    EXPECT_EQ(row.CurrentBalance(), Currency(20000));
    EXPECT_EQ(row.RetireBalance(), Currency(300000));
}

TEST_F(TSPFundHoldings, BreakdownOfTheMixGivesFundAndHoldingRows)
{
    TContribSource act;
    act.FundEE = Currency(40.25);
    act.FundER = Currency(10);
    act.Funds.Add(tspC, 100, Currency());   // contributions only
    act.Funds.Add(tspG, 0, Currency());     // nothing at all: no row
    act.Funds.Add(tspF, 0, Currency(500));  // balance only
    act.Mixed.Add(TSPLifeCycleFunds().ByID(2040), Currency(700), Currency(30));

    TTSPActFundContribs custom;
    TTSPContribAlloc(act).GetContribInfo(TSPLifeCycleFunds().ByID(1), custom);
    ASSERT_EQ(custom.Count(), 2);
    EXPECT_EQ(custom[0]->Name(), QStringLiteral("C"));
    EXPECT_EQ(custom[0]->EEYearContrib(), Currency(1046.5));
    EXPECT_EQ(custom[0]->ERPayContrib(), Currency(10));
    EXPECT_EQ(custom[1]->Name(), QStringLiteral("F"));
    EXPECT_EQ(custom[1]->CurrentBalance(), Currency(500));

    TTSPActFundContribs mixed;
    TTSPContribAlloc(act).GetContribInfo(TSPLifeCycleFunds().ByID(2), mixed);
    ASSERT_EQ(mixed.Count(), 3);
    EXPECT_EQ(mixed[2]->Name(), QStringLiteral("L 2040"));
    EXPECT_EQ(mixed[2]->EEPayContrib(), Currency(30));   // the entered amount before a projection
    EXPECT_EQ(mixed[2]->EEYearContrib(), Currency(780));
    EXPECT_EQ(mixed[2]->CurrentBalance(), Currency(700));
}

}   // namespace
