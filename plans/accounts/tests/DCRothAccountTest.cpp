// The Roth part of a defined-contribution account: when it is active, the
// share of the maximum it takes beside the pre-tax part, the annual limit
// the two share, and the one calculation and change notice of both.
#include "plans/accounts/DCRothAccount.h"

#include "core/DateRoutines.h"
#include "core/types/Fields.h"
#include "engine/accounts/CashCalcRetireBalance.h"
#include "engine/accounts/RetireFundTypes.h"
#include "plans/FundTypes.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/tests/DBAccountFixture.h"
#include "plans/accounts/tests/DCAccountFixture.h"
#include "plans/contrib/EEContrib.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// A 401(k) plan without employer money, its employee limit aLimit a year.
std::unique_ptr<TDCPlan> DCRothTestPlan(bool aRoth, Currency aLimit)
{
    auto plan = DCAccountTestPlan(aRoth, false);
    DCAccountTestLimit(*plan, aLimit);
    return plan;
}

// The account tests' household; the client paid 2,000 a month until the
// end of May 2028.
class TDCRothAccountTest : public ::testing::Test
{
protected:
    TDCRothAccountTest()
    {
        RegisterPlanFundTypes();
        Home.Client->SetPayrollIncome(Currency(2000));
        Home.Client->SetPayPerYear(12);
        Home.Client->SetRaises(0);
    }

    std::unique_ptr<TDCAccount> NewAccount(std::unique_ptr<TDCPlan> aPlan)
    {
        auto act = std::make_unique<TDCAccount>(&Home.Mgr, Home.Client);
        act->SetPlan(std::move(aPlan));
        return act;
    }

    // The paychecks with deposits by calendar year.
    static std::map<int, int> PaychecksByYear(const TCashCalcRetireBalance& aCalc)
    {
        std::map<int, int> counts;
        for (int i = 1; i < aCalc.DateCount(); ++i)
            if (aCalc.Dates(i).HasDeposit)
                ++counts[aCalc.Dates(i).Year];
        return counts;
    }

    TDBAccountHousehold Home;
};

}   // namespace

TEST_F(TDCRothAccountTest, APlanWithoutARothPartMakesNoRothContribution)
{
    for (const bool planHasRoth : {false, true})
    {
        auto act = NewAccount(DCRothTestPlan(planHasRoth, Currency(100000)));
        act->SetAllowRothAct(true);
        act->SetElectivePercent(5);
        act->RothAct().SetElectivePercent(5);
        const Currency preTax = act->RetireActBalance();
        EXPECT_EQ(act->RothAct().GetActive(), planHasRoth);
        int checks = 0;
        for (const auto& [year, count] : PaychecksByYear(act->BalanceCalc()))
            checks += count;
        ASSERT_GT(checks, 20);
        EXPECT_EQ(preTax, Currency(100) * checks) << "5 % of 2,000 a paycheck";
        EXPECT_EQ(act->RothAct().RetireBalance(), planHasRoth ? Currency(100) * checks : Currency());
    }
    // The agent may refuse the plan's Roth part: nothing is left of what it
    // held before.
    auto act = NewAccount(DCRothTestPlan(true, Currency(100000)));
    act->RothAct().SetElectivePercent(5);
    ASSERT_GT(act->RothAct().RetireBalance(), Currency());
    act->SetAllowRothAct(false);
    EXPECT_FALSE(act->RothAct().GetActive());
    EXPECT_EQ(act->RothAct().RetireBalance(), Currency());
    EXPECT_FALSE(act->Dirty());
    EXPECT_FALSE(act->RothAct().Dirty());
}

