/*
 * Turns a person's retirement plan and accounts into label and value lines, appended in print
 * order to one shared record list. AddRetirePlanInfo names the plan and branches to the DC or DB
 * lines. Savings, DC and Roth accounts are first copied into a TContribLineSource or
 * TPayoutLineSource, from which AddContributionLines and AddPayoutLines write, so different
 * account classes share one wording. Order matters throughout: headings go in before their lines,
 * and some steps change the record added last.
 */
#include "gap/GapReportAccountLines.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/FormatPictures.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/CashValueAccount.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/rules/EmploymentHistory.h"
#include "plans/ActContribDescription.h"
#include "plans/PromptCustomDefine.h"
#include "plans/PromptCustomValues.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/model/AccountTypes.h"
#include "plans/model/PensionPlan.h"
#include "plans/plandata/PensionPlanData.h"

#include <QLatin1String>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

QString Pct(double aValue, int aDecimals)
{
    return FormatTrimmedPercent(aValue, aDecimals);
}

QString Num(double aValue, int aDecimals)
{
    return FormatTrimmedValue(aValue, aDecimals);
}

QString Dollar(double aValue)
{
    return FormatTrimmedDollar(aValue);
}

// With no default case, a compiler that checks switches can point out a new enum value; a value
// outside the enum falls through to an empty text.
QString MethodName(TRetireActDepMethod aMethod)
{
    switch (aMethod)
    {
    case radmPercentOfPay: return u"Percent of Pay"_s;
    case radmDollar: return u"Dollars per Deposit"_s;
    case radmMaximum: return u"Maximum"_s;
    }
    return QString();
}

QString PayoutMethodName(TRetirePayoutMethod aMethod)
{
    return RetirePayoutMethodNames().Text(aMethod);
}

// The contribution value in the method's own terms.
QString ChangeValueText(const TContribChangeEvent& aChange)
{
    switch (aChange.ContribMethod())
    {
    case radmPercentOfPay: return Pct(aChange.PercentContrib(), 4);
    case radmDollar: return Dollar(aChange.DollarContrib().ToDouble());
    case radmMaximum: break;
    }
    return u"N/A"_s;
}

// Writes two lines, the yearly increase and the limit that ends it, or none at all. aMethod and
// aValue must describe the contribution that the increase applies to: after customized changes
// that is the last change, not the ongoing one.
void AddIncreaseLines(TGAClientReportRecords& aLines, const TCashContribDepositInc& aInc, double aRaises,
                      TRetireActDepMethod aMethod, double aValue, const TContribChangeEvents* aEvents)
{
    if (!aInc.HasDepositIncrease(aRaises, aMethod, aValue, aEvents))
        return;
    // A percentage increase reads the same for every contribution method, but a fixed step needs
    // the method to choose its unit, percent of pay or dollars. A fixed step on a Maximum
    // contribution matches no branch and returns here, so no limit line is left without its
    // increase.
    if (aInc.Method() == sadimIncContribPercent)
        aLines.Add(gdgGeneral, u"Annual Increase in Deposit"_s, Pct(aInc.IncPercentage(), 4));
    else if (aInc.Method() == sadimIncContribValue && aMethod == radmPercentOfPay)
        aLines.Add(gdgGeneral, u"Annual Increase in Percent:"_s, Pct(aInc.IncPercent(), 4));
    else if (aInc.Method() == sadimIncContribValue && aMethod == radmDollar)
        aLines.Add(gdgGeneral, u"Annual Dollar Increase for Each Deposit:"_s, Dollar(aInc.IncDollar().ToDouble()));
    else
        return;
    // The limit is either a cap or a number of years. The cap takes the unit of the contribution,
    // not of the increase: a dollar deposit growing by 3 percent a year still shows its cap as
    // money.
    if (aInc.IncLimitMethod() == saditMaxIncrease)
        aLines.Add(gdgGeneral, u"Maximum contribution increase:"_s,
                   aMethod == radmDollar ? GapMoneyText(aInc.MaxIncValue()) : Pct(aInc.MaxIncValue(), 2));
    else
        aLines.Add(gdgGeneral, u"Number of years to increase contributions:"_s, QString::number(aInc.IncYears()));
}

}   // namespace

