#include "plans/model/DBRuleTypes.h"

using namespace Qt::Literals::StringLiterals;

const TEnumNames<TDBPlanCreditingMethod>& DBPlanCreditingMethodNames()
{
    static const TEnumNames<TDBPlanCreditingMethod> names{
        {dbcmNone, u"dbcmNone"_s, u"None"_s},
        {dbcmAge, u"dbcmAge"_s, u"Age at Retirement"_s},
        {dbcmYOSAccum, u"dbcmYOSAccum"_s, u"YOS, Cumulative"_s},
        {dbcmYOSFlat, u"dbcmYOSFlat"_s, u"YOS, Flat Rate"_s},
        {dbcmDOEAccum, u"dbcmDOEAccum"_s, u"Date of Employment, Accum."_s},
        {dbcmISS, u"dbcmISS"_s, u"Integrated with Social Security"_s},
        {dbcmAgePlusYOSAccum, u"dbcmAgePlusYOSAccum"_s, u"Age plus YOS, Cumulative"_s},
        {dbcmAgePlusYOSMultiply, u"dbcmAgePlusYOSMultiply"_s, u"Age plus YOS, Flat Rate"_s},
        {dbcmTierYOSWithBase, u"dbcmTierYOSWithBase"_s, u"Tiered YOS with Base"_s},
        {dbcmAgeGrid, u"dbcmAgeGrid"_s, u"Age Grid"_s},
        {dbcmDOEMult, u"dbcmDOEMult"_s, u"Date of Employment, Multiply"_s},
    };
    return names;
}

const TEnumNames<TDBCreditingProrateMethod>& DBCreditingProrateMethodNames()
{
    static const TEnumNames<TDBCreditingProrateMethod> names{
        {dbprmTruncate, u"dbprmTruncate"_s, u"Truncate Years"_s},
        {dbprmRound, u"dbprmRound"_s, u"Round Years"_s},
        {dbprmCeiling, u"dbprmCeiling"_s, u"Ceiling Years"_s},
        {dbprmMonthlyProrate, u"dbprmMonthlyProrate"_s, u"Monthly Proration"_s},
        {dbprmQuarterlyProrate, u"dbprmQuarterlyProrate"_s, u"Quarterly Prorate"_s},
    };
    return names;
}

const TEnumNames<TDBFASLimitMethod>& DBFASLimitMethodNames()
{
    static const TEnumNames<TDBFASLimitMethod> names{
        {faslmNone, u"faslmNone"_s, u"None"_s},
        {faslmFixedDollar, u"faslmFixedDollar"_s, u"Fixed Value"_s},
        {faslmIndexedDollar, u"faslmIndexedDollar"_s, u"Indexed Value"_s},
        {faslmInflatedDollar, u"faslmInflatedDollar"_s, u"Inflated Value"_s},
    };
    return names;
}

const TEnumNames<TDBSSIFirstTierMethod>& DBSSIFirstTierMethodNames()
{
    static const TEnumNames<TDBSSIFirstTierMethod> names{
        {dbssiftmIncomeBelowSSIL, u"dbssiftmIncomeBelowSSIL"_s, u"Below SSIL"_s},
        {dbssiftmFAS, u"dbssiftmFAS"_s, u"Full [FAS]"_s},
    };
    return names;
}

const TEnumNames<TDBCustomCOLAMethod>& DBCustomCOLAMethodNames()
{
    static const TEnumNames<TDBCustomCOLAMethod> names{
        {dbccmInflation, u"dbccmInflation"_s, u"Tied to Inflation"_s},
        {dbccmFixedRateCompound, u"dbccmFixedRateCompound"_s, u"Compounded Fixed Rate"_s},
        {dbccmFixedRateSimple, u"dbccmFixedRateSimple"_s, u"Simple Fixed Rate"_s},
        {dbccmNoCOLA, u"dbccmNoCOLA"_s, u"No COLA"_s},
    };
    return names;
}

const TEnumNames<TDBCustomCOLAFreq>& DBCustomCOLAFreqNames()
{
    static const TEnumNames<TDBCustomCOLAFreq> names{
        {dbccfEveryYear, u"dbccfEveryYear"_s, u"dbccfEveryYear"_s},
        {dbccfEveryOtherYear, u"dbccfEveryOtherYear"_s, u"dbccfEveryOtherYear"_s},
        {dbccfEveryThirdYear, u"dbccfEveryThirdYear"_s, u"dbccfEveryThirdYear"_s},
    };
    return names;
}

