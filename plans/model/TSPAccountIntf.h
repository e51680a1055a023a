#pragma once
// What the federal TSP accumulators ask of the TSP account that drives them.
// The accounts (an account for which IsTSPBaseAccount is true) implement it
// next to TRetireAccount; the accumulators live a layer above the plans and
// reach the account only through this.
#include "plans/model/PlanTypes.h"

class ITSPAccount
{
public:
    virtual ~ITSPAccount() = default;
    // Traditional ("pre-tax") or Roth money.
    virtual TTSPActTaxType TSPTaxType() const = 0;
};
