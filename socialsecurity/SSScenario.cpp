#include "socialsecurity/SSScenario.h"

#include "core/DateRoutines.h"
#include "core/types/Currency.h"
#include "socialsecurity/SSDescriptions.h"
#include "socialsecurity/SSRules.h"
#include "socialsecurity/SocialSecurityData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

TDateTime FirstActionDate(const TSSActions& aActions)
{
    return aActions.Count() > 0 ? aActions.Items(0)->Date() : 0;
}

// Days in month aMonth (1-12) of a year, leap or not.
int MonthLength(int aMonth, bool aLeapYear)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return aMonth == 2 && aLeapYear ? 29 : kDays[aMonth - 1];
}

// The months of a year's calculation from its first day: the month's
// fields decoded once, then counted on a month at a time (every month after
// the first begins on its first day), and the weekday of its first day
// likewise.
struct TSSMonthWalk
{
    TSSMonthWalk(TDateTime aStart, int aYear) : Cur(aStart), FYear(aYear), FLeapYear(IsLeapYear(aYear))
    {
        int day = 0;
        DecodeDate(aStart, FCurYear, Month, day);
        FMonthStartDay = static_cast<int>(std::trunc(aStart)) - (day - 1);
        FFirstWeekday = SSDayOfWeek(FMonthStartDay);
    }
    TDateTime PayDate(TSSPaymentDayOfMonth aDay) const { return CalcSSPaymentDate(aDay, FMonthStartDay, FFirstWeekday); }
    void Next()
    {
        const int monthDays = FCurYear == FYear ? MonthLength(Month, FLeapYear) : DaysInAMonth(FCurYear, Month);
        FMonthStartDay += monthDays;
        Cur = FMonthStartDay;
        // 28 to 31 days move the weekday on by 0 to 3.
        FFirstWeekday += monthDays - 28;
        if (FFirstWeekday > 7)
            FFirstWeekday -= 7;
        if (++Month > 12)
        {
            Month = 1;
            ++FCurYear;
        }
    }

    // The month's date (the walk's start in its first month).
    TDateTime Cur;
    int Month = 0;

private:
    int FYear;
    bool FLeapYear;
    int FCurYear = 0;
    int FMonthStartDay = 0;
    int FFirstWeekday = 0;
};

// The months of a year: the day each begins (and the next year's first,
// at 12) and its weekday (Sunday 1 ... Saturday 7).
struct TSSYearMonths
{
    int First[13] = {};
    int Weekday[12] = {};

    explicit TSSYearMonths(int aYear)
    {
        const bool leap = IsLeapYear(aYear);
        First[0] = static_cast<int>(EncodeDate(aYear, 1, 1));
        for (int m = 0; m < 12; ++m)
        {
            First[m + 1] = First[m] + MonthLength(m + 1, leap);
            Weekday[m] = SSDayOfWeek(First[m]);
        }
    }
    // The month (0-11) of aDate, a day of the year.
    int MonthOf(TDateTime aDate) const
    {
        int m = 0;
        while (m < 11 && First[m + 1] <= aDate)
            ++m;
        return m;
    }
    TDateTime PayDate(TSSPaymentDayOfMonth aDay, int aMonth) const
    {
        return CalcSSPaymentDate(aDay, First[aMonth], Weekday[aMonth]);
    }
};

// The table of aYear, made once per thread for the years a calculation
// meets (one far outside them is made on each call and holds until the
// thread's next call).
const TSSYearMonths& SSYearMonths(int aYear)
{
    constexpr int kFirst = 1900;
    constexpr int kYears = 300;
    thread_local std::vector<std::unique_ptr<TSSYearMonths>> kept(kYears);
    if (aYear < kFirst || aYear >= kFirst + kYears)
    {
        thread_local std::unique_ptr<TSSYearMonths> other;
        other = std::make_unique<TSSYearMonths>(aYear);
        return *other;
    }
    std::unique_ptr<TSSYearMonths>& table = kept[static_cast<std::size_t>(aYear - kFirst)];
    if (!table)
        table = std::make_unique<TSSYearMonths>(aYear);
    return *table;
}

// An income grown by the COLAs from its base year to a year, truncated to
// the dollar: the same in every scenario of a run (the published COLAs are
// compiled in; the assumed rate is part of the key), so each thread keeps
// the amounts it has figured. A slot holds the last amount hashed to it.
class TSSGrownAmounts
{
public:
    template <class TFigure>
    double Find(double aIncome, int aBase, int aYear, double aAssumedPercent, TFigure aFigure)
    {
        const std::uint64_t income = Bits(aIncome);
        const std::uint64_t percent = Bits(aAssumedPercent);
        std::uint64_t h = income * 0x9E3779B97F4A7C15ull;
        h ^= percent + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(aBase)) << 32 |
              static_cast<std::uint32_t>(aYear)) *
             0xC2B2AE3D27D4EB4Full;
        TSlot& slot = FSlots[(h ^ (h >> 29)) & (kSlots - 1)];
        if (slot.Year == aYear && slot.Income == income && slot.Percent == percent && slot.Base == aBase)
            return slot.Amount;
        const double amount = aFigure();
        slot = {income, percent, aBase, aYear, amount};
        return amount;
    }

private:
    static std::uint64_t Bits(double aValue)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &aValue, sizeof bits);
        return bits;
    }
    static constexpr std::size_t kSlots = 16384;
    // 32 bytes: a thread's table takes half a megabyte.
    struct TSlot
    {
        std::uint64_t Income = 0;
        std::uint64_t Percent = 0;
        int Base = 0;
        int Year = 0;
        double Amount = 0;
    };
    // Year 0 marks an empty slot (no calculation asks for year 0).
    std::vector<TSlot> FSlots = std::vector<TSlot>(kSlots);
};

TSSGrownAmounts& SSGrownAmounts()
{
    thread_local TSSGrownAmounts amounts;
    return amounts;
}

// What GetActionsForDate reads of a list at a date: how many actions there
// are, how many have begun and which have an amount. While it stays the
// same, so does the answer.
struct TInForceKey
{
    int Count = -1;
    int Begun = 0;
    std::uint64_t WithAmount = 0;
    // The key holds before this date (the next action to begin) while the
    // count stays: actions never move, and only a recomputation's amount
    // changes as the months go (with one listed, this is the date read).
    TDateTime Until = 0;
    bool operator==(const TInForceKey& aKey) const
    {
        return Count == aKey.Count && Begun == aKey.Begun && WithAmount == aKey.WithAmount;
    }
};

TInForceKey InForceKey(const TSSActions& aActions, TDateTime aDate)
{
    TInForceKey key;
    // A list too long for the mask never matches.
    if (aActions.Count() > 64)
        return key;
    key.Count = aActions.Count();
    key.Until = SSNoNextActionDate;
    for (int i = 0; i < key.Count; ++i)
    {
        const TSSAction* action = aActions.Items(i);
        if (action->Date() <= aDate)
            ++key.Begun;
        else
            key.Until = std::min(key.Until, action->Date());
        if (action->Income() > 0)
            key.WithAmount |= std::uint64_t(1) << i;
        const TSSActionType type = action->ActionType();
        if (type == ssaEaringIncomePIAAdj || type == ssaEarnedIncomePIASpousalAdj)
            key.Until = std::min(key.Until, aDate);
    }
    return key;
}

}   // namespace

double SSRoundToCents(double aValue)
{
    if (!std::isfinite(aValue))
        return 0;
    return static_cast<double>(RoundHalfEven(static_cast<long double>(aValue) * 100)) / 100.0;
}

