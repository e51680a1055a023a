/*
 * Answers the layout editor's questions from plain indexes, flags and lists, so a caller passes in
 * its state and applies the result itself. Page indexes run from 0, and the two hot key functions
 * are each other's inverse over them. The tier functions change the list they are given:
 * ResizeTiers and RemoveRepeatedTiers shape a list, and MergeTiers takes a set of high values into
 * another list while keeping the options of the tiers that stay.
 */
#include "batch/ui/BPLayoutEditorLogic.h"

#include "batch/PELXConfigs.h"

#include <Qt>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

// The order decides the hot keys, so moving an entry changes the key of its page. A group name has
// to match the object name of its group letter for letter.
const std::array<TBPEditorPage, BPEditorPageCount> BPEditorPages = {{
    {"Paycheck Display", "lgPaychecks", 19800},
    {"Deferral Election", "lgDeferralElection", 46200},
    {"Roth Account", "lgRothAct", 46200},
    {"Contributions", "lgContrib", 80700},
    {"Retirement Age", "lgRetireAge", 80800},
    {"Accumulation", "lgAccumulation", 20000},
    {"Cost to Wait", "lgCostToWait", 20100},
    {"Distributions", "lgDistributoins", 20200},
    {"Miscellaneous", "lgMiscOptions", 46200},
}};

// Index 0 gives '1', 8 gives '9', 9 gives 'A' and 34 gives 'Z'; an index outside that range gives
// a null QChar.
QChar BPPageHotKey(int aIndex)
{
    if (aIndex < 0)
        return QChar();
    if (aIndex < 9)
        return QChar(u'1' + aIndex);
    if (aIndex < 9 + 26)
        return QChar(u'A' + (aIndex - 9));
    return QChar();
}

// Key A stands for index 9, so with nine pages it gives -1 and with ten it opens the last one.
int BPPageOfHotKey(int aKey, int aPageCount)
{
    int index = -1;
    if (aKey >= Qt::Key_1 && aKey <= Qt::Key_9)
        index = aKey - Qt::Key_1;
    else if (aKey >= Qt::Key_A && aKey <= Qt::Key_Z)
        index = 9 + (aKey - Qt::Key_A);
    return index >= 0 && index < aPageCount ? index : -1;
}

QString BPHotKeyTip(int aPageCount)
{
    // The max keeps a count of 0 from asking for index -1. Twelve pages give index 11, which is
    // "C".
    return u"Note: Press Control and \"1\" through \"%1\" to quickly access a new page."_s.arg(
        BPPageHotKey(std::max(aPageCount, 1) - 1));
}

QString ProposeNewLayoutName(const TPELXConfigItems& aConfigs)
{
    QString name = u"New Layout"_s;
    // The loop ends because the list is finite and each n makes a new name. With "New Layout" and
    // "New Layout #3" taken, the answer is "New Layout #2".
    for (int n = 2; aConfigs.IndexByName(name) >= 0; ++n)
        name = u"New Layout #%1"_s.arg(n);
    return name;
}

int AllowedContribCount(bool aShowCurrent, bool aShowIncrease, bool aShowMax)
{
    return 8 - int(aShowCurrent) - int(aShowIncrease) - int(aShowMax);
}

bool BPCostToWaitAvailable(TBPAccumReportType aType, bool aShowRetireYear, bool aAnyCostToWaitRate)
{
    if (!aShowRetireYear)
        return false;
    // Only the expanded projection looks at the rates; the abridged one is available whatever
    // aAnyCostToWaitRate says.
    if (aType == artExpanded)
        return aAnyCostToWaitRate;
    return aType == artAbridged;
}

bool BPDistributionsAvailable(TBPAccumReportType aType, bool aShowRetireYear, bool aAnyDistributionRate)
{
    return aType == artExpanded && aShowRetireYear && aAnyDistributionRate;
}

std::vector<bool> RepeatedRates(const std::vector<double>& aRates)
{
    // Each pair is compared once and marks both its rates. Of 5.00, 5.01 and 5.02 all three are
    // marked, as the middle one is near to both others.
    std::vector<bool> repeated(aRates.size(), false);
    for (std::size_t i = 0; i < aRates.size(); ++i)
        for (std::size_t j = i + 1; j < aRates.size(); ++j)
            // A hair above 0.01 so that rates typed 0.01 apart count as the same.
            if (std::abs(aRates[i] - aRates[j]) <= 0.01 + 1e-9)
                repeated[i] = repeated[j] = true;
    return repeated;
}

