#pragma once
// The Gap Analysis settings ("PENSION_CONFIG"): which result pages the
// Duruz Edi window shows and in which order, report captions and layouts,
// FEGLI display options, the plan-list filters and the default plan, the
// payout methods offered, the default distribution priority and a dozen
// grid and chart preferences. Kept in the agent's settings text, mostly in
// section "Pension".
#include "core/Config.h"
#include "core/PensionTypes.h"
#include "core/RetireActDistPriority.h"
#include "core/WindowState.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class TConfigFields;
class TCustomIniFile;
class TfrmDBCalcBaseFrameClasses;

enum TOptionErrorAction { oeaCloseWindow = 0, oeaHideOption = 1 };
enum TPensionReportCaption
{
    prtGapAnalysis = 0,
    prtPensionReport = 1,
    prtRetirePlanningRpt = 2,
    prtFedBeneAnalysis = 3,
    prtRetireIncomePlan = 4
};
enum TPensionMainReportOrder { pmroDataThenCalcs = 0, pmroCalcsThenData = 1 };
enum TRetireChartIncomeDisplay { rccByAct = 0, rccIncomeVsShortfall = 1 };
enum TGapReportVertLayout { grvlNormal = 0, grvlTight = 1, grvlVeryTight = 2 };
enum TRetireYearsGridRowHeaderAgeConfig
{
    ryghacNoAgeClm = 0,
    ryghacClientOnly = 1,
    ryghacClientSpouseTwoClms = 2,
    ryghacClientSpouseOneClm = 3
};
enum TFEGLIChartColorMethod { fccmReportTheme = 0, fccmContrastColors = 1 };
enum TFEGLISummaryPremiumCalcs { fspcDetail = 0, fspcShort = 1 };
enum TFEGLIYearsDisplayMethod { fydmShowKeyYears = 0, fydmShowYears = 1, fydmPerPaycheck = 2 };
enum TGapShortfallCalcMethod { gscmPercentFunded = 0, gscmFundingAvailable = 1 };
enum TDBGridAddSavingsPosition { aspBeforeValues = 0, aspAfterValues = 1 };
enum TShowSpecialExpenses { sseInIneed = 0, sseSingleColumn = 1, sseColumnPerExpense = 2 };
// The graph of the pension analysis window.
enum TPensionGraph { pgSurvivor = 0, pgPrimary = 1, pgNeedsIncome = 2 };
// How the life expectancy is shown: as an age or as a number of years.
enum TLifeExpectDisplayOption { ledoLifeExpectAge = 0, ledoNumYears = 1 };
// The page orientation of printed grids.
enum TGridPrinterOrientation { gpoPortrait = 0, gpoLandscape = 1, gpoAuto = 2 };

extern const std::array<QLatin1String, 5> PensionReportCaptionText;     // by TPensionReportCaption
extern const std::array<QLatin1String, 3> GapReportVertLayoutText;      // by TGapReportVertLayout
extern const std::array<QLatin1String, 2> DBGridAddSavingsPositionText; // by TDBGridAddSavingsPosition
extern const std::array<QLatin1String, 3> ShowSpecialExpensesText;      // by TShowSpecialExpenses
// The names under which the print flags of the savings solutions are
// stored, by TRetireSavingsSolution.
extern const std::array<QLatin1String, 10> RetireSavingsSolutionText;

// One Gap Analysis result page as the agent arranged it.
class TPensionAnalysisWindow
{
public:
    TPensionAnalysisWindow(const QString& aClassPageName, const QString& aName, bool aShowInQuickGap,
                           bool aDefaultVisibleInQuickGap, int aSortOrder);