double SSGrowthFactor(double aEffectiveCOLA, int aYears)
{
    // Every scenario of a run asks for the same few: kept per thread (the
    // very figures std::pow gives).
    constexpr int kKept = 150;
    thread_local double cola = std::numeric_limits<double>::quiet_NaN();
    thread_local std::vector<double> factors;
    if (aYears < 0 || aYears >= kKept)
        return std::pow(aEffectiveCOLA, aYears);
    if (aEffectiveCOLA != cola)
    {
        cola = aEffectiveCOLA;
        factors.clear();
    }
    while (static_cast<int>(factors.size()) <= aYears)
        factors.push_back(std::pow(cola, static_cast<int>(factors.size())));
    return factors[static_cast<std::size_t>(aYears)];
}

double SSGrowByCOLA(double aEffectiveCOLA, int aYears, double aIncome)
{
    if (aYears < 1)
        return aIncome;
    return SSRoundToCents(aIncome * SSGrowthFactor(aEffectiveCOLA, aYears));
}

// ------------------------------------------------------------ income kinds

TSSIncomeType& TSSIncomeTypes::Add()
{
    FItems.append(TSSIncomeType());
    return FItems.last();
}

double TSSIncomeTypes::IncomeByType(TSSActionType aIncomeType) const
{
    for (int i = static_cast<int>(FItems.size()) - 1; i >= 0; --i)
        if (FItems[i].IncomeType() == aIncomeType)
            return FItems[i].Income();
    return 0;
}

// ---------------------------------------------------------- monthly record

TSSMonthlyIncome::TSSMonthlyIncome(const TSSBasePerson* aPerson, TDateTime aDate)
{
    SetDate(aPerson, aDate);
}

TSSMonthlyIncome::TSSMonthlyIncome(TDateTime aDate) : FDate(aDate), FDateInt(static_cast<int>(std::trunc(aDate))) {}

double SSAgeAt(const TSSBasePerson* aPerson, TDateTime aDate)
{
    return aPerson && aPerson->DOB() > 0 ? Years360Between(aDate, aPerson->DOB()) : 0;
}

void TSSMonthlyIncome::SetDate(const TSSBasePerson* aPerson, TDateTime aDate)
{
    FDate = aDate;
    FDateInt = static_cast<int>(std::trunc(aDate));
    int y = 0, m = 0, d = 0;
    DecodeDate(aDate, y, m, d);
    FYear = static_cast<Word>(y);
    FMonth = static_cast<Word>(m);
    FDateFirstOfMonth = aDate - (d - 1) - (aDate - std::trunc(aDate));
    FAge = SSAgeAt(aPerson, aDate);
}

void TSSMonthlyIncome::Assign(const TSSMonthlyIncome& aItem, const TSSBasePerson* aPerson)
{
    SetDate(aPerson, aItem.FDate);
    FIncomeTypes.Assign(aItem.FIncomeTypes);
}

void TSSIncomeSummary::Add(const TSSMonthlyIncome& aRecord, double aAge)
{
    // The record's payment (TSSIncomeTypes::TotalIncome, summed in the same
    // order) and its kinds in one pass over them.
    double income = 0;
    for (const TSSIncomeType& t : aRecord.Incomes())
    {
        income += t.IncomeAdder();
        IncomeTypes.Include(t.IncomeType());
    }
    AddPayment(aRecord.Date(), income, aAge);
}

void TSSMonthlyIncomes::Restart(bool aSummaryOnly, double aTimeValueAge, double aTimeValueRate)
{
    FItems.clear();
    FSummaryOnly = aSummaryOnly;
    FSummary = TSSIncomeSummary();
    FSummary.TimeValueAge = aTimeValueAge;
    FSummary.TimeValueRate = aTimeValueRate;
}

void TSSMonthlyIncomes::Summarise()
{
    for (const TSSMonthlyIncome& r : FItems)
        FSummary.Add(r, FSummary.NeedsAge() ? SSAgeAt(FPerson1, r.Date()) : 0);
    FItems.clear();
}

void TSSMonthlyIncomes::AddRecords(const TSSIncomeTypes& aKinds, double aIncome, TDateTime aFirst, TDateTime aLast,
                                   int aCount)
{
    if (aCount <= 0)
        return;
    // Each record after the first changes the figures as AddPayment would:
    // the sums are taken one record at a time, so that they round alike.
    AddRecord(aKinds, aIncome, aFirst);
    TSSIncomeSummary& summary = FSummary;
    for (int i = 1; i < aCount; ++i)
    {
        summary.Total += aIncome;
        summary.TimeValue += aIncome;
    }
    summary.Count += aCount - 1;
    summary.EndDate = aLast;
}

TDateTime TSSMonthlyIncomes::StartDate() const
{
    if (FSummaryOnly)
        return FSummary.StartDate;
    return FItems.empty() ? 0 : FItems.front().Date();
}

double TSSMonthlyIncomes::StartAge() const
{
    if (FSummaryOnly)
        return FSummary.StartAge;
    return FItems.empty() ? 0 : FItems.front().Age();
}

TDateTime TSSMonthlyIncomes::EndDate() const
{
    if (FSummaryOnly)
        return FSummary.EndDate;
    return FItems.empty() ? 0 : FItems.back().Date();
}

int TSSMonthlyIncomes::StartYear() const
{
    if (FSummaryOnly)
        return FSummary.Count == 0 ? 0 : YearOf(FSummary.StartDate);
    return FItems.empty() ? 0 : FItems.front().Year();
}

TSSMonthlyIncome& TSSMonthlyIncomes::AddToRecord(TDateTime aDate, TSSActionType aIncomeType, double aIncome)
{
    // Records come in date order while calculating: the month's record is
    // the last one or a new one after it. (The cast truncates as
    // std::trunc, without a call.)
    const int day = static_cast<int>(aDate);
    if (FItems.empty() || FItems.back().DateInt() < day)
    {
        // A summary needs the earlier records no more (its one record is
        // written again in place by Add).
        if (FSummaryOnly)
        {
            Summarise();
            FItems.emplace_back(aDate);
        }
        else
            FItems.emplace_back(FPerson1, aDate);
        TSSMonthlyIncome& record = FItems.back();
        record.Incomes().Add(aIncomeType, aIncome);
        return record;
    }
    int i = FItems.back().DateInt() == day ? Count() - 1 : IndexOfDate(aDate);
    if (i < 0)
    {
        const TSSMonthlyIncome item(FPerson1, aDate);
        // An earlier date is inserted in place.
        auto pos = std::upper_bound(FItems.begin(), FItems.end(), item.DateInt(),
                                    [](int d, const TSSMonthlyIncome& r) { return d < r.DateInt(); });
        i = static_cast<int>(pos - FItems.begin());
        FItems.insert(pos, item);
    }
    TSSMonthlyIncome& record = FItems[static_cast<std::size_t>(i)];
    record.Incomes().Add(aIncomeType, aIncome);
    return record;
}

int TSSMonthlyIncomes::Add(const TSSMonthlyIncome& aItem)
{
    FItems.push_back(aItem);
    const int index = Count() - 1;
    SortIncomesByDate();
    return index;
}

void TSSMonthlyIncomes::EndUpdate()
{
    if (FUpdating > 0 && --FUpdating == 0)
    {
        if (FSummaryOnly)
        {
            Summarise();
            // The one record's room goes back now, on the calculating
            // thread: a grid keeps thousands of summaries, and each block
            // kept is one more for another thread to free later.
            std::vector<TSSMonthlyIncome>().swap(FItems);
        }
        SortIncomesByDate();
        UpdateTotals();
    }
}

void TSSMonthlyIncomes::SortIncomesByDate()
{
    if (FUpdating > 0)
        return;
    // A calculation writes its records in date order: nothing to do then.
    if (std::is_sorted(FItems.begin(), FItems.end(),
                       [](const TSSMonthlyIncome& a, const TSSMonthlyIncome& b) { return a.DateInt() < b.DateInt(); }))
        return;
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const TSSMonthlyIncome& a, const TSSMonthlyIncome& b) { return a.DateInt() < b.DateInt(); });
}

