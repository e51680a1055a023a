// The defined-contribution account before retirement: its settings'
// change rule, contributions per paycheck under the plan's employee and
// employer models and the annual limits, a long projection checked against
// a computation here, and the Roth part sharing the limits.
#include "plans/accounts/DCAccount.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Fields.h"
#include "engine/accounts/CashCalcRetireBalance.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/rules/RetireCalcSettings.h"
#include "plans/FundTypes.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/tests/DBAccountFixture.h"
#include "plans/accounts/tests/DCAccountFixture.h"
#include "plans/accounts/tests/PlanScriptSupport.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/EEContrib.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The household of the account tests (today 15 June 2026), with the client
// paid 2,000 every two weeks (52,000 a year), no raises.
class TDCAccountTest : public ::testing::Test
{
protected:
    TDCAccountTest()
    {
        RegisterPlanFundTypes();
        Client().SetPayrollIncome(Currency(2000));
        Client().SetPayPerYear(26);
        Client().SetRaises(0);
    }

    TRetirePerson& Client() { return *Home.Client; }

    std::unique_ptr<TDCAccount> NewAccount(std::unique_ptr<TDCPlan> aPlan)
    {
        auto act = std::make_unique<TDCAccount>(&Home.Mgr, Home.Client);
        act->SetPlan(std::move(aPlan));
        return act;
    }

    TDBAccountHousehold Home;
};

}   // namespace

TEST_F(TDCAccountTest, SettersKeepTheirRangesAndIgnoreTinyChanges)
{
    auto act = NewAccount(DCAccountTestPlan(false));
    struct TCase
    {
        double Set;
        double Stored;
    };
    for (const TCase& c : {TCase{-5, 0}, TCase{150, 100}, TCase{40, 40}})
    {
        act->SetAnnuitySurvivorReduceValue(c.Set);
        EXPECT_DOUBLE_EQ(act->OwnAnnuitySurvivorReduceValue(), c.Stored) << c.Set;
    }

    act->SetElectiveDollar(Currency(250));
    act->Calculate();
    ASSERT_FALSE(act->Dirty());
    act->SetElectiveDollar(Currency(250.009));
    EXPECT_FALSE(act->Dirty()) << "a change within a cent is no change";
    EXPECT_EQ(act->ElectiveDollar(), Currency(250));
    act->SetElectiveDollar(Currency(250.02));
    EXPECT_TRUE(act->Dirty());
}

TEST_F(TDCAccountTest, ContributionValueAndTextFollowTheMethod)
{
    auto act = NewAccount(DCAccountTestPlan(false));
    act->SetElectivePercent(6.125);
    act->SetElectiveDollar(Currency(1234.5));
    struct TCase
    {
        TRetireActDepMethod Method;
        bool HasContrib;
        QString Pic;
        double Value;
    };
    for (const TCase& c : {TCase{radmPercentOfPay, true, u"6.125%"_s, 6.125},
                           TCase{radmDollar, true, u"$1,234.50"_s, 1234.5}, TCase{radmMaximum, true, u"Maximum"_s, 0}})
    {
        act->SetContribMethod(c.Method);
        EXPECT_EQ(act->HasContrib(), c.HasContrib) << c.Method;
        EXPECT_EQ(act->ContribValuePic(), c.Pic) << c.Method;
        EXPECT_DOUBLE_EQ(act->ContribValue(), c.Value) << c.Method;
    }

    // On the maximum, setting the value changes nothing.
    act->Calculate();
    act->SetContribValue(9);
    EXPECT_FALSE(act->Dirty());
    EXPECT_DOUBLE_EQ(act->ElectivePercent(), 6.125);
    EXPECT_EQ(act->ElectiveDollar(), Currency(1234.5));

    act->SetContribMethod(radmDollar);
    act->SetContribValue(99.123456);
    EXPECT_EQ(act->ElectiveDollar(), Currency(99.1235));
    act->SetContribMethod(radmPercentOfPay);
    act->SetContribValue(7);
    EXPECT_DOUBLE_EQ(act->ElectivePercent(), 7);
}

