#pragma once
// The fixture of the batch settings pages' tests: fresh program settings
// holding the two batch settings classes ("BP_PRINTING", "BP_LAYOUT") at
// their defaults, the page registry emptied afterwards.
#include "batch/BPLayoutConfig.h"
#include "batch/SetupBP.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "shell/forms/SetupBaseForm.h"

#include <QBuffer>
#include <gtest/gtest.h>

class BPSetupPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreeConfig();
        RegisterSettingsInOrder(BatchSettingsRegistrations());
        GetConfig()->LoadFromStream(nullptr);
    }
    void TearDown() override
    {
        ClearSetupFormClasses();
        FreeConfig();
    }
    static TBPPrintingConfig& Printing() { return *GetConfigAs<TBPPrintingConfig>(QStringLiteral("BP_PRINTING")); }
    static TBPLayoutConfig& Layout() { return *GetConfigAs<TBPLayoutConfig>(QStringLiteral("BP_LAYOUT")); }
    // The agent's settings as text after a save of the program settings.
    static QByteArray SettingsText()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        GetConfig()->SaveToStream(&buffer);
        return buffer.data();
    }
    // The program settings read back from aText.
    static void LoadSettingsText(const QByteArray& aText)
    {
        QBuffer buffer;
        buffer.setData(aText);
        buffer.open(QIODevice::ReadOnly);
        GetConfig()->LoadFromStream(&buffer);
    }
    // The registered class of that name shows the page under aPath.
    static void ExpectRegisteredAs(const char* aClassName, const char* aPath)
    {
        const TSetupFormClass* c = FindSetupFormClass(QString::fromLatin1(aClassName));
        ASSERT_NE(c, nullptr) << aClassName;
        EXPECT_EQ(c->ClassCalculatorName(), QString::fromLatin1(aPath));
    }
};
