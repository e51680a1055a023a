#include "database/upgrade/UpgradeSteps.h"

void AddDBUpdates1128To1160(TDBUpgradeClassList& aList)
{
    (void)aList;
}
