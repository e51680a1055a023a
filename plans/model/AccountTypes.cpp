#include "plans/model/AccountTypes.h"

using namespace Qt::Literals::StringLiterals;

const TEnumNames<TDBFASMethod>& DBFASMethodNames()
{
    static const TEnumNames<TDBFASMethod> names{
        {fasmExact, u"fasmExact"_s, u"Exact"_s},
        {fasmSimple, u"fasmSimple"_s, u"Round"_s},
        {fasmManual, u"fasmManual"_s, u"Manual"_s},
    };
    return names;
}

const TEnumNames<TPensionYOSMethod>& PensionYOSMethodNames()
{
    static const TEnumNames<TPensionYOSMethod> names{
        {pymStandard, u"pymStandard"_s, u"Standard"_s},
        {pymFederal, u"pymFederal"_s, u"Federal"_s},
    };
    return names;
}

const TEnumNames<TGenderMethod>& GenderMethodNames()
{
    static const TEnumNames<TGenderMethod> names{
        {gmGenderNeutral, u"gmGenderNeutral"_s, u"Gender Neutral"_s},
        {gmGenderSpecific, u"gmGenderSpecific"_s, u"Gender Specific"_s},
    };
    return names;
}

const TEnumNames<TDCFundType>& DCFundTypeNames()
{
    static const TEnumNames<TDCFundType> names{
        {dcftNone, u"dcftNone"_s, u"dcftNone"_s},
        {dcft401k, u"dcft401k"_s, u"dcft401k"_s},
        {dcft457, u"dcft457"_s, u"dcft457"_s},
        {dcftSEP_IRA, u"dcftSEP_IRA"_s, u"dcftSEP_IRA"_s},
        {dcftSimpleIRA, u"dcftSimpleIRA"_s, u"dcftSimpleIRA"_s},
        {dcft403b, u"dcft403b"_s, u"dcft403b"_s},
        {dcftTSA, u"dcftTSA"_s, u"dcftTSA"_s},
        {dcft403b7, u"dcft403b7"_s, u"dcft403b7"_s},
        {dcftTDA, u"dcftTDA"_s, u"dcftTDA"_s},
        {dcftTSP, u"dcftTSP"_s, u"dcftTSP"_s},
        {dcft401a, u"dcft401a"_s, u"dcft401a"_s},
        {dcftIRA, u"dcftIRA"_s, u"dcftIRA"_s},
        {dcftCustom, u"dcftCustom"_s, u"dcftCustom"_s},
        {dcftCashBalanceER, u"dcftCashBalanceER"_s, u"dcftCashBalanceER"_s},
    };
    return names;
}

const TEnumNames<TAddSavingsFreq>& AddSavingsFreqNames()
{
    static const TEnumNames<TAddSavingsFreq> names{
        {asfMonthly, u"asfMonthly"_s, u"Monthly"_s},
        {asfPrePaycheck, u"asfPrePaycheck"_s, u"Per Paycheck"_s},
    };
    return names;
}

const TEnumNames<TRetirePayoutMethod>& RetirePayoutMethodNames()
{
    static const TEnumNames<TRetirePayoutMethod> names{
        {rpmAnnuitize, u"rpmAnnuitize"_s, u"Annuitize"_s},
        {rpmInterest, u"rpmInterest"_s, u"Retain Principal"_s},
        {rpmAsNeeded, u"rpmAsNeeded"_s, u"Use Funds as Needed"_s},
        {rpmAmortizeNoInflation, u"rpmAmortizeNoInflation"_s, u"Amortize, No Inflation"_s},
        {rpmAmortizeWithInflation, u"rpmAmortizeWithInflation"_s, u"Amortize with Inflation"_s},
        {rpmPercentOfAct, u"rpmPercentOfAct"_s, u"Percent of Account"_s},
        {rpmOnlyRMD, u"rpmOnlyRMD"_s, u"RMD Only"_s},
        {rpmTSPAnnuity, u"rpmTSPAnnuity"_s, u"TSP Annuity"_s},
        {rpmDollarFlat, u"rpmDollarFlat"_s, u"Dollar Value, No Inflation"_s},
        {rpmDollarCOLA, u"rpmDollarCOLA"_s, u"Dollar Value with Inflation"_s},
        {rpmMarketResponsive, u"rpmMarketResponsive"_s, u"Market Responsive"_s},
    };
    return names;
}

