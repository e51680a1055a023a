/*
 * Exercises the user defaults that TDefaultSetup keeps in the [Default] section of an ini text.
 * Most tests feed text through LoadSettings and look at the properties, checking which values are
 * replaced, which older keys are still understood and which fallbacks apply. One test sets values,
 * saves them, and loads the saved text into a second object to compare. The payout method tests
 * work on the object directly, since both its getter and its setter may store a different method
 * from the one asked for. The last test goes through the shared configuration, which has to be
 * filled and loaded before the defaults can consult the gap settings.
 */
#include "core/DefaultSetup.h"

#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/IniFiles.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Loads on top of what the constructor has set, so keys absent from the text show their default.
std::unique_ptr<TDefaultSetup> LoadedDefaultSetup(const QString& aText)
{
    TMemIniFile ini;
    ini.SetText(aText);
    auto setup = std::make_unique<TDefaultSetup>(&ini);
    setup->LoadSettings(ini);
    return setup;
}

// Callers pass only the key lines, separated by CR LF; the last one may go without a line end.
QString DefaultSection(const QString& aLines)
{
    return QStringLiteral("[Default]\r\n") + aLines;
}

// The one list of expected defaults, shared so that a new object and a load that finds nothing are
// held to the same values. The caller's SCOPED_TRACE tells which of the two failed.
void ExpectDefaults(const TDefaultSetup& s)
{
    EXPECT_TRUE(s.UseNullDOB());
    EXPECT_EQ(s.DOB(), EncodeDate(1980, 1, 1));
    EXPECT_DOUBLE_EQ(s.Inflation(), 3.0);
    EXPECT_EQ(s.RetireAge(), 65);
    EXPECT_EQ(s.RetireMonth(), 6);
    EXPECT_EQ(s.ChildDOB(), EncodeDate(2000, 1, 1));
    EXPECT_EQ(s.Gender(), geFemale);
    EXPECT_TRUE(s.FedMultipleJobs());
    EXPECT_TRUE(s.FedUsePre2020W4());
    EXPECT_EQ(s.FedStatus(), "Married");
    EXPECT_EQ(s.LifeExpectMethod(), lemIRSTables);
    EXPECT_DOUBLE_EQ(s.LifeExpectAge(), 95.0);
    EXPECT_DOUBLE_EQ(s.LifeExpectAddYears(), 10.0);
    EXPECT_DOUBLE_EQ(s.LifeExpectPercent(), 60.0);
    EXPECT_EQ(s.PayPerYear(), 12);
    EXPECT_DOUBLE_EQ(s.Raises(), 3.0);
    EXPECT_DOUBLE_EQ(s.PercentOfIncome(), 80.0);
    EXPECT_EQ(s.Fed1040Deduct(), Currency(0));
    EXPECT_EQ(s.SSStartMethod(), sssmRetireAge);
    EXPECT_DOUBLE_EQ(s.SSStartAge(), 67.0);
    EXPECT_EQ(s.SSValueMethod(), ssvmCalculate);
    EXPECT_DOUBLE_EQ(s.SSPercentOfCalc(), 100.0);
    EXPECT_TRUE(s.SSUseHistoricalMinRaises());
    EXPECT_DOUBLE_EQ(s.SSHistoricalMinRaises(), 2.5);
    EXPECT_EQ(s.GapPayoutMethod(), rpmAsNeeded);
    EXPECT_EQ(s.DBFASMethod(), fasmExact);
    EXPECT_FALSE(s.QuickGapUsesFlatTax());
    EXPECT_DOUBLE_EQ(s.GapFlatTax(), 20.0);
    EXPECT_EQ(s.GapAnalysisTaxMethod(), rtmNone);
    EXPECT_TRUE(s.AnnuallyIncAddSavings());
    EXPECT_DOUBLE_EQ(s.PreRetireRate(), 6.0);
    EXPECT_DOUBLE_EQ(s.RetireRate(), 4.0);
    EXPECT_DOUBLE_EQ(s.PayoutPercent(), 4.0);
    EXPECT_DOUBLE_EQ(s.LifeInsRothROR(), 6.0);
    EXPECT_DOUBLE_EQ(s.LifeInsRothFee(), 1.0);
    EXPECT_EQ(s.TSPContribMethod(), radmPercentOfPay);
    EXPECT_DOUBLE_EQ(s.TSP_G(), 4.497);
    EXPECT_DOUBLE_EQ(s.TSP_F(), 5.247);
    EXPECT_DOUBLE_EQ(s.TSP_C(), 9.66);
    EXPECT_DOUBLE_EQ(s.TSP_S(), 10.543);
    EXPECT_DOUBLE_EQ(s.TSP_I(), 6.398);
    EXPECT_FALSE(s.UseDefaultAccumRate());
    // Equal to PreRetireRate above, which is also its fallback when no rate is stored.
    EXPECT_DOUBLE_EQ(s.DefaultAccumRate(), 6.0);
    EXPECT_FALSE(s.UseSlushFund());
    EXPECT_DOUBLE_EQ(s.SlushFundThreshhold(), 2.0);
    EXPECT_DOUBLE_EQ(s.SlushFundROR(), 2.0);
    EXPECT_DOUBLE_EQ(s.TaxWiseBracketTreshold(), 20.0);
}

