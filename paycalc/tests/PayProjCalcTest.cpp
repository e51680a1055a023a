// The paycheck projection on a real projection case: the year records, the
// assignment of a paycheck to the case, the accumulation and distribution
// tables, the zero-percent illustration and the cost of waiting.
#include "paycalc/PayProjPrint.h"
#include "paycalc/PayProjRecords.h"
#include "paycalc/PayProjWaitPool.h"
#include "paycalc/tests/PayProjFixture.h"

#include "core/types/Exception.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "paycheck/PayContribChanges.h"
#include "plans/CustomPensionCalc.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/contrib/DCERContrib.h"
#include "tests/support/AllowedProcessors.h"

#include <QBuffer>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// ------------------------------------------------------------------ records

TEST(PayProjRecords, AccumulationRowsNumberThemselvesAndSumTheirParts)
{
    TPayProjAccumYears years;
    TPayProjAccumYear* today = years.Add(45, 46000);
    TPayProjAccumYear* next = years.Add(46, 46365);
    EXPECT_EQ(today->Year(), 0);
    EXPECT_EQ(next->Year(), 1);
    // No 457 pool: its parts stay 0 and the totals are the other parts'.
    next->TSA().SetValues(6000, 1200, 6000, 1200, 30000);
    next->TSARoth().SetValues(1200, 1200, 5000);
    next->Other().SetValues(100, 100, 900);
    EXPECT_DOUBLE_EQ(next->TSA().TotalDeposits(), 7200);
    EXPECT_DOUBLE_EQ(next->TSA().AccumTtlDep(), 7200);
    EXPECT_DOUBLE_EQ(next->TotalDeposit(), 8500);
    EXPECT_DOUBLE_EQ(next->TotalBalance(), 35900);
    EXPECT_DOUBLE_EQ(next->Four57().Balance(), 0);
}

TEST(PayProjRecords, CostToWaitComparesWithTheFirstRow)
{
    struct TCase
    {
        double FirstBalance, FirstPayout, Balance, Payout;
        double BalanceDollar, BalancePercent, PayoutDollar, PayoutPercent;
    };
    const TCase cases[] = {
        {400000, 2500, 380000, 2400, 20000, 5, 100, 4},
        // A first payout of 0: -1 as the percent, minus its own payout.
        {400000, 0, 300000, 150, 100000, 25, -150, -1},
        {0, 0, 100, 10, -100, -1, -10, -1},
    };
    for (const TCase& c : cases)
    {
        TPayPrjoCTWYears rows;
        TPayPrjoCTWYear* first = rows.Add(0, c.FirstBalance, c.FirstPayout);
        rows.Add(0.5, c.FirstBalance * 2, c.FirstPayout * 2);   // the previous row is never the comparison
        TPayPrjoCTWYear* row = rows.Add(1, c.Balance, c.Payout);
        EXPECT_DOUBLE_EQ(first->BalanceDollarChange(), 0);
        EXPECT_DOUBLE_EQ(first->PayoutPercentChange(), 0);
        EXPECT_DOUBLE_EQ(row->BalanceDollarChange(), c.BalanceDollar);
        EXPECT_NEAR(row->BalancePercentChange(), c.BalancePercent, 1e-9);
        EXPECT_DOUBLE_EQ(row->PayoutDollarChange(), c.PayoutDollar);
        EXPECT_NEAR(row->PayoutPercentChange(), c.PayoutPercent, 1e-9);
    }
}

