#pragma once
// The engine tests' household as the overview tests change it: another
// income goal (first retirement, both retired, the survivor), or every
// account taken away with no goal left, the household that has nothing to
// show.
#include "../../engine/driver/tests/HouseholdFixture.h"

#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/needs/DollarNeedModel.h"

inline void SetHouseholdNeed(THouseholdFixture& aHome, int aFirst, int aBoth, int aSurvivor)
{
    aHome.Need().SetFirstRetireIncome(Currency(aFirst));
    aHome.Need().SetBothRetiredIncome(Currency(aBoth));
    aHome.Need().SetSurvivorIncome(Currency(aSurvivor));
    aHome.Calcs().Invalidate();
}

// The fixture's account pointers dangle afterwards.
inline void EmptyTheHousehold(THouseholdFixture& aHome)
{
    aHome.Calcs().SavingsActs().Clear();
    aHome.Calcs().KnownIncomeActs().Clear();
    aHome.Calcs().LumpSumActs().Clear();
    SetHouseholdNeed(aHome, 0, 0, 0);
}