// Thirty years of biweekly pay: every paycheck deposits 6 % of pay and a
// 50 % match, and the balance grows by the daily factor between dates. The
// expected balance is computed here from the schedule's dates and pay.
TEST_F(TDCAccountTest, ThirtyYearsOfBiweeklyPayMatchAComputationByPaycheck)
{
    Client().SetDOB(EncodeDate(1970, 5, 31));
    Client().SetRetireAgeInt(86);   // the end of May 2056: thirty years
    Client().SetRetireMonth(5);
    Client().SetRetireLifeExpectAgeData(95);
    for (const double rate : {0.0, 6.0})
    {
        auto act = NewAccount(DCAccountTestPlan(false));
        act->SetElectivePercent(6);
        act->SetActBalance(Currency(10000));
        act->SetAccumROR(rate);
        const Currency result = act->RetireActBalance();

        const TCashCalcRetireBalance& calc = act->BalanceCalc();
        ASSERT_GT(calc.DateCount(), 26 * 30) << "a paycheck every two weeks for thirty years";
        long double balance = 10000;
        long double contributed = 0;
        const long double day365 = std::pow(1 + rate / 100.0L, 1.0L / 365);
        const long double day366 = std::pow(1 + rate / 100.0L, 1.0L / 366);
        for (int i = 1; i < calc.DateCount(); ++i)
        {
            const TAccumDate& d = calc.Dates(i);
            balance *= std::pow(d.IsLeapYear ? day366 : day365, d.Days);
            if (d.HasDeposit)
            {
                const long double ee = RoundMoney(d.Salary.ToDouble() * 0.06);
                contributed += ee + RoundMoney(static_cast<double>(ee) * 0.5);
                balance += ee + RoundMoney(static_cast<double>(ee) * 0.5);
            }
        }
        if (rate == 0)
            EXPECT_EQ(result, Currency(static_cast<double>(10000 + contributed)));
        else
            // Each step rounds to cents: the two ways agree within a dollar
            // or two over 780 paychecks.
            EXPECT_NEAR(result.ToDouble(), static_cast<double>(balance), 2.0);
        EXPECT_GT(contributed, 30 * 3120 * 1.5 * 0.95) << "3,120 a year with its match";
    }
}

TEST_F(TDCAccountTest, APlanWithoutElectiveDeferralsStillTakesItsMandatoryContribution)
{
    auto plan = DCAccountTestPlan(false, false);
    plan->EEContrib().SetAllowElective(false);
    plan->EEContrib().SetMandatory(true);
    plan->EEContrib().SetPreTaxMethod(ptmPercent);
    plan->EEContrib().SetPreTaxPercent(3);
    auto act = NewAccount(std::move(plan));
    act->SetElectivePercent(10);

    const TCashCalcRetireBalance& calc = [&]() -> const TCashCalcRetireBalance& {
        act->Calculate();
        return act->BalanceCalc();
    }();
    Currency expected;
    for (int i = 1; i < calc.DateCount(); ++i)
        if (calc.Dates(i).HasDeposit)
            expected += RoundCurrencyToCents(Currency(calc.Dates(i).Salary.ToDouble() * 0.03));
    EXPECT_GT(expected, Currency());
    EXPECT_EQ(act->RetireActBalance(), expected) << "3 % mandatory, nothing of the 10 % elective";
    EXPECT_DOUBLE_EQ(act->MandatoryPercent(), 3);
}

