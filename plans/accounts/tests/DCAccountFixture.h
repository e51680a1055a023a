#pragma once
// The defined-contribution plans the account tests share: a 401(k) plan
// with elective deferrals, optionally a 50 % match up to 6 % of pay and a
// Roth part, and the plan's own employee limit.
#include "engine/accounts/RetireFundTypes.h"
#include "plans/FundTypes.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/EEContrib.h"
#include "plans/model/PensionPlan.h"

#include <memory>

inline std::unique_ptr<TDCPlan> DCAccountTestPlan(bool aRoth, bool aMatch = true)
{
    RegisterPlanFundTypes();
    auto plan = std::make_unique<TDCPlan>();
    plan->SetPlanID(7101);
    plan->SetPlanName(QStringLiteral("Harbor Savings Plan"));
    plan->SetFundClass(T401kFund::ClassRef());
    plan->EEContrib().SetAllowElective(true);
    plan->SetHasRothAct(aRoth);
    if (aMatch)
    {
        plan->ERContrib().SetMatchPercent(50);
        plan->ERContrib().SetMatchMaxPercent(6);
    }
    return plan;
}

// Limits the plan's employee deferrals to aLimit a year (no catch-up, no
// indexing); employee and employer money stay allowed.
inline void DCAccountTestLimit(TDCPlan& aPlan, Currency aLimit)
{
    TAnnualContribInfo& limits = aPlan.ContribLimits();
    limits.SetCustomLimits(true);
    limits.SetCustomizeEEContribLimit(true);
    limits.SetCustomEELimit(aLimit);
    limits.SetCustomEECatchupLimit(Currency());
    limits.SetCustomAllowEEContrib(true);
    limits.SetCustomAllowERContrib(true);
}
