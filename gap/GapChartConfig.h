#pragma once
// TGapChartConfig: the colours of the gap analysis charts, which the Social
// Security calculator's charts borrow for the client's and the spouse's
// series. Registered as "PensionSeriesClrs" and kept in the agent's
// settings text (sections "GapChartColors" and "GapActArrayColors").
//
//   auto* colors = GetConfigAs<TGapChartConfig>(u"PensionSeriesClrs"_s);
//   series->setColor(TColorToQColor(colors->ClientPension()));
//   colors->ConfigChart(chart, false);        // the chart look (gap_ui)
//
// Accounts are coloured by one of two methods: a palette laid over the
// accounts (racmArray) or fixed colours per kind of account with gradient
// arrays for the other accounts (racmPerAct). The per-kind colours come from
// a built-in theme unless the theme is pctCustom, when the agent's own
// values in the fields count. Colours are Windows colour values $00BBGGRR
// (red in the low byte); $1FFFFFFF means no colour.
//
// Out-of-range stored method, palette or theme values load as 0, 2 and 0;
// a stored custom palette of one colour or less loads as the first six
// colours of the Default palette.
#include "core/Config.h"
#include "core/PensionTypes.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RetireTypes.h"

#include <QList>
#include <QString>
#include <array>
#include <initializer_list>

class QChart;
struct TSettingsRegistration;

// A colour as $00BBGGRR (red in the low byte).
using TColor = int;
inline constexpr TColor clNoColor = 0x1FFFFFFF;

enum TRetireActColorMethod
{
    racmArray = 0,
    racmPerAct = 1
};
enum TRetireActColorTheme
{
    pctDefault = 0,
    pctContrast = 1,
    pctCustom = 2
};
enum TRetireActArrayColorTheme
{
    raactDefault = 0,
    raactHarmony = 1,
    raactSoftPastel = 2,
    raactPastel = 3,
    raactBright = 4,
    raactSoft = 5,
    raactOcean = 6,
    raactVintage = 7,
    raactViolet = 8,
    raactCustom = 9
};
// "Color Array", "Assign Account Colors".
extern const std::array<const char*, 2> RetireActColorMethodCaptions;
// "Default", "Contrast", "Custom".
extern const std::array<const char*, 3> RetireActColorThemeCaptions;
// "Default", "Harmony", "Soft-Pastel" ... "Violet", "Custom".
extern const std::array<const char*, 10> RetireActArrayColorThemeCaptions;

// The colours of one built-in palette (empty for raactCustom).
QList<TColor> ArrayThemePalette(TRetireActArrayColorTheme aTheme);
// Channel by channel aColor1 + round((aColor2 - aColor1) x aFraction), half
// to even, each channel kept to 0..255.
TColor BlendTColor(TColor aColor1, TColor aColor2, double aFraction);

class TColorList : public QList<TColor>
{
public:
    using QList<TColor>::QList;
    void Add(std::initializer_list<TColor> aColors) { append(QList<TColor>(aColors)); }
};

// The two ends of one gradient array of account colours.
class TAccountColorItem
{
public:
    TAccountColorItem(TColor aColor1 = 0, TColor aColor2 = 0) : Color1(aColor1), Color2(aColor2) {}
    TColor Color1;
    TColor Color2;
};

class TAccountColorItems : public TObjectList<TAccountColorItem>
{
public:
    int ColorsPerArray() const { return FColorsPerArray; }
    // Kept to 1..10.
    void SetColorsPerArray(int aValue);
    using TObjectList<TAccountColorItem>::Add;
    TAccountColorItem* Add(TColor aColor1, TColor aColor2);
    // Item and shade both advance with the index: the item aIndex mod
    // count, its shade aIndex mod ColorsPerArray between Color1 and Color2.
    // Red ($0000FF) without items.
    TColor GetAccountColorByIndex(int aIndex) const;

private:
    int FColorsPerArray = 2;
};

// The colours of one kind of account or chart element, in the order of the
// built-in theme table.
enum TGapColorKind
{
    gckClientPension,
    gckClientRollover,
    gckClientFedSupp,
    gckClientSS,
    gckClientRoth,
    gckSpousePension,
    gckSpouseRollover,
    gckSpouseFedSupp,
    gckSpouseSS,
    gckSpouseRoth,
    gckIncomeNeed,
    gckShortfall,
    gckSideFund,
    gckGroupedIncome,
    gckTaxation,
    gckCount
};

// The TSP funds in their positions of the colour array.
enum TGapFundColor
{
    gfcG,
    gfcF,
    gfcC,
    gfcS,
    gfcI,
    gfc2010,
    gfc2020,
    gfc2030,
    gfc2040,
    gfc2050,
    gfcIncome,
    gfc2025,
    gfc2035,
    gfc2045,
    gfc2055,
    gfc2060,
    gfc2065,
    gfcCount
};

