/*
 * Turns paychecks and Form 1040 returns into the numbers, captions and texts of the "1040
 * Analysis" view, and writes edited amounts back to the model. Year-to-date totals and amount
 * lists travel as plain arrays or lists whose positions match an enum or a row table, so each
 * reader, writer and caption list must keep the same order. The values frame is built a column at
 * a time, the current return serving as baseline for the proposed one. The bracket model reads two
 * tier lists it does not own, and the solve at the end changes the client's paychecks or their
 * returns directly.
 */
#include "paycalc/Pay1040Logic.h"

#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "paycalc/PayCalcsSolving.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckPrompts.h"
#include "paycheck/TaxedPaycheck.h"

#include <QScopeGuard>
#include <algorithm>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

// ---------------------------------------------------------------- year to date

TYTDPaycheckCalculator::TYTDPaycheckCalculator(TPaycheck& aPaycheck, int aCheckNu)
    : FPaycheck(aPaycheck), FCheckNu(aCheckNu)
{
    // The totals are complete once the constructor returns. If the paycheck throws here, no
    // calculator object comes into being, so partial sums cannot be read.
    Calculate();
}

// Steps the shared paycheck through checks 1 to FCheckNu and sums what it reports for each.
// Without an employer only income and the two taxes grow; the additional income and the deductions
// stay at 0, because their active flags come from the employer.
void TYTDPaycheckCalculator::Calculate()
{
    // The paycheck shows check n's own values while its check number is n;
    // it is shared with the window, so it goes back to "no check" however
    // the adding ends.
    const auto restore = qScopeGuard([this] { FPaycheck.SetCheckNo(0); });
    const TEmployer* er = FPaycheck.Employer();
    // Check numbers start at 1, since 0 stands for "no check". With FCheckNu at 0 or below the
    // body never runs and the totals keep their initial zeros.
    for (int n = 1; n <= FCheckNu; ++n)
    {
        // This must come before the reads below, as they return the values of whichever check is
        // selected.
        FPaycheck.SetCheckNo(n);
        // Summer pay is taken out of the income total. If a check reports 2,000 of income with 300
        // of summer pay, 1,700 is added.
        FIncome = FIncome + FPaycheck.Income() - FPaycheck.SummerPayCalc();
        // A negative or zero additional income is skipped even on a check where it is active.
        if (FPaycheck.AddIncome() > Currency() && er && er->GetAddIncomeCheckActive(n))
            FAddIncome = FAddIncome + FPaycheck.AddIncome();
        if (er && er->GetSec125CheckActive(n))
            FSec125 = FSec125 + FPaycheck.Sec125();
        if (er && er->TSA().GetCheckActive(n))
            FTSA = FTSA + FPaycheck.TSADollarCalc();
        if (er && er->GetPensionCheckActive(n))
            FPension = FPension + FPaycheck.PensionDollarCalc();
        // The 457 amount is the only one here that also depends on the employer's hidden fields;
        // the other deductions go by their active check alone.
        if (er && !er->HiddenFields().Hide457() && er->Four57().GetCheckActive(n))
            F457 = F457 + FPaycheck.Four57DollarCalc();
        FFederalTaxes = FFederalTaxes + FPaycheck.FedTaxCalc();
        FStateTaxes = FStateTaxes + FPaycheck.StateTaxCalc();
    }
}

// Fills the array by position in TYTDRow order. All eight values have the same type, so the
// compiler would not notice two of them swapped; 457 comes before the pension here, as in the
// enum.
TYTDAmounts YTDAmountsOf(const TYTDPaycheckCalculator& aCalc)
{
    return {aCalc.Income(), aCalc.AddIncome(), aCalc.Sec125(),       aCalc.TSA(),
            aCalc.Four57(), aCalc.Pension(),   aCalc.FederalTaxes(), aCalc.StateTaxes()};
}

