#include "plans/model/PlanTypes.h"

#include <cmath>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

const TEnumNames<TCustomPensionCalcTypes>& CustomPensionCalcTypesNames()
{
    static const TEnumNames<TCustomPensionCalcTypes> names{
        {cpcOverrideCrediting, u"cpcOverrideCrediting"_s, u"cpcOverrideCrediting"_s},
        {cpcAfterCrediting, u"cpcAfterCrediting"_s, u"cpcAfterCrediting"_s},
        {cpcCalculatePenalty, u"cpcCalculatePenalty"_s, u"cpcCalculatePenalty"_s},
        {cpcAfterCalculatePenalty, u"cpcAfterCalculatePenalty"_s, u"cpcAfterCalculatePenalty"_s},
        {cpcAfterCalculateValue, u"cpcAfterCalculateValue"_s, u"cpcAfterCalculateValue"_s},
        {cpcAfterRequestFunds, u"cpcAfterRequestFunds"_s, u"cpcAfterRequestFunds"_s},
        {cpcAfterReRequestFunds, u"cpcAfterReRequestFunds"_s, u"cpcAfterReRequestFunds"_s},
        {cpcValuesChanged, u"cpcValuesChanged"_s, u"cpcValuesChanged"_s},
        {cpcDBCalcSSIL, u"cpcDBCalcSSIL"_s, u"cpcDBCalcSSIL"_s},
        {cpcOverrideInflation, u"cpcOverrideInflation"_s, u"cpcOverrideInflation"_s},
        {cpcAfterFAS, u"cpcAfterFAS"_s, u"cpcAfterFAS"_s},
        {cpcAfterCalcYearsEarly, u"cpcAfterCalcYearsEarly"_s, u"cpcAfterCalcYearsEarly"_s},
        {cpcDBAfterSSIL, u"cpcDBAfterSSIL"_s, u"cpcDBAfterSSIL"_s},
        {cpcInitPensionPlan, u"cpcInitPensionPlan"_s, u"cpcInitPensionPlan"_s},
        {cpcBeforeCalculateValue, u"cpcBeforeCalculateValue"_s, u"cpcBeforeCalculateValue"_s},
        {cpcBeginCalculate, u"cpcBeginCalculate"_s, u"cpcBeginCalculate"_s},
        {cpcDBCalcFAS, u"cpcDBCalcFAS"_s, u"cpcDBCalcFAS"_s},
        {cpcDCOverrideERContrib, u"cpcDCOverrideERContrib"_s, u"cpcDCOverrideERContrib"_s},
        {cpcDBAfterCalcOptions, u"cpcDBAfterCalcOptions"_s, u"cpcDBAfterCalcOptions"_s},
        {cpcOverrideContrib, u"cpcOverrideContrib"_s, u"cpcOverrideContrib"_s},
        {cpcInitPensionAct, u"cpcInitPensionAct"_s, u"cpcInitPensionAct"_s},
        {cpcDBCashActAdjContrib, u"cpcDBCashActAdjContrib"_s, u"cpcDBCashActAdjContrib"_s},
        {cpcConfigPrompts, u"cpcConfigPrompts"_s, u"cpcConfigPrompts"_s},
    };
    return names;
}

const TEnumNames<TDBOptionTableInterpolateMethod>& DBOptionTableInterpolateMethodNames()
{
    static const TEnumNames<TDBOptionTableInterpolateMethod> names{
        {dbotimTruncateAges, u"dbotimTruncateAges"_s, u"Truncate Ages"_s},
        {dbotimMonthlyAge, u"dbotimMonthlyAge"_s, u"Monthly Truncate"_s},
        {dbotimQuarterlyAge, u"dbotimQuarterlyAge"_s, u"Quarterly Truncate"_s},
        {dbotimSemiAnnualAge, u"dbotimSemiAnnualAge"_s, u"Semi-Annual Truncate"_s},
        {dbotimUseFractionalAges, u"dbotimUseFractionalAges"_s, u"Fractional Ages"_s},
        {dbotimRoundAges, u"dbotimRoundAges"_s, u"Round Ages"_s},
    };
    return names;
}

const TEnumNames<TDBPopupOptionText>& DBPopupOptionTextNames()
{
    static const TEnumNames<TDBPopupOptionText> names{
        {dbpotPopup, u"dbpotPopup"_s, u"\"Pop-Up\""_s},
        {dbpotCustom, u"dbpotCustom"_s, u"Custom"_s},
    };
    return names;
}

const TEnumNames<TDBSpouseBenefitLostMethod>& DBSpouseBenefitLostMethodNames()
{
    static const TEnumNames<TDBSpouseBenefitLostMethod> names{
        {dbsblUnassigned, u"dbsblUnassigned"_s, u"Unassigned"_s},
        {dbsblNone, u"dbsblNone"_s, u"None"_s},
        {dbsblDescribe, u"dbsblDescribe"_s, u"Describe"_s},
    };
    return names;
}

