// The TSP accumulators: fund rates and mixes, growth per pay period, the
// agency's contributions and the sharing of loan payments.
#include "federal/TSPAccumulators.h"
#include "core/types/Exception.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/tests/AccountTestSupport.h"
#include "federal/TSPLifecycleFunds.h"
#include "plans/model/TSPAccountIntf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A TSP account of one tax type, as the accumulators see it.
class TTestTSPAccount : public TTestAccount, public ITSPAccount
{
public:
    TTestTSPAccount(TRetireActMgr* aMgr, TRetirePersonBase* aPerson, TTSPActTaxType aTaxType)
        : TTestAccount(aMgr, aPerson), FTaxType(aTaxType)
    {}
    QString ClassName() const override { return QStringLiteral("TTestTSPAccount"); }
    bool IsTSPBaseAccount() const override { return true; }
    TTSPActTaxType TSPTaxType() const override { return FTaxType; }

private:
    TTSPActTaxType FTaxType;
};

class TSPAccumulatorsTest : public ::testing::Test
{
protected:
    TSPAccumulatorsTest()
    {
        const std::pair<TGFCSIFundType, double> rates[] = {{tspG, 2}, {tspF, 3}, {tspC, 8}, {tspS, 9}, {tspI, 7}};
        for (auto [type, rate] : rates)
            Rates.Add(type, rate);
    }

    static Currency Money(double aDollars) { return Currency(aDollars); }

    TTestHousehold Home{TestToday};
    TTestPerson* Person{&Home.AddClient(EncodeDate(1980, 3, 14), 62, 3, 90)};
    TTestTSPAccount PreTaxAct{&Home.Mgr, Person, tspattPreTax};
    TTestTSPAccount RothAct{&Home.Mgr, Person, tspattRoth};
    TTSPFundRates Rates;
};

TEST(TSPFundRatesTest, RateGivesDailyFactorsAndReportsChanges)
{
    int changes = 0;
    TTSPFundRates rates([&] { ++changes; });
    TTSPFundRate* g = rates.Add(tspG, 5);
    EXPECT_EQ(g->Name(), QStringLiteral("G"));
    EXPECT_NEAR(g->Rate365(), 1.000133681, 1e-9);
    EXPECT_NEAR(g->Rate366(), std::pow(1.05, 1.0 / 366), 1e-15);
    EXPECT_NEAR(std::pow(g->Rate365(), 31), std::pow(1.05, 31.0 / 365), 1e-14);
    EXPECT_EQ(changes, 0);   // linked once the rate was set

    rates.Add(tspG, 5.00005);   // within 0.0001: no change
    EXPECT_EQ(g->Rate(), 5);
    EXPECT_EQ(changes, 0);
    rates.Add(tspG, 6);
    EXPECT_EQ(rates.Count(), 1);
    EXPECT_EQ(g->Rate(), 6);
    EXPECT_EQ(changes, 1);
    g->SetRate(-2);
    EXPECT_EQ(changes, 2);
    EXPECT_NEAR(g->Rate365(), std::pow(0.98, 1.0 / 365), 1e-15);

    EXPECT_FALSE(rates.AllAssigned());
    for (auto type : {tspF, tspC, tspS, tspI})
        rates.Add(type, 4);
    EXPECT_TRUE(rates.AllAssigned());
    EXPECT_EQ(rates.CFund()->Name(), QStringLiteral("C"));

    TTSPFundRates copy;
    copy.Add(tspS, 1);
    copy.Assign(rates);
    EXPECT_EQ(copy.Count(), 5);
    EXPECT_TRUE(copy.AllAssigned());
    EXPECT_EQ(copy.GFund()->Rate(), -2);
    EXPECT_NE(copy.GFund(), rates.GFund());
}

