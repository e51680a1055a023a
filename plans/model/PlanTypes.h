#pragma once
// The vocabulary of the plan model: the hooks of plan scripts, the options
// and option tables of a defined-benefit plan, printed plan descriptions,
// the gap analysis' quick changes, the TSP account kinds, the countries of
// the plan library and the value groups the account and projection code
// name in scripts. Plan files, settings and the client database store the
// ordinals; the name tables give the identifiers scripts use and the texts
// the pickers show.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/Fields.h"
#include "core/types/ObjectList.h"
#include "core/types/Set.h"

#include <QLatin1String>
#include <QString>

#include <array>
#include <functional>

// The hooks of plan scripts, in the order of the hook table.
enum TCustomPensionCalcTypes
{
    cpcOverrideCrediting = 0,
    cpcAfterCrediting = 1,
    cpcCalculatePenalty = 2,
    cpcAfterCalculatePenalty = 3,
    cpcAfterCalculateValue = 4,
    cpcAfterRequestFunds = 5,
    cpcAfterReRequestFunds = 6,
    cpcValuesChanged = 7,
    cpcDBCalcSSIL = 8,
    cpcOverrideInflation = 9,
    cpcAfterFAS = 10,
    cpcAfterCalcYearsEarly = 11,
    cpcDBAfterSSIL = 12,
    cpcInitPensionPlan = 13,
    cpcBeforeCalculateValue = 14,
    cpcBeginCalculate = 15,
    cpcDBCalcFAS = 16,
    cpcDCOverrideERContrib = 17,
    cpcDBAfterCalcOptions = 18,
    cpcOverrideContrib = 19,
    cpcInitPensionAct = 20,
    cpcDBCashActAdjContrib = 21,
    cpcConfigPrompts = 22
};
const TEnumNames<TCustomPensionCalcTypes>& CustomPensionCalcTypesNames();

// How ages between the rows of an option table are read.
enum TDBOptionTableInterpolateMethod
{
    dbotimTruncateAges = 0,
    dbotimMonthlyAge = 1,
    dbotimQuarterlyAge = 2,
    dbotimSemiAnnualAge = 3,
    dbotimUseFractionalAges = 4,
    dbotimRoundAges = 5
};
const TEnumNames<TDBOptionTableInterpolateMethod>& DBOptionTableInterpolateMethodNames();

// The text of a plan option's pop-up.
enum TDBPopupOptionText
{
    dbpotPopup = 0,
    dbpotCustom = 1
};
const TEnumNames<TDBPopupOptionText>& DBPopupOptionTextNames();

// What a plan tells of the spouse's benefit when it is lost.
enum TDBSpouseBenefitLostMethod
{
    dbsblUnassigned = 0,
    dbsblNone = 1,
    dbsblDescribe = 2
};
const TEnumNames<TDBSpouseBenefitLostMethod>& DBSpouseBenefitLostMethodNames();

// Which cash accounts a plan analysis uses.
enum TDBPlanAnalysisActMethod
{
    paamPrimary = 0,
    paamAll = 1,
    paamSelect = 2
};
const TEnumNames<TDBPlanAnalysisActMethod>& DBPlanAnalysisActMethodNames();

// The terms a plan may rename.
enum TDBPlanTerminology
{
    dbptPrimaryOption = 0,
    dbptFAS = 1,
    dbptPercentCrediting = 2,
    dbptCOLA = 3,
    dbptNormalRetire = 4,
    dbptEarlyRetire = 5,
    dbptNormalAndEarlyRetire = 6,
    dbptAgeYOSRequirement = 7
};
const TEnumNames<TDBPlanTerminology>& DBPlanTerminologyNames();

// Where a pension viewer takes changed values from.
enum TPensionCalcValuesAction
{
    pcvaNone = 0,
    pcvaAssignFromEditors = 1,
    pcvaAssignFromClass = 2
};
const TEnumNames<TPensionCalcValuesAction>& PensionCalcValuesActionNames();

