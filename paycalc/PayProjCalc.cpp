/*
 * Carries one scenario's paycheck into a person of a retirement projection. AssignPaycheckToClient
 * drives it: it checks the accounts, sets income and pay count, then builds one TAccountStep for
 * the TSA plan and, if offered, one for the 457 plan. AssignAccount writes a step to the pre-tax
 * account and its Roth part, and ApplyContribChange adds later changes and increases. The order
 * matters, since each account is cleared first and the increases attach to the contribution
 * written just before. The small Get functions decide which plans and Roth parts exist.
 */
#include "paycalc/PayProjCalc.h"

#include "core/types/Exception.h"
#include "paycheck/Employer.h"
#include "paycheck/PayContribChanges.h"
#include "paycheck/Paycheck.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "plans/model/PensionPlan.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

QString Tr(const char* aText)
{
    return QCoreApplication::translate("TPayProjRules", aText);
}

// A contribution per check in the terms of its method.
double ByMethod(TEEContribMethod aMethod, double aPercent, Currency aDollars)
{
    // ProjectionMethod tests the same condition, so a value from here fits the unit of the method
    // stored with it.
    return aMethod == ecmPercent ? aPercent : aDollars.ToDouble();
}

// The values one account step gives a pre-tax account and its Roth part.
struct TAccountStep
{
    // Methods and values travel in pairs: a value is a percentage when its method is ecmPercent,
    // else dollars per check. The two change keys select the paycheck's planned change for each
    // part.
    TEEContribMethod PreTaxMethod = ecmDollar;
    double PreTaxValue = 0;
    TEEContribMethod RothMethod = ecmDollar;
    double RothValue = 0;
    TPaycheckRetireAct PreTaxChange = praTSAPreTax;
    TPaycheckRetireAct RothChange = praTSARoth;
    bool MaxAllowed = false;
    QString ProfitSharingClass;
};

template <class TAct>
void ClearChanges(TAct& aAct)
{
    // Without this, assigning a second time would add events to those of the first.
    aAct.IncInfo().SetMethod(sadimNone);
    aAct.CustomContribChanges().Clear();
}

// One event from today carrying the contribution; its Tag keeps the years
// it was assigned with.
TContribChangeEvent* AddTodayEvent(TCashContribDepositInc& aIncInfo, TCustomContribConfig& aConfig,
                                   TRetireActDepMethod aMethod, double aValue)
{
    aConfig.SetChangeEventType(ccetYears);
    aIncInfo.SetMethod(sadimCustomize);
    TContribChangeEvent* e = aConfig.Events().Add();
    e->SetContribMethod(aMethod);
    e->SetContribValue(aValue);
    e->SetYears(0);
    e->SetTag(0);
    return e;
}

void AssignAccount(TPaycheckIllustrationType aScenario, bool aAssignToEvents, TPaycheck& aPaycheck, TDCAccount& aAct,
                   TDCRothAccount* aRoth, bool aHasTSARoth, const TAccountStep& aStep)
{
    ClearChanges(aAct);
    if (aRoth)
        ClearChanges(*aRoth);

    const TPaycheckQuickMaxIncContrb option = aPaycheck.MaxTSAIncOption();
    // The Roth-only choice keeps pre-tax off the maximum only if there is a TSA Roth part to take
    // it; without one, pre-tax still gets the maximum.
    const bool preTaxMax = aScenario == pitMaximum && aStep.MaxAllowed && !(aHasTSARoth && option == pqmiccRothOnly);
    // pqmiccPreTax leaves the Roth part on its own method. For an even or proportional split both
    // parts are set to the maximum, and PreTaxShareOfMax gives the division between them.
    const bool rothMax = aScenario == pitMaximum && aStep.MaxAllowed &&
                         (option == pqmiccEvenInc || option == pqmiccRothOnly || option == pqmiccProportional);
    const TRetireActDepMethod preTaxMethod =
        preTaxMax ? radmMaximum : TPayProjRules::ProjectionMethod(aStep.PreTaxMethod);
    const TRetireActDepMethod rothMethod = rothMax ? radmMaximum : TPayProjRules::ProjectionMethod(aStep.RothMethod);

    // In event form the contribution goes into an event and the account's own method and value are
    // not written; otherwise no event exists yet when the planned change is applied.
    if (aAssignToEvents)
    {
        AddTodayEvent(aAct.IncInfo(), aAct.CustomContribChanges(), preTaxMethod, aStep.PreTaxValue)
            ->SetAlwaysFirst(true);
        if (aRoth)
            AddTodayEvent(aRoth->IncInfo(), aRoth->CustomContribChanges(), rothMethod, aStep.RothValue);
    }
    else
    {
        aAct.SetContribMethod(preTaxMethod);
        aAct.SetContribValue(aStep.PreTaxValue);
        if (aRoth)
        {
            aRoth->SetContribMethod(rothMethod);
            aRoth->SetContribValue(aStep.RothValue);
        }
    }

    // Relies on the enum order. Scenarios outside the range get no planned change and no
    // increases.
    if (aScenario >= pitProposed1 && aScenario <= pitPartialYear)
    {
        const TPayActsContribChanges& changes = aPaycheck.ContribChanges();
        TPayProjRules::ApplyContribChange(*changes.GetChanges(aStep.PreTaxChange), aAct.IncInfo(),
                                          aAct.CustomContribChanges(), aAct.ContribMethod());
        if (aRoth)
            TPayProjRules::ApplyContribChange(*changes.GetChanges(aStep.RothChange), aRoth->IncInfo(),
                                              aRoth->CustomContribChanges(), aRoth->ContribMethod());
    }

    aAct.SetPreTaxPercentOfMax(TPayProjRules::PreTaxShareOfMax(aPaycheck));
    aAct.SetProfitSharingClass(aStep.ProfitSharingClass);
}

}   // namespace