const TEnumNames<TDBPlanAnalysisActMethod>& DBPlanAnalysisActMethodNames()
{
    static const TEnumNames<TDBPlanAnalysisActMethod> names{
        {paamPrimary, u"paamPrimary"_s, u"Primary Cash Account"_s},
        {paamAll, u"paamAll"_s, u"All Cash Accounts"_s},
        {paamSelect, u"paamSelect"_s, u"Select Cash Accounts"_s},
    };
    return names;
}

const TEnumNames<TDBPlanTerminology>& DBPlanTerminologyNames()
{
    static const TEnumNames<TDBPlanTerminology> names{
        {dbptPrimaryOption, u"dbptPrimaryOption"_s, u"[Primary Option]"_s},
        {dbptFAS, u"dbptFAS"_s, u"Final Average Salary"_s},
        {dbptPercentCrediting, u"dbptPercentCrediting"_s, u"Percent Crediting"_s},
        {dbptCOLA, u"dbptCOLA"_s, u"Cost of Living Adjustment"_s},
        {dbptNormalRetire, u"dbptNormalRetire"_s, u"Normal Retirement"_s},
        {dbptEarlyRetire, u"dbptEarlyRetire"_s, u"Early Retirement"_s},
        {dbptNormalAndEarlyRetire, u"dbptNormalAndEarlyRetire"_s, u"Normal & Early Retirement"_s},
        {dbptAgeYOSRequirement, u"dbptAgeYOSRequirement"_s, u"Age & YOS Requirements"_s},
    };
    return names;
}

const TEnumNames<TPensionCalcValuesAction>& PensionCalcValuesActionNames()
{
    static const TEnumNames<TPensionCalcValuesAction> names{
        {pcvaNone, u"pcvaNone"_s, u"pcvaNone"_s},
        {pcvaAssignFromEditors, u"pcvaAssignFromEditors"_s, u"pcvaAssignFromEditors"_s},
        {pcvaAssignFromClass, u"pcvaAssignFromClass"_s, u"pcvaAssignFromClass"_s},
    };
    return names;
}

const TEnumNames<TDBDeferredRetireCalcsOccur>& DBDeferredRetireCalcsOccurNames()
{
    static const TEnumNames<TDBDeferredRetireCalcsOccur> names{
        {dbdrcoStartOfBenefit, u"dbdrcoStartOfBenefit"_s, u"Start of Benefit"_s},
        {dbdrcoSeparationOfService, u"dbdrcoSeparationOfService"_s, u"Separation of Service"_s},
    };
    return names;
}

const TEnumNames<TDBSpousePercentMethod>& DBSpousePercentMethodNames()
{
    static const TEnumNames<TDBSpousePercentMethod> names{
        {dbspmReducedOption, u"dbspmReducedOption"_s, u"Reduced Option Value"_s},
        {dbspmUmodifiedOption, u"dbspmUmodifiedOption"_s, u"Unmodified Option Value"_s},
    };
    return names;
}

const TEnumNames<TDBOptionScriptedCalc>& DBOptionScriptedCalcNames()
{
    static const TEnumNames<TDBOptionScriptedCalc> names{
        {dboscNone, u"dboscNone"_s, u"dboscNone"_s},
        {dboscPercentOfPrmary, u"dboscPercentOfPrmary"_s, u"dboscPercentOfPrmary"_s},
        {dboscCalcMonthlyDollar, u"dboscCalcMonthlyDollar"_s, u"dboscCalcMonthlyDollar"_s},
        {dboscAfterCalcMonthly, u"dboscAfterCalcMonthly"_s, u"dboscAfterCalcMonthly"_s},
        {dboscCalcClientPercent, u"dboscCalcClientPercent"_s, u"dboscCalcClientPercent"_s},
        {dboscCalcClientDollar, u"dboscCalcClientDollar"_s, u"dboscCalcClientDollar"_s},
        {dboscCalcSpousePercent, u"dboscCalcSpousePercent"_s, u"dboscCalcSpousePercent"_s},
        {dboscCalcSpouseDollar, u"dboscCalcSpouseDollar"_s, u"dboscCalcSpouseDollar"_s},
        {dboscGetOptionVisible, u"dboscGetOptionVisible"_s, u"dboscGetOptionVisible"_s},
        {dboscCalcMinDist, u"dboscCalcMinDist"_s, u"dboscCalcMinDist"_s},
        {dboscAfterCalcOption, u"dboscAfterCalcOption"_s, u"dboscAfterCalcOption"_s},
        {dboscLastParticipantRequest, u"dboscLastParticipantRequest"_s, u"dboscLastParticipantRequest"_s},
        {dboscLastRequest, u"dboscLastRequest"_s, u"dboscLastRequest"_s},
    };
    return names;
}