const TEnumNames<TAnnuitySurvivorReduceMethod>& AnnuitySurvivorReduceMethodNames()
{
    static const TEnumNames<TAnnuitySurvivorReduceMethod> names{
        {asrmNone, u"asrmNone"_s, u"None"_s},
        {asrmFirstDemise, u"asrmFirstDemise"_s, u"Reduction on First Death"_s},
        {asrmOwnerDemise, u"asrmOwnerDemise"_s, u"Reduction on Owner's Death"_s},
    };
    return names;
}

const TEnumNames<TRetireActDepMethod>& RetireActDepMethodNames()
{
    static const TEnumNames<TRetireActDepMethod> names{
        {radmPercentOfPay, u"radmPercentOfPay"_s, u"Percent of Pay"_s},
        {radmDollar, u"radmDollar"_s, u"Dollars per Deposit"_s},
        {radmMaximum, u"radmMaximum"_s, u"Maximum"_s},
    };
    return names;
}

const TEnumNames<TRetirePayoutTimeHorizons>& RetirePayoutTimeHorizonsNames()
{
    static const TEnumNames<TRetirePayoutTimeHorizons> names{
        {rpthNone, u"rpthNone"_s, u"None"_s},
    };
    return names;
}

const TEnumNames<TRetirePayoutAssetAlloc>& RetirePayoutAssetAllocNames()
{
    static const TEnumNames<TRetirePayoutAssetAlloc> names{
        {rpaaNone, u"rpaaNone"_s, u"None"_s},
    };
    return names;
}

const TEnumNames<TRetireSavingsSolution>& RetireSavingsSolutionNames()
{
    static const TEnumNames<TRetireSavingsSolution> names{
        {cvWaiting, u"cvWaiting"_s, u"Cost of Waiting"_s},
        {cvDBOption, u"cvDBOption"_s, u"Retirement Plan Options"_s},
        {cvDCAccumROR, u"cvDCAccumROR"_s, u"Retirement Account Pre-Retire Rate of Return"_s},
        {cvDCPayoutROR, u"cvDCPayoutROR"_s, u"Retirement Account Retirement Rate of Return"_s},
        {cvRetireAge, u"cvRetireAge"_s, u"Retirement Ages"_s},
        {cvRetireIncomeNeeded, u"cvRetireIncomeNeeded"_s, u"Income Levels"_s},
        {cvLifeExpect, u"cvLifeExpect"_s, u"Life Expectancies"_s},
        {cvInflation, u"cvInflation"_s, u"Inflation"_s},
        {cvAddSavingsPreRetireROR, u"cvAddSavingsPreRetireROR"_s, u"Additional Savings Pre-Retire Interest Rates"_s},
        {cvAddSavingsRetireROR, u"cvAddSavingsRetireROR"_s, u"Additional Savings Retirement Interest Rates"_s},
    };
    return names;
}

const TEnumNames<TAccumPreRetireValueType>& AccumPreRetireValueTypeNames()
{
    static const TEnumNames<TAccumPreRetireValueType> names{
        {aprvtAnnualized, u"aprvtAnnualized"_s, u"aprvtAnnualized"_s},
        {aprvtItemized, u"aprvtItemized"_s, u"aprvtItemized"_s},
    };
    return names;
}

const TEnumNames<TLifeExpectMethod>& LifeExpectMethodNames()
{
    static const TEnumNames<TLifeExpectMethod> names{
        {lemIRSTables, u"lemIRSTables"_s, u"IRS Tables"_s},
        {lemIRSTablesPlusYears, u"lemIRSTablesPlusYears"_s, u"IRS Tables plus Years"_s},
        {lemAge, u"lemAge"_s, u"Specified Age"_s},
        {lemPercentile, u"lemPercentile"_s, u"Percentile"_s},
    };
    return names;
}

const TEnumNames<TRetireTaxMethod>& RetireTaxMethodNames()
{
    static const TEnumNames<TRetireTaxMethod> names{
        {rtmNone, u"rtmNone"_s, u"No Taxation"_s},
        {rtmFlatTax, u"rtmFlatTax"_s, u"Flat Tax"_s},
        {rtmTaxWise, u"rtmTaxWise"_s, u"Tax Wise"_s},
    };
    return names;
}

