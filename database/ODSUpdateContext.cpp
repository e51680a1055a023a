#include "database/ODSUpdateContext.h"

#include "database/DBAccess.h"
#include "database/FBConnLibConfig.h"

TODSUpdateContext MakeODSUpdateContext(const TDBAccess& aDBAccess)
{
    TODSUpdateContext context;
    // Only a library that can open the older structure can make its backup;
    // without it the update explains instead of touching the file.
    context.CanLoadOldLibrary = TFBConnLibConfig::LibFileTypeAvailable(flft10);
    context.ODSVersion = aDBAccess.DatabaseODSVersion();
    context.SwitchToLatestLibrary = [] { FBConnLibConfig().SetClientDBLibFileType(flft12); };
    return context;
}