const TEnumNames<TDBOptionTableWarningMsgType>& DBOptionTableWarningMsgTypeNames()
{
    static const TEnumNames<TDBOptionTableWarningMsgType> names{
        {dbotwmNone, u"dbotwmNone"_s, u"dbotwmNone"_s},
        {dbotwmClientBelow, u"dbotwmClientBelow"_s, u"dbotwmClientBelow"_s},
        {dbotwmClientAbove, u"dbotwmClientAbove"_s, u"dbotwmClientAbove"_s},
        {dbotwmSpouseBelow, u"dbotwmSpouseBelow"_s, u"dbotwmSpouseBelow"_s},
        {dbotwmSpouseAbove, u"dbotwmSpouseAbove"_s, u"dbotwmSpouseAbove"_s},
        {dbotwmClientBelowSpouseAbove, u"dbotwmClientBelowSpouseAbove"_s, u"dbotwmClientBelowSpouseAbove"_s},
        {dbotwmClientAboveSpouseBelow, u"dbotwmClientAboveSpouseBelow"_s, u"dbotwmClientAboveSpouseBelow"_s},
        {dbotwmBothBelow, u"dbotwmBothBelow"_s, u"dbotwmBothBelow"_s},
        {dbotwmBothAbove, u"dbotwmBothAbove"_s, u"dbotwmBothAbove"_s},
        {dbotwmInvalidValue, u"dbotwmInvalidValue"_s, u"dbotwmInvalidValue"_s},
    };
    return names;
}

const TEnumNames<TDBPrintItem>& DBPrintItemNames()
{
    static const TEnumNames<TDBPrintItem> names{
        {pritPrimaryOptionHeader, u"pritPrimaryOptionHeader"_s, u"pritPrimaryOptionHeader"_s},
        {pritPrimaryOptionFormula, u"pritPrimaryOptionFormula"_s, u"pritPrimaryOptionFormula"_s},
        {pritFAS, u"pritFAS"_s, u"pritFAS"_s},
        {pritPercentCrediting, u"pritPercentCrediting"_s, u"pritPercentCrediting"_s},
        {pritRetireCOLAHeader, u"pritRetireCOLAHeader"_s, u"pritRetireCOLAHeader"_s},
        {pritRetireCOLADescrip, u"pritRetireCOLADescrip"_s, u"pritRetireCOLADescrip"_s},
        {pritRetireEligibilityHeader, u"pritRetireEligibilityHeader"_s, u"pritRetireEligibilityHeader"_s},
        {pritNormalRetireRequirements, u"pritNormalRetireRequirements"_s, u"pritNormalRetireRequirements"_s},
        {pritEarlyRetireRequirements, u"pritEarlyRetireRequirements"_s, u"pritEarlyRetireRequirements"_s},
        {pritPayoutOptions, u"pritPayoutOptions"_s, u"pritPayoutOptions"_s},
        {pritPayoutPreamble, u"pritPayoutPreamble"_s, u"pritPayoutPreamble"_s},
        {pritOptionDescriptions, u"pritOptionDescriptions"_s, u"pritOptionDescriptions"_s},
        {pritContribHeader, u"pritContribHeader"_s, u"pritContribHeader"_s},
        {pritContribEE, u"pritContribEE"_s, u"pritContribEE"_s},
        {pritContribER, u"pritContribER"_s, u"pritContribER"_s},
    };
    return names;
}

const TEnumNames<TDBPrintItemOption>& DBPrintItemOptionNames()
{
    static const TEnumNames<TDBPrintItemOption> names{
        {prioAutoGeneratedText, u"prioAutoGeneratedText"_s, u"prioAutoGeneratedText"_s},
        {prioCustomText, u"prioCustomText"_s, u"prioCustomText"_s},
        {prioDoNotPrint, u"prioDoNotPrint"_s, u"prioDoNotPrint"_s},
    };
    return names;
}

const TEnumNames<TPensionCustomItemType>& PensionCustomItemTypeNames()
{
    static const TEnumNames<TPensionCustomItemType> names{
        {pcitHeader, u"pcitHeader"_s, u"pcitHeader"_s},
        {pcitSubHeader, u"pcitSubHeader"_s, u"pcitSubHeader"_s},
        {pcitText, u"pcitText"_s, u"pcitText"_s},
    };
    return names;
}

const TEnumNames<TGapInputMode>& GapInputModeNames()
{
    static const TEnumNames<TGapInputMode> names{
        {gimStandard, u"gimStandard"_s, u"gimStandard"_s},
        {gimPlanAndSavingsAnalysis, u"gimPlanAndSavingsAnalysis"_s, u"gimPlanAndSavingsAnalysis"_s},
    };
    return names;
}

const TEnumNames<TPELXQuestionMenuType>& PELXQuestionMenuTypeNames()
{
    static const TEnumNames<TPELXQuestionMenuType> names{
        {tmtCheckItem, u"tmtCheckItem"_s, u"Check Item"_s},
        {tmtSubmenu, u"tmtSubmenu"_s, u"Sub-Menu"_s},
    };
    return names;
}

