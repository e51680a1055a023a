/*
 * Fills a pop-up menu once with check actions for states, single plans and other kinds of plan,
 * then keeps their ticks and the plan settings in step. Data runs two ways: before a pop-up the
 * state object reads the settings and its flags go to the actions; on a toggle the ticks go back
 * to the state, which applies them to the settings. A counter keeps the first direction from
 * setting off the second. InitMenu has to run before PrepareForPopup has any effect.
 */
#include "gap/ui/input/GapRetirePlanMenu.h"

#include "core/SetupPensionClass.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps a menu open when one of its check actions is clicked: the action
// toggles and the menu stays where it is.
class TStayOpenFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    // QMenu triggers an action and closes on the mouse release. Swallowing the release here and
    // triggering the action directly leaves the toggle without the closing.
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() != QEvent::MouseButtonRelease)
            return false;
        auto* menu = qobject_cast<QMenu*>(aWatched);
        if (!menu)
            return false;
        QAction* action = menu->actionAt(static_cast<QMouseEvent*>(aEvent)->position().toPoint());
        // Submenu entries, disabled actions and actions not made by AddCheck fall through to the
        // menu's usual handling.
        if (!action || !action->isCheckable() || !action->isEnabled() || action->menu() ||
            !action->property("pelxStaysOpen").toBool())
            return false;
        action->trigger();
        return true;
    }
};

}   // namespace

TRetirePlanMenuMgr::TRetirePlanMenuMgr(QObject* aOwner, bool aFedPlans, TPensionConfig* aConfig)
    : QObject(aOwner), FConfig(aConfig), FState(aFedPlans)
{
}

QAction* TRetirePlanMenuMgr::AddCheck(QMenu* aMenu, const QString& aCaption, int aTag)
{
    QAction* action = aMenu->addAction(aCaption);
    action->setCheckable(true);
    action->setData(aTag);
    action->setProperty("pelxStaysOpen", true);
    // Toggled also fires on a setChecked from code, not only on a click, so UpdateChecks has to
    // hold FUpdating up while it sets ticks.
    connect(action, &QAction::toggled, this, &TRetirePlanMenuMgr::Clicked);
    return action;
}

void TRetirePlanMenuMgr::InitMenu(QMenu* aMenu, const TPensionPlanAbstracts& aPlans)
{
    // A second call would append the section again and overwrite the action maps.
    if (FState.Initialized())
        return;
    FState.Build(aPlans);
    // One filter object serves all the menus, since it takes the menu from the watched object. It
    // is owned by the manager.
    auto* stayOpen = new TStayOpenFilter(this);
    aMenu->installEventFilter(stayOpen);
    FSeparator = aMenu->addSection(u"Visible Retirement Plans"_s);
    FShowAll = AddCheck(aMenu, u"Show All Plans"_s, 0);
    FShowAll->setObjectName(u"dxbbShowAllPlans"_s);
    FStatesMenu = aMenu->addMenu(u"States"_s);
    FPlansByStateMenu = aMenu->addMenu(u"Plans by State"_s);
    FOtherMenu = aMenu->addMenu(u"Other Plans"_s);
    for (QMenu* menu : {FStatesMenu, FPlansByStateMenu, FOtherMenu})
        menu->installEventFilter(stayOpen);
    for (const TRetirePlanMenuState::TStateEntry& state : FState.States())
    {
        FStateActions[state.StateID] = AddCheck(FStatesMenu, state.Name, state.StateID);
        QMenu* plans = FPlansByStateMenu->addMenu(state.Name);
        plans->menuAction()->setData(state.StateID);
        plans->installEventFilter(stayOpen);
        FStatePlanMenus[state.StateID] = plans;
        for (const TRetirePlanMenuState::TPlanEntry& plan : state.Plans)
            FPlanActions[plan.PlanID] = AddCheck(plans, plan.Caption, plan.PlanID);
    }
    // The tag 0 is also Show All's; Clicked reads both through their own pointers, so the two do
    // not clash.
    FPrivate = AddCheck(FOtherMenu, u"Private Plans"_s, 0);
    // Without federal plans FFederal stays null, and UpdateChecks and Clicked test for that.
    if (FState.FedPlans())
        FFederal = AddCheck(FOtherMenu, u"Federal Plans"_s, 100);
    FGeneric = AddCheck(FOtherMenu, u"Generic Plans"_s, 101);
}

QAction* TRetirePlanMenuMgr::StateAction(int aStateID) const
{
    const auto it = FStateActions.find(aStateID);
    return it == FStateActions.end() ? nullptr : it->second;
}

QAction* TRetirePlanMenuMgr::PlanAction(int aPlanID) const
{
    const auto it = FPlanActions.find(aPlanID);
    return it == FPlanActions.end() ? nullptr : it->second;
}

QMenu* TRetirePlanMenuMgr::StatePlansMenu(int aStateID) const
{
    const auto it = FStatePlanMenus.find(aStateID);
    return it == FStatePlanMenus.end() ? nullptr : it->second;
}

void TRetirePlanMenuMgr::PrepareForPopup()
{
    if (!FState.Initialized())
        return;
    FState.UpdateChecks(*FConfig);
    UpdateChecks();
    UpdateMenuEnabling();
}

void TRetirePlanMenuMgr::UpdateChecks()
{
    // Without the guard the first setChecked that changes a tick would run Clicked, which would
    // copy the remaining, still outdated ticks back into FState.
    ++FUpdating;
    FShowAll->setChecked(FState.ShowAllPlans());
    for (const TRetirePlanMenuState::TStateEntry& state : FState.States())
    {
        // Relies on States() holding the entries InitMenu walked: the map lookup would insert a
        // null action for an unknown id.
        FStateActions[state.StateID]->setChecked(state.Checked);
        for (const TRetirePlanMenuState::TPlanEntry& plan : state.Plans)
            FPlanActions[plan.PlanID]->setChecked(plan.Checked);
    }
    FPrivate->setChecked(FState.PrivatePlans());
    if (FFederal)
        FFederal->setChecked(FState.FederalPlans());
    FGeneric->setChecked(FState.GenericPlans());
    --FUpdating;
}

void TRetirePlanMenuMgr::Clicked()
{
    if (FUpdating)
        return;
    // The whole menu is copied back, whichever action was toggled; ApplyMenuChanges then decides
    // whether the settings changed and listeners are told.
    FState.SetShowAllPlans(FShowAll->isChecked());
    for (const auto& [id, action] : FStateActions)
        FState.SetStateChecked(id, action->isChecked());
    for (const auto& [id, action] : FPlanActions)
        FState.SetPlanChecked(id, action->isChecked());
    FState.SetPrivatePlans(FPrivate->isChecked());
    FState.SetFederalPlans(FFederal && FFederal->isChecked());
    FState.SetGenericPlans(FGeneric->isChecked());
    if (FState.ApplyMenuChanges(*FConfig))
        emit SettingsChanged();
    UpdateMenuEnabling();
}

void TRetirePlanMenuMgr::UpdateMenuEnabling()
{
    // A submenu is greyed through its menuAction, the entry that opens it in the parent menu.
    const bool enabled = FState.SubMenusEnabled();
    for (QMenu* menu : {FStatesMenu, FPlansByStateMenu, FOtherMenu})
        menu->menuAction()->setEnabled(enabled);
    for (const TRetirePlanMenuState::TStateEntry& state : FState.States())
        FStatePlanMenus[state.StateID]->menuAction()->setEnabled(FState.StatePlansEnabled(state));
}
