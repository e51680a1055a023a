#include "engine/accounts/RetireSideFund.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/CentRounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>

namespace RetireSideFund {

inline constexpr const char* kSideFundName = "Side Fund";
// What ClearLowBalances keeps: five cents or more.
inline constexpr Currency kLowBalance = Currency::FromRaw(500);

// Money to whole cents, a half cent to the even cent, from the extended
// product.
inline Currency SideFundRound2(long double aValue)
{
    return CentRounding::RoundToCents(aValue);
}

// Inline: every deposit and every search of the lists compares days, and
// a function of its own is not inlined in a position-independent build.
// The conversion truncates toward zero itself, as std::trunc would first
// (the same int for every date), without trunc's range test and round trip.
inline int SideFundWholeDay(TDateTime aDate)
{
    return static_cast<int>(aDate);
}

inline bool SameDay(TDateTime a, TDateTime b)
{
    return SideFundWholeDay(a) == SideFundWholeDay(b);
}

}   // namespace RetireSideFund

using namespace RetireSideFund;

// ---------------------------------------------------------------- deposits

TSideFundActDep::TSideFundActDep(TDateTime aDate, TRetireAccount* aAct, TRetireAccountRequestType aRequestType,
                                 Currency aDeposit)
    : FDate(aDate), FAct(aAct), FDeposit(aDeposit), FRequestType(aRequestType)
{
    KeptYearAndMonth(aDate, FYear, FMonth);
}

TSideFundActDep::TSideFundActDep(TDateTime aDate, TRetireAccount* aAct, TRetireAccountRequestType aRequestType,
                                 Currency aDeposit, const TSideFundActDep& aSameDay)
    : FDate(aDate), FYear(aSameDay.FYear), FMonth(aSameDay.FMonth), FAct(aAct), FDeposit(aDeposit),
      FRequestType(aRequestType)
{}

namespace {

// An entry taken out earlier for the caller to fill, or nullptr when there
// is none.
template <typename T>
[[gnu::always_inline]] inline std::unique_ptr<T> SideFundSpareEntry(std::vector<std::unique_ptr<T>>& aSpare)
{
    if (aSpare.empty())
        return nullptr;
    std::unique_ptr<T> entry = std::move(aSpare.back());
    aSpare.pop_back();
    return entry;
}

// Every entry of aItems into aSpare, aItems left empty. A spare is filled
// afresh before it is used again, so their order is no one's concern: the
// shorter of the two lists moves onto the longer (the current year's list
// empties every projection year, the run's every projection).
template <typename T>
void SideFundToSpares(std::vector<std::unique_ptr<T>>& aItems, std::vector<std::unique_ptr<T>>& aSpare)
{
    if (aSpare.size() < aItems.size())
        aSpare.swap(aItems);
    aSpare.insert(aSpare.end(), std::make_move_iterator(aItems.begin()), std::make_move_iterator(aItems.end()));
    aItems.clear();
}

}   // namespace

int TSideFundActDeps::Add(TSideFundActDep* aItem)
{
    FSorted = false;
    FUniqueKeys = false;
    FDayOrder = false;
    return TObjectList<TSideFundActDep>::Add(aItem);
}

