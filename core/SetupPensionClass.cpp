#include "core/SetupPensionClass.h"

#include "core/ConfigFields.h"
#include "core/DBCalcPageClasses.h"
#include "core/NumberedSections.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "platform/trace/Trace.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

constinit const std::array<QLatin1String, 5> PensionReportCaptionText = {
    "Gap Analysis Report"_L1, "Pension Report"_L1, "Retirement Planning Report"_L1, "Federal Benefit Analysis"_L1,
    "Retirement Income Plan"_L1};
constinit const std::array<QLatin1String, 3> GapReportVertLayoutText = {"Normal"_L1, "Tight"_L1, "Very Tight"_L1};
constinit const std::array<QLatin1String, 2> DBGridAddSavingsPositionText = {"Left of Values"_L1, "Right of Values"_L1};
constinit const std::array<QLatin1String, 3> ShowSpecialExpensesText = {"Include with Need"_L1, "Single Column"_L1,
                                                                        "Column per Expense"_L1};
constinit const std::array<QLatin1String, 10> RetireSavingsSolutionText = {
    "Cost of Waiting Before Increasing Savings"_L1,
    "Options for the Retirement Plan"_L1,
    "Retirement Plan's Rate of Return Before Retirement"_L1,
    "Retirement Plan's Rate of Return During Retirement"_L1,
    "Retirement Ages"_L1,
    "Changes in Income Level"_L1,
    "Life Expectancies"_L1,
    "Inflation"_L1,
    "Rate of Return on Additional Savings Before Retirement"_L1,
    "Rate of Return on Additional Savings During Retirement"_L1};

namespace {

const QString SectionPension = u"Pension"_s;
const QString SectionPensionConfig = u"PENSION_CONFIG"_s;
const QString SectionQuickGapTabVisible = u"QuickGapTabVisible"_s;
const QString SectionUpFront = u"Gap Calc Form-Up Front"_s;
const QString SectionAdvancedCalc = u"AdvanedCalc"_s;
const QString SectionSortOrder = u"Pension Analysis Sort Order"_s;
const QString SectionPageOrder = u"Gap Analysis Page Order"_s;
const QString SectionVisibleGroups = u"Gap Analysis Calc Nav Bar Visible Groups"_s;
const QString SectionRetireYears = u"RetireYearsReport"_s;
const QString SectionExcludedPayout = u"ExcludedRetirePayoutMethods"_s;
const QString SectionSolutions = u"RetireSolutions_PrintChart"_s;
const QString SectionTaxNeutralPriority = u"GapTaxNeutralActDistPriority"_s;
const QString SectionTaxNeutralPayout = u"GapTaxNeutralDistPayoutMethod"_s;
const QString SectionTaxWisePriority = u"GapTaxWiseActDistPriority_"_s;
const QString SectionTaxWiseAllowed = u"GapTaxWiseActDistAllowed_"_s;
const QString KeyCount = u"Count"_s;

QString ItemKey(int aIndex)
{
    return u"Item_"_s + QString::number(aIndex);
}

// A comma list as the settings text keeps it.
QStringList FromCommaText(const QString& aText)
{
    if (aText.trimmed().isEmpty())
        return {};
    QStringList items = aText.split(QLatin1Char(','));
    for (QString& item : items)
        item = item.trimmed();
    return items;
}

QList<int> ToIntegers(const QStringList& aItems)
{
    QList<int> values;
    for (const QString& item : aItems)
        values << StrToIntDef(item, 0);
    return values;
}

QStringList FromIntegers(const QList<int>& aValues)
{
    QStringList items;
    for (int v : aValues)
        items << QString::number(v);
    return items;
}

}   // namespace

// ---------------------------------------------------------------------------

TPensionAnalysisWindow::TPensionAnalysisWindow(const QString& aClassPageName, const QString& aName,
                                               bool aShowInQuickGap, bool aDefaultVisibleInQuickGap, int aSortOrder)
    : FClassPageName(aClassPageName), FName(aName), FShowInQuickGap(aShowInQuickGap), FSortOrder(aSortOrder),
      FDefaultVisibleInQuickGap(aDefaultVisibleInQuickGap)
{}

