// Report settings: keys, defaults and ranges of section "Reports", the
// disclaimer text of earlier versions, the colour definitions and the
// report variables.
#include "database/PELXPrintClass.h"
#include "database/SetupReportsClass.h"

#include "core/types/AnsiText.h"
#include "core/types/IniFiles.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TMemIniFile> Ini(const QString& aText)
{
    auto ini = std::make_unique<TMemIniFile>();
    ini->SetText(aText);
    return ini;
}

}  // namespace

TEST(ReportsSetup, EmptySettingsTextGivesTheDefaults)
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

TEST(ReportsSetup, StoredValuesAndRangesOfEnumerations)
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

TEST(ReportsSetup, SaveAndLoadKeepEveryValueAndForeignKeys)
{
    auto iniHolder = Ini("[Reports]\r\nPrintCoverPage=1\r\nLastReprotPath=/tmp/x\r\n");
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
    EXPECT_EQ(ini.ReadString("Reports", "LastReprotPath", ""), "/tmp/x");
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

TEST(ReportsSetup, PrintingOptionsKeysDefaultsAndRanges)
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

TEST(ReportsSetup, RichDisclaimerOfEarlierVersionsBecomesPlainText)
{
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Our \\b notice\\b0\\par\r\nCaf\\'e9\\par\r\n}";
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