// Same positions as the overload above, which lets entered and calculated amounts be handled
// alike.
TYTDAmounts YTDAmountsOf(const TPaycheckYTDValues& aValues)
{
    return {aValues.Income(), aValues.AddIncome(), aValues.Sec125(),       aValues.TSA(),
            aValues.Four57(), aValues.Pension(),   aValues.FederalTaxes(), aValues.StateTaxes()};
}

namespace {

// The single place where an amounts array is stored in a person's values. Both the calculated and
// the manual assignment end here, so a new row needs its setter added only once on this side.
void SetYTDAmounts(TPaycheckYTDValues& aValues, const TYTDAmounts& a)
{
    aValues.SetIncome(a[ytdIncome]);
    aValues.SetAddIncome(a[ytdAddIncome]);
    aValues.SetSec125(a[ytdSec125]);
    aValues.SetTSA(a[ytdTSA]);
    aValues.SetFour57(a[ytd457]);
    aValues.SetPension(a[ytdPension]);
    aValues.SetFederalTaxes(a[ytdFederalTaxes]);
    aValues.SetStateTaxes(a[ytdStateTaxes]);
}

}   // namespace

void AssignCalculatedYTD(TPaycheckYTDValues& aValues, const TYTDPaycheckCalculator& aCalc)
{
    SetYTDAmounts(aValues, YTDAmountsOf(aCalc));
}

void AssignManualYTD(TPaycheckYTDValues& aValues, const TYTDAmounts& aAmounts, const TEmployer* aEmployer)
{
    // Works on a copy, so zeroing the hidden rows leaves the caller's amounts as they were typed.
    TYTDAmounts stored = aAmounts;
    for (int r = 0; r < YTDRowCount; ++r)
        if (YTDRowHidden(aEmployer, TYTDRow(r)))
            stored[r] = Currency();
    SetYTDAmounts(aValues, stored);
}

// Gross income, TSA and federal taxes have no case of their own and reach the default, so these
// rows are shown whatever the employer hides.
bool YTDRowHidden(const TEmployer* aEmployer, TYTDRow aRow)
{
    if (!aEmployer)
        return false;
    const TERHiddenFields& h = aEmployer->HiddenFields();
    switch (aRow)
    {
    case ytdAddIncome:
        return h.HideAddIncome();
    case ytdSec125:
        return h.HideSec125();
    case ytd457:
        return h.Hide457();
    case ytdPension:
        return h.HidePension();
    case ytdStateTaxes:
        return h.HideStateTaxes();
    default:
        return false;
    }
}

QString YTDRowCaption(const TEmployer* aEmployer, TYTDRow aRow)
{
    // Listed in TYTDRow order because the row number is the index. The row must be below
    // YTDRowCount; the lookup has no range check.
    static const std::array<QString, YTDRowCount> fixed{u"Gross Income"_s, u"Additional Income"_s, u"Section 125"_s,
                                                         u"TSA"_s,          u"457"_s,               u"Pension Plan"_s,
                                                         u"Federal Taxes"_s, u"State Taxes"_s};
    if (aEmployer)
    {
        QString own;
        if (aRow == ytdTSA)
            own = aEmployer->TSA().FundName();
        else if (aRow == ytd457)
            own = aEmployer->Four57().FundName();
        else if (aRow == ytdPension)
            own = aEmployer->UsedPensionPrompt();
        // An employer who left the fund name or prompt empty gets the fixed caption, as do the
        // rows that never set a name of their own.
        if (!own.isEmpty())
            return own;
    }
    return fixed[aRow];
}

// With 26 paychecks in the year the result is 25. With 0 paychecks the subtraction gives -1, which
// is raised to 0.
int YTDCheckNoMaximum(const TPaycheck& aPaycheck)
{
    return std::max(0, aPaycheck.ActualPayPerYear() - 1);
}

// ---------------------------------------------------------------- amounts

