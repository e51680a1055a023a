#include "core/SetupPensionClass.h"

#include "core/DBCalcPageClasses.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "platform/trace/Trace.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

constinit const std::array<QLatin1String, 5> PensionReportCaptionText = {
    "Gap Analysis Report"_L1, "Pension Report"_L1, "Retirement Planning Report"_L1, "Federal Benefit Analysis"_L1,
    "Retirement Income Plan"_L1};
constinit const std::array<QLatin1String, 3> GapReportVertLayoutText = {"Normal"_L1, "Tight"_L1, "Very Tight"_L1};
constinit const std::array<QLatin1String, 2> DBGridAddSavingsPositionText = {"Left of Values"_L1,
                                                                             "Right of Values"_L1};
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

// An enumeration stored as its ordinal; a value outside 0..aHigh (taken
// as unsigned) becomes aDefault, as does a missing one.
template <typename E>
E ReadEnum(const TMemIniFile& aINIFile, const QString& aSection, const QString& aKey, E aDefault, int aHigh)
{
    const int value = aINIFile.ReadInteger(aSection, aKey, static_cast<int>(aDefault));
    return static_cast<unsigned>(value) > static_cast<unsigned>(aHigh) ? aDefault : static_cast<E>(value);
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

}  // namespace

// ---------------------------------------------------------------------------

TPensionAnalysisWindow::TPensionAnalysisWindow(const QString& aClassPageName, const QString& aName,
                                               bool aShowInQuickGap, bool aDefaultVisibleInQuickGap, int aSortOrder)
    : FClassPageName(aClassPageName),
      FName(aName),
      FShowInQuickGap(aShowInQuickGap),
      FSortOrder(aSortOrder),
      FDefaultVisibleInQuickGap(aDefaultVisibleInQuickGap)
{
}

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

void TRetireSolutionsConfig::LoadSettings(const TMemIniFile& aINIFile)
{
    for (std::size_t i = 0; i < FPrint.size(); ++i)
        FPrint[i] = aINIFile.ReadBool(SectionSolutions, RetireSavingsSolutionText[i], true);
}

void TRetireSolutionsConfig::SaveSettings(TMemIniFile& aINIFile) const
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