// Monthly pay of 2,000 and 10 % deferred: 2,400 a full year. A limit that
// cuts the December deferral by a dollar is no notable excess; a cent more
// is, noted once, with the date of that paycheck.
TEST_F(TDCAccountTest, ExceedingTheLimitIsNotedOnceOnlyBeyondADollar)
{
    Client().SetPayPerYear(12);
    struct TCase
    {
        double Limit;
        bool Noted;
    };
    for (const TCase& c : {TCase{2399, false}, TCase{2398.99, true}, TCase{1000, true}})
    {
        auto plan = DCAccountTestPlan(false);
        DCAccountTestLimit(*plan, Currency(c.Limit));
        auto act = NewAccount(std::move(plan));
        act->SetElectivePercent(10);
        act->Calculate();
        EXPECT_EQ(act->HasNotation(DC_EXCEED_CONTRIB_LIMITS), c.Noted) << c.Limit;
        int notes = 0;
        for (const auto& note : act->Notations())
            notes += note.ID == DC_EXCEED_CONTRIB_LIMITS ? 1 : 0;
        EXPECT_EQ(notes, c.Noted ? 1 : 0);
        if (!c.Noted)
            continue;
        // The first paycheck whose deferral the limit cuts by more than 1.00.
        const TCashCalcRetireBalance& calc = act->BalanceCalc();
        Currency ytd;
        Word year = 0;
        TDateTime first = 0;
        for (int i = 1; i < calc.DateCount() && first == 0; ++i)
        {
            const TAccumDate& d = calc.Dates(i);
            if (!d.HasDeposit)
                continue;
            if (d.Year != year)
            {
                year = d.Year;
                ytd = Currency();
            }
            const Currency wanted(200);
            const Currency allowed = std::max(Currency(), std::min(wanted, Currency(c.Limit) - ytd));
            ytd += allowed;
            if (allowed < wanted - Currency(1))
                first = d.Date;
        }
        ASSERT_GT(first, 0);
        EXPECT_TRUE(act->NotationTexts().join(u"\n"_s).contains(DateToStr(first))) << c.Limit;
    }
}

TEST_F(TDCAccountTest, WithoutAPlanTheBalanceStaysAsEntered)
{
    TDCAccount act(&Home.Mgr, Home.Client);
    act.SetActBalance(Currency(1234.56));
    act.SetAccumROR(8);
    EXPECT_EQ(act.RetireActBalance(), Currency(1234.56));
    EXPECT_FALSE(act.RothAct().GetActive());
}

// A plan script may set the employer's deposit of every paycheck.
TEST_F(TDCAccountTest, AnEmployerScriptReplacesTheEmployerModel)
{
    auto plan = DCAccountTestPlan(false);
    AddPlanScript(*plan, cpcDCOverrideERContrib, uR"(
var
  aDate, aYOS, aAge, aEEContrib, aEROutsideContrib, aPaycheckSalary, aYTDSalary, aERDeposit;

procedure Calculate;
begin
  aERDeposit := aEEContrib / 4 + 0.004;
end;

begin
end.
)"_s);
    plan->InitializePlan();
    auto act = NewAccount(std::move(plan));
    act->SetElectivePercent(5);   // 100 a paycheck, 25 from the employer
    const Currency balance = act->RetireActBalance();
    EXPECT_TRUE(act->ScriptErrors().isEmpty()) << act->ScriptErrors().join(u"; "_s).toStdString();
    int checks = 0;
    const TCashCalcRetireBalance& calc = act->BalanceCalc();
    for (int i = 1; i < calc.DateCount(); ++i)
        checks += calc.Dates(i).HasDeposit ? 1 : 0;
    ASSERT_GT(checks, 40);
    EXPECT_EQ(balance, Currency(125) * checks);
}

