#pragma once
// The fixture of the gap settings pages' tests: fresh program settings
// holding only the settings classes a page edits, the page registry
// emptied afterwards, and the lookups the tests share.
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "shell/forms/SetupBaseForm.h"

#include <gtest/gtest.h>
#include <vector>

class GapSetupPageTest : public ::testing::Test
{
protected:
    // The gap settings ("PENSION_CONFIG") unless told otherwise.
    explicit GapSetupPageTest(std::vector<TSettingsRegistration> aSettings = {
                                  {QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()}})
        : FSettings(std::move(aSettings))
    {
    }
    void SetUp() override
    {
        FreeConfig();
        RegisterSettingsInOrder(FSettings);
        GetConfig()->LoadFromStream(nullptr);
    }
    void TearDown() override
    {
        ClearSetupFormClasses();
        FreeConfig();
    }
    TPensionConfig* PensionConfig() const { return GetConfigAs<TPensionConfig>(QStringLiteral("PENSION_CONFIG")); }

    template <class T>
    static T* Child(QWidget* aPage, const char* aName)
    {
        auto* child = aPage->findChild<T*>(aName);
        EXPECT_NE(child, nullptr) << aName;
        return child;
    }
    // The number of aData notifications a save of aPage raises.
    static int SaveCountingNotifications(TfrmSetupBase& aPage, TSetupChangedData aData)
    {
        int raised = 0;
        aPage.SetOnSetupDataChanged([&](QObject*, TSetupChangedData aRaised) { raised += aRaised == aData; });
        aPage.SaveSettings();
        return raised;
    }
    // The registered class of that name shows the page under aPath.
    static void ExpectRegisteredAs(const char* aClassName, const char* aPath)
    {
        const TSetupFormClass* c = FindSetupFormClass(QString::fromLatin1(aClassName));
        ASSERT_NE(c, nullptr) << aClassName;
        EXPECT_EQ(c->ClassCalculatorName(), QString::fromLatin1(aPath));
    }

private:
    std::vector<TSettingsRegistration> FSettings;
};