TEST_F(TDCRothAccountTest, BothPartsOnTheMaximumSplitItByThePreTaxShare)
{
    auto act = NewAccount(DCRothTestPlan(true, Currency(12000)));
    act->SetContribMethod(radmMaximum);
    act->RothAct().SetContribMethod(radmMaximum);
    act->SetPreTaxPercentOfMax(70);
    EXPECT_DOUBLE_EQ(act->RothAct().RothPercentOfMax(), 30);
    EXPECT_TRUE(act->RequiresPreTaxPercentOfMax());

    const Currency preTax = act->RetireActBalance();
    int checks = 0;
    for (const auto& [year, count] : PaychecksByYear(act->BalanceCalc()))
        checks += count;
    // 12,000 a year over 12 paychecks: 700 pre-tax and 300 Roth each.
    EXPECT_EQ(preTax, Currency(700) * checks);
    EXPECT_EQ(act->RothAct().RetireBalance(), Currency(300) * checks);

    act->SetContribMethod(radmPercentOfPay);
    EXPECT_DOUBLE_EQ(act->RothAct().RothPercentOfMax(), 100);
    EXPECT_FALSE(act->RequiresPreTaxPercentOfMax());
}

// 10 % pre-tax and 10 % Roth of 2,000 a month ask 400 a paycheck; the
// plan's 3,000 a year holds for the two together.
TEST_F(TDCRothAccountTest, PreTaxAndRothShareTheAnnualLimit)
{
    auto act = NewAccount(DCRothTestPlan(true, Currency(3000)));
    act->SetElectivePercent(10);
    act->RothAct().SetElectivePercent(10);
    const Currency total = act->RetireActBalance() + act->RothAct().RetireBalance();
    Currency expected;
    for (const auto& [year, count] : PaychecksByYear(act->BalanceCalc()))
        expected += std::min(Currency(400) * count, Currency(3000));
    EXPECT_EQ(total, expected);
    EXPECT_LT(expected, Currency(400) * 20) << "the limit binds in a full year";
}

TEST_F(TDCRothAccountTest, TheRothPartsCalculateIsTheWholeAccounts)
{
    auto act = NewAccount(DCRothTestPlan(true, Currency(100000)));
    act->SetElectivePercent(5);
    act->Calculate();
    act->SetActBalance(Currency(5000));
    ASSERT_TRUE(act->Dirty());
    act->RothAct().Calculate();
    EXPECT_FALSE(act->Dirty());
    EXPECT_FALSE(act->RothAct().Dirty());
    // The same as a fresh account with the new balance calculates.
    auto fresh = NewAccount(DCRothTestPlan(true, Currency(100000)));
    fresh->SetElectivePercent(5);
    fresh->SetActBalance(Currency(5000));
    EXPECT_EQ(TDCAccount::Fields().Find(u"RetireActBalance"_s)->Get(act.get()).ToMoney(), fresh->RetireActBalance());
    EXPECT_GT(fresh->RetireActBalance(), Currency(5000));
}

TEST_F(TDCRothAccountTest, EveryRothSettingMarksTheAccountChanged)
{
    auto act = NewAccount(DCRothTestPlan(true, Currency(100000)));
    const std::vector<std::function<void(TDCRothAccount&)>> changes{
        [](TDCRothAccount& r) { r.SetActBalance(Currency(10)); },
        [](TDCRothAccount& r) { r.SetAccumROR(4); },
        [](TDCRothAccount& r) { r.SetElectivePercent(3); },
        [](TDCRothAccount& r) { r.SetElectiveDollar(Currency(50)); },
        [](TDCRothAccount& r) { r.SetContribMethod(radmDollar); },
        [](TDCRothAccount& r) { r.SetHasLoan(true); },
        [](TDCRothAccount& r) { r.SetLoanPayment(Currency(25)); },
        [](TDCRothAccount& r) { r.IncInfo().SetMethod(sadimIncContribPercent); },
    };
    for (size_t i = 0; i < changes.size(); ++i)
    {
        act->Calculate();
        ASSERT_FALSE(act->Dirty());
        changes[i](act->RothAct());
        EXPECT_TRUE(act->Dirty()) << "change " << i;
    }
    // The pre-tax share of the maximum reaches the Roth part too.
    act->Calculate();
    act->SetPreTaxPercentOfMax(60);
    EXPECT_TRUE(act->RothAct().Dirty());
}
