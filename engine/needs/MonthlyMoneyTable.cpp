#include "engine/needs/MonthlyMoneyTable.h"

#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/RetireSideFund.h"
#include "engine/needs/CustomExpenses.h"
#include "engine/rules/CentRounding.h"
#include "engine/rules/RetireCalcSettings.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <typeinfo>

namespace {

// aValue rounded to whole cents, a half cent to the even cent.
Currency TableRoundToCents(long double aValue)
{
    return CentRounding::RoundToCents(aValue);
}

// Inline: every total asks it once a request type, several totals a month.
inline bool RequestPasses(TRetireAccountRequestType aType, const TRetireAccountRequestTypeSet& aInclude,
                          const TRetireAccountRequestTypeSet& aExclude)
{
    return (aInclude.IsEmpty() || aInclude.Contains(aType)) && (aExclude.IsEmpty() || !aExclude.Contains(aType));
}

// aValues as a period, as dynamic_cast answers: a month row or a summary is
// a period of exactly that class, told by one comparison of its type rather
// than the cast's search of the hierarchy (the summaries add each month).
inline const TRetireValuesTimePeriod* AsValuesPeriod(const TRetireIncomeNeed& aValues)
{
    if (typeid(aValues) == typeid(TRetireValuesTimePeriod))
        return static_cast<const TRetireValuesTimePeriod*>(&aValues);
    return dynamic_cast<const TRetireValuesTimePeriod*>(&aValues);
}

bool TypeIn(const TRetireAccountIncome& aRecord, const TRetireAccountTypeSet& aActTypes)
{
    return aActTypes.IsEmpty() || aActTypes.Contains(aRecord.Account()->RetireAccountType());
}

long long WholeDays(TDateTime aDate)
{
    return static_cast<long long>(std::floor(aDate));
}

long long WholeDollars(Currency aValue)
{
    return aValue.Raw() / Currency::Scale;
}

QString TwoDecimals(double aValue)
{
    return QString::asprintf("%.2f", aValue);
}

QString TwoDecimals(Currency aValue)
{
    return TwoDecimals(aValue.ToDouble());
}

QString Flag(bool aValue)
{
    return aValue ? QStringLiteral("1") : QStringLiteral("0");
}

}   // namespace

// Inline: the merges of a summary make their records through here.
[[gnu::always_inline]] inline TRetireAccountIncome* TRetireAccountIncomes::AddNew(TRetireAccount* aAct)
{
    return AddNew(aAct, aAct ? aAct->RecordKey() : 0);
}

// ------------------------------------------------------------ ignored income

int TActIgnoredIncomes::AddFrom(int aHint, TRetireAccount* aAct, Currency aIgnoredIncome)
{
    // An account has one entry at most: the one at aHint when it is the
    // account's, else the one the search from the last backwards finds.
    int at = aHint >= 0 && aHint < Count() && FItems[static_cast<std::size_t>(aHint)]->Act() == aAct ? aHint
                                                                                                    : Count() - 1;
    while (at >= 0 && FItems[static_cast<std::size_t>(at)]->Act() != aAct)
        --at;
    if (at < 0)
    {
        Emplace(aAct, aIgnoredIncome);
        return Count() - 1;
    }
    FItems[static_cast<std::size_t>(at)]->AddIgnoredIncome(aIgnoredIncome);
    return at;
}

TActIgnoredIncome* TActIgnoredIncomes::Add(TRetireAccount* aAct, Currency aIgnoredIncome)
{
    return FItems[static_cast<std::size_t>(AddFrom(-1, aAct, aIgnoredIncome))];
}

void TActIgnoredIncomes::AddActs(const TActIgnoredIncomes& aActs)
{
    if (&aActs == this)
    {
        // Adding a list to itself doubles every entry.
        for (TActIgnoredIncome* item : *this)
            item->AddIgnoredIncome(item->IgnoredIncome());
        return;
    }
    // A summary merges the months' lists of mostly the same accounts in
    // the same order: the entry after the one the last account went into
    // is tried first, so that a year of many accounts is not searched
    // through for each.
    int next = 0;
    for (const TActIgnoredIncome* item : aActs)
        next = AddFrom(next, item->Act(), item->IgnoredIncome()) + 1;
}

void TActIgnoredIncomes::Assign(const TActIgnoredIncomes& aActs)
{
    if (&aActs == this)
        return;
    Clear();
    // aActs has one entry per account at most: into an empty list, each
    // is a new entry (what AddActs would make, without a search for each).
    for (const TActIgnoredIncome* item : aActs)
        Emplace(item->Act(), item->IgnoredIncome());
}

Currency TActIgnoredIncomes::Total() const
{
    Currency total;
    for (const TActIgnoredIncome* item : *this)
        total += item->IgnoredIncome();
    return total;
}

Currency TActIgnoredIncomes::IncomeFromAct(const TRetireAccount* aAct) const
{
    Currency total;
    for (const TActIgnoredIncome* item : *this)
        if (item->Act() == aAct)
            total += item->IgnoredIncome();
    return total;
}

// ---------------------------------------------------------- account income

TRetireAccountIncome::~TRetireAccountIncome()
{
    // A list's record leaves its block to the list.
    if (Extended() && !(Tag() & InListBit))
        delete FWords.Extra;
}

TRetireAccountIncomes* TRetireAccountIncome::Owner() const
{
    if (!(Tag() & InListBit))
        return nullptr;
    return static_cast<TRetireAccountIncomes*>(TRetireAccountIncomeBlocks::ListOf(this));
}

const TTaxBracketTiers& TRetireAccountIncome::NoTiers()
{
    static const TTaxBracketTiers none;
    return none;
}

TRetireAccountIncome::TExtra& TRetireAccountIncome::MakeExtra(TRetireAccountIncomes* aOwner)
{
    const unsigned tag = Tag();
    TExtra* block;
    if (tag & InListBit)
    {
        // A block the list's records had in an earlier fill, emptied, or a new one.
        TRetireAccountIncomes* owner = aOwner ? aOwner : Owner();
        if (owner->FExtrasUsed < owner->FExtras.size())
        {
            block = owner->FExtras[owner->FExtrasUsed].get();
            block->Entries.Clear();
            block->Tiers.reset();
        }
        else
            block = owner->FExtras.emplace_back(std::make_unique<TExtra>()).get();
        ++owner->FExtrasUsed;
    }
    else
        block = new TExtra;
    if (tag & HasOneBit)
        block->Entries.AddFirst(static_cast<TRetireAccountRequestType>(tag & TypeMask),
                                Currency::FromRaw(FWords.One.PreTax), Currency(),
                                Currency::FromRaw(FWords.One.AfterTax), Currency());
    FWords.Extra = block;
    SetTag((tag & InListBit) | ExtendedBit);
    return *block;
}

TTaxBracketTiers& TRetireAccountIncome::TaxTiers()
{
    return TiersIn(Owner());
}

TTaxBracketTiers& TRetireAccountIncome::TiersIn(TRetireAccountIncomes* aOwner)
{
    TExtra& extra = Extend(aOwner);
    if (!extra.Tiers)
        extra.Tiers = std::make_unique<TTaxBracketTiers>();
    return *extra.Tiers;
}

bool TRetireAccountIncome::MoveTypeTo(TRetireAccountRequestType aRequestType, int aIndex)
{
    if (Extended())
        return FWords.Extra->Entries.MoveTypeTo(aRequestType, aIndex);
    // One entry at most: it stands at 0 already.
    return aIndex == 0 && HasOne() && (Tag() & TypeMask) == static_cast<unsigned>(aRequestType);
}

void TRetireAccountIncome::CountInOwner(TRetireAccountIncomes* aOwner, int aSign) const
{
    if (!aOwner)
        return;
    ForEachEntry([&](const TRetireActTaxInfo& info) {
        const Currency preTax = info.PreTaxIncome();
        const Currency afterTax = info.TotalAfterTaxIncome();
        aOwner->CountIncome(info.RequestType(), aSign < 0 ? -preTax : preTax, aSign < 0 ? -afterTax : afterTax);
    });
}

