#pragma once
// A FERS employee of the federal test plans for the Overview tests: born
// 31 May 1966, hired June 1990, retiring at 61 at the end of May 2027 with
// 37 years of service (an immediate annuity before 62), living to 90; a
// typed final average salary of 120,000, Social Security at 62 of 1,800
// entered for the supplement, 240 hours of annual leave at retirement.
// The federal accounts and the federal plan lookup must be installed.
#include "core/DateRoutines.h"
#include "engine/driver/RetireCalcs.h"
#include "federal/FedSupplemental.h"
#include "federal/FederalAccount.h"
#include "federal/tests/FederalAccountFixture.h"
#include "plans/RetirePerson.h"

inline TFederalAccount* OverviewFERSEmployee(TRetireCalcs& aCalcs)
{
    TRetirePersonBase* client = aCalcs.Client();
    client->SetDOB(EncodeDate(1966, 5, 31));
    client->SetDOE(EncodeDate(1990, 6, 1));
    client->SetRetireAgeInt(61);
    client->SetRetireMonth(5);
    client->SetRetireLifeExpectMethod(lemAge);
    client->SetRetireLifeExpectAgeData(90);
    static_cast<TRetirePerson*>(client)->SetPlanID(FED_PLAN_FERS);
    auto* fed = dynamic_cast<TFederalAccount*>(static_cast<TRetirePerson*>(client)->DBAct());
    if (!fed)
        return nullptr;
    fed->SetFASMethod(fasmManual);
    fed->SetFASManual(Currency(120000));
    fed->Supplement().SetSSAge62Method(fssmEntered);
    fed->Supplement().SetSSAge62Value(Currency(1800));
    fed->AnnualLeave().SetActive(true);
    fed->AnnualLeave().SetHoursAtRetire(240);
    return fed;
}