const TEnumNames<TGFCSIFundType>& GFCSIFundTypeNames()
{
    static const TEnumNames<TGFCSIFundType> names{
        {tspG, u"tspG"_s, u"tspG"_s}, {tspF, u"tspF"_s, u"tspF"_s}, {tspC, u"tspC"_s, u"tspC"_s},
        {tspS, u"tspS"_s, u"tspS"_s}, {tspI, u"tspI"_s, u"tspI"_s},
    };
    return names;
}

const TEnumNames<TRetireHandleExcessIncome>& RetireHandleExcessIncomeNames()
{
    static const TEnumNames<TRetireHandleExcessIncome> names{
        {rheiDepositSideFund, u"rheiDepositSideFund"_s, u"rheiDepositSideFund"_s},
        {rheiSideFundForYear, u"rheiSideFundForYear"_s, u"rheiSideFundForYear"_s},
        {rheiIgnore, u"rheiIgnore"_s, u"rheiIgnore"_s},
    };
    return names;
}

const TEnumNames<TPensionGraph>& PensionGraphNames()
{
    static const TEnumNames<TPensionGraph> names{
        {pgSurvivor, u"pgSurvivor"_s, u"pgSurvivor"_s},
        {pgPrimary, u"pgPrimary"_s, u"pgPrimary"_s},
        {pgNeedsIncome, u"pgNeedsIncome"_s, u"pgNeedsIncome"_s},
    };
    return names;
}

const TEnumNames<TLifeExpectDisplayOption>& LifeExpectDisplayOptionNames()
{
    static const TEnumNames<TLifeExpectDisplayOption> names{
        {ledoLifeExpectAge, u"ledoLifeExpectAge"_s, u"Age at Life Expectancy"_s},
        {ledoNumYears, u"ledoNumYears"_s, u"Number of Years"_s},
    };
    return names;
}

const TEnumNames<TRetireTaxWiseDistPriority>& RetireTaxWiseDistPriorityNames()
{
    static const TEnumNames<TRetireTaxWiseDistPriority> names{
        {rtwdpFullyTaxable, u"rtwdpFullyTaxable"_s, u"Fully Taxable"_s},
        {rtwdpNonTaxable, u"rtwdpNonTaxable"_s, u"Non-Taxable"_s},
        {rtwdpCapGains, u"rtwdpCapGains"_s, u"Capital Gains"_s},
        {rtwdpPartiallyTaxable, u"rtwdpPartiallyTaxable"_s, u"Partially Taxable"_s},
    };
    return names;
}

const TEnumNames<TTaxWiseDistPrioirtyMethod>& TaxWiseDistPrioirtyMethodNames()
{
    static const TEnumNames<TTaxWiseDistPrioirtyMethod> names{
        {twdpmIgnoreBrackets, u"twdpmIgnoreBrackets"_s, u"twdpmIgnoreBrackets"_s},
        {twdpmAtOrBelowValue, u"twdpmAtOrBelowValue"_s, u"twdpmAtOrBelowValue"_s},
        {twdpmAboveValue, u"twdpmAboveValue"_s, u"twdpmAboveValue"_s},
    };
    return names;
}

const TEnumNames<TAgeMethod>& AgeMethodNames()
{
    static const TEnumNames<TAgeMethod> names{
        {amTruncateAge, u"amTruncateAge"_s, u"Truncate"_s},
        {amRoundAge, u"amRoundAge"_s, u"Round Age"_s},
        {amInterpolateAge, u"amInterpolateAge"_s, u"Interpolate"_s},
    };
    return names;
}

const TEnumNames<TRetireAccountRequestType>& RetireAccountRequestTypeNames()
{
    static const TEnumNames<TRetireAccountRequestType> names{
        {rartRequired, u"rartRequired"_s, u"Required"_s},
        {rartRMDRequirements, u"rartRMDRequirements"_s, u"RMD Requirement"_s},
        {rartRestrictedNeed, u"rartRestrictedNeed"_s, u"Need with Limits"_s},
        {rartUnrestrictedNeed, u"rartUnrestrictedNeed"_s, u"Need without Limits"_s},
        {rartTransfer, u"rartTransfer"_s, u"Transfer"_s},
        {rartEOYRMD, u"rartEOYRMD"_s, u"EOY RMD"_s},
        {rartFinalDist, u"rartFinalDist"_s, u"Final Dist."_s},
        {rartGuaranteedAdj, u"rartGuaranteedAdj"_s, u"Guaranteed Dist."_s},
    };
    return names;
}