void TRetireAccountIncome::AddActValues(TRetireAccountRequestType aRequestType, Currency aPreTaxIncome,
                                        Currency aTaxableIncome, Currency aAfterTaxIncome, Currency aNonTaxableIncome,
                                        Currency aBalance)
{
    AddEntryIn(Owner(), aRequestType, aPreTaxIncome, aTaxableIncome, aAfterTaxIncome, aNonTaxableIncome, aBalance);
}

void TRetireAccountIncome::AddEntryIn(TRetireAccountIncomes* aOwner, TRetireAccountRequestType aRequestType,
                                      Currency aPreTaxIncome, Currency aTaxableIncome, Currency aAfterTaxIncome,
                                      Currency aNonTaxableIncome, Currency aBalance)
{
    AddToEntries(aOwner, aRequestType, aPreTaxIncome, aTaxableIncome, aAfterTaxIncome, aNonTaxableIncome);
    FBalance = aBalance;
    if (aOwner)
        aOwner->CountIncome(aRequestType, aPreTaxIncome, aAfterTaxIncome + aNonTaxableIncome);
}

void TRetireAccountIncome::AddActValues(const TRetireAccountIncome& aAct)
{
    AddRecordIn(Owner(), aAct);
}

void TRetireAccountIncome::AddRecordIn(TRetireAccountIncomes* aOwner, const TRetireAccountIncome& aAct)
{
    if (&aAct == this)
    {
        // Doubling itself: work from a copy so that the source does not grow
        // while it is read.
        TRetireAccountIncome copy(Account(), FBalance);
        copy.Assign(*this);
        AddRecordIn(aOwner, copy);
        return;
    }
    // Each of aAct's entries is added to this record's entry of its type
    // and counted in the list's totals in one pass: the summaries merge
    // every month's records, most of one entry. (aAct is another record, so
    // its entries stay put while this one's grow.)
    aAct.ForEachEntry([&](const TRetireActTaxInfo& info) {
        AddToEntries(aOwner, info.RequestType(), info.PreTaxIncome(), info.TaxableIncome(),
                     info.TaxableAfterTaxIncome(), info.NonTaxableIncome());
        if (aOwner)
            aOwner->CountIncome(info.RequestType(), info.PreTaxIncome(), info.TotalAfterTaxIncome());
    });
    if (aAct.HasTiers())
        TiersIn(aOwner).AddTiers(*aAct.FWords.Extra->Tiers);
}

void TRetireAccountIncome::CopyEntries(TRetireAccountIncomes* aOwner, const TRetireAccountIncome& aAct)
{
    if (!Extended() && !aAct.Extended())
    {
        FWords.One = aAct.FWords.One;
        SetTag((Tag() & InListBit) | (aAct.Tag() & (HasOneBit | TypeMask)));
        return;
    }
    TRetireActTaxInfoSet& entries = Extend(aOwner).Entries;
    if (aAct.Extended())
        entries = aAct.FWords.Extra->Entries;
    else
    {
        entries.Clear();
        if (aAct.HasOne())
        {
            const TRetireActTaxInfo one = aAct.OneEntry();
            entries.Add(one.RequestType(), one.PreTaxIncome(), one.TaxableIncome(), one.TaxableAfterTaxIncome(),
                        one.NonTaxableIncome());
        }
    }
}

void TRetireAccountIncome::AverageEntries(TRetireAccountIncomes* aOwner, double aReciprocal)
{
    if (!Extended())
    {
        if (!HasOne())
            return;
        TRetireActTaxInfo one = OneEntry();
        one.AverageValues(aReciprocal);
        if (one.TaxableIncome() == Currency() && one.NonTaxableIncome() == Currency())
        {
            FWords.One = {one.PreTaxIncome().Raw(), one.TaxableAfterTaxIncome().Raw()};
            return;
        }
        // A share of 0 that is not 0 (no finite reciprocal gives one): the
        // entry moves to the block and is averaged there as a whole.
        Extend(aOwner);
    }
    for (TRetireActTaxInfo& info : FWords.Extra->Entries)
        info.AverageValues(aReciprocal);
}

void TRetireAccountIncome::Assign(const TRetireAccountIncome& aAct)
{
    AssignIn(Owner(), aAct);
}

void TRetireAccountIncome::AssignIn(TRetireAccountIncomes* aOwner, const TRetireAccountIncome& aAct)
{
    if (&aAct == this)
        return;
    FBalance = aAct.FBalance;
    CountInOwner(aOwner, -1);
    CopyEntries(aOwner, aAct);
    CountInOwner(aOwner, +1);
    if (aAct.HasTiers())
        TiersIn(aOwner).Assign(*aAct.FWords.Extra->Tiers);
    else if (HoldsTiers())
        FWords.Extra->Tiers->Clear();
}

void TRetireAccountIncome::AssignAveragedIn(TRetireAccountIncomes* aOwner, const TRetireAccountIncome& aAct,
                                            double aReciprocal)
{
    // AssignIn counts the copied income in and AverageValues counts it out
    // and the averaged income in again: money sums, so counting the
    // averaged income alone gives the same totals.
    FBalance = aAct.FBalance;
    CopyEntries(aOwner, aAct);
    AverageEntries(aOwner, aReciprocal);
    CountInOwner(aOwner, +1);
    if (aAct.HasTiers())
        TiersIn(aOwner).Assign(*aAct.FWords.Extra->Tiers);
}

void TRetireAccountIncome::AddBalance(Currency aValue)
{
    FBalance = std::max(Currency(), FBalance + aValue);
}

void TRetireAccountIncome::AverageValues(double aReciprocal)
{
    TRetireAccountIncomes* owner = Owner();
    CountInOwner(owner, -1);
    AverageEntries(owner, aReciprocal);
    CountInOwner(owner, +1);
}

Currency TRetireAccountIncome::GetTotalIncome(const TRetireAccountRequestTypeSet& aInclude,
                                              const TRetireAccountRequestTypeSet& aExclude,
                                              TRetireIncomeTaxType aIncomeType) const
{
    if (Extended())
        return FWords.Extra->Entries.GetTotalIncome(aInclude, aExclude, aIncomeType);
    Currency total;
    if (HasOne())
    {
        const TRetireActTaxInfo one = OneEntry();
        if (RequestPasses(one.RequestType(), aInclude, aExclude))
            total += one.GetTotalIncome(aIncomeType);
    }
    return total;
}

Currency TRetireAccountIncome::GetTotalAfterTaxIncome(const TRetireAccountRequestTypeSet& aInclude,
                                                      const TRetireAccountRequestTypeSet& aExclude) const
{
    Currency total;
    ForEachEntry([&](const TRetireActTaxInfo& info) {
        if (RequestPasses(info.RequestType(), aInclude, aExclude))
            total += info.TotalAfterTaxIncome();
    });
    return total;
}

Currency TRetireAccountIncome::GetTaxableAfterTaxIncome(const TRetireAccountRequestTypeSet& aInclude,
                                                        const TRetireAccountRequestTypeSet& aExclude) const
{
    Currency total;
    ForEachEntry([&](const TRetireActTaxInfo& info) {
        if (RequestPasses(info.RequestType(), aInclude, aExclude))
            total += info.TaxableAfterTaxIncome();
    });
    return total;
}

Currency TRetireAccountIncome::GetNonTaxableIncome(const TRetireAccountRequestTypeSet& aInclude,
                                                   const TRetireAccountRequestTypeSet& aExclude) const
{
    Currency total;
    ForEachEntry([&](const TRetireActTaxInfo& info) {
        if (RequestPasses(info.RequestType(), aInclude, aExclude))
            total += info.NonTaxableIncome();
    });
    return total;
}

Currency TRetireAccountIncome::AfterTaxIncomeByBrackets(double aWithdrawalBracket, double aTaxedBracket) const
{
    return TaxTiers().AfterTaxIncomeByBrackets(aWithdrawalBracket, aTaxedBracket);
}

Currency TRetireAccountIncome::TaxableIncomeByBrackets(double aWithdrawalBracket, double aTaxedBracket) const
{
    return TaxTiers().TaxableIncomeByBrackets(aWithdrawalBracket, aTaxedBracket);
}

