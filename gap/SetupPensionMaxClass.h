#pragma once
// TPensionMaxConfig: the settings of the pension maximization analysis (a
// pension option set against an annuity plus a side fund). What its chart
// and grid show, the colours of its chart series, the names under which
// the analysis and its side fund are presented, the fonts, colours and
// offsets of its report and a custom disclaimer. Registered as "PensionMax"
// and kept in the agent's settings text.
//
//   auto* pmax = GetPensionMaxConfig();
//   title->setText(pmax->LongName());
//   series->setColor(TColorToQColor(pmax->ChartColors().CashFlowSideFundBalance));
//
// Colours are Windows colour values $00BBGGRR (red in the low byte). Every
// stored enumeration outside its range loads as its first value; a missing
// section gives the defaults.
#include "core/Config.h"
#include "database/PELXPrintClass.h"

#include <QLatin1String>
#include <QString>
#include <array>
#include <memory>

class TConfigFields;
class TCustomIniFile;
struct TSettingsRegistration;

enum TPensionMaxName
{
    pmnPMax = 0,
    pmnRetireIncomeMax = 1
};
enum TPMaxReserveFundName
{
    pmrfnRerserve = 0,
    pmrfnSide = 1
};
enum TPenMaxChartBottomAxis
{
    pmcbaSpouseAge = 0,
    pmcbaRetireYear = 1,
    pmcbaCalendarYear = 2
};
enum TPenMaxCashFlowIncomeType
{
    pmcfitAnnual = 0,
    pmcfitAvgMonthly = 1
};

// "Pension Maximization", "Retirement Income Maximization".
extern const std::array<QLatin1String, 2> PensionMaxLongNames;
// "Pension Max", "Retire Income Max".
extern const std::array<QLatin1String, 2> PensionMaxShortNames;
// "Reserve", "Side".
extern const std::array<QLatin1String, 2> PMaxReserveFundNames;
// "Spouse Age", "Year", "Date".
extern const std::array<QLatin1String, 3> PenMaxChartBottomAxisCaptions;
// "Annual", "Average Monthly".
extern const std::array<QLatin1String, 2> PenMaxCashFlowIncomeTypeCaptions;

// The default disclaimer of the Pension Max report: four paragraphs
// separated by an empty line (CR LF CR LF).
QString PensionMaxDefaultDisclaimer();

// The colours of the Pension Max chart series (section "PM_ChartColor").
struct TPMChartColors
{
    TColor CashFlowPensionPreTax = 0;
    TColor CashFlowPensionAfterTax = 0;
    TColor CashFlowAnnuityPreTax = 0;
    TColor CashFlowAnnuityAfterTax = 0;
    TColor CashFlowSideFundWithdrawalDeposit = 0;
    TColor CashFlowAccumDifference = 0;
    TColor CashFlowSideFundBalance = 0;
    TColor CostOfOptionPirmary = 0;
    TColor CostOfOptionAltOption = 0;
    TColor CostOfOptionAccumDiff = 0;

    TPMChartColors() { AssignDefaultColors(); }
    void AssignDefaultColors();
    // Every colour is first set back to its default, then read.
    void LoadSettings(const TCustomIniFile& aINIFile);
    void SaveSettings(TCustomIniFile& aINIFile);

    // The stored colours in key order, each with its key and default (the
    // page lays its pickers out from it).
    struct TEntry
    {
        TColor TPMChartColors::*Member;
        const char* Key;
        TColor Default;
    };
    static const std::array<TEntry, 10>& Entries();
};

class TPensionMaxConfig : public TBaseConfig
{
public:
    explicit TPensionMaxConfig(TMemIniFile* aIF);
    ~TPensionMaxConfig() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    TPenMaxChartBottomAxis CashFlowChartBottomAxis() const { return FCashFlowChartBottomAxis; }
    void SetCashFlowChartBottomAxis(TPenMaxChartBottomAxis aValue) { FCashFlowChartBottomAxis = aValue; }
    TPenMaxCashFlowIncomeType ChartCashFlowIncomeType1() const { return FChartCashFlowIncomeType1; }
    void SetChartCashFlowIncomeType1(TPenMaxCashFlowIncomeType aValue) { FChartCashFlowIncomeType1 = aValue; }
    bool ChartSeriesPensionPreTax() const { return FChartSeriesPensionPreTax; }
    void SetChartSeriesPensionPreTax(bool aValue) { FChartSeriesPensionPreTax = aValue; }
    bool ChartSeriesPensionAfterTax() const { return FChartSeriesPensionAfterTax; }
    void SetChartSeriesPensionAfterTax(bool aValue) { FChartSeriesPensionAfterTax = aValue; }
    bool ChartSeriesAnnuityPreTax() const { return FChartSeriesAnnuityPreTax; }
    void SetChartSeriesAnnuityPreTax(bool aValue) { FChartSeriesAnnuityPreTax = aValue; }
    bool ChartSeriesAnnuityAfterTax() const { return FChartSeriesAnnuityAfterTax; }
    void SetChartSeriesAnnuityAfterTax(bool aValue) { FChartSeriesAnnuityAfterTax = aValue; }
    bool ChartSeriesSideFundWithdrawalDeposit() const { return FChartSeriesSideFundWithdrawalDeposit; }
    void SetChartSeriesSideFundWithdrawalDeposit(bool aValue) { FChartSeriesSideFundWithdrawalDeposit = aValue; }
    bool ChartSeriesAccumAfterTaxDiff() const { return FChartSeriesAccumAfterTaxDiff; }
    void SetChartSeriesAccumAfterTaxDiff(bool aValue) { FChartSeriesAccumAfterTaxDiff = aValue; }
    bool ChartSeriesSideFundBalance() const { return FChartSeriesSideFundBalance; }
    void SetChartSeriesSideFundBalance(bool aValue) { FChartSeriesSideFundBalance = aValue; }
    TPenMaxCashFlowIncomeType GridCashFlowIncomeType() const { return FGridCashFlowIncomeType; }
    void SetGridCashFlowIncomeType(TPenMaxCashFlowIncomeType aValue) { FGridCashFlowIncomeType = aValue; }
    TPMChartColors& ChartColors() { return FChartColors; }
    const TPMChartColors& ChartColors() const { return FChartColors; }
    bool AlwaysAllowPensionMaxReports() const { return FAlwaysAllowPensionMaxReports; }
    void SetAlwaysAllowPensionMaxReports(bool aValue) { FAlwaysAllowPensionMaxReports = aValue; }
    TPensionMaxName PensionMaxName() const { return FPensionMaxName; }
    void SetPensionMaxName(TPensionMaxName aValue) { FPensionMaxName = aValue; }
    TPMaxReserveFundName ReserveFundName() const { return FReserveFundName; }
    void SetReserveFundName(TPMaxReserveFundName aValue) { FReserveFundName = aValue; }
    // The names of the current choices.
    QString LongName() const;
    QString ShortName() const;
    QString ReserveName() const;

