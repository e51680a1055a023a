// The payout phase of a defined-contribution account: the monthly request
// by payout method and distribution start, survivor reductions, re-requests,
// the year-end RMD and transfer deposits.
#include "plans/accounts/DCAccount.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/rules/CentRounding.h"
#include "engine/rules/RMDCalc.h"
#include "plans/FundTypes.h"
#include "plans/accounts/tests/DBAccountFixture.h"
#include "plans/accounts/tests/PlanScriptSupport.h"
#include "plans/contrib/EEContrib.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

TEST(TDCPayoutGrowthTable, ABuildForAnotherRateGivesThatRatesTable)
{
    // The account builds its table after every calculation, mostly for the
    // rate the last one had; each build must leave the table a first build
    // for its rate gives.
    const std::vector<std::vector<double>> sequences = {{4, 6, 6}, {6, 4, 6}, {0, 5, 0}, {3, 3, 7.5, 3}, {5, -2, 5}};
    for (const std::vector<double>& rates : sequences)
    {
        TDCPayoutGrowth kept;
        for (const double rate : rates)
        {
            kept.Build(rate);
            TDCPayoutGrowth fresh;
            fresh.Build(rate);
            for (const bool leap : {false, true})
            {
                EXPECT_EQ(kept.DayFactor(leap), fresh.DayFactor(leap)) << rate;
                for (const int days : {1, 2, 30, 31, 365, 366, 400})
                    EXPECT_EQ(kept.Factor(days, leap), fresh.Factor(days, leap)) << rate << " " << days;
            }
        }
    }
}

// The client of the account tests retires at the end of May 2028 with
// 100,000 in a plan without contributions, the balance not growing before
// retirement.
class TDCAccountPayoutsTest : public ::testing::Test
{
protected:
    TDCAccountPayoutsTest()
    {
        RegisterPlanFundTypes();
        Act = std::make_unique<TDCAccount>(&Home.Mgr, Home.Client);
        auto plan = std::make_unique<TDCPlan>();
        plan->SetPlanID(7103);
        plan->SetFundClass(T401kFund::ClassRef());
        Act->SetPlan(std::move(plan));
        Act->SetActBalance(Currency(100000));
        Act->SetAccumROR(0);
    }

    static TDateTime MonthEnd(int aYear, int aMonth) { return EncodeDate(aYear, aMonth, DaysInAMonth(aYear, aMonth)); }

    // The request of the month ending aDate (the month before it the
    // previous one).
    Currency Request(TDateTime aDate, TRetireLivingStatus aStatus = rlsBothAlive)
    {
        TRetirePersonMonth month;
        Home.Client->InitPersonMonth(month, aDate, IncMonth(aDate + 1, -1) - 1);
        month.LivingStatus = aStatus;
        double taxable = 0;
        const Currency granted = Act->RequestFunds(month, taxable);
        EXPECT_DOUBLE_EQ(taxable, 1);
        return granted;
    }

    // Requests every month end from retirement (May 2028) to aLast; the
    // grants in order.
    std::vector<Currency> RequestThrough(int aYear, int aMonth, TRetireLivingStatus aStatus = rlsBothAlive)
    {
        std::vector<Currency> grants;
        for (TDateTime d = MonthEnd(2028, 5); d <= MonthEnd(aYear, aMonth); d = IncMonth(d + 1, 1) - 1)
            grants.push_back(Request(d, aStatus));
        return grants;
    }

    void StartAt(TDateTime aDate)
    {
        Act->SetDistStartMethod(sdsmDate);
        Act->SetDistStartValue(aDate);
    }

    TDBAccountHousehold Home;
    std::unique_ptr<TDCAccount> Act;
};

}   // namespace

TEST_F(TDCAccountPayoutsTest, AnAnnuityPaysFromTheDistributionStartNeverOnTheFirstRequest)
{
    Act->SetPayoutMethod(rpmAnnuitize);
    Act->SetPayoutROR(6);   // per 1,000 a month
    StartAt(MonthEnd(2028, 8));
    ASSERT_EQ(Act->RetireActBalance(), Currency(100000));
    const std::vector<Currency> grants = RequestThrough(2028, 12);
    // May (the first row), June, July, then from August on.
    const std::vector<Currency> expected{Currency(),    Currency(),    Currency(),    Currency(600),
                                         Currency(600), Currency(600), Currency(600), Currency(600)};
    EXPECT_EQ(grants, expected);
    EXPECT_EQ(Act->MonthlyValues().Last()->Balance(), Currency());
}