TEST(PayProjRecords, ReportRowsOfTheCostToWait)
{
    struct TCase
    {
        int Rows;
        std::vector<int> Shown;
    };
    const TCase cases[] = {
        {0, {}},
        {1, {0}},
        {2, {0, 1}},
        {7, {0, 1, 2, 4, 6}},   // waits up to 3 years
        {8, {0, 1, 2, 4, 7}},   // up to 3 1/2 years
        {11, {0, 1, 2, 4, 6, 10}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TdmPayProjPrint::CTWReportIndexes(c.Rows), c.Shown) << c.Rows;
}

// ---------------------------------------------------------------- projection

// Future value of an ordinary annuity, the textbook formula (as in the
// SEC's investor.gov compound-interest explanation): a deposit D at the end
// of each of n periods at a periodic rate i grows to D((1+i)^n - 1)/i, and a
// balance B to B(1+i)^t over t periods. The account compounds daily at the
// yearly rate, so a month's rate is 1.06^(1/12) - 1 and the balance grows
// by 1.06 a year, day by day.
double MonthlyRate(double aRatePercent)
{
    return std::pow(1 + aRatePercent / 100, 1.0 / 12) - 1;
}

double FutureValue(double aBalance, double aBalanceYears, double aDeposit, double aRatePercent, int aDeposits)
{
    const double i = MonthlyRate(aRatePercent);
    return aBalance * std::pow(1 + aRatePercent / 100, aBalanceYears) + aDeposit * (std::pow(1 + i, aDeposits) - 1) / i;
}

TEST(PayProjCalc, AccumulationGrowsAsTheFutureValueOfAnAnnuity)
{
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHideTSARoth(true);
    f.Employer.HiddenFields().SetHide457(true);
    f.Assign(pitCurrent);
    f.Print().UpdateAccumValues();
    ASSERT_TRUE(f.Print().Messages().isEmpty()) << f.Print().Messages().join(u'\n').toStdString();
    const TPayProjAccumYears& rows = f.Print().AccumYears();
    ASSERT_GE(rows.Count(), 20);
    EXPECT_DOUBLE_EQ(rows.First()->TSA().Balance(), 20000);
    EXPECT_EQ(rows.First()->Age(), 44);
    // From 15 January 2026 to 30 April 2046: 244 monthly deposits of $500,
    // the first at the end of January 2026, the last on the retirement day;
    // the balance grows from the day before today.
    const TPayProjAccumYear& last = *rows.Last();
    EXPECT_EQ(last.Date(), EncodeDate(2046, 4, 30));
    const double years = (EncodeDate(2046, 4, 30) - EncodeDate(2026, 1, 14)) / 365.25;
    const double expected = FutureValue(20000, years, 500, 6, 244);
    EXPECT_NEAR(last.TSA().Balance(), expected, expected * 0.0005);
    EXPECT_NEAR(last.TSA().AccumEEDep(), 244 * 500.0, 0.01);
    // The first row after today is the end of this year.
    EXPECT_EQ(rows.Items(1)->Date(), EncodeDate(2026, 12, 31));
    EXPECT_NEAR(rows.Items(1)->TSA().EEDeposit(), 12 * 500.0, 0.01);
    EXPECT_DOUBLE_EQ(last.TotalBalance(), last.TSA().Balance());
    // Each row's employee deposits add up in AccumEEDep from row 1.
    double sum = 0;
    for (int i = 1; i < rows.Count(); ++i)
    {
        sum += rows.Items(i)->TSA().EEDeposit();
        EXPECT_DOUBLE_EQ(rows.Items(i)->TSA().AccumEEDep(), sum);
        EXPECT_EQ(rows.Items(i)->Age(), 45 + i - 1);   // 45 at the end of 2026
    }
}

TEST(PayProjCalc, DistributionTableStartsAtTheBalanceAtRetirement)
{
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    f.Assign(pitCurrent);
    f.Print().UpdateAccumDistValues();
    const TPayProjDistYears& rows = f.Print().DistYears();
    ASSERT_GT(rows.Count(), 20);
    EXPECT_EQ(rows.First()->Year(), 0);
    EXPECT_DOUBLE_EQ(rows.First()->AccumDist(), 0);
    EXPECT_NEAR(rows.First()->TotalBalance(), f.Print().AccumYears().Last()->TotalBalance(), 1000);
    double previous = 0;
    for (int i = 1; i < rows.Count(); ++i)
    {
        EXPECT_EQ(rows.Items(i)->Year(), i);
        EXPECT_GE(rows.Items(i)->AccumDist(), previous);
        previous = rows.Items(i)->AccumDist();
        EXPECT_DOUBLE_EQ(rows.Items(i)->TotalDist(), std::round(rows.Items(i)->TotalDist() * 100) / 100);
    }
    EXPECT_GT(rows.Items(1)->TotalDist(), 0);
}

// Every pool of the tables, with the engine account behind it.
struct TPayProjPool
{
    const char* Name;
    std::function<const TPayProjAccumAccountInfo&(const TPayProjAccumYear&)> Accum;
    std::function<const TPayProjDistActInfo&(const TPayProjDistYear&)> Dist;
    TRetireAccount* Act;
    Currency RetireBalance;
};

std::vector<TPayProjPool> PayProjPools(TPayProjFixture& f)
{
    auto* f457 = dynamic_cast<TDCAccount*>(f.Person->PensionAccounts().Items(0));
    return {
        {"403(b)", [](const TPayProjAccumYear& r) -> const TPayProjAccumAccountInfo& { return r.TSA(); },
         [](const TPayProjDistYear& r) -> const TPayProjDistActInfo& { return r.TSA(); }, &f.TSA(),
         f.TSA().RetireActBalance()},
        {"403(b) Roth", [](const TPayProjAccumYear& r) -> const TPayProjAccumAccountInfo& { return r.TSARoth(); },
         [](const TPayProjDistYear& r) -> const TPayProjDistActInfo& { return r.TSARoth(); }, &f.TSA().RothAct(),
         f.TSA().RothAct().RetireBalance()},
        {"457", [](const TPayProjAccumYear& r) -> const TPayProjAccumAccountInfo& { return r.Four57(); },
         [](const TPayProjDistYear& r) -> const TPayProjDistActInfo& { return r.Four57(); }, f457,
         f457->RetireActBalance()},
        {"457 Roth", [](const TPayProjAccumYear& r) -> const TPayProjAccumAccountInfo& { return r.Four57Roth(); },
         [](const TPayProjDistYear& r) -> const TPayProjDistActInfo& { return r.Four57Roth(); }, &f457->RothAct(),
         f457->RothAct().RetireBalance()},
    };
}

TEST(PayProjCalc, EveryAccountsRowsFollowItsOwnRecordsUntilItIsSpent)
{
    TPayProjFixture f;
    f.Pay(pitProposed1).SetFour57Dollar(Currency(250));
    f.Pay(pitProposed1).SetRoth457Dollar(Currency(50));
    f.Assign(pitProposed1);
    f.Print().UpdateAccumDistValues();
    ASSERT_TRUE(f.Print().Messages().isEmpty()) << f.Print().Messages().join(u'\n').toStdString();
    const TPayProjAccumYears& accum = f.Print().AccumYears();
    const TPayProjDistYears& dist = f.Print().DistYears();
    ASSERT_GT(dist.Count(), 20);
    for (const TPayProjPool& pool : PayProjPools(f))
    {
        SCOPED_TRACE(pool.Name);
        ASSERT_GT(pool.RetireBalance.ToDouble(), 0);
        EXPECT_NEAR(pool.Accum(*accum.Last()).Balance(), pool.RetireBalance.ToDouble(), 0.005);
        EXPECT_NEAR(pool.Dist(*dist.First()).Balance(), pool.RetireBalance.ToDouble(), 0.005);
        const TActRetireMonths& months = pool.Act->MonthlyValues();
        for (int i = 1; i < dist.Count(); ++i)
        {
            const TPayProjDistYear& row = *dist.Items(i);
            const TActRetireMonth* month = months.ItemByDate(row.Date());
            ASSERT_NE(month, nullptr) << i;
            EXPECT_NEAR(pool.Dist(row).Balance(), month->Balance().ToDouble(), 0.005) << i;
            // A level payout that uses the balance up by the life
            // expectancy leaves money in the account every year before.
            EXPECT_GT(pool.Dist(row).Dist(), 0) << i;
            if (i < dist.Count() - 1)
                EXPECT_GT(pool.Dist(row).Balance(), pool.Dist(row).Dist()) << i;
        }
        EXPECT_LT(pool.Dist(*dist.Last()).Balance(), pool.Dist(*dist.Items(1)).Balance() / 10);
    }
    // The cost of waiting counts each account's balance at retirement once.
    double atRetirement = 0;
    for (const TPayProjPool& pool : PayProjPools(f))
        atRetirement += pool.RetireBalance.ToDouble();
    EXPECT_NEAR(accum.Last()->TotalBalance(), atRetirement, 0.02);
    f.Pay(pitCurrent).Assign(f.Pay(pitProposed1));
    f.Print().UpdateCTW(pitProposed1);
    ASSERT_GT(f.Print().CTWYears().Count(), 1);
    for (int i = 0; i < f.Print().CTWYears().Count(); ++i)
        EXPECT_NEAR(f.Print().CTWYears().Items(i)->ActBalance(), atRetirement, 0.02) << i;
}

TEST(PayProjCalc, ProposalWithRothAnd457ReachesTheAccounts)
{
    TPayProjFixture f;
    f.Pay(pitProposed1).SetFour57Dollar(Currency(250));
    f.Assign(pitProposed1);
    TDCAccount& tsa = f.TSA();
    EXPECT_EQ(tsa.ContribMethod(), radmDollar);
    EXPECT_DOUBLE_EQ(tsa.ContribValue(), 800);
    EXPECT_DOUBLE_EQ(tsa.RothAct().ContribValue(), 100);
    auto* f457 = dynamic_cast<TDCAccount*>(f.Person->PensionAccounts().Items(0));
    ASSERT_NE(f457, nullptr);
    EXPECT_DOUBLE_EQ(f457->ContribValue(), 250);
    EXPECT_EQ(f.Person->PayPerYear(), 12);
    EXPECT_EQ(f.Person->PayrollIncome(), Currency(6000));

    f.Print().UpdateAccumValues();
    const TPayProjAccumYear& second = *f.Print().AccumYears().Items(2);
    EXPECT_NEAR(second.TSA().EEDeposit(), 12 * 800, 0.01);
    EXPECT_NEAR(second.TSARoth().EEDeposit(), 12 * 100, 0.01);
    EXPECT_NEAR(second.Four57().EEDeposit(), 12 * 250, 0.01);
}

TEST(PayProjCalc, AnEmployerThatHidesThe457ClearsThePlanAccounts)
{
    TPayProjFixture f;
    ASSERT_EQ(f.Person->PensionAccounts().Count(), 1);
    f.Employer.HiddenFields().SetHide457(true);
    f.Assign(pitCurrent);
    EXPECT_EQ(f.Person->PensionAccounts().Count(), 0);
}

TEST(PayProjCalc, AShown457WithoutAnAccountIsAnError)
{
    TPayProjFixture f;
    f.Person->PensionAccounts().Clear();
    try
    {
        f.Assign(pitCurrent);
        FAIL() << "no error";
    }
    catch (const Exception& e)
    {
        EXPECT_TRUE(e.Message().contains(u"457")) << e.Message().toStdString();
    }
}

TEST(PayProjCalc, PreTaxShareOfTheMaximum)
{
    struct TCase
    {
        bool HideRoth;
        TPaycheckQuickMaxIncContrb Option;
        TPaycheckQuickMaxPropIncOption PropOption;
        double TSA, Roth, Share;
    };
    const TCase cases[] = {
        {true, pqmiccRothOnly, pqmpicRoth, 6, 0, 100},   // no Roth pool: always 100
        {false, pqmiccPreTax, pqmpicRoth, 6, 4, 100},        {false, pqmiccRothOnly, pqmpicPreTax, 6, 4, 0},
        {false, pqmiccProportional, pqmpicPreTax, 6, 4, 60}, {false, pqmiccProportional, pqmpicBoth, 0, 0, 50},
        {false, pqmiccProportional, pqmpicRoth, 0, 0, 0},    {false, pqmiccProportional, pqmpicPreTax, 0, 0, 100},
    };
    for (const TCase& c : cases)
    {
        TPayProjFixture f;
        f.Employer.HiddenFields().SetHideTSARoth(c.HideRoth);
        TPaycheck& p = f.Pay(pitMaximum);
        p.SetTSAContribConfig(pccPercent);
        p.SetRothTSAContribConfig(pccPercent);
        p.SetTSAPercent(c.TSA);
        p.SetRothTSAPercent(c.Roth);
        p.SetMaxTSAIncOption(c.Option);
        p.SetMaxTSAIncPropOption(c.PropOption);
        EXPECT_NEAR(TPayProjRules::PreTaxShareOfMax(p), c.Share, 1e-6) << c.Option << " " << c.TSA;
    }
}

TEST(PayProjCalc, EvenIncreaseSplitsTheRoomUnderTheMaximum)
{
    TPayProjFixture f;
    TPaycheck& p = f.Pay(pitMaximum);
    p.SetTSAContribConfig(pccPercent);
    p.SetRothTSAContribConfig(pccPercent);
    p.SetTSAPercent(6);
    p.SetRothTSAPercent(4);
    p.SetMaxTSAIncOption(pqmiccEvenInc);
    const double m = p.GetTSAMaxContribPercent(true);
    ASSERT_GT(m, 10);
    // 6 % and 4 % of the $6,000 check: the room above 10 % is split evenly.
    EXPECT_NEAR(TPayProjRules::PreTaxShareOfMax(p), (6 + (m - 10) * 0.5) / m * 100, 1e-6);
}

TEST(PayProjCalc, AFutureChangeStartsAfterItsYears)
{
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    f.Employer.HiddenFields().SetHideTSARoth(true);
    TPayActContribChange& change = *f.Pay(pitProposed1).ContribChanges().GetChanges(praTSAPreTax);
    change.SetChangeContrib(true);
    change.SetFutureContribMethod(radmDollar);
    change.SetFutureContribDollar(1000);
    change.SetChangeContribYears(3);
    f.Assign(pitProposed1);
    ASSERT_EQ(f.TSA().CustomContribChanges().Events().Count(), 1);
    EXPECT_DOUBLE_EQ(f.TSA().CustomContribChanges().Events().Items(0)->Years(), 3);
    f.Print().UpdateAccumValues();
    const TPayProjAccumYears& rows = f.Print().AccumYears();
    EXPECT_NEAR(rows.Items(2)->TSA().EEDeposit(), 12 * 800, 0.01);
    EXPECT_NEAR(rows.Items(6)->TSA().EEDeposit(), 12 * 1000, 0.01);
}

// ------------------------------------------------------------ zero percent

TEST(PayProjCalc, ZeroPercentTakesTwoPercentAndLeavesTheAccountAsItWas)
{
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    f.Assign(pitCurrent);
    const double retireBefore = f.TSA().RetireActBalance().ToDouble();
    f.Print().UpdateZeroPercent(pitCurrent);
    EXPECT_DOUBLE_EQ(f.TSA().AccumROR(), 6);
    EXPECT_DOUBLE_EQ(f.TSA().OwnPayoutROR(), 4);
    EXPECT_DOUBLE_EQ(f.TSA().DCPlan()->AnnualPercentFee, 0);
    EXPECT_DOUBLE_EQ(f.TSA().RetireActBalance().ToDouble(), retireBefore);

    const TPayProjZeroRORPrompts& z = f.Print().ZeroPercentPrompts();
    EXPECT_DOUBLE_EQ(z.CurrBalance, 20000);
    EXPECT_EQ(z.DepPerYear, 12);
    EXPECT_DOUBLE_EQ(z.DepValue, 500);
    EXPECT_DOUBLE_EQ(z.AnnualFeePercent, 2);
    const TPayProjZeroPercentAccumYears& rows = f.Print().ZeroPercentAccumYears();
    ASSERT_GT(rows.Count(), 10);
    // No growth, 2 % a year in fees: less than the balance and deposits.
    EXPECT_LT(z.RetireBalance, 20000 + 244 * 500.0);
    EXPECT_GT(z.RetireBalance, 0.75 * (20000 + 244 * 500.0));
    double fees = 0;
    for (int i = 0; i < rows.Count(); ++i)
        fees += rows.Items(i)->FeeDollar();
    EXPECT_GT(fees, 0);
    const TPayProZeroPercentDistYears& dist = f.Print().ZeroPercentDistYears();
    ASSERT_GT(dist.Count(), 2);
    EXPECT_EQ(dist.First()->Year(), 0);
    EXPECT_GT(z.InitialPaymentValue, 0);
}

// ------------------------------------------------------------ cost of waiting

TEST(PayProjCalc, CostOfWaitingAgainstAHandCalculation)
{
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    f.Employer.HiddenFields().SetHideTSARoth(true);
    f.Assign(pitProposed1);
    f.Print().UpdateCTW(pitProposed1);
    const TPayPrjoCTWYears& rows = f.Print().CTWYears();
    ASSERT_EQ(rows.Count(), 11);
    EXPECT_EQ(f.Print().CTWRecordIndexes(), (std::vector<int>{0, 1, 2, 4, 6, 10}));
    // Waiting w years keeps $300 a month out of the account for the first
    // k = 12w of the 244 deposits; what they would have grown to by
    // retirement is the cost: 300((1+i)^k - 1)/i x (1+i)^(244-k).
    const double i = MonthlyRate(6);
    for (int r = 1; r < rows.Count(); ++r)
    {
        const int k = 6 * r;
        const double cost = 300 * (std::pow(1 + i, k) - 1) / i * std::pow(1 + i, 244 - k);
        EXPECT_NEAR(rows.Items(r)->BalanceDollarChange(), cost, cost * 0.001) << r;
        EXPECT_DOUBLE_EQ(rows.Items(r)->YearsToWait(), 0.5 * r);
        EXPECT_GT(rows.Items(r)->PayoutDollarChange(), 0);
    }
    // The case is left with the proposal assigned as before.
    EXPECT_EQ(f.TSA().CustomContribChanges().Events().Count(), 0);
    EXPECT_DOUBLE_EQ(f.TSA().ContribValue(), 800);
    EXPECT_NEAR(f.TSA().RetireActBalance().ToDouble(), rows.First()->ActBalance(), 0.01);
    EXPECT_EQ(f.Print().CTWDescrip(),
              u"If the account is to earn 6% until retirement, what will hypothetically occur if the decision is "
              u"made to wait before changing the client's contributions from $500 to $800 for the 403(b) account? "
              u"Two questions may be asked: (1) What effect will waiting  have on the retirement account value at "
              u"retirement?; and (2) What effect will waiting have on the income during retirement? \"Cost of "
              u"Waiting\" reflects the cost of waiting before changing from their current retirement contributions "
              u"to the illustrated contributions.");
}

TEST(PayProjCalc, CostOfWaitingRowsFollowTheYearsToRetirement)
{
    struct TCase
    {
        TDateTime Today;
        int Rows;
        std::vector<int> Shown;
    };
    // Retirement is at the end of April 2046.
    const TCase cases[] = {
        {EncodeDate(2045, 12, 1), 1, {0}},               // under six months away
        {EncodeDate(2043, 2, 20), 7, {0, 1, 2, 4, 6}},   // 3 years 2 months away
    };
    for (const TCase& c : cases)
    {
        TPayProjFixture f(c.Today);
        f.Employer.HiddenFields().SetHide457(true);
        f.Assign(pitProposed1);
        f.Print().UpdateCTW(pitProposed1);
        EXPECT_EQ(f.Print().CTWYears().Count(), c.Rows);
        EXPECT_EQ(f.Print().CTWRecordIndexes(), c.Shown);
    }
}

TEST(PayProjCalc, EqualContributionsHaveNoCostToWait)
{
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    f.Pay(pitProposed1).Assign(f.Pay(pitCurrent));
    f.Assign(pitProposed1);
    f.Print().UpdateCTW(pitProposed1);
    EXPECT_EQ(f.Print().CTWDescrip(), u"There are not changes to the retirement accounts and therefore no cost to "
                                      u"wait is illustrated below.");
    EXPECT_EQ(f.Print().CTWYears().Count(), 11);
    EXPECT_NEAR(f.Print().CTWYears().Last()->BalanceDollarChange(), 0, 0.01);
}

TEST(PayProjCalc, NarrativeJoinsEveryChangedAccount)
{
    TPayProjFixture f;
    f.Pay(pitProposed1).SetFour57Dollar(Currency(250));
    f.Assign(pitProposed1);
    f.Print().UpdateCTW(pitProposed1);
    EXPECT_TRUE(f.Print().CTWDescrip().contains(
        u"from $500 to $800 for the 403(b) account, $0 to $100 for the 403(b) Roth account, and $0 to $250 for "
        u"the 457(b) account?"))
        << f.Print().CTWDescrip().toStdString();
}

// What a cost-of-waiting row shows, from the case as it stands: the
// employer plans' balances at retirement and every account's average
// monthly payout over the retirement.
struct TCTWFigures
{
    double Balance = 0;
    double AvgPayout = 0;
};

TCTWFigures WholeProjectionFigures(TPayProjFixture& f)
{
    TRetireSavingValues& values = f.Calcs->RetireValues();
    values.Invalidate();
    values.RetireSavingsNeeded();
    TCTWFigures figures;
    const TRetireAccounts& acts = values.Accounts();
    for (int i = 0; i < acts.Count(); ++i)
    {
        TRetireAccount* act = acts.Items(i);
        if (auto* roth = dynamic_cast<TDCRothAccount*>(act))
            figures.Balance += roth->RetireBalance().ToDouble();
        else if (auto* dc = dynamic_cast<TDCAccount*>(act))
            figures.Balance += dc->RetireActBalance().ToDouble();
        figures.AvgPayout += values.Averages().IncomeByAccount(act, {}, {rartTransfer}, rittAfterTax, true).ToDouble();
    }
    return figures;
}

// The pools a case can change, each with the paycheck's values and the
// planned change that stands for the same change made later.
struct TCTWPool
{
    TPaycheckRetireAct Change;
    std::function<Currency(TPaycheck&)> Get;
    std::function<void(TPaycheck&, Currency)> Set;
};

std::vector<TCTWPool> CTWPools()
{
    return {
        {praTSAPreTax, [](TPaycheck& p) { return p.TSADollar(); }, [](TPaycheck& p, Currency v) { p.SetTSADollar(v); }},
        {praTSARoth, [](TPaycheck& p) { return p.RothTSADollar(); },
         [](TPaycheck& p, Currency v) { p.SetRothTSADollar(v); }},
        {pra457PreTax, [](TPaycheck& p) { return p.Four57Dollar(); },
         [](TPaycheck& p, Currency v) { p.SetFour57Dollar(v); }},
        {pra457Roth, [](TPaycheck& p) { return p.Roth457Dollar(); },
         [](TPaycheck& p, Currency v) { p.SetRoth457Dollar(v); }},
    };
}

TEST(PayProjCalc, EachWaitShowsTheWholeProjectionOfThatWait)
{
    // Row 0 is the proposal as the window shows it; a wait of w years is an
    // employee who keeps the current paycheck's contributions and changes
    // to the proposal's w years from today: here projected on a case of its
    // own, from scratch, as a proposal with that planned change.
    struct TCase
    {
        const char* Name;
        TDateTime Today;
        bool EmployerMatches;
        std::function<void(TPayProjFixture&)> Setup;
    };
    const TCase cases[] = {
        {"no contribution today", EncodeDate(2026, 1, 15), false,
         [](TPayProjFixture& f) {
             f.Employer.HiddenFields().SetHide457(true);
             f.Employer.HiddenFields().SetHideTSARoth(true);
             f.Pay(pitCurrent).SetTSADollar(Currency());
         }},
        {"a contribution the employer matches", EncodeDate(2026, 1, 15), true,
         [](TPayProjFixture& f) {
             f.Employer.HiddenFields().SetHide457(true);
             f.Employer.HiddenFields().SetHideTSARoth(true);
             TDCERContrib& er = f.TSA().DCPlan()->ERContrib();
             er.SetTierMethod(etmPercentMatching);
             er.AddPercentMatchingTier(0.05, 0.5);
             f.Pay(pitCurrent).SetTSADollar(Currency(150));
         }},
        {"a Roth part and a 457", EncodeDate(2026, 1, 15), false,
         [](TPayProjFixture& f) {
             f.Employer.HiddenFields().SetHide457Roth(true);
             f.Pay(pitProposed1).SetFour57Dollar(Currency(250));
         }},
        {"waits that reach past the retirement", EncodeDate(2043, 2, 20), false,
         [](TPayProjFixture& f) { f.Employer.HiddenFields().SetHide457(true); }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TPayProjFixture f(c.Today);
        c.Setup(f);
        f.Assign(pitProposed1);
        f.Print().SetOnAssignScenario([&f](TdmPayProjPrint*, TPayProjScenario) { f.Assign(pitProposed1); });
        f.Print().UpdateCTW(pitProposed1);
        const TPayPrjoCTWYears& rows = f.Print().CTWYears();
        ASSERT_GE(rows.Count(), 2);
        if (c.Today == EncodeDate(2043, 2, 20))
            EXPECT_EQ(rows.Count(), 7) << "no wait past the retirement";
        else
            EXPECT_EQ(rows.Count(), 11);
        // The case is the proposal again afterwards.
        EXPECT_EQ(WholeProjectionFigures(f).Balance, rows.First()->ActBalance());

        for (int r = 0; r < rows.Count(); ++r)
        {
            const double wait = 0.5 * r;
            TPayProjFixture whole(c.Today);
            c.Setup(whole);
            TPaycheck& current = whole.Pay(pitCurrent);
            TPaycheck& selected = whole.Pay(pitProposed1);
            TPaycheck& later = whole.Pay(pitProposed2);
            later.Assign(r == 0 ? selected : current);
            if (r > 0)
                for (const TCTWPool& pool : CTWPools())
                    if (pool.Get(current) != pool.Get(selected))
                    {
                        TPayActContribChange& change = *later.ContribChanges().GetChanges(pool.Change);
                        change.SetChangeContrib(true);
                        change.SetFutureContribMethod(radmDollar);
                        change.SetFutureContribDollar(pool.Get(selected).ToDouble());
                        change.SetChangeContribYears(wait);
                    }
            whole.Assign(pitProposed2);
            const TCTWFigures expected = WholeProjectionFigures(whole);
            const TPayPrjoCTWYear& row = *rows.Items(r);
            EXPECT_EQ(row.YearsToWait(), wait);
            EXPECT_EQ(row.ActBalance(), expected.Balance) << "wait " << wait;
            EXPECT_EQ(row.AvgPayout(), expected.AvgPayout) << "wait " << wait;
        }
        // A wait costs money: the balance falls wait by wait.
        for (int r = 1; r < rows.Count(); ++r)
            EXPECT_LT(rows.Items(r)->ActBalance(), rows.Items(r - 1)->ActBalance()) << r;
        f.Print().UpdateAccumValues();
        ASSERT_GT(f.Print().AccumYears().Count(), 2);
        EXPECT_EQ(f.Print().AccumYears().Items(2)->TSA().ERDeposit() > 0, c.EmployerMatches);
    }
}

TEST(PayProjCalc, AProjectionAccumulatesThe403bAndItsRothPartOnce)
{
    // The 403(b) works its Roth part out in the same accumulation. A
    // projection asks every account in turn, the part too: the pair's
    // accumulation runs once a projection, whether or not the 403(b) was out
    // of date before it (a slider step projects 14 times).
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    f.Assign(pitProposed1);
    TDCAccount& tsa = f.TSA();
    ASSERT_TRUE(tsa.RothAct().GetActive());
    int periods = 0;
    tsa.SetAccumRateFunc([&periods](TDateTime, TDateTime, TDateTime) {
        ++periods;
        return 0.06;
    });
    tsa.Invalidate();
    tsa.Calculate();
    const int oneAccumulation = periods;
    ASSERT_GT(oneAccumulation, 0);

    TRetireSavingValues& values = f.Calcs->RetireValues();
    for (const bool accountsOutOfDate : {true, false})
    {
        periods = 0;
        if (accountsOutOfDate)
            tsa.Invalidate();
        values.Invalidate();
        values.RetireSavingsNeeded();
        EXPECT_EQ(periods, oneAccumulation) << "403(b) out of date before: " << accountsOutOfDate;
    }
    // A change of the Roth part alone still reaches the next projection.
    const Currency before = tsa.RothAct().RetireBalance();
    tsa.RothAct().SetContribValue(200);
    values.RetireSavingsNeeded();
    EXPECT_GT(tsa.RothAct().RetireBalance(), before);
}

TEST(PayProjCalc, WorkingThe403bPairOutAgainChangesNoFigure)
{
    // A projection takes the pair's figures from its one accumulation; a
    // second one, as a call on the Roth part outside a projection makes,
    // must find the same figures, or the projection would depend on how
    // often it asked.
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    TDCERContrib& er = f.TSA().DCPlan()->ERContrib();
    er.SetTierMethod(etmPercentMatching);
    er.AddPercentMatchingTier(0.05, 0.5);
    f.Assign(pitProposed1);
    f.Calcs->RetireValues().RetireSavingsNeeded();
    auto figures = [&f] {
        std::vector<Currency> out;
        for (TRetireAccount* act :
             {static_cast<TRetireAccount*>(&f.TSA()), static_cast<TRetireAccount*>(&f.TSA().RothAct())})
        {
            const TPreRetireBalances& s = act->PreRetireValues().AnnualValues();
            for (int k = 0; k < s.Count(); ++k)
            {
                const TPreRetireBalance& e = *s.Items(k);
                out.insert(out.end(), {e.EEContrib(), e.ERContrib(), e.Interest(), e.Fee(), e.TotalBalance()});
            }
        }
        out.push_back(f.TSA().RetireActBalance());
        out.push_back(f.TSA().RothAct().RetireBalance());
        return out;
    };
    const std::vector<Currency> once = figures();
    ASSERT_GT(once.size(), 200u);
    f.TSA().RothAct().Calculate();
    EXPECT_EQ(figures(), once);
}

// --------------------------------------------------------------- bad input

bool AllFinite(const TdmPayProjPrint& aPrint)
{
    bool ok = true;
    auto check = [&ok](double aValue) { ok = ok && std::isfinite(aValue); };
    for (int i = 0; i < aPrint.AccumYears().Count(); ++i)
    {
        check(aPrint.AccumYears().Items(i)->TotalBalance());
        check(aPrint.AccumYears().Items(i)->TotalDeposit());
    }
    for (int i = 0; i < aPrint.DistYears().Count(); ++i)
    {
        check(aPrint.DistYears().Items(i)->TotalBalance());
        check(aPrint.DistYears().Items(i)->TotalDist());
        check(aPrint.DistYears().Items(i)->AccumDist());
    }
    for (int i = 0; i < aPrint.CTWYears().Count(); ++i)
    {
        const TPayPrjoCTWYear& r = *aPrint.CTWYears().Items(i);
        for (double v : {r.ActBalance(), r.AvgPayout(), r.BalanceDollarChange(), r.BalancePercentChange(),
                         r.PayoutDollarChange(), r.PayoutPercentChange()})
            check(v);
    }
    for (int i = 0; i < aPrint.ZeroPercentAccumYears().Count(); ++i)
        check(aPrint.ZeroPercentAccumYears().Items(i)->EOYBalance());
    for (int i = 0; i < aPrint.ZeroPercentDistYears().Count(); ++i)
        check(aPrint.ZeroPercentDistYears().Items(i)->Balance());
    const TPayProjZeroRORPrompts& z = aPrint.ZeroPercentPrompts();
    for (double v : {z.CurrBalance, z.AccumYears, z.RetireBalance, z.YearsInRetire, z.InitialPaymentValue})
        check(v);
    return ok;
}

TEST(PayProjCalc, BadInputGivesAMessageAndNoNaN)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TPayProjFixture&)> Setup;
        const char16_t* Message;   // empty: projects
    };
    const TCase cases[] = {
        {"retired before today", [](TPayProjFixture& f) { f.Person->SetRetireAgeInt(40); }, u"before today"},
        {"retired after life expectancy", [](TPayProjFixture& f) { f.Person->SetRetireLifeExpectAgeData(60); },
         u"after the life expectancy"},
        {"return of -100%", [](TPayProjFixture& f) { f.TSA().SetAccumROR(-100); }, u"-100%"},
        {"return of 50%", [](TPayProjFixture& f) { f.TSA().SetAccumROR(50); }, u"50%"},
        {"payout return of 50%", [](TPayProjFixture& f) { f.TSA().SetPayoutROR(50); }, u"distribution rate"},
        {"no date of birth", [](TPayProjFixture& f) { f.Person->SetDOB(0); }, u"date of birth"},
        {"zero contributions",
         [](TPayProjFixture& f) {
             for (TPaycheckIllustrationType t : {pitCurrent, pitProposed1})
             {
                 f.Pay(t).SetTSADollar(Currency());
                 f.Pay(t).SetRothTSADollar(Currency());
             }
         },
         u""},
        {"a change after retirement",
         [](TPayProjFixture& f) {
             TPayActContribChange& c = *f.Pay(pitProposed1).ContribChanges().GetChanges(praTSAPreTax);
             c.SetChangeContrib(true);
             c.SetChangeContribYears(40);
         },
         u""},
        {"a wait longer than the years to retirement", [](TPayProjFixture& f) { f.Person->SetRetireAgeInt(45); }, u""},
    };
    for (const TCase& c : cases)
    {
        TPayProjFixture f;
        f.Employer.HiddenFields().SetHide457(true);
        c.Setup(f);
        f.Assign(pitProposed1);
        f.Print().PreparePrint(pitProposed1);
        const QString expected = QString::fromUtf16(c.Message);
        if (expected.isEmpty())
        {
            EXPECT_TRUE(f.Print().Messages().isEmpty())
                << c.Name << ": " << f.Print().Messages().join(u' ').toStdString();
            EXPECT_GE(f.Print().CTWYears().Count(), 1) << c.Name;
        }
        else
        {
            ASSERT_FALSE(f.Print().Messages().isEmpty()) << c.Name;
            EXPECT_TRUE(f.Print().Messages().join(u' ').contains(expected))
                << c.Name << ": " << f.Print().Messages().join(u' ').toStdString();
            EXPECT_EQ(f.Print().AccumYears().Count(), 0) << c.Name;
            EXPECT_EQ(f.Print().CTWYears().Count(), 0) << c.Name;
        }
        EXPECT_TRUE(AllFinite(f.Print())) << c.Name;
    }
}

}   // namespace

