#pragma once
// The agent's preferences for the paycheck calculator and its reports
// (settings key "Paycheck"): proposal checks shown, chart types, how taxes
// and employer contributions are shown and printed, the Form 1040 analysis
// options, the cost-of-waiting display, the default deduction names and,
// in the owned TPayProjSetup, the colours of the paycheck projection's
// charts. The employer data module reads the two legacy plan types.
//
//     TPaySetup* setup = GetConfigAs<TPaySetup>(u"Paycheck"_s);
//     if (setup && setup->FICAMedicareMethod() == fmvShowSeparately) ...
//
// Missing keys take their defaults and an enumeration stored outside its
// range takes its substitute; nothing is shown. An error of the settings
// text while loading is traced and passed on.
#include "core/ConfigRegistration.h"
#include "paycheck/Paycheck.h"

#include <QList>
#include <QStringList>

#include <memory>

class TConfigFields;
class TCustomIniFile;

enum TPaycheckChartType
{
    pctPie = 0,
    pctBarVert = 1,
    pctBarHorz = 2
};
enum TPaycheckTaxDisplayMethod
{
    ptdmDetails = 0,
    ptdmTotal = 1
};
enum TPayProjectionShowing
{
    ppsDetails = 0,
    ppsSummary = 1
};
enum TPayProjGridLayout
{
    ppglVert = 0,
    ppglTabs = 1
};
enum TPayProjChartHortzAxisTitleType
{
    ppchattYear = 0,
    ppchattAge = 1,
    ppchattCalendarYear = 2
};
enum TPaycheckReportWithholding
{
    prwCopyUI = 0,
    prwDetails = 1,
    prwTotal = 2
};
enum TPaycheckERContribReportDisplay
{
    pecrdAlways = 0,
    pecrdERHasContrib = 1,
    pecrdNever = 2
};
enum TProposed1Options
{
    pp1MaxContrib = 0,
    pp1Proposed1 = 1
};
enum TCostToWaitDisplayData
{
    ctwddActValue = 0,
    ctwddActValueChangeDollar = 1,
    ctwddActValueChangePercent = 2,
    ctwddAvgPayout = 3,
    ctwddAvgPayoutChangeDollar = 4,
    ctwddAvgPayoutChangePercent = 5
};
enum T1040InitialIll
{
    tfiiActivePaycheck = 0,
    tfiiWholeYear = 1,
    tfiiPartialYear = 2,
    tfiiProposed1 = 3
};
enum TFICAMedicareMethod
{
    fmvOneValue = 0,
    fmvShowSeparately = 1
};
enum TPaycheckChartHighlightItem
{
    pchiTaxes = 0,
    pchiTSA = 1,
    pchiNone = 2
};
enum TPaycheckFedPre2020W4
{
    pfpwPrompt = 0,
    pfpwPre2020 = 1,
    pfpwPost2019 = 2
};
enum TPaycheckReportVertSpacing
{
    prvsNormal = 0,
    prvsTight = 1,
    prvsVeryTight = 2
};
enum TPayReportBoldValues
{
    pbvCalcs = 0,
    pbvData = 1,
    pbvNone = 2
};
enum TCTWBalanceChart
{
    ctwbcChangeInBalnce = 0,
    ctwbcBalance = 1
};
enum TCTWIncomeChart
{
    ctwicChangeInIncome = 0,
    ctwicIncome = 1
};
enum TPayProjColorMethod
{
    ppcmArray = 0,
    ppcmCustomize = 1
};
enum TPayProjHighlightOption
{
    pphoNone = 0,
    pphoPrimaryAct = 1
};

// Colours as stored: red in the lowest byte, green in the middle, blue in
// the high byte.
using TPayColor = int;

