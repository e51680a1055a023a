#include "engine/accounts/PreRetireValues.h"

#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/CentRounding.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace PreRetireValues {
Currency PreRetireRound2(long double aValue)
{
    return CentRounding::RoundToCents(aValue);
}

long long WholeDays(TDateTime aDate)
{
    return static_cast<long long>(std::trunc(aDate));
}
}   // namespace PreRetireValues

using PreRetireValues::WholeDays;

// ---------------------------------------------------------- TPreRetireBalance

TPreRetireBalance::TPreRetireBalance(TDateTime aDate)
{
    SetDate(aDate);
}

TPreRetireBalance::TPreRetireBalance(TDateTime aDate, double aROR, Currency aEEContrib, Currency aEEInterest,
                                     Currency aEEBalance, Currency aERContrib, Currency aERInterest,
                                     Currency aERBalance, Currency aLoanPayment, Currency aInterest, Currency aBalance,
                                     Currency aFee, Currency aRMD)
    : FROR(aROR), FEEContrib(aEEContrib), FEEInterest(aEEInterest), FEEBalance(aEEBalance), FERContrib(aERContrib),
      FERInterest(aERInterest), FERBalance(aERBalance), FLoanPayment(aLoanPayment), FInterest(aInterest),
      FBalance(aBalance), FTotalContrib(aEEContrib + aERContrib + aLoanPayment), FFee(aFee), FRMD(aRMD)
{
    SetDate(aDate);
}

TPreRetireBalance::TPreRetireBalance(const TPreRetireBalance& aItem)
    : FDate(aItem.FDate), FMonth(aItem.FMonth), FYear(aItem.FYear), FROR(aItem.FROR), FEEContrib(aItem.FEEContrib),
      FEEInterest(aItem.FEEInterest), FEEBalance(aItem.FEEBalance), FERContrib(aItem.FERContrib),
      FERInterest(aItem.FERInterest), FERBalance(aItem.FERBalance), FLoanPayment(aItem.FLoanPayment),
      FInterest(aItem.FInterest), FBalance(aItem.FBalance), FTotalContrib(aItem.FTotalContrib), FFee(aItem.FFee),
      FRMD(aItem.FRMD)
{
    if (aItem.HasTxs())
        Txs().AddCopies(*aItem.FTxs);
}

TPreRetireBalance::~TPreRetireBalance() = default;

TRetireActTxs& TPreRetireBalance::Txs()
{
    if (!FTxs)
        FTxs = std::make_unique<TRetireActTxs>();
    return *FTxs;
}

const TRetireActTxs& TPreRetireBalance::Txs() const
{
    static const TRetireActTxs none;
    return FTxs ? *FTxs : none;
}

void TPreRetireBalance::SetDate(TDateTime aValue)
{
    FDate = aValue;
    Word day = 0;
    DecodeDate(aValue, FYear, FMonth, day);
}

void TPreRetireBalance::AssignDateValues(const TPreRetireBalance& aItem)
{
    AssignClosingBalances(aItem);
    if (aItem.HasTxs())
        Txs().Assign(*aItem.FTxs);
    else if (FTxs)
        FTxs->Clear();
}

void TPreRetireBalance::AssignClosingBalances(const TPreRetireBalance& aItem)
{
    // aItem's year and month are its date's: every way an entry gets its
    // date decodes it or is handed its decoding, so it is not decoded again.
    FDate = aItem.FDate;
    FYear = aItem.FYear;
    FMonth = aItem.FMonth;
    FEEBalance = aItem.FEEBalance;
    FERBalance = aItem.FERBalance;
    FBalance = aItem.FBalance;
}

void TPreRetireBalance::SetBalances(Currency aERBalance, Currency aEEBalance)
{
    FERBalance = aERBalance;
    FEEBalance = aEEBalance;
}

// --------------------------------------------------------- TPreRetireBalances

