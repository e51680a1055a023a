#pragma once
// The amounts of the MAC worksheets that come from the client's retirement
// plan rather than from the agent: the mandatory retirement-system
// contribution (403(b) includable compensation, 457(b) deductions) and the
// employer's contribution under the client's own 403(b) plan (the 415(c)
// annual additions).
//
//   TMEAPlanAmounts a = MEAPlanAmounts(person.PensionAct(), inputs, Date());
//   inputs.SetMandatoryRetireContrib(a.MandatoryRetireContrib);
//   inputs.SetERPlanContrib403b(a.ERPlanContrib403b);
//
// Contract:
// - No plan account, a plan whose employee contribution is not mandatory,
//   or a plan that is not a defined-contribution 403(b) (403(b), TSA,
//   403(b)(7)) gives 0 for that amount, never an error.
// - The mandatory contribution is the plan's pre-tax dollars of the year on
//   the compensation plus the benefit package, at 31 December of the
//   calculation year, the age then and the years of service.
// - The employer's contribution is the plan's employer rule applied to one
//   record holding the year's compensation (dated aToday), the year's
//   compensation limit and the employee's pre-tax dollars of the plan on the
//   compensation alone (whether or not they are mandatory).
// - A plan whose contribution this model cannot compute (a scripted or
//   unsupported method) gives 0 for that amount and says so in Notes.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <QStringList>

class TPensionAccount;
class TMEAInputClass;

struct TMEAPlanAmounts
{
    Currency MandatoryRetireContrib;
    Currency ERPlanContrib403b;
    // Whether the plan's employee contribution is mandatory.
    bool Mandatory = false;
    // The employee's pre-tax dollars of the plan for the year (on the pay
    // and the benefit package when mandatory) and their percent of pay.
    Currency EEPreTaxDollars;
    double EEPreTaxPercent = 0;
    QStringList Notes;
};

// The window's sentence on the plan's employee contributions: "Employee:
// Mandatory pre-tax contributions 5% of income totaling $4,000 this
// year."; "Pension Plan is Undefined." without a plan, empty for a plan
// without employee money.
QString MEAPlanContributionText(bool aHasPlan, const TMEAPlanAmounts& aAmounts);

TMEAPlanAmounts MEAPlanAmounts(const TPensionAccount* aAct, TMEAInputClass& aInput, TDateTime aToday);
