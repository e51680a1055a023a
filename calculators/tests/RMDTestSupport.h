#pragma once
// The RMD calculator's tests: the program's clock fixed in the middle of
// 2026 and inputs as a new client's row starts them.
#include "calculators/RMDInfo.h"
#include "calculators/RMDSetup.h"
#include "core/types/Clock.h"
#include "core/types/DateTime.h"

// Today for every RMD test: 15 June 2026 (the schedule starts in 2026).
inline TDateTime RMDTestToday()
{
    return EncodeDate(2026, 6, 15);
}

// A new client's inputs: no beneficiary unless a test gives one, rates 6%
// and 4%.
inline TRMDInfo RMDTestInfo(Currency aBalance, TDateTime aSpouseDOB = 0, int aRetireAge = 65)
{
    TRMDInfo info = NewRMDInfo(1, aSpouseDOB, aRetireAge);
    info.HasBene = aSpouseDOB != 0;
    info.ActValue = aBalance;
    return info;
}