TEST_F(TDCAccountTest, AssignCopiesEverySettingAndTheRothPart)
{
    auto source = NewAccount(DCAccountTestPlan(true));
    source->SetActBalance(Currency(4321.5));
    source->SetAccumROR(5.5);
    source->SetContribMethod(radmDollar);
    source->SetElectivePercent(7);
    source->SetElectiveDollar(Currency(150));
    source->SetAllowRothAct(false);
    source->SetPreTaxPercentOfMax(80);
    source->SetProfitSharingClass(u"Staff"_s);
    source->SetHasLoan(true);
    source->SetLoanNumPayments(24);
    source->SetLoanPayment(Currency(75));
    source->SetPayoutMethod(rpmDollarCOLA);
    source->SetPayoutROR(4.5);
    source->SetPayoutPercent(3);
    source->SetPayoutDollar(Currency(900));
    source->SetAmortizeEndingBalance(Currency(1000));
    source->SetDistStartMethod(sdsmYearsAfterRetirement);
    source->SetDistStartValue(2);
    source->SetAnnuitySurvivorReduceMethod(asrmFirstDemise);
    source->SetAnnuitySurvivorReduceValue(25);
    source->RothAct().SetActBalance(Currency(999));
    source->RothAct().SetContribMethod(radmMaximum);
    source->RothAct().SetElectivePercent(2);
    source->IncInfo().SetMethod(sadimIncContribPercent);
    source->Calculate();

    auto copy = NewAccount(DCAccountTestPlan(true));
    copy->Assign(*source);
    for (const auto& field : TDCAccount::Fields())
        EXPECT_EQ(field.Get(copy.get()), field.Get(source.get())) << field.Name().toStdString();
    for (const auto& field : TDCRothAccount::Fields())
        EXPECT_EQ(field.Get(&copy->RothAct()), field.Get(&source->RothAct())) << field.Name().toStdString();
    EXPECT_EQ(copy->IncInfo().Method(), sadimIncContribPercent);
    EXPECT_EQ(copy->DCPlan(), copy->Plan()) << "its own plan, not the source's";
}

TEST_F(TDCAccountTest, TheCasesDefaultsOverrideThePayoutSettings)
{
    auto act = NewAccount(DCAccountTestPlan(false));
    act->SetPayoutMethod(rpmDollarFlat);
    act->SetPayoutROR(4);
    act->SetAnnuitySurvivorReduceMethod(asrmOwnerDemise);
    act->SetAnnuitySurvivorReduceValue(20);
    TRetireCalcSettings& settings = Home.Mgr.Settings();
    settings.SetDefaultPayoutMethod(rpmAnnuitize);
    settings.SetDefaultPayoutROR(5);
    settings.SetDefaultAnnuityRate(6.5);
    settings.SetDefaultAnnuityReduceMethod(asrmFirstDemise);
    settings.SetDefaultAnnuityReduceValue(50);
    struct TCase
    {
        bool UseMethod;
        bool UseROR;
        TRetirePayoutMethod Method;
        double ROR;
        TAnnuitySurvivorReduceMethod Reduce;
        double ReduceValue;
    };
    for (const TCase& c : {TCase{false, false, rpmDollarFlat, 4, asrmOwnerDemise, 20},
                           TCase{true, false, rpmAnnuitize, 4, asrmOwnerDemise, 20},
                           TCase{false, true, rpmDollarFlat, 4, asrmOwnerDemise, 20},   // needs the method's flag
                           TCase{true, true, rpmAnnuitize, 6.5, asrmFirstDemise, 50}})
    {
        settings.SetUseDefaultPayoutMethod(c.UseMethod);
        settings.SetUseDefaultPayoutROR(c.UseROR);
        EXPECT_EQ(act->PayoutMethod(), c.Method) << c.UseMethod << c.UseROR;
        EXPECT_DOUBLE_EQ(act->PayoutROR(), c.ROR) << c.UseMethod << c.UseROR;
        EXPECT_EQ(act->AnnuitySurvivorReduceMethod(), c.Reduce) << c.UseMethod << c.UseROR;
        EXPECT_DOUBLE_EQ(act->AnnuitySurvivorReduceValue(), c.ReduceValue) << c.UseMethod << c.UseROR;
        EXPECT_EQ(act->AllowReRequest(), c.Method != rpmAnnuitize);
    }
    // The annuity's rate is the payout rate otherwise.
    settings.SetDefaultPayoutMethod(rpmAsNeeded);
    EXPECT_DOUBLE_EQ(act->PayoutROR(), 5);
}