// Inline: every deposit of the withdrawal loop passes here, from the
// fund's RecordDeposit.
[[gnu::always_inline]] inline TSideFundActDep* TSideFundActDeps::AddOfDay(int aDay, TDateTime aDate,
                                                                          TRetireAccount* aAct,
                                                                          TRetireAccountRequestType aRequestType,
                                                                          Currency aDeposit)
{
    if (FUniqueKeys && FDayOrder)
    {
        // GetIndexOf's search of a list in day order: from the end, to the
        // first entry of an earlier day.
        for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        {
            TSideFundActDep* dep = it->get();
            const int depDay = SideFundWholeDay(dep->Date());
            if (depDay < aDay)
                break;
            if (depDay == aDay && dep->Act() == aAct && dep->RequestType() == aRequestType)
            {
                dep->AddDeposit(aDeposit);
                return dep;
            }
        }
    }
    else if (TSideFundActDep* dep = GetIndexOf(aDate, aAct, aRequestType))
    {
        dep->AddDeposit(aDeposit);
        return dep;
    }
    // The accounts of a month deposit one after another: an entry of the
    // last entry's day takes its year and month (they follow from the day
    // alone) rather than decoding the date again.
    const TSideFundActDep* last = IsEmpty() ? nullptr : FItems.back().get();
    const int lastDay = last ? SideFundWholeDay(last->Date()) : aDay;
    Word year = 0;
    Word month = 0;
    if (last && lastDay == aDay)
    {
        year = last->FYear;
        month = last->FMonth;
    }
    else
        KeptYearAndMonth(aDate, year, month);
    std::unique_ptr<TSideFundActDep> entry = SideFundSpareEntry(FSpare);
    if (entry)
    {
        entry->FDate = aDate;
        entry->FYear = year;
        entry->FMonth = month;
        entry->FAct = aAct;
        entry->FDeposit = aDeposit;
        entry->FRequestType = aRequestType;
    }
    else
        entry.reset(new TSideFundActDep(aDate, year, month, aAct, aRequestType, aDeposit));
    FSorted = false;
    if (last && aDay < lastDay)
        FDayOrder = false;
    TSideFundActDep* dep = entry.get();
    FItems.push_back(std::move(entry));
    return dep;
}

TSideFundActDep* TSideFundActDeps::Add(TDateTime aDate, TRetireAccount* aAct, TRetireAccountRequestType aRequestType,
                                       Currency aDeposit)
{
    return AddOfDay(SideFundWholeDay(aDate), aDate, aAct, aRequestType, aDeposit);
}

void TSideFundActDeps::Insert(int aIndex, TSideFundActDep* aItem)
{
    TObjectList<TSideFundActDep>::Insert(aIndex, aItem);
    FUniqueKeys = false;
    FDayOrder = false;
}

void TSideFundActDeps::Clear()
{
    SideFundToSpares(FItems, FSpare);
    FUniqueKeys = true;
    FDayOrder = true;
}

TSideFundActDep* TSideFundActDeps::GetIndexOf(TDateTime aDate, const TRetireAccount* aAct,
                                              TRetireAccountRequestType aRequestType) const
{
    // The account and the type are compared first, the day only for the
    // few that match.
    const int day = SideFundWholeDay(aDate);
    auto firstIn = [&](auto aFirst, auto aLast) -> TSideFundActDep* {
        for (; aFirst != aLast; ++aFirst)
        {
            TSideFundActDep* dep = aFirst->get();
            if (dep->Act() == aAct && dep->RequestType() == aRequestType && SideFundWholeDay(dep->Date()) == day)
                return dep;
        }
        return nullptr;
    };
    if (!FUniqueKeys)
        return firstIn(FItems.begin(), FItems.end());
    if (!FDayOrder)
        return firstIn(FItems.rbegin(), FItems.rend());
    // In day order the entries of that day are the last ones up to it: the
    // search from the end stops at the first entry of an earlier day.
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    {
        TSideFundActDep* dep = it->get();
        const int depDay = SideFundWholeDay(dep->Date());
        if (depDay < day)
            return nullptr;
        if (depDay == day && dep->Act() == aAct && dep->RequestType() == aRequestType)
            return dep;
    }
    return nullptr;
}

Currency TSideFundActDeps::DepositByDate(TDateTime aDate) const
{
    Currency total;
    for (TSideFundActDep* dep : *this)
        if (SameDay(dep->Date(), aDate))
            total += dep->Deposit();
    return total;
}

