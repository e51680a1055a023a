// The script library "PensionTypes": every constant against its
// enumeration, the set values, the routines and classes as scripts use them,
// the accumulation date's wrapper and the change-notice dispatcher.
#include "core/types/Clock.h"
#include "plans/contrib/ContribTypes.h"
#include "plans/model/AccountTypes.h"
#include "plans/model/DBRuleTypes.h"
#include "plans/model/PlanTypes.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"
#include "scripting/ap_PensionTypes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace script;
using namespace Qt::Literals::StringLiterals;

namespace {

// One expected constant: its name and its value as scripts see it.
struct TExpected
{
    const char* Name;
    Value Expected;
};

// An enumeration member is registered with its ordinal; the two transfer
// accounts with the unsigned 32-bit pattern of their negative identifiers;
// the engine's two deposit kinds under the names scripts know them by.
#define E(member)                                                                                                      \
    TExpected                                                                                                          \
    {                                                                                                                  \
#member, Value(static_cast <std::int64_t>(member))                                                             \
    }
#define U32(member)                                                                                                    \
    TExpected                                                                                                          \
    {                                                                                                                  \
#member, Value(static_cast <std::int64_t>(static_cast <std::uint32_t>(member)))                                \
    }
#define ALIAS(name, member)                                                                                            \
    TExpected                                                                                                          \
    {                                                                                                                  \
#name, Value(static_cast <std::int64_t>(member))                                                               \
    }
#define I(value) Value(static_cast<std::int64_t>(value##LL))
#define S(text) Value(QStringLiteral(text))
#define C(value) Value(Currency(value))

// The constants in the order they are registered: the enumeration members
// (one line per enumeration), then the other constants.
const std::vector<TExpected>& ExpectedConstants()
{
    // clang-format off
    static const std::vector<TExpected> expected = [] {
        std::vector<TExpected> all{
        E(ppstTSA), E(ppstTSARoth), E(ppst457), E(ppst457Roth), E(ppstDistOneAct), E(ppstOtherAct),
        E(ledoLifeExpectAge), E(ledoNumYears),
        E(asfMonthly), E(asfPrePaycheck),
        E(rartRequired), E(rartRMDRequirements), E(rartRestrictedNeed), E(rartUnrestrictedNeed), E(rartTransfer), E(rartEOYRMD), E(rartFinalDist),
        ALIAS(radtExcessFunds, radtDeposit), ALIAS(radtTransfer, radtTaxTransfer),
        E(rymDOE), E(rymDateYOS),
        E(dboscNone), E(dboscPercentOfPrmary), E(dboscCalcMonthlyDollar), E(dboscAfterCalcMonthly), E(dboscCalcClientPercent), E(dboscCalcClientDollar), E(dboscCalcSpousePercent), E(dboscCalcSpouseDollar), E(dboscGetOptionVisible), E(dboscCalcMinDist), E(dboscAfterCalcOption), E(dboscLastParticipantRequest), E(dboscLastRequest),
        E(rarmNone), E(rarmRMD), E(rarmInheritedRMD),
        E(rsasImmediate), E(rsasRetire), E(rsasYearAfterRetire),
        E(rsadDivide), E(rsadEven), E(rsadCustom),
        E(rittPreTax), E(rittAfterTax),
        E(rpmAnnuitize), E(rpmInterest), E(rpmAsNeeded), E(rpmAmortizeNoInflation), E(rpmAmortizeWithInflation), E(rpmPercentOfAct), E(rpmOnlyRMD), E(rpmTSPAnnuity), E(rpmDollarFlat), E(rpmDollarCOLA), E(rpmMarketResponsive),
        E(sdsmAtRetirement), E(sdsmDate), E(sdsmOwnersAge), E(sdsmYearsAfterRetirement), E(sdsm59Half),
        E(asrmNone), E(asrmFirstDemise), E(asrmOwnerDemise),
        E(gimStandard), E(gimPlanAndSavingsAnalysis),
        E(rsifoBothProportionally), E(rsifoBothSameValue), E(rsifoRothOnly), E(rsifoPreTaxOnly),
        E(radmPercentOfPay), E(radmDollar), E(radmMaximum),
        E(sadimNone), E(sadimIncContribValue), E(sadimIncContribPercent), E(sadimCustomize),
        E(saditYears), E(saditMaxIncrease),
        E(ccetAge), E(ccetCalendarYear), E(ccetDate), E(ccetYears),
        E(rsetNone), E(rsetDataError), E(rsetUnableToFund),
        E(prrmEveryYear), E(prrmEveryOtherYear), E(prrmEveryThirdYear), E(prrmWaitUntilDate),
        E(raoClient), E(raoSpouse), E(raoBoth),
        E(gqcdDefaultAccumValue), E(gqcdDefaultPayoutValue), E(gqcdRetireAge), E(gqcdLifeExpect), E(gqcdDBOption), E(gqcdDCContrib), E(gqcdDCAccumROR), E(gqcdDCAnnuityRate), E(gqcdDCPayoutROR), E(gqcdDCPayoutPercent), E(gqcdSavingsContrib), E(gqcdSavingsAccumROR), E(gqcdSavingsPayoutAnnuityRate), E(gqcdSavingsPayoutROR), E(gqcdSavingsPayoutPercent), E(gqcdIncomeValues), E(gqcdPreRetireCOLA), E(gqcdRetireCOLA), E(gqcdTaxThreshold),
        E(dbdrmNone), E(dbdrmPercentOfTotal), E(dbdrmMonthlyDollar), E(dbdrmPercentForYOS),
        E(dbracmNormalRetire), E(dbracmWithPenalty),
        E(cvWaiting), E(cvDBOption), E(cvDCAccumROR), E(cvDCPayoutROR), E(cvRetireAge), E(cvRetireIncomeNeeded), E(cvLifeExpect), E(cvInflation), E(cvAddSavingsPreRetireROR), E(cvAddSavingsRetireROR),
        E(pcvaNone), E(pcvaAssignFromEditors), E(pcvaAssignFromClass),
        E(rgdvAnnual), E(rgdvMonthlyAvgs), E(rgdvMonthly),
        E(ratSS), E(ratPension), E(ratRolloverTSP), E(ratTSPRoth), E(ratFedSupp), E(ratKnownIncome), E(ratSavings), E(ratCashInfusion), E(ratSideFund),
        E(icEachDeposit), E(icQuarterly), E(icAnnually),
        E(dbdaiNone), E(dbdaiFixed), E(dbdaiUserDefined),
        E(dbdtmSelect), E(dbdtmSpinEdit),
        E(dbdscmOverrideAll), E(dbdscmCalcBalance), E(dbdscmCalcIncome),
        E(dbdtlMonths), E(dbdtlYears),
        E(dbspmReducedOption), E(dbspmUmodifiedOption),
        U32(rasaPreTax), U32(rasaRoth),
        E(ratmNone), E(ratmAll), E(ratmPercent), E(ratmSpecicDollar), E(ratmLeaveDollar),
        E(ttRetire), E(ttToday),
        E(dbccmInflation), E(dbccmFixedRateCompound), E(dbccmFixedRateSimple), E(dbccmNoCOLA),
        E(dbccfEveryYear), E(dbccfEveryOtherYear), E(dbccfEveryThirdYear),
        E(dbpotPopup), E(dbpotCustom),
        E(bisNone), E(bisOnePlan),
        E(fasmExact), E(fasmSimple), E(fasmManual),
        E(faslmNone), E(faslmFixedDollar), E(faslmIndexedDollar), E(faslmInflatedDollar),
        E(dbotimTruncateAges), E(dbotimMonthlyAge), E(dbotimQuarterlyAge), E(dbotimSemiAnnualAge), E(dbotimUseFractionalAges), E(dbotimRoundAges),
        E(aprvtAnnualized), E(aprvtItemized),
        E(lemIRSTables), E(lemIRSTablesPlusYears), E(lemAge), E(lemPercentile),
        E(twdcActType), E(twdcActBracket),
        E(radmTaxNuetral), E(radmTaxWiseActType), E(radmTaxWiseBracket),
        E(dbssiftmIncomeBelowSSIL), E(dbssiftmFAS),
        E(ocvMonthlyValue), E(ocvPercentOfPrimary), E(ocvClientValue), E(ocvClientPercent), E(ocvSpouseValue), E(ocvSpousePercent),
        E(gmGenderNeutral), E(gmGenderSpecific),
        E(amTruncateAge), E(amRoundAge), E(amInterpolateAge),
        E(pgSurvivor), E(pgPrimary), E(pgNeedsIncome),
        E(dbcmAnniversary), E(dbcmJan), E(dbcmFed), E(dbcmMar), E(dbcmApr), E(dbcmMay), E(dbcmJun), E(dbcmJul), E(dbcmAug), E(dbcmSep), E(dbcmOct), E(dbcmNov), E(dbcmDec),
        E(comUndefined), E(comInflation), E(comCompound), E(comFlatRate), E(comInflationCustom), E(comNonCompoundInflation),
        E(crmRetireMonth), E(crmSpecify),
        E(ectERMatching), E(ectPercentOfSalary), E(ectProfitSharing), E(ectDollar), E(ectConditionalContrib), E(ectTieredMatching), E(ectAggMatch),
        E(dbdrcoStartOfBenefit), E(dbdrcoSeparationOfService),
        E(dbdreNone), E(dbdreSeparateBefore), E(dbdreDelayBenefits),
        E(dbdrmAge), E(dbdrmDate),
        E(epmUndefined), E(epmMultiplier), E(epmCumulative), E(epmRetireAgeProrate), E(epmRetireAgeTruncate), E(epmRetireAgeRoundAge), E(epmRetireAgeProrateQuarterly),
        E(eptMonthly), E(eptAnnual),
        E(epcbNormalGrid), E(epcbAge),
        E(ptmNone), E(ptmPercent), E(ptmTierredIncome), E(ptmEmploymentAge), E(ptmEmploymentYOS), E(ptmEmploymentDate),
        E(dbdcmSingle), E(dbdcmRangesOnStartDate),
        E(dbcmNone), E(dbcmAge), E(dbcmYOSAccum), E(dbcmYOSFlat), E(dbcmDOEAccum), E(dbcmISS), E(dbcmAgePlusYOSAccum), E(dbcmAgePlusYOSMultiply), E(dbcmTierYOSWithBase), E(dbcmAgeGrid), E(dbcmDOEMult),
        E(dbacmCalc), E(dbacmManualAnnual), E(dbacmManualTotal),
        E(dbprmTruncate), E(dbprmRound), E(dbprmCeiling), E(dbprmMonthlyProrate), E(dbprmQuarterlyProrate),
        E(dmInterpolate), E(dmTruncate), E(dmRound),
        E(ritnmPercent), E(ritnmDollar),
        E(rpimPercent), E(rpimModel), E(rpimCustom),
        E(epsmNone), E(epsmFlatRate), E(epsmEmployeeClass),
        E(edcfNone), E(edcfAllChecks), E(edcfLastOfMonth), E(edcfLastOfQuarter), E(edcfLastOfYear),
        E(rtmNone), E(rtmFlatTax), E(rtmTaxWise),
        E(rieFirstRetire), E(rieYearsAfterFirstRetire), E(rieBothRetired), E(rieYearsAfterBothRetired), E(rieClientAge), E(rieFirstDeceased),
        E(msmNone), E(msmMilitarySvcDates), E(msmMilitarySvcYOS),
        E(citClientAge), E(citDate), E(citYearsAfterRetire), E(citClientLifeExpect), E(citSpouseLifeExpect),
        E(rstbNoTaxes), E(rstbAboveCost), E(rstbAboveCostsAndDep), E(rstbFullyTaxable),
        E(rlstbNoTaxes), E(rlstbAboveCost), E(rlstbFullyTaxable),
        E(kitbNoTaxes), E(kitbPerentTaxable), E(kitbFullyTaxable),
        E(cactm12Months), E(cactmCalendarYear),
        E(aitmIncome), E(aitmCapitalGains),
        E(ttdpLowestTiers), E(ttdpHighestTiers),
        E(rtdmAllTiers), E(rtdmHighest), E(rtdmHighestCount), E(rtdmTiersAtAbove), E(rdtmLowestCount), E(rtdmTiersAtBelow),
        E(dttmPriority), E(dttmInclusion),
        E(tatGFCSIFund), E(tatLifeCycleFund),
        E(tspG), E(tspF), E(tspC), E(tspS), E(tspI),
        E(tspattRoth), E(tspattPreTax),
        E(pritPrimaryOptionHeader), E(pritPrimaryOptionFormula), E(pritFAS), E(pritPercentCrediting), E(pritRetireCOLAHeader), E(pritRetireCOLADescrip), E(pritRetireEligibilityHeader), E(pritNormalRetireRequirements), E(pritEarlyRetireRequirements), E(pritPayoutOptions), E(pritPayoutPreamble), E(pritOptionDescriptions), E(pritContribHeader), E(pritContribEE), E(pritContribER),
        E(prioAutoGeneratedText), E(prioCustomText), E(prioDoNotPrint),
        E(pcitHeader), E(pcitSubHeader), E(pcitText),
        E(dbptPrimaryOption), E(dbptFAS), E(dbptPercentCrediting), E(dbptCOLA), E(dbptNormalRetire), E(dbptEarlyRetire), E(dbptNormalAndEarlyRetire), E(dbptAgeYOSRequirement),
        E(dbsblUnassigned), E(dbsblNone), E(dbsblDescribe),
        E(edo5Years), E(edoFullBalance), E(edoFromESOP),
        E(rtwdpFullyTaxable), E(rtwdpNonTaxable), E(rtwdpCapGains), E(rtwdpPartiallyTaxable),
        E(twdpmIgnoreBrackets), E(twdpmAtOrBelowValue), E(twdpmAboveValue),
        E(eecmBoth), E(eecmPercentOnly), E(eecmMatchingOnly),
        E(etmNone), E(etmSalary), E(etmAge), E(etmYOS), E(etmPercentMatching), E(etmYOSPercentMatching),
        E(dcftNone), E(dcft401k), E(dcft457), E(dcftSEP_IRA), E(dcftSimpleIRA), E(dcft403b), E(dcftTSA), E(dcft403b7), E(dcftTDA), E(dcftTSP), E(dcft401a), E(dcftIRA), E(dcftCustom), E(dcftCashBalanceER),
        E(depsssimNone), E(depsssimDouble), E(depsssimCustom),
        E(dedtWithDeposit), E(dedtLastContribOfQuarter), E(dedtLastContribOfYear),
        E(mccExclusionAllowance), E(mccFour02g), E(mccFour15c), E(mccBasicLimit), E(mccOptionA), E(mccOptionB), E(mccOptionC), E(mccOther), E(mccAfterCalcERContrib),
        E(cmmNone), E(cmmOverrideSelected), E(cmmCustomizeAll),
        E(rlsBothAlive), E(rlsClientAlone), E(rlsSpouseAlone),
        E(cpcOverrideCrediting), E(cpcAfterCrediting), E(cpcCalculatePenalty), E(cpcAfterCalculatePenalty), E(cpcAfterCalculateValue), E(cpcAfterRequestFunds), E(cpcAfterReRequestFunds), E(cpcValuesChanged), E(cpcDBCalcSSIL), E(cpcOverrideInflation), E(cpcAfterFAS), E(cpcAfterCalcYearsEarly), E(cpcDBAfterSSIL), E(cpcInitPensionPlan), E(cpcBeforeCalculateValue), E(cpcBeginCalculate), E(cpcDBCalcFAS), E(cpcDCOverrideERContrib), E(cpcDBAfterCalcOptions), E(cpcOverrideContrib), E(cpcInitPensionAct), E(cpcDBCashActAdjContrib),
        E(pmEvenDistribution), E(pmPrioritizeAccounts),
        E(ecm3PercentMatch), E(ecm2PercentFlat),
        };
        const TExpected others[] = {
        {"NO_PENSION_FILE", I(212)},
        {"CA_STRS_PENSION_PLAN", I(156)},
        {"CSRS_ID", I(439)},
        {"LAST_CSRS_START_DATE", I(30681)},
        {"STR_401k", S("401(k)")},
        {"FERS_ID", I(440)},
        {"CSRS_OFFSET_ID", I(441)},
        {"RETIREMENT_GAP_GROUP_ID", I(101)},
        {"STR_PENSION_CUSTOM_DATA", S("CustomPromptData")},
        {"STR_SCRIPT_PLAN", S("Plan")},
        {"STR_SCRIPT_CUSTOM_CALC", S("CustomCalc")},
        {"STR_SCRIPT_PERSON", S("Person")},
        {"STR_SCRIPT_ACCUM_DATE", S("AccumDate")},
        {"STR_SCRIPT_ACCUMULATOR", S("Accumulator")},
        {"STR_ANNUITY_RATE_PAYOUT_CAPTION", S("Annuity Rate")},
        {"STR_INTEREST_RATE_PAYOUT_CAPTION", S("Rate of Return")},
        {"STR_INTEREST_ANNUITY_PAYOUT_CAPTION", S("Rate")},
        {"STR_PROFIT_SHARING_EMPLOYEE_CLASS", S("Employee Class")},
        {"STR_ANNUAL_PERCENT_PAYOUT", S("Annual Percent to Distribute")},
        {"STR_MONTHLY_PAYOUT_DOLLAR", S("Monthly Distribution Value")},
        {"STR_CASH_BALANCE_COLA_ON_MAX_BALANCE", S("COLA on Maximum Cash Balance")},
        {"STR_DATE_ENTERED_PLAN", S("Date Entered Plan")},
        {"STR_SCD", S("Service Computation Date")},
        {"STR_ACT_INCOME_ANNUITY", S("Income Annuity")},
        {"STR_CONTRIB_INCREASE_LIMIT_METHOD", S("Increase Limit Method")},
        {"STR_MAXIMUM_CONTRIB_INCREASE", S("Max. Increase")},
        {"STR_ANNUAL_INC_DOLLAR", S("Annual Increase per Paycheck")},
        {"STR_ANNUAL_INC_PERCENT", S("Annual Increase in Percent")},
        {"STR_ANNUAL_PERCENTAGE_INC", S("Annual Percentage Increase")},
        {"STR_MAXIMUM_CONTRIB", S("Max. Contribution")},
        {"MAX_CONTRIB_INCREASE_CAPTION_WIDTH", I(45)},
        {"MAX_CONTRIB_CAPTION_WIDTH", I(60)},
        {"STR_RETIRE_GRID_AGE_DIVIDER", S("/")},
        {"STR_RETIRE_GRID_DO_NOT_SHOW_AGE", S("--")},
        {"MAX_ER_PROFIT_SHARING_SSI_PERCENT", C(5.7)},
        {"STR_CHANGE_CONTRIB", S("Change Contribution")},
        {"STR_CHANGE_FUTURE_CONTRIB", S("&Change Future Contributions")},
        {"STR_CONTRIB_METHOD_PROMPT", S("Contribution Method")},
        {"STR_CHANGE_CONTRIB_PERCENT_OF_INCOME", S("&Percent of Income")},
        {"STR_CHANGE_CONTRIB_DOLLARS_PER_PAYCHECK", S("&Dollars per Paycheck")},
        {"STR_CHANGE_CONTRIB_CHANGE_TO_MAX_CONTRIB", S("&Maximum Contribution")},
        {"STR_CONTRIB_INC_METHOD", S("Contribution Increase Method")},
        {"STR_CONTRIB_INC_NONE", S("&No Increase")},
        {"STR_CONTRIB_INC_VALUE", S("Increase Contribution by &Value")},
        {"STR_CONTRIB_INC_PERCENTAGE", S("&Increase Contribution by Percentage")},
        {"STR_CONTRIB_INC_TERM", S("Limit Increase")},
        {"STR_INC_TERM_NUM_YEARS", S("Number of &Years")},
        {"STR_INC_TERM_MAX_VALUE", S("Ma&ximum Increase")},
        {"STR_CONTRIB_INC_HAS_MAX_CONTRIB", S("&Has Maximum Contribution")},
        {"STR_MAX_CONTRIB", S("Maximum")},
        {"HISTORIC_CONTRIB_LIMIT", S("Previous years limits include: $9,500 from 1987 through 1997, $10,000 for 1998 and 1999, $10,500 for 2000 and 2001, $11,000 for 2002, $12,000 for 2003, $13,000 for 2004, $14,000 for 2005, $15,000 for 2006, $15,500 for 2007 and 2008, $16,500 for 2009 through 2011, $17,000 for 2012, $17,500 for 2013, $18,000 for 2014 through 2017, $18,500 for 2018, $19,000 for 2019, $19,500 for 2020 and 2021, $20,500 for 2022, $22,500 for 2023, and $23,000 for 2023.")},
        {"FEDERAL_SUMMARY_NAME", S("Federal Savings Plan")},
        {"FEDERAL_SUMMARY_ABBR", S("Federal Savings Plan")},
        {"FEDERAL_SUMMARY_ABBR_SHORT", S("Fed. Savings Plan")},
        {"MIN_MULTIDAY_DAYS", I(2)},
        {"MAX_MULTIDAY_DAYS", I(366)},
        {"STR_PROMPT_USE_GLIDE_PATHS_FOR_CASH_ACTS", S("Use Glide Path for Cash Balance Accounts")},
        {"STR_DC_MANDATORY_CONTRIB_NOTE", S("Note: Participant makes a mandatory contribution of %s of gross pay.")},
        {"MIN_TAX_FACTOR_YEAR", I(1)},
        {"MAX_TAX_FACTOR_YEAR", I(25)},
        {"ESOP_TX_INITIAL_MIN", I(0)},
        {"ESOP_TX_INITIAL_MAX", I(25)},
        {"ESOP_TX_CONTRIB_MIN", I(0)},
        {"ESOP_TX_CONTRIB_MAX", I(25)},
        {"ESOP_TX_6_YEARS_MIN", I(0)},
        {"ESOP_TX_6_YEARS_MAX", I(50)},
        {"ESOP_PRIOR_TX_MIN", I(0)},
        {"ESOP_PRIOR_TX_MAX", I(9999999)},
        {"GAP_ALL_CONTROLS", I(1023)},
        {"SAVINGS_ACT_DATA_CHANGED_TYPES", I(124)},
        {"STR_UNABLE_TO_ASSING_ANNUAL_INC_METHODS", S("Unable to assign both increase in value and increase in methods to same set")},
        {"DEFAULT_DB_PM_PAYOUTMETHOD", I(0)},
        {"CAPTION_RETIRE_ACCUM_ASSET_TYPE", S("Accumulation Asset Type")},
        {"CAPTION_RETIRE_DIST_ASSET_TYPE", S("Distribution Asset Type")},
        {"RETIRE_ASSET_TYPE_EDITOR_WIDTH", I(80)},
        {"MIN_RETIRE_INCOME_PERCENT", C(10)},
        {"MAX_RETIRE_INCOME_PERCENT", C(500)},
        {"CAPTION_USE_GLIDE_PATH", S("Uses Glide Path")},
        {"CAPTION_GLIDE_PATH", S("Glide Path")},
        {"PENSION_FILE_EXT", S(".pension")},
        {"NO_PLAN_LIMIT_NAME", S("(None)")},
        {"NO_PLAN_LIMIT_ID", I(-100)},
        {"STR_PAYOUT_PERCENT", S("Payout Percent")},
        {"STR_INITIAL_PAYOUT_PERCENT", S("Initial Payout Percent")},
        {"STR_CALC_PRIMARY_PERCENT", S("CalcPercentOfPrimary")},
        {"STR_CALC_MONTHLY_DOLLAR", S("CalcMonthlyDollar")},
        {"STR_CALC_AFTER_MONTHLY", S("AfterCalcMonthly")},
        {"STR_CALC_OPTION_VISIBLE", S("GetOptionVisible")},
        {"STR_CALC_CLIENT_PERCENT", S("CalcClientPercent")},
        {"STR_CALC_CLIENT_DOLLAR", S("CalcClientDollar")},
        {"STR_CALC_SPOUSE_PERCENT", S("CalcSpousePercent")},
        {"STR_CALC_SPOUSE_DOLLAR", S("CalcSpouseDollar")},
        {"STR_CALC_MINACTDIST", S("CalcMinActDist")},
        {"STR_AFTER_CALC_OPTION", S("AfterCalcOption")},
        {"STR_LAST_PARTICIPANT_REQUEST", S("LastParticipantRequest")},
        {"STR_LAST_REQUEST1", S("LastRequest")},
        {"STR_ACT_SHORTFALL", S("Shortfall")},
        {"AT_RETIRE_TRANSFER_PRE_TAX_ACT_ID", I(4284967297)},
        {"AT_RETIRE_TRANSFER_ROTH_ACT_ID", I(4284967298)},
        {"RETIRE_INCOME_EVENTS_ALL", I(63)},
        {"RETIRE_INCOME_EVENT_ONE_TIME", I(37)},
        {"MARKET_RESPONSE_NOT_AVAILABLE", S("Market Responsive payout is not available.")},
        {"STR_RETIRE_MONTHLY_INCOME", S(" Retirement Monthly Income ")},
        {"STR_RETIRE_AFTER_TAX_INCOME", S(" Retirement After-Tax Monthly Income ")},
        {"STR_SIDE_FUND_HEADER", S("Side Fund / Additional Savings ")},
        {"STR_SIDE_FUND_DESCRIP", S("PELX will calculate the additional savings that is needed to meet the client's (and spouse's, when relevant) retirement goals. Additionally, any retirement income above the estimated need will be deposited into this account. Enter the anticipated rates of return for the additional savings.")},
        {"STR_TAX_BRACKET_INCLUSION", S("Tax-Bracket Inclusion")},
        {"STR_TAX_BRACKET_COUNT", S("Tax-Bracket Count")},
        {"STR_TAX_BRACKET_VALUE", S("Tax-Bracket Value")},
        {"STR_TAX_BRACKET_PRIORITY_METHOD", S("Tax-Bracket Priority")},
        {"SCRIPT_PERSON_OBJECT", I(7856127)},
        {"SCRIPT_PLAN_OBJECT", I(16)},
        {"SCRIPT_CUSTOM_CALC_OBJECT", I(2)},
        {"SCRIPT_ACCUM_DATE", I(32)},
        {"SCRIPT_ACCUMULATOR", I(32)},
        {"CURRENCY_FORMAT_STR", S("$#,0")},
        {"STR_DB_OPTION_POPUP_TEXT", S("Pop-Up")},
        {"NA_STR", S("N/A")},
        {"MIN_FEDERAL_RETIRE_AGE", I(50)},
        {"MAX_FEDERAL_RETIRE_AGE", I(62)},
        {"TAX_DISTRIBUTION_THRESHOLD", S("Tax Distribution Threshold")},
        {"STR_BUCKET_STRATEGY", S("Bucket Strategy")},
        {"STR_INSUFFICENT_TIME_FOR_ADD_SAVINGS", S("Insufficient time for additional savings.")},
        {"MIN_CHECKS_FOR_SUFFICIENT_TIME", I(1)},
        {"STR_UNABLE_TO_FUND", S("Insufficient time for additional savings. Unable to resolve shortfall.")},
        };
        all.insert(all.end(), std::begin(others), std::end(others));
        return all;
    }();
    // clang-format on
    return expected;
}

#undef E
#undef U32
#undef ALIAS
#undef I
#undef S
#undef C

bool SameValue(const Value& aActual, const Value& aExpected)
{
    if (aActual.Kind() != aExpected.Kind())
        return false;
    switch (aExpected.Kind())
    {
    case ValueKind::String: return aActual.AsString() == aExpected.AsString();
    case ValueKind::Double: return aActual.AsDouble() == aExpected.AsDouble();
    default: return aActual.AsInt() == aExpected.AsInt();
    }
}

// A plan script (kind 0) with the library, compiled from aSource.
class TPlanScript
{
public:
    explicit TPlanScript(const QString& aSource, const std::function<void(TatScripter&)>& aSetup = {})
    {
        RegisterPensionTypesLibrary();
        AddScriptLibraries(FScripter, skPlan);
        if (aSetup)
            aSetup(FScripter);
        FScripter.SetSourceCode(aSource);
        FCompiled = FScripter.Compile();
    }
    TatScripter& Scripter() { return FScripter; }
    bool Compiled() const { return FCompiled; }
    QString Error() const { return FScripter.LastError().Message; }

private:
    TatScripter FScripter;
    bool FCompiled = false;
};

// Evaluates one expression in a plan script.
Value EvalInPlanScript(const QString& aExpr)
{
    TPlanScript s(u"var R;\nbegin\n  R := %1;\nend."_s.arg(aExpr));
    EXPECT_TRUE(s.Compiled()) << aExpr.toStdString() << ": " << s.Error().toStdString();
    if (!s.Compiled())
        return {};
    s.Scripter().Execute();
    return s.Scripter().GetVariable(u"R"_s);
}

// ---------------------------------------------------------------- constants

TEST(PensionTypesLibrary, RegistersEveryConstantWithItsEnumerationsValue)
{
    const std::vector<TExpected>& expected = ExpectedConstants();
    const std::vector<TPensionTypesConstant>& constants = PensionTypesConstants();
    ASSERT_EQ(expected.size(), 594u);
    ASSERT_EQ(constants.size(), expected.size());

    TPlanScript s(u"begin end."_s);
    ASSERT_TRUE(s.Compiled()) << s.Error().toStdString();
    TatScripterLibrary* library = s.Scripter().FindLibrary(u"PensionTypes"_s);
    ASSERT_NE(library, nullptr);
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const QString name = QString::fromLatin1(expected[i].Name);
        SCOPED_TRACE(expected[i].Name);
        // In registration order.
        EXPECT_EQ(constants[i].Name, name) << "position " << i;
        EXPECT_TRUE(SameValue(constants[i].Value, expected[i].Expected));
        const Value* registered = library->Block().FindConstant(name);
        ASSERT_NE(registered, nullptr);
        EXPECT_TRUE(SameValue(*registered, expected[i].Expected));
    }
}