bool TPensionAnalysisWindow::Visible() const
{
    const TDBCalcPageClass* page = GetDBCalcFormClasses().GetByClassName(FClassPageName);
    return page && page->ClassPageVisible();
}

bool TPensionAnalysisWindow::IsDebug() const
{
    const TDBCalcPageClass* page = GetDBCalcFormClasses().GetByClassName(FClassPageName);
    return page && page->DebugPage;
}

void TPensionAnalysisWindow::Assign(const TPensionAnalysisWindow& aSource)
{
    FClassPageName = aSource.FClassPageName;
    FName = aSource.FName;
    FShowInQuickGap = aSource.FShowInQuickGap;
    FSortOrder = aSource.FSortOrder;
    FAdvancedCalc = aSource.FAdvancedCalc;
    FDefaultVisibleInQuickGap = aSource.FDefaultVisibleInQuickGap;
}

TPensionAnalysisWindow& TPensionAnalysisWindows::Add(const QString& aClassPageName, const QString& aName,
                                                     bool aShowInQuickGap, bool aDefaultVisibleInQuickGap,
                                                     int aSortOrder)
{
    FItems.push_back(std::make_unique<TPensionAnalysisWindow>(aClassPageName, aName, aShowInQuickGap,
                                                              aDefaultVisibleInQuickGap, aSortOrder));
    TPensionAnalysisWindow& added = *FItems.back();
    UpdateOrder();
    return added;
}

void TPensionAnalysisWindows::Assign(const TPensionAnalysisWindows& aSource)
{
    for (const auto& w : aSource.FItems)
        Add(w->ClassPageName(), w->Name(), w->ShowInQuickGap(), w->DefaultVisibleInQuickGap(), w->SortOrder());
}

TPensionAnalysisWindow* TPensionAnalysisWindows::GetByName(const QString& aName) const
{
    for (const auto& w : FItems)
        if (w->Name().compare(aName, Qt::CaseInsensitive) == 0)
            return w.get();
    return nullptr;
}

TPensionAnalysisWindow* TPensionAnalysisWindows::GetByClassName(const QString& aClassName) const
{
    for (const auto& w : FItems)
        if (w->ClassPageName().compare(aClassName, Qt::CaseInsensitive) == 0)
            return w.get();
    return nullptr;
}

void TPensionAnalysisWindows::UpdateOrder()
{
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
        if (a->ShowInQuickGap() != b->ShowInQuickGap())
            return a->ShowInQuickGap();
        return a->SortOrder() < b->SortOrder();
    });
    for (std::size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->SetSortOrder(static_cast<int>(i));
}

// ---------------------------------------------------------------------------

TRetireSolutionsConfig::TRetireSolutionsConfig()
{
    FPrint.fill(true);
}

bool TRetireSolutionsConfig::GetPrintConfigOption(TRetireSavingsSolution aSolution) const
{
    return FPrint.at(static_cast<std::size_t>(aSolution));
}

void TRetireSolutionsConfig::SetPrintConfigOption(TRetireSavingsSolution aSolution, bool aValue)
{
    FPrint.at(static_cast<std::size_t>(aSolution)) = aValue;
}

void TRetireSolutionsConfig::LoadSettings(const TCustomIniFile& aINIFile)
{
    for (std::size_t i = 0; i < FPrint.size(); ++i)
        FPrint[i] = aINIFile.ReadBool(SectionSolutions, RetireSavingsSolutionText[i], true);
}

void TRetireSolutionsConfig::SaveSettings(TCustomIniFile& aINIFile) const
{
    for (std::size_t i = 0; i < FPrint.size(); ++i)
        aINIFile.WriteBool(SectionSolutions, RetireSavingsSolutionText[i], FPrint[i]);
}

// ---------------------------------------------------------------------------

TPensionConfig::TPensionConfig(TMemIniFile* aIF) : TBaseConfig(aIF)
{
    for (int m = 0; m <= RetirePayoutMethodHigh; ++m)
        FActivePayoutMethods.Include(static_cast<TRetirePayoutMethod>(m));
    FYOSMethod = pymStandard;
    UpdateAnalysisWindows(FAnalysisWindows);
}

TPensionConfig::~TPensionConfig() = default;

