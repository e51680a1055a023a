// The paycheck calculation: from the inputs of a TPaycheck to its results,
// in the order the steps depend on each other (summer-pay set-aside,
// section 125, FICA and Medicare, plan contributions, pension, taxable pay,
// federal, state and local withholding, employer contributions, take-home
// pay), and the maximum allowable contribution.
#include "core/DateRoutines.h"
#include "paycheck/PaycheckHelpers.h"
#include "core/NumberRoutines.h"
#include "core/types/DateTime.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/rules/CentRounding.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckLocalTaxes.h"
#include "paycheck/PaycheckPrompts.h"
#include "paycheck/TaxTables.h"
#include "paycheck/TaxedPaycheck.h"
#include "paycheck/W4Worksheet.h"
#include "plans/PensionPlanLookup.h"
#include "plans/PromptCustomDefine.h"
#include "plans/PromptCustomValues.h"
#include "plans/contrib/EEContrib.h"
#include "plans/model/PensionPlan.h"
#include "platform/trace/Trace.h"
#include "socialsecurity/SSYearlyValues.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The cost-of-living growth the salary limit assumes past its table.
constexpr double SalaryLimitCOLA = 3.0;
// A calculation that had to read a value before its own step computed it
// runs again from the values the last pass reached; a few passes settle
// every case where those values depend on each other.
constexpr int MaxPasses = 4;

// aBase x aPercent / 100 to the cent, half to even.
// aDollars x 100 / aPay to 4 decimals; 0 when there is no pay.
double PercentOfPay(Currency aDollars, Currency aPay)
{
    // Negative pay is caught here along with zero, so the division below has a positive divisor
    // and a percent keeps the sign of the dollars.
    if (aPay <= Currency())
        return 0;
    // For example, 250.00 of a pay of 3,000.00 gives 8.3333.
    return RoundTo4(aDollars.ToExtended() * 100.0L / aPay.ToExtended());
}

// A flat percent of taxable pay in place of a withholding table.
void FlatPercent(Currency aTaxable, double aPercent, Currency& aTax, double& aBracket, bool& aPercentNotations)
{
    // The percent is reported as the bracket too, since there is no table to supply one. The flag
    // records that the figure came from a percent; the table branches of FedTax and StateTax set
    // it back to false.
    aTax = PercentOf(aTaxable, aPercent);
    aBracket = aPercent;
    aPercentNotations = true;
}

// The Additional Medicare Tax an employer withholds (IRC 3102(f), from
// 2013): 0.9 % of the wages it pays an employee above $200,000 in a calendar
// year, whatever the employee's filing status (IRS Publication 15, section
// 9). The threshold is not indexed.
constexpr int AdditionalMedicareFirstYear = 2013;
// In percent, as PercentOf expects it, so 0.9 and not 0.009.
constexpr double AdditionalMedicareRate = 0.9;
const Currency AdditionalMedicareThreshold(200000);

// The part of aWages (one check's) that lies below aCeiling when aBefore
// was paid earlier in the year; a check of no pay (or less) is left as it is.
Currency PartBelow(Currency aWages, Currency aBefore, Currency aCeiling)
{
    if (aWages <= Currency())
        return aWages;
    // MaxZero matters once the ceiling has been passed: without it the difference would turn
    // negative and so would the tax. With a ceiling of 100,000, 97,000 paid before and a check of
    // 5,000, 3,000 is left to tax; with 100,000 or more paid before, 0.
    return std::min(aWages, MaxZero(aCeiling - aBefore));
}

// The part of aWages above aThreshold when aBefore was paid earlier.
Currency PartAbove(Currency aWages, Currency aBefore, Currency aThreshold)
{
    // Unlike PartBelow, a negative check yields 0 here, so it gives back none of the additional
    // tax.
    if (aWages <= Currency())
        return {};
    // The excess for the year is capped at this check's wages, because earlier checks have carried
    // their own part. With a threshold of 200,000, 198,000 before and a check of 5,000 give 3,000;
    // 210,000 before gives an excess of 15,000, capped to 5,000.
    return std::min(aWages, MaxZero(aBefore + aWages - aThreshold));
}

}   // namespace

// One run of the calculation over one paycheck.
class TPaycheckCalc
{
public:
    // The employer may be null. Steps that need one test Er first, or rely on a caller that did.
    explicit TPaycheckCalc(TPaycheck& aPaycheck) : P(aPaycheck), Er(aPaycheck.FEmployer) {}

    void Run();

private:
    // The values a pass may read before its own step writes them.
    struct TBorrowed
    {
        // Run compares these four before and after a pass to see whether it has settled. A step
        // that starts to read another value ahead of its computation needs that value added here,
        // and must set FBorrowedRead.
        Currency TSA, Four57, Pension, TotalTax;
        bool operator==(const TBorrowed&) const = default;
    };
    TBorrowed Borrowed() const
    {
        return {P.FTSADollarCalc, P.FFour57DollarCalc, P.FPensionDollarCalc, P.FTotalTaxCalc};
    }

    void ClearResults();
    void Pass();
    // One check's state taxable pay, as the state step found it: the base of
    // a flat percent, or the table's taxable income shared over the checks;
    // 0 while state taxes are hidden.
    Currency FStateTaxable;
    // Pass offers the set-aside five stages, 0 to 4, between the other steps. The rules decide
    // which one takes it, and at most one does in a pass.
    void SummerPay(int aStage);
    void Sec125FICAMedicare();
    // The Social Security and Medicare wages paid in the year before this
    // check, aCheckWages being this check's (see TPaycheck::YTDValues).
    Currency FICAWagesBefore(Currency aCheckWages) const;
    void Retirement();
    void PreTaxFromInputs(TERRetirePlanType aWhichPlan);
    void RothFromInputs(TERRetirePlanType aWhichPlan);
    void AlwaysMaxTSA();
    void Pension();
    // Section 125, the 403(b), the other pre-tax deduction, the pension and
    // the 457, each when shown and on this check.
    Currency PreTaxDeductions();
    void NetTaxable();
    void FedTax();
    void StateTax();
    void LocalTaxes();
    Currency RothMatch(TERRetirePlanType aWhichPlan, bool aRothShown);
    Currency EmployerContrib(TERRetirePlanType aWhichPlan, bool aRothShown);
    void TakeHomePay();

    // Ages and service as the plan's employee model asks for them.
    double AgeToday() const { return Years360Between(FToday, P.FDOB); }
    double AgeAtEmployment() const { return Years360Between(P.FDOE, P.FDOB); }
    double YOS() const { return YOSYears360Between(P.FDOE, FToday); }
    // The plan's required pre-tax contribution of aPay (percent or dollars).
    double RequiredPercent(const TEEContrib& aModel, Currency aPay) const;
    Currency RequiredDollars(const TEEContrib& aModel, Currency aPay) const;