// Names the usual pay frequencies; 13 a year is one deposit every four weeks, as against 12 for
// monthly. Any other count gives an empty text, which AddContributionLines takes as the sign to
// write the number itself.
QString PayFrequencyName(int aPerYear)
{
    switch (aPerYear)
    {
    case 12: return u"Monthly"_s;
    case 13: return u"Quad-Weekly"_s;
    case 24: return u"Semi-Monthly"_s;
    case 26: return u"Bi-Weekly"_s;
    case 52: return u"Weekly"_s;
    default: return QString();
    }
}

QString GapMoneyText(double aValue)
{
    return FormatCurrencyText(aValue, 0);
}

// Goes through the double overload, so Currency and double amounts print in the same format.
QString GapMoneyText(Currency aValue)
{
    return GapMoneyText(aValue.ToDouble());
}

// Writes loan, account type and contributions in that order from the source alone, without knowing
// the account's class. The contributions come out either as one sentence or as an itemized list,
// never both. Changes and DepositInc may be null; the parts that depend on them are then left out.
void AddContributionLines(TGAClientReportRecords& aLines, const TContribLineSource& aSource)
{
    const TContribLineSource& s = aSource;
    // A loan needs both payments left and a payment above zero, so a loan flag with nothing left
    // to pay prints no lines.
    if (s.HasLoan && s.LoanPayments > 0 && s.LoanPayment > Currency())
    {
        aLines.Add(gdgGeneral, u"Number of Payments Remaining"_s, QString::number(s.LoanPayments));
        aLines.Add(gdgGeneral, u"Loan Payment"_s, Dollar(s.LoanPayment.ToDouble()));
        if (s.ShowLoanPreTaxPercent)
            aLines.Add(gdgGeneral, u"Percent of Loan from Pre-Tax Account"_s, Pct(s.LoanPreTaxPercent, 4));
    }
    aLines.Add(gdgGeneral, gartTertiaryHeader, u"Contributions"_s);
    if (s.IsSavings)
    {
        aLines.Add(gdgGeneral, u"Account Type for Contribution Limits"_s,
                   s.FundTypeName.isEmpty() ? u"None"_s : s.FundTypeName);
        if (s.CashBalanceFund)
            aLines.Add(gdgGeneral, u"COLA on Maximum Cash Balance"_s, Pct(s.CashBalanceCOLA, 4));
        if (!s.FundTypeDescription.isEmpty())
            aLines.Add(gdgGeneral, gartNotation, s.FundTypeDescription);
    }

    // A null Changes counts as no events. The tests below rely on this: they reach into Changes
    // only once the count is above zero.
    const int changeCount = s.Changes ? s.Changes->Events().Count() : 0;
    const QString sentence = GetActContribDescription(s.Account);
    // Accounts the sentence cannot describe (savings accounts) list their
    // contribution instead of printing an empty sentence.
    if (!sentence.isEmpty() && (changeCount == 0 || (changeCount == 1 && s.Changes->ChangeEventType() == ccetYears)))
    {
        aLines.Add(gdgClient, gartNotation, u"Contributions: "_s + sentence);
        return;
    }

    QString ongoing;
    // The order of the tests matters. Maximum comes first because it has no amount to print, and
    // the savings test for None must come before the dollar branch, or a deposit made zero times a
    // year would print as an amount.
    if (s.Method == radmMaximum)
        ongoing = u"Maximum"_s;
    else if (s.IsSavings && (!s.HasContrib || (s.Method == radmDollar && s.DepositsPerYear < 1)))
        ongoing = u"None"_s;
    else if (s.Method == radmDollar && s.IsSavings)
    {
        // 26 deposits a year give the value followed by Bi-Weekly; 10 a year have no name and give
        // the value followed by "10 times per year". Other accounts deposit with the pay, so their
        // dollar amount stands without a frequency.
        const QString frequency = PayFrequencyName(s.DepositsPerYear);
        ongoing = u"%1, %2"_s.arg(s.ValueText,
                                  frequency.isEmpty() ? u"%1 times per year"_s.arg(s.DepositsPerYear) : frequency);
    }
    else if (s.Method == radmDollar)
        ongoing = s.ValueText;
    else
        ongoing = s.ValueText + u" percent of pay"_s;
    aLines.Add(gdgGeneral, u"Ongoing Contributions"_s, ongoing);
    // A negative percentage means that the split does not apply, as AddDCPlanLines passes -1 for
    // it; 0 is a real value and is printed.
    if (s.Method == radmMaximum && s.PercentOfMaxToPreTax >= 0)
        aLines.Add(gdgGeneral, u"Percent of Maximum to Pre-Tax Account (Remainder Deposited to Roth)"_s,
                   Pct(s.PercentOfMaxToPreTax, 4));

    // These three start as the ongoing contribution and are moved to the last change if a table of
    // changes is written, so the increase lines at the end describe the contribution then in
    // force.
    TRetireActDepMethod method = s.Method;
    double value = s.Value;
    const TCashContribDepositInc* inc = s.DepositInc;
    // The table needs both the customize method and at least one event, which also ensures that
    // last is set after the loop. Customize without events writes no table, and AddIncreaseLines
    // has no line for that method either.
    if (inc && inc->Method() == sadimCustomize && changeCount > 0)
    {
        aLines.Add(gdgGeneral, gartTertiaryHeader, u"Future Changes in Contrib."_s);
        TGAClientReportRecord* header =
            aLines.Add3Column(gdgGeneral, u"Date"_s, u"Contrib. Method"_s, u"Contrib Value"_s);
        header->SetIsHeaderRow(true);
        const TContribChangeEvent* last = nullptr;
        for (int i = 0; i < changeCount; ++i)
        {
            const TContribChangeEvent& e = *s.Changes->Events().Items(i);
            aLines.Add3Column(gdgGeneral, DateToStr(e.Date()), MethodName(e.ContribMethod()), ChangeValueText(e));
            last = &e;
        }
        // The last event by position supplies the method, value and increase. Say the ongoing
        // contribution is 5 percent of pay and the last event is in dollars: the increase below is
        // then worded in dollars.
        method = last->ContribMethod();
        value = last->ContribValue();
        inc = &last->IncInfo();
    }
    if (inc)
        AddIncreaseLines(aLines, *inc, s.Raises, method, value, s.Changes ? &s.Changes->Events() : nullptr);
}