TEST(TSPFundRatesTest, MixGrowsByItsWeightedDailyFactors)
{
    TTSPFundRates rates;
    rates.Add(tspG, 2);
    rates.Add(tspC, 10);
    TFedTSPValues mix;
    mix.Year = 2024;
    mix.Quarter = 1;
    mix.G = 60;
    mix.C = 40;
    const TTSPAllocQuarter quarter(mix);
    EXPECT_NEAR(rates.GetAllocROR(quarter, false), 0.6 * std::pow(1.02, 1.0 / 365) + 0.4 * std::pow(1.10, 1.0 / 365),
                1e-15);
    EXPECT_NEAR(rates.GetAllocROR(quarter, false), 1.0001370163, 1e-10);
    EXPECT_NEAR(rates.GetAllocROR(quarter, true), 0.6 * std::pow(1.02, 1.0 / 366) + 0.4 * std::pow(1.10, 1.0 / 366),
                1e-15);
}

TEST_F(TSPAccumulatorsTest, AccumulatorRefusesAnAccountThatIsNotATSPAccount)
{
    TTestAccount savings(&Home.Mgr, Person);
    try
    {
        TFedPreTaxActAccum accum(&savings);
        FAIL() << "no error";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Unusable account class \"TTestAccount\" for accumulator [TFedPreTaxActAccum]"));
    }
    EXPECT_THROW((void)TTSPLifeCycleRothAccum(&savings, &Rates, nullptr, nullptr, 1), Exception);

    TTSPLifeCycleRothAccum roth(&RothAct, &Rates, nullptr, nullptr, 1);
    EXPECT_EQ(roth.TaxType(), tspattRoth);
    EXPECT_FALSE(roth.IsPreTax());
    EXPECT_EQ(roth.PreRetireValues(), &RothAct.PreRetireValues());
}

// One month of 31 days at 5 %: each balance grows by its own rounded
// interest, the contributions and the loan payment come on top.
TEST_F(TSPAccumulatorsTest, SingleRateAccumulatorGrowsAndRecordsTheDate)
{
    TFedPreTaxActAccum accum(&PreTaxAct);
    accum.SetPreRetireROR(5);
    accum.SetBalance(Money(10000));
    accum.SetEEBalance(Money(1000));
    accum.SetERBalance(Money(500));
    accum.Initialize(EncodeDate(2027, 1, 1));
    accum.InitContribs({Money(999), Money(100)});
    accum.SetLoanPayment(Money(50));
    accum.UpdateERContrib(true, Money(100), Money(40), Currency());
    EXPECT_EQ(accum.ERContrib(), Money(40));

    accum.ProcessNextDate(false, 31, EncodeDate(2027, 2, 1));
    EXPECT_EQ(accum.Balance(), Money(10041.52));
    EXPECT_EQ(accum.EEBalance(), Money(1000 + 4.15 + 100 + 50));
    EXPECT_EQ(accum.ERBalance(), Money(500 + 2.08 + 40));
    EXPECT_EQ(accum.TotalTotalBalance(), Money(10041.52 + 1154.15 + 542.08));

    const TPreRetireBalances& rows = PreTaxAct.PreRetireValues().ItemizedValues();
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows[0]->Balance(), Money(10000));
    const TPreRetireBalance* row = rows[1];
    EXPECT_EQ(row->Date(), EncodeDate(2027, 2, 1));
    EXPECT_NEAR(row->ROR(), 0.004152419665, 1e-12);
    EXPECT_EQ(row->Interest(), Money(41.52));
    EXPECT_EQ(row->EEInterest(), Money(4.15));
    EXPECT_EQ(row->ERInterest(), Money(2.08));
    EXPECT_EQ(row->EEContrib(), Money(100));
    EXPECT_EQ(row->ERContrib(), Money(40));
    EXPECT_EQ(row->LoanPayment(), Money(50));

    // Periods other than 28 to 31 days compound the daily factor.
    EXPECT_NEAR(accum.PeriodRate(false, 14), std::pow(1.05, 14.0 / 365) - 1, 1e-13);
    EXPECT_NEAR(accum.PeriodRate(true, 29), std::pow(1.05, 29.0 / 366) - 1, 1e-13);
    // Initialize starts the values again.
    accum.Initialize(EncodeDate(2028, 1, 1));
    EXPECT_EQ(rows.Count(), 1);
}

