// Measures the routines that run for every agent login and every projection
// step: parsing and writing the settings text, and currency arithmetic.
#include "core/types/Clock.h"
#include "core/types/Currency.h"
#include "core/types/IniFiles.h"

#include <benchmark/benchmark.h>

namespace {
QString MakeSettingsText(int aSections, int aKeys)
{
    TMemIniFile ini;
    for (int s = 0; s < aSections; ++s)
        for (int k = 0; k < aKeys; ++k)
            ini.WriteString(QStringLiteral("Section%1").arg(s), QStringLiteral("Key%1").arg(k),
                            QStringLiteral("Value %1.%2").arg(s).arg(k));
    return ini.Text();
}
}   // namespace

static void BM_SettingsTextParse(benchmark::State& state)
{
    const QString text = MakeSettingsText(static_cast<int>(state.range(0)), 30);
    for (auto _ : state)
    {
        TMemIniFile ini;
        ini.SetText(text);
        benchmark::DoNotOptimize(ini.ReadString(QStringLiteral("Section1"), QStringLiteral("Key29"), QString()));
    }
}
BENCHMARK(BM_SettingsTextParse)->Arg(50)->Arg(300);

static void BM_SettingsTextReadAll(benchmark::State& state)
{
    TMemIniFile ini;
    ini.SetText(MakeSettingsText(static_cast<int>(state.range(0)), 30));
    for (auto _ : state)
        for (int s = 0; s < state.range(0); ++s)
            for (int k = 0; k < 30; ++k)
                benchmark::DoNotOptimize(
                    ini.ReadInteger(QStringLiteral("Section%1").arg(s), QStringLiteral("Key%1").arg(k), 0));
}
BENCHMARK(BM_SettingsTextReadAll)->Arg(50)->Arg(300);

static void BM_CurrencyMonthlySteps(benchmark::State& state)
{
    for (auto _ : state)
    {
        Currency balance(100000);
        for (int month = 0; month < 12 * 60; ++month)
            balance += Currency(balance * 0.004) + Currency(500);
        benchmark::DoNotOptimize(balance);
    }
}
BENCHMARK(BM_CurrencyMonthlySteps);

// The system clock's date and time as every routine that depends on today
// reads it (no fixed clock), on one thread and on four at once (the
// claiming grid's threads each read it for every scenario).
static void BM_NowOnTheSystemClock(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Now());
}
BENCHMARK(BM_NowOnTheSystemClock)->Threads(1)->Threads(4)->UseRealTime();

BENCHMARK_MAIN();