const TEnumNames<TDBCreditingDateMethod>& DBCreditingDateMethodNames()
{
    static const TEnumNames<TDBCreditingDateMethod> names{
        {dbdcmSingle, u"dbdcmSingle"_s, u"dbdcmSingle"_s},
        {dbdcmRangesOnStartDate, u"dbdcmRangesOnStartDate"_s, u"dbdcmRangesOnStartDate"_s},
    };
    return names;
}

const TEnumNames<TDBCOLAMethod>& DBCOLAMethodNames()
{
    static const TEnumNames<TDBCOLAMethod> names{
        {comUndefined, u"comUndefined"_s, u"None"_s},
        {comInflation, u"comInflation"_s, u"Inflation"_s},
        {comCompound, u"comCompound"_s, u"Compounding Fixed Rate"_s},
        {comFlatRate, u"comFlatRate"_s, u"Non-Compounding Fixed Rate"_s},
        {comInflationCustom, u"comInflationCustom"_s, u"Inflation with limits"_s},
        {comNonCompoundInflation, u"comNonCompoundInflation"_s, u"Non-Compounding Inflation"_s},
    };
    return names;
}

const TEnumNames<TDBCOLAMonth>& DBCOLAMonthNames()
{
    static const TEnumNames<TDBCOLAMonth> names{
        {dbcmAnniversary, u"dbcmAnniversary"_s, u"Anniversary"_s},
        {dbcmJan, u"dbcmJan"_s, u"January"_s},
        {dbcmFed, u"dbcmFed"_s, u"February"_s},
        {dbcmMar, u"dbcmMar"_s, u"March"_s},
        {dbcmApr, u"dbcmApr"_s, u"April"_s},
        {dbcmMay, u"dbcmMay"_s, u"May"_s},
        {dbcmJun, u"dbcmJun"_s, u"June"_s},
        {dbcmJul, u"dbcmJul"_s, u"July"_s},
        {dbcmAug, u"dbcmAug"_s, u"August"_s},
        {dbcmSep, u"dbcmSep"_s, u"September"_s},
        {dbcmOct, u"dbcmOct"_s, u"October"_s},
        {dbcmNov, u"dbcmNov"_s, u"November"_s},
        {dbcmDec, u"dbcmDec"_s, u"December"_s},
    };
    return names;
}

const TEnumNames<TEarlyRetirePenaltyMethod>& EarlyRetirePenaltyMethodNames()
{
    static const TEnumNames<TEarlyRetirePenaltyMethod> names{
        {epmUndefined, u"epmUndefined"_s, u"None"_s},
        {epmMultiplier, u"epmMultiplier"_s, u"Tiered, Multiplier"_s},
        {epmCumulative, u"epmCumulative"_s, u"Tiered, Cumulative"_s},
        {epmRetireAgeProrate, u"epmRetireAgeProrate"_s, u"Retire Age-Prorate"_s},
        {epmRetireAgeTruncate, u"epmRetireAgeTruncate"_s, u"Retire Age-Truncate Age"_s},
        {epmRetireAgeRoundAge, u"epmRetireAgeRoundAge"_s, u"Retire Age-Round Age"_s},
        {epmRetireAgeProrateQuarterly, u"epmRetireAgeProrateQuarterly"_s, u"Retire Age-Prorate Quarterly"_s},
    };
    return names;
}

const TEnumNames<TEarlyRetirePenaltyTerm>& EarlyRetirePenaltyTermNames()
{
    static const TEnumNames<TEarlyRetirePenaltyTerm> names{
        {eptMonthly, u"eptMonthly"_s, u"Monthly"_s},
        {eptAnnual, u"eptAnnual"_s, u"Annual"_s},
    };
    return names;
}

const TEnumNames<TEarlyRetirePenaltyBasis>& EarlyRetirePenaltyBasisNames()
{
    static const TEnumNames<TEarlyRetirePenaltyBasis> names{
        {epcbNormalGrid, u"epcbNormalGrid"_s, u"Normal Retire Grid"_s},
        {epcbAge, u"epcbAge"_s, u"Retirement Age"_s},
    };
    return names;
}
