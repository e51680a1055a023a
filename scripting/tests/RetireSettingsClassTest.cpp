// The options of a projection case as plan scripts see them: a script reads
// and writes the case's own TRetireCalcSettings, the switches that matter to
// finished results announce their change, and enumerations take only their
// own ordinals.
#include "core/NotifyEvents.h"
#include "engine/rules/RetireCalcSettings.h"
#include "scripting/tests/HouseholdScript.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

struct TInvalidations
{
    int Calls = 0;
    void Count(void* /*aSender*/) { ++Calls; }
};

struct TOptionCase
{
    const char* Property;
    const char* Literal;   // as the script writes it
    std::function<bool(const TRetireCalcSettings&)> Holds;
};

// Every writable option: the script's value reaches the case's options and
// reads back as the script wrote it.
TEST(RetireSettingsClass, ScriptWritesTheCasesOptions)
{
    using S = TRetireCalcSettings;
    const TOptionCase cases[] = {
        {"UseDefaultAccumROR", "True", [](const S& s) { return s.UseDefaultAccumROR(); }},
        {"DefaultAccumROR", "6.25", [](const S& s) { return s.DefaultAccumROR() == 6.25; }},
        {"AddSavingsFreq", "asfPrePaycheck", [](const S& s) { return s.AddSavingsFreq() == asfPrePaycheck; }},
        {"UseDefaultPayoutMethod", "True", [](const S& s) { return s.UseDefaultPayoutMethod(); }},
        {"DefaultPayoutMethod", "rpmMarketResponsive",
         [](const S& s) { return s.DefaultPayoutMethod() == rpmMarketResponsive; }},
        {"DefaultPayoutROR", "4.5", [](const S& s) { return s.DefaultPayoutROR() == 4.5; }},
        {"DefaultAnnuityReduceMethod", "asrmOwnerDemise",
         [](const S& s) { return s.DefaultAnnuityReduceMethod() == asrmOwnerDemise; }},
        {"DefaultAnnuityReduceValue", "50", [](const S& s) { return s.DefaultAnnuityReduceValue() == 50; }},
        {"TSPUsesDefaultSettings", "True", [](const S& s) { return s.TSPUsesDefaultSettings(); }},
        {"DefaultPayoutAssetAlloc", "0", [](const S& s) { return s.DefaultPayoutAssetAlloc() == rpaaNone; }},
        {"DefaultPayoutTimeHorz", "0", [](const S& s) { return s.DefaultPayoutTimeHorz() == rpthNone; }},
        {"DefaultPayoutPercent", "4", [](const S& s) { return s.DefaultPayoutPercent() == 4; }},
        {"DefaultAnnuityRate", "3.5", [](const S& s) { return s.DefaultAnnuityRate() == 3.5; }},
        {"DefaultPayoutDollar", "2500.75", [](const S& s) { return s.DefaultPayoutDollar() == 2500.75; }},
        {"PreRetireROR", "7.125", [](const S& s) { return s.PreRetireROR() == 7.125; }},
        {"RMDsFrom401kRoth", "True", [](const S& s) { return s.RMDsFrom401kRoth(); }},
        {"RMDsFromTSPRoth", "True", [](const S& s) { return s.RMDsFromTSPRoth(); }},
        {"IndexContribLimits", "True", [](const S& s) { return s.IndexContribLimits(); }},
        {"TrackAssetClasses", "True", [](const S& s) { return s.TrackAssetClasses(); }},
    };
    for (const TOptionCase& c : cases)
    {
        SCOPED_TRACE(c.Property);
        THouseholdScript t;
        const S& settings = t.Home.Calcs().Settings();
        t.Run(u"Calcs.Settings.%1 := %2;\nR1 := Calcs.Settings.%1 = %2;"_s.arg(QString::fromLatin1(c.Property),
                                                                               QString::fromLatin1(c.Literal)));
        EXPECT_TRUE(c.Holds(settings));
        EXPECT_TRUE(t.R(1).ToBool());
    }
}

