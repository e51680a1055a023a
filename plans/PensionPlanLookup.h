#pragma once
// Where the paycheck and the employer's plan contributions find a pension
// plan by its ID: the plan library and the custom-plan store install a
// lookup here when the program starts (SetPensionPlanLookup); until then
// there are no plans, and every question answers none.
//
//   TPensionPlan* plan = PensionPlanLookup() ? PensionPlanLookup()->GetPensionPlan(440) : nullptr;
//
// Contract:
// - GetPensionPlan answers a plan the lookup keeps (valid until the lookup
//   is replaced or freed); none for an unknown ID.
// - LoadCustomDCPlan answers a new copy the caller owns; none for an ID the
//   custom-plan store lacks, a hidden plan or a plan that is not a
//   defined-contribution plan.
//
// QtCore only.
#include <memory>

class TPensionPlan;
class TDCPlan;

class IPensionPlanLookup
{
public:
    virtual ~IPensionPlanLookup() = default;
    virtual TPensionPlan* GetPensionPlan(int aPlanID) = 0;
    virtual std::unique_ptr<TDCPlan> LoadCustomDCPlan(int aPlanID) = 0;
};

// The installed lookup (null until one is installed).
IPensionPlanLookup* PensionPlanLookup();
// Takes ownership; null removes it. Returns the one installed before.
std::unique_ptr<IPensionPlanLookup> SetPensionPlanLookup(std::unique_ptr<IPensionPlanLookup> aLookup);