void TPensionConfig::UpdateAnalysisWindows(TPensionAnalysisWindows& aWindows)
{
    UpdateAnalysisWindows(aWindows, GetDBCalcFormClasses());
}

void TPensionConfig::UpdateAnalysisWindows(TPensionAnalysisWindows& aWindows,
                                           const TfrmDBCalcBaseFrameClasses& aClasses)
{
    aWindows.Clear();
    for (int i = 0; i < aClasses.Count(); ++i)
    {
        const TDBCalcPageClass& page = aClasses[i];
        aWindows.Add(page.ClassName, page.PageName, true, page.DefaultVisibleInQuickGap, page.PageOrder);
    }
}

TRetirePayoutMethodSet TPensionConfig::GetAvailablePayoutMethods(const TRetirePayoutMethodSet& aLeaveOut) const
{
    const TRetirePayoutMethodSet leaveOut = ExcludedPayoutMethods() + aLeaveOut;
    TRetirePayoutMethodSet result = FActivePayoutMethods - leaveOut;
    if (result.IsEmpty())
        for (int m = 0; m <= RetirePayoutMethodHigh; ++m)
            if (!leaveOut.Contains(static_cast<TRetirePayoutMethod>(m)))
                result.Include(static_cast<TRetirePayoutMethod>(m));
    return result;
}

QList<int> TPensionConfig::ShowPlanIDS() const
{
    return ToIntegers(FShowPlanIDS);
}

void TPensionConfig::SetShowPlanIDS(const QList<int>& aValue)
{
    FShowPlanIDS = FromIntegers(aValue);
}

QList<int> TPensionConfig::ShowStateIDs() const
{
    return ToIntegers(FShowStateIDs);
}

void TPensionConfig::SetShowStateIDs(const QList<int>& aValue)
{
    FShowStateIDs = FromIntegers(aValue);
}