namespace {

// A savings account beside the plan accounts, paid out with inflation: its
// payouts join the distribution table's "other" part.
void AddBankAccount(TPayProjFixture& f)
{
    TSavingsActValues s;
    s.ActID = 900;
    s.Name = QStringLiteral("Bank");
    s.ClientSpouse = raoClient;
    s.Balance = Currency(30000);
    s.PayoutMethod = rpmAmortizeWithInflation;
    s.PayoutROR = 3;
    s.PreRetireInt = 5;
    s.DepType = radmDollar;
    s.DepPerYear = 12;
    s.DepValue = 100;
    f.Calcs->SavingsActs().AddAccount(s);
}

TEST(PayProjCalc, TheRunningDistributionAddsUpTheYearsPayouts)
{
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    f.Assign(pitCurrent);
    f.Print().UpdateDistValues();
    const TPayProjDistYears& rows = f.Print().DistYears();
    ASSERT_GT(rows.Count(), 3);
    // Full years of level monthly payments: twelve a year.
    EXPECT_NEAR(rows.Items(2)->AccumDist() - rows.Items(1)->AccumDist(), 12 * rows.Items(2)->TotalDist(), 1.0);
    EXPECT_GT(rows.Last()->AccumDist(), rows.Items(2)->AccumDist());
}

// Each full year adds every part's payout to the running distribution, the
// Roth parts, the 457 and the other accounts included: twelve of the parts'
// monthly payouts, within their rounding to cents.
TEST(PayProjCalc, EveryPartsPayoutAddsToTheRunningDistribution)
{
    struct TCase
    {
        const char* Name;
        bool Other;
        std::function<void(TPayProjFixture&)> Setup;
    };
    const TCase cases[] = {
        {"the 403(b) alone", false,
         [](TPayProjFixture& f) {
             f.Employer.HiddenFields().SetHide457(true);
             f.Employer.HiddenFields().SetHideTSARoth(true);
         }},
        {"both plans and their Roth parts", false,
         [](TPayProjFixture& f) {
             f.Pay(pitProposed1).SetFour57Dollar(Currency(250));
             f.Pay(pitProposed1).SetRoth457Dollar(Currency(60));
         }},
        {"the 403(b), its Roth part and a savings account", true,
         [](TPayProjFixture& f) {
             f.Employer.HiddenFields().SetHide457(true);
             AddBankAccount(f);
         }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TPayProjFixture f;
        c.Setup(f);
        f.Assign(pitProposed1);
        f.Print().UpdateDistValues();
        const TPayProjDistYears& rows = f.Print().DistYears();
        ASSERT_GT(rows.Count(), 5);
        EXPECT_EQ(rows.Items(3)->Other().Dist() > 0, c.Other);
        for (int i = 2; i < rows.Count() - 1; ++i)
        {
            const TPayProjDistYear& r = *rows.Items(i);
            const double parts =
                r.TSA().Dist() + r.TSARoth().Dist() + r.Four57().Dist() + r.Four57Roth().Dist() + r.Other().Dist();
            EXPECT_GT(parts, 0) << i;
            EXPECT_NEAR(r.AccumDist() - rows.Items(i - 1)->AccumDist(), 12 * parts, 0.35) << i;
        }
    }
}

// The zero-percent illustration and the cost of waiting project the case
// again and again; what the tables read from the case afterwards is the
// proposal's projection, year by year, as before them.
TEST(PayProjCalc, TheTablesAfterTheIllustrationsAreThoseOfTheProposal)
{
    TPayProjFixture f;
    f.Pay(pitProposed1).SetFour57Dollar(Currency(250));
    f.Assign(pitProposed1);
    auto tables = [&f] {
        std::vector<double> figures;
        f.Print().UpdateAccumDistValues();
        for (int i = 0; i < f.Print().DistYears().Count(); ++i)
        {
            const TPayProjDistYear& row = *f.Print().DistYears().Items(i);
            figures.insert(figures.end(), {row.Date(), row.TSA().Dist(), row.TSA().Balance(), row.TSARoth().Dist(),
                                           row.Four57().Dist(), row.TotalBalance(), row.AccumDist()});
        }
        for (int i = 0; i < f.Print().AccumYears().Count(); ++i)
            figures.push_back(f.Print().AccumYears().Items(i)->TotalBalance());
        return figures;
    };
    const std::vector<double> before = tables();
    ASSERT_GT(f.Print().DistYears().Count(), 20);
    const Currency needed = f.Calcs->RetireValues().RetireSavingsNeeded();
    f.Print().UpdateZeroPercent(pitProposed1);
    f.Print().UpdateCTW(pitProposed1);
    ASSERT_EQ(f.Print().CTWYears().Count(), 11);
    EXPECT_FALSE(f.Calcs->RetireValues().GetDirty()) << "the case is projected again once put back";
    EXPECT_EQ(f.Calcs->RetireValues().AnnualValuesNoCalc().Count(), f.Print().DistYears().Count() - 1);
    EXPECT_EQ(f.Calcs->RetireValues().RetireSavingsNeeded(), needed);
    EXPECT_EQ(tables(), before);
}

// Every figure of the tables: the accumulation and distribution, the cost
// of waiting and the zero-percent illustration.
std::vector<double> TableFigures(TPayProjFixture& f)
{
    TdmPayProjPrint& p = f.Print();
    std::vector<double> v;
    for (int i = 0; i < p.AccumYears().Count(); ++i)
    {
        const TPayProjAccumYear& r = *p.AccumYears().Items(i);
        v.insert(v.end(), {r.Date(), r.TSA().EEDeposit(), r.TSA().ERDeposit(), r.TSA().Balance(), r.TSARoth().Balance(),
                           r.Four57().Balance(), r.Four57Roth().Balance(), r.Other().Balance()});
    }
    for (int i = 0; i < p.DistYears().Count(); ++i)
    {
        const TPayProjDistYear& r = *p.DistYears().Items(i);
        v.insert(v.end(), {r.Date(), r.AccumDist(), r.TSA().Dist(), r.TSA().Balance(), r.TSARoth().Dist(),
                           r.Four57().Dist(), r.Four57Roth().Dist(), r.Other().Dist(), r.Other().Balance()});
    }
    for (int i = 0; i < p.CTWYears().Count(); ++i)
    {
        const TPayPrjoCTWYear& r = *p.CTWYears().Items(i);
        v.insert(v.end(),
                 {r.YearsToWait(), r.ActBalance(), r.AvgPayout(), r.BalanceDollarChange(), r.PayoutPercentChange()});
    }
    for (int i : p.CTWRecordIndexes())
        v.push_back(i);
    const TPayProjZeroRORPrompts& z = p.ZeroPercentPrompts();
    v.insert(v.end(), {z.RetireBalance, z.InitialPaymentValue, z.CurrBalance, z.DepValue});
    for (int i = 0; i < p.ZeroPercentAccumYears().Count(); ++i)
        v.push_back(p.ZeroPercentAccumYears().Items(i)->EOYBalance());
    for (int i = 0; i < p.ZeroPercentDistYears().Count(); ++i)
        v.insert(v.end(),
                 {p.ZeroPercentDistYears().Items(i)->Distribution(), p.ZeroPercentDistYears().Items(i)->Balance()});
    return v;
}

// Every figure of a slider step and what the case holds afterwards, in one
// list: the tables and the case's monthly and yearly rows.
std::vector<double> StepFigures(TPayProjFixture& f)
{
    std::vector<double> v = TableFigures(f);
    TRetireSavingValues& values = f.Calcs->RetireValues();
    v.push_back(values.GetDirty() ? 1 : 0);
    for (int m = 0; m < values.MonthlyValuesNoCalc().Count(); ++m)
    {
        const TRetireValuesTimePeriod& t = *values.MonthlyValuesNoCalc().Items(m);
        v.insert(v.end(), {t.Shortfall().ToDouble(), t.GetTotalIncome({}, {}, rittAfterTax, {}).ToDouble()});
    }
    for (int y = 0; y < values.AnnualValuesNoCalc().Count(); ++y)
        v.push_back(values.AnnualValuesNoCalc().Items(y)->GetTotalIncome({}, {}, rittAfterTax, {}).ToDouble());
    return v;
}

// Households and the slider steps made on them: a step changes the proposal
// (and may drop the 457 account the case was last projected with).
struct TSliderStepCase
{
    const char* Name;
    TDateTime Today;
    std::function<void(TPayProjFixture&)> Setup;
    std::function<void(TPayProjFixture&, int)> Step;
};

std::vector<TSliderStepCase> SliderStepCases()
{
    return {
        {"a 403(b) and its Roth part", EncodeDate(2026, 1, 15),
         [](TPayProjFixture& f) { f.Employer.HiddenFields().SetHide457(true); },
         [](TPayProjFixture& f, int aStep) { f.Pay(pitProposed1).SetTSADollar(Currency(800 + 37 * aStep)); }},
        {"the 457 shown, then hidden", EncodeDate(2026, 1, 15),
         [](TPayProjFixture& f) {
             f.Pay(pitProposed1).SetFour57Dollar(Currency(250));
             f.Pay(pitCurrent).SetRoth457Dollar(Currency(40));
         },
         [](TPayProjFixture& f, int aStep) {
             f.Employer.HiddenFields().SetHide457(aStep > 0);
             f.Pay(pitProposed1).SetTSADollar(Currency(800 + 37 * aStep));
         }},
        {"an employer match, paid every other week", EncodeDate(2026, 3, 2),
         [](TPayProjFixture& f) {
             f.Employer.HiddenFields().SetHide457(true);
             f.Employer.SetPayPerYear(26);
             TDCERContrib& er = f.TSA().DCPlan()->ERContrib();
             er.SetTierMethod(etmPercentMatching);
             er.AddPercentMatchingTier(0.05, 0.5);
             f.Pay(pitCurrent).SetTSADollar(Currency(150));
         },
         [](TPayProjFixture& f, int aStep) { f.Pay(pitProposed1).SetTSADollar(Currency(300 + 25 * aStep)); }},
        {"a later change, savings, waits past the retirement", EncodeDate(2043, 2, 20),
         [](TPayProjFixture& f) {
             f.Employer.HiddenFields().SetHide457(true);
             TPayActContribChange& c = *f.Pay(pitProposed1).ContribChanges().GetChanges(praTSAPreTax);
             c.SetChangeContrib(true);
             c.SetFutureContribMethod(radmDollar);
             c.SetFutureContribDollar(1000);
             c.SetChangeContribYears(1);
             AddBankAccount(f);
         },
         [](TPayProjFixture& f, int aStep) { f.Pay(pitProposed1).SetTSADollar(Currency(800 - 50 * aStep)); }},
    };
}

// The proposal projected once, after the waits and the illustration, gives
// the tables, the case and the cost of waiting's first row of the separate
// updates, bit for bit, step after step; also when a step drops the 457
// account the case was last projected with.
TEST(PayProjCalc, OneProjectionOfTheProposalGivesTheFiguresOfTheSeparateUpdates)
{
    for (const TSliderStepCase& c : SliderStepCases())
    {
        SCOPED_TRACE(c.Name);
        TPayProjFixture separate(c.Today);
        TPayProjFixture once(c.Today);
        c.Setup(separate);
        c.Setup(once);
        for (int step = 0; step < 3; ++step)
        {
            SCOPED_TRACE(step);
            for (TPayProjFixture* f : {&separate, &once})
            {
                c.Step(*f, step);
                f->Assign(pitProposed1);
            }
            separate.Print().UpdateAccumDistValues();
            separate.Print().UpdateZeroPercent(pitProposed1);
            separate.Print().UpdateCTW(pitProposed1);
            once.Print().UpdateProjectionValues(pitProposed1);
            ASSERT_GE(once.Print().CTWYears().Count(), 2);
            ASSERT_GT(once.Print().DistYears().Count(), 2);
            EXPECT_FALSE(once.Calcs->RetireValues().GetDirty()) << "the case ends projected with the proposal";
            EXPECT_EQ(StepFigures(once), StepFigures(separate));
        }
    }
}

// A slider step leaves the case out of date. The cost of waiting then
// projects it once, after the waits, for the baseline and the case it
// leaves: its rows and the case are those of the baseline read before the
// waits (a callback that assigns nothing keeps that order), bit for bit,
// step after step.
TEST(PayProjCalc, TheCostOfWaitingProjectsACaseOutOfDateOnceAfterTheWaits)
{
    for (const TSliderStepCase& c : SliderStepCases())
    {
        SCOPED_TRACE(c.Name);
        TPayProjFixture once(c.Today);
        TPayProjFixture before(c.Today);
        c.Setup(once);
        c.Setup(before);
        before.Print().SetOnAssignScenario([](TdmPayProjPrint*, TPayProjScenario) {});
        for (int step = 0; step < 3; ++step)
        {
            SCOPED_TRACE(step);
            for (TPayProjFixture* f : {&once, &before})
            {
                c.Step(*f, step);
                f->Assign(pitProposed1);
            }
            ASSERT_TRUE(once.Calcs->RetireValues().GetDirty());
            once.Print().UpdateCTW(pitProposed1);
            before.Print().UpdateCTW(pitProposed1);
            ASSERT_GE(once.Print().CTWYears().Count(), 2);
            EXPECT_FALSE(once.Calcs->RetireValues().GetDirty()) << "the case ends projected with the proposal";
            EXPECT_EQ(StepFigures(once), StepFigures(before));
        }
    }
}

// The baseline is the case as it comes when the owner's callback assigns
// other contributions around it, or when the waits are another scenario's
// than the one the case carries: the waits put back a case that is not it.
TEST(PayProjCalc, TheCostOfWaitingBaselineIsTheCaseAsACallbackOrAnotherScenarioLeavesIt)
{
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    f.Pay(pitProposed2).SetTSADollar(Currency(1200));
    f.Assign(pitCurrent);
    const TCTWFigures current = WholeProjectionFigures(f);
    f.Assign(pitProposed2);
    const TCTWFigures second = WholeProjectionFigures(f);
    f.Assign(pitProposed1);
    const TCTWFigures first = WholeProjectionFigures(f);
    ASSERT_NE(current.Balance, first.Balance);
    ASSERT_NE(second.Balance, first.Balance);

    f.Print().SetOnAssignScenario([&f](TdmPayProjPrint*, TPayProjScenario aScenario) {
        const TPaycheckIllustrationType t = aScenario == ppsCurrent ? pitCurrent : pitProposed1;
        TPayProjRules::AssignPaycheckToClient(t, false, *f.Person, f.Pay(t));
    });
    f.Print().UpdateCTW(pitProposed1);
    ASSERT_GE(f.Print().CTWYears().Count(), 2);
    EXPECT_EQ(f.Print().CTWYears().First()->ActBalance(), current.Balance);
    EXPECT_EQ(f.Print().CTWYears().First()->AvgPayout(), current.AvgPayout);

    f.Print().SetOnAssignScenario({});
    f.Assign(pitProposed1);
    f.Print().UpdateCTW(pitProposed2);
    ASSERT_GE(f.Print().CTWYears().Count(), 2);
    EXPECT_EQ(f.Print().CTWYears().First()->ActBalance(), first.Balance);
    EXPECT_EQ(f.Print().CTWYears().First()->AvgPayout(), first.AvgPayout);
    // The waits put the second proposal back.
    EXPECT_EQ(WholeProjectionFigures(f).Balance, second.Balance);
}

// A married household: the spouse, retiring later, saves in a 403(b) of
// her own beside the client's 403(b), its Roth part, the 457 and its Roth
// part, and a bank account.
void MakeMarriedWith457(TPayProjFixture& f)
{
    f.Calcs->SetHasSpouse(true);
    auto* spouse = dynamic_cast<TRetirePerson*>(f.Calcs->Spouse());
    ASSERT_NE(spouse, nullptr);
    spouse->SetDOB(EncodeDate(1983, 8, 22));
    spouse->SetRetireAgeInt(63);
    spouse->SetRetireMonth(9);
    spouse->SetRetireLifeExpectMethod(lemAge);
    spouse->SetRetireLifeExpectAgeData(92);
    spouse->SetPlanID(PayProjTSAPlanID);
    ASSERT_NE(spouse->DCAct(), nullptr);
    spouse->DCAct()->SetActBalance(Currency(35000));
    TPayProjFixture::ProjectionRates(*spouse->DCAct());
    auto* f457 = dynamic_cast<TDCAccount*>(f.Person->PensionAccounts()[0]);
    ASSERT_NE(f457, nullptr);
    // Figures of its own, which a copy of the case must carry over.
    f457->SetActBalance(Currency(12500));
    f457->SetAccumROR(5.5);
    f457->SetPayoutROR(3.5);
    f.Pay(pitProposed1).SetFour57Dollar(Currency(250));
    f.Pay(pitProposed1).SetRoth457Dollar(Currency(60));
    f.Pay(pitCurrent).SetRoth457Dollar(Currency(40));
    AddBankAccount(f);
}

// The slider's cases and the married household with a 457 of its own.
std::vector<TSliderStepCase> SliderStepCasesAndAMarried457()
{
    std::vector<TSliderStepCase> cases = SliderStepCases();
    cases.push_back({"married, a 457 and its Roth part", EncodeDate(2026, 1, 15), MakeMarriedWith457,
                     [](TPayProjFixture& f, int aStep) {
                         f.Pay(pitProposed1).SetTSADollar(Currency(800 + 37 * aStep));
                         f.Pay(pitProposed1).SetFour57Dollar(Currency(250 + 20 * aStep));
                     }});
    return cases;
}

// The window's pool follows the processors this thread may run on: one is
// left to the window's thread, so on two the waits stay on it (threads made
// the step slower), and there are at most four threads. Each case runs only
// where the machine has that many processors to allow.
TEST(PayProjCalc, TheWindowsPoolHasThreadsOnlyWhereTheProcessorsAllowedPayForThem)
{
    struct TCase
    {
        int Processors;
        int Threads;
    };
    const TCase cases[] = {{1, 0}, {2, 0}, {3, 2}, {4, 3}, {5, 4}, {8, 4}};
    int ran = 0;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Processors);
        const TAllowedProcessors allowed(c.Processors);
        if (!allowed.Applied())
            continue;
        TPayProjWaitPool pool(TPayProjWaitPool::DefaultThreadCount());
        EXPECT_EQ(pool.ThreadCount(), c.Threads);
        ++ran;
    }
    EXPECT_GE(ran, 1);
}