void TPensionConfig::LoadSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::LoadSettings(aINIFile);
    try
    {
        const TMemIniFile& ini = aINIFile;
        FPensionGenderMethod = ReadEnum(ini, SectionPension, u"PensionGenderMethod"_s, gmGenderNeutral, 1);
        FGapAnalysisUseLargeCalcIcons = ini.ReadBool(SectionPension, u"GapAnalysisUseLargeCalcIcons"_s, false);
        FShowAllAnalysisPages = ini.ReadBool(SectionPension, u"Show All Analysis"_s, true);

        for (int i = 0; i < FAnalysisWindows.Count(); ++i)
        {
            TPensionAnalysisWindow& w = FAnalysisWindows[i];
            // The section of earlier versions wins while it is there; the
            // next save drops it.
            const QString& showSection =
                ini.ValueExists(SectionUpFront, w.Name()) ? SectionUpFront : SectionQuickGapTabVisible;
            w.SetShowInQuickGap(ini.ReadBool(showSection, w.Name(), w.DefaultVisibleInQuickGap()));
            w.SetAdvancedCalc(ini.ReadBool(SectionAdvancedCalc, w.Name(), w.AdvancedCalc()));
            w.SetSortOrder(ini.ReadInteger(SectionSortOrder, w.Name(), w.SortOrder()));
        }
        if (ini.ValueExists(SectionPension, u"InitialAnalysisPage"_s))
        {
            if (TPensionAnalysisWindow* w =
                    FAnalysisWindows.GetByName(ini.ReadString(SectionPension, u"InitialAnalysisPage"_s, QString())))
                w->SetSortOrder(-1);
            aINIFile.DeleteKey(SectionPension, u"InitialAnalysisPage"_s);
            try
            {
                aINIFile.UpdateFile();
            }
            catch (const std::exception&)
            {
                if (TracingOn)
                    TTrace::Instance().Send(
                        u"Unable to update INI File while loading Pension File Settings"_s);
            }
        }
        FAnalysisWindows.UpdateOrder();

        FOptionErrorOccurred = false;
        FOptionErrorAction = ReadEnum(ini, SectionPension, u"OptionErrorAction"_s, oeaHideOption, 1);
        FMainReportOrder = ReadEnum(ini, SectionPension, u"MainReportOrder"_s, pmroDataThenCalcs, 1);
        FReportCaption = ReadEnum(ini, SectionPension, u"ReportTitle"_s, prtGapAnalysis, 4);
        FAllowSavingsSolutionsOneChartReport =
            ini.ReadBool(SectionPension, u"AllowSavingsSolutionsOneChartReport"_s, false);
        FIndexAnnualLimits = ini.ReadBool(SectionPension, u"IndexAnnualLimits"_s, true);
        FAlwaysShowTSPTab = ini.ReadBool(SectionPension, u"AlwaysShowTSPTab"_s, true);
        FFEGLISummaryPremiumCalcs = ReadEnum(ini, SectionPension, u"FEGLISummaryPremiumCalcs"_s, fspcDetail, 1);
        FFEGLIYearDisplayMethod = ReadEnum(ini, SectionPension, u"FEGLIYearDisplayMethod"_s, fydmShowKeyYears, 2);
        // The one flag of earlier versions is the default of its three successors.
        const bool printCharts = ini.ReadBool(SectionPension, u"PrintFEGLICharts"_s, false);
        FPrintFEGLIPremium = ini.ReadBool(SectionPension, u"PrintFEGLIPremium"_s, printCharts);
        FPrintFEGLIAccumPremium = ini.ReadBool(SectionPension, u"PrintFEGLIAccumPremium"_s, printCharts);
        FPrintFEGLICoverage = ini.ReadBool(SectionPension, u"PrintFEGLICoverage"_s, printCharts);
        FFEGLICustomDefineKeyYears = ini.ReadBool(SectionPension, u"FEGLICustomDefineKeyYears"_s, false);
        FFEGLIShowCurrentYear = ini.ReadBool(SectionPension, u"FEGLIShowCurrentYear"_s, false);
        FFEGLIShowAgesDivisibleBy = ini.ReadBool(SectionPension, u"FEGLIShowAgesDivisibleBy"_s, true);
        FFEGLIAgesDivisibleBy = ini.ReadInteger(SectionPension, u"FEGLIAgesDivisibleBy"_s, 5);
        FFEGLIShowYearsDivisibleBy = ini.ReadBool(SectionPension, u"FEGLIShowYearsDivisibleBy"_s, false);
        FFEGLIYearsDivisibleBy = ini.ReadInteger(SectionPension, u"FEGLIYearsDivisibleBy"_s, 5);
        FFEGLIShowAllYearsBetween = ini.ReadBool(SectionPension, u"FEGLIShowAllYearsBetween"_s, true);
        FFEGLIAllYearsStartAge = ini.ReadInteger(SectionPension, u"FEGLIAllYearsStartAge"_s, 55);
        FFEGLIAllYearsEndAge = ini.ReadInteger(SectionPension, u"FEGLIAllYearsEndAge"_s, 65);
        FFEGLIShowAgesNearRetire = ini.ReadBool(SectionPension, u"FEGLIShowAgesNearRetire"_s, true);
        FFEGLIShowAgesBeforeRetire = ini.ReadInteger(SectionPension, u"FEGLIShowAgesBeforeRetire"_s, 5);
        FFEGLIShowAgesAfterRetire = ini.ReadInteger(SectionPension, u"FEGLIShowAgesAfterRetire"_s, 2);
        FUseDefaultSettingsOnTSP = ini.ReadBool(SectionPension, u"UseDefaultValuesOnTSP"_s, true);
        FGridPageOrientation = ReadEnum(ini, SectionPension, u"GridPageOrientation"_s, gpoPortrait, 2);
        FFEGLIChartColors = ReadEnum(ini, SectionPension, u"FEGLIChartColors"_s, fccmReportTheme, 1);
        FGraphWindowState = ReadEnum(ini, SectionPension, u"GraphWindowState"_s, wsNormal, 2);
        FGraphSelected = ReadEnum(ini, SectionPension, u"GraphSelected"_s, pgPrimary, 2);
        FShowAllPlans = ini.ReadBool(SectionPension, u"ShowAllPlans"_s, true);
        FShowPlanCateogryColumn = ini.ReadBool(SectionPension, u"howPlanCateogryColumn"_s, false);
        FShowPlanIDS = FromCommaText(ini.ReadString(SectionPension, u"ShowPlanIDS"_s, QString()));
        FShowStateIDs = ini.ValueExists(SectionPension, u"ShowStateIDs"_s)
                            ? FromCommaText(ini.ReadString(SectionPension, u"ShowStateIDs"_s, QString()))
                            : QStringList{u"0"_s, u"100"_s};
        FDefaultPlanID = ini.ReadInteger(SectionPension, u"DefaultPlanID"_s, 156);
        FDefaultPlanTypeID = ini.ReadInteger(SectionPension, u"DefaultPlanTypeID"_s, 2);
        ini.ReadSection(SectionPageOrder, FGAPageOrder);
        ini.ReadSection(SectionVisibleGroups, FGAVisibleGroups);
        FAppendPlanNameWithID = ini.ReadBool(SectionPension, u"AppendPlanNameWithID"_s, false);
        // The key of earlier versions held another meaning; it goes.
        if (ini.ValueExists(SectionPension, u"RetirementYearsGridContents"_s))
            aINIFile.DeleteKey(SectionPension, u"RetirementYearsGridContents"_s);
        FRetirementYearsGridContents = ReadEnum(ini, SectionPension, u"RetirementYearsDisplayMode"_s, rccByAct, 1);
        FTopTaxTierMinPercentIncome = 2.0;
        FShowDetailAccum = ini.ReadBool(SectionPensionConfig, u"ShowAccumBalanceDetail"_s, false);
        FShowInterestClms = ini.ReadBool(SectionPensionConfig, u"ShowInterestColumns"_s, false);
        FAccumPreRetireValueType = ReadEnum(ini, SectionPensionConfig, u"AccumDisplayMethod"_s, aprvtAnnualized, 1);
        FReportVerticalLayout = ReadEnum(ini, SectionPensionConfig, u"ReportVertLayout"_s, grvlNormal, 2);
        FQG2COLAs = ini.ReadBool(SectionPensionConfig, u"QuickGap2COLAS"_s, false);
        FRetireSolutions.LoadSettings(ini);
        FRetireYearsGridShowYear = ini.ReadBool(SectionRetireYears, u"ShowYearColumn"_s, true);
        FRetireYearsGridShowDate = ini.ReadBool(SectionRetireYears, u"ShowDate"_s, true);
        FRetireYearsGridAgeOption = ReadEnum(ini, SectionRetireYears, u"AgeOption"_s, ryghacClientOnly, 3);
        FRetireYearsGridAgeDecimals = ini.ReadInteger(SectionRetireYears, u"AgeDecimals"_s, 0);
        FRetireYearsChartsFullPage = ini.ReadBool(SectionPension, u"RetireYearsChartsFullPage"_s, false);
        FShowIncomeInOneColumn = ini.ReadBool(SectionPension, u"ShowIncomeInOneColumn"_s, false);
        FShowSpecialExpenses = ReadEnum(ini, SectionPension, u"ShowSpecialExpenses"_s, sseInIneed, 2);
        FGapCalcNavBarMaxVisibleGroups = ini.ReadInteger(SectionPension, u"GapCalcNavBarMaxVisibleGroups"_s, -1);
        FGapAnalysisHideDisabledPages = ini.ReadBool(SectionPension, u"GapAnalysisHideDisabledPages"_s, true);
        FQuickGapDBAlwaysShowAddFundsYOSPrompts =
            ini.ReadBool(SectionPension, u"QuickGapDBAlwaysShowAddFundsYOSPrompts"_s, false);
        FQuickGapAlwaysShowCashActPayoutStartMethod =
            ini.ReadBool(SectionPension, u"QuickGapAlwaysShowCashActPayoutStartMethod"_s, false);
        FLifeExpectDisplayOption =
            ReadEnum(ini, SectionPension, u"LifeExpectDisplayOption"_s, ledoLifeExpectAge, 1);
        FDBOptionGridFullSize = ini.ReadBool(SectionPension, u"DBOptionGridFullSize"_s, false);
        FDBOptionGridAllowHSizing = ini.ReadBool(SectionPension, u"FDBOptionGridAllowHSizing"_s, false);
        FDBOptionGridHSizing = ini.ReadInteger(SectionPension, u"FDBOptionGridHSizing"_s, 0);
        FAddSavingsFreq = ReadEnum(ini, SectionPension, u"AddSavingsFreq"_s, asfMonthly, 1);

        FActivePayoutMethods.Clear();
        for (int m = 0; m <= RetirePayoutMethodHigh; ++m)
            if (!ini.ValueExists(SectionExcludedPayout, QString::number(m)))
                FActivePayoutMethods.Include(static_cast<TRetirePayoutMethod>(m));

        LoadActDist(ini);

        FRMDsFrom401kRoth = ini.ReadBool(SectionPension, u"RMDsFrom401kRoth"_s, false);
        FRMDsFromTSPRoth = ini.ReadBool(SectionPension, u"RMDsFromTSPRoth"_s, false);
        FShortfallCalcMethod = ReadEnum(ini, SectionPension, u"ShortfallCalcMethod"_s, gscmPercentFunded, 1);
    }
    catch (const std::exception& e)
    {
        if (TracingOn)
            TTrace::Instance().SendError(QString::fromUtf8(e.what()));
        throw;
    }
}