const QList<TFed1040AmountRow>& Fed1040AmountRows(TFed1040AmountList aList)
{
    // The order of these rows is the order in which Fed1040Amounts reads and SetFed1040Amounts
    // writes. Adding, removing or moving a row means changing all three together, or amounts land
    // under the wrong caption.
    static const QList<TFed1040AmountRow> add{
        {u"curInterest"_s, u"Taxable Interest Income"_s},
        {u"curDividend"_s, u"Dividend Income"_s},
        {u"curRefunds"_s, u"Taxable Refunds of State/Local Taxes"_s},
        {u"curAlimony"_s, u"Alimony Received"_s},
        {u"curBusinessIncome"_s, u"Business Income or Loss"_s},
        {u"curCapitalGain"_s, u"Capital Gain or Loss"_s},
        {u"curDistribution"_s, u"Capital Gain or Distribution not Reported"_s},
        {u"curIRADist"_s, u"Total IRA Distribution"_s},
        {u"curPensionDist"_s, u"Total Pension and Annuities"_s},
        {u"curRents"_s, u"Rents, Royalties, Partnerships"_s},
        {u"curOther"_s, u"Other Income"_s},
    };
    // "curAlimony" also occurs in the additional income list, where it means alimony received.
    // Names are therefore unique only within one list.
    static const QList<TFed1040AmountRow> adj{
        {u"curIRA"_s, u"IRA"_s},
        {u"curStudentLoan"_s, u"Student Loan Interest"_s},
        {u"curMSA"_s, u"Medical Savings Account"_s},
        {u"curMovingExpense"_s, u"Moving Expenses"_s},
        {u"curSelfEmployTax"_s, u"50% of Self-Employment Tax"_s},
        {u"curSelfEmployeeIns"_s, u"Self-Employment Insurance Deduction"_s},
        {u"curSelfEmployeeRetire"_s, u"Self-Employment SEP, Simple and Qualified Plan Contributions"_s},
        {u"curWithdrawlPenalties"_s, u"Penalty(s) on Early Withdrawal of Savings"_s},
        {u"curAlimony"_s, u"Alimony Paid"_s},
        {u"curTeacherJobExpenses"_s, u"Teacher Related Job Expenses (Max $250 per Teacher):"_s},
    };
    static const QList<TFed1040AmountRow> schA{
        {u"curMedicalDental"_s, u"Medical and Dental"_s},
        {u"curRealEstateTaxes"_s, u"Real Estate Taxes"_s},
        {u"curOtherTaxes"_s, u"Other Taxes Paid"_s},
        {u"curMortgageInterest"_s, u"Home Mortgage Interest"_s},
        {u"curOtherMortgageInterest"_s, u"Other Home Mortgage Interest"_s},
        {u"curPoints"_s, u"Deductible Points"_s},
        {u"curInvestmentInterest"_s, u"Deductible Investment Interest"_s},
        {u"curOtherInterest"_s, u"Other Deductible Interest"_s},
        {u"curCharity"_s, u"Total Gifts to Charity"_s},
        {u"curTheft"_s, u"Casualty/Theft Loss(es)"_s},
        {u"curJobExpenses"_s, u"Job Expenses/Other Misc."_s},
        {u"curOtherDeductions"_s, u"Other Misc. Deductions"_s},
    };
    // A value other than the first two selects Schedule A, the same fallback the reading and
    // writing functions use. The lists are static, so the returned reference stays valid after the
    // call.
    return aList == falAddIncome ? add : aList == falAdjIncome ? adj : schA;
}

