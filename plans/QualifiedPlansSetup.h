#pragma once
// The qualified plan types an agent hides (key "QualifedPlans", spelled so:
// agents' settings are stored under that name). A hidden fund type is not
// offered where a fund type is chosen for an employer contribution account.
//
// Section "QualifedPlans" of the agent's settings text:
//   "HIDDEN_COUNT"       how many IDs follow (default 0)
//   "ITEM1" ... "ITEMn"  the hidden fund type IDs; a missing or negative
//                        value is skipped when read
// Saving a shorter list leaves the keys of a longer earlier one behind:
// "HIDDEN_COUNT" bounds what is read.
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/TypedLists.h"
#include "engine/accounts/RetireFundTypes.h"

class TQualifiedPlansSetup : public TBaseConfig
{
public:
    explicit TQualifiedPlansSetup(TMemIniFile* aIF);
    ~TQualifiedPlansSetup() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    // The hidden fund type IDs, in stored order; the settings page edits
    // the list itself.
    TIntegerList& HiddenPlanIDs() { return FHiddenPlanIds; }
    const TIntegerList& HiddenPlanIDs() const { return FHiddenPlanIds; }
    // The ID of the first registered fund type (registry order) that is not
    // custom, may be an employer account's and is not hidden; -1 when every
    // such type is hidden.
    int DefaultPlanID() const;

private:
    TIntegerList FHiddenPlanIds;
};

// The fund types the agent may hide: those of the registry that are not
// custom and may be an employer account's, in registry order.
QList<TBaseRetireFundTypeClass> HideableQualifiedPlanTypes();

// The registration of "QualifedPlans" for RegisterSettingsClasses.
TSettingsRegistration QualifiedPlansSettingsRegistration();
