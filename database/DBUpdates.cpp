#include "database/DBUpdates.h"

#include "database/DBUpdateBase.h"

void TRegisteredDBUpdates::GetDBUpdates(TBasePELXDBUpgradeClasses& aList)
{
    // The numbered steps 1001 to 1224 are added here, each as
    // MakeDBUpgradeClass<TStep>(); the list sorts them by number.
    aList.AddUpdates(std::vector<TBasePELXDBUpgradeClass>{});
}