// Copies a savings account into the common source and lets AddContributionLines write it.
// IsSavings turns on the account type lines, the frequency after a dollar amount and the None
// text, and it is also what makes HasContrib count.
void AddSavingsContributionLines(TGAClientReportRecords& aLines, TSavingsAct& aAccount, double aRaises)
{
    TContribLineSource s;
    s.Account = &aAccount;
    s.Changes = &aAccount.CustomContribChanges();
    s.DepositInc = &aAccount.DepositInc();
    s.Raises = aRaises;
    s.Method = aAccount.DepType();
    s.Value = aAccount.GetDepValue();
    // The value alone: the line adds its unit (" percent of pay", the
    // frequency).
    s.ValueText = s.Method == radmDollar ? Dollar(aAccount.DepDollar().ToDouble()) : Num(aAccount.DepPercent(), 4);
    s.HasContrib = aAccount.HasDeposit();
    s.DepositsPerYear = aAccount.DepPerYear();
    s.IsSavings = true;
    // An account without a fund class leaves the type name unset, and an empty name is printed as
    // None.
    if (const TBaseRetireFundTypeClass fund = aAccount.ContribInfo().FundClass())
    {
        s.FundTypeName = fund->FundName();
        s.CashBalanceFund = fund->FundType() == dcftCashBalanceER;
        s.FundTypeDescription = aAccount.ContribInfo().Description();
    }
    s.CashBalanceCOLA = aAccount.MaxActBalanceCOLA();
    AddContributionLines(aLines, s);
}