TPreRetireBalance* TPreRetireBalances::AddEntry(TDateTime aDate, double aROR, Currency aEEContrib, Currency aEEInterest,
                                                Currency aEEBalance, Currency aERContrib, Currency aERInterest,
                                                Currency aERBalance, Currency aLoanPayment, Currency aInterest,
                                                Currency aBalance, Currency aFee, Currency aRMD)
{
    return Emplace(aDate, aROR, aEEContrib, aEEInterest, aEEBalance, aERContrib, aERInterest, aERBalance, aLoanPayment,
                   aInterest, aBalance, aFee, aRMD);
}

TPreRetireBalance* TPreRetireBalances::AddDate(TDateTime aDate)
{
    return Emplace(aDate);
}

TPreRetireBalance* TPreRetireBalances::Add(TDateTime aDate, Currency aBalance)
{
    TPreRetireBalance* entry = AddDate(aDate);
    entry->SetBalance(aBalance);
    return entry;
}

int TPreRetireBalances::IndexOfDate(TDateTime aDate) const
{
    const long long key = WholeDays(aDate);
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const long long value = WholeDays(Items(mid)->Date());
        if (value == key)
            return mid;
        if (value < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

int TPreRetireBalances::IndexNearDate(TDateTime aDate) const
{
    const int exact = IndexOfDate(aDate);
    if (exact >= 0 || IsEmpty())
        return exact;
    const long long key = WholeDays(aDate);
    int best = 0;
    long long bestDistance = std::llabs(WholeDays(Items(0)->Date()) - key);
    for (int i = 1; i < Count(); ++i)
    {
        const long long distance = std::llabs(WholeDays(Items(i)->Date()) - key);
        if (distance > bestDistance)
            break;
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

TPreRetireBalance* TPreRetireBalances::ItemNearDate(TDateTime aDate) const
{
    const int index = IndexNearDate(aDate);
    return index >= 0 ? Items(index) : nullptr;
}

int TPreRetireBalances::IndexBeforeDate(TDateTime aDate) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->Date() < aDate)
            return i;
    return -1;
}

Currency TPreRetireBalances::BalanceForDate(TDateTime aDate) const
{
    if (IsEmpty())
        return Currency();
    const int exact = IndexOfDate(aDate);
    if (exact >= 0)
        return Items(exact)->TotalBalance();
    const int before = std::max(IndexBeforeDate(aDate), 0);
    const TPreRetireBalance* q = Items(before);
    if (before + 1 >= Count())
        return q->TotalBalance();
    const TPreRetireBalance* r = Items(before + 1);
    const long long days = WholeDays(r->Date()) - WholeDays(q->Date());
    if (days <= 0)
        return q->TotalBalance();
    // The later entry's growth in proportion to the days elapsed; its
    // contributions arrive on its own date.
    const long double growth = (r->TotalBalance() - r->TotalContrib() - q->TotalBalance()).ToExtended();
    return q->TotalBalance() +
           PreRetireValues::PreRetireRound2(growth * (static_cast<long double>(aDate) - q->Date()) / days);
}

Currency TPreRetireBalances::EOYBalance(int aYear) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->Year() == aYear)
            return Items(i)->TotalBalance();
    return Currency();
}

Currency TPreRetireBalances::ContribsForYear(int aYear) const
{
    Currency total;
    for (const TPreRetireBalance* entry : *this)
        if (entry->Year() == aYear)
            total += entry->LoanPayment() + entry->EEContrib() + entry->ERContrib();
    return total;
}

Currency TPreRetireBalances::EEContribForYear(int aYear) const
{
    Currency total;
    for (const TPreRetireBalance* entry : *this)
    {
        if (entry->Year() > aYear)
            break;
        if (entry->Year() == aYear)
            total += entry->EEContrib();
    }
    return total;
}

bool TPreRetireBalances::HasTxs() const
{
    for (const TPreRetireBalance* entry : *this)
        if (entry->HasTxs())
            return true;
    return false;
}