void TSideFundActDeps::DayRange(TDateTime aDate, int& aFirst, int& aLast) const
{
    aFirst = 0;
    aLast = Count();
    if (!FDayOrder)
        return;
    const int day = SideFundWholeDay(aDate);
    const auto from =
        std::lower_bound(FItems.begin(), FItems.end(), day, [](const std::unique_ptr<TSideFundActDep>& a, int aDay) {
            return SideFundWholeDay(a->Date()) < aDay;
        });
    const auto to = std::upper_bound(from, FItems.end(), day, [](int aDay, const std::unique_ptr<TSideFundActDep>& b) {
        return aDay < SideFundWholeDay(b->Date());
    });
    aFirst = static_cast<int>(from - FItems.begin());
    aLast = static_cast<int>(to - FItems.begin());
}

void TSideFundActDeps::YearRange(int aYear, int& aFirst, int& aLast) const
{
    aFirst = 0;
    aLast = Count();
    if (!FDayOrder)
        return;
    // In day order the years never go back either.
    const auto from =
        std::lower_bound(FItems.begin(), FItems.end(), aYear,
                         [](const std::unique_ptr<TSideFundActDep>& a, int aY) { return a->Year() < aY; });
    const auto to = std::upper_bound(from, FItems.end(), aYear,
                                     [](int aY, const std::unique_ptr<TSideFundActDep>& b) { return aY < b->Year(); });
    aFirst = static_cast<int>(from - FItems.begin());
    aLast = static_cast<int>(to - FItems.begin());
}

void TSideFundActDeps::SortByDate()
{
    Sort([](const TSideFundActDep& a, const TSideFundActDep& b) {
        return SideFundWholeDay(a.Date()) < SideFundWholeDay(b.Date());
    });
    FSorted = true;
    FDayOrder = true;
}

int TSideFundCurrYearActDeposits::Add(TSideFundCurrYearActDeposit* aItem)
{
    FUniqueKeys = false;
    return AddInDayOrder(aItem);
}

int TSideFundCurrYearActDeposits::AddInDayOrder(TSideFundCurrYearActDeposit* aItem)
{
    auto earlierDay = [](const std::unique_ptr<TSideFundCurrYearActDeposit>& a,
                         const std::unique_ptr<TSideFundCurrYearActDeposit>& b) {
        return SideFundWholeDay(a->Date()) < SideFundWholeDay(b->Date());
    };
    // The deposits of a year come in date order: in a list in order the new
    // entry goes after every entry of its day or before, where sorting the
    // list with it appended would put it. Any other list is sorted whole.
    if (FDayOrder || std::is_sorted(FItems.begin(), FItems.end(), earlierDay))
    {
        const int day = SideFundWholeDay(aItem->Date());
        auto at = FItems.end();
        if (!FItems.empty() && day < SideFundWholeDay(FItems.back()->Date()))
            at = std::upper_bound(FItems.begin(), FItems.end(), day,
                                  [](int aDay, const std::unique_ptr<TSideFundCurrYearActDeposit>& b) {
                                      return aDay < SideFundWholeDay(b->Date());
                                  });
        const auto index = static_cast<int>(at - FItems.begin());
        FItems.emplace(at, aItem);
        FDayOrder = true;
        return index;
    }
    TObjectList<TSideFundCurrYearActDeposit>::Add(aItem);
    TObjectList<TSideFundCurrYearActDeposit>::Sort(
        [](const TSideFundCurrYearActDeposit& a, const TSideFundCurrYearActDeposit& b) {
            return SideFundWholeDay(a.Date()) < SideFundWholeDay(b.Date());
        });
    FDayOrder = true;
    return IndexOf(aItem);
}