TEST_F(TDCAccountPayoutsTest, AnAmortizedPayoutStartsTheMonthAfterTheStartAFlatDollarOneInIt)
{
    StartAt(MonthEnd(2028, 8));
    Act->SetPayoutMethod(rpmAmortizeNoInflation);
    Act->SetPayoutROR(4);
    std::vector<Currency> grants = RequestThrough(2028, 10);
    ASSERT_EQ(grants.size(), 6u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(grants[i], Currency()) << "month " << i;
    EXPECT_GT(grants[4], Currency(300)) << "September";
    EXPECT_EQ(grants[5], grants[4]);
    EXPECT_EQ(grants[4], Act->Payment());

    // With inflation: the payment rises by the COLA in the retirement's
    // calendar month.
    Home.Client->SetRetireCOLA(3);
    StartAt(MonthEnd(2028, 5));
    Act->SetPayoutMethod(rpmAmortizeWithInflation);
    grants = RequestThrough(2029, 6);
    ASSERT_EQ(grants.size(), 14u);
    EXPECT_GT(grants[1], Currency(300));
    for (int i = 2; i <= 11; ++i)   // July 2028 to April 2029
        EXPECT_EQ(grants[i], grants[1]) << i;
    const Currency raised = RoundCurrencyToCents(Currency(grants[1].ToDouble() * 1.03));
    EXPECT_EQ(grants[12], raised) << "May 2029";
    EXPECT_EQ(grants[13], raised);

    StartAt(MonthEnd(2028, 8));
    Act->SetPayoutMethod(rpmDollarFlat);
    Act->SetPayoutDollar(Currency(1000));
    Act->ResetRequests();
    grants = RequestThrough(2028, 9);
    const std::vector<Currency> expected{Currency(), Currency(), Currency(), Currency(1000), Currency(1000)};
    EXPECT_EQ(grants, expected);
}

TEST_F(TDCAccountPayoutsTest, ADollarPayoutWithCOLARisesAfterTheFirstAnniversary)
{
    Home.Client->SetRetireCOLA(3);
    Act->SetPayoutMethod(rpmDollarCOLA);
    Act->SetPayoutDollar(Currency(1000));
    Act->SetPayoutROR(0);
    const std::vector<Currency> grants = RequestThrough(2030, 6);
    ASSERT_EQ(grants.size(), 26u);
    EXPECT_EQ(grants[0], Currency()) << "the first request";
    for (int i = 1; i <= 12; ++i)   // June 2028 to May 2029
        EXPECT_EQ(grants[i], Currency(1000)) << i;
    for (int i = 13; i <= 24; ++i)   // June 2029 to May 2030
        EXPECT_EQ(grants[i], Currency(1030)) << i;
    EXPECT_EQ(grants[25], Currency(1060.90)) << "June 2030";
}

TEST_F(TDCAccountPayoutsTest, PayoutsOnRequestGrantNothingMonthlyAndInterestKeepsThePrincipal)
{
    for (const TRetirePayoutMethod method : {rpmInterest, rpmAsNeeded, rpmOnlyRMD})
    {
        Act->SetPayoutMethod(method);
        Act->SetPayoutROR(6);
        for (const Currency granted : RequestThrough(2028, 12))
            EXPECT_EQ(granted, Currency()) << method;
    }
    // Interest only: what grew beyond the distributable balance, never more.
    const TDateTime december = MonthEnd(2028, 12);
    const Currency before = Act->MonthlyValues().ItemByDate(december)->Balance();
    ASSERT_GT(before, Currency(100000));
    Act->SetPayoutMethod(rpmInterest);
    RequestThrough(2028, 12);
    Currency balance;
    const Currency granted = Act->ReRequestFunds(rartRestrictedNeed, december, Currency(50000), 0, balance, nullptr);
    EXPECT_EQ(granted, before - Currency(100000));
    EXPECT_EQ(balance, Currency(100000));
    EXPECT_EQ(Act->ReRequestFunds(rartRestrictedNeed, december, Currency(50000), 0, balance, nullptr), Currency());
    EXPECT_EQ(balance, Currency(100000));
}

TEST_F(TDCAccountPayoutsTest, ReRequestsGrantNothingWhenTheAccountCannotPay)
{
    struct TCase
    {
        TRetirePayoutMethod Method;
        TDateTime Start;
        int Months;   // requests made from May 2028
    };
    const TDateTime late = MonthEnd(2029, 1);
    for (const TCase& c : {TCase{rpmAnnuitize, MonthEnd(2028, 5), 4}, TCase{rpmAsNeeded, late, 4},
                           TCase{rpmAsNeeded, MonthEnd(2028, 5), 1}})
    {
        Act->SetPayoutMethod(c.Method);
        Act->SetPayoutROR(5);
        StartAt(c.Start);
        Act->ResetRequests();
        for (int i = 0; i < c.Months; ++i)
            Request(IncMonth(MonthEnd(2028, 5) + 1, i) - 1);
        const TActRetireMonth* row = Act->MonthlyValues().Last();
        Currency balance(-1);
        EXPECT_EQ(Act->ReRequestFunds(rartUnrestrictedNeed, row->Date(), Currency(500), 0, balance, nullptr),
                  Currency())
            << c.Method << " " << c.Months;
        EXPECT_EQ(balance, row->Balance());
    }
    // A date without a month row: no balance.
    Currency balance(-1);
    EXPECT_EQ(Act->ReRequestFunds(rartUnrestrictedNeed, MonthEnd(2040, 1), Currency(500), 0, balance, nullptr),
              Currency());
    EXPECT_EQ(balance, Currency());
}

TEST_F(TDCAccountPayoutsTest, AnAnnuitysSurvivorReductionFollowsWhoSurvives)
{
    struct TCase
    {
        bool HasSpouse;
        TAnnuitySurvivorReduceMethod Reduce;
        TRetireLivingStatus Status;
        double Paid;
    };
    const std::vector<TCase> cases{
        {true, asrmOwnerDemise, rlsClientAlone, 600},  {true, asrmOwnerDemise, rlsSpouseAlone, 360},
        {true, asrmFirstDemise, rlsClientAlone, 360},  {true, asrmFirstDemise, rlsSpouseAlone, 360},
        {true, asrmFirstDemise, rlsBothAlive, 600},    {true, asrmNone, rlsSpouseAlone, 600},
        {false, asrmFirstDemise, rlsSpouseAlone, 600},
    };
    Act->SetPayoutMethod(rpmAnnuitize);
    Act->SetPayoutROR(6);
    Act->SetAnnuitySurvivorReduceValue(40);
    for (const TCase& c : cases)
    {
        Home.Client->SetHasSpouse(c.HasSpouse);
        Act->SetAnnuitySurvivorReduceMethod(c.Reduce);
        Act->ResetRequests();
        Request(MonthEnd(2028, 5));
        EXPECT_EQ(Request(MonthEnd(2028, 6), c.Status), Currency(c.Paid))
            << c.HasSpouse << " " << c.Reduce << " " << c.Status;
    }
}

// An older owner: the year's RMD is set in January from December's balance
// and taken at the year end unless paid before.
TEST_F(TDCAccountPayoutsTest, TheYearEndRMDIsPaidOnce)
{
    Home.Client->SetDOB(EncodeDate(1950, 5, 31));
    Home.Client->SetRetireAgeInt(78);
    Home.Client->SetRetireLifeExpectAgeData(95);
    Act->SetPayoutMethod(rpmAsNeeded);
    Act->SetPayoutROR(5);
    RequestThrough(2029, 12);
    const TActRetireMonths& months = Act->MonthlyValues();
    TRMDCalcClass rmd;
    TRetirePersonMonth january;
    Home.Client->InitPersonMonth(january, MonthEnd(2029, 1), MonthEnd(2028, 12));
    const Currency due = rmd.QuickCalcRMD(1950, january.EOYAge, months.ItemByDate(MonthEnd(2028, 12))->Balance());
    ASSERT_GT(due, Currency(1000));
    EXPECT_EQ(Act->RMDRemaining(), due);

    // Part of it on request, the rest at the year end.
    Currency balance;
    EXPECT_EQ(Act->ReRequestFunds(rartRMDRequirements, MonthEnd(2029, 6), Currency(1000), 0, balance, nullptr),
              Currency(1000));
    const Currency before = months.Last()->Balance();
    EXPECT_EQ(Act->GetEOYRMDDist(MonthEnd(2029, 12)), due - Currency(1000));
    EXPECT_EQ(months.Last()->Balance(), before - (due - Currency(1000)));
    EXPECT_EQ(months.Last()->Dist(rartEOYRMD), due - Currency(1000));

    // Nothing left: nothing paid, nothing changed.
    EXPECT_EQ(Act->GetEOYRMDDist(MonthEnd(2029, 12)), Currency());
    EXPECT_EQ(months.Last()->Balance(), before - (due - Currency(1000)));
    EXPECT_EQ(months.Last()->Dist(rartEOYRMD), due - Currency(1000));
}

TEST_F(TDCAccountPayoutsTest, AnUndefinedPayoutMethodFailsWithoutWritingTheMonth)
{
    Act->SetPayoutMethod(rpmTSPAnnuity);
    try
    {
        Request(MonthEnd(2028, 5));
        FAIL() << "no error";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"undefined"_s);
    }
    EXPECT_TRUE(Act->MonthlyValues().IsEmpty());
}

