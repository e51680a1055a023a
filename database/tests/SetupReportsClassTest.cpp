// Report settings: keys, defaults and ranges of section "Reports", the
// report folders, keys of earlier versions, the report selections, the
// colour definitions and colour arrays, the archive options, the custom
// report files and the report variables.
#include "database/SetupReportsClass.h"
#include "database/PELXPrintClass.h"

#include "core/CmdLine.h"
#include "core/INIFileConfig.h"
#include "core/SystemFolders.h"
#include "core/types/AnsiText.h"
#include "core/types/IniFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TMemIniFile> Ini(const QString& aText)
{
    auto ini = std::make_unique<TMemIniFile>();
    ini->SetText(aText);
    return ini;
}

// The report folders are made in a documents folder and a shared data
// folder of the test's own; the command line is empty unless a test sets it.
class ReportsSetup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetSpecialFolderPathOverride(CSIDL_PERSONAL, FDir.filePath("documents"));
        SetSpecialFolderPathOverride(CSIDL_COMMON_APPDATA, FDir.filePath("common"));
        SetCommandLineArgs({});
    }
    void TearDown() override
    {
        SetCommandLineArgs({});
        SetSpecialFolderPathOverride(CSIDL_PERSONAL, QString());
        SetSpecialFolderPathOverride(CSIDL_COMMON_APPDATA, QString());
    }
    QString Path(const QString& aName) const { return FDir.filePath(aName); }
    static void WriteFile(const QString& aPath, const QByteArray& aText)
    {
        QDir().mkpath(QFileInfo(aPath).path());
        QFile f(aPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(aText);
    }

    QTemporaryDir FDir;
};

}   // namespace

TEST_F(ReportsSetup, EmptySettingsTextGivesTheDefaults)
{
    TMemIniFile ini;
    TReportsSetup r(&ini);
    r.LoadSettings(ini);
    EXPECT_EQ(r.DisclaimerPageInclusion(), dpoRequired);
    EXPECT_TRUE(r.UseDefaultPageDisclaimer());
    EXPECT_EQ(r.CustomPageDisclaimerHeader(), "Disclaimer");
    EXPECT_TRUE(r.CustomPageDisclaimerText().isEmpty());
    EXPECT_TRUE(r.CoverHasFaxNumber());
    EXPECT_FALSE(r.FooterShowContinue());
    EXPECT_EQ(r.FooterContinueLocation(), rfcpLeft);
    EXPECT_FALSE(r.CustomDisclaimerUpdated());
    EXPECT_EQ(r.ReportDefs().ActiveReportType(), rdbDeepBlue);
    EXPECT_FALSE(r.ReportDefs().CustomReportDefActive());
    EXPECT_EQ(r.ReportDefs().ActiveDef(), BuiltInReportDef(rdbDeepBlue));
}

TEST_F(ReportsSetup, StoredValuesAndRangesOfEnumerations)
{
    struct
    {
        const char* Text;
        TDisclaimerPageOption Inclusion;
        TReportFooterContinuePos Continue;
        TReportDefType Active;
    } cases[] = {
        {"DisclaimerPageInclusion=2\r\nFooterContinueLocation=1", dpoDoNotShow, rfcpRight, rdbDeepBlue},
        {"DisclaimerPageInclusion=1", dpoOptional, rfcpLeft, rdbDeepBlue},
        {"DisclaimerPageInclusion=3\r\nFooterContinueLocation=2", dpoRequired, rfcpLeft, rdbDeepBlue},
        {"DisclaimerPageInclusion=-1\r\nFooterContinueLocation=x", dpoRequired, rfcpLeft, rdbDeepBlue},
        {"[ReportDef]\r\nActiveReportDef=5", dpoRequired, rfcpLeft, rdbDeepBlue},
        {"[ReportDef]\r\nActiveReportDef=3", dpoRequired, rfcpLeft, rdtBlue},
    };
    for (const auto& c : cases)
    {
        auto iniHolder = Ini(QString("[Reports]\r\n") + c.Text);
        TMemIniFile& ini = *iniHolder;
        TReportsSetup r(&ini);
        r.LoadSettings(ini);
        EXPECT_EQ(r.DisclaimerPageInclusion(), c.Inclusion) << c.Text;
        EXPECT_EQ(r.FooterContinueLocation(), c.Continue) << c.Text;
        EXPECT_EQ(r.ReportDefs().ActiveReportType(), c.Active) << c.Text;
        // Every report takes the deep blue colours whatever the type.
        EXPECT_EQ(r.ReportDefs().ActiveDef(), BuiltInReportDef(rdbDeepBlue)) << c.Text;
    }

    auto iniHolder = Ini("[Reports]\r\nUseDefaultPageDisclaimer=0\r\nDisclaimerHeader=Important\r\n"
                         "CoverHasFaxNumber=0\r\nFooterShowContinue=1\r\nDisclaimerPageText2=4C696E65\r\n");
    TMemIniFile& ini = *iniHolder;
    TReportsSetup r(&ini);
    r.LoadSettings(ini);
    EXPECT_FALSE(r.UseDefaultPageDisclaimer());
    EXPECT_EQ(r.CustomPageDisclaimerHeader(), "Important");
    EXPECT_FALSE(r.CoverHasFaxNumber());
    EXPECT_TRUE(r.FooterShowContinue());
    EXPECT_EQ(r.CustomPageDisclaimerText(), QByteArray("Line"));
}

