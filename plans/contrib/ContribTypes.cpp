/*
 * Turns the contribution enums into text, and answers what the employer tier editor shows for a
 * tier method. Each table function builds one table on its first call and hands out a reference to
 * that same table from then on. The column functions work as a pair: EmployerTierColumnCount
 * decides how many columns a method has, and EmployerTierColumnCaption checks against that count
 * before it picks a caption. ElectiveContribText formats one amount according to its method. Apart
 * from the tables, nothing here keeps state between calls.
 */
#include "plans/contrib/ContribTypes.h"

#include "core/NumberRoutines.h"
#include "core/PensionTypes.h"

using namespace Qt::Literals::StringLiterals;

const TEnumNames<TDBPreTaxContribMethod>& DBPreTaxContribMethodNames()
{
    // A function-local static is built once, on first use, even when threads race to it, and lives
    // until the program ends. Callers may therefore keep the returned reference, and static
    // objects elsewhere can use the table while they are being constructed. The other tables
    // follow the same pattern.
    static const TEnumNames<TDBPreTaxContribMethod> names{
        {ptmNone, u"ptmNone"_s, u"None"_s},
        {ptmPercent, u"ptmPercent"_s, u"Percentage of Income"_s},
        {ptmTierredIncome, u"ptmTierredIncome"_s, u"Tiered: Percentage of Income"_s},
        {ptmEmploymentAge, u"ptmEmploymentAge"_s, u"Tiered: Age at Employment"_s},
        {ptmEmploymentYOS, u"ptmEmploymentYOS"_s, u"Employment YOS"_s},
        {ptmEmploymentDate, u"ptmEmploymentDate"_s, u"Date of Initial Employment"_s},
        {ptmTieredYOSIncome, u"ptmTieredYOSIncome"_s, u"Tiered: YOS & Income"_s},
        {ptmContribAge, u"ptmContribAge"_s, u"Contribution Age"_s},
        {ptmDollar, u"ptmDollar"_s, u"Dollar Value"_s},
    };
    return names;
}

const TEnumNames<TERContribType>& ERContribTypeNames()
{
    // The display text repeats the identifier here, so anything that shows this table's text shows
    // the raw enum name.
    static const TEnumNames<TERContribType> names{
        {ectERMatching, u"ectERMatching"_s, u"ectERMatching"_s},
        {ectPercentOfSalary, u"ectPercentOfSalary"_s, u"ectPercentOfSalary"_s},
        {ectProfitSharing, u"ectProfitSharing"_s, u"ectProfitSharing"_s},
        {ectDollar, u"ectDollar"_s, u"ectDollar"_s},
        {ectConditionalContrib, u"ectConditionalContrib"_s, u"ectConditionalContrib"_s},
        {ectTieredMatching, u"ectTieredMatching"_s, u"ectTieredMatching"_s},
        {ectAggMatch, u"ectAggMatch"_s, u"ectAggMatch"_s},
    };
    return names;
}

const TEnumNames<TEmployerTierMethod>& EmployerTierMethodNames()
{
    // TDCERContrib::CalcPaycheckContrib also looks up a text here for its exception message, with
    // etmNone or a value outside the enum, so the lookup is not limited to values a user picked.
    static const TEnumNames<TEmployerTierMethod> names{
        {etmNone, u"etmNone"_s, u"None"_s},
        {etmSalary, u"etmSalary"_s, u"Salary (annual)"_s},
        {etmAge, u"etmAge"_s, u"Age"_s},
        {etmYOS, u"etmYOS"_s, u"Years of Service"_s},
        {etmPercentMatching, u"etmPercentMatching"_s, u"Tiered Matching"_s},
        {etmYOSPercentMatching, u"etmYOSPercentMatching"_s, u"Years of Service Percent Matching"_s},
    };
    return names;
}

const TEnumNames<TEmployerProfitSharingMethod>& EmployerProfitSharingMethodNames()
{
    static const TEnumNames<TEmployerProfitSharingMethod> names{
        {epsmNone, u"epsmNone"_s, u"None"_s},
        {epsmFlatRate, u"epsmFlatRate"_s, u"Flat Rate"_s},
        {epsmEmployeeClass, u"epsmEmployeeClass"_s, u"Employee Class"_s},
    };
    return names;
}

const TEnumNames<TEmployerDollarContribFreq>& EmployerDollarContribFreqNames()
{
    // edcfNone doubles as the off state: TDCERContrib::SetDollarContribFreq clears its dollar
    // contribution flag for that value and sets it for the others.
    static const TEnumNames<TEmployerDollarContribFreq> names{
        {edcfNone, u"edcfNone"_s, u"None"_s},
        {edcfAllChecks, u"edcfAllChecks"_s, u"All Paychecks"_s},
        {edcfLastOfMonth, u"edcfLastOfMonth"_s, u"Last Check of Month"_s},
        {edcfLastOfQuarter, u"edcfLastOfQuarter"_s, u"Last Check of Quarter"_s},
        {edcfLastOfYear, u"edcfLastOfYear"_s, u"Last Check for Year"_s},
    };
    return names;
}

