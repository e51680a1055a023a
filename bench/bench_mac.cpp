// The MAC worksheets for both plans (target under 50 us): a 2026 client of
// 61 with 20 years of service at a non-profit employer, the 15-year and the
// age 60-63 catch-ups, high prior-year wages (the Roth catch-up note), the
// 457(b) double-up within three years of retirement and a 457(b) history
// from 1997: every line of both columns and the history's unused total.
#include "bench/BenchMain.h"
#include "calculators/MEAWorksheet.h"
#include "core/types/DateTime.h"

namespace {

void BM_MACBothPlans(benchmark::State& state)
{
    TMEAInputClass in;
    in.SetMEAYear(2026);
    in.SetDOB(EncodeDate(1965, 4, 1));
    in.SetNormalRetireAge(63);
    in.SetAnnualGrossComp(Currency(160000));
    in.SetPriorYearFICAWages(Currency(155000));
    in.SetEndOfYearYOS(20);
    in.SetEmployerNonProfit(true);
    in.SetTtlEEPriorOp403b(Currency(60000));
    in.SetMandatoryRetireContrib(Currency(9600));
    in.SetERThisYear403b(Currency(4000));
    in.SetEEThisYear403b(Currency(12000));
    in.SetCalcType(mctBoth);
    in.SetMatureSaverAppliedTo(msatBoth);
    in.SetFour57HasCatchUp(true);
    in.SetEEDoubleUpParticipation(true);
    in.SetUnused457Contribs(Currency(30000));
    in.SetEEThisYear457(Currency(10000));
    QString history;
    for (int year = 1997; year < 2026; ++year)
        history += QStringLiteral("Year%1=%2\nComp%1=60000\n").arg(year).arg(4000 + 100 * (year - 1997));
    TMEAWorksheet ws;
    for (auto _ : state)
    {
        ws.Calculate(in, history, 1997);
        benchmark::DoNotOptimize(ws.Four57_UnusedContrib());
    }
    state.counters["rows"] = ws.CalcsLeftColumn().Count() + ws.CalcsRightColumn().Count();
    state.counters["MAC403b"] = ws.Four03b_MAC();
    state.counters["MAC457"] = ws.Four57_MAC();
}
BENCHMARK(BM_MACBothPlans)->Unit(benchmark::kMicrosecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