// Flattens an account of the TCashValueAccount family into plain values for AddPayoutLines;
// AddDCPlanLines uses it for the Roth account. PayoutSourceOfDC does the same for TDCAccount,
// whose annuity reduction getters have other names, so a field added to the source has to be
// filled in both.
TPayoutLineSource PayoutSourceOf(TCashValueAccount& aAccount)
{
    TPayoutLineSource s;
    s.Method = aAccount.PayoutMethod();
    s.Rate = aAccount.PayoutROR();
    s.ReduceKind = aAccount.GetAnnuityReduceMethod();
    s.ReducePercent = aAccount.GetAnnuityReduceValue();
    s.PayoutPercent = aAccount.PayoutPercent();
    s.MonthlyDollar = aAccount.PayoutDollar();
    s.StartMethod = aAccount.DistStartMethod();
    s.StartDate = aAccount.GetDistStartDate();
    s.StartValue = aAccount.DistStartValue();
    return s;
}

// Writes the rate, the amount and the start, in that order. The payout method decides how the rate
// reads: for an annuity it is dollars a month per thousand, for all other methods a percentage
// return.
void AddPayoutLines(TGAClientReportRecords& aLines, TGapDataGroup aGDG, const TPayoutLineSource& aSource)
{
    const TPayoutLineSource& s = aSource;
    if (s.Method == rpmAnnuitize)
        aLines.Add(aGDG, u"Annuity Rate*"_s, u"%1 per thousdand per month"_s.arg(Dollar(s.Rate)));
    else
        aLines.Add(aGDG, u"Retirement Rate of Return*"_s, Pct(s.Rate, 4));

    switch (s.Method)
    {
    case rpmAnnuitize:
        // Kind 1 reduces at the first death and kind 2 at the owner's; other kinds print nothing.
        // A reduction of 100 percent or more ends the annuity, so 100 with kind 1 reads "Stops at
        // First Death", while 50 with kind 2 gives the percentage at Owner's Death.
        if ((s.ReduceKind == 1 || s.ReduceKind == 2) && s.ReducePercent > 0)
        {
            const QString amount = s.ReducePercent >= 100 ? u"Stops"_s : Pct(s.ReducePercent, 4);
            aLines.Add(aGDG, u"Annuity Reduction"_s,
                       (s.ReduceKind == 1 ? u"%1 at First Death"_s : u"%1 at Owner's Death"_s).arg(amount));
        }
        break;
    case rpmPercentOfAct: aLines.Add(aGDG, u"Payout Percent"_s, Pct(s.PayoutPercent, 4)); break;
    case rpmMarketResponsive: aLines.Add(aGDG, u"Initial Payout Percent"_s, Pct(s.PayoutPercent, 4)); break;
    case rpmDollarFlat: aLines.Add(aGDG, u"Distribution Per Month"_s, Dollar(s.MonthlyDollar.ToDouble())); break;
    case rpmDollarCOLA:
        aLines.Add(aGDG, u"Initial Distribution Per Month"_s, Dollar(s.MonthlyDollar.ToDouble()));
        break;
    // The remaining methods have no amount to show, so they get only the rate line and the start.
    default: break;
    }

    // A start at retirement is the ordinary case and gets no line, so a Start Distributions line
    // appears only when the start differs from it.
    if (s.StartMethod == sdsmAtRetirement)
        return;
    QString start;
    switch (s.StartMethod)
    {
    case sdsmDate: start = FormatDateTime(u"mmmm yyyy"_s, s.StartDate); break;
    case sdsmOwnersAge: start = u"Age "_s + Num(s.StartValue, 2); break;
    case sdsmYearsAfterRetirement: start = Num(s.StartValue, 2) + u"years after retire"_s; break;
    case sdsm59Half: start = u"Age 59\u00BD"_s; break;
    default: start = u"At Retirement"_s; break;
    }
    aLines.Add(aGDG, u"Start Distributions"_s, start);
}

