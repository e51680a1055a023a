#pragma once
// The decisions of the settings page "Gap Analysis:Retirement Plans": which
// standard plans of the plan library the program's plan pick lists offer.
// Either every plan, or the plans the agent ticks whose state passes: a
// ticked real state, or one of the three pseudo-states that stand for
// kinds of plans (0 private, 101 generic, 100 federal), each shown on the
// page as a check box. Also the default plan and whether plan names carry
// their ID.
//
//   TPensionPlansFilter filter(AllStandardPlans());
//   filter.Load(*pensionConfig);
//   filter.ApplySelection(TPensionPlansFilter::DBPlans);   // the "DB Plans" menu item
//   const auto saved = filter.Save(*pensionConfig);
//   if (saved.FilterChanged || saved.AppendChanged) ...     // the pick lists are rebuilt
#include "plans/model/PensionPlan.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class TPensionConfig;

// The state IDs that stand for kinds of plans in the stored state filter.
inline constexpr int PrivatePlansStateID = 0;
inline constexpr int FederalPlansStateID = 100;
inline constexpr int GenericPlansStateID = 101;
// The plan chosen as default when the stored one is not offered.
inline constexpr int FallbackDefaultPlanID = 212;

class TPensionPlansFilter
{
public:
    struct TPlanRow
    {
        int PlanID = 0;
        QString PlanName;
        int StateID = 0;
        TPensionPlanType PlanType{};
        TPensionPlanCategory Category = ppcState;
        bool Visible = false;
    };
    struct TStateRow
    {
        int StateID = 0;
        QString Name;
        bool Visible = false;
    };
    using TPredicate = std::function<bool(const TPlanRow& aRow)>;
    struct TSaveResult
    {
        // The plan or state filter changed (as sets), or "show all" did.
        bool FilterChanged = false;
        bool AppendChanged = false;
    };

    // The standard plans in library order; the real states (IDs 1 to 51)
    // sorted by name, all unticked.
    explicit TPensionPlansFilter(std::vector<TPlanRow> aPlans);

    void Load(const TPensionConfig& aConfig);
    // Writes the filter (only when it changed; with "show all" ticked the
    // stored lists stay), the category column, the default plan (-1 when
    // none is chosen) and the name format.
    TSaveResult Save(TPensionConfig& aConfig) const;

    std::vector<TPlanRow>& Plans() { return FPlans; }
    const std::vector<TPlanRow>& Plans() const { return FPlans; }
    std::vector<TStateRow>& States() { return FStates; }
    const std::vector<TStateRow>& States() const { return FStates; }

    bool ShowAllPlans() const { return FShowAllPlans; }
    void SetShowAllPlans(bool aValue) { FShowAllPlans = aValue; }
    bool ShowPrivatePlans() const { return FShowPrivate; }
    void SetShowPrivatePlans(bool aValue) { FShowPrivate = aValue; }
    bool ShowGenericPlans() const { return FShowGeneric; }
    void SetShowGenericPlans(bool aValue) { FShowGeneric = aValue; }
    bool ShowFederalPlans() const { return FShowFederal; }
    void SetShowFederalPlans(bool aValue) { FShowFederal = aValue; }
    bool ShowCategoryColumn() const { return FShowCategoryColumn; }
    void SetShowCategoryColumn(bool aValue) { FShowCategoryColumn = aValue; }
    bool AppendPlanNameWithID() const { return FAppendPlanNameWithID; }
    void SetAppendPlanNameWithID(bool aValue) { FAppendPlanNameWithID = aValue; }
    int DefaultPlanID() const { return FDefaultPlanID; }
    void SetDefaultPlanID(int aValue) { FDefaultPlanID = aValue; }

    // Sets every plan's "Visible" to aPredicate's answer.
    void ApplySelection(const TPredicate& aPredicate);
    static bool SelectAll(const TPlanRow&) { return true; }
    static bool Invert(const TPlanRow& aRow) { return !aRow.Visible; }
    static bool ClearAll(const TPlanRow&) { return false; }
    static bool DBPlans(const TPlanRow& aRow) { return aRow.PlanType == pptDB; }
    // The plans whose IDs the comma text lists; entries that are no
    // integer above 0 are ignored.
    static TPredicate SpecificPlans(const QString& aCommaText);
    // The IDs of the ticked plans as a comma text.
    QString TickedPlanIDText() const;

    // The name as the grid shows it: "name [ID]" when names carry their ID.
    QString DisplayName(const TPlanRow& aRow) const;
    // The plan kinds by their check boxes, a real state by its row; false
    // for a state without a row.
    bool IsStateVisible(int aStateID) const;
    // The default plan choices (display name, plan ID), sorted by name:
    // every plan when all are shown, else the ticked plans whose state
    // passes.
    std::vector<std::pair<QString, int>> DefaultPlanChoices() const;
    // The plan ID the default choice shows: the chosen default, else 212,
    // else the first choice; -1 without choices.
    int DefaultPlanChoice() const;
    // The "Category" cell: "State", "Regional (Public)", "Federal",
    // "Private"; empty for a generic plan.
    static QString CategoryCaption(TPensionPlanCategory aCategory);
    // The displayed names of every plan row, each followed by CR LF.
    QString PlanListText() const;

private:
    QList<int> TickedPlanIDs() const;
    QList<int> TickedStateIDs() const;

    std::vector<TPlanRow> FPlans;
    std::vector<TStateRow> FStates;
    bool FShowAllPlans = true;
    bool FShowPrivate = false;
    bool FShowGeneric = false;
    bool FShowFederal = false;
    bool FShowCategoryColumn = false;
    bool FAppendPlanNameWithID = false;
    int FDefaultPlanID = -1;
};
