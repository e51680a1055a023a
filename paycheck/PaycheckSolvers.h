#pragma once
// The solvers of TPaycheck (Paycheck.h) work backwards from a wanted result
// by changing an input and recalculating:
//
//   pay.SetChangeInPayLine(pciplGrossIncome);
//   pay.SetNetPay(Currency(1500));                        // the gross pay that takes home 1,500.00
//   pay.CalcFedWithholding(Currency(180), false, pfwcTHP); // the W-4 that withholds 180.00
//
// Contract:
// - SetNetPay changes the line ChangeInPayLine names: the Roth lines at
//   once (a Roth contribution lowers take-home pay one for one), gross pay
//   and the pre-tax lines by bisection of at most SolverMaxRounds rounds.
//   When the wanted pay lies beyond what the line can reach, the line is
//   left at the bound it reached.
// - A Roth line is changed only when the employer shows it (the 457 Roth
//   line by its own flag).
// - CalcFedWithholding always leaves the paycheck on the current W-4.
//
// The definitions are members of TPaycheck, in PaycheckSolvers.cpp.
#include "paycheck/Paycheck.h"

#include <functional>

// The most rounds of a bisection.
inline constexpr int SolverMaxRounds = 100;

// One end of a solver's bisection: a value of the changed line and how far
// the take-home pay it gave missed the wanted one.
struct TSolveEnd
{
    double Value = 0;
    Currency Miss;
};

// The bisection the net-pay solver runs on gross pay and on a pre-tax line.
// aTry writes a value, calculates and answers the take-home pay less the
// wanted one, rounded to the cent. While the ends lie more than aStep apart
// and fewer than SolverMaxRounds rounds have run, the midpoint (rounded by
// aRound) is tried: a miss of 0 ends the search; a positive miss (too much
// take-home pay) moves the high end there when aAboveMovesHigh (gross pay),
// the low end otherwise (a contribution), with the miss's size. Answers the
// number of rounds run.
int BisectPayLine(TSolveEnd& aLow, TSolveEnd& aHigh, double aStep, bool aAboveMovesHigh,
                  const std::function<double(double)>& aRound, const std::function<Currency(double)>& aTry);
