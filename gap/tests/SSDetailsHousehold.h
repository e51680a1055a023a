#pragma once
// Ann and Ben of the engine tests' household, as its fixture makes them
// (born 14 March 1964 and 20 September 1966, retiring at 65 and 63, paid
// 26 and 12 times a year with 3 % raises; today 15 June 2026), as plan
// persons whose Social Security starts at retirement and is calculated, for
// the Social Security details tests.
#include "../../engine/driver/tests/HouseholdFixture.h"

#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/SSAccount.h"

#include <memory>

class SSDetailsHousehold
{
public:
    SSDetailsHousehold()
    {
        RegisterNeedModelClasses();
        Calcs = std::make_unique<TRetireCalcs>(false, &Kind);
        Calcs->SetHasSpouse(true);
        SetUpHouseholdPersons(*Person(csClient), *Person(csSpouse));
        for (TClientSpouse cs : {csClient, csSpouse})
        {
            Person(cs)->SocialSecurity().SetStartMethod(sssmRetireAge);
            Person(cs)->SocialSecurity().SetValueMethod(ssvmCalculate);
        }
    }
    TRetirePerson* Person(TClientSpouse aCS) const { return static_cast<TRetirePerson*>(Calcs->Persons(aCS)); }

    TFixedClock Clock{THouseholdFixture::DefaultToday()};
    TRetirePersonKind Kind;
    std::unique_ptr<TRetireCalcs> Calcs;
};