void TPensionConfig::LoadActDist(const TMemIniFile& aINIFile)
{
    // Tax-neutral account order: the stored items are appended to what the
    // list holds; an empty list gets the default order.
    TTaxNeutralDistPriroties& priorities = FActDist.TaxNeutral().Priorities();
    if (aINIFile.ValueExists(SectionTaxNeutralPriority, KeyCount))
    {
        const int count = aINIFile.ReadInteger(SectionTaxNeutralPriority, KeyCount, 0);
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
        const int count = aINIFile.ReadInteger(prioritySection, KeyCount, priority.Count());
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
            const int allowedCount = aINIFile.ReadInteger(allowedSection, KeyCount, 0);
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
    aINIFile.WriteInteger(SectionPension, u"PensionGenderMethod"_s, FPensionGenderMethod);
    aINIFile.WriteBool(SectionPension, u"GapAnalysisUseLargeCalcIcons"_s, FGapAnalysisUseLargeCalcIcons);
    aINIFile.WriteBool(SectionPension, u"Show All Analysis"_s, FShowAllAnalysisPages);

    aINIFile.EraseSection(SectionUpFront);
    for (int i = 0; i < FAnalysisWindows.Count(); ++i)
    {
        const TPensionAnalysisWindow& w = FAnalysisWindows[i];
        aINIFile.WriteBool(SectionQuickGapTabVisible, w.Name(), w.ShowInQuickGap());
        aINIFile.WriteBool(SectionAdvancedCalc, w.Name(), w.AdvancedCalc());
        aINIFile.WriteInteger(SectionSortOrder, w.Name(), w.SortOrder());
    }

    aINIFile.WriteInteger(SectionPension, u"OptionErrorAction"_s, FOptionErrorAction);
    aINIFile.WriteInteger(SectionPension, u"MainReportOrder"_s, FMainReportOrder);
    aINIFile.WriteInteger(SectionPension, u"ReportTitle"_s, FReportCaption);
    aINIFile.WriteBool(SectionPension, u"AllowSavingsSolutionsOneChartReport"_s, FAllowSavingsSolutionsOneChartReport);
    aINIFile.WriteBool(SectionPension, u"IndexAnnualLimits"_s, FIndexAnnualLimits);
    aINIFile.WriteBool(SectionPension, u"AlwaysShowTSPTab"_s, FAlwaysShowTSPTab);
    aINIFile.WriteInteger(SectionPension, u"FEGLISummaryPremiumCalcs"_s, FFEGLISummaryPremiumCalcs);
    aINIFile.WriteInteger(SectionPension, u"FEGLIYearDisplayMethod"_s, FFEGLIYearDisplayMethod);
    aINIFile.WriteBool(SectionPension, u"PrintFEGLIPremium"_s, FPrintFEGLIPremium);
    aINIFile.WriteBool(SectionPension, u"PrintFEGLIAccumPremium"_s, FPrintFEGLIAccumPremium);
    aINIFile.WriteBool(SectionPension, u"PrintFEGLICoverage"_s, FPrintFEGLICoverage);
    aINIFile.WriteBool(SectionPension, u"FEGLICustomDefineKeyYears"_s, FFEGLICustomDefineKeyYears);
    aINIFile.WriteBool(SectionPension, u"FEGLIShowCurrentYear"_s, FFEGLIShowCurrentYear);
    aINIFile.WriteBool(SectionPension, u"FEGLIShowAgesDivisibleBy"_s, FFEGLIShowAgesDivisibleBy);
    aINIFile.WriteInteger(SectionPension, u"FEGLIAgesDivisibleBy"_s, FFEGLIAgesDivisibleBy);
    aINIFile.WriteBool(SectionPension, u"FEGLIShowYearsDivisibleBy"_s, FFEGLIShowYearsDivisibleBy);
    aINIFile.WriteInteger(SectionPension, u"FEGLIYearsDivisibleBy"_s, FFEGLIYearsDivisibleBy);
    aINIFile.WriteBool(SectionPension, u"FEGLIShowAllYearsBetween"_s, FFEGLIShowAllYearsBetween);
    aINIFile.WriteInteger(SectionPension, u"FEGLIAllYearsStartAge"_s, FFEGLIAllYearsStartAge);
    aINIFile.WriteInteger(SectionPension, u"FEGLIAllYearsEndAge"_s, FFEGLIAllYearsEndAge);
    aINIFile.WriteBool(SectionPension, u"FEGLIShowAgesNearRetire"_s, FFEGLIShowAgesNearRetire);
    aINIFile.WriteInteger(SectionPension, u"FEGLIShowAgesBeforeRetire"_s, FFEGLIShowAgesBeforeRetire);
    aINIFile.WriteInteger(SectionPension, u"FEGLIShowAgesAfterRetire"_s, FFEGLIShowAgesAfterRetire);
    aINIFile.WriteBool(SectionPension, u"UseDefaultValuesOnTSP"_s, FUseDefaultSettingsOnTSP);
    aINIFile.WriteInteger(SectionPension, u"GridPageOrientation"_s, FGridPageOrientation);
    aINIFile.WriteInteger(SectionPension, u"FEGLIChartColors"_s, FFEGLIChartColors);
    aINIFile.WriteInteger(SectionPension, u"GraphWindowState"_s, FGraphWindowState);
    aINIFile.WriteInteger(SectionPension, u"GraphSelected"_s, FGraphSelected);
    aINIFile.WriteBool(SectionPension, u"ShowAllPlans"_s, FShowAllPlans);
    aINIFile.WriteBool(SectionPension, u"howPlanCateogryColumn"_s, FShowPlanCateogryColumn);
    aINIFile.WriteString(SectionPension, u"ShowPlanIDS"_s, FShowPlanIDS.join(QLatin1Char(',')));
    aINIFile.WriteString(SectionPension, u"ShowStateIDs"_s, FShowStateIDs.join(QLatin1Char(',')));
    aINIFile.WriteInteger(SectionPension, u"DefaultPlanID"_s, FDefaultPlanID);
    aINIFile.WriteInteger(SectionPension, u"DefaultPlanTypeID"_s, FDefaultPlanTypeID);
    aINIFile.EraseSection(SectionPageOrder);
    for (int i = 0; i < FGAPageOrder.size(); ++i)
        aINIFile.WriteInteger(SectionPageOrder, FGAPageOrder[i], i);
    aINIFile.EraseSection(SectionVisibleGroups);
    for (const QString& group : FGAVisibleGroups)
        aINIFile.WriteInteger(SectionVisibleGroups, group, 0);
    aINIFile.WriteBool(SectionPension, u"AppendPlanNameWithID"_s, FAppendPlanNameWithID);
    aINIFile.WriteInteger(SectionPension, u"RetirementYearsDisplayMode"_s, FRetirementYearsGridContents);
    aINIFile.WriteBool(SectionPensionConfig, u"ShowAccumBalanceDetail"_s, FShowDetailAccum);
    aINIFile.WriteBool(SectionPensionConfig, u"ShowInterestColumns"_s, FShowInterestClms);
    aINIFile.WriteInteger(SectionPensionConfig, u"AccumDisplayMethod"_s, FAccumPreRetireValueType);
    aINIFile.WriteInteger(SectionPensionConfig, u"ReportVertLayout"_s, FReportVerticalLayout);
    aINIFile.WriteBool(SectionPensionConfig, u"QuickGap2COLAS"_s, FQG2COLAs);
    FRetireSolutions.SaveSettings(aINIFile);
    aINIFile.WriteBool(SectionRetireYears, u"ShowYearColumn"_s, FRetireYearsGridShowYear);
    aINIFile.WriteBool(SectionRetireYears, u"ShowDate"_s, FRetireYearsGridShowDate);
    aINIFile.WriteInteger(SectionRetireYears, u"AgeOption"_s, FRetireYearsGridAgeOption);
    aINIFile.WriteInteger(SectionRetireYears, u"AgeDecimals"_s, FRetireYearsGridAgeDecimals);
    aINIFile.WriteBool(SectionPension, u"RetireYearsChartsFullPage"_s, FRetireYearsChartsFullPage);
    aINIFile.WriteBool(SectionPension, u"ShowIncomeInOneColumn"_s, FShowIncomeInOneColumn);
    aINIFile.WriteInteger(SectionPension, u"ShowSpecialExpenses"_s, FShowSpecialExpenses);
    aINIFile.WriteInteger(SectionPension, u"GapCalcNavBarMaxVisibleGroups"_s, FGapCalcNavBarMaxVisibleGroups);
    aINIFile.WriteBool(SectionPension, u"GapAnalysisHideDisabledPages"_s, FGapAnalysisHideDisabledPages);
    aINIFile.WriteBool(SectionPension, u"QuickGapDBAlwaysShowAddFundsYOSPrompts"_s,
                       FQuickGapDBAlwaysShowAddFundsYOSPrompts);
    aINIFile.WriteBool(SectionPension, u"QuickGapAlwaysShowCashActPayoutStartMethod"_s,
                       FQuickGapAlwaysShowCashActPayoutStartMethod);
    aINIFile.WriteInteger(SectionPension, u"LifeExpectDisplayOption"_s, FLifeExpectDisplayOption);
    aINIFile.WriteBool(SectionPension, u"DBOptionGridFullSize"_s, FDBOptionGridFullSize);
    aINIFile.WriteBool(SectionPension, u"FDBOptionGridAllowHSizing"_s, FDBOptionGridAllowHSizing);
    aINIFile.WriteInteger(SectionPension, u"FDBOptionGridHSizing"_s, FDBOptionGridHSizing);
    aINIFile.WriteInteger(SectionPension, u"AddSavingsFreq"_s, FAddSavingsFreq);

    aINIFile.EraseSection(SectionExcludedPayout);
    for (int m = 0; m <= RetirePayoutMethodHigh; ++m)
        if (!FActivePayoutMethods.Contains(static_cast<TRetirePayoutMethod>(m)))
            aINIFile.WriteString(SectionExcludedPayout, QString::number(m), u"0"_s);

    SaveActDist(aINIFile);

    aINIFile.WriteBool(SectionPension, u"RMDsFrom401kRoth"_s, FRMDsFrom401kRoth);
    aINIFile.WriteBool(SectionPension, u"RMDsFromTSPRoth"_s, FRMDsFromTSPRoth);
    aINIFile.WriteInteger(SectionPension, u"ShortfallCalcMethod"_s, FShortfallCalcMethod);
}

void TPensionConfig::SaveActDist(TMemIniFile& aINIFile) const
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
