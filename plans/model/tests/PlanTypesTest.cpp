// The plan model's vocabulary: the set constants as the bit masks scripts
// read, and the display texts the pickers show.
#include "plans/model/PlanTypes.h"
#include "plans/contrib/ContribTypes.h"
#include "plans/model/AccountTypes.h"
#include "plans/model/DBRuleTypes.h"

#include <gtest/gtest.h>

namespace {

struct TMaskCase
{
    const char* Name;
    unsigned long long Mask;
    unsigned long long Expected;
};

TEST(PlanTypes, SetConstantsHoldTheirMembers)
{
    // The integers scripts see: bit n for the member of value n.
    const TMaskCase cases[] = {
        {"CREDITING_METHOD_ALLOWS_DATE_YOS_METHOD", CREDITING_METHOD_ALLOWS_DATE_YOS_METHOD.ToMask(), 1710},
        {"INVALID_CREDITING_METHODS", INVALID_CREDITING_METHODS.ToMask(), 64},
        {"PAYOUT_METHOD_HAS_START_PROMPT", PAYOUT_METHOD_HAS_START_PROMPT.ToMask(), 14},
        {"RETIRE_PAYOUT_ANNUITY_METHODS", RETIRE_PAYOUT_ANNUITY_METHODS.ToMask(), 129},
        {"RETIRE_PAYOUT_PERCENT_METHODS", RETIRE_PAYOUT_PERCENT_METHODS.ToMask(), 1056},
        {"NON_RETIRE_ALLOC_PAYOUT_METHODS", NON_RETIRE_ALLOC_PAYOUT_METHODS.ToMask(), 1153},
        {"USE_RETIRE_ALLOC_PAYOUT_METHOD_AS_DEFAULT", USE_RETIRE_ALLOC_PAYOUT_METHOD_AS_DEFAULT.ToMask(), 4},
        {"RETIRE_PAYOUT_DOLLAR_METHODS", RETIRE_PAYOUT_DOLLAR_METHODS.ToMask(), 768},
        {"EXCLUDED_PAYOUT_METHODS", EXCLUDED_PAYOUT_METHODS.ToMask(), 1152},
        {"rsBothRetired", rsBothRetired.ToMask(), 3},
        {"DB_CONFIG_VALUES", DB_CONFIG_VALUES.ToMask(), 2},
        {"DC_CONFIG_VALUES", DC_CONFIG_VALUES.ToMask(), 12},
        {"GAP_ALL_CONTROLS", GAP_ALL_CONTROLS.ToMask(), 1023},
        {"SAVINGS_ACT_DATA_CHANGED_TYPES", SAVINGS_ACT_DATA_CHANGED_TYPES.ToMask(), 124},
        {"RETIRE_INCOME_EVENTS_ALL", RETIRE_INCOME_EVENTS_ALL.ToMask(), 63},
        {"RETIRE_INCOME_EVENT_ONE_TIME", RETIRE_INCOME_EVENT_ONE_TIME.ToMask(), 37},
        {"SCRIPT_PERSON_OBJECT", SCRIPT_PERSON_OBJECT.ToMask(), 0x77DFFF},
        {"SCRIPT_PLAN_OBJECT", SCRIPT_PLAN_OBJECT.ToMask(), 16},
        {"SCRIPT_CUSTOM_CALC_OBJECT", SCRIPT_CUSTOM_CALC_OBJECT.ToMask(), 2},
        {"SCRIPT_ACCUM_DATE", SCRIPT_ACCUM_DATE.ToMask(), 32},
        {"SCRIPT_ACCUMULATOR", SCRIPT_ACCUMULATOR.ToMask(), 32},
    };
    for (const TMaskCase& c : cases)
        EXPECT_EQ(c.Mask, c.Expected) << c.Name;
}

TEST(PlanTypes, AccountHookSetsFollowTheHookKinds)
{
    // A defined-benefit account runs every hook but the notice of changed
    // values and the contribution account's employer override; a
    // contribution account runs the general hooks and that override.
    for (const TEnumName& hook : CustomPensionCalcTypesNames())
    {
        const auto h = static_cast<TCustomPensionCalcTypes>(hook.Ordinal);
        EXPECT_EQ(DB_ACT_CUSTOM_CALCS.Contains(h), h != cpcValuesChanged && h != cpcDCOverrideERContrib)
            << hook.Identifier.toStdString();
    }
    const TCustomPensionCalcTypesSet dc{cpcAfterCalculateValue, cpcAfterRequestFunds,   cpcAfterReRequestFunds,
                                        cpcOverrideInflation,   cpcInitPensionPlan,     cpcBeforeCalculateValue,
                                        cpcBeginCalculate,      cpcDCOverrideERContrib, cpcInitPensionAct};
    EXPECT_TRUE(DC_ACT_CUSTOM_CALCS == dc);
    EXPECT_EQ(CustomPensionCalcTypesNames().Count(), 23);
}

struct TTextCase
{
    const TEnumNameList& Names;
    int Ordinal;
    const char* Identifier;
    const char* Text;
};

TEST(PlanTypes, DisplayTextsAreIndexedByValue)
{
    // clang-format off
    const TTextCase cases[] = {
        {DBPlanCreditingMethodNames(), dbcmAgePlusYOSMultiply, "dbcmAgePlusYOSMultiply", "Age plus YOS, Flat Rate"},
        {DBCreditingProrateMethodNames(), dbprmQuarterlyProrate, "dbprmQuarterlyProrate", "Quarterly Prorate"},
        {DBSSIFirstTierMethodNames(), dbssiftmFAS, "dbssiftmFAS", "Full [FAS]"},
        {DBCOLAMonthNames(), dbcmFed, "dbcmFed", "February"},
        {DBCOLAMethodNames(), comNonCompoundInflation, "comNonCompoundInflation", "Non-Compounding Inflation"},
        {EarlyRetirePenaltyMethodNames(), epmRetireAgeProrateQuarterly, "epmRetireAgeProrateQuarterly", "Retire Age-Prorate Quarterly"},
        {EarlyRetirePenaltyBasisNames(), epcbNormalGrid, "epcbNormalGrid", "Normal Retire Grid"},
        {DBPopupOptionTextNames(), dbpotPopup, "dbpotPopup", "\"Pop-Up\""},
        {DBOptionTableInterpolateMethodNames(), dbotimUseFractionalAges, "dbotimUseFractionalAges", "Fractional Ages"},
        {DBPreTaxContribMethodNames(), ptmDollar, "ptmDollar", "Dollar Value"},
        {DCERProfitSharingSSIMethodNames(), depsssimDouble, "depsssimDouble", "Double (up to 5.7%)"},
        {DCEREditableMethodsNames(), eecmMatchingOnly, "eecmMatchingOnly", "Matching Only"},
        {RetireTaxTierInclusionNames(), rdtmLowestCount, "rdtmLowestCount", "Lowest # of Tax Brackets"},
        {SavingsDistStartMethodsNames(), sdsm59Half, "sdsm59Half", "59\u00bd"},
        {RetireAccountRequestTypeNames(), rartGuaranteedAdj, "rartGuaranteedAdj", "Guaranteed Dist."},
        {DCERDepositTimingNames(), dedtWithDeposit, "dedtWithDeposit", "With Employee's Contrib."},
        // No display text: the identifier stands for it.
        {CustomPensionCalcTypesNames(), cpcConfigPrompts, "cpcConfigPrompts", "cpcConfigPrompts"},
        // Scripts know the engine's two deposit kinds by these names.
        {ReitreActDepositTypeNames(), radtTaxTransfer, "radtTransfer", "radtTransfer"},
        {CashActTimeMethodNames(), cactmCalendarYear, "cactmCalendarYear", "cactmCalendarYear"},
    };
    // clang-format on
    for (const TTextCase& c : cases)
    {
        const TEnumName* name = c.Names.Find(c.Ordinal);
        ASSERT_NE(name, nullptr) << c.Identifier;
        EXPECT_EQ(name->Identifier, QString::fromUtf8(c.Identifier));
        EXPECT_EQ(name->Text, QString::fromUtf8(c.Text)) << c.Identifier;
    }
    EXPECT_EQ(cactm12Months, 1);
    EXPECT_EQ(rasaPreTax, -9999999);
    EXPECT_EQ(rasaRoth, -9999998);
}

}   // namespace
