#pragma once
// The client's stored Social Security scenarios as the person input offers
// them (the "Scenario" box of the Social Security group and the start
// method "Orrivan Social Security Models"): the Social Security analysis is
// brought to the projection case's persons, calculated, and its saved
// scenarios are read and calculated on it.
//
//     TdmSocialSecData ss(db, ssSetup, defaults);
//     ss.LoadClient(clientID);
//     TQGSocialSecurityModels models(ss);
//     models.Update(calcs);                  // after the case changed
//     models.Items();                        // "None" (-1), then each scenario
//     data.SetScenario(models.Scenario(data.Person(csClient).Input().SSModelID));
//
// Only the client has scenarios; the spouse's list stays empty.
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class TdmSocialSecData;
class TRetireCalcs;
class TSSScenario;
class TSSScenarios;

class TQGSocialSecurityModels
{
public:
    explicit TQGSocialSecurityModels(TdmSocialSecData& aData);
    ~TQGSocialSecurityModels();
    TQGSocialSecurityModels(const TQGSocialSecurityModels&) = delete;
    TQGSocialSecurityModels& operator=(const TQGSocialSecurityModels&) = delete;

    // The analysis's client and spouse take the case's retirement age and
    // month, pay, paychecks a year, raises, life expectancy and the other
    // person's life-expectancy date, are calculated, and the stored
    // scenarios are loaded (a scenario that no longer calculates is left
    // out). The case is invalidated first.
    void Update(TRetireCalcs& aCalcs);
    // "None" with -1, then each scenario's short description with its id.
    std::vector<std::pair<int, QString>> Items() const;
    // The number of stored scenarios (without "None").
    int Count() const;
    // The scenario of aID; null for -1 or an id not in the list.
    const TSSScenario* Scenario(int aID) const;
    // aStoredID when it is in the list, else -1 ("None").
    int KeptID(int aStoredID) const;

private:
    TdmSocialSecData& FData;
    std::unique_ptr<TSSScenarios> FScenarios;
};