TEST_F(TDCAccountPayoutsTest, ATransferDepositJoinsTheBalanceOfItsMonthAndLater)
{
    Act->SetPayoutMethod(rpmAsNeeded);
    Act->SetPayoutROR(0);
    TDCAccount other(&Home.Mgr, Home.Client);

    // Before the first month (the account calculated): part of the opening
    // balance.
    ASSERT_EQ(Act->RetireActBalance(), Currency(100000));
    TRetireActTxs txs;
    TRetireActTx early(MonthEnd(2028, 5), true, &other, Act.get(), Currency(), Currency(2500));
    Act->DepositTransfer(early, txs, MonthEnd(2028, 5));
    ASSERT_EQ(txs.Count(), 1);
    RequestThrough(2028, 8);
    const TActRetireMonths& months = Act->MonthlyValues();
    EXPECT_EQ(months.First()->Balance(), Currency(102500));
    EXPECT_EQ(months.Last()->Balance(), Currency(102500)) << "counted once";

    // Into a month already made: that month and the later ones.
    TRetireActTx tx(MonthEnd(2028, 6), true, &other, Act.get(), Currency(), Currency(5000));
    Act->DepositTransfer(tx, txs, MonthEnd(2028, 6));
    EXPECT_EQ(months.ItemByDate(MonthEnd(2028, 5))->Balance(), Currency(102500));
    for (const TDateTime d : {MonthEnd(2028, 6), MonthEnd(2028, 7), MonthEnd(2028, 8)})
        EXPECT_EQ(months.ItemByDate(d)->Balance(), Currency(107500));

    // A transfer to another account is not this account's.
    TRetireActTx foreign(MonthEnd(2028, 7), true, Act.get(), &other, Currency(), Currency(900));
    Act->DepositTransfer(foreign, txs, MonthEnd(2028, 7));
    EXPECT_EQ(months.Last()->Balance(), Currency(107500));
}