TEST_F(ReportsSetup, SaveAndLoadKeepEveryValueAndForeignKeys)
{
    const QString last = Path("last");
    auto iniHolder = Ini("[Reports]\r\nPrintCoverPage=1\r\nLastReprotPath=" + last + "\r\n");
    TMemIniFile& ini = *iniHolder;
    TReportsSetup a(&ini);
    a.LoadSettings(ini);
    a.SetDisclaimerPageInclusion(dpoOptional);
    a.SetUseDefaultPageDisclaimer(false);
    a.SetCustomPageDisclaimerHeader("Notice");
    a.SetCustomPageDisclaimerText(StringToAnsi(QString::fromUtf8("First line\r\nCaf\u00e9 line")));
    a.SetCoverHasFaxNumber(false);
    a.SetFooterShowContinue(true);
    a.SetFooterContinueLocation(rfcpRight);
    TReportDef custom = BuiltInReportDef(rdtOrange);
    custom.TitleFontColor = 0x123456;
    custom.ContentBtmOffset = 0.05f;
    custom.PrimaryColorArray = {1, 2, 3};
    custom.PrimaryColorOrder = {0, 1, 2};
    custom.SecondaryColorOrder = {0, 1, 2, 3, 4, 5, 6};
    a.ReportDefs().SetCustomReportDef(custom);
    a.ReportDefs().SetCustomReportDefActive(true);
    a.ReportDefs().SetActiveReportType(rdtCustom1);
    a.SaveSettings(ini);

    EXPECT_EQ(ini.ReadString("Reports", "PrintCoverPage", ""), "1");
    EXPECT_EQ(ini.ReadString("Reports", "LastReprotPath", ""), last);
    EXPECT_EQ(ini.ReadString("Reports", "DisclaimerPageText2", ""), "4669727374206C696E650D0A436166E9206C696E65");
    EXPECT_EQ(ini.ReadString("ReportDef", "PrimaryArrayCount", ""), "3");
    EXPECT_EQ(ini.ReadString("ReportDef", "PrimaryColor_3", ""), "3");

    auto copyHolder = Ini(ini.Text());
    TMemIniFile& copy = *copyHolder;
    TReportsSetup b(&copy);
    b.LoadSettings(copy);
    EXPECT_EQ(b.DisclaimerPageInclusion(), dpoOptional);
    EXPECT_FALSE(b.UseDefaultPageDisclaimer());
    EXPECT_EQ(b.CustomPageDisclaimerHeader(), "Notice");
    EXPECT_EQ(b.CustomPageDisclaimerText(), a.CustomPageDisclaimerText());
    EXPECT_FALSE(b.CoverHasFaxNumber());
    EXPECT_TRUE(b.FooterShowContinue());
    EXPECT_EQ(b.FooterContinueLocation(), rfcpRight);
    EXPECT_EQ(b.ReportDefs().ActiveReportType(), rdtCustom1);
    EXPECT_TRUE(b.ReportDefs().CustomReportDefActive());
    EXPECT_EQ(b.ReportDefs().CustomReportDef(), custom);
}

TEST_F(ReportsSetup, PrintingOptionsKeysDefaultsAndRanges)
{
    TMemIniFile empty;
    TReportsSetup d(&empty);
    d.LoadSettings(empty);
    EXPECT_TRUE(d.ShowReportTitleOnCover());
    EXPECT_TRUE(d.AlwaysSelectCoverPage());
    EXPECT_EQ(d.CoverPageLayout(), rcplAuto);
    EXPECT_TRUE(d.ShowReportPreview());
    EXPECT_EQ(d.PreviewTime(), rptFast);
    EXPECT_TRUE(d.ForceDirectDraw());
    EXPECT_FALSE(d.AllowTransparentImages());
    EXPECT_FALSE(d.AllowArchiveToFile());
    EXPECT_TRUE(d.AutoSelectDefaultReports());

    // Values outside an enumeration's range take its default.
    auto badHolder = Ini("[Reports]\r\nCoverPageLayout=3\r\nPreviewTime=4\r\n");
    TReportsSetup bad(badHolder.get());
    bad.LoadSettings(*badHolder);
    EXPECT_EQ(bad.CoverPageLayout(), rcplAuto);
    EXPECT_EQ(bad.PreviewTime(), rptFast);

    auto iniHolder = Ini("[Reports]\r\nShowTitleOnCover=0\r\nAlwaysSelectCoverPage=0\r\nCoverPageLayout=2\r\n"
                         "ShowPreview=0\r\nPreviewTime=3\r\nForceDirectDraw=0\r\nAllowTransparentImages=1\r\n"
                         "AllowArchiveToFile=1\r\nAutoSelectDefaultReports=0\r\n");
    TReportsSetup a(iniHolder.get());
    a.LoadSettings(*iniHolder);
    EXPECT_FALSE(a.ShowReportTitleOnCover());
    EXPECT_FALSE(a.AlwaysSelectCoverPage());
    EXPECT_EQ(a.CoverPageLayout(), rcplPortrait);
    EXPECT_FALSE(a.ShowReportPreview());
    EXPECT_EQ(a.PreviewTime(), rptInstant);
    EXPECT_FALSE(a.ForceDirectDraw());
    EXPECT_TRUE(a.AllowTransparentImages());
    EXPECT_TRUE(a.AllowArchiveToFile());
    EXPECT_FALSE(a.AutoSelectDefaultReports());

    a.SetCoverPageLayout(rcplLandscape);
    a.SetPreviewTime(rptSlow);
    TMemIniFile out;
    a.SaveSettings(out);
    EXPECT_EQ(out.ReadString("Reports", "CoverPageLayout", ""), "1");
    EXPECT_EQ(out.ReadString("Reports", "PreviewTime", ""), "0");
    EXPECT_EQ(out.ReadString("Reports", "ShowPreview", ""), "0");
    EXPECT_EQ(out.ReadString("Reports", "ShowTitleOnCover", ""), "0");
    TReportsSetup b(&out);
    b.LoadSettings(out);
    EXPECT_EQ(b.CoverPageLayout(), rcplLandscape);
    EXPECT_EQ(b.PreviewTime(), rptSlow);
    EXPECT_FALSE(b.ForceDirectDraw());
    EXPECT_TRUE(b.AllowTransparentImages());
    EXPECT_TRUE(b.AllowArchiveToFile());
    EXPECT_FALSE(b.AutoSelectDefaultReports());
    EXPECT_FALSE(b.AlwaysSelectCoverPage());
}

