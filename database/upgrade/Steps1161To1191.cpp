#include "database/upgrade/UpgradeSteps.h"

void AddDBUpdates1161To1191(TDBUpgradeClassList& aList)
{
    (void)aList;
}
