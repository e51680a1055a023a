#pragma once
// TRetirePlanMenuMgr: builds and runs the "Visible Retirement Plans" section
// of a pop-up menu, with which the agent chooses which retirement plans the
// plan pick lists of the gap analysis input offer. The decisions are
// TRetirePlanMenuState's; this class mirrors them in check actions that
// keep the menu open when clicked, and edits the plan filter of the shared
// gap settings directly.
//
//     TRetirePlanMenuMgr mgr(this, false, pensionConfig);
//     connect(menu, &QMenu::aboutToShow, this, [&] {
//         if (!mgr.Initialized())
//             mgr.InitMenu(menu, catalogue);
//         mgr.PrepareForPopup();
//     });
//     connect(menu, &QMenu::aboutToHide, this, [&] { if (mgr.DataChanged()) ... });
#include "gap/RetirePlanMenuState.h"

#include <QObject>
#include <map>

class QAction;
class QMenu;
class TPensionConfig;
class TPensionPlanAbstracts;

class TRetirePlanMenuMgr : public QObject
{
    Q_OBJECT
public:
    TRetirePlanMenuMgr(QObject* aOwner, bool aFedPlans, TPensionConfig* aConfig);

    // Appends the section to aMenu once (nothing when Initialized).
    void InitMenu(QMenu* aMenu, const TPensionPlanAbstracts& aPlans);
    // The ticks from the settings and the enabling; before every pop-up.
    void PrepareForPopup();
    bool Initialized() const { return FState.Initialized(); }
    // A click changed the settings (never reset).
    bool DataChanged() const { return FState.DataChanged(); }
    const TRetirePlanMenuState& State() const { return FState; }

    QAction* ShowAllAction() const { return FShowAll; }
    QMenu* StatesMenu() const { return FStatesMenu; }
    QMenu* PlansByStateMenu() const { return FPlansByStateMenu; }
    QMenu* OtherPlansMenu() const { return FOtherMenu; }
    QAction* StateAction(int aStateID) const;
    QAction* PlanAction(int aPlanID) const;
    QMenu* StatePlansMenu(int aStateID) const;

signals:
    // After each click that changed the settings.
    void SettingsChanged();

private:
    QAction* AddCheck(QMenu* aMenu, const QString& aCaption, int aTag);
    void Clicked();
    void UpdateChecks();
    void UpdateMenuEnabling();

    TPensionConfig* FConfig;
    TRetirePlanMenuState FState;
    QAction* FSeparator = nullptr;
    QAction* FShowAll = nullptr;
    QMenu* FStatesMenu = nullptr;
    QMenu* FPlansByStateMenu = nullptr;
    QMenu* FOtherMenu = nullptr;
    QAction* FPrivate = nullptr;
    QAction* FFederal = nullptr;
    QAction* FGeneric = nullptr;
    std::map<int, QAction*> FStateActions;
    std::map<int, QAction*> FPlanActions;
    std::map<int, QMenu*> FStatePlanMenus;
    int FUpdating = 0;
};