TEST_F(TDCAccountPayoutsTest, DecemberPaysThePlansFee)
{
    auto plan = std::make_unique<TDCPlan>();
    plan->SetPlanID(7104);
    plan->SetFundClass(T401kFund::ClassRef());
    plan->AnnualPercentFee = 1;
    Act->SetPlan(std::move(plan));
    Act->SetPayoutMethod(rpmAsNeeded);
    Act->SetPayoutROR(0);
    RequestThrough(2028, 12);
    const TActRetireMonths& months = Act->MonthlyValues();
    // The balance grows by nothing and pays nothing: December's fee is 1 %
    // of November's balance.
    const Currency november = months.ItemByDate(MonthEnd(2028, 11))->Balance();
    EXPECT_EQ(months.ItemByDate(MonthEnd(2028, 11))->Fee(), Currency());
    const Currency fee = RoundCurrencyToCents(Currency(november.ToDouble() * 0.01));
    EXPECT_GT(fee, Currency(900));
    EXPECT_EQ(months.ItemByDate(MonthEnd(2028, 12))->Fee(), fee);
    EXPECT_EQ(months.Last()->Balance(), november - fee);
}

TEST_F(TDCAccountPayoutsTest, DecemberPaysTheFeeTheFeeFunctionOrElseThePlanGives)
{
    struct Case
    {
        const char* what;
        double planFee;
        bool withFunction;
        double functionFee;
        double expectedPercent;
    };
    const Case cases[] = {
        {"the plan's fee", 1, false, 0, 1},
        {"no fee anywhere", 0, false, 0, 0},
        {"the function's fee over a plan without one", 0, true, 2, 2},
        {"the function's fee over the plan's", 1, true, 0.5, 0.5},
        {"a function of no fee over the plan's", 1, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Act = std::make_unique<TDCAccount>(&Home.Mgr, Home.Client);
        Act->SetActBalance(Currency(100000));
        Act->SetAccumROR(0);
        auto plan = std::make_unique<TDCPlan>();
        plan->SetPlanID(7104);
        plan->SetFundClass(T401kFund::ClassRef());
        plan->AnnualPercentFee = c.planFee;
        Act->SetPlan(std::move(plan));
        Act->SetPayoutMethod(rpmAsNeeded);
        Act->SetPayoutROR(0);
        std::vector<TDateTime> asked;
        if (c.withFunction)
            Act->SetPayoutFeeFunc([&asked, fee = c.functionFee](TDateTime aDate) {
                asked.push_back(aDate);
                return fee;
            });
        RequestThrough(2028, 12);
        const TActRetireMonths& months = Act->MonthlyValues();
        for (int i = 0; i + 1 < months.Count(); ++i)
            EXPECT_EQ(months.Items(i)->Fee(), Currency()) << DateToStr(months.Items(i)->Date()).toStdString();
        const Currency november = months.ItemByDate(MonthEnd(2028, 11))->Balance();
        const Currency fee = RoundCurrencyToCents(Currency(november.ToDouble() * c.expectedPercent / 100));
        EXPECT_EQ(months.ItemByDate(MonthEnd(2028, 12))->Fee(), fee);
        EXPECT_EQ(months.Last()->Balance(), november - fee);
        // The function is asked for December alone.
        if (c.withFunction)
        {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked.front(), MonthEnd(2028, 12));
        }
    }
}