TEST(RetireSettingsClass, ScriptReadsWhatTheModelHolds)
{
    THouseholdScript t;
    TRetireCalcSettings& s = t.Home.Calcs().Settings();
    s.SetTSPUseDetailMode(true);
    s.SetDefaultAccumROR(5.5);
    s.SetAddSavingsFreq(asfPrePaycheck);
    s.SetDefaultPayoutMethod(rpmDollarCOLA);
    s.SetDefaultAnnuityReduceValue(75);
    s.SetDefaultPayoutDollar(1234.5);
    s.SetPreRetireROR(6);
    t.Run(uR"(
  R1 := Calcs.Settings.TSPUseDetailMode;
  R2 := Calcs.Settings.DefaultAccumROR;
  R3 := Calcs.Settings.AddSavingsFreq;
  R4 := Calcs.Settings.DefaultPayoutMethod;
  R5 := Calcs.Settings.DefaultAnnuityReduceValue;
  R6 := Calcs.Settings.DefaultPayoutDollar;
  R7 := Calcs.Settings.PreRetireROR;
  R8 := Calcs.Settings.TSPActName + '|' + Calcs.Settings.TSPActNameShort;)"_s);
    EXPECT_TRUE(t.R(1).ToBool());
    EXPECT_EQ(t.R(2).ToDouble(), s.DefaultAccumROR());
    EXPECT_EQ(t.R(3).ToInt(), static_cast<int>(s.AddSavingsFreq()));
    EXPECT_EQ(t.R(4).ToInt(), static_cast<int>(s.DefaultPayoutMethod()));
    EXPECT_EQ(t.R(5).ToDouble(), s.DefaultAnnuityReduceValue());
    EXPECT_EQ(t.R(6).ToDouble(), s.DefaultPayoutDollar());
    EXPECT_EQ(t.R(7).ToDouble(), s.PreRetireROR());
    EXPECT_EQ(t.R(8).ToString(), TRetireCalcSettings::TSPActName() + u"|"_s + TRetireCalcSettings::TSPActNameShort());
}

TEST(RetireSettingsClass, DefaultPayoutRateCountsOnlyWithTheDefaultMethod)
{
    THouseholdScript t;
    t.Run(uR"(
  Calcs.Settings.UseDefaultPayoutMethod := False;
  Calcs.Settings.UseDefaultPayoutROR := True;
  R1 := Calcs.Settings.UseDefaultPayoutROR;
  Calcs.Settings.UseDefaultPayoutMethod := True;
  R2 := Calcs.Settings.UseDefaultPayoutROR;
  Calcs.Settings.UseDefaultPayoutROR := False;
  R3 := Calcs.Settings.UseDefaultPayoutROR;)"_s);
    EXPECT_FALSE(t.R(1).ToBool());
    EXPECT_TRUE(t.R(2).ToBool());   // the flag itself was stored
    EXPECT_FALSE(t.R(3).ToBool());
}

// Only a change of the three switches announces itself, once each; the
// other options are stored silently.
TEST(RetireSettingsClass, ChangedSwitchesInvalidateTheProjection)
{
    THouseholdScript t;
    TInvalidations invalidations;
    TRetireCalcSettings own(MakeNotifyEvent(&invalidations, &TInvalidations::Count));
    t.Add(u"Own"_s, &own, u"TRetireCalcSettings"_s);
    const struct
    {
        const char* Script;
        int Calls;
    } cases[] = {
        {"Own.IndexContribLimits := False;", 0},
        {"Own.IndexContribLimits := True;", 1},
        {"Own.IndexContribLimits := True;", 0},
        {"Own.RMDsFrom401kRoth := True;", 1},
        {"Own.RMDsFromTSPRoth := True;", 1},
        {"Own.RMDsFromTSPRoth := False;", 1},
        {"Own.PreRetireROR := 9; Own.DefaultPayoutMethod := rpmOnlyRMD; Own.TrackAssetClasses := True;", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Script);
        invalidations.Calls = 0;
        t.Run(QString::fromLatin1(c.Script));
        EXPECT_EQ(invalidations.Calls, c.Calls);
    }

    // The case's own options tell the case.
    t.Home.Calcs().Calculate();
    ASSERT_FALSE(t.Home.Calcs().Dirty());
    t.Run(u"Calcs.Settings.DefaultAccumROR := 3;"_s);
    EXPECT_FALSE(t.Home.Calcs().Dirty());
    t.Run(u"Calcs.Settings.IndexContribLimits := not Calcs.Settings.IndexContribLimits;"_s);
    EXPECT_TRUE(t.Home.Calcs().Dirty());
}

