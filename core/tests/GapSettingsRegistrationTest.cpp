/*
 * Checks that registering the gap settings classes places Employer, PENSION_CONFIG, Default and
 * MRU directly after one another, in that order, in the shared configuration's list.
 */
#include "core/GapSettingsRegistration.h"

#include "core/DefaultSetup.h"
#include "core/SetupPensionClass.h"

#include <gtest/gtest.h>

namespace {

TEST(GapRegistrationTest, GapSettingsTakeTheirPlacesAmongTheProgramsSettings)
{
    FreeConfig();
    RegisterSettingsClasses(GapSettingsRegistrations());
    QStringList keys;
    for (TConfigClass* entry : GetConfig()->Configs())
        keys << entry->Name();
    const int employer = keys.indexOf("Employer");
    const int pension = keys.indexOf("PENSION_CONFIG");
    const int defaults = keys.indexOf("Default");
    const int mru = keys.indexOf("MRU");
    ASSERT_GE(employer, 0);
    EXPECT_EQ(pension, employer + 1);
    EXPECT_EQ(defaults, pension + 1);
    EXPECT_EQ(mru, defaults + 1);
    // The look-up ignores case: "default" finds the entry listed as "Default". The cast proves
    // which class was created for it.
    EXPECT_NE(dynamic_cast<TDefaultSetup*>(GetConfig()->GetBaseConfig("default")), nullptr);
    EXPECT_NE(dynamic_cast<TPensionConfig*>(GetConfig()->GetBaseConfig("pension_config")), nullptr);
    FreeConfig();
}

}  // namespace