// The waits on the pool's workers, each on a copy of the case, give every
// figure of the waits one after another on the case, bit for bit, step
// after step: the cost of waiting alone (the window's page) and with the
// tables and the illustration (printing's one pass). A pool of one thread
// starts none: the waits run on the case.
TEST(PayProjCalc, WaitsOnWorkerThreadsGiveTheFiguresOfTheWaitsOneAfterAnother)
{
    for (const TSliderStepCase& c : SliderStepCasesAndAMarried457())
    {
        SCOPED_TRACE(c.Name);
        TPayProjFixture serial(c.Today);
        TPayProjFixture pooled(c.Today);
        TPayProjFixture single(c.Today);
        TPayProjWaitPool pool(4);
        TPayProjWaitPool one(1);
        ASSERT_EQ(pool.ThreadCount(), 4);
        ASSERT_EQ(one.ThreadCount(), 0);
        pooled.Print().SetWaitPool(&pool);
        single.Print().SetWaitPool(&one);
        TPayProjFixture* all[] = {&serial, &pooled, &single};
        for (TPayProjFixture* f : all)
            c.Setup(*f);
        for (int step = 0; step < 3; ++step)
        {
            SCOPED_TRACE(step);
            for (TPayProjFixture* f : all)
            {
                c.Step(*f, step);
                f->Assign(pitProposed1);
                f->Print().UpdateCTW(pitProposed1);
            }
            ASSERT_GE(serial.Print().CTWYears().Count(), 2);
            EXPECT_EQ(pooled.Print().WaitsOnWorkers(), serial.Print().CTWYears().Count() - 1);
            EXPECT_EQ(single.Print().WaitsOnWorkers(), 0);
            EXPECT_EQ(StepFigures(pooled), StepFigures(serial));
            EXPECT_EQ(StepFigures(single), StepFigures(serial));

            for (TPayProjFixture* f : all)
            {
                f->Pay(pitProposed1).SetTSADollar(f->Pay(pitProposed1).TSADollar() + Currency(11));
                f->Assign(pitProposed1);
                f->Print().UpdateProjectionValues(pitProposed1);
            }
            EXPECT_GT(pooled.Print().WaitsOnWorkers(), 0);
            EXPECT_EQ(StepFigures(pooled), StepFigures(serial));
            EXPECT_EQ(StepFigures(single), StepFigures(serial));

            // The window's illustration page after a step: the illustration
            // on a worker, the case projected meanwhile.
            for (TPayProjFixture* f : all)
            {
                f->Pay(pitProposed1).SetTSADollar(f->Pay(pitProposed1).TSADollar() + Currency(5));
                f->Assign(pitProposed1);
                f->Print().UpdateZeroPercent(pitProposed1);
            }
            ASSERT_GT(serial.Print().ZeroPercentAccumYears().Count(), 0);
            EXPECT_EQ(StepFigures(pooled), StepFigures(serial));
            EXPECT_EQ(StepFigures(single), StepFigures(serial));
        }
    }
}

