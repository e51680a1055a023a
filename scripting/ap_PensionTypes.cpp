#include "scripting/ap_PensionTypes.h"

#include "engine/accounts/RetirePersonBase.h"
#include "plans/contrib/ContribTypes.h"
#include "plans/model/AccountTypes.h"
#include "plans/model/DBRuleTypes.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/ScriptObjects.h"

#include <cstdint>

using namespace Qt::Literals::StringLiterals;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;

namespace {

// A set constant as the signed 32-bit integer scripts read.
template <class S>
Value Mask32(const S& aSet)
{
    return Value(static_cast<std::int64_t>(static_cast<std::int32_t>(aSet.ToMask())));
}

// A negative identifier as the unsigned 32-bit value of the same bits.
Value Unsigned32(int aValue)
{
    return Value(static_cast<std::int64_t>(static_cast<std::uint32_t>(aValue)));
}

// A count of members to register: all, or only the first (the later ones
// are not offered to scripts).
constexpr int All = -1;

std::vector<TPensionTypesConstant> MakePensionTypesConstants()
{
    std::vector<TPensionTypesConstant> result;
    const auto addEnum = [&result](const TEnumNameList& aNames, int aCount) {
        const int count = aCount == All ? aNames.Count() : aCount;
        for (int i = 0; i < count; ++i)
        {
            // Negative ordinals (the transfer accounts) reach scripts with
            // the bits of their unsigned 32-bit pattern.
            const TEnumName& name = aNames[i];
            result.push_back({name.Identifier, name.Ordinal < 0 ? Unsigned32(name.Ordinal)
                                                                : Value(static_cast<std::int64_t>(name.Ordinal))});
        }
    };
    // The members of the enumerations, in registration order.
    addEnum(PensionPlanSavingsTypeNames(), All);
    addEnum(LifeExpectDisplayOptionNames(), All);
    addEnum(AddSavingsFreqNames(), All);
    addEnum(RetireAccountRequestTypeNames(), 7);
    addEnum(ReitreActDepositTypeNames(), All);
    addEnum(RetireYOSMethodNames(), All);
    addEnum(DBOptionScriptedCalcNames(), All);
    addEnum(RetireActRMDMethodNames(), All);
    addEnum(RetireActRMDSecureActDistStartMethodNames(), All);
    addEnum(RetireActRMDSecureActDistMethodNames(), All);
    addEnum(RetireIncomeTaxTypeNames(), All);
    addEnum(RetirePayoutMethodNames(), All);
    addEnum(SavingsDistStartMethodsNames(), All);
    addEnum(AnnuitySurvivorReduceMethodNames(), All);
    addEnum(GapInputModeNames(), All);
    addEnum(RetireSplitFundOptionNames(), All);
    addEnum(RetireActDepMethodNames(), All);
    addEnum(SavingsActDepIncMethodNames(), All);
    addEnum(SavingsActIncLimiitMethodNames(), All);
    addEnum(ContribChangesEventTypesNames(), All);
    addEnum(RetireSolutionErrorTypeNames(), All);
    addEnum(PreRetireRaiseMethodNames(), All);
    addEnum(RetireActOwnerNames(), All);
    addEnum(GapQuickChangeDataNames(), All);
    addEnum(DBDivorceReduceMethodNames(), All);
    addEnum(DBRetireAgeCalcMethodNames(), All);
    addEnum(RetireSavingsSolutionNames(), All);
    addEnum(PensionCalcValuesActionNames(), All);
    addEnum(RetireGridDisplayValuesNames(), All);
    addEnum(RetireAccountTypeNames(), All);
    addEnum(InterestCreditNames(), All);
    addEnum(DBDeferredAnnualIncreaseNames(), All);
    addEnum(DBDeferredTermEditorNames(), All);
    addEnum(DBDeferredSalaryCalcMethodNames(), All);
    addEnum(DBDeferredTermLengthNames(), All);
    addEnum(DBSpousePercentMethodNames(), All);
    addEnum(RetireAtRetireSourceActNames(), All);
    addEnum(RetireActTransferMethodNames(), All);
    addEnum(TimeTargetNames(), All);
    addEnum(DBCustomCOLAMethodNames(), All);
    addEnum(DBCustomCOLAFreqNames(), All);
    addEnum(DBPopupOptionTextNames(), All);
    addEnum(BucketStrategyTypeNames(), All);
    addEnum(DBFASMethodNames(), All);
    addEnum(DBFASLimitMethodNames(), All);
    addEnum(DBOptionTableInterpolateMethodNames(), All);
    addEnum(AccumPreRetireValueTypeNames(), All);
    addEnum(LifeExpectMethodNames(), All);
    addEnum(TaxWiseDistCategoryNames(), All);
    addEnum(RetireActDistMethodNames(), All);
    addEnum(DBSSIFirstTierMethodNames(), All);
    addEnum(DBOptionCalcValueNames(), All);
    addEnum(GenderMethodNames(), All);
    addEnum(AgeMethodNames(), All);
    addEnum(PensionGraphNames(), All);
    addEnum(DBCOLAMonthNames(), All);
    addEnum(DBCOLAMethodNames(), All);
    addEnum(COLARetireMonthNames(), All);
    addEnum(ERContribTypeNames(), All);
    addEnum(DBDeferredRetireCalcsOccurNames(), All);
    addEnum(DBDeferredRetireElectionNames(), All);
    addEnum(DBDeferredRetireMethodNames(), All);
    addEnum(EarlyRetirePenaltyMethodNames(), All);
    addEnum(EarlyRetirePenaltyTermNames(), All);
    addEnum(EarlyRetirePenaltyBasisNames(), All);
    addEnum(DBPreTaxContribMethodNames(), 6);
    addEnum(DBCreditingDateMethodNames(), All);
    addEnum(DBPlanCreditingMethodNames(), All);
    addEnum(DBAnnualCreditMethodNames(), All);
    addEnum(DBCreditingProrateMethodNames(), All);
    addEnum(DBDistanceMethodNames(), All);
    addEnum(RetireIncomeTaxNeutralMethodNames(), All);
    addEnum(RetirePercentIncomeMethodNames(), All);
    addEnum(EmployerProfitSharingMethodNames(), All);
    addEnum(EmployerDollarContribFreqNames(), All);
    addEnum(RetireTaxMethodNames(), All);
    addEnum(RetireIncomeEventNames(), All);
    addEnum(MilitaryServiceMethodNames(), All);
    addEnum(CashInfusionTimingNames(), All);
    addEnum(RetireSavingsTaxBasisNames(), All);
    addEnum(RetireLumpSumTaxBasisNames(), All);
    addEnum(KnownIncomeTaxBasisNames(), All);
    addEnum(CashActTimeMethodNames(), All);
    addEnum(AnnuityIncomeTaxMethodNames(), All);
    addEnum(TaxTierDistPriorityNames(), All);
    addEnum(RetireTaxTierInclusionNames(), All);
    addEnum(DistTaxTierMethodNames(), All);
    addEnum(TSPActTypeNames(), All);
    addEnum(GFCSIFundTypeNames(), All);
    addEnum(TSPActTaxTypeNames(), All);
    addEnum(DBPrintItemNames(), All);
    addEnum(DBPrintItemOptionNames(), All);
    addEnum(PensionCustomItemTypeNames(), All);
    addEnum(DBPlanTerminologyNames(), All);
    addEnum(DBSpouseBenefitLostMethodNames(), All);
    addEnum(ESOPDiversifyOptionNames(), All);
    addEnum(RetireTaxWiseDistPriorityNames(), All);
    addEnum(TaxWiseDistPrioirtyMethodNames(), All);
    addEnum(DCEREditableMethodsNames(), All);
    addEnum(EmployerTierMethodNames(), All);
    addEnum(DCFundTypeNames(), All);
    addEnum(DCERProfitSharingSSIMethodNames(), All);
    addEnum(DCERDepositTimingNames(), All);
    addEnum(MaxContribCalcMethodNames(), All);
    addEnum(CustomMatchMethodNames(), All);
    addEnum(RetireLivingStatusNames(), All);
    addEnum(CustomPensionCalcTypesNames(), 22);
    addEnum(PayoutPriorityMethodNames(), All);
    addEnum(SimpleIRAEmployerContribMethodNames(), All);

    // The other constants, in registration order.
    const TPensionTypesConstant others[] = {
        {u"NO_PENSION_FILE"_s, NO_PENSION_FILE},
        {u"CA_STRS_PENSION_PLAN"_s, CA_STRS_PENSION_PLAN},
        {u"CSRS_ID"_s, CSRS_ID},
        {u"LAST_CSRS_START_DATE"_s, LAST_CSRS_START_DATE},
        {u"STR_401k"_s, u"401(k)"_s},
        {u"FERS_ID"_s, FERS_ID},
        {u"CSRS_OFFSET_ID"_s, CSRS_OFFSET_ID},
        {u"RETIREMENT_GAP_GROUP_ID"_s, RETIREMENT_GAP_GROUP_ID},
        {u"STR_PENSION_CUSTOM_DATA"_s, QString(STR_PENSION_CUSTOM_DATA)},
        {u"STR_SCRIPT_PLAN"_s, QString(STR_SCRIPT_PLAN)},
        {u"STR_SCRIPT_CUSTOM_CALC"_s, QString(STR_SCRIPT_CUSTOM_CALC)},
        {u"STR_SCRIPT_PERSON"_s, QString(STR_SCRIPT_PERSON)},
        {u"STR_SCRIPT_ACCUM_DATE"_s, QString(STR_SCRIPT_ACCUM_DATE)},
        {u"STR_SCRIPT_ACCUMULATOR"_s, QString(STR_SCRIPT_ACCUMULATOR)},
        {u"STR_ANNUITY_RATE_PAYOUT_CAPTION"_s, u"Annuity Rate"_s},
        {u"STR_INTEREST_RATE_PAYOUT_CAPTION"_s, u"Rate of Return"_s},
        {u"STR_INTEREST_ANNUITY_PAYOUT_CAPTION"_s, u"Rate"_s},
        {u"STR_PROFIT_SHARING_EMPLOYEE_CLASS"_s, u"Employee Class"_s},
        {u"STR_ANNUAL_PERCENT_PAYOUT"_s, u"Annual Percent to Distribute"_s},
        {u"STR_MONTHLY_PAYOUT_DOLLAR"_s, u"Monthly Distribution Value"_s},
        {u"STR_CASH_BALANCE_COLA_ON_MAX_BALANCE"_s, u"COLA on Maximum Cash Balance"_s},
        {u"STR_DATE_ENTERED_PLAN"_s, u"Date Entered Plan"_s},
        {u"STR_SCD"_s, u"Service Computation Date"_s},
        {u"STR_ACT_INCOME_ANNUITY"_s, u"Income Annuity"_s},
        {u"STR_CONTRIB_INCREASE_LIMIT_METHOD"_s, u"Increase Limit Method"_s},
        {u"STR_MAXIMUM_CONTRIB_INCREASE"_s, u"Max. Increase"_s},
        {u"STR_ANNUAL_INC_DOLLAR"_s, u"Annual Increase per Paycheck"_s},
        {u"STR_ANNUAL_INC_PERCENT"_s, u"Annual Increase in Percent"_s},
        {u"STR_ANNUAL_PERCENTAGE_INC"_s, u"Annual Percentage Increase"_s},
        {u"STR_MAXIMUM_CONTRIB"_s, u"Max. Contribution"_s},
        {u"MAX_CONTRIB_INCREASE_CAPTION_WIDTH"_s, 45},
        {u"MAX_CONTRIB_CAPTION_WIDTH"_s, 60},
        {u"STR_RETIRE_GRID_AGE_DIVIDER"_s, u"/"_s},
        {u"STR_RETIRE_GRID_DO_NOT_SHOW_AGE"_s, u"--"_s},
        {u"MAX_ER_PROFIT_SHARING_SSI_PERCENT"_s, MAX_ER_PROFIT_SHARING_SSI_PERCENT},
        {u"STR_CHANGE_CONTRIB"_s, u"Change Contribution"_s},
        {u"STR_CHANGE_FUTURE_CONTRIB"_s, u"&Change Future Contributions"_s},
        {u"STR_CONTRIB_METHOD_PROMPT"_s, u"Contribution Method"_s},
        {u"STR_CHANGE_CONTRIB_PERCENT_OF_INCOME"_s, u"&Percent of Income"_s},
        {u"STR_CHANGE_CONTRIB_DOLLARS_PER_PAYCHECK"_s, u"&Dollars per Paycheck"_s},
        {u"STR_CHANGE_CONTRIB_CHANGE_TO_MAX_CONTRIB"_s, u"&Maximum Contribution"_s},
        {u"STR_CONTRIB_INC_METHOD"_s, u"Contribution Increase Method"_s},
        {u"STR_CONTRIB_INC_NONE"_s, u"&No Increase"_s},
        {u"STR_CONTRIB_INC_VALUE"_s, u"Increase Contribution by &Value"_s},
        {u"STR_CONTRIB_INC_PERCENTAGE"_s, u"&Increase Contribution by Percentage"_s},
        {u"STR_CONTRIB_INC_TERM"_s, u"Limit Increase"_s},
        {u"STR_INC_TERM_NUM_YEARS"_s, u"Number of &Years"_s},
        {u"STR_INC_TERM_MAX_VALUE"_s, u"Ma&ximum Increase"_s},
        {u"STR_CONTRIB_INC_HAS_MAX_CONTRIB"_s, u"&Has Maximum Contribution"_s},
        {u"STR_MAX_CONTRIB"_s, u"Maximum"_s},
        {u"HISTORIC_CONTRIB_LIMIT"_s,
         u"Previous years limits include: $9,500 from 1987 through 1997, $10,000 for 1998 and 1999, $10,500 for 2000 and 2001, $11,000 for 2002, $12,000 for 2003, $13,000 for 2004, $14,000 for 2005, $15,000 for 2006, $15,500 for 2007 and 2008, $16,500 for 2009 through 2011, $17,000 for 2012, $17,500 for 2013, $18,000 for 2014 through 2017, $18,500 for 2018, $19,000 for 2019, $19,500 for 2020 and 2021, $20,500 for 2022, $22,500 for 2023, and $23,000 for 2023."_s},
        {u"FEDERAL_SUMMARY_NAME"_s, u"Federal Savings Plan"_s},
        {u"FEDERAL_SUMMARY_ABBR"_s, u"Federal Savings Plan"_s},
        {u"FEDERAL_SUMMARY_ABBR_SHORT"_s, u"Fed. Savings Plan"_s},
        {u"MIN_MULTIDAY_DAYS"_s, MIN_MULTIDAY_DAYS},
        {u"MAX_MULTIDAY_DAYS"_s, MAX_MULTIDAY_DAYS},
        {u"STR_PROMPT_USE_GLIDE_PATHS_FOR_CASH_ACTS"_s, u"Use Glide Path for Cash Balance Accounts"_s},
        {u"STR_DC_MANDATORY_CONTRIB_NOTE"_s, u"Note: Participant makes a mandatory contribution of %s of gross pay."_s},
        {u"MIN_TAX_FACTOR_YEAR"_s, 1},
        {u"MAX_TAX_FACTOR_YEAR"_s, 25},
        {u"ESOP_TX_INITIAL_MIN"_s, 0},
        {u"ESOP_TX_INITIAL_MAX"_s, 25},
        {u"ESOP_TX_CONTRIB_MIN"_s, 0},
        {u"ESOP_TX_CONTRIB_MAX"_s, 25},
        {u"ESOP_TX_6_YEARS_MIN"_s, 0},
        {u"ESOP_TX_6_YEARS_MAX"_s, 50},
        {u"ESOP_PRIOR_TX_MIN"_s, 0},
        {u"ESOP_PRIOR_TX_MAX"_s, 9999999},
        {u"GAP_ALL_CONTROLS"_s, Mask32(GAP_ALL_CONTROLS)},
        {u"SAVINGS_ACT_DATA_CHANGED_TYPES"_s, Mask32(SAVINGS_ACT_DATA_CHANGED_TYPES)},
        {u"STR_UNABLE_TO_ASSING_ANNUAL_INC_METHODS"_s,
         u"Unable to assign both increase in value and increase in methods to same set"_s},
        {u"DEFAULT_DB_PM_PAYOUTMETHOD"_s, 0},
        {u"CAPTION_RETIRE_ACCUM_ASSET_TYPE"_s, u"Accumulation Asset Type"_s},
        {u"CAPTION_RETIRE_DIST_ASSET_TYPE"_s, u"Distribution Asset Type"_s},
        {u"RETIRE_ASSET_TYPE_EDITOR_WIDTH"_s, 80},
        {u"MIN_RETIRE_INCOME_PERCENT"_s, Currency(10)},
        {u"MAX_RETIRE_INCOME_PERCENT"_s, Currency(500)},
        {u"CAPTION_USE_GLIDE_PATH"_s, u"Uses Glide Path"_s},
        {u"CAPTION_GLIDE_PATH"_s, u"Glide Path"_s},
        {u"PENSION_FILE_EXT"_s, QString(PENSION_FILE_EXT)},
        {u"NO_PLAN_LIMIT_NAME"_s, QString(NO_PLAN_LIMIT_NAME)},
        {u"NO_PLAN_LIMIT_ID"_s, NO_PLAN_LIMIT_ID},
        {u"STR_PAYOUT_PERCENT"_s, u"Payout Percent"_s},
        {u"STR_INITIAL_PAYOUT_PERCENT"_s, u"Initial Payout Percent"_s},
        {u"STR_CALC_PRIMARY_PERCENT"_s, QString(STR_CALC_PRIMARY_PERCENT)},
        {u"STR_CALC_MONTHLY_DOLLAR"_s, QString(STR_CALC_MONTHLY_DOLLAR)},
        {u"STR_CALC_AFTER_MONTHLY"_s, QString(STR_CALC_AFTER_MONTHLY)},
        {u"STR_CALC_OPTION_VISIBLE"_s, QString(STR_CALC_OPTION_VISIBLE)},
        {u"STR_CALC_CLIENT_PERCENT"_s, QString(STR_CALC_CLIENT_PERCENT)},
        {u"STR_CALC_CLIENT_DOLLAR"_s, QString(STR_CALC_CLIENT_DOLLAR)},
        {u"STR_CALC_SPOUSE_PERCENT"_s, QString(STR_CALC_SPOUSE_PERCENT)},
        {u"STR_CALC_SPOUSE_DOLLAR"_s, QString(STR_CALC_SPOUSE_DOLLAR)},
        {u"STR_CALC_MINACTDIST"_s, QString(STR_CALC_MINACTDIST)},
        {u"STR_AFTER_CALC_OPTION"_s, QString(STR_AFTER_CALC_OPTION)},
        {u"STR_LAST_PARTICIPANT_REQUEST"_s, QString(STR_LAST_PARTICIPANT_REQUEST)},
        {u"STR_LAST_REQUEST1"_s, QString(STR_LAST_REQUEST1)},
        {u"STR_ACT_SHORTFALL"_s, u"Shortfall"_s},
        {u"AT_RETIRE_TRANSFER_PRE_TAX_ACT_ID"_s, Unsigned32(AT_RETIRE_TRANSFER_PRE_TAX_ACT_ID)},
        {u"AT_RETIRE_TRANSFER_ROTH_ACT_ID"_s, Unsigned32(AT_RETIRE_TRANSFER_ROTH_ACT_ID)},
        {u"RETIRE_INCOME_EVENTS_ALL"_s, Mask32(RETIRE_INCOME_EVENTS_ALL)},
        {u"RETIRE_INCOME_EVENT_ONE_TIME"_s, Mask32(RETIRE_INCOME_EVENT_ONE_TIME)},
        {u"MARKET_RESPONSE_NOT_AVAILABLE"_s, u"Market Responsive payout is not available."_s},
        {u"STR_RETIRE_MONTHLY_INCOME"_s, u" Retirement Monthly Income "_s},
        {u"STR_RETIRE_AFTER_TAX_INCOME"_s, u" Retirement After-Tax Monthly Income "_s},
        {u"STR_SIDE_FUND_HEADER"_s, u"Side Fund / Additional Savings "_s},
        {u"STR_SIDE_FUND_DESCRIP"_s,
         u"PELX will calculate the additional savings that is needed to meet the client's (and spouse's, when relevant) retirement goals. Additionally, any retirement income above the estimated need will be deposited into this account. Enter the anticipated rates of return for the additional savings."_s},
        {u"STR_TAX_BRACKET_INCLUSION"_s, u"Tax-Bracket Inclusion"_s},
        {u"STR_TAX_BRACKET_COUNT"_s, u"Tax-Bracket Count"_s},
        {u"STR_TAX_BRACKET_VALUE"_s, u"Tax-Bracket Value"_s},
        {u"STR_TAX_BRACKET_PRIORITY_METHOD"_s, u"Tax-Bracket Priority"_s},
        {u"SCRIPT_PERSON_OBJECT"_s, Mask32(SCRIPT_PERSON_OBJECT)},
        {u"SCRIPT_PLAN_OBJECT"_s, Mask32(SCRIPT_PLAN_OBJECT)},
        {u"SCRIPT_CUSTOM_CALC_OBJECT"_s, Mask32(SCRIPT_CUSTOM_CALC_OBJECT)},
        {u"SCRIPT_ACCUM_DATE"_s, Mask32(SCRIPT_ACCUM_DATE)},
        {u"SCRIPT_ACCUMULATOR"_s, Mask32(SCRIPT_ACCUMULATOR)},
        {u"CURRENCY_FORMAT_STR"_s, QString(CURRENCY_FORMAT_STR)},
        {u"STR_DB_OPTION_POPUP_TEXT"_s, QString(STR_DB_OPTION_POPUP_TEXT)},
        {u"NA_STR"_s, QString(NA_STR)},
        {u"MIN_FEDERAL_RETIRE_AGE"_s, MIN_FEDERAL_RETIRE_AGE},
        {u"MAX_FEDERAL_RETIRE_AGE"_s, MAX_FEDERAL_RETIRE_AGE},
        {u"TAX_DISTRIBUTION_THRESHOLD"_s, u"Tax Distribution Threshold"_s},
        {u"STR_BUCKET_STRATEGY"_s, u"Bucket Strategy"_s},
        {u"STR_INSUFFICENT_TIME_FOR_ADD_SAVINGS"_s, u"Insufficient time for additional savings."_s},
        {u"MIN_CHECKS_FOR_SUFFICIENT_TIME"_s, 1},
        {u"STR_UNABLE_TO_FUND"_s, u"Insufficient time for additional savings. Unable to resolve shortfall."_s},
    };
    result.insert(result.end(), std::begin(others), std::end(others));
    return result;
}

// The set constants scripts read as integer values, read when called.
struct TSetValue
{
    const char* Name;
    std::function<std::int64_t()> Mask;
};

template <class S>
std::function<std::int64_t()> MaskOf(const S& aSet)
{
    return [&aSet] { return static_cast<std::int64_t>(aSet.ToMask()); };
}

}   // namespace