bool TERRothActVisible::IsRothVisible(bool aHidden, const TERRetSysContrib& aSetup)
{
    // A shown custom plan also has to contain a Roth account; other plans need only not be hidden.
    if (!aHidden && aSetup.IsCustomPlan())
        return aSetup.DCPlan() && aSetup.DCPlan()->HasRothAct();
    return !aHidden;
}

bool TPayProjRules::GetHasTSARoth(const TEmployer* aEmployer)
{
    return aEmployer && TERRothActVisible::IsRothVisible(aEmployer->HiddenFields().HideTSARoth(), aEmployer->TSA());
}

bool TPayProjRules::GetHas457(const TEmployer* aEmployer)
{
    return aEmployer && !aEmployer->HiddenFields().Hide457();
}

bool TPayProjRules::GetHas457Roth(const TEmployer* aEmployer)
{
    // Looks at the Roth setting without asking whether the 457 plan itself is hidden, so the
    // callers here test GetHas457 first.
    return aEmployer && TERRothActVisible::IsRothVisible(aEmployer->HiddenFields().Hide457Roth(), aEmployer->Four57());
}

QString TPayProjRules::GetTSAName(const TEmployer* aEmployer)
{
    return aEmployer ? aEmployer->TSA().FundName() : QString();
}

QString TPayProjRules::Get457Name(const TEmployer* aEmployer)
{
    return aEmployer ? aEmployer->Four57().FundName() : QString();
}

QString TPayProjRules::GetTSARothName(const TEmployer* aEmployer)
{
    return GetTSAName(aEmployer) + QStringLiteral(" Roth");
}

QString TPayProjRules::Get457RothName(const TEmployer* aEmployer)
{
    return Get457Name(aEmployer) + QStringLiteral(" Roth");
}

TDCAccount* TPayProjRules::TSAAct(TRetirePerson& aPerson)
{
    return aPerson.DCAct();
}

TDCRothAccount* TPayProjRules::TSARothAct(TRetirePerson& aPerson, const TEmployer* aEmployer)
{
    TDCAccount* tsa = aPerson.DCAct();
    return tsa && GetHasTSARoth(aEmployer) ? &tsa->RothAct() : nullptr;
}

TDCAccount* TPayProjRules::Four57Act(TRetirePerson& aPerson, const TEmployer* aEmployer)
{
    // Expects exactly one pension account, and the cast gives null when that one is of another
    // kind.
    if (!GetHas457(aEmployer) || aPerson.PensionAccounts().Count() != 1)
        return nullptr;
    return dynamic_cast<TDCAccount*>(aPerson.PensionAccounts().Items(0));
}

TDCRothAccount* TPayProjRules::Four57RothAct(TRetirePerson& aPerson, const TEmployer* aEmployer)
{
    TDCAccount* act = Four57Act(aPerson, aEmployer);
    return act && GetHas457Roth(aEmployer) ? &act->RothAct() : nullptr;
}

TRetireActDepMethod TPayProjRules::ProjectionMethod(TEEContribMethod aMethod)
{
    return aMethod == ecmPercent ? radmPercentOfPay : radmDollar;
}

double TPayProjRules::TSAValue(TPaycheck& aPaycheck)
{
    return ByMethod(aPaycheck.TSAContribMethod(), aPaycheck.TSAPercentCalc(), aPaycheck.TSADollarCalc());
}