    // The class name of the page.
    const QString& ClassPageName() const { return FClassPageName; }
    // The page name; the key of the window's settings.
    const QString& Name() const { return FName; }
    bool ShowInQuickGap() const { return FShowInQuickGap; }
    void SetShowInQuickGap(bool aValue) { FShowInQuickGap = aValue; }
    int SortOrder() const { return FSortOrder; }
    void SetSortOrder(int aValue) { FSortOrder = aValue; }
    bool AdvancedCalc() const { return FAdvancedCalc; }
    void SetAdvancedCalc(bool aValue) { FAdvancedCalc = aValue; }
    bool DefaultVisibleInQuickGap() const { return FDefaultVisibleInQuickGap; }
    // The page class's visibility and debug flag, looked up in the page
    // registry by class name; false when no class matches.
    bool Visible() const;
    bool IsDebug() const;
    void Assign(const TPensionAnalysisWindow& aSource);

private:
    QString FClassPageName;
    QString FName;
    bool FShowInQuickGap;
    int FSortOrder;
    bool FAdvancedCalc = false;
    bool FDefaultVisibleInQuickGap;
};

class TPensionAnalysisWindows
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TPensionAnalysisWindow& operator[](int aIndex) { return *FItems.at(static_cast<std::size_t>(aIndex)); }
    const TPensionAnalysisWindow& operator[](int aIndex) const { return *FItems.at(static_cast<std::size_t>(aIndex)); }
    // Appends a window, then UpdateOrder.
    TPensionAnalysisWindow& Add(const QString& aClassPageName, const QString& aName, bool aShowInQuickGap,
                                bool aDefaultVisibleInQuickGap, int aSortOrder);
    // Adds a copy of every window of aSource; the list is not cleared first.
    void Assign(const TPensionAnalysisWindows& aSource);
    void Clear() { FItems.clear(); }
    // The first window of that name (class name), ignoring case; null when none.
    TPensionAnalysisWindow* GetByName(const QString& aName) const;
    TPensionAnalysisWindow* GetByClassName(const QString& aClassName) const;
    // Shown windows first, then by SortOrder; then every SortOrder becomes
    // the window's position.
    void UpdateOrder();

private:
    std::vector<std::unique_ptr<TPensionAnalysisWindow>> FItems;
};

// Which charts of the savings-solutions page print; all by default.
class TRetireSolutionsConfig
{
public:
    TRetireSolutionsConfig();
    bool GetPrintConfigOption(TRetireSavingsSolution aSolution) const;
    void SetPrintConfigOption(TRetireSavingsSolution aSolution, bool aValue);
    // Section "RetireSolutions_PrintChart", one Boolean per solution.
    void LoadSettings(const TCustomIniFile& aINIFile);
    void SaveSettings(TCustomIniFile& aINIFile) const;

private:
    std::array<bool, RetireSavingsSolutionHigh + 1> FPrint;
};

class TPensionConfig : public TBaseConfig
{
public:
    // Builds the analysis windows from the result-page registry, so every
    // page class must be registered before the object is made.
    explicit TPensionConfig(TMemIniFile* aIF);
    ~TPensionConfig() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    // Fills aWindows with one window per registered result page, in
    // registry order.
    static void UpdateAnalysisWindows(TPensionAnalysisWindows& aWindows);
    static void UpdateAnalysisWindows(TPensionAnalysisWindows& aWindows, const TfrmDBCalcBaseFrameClasses& aClasses);
    // The payout methods never offered (TSP annuity, market responsive).
    static TRetirePayoutMethodSet ExcludedPayoutMethods() { return EXCLUDED_PAYOUT_METHODS; }
    static bool IncludePayoutMethodInVersion(TRetirePayoutMethod aMethod)
    {
        return !ExcludedPayoutMethods().Contains(aMethod);
    }
    // The active methods less the excluded ones and aLeaveOut; when that
    // leaves none, every method outside those two sets.
    TRetirePayoutMethodSet GetAvailablePayoutMethods(const TRetirePayoutMethodSet& aLeaveOut) const;

