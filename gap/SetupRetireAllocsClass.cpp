#include "gap/SetupRetireAllocsClass.h"

#include "core/CmdLine.h"
#include "core/ConfigFields.h"
#include "core/ConfigRegistration.h"
#include "core/types/IniFiles.h"

using namespace Qt::Literals::StringLiterals;

constinit const std::array<QLatin1String, 3> AllocChartBottomAxisCaptions = {"Calendar Year"_L1,
                                                                             "Year of Retirement"_L1,
                                                                             "Client's Age"_L1};
constinit const std::array<QLatin1String, 2> AllocChartDisplayValuesCaptions = {"Annual"_L1, "Avg. Monthly"_L1};

namespace {
const QString Section = u"GapAllocations"_s;
}

TRetireAllocConfig::TRetireAllocConfig(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TConfigFields TRetireAllocConfig::Fields()
{
    return {
        {Section, u"AllocationCustomNames"_s, FAllocationCustomNames, false},
        {Section, u"RetireAllocChartOption"_s, FAllocationChartOption, racoSimple, racoShortfallOnly},
        {Section, u"ChartBottomAxis"_s, FChartBottomAxis, acbaCalendarYear, acbaAges},
        {Section, u"ChartDisplayValues"_s, FChartDisplayValues, acdvAnnual, acdvAvgMonthly},
        {Section, u"EditorLayoutDisplayOption"_s, FAccumDistLayoutOption, adedoTabs, adedoVertical},
        // The key has always been stored with its semicolon.
        {Section, u"ShowPenniesInCalcs;"_s, FShowPenniesInCalcs, false},
        {Section, u"BandTransparency"_s, FBandTransparency, 50},
        {Section, u"BandNormalColor"_s, FBandNormalColor, 0xC0C0C0},
        {Section, u"BandHighlightColor"_s, FBandHighlightColor, 0x00FFFF},
        {Section, u"UseShortfallSrsHighlighColor"_s, FUseChartHighlightSeriesColor, true},
        {Section, u"ShortfallSrsHighlighColor"_s, FChartHighlightSeriesColor, 0x0000AA},
        {Section, u"IncomeSrsColor"_s, FIncomeSeriesColor, 0xFF0000},
    };
}

void TRetireAllocConfig::LoadSettings(TMemIniFile& aINIFile)
{
    Fields().Load(aINIFile);
}

void TRetireAllocConfig::SaveSettings(TMemIniFile& aINIFile)
{
    Fields().Save(aINIFile);
}

bool TRetireAllocConfig::ShowPenniesInCalcs() const
{
    return FShowPenniesInCalcs && DebugSwitchOn();
}

TSettingsRegistration RetireAllocConfigRegistration()
{
    return {u"GapAllocations"_s, ConfigClassOf<TRetireAllocConfig>()};
}

TRetireAllocConfig* GetRetireAllocConfig()
{
    return GetConfigAs<TRetireAllocConfig>(u"GapAllocations"_s);
}
