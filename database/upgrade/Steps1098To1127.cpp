#include "database/upgrade/UpgradeSteps.h"

void AddDBUpdates1098To1127(TDBUpgradeClassList& aList)
{
    (void)aList;
}