// When the calculations of a deferred retirement take place.
enum TDBDeferredRetireCalcsOccur
{
    dbdrcoStartOfBenefit = 0,
    dbdrcoSeparationOfService = 1
};
const TEnumNames<TDBDeferredRetireCalcsOccur>& DBDeferredRetireCalcsOccurNames();

// What a spouse's percent of an option is taken of.
enum TDBSpousePercentMethod
{
    dbspmReducedOption = 0,
    dbspmUmodifiedOption = 1
};
const TEnumNames<TDBSpousePercentMethod>& DBSpousePercentMethodNames();

// The procedures of a plan option's script.
enum TDBOptionScriptedCalc
{
    dboscNone = 0,
    dboscPercentOfPrmary = 1,
    dboscCalcMonthlyDollar = 2,
    dboscAfterCalcMonthly = 3,
    dboscCalcClientPercent = 4,
    dboscCalcClientDollar = 5,
    dboscCalcSpousePercent = 6,
    dboscCalcSpouseDollar = 7,
    dboscGetOptionVisible = 8,
    dboscCalcMinDist = 9,
    dboscAfterCalcOption = 10,
    dboscLastParticipantRequest = 11,
    dboscLastRequest = 12
};
const TEnumNames<TDBOptionScriptedCalc>& DBOptionScriptedCalcNames();

// Why an option table could not give a value for the ages asked.
enum TDBOptionTableWarningMsgType
{
    dbotwmNone = 0,
    dbotwmClientBelow = 1,
    dbotwmClientAbove = 2,
    dbotwmSpouseBelow = 3,
    dbotwmSpouseAbove = 4,
    dbotwmClientBelowSpouseAbove = 5,
    dbotwmClientAboveSpouseBelow = 6,
    dbotwmBothBelow = 7,
    dbotwmBothAbove = 8,
    dbotwmInvalidValue = 9
};
const TEnumNames<TDBOptionTableWarningMsgType>& DBOptionTableWarningMsgTypeNames();

// The items of a printed plan description.
enum TDBPrintItem
{
    pritPrimaryOptionHeader = 0,
    pritPrimaryOptionFormula = 1,
    pritFAS = 2,
    pritPercentCrediting = 3,
    pritRetireCOLAHeader = 4,
    pritRetireCOLADescrip = 5,
    pritRetireEligibilityHeader = 6,
    pritNormalRetireRequirements = 7,
    pritEarlyRetireRequirements = 8,
    pritPayoutOptions = 9,
    pritPayoutPreamble = 10,
    pritOptionDescriptions = 11,
    pritContribHeader = 12,
    pritContribEE = 13,
    pritContribER = 14
};
const TEnumNames<TDBPrintItem>& DBPrintItemNames();

// How a print item is printed.
enum TDBPrintItemOption
{
    prioAutoGeneratedText = 0,
    prioCustomText = 1,
    prioDoNotPrint = 2
};
const TEnumNames<TDBPrintItemOption>& DBPrintItemOptionNames();

// The kind of a custom item of a printed plan description.
enum TPensionCustomItemType
{
    pcitHeader = 0,
    pcitSubHeader = 1,
    pcitText = 2
};
const TEnumNames<TPensionCustomItemType>& PensionCustomItemTypeNames();

// What the gap analysis asks for.
enum TGapInputMode
{
    gimStandard = 0,
    gimPlanAndSavingsAnalysis = 1
};
const TEnumNames<TGapInputMode>& GapInputModeNames();

// The kind of an item of a question menu.
enum TPELXQuestionMenuType
{
    tmtCheckItem = 0,
    tmtSubmenu = 1
};
const TEnumNames<TPELXQuestionMenuType>& PELXQuestionMenuTypeNames();