    TPaycheck& P;
    TEmployer* Er;
    // The day of the check, without a time of day. Ages, service and yearly limits in this class
    // are measured at it, not at the day the program runs.
    TDateTime FToday = 0;
    Currency FSalaryLimit;
    // True only with an employer that does not hide summer pay and a paycheck on which it is
    // active.
    bool FSummerActive = false;
    // Points into the employer or the paycheck and is not owned here. It may be null, but
    // FSummerDone is set only after SummerPay has checked it, so code that tests FSummerDone first
    // may follow the pointer.
    const TSummerPay* FRules = nullptr;
    // Set by a step that used a value left over from the previous pass. While it stays false, one
    // pass is enough.
    bool FBorrowedRead = false;
};

// The guard is needed because a pass can come back to its own paycheck: AlwaysMaxTSA calls
// GetMACDollars, which begins with Recalc. A nested call returns at once, and the caller goes on
// with the values reached so far.
void TPaycheck::Calculate()
{
    if (FCalculating)
        return;
    TPaycheckCalc(*this).Run();
}

// Sets up what stays the same for the whole run (day, salary limit, summer rules), clears the
// results and then repeats Pass until the values read early agree with the values computed.
void TPaycheckCalc::Run()
{
    TTraceMethod trace(QStringLiteral("Calculate"));
    const auto today = P.HoldToday();
    P.FCalculating = true;
    // The destructor clears the flags however Run is left. If FCalculating stayed set, each later
    // Calculate would return without doing anything.
    struct TDone
    {
        TPaycheck& P;
        ~TDone()
        {
            P.FCalculating = false;
            P.FDirty = false;
        }
    } done{P};

    // The check's own day: ages, service and the year's limits as of then.
    FToday = DateOf(P.FPayDate > 0 ? P.FPayDate : P.Today());
    FSalaryLimit = TAnnualSalaryLimit::GetSalaryLimitForYear(YearOf(FToday), SalaryLimitCOLA);
    FSummerActive = Er && !Er->HiddenFields().HideSummerPay() && P.SummerPayActive();
    if (FSummerActive)
        FRules = P.FSummerPayMethod == spmERValues ? &Er->SummerPay() : P.FSummerPay.get();

    // Every run starts from nothing, so that the same inputs always give
    // the same results whatever was calculated before.
    ClearResults();
    // Example with the maximum 403(b), where pay after the other deductions is the binding limit:
    // 1,000 is left before a pension of 200. The first pass sees no pension yet and reaches 1,000,
    // the second sees it and reaches 800, the third reaches 800 again and the loop ends.
    for (int pass = 0; pass < MaxPasses; ++pass)
    {
        // Taken before the pass, which overwrites these fields.
        const TBorrowed before = Borrowed();
        FBorrowedRead = false;
        Pass();
        if (!FBorrowedRead || Borrowed() == before)
            break;
    }
}

// Only results are cleared, not the user's inputs. The zeros are also what the first pass finds
// when it reads a value ahead of its step.
void TPaycheckCalc::ClearResults()
{
    P.FTSADollarCalc = P.FRothTSADollarCalc = P.FFour57DollarCalc = P.FRoth457DollarCalc = Currency();
    P.FTSAPercentCalc = P.FRothTSAPercentCalc = P.FFour57PercentCalc = P.FRoth457PercentCalc = 0;
    P.FSummerPayCalc = P.FNetTaxableCalc = P.FFICACalc = P.FMedicareCalc = P.FPensionDollarCalc = Currency();
    P.FFedTaxCalc = P.FStateTaxCalc = P.FEmployerTSACalc = P.FEmployer457Calc = Currency();
    P.FTotalTaxCalc = P.FNetPayCalc = Currency();
    P.FFedTaxBracketCalc = P.FStateTaxBracketCalc = 0;
}

// The order carries the calculation: most steps read fields that an earlier one has just written.
// The SummerPay calls sit at the points where the rules may place the set-aside, so moving a step
// across one of them changes what the set-aside is based on.
void TPaycheckCalc::Pass()
{
    // Without this reset a second pass would find the set-aside already done and keep the amount
    // of the first.
    P.FSummerDone = false;
    // FedTax, StateTax and RothFromInputs subtract the set-aside without asking whether it is
    // done. A zero here makes that subtraction harmless while the set-aside is still to come.
    P.FSummerPayCalc = Currency();
    SummerPay(0);
    Sec125FICAMedicare();
    SummerPay(1);
    Retirement();
    Pension();
    SummerPay(2);
    NetTaxable();
    FedTax();
    StateTax();
    SummerPay(3);
    LocalTaxes();
    SummerPay(4);
    // Must follow LocalTaxes, which can still add to the state tax. The Roth step below reads this
    // total for the room it has left.
    P.FTotalTaxCalc = P.FLocalTaxes->TaxTotal() + P.FFICACalc + P.FMedicareCalc + P.FFedTaxCalc + P.FStateTaxCalc;
    // A Roth percent is limited to what the pay leaves after taxes, so it waits for the total.
    // With the maximum switched on, Retirement is where the Roth amount is set instead.
    if (!P.FAlwaysMaxTSA)
        RothFromInputs(eptTSA);
    // Employer contributions come after the employee's pre-tax and Roth amounts because a match is
    // worked out from them.
    P.FEmployerTSACalc = Er ? EmployerContrib(eptTSA, P.ShowTSARoth()) : Currency();
    P.FEmployer457Calc = Currency();
    // RothFromInputs clears a hidden Roth only for the 403(b). For the 457 these two lines do it,
    // and the call is made only when the Roth is shown.
    P.FRoth457DollarCalc = Currency();
    P.FRoth457PercentCalc = 0;
    if (Er && P.Show457())
    {
        if (P.Show457Roth())
            RothFromInputs(ept457);
        P.FEmployer457Calc = EmployerContrib(ept457, P.Show457Roth());
    }
    TakeHomePay();
}

// ------------------------------------------------------------ summer pay

