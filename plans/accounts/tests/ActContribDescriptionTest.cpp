// The one-sentence description of an account's employee contributions.
#include "plans/ActContribDescription.h"

#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/SavingsAct.h"
#include "plans/FundTypes.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/tests/DBAccountFixture.h"
#include "plans/accounts/tests/DCAccountFixture.h"
#include "plans/contrib/EEContrib.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class ActContribDescription : public ::testing::Test
{
protected:
    ActContribDescription() { RegisterPlanFundTypes(); }

    std::unique_ptr<TDCAccount> Account(bool aRoth)
    {
        auto act = std::make_unique<TDCAccount>(&Home.Mgr, Home.Client);
        act->SetPlan(DCAccountTestPlan(aRoth, false));
        return act;
    }

    TDBAccountHousehold Home;
};

// The summary alone decides the sentence.
TEST(ActContribSentence, FromTheSummary)
{
    struct TCase
    {
        const char* Name;
        TRetireActDepMethod Method;
        double Value;
        double Mandatory;
        std::function<void(TContribSummary&)> Setup;
        const char16_t* Expected;
    };
    const TCase cases[] = {
        {"percent", radmPercentOfPay, 6, 0,
         [](TContribSummary& s) {
             s.ContribMethod = radmPercentOfPay;
             s.PercentContrib = 6;
         },
         u"Contributes 6% of gross pay."},
        {"dollars", radmDollar, 250, 0,
         [](TContribSummary& s) {
             s.ContribMethod = radmDollar;
             s.DollarContrib = Currency(250);
         },
         u"Contributes $250 per paycheck."},
        {"nothing", radmPercentOfPay, 0, 0, [](TContribSummary& s) { s.ContribMethod = radmPercentOfPay; },
         u"No contributions are made."},
        {"a change in a year", radmPercentOfPay, 6, 0,
         [](TContribSummary& s) {
             s.Years = 1;
             s.ContribMethod = radmPercentOfPay;
             s.PercentContrib = 8;
         },
         u"Contributes 6% of gross pay, and in a year increase the contributions to 8% of pay."},
        {"a change in 2.5 years, lower", radmPercentOfPay, 6, 0,
         [](TContribSummary& s) {
             s.Years = 2.5;
             s.ContribMethod = radmPercentOfPay;
             s.PercentContrib = 4;
         },
         u"Contributes 6% of gross pay, and in 2.5 years decrease the contributions to 4% of pay."},
        {"a change to 0", radmPercentOfPay, 6, 0,
         [](TContribSummary& s) {
             s.Years = 3;
             s.ContribMethod = radmPercentOfPay;
         },
         u"Contributes 6% of gross pay, and in 3 years."},
        {"dollars to the maximum", radmDollar, 300, 0,
         [](TContribSummary& s) {
             s.Years = 2;
             s.ContribMethod = radmMaximum;
             s.IncMethod = sadimIncContribValue;
             s.IncDollar = 10;
             s.IncYears = 3;
         },
         u"Contributes $300 per paycheck, and in 2 years change the contribution to the maximum allowable "
         u"contribution."},
        {"percent increases with each raise", radmPercentOfPay, 5, 0,
         [](TContribSummary& s) {
             s.ContribMethod = radmPercentOfPay;
             s.PercentContrib = 5;
             s.IncMethod = sadimIncContribValue;
             s.IncPercent = 1;
             s.IncLimitMethod = 1;
         },
         u"Contributes 5% of gross pay and increases the value of the contribution by 1% with each raise."},
        {"dollar increases, next 3 raises, capped", radmDollar, 200, 0,
         [](TContribSummary& s) {
             s.ContribMethod = radmDollar;
             s.DollarContrib = Currency(200);
             s.IncMethod = sadimIncContribValue;
             s.IncDollar = 25;
             s.IncYears = 3;
             s.HasMaxContrib = true;
             s.MaxContrib = 400;
         },
         u"Contributes $200 per paycheck and increases the value of the contribution by $25 per paycheck with "
         u"the next 3 raises. The contribution will not exceed $400."},
        {"compound increase after a change", radmPercentOfPay, 4, 0,
         [](TContribSummary& s) {
             s.Years = 1;
             s.ContribMethod = radmPercentOfPay;
             s.PercentContrib = 6;
             s.IncMethod = sadimIncContribPercent;
             s.IncPercentage = 10;
             s.IncYears = 1;
         },
         u"Contributes 4% of gross pay, and in a year increase the contributions to 6% of pay, then increases "
         u"the contribution by 10% with the next raise."},
        {"mandatory and elective", radmPercentOfPay, 3, 5,
         [](TContribSummary& s) {
             s.ContribMethod = radmPercentOfPay;
             s.PercentContrib = 3;
         },
         u"Contributes a mandatory 5%, and an additional elective 3% of gross pay."},
        {"mandatory and the maximum", radmMaximum, 0, 5, [](TContribSummary& s) { s.ContribMethod = radmMaximum; },
         u"Contributes a mandatory 5% and the maximum allowable contribution."},
        {"pre-tax maximum, Roth not", radmMaximum, 100, 0,
         [](TContribSummary& s) {
             s.ContribMethod = radmMaximum;
             s.HasRoth = true;
             s.IsPreTaxAct = true;
             s.PreTaxPercentOfMax = 100;
         },
         u"Contributes the maximum allowable contribution (after Roth contributions)."},
        {"Roth maximum, pre-tax not", radmMaximum, 100, 0,
         [](TContribSummary& s) {
             s.ContribMethod = radmMaximum;
             s.HasRoth = true;
             s.PreTaxPercentOfMax = 100;
         },
         u"Contributes the maximum allowable contribution (after pre-tax contributions)."},
        {"both at the maximum, split", radmMaximum, 60, 0,
         [](TContribSummary& s) {
             s.ContribMethod = radmMaximum;
             s.HasRoth = true;
             s.IsPreTaxAct = false;
             s.PartnerUsesMax = true;
             s.PreTaxPercentOfMax = 60;
         },
         u"Contributes 40% of the maximum allowable contribution."},
    };
    for (const TCase& c : cases)
    {
        TContribSummary s;
        c.Setup(s);
        EXPECT_EQ(DescribeContribution(c.Method, s, c.Value, c.Mandatory), QString::fromUtf16(c.Expected)) << c.Name;
    }
}