Currency TRetireAccountIncome::TaxesPaidByBrackets(double aWithdrawalBracket, double aTaxedBracket) const
{
    return TaxTiers().TaxesPaidByBrackets(aWithdrawalBracket, aTaxedBracket);
}

// --------------------------------------------------------- account incomes

TRetireAccountIncomes::TRetireAccountIncomes() = default;

const TRetireAccountIncomes::TRare& TRetireAccountIncomes::NoRare()
{
    static const TRare none;
    return none;
}

TRetireAccountIncomes::~TRetireAccountIncomes()
{
    Clear();
}

TRetireAccountIncome* TRetireAccountIncomes::Add(TRetireAccount* aAct)
{
    FRepeatsAccounts = true;
    return AddNew(aAct);
}

void TRetireAccountIncomes::IndexLastByKey(int aKey)
{
    const int key = aKey;
    const auto at = static_cast<std::size_t>(static_cast<unsigned>(key - FKeyBase));
    if (at < FActSlots.size() && FActSlots[at] == NoSlot)
    {
        FActSlots[at] = FIndexed++;
        FSlotsFor = FIndexed;
        FKeyLow = std::min(FKeyLow, key);
        FKeyHigh = std::max(FKeyHigh, key);
    }
}

inline int TRetireAccountIncomes::ByKeySlot(const TRetireAccount* aAct) const
{
    const auto at = static_cast<std::size_t>(static_cast<unsigned>(aAct->RecordKey() - FKeyBase));
    if (at >= FActSlots.size())
        return -1;
    const int position = FActSlots[at];
    // No slot, or one of a record the last fill had beyond this one's end.
    if (static_cast<unsigned>(position) >= static_cast<unsigned>(FIndexed))
        return -1;
    if (FItems[static_cast<std::size_t>(position)]->Account() == aAct)
        return position;
    return OtherUnderKey;
}

// IndexOfAct with the lookup by key of an index that holds every record
// done here: the month step asks it for every account and month.
inline int TRetireAccountIncomes::FindAct(const TRetireAccount* aAct) const
{
    if (Count() < AccountIndexFrom || !aAct || FIndexed != Count() || FByHash)
        return IndexOfAct(aAct);
    const int position = ByKeySlot(aAct);
    return position != OtherUnderKey ? position : IndexedIndexOfAct(aAct);
}

TRetireAccountIncome* TRetireAccountIncomes::Add(TRetireAccount* aAccount, TRetireAccountRequestType aRequestType,
                                                 Currency aPreTaxIncome, Currency aTaxableIncome,
                                                 Currency aAfterTaxIncome, Currency aNonTaxableIncome,
                                                 Currency aBalance, const TTaxBracketTiers* aTaxTiers)
{
    const int at = FindAct(aAccount);
    TRetireAccountIncome* record;
    if (at < 0)
    {
        // The withdrawal loop's month step makes a record per account and
        // month: the new record gets its one entry and the list's totals
        // their share directly (the same sums AddEntryIn makes).
        record = AddNew(aAccount);
        record->FBalance = aBalance;
        record->AddToEntries(this, aRequestType, aPreTaxIncome, aTaxableIncome, aAfterTaxIncome, aNonTaxableIncome);
        CountIncome(aRequestType, aPreTaxIncome, aAfterTaxIncome + aNonTaxableIncome);
    }
    else
    {
        record = FItems[static_cast<std::size_t>(at)];
        record->AddEntryIn(this, aRequestType, aPreTaxIncome, aTaxableIncome, aAfterTaxIncome, aNonTaxableIncome,
                           aBalance);
    }
    if (aTaxTiers)
    {
        if (aTaxTiers->Count() > 0)
            record->TiersIn(this).AddTiers(*aTaxTiers);
        TRare& rare = Rare();
        rare.WithdrawalRates.BeginUpdate();
        rare.TaxRates.BeginUpdate();
        for (const TTaxBracketTier* tier : *aTaxTiers)
        {
            if (rare.WithdrawalRates.IndexOf(tier->TaxRate()) < 0)
                rare.WithdrawalRates.Add(tier->TaxRate());
            const double bracket = tier->IncomeTaxBracket().ToDouble();
            if (rare.TaxRates.IndexOf(bracket) < 0)
                rare.TaxRates.Add(bracket);
        }
        rare.TaxRates.EndUpdate();
        rare.WithdrawalRates.EndUpdate();
    }
    return record;
}

namespace {

std::size_t AccountSlotHash(const TRetireAccount* aAct, std::size_t aMask)
{
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(aAct));
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32) & aMask;
}

}   // namespace

int TRetireAccountIncomes::ScanForAct(const TRetireAccount* aAct) const
{
    const int count = Count();
    for (int i = 0; i < count; ++i)
        if (FItems[static_cast<std::size_t>(i)]->Account() == aAct)
            return i;
    return -1;
}

void TRetireAccountIncomes::ForgetAccountIndex() const
{
    FIndexed = 0;
    FSlotsFor = 0;
    FByHash = false;
}

bool TRetireAccountIncomes::IndexByKeys() const
{
    const int count = Count();
    int low = FIndexed > 0 ? FKeyLow : std::numeric_limits<int>::max();
    int high = FIndexed > 0 ? FKeyHigh : std::numeric_limits<int>::min();
    for (int i = FIndexed; i < count; ++i)
    {
        const TRetireAccount* act = FItems[static_cast<std::size_t>(i)]->Account();
        if (!act)
            return false;   // a record without an account has no key
        const int key = act->RecordKey();
        low = std::min(low, key);
        high = std::max(high, key);
    }
    if (FIndexed == 0 || low < FKeyBase || high >= FKeyBase + static_cast<int>(FActSlots.size()))
    {
        // Keys spread over much more than the records would make every
        // month's index large: such lists are indexed by address.
        const long long span = static_cast<long long>(high) - low + 1;
        if (span > 4LL * count + 64)
            return false;
        // Everything is entered again, with room for as many keys again on
        // either side: a month's records come one at a time, and each would
        // otherwise make the index anew.
        const long long room = span / 2 + 64;
        FKeyBase = static_cast<int>(std::max(0LL, low - room));
        FActSlots.assign(static_cast<std::size_t>(high + room - FKeyBase + 1), NoSlot);
        FIndexed = 0;
    }
    for (; FIndexed < count; ++FIndexed)
    {
        const TRetireAccount* act = FItems[static_cast<std::size_t>(FIndexed)]->Account();
        int& slot = FActSlots[static_cast<std::size_t>(act->RecordKey() - FKeyBase)];
        if (slot == NoSlot)
            slot = FIndexed;
        else if (FItems[static_cast<std::size_t>(slot)]->Account() != act)
            return false;   // two accounts of one key: not while both live, but the table by address copes
        // A later record of the account keeps the first one's position.
    }
    FSlotsFor = FIndexed;
    FKeyLow = low;
    FKeyHigh = high;
    return true;
}

void TRetireAccountIncomes::IndexByHash() const
{
    const int count = Count();
    if (FIndexed == 0 || FActSlots.size() < static_cast<std::size_t>(2 * count))
    {
        // Twice the records at least; everything is entered again.
        std::size_t size = 64;
        while (size < static_cast<std::size_t>(2 * count))
            size *= 2;
        FActSlots.assign(size, NoSlot);
        FIndexed = 0;
    }
    const std::size_t mask = FActSlots.size() - 1;
    for (; FIndexed < count; ++FIndexed)
    {
        const TRetireAccount* act = FItems[static_cast<std::size_t>(FIndexed)]->Account();
        std::size_t at = AccountSlotHash(act, mask);
        while (FActSlots[at] != NoSlot && FItems[static_cast<std::size_t>(FActSlots[at])]->Account() != act)
            at = (at + 1) & mask;
        if (FActSlots[at] == NoSlot)   // a later record of the account keeps the first one's position
            FActSlots[at] = FIndexed;
    }
}

