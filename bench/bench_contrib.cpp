// One paycheck's contributions (target under 1 us): the employee's pre-tax
// and after-tax amounts of a TEEContrib, then the employer's amount of a
// TDCERContrib for that deferral, capped by the year's limits
// (TAnnualContribInfo: the compensation limit and the employer limit).
// Argument: the employee method (0 a flat percent, 1 marginal income bands,
// 2 income bands by years of service); the employer matches 50 % up to 6 %,
// adds 3 % of pay, 1 % below and 2 % above the year's Social Security wage
// base and a dollar amount at each quarter's end, and matches by tiers of the
// deferral rate.
#include "bench/BenchMain.h"
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/RetireFundTypes.h"
#include "plans/FundTypes.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/EEContrib.h"

namespace {

constexpr int PaychecksPerYear = 26;

void BM_OnePaycheckContributions(benchmark::State& state)
{
    TEEContrib ee;
    switch (state.range(0))
    {
    case 0:
        ee.SetPreTaxMethod(ptmPercent);
        ee.SetPreTaxPercent(6);
        break;
    case 1:
        ee.SetPreTaxMethod(ptmTierredIncome);
        ee.TieredContribs()->Add(20000, 4);
        ee.TieredContribs()->Add(60000, 6);
        ee.TieredContribs()->Add(-1, 8);
        break;
    default:
        ee.SetPreTaxMethod(ptmTieredYOSIncome);
        for (int yos : {5, 10, 20})
        {
            TEEContribTierItems* bands = ee.YOSIncomeTiers()->Add(yos)->Tiers();
            bands->Add(30000, 3 + yos / 5.0);
            bands->Add(-1, 5 + yos / 5.0);
        }
    }
    ee.SetAfterTaxPercent(1);

    TDCERContrib er(nullptr);
    er.SetMatchPercent(50);
    er.SetMatchMaxPercent(6);
    er.SetPercent(3);
    er.SSWB().Active = true;
    er.SSWB().PercentBelow = 1;
    er.SSWB().PercentAbove = 2;
    er.SetDollarContribValue(Currency(250));
    er.SetDollarContribFreq(edcfLastOfQuarter);
    er.SetTierMethod(etmPercentMatching);
    er.AddPercentMatchingTier(0.03, 0.25);
    er.AddPercentMatchingTier(0.05, 0.1);

    TAnnualContribInfo limits;
    limits.SetFundClass(T401kFund::ClassRef());
    limits.UpdateLimitsForYear(2026, 1975, true, true, false, false, 0);

    TAccumDate pay;
    pay.Salary = Currency(8000);   // crosses the wage base late in the year
    pay.Year = 2026;
    pay.YOS = 12.5;
    pay.Age = 51;
    int paycheck = 0;
    for (auto _ : state)
    {
        // Walk the year's paychecks so that the bands and the quarter's end
        // change; a new year starts the limits over.
        paycheck = paycheck % PaychecksPerYear + 1;
        if (paycheck == 1)
            limits.ClearYTDContrib();
        pay.PaycheckNo = paycheck;
        pay.YTDSalary = pay.Salary * paycheck;
        pay.Month = static_cast<Word>((paycheck - 1) * 12 / PaychecksPerYear + 1);
        pay.Quarter = (pay.Month + 2) / 3;
        pay.NextMonth = static_cast<Word>(paycheck * 12 / PaychecksPerYear % 12 + 1);
        pay.NextQuarter = static_cast<Word>((pay.NextMonth + 2) / 3);
        pay.NextYear = paycheck == PaychecksPerYear ? 2027 : 2026;

        const Currency preTax = limits.GetEEActualContrib(
            ee.PreTaxDollarContrib(pay.YTDSalary, pay.Salary, 0, 38, 0, pay.Age, pay.YOS), Currency());
        const Currency afterTax = ee.AfterTaxDollarContrib(pay.Salary);
        const Currency employer = limits.GetERActualContrib(
            er.CalcPaycheckContrib(pay, limits.AnnualSalaryLimit(), Currency(), preTax), pay.YTDSalary, Currency());
        benchmark::DoNotOptimize(preTax);
        benchmark::DoNotOptimize(afterTax);
        benchmark::DoNotOptimize(employer);
    }
}
BENCHMARK(BM_OnePaycheckContributions)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