// Inline: every deposit of the withdrawal loop passes here, from the
// fund's RecordDeposit.
[[gnu::always_inline]] inline TSideFundCurrYearActDeposit*
TSideFundCurrYearActDeposits::AddOfDay(int aDay, TDateTime aDate, TRetireAccount* aAct,
                                       TRetireAccountRequestType aRequestType, Currency aDeposit)
{
    // A new entry: one taken out earlier, filled afresh, when there is one.
    auto newEntry = [&]() {
        std::unique_ptr<TSideFundCurrYearActDeposit> entry = SideFundSpareEntry(FSpare);
        if (entry)
        {
            entry->FDate = aDate;
            entry->FAct = aAct;
            entry->FDepositOnDate = aDeposit;
            entry->FRequestType = aRequestType;
        }
        else
            entry = std::make_unique<TSideFundCurrYearActDeposit>(aDate, aAct, aRequestType, aDeposit);
        return entry;
    };
    if (FDayOrder && FUniqueKeys)
    {
        // The entries of the day stand together, at the end when the day
        // is the latest; at most one of them is the account's.
        auto it = FItems.end();
        while (it != FItems.begin() && SideFundWholeDay((*(it - 1))->Date()) > aDay)
            --it;
        // After the entries of the day and before: where AddInDayOrder
        // would put a new one (the list is in day order).
        const auto at = it;
        for (; it != FItems.begin(); --it)
        {
            TSideFundCurrYearActDeposit* dep = (it - 1)->get();
            if (SideFundWholeDay(dep->Date()) < aDay)
                break;
            if (dep->Act() == aAct)
            {
                dep->SetDepositOnDate(dep->DepositOnDate() + aDeposit);
                return dep;
            }
        }
        std::unique_ptr<TSideFundCurrYearActDeposit> entry = newEntry();
        TSideFundCurrYearActDeposit* dep = entry.get();
        if (at == FItems.end())
            FItems.push_back(std::move(entry));
        else
            FItems.insert(at, std::move(entry));
        return dep;
    }
    for (TSideFundCurrYearActDeposit* dep : *this)
        if (dep->Act() == aAct && SideFundWholeDay(dep->Date()) == aDay)
        {
            dep->SetDepositOnDate(dep->DepositOnDate() + aDeposit);
            return dep;
        }
    TSideFundCurrYearActDeposit* dep = newEntry().release();
    AddInDayOrder(dep);
    return dep;
}

TSideFundCurrYearActDeposit* TSideFundCurrYearActDeposits::Add(TDateTime aDate, TRetireAccount* aAct,
                                                               TRetireAccountRequestType aRequestType,
                                                               Currency aDeposit)
{
    return AddOfDay(SideFundWholeDay(aDate), aDate, aAct, aRequestType, aDeposit);
}

void TSideFundCurrYearActDeposits::Insert(int aIndex, TSideFundCurrYearActDeposit* aItem)
{
    TObjectList<TSideFundCurrYearActDeposit>::Insert(aIndex, aItem);
    FDayOrder = false;
    FUniqueKeys = false;
}

void TSideFundCurrYearActDeposits::Exchange(int a, int b)
{
    TObjectList<TSideFundCurrYearActDeposit>::Exchange(a, b);
    FDayOrder = false;
}

void TSideFundCurrYearActDeposits::Move(int aFrom, int aTo)
{
    TObjectList<TSideFundCurrYearActDeposit>::Move(aFrom, aTo);
    FDayOrder = false;
}

void TSideFundCurrYearActDeposits::Sort(
    const std::function<bool(const TSideFundCurrYearActDeposit&, const TSideFundCurrYearActDeposit&)>& aLess)
{
    TObjectList<TSideFundCurrYearActDeposit>::Sort(aLess);
    FDayOrder = false;
}

void TSideFundCurrYearActDeposits::Clear()
{
    SideFundToSpares(FItems, FSpare);
    FDayOrder = true;
    FUniqueKeys = true;
}

bool TSideFundCurrYearActDeposits::HasDepositsForDate(TDateTime aDate) const
{
    return !IsEmpty() && SideFundWholeDay(aDate) >= SideFundWholeDay(First()->Date());
}

void TSideFundCurrYearActDeposits::ClearLowBalances()
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->DepositOnDate() < kLowBalance)
        {
            FSpare.push_back(std::move(FItems[static_cast<std::size_t>(i)]));
            FItems.erase(FItems.begin() + i);
        }
}

