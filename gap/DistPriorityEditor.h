#pragma once
// The decisions of the settings page "Gap Analysis:Distribution Priority",
// kept apart from its widgets: the tax-neutral priority items the agent
// chose (in order), the items left over (sorted by caption), the order of
// the payout methods, and every move between and within those lists.
//
//   TDistPriorityEditor editor;
//   editor.Load(config->ActDist());
//   editor.MoveToChosen(editor.Unselected().size() - 1);   // "Move Selected Items Right"
//   editor.MoveSelected(dplChosen, {0}, -1);             // nothing: already first
//   editor.Save(config->ActDist());
//
// Each move answers where its item went and which item of the list it
// left is current now, so that a list view can follow. "Income Annuity" is
// never offered; a stored item that is not offered stays out of the lists.
#include "core/RetireActDistPriority.h"

#include <QString>
#include <vector>

enum TDistPriorityList
{
    dplChosen = 0,
    dplUnselected = 1,
    dplPayouts = 2
};

// "Lower Retire Rate-of-Return" ... "Income Annuity", by TRetireTaxNeutralDistPriority.
QString TaxNeutralDistPriorityCaption(TRetireTaxNeutralDistPriority aItem);

class TDistPriorityEditor
{
public:
    // Where a move left things: the item's position in the list it went
    // to, and the current position of the list it came from (-1 when that
    // list is empty). Moved is false when nothing moved.
    struct TMoveResult
    {
        bool Moved = false;
        int TargetIndex = -1;
        int SourceIndex = -1;
    };

    // The chosen items in the order of aDist's tax-neutral priorities, the
    // others sorted by caption, the payout methods in aDist's order.
    void Load(const TRetireActDistPriority& aDist);
    // The chosen items (each once) become the priorities and the payout
    // list the payout method order; the tax-wise part is left as it is.
    void Save(TRetireActDistPriority& aDist) const;

    const std::vector<TRetireTaxNeutralDistPriority>& Chosen() const { return FChosen; }
    const std::vector<TRetireTaxNeutralDistPriority>& Unselected() const { return FUnselected; }
    const std::vector<TRetirePayoutMethod>& Payouts() const { return FPayouts; }
    QStringList Captions(TDistPriorityList aList) const;

    // The unselected item at aIndex into the chosen list, after the item at
    // aDropOn or at the end when aDropOn is no item.
    TMoveResult MoveToChosen(int aIndex, int aDropOn = -1);
    // The chosen item at aIndex back among the unselected ones.
    TMoveResult MoveToUnselected(int aIndex);
    // Every chosen item back; false when there was none.
    bool ClearChosen();
    // Every item at aSelected (positions in the chosen or payout list)
    // one place up (aDelta -1) or down (+1); nothing when one of them is
    // already first or last. Answers the new positions (the old ones when
    // nothing moved).
    std::vector<int> MoveSelected(TDistPriorityList aList, std::vector<int> aSelected, int aDelta);
    // Drags within the chosen or payout list: the item at aFrom moves to
    // aTo; nothing when either is no item.
    bool MoveWithin(TDistPriorityList aList, int aFrom, int aTo);

    // The payout order matters only while "Payout Method" is chosen.
    bool PayoutsEnabled() const;
    // Set by every move that changed a list; cleared by Load.
    bool Changed() const { return FChanged; }

private:
    void SortUnselected();
    template <class T>
    static bool IsItem(const std::vector<T>& aList, int aIndex)
    {
        return aIndex >= 0 && aIndex < static_cast<int>(aList.size());
    }

    std::vector<TRetireTaxNeutralDistPriority> FChosen;
    std::vector<TRetireTaxNeutralDistPriority> FUnselected;
    std::vector<TRetirePayoutMethod> FPayouts;
    bool FChanged = false;
};

// The allowed kinds of aMethod in the order of that method's priority list
// (the kinds not allowed stay out).
void OrderAllowedByPriority(TTaxWiseActTypeDistSetup& aTaxWise, TTaxWiseDistPrioirtyMethod aMethod);