void TPaycheckCalc::SummerPay(int aStage)
{
    // A stage whose turn has not come returns and leaves FSummerDone false, so that a later stage
    // can take the set-aside. The first stage that gets through fixes the amount, and the calls
    // after it do nothing.
    if (!FSummerActive || P.FSummerDone || !FRules)
        return;
    const TSummerPay& r = *FRules;
    Currency base = P.FIncome;
    if (r.AddIncomeSubToSummerPay() && P.AddIncomeOnCheck())
        base += P.FAddIncome;
    const Currency other = P.FShowOtherPreTaxDeduct ? P.FOtherPreTaxDeduct : Currency();
    switch (aStage)
    {
    case 0:
        // Stage 0 runs before FICA. Taking the set-aside here lowers the wages on which
        // Sec125FICAMedicare charges both taxes.
        if (r.CalcAfterFICAMedicare())
            return;
        if (r.CalcAfter125())
            base -= P.FSec125;
        break;
    case 1:
        // Stage 1 has FICA and Medicare but not yet the pension or the plan contributions of this
        // pass.
        if (r.CalcAfterPension())
            return;
        base -= P.FSec125 + P.FICACalc() + P.MedicareCalc();
        if (r.CalcAfterTSA())
        {
            // The contribution step comes later in the pass.
            FBorrowedRead = true;
            // In the first pass nothing has been contributed yet; later passes see what the
            // previous one reached. Run repeats until the two agree.
            base -= P.TSADollarCalc();
        }
        base -= other;
        break;
    case 2:
        // By stage 2 Retirement and Pension have run, so the contributions read below belong to
        // this pass and nothing is marked as borrowed.
        if (r.CalcAfterFedStateTaxes())
            return;
        base -= P.FSec125 + P.FICACalc() + P.MedicareCalc() + P.PensionDollarCalc();
        if (r.CalcAfter457())
            base -= P.Four57DollarCalc();
        if (r.CalcAfterTSA())
            base -= P.TSADollarCalc();
        base -= other;
        break;
    case 3:
    case 4:
        // Stages 3 and 4 share their deductions. Stage 4 has no test of its own: a set-aside that
        // reached it is taken there.
        if (aStage == 3 && r.CalcAfterLocalTaxes())
            return;
        base -= P.FSec125 + P.FICACalc() + P.MedicareCalc() + P.TSADollarCalc() + P.Four57DollarCalc() +
                P.PensionDollarCalc() + P.FedTaxCalc() + P.StateTaxCalc();
        if (aStage == 4)
        {
            // Known only at stage 4, after LocalTaxes has run; at stage 3 the total would be one
            // from an earlier calculation.
            base -= P.FLocalTaxes->TaxTotal();
            if (r.CalcAfterAfterTax())
                base -= P.FAfterTaxValue + P.FFEGLIDollar;
        }
        base -= other;
        break;
    default: return;
    }
    // The dollar method ignores the base built above. By percent, an income of 3,000.00 less
    // 200.00 of deductions at 10 gives 280.00.
    P.FSummerPayCalc = r.Method() == spsmDollar ? Currency(r.SubtractValue()) : PercentOf(base, r.SubtractValue());
    P.FSummerDone = true;
}

// ------------------------------------------------ section 125, FICA, Medicare

void TPaycheckCalc::Sec125FICAMedicare()
{
    // The base is the pay subject to both taxes. Contributions to the 403(b), the 457 and the
    // pension do not lower it; section 125 does, as does a set-aside taken at stage 0.
    Currency base = P.FIncome;
    if (Er)
    {
        if (P.ShowAddIncome() && Er->AddIncomeSubjectToFICA() && P.AddIncomeOnCheck())
            base += P.FAddIncome;
        if (P.ShowSec125() && P.Sec125OnCheck())
            base -= P.FSec125;
        if (P.ShowSummerPay() && FSummerActive && P.FSummerDone && !FRules->CalcAfterFICAMedicare())
            base -= P.FSummerPayCalc;
    }
    // Without an employer the paycheck's own rates are used, which also keeps the next two lines
    // from following a null pointer.
    const bool custom = P.FFICAMethod == fmUseCustomValues || !Er;
    const double ficaRate = custom ? P.FFICARate : Er->UsedFICARate();
    const double medicareRate = custom ? P.FMedicareRate : Er->UsedMedicareRate();
    // Social Security stops at the year's wage base; the Additional
    // Medicare Tax starts above its threshold, both by the wages of the year.
    const int year = YearOf(FToday);
    // Worked out once from the full base, since the wage base and the Additional Medicare
    // threshold are both measured against the same wages of the year.
    const Currency before = Er ? FICAWagesBefore(base) : Currency();
    P.FFICACalc = Er && P.ShowFICA()
                      ? PercentOf(PartBelow(base, before, SSWageBaseForYear(static_cast<Word>(year))), ficaRate)
                      : Currency();
    // A dollar amount stands as entered: no rate, no additional tax, and it holds even without an
    // employer.
    if (P.FMedicareCalcMethod == pcmcDollar)
        P.FMedicareCalc = P.FMedicareDollarValue;
    else if (!Er)
        P.FMedicareCalc = Currency();
    else
    {
        // The two taxes are rounded to the cent separately and then added. With a check of 5,000
        // at 1.45 percent, 3,000 of it above the threshold, that is 72.50 + 27.00 = 99.50.
        P.FMedicareCalc = PercentOf(base, medicareRate);
        if (year >= AdditionalMedicareFirstYear)
            P.FMedicareCalc +=
                PercentOf(PartAbove(base, before, AdditionalMedicareThreshold), AdditionalMedicareRate);
    }
}

// An estimate rather than a sum of real checks: it starts from the year-to-date figures if there
// are any and fills the gap to this check with checks like this one. Needs an employer, which the
// caller has tested.
Currency TPaycheckCalc::FICAWagesBefore(Currency aCheckWages) const
{
    const TPaycheckYTDValues* ytd = P.FYTDValues && P.FYTDValues->HasYTDData() ? P.FYTDValues : nullptr;
    const int paid = ytd ? ytd->CheckNo() : 0;
    Currency paidWages;
    if (ytd)
    {
        // The figures' wages as this check's are counted.
        paidWages = ytd->Income();
        if (P.ShowAddIncome() && Er->AddIncomeSubjectToFICA())
            paidWages += ytd->AddIncome();
        if (P.ShowSec125())
            paidWages -= ytd->Sec125();
        // Section 125 may exceed the income in the figures; the wages paid then count as 0 rather
        // than less.
        paidWages = MaxZero(paidWages);
    }
    // A check without a number is taken as the one that follows the figures, or as the first of
    // the year when there are none.
    const int check = P.FCheckNo > 0 ? P.FCheckNo : paid + 1;
    // The figures already include this check or later ones, so only the share of the checks before
    // it counts. With 50,000 over 10 checks, check 4 has 50,000 x 3 / 10 = 15,000 before it. The
    // number is at least 1, so paid cannot be 0 here.
    if (check <= paid)
        return Cents(paidWages.ToExtended() * (check - 1) / paid);
    // Checks between the figures and this one are assumed to pay what this one pays. With 50,000
    // over 10 checks and a check of 5,000, check 13 has 50,000 + 2 x 5,000 = 60,000 before it;
    // without figures, check 3 has 10,000.
    return paidWages + MaxZero(aCheckWages) * (check - 1 - paid);
}

// ------------------------------------------------ plan contributions

double TPaycheckCalc::RequiredPercent(const TEEContrib& aModel, Currency aPay) const
{
    // Ages and service are worked out only when the plan's model asks for them and are passed as 0
    // otherwise. RequiredDollars and the pension plan follow the same pattern.
    return aModel.PreTaxPercentContrib(
        Currency(), aPay, P.FDOE, aModel.PreTaxContribRequiresEmploymentAge() ? AgeAtEmployment() : 0, FToday,
        aModel.PreTaxContribRequiresContribAge() ? AgeToday() : 0, aModel.PreTaxContribRequiresYOS() ? YOS() : 0);
}

Currency TPaycheckCalc::RequiredDollars(const TEEContrib& aModel, Currency aPay) const
{
    return RoundCurrencyToCents(aModel.PreTaxDollarContrib(
        Currency(), aPay, P.FDOE, aModel.PreTaxContribRequiresEmploymentAge() ? AgeAtEmployment() : 0, FToday,
        aModel.PreTaxContribRequiresContribAge() ? AgeToday() : 0, aModel.PreTaxContribRequiresYOS() ? YOS() : 0));
}

