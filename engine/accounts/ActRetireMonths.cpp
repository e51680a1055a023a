/*
 * Holds a retirement account's month-by-month projection as a date-ordered list of records, and
 * answers questions about balances, distributions and deposits by date, index or year. A record
 * keeps its common values inline and the seldom used ones (fee, distributions other than the
 * required one) in a separate block reached through the tagged word FRare. Records of a list take
 * that block from the list's FRares, while a record built on its own allocates one. A balance
 * depends on the one before it, so after an earlier month changes, RecalcBalancesFrom carries the
 * effect forward. Lookups need records ascending by date, and the index arithmetic for years also
 * needs one record per month without gaps. Account-wide totals are gathered piecewise and cached,
 * and a separate list type records transfers between accounts.
 */
#include "engine/accounts/ActRetireMonths.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/rules/CentRounding.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ActRetireMonths {
// Money rounded to whole cents, half a cent to the even cent.
inline Currency MonthRound2(long double aValue)
{
    return CentRounding::RoundToCents(aValue);
}

// Drops the time of day so that dates compare by calendar day: 45000.75 becomes 45000.
int WholeDate(TDateTime aDate)
{
    return static_cast<int>(std::trunc(aDate));
}

// Shared sets for RecalcBalancesFrom, which binds a reference to one of them instead of building a
// set on each call.
const TRetireAccountRequestTypeSet NoRequestTypes{};
const TRetireAccountRequestTypeSet RequiredOnly{rartRequired};
}   // namespace ActRetireMonths

using ActRetireMonths::MonthRound2;
using ActRetireMonths::WholeDate;

// ------------------------------------------------------------ TActRetireMonth

TActRetireMonth::TActRetireMonth(TActRetireMonths* aOwner, TDateTime aDate, double aAge, Currency aBalance,
                                 Currency aInterest, double aMonthlyRate)
    : FBalance(aBalance), FRare(NewOwnRare(aOwner)), FAge(aAge), FInterest(aInterest)
{
    SetDate(aDate);
    SetMonthlyRate(aMonthlyRate);
}

TActRetireMonth::TActRetireMonth(TActRetireMonths* aOwner, TDateTime aDate, double aAge, Currency aBalance,
                                 Currency aInterest, double aMonthlyRate, int aDays, int aIndex, Currency aRequired,
                                 double aPercentTaxable)
    : FDate(aDate), FBalance(aBalance), FRequired(aRequired), FRare(NewOwnRare(aOwner)), FDays(aDays), FIndex(aIndex),
      FAge(aAge), FMonthlyRate(aMonthlyRate), FInterest(aInterest)
{
    // Has to follow the initialisation of FRare: a share that has no code of its own is written to
    // the rare block, and the code itself goes into FRare's low bits.
    SetPercentTaxable(aPercentTaxable);
}

// The copy allocates its own rare block, so it does not depend on the storage of the list that
// aItem may belong to.
TActRetireMonth::TActRetireMonth(TActRetireMonths* aOwner, const TActRetireMonth& aItem) : FRare(NewOwnRare(aOwner))
{
    Assign(aItem);
}

// Starts without a rare block, and Assign obtains one only if aItem has rare values or a taxable
// share that needs the block. The index is left for the list to set.
TActRetireMonth::TActRetireMonth(TListed, const TActRetireMonth& aItem)
{
    Assign(aItem);
}

// Packs the block's address and the OwnsRare flag into one word, which works because alignment
// leaves the low address bits at zero. The cast to the base type comes first since the address is
// read back as a TActRetireMonthRare pointer, the same type NewRare stores.
std::uintptr_t TActRetireMonth::NewOwnRare(TActRetireMonths* aOwner)
{
    auto* rare = new TOwnRare();
    rare->Owner = aOwner;
    return reinterpret_cast<std::uintptr_t>(static_cast<TActRetireMonthRare*>(rare)) | OwnsRare;
}

TActRetireMonthRare& TActRetireMonth::NewRare()
{
    // Only a record of a list is without rare values: one made outside a
    // list has its own from the start. The taxable share's code stays.
    TActRetireMonthRare* rare = Owner()->FRares.Emplace();
    FRare = reinterpret_cast<std::uintptr_t>(rare) | (FRare & TaxableMask);
    return *rare;
}

// Shares that have a code live entirely in the low bits of FRare and need no rare block. Any other
// value goes into the block, with the code TaxableInRare saying where to look.
void TActRetireMonth::SetPercentTaxable(double aValue)
{
    const std::uintptr_t code = TaxableCode(aValue);
    if (code == TaxableInRare)
        RareForWrite().PercentTaxable = aValue;
    // FRare is read here, after RareForWrite, because that call may have just put a new block's
    // address into it. A value read earlier would lose the block.
    FRare = (FRare & ~TaxableMask) | code;
}

void TActRetireMonth::SetDate(TDateTime aDate)
{
    FDate = aDate;
}