// A plan script may change each month's grant and balance.
TEST_F(TDCAccountPayoutsTest, TheAfterRequestScriptAdjustsGrantAndBalance)
{
    auto plan = std::make_unique<TDCPlan>();
    plan->SetPlanID(7105);
    plan->SetFundClass(T401kFund::ClassRef());
    AddPlanScript(*plan, cpcAfterRequestFunds, uR"(
var
  Date, Requested, Granted, Balance, Status, YearsRetired, aCurrAge;

procedure Calculate;
begin
  Granted := Granted / 2 + 0.004;
  Balance := Balance + 10;
end;

begin
end.
)"_s);
    plan->InitializePlan();
    Act->SetPlan(std::move(plan));
    Act->SetPayoutMethod(rpmDollarFlat);
    Act->SetPayoutDollar(Currency(1000));
    Act->SetPayoutROR(0);
    const std::vector<Currency> grants = RequestThrough(2028, 7);
    EXPECT_TRUE(Act->ScriptErrors().isEmpty()) << Act->ScriptErrors().join(u"; "_s).toStdString();
    const std::vector<Currency> expected{Currency(), Currency(500), Currency(500)};
    EXPECT_EQ(grants, expected);
    const TActRetireMonths& months = Act->MonthlyValues();
    EXPECT_EQ(months.Last()->Dist(rartRequired), Currency(500));
    // 100,000 + 10, then each month 1,000 less (the script's grant is only
    // recorded) and 10 more.
    EXPECT_EQ(months.ItemByDate(MonthEnd(2028, 5))->Balance(), Currency(100010));
    EXPECT_EQ(months.ItemByDate(MonthEnd(2028, 6))->Balance(), Currency(99020));
    EXPECT_EQ(months.Last()->Balance(), Currency(98030));
}

