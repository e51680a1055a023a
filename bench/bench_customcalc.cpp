// A plan script's table look-up (target under 100 ns): TableByValue on an
// early-retirement table of ages 50 to 70 by 0 to 40 years of service.
// Argument: 0 points inside the table (bilinear interpolation), 1 ages
// beyond the last one (extrapolation along the age axis), 2 whole-number
// look-ups without interpolation. The points cycle through 64 pairs so that
// no single branch is learnt.
#include "plans/custom/CustomCalcTables.h"

#include <benchmark/benchmark.h>

#include <array>
#include <utility>

namespace {

void BM_TableByValue(benchmark::State& state)
{
    TCustomCalcLookupTable table(QStringLiteral("ERF"));
    for (int age = 50; age <= 70; ++age)
        table.XAxis()->Values()->Add(age);
    for (int yos = 0; yos <= 40; ++yos)
        table.YAxis()->Values()->Add(yos);
    table.InitTable();
    for (int x = 0; x < table.GridXCount(); ++x)
        for (int y = 0; y < table.GridYCount(); ++y)
            table.SetValueByIndex(x, y, 0.5 + x * 0.025 + y * 0.01);
    table.SetInterpolate(state.range(0) != 2);
    table.SetExtrapolate(true);

    std::array<std::pair<double, double>, 64> points{};
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        const double age = state.range(0) == 1 ? 70.5 + k * 0.25 : 50.3 + k * 0.31;
        points[k] = {age, 0.7 + k * 0.6};
    }
    std::size_t k = 0;
    for (auto _ : state)
    {
        const auto& [x, y] = points[k];
        benchmark::DoNotOptimize(table.TableByValue(x, y));
        k = (k + 1) % points.size();
    }
}
BENCHMARK(BM_TableByValue)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

}   // namespace

BENCHMARK_MAIN();