namespace ActRetireMonths {
struct TYearMonth
{
    Word Year = 0;
    Word Month = 0;
};

// Every account of a projection has a record of the same month end, and
// the totals ask them in turn: the date decoded last is kept for the next
// record of that date.
TYearMonth YearMonthOf(TDateTime aDate)
{
    struct TDecoded
    {
        // A date no record carries, so the first call on a thread decodes instead of returning the
        // empty parts.
        TDateTime Date = -1e300;
        TYearMonth Parts;
    };
    // One cache per thread, so projections running in parallel neither need a lock nor see each
    // other's half-written entry.
    static thread_local TDecoded last;
    if (aDate != last.Date)
    {
        Word year = 0;
        Word month = 0;
        Word day = 0;
        DecodeDate(aDate, year, month, day);
        last = {aDate, {year, month}};
    }
    return last.Parts;
}
}   // namespace ActRetireMonths

Word TActRetireMonth::Year() const
{
    return ActRetireMonths::YearMonthOf(FDate).Year;
}

Word TActRetireMonth::Month() const
{
    return ActRetireMonths::YearMonthOf(FDate).Month;
}

bool TActRetireMonth::LeapYear() const
{
    return IsLeapYear(Year());
}

void TActRetireMonth::SetMonthlyRate(double aValue)
{
    FMonthlyRate = aValue;
}

// Copies the values but not FIndex or the owner, which say where this record stands rather than
// what it holds. Code that puts a copy into a list sets the index afterwards.
void TActRetireMonth::Assign(const TActRetireMonth& aItem)
{
    Changing();
    const double percentTaxable = aItem.PercentTaxable();   // aItem may be this record
    FDate = aItem.FDate;
    FDays = aItem.FDays;
    FAge = aItem.FAge;
    FMonthlyRate = aItem.FMonthlyRate;
    FRequired = aItem.FRequired;
    FBalance = aItem.FBalance;
    FInterest = aItem.FInterest;
    // The rare values are copied into this record's own; a record that has
    // some keeps them, set to aItem's (0 when aItem has none).
    if (const TActRetireMonthRare* rare = aItem.Rare())
    {
        const TActRetireMonthRare copy = *rare;   // aItem may be this record
        RareForWrite() = copy;
    }
    else if (Rare())
        RareForWrite() = TActRetireMonthRare();
    // Comes last because both branches above overwrite the whole rare block, including the slot
    // that may hold the taxable share.
    SetPercentTaxable(percentTaxable);
}

// Records a withdrawal. With a balance of 100 and a request of 150, 100 is added to the
// distributions and the balance becomes 0. Without aAdjustBalance only the distribution is
// recorded and no balance moves.
void TActRetireMonth::IncDist(TRetireAccountRequestType aRequestType, Currency aValue, bool aAdjustBalance,
                              bool aExcludeRequired)
{
    // Only what the account holds counts as distributed, but the balance
    // drops by the whole request (never below 0).
    Changing();
    // Must run before FBalance is lowered, since the amount is capped by the balance held before
    // the withdrawal.
    AddToDist(aRequestType, std::min(aValue, FBalance));
    if (!aAdjustBalance)
        return;
    FBalance = std::max(Currency(), FBalance - aValue);
    // Later balances build on this one and are recomputed. A record without a list, without an
    // index or at the end of the list has no later months to update.
    TActRetireMonths* owner = Owner();
    if (owner && FIndex >= 0 && FIndex < owner->Count() - 1)
        owner->RecalcBalancesFrom(FIndex, aExcludeRequired);
}

// Replaces the amount of one type by adding the difference: setting 300 where 200 stands adds 100.
// The balance keeps its value.
void TActRetireMonth::SetDistNoBalanceAdj(TRetireAccountRequestType aRequestType, Currency aValue)
{
    Changing();
    AddToDist(aRequestType, aValue - Dist(aRequestType));
}

// Changes this month only. DepositFundsByIdx is the way to deposit and also bring the later
// balances up to date.
void TActRetireMonth::DepositFunds(TReitreActDepositType aDepositType, Currency aValue)
{
    Changing();
    AddDeposit(aDepositType, aValue);
    FBalance += aValue;
}

void TActRetireMonth::AddDists(const std::array<Currency, RetireAccountRequestTypeCount>& aValues)
{
    Changing();
    for (int i = 0; i < RetireAccountRequestTypeCount; ++i)
        AddToDist(i, aValues[i]);
}

void TActRetireMonth::AddDeposits(const std::array<Currency, ReitreActDepositTypeCount>& aValues)
{
    for (int i = 0; i < ReitreActDepositTypeCount; ++i)
        AddDeposit(i, aValues[i]);
}

