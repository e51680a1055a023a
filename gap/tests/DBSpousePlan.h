#pragma once
// The spouse of the gap reports' household on a defined-benefit plan too:
// the plan of aPlanText, in the plan since June 2005, a final average
// salary of 60,000 entered; the case recalculated. Null when the spouse
// got no account.
#include "GapReportTestSupport.h"
#include "gap/DBOptionValues.h"

inline TDBAccount* GapGiveSpouseDBPlan(TRetireCalcs& aCalcs, const QString& aPlanText)
{
    GapGivePlan(aCalcs, aCalcs.Spouse(), pptDB, QString(), aPlanText);
    TDBAccount* act = PersonDBAccount(aCalcs.Spouse());
    if (!act)
        return nullptr;
    act->Initialize();
    act->SetFASMethod(fasmManual);
    act->SetFASManual(Currency(60000));
    aCalcs.Spouse()->SetDOE(EncodeDate(2005, 6, 1));
    aCalcs.Calculate();
    return act;
}
