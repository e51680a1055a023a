#include "core/ui/SystemSetupHookup.h"
#include "core/SystemSetup.h"
#include "core/ui/DialogHelpers.h"
#include "platform/registry/Registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SystemSetupHookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FDir.path());
        FreeConfig();
    }
    void TearDown() override
    {
        SetModalSettingsProvider({});
        FreeConfig();
        SetRegistryFolderOverride(HKEY_CURRENT_USER, QString());
    }
    QTemporaryDir FDir;
};

TEST_F(SystemSetupHookupTest, ModalWindowsFollowTheSystemSettings)
{
    RegisterSetupClass("System", ConfigClassOf<TSystemSetup>());
    InstallModalSettingsFromSystemSetup();
    GetConfig()->LoadFromStream(nullptr);   // an agent without settings: both on
    EXPECT_TRUE(ModalDisplaySettings().SetPopupMode);
    EXPECT_TRUE(ModalDisplaySettings().DimBackgroundForModals);

    auto* system = GetConfigAs<TSystemSetup>("System");
    ASSERT_NE(system, nullptr);
    struct Case { bool popup; bool dim; };
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}})
    {
        system->SetSetPopupMode(c.popup);
        system->SetDimBackgroundForModals(c.dim);
        const TModalDisplaySettings now = ModalDisplaySettings();
        EXPECT_EQ(now.SetPopupMode, c.popup);
        EXPECT_EQ(now.DimBackgroundForModals, c.dim);
    }
}

TEST_F(SystemSetupHookupTest, WithoutSystemSettingsTheDefaultsStay)
{
    InstallModalSettingsFromSystemSetup();
    const TModalDisplaySettings now = ModalDisplaySettings();
    EXPECT_TRUE(now.SetPopupMode);
    EXPECT_TRUE(now.DimBackgroundForModals);
}

}  // namespace
