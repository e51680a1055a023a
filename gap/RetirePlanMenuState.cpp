/*
 * Holds the ticks of the plan-visibility menu between the settings object and the widget's clicks.
 * Build fills the state and plan entries once, UpdateChecks overwrites every tick from the
 * configuration, the setters change single ticks, and ApplyMenuChanges collects the ticks into ID
 * lists and writes back the lists that differ. The order matters: UpdateChecks marks only entries
 * that Build has already made, and ApplyMenuChanges writes whatever the ticks hold, so unread
 * settings would be replaced by defaults.
 */
#include "gap/RetirePlanMenuState.h"

#include "core/SetupPensionClass.h"
#include "core/StateTable.h"
#include "gap/PensionPlansFilter.h"
#include "plans/library/PensionFile.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Takes both lists by value, so sorting leaves the caller's order alone: {12, 5} equals {5, 12}.
// Repeats still count, so {1, 1, 2} differs from {1, 2, 2}.
bool SameSet(QList<int> a, QList<int> b)
{
    if (a.size() != b.size())
        return false;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

}   // namespace

void TRetirePlanMenuState::Build(const TPensionPlanAbstracts& aPlans)
{
    // A second call would append every state again, so it returns and keeps the ticks. The list no
    // longer grows after this, which keeps pointers from State() valid.
    if (FInitialized)
        return;
    for (const TPELXStates& row : StateTable)
    {
        if (!row.IsState)
            continue;
        TStateEntry state;
        state.StateID = row.StateID;
        state.Name = row.Name;
        TPlanNameList plans;
        aPlans.PlansByStateID(row.StateID, plans);
        for (const auto& [name, id] : plans)
            state.Plans.push_back({id, QString(name).replace(u"&"_s, u"&&"_s), false});
        FStates.push_back(std::move(state));
    }
    FInitialized = true;
}

const TRetirePlanMenuState::TStateEntry* TRetirePlanMenuState::State(int aStateID) const
{
    for (const TStateEntry& state : FStates)
        if (state.StateID == aStateID)
            return &state;
    return nullptr;
}

void TRetirePlanMenuState::SetStateChecked(int aStateID, bool aValue)
{
    for (TStateEntry& state : FStates)
        if (state.StateID == aStateID)
            state.Checked = aValue;
}

void TRetirePlanMenuState::SetPlanChecked(int aPlanID, bool aValue)
{
    for (TStateEntry& state : FStates)
        for (TPlanEntry& plan : state.Plans)
            if (plan.PlanID == aPlanID)
                plan.Checked = aValue;
}

void TRetirePlanMenuState::UpdateChecks(const TPensionConfig& aConfig)
{
    FShowAllPlans = aConfig.ShowAllPlans();
    const QList<int> states = aConfig.ShowStateIDs();
    const QList<int> plans = aConfig.ShowPlanIDS();
    for (TStateEntry& state : FStates)
    {
        state.Checked = states.contains(state.StateID);
        for (TPlanEntry& plan : state.Plans)
            plan.Checked = plans.contains(plan.PlanID);
    }
    FPrivate = states.contains(PrivatePlansStateID);
    // Without a federal entry the tick stays off even when the settings list the federal ID.
    FFederal = FFedPlans && states.contains(FederalPlansStateID);
    FGeneric = states.contains(GenericPlansStateID);
}

bool TRetirePlanMenuState::ApplyMenuChanges(TPensionConfig& aConfig)
{
    // Compared before the setter runs, as afterwards the two values would be equal.
    bool changed = FShowAllPlans != aConfig.ShowAllPlans();
    aConfig.SetShowAllPlans(FShowAllPlans);

    QList<int> states;
    QList<int> plans;
    for (const TStateEntry& state : FStates)
        if (state.Checked)
            states.append(state.StateID);
    if (FPrivate)
        states.append(PrivatePlansStateID);
    if (FFedPlans && FFederal)
        states.append(FederalPlansStateID);
    if (FGeneric)
        states.append(GenericPlansStateID);
    for (const TStateEntry& state : FStates)
        for (const TPlanEntry& plan : state.Plans)
            if (plan.Checked)
                plans.append(plan.PlanID);

    if (!SameSet(states, aConfig.ShowStateIDs()))
    {
        aConfig.SetShowStateIDs(states);
        changed = true;
    }
    if (!SameSet(plans, aConfig.ShowPlanIDS()))
    {
        aConfig.SetShowPlanIDS(plans);
        changed = true;
    }
    // Only ever set here, so a later call that changes nothing does not clear it.
    if (changed)
        FDataChanged = true;
    return changed;
}