// Reads the model items in row order, not by name. In the adjustments, for example, position 6
// pairs the "curSelfEmployeeRetire" row with QualfiedPlans.
QList<Currency> Fed1040Amounts(const TFed1040Calcs& aCalcs, TFed1040AmountList aList)
{
    if (aList == falAddIncome)
    {
        const TFedAddIncome& a = aCalcs.AddIncome();
        return {a.Interest(), a.Dividend(), a.Refunds(), a.Alimony(), a.Business(), a.CapitalGains(),
                a.Unreported(), a.IRADist(), a.PensionDist(), a.Rents(), a.Other()};
    }
    if (aList == falAdjIncome)
    {
        const TAdjToIncome& a = aCalcs.AdjIncome();
        return {a.IRA(),           a.StudentLoan(),   a.MSA(),           a.MovingExpense(),
                a.SelfEmployTax(), a.SelfEmployIns(), a.QualfiedPlans(), a.EarlyWIthdrawlPenalty(),
                a.Alimony(),       a.TeacherJobExpenses()};
    }
    const TFedSchedA& s = aCalcs.ScheduleA();
    return {s.MedicalDental(), s.RealEstateTaxes(), s.OtherTaxes(), s.Mortgage(),    s.OtherMortgage(),
            s.Points(),        s.Interest(),        s.OtherInterest(), s.Charity(), s.Theft(),
            s.JobExpenses(),   s.OtherDeductions()};
}

void SetFed1040Amounts(TFed1040Calcs& aCalcs, TFed1040AmountList aList, const QList<Currency>& v)
{
    // A list of the wrong length is dropped and the model stays as it was, with no sign to the
    // caller. The check also keeps the fixed indexes below within the list.
    if (v.size() != Fed1040AmountRows(aList).size())
        return;
    if (aList == falAddIncome)
    {
        TFedAddIncome& a = aCalcs.AddIncome();
        a.SetInterest(v[0]);
        a.SetDividend(v[1]);
        a.SetRefunds(v[2]);
        a.SetAlimony(v[3]);
        a.SetBusiness(v[4]);
        a.SetCapitalGains(v[5]);
        a.SetUnreported(v[6]);
        a.SetIRADist(v[7]);
        a.SetPensionDist(v[8]);
        a.SetRents(v[9]);
        a.SetOther(v[10]);
    }
    else if (aList == falAdjIncome)
    {
        TAdjToIncome& a = aCalcs.AdjIncome();
        a.SetIRA(v[0]);
        a.SetStudentLoan(v[1]);
        a.SetMSA(v[2]);
        a.SetMovingExpense(v[3]);
        a.SetSelfEmployTax(v[4]);
        a.SetSelfEmployIns(v[5]);
        a.SetQualfiedPlans(v[6]);
        a.SetEarlyWIthdrawlPenalty(v[7]);
        a.SetAlimony(v[8]);
        a.SetTeacherJobExpenses(v[9]);
    }
    else
    {
        TFedSchedA& s = aCalcs.ScheduleA();
        s.SetMedicalDental(v[0]);
        s.SetRealEstateTaxes(v[1]);
        s.SetOtherTaxes(v[2]);
        s.SetMortgage(v[3]);
        s.SetOtherMortgage(v[4]);
        s.SetPoints(v[5]);
        s.SetInterest(v[6]);
        s.SetOtherInterest(v[7]);
        s.SetCharity(v[8]);
        s.SetTheft(v[9]);
        s.SetJobExpenses(v[10]);
        s.SetOtherDeductions(v[11]);
    }
}

// Adds up the amounts passed in, so a dialog can show a total for values not yet stored in the
// model. An empty list gives 0.
Currency Fed1040AmountsTotal(const QList<Currency>& aAmounts)
{
    Currency total;
    for (Currency c : aAmounts)
        total = total + c;
    return total;
}

// Takes the totals from the stored model, unlike Fed1040AmountsTotal. The filing status matters to
// Schedule A only, which also needs the tax year of the current setup.
Currency Fed1040ListTotal(const TFed1040Calcs& aCalcs, TFed1040AmountList aList, const QString& aStatusAbbr)
{
    if (aList == falAddIncome)
        return aCalcs.AddIncome().Total();
    if (aList == falAdjIncome)
        return aCalcs.AdjIncome().Total();
    return aCalcs.ScheduleA().GetTotalDeductions(aStatusAbbr, Currency(), aCalcs.Current().TaxYear(), Currency());
}