// Fills both the dollars and the percent of one plan: the contribution method says which is given,
// and the other is derived from the retirement pay.
void TPaycheckCalc::PreTaxFromInputs(TERRetirePlanType aWhichPlan)
{
    const bool tsa = aWhichPlan == eptTSA;
    const Currency pay = P.RetireSysIncome();
    const TERRetSysContrib* plan = P.Plan(aWhichPlan);
    // A plan without elective deferrals fixes the contribution itself.
    const TDCPlan* required = plan && !plan->AllowEEElectiveContrib() ? plan->DCPlan() : nullptr;
    // References, so that one body serves both plans and its assignments land directly in the
    // paycheck's fields.
    Currency& dollarCalc = tsa ? P.FTSADollarCalc : P.FFour57DollarCalc;
    double& percentCalc = tsa ? P.FTSAPercentCalc : P.FFour57PercentCalc;
    Currency& dollars = tsa ? P.FTSADollar : P.FFour57Dollar;
    const TEEContribMethod method = tsa ? P.TSAContribMethod() : P.Four57ContribMethod();
    if (method == ecmPercent)
    {
        const double percent =
            required ? RequiredPercent(required->EEContrib(), pay) : (tsa ? P.FTSAPercent : P.FFour57Percent);
        dollarCalc = PercentOf(pay, percent);
        percentCalc = percent;
    }
    else
    {
        // This writes to the input field itself, not only to the result: the amount the plan
        // requires replaces whatever was entered.
        if (required)
            dollars = RequiredDollars(required->EEContrib(), pay);
        percentCalc = PercentOfPay(dollars, pay);
        dollarCalc = dollars;
    }
}

// Roth counterpart of PreTaxFromInputs. It must run after the pre-tax amounts are known, since a
// percent is held to the pay they leave over.
void TPaycheckCalc::RothFromInputs(TERRetirePlanType aWhichPlan)
{
    const bool tsa = aWhichPlan == eptTSA;
    Currency& dollarCalc = tsa ? P.FRothTSADollarCalc : P.FRoth457DollarCalc;
    double& percentCalc = tsa ? P.FRothTSAPercentCalc : P.FRoth457PercentCalc;
    if (tsa && !P.ShowTSARoth())
    {
        dollarCalc = Currency();
        percentCalc = 0;
        return;
    }
    const bool percentMethod = (tsa ? P.RothTSAContribMethod() : P.Roth457ContribMethod()) == ecmPercent;
    if (percentMethod)
        percentCalc = tsa ? P.FRothTSAPercent : P.FRoth457Percent;
    else
        dollarCalc = tsa ? P.FRothTSADollar : P.FRoth457Dollar;
    const Currency pay = P.RetireSysIncome();
    // Below one cent of pay there is nothing to contribute from, so even an entered dollar amount
    // is dropped.
    if (pay < Currency(0.01))
    {
        dollarCalc = Currency();
        percentCalc = 0;
        return;
    }
    // The cap that follows is for percents; a dollar amount is kept as entered.
    if (!percentMethod)
        return;
    // What the pay still holds after the set-aside, the pension, the pre-tax contributions and the
    // taxes. When AlwaysMaxTSA makes the call, the pension and taxes are those of the previous
    // pass.
    Currency room =
        pay - P.FSummerPayCalc - P.PensionDollarCalc() - P.TSADollarCalc() - P.Four57DollarCalc() - P.FTotalTaxCalc;
    if (P.FShowOtherPreTaxDeduct)
        room -= P.FOtherPreTaxDeduct;
    const Currency wanted = PercentOf(pay, percentCalc);
    // MaxZero covers deductions that already exceed the pay. If 10 percent of 3,000 is wanted but
    // only 240 is left, the result is 240, and the percent is then restated as 8.
    dollarCalc = MaxZero(std::min(wanted, room));
    percentCalc = std::max(0.0, PercentOfPay(dollarCalc, pay));
}

// Raises the 403(b) to the maximum. Without a Roth the pre-tax part takes it whole; with one, the
// entered amounts come first and FMaxTSAIncOption says how the rest is shared.
void TPaycheckCalc::AlwaysMaxTSA()
{
    // The maximum takes the pension and the secondary plan of the pass
    // before; the Roth room the pension, the secondary plan and the taxes.
    FBorrowedRead = true;
    // The maximum is asked for without the Roth reduction, because the Roth part is taken out of
    // it below. Passing 0 deposits makes the plan's own count of active checks apply.
    const Currency mac = P.GetMACDollars(eptTSA, Currency(), false, true, 0);
    const Currency pay = P.RetireSysIncome();
    if (!P.ShowTSARoth())
        P.FTSADollarCalc = mac;
    else
    {
        // The pre-tax amount has to be set first: the Roth call subtracts it when it works out its
        // room.
        PreTaxFromInputs(eptTSA);
        RothFromInputs(eptTSA);
        Currency& pre = P.FTSADollarCalc;
        Currency& roth = P.FRothTSADollarCalc;
        const Currency room = MaxZero(mac - (pre + roth));
        if (room > Currency())
        {
            Currency toRoth;
            // toRoth starts at 0, so an option that leaves it alone sends the whole room to the
            // pre-tax part.
            switch (P.FMaxTSAIncOption)
            {
            case pqmiccPreTax: break;
            case pqmiccEvenInc: toRoth = Cents(room.ToExtended() / 2); break;
            case pqmiccRothOnly: toRoth = room; break;
            case pqmiccProportional:
                // Keeps the ratio of the entered amounts. With a maximum of 1,000, 300 pre-tax and
                // 100 Roth, the room is 600 and the Roth gets 600 x 100 / 400 = 150, which ends at
                // 750 and 250. When both are 0 there is no ratio, and FMaxTSAIncPropOption
                // decides.
                if (pre + roth > Currency())
                    toRoth = Cents(room.ToExtended() * roth.ToExtended() / (pre + roth).ToExtended());
                else if (P.FMaxTSAIncPropOption == pqmpicBoth)
                    toRoth = Cents(room.ToExtended() / 2);
                else if (P.FMaxTSAIncPropOption == pqmpicRoth)
                    toRoth = room;
                break;
            }
            roth += toRoth;
            // The pre-tax part gets the remainder instead of a rounded share of its own, so the
            // two add up to the maximum to the cent.
            pre += room - toRoth;
        }
        else
        {
            pre = mac;
            roth = Currency();
        }
    }
    // The percents follow from the final dollars, as the entered ones no longer hold after the
    // increase.
    P.FTSAPercentCalc = PercentOfPay(P.FTSADollarCalc, pay);
    P.FRothTSAPercentCalc = PercentOfPay(P.FRothTSADollarCalc, pay);
}