// The colours of the paycheck projection's charts (section "PayProj").
class TPayProjSetup
{
public:
    static constexpr TPayColor BuiltInPrimaryClr = 5880950;
    static constexpr TPayColor BuiltInPrimaryRothClr = 5299112;
    static constexpr TPayColor BuiltInSecondaryClr = 3142106;
    static constexpr TPayColor BuiltInSecondaryRothClr = 1697276;
    static constexpr TPayColor BuiltInGroupedDistClr = 2018301;
    static constexpr TPayColor BuiltInCTWColor = 9387812;
    static constexpr TPayColor BuiltInHighlightColor = 4744946;
    static constexpr TPayColor BuiltInColorArrayLo = 5570560;
    static constexpr TPayColor BuiltInColorArrayHi = 16711680;
    // The ten built-in colours of further accounts, in order.
    static const QList<TPayColor>& BuiltInOtherActClrs();

    TPayProjSetup() = default;

    void LoadSettings(TCustomIniFile& aIF);
    void SaveSettings(TCustomIniFile& aIF) const;

    // The ends of the colour array from the active report definition's
    // first non-empty colour array (the fixed blues without one); the
    // primary account highlighted in the built-in highlight colour.
    void AssignDefaultArrayColors();
    // The account colours and the ten other-account colours built in.
    void AssignDefaultCustomColors();

    // With UseDefaultCustomColors the account colours read the built-in
    // ones, OtherActCount 9 and GetOtherActClrs the built-in colour of the
    // index (0 past them); otherwise the stored ones (0 outside the array).
    TPayColor PrimaryClr() const;
    void SetPrimaryClr(TPayColor aValue) { FPrimaryClr = aValue; }
    TPayColor PrimaryRothClr() const;
    void SetPrimaryRothClr(TPayColor aValue) { FPrimaryRothClr = aValue; }
    TPayColor SecondaryClr() const;
    void SetSecondaryClr(TPayColor aValue) { FSecondaryClr = aValue; }
    TPayColor SecondaryRothClr() const;
    void SetSecondaryRothClr(TPayColor aValue) { FSecondaryRothClr = aValue; }
    TPayColor GroupedDistClr() const;
    void SetGroupedDistClr(TPayColor aValue) { FGroupedDistClr = aValue; }
    TPayColor GetOtherActClrs(int aIndex) const;
    // An index outside the array is ignored.
    void SetOtherActClrs(int aIndex, TPayColor aValue);
    int OtherActCount() const;
    // Resizes the array; new entries are 0.
    void SetOtherActCount(int aValue);

    bool ShowProjRetireIncomePercent() const { return FShowProjRetireIncomePercent; }
    void SetShowProjRetireIncomePercent(bool aValue) { FShowProjRetireIncomePercent = aValue; }
    TPayProjColorMethod ColorMethod() const { return FColorMethod; }
    void SetColorMethod(TPayProjColorMethod aValue) { FColorMethod = aValue; }
    bool UseDefaultCustomColors() const { return FUseDefaultCustomColors; }
    void SetUseDefaultCustomColors(bool aValue) { FUseDefaultCustomColors = aValue; }
    TPayColor ColorArrayHi() const { return FColorArrayHi; }
    void SetColorArrayHi(TPayColor aValue) { FColorArrayHi = aValue; }
    TPayColor ColorArrayLo() const { return FColorArrayLo; }
    void SetColorArrayLo(TPayColor aValue) { FColorArrayLo = aValue; }
    TPayProjHighlightOption HighlightOption() const { return FHighlightOption; }
    void SetHighlightOption(TPayProjHighlightOption aValue) { FHighlightOption = aValue; }
    TPayColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TPayColor aValue) { FHighlightColor = aValue; }
    TPayColor CTWCustomColor() const { return FCTWCustomColor; }
    void SetCTWCustomColor(TPayColor aValue) { FCTWCustomColor = aValue; }
    bool UseCustomCTWColor() const { return FUseCustomCTWColor; }
    void SetUseCustomCTWColor(bool aValue) { FUseCustomCTWColor = aValue; }
    // CTWCustomColor while UseCustomCTWColor, else the built-in colour.
    TPayColor CTWColor() const { return FUseCustomCTWColor ? FCTWCustomColor : BuiltInCTWColor; }

