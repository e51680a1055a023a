/*
 * Checks how TSystemSetup and TIntCalcSetup move between settings text and memory, and which
 * defaults replace missing or unusable values. Most tests pass text through a TMemIniFile into
 * LoadSettings, then look at the accessors or at the text SaveSettings produces. The common dialog
 * choice takes another path: it lives in the registry, which the fixture redirects to a temporary
 * folder. The settings container and the Num Lock handler outlive a single test, so the fixture
 * resets both around each one. The TIntCalcSetup tests use neither and run without the fixture.
 */
#include "core/SystemSetup.h"
#include "core/ConfigRegistration.h"
#include "core/types/IniFiles.h"
#include "platform/registry/Registry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// This has to be the path TSystemSetup itself uses; otherwise the registry tests would prepare and
// inspect a key that the settings never touch.
const QString DialogsKey = QStringLiteral("\\Software\\Fenwold, Inc.\\Dialogs");

// A final "" in the list stands for the blank line that follows the last section in saved text.
QString IniText(const QStringList& aLines)
{
    return JoinTextLines(aLines);
}

// Every test gets its own registry and no settings container.
class SystemSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // against the user's own registry when the temporary folder could not be made.
        ASSERT_TRUE(FDir.isValid());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FDir.path());
        FreeConfig();
    }
    // The handler is static and may hold a lambda that refers to a local of the finished test, so
    // it must go before another test loads settings. FDir is destroyed after this method, which
    // means the override is lifted while its folder still exists.
    void TearDown() override
    {
        TSystemSetup::SetNumLockOnHandler({});
        FreeConfig();
        SetRegistryFolderOverride(HKEY_CURRENT_USER, QString());
    }

    // The ini object ends with this call, so accessor checks made afterwards show what the setup
    // object itself has kept.
    static void LoadText(TSystemSetup& aSetup, const QString& aText)
    {
        TMemIniFile ini;
        ini.SetText(aText);
        aSetup.LoadSettings(ini);
    }

    // Saving into an empty ini object means the returned text holds just what SaveSettings wrote,
    // with nothing left over from the loaded text.
    static QString SavedText(TSystemSetup& aSetup)
    {
        TMemIniFile ini;
        aSetup.SaveSettings(ini);
        return ini.Text();
    }

    static void WriteRegistryValue(const std::function<void(TRegistry&)>& aWrite)
    {
        TRegistry reg(KEY_ALL_ACCESS);
        // Passing true creates the key when it is absent, so even a callback that writes nothing
        // leaves an existing key without the value. The assertion leaves this helper alone; the
        // calling test goes on.
        ASSERT_TRUE(reg.OpenKey(DialogsKey, true));
        aWrite(reg);
    }

    static TRegDataType StoredDialogValueType()
    {
        TRegistry reg(KEY_READ);
        // A key that was never created reports rdUnknown, which lets a test check for "nothing
        // stored" without first asking whether the key exists.
        if (!reg.OpenKeyReadOnly(DialogsKey))
            return rdUnknown;
        return reg.GetDataType(QStringLiteral("UseLatestCommonDlgs"));
    }

    // The framework builds a new fixture object for each test, so registry values cannot pass from
    // one test to the next through this folder.
    QTemporaryDir FDir;
};

TEST_F(SystemSetupTest, NewObjectHasTheConstructorDefaults)
{
    // These are the values before any load, and several differ from the load defaults:
    // LargeIconCount is 0 here but 4 after loading empty text, FileNumber goes from 0 to -1, and
    // SetPopupMode from false to true. Code that uses an object before LoadSettings sees this
    // first set.
    TSystemSetup s(nullptr);
    EXPECT_TRUE(s.UseShortYMFormat());
    EXPECT_TRUE(s.ShowZorazAdaFields());
    EXPECT_EQ(s.ClientEditDisplayMode(), cedmSimple);
    EXPECT_TRUE(s.BackupFile().isEmpty());
    EXPECT_EQ(s.LargeIconCount(), 0);
    EXPECT_EQ(s.FileNumber(), 0);
    EXPECT_FALSE(s.SetPopupMode());
    EXPECT_FALSE(s.DimBackgroundForModals());
    EXPECT_FALSE(s.StatusVisible());
    EXPECT_FALSE(s.UseLatestCommonDialogs());
    EXPECT_FALSE(s.CmnDlgShowing());
}

