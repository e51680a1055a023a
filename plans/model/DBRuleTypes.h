#pragma once
// The vocabulary of the rules of a defined-benefit plan: crediting and its
// proration, the limit on the final average salary, crediting integrated
// with Social Security, the cost-of-living adjustments, the choice of a
// crediting rule set by date of employment and the early-retirement
// penalties. Plan files store the ordinals; the name tables give the
// identifiers scripts use and the texts the pickers show.
#include "core/types/Fields.h"
#include "core/types/Set.h"

// How a defined-benefit plan credits service.
enum TDBPlanCreditingMethod
{
    dbcmNone = 0,
    dbcmAge = 1,
    dbcmYOSAccum = 2,
    dbcmYOSFlat = 3,
    dbcmDOEAccum = 4,
    dbcmISS = 5,
    dbcmAgePlusYOSAccum = 6,
    dbcmAgePlusYOSMultiply = 7,
    dbcmTierYOSWithBase = 8,
    dbcmAgeGrid = 9,
    dbcmDOEMult = 10
};
const TEnumNames<TDBPlanCreditingMethod>& DBPlanCreditingMethodNames();

// How partial years of service count for crediting.
enum TDBCreditingProrateMethod
{
    dbprmTruncate = 0,
    dbprmRound = 1,
    dbprmCeiling = 2,
    dbprmMonthlyProrate = 3,
    dbprmQuarterlyProrate = 4
};
const TEnumNames<TDBCreditingProrateMethod>& DBCreditingProrateMethodNames();

// The limit on the final average salary.
enum TDBFASLimitMethod
{
    faslmNone = 0,
    faslmFixedDollar = 1,
    faslmIndexedDollar = 2,
    faslmInflatedDollar = 3
};
const TEnumNames<TDBFASLimitMethod>& DBFASLimitMethodNames();

// The income of the first tier of crediting integrated with Social Security.
enum TDBSSIFirstTierMethod
{
    dbssiftmIncomeBelowSSIL = 0,
    dbssiftmFAS = 1
};
const TEnumNames<TDBSSIFirstTierMethod>& DBSSIFirstTierMethodNames();

// The cost-of-living adjustment a user sets for a plan.
enum TDBCustomCOLAMethod
{
    dbccmInflation = 0,
    dbccmFixedRateCompound = 1,
    dbccmFixedRateSimple = 2,
    dbccmNoCOLA = 3
};
const TEnumNames<TDBCustomCOLAMethod>& DBCustomCOLAMethodNames();

// How often the custom cost-of-living adjustment applies.
enum TDBCustomCOLAFreq
{
    dbccfEveryYear = 0,
    dbccfEveryOtherYear = 1,
    dbccfEveryThirdYear = 2
};
const TEnumNames<TDBCustomCOLAFreq>& DBCustomCOLAFreqNames();

// Whether one crediting rule set holds or the date of employment chooses one.
enum TDBCreditingDateMethod
{
    dbdcmSingle = 0,
    dbdcmRangesOnStartDate = 1
};
const TEnumNames<TDBCreditingDateMethod>& DBCreditingDateMethodNames();

// How a plan's cost-of-living adjustment grows a benefit.
enum TDBCOLAMethod
{
    comUndefined = 0,
    comInflation = 1,
    comCompound = 2,
    comFlatRate = 3,
    comInflationCustom = 4,
    comNonCompoundInflation = 5
};
const TEnumNames<TDBCOLAMethod>& DBCOLAMethodNames();

// The month a cost-of-living adjustment is applied (the anniversary of the benefit start, or a calendar month).
enum TDBCOLAMonth
{
    dbcmAnniversary = 0,
    dbcmJan = 1,
    dbcmFed = 2,
    dbcmMar = 3,
    dbcmApr = 4,
    dbcmMay = 5,
    dbcmJun = 6,
    dbcmJul = 7,
    dbcmAug = 8,
    dbcmSep = 9,
    dbcmOct = 10,
    dbcmNov = 11,
    dbcmDec = 12
};
const TEnumNames<TDBCOLAMonth>& DBCOLAMonthNames();

// How the early-retirement penalty is figured.
enum TEarlyRetirePenaltyMethod
{
    epmUndefined = 0,
    epmMultiplier = 1,
    epmCumulative = 2,
    epmRetireAgeProrate = 3,
    epmRetireAgeTruncate = 4,
    epmRetireAgeRoundAge = 5,
    epmRetireAgeProrateQuarterly = 6
};
const TEnumNames<TEarlyRetirePenaltyMethod>& EarlyRetirePenaltyMethodNames();

// The period an early-retirement penalty step is given for.
enum TEarlyRetirePenaltyTerm
{
    eptMonthly = 0,
    eptAnnual = 1
};
const TEnumNames<TEarlyRetirePenaltyTerm>& EarlyRetirePenaltyTermNames();

// What the early-retirement penalty is measured to.
enum TEarlyRetirePenaltyBasis
{
    epcbNormalGrid = 0,
    epcbAge = 1
};
const TEnumNames<TEarlyRetirePenaltyBasis>& EarlyRetirePenaltyBasisNames();

using TDBPlanCreditingMethodSet = TSet<TDBPlanCreditingMethod, 16>;

// The crediting methods with which years of service may run through a date
// instead of from the date of employment.
inline const TDBPlanCreditingMethodSet CREDITING_METHOD_ALLOWS_DATE_YOS_METHOD{
    dbcmAge, dbcmYOSAccum, dbcmYOSFlat, dbcmISS, dbcmAgePlusYOSMultiply, dbcmAgeGrid, dbcmDOEMult};
// The crediting methods no plan may use any more.
inline const TDBPlanCreditingMethodSet INVALID_CREDITING_METHODS{dbcmAgePlusYOSAccum};
