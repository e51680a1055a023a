// Form 1040 returns of a two-earner household: all six scenario returns
// recalculated after an input change, each projecting the client's and the
// spouse's 26 biweekly checks (a 403(b) with a match, section 125, a flat
// state tax) on the embedded federal withholding table with its year script
// and the annual Form 1040 table.
#include "bench/BenchMain.h"
#include "bench/BenchPaycheck.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/PayContribChanges.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"

#include <memory>
#include <vector>

namespace {

constexpr int BenchStateTableID = 9002;

bool Prepare(benchmark::State& state)
{
    if (!PreparePaycheckBench(state))
        return false;
    if (!TaxTables().FindLoaded(BenchStateTableID))
    {
        auto* table = new TTaxTable(BenchStateTableID);
        table->TableName = QStringLiteral("Bench State");
        table->IsState = true;
        TaxTables().Add(table);
        TTaxStatus* status = table->Years().Add(1, QStringLiteral("2024"))->Statuses().Add(0);
        status->StatusAbbr = QStringLiteral("M");
        status->StatusName = QStringLiteral("Married");
        status->TaxBrackets().Add(1, Currency(), Currency(-1), Currency(), 4.5, Currency());
    }
    return true;
}

std::unique_ptr<TEmployer> BenchEmployer()
{
    auto er = BenchBiweeklyEmployer(BenchStateTableID);
    er->SetRaiseCheckNo(14);
    er->SetRaisePercent(3);
    return er;
}

void BM_SixReturnsOfATwoEarnerHousehold(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    auto clientEr = BenchEmployer();
    auto spouseEr = BenchEmployer();
    std::vector<std::unique_ptr<TPaycheck>> checks;
    TPaycheckCalcs paychecks{};
    for (int person = 0; person < 2; ++person)
        for (int it = 0; it < PaycheckIllustrationTypeCount; ++it)
        {
            auto pay = std::make_unique<TPaycheck>();
            pay->SetEmployer(person == 0 ? clientEr.get() : spouseEr.get());
            pay->SetIncome(Currency(person == 0 ? 3100 + 50 * it : 2300 + 40 * it));
            pay->SetSec125(Currency(90));
            pay->SetTSAContribConfig(pccPercent);
            pay->SetTSAPercent(4 + it);
            pay->SetFedStatus(QStringLiteral("M"));
            pay->SetStateStatus(QStringLiteral("M"));
            paychecks[person][it] = pay.get();
            checks.push_back(std::move(pay));
        }
    TFed1040Calcs calcs(paychecks);
    calcs.SetFedStatusAbbr(QStringLiteral("M"));
    calcs.SetIncludeSpousePaycheck(true);
    calcs.AddIncome().SetInterest(Currency(800));
    calcs.ScheduleA().SetMortgage(Currency(9000));
    Currency total;
    double quarterly = 0;
    for (auto _ : state)
    {
        quarterly = quarterly > 0 ? 0 : 100;
        calcs.SetQuarterlyPayments(Currency(quarterly));
        for (int it = 0; it < PaycheckIllustrationTypeCount; ++it)
            total += calcs.Returns(static_cast<TPaycheckIllustrationType>(it)).Refund();
    }
    benchmark::DoNotOptimize(total);
    if (calcs.Current().ClientIncomeLog().Count() != 26 || calcs.Current().SpouseIncomeLog().Count() != 26)
        state.SkipWithError("a return did not project 26 checks a person");
}
BENCHMARK(BM_SixReturnsOfATwoEarnerHousehold)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