// A default set in the constructor but different in LoadSettings would make a setting change
// merely by being loaded.
TEST(DefaultSetupTest, NewAndEmptyTextGiveTheDefaults)
{
    TMemIniFile ini;
    // Only constructed, with no LoadSettings, so these values come from the constructor alone.
    const TDefaultSetup made(&ini);
    {
        SCOPED_TRACE("constructed");
        ExpectDefaults(made);
    }
    {
        SCOPED_TRACE("loaded from a text without the section");
        // RetireAge=70 sits in a foreign section and must not be picked up, so the age stays 65.
        ExpectDefaults(*LoadedDefaultSetup(QStringLiteral("[Other]\r\nRetireAge=70\r\n")));
    }
}

// A stored value and what the property holds after loading it.
struct TLoadCase
{
    // A single key=value line without the section header, also used to name the case in a failure.
    const char* Line;
    // Converts the property to double, so that enums, whole numbers, money and rates fit in one
    // table.
    std::function<double(const TDefaultSetup&)> Get;
    double Expected;
};

// A value out of range is replaced by the default, not moved to the nearest limit: month 13
// becomes 6, not 12.
TEST(DefaultSetupTest, LoadRulesReplaceValuesOutOfRange)
{
    const auto month = [](const TDefaultSetup& s) { return double(s.RetireMonth()); };
    // Both ends of 62 to 70 are accepted. NaN compares false with everything, so a check that
    // asked only for below 62 or above 70 would let it through.
    const auto ssAge = [](const TDefaultSetup& s) { return s.SSStartAge(); };
    // Valid numbers run from 0 to 10, and others become 2, use funds as needed.
    const auto payout = [](const TDefaultSetup& s) { return double(s.GapPayoutMethod()); };
    // Cases come in pairs where possible, the last accepted value beside the first rejected one.
    // Fed1040Deduct is compared in its raw units of a ten-thousandth: 123.456789 rounds to
    // 123.4568, raw 1234568. Text that is not a number counts as absent and gives the default.
    const std::vector<TLoadCase> cases = {
        {"RetireMonth=13", month, 6},
        {"RetireMonth=0", month, 6},
        {"RetireMonth=12", month, 12},
        {"RetireMonth=1", month, 1},
        {"SSStartAge=75", ssAge, 67},
        {"SSStartAge=61.99", ssAge, 67},
        {"SSStartAge=62", ssAge, 62},
        {"SSStartAge=70", ssAge, 70},
        {"SSStartAge=nan", ssAge, 67},
        {"GapPayoutMethod=11", payout, 2},
        {"GapPayoutMethod=-1", payout, 2},
        {"GapPayoutMethod=10", payout, 10},
        {"Gender=2", [](const TDefaultSetup& s) { return double(s.Gender()); }, geFemale},
        {"Gender=1", [](const TDefaultSetup& s) { return double(s.Gender()); }, geMale},
        {"LifeExpectMethod=4", [](const TDefaultSetup& s) { return double(s.LifeExpectMethod()); }, 0},
        {"LifeExpectMethod=3", [](const TDefaultSetup& s) { return double(s.LifeExpectMethod()); }, 3},
        {"SSStartMethod=5", [](const TDefaultSetup& s) { return double(s.SSStartMethod()); }, 1},
        {"SSStartMethod=0", [](const TDefaultSetup& s) { return double(s.SSStartMethod()); }, 0},
        {"SSValueMethod=3", [](const TDefaultSetup& s) { return double(s.SSValueMethod()); }, 0},
        {"DBFASMethod=3", [](const TDefaultSetup& s) { return double(s.DBFASMethod()); }, 0},
        {"DBFASMethod=2", [](const TDefaultSetup& s) { return double(s.DBFASMethod()); }, 2},
        {"GapAnalysisTaxMethod=3", [](const TDefaultSetup& s) { return double(s.GapAnalysisTaxMethod()); }, 0},
        {"TSPContributionMethod=3", [](const TDefaultSetup& s) { return double(s.TSPContribMethod()); }, 0},
        {"TSPContributionMethod=2", [](const TDefaultSetup& s) { return double(s.TSPContribMethod()); }, 2},
        {"Fed1040Deduct=123.456789",
         [](const TDefaultSetup& s) { return double(s.Fed1040Deduct().Raw()); }, 1234568},
        {"Fed1040Deduct=abc", [](const TDefaultSetup& s) { return double(s.Fed1040Deduct().Raw()); }, 0},
        {"Inflation=abc", [](const TDefaultSetup& s) { return s.Inflation(); }, 3.0},
        // Other numbers are stored as they come.
        {"RetireAge=99", [](const TDefaultSetup& s) { return double(s.RetireAge()); }, 99},
        {"PayPerYear=0", [](const TDefaultSetup& s) { return double(s.PayPerYear()); }, 0},
    };
    for (const TLoadCase& c : cases)
    {
        SCOPED_TRACE(c.Line);
        const auto s = LoadedDefaultSetup(DefaultSection(QString::fromLatin1(c.Line)));
        // For an enum property the expected number is the enumerator's ordinal.
        EXPECT_DOUBLE_EQ(c.Get(*s), c.Expected);
    }
}