// The values of the gap analysis a quick change may touch.
enum TGapQuickChangeData
{
    gqcdDefaultAccumValue = 0,
    gqcdDefaultPayoutValue = 1,
    gqcdRetireAge = 2,
    gqcdLifeExpect = 3,
    gqcdDBOption = 4,
    gqcdDCContrib = 5,
    gqcdDCAccumROR = 6,
    gqcdDCAnnuityRate = 7,
    gqcdDCPayoutROR = 8,
    gqcdDCPayoutPercent = 9,
    gqcdSavingsContrib = 10,
    gqcdSavingsAccumROR = 11,
    gqcdSavingsPayoutAnnuityRate = 12,
    gqcdSavingsPayoutROR = 13,
    gqcdSavingsPayoutPercent = 14,
    gqcdIncomeValues = 15,
    gqcdPreRetireCOLA = 16,
    gqcdRetireCOLA = 17,
    gqcdTaxThreshold = 18
};
const TEnumNames<TGapQuickChangeData>& GapQuickChangeDataNames();

// The values of a retirement grid: annual, monthly averages or monthly.
enum TRetireGridDisplayValues
{
    rgdvAnnual = 0,
    rgdvMonthlyAvgs = 1,
    rgdvMonthly = 2
};
const TEnumNames<TRetireGridDisplayValues>& RetireGridDisplayValuesNames();

// Which tax brackets a tax-wise distribution counts.
enum TRetireTaxTierInclusion
{
    rtdmAllTiers = 0,
    rtdmHighest = 1,
    rtdmHighestCount = 2,
    rtdmTiersAtAbove = 3,
    rdtmLowestCount = 4,
    rtdmTiersAtBelow = 5
};
const TEnumNames<TRetireTaxTierInclusion>& RetireTaxTierInclusionNames();

// How a TSP account is invested: the individual funds or a lifecycle fund.
enum TTSPActType
{
    tatGFCSIFund = 0,
    tatLifeCycleFund = 1
};
const TEnumNames<TTSPActType>& TSPActTypeNames();

// The tax treatment of a TSP account.
enum TTSPActTaxType
{
    tspattRoth = 0,
    tspattPreTax = 1
};
const TEnumNames<TTSPActTaxType>& TSPActTaxTypeNames();

// Whether a federal employee's hourly rate is figured or entered.
enum TFedHourlyRateMethod
{
    fhrmAuto = 0,
    fhrmManual = 1
};
const TEnumNames<TFedHourlyRateMethod>& FedHourlyRateMethodNames();

// The country of a plan of the plan library.
enum TPensionPlanCountry
{
    ppcUS = 0,
    ppcCanada = 1
};
const TEnumNames<TPensionPlanCountry>& PensionPlanCountryNames();

// The savings accounts of a plan.
enum TPensionPlanSavingsType
{
    ppstTSA = 0,
    ppstTSARoth = 1,
    ppst457 = 2,
    ppst457Roth = 3,
    ppstDistOneAct = 4,
    ppstOtherAct = 5
};
const TEnumNames<TPensionPlanSavingsType>& PensionPlanSavingsTypeNames();

// The minimum distribution rule of an account.
enum TRetireActRMDMethod
{
    rarmNone = 0,
    rarmRMD = 1,
    rarmInheritedRMD = 2
};
const TEnumNames<TRetireActRMDMethod>& RetireActRMDMethodNames();

// How a value is split between the pre-tax and the Roth part of an account.
enum TRetireSplitFundOption
{
    rsifoBothProportionally = 0,
    rsifoBothSameValue = 1,
    rsifoRothOnly = 2,
    rsifoPreTaxOnly = 3
};
const TEnumNames<TRetireSplitFundOption>& RetireSplitFundOptionNames();

// Why a savings solution has no value.
enum TRetireSolutionErrorType
{
    rsetNone = 0,
    rsetDataError = 1,
    rsetUnableToFund = 2
};
const TEnumNames<TRetireSolutionErrorType>& RetireSolutionErrorTypeNames();

// How a divorce reduces a defined benefit.
enum TDBDivorceReduceMethod
{
    dbdrmNone = 0,
    dbdrmPercentOfTotal = 1,
    dbdrmMonthlyDollar = 2,
    dbdrmPercentForYOS = 3
};
const TEnumNames<TDBDivorceReduceMethod>& DBDivorceReduceMethodNames();

// Whether a retirement age is the normal one or one with a penalty.
enum TDBRetireAgeCalcMethod
{
    dbracmNormalRetire = 0,
    dbracmWithPenalty = 1
};
const TEnumNames<TDBRetireAgeCalcMethod>& DBRetireAgeCalcMethodNames();