double TPayProjRules::TSARothValue(TPaycheck& aPaycheck)
{
    return ByMethod(aPaycheck.RothTSAContribMethod(), aPaycheck.RothTSAPercentCalc(), aPaycheck.RothTSADollarCalc());
}

double TPayProjRules::Four57Value(TPaycheck& aPaycheck)
{
    return ByMethod(aPaycheck.Four57ContribMethod(), aPaycheck.Four57PercentCalc(), aPaycheck.Four57DollarCalc());
}

double TPayProjRules::Four57RothValue(TPaycheck& aPaycheck)
{
    return ByMethod(aPaycheck.Roth457ContribMethod(), aPaycheck.Roth457PercentCalc(), aPaycheck.Roth457DollarCalc());
}

double TPayProjRules::PreTaxShareOfMax(TPaycheck& aPaycheck)
{
    if (!GetHasTSARoth(aPaycheck.Employer()))
        return 100;
    const double tsa = aPaycheck.TSAPercentCalc();
    const double roth = aPaycheck.RothTSAPercentCalc();
    switch (aPaycheck.MaxTSAIncOption())
    {
    case pqmiccPreTax: return 100;
    case pqmiccEvenInc: {
        // The room left under the maximum is halved. With m 20, tsa 6 and roth 4 the room is 10,
        // so pre-tax gets 6 + 5 = 11 of 20, which is 55. std::max keeps the room at 0 when the
        // contributions already pass the maximum, and an m of 0 gives 100 instead of a division by
        // zero.
        const double m = aPaycheck.GetTSAMaxContribPercent(true);
        const double s = std::max(0.0, m - (tsa + roth));
        return m > 0 ? (tsa + s * 0.5) / m * 100 : 100;
    }
    case pqmiccRothOnly: return 0;
    case pqmiccProportional: {
        // Keeps the present ratio: 6 pre-tax and 2 Roth give 75.
        const double t = tsa + roth;
        if (t > 0)
            return tsa / t * 100;
        // With nothing contributed there is no ratio to keep, so a separate option decides.
        switch (aPaycheck.MaxTSAIncPropOption())
        {
        case pqmpicBoth: return 50;
        case pqmpicRoth: return 0;
        case pqmpicPreTax: break;
        }
        return 100;
    }
    }
    return 100;
}

void TPayProjRules::CheckAccounts(TRetirePerson& aClient, const TPaycheck& aPaycheck)
{
    if (!aClient.DCAct())
        throw Exception(Tr("The projection has no account for the %1 plan: choose the employer's plan for the "
                           "person first.")
                            .arg(GetTSAName(aPaycheck.Employer())));
    if (GetHas457(aPaycheck.Employer()) && aClient.PensionAccounts().Count() == 0)
        throw Exception(Tr("The employer offers the %1 plan, but the projection has no account for it.")
                            .arg(Get457Name(aPaycheck.Employer())));
}