const std::vector<TPensionTypesConstant>& PensionTypesConstants()
{
    static const std::vector<TPensionTypesConstant> constants = MakePensionTypesConstants();
    return constants;
}

// ---------------------------------------------------------------- TAccumDateWrapper

namespace {

template <auto M>
auto GetRec(const TAccumDateWrapper& aWrapper)
{
    return aWrapper.Rec().*M;
}
template <auto M>
void SetRec(TAccumDateWrapper& aWrapper, std::remove_cvref_t<decltype(TAccumDate().*M)> aValue)
{
    aWrapper.Rec().*M = aValue;
}
// Word members read and write as integers.
template <auto M>
int GetWord(const TAccumDateWrapper& aWrapper)
{
    return aWrapper.Rec().*M;
}
template <auto M>
void SetWord(TAccumDateWrapper& aWrapper, int aValue)
{
    aWrapper.Rec().*M = static_cast<Word>(aValue);
}

}   // namespace

void TAccumDateWrapper::ObjToRec(TAccumDate& aRec) const
{
    const bool firstInMonth = aRec.FirstInMonth;
    aRec = FRec;
    aRec.FirstInMonth = firstInMonth;
}

const TFields<TAccumDateWrapper>& TAccumDateWrapper::Fields()
{
    using F = TFieldRow<TAccumDateWrapper>;
    using R = TAccumDate;
    const auto date = TFieldKind::Date;
    static const TFields<TAccumDateWrapper> fields{
        F{u"Number"_s, &GetRec<&R::FNumber>, &SetRec<&R::FNumber>}.NotStored(),
        F{u"Date"_s, date, &GetRec<&R::Date>, &SetRec<&R::Date>}.NotStored(),
        F{u"Month"_s, &GetWord<&R::Month>, &SetWord<&R::Month>}.NotStored(),
        F{u"PaycheckNo"_s, &GetRec<&R::PaycheckNo>, &SetRec<&R::PaycheckNo>}.NotStored(),
        F{u"Salary"_s, &GetRec<&R::Salary>, &SetRec<&R::Salary>}.NotStored(),
        F{u"MTDSalary"_s, &GetRec<&R::MTDSalary>, &SetRec<&R::MTDSalary>}.NotStored(),
        F{u"YTDSalary"_s, &GetRec<&R::YTDSalary>, &SetRec<&R::YTDSalary>}.NotStored(),
        F{u"Year"_s, &GetWord<&R::Year>, &SetWord<&R::Year>}.NotStored(),
        F{u"IsLeapYear"_s, &GetRec<&R::IsLeapYear>, &SetRec<&R::IsLeapYear>}.NotStored(),
        F{u"Days"_s, &GetRec<&R::Days>, &SetRec<&R::Days>}.NotStored(),
        F{u"Quarter"_s, &GetRec<&R::Quarter>, &SetRec<&R::Quarter>}.NotStored(),
        F{u"LastInYear"_s, &GetRec<&R::LastInYear>, &SetRec<&R::LastInYear>}.NotStored(),
        F{u"FirstInYear"_s, &GetRec<&R::FirstInYear>, &SetRec<&R::FirstInYear>}.NotStored(),
        F{u"HasDeposit"_s, &GetRec<&R::HasDeposit>, &SetRec<&R::HasDeposit>}.NotStored(),
        F{u"YOS"_s, &GetRec<&R::YOS>, &SetRec<&R::YOS>}.NotStored(),
        F{u"PrevAge"_s, &GetRec<&R::PrevAge>, &SetRec<&R::PrevAge>}.NotStored(),
        F{u"PrevDate"_s, date, &GetRec<&R::PrevDate>, &SetRec<&R::PrevDate>}.NotStored(),
        F{u"NextDate"_s, date, &GetRec<&R::NextDate>, &SetRec<&R::NextDate>}.NotStored(),
        F{u"NextYear"_s, &GetWord<&R::NextYear>, &SetWord<&R::NextYear>}.NotStored(),
        F{u"NextQuarter"_s, &GetWord<&R::NextQuarter>, &SetWord<&R::NextQuarter>}.NotStored(),
        F{u"NextMonth"_s, &GetWord<&R::NextMonth>, &SetWord<&R::NextMonth>}.NotStored(),
        F{u"IsLastDate"_s, &GetRec<&R::IsLastDate>, &SetRec<&R::IsLastDate>}.NotStored(),
        F{u"SSWB"_s, &GetRec<&R::SSWB>, &SetRec<&R::SSWB>}.NotStored(),
        F{u"Age"_s, &GetRec<&R::Age>, &SetRec<&R::Age>}.NotStored(),
    };
    return fields;
}