Currency TSideFundCurrYearActDeposits::TotalDeposits() const
{
    Currency total;
    for (TSideFundCurrYearActDeposit* dep : *this)
        total += dep->DepositOnDate();
    return total;
}

TSideFundActAdjBalance* TSideFundActAdjBalances::ByAct(const TRetireAccount* aAct) const
{
    for (TSideFundActAdjBalance* item : *this)
        if (item->Act() == aAct)
            return item;
    return nullptr;
}

TSideFundActAdjBalance* TSideFundActAdjBalances::Add(TRetireAccount* aAct, Currency aBalance)
{
    if (TSideFundActAdjBalance* item = ByAct(aAct))
    {
        item->AddBalance(aBalance);
        return item;
    }
    auto* item = new TSideFundActAdjBalance(aAct, aBalance);
    Add(item);
    return item;
}

// --------------------------------------------------------------- the fund

TRetireSideFundAct::TRetireSideFundAct(TRetireActMgr* aActMgr) : TRetireAccount(aActMgr, nullptr)
{
    SetName(QString::fromLatin1(kSideFundName));
    // -1 first, so that setting 0 counts as a change and fills the factors.
    FRetireROR = -1;
    SetRetireROR(0);
}

TRetireSideFundAct::~TRetireSideFundAct() = default;

void TRetireSideFundAct::Assign(const TRetireAccount& aSource)
{
    TRetireAccount::Assign(aSource);
    if (const auto* source = dynamic_cast<const TRetireSideFundAct*>(&aSource); source && source != this)
    {
        FPendingBalance = source->FPendingBalance;
        SetRetireROR(source->FRetireROR);
    }
}

QString TRetireSideFundAct::GetActName(int aIndex)
{
    Q_UNUSED(aIndex);
    return QString::fromLatin1(kSideFundName);
}

QString TRetireSideFundAct::GetName()
{
    return QString::fromLatin1(kSideFundName);
}

void TRetireSideFundAct::SetRetireROR(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FRetireROR))
        return;
    FRetireROR = aValue;
    FillFactors();
    Changed();
}

void TRetireSideFundAct::FillFactors()
{
    // Every projection calculates the fund again; the rate seldom changes
    // between them, and the table is some seven hundred powers.
    if (FFactorsROR == FRetireROR)
        return;
    static constexpr std::array<int, 2> kDaysInYear{365, 366};
    const long double base = 1.0L + static_cast<long double>(FRetireROR) / 100.0L;
    for (int leap = 0; leap < 2; ++leap)
    {
        FDailyFactor[leap] = std::pow(base, 1.0L / kDaysInYear[leap]);
        for (int days = GrowthTableLow; days <= GrowthTableHigh; ++days)
            FGrowthTable[days - GrowthTableLow][leap] = std::pow(FDailyFactor[leap], static_cast<long double>(days));
    }
    FFactorsROR = FRetireROR;
}

long double TRetireSideFundAct::GetGrowthFactor(int aDays, bool aLeap) const
{
    const int leap = aLeap ? 1 : 0;
    if (aDays >= GrowthTableLow && aDays <= GrowthTableHigh)
        return FGrowthTable[aDays - GrowthTableLow][leap];
    return std::pow(FDailyFactor[leap], static_cast<long double>(aDays));
}

void TRetireSideFundAct::Calculate()
{
    TRetireAccount::Calculate();
    FLog.clear();
    FRunTaken = 0;
    FYearTaken = 0;
    FRunSums.clear();
    FSumsTaken = 0;
    FCurrYearDeposits.Clear();
    FDeposits.Clear();
    MonthlyValues().Clear();
    const TDateTime start = ActMgr() ? ActMgr()->EarliestRetireDate() : 0;
    SetDistStartDate(start);
    SetRetireDateAtCalc(start);
    FPendingBalance = Currency();
    CalculateDone();
    FillFactors();
}

