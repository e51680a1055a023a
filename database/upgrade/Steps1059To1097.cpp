#include "database/upgrade/UpgradeSteps.h"

void AddDBUpdates1059To1097(TDBUpgradeClassList& aList)
{
    (void)aList;
}