// Every plain key of the gap settings, in the order it is written; the
// analysis windows, page order, groups, payout methods and distribution
// orders keep their places as fields of their own.
TConfigFields TPensionConfig::Fields()
{
    const QString& p = SectionPension;
    const QString& c = SectionPensionConfig;
    const QString& y = SectionRetireYears;
    // The one flag of earlier versions is the default of its three successors.
    const auto printCharts = [p](const TCustomIniFile& aINIFile) {
        return aINIFile.ReadBool(p, u"PrintFEGLICharts"_s, false);
    };
    return {
        {p, u"PensionGenderMethod"_s, FPensionGenderMethod, gmGenderNeutral, 1},
        {p, u"GapAnalysisUseLargeCalcIcons"_s, FGapAnalysisUseLargeCalcIcons, false},
        {p, u"Show All Analysis"_s, FShowAllAnalysisPages, true},
        TConfigField::Custom(SectionQuickGapTabVisible, QString(), {},
                             [this](TCustomIniFile& aINIFile) { SaveAnalysisWindows(aINIFile); }),
        {p, u"OptionErrorAction"_s, FOptionErrorAction, oeaHideOption, 1},
        {p, u"MainReportOrder"_s, FMainReportOrder, pmroDataThenCalcs, 1},
        {p, u"ReportTitle"_s, FReportCaption, prtGapAnalysis, 4},
        {p, u"AllowSavingsSolutionsOneChartReport"_s, FAllowSavingsSolutionsOneChartReport, false},
        {p, u"IndexAnnualLimits"_s, FIndexAnnualLimits, true},
        {p, u"AlwaysShowTSPTab"_s, FAlwaysShowTSPTab, true},
        {p, u"FEGLISummaryPremiumCalcs"_s, FFEGLISummaryPremiumCalcs, fspcDetail, 1},
        {p, u"FEGLIYearDisplayMethod"_s, FFEGLIYearDisplayMethod, fydmShowKeyYears, 2},
        {p, u"PrintFEGLIPremium"_s, FPrintFEGLIPremium, printCharts},
        {p, u"PrintFEGLIAccumPremium"_s, FPrintFEGLIAccumPremium, printCharts},
        {p, u"PrintFEGLICoverage"_s, FPrintFEGLICoverage, printCharts},
        {p, u"FEGLICustomDefineKeyYears"_s, FFEGLICustomDefineKeyYears, false},
        {p, u"FEGLIShowCurrentYear"_s, FFEGLIShowCurrentYear, false},
        {p, u"FEGLIShowAgesDivisibleBy"_s, FFEGLIShowAgesDivisibleBy, true},
        {p, u"FEGLIAgesDivisibleBy"_s, FFEGLIAgesDivisibleBy, 5},
        {p, u"FEGLIShowYearsDivisibleBy"_s, FFEGLIShowYearsDivisibleBy, false},
        {p, u"FEGLIYearsDivisibleBy"_s, FFEGLIYearsDivisibleBy, 5},
        {p, u"FEGLIShowAllYearsBetween"_s, FFEGLIShowAllYearsBetween, true},
        {p, u"FEGLIAllYearsStartAge"_s, FFEGLIAllYearsStartAge, 55},
        {p, u"FEGLIAllYearsEndAge"_s, FFEGLIAllYearsEndAge, 65},
        {p, u"FEGLIShowAgesNearRetire"_s, FFEGLIShowAgesNearRetire, true},
        {p, u"FEGLIShowAgesBeforeRetire"_s, FFEGLIShowAgesBeforeRetire, 5},
        {p, u"FEGLIShowAgesAfterRetire"_s, FFEGLIShowAgesAfterRetire, 2},
        {p, u"UseDefaultValuesOnTSP"_s, FUseDefaultSettingsOnTSP, true},
        {p, u"GridPageOrientation"_s, FGridPageOrientation, gpoPortrait, 2},
        {p, u"FEGLIChartColors"_s, FFEGLIChartColors, fccmReportTheme, 1},
        {p, u"GraphWindowState"_s, FGraphWindowState, wsNormal, 2},
        {p, u"GraphSelected"_s, FGraphSelected, pgPrimary, 2},
        {p, u"ShowAllPlans"_s, FShowAllPlans, true},
        {p, u"howPlanCateogryColumn"_s, FShowPlanCateogryColumn, false},
        TConfigField::Custom(
            p, u"ShowPlanIDS"_s,
            [this, p](const TCustomIniFile& aINIFile) {
                FShowPlanIDS = FromCommaText(aINIFile.ReadString(p, u"ShowPlanIDS"_s, QString()));
            },
            [this, p](TCustomIniFile& aINIFile) {
                aINIFile.WriteString(p, u"ShowPlanIDS"_s, FShowPlanIDS.join(QLatin1Char(',')));
            }),
        TConfigField::Custom(
            p, u"ShowStateIDs"_s,
            [this, p](const TCustomIniFile& aINIFile) {
                FShowStateIDs = aINIFile.ValueExists(p, u"ShowStateIDs"_s)
                                    ? FromCommaText(aINIFile.ReadString(p, u"ShowStateIDs"_s, QString()))
                                    : QStringList{u"0"_s, u"100"_s};
            },
            [this, p](TCustomIniFile& aINIFile) {
                aINIFile.WriteString(p, u"ShowStateIDs"_s, FShowStateIDs.join(QLatin1Char(',')));
            }),
        {p, u"DefaultPlanID"_s, FDefaultPlanID, 156},
        {p, u"DefaultPlanTypeID"_s, FDefaultPlanTypeID, 2},
        TConfigField::Custom(
            SectionPageOrder, QString(),
            [this](const TCustomIniFile& aINIFile) { aINIFile.ReadSection(SectionPageOrder, FGAPageOrder); },
            [this](TCustomIniFile& aINIFile) {
                aINIFile.EraseSection(SectionPageOrder);
                for (int i = 0; i < FGAPageOrder.size(); ++i)
                    aINIFile.WriteInteger(SectionPageOrder, FGAPageOrder[i], i);
            }),
        TConfigField::Custom(
            SectionVisibleGroups, QString(),
            [this](const TCustomIniFile& aINIFile) { aINIFile.ReadSection(SectionVisibleGroups, FGAVisibleGroups); },
            [this](TCustomIniFile& aINIFile) {
                aINIFile.EraseSection(SectionVisibleGroups);
                for (const QString& group : FGAVisibleGroups)
                    aINIFile.WriteInteger(SectionVisibleGroups, group, 0);
            }),
        {p, u"AppendPlanNameWithID"_s, FAppendPlanNameWithID, false},
        {p, u"RetirementYearsDisplayMode"_s, FRetirementYearsGridContents, rccByAct, 1},
        {c, u"ShowAccumBalanceDetail"_s, FShowDetailAccum, false},
        {c, u"ShowInterestColumns"_s, FShowInterestClms, false},
        {c, u"AccumDisplayMethod"_s, FAccumPreRetireValueType, aprvtAnnualized, 1},
        {c, u"ReportVertLayout"_s, FReportVerticalLayout, grvlNormal, 2},
        {c, u"QuickGap2COLAS"_s, FQG2COLAs, false},
        TConfigField::Custom(
            SectionSolutions, QString(),
            [this](const TCustomIniFile& aINIFile) { FRetireSolutions.LoadSettings(aINIFile); },
            [this](TCustomIniFile& aINIFile) { FRetireSolutions.SaveSettings(aINIFile); }),
        {y, u"ShowYearColumn"_s, FRetireYearsGridShowYear, true},
        {y, u"ShowDate"_s, FRetireYearsGridShowDate, true},
        {y, u"AgeOption"_s, FRetireYearsGridAgeOption, ryghacClientOnly, 3},
        {y, u"AgeDecimals"_s, FRetireYearsGridAgeDecimals, 0},
        {p, u"RetireYearsChartsFullPage"_s, FRetireYearsChartsFullPage, false},
        {p, u"ShowIncomeInOneColumn"_s, FShowIncomeInOneColumn, false},
        {p, u"ShowSpecialExpenses"_s, FShowSpecialExpenses, sseInIneed, 2},
        {p, u"GapCalcNavBarMaxVisibleGroups"_s, FGapCalcNavBarMaxVisibleGroups, -1},
        {p, u"GapAnalysisHideDisabledPages"_s, FGapAnalysisHideDisabledPages, true},
        {p, u"QuickGapDBAlwaysShowAddFundsYOSPrompts"_s, FQuickGapDBAlwaysShowAddFundsYOSPrompts, false},
        {p, u"QuickGapAlwaysShowCashActPayoutStartMethod"_s, FQuickGapAlwaysShowCashActPayoutStartMethod, false},
        {p, u"LifeExpectDisplayOption"_s, FLifeExpectDisplayOption, ledoLifeExpectAge, 1},
        {p, u"DBOptionGridFullSize"_s, FDBOptionGridFullSize, false},
        {p, u"FDBOptionGridAllowHSizing"_s, FDBOptionGridAllowHSizing, false},
        {p, u"FDBOptionGridHSizing"_s, FDBOptionGridHSizing, 0},
        {p, u"AddSavingsFreq"_s, FAddSavingsFreq, asfMonthly, 1},
        TConfigField::Custom(
            SectionExcludedPayout, QString(),
            [this](const TCustomIniFile& aINIFile) {
                FActivePayoutMethods.Clear();
                for (int m = 0; m <= RetirePayoutMethodHigh; ++m)
                    if (!aINIFile.ValueExists(SectionExcludedPayout, QString::number(m)))
                        FActivePayoutMethods.Include(static_cast<TRetirePayoutMethod>(m));
            },
            [this](TCustomIniFile& aINIFile) {
                aINIFile.EraseSection(SectionExcludedPayout);
                for (int m = 0; m <= RetirePayoutMethodHigh; ++m)
                    if (!FActivePayoutMethods.Contains(static_cast<TRetirePayoutMethod>(m)))
                        aINIFile.WriteString(SectionExcludedPayout, QString::number(m), u"0"_s);
            }),
        TConfigField::Custom(
            SectionTaxNeutralPriority, QString(), [this](const TCustomIniFile& aINIFile) { LoadActDist(aINIFile); },
            [this](TCustomIniFile& aINIFile) { SaveActDist(aINIFile); }),
        {p, u"RMDsFrom401kRoth"_s, FRMDsFrom401kRoth, false},
        {p, u"RMDsFromTSPRoth"_s, FRMDsFromTSPRoth, false},
        {p, u"ShortfallCalcMethod"_s, FShortfallCalcMethod, gscmPercentFunded, 1},
    };
}