QString Fed1040MoneyText(Currency aValue)
{
    // Whole dollars as the system's currency format rounds them.
    return FormatCurrencyText(aValue.ToDouble(), 0);
}

// ---------------------------------------------------------------- values

const QString& Fed1040LineCaption(TFed1040Line aLine)
{
    // Indexed by TFed1040Line, so the order must follow that enum. Too few entries would still
    // compile and leave the last captions empty.
    static const std::array<QString, Fed1040LineCount> captions{
        u"Client Net Income"_s,
        u"Spouse Net Income"_s,
        u"Total Wages"_s,
        u"Exemptions"_s,
        u"Additional Income"_s,
        u"Adjustments to Income"_s,
        u"Schedule A"_s,
        u"Calculated State and Local Taxes included in Schedule A's Value"_s,
        u"Net Taxable"_s,
        u"Tax Withheld"_s,
        u"Tax Due"_s,
        u"Tax Credit"_s,
        u"Credit for Qualified Retirement Savings Contributions (IRS Form 8880)"_s,
        u"Refund/(Payment)"_s,
        u"Change in Refund"_s,
        u"Client"_s,
        u"Client Employer"_s,
        u"Spouse"_s,
        u"Spouse Employer"_s,
        u"Top Tax Bracket"_s,
        u"Income in Top Tax Bracket"_s,
        u"Percent of Annual Income"_s,
        u"Taxes Paid in Top Tax Bracket"_s,
        u"Percent of Annual Taxation"_s,
        u"Unrealized Income in Top Tax Bracket"_s,
        u"Percent Change in Total Annual Taxation"_s,
    };
    return captions[aLine];
}

// Set stays false here, which tells a placeholder column from one filled by Fed1040ColumnOf.
TFed1040Column EmptyFed1040Column()
{
    TFed1040Column c;
    c.Text.fill(u"N/A"_s);
    return c;
}

// Works on the raw integer, avoiding floating point, so a tie is recognised exactly. 2.50 has the
// even whole part 2 and stays 2, 3.50 becomes 4, and -3.50 becomes -4.
int RoundRefundToDollars(Currency aValue)
{
    const std::int64_t raw = aValue.Raw();
    std::int64_t dollars = raw / Currency::Scale;
    const std::int64_t rest = raw % Currency::Scale;   // same sign as raw
    const std::int64_t half = Currency::Scale / 2;
    // The direction comes from raw and not from dollars, because a value such as -0.60 has a whole
    // part of 0 and would lose its sign; it rounds to -1.
    if (std::llabs(rest) > half || (std::llabs(rest) == half && dollars % 2 != 0))
        dollars += raw < 0 ? -1 : 1;
    return static_cast<int>(dollars);
}