void TRetireAccountIncomes::IndexNewRecords() const
{
    // Slots of the last fill beyond the records indexed would be taken for
    // the records still to enter: those are indexed afresh.
    if (FIndexed < FSlotsFor)
        ForgetAccountIndex();
    if (!FByHash && !IndexByKeys())
    {
        FByHash = true;
        FIndexed = 0;
        FSlotsFor = 0;
    }
    if (FByHash)
        IndexByHash();
}

int TRetireAccountIncomes::IndexedIndexOfAct(const TRetireAccount* aAct) const
{
    if (!aAct)
        return ScanForAct(aAct);
    if (FIndexed != Count())
        IndexNewRecords();
    if (!FByHash)
    {
        const int position = ByKeySlot(aAct);
        return position != OtherUnderKey ? position : ScanForAct(aAct);
    }
    const std::size_t mask = FActSlots.size() - 1;
    for (std::size_t at = AccountSlotHash(aAct, mask);; at = (at + 1) & mask)
    {
        const int position = FActSlots[at];
        if (position == NoSlot)
            return -1;
        if (FItems[static_cast<std::size_t>(position)]->Account() == aAct)
            return position;
    }
}

void TRetireAccountIncomes::Move(int aFrom, int aTo)
{
    ForgetAccountIndex();
    TRetireAccountIncomeBlocks::Move(aFrom, aTo);
}

TRetireAccountIncome* TRetireAccountIncomes::ByAct(const TRetireAccount* aAct) const
{
    const int i = IndexOfAct(aAct);
    return i >= 0 ? Items(i) : nullptr;
}

void TRetireAccountIncomes::AddActValues(TRetireAccount* aAccount, TRetireAccountRequestType aRequestType,
                                         Currency aPreTax, Currency aTaxable, Currency aAfterTax, Currency aNontaxable,
                                         Currency aBalance, const TTaxBracketTiers* /*aTaxTiers*/)
{
    // The driver creates the record earlier in the month; a missing one is
    // a fault of the caller and raises the list's index error.
    Items(IndexOfAct(aAccount))->AddEntryIn(this, aRequestType, aPreTax, aTaxable, aAfterTax, aNontaxable, aBalance);
}

void TRetireAccountIncomes::AddActValues(const TRetireAccountIncome& aAct)
{
    if (TRetireAccountIncome* record = ByAct(aAct.Account()))
        record->AddRecordIn(this, aAct);
    else
        AddNew(aAct.Account())->AssignIn(this, aAct);
}

// Inlined: it runs for every record of every month a year's row adds.
[[gnu::always_inline]] inline bool TRetireAccountIncomes::AddOneEntryInPlace(TRetireAccountIncome& aTarget,
                                                                             const TRetireAccountIncome& aSource)
{
    // Mostly a month's record of one entry held in its own words, into its
    // year's of the same type: the sums AddRecordIn makes for that case,
    // without a call for each record of each month.
    const unsigned from = aSource.Tag();
    const unsigned to = aTarget.Tag();
    constexpr unsigned kind = TRetireAccountIncome::HasOneBit | TRetireAccountIncome::ExtendedBit;
    if ((from & kind) != TRetireAccountIncome::HasOneBit || (to & kind) != TRetireAccountIncome::HasOneBit ||
        ((from ^ to) & TRetireAccountIncome::TypeMask) != 0)
        return false;
    const Currency preTax = Currency::FromRaw(aSource.FWords.One.PreTax);
    const Currency afterTax = Currency::FromRaw(aSource.FWords.One.AfterTax);
    aTarget.FWords.One.PreTax = (Currency::FromRaw(aTarget.FWords.One.PreTax) + preTax).Raw();
    aTarget.FWords.One.AfterTax = (Currency::FromRaw(aTarget.FWords.One.AfterTax) + afterTax).Raw();
    CountIncome(static_cast<TRetireAccountRequestType>(from & TRetireAccountIncome::TypeMask), preTax, afterTax);
    return true;
}

void TRetireAccountIncomes::AddActValuesOfLists(const TRetireAccountIncomes* const* aLists, int aCount)
{
    const int done = AddLeadingOfLists(aLists, aCount);
    for (int l = 0; l < aCount; ++l)
        AddActValuesFrom(*aLists[l], done);
}

int TRetireAccountIncomes::AddLeadingOfLists(const TRetireAccountIncomes* const* aLists, int aCount)
{
    // List by list, a year's row of many accounts would read each of its
    // records once per month, and the row's and the months' records share
    // cache sets (their blocks are aligned alike): the row's records left
    // the cache between months. Position by position, each record of the
    // row stays in cache while the months' are added into it, and each
    // month's record is read once.
    //
    // Where every list holds the record of the row's account at the row's
    // position, and no list holds an account twice, AddActValuesFrom would
    // add each list's record there into the row's record there and
    // nowhere else (and no other record of a list into it): that record
    // gets the same additions in the same order either way, and what
    // follows (from the first position not of this kind, list by list in
    // order) looks up and appends as it would after adding every list
    // whole in turn.
    if (FRepeatsAccounts || aCount < 2 || Count() < LeadingOfListsFrom)
        return 0;
    int limit = Count();
    for (int l = 0; l < aCount; ++l)
    {
        if (aLists[l] == this || aLists[l]->FRepeatsAccounts)
            return 0;
        limit = std::min(limit, aLists[l]->Count());
    }
    int at = 0;
    for (; at < limit; ++at)
    {
        TRetireAccountIncome& target = *FItems[static_cast<std::size_t>(at)];
        const TRetireAccount* act = target.Account();
        if (!act)
            return at;
        // Checked for every list before any is added: a position that is
        // not of this kind is left whole to AddActValuesFrom.
        for (int l = 0; l < aCount; ++l)
            if (aLists[l]->FItems[static_cast<std::size_t>(at)]->Account() != act)
                return at;
        for (int l = 0; l < aCount; ++l)
        {
            const TRetireAccountIncome& source = *aLists[l]->FItems[static_cast<std::size_t>(at)];
            if (!AddOneEntryInPlace(target, source))
                target.AddRecordIn(this, source);
        }
    }
    return at;
}

void TRetireAccountIncomes::AddActValuesFrom(const TRetireAccountIncomes& aAccounts, int aFrom)
{
    const int count = aAccounts.Count();   // the list may be this one
    // Where the next record's account is looked for first: after the
    // record the last one went into. A month that has an account its year
    // row lacks so far (one that starts to draw within the year) has the
    // accounts after it one place on from their records in the row, and
    // those are still found without a lookup.
    int next = aFrom;
    for (int i = aFrom; i < count; ++i)
    {
        const TRetireAccountIncome& source = *aAccounts.FItems[static_cast<std::size_t>(i)];
        const TRetireAccount* act = source.Account();
        // The record there is the one a lookup would find when it is the
        // account's and no account has two records; a record without an
        // account is looked up (several may have none).
        if (act && !FRepeatsAccounts && next < Count() && FItems[static_cast<std::size_t>(next)]->Account() == act)
        {
            TRetireAccountIncome& target = *FItems[static_cast<std::size_t>(next++)];
            if (&source == &target || !AddOneEntryInPlace(target, source))
                target.AddRecordIn(this, source);
        }
        else if (const int at = IndexOfAct(act); at >= 0)
        {
            // AddActValues(source), with the place of the record it finds.
            FItems[static_cast<std::size_t>(at)]->AddRecordIn(this, source);
            next = at + 1;
        }
        else
            AddNew(source.Account())->AssignIn(this, source);
    }
    AddTransfersFrom(aAccounts);
    AddTaxRates(aAccounts);
}

void TRetireAccountIncomes::AddTransfersFrom(const TRetireAccountIncomes& aAccounts)
{
    if (HasTransfers(aAccounts))
        Rare().Transfers.AddCopies(aAccounts.FRare->Transfers);
}

void TRetireAccountIncomes::AddTaxRates(const TRetireAccountIncomes& aAccounts)
{
    if (!aAccounts.FRare)
        return;
    const TDoubleList& source = aAccounts.FRare->TaxRates;   // the list may be this one
    const int rates = source.Count();
    if (rates == 0)
        return;
    TDoubleList& target = Rare().TaxRates;
    for (int i = 0; i < rates; ++i)
        if (target.IndexOf(source.Values(i)) < 0)
            target.Add(source.Values(i));
}