// The yearly increase of a deferred benefit.
enum TDBDeferredAnnualIncrease
{
    dbdaiNone = 0,
    dbdaiFixed = 1,
    dbdaiUserDefined = 2
};
const TEnumNames<TDBDeferredAnnualIncrease>& DBDeferredAnnualIncreaseNames();

// The editor of a deferred term.
enum TDBDeferredTermEditor
{
    dbdtmSelect = 0,
    dbdtmSpinEdit = 1
};
const TEnumNames<TDBDeferredTermEditor>& DBDeferredTermEditorNames();

// What a deferred benefit's values are figured from.
enum TDBDeferredSalaryCalcMethod
{
    dbdscmOverrideAll = 0,
    dbdscmCalcBalance = 1,
    dbdscmCalcIncome = 2
};
const TEnumNames<TDBDeferredSalaryCalcMethod>& DBDeferredSalaryCalcMethodNames();

// The unit of a deferred term.
enum TDBDeferredTermLength
{
    dbdtlMonths = 0,
    dbdtlYears = 1
};
const TEnumNames<TDBDeferredTermLength>& DBDeferredTermLengthNames();

// The at-retirement transfer accounts, by the identifiers the projection gives them.
enum TRetireAtRetireSourceAct
{
    rasaPreTax = -9999999,
    rasaRoth = -9999998
};
const TEnumNames<TRetireAtRetireSourceAct>& RetireAtRetireSourceActNames();

// How much an account transfers.
enum TRetireActTransferMethod
{
    ratmNone = 0,
    ratmAll = 1,
    ratmPercent = 2,
    ratmSpecicDollar = 3,
    ratmLeaveDollar = 4
};
const TEnumNames<TRetireActTransferMethod>& RetireActTransferMethodNames();

// Whether a value is meant at retirement or today.
enum TTimeTarget
{
    ttRetire = 0,
    ttToday = 1
};
const TEnumNames<TTimeTarget>& TimeTargetNames();

// The bucket strategy of a distribution.
enum TBucketStrategyType
{
    bisNone = 0,
    bisOnePlan = 1
};
const TEnumNames<TBucketStrategyType>& BucketStrategyTypeNames();

// What a tax-wise distribution is ordered by.
enum TTaxWiseDistCategory
{
    twdcActType = 0,
    twdcActBracket = 1
};
const TEnumNames<TTaxWiseDistCategory>& TaxWiseDistCategoryNames();

// How the projection distributes from accounts.
enum TRetireActDistMethod
{
    radmTaxNuetral = 0,
    radmTaxWiseActType = 1,
    radmTaxWiseBracket = 2
};
const TEnumNames<TRetireActDistMethod>& RetireActDistMethodNames();

// The values of a plan option that a script may figure.
enum TDBOptionCalcValue
{
    ocvMonthlyValue = 0,
    ocvPercentOfPrimary = 1,
    ocvClientValue = 2,
    ocvClientPercent = 3,
    ocvSpouseValue = 4,
    ocvSpousePercent = 5
};
const TEnumNames<TDBOptionCalcValue>& DBOptionCalcValueNames();

// The month a retirement cost-of-living adjustment starts from.
enum TCOLARetireMonth
{
    crmRetireMonth = 0,
    crmSpecify = 1
};
const TEnumNames<TCOLARetireMonth>& COLARetireMonthNames();

// What a person who leaves before retirement elects.
enum TDBDeferredRetireElection
{
    dbdreNone = 0,
    dbdreSeparateBefore = 1,
    dbdreDelayBenefits = 2
};
const TEnumNames<TDBDeferredRetireElection>& DBDeferredRetireElectionNames();

// How the point of a deferred retirement is given.
enum TDBDeferredRetireMethod
{
    dbdrmAge = 0,
    dbdrmDate = 1
};
const TEnumNames<TDBDeferredRetireMethod>& DBDeferredRetireMethodNames();

