#pragma once
// The month records of an account's retirement phase, the transfer records
// between accounts and the list of balances a re-request changed.
//
// Every account keeps one TActRetireMonth per month from the first month of
// its owner's retirement: the balance at the month's end (after the month's
// distributions), the month's growth factor and interest, distributions by
// request type, deposits by kind and fees. Records are consecutive calendar
// months in ascending order, so a month's position follows from its date:
//
//     TActRetireMonths months(&account, {});
//     months.AddMonth(1.0, 0, Currency(100000), 65.0, EncodeDate(2030, 6, 30));
//     months.AddMonth(1.004, Currency(400), Currency(100400), 65.08, EncodeDate(2030, 7, 31));
//     months.IndexOfYear(2031);              // 7: January 2031
//     months.Last()->IncDist(rartUnrestrictedNeed, Currency(500), true, false);
//
// Money is Currency rounded to cents (half to even) at every step the
// comments name.
#include "core/NotifyEvents.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RecordBlocks.h"
#include "engine/accounts/RetireTypes.h"

#include <QString>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

class TActRetireMonth;
class TActRetireMonths;
class TRetireAccount;
template <class T>
class TFields;

// The values of a month record that most months leave at 0: the
// distributions other than the required one, the fee and the deposits. A
// record holds them only once one of them is set.
struct TActRetireMonthRare
{
    // By request type from rartRMDRequirements on (rartRequired is the record's own).
    std::array<Currency, RetireAccountRequestTypeCount - 1> Dist{};
    Currency Fee;
    std::array<Currency, ReitreActDepositTypeCount> Deposit{};
    // The taxable share when it is none of the usual -1 (not set), 0 and 1
    // (TActRetireMonth::PercentTaxable).
    double PercentTaxable = 0;
};

// The month records are made in blocks of their list, each block starting
// with its list: a block of 63 records and its list fill 4 KB.
using TActRetireMonthBlocks = TRecordBlocks<TActRetireMonth, 63, true>;

class TActRetireMonth
{
public:
    TActRetireMonth(TActRetireMonths* aOwner, TDateTime aDate, double aAge, Currency aBalance, Currency aInterest,
                    double aMonthlyRate);
    // A month's record as the list appends it: its Days and Index, and the
    // distribution a monthly request granted (rartRequired) with its
    // taxable share, written with the rest instead of after it.
    TActRetireMonth(TActRetireMonths* aOwner, TDateTime aDate, double aAge, Currency aBalance, Currency aInterest,
                    double aMonthlyRate, int aDays, int aIndex, Currency aRequired, double aPercentTaxable);
    // A copy of aItem belonging to aOwner.
    TActRetireMonth(TActRetireMonths* aOwner, const TActRetireMonth& aItem);
    ~TActRetireMonth()
    {
        if (FRare & OwnsRare)
            delete static_cast<const TOwnRare*>(Rare());
    }
    // A plain copy would share the rarely set values; Assign and the
    // constructor above copy them into the record's own.
    TActRetireMonth(const TActRetireMonth&) = delete;
    TActRetireMonth& operator=(const TActRetireMonth&) = delete;
    static const TFields<TActRetireMonth>& Fields();

    // Copies every value but the owner and the position.
    void Assign(const TActRetireMonth& aItem);

    // Records min(aValue, Balance) as distributed; with aAdjustBalance lowers
    // Balance by the whole aValue (not below 0) and, unless this is the last
    // record, rolls the later balances forward (RecalcBalancesFrom).
    void IncDist(TRetireAccountRequestType aRequestType, Currency aValue, bool aAdjustBalance, bool aExcludeRequired);
    void SetDistNoBalanceAdj(TRetireAccountRequestType aRequestType, Currency aValue);
    void SetBalance(Currency aValue);
    void SetInterest(Currency aValue) { FInterest = aValue; }
    void DepositFunds(TReitreActDepositType aDepositType, Currency aValue);
    void AddDists(const std::array<Currency, RetireAccountRequestTypeCount>& aValues);
    void AddDeposits(const std::array<Currency, ReitreActDepositTypeCount>& aValues);
    void SetDists(const std::array<Currency, RetireAccountRequestTypeCount>& aValues);
    // Balance := round2(Balance + aChange), 0 when that is negative.
    void ChangeBalance(Currency aChange);
    // aPercent > 0: Fee := round2(aPercent x Balance / 100), taken from Balance.
    void AssessFee(double aPercent);

