#pragma once
// What the Paycheck calculator's chart windows share: emptying a chart for
// a rebuild and the even colour blend of their series.
#include "paycheck/PaySetup.h"

#include <vector>

class QChart;

// Removes and frees every series and axis of the chart.
void ClearPayChart(QChart* aChart);
// aCount colours ($00BBGGRR) from aFrom to aTo, evenly (FillColorGradient).
std::vector<TPayColor> PayColorGradient(TPayColor aFrom, TPayColor aTo, int aCount);
