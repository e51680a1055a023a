#pragma once
// The 72(t) window's decisions, as plain functions the window calls and the
// tests drive without widgets.
//
//   T72tShownInputs shown = Seventy2tShownInputs(s2tcmCalcBalance);   // income only
//   std::vector<T72tBar> bars = Seventy2tPayoutBars(calc);            // the chart's three bars
//   TDateTime cutoff = Seventy2tHistoryCutoff(history, false, 5);     // the chart's first month
#include "calculators/Seventy2tCalc.h"

#include <QString>
#include <vector>

class T72Rates;
class T72tSetup;

// Which input editors the method shows.
struct T72tShownInputs
{
    bool ActValue = false;
    bool DistValue = false;
    bool IncomeRequired = false;
};
T72tShownInputs Seventy2tShownInputs(T72tCalcMethod aMethod);

// One bar of the payout chart: its label (lines joined by "\n") and value
// in dollars.
struct T72tBar
{
    QString Label;
    double Value = 0;
};
// "Divided by Life Expectancy", "Amortized", "Annuitized" in that order.
std::vector<T72tBar> Seventy2tPayoutBars(TSeventy2Calc& aCalc);

// The first day the rate-history chart shows: 0 for every rate (all years
// asked for, or no rate), else the day of the last rate moved back by
// aYears years.
TDateTime Seventy2tHistoryCutoff(const T72Rates& aHistory, bool aShowAllYears, int aYears);
// The months from aFirst's month to aDate's (the history chart's x).
int Seventy2tMonthIndex(TDateTime aFirst, TDateTime aDate);
// A point's label: the month's name and the year on two lines.
QString Seventy2tHistoryLabel(TDateTime aDate);

// Why no rate can be proposed today: the two months the rate comes from,
// the months aHistory holds (first to last), and how to go on (type the
// rate or choose a rate file).
QString Seventy2tRateNotFoundText(const T72Rates& aHistory);
// What the agent is told before choosing a rate file: no rate service
// exists, the rates come from a file of the shipped table's form.
QString Seventy2tNoRateServiceText();

// The account value was changed from aOld to aNew: the amount to be
// distributed follows it (answers the new amount); the amount alone leaves
// the account value as it is.
Currency Seventy2tDistAfterActChange(Currency aOld, Currency aNew, Currency aDist);