    // Dist[0] + ... + Dist[6]; the guaranteed adjustment is not counted.
    // The withdrawal loops take it for every later month and the list's
    // totals for every month: on most records it is the required
    // distribution alone, read with the record's first fields.
    Currency TotalDist() const
    {
        const TActRetireMonthRare* rare = Rare();
        return rare ? FRequired + RareTotalDist(*rare) : FRequired;
    }
    Currency TotalDeposits() const
    {
        const TActRetireMonthRare* rare = Rare();
        return rare ? rare->Deposit[0] + rare->Deposit[1] : Currency();
    }
    Currency DistsExcept(const TRetireAccountRequestTypeSet& aTypes) const;

    // The list of a record it made; for a record made outside a list, the
    // list it was made for.
    TActRetireMonths* Owner() const;
    TDateTime Date() const { return FDate; }
    // The whole day of Date (a month end has no time of day; a date in
    // int range truncates as std::trunc does).
    int DateInt() const { return static_cast<int>(FDate); }
    // Year, month and leap year of Date, decoded when asked: a projection
    // writes a record per account and month and reads these of few.
    Word Year() const;
    Word Month() const;
    bool LeapYear() const;
    int Days() const { return FDays; }
    void SetDays(int aValue) { FDays = aValue; }
    double Age() const { return FAge; }
    double MonthlyRate() const { return FMonthlyRate; }
    // 1 / MonthlyRate (1 for a rate not above 0), divided when asked.
    double MonthlyRateInverse() const { return FMonthlyRate > 0 ? 1.0 / FMonthlyRate : 1.0; }
    bool HasMonthlyRate() const { return FMonthlyRate != 1.0; }
    Currency Dist(TRetireAccountRequestType aType) const
    {
        if (aType == rartRequired)
            return FRequired;
        const TActRetireMonthRare* rare = Rare();
        return rare ? rare->Dist[static_cast<std::size_t>(aType) - 1] : Currency();
    }
    Currency Balance() const { return FBalance; }
    double PercentTaxable() const
    {
        const std::uintptr_t code = FRare & TaxableMask;
        if (code == TaxableInRare)
            return Rare()->PercentTaxable;
        return code == TaxableNone ? 0.0 : code == TaxableAll ? 1.0 : -1.0;
    }
    void SetPercentTaxable(double aValue);
    Currency Fee() const
    {
        const TActRetireMonthRare* rare = Rare();
        return rare ? rare->Fee : Currency();
    }
    Currency Interest() const { return FInterest; }
    Currency Deposit(TReitreActDepositType aType) const
    {
        const TActRetireMonthRare* rare = Rare();
        return rare ? rare->Deposit[static_cast<std::size_t>(aType)] : Currency();
    }
    int Index() const { return FIndex; }
    void SetIndex(int aValue) { FIndex = aValue; }

private:
    // The list folds months into year records (AnnualizeValues).
    friend class TActRetireMonths;
    // Its blocks build the list's records (TListed) in place.
    friend TActRetireMonthBlocks;

    // The list's own records: their rarely set values are kept in the
    // list (TActRetireMonths::FRares) and go with its Clear.
    struct TListed
    {};
    // aTaxableCode is TaxableCode(aPercentTaxable).
    TActRetireMonth(TListed, TDateTime aDate, double aAge, Currency aBalance, Currency aInterest, double aMonthlyRate,
                    int aDays, int aIndex, Currency aRequired, std::uintptr_t aTaxableCode, double aPercentTaxable)
        : FDate(aDate), FBalance(aBalance), FRequired(aRequired), FRare(aTaxableCode), FDays(aDays), FIndex(aIndex),
          FAge(aAge), FMonthlyRate(aMonthlyRate), FInterest(aInterest)
    {
        if (aTaxableCode == TaxableInRare)
            RareForWrite().PercentTaxable = aPercentTaxable;
    }
    TActRetireMonth(TListed, const TActRetireMonth& aItem);

