#pragma once
// Shared parts of the settings page and settings editor tests: the
// program's settings classes (with the report and shell ones) loaded from
// an empty settings text, and a small set of registered calculators.
#include "ShellFormsTestSupport.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "reports/ReportsRegistration.h"
#include "shell/forms/SetupBaseForm.h"
#include "shell/forms/SetupCalculatorClasses.h"
#include "shell/forms/ShellFormsRegistration.h"

// The calculators the tests register, in registry order: three individual
// ones (Paycheck hidden from the ribbon by default), an archived one and a
// group calculator.
inline TSetupCalculatorClasses TestCalculators()
{
    return {
        {"TfrmQuickGap", "Quick Gap", false, true, false, 30},
        {"TfrmGapAnalysis", "&Gap Analysis", false, true, false, 10},
        {"TfrmPaycheck", "Paycheck", false, false, false, 20},
        {"TfrmRMD", "RMD Calculator", false, true, true, 40},
        {"TfrmBatchProcess", "Batch Processing", true, true, false, 5},
    };
}

// Registers every settings class of the program as the main routine does.
inline void RegisterAllSettingsClasses()
{
    std::vector<TSettingsRegistration> others = ReportsSettingsRegistrations();
    for (const TSettingsRegistration& r : ShellFormsSettingsRegistrations())
        others.push_back(r);
    RegisterSettingsClasses(others);
}

class SetupTest : public ShellFormsTest
{
protected:
    void SetUp() override
    {
        ShellFormsTest::SetUp();
        SetSetupCalculatorSource([] { return TestCalculators(); });
        FreeConfig();
        RegisterAllSettingsClasses();
        ASSERT_NE(GetConfig(), nullptr);
        GetConfig()->LoadFromStream(nullptr);
    }
    void TearDown() override
    {
        FreeConfig();
        ClearSetupFormClasses();
        SetSetupCalculatorSource({});
        ShellFormsTest::TearDown();
    }

    template <class T>
    static T* Settings(const QString& aKey)
    {
        T* settings = GetConfigAs<T>(aKey);
        EXPECT_NE(settings, nullptr) << aKey.toStdString();
        return settings;
    }
};