// How an account's yearly credit is figured or entered.
enum TDBAnnualCreditMethod
{
    dbacmCalc = 0,
    dbacmManualAnnual = 1,
    dbacmManualTotal = 2
};
const TEnumNames<TDBAnnualCreditMethod>& DBAnnualCreditMethodNames();

// How a value between two table entries is read.
enum TDBDistanceMethod
{
    dmInterpolate = 0,
    dmTruncate = 1,
    dmRound = 2
};
const TEnumNames<TDBDistanceMethod>& DBDistanceMethodNames();

// How military service counts.
enum TMilitaryServiceMethod
{
    msmNone = 0,
    msmMilitarySvcDates = 1,
    msmMilitarySvcYOS = 2
};
const TEnumNames<TMilitaryServiceMethod>& MilitaryServiceMethodNames();

// When a cash infusion arrives.
enum TCashInfusionTiming
{
    citClientAge = 0,
    citDate = 1,
    citYearsAfterRetire = 2,
    citClientLifeExpect = 3,
    citSpouseLifeExpect = 4
};
const TEnumNames<TCashInfusionTiming>& CashInfusionTimingNames();

// How a savings account is taxed.
enum TRetireSavingsTaxBasis
{
    rstbNoTaxes = 0,
    rstbAboveCost = 1,
    rstbAboveCostsAndDep = 2,
    rstbFullyTaxable = 3
};
const TEnumNames<TRetireSavingsTaxBasis>& RetireSavingsTaxBasisNames();

// How a lump sum is taxed.
enum TRetireLumpSumTaxBasis
{
    rlstbNoTaxes = 0,
    rlstbAboveCost = 1,
    rlstbFullyTaxable = 2
};
const TEnumNames<TRetireLumpSumTaxBasis>& RetireLumpSumTaxBasisNames();

// How a known income is taxed.
enum TKnownIncomeTaxBasis
{
    kitbNoTaxes = 0,
    kitbPerentTaxable = 1,
    kitbFullyTaxable = 2
};
const TEnumNames<TKnownIncomeTaxBasis>& KnownIncomeTaxBasisNames();

// The period of a cash account's figures.
enum TCashActTimeMethod
{
    cactm12Months = 1,
    cactmCalendarYear = 2
};
const TEnumNames<TCashActTimeMethod>& CashActTimeMethodNames();

// How an annuity's gain is taxed.
enum TAnnuityIncomeTaxMethod
{
    aitmIncome = 0,
    aitmCapitalGains = 1
};
const TEnumNames<TAnnuityIncomeTaxMethod>& AnnuityIncomeTaxMethodNames();

// Which tax brackets a distribution fills first.
enum TTaxTierDistPriority
{
    ttdpLowestTiers = 0,
    ttdpHighestTiers = 1
};
const TEnumNames<TTaxTierDistPriority>& TaxTierDistPriorityNames();

// Whether a distribution goes by priority or by bracket inclusion.
enum TDistTaxTierMethod
{
    dttmPriority = 0,
    dttmInclusion = 1
};
const TEnumNames<TDistTaxTierMethod>& DistTaxTierMethodNames();

// How far custom values override an employer match.
enum TCustomMatchMethod
{
    cmmNone = 0,
    cmmOverrideSelected = 1,
    cmmCustomizeAll = 2
};
const TEnumNames<TCustomMatchMethod>& CustomMatchMethodNames();

// How payouts are spread over accounts.
enum TPayoutPriorityMethod
{
    pmEvenDistribution = 0,
    pmPrioritizeAccounts = 1
};
const TEnumNames<TPayoutPriorityMethod>& PayoutPriorityMethodNames();

using TCustomPensionCalcTypesSet = TSet<TCustomPensionCalcTypes, 32>;
using TGapQuickChangeDataSet = TSet<TGapQuickChangeData, 32>;
using TPensionPlanCountrySet = TSet<TPensionPlanCountry, 8>;