void TPensionConfig::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(u"TPensionConfig.LoadSettings"_s);
    TBaseConfig::LoadSettings(aINIFile);
    Fields().Load(aINIFile);

    for (int i = 0; i < FAnalysisWindows.Count(); ++i)
    {
        TPensionAnalysisWindow& w = FAnalysisWindows[i];
        // The section of earlier versions wins while it is there; the
        // next save drops it.
        const QString& showSection =
            aINIFile.ValueExists(SectionUpFront, w.Name()) ? SectionUpFront : SectionQuickGapTabVisible;
        w.SetShowInQuickGap(aINIFile.ReadBool(showSection, w.Name(), w.DefaultVisibleInQuickGap()));
        w.SetAdvancedCalc(aINIFile.ReadBool(SectionAdvancedCalc, w.Name(), w.AdvancedCalc()));
        w.SetSortOrder(aINIFile.ReadInteger(SectionSortOrder, w.Name(), w.SortOrder()));
    }
    if (aINIFile.ValueExists(SectionPension, u"InitialAnalysisPage"_s))
    {
        if (TPensionAnalysisWindow* w =
                FAnalysisWindows.GetByName(aINIFile.ReadString(SectionPension, u"InitialAnalysisPage"_s, QString())))
            w->SetSortOrder(-1);
        aINIFile.DeleteKey(SectionPension, u"InitialAnalysisPage"_s);
        try
        {
            aINIFile.UpdateFile();
        }
        catch (const std::exception&)
        {
            if (TracingOn)
                TTrace::Instance().Send(u"Unable to update INI File while loading Pension File Settings"_s);
        }
    }
    FAnalysisWindows.UpdateOrder();

    FOptionErrorOccurred = false;
    FTopTaxTierMinPercentIncome = 2.0;
    // The key of earlier versions held another meaning; it goes.
    aINIFile.DeleteKey(SectionPension, u"RetirementYearsGridContents"_s);
}