// Starts from a column of "N/A" and overwrites the rows it has figures for, so a row that is not
// written keeps that text. Refund and the saver's credit are also kept as money, since Fed1040Case
// compares and rounds them.
TFed1040Column Fed1040ColumnOf(TFed1040Calcs& aCalcs, TFed1040Return& aReturn, TFed1040Return* aCurrent)
{
    TFed1040Column c = EmptyFed1040Column();
    auto& t = c.Text;
    t[f1040ClientIncome] = Fed1040MoneyText(aReturn.ClientIncome());
    t[f1040SpouseIncome] = Fed1040MoneyText(aReturn.SpouseIncome());
    t[f1040TotalWages] = Fed1040MoneyText(aReturn.TotalWages());
    t[f1040AddIncome] = Fed1040MoneyText(aCalcs.AddIncome().Total());
    t[f1040AdjIncome] = Fed1040MoneyText(aCalcs.AdjIncome().Total());
    t[f1040ScheduleA] = Fed1040MoneyText(aReturn.SchedATotal());
    t[f1040SchedAStateTaxes] = Fed1040MoneyText(aReturn.SchedAStateTaxes());
    t[f1040NetTaxable] = Fed1040MoneyText(aReturn.NetTaxable());
    t[f1040TaxWithheld] = Fed1040MoneyText(aReturn.TaxWithheld());
    t[f1040TaxDue] = Fed1040MoneyText(aReturn.TaxDue());
    t[f1040TaxCredit] = Fed1040MoneyText(aReturn.TaxCreditCalc());
    c.SaversCredit = aReturn.QualifiedPlanSavingsCredit();
    t[f1040SaversCredit] = Fed1040MoneyText(c.SaversCredit);
    c.Refund = aReturn.Refund();
    t[f1040Refund] = Fed1040MoneyText(c.Refund);
    // Without a current return to compare with, the row is blank rather than "N/A".
    t[f1040ChangeInRefund] = aCurrent ? Fed1040MoneyText(c.Refund - aCurrent->Refund()) : QString();
    t[f1040ClientTSA] = Fed1040MoneyText(aReturn.ClientTSA());
    t[f1040ClientERTSA] = Fed1040MoneyText(aReturn.ClientERTSA());
    t[f1040SpouseTSA] = Fed1040MoneyText(aReturn.SpouseTSA());
    t[f1040SpouseERTSA] = Fed1040MoneyText(aReturn.SpouseERTSA());

    // The top bracket: the highest tier with taxed income; none leaves the
    // group's column at "N/A".
    const TTaxedPaycheckTiers& tiers = aReturn.TaxTiers();
    if (const TTaxedPaycheckTier* top = tiers.TopIncomeBracket())
    {
        t[f1040TopBracket] = FormatTrimmedPercent(top->Rate(), 1);
        t[f1040TopIncome] = Fed1040MoneyText(top->Taxed());
        t[f1040TopPercentOfIncome] = FormatTrimmedPercent(top->PercentOfIncome(), 1);
        t[f1040TopTaxes] = Fed1040MoneyText(top->Taxes());
        t[f1040TopPercentOfTaxation] = FormatTrimmedPercent(top->PercentOfTaxation(), 1);
        // The part of the bracket that income has not reached: a tier holding 30,000 with 12,000
        // taxed in it shows 18,000.
        t[f1040TopUnrealized] = Fed1040MoneyText(top->TotalTierTaxable() - top->Taxed());
        if (aCurrent)
        {
            const Currency was = aCurrent->TaxTiers().TotalTaxation();
            // Guards the division. When the current return has no taxation, the row keeps "N/A".
            // Going from 5,000 to 4,500 gives -10 percent.
            if (was > Currency())
                t[f1040TopPercentChange] = FormatTrimmedPercent((tiers.TotalTaxation() - was) / was * 100, 1);
        }
    }
    c.Set = true;
    return c;
}

// The current return is held by reference and used twice, for its own column and as the baseline
// of the proposed one.
TFed1040Case Fed1040Case(TFed1040Calcs& aCalcs, TPaycheckIllustrationType aProposed)
{
    TFed1040Case c;
    c.ProposedScenario = aProposed;
    TFed1040Return& current = aCalcs.GetReturn(pitCurrent);
    c.Current = Fed1040ColumnOf(aCalcs, current, nullptr);
    c.Current.Text[f1040ChangeInRefund].clear();
    c.Proposed = Fed1040ColumnOf(aCalcs, aCalcs.GetReturn(aProposed), &current);
    c.ShowSaversCredit = c.Current.SaversCredit > Currency() || c.Proposed.SaversCredit > Currency();
    // Rounded from the money value, not read back from the formatted text.
    c.RefundEditorValue = RoundRefundToDollars(c.Proposed.Refund);
    return c;
}

