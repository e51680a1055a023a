#include "database/upgrade/UpgradeSteps.h"

void AddDBUpdates1032To1058(TDBUpgradeClassList& aList)
{
    (void)aList;
}