// Writes a bold heading, a column header and one row per period, joined into one block by leaving
// out the bottom line on all but the last row. Adds nothing for an empty history.
void AddEmploymentHistoryLines(TGAClientReportRecords& aLines, TGapDataGroup aGDG, TRetirePersonBase& aPerson)
{
    const TEmploymentHistory& history = aPerson.PlanHistory();
    if (history.Count() == 0)
        return;
    TGAClientReportRecord* note = aLines.Add(aGDG, gartNotation, u"Employment History"_s);
    note->SetNotationBold(true);
    note->SetDrawBottomLine(false);
    TGAClientReportRecord* header =
        aLines.Add4Column(aGDG, u"Start Date"_s, u"End Date"_s, u"% Employed"_s, u"Yrs. of Svc."_s);
    header->SetIsHeaderRow(true);
    header->SetDrawBottomLine(false);
    for (int i = 0; i < history.Count(); ++i)
    {
        const TEmploymentHistoryItem& period = *history.GetTier(i);
        TDateTime start = period.StartDate();
        // The first period's own start date is not used. When service is given as years completed
        // by a date, AddServiceLines already reports the years up to that date, so the table
        // starts on the day after; otherwise it starts on the date of entry.
        if (i == 0)
            start = aPerson.YOSMethod() == rymDateYOS ? aPerson.YOSDate() + 1 : aPerson.DOE();
        // An end date below 1 means that none is entered; the period then runs to the retirement
        // date.
        const TDateTime end = period.EndDate() >= 1 ? period.EndDate() : aPerson.RetireDate();
        // Part-time service is credited in proportion: a period of 10 years at 50 percent counts
        // as 5 years.
        const double years = YOSYears360Between(start, end) * period.Percent() / 100.0;
        TGAClientReportRecord* line =
            aLines.Add4Column(aGDG, DateToStr(start), DateToStr(end), Pct(period.Percent(), 2), Num(years, 2));
        line->SetDrawBottomLine(i == history.Count() - 1);
    }
}