int TSSMonthlyIncomes::IndexOfDate(TDateTime aDate) const
{
    const int day = static_cast<int>(std::trunc(aDate));
    auto pos = std::lower_bound(FItems.begin(), FItems.end(), day,
                                [](const TSSMonthlyIncome& r, int d) { return r.DateInt() < d; });
    if (pos == FItems.end() || pos->DateInt() != day)
        return -1;
    return static_cast<int>(pos - FItems.begin());
}

int TSSMonthlyIncomes::IndexOfYearMonth(int aYear, int aMonth) const
{
    const int key = aYear * 12 + aMonth;
    auto pos = std::lower_bound(FItems.begin(), FItems.end(), key,
                                [](const TSSMonthlyIncome& r, int k) { return r.Year() * 12 + r.Month() < k; });
    if (pos == FItems.end() || pos->Year() * 12 + pos->Month() != key)
        return -1;
    return static_cast<int>(pos - FItems.begin());
}

double TSSMonthlyIncomes::IncomeByType(TDateTime aDate, TSSActionTypeSet aIncomeTypes) const
{
    const int i = IndexOfDate(aDate);
    if (i < 0)
        return 0;
    double sum = 0;
    for (const TSSIncomeType& t : Items(i).Incomes())
        if (aIncomeTypes.Contains(t.IncomeType()))
            sum += t.Income();
    return sum;
}

double TSSMonthlyIncomes::IncomeForMonth(int aYear, int aMonth) const
{
    const int i = IndexOfYearMonth(aYear, aMonth);
    return i < 0 ? 0 : Items(i).Income();
}

double TSSMonthlyIncomes::IncomeForYear(int aYear) const
{
    double sum = 0;
    for (const TSSMonthlyIncome& r : FItems)
        if (r.Year() == aYear)
            sum += r.Income();
    return sum;
}

double TSSMonthlyIncomes::AvgMonthlyIncome(int aYear) const
{
    double sum = 0;
    int count = 0;
    for (const TSSMonthlyIncome& r : FItems)
        if (r.Year() == aYear)
        {
            sum += r.Income();
            ++count;
        }
    return count == 0 ? 0 : sum / count;
}

double TSSMonthlyIncomes::TotalIncome() const
{
    if (FSummaryOnly)
        return FSummary.Total;
    double sum = 0;
    for (const TSSMonthlyIncome& r : FItems)
        sum += r.Income();
    return sum;
}

double TSSMonthlyIncomes::TotalIncomeAtDate(TDateTime aDate) const
{
    double sum = 0;
    for (const TSSMonthlyIncome& r : FItems)
        if (r.Date() <= aDate)
            sum += r.Income();
    return sum;
}

TDateTime TSSMonthlyIncomes::LastDateForYear(int aYear) const
{
    TDateTime last = 0;
    for (const TSSMonthlyIncome& r : FItems)
        if (r.Year() == aYear)
            last = r.Date();
    return last;
}

double TSSMonthlyIncomes::TotalTimeValueOfMoneyAtAge(double aAge, double aRate) const
{
    // A summary holds the present value at the age and rate it was made
    // for (TSSScenario recalculates in full for another).
    if (FSummaryOnly)
        return aAge == FSummary.TimeValueAge && aRate == FSummary.TimeValueRate ? FSummary.TimeValue : std::nan("");
    double sum = 0;
    for (const TSSMonthlyIncome& r : FItems)
        sum += r.Income() / std::pow(1 + aRate, r.Age() - aAge);
    return sum;
}

double TSSMonthlyIncomes::EarnedIncomeReduction(TDateTime aDate, TClientSpouse aPerson)
{
    const int i = IndexOfDate(aDate);
    if (i < 0)
        return 0;
    const TSSActionTypeSet kinds = aPerson == csClient
                                       ? TSSActionTypeSet{ssaFile, ssaFileSuspend, ssaSurvivor}
                                       : TSSActionTypeSet{ssaSpousal, ssaRestrictedApplication, ssaSpousalReset};
    const double sum = IncomeByType(aDate, kinds);
    if (sum > 0)
        FItems[static_cast<std::size_t>(i)].Incomes().Add(ssaEarnedIncomeFRAAdj, sum);
    return sum;
}

void TSSMonthlyIncomes::UpdateTotals()
{
    FIncomeTypes.Clear();
    for (const TSSMonthlyIncome& r : FItems)
        for (const TSSIncomeType& t : r.Incomes())
            FIncomeTypes.Include(t.IncomeType());
}

void TSSMonthlyIncomes::Assign(const TSSMonthlyIncomes& aIncomes)
{
    if (&aIncomes == this)
        return;
    BeginUpdate();
    FItems.clear();
    FSummaryOnly = aIncomes.FSummaryOnly;
    FSummary = aIncomes.FSummary;
    FItems.reserve(aIncomes.FItems.size());
    for (const TSSMonthlyIncome& r : aIncomes.FItems)
    {
        TSSMonthlyIncome copy(FPerson1, r.Date());
        copy.Assign(r, FPerson1);
        FItems.push_back(copy);
    }
    EndUpdate();
}

// --------------------------------------------------- calculation payments

void TSSScenarioIncomeTypes::ApplyCOLAToIncomes(double aCOLA)
{
    for (TSSScenarioIncomeType& t : FItems)
        t.ApplyCOLAToIncome(aCOLA);
}

double TSSScenarioIncomeTypes::IncomeByType(TSSActionTypeSet aTypes) const
{
    double sum = 0;
    for (const TSSScenarioIncomeType& t : FItems)
        if (t.Action() && aTypes.Contains(t.Action()->ActionType()))
            sum += t.Income();
    return sum;
}

bool TSSScenarioIncomeTypes::HasIncomeType(TSSActionType aType) const
{
    return std::any_of(FItems.begin(), FItems.end(), [aType](const TSSScenarioIncomeType& t) {
        return t.Action() && t.Action()->ActionType() == aType;
    });
}

// ------------------------------------------------------------ person side

TSSPersonScenario::TSSPersonScenario(TSocialSecurityData* aData, TClientSpouse aCS)
    : FData(aData), FCS(aCS), FPerson(&aData->GetPerson(aCS)),
      FMonthlyIncomes(std::in_place, FPerson), FActions(std::in_place, FPerson)
{}

TSSPersonScenario::~TSSPersonScenario() = default;

TDateTime TSSPersonScenario::IncomeStartDate() const
{
    return FMonthlyIncomes->StartDate();
}

double TSSPersonScenario::IncomeStartAge() const
{
    return FMonthlyIncomes->StartAge();
}

TDateTime TSSPersonScenario::IncomeEndDate() const
{
    return FMonthlyIncomes->EndDate();
}

void TSSPersonScenario::AddAction(TSSAction* aAction)
{
    if (!aAction)
        return;
    if (aAction->ActionType() == ssaSurvivor && FPerson->SpouseLifeExpectDate() > 0)
        aAction->SetDate(IncMonth(FPerson->SpouseLifeExpectDate() + 1, 1));
    FActions->Add(aAction);
    if (aAction->ActionType() == ssaFile)
    {
        const double early = std::trunc(FPerson->FRA() * 12 - (aAction->Years() * 12 + aAction->Months()));
        aAction->SetMonthsEarly(static_cast<int>(std::clamp(early, 0.0, 60.0)));
    }
}

void TSSPersonScenario::Assign(const TSSPersonScenario& aItem)
{
    if (&aItem == this)
        return;
    FData = aItem.FData;
    FCS = aItem.FCS;
    FPerson = aItem.FPerson;
    FMonthlyIncomes.emplace(FPerson);
    FActions.emplace(FPerson);
    AssignContent(aItem);
}