void AddAccumDateObject(script::TatScripter& aScripter, TAccumDateWrapper& aDate)
{
    if (!aScripter.FindClass(u"TAccumDateWrapper"_s))
    {
        // Its values only; the record it copies is not a script value.
        TatClass& c = aScripter.DefineClass<TAccumDateWrapper>(u"TAccumDateWrapper"_s);
        script::BindFields(c, TAccumDateWrapper::Fields());
    }
    aScripter.AddObject(QString(STR_SCRIPT_ACCUM_DATE), &aDate, u"TAccumDateWrapper"_s);
}

// ---------------------------------------------------------------- dispatcher

TGapDataChangedEvent TatPensionTypesDispatcher::GapDataChangedHandler()
{
    return [this](void* aSender, const TGapQuickChangeDataSet& aDataChanged, int aIndex) {
        Dispatch({Value::Object(script::ScriptObjects::Find(aSender)), Mask32(aDataChanged),
                  Value(static_cast<std::int64_t>(aIndex))});
    };
}

TPensionViewerDataChangedEvent TatPensionTypesDispatcher::PensionViewerDataChangedHandler()
{
    return [this](void* aSender, TPensionCalcValuesAction aAction, const TRetireSavingsSolutionSet& aDataType) {
        Dispatch({Value::Object(script::ScriptObjects::Find(aSender)), Value(static_cast<std::int64_t>(aAction)),
                  Value(static_cast<std::int64_t>(static_cast<std::uint16_t>(aDataType.ToMask())))});
    };
}