// Without workers, the illustration and the waits of a case that comes
// projected are made on a copy of it, the case kept as it is: the page's
// figures and the case are those of the illustration and the waits made
// on the case itself (here forced by putting the case out of date first),
// bit for bit, step after step, also after another scenario's waits.
TEST(PayProjCalc, AProjectedCaseGivesTheFiguresOfTheCaseMadeAgainWithoutWorkers)
{
    for (const TSliderStepCase& c : SliderStepCasesAndAMarried457())
    {
        SCOPED_TRACE(c.Name);
        TPayProjFixture kept(c.Today);
        TPayProjFixture again(c.Today);
        TPayProjWaitPool one(1);
        ASSERT_EQ(one.ThreadCount(), 0);
        kept.Print().SetWaitPool(&one);
        for (TPayProjFixture* f : {&kept, &again})
            c.Setup(*f);
        // aUpdate on both, the case of `again` put out of date before it.
        auto both = [&](const std::function<void(TdmPayProjPrint&)>& aUpdate) {
            ASSERT_FALSE(kept.Calcs->RetireValues().GetDirty());
            aUpdate(kept.Print());
            again.Calcs->RetireValues().Invalidate();
            aUpdate(again.Print());
        };
        for (int step = 0; step < 3; ++step)
        {
            SCOPED_TRACE(step);
            for (TPayProjFixture* f : {&kept, &again})
            {
                c.Step(*f, step);
                f->Assign(pitProposed1);
                f->Print().UpdateAccumDistValues();
            }
            both([](TdmPayProjPrint& p) { p.UpdateZeroPercent(pitProposed1); });
            both([](TdmPayProjPrint& p) { p.UpdateCTW(pitProposed1); });
            ASSERT_GE(kept.Print().CTWYears().Count(), 2);
            EXPECT_EQ(StepFigures(kept), StepFigures(again));

            for (TPayProjFixture* f : {&kept, &again})
                f->Print().UpdateCTW(pitProposed2);
            both([](TdmPayProjPrint& p) { p.UpdateZeroPercent(pitProposed1); });
            EXPECT_EQ(StepFigures(kept), StepFigures(again));
        }
    }
}

