#pragma once
// The money table: what the withdrawal loop of a projection did, period by
// period. Each period row (TRetireValuesTimePeriod) is a need row with, per
// account, the income paid (split by the request type it was paid under
// and by tax character), the balance at the end of the period and the tax
// bracket tiers; beside them the transfers between accounts and the excess
// income the projection dropped. The result pages ask the rows for total
// income, shortfall, percent funded, and income and balance by account,
// account type and owner.
//
// The driver keeps three tables: the monthly one (TRetireValuesMonthlyMonies,
// row 0 the retirement start, rows 1.. month ends; the active need model
// lays the rows out through AsIncomeNeeds, the withdrawal loop fills them),
// and an annual and a monthly-average table built from it with Assign,
// AddValues and AverageValues of the rows.
//
//     TRetireValuesMonthlyMonies months(&mgr, &sideFund);
//     model.UpdateDataAndIncomes(months.AsIncomeNeeds());
//     months.SetRetireRate(6.0);                      // every row's MonthlyRate
//     months.Items(1)->AddAccount(&savings, rartUnrestrictedNeed, Currency(1000), Currency(), Currency(1000),
//                                 Currency(), Currency(250000), nullptr);
//     months.AfterCalculate();
//     Currency short1 = months.Items(1)->Shortfall();
//
// Sums are Currency sums; a value worked out in floating point is rounded
// to Currency before it is added. Request-type filters come in pairs
// (aInclude, aExclude): a type passes when aInclude is empty or holds it and
// aExclude is empty or does not. An empty account-type set and an empty
// owner set stand for "all".
#include "core/TypedLists.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RecordBlocks.h"
#include "engine/accounts/RetireTypes.h"
#include "engine/needs/AccountTaxInfo.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/needs/RetireIncomeTypes.h"
#include "engine/rules/TaxBracketTiers.h"

#include <QString>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TRetireAccount;
class TRetireAccountIncomes;
class TRetireActMgr;
class TRetireSideFundAct;

using TClientSpouseSet = TRetirementStatusSet;

// Excess after-tax income of one account that the projection dropped
// (the settings say rheiIgnore).
class TActIgnoredIncome
{
public:
    TActIgnoredIncome(TRetireAccount* aAct, Currency aIgnoredIncome) : FIgnoredIncome(aIgnoredIncome), FAct(aAct) {}

    void AddIgnoredIncome(Currency aValue) { FIgnoredIncome += aValue; }
    Currency IgnoredIncome() const { return FIgnoredIncome; }
    TRetireAccount* Act() const { return FAct; }

private:
    Currency FIgnoredIncome;
    TRetireAccount* FAct;   // not owned
};

// At most one entry per account. A projection may drop income of several
// accounts in every month: the entries are held inline (TRecordBlocks).
class TActIgnoredIncomes : public TRecordBlocks<TActIgnoredIncome, 8>
{
public:
    // Adds to aAct's entry (searched from the last backwards) or appends
    // one; returns the entry.
    TActIgnoredIncome* Add(TRetireAccount* aAct, Currency aIgnoredIncome);
    void AddActs(const TActIgnoredIncomes& aActs);
    // Empties, then AddActs.
    void Assign(const TActIgnoredIncomes& aActs);
    Currency Total() const;
    // The sum of aAct's entries; 0 when none.
    Currency IncomeFromAct(const TRetireAccount* aAct) const;

private:
    // Add, trying the entry at aHint first; the position of the entry
    // added to or appended.
    int AddFrom(int aHint, TRetireAccount* aAct, Currency aIgnoredIncome);
};

// The income entries of one account record, one per request type, in the
// order the types were first added (what a TRetireActTaxInfoSet holds),
// read as values: most records keep their one entry in two of their own
// words rather than as an entry object.
class TRetireAccountIncomeEntries
{
public:
    // What Items answers: an entry read from the record, used as a pointer.
    class TEntryRef
    {
    public:
        explicit TEntryRef(const TRetireActTaxInfo& aInfo) : FInfo(aInfo) {}
        TRetireActTaxInfo operator*() const { return FInfo; }
        const TRetireActTaxInfo* operator->() const { return &FInfo; }

    private:
        TRetireActTaxInfo FInfo;
    };
    class const_iterator
    {
    public:
        const_iterator(const TRetireAccountIncomeEntries* aEntries, int aAt) : FEntries(aEntries), FAt(aAt) {}
        TRetireActTaxInfo operator*() const { return FEntries->Entry(FAt); }
        const_iterator& operator++()
        {
            ++FAt;
            return *this;
        }
        bool operator==(const const_iterator& aOther) const { return FAt == aOther.FAt; }
        bool operator!=(const const_iterator& aOther) const { return FAt != aOther.FAt; }

    private:
        const TRetireAccountIncomeEntries* FEntries;
        int FAt;
    };

    int Count() const { return FSet ? FSet->Count() : FOneCount; }
    // The entry at aIndex (0 .. Count() - 1).
    TRetireActTaxInfo Entry(int aIndex) const { return FSet ? *FSet->Items(aIndex) : FOne; }
    TEntryRef Items(int aIndex) const { return TEntryRef(Entry(aIndex)); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, Count()); }
    // Whether the record's entries have moved to a block of their own.
    bool Spilled() const { return FSet != nullptr; }

private:
    friend class TRetireAccountIncome;
    explicit TRetireAccountIncomeEntries(const TRetireActTaxInfoSet* aSet) : FSet(aSet), FOne(rartRequired) {}
    TRetireAccountIncomeEntries(const TRetireActTaxInfo& aOne, int aCount) : FSet(nullptr), FOne(aOne), FOneCount(aCount)
    {}

    const TRetireActTaxInfoSet* FSet;   // the block's entries, or null
    TRetireActTaxInfo FOne;
    int FOneCount = 0;
};

