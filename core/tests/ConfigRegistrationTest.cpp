/*
 * Checks which keys settings classes may be registered under, and in what order they end up in the
 * program's config container. TKeySetup adds nothing to its base and serves wherever only the key
 * matters. The container is global state, so the fixture frees it around each test, and
 * RegisteredKeys() reads the names back in container order. A refused batch has to throw and leave
 * that list empty.
 */
#include "core/ConfigRegistration.h"

#include <gtest/gtest.h>

namespace {

class TKeySetup : public TBaseConfig
{
public:
    using TBaseConfig::TBaseConfig;
};

class ConfigRegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override { FreeConfig(); }
    void TearDown() override { FreeConfig(); }

    // Reading the keys has a side effect: GetConfig() brings the container into being, so a
    // registration made after this call meets an existing container. The test that repeats
    // registrations depends on this.
    static QStringList RegisteredKeys()
    {
        QStringList keys;
        for (TConfigClass* entry : GetConfig()->Configs())
            keys << entry->Name();
        return keys;
    }
};

TEST_F(ConfigRegistrationTest, SettingsKeysAreTheProgramsKeysInOrder)
{
    // Spelled out in full, odd spellings included, so that a key renamed, moved or dropped in
    // SettingsKeys fails here.
    const QStringList expected = {
        "System", "IntCalc", "Tools", "ShowDialogs", "QualifedPlans", "RetireTaxTables", "AssetAlloc",
        "Social Security Timing", "Agents", "TSPHistoricalData", "TSPAnnuity", "Employer", "Paycheck",
        "PENSION_CONFIG", "PensionSeriesClrs", "PensionMax", "GapAllocations", "Default", "Reports",
        "ReportArchives", "MRU", "Updates", "Ribbonbar", "BackupRestore", "BP_PRINTING", "BP_LAYOUT",
        "CustomFields", "DebtMinimizer", "MEASetup", "RMD", "RothConversion", "72t", "TaxDeferral"};
    QStringList actual;
    for (const char* key : SettingsKeys)
        actual << QString::fromLatin1(key);
    EXPECT_EQ(actual, expected);
}

TEST_F(ConfigRegistrationTest, RegistrationsInOrderAreMade)
{
    const TBaseConfigClass cls = ConfigClassOf<TKeySetup>();
    RegisterSettingsInOrder({{"System", cls}, {"Agents", cls}, {"TaxDeferral", cls}});
    EXPECT_EQ(RegisteredKeys(), QStringList({"System", "Agents", "TaxDeferral"}));
}

TEST_F(ConfigRegistrationTest, WrongRegistrationsAreRefusedWhole)
{
    const TBaseConfigClass cls = ConfigClassOf<TKeySetup>();
    // Four of the five batches begin with an entry that would be accepted alone, so code that
    // registered entries while still checking would leave a key behind and fail the emptiness
    // check.
    const std::vector<std::vector<TSettingsRegistration>> cases = {
        {{"Tools", cls}, {"System", cls}},             // out of order
        {{"System", cls}, {"System", cls}},            // twice
        {{"System", cls}, {"QualifiedPlans", cls}},    // not a key
        {{"system", cls}},                             // keys are stored as spelled
        {{"System", cls}, {"Tools", TBaseConfigClass{}}},   // a class that cannot be made
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_THROW(RegisterSettingsInOrder(cases[i]), EInvalidOperation);
        EXPECT_TRUE(RegisteredKeys().isEmpty());
    }
}

TEST_F(ConfigRegistrationTest, ProgramRegistrationsFollowTheKeyOrder)
{
    RegisterSettingsClasses();
    const QStringList keys = RegisteredKeys();
    int next = 0;
    for (const QString& key : keys)
    {
        // The search starts one past the previous match, so a repeated or misplaced key is not
        // found. Keys may be passed over: System sets next to 1, and Tools, found at index 2, sets
        // it to 3 without IntCalc being present.
        auto it = std::find_if(SettingsKeys.begin() + next, SettingsKeys.end(),
                               [&](const char* k) { return key == QLatin1String(k); });
        ASSERT_NE(it, SettingsKeys.end()) << key.toStdString();
        next = static_cast<int>(it - SettingsKeys.begin()) + 1;
    }
}

TEST_F(ConfigRegistrationTest, OtherSubsystemsRegistrationsTakeTheirPlaces)
{
    const TBaseConfigClass cls = ConfigClassOf<TKeySetup>();
    // Given in any order, they land by key among core's.
    RegisterSettingsClasses({{"TaxDeferral", cls}, {"Default", cls}, {"PENSION_CONFIG", cls}});
    const QStringList keys = RegisteredKeys();
    // These are neighbours in the container, not in SettingsKeys, where PensionSeriesClrs,
    // PensionMax and GapAllocations stand between PENSION_CONFIG and Default. The checks therefore
    // also hold core to registering none of those three itself.
    EXPECT_EQ(keys.indexOf("PENSION_CONFIG"), keys.indexOf("Employer") + 1);
    EXPECT_EQ(keys.indexOf("Default"), keys.indexOf("PENSION_CONFIG") + 1);
    EXPECT_EQ(keys.indexOf("MRU"), keys.indexOf("Default") + 1);
    EXPECT_EQ(keys.last(), "TaxDeferral");
}

TEST_F(ConfigRegistrationTest, AnotherSubsystemCannotTakeCoresKeys)
{
    // System is among core's own registrations, so the whole call is refused, and core's other
    // classes are not registered either.
    EXPECT_THROW(RegisterSettingsClasses({{"System", ConfigClassOf<TKeySetup>()}}), EInvalidOperation);
    EXPECT_TRUE(RegisteredKeys().isEmpty());
}

}  // namespace

TEST_F(ConfigRegistrationTest, TheSameRegistrationAgainHasNoEffect)
{
    // Offers no more than TKeySetup does, yet counts as different: a registration is a repeat only
    // when both key and class agree.
    class TOtherSetup : public TBaseConfig
    {
    public:
        using TBaseConfig::TBaseConfig;
    };
    const TBaseConfigClass cls = ConfigClassOf<TKeySetup>();
    RegisterSetupClass("System", cls);
    RegisterSetupClass("System", cls);
    RegisterSetupClass("SYSTEM", cls);   // the key's letter case does not make it another
    EXPECT_EQ(RegisteredKeys(), QStringList({"System"}));
    // Made again after the container exists: it does not get a second entry.
    RegisterSetupClass("System", cls);
    EXPECT_EQ(RegisteredKeys(), QStringList({"System"}));
    // Another class under the key is another registration (the first is found).
    RegisterSetupClass("System", ConfigClassOf<TOtherSetup>());
    EXPECT_EQ(RegisteredKeys(), QStringList({"System", "System"}));
    EXPECT_NE(dynamic_cast<TKeySetup*>(GetConfig()->GetBaseConfig("System")), nullptr);
}

TEST_F(ConfigRegistrationTest, TheProgramsRegistrationsMadeTwiceAreListedOnce)
{
    RegisterSettingsClasses();
    const QStringList once = RegisteredKeys();
    RegisterSettingsClasses();
    EXPECT_EQ(RegisteredKeys(), once);
    // Without this, two empty lists would satisfy the comparison above.
    EXPECT_FALSE(once.isEmpty());
}
