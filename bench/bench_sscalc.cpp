// The Social Security calculator's scenarios page after a changed input
// (target 100 ms): a married couple with "Smart Select", the persons
// recalculated, the page flagged and activated, the background run polled
// by the page's own 25 ms timer to its end, the lists filled and the best
// scenario shown with its chart and month grid.
#include "bench/BenchMain.h"
#include "calculators/ui/SSCalcScenarios.h"
#include "calculators/ui/tests/SSPageTestSupport.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/Clock.h"
#include "core/types/Currency.h"
#include "gap/GapChartConfig.h"
#include "socialsecurity/SSCalcAsync.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

void BM_SSScenariosAfterAnEdit(benchmark::State& state)
{
    RegisterSSPageSettings();
    TFixedClock clock(EncodeDate(2026, 1, 1));
    TSocialSecurityData data;
    MakeSSCouple(data, sfQuick);
    TSSCalcsAsync calcs(&data);
    TfrmSSCalcScenarios page(nullptr, &data, &calcs);
    page.resize(1200, 800);
    page.show();
    int pia = 2400;
    int scenarios = 0;
    for (auto _ : state)
    {
        // The edit: the client's benefit at FRA changes by a dollar.
        pia = pia == 2400 ? 2401 : 2400;
        data.Client().SetSSIncomeFRA(Currency(pia));
        data.CalcPersons();
        page.FlagCalcChanged();
        page.ActivatePage();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!page.FlagCalcsChanged() && !page.Running())
                loop.quit();
        });
        poll.start(1);
        loop.exec();
        if (!page.ActiveScenario())
        {
            state.SkipWithError("no scenario shown");
            break;
        }
        scenarios = static_cast<int>(page.ScenarioRows().size());
    }
    state.counters["Scenarios"] = scenarios;
    FreeConfig();
}
BENCHMARK(BM_SSScenariosAfterAnEdit)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks<QApplication>(argc, argv);
}