// A savings account of a class of its own, as a plug-in might add: the
// case's copy makes a plain savings account of it.
class TTaggedSavingsAct : public TSavingsAct
{
public:
    using TSavingsAct::TSavingsAct;
};

// A case holding an object whose copy is not proven the same (a class the
// window's case never holds, a derived class, a plan with scripts) is
// projected on the window's thread alone: the figures of the waits one
// after another, and no task handed to the workers. The window's own
// classes still go to the workers.
TEST(PayProjCalc, ACaseHoldingAClassOutsideTheWindowsIsProjectedWithoutTheWorkers)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TPayProjFixture&)> Setup;
        bool OnWorkers;
    };
    const TCase cases[] = {
        {"the window's classes", [](TPayProjFixture& f) { AddBankAccount(f); }, true},
        {"a savings account of a derived class",
         [](TPayProjFixture& f) {
             TSavingsActValues s;
             s.ActID = 901;
             s.Name = QStringLiteral("Tagged");
             s.ClientSpouse = raoClient;
             s.Balance = Currency(15000);
             s.PayoutMethod = rpmAmortizeWithInflation;
             s.PayoutROR = 3;
             s.PreRetireInt = 4;
             f.Calcs->SavingsActs().AddAct(new TTaggedSavingsAct(&f.Calcs->ActMgr(), s));
         },
         false},
        {"a known-income account", [](TPayProjFixture& f) { f.Calcs->KnownIncomeActs().AddDefault(902); }, false},
        {"a 457 plan with a script",
         [](TPayProjFixture& f) {
             QByteArray text;
             QBuffer buffer(&text);
             buffer.open(QIODevice::ReadOnly);
             ASSERT_NE(f.Person->PensionAccounts()[0]->Plan(), nullptr);
             f.Person->PensionAccounts()[0]->Plan()->CustomPensionCalcs().AddCalc(cpcInitPensionPlan, false, &buffer);
         },
         false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TPayProjFixture serial;
        TPayProjFixture pooled;
        TPayProjWaitPool pool(4);
        pooled.Print().SetWaitPool(&pool);
        for (TPayProjFixture* f : {&serial, &pooled})
        {
            c.Setup(*f);
            f->Pay(pitProposed1).SetFour57Dollar(Currency(250));
            f->Assign(pitProposed1);
            f->Print().UpdateCTW(pitProposed1);
        }
        ASSERT_EQ(serial.Print().CTWYears().Count(), 11);
        EXPECT_EQ(StepFigures(pooled), StepFigures(serial));
        EXPECT_EQ(pooled.Print().WaitsOnWorkers() > 0, c.OnWorkers);
        for (TPayProjFixture* f : {&serial, &pooled})
        {
            f->Pay(pitProposed1).SetTSADollar(Currency(811));
            f->Assign(pitProposed1);
            f->Print().UpdateProjectionValues(pitProposed1);
            f->Pay(pitProposed1).SetTSADollar(Currency(816));
            f->Assign(pitProposed1);
            f->Print().UpdateZeroPercent(pitProposed1);
        }
        ASSERT_GT(serial.Print().ZeroPercentAccumYears().Count(), 0);
        EXPECT_EQ(StepFigures(pooled), StepFigures(serial));
        EXPECT_EQ(pool.TasksStarted() > 0, c.OnWorkers) << pool.TasksStarted() << " tasks on the workers";
    }
}

}   // namespace