    void SetDate(TDateTime aDate);
    void SetMonthlyRate(double aValue);

    // A record made outside a list keeps its rare values on the heap
    // together with the list it was made for, and has them from the start.
    struct TOwnRare : TActRetireMonthRare
    {
        TActRetireMonths* Owner = nullptr;
    };

    // FRare: the address of the rarely set values (0 while none is set),
    // with OwnsRare when the record made them on the heap itself (a record
    // made outside a list) rather than in its list, and in the two bits
    // above it the taxable share: almost every record's is -1, 0 or 1, and
    // only another one is kept with the rare values.
    static constexpr std::uintptr_t OwnsRare = 1;
    static constexpr std::uintptr_t TaxableMask = 6;
    static constexpr std::uintptr_t TaxableUnset = 0;
    static constexpr std::uintptr_t TaxableNone = 2;
    static constexpr std::uintptr_t TaxableAll = 4;
    static constexpr std::uintptr_t TaxableInRare = 6;
    static constexpr std::uintptr_t RareAddressMask = ~(OwnsRare | TaxableMask);
    static_assert(alignof(TActRetireMonthRare) > TaxableMask);
    // The code of aValue: a usual share only for its exact bits, so that
    // -0.0 (or a NaN) reads back as it was set.
    static std::uintptr_t TaxableCode(double aValue)
    {
        const auto bits = std::bit_cast<std::uint64_t>(aValue);
        if (bits == std::bit_cast<std::uint64_t>(-1.0))
            return TaxableUnset;
        if (bits == std::bit_cast<std::uint64_t>(0.0))
            return TaxableNone;
        if (bits == std::bit_cast<std::uint64_t>(1.0))
            return TaxableAll;
        return TaxableInRare;
    }
    const TActRetireMonthRare* Rare() const
    {
        return reinterpret_cast<const TActRetireMonthRare*>(FRare & RareAddressMask);
    }
    // The rarely set values for a change, made (all 0) when there are none yet.
    TActRetireMonthRare& RareForWrite()
    {
        if (FRare & RareAddressMask)
            return *reinterpret_cast<TActRetireMonthRare*>(FRare & RareAddressMask);
        return NewRare();
    }
    TActRetireMonthRare& NewRare();
    // The FRare of a record made outside a list for aOwner.
    static std::uintptr_t NewOwnRare(TActRetireMonths* aOwner);
    // Dist[1] + ... + Dist[6] of aRare: the guaranteed adjustment is not counted.
    static Currency RareTotalDist(const TActRetireMonthRare& aRare)
    {
        static_assert(rartRequired == 0 && rartGuaranteedAdj == RetireAccountRequestTypeCount - 1);
        Currency total;
        for (std::size_t i = 0; i + 1 < aRare.Dist.size(); ++i)
            total += aRare.Dist[i];
        return total;
    }

    // Tells the list that this record's balance, distributions or date
    // change, so that totals it gathered from the record are not used.
    void Changing();

    // Adds aValue to the distribution of aType (TotalDist sums them when
    // asked). Adding 0 changes nothing, so it makes no rare values.
    void AddToDist(int aType, Currency aValue)
    {
        if (aType == rartRequired)
            FRequired += aValue;
        else if (aValue != Currency())
            RareForWrite().Dist[static_cast<std::size_t>(aType) - 1] += aValue;
    }
    void AddDeposit(int aType, Currency aValue)
    {
        if (aValue != Currency())
            RareForWrite().Deposit[static_cast<std::size_t>(aType)] += aValue;
    }

    // An account writes one record per month of its retirement and the
    // totals reread them all: the fields are laid out without holes, those
    // the totals read (date, balance, required distribution, the rare
    // values' address) together first, and what follows from another field
    // (the whole day, the calendar parts of the date, the inverse rate, the
    // total distribution, the list from the record's block) is not kept.
    // The values most months leave at 0 are apart (TActRetireMonthRare).
    // Every byte of the record is written once per account and month, and
    // with many accounts those writes, not the arithmetic, set the
    // projection's speed: the record is one cache line.
    TDateTime FDate = 0;
    Currency FBalance;
    Currency FRequired;
    std::uintptr_t FRare = 0;
    int FDays = 0;
    int FIndex = -1;
    double FAge = 0;
    double FMonthlyRate = 1;
    Currency FInterest;
};