TEST(RetireSettingsClass, ScriptsOwnOptionsStartEmptyAndCopyWithoutNotice)
{
    THouseholdScript t;
    TRetireCalcSettings& s = t.Home.Calcs().Settings();
    s.SetDefaultAccumROR(5.5);
    s.SetDefaultPayoutMethod(rpmDollarCOLA);
    t.Home.Calcs().Calculate();
    t.Run(uR"(
  A := TRetireCalcSettings.Create;
  R1 := A.DefaultAccumROR;
  R2 := A.IndexContribLimits or A.UseDefaultAccumROR;
  R3 := A.DefaultPayoutMethod;
  A.Assign(Calcs.Settings);
  R4 := A.DefaultAccumROR;
  A.IndexContribLimits := True;
  A.DefaultPayoutMethod := rpmAsNeeded;
  Calcs.Settings.Assign(A);
  A.Free;)"_s);
    EXPECT_EQ(t.R(1).ToDouble(), 0);
    EXPECT_FALSE(t.R(2).ToBool());
    EXPECT_EQ(t.R(3).ToInt(), 0);
    EXPECT_EQ(t.R(4).ToDouble(), 5.5);
    // The copy came back with the script's changes, without announcing them.
    EXPECT_TRUE(s.IndexContribLimits());
    EXPECT_EQ(s.DefaultPayoutMethod(), rpmAsNeeded);
    EXPECT_EQ(s.DefaultAccumROR(), 5.5);
    EXPECT_FALSE(t.Home.Calcs().Dirty());
}

TEST(RetireSettingsClass, LoadAndSaveChangeNothingButCheckTheirArgument)
{
    THouseholdScript t;
    ASSERT_TRUE(t.S.LoadLibrary(u"IniFiles"_s) && t.S.LoadLibrary(u"Classes"_s));
    TRetireCalcSettings& s = t.Home.Calcs().Settings();
    s.SetDefaultAccumROR(5.5);
    s.SetIndexContribLimits(true);
    t.Run(uR"(
  A := TMemIniFile.Create('');
  A.WriteString('Gap', 'DefaultAccumROR', '7');
  Calcs.Settings.SaveSettings(A);
  Calcs.Settings.LoadSettings(A);
  Calcs.Settings.LoadSettings(0);
  Calcs.Settings.SaveSettings('12');
  R1 := A.ReadString('Gap', 'DefaultAccumROR', '');
  B := TStringList.Create;
  A.ReadSections(B);
  R2 := B.Count;
  B.Free;
  A.Free;)"_s);
    EXPECT_EQ(s.DefaultAccumROR(), 5.5);
    EXPECT_TRUE(s.IndexContribLimits());
    EXPECT_EQ(t.R(1).ToString(), u"7"_s);
    EXPECT_EQ(t.R(2).ToInt(), 1);
    // Null and text that is no number fail before anything runs.
    EXPECT_FALSE(t.Error(u"Calcs.Settings.LoadSettings(Null);"_s).isEmpty());
    EXPECT_FALSE(t.Error(u"Calcs.Settings.SaveSettings('an INI file');"_s).isEmpty());
}