namespace {

struct TProjectionFailure : std::runtime_error
{
    TProjectionFailure() : std::runtime_error("projection failed") {}
};

// The TSA's accumulation fails while aArmed is set (6 % otherwise): a
// projection that fails part way, wherever it is made.
void FailTheTSARateWhileArmed(TPayProjFixture& f, const bool& aArmed)
{
    f.TSA().SetAccumRateFunc([&aArmed](TDateTime, TDateTime, TDateTime) -> double {
        if (aArmed)
            throw TProjectionFailure();
        return 0.06;
    });
}

TEST(PayProjCalc, AFailedZeroPercentIllustrationLeavesTheAccountAsItWas)
{
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    f.Assign(pitCurrent);
    // The accumulation fails as soon as the illustration projects.
    f.TSA().SetAccumRateFunc([](TDateTime, TDateTime, TDateTime) -> double { throw TProjectionFailure(); });
    EXPECT_THROW(f.Print().UpdateZeroPercent(pitCurrent), TProjectionFailure);
    EXPECT_DOUBLE_EQ(f.TSA().AccumROR(), 6);
    EXPECT_DOUBLE_EQ(f.TSA().OwnPayoutROR(), 4);
    EXPECT_DOUBLE_EQ(f.TSA().DCPlan()->AnnualPercentFee, 0);
    EXPECT_FALSE(f.TSA().AnnualFeeAccumFunc());
    f.TSA().SetAccumRateFunc({});
    f.TSA().Invalidate();
    f.Print().UpdateZeroPercent(pitCurrent);
    EXPECT_GT(f.Print().ZeroPercentAccumYears().Count(), 10);
}

// The illustration on a pool's worker fails as on the case: its failure is
// raised (not the case's, projected meanwhile, though it fails too), the
// tables are empty, the prompts and the account are as the illustration on
// the case leaves them, and the next illustration is whole again.
TEST(PayProjCalc, AFailedZeroPercentIllustrationOnAWorkerLeavesWhatItLeavesOnTheCase)
{
    TPayProjFixture serial;
    TPayProjFixture pooled;
    TPayProjWaitPool pool(4);
    pooled.Print().SetWaitPool(&pool);
    for (TPayProjFixture* f : {&serial, &pooled})
    {
        f->Employer.HiddenFields().SetHide457(true);
        f->Assign(pitCurrent);
        f->Print().UpdateZeroPercent(pitCurrent);
        f->TSA().SetAccumRateFunc([](TDateTime, TDateTime, TDateTime) -> double { throw TProjectionFailure(); });
        f->TSA().Invalidate();
        EXPECT_THROW(f->Print().UpdateZeroPercent(pitCurrent), TProjectionFailure);
    }
    auto left = [](TPayProjFixture& f) {
        std::vector<double> v = TableFigures(f);
        const TPayProjZeroRORPrompts& z = f.Print().ZeroPercentPrompts();
        v.insert(v.end(), {z.AccumYears, z.DepIncrease, z.YearsInRetire, z.DistPaymentIncrease});
        v.push_back(f.Calcs->RetireValues().GetDirty() ? 1 : 0);
        v.push_back(f.TSA().GetDirty() ? 1 : 0);
        v.insert(v.end(), {f.TSA().AccumROR(), f.TSA().OwnPayoutROR(), f.TSA().DCPlan()->AnnualPercentFee});
        return v;
    };
    EXPECT_EQ(pooled.Print().ZeroPercentAccumYears().Count(), 0);
    EXPECT_EQ(left(pooled), left(serial));
    EXPECT_FALSE(pooled.TSA().AnnualFeeAccumFunc());

    for (TPayProjFixture* f : {&serial, &pooled})
    {
        f->TSA().SetAccumRateFunc({});
        f->TSA().Invalidate();
        f->Print().UpdateZeroPercent(pitCurrent);
    }
    EXPECT_GT(pooled.Print().ZeroPercentAccumYears().Count(), 10);
    EXPECT_EQ(StepFigures(pooled), StepFigures(serial));
}

TEST(PayProjCalc, AFailedCostOfWaitingRestoresTheAssignment)
{
    TPayProjFixture f;
    f.Employer.HiddenFields().SetHide457(true);
    f.Assign(pitProposed1);
    bool armed = false;
    // Fails in the first wait, after the contributions became events.
    f.Print().SetOnAssignScenario(
        [&armed](TdmPayProjPrint*, TPayProjScenario aScenario) { armed = aScenario == ppsSelected; });
    FailTheTSARateWhileArmed(f, armed);
    EXPECT_THROW(f.Print().UpdateCTW(pitProposed1), TProjectionFailure);
    EXPECT_EQ(f.TSA().CustomContribChanges().Events().Count(), 0);
    EXPECT_EQ(f.TSA().RothAct().CustomContribChanges().Events().Count(), 0);
    EXPECT_EQ(f.TSA().IncInfo().Method(), sadimNone);
    EXPECT_EQ(f.TSA().ContribMethod(), radmDollar);
    EXPECT_DOUBLE_EQ(f.TSA().ContribValue(), 800);
    EXPECT_DOUBLE_EQ(f.TSA().RothAct().ContribValue(), 100);
}

// Without workers, an illustration or a wait that fails on the copy of a
// case that came projected leaves what it leaves when made on the case (the
// case put out of date first): the failure raised, the tables, the case
// out of date and its accounts as they were; the next update is whole.
TEST(PayProjCalc, AFailureOnTheCopyOfAProjectedCaseLeavesWhatItLeavesOnTheCase)
{
    struct TCase
    {
        const char* Name;
        std::function<void(TdmPayProjPrint&)> Update;
    };
    const TCase cases[] = {
        {"the illustration", [](TdmPayProjPrint& p) { p.UpdateZeroPercent(pitProposed1); }},
        {"the waits", [](TdmPayProjPrint& p) { p.UpdateCTW(pitProposed1); }},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TPayProjFixture kept;
        TPayProjFixture again;
        bool armed = false;
        for (TPayProjFixture* f : {&kept, &again})
        {
            f->Employer.HiddenFields().SetHide457(true);
            FailTheTSARateWhileArmed(*f, armed);
            f->Assign(pitProposed1);
            f->Print().UpdateAccumDistValues();
            f->Print().UpdateZeroPercent(pitProposed1);
            f->Print().UpdateCTW(pitProposed1);
        }
        armed = true;
        ASSERT_FALSE(kept.Calcs->RetireValues().GetDirty());
        EXPECT_THROW(c.Update(kept.Print()), TProjectionFailure);
        again.Calcs->RetireValues().Invalidate();
        EXPECT_THROW(c.Update(again.Print()), TProjectionFailure);
        armed = false;
        auto left = [](TPayProjFixture& f) {
            std::vector<double> v = TableFigures(f);
            v.push_back(f.Calcs->RetireValues().GetDirty() ? 1 : 0);
            v.push_back(f.TSA().GetDirty() ? 1 : 0);
            v.insert(v.end(), {f.TSA().AccumROR(), f.TSA().OwnPayoutROR(), f.TSA().DCPlan()->AnnualPercentFee,
                               f.TSA().ContribValue(), f.TSA().RothAct().ContribValue()});
            v.push_back(f.TSA().CustomContribChanges().Events().Count());
            v.push_back(f.TSA().IncInfo().Method());
            return v;
        };
        EXPECT_TRUE(kept.Calcs->RetireValues().GetDirty());
        EXPECT_EQ(left(kept), left(again));
        EXPECT_FALSE(kept.TSA().AnnualFeeAccumFunc());
        for (TPayProjFixture* f : {&kept, &again})
        {
            f->Print().UpdateAccumDistValues();
            f->Print().UpdateZeroPercent(pitProposed1);
            f->Print().UpdateCTW(pitProposed1);
        }
        EXPECT_GT(kept.Print().ZeroPercentAccumYears().Count(), 10);
        EXPECT_EQ(kept.Print().CTWYears().Count(), 11);
        EXPECT_EQ(StepFigures(kept), StepFigures(again));
    }
}

// A wait that fails on a worker raises what it raised, as on the case: the
// table holds what the waits one after another leave (the baseline, no
// wait's row), the case is put back, and the next update is whole again.
TEST(PayProjCalc, AWaitFailingOnAWorkerIsReportedAsOnTheCase)
{
    TPayProjFixture serial;
    TPayProjFixture pooled;
    TPayProjWaitPool pool(4);
    pooled.Print().SetWaitPool(&pool);
    bool armed = false;
    for (TPayProjFixture* f : {&serial, &pooled})
    {
        f->Employer.HiddenFields().SetHide457(true);
        f->Assign(pitProposed1);
        f->Print().SetOnAssignScenario(
            [&armed](TdmPayProjPrint*, TPayProjScenario aScenario) { armed = aScenario == ppsSelected; });
        FailTheTSARateWhileArmed(*f, armed);
    }
    for (TPayProjFixture* f : {&serial, &pooled})
    {
        EXPECT_THROW(f->Print().UpdateCTW(pitProposed1), TProjectionFailure);
        armed = false;
    }
    EXPECT_GT(pooled.Print().WaitsOnWorkers(), 0) << "the waits ran on the workers";
    // What the page can show: the rows, the report's rows and whether the
    // case must be projected again (what a failed projection left in the
    // case's own rows is never read).
    auto shown = [](TPayProjFixture& f) {
        std::vector<double> v;
        for (int i = 0; i < f.Print().CTWYears().Count(); ++i)
        {
            const TPayPrjoCTWYear& r = *f.Print().CTWYears().Items(i);
            v.insert(v.end(), {r.YearsToWait(), r.ActBalance(), r.AvgPayout()});
        }
        for (int i : f.Print().CTWRecordIndexes())
            v.push_back(i);
        v.push_back(f.Calcs->RetireValues().GetDirty() ? 1 : 0);
        return v;
    };
    EXPECT_EQ(pooled.Print().CTWYears().Count(), 1);
    EXPECT_EQ(shown(pooled), shown(serial));
    EXPECT_EQ(pooled.TSA().CustomContribChanges().Events().Count(), 0);
    EXPECT_EQ(pooled.TSA().IncInfo().Method(), sadimNone);
    EXPECT_DOUBLE_EQ(pooled.TSA().ContribValue(), 800);

    for (TPayProjFixture* f : {&serial, &pooled})
    {
        f->Print().SetOnAssignScenario({});
        f->TSA().SetAccumRateFunc({});
        f->TSA().Invalidate();
        f->Print().UpdateCTW(pitProposed1);
    }
    EXPECT_EQ(pooled.Print().CTWYears().Count(), 11);
    EXPECT_EQ(pooled.Print().WaitsOnWorkers(), 10);
    EXPECT_EQ(StepFigures(pooled), StepFigures(serial));
}

// The window's page and printing's pass project the case (and the
// illustration) while the waits run on the workers. One after another the
// waits come first: a failed wait's failure is raised, and the tables, the
// illustration, the messages and the case are those the waits one after
// another leave, though the projections beside them failed too.
TEST(PayProjCalc, AWaitFailingBesideTheCasesProjectionLeavesWhatTheWaitsOneAfterAnotherLeave)
{
    TPayProjFixture serial;
    TPayProjFixture pooled;
    TPayProjWaitPool pool(4);
    pooled.Print().SetWaitPool(&pool);
    bool armed = false;
    for (TPayProjFixture* f : {&serial, &pooled})
    {
        f->Employer.HiddenFields().SetHide457(true);
        f->Assign(pitProposed1);
        f->Print().UpdateProjectionValues(pitProposed1);
        FailTheTSARateWhileArmed(*f, armed);
    }
    ASSERT_GT(serial.Print().ZeroPercentAccumYears().Count(), 10);
    auto left = [](TPayProjFixture& f) {
        std::vector<double> v = TableFigures(f);
        v.push_back(f.Print().CTWRecordIndexes().size());
        v.push_back(f.Print().Messages().size());
        v.push_back(f.Calcs->RetireValues().GetDirty() ? 1 : 0);
        return v;
    };
    armed = true;
    for (TPayProjFixture* f : {&serial, &pooled})
    {
        f->Pay(pitProposed1).SetTSADollar(Currency(801));
        f->Assign(pitProposed1);
        EXPECT_THROW(f->Print().UpdateProjectionValues(pitProposed1), TProjectionFailure);
    }
    EXPECT_GT(pooled.Print().WaitsOnWorkers(), 0) << "the waits ran on the workers";
    EXPECT_GT(pooled.Print().ZeroPercentAccumYears().Count(), 10) << "the illustration before the pass";
    EXPECT_EQ(left(pooled), left(serial));

    for (TPayProjFixture* f : {&serial, &pooled})
        EXPECT_THROW(f->Print().UpdateCTW(pitProposed1), TProjectionFailure);
    EXPECT_EQ(pooled.Print().CTWYears().Count(), 0);
    EXPECT_EQ(left(pooled), left(serial));

    armed = false;
    for (TPayProjFixture* f : {&serial, &pooled})
        f->Print().UpdateProjectionValues(pitProposed1);
    EXPECT_EQ(pooled.Print().WaitsOnWorkers(), 10);
    EXPECT_EQ(StepFigures(pooled), StepFigures(serial));
}

}   // namespace