// The records live in the list's blocks (TRecordBlocks): a pointer to one
// is good until the list is cleared. The list starts a cache line, so that
// what an append uses of it (TRecordBlocks' first fields) is one line.
class alignas(64) TActRetireMonths : public TActRetireMonthBlocks
{
public:
    // aOnCleared is called (with this list as sender) after every Clear.
    TActRetireMonths(TRetireAccount* aAccount, const TNotifyEvent& aOnCleared);
    static const TFields<TActRetireMonths>& Fields();

    // The last record; raises EListError when there is none. The list is
    // never reordered, so it is the one appended last.
    TActRetireMonth* Last() const
    {
        if (IsEmpty())
            RaiseIndex(-1);
        return LastEmplaced();
    }

    TRetireAccount* Account() const { return FAccount; }

    // Appends a record; sets its Days (since the previous record, 0 for the
    // first) and Index.
    TActRetireMonth* AddMonth(double aMonthlyRate, Currency aInterest, Currency aBalance, double aAge, TDateTime aDate);
    // AddMonth for an account's monthly request: the record also holds what
    // the request granted (its rartRequired distribution, as
    // SetDistNoBalanceAdj would set it) and its PercentTaxable. The accounts
    // write one a month each, so the record is written once, in place.
    TActRetireMonth* AddRequestedMonth(double aMonthlyRate, Currency aInterest, Currency aBalance, double aAge,
                                       TDateTime aDate, Currency aGranted, double aPercentTaxable)
    {
        // The accounts pass a constant share or one of few: its code is
        // found where the call is inlined.
        return AppendMonth(aMonthlyRate, aInterest, aBalance, aAge, aDate, aGranted,
                           TActRetireMonth::TaxableCode(aPercentTaxable), aPercentTaxable);
    }
    // Appends a copy of aItem (its values, not its owner) as AddMonth does;
    // the position of the new record.
    int Add(const TActRetireMonth& aItem);
    void Clear();
    // Clear, then copies of aValues' records and totals. UsesFixedDistROR
    // stays this list's: it follows the rate source of the owning account.
    void Assign(const TActRetireMonths& aValues);

    // Binary search by whole date; -1 when absent.
    int IndexOfDate(TDateTime aDate) const;
    TActRetireMonth* ItemByDate(TDateTime aDate) const;
    bool DateInRange(TDateTime aDate) const;
    // The index of January of aYear (0 for the first record's year); -1 when
    // aYear is earlier or past the last record.
    int IndexOfYear(int aYear) const;
    // The index of the December (or last) record of the year containing
    // record aIndex.
    int IndexOfYearEnd(int aIndex) const;

    void UpdateTotals();
    // Gathers the totals of the records dated up to aDate that UpdateTotals
    // has not gathered yet, without publishing them: the withdrawal loop
    // calls it as a year ends, while that year's records are still in
    // cache, so that the totals at the end of the projection read only the
    // records written since. A later change to a gathered record drops
    // what was gathered, and UpdateTotals walks every record again.
    void GatherTotalsThrough(TDateTime aDate);
    // Whether the totals below are those of the current records; Add and
    // Clear make them out of date.
    bool TotalsUpdated() const { return FTotalsCount == Count(); }
    TDateTime FirstDistDate();
    bool HasBalance();
    bool HasDists();
    Currency InitialBalance();
    Currency TotalDist() const { return FTotalDist; }
    TDateTime DistEndDate() const { return FDistEndDate; }
    TDateTime BalanceStartDate() const { return FBalanceStartDate; }
    TDateTime BalanceEndDate() const { return FBalanceEndDate; }
    Currency SumOfDists() const;
    bool UsesFixedDistROR() const { return FUsesFixedDistROR; }
    void SetUsesFixedDistROR(bool aValue) { FUsesFixedDistROR = aValue; }

