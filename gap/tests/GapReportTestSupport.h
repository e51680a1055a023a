#pragma once
// The households of the gap report tests.
// - GapGivePlan: a person's plan of a kind, its account made by the test:
//   a defined-contribution plan of that name, or a defined-benefit plan from
//   a plan text (an empty plan of that name without one).
// - GapDBHousehold: a married case whose client (born 31 May 1966, in the
//   plan since June 2003, retiring at 62 at the end of May 2028, living to
//   80) has the defined-benefit plan of DBAccountPlanText (2 % a year, normal
//   at 65, early from 55, three options) with a final average salary of
//   80,000 entered; the spouse born 31 May 1968, retiring at 65, living to
//   90. Today should be 15 June 2026.
#include "core/types/DateTime.h"
#include "engine/driver/RetireCalcs.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/tests/DBAccountFixture.h"
#include "plans/model/PensionPlan.h"

#include <QString>
#include <memory>

inline void GapGivePlan(TRetireCalcs& aCalcs, TRetirePersonBase* aPerson, TPensionPlanType aType,
                        const QString& aName, const QString& aDBPlanText = QString())
{
    auto* person = static_cast<TRetirePerson*>(aPerson);
    person->SetOnGetPensionPlanType([aType](TRetirePerson*, int, bool& aAssigned, TPensionPlanType& aPlanType) {
        aAssigned = true;
        aPlanType = aType;
    });
    person->SetOnGetPensionAct([&aCalcs, aType, aName, aDBPlanText](TRetirePerson* aSender, int, TPensionPlanType,
                                                                    TPensionAccount*& aAccount) {
        if (aType == pptDC)
        {
            auto plan = std::make_unique<TDCPlan>();
            plan->SetPlanName(aName);
            auto* act = new TDCAccount(&aCalcs.ActMgr(), aSender);
            act->SetPlan(std::move(plan));
            aAccount = act;
            return;
        }
        auto* act = new TDBAccount(&aCalcs.ActMgr(), aSender);
        if (aDBPlanText.isEmpty())
        {
            auto plan = std::make_unique<TDBPlan>();
            plan->SetPlanName(aName);
            act->SetPlan(std::move(plan));
        }
        else
            act->SetPlan(DBAccountMakePlan(aDBPlanText));
        aAccount = act;
    });
    person->SetPlanID(aType == pptDC ? 900 : 7001);
}

// The client's defined-benefit account.
inline TDBAccount* GapDBHousehold(TRetireCalcs& aCalcs, const QString& aPlanText = DBAccountPlanText())
{
    aCalcs.SetHasSpouse(true);
    TRetirePersonBase* client = aCalcs.Client();
    client->SetDOB(EncodeDate(1966, 5, 31));
    client->SetDOE(EncodeDate(2003, 6, 1));
    client->SetRetireAgeInt(62);
    client->SetRetireMonth(5);
    client->SetRetireLifeExpectMethod(lemAge);
    client->SetRetireLifeExpectAgeData(80);
    client->SetSpousesDOB(EncodeDate(1968, 5, 31));
    TRetirePersonBase* spouse = aCalcs.Spouse();
    spouse->SetDOB(EncodeDate(1968, 5, 31));
    spouse->SetRetireAgeInt(65);
    spouse->SetRetireLifeExpectMethod(lemAge);
    spouse->SetRetireLifeExpectAgeData(90);
    GapGivePlan(aCalcs, client, pptDB, QString(), aPlanText);
    TDBAccount* db = static_cast<TRetirePerson*>(client)->DBAct();
    db->Initialize();
    db->SetFASMethod(fasmManual);
    db->SetFASManual(Currency(80000));
    return db;
}
