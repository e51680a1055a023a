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

// The most rounds of a bisection.
inline constexpr int SolverMaxRounds = 100;
