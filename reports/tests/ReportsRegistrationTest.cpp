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
    EXPECT_EQ(keys.value(reports + 1), "ReportArchives");
    EXPECT_EQ(keys.value(reports + 2), "MRU");
    EXPECT_NE(dynamic_cast<TReportsSetup*>(GetConfig()->GetBaseConfig("reports")), nullptr);
    EXPECT_NE(dynamic_cast<TReportArchiveSetup*>(GetConfig()->GetBaseConfig("ReportArchives")), nullptr);
    FreeConfig();
}

}  // namespace
