#include "socialsecurity/SocialSecurityTypes.h"

#include "core/types/Fields.h"

using namespace Qt::Literals::StringLiterals;

const TEnumNames<TSSBenefitMethod>& SSBenefitMethodNames()
{
    static const TEnumNames<TSSBenefitMethod> names{
        {ssbmProjectedValue, u"ssbmProjectedValue"_s, u"Projected Benefit"_s},
        {ssbmHistoricalIncome, u"ssbmHistoricalIncome"_s, u"Historical Income"_s},
        {ssbmMonthlyIncome, u"ssbmMonthlyIncome"_s, u"Currently Receiving Benefits"_s},
        {ssbmNone, u"ssbmNone"_s, u"No Benefit"_s},
    };
    return names;
}

const TEnumNames<TSSCOLAMethod>& SSCOLAMethodNames()
{
    static const TEnumNames<TSSCOLAMethod> names{
        {ssim10YearAvg, u"ssim10YearAvg"_s, u"10 Year Average"_s},
        {ssim20YearAvg, u"ssim20YearAvg"_s, u"20 Year Average"_s},
        {ssim30YearAvg, u"ssim30YearAvg"_s, u"30 Year Average"_s},
        {ssimZero, u"ssimZero"_s, u"No Inflation"_s},
        {ssimCustom, u"ssimCustom"_s, u"Custom"_s},
    };
    return names;
}

const TEnumNames<TSSCompareIncomeMethod>& SSCompareIncomeMethodNames()
{
    static const TEnumNames<TSSCompareIncomeMethod> names{
        {sscaNone, u"sscaNone"_s, u"Highest Lifetime Income"_s},
        {sscaTimeValueMoney, u"sscaTimeValueMoney"_s, u"Highest Present Value"_s},
        {sscaLumpSumInvestment, u"sscaLumpSumInvestment"_s, u"Highest Lump-Sum Investment"_s},
    };
    return names;
}

const TEnumNames<TScenarioFrequency>& ScenarioFrequencyNames()
{
    static const TEnumNames<TScenarioFrequency> names{
        {sfQuick, u"sfQuick"_s, u"Smart Select"_s},      {sfMonthly, u"sfMonthly"_s, u"Monthly"_s},
        {sfQuarterly, u"sfQuarterly"_s, u"Quarterly"_s}, {sfSemiannual, u"sfSemiannual"_s, u"Semiannually"_s},
        {sfAnnual, u"sfAnnual"_s, u"Annually"_s},
    };
    return names;
}

const TEnumNames<TSSLeftAxisType>& SSLeftAxisTypeNames()
{
    static const TEnumNames<TSSLeftAxisType> names{
        {sslatAverage, u"sslatAverage"_s, u"Average Monthly Income"_s},
        {sslatAnnual, u"sslatAnnual"_s, u"Annual Income"_s},
    };
    return names;
}

const TEnumNames<TSocialSecurityStartMethod>& SocialSecurityStartMethodNames()
{
    static const TEnumNames<TSocialSecurityStartMethod> names{
        {sssmNone, u"sssmNone"_s, u"Do Not Calculate"_s},
        {sssmRetireAge, u"sssmRetireAge"_s, u"Retirement or 62 (Latter of)"_s},
        {sssmNoPenalty, u"sssmNoPenalty"_s, u"Age No Penalty Occurs"_s},
        {sssmManualAge, u"sssmManualAge"_s, u"Specified Age"_s},
        {sssmScenario, u"sssmScenario"_s, u"Social Security Models"_s},
    };
    return names;
}

const TEnumNames<TSocialSecurityValueMethod>& SocialSecurityValueMethodNames()
{
    static const TEnumNames<TSocialSecurityValueMethod> names{
        {ssvmCalculate, u"ssvmCalculate"_s, u"Calculate"_s},
        {ssvmManualRetirement, u"ssvmManualRetirement"_s, u"Enter Value at Retirement"_s},
        {ssvmManualToday, u"ssvmManualToday"_s, u"Enter in Today's Value"_s},
    };
    return names;
}

const TEnumNames<TSSPaymentDayOfMonth>& SSPaymentDayOfMonthNames()
{
    static const TEnumNames<TSSPaymentDayOfMonth> names{
        {ssdom2ndWed, u"ssdom2ndWed"_s, u"ssdom2ndWed"_s},
        {ssdom3rdWed, u"ssdom3rdWed"_s, u"ssdom3rdWed"_s},
        {ssdom4thWed, u"ssdom4thWed"_s, u"ssdom4thWed"_s},
    };
    return names;
}