TEST_F(SystemSetupTest, EmptyTextLoadsTheDefaultsOfMissingKeys)
{
    TSystemSetup s(nullptr);
    LoadText(s, QString());
    EXPECT_FALSE(s.ImportedBDEData());
    EXPECT_EQ(s.BackupFile(), QDir::homePath() + "/PELX.zip");
    EXPECT_EQ(s.LargeIconCount(), 4);
    EXPECT_TRUE(s.ShowDateInStatusBar());
    EXPECT_TRUE(s.ShowTimeInStatusBar());
    EXPECT_FALSE(s.ShowSSNInNewClientDlg());
    EXPECT_TRUE(s.PieChartsIn2D());
    EXPECT_TRUE(s.StatusVisible());
    EXPECT_TRUE(s.ShowQuickAccessToolbar());
    EXPECT_FALSE(s.TurnNumLocksOn());
    EXPECT_EQ(s.FileNumber(), -1);
    EXPECT_FALSE(s.ShowFractionalMonthsInYearDescrip());
    EXPECT_TRUE(s.ShowZorazAdaFields());
    EXPECT_EQ(s.ClientEditDisplayMode(), cedmSimple);
    EXPECT_FALSE(s.ShowArchivedCalculators());
    EXPECT_TRUE(s.ShowTSPAllocMethodChange());
    EXPECT_TRUE(s.SetPopupMode());
    EXPECT_TRUE(s.DimBackgroundForModals());
    EXPECT_TRUE(s.AllowGenderPronouns());
    EXPECT_FALSE(s.DisableDateEditorAnnimation());
    EXPECT_FALSE(s.MinProgHeaders());
    EXPECT_FALSE(s.HideProgTabs());
    // This default does not come from the text: the test's registry folder is empty, and a missing
    // registry value counts as on.
    EXPECT_TRUE(s.UseLatestCommonDialogs());
    EXPECT_TRUE(s.UseShortYMFormat());
}

TEST_F(SystemSetupTest, SavingWritesTheSectionsAndKeysInOrder)
{
    TSystemSetup s(nullptr);
    LoadText(s, QString());
    // The default path contains the home folder of whoever runs the test, so a fixed one is set to
    // keep the expected text constant.
    s.SetBackupFile("/backups/agent one.zip");
    // The whole text is compared, so a new, renamed or reordered key in SaveSettings must be
    // matched here. Booleans are stored as 0 or 1 and the display mode as its ordinal.
    // UseShortYMFormat has an accessor but no line, so it is not part of the stored settings.
    const QString expected = IniText({
        "[Backup]",
        "File Name=/backups/agent one.zip",
        "",
        "[Main]",
        "ImportedBDEData=0",
        "CaptionsVisible=1",
        "LargeIconCount=4",
        "ShowDateInStatusBar=1",
        "ShowTimeInStatusBar=1",
        "ShowSSNInNewClientDlg=0",
        "PieChartsIn2D=1",
        "StatusBar=1",
        "QuickAccessToolbar=1",
        "NumLocksOn=0",
        "FileNumber=-1",
        "ShowFractionalMonthsInYearDescrip=0",
        "ShowZorazAdaFields=1",
        "ClientEditDisplayMode=0",
        "ShowArchivedCalculators=0",
        "ShowTSPAllocMethodChange=1",
        "SetPopupMode=1",
        "DimBackgroundForModals=1",
        "AllowGenderPronouns=1",
        "DisableDateEditorAnnimation=0",
        "MinProgHeaders=0",
        "HideProgTabs=0",
        "",
    });
    EXPECT_EQ(SavedText(s), expected);
}