TEST_F(TSPAccumulatorsTest, AgencyMoneyGoesToPreTaxAccumulatorsOnly)
{
    TFedRothActAccum roth(&RothAct);
    TFedPreTaxActAccum preTax(&PreTaxAct);
    struct TCase
    {
        bool Allow;
        double TotalEE, TotalER;
    };
    for (const TCase& c : {TCase{true, 100, 40}, TCase{true, 0, 40}, TCase{false, 100, 40}})
    {
        const bool allow = c.Allow;
        const double totalEE = c.TotalEE, totalER = c.TotalER;
        roth.UpdateERContrib(allow, Money(totalEE), Money(totalER), Currency());
        preTax.UpdateERContrib(allow, Money(totalEE), Money(totalER), Currency());
        EXPECT_EQ(roth.ERContrib(), Currency());
        EXPECT_EQ(preTax.ERContrib(), allow ? Money(totalER) : Currency());
    }
}

// L Income from mid-2028 on holds 64.75/5.25/16.38/3.12/10.5; at the fixture's
// rates two weeks grow a balance by 0.14115 %.
TEST_F(TSPAccumulatorsTest, LifecycleAccumulatorGrowsAtItsFundsMix)
{
    TBaseTSPLifeCycleFund* income = TSPLifeCycleFunds().ByID(3);
    TTSPLifeCyclePreTaxAccum accum(&PreTaxAct, &Rates, nullptr, income, 1);
    accum.ContribInfo().FBalance = Money(20000);
    accum.ContribInfo().FEEBalance = Money(2000);
    accum.Initialize(EncodeDate(2030, 1, 1));
    accum.InitContribs({Currency(), Money(150)});
    accum.ProcessNextDate(false, 14, EncodeDate(2030, 1, 15));

    EXPECT_EQ(accum.ContribInfo().FInterest, Money(28.23));
    EXPECT_EQ(accum.ContribInfo().FEEInterest, Money(2.82));
    EXPECT_EQ(accum.ContribInfo().FBalance, Money(20028.23));
    EXPECT_EQ(accum.ContribInfo().FEEBalance, Money(2152.82));
    EXPECT_EQ(accum.TotalTotalBalance(), Money(22181.05));
    const TPreRetireBalances& rows = PreTaxAct.PreRetireValues().ItemizedValues();
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_NEAR(rows[1]->ROR(), 0.0014115057, 1e-10);
}

TEST_F(TSPAccumulatorsTest, LifecycleContributionsFollowTheAllocation)
{
    TBaseTSPLifeCycleFund* l2050 = TSPLifeCycleFunds().ByID(2050);
    TTSPLifeCycleRothAccum roth(&RothAct, &Rates, nullptr, l2050, 0.333);
    TTSPLifeCyclePreTaxAccum preTax(&PreTaxAct, &Rates, nullptr, l2050, 0.25);
    const TTSPContribPair contribs{Money(100), Money(333.33)};   // Roth, pre-tax
    roth.InitContribs(contribs);
    preTax.InitContribs(contribs);
    roth.InitDesiredContribs(contribs);
    EXPECT_EQ(roth.EEContrib(), Money(33.30));
    EXPECT_EQ(roth.EEDesiredContrib(), Money(33.30));
    EXPECT_EQ(preTax.EEContrib(), Money(83.33));   // 83.3325
    EXPECT_DOUBLE_EQ(preTax.EEPercentContribAllocated(), 0.25);
    roth.ClearEEContrib();
    EXPECT_EQ(roth.EEContrib(), Currency());
}