const TEnumNames<TGapQuickChangeData>& GapQuickChangeDataNames()
{
    static const TEnumNames<TGapQuickChangeData> names{
        {gqcdDefaultAccumValue, u"gqcdDefaultAccumValue"_s, u"gqcdDefaultAccumValue"_s},
        {gqcdDefaultPayoutValue, u"gqcdDefaultPayoutValue"_s, u"gqcdDefaultPayoutValue"_s},
        {gqcdRetireAge, u"gqcdRetireAge"_s, u"gqcdRetireAge"_s},
        {gqcdLifeExpect, u"gqcdLifeExpect"_s, u"gqcdLifeExpect"_s},
        {gqcdDBOption, u"gqcdDBOption"_s, u"gqcdDBOption"_s},
        {gqcdDCContrib, u"gqcdDCContrib"_s, u"gqcdDCContrib"_s},
        {gqcdDCAccumROR, u"gqcdDCAccumROR"_s, u"gqcdDCAccumROR"_s},
        {gqcdDCAnnuityRate, u"gqcdDCAnnuityRate"_s, u"gqcdDCAnnuityRate"_s},
        {gqcdDCPayoutROR, u"gqcdDCPayoutROR"_s, u"gqcdDCPayoutROR"_s},
        {gqcdDCPayoutPercent, u"gqcdDCPayoutPercent"_s, u"gqcdDCPayoutPercent"_s},
        {gqcdSavingsContrib, u"gqcdSavingsContrib"_s, u"gqcdSavingsContrib"_s},
        {gqcdSavingsAccumROR, u"gqcdSavingsAccumROR"_s, u"gqcdSavingsAccumROR"_s},
        {gqcdSavingsPayoutAnnuityRate, u"gqcdSavingsPayoutAnnuityRate"_s, u"gqcdSavingsPayoutAnnuityRate"_s},
        {gqcdSavingsPayoutROR, u"gqcdSavingsPayoutROR"_s, u"gqcdSavingsPayoutROR"_s},
        {gqcdSavingsPayoutPercent, u"gqcdSavingsPayoutPercent"_s, u"gqcdSavingsPayoutPercent"_s},
        {gqcdIncomeValues, u"gqcdIncomeValues"_s, u"gqcdIncomeValues"_s},
        {gqcdPreRetireCOLA, u"gqcdPreRetireCOLA"_s, u"gqcdPreRetireCOLA"_s},
        {gqcdRetireCOLA, u"gqcdRetireCOLA"_s, u"gqcdRetireCOLA"_s},
        {gqcdTaxThreshold, u"gqcdTaxThreshold"_s, u"gqcdTaxThreshold"_s},
    };
    return names;
}

const TEnumNames<TRetireGridDisplayValues>& RetireGridDisplayValuesNames()
{
    static const TEnumNames<TRetireGridDisplayValues> names{
        {rgdvAnnual, u"rgdvAnnual"_s, u"rgdvAnnual"_s},
        {rgdvMonthlyAvgs, u"rgdvMonthlyAvgs"_s, u"rgdvMonthlyAvgs"_s},
        {rgdvMonthly, u"rgdvMonthly"_s, u"rgdvMonthly"_s},
    };
    return names;
}

const TEnumNames<TRetireTaxTierInclusion>& RetireTaxTierInclusionNames()
{
    static const TEnumNames<TRetireTaxTierInclusion> names{
        {rtdmAllTiers, u"rtdmAllTiers"_s, u"All Brackets"_s},
        {rtdmHighest, u"rtdmHighest"_s, u"Highest Tax Bracket"_s},
        {rtdmHighestCount, u"rtdmHighestCount"_s, u"Highest # of Brackets"_s},
        {rtdmTiersAtAbove, u"rtdmTiersAtAbove"_s, u"Tax Brackets At or Above Value"_s},
        {rdtmLowestCount, u"rdtmLowestCount"_s, u"Lowest # of Tax Brackets"_s},
        {rtdmTiersAtBelow, u"rtdmTiersAtBelow"_s, u"Tax Brackets At or Below Value"_s},
    };
    return names;
}

const TEnumNames<TTSPActType>& TSPActTypeNames()
{
    static const TEnumNames<TTSPActType> names{
        {tatGFCSIFund, u"tatGFCSIFund"_s, u"tatGFCSIFund"_s},
        {tatLifeCycleFund, u"tatLifeCycleFund"_s, u"tatLifeCycleFund"_s},
    };
    return names;
}

const TEnumNames<TTSPActTaxType>& TSPActTaxTypeNames()
{
    static const TEnumNames<TTSPActTaxType> names{
        {tspattRoth, u"tspattRoth"_s, u"Roth Account"_s},
        {tspattPreTax, u"tspattPreTax"_s, u"Pre-Tax Account"_s},
    };
    return names;
}

const TEnumNames<TFedHourlyRateMethod>& FedHourlyRateMethodNames()
{
    static const TEnumNames<TFedHourlyRateMethod> names{
        {fhrmAuto, u"fhrmAuto"_s, u"fhrmAuto"_s},
        {fhrmManual, u"fhrmManual"_s, u"fhrmManual"_s},
    };
    return names;
}

const TEnumNames<TPensionPlanCountry>& PensionPlanCountryNames()
{
    static const TEnumNames<TPensionPlanCountry> names{
        {ppcUS, u"ppcUS"_s, u"US"_s},
        {ppcCanada, u"ppcCanada"_s, u"Canada"_s},
    };
    return names;
}

