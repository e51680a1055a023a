// The gap analysis chart look: the program's one chart look, which lives
// with the windows.
#include "gap/GapChartConfig.h"

#include "shell/forms/ChartConfig.h"

void TGapChartConfig::ConfigChart(QChart* aChart, bool aSwapAxis) const
{
    TChartConfig::ConfigChart(aChart, aSwapAxis);
}