TEST_F(ReportsSetup, RichDisclaimerOfEarlierVersionsBecomesPlainText)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Our \\b notice\\b0\\par\r\nCaf\\'e9\\par\r\n}";
    for (bool useDefault : {false, true})
    {
        TMemIniFile ini;
        ini.WriteBool("Reports", "UseDefaultPageDisclaimer", useDefault);
        ini.WriteBinary("Reports", "DisclaimerPageText", rtf);
        ini.WriteBinary("Reports", "DisclaimerPageText2", "old");
        TReportsSetup r(&ini);
        r.LoadSettings(ini);
        EXPECT_EQ(AnsiToString(r.CustomPageDisclaimerText()), QString::fromUtf8("Our notice\r\nCaf\u00e9\r\n"));
        EXPECT_FALSE(ini.ValueExists("Reports", "DisclaimerPageText"));
        EXPECT_EQ(ini.ReadBinary("Reports", "DisclaimerPageText2"), r.CustomPageDisclaimerText());
        EXPECT_EQ(r.CustomDisclaimerUpdated(), !useDefault);
    }
}

TEST(ReportDefs, CustomDefinitionReadsOverTheActiveTypesDefaults)
{
    // Custom as the active type: the green colours are the defaults.
    auto iniHolder = Ini("[ReportDef]\r\nActiveReportDef=2\r\nTitleFontColor=255\r\nTitleBottomOffset=0.5\r\n"
                         "SecondaryArrayCount=2\r\nSecondaryColor_1=7\r\nContrastArrayCount=100000\r\n");
    TMemIniFile& ini = *iniHolder;
    TReportDefs d;
    d.LoadSettings(ini);
    const TReportDef& c = d.CustomReportDef();
    EXPECT_EQ(c.TitleFontColor, 255);
    EXPECT_FLOAT_EQ(c.TitleBottomOffset, 0.5f);
    EXPECT_EQ(c.CaptionFontColor, BuiltInReportDef(rdtGreen).CaptionFontColor);
    EXPECT_FLOAT_EQ(c.ContentBtmOffset, 0.025f);
    // A count and numbered colours (255 when missing), in order 0, 1 ...
    EXPECT_EQ(c.SecondaryColorArray, TReportDefColorArray({7, 255}));
    EXPECT_EQ(c.SecondaryColorOrder, TReportDefIntegerArray({0, 1}));
    // No count, or a damaged one: the deep blue colours.
    EXPECT_EQ(c.PrimaryColorArray, BuiltInReportDef(rdbDeepBlue).PrimaryColorArray);
    EXPECT_EQ(c.PrimaryColorOrder, TReportDefIntegerArray({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(c.ContrastColorArray, BuiltInReportDef(rdbDeepBlue).ContrastColorArray);
    EXPECT_EQ(d.ActiveReportType(), rdtCustom1);
    EXPECT_EQ(d.ActiveDef(), BuiltInReportDef(rdbDeepBlue));
    EXPECT_EQ(d.DefaultDef(), BuiltInReportDef(rdbDeepBlue));
    EXPECT_EQ(d.DefaultReportType(), rdbDeepBlue);
    EXPECT_EQ(d.GetReportDef(rdtBlue), BuiltInReportDef(rdtBlue));

    // Another active type gives its own defaults.
    auto blueHolder = Ini("[ReportDef]\r\nActiveReportDef=3\r\n");
    TMemIniFile& blue = *blueHolder;
    d.LoadSettings(blue);
    EXPECT_EQ(d.CustomReportDef().TitleLineColor, 0x800000);
}

TEST(ReportDefs, BuiltInDefinitionsSpotChecks)
{
    const TReportDef& deep = BuiltInReportDef(rdbDeepBlue);
    EXPECT_EQ(deep.CaptionFontColor, 0xA87345);
    EXPECT_EQ(deep.FooterFontColor, 0x714E2F);
    EXPECT_EQ(deep.GridGroupHeaderFontColor, 0x6C5858);
    EXPECT_EQ(deep.TeriaryGradiantStart, 0xE8E5E1);
    EXPECT_FLOAT_EQ(deep.TitleBottomOffset, 0.075f);
    EXPECT_FLOAT_EQ(deep.HorzLineBtmOffset, 0.075f);
    EXPECT_EQ(deep.ContrastColorArray.size(), 8);
    EXPECT_EQ(BuiltInReportDef(rdtBlue).CaptionFontColor, 0x713800);
    EXPECT_EQ(BuiltInReportDef(rdtOrange).ShadeSecondaryColor, 0xEBEFFE);
    EXPECT_EQ(BuiltInReportDef(rdtGreen).VertLineColor, 0xCFC6BD);
    EXPECT_EQ(BuiltInReportDef(rdtCustom1).PrimaryColorOrder, TReportDefIntegerArray({0, 1, 2, 3}));
    EXPECT_TRUE(BuiltInReportDef(rdtCustom1).ContrastColorArray.isEmpty());
}

TEST(ReportVariables, OneListFoundByNameIgnoringCase)
{
    TPELXReportVariables& vars = GetReportVariables();
    EXPECT_EQ(&vars, &GetReportVariables());
    vars.Clear();
    TPELXReportVariable* v = vars.GetByName("ClientName");
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->Value().isValid());
    v->SetValue("Ann Lee");
    EXPECT_EQ(vars.GetByName("CLIENTNAME"), v);
    EXPECT_EQ(vars.Count(), 1);
    EXPECT_EQ(vars.FindByName("Other"), nullptr);
    vars.Add("clientname");   // no look-up
    EXPECT_EQ(vars.Count(), 2);
    EXPECT_EQ(vars.GetByName("ClientName")->Value().toString(), "Ann Lee");
    vars.Clear();
    EXPECT_EQ(vars.Count(), 0);
}

// ---------------------------------------------------------------------------
// The keys the print window, the preview and the file options keep

TEST_F(ReportsSetup, EveryDefaultOfAnEmptySettingsText)
{
    TMemIniFile ini;
    TReportsSetup r(&ini);
    r.LoadSettings(ini);
    const QRect screen = TDesktopMetrics::Current().PrimaryScreen;
    EXPECT_FALSE(r.AutoNameReports());
    EXPECT_TRUE(r.AutoGeneratePreview());
    EXPECT_FALSE(r.PrintDirectlyToPrinter());
    EXPECT_TRUE(r.OutlineVisible());
    EXPECT_EQ(r.PreviewWindowState(), wsMaximized);
    EXPECT_EQ(r.PreviewPagePercent(), 100);
    EXPECT_EQ(r.PreviewPageView(), 2);
    EXPECT_EQ(r.PreviewFormWidth(), screen.width());
    EXPECT_EQ(r.PreviewFormHeight(), screen.height());
    EXPECT_EQ(r.PreviewFormLeft(), screen.left());
    EXPECT_EQ(r.PreviewFormTop(), screen.top());
    EXPECT_FALSE(r.PrintCoverPage());
    EXPECT_EQ(r.DisclaimerPageLocation(), dplFirst);
    EXPECT_EQ(r.LanguageID(), 16);
    EXPECT_EQ(r.ReportDefaultLocation(), rdlSpecificPath);
    EXPECT_EQ(r.AfterCreatePDFAction(), acpaNone);
    EXPECT_EQ(r.DefaultFileNameMethod(), rdfnFirstLast);
    EXPECT_FALSE(r.DefaultNameUseImportID());
    EXPECT_EQ(r.DefaultConfigs().Count(), 0);
    EXPECT_EQ(r.CustomConfigs().Count(), 0);
    // The report folder is the documents folder's and exists afterwards.
    EXPECT_EQ(r.DefaultReportPath(), Path("documents") + "/Fenwold/Reports");
    EXPECT_EQ(DefaultReportFolder(), r.DefaultReportPath());
    EXPECT_TRUE(QFileInfo(r.DefaultReportPath()).isDir());
    EXPECT_EQ(r.LastReportPath(), r.DefaultReportPath());
    EXPECT_EQ(r.ActiveReportPath(), r.DefaultReportPath());
}

TEST_F(ReportsSetup, EnumerationKeysAndTheirRanges)
{
    using Get = std::function<int(const TReportsSetup&)>;
    struct
    {
        const char* Line;
        Get Value;
        int Expected;
    } cases[] = {
        {"CoverPageLayout=7", [](const TReportsSetup& r) { return int(r.CoverPageLayout()); }, rcplAuto},
        {"PreviewTime=9", [](const TReportsSetup& r) { return int(r.PreviewTime()); }, rptFast},
        {"PreviewTime=-1", [](const TReportsSetup& r) { return int(r.PreviewTime()); }, rptFast},
        {"PreviewWindowState=0", [](const TReportsSetup& r) { return int(r.PreviewWindowState()); }, wsNormal},
        {"PreviewWindowState=3", [](const TReportsSetup& r) { return int(r.PreviewWindowState()); }, wsMaximized},
        {"DisclaimerPageLocation=1", [](const TReportsSetup& r) { return int(r.DisclaimerPageLocation()); }, dplLast},
        {"DisclaimerPageLocation=2", [](const TReportsSetup& r) { return int(r.DisclaimerPageLocation()); }, dplFirst},
        {"ReportDefaultLocation=1", [](const TReportsSetup& r) { return int(r.ReportDefaultLocation()); }, rdlLastPath},
        {"ReportDefaultLocation=2", [](const TReportsSetup& r) { return int(r.ReportDefaultLocation()); },
         rdlSpecificPath},
        {"AfterCreatePDFAction=2", [](const TReportsSetup& r) { return int(r.AfterCreatePDFAction()); },
         acpaOpenFolder},
        {"AfterCreatePDFAction=3", [](const TReportsSetup& r) { return int(r.AfterCreatePDFAction()); }, acpaNone},
        {"DefaultFileName=3", [](const TReportsSetup& r) { return int(r.DefaultFileNameMethod()); }, rdfnIDLastFirst},
        {"DefaultFileName=4", [](const TReportsSetup& r) { return int(r.DefaultFileNameMethod()); }, rdfnFirstLast},
        {"LanguageID=7", [](const TReportsSetup& r) { return r.LanguageID(); }, 7},
        {"PreviewPagePercent=75", [](const TReportsSetup& r) { return r.PreviewPagePercent(); }, 75},
        {"PreviewPageView=1", [](const TReportsSetup& r) { return r.PreviewPageView(); }, 1},
        {"PreviewFormLeft=-20", [](const TReportsSetup& r) { return r.PreviewFormLeft(); }, -20},
    };
    for (const auto& c : cases)
    {
        auto ini = Ini(QString("[Reports]\r\n") + c.Line + "\r\n");
        TReportsSetup r(ini.get());
        r.LoadSettings(*ini);
        EXPECT_EQ(c.Value(r), c.Expected) << c.Line;
    }
}

TEST_F(ReportsSetup, NewKeysSurviveSaveAndLoad)
{
    TMemIniFile ini;
    TReportsSetup a(&ini);
    a.LoadSettings(ini);
    a.SetAutoNameReports(true);
    a.SetAutoGeneratePreview(false);
    a.SetPrintDirectlyToPrinter(true);
    a.SetOutlineVisible(false);
    a.SetPreviewWindowState(wsNormal);
    a.SetPreviewPagePercent(150);
    a.SetPreviewPageView(0);
    a.SetPreviewFormWidth(800);
    a.SetPreviewFormHeight(600);
    a.SetPreviewFormLeft(10);
    a.SetPreviewFormTop(20);
    a.SetPrintCoverPage(true);
    a.SetDisclaimerPageLocation(dplLast);
    a.SetLanguageID(3);
    a.SetReportDefaultLocation(rdlLastPath);
    a.SetLastReportPath(Path("last"));
    a.SetDefaultReportPath(Path("default"));
    a.SetAfterCreatePDFAction(acpaOpenFolder);
    a.SetDefaultFileNameMethod(rdfnLastFirstID);
    a.SetDefaultNameUseImportID(true);
    a.SaveSettings(ini);
    EXPECT_EQ(ini.ReadString("Reports", "AutoName", ""), "1");
    EXPECT_EQ(ini.ReadString("Reports", "LastReprotPath", ""), Path("last"));
    EXPECT_EQ(ini.ReadString("Reports", "DefaultFileName", ""), "1");
    EXPECT_FALSE(ini.ValueExists("Reports", "LastReportPath"));

    auto copy = Ini(ini.Text());
    TReportsSetup b(copy.get());
    b.LoadSettings(*copy);
    EXPECT_TRUE(b.AutoNameReports());
    EXPECT_FALSE(b.AutoGeneratePreview());
    EXPECT_TRUE(b.PrintDirectlyToPrinter());
    EXPECT_FALSE(b.OutlineVisible());
    EXPECT_EQ(b.PreviewWindowState(), wsNormal);
    EXPECT_EQ(b.PreviewPagePercent(), 150);
    EXPECT_EQ(b.PreviewPageView(), 0);
    EXPECT_EQ(b.PreviewFormWidth(), 800);
    EXPECT_EQ(b.PreviewFormHeight(), 600);
    EXPECT_EQ(b.PreviewFormLeft(), 10);
    EXPECT_EQ(b.PreviewFormTop(), 20);
    EXPECT_TRUE(b.PrintCoverPage());
    EXPECT_EQ(b.DisclaimerPageLocation(), dplLast);
    EXPECT_EQ(b.LanguageID(), 3);
    EXPECT_EQ(b.ReportDefaultLocation(), rdlLastPath);
    EXPECT_EQ(b.AfterCreatePDFAction(), acpaOpenFolder);
    EXPECT_EQ(b.DefaultFileNameMethod(), rdfnLastFirstID);
    EXPECT_TRUE(b.DefaultNameUseImportID());
    // Both folders were made on loading.
    EXPECT_EQ(b.DefaultReportPath(), Path("default"));
    EXPECT_EQ(b.LastReportPath(), Path("last"));
    EXPECT_TRUE(QFileInfo(Path("default")).isDir());
    EXPECT_EQ(b.ActiveReportPath(), Path("last"));
}

TEST_F(ReportsSetup, ReportFoldersFallBackWhenTheyCannotBeMade)
{
    WriteFile(Path("afile"), "x");   // no folder can be made below a file
    const QString bad = Path("afile") + "/sub";
    const QString folder = Path("documents") + "/Fenwold/Reports";
    struct
    {
        QString Lines;
        QString Default;
        QString Last;
    } cases[] = {
        {"DefaultReportPath=" + bad, folder, folder},
        {"DefaultReportPath=   ", folder, folder},
        {"DefaultReportPath=" + Path("mine") + "\r\nLastReprotPath=" + bad, Path("mine"), Path("mine")},
        {"DefaultReportPath=" + Path("mine") + "\r\nLastReprotPath=", Path("mine"), Path("mine")},
        {"LastReprotPath=" + Path("a/b/c"), folder, Path("a/b/c")},
    };
    for (const auto& c : cases)
    {
        auto ini = Ini("[Reports]\r\n" + c.Lines + "\r\n");
        TReportsSetup r(ini.get());
        r.LoadSettings(*ini);
        EXPECT_EQ(r.DefaultReportPath(), c.Default) << c.Lines.toStdString();
        EXPECT_EQ(r.LastReportPath(), c.Last) << c.Lines.toStdString();
        EXPECT_TRUE(QFileInfo(r.LastReportPath()).isDir()) << c.Lines.toStdString();
    }
}

TEST_F(ReportsSetup, ActiveReportPathTakesTheLastFolderOnlyWhileItExists)
{
    QDir().mkpath(Path("last"));
    QDir().mkpath(Path("default"));
    struct
    {
        TReportDefaultLocation Location;
        QString Last;
        QString Expected;
    } cases[] = {
        {rdlLastPath, Path("last"), Path("last")},
        {rdlLastPath, Path("deleted"), Path("default")},
        {rdlLastPath, "", Path("default")},
        {rdlSpecificPath, Path("last"), Path("default")},
    };
    TMemIniFile ini;
    TReportsSetup r(&ini);
    r.SetDefaultReportPath(Path("default"));
    for (const auto& c : cases)
    {
        r.SetReportDefaultLocation(c.Location);
        r.SetLastReportPath(c.Last);
        EXPECT_EQ(r.ActiveReportPath(), c.Expected) << c.Last.toStdString();
    }
}

TEST_F(ReportsSetup, OpenPDFOfEarlierVersionsBecomesTheActionAfterCreatingAPDF)
{
    struct
    {
        const char* Lines;
        TAfterCreatePDFAction Expected;
    } cases[] = {
        {"OpenPDF=1", acpaOpenFile},
        {"OpenPDF=0\r\nAfterCreatePDFAction=2", acpaNone},
        {"OpenPDF=1\r\nAfterCreatePDFAction=2", acpaOpenFile},
    };
    for (const auto& c : cases)
    {
        auto ini = Ini(QString("[Reports]\r\n") + c.Lines + "\r\n");
        TReportsSetup r(ini.get());
        r.LoadSettings(*ini);
        EXPECT_EQ(r.AfterCreatePDFAction(), c.Expected) << c.Lines;
        r.SaveSettings(*ini);
        EXPECT_FALSE(ini->ValueExists("Reports", "OpenPDF")) << c.Lines;
        EXPECT_EQ(ini->ReadInteger("Reports", "AfterCreatePDFAction", -1), int(c.Expected)) << c.Lines;
    }
}

// ---------------------------------------------------------------------------
// Report selections

TEST_F(ReportsSetup, ConfigCountOfEarlierVersionsMovesToTheSelectionsSection)
{
    auto ini =
        Ini("[Reports]\r\nConfigCount=3\r\n"
            "[ReportConfig0]\r\nName=Gap\r\nCategory=Main\r\nReportOrder=3,1,2\r\nReportsChecked=1,3\r\n"
            "[ReportConfig1]\r\nName= Income \r\nCategory= Plans \r\nReportOrder=\r\nReportsChecked=\"A b\",C\r\n"
            "[ReportConfig2]\r\nName=SS\r\n");
    TReportsSetup r(ini.get());
    r.LoadSettings(*ini);
    EXPECT_FALSE(ini->ValueExists("Reports", "ConfigCount"));
    EXPECT_EQ(ini->ReadString("ReportConfig", "Count", ""), "3");
    const TCalculatorReportConfigs& c = r.DefaultConfigs();
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c[0]->ReportType(), "Gap");
    EXPECT_EQ(c[0]->ReportIdOrder(), QStringList({"3", "1", "2"}));
    EXPECT_EQ(c[0]->CheckedReportIDs(), QStringList({"1", "3"}));
    EXPECT_EQ(c[1]->ReportType(), "Income");   // trimmed
    EXPECT_EQ(c[1]->Category(), "Plans");
    EXPECT_FALSE(c[1]->OrderSet());
    EXPECT_EQ(c[1]->CheckedReportIDs(), QStringList({"A b", "C"}));
    EXPECT_FALSE(c[2]->HasSelectedReports());
    EXPECT_EQ(c.GetByTypeAndCat("income", "PLANS"), c[1]);
    EXPECT_EQ(c.GetByTypeAndCat("Income", ""), nullptr);
}

TEST_F(ReportsSetup, SelectionsSkipNamelessSectionsAndMergeTheSameTypeAndCategory)
{
    auto ini = Ini("[ReportConfig]\r\nCount=2000000000\r\n"   // a damaged count reads what exists
                   "[ReportConfig0]\r\nName=Gap\r\nCategory=Main\r\nReportsChecked=1\r\n"
                   "[ReportConfig1]\r\nName=  \r\nReportsChecked=9\r\n"
                   "[ReportConfig2]\r\nName=GAP\r\nCategory=main\r\nReportsChecked=2,\"x,y\",\"q\"\"\"\r\n"
                   "[ReportConfig4]\r\nName=SS\r\nReportOrder= 5 , 6 ,\r\n");
    TReportsSetup r(ini.get());
    r.LoadSettings(*ini);
    const TCalculatorReportConfigs& c = r.DefaultConfigs();
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(c[0]->ReportType(), "Gap");
    EXPECT_EQ(c[0]->CheckedReportIDs(), QStringList({"2", "x,y", "q\""}));   // the later section's lists
    EXPECT_EQ(c[1]->ReportIdOrder(), QStringList({"5", "6", ""}));
    EXPECT_EQ(c.Values(), "Report Type: Gap; Category: Main [2\r\nx,y\r\nq\"]\r\nReport Type: SS; Category:  []");

    // Saved and read back: the same lists, quotes and all.
    TMemIniFile out;
    r.SaveSettings(out);
    EXPECT_EQ(out.ReadString("ReportConfig", "Count", ""), "2");
    EXPECT_EQ(out.ReadString("ReportConfig0", "ReportsChecked", ""), "2,\"x,y\",\"q\"\"\"");
    TReportsSetup back(&out);
    back.LoadSettings(out);
    ASSERT_EQ(back.DefaultConfigs().Count(), 2);
    EXPECT_EQ(back.DefaultConfigs()[0]->CheckedReportIDs(), c[0]->CheckedReportIDs());
    EXPECT_EQ(back.DefaultConfigs()[1]->ReportIdOrder(), c[1]->ReportIdOrder());
}

TEST(ReportSelections, NamedSelectionListsFindByNameIgnoringCase)
{
    TNamedCalculatorReportConfigs named;
    TNamedCalculatorReportConfig* a = named.CreateNew("Short", true);
    a->Configs().Add("Gap", "Main")->CheckedReportIDs() << "1";
    EXPECT_EQ(named.CreateNew("SHORT", false), a);   // the same one, now read-only, contents kept
    EXPECT_FALSE(a->CanModify());
    EXPECT_EQ(a->Configs().Count(), 1);
    named.CreateNew("Long", true);
    EXPECT_EQ(named.IndexOf("long"), 1);
    EXPECT_EQ(named.GetByName("short"), a);
    EXPECT_EQ(named.GetByName("none"), nullptr);
    EXPECT_EQ(named.IndexOf("none"), -1);
    named.Add(new TNamedCalculatorReportConfig("short", true));
    named.DeleteByName("Short");
    ASSERT_EQ(named.Count(), 1);
    EXPECT_EQ(named[0]->Name(), "Long");

    TCalculatorNamedReportConfigsList calcs;
    TCalculatorNamedReportConfigs* gap = calcs.Add("Gap");
    EXPECT_EQ(calcs.Add("GAP"), gap);
    EXPECT_EQ(calcs.GetByCalcType("gap"), gap);
    EXPECT_EQ(calcs.GetByCalcType("SS"), nullptr);
    EXPECT_EQ(calcs.Count(), 1);

    TCalculatorReportConfigs configs;
    EXPECT_EQ(configs.Values(), "");
    TCalculatorReportConfig* c = configs.Add("Gap", "Main");
    EXPECT_EQ(configs.Add("gap", "MAIN"), c);
    EXPECT_NE(configs.Add("Gap", "Other"), c);
    EXPECT_EQ(configs.Count(), 2);
}

TEST_F(ReportsSetup, InstallationSelectionsReplaceTheAgentsAndCannotBeModified)
{
    const QString folder = Path("custom");
    WriteFile(folder + "/KTW_ReportSettings.INI",
              "[CustomConfig]\r\nCount=1\r\n"
              "[CustomConfig0]\r\nName=gap\r\nCount=1\r\n"
              "[CustomConfig0_0]\r\nName=SHORT SET\r\n"
              "[CustomConfig0_0_]\r\nCount=1\r\n"
              "[CustomConfig0_0_0]\r\nName=Gap\r\nCategory=Main\r\nReportsChecked=7,8\r\n");
    SetCommandLineArgs({"/CustomReports:" + folder});
    auto ini = Ini("[CustomConfig]\r\nCount=2\r\n"
                   "[CustomConfig0]\r\nName=Gap\r\nCount=2\r\n"
                   "[CustomConfig0_0]\r\nName=Short Set\r\n"
                   "[CustomConfig0_0_]\r\nCount=1\r\n"
                   "[CustomConfig0_0_0]\r\nName=Gap\r\nCategory=Main\r\nReportsChecked=1\r\n"
                   "[CustomConfig0_1]\r\nName=Mine\r\n"
                   "[CustomConfig0_1_]\r\nCount=1\r\n"
                   "[CustomConfig0_1_0]\r\nName=Gap\r\nCategory=Main\r\nReportsChecked=2\r\n"
                   "[CustomConfig1]\r\nName=\r\nCount=1\r\n");
    TReportsSetup r(ini.get());
    r.LoadSettings(*ini);
    ASSERT_EQ(r.CustomConfigs().Count(), 1);
    TCalculatorNamedReportConfigs* gap = r.CustomConfigs().GetByCalcType("GAP");
    ASSERT_NE(gap, nullptr);
    ASSERT_EQ(gap->Configs().Count(), 2);
    const TNamedCalculatorReportConfig* shortSet = gap->Configs().GetByName("short set");
    ASSERT_NE(shortSet, nullptr);
    EXPECT_FALSE(shortSet->CanModify());
    ASSERT_EQ(shortSet->Configs().Count(), 1);
    EXPECT_EQ(shortSet->Configs()[0]->CheckedReportIDs(), QStringList({"7", "8"}));
    const TNamedCalculatorReportConfig* mine = gap->Configs().GetByName("Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->CanModify());

    // Read-only selections are saved with the others.
    TMemIniFile out;
    r.SaveSettings(out);
    EXPECT_EQ(out.ReadString("CustomConfig", "Count", ""), "1");
    EXPECT_EQ(out.ReadString("CustomConfig0", "Count", ""), "2");
    EXPECT_EQ(out.ReadString("CustomConfig0_0", "Name", ""), "Short Set");
    EXPECT_EQ(out.ReadString("CustomConfig0_0_0", "ReportsChecked", ""), "7,8");
    EXPECT_EQ(out.ReadString("CustomConfig0_1_0", "ReportsChecked", ""), "2");

    // Without the installation's file the agent's selections stay modifiable.
    SetCommandLineArgs({});
    TReportsSetup plain(ini.get());
    plain.LoadSettings(*ini);
    const TNamedCalculatorReportConfig* own =
        plain.CustomConfigs().GetByCalcType("Gap")->Configs().GetByName("Short Set");
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->CanModify());
    EXPECT_EQ(own->Configs()[0]->CheckedReportIDs(), QStringList({"1"}));
}

// ---------------------------------------------------------------------------
// Custom report files

TEST_F(ReportsSetup, CustomReportFilesAreFoundInTheNamedFolder)
{
    const QString folder = Path("custom");
    for (const char* name : {"KTWReports.INI", "KTWReportsPlans.INI", "ktwreports2.ini", "KTW_ReportSettings.INI",
                             "Other.INI", "KTWReports.txt"})
        WriteFile(folder + "/" + name, "[A]\r\nB=1\r\n");
    struct
    {
        QStringList Args;
        QString Expected;
    } cases[] = {
        {{}, Path("common") + "/Fenwold/Reports/"},
        {{"/CustomReports:" + folder}, folder + "/"},
        {{"/CustomReports: " + folder + "/ "}, folder + "/"},
        {{"/customreports:" + Path("missing")}, Path("common") + "/Fenwold/Reports/"},
        {{"/CustomReports:"}, Path("common") + "/Fenwold/Reports/"},
    };
    for (const auto& c : cases)
    {
        SetCommandLineArgs(c.Args);
        EXPECT_EQ(TPELXCustomReports::CustomSupportPath(), c.Expected) << c.Args.join(' ').toStdString();
    }

    SetCommandLineArgs({"/CustomReports:" + folder});
    EXPECT_EQ(TPELXCustomReports::INIFileName(), folder + "/KTWReports.INI");
    EXPECT_EQ(TPELXCustomReports::INIFileMask(), folder + "/KTWReports*.INI");
    EXPECT_EQ(TPELXCustomReports::ReportSettingsFileName(), folder + "/KTW_ReportSettings.INI");
    QStringList files{"first"};
    TPELXCustomReports::GetCustomReportINIFiles(files);
    EXPECT_EQ(files, QStringList({"first", folder + "/KTWReports.INI", folder + "/ktwreports2.ini",
                                  folder + "/KTWReportsPlans.INI"}));
    const auto ini = TPELXCustomReports::CreateINIFile(folder + "/KTWReports.INI");
    EXPECT_EQ(ini->ReadInteger("A", "B", 0), 1);
}

// ---------------------------------------------------------------------------
// Archive options

TEST_F(ReportsSetup, ArchiveOptions)
{
    TMemIniFile ini;
    TReportArchiveSetup a(&ini);
    a.LoadSettings(ini);
    EXPECT_TRUE(a.AlwaysPrintToArchive());
    EXPECT_FALSE(a.ArchivePreviewedReports());
    a.SetAlwaysPrintToArchive(false);
    a.SetArchivePreviewedReports(true);
    a.SaveSettings(ini);
    EXPECT_EQ(ini.ReadString("Reports", "AlwaysPrintToArchive", ""), "0");
    EXPECT_EQ(ini.ReadString("Reports", "ArchivePreviewedReports", ""), "1");
    TReportArchiveSetup b(&ini);
    b.LoadSettings(ini);
    EXPECT_FALSE(b.AlwaysPrintToArchive());
    EXPECT_TRUE(b.ArchivePreviewedReports());

    // Both settings classes share section "Reports" and keep each other's keys.
    TReportsSetup r(&ini);
    r.LoadSettings(ini);
    r.SaveSettings(ini);
    EXPECT_EQ(ini.ReadString("Reports", "ArchivePreviewedReports", ""), "1");
}

// ---------------------------------------------------------------------------
// Colour arrays for chart series

TEST(ReportDefs, BuildColorArraySpreadsOrSelectsColours)
{
    const TReportDef& deep = BuiltInReportDef(rdbDeepBlue);
    const TReportDefColorArray& c = deep.PrimaryColorArray;   // 7 colours, order 5, 4, 2, 0, 3, 6, 1

    const TReportDefColorArray ten = BuildColorArray(c, deep.PrimaryColorOrder, 10);
    ASSERT_EQ(ten.size(), 10);
    EXPECT_EQ(ten[0], c[0]);
    EXPECT_EQ(ten[5], c[3]);   // p = 3 exactly
    // p = 5.4 between $936A45 and $885E38: each byte a + trunc((b - a) * 0.4).
    EXPECT_EQ(ten[9], 0x8F6640);
    EXPECT_FALSE(ten.contains(c[6]));
    // p = 0.6 between $CAA17C and $BF9671.
    EXPECT_EQ(ten[1], 0xC49B76);

    struct
    {
        int Count;
        TReportDefColorArray Expected;
    } selections[] = {
        {3, {c[2], c[3], c[6]}}, {1, {c[3]}}, {7, c}, {0, {}}, {-2, {}},
    };
    for (const auto& s : selections)
        EXPECT_EQ(BuildColorArray(c, deep.PrimaryColorOrder, s.Count), s.Expected) << s.Count;

    // A system colour counts as black in a blend (and stays itself where it
    // is taken whole); one colour serves every series.
    EXPECT_EQ(BuildColorArray({-16777201, 0x0000FF}, {0, 1}, 4), TReportDefColorArray({-16777201, 0x3F, 0x7F, 0xBF}));
    EXPECT_EQ(BuildColorArray({0x102030}, {0}, 3), TReportDefColorArray({0x102030, 0x102030, 0x102030}));
    // No colours, or an order that does not number them all: still one
    // colour per series.
    EXPECT_EQ(BuildColorArray({}, {}, 2), TReportDefColorArray({0, 0}));
    EXPECT_EQ(BuildColorArray({1, 2, 3}, {}, 2), TReportDefColorArray({1, 2}));
}

TEST(ReportDefs, ChartColoursAreTheDeepBlueOnesWhateverTheType)
{
    TReportDefs defs;
    defs.SetActiveReportType(rdtGreen);
    TReportDefColorArray primary, secondary;
    defs.GetPrimaryColorArray(3, primary);
    defs.GetSecondaryColorArray(2, secondary);
    const TReportDef& deep = BuiltInReportDef(rdbDeepBlue);
    EXPECT_EQ(primary, BuildColorArray(deep.PrimaryColorArray, deep.PrimaryColorOrder, 3));
    EXPECT_EQ(secondary, TReportDefColorArray({deep.SecondaryColorArray[3], deep.SecondaryColorArray[6]}));
    EXPECT_STREQ(ReportDefTypeNames[rdbDeepBlue], "Deep Blue");
    EXPECT_STREQ(ReportDefTypeNames[rdtGreen], "Green (Default)");
    EXPECT_STREQ(ReportFooterContinuePosNames[rfcpRight], "Right of Branding");
}