TEST_F(TDCAccountTest, TheRothPartIsNamedAfterTheAccount)
{
    auto act = NewAccount(DCAccountTestPlan(true));
    Home.Client->SetHasSpouse(true);
    EXPECT_EQ(act->RothAct().GetActName(0), u"Harbor Savings Plan, Roth"_s);
    EXPECT_EQ(act->RothAct().GetActName(1), u"Client: Harbor Savings Plan, Roth"_s);
    EXPECT_EQ(act->RothAct().GetName(), u"Harbor Savings Plan Roth (Ann)"_s);
    EXPECT_EQ(act->GetAltActName(), u"Harbor Savings Plan, Roth (Client)"_s);
    Home.Client->SetHasSpouse(false);
    EXPECT_EQ(act->GetAltActName(), u"Harbor Savings Plan, Roth"_s);
    EXPECT_EQ(act->RothAct().GetName(), u"Harbor Savings Plan Roth"_s);

    // A paycheck's contribution in dollars: 6 % of 2,000, or the dollars.
    act->SetElectivePercent(6);
    EXPECT_EQ(act->DollarContribCalc(), Currency(120));
    act->SetContribMethod(radmDollar);
    act->SetElectiveDollar(Currency(75));
    EXPECT_EQ(act->DollarContribCalc(), Currency(75));
}

TEST_F(TDCAccountTest, EmployeeMoneyIsPossibleByElectionOrByAMandatoryContribution)
{
    struct TCase
    {
        bool Elective;
        bool Mandatory;
        double Percent;
        double Dollar;
        bool CanHave;
    };
    for (const TCase& c :
         {TCase{true, false, 0, 0, true}, TCase{false, true, 3, 0, true}, TCase{false, true, 0, 50, true},
          TCase{false, true, 0, 0, false}, TCase{false, false, 3, 50, false}})
    {
        auto plan = DCAccountTestPlan(false);
        plan->EEContrib().SetAllowElective(c.Elective);
        plan->EEContrib().SetMandatory(c.Mandatory);
        plan->EEContrib().SetPreTaxPercent(c.Percent);
        plan->EEContrib().SetDollarContrib(Currency(c.Dollar));
        auto act = NewAccount(std::move(plan));
        EXPECT_EQ(act->CanHaveEEContrib(), c.CanHave)
            << c.Elective << c.Mandatory << " " << c.Percent << " " << c.Dollar;
        EXPECT_DOUBLE_EQ(act->MandatoryPercent(), c.Mandatory ? c.Percent : 0);
    }
}

// Both parts reach the maximum only from a scheduled change on: the pre-tax
// share of it is then asked for.
TEST_F(TDCAccountTest, AScheduledMoveToTheMaximumAsksForThePreTaxShare)
{
    auto act = NewAccount(DCAccountTestPlan(true));
    act->SetElectivePercent(5);
    act->RothAct().SetContribMethod(radmMaximum);
    EXPECT_FALSE(act->RequiresPreTaxPercentOfMax());
    EXPECT_FALSE(act->UsesMaxContribMethod());

    act->IncInfo().SetMethod(sadimCustomize);
    act->CustomContribChanges().SetChangeEventType(ccetCalendarYear);
    TContribChangeEvent* change =
        act->CustomContribChanges().Events().AddEvent(ccetCalendarYear, radmMaximum, 0, Currency(), 2030);
    ASSERT_NE(change, nullptr);
    const TDateTime from = change->Date();
    ASSERT_GT(from, Date());
    EXPECT_EQ(act->ContribMethodForDate(from - 1), radmPercentOfPay);
    EXPECT_EQ(act->ContribMethodForDate(from), radmMaximum);
    EXPECT_TRUE(act->UsesMaxContribMethod());
    EXPECT_TRUE(act->RequiresPreTaxPercentOfMax());
    EXPECT_DOUBLE_EQ(act->RothAct().RothPercentOfMaxForDate(from - 1), 100);
    act->SetPreTaxPercentOfMax(60);
    EXPECT_DOUBLE_EQ(act->RothAct().RothPercentOfMaxForDate(from), 40);

    // Without a Roth part in the plan the question does not arise.
    auto noRoth = NewAccount(DCAccountTestPlan(false));
    noRoth->SetContribMethod(radmMaximum);
    noRoth->RothAct().SetContribMethod(radmMaximum);
    EXPECT_FALSE(noRoth->RequiresPreTaxPercentOfMax());
}