TEST(PensionTypesLibrary, ScriptsTellEnumerationsOfOnePrefixApartByName)
{
    struct TCase
    {
        const char* Expr;
        double Expected;
    };
    const TCase cases[] = {
        {"dbcmAnniversary", 0},
        {"dbcmNone", 0},
        {"dbcmJan", 1},
        {"dbcmAge", 1},
        {"dbcmDec", 12},
        {"dbcmDOEMult", 10},
        {"dbdrmNone + dbdrmAge", 0},
        {"radmPercentOfPay + radmTaxNuetral", 0},
        {"cactm12Months", 1},
        {"MAX_MULTIDAY_DAYS - MIN_MULTIDAY_DAYS", 364},
        {"ESOP_PRIOR_TX_MAX", 9999999},
        {"NO_PLAN_LIMIT_ID", -100},
        {"rasaPreTax - 4284967297", 0},
        {"MAX_ER_PROFIT_SHARING_SSI_PERCENT * 10", 57},
        {"MIN_RETIRE_INCOME_PERCENT + MAX_RETIRE_INCOME_PERCENT", 510},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(EvalInPlanScript(QString::fromLatin1(c.Expr)).ToDouble(), c.Expected) << c.Expr;
    EXPECT_TRUE(EvalInPlanScript(u"rasaPreTax = AT_RETIRE_TRANSFER_PRE_TAX_ACT_ID"_s).ToBool());
    EXPECT_TRUE(EvalInPlanScript(u"rasaRoth = AT_RETIRE_TRANSFER_ROTH_ACT_ID"_s).ToBool());
    EXPECT_EQ(EvalInPlanScript(u"MAX_ER_PROFIT_SHARING_SSI_PERCENT"_s).Kind(), ValueKind::Currency);
    EXPECT_EQ(EvalInPlanScript(u"STR_SCRIPT_ACCUM_DATE + '/' + NA_STR"_s).ToString(), u"AccumDate/N/A"_s);
}

TEST(PensionTypesLibrary, SetValuesAreTheModelsSetConstants)
{
    struct TCase
    {
        const char* Name;
        std::int64_t Expected;
    };
    const TCase cases[] = {
        {"CREDITING_METHOD_ALLOWS_DATE_YOS_METHOD", 1710},
        {"PAYOUT_METHOD_HAS_START_PROMPT", 14},
        {"RETIRE_PAYOUT_ANNUITY_METHODS", 129},
        {"RETIRE_PAYOUT_PERCENT_METHODS", 1056},
        {"NON_RETIRE_ALLOC_PAYOUT_METHODS", 1153},
        {"USE_RETIRE_ALLOC_PAYOUT_METHOD_AS_DEFAULT", 4},
        {"RETIRE_PAYOUT_DOLLAR_METHODS", 768},
        {"EXCLUDED_PAYOUT_METHODS", 1152},
        {"rsBothRetired", 3},
        {"DB_CONFIG_VALUES", 2},
        {"DC_CONFIG_VALUES", 12},
        {"INVALID_CREDITING_METHODS", 64},
        // The account hook sets as the model keeps them: a defined-benefit
        // account runs its own hooks (FAS, options, cash account) too, a
        // contribution account its employer override and its initialization.
        {"DB_ACT_CUSTOM_CALCS", static_cast<std::int64_t>(DB_ACT_CUSTOM_CALCS.ToMask())},
        {"DC_ACT_CUSTOM_CALCS", static_cast<std::int64_t>(DC_ACT_CUSTOM_CALCS.ToMask())},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(EvalInPlanScript(QString::fromLatin1(c.Name)).ToInt(), c.Expected) << c.Name;
    EXPECT_TRUE(EvalInPlanScript(u"(DB_ACT_CUSTOM_CALCS and (1 shl cpcDBCalcFAS)) <> 0"_s).ToBool());
    EXPECT_TRUE(EvalInPlanScript(u"(DB_ACT_CUSTOM_CALCS and (1 shl cpcValuesChanged)) = 0"_s).ToBool());
    EXPECT_TRUE(EvalInPlanScript(u"(DC_ACT_CUSTOM_CALCS and (1 shl cpcDCOverrideERContrib)) <> 0"_s).ToBool());
}

// ---------------------------------------------------------------- routines

TEST(PensionTypesLibrary, RoutinesAsScriptsCallThem)
{
    TFixedClock clock(EncodeDate(2024, 8, 20));
    struct TCase
    {
        const char* Expr;
        std::int64_t Expected;
    };
    const TCase cases[] = {
        {"GetAnnualIncMethodFromSet(0)", 0},
        {"GetAnnualIncMethodFromSet(12)", 2},
        {"GetAnnualIncMethodCount(15)", 4},
        {"GetAnnualIncMethodCount(16)", 0},
        {"GetAnnualIncMethodsFromID(3)", 8},
        {"GetAnnualIncMethodsFromID(7)", 1},
        {"GetAnnualIncMethodsFromID(-1)", 1},
        {"GetRaiseOffsetYear(prrmEveryThirdYear, False)", 2026},
        {"GetRaiseOffsetYear(prrmEveryThirdYear, True)", 2027},
        {"GetRaiseOffsetYear(prrmEveryOtherYear, False)", 2025},
        {"GetRaiseOffsetYear(prrmEveryYear, True)", 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(EvalInPlanScript(QString::fromLatin1(c.Expr)).ToInt(), c.Expected) << c.Expr;

    TPlanScript s(u"var MinDate, MaxDate;\nbegin\n  MinDate := 1; MaxDate := 2;\n"
                  u"  GetRestrictDistDateRange(2030, MinDate, MaxDate);\nend."_s);
    ASSERT_TRUE(s.Compiled()) << s.Error().toStdString();
    s.Scripter().Execute();
    EXPECT_EQ(s.Scripter().GetVariable(u"MinDate"_s).ToDouble(), EncodeDate(2024, 8, 20));
    EXPECT_EQ(s.Scripter().GetVariable(u"MaxDate"_s).ToDouble(), EncodeDate(2080, 12, 31));
}

// ---------------------------------------------------------------- classes

TEST(PensionTypesLibrary, RateOfReturnEquivalentsFromScripts)
{
    TPlanScript s(u"var L, A, B, C, Same, Other, Rate, Own, Rate2;\n"
                  u"begin\n"
                  u"  L := TROREquivalents.Create;\n"
                  u"  A := L.Add(5);\n"
                  u"  B := L.GetRates(5.00005);\n"
                  u"  C := L.GetRates(5.001);\n"
                  u"  Same := A = B;\n"
                  u"  Other := A <> C;\n"
                  u"  Rate := C.ROR;\n"
                  u"  Own := TROREquivalent.Create(7.5);\n"
                  u"  Rate2 := Own.ROR;\n"
                  u"  Own.Free;\n"
                  u"  L.Free;\n"
                  u"end."_s);
    ASSERT_TRUE(s.Compiled()) << s.Error().toStdString();
    s.Scripter().Execute();
    EXPECT_TRUE(s.Scripter().GetVariable(u"Same"_s).ToBool());
    EXPECT_TRUE(s.Scripter().GetVariable(u"Other"_s).ToBool());
    EXPECT_DOUBLE_EQ(s.Scripter().GetVariable(u"Rate"_s).ToDouble(), 5.001);
    EXPECT_DOUBLE_EQ(s.Scripter().GetVariable(u"Rate2"_s).ToDouble(), 7.5);
    // The freed list's items are no longer reachable.
    EXPECT_EQ(ScriptObjects::Lookup(s.Scripter().GetVariable(u"A"_s).AsObject()), nullptr);
}

TEST(PensionTypesLibrary, RorIsReadOnlyForScripts)
{
    TPlanScript s(u"var A;\nbegin\n  A := TROREquivalent.Create(5);\n  try\n    A.ROR := 6;\n  finally\n"
                  u"    A.Free;\n  end;\nend."_s);
    bool refused = !s.Compiled();
    if (!refused)
    {
        try
        {
            s.Scripter().Execute();
        }
        catch (const EScriptError&)
        {
            refused = true;
        }
    }
    EXPECT_TRUE(refused);
}

TEST(PensionTypesLibrary, MonthlyActValueAssignCopiesTheModelsValues)
{
    TMonthlyActValue from{1250.5, 310.25};
    TMonthlyActValue to;
    TPlanScript s(u"var Bal;\nbegin\n  Target.Assign(Source);\n  Bal := Target.Balance + Target.Distribution;\nend."_s,
                  [&](TatScripter& aScripter) {
                      aScripter.AddObject(u"Source"_s, &from, u"TMonthlyActValue"_s);
                      aScripter.AddObject(u"Target"_s, &to, u"TMonthlyActValue"_s);
                  });
    ASSERT_TRUE(s.Compiled()) << s.Error().toStdString();
    s.Scripter().Execute();
    EXPECT_EQ(to.Balance, 1250.5);
    EXPECT_EQ(to.Distribution, 310.25);
    EXPECT_DOUBLE_EQ(s.Scripter().GetVariable(u"Bal"_s).ToDouble(), 1560.75);
    ScriptObjects::Unregister(&from);
    ScriptObjects::Unregister(&to);
}

TEST(PensionTypesLibrary, ScriptsCatchTheModelsExceptionsByClass)
{
    TPlanScript s(u"var R, IsBase, Act;\n"
                  u"begin\n"
                  u"  try\n"
                  u"    raise ERetirePlanException.Create('Can not assign to DC age tier');\n"
                  u"  except\n"
                  u"    on E: EDBOptionTableException do R := 'option table';\n"
                  u"    on E: ERetirePlanException do R := E.Message;\n"
                  u"  end;\n"
                  u"  Act := TRetireBaseAct.Create;\n"
                  u"  IsBase := Act is TRetireBaseAct;\n"
                  u"  Act.Free;\n"
                  u"end."_s);
    ASSERT_TRUE(s.Compiled()) << s.Error().toStdString();
    s.Scripter().Execute();
    EXPECT_EQ(s.Scripter().GetVariable(u"R"_s).ToString(), u"Can not assign to DC age tier"_s);
    EXPECT_TRUE(s.Scripter().GetVariable(u"IsBase"_s).ToBool());
}

TEST(PensionTypesLibrary, AccumDateWrapperIsACopyScriptsReadAndWrite)
{
    TAccumDate rec;
    rec.FNumber = 4;
    rec.PaycheckNo = 3;
    rec.Salary = Currency(2000.25);
    rec.SSWB = Currency(176100);
    rec.FirstInMonth = true;
    rec.AssignDates(EncodeDate(2025, 2, 14), EncodeDate(2025, 2, 28));
    TAccumDateWrapper wrapper(rec);
    TPlanScript s(u"var Year, Salary, Base, Next;\n"
                  u"begin\n"
                  u"  Year := AccumDate.Year;\n"
                  u"  Salary := AccumDate.Salary;\n"
                  u"  Base := AccumDate.SSWB;\n"
                  u"  Next := AccumDate.NextDate;\n"
                  u"  AccumDate.Days := 9;\n"
                  u"  AccumDate.HasDeposit := True;\n"
                  u"  AccumDate.NextMonth := 5;\n"
                  u"end."_s,
                  [&](TatScripter& aScripter) { AddAccumDateObject(aScripter, wrapper); });
    ASSERT_TRUE(s.Compiled()) << s.Error().toStdString();
    s.Scripter().Execute();
    EXPECT_EQ(s.Scripter().GetVariable(u"Year"_s).ToInt(), 2025);
    EXPECT_EQ(s.Scripter().GetVariable(u"Salary"_s).ToCurrency(), Currency(2000.25));
    EXPECT_EQ(s.Scripter().GetVariable(u"Base"_s).ToCurrency(), Currency(176100));
    EXPECT_EQ(s.Scripter().GetVariable(u"Next"_s).ToDouble(), EncodeDate(2025, 2, 28));
    // The script wrote into the wrapper; the record is a separate copy.
    EXPECT_EQ(wrapper.Rec().Days, 9);
    EXPECT_TRUE(wrapper.Rec().HasDeposit);
    EXPECT_EQ(wrapper.Rec().NextMonth, 5);
    EXPECT_EQ(rec.Days, 0);
    TAccumDate back;
    back.FirstInMonth = true;
    wrapper.ObjToRec(back);
    EXPECT_EQ(back.Days, 9);
    EXPECT_EQ(back.FNumber, 4);
    EXPECT_TRUE(back.FirstInMonth);
    ScriptObjects::Unregister(&wrapper);
}

// ---------------------------------------------------------------- change notices

TEST(PensionTypesLibrary, DispatcherHandsTheScriptTheSetAsABitMask)
{
    TPlanScript s(u"var GotSender, GotSet, GotIndex;\n"
                  u"procedure DataChanged(Sender: TObject; aDataChanged: integer; aIndex: integer);\n"
                  u"begin\n  GotSender := Sender; GotSet := aDataChanged; GotIndex := aIndex;\nend;\n"
                  u"begin end."_s);
    ASSERT_TRUE(s.Compiled()) << s.Error().toStdString();
    s.Scripter().Execute();
    QStringList calls;
    TatPensionTypesDispatcher dispatcher(s.Scripter(), u"DataChanged"_s);
    dispatcher.BeforeCall = [&] { calls << u"before"_s << s.Scripter().GetVariable(u"GotSet"_s).ToString(); };
    dispatcher.AfterCall = [&] { calls << u"after"_s << s.Scripter().GetVariable(u"GotSet"_s).ToString(); };

    TMonthlyActValue sender;
    const TScriptObjectGuard<TMonthlyActValue> guard(&sender, u"TMonthlyActValue"_s);
    dispatcher.GapDataChangedHandler()(&sender, TGapQuickChangeDataSet{gqcdDBOption}, 3);
    EXPECT_EQ(s.Scripter().GetVariable(u"GotSet"_s).ToInt(), 16);
    EXPECT_EQ(s.Scripter().GetVariable(u"GotIndex"_s).ToInt(), 3);
    EXPECT_EQ(s.Scripter().GetVariable(u"GotSender"_s).AsObject(), guard.Handle());
    EXPECT_EQ(calls, (QStringList{u"before"_s, QString(), u"after"_s, u"16"_s}));

    dispatcher.GapDataChangedHandler()(nullptr, TGapQuickChangeDataSet{gqcdTaxThreshold, gqcdDefaultAccumValue}, 0);
    EXPECT_EQ(s.Scripter().GetVariable(u"GotSet"_s).ToInt(), (1 << 18) | 1);
    EXPECT_EQ(s.Scripter().GetVariable(u"GotSender"_s).AsObject(), 0);

    dispatcher.PensionViewerDataChangedHandler()(&sender, pcvaAssignFromClass,
                                                 TRetireSavingsSolutionSet{cvDCAccumROR, cvAddSavingsRetireROR});
    EXPECT_EQ(s.Scripter().GetVariable(u"GotSet"_s).ToInt(), pcvaAssignFromClass);
    EXPECT_EQ(s.Scripter().GetVariable(u"GotIndex"_s).ToInt(), 4 | 512);
}

TEST(PensionTypesLibrary, PlanAndPromptScriptsSeeTheLibraryTaxScriptsDoNot)
{
    RegisterPensionTypesLibrary();
    for (int kind : {skPlan, skCustomPrompt})
    {
        TatScripter s;
        AddScriptLibraries(s, kind);
        EXPECT_NE(s.FindLibrary(u"PensionTypes"_s), nullptr) << kind;
    }
    TatScripter tax;
    AddScriptLibraries(tax, skTaxTable);
    EXPECT_EQ(tax.FindLibrary(u"PensionTypes"_s), nullptr);
}

}   // namespace