const TEnumNames<TDCERProfitSharingSSIMethod>& DCERProfitSharingSSIMethodNames()
{
    static const TEnumNames<TDCERProfitSharingSSIMethod> names{
        {depsssimNone, u"depsssimNone"_s, u"None"_s},
        {depsssimDouble, u"depsssimDouble"_s, u"Double (up to 5.7%)"_s},
        {depsssimCustom, u"depsssimCustom"_s, u"Custom"_s},
    };
    return names;
}

const TEnumNames<TDCEREditableMethods>& DCEREditableMethodsNames()
{
    static const TEnumNames<TDCEREditableMethods> names{
        {eecmBoth, u"eecmBoth"_s, u"Percent and Matching"_s},
        {eecmPercentOnly, u"eecmPercentOnly"_s, u"Percent Only"_s},
        {eecmMatchingOnly, u"eecmMatchingOnly"_s, u"Matching Only"_s},
    };
    return names;
}

const TEnumNames<TMaxContribCalcMethod>& MaxContribCalcMethodNames()
{
    static const TEnumNames<TMaxContribCalcMethod> names{
        {mccExclusionAllowance, u"mccExclusionAllowance"_s, u"mccExclusionAllowance"_s},
        {mccFour02g, u"mccFour02g"_s, u"mccFour02g"_s},
        {mccFour15c, u"mccFour15c"_s, u"mccFour15c"_s},
        {mccBasicLimit, u"mccBasicLimit"_s, u"mccBasicLimit"_s},
        {mccOptionA, u"mccOptionA"_s, u"mccOptionA"_s},
        {mccOptionB, u"mccOptionB"_s, u"mccOptionB"_s},
        {mccOptionC, u"mccOptionC"_s, u"mccOptionC"_s},
        {mccOther, u"mccOther"_s, u"mccOther"_s},
        {mccAfterCalcERContrib, u"mccAfterCalcERContrib"_s, u"mccAfterCalcERContrib"_s},
    };
    return names;
}

const TEnumNames<TSimpleIRAEmployerContribMethod>& SimpleIRAEmployerContribMethodNames()
{
    static const TEnumNames<TSimpleIRAEmployerContribMethod> names{
        {ecm3PercentMatch, u"ecm3PercentMatch"_s, u"ecm3PercentMatch"_s},
        {ecm2PercentFlat, u"ecm2PercentFlat"_s, u"ecm2PercentFlat"_s},
    };
    return names;
}

const TEnumNames<TESOPDiversifyOption>& ESOPDiversifyOptionNames()
{
    static const TEnumNames<TESOPDiversifyOption> names{
        {edo5Years, u"edo5Years"_s, u"edo5Years"_s},
        {edoFullBalance, u"edoFullBalance"_s, u"edoFullBalance"_s},
        {edoFromESOP, u"edoFromESOP"_s, u"edoFromESOP"_s},
    };
    return names;
}

int EmployerTierColumnCount(TEmployerTierMethod aMethod)
{
    // The three-column method needs a years-of-service bound, a match rate and a salary cap for a
    // tier; the others need a bound and a rate. A method added to the enum falls to the default
    // and gets no columns until it has a case here.
    switch (aMethod)
    {
    case etmSalary:
    case etmAge:
    case etmYOS:
    case etmPercentMatching: return 2;
    case etmYOSPercentMatching: return 3;
    default: return 0;
    }
}

QString EmployerTierColumnCaption(TEmployerTierMethod aMethod, int aColumn)
{
    // Rejects a negative column and one past the method's count. Because etmNone counts 0 columns,
    // it always leaves here, and the code below can rely on a real method and a column from 0 to
    // 2.
    if (aColumn < 0 || aColumn >= EmployerTierColumnCount(aMethod))
        return {};
    // No method test is needed: column 2 passes the check above only when the count is 3, which
    // means etmYOSPercentMatching.
    if (aColumn == 2)
        return u"Maximum Percent of Salary"_s;
    const bool matching = aMethod == etmPercentMatching || aMethod == etmYOSPercentMatching;
    if (aColumn == 1)
        return matching ? u"Percent Matching"_s : u"Percent of Income"_s;
    // Column 0 is what remains, the value the tiers are keyed on. The default is reached by the
    // two years-of-service methods alone, so a new method with columns needs its own case or it
    // will be captioned as years of service.
    switch (aMethod)
    {
    case etmSalary: return u"Salary Range"_s;
    case etmAge: return u"Age"_s;
    case etmPercentMatching: return u"Employee Contribution"_s;
    default:   // etmYOS, etmYOSPercentMatching
        return u"Years of Service"_s;
    }
}

QString ElectiveContribText(int aMethod, double aPercent, Currency aDollar)
{
    // The method alone decides which amount is read: aPercent is ignored for a dollar method,
    // aDollar for a percent method, and both for the maximum. The percent is passed on as it
    // stands, without scaling.
    switch (aMethod)
    {
    case radmPercentOfPay: return FormatTrimmedPercent(aPercent, 4);
    case radmDollar: return FormatTrimmedDollar(aDollar.ToDouble());
    case radmMaximum: return QStringLiteral("Maximum");
    default: return QStringLiteral("N/A");
    }
}
