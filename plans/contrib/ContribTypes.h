#pragma once
// The vocabulary of the contribution models of a plan: how an employee's
// contribution is figured, the kinds of employer contribution, their tier
// keys, dollar-contribution paychecks, profit sharing and what the agent may
// edit. Plan files and the client database store the ordinals; the name
// tables give the identifiers scripts use and the texts the pickers show.
#include "core/types/Currency.h"
#include "core/types/Fields.h"
#include "core/types/Set.h"

// How an employee contribution of a plan is figured.
enum TDBPreTaxContribMethod
{
    ptmNone = 0,
    ptmPercent = 1,
    ptmTierredIncome = 2,
    ptmEmploymentAge = 3,
    ptmEmploymentYOS = 4,
    ptmEmploymentDate = 5,
    ptmTieredYOSIncome = 6,
    ptmContribAge = 7,
    ptmDollar = 8
};
const TEnumNames<TDBPreTaxContribMethod>& DBPreTaxContribMethodNames();

// The kinds of employer contribution a plan may make.
enum TERContribType
{
    ectERMatching = 0,
    ectPercentOfSalary = 1,
    ectProfitSharing = 2,
    ectDollar = 3,
    ectConditionalContrib = 4,
    ectTieredMatching = 5,
    ectAggMatch = 6
};
const TEnumNames<TERContribType>& ERContribTypeNames();

// What the tiers of an employer contribution are keyed on.
enum TEmployerTierMethod
{
    etmNone = 0,
    etmSalary = 1,
    etmAge = 2,
    etmYOS = 3,
    etmPercentMatching = 4,
    etmYOSPercentMatching = 5
};
const TEnumNames<TEmployerTierMethod>& EmployerTierMethodNames();

// How an employer shares profits.
enum TEmployerProfitSharingMethod
{
    epsmNone = 0,
    epsmFlatRate = 1,
    epsmEmployeeClass = 2
};
const TEnumNames<TEmployerProfitSharingMethod>& EmployerProfitSharingMethodNames();

// Which paychecks carry an employer dollar contribution.
enum TEmployerDollarContribFreq
{
    edcfNone = 0,
    edcfAllChecks = 1,
    edcfLastOfMonth = 2,
    edcfLastOfQuarter = 3,
    edcfLastOfYear = 4
};
const TEnumNames<TEmployerDollarContribFreq>& EmployerDollarContribFreqNames();

// How profit sharing is integrated with Social Security.
enum TDCERProfitSharingSSIMethod
{
    depsssimNone = 0,
    depsssimDouble = 1,
    depsssimCustom = 2
};
const TEnumNames<TDCERProfitSharingSSIMethod>& DCERProfitSharingSSIMethodNames();

// Which employer contribution methods the agent may edit.
enum TDCEREditableMethods
{
    eecmBoth = 0,
    eecmPercentOnly = 1,
    eecmMatchingOnly = 2
};
const TEnumNames<TDCEREditableMethods>& DCEREditableMethodsNames();

// The limit calculations of a tax-sheltered annuity's maximum contribution.
enum TMaxContribCalcMethod
{
    mccExclusionAllowance = 0,
    mccFour02g = 1,
    mccFour15c = 2,
    mccBasicLimit = 3,
    mccOptionA = 4,
    mccOptionB = 5,
    mccOptionC = 6,
    mccOther = 7,
    mccAfterCalcERContrib = 8
};
const TEnumNames<TMaxContribCalcMethod>& MaxContribCalcMethodNames();

// The employer contribution of a SIMPLE IRA.
enum TSimpleIRAEmployerContribMethod
{
    ecm3PercentMatch = 0,
    ecm2PercentFlat = 1
};
const TEnumNames<TSimpleIRAEmployerContribMethod>& SimpleIRAEmployerContribMethodNames();

// How an ESOP participant diversifies.
enum TESOPDiversifyOption
{
    edo5Years = 0,
    edoFullBalance = 1,
    edoFromESOP = 2
};
const TEnumNames<TESOPDiversifyOption>& ESOPDiversifyOptionNames();

using TERContribTypeSet = TSet<TERContribType, 8>;

// The caption of a column of the employer tier editor for aMethod (columns
// count from 0); empty for etmNone and for a column the method does not
// have. Only etmYOSPercentMatching has a third column.
QString EmployerTierColumnCaption(TEmployerTierMethod aMethod, int aColumn);
// How many columns the employer tier editor shows for aMethod.
int EmployerTierColumnCount(TEmployerTierMethod aMethod);

// The text of an employee's elective contribution by its method (a
// TRetireActDepMethod ordinal): the percent (up to four decimals), the
// dollars, "Maximum", or "N/A" for any other value.
QString ElectiveContribText(int aMethod, double aPercent, Currency aDollar);