// One account in one period, in 32 bytes: a projection writes one per
// account and month and, with many accounts, the lines written set its
// speed, so two records share a cache line. Nearly every record holds one
// request type's entry with only a pre-tax and a taxable after-tax amount
// (what the withdrawal loop pays): those two amounts are the record's own
// words, the request type and the record's flags ride in the top byte of
// the account's address (never used by a user-space address on a 64-bit
// Linux). Any other record (a second type, a taxable or non-taxable
// amount, tiers) moves its entries to a block of its own, which the
// record's list frees when it is cleared.
class alignas(32) TRetireAccountIncome
{
public:
    // Inline: a projection makes one per account and month.
    TRetireAccountIncome(TRetireAccount* aAccount, Currency aBalance)
        : FAccountAndTag(reinterpret_cast<std::uintptr_t>(aAccount)), FBalance(aBalance)
    {
        static_assert(sizeof(TRetireAccountIncome) == 32);
        Q_ASSERT((FAccountAndTag & ~AddressMask) == 0);
    }
    // A record a list makes in its block: only the list can make the tag.
    class TInListTag
    {
        friend class TRetireAccountIncomes;
        TInListTag() = default;
    };
    TRetireAccountIncome(TRetireAccount* aAccount, Currency aBalance, TInListTag)
        : TRetireAccountIncome(aAccount, aBalance)
    {
        FAccountAndTag |= static_cast<std::uintptr_t>(InListBit) << TagShift;
    }
    ~TRetireAccountIncome();
    TRetireAccountIncome(const TRetireAccountIncome&) = delete;
    TRetireAccountIncome& operator=(const TRetireAccountIncome&) = delete;

    static QString StaticClassName() { return QStringLiteral("TRetireAccountIncome"); }

    TRetireAccount* Account() const { return reinterpret_cast<TRetireAccount*>(FAccountAndTag & AddressMask); }
    // The account's balance at the end of the period: the last one written.
    Currency Balance() const { return FBalance; }
    void SetBalance(Currency aValue) { FBalance = aValue; }
    // The tiers; most records never get any, and those have no list until
    // the first non-const call (the const one then sees an empty list).
    TTaxBracketTiers& TaxTiers();
    const TTaxBracketTiers& TaxTiers() const { return HoldsTiers() ? *FWords.Extra->Tiers : NoTiers(); }
    bool HasTiers() const { return HoldsTiers() && FWords.Extra->Tiers->Count() > 0; }
    // The income records, one per request type (read-only: a record in a
    // list changes its income only through its own calls, which keep the
    // list's totals).
    TRetireAccountIncomeEntries CashFlowTypes() const
    {
        if (Extended())
            return TRetireAccountIncomeEntries(&FWords.Extra->Entries);
        return TRetireAccountIncomeEntries(OneEntry(), HasOne() ? 1 : 0);
    }
    // The income record of aRequestType to position aIndex (TRetireActTaxInfoSet::MoveTypeTo).
    bool MoveTypeTo(TRetireAccountRequestType aRequestType, int aIndex);

    // Adds the four incomes to the record of aRequestType (created when
    // missing); Balance := aBalance.
    void AddActValues(TRetireAccountRequestType aRequestType, Currency aPreTaxIncome, Currency aTaxableIncome,
                      Currency aAfterTaxIncome, Currency aNonTaxableIncome, Currency aBalance);
    // Adds aAct's income records by request type and merges its tiers;
    // Balance is left alone.
    void AddActValues(const TRetireAccountIncome& aAct);
    // Balance, income records and tiers become copies of aAct's.
    void Assign(const TRetireAccountIncome& aAct);
    // Balance := max(0, Balance + aValue).
    void AddBalance(Currency aValue);
    // Every income record averaged with aReciprocal; Balance and tiers stay.
    void AverageValues(double aReciprocal);

    Currency GetTotalIncome(const TRetireAccountRequestTypeSet& aInclude, const TRetireAccountRequestTypeSet& aExclude,
                            TRetireIncomeTaxType aIncomeType) const;
    Currency TotalIncome(const TRetireAccountRequestTypeSet& aInclude, const TRetireAccountRequestTypeSet& aExclude,
                         TRetireIncomeTaxType aIncomeType) const
    {
        return GetTotalIncome(aInclude, aExclude, aIncomeType);
    }
    Currency TotalIncomeByType(TRetireIncomeTaxType aIncomeType) const { return GetTotalIncome({}, {}, aIncomeType); }
    Currency GetTotalAfterTaxIncome(const TRetireAccountRequestTypeSet& aInclude,
                                    const TRetireAccountRequestTypeSet& aExclude) const;
    Currency GetTaxableAfterTaxIncome(const TRetireAccountRequestTypeSet& aInclude,
                                      const TRetireAccountRequestTypeSet& aExclude) const;
    Currency GetNonTaxableIncome(const TRetireAccountRequestTypeSet& aInclude,
                                 const TRetireAccountRequestTypeSet& aExclude) const;

    // The tiers' queries, rounded to Currency.
    Currency AfterTaxIncomeByBrackets(double aWithdrawalBracket, double aTaxedBracket) const;
    Currency TaxableIncomeByBrackets(double aWithdrawalBracket, double aTaxedBracket) const;
    Currency TaxesPaidByBrackets(double aWithdrawalBracket, double aTaxedBracket) const;

private:
    friend class TRetireAccountIncomes;

    // The entries of a record that does not keep them in its own words,
    // and its tiers.
    struct TExtra
    {
        TRetireActTaxInfoSet Entries;
        std::unique_ptr<TTaxBracketTiers> Tiers;
    };

    static const TTaxBracketTiers& NoTiers();
    // The list that holds the record (its totals follow the record's
    // income), found from the record's block; null for a record of its own.
    TRetireAccountIncomes* Owner() const;
    // The list's totals by request type, less (aSign -1) or plus (+1) this
    // record's income; nothing without a list (aOwner null).
    void CountInOwner(TRetireAccountIncomes* aOwner, int aSign) const;
    // The public changes of the same names, for aOwner the record's list
    // (Owner()) or null: the list's own calls pass itself, and so do not
    // read their block's first line for every record.
    TTaxBracketTiers& TiersIn(TRetireAccountIncomes* aOwner);
    void AddEntryIn(TRetireAccountIncomes* aOwner, TRetireAccountRequestType aRequestType, Currency aPreTaxIncome,
                    Currency aTaxableIncome, Currency aAfterTaxIncome, Currency aNonTaxableIncome, Currency aBalance);
    void AddRecordIn(TRetireAccountIncomes* aOwner, const TRetireAccountIncome& aAct);
    void AssignIn(TRetireAccountIncomes* aOwner, const TRetireAccountIncome& aAct);
    // AssignIn, then AverageValues(aReciprocal), for a record of aOwner
    // made just now (no income records, no tiers).
    void AssignAveragedIn(TRetireAccountIncomes* aOwner, const TRetireAccountIncome& aAct, double aReciprocal);

