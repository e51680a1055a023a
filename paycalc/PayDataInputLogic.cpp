#include "paycalc/PayDataInputLogic.h"

#include "core/DateRoutines.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/ERProfitSharing.h"
#include "plans/model/PensionPlan.h"

using namespace Qt::StringLiterals;

namespace {

// The dollar and percent editors of a plan by its contribution method.
void ShowByMethod(bool aShown, TEEContribMethod aMethod, bool& aDollar, bool& aPercent)
{
    aDollar = aShown && aMethod == ecmDollar;
    aPercent = aShown && aMethod == ecmPercent;
}

const TDCProfitSharingEmployerClasses* EmployeeClasses(const TERRetSysContrib* aPlan)
{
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
    return aPensionNeedsDOE && aPensionNeedsDOE(aEmployer->PensionPlan_ID());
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
    for (int i = aNames.size() - 1; i >= 0; --i)
        if (aNames[i].startsWith(u'H'))
        {
            aNames.removeAt(i);
            return;
        }
}

void DOERange(TDateTime aDOB, TDateTime& aLow, TDateTime& aHigh)
{
    aLow = IncMonth(aDOB, 180);
    aHigh = IncMonth(aDOB, 1080);
}

TDateTime ClampDOE(TDateTime aDOE, TDateTime aDOB)
{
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
    if (const TDCProfitSharingEmployerClass* named = classes->ClassByName(aWanted))
        c.Chosen = named->EmployeeClass();
    else if (const TDCProfitSharingEmployerClass* lowest = classes->LowestRate())
        c.Chosen = lowest->EmployeeClass();
    return c;
}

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