Currency TRetireSideFundAct::RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable)
{
    aPercentTaxable = 0;
    TActRetireMonths& months = MonthlyValues();
    long double factor = 1.0L;
    Currency interest;
    Currency balance;
    if (!months.IsEmpty())
    {
        const TActRetireMonth* last = months.Last();
        if (SideFundWholeDay(last->Date()) < SideFundWholeDay(aPersonMonth.Date) && last->Balance() > Currency())
        {
            factor = GetGrowthFactor(aPersonMonth.Days, aPersonMonth.LeapYear);
            interest = SideFundRound2((factor - 1.0L) * last->Balance().ToExtended());
            balance = last->Balance() + interest;
        }
    }
    TActRetireMonth* month =
        months.AddMonth(static_cast<double>(factor), interest, balance, aPersonMonth.Age, aPersonMonth.Date);
    // Money deposited before the fund had a month enters with its first
    // month, as a deposit of that month.
    if (FPendingBalance != Currency())
    {
        month->DepositFunds(radtDeposit, FPendingBalance);
        FPendingBalance = Currency();
    }
    return Currency();
}

Currency TRetireSideFundAct::ReRequestFunds(TRetireAccountRequestType aRequestType, TDateTime aDate,
                                            Currency aRequested, double aPercentTaxable, Currency& aBalance,
                                            TRetireUpdatedBalances* aUpdatedBalances)
{
    Q_UNUSED(aPercentTaxable);
    TActRetireMonths& months = MonthlyValues();
    const int idx = months.IndexOfDate(aDate);
    if (idx < 0)
    {
        aBalance = Currency();
        return Currency();
    }
    TActRetireMonth* row = months.Items(idx);
    // Never more than the month holds, nor than the later months allow; a
    // grant is never negative. An empty month or a request of nothing
    // grants nothing whatever the later months allow.
    Currency amount = std::min(row->Balance(), aRequested);
    if (amount > Currency())
        amount = std::min(amount, months.EstMaxDist(idx, TRetireAccountRequestTypeSet()));
    if (amount <= Currency())
    {
        aBalance = row->Balance();
        return Currency();
    }
    row->IncDist(aRequestType, amount, true, false);
    aBalance = row->Balance();
    Currency prev = aBalance;
    for (int j = idx + 1; j < months.Count(); ++j)
    {
        TActRetireMonth* later = months.Items(j);
        const Currency interest =
            SideFundRound2((static_cast<long double>(later->MonthlyRate()) - 1.0L) * prev.ToExtended());
        later->SetInterest(interest);
        prev = RoundCurrencyToCents(later->TotalDeposits() + prev + interest - later->TotalDist());
        later->SetBalance(prev);
        if (aUpdatedBalances)
            aUpdatedBalances->Add(later->Date(), prev);
    }
    return amount;
}

void TRetireSideFundAct::MakeTaxTransferDeposit(TDateTime aDate, Currency aAfterTaxValue)
{
    Q_UNUSED(aDate);
    TActRetireMonths& months = MonthlyValues();
    if (months.IsEmpty())
        FPendingBalance += aAfterTaxValue;
    else
        months.Last()->DepositFunds(radtTaxTransfer, aAfterTaxValue);
}

void TRetireSideFundAct::RecordDeposit(TRetireAccount* aAct, TRetireAccountRequestType aRequestType, Currency aDeposit,
                                       TDateTime aDate)
{
    if (aDeposit <= Currency())
        return;
    // The fund first: a date the months cannot take raises before either
    // list records the deposit.
    TActRetireMonths& months = MonthlyValues();
    const int day = SideFundWholeDay(aDate);
    if (months.IsEmpty())
        FPendingBalance += aDeposit;
    else
    {
        // The withdrawal loop deposits into the month the fund has just
        // added: when the last row is of aDate's day and the row before it
        // of an earlier one, the rows (in date order) hold that day there
        // alone, and the search would find it; any other date is searched.
        const int last = months.Count() - 1;
        if (months.Items(last)->DateInt() == day && (last == 0 || months.Items(last - 1)->DateInt() < day))
            months.DepositFundsByIdx(last, false, radtDeposit, aDeposit);
        else
            months.DepositFundsByDate(aDate, false, radtDeposit, aDeposit);
    }
    FLog.push_back({aDate, aAct, aDeposit, aRequestType, day});
}