const TEnumNames<TPensionPlanSavingsType>& PensionPlanSavingsTypeNames()
{
    static const TEnumNames<TPensionPlanSavingsType> names{
        {ppstTSA, u"ppstTSA"_s, u"ppstTSA"_s},
        {ppstTSARoth, u"ppstTSARoth"_s, u"ppstTSARoth"_s},
        {ppst457, u"ppst457"_s, u"ppst457"_s},
        {ppst457Roth, u"ppst457Roth"_s, u"ppst457Roth"_s},
        {ppstDistOneAct, u"ppstDistOneAct"_s, u"ppstDistOneAct"_s},
        {ppstOtherAct, u"ppstOtherAct"_s, u"ppstOtherAct"_s},
    };
    return names;
}

const TEnumNames<TRetireActRMDMethod>& RetireActRMDMethodNames()
{
    static const TEnumNames<TRetireActRMDMethod> names{
        {rarmNone, u"rarmNone"_s, u"rarmNone"_s},
        {rarmRMD, u"rarmRMD"_s, u"rarmRMD"_s},
        {rarmInheritedRMD, u"rarmInheritedRMD"_s, u"rarmInheritedRMD"_s},
    };
    return names;
}

const TEnumNames<TRetireSplitFundOption>& RetireSplitFundOptionNames()
{
    static const TEnumNames<TRetireSplitFundOption> names{
        {rsifoBothProportionally, u"rsifoBothProportionally"_s, u"rsifoBothProportionally"_s},
        {rsifoBothSameValue, u"rsifoBothSameValue"_s, u"rsifoBothSameValue"_s},
        {rsifoRothOnly, u"rsifoRothOnly"_s, u"rsifoRothOnly"_s},
        {rsifoPreTaxOnly, u"rsifoPreTaxOnly"_s, u"rsifoPreTaxOnly"_s},
    };
    return names;
}

const TEnumNames<TRetireSolutionErrorType>& RetireSolutionErrorTypeNames()
{
    static const TEnumNames<TRetireSolutionErrorType> names{
        {rsetNone, u"rsetNone"_s, u"rsetNone"_s},
        {rsetDataError, u"rsetDataError"_s, u"rsetDataError"_s},
        {rsetUnableToFund, u"rsetUnableToFund"_s, u"rsetUnableToFund"_s},
    };
    return names;
}

const TEnumNames<TDBDivorceReduceMethod>& DBDivorceReduceMethodNames()
{
    static const TEnumNames<TDBDivorceReduceMethod> names{
        {dbdrmNone, u"dbdrmNone"_s, u"dbdrmNone"_s},
        {dbdrmPercentOfTotal, u"dbdrmPercentOfTotal"_s, u"dbdrmPercentOfTotal"_s},
        {dbdrmMonthlyDollar, u"dbdrmMonthlyDollar"_s, u"dbdrmMonthlyDollar"_s},
        {dbdrmPercentForYOS, u"dbdrmPercentForYOS"_s, u"dbdrmPercentForYOS"_s},
    };
    return names;
}

const TEnumNames<TDBRetireAgeCalcMethod>& DBRetireAgeCalcMethodNames()
{
    static const TEnumNames<TDBRetireAgeCalcMethod> names{
        {dbracmNormalRetire, u"dbracmNormalRetire"_s, u"dbracmNormalRetire"_s},
        {dbracmWithPenalty, u"dbracmWithPenalty"_s, u"dbracmWithPenalty"_s},
    };
    return names;
}

const TEnumNames<TDBDeferredAnnualIncrease>& DBDeferredAnnualIncreaseNames()
{
    static const TEnumNames<TDBDeferredAnnualIncrease> names{
        {dbdaiNone, u"dbdaiNone"_s, u"dbdaiNone"_s},
        {dbdaiFixed, u"dbdaiFixed"_s, u"dbdaiFixed"_s},
        {dbdaiUserDefined, u"dbdaiUserDefined"_s, u"dbdaiUserDefined"_s},
    };
    return names;
}

const TEnumNames<TDBDeferredTermEditor>& DBDeferredTermEditorNames()
{
    static const TEnumNames<TDBDeferredTermEditor> names{
        {dbdtmSelect, u"dbdtmSelect"_s, u"dbdtmSelect"_s},
        {dbdtmSpinEdit, u"dbdtmSpinEdit"_s, u"dbdtmSpinEdit"_s},
    };
    return names;
}

const TEnumNames<TDBDeferredSalaryCalcMethod>& DBDeferredSalaryCalcMethodNames()
{
    static const TEnumNames<TDBDeferredSalaryCalcMethod> names{
        {dbdscmOverrideAll, u"dbdscmOverrideAll"_s, u"dbdscmOverrideAll"_s},
        {dbdscmCalcBalance, u"dbdscmCalcBalance"_s, u"dbdscmCalcBalance"_s},
        {dbdscmCalcIncome, u"dbdscmCalcIncome"_s, u"dbdscmCalcIncome"_s},
    };
    return names;
}

const TEnumNames<TDBDeferredTermLength>& DBDeferredTermLengthNames()
{
    static const TEnumNames<TDBDeferredTermLength> names{
        {dbdtlMonths, u"dbdtlMonths"_s, u"dbdtlMonths"_s},
        {dbdtlYears, u"dbdtlYears"_s, u"dbdtlYears"_s},
    };
    return names;
}

