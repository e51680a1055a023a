#include "database/upgrade/UpgradeSteps.h"

void AddDBUpdates1193To1224(TDBUpgradeClassList& aList)
{
    (void)aList;
}