    // The amounts added to the entry of aRequestType, or a new entry
    // appended (TRetireActTaxInfoSet::Add); the list's totals are the
    // caller's.
    void AddToEntries(TRetireAccountIncomes* aOwner, TRetireAccountRequestType aRequestType, Currency aPreTaxIncome,
                      Currency aTaxableIncome, Currency aAfterTaxIncome, Currency aNonTaxableIncome)
    {
        const unsigned tag = Tag();
        if (!(tag & ExtendedBit) && aTaxableIncome == Currency() && aNonTaxableIncome == Currency())
        {
            const auto type = static_cast<unsigned>(aRequestType);
            if (!(tag & HasOneBit) && type <= TypeMask)
            {
                FWords.One = {aPreTaxIncome.Raw(), aAfterTaxIncome.Raw()};
                SetTag(tag | HasOneBit | type);
                return;
            }
            if ((tag & HasOneBit) && (tag & TypeMask) == type)
            {
                FWords.One.PreTax = (Currency::FromRaw(FWords.One.PreTax) + aPreTaxIncome).Raw();
                FWords.One.AfterTax = (Currency::FromRaw(FWords.One.AfterTax) + aAfterTaxIncome).Raw();
                return;
            }
        }
        Extend(aOwner).Entries.Add(aRequestType, aPreTaxIncome, aTaxableIncome, aAfterTaxIncome, aNonTaxableIncome);
    }
    // aAct's entries in place of this record's.
    void CopyEntries(TRetireAccountIncomes* aOwner, const TRetireAccountIncome& aAct);
    // Every entry's amounts times aReciprocal, to whole cents.
    void AverageEntries(TRetireAccountIncomes* aOwner, double aReciprocal);
    // The record's entries moved to a block of their own (made on first
    // use, and then kept); a record of a list takes the block from aOwner,
    // which keeps its blocks for the next fill.
    TExtra& Extend(TRetireAccountIncomes* aOwner)
    {
        if (Extended())
            return *FWords.Extra;
        return MakeExtra(aOwner);
    }
    TExtra& MakeExtra(TRetireAccountIncomes* aOwner);
    // aVisit(entry) for each entry in order, without a view of them.
    template <typename TVisit>
    void ForEachEntry(TVisit&& aVisit) const
    {
        if (Extended())
        {
            for (const TRetireActTaxInfo& info : FWords.Extra->Entries)
                aVisit(info);
        }
        else if (HasOne())
            aVisit(OneEntry());
    }

    // The tag: the one entry's request type (bits 0-2), whether there is
    // one, whether the entries have moved to a block, and whether the
    // record is in a list's block.
    static constexpr unsigned TypeMask = 7;
    static constexpr unsigned HasOneBit = 8;
    static constexpr unsigned ExtendedBit = 16;
    static constexpr unsigned InListBit = 32;
    static constexpr int TagShift = 56;
    static constexpr std::uintptr_t AddressMask = (std::uintptr_t{1} << TagShift) - 1;
    static_assert(RetireAccountRequestTypeCount <= static_cast<int>(TypeMask) + 1);
    unsigned Tag() const { return static_cast<unsigned>(FAccountAndTag >> TagShift); }
    void SetTag(unsigned aTag)
    {
        FAccountAndTag = (FAccountAndTag & AddressMask) | (static_cast<std::uintptr_t>(aTag) << TagShift);
    }
    bool HasOne() const { return (Tag() & HasOneBit) != 0; }
    bool Extended() const { return (Tag() & ExtendedBit) != 0; }
    bool HoldsTiers() const { return Extended() && FWords.Extra->Tiers; }
    // The one entry held in the record's words (only while !Extended()).
    TRetireActTaxInfo OneEntry() const
    {
        return TRetireActTaxInfo(static_cast<TRetireAccountRequestType>(Tag() & TypeMask),
                                 Currency::FromRaw(FWords.One.PreTax), Currency(),
                                 Currency::FromRaw(FWords.One.AfterTax), Currency());
    }

    std::uintptr_t FAccountAndTag;   // the account (not owned), the tag in the top byte
    Currency FBalance;
    union TWords
    {
        // Until Extended(): the one entry's pre-tax and taxable after-tax
        // amounts (its taxable and non-taxable amounts are 0).
        struct
        {
            std::int64_t PreTax;
            std::int64_t AfterTax;
        } One;
        TExtra* Extra;   // once Extended()
    } FWords{};
};

// The accounts of one period: at most one record per account, with the
// period's transfers and the tax rates met. The records are held inline
// (TRecordBlocks): a projection makes one per account and month.
// Fifteen records and the block's pointer to its list fill 512 bytes. A
// block is aligned to its size (a record finds its list so), and a month
// mostly uses the first line or two of its block: with 2 KB blocks those
// lines of every month fell into one in 32 of a cache's sets, and the few
// hundred months of a projection evicted one another from a cache that
// holds them many times over. 512 bytes spreads them four times wider; a
// month of many accounts takes more blocks, each kept for the next fill.
using TRetireAccountIncomeBlocks = TRecordBlocks<TRetireAccountIncome, 15, true>;
class TRetireAccountIncomes : public TRetireAccountIncomeBlocks
{
public:
    TRetireAccountIncomes();
    ~TRetireAccountIncomes();

    // Distinct income-tax brackets (percent, four decimals) of the tiers added.
    const TDoubleList& TaxRates() const { return RareOrNone().TaxRates; }
    // Distinct tier tax rates of the tiers added.
    const TDoubleList& WithdrawalRates() const { return RareOrNone().WithdrawalRates; }
    TRetireActTxs& Transfers() { return Rare().Transfers; }
    const TRetireActTxs& Transfers() const { return RareOrNone().Transfers; }
    // Transfers().Clear(), without making the lists of a list that has none.
    void ClearTransfers()
    {
        if (FRare)
            FRare->Transfers.Clear();
    }
    // Transfers().AddCopies(aAccounts.Transfers()), without making the
    // lists of either list while aAccounts has no transfers.
    void AddTransfersFrom(const TRetireAccountIncomes& aAccounts);

