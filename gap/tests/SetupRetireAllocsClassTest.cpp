// The allocation chart settings: the stored keys through the agent's
// settings text, damaged choices, and the pennies switch that counts only
// with "/debug".
#include "gap/SetupRetireAllocsClass.h"

#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/IniFiles.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(RetireAllocConfig, EmptySettingsLoadTheDefaults)
{
    TRetireAllocConfig config(nullptr);
    config.SetBandTransparency(10);
    TMemIniFile empty;
    config.LoadSettings(empty);
    EXPECT_FALSE(config.AllocationCustomNames());
    EXPECT_EQ(config.AllocationChartOption(), racoSimple);
    EXPECT_EQ(config.ChartBottomAxis(), acbaCalendarYear);
    EXPECT_EQ(config.ChartDisplayValues(), acdvAnnual);
    EXPECT_EQ(config.AccumDistLayoutOption(), adedoTabs);
    EXPECT_EQ(config.BandTransparency(), 50);
    EXPECT_EQ(config.BandNormalColor(), 0xC0C0C0);
    EXPECT_EQ(config.BandHighlightColor(), 0x00FFFF);
    EXPECT_TRUE(config.UseChartHighlightSeriesColor());
    EXPECT_EQ(config.ChartHighlightSeriesColor(), 0x0000AA);
    EXPECT_EQ(config.IncomeSeriesColor(), 0xFF0000);
}

TEST(RetireAllocConfig, RoundTripThroughTheAgentSettings)
{
    FreeConfig();
    RegisterSettingsInOrder({RetireAllocConfigRegistration()});
    GetConfig()->LoadFromStream(nullptr);
    TRetireAllocConfig* config = GetRetireAllocConfig();
    ASSERT_NE(config, nullptr);
    config->SetAllocationCustomNames(true);
    config->SetAllocationChartOption(racoShortfallOnly);
    config->SetChartBottomAxis(acbaAges);
    config->SetChartDisplayValues(acdvAvgMonthly);
    config->SetAccumDistLayoutOption(adedoVertical);
    config->SetShowPenniesInCalcs(true);
    config->SetBandTransparency(70);
    config->SetBandNormalColor(0x010203);
    config->SetUseChartHighlightSeriesColor(false);
    config->SetIncomeSeriesColor(0x00FF00);
    QBuffer stored;
    stored.open(QIODevice::ReadWrite);
    GetConfig()->SaveToStream(&stored);
    EXPECT_TRUE(stored.data().contains("ShowPenniesInCalcs;=1")) << stored.data().toStdString();

    FreeConfig();
    RegisterSettingsInOrder({RetireAllocConfigRegistration()});
    stored.seek(0);
    GetConfig()->LoadFromStream(&stored);
    const TRetireAllocConfig* loaded = GetRetireAllocConfig();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->AllocationCustomNames());
    EXPECT_EQ(loaded->AllocationChartOption(), racoShortfallOnly);
    EXPECT_EQ(loaded->ChartBottomAxis(), acbaAges);
    EXPECT_EQ(loaded->ChartDisplayValues(), acdvAvgMonthly);
    EXPECT_EQ(loaded->AccumDistLayoutOption(), adedoVertical);
    EXPECT_TRUE(loaded->StoredShowPenniesInCalcs());
    EXPECT_EQ(loaded->BandTransparency(), 70);
    EXPECT_EQ(loaded->BandNormalColor(), 0x010203);
    EXPECT_FALSE(loaded->UseChartHighlightSeriesColor());
    EXPECT_EQ(loaded->IncomeSeriesColor(), 0x00FF00);
    FreeConfig();
}

TEST(RetireAllocConfig, DamagedChoicesLoadTheirFirstValue)
{
    TMemIniFile ini;
    ini.WriteInteger(u"GapAllocations"_s, u"RetireAllocChartOption"_s, 3);
    ini.WriteInteger(u"GapAllocations"_s, u"ChartBottomAxis"_s, -1);
    ini.WriteInteger(u"GapAllocations"_s, u"ChartDisplayValues"_s, 2);
    ini.WriteString(u"GapAllocations"_s, u"EditorLayoutDisplayOption"_s, u"tabs"_s);
    TRetireAllocConfig config(nullptr);
    config.SetAllocationChartOption(racoShowActs);
    config.SetChartBottomAxis(acbaAges);
    config.SetChartDisplayValues(acdvAvgMonthly);
    config.SetAccumDistLayoutOption(adedoVertical);
    config.LoadSettings(ini);
    EXPECT_EQ(config.AllocationChartOption(), racoSimple);
    EXPECT_EQ(config.ChartBottomAxis(), acbaCalendarYear);
    EXPECT_EQ(config.ChartDisplayValues(), acdvAnnual);
    EXPECT_EQ(config.AccumDistLayoutOption(), adedoTabs);
}

TEST(RetireAllocConfig, PenniesCountOnlyWithTheDebugSwitch)
{
    TRetireAllocConfig config(nullptr);
    config.SetShowPenniesInCalcs(true);
    SetDebugSwitch(false);
    EXPECT_FALSE(config.ShowPenniesInCalcs());
    TMemIniFile ini;
    config.SaveSettings(ini);
    EXPECT_TRUE(ini.ReadBool(u"GapAllocations"_s, u"ShowPenniesInCalcs;"_s, false));
    SetDebugSwitch(true);
    EXPECT_TRUE(config.ShowPenniesInCalcs());
    SetDebugSwitch(false);
}

}   // namespace
