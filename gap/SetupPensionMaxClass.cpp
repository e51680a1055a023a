#include "gap/SetupPensionMaxClass.h"

#include "core/ConfigFields.h"
#include "core/ConfigRegistration.h"
#include "core/NumberRoutines.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

constinit const std::array<QLatin1String, 2> PensionMaxLongNames = {"Pension Maximization"_L1,
                                                                    "Retirement Income Maximization"_L1};
constinit const std::array<QLatin1String, 2> PensionMaxShortNames = {"Pension Max"_L1, "Retire Income Max"_L1};
constinit const std::array<QLatin1String, 2> PMaxReserveFundNames = {"Reserve"_L1, "Side"_L1};
constinit const std::array<QLatin1String, 3> PenMaxChartBottomAxisCaptions = {"Spouse Age"_L1, "Year"_L1, "Date"_L1};
constinit const std::array<QLatin1String, 2> PenMaxCashFlowIncomeTypeCaptions = {"Annual"_L1, "Average Monthly"_L1};

namespace {

const QString SectionChart = u"PM_CashFlowChart"_s;
const QString SectionPensionMax = u"PensionMax"_s;
const QString SectionColors = u"PM_ChartColor"_s;
const QString SectionReport = u"PensionMax_Report"_s;
const QString SectionDisclaimer = u"Pension_Max_Custom_Disclaimer"_s;
const QString DefaultDisclaimerHeader = u"Disclaimer"_s;

constexpr TColor DefaultReportPMaxColor = 0x869138;
constexpr TColor DefaultReportPensionColor = 0x4A9388;
constexpr double DefaultBottomOffsetHeader = 0.1;
constexpr double DefaultBottomOffsetBody = 0.25;
// Offsets closer to their defaults than this are not stored.
constexpr double OffsetTolerance = 0.0001;

// The report fonts, in the order of the font accessors.
const std::array<TPELXReportFontInfo, TPensionMaxConfig::ReportFontCount>& ReportFontInfos()
{
    static const std::array<TPELXReportFontInfo, TPensionMaxConfig::ReportFontCount> infos = {{
        {u"Font_Header"_s, u"Calibri Light"_s, 18, 0xA06807, true},
        {u"Font_Subheader"_s, u"Calibri Light"_s, 14, 0x879349, true},
        {u"Font_Body"_s, u"Calibri Light"_s, 11, 0x000000, false},
        {u"Font_Notation"_s, u"Calibri"_s, 9, 0x000000, false},
        {u"Font_GridHeader"_s, u"Calibri"_s, 9, 0xA06807, true},
        {u"Font_Grid"_s, u"Calibri"_s, 9, 0x000000, false},
        {u"Font_Footer"_s, u"Calibri"_s, 8, 0x808080, false},
    }};
    return infos;
}

double ReadOffset(const TCustomIniFile& aINIFile, const QString& aKey, double aDefault)
{
    const double value = aINIFile.ReadFloat(SectionReport, aKey, aDefault);
    return std::isfinite(value) ? value : aDefault;
}

// A stored text is encoded; the default is not.
QString ReadDisclaimerText(const TCustomIniFile& aINIFile, const QString& aKey, const QString& aDefault)
{
    return aINIFile.ValueExists(SectionDisclaimer, aKey) ? DecodeINIValue(aINIFile.ReadString(SectionDisclaimer, aKey, {}))
                                                         : aDefault;
}

}   // namespace

QString PensionMaxDefaultDisclaimer()
{
    static const QString text =
        u"When retiring, important decisions must be made concerning pension benefits. Once made, in most cases "
        "the decisions cannot be revoked. The decisions can dramatically affect your income and standard of living "
        "for the rest of your life."_s +
        u"\r\n\r\n"_s +
        u"Every effort has been made to assure the greatest accuracy in your retirement projections. However, the "
        "contents of this study are only estimates of future benefits. These are only approximations only. They "
        "should not be relied upon and are subject to change. Actual values may differ significantly, including "
        "calculated values and cost-of-living adjustments during retirement. You should consult your tax, legal, "
        "and/or retirement system advisor(s). Benefits available from Social Security are not discussed in this "
        "analysis."_s +
        u"\r\n\r\n"_s +
        u"Illustrated taxation is for illustrative purposes; actual taxation will most likely be different from "
        "this illustration. Future changes in taxation and tax law may affect this illustration and are not "
        "considered in this analysis."_s +
        u"\r\n\r\n"_s +
        u"Many assumptions are made in this illustration, including but not limited to, rate of returns, tax "
        "rates, projected inflation, income from the pension plan, annuity rates, and life expectancy. Changes in "
        "these assumptions will affect the actual results."_s;
    return text;
}

// ---------------------------------------------------------------------------

