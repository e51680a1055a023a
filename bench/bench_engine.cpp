// Measures the engine's rules that run inside every projection: the December
// minimum distribution of each tax-deferred account, the RMD calculator's
// 40-year schedule of one account, the tax due on a federal table (the
// Roth conversion calculator asks it for every year, with grown brackets),
// the level payment that amortizes an account over 35 years of retirement
// (the amortizing payout methods ask it for every run) and the month step
// of a cash account through a 35-year retirement.
#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/CashValueAccount.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/needs/CustomExpenses.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/FederalTaxTableModels.h"
#include "engine/rules/LifeExpectancy.h"
#include "engine/rules/RMDCalc.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_QuickCalcRMD(benchmark::State& state)
{
    TRMDCalcClass calc;
    double age = 73.4;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(calc.QuickCalcRMD(1951, age, Currency(250000)));
        age = age < 110 ? age + 1 : 73.4;
    }
}
BENCHMARK(BM_QuickCalcRMD);

static void BM_RMDAccountCalculate40Years(benchmark::State& state)
{
    TFixedClock clock(EncodeDate(2026, 6, 15));
    TRMDAccount account;
    // 62 now: monthly deposits growing 3% a year until the required age 75,
    // then distributions with a spouse beneficiary, 40 rows in all.
    account.SetClientsDOB(EncodeDate(1964, 3, 15));
    account.SetClientsLifeExpect(40);
    account.SetAccountValue(Currency(250000));
    account.SetRetireAge(67);
    account.SetPreRetireInterestRate(6);
    account.SetPostRetireInterestRate(4.5);
    account.SetDepPerYear(12);
    account.SetDepValue(Currency(750));
    account.SetDepIncreaseMethod(imPercent);
    account.SetDepIncreaseValue(3);
    account.SetHasBene(true);
    account.SetBeneIsSpouse(true);
    account.SetBenesDOB(EncodeDate(1976, 8, 1));
    for (auto _ : state)
    {
        account.Calculate();
        benchmark::DoNotOptimize(account.Year(account.YearCount() - 1));
    }
    state.counters["rows"] = account.YearCount();
}
BENCHMARK(BM_RMDAccountCalculate40Years);

static void BM_TaxDue2024Joint(benchmark::State& state)
{
    TFederal2024Joint table;
    const TTaxTableTiers& tiers = table.TaxTableTiers();
    int income = 20000;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(tiers.TaxDue(Currency(income)));
        income = income < 800000 ? income + 7919 : 20000;
    }
}
BENCHMARK(BM_TaxDue2024Joint);

static void BM_TaxDueWithGrownBrackets(benchmark::State& state)
{
    TFederal2024Joint table;
    const TTaxTableTiers& tiers = table.TaxTableTiers();
    for (auto _ : state)
        benchmark::DoNotOptimize(tiers.TaxDue(Currency(185000), 0.2155));
}
BENCHMARK(BM_TaxDueWithGrownBrackets);

namespace bench_engine {

// A household member without a pension plan: only the dates matter here.
class TBenchPerson : public TRetirePersonBase
{
public:
    using TRetirePersonBase::TRetirePersonBase;
    double GetRetireYOS() override { return 0; }
    double GetPlanValueA() override { return 0; }
    double GetPlanValueB() override { return 0; }
    bool GetUsingSSModel() override { return false; }
    bool GetPlanFlag() override { return false; }
    void UpdatePlanValues() override {}
    double CalcBaseYOS(TYOSCalcType) override { return 0; }
    double YOSBetween(TDateTime, TDateTime) override { return 0; }
    double YOSThrough(TDateTime) override { return 0; }
    double YOSAtAge(double) override { return 0; }
    double AgeAtYOS(double, double aMaxValue) override { return aMaxValue; }
    double AgeAtQualifingYOS(double, double aMaxAge, bool) override { return aMaxAge; }
    TDateTime DateAtYOS(double) override { return DOB(); }
    TDateTime DateAtQualifingYOS(double, double) override { return DOB(); }
};

// An account of its own kind: only the payment calculation of the base runs.
class TBenchAccount : public TRetireAccount
{
public:
    using TRetireAccount::TRetireAccount;
    QString ClassName() const override { return QStringLiteral("TBenchAccount"); }
    TRetireAccountType RetireAccountType() const override { return ratSavings; }
    QString GetActName(int) override { return GetName(); }
    bool GetHasBalance() override { return true; }
    bool GetHasRetireBalance() override { return true; }
    bool GetSupportsTransferWithdrawals() override { return false; }
    QString GetUniqueName() override { return InternalName(); }
    Currency RequestFunds(TRetirePersonMonth&, double& aPercentTaxable) override
    {
        aPercentTaxable = 1;
        return Currency();
    }
    Currency ReRequestFunds(TRetireAccountRequestType, TDateTime, Currency, double, Currency& aBalance,
                            TRetireUpdatedBalances*) override
    {
        aBalance = Currency();
        return Currency();
    }
};

// A savings account with a fixed balance at retirement.
class TBenchCashAccount : public TCashValueAccount
{
public:
    using TCashValueAccount::TCashValueAccount;
    QString ClassName() const override { return QStringLiteral("TBenchCashAccount"); }
    TRetireAccountType RetireAccountType() const override { return ratSavings; }
    QString GetActName(int) override { return GetName(); }
    bool GetSupportsTransferWithdrawals() override { return true; }
    QString GetUniqueName() override { return InternalName(); }
    int GetRMDMethod() override { return 1; }
    void Calculate() override
    {
        TCashValueAccount::Calculate();
        SetRetireBalance(Currency(850000));
        CalcPayout();
        CalculateDone();
    }
};

}   // namespace bench_engine