TEST_F(SystemSetupTest, EveryStoredValueRoundTrips)
{
    // Every value the opposite of its default, so a key that is not
    // written or read back shows.
    const QString stored = IniText({
        "[Backup]",
        "File Name=/srv/backup/PELX 2.zip",
        "[Main]",
        "ImportedBDEData=1",
        "CaptionsVisible=0",
        "LargeIconCount=7",
        "ShowDateInStatusBar=0",
        "ShowTimeInStatusBar=0",
        "ShowSSNInNewClientDlg=1",
        "PieChartsIn2D=0",
        "StatusBar=0",
        "QuickAccessToolbar=0",
        "NumLocksOn=1",
        "FileNumber=1234",
        "ShowFractionalMonthsInYearDescrip=1",
        "ShowZorazAdaFields=0",
        "ClientEditDisplayMode=1",
        "ShowArchivedCalculators=1",
        "ShowTSPAllocMethodChange=0",
        "SetPopupMode=0",
        "DimBackgroundForModals=0",
        "AllowGenderPronouns=0",
        "DisableDateEditorAnnimation=1",
        "MinProgHeaders=1",
        "HideProgTabs=1",
    });
    TSystemSetup first(nullptr);
    LoadText(first, stored);
    EXPECT_TRUE(first.ImportedBDEData());
    EXPECT_EQ(first.BackupFile(), "/srv/backup/PELX 2.zip");
    EXPECT_EQ(first.LargeIconCount(), 7);
    EXPECT_FALSE(first.ShowDateInStatusBar());
    EXPECT_FALSE(first.ShowTimeInStatusBar());
    EXPECT_TRUE(first.ShowSSNInNewClientDlg());
    EXPECT_FALSE(first.PieChartsIn2D());
    EXPECT_FALSE(first.StatusVisible());
    EXPECT_FALSE(first.ShowQuickAccessToolbar());
    EXPECT_TRUE(first.TurnNumLocksOn());
    EXPECT_EQ(first.FileNumber(), 1234);
    EXPECT_TRUE(first.ShowFractionalMonthsInYearDescrip());
    EXPECT_FALSE(first.ShowZorazAdaFields());
    EXPECT_EQ(first.ClientEditDisplayMode(), cedmDetail);
    EXPECT_TRUE(first.ShowArchivedCalculators());
    EXPECT_FALSE(first.ShowTSPAllocMethodChange());
    EXPECT_FALSE(first.SetPopupMode());
    EXPECT_FALSE(first.DimBackgroundForModals());
    EXPECT_FALSE(first.AllowGenderPronouns());
    EXPECT_TRUE(first.DisableDateEditorAnnimation());
    EXPECT_TRUE(first.MinProgHeaders());
    EXPECT_TRUE(first.HideProgTabs());

    // Saved, the text is the stored one (CaptionsVisible, which has no
    // accessor, included); loaded again, the same text comes out.
    TMemIniFile expected;
    // Passing the stored text through TMemIniFile gives it the same layout as saved text, such as
    // the blank lines between sections, so the comparison is about keys, values and order alone.
    expected.SetText(stored);
    const QString saved = SavedText(first);
    EXPECT_EQ(saved, expected.Text());
    TSystemSetup second(nullptr);
    LoadText(second, saved);
    EXPECT_EQ(SavedText(second), saved);
}