// The hooks a defined-benefit account runs: all but the notice of changed
// values and the employer-contribution override of a contribution account.
inline const TCustomPensionCalcTypesSet DB_ACT_CUSTOM_CALCS{cpcOverrideCrediting,   cpcAfterCrediting,
                                                            cpcCalculatePenalty,    cpcAfterCalculatePenalty,
                                                            cpcAfterCalculateValue, cpcAfterRequestFunds,
                                                            cpcAfterReRequestFunds, cpcDBCalcSSIL,
                                                            cpcOverrideInflation,   cpcAfterFAS,
                                                            cpcAfterCalcYearsEarly, cpcDBAfterSSIL,
                                                            cpcInitPensionPlan,     cpcBeforeCalculateValue,
                                                            cpcBeginCalculate,      cpcDBCalcFAS,
                                                            cpcDBAfterCalcOptions,  cpcOverrideContrib,
                                                            cpcInitPensionAct,      cpcDBCashActAdjContrib,
                                                            cpcConfigPrompts};
// The hooks a defined-contribution account runs.
inline const TCustomPensionCalcTypesSet DC_ACT_CUSTOM_CALCS{
    cpcAfterCalculateValue,  cpcAfterRequestFunds, cpcAfterReRequestFunds, cpcOverrideInflation, cpcInitPensionPlan,
    cpcBeforeCalculateValue, cpcBeginCalculate,    cpcDCOverrideERContrib, cpcInitPensionAct};
// The masks that tell scripts which hooks are handed which context object
// (the person, the plan, the custom calculation, the accumulation date, the
// accumulator); scripts read them as numbers, bit n for the hook of value n.
inline const TCustomPensionCalcTypesSet SCRIPT_PERSON_OBJECT{cpcOverrideCrediting,
                                                             cpcAfterCrediting,
                                                             cpcCalculatePenalty,
                                                             cpcAfterCalculatePenalty,
                                                             cpcAfterCalculateValue,
                                                             cpcAfterRequestFunds,
                                                             cpcAfterReRequestFunds,
                                                             cpcValuesChanged,
                                                             cpcDBCalcSSIL,
                                                             cpcOverrideInflation,
                                                             cpcAfterFAS,
                                                             cpcAfterCalcYearsEarly,
                                                             cpcDBAfterSSIL,
                                                             cpcBeforeCalculateValue,
                                                             cpcBeginCalculate,
                                                             cpcDBCalcFAS,
                                                             cpcDCOverrideERContrib,
                                                             cpcDBAfterCalcOptions,
                                                             cpcInitPensionAct,
                                                             cpcDBCashActAdjContrib,
                                                             cpcConfigPrompts};
inline const TCustomPensionCalcTypesSet SCRIPT_PLAN_OBJECT{cpcAfterCalculateValue};
inline const TCustomPensionCalcTypesSet SCRIPT_CUSTOM_CALC_OBJECT{cpcAfterCrediting};
inline const TCustomPensionCalcTypesSet SCRIPT_ACCUM_DATE{cpcAfterRequestFunds};
inline const TCustomPensionCalcTypesSet SCRIPT_ACCUMULATOR{cpcAfterRequestFunds};

// Every control of the gap analysis' quick-change panel, and the values a
// change of a savings account's data touches.
inline const TGapQuickChangeDataSet GAP_ALL_CONTROLS{
    gqcdDefaultAccumValue, gqcdDefaultPayoutValue, gqcdRetireAge,     gqcdLifeExpect,  gqcdDBOption,
    gqcdDCContrib,         gqcdDCAccumROR,         gqcdDCAnnuityRate, gqcdDCPayoutROR, gqcdDCPayoutPercent};
inline const TGapQuickChangeDataSet SAVINGS_ACT_DATA_CHANGED_TYPES{gqcdRetireAge, gqcdLifeExpect, gqcdDBOption,
                                                                   gqcdDCContrib, gqcdDCAccumROR};

// Payout methods by what their prompts ask for.
inline const TRetirePayoutMethodSet RETIRE_PAYOUT_PERCENT_METHODS{rpmPercentOfAct, rpmMarketResponsive};
inline const TRetirePayoutMethodSet NON_RETIRE_ALLOC_PAYOUT_METHODS{rpmAnnuitize, rpmTSPAnnuity, rpmMarketResponsive};
inline const TRetirePayoutMethodSet USE_RETIRE_ALLOC_PAYOUT_METHOD_AS_DEFAULT{rpmAsNeeded};
inline const TRetirePayoutMethodSet RETIRE_PAYOUT_DOLLAR_METHODS{rpmDollarFlat, rpmDollarCOLA};