const TEnumNames<TSavingsDistStartMethods>& SavingsDistStartMethodsNames()
{
    static const TEnumNames<TSavingsDistStartMethods> names{
        {sdsmAtRetirement, u"sdsmAtRetirement"_s, u"At Retirement"_s},
        {sdsmDate, u"sdsmDate"_s, u"Start Date"_s},
        {sdsmOwnersAge, u"sdsmOwnersAge"_s, u"Owner's Age"_s},
        {sdsmYearsAfterRetirement, u"sdsmYearsAfterRetirement"_s, u"# Years After Retirement"_s},
        {sdsm59Half, u"sdsm59Half"_s, u"59½"_s},
    };
    return names;
}

const TEnumNames<TRetireAccountType>& RetireAccountTypeNames()
{
    static const TEnumNames<TRetireAccountType> names{
        {ratSS, u"ratSS"_s, u"ratSS"_s},
        {ratPension, u"ratPension"_s, u"ratPension"_s},
        {ratRolloverTSP, u"ratRolloverTSP"_s, u"ratRolloverTSP"_s},
        {ratTSPRoth, u"ratTSPRoth"_s, u"ratTSPRoth"_s},
        {ratFedSupp, u"ratFedSupp"_s, u"ratFedSupp"_s},
        {ratKnownIncome, u"ratKnownIncome"_s, u"ratKnownIncome"_s},
        {ratSavings, u"ratSavings"_s, u"ratSavings"_s},
        {ratCashInfusion, u"ratCashInfusion"_s, u"ratCashInfusion"_s},
        {ratSideFund, u"ratSideFund"_s, u"ratSideFund"_s},
    };
    return names;
}

const TEnumNames<TRetireLivingStatus>& RetireLivingStatusNames()
{
    static const TEnumNames<TRetireLivingStatus> names{
        {rlsBothAlive, u"rlsBothAlive"_s, u"Both Alive"_s},
        {rlsClientAlone, u"rlsClientAlone"_s, u"Client Alive"_s},
        {rlsSpouseAlone, u"rlsSpouseAlone"_s, u"Spouse Alive"_s},
    };
    return names;
}

const TEnumNames<TReitreActDepositType>& ReitreActDepositTypeNames()
{
    static const TEnumNames<TReitreActDepositType> names{
        {radtDeposit, u"radtExcessFunds"_s, u"radtExcessFunds"_s},
        {radtTaxTransfer, u"radtTransfer"_s, u"radtTransfer"_s},
    };
    return names;
}

const TEnumNames<TPreRetireRaiseMethod>& PreRetireRaiseMethodNames()
{
    static const TEnumNames<TPreRetireRaiseMethod> names{
        {prrmEveryYear, u"prrmEveryYear"_s, u"Every Year"_s},
        {prrmEveryOtherYear, u"prrmEveryOtherYear"_s, u"Every Other Year"_s},
        {prrmEveryThirdYear, u"prrmEveryThirdYear"_s, u"Every Third Year"_s},
        {prrmWaitUntilDate, u"prrmWaitUntilDate"_s, u"Wait Until Date"_s},
    };
    return names;
}

const TEnumNames<TRetireYOSMethod>& RetireYOSMethodNames()
{
    static const TEnumNames<TRetireYOSMethod> names{
        {rymDOE, u"rymDOE"_s, u"Date of Employment"_s},
        {rymDateYOS, u"rymDateYOS"_s, u"Years-of-Service Through Date"_s},
    };
    return names;
}

const TEnumNames<TInterestCredit>& InterestCreditNames()
{
    static const TEnumNames<TInterestCredit> names{
        {icEachDeposit, u"icEachDeposit"_s, u"icEachDeposit"_s},
        {icQuarterly, u"icQuarterly"_s, u"icQuarterly"_s},
        {icAnnually, u"icAnnually"_s, u"icAnnually"_s},
    };
    return names;
}

const TEnumNames<TDCERDepositTiming>& DCERDepositTimingNames()
{
    static const TEnumNames<TDCERDepositTiming> names{
        {dedtWithDeposit, u"dedtWithDeposit"_s, u"With Employee's Contrib."_s},
        {dedtLastContribOfQuarter, u"dedtLastContribOfQuarter"_s, u"Last Contrib. Quarter"_s},
        {dedtLastContribOfYear, u"dedtLastContribOfYear"_s, u"Last Contrib. of Year"_s},
    };
    return names;
}