private:
    bool FShowProjRetireIncomePercent = true;
    TPayColor FPrimaryClr = 0;
    TPayColor FPrimaryRothClr = 0;
    TPayColor FSecondaryClr = 0;
    TPayColor FSecondaryRothClr = 0;
    TPayColor FGroupedDistClr = 0;
    QList<TPayColor> FOtherActClrs;
    TPayProjColorMethod FColorMethod = ppcmArray;
    bool FUseDefaultCustomColors = true;
    TPayColor FColorArrayHi = 0;
    TPayColor FColorArrayLo = 0;
    TPayProjHighlightOption FHighlightOption = pphoNone;
    TPayColor FHighlightColor = 0;
    TPayColor FCTWCustomColor = BuiltInCTWColor;
    bool FUseCustomCTWColor = false;
};

class TPaySetup : public TBaseConfig
{
public:
    explicit TPaySetup(TMemIniFile* aIF);
    ~TPaySetup() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    // The names offered for new deductions when the agent has none stored.
    static const QStringList& BuiltInDefault125Items();
    static const QStringList& BuiltInDefaultAfterTaxItems();

    int InitialCheckCount() const { return FInitialCheckCount; }
    void SetInitialCheckCount(int aValue) { FInitialCheckCount = aValue; }
    bool PaycheckShowState1040() const { return FPaycheckShowState1040; }
    void SetPaycheckShowState1040(bool aValue) { FPaycheckShowState1040 = aValue; }
    TPaycheckChartType GraphType() const { return FGraphType; }
    void SetGraphType(TPaycheckChartType aValue) { FGraphType = aValue; }
    TPaycheckTaxDisplayMethod TaxDisplayMethod() const { return FTaxDisplayMethod; }
    void SetTaxDisplayMethod(TPaycheckTaxDisplayMethod aValue) { FTaxDisplayMethod = aValue; }
    TPayProjectionShowing PayProjShowing() const { return FPayProjShowing; }
    void SetPayProjShowing(TPayProjectionShowing aValue) { FPayProjShowing = aValue; }
    TPayProjGridLayout PayProjGridLayout() const { return FPayProjGridLayout; }
    void SetPayProjGridLayout(TPayProjGridLayout aValue) { FPayProjGridLayout = aValue; }
    bool PayProjShowAsOneChart() const { return FPayProjShowAsOneChart; }
    void SetPayProjShowAsOneChart(bool aValue) { FPayProjShowAsOneChart = aValue; }
    bool PayProjGroupAddSavings() const { return FPayProjGroupAddSavings; }
    void SetPayProjGroupAddSavings(bool aValue) { FPayProjGroupAddSavings = aValue; }
    bool PayProjGroupDistYears() const { return FPayProjGroupDistYears; }
    void SetPayProjGroupDistYears(bool aValue) { FPayProjGroupDistYears = aValue; }
    TPayProjChartHortzAxisTitleType PayProjAccumChartHorzAxisTitle() const { return FPayProjAccumChartHorzAxisTitle; }
    void SetPayProjAccumChartHorzAxisTitle(TPayProjChartHortzAxisTitleType aValue)
    {
        FPayProjAccumChartHorzAxisTitle = aValue;
    }
    TPaycheckReportWithholding PaycheckReportWithholding() const { return FPaycheckReportWithholding; }
    void SetPaycheckReportWithholding(TPaycheckReportWithholding aValue) { FPaycheckReportWithholding = aValue; }
    TPaycheckERContribReportDisplay ERContribInReports() const { return FERContribInReports; }
    void SetERContribInReports(TPaycheckERContribReportDisplay aValue) { FERContribInReports = aValue; }
    bool ShowQuickGapOnRightInreport() const { return FShowQuickGapOnRightInreport; }
    void SetShowQuickGapOnRightInreport(bool aValue) { FShowQuickGapOnRightInreport = aValue; }
    bool PrintItemizeSec125() const { return FPrintItemizeSec125; }
    void SetPrintItemizeSec125(bool aValue) { FPrintItemizeSec125 = aValue; }
    bool PrintItemizeAfterTax() const { return FPrintItemizeAfterTax; }
    void SetPrintItemizeAfterTax(bool aValue) { FPrintItemizeAfterTax = aValue; }
    bool PrintShowItemizationTotal() const { return FPrintShowItemizationTotal; }
    void SetPrintShowItemizationTotal(bool aValue) { FPrintShowItemizationTotal = aValue; }
    bool GroupPieSlice() const { return FGroupPieSlice; }
    void SetGroupPieSlice(bool aValue) { FGroupPieSlice = aValue; }
    int GroupPieSlicePercent() const { return FGroupPieSlicePercent; }
    void SetGroupPieSlicePercent(int aValue) { FGroupPieSlicePercent = aValue; }
    bool HighlightStateTaxes() const { return FHighlightStateTaxes; }
    void SetHighlightStateTaxes(bool aValue) { FHighlightStateTaxes = aValue; }
    TProposed1Options InitialCalc() const { return FInitialCalc; }
    void SetInitialCalc(TProposed1Options aValue) { FInitialCalc = aValue; }
    bool BandEditors() const { return FBandEditors; }
    void SetBandEditors(bool aValue) { FBandEditors = aValue; }
    TCostToWaitDisplayData CostToWaitDisplay() const { return FCostToWaitDisplay; }
    void SetCostToWaitDisplay(TCostToWaitDisplayData aValue) { FCostToWaitDisplay = aValue; }
    T1040InitialIll Initial1040Ill() const { return FInitial1040Ill; }
    void SetInitial1040Ill(T1040InitialIll aValue) { FInitial1040Ill = aValue; }
    bool ShowFedBrackets() const { return FShowFedBrackets; }
    void SetShowFedBrackets(bool aValue) { FShowFedBrackets = aValue; }
    bool ShowFed1040TopBracketAnalysis() const { return FShowFed1040TopBracketAnalysis; }
    void SetShowFed1040TopBracketAnalysis(bool aValue) { FShowFed1040TopBracketAnalysis = aValue; }
    bool ShowFedBracketTotals() const { return FShowFedBracketTotals; }
    void SetShowFedBracketTotals(bool aValue) { FShowFedBracketTotals = aValue; }
    bool FedShowAnnualContrib() const { return FFedShowAnnualContrib; }
    void SetFedShowAnnualContrib(bool aValue) { FFedShowAnnualContrib = aValue; }
    TFICAMedicareMethod FICAMedicareMethod() const { return FFICAMedicareMethod; }
    void SetFICAMedicareMethod(TFICAMedicareMethod aValue) { FFICAMedicareMethod = aValue; }
    TPaycheckChartHighlightItem PayPieHighlightItem() const { return FPayPieHighlightItem; }
    void SetPayPieHighlightItem(TPaycheckChartHighlightItem aValue) { FPayPieHighlightItem = aValue; }
    TPaycheckFedPre2020W4 FedPre2020W4Option() const { return FFedPre2020W4Option; }
    void SetFedPre2020W4Option(TPaycheckFedPre2020W4 aValue) { FFedPre2020W4Option = aValue; }
    bool ItemizeReportValues() const { return FItemizeReportValues; }
    void SetItemizeReportValues(bool aValue) { FItemizeReportValues = aValue; }
    TPaycheckReportVertSpacing ReportVertSpacing() const { return FReportVertSpacing; }
    void SetReportVertSpacing(TPaycheckReportVertSpacing aValue) { FReportVertSpacing = aValue; }
    bool Fed1040PrintData() const { return FFed1040PrintData; }
    void SetFed1040PrintData(bool aValue) { FFed1040PrintData = aValue; }
    bool Fed1040PrintOverview() const { return FFed1040PrintOverview; }
    void SetFed1040PrintOverview(bool aValue) { FFed1040PrintOverview = aValue; }
    bool Fed1040PrintBrackets() const { return FFed1040PrintBrackets; }
    void SetFed1040PrintBrackets(bool aValue) { FFed1040PrintBrackets = aValue; }
    TPayReportBoldValues ReportBoldValues() const { return FReportBoldValues; }
    void SetReportBoldValues(TPayReportBoldValues aValue) { FReportBoldValues = aValue; }
    TCTWBalanceChart CTWBalanceChart() const { return FCTWBalanceChart; }
    void SetCTWBalanceChart(TCTWBalanceChart aValue) { FCTWBalanceChart = aValue; }
    TCTWIncomeChart CTWIncomeChart() const { return FCTWIncomeChart; }
    void SetCTWIncomeChart(TCTWIncomeChart aValue) { FCTWIncomeChart = aValue; }
    TPayFedWithholdChange FedWithholdChage() const { return FFedWithholdChage; }
    void SetFedWithholdChage(TPayFedWithholdChange aValue) { FFedWithholdChage = aValue; }