void TPaycheckCalc::Retirement()
{
    // A plan that fixes the contribution itself leaves nothing to maximize, so it takes the
    // ordinary path.
    if (P.FAlwaysMaxTSA && Er && Er->TSA().AllowEEElectiveContrib())
        AlwaysMaxTSA();
    else
        PreTaxFromInputs(eptTSA);

    if (Er && P.Show457())
        PreTaxFromInputs(ept457);
    else
    {
        // With the 457 hidden or no employer, the entered amounts are cleared as well as the
        // results; they do not come back when the plan is shown again.
        P.FFour57Dollar = Currency();
        P.FFour57Percent = 0;
        P.FFour57DollarCalc = Currency();
        P.FFour57PercentCalc = 0;
    }
}

// ------------------------------------------------------------ pension

void TPaycheckCalc::Pension()
{
    // Zero is the answer for the early return below, and for a pension plan that cannot be found.
    P.FPensionDollarCalc = Currency();
    if (!Er || !P.ShowPension())
        return;
    Currency base = P.FIncome;
    if (P.ShowAddIncome() && Er->AddIncomeSubjectToRetCont() && P.AddIncomeOnCheck())
        base += P.FAddIncome;
    // Only stages 0 and 1 come before this step, so a set-aside that is done here was taken ahead
    // of the pension and lowers its base.
    if (FSummerActive && P.FSummerDone && !FRules->CalcAfterPension())
        base -= P.FSummerPayCalc;
    switch (Er->PensionContribMethod())
    {
    case cmPercent:
        // The percent is rounded to 4 decimals before it is applied, whether it comes from the
        // paycheck or the employer.
        P.FPensionDollarCalc =
            PercentOf(base, RoundTo4(Er->PensionValueOverride() ? P.FPensionPercent : Er->PensionPlanPercent()));
        break;
    case cmDollar:
        P.FPensionDollarCalc = Er->PensionValueOverride() ? P.FPensionDollar : Currency(Er->PensionPlanDollar());
        break;
    case cmDollarAndPercent:
        P.FPensionDollarCalc = PercentOf(base, Er->PensionPlanPercent()) + Currency(Er->PensionPlanDollar());
        break;
    case cmPensionPlan: {
        TPensionPlan* plan = nullptr;
        // A handler on the paycheck takes precedence over the general lookup, which is not tried
        // when the handler finds no plan.
        if (P.OnGetPensionPlan)
            P.OnGetPensionPlan(P, Er->PensionPlan_ID(), plan);
        else if (IPensionPlanLookup* lookup = PensionPlanLookup())
            plan = lookup->GetPensionPlan(Er->PensionPlan_ID());
        if (!plan)
            break;
        const int perYear = P.ActualPayPerYear();
        const TEEContrib& model = plan->EEContrib();
        // The plan's model is asked about a year of pay, and the answer is divided back. A base of
        // 2,000 on 24 checks is 48,000; if the plan takes 2,880 of that, the check pays 120.
        const Currency annual = model.PreTaxDollarContrib(
            Currency(), base * perYear, P.FDOE, model.PreTaxContribRequiresEmploymentAge() ? AgeAtEmployment() : 0,
            FToday, model.PreTaxContribRequiresContribAge() ? AgeToday() : 0,
            model.PreTaxContribRequiresYOS() ? YOS() : 0);
        // Dividing only above 1 also avoids a division by 0. The yearly amount is divided before
        // it is rounded to the cent.
        P.FPensionDollarCalc = perYear > 1 ? Cents(annual.ToExtended() / perYear) : RoundCurrencyToCents(annual);
        break;
    }
    default: break;
    }
}

// ------------------------------------------------------------ taxable pay

Currency TPaycheckCalc::PreTaxDeductions()
{
    // Shared by NetTaxable and FedTax. StateTax does not use it, because there the employer
    // decides for most deductions whether they lower the state's base.
    Currency sum;
    if (P.ShowSec125() && P.Sec125OnCheck())
        sum += P.FSec125;
    if (P.TSAOnCheck())
        sum += P.TSADollarCalc();
    if (P.FShowOtherPreTaxDeduct)
        sum += P.FOtherPreTaxDeduct;
    if (P.ShowPension() && P.PensionOnCheck())
        sum += P.PensionDollarCalc();
    if (P.Show457() && P.Four57OnCheck())
        sum += P.Four57DollarCalc();
    return sum;
}

void TPaycheckCalc::NetTaxable()
{
    // Additional income counts here whether or not it is marked as subject to taxes. FedTax makes
    // that distinction and therefore builds its own base instead of reading this result.
    Currency taxable = P.FIncome;
    if (Er)
    {
        if (P.ShowAddIncome() && P.AddIncomeOnCheck())
            taxable += P.FAddIncome;
        taxable -= PreTaxDeductions();
        if (P.ShowSummerPay() && FSummerActive && P.FSummerDone && !FRules->CalcAfterFedStateTaxes())
            taxable -= P.FSummerPayCalc;
    }
    P.FNetTaxableCalc = MaxZero(taxable);
}

// ------------------------------------------------------------ federal

void TPaycheckCalc::FedTax()
{
    TTraceMethod trace(QStringLiteral("CalcFedTax"));
    // Reset before the employer test, so that leaving early shows no tax, no bracket and no
    // worksheet from an earlier pass.
    P.FFedTaxCalc = Currency();
    P.FFedTaxBracketCalc = 0;
    P.FFedW4Worksheet.reset();
    if (!Er)
        return;
    const bool pre2020 = P.FFedUsePre2020W4;
    Currency taxable = P.FIncome;
    Currency supplemental;
    // Additional income is taxed in one of two ways: as part of the regular pay, or apart from it
    // at the employer's flat rate. At a rate of 22, 1,000 adds 220 of tax and leaves the table's
    // income unchanged.
    if (P.ShowAddIncome() && P.AddIncomeOnCheck())
    {
        if (Er->AddIncomeSubjectToTaxes())
            taxable += P.FAddIncome;
        else if (P.FAddIncome > Currency())
            supplemental = PercentOf(P.FAddIncome, Er->AddIncomeFederalTaxRate());
    }
    // A set-aside due after the federal and state taxes is still 0 at this point, so no test of
    // the rules is needed.
    taxable = MaxZero(taxable - PreTaxDeductions() - P.FSummerPayCalc);

    // Steps 3, 4(a) and 4(b) belong to a W-4 from 2020 or later only.
    const int n = P.ActualTaxableCheckCount();
    const TW4Worksheet worksheet =
        pre2020 ? TW4Worksheet({}, {}, {}, n) : TW4Worksheet(P.FFedOtherIncome, P.FFedAddDeduct, P.FFedCredits, n);
    // The flat percent needs no table, so the worksheet stays empty. The extra deduction lowers
    // the base only for a W-4 from 2020 or later.
    if (P.FFedUsePercent)
        return FlatPercent(MaxZero(taxable - (pre2020 ? Currency() : P.FFedAddDeduct)), P.FFedPercent, P.FFedTaxCalc,
                           P.FFedTaxBracketCalc, P.FFedPercentNotations);
    TTaxedPaycheck& tax = *P.FFedTaxedPaycheck;
    // The table works on a year's wage. Allowances are passed only for the older W-4 and the
    // multiple-jobs choice only for the newer one.
    tax.SetValues(FederalTaxTableID, worksheet.AnnualWage(taxable), P.FFedStatus, pre2020,
                  pre2020 ? false : P.FFedMultipleJobs, {}, {}, {}, pre2020 ? P.FFedAllow : 0, 0, n, nullptr);
    tax.SetCalendarYear(P.PayYear());
    // The annual tax is divided before it is rounded, and rounded once.
    const Currency annual = tax.TaxDueUnrounded();
    // The supplemental tax and the extra withholding are amounts of this check, so they are added
    // after the annual tax has been brought down to one period.
    P.FFedTaxCalc = worksheet.PeriodWithholding(annual) + supplemental + P.FFedAddTx;
    P.FFedW4Worksheet = worksheet;
    P.FFedW4Annual = annual;
    P.FFedTaxBracketCalc = tax.TaxBracket();
    P.FFedPercentNotations = false;
}

