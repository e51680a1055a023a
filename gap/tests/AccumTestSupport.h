#pragma once
// A household for the accumulation grids: today 15 June 2026, a client born
// 14 March 1999 who retires at 67 (March 2066), and savings accounts that
// grow for forty years with a dollar deposit each month.
//
//     TAccumHousehold home;
//     TSavingsAct& act = home.AddSavings(u"Brokerage IRA"_s, Currency(25000), 6, 500);
//     act.Calculate();   // itemized and annual values filled
#include "core/types/Clock.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/RetirePerson.h"

#include <memory>

struct TAccumHousehold
{
    TAccumHousehold() : Clock(EncodeDate(2026, 6, 15))
    {
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        Calcs = std::make_unique<TRetireCalcs>(false);
        TRetirePersonBase* client = Calcs->Client();
        client->SetDOB(EncodeDate(1999, 3, 14));
        client->SetRetireAgeInt(67);
        client->SetRetireLifeExpectMethod(lemAge);
        client->SetRetireLifeExpectAgeData(90);
    }

    // An account of the client with aBalance today, growing at aRate percent
    // a year before retirement, with aDeposit dollars a month.
    TSavingsAct& AddSavings(const QString& aName, Currency aBalance, double aRate, double aDeposit)
    {
        TSavingsActValues v;
        v.ActID = 100 + Calcs->SavingsActs().Count();
        v.Name = aName;
        v.Balance = aBalance;
        v.PreRetireInt = aRate;
        v.PayoutROR = aRate;
        v.DepType = radmDollar;
        v.DepPerYear = 12;
        v.DepValue = aDeposit;
        TSavingsAct* act = Calcs->SavingsActs().AddAccount(v);
        act->Calculate();
        return *act;
    }

    // A spouse born the same day as the client, retiring at aRetireAge.
    TRetirePersonBase& AddSpouse(int aRetireAge)
    {
        Calcs->SetHasSpouse(true);
        TRetirePersonBase* spouse = Calcs->Spouse();
        spouse->SetDOB(EncodeDate(1999, 3, 14));
        spouse->SetRetireAgeInt(aRetireAge);
        spouse->SetRetireLifeExpectMethod(lemAge);
        spouse->SetRetireLifeExpectAgeData(90);
        return *spouse;
    }

    TFixedClock Clock;
    std::unique_ptr<TRetireCalcs> Calcs;
};
