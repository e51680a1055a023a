/*
 * Turns a paycheck, its employer and the W-4 settings into answers for an input form: which fields
 * show, which choices are valid and what to warn about. PayDataVisibility is the centre; it asks
 * EmployerRequiresDOE and the private helpers, and starts from a result with the inputs off, so
 * its early return hides them. Dates, employer IDs and employee classes are each settled by a
 * small function of their own. PayInputNotes gives advice and PayDataValid gives the verdict;
 * neither calls the other.
 */
#include "paycalc/PayDataInputLogic.h"

#include "core/DateRoutines.h"
#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"
#include "paycheck/DeferralLimits.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/PaycheckHelpers.h"
#include "paycheck/TaxTables.h"
#include "plans/PensionPlanLookup.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/ERProfitSharing.h"
#include "plans/model/PensionPlan.h"

using namespace Qt::StringLiterals;

namespace {

// The dollar and percent editors of a plan by its contribution method.
void ShowByMethod(bool aShown, TEEContribMethod aMethod, bool& aDollar, bool& aPercent)
{
    // A method that is neither dollar nor percent, or a plan that is not shown, switches both off.
    aDollar = aShown && aMethod == ecmDollar;
    aPercent = aShown && aMethod == ecmPercent;
}

const TDCProfitSharingEmployerClasses* EmployeeClasses(const TERRetSysContrib* aPlan)
{
    // A non-null result holds at least one class, so callers can use the pointer itself as the
    // test for showing a class list.
    if (!aPlan || !aPlan->DCPlan())
        return nullptr;
    const TDCProfitSharing* sharing = aPlan->DCPlan()->ERContrib().ProfitSharing();
    if (!sharing || sharing->Method() != epsmEmployeeClass || !sharing->EmployeeClasses() ||
        sharing->EmployeeClasses()->IsEmpty())
        return nullptr;
    return sharing->EmployeeClasses();
}

}   // namespace

bool EmployerRequiresDOE(const TEmployer* aEmployer, const TPensionNeedsDOE& aPensionNeedsDOE)
{
    if (!aEmployer)
        return false;
    const TERHiddenFields& h = aEmployer->HiddenFields();
    if (aEmployer->TSA().RequiresYOS() || (!h.Hide457() && aEmployer->Four57().RequiresYOS()))
        return true;
    if (h.HidePension())
        return false;
    // An empty std::function throws when called, so it is tested first and counts as no.
    return aPensionNeedsDOE && aPensionNeedsDOE(aEmployer->PensionPlan_ID());
}

bool CataloguePensionNeedsDOE(int aPensionPlanID)
{
    IPensionPlanLookup* lookup = PensionPlanLookup();
    // The lookup is not asked for an ID of 0 or less, and without an installed lookup the plan is
    // null, hence false.
    TPensionPlan* plan = aPensionPlanID > 0 && lookup ? lookup->GetPensionPlan(aPensionPlanID) : nullptr;
    return plan && plan->RequiresDOE();
}

TPayDataVisibility PayDataVisibility(const TPaycheck& aPaycheck, const TPensionNeedsDOE& aPensionNeedsDOE)
{
    TPayDataVisibility v;
    const TEmployer* e = aPaycheck.Employer();
    v.TSACaption = u"401(k)"_s;
    if (!e)
        return v;
    const TERHiddenFields& h = e->HiddenFields();
    v.DOBEnabled = true;
    v.IncomeEnabled = true;
    v.ShowDOE = EmployerRequiresDOE(e, aPensionNeedsDOE);
    v.ShowAddIncome = !h.HideAddIncome();
    v.ShowSummerPay = !h.HideSummerPay();
    v.ShowSec125 = !h.HideSec125();

    v.ShowRetireHeader = true;
    v.TSACaption = e->TSA().FundName();
    ShowByMethod(e->TSA().AllowEEElectiveContrib(), aPaycheck.TSAContribMethod(), v.ShowTSADollar, v.ShowTSAPercent);
    v.ShowTSAClasses = EmployeeClasses(&e->TSA()) != nullptr;
    if (!h.Hide457())
    {
        v.Four57Caption = e->Four57().FundName();
        ShowByMethod(e->Four57().AllowEEElectiveContrib(), aPaycheck.Four57ContribMethod(), v.Show457Dollar,
                     v.Show457Percent);
        v.Show457Classes = EmployeeClasses(&e->Four57()) != nullptr;
    }
    if (!h.HidePension() && e->PensionValueOverride())
    {
        v.PensionCaption = e->UsedPensionPrompt();
        v.ShowPensionDollar = e->PensionContribMethod() == cmDollar;
        v.ShowPensionPercent = e->PensionContribMethod() == cmPercent;
    }
    const bool tsaRoth = e->ShowTSARoth();
    const bool roth457 = e->Show457Roth();
    // Zero accounts also get the plural heading; a count of exactly 1 gives "Roth".
    v.RothCount = (tsaRoth ? 1 : 0) + (roth457 ? 1 : 0);
    v.RothHeader = v.RothCount == 1 ? u"Roth"_s : u"Roth Accounts"_s;
    if (tsaRoth)
    {
        v.TSARothCaption = e->TSA().FundName() + u" Roth:"_s;
        ShowByMethod(true, aPaycheck.RothTSAContribMethod(), v.ShowTSARothDollar, v.ShowTSARothPercent);
    }
    if (roth457)
    {
        v.Four57RothCaption = e->Four57().FundName() + u" Roth:"_s;
        ShowByMethod(true, aPaycheck.Roth457ContribMethod(), v.Show457RothDollar, v.Show457RothPercent);
    }

    // Plans taken before tax head their own block beside Section 125.
    v.ShowPreTaxHeader = e->RetirePlansArePreTax();
    // The two headers exclude each other, so the plans sit under exactly one of them.
    v.ShowRetireHeader = !v.ShowPreTaxHeader;
    v.ShowPreTaxGroup = v.ShowSec125 || v.ShowPreTaxHeader;
    v.ShowStateGroup = !h.HideStateTaxes();
    v.ShowLocalTaxes = !h.HideLocalTaxes();
    v.ShowAfterTax = !h.HideAfterTax();
    return v;
}

