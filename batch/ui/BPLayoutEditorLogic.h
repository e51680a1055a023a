#pragma once
// The decisions of the report layout editor and its Roth tier dialog, kept
// free of widgets so that they are tested on their own: the pages and their
// hot keys, the name proposed for a new layout, how many contribution
// values a layout may illustrate, when the cost of waiting and the
// retirement distributions can be shown, which rates repeat, and how the
// tier dialog grows, shrinks and merges its tiers into the layout's.
#include "batch/BPConfig.h"

#include <QChar>
#include <QString>

#include <array>
#include <vector>

class TPELXConfigItems;

// One page of the editor: its caption, the object name of its group and its
// help context.
struct TBPEditorPage
{
    const char* Caption;
    const char* GroupName;
    int HelpContext;
};
inline constexpr int BPEditorPageCount = 9;
extern const std::array<TBPEditorPage, BPEditorPageCount> BPEditorPages;

// The hot key of the page at aIndex (from 0): '1' ... '9', then 'A', 'B', ...
QChar BPPageHotKey(int aIndex);
// The page whose hot key aKey (a Qt::Key of a digit or letter) is among
// aPageCount pages; -1 for none.
int BPPageOfHotKey(int aKey, int aPageCount);
// Note: Press Control and "1" through "9" to quickly access a new page.
// with the last page's key in place of the 9.
QString BPHotKeyTip(int aPageCount);

// "New Layout", or "New Layout #n" for the first n from 2 whose name no
// layout of the list holds (names compare ignoring letter case).
QString ProposeNewLayoutName(const TPELXConfigItems& aConfigs);

// The report has room for seven contribution columns: eight values less one
// for each of the current, the increasing and the maximum column shown.
int AllowedContribCount(bool aShowCurrent, bool aShowIncrease, bool aShowMax);

// The cost of waiting needs the retirement year of an expanded or abridged
// projection and, for the expanded one, a rate illustrated in it.
bool BPCostToWaitAvailable(TBPAccumReportType aType, bool aShowRetireYear, bool aAnyCostToWaitRate);
// The distributions need the retirement year of an expanded projection and
// a rate that includes them.
bool BPDistributionsAvailable(TBPAccumReportType aType, bool aShowRetireYear, bool aAnyDistributionRate);

// For each rate, whether another one equals it within 0.01.
std::vector<bool> RepeatedRates(const std::vector<double>& aRates);

// The tier dialog's step and starting value: 5 years or $50,000, and 50
// years or $50,000.
Currency TierStep(TBPRothContribChangeBasis aType);
Currency TierStart(TBPRothContribChangeBasis aType);

// The tier dialog's count of tiers set to aCount (at least 2): tiers go from
// the end while there are more; while there are fewer, tiers are added
// before the open-ended last one (at the end when there is none), the first
// one step above the second-to-last tier's high value (TierStart with fewer
// than two tiers), each following one step above the one added before it.
void ResizeTiers(TBPRothChangeContribTiers& aTiers, int aCount, TBPRothContribChangeBasis aType);

// Scanning from the last tier down, an earlier tier whose high value a
// later one repeats is deleted and the scan starts again. True when any
// was deleted.
bool RemoveRepeatedTiers(TBPRothChangeContribTiers& aTiers);

// The dialog's high values taken into the layout's working tiers: tiers
// whose high value the dialog no longer has go, new values come in with the
// options of aSameForAll, the tiers are sorted by high value and of two
// neighbours with the same one the first goes. Tiers that stay keep their
// own options. True when the tiers changed.
bool MergeTiers(TBPRothChangeContribTiers& aWorking, const std::vector<Currency>& aDialogValues,
                const TBPRothChangeContribTier& aSameForAll);
