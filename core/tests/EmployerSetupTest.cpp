/*
 * Checks how employer settings travel between the [Employer] section of an INI text and their
 * object, and which values win when a stored one is missing or unusable. Most loading tests go
 * through LoadedEmployerSetup, while the others use setters and compare the saved text. Stored
 * rates and used rates are checked apart, because a switch decides whether the stored ones apply.
 * The last tests match the stored default employer against a fake set of records and look the
 * settings up by their registered name.
 */
#include "core/EmployerSetup.h"

#include "core/ConfigRegistration.h"
#include "core/types/IniFiles.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// The INI object ends with this call, so callers work with the values already loaded and give
// SaveSettings an INI object of their own.
std::unique_ptr<TEmployerSetup> LoadedEmployerSetup(const QString& aText)
{
    TMemIniFile ini;
    ini.SetText(aText);
    auto setup = std::make_unique<TEmployerSetup>(&ini);
    setup->LoadSettings(ini);
    return setup;
}

TEST(EmployerSetupTest, DefaultsWithoutTheSection)
{
    TMemIniFile ini;
    const TEmployerSetup made(&ini);
    const auto loaded = LoadedEmployerSetup(QStringLiteral("[Other]\r\nDefault=9\r\n"));
    // An object that was only constructed and one loaded from a text without [Employer] must
    // agree. Default=9 stands in another section and must not be picked up as the employer.
    for (const TEmployerSetup* s : {&made, static_cast<const TEmployerSetup*>(loaded.get())})
    {
        EXPECT_FALSE(s->UseDefaultER());
        EXPECT_EQ(s->DefaultEmployer(), 4);
        EXPECT_TRUE(s->UseDefaultFICAMedicareRates());
        EXPECT_DOUBLE_EQ(s->DefaultFICARate(), 4.2);
        EXPECT_DOUBLE_EQ(s->DefaultMedicareRate(), 1.45);
        EXPECT_EQ(s->LastERFile(), -1);
        // The stored rate is 4.2, yet 6.2 is used, because the built-in rates are switched on by
        // default.
        EXPECT_DOUBLE_EQ(s->UsedFICARate(), 6.2);
        EXPECT_DOUBLE_EQ(s->UsedMedicareRate(), 1.45);
    }
}

TEST(EmployerSetupTest, EnteredRatesApplyOnlyWithoutTheBuiltInOnes)
{
    // Built-in rates off and nothing entered: the stored default 4.2, not 6.2.
    const auto fresh = LoadedEmployerSetup(QStringLiteral("[Employer]\r\nUseDefaultFICAMedicareRates=0\r\n"));
    EXPECT_DOUBLE_EQ(fresh->UsedFICARate(), 4.2);
    EXPECT_DOUBLE_EQ(fresh->UsedMedicareRate(), 1.45);

    const auto entered = LoadedEmployerSetup(
        QStringLiteral("[Employer]\r\nUseDefaultFICAMedicareRates=0\r\nFICARate=5\r\nMedicareRate=2.9\r\n"));
    EXPECT_DOUBLE_EQ(entered->UsedFICARate(), 5.0);
    EXPECT_DOUBLE_EQ(entered->UsedMedicareRate(), 2.9);

    // Switching back changes only which rates are used: 5 gives way to 6.2 and 2.9 to 1.45, while
    // the entered numbers stay stored.
    entered->SetUseDefaultFICAMedicareRates(true);
    EXPECT_DOUBLE_EQ(entered->UsedFICARate(), 6.2);
    EXPECT_DOUBLE_EQ(entered->UsedMedicareRate(), 1.45);
    // The entered rates are kept and saved all the same.
    TMemIniFile out;
    entered->SaveSettings(out);
    EXPECT_EQ(out.ReadString("Employer", "FICARate", ""), "5");
    EXPECT_EQ(out.ReadString("Employer", "MedicareRate", ""), "2.9");
}

TEST(EmployerSetupTest, SavesExactlyItsKeysAndReadsThemBack)
{
    TMemIniFile ini;
    TEmployerSetup setup(&ini);
    setup.SetUseDefaultER(true);
    setup.SetDefaultEmployer(17);
    setup.SetUseDefaultFICAMedicareRates(false);
    setup.SetDefaultFICARate(5.5);
    setup.SetDefaultMedicareRate(2.35);
    setup.SetLastERFile(3);
    setup.SaveSettings(ini);
    // The whole text is compared, so key order, the 1 and 0 for switches, the number format and
    // the closing blank line are all fixed here. A new or renamed key fails this test.
    EXPECT_EQ(ini.Text(), QStringLiteral("[Employer]\r\nUseDefaultER=1\r\nDefault=17\r\n"
                                         "UseDefaultFICAMedicareRates=0\r\nMedicareRate=2.35\r\nFICARate=5.5\r\n"
                                         "LastID=3\r\n\r\n"));

    const auto back = LoadedEmployerSetup(ini.Text());
    EXPECT_TRUE(back->UseDefaultER());
    EXPECT_EQ(back->DefaultEmployer(), 17);
    EXPECT_FALSE(back->UseDefaultFICAMedicareRates());
    EXPECT_DOUBLE_EQ(back->DefaultFICARate(), 5.5);
    EXPECT_DOUBLE_EQ(back->DefaultMedicareRate(), 2.35);
    EXPECT_EQ(back->LastERFile(), 3);
}