    // Appends a record for aAct with balance 0, even when aAct has one.
    TRetireAccountIncome* Add(TRetireAccount* aAct);
    // A new record with aBalance and one income record, or the existing
    // record's AddActValues; aTaxTiers (may be null) is merged into the
    // record's tiers and its rates noted. Returns the record.
    TRetireAccountIncome* Add(TRetireAccount* aAccount, TRetireAccountRequestType aRequestType, Currency aPreTaxIncome,
                              Currency aTaxableIncome, Currency aAfterTaxIncome, Currency aNonTaxableIncome,
                              Currency aBalance, const TTaxBracketTiers* aTaxTiers);
    // Add of the withdrawal loop's month step, for an account the caller
    // knows has no record in the list yet: the new record's one entry is
    // aPreTaxIncome gross and aAfterTaxIncome after tax, all of it the
    // after-tax value of a taxable part (Add with those, no tiers, and no
    // look for the account's record). aRecordKey is the account's
    // RecordKey, which the loop has at hand.
    [[gnu::always_inline]] TRetireAccountIncome* AddOfNewAccount(TRetireAccount* aAccount, int aRecordKey,
                                                                 TRetireAccountRequestType aRequestType,
                                                                 Currency aPreTaxIncome, Currency aAfterTaxIncome,
                                                                 Currency aBalance)
    {
        TRetireAccountIncome* record = AddNew(aAccount, aRecordKey);
        record->FBalance = aBalance;
        const auto type = static_cast<unsigned>(aRequestType);
        if (type <= TRetireAccountIncome::TypeMask)
        {
            // The record just made holds nothing yet: its one entry is
            // written straight into its words.
            record->FWords.One = {aPreTaxIncome.Raw(), aAfterTaxIncome.Raw()};
            record->FAccountAndTag |= static_cast<std::uintptr_t>(TRetireAccountIncome::HasOneBit | type)
                                      << TRetireAccountIncome::TagShift;
        }
        else
            record->AddToEntries(this, aRequestType, aPreTaxIncome, Currency(), aAfterTaxIncome, Currency());
        CountIncome(aRequestType, aPreTaxIncome, aAfterTaxIncome);
        return record;
    }
    // The first record of aAct, or -1. Long lists answer from an index of
    // the records by the accounts' record keys, so that filling a month of
    // many accounts costs linearly, not quadratically, in the accounts.
    int IndexOfAct(const TRetireAccount* aAct) const
    {
        if (Count() >= AccountIndexFrom)
            return IndexedIndexOfAct(aAct);
        const int count = Count();
        for (int i = 0; i < count; ++i)
            if (FItems[static_cast<std::size_t>(i)]->Account() == aAct)
                return i;
        return -1;
    }
    // The record of aAct; nullptr when none.
    TRetireAccountIncome* ByAct(const TRetireAccount* aAct) const;

    // The existing record of aAccount gets the values (aTaxTiers is not
    // used); an account without a record raises EListError.
    void AddActValues(TRetireAccount* aAccount, TRetireAccountRequestType aRequestType, Currency aPreTax,
                      Currency aTaxable, Currency aAfterTax, Currency aNontaxable, Currency aBalance,
                      const TTaxBracketTiers* aTaxTiers);
    // Into the record of aAct's account; a missing record is added as a copy.
    void AddActValues(const TRetireAccountIncome& aAct);
    // Every record of aAccounts, then copies of its transfers, then its tax
    // rates (withdrawal rates are not merged).
    void AddActValues(const TRetireAccountIncomes& aAccounts) { AddActValuesFrom(aAccounts, 0); }
    // AddActValues of each of aLists' aCount lists in turn (none may be
    // this one), the same sums and the same records in the same order.
    void AddActValuesOfLists(const TRetireAccountIncomes* const* aLists, int aCount);
    // Below this many records the months of a year and their row stay in
    // cache list by list, and AddActValuesOfLists adds each list whole.
    static constexpr int LeadingOfListsFrom = 32;
    // The tax rates of aAccounts not yet in TaxRates, in their order.
    void AddTaxRates(const TRetireAccountIncomes& aAccounts);
    void ClearTaxRates()
    {
        if (FRare)
            FRare->TaxRates.Clear();
    }
    // Clear, copies of the records, transfers replaced by copies.
    void Assign(const TRetireAccountIncomes& aAccounts);
    // Assign, then every record's AverageValues(aReciprocal), in one pass
    // over the records.
    void AssignAveraged(const TRetireAccountIncomes& aAccounts, double aReciprocal);
    // Empties the records and both rate lists; Transfers is kept.
    void Clear();
    // Reorders the records (the account index follows).
    void Move(int aFrom, int aTo);
    template <typename TLess>
    void StableSort(TLess aLess)
    {
        ForgetAccountIndex();
        TRetireAccountIncomeBlocks::StableSort(aLess);
    }
    // The record's Balance := aBalance; a missing record is added (the
    // answer says whether one was).
    // Inline for an account with a record: the loop posts balances into
    // every month.
    bool UpdateBalance(TRetireAccount* aAccount, Currency aBalance)
    {
        const int at = IndexOfAct(aAccount);
        if (at < 0)
            return AddWithBalance(aAccount, aBalance);
        FItems[static_cast<std::size_t>(at)]->SetBalance(aBalance);
        return false;
    }

