#include "plans/PensionPlanLookup.h"

#include "plans/model/PensionPlan.h"

namespace {
std::unique_ptr<IPensionPlanLookup>& Installed()
{
    static std::unique_ptr<IPensionPlanLookup> lookup;
    return lookup;
}
}   // namespace

TPensionPlanType IPensionPlanLookup::PensionPlanType(int aPlanID)
{
    const TPensionPlan* plan = GetPensionPlan(aPlanID);
    return plan ? plan->PlanType() : pptNone;
}

std::unique_ptr<TPensionPlan> IPensionPlanLookup::LoadPensionPlan(int aPlanID)
{
    const TPensionPlan* plan = GetPensionPlan(aPlanID);
    return plan ? plan->CreateClone() : nullptr;
}

IPensionPlanLookup* PensionPlanLookup()
{
    return Installed().get();
}

std::unique_ptr<IPensionPlanLookup> SetPensionPlanLookup(std::unique_ptr<IPensionPlanLookup> aLookup)
{
    std::unique_ptr<IPensionPlanLookup> previous = std::move(Installed());
    Installed() = std::move(aLookup);
    return previous;
}

TPensionPlanMapLookup::TPensionPlanMapLookup() = default;
TPensionPlanMapLookup::~TPensionPlanMapLookup() = default;

TPensionPlan* TPensionPlanMapLookup::GetPensionPlan(int aPlanID)
{
    const auto it = Plans.find(aPlanID);
    return it == Plans.end() ? nullptr : it->second.get();
}

std::unique_ptr<TDCPlan> TPensionPlanMapLookup::LoadCustomDCPlan(int /*aPlanID*/)
{
    return nullptr;
}