void TRetireSideFundAct::TakeRunPending() const
{
    for (; FRunTaken < FLog.size(); ++FRunTaken)
    {
        const TLoggedDeposit& dep = FLog[FRunTaken];
        FDeposits.AddOfDay(dep.Day, dep.Date, dep.Act, dep.RequestType, dep.Deposit);
    }
}

void TRetireSideFundAct::TakeCurrYearPending() const
{
    for (; FYearTaken < FLog.size(); ++FYearTaken)
    {
        const TLoggedDeposit& dep = FLog[FYearTaken];
        FCurrYearDeposits.AddOfDay(dep.Day, dep.Date, dep.Act, dep.RequestType, dep.Deposit);
    }
}

void TRetireSideFundAct::ClearCurrYearDeposits()
{
    // What waits would go into the list only to be cleared with it.
    FYearTaken = FLog.size();
    FCurrYearDeposits.Clear();
}

const TSideFundActDeps& TRetireSideFundAct::Deposits() const
{
    TakeRunPending();
    return FDeposits;
}

const TSideFundCurrYearActDeposits& TRetireSideFundAct::CurrYearDeposits() const
{
    TakeCurrYearPending();
    return FCurrYearDeposits;
}

Currency TRetireSideFundAct::WithdrawForNeed(Currency& aBalance, std::vector<int>& aUsed, Currency aNeed,
                                             TDateTime aDate)
{
    aUsed.clear();
    TakeCurrYearPending();
    TActRetireMonths& months = MonthlyValues();
    if (months.IsEmpty() || months.Last()->Balance() <= Currency())
        return Currency();
    // Without a month for the date nothing can be paid; leave the deposits
    // as they are.
    if (months.IndexOfDate(aDate) < 0)
    {
        aBalance = Currency();
        return Currency();
    }
    const Currency lastBalance = months.Last()->Balance();
    const bool leap = IsLeapYearOfDate(aDate);
    Currency total;
    for (TSideFundCurrYearActDeposit* dep : FCurrYearDeposits)
    {
        // In date order: nothing later than the request can pay it.
        if (SideFundWholeDay(aDate) < SideFundWholeDay(dep->Date()))
            break;
        // A deposit already used up passes the request on to the next one.
        if (dep->DepositOnDate() <= Currency())
            continue;
        const bool sameDay = SameDay(dep->Date(), aDate);
        long double factor = 1.0L;
        Currency grown = dep->DepositOnDate();
        if (!sameDay)
        {
            factor = GetGrowthFactor(SideFundWholeDay(aDate) - SideFundWholeDay(dep->Date()), leap);
            grown = SideFundRound2(dep->DepositOnDate().ToExtended() * factor);
        }
        const Currency take = std::min({aNeed - total, grown, lastBalance - total});
        if (take <= Currency())
            break;
        Currency used;
        if (grown <= take)
            used = dep->DepositOnDate();
        else if (sameDay)
            used = take;
        else
            used = SideFundRound2(take.ToExtended() / factor);
        dep->SetDepositOnDate(std::max(Currency(), dep->DepositOnDate() - used));
        total += take;
        if (aNeed - total < Currency::FromRaw(100))
            break;
    }
    return ReRequestFunds(rartRestrictedNeed, aDate, total, 0, aBalance, nullptr);
}