namespace {

// "Date Entered Plan" or the years of service as of a date, the plan's
// date-of-entry warning, then the employment history.
void AddServiceLines(TGAClientReportRecords& aLines, TGapDataGroup aGDG, TRetirePersonBase& aPerson,
                     const TPensionPlan* aPlan)
{
    if (aPerson.YOSMethod() == rymDateYOS)
        aLines.Add(aGDG, u"# of Years of Service Completed on %1"_s.arg(DateToStr(aPerson.YOSDate())),
                   Num(YOSYears360Between(aPerson.DOE(), aPerson.YOSDate()), 2));
    else
    {
        aLines.Add(aGDG, u"Date Entered Plan"_s, DateToStr(aPerson.DOE()));
        const QString warning = GetPensionPlanDOEWarningMsg(aPlan, aPerson.DOE());
        if (!warning.isEmpty())
            aLines.Add(aGDG, gartNotation, warning);
    }
    if (aPerson.PlanHistory().Count() > 0)
    {
        // Drops the rule under the line just written, so the history follows it without a break.
        // This has to come before AddEmploymentHistoryLines, which appends records and so changes
        // which one is last.
        if (aLines.Count() > 0)
            aLines.Items(aLines.Count() - 1)->SetDrawBottomLine(false);
        AddEmploymentHistoryLines(aLines, aGDG, aPerson);
    }
}

void AddCashActLines(TGAClientReportRecords& aLines, TGapDataGroup aGDG, double aRate, Currency aBalance)
{
    aLines.Add(aGDG, u"Pre-Retire Rate of Return*"_s, Pct(aRate, 4));
    aLines.Add(aGDG, u"Current Balance"_s, GapMoneyText(aBalance));
}

void AddDistributionLines(TGAClientReportRecords& aLines, TGapDataGroup aGDG, TRetirePayoutMethod aMethod,
                          const TPayoutLineSource& aPayout)
{
    aLines.Add(gdgGeneral, gartTertiaryHeader, u"Retirement Distributions"_s);
    aLines.Add(aGDG, u"Payout Method"_s, PayoutMethodName(aMethod));
    AddPayoutLines(aLines, aGDG, aPayout);
}

TPayoutLineSource PayoutSourceOfDC(TDCAccount& aAccount)
{
    TPayoutLineSource s;
    s.Method = aAccount.PayoutMethod();
    s.Rate = aAccount.PayoutROR();
    s.ReduceKind = static_cast<int>(aAccount.AnnuitySurvivorReduceMethod());
    s.ReducePercent = aAccount.AnnuitySurvivorReduceValue();
    s.PayoutPercent = aAccount.PayoutPercent();
    s.MonthlyDollar = aAccount.PayoutDollar();
    s.StartMethod = aAccount.DistStartMethod();
    s.StartDate = aAccount.GetDistStartDate();
    s.StartValue = aAccount.DistStartValue();
    return s;
}

// Writes the plan's own account and then, if the plan has a Roth account, a second section for it
// with its own balance, contributions and payout. The Pre-Tax heading appears only in that case,
// since a single account needs no telling apart.
void AddDCPlanLines(TGAClientReportRecords& aLines, TGapDataGroup aGDG, TRetirePersonBase& aPerson,
                    TDCAccount& aAccount)
{
    const bool hasRoth = aAccount.DCPlan() && aAccount.DCPlan()->HasRothAct();
    if (hasRoth)
        aLines.Add(aGDG, gartTertiaryHeader, u"Pre-Tax Account"_s)->SetIsHeaderRow(true);
    if (aAccount.GetRequiresDOEDOB())
        AddServiceLines(aLines, aGDG, aPerson, aAccount.Plan());
    AddCashActLines(aLines, aGDG, aAccount.AccumROR(), aAccount.ActBalance());
    if (aAccount.CanHaveEEContrib())
    {
        TContribLineSource s;
        s.Account = &aAccount;
        s.Changes = &aAccount.CustomContribChanges();
        s.DepositInc = &aAccount.IncInfo();
        s.Raises = aPerson.Raises();
        s.Method = aAccount.ContribMethod();
        s.Value = aAccount.ContribValue();
        s.ValueText = aAccount.ContribValuePic();
        s.HasContrib = aAccount.HasContrib();
        s.DepositsPerYear = aPerson.PayPerYear();
        // The -1 keeps the split line out of the report when the account does not call for a
        // percentage.
        s.PercentOfMaxToPreTax = aAccount.RequiresPreTaxPercentOfMax() ? aAccount.PreTaxPercentOfMax() : -1;
        s.HasLoan = aAccount.HasLoan();
        s.LoanPayments = aAccount.LoanNumPayments();
        s.LoanPayment = aAccount.LoanPayment();
        AddContributionLines(aLines, s);
    }
    if (aAccount.DCPlan())
        aLines.Add(gdgGeneral, gartNotation, aAccount.ContribInfo().Description());
    // The caption is taken from the plan, which may be null, but the answers come from the account
    // itself.
    if (aAccount.HasCustomPrompts())
        AddCustomPromptLines(aLines, aGDG, aAccount.Plan() ? aAccount.Plan()->Custom().GroupCaption : QString(),
                             aAccount.Custom().Prompts);
    AddDistributionLines(aLines, aGDG, aAccount.PayoutMethod(), PayoutSourceOfDC(aAccount));

    if (!hasRoth)
        return;
    TDCRothAccount& roth = aAccount.RothAct();
    aLines.Add(aGDG, gartTertiaryHeader, u"Roth Account"_s)->SetIsHeaderRow(true);
    AddCashActLines(aLines, aGDG, roth.AccumROR(), roth.ActBalance());
    // The Roth account has its own contribution and loan, but raises and pay periods belong to the
    // person and are the same as for the pre-tax account.
    TContribLineSource s;
    s.Account = &roth;
    s.Changes = &roth.CustomContribChanges();
    s.DepositInc = &roth.IncInfo();
    s.Raises = aPerson.Raises();
    s.Method = roth.ContribMethod();
    s.Value = roth.ContribValue();
    s.ValueText =
        roth.ContribMethod() == radmDollar ? Dollar(roth.ElectiveDollar().ToDouble()) : Num(roth.ElectivePercent(), 4);
    s.DepositsPerYear = aPerson.PayPerYear();
    s.HasLoan = roth.HasLoan();
    s.LoanPayments = roth.LoanNumPayments();
    s.LoanPayment = roth.LoanPayment();
    AddContributionLines(aLines, s);
    AddDistributionLines(aLines, aGDG, roth.PayoutMethod(), PayoutSourceOf(roth));
}

// Words the reduction by its method. The percentage serves two of them: alone it is a share of the
// whole benefit, with the marital years it is a share of the crediting for those years only.
QString DivorceReductionText(const TDBAccount& aAccount)
{
    switch (aAccount.DivorceReduceMethod())
    {
    case dbdrmPercentOfTotal: return u"%1 of the Benefit"_s.arg(Pct(aAccount.DivorceReducePercent(), 4));
    case dbdrmMonthlyDollar: return u"%1 per Month"_s.arg(GapMoneyText(aAccount.DivorceReduceDollar()));
    case dbdrmPercentForYOS:
        return u"%1 of the Crediting for %2 Years of Service"_s.arg(Pct(aAccount.DivorceReducePercent(), 4),
                                                                    Num(aAccount.DivorceMaritalYears(), 2));
    default: return u"No Reduction"_s;
    }
}

// The defined-benefit plan: the option chosen, the service and its
// history, the additions the plan allows and a divorce reduction.
void AddDBPlanLines(TGAClientReportRecords& aLines, TGapDataGroup aGDG, TRetireCalcs& aCalcs,
                    TRetirePersonBase& aPerson, TDBAccount& aAccount)
{
    aLines.Add(aGDG, u"Survivor Benefit Option"_s, aAccount.ActiveOptionName());
    // The spouse's birth date is listed here only when the calculation has no spouse but the
    // person still carries a valid date.
    if (!aCalcs.HasSpouse() && aPerson.SpousesDOBValid())
        aLines.Add(aGDG, u"Spouse's DOB"_s, DateToStr(aPerson.SpousesDOB()));
    AddServiceLines(aLines, aGDG, aPerson, aAccount.Plan());
    const TDBPlan& plan = aAccount.DBPlan();
    // Each addition needs both the plan's permission and an amount above zero, so a value left in
    // the account under a plan that does not allow it stays out of the report.
    if (plan.AllowAddCreditingYOS && aAccount.AddCreditingYOS() > 0)
        aLines.Add(aGDG, u"Additional Crediting YOS"_s, Num(aAccount.AddCreditingYOS(), 4));
    if (plan.AllowAddQualifyingYOS && aAccount.AddQualifyingYOS() > 0)
        aLines.Add(aGDG, u"Additional Qualifying YOS"_s, Num(aAccount.AddQualifyingYOS(), 4));
    if (plan.AllowAddFunds && aAccount.AddFunds() > Currency())
        aLines.Add(aGDG, u"Additional Funds"_s, GapMoneyText(aAccount.AddFunds()));
    if (aAccount.DivorceReduceMethod() != dbdrmNone)
        aLines.Add(aGDG, u"Divorce Reduction"_s, DivorceReductionText(aAccount));
    if (aAccount.HasCustomPrompts())
        AddCustomPromptLines(aLines, aGDG, aAccount.Plan() ? aAccount.Plan()->Custom().GroupCaption : QString(),
                             aAccount.Custom().Prompts);
}

}   // namespace