// Retiring at 65 at the end of June 2026 and living to 100: 420 monthly
// steps, with yearly raises of the payment and a December fee. Arg 0 asks
// again with the same balance, as every projection after a change
// elsewhere in the case does (the account remembers its last payment);
// arg 1 asks for another balance every time, so every call searches.
static void BM_CalcAmortizedPayment35Years(benchmark::State& state)
{
    using namespace bench_engine;
    TFixedClock clock(EncodeDate(2026, 6, 15));
    TLifeExpectancyValues life;
    TRetireActMgr mgr;
    TBenchPerson client(&mgr, csClient, &life);
    client.SetDOB(EncodeDate(1961, 6, 15));
    client.SetRetireAgeInt(65);
    client.SetRetireMonth(6);
    client.SetRetireLifeExpectMethod(lemAge);
    client.SetRetireLifeExpectAgeData(100);
    client.SetRetireCOLA(2.5);
    TBenchAccount account(&mgr, &client);
    const TDateTime start = client.RetireDate();
    const bool newBalance = state.range(0) != 0;
    int call = 0;
    for (auto _ : state)
    {
        // 750,000.00 to about 755,000 in steps of 1.23.
        const Currency balance = Currency(750000) + Currency::FromRaw(newBalance ? 12300 * (++call % 4096) : 0);
        benchmark::DoNotOptimize(
            account.CalcAmortizedPayment(true, start, Currency::FromRaw(5000), Currency(), 5.5, balance));
    }
    state.counters["months"] = CalendarMonthsBetween(start, client.RetireLifeExpectDate());
}
BENCHMARK(BM_CalcAmortizedPayment35Years)->Arg(0)->Arg(1);

// 420 months from retirement: the scheduled step, then a need taken from
// the month just recorded, as the withdrawal loop does for an as-needed
// account.
static void BM_CashAccount420Months(benchmark::State& state)
{
    using namespace bench_engine;
    TFixedClock clock(EncodeDate(2026, 6, 15));
    TRetireActMgr mgr;
    TLifeExpectancyValues life;
    TBenchPerson owner(&mgr, csClient, &life);
    owner.SetDOB(EncodeDate(1962, 5, 20));
    owner.SetRetireAgeInt(65);
    owner.SetRetireMonth(6);
    TBenchCashAccount account(&mgr, &owner, 5.5, rpmAsNeeded, sdsmAtRetirement, 0);
    account.Calculate();
    std::vector<TRetirePersonMonth> months(420);
    TDateTime previous = LastDayOfPriorMonth(owner.RetireDate());
    for (int i = 0; i < 420; ++i)
    {
        const TDateTime date = LastDayOfMonthAfter(i, owner.RetireDate());
        owner.InitPersonMonth(months[static_cast<std::size_t>(i)], date, previous);
        previous = date;
    }
    Currency taken;
    for (auto _ : state)
    {
        account.ResetRequests();
        taken = Currency();
        for (TRetirePersonMonth& month : months)
        {
            double taxable = 0;
            Currency balance;
            taken += account.RequestFunds(month, taxable);
            taken += account.ReRequestFunds(rartUnrestrictedNeed, month.Date, Currency(2900), 0, balance, nullptr);
        }
        benchmark::DoNotOptimize(taken);
    }
    state.counters["records"] = account.MonthlyValues().Count();
}
BENCHMARK(BM_CashAccount420Months);