const TEnumNames<TSSActionType>& SSActionTypeNames()
{
    static const TEnumNames<TSSActionType> names{
        {ssaFile, u"ssaFile"_s, u"ssaFile"_s},
        {ssaSpousal, u"ssaSpousal"_s, u"ssaSpousal"_s},
        {ssaFileSuspend, u"ssaFileSuspend"_s, u"ssaFileSuspend"_s},
        {ssaRestrictedApplication, u"ssaRestrictedApplication"_s, u"ssaRestrictedApplication"_s},
        {ssaSpousalReset, u"ssaSpousalReset"_s, u"ssaSpousalReset"_s},
        {ssaSurvivor, u"ssaSurvivor"_s, u"ssaSurvivor"_s},
        {ssaEarnedIncomeFRAAdj, u"ssaEarnedIncomeFRAAdj"_s, u"ssaEarnedIncomeFRAAdj"_s},
        {ssaEarnedIncomeOverwithheld, u"ssaEarnedIncomeOverwithheld"_s, u"ssaEarnedIncomeOverwithheld"_s},
        {ssaEaringIncomePIAAdj, u"ssaEaringIncomePIAAdj"_s, u"ssaEaringIncomePIAAdj"_s},
        {ssaCurrBenefits, u"ssaCurrBenefits"_s, u"ssaCurrBenefits"_s},
        {ssaEarnedIncomePIASpousalAdj, u"ssaEarnedIncomePIASpousalAdj"_s, u"ssaEarnedIncomePIASpousalAdj"_s},
        {ssaNote, u"ssaNote"_s, u"ssaNote"_s},
    };
    return names;
}

const TEnumNames<TSSDescriptionType>& SSDescriptionTypeNames()
{
    static const TEnumNames<TSSDescriptionType> names{
        {ssdtCSSeparate, u"ssdtCSSeparate"_s, u"ssdtCSSeparate"_s},
        {ssdtCSTogether, u"ssdtCSTogether"_s, u"ssdtCSTogether"_s},
        {ssdtShort, u"ssdtShort"_s, u"ssdtShort"_s},
    };
    return names;
}

const TEnumNames<TCalculatingState>& CalculatingStateNames()
{
    static const TEnumNames<TCalculatingState> names{
        {csIdle, u"csIdle"_s, u"csIdle"_s},
        {csGenerating, u"csGenerating"_s, u"csGenerating"_s},
        {csCalculating, u"csCalculating"_s, u"csCalculating"_s},
        {csNoCalculations, u"csNoCalculations"_s, u"csNoCalculations"_s},
    };
    return names;
}

const TEnumNames<TBottomAxisType>& BottomAxisTypeNames()
{
    static const TEnumNames<TBottomAxisType> names{
        {batAges, u"batAges"_s, u"batAges"_s},
        {batCalendarYear, u"batCalendarYear"_s, u"batCalendarYear"_s},
    };
    return names;
}

int ScenarioFrequencyMonths(TScenarioFrequency aFrequency)
{
    switch (aFrequency)
    {
    case sfMonthly: return 1;
    case sfQuarterly: return 3;
    case sfSemiannual: return 6;
    case sfAnnual: return 12;
    case sfQuick: break;
    }
    return 0;
}

const QStringList& SSAgeAxisTexts()
{
    static const QStringList texts{u"None"_s, u"Client Age"_s, u"Spouse Age"_s};
    return texts;
}

const QStringList& SSWEPYearsTexts()
{
    static const QStringList texts = [] {
        QStringList t{u"20 or less"_s};
        for (int y = 21; y <= 29; ++y)
            t << QString::number(y);
        t << u"30 or more"_s;
        return t;
    }();
    return texts;
}

const QStringList& SSIncomeYearsTexts()
{
    static const QStringList texts = [] {
        QStringList t;
        for (int y = 10; y <= 34; ++y)
            t << QString::number(y);
        t << u"35 or more"_s;
        return t;
    }();
    return texts;
}

QString SSPersonWord(TClientSpouse aCS)
{
    return aCS == csSpouse ? u"Spouse"_s : u"Client"_s;
}