void TRetireSideFundAct::ComputeYearEndAdjBalances(TSideFundActAdjBalances& aBalances)
{
    TakeCurrYearPending();
    TActRetireMonths& months = MonthlyValues();
    if (months.IsEmpty())
        return;
    TActRetireMonth* last = months.Last();
    for (TSideFundCurrYearActDeposit* dep : FCurrYearDeposits)
    {
        const Currency c = std::min(dep->DepositOnDate(), last->Balance());
        Currency g = c;
        if (FRetireROR > 0 && SideFundWholeDay(last->Date()) > SideFundWholeDay(dep->Date()))
            g = SideFundRound2(GetGrowthFactor(last->DateInt() - SideFundWholeDay(dep->Date()), last->LeapYear()) *
                               c.ToExtended());
        // Growth never hands back more than the fund holds.
        g = std::max(Currency(), std::min(g, last->Balance()));
        last->SetBalance(last->Balance() - g);
        aBalances.Add(dep->Act(), g);
    }
    if (last->Balance() > Currency())
        last->SetBalance(Currency());
}

Currency TRetireSideFundAct::GetDepositsForAct(const TRetireAccount* aAct, TRetireMoneyType aMoneyType,
                                               const TRetireAccountRequestTypeSet& aExclude,
                                               const TRetireAccountRequestTypeSet& aInclude, TDateTime aDate) const
{
    // The request types that count, as one mask. A type beyond the sets'
    // range is in neither, so it counts only when aInclude is empty.
    const unsigned counted = PassingRequestTypes(aInclude, aExclude);
    const bool includeAll = aInclude.IsEmpty();
    const auto typeCounts = [counted, includeAll](TRetireAccountRequestType aType) {
        const auto type = static_cast<unsigned>(aType);
        return type < RetireAccountRequestTypeCount ? ((counted >> type) & 1) != 0 : includeAll;
    };
    Currency total;
    if (aMoneyType == rmtRetireAverage)
    {
        // Every deposit went into the run's entry of its account and type
        // whole, so the log's deposits add up to what the entries hold.
        // Money adds up exactly in cents, so the sums by account and type
        // give the same total as the deposits one by one.
        for (; FSumsTaken < FLog.size(); ++FSumsTaken)
        {
            const TLoggedDeposit& dep = FLog[FSumsTaken];
            // The accounts of a month deposit in turn: the pair is most
            // often one of the last met.
            auto it = FRunSums.rbegin();
            while (it != FRunSums.rend() && !(it->Act == dep.Act && it->RequestType == dep.RequestType))
                ++it;
            if (it == FRunSums.rend())
                FRunSums.push_back({dep.Act, dep.RequestType, dep.Deposit});
            else
                it->Sum += dep.Deposit;
        }
        for (const TActTypeSum& sum : FRunSums)
            if (sum.Act == aAct && typeCounts(sum.RequestType))
                total += sum.Sum;
        return total;
    }
    // A month's or a year's deposits stand together in the list (it is in
    // day order as the loop records them): only those are read, not every
    // deposit of the run, for each account and month a page shows.
    TakeRunPending();
    int first = 0;
    int last = FDeposits.Count();
    switch (aMoneyType)
    {
    case rmtMonthly: {
        FDeposits.DayRange(aDate, first, last);
        const int day = SideFundWholeDay(aDate);
        for (int i = first; i < last; ++i)
        {
            const TSideFundActDep* dep = FDeposits.Items(i);
            if (dep->Act() == aAct && SideFundWholeDay(dep->Date()) == day && typeCounts(dep->RequestType()))
                total += dep->Deposit();
        }
        break;
    }
    case rmtAnnualTotal:
    case rmtMonthlyAverage: {
        const int year = YearOf(aDate);
        FDeposits.YearRange(year, first, last);
        for (int i = first; i < last; ++i)
        {
            const TSideFundActDep* dep = FDeposits.Items(i);
            if (dep->Act() == aAct && dep->Year() == year && typeCounts(dep->RequestType()))
                total += dep->Deposit();
        }
        break;
    }
    case rmtRetireAverage:   // summed from the log above
        break;
    }
    return total;
}