void TPensionConfig::LoadActDist(const TCustomIniFile& aINIFile)
{
    // Tax-neutral account order: the stored items are appended to what the
    // list holds; an empty list gets the default order.
    TTaxNeutralDistPriroties& priorities = FActDist.TaxNeutral().Priorities();
    if (aINIFile.ValueExists(SectionTaxNeutralPriority, KeyCount))
    {
        const int count = ReadBoundedCount(aINIFile, SectionTaxNeutralPriority, KeyCount, ciKeys);
        for (int i = 0; i < count; ++i)
        {
            const int v = aINIFile.ReadInteger(SectionTaxNeutralPriority, ItemKey(i), -1);
            if (v >= 0 && v <= RetireTaxNeutralDistPriorityHigh)
                priorities.Add(static_cast<TRetireTaxNeutralDistPriority>(v));
        }
    }
    if (priorities.Count() == 0)
        priorities.AddDefaultItems();

    // Payout-method order: item i moves to position i. The last method is
    // not stored; it falls into place.
    TRetirePayoutMethods& methods = FActDist.TaxNeutral().PayoutMethodPriority();
    const int methodCount = aINIFile.ReadInteger(SectionTaxNeutralPayout, KeyCount, 0);
    for (int i = 0; i < methodCount && i < methods.Count(); ++i)
    {
        const int v = aINIFile.ReadInteger(SectionTaxNeutralPayout, ItemKey(i), -1);
        if (v < 0 || v > RetirePayoutMethodHigh)
            continue;
        const int at = methods.IndexOf(static_cast<TRetirePayoutMethod>(v));
        if (at >= 0 && at != i)
            methods.Move(at, i);
    }

    TTaxWiseBaseActTypeDistOrder& config = FActDist.TaxWise().ActTypeConfig();
    for (int l = 0; l < TTaxWiseBaseActTypeDistOrder::PriorityCount; ++l)
    {
        const auto method = static_cast<TTaxWiseDistPrioirtyMethod>(l);
        TTaxWiseDistPriorities& priority = config.GetPriority(method);
        const QString prioritySection = SectionTaxWisePriority + QString::number(l);
        const int count = ReadBoundedCount(aINIFile, prioritySection, KeyCount, ciKeys, priority.Count());
        int j = 0;
        for (int i = 0; i < count && j < priority.Count(); ++i)
        {
            const int v = aINIFile.ReadInteger(prioritySection, ItemKey(i), -1);
            if (v < 0 || v > RetireTaxWiseDistPriorityHigh)
                continue;
            const int at = priority.IndexOf(static_cast<TRetireTaxWiseDistPriority>(v));
            if (at >= 0 && at != j)
                priority.Move(at, j);
            ++j;
        }

        TTaxWiseDistPriorities& allowed = config.GetAllowDist(method);
        const QString allowedSection = SectionTaxWiseAllowed + QString::number(l);
        allowed.Clear();
        if (aINIFile.SectionExists(allowedSection))
        {
            const int allowedCount = ReadBoundedCount(aINIFile, allowedSection, KeyCount, ciKeys);
            for (int i = 0; i < allowedCount; ++i)
            {
                const int v = aINIFile.ReadInteger(allowedSection, ItemKey(i), -1);
                if (v >= 0 && v <= RetireTaxWiseDistPriorityHigh)
                    allowed.Append(static_cast<TRetireTaxWiseDistPriority>(v));
            }
        }
        else
            for (int v = 0; v <= RetireTaxWiseDistPriorityHigh; ++v)
                allowed.Append(static_cast<TRetireTaxWiseDistPriority>(v));
    }
}

