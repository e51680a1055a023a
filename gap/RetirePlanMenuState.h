#pragma once
// The decisions of the "Visible Retirement Plans" menu section of the gap
// analysis input: which plans the plan pick lists offer (all plans, or
// plans of ticked states, ticked single plans and the private, federal
// and generic kinds). It holds the check state of every menu entry, reads
// it from the gap settings' plan filter, writes the ticks back into the
// settings and says which sub-menus are enabled. The menu widget only
// mirrors it (gap/ui/input/GapRetirePlanMenu.h).
//
//     TRetirePlanMenuState menu(false /* no federal entry */);
//     menu.Build(catalogue);             // the real states and their plans
//     menu.UpdateChecks(*pensionConfig); // before every pop-up
//     menu.SetStateChecked(44, true);    // a click of the agent's
//     if (menu.ApplyMenuChanges(*pensionConfig)) ...   // DataChanged() stays set
#include <QList>
#include <QString>
#include <vector>

class TPensionConfig;
class TPensionPlanAbstracts;

class TRetirePlanMenuState
{
public:
    struct TPlanEntry
    {
        int PlanID = 0;
        // The plan name with every "&" doubled, so that a menu shows it once.
        QString Caption;
        bool Checked = false;
    };
    struct TStateEntry
    {
        int StateID = 0;
        QString Name;
        bool Checked = false;
        std::vector<TPlanEntry> Plans;
    };

    explicit TRetirePlanMenuState(bool aFedPlans) : FFedPlans(aFedPlans) {}

    // The real states of the state table in its order (the fifty states and
    // Washington DC), each with the catalogue's plans of that state.
    void Build(const TPensionPlanAbstracts& aPlans);
    bool Initialized() const { return FInitialized; }
    bool FedPlans() const { return FFedPlans; }

    // The ticks from the settings' plan filter.
    void UpdateChecks(const TPensionConfig& aConfig);
    // The ticks into the settings; true when that changed them (compared
    // as sets). DataChanged stays set for the manager's life once a click
    // changed something.
    bool ApplyMenuChanges(TPensionConfig& aConfig);
    bool DataChanged() const { return FDataChanged; }

    bool ShowAllPlans() const { return FShowAllPlans; }
    void SetShowAllPlans(bool aValue) { FShowAllPlans = aValue; }
    bool PrivatePlans() const { return FPrivate; }
    void SetPrivatePlans(bool aValue) { FPrivate = aValue; }
    bool FederalPlans() const { return FFederal; }
    void SetFederalPlans(bool aValue) { FFederal = aValue; }
    bool GenericPlans() const { return FGeneric; }
    void SetGenericPlans(bool aValue) { FGeneric = aValue; }
    void SetStateChecked(int aStateID, bool aValue);
    void SetPlanChecked(int aPlanID, bool aValue);

    const std::vector<TStateEntry>& States() const { return FStates; }
    const TStateEntry* State(int aStateID) const;

    // "States", "Plans by State" and "Other Plans" are enabled only while
    // "Show All Plans" is not ticked.
    bool SubMenusEnabled() const { return !FShowAllPlans; }
    // A state's plan sub-menu: it has plans and its state is not ticked
    // (a ticked state shows all its plans anyway).
    bool StatePlansEnabled(const TStateEntry& aState) const { return !aState.Plans.empty() && !aState.Checked; }

private:
    bool FFedPlans;
    bool FInitialized = false;
    bool FDataChanged = false;
    bool FShowAllPlans = true;
    bool FPrivate = false;
    bool FFederal = false;
    bool FGeneric = false;
    std::vector<TStateEntry> FStates;
};