void TPreRetireBalances::AddAllValues(const TPreRetireBalances& aPreRetireValues)
{
    const int count = aPreRetireValues.Count();
    for (int i = 0; i < count; ++i)
    {
        const TPreRetireBalance* other = aPreRetireValues.Items(i);
        const int index = IndexOfDate(other->Date());
        if (index >= 0)
            Items(index)->AddValues(*other, true);
        else
            Emplace(*other);
    }
}

// ----------------------------------------------------------- TPreRetireValues

TPreRetireValues::TPreRetireValues(TRetireActMgr* aActMgr)
    : FAnnualValues(std::make_unique<TPreRetireBalances>()), FItemizedValues(std::make_unique<TPreRetireBalances>()),
      FActMgr(aActMgr)
{}

TPreRetireValues::~TPreRetireValues() = default;

void TPreRetireValues::Clear()
{
    FItemizedValues->Clear();
    FAnnualValues->Clear();
}

void TPreRetireValues::SetHasEEContrib(bool aValue)
{
    FHasEEContrib = aValue;
    FHasEEBalance = aValue;
}

void TPreRetireValues::SetHasERContrib(bool aValue)
{
    FHasERContrib = aValue;
    FHasERBalance = aValue;
}

bool TPreRetireValues::HasLoanPayment() const
{
    return FItemizedValues->Count() >= 2 && FItemizedValues->Items(1)->LoanPayment() > Currency();
}

Currency TPreRetireValues::RetireBalance() const
{
    return FItemizedValues->IsEmpty() ? Currency() : FItemizedValues->Last()->TotalBalance();
}

bool TPreRetireValues::HasTxs() const
{
    return FAnnualValues->HasTxs();
}

void TPreRetireValues::UpdateAnnualizedList(int aPayPerYear)
{
    FAnnualValues->Clear();
    FAnnualValues->Reserve(static_cast<int>(std::ceil(FItemizedValues->Count() / 12.0)) + 2);
    const int method = FActMgr ? FActMgr->AccumTrackingMethod() : 2;
    if (method != 1)
        AnnualizeByCalendarYear();
    else if (!FItemizedValues->IsEmpty() && aPayPerYear > 0)
        AnnualizeByPayPeriods(aPayPerYear);

    FHasRMD = false;
    FHasBalance = false;
    for (const TPreRetireBalance* row : *FAnnualValues)
    {
        FHasRMD = FHasRMD || row->RMD() > Currency();
        FHasBalance = FHasBalance || row->TotalBalance() > Currency();
    }
}

void TPreRetireValues::AnnualizeByCalendarYear()
{
    const int thisYear = YearOf(Date());
    TPreRetireBalance* row = nullptr;
    const TPreRetireBalance* previous = nullptr;
    // The row's flows as AddValues would fold them in, set on the row when
    // its year closes; the transactions are copied period by period.
    TPreRetireBalance::TFlowSums sums;
    for (const TPreRetireBalance* entry : *FItemizedValues)
    {
        if (entry->Year() < thisYear)
            continue;
        if (row && entry->Year() != row->Year())
        {
            row->SetFlows(sums);
            row->AssignClosingBalances(*previous);
            row = nullptr;
        }
        if (!row)
        {
            row = FAnnualValues->AddDateOf(*entry);
            sums = {};
        }
        sums.Add(*entry);
        if (entry->HasTxs())
            row->Txs().AddCopies(entry->Txs());
        previous = entry;
    }
    if (row)
    {
        row->SetFlows(sums);
        row->AssignClosingBalances(*previous);
    }
}

void TPreRetireValues::AnnualizeByPayPeriods(int aPayPerYear)
{
    // The first pay period stands alone; the following ones are grouped a
    // year of pay periods at a time.
    const TPreRetireBalance* first = FItemizedValues->First();
    TPreRetireBalance* row = FAnnualValues->AddDateOf(*first);
    row->AddValues(*first, false);
    row->AssignClosingBalances(*first);

    row = nullptr;
    const TPreRetireBalance* previous = nullptr;
    for (int i = 1; i < FItemizedValues->Count(); ++i)
    {
        const TPreRetireBalance* entry = FItemizedValues->Items(i);
        if (aPayPerYear == 1 || i % aPayPerYear == 1)
        {
            if (row)
                row->AssignClosingBalances(*previous);
            row = FAnnualValues->AddDateOf(*entry);
        }
        row->AddValues(*entry, false);
        previous = entry;
    }
    if (row)
        row->AssignClosingBalances(*previous);
}