const TEnumNames<TRetireAtRetireSourceAct>& RetireAtRetireSourceActNames()
{
    static const TEnumNames<TRetireAtRetireSourceAct> names{
        {rasaPreTax, u"rasaPreTax"_s, u"rasaPreTax"_s},
        {rasaRoth, u"rasaRoth"_s, u"rasaRoth"_s},
    };
    return names;
}

const TEnumNames<TRetireActTransferMethod>& RetireActTransferMethodNames()
{
    static const TEnumNames<TRetireActTransferMethod> names{
        {ratmNone, u"ratmNone"_s, u"ratmNone"_s},
        {ratmAll, u"ratmAll"_s, u"ratmAll"_s},
        {ratmPercent, u"ratmPercent"_s, u"ratmPercent"_s},
        {ratmSpecicDollar, u"ratmSpecicDollar"_s, u"ratmSpecicDollar"_s},
        {ratmLeaveDollar, u"ratmLeaveDollar"_s, u"ratmLeaveDollar"_s},
    };
    return names;
}

const TEnumNames<TTimeTarget>& TimeTargetNames()
{
    static const TEnumNames<TTimeTarget> names{
        {ttRetire, u"ttRetire"_s, u"ttRetire"_s},
        {ttToday, u"ttToday"_s, u"ttToday"_s},
    };
    return names;
}

const TEnumNames<TBucketStrategyType>& BucketStrategyTypeNames()
{
    static const TEnumNames<TBucketStrategyType> names{
        {bisNone, u"bisNone"_s, u"bisNone"_s},
        {bisOnePlan, u"bisOnePlan"_s, u"bisOnePlan"_s},
    };
    return names;
}

const TEnumNames<TTaxWiseDistCategory>& TaxWiseDistCategoryNames()
{
    static const TEnumNames<TTaxWiseDistCategory> names{
        {twdcActType, u"twdcActType"_s, u"twdcActType"_s},
        {twdcActBracket, u"twdcActBracket"_s, u"twdcActBracket"_s},
    };
    return names;
}

const TEnumNames<TRetireActDistMethod>& RetireActDistMethodNames()
{
    static const TEnumNames<TRetireActDistMethod> names{
        {radmTaxNuetral, u"radmTaxNuetral"_s, u"radmTaxNuetral"_s},
        {radmTaxWiseActType, u"radmTaxWiseActType"_s, u"radmTaxWiseActType"_s},
        {radmTaxWiseBracket, u"radmTaxWiseBracket"_s, u"radmTaxWiseBracket"_s},
    };
    return names;
}

const TEnumNames<TDBOptionCalcValue>& DBOptionCalcValueNames()
{
    static const TEnumNames<TDBOptionCalcValue> names{
        {ocvMonthlyValue, u"ocvMonthlyValue"_s, u"ocvMonthlyValue"_s},
        {ocvPercentOfPrimary, u"ocvPercentOfPrimary"_s, u"ocvPercentOfPrimary"_s},
        {ocvClientValue, u"ocvClientValue"_s, u"ocvClientValue"_s},
        {ocvClientPercent, u"ocvClientPercent"_s, u"ocvClientPercent"_s},
        {ocvSpouseValue, u"ocvSpouseValue"_s, u"ocvSpouseValue"_s},
        {ocvSpousePercent, u"ocvSpousePercent"_s, u"ocvSpousePercent"_s},
    };
    return names;
}

const TEnumNames<TCOLARetireMonth>& COLARetireMonthNames()
{
    static const TEnumNames<TCOLARetireMonth> names{
        {crmRetireMonth, u"crmRetireMonth"_s, u"crmRetireMonth"_s},
        {crmSpecify, u"crmSpecify"_s, u"crmSpecify"_s},
    };
    return names;
}

const TEnumNames<TDBDeferredRetireElection>& DBDeferredRetireElectionNames()
{
    static const TEnumNames<TDBDeferredRetireElection> names{
        {dbdreNone, u"dbdreNone"_s, u"dbdreNone"_s},
        {dbdreSeparateBefore, u"dbdreSeparateBefore"_s, u"dbdreSeparateBefore"_s},
        {dbdreDelayBenefits, u"dbdreDelayBenefits"_s, u"dbdreDelayBenefits"_s},
    };
    return names;
}

const TEnumNames<TDBDeferredRetireMethod>& DBDeferredRetireMethodNames()
{
    static const TEnumNames<TDBDeferredRetireMethod> names{
        {dbdrmAge, u"dbdrmAge"_s, u"dbdrmAge"_s},
        {dbdrmDate, u"dbdrmDate"_s, u"dbdrmDate"_s},
    };
    return names;
}

const TEnumNames<TDBAnnualCreditMethod>& DBAnnualCreditMethodNames()
{
    static const TEnumNames<TDBAnnualCreditMethod> names{
        {dbacmCalc, u"dbacmCalc"_s, u"dbacmCalc"_s},
        {dbacmManualAnnual, u"dbacmManualAnnual"_s, u"dbacmManualAnnual"_s},
        {dbacmManualTotal, u"dbacmManualTotal"_s, u"dbacmManualTotal"_s},
    };
    return names;
}

