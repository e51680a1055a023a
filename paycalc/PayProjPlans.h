#pragma once
// The employer's plans as the paycheck projection's accounts see them: the
// library plan a projection account starts from, an employer contribution
// setup copied into a defined-contribution plan, and the paychecks that
// carry no employee deposit.
//
//     const int id = PayProjPlanID(employer.TSA());   // 426 unless custom
//     AssignPlanFromEmployer(plan, hasRoth, employer.TSA(), employer.TSA().ERMatchesRothContrib());
//     FillSkipPaycheckSchedule(employer.PayPerYear(), employer.TSA(), *plan.EEContrib().SkipPaycheckDepSchedule());
class TDCPlan;
class TERRetSysContrib;
class TIntegerList;

// The library's generic defined-contribution plan.
inline constexpr int PayProjGenericDCPlanID = 426;

// The custom plan's ID for a custom setup, else the generic plan.
int PayProjPlanID(const TERRetSysContrib& aContrib);

// The setup's fund name, fund type, employer percent, match and maximum
// match, and employer dollars per paycheck into aPlan, whose Roth account
// follows aHasRoth and whose Roth match follows aERMatchesRoth (only with a
// Roth account). The plan's own matching tiers are cleared.
void AssignPlanFromEmployer(TDCPlan& aPlan, bool aHasRoth, const TERRetSysContrib& aContrib, bool aERMatchesRoth);

// The check numbers 1 .. aPayPerYear on which the setup takes no deposit.
void FillSkipPaycheckSchedule(int aPayPerYear, const TERRetSysContrib& aContrib, TIntegerList& aList);
