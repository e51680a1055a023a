/*
 * Gathers the step descriptors range by range into one local list, then appends them to the
 * caller's list in one call, so that list is sorted once.
 */
#include "database/DBUpdates.h"

#include "database/DBUpdateBase.h"
#include "database/upgrade/UpgradeSteps.h"

void TRegisteredDBUpdates::GetDBUpdates(TBasePELXDBUpgradeClasses& aList)
{
    TDBUpgradeClassList steps;
    steps.reserve(208);
    AddDBUpdates1001To1031(steps);
    AddDBUpdates1032To1058(steps);
    AddDBUpdates1059To1097(steps);
    AddDBUpdates1098To1127(steps);
    AddDBUpdates1128To1160(steps);
    AddDBUpdates1161To1191(steps);
    AddDBUpdates1193To1224(steps);
    AddDBUpdates1225Up(steps);
    aList.AddUpdates(steps);
}