class TGapChartConfig : public TBaseConfig
{
public:
    explicit TGapChartConfig(TMemIniFile* aIF);
    ~TGapChartConfig() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;
    // The same format through a temporary settings text.
    void LoadFromStrs(const QStringList& aStrs);
    void SaveToStrs(QStringList& aStrs);
    // The theme, the per-kind colours, the shortfall transparency, the
    // account arrays' items and the fund colours; the method, the palette,
    // the custom palette and the offsets flag stay.
    void Assign(const TGapChartConfig& aColors);

    TRetireActColorMethod ColorMethod() const { return FColorMethod; }
    void SetColorMethod(TRetireActColorMethod aValue) { FColorMethod = aValue; }
    TRetireActArrayColorTheme ColorArrayTheme() const { return FColorArrayTheme; }
    void SetColorArrayTheme(TRetireActArrayColorTheme aValue) { FColorArrayTheme = aValue; }
    bool ColorArrayUsesOffsets() const { return FColorArrayUsesOffsets; }
    void SetColorArrayUsesOffsets(bool aValue) { FColorArrayUsesOffsets = aValue; }
    const TColorList& ColorArrayCustomColors() const { return FColorArrayCustomColors; }
    TColorList& ColorArrayCustomColors() { return FColorArrayCustomColors; }
    TRetireActColorTheme ActColorTheme() const { return FActColorTheme; }
    // Also resets AccountColors to the theme's default arrays.
    void SetActColorTheme(TRetireActColorTheme aValue);
    const TAccountColorItems& AccountColors() const { return FAccountColors; }
    TAccountColorItems& AccountColors() { return FAccountColors; }
    int ShortfallTransparency() const { return FShortfallTransparency; }
    void SetShortfallTransparency(int aValue) { FShortfallTransparency = aValue; }

    // A colour as the charts see it (the theme's, the palette's or the
    // field, by the rules of the method); the setter writes the field.
    TColor Color(TGapColorKind aKind) const;
    void SetColor(TGapColorKind aKind, TColor aValue) { FColors[aKind] = aValue; }
    // The field as stored (the agent's own value for the custom theme).
    TColor ColorField(TGapColorKind aKind) const { return FColors[aKind]; }
    TColor FundColor(TGapFundColor aFund) const;
    void SetFundColor(TGapFundColor aFund, TColor aValue) { FFunds[aFund] = aValue; }

    TColor ClientPension() const { return Color(gckClientPension); }
    TColor SpousePension() const { return Color(gckSpousePension); }
    TColor ClientSS() const { return Color(gckClientSS); }
    TColor SpouseSS() const { return Color(gckSpouseSS); }
    TColor IncomeNeed() const { return Color(gckIncomeNeed); }
    TColor Shortfall() const { return Color(gckShortfall); }
    TColor SideFund() const { return Color(gckSideFund); }
    TColor GroupedIncome() const { return Color(gckGroupedIncome); }
    TColor Taxation() const { return Color(gckTaxation); }

    // Replaces aColors by the chosen palette (the custom one for
    // raactCustom).
    void AssignColorArray(TColorList& aColors) const;
    // The palette colour at aIdx mod its size; black for an empty palette.
    TColor PaletteColorByIndex(int aIdx) const;
    // ratKnownIncome and ratSavings: the account arrays' colour aIdx; the
    // person's SS, pension, rollover, Roth or supplement field for the
    // others of the person's kinds; clNoColor for any other type.
    TColor ColorByType(TClientSpouse aCS, TRetireAccountType aType, int aIdx) const;
    TColor AccountColorByIndex(int aIndex) const { return FAccountColors.GetAccountColorByIndex(aIndex); }
    // A series colour by position (see the method's rules).
    TColor GetColorIndex(int aIdx) const;
    TColor GetTSPFundColor(TGFCSIFundType aFundType) const;
    // 3 the Income fund, 2010 ... 2065 the fund of that year; 0 otherwise.
    TColor GetTSPLifeCycleColor(int aId) const;

    // The gap analysis chart look (fonts, axes, legend); defined with the
    // windows (gap_ui), where the chart look lives.
    void ConfigChart(QChart* aChart, bool aSwapAxis) const;

    // The built-in colour of a kind or fund in a theme other than custom.
    static TColor ThemeColor(TRetireActColorTheme aTheme, TGapColorKind aKind);
    static TColor ThemeFundColor(TRetireActColorTheme aTheme, TGapFundColor aFund);

private:
    void SetDefaultAccountColors();

    TRetireActColorTheme FActColorTheme = pctDefault;
    std::array<TColor, gckCount> FColors{};
    int FShortfallTransparency = 25;
    TAccountColorItems FAccountColors;
    std::array<TColor, gfcCount> FFunds{};
    TRetireActColorMethod FColorMethod = racmArray;
    TRetireActArrayColorTheme FColorArrayTheme = raactDefault;
    TColorList FColorArrayCustomColors;
    bool FColorArrayUsesOffsets = false;
};

// The settings key and class, for the program's settings registrations.
TSettingsRegistration GapChartConfigRegistration();
// The "PensionSeriesClrs" settings object (null before registration).
TGapChartConfig* GetGapChartConfig();