void TRetireAccountIncomes::Assign(const TRetireAccountIncomes& aAccounts)
{
    if (&aAccounts == this)
        return;
    Clear();
    for (const TRetireAccountIncome* record : aAccounts)
        AddNew(record->Account())->AssignIn(this, *record);
    FRepeatsAccounts = aAccounts.FRepeatsAccounts;
    if (FRare || HasTransfers(aAccounts))
        Rare().Transfers.Assign(aAccounts.Transfers());
}

void TRetireAccountIncomes::AssignAveraged(const TRetireAccountIncomes& aAccounts, double aReciprocal)
{
    if (&aAccounts == this)
    {
        Assign(aAccounts);
        for (TRetireAccountIncome* record : *this)
            record->AverageValues(aReciprocal);
        return;
    }
    Clear();
    for (const TRetireAccountIncome* record : aAccounts)
        AddNew(record->Account())->AssignAveragedIn(this, *record, aReciprocal);
    FRepeatsAccounts = aAccounts.FRepeatsAccounts;
    if (FRare || HasTransfers(aAccounts))
        Rare().Transfers.Assign(aAccounts.Transfers());
}

void TRetireAccountIncomes::Clear()
{
    // The slots by key are kept for the next fill (FSlotsFor); a table by
    // address is not.
    if (FByHash)
        ForgetAccountIndex();
    FIndexed = 0;
    // A list's records own nothing: their blocks are the list's.
    ClearWithoutDestroying();
    FExtrasUsed = 0;
    FRepeatsAccounts = false;
    FIncome = {};
    FIncomeAll = {};
    FIncomeKept = true;
    if (FRare)
    {
        FRare->WithdrawalRates.Clear();
        FRare->TaxRates.Clear();
    }
}

bool TRetireAccountIncomes::AddWithBalance(TRetireAccount* aAccount, Currency aBalance)
{
    AddNew(aAccount)->SetBalance(aBalance);
    return true;
}

Currency TRetireAccountIncomes::BalanceByAccount(const TRetireAccount* aAccount) const
{
    const TRetireAccountIncome* record = ByAct(aAccount);
    return record ? record->Balance() : Currency();
}

Currency TRetireAccountIncomes::BalanceByAccountType(TRetireAccountType aType) const
{
    Currency total;
    for (const TRetireAccountIncome* record : *this)
        if (record->Account()->RetireAccountType() == aType)
            total += record->Balance();
    return total;
}

Currency TRetireAccountIncomes::TotalBalance() const
{
    Currency total;
    for (const TRetireAccountIncome* record : *this)
        total += record->Balance();
    return total;
}

Currency TRetireAccountIncomes::RecordsIncome(const TRetireAccountRequestTypeSet& aInclude,
                                              const TRetireAccountRequestTypeSet& aExclude,
                                              TRetireIncomeTaxType aIncomeType,
                                              const TRetireAccountTypeSet& aActTypes) const
{
    Currency total;
    for (const TRetireAccountIncome* record : *this)
        if (TypeIn(*record, aActTypes))
            total += record->GetTotalIncome(aInclude, aExclude, aIncomeType);
    return total;
}

Currency TRetireAccountIncomes::IncomeByAccountType(TRetireAccountType aType,
                                                    const TRetireAccountRequestTypeSet& aInclude,
                                                    const TRetireAccountRequestTypeSet& aExclude,
                                                    TRetireIncomeTaxType aIncomeType) const
{
    Currency total;
    for (const TRetireAccountIncome* record : *this)
        if (record->Account()->RetireAccountType() == aType)
            total += record->GetTotalIncome(aInclude, aExclude, aIncomeType);
    return total;
}

int TRetireAccountIncomes::CountByType(TRetireAccountType aType) const
{
    int count = 0;
    for (const TRetireAccountIncome* record : *this)
        if (record->Account()->RetireAccountType() == aType)
            ++count;
    return count;
}

TRetireAccount* TRetireAccountIncomes::ByTypeIdx(TRetireAccountType aType, int aIdx) const
{
    int seen = 0;
    for (const TRetireAccountIncome* record : *this)
        if (record->Account()->RetireAccountType() == aType)
        {
            if (seen == aIdx)
                return record->Account();
            ++seen;
        }
    return nullptr;
}

TRetireAccount* TRetireAccountIncomes::GetAccountByType(TClientSpouse aCS, TRetireAccountType aType) const
{
    for (const TRetireAccountIncome* record : *this)
    {
        TRetireAccount* account = record->Account();
        if (account->RetireAccountType() == aType && (!account->GetHasPerson() || account->GetUsesPerson(aCS)))
            return account;
    }
    return nullptr;
}

Currency TRetireAccountIncomes::IncomeByAccountAndEffectiveBracket(const TRetireAccount* aAccount,
                                                                   double aTaxBracket) const
{
    const TRetireAccountIncome* record = ByAct(aAccount);
    return record ? std::as_const(*record).TaxTiers().IncomeByIncomeTaxBracket(aTaxBracket) : Currency();
}

Currency TRetireAccountIncomes::IncomeByAccountAndWithdrawalBracket(const TRetireAccount* aAccount,
                                                                    double aTaxBracket) const
{
    const TRetireAccountIncome* record = ByAct(aAccount);
    return record ? std::as_const(*record).TaxTiers().IncomeByWithdrawalRate(aTaxBracket) : Currency();
}

Currency TRetireAccountIncomes::TaxesPaid() const
{
    Currency total;
    for (const TRetireAccountIncome* record : *this)
        total += record->TaxTiers().TaxesPaid();
    return total;
}

void TRetireAccountIncomes::AvgTaxes(double aMultiplier)
{
    for (TRetireAccountIncome* record : *this)
        if (record->HasTiers())
            record->TaxTiers().AvgTaxes(aMultiplier);
}

void TRetireAccountIncomes::SortForRetireYearsIncomeChart()
{
    // The keys are read once per record: FirstDistDate works out the month
    // records' totals on first use.
    struct Key
    {
        long long First;
        long long End;
        long long Dollars;
    };
    auto keyOf = [](const TRetireAccountIncome& aRecord) {
        TActRetireMonths& months = aRecord.Account()->MonthlyValues();
        const TDateTime first = months.FirstDistDate();
        return Key{WholeDays(first), WholeDays(months.DistEndDate()), WholeDollars(months.TotalDist())};
    };
    StableSort([&](const TRetireAccountIncome& a, const TRetireAccountIncome& b) {
        const Key ka = keyOf(a);
        const Key kb = keyOf(b);
        if (ka.First != kb.First)
            return ka.First < kb.First;
        if (ka.End != kb.End)
            return ka.End > kb.End;
        return ka.Dollars < kb.Dollars;
    });
}

QString TRetireAccountIncomes::Data() const
{
    QString text;
    for (const TRetireAccountIncome* record : *this)
        for (const TTaxBracketTier* tier : record->TaxTiers())
            text += QStringLiteral("%1 [%2], %3% [%4%], %5\r")
                        .arg(record->Account()->GetName(), TRetireAccountIncome::StaticClassName(),
                             TwoDecimals(tier->IncomeTaxBracket()), TwoDecimals(tier->TaxRate()),
                             FormatCurrencyText(tier->AfterTaxIncome().ToDouble(), 2));
    return text;
}

// ------------------------------------------------------------------ period

TRetireValuesTimePeriod::TRetireValuesTimePeriod(TRetireActMgr* aActMgr) : TRetireIncomeNeed(aActMgr) {}

TRetireValuesTimePeriod::~TRetireValuesTimePeriod() = default;

const TActIgnoredIncomes& TRetireValuesTimePeriod::NoIgnoredIncomes()
{
    static const TActIgnoredIncomes none;
    return none;
}