    TGenderMethod PensionGenderMethod() const { return FPensionGenderMethod; }
    void SetPensionGenderMethod(TGenderMethod aValue) { FPensionGenderMethod = aValue; }
    bool GapAnalysisUseLargeCalcIcons() const { return FGapAnalysisUseLargeCalcIcons; }
    void SetGapAnalysisUseLargeCalcIcons(bool aValue) { FGapAnalysisUseLargeCalcIcons = aValue; }
    bool ShowAllAnalysisPages() const { return FShowAllAnalysisPages; }
    void SetShowAllAnalysisPages(bool aValue) { FShowAllAnalysisPages = aValue; }
    TPensionAnalysisWindows& AnalysisWindows() { return FAnalysisWindows; }
    const TPensionAnalysisWindows& AnalysisWindows() const { return FAnalysisWindows; }
    bool OptionErrorOccurred() const { return FOptionErrorOccurred; }
    void SetOptionErrorOccurred(bool aValue) { FOptionErrorOccurred = aValue; }
    TOptionErrorAction OptionErrorAction() const { return FOptionErrorAction; }
    void SetOptionErrorAction(TOptionErrorAction aValue) { FOptionErrorAction = aValue; }
    TPensionMainReportOrder MainReportOrder() const { return FMainReportOrder; }
    void SetMainReportOrder(TPensionMainReportOrder aValue) { FMainReportOrder = aValue; }
    TPensionReportCaption ReportCaption() const { return FReportCaption; }
    void SetReportCaption(TPensionReportCaption aValue) { FReportCaption = aValue; }
    bool AllowSavingsSolutionsOneChartReport() const { return FAllowSavingsSolutionsOneChartReport; }
    void SetAllowSavingsSolutionsOneChartReport(bool aValue) { FAllowSavingsSolutionsOneChartReport = aValue; }
    bool IndexAnnualLimits() const { return FIndexAnnualLimits; }
    void SetIndexAnnualLimits(bool aValue) { FIndexAnnualLimits = aValue; }
    bool AlwaysShowTSPTab() const { return FAlwaysShowTSPTab; }
    void SetAlwaysShowTSPTab(bool aValue) { FAlwaysShowTSPTab = aValue; }
    TFEGLISummaryPremiumCalcs FEGLISummaryPremiumCalcs() const { return FFEGLISummaryPremiumCalcs; }
    void SetFEGLISummaryPremiumCalcs(TFEGLISummaryPremiumCalcs aValue) { FFEGLISummaryPremiumCalcs = aValue; }
    TFEGLIYearsDisplayMethod FEGLIYearDisplayMethod() const { return FFEGLIYearDisplayMethod; }
    void SetFEGLIYearDisplayMethod(TFEGLIYearsDisplayMethod aValue) { FFEGLIYearDisplayMethod = aValue; }
    bool PrintFEGLIPremium() const { return FPrintFEGLIPremium; }
    void SetPrintFEGLIPremium(bool aValue) { FPrintFEGLIPremium = aValue; }
    bool PrintFEGLIAccumPremium() const { return FPrintFEGLIAccumPremium; }
    void SetPrintFEGLIAccumPremium(bool aValue) { FPrintFEGLIAccumPremium = aValue; }
    bool PrintFEGLICoverage() const { return FPrintFEGLICoverage; }
    void SetPrintFEGLICoverage(bool aValue) { FPrintFEGLICoverage = aValue; }
    bool FEGLICustomDefineKeyYears() const { return FFEGLICustomDefineKeyYears; }
    void SetFEGLICustomDefineKeyYears(bool aValue) { FFEGLICustomDefineKeyYears = aValue; }
    bool FEGLIShowCurrentYear() const { return FFEGLIShowCurrentYear; }
    void SetFEGLIShowCurrentYear(bool aValue) { FFEGLIShowCurrentYear = aValue; }
    bool FEGLIShowAgesDivisibleBy() const { return FFEGLIShowAgesDivisibleBy; }
    void SetFEGLIShowAgesDivisibleBy(bool aValue) { FFEGLIShowAgesDivisibleBy = aValue; }
    int FEGLIAgesDivisibleBy() const { return FFEGLIAgesDivisibleBy; }
    void SetFEGLIAgesDivisibleBy(int aValue) { FFEGLIAgesDivisibleBy = aValue; }
    bool FEGLIShowYearsDivisibleBy() const { return FFEGLIShowYearsDivisibleBy; }
    void SetFEGLIShowYearsDivisibleBy(bool aValue) { FFEGLIShowYearsDivisibleBy = aValue; }
    int FEGLIYearsDivisibleBy() const { return FFEGLIYearsDivisibleBy; }
    void SetFEGLIYearsDivisibleBy(int aValue) { FFEGLIYearsDivisibleBy = aValue; }
    bool FEGLIShowAllYearsBetween() const { return FFEGLIShowAllYearsBetween; }
    void SetFEGLIShowAllYearsBetween(bool aValue) { FFEGLIShowAllYearsBetween = aValue; }
    int FEGLIAllYearsStartAge() const { return FFEGLIAllYearsStartAge; }
    void SetFEGLIAllYearsStartAge(int aValue) { FFEGLIAllYearsStartAge = aValue; }
    int FEGLIAllYearsEndAge() const { return FFEGLIAllYearsEndAge; }
    void SetFEGLIAllYearsEndAge(int aValue) { FFEGLIAllYearsEndAge = aValue; }
    bool FEGLIShowAgesNearRetire() const { return FFEGLIShowAgesNearRetire; }
    void SetFEGLIShowAgesNearRetire(bool aValue) { FFEGLIShowAgesNearRetire = aValue; }
    int FEGLIShowAgesBeforeRetire() const { return FFEGLIShowAgesBeforeRetire; }
    void SetFEGLIShowAgesBeforeRetire(int aValue) { FFEGLIShowAgesBeforeRetire = aValue; }
    int FEGLIShowAgesAfterRetire() const { return FFEGLIShowAgesAfterRetire; }
    void SetFEGLIShowAgesAfterRetire(int aValue) { FFEGLIShowAgesAfterRetire = aValue; }
    bool UseDefaultSettingsOnTSP() const { return FUseDefaultSettingsOnTSP; }
    void SetUseDefaultSettingsOnTSP(bool aValue) { FUseDefaultSettingsOnTSP = aValue; }
    TGridPrinterOrientation GridPageOrientation() const { return FGridPageOrientation; }
    void SetGridPageOrientation(TGridPrinterOrientation aValue) { FGridPageOrientation = aValue; }
    TFEGLIChartColorMethod FEGLIChartColors() const { return FFEGLIChartColors; }
    void SetFEGLIChartColors(TFEGLIChartColorMethod aValue) { FFEGLIChartColors = aValue; }
    TWindowState GraphWindowState() const { return FGraphWindowState; }
    void SetGraphWindowState(TWindowState aValue) { FGraphWindowState = aValue; }
    TPensionGraph GraphSelected() const { return FGraphSelected; }
    void SetGraphSelected(TPensionGraph aValue) { FGraphSelected = aValue; }
    bool ShowAllPlans() const { return FShowAllPlans; }
    void SetShowAllPlans(bool aValue) { FShowAllPlans = aValue; }
    bool ShowPlanCateogryColumn() const { return FShowPlanCateogryColumn; }
    void SetShowPlanCateogryColumn(bool aValue) { FShowPlanCateogryColumn = aValue; }
    // The plan and state filters of the plan catalogue; an entry that is no
    // number reads as 0.
    QList<int> ShowPlanIDS() const;
    void SetShowPlanIDS(const QList<int>& aValue);
    QList<int> ShowStateIDs() const;
    void SetShowStateIDs(const QList<int>& aValue);
    int DefaultPlanID() const { return FDefaultPlanID; }
    void SetDefaultPlanID(int aValue) { FDefaultPlanID = aValue; }
    int DefaultPlanTypeID() const { return FDefaultPlanTypeID; }
    void SetDefaultPlanTypeID(int aValue) { FDefaultPlanTypeID = aValue; }
    QStringList& GAPageOrder() { return FGAPageOrder; }
    const QStringList& GAPageOrder() const { return FGAPageOrder; }
    QStringList& GAVisibleGroups() { return FGAVisibleGroups; }
    const QStringList& GAVisibleGroups() const { return FGAVisibleGroups; }
    bool AppendPlanNameWithID() const { return FAppendPlanNameWithID; }
    void SetAppendPlanNameWithID(bool aValue) { FAppendPlanNameWithID = aValue; }
    TRetireChartIncomeDisplay RetirementYearsGridContents() const { return FRetirementYearsGridContents; }
    void SetRetirementYearsGridContents(TRetireChartIncomeDisplay aValue) { FRetirementYearsGridContents = aValue; }
    double TopTaxTierMinPercentIncome() const { return FTopTaxTierMinPercentIncome; }
    void SetTopTaxTierMinPercentIncome(double aValue) { FTopTaxTierMinPercentIncome = aValue; }
    bool ShowDetailAccum() const { return FShowDetailAccum; }
    void SetShowDetailAccum(bool aValue) { FShowDetailAccum = aValue; }
    bool ShowInterestClms() const { return FShowInterestClms; }
    void SetShowInterestClms(bool aValue) { FShowInterestClms = aValue; }
    TAccumPreRetireValueType AccumPreRetireValueType() const { return FAccumPreRetireValueType; }
    void SetAccumPreRetireValueType(TAccumPreRetireValueType aValue) { FAccumPreRetireValueType = aValue; }
    TGapReportVertLayout ReportVerticalLayout() const { return FReportVerticalLayout; }
    void SetReportVerticalLayout(TGapReportVertLayout aValue) { FReportVerticalLayout = aValue; }
    bool QG2COLAs() const { return FQG2COLAs; }
    void SetQG2COLAs(bool aValue) { FQG2COLAs = aValue; }
    TRetireSolutionsConfig& RetireSolutions() { return FRetireSolutions; }
    const TRetireSolutionsConfig& RetireSolutions() const { return FRetireSolutions; }
    bool RetireYearsGridShowYear() const { return FRetireYearsGridShowYear; }
    void SetRetireYearsGridShowYear(bool aValue) { FRetireYearsGridShowYear = aValue; }
    bool RetireYearsGridShowDate() const { return FRetireYearsGridShowDate; }
    void SetRetireYearsGridShowDate(bool aValue) { FRetireYearsGridShowDate = aValue; }
    TRetireYearsGridRowHeaderAgeConfig RetireYearsGridAgeOption() const { return FRetireYearsGridAgeOption; }
    void SetRetireYearsGridAgeOption(TRetireYearsGridRowHeaderAgeConfig aValue) { FRetireYearsGridAgeOption = aValue; }
    int RetireYearsGridAgeDecimals() const { return FRetireYearsGridAgeDecimals; }
    void SetRetireYearsGridAgeDecimals(int aValue) { FRetireYearsGridAgeDecimals = aValue; }
    bool RetireYearsChartsFullPage() const { return FRetireYearsChartsFullPage; }
    void SetRetireYearsChartsFullPage(bool aValue) { FRetireYearsChartsFullPage = aValue; }
    bool ShowIncomeInOneColumn() const { return FShowIncomeInOneColumn; }
    void SetShowIncomeInOneColumn(bool aValue) { FShowIncomeInOneColumn = aValue; }
    TShowSpecialExpenses ShowSpecialExpenses() const { return FShowSpecialExpenses; }
    void SetShowSpecialExpenses(TShowSpecialExpenses aValue) { FShowSpecialExpenses = aValue; }
    int GapCalcNavBarMaxVisibleGroups() const { return FGapCalcNavBarMaxVisibleGroups; }
    void SetGapCalcNavBarMaxVisibleGroups(int aValue) { FGapCalcNavBarMaxVisibleGroups = aValue; }
    bool GapAnalysisHideDisabledPages() const { return FGapAnalysisHideDisabledPages; }
    void SetGapAnalysisHideDisabledPages(bool aValue) { FGapAnalysisHideDisabledPages = aValue; }
    bool QuickGapDBAlwaysShowAddFundsYOSPrompts() const { return FQuickGapDBAlwaysShowAddFundsYOSPrompts; }
    void SetQuickGapDBAlwaysShowAddFundsYOSPrompts(bool aValue) { FQuickGapDBAlwaysShowAddFundsYOSPrompts = aValue; }
    bool QuickGapAlwaysShowCashActPayoutStartMethod() const { return FQuickGapAlwaysShowCashActPayoutStartMethod; }
    void SetQuickGapAlwaysShowCashActPayoutStartMethod(bool aValue)
    {
        FQuickGapAlwaysShowCashActPayoutStartMethod = aValue;
    }
    TLifeExpectDisplayOption LifeExpectDisplayOption() const { return FLifeExpectDisplayOption; }
    void SetLifeExpectDisplayOption(TLifeExpectDisplayOption aValue) { FLifeExpectDisplayOption = aValue; }
    bool DBOptionGridFullSize() const { return FDBOptionGridFullSize; }
    void SetDBOptionGridFullSize(bool aValue) { FDBOptionGridFullSize = aValue; }
    bool DBOptionGridAllowHSizing() const { return FDBOptionGridAllowHSizing; }
    void SetDBOptionGridAllowHSizing(bool aValue) { FDBOptionGridAllowHSizing = aValue; }
    int DBOptionGridHSizing() const { return FDBOptionGridHSizing; }
    void SetDBOptionGridHSizing(int aValue) { FDBOptionGridHSizing = aValue; }
    TAddSavingsFreq AddSavingsFreq() const { return FAddSavingsFreq; }
    void SetAddSavingsFreq(TAddSavingsFreq aValue) { FAddSavingsFreq = aValue; }
    const TRetirePayoutMethodSet& ActivePayoutMethods() const { return FActivePayoutMethods; }
    void SetActivePayoutMethods(const TRetirePayoutMethodSet& aValue) { FActivePayoutMethods = aValue; }
    TRetireActDistPriority& ActDist() { return FActDist; }
    const TRetireActDistPriority& ActDist() const { return FActDist; }
    bool RMDsFrom401kRoth() const { return FRMDsFrom401kRoth; }
    void SetRMDsFrom401kRoth(bool aValue) { FRMDsFrom401kRoth = aValue; }
    bool RMDsFromTSPRoth() const { return FRMDsFromTSPRoth; }
    void SetRMDsFromTSPRoth(bool aValue) { FRMDsFromTSPRoth = aValue; }
    TGapShortfallCalcMethod ShortfallCalcMethod() const { return FShortfallCalcMethod; }
    void SetShortfallCalcMethod(TGapShortfallCalcMethod aValue) { FShortfallCalcMethod = aValue; }
    // Not stored.
    bool DBGridShowAddSavings() const { return FDBGridShowAddSavings; }
    void SetDBGridShowAddSavings(bool aValue) { FDBGridShowAddSavings = aValue; }
    bool DBGridShowAddSavingsInMonths() const { return FDBGridShowAddSavingsInMonths; }
    void SetDBGridShowAddSavingsInMonths(bool aValue) { FDBGridShowAddSavingsInMonths = aValue; }
    TDBGridAddSavingsPosition DBGridAddSavingsPosition() const { return FDBGridAddSavingsPosition; }
    void SetDBGridAddSavingsPosition(TDBGridAddSavingsPosition aValue) { FDBGridAddSavingsPosition = aValue; }
    TPensionYOSMethod YOSMethod() const { return FYOSMethod; }
    void SetYOSMethod(TPensionYOSMethod aValue) { FYOSMethod = aValue; }

private:
    TConfigFields Fields();
    void SaveAnalysisWindows(TCustomIniFile& aINIFile) const;
    void LoadActDist(const TCustomIniFile& aINIFile);
    void SaveActDist(TCustomIniFile& aINIFile) const;