void TSSPersonScenario::AssignContent(const TSSPersonScenario& aItem)
{
    if (&aItem == this)
        return;
    FMonthlyIncomes->Assign(*aItem.FMonthlyIncomes);
    FActions->Assign(*aItem.FActions);
    FTimeValueOfMoney = aItem.FTimeValueOfMoney;
    FIsDirty = aItem.FIsDirty;
    FHasCalcErrors = aItem.FHasCalcErrors;
    FStartYear = aItem.FStartYear;
}

void TSSPersonScenario::Clear()
{
    FMonthlyIncomes->Clear();
    FIsDirty = true;
}

bool TSSPersonScenario::HasErrors() const
{
    const TDateTime now = Now();
    for (const TSSAction* a : *FActions)
    {
        const bool survivor = a->ActionType() == ssaSurvivor;
        if (!survivor && a->Date() > FPerson->LifeExpectDate())
            return true;
        if (a->Date() < now)
            return true;
        if (!survivor && a->Years() < 62)
            return true;
    }
    return false;
}

// ------------------------------------------------------- working persons

namespace ssCalcPersonCopies {

std::unique_ptr<TSSPerson> MakePerson(TClientSpouse aCS)
{
    if (aCS == csClient)
        return std::make_unique<TSSClient>();
    return std::make_unique<TSSPerson>(csSpouse);
}

// The calculating thread's working copies of the client and the spouse,
// and their in-force lists.
struct TThreadCopies
{
    std::unique_ptr<TSSPerson> Persons[2];
    bool Busy[2] = {false, false};
    std::unique_ptr<TSSActions> InForce[2];
    bool InForceBusy[2] = {false, false};
};

TThreadCopies& ThreadCopies()
{
    thread_local TThreadCopies copies;
    return copies;
}

int SideIndex(TClientSpouse aCS)
{
    return aCS == csClient ? 0 : 1;
}

}   // namespace ssCalcPersonCopies

TSSCalcPerson::TSSCalcPerson(TClientSpouse aCS) : FCS(aCS) {}

TSSCalcPerson::~TSSCalcPerson()
{
    auto& copies = ssCalcPersonCopies::ThreadCopies();
    const int side = ssCalcPersonCopies::SideIndex(FCS);
    if (FBorrowed)
        copies.Busy[side] = false;
    if (FBorrowedInForce)
    {
        // A view: the scenario's actions stay where they are.
        FInForce->Clear();
        copies.InForceBusy[side] = false;
    }
}

TSSPerson& TSSCalcPerson::Blank()
{
    if (!FOwned)
        FOwned = ssCalcPersonCopies::MakePerson(FCS);
    FData = FOwned.get();
    return *FData;
}

void TSSCalcPerson::Refigure()
{
    const TSSActions& actions = FScenario->Actions();
    if (actions.Count() == FCount)
        return;
    FCount = actions.Count();
    FErrors = FScenario->HasErrors();
    FRecomputation = std::any_of(actions.begin(), actions.end(), [](const TSSAction* a) {
        return a->ActionType() == ssaEaringIncomePIAAdj || a->ActionType() == ssaEarnedIncomePIASpousalAdj;
    });
}

TSSActions& TSSCalcPerson::FirstInForce()
{
    // The thread's list, as a fresh one (a grid calculates thousands of
    // scenarios in a row), unless another calculation holds it.
    auto& copies = ssCalcPersonCopies::ThreadCopies();
    const int side = ssCalcPersonCopies::SideIndex(FCS);
    if (copies.InForceBusy[side])
    {
        FOwnedInForce = std::make_unique<TSSActions>(FScenario->Person(), false);
        FInForce = FOwnedInForce.get();
        return *FInForce;
    }
    if (!copies.InForce[side])
        copies.InForce[side] = std::make_unique<TSSActions>(nullptr, false);
    copies.InForceBusy[side] = true;
    FBorrowedInForce = true;
    FInForce = copies.InForce[side].get();
    FInForce->Clear();
    FInForce->SetPerson(FScenario->Person());
    return *FInForce;
}

double TSSCalcPerson::AmountWithCOLAs(double aIncome, int aBase, int aYear, double aAssumedPercent)
{
    for (TCOLAGrowth& g : FCOLAGrowth)
        if (g.Income == aIncome && g.Base == aBase)
        {
            g.Amount = aYear >= g.Year ? SSAmountWithCOLAsOn(g.Amount, g.Year, aBase, aYear, aAssumedPercent)
                                       : SSAmountWithCOLAs(aIncome, aBase, aYear, aAssumedPercent);
            g.Year = aYear;
            return g.Amount;
        }
    const double amount = SSAmountWithCOLAs(aIncome, aBase, aYear, aAssumedPercent);
    // A recomputation changes its amount month by month: the list stays short.
    if (FCOLAGrowth.size() >= 8)
        FCOLAGrowth.clear();
    FCOLAGrowth.append({aIncome, aBase, aYear, amount});
    return amount;
}

void TSSCalcPerson::AssignData(const TSSPerson& aPerson)
{
    // Assign sets every field a calculation changes, so a copy used before
    // calculates as a fresh one would.
    if (!FData)
    {
        auto& copies = ssCalcPersonCopies::ThreadCopies();
        const int side = ssCalcPersonCopies::SideIndex(FCS);
        if (!copies.Busy[side])
        {
            if (!copies.Persons[side])
                copies.Persons[side] = ssCalcPersonCopies::MakePerson(FCS);
            copies.Busy[side] = true;
            FBorrowed = true;
            FData = copies.Persons[side].get();
        }
        else
            Blank();
    }
    auto* client = dynamic_cast<TSSClient*>(FData);
    const auto* source = dynamic_cast<const TSSClient*>(&aPerson);
    if (client && source)
        client->Assign(*source);
    else
        FData->Assign(aPerson);
}

// --------------------------------------------------------------- scenario

TSSScenario::TSSScenario(TSocialSecurityData* aData, TDateTime aOrigClientDate, TDateTime aOrigSpouseDate)
    : FClient(std::in_place, aData, csClient), FSpouse(std::in_place, aData, csSpouse), FOrigClientDate(aOrigClientDate),
      FOrigSpouseDate(aOrigSpouseDate), FCurrYear(static_cast<Word>(YearOf(Date()))), FData(aData)
{}

TSSScenario::~TSSScenario() = default;

void TSSScenario::SetTimeValueRate(double aValue)
{
    if (aValue == FTimeValueRate)
        return;
    FTimeValueRate = aValue;
    FCalcTimeValue = true;
}

void TSSScenario::Clear()
{
    FClient->Clear();
    FSpouse->Clear();
    FID = -1;
    FTimeValueRate = 0;
    FTagName.clear();
    FIsDirty1 = true;
}

void TSSScenario::Assign(const TSSScenario& aScenario)
{
    if (&aScenario == this)
        return;
    if (FData != aScenario.FData)
        FData->Assign(*aScenario.FData);
    FID = aScenario.FID;
    // The sides stay on this scenario's own data (now a copy of the
    // source's), so that they never refer to a data object that may go
    // before them.
    FClient->AssignContent(*aScenario.FClient);
    FSpouse->AssignContent(*aScenario.FSpouse);
    FTimeValueRate = aScenario.FTimeValueRate;
    FCalcTimeValue = aScenario.FCalcTimeValue;
    FTimeValueOfMoney = aScenario.FTimeValueOfMoney;
    FTagName = aScenario.FTagName;
    FOrigClientDate = aScenario.FOrigClientDate;
    FOrigSpouseDate = aScenario.FOrigSpouseDate;
    // A copy is kept for its months: one of a summary is calculated anew.
    FSummaryOnly = false;
    FIsDirty1 = aScenario.FIsDirty1 || aScenario.FSummaryOnly;
    FQuickSelectIds.append(aScenario.FQuickSelectIds);
}