void TPensionConfig::SaveSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::SaveSettings(aINIFile);
    Fields().Save(aINIFile);
}

void TPensionConfig::SaveAnalysisWindows(TCustomIniFile& aINIFile) const
{
    aINIFile.EraseSection(SectionUpFront);
    for (int i = 0; i < FAnalysisWindows.Count(); ++i)
    {
        const TPensionAnalysisWindow& w = FAnalysisWindows[i];
        aINIFile.WriteBool(SectionQuickGapTabVisible, w.Name(), w.ShowInQuickGap());
        aINIFile.WriteBool(SectionAdvancedCalc, w.Name(), w.AdvancedCalc());
        aINIFile.WriteInteger(SectionSortOrder, w.Name(), w.SortOrder());
    }
}

void TPensionConfig::SaveActDist(TCustomIniFile& aINIFile) const
{
    const TTaxNeutralDistPriroties& priorities = FActDist.TaxNeutral().Priorities();
    aINIFile.WriteInteger(SectionTaxNeutralPriority, KeyCount, priorities.Count());
    for (int i = 0; i < priorities.Count(); ++i)
        aINIFile.WriteInteger(SectionTaxNeutralPriority, ItemKey(i), priorities[i]);

    // The count leaves the last method out: it falls into place on loading.
    const TRetirePayoutMethods& methods = FActDist.TaxNeutral().PayoutMethodPriority();
    aINIFile.WriteInteger(SectionTaxNeutralPayout, KeyCount, methods.Count() - 1);
    for (int i = 0; i < methods.Count(); ++i)
        aINIFile.WriteInteger(SectionTaxNeutralPayout, ItemKey(i), methods[i]);

    const TTaxWiseBaseActTypeDistOrder& config = FActDist.TaxWise().ActTypeConfig();
    for (int l = 0; l < TTaxWiseBaseActTypeDistOrder::PriorityCount; ++l)
    {
        const auto method = static_cast<TTaxWiseDistPrioirtyMethod>(l);
        const TTaxWiseDistPriorities& priority = config.GetPriority(method);
        const QString prioritySection = SectionTaxWisePriority + QString::number(l);
        aINIFile.EraseSection(prioritySection);
        aINIFile.WriteInteger(prioritySection, KeyCount, priority.Count());
        for (int i = 0; i < priority.Count(); ++i)
            aINIFile.WriteInteger(prioritySection, ItemKey(i), priority[i]);

        const TTaxWiseDistPriorities& allowed = config.GetAllowDist(method);
        const QString allowedSection = SectionTaxWiseAllowed + QString::number(l);
        aINIFile.WriteInteger(allowedSection, KeyCount, allowed.Count());
        for (int i = 0; i < allowed.Count(); ++i)
            aINIFile.WriteInteger(allowedSection, ItemKey(i), allowed[i]);
    }
}
