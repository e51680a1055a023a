#pragma once
// TRetireAllocConfig: the look of the retirement allocation chart and its
// editors (what the chart shows along its axes, the colours of its bands
// and series, how the accumulation and distribution editors are laid out).
// Registered as "GapAllocations" and kept in the agent's settings text,
// section "GapAllocations"; no settings page edits it, the allocation
// window changes it as the agent works.
//
//   const auto* allocs = GetRetireAllocConfig();
//   band->setColor(TColorToQColor(allocs->BandNormalColor()));
//
// Colours are Windows colour values $00BBGGRR (red in the low byte). Every
// stored enumeration outside its range loads as its first value.
#include "core/Config.h"

#include <QLatin1String>
#include <array>

class TConfigFields;
struct TSettingsRegistration;

enum TRetireAllocationChartOption
{
    racoSimple = 0,
    racoShowActs = 1,
    racoShortfallOnly = 2
};
enum TAllocChartBottomAxis
{
    acbaCalendarYear = 0,
    acbaYearOfRetire = 1,
    acbaAges = 2
};
enum TAllocChartDisplayValues
{
    acdvAnnual = 0,
    acdvAvgMonthly = 1
};
enum TAccumDistEditorDisplayOption
{
    adedoTabs = 0,
    adedoVertical = 1
};

// "Calendar Year", "Year of Retirement", "Client's Age".
extern const std::array<QLatin1String, 3> AllocChartBottomAxisCaptions;
// "Annual", "Avg. Monthly".
extern const std::array<QLatin1String, 2> AllocChartDisplayValuesCaptions;

class TRetireAllocConfig : public TBaseConfig
{
public:
    using TColor = int;

    explicit TRetireAllocConfig(TMemIniFile* aIF);

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    bool AllocationCustomNames() const { return FAllocationCustomNames; }
    void SetAllocationCustomNames(bool aValue) { FAllocationCustomNames = aValue; }
    TRetireAllocationChartOption AllocationChartOption() const { return FAllocationChartOption; }
    void SetAllocationChartOption(TRetireAllocationChartOption aValue) { FAllocationChartOption = aValue; }
    TAllocChartBottomAxis ChartBottomAxis() const { return FChartBottomAxis; }
    void SetChartBottomAxis(TAllocChartBottomAxis aValue) { FChartBottomAxis = aValue; }
    TAllocChartDisplayValues ChartDisplayValues() const { return FChartDisplayValues; }
    void SetChartDisplayValues(TAllocChartDisplayValues aValue) { FChartDisplayValues = aValue; }
    TAccumDistEditorDisplayOption AccumDistLayoutOption() const { return FAccumDistLayoutOption; }
    void SetAccumDistLayoutOption(TAccumDistEditorDisplayOption aValue) { FAccumDistLayoutOption = aValue; }
    // Pennies in the calculations are a debugging aid: the stored choice
    // counts only while the program runs with "/debug"; it is kept as
    // stored either way.
    bool ShowPenniesInCalcs() const;
    bool StoredShowPenniesInCalcs() const { return FShowPenniesInCalcs; }
    void SetShowPenniesInCalcs(bool aValue) { FShowPenniesInCalcs = aValue; }
    int BandTransparency() const { return FBandTransparency; }
    void SetBandTransparency(int aValue) { FBandTransparency = aValue; }
    TColor BandNormalColor() const { return FBandNormalColor; }
    void SetBandNormalColor(TColor aValue) { FBandNormalColor = aValue; }
    TColor BandHighlightColor() const { return FBandHighlightColor; }
    void SetBandHighlightColor(TColor aValue) { FBandHighlightColor = aValue; }
    bool UseChartHighlightSeriesColor() const { return FUseChartHighlightSeriesColor; }
    void SetUseChartHighlightSeriesColor(bool aValue) { FUseChartHighlightSeriesColor = aValue; }
    TColor ChartHighlightSeriesColor() const { return FChartHighlightSeriesColor; }
    void SetChartHighlightSeriesColor(TColor aValue) { FChartHighlightSeriesColor = aValue; }
    TColor IncomeSeriesColor() const { return FIncomeSeriesColor; }
    void SetIncomeSeriesColor(TColor aValue) { FIncomeSeriesColor = aValue; }

private:
    TConfigFields Fields();

    bool FAllocationCustomNames = false;
    TRetireAllocationChartOption FAllocationChartOption = racoSimple;
    TAllocChartBottomAxis FChartBottomAxis = acbaCalendarYear;
    TAllocChartDisplayValues FChartDisplayValues = acdvAnnual;
    TAccumDistEditorDisplayOption FAccumDistLayoutOption = adedoTabs;
    bool FShowPenniesInCalcs = false;
    int FBandTransparency = 50;
    TColor FBandNormalColor = 0xC0C0C0;
    TColor FBandHighlightColor = 0x00FFFF;
    bool FUseChartHighlightSeriesColor = true;
    TColor FChartHighlightSeriesColor = 0x0000AA;
    TColor FIncomeSeriesColor = 0xFF0000;
};

// Start-up: "GapAllocations" among the program's settings.
TSettingsRegistration RetireAllocConfigRegistration();
// The program's "GapAllocations" object; null before the settings are made.
TRetireAllocConfig* GetRetireAllocConfig();