    Currency BalanceByAccount(const TRetireAccount* aAccount) const;
    Currency BalanceByAccountType(TRetireAccountType aType) const;
    Currency TotalBalance() const;
    // Inline while the totals are kept: the withdrawal loop and the savings
    // needed ask a month's totals several times a month, mostly with the
    // filter spelled out at the call, which then folds to the few types it
    // passes.
    Currency GetTotalIncome(const TRetireAccountRequestTypeSet& aInclude, const TRetireAccountRequestTypeSet& aExclude,
                            TRetireIncomeTaxType aIncomeType, const TRetireAccountTypeSet& aActTypes) const
    {
        if (!aActTypes.IsEmpty() || !FIncomeKept)
            return RecordsIncome(aInclude, aExclude, aIncomeType, aActTypes);
        const std::size_t taxType = aIncomeType == rittPreTax ? 0 : 1;
        if (aInclude.IsEmpty())
        {
            // Every type but the few excluded (a shortfall leaves out two):
            // the whole less theirs.
            constexpr unsigned all = (1u << RetireAccountRequestTypeCount) - 1;
            Currency total = FIncomeAll[taxType];
            for (unsigned excluded = static_cast<unsigned>(aExclude.ToMask()) & all; excluded != 0;
                 excluded &= excluded - 1)
                total -= FIncome[static_cast<std::size_t>(std::countr_zero(excluded))][taxType];
            return total;
        }
        const unsigned passing = PassingRequestTypes(aInclude, aExclude);
        Currency total;
        for (int type = 0; type < RetireAccountRequestTypeCount; ++type)
            if ((passing >> type) & 1u)
                total += FIncome[static_cast<std::size_t>(type)][taxType];
        return total;
    }
    Currency TotalIncome(const TRetireAccountRequestTypeSet& aInclude, const TRetireAccountRequestTypeSet& aExclude,
                         TRetireIncomeTaxType aIncomeType, const TRetireAccountTypeSet& aActTypes) const
    {
        return GetTotalIncome(aInclude, aExclude, aIncomeType, aActTypes);
    }
    Currency IncomeByAccountType(TRetireAccountType aType, const TRetireAccountRequestTypeSet& aInclude,
                                 const TRetireAccountRequestTypeSet& aExclude, TRetireIncomeTaxType aIncomeType) const;
    int CountByType(TRetireAccountType aType) const;
    // The account of the aIdx-th record of that type (from 0); nullptr when
    // there is none.
    TRetireAccount* ByTypeIdx(TRetireAccountType aType, int aIdx) const;
    // The first account of that type that has no person or uses aCS;
    // nullptr when none.
    TRetireAccount* GetAccountByType(TClientSpouse aCS, TRetireAccountType aType) const;
    Currency IncomeByAccountAndEffectiveBracket(const TRetireAccount* aAccount, double aTaxBracket) const;
    Currency IncomeByAccountAndWithdrawalBracket(const TRetireAccount* aAccount, double aTaxBracket) const;
    Currency TaxesPaid() const;
    void AvgTaxes(double aMultiplier);

    // By the account's first distribution date (whole days, ascending),
    // distribution end date (whole days, descending), total distribution
    // (whole dollars, ascending).
    void SortForRetireYearsIncomeChart();
    // One line per tier of each record, each ended by a carriage return.
    QString Data() const;

private:
    friend class TRetireAccountIncome;

    // Below this many records a scan is as quick as a lookup.
    static constexpr int AccountIndexFrom = 16;
    // AddActValues of aAccounts whose first aFrom records were added into
    // the records at the same positions already (by AddLeadingOfLists).
    void AddActValuesFrom(const TRetireAccountIncomes& aAccounts, int aFrom);
    // The leading positions where every list of aLists holds a record of
    // the account of this list's record there (no list, this one neither,
    // holding an account twice): those are added position by position,
    // each record of this list from every list while it is in cache, and
    // their count is answered.
    int AddLeadingOfLists(const TRetireAccountIncomes* const* aLists, int aCount);
    // aSource's one entry added into aTarget's one entry of the same
    // request type (neither spilled, aSource without tiers, not the same
    // record): false, with nothing done, otherwise.
    bool AddOneEntryInPlace(TRetireAccountIncome& aTarget, const TRetireAccountIncome& aSource);
    int IndexedIndexOfAct(const TRetireAccount* aAct) const;
    int FindAct(const TRetireAccount* aAct) const;
    // By the key index (complete and not hashed): aAct's position, -1 when
    // it has no record, OtherUnderKey when another account's record holds
    // its key (not while both live: the caller searches otherwise).
    static constexpr int OtherUnderKey = -2;
    int ByKeySlot(const TRetireAccount* aAct) const;
    int ScanForAct(const TRetireAccount* aAct) const;
    void ForgetAccountIndex() const;
    void IndexNewRecords() const;
    bool IndexByKeys() const;
    void IndexByHash() const;
    // GetTotalIncome summed record by record.
    Currency RecordsIncome(const TRetireAccountRequestTypeSet& aInclude, const TRetireAccountRequestTypeSet& aExclude,
                           TRetireIncomeTaxType aIncomeType, const TRetireAccountTypeSet& aActTypes) const;
    // A record's income of aType added to the totals.
    void CountIncome(TRetireAccountRequestType aType, Currency aPreTax, Currency aAfterTax)
    {
        const auto type = static_cast<unsigned>(aType);
        if (type >= static_cast<unsigned>(RetireAccountRequestTypeCount))
        {
            FIncomeKept = false;
            return;
        }
        FIncome[type][0] += aPreTax;
        FIncome[type][1] += aAfterTax;
        FIncomeAll[0] += aPreTax;
        FIncomeAll[1] += aAfterTax;
    }