TFedW4Prompts FedW4Prompts(TPaycheckFedPre2020W4 aOption, bool aPre2020BoxTicked, bool aHasEmployer)
{
    TFedW4Prompts p;
    p.ShowPre2020Box = aOption == pfpwPrompt;
    // A tick counts only while the option is to prompt. Prompt with the box ticked gives the
    // earlier form and its allowances; pfpwPost2019 with it ticked still gives the current form.
    p.UsesCurrentW4 = aOption == pfpwPost2019 || (aOption == pfpwPrompt && !aPre2020BoxTicked);
    p.ShowMultipleJobs = p.UsesCurrentW4;
    p.ShowAddDeduct = p.UsesCurrentW4;
    p.ShowAllowances = !p.UsesCurrentW4;
    p.Enabled = aHasEmployer;
    return p;
}

void PreprocessFedStatusList(QStringList& aNames, int aTaxYearID, bool aPre2020BoxTicked)
{
    if (aTaxYearID <= 809 || !aPre2020BoxTicked)
        return;
    // Walks from the end so that the last match is found first. Of S, H1, H2 just H2 is removed,
    // and returning at once means the shortened list is not indexed again.
    for (int i = aNames.size() - 1; i >= 0; --i)
        if (aNames[i].startsWith(u'H'))
        {
            aNames.removeAt(i);
            return;
        }
}

void DOERange(TDateTime aDOB, TDateTime& aLow, TDateTime& aHigh)
{
    // 180 months are 15 years and 1080 are 90, so a birth date of 1 May 1980 gives 1 May 1995 to 1
    // May 2070.
    aLow = IncMonth(aDOB, 180);
    aHigh = IncMonth(aDOB, 1080);
}

TDateTime ClampDOE(TDateTime aDOE, TDateTime aDOB)
{
    // Tested before the range, or an empty date would be lifted to the low end.
    if (aDOE <= 0)
        return 0;
    TDateTime low = 0;
    TDateTime high = 0;
    DOERange(aDOB, low, high);
    if (aDOE < low)
        return low;
    if (aDOE > high)
        return high;
    return aDOE;
}

int ValidEmployerID(int aID, const QList<int>& aListed, bool aUseDefaultER, int aDefaultER)
{
    if (aListed.contains(aID))
        return aID;
    // An unlisted ID is not replaced unless the setting allows it; 0 stands for no employer.
    if (!aUseDefaultER)
        return 0;
    if (aListed.contains(aDefaultER))
        return aDefaultER;
    return aListed.isEmpty() ? 0 : aListed.first();
}

TEmployeeClassChoice EmployeeClassChoice(const TERRetSysContrib* aPlan, const QString& aWanted)
{
    TEmployeeClassChoice c;
    const TDCProfitSharingEmployerClasses* classes = EmployeeClasses(aPlan);
    if (!classes)
        return c;
    for (int i = 0; i < classes->Count(); ++i)
        c.Classes << (*classes)[i]->EmployeeClass();
    // Chosen takes the spelling stored with the class, which can differ in case from aWanted, so
    // that it equals an entry of Classes.
    if (const TDCProfitSharingEmployerClass* named = classes->ClassByName(aWanted))
        c.Chosen = named->EmployeeClass();
    else if (const TDCProfitSharingEmployerClass* lowest = classes->LowestRate())
        c.Chosen = lowest->EmployeeClass();
    return c;
}

