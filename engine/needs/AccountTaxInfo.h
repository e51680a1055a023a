#pragma once
// TRetireActTaxInfo: what one account paid in one period under one request
// type, split by tax character (gross, taxable, the after-tax value of the
// taxable part, non-taxable). The money table keeps one list per account
// and period; the annual and average tables are built from the monthly
// ones with AddIncomes and AverageValues.
//
//     TRetireActTaxInfos infos;
//     infos.Add(rartRestrictedNeed, Currency(1000), Currency(800), Currency(680), Currency(200));
//     infos.Add(rartRestrictedNeed, Currency(10), Currency(8), Currency(7), Currency(2));   // same entry
//     infos.GetTotalIncome({}, {rartTransfer}, rittAfterTax);                               // 889.00
#include "core/types/Currency.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RetireTypes.h"
#include "engine/needs/RetireIncomeTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

class TRetireActTaxInfo
{
public:
    explicit TRetireActTaxInfo(TRetireAccountRequestType aRequestType, Currency aPreTaxIncome = Currency(),
                               Currency aTaxableIncome = Currency(), Currency aTaxableAfterTaxIncome = Currency(),
                               Currency aNontaxableIncome = Currency())
        : FRequestType(aRequestType), FPreTaxIncome(aPreTaxIncome), FTaxableIncome(aTaxableIncome),
          FTaxableAfterTaxIncome(aTaxableAfterTaxIncome), FNonTaxableIncome(aNontaxableIncome)
    {}

    // The request type and the four amounts.
    void Assign(const TRetireActTaxInfo& aItem);
    void AddIncomes(Currency aPreTaxIncome, Currency aTaxableIncome, Currency aTaxableAfterTaxIncome,
                    Currency aNontaxableIncome)
    {
        FPreTaxIncome += aPreTaxIncome;
        FTaxableIncome += aTaxableIncome;
        FTaxableAfterTaxIncome += aTaxableAfterTaxIncome;
        FNonTaxableIncome += aNontaxableIncome;
    }
    void AddIncomes(const TRetireActTaxInfo& aItem);
    // Each amount times aReciprocal, to whole cents (a half cent to the even
    // cent): a total becomes a per-period average.
    void AverageValues(double aReciprocal);
    // rittPreTax: the gross amount; rittAfterTax: the after-tax value of the
    // taxable part plus the non-taxable part.
    Currency GetTotalIncome(TRetireIncomeTaxType aIncomeType) const;
    Currency TotalIncome(TRetireIncomeTaxType aIncomeType) const { return GetTotalIncome(aIncomeType); }

    TRetireAccountRequestType RequestType() const { return FRequestType; }
    Currency PreTaxIncome() const { return FPreTaxIncome; }
    Currency TaxableIncome() const { return FTaxableIncome; }
    Currency TaxableAfterTaxIncome() const { return FTaxableAfterTaxIncome; }
    Currency NonTaxableIncome() const { return FNonTaxableIncome; }
    Currency TotalAfterTaxIncome() const { return FTaxableAfterTaxIncome + FNonTaxableIncome; }

private:
    TRetireAccountRequestType FRequestType;
    Currency FPreTaxIncome;
    Currency FTaxableIncome;
    Currency FTaxableAfterTaxIncome;
    Currency FNonTaxableIncome;
};

// Owns its entries. Filled through Add with amounts it holds at most one
// entry per request type.
class TRetireActTaxInfos : public TObjectList<TRetireActTaxInfo>
{
public:
    using TObjectList<TRetireActTaxInfo>::Add;
    // Adds the amounts to the entry of that request type, or appends one.
    TRetireActTaxInfo* Add(TRetireAccountRequestType aRequestType, Currency aPreTaxIncome, Currency aTaxableIncome,
                           Currency aTaxableAfterTaxIncome, Currency aNonTaxableIncome);
    // Appends a zero entry without looking for one of the same type.
    TRetireActTaxInfo* Add(TRetireAccountRequestType aRequestType);
    // The first entry of that type; nullptr when none.
    TRetireActTaxInfo* ItemByType(TRetireAccountRequestType aRequestType) const;
    // The sum over the entries whose type is in aIncludeRequestTypes (any
    // type when it is empty) and not in aExcludeRequestTypes.
    Currency GetTotalIncome(const TRetireAccountRequestTypeSet& aIncludeRequestTypes,
                            const TRetireAccountRequestTypeSet& aExcludeRequestTypes,
                            TRetireIncomeTaxType aIncomeType) const;
};