// The check box and the note exclude each other, and neither is visible until year-to-date values
// exist. The note's text is set in every case, so the caller must go by NoteVisible.
TFed1040YTDOption Fed1040YTDOptionFor(const TFed1040Calcs& aCalcs, TPaycheckIllustrationType aProposed)
{
    TFed1040YTDOption o;
    const TFed1040Return& r = aCalcs.GetReturn(aProposed);
    const bool allowed = r.AllowUseYTDOption();
    const bool has = aCalcs.HasYTDValues();
    o.CheckBoxVisible = has && allowed;
    o.NoteVisible = has && !allowed;
    o.NoteText = r.UseYTD() ? u"Note: Values below use the Year-To-Date information entered."_s
                            : u"Note: Values below do NOT use the Year-To-Date information entered."_s;
    return o;
}

// ---------------------------------------------------------------- brackets

TdsFedBrackets::TdsFedBrackets(QObject* aParent) : QAbstractTableModel(aParent) {}

// The bracket setters only store pointers and notify nobody, so call this after changing or
// refilling the lists. A full reset is used because the number of rows may differ afterwards.
void TdsFedBrackets::DataChanged()
{
    beginResetModel();
    endResetModel();
}

int TdsFedBrackets::GetRecordCount() const
{
    if (!FCurrBracket || !FPropBracket)
        return 0;
    return std::max(FCurrBracket->Count(), FPropBracket->Count());
}

QVariant TdsFedBrackets::GetValue(int aRecord, int aItem) const
{
    if (!FCurrBracket || !FPropBracket || aRecord < 0)
        return {};
    // The bracket columns come from the longer list so that each record has a rate and limits.
    // Equal counts pick the current list.
    const TTaxedPaycheckTiers* brackets =
        FPropBracket->Count() > FCurrBracket->Count() ? FPropBracket : FCurrBracket;
    if (aRecord >= brackets->Count())
        return {};
    const auto money = [](Currency aValue) { return QVariant::fromValue(aValue); };
    switch (aItem)
    {
    case itRate:
        return brackets->Items(aRecord)->Rate();
    case itHigh:
        return money(brackets->Items(aRecord)->High());
    case itBracketIncome:
        return money(brackets->Items(aRecord)->TotalTierTaxable());
    case itCurrTaxable:
    case itCurrTaxes:
        // The shorter list runs out first. With 5 current and 7 proposed tiers, records 5 and 6
        // have empty current cells while the proposed cells hold amounts.
        if (aRecord >= FCurrBracket->Count())
            return {};
        return money(aItem == itCurrTaxable ? FCurrBracket->Items(aRecord)->Taxed()
                                            : FCurrBracket->Items(aRecord)->Taxes());
    case itPropTaxable:
    case itPropTaxes:
        if (aRecord >= FPropBracket->Count())
            return {};
        return money(aItem == itPropTaxable ? FPropBracket->Items(aRecord)->Taxed()
                                            : FPropBracket->Items(aRecord)->Taxes());
    default:
        return {};
    }
}

// Cells without a value are skipped. The three bracket columns give 0: the rate is a plain number,
// not money, and limits are not summed.
Currency TdsFedBrackets::FooterSum(int aItem) const
{
    Currency sum;
    for (int r = 0; r < GetRecordCount(); ++r)
        if (const QVariant v = GetValue(r, aItem); v.isValid() && aItem >= itCurrTaxable)
            sum = sum + v.value<Currency>();
    return sum;
}

QString TdsFedBrackets::DisplayText(int aRecord, int aItem) const
{
    const QVariant v = GetValue(aRecord, aItem);
    // Tested before formatting, as a null value would otherwise convert to 0 and show as a real
    // amount.
    if (!v.isValid())
        return {};
    // The rate is already in percent, so it is not multiplied: 12 becomes "12.00%".
    if (aItem == itRate)
        return FormatNumberText(v.toDouble(), 2) + u'%';
    return FormatCurrencyText(v.value<Currency>().ToDouble(), 0);
}

// The table is flat. Qt asks with a valid parent for the children of a cell, and there are none.
int TdsFedBrackets::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : GetRecordCount();
}

int TdsFedBrackets::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : ItemCount;
}