void TRetireValuesTimePeriod::Assign(const TRetireIncomeNeed& aValues)
{
    if (&aValues == this)
        return;
    TRetireIncomeNeed::Assign(aValues);
    FAccounts1.Clear();
    if (const auto* period = AsValuesPeriod(aValues))
    {
        FAccounts1.Assign(period->FAccounts1);
        FMonthlyRate = period->FMonthlyRate;
        FNewSavingsBalance = period->FNewSavingsBalance;
        FNewSavingsIncome = period->FNewSavingsIncome;
        AssignIgnoredIncomes(*period);
    }
}

void TRetireValuesTimePeriod::Clear()
{
    TRetireIncomeNeed::Clear();
    FAccounts1.Clear();
    ClearIgnoredIncomes();
    FNewSavingsBalance = Currency();
    FNewSavingsIncome = Currency();
}

void TRetireValuesTimePeriod::ResetTo(const TRetireIncomeNeedFacts& aFacts)
{
    TRetireIncomeNeed::ResetTo(aFacts);
    FAccounts1.Clear();
    FAccounts1.ClearTransfers();
    FNewSavingsBalance = Currency();
    FNewSavingsIncome = Currency();
    FMonthlyRate = 0;
    FReciprocal = 1.0;
    ClearIgnoredIncomes();
}

void TRetireValuesTimePeriod::AddValues(const TRetireIncomeNeed& aValues)
{
    if (const auto* period = AsValuesPeriod(aValues))
        AddPeriod(*period);
    else
        TRetireIncomeNeed::AddValues(aValues);
}

void TRetireValuesTimePeriod::AddPeriod(const TRetireValuesTimePeriod& aPeriod)
{
    TRetireIncomeNeed::AddValues(aPeriod);
    FAccounts1.AddActValues(aPeriod.FAccounts1);
    // Most months ignore no income: merging none adds nothing.
    if (HasIgnoredIncomes(aPeriod))
        IgnoredIncomesToFill().AddActs(*aPeriod.FIgnoredIncomes);
}

void TRetireValuesTimePeriod::AddPeriods(const TRetireValuesTimePeriod* const* aPeriods, int aCount)
{
    if (FAccounts1.Count() < TRetireAccountIncomes::LeadingOfListsFrom)
    {
        for (int i = 0; i < aCount; ++i)
            AddPeriod(*aPeriods[i]);
        return;
    }
    // The records are added across the rows first: the rest of each row
    // does not depend on them, nor they on it.
    constexpr int Batch = 16;
    std::array<const TRetireAccountIncomes*, Batch> lists;
    for (int from = 0; from < aCount; from += Batch)
    {
        const int count = std::min(Batch, aCount - from);
        for (int i = 0; i < count; ++i)
            lists[static_cast<std::size_t>(i)] = &aPeriods[from + i]->FAccounts1;
        FAccounts1.AddActValuesOfLists(lists.data(), count);
        for (int i = 0; i < count; ++i)
        {
            const TRetireValuesTimePeriod& period = *aPeriods[from + i];
            TRetireIncomeNeed::AddValues(period);
            if (HasIgnoredIncomes(period))
                IgnoredIncomesToFill().AddActs(*period.FIgnoredIncomes);
        }
    }
}

void TRetireValuesTimePeriod::AverageValues(int aCount)
{
    TRetireIncomeNeed::AverageValues(aCount);
    // The need part ignores a count below 1; so do the incomes, or a bad
    // count would turn the income negative beside an unchanged need.
    if (aCount < 1)
        return;
    FReciprocal = 1.0 / aCount;
    for (TRetireAccountIncome* record : FAccounts1)
        record->AverageValues(FReciprocal);
}

void TRetireValuesTimePeriod::AssignAveraged(const TRetireValuesTimePeriod& aPeriod, int aCount)
{
    if (&aPeriod == this || aCount < 1)
    {
        TRetireValuesTimePeriod::Assign(aPeriod);
        TRetireValuesTimePeriod::AverageValues(aCount);
        return;
    }
    // Assign's steps with the records averaged as they are copied, then
    // the rest of AverageValues: the need part and the reciprocal.
    TRetireIncomeNeed::Assign(aPeriod);
    FReciprocal = 1.0 / aCount;
    FAccounts1.AssignAveraged(aPeriod.FAccounts1, FReciprocal);
    FMonthlyRate = aPeriod.FMonthlyRate;
    FNewSavingsBalance = aPeriod.FNewSavingsBalance;
    FNewSavingsIncome = aPeriod.FNewSavingsIncome;
    AssignIgnoredIncomes(aPeriod);
    TRetireIncomeNeed::AverageValues(aCount);
}

void TRetireValuesTimePeriod::AddIgnoredIncome(TRetireAccount* aAct, Currency aAfterTaxIncome)
{
    IgnoredIncomesToFill().Add(aAct, aAfterTaxIncome);
}

void TRetireValuesTimePeriod::AddBalanceToAct(TRetireAccount* aAccount, Currency aBalance)
{
    if (TRetireAccountIncome* record = FAccounts1.ByAct(aAccount))
        record->AddBalance(aBalance);
}

Currency TRetireValuesTimePeriod::BalanceByAccount(const TRetireAccount* aAccount) const
{
    return FAccounts1.BalanceByAccount(aAccount);
}

Currency TRetireValuesTimePeriod::SideFundShareForAct(const TRetireAccount* aAccount,
                                                      const TRetireAccountRequestTypeSet& aInclude,
                                                      const TRetireAccountRequestTypeSet& aExclude) const
{
    const TRetireIncomeNeedConfig* config = Config();
    if (!config || !config->SideFund())
        return Currency();
    Currency share = config->SideFund()->GetDepositsForAct(aAccount, config->MoneyType(), aExclude, aInclude, Date());
    if (share > Currency() && FReciprocal != 1.0)
        share = TableRoundToCents(share.ToExtended() * FReciprocal);
    return share;
}

Currency TRetireValuesTimePeriod::IncomeByAccount(const TRetireAccount* aAccount,
                                                  const TRetireAccountRequestTypeSet& aInclude,
                                                  const TRetireAccountRequestTypeSet& aExclude,
                                                  TRetireIncomeTaxType aIncomeType, bool aIncludeExcess) const
{
    Currency income;
    if (const TRetireAccountIncome* record = FAccounts1.ByAct(aAccount))
        income = record->GetTotalIncome(aInclude, aExclude, aIncomeType);
    if (RequestPasses(rartTransfer, aInclude, aExclude))
        income += FAccounts1.Transfers().WithdrawnFrom(aAccount);
    if (aIncomeType == rittAfterTax && aIncludeExcess)
    {
        income += SideFundShareForAct(aAccount, aInclude, aExclude);
        // With the year's side fund handed back, the ignored income is that
        // hand-back, counted already in the account's balance.
        const bool sideFundForYear = ActMgr() && ActMgr()->Settings().HandleExcessIncome() == rheiSideFundForYear;
        if (!sideFundForYear)
            income += IgnoredIncomes().IncomeFromAct(aAccount);
    }
    return income;
}

bool TRetireValuesTimePeriod::PassesOwnersAndTypes(const TRetireAccountIncome& aRecord, const TClientSpouseSet& aOwners,
                                                   const TRetireAccountTypeSet& aActTypes) const
{
    if (!TypeIn(aRecord, aActTypes))
        return false;
    if (aOwners.IsEmpty())
        return true;
    const TRetirePersonBase* person = aRecord.Account()->Person();
    return person && aOwners.Contains(person->ClientSpouse());
}

Currency TRetireValuesTimePeriod::IncomeByTypesAndOwners(const TClientSpouseSet& aOwners,
                                                         const TRetireAccountTypeSet& aActTypes,
                                                         const TRetireAccountRequestTypeSet& aInclude,
                                                         const TRetireAccountRequestTypeSet& aExclude,
                                                         TRetireIncomeTaxType aIncomeType, bool aIncludeExcess) const
{
    Currency total;
    for (const TRetireAccountIncome* record : FAccounts1)
    {
        if (!PassesOwnersAndTypes(*record, aOwners, aActTypes))
            continue;
        total += record->GetTotalIncome(aInclude, aExclude, aIncomeType);
        if (aIncomeType == rittAfterTax && aIncludeExcess)
        {
            total += SideFundShareForAct(record->Account(), aInclude, aExclude);
            total += IgnoredIncomes().IncomeFromAct(record->Account());
        }
    }
    return total;
}

