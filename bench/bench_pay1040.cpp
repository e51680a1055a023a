// The "1040 Analysis" view's work without widgets, for one earner paid
// 3,000.00 every two weeks with a 403(b) on the embedded withholding store
// and the annual Form 1040 table: the current and proposed returns
// recalculated after an input change with the values columns made from
// them, the Whole Year and Partial Year paychecks solved to a take-home pay
// (tax due: each solves its pre-tax 403(b) for the net pay), and the
// year-to-date totals through check 25.
#include "bench/BenchMain.h"
#include "bench/BenchPaycheck.h"
#include "paycalc/Pay1040Logic.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/Paycheck.h"

#include <array>
#include <memory>

namespace {

struct THousehold
{
    std::unique_ptr<TEmployer> Employer = BenchBiweeklyEmployer(0);
    std::array<std::unique_ptr<TPaycheck>, PaycheckIllustrationTypeCount> Checks;
    std::unique_ptr<TFed1040Calcs> Calcs;

    THousehold()
    {
        TPaycheckCalcs paychecks{};
        for (int it = 0; it < PaycheckIllustrationTypeCount; ++it)
        {
            Checks[it] = std::make_unique<TPaycheck>();
            Checks[it]->SetEmployer(Employer.get());
            Checks[it]->SetIncome(Currency(3000));
            Checks[it]->SetTSAContribConfig(pccPercent);
            Checks[it]->SetTSAPercent(it == pitProposed1 ? 8 : 4);
            Checks[it]->SetFedStatus(QStringLiteral("M"));
            paychecks[csClient][it] = Checks[it].get();
        }
        Calcs = std::make_unique<TFed1040Calcs>(paychecks);
        Calcs->SetFedStatusAbbr(QStringLiteral("M"));
        Calcs->AddIncome().SetBusiness(Currency(15000));   // tax due on the current return
        Calcs->ScheduleA().SetMortgage(Currency(9000));
    }
    ~THousehold()
    {
        Calcs.reset();
        for (auto& c : Checks)
            c->SetEmployer(nullptr);
    }
};

void BM_Form1040Recalculation(benchmark::State& state)
{
    if (!PreparePaycheckBench(state))
        return;
    THousehold h;
    int shown = 0;
    double interest = 0;
    for (auto _ : state)
    {
        interest = interest > 0 ? 0 : 250;
        h.Calcs->AddIncome().SetInterest(Currency(interest));
        const TFed1040Case c = Fed1040Case(*h.Calcs, pitProposed1);
        shown += c.RefundEditorValue;
    }
    benchmark::DoNotOptimize(shown);
}
BENCHMARK(BM_Form1040Recalculation)->Unit(benchmark::kMicrosecond);

void BM_WholeYearSolve(benchmark::State& state)
{
    if (!PreparePaycheckBench(state))
        return;
    THousehold h;
    if (h.Calcs->GetReturn(pitCurrent).Refund() > Currency())
    {
        state.SkipWithError("the household should owe tax");
        return;
    }
    Currency thp = h.Checks[pitProposed1]->THP();
    for (auto _ : state)
    {
        state.PauseTiming();
        for (TPaycheckIllustrationType t : {pitWholeYear, pitPartialYear})
            h.Checks[t]->SetTSAPercent(4);
        thp = thp + Currency(1);
        state.ResumeTiming();
        Solve1040Scenarios(*h.Calcs, *h.Checks[pitWholeYear], *h.Checks[pitPartialYear], thp);
        benchmark::DoNotOptimize(h.Checks[pitWholeYear]->THP());
    }
}
BENCHMARK(BM_WholeYearSolve)->Unit(benchmark::kMillisecond);

void BM_YearToDateTotals(benchmark::State& state)
{
    if (!PreparePaycheckBench(state))
        return;
    THousehold h;
    Currency total;
    for (auto _ : state)
    {
        TYTDPaycheckCalculator ytd(*h.Checks[pitCurrent], 25);
        total += ytd.FederalTaxes();
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_YearToDateTotals)->Unit(benchmark::kMicrosecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