TEST_F(ActContribDescription, ADefinedContributionAccountWithAScheduledChange)
{
    auto act = Account(false);
    act->SetContribMethod(radmPercentOfPay);
    act->SetElectivePercent(6);
    act->IncInfo().SetMethod(sadimCustomize);
    act->CustomContribChanges().SetChangeEventType(ccetYears);
    TContribChangeEvent* e = act->CustomContribChanges().Events().Add();
    e->SetYears(3);
    e->SetContribMethod(radmPercentOfPay);
    e->SetPercentContrib(8);
    EXPECT_EQ(GetActContribDescription(act.get()),
              u"Contributes 6% of gross pay, and in 3 years increase the contributions to 8% of pay."_s);
}

TEST_F(ActContribDescription, TheRothPartOfAPlan)
{
    auto act = Account(true);
    act->SetContribMethod(radmMaximum);
    act->RothAct().SetContribMethod(radmDollar);
    act->RothAct().SetElectiveDollar(Currency(150));
    EXPECT_EQ(GetActContribDescription(&act->RothAct()), u"Contributes $150 per paycheck."_s);
    EXPECT_EQ(GetActContribDescription(act.get()),
              u"Contributes the maximum allowable contribution (after Roth contributions)."_s);
}

TEST_F(ActContribDescription, AnAccountWithoutContributionsHasNone)
{
    TLumpSumAct lumpSum(&Home.Mgr, Currency(1000), 0, 70, lstClientAge, u"Sale"_s, 1, nullptr);
    EXPECT_EQ(GetActContribDescription(&lumpSum), QString());
    EXPECT_EQ(GetActContribDescription(nullptr), QString());
    TContribSummary s;
    EXPECT_THROW(GetContribSummary(&lumpSum, s), Exception);
}

// A savings account is described from its own deposits and their yearly
// increase.
TEST_F(ActContribDescription, ASavingsAccountFromItsDeposits)
{
    TSavingsActValues values;
    values.DepType = radmDollar;
    values.DepPerYear = 12;
    values.DepValue = 400;
    TSavingsAct savings(&Home.Mgr, values);
    EXPECT_EQ(GetActContribDescription(&savings), u"Contributes $400 per paycheck."_s);
    savings.DepositInc().SetMethod(sadimIncContribValue);
    savings.DepositInc().SetIncDollar(Currency(20));
    savings.DepositInc().SetIncYears(2);
    EXPECT_EQ(GetActContribDescription(&savings),
              u"Contributes $400 per paycheck and increases the value of the contribution by $20 per paycheck "
              u"with the next 2 raises."_s);
    savings.SetDepType(radmPercentOfPay);
    savings.SetDepPercent(0);
    savings.DepositInc().SetMethod(sadimNone);
    EXPECT_EQ(GetActContribDescription(&savings), u"No contributions are made."_s);
}

}   // namespace