const TEnumNames<TDBDistanceMethod>& DBDistanceMethodNames()
{
    static const TEnumNames<TDBDistanceMethod> names{
        {dmInterpolate, u"dmInterpolate"_s, u"dmInterpolate"_s},
        {dmTruncate, u"dmTruncate"_s, u"dmTruncate"_s},
        {dmRound, u"dmRound"_s, u"dmRound"_s},
    };
    return names;
}

const TEnumNames<TMilitaryServiceMethod>& MilitaryServiceMethodNames()
{
    static const TEnumNames<TMilitaryServiceMethod> names{
        {msmNone, u"msmNone"_s, u"msmNone"_s},
        {msmMilitarySvcDates, u"msmMilitarySvcDates"_s, u"msmMilitarySvcDates"_s},
        {msmMilitarySvcYOS, u"msmMilitarySvcYOS"_s, u"msmMilitarySvcYOS"_s},
    };
    return names;
}

const TEnumNames<TCashInfusionTiming>& CashInfusionTimingNames()
{
    static const TEnumNames<TCashInfusionTiming> names{
        {citClientAge, u"citClientAge"_s, u"citClientAge"_s},
        {citDate, u"citDate"_s, u"citDate"_s},
        {citYearsAfterRetire, u"citYearsAfterRetire"_s, u"citYearsAfterRetire"_s},
        {citClientLifeExpect, u"citClientLifeExpect"_s, u"citClientLifeExpect"_s},
        {citSpouseLifeExpect, u"citSpouseLifeExpect"_s, u"citSpouseLifeExpect"_s},
    };
    return names;
}

const TEnumNames<TRetireSavingsTaxBasis>& RetireSavingsTaxBasisNames()
{
    static const TEnumNames<TRetireSavingsTaxBasis> names{
        {rstbNoTaxes, u"rstbNoTaxes"_s, u"rstbNoTaxes"_s},
        {rstbAboveCost, u"rstbAboveCost"_s, u"rstbAboveCost"_s},
        {rstbAboveCostsAndDep, u"rstbAboveCostsAndDep"_s, u"rstbAboveCostsAndDep"_s},
        {rstbFullyTaxable, u"rstbFullyTaxable"_s, u"rstbFullyTaxable"_s},
    };
    return names;
}

const TEnumNames<TRetireLumpSumTaxBasis>& RetireLumpSumTaxBasisNames()
{
    static const TEnumNames<TRetireLumpSumTaxBasis> names{
        {rlstbNoTaxes, u"rlstbNoTaxes"_s, u"rlstbNoTaxes"_s},
        {rlstbAboveCost, u"rlstbAboveCost"_s, u"rlstbAboveCost"_s},
        {rlstbFullyTaxable, u"rlstbFullyTaxable"_s, u"rlstbFullyTaxable"_s},
    };
    return names;
}

const TEnumNames<TKnownIncomeTaxBasis>& KnownIncomeTaxBasisNames()
{
    static const TEnumNames<TKnownIncomeTaxBasis> names{
        {kitbNoTaxes, u"kitbNoTaxes"_s, u"kitbNoTaxes"_s},
        {kitbPerentTaxable, u"kitbPerentTaxable"_s, u"kitbPerentTaxable"_s},
        {kitbFullyTaxable, u"kitbFullyTaxable"_s, u"kitbFullyTaxable"_s},
    };
    return names;
}

const TEnumNames<TCashActTimeMethod>& CashActTimeMethodNames()
{
    static const TEnumNames<TCashActTimeMethod> names{
        {cactm12Months, u"cactm12Months"_s, u"cactm12Months"_s},
        {cactmCalendarYear, u"cactmCalendarYear"_s, u"cactmCalendarYear"_s},
    };
    return names;
}

const TEnumNames<TAnnuityIncomeTaxMethod>& AnnuityIncomeTaxMethodNames()
{
    static const TEnumNames<TAnnuityIncomeTaxMethod> names{
        {aitmIncome, u"aitmIncome"_s, u"aitmIncome"_s},
        {aitmCapitalGains, u"aitmCapitalGains"_s, u"aitmCapitalGains"_s},
    };
    return names;
}

const TEnumNames<TTaxTierDistPriority>& TaxTierDistPriorityNames()
{
    static const TEnumNames<TTaxTierDistPriority> names{
        {ttdpLowestTiers, u"ttdpLowestTiers"_s, u"ttdpLowestTiers"_s},
        {ttdpHighestTiers, u"ttdpHighestTiers"_s, u"ttdpHighestTiers"_s},
    };
    return names;
}

const TEnumNames<TDistTaxTierMethod>& DistTaxTierMethodNames()
{
    static const TEnumNames<TDistTaxTierMethod> names{
        {dttmPriority, u"dttmPriority"_s, u"dttmPriority"_s},
        {dttmInclusion, u"dttmInclusion"_s, u"dttmInclusion"_s},
    };
    return names;
}

const TEnumNames<TCustomMatchMethod>& CustomMatchMethodNames()
{
    static const TEnumNames<TCustomMatchMethod> names{
        {cmmNone, u"cmmNone"_s, u"cmmNone"_s},
        {cmmOverrideSelected, u"cmmOverrideSelected"_s, u"cmmOverrideSelected"_s},
        {cmmCustomizeAll, u"cmmCustomizeAll"_s, u"cmmCustomizeAll"_s},
    };
    return names;
}