TEST(EmployerSetupTest, UnusableValuesTakeTheirDefaults)
{
    // Each value fails in its own way: a word for a switch, a word for a number, an empty switch,
    // a rate above 100, a rate below 0 and a fraction for a whole number. One bad value does not
    // stop the others from being handled.
    const auto loaded = LoadedEmployerSetup(QStringLiteral("[Employer]\r\nUseDefaultER=yes\r\nDefault=four\r\n"
                                                           "UseDefaultFICAMedicareRates=\r\nFICARate=150\r\n"
                                                           "MedicareRate=-0.5\r\nLastID=2.5\r\n"));
    EXPECT_FALSE(loaded->UseDefaultER());
    EXPECT_EQ(loaded->DefaultEmployer(), 4);
    EXPECT_TRUE(loaded->UseDefaultFICAMedicareRates());
    EXPECT_DOUBLE_EQ(loaded->DefaultFICARate(), 4.2);
    EXPECT_DOUBLE_EQ(loaded->DefaultMedicareRate(), 1.45);
    EXPECT_EQ(loaded->LastERFile(), -1);

    // A NaN compares false with everything, so a test for below 0 or above 100 would let it
    // through; 1e400 is too large for a double, and 6,2 has a decimal comma.
    for (const char* rate : {"nan", "inf", "1e400", "6,2", "abc"})
    {
        SCOPED_TRACE(rate);
        const auto s =
            LoadedEmployerSetup(QStringLiteral("[Employer]\r\nFICARate=%1\r\nMedicareRate=%1\r\n").arg(rate));
        EXPECT_DOUBLE_EQ(s->DefaultFICARate(), 4.2);
        EXPECT_DOUBLE_EQ(s->DefaultMedicareRate(), 1.45);
    }
    // The edges of the range are rates.
    const auto edges = LoadedEmployerSetup(QStringLiteral("[Employer]\r\nFICARate=0\r\nMedicareRate=100\r\n"));
    EXPECT_DOUBLE_EQ(edges->DefaultFICARate(), 0.0);
    EXPECT_DOUBLE_EQ(edges->DefaultMedicareRate(), 100.0);
}

// Stands in for the employer table with a plain set of ids. Its default is the lowest id, or 0
// when the set is empty.
class TFakeEmployers : public TEmployerRecords
{
public:
    explicit TFakeEmployers(QSet<int> aIds) : FIds(std::move(aIds)) {}
    bool EmployerIDExists(int aEmployerID) const override { return FIds.contains(aEmployerID); }
    int DefaultEmployerID() const override
    {
        // The empty set is handled first, since min_element would return end(), which must not be
        // dereferenced.
        return FIds.isEmpty() ? 0 : *std::min_element(FIds.begin(), FIds.end());
    }
    QSet<int> FIds;
};

TEST(EmployerSetupTest, DefaultEmployerFallsBackToTheDatabaseDefault)
{
    struct Case
    {
        bool UseDefault;
        int Stored;
        QSet<int> Ids;
        int Given;       // the id a new paycheck gets
        int StoredAfter;
    };
    const Case cases[] = {
        {true, 4, {2, 4, 9}, 4, 4},   // the record exists
        {true, 4, {7, 9}, 7, 7},      // missing: the lowest id instead
        {true, 4, {}, 0, 0},          // no employers at all
        {false, 4, {7, 9}, 0, 4},     // no default employer wanted: untouched
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Stored);
        // Nothing is loaded or saved in this test, so no INI object is given.
        TEmployerSetup setup(nullptr);
        setup.SetUseDefaultER(c.UseDefault);
        setup.SetDefaultEmployer(c.Stored);
        // The call may also change the setting: with ids 7 and 9 a stored 4 becomes 7, and without
        // employers it becomes 0. With the switch off it returns 0 and leaves the 4 alone.
        EXPECT_EQ(setup.VerifyDefaultEmployer(TFakeEmployers(c.Ids)), c.Given);
        EXPECT_EQ(setup.DefaultEmployer(), c.StoredAfter);
    }
}

TEST(EmployerSetupTest, RegisteredAsEmployer)
{
    // The configuration is shared by the whole program, so it is freed before the classes are
    // registered and again afterwards.
    FreeConfig();
    RegisterSettingsClasses();
    EXPECT_NE(GetConfigAs<TEmployerSetup>(QStringLiteral("employer")), nullptr);
    FreeConfig();
}

}  // namespace
