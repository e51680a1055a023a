#pragma once
// The defined-benefit plan and household that the account tests and the
// account benchmark share.
//
// The plan: 2 % a year of service on the final average salary, normal
// retirement at 65 with 0.5 % less for each month before it (early from
// 55), a 2 % compounding COLA in the retirement month, and three options:
// the single life benefit, a joint and 50 % survivor option at 90 % of it
// and a joint and 100 % survivor option at 85 %.
//
// The household (today 15 June 2026): the client, born at a month end so
// that retiring at the end of May of the 62nd year is at exactly 62 (30/360)
// with 25 years of service, living to 80; the spouse two years younger,
// living to 90.
#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/RetirePerson.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/PensionPlan.h"

#include <memory>

inline QString DBAccountPlanText(const QString& aDefaultOptions = QString())
{
    QString text = QStringLiteral(R"([Main]
PlanType=1
PlanName=Lakeside County Retirement
PlanShortName=Lakeside
[Crediting]
VERSION=1
[CreditingMethod_0]
Years=3
Method=3
Count=1
[CreditingMethod_0A]
Year=99
Crediting=2
[COLA]
AllowUserOverride=1
[COLAReqs]
Method=2
Month=0
Rate=2
Count=0
[NormalRequire]
Count=1
[NormalRequire0]
Age=65
[EarlyRequire]
Allow=1
Count=1
[EarlyRequire0]
Age=55
[EarlyPenalty]
Method=1
Count=1
[EarlyPenalty0]
Months=120
Penalty=0.5
[Options]
Count=2
[PrimaryOption]
Name=Single Life
SpouseBenefitLostMethod=1
[Option1]
Name=Joint and 50% Survivor
SpousePercent=50
ClientPercent=0
VERSION=1
OptionRequiresSpouseDOB=1
ClientAges=60,62,64
SpouseAges=58,60,62
OptionValues60=90,90,90
OptionValues62=90,90,90
OptionValues64=90,90,90
[Option2]
Name=Joint and 100% Survivor
SpousePercent=100
ClientPercent=0
VERSION=1
OptionRequiresSpouseDOB=1
ClientAges=60,62,64
SpouseAges=58,60,62
OptionValues60=85,85,85
OptionValues62=85,85,85
OptionValues64=85,85,85
)");
    if (!aDefaultOptions.isEmpty())
        text += QStringLiteral("[DefaultOptions]\nCount=1\nName_0=") + aDefaultOptions + QStringLiteral("\n");
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

inline std::unique_ptr<TPensionPlan> DBAccountMakePlan(const QString& aText, int aPlanID = 7001)
{
    TMemIniFile ini;
    ini.SetText(aText);
    return TPensionFactory().CreatePension(aPlanID, ini);
}

struct TDBAccountHousehold
{
    TDBAccountHousehold() : Clock(EncodeDate(2026, 6, 15))
    {
        Client = Persons.AddPerson(&Mgr, &Life, csClient);
        Client->SetFirstName(QStringLiteral("Ann"));
        Client->SetDOB(EncodeDate(1966, 5, 31));
        Client->SetDOE(EncodeDate(2003, 6, 1));
        Client->SetRetireAgeInt(62);
        Client->SetRetireMonth(5);
        Client->SetRetireLifeExpectMethod(lemAge);
        Client->SetRetireLifeExpectAgeData(80);
        Spouse = Persons.AddPerson(&Mgr, &Life, csSpouse);
        Spouse->SetFirstName(QStringLiteral("Ben"));
        Spouse->SetDOB(EncodeDate(1968, 5, 31));
        Spouse->SetRetireAgeInt(65);
        Spouse->SetRetireMonth(5);
        Spouse->SetRetireLifeExpectMethod(lemAge);
        Spouse->SetRetireLifeExpectAgeData(90);
        Client->SetHasSpouse(true);
        Spouse->SetHasSpouse(true);
    }

    TFixedClock Clock;
    TLifeExpectancyValues Life;
    TRetireActMgr Mgr;
    TRetirePersons Persons;
    TRetirePerson* Client = nullptr;
    TRetirePerson* Spouse = nullptr;
};