    Currency BalanceForDate(TDateTime aDate) const;
    Currency TotalDistsForYear(int aYear) const;
    Currency TotalDepForYear(int aYear) const;
    Currency AvgDepForYear(int aYear) const;
    Currency EOYBalance(int aYear) const;
    Currency YTDWithdrawls(int aYear) const;
    Currency DepositedToAct(TRetireMoneyType aTimePeriodType, TDateTime aDate) const;
    Currency GetMaximumWithdrawal(int aIndex) const;
    Currency EstMaxDist(int aIndex, const TRetireAccountRequestTypeSet& aExclude) const;

    void RecalcBalancesFrom(int aIndex, bool aExcludeRequired);
    // aValue is not used; the balances after the date (index) are rolled
    // forward. A date without a record raises the list's range error.
    void ChangeBalance(TDateTime aDate, bool aExcludeRequired, Currency aValue);
    void ChangeBalanceByIdx(int aStartIdx, bool aExcludeRequired, Currency aValue);
    void DepositFundsByIdx(int aStartIdx, bool aExcludeRequired, TReitreActDepositType aDepositType, Currency aDeposit);
    void DepositFundsByDate(TDateTime aDate, bool aExcludeRequired, TReitreActDepositType aDepositType,
                            Currency aDeposit);
    // Balance := 0 from the record at aDate on; a date without a record
    // raises the list's range error.
    void ClearBalances(TDateTime aDate);
    // One record per calendar year into aAnnualValues (cleared first).
    void AnnualizeValues(TActRetireMonths& aAnnualValues) const;

private:
    friend class TActRetireMonth;
    // A month list is never reordered: a record's Index is its position,
    // and the gathered totals follow the positions.
    using TActRetireMonthBlocks::Move;
    using TActRetireMonthBlocks::StableSort;
    // Its records are made by the list only (TActRetireMonth::TListed), so
    // none of them holds anything of its own to free.
    using TActRetireMonthBlocks::Emplace;

    // The index of the record at aDate; raises EListError when none is.
    int CheckedIndexOfDate(TDateTime aDate) const;
    // What AddMonth and AddRequestedMonth append. A new record is the last
    // one and later than every record gathered, so it needs no Changing.
    TActRetireMonth* AppendMonth(double aMonthlyRate, Currency aInterest, Currency aBalance, double aAge,
                                 TDateTime aDate, Currency aRequired, std::uintptr_t aTaxableCode,
                                 double aPercentTaxable)
    {
        // The record makes Count pass FTotalsCount: the totals are out of
        // date without a write to the list beyond its first line.
        const int index = Count();
        // The whole days as DateInt gives them, the previous record's read
        // without the position check (it is there when index > 0).
        const int days = index > 0 ? static_cast<int>(aDate) - LastEmplaced()->DateInt() : 0;
        TActRetireMonth* item = Emplace(TActRetireMonth::TListed{}, aDate, aAge, aBalance, aInterest, aMonthlyRate,
                                        days, index, aRequired, aTaxableCode, aPercentTaxable);
        // The account's next month comes after a month of every other account.
        PrefetchNext();
        return item;
    }
    // Gathers the records from FGathered up to (not including) aEnd.
    void GatherTo(int aEnd);
    // A change to the record at aIndex (or from it on): the gathered totals
    // no longer hold when it is among the records gathered.
    void ChangingFrom(int aIndex)
    {
        if (aIndex < FGathered)
            FGathered = 0;
    }