namespace {

// The note for a table whose years do not include the pay date's.
QString TableYearNote(int aTableID, int aPayYear, const QString& aWhat)
{
    TTaxTable* table = TaxTables().GetTaxTableByID(aTableID);
    // Preset because an empty table skips the lookup that fills it.
    TTaxYears::TCalendarMatch match = TTaxYears::cmOwnYear;
    TTaxYear* year = table->Years().Count() > 0 ? table->Years().YearForCalendarYear(aPayYear, &match) : nullptr;
    if (!year)
        return u"No %1 withholding tables are shipped: no %1 tax is withheld."_s.arg(aWhat);
    if (match == TTaxYears::cmEarlierYear || match == TTaxYears::cmDefaultYear)
        return u"No %1 withholding tables for %2 are shipped: the tables of %3 are used."_s.arg(aWhat)
            .arg(aPayYear)
            .arg(year->Description());
    return QString();
}

}   // namespace

QStringList PayInputNotes(TPaycheck& aPaycheck)
{
    QStringList notes;
    const TEmployer* e = aPaycheck.Employer();
    if (!e)
        return notes;
    const int payYear = aPaycheck.PayYear();
    if (const QString n = TableYearNote(FederalTaxTableID, payYear, u"federal"_s); !n.isEmpty())
        notes << n;
    if (!e->HiddenFields().HideStateTaxes())
    {
        const int stateID = aPaycheck.UsedStateTaxTableID();
        // A missing or empty state table is reported here, so TableYearNote is left to judge the
        // year alone.
        TTaxTable* state = stateID > 0 ? TaxTables().GetTaxTableByID(stateID) : nullptr;
        if (!state || state->Years().Count() == 0)
            notes << u"The employer's state has no withholding tables: no state tax is withheld."_s;
        else if (const QString n = TableYearNote(stateID, payYear, state->TableName); !n.isEmpty())
            notes << n;
    }
    const Currency pay = aPaycheck.Income() + aPaycheck.AddIncome();
    // Without regular income the comparisons below mean nothing, so the notes gathered so far are
    // returned.
    if (aPaycheck.Income() <= Currency())
    {
        notes << u"The gross income per paycheck is 0: there is nothing to withhold or compare."_s;
        return notes;
    }
    // Roth amounts count too, because they also come out of the paycheck. With pay of 2,000, plans
    // of 1,500 and 400 and Section 125 of 200, the sum of 2,100 brings a note; exactly 2,000 does
    // not.
    const Currency tsa = aPaycheck.TSADollarCalc() + aPaycheck.RothTSADollarCalc();
    const Currency four57 =
        e->HiddenFields().Hide457() ? Currency() : aPaycheck.Four57DollarCalc() + aPaycheck.Roth457DollarCalc();
    const Currency deducted = tsa + four57 + aPaycheck.Sec125();
    if (deducted > pay)
        notes << u"The contributions and deductions of %1 a paycheck are more than its pay of %2."_s.arg(
            FormatCurrencyText(deducted.ToDouble(), 2), FormatCurrencyText(pay.ToDouble(), 2));
    const int checks = aPaycheck.ActualPayPerYear();
    // Goes by calendar year, so a birth date in December 1975 counts for the whole of pay year
    // 2025. A DOB of 0 is not set and gets no catch-up.
    const bool over50 = aPaycheck.DOB() > 0 && payYear - YearOf(aPaycheck.DOB()) >= 50;
    const Currency catchUp = over50 ? GetCatchUpLimit(payYear) : Currency();
    // Each plan is tested alone against its own limit plus the full catch-up. At 1,000 a check and
    // 26 checks, a limit of 20,000 with 5,000 catch-up is passed by 26,000, and the note quotes
    // 25,000.
    const auto limitNote = [&](const QString& aPlan, Currency aPerCheck, Currency aLimit) {
        const Currency yearly = aPerCheck * checks;
        if (yearly > aLimit + catchUp)
            notes << u"The %1 contributions of %2 a year are above the %3 elective deferral limit of %4."_s.arg(
                aPlan, FormatCurrencyText(yearly.ToDouble(), 2), QString::number(payYear),
                FormatCurrencyText((aLimit + catchUp).ToDouble(), 2));
    };
    limitNote(e->TSA().FundName(), tsa, GetElectiveDeferralLimit(payYear));
    if (!e->HiddenFields().Hide457())
        limitNote(e->Four57().FundName(), four57, Get457DeferralLimit(payYear));
    return notes;
}

// Stops at the first failure, so at most one message is added, after whatever aErrors already
// holds.
bool PayDataValid(bool aHasValidEmployer, bool aDOEShown, TDateTime aDOE, QStringList* aErrors)
{
    if (!aHasValidEmployer)
    {
        if (aErrors)
            *aErrors << u"Employer File not selected"_s;
        return false;
    }
    if (aDOEShown && aDOE <= 0)
    {
        if (aErrors)
            *aErrors << u"A valid Date of Employment is required"_s;
        return false;
    }
    return true;
}
