/*
 * Runs the appearance settings against a registry whose current-user root is redirected to a
 * temporary folder, so nothing outside the test is read or changed. The three tests cover the
 * defaults with an empty store, reading stored values, and writing them back. They use either a
 * local settings object or the shared one behind GetUISettings, which stores its values when
 * FreeUISettings ends it.
 */
#include "core/UISettings.h"
#include "platform/registry/Registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString AppearanceKey = QStringLiteral("\\Software\\Fenwold, Inc.\\Appearance");

class UISettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FDir.path());
        FreeUISettings();
    }
    void TearDown() override
    {
        // Freeing stores the values of the shared object, so it has to happen while the
        // redirection is still in place; the other order would send them to the real registry.
        FreeUISettings();
        SetRegistryFolderOverride(HKEY_CURRENT_USER, QString());
    }
    QTemporaryDir FDir;
};

TEST_F(UISettingsTest, DefaultsWithoutStoredValues)
{
    TPELXUISettings settings;
    EXPECT_EQ(settings.SkinName(), "Office2013White");
    EXPECT_EQ(TPELXUISettings::DefaultSkinName(), "Office2013White");
    EXPECT_EQ(settings.PaletteName(), "");
    EXPECT_EQ(settings.RibbonBarStyle(), rs2019);
    EXPECT_TRUE(settings.ShowRibbonTabGroups());
    EXPECT_TRUE(settings.RibbonForm());
    EXPECT_TRUE(settings.SupportNonClientDrawing());
}

TEST_F(UISettingsTest, StoredValuesAreReadAndAnUnknownStyleIgnored)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(AppearanceKey, true));
        reg.WriteString("Skin", "TheBezier");
        reg.WriteString("PaletteName", "Arctic");
        reg.WriteInteger("RibbonStyle", 7);
        reg.WriteInteger("RibbonForm", 0);
        reg.WriteInteger("RibbonTabGroups", 0);
    }
    TPELXUISettings settings;
    EXPECT_EQ(settings.SkinName(), "TheBezier");
    EXPECT_EQ(settings.PaletteName(), "Arctic");
    EXPECT_EQ(settings.RibbonBarStyle(), rs2019);   // 7 is no style
    EXPECT_FALSE(settings.RibbonForm());
    EXPECT_FALSE(settings.ShowRibbonTabGroups());
    EXPECT_TRUE(settings.SupportNonClientDrawing());   // not stored: default

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(AppearanceKey, true));
    reg.WriteInteger("RibbonStyle", 2);
    // The same object is loaded a second time, which shows that a valid number replaces the style
    // kept from the first load.
    settings.LoadFromRegistry();
    EXPECT_EQ(settings.RibbonBarStyle(), rs2013);
}

TEST_F(UISettingsTest, FreeingTheInstanceWritesEveryValue)
{
    TPELXUISettings* settings = GetUISettings();
    EXPECT_EQ(GetUISettings(), settings);
    settings->SetSkinName("Office2016Dark");
    settings->SetPaletteName("Default");
    settings->SetRibbonBarStyle(rs2010);
    settings->SetShowRibbonTabGroups(false);
    settings->SetSupportNonClientDrawing(false);
    // The pointer in settings is dangling from here on.
    FreeUISettings();

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(AppearanceKey));
    EXPECT_EQ(reg.ReadString("Skin"), "Office2016Dark");
    EXPECT_EQ(reg.ReadString("PaletteName"), "Default");
    EXPECT_EQ(reg.ReadInteger("RibbonStyle"), 1);
    EXPECT_EQ(reg.GetDataType("RibbonTabGroups"), rdInteger);
    EXPECT_EQ(reg.ReadInteger("RibbonTabGroups"), 0);
    // RibbonForm was not set above, yet its default is stored as well.
    EXPECT_EQ(reg.ReadInteger("RibbonForm"), 1);
    EXPECT_EQ(reg.ReadInteger("RibbonSupportsNonClientDrawing"), 0);
    EXPECT_EQ(GetUISettings()->SkinName(), "Office2016Dark");
}

}  // namespace