// Both client and spouse retired.
inline const TRetirementStatusSet rsBothRetired{csClient, csSpouse};

// The savings solutions a defined-benefit and a defined-contribution
// account configure.
inline const TRetireSavingsSolutionSet DB_CONFIG_VALUES{cvDBOption};
inline const TRetireSavingsSolutionSet DC_CONFIG_VALUES{cvDCAccumROR, cvDCPayoutROR};

// The gap analysis' notice of changed data (aIndex: the account or person
// the change belongs to), and a pension viewer's notice of changed values.
using TGapDataChangedEvent = std::function<void(void* aSender, const TGapQuickChangeDataSet& aDataChanged, int aIndex)>;
using TPensionViewerDataChangedEvent =
    std::function<void(void* aSender, TPensionCalcValuesAction aAction, const TRetireSavingsSolutionSet& aDataType)>;

// ---------------------------------------------------------------- constants

// Plans and groups of the plan library.
inline constexpr int CSRS_ID = 439;
inline constexpr int FERS_ID = 440;
inline constexpr int CSRS_OFFSET_ID = 441;
inline constexpr int CA_STRS_PENSION_PLAN = 156;
inline constexpr int NO_PENSION_FILE = 212;
inline constexpr int RETIREMENT_GAP_GROUP_ID = 101;
// The last day a CSRS service can start: 31 December 1983 as a day number.
inline constexpr int LAST_CSRS_START_DATE = 30681;
// The contribution-limit entry that stands for no limit.
inline constexpr int NO_PLAN_LIMIT_ID = -100;
inline constexpr QLatin1String NO_PLAN_LIMIT_NAME{"(None)"};
inline constexpr QLatin1String PENSION_FILE_EXT{".pension"};
// The identifiers of the accounts that take the transfers at retirement.
inline constexpr int AT_RETIRE_TRANSFER_PRE_TAX_ACT_ID = rasaPreTax;
inline constexpr int AT_RETIRE_TRANSFER_ROTH_ACT_ID = rasaRoth;
// The day counts TROREquivalent keeps factors for.
inline constexpr int MIN_MULTIDAY_DAYS = 2;
inline constexpr int MAX_MULTIDAY_DAYS = 366;
// The highest profit-sharing rate above the wage base ("Double (up to 5.7%)").
inline const Currency MAX_ER_PROFIT_SHARING_SSI_PERCENT = Currency::FromRaw(57000);
inline constexpr int MIN_FEDERAL_RETIRE_AGE = 50;
inline constexpr int MAX_FEDERAL_RETIRE_AGE = 62;

// The names under which a hook's script sees its context objects.
inline constexpr QLatin1String STR_SCRIPT_PLAN{"Plan"};
inline constexpr QLatin1String STR_SCRIPT_CUSTOM_CALC{"CustomCalc"};
inline constexpr QLatin1String STR_SCRIPT_PERSON{"Person"};
inline constexpr QLatin1String STR_SCRIPT_ACCUM_DATE{"AccumDate"};
inline constexpr QLatin1String STR_SCRIPT_ACCUMULATOR{"Accumulator"};
inline constexpr QLatin1String STR_PENSION_CUSTOM_DATA{"CustomPromptData"};