// The older key TSPContribMethod numbered the methods differently, with two codes for a dollar
// amount. Loading translates the code, and saving writes the result under the newer key.
TEST(DefaultSetupTest, EarlierContributionMethodKeyIsReadOnceAndReplaced)
{
    struct TCase
    {
        // The code under the older key; 4 is unknown there and gives percent of pay.
        int Stored;
        TRetireActDepMethod Loaded;
    };
    for (const TCase& c : {TCase{0, radmPercentOfPay}, TCase{1, radmDollar}, TCase{2, radmDollar},
                           TCase{3, radmMaximum}, TCase{4, radmPercentOfPay}})
    {
        SCOPED_TRACE(c.Stored);
        TMemIniFile ini;
        // The newer key is present too, with 0, so codes 1 to 3 show that the older key takes
        // precedence.
        ini.SetText(DefaultSection(QStringLiteral("TSPContribMethod=%1\r\nTSPContributionMethod=0\r\n").arg(c.Stored)));
        TDefaultSetup s(&ini);
        s.LoadSettings(ini);
        EXPECT_EQ(s.TSPContribMethod(), c.Loaded);
        // Loading itself removes the older key from the ini. Left in place, it would override the
        // newer key again on the next load.
        EXPECT_FALSE(ini.ValueExists("Default", "TSPContribMethod"));
        s.SaveSettings(ini);
        // Older code 3 is now stored as 2. The -1 would reveal a missing key, which a fallback of
        // 0 would hide.
        EXPECT_EQ(ini.ReadInteger("Default", "TSPContributionMethod", -1), int(c.Loaded));
        EXPECT_FALSE(ini.ValueExists("Default", "TSPContribMethod"));
    }
}