TEST(RetireSettingsClass, OrdinalsOutsideTheirEnumerationAreRefused)
{
    const char* writes[] = {
        "Calcs.Settings.DefaultPayoutMethod := 11;",        "Calcs.Settings.AddSavingsFreq := 2;",
        "Calcs.Settings.DefaultAnnuityReduceMethod := -1;", "Calcs.Settings.DefaultPayoutAssetAlloc := 1;",
        "Calcs.Settings.DefaultPayoutTimeHorz := 1;",
    };
    for (const char* write : writes)
    {
        SCOPED_TRACE(write);
        THouseholdScript t;
        TRetireCalcSettings& s = t.Home.Calcs().Settings();
        s.SetDefaultPayoutMethod(rpmAnnuitize);
        EXPECT_EQ(t.Error(QString::fromLatin1(write)), u"Invalid property value"_s);
        EXPECT_EQ(s.DefaultPayoutMethod(), rpmAnnuitize);
        EXPECT_EQ(s.AddSavingsFreq(), asfMonthly);
        EXPECT_EQ(s.DefaultAnnuityReduceMethod(), asrmNone);
        EXPECT_EQ(s.DefaultPayoutAssetAlloc(), rpaaNone);
        EXPECT_EQ(s.DefaultPayoutTimeHorz(), rpthNone);
    }
}

TEST(RetireSettingsClass, ReadOnlyAndUnregisteredMembersAreRefusedByName)
{
    THouseholdScript t;
    t.ExpectRefused({
        {"Calcs.Settings.TSPActName := 'Thrift';", "Cannot assign to a read-only property: 'TSPActName'"},
        {"Calcs.Settings.TSPActNameShort := 'T';", "Cannot assign to a read-only property: 'TSPActNameShort'"},
        {"Calcs.Settings.TSPUseDetailMode := True;", "Cannot assign to a read-only property: 'TSPUseDetailMode'"},
        {"R1 := Calcs.Settings.HandleExcessIncome;", "Unknown property or method: 'HandleExcessIncome'"},
    });
    EXPECT_EQ(TRetireCalcSettings::TSPActName(), u"Federal Savings Plan"_s);
    EXPECT_FALSE(t.Home.Calcs().Settings().TSPUseDetailMode());
}

// The class offers scripts exactly these options, each a row of the
// options' field table (a member renamed in the engine breaks the table).
TEST(RetireSettingsClass, RegisteredOptionsAreTheFieldTable)
{
    const QStringList options{u"TSPUseDetailMode"_s,
                              u"TSPActName"_s,
                              u"TSPActNameShort"_s,
                              u"UseDefaultAccumROR"_s,
                              u"DefaultAccumROR"_s,
                              u"AddSavingsFreq"_s,
                              u"UseDefaultPayoutMethod"_s,
                              u"DefaultPayoutMethod"_s,
                              u"UseDefaultPayoutROR"_s,
                              u"DefaultPayoutROR"_s,
                              u"DefaultAnnuityReduceMethod"_s,
                              u"DefaultAnnuityReduceValue"_s,
                              u"TSPUsesDefaultSettings"_s,
                              u"DefaultPayoutAssetAlloc"_s,
                              u"DefaultPayoutTimeHorz"_s,
                              u"DefaultPayoutPercent"_s,
                              u"DefaultAnnuityRate"_s,
                              u"DefaultPayoutDollar"_s,
                              u"PreRetireROR"_s,
                              u"RMDsFrom401kRoth"_s,
                              u"RMDsFromTSPRoth"_s,
                              u"IndexContribLimits"_s,
                              u"TrackAssetClasses"_s};
    const TFieldList& fields = TRetireCalcSettings::Fields();
    QStringList rows;
    for (const TFieldDef& field : fields)
        rows << field.Name();
    EXPECT_EQ(rows, options);

    THouseholdScript t;
    const script::TatClass* c = t.S.FindClass(u"TRetireCalcSettings"_s);
    ASSERT_NE(c, nullptr);
    for (const QString& name : options)
    {
        SCOPED_TRACE(name.toStdString());
        const script::TatProperty* p = c->FindProperty(name);
        ASSERT_NE(p, nullptr);
        const bool readOnly = name.startsWith(u"TSP"_s) && name != u"TSPUsesDefaultSettings"_s;
        EXPECT_EQ(!p->Setter, readOnly);
    }
    for (const char* method : {"Assign", "LoadSettings", "SaveSettings"})
        EXPECT_NE(c->FindMethod(QString::fromLatin1(method)), nullptr) << method;
}

}   // namespace