TEST_F(SystemSetupTest, WrongTypedOrOutOfRangeValuesTakeTheDefault)
{
    struct Case
    {
        const char* line;
        // The rows concern different settings, so each brings its own check for the default.
        std::function<bool(const TSystemSetup&)> isDefault;
    };
    // Booleans are read as numbers, not words: "true" leaves ShowSSNInNewClientDlg off and "off"
    // leaves SetPopupMode on, each the opposite of what the word says. 99999999999 does not fit a
    // 32-bit int and yields -1 rather than a truncated number. For the display mode, a number
    // outside the enumeration is treated like text.
    const std::vector<Case> cases = {
        {"LargeIconCount=many", [](const TSystemSetup& s) { return s.LargeIconCount() == 4; }},
        {"LargeIconCount=", [](const TSystemSetup& s) { return s.LargeIconCount() == 4; }},
        {"FileNumber=12.5", [](const TSystemSetup& s) { return s.FileNumber() == -1; }},
        {"FileNumber=99999999999", [](const TSystemSetup& s) { return s.FileNumber() == -1; }},
        {"StatusBar=yes", [](const TSystemSetup& s) { return s.StatusVisible(); }},
        {"ShowSSNInNewClientDlg=true", [](const TSystemSetup& s) { return !s.ShowSSNInNewClientDlg(); }},
        {"SetPopupMode=off", [](const TSystemSetup& s) { return s.SetPopupMode(); }},
        {"ClientEditDisplayMode=5", [](const TSystemSetup& s) { return s.ClientEditDisplayMode() == cedmSimple; }},
        {"ClientEditDisplayMode=-1", [](const TSystemSetup& s) { return s.ClientEditDisplayMode() == cedmSimple; }},
        {"ClientEditDisplayMode=detail", [](const TSystemSetup& s) { return s.ClientEditDisplayMode() == cedmSimple; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        TSystemSetup s(nullptr);
        // The constructor already sets cedmSimple, so without this line the display mode rows
        // would pass even if loading left the field untouched.
        s.SetClientEditDisplayMode(cedmDetail);
        LoadText(s, QStringLiteral("[Main]\r\n") + QLatin1String(c.line));
        EXPECT_TRUE(c.isDefault(s));
    }
}

TEST_F(SystemSetupTest, AnyNonZeroNumberIsTrue)
{
    TSystemSetup s(nullptr);
    // Both settings default to off, so a true result can only come from the stored -3 and 2.
    LoadText(s, "[Main]\r\nShowArchivedCalculators=-3\r\nHideProgTabs=2");
    EXPECT_TRUE(s.ShowArchivedCalculators());
    EXPECT_TRUE(s.HideProgTabs());
}

TEST_F(SystemSetupTest, ShowTSPAllocMethodChangeIsOffOnlyForAgentsWithoutStoredSettings)
{
    // The first-time flag belongs to the shared container. The objects below are built with
    // nullptr and still follow it, so the flag has to be set before each load.
    TConfig* config = GetConfig();
    ASSERT_NE(config, nullptr);
    struct Case
    {
        bool firstTime;
        const char* text;
        bool expected;
    };
    // The flag changes nothing but the default for a missing key: with it set the default is off,
    // otherwise on. The last two rows store a value opposite to that default, so the stored value
    // must be what decides.
    const Case cases[] = {
        {true, "", false},                                           // new agent
        {false, "[Main]\r\nStatusBar=0", true},                      // stored settings without the key
        {true, "[Main]\r\nShowTSPAllocMethodChange=1", true},        // a stored value always wins
        {false, "[Main]\r\nShowTSPAllocMethodChange=0", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        config->SetFirstTimeLoadingConfig(c.firstTime);
        TSystemSetup s(nullptr);
        LoadText(s, c.text);
        EXPECT_EQ(s.ShowTSPAllocMethodChange(), c.expected);
    }
}

TEST_F(SystemSetupTest, OldBackupDirsSectionGoesOnLoadAndOnSave)
{
    TSystemSetup s(nullptr);
    TMemIniFile ini;
    ini.SetText("[BackupDirs]\r\nDir1=/old\r\n[Other]\r\nKeep=1");
    // LoadSettings changes the ini object it is given: the obsolete section is removed from it,
    // while a section it does not know stays.
    s.LoadSettings(ini);
    EXPECT_FALSE(ini.SectionExists("BackupDirs"));
    EXPECT_TRUE(ini.SectionExists("Other"));

    // This ini object was never loaded, so the removal seen here is the work of SaveSettings
    // alone.
    TMemIniFile out;
    out.SetText("[BackupDirs]\r\nDir1=/old");
    s.SaveSettings(out);
    EXPECT_FALSE(out.SectionExists("BackupDirs"));
    EXPECT_TRUE(out.SectionExists("Main"));
}

TEST_F(SystemSetupTest, ResetAtTheNextLoginDoesNotCarryTheLastAgentsChoices)
{
    TSystemSetup s(nullptr);
    // One object is loaded twice, first with values that all differ from the defaults. The second
    // load finds no keys and must put the defaults back instead of skipping the fields.
    LoadText(s, "[Main]\r\nShowFractionalMonthsInYearDescrip=1\r\nShowZorazAdaFields=0\r\nFileNumber=8");
    LoadText(s, QString());
    EXPECT_FALSE(s.ShowFractionalMonthsInYearDescrip());
    EXPECT_TRUE(s.ShowZorazAdaFields());
    EXPECT_EQ(s.FileNumber(), -1);
}

TEST_F(SystemSetupTest, CommonDialogChoiceIsReadFromTheRegistry)
{
    struct Case
    {
        const char* name;
        std::function<void(TRegistry&)> write;
        bool expected;
    };
    // A string stored under the value's name is handled like a missing value and gives the
    // default, on.
    const std::vector<Case> cases = {
        {"missing", [](TRegistry&) {}, true},
        {"off", [](TRegistry& r) { r.WriteBool("UseLatestCommonDlgs", false); }, false},
        {"on", [](TRegistry& r) { r.WriteBool("UseLatestCommonDlgs", true); }, true},
        {"not a number", [](TRegistry& r) { r.WriteString("UseLatestCommonDlgs", "no"); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            // The cases share the fixture's folder, so the key is deleted to keep one case from
            // reading the value of the one before. The inner block ends this registry object
            // before WriteRegistryValue opens the key anew.
            TRegistry reg(KEY_ALL_ACCESS);
            reg.DeleteKey(DialogsKey);
        }
        WriteRegistryValue(c.write);
        TSystemSetup s(nullptr);
        LoadText(s, QString());
        EXPECT_EQ(s.UseLatestCommonDialogs(), c.expected);
    }
}

TEST_F(SystemSetupTest, CommonDialogChoiceIsWrittenAtOnceAndNotIntoTheSettingsText)
{
    TSystemSetup s(nullptr);
    LoadText(s, QString());
    ASSERT_TRUE(s.UseLatestCommonDialogs());
    s.SetUseLatestCommonDialogs(true);   // unchanged: nothing written
    EXPECT_EQ(StoredDialogValueType(), rdUnknown);

    // A changed choice goes to the registry from the setter itself; no SaveSettings call comes
    // between this line and the read below.
    s.SetUseLatestCommonDialogs(false);
    EXPECT_FALSE(s.UseLatestCommonDialogs());
    {
        TRegistry reg(KEY_READ);
        ASSERT_TRUE(reg.OpenKeyReadOnly(DialogsKey));
        EXPECT_FALSE(reg.ReadBool("UseLatestCommonDlgs"));
    }
    // Both the registry value's name and the accessor's name are looked for, so the choice may not
    // appear in the text under either.
    EXPECT_FALSE(SavedText(s).contains("UseLatestCommonDlgs"));
    EXPECT_FALSE(SavedText(s).contains("UseLatestCommonDialogs"));

    // A second object given empty text can learn of the choice only through the registry.
    TSystemSetup other(nullptr);
    LoadText(other, QString());
    EXPECT_FALSE(other.UseLatestCommonDialogs());
}

TEST_F(SystemSetupTest, UnwritableRegistryReadsTheChoiceAsOnAndRefusesToStoreIt)
{
    // A file where the registry's folder should be: nothing can be created
    // there, whoever runs the test.
    const QString blocker = FDir.filePath("not-a-folder");
    {
        // The block closes the file before the registry is pointed at its path.
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    SetRegistryFolderOverride(HKEY_CURRENT_USER, blocker);
    TSystemSetup s(nullptr);
    LoadText(s, QString());
    EXPECT_TRUE(s.UseLatestCommonDialogs());
    // The setter still reports the failed write by throwing, but the field has changed by then. A
    // caller that catches the exception goes on with the new choice, and it is not stored for the
    // next run.
    EXPECT_THROW(s.SetUseLatestCommonDialogs(false), ERegistryException);
    EXPECT_FALSE(s.UseLatestCommonDialogs());   // the choice holds for this run
}

TEST_F(SystemSetupTest, FileDialogsKeepTheirStyleAndLeaveTheChoiceAlone)
{
    TSystemSetup s(nullptr);
    LoadText(s, QString());
    s.SetUseLatestCommonDialogs(false);
    EXPECT_FALSE(s.CmnDlgUseLatest());

    // The style is fixed by the outermost Before call and released by its matching After call. The
    // nesting depth here runs 1, 2, 1, 0: at 1 after the inner dialog closes, the old style still
    // holds, and at 0 CmnDlgUseLatest follows the changed choice.
    s.BeforeShowCmnDlg();
    EXPECT_TRUE(s.CmnDlgShowing());
    s.SetUseLatestCommonDialogs(true);     // changed while a dialog shows
    EXPECT_FALSE(s.CmnDlgUseLatest());     // the open dialog keeps its style
    s.BeforeShowCmnDlg();                  // a dialog from within the dialog
    EXPECT_FALSE(s.CmnDlgUseLatest());
    s.AfterShowCmnDlg();
    EXPECT_TRUE(s.CmnDlgShowing());
    s.AfterShowCmnDlg();
    EXPECT_FALSE(s.CmnDlgShowing());
    EXPECT_TRUE(s.UseLatestCommonDialogs());
    EXPECT_TRUE(s.CmnDlgUseLatest());

    s.AfterShowCmnDlg();                   // unbalanced: nothing happens
    EXPECT_FALSE(s.CmnDlgShowing());
    // If the extra After call had taken the depth to -1, this call would bring it to 0 and
    // CmnDlgShowing would wrongly answer false.
    s.BeforeShowCmnDlg();
    EXPECT_TRUE(s.CmnDlgShowing());
}

TEST_F(SystemSetupTest, DialogScopeEndsAlsoWhenTheDialogCodeRaises)
{
    TSystemSetup s(nullptr);
    try
    {
        // The scope makes the Before call when it is built and the After call when it is
        // destroyed. Unwinding destroys it before the handler is entered, so the dialog state is
        // already reset when the test looks at it.
        TCmnDlgScope scope(&s);
        EXPECT_TRUE(s.CmnDlgShowing());
        throw std::runtime_error("dialog failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_FALSE(s.CmnDlgShowing());
    TCmnDlgScope none(nullptr);   // no settings object: nothing to do
}

TEST_F(SystemSetupTest, NumLockIsSwitchedOnOnlyWhenTheOptionIsSet)
{
    int calls = 0;
    // The handler is called from within LoadSettings, and the setting alone does not need one: the
    // last load has the option on with no handler installed.
    TSystemSetup::SetNumLockOnHandler([&] { ++calls; });
    TSystemSetup s(nullptr);
    LoadText(s, "[Main]\r\nNumLocksOn=0");
    EXPECT_EQ(calls, 0);
    LoadText(s, "[Main]\r\nNumLocksOn=1");
    EXPECT_EQ(calls, 1);
    TSystemSetup::SetNumLockOnHandler({});
    LoadText(s, "[Main]\r\nNumLocksOn=1");   // no handler: nothing happens
    EXPECT_EQ(calls, 1);
}

TEST_F(SystemSetupTest, ProgramRegistrationsMakeTheseClasses)
{
    // Registration has to come before the load, because it tells the container which classes to
    // create. SetUp has freed the old container, so these objects come from a fresh one.
    RegisterSettingsClasses();
    QByteArray text = "[Main]\r\nFileNumber=77\r\n[InterestCalc]\r\nGridDisplayType=2\r\n";
    // QBuffer works directly on the byte array it is given, so text must outlive the stream.
    QBuffer stream(&text);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    GetConfig()->LoadFromStream(&stream);
    // The registered names "system" and "IntCalc" differ from the sections [Main] and
    // [InterestCalc] that the objects read. The cast gives null for a missing object as well as
    // for one of another class, so the assertions cover both. The objects belong to the container,
    // which TearDown frees.
    auto* system = dynamic_cast<TSystemSetup*>(GetConfig()->GetBaseConfig("system"));
    auto* intCalc = dynamic_cast<TIntCalcSetup*>(GetConfig()->GetBaseConfig("IntCalc"));
    ASSERT_NE(system, nullptr);
    ASSERT_NE(intCalc, nullptr);
    EXPECT_EQ(system->FileNumber(), 77);
    EXPECT_EQ(intCalc->GridDisplayType(), 2);
}

// ---------------------------------------------------------------- TIntCalcSetup

TEST(IntCalcSetup, EmptyTextLoadsTheDefaults)
{
    TIntCalcSetup s(nullptr);
    // Two fields are moved off their defaults first, so the load has to reset them rather than
    // merely leave them alone.
    s.SetUseDates(true);
    s.SetGridDisplayType(3);
    TMemIniFile ini;
    s.LoadSettings(ini);
    EXPECT_FALSE(s.ChartSeries1Area());
    EXPECT_FALSE(s.ChartSeries2Area());
    EXPECT_FALSE(s.UseDates());
    EXPECT_FALSE(s.IncludeTaxRate());
    EXPECT_EQ(s.GridDisplayType(), 0);
}

TEST(IntCalcSetup, ValuesRoundTripThroughTheInterestCalcSection)
{
    TIntCalcSetup s(nullptr);
    // The two series get different values, so mixing up their keys would show both in the text and
    // after reloading.
    s.SetChartSeries1Area(true);
    s.SetChartSeries2Area(false);
    s.SetUseDates(true);
    s.SetIncludeTaxRate(true);
    s.SetGridDisplayType(2);
    TMemIniFile ini;
    s.SaveSettings(ini);
    EXPECT_EQ(ini.Text(), IniText({"[InterestCalc]", "ChartSeries1Area=1", "ChartSeries2Area=0", "UseDates=1",
                                   "IncludeTaxRate=1", "GridDisplayType=2", ""}));
    TIntCalcSetup t(nullptr);
    t.LoadSettings(ini);
    EXPECT_TRUE(t.ChartSeries1Area());
    EXPECT_FALSE(t.ChartSeries2Area());
    EXPECT_TRUE(t.UseDates());
    EXPECT_TRUE(t.IncludeTaxRate());
    EXPECT_EQ(t.GridDisplayType(), 2);
}

TEST(IntCalcSetup, WrongTypedValuesTakeTheDefault)
{
    TIntCalcSetup s(nullptr);
    TMemIniFile ini;
    // Text and an empty value both count as unusable, as they do for TSystemSetup, and fall back
    // to false or 0.
    ini.SetText("[InterestCalc]\r\nChartSeries1Area=area\r\nUseDates=\r\nGridDisplayType=grid");
    s.LoadSettings(ini);
    EXPECT_FALSE(s.ChartSeries1Area());
    EXPECT_FALSE(s.UseDates());
    EXPECT_EQ(s.GridDisplayType(), 0);
}

}  // namespace
