#pragma once
// The chart colour of each account of a gap analysis case.
//
// In the colour-array method a palette is laid over the accounts: the
// account colour assignments (TActColorAssignments) give every account one
// palette colour and keep it while the palette stays and the account stays
// in the case; new accounts take the least-used colours, so that no colour
// serves more than one account more than any other. In the per-kind method
// the colours are fixed per kind and person, and the other accounts
// (savings, known income, lump sums) walk the account colour arrays.
//
//   TRetireActColorMgr colors(GetGapChartConfig());        // one per result window
//   colors.InitActColors(caseAccounts);                     // before each display
//   series->setColor(TColorToQColor(GetActChartColor(*config, colors, calcs, *account)));
//
// The assignments compare accounts by identity only; they never read them.
#include "gap/GapChartConfig.h"
#include "plans/model/PlanTypes.h"

#include <algorithm>
#include <vector>

class TRetireAccount;
class TRetireCalcs;

template <class TAct>
class TActColorAssignments
{
public:
    struct TEntry
    {
        TColor Color;
        std::vector<const TAct*> Acts;
    };

    int Count() const { return static_cast<int>(FEntries.size()); }
    const TEntry& Entry(int aIndex) const { return FEntries.at(static_cast<std::size_t>(aIndex)); }
    // The colour of entry aIdx mod the count; black when there is none.
    TColor ColorByIndex(int aIdx) const
    {
        if (FEntries.empty())
            return 0;
        const int n = Count();
        return FEntries[static_cast<std::size_t>(((aIdx % n) + n) % n)].Color;
    }
    // A palette that differs in size or in any colour drops every entry
    // and its accounts; the same palette keeps them.
    void UpdatePalette(const QList<TColor>& aPalette)
    {
        bool same = static_cast<int>(aPalette.size()) == Count();
        for (int i = 0; same && i < Count(); ++i)
            same = FEntries[static_cast<std::size_t>(i)].Color == aPalette[i];
        if (same)
            return;
        FEntries.clear();
        for (TColor color : aPalette)
            FEntries.push_back({color, {}});
    }
    // The entry holding aAct, searched from the last; -1 when none.
    int IndexOfAct(const TAct* aAct) const
    {
        for (int i = Count() - 1; i >= 0; --i)
        {
            const auto& acts = FEntries[static_cast<std::size_t>(i)].Acts;
            if (std::find(acts.begin(), acts.end(), aAct) != acts.end())
                return i;
        }
        return -1;
    }
    // The last entry of that colour; -1 when none.
    int IndexOfColor1(TColor aColor) const
    {
        for (int i = Count() - 1; i >= 0; --i)
            if (FEntries[static_cast<std::size_t>(i)].Color == aColor)
                return i;
        return -1;
    }
    // The colour of aAct's entry, the account first given one when no
    // entry holds it; black without a palette.
    TColor ActColor(const TAct* aAct)
    {
        int at = IndexOfAct(aAct);
        if (at < 0)
            at = Assign(aAct);
        return at < 0 ? 0 : FEntries[static_cast<std::size_t>(at)].Color;
    }
    // Fits the assignments to the accounts of the current case: the
    // palette updated, the accounts gone from the case taken out, the
    // entries balanced, the new accounts assigned in aActs' order.
    void InitActColors(const QList<TColor>& aPalette, const std::vector<const TAct*>& aActs)
    {
        UpdatePalette(aPalette);
        for (auto entry = FEntries.rbegin(); entry != FEntries.rend(); ++entry)
            for (int j = static_cast<int>(entry->Acts.size()) - 1; j >= 0; --j)
                if (std::find(aActs.begin(), aActs.end(), entry->Acts[static_cast<std::size_t>(j)]) == aActs.end())
                    entry->Acts.erase(entry->Acts.begin() + j);
        for (;;)
        {
            const auto [low, high] = Spread();
            if (low >= high - 1)
                break;
            TEntry* fullest = FirstHolding(high);
            TEntry* emptiest = FirstHolding(low);
            if (!fullest || !emptiest)
                break;
            emptiest->Acts.push_back(fullest->Acts.back());
            fullest->Acts.pop_back();
        }
        for (const TAct* act : aActs)
            if (IndexOfAct(act) < 0)
                Assign(act);
    }

private:
    // The smallest and largest number of accounts one entry holds; both 0
    // with fewer than two entries.
    std::pair<int, int> Spread() const
    {
        if (FEntries.size() < 2)
            return {0, 0};
        int low = static_cast<int>(FEntries.front().Acts.size());
        int high = low;
        for (const TEntry& e : FEntries)
        {
            low = std::min(low, static_cast<int>(e.Acts.size()));
            high = std::max(high, static_cast<int>(e.Acts.size()));
        }
        return {low, high};
    }
    TEntry* FirstHolding(int aCount)
    {
        for (TEntry& e : FEntries)
            if (static_cast<int>(e.Acts.size()) == aCount)
                return &e;
        return nullptr;
    }
    int Assign(const TAct* aAct)
    {
        if (FEntries.empty())
            return -1;
        const auto [low, high] = Spread();
        int at = 0;
        if (low != high)
            for (int i = 0; i < Count(); ++i)
                if (static_cast<int>(FEntries[static_cast<std::size_t>(i)].Acts.size()) == low)
                {
                    at = i;
                    break;
                }
        FEntries[static_cast<std::size_t>(at)].Acts.push_back(aAct);
        return at;
    }

    std::vector<TEntry> FEntries;
};

// The assignments of a result window over the chart settings' palette.
class TRetireActColorMgr : public TActColorAssignments<TRetireAccount>
{
public:
    // aColorSetup may be null: the palette is then empty.
    explicit TRetireActColorMgr(const TGapChartConfig* aColorSetup) : FColorSetup(aColorSetup) {}
    // Only in the colour-array method; the other method leaves the
    // assignments alone.
    void InitActColors(const std::vector<const TRetireAccount*>& aActs);
    // The chosen palette of the settings.
    QList<TColor> Palette() const;

private:
    const TGapChartConfig* FColorSetup;
};

// The position of a savings, known-income or lump-sum account in the
// sequence of the case's savings accounts, then its known-income accounts,
// then its lump sums: its position in its own list plus the lengths of the
// lists before it. -1 for any other type.
int OtherAccountColorPosition(TRetireAccountType aType, int aIndexInOwnList, int aSavingsCount,
                              int aKnownIncomeCount);

// A TSP account's colour: the life cycle fund's for tatLifeCycleFund, else
// the G, F, C, S or I fund's.
TColor GetTSPActColor(const TGapChartConfig& aConfig, TTSPActType aActType, TGFCSIFundType aFundType,
                      int aLifeCycleFundID);

// The chart colour of aAct in aCalcs by the method of aConfig. An account
// of a type the per-kind method does not know raises EPELXException
// ("Unknown RetireAccountType: Class: ...; Type: ...").
TColor GetActChartColor(const TGapChartConfig& aConfig, TRetireActColorMgr& aColors, const TRetireCalcs& aCalcs,
                        const TRetireAccount& aAct);