bool TSSScenario::HasSpouse() const
{
    return FData->IncludeSpouse();
}

bool TSSScenario::HasErrors() const
{
    return FClient->HasErrors() || (HasSpouse() && FSpouse->HasErrors());
}

bool TSSScenario::HasCalcErrors() const
{
    return FClient->HasCalcErrors() || (HasSpouse() && FSpouse->HasCalcErrors());
}

double TSSScenario::LifetimeIncome() const
{
    return FClient->Incomes().TotalIncome() + (HasSpouse() ? FSpouse->Incomes().TotalIncome() : 0);
}

double TSSScenario::AvgMonthlyIncome(int aYear) const
{
    return FClient->Incomes().AvgMonthlyIncome(aYear) + (HasSpouse() ? FSpouse->Incomes().AvgMonthlyIncome(aYear) : 0);
}

double TSSScenario::IncomeForYear(int aYear) const
{
    return FClient->Incomes().IncomeForYear(aYear) + (HasSpouse() ? FSpouse->Incomes().IncomeForYear(aYear) : 0);
}

double TSSScenario::IncomeForMonth(int aYear, int aMonth) const
{
    return FClient->Incomes().IncomeForMonth(aYear, aMonth) +
           (HasSpouse() ? FSpouse->Incomes().IncomeForMonth(aYear, aMonth) : 0);
}

TDateTime TSSScenario::LastDateOfYear(int aYear) const
{
    const TDateTime c = FClient->Incomes().LastDateForYear(aYear);
    return HasSpouse() ? std::max(c, FSpouse->Incomes().LastDateForYear(aYear)) : c;
}

TDateTime TSSScenario::IncomeStartDate() const
{
    const TDateTime c = FClient->IncomeStartDate();
    if (HasSpouse() && FSpouse->IncomeStartDate() > 0)
        return std::min(c, FSpouse->IncomeStartDate());
    return c;
}

TDateTime TSSScenario::IncomeEndDate() const
{
    const TDateTime c = FClient->IncomeEndDate();
    return HasSpouse() ? std::max(c, FSpouse->IncomeEndDate()) : c;
}

TDateTime TSSScenario::StartDate() const
{
    TDateTime start = 0;
    for (const TSSPersonScenario* side : {&*FClient, HasSpouse() ? &*FSpouse : nullptr})
        if (side && side->Incomes().RecordCount() > 0 && (start == 0 || side->IncomeStartDate() < start))
            start = side->IncomeStartDate();
    return start;
}

TDateTime TSSScenario::StartMonthYear() const
{
    const TDateTime start = StartDate();
    return start == 0 ? 0 : FirstDayOfMonthDate(start);
}

int TSSScenario::StartYear() const
{
    const TDateTime start = StartDate();
    return start == 0 ? 0 : YearOf(start);
}

TDateTime TSSScenario::EndDate() const
{
    TDateTime end = 0;
    for (const TSSPersonScenario* side : {&*FClient, HasSpouse() ? &*FSpouse : nullptr})
        if (side && side->Incomes().RecordCount() > 0)
            end = std::max(end, side->IncomeEndDate());
    return end;
}

int TSSScenario::EndYear() const
{
    const TDateTime end = EndDate();
    return end == 0 ? 0 : YearOf(end);
}

double TSSScenario::TimeValueOfMoney()
{
    if (FCalcTimeValue)
    {
        const double clientAge = Years360Between(Now(), FData->Client().DOB());
        const double spouseAge = HasSpouse() ? Years360Between(Now(), FData->Spouse().DOB()) : 0;
        // A summary made for another rate or day: the months again.
        const auto fits = [this](const TSSPersonScenario& aSide, double aAge) {
            const TSSIncomeSummary& summary = aSide.Incomes().Summary();
            return summary.TimeValueAge == aAge && summary.TimeValueRate == FTimeValueRate;
        };
        if (FSummaryOnly && !(fits(*FClient, clientAge) && (!HasSpouse() || fits(*FSpouse, spouseAge))))
            CalculateRecords();
        FClient->SetTimeValueOfMoney(FClient->Incomes().TotalTimeValueOfMoneyAtAge(clientAge, FTimeValueRate));
        double total = FClient->TimeValueOfMoney();
        if (HasSpouse())
        {
            FSpouse->SetTimeValueOfMoney(FSpouse->Incomes().TotalTimeValueOfMoneyAtAge(spouseAge, FTimeValueRate));
            total += FSpouse->TimeValueOfMoney();
        }
        FTimeValueOfMoney = total;
        FCalcTimeValue = false;
    }
    return FTimeValueOfMoney;
}

void TSSScenario::SetSummaryOnly(bool aValue)
{
    if (aValue == FSummaryOnly)
        return;
    FSummaryOnly = aValue;
    FIsDirty1 = true;
}

void TSSScenario::CalculateRecords()
{
    if (!FSummaryOnly && !FIsDirty1)
        return;
    // What a calculation resets and the adviser set: kept.
    const double rate = FTimeValueRate;
    const QString tagName = FTagName;
    FSummaryOnly = false;
    FIsDirty1 = true;
    Calculate();
    FTimeValueRate = rate;
    FTagName = tagName;
    FCalcTimeValue = true;
}

double SSTimeValueRate(const TSocialSecurityData& aData)
{
    switch (aData.CalcAnalysis())
    {
    case sscaNone: return 0;
    case sscaTimeValueMoney: return aData.RetireCOLA() * 0.01;
    case sscaLumpSumInvestment: return aData.RetireROR() * 0.01;
    }
    return 0;
}

QString TSSScenario::Category() const
{
    auto has = [this](TSSActionType aType) {
        return FClient->Actions().HasAction(aType) || (HasSpouse() && FSpouse->Actions().HasAction(aType));
    };
    const bool suspend = has(ssaFileSuspend);
    const bool restricted = has(ssaRestrictedApplication);
    if (suspend && restricted)
        return u"File & Suspend, Restricted"_s;
    if (suspend)
        return u"File & Suspend"_s;
    if (restricted)
        return u"Restricted Application"_s;
    return u"Traditional"_s;
}

QString TSSScenario::WrappedTagName() const
{
    QString name = FTagName;
    if (name.left(8).compare(u"Scenario"_s, Qt::CaseInsensitive) != 0)
    {
        const qsizetype comma = name.indexOf(u',');
        if (comma >= 0)
            name = name.left(comma + 1) + u'\r' + name.mid(comma + 2);
        else if (const qsizetype blank = name.lastIndexOf(u' '); blank >= 0)
            name = name.left(blank) + u'\r' + name.mid(blank + 1);
        name.remove(u" Start "_s);
        name.remove(u" Start"_s);
        name.remove(u"Start "_s);
    }
    if (const qsizetype semi = name.indexOf(u"; "_s); semi >= 0)
        name = name.left(semi) + u'\r' + name.mid(semi + 2);
    return name;
}

QString TSSScenario::GetDescription(TSSDescriptionType aType) const
{
    return SSDescription(aType, FClient->Actions(), FData->Client().FirstName(),
                         HasSpouse() ? &FSpouse->Actions() : nullptr, FData->Spouse().FirstName());
}

double TSSScenario::GrowByCOLA(int aYears, double aIncome) const
{
    return SSGrowByCOLA(FData->EffectiveCOLA(), aYears, aIncome);
}

// ------------------------------------------------------------ calculation