// LifeExpectValue is a single older value whose meaning depends on the method: added years for
// method 1, an age for method 2. It replaces the value stored under that method's own key.
TEST(DefaultSetupTest, EarlierLifeExpectancyValueFeedsTheMethodsValue)
{
    // Method 1: the 7 replaces the 3 added years, and the age of 90 is left alone.
    const auto plusYears = LoadedDefaultSetup(
        DefaultSection("LifeExpectMethod=1\r\nLifeExpectAddYears=3\r\nLifeExpectAge=90\r\nLifeExpectValue=7\r\n"));
    EXPECT_DOUBLE_EQ(plusYears->LifeExpectAddYears(), 7.0);
    EXPECT_DOUBLE_EQ(plusYears->LifeExpectAge(), 90.0);

    // Method 2: the 88 replaces the age, and the added years keep their 3.
    const auto age = LoadedDefaultSetup(
        DefaultSection("LifeExpectMethod=2\r\nLifeExpectAddYears=3\r\nLifeExpectAge=90\r\nLifeExpectValue=88\r\n"));
    EXPECT_DOUBLE_EQ(age->LifeExpectAge(), 88.0);
    EXPECT_DOUBLE_EQ(age->LifeExpectAddYears(), 3.0);

    // Method 3 uses neither of the two, so the older value is ignored.
    const auto other = LoadedDefaultSetup(
        DefaultSection("LifeExpectMethod=3\r\nLifeExpectAddYears=3\r\nLifeExpectAge=90\r\nLifeExpectValue=88\r\n"));
    EXPECT_DOUBLE_EQ(other->LifeExpectAge(), 90.0);
    EXPECT_DOUBLE_EQ(other->LifeExpectAddYears(), 3.0);

    // The key stays in place while loading.
    TMemIniFile ini;
    ini.SetText(DefaultSection("LifeExpectMethod=1\r\nLifeExpectValue=7\r\n"));
    TDefaultSetup s(&ini);
    s.LoadSettings(ini);
    // Unlike TSPContribMethod above, this key goes only when the section is saved.
    EXPECT_TRUE(ini.ValueExists("Default", "LifeExpectValue"));
}

// The fallback is the rate just read from the text, not the fixed 6.0, so PreRetireRate has to be
// loaded before DefaultAccumROR. A stored DefaultAccumROR still wins, as the 5 shows.
TEST(DefaultSetupTest, AccumulationRateDefaultsToTheLoadedPreRetirementRate)
{
    EXPECT_DOUBLE_EQ(LoadedDefaultSetup(DefaultSection("PreRetireRate=7.5\r\n"))->DefaultAccumRate(), 7.5);
    EXPECT_DOUBLE_EQ(
        LoadedDefaultSetup(DefaultSection("PreRetireRate=7.5\r\nDefaultAccumROR=5\r\n"))->DefaultAccumRate(), 5.0);
}