// ---------------------------------------------------------------- library

void TatPensionTypesLibrary::Init()
{
    // The model's exceptions and the account base, with no members of their
    // own: scripts name them in type tests, handlers and declarations.
    FScripter->DefineClass(u"EPensionRangeException"_s, u"Exception"_s);
    FScripter->DefineClass(u"ERetirePlanException"_s, u"Exception"_s);
    FScripter->DefineClass(u"EDBOptionTableException"_s, u"Exception"_s);
    FScripter->DefineClass<TRetireBaseAct>(u"TRetireBaseAct"_s);

    TatClass& ror = FScripter->DefineClass<TROREquivalent>(u"TROREquivalent"_s);
    ror.AddConstructor<TROREquivalent, double>(u"aROR: double"_s);
    script::BindFields(ror, TROREquivalent::Fields());

    TatClass& rors = FScripter->DefineClass<TROREquivalents>(u"TROREquivalents"_s);
    // The list owns its items: when a script frees it, handles to them go
    // stale instead of pointing at freed memory.
    rors.Deleter = [](void* aList) {
        auto* list = static_cast<TROREquivalents*>(aList);
        for (int i = 0; i < list->Count(); ++i)
            script::ScriptObjects::Unregister(list->Items(i));
        delete list;
    };
    for (const QString& name : {u"GetRates"_s, u"Add"_s})
        rors.DefineMethod(
            name, 1, true, u"TROREquivalent"_s,
            [name](TatVirtualMachine& vm) {
                auto* list = static_cast<TROREquivalents*>(vm.CurrentObject());
                if (!list)
                    script::binding::NoObject(name);
                TROREquivalent* rates = &list->GetRates(vm.GetInputArg(0).ToDouble());
                vm.ReturnOutputArg(script::binding::ToValue(vm.Scripter(), rates));
            },
            false, 0, u"aROR: double"_s);

    TatClass& mav = FScripter->DefineClass<TMonthlyActValue>(u"TMonthlyActValue"_s);
    mav.DefineMethod(
        u"Assign"_s, 1, false, QString(),
        [](TatVirtualMachine& vm) {
            auto* value = static_cast<TMonthlyActValue*>(vm.CurrentObject());
            if (!value)
                script::binding::NoObject(u"Assign"_s);
            if (auto* other = script::binding::FromValue<TMonthlyActValue*>(vm.Scripter(), vm.GetInputArg(0)))
                value->Assign(*other);
        },
        false, 0, u"aMAV: TMonthlyActValue"_s);
    script::BindFields(mav, TMonthlyActValue::Fields());

    TatClass& b = Block();
    b.AddMethod(
        u"GetRaiseOffsetYear"_s,
        [](int aMethod, bool aHadRaise) {
            return GetRaiseOffsetYear(static_cast<TPreRetireRaiseMethod>(aMethod), aHadRaise);
        },
        u"aRaiseMethod: TPreRetireRaiseMethod; aHadRaiseThisYear: boolean"_s);
    b.AddMethod(
        u"GetRestrictDistDateRange"_s,
        [](int aRetireYear, double& aMinDate, double& aMaxDate) {
            GetRestrictDistDateRange(static_cast<Word>(aRetireYear), aMinDate, aMaxDate);
        },
        u"aRetireYear: word; aMinDate: TDate; aMaxDate: TDate"_s);
    const auto incSet = [](std::int64_t aMask) { return TSavingsActDepIncMethodSet::FromMask(aMask & 0xFF); };
    b.AddMethod(
        u"GetAnnualIncMethodCount"_s, [incSet](std::int64_t aMask) { return GetAnnualIncMethodCount(incSet(aMask)); },
        u"aIncMethodSet: TSavingsActDepIncMethodSet"_s);
    b.AddMethod(
        u"GetAnnualIncMethodFromSet"_s,
        [incSet](std::int64_t aMask) { return static_cast<int>(GetAnnualIncMethodFromSet(incSet(aMask))); },
        u"aIncMethodSet: TSavingsActDepIncMethodSet"_s);
    b.AddMethod(
        u"GetAnnualIncMethodsFromID"_s,
        [](int aID) { return static_cast<int>(GetAnnualIncMethodsFromID(aID).ToMask()); }, u"aID: integer"_s);

    // The set constants, read from the model when a script reads them.
    const TSetValue values[] = {
        {"CREDITING_METHOD_ALLOWS_DATE_YOS_METHOD", MaskOf(CREDITING_METHOD_ALLOWS_DATE_YOS_METHOD)},
        {"PAYOUT_METHOD_HAS_START_PROMPT", MaskOf(PAYOUT_METHOD_HAS_START_PROMPT)},
        {"RETIRE_PAYOUT_ANNUITY_METHODS", MaskOf(RETIRE_PAYOUT_ANNUITY_METHODS)},
        {"RETIRE_PAYOUT_PERCENT_METHODS", MaskOf(RETIRE_PAYOUT_PERCENT_METHODS)},
        {"NON_RETIRE_ALLOC_PAYOUT_METHODS", MaskOf(NON_RETIRE_ALLOC_PAYOUT_METHODS)},
        {"USE_RETIRE_ALLOC_PAYOUT_METHOD_AS_DEFAULT", MaskOf(USE_RETIRE_ALLOC_PAYOUT_METHOD_AS_DEFAULT)},
        {"RETIRE_PAYOUT_DOLLAR_METHODS", MaskOf(RETIRE_PAYOUT_DOLLAR_METHODS)},
        {"EXCLUDED_PAYOUT_METHODS", MaskOf(EXCLUDED_PAYOUT_METHODS)},
        {"rsBothRetired", MaskOf(rsBothRetired)},
        {"DB_CONFIG_VALUES", MaskOf(DB_CONFIG_VALUES)},
        {"DC_CONFIG_VALUES", MaskOf(DC_CONFIG_VALUES)},
        {"DB_ACT_CUSTOM_CALCS", MaskOf(DB_ACT_CUSTOM_CALCS)},
        {"DC_ACT_CUSTOM_CALCS", MaskOf(DC_ACT_CUSTOM_CALCS)},
        {"INVALID_CREDITING_METHODS", MaskOf(INVALID_CREDITING_METHODS)},
    };
    for (const TSetValue& v : values)
        b.DefineProp(QString::fromLatin1(v.Name),
                     [mask = v.Mask](TatVirtualMachine& vm) { vm.ReturnOutputArg(Value(mask())); }, {});

    for (const TPensionTypesConstant& c : PensionTypesConstants())
        b.AddConstant(c.Name, c.Value);
}

void RegisterPensionTypesLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatPensionTypesLibrary>();
}