QVariant TdsFedBrackets::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid())
        return {};
    if (aRole == Qt::DisplayRole)
        return DisplayText(aIndex.row(), aIndex.column());
    if (aRole == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant TdsFedBrackets::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation != Qt::Horizontal || aRole != Qt::DisplayRole)
        return {};
    // "Taxable Income" and "Taxes" appear twice on purpose; the band from FedBracketBand tells the
    // current pair from the proposed pair.
    static const std::array<QString, ItemCount> captions{u"Rate"_s,           u"High"_s,  u"Bracket Income"_s,
                                                          u"Taxable Income"_s, u"Taxes"_s, u"Taxable Income"_s,
                                                          u"Taxes"_s};
    return aSection >= 0 && aSection < ItemCount ? captions[aSection] : QVariant();
}

// Relies on TItem keeping its groups together, bracket items first, then current, then proposed. A
// new item must go inside its group, or it falls under the wrong band.
QString FedBracketBand(const TdsFedBrackets& aSource, int aItem)
{
    if (aItem <= TdsFedBrackets::itBracketIncome)
        return u"Bracket"_s;
    if (aItem <= TdsFedBrackets::itCurrTaxes)
        return u"Current"_s;
    return aSource.ProposedBand();
}

// ---------------------------------------------------------------- income log

int IncomeLogGridHeight(int aHeaderHeight, int aFooterHeight, bool aFooterShown, int aRowHeight, int aRecordCount)
{
    // With a header of 20, a shown footer of 18 and rows of 17, the base is 40. Twelve records
    // give 244, three are given the room of ten (210), and forty stop at fifteen (295).
    int h = aHeaderHeight + 2 + (aFooterShown ? aFooterHeight : 0);
    if (aRecordCount <= 0)
        return h + 30;
    return h + aRowHeight * std::clamp(aRecordCount, 10, 15);
}

// ---------------------------------------------------------------- the window

TPaycheckIllustrationType Initial1040Scenario(T1040InitialIll aSetting, TPaycheckIllustrationType aActive)
{
    switch (aSetting)
    {
    case tfiiActivePaycheck:
        // The current paycheck already has its own column, so comparing it with itself would say
        // nothing; the first proposal takes its place.
        return aActive == pitCurrent ? pitProposed1 : aActive;
    case tfiiPartialYear:
        return pitPartialYear;
    case tfiiProposed1:
        return pitProposed1;
    case tfiiWholeYear:
    default:
        return pitWholeYear;
    }
}

// A 75 wide button in a 300 wide form goes to 112. A button wider than the form gets a negative
// position.
int Centred1040ButtonLeft(int aFormWidth, int aButtonWidth)
{
    // Integer division truncates toward zero, as the layout wants.
    return (aFormWidth - aButtonWidth) / 2;
}

// The sign of the current return's refund alone chooses the method, and both scenarios are then
// treated the same way. A refund of exactly 0 counts as a payment due.
void Solve1040Scenarios(TFed1040Calcs& aCalcs, TPaycheck& aClientWholeYear, TPaycheck& aClientPartialYear,
                        Currency aTHP)
{
    if (aCalcs.GetReturn(pitCurrent).Refund() <= Currency())
    {
        for (TPaycheck* p : {&aClientWholeYear, &aClientPartialYear})
        {
            // The line to solve for has to be chosen before the net pay is set, since setting the
            // net pay is what solves for it.
            p->SetChangeInPayLine(pciplTSAPreTax);
            p->SetNetPay(aTHP);
        }
        // The paychecks were changed behind the returns, so both are marked stale and calculate
        // afresh when next read.
        aCalcs.GetReturn(pitWholeYear).Invalidate();
        aCalcs.GetReturn(pitPartialYear).Invalidate();
        return;
    }
    aCalcs.GetReturn(pitWholeYear).FactorRefund(aTHP);
    aCalcs.GetReturn(pitPartialYear).FactorRefund(aTHP);
}