TEST(DefaultSetupTest, SavesEveryKeyAsSpelledAndReadsItBack)
{
    TMemIniFile ini;
    // Two keys that saving does not write, put there to see that they disappear.
    ini.SetText(DefaultSection("LifeExpectValue=7\r\nStray=1\r\n"));
    TDefaultSetup s(&ini);
    // Each value set here differs from its default. A key that was not saved, or was read under
    // another name, would come back as the default and fail below.
    s.SetUseNullDOB(false);
    s.SetDOB(EncodeDate(1961, 7, 4));
    s.SetInflation(2.25);
    s.SetRetireAge(62);
    s.SetRetireMonth(9);
    s.SetChildDOB(EncodeDate(2010, 3, 3));
    s.SetGender(geMale);
    s.SetFedMultipleJobs(false);
    s.SetFedUsePre2020W4(false);
    s.SetFedStatus("Single");
    s.SetLifeExpectMethod(lemPercentile);
    s.SetLifeExpectAge(91);
    s.SetLifeExpectAddYears(4);
    s.SetLifeExpectPercent(75);
    s.SetPayPerYear(26);
    s.SetRaises(2);
    s.SetPercentOfIncome(90);
    s.SetFed1040Deduct(Currency(12550.25));
    s.SetSSStartMethod(sssmManualAge);
    // Has to lie within 62 to 70, or loading would turn it back into 67.
    s.SetSSStartAge(68.5);
    s.SetSSValueMethod(ssvmManualToday);
    s.SetSSPercentOfCalc(75);
    s.SetSSUseHistoricalMinRaises(false);
    s.SetSSHistoricalMinRaises(1.5);
    // With nothing excluded the method is stored as given.
    s.SetGapPayoutMethod({}, rpmPercentOfAct);
    s.SetDBFASMethod(fasmManual);
    s.SetQuickGapUsesFlatTax(true);
    s.SetGapFlatTax(15);
    s.SetGapAnalysisTaxMethod(rtmTaxWise);
    s.SetAnnuallyIncAddSavings(false);
    s.SetPreRetireRate(7);
    s.SetRetireRate(5);
    s.SetPayoutPercent(4.5);
    s.SetLifeInsRothROR(5.5);
    s.SetLifeInsRothFee(0.5);
    s.SetTSPContribMethod(radmMaximum);
    s.SetUseDefaultAccumRate(true);
    // Differs from the 7 set for PreRetireRate, so falling back to that rate would be noticed.
    s.SetDefaultAccumRate(6.5);
    s.SetUseSlushFund(true);
    s.SetSlushFundThreshhold(3);
    s.SetSlushFundROR(1.25);
    s.SetTaxWiseBracketTreshold(22);
    s.SaveSettings(ini);

    // The section was written anew; the keys keep their historic spellings.
    EXPECT_FALSE(ini.ValueExists("Default", "LifeExpectValue"));
    EXPECT_FALSE(ini.ValueExists("Default", "Stray"));
    const QString text = ini.Text();
    // Some keys do not match their property's name: RetireRate is stored as AfterRetireRate, and
    // the two slush fund keys end in a space before the equals sign. Changing a spelling would
    // leave values in existing texts unread. Dates are written month first, and TSP_G shows that
    // values nobody set are saved too.
    for (const char* line : {"FedUSePre2020W4=0", "AnnualIncAddSavigns=0", "AfterRetireRate=5",
                             "UseDefaultAccumROR=1", "DefaultAccumROR=6.5", "SlushFundThreshhold =3",
                             "SlushFundROR =1.25", "TSPContributionMethod=2", "GapPayoutMethod=5",
                             "Fed1040Deduct=12550.25", "DOB=7/4/1961", "TSP_G=4.497"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line;

    // Through the stored text and back.
    const auto back = LoadedDefaultSetup(text);
    // These are read by a second object that has seen only the saved text, so nothing can survive
    // from the setters.
    EXPECT_FALSE(back->UseNullDOB());
    EXPECT_EQ(back->DOB(), EncodeDate(1961, 7, 4));
    EXPECT_DOUBLE_EQ(back->Inflation(), 2.25);
    EXPECT_EQ(back->RetireAge(), 62);
    EXPECT_EQ(back->RetireMonth(), 9);
    EXPECT_EQ(back->ChildDOB(), EncodeDate(2010, 3, 3));
    EXPECT_EQ(back->Gender(), geMale);
    EXPECT_FALSE(back->FedMultipleJobs());
    EXPECT_FALSE(back->FedUsePre2020W4());
    EXPECT_EQ(back->FedStatus(), "Single");
    EXPECT_EQ(back->LifeExpectMethod(), lemPercentile);
    EXPECT_DOUBLE_EQ(back->LifeExpectAge(), 91);
    EXPECT_DOUBLE_EQ(back->LifeExpectAddYears(), 4);
    EXPECT_DOUBLE_EQ(back->LifeExpectPercent(), 75);
    EXPECT_EQ(back->PayPerYear(), 26);
    EXPECT_DOUBLE_EQ(back->Raises(), 2);
    EXPECT_DOUBLE_EQ(back->PercentOfIncome(), 90);
    // Money comes back to the exact cent, hence an exact comparison where the rates use a tolerant
    // one.
    EXPECT_EQ(back->Fed1040Deduct(), Currency(12550.25));
    EXPECT_EQ(back->SSStartMethod(), sssmManualAge);
    EXPECT_DOUBLE_EQ(back->SSStartAge(), 68.5);
    EXPECT_EQ(back->SSValueMethod(), ssvmManualToday);
    EXPECT_DOUBLE_EQ(back->SSPercentOfCalc(), 75);
    EXPECT_FALSE(back->SSUseHistoricalMinRaises());
    EXPECT_DOUBLE_EQ(back->SSHistoricalMinRaises(), 1.5);
    EXPECT_EQ(back->GapPayoutMethod(), rpmPercentOfAct);
    EXPECT_EQ(back->DBFASMethod(), fasmManual);
    EXPECT_TRUE(back->QuickGapUsesFlatTax());
    EXPECT_DOUBLE_EQ(back->GapFlatTax(), 15);
    EXPECT_EQ(back->GapAnalysisTaxMethod(), rtmTaxWise);
    EXPECT_FALSE(back->AnnuallyIncAddSavings());
    EXPECT_DOUBLE_EQ(back->PreRetireRate(), 7);
    EXPECT_DOUBLE_EQ(back->RetireRate(), 5);
    EXPECT_DOUBLE_EQ(back->PayoutPercent(), 4.5);
    EXPECT_DOUBLE_EQ(back->LifeInsRothROR(), 5.5);
    EXPECT_DOUBLE_EQ(back->LifeInsRothFee(), 0.5);
    EXPECT_EQ(back->TSPContribMethod(), radmMaximum);
    EXPECT_TRUE(back->UseDefaultAccumRate());
    EXPECT_DOUBLE_EQ(back->DefaultAccumRate(), 6.5);
    EXPECT_TRUE(back->UseSlushFund());
    EXPECT_DOUBLE_EQ(back->SlushFundThreshhold(), 3);
    EXPECT_DOUBLE_EQ(back->SlushFundROR(), 1.25);
    EXPECT_DOUBLE_EQ(back->TaxWiseBracketTreshold(), 22);
}

// Five different rates, so two funds mixed up in the lookup would show.
TEST(DefaultSetupTest, TSPFundDefaultsByFund)
{
    const auto s = LoadedDefaultSetup(DefaultSection("TSP_G=1\r\nTSP_F=2\r\nTSP_C=3\r\nTSP_S=4\r\nTSP_I=5\r\n"));
    EXPECT_DOUBLE_EQ(s->GetDefaultTSPFund(tspG), 1);
    EXPECT_DOUBLE_EQ(s->GetDefaultTSPFund(tspF), 2);
    EXPECT_DOUBLE_EQ(s->GetDefaultTSPFund(tspC), 3);
    EXPECT_DOUBLE_EQ(s->GetDefaultTSPFund(tspS), 4);
    EXPECT_DOUBLE_EQ(s->GetDefaultTSPFund(tspI), 5);
    // A number outside the enum gives the rate of the G fund.
    EXPECT_DOUBLE_EQ(s->GetDefaultTSPFund(static_cast<TGFCSIFundType>(9)), 1);
}

// A method is offered when it is active and not excluded. The stored one is kept if offered;
// otherwise a fixed order of preference is tried, starting with use funds as needed, then
// interest, then amortize with inflation.
TEST(DefaultSetupTest, GapPayoutMethodFallsBackToTheFirstOfferedMethod)
{
    struct TCase
    {
        const char* Name;
        // Also the answer when no method in the fallback order is offered, as in the last case.
        TRetirePayoutMethod Stored;
        TRetirePayoutMethodSet Active;
        TRetirePayoutMethodSet Excluded;
        TRetirePayoutMethod Answer;
    };
    // The set of methods from 0 to RetirePayoutMethodHigh, so that a case can remove just the ones
    // it is about.
    TRetirePayoutMethodSet all;
    for (int m = 0; m <= RetirePayoutMethodHigh; ++m)
        all.Include(static_cast<TRetirePayoutMethod>(m));
    const std::vector<TCase> cases = {
        {"stored and offered", rpmPercentOfAct, all, {}, rpmPercentOfAct},
        {"stored inactive, as needed offered", rpmTSPAnnuity, all - TRetirePayoutMethodSet{rpmTSPAnnuity}, {},
         rpmAsNeeded},
        {"only annuitize offered", rpmTSPAnnuity, {rpmAnnuitize}, {}, rpmAnnuitize},
        {"stored excluded", rpmTSPAnnuity, all, {rpmTSPAnnuity}, rpmAsNeeded},
        {"fallback order", rpmAsNeeded, all, {rpmAsNeeded, rpmInterest}, rpmAmortizeWithInflation},
        {"none qualifies", rpmDollarFlat, {rpmAsNeeded}, {rpmAsNeeded}, rpmDollarFlat},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Neither the setter nor the getter needs an ini here, so none is given.
        TDefaultSetup s(nullptr);
        s.SetGapPayoutMethod({}, c.Stored);
        // The excluded set comes first in the call, the reverse of the field order in TCase.
        EXPECT_EQ(s.GetGapPayoutMethod(c.Excluded, c.Active), c.Answer);
        // A fallback becomes the stored default.
        EXPECT_EQ(s.GapPayoutMethod(), c.Answer);
    }
}

// The setter never stores an excluded method. It stores use funds as needed instead, or leaves the
// old value when that is excluded too.
TEST(DefaultSetupTest, SettingAnExcludedPayoutMethodStoresUseFundsAsNeeded)
{
    TDefaultSetup s(nullptr);
    // A start value that is neither the method asked for nor the substitute, so a change and no
    // change can be told apart.
    s.SetGapPayoutMethod({}, rpmOnlyRMD);
    s.SetGapPayoutMethod({rpmDollarCOLA}, rpmDollarCOLA);
    EXPECT_EQ(s.GapPayoutMethod(), rpmAsNeeded);
    s.SetGapPayoutMethod({}, rpmOnlyRMD);
    TRetirePayoutMethodSet all;
    for (int m = 0; m <= RetirePayoutMethodHigh; ++m)
        all.Include(static_cast<TRetirePayoutMethod>(m));
    // Everything is excluded, the substitute included, so the earlier rpmOnlyRMD remains.
    s.SetGapPayoutMethod(all, rpmDollarCOLA);
    EXPECT_EQ(s.GapPayoutMethod(), rpmOnlyRMD);
}

TEST(DefaultSetupTest, GapPayoutMethodAsksTheGapSettings)
{
    // Drops any configuration already in place, so the one fetched below is set up with the
    // classes registered here.
    FreeConfig();
    RegisterSettingsClasses({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                             {QStringLiteral("Default"), ConfigClassOf<TDefaultSetup>()}});
    TConfig* config = GetConfig();
    ASSERT_NE(config, nullptr);
    // The gap settings switch off the stored method and "Use Funds as Needed".
    config->INIFile()->SetText(
        "[Default]\r\nGapPayoutMethod=5\r\n[ExcludedRetirePayoutMethods]\r\n5=0\r\n2=0\r\n");
    // The text was put in after the configuration was obtained, so the settings have to be loaded
    // from it explicitly.
    config->LoadSettings();
    auto* defaults = GetConfigAs<TDefaultSetup>("Default");
    ASSERT_NE(defaults, nullptr);
    // Without a second argument the active methods come from the gap settings. Methods 5 and 2 are
    // switched off there, so interest is next in order.
    EXPECT_EQ(defaults->GetGapPayoutMethod({}), rpmInterest);
    // Interest is by now the stored method, left by the call above. Excluding it moves on to the
    // next in the order.
    EXPECT_EQ(defaults->GetGapPayoutMethod({rpmInterest}), rpmAmortizeWithInflation);
    // Releases the shared configuration so that its text and classes do not reach later tests.
    FreeConfig();
}

}  // namespace
