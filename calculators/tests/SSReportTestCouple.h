#pragma once
// A small couple for the Social Security report tests, whose figures can be
// checked by hand: no cost-of-living growth, no earnings, today 1 January
// 2026. Ann: born 15 June 1963, $2,000 at FRA, life expectancy 70 (last
// payment June 2033). Bob: born 10 February 1964, $600 at FRA, life
// expectancy 75.
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/Clock.h"
#include "socialsecurity/SSActions.h"
#include "socialsecurity/SSCalcClass.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SocialSecurityData.h"
#include "socialsecurity/tests/SSTestPerson.h"

#include <memory>
#include <vector>

struct TSSReportCouple
{
    TFixedClock Clock{EncodeDate(2026, 1, 1)};
    TSocialSecurityData Data;
    std::unique_ptr<TSocialSecurityCalcs> Calcs;

    TSSReportCouple()
    {
        Data.SetCOLAMethod(ssimZero);
        MakeSSPerson(Data.Client(), EncodeDate(1963, 6, 15), 2000, 70);
        MakeSSPerson(Data.Spouse(), EncodeDate(1964, 2, 10), 600, 75);
        Data.Client().SetFirstName(QStringLiteral("Ann"));
        Data.Spouse().SetFirstName(QStringLiteral("Bob"));
        Data.SetIncludeSpouse(true);
        Data.CalcPersons();
        Calcs = std::make_unique<TSocialSecurityCalcs>(&Data);
    }

    // A saved scenario of these claims (the actions are taken over).
    void Save(const QString& aName, std::vector<TSSAction*> aClient, std::vector<TSSAction*> aSpouse)
    {
        auto s = std::make_unique<TSSScenario>(&Data);
        for (TSSAction* a : aClient)
            s->Client().AddAction(a);
        for (TSSAction* a : aSpouse)
            s->Spouse().AddAction(a);
        s->Calculate();
        // The calculation clears the name: a saved scenario gets it after.
        s->SetTagName(aName);
        Calcs->SavedScenarios1().Add(std::move(s));
    }

    // "Both early": Ann $1,500 from January 2030, Bob $600 from March 2029.
    void SaveBothEarly()
    {
        Save(QStringLiteral("Both early"), {new TSSAction(ssaFile, EncodeDate(2030, 1, 1), 1500, 0)},
             {new TSSAction(ssaFile, EncodeDate(2029, 3, 1), 600, 0)});
    }
};

// The program's settings afresh with the Social Security options at their
// defaults, but for AlwaysReportHighIncome (off: only the saved scenarios
// print). FreeConfig() puts them away.
inline TSetupSocialSecurity* FreshSSReportSettings()
{
    FreeConfig();
    RegisterSettingsClasses();
    RegisterSocialSecuritySetup();
    GetConfig()->LoadFromStream(nullptr);
    auto* setup = GetConfigAs<TSetupSocialSecurity>(QString::fromLatin1(SocialSecuritySettingsKey));
    setup->SetAlwaysReportHighIncome(false);
    return setup;
}
