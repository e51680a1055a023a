// What the person's plan and its account allow, read once for the
// visibility rules and checks of the Gap Analysis input.
#include "gap/QGPersonVisibility.h"

#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/PensionAccount.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/ERProfitSharing.h"
#include "plans/model/PensionPlan.h"

TQGPlanFacts QGPlanFacts(const TRetirePerson& aPerson, int aPlanID)
{
    TQGPlanFacts facts;
    facts.PlanID = aPlanID > 0 ? aPlanID : 0;
    TPensionAccount* act = aPerson.PensionAct();
    TPensionPlan* plan = act ? act->Plan() : nullptr;
    // A chosen plan the library no longer has leaves the person without an
    // account: no plan rows, and the checks name it.
    facts.PlanKnown = facts.PlanID == 0 || (plan && act->PlanID() == facts.PlanID);
    if (!plan || !facts.PlanKnown)
        return facts;
    facts.PlanName = plan->PlanName();
    facts.AllowsDateYOS = act->GetAllowDateYOSMethod();
    facts.RequiresDOE = plan->RequiresDOE();
    facts.HasCustomInput = plan->HasCustomPensionInput();
    facts.Warning = plan->PlanWarning();
    if (auto* db = dynamic_cast<TDBPlan*>(plan))
    {
        facts.Kind = qgpkDB;
        facts.RequiresDOB = true;
        facts.AllowsAddFunds = db->AllowAddFunds;
        facts.AllowsAddCreditingYOS = db->AllowAddCreditingYOS;
        facts.AllowsAddQualifyingYOS = db->AllowAddQualifyingYOS;
        // The plan's cash account accumulates, or its scripts give a
        // balance at retirement.
        facts.OffersPayingCashAct = db->CashAct().HasAccum || db->Scripted().HasRetireActBalance;
    }
    else if (auto* dc = dynamic_cast<TDCPlan*>(plan))
    {
        auto* dcAct = dynamic_cast<TDCAccount*>(act);
        facts.Kind = dc->HasRothAct() && (!dcAct || dcAct->AllowRothAct()) ? qgpkDCRoth : qgpkDC;
        facts.RequiresDOB = dc->RequiresDOEDOB();
        facts.AllowsEEContrib = dcAct && dcAct->CanHaveEEContrib();
        facts.MandatoryRate = dcAct ? dcAct->MandatoryPercent() : 0;
        facts.EEContribMandatory = facts.MandatoryRate > 0;
        facts.RequiresPreTaxPercentOfMax = dcAct && dcAct->RequiresPreTaxPercentOfMax();
        const TDCERContrib& er = dc->ERContrib();
        facts.HasERContrib = er.HasERContrib();
        facts.AllowsERContrib = facts.HasERContrib;
        facts.ERMatchEditable = er.MatchMethodEditable();
        facts.ERPercentEditable = er.PercentMethodEditable();
        if (const TDCProfitSharing* sharing = er.ProfitSharing())
            if (sharing->Method() == epsmEmployeeClass && sharing->EmployeeClasses())
                for (int i = 0; i < sharing->EmployeeClasses()->Count(); ++i)
                {
                    const TDCProfitSharingEmployerClass* c = sharing->EmployeeClasses()->Items(i);
                    facts.EmployeeClasses.push_back({c->EmployeeClass(), c->Percent()});
                }
    }
    return facts;
}