// ------------------------------------------------------------ state

void TPaycheckCalc::StateTax()
{
    TTraceMethod trace(QStringLiteral("CalcStateTax"));
    P.FStateTaxCalc = Currency();
    P.FStateTaxBracketCalc = 0;
    // This member outlives a pass; without the reset, LocalTaxes could read a base from an earlier
    // one.
    FStateTaxable = Currency();
    if (!Er || !P.ShowStateTaxes())
        return;
    Currency taxable = P.FIncome;
    Currency supplemental;
    if (P.ShowAddIncome() && P.AddIncomeOnCheck())
    {
        if (Er->AddIncomeSubjectToTaxes())
            taxable += P.FAddIncome;
        else
            supplemental = PercentOf(P.FAddIncome, Er->AddIncomeStateTaxRate());
    }
    if (P.ShowSummerPay())
        taxable -= P.FSummerPayCalc;
    // From here on, section 125, the 403(b), the pension and the 457 lower the base only if the
    // employer says the state is calculated after them. The other pre-tax deduction needs only to
    // be shown.
    if (P.ShowSec125() && Er->StateCalcAfter125() && P.Sec125OnCheck())
        taxable -= P.FSec125;
    if (Er->StateCalcAfterTSA() && P.TSAOnCheck())
        taxable -= P.TSADollarCalc();
    if (P.FShowOtherPreTaxDeduct)
        taxable -= P.FOtherPreTaxDeduct;
    if (P.ShowPension() && Er->StateCalcAfterPension() && P.PensionOnCheck())
        taxable -= P.PensionDollarCalc();
    if (P.Show457() && Er->StateCalcAfter457() && P.Four57OnCheck())
        taxable -= P.Four57DollarCalc();

    if (P.FStateUsePercent)
    {
        // Set before returning, since LocalTaxes needs the state's base in this case as well.
        FStateTaxable = taxable;
        return FlatPercent(taxable, P.FStatePercent, P.FStateTaxCalc, P.FStateTaxBracketCalc, P.FStatePercentNotations);
    }
    const int id = P.UsedStateTaxTableID();
    TTaxedPaycheck& tax = *P.FStateTaxedPaycheck;
    // Prompts are reloaded only when the table changes, so the values held for the current table
    // survive a recalculation. The table and year are set first because TaxYear depends on them,
    // and the handler runs after the definitions it fills have been loaded.
    if (tax.TaxTableID() != id)
    {
        tax.SetTaxTableID(id);
        tax.SetCalendarYear(P.PayYear());
        if (id > 0)
        {
            if (TTaxYear* year = tax.TaxYear())
            {
                P.FStatePrompts->LoadPrompts(year->CustomPrompts().PromptDefs);
                if (year->CustomPromptsActive && P.OnLoadStateCustomPromptData1)
                    P.OnLoadStateCustomPromptData1(P);
            }
        }
        tax.Invalidate();
    }
    // At least 1, because the tax and the taxable income are divided by it below.
    const int n = std::max(P.ActualTaxableCheckCount(), 1);
    // Pay and federal tax are passed for the year. The federal figures must be those of this pass,
    // which is why FedTax runs first.
    tax.SetValues(id, taxable * n, P.FStateStatus, P.FFedUsePre2020W4, P.FFedMultipleJobs, P.FFedTaxCalc * n,
                  Currency(P.FFedTaxBracketCalc), P.FFICACalc + P.FMedicareCalc, P.FStateAllow, P.FStateAddAllow, n,
                  &P.FStatePrompts->Prompts);
    tax.SetCalendarYear(P.PayYear());
    const long double due = tax.TaxDue().ToExtended() / n + supplemental.ToExtended() + P.FStateAddTx.ToExtended();
    // Rounding covers the table's tax, the supplemental tax and the extra withholding together.
    // For whole dollars, nearbyint under the default mode sends a half to the even side: 84.50
    // becomes 84 and 85.50 becomes 86.
    P.FStateTaxCalc = Er->RoundStateTaxes() ? Currency(static_cast<double>(std::nearbyint(due))) : Cents(due);
    P.FStateTaxBracketCalc = tax.TaxBracket();
    P.FStatePercentNotations = false;
    // The table's taxable income is the year's (the check's pay times the
    // checks, less the year's deductions); a local tax on it is one check's.
    FStateTaxable = Cents(tax.TaxableIncome().ToExtended() / n);
}

// ------------------------------------------------------------ local

void TPaycheckCalc::LocalTaxes()
{
    TTraceMethod trace(QStringLiteral("CalculateLocalTaxes"));
    // Collects the inputs for the local calculation. An item that is hidden or not on this check
    // goes in as 0, so the visibility rules are settled here. Without an employer the defaults are
    // passed.
    TPaycheckLocalTaxInputs in;
    if (Er)
    {
        in.HideLocalTaxes = Er->HiddenFields().HideLocalTaxes();
        in.Income = P.FIncome;
        const bool addShown = P.ShowAddIncome() && P.AddIncomeOnCheck();
        in.AddIncome = addShown ? P.FAddIncome : Currency();
        in.AddIncomeSubjectToTaxes = Er->AddIncomeSubjectToTaxes();
        in.AddIncomeLocalTaxRate = Er->AddIncomeLocalTaxRate();
        // A set-aside due after local taxes is not done yet and goes in as 0; stage 4 takes it
        // afterwards.
        in.SummerPaySetAside = P.ShowSummerPay() && FSummerActive && P.FSummerDone ? P.FSummerPayCalc : Currency();
        in.Sec125 = P.ShowSec125() && P.Sec125OnCheck() ? P.FSec125 : Currency();
        in.TSADollar = P.TSAOnCheck() ? P.TSADollarCalc() : Currency();
        in.OtherPreTaxDeduct = P.FShowOtherPreTaxDeduct ? P.FOtherPreTaxDeduct : Currency();
        in.Four57Dollar = P.Show457() && P.Four57OnCheck() ? P.Four57DollarCalc() : Currency();
        in.PensionDollar = P.ShowPension() && P.PensionOnCheck() ? P.PensionDollarCalc() : Currency();
        in.StateTax = P.FStateTaxCalc;
        in.StateTaxBracket = P.FStateTaxBracketCalc;
        in.FedTax = P.FFedTaxCalc;
        in.FedTaxBracket = P.FFedTaxBracketCalc;
        in.StateTaxableIncome = FStateTaxable;
        in.LocalTaxedPaycheck = P.FLocalTaxedPaycheck.get();
        in.TaxableCheckCount = P.ActualTaxableCheckCount();
        in.StateStatus = P.FStateStatus;
        in.FedUsePre2020W4 = P.FFedUsePre2020W4;
        in.FedMultipleJobs = P.FFedMultipleJobs;
        in.FICAMedicare = P.FFICACalc + P.FMedicareCalc;
        in.StateAllow = P.FStateAllow;
        in.PayYear = P.PayYear();
    }
    const TPaycheckLocalTaxStateShare share = P.FLocalTaxes->Calculate(Er, in);
    // The local calculation can return a part that counts as state tax. It is added on top, which
    // does not pile up over the passes because StateTax starts again from 0 in each.
    P.FStateTaxCalc += share.StateTax;
    P.FStateTaxBracketCalc += share.StateTaxBracket;
}