// Replaces the amounts of every request type, where aValues is indexed by type: the required
// amount has its own field and type i sits at Dist[i - 1] in the rare block.
void TActRetireMonth::SetDists(const std::array<Currency, RetireAccountRequestTypeCount>& aValues)
{
    Changing();
    FRequired = aValues[rartRequired];
    const bool anyRare =
        std::any_of(aValues.begin() + 1, aValues.end(), [](Currency aValue) { return aValue != Currency(); });
    // All-zero amounts do not justify creating a rare block, but an existing one must still be
    // overwritten, or its old amounts would survive.
    if (anyRare || Rare())
        std::copy(aValues.begin() + 1, aValues.end(), RareForWrite().Dist.begin());
}

// Adjusts this record alone, rounding to cents and stopping at 0: 50.00 changed by -80.00 gives 0,
// not -30.00. Later records are not recalculated.
void TActRetireMonth::ChangeBalance(Currency aChange)
{
    Changing();
    FBalance = RoundCurrencyToCents(FBalance + aChange);
    if (FBalance < Currency())
        FBalance = Currency();
}

// aPercent is in percent, not a fraction: 0.25 on a balance of 10,000.00 takes a fee of 25.00.
// Zero or a negative percentage leaves the record untouched.
void TActRetireMonth::AssessFee(double aPercent)
{
    if (aPercent <= 0)
        return;
    Changing();
    const Currency fee = MonthRound2(static_cast<long double>(aPercent) * FBalance.ToExtended() / 100.0L);
    // A fee of 0 on a record without rare values leaves its Fee at 0.
    if (fee != Currency() || Rare())
        RareForWrite().Fee = fee;
    FBalance -= fee;
}

// Sums the distributions of the types not in aTypes. Without a rare block the types other than the
// required one are all 0, so only FRequired can count.
Currency TActRetireMonth::DistsExcept(const TRetireAccountRequestTypeSet& aTypes) const
{
    // Currency sums are exact: the order of the additions does not matter.
    Currency total;
    if (!aTypes.Contains(rartRequired))
        total += FRequired;
    if (const TActRetireMonthRare* rare = Rare())
        for (int i = rartRequired + 1; i < RetireAccountRequestTypeCount; ++i)
            if (!aTypes.Contains(static_cast<TRetireAccountRequestType>(i)))
                total += rare->Dist[static_cast<std::size_t>(i) - 1];
    return total;
}

// ----------------------------------------------------------- TActRetireMonths

TActRetireMonths::TActRetireMonths(TRetireAccount* aAccount, const TNotifyEvent& aOnCleared)
    : FAccount(aAccount), FOnCleared(aOnCleared)
{}

TActRetireMonth* TActRetireMonths::AddMonth(double aMonthlyRate, Currency aInterest, Currency aBalance, double aAge,
                                            TDateTime aDate)
{
    // No distribution yet, and the taxable share not set (-1).
    return AppendMonth(aMonthlyRate, aInterest, aBalance, aAge, aDate, Currency(), TActRetireMonth::TaxableUnset, -1);
}

int TActRetireMonths::Add(const TActRetireMonth& aItem)
{
    // Taken before the new record is appended, while the last index still points at its
    // predecessor.
    const int previous = Count() - 1;
    TActRetireMonth* item = Emplace(TActRetireMonth::TListed{}, aItem);
    // The days are counted from the previous record, replacing what aItem carried: January 31 to
    // February 28 gives 28. The first record has no predecessor and gets 0.
    item->SetDays(previous >= 0 ? item->DateInt() - Items(previous)->DateInt() : 0);
    item->SetIndex(Count() - 1);
    return Count() - 1;
}

void TActRetireMonths::Clear()
{
    // The list made every record (TListed): none owns rare values of its own.
    ClearWithoutDestroying();
    FRares.Clear();
    // -1 can never equal a record count, whereas 0 would match the list just emptied and make
    // stale totals look current.
    FTotalsCount = -1;
    FGathered = 0;
    // Called last, so that a handler finds the list already empty and its totals reset.
    FOnCleared(this);
}

void TActRetireMonths::Assign(const TActRetireMonths& aValues)
{
    // Clear would otherwise empty the source before it is copied.
    if (&aValues == this)
        return;
    Clear();
    Reserve(aValues.Count());
    for (const TActRetireMonth* item : aValues)
    {
        // Unlike Add, this keeps the day counts of the source and sets only the index.
        Emplace(TActRetireMonth::TListed{}, *item)->SetIndex(Count() - 1);
    }
    FAccount = aValues.FAccount;
    FFirstDistDate = aValues.FFirstDistDate;
    FDistEndDate = aValues.FDistEndDate;
    FTotalDist = aValues.FTotalDist;
    FHasBalance = aValues.FHasBalance;
    FHasDists = aValues.FHasDists;
    FBalanceStartDate = aValues.FBalanceStartDate;
    FBalanceEndDate = aValues.FBalanceEndDate;
    FInitialBalance = aValues.FInitialBalance;
    // The copied totals count as current only if they were so in the source. FGathered stays 0
    // after Clear, so the next gathering starts from the first record.
    FTotalsCount = aValues.TotalsUpdated() ? Count() : -1;
}

