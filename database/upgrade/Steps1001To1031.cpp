#include "database/upgrade/UpgradeSteps.h"

void AddDBUpdates1001To1031(TDBUpgradeClassList& aList)
{
    (void)aList;
}
