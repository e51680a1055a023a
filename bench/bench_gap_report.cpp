// Measures preparing the gap report's data (TdmDBCalcs::PreparePrint) on
// the engine tests' household of twelve accounts projected to age 100, the
// projection already calculated as it is when the print window asks: the
// year table's periods selected, the client data and option lists rebuilt,
// the notations and the disclaimer written and every pipeline counted. The
// bar is 50 ms. A second benchmark adds reading every field of the year
// table and of the settings record once, as a template does.
#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/HouseholdFixture.h"
#include "gap/GAdmCalcs.h"
#include "platform/report/ReportPipeline.h"

#include <benchmark/benchmark.h>

static void BM_GapReportPreparePrint(benchmark::State& state)
{
    THouseholdFixture home;
    home.Values().Calculate();
    TdmDBCalcs dm(home.Calcs());
    for (auto _ : state)
    {
        dm.PreparePrint();
        benchmark::DoNotOptimize(dm.Pipeline(QStringLiteral("plRetireYears"))->RecordCount());
    }
}
BENCHMARK(BM_GapReportPreparePrint)->Unit(benchmark::kMillisecond);

static void BM_GapReportPrepareAndReadYears(benchmark::State& state)
{
    THouseholdFixture home;
    home.Values().Calculate();
    TdmDBCalcs dm(home.Calcs());
    for (auto _ : state)
    {
        dm.PreparePrint();
        for (const char* name : {"plRetireYears", "plGapConfig", "plGapClientSpouse"})
        {
            TppDataPipeline* p = dm.Pipeline(QString::fromLatin1(name));
            const QStringList fields = p->FieldNames();
            for (p->First(); !p->Eof(); p->Next())
                for (const QString& field : fields)
                    benchmark::DoNotOptimize(p->GetFieldValue(field));
        }
    }
}
BENCHMARK(BM_GapReportPrepareAndReadYears)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