    // The rate lists and the transfers: only months with tiers or transfers
    // have any, and a month of a plain projection would carry 144 bytes
    // (three cache lines) of empty lists that every clear reads. They are
    // made on first use and kept, emptied, for the list's next fill.
    struct TRare
    {
        TRare()
        {
            TaxRates.SetDuplicates(dupIgnore);
            WithdrawalRates.SetDuplicates(dupIgnore);
        }
        TDoubleList TaxRates;
        TDoubleList WithdrawalRates;
        TRetireActTxs Transfers;
    };
    TRare& Rare()
    {
        if (!FRare)
            FRare = std::make_unique<TRare>();
        return *FRare;
    }
    // The lists, or empty ones (shared, never changed) while there are none.
    const TRare& RareOrNone() const { return FRare ? *FRare : NoRare(); }
    static const TRare& NoRare();
    // Whether aAccounts has transfers to copy.
    static bool HasTransfers(const TRetireAccountIncomes& aAccounts)
    {
        return aAccounts.FRare && aAccounts.FRare->Transfers.Count() > 0;
    }
    std::unique_ptr<TRare> FRare;
    // The blocks of entries and tiers of the records that have one, which
    // the list owns: a clear forgets the records without reading them (a
    // month of many accounts mostly has a record or two of this kind).
    // A clear keeps them for the records of the next fill: FExtrasUsed are
    // the current records'.
    std::vector<std::unique_ptr<TRetireAccountIncome::TExtra>> FExtras;
    std::size_t FExtrasUsed = 0;
    // The income of all records by request type, pre-tax [0] and after tax
    // [1], kept by every change of a record's income: the withdrawal loop
    // and the savings needed ask a month's totals again and again, and a
    // month of many accounts would be read whole each time. Exact: money
    // sums do not depend on their order. Not kept (the records are summed)
    // after a type outside the enumeration.
    std::array<std::array<Currency, 2>, RetireAccountRequestTypeCount> FIncome{};
    // The same over every request type.
    std::array<Currency, 2> FIncomeAll{};
    bool FIncomeKept = true;
    // The position of each account's first record, for the records
    // [0, FIndexed). Records are only appended between a Clear and a
    // reorder, and both forget the index, so an account that is not in it
    // has no record. Empty until the list is long.
    //
    // By key: FActSlots[RecordKey - FKeyBase] for the keys of the records'
    // accounts, close together as the accounts of one household are. When
    // they lie far apart (or two records' accounts had one key, which keys
    // unique among the accounts alive rule out), the slots are an
    // open-addressing table by address instead (FByHash), a slot's account
    // that of the record at its position. A slot is a position alone: every month of a projection
    // keeps an index, and its size is what the projection of many accounts
    // pays for.
    //
    // A clear keeps the slots by key: a month's list is filled again, one
    // record per account, in the order of its last fill, and each record
    // appended whose key's slot already holds its position is indexed as
    // it comes, without a walk of the records and their accounts. The
    // slots then describe the keys of the last fill's first FSlotsFor
    // records, of which the records [0, FIndexed) repeat the keys; a slot
    // at FIndexed or beyond is one of the last fill that this one has not
    // reached, so its key has no record. The first record out of that
    // order forgets the index (the next lookup makes it anew).
    static constexpr int NoSlot = -1;
    mutable std::vector<int> FActSlots;
    mutable int FKeyBase = 0;
    // The lowest and highest key of the records indexed by key.
    mutable int FKeyLow = 0;
    mutable int FKeyHigh = 0;
    mutable int FIndexed = 0;
    // The positions the slots by key describe, FIndexed or more; 0 while
    // there are none (and while indexed by address).
    mutable int FSlotsFor = 0;
    mutable bool FByHash = false;
    // Whether an account may have more than one record: only Add of an
    // account alone can give it a second one (every other way in looks
    // for the account's record first), and Clear forgets. While false, a
    // record is its account's first, so merging a list of the same
    // accounts in the same order (a household's months into its year row)
    // may take the record at the same position without a lookup.
    bool FRepeatsAccounts = false;

    // Add of an account known to have no record in the list yet.
    TRetireAccountIncome* AddNew(TRetireAccount* aAct);
    // The same, aKey aAct's RecordKey (any value for no account).
    TRetireAccountIncome* AddNew(TRetireAccount* aAct, int aKey);
    // UpdateBalance of an account without a record: a new one; true.
    bool AddWithBalance(TRetireAccount* aAccount, Currency aBalance);
    // The last record, of key aKey, entered in the index by keys when the
    // key has a free slot there (the records before it are all indexed,
    // and the slots describe no more).
    void IndexLastByKey(int aKey);
};

// Inline: the withdrawal loop makes every account's month record through
// here.
[[gnu::always_inline]] inline TRetireAccountIncome* TRetireAccountIncomes::AddNew(TRetireAccount* aAct, int aKey)
{
    TRetireAccountIncome* record = Emplace(aAct, Currency(), TRetireAccountIncome::TInListTag());
    // A month's records come one at a time between lookups: one that has
    // room in an index by keys, or repeats the last fill's key at its
    // position, is entered at once.
    if (aAct && FSlotsFor > 0 && FIndexed == Count() - 1)
    {
        if (FIndexed < FSlotsFor)
        {
            // Filled again: the slot of the last fill's record here holds
            // its position when this record has that record's key.
            const auto at = static_cast<std::size_t>(static_cast<unsigned>(aKey - FKeyBase));
            if (at < FActSlots.size() && FActSlots[at] == FIndexed)
                ++FIndexed;
            else
                ForgetAccountIndex();
        }
        else
            IndexLastByKey(aKey);
    }
    return record;
}

// One period of a money table.
class TRetireValuesTimePeriod : public TRetireIncomeNeed
{
public:
    explicit TRetireValuesTimePeriod(TRetireActMgr* aActMgr);
    ~TRetireValuesTimePeriod() override;

    static QString StaticClassName() { return QStringLiteral("TRetireValuesTimePeriod"); }
    QString ClassName() const override { return StaticClassName(); }

    TRetireAccountIncomes& Accounts() { return FAccounts1; }
    const TRetireAccountIncomes& Accounts() const { return FAccounts1; }
    // The additional savings that would close the gap, and the income drawn
    // from them.
    Currency NewSavingsBalance() const { return FNewSavingsBalance; }
    void SetNewSavingsBalance(Currency aValue) { FNewSavingsBalance = aValue; }
    Currency NewSavingsIncome() const { return FNewSavingsIncome; }
    void SetNewSavingsIncome(Currency aValue) { FNewSavingsIncome = aValue; }
    // Growth factor over the period's days at the retirement rate of
    // return (1.0042 is +0.42 %); 0 for a row of 0 days.
    double MonthlyRate() const { return FMonthlyRate; }
    void SetMonthlyRate(double aValue) { FMonthlyRate = aValue; }
    // 1 / the number of periods averaged into this row; 1 until AverageValues.
    double Reciprocal() const { return FReciprocal; }
    const TActIgnoredIncomes& IgnoredIncomes() const { return FIgnoredIncomes ? *FIgnoredIncomes : NoIgnoredIncomes(); }