const std::array<TPMChartColors::TEntry, 10>& TPMChartColors::Entries()
{
    static const std::array<TEntry, 10> entries = {{
        {&TPMChartColors::CashFlowPensionPreTax, "CashFlowPensionPreTax", 0xA36644},
        {&TPMChartColors::CashFlowPensionAfterTax, "CashFlowPensionAfterTax", 0xCB9C83},
        {&TPMChartColors::CashFlowAnnuityPreTax, "CashFlowAnnuityPreTax", 0x0055AA},
        {&TPMChartColors::CashFlowAnnuityAfterTax, "CashFlowAnnuityAfterTax", 0x0079D7},
        {&TPMChartColors::CashFlowSideFundWithdrawalDeposit, "CashFlowSideFundDepositWithdrawal", 0xAA0055},
        {&TPMChartColors::CashFlowAccumDifference, "CashFlowAccumDifference", 0x006400},
        {&TPMChartColors::CashFlowSideFundBalance, "CashFlowSideFundBalance", 0x00AA00},
        {&TPMChartColors::CostOfOptionPirmary, "CostOfOptionPirmary", 0xCB9C83},
        {&TPMChartColors::CostOfOptionAltOption, "CostOfOptionAltOption", 0x0079D7},
        {&TPMChartColors::CostOfOptionAccumDiff, "CostOfOptionAccumDiff", 0x006400},
    }};
    return entries;
}

void TPMChartColors::AssignDefaultColors()
{
    for (const TEntry& e : Entries())
        this->*e.Member = e.Default;
}

void TPMChartColors::LoadSettings(const TCustomIniFile& aINIFile)
{
    AssignDefaultColors();
    for (const TEntry& e : Entries())
        this->*e.Member = aINIFile.ReadInteger(SectionColors, QString::fromLatin1(e.Key), e.Default);
}

void TPMChartColors::SaveSettings(TCustomIniFile& aINIFile)
{
    for (const TEntry& e : Entries())
        aINIFile.WriteInteger(SectionColors, QString::fromLatin1(e.Key), this->*e.Member);
}

// ---------------------------------------------------------------------------

TPensionMaxConfig::TPensionMaxConfig(TMemIniFile* aIF)
    : TBaseConfig(aIF), FReportPMaxColor(DefaultReportPMaxColor), FReportPensionColor(DefaultReportPensionColor),
      FBottomOffsetHeader(DefaultBottomOffsetHeader), FBottomOffsetBody(DefaultBottomOffsetBody),
      FCustomDisclaimerHeader(DefaultDisclaimerHeader), FCustomDisclaimer(PensionMaxDefaultDisclaimer())
{
    for (std::size_t i = 0; i < FFonts.size(); ++i)
    {
        FFonts[i] = std::make_unique<TPELXReportFont>(SectionReport, ReportFontInfos()[i]);
        const TPELXReportFontInfo& info = ReportFontInfos()[i];
        FFonts[i]->SetName(info.Name);
        FFonts[i]->SetSize(info.Size);
        FFonts[i]->SetColor(info.Color);
        FFonts[i]->SetBold(info.Bold);
    }
}

TPensionMaxConfig::~TPensionMaxConfig() = default;

TConfigFields TPensionMaxConfig::Fields()
{
    return {
        {SectionChart, u"BottomAxisTypeID"_s, FCashFlowChartBottomAxis, pmcbaSpouseAge, pmcbaCalendarYear},
        {SectionChart, u"LeftAxisTypeID"_s, FChartCashFlowIncomeType1, pmcfitAnnual, pmcfitAvgMonthly},
        {SectionChart, u"ViewPensionPreTax"_s, FChartSeriesPensionPreTax, false},
        {SectionChart, u"ViewPensionAfterTax"_s, FChartSeriesPensionAfterTax, true},
        {SectionChart, u"ViewAnnuityPreTax"_s, FChartSeriesAnnuityPreTax, false},
        {SectionChart, u"ViewAnnuityAfterTax"_s, FChartSeriesAnnuityAfterTax, true},
        {SectionChart, u"ViewSideFundDepositWithdrawal"_s, FChartSeriesSideFundWithdrawalDeposit, false},
        {SectionChart, u"ViewAccumAfterTaxDiff"_s, FChartSeriesAccumAfterTaxDiff, true},
        {SectionChart, u"ViewSideFundBalance"_s, FChartSeriesSideFundBalance, true},
        // A missing key means average monthly figures, a damaged one annual.
        TConfigField::Custom(
            SectionPensionMax, u"GridCashFlowIncomeType"_s,
            [this](const TCustomIniFile& aINIFile) {
                const int value = aINIFile.ReadInteger(SectionPensionMax, u"GridCashFlowIncomeType"_s,
                                                       pmcfitAvgMonthly);
                FGridCashFlowIncomeType = value >= pmcfitAnnual && value <= pmcfitAvgMonthly
                                              ? static_cast<TPenMaxCashFlowIncomeType>(value)
                                              : pmcfitAnnual;
            },
            [this](TCustomIniFile& aINIFile) {
                aINIFile.WriteInteger(SectionPensionMax, u"GridCashFlowIncomeType"_s, FGridCashFlowIncomeType);
            }),
        TConfigField::Custom(
            SectionColors, QString(), [this](const TCustomIniFile& aINIFile) { FChartColors.LoadSettings(aINIFile); },
            [this](TCustomIniFile& aINIFile) { FChartColors.SaveSettings(aINIFile); }),
        {SectionPensionMax, u"AlwaysAllowPensionMaxReports"_s, FAlwaysAllowPensionMaxReports, false},
        {SectionPensionMax, u"PensionMaxName"_s, FPensionMaxName, pmnPMax, pmnRetireIncomeMax},
        {SectionPensionMax, u"SideFundName"_s, FReserveFundName, pmrfnRerserve, pmrfnSide},
    };
}