// The procedures a plan option's script may define.
inline constexpr QLatin1String STR_CALC_PRIMARY_PERCENT{"CalcPercentOfPrimary"};
inline constexpr QLatin1String STR_CALC_MONTHLY_DOLLAR{"CalcMonthlyDollar"};
inline constexpr QLatin1String STR_CALC_AFTER_MONTHLY{"AfterCalcMonthly"};
inline constexpr QLatin1String STR_CALC_OPTION_VISIBLE{"GetOptionVisible"};
inline constexpr QLatin1String STR_CALC_CLIENT_PERCENT{"CalcClientPercent"};
inline constexpr QLatin1String STR_CALC_CLIENT_DOLLAR{"CalcClientDollar"};
inline constexpr QLatin1String STR_CALC_SPOUSE_PERCENT{"CalcSpousePercent"};
inline constexpr QLatin1String STR_CALC_SPOUSE_DOLLAR{"CalcSpouseDollar"};
inline constexpr QLatin1String STR_CALC_MINACTDIST{"CalcMinActDist"};
inline constexpr QLatin1String STR_AFTER_CALC_OPTION{"AfterCalcOption"};
inline constexpr QLatin1String STR_LAST_PARTICIPANT_REQUEST{"LastParticipantRequest"};
inline constexpr QLatin1String STR_LAST_REQUEST1{"LastRequest"};

inline constexpr QLatin1String STR_DB_OPTION_POPUP_TEXT{"Pop-Up"};
inline constexpr QLatin1String NA_STR{"N/A"};
inline constexpr QLatin1String CURRENCY_FORMAT_STR{"$#,0"};

// ---------------------------------------------------------------- records

// One option procedure of a plan option's script: the procedure's name,
// where it sorts, the script globals it uses (comma-separated) and the
// comment its declaration carries.
struct TDBOptionCalcInfo
{
    QString ProcName;
    int SortOrder = 0;
    QString Variables;
    QString Descrip;

    // The declaration the option editor writes for the procedure: a var
    // block of its globals (none without globals), then
    // "procedure Name;\rbegin\r", the comment line and "\rend;".
    QString ProcText() const;
    // How many globals the procedure uses, and the one at aIndex (empty
    // outside the list).
    int VariCount() const;
    QString VariName(int aIndex) const;
};
// The procedure of each option procedure kind.
const TDBOptionCalcInfo& DBOptionCalcInfo(TDBOptionScriptedCalc aCalc);

// The values of one account in one month.
struct TMonthlyActValue
{
    double Balance = 0;
    double Distribution = 0;

    void Assign(const TMonthlyActValue& aMAV)
    {
        Balance = aMAV.Balance;
        Distribution = aMAV.Distribution;
    }
    // Read-only for scripts.
    static const TFields<TMonthlyActValue>& Fields();
};

// For each day count from MIN_MULTIDAY_DAYS to MAX_MULTIDAY_DAYS, the
// growth factor over that many days in an ordinary ([0]) and a leap ([1])
// year.
using TMonthlyRORs = std::array<std::array<double, 2>, MAX_MULTIDAY_DAYS - MIN_MULTIDAY_DAYS + 1>;

// The growth factors of one yearly rate of return (percent): the one-day
// factor (1 + ROR/100)^(1/365) of an ordinary and ^(1/366) of a leap year,
// and that factor raised to every day count of TMonthlyRORs.
class TROREquivalent
{
public:
    explicit TROREquivalent(double aROR);

    double ROR() const { return FROR; }
    // The one-day factors: [0] ordinary year, [1] leap year.
    const std::array<double, 2>& Daily() const { return FDaily; }
    const TMonthlyRORs& Monthly() const { return FMonthly; }
    // The growth over aDays days: the table for 2 to 366 days, else the
    // one-day factor raised to aDays (1 day: the one-day factor).
    double Factor(int aDays, bool aLeapYear) const;

    static const TFields<TROREquivalent>& Fields();

private:
    double FROR;
    std::array<double, 2> FDaily{};
    TMonthlyRORs FMonthly{};
};

// The equivalents made so far; a rate within 0.0001 of an item's rate is
// that item's. The list owns its items.
class TROREquivalents : public TObjectList<TROREquivalent>
{
public:
    // The item of aROR, made and added when there is none.
    TROREquivalent& GetRates(double aROR);
    TROREquivalent& Add(double aROR) { return GetRates(aROR); }
    // The growth over aDays days at aROR (TROREquivalent::Factor).
    double GetRates(int aDays, bool aLeapYear, double aROR) { return GetRates(aROR).Factor(aDays, aLeapYear); }
};