// ------------------------------------------------ employer contributions

Currency TPaycheckCalc::RothMatch(TERRetirePlanType aWhichPlan, bool aRothShown)
{
    // The match on Roth contributions alone, for a custom plan. EmployerContrib passes the result
    // on to the plan as an amount of its own, apart from the employee contribution.
    if (!aRothShown)
        return {};
    const TERRetSysContrib& plan = Er->GetAct(aWhichPlan);
    if (!plan.IsCustomPlan() || !plan.HasERContrib())
        return {};
    // A check without a number skips this test. A numbered one gets a match only if the plan is
    // active on it.
    if (P.FCheckNo > 0 && !plan.GetCheckActive(P.FCheckNo))
        return {};
    const bool tsa = aWhichPlan == eptTSA;
    const Currency pre = tsa ? P.TSADollarCalc() : P.Four57DollarCalc();
    const Currency roth = tsa ? P.RothTSADollarCalc() : P.Roth457DollarCalc();
    const Currency pay = P.RetireSysIncome();
    if (plan.CombinedPreTaxRothERMatching())
    {
        const bool needs = plan.RequiresDOEDOB();
        return Currency(plan.Contrib(FToday, FToday, false, pay, Currency(), pre + roth, Currency(), FSalaryLimit,
                                     needs ? AgeToday() : 0, needs ? YOS() : 0, P.ActualPayPerYear()));
    }
    return Currency(
        plan.RothContrib(plan.RequiresYOS() ? YOS() : 0, pay.ToDouble(), 0, roth.ToDouble(), FSalaryLimit.ToDouble()));
}

// Needs an employer; Pass tests for one before calling.
Currency TPaycheckCalc::EmployerContrib(TERRetirePlanType aWhichPlan, bool aRothShown)
{
    const TERRetSysContrib& plan = Er->GetAct(aWhichPlan);
    if (!plan.HasERContrib())
        return {};
    if (P.FCheckNo > 0 && !plan.GetCheckActive(P.FCheckNo))
        return {};
    const bool tsa = aWhichPlan == eptTSA;
    const Currency pre = tsa ? P.TSADollarCalc() : P.Four57DollarCalc();
    const Currency roth = tsa ? P.RothTSADollarCalc() : P.Roth457DollarCalc();
    Currency ee = pre;
    Currency outside;
    // With combined matching, 200 pre-tax and 100 Roth are matched as one contribution of 300.
    // Otherwise the plan sees the 200 and the Roth match is worked out separately.
    if (aRothShown && plan.CombinedPreTaxRothERMatching())
        ee = pre + roth;
    else
        outside = RothMatch(aWhichPlan, aRothShown);
    const bool needs = plan.RequiresDOEDOB();
    return Currency(plan.Contrib(FToday, FToday, false, P.RetireSysIncome(), Currency(), ee, outside, FSalaryLimit,
                                 needs ? AgeToday() : 0, needs ? YOS() : 0, P.ActualPayPerYear()));
}

// ------------------------------------------------------------ take-home pay

void TPaycheckCalc::TakeHomePay()
{
    // Starts from the income and takes off what the results and settings show. Most items carry
    // the same visibility test that the steps above use, so a hidden item does not reduce the pay.
    Currency thp = P.FIncome;
    if (P.ShowAddIncome() && P.AddIncomeOnCheck())
        thp += P.FAddIncome;
    if (P.ShowSummerPay())
        thp -= P.FSummerPayCalc;
    if (P.ShowSec125())
        thp -= P.FSec125;
    thp -= P.TSADollarCalc();
    if (P.FShowOtherPreTaxDeduct)
        thp -= P.FOtherPreTaxDeduct;
    if (P.Show457())
        thp -= P.Four57DollarCalc();
    if (P.ShowPension())
        thp -= P.PensionDollarCalc();
    if (P.ShowFICA())
        thp -= P.FFICACalc;
    // No visibility test here: both amounts come off whatever is shown, including a Medicare
    // amount entered in dollars.
    thp -= P.FMedicareCalc + P.FFedTaxCalc;
    if (P.ShowStateTaxes())
        thp -= P.FStateTaxCalc;
    if (P.ShowLocalTaxes())
        thp -= P.FLocalTaxes->TaxTotal();
    if (P.ShowTSARoth())
        thp -= P.RothTSADollarCalc();
    if (P.Show457Roth())
        thp -= P.Roth457DollarCalc();
    thp -= P.FFEGLIDollar;
    if (P.ShowAfterTax())
        thp -= P.FAfterTaxValue;
    if (P.ShowNonTaxableIncome())
        thp += P.FNonTaxableIncome;
    // Rounded once, after the whole sum.
    P.FNetPayCalc = RoundCurrencyToCents(thp);
}

// ------------------------------------------------ maximum allowable contribution

