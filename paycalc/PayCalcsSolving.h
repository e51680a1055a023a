#pragma once
// Working backwards from a goal on a proposal of the Paycheck calculator,
// without widgets: the take-home pay or its change found through a
// contribution line, the federal allowances stepped, the federal
// withholding set or changed, and the contribution solver (a percent of
// gross pay, a dollar amount or the most the TSA plan allows for the rest
// of the year). The searches are the paycheck's; these routines decide
// which inputs it gets. Each answers whether it changed the paycheck.
//
//   TPaycheck& prop = dm.Paycheck(csClient, pitProposed1);
//   const TPaycheckChangeInPayLine line = ChangeInPayLine(prop.Employer(), false, false);
//   SolveChangeInPay(prop, Currency(-50), line);    // 50.00 less take-home pay
//
// QtCore only.
#include "core/types/Currency.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckPrompts.h"

#include <QList>
#include <QString>

class TEmployer;

// The line that absorbs a change in take-home pay: the 457 plan when the
// employer shows it and it is chosen, else the TSA plan; that plan's Roth
// line when it shows a Roth part and Roth is chosen, else its pre-tax line.
TPaycheckChangeInPayLine ChangeInPayLine(const TEmployer* aEmployer, bool aUse457, bool aUseRoth);
// What absorbs a change of the federal withholding, by the menu's choice.
TPayFedWithholdChange FedWithholdChange(const TEmployer* aEmployer, bool aRothPressed, bool aTHPPressed);

// The contribution of aLine that gives aTarget as take-home pay.
void SolveNetPay(TPaycheck& aPaycheck, Currency aTarget, TPaycheckChangeInPayLine aLine);
// The take-home pay changed by aChange (never below 0); the line's plan
// then counts as set by a change in pay.
void SolveChangeInPay(TPaycheck& aPaycheck, Currency aChange, TPaycheckChangeInPayLine aLine);
// A take-home pay goal (the pay itself, or the current paycheck's changed
// by a change, aAsChange) solved through aLine. A goal the line cannot give
// within a dollar (no contribution between nothing and the whole pay
// reaches it) leaves the paycheck as it was and answers the message that
// says so; a reached goal answers an empty text.
QString SolveTakeHomePayGoal(TPaycheck& aPaycheck, Currency aTarget, TPaycheckChangeInPayLine aLine, bool aAsChange);
// The allowances stepped by aStep within 0..99: nothing at 0 going down or
// without federal tax going up; aKeepSameTHP re-solves the old take-home
// pay through aLine.
bool ChangeAllowances(TPaycheck& aPaycheck, int aStep, bool aKeepSameTHP, TPaycheckChangeInPayLine aLine);
// The federal withholding changed by aChange (0 does nothing) or set to
// aWithholding (one within a cent of the current does nothing), on the
// current Form W-4.
bool ChangeFedWithholding(TPaycheck& aPaycheck, Currency aChange, bool aMultipleJobs, TPayFedWithholdChange aTo);
bool SetFedWithholding(TPaycheck& aPaycheck, Currency aWithholding, bool aMultipleJobs, TPayFedWithholdChange aTo);

// "Current", "Quick Max", "Proposed #1", "Proposed #2", "Whole Year",
// "Partial Year".
const QString& PaycheckScenarioName(TPaycheckIllustrationType aType);

// The contribution solver.
enum TPaycheckSolveItAction
{
    siaPercentOfGross = 0,
    siaSpecificDollar = 1,
    siaQuickMAC = 2
};
// The proposals it may change: with two or more columns the first
// proposal's scenario, with three also the second's, each only when it is
// a proposal, whole-year or partial-year paycheck.
bool SolverEligible(TPaycheckIllustrationType aScenario);
QList<TPaycheckIllustrationType> SolverPaychecks(int aVisibleCount, TPaycheckIllustrationType aProp1,
                                                 TPaycheckIllustrationType aProp2);
// The scenario it starts on for the active column (0 current, 1 and 2 the
// proposals): the column's own when eligible, else the other proposal's
// while the second shows; pitCurrent for none.
TPaycheckIllustrationType SolverScenario(int aActiveColumn, int aVisibleCount, TPaycheckIllustrationType aProp1,
                                         TPaycheckIllustrationType aProp2);
struct TContribSolverInput
{
    TPaycheckSolveItAction Action = siaQuickMAC;
    double Percent = 0;
    double Dollars = 0;
    double YTDDeposits = 0;
    int RemainingDeposits = 0;
};
// Sets the TSA contribution; a take-home pay below 0 afterwards is solved
// back to 0 through aLine.
void ApplyContribSolver(TPaycheck& aPaycheck, const TContribSolverInput& aInput, TPaycheckChangeInPayLine aLine);
