// The monthly values grid of the Retirement Years page for fifty years of
// months: one person retiring at 65 and living to 115 (600 monthly rows)
// with seventeen scripted accounts, so that the grid has about forty
// columns (date, age, need, an income and a balance per account, the side
// fund and the totals). The budget is 20 ms to build the layout and read
// every cell as the grid shows it.
#include "engine/driver/tests/DriverTestSupport.h"

#include "core/SetupPensionClass.h"
#include "gap/PensionMonthlyValuesLayout.h"

#include <benchmark/benchmark.h>

namespace {

struct MonthlyCase
{
    MonthlyCase() : Case(115)
    {
        Case.SetNeed(Money(6000));
        for (int i = 0; i < 17; ++i)
            Case.AddAct(QStringLiteral("Account %1").arg(i + 1), Money(150000 + 10000 * i), Money(150 + 10 * i));
        Case.Values().MonthlyValues();   // projected once, outside the timing
    }
    TDriverCase Case;
    TPensionConfig Config{nullptr};
};

// Reads every cell's text through the grid's model.
std::size_t ReadAll(TMonthlyValuesGridLayout& aLayout)
{
    TMonthlyValuesModel* model = aLayout.Model();
    std::size_t chars = 0;
    const int rows = model->rowCount();
    const int columns = model->columnCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            chars += static_cast<std::size_t>(model->data(model->index(r, c)).toString().size());
    return chars;
}

void BM_GapMonthlyValuesBuildGrid(benchmark::State& aState)
{
    MonthlyCase m;
    for (auto _ : aState)
    {
        TMonthlyValuesGridLayout layout(*m.Case.Calcs, m.Config);
        layout.Options().DisplayValues = rgdvMonthly;
        layout.MasterDS().SetColumnData(layout.CurrentPeriods());
        layout.MasterDS().SetActive(true);
        layout.UpdateMonthlyIncomeGrid();
        benchmark::DoNotOptimize(ReadAll(layout));
    }
    TMonthlyValuesGridLayout layout(*m.Case.Calcs, m.Config);
    layout.Options().DisplayValues = rgdvMonthly;
    layout.UpdateMonthlyIncomeGrid();
    aState.counters["rows"] = layout.Model()->rowCount();
    aState.counters["columns"] = layout.ColumnCount();
}
BENCHMARK(BM_GapMonthlyValuesBuildGrid)->Unit(benchmark::kMillisecond);

// A refresh after the case changed nothing the columns depend on: the
// recreate test, the rows again and every cell read.
void BM_GapMonthlyValuesRefreshGrid(benchmark::State& aState)
{
    MonthlyCase m;
    TMonthlyValuesGridLayout layout(*m.Case.Calcs, m.Config);
    layout.Options().DisplayValues = rgdvMonthly;
    layout.MasterDS().SetColumnData(layout.CurrentPeriods());
    layout.MasterDS().SetActive(true);
    layout.UpdateMonthlyIncomeGrid();
    for (auto _ : aState)
    {
        layout.UpdateMonthlyIncomeGrid();
        benchmark::DoNotOptimize(ReadAll(layout));
    }
}
BENCHMARK(BM_GapMonthlyValuesRefreshGrid)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();