    TRetireAccount* FAccount;
    TNotifyEvent FOnCleared;
    TDateTime FFirstDistDate = -1;
    TDateTime FDistEndDate = -1;
    Currency FTotalDist;
    bool FHasBalance = false;
    bool FHasDists = false;
    TDateTime FBalanceStartDate = -1;
    TDateTime FBalanceEndDate = -1;
    Currency FInitialBalance;
    // The Count at the last UpdateTotals, -1 when there was none since the
    // last Clear: the totals hold while no record is added. Kept as a count,
    // not a flag an append would clear, because the appends of a projection
    // touch a list's first cache line only (with many accounts, a second
    // line per append is a second miss).
    int FTotalsCount = -1;
    bool FUsesFixedDistROR = true;
    // What UpdateTotals publishes, gathered from the first FGathered
    // records in their order; kept apart from the published totals, which
    // readers take as they were at the last UpdateTotals.
    struct TGatheredTotals
    {
        TDateTime FirstDistDate = -1;
        TDateTime DistEndDate = -1;
        Currency TotalDist;
        bool HasBalance = false;
        TDateTime BalanceStartDate = -1;
        TDateTime BalanceEndDate = -1;
    };
    TGatheredTotals FGatheredTotals;
    int FGathered = 0;
    // The rarely set values of this list's records, cleared with them.
    TRecordBlocks<TActRetireMonthRare, 16> FRares;
};

inline TActRetireMonths* TActRetireMonth::Owner() const
{
    if (FRare & OwnsRare)
        return static_cast<const TOwnRare*>(Rare())->Owner;
    return static_cast<TActRetireMonths*>(TActRetireMonthBlocks::ListOf(this));
}

inline void TActRetireMonth::Changing()
{
    if (TActRetireMonths* owner = Owner())
        owner->ChangingFrom(FIndex);
}

inline void TActRetireMonth::SetBalance(Currency aValue)
{
    Changing();
    FBalance = aValue;
}

class TRetireActTx
{
public:
    TRetireActTx(TDateTime aDate, bool aIsDeposit, TRetireAccount* aFromAccount, TRetireAccount* aToAccount,
                 Currency aSecondaryAmount, Currency aAmount);

    // "Deposit to " + the receiving account's name, or "Withdrawal from " +
    // the paying account's name.
    QString Description() const;

    TDateTime Date() const { return FDate; }
    bool IsDeposit() const { return FIsDeposit; }
    TRetireAccount* FromAccount() const { return FFromAccount; }
    TRetireAccount* ToAccount() const { return FToAccount; }
    Currency Amount() const { return FAmount; }
    Currency SecondaryAmount() const { return FSecondaryAmount; }
    Currency DepositAmount() const { return FDepositAmount; }
    void SetDepositAmount(Currency aValue) { FDepositAmount = aValue; }

private:
    TDateTime FDate;
    bool FIsDeposit;
    TRetireAccount* FFromAccount;
    TRetireAccount* FToAccount;
    Currency FAmount;
    Currency FSecondaryAmount;
    Currency FDepositAmount;
};

class TRetireActTxs : public TObjectList<TRetireActTx>
{
public:
    using TObjectList<TRetireActTx>::Add;
    TRetireActTx* AddWithdrawal(TRetireAccount* aFrom, TRetireAccount* aTo, Currency aSecondaryAmount, Currency aAmount,
                                TDateTime aDate);
    TRetireActTx* AddDeposit(TRetireAccount* aFrom, TRetireAccount* aTo, Currency aSecondaryAmount, Currency aAmount,
                             TDateTime aDate);
    Currency TotalFor(bool aIsDeposit, bool aUseDepositAmount) const;
    Currency DepositTo(const TRetireAccount* aAccount) const;
    Currency WithdrawnFrom(const TRetireAccount* aAccount) const;
    void Assign(const TRetireActTxs& aList);
    void AddCopies(const TRetireActTxs& aList);
};

class TRetireUpdatedBalance
{
public:
    TRetireUpdatedBalance(TDateTime aDate, Currency aBalance) : FDate(aDate), FBalance(aBalance) {}
    static const TFields<TRetireUpdatedBalance>& Fields();
    TDateTime Date() const { return FDate; }
    Currency Balance() const { return FBalance; }

private:
    TDateTime FDate;
    Currency FBalance;
};

// Held inline: a re-request notes every later month it changed, and the
// withdrawal loop clears the list after each.
class TRetireUpdatedBalances : public TRecordBlocks<TRetireUpdatedBalance>
{
public:
    TRetireUpdatedBalance* Add(TDateTime aDate, Currency aBalance) { return Emplace(aDate, aBalance); }
};