// A percent of the account pays its share of each month's balance after
// growth; a market-responsive payout is offered for no horizon and
// allocation so far and pays nothing.
TEST_F(TDCAccountPayoutsTest, PercentOfTheAccountAndMarketResponsivePayouts)
{
    Act->SetPayoutMethod(rpmPercentOfAct);
    Act->SetPayoutPercent(1.5);
    Act->SetPayoutROR(6);
    const std::vector<Currency> grants = RequestThrough(2028, 9);
    const TActRetireMonths& months = Act->MonthlyValues();
    ASSERT_EQ(months.Count(), 5);
    EXPECT_EQ(grants[0], Currency());
    for (int i = 1; i < months.Count(); ++i)
    {
        const TActRetireMonth* before = months[i - 1];
        const TActRetireMonth* row = months[i];
        EXPECT_EQ(row->Interest(),
                  RoundCurrencyToCents(Currency(before->Balance().ToDouble() * (row->MonthlyRate() - 1))));
        const Currency grown = before->Balance() + row->Interest();
        EXPECT_EQ(grants[i], RoundCurrencyToCents(Currency(grown.ToDouble() * 0.015))) << i;
        EXPECT_EQ(row->Balance(), grown - grants[i]);
        EXPECT_EQ(row->Dist(rartRequired), grants[i]);
    }
    EXPECT_TRUE(Act->GetHasBalance());

    Act->SetPayoutMethod(rpmMarketResponsive);
    for (const Currency granted : RequestThrough(2029, 3))
        EXPECT_EQ(granted, Currency());
    EXPECT_EQ(Act->Payment(), Currency());
    EXPECT_EQ(Act->MarketResponsiveStartYear(), 2028);
}

TEST_F(TDCAccountPayoutsTest, APayoutRateFunctionGrowsEachMonthAndIsGivenTheOwnersRetirementDate)
{
    // The request asks the owner's retirement date once for the month; the
    // rate function must still get it, as it is when the month is asked
    // (a later retirement moves it), with the month's own period.
    struct TAsked
    {
        TDateTime Start, End, RetireDate;
    };
    std::vector<TAsked> asked;
    Act->SetPayoutMethod(rpmAsNeeded);
    Act->SetPayoutRateFunc([&asked](TDateTime aStart, TDateTime aEnd, TDateTime aRetireDate) {
        asked.push_back({aStart, aEnd, aRetireDate});
        return aEnd > EncodeDate(2029, 12, 31) ? 1.002 : 1.004;
    });
    struct TCase
    {
        int RetireAge;
        int FirstYear;
    };
    for (const TCase c : {TCase{62, 2028}, TCase{63, 2029}})
    {
        Home.Client->SetRetireAgeInt(c.RetireAge);
        Act->Invalidate();
        Act->ResetRequests();
        asked.clear();
        const TDateTime retireDate = MonthEnd(c.FirstYear, 5);
        ASSERT_EQ(Home.Client->RetireDate(), retireDate) << c.RetireAge;
        std::vector<TDateTime> dates;
        for (TDateTime d = retireDate; d <= MonthEnd(2030, 3); d = IncMonth(d + 1, 1) - 1)
        {
            TRetirePersonMonth month;
            Home.Client->InitPersonMonth(month, d, IncMonth(d + 1, -1) - 1);
            double taxable = 0;
            Act->RequestFunds(month, taxable);
            dates.push_back(d);
        }
        // The first month opens the records without growth; every later one
        // asks the function once for its period.
        ASSERT_EQ(asked.size(), dates.size() - 1) << c.RetireAge;
        const TActRetireMonths& rows = Act->MonthlyValues();
        ASSERT_EQ(rows.Count(), static_cast<int>(dates.size())) << c.RetireAge;
        for (std::size_t i = 0; i < asked.size(); ++i)
        {
            EXPECT_EQ(asked[i].Start, dates[i]) << c.RetireAge << " " << i;
            EXPECT_EQ(asked[i].End, dates[i + 1]) << c.RetireAge << " " << i;
            EXPECT_EQ(asked[i].RetireDate, retireDate) << c.RetireAge << " " << i;
            const TActRetireMonth* row = rows[static_cast<int>(i) + 1];
            const double rate = dates[i + 1] > EncodeDate(2029, 12, 31) ? 1.002 : 1.004;
            EXPECT_EQ(row->MonthlyRate(), rate) << c.RetireAge << " " << i;
            EXPECT_EQ(row->Interest(), CentRounding::RoundToCents(static_cast<long double>(rate - 1) *
                                                                  rows[static_cast<int>(i)]->Balance().ToExtended()))
                << c.RetireAge << " " << i;
        }
    }
}