    // Row base, then the accounts, ignored incomes and new savings.
    void Assign(const TRetireIncomeNeed& aValues) override;
    void Clear() override;
    // Row base, then no account records, transfers, tax rates, ignored
    // incomes or new savings; MonthlyRate 0, Reciprocal 1.
    void ResetTo(const TRetireIncomeNeedFacts& aFacts) override;
    void AddValues(const TRetireIncomeNeed& aValues) override;
    // AddValues of a period: the summaries add each month's row through
    // here, without asking the row's class.
    void AddPeriod(const TRetireValuesTimePeriod& aPeriod);
    // AddPeriod of each of aPeriods' aCount rows in turn (none may be this
    // row), the same sums: a year's row adds its months through here.
    void AddPeriods(const TRetireValuesTimePeriod* const* aPeriods, int aCount);
    void AverageValues(int aCount) override;
    // Assign(aPeriod), then AverageValues(aCount), as this class does them
    // (for a row whose class keeps both): the summaries make each average
    // row so, and one pass over the records copies and averages each while
    // it is in the cache.
    void AssignAveraged(const TRetireValuesTimePeriod& aPeriod, int aCount);

    // Inline: the withdrawal loop adds every account's month through here.
    TRetireAccountIncome* AddAccount(TRetireAccount* aAccount, TRetireAccountRequestType aRequestType,
                                     Currency aPreTaxIncome, Currency aTaxableIncome, Currency aAfterTaxIncome,
                                     Currency aNonTaxableIncome, Currency aBalance, const TTaxBracketTiers* aTaxTiers)
    {
        return FAccounts1.Add(aAccount, aRequestType, aPreTaxIncome, aTaxableIncome, aAfterTaxIncome, aNonTaxableIncome,
                              aBalance, aTaxTiers);
    }
    void AddIgnoredIncome(TRetireAccount* aAct, Currency aAfterTaxIncome);
    // The record's AddBalance; nothing for an account without a record.
    void AddBalanceToAct(TRetireAccount* aAccount, Currency aBalance);

    Currency BalanceByAccount(const TRetireAccount* aAccount) const;
    // The account's income of the period, with the money transferred out
    // of it when transfers pass and, for after-tax income with
    // aIncludeExcess, its side-fund share and (unless the year's side fund
    // is handed back) its ignored income.
    Currency IncomeByAccount(const TRetireAccount* aAccount, const TRetireAccountRequestTypeSet& aInclude,
                             const TRetireAccountRequestTypeSet& aExclude, TRetireIncomeTaxType aIncomeType,
                             bool aIncludeExcess) const;
    // The side fund's deposits of aAccount for this row's period, scaled to
    // a per-month amount on an averaged row.
    Currency SideFundShareForAct(const TRetireAccount* aAccount, const TRetireAccountRequestTypeSet& aInclude,
                                 const TRetireAccountRequestTypeSet& aExclude) const;

    Currency IncomeByTypesAndOwners(const TClientSpouseSet& aOwners, const TRetireAccountTypeSet& aActTypes,
                                    const TRetireAccountRequestTypeSet& aInclude,
                                    const TRetireAccountRequestTypeSet& aExclude, TRetireIncomeTaxType aIncomeType,
                                    bool aIncludeExcess) const;
    Currency BalanceByTypesAndOwners(const TClientSpouseSet& aOwners, const TRetireAccountTypeSet& aActTypes) const;
    Currency IncomeByAccountType(TClientSpouse aOwner, TRetireAccountType aAccountType,
                                 const TRetireAccountRequestTypeSet& aInclude,
                                 const TRetireAccountRequestTypeSet& aExclude, TRetireIncomeTaxType aIncomeType,
                                 bool aIncludeExcess) const;
    Currency IncomeByAccountType(TRetireAccountType aAccountType, const TRetireAccountRequestTypeSet& aInclude,
                                 const TRetireAccountRequestTypeSet& aExclude, TRetireIncomeTaxType aIncomeType,
                                 bool aIncludeExcess) const;
    Currency IncomeByAccountType(const TRetireAccountTypeSet& aActTypes, const TRetireAccountRequestTypeSet& aInclude,
                                 const TRetireAccountRequestTypeSet& aExclude, TRetireIncomeTaxType aIncomeType,
                                 bool aIncludeExcess) const;
    Currency IncomeByAccountType(TRetireAccountType aAccountType, TRetireIncomeTaxType aIncomeType,
                                 bool aIncludeExcess) const;
    Currency BalanceByAccountType(TClientSpouse aOwner, TRetireAccountType aAccountType) const;
    Currency BalanceByAccountType(TRetireAccountType aAccountType) const;
    Currency BalanceByAccountType(const TRetireAccountTypeSet& aActTypes) const;

    Currency GetTotalIncome(const TRetireAccountRequestTypeSet& aInclude, const TRetireAccountRequestTypeSet& aExclude,
                            TRetireIncomeTaxType aIncomeType, const TRetireAccountTypeSet& aActTypes) const
    {
        return FAccounts1.GetTotalIncome(aInclude, aExclude, aIncomeType, aActTypes);
    }
    Currency TotalIncome(const TRetireAccountRequestTypeSet& aInclude, const TRetireAccountRequestTypeSet& aExclude,
                         TRetireIncomeTaxType aIncomeType, const TRetireAccountTypeSet& aActTypes) const
    {
        return GetTotalIncome(aInclude, aExclude, aIncomeType, aActTypes);
    }
    Currency GrossIncome() const;
    Currency TotalBalance() const;
    Currency IgnoredIncome() const { return FIgnoredIncomes ? FIgnoredIncomes->Total() : Currency(); }

