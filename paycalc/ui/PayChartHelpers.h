#pragma once
// What the Paycheck calculator's chart windows share: emptying a chart for
// a rebuild and the even colour blend of their series.
#include "paycheck/PaySetup.h"

#include <functional>
#include <vector>

class QChart;

// Removes and frees every series and axis of the chart.
void ClearPayChart(QChart* aChart);
// aCount colours ($00BBGGRR) from aFrom to aTo, evenly (FillColorGradient).
std::vector<TPayColor> PayColorGradient(TPayColor aFrom, TPayColor aTo, int aCount);

class QObject;
class QTimer;
// The one-shot timer "tmrResetChart" of a page that paints report pictures:
// 250 ms after it is (re)started, aReset gives the charts their display
// colours back. Made stopped; owned by aOwner.
QTimer* MakeResetChartTimer(QObject* aOwner, std::function<void()> aReset);
