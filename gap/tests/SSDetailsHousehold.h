#pragma once
// Ann and Ben of the engine tests' household (born 14 March 1964 and 20
// September 1966, retiring at 65 and 63, paid 26 and 12 times a year with 3 %
// raises, today 15 June 2026) as plan persons whose Social Security starts
// at retirement and is calculated, for the Social Security details tests.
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
        SetUp(*Person(csClient), QStringLiteral("Ann"), EncodeDate(1964, 3, 14), 65, 3, 26, Currency(3200));
        SetUp(*Person(csSpouse), QStringLiteral("Ben"), EncodeDate(1966, 9, 20), 63, 9, 12, Currency(6500));
    }
    TRetirePerson* Person(TClientSpouse aCS) const { return static_cast<TRetirePerson*>(Calcs->Persons(aCS)); }

    TFixedClock Clock{EncodeDate(2026, 6, 15)};
    TRetirePersonKind Kind;
    std::unique_ptr<TRetireCalcs> Calcs;

private:
    static void SetUp(TRetirePerson& aPerson, const QString& aName, TDateTime aDOB, int aRetireAge, int aRetireMonth,
                      int aPayPerYear, Currency aPaycheck)
    {
        aPerson.SetFirstName(aName);
        aPerson.SetDOB(aDOB);
        aPerson.SetRetireAgeInt(aRetireAge);
        aPerson.SetRetireMonth(aRetireMonth);
        aPerson.SetRetireLifeExpectMethod(lemAge);
        aPerson.SetRetireLifeExpectAgeData(100);
        aPerson.SetPayPerYear(aPayPerYear);
        aPerson.SetPayrollIncome(aPaycheck);
        aPerson.SetRaises(3);
        aPerson.SetRaiseCheckNo(1);
        aPerson.SocialSecurity().SetStartMethod(sssmRetireAge);
        aPerson.SocialSecurity().SetValueMethod(ssvmCalculate);
    }
};