void TPayProjRules::AssignPaycheckToClient(TPaycheckIllustrationType aScenario, bool aAssignToEvents,
                                           TRetirePerson& aClient, TPaycheck& aPaycheck)
{
    // Comes first so that a throw leaves the person untouched. The later use of DCAct and of
    // pension account 0 depends on it.
    CheckAccounts(aClient, aPaycheck);
    TEmployer* employer = aPaycheck.Employer();

    aClient.SetPayrollIncome(aPaycheck.Income());
    // Reset so that an amount from an earlier assignment does not stay when the branch below is
    // skipped.
    aClient.SetPaycheckAmount(Currency());
    if (employer && !employer->HiddenFields().HideAddIncome() && employer->AddIncomeSubjectToRetCont() &&
        aPaycheck.AddIncome() > Currency())
    {
        // Additional income on every check simply joins the regular income: 2,000 plus 100 becomes
        // 2,100. If it comes on 20 of 26 checks, the 100 goes in as a separate amount, with the
        // schedule saying which checks carry it.
        if (employer->CountActiveAddIncome() == employer->PayPerYear())
            aClient.SetPayrollIncome(aPaycheck.Income() + aPaycheck.AddIncome());
        else
        {
            aClient.SetPaycheckAmount(aPaycheck.AddIncome());
            employer->GetAddIncomeChecks(aClient.AddIncomeSchedule());
        }
    }
    aClient.SetPayPerYear(aPaycheck.ActualPayPerYear());

    const bool hasTSARoth = GetHasTSARoth(employer);
    TAccountStep tsa;
    tsa.PreTaxMethod = aPaycheck.TSAContribMethod();
    tsa.PreTaxValue = TSAValue(aPaycheck);
    tsa.RothMethod = aPaycheck.RothTSAContribMethod();
    tsa.RothValue = TSARothValue(aPaycheck);
    tsa.PreTaxChange = praTSAPreTax;
    tsa.RothChange = praTSARoth;
    tsa.MaxAllowed = aScenario == pitMaximum;
    tsa.ProfitSharingClass = aPaycheck.ProfitSharingClassTSA();
    AssignAccount(aScenario, aAssignToEvents, aPaycheck, *aClient.DCAct(), TSARothAct(aClient, employer), hasTSARoth,
                  tsa);

    if (GetHas457(employer))
    {
        // An account of another kind is passed over without an error.
        if (auto* act = dynamic_cast<TDCAccount*>(aClient.PensionAccounts().Items(0)))
        {
            TAccountStep f;
            f.PreTaxMethod = aPaycheck.Four57ContribMethod();
            f.PreTaxValue = Four57Value(aPaycheck);
            f.RothMethod = aPaycheck.Roth457ContribMethod();
            f.RothValue = Four57RothValue(aPaycheck);
            f.PreTaxChange = pra457PreTax;
            f.RothChange = pra457Roth;
            // Keeps the 457 plan on its own methods even in the maximum scenario, so the
            // hasTSARoth argument below has no effect.
            f.MaxAllowed = false;
            // The paycheck keeps a profit-sharing class of the 457 plan's own.
            f.ProfitSharingClass = aPaycheck.ProfitSharingClass457();
            AssignAccount(aScenario, aAssignToEvents, aPaycheck, *act,
                          GetHas457Roth(employer) ? &act->RothAct() : nullptr, hasTSARoth, f);
        }
    }
    else if (aClient.PensionAccounts().Count() > 0)
    {
        // An employer without a 457 plan leaves the person with no pension accounts. Invalidate
        // runs just when some were removed.
        aClient.PensionAccounts().Clear();
        aClient.Invalidate();
    }
}

void TPayProjRules::ApplyContribChange(const TPayActContribChange& aChange, TCashContribDepositInc& aIncInfo,
                                       TCustomContribConfig& aConfig, TRetireActDepMethod aOwnMethod)
{
    // method and inc follow the contribution that the increases belong to: first the account's
    // own, then an event if one is made here or already stands alone.
    TRetireActDepMethod method = aOwnMethod;
    TCashContribDepositInc* inc = &aIncInfo;
    TContribChangeEvents& events = aConfig.Events();
    if (aChange.ChangeContrib())
    {
        aIncInfo.SetMethod(sadimCustomize);
        aConfig.SetChangeEventType(ccetYears);
        // A change due today overwrites a lone event instead of standing beside it. With 5 percent
        // from today, a change to 8 percent in 0 years leaves one event at 8; in 3 years it makes
        // two, and the increases go to the second.
        TContribChangeEvent* e =
            events.Count() != 1 || aChange.ChangeContribYears() != 0 ? events.Add() : events.Items(0);
        e->SetYears(aChange.ChangeContribYears());
        e->SetTag(aChange.ChangeContribYears());
        e->SetContribMethod(aChange.FutureContribMethod());
        e->SetContribValue(aChange.FutureContribValue());
        method = aChange.FutureContribMethod();
        inc = &e->IncInfo();
    }
    else if (events.Count() == 1)
    {
        method = events.Items(0)->ContribMethod();
        inc = &events.Items(0)->IncInfo();
    }

    // A contribution at the maximum has no amount of its own to raise, so increases are switched
    // off whatever the change asks for.
    if (method == radmMaximum)
    {
        inc->SetMethod(sadimNone);
        return;
    }
    inc->SetMethod(aChange.IncContribMethod());
    if (aChange.IncContribMethod() == sadimNone)
        return;
    // The change keeps its limits in both units, and the one matching the method is taken; a
    // percent limit on a dollar contribution would be read as dollars.
    const bool percent = method == radmPercentOfPay;
    inc->SetIncPercent(aChange.IncPercent());
    inc->SetIncDollar(Currency(aChange.IncDollar()));
    inc->SetIncPercentage(aChange.IncPercentage());
    inc->SetIncLimitMethod(aChange.IncLimitMethod());
    inc->SetIncYears(aChange.IncLimitYears());
    inc->SetMaxIncValue(percent ? aChange.IncLimitMaxIncPercent() : aChange.IncLimitMaxIncDollar().ToDouble());
    inc->SetHasMaxContrib(aChange.HasMaxContrib());
    if (aChange.HasMaxContrib())
        inc->SetMaxContrib(percent ? aChange.MaxContribPercent() : aChange.MaxContribDollar().ToDouble());
}