const TFields<TPreRetireBalance>& TPreRetireBalance::Fields()
{
    using F = TFieldRow<TPreRetireBalance>;
    using A = TPreRetireBalance;
    static const TFields<TPreRetireBalance> fields{
        F{u"Date"_s, &A::Date, &A::SetDate},
        F{u"ROR"_s, &A::ROR, &A::SetROR},
        F{u"EEContrib"_s, &A::EEContrib, nullptr},
        F{u"EEInterest"_s, &A::EEInterest, nullptr},
        F{u"EEBalance"_s, &A::EEBalance, nullptr},
        F{u"ERContrib"_s, &A::ERContrib, nullptr},
        F{u"ERInterest"_s, &A::ERInterest, nullptr},
        F{u"ERBalance"_s, &A::ERBalance, nullptr},
        F{u"LoanPayment"_s, &A::LoanPayment, nullptr},
        F{u"Interest"_s, &A::Interest, nullptr},
        F{u"Balance"_s, &A::Balance, nullptr},
        F{u"TotalBalance"_s, &A::TotalBalance, nullptr},
        F{u"TotalContrib"_s, &A::TotalContrib, nullptr},
        F{u"Month"_s, [](const A& aItem) { return static_cast<int>(aItem.Month()); }, nullptr},
        F{u"Year"_s, [](const A& aItem) { return static_cast<int>(aItem.Year()); }, nullptr},
        F{u"Fee"_s, &A::Fee, nullptr},
        F{u"RMD"_s, &A::RMD, nullptr},
    };
    return fields;
}

const TFields<TPreRetireValues>& TPreRetireValues::Fields()
{
    using F = TFieldRow<TPreRetireValues>;
    using A = TPreRetireValues;
    static const TFields<TPreRetireValues> fields{
        F{u"HasContrib"_s, &A::HasContrib, &A::SetHasContrib},
        F{u"ContribHeader"_s, &A::ContribHeader, &A::SetContribHeader},
        F{u"ContribGroupItemizedHeader"_s, &A::ContribGroupItemizedHeader, &A::SetContribGroupItemizedHeader},
        F{u"ContribGroupAnnualHeader"_s, &A::ContribGroupAnnualHeader, &A::SetContribGroupAnnualHeader},
        F{u"HasLoanPayment"_s, &A::HasLoanPayment, nullptr},
        F{u"ShowBalanceAccum"_s, &A::ShowBalanceAccum, &A::SetShowBalanceAccum},
        F{u"ShowContribBalance"_s, &A::ShowContribBalance, &A::SetShowContribBalance},
        F{u"HasEEContrib"_s, &A::HasEEContrib, &A::SetHasEEContrib},
        F{u"HasEEBalance"_s, &A::HasEEBalance, &A::SetHasEEBalance},
        F{u"HasERContrib"_s, &A::HasERContrib, &A::SetHasERContrib},
        F{u"HasERBalance"_s, &A::HasERBalance, &A::SetHasERBalance},
        F{u"ERContribHeader"_s, &A::ERContribHeader, &A::SetERContribHeader},
        F{u"ERBalanceHeader"_s, &A::ERBalanceHeader, &A::SetERBalanceHeader},
        F{u"HasTotalContrib"_s, &A::HasTotalContrib, nullptr},
        F{u"RetireBalance"_s, &A::RetireBalance, nullptr},
        F{u"HasRMD"_s, &A::HasRMD, nullptr},
        F{u"BalanceGroupHeader"_s, &A::BalanceGroupHeader, &A::SetBalanceGroupHeader},
        F{u"BalanceHeader"_s, &A::BalanceHeader, &A::SetBalanceHeader},
        F{u"Tag"_s, &A::Tag, &A::SetTag},
    };
    return fields;
}