// Starts a person's plan section. All that follows the name depends on the plan type and on the
// account being of the matching class; if either does not fit, the section ends with the plan's
// name.
void AddRetirePlanInfo(TGAClientReportRecords& aLines, TRetireCalcs& aCalcs, TRetirePersonBase& aPerson)
{
    const TGapDataGroup gdg = aPerson.ClientSpouse() == csSpouse ? gdgSpouse : gdgClient;
    const TRetireCasePersonKind& kind = aCalcs.PersonKind();
    aLines.SetSubHeader(u"Retirement Plan Data"_s);
    auto* pensionAct = kind.PensionAct(&aPerson);
    // Without an account object the name comes from the person kind, and an empty name from either
    // source prints as "(None)".
    const QString name = pensionAct ? pensionAct->GetName() : kind.PensionActName(&aPerson);
    aLines.Add(gdg, u"Retirement Plan"_s, name.isEmpty() ? u"(None)"_s : name);
    // The cast gives null for a missing account or one of another class, and the casts below pass
    // that null on, so no plan lines are written then.
    auto* pension = dynamic_cast<TPensionAccount*>(pensionAct);
    switch (kind.PensionActType(&aPerson))
    {
    case pptDC:
        if (auto* dc = dynamic_cast<TDCAccount*>(pension))
            AddDCPlanLines(aLines, gdg, aPerson, *dc);
        break;
    case pptDB:
        if (auto* db = dynamic_cast<TDBAccount*>(pension))
            AddDBPlanLines(aLines, gdg, aCalcs, aPerson, *db);
        break;
    default: break;
    }
}