// Binary search by whole day, ignoring the time. It needs records in ascending order and returns
// -1 when no record has that day. If several share the day, the one probed first is returned,
// which need not be the first of them.
int TActRetireMonths::IndexOfDate(TDateTime aDate) const
{
    const int key = WholeDate(aDate);
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const int value = FItems[static_cast<std::size_t>(mid)]->DateInt();
        if (value == key)
            return mid;
        if (value < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

// For callers that go on to change records from that date: an unknown date raises EListError here
// instead of passing -1 on as an index.
int TActRetireMonths::CheckedIndexOfDate(TDateTime aDate) const
{
    const int index = IndexOfDate(aDate);
    if (index < 0)
        throw EListError(
            QStringLiteral("Argument out of range: the account has no month record dated %1").arg(DateToStr(aDate)));
    return index;
}

TActRetireMonth* TActRetireMonths::ItemByDate(TDateTime aDate) const
{
    if (IsEmpty())
        return nullptr;
    // Spares the search for the newest month. This test compares the time of day as well, but a
    // mismatch there only falls through to the search by whole day.
    if (Last()->Date() == aDate)
        return Last();
    const int index = IndexOfDate(aDate);
    return index >= 0 ? Items(index) : nullptr;
}

// Both ends are included and the time of day counts, so a moment later on the last record's day is
// already out of range.
bool TActRetireMonths::DateInRange(TDateTime aDate) const
{
    return !IsEmpty() && First()->Date() <= aDate && aDate <= Last()->Date();
}

int TActRetireMonths::IndexOfYear(int aYear) const
{
    if (IsEmpty())
        return -1;
    const TActRetireMonth* first = First();
    if (aYear < first->Year())
        return -1;
    if (aYear == first->Year())
        return 0;
    // Steps from the first record to January of aYear, assuming one record per month. With a list
    // starting in March 2020, 2021 gives 12 - 3 + 1 = 10: indexes 0 to 9 are March to December. A
    // result beyond the list means the year was not reached.
    const int index = (aYear - first->Year()) * 12 - first->Month() + 1;
    return index < Count() ? index : -1;
}

// Index of the December record in the year of aIndex: index 10 in January gives 10 - 1 + 12 = 21.
// A list that stops within the year yields its last record instead.
int TActRetireMonths::IndexOfYearEnd(int aIndex) const
{
    return std::min(aIndex - Items(aIndex)->Month() + 12, Count() - 1);
}

// Brings the running totals to cover the first aEnd records, walking only those not yet included.
// With 12 gathered, GatherTo(24) visits indexes 12 to 23.
void TActRetireMonths::GatherTo(int aEnd)
{
    // Sums and first or last dates cannot be wound back to fewer records, so a smaller aEnd starts
    // again from the beginning.
    if (FGathered > aEnd)
        FGathered = 0;
    TGatheredTotals& totals = FGatheredTotals;
    if (FGathered == 0)
        totals = TGatheredTotals();
    const auto last = FItems.cbegin() + aEnd;
    for (auto at = FItems.cbegin() + FGathered; at != last; ++at)
    {
        const TActRetireMonth* item = *at;
        const Currency dist = item->TotalDist();
        if (dist > Currency())
        {
            // A negative date means none found yet, so the first match stays, while the end date
            // is overwritten by each later match.
            if (totals.FirstDistDate < 0)
                totals.FirstDistDate = item->Date();
            totals.DistEndDate = item->Date();
            totals.TotalDist += dist;
        }
        if (item->Balance() > Currency())
        {
            totals.HasBalance = true;
            if (totals.BalanceStartDate < 0)
                totals.BalanceStartDate = item->Date();
            totals.BalanceEndDate = item->Date();
        }
    }
    FGathered = aEnd;
}

void TActRetireMonths::GatherTotalsThrough(TDateTime aDate)
{
    // The records ascend by date: in the loop the last one is of the year
    // just ended; a list written ahead of the loop is cut at the date.
    int end = Count();
    // Having more records than were gathered also means the list is not empty, which makes reading
    // the last one valid.
    if (end > FGathered && LastEmplaced()->Date() > aDate)
        end = static_cast<int>(
            std::upper_bound(FItems.cbegin() + FGathered, FItems.cend(), aDate,
                             [](TDateTime aAt, const TActRetireMonth* aItem) { return aAt < aItem->Date(); }) -
            FItems.cbegin());
    // Passing a smaller end to GatherTo would discard the progress made and walk the list again.
    if (end > FGathered)
        GatherTo(end);
}

void TActRetireMonths::UpdateTotals()
{
    // The money totals are sums of whole cents and the dates the first and
    // last of the records in order, so gathering them in pieces gives what
    // one walk gives.
    GatherTo(Count());
    const TGatheredTotals& totals = FGatheredTotals;
    FFirstDistDate = totals.FirstDistDate;
    FDistEndDate = totals.DistEndDate;
    FTotalDist = totals.TotalDist;
    FHasBalance = totals.HasBalance;
    FBalanceStartDate = totals.BalanceStartDate;
    FBalanceEndDate = totals.BalanceEndDate;
    FInitialBalance = IsEmpty() ? Currency() : First()->Balance();
    // With no distribution the date is still the negative start value, so this is false.
    FHasDists = FFirstDistDate > 0;
    FTotalsCount = Count();
}

// Gathers the totals on the first read after they went out of date and answers from the field
// otherwise, which is why it is not const. HasBalance, HasDists and InitialBalance work the same
// way.
TDateTime TActRetireMonths::FirstDistDate()
{
    if (!TotalsUpdated())
        UpdateTotals();
    return FFirstDistDate;
}

bool TActRetireMonths::HasBalance()
{
    if (!TotalsUpdated())
        UpdateTotals();
    return FHasBalance;
}

bool TActRetireMonths::HasDists()
{
    if (!TotalsUpdated())
        UpdateTotals();
    return FHasDists;
}

Currency TActRetireMonths::InitialBalance()
{
    if (!TotalsUpdated())
        UpdateTotals();
    return FInitialBalance;
}

// Walks the list without touching the cached totals. It also adds negative monthly totals, which
// GatherTo passes over.
Currency TActRetireMonths::SumOfDists() const
{
    Currency total;
    for (const TActRetireMonth* item : *this)
        total += item->TotalDist();
    return total;
}

// Gives 0 outside the list's dates, the recorded balance on a day that has a record, and otherwise
// a value interpolated between the two neighbouring records.
Currency TActRetireMonths::BalanceForDate(TDateTime aDate) const
{
    if (!DateInRange(aDate))
        return Currency();
    // The withdrawal loop asks for the month it has just recorded: the last
    // record, when no other one shares its day.
    const int last = Count() - 1;
    const int key = WholeDate(aDate);
    if (LastEmplaced()->DateInt() == key && (last == 0 || FItems[static_cast<std::size_t>(last - 1)]->DateInt() < key))
        return Last()->Balance();
    const int exact = IndexOfDate(aDate);
    if (exact >= 0)
        return Items(exact)->Balance();
    // The last record dated before aDate (there is one: aDate is in range).
    int lo = 0;
    int hi = Count() - 1;
    while (lo < hi)
    {
        // Rounding up keeps the loop moving: with lo 3 and hi 4, rounding down would give mid 3
        // and lo = mid would repeat forever.
        const int mid = (lo + hi + 1) / 2;
        if (Items(mid)->Date() < aDate)
            lo = mid;
        else
            hi = mid - 1;
    }
    const TActRetireMonth* q = Items(lo);
    if (lo == Count() - 1)
        return q->Balance();
    const TActRetireMonth* r = Items(lo + 1);
    // Distributions of the later month are added back, so money leaving on that date does not
    // lower the days before it. From 1,000 to 1,100 with 200 distributed the change is 300, and
    // halfway between the dates the balance is 1,150.
    const long double change = (r->TotalDist() + r->Balance() - q->Balance()).ToExtended();
    // q is dated before aDate and r not before it, so the divisor is above 0 and the share does
    // not exceed 1.
    const long double share = (static_cast<long double>(aDate) - q->Date()) / (r->Date() - q->Date());
    return q->Balance() + MonthRound2(change * share);
}

Currency TActRetireMonths::TotalDistsForYear(int aYear) const
{
    const int start = IndexOfYear(aYear);
    if (start < 0)
        return Currency();
    Currency total;
    for (int i = start, last = IndexOfYearEnd(start); i <= last; ++i)
        total += Items(i)->TotalDist();
    return total;
}

Currency TActRetireMonths::TotalDepForYear(int aYear) const
{
    const int start = IndexOfYear(aYear);
    if (start < 0)
        return Currency();
    Currency total;
    for (int i = start, last = IndexOfYearEnd(start); i <= last; ++i)
        total += Items(i)->TotalDeposits();
    return total;
}

Currency TActRetireMonths::AvgDepForYear(int aYear) const
{
    const int start = IndexOfYear(aYear);
    if (start < 0)
        return Currency();
    // The average is over the months present, not over 12: a list starting in October with 300
    // deposited by December gives 100.
    const int records = IndexOfYearEnd(start) - start + 1;
    const Currency total = TotalDepForYear(aYear);
    if (total > Currency() && records > 1)
        return MonthRound2(total.ToExtended() / records);
    return total;
}

// A year cut short by the end of the list gives its latest balance. A year without records gives
// the first record's balance, or 0 for an empty list.
Currency TActRetireMonths::EOYBalance(int aYear) const
{
    const int start = IndexOfYear(aYear);
    if (start < 0)
        return IsEmpty() ? Currency() : First()->Balance();
    return Items(IndexOfYearEnd(start))->Balance();
}

// Walks back from the newest record and stops at the first one of another year, so the result is 0
// unless the list ends in aYear.
Currency TActRetireMonths::YTDWithdrawls(int aYear) const
{
    Currency total;
    for (int i = Count() - 1; i > 0 && Items(i)->Year() == aYear; --i)
        total += Items(i)->TotalDist();
    return total;
}

Currency TActRetireMonths::DepositedToAct(TRetireMoneyType aTimePeriodType, TDateTime aDate) const
{
    Currency total;
    switch (aTimePeriodType)
    {
    case rmtMonthly:
        if (const TActRetireMonth* item = ItemByDate(aDate))
            total = item->TotalDeposits();
        break;
    case rmtAnnualTotal:
    case rmtMonthlyAverage: {
        // Each record's own year is tested here, so this sum does not rely on the gapless months
        // that IndexOfYear needs.
        const int year = YearOf(aDate);
        for (const TActRetireMonth* item : *this)
            if (item->Year() == year)
                total += item->TotalDeposits();
        break;
    }
    case rmtRetireAverage:
        for (const TActRetireMonth* item : *this)
            total += item->TotalDeposits();
        break;
    }
    return total;
}

// Discounts the final balance back to aIndex, undoing one month's growth per step and rounding
// each to cents. With two months at a rate of 1.01, 1,020.10 becomes 1,010.00 and then 1,000.00.
// Balances in between are not checked, which EstMaxDist does.
Currency TActRetireMonths::GetMaximumWithdrawal(int aIndex) const
{
    if (IsEmpty())
        return Currency();
    Currency balance = Last()->Balance();
    if (balance > Currency())
        for (int j = Count() - 1; j > aIndex; --j)
            balance = MonthRound2(balance.ToExtended() * Items(j)->MonthlyRateInverse());
    return balance;
}

Currency TActRetireMonths::EstMaxDist(int aIndex, const TRetireAccountRequestTypeSet& aExclude) const
{
    if (IsEmpty())
        return Currency();
    // The most that can leave record aIndex: no later balance may go below
    // 0, each one seen from aIndex through the months' growth in between.
    const int last = Count() - 1;
    Currency most = Items(last)->Balance();
    for (int j = last - 1; j >= aIndex; --j)
    {
        most = MonthRound2(most.ToExtended() * Items(j + 1)->MonthlyRateInverse());
        // The tightest month sets the limit. With no growth and balances of 100, 50 and 80 from
        // aIndex on, the walk gives 80, then 50, and stays at 50.
        most = std::min(most, Items(j)->Balance());
    }
    Currency result = most;
    if (most > Currency())
    {
        // What is left after taking it, carried forward through the later
        // months' deposits and distributions.
        Currency left = Items(aIndex)->Balance() - most;
        for (int j = aIndex + 1; j <= last; ++j)
        {
            const TActRetireMonth* item = Items(j);
            const Currency dists = aExclude.IsEmpty() ? item->TotalDist() : item->DistsExcept(aExclude);
            left = MonthRound2(left.ToExtended() * item->MonthlyRate()) + item->TotalDeposits() - dists;
        }
        // A shortfall left at the end, such as one from rounding, is taken off the estimate: 50.00
        // with -0.01 left gives 49.99.
        if (left < Currency())
            result = most + left;
    }
    return result;
}

// Takes the balance of aIndex as given and rebuilds each later one from its predecessor. From
// 1,000 at a rate of 1.01, with 50 distributed and 20 deposited, interest is 10 and the balance
// 980. Balances are not held at 0 here. With aExcludeRequired, required distributions are not
// subtracted.
void TActRetireMonths::RecalcBalancesFrom(int aIndex, bool aExcludeRequired)
{
    if (aIndex >= Count() - 1)
        return;
    ChangingFrom(aIndex + 1);
    Currency balance = Items(aIndex)->Balance();
    const TRetireAccountRequestTypeSet& excluded =
        aExcludeRequired ? ActRetireMonths::RequiredOnly : ActRetireMonths::NoRequestTypes;
    for (int j = aIndex + 1; j < Count(); ++j)
    {
        TActRetireMonth* item = Items(j);
        // The rate is a growth factor, so the interest is the part above 1. A month without a rate
        // keeps its stored interest, which then does not enter the balance.
        if (item->HasMonthlyRate())
        {
            item->FInterest = MonthRound2(static_cast<long double>(item->MonthlyRate() - 1) * balance.ToExtended());
            balance += item->FInterest;
        }
        balance = balance - item->DistsExcept(excluded) + item->TotalDeposits();
        item->FBalance = balance;
    }
}

void TActRetireMonths::ChangeBalance(TDateTime aDate, bool aExcludeRequired, Currency aValue)
{
    ChangeBalanceByIdx(CheckedIndexOfDate(aDate), aExcludeRequired, aValue);
}

void TActRetireMonths::ChangeBalanceByIdx(int aStartIdx, bool aExcludeRequired, Currency /*aValue*/)
{
    RecalcBalancesFrom(aStartIdx, aExcludeRequired);
}

// An index outside the list is ignored without an error, whereas DepositFundsByDate throws for a
// date without a record.
void TActRetireMonths::DepositFundsByIdx(int aStartIdx, bool aExcludeRequired, TReitreActDepositType aDepositType,
                                         Currency aDeposit)
{
    if (aStartIdx < 0 || aStartIdx >= Count())
        return;
    // The deposit goes in first because the recalculation starts from this record's balance.
    Items(aStartIdx)->DepositFunds(aDepositType, aDeposit);
    RecalcBalancesFrom(aStartIdx, aExcludeRequired);
}

void TActRetireMonths::DepositFundsByDate(TDateTime aDate, bool aExcludeRequired, TReitreActDepositType aDepositType,
                                          Currency aDeposit)
{
    DepositFundsByIdx(CheckedIndexOfDate(aDate), aExcludeRequired, aDepositType, aDeposit);
}

// Only balances are zeroed, from the record of aDate to the end. Distributions, deposits and
// interest stay as recorded.
void TActRetireMonths::ClearBalances(TDateTime aDate)
{
    const int first = CheckedIndexOfDate(aDate);
    ChangingFrom(first);
    for (int j = first; j < Count(); ++j)
        Items(j)->FBalance = Currency();
}

// Folds the months into one record per calendar year. The target is cleared first, so it must not
// be this list. Years are found by comparing neighbouring records, so partial years at either end
// work too.
void TActRetireMonths::AnnualizeValues(TActRetireMonths& aAnnualValues) const
{
    aAnnualValues.Clear();
    int start = 0;
    while (start < Count())
    {
        int end = start;
        while (end + 1 < Count() && Items(end + 1)->Year() == Items(start)->Year())
            ++end;
        // The year's last month gives the closing values; the earlier months
        // of the year are folded in.
        TActRetireMonth* year = aAnnualValues.Emplace(TActRetireMonth::TListed{}, *Items(end));
        for (int i = start; i < end; ++i)
        {
            const TActRetireMonth* month = Items(i);
            year->FDays += month->Days();
            year->SetPercentTaxable((year->PercentTaxable() + 1) * (month->PercentTaxable() + 1) - 1);
            // Growth factors compound by multiplication: 1.01 and 1.02 give 1.0302 for the two
            // months.
            year->SetMonthlyRate(year->FMonthlyRate * month->MonthlyRate());
            year->FInterest += month->Interest();
            std::array<Currency, RetireAccountRequestTypeCount> dists;
            for (int t = 0; t < RetireAccountRequestTypeCount; ++t)
                dists[static_cast<std::size_t>(t)] = month->Dist(static_cast<TRetireAccountRequestType>(t));
            year->AddDists(dists);
            // Adding a zero fee could create a rare block for nothing.
            if (month->Fee() != Currency())
                year->RareForWrite().Fee += month->Fee();
            for (int t = 0; t < ReitreActDepositTypeCount; ++t)
                year->AddDeposit(t, month->Deposit(static_cast<TReitreActDepositType>(t)));
        }
        year->SetIndex(aAnnualValues.Count() - 1);
        start = end + 1;
    }
}

// ---------------------------------------------------------------- transfers

TRetireActTx::TRetireActTx(TDateTime aDate, bool aIsDeposit, TRetireAccount* aFromAccount, TRetireAccount* aToAccount,
                           Currency aSecondaryAmount, Currency aAmount)
    : FDate(aDate), FIsDeposit(aIsDeposit), FFromAccount(aFromAccount), FToAccount(aToAccount), FAmount(aAmount),
      FSecondaryAmount(aSecondaryAmount), FDepositAmount(aAmount)
{}

// A transfer without the account in question still gets its text, with the name left empty.
QString TRetireActTx::Description() const
{
    if (FIsDeposit)
        return QStringLiteral("Deposit to ") + (FToAccount ? FToAccount->GetName() : QString());
    return QStringLiteral("Withdrawal from ") + (FFromAccount ? FFromAccount->GetName() : QString());
}

TRetireActTx* TRetireActTxs::AddWithdrawal(TRetireAccount* aFrom, TRetireAccount* aTo, Currency aSecondaryAmount,
                                           Currency aAmount, TDateTime aDate)
{
    auto* tx = new TRetireActTx(aDate, false, aFrom, aTo, aSecondaryAmount, aAmount);
    Add(tx);
    return tx;
}

TRetireActTx* TRetireActTxs::AddDeposit(TRetireAccount* aFrom, TRetireAccount* aTo, Currency aSecondaryAmount,
                                        Currency aAmount, TDateTime aDate)
{
    auto* tx = new TRetireActTx(aDate, true, aFrom, aTo, aSecondaryAmount, aAmount);
    Add(tx);
    return tx;
}

// The constructor sets the deposit amount equal to the amount, so aUseDepositAmount makes a
// difference only for transfers whose deposit amount was changed afterwards.
Currency TRetireActTxs::TotalFor(bool aIsDeposit, bool aUseDepositAmount) const
{
    Currency total;
    for (const TRetireActTx* tx : *this)
        if (tx->IsDeposit() == aIsDeposit)
            total += aUseDepositAmount ? tx->DepositAmount() : tx->Amount();
    return total;
}

// Searches from the end, so the deposit added last for the account is returned rather than a sum.
// WithdrawnFrom, in contrast, adds up every match.
Currency TRetireActTxs::DepositTo(const TRetireAccount* aAccount) const
{
    for (int i = Count() - 1; i >= 0; --i)
    {
        const TRetireActTx* tx = Items(i);
        if (tx->IsDeposit() && tx->ToAccount() == aAccount)
            return tx->DepositAmount();
    }
    return Currency();
}

Currency TRetireActTxs::WithdrawnFrom(const TRetireAccount* aAccount) const
{
    Currency total;
    for (const TRetireActTx* tx : *this)
        if (!tx->IsDeposit() && tx->FromAccount() == aAccount)
            total += tx->Amount();
    return total;
}

void TRetireActTxs::Assign(const TRetireActTxs& aList)
{
    if (&aList == this)
        return;
    // Must not run when aList is this list, since it would empty the source. The check above
    // prevents that.
    Clear();
    AddCopies(aList);
}

void TRetireActTxs::AddCopies(const TRetireActTxs& aList)
{
    // Fixed before the loop, since a list appended to itself would otherwise grow with every step
    // and never finish. Three entries become six.
    const int count = aList.Count();   // the list may be this one
    for (int i = 0; i < count; ++i)
        Add(new TRetireActTx(*aList.Items(i)));
}

// Table of named values, each row with a getter and an optional setter. A null setter marks a
// value that cannot be written through the table, so here only PercentTaxable can be.
const TFields<TActRetireMonth>& TActRetireMonth::Fields()
{
    using F = TFieldRow<TActRetireMonth>;
    using A = TActRetireMonth;
    // Built on the first call and shared from then on, so the returned reference stays valid for
    // callers.
    static const TFields<TActRetireMonth> fields{
        F{u"Date"_s, &A::Date, nullptr},
        F{u"DateInt"_s, &A::DateInt, nullptr},
        F{u"LeapYear"_s, &A::LeapYear, nullptr},
        F{u"Year"_s, [](const A& aMonth) { return static_cast<int>(aMonth.Year()); }, nullptr},
        F{u"Month"_s, [](const A& aMonth) { return static_cast<int>(aMonth.Month()); }, nullptr},
        F{u"Days"_s, &A::Days, nullptr},
        F{u"Age"_s, &A::Age, nullptr},
        F{u"MonthlyRate"_s, &A::MonthlyRate, nullptr},
        F{u"HasMonthlyRate"_s, &A::HasMonthlyRate, nullptr},
        F{u"MonthlyRateInverse"_s, &A::MonthlyRateInverse, nullptr},
        F{u"PercentTaxable"_s, &A::PercentTaxable, &A::SetPercentTaxable},
        F{u"Balance"_s, &A::Balance, nullptr},
        F{u"TotalDist"_s, &A::TotalDist, nullptr},
        F{u"Interest"_s, &A::Interest, nullptr},
        F{u"Fee"_s, &A::Fee, nullptr},
        F{u"TotalDeposits"_s, &A::TotalDeposits, nullptr},
    };
    return fields;
}

const TFields<TActRetireMonths>& TActRetireMonths::Fields()
{
    using F = TFieldRow<TActRetireMonths>;
    using A = TActRetireMonths;
    // FirstDistDate, HasBalance and InitialBalance refresh the totals when
    // read, so they are not values of the table.
    static const TFields<TActRetireMonths> fields{
        F{u"TotalsUpdated"_s, &A::TotalsUpdated, nullptr},
        F{u"DistEndDate"_s, &A::DistEndDate, nullptr},
        F{u"TotalDist"_s, &A::TotalDist, nullptr},
        F{u"BalanceStartDate"_s, &A::BalanceStartDate, nullptr},
        F{u"BalanceEndDate"_s, &A::BalanceEndDate, nullptr},
        F{u"UsesFixedDistROR"_s, &A::UsesFixedDistROR, &A::SetUsesFixedDistROR},
    };
    return fields;
}

const TFields<TRetireUpdatedBalance>& TRetireUpdatedBalance::Fields()
{
    using F = TFieldRow<TRetireUpdatedBalance>;
    using A = TRetireUpdatedBalance;
    static const TFields<TRetireUpdatedBalance> fields{
        F{u"Date"_s, &A::Date, nullptr},
        F{u"Balance"_s, &A::Balance, nullptr},
    };
    return fields;
}

// A record per account and month: a field that opens a hole costs every
// projection of many accounts (the layout note at the fields).
static_assert(sizeof(void*) != 8 || sizeof(TActRetireMonth) <= 64);