    const TPELXReportFont& HeaderFont() const { return *FFonts[0]; }
    const TPELXReportFont& SubheaderFont() const { return *FFonts[1]; }
    const TPELXReportFont& BodyFont() const { return *FFonts[2]; }
    const TPELXReportFont& NotationFont() const { return *FFonts[3]; }
    const TPELXReportFont& GridHeaderFont() const { return *FFonts[4]; }
    const TPELXReportFont& GridFont() const { return *FFonts[5]; }
    const TPELXReportFont& FooterFont() const { return *FFonts[6]; }
    TPELXReportFont& ReportFont(int aIndex) { return *FFonts.at(static_cast<std::size_t>(aIndex)); }
    static constexpr int ReportFontCount = 7;

    TColor ReportPMaxColor() const { return FReportPMaxColor; }
    void SetReportPMaxColor(TColor aValue) { FReportPMaxColor = aValue; }
    TColor ReportPensionColor() const { return FReportPensionColor; }
    void SetReportPensionColor(TColor aValue) { FReportPensionColor = aValue; }
    double BottomOffsetHeader() const { return FBottomOffsetHeader; }
    void SetBottomOffsetHeader(double aValue) { FBottomOffsetHeader = aValue; }
    double BottomOffsetBody() const { return FBottomOffsetBody; }
    void SetBottomOffsetBody(double aValue) { FBottomOffsetBody = aValue; }
    bool UseCustomDisclaimer() const { return FUseCustomDisclaimer; }
    void SetUseCustomDisclaimer(bool aValue) { FUseCustomDisclaimer = aValue; }
    const QString& CustomDisclaimerHeader() const { return FCustomDisclaimerHeader; }
    void SetCustomDisclaimerHeader(const QString& aValue) { FCustomDisclaimerHeader = aValue; }
    const QString& CustomDisclaimer() const { return FCustomDisclaimer; }
    void SetCustomDisclaimer(const QString& aValue) { FCustomDisclaimer = aValue; }

private:
    TConfigFields Fields();

    TPenMaxChartBottomAxis FCashFlowChartBottomAxis = pmcbaSpouseAge;
    TPenMaxCashFlowIncomeType FChartCashFlowIncomeType1 = pmcfitAnnual;
    bool FChartSeriesPensionPreTax = false;
    bool FChartSeriesPensionAfterTax = true;
    bool FChartSeriesAnnuityPreTax = false;
    bool FChartSeriesAnnuityAfterTax = true;
    bool FChartSeriesSideFundWithdrawalDeposit = false;
    bool FChartSeriesAccumAfterTaxDiff = true;
    bool FChartSeriesSideFundBalance = true;
    TPenMaxCashFlowIncomeType FGridCashFlowIncomeType = pmcfitAvgMonthly;
    TPMChartColors FChartColors;
    bool FAlwaysAllowPensionMaxReports = false;
    TPensionMaxName FPensionMaxName = pmnPMax;
    TPMaxReserveFundName FReserveFundName = pmrfnRerserve;
    std::array<std::unique_ptr<TPELXReportFont>, ReportFontCount> FFonts;
    TColor FReportPMaxColor;
    TColor FReportPensionColor;
    double FBottomOffsetHeader;
    double FBottomOffsetBody;
    bool FUseCustomDisclaimer = false;
    QString FCustomDisclaimerHeader;
    QString FCustomDisclaimer;
};

// Start-up: "PensionMax" among the program's settings.
TSettingsRegistration PensionMaxConfigRegistration();
// The program's "PensionMax" object; null before the settings are made.
TPensionMaxConfig* GetPensionMaxConfig();
