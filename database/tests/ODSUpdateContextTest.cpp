#include "database/DBAccess.h"
#include "database/FBConnLibConfig.h"
#include "database/ODSUpdateContext.h"

#include <gtest/gtest.h>

TEST(ODSUpdateContext, ReflectsTheLibrariesOfThisMachine)
{
    TDBAccess access;
    const TODSUpdateContext context = MakeODSUpdateContext(access);
    // Debian ships only the Firebird 3 client: the older structure cannot be read here.
    EXPECT_FALSE(context.CanLoadOldLibrary);
    EXPECT_EQ(context.ODSVersion, "N/A");   // not connected

    FBConnLibConfig().SetClientDBLibFileType(flft10);
    ASSERT_TRUE(context.SwitchToLatestLibrary);
    context.SwitchToLatestLibrary();
    EXPECT_EQ(FBConnLibConfig().ClientDBLibFileType(), flft12);
}