Currency TierStep(TBPRothContribChangeBasis aType)
{
    return aType == bgrciAge ? Currency(5) : Currency(50000);
}

Currency TierStart(TBPRothContribChangeBasis aType)
{
    return aType == bgrciAge ? Currency(50) : Currency(50000);
}

void ResizeTiers(TBPRothChangeContribTiers& aTiers, int aCount, TBPRothContribChangeBasis aType)
{
    const int n = std::max(aCount, 2);
    while (aTiers.Count() > n)
        aTiers.Delete(aTiers.Count() - 1);
    if (aTiers.Count() >= n)
        return;
    // With age tiers 50, 55 and an open-ended last one, a count of 5 starts from 55 and puts 60
    // and 65 before the last. An empty list starts from 50, so its first tier is 55.
    Currency value = aTiers.Count() >= 2 ? aTiers.Items(aTiers.Count() - 2)->HighValue() : TierStart(aType);
    // Settled before the loop: asked again inside it, an empty list would count as having an
    // open-ended tier after the first insertion.
    const bool openEnded = !aTiers.IsEmpty();
    while (aTiers.Count() < n)
    {
        value += TierStep(aType);
        const int at = openEnded ? aTiers.Count() - 1 : aTiers.Count();
        aTiers.Insert(at, new TBPRothChangeContribTier(value));
    }
}

bool RemoveRepeatedTiers(TBPRothChangeContribTiers& aTiers)
{
    bool removed = false;
    bool again = true;
    while (again)
    {
        // A deletion shifts the indexes, so both loops are left and the scan begins anew; it ends
        // because every restart has one tier fewer. From 50, 55, 50 the first goes, leaving 55,
        // 50.
        again = false;
        for (int later = aTiers.Count() - 1; later > 0 && !again; --later)
            for (int earlier = later - 1; earlier >= 0; --earlier)
                if (aTiers.Items(earlier)->HighValue() == aTiers.Items(later)->HighValue())
                {
                    aTiers.Delete(earlier);
                    removed = again = true;
                    break;
                }
    }
    return removed;
}

namespace {

std::vector<Currency> TierValuesOf(const TBPRothChangeContribTiers& aTiers)
{
    std::vector<Currency> values;
    for (const TBPRothChangeContribTier* tier : aTiers)
        values.push_back(tier->HighValue());
    return values;
}

}   // namespace

bool MergeTiers(TBPRothChangeContribTiers& aWorking, const std::vector<Currency>& aDialogValues,
                const TBPRothChangeContribTier& aSameForAll)
{
    // Kept for the answer at the end, which compares high values in order; a mere change of order
    // therefore counts as a change too.
    const std::vector<Currency> before = TierValuesOf(aWorking);
    auto inDialog = [&aDialogValues](Currency aValue) {
        return std::find(aDialogValues.begin(), aDialogValues.end(), aValue) != aDialogValues.end();
    };
    // Runs from the end so that a deletion does not shift the tiers still to be looked at.
    for (int i = aWorking.Count() - 1; i >= 0; --i)
        if (!inDialog(aWorking.Items(i)->HighValue()))
            aWorking.Delete(i);
    for (Currency value : aDialogValues)
        if (!aWorking.ValueExists(value))
        {
            TBPRothChangeContribTier* tier = aWorking.Add(value);
            tier->Assign(aSameForAll);
            // Set again after Assign, so that the tier ends with the dialog's value whatever
            // Assign copied from aSameForAll.
            tier->SetHighValue(value);
        }
    // Sorting has to come first, because the loop below compares neighbours only. After a deletion
    // the tier that stays moves to i - 1, where the next round looks, so a run of three equal
    // values shrinks to one.
    aWorking.Sort();
    for (int i = aWorking.Count() - 1; i > 0; --i)
        if (aWorking.Items(i - 1)->HighValue() == aWorking.Items(i)->HighValue())
            aWorking.Delete(i - 1);
    return TierValuesOf(aWorking) != before;
}
