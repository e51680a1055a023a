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
// - PensionPlanType answers the kind of any plan, custom plans included;
//   pptNone for an unknown ID. By default: the kind of GetPensionPlan's.
// - LoadPensionPlan answers a new plan the caller owns, built afresh from
//   its definition with its scripts (a copy of a kept plan has its values
//   and tables but no scripts); none for an unknown ID. By default: a copy
//   of GetPensionPlan's, for lookups that keep plans without scripts.
//
// QtCore only.
#include <map>
#include <memory>

class TPensionPlan;
class TDCPlan;
enum TPensionPlanType : int;

class IPensionPlanLookup
{
public:
    virtual ~IPensionPlanLookup() = default;
    virtual TPensionPlan* GetPensionPlan(int aPlanID) = 0;
    virtual std::unique_ptr<TDCPlan> LoadCustomDCPlan(int aPlanID) = 0;
    virtual TPensionPlanType PensionPlanType(int aPlanID);
    virtual std::unique_ptr<TPensionPlan> LoadPensionPlan(int aPlanID);
};

// A lookup over plans it holds by ID (no custom plans): for a run over
// given plans, the tests and the benchmarks.
//
//   auto lookup = std::make_unique<TPensionPlanMapLookup>();
//   lookup->Plans[7001] = std::move(plan);
//   SetPensionPlanLookup(std::move(lookup));
class TPensionPlanMapLookup : public IPensionPlanLookup
{
public:
    TPensionPlanMapLookup();
    ~TPensionPlanMapLookup() override;
    TPensionPlan* GetPensionPlan(int aPlanID) override;
    std::unique_ptr<TDCPlan> LoadCustomDCPlan(int aPlanID) override;

    std::map<int, std::unique_ptr<TPensionPlan>> Plans;
};

// The installed lookup (null until one is installed).
IPensionPlanLookup* PensionPlanLookup();
// Takes ownership; null removes it. Returns the one installed before.
std::unique_ptr<IPensionPlanLookup> SetPensionPlanLookup(std::unique_ptr<IPensionPlanLookup> aLookup);
