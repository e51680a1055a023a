// The registration of the report settings among the program's settings.
#include "reports/ReportsRegistration.h"

#include "database/SetupReportsClass.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportsRegistration, ReportsTakesItsPlaceAmongTheProgramsSettings)
{
    FreeConfig();
    RegisterSettingsClasses(ReportsSettingsRegistrations());
    QStringList keys;
    for (TConfigClass* entry : GetConfig()->Configs())
        keys << entry->Name();
    const int reports = keys.indexOf("Reports");
    ASSERT_GE(reports, 0);
    EXPECT_EQ(keys.value(reports - 1), "Employer");
    EXPECT_EQ(keys.value(reports + 1), "MRU");
    EXPECT_NE(dynamic_cast<TReportsSetup*>(GetConfig()->GetBaseConfig("reports")), nullptr);
    FreeConfig();
}

}  // namespace