TEST_F(TSPAccumulatorsTest, LifecycleAgencyShares)
{
    TBaseTSPLifeCycleFund* l2050 = TSPLifeCycleFunds().ByID(2050);
    TBaseTSPLifeCycleFund* income = TSPLifeCycleFunds().ByID(3);
    TTSPLifeCyclePreTaxAccum first(&PreTaxAct, &Rates, nullptr, l2050, 0.25);
    TTSPLifeCyclePreTaxAccum second(&PreTaxAct, &Rates, nullptr, income, 0.75);
    TTSPLifeCyclePreTaxAccum none(&PreTaxAct, &Rates, nullptr, income, 0);
    struct TCase
    {
        const char* What;
        bool Allow;
        double EE1, EE2, TotalER, Fixed;
        double ER1, ER2;
    };
    const TCase cases[] = {
        {"in proportion to the employee's money", true, 100, 300, 40, 0, 10, 30},
        {"a third each way rounds to cents", true, 100, 200, 10, 0, 3.33, 6.67},
        {"a fixed contribution in each", true, 100, 300, 40, 25, 25, 25},
        // No employee money (the automatic 1 %): shared by the allocation,
        // not the whole total in every fund.
        {"no employee money", true, 0, 0, 40, 0, 10, 30},
        {"not allowed", false, 100, 300, 40, 0, 0, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        first.ContribInfo().FEEContrib = Money(c.EE1);
        second.ContribInfo().FEEContrib = Money(c.EE2);
        TBaseTSPAccumulators list(false);
        list.Add(&first);
        list.Add(&second);
        list.Add(&none);
        list.UpdateERContrib(c.Allow, list.EEContrib(), Money(c.TotalER), Money(c.Fixed));
        EXPECT_EQ(first.ContribInfo().FERContrib, Money(c.ER1));
        EXPECT_EQ(second.ContribInfo().FERContrib, Money(c.ER2));
        EXPECT_EQ(none.ContribInfo().FERContrib, Currency());
    }
    // A fund without employee money this time keeps what it had.
    first.UpdateERContrib(true, Money(100), Money(40), Currency());
    first.ContribInfo().FEEContrib = Currency();
    first.UpdateERContrib(true, Money(300), Money(60), Currency());
    EXPECT_EQ(first.ContribInfo().FERContrib, Money(40));
}

// The agency's money earned on Roth contributions is deposited as pre-tax
// money in the same fund, on the same date.
TEST_F(TSPAccumulatorsTest, RothAgencyMoneyLandsInThePreTaxCompanion)
{
    TBaseTSPLifeCycleFund* income = TSPLifeCycleFunds().ByID(3);
    TTSPFundRates flat;
    for (auto type : {tspG, tspF, tspC, tspS, tspI})
        flat.Add(type, 0);
    TPreRetireValues rothValues(&Home.Mgr);
    auto* roth = new TTSPLifeCycleRothAccum(&RothAct, &flat, &rothValues, income, 1);
    auto* preTax = new TTSPLifeCyclePreTaxAccum(&PreTaxAct, &flat, nullptr, income, 1);
    preTax->SetRothAccum(roth);
    TBaseTSPAccumulators list;
    list.Add(roth);
    list.Add(preTax);
    list.SetHasERContrib(true);
    EXPECT_EQ(list.GetERAllocations(), 2);
    list.Initialize(EncodeDate(2030, 1, 1));
    list.InitContribs({Money(100), Money(300)});
    list.UpdateERContrib(true, list.EEContrib(), Money(40), Currency());
    EXPECT_EQ(roth->ContribInfo().FERContrib, Money(10));
    EXPECT_EQ(preTax->ContribInfo().FERContrib, Money(30));

    list.ProcessNextDate(false, 14, EncodeDate(2030, 1, 15));
    EXPECT_EQ(roth->ContribInfo().FERBalance, Currency());
    EXPECT_EQ(roth->ContribInfo().FEEBalance, Money(100));
    EXPECT_EQ(preTax->ContribInfo().FERBalance, Money(40));
    EXPECT_EQ(preTax->ContribInfo().FEEBalance, Money(300));
    EXPECT_EQ(roth->PendingERDep(), Currency());
    EXPECT_EQ(list.GetBalanceByTaxType(tspattRoth), Money(100));
    EXPECT_EQ(list.GetBalanceByTaxType(tspattPreTax), Money(340));
    EXPECT_EQ(list.TotalTotalBalance(), Money(440));
    EXPECT_EQ(rothValues.ItemizedValues().Count(), 2);
    EXPECT_EQ(list.FindLifeCyclePreTaxByFund(income), preTax);
    EXPECT_EQ(list.FindLifeCyclePreTaxByFund(TSPLifeCycleFunds().ByID(2050)), nullptr);
    EXPECT_EQ(list.FindByClass<TTSPLifeCycleRothAccum>(), roth);
    EXPECT_EQ(list.FindByClass<TFedActAccum>(), nullptr);
}

TEST_F(TSPAccumulatorsTest, LoanPaymentsSplitByTaxTypeAndContributions)
{
    struct TCase
    {
        const char* What;
        double Payment;
        double PercentRoth;
        std::vector<std::pair<bool, double>> Accums;   // pre-tax?, employee contribution
        std::vector<double> Loans;
    };
    const TCase cases[] = {
        {"20 % Roth", 300, 20, {{false, 50}, {true, 100}}, {60, 240}},
        {"by contributions", 300, 20, {{false, 50}, {true, 100}, {true, 300}}, {60, 60, 180}},
        {"equal without contributions", 300, 20, {{false, 0}, {true, 0}, {true, 0}}, {60, 120, 120}},
        {"only those with contributions", 240, 0, {{true, 0}, {true, 100}, {true, 300}}, {0, 60, 180}},
        {"the last takes the rounding", 100, 0, {{true, 0}, {true, 0}, {true, 0}}, {33.33, 33.33, 33.34}},
        {"no Roth part", 300, 0, {{false, 50}, {true, 100}}, {0, 300}},
        {"all Roth", 300, 100, {{false, 50}, {true, 100}}, {300, 0}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        TBaseTSPAccumulators list;
        for (auto [preTax, contrib] : c.Accums)
        {
            TFedActAccum* accum = preTax ? static_cast<TFedActAccum*>(new TFedPreTaxActAccum(&PreTaxAct))
                                         : new TFedRothActAccum(&RothAct);
            accum->SetLoanPayment(Money(999));   // cleared first
            list.Add(accum);
            accum->InitContribs({Money(contrib), Money(contrib)});
        }
        list.InitLoanPayments(Money(c.Payment), c.PercentRoth);
        EXPECT_TRUE(list.HasLoan());
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list[i]->LoanPayment(), Money(c.Loans[static_cast<std::size_t>(i)])) << i;
    }
}

TEST_F(TSPAccumulatorsTest, LoanPaymentsNeedAnAccumulatorOfEachTaxType)
{
    TBaseTSPAccumulators list;
    list.Add(new TFedPreTaxActAccum(&PreTaxAct));
    try
    {
        list.InitLoanPayments(Money(300), 20);
        FAIL() << "no error";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to locate accumulators for TSP Roth Account for loan payments."));
    }
    list.InitLoanPayments(Money(300), 0);
    EXPECT_EQ(list[0]->LoanPayment(), Money(300));
    list.ClearLoanPayments();
    EXPECT_FALSE(list.HasLoan());
    EXPECT_EQ(list[0]->LoanPayment(), Currency());

    TBaseTSPAccumulators rothOnly;
    rothOnly.Add(new TFedRothActAccum(&RothAct));
    EXPECT_THROW(rothOnly.InitLoanPayments(Money(300), 20), Exception);   // the pre-tax part of 240
}

TEST_F(TSPAccumulatorsTest, CheckTextNamesAccumulatorsSharingValues)
{
    TPreRetireValues own(&Home.Mgr);
    TBaseTSPAccumulators list;
    list.Add(new TFedPreTaxActAccum(&PreTaxAct));
    list.Add(new TTSPLifeCycleRothAccum(&RothAct, &Rates, &own, nullptr, 1));
    list.Add(new TTSPLifeCyclePreTaxAccum(&PreTaxAct, &Rates, nullptr, nullptr, 1));
    EXPECT_EQ(list.MatchingPreRetireObjects(), QStringLiteral("Count: 3: TFedPreTaxActAccum 0 = 2; "));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.MatchingPreRetireObjects(), QStringLiteral("Count: 0: "));
}

}   // namespace