void TPensionMaxConfig::LoadSettings(TMemIniFile& aINIFile)
{
    Fields().Load(aINIFile);
    for (auto& font : FFonts)
        font->LoadFromINIFile(aINIFile);
    FReportPMaxColor = aINIFile.ReadInteger(SectionReport, u"ReportPMaxColor"_s, DefaultReportPMaxColor);
    FReportPensionColor = aINIFile.ReadInteger(SectionReport, u"ReportPensionColor"_s, DefaultReportPensionColor);
    FBottomOffsetHeader = ReadOffset(aINIFile, u"BottomOffsetHeader"_s, DefaultBottomOffsetHeader);
    FBottomOffsetBody = ReadOffset(aINIFile, u"BottomOffsetBody"_s, DefaultBottomOffsetBody);
    FUseCustomDisclaimer = aINIFile.ReadBool(SectionDisclaimer, u"UseCustomDisclaimer"_s, false);
    FCustomDisclaimerHeader = ReadDisclaimerText(aINIFile, u"CustomDisclaimerHeader"_s, DefaultDisclaimerHeader);
    FCustomDisclaimer = ReadDisclaimerText(aINIFile, u"CustomDisclaimer"_s, PensionMaxDefaultDisclaimer());
}

void TPensionMaxConfig::SaveSettings(TMemIniFile& aINIFile)
{
    Fields().Save(aINIFile);
    // Only what differs from the defaults is kept of the report's look.
    aINIFile.EraseSection(SectionReport);
    for (const auto& font : FFonts)
        font->SaveToINIFile(aINIFile);
    if (FReportPMaxColor != DefaultReportPMaxColor)
        aINIFile.WriteInteger(SectionReport, u"ReportPMaxColor"_s, FReportPMaxColor);
    if (FReportPensionColor != DefaultReportPensionColor)
        aINIFile.WriteInteger(SectionReport, u"ReportPensionColor"_s, FReportPensionColor);
    if (std::abs(FBottomOffsetHeader - DefaultBottomOffsetHeader) > OffsetTolerance)
        aINIFile.WriteFloat(SectionReport, u"BottomOffsetHeader"_s, FBottomOffsetHeader);
    if (std::abs(FBottomOffsetBody - DefaultBottomOffsetBody) > OffsetTolerance)
        aINIFile.WriteFloat(SectionReport, u"BottomOffsetBody"_s, FBottomOffsetBody);

    aINIFile.EraseSection(SectionDisclaimer);
    if (FUseCustomDisclaimer)
        aINIFile.WriteBool(SectionDisclaimer, u"UseCustomDisclaimer"_s, true);
    if (!SameText(FCustomDisclaimerHeader, DefaultDisclaimerHeader))
        aINIFile.WriteString(SectionDisclaimer, u"CustomDisclaimerHeader"_s, EncodeINIValue(FCustomDisclaimerHeader));
    if (!SameText(FCustomDisclaimer, PensionMaxDefaultDisclaimer()))
        aINIFile.WriteString(SectionDisclaimer, u"CustomDisclaimer"_s, EncodeINIValue(FCustomDisclaimer));
}

QString TPensionMaxConfig::LongName() const
{
    return PensionMaxLongNames.at(static_cast<std::size_t>(FPensionMaxName));
}

QString TPensionMaxConfig::ShortName() const
{
    return PensionMaxShortNames.at(static_cast<std::size_t>(FPensionMaxName));
}

QString TPensionMaxConfig::ReserveName() const
{
    return PMaxReserveFundNames.at(static_cast<std::size_t>(FReserveFundName));
}

TSettingsRegistration PensionMaxConfigRegistration()
{
    return {u"PensionMax"_s, ConfigClassOf<TPensionMaxConfig>()};
}

TPensionMaxConfig* GetPensionMaxConfig()
{
    return GetConfigAs<TPensionMaxConfig>(u"PensionMax"_s);
}