// A limited increase in value counts its years from today: the first
// paychecks deposit the entered amount, each anniversary adds the step until
// the number of increases is reached. Both parts read their terms the same
// way.
TEST_F(TDCAccountTest, LimitedIncreasesInValueCountTheirYearsFromToday)
{
    struct TCase
    {
        bool Roth;
        TSavingsActDepIncMethod Method;
        double Step;   // dollars, or percent of the contribution
        Currency Expected[3];
    };
    const TCase cases[] = {
        {false, sadimIncContribValue, 10, {Currency(100), Currency(110), Currency(120)}},
        {true, sadimIncContribValue, 10, {Currency(100), Currency(110), Currency(120)}},
        {false, sadimIncContribPercent, 10, {Currency(100), Currency(110), Currency(121)}},
    };
    for (const TCase& c : cases)
    {
        auto act = NewAccount(DCAccountTestPlan(true, false));
        act->SetContribMethod(radmDollar);
        act->SetElectiveDollar(c.Roth ? Currency() : Currency(100));
        act->SetAllowRothAct(c.Roth);
        TCashContribDepositInc& inc = c.Roth ? act->RothAct().IncInfo() : act->IncInfo();
        if (c.Roth)
        {
            act->RothAct().SetContribMethod(radmDollar);
            act->RothAct().SetElectiveDollar(Currency(100));
        }
        inc.SetMethod(c.Method);
        inc.SetIncDollar(Currency(c.Step));
        inc.SetIncPercentage(c.Step);
        inc.SetIncLimitMethod(saditYears);
        inc.SetIncYears(2);
        act->Calculate();

        // The deposits in the order they change.
        const TPreRetireBalances& entries =
            (c.Roth ? act->RothAct().PreRetireValues() : act->PreRetireValues()).ItemizedValues();
        std::vector<Currency> steps;
        for (int i = 1; i < entries.Count(); ++i)
        {
            const Currency deposit = entries.Items(i)->EEContrib();
            if (deposit > Currency() && (steps.empty() || steps.back() != deposit))
                steps.push_back(deposit);
        }
        ASSERT_EQ(steps.size(), 3u) << c.Roth << " " << c.Method;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(steps[static_cast<size_t>(k)], c.Expected[k]) << c.Roth << " " << c.Method << " " << k;
        // The first step comes on the first anniversary after today (within
        // a year), the second a year of paychecks later.
        int first = 0;
        int second = 0;
        for (int i = 1; i < entries.Count(); ++i)
        {
            first += entries.Items(i)->EEContrib() == c.Expected[0] ? 1 : 0;
            second += entries.Items(i)->EEContrib() == c.Expected[1] ? 1 : 0;
        }
        EXPECT_GE(first, 1) << c.Roth << " " << c.Method;
        EXPECT_LE(first, 26) << c.Roth << " " << c.Method;
        EXPECT_GE(second, 25) << c.Roth << " " << c.Method;
        EXPECT_LE(second, 27) << c.Roth << " " << c.Method;
    }
}