const TEnumNames<TRetireActRMDSecureActDistStartMethod>& RetireActRMDSecureActDistStartMethodNames()
{
    static const TEnumNames<TRetireActRMDSecureActDistStartMethod> names{
        {rsasImmediate, u"rsasImmediate"_s, u"Immediately"_s},
        {rsasRetire, u"rsasRetire"_s, u"Retirement"_s},
        {rsasYearAfterRetire, u"rsasYearAfterRetire"_s, u"Year After Retirement"_s},
    };
    return names;
}

const TEnumNames<TRetireActRMDSecureActDistMethod>& RetireActRMDSecureActDistMethodNames()
{
    static const TEnumNames<TRetireActRMDSecureActDistMethod> names{
        {rsadDivide, u"rsadDivide"_s, u"Divide by Years"_s},
        {rsadEven, u"rsadEven"_s, u"Even Balance each Year"_s},
        {rsadCustom, u"rsadCustom"_s, u"Custom"_s},
    };
    return names;
}

const TEnumNames<TRetireIncomeTaxNeutralMethod>& RetireIncomeTaxNeutralMethodNames()
{
    static const TEnumNames<TRetireIncomeTaxNeutralMethod> names{
        {ritnmPercent, u"ritnmPercent"_s, u"ritnmPercent"_s},
        {ritnmDollar, u"ritnmDollar"_s, u"ritnmDollar"_s},
    };
    return names;
}

const TEnumNames<TRetireIncomeTaxType>& RetireIncomeTaxTypeNames()
{
    static const TEnumNames<TRetireIncomeTaxType> names{
        {rittPreTax, u"rittPreTax"_s, u"rittPreTax"_s},
        {rittAfterTax, u"rittAfterTax"_s, u"rittAfterTax"_s},
    };
    return names;
}

const TEnumNames<TRetirePercentIncomeMethod>& RetirePercentIncomeMethodNames()
{
    static const TEnumNames<TRetirePercentIncomeMethod> names{
        {rpimPercent, u"rpimPercent"_s, u"Percent of Income"_s},
        {rpimModel, u"rpimModel"_s, u"Predefined Model"_s},
        {rpimCustom, u"rpimCustom"_s, u"Custom Model"_s},
    };
    return names;
}

const TEnumNames<TRetireIncomeEvent>& RetireIncomeEventNames()
{
    static const TEnumNames<TRetireIncomeEvent> names{
        {rieFirstRetire, u"rieFirstRetire"_s, u"First Retirement"_s},
        {rieYearsAfterFirstRetire, u"rieYearsAfterFirstRetire"_s, u"Years After First Retirement"_s},
        {rieBothRetired, u"rieBothRetired"_s, u"Both Retired"_s},
        {rieYearsAfterBothRetired, u"rieYearsAfterBothRetired"_s, u"Years After Both Retired"_s},
        {rieClientAge, u"rieClientAge"_s, u"Client's Age"_s},
        {rieFirstDeceased, u"rieFirstDeceased"_s, u"First Deceased"_s},
    };
    return names;
}

void GetRestrictDistDateRange(Word aRetireYear, TDateTime& aMinDate, TDateTime& aMaxDate)
{
    aMinDate = Date();
    aMaxDate = EncodeDate(aRetireYear + 50, 12, 31);
}

int GetAnnualIncMethodCount(const TSavingsActDepIncMethodSet& aIncMethodSet)
{
    int count = 0;
    for (const TEnumName& method : SavingsActDepIncMethodNames())
        count += aIncMethodSet.Contains(static_cast<TSavingsActDepIncMethod>(method.Ordinal)) ? 1 : 0;
    return count;
}

TSavingsActDepIncMethod GetAnnualIncMethodFromSet(const TSavingsActDepIncMethodSet& aIncMethodSet)
{
    for (const TEnumName& method : SavingsActDepIncMethodNames())
        if (aIncMethodSet.Contains(static_cast<TSavingsActDepIncMethod>(method.Ordinal)))
            return static_cast<TSavingsActDepIncMethod>(method.Ordinal);
    return sadimNone;
}

TSavingsActDepIncMethodSet GetAnnualIncMethodsFromID(int aID)
{
    if (!SavingsActDepIncMethodNames().Contains(aID))
        return {sadimNone};
    return {static_cast<TSavingsActDepIncMethod>(aID)};
}
