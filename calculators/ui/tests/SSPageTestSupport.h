#pragma once
// The household of the Social Security page tests and benchmark: a married
// couple, he born June 1963 with $2,400 at FRA and a life expectancy of 88,
// she born August 1964 with $1,000 and 92, COLA 2 percent; and the settings
// the pages read ("Social Security Timing", "PensionSeriesClrs",
// "Reports"), registered afresh with their defaults.
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "database/SetupReportsClass.h"
#include "gap/GapChartConfig.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SocialSecurityData.h"
#include "socialsecurity/tests/SSTestPerson.h"

inline void RegisterSSPageSettings()
{
    FreeConfig();
    RegisterSettingsInOrder({{QStringLiteral("Social Security Timing"), ConfigClassOf<TSetupSocialSecurity>()},
                             GapChartConfigRegistration(),
                             {QStringLiteral("Reports"), ConfigClassOf<TReportsSetup>()}});
    GetConfig()->LoadFromStream(nullptr);
}

inline void MakeSSCouple(TSocialSecurityData& aData, TScenarioFrequency aFrequency,
                         const QString& aClient = QStringLiteral("Jim"), const QString& aSpouse = QStringLiteral("Ann"))
{
    aData.SetCOLAMethod(ssimCustom);
    aData.SetCOLACustomValue(2.0);
    aData.Client().SetFirstName(aClient);
    aData.Spouse().SetFirstName(aSpouse);
    MakeSSPerson(aData.Client(), EncodeDate(1963, 6, 15), 2400, 88);
    MakeSSPerson(aData.Spouse(), EncodeDate(1964, 8, 20), 1000, 92);
    aData.SetIncludeSpouse(true);
    aData.SetScenarioFreq(aFrequency);
    aData.CalcPersons();
}