// Lists the prompts in their stored order, putting a group's caption before its first line.
// Prompts without a definition, invisible ones and those kept out of reports are skipped before
// the group is looked at, so they never bring up a caption.
void AddCustomPromptLines(TGAClientReportRecords& aLines, TGapDataGroup aGDG, const QString& aCaption,
                          const TCustomPromptDatas& aPrompts)
{
    aLines.Add(aGDG, gartTertiaryHeader, aCaption);
    int previousGroup = 0;
    bool groupHidden = false;
    for (int i = 0; i < aPrompts.Count(); ++i)
    {
        const TCustomPromptData& prompt = *aPrompts.Items(i);
        const TCustomPromptDef* def = prompt.PromptDef();
        if (!def || !def->Visible || !def->IncludeInReports)
            continue;
        // A caption is written when the group changes from the prompt before, so groups 1, 1, 2, 1
        // give three captions. Group 0 equals the starting value, so prompts at the top of the
        // list with that group get none.
        if (def->GroupID != previousGroup)
        {
            previousGroup = def->GroupID;
            const TCustomPromptDefMgr* mgr = def->Prompts ? def->Prompts->Owner() : nullptr;
            const TCustomPromptGroup* group = mgr ? mgr->Groups.GetByID(def->GroupID) : nullptr;
            // The flag holds until the next change of group and so hides every prompt in between.
            // A group whose ID is not found does not count as hidden: its prompts are listed, but
            // without a caption.
            groupHidden = group && !group->Visible;
            if (group && group->Visible)
                aLines.Add(aGDG, gartTertiaryHeader, group->Caption);
        }
        if (groupHidden)
            continue;
        if (def->IsNotation())
        {
            // A bar splits a notation into a bold heading and its text: "Note|Read this" gives a
            // bold Note joined to Read this below it. Only the first bar splits; later ones stay
            // in the text.
            const int bar = def->Caption.indexOf(u'|');
            if (bar < 0)
                aLines.Add(aGDG, gartNotation, def->Caption);
            else
            {
                TGAClientReportRecord* head = aLines.Add(aGDG, gartNotation, def->Caption.left(bar));
                head->SetNotationBold(true);
                head->SetDrawBottomLine(false);
                aLines.Add(aGDG, gartNotation, def->Caption.mid(bar + 1));
            }
        }
        else
            aLines.Add(aGDG, def->Caption, prompt.DisplayValue());
    }
}
