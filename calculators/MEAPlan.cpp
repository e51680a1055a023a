/*
 * Turns the client's retirement plan into the yearly amounts the contribution worksheets need, and
 * words the employee part for display. The employee contribution is figured first and the
 * employer's second, each in its own try block, so a failure in one leaves the other's result
 * standing. The derived age and years of service are read once before either block, and the
 * results travel in one TMEAPlanAmounts whose amounts start at zero.
 */
#include "calculators/MEAPlan.h"

#include "calculators/MEAInput.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/RetireFundTypes.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/EEContrib.h"
#include "plans/model/PensionPlan.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool Is403bFund(TDCFundType aType) { return aType == dcft403b || aType == dcftTSA || aType == dcft403b7; }

}   // namespace

QString MEAPlanContributionText(bool aHasPlan, const TMEAPlanAmounts& aAmounts)
{
    if (!aHasPlan)
        return u"Pension Plan is Undefined."_s;
    if (aAmounts.EEPreTaxDollars <= Currency())
        return QString();
    // A percent of 0 drops the phrase altogether; the trailing space belongs to the percent text,
    // so the sentence has no double gap without it.
    const QString percent = aAmounts.EEPreTaxPercent > 0
                                ? FormatTrimmedPercent(aAmounts.EEPreTaxPercent, 4) + u" of income "_s
                                : QString();
    return u"Employee: %1 pre-tax contributions %2totaling %3 this year."_s.arg(
        aAmounts.Mandatory ? u"Mandatory"_s : u"Voluntary"_s, percent,
        FormatTrimmedDollar(aAmounts.EEPreTaxDollars.ToDouble()));
}

TMEAPlanAmounts MEAPlanAmounts(const TPensionAccount* aAct, TMEAInputClass& aInput, TDateTime aToday)
{
    TMEAPlanAmounts out;
    const TPensionPlan* plan = aAct ? aAct->Plan() : nullptr;
    if (!plan)
        return out;
    const TEEContrib& ee = plan->EEContrib();
    out.Mandatory = ee.Mandatory();
    const TDateTime endDate = EncodeDate(aInput.MEAYear(), 12, 31);
    const TDateTime doe = aInput.DOE();
    const double doeAge = aInput.EmploymentAge();
    const double yos = aInput.EndOfYearYOS();
    const double age = aInput.CurrAge();
    const Currency comp = aInput.AnnualGrossComp();
    try
    {
        // The percent is taken on pay alone, while the dollars below are figured on pay plus the
        // benefit package, so percent times pay need not equal the dollars.
        out.EEPreTaxPercent = ee.PreTaxPercentContrib(comp, comp, doe, doeAge, endDate, age, yos);
        out.EEPreTaxDollars =
            ee.PreTaxDollarContrib(Currency(), comp + aInput.BenePkgValue(), doe, doeAge, endDate, age, yos);
        if (out.Mandatory)
            out.MandatoryRetireContrib = out.EEPreTaxDollars;
    }
    catch (const Exception& e)
    {
        out.Notes << u"The plan's employee contribution cannot be figured here (%1); it is taken as $0."_s.arg(
            e.Message());
        // The percent may already be set when the dollar call throws, so the three amounts are
        // cleared together; Mandatory keeps its value.
        out.EEPreTaxDollars = Currency();
        out.EEPreTaxPercent = 0;
        out.MandatoryRetireContrib = Currency();
    }

    const auto* dc = dynamic_cast<const TDCPlan*>(plan);
    // Leaving here still returns the employee amounts figured above.
    if (!dc || !Is403bFund(dc->ContribPlanType()))
        return out;
    // The employer rule sees the year as one paycheck on today's date, so
    // that a percent of pay or a match is a year's amount.
    TAccumDate record;
    record.Date = aToday;
    record.NextDate = aToday;
    record.Year = static_cast<Word>(aInput.MEAYear());
    record.Salary = comp;
    record.YTDSalary = comp;
    record.YOS = yos;
    record.Age = age;
    Currency ee403b;
    try
    {
        ee403b = ee.PreTaxDollarContrib(Currency(), comp, doe, doeAge, endDate, Years360Between(doe, endDate), yos);
        out.ERPlanContrib403b = dc->ERContrib().CalcPaycheckContrib(
            record, TAnnualSalaryLimit::GetSalaryLimitForYear(aInput.MEAYear(), 1.0), Currency(), ee403b);
    }
    catch (const Exception& e)
    {
        out.Notes << u"The plan's employer contribution cannot be figured here (%1); it is taken as $0."_s.arg(
            e.Message());
        // Clears just the employer amount; the employee figures from the first block stay.
        out.ERPlanContrib403b = Currency();
    }
    return out;
}
