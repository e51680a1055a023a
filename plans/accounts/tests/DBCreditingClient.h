#pragma once
// The client of the crediting tests: today is 16 December 2026; born
// 1 January 1967 and hired 1 January 2000, paid 5,000 a month without
// raises, he retires at 62 at the end of June 2029 with 29.5 years of
// service.
#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/RetirePerson.h"

struct DBCreditingClient
{
    DBCreditingClient()
    {
        Person.SetDOB(EncodeDate(1967, 1, 1));
        Person.SetDOE(EncodeDate(2000, 1, 1));
        Person.SetRetireAgeInt(62);
        Person.SetRetireMonth(6);
        Person.SetPayPerYear(12);
        Person.SetPayrollIncome(Currency(5000));
        Person.SetRaises(0);
    }
    TFixedClock Clock{EncodeDate(2026, 12, 16)};
    TRetireActMgr Mgr;
    TLifeExpectancyValues Life;
    TRetirePerson Person{&Mgr, &Life, csClient};
};