// What one year's month loop keeps per person.
struct TSSScenario::TYearState
{
    struct TPerson
    {
        TSSCalcPerson* Calc = nullptr;
        bool TakesPart = false;
        bool CanStart = false;
        bool PensionGPO = false;
        TSSActions* InForce = nullptr;
        // The list as InForce was last read from it (see InForceKey).
        TInForceKey InForceRead;
        // InForce was kept from the year before, not read at the year's
        // first month (TSSCalcPerson::FInForceUntil).
        bool InForceKept = false;
        TSSScenarioIncomeTypes Kinds;
        // Kinds is what the actions in force give in every month until the
        // list is read again, unless a recomputation (figured monthly) is
        // among them.
        bool KindsKept = false;
        TDateTime NextActionDate = SSNoNextActionDate;
        TDateTime PayDate = 0;
        // An action's amount grown for the year, kept while its income stays
        // (the rounding costs more than the month's other steps).
        struct TGrown
        {
            const TSSAction* Action;
            double Income;
            double Amount;
        };
        QVarLengthArray<TGrown, 4> Grown;
    };
    TPerson Persons[2];
    int Year = 0;
};

void TSSScenario::Calculate()
{
    if (!FIsDirty1)
        return;
    const bool spouseIn = HasSpouse();
    const TSSActions& clientActions = FClient->Actions();
    const TSSActions& spouseActions = FSpouse->Actions();
    TDateTime start = 0;
    int lastYear = 0;
    if (!spouseIn || spouseActions.Count() == 0)
    {
        if (clientActions.Count() == 0)
            start = Date();
        else
        {
            start = FirstActionDate(clientActions);
            lastYear = FData->Client().LifeExpectYear();
        }
    }
    else
    {
        // A spouse who claims while the client does not: the spouse's first
        // claim opens the window.
        start = clientActions.Count() == 0 ? FirstActionDate(spouseActions)
                                           : std::min(FirstActionDate(clientActions), FirstActionDate(spouseActions));
        lastYear = std::max(FData->Client().LifeExpectYear(), FData->Spouse().LifeExpectYear());
    }
    start = std::max(start, Date());

    const int id = FID;
    Clear();
    FID = id;

    TSScalcPersons persons;
    const TClientSpouse sides[2] = {csClient, csSpouse};
    // A summary is discounted for the analysis of the data, from today.
    const double timeValueRate = FSummaryOnly ? SSTimeValueRate(*FData) : 0;
    const TDateTime today = Now();
    for (TClientSpouse cs : sides)
    {
        TSSCalcPerson& p = persons.Items(cs);
        TSSPersonScenario& side = GetPerson(cs);
        p.FScenario = &side;
        side.Incomes().Restart(FSummaryOnly, FSummaryOnly ? Years360Between(today, FData->GetPerson(cs).DOB()) : 0,
                               timeValueRate);
        side.Actions().ResetEarnedIncomeAdj();
        side.Actions().ResetEarnedIncomeSpousalAdj();
        p.FActive = cs == csClient || spouseIn;
        if (!p.FActive)
            continue;
        p.AssignData(FData->GetPerson(cs));
        // A stored filing has its first amount only: its later ones (the
        // credits of its year, the recomputations) are figured again.
        for (TSSAction* action : side.Actions())
            if (action->ActionType() == ssaFile && !action->StepsSet() && p.Data().HasCalculatedBenefit())
            {
                double first = 0;
                int months = 0;
                std::vector<TSSIncomeStep> steps;
                p.Data().OwnBenefitSchedule(action->Date(), first, steps, months);
                action->SetSteps(std::move(steps));
            }
        side.Incomes().BeginUpdate();
        if (!FSummaryOnly)
            side.Incomes().Reserve((std::max(lastYear, YearOf(start)) - YearOf(start) + 1) * 13);
        p.Data().StartBenefitsAt(start);
        p.FCOLABaseYear = p.Data().BenefitMethod() == ssbmHistoricalIncome ? 0 : YearOf(today);
    }

    const bool errors = FClient->HasErrors() || (spouseIn && FSpouse->HasErrors());
    if (!errors)
    {
        // Each year's first day, walked on by the length of the year.
        const int firstYear = YearOf(start);
        TDateTime jan1 = EncodeDate(firstYear, 1, 1);
        for (int year = firstYear; year <= lastYear; ++year)
        {
            const TDateTime nextJan1 = jan1 + (IsLeapYear(year) ? 366 : 365);
            const TDateTime yearStart = year == firstYear ? start : jan1;
            for (TClientSpouse cs : sides)
            {
                TSSCalcPerson& p = persons.Items(cs);
                if (!p.FActive)
                    continue;
                const TSSPerson& d = p.Data();
                if (year < d.LifeExpectYear())
                    p.FEndDate = nextJan1 - 1;
                else if (year == d.LifeExpectYear())
                    p.FEndDate = d.LifeExpectDate();
                else
                    p.FEndDate = -1;
                p.FStartDate = p.FEndDate > 0 ? yearStart : -1;
                p.FEarningsTestReduce =
                    p.FEndDate <= -1 || !d.EarningsTestActive() ? 0 : d.EarningsTestReductionForYear(year).ToDouble();
            }
            CalculateYear(persons, year);
            jan1 = nextJan1;
        }
        FCalcTimeValue = true;
    }

    for (TClientSpouse cs : sides)
        if (persons.Items(cs).FActive)
            GetPerson(cs).Incomes().EndUpdate();
    FIsDirty1 = false;
}

int TSSScenario::COLABaseYear(TSScalcPersons& aPersons, TClientSpouse aCS, const TSSAction& aAction) const
{
    TSSCalcPerson& self = aPersons.Items(aCS);
    TSSCalcPerson& other = aPersons.Items(aCS == csClient ? csSpouse : csClient);
    const auto baseYear = [](TSSCalcPerson& aPerson) {
        return aPerson.FCOLABaseYear > 0 ? aPerson.FCOLABaseYear : aPerson.Data().COLABaseYear();
    };
    switch (aAction.ActionType())
    {
    case ssaFile:
    case ssaFileSuspend:
    case ssaEaringIncomePIAAdj: return baseYear(self);
    case ssaSpousal:
    case ssaRestrictedApplication:
    case ssaSpousalReset:
    case ssaSurvivor:
    case ssaEarnedIncomePIASpousalAdj: return other.FActive ? baseYear(other) : FCurrYear;
    default: return FCurrYear;
    }
}

double TSSScenario::AdjustedIncome(TSScalcPersons& aPersons, TClientSpouse aCS, const TSSAction& aAction) const
{
    const auto* adj = dynamic_cast<const TSSPIAAdjAction*>(&aAction);
    const int n = adj ? adj->EarnedIncomeAdjMonths() : 0;
    const TSSAction* prev = GetPerson(aCS).Actions().GetPrevAction(&aAction);
    const TClientSpouse other = aCS == csClient ? csSpouse : csClient;
    TSSPerson& self = aPersons.Items(aCS).Data();
    if (aAction.ActionType() == ssaEaringIncomePIAAdj)
    {
        if (self.BenefitMethod() == ssbmHistoricalIncome && prev)
        {
            int months = 0;
            return self.CalcFromHistoricalIncome(prev->Date(), IncMonth(prev->Date(), n), months).ToDouble();
        }
        const int m = prev ? prev->MonthsEarly() - n : 0;
        return self.CalcAdjustedBenefit(self.PIA(), -m).ToDouble();
    }
    // The spousal benefit is figured on the other person's record: the
    // excess of half the worker's PIA over the own PIA.
    TSSPerson& worker = aPersons.Items(other).Data();
    Currency base = worker.GetSpousalBenefit(self, true);
    if (self.HasCalculatedBenefit())
        base = std::max(Currency(), base - self.PIA());
    if (worker.BenefitMethod() == ssbmHistoricalIncome)
        return worker.CalcAdjustedBenefit(base, -n).ToDouble();
    const int m = prev ? prev->MonthsEarly() - n : 0;
    return worker.CalcAdjustedBenefit(base, -m).ToDouble();
}