namespace needs_bench {

// The need months of a projection: a couple whose retirement runs 35 years
// (420 months from the client's retirement in June 2026 to the client's
// 100th year), the dollar model with its three amounts, two level changes
// and a balance wanted at the end, and three custom expenses (long-term-care
// insurance for life, a nursing home from 85 for 42 months, a car in 2035)
// asked for every month as the withdrawal loop does.
static void BM_NeedMonthsCouple35YearsThreeExpenses(benchmark::State& state)
{
    using bench_engine::TBenchPerson;
    TFixedClock clock(EncodeDate(2026, 6, 15));
    TLifeExpectancyValues life;
    TRetireActMgr mgr;
    TBenchPerson client(&mgr, csClient, &life);
    client.SetDOB(EncodeDate(1961, 6, 15));
    client.SetRetireAgeInt(65);
    client.SetRetireMonth(6);
    client.SetRetireLifeExpectMethod(lemAge);
    client.SetRetireLifeExpectAgeData(100);
    TBenchPerson spouse(&mgr, csSpouse, &life);
    spouse.SetDOB(EncodeDate(1963, 1, 20));
    spouse.SetRetireAgeInt(65);
    spouse.SetRetireMonth(1);
    spouse.SetRetireLifeExpectMethod(lemAge);
    spouse.SetRetireLifeExpectAgeData(95);
    client.SetHasSpouse(true);
    spouse.SetHasSpouse(true);

    TRetireIncomeDollarModel model(&mgr, TNotifyEvent());
    model.SetHasSpouse(true);
    model.SetFirstRetireIncome(Currency(6000));
    model.SetBothRetiredIncome(Currency(7500));
    model.SetSurvivorIncome(Currency(5000));
    model.SetPreRetireCOLA(2.5);
    model.SetRetireCOLA(2.5);
    model.SetDesireLifeExpectBalance(25000);
    model.IncomeLevelChanges().Add(riceAge, 75, ricmPercent, -10);
    model.IncomeLevelChanges().Add(riceDate, EncodeDate(2040, 1, 1), ricmDollar, -500);

    TRetireCustomExpenses& expenses = model.CustomExpenses();
    auto addExpense = [&](int aID, TSpecialExpenseFreq aFreq, TSpecialExpenseStartMethod aStart, double aStartValue,
                          TSpecialExpenseEndMethod aEnd, double aEndValue, Currency aAmount) {
        auto* expense = new TRetireCustomExpense(&expenses, aID);
        expense->SetFreq(aFreq);
        expense->SetStartMethod(aStart);
        expense->SetStartValue(aStartValue);
        expense->SetEndMethod(aEnd);
        expense->SetEndValue(aEndValue);
        expense->SetExpense(aAmount);
        expense->SetExpenseCOLA(3);
        expense->SetTaxType(cettTaxed);
        expense->SetActive(true);
        expenses.Add(expense);
    };
    addExpense(1, sefMonthly, resmRetirement, 0, seemOwnersLife, 0, Currency(250));
    addExpense(2, sefMonthly, resmAge, 85, seemmMonths, 42, Currency(8000));
    addExpense(3, sefLumpSum, resmDate, EncodeDate(2035, 5, 15), seemOwnersLife, 0, Currency(30000));

    TRetireIncomeNeeds months(rmtMonthly, &mgr, nullptr);
    Currency total;
    for (auto _ : state)
    {
        months.Clear();
        model.UpdateDataAndIncomes(months);
        total = Currency();
        for (TRetireIncomeNeed* row : months)
        {
            expenses.ExpensesForDates(*row, row->CustomExpenses());
            total += row->TotalNeed();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["months"] = months.Count();
}
BENCHMARK(BM_NeedMonthsCouple35YearsThreeExpenses);

}   // namespace needs_bench

BENCHMARK_MAIN();

// The driver's summary of a projection: from a 35-year monthly money table
// (420 month ends after the retirement-start row) with twelve accounts, one
// annual row per year (Assign of the year's last month, AddValues of the
// others) and one monthly-average row per year (Assign of the annual row,
// AverageValues by its months).
#include "engine/needs/MonthlyMoneyTable.h"

namespace moneytable_bench {

constexpr int AccountCount = 12;
constexpr int MonthCount = 420;

struct TFilledTable
{
    TFilledTable()
    {
        for (int a = 0; a < AccountCount; ++a)
        {
            Accounts.push_back(std::make_unique<bench_engine::TBenchAccount>(&Mgr, nullptr));
            Accounts.back()->SetName(QStringLiteral("Account %1").arg(a + 1));
        }
        TTaxBracketTiers tiers;
        tiers.Add(12, 10, Currency(150), Currency(17));
        tiers.Add(22, 12, Currency(250), Currency(34));
        const TDateTime start = EncodeDate(2026, 6, 15);
        Months.Add(start, {csClient, csSpouse}, itpBothRetired);
        for (int m = 0; m < MonthCount; ++m)
            Months.Add(LastDayOfMonthAfter(m, start), {csClient, csSpouse}, itpBothRetired);
        Months.UpdateAnnualIndexes();
        Months.SetRetireRate(5.5);
        for (int i = 0; i < Months.Count(); ++i)
        {
            TRetireValuesTimePeriod* row = Months.Items(i);
            row->SetNeed(csClient, Currency(3100));
            row->SetNeed(csSpouse, Currency(1900));
            for (int a = 0; a < AccountCount; ++a)
            {
                const Currency income = Currency(200 + 25 * a);
                row->AddAccount(Accounts[static_cast<std::size_t>(a)].get(),
                                a % 3 == 0 ? rartRequired : rartUnrestrictedNeed, income, income,
                                Currency(income.ToDouble() * 0.85), Currency(), Currency(250000 - 500 * i), &tiers);
            }
        }
    }

    TRetireActMgr Mgr;
    std::vector<std::unique_ptr<bench_engine::TBenchAccount>> Accounts;
    TRetireValuesMonthlyMonies Months{&Mgr, nullptr};
};

}   // namespace moneytable_bench

static void BM_MoneyTableAnnualAndAverages420Months(benchmark::State& state)
{
    using namespace moneytable_bench;
    TFilledTable table;
    const TRetireYearIndexes& years = table.Months.AnnualIndexes();
    TRetireValuesTimePeriods annual(rmtAnnualTotal, &table.Mgr, nullptr);
    TRetireValuesTimePeriods averages(rmtMonthlyAverage, &table.Mgr, nullptr);
    Currency shortfall;
    for (auto _ : state)
    {
        annual.Clear();
        averages.Clear();
        annual.SetCount(years.Count());
        averages.SetCount(years.Count());
        for (int y = 0; y < years.Count(); ++y)
        {
            const TRetireYearIndex* year = years.Items(y);
            TRetireValuesTimePeriod* total = annual.Items(y);
            total->Assign(*table.Months.Items(year->EndIdx()));
            for (int i = year->StartIdx(); i < year->EndIdx(); ++i)
                total->AddValues(*table.Months.Items(i));
            TRetireValuesTimePeriod* average = averages.Items(y);
            average->Assign(*total);
            average->AverageValues(total->NumberOfMonths());
        }
        shortfall = annual.GetTotalShortfall(false) + averages.GetTotalShortfall(true);
        benchmark::DoNotOptimize(shortfall);
    }
    state.counters["rows"] = table.Months.Count();
    state.counters["years"] = years.Count();
}
BENCHMARK(BM_MoneyTableAnnualAndAverages420Months);
// One account's accumulation before retirement: twenty years of biweekly
// paychecks with a yearly raise, growth per period and employee and
// employer contributions. Arg 0 reuses the cached pay-date schedule, as
// every recalculation with unchanged pay does; arg 1 rebuilds it each time.
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/CashCalcRetireBalance.h"

namespace accum_bench {

static void BM_Accumulate20YearsBiweekly(benchmark::State& state)
{
    using namespace bench_engine;
    TFixedClock clock(EncodeDate(2026, 6, 15));
    TRetireActMgr mgr;
    TLifeExpectancyValues life;
    TBenchPerson owner(&mgr, csClient, &life);
    owner.SetDOB(EncodeDate(1981, 6, 15));
    owner.SetRetireAgeInt(65);
    owner.SetRetireMonth(6);
    owner.SetPayPerYear(26);
    owner.SetPayrollIncome(Currency(3200));
    owner.SetRaises(3);
    owner.SetRaiseCheckNo(1);
    TBenchAccount account(&mgr, &owner);
    TCashValueActAccumulator accum(&account, &account.ContribInfo());
    accum.SetROR(6);
    accum.SetOnGetEEContrib([](void*, PAccumDate aDate, Currency, Currency) { return Currency(aDate->Salary * 0.06); });
    accum.SetOnGetERContrib(
        [](void*, PAccumDate, Currency aEE, Currency, Currency, Currency) { return Currency(aEE * 0.5); });
    TCashCalcRetireBalance calc(&account, &account.ContribInfo());
    calc.SetPerson(&owner);
    calc.SetPayPerYear(26);
    TActAccumulators acts(&mgr);
    acts.Add(&accum);
    const bool rebuild = state.range(0) != 0;
    for (auto _ : state)
    {
        accum.SetBalance(Currency(85000));
        if (rebuild)
            accum.SetDirty(true);
        calc.Calculate(acts);
        benchmark::DoNotOptimize(accum.TotalBalance());
    }
    state.counters["dates"] = calc.DateCount();
}
BENCHMARK(BM_Accumulate20YearsBiweekly)->Arg(0)->Arg(1);

}   // namespace accum_bench
// The Gap Analysis household of the projection tests (Ann and Ben, twelve
// accounts, to age 100): one whole projection after a change (every
// account accumulated to retirement again, then about 450 months of the
// withdrawal loop), the percent-funded search (four projections guided,
// fifteen as a plain bisection, then the case projected again) and the
// search for the fully funded retirement dates (the case as it stands,
// then nine moved dates). The fixture comes from the engine's tests
// (bench/CMakeLists.txt compiles it in).
#include "engine/driver/RetireActDistMgr.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/HouseholdFixture.h"

namespace household_bench {

static void BM_HouseholdProjectionTo100(benchmark::State& state)
{
    THouseholdFixture home;
    TRetireSavingValues& values = home.Values();
    for (auto _ : state)
    {
        home.Calcs().Invalidate();
        values.Calculate();
        benchmark::DoNotOptimize(values.RetireSavingsNeeded());
    }
    state.counters["months"] = values.MonthlyValuesNoCalc().Count() - 1;
    state.counters["accounts"] = values.Accounts().Count();
}
BENCHMARK(BM_HouseholdProjectionTo100)->Unit(benchmark::kMillisecond);

static void BM_HouseholdPercentFunded(benchmark::State& state)
{
    THouseholdFixture home;
    TRetireSavingValues& values = home.Values();
    values.MonthlyValues();
    double funded = 0;
    for (auto _ : state)
    {
        funded = values.GetPercentOfIncomeFunded(2);
        benchmark::DoNotOptimize(funded);
    }
    state.counters["percent"] = funded;
}
BENCHMARK(BM_HouseholdPercentFunded)->Unit(benchmark::kMillisecond);

static void BM_HouseholdFullyFundedDates(benchmark::State& state)
{
    THouseholdFixture home;
    TRetireSavingValues& values = home.Values();
    values.MonthlyValues();
    TDateTime client = 0;
    TDateTime spouse = 0;
    for (auto _ : state)
    {
        values.FullyFundedRetireDate(client, spouse);
        benchmark::DoNotOptimize(client);
    }
    state.counters["clientYear"] = client > 0 ? YearOf(client) : client;
}
BENCHMARK(BM_HouseholdFullyFundedDates)->Unit(benchmark::kMillisecond);


// The same household with other numbers of accounts (the fixture's
// SetAccountCount): a projection should cost about linearly in the
// accounts, 100 accounts within ten times the cost of 10.
static void BM_HouseholdProjectionByAccounts(benchmark::State& state)
{
    THouseholdFixture home;
    home.SetAccountCount(static_cast<int>(state.range(0)));
    TRetireSavingValues& values = home.Values();
    for (auto _ : state)
    {
        home.Calcs().Invalidate();
        values.Calculate();
        benchmark::DoNotOptimize(values.RetireSavingsNeeded());
    }
    state.counters["accounts"] = values.Accounts().Count();
}
BENCHMARK(BM_HouseholdProjectionByAccounts)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The distribution order of the many-account household's accounts, sorted
// from the reverse of the order it gives (the projection sorts once a
// projection, and once a year when a later year has an order of its own).
static void BM_DistOrderSortByAccounts(benchmark::State& state)
{
    THouseholdFixture home;
    home.SetAccountCount(static_cast<int>(state.range(0)));
    TRetireSavingValues& values = home.Values();
    values.Calculate();
    TRetireAccounts acts(&home.Calcs().ActMgr());
    for (int i = 0; i < values.Accounts().Count(); ++i)
        acts.AddAct(values.Accounts().Items(i));
    const TTaxNeutralConfig& order = values.DistMgr().TaxNeutral();
    order.SortRetireActs(acts);
    std::vector<TRetireAccount*> reversed;
    for (int i = acts.Count() - 1; i >= 0; --i)
        reversed.push_back(acts.Items(i));
    for (auto _ : state)
    {
        acts.SetOrder(reversed.data(), static_cast<int>(reversed.size()));
        order.SortRetireActs(acts);
        benchmark::DoNotOptimize(acts.Items(0));
    }
    state.counters["accounts"] = acts.Count();
}
BENCHMARK(BM_DistOrderSortByAccounts)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}   // namespace household_bench