const TEnumNames<TPayoutPriorityMethod>& PayoutPriorityMethodNames()
{
    static const TEnumNames<TPayoutPriorityMethod> names{
        {pmEvenDistribution, u"pmEvenDistribution"_s, u"pmEvenDistribution"_s},
        {pmPrioritizeAccounts, u"pmPrioritizeAccounts"_s, u"pmPrioritizeAccounts"_s},
    };
    return names;
}

// ---------------------------------------------------------------- option procedures

const TDBOptionCalcInfo& DBOptionCalcInfo(TDBOptionScriptedCalc aCalc)
{
    static const TDBOptionCalcInfo infos[] = {
        {QString(), 0, QString(), QString()},
        {STR_CALC_PRIMARY_PERCENT, 100, QString(), QString()},
        {STR_CALC_MONTHLY_DOLLAR, 200, QString(), QString()},
        {STR_CALC_AFTER_MONTHLY, 300, QString(), QString()},
        {STR_CALC_CLIENT_PERCENT, 400, QString(), QString()},
        {STR_CALC_CLIENT_DOLLAR, 500, QString(), QString()},
        {STR_CALC_SPOUSE_PERCENT, 600, QString(), QString()},
        {STR_CALC_SPOUSE_DOLLAR, 700, QString(), QString()},
        {STR_CALC_OPTION_VISIBLE, 800, QString(), QString()},
        {STR_CALC_MINACTDIST, 900, QString(), QString()},
        {STR_AFTER_CALC_OPTION, 1000, QString(), QString()},
        {STR_LAST_PARTICIPANT_REQUEST, 1100, u"aTotalDist,aCurrDist"_s,
         u"Last distribution for participant, but may have survivor distributions after this."_s},
        {STR_LAST_REQUEST1, 1200, u"aTotalDist,aCurrDist"_s, u"Last distribution from the account."_s},
    };
    static_assert(std::size(infos) == dboscLastRequest + 1);
    const int index = static_cast<int>(aCalc);
    return infos[index >= 0 && index <= dboscLastRequest ? index : dboscNone];
}

int TDBOptionCalcInfo::VariCount() const
{
    return Variables.isEmpty() ? 0 : static_cast<int>(Variables.count(u',')) + 1;
}

QString TDBOptionCalcInfo::VariName(int aIndex) const
{
    if (aIndex < 0 || aIndex >= VariCount())
        return {};
    return Variables.section(u',', aIndex, aIndex);
}

QString TDBOptionCalcInfo::ProcText() const
{
    QString vars;
    if (!Variables.isEmpty())
    {
        vars = u"var\r"_s;
        for (int i = 0; i < VariCount(); ++i)
            vars += u"  "_s + VariName(i) + u";\r"_s;
    }
    const QString comment = Descrip.isEmpty() ? QString() : u"  // "_s + Descrip + u"\r"_s;
    return vars + u"procedure "_s + ProcName + u";\rbegin\r"_s + comment + u"\rend;"_s;
}

// ---------------------------------------------------------------- monthly values, rates of return

const TFields<TMonthlyActValue>& TMonthlyActValue::Fields()
{
    using F = TFieldRow<TMonthlyActValue>;
    static const TFields<TMonthlyActValue> fields{
        F{u"Balance"_s, [](const TMonthlyActValue& v) { return v.Balance; }, nullptr}.NotStored(),
        F{u"Distribution"_s, [](const TMonthlyActValue& v) { return v.Distribution; }, nullptr}.NotStored(),
    };
    return fields;
}

TROREquivalent::TROREquivalent(double aROR) : FROR(aROR)
{
    const double growth = 1.0 + aROR / 100.0;
    FDaily = {std::pow(growth, 1.0 / 365.0), std::pow(growth, 1.0 / 366.0)};
    for (int days = MIN_MULTIDAY_DAYS; days <= MAX_MULTIDAY_DAYS; ++days)
        FMonthly[days - MIN_MULTIDAY_DAYS] = {std::pow(FDaily[0], days), std::pow(FDaily[1], days)};
}

double TROREquivalent::Factor(int aDays, bool aLeapYear) const
{
    const int year = aLeapYear ? 1 : 0;
    if (aDays >= MIN_MULTIDAY_DAYS && aDays <= MAX_MULTIDAY_DAYS)
        return FMonthly[aDays - MIN_MULTIDAY_DAYS][year];
    return std::pow(FDaily[year], aDays);
}

const TFields<TROREquivalent>& TROREquivalent::Fields()
{
    using F = TFieldRow<TROREquivalent>;
    static const TFields<TROREquivalent> fields{
        F{u"ROR"_s, &TROREquivalent::ROR, nullptr}.NotStored(),
    };
    return fields;
}

TROREquivalent& TROREquivalents::GetRates(double aROR)
{
    for (int i = 0; i < Count(); ++i)
        if (std::abs(Items(i)->ROR() - aROR) <= 0.0001)
            return *Items(i);
    auto* item = new TROREquivalent(aROR);
    TObjectList<TROREquivalent>::Add(item);
    return *item;
}