Currency TRetireValuesTimePeriod::BalanceByTypesAndOwners(const TClientSpouseSet& aOwners,
                                                          const TRetireAccountTypeSet& aActTypes) const
{
    Currency total;
    for (const TRetireAccountIncome* record : FAccounts1)
        if (PassesOwnersAndTypes(*record, aOwners, aActTypes))
            total += record->Balance();
    return total;
}

Currency TRetireValuesTimePeriod::IncomeByAccountType(TClientSpouse aOwner, TRetireAccountType aAccountType,
                                                      const TRetireAccountRequestTypeSet& aInclude,
                                                      const TRetireAccountRequestTypeSet& aExclude,
                                                      TRetireIncomeTaxType aIncomeType, bool aIncludeExcess) const
{
    return IncomeByTypesAndOwners({aOwner}, {aAccountType}, aInclude, aExclude, aIncomeType, aIncludeExcess);
}

Currency TRetireValuesTimePeriod::IncomeByAccountType(TRetireAccountType aAccountType,
                                                      const TRetireAccountRequestTypeSet& aInclude,
                                                      const TRetireAccountRequestTypeSet& aExclude,
                                                      TRetireIncomeTaxType aIncomeType, bool aIncludeExcess) const
{
    return IncomeByTypesAndOwners({}, {aAccountType}, aInclude, aExclude, aIncomeType, aIncludeExcess);
}

Currency TRetireValuesTimePeriod::IncomeByAccountType(const TRetireAccountTypeSet& aActTypes,
                                                      const TRetireAccountRequestTypeSet& aInclude,
                                                      const TRetireAccountRequestTypeSet& aExclude,
                                                      TRetireIncomeTaxType aIncomeType, bool aIncludeExcess) const
{
    return IncomeByTypesAndOwners({}, aActTypes, aInclude, aExclude, aIncomeType, aIncludeExcess);
}

Currency TRetireValuesTimePeriod::IncomeByAccountType(TRetireAccountType aAccountType, TRetireIncomeTaxType aIncomeType,
                                                      bool aIncludeExcess) const
{
    return IncomeByTypesAndOwners({}, {aAccountType}, {}, {}, aIncomeType, aIncludeExcess);
}

Currency TRetireValuesTimePeriod::BalanceByAccountType(TClientSpouse aOwner, TRetireAccountType aAccountType) const
{
    return BalanceByTypesAndOwners({aOwner}, {aAccountType});
}

Currency TRetireValuesTimePeriod::BalanceByAccountType(TRetireAccountType aAccountType) const
{
    return BalanceByTypesAndOwners({}, {aAccountType});
}

Currency TRetireValuesTimePeriod::BalanceByAccountType(const TRetireAccountTypeSet& aActTypes) const
{
    return BalanceByTypesAndOwners({}, aActTypes);
}

Currency TRetireValuesTimePeriod::GrossIncome() const
{
    return GetTotalIncome({}, {}, rittPreTax, {});
}

Currency TRetireValuesTimePeriod::TotalBalance() const
{
    return FAccounts1.TotalBalance();
}

double TRetireValuesTimePeriod::ShortfallPercent() const
{
    const Currency need = TotalNeed();
    if (need <= Currency())
        return 0;
    return Shortfall() / need * 100.0;
}

double TRetireValuesTimePeriod::PercentFunded() const
{
    const Currency need = TotalNeed();
    if (need <= Currency())
        return 0;
    const double funded = GetTotalIncome({}, {rartTransfer}, rittAfterTax, {}) / need * 100.0;
    return RoundMoney(std::clamp(funded, 0.0, 100.0));
}

double TRetireValuesTimePeriod::PercentShortfall() const
{
    const Currency need = TotalNeed();
    if (need <= Currency())
        return 0;
    return RoundMoney(std::max(Shortfall(), Currency()) / need * 100.0);
}

Currency TRetireValuesTimePeriod::SideFundBalance() const
{
    return FAccounts1.BalanceByAccountType(ratSideFund);
}

Currency TRetireValuesTimePeriod::SideFundIncome(TRetireIncomeTaxType aTaxType) const
{
    return FAccounts1.IncomeByAccountType(ratSideFund, {}, {rartTransfer}, aTaxType);
}

Currency TRetireValuesTimePeriod::AfterTaxIncomeByBrackets(double aWithdrawalBracket, double aTaxedBracket) const
{
    Currency total;
    for (const TRetireAccountIncome* record : FAccounts1)
        total += record->AfterTaxIncomeByBrackets(aWithdrawalBracket, aTaxedBracket);
    return total;
}

Currency TRetireValuesTimePeriod::TaxableIncomeByBrackets(double aWithdrawalBracket, double aTaxedBracket) const
{
    Currency total;
    for (const TRetireAccountIncome* record : FAccounts1)
        total += record->TaxableIncomeByBrackets(aWithdrawalBracket, aTaxedBracket);
    return total;
}

Currency TRetireValuesTimePeriod::TaxesPaidByBrackets(double aWithdrawalBracket, double aTaxedBracket) const
{
    Currency total;
    for (const TRetireAccountIncome* record : FAccounts1)
        total += record->TaxesPaidByBrackets(aWithdrawalBracket, aTaxedBracket);
    return total;
}

// ------------------------------------------------------------------ tables

TRetireValuesTimePeriods::TRetireValuesTimePeriods(TRetireMoneyType aMoneyType, TRetireActMgr* aActMgr,
                                                   TRetireSideFundAct* aSideFund)
    : TRetireIncomeBaseNeeds<TRetireValuesTimePeriod>(aMoneyType, aActMgr, aSideFund), FSideFund(aSideFund)
{
    UpdateRateFactors();
}

TRetireValuesTimePeriods::~TRetireValuesTimePeriods() = default;

TRetireValuesTimePeriod* TRetireValuesTimePeriods::CreateItem()
{
    return new TRetireValuesTimePeriod(ActMgr());
}

void TRetireValuesTimePeriods::SetCount(int aValue)
{
    aValue = std::max(0, aValue);
    if (aValue < Count())
        Truncate(aValue);
    SetCapacity(aValue);
    while (Count() < aValue)
        Add(0, TRetirementStatusSet(), itpFirstRetired);
}

void TRetireValuesTimePeriods::UpdateRateFactors()
{
    const double l = std::log(1.0 + FRetireRate / 100.0);
    FRetireRate365 = std::exp(l / 365.0);
    FRetireRate366 = std::exp(l / 366.0);
}

void TRetireValuesTimePeriods::SetRetireRate(double aValue)
{
    if (DoubleValuesDiffer(aValue, FRetireRate))
    {
        FRetireRate = aValue;
        UpdateRateFactors();
    }
    // The day counts between month ends, for both year lengths.
    constexpr int LowDays = 28;
    constexpr int HighDays = 31;
    std::array<std::array<double, 2>, HighDays - LowDays + 1> powers{};
    for (int d = LowDays; d <= HighDays; ++d)
    {
        powers[static_cast<std::size_t>(d - LowDays)][0] = std::pow(FRetireRate365, d);
        powers[static_cast<std::size_t>(d - LowDays)][1] = std::pow(FRetireRate366, d);
    }
    for (int i = 0; i < Count(); ++i)
    {
        TRetireValuesTimePeriod* row = Items(i);
        const int days = row->Days();
        if (days <= 0)
        {
            row->SetMonthlyRate(0);
            continue;
        }
        const int leap = row->LeapYear() ? 1 : 0;
        if (days >= LowDays && days <= HighDays)
            row->SetMonthlyRate(powers[static_cast<std::size_t>(days - LowDays)][static_cast<std::size_t>(leap)]);
        else
            row->SetMonthlyRate(std::pow(leap ? FRetireRate366 : FRetireRate365, days));
    }
}

TRetireValuesTimePeriod* TRetireValuesTimePeriods::ByYear(int aYear) const
{
    // The first row of aYear by bisection.
    int lo = 0;
    int hi = Count();
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (Items(mid)->Year() < aYear)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < Count() && Items(lo)->Year() == aYear)
        return Items(lo);
    return nullptr;
}