    // Need minus after-tax income (transfers and guaranteed adjustments
    // left out); within +-0.10 it is 0, below 0 it is income above the need.
    Currency Shortfall() const { return ShortfallOfNeed(TotalNeed()); }
    // Shortfall for aTotalNeed, the row's TotalNeed() worked out already.
    // Inline: the loop asks it of every month, and the savings needed of
    // every month again.
    Currency ShortfallOfNeed(Currency aTotalNeed) const
    {
        const Currency shortfall =
            aTotalNeed - GetTotalIncome({}, {rartTransfer, rartGuaranteedAdj}, rittAfterTax, {});
        if (shortfall >= -MIN_SHORTFALL && shortfall <= MIN_SHORTFALL)
            return Currency();
        return shortfall;
    }
    double ShortfallPercent() const;
    double PercentFunded() const;
    double PercentShortfall() const;
    Currency SideFundBalance() const;
    Currency SideFundIncome(TRetireIncomeTaxType aTaxType) const;

    Currency AfterTaxIncomeByBrackets(double aWithdrawalBracket, double aTaxedBracket) const;
    Currency TaxableIncomeByBrackets(double aWithdrawalBracket, double aTaxedBracket) const;
    Currency TaxesPaidByBrackets(double aWithdrawalBracket, double aTaxedBracket) const;

private:
    bool PassesOwnersAndTypes(const TRetireAccountIncome& aRecord, const TClientSpouseSet& aOwners,
                              const TRetireAccountTypeSet& aActTypes) const;

    TRetireAccountIncomes FAccounts1;
    Currency FNewSavingsBalance;
    Currency FNewSavingsIncome;
    double FMonthlyRate = 0;
    double FReciprocal = 1.0;
    // Most months ignore no income: the list is made for the first month
    // that does, and then kept (emptied) for the row's reuse.
    std::unique_ptr<TActIgnoredIncomes> FIgnoredIncomes;
    static const TActIgnoredIncomes& NoIgnoredIncomes();
    TActIgnoredIncomes& IgnoredIncomesToFill()
    {
        if (!FIgnoredIncomes)
            FIgnoredIncomes = std::make_unique<TActIgnoredIncomes>();
        return *FIgnoredIncomes;
    }
    // Whether aPeriod has ignored income to add.
    static bool HasIgnoredIncomes(const TRetireValuesTimePeriod& aPeriod)
    {
        return aPeriod.FIgnoredIncomes && !aPeriod.FIgnoredIncomes->IsEmpty();
    }
    void ClearIgnoredIncomes()
    {
        if (FIgnoredIncomes)
            FIgnoredIncomes->Clear();
    }
    // Assign of aPeriod's ignored incomes.
    void AssignIgnoredIncomes(const TRetireValuesTimePeriod& aPeriod)
    {
        if (HasIgnoredIncomes(aPeriod))
            IgnoredIncomesToFill().Assign(*aPeriod.FIgnoredIncomes);
        else
            ClearIgnoredIncomes();
    }
};

// A table of periods of one money type.
class TRetireValuesTimePeriods : public TRetireIncomeBaseNeeds<TRetireValuesTimePeriod>
{
public:
    TRetireValuesTimePeriods(TRetireMoneyType aMoneyType, TRetireActMgr* aActMgr, TRetireSideFundAct* aSideFund);
    ~TRetireValuesTimePeriods() override;

    TRetireValuesTimePeriod* CreateItem() override;

    // Cuts the table to aValue rows or appends rows without a date
    // (Clear, inherited, empties the rows and the year index).
    void SetCount(int aValue);

    // The annual rate of return in percent during retirement; setting it
    // refreshes every row's MonthlyRate.
    double RetireRate() const { return FRetireRate; }
    void SetRetireRate(double aValue);

    // The row of aYear by bisection (rows in ascending year order); nullptr
    // when none. Meant for the annual table.
    TRetireValuesTimePeriod* ByYear(int aYear) const;
    // The first and last row of a calendar year, counting one row per month.
    void GetIndexesForYear(int aYear, int& aStartIdx, int& aEndIdx) const;
    int GetYearEndIndex(int aStartIdx, int aYear) const;
    int GetStartOfYearIdx(int aYear) const;

    bool HasShortfallInRange(int aStartIdx, int aEndIdx) const;
    // The first row with a shortfall above 0.10; -1 when none.
    int FirstShortfallIdx() const;
    // The rows' shortfalls; without aIncludeExcess a negative one counts 0.
    Currency GetTotalShortfall(bool aIncludeExcess) const;
    Currency GrossIncome() const;
    bool HasCustomExpenses() const;
    bool HasSidefundIncome() const;
    bool HasSideFundBalance() const;
    bool ActHasIncome(TClientSpouse aCS, TRetireAccountType aType) const;
    bool ActHasBalance(TClientSpouse aCS, TRetireAccountType aType) const;

    // A diagnostic dump of the table as comma-separated text.
    QString CommaText() const;

protected:
    TRetireSideFundAct* TableSideFund() const { return FSideFund; }

private:
    void UpdateRateFactors();

    double FRetireRate366 = 1;
    double FRetireRate365 = 1;
    double FRetireRate = 0;
    TRetireSideFundAct* FSideFund;   // not owned
};

// The monthly table of a projection.
class TRetireValuesMonthlyMonies : public TRetireValuesTimePeriods
{
public:
    TRetireValuesMonthlyMonies(TRetireActMgr* aActMgr, TRetireSideFundAct* aSideFund)
        : TRetireValuesTimePeriods(rmtMonthly, aActMgr, aSideFund)
    {}
    TRetireValuesMonthlyMonies(TRetireMoneyType aMoneyType, TRetireActMgr* aActMgr, TRetireSideFundAct* aSideFund)
        : TRetireValuesTimePeriods(aMoneyType, aActMgr, aSideFund)
    {}

    // The ratio (a fraction) of ignored income to after-tax income of the
    // last row; 0 when either is not above 0.
    double PercentIncomeIgnored() const { return FPercentIncomeIgnored; }

    // Called by the driver after every calculation.
    void AfterCalculate();
    Currency TotalIgnoredIncome() const;
    // The rows of retirement years aStartYear .. aEndYear: aYearBasis 1
    // counts years from the first month, 2 calendar years; -1 when none.
    void GeStartEndIndexes(int aYearBasis, int aStartYear, int aEndYear, int& aStartIdx, int& aEndIdx) const;
    // The table as the need models see it.
    TRetireIncomeNeedList& AsIncomeNeeds() { return *this; }

private:
    double FPercentIncomeIgnored = 0;
};
