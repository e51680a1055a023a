// The client's stored Social Security scenarios for the person input.
#include "gap/QGSocialSecurityModels.h"

#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "socialsecurity/SSCalcClass.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SSStorage.h"
#include "socialsecurity/SocialSecurityData.h"

using namespace Qt::Literals::StringLiterals;

// Brings the Social Security analysis in line with the projection case and holds the scenarios
// loaded from it, both for offering them and for checking a stored choice. Update has to run
// before the lookups, and again after the case changes, because they read only what it loaded
// last. The analysis data is borrowed and must outlive this object, while the scenario list is
// owned here.
TQGSocialSecurityModels::TQGSocialSecurityModels(TdmSocialSecData& aData)
    : FData(aData), FScenarios(std::make_unique<TSSScenarios>())
{}

// Defined here, where TSSScenarios is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
TQGSocialSecurityModels::~TQGSocialSecurityModels() = default;

void TQGSocialSecurityModels::Update(TRetireCalcs& aCalcs)
{
    aCalcs.Invalidate();
    FData.UpdateData();
    TSocialSecurityData& data = FData.Data();
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        TRetirePersonBase* person = cs == csSpouse ? aCalcs.Spouse() : aCalcs.Client();
        TRetirePersonBase* other = cs == csSpouse ? aCalcs.Client() : aCalcs.Spouse();
        if (!person)
            continue;
        TSSPerson& ss = data.GetPerson(cs);
        ss.SetRetireAge(person->RetireAgeInt());
        ss.SetRetireMonth(person->RetireMonth());
        ss.Income().SetIncome(person->PayrollIncome());
        ss.Income().SetPayPerYear(person->PayPerYear());
        ss.Income().SetRaises(person->Raises());
        ss.SetLifeExpectAge(person->RetireLifeExpectAgeCalc());
        // A spouse object alone is not enough: the case must also count a spouse before the other
        // person's date is passed on.
        if (other && aCalcs.HasSpouse())
            ss.SetSpouseLifeExpectDate(other->RetireLifeExpectDate());
    }
    // Both persons must be filled in first, and the scenarios come last because they are
    // calculated on these results.
    data.CalcPersons();
    FScenarios->Clear();
    FData.LoadStoredScenarios(*FScenarios);
}

std::vector<std::pair<int, QString>> TQGSocialSecurityModels::Items() const
{
    std::vector<std::pair<int, QString>> items{{-1, u"None"_s}};
    for (int i = 0; i < FScenarios->Count(); ++i)
    {
        const TSSScenario& scenario = *FScenarios->Items(i);
        items.emplace_back(scenario.ID(), scenario.GetDescription(ssdtShort));
    }
    return items;
}

int TQGSocialSecurityModels::Count() const
{
    return FScenarios->Count();
}

const TSSScenario* TQGSocialSecurityModels::Scenario(int aID) const
{
    return aID < 0 ? nullptr : FScenarios->ByID(aID);
}

int TQGSocialSecurityModels::KeptID(int aStoredID) const
{
    // With scenarios 5 and 9 loaded, a stored 9 is kept and a stored 12 becomes -1.
    return Scenario(aStoredID) ? aStoredID : -1;
}