Currency TPaycheck::GetMACDollars(TERRetirePlanType aWhichPlan, Currency aYTD, bool aReduceByRoth, bool aAllowCatchup,
                                  int aDepositsRemaining)
{
    // The smaller of two figures: the pay left after other deductions, and the yearly limit less
    // aYTD spread over the deposits. No employer or no deposits gives 0.
    if (!FEmployer)
        return {};
    // Called from inside a pass, this does not start a new calculation; the fields below then hold
    // what the pass has reached, partly from the pass before. AlwaysMaxTSA accounts for that by
    // asking for another pass.
    Recalc();
    Currency pay = FIncome;
    if (ShowAddIncome() && FEmployer->AddIncomeSubjectToRetCont())
        pay += FAddIncome;
    if (ShowSec125())
        pay -= FSec125;
    if (ShowFICA())
        pay -= FFICACalc;
    pay -= FMedicareCalc;
    if (ShowPension())
        pay -= FPensionDollarCalc;
    const TERRetSysContrib& plan = FEmployer->GetAct(aWhichPlan);
    // A caller that passes 0 gets the number of checks on which the plan is active. The test below
    // keeps that count from being a zero divisor.
    const int deposits = aDepositsRemaining >= 1 ? aDepositsRemaining : plan.CountActive();
    if (deposits == 0)
        return {};
    // The 403(b) and the 457 draw on the same pay, so the maximum of one leaves room for what
    // already goes to the other.
    if (aWhichPlan == ept457)
        pay -= TSADollarCalc();
    else if (Show457())
        pay -= Four57DollarCalc();
    if (FShowOtherPreTaxDeduct)
        pay -= FOtherPreTaxDeduct;
    pay = MaxZero(pay);

    // Both are needed: the caller's permission and the paycheck's age flag. ExceedsMAC relies on
    // this by changing only the flag.
    const bool catchup = aAllowCatchup && FEndOfYearOver50;
    TBaseRetireFundTypeClass fundClass = plan.FundClass();
    const TDCPlan* dcPlan = plan.DCPlan();
    Currency limit;
    // Limits written into a custom plan replace the published ones entirely, the catch-up
    // included.
    if (fundClass && fundClass->Custom() && dcPlan && dcPlan->ContribLimits().CustomLimits())
    {
        limit = dcPlan->ContribLimits().CustomEELimit();
        if (catchup)
            limit += dcPlan->ContribLimits().CustomEECatchupLimit();
    }
    else
    {
        // A custom plan without limits of its own can name another fund type, whose published
        // limits then apply.
        if (fundClass && fundClass->Custom() && dcPlan && dcPlan->ContribLimits().FundClass())
            fundClass = dcPlan->ContribLimits().FundClass();
        // The published limits of this year (the newest published after the
        // table); at the ages 60 to 63 the higher catch-up from 2025.
        if (fundClass)
        {
            const int year = YearOf(Today());
            limit = fundClass->AnnualEEContribLimitForYear(year);
            if (catchup)
            {
                Currency catchupLimit = fundClass->AnnualEECatchupForYear(year);
                // Age is measured on December 31, so one answer holds for the whole year. In 2025,
                // a birth date in June 1965 gives about 60.5 and qualifies; June 1961 gives about
                // 64.5 and does not. Taking the larger figure keeps the ordinary catch-up where
                // the higher one is smaller.
                const double eoyAge = Years360Between(EncodeDate(year, 12, 31), FDOB);
                if (eoyAge >= 60 && eoyAge < 64)
                    catchupLimit = std::max(catchupLimit, fundClass->AnnualEEHigherCatchupForYear(year));
                limit += catchupLimit;
            }
        }
    }
    // With a limit of 20,000, 8,000 already contributed and 10 deposits to go, the share is 1,200,
    // unless less pay than that is left.
    Currency result = std::min(pay, (limit - aYTD) / deposits);
    // Turns the joint maximum into what is left for the pre-tax part once the Roth contribution
    // has used its share.
    if (aReduceByRoth)
    {
        if (aWhichPlan == eptTSA)
            result -= ShowTSARoth() ? RothTSADollarCalc() : Currency();
        else
            result -= Show457Roth() ? Roth457DollarCalc() : Currency();
    }
    // Truncated to the cent, not rounded.
    return Currency::FromRaw(result.Raw() / 100 * 100);
}

Currency TPaycheck::GetTSAMaxBaseContribDollar(bool aReduceRothContrib)
{
    // No year-to-date amount and no deposit count, so this is the full yearly limit spread over
    // the plan's active checks.
    return GetMACDollars(eptTSA, Currency(), aReduceRothContrib, false, 0);
}

Currency TPaycheck::GetTSAMaxCatchUpContribDollar(bool aReduceByRoth)
{
    // What the catch-up adds, as the difference of two maximums. With 20,000 plus 6,000 over 20
    // checks it is 1,300 - 1,000 = 300. It is 0 when the age flag is off, or when the pay already
    // limits both.
    return GetMACDollars(eptTSA, Currency(), aReduceByRoth, true, 0) -
           GetMACDollars(eptTSA, Currency(), aReduceByRoth, false, 0);
}

namespace {
// aDollars as a percent of aPay, truncated to 2 decimals; 0 without pay.
double TruncatedPercent(Currency aDollars, Currency aPay)
{
    if (aPay <= Currency())
        return 0;
    // 1,041.66 of 3,000 is 34.722 percent and gives 34.72. Truncating keeps the percent, applied
    // to the same pay, from exceeding the dollars it came from.
    return std::trunc(aDollars.ToExtended() * 10000.0L / aPay.ToExtended()) / 100.0;
}
}   // namespace

double TPaycheck::GetTSAMaxBaseContribPercent(bool aReduceRothContrib)
{
    // Uses the same pay to which PreTaxFromInputs applies a percent, so the result can be entered
    // as a contribution percent.
    return TruncatedPercent(GetTSAMaxBaseContribDollar(aReduceRothContrib), RetireSysIncome());
}

double TPaycheck::GetTSAMaxCatchUpContribPercent(bool aReduceRothContrib)
{
    return TruncatedPercent(GetTSAMaxCatchUpContribDollar(aReduceRothContrib), RetireSysIncome());
}

double TPaycheck::GetTSAMaxContribPercent(bool aReduceRothContrib)
{
    // The two parts are truncated separately, so the sum can fall 0.01 short of the combined
    // figure: 10.006 and 5.006 give 15.00, not 15.01.
    double percent = GetTSAMaxBaseContribPercent(aReduceRothContrib);
    if (FEndOfYearOver50)
        percent += GetTSAMaxCatchUpContribPercent(aReduceRothContrib);
    return percent;
}

bool TPaycheck::ExceedsMAC(TERRetirePlanType aWhichPlan, bool aOver50)
{
    // Brings the results up to date while the real age flag is still in place, so that they are
    // not computed under the temporary one.
    Recalc();
    const bool saved = FEndOfYearOver50;
    // GetMACDollars reads the age flag from the paycheck and takes no parameter for it, so the
    // flag is swapped for the comparison. The destructor puts it back on every way out, an
    // exception included.
    struct TRestore
    {
        bool& Flag;
        bool Value;
        ~TRestore() { Flag = Value; }
    } restore{FEndOfYearOver50, saved};
    FEndOfYearOver50 = aOver50;
    const Currency contrib = aWhichPlan == eptTSA ? TSADollarCalc() : Four57DollarCalc();
    // The pre-tax amount is compared with the maximum less the Roth part. If the maximum is 1,000
    // and 300 goes to the Roth, 700.00 still fits and 700.01 exceeds it.
    return contrib > GetMACDollars(aWhichPlan, Currency(), true, true, 0);
}

bool TPaycheck::TSAExceedsBasicMAC()
{
    // Passing false leaves the catch-up out even for an employee whose age allows it.
    return ExceedsMAC(eptTSA, false);
}

bool TPaycheck::TSAExceedsMACWithCatchups()
{
    // Passing true counts the catch-up whatever the paycheck's own age flag says; the caller has
    // to decide whether it applies.
    return ExceedsMAC(eptTSA, true);
}

bool TPaycheck::Four57ExceedsBasicMAC()
{
    return ExceedsMAC(ept457, false);
}

bool TPaycheck::Four57ExceedsMACWithCatchups()
{
    return ExceedsMAC(ept457, true);
}