    TGenderMethod FPensionGenderMethod = gmGenderNeutral;
    bool FGapAnalysisUseLargeCalcIcons = false;
    bool FShowAllAnalysisPages = true;
    TPensionAnalysisWindows FAnalysisWindows;
    bool FOptionErrorOccurred = false;
    TOptionErrorAction FOptionErrorAction = oeaHideOption;
    TPensionMainReportOrder FMainReportOrder = pmroDataThenCalcs;
    TPensionReportCaption FReportCaption = prtGapAnalysis;
    bool FAllowSavingsSolutionsOneChartReport = false;
    bool FIndexAnnualLimits = true;
    bool FAlwaysShowTSPTab = true;
    TFEGLISummaryPremiumCalcs FFEGLISummaryPremiumCalcs = fspcDetail;
    TFEGLIYearsDisplayMethod FFEGLIYearDisplayMethod = fydmShowKeyYears;
    bool FPrintFEGLIPremium = false;
    bool FPrintFEGLIAccumPremium = false;
    bool FPrintFEGLICoverage = false;
    bool FFEGLICustomDefineKeyYears = false;
    bool FFEGLIShowCurrentYear = false;
    bool FFEGLIShowAgesDivisibleBy = true;
    int FFEGLIAgesDivisibleBy = 5;
    bool FFEGLIShowYearsDivisibleBy = false;
    int FFEGLIYearsDivisibleBy = 5;
    bool FFEGLIShowAllYearsBetween = true;
    int FFEGLIAllYearsStartAge = 55;
    int FFEGLIAllYearsEndAge = 65;
    bool FFEGLIShowAgesNearRetire = true;
    int FFEGLIShowAgesBeforeRetire = 5;
    int FFEGLIShowAgesAfterRetire = 2;
    bool FUseDefaultSettingsOnTSP = true;
    TGridPrinterOrientation FGridPageOrientation = gpoPortrait;
    TFEGLIChartColorMethod FFEGLIChartColors = fccmReportTheme;
    TWindowState FGraphWindowState = wsNormal;
    TPensionGraph FGraphSelected = pgPrimary;
    bool FShowAllPlans = true;
    bool FShowPlanCateogryColumn = false;
    QStringList FShowPlanIDS;
    QStringList FShowStateIDs{QStringLiteral("0"), QStringLiteral("100")};
    int FDefaultPlanID = 156;
    int FDefaultPlanTypeID = 2;   // the 401(k) fund type
    QStringList FGAPageOrder;
    QStringList FGAVisibleGroups;
    bool FAppendPlanNameWithID = false;
    TRetireChartIncomeDisplay FRetirementYearsGridContents = rccByAct;
    double FTopTaxTierMinPercentIncome = 2.0;
    bool FShowDetailAccum = false;
    bool FShowInterestClms = false;
    TAccumPreRetireValueType FAccumPreRetireValueType = aprvtAnnualized;
    TGapReportVertLayout FReportVerticalLayout = grvlNormal;
    bool FQG2COLAs = false;
    TRetireSolutionsConfig FRetireSolutions;
    bool FRetireYearsGridShowYear = true;
    bool FRetireYearsGridShowDate = true;
    TRetireYearsGridRowHeaderAgeConfig FRetireYearsGridAgeOption = ryghacClientOnly;
    int FRetireYearsGridAgeDecimals = 0;
    bool FRetireYearsChartsFullPage = false;
    bool FShowIncomeInOneColumn = false;
    TShowSpecialExpenses FShowSpecialExpenses = sseInIneed;
    int FGapCalcNavBarMaxVisibleGroups = -1;
    bool FGapAnalysisHideDisabledPages = true;
    bool FQuickGapDBAlwaysShowAddFundsYOSPrompts = false;
    bool FQuickGapAlwaysShowCashActPayoutStartMethod = false;
    TLifeExpectDisplayOption FLifeExpectDisplayOption = ledoLifeExpectAge;
    bool FDBOptionGridFullSize = false;
    bool FDBOptionGridAllowHSizing = false;
    int FDBOptionGridHSizing = 0;
    TAddSavingsFreq FAddSavingsFreq = asfMonthly;
    TRetirePayoutMethodSet FActivePayoutMethods;
    TRetireActDistPriority FActDist;
    bool FRMDsFrom401kRoth = false;
    bool FRMDsFromTSPRoth = false;
    TGapShortfallCalcMethod FShortfallCalcMethod = gscmPercentFunded;
    bool FDBGridShowAddSavings = false;
    bool FDBGridShowAddSavingsInMonths = false;
    TDBGridAddSavingsPosition FDBGridAddSavingsPosition = aspBeforeValues;
    TPensionYOSMethod FYOSMethod = pymStandard;
};