void TSSScenario::CalculateYear(TSScalcPersons& aPersons, int aYear)
{
    TYearState state;
    state.Year = aYear;
    const bool spouseIn = HasSpouse();
    TDateTime yearLast = 0;
    for (int i = 0; i < 2; ++i)
    {
        auto& s = state.Persons[i];
        s.Calc = &aPersons.Items(static_cast<TClientSpouse>(i));
        s.TakesPart = i == csClient || spouseIn;
        if (!s.TakesPart)
            continue;
        const TSSActions& actions = s.Calc->FScenario->Actions();
        s.CanStart = s.Calc->FActive && actions.Count() > 0 && FirstActionDate(actions) <= s.Calc->FEndDate &&
                     !s.Calc->SideHasErrors();
        yearLast = std::max(yearLast, s.Calc->FEndDate);
        s.InForce = &s.Calc->InForce();
        s.PensionGPO = s.Calc->Data().Pension().Active();
    }
    auto& client = state.Persons[csClient];
    auto& spouse = state.Persons[csSpouse];
    TDateTime cur = 0;
    if (client.CanStart && spouse.CanStart)
        cur = std::min(client.Calc->FStartDate, spouse.Calc->FStartDate);
    else if (client.CanStart)
        cur = client.Calc->FStartDate;
    else if (spouse.CanStart)
        cur = spouse.Calc->FStartDate;
    else
        return;

    for (;;)
    {
        bool any = false;
        for (auto& s : state.Persons)
            if (s.TakesPart)
            {
                s.InForceKept = cur < s.Calc->FInForceUntil;
                if (!s.InForceKept)
                    s.Calc->FScenario->Actions().GetActionsForDate(cur, *s.InForce, s.NextActionDate);
                any = any || s.InForce->Count() > 0;
            }
        if (any)
            break;
        cur = FirstDayOfNextMonth(cur);
        if (cur > yearLast)
            return;
    }

    // An action's amount of the year: the COLAs from the year its amount
    // is in, each truncated to the dime, and the month's payment truncated
    // to the dollar.
    const double assumedCOLA = (FData->EffectiveCOLA() - 1) * 100;
    auto grown = [&, this](TYearState::TPerson& aPerson, int aCS, const TSSAction* aAction) {
        const double income = aAction->IncomeForYear(aYear);
        for (auto& g : aPerson.Grown)
            if (g.Action == aAction && g.Income == income)
                return g.Amount;
        const int base = COLABaseYear(aPersons, static_cast<TClientSpouse>(aCS), *aAction);
        const double amount = SSGrownAmounts().Find(income, base, aYear, assumedCOLA, [&] {
            return SSFloorToDollar(aPerson.Calc->AmountWithCOLAs(income, base, aYear, assumedCOLA));
        });
        for (auto& g : aPerson.Grown)
            if (g.Action == aAction)
            {
                g = {aAction, income, amount};
                return amount;
            }
        aPerson.Grown.append({aAction, income, amount});
        return amount;
    };
    // The kinds of payment the actions in force give (a recomputation's
    // amount figured again, so that the kinds hold for this month only).
    auto makeKinds = [&, this](TYearState::TPerson& aPerson, int aCS) {
        aPerson.KindsKept = true;
        aPerson.Kinds.Clear();
        const TSSAction* prev = nullptr;
        for (TSSAction* action : *aPerson.InForce)
        {
            const bool gpo = aPerson.PensionGPO && action->SubjectToGPO();
            const TSSActionType type = action->ActionType();
            if (type == ssaEaringIncomePIAAdj || type == ssaEarnedIncomePIASpousalAdj)
            {
                aPerson.KindsKept = false;
                action->SetIncome(AdjustedIncome(aPersons, static_cast<TClientSpouse>(aCS), *action));
            }
            const double amount = grown(aPerson, aCS, action);
            // The new benefit replaces what came before.
            if ((prev && prev->ActionType() == ssaRestrictedApplication) || type == ssaSurvivor)
                aPerson.Kinds.Clear();
            aPerson.Kinds.AddIncome(amount, gpo, action);
            prev = action;
        }
    };
    // One person's months of the year from cur, a stretch at a time: the
    // months between two changes of the actions in force are counted from
    // the year's table, not walked.
    const TSSYearMonths& months = SSYearMonths(aYear);
    const auto stretches = [&makeKinds, &months](TYearState::TPerson& aPerson, int aCS, TDateTime aStart,
                                                 TDateTime aYearLast) {
        TSSMonthlyIncomes& incomes = aPerson.Calc->FScenario->Incomes();
        const TSSPaymentDayOfMonth payDay = aPerson.Calc->Data().SSDayOfMonth();
        const TDateTime endDate = aPerson.Calc->FEndDate;
        const bool rated = incomes.Summary().TimeValueRate != 0;
        const TSSActions& actions = aPerson.Calc->FScenario->Actions();
        const auto payDate = [&](int aMonth) { return months.PayDate(payDay, aMonth); };
        // The months of one stretch as the walk's Add calls would record them:
        // paid in full to the end date, then 0 (the kinds stay listed).
        TSSIncomeTypes paid;
        TSSIncomeTypes unpaid;
        // The month (0-11) of the start; its date is the start itself (a
        // later month's, its first day).
        int month = months.MonthOf(aStart);
        TDateTime cur = aStart;
        for (;;)
        {
            makeKinds(aPerson, aCS);
            // The actions in force stay until the next one begins (the
            // amounts of those listed never change within the year).
            TDateTime until = SSNoNextActionDate;
            for (const TSSAction* action : actions)
                if (action->Date() > cur)
                    until = std::min(until, action->Date());
            // The stretch ends before the first month that begins after the
            // year's last day or on the next action's date (whole days).
            // (Days are whole and positive here: the casts truncate as floor.)
            const int untilDay = static_cast<int>(until);
            const int limit = std::min(static_cast<int>(aYearLast) + 1, untilDay < until ? untilDay + 1 : untilDay);
            const int end = static_cast<int>(std::lower_bound(months.First + month + 1, months.First + 12, limit) -
                                             months.First);
            // The months paid in full: those that begin by the end date.
            int inFull = month;
            if (!(cur > endDate))
                inFull = static_cast<int>(std::upper_bound(months.First + month + 1, months.First + end,
                                                           static_cast<int>(endDate)) -
                                          months.First);
            if (aPerson.Kinds.Count() > 0)
            {
                paid.Clear();
                unpaid.Clear();
                for (const TSSScenarioIncomeType& kind : aPerson.Kinds)
                {
                    paid.Add(kind.ActionType(), kind.Income());
                    unpaid.Add(kind.ActionType(), 0);
                }
                const double paidIncome = paid.TotalIncome();
                const double unpaidIncome = unpaid.TotalIncome();
                if (rated)
                    for (int m = month; m < end; ++m)
                        incomes.AddRecord(m < inFull ? paid : unpaid, m < inFull ? paidIncome : unpaidIncome,
                                          payDate(m));
                else
                {
                    if (inFull > month)
                        incomes.AddRecords(paid, paidIncome, payDate(month), payDate(inFull - 1), inFull - month);
                    if (end > inFull)
                        incomes.AddRecords(unpaid, unpaidIncome, payDate(inFull), payDate(end - 1), end - inFull);
                }
                // An action's first amount: that of its first month paid in
                // full.
                if (inFull > month)
                    for (TSSScenarioIncomeType& kind : aPerson.Kinds)
                        if (kind.Action()->IncomeFV() == 0)
                            kind.Action()->SetIncomeFV(kind.Income());
            }
            if (end >= 12 || months.First[end] > aYearLast)
            {
                aPerson.Calc->FInForceUntil = until;
                return;
            }
            month = end;
            cur = months.First[month];
            actions.GetActionsForDate(cur, *aPerson.InForce, aPerson.NextActionDate);
        }
    };

    // A summary whose months no earnings test touches this year (the test
    // ties the two persons' months together) takes a person's months a
    // stretch at a time: while the actions in force stay, every month pays
    // the same kinds. Offsets (their amount changes by the month) and
    // recomputations (likewise) keep the walk below.
    const auto untested = [](const TYearState::TPerson& aPerson) {
        return !aPerson.TakesPart ||
               (!(aPerson.Calc->FEarningsTestReduce > 0) && !(aPerson.Calc->FEarningsTestOverwithheld > 0));
    };
    if (FSummaryOnly && untested(client) && untested(spouse))
    {
        bool walked = false;
        for (int i = 0; i < 2; ++i)
        {
            auto& s = state.Persons[i];
            if (!s.TakesPart)
                continue;
            if (s.PensionGPO || s.Calc->SideHasRecomputation())
            {
                walked = true;
                continue;
            }
            stretches(s, i, cur, yearLast);
            // The walk below passes this person over.
            s.TakesPart = false;
        }
        if (!walked)
            return;
    }

    // The month walked, from cur: its fields decoded once, then counted on
    // a month at a time (every month after the first begins on its first
    // day), and the weekday of its first day likewise.
    TSSMonthWalk walk(cur, aYear);
    for (auto& s : state.Persons)
        if (s.TakesPart)
        {
            // The walk reads the list on its own from here (and wants the
            // next action's date).
            const TSSActions& actions = s.Calc->FScenario->Actions();
            if (s.InForceKept)
                actions.GetActionsForDate(cur, *s.InForce, s.NextActionDate);
            s.Calc->FInForceUntil = 0;
            s.InForceRead = InForceKey(actions, cur);
        }
    while (walk.Cur <= yearLast)
    {
        const TDateTime cur = walk.Cur;
        // The kinds of payment of the month.
        for (int i = 0; i < 2; ++i)
        {
            auto& s = state.Persons[i];
            if (!s.TakesPart)
                continue;
            if (!s.KindsKept)
                makeKinds(s, i);
            // A couple paid on the same day of the month: figured once.
            const TSSPaymentDayOfMonth payDay = s.Calc->Data().SSDayOfMonth();
            const auto& other = state.Persons[1 - i];
            s.PayDate = i == 1 && other.TakesPart && other.Calc->Data().SSDayOfMonth() == payDay ? other.PayDate
                                                                                                 : walk.PayDate(payDay);
        }

        // The payments.
        for (auto& s : state.Persons)
        {
            if (!s.TakesPart)
                continue;
            // The action itself is reached only for a note or its first
            // amount: most months need nothing of it.
            for (TSSScenarioIncomeType& kind : s.Kinds)
            {
                double value;
                if (kind.SubjectToGPO())
                {
                    TSSAction& action = *kind.Action();
                    const double gpo = s.Calc->Data().GPOReductionByDate(cur).ToDouble();
                    value = std::max(0.0, kind.Income() - gpo);
                    if (value == 0 && !action.HasGPOReductionNote())
                        action.Notes().append(SSGPOReductionNote);
                }
                else
                    value = kind.Income();
                if (cur > s.Calc->FEndDate)
                    value = 0;
                if (s.Calc->FEarningsTestReduce > 0 && !kind.Action()->HasEarningsTestNote())
                    kind.Action()->Notes().append(SSEarningsTestNote);
                if (!kind.FirstAmountSet())
                {
                    TSSAction& action = *kind.Action();
                    if (action.IncomeFV() == 0)
                        action.SetIncomeFV(value);
                    if (action.IncomeFV() != 0)
                        kind.SetFirstAmountSet();
                }
                s.Calc->FScenario->Incomes().Add(s.PayDate, kind.ActionType(), value);
            }
        }

        // Nothing to withhold or to pay back: the test is passed over.
        const int curMonth = walk.Month;
        const auto tested = [curMonth](const TYearState::TPerson& aPerson) {
            return aPerson.TakesPart && (aPerson.Calc->FEarningsTestReduce > 0 ||
                                         (curMonth == 1 && aPerson.Calc->FEarningsTestOverwithheld > 0));
        };
        if (tested(state.Persons[csClient]) || tested(state.Persons[csSpouse]))
            CalcEarningsTest(state, cur, curMonth);

        walk.Next();
        for (auto& s : state.Persons)
            if (s.TakesPart && s.NextActionDate <= walk.Cur)
            {
                // The next date of a list names an action that began before
                // as often as one to come: read again only on a change.
                const TSSActions& actions = s.Calc->FScenario->Actions();
                if (actions.Count() == s.InForceRead.Count && walk.Cur < s.InForceRead.Until)
                    continue;
                const TInForceKey key = InForceKey(actions, walk.Cur);
                const bool same = key == s.InForceRead;
                s.InForceRead = key;
                if (same)
                    continue;
                actions.GetActionsForDate(walk.Cur, *s.InForce, s.NextActionDate);
                s.KindsKept = false;
            }
    }
}