// The income of one account and period by request type, held in one piece:
// the money table's records that need more than their own words keep their
// entries in one, and a list of heap entries for each would cost more than
// the sums in it. At most one entry per request type, in the order the types
// were first added.
//
// Most sets hold one or two request types, so the first entries live in the
// set itself and only a set that needs more moves all of its entries to a
// heap block with room for every type.
class TRetireActTaxInfoSet
{
public:
    TRetireActTaxInfoSet() = default;
    TRetireActTaxInfoSet(const TRetireActTaxInfoSet& aItems) { *this = aItems; }
    TRetireActTaxInfoSet& operator=(const TRetireActTaxInfoSet& aItems);
    ~TRetireActTaxInfoSet()
    {
        if (FSpilled)
            delete[] FSpill;
    }

    int Count() const { return FCount; }
    const TRetireActTaxInfo* Items(int aIndex) const { return begin() + aIndex; }
    const TRetireActTaxInfo* begin() const { return FSpilled ? &FSpill[0].Info : &FInline[0].Info; }
    const TRetireActTaxInfo* end() const { return begin() + FCount; }
    TRetireActTaxInfo* begin() { return FSpilled ? &FSpill[0].Info : &FInline[0].Info; }
    TRetireActTaxInfo* end() { return begin() + FCount; }

    // Adds the amounts to the entry of that request type, or appends one.
    // Inline: the month records that keep their entries here are made and
    // merged into their year's through here.
    TRetireActTaxInfo& Add(TRetireAccountRequestType aRequestType, Currency aPreTaxIncome, Currency aTaxableIncome,
                           Currency aTaxableAfterTaxIncome, Currency aNonTaxableIncome)
    {
        for (TRetireActTaxInfo& item : *this)
            if (item.RequestType() == aRequestType)
            {
                item.AddIncomes(aPreTaxIncome, aTaxableIncome, aTaxableAfterTaxIncome, aNonTaxableIncome);
                return item;
            }
        // One entry per request type: with room for every type there is
        // always a free slot.
        if (FCount >= InlineCount && !FSpilled)
            MakeRoom(FCount + 1);
        return *::new (static_cast<void*>(begin() + FCount++))
            TRetireActTaxInfo(aRequestType, aPreTaxIncome, aTaxableIncome, aTaxableAfterTaxIncome, aNonTaxableIncome);
    }
    // Add for a set that is likely empty (a record just made): the first
    // entry is written in place without a look for one of its type.
    TRetireActTaxInfo& AddFirst(TRetireAccountRequestType aRequestType, Currency aPreTaxIncome,
                                Currency aTaxableIncome, Currency aTaxableAfterTaxIncome, Currency aNonTaxableIncome)
    {
        if (FCount != 0 || FSpilled)
            return Add(aRequestType, aPreTaxIncome, aTaxableIncome, aTaxableAfterTaxIncome, aNonTaxableIncome);
        FCount = 1;
        return *::new (static_cast<void*>(&FInline[0].Info))
            TRetireActTaxInfo(aRequestType, aPreTaxIncome, aTaxableIncome, aTaxableAfterTaxIncome, aNonTaxableIncome);
    }
    // Adds every entry of aItems by request type (aItems may be this set).
    void AddIncomes(const TRetireActTaxInfoSet& aItems);
    // Empties the set; a heap block stays for the next entries.
    void Clear() { FCount = 0; }
    // Puts the entry of aRequestType at aIndex, the entries from aIndex up
    // to it moving back one; false (nothing moved) when no entry of that
    // type stands at aIndex or after.
    bool MoveTypeTo(TRetireAccountRequestType aRequestType, int aIndex);
    // The same sum as TRetireActTaxInfos::GetTotalIncome.
    Currency GetTotalIncome(const TRetireAccountRequestTypeSet& aIncludeRequestTypes,
                            const TRetireAccountRequestTypeSet& aExcludeRequestTypes,
                            TRetireIncomeTaxType aIncomeType) const;

    // Entries held in the set itself before it moves them to the heap.
    static constexpr int InlineCount = 2;
    // Whether the entries have moved to the heap block.
    bool Spilled() const { return FSpilled; }

private:
    // Room for an entry, left unset until one is appended.
    union TSlot
    {
        TSlot() {}
        TRetireActTaxInfo Info;
    };
    static_assert(std::is_trivially_destructible_v<TRetireActTaxInfo>);
    static_assert(std::is_trivially_copyable_v<TRetireActTaxInfo>);

    // Room for aCount entries: past InlineCount the entries move to a heap
    // block with room for every request type.
    void MakeRoom(int aCount);

    // The count and where the entries are come first, then the first
    // entries, and the heap block last: a set that never spilled neither
    // reads nor writes past its first entries. FSpill is set only while
    // FSpilled.
    int FCount = 0;
    bool FSpilled = false;
    std::array<TSlot, InlineCount> FInline;
    TSlot* FSpill;
};