void TRetireValuesTimePeriods::GetIndexesForYear(int aYear, int& aStartIdx, int& aEndIdx) const
{
    if (Count() == 0)
    {
        aStartIdx = 0;
        aEndIdx = -1;
        return;
    }
    const TRetireValuesTimePeriod* first = Items(0);
    const TRetireValuesTimePeriod* last = Items(Count() - 1);
    if (aYear == first->Year())
    {
        aStartIdx = 0;
        aEndIdx = std::min(Count() - 1, 12 - first->Month());
        return;
    }
    if (aYear == last->Year())
    {
        aEndIdx = Count() - 1;
        aStartIdx = aEndIdx - last->Month() + 1;
        return;
    }
    // In 64 bits: any year the caller names gives a defined offset.
    const long long off = (static_cast<long long>(aYear) - first->Year()) * 12;
    if (off < 0)
        return;   // a year before the table: both left as they are
    if (off >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(off));
    const int index = static_cast<int>(off);
    aStartIdx = index - Items(index)->Month() + 1;
    aEndIdx = std::min(aStartIdx + 11, Count() - 1);
}

int TRetireValuesTimePeriods::GetYearEndIndex(int aStartIdx, int aYear) const
{
    int result = aStartIdx;
    for (int i = aStartIdx + 1; i < Count() && Items(i)->Year() == aYear; ++i)
        result = i;
    return result;
}

int TRetireValuesTimePeriods::GetStartOfYearIdx(int aYear) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Year() == aYear)
            return i;
    return -1;
}

bool TRetireValuesTimePeriods::HasShortfallInRange(int aStartIdx, int aEndIdx) const
{
    if (aEndIdx < aStartIdx)
        return false;
    for (int i = aStartIdx; i <= aEndIdx; ++i)
        if (Items(i)->Shortfall() > Currency())
            return true;
    return false;
}

int TRetireValuesTimePeriods::FirstShortfallIdx() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Shortfall() > MIN_SHORTFALL)
            return i;
    return -1;
}

Currency TRetireValuesTimePeriods::GetTotalShortfall(bool aIncludeExcess) const
{
    Currency total;
    for (int i = 0; i < Count(); ++i)
    {
        const Currency shortfall = Items(i)->Shortfall();
        total += aIncludeExcess ? shortfall : std::max(shortfall, Currency());
    }
    return total;
}

Currency TRetireValuesTimePeriods::GrossIncome() const
{
    Currency total;
    for (int i = 0; i < Count(); ++i)
        total += Items(i)->GrossIncome();
    return total;
}

bool TRetireValuesTimePeriods::HasCustomExpenses() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->CustomExpenses().TotalExpense() > Currency())
            return true;
    return false;
}

bool TRetireValuesTimePeriods::HasSidefundIncome() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->SideFundIncome(rittPreTax) > Currency())
            return true;
    return false;
}

bool TRetireValuesTimePeriods::HasSideFundBalance() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->SideFundBalance() > Currency())
            return true;
    return false;
}

bool TRetireValuesTimePeriods::ActHasIncome(TClientSpouse aCS, TRetireAccountType aType) const
{
    for (int i = 0; i < Count(); ++i)
        if (TRetireAccount* account = Items(i)->Accounts().GetAccountByType(aCS, aType))
            if (account->HasIncome())
                return true;
    return false;
}

bool TRetireValuesTimePeriods::ActHasBalance(TClientSpouse aCS, TRetireAccountType aType) const
{
    for (int i = 0; i < Count(); ++i)
        if (TRetireAccount* account = Items(i)->Accounts().GetAccountByType(aCS, aType))
            if (account->GetHasRetireBalance())
                return true;
    return false;
}

QString TRetireValuesTimePeriods::CommaText() const
{
    TRetireAccounts accounts(ActMgr());
    for (int i = 0; i < Count(); ++i)
        for (const TRetireAccountIncome* record : Items(i)->Accounts())
            accounts.AddAct(record->Account());
    accounts.SortByName();

    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Date,Days,Client's Age,Client Alive, Client Retired, Spouse's Age, Spouse Alive, "
                                  "Spouse Retire, Income Needed,Monthly ROR");
    for (int a = 0; a < accounts.Count(); ++a)
    {
        const QString name = accounts[a]->GetName();
        text += QStringLiteral(",%1 Income,%1 Balance").arg(name);
    }
    text += QStringLiteral(",Total Income,Shortfall,Total Need, Client Need, Spouse Need") + crlf;

    for (int i = 0; i < Count(); ++i)
    {
        const TRetireValuesTimePeriod* row = Items(i);
        QStringList fields;
        fields << DateToStr(row->Date()) << QString::number(row->Days()) << TwoDecimals(row->Age(csClient))
               << Flag(row->Alive(csClient)) << Flag(row->RetireStatus().Contains(csClient))
               << TwoDecimals(row->Age(csSpouse)) << Flag(row->Alive(csSpouse))
               << Flag(row->RetireStatus().Contains(csSpouse)) << TwoDecimals(row->TotalNeed())
               << QString::asprintf("%.10f", row->MonthlyRate());
        for (int a = 0; a < accounts.Count(); ++a)
        {
            TRetireAccount* account = accounts[a];
            Currency income;
            Currency balance;
            if (const TRetireAccountIncome* record = row->Accounts().ByAct(account))
            {
                income = row->IncomeByAccount(account, {}, {}, rittAfterTax, false);
                balance = record->Balance();
            }
            fields << TwoDecimals(income) << TwoDecimals(balance);
        }
        fields << TwoDecimals(row->GetTotalIncome({}, {}, rittAfterTax, {})) << TwoDecimals(row->Shortfall())
               << TwoDecimals(row->TotalNeed()) << TwoDecimals(row->Need(csClient)) << TwoDecimals(row->Need(csSpouse));
        text += fields.join(QLatin1Char(',')) + crlf;
    }
    return text;
}

// ----------------------------------------------------------- monthly table

void TRetireValuesMonthlyMonies::AfterCalculate()
{
    // The last row's ratio: no other row's counts.
    FPercentIncomeIgnored = 0;
    if (IsEmpty())
        return;
    const TRetireValuesTimePeriod* row = Items(Count() - 1);
    const Currency ignored = row->IgnoredIncome();
    const Currency income = row->GetTotalIncome({}, {rartTransfer}, rittAfterTax, {});
    FPercentIncomeIgnored = (ignored > Currency() && income > Currency()) ? ignored / income : 0.0;
}

Currency TRetireValuesMonthlyMonies::TotalIgnoredIncome() const
{
    Currency total;
    for (int i = 0; i < Count(); ++i)
        total += Items(i)->IgnoredIncome();
    return total;
}

void TRetireValuesMonthlyMonies::GeStartEndIndexes(int aYearBasis, int aStartYear, int aEndYear, int& aStartIdx,
                                                   int& aEndIdx) const
{
    // Worked out in 64 bits, so that no year the caller names overflows.
    const long long last = Count() - 1;
    long long start = -1;
    long long end = -1;
    if (aYearBasis == 1)
    {
        start = static_cast<long long>(aStartYear) * 12 + 1;
        end = std::min(last, static_cast<long long>(aEndYear) * 12);
    }
    else if (aYearBasis == 2 && Count() > 1)
    {
        const long long m = Items(1)->Month();
        start = aStartYear == 0 ? 1 : static_cast<long long>(aStartYear) * 12 - m + 2;
        end = std::min(last, static_cast<long long>(aEndYear) * 12 + 1 - m);
    }
    if (start > last)
    {
        start = -1;
        end = -1;
    }
    aStartIdx = static_cast<int>(std::max<long long>(start, std::numeric_limits<int>::min()));
    aEndIdx = static_cast<int>(std::max<long long>(end, std::numeric_limits<int>::min()));
}

// A record per account and period, reread for every total: two to a cache
// line.
static_assert(sizeof(void*) == 8 && sizeof(TRetireAccountIncome) == 32);