void TSSScenario::CalcEarningsTest(TYearState& aState, TDateTime aDate, int aMonth)
{
    const bool spouseIn = HasSpouse();
    const double noted[2] = {aState.Persons[csClient].Calc->FEarningsTestReduce,
                             spouseIn ? aState.Persons[csSpouse].Calc->FEarningsTestReduce : 0};
    for (int i = 0; i < 2; ++i)
    {
        auto& s = aState.Persons[i];
        if (!s.TakesPart)
            continue;
        TSSCalcPerson& p = *s.Calc;
        TSSMonthlyIncomes& incomes = p.FScenario->Incomes();
        if (aMonth == 1 && p.FEarningsTestOverwithheld > 0)
        {
            incomes.Add(s.PayDate, ssaEarnedIncomeOverwithheld, p.FEarningsTestOverwithheld);
            p.FEarningsTestOverwithheld = 0;
        }
        if (!(p.FEarningsTestReduce > 0 && aDate < p.Data().FRAYearMonth()))
            continue;
        double own = incomes.IncomeByType(s.PayDate, {ssaFile});
        if (own > 0)
            incomes.Add(s.PayDate, ssaEarnedIncomeFRAAdj, own);
        double otherSpousal = 0;
        bool ownSpousalWithheld = false;
        auto& o = aState.Persons[1 - i];
        if (spouseIn && o.TakesPart)
        {
            if (!(noted[1 - i] > 0))
            {
                const double sp = incomes.IncomeByType(s.PayDate, {ssaSpousal});
                if (sp > 0)
                {
                    incomes.Add(s.PayDate, ssaEarnedIncomeFRAAdj, sp);
                    own += sp;
                    ownSpousalWithheld = true;
                }
            }
            TSSMonthlyIncomes& otherIncomes = o.Calc->FScenario->Incomes();
            const double os = otherIncomes.IncomeByType(o.PayDate, {ssaSpousal});
            if (os > 0)
            {
                otherIncomes.Add(o.PayDate, ssaEarnedIncomeFRAAdj, os);
                otherSpousal = os;
            }
        }
        const double total = own + otherSpousal;
        const double excess = total - p.FEarningsTestReduce;
        if (own > 0)
        {
            p.FScenario->Actions().AddEarnedIncomeAdj();
            if (p.Data().FRADate() < s.NextActionDate)
                s.NextActionDate = p.Data().FRADate();
        }
        if (ownSpousalWithheld)
            p.FScenario->Actions().AddEarnedIncomeSpousalAdj();
        if (excess > 0)
        {
            const double share = otherSpousal > 0 ? own / total : 1;
            p.FEarningsTestOverwithheld += SSRoundToCents(excess * share);
            if (otherSpousal > 0)
                o.Calc->FEarningsTestOverwithheld += excess - p.FEarningsTestOverwithheld;
            p.FEarningsTestReduce = 0;
        }
        else
            p.FEarningsTestReduce -= total;
    }
}
