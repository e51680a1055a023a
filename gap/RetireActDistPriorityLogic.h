#pragma once
// The decisions of the distribution priority editor that the Retirement
// Years page docks beside its chart: which accounts of a projection may be
// asked again for money during retirement, in the order in force for the
// year shown, and how a reordering, or clearing the custom orders, is
// written into the case's tax-neutral settings. The frame
// (gap/ui/RetireActDistPriority.h) only moves these answers into its grid
// and buttons.
//
//     TRetireActDistPriorityLogic logic(true, &calcs);   // advanced mode
//     logic.SetRetireYear(2029);
//     logic.SetDisplayYear(2035);
//     logic.SetAllowPostRetireChanges(true);
//     logic.UpdateRows();                 // the accounts, in the order of 2035
//     logic.Drop(3, 0);                   // the fourth account first, from 2035
//     logic.Controls().Caption;           // "Priority Starting 2035."
//
// A stored change fires the distribution manager's change event (the case
// becomes out of date); the rows are not rebuilt until UpdateRows runs
// again, after the host recalculated.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TRetireAccount;
class TRetireAccounts;
class TRetireActDistMgr;
class TRetireCalcs;

// Which years a drop applies to, as the two radio items choose; neither is
// checked at first.
enum TDistOrderApplyTo
{
    doatNone,
    doatFirstYear,     // "First Year of Retirement": the order at retirement
    doatSelectedYear   // "Selected Year and Forward ": from the year shown
};

// One row of the editor's grid.
struct TActDistPriorityRow
{
    int SortIdx = 0;
    QString InternalName;
    QString Name;
    // The drag group: rows move only among rows of the same group.
    int TaxBracketID = 0;
    double TaxBracket = 0;
    bool Allow = true;
    TRetireAccount* Act = nullptr;   // not owned
};

// What the editor's controls show.
struct TActDistPriorityControls
{
    // "Priority Starting <year>." or "Priority at Retirement".
    QString Caption;
    bool OrderChangesVisible = false;
    bool FooterVisible = false;
    bool ClearAllVisible = false;
    bool ClearActiveVisible = false;
    bool ClearActiveEnabled = false;
    bool ClearVisible = false;
};

class TRetireActDistPriorityLogic
{
public:
    // aRetireCalcs is not owned; its savings values' distribution manager is
    // the one written.
    TRetireActDistPriorityLogic(bool aAdvanced, TRetireCalcs* aRetireCalcs);
    ~TRetireActDistPriorityLogic();
    TRetireActDistPriorityLogic(const TRetireActDistPriorityLogic&) = delete;
    TRetireActDistPriorityLogic& operator=(const TRetireActDistPriorityLogic&) = delete;

    bool Advanced() const { return FAdvanced; }
    int DisplayYear() const { return FDisplayYear; }
    void SetDisplayYear(int aValue) { FDisplayYear = aValue; }
    int RetireYear() const { return FRetireYear; }
    void SetRetireYear(int aValue) { FRetireYear = aValue; }
    bool AllowPostRetireChanges() const { return FAllowPostRetireChanges; }
    void SetAllowPostRetireChanges(bool aValue) { FAllowPostRetireChanges = aValue; }
    TDistOrderApplyTo ApplyTo() const { return FApplyTo; }
    void SetApplyTo(TDistOrderApplyTo aValue) { FApplyTo = aValue; }
    TRetireActDistMgr& DistMgr() const { return *FDistMgr; }

    // The year whose order a change writes: 0 (the order at retirement) when
    // aUseRadio and "First Year of Retirement" is chosen, or when the year
    // shown is the retirement year; else the year shown.
    int GetChangeYear(bool aUseRadio) const;
    // The accounts that may be asked again, in the order in force: the
    // year shown in advanced mode, the order at retirement otherwise.
    void UpdateRows();
    const std::vector<TActDistPriorityRow>& Rows() const { return FRows; }
    // The rows in view order (by SortIdx).
    std::vector<const TActDistPriorityRow*> ViewRows() const;
    // A drag from view row aFrom may end on view row aTo: both are rows and
    // of the same group.
    bool CanDrop(int aFrom, int aTo) const;
    // The dragged row moves to aTo, the rows between one place towards
    // aFrom; the group's internal names in the new view order become the
    // order of the change year (with the radio choice). False (nothing
    // stored) for a drop on itself or one CanDrop refuses.
    bool Drop(int aFrom, int aTo);
    // "Clear All Customization" / "Clear Customization" answered Yes: every
    // custom order goes. False when there was none.
    bool ClearAll();
    // "Clear Active Customization": the change year's order goes. False when
    // that year has none.
    bool ClearActive();
    TActDistPriorityControls Controls() const;

private:
    void UpdateReRequestActs();

    bool FAdvanced;
    TRetireCalcs* FRetireCalcs;
    TRetireActDistMgr* FDistMgr;
    std::unique_ptr<TRetireAccounts> FRetireActs;
    std::vector<TActDistPriorityRow> FRows;
    int FDisplayYear = 0;
    int FRetireYear = 0;
    bool FAllowPostRetireChanges = false;
    TDistOrderApplyTo FApplyTo = doatNone;
};