    // The fund type IDs of the legacy keys "TSAType" and "TSAType2"; 0 (and
    // 1) when the key names no registered fund type. Never written.
    int TSA1TypeID() const { return FTSA1TypeID; }
    int TSA2TypeID() const { return FTSA2TypeID; }
    QStringList& Default125Items() { return FDefault125Items; }
    const QStringList& Default125Items() const { return FDefault125Items; }
    QStringList& DefaultAfterTaxItems() { return FDefaultAfterTaxItems; }
    const QStringList& DefaultAfterTaxItems() const { return FDefaultAfterTaxItems; }
    TPayProjSetup& Projection() { return *FProjection; }
    const TPayProjSetup& Projection() const { return *FProjection; }

private:
    TConfigFields Fields();

    int FInitialCheckCount = 1;
    bool FPaycheckShowState1040 = false;
    TPaycheckChartType FGraphType = pctPie;
    TPaycheckTaxDisplayMethod FTaxDisplayMethod = ptdmDetails;
    TPayProjectionShowing FPayProjShowing = ppsDetails;
    TPayProjGridLayout FPayProjGridLayout = ppglVert;
    bool FPayProjShowAsOneChart = true;
    bool FPayProjGroupAddSavings = true;
    bool FPayProjGroupDistYears = true;
    TPayProjChartHortzAxisTitleType FPayProjAccumChartHorzAxisTitle = ppchattYear;
    TPaycheckReportWithholding FPaycheckReportWithholding = prwCopyUI;
    TPaycheckERContribReportDisplay FERContribInReports = pecrdAlways;
    bool FShowQuickGapOnRightInreport = false;
    bool FPrintItemizeSec125 = false;
    bool FPrintItemizeAfterTax = false;
    bool FPrintShowItemizationTotal = true;
    bool FGroupPieSlice = false;
    int FGroupPieSlicePercent = 5;
    bool FHighlightStateTaxes = false;
    TProposed1Options FInitialCalc = pp1MaxContrib;
    bool FBandEditors = false;
    TCostToWaitDisplayData FCostToWaitDisplay = ctwddActValueChangeDollar;
    T1040InitialIll FInitial1040Ill = tfiiWholeYear;
    bool FShowFedBrackets = true;
    bool FShowFed1040TopBracketAnalysis = true;
    bool FShowFedBracketTotals = true;
    bool FFedShowAnnualContrib = true;
    TFICAMedicareMethod FFICAMedicareMethod = fmvShowSeparately;
    TPaycheckChartHighlightItem FPayPieHighlightItem = pchiTaxes;
    TPaycheckFedPre2020W4 FFedPre2020W4Option = pfpwPrompt;
    bool FItemizeReportValues = false;
    TPaycheckReportVertSpacing FReportVertSpacing = prvsNormal;
    bool FFed1040PrintData = true;
    bool FFed1040PrintOverview = true;
    bool FFed1040PrintBrackets = true;
    TPayReportBoldValues FReportBoldValues = pbvCalcs;
    TCTWBalanceChart FCTWBalanceChart = ctwbcChangeInBalnce;
    TCTWIncomeChart FCTWIncomeChart = ctwicChangeInIncome;
    TPayFedWithholdChange FFedWithholdChage = pfwcPreTax;
    int FTSA1TypeID = 0;
    int FTSA2TypeID = 0;
    QStringList FDefault125Items;
    QStringList FDefaultAfterTaxItems;
    std::unique_ptr<TPayProjSetup> FProjection;
};

// The paycheck subsystem's settings classes, for RegisterSettingsClasses.
std::vector<TSettingsRegistration> PaycheckSettingsRegistrations();
