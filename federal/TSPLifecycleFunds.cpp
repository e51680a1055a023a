#include "federal/TSPLifecycleFunds.h"

#include <algorithm>
#include <cmath>

namespace {
// fund, year, quarter, G, F, C, S, I, published (1) or filled in (0).
const double kLifecycleFundRows[][9] = {
#include "data/federal/LifecycleFundAllocations.inc"
};
}   // namespace

TTSPAllocQuarter::TTSPAllocQuarter(const TFedTSPValues& aAlloc)
    : FDate(EncodeDate(aAlloc.Year, (aAlloc.Quarter - 1) * 3 + 1, 1)), FYear(aAlloc.Year), FQuarter(aAlloc.Quarter),
      FG(aAlloc.G * 0.01), FF(aAlloc.F * 0.01), FC(aAlloc.C * 0.01), FS(aAlloc.S * 0.01), FI(aAlloc.I * 0.01)
{}

double TTSPAllocQuarter::Diff(const TTSPAllocQuarter& aAlloc) const
{
    return std::abs(FG - aAlloc.FG) + std::abs(FF - aAlloc.FF) + std::abs(FC - aAlloc.FC) + std::abs(FS - aAlloc.FS) +
           std::abs(FI - aAlloc.FI);
}

double TTSPAllocQuarter::GetAllocByFundType(int aFundType) const
{
    switch (aFundType)
    {
    case tspG: return FG;
    case tspF: return FF;
    case tspC: return FC;
    case tspS: return FS;
    case tspI: return FI;
    default: return 0;
    }
}

TTSPAllocQuarter* TTSPAllocQuarters::Add(const TFedTSPValues& aAlloc)
{
    auto* quarter = new TTSPAllocQuarter(aAlloc);
    Add(quarter);
    return quarter;
}

TTSPAllocQuarter* TTSPAllocQuarters::ByDate(TDateTime aDate) const
{
    if (IsEmpty())
        return nullptr;
    if (First()->Date() >= aDate)
        return First();
    TTSPAllocQuarter* found = First();
    for (TTSPAllocQuarter* quarter : *this)
    {
        if (quarter->Date() > aDate)
            break;
        found = quarter;
    }
    return found;
}

int TTSPAllocQuarters::FindClosesMatchIdx(const TTSPAllocQuarter& aAlloc) const
{
    int best = -1;
    double bestDiff = 0;
    for (int i = 0; i < Count(); ++i)
    {
        const double diff = Items(i)->Diff(aAlloc);
        if (best < 0 || diff < bestDiff)
        {
            best = i;
            bestDiff = diff;
        }
    }
    return best;
}

TBaseTSPLifeCycleFund::TBaseTSPLifeCycleFund() : FAllocs(this) {}

TBaseTSPLifeCycleFund::~TBaseTSPLifeCycleFund() = default;

bool TBaseTSPLifeCycleFund::GetHasExpired() const
{
    return !FAllocs.IsEmpty() && Date() > FAllocs.Last()->Date();
}

bool TBaseTSPLifeCycleFund::IsActive() const
{
    return FAllocs.IsEmpty() || !HasExpired();
}

bool TBaseTSPLifeCycleFund::AllocationChangeOccurs(TDateTime aFirstDate, TDateTime aSecondDate) const
{
    return QuarterIndexForDate(aFirstDate) != QuarterIndexForDate(aSecondDate);
}

int TBaseTSPLifeCycleFund::EndYear() const
{
    return FAllocs.IsEmpty() ? 0 : FAllocs.Last()->Year();
}

int TBaseTSPLifeCycleFund::QuarterIndexForDate(TDateTime aDate) const
{
    if (FAllocs.IsEmpty())
        return -1;
    if (aDate < FAllocs.First()->Date())
        return 0;
    const int last = FAllocs.Count() - 1;
    if (aDate >= FAllocs.Last()->Date())
        return last;
    int index = 0;
    while (index < last && FAllocs[index + 1]->Date() <= aDate)
        ++index;
    return index;
}

TTSPAllocQuarter* TBaseTSPLifeCycleFund::GetTSPValuesForDate(TDateTime aDate) const
{
    const int index = QuarterIndexForDate(aDate);
    return index < 0 ? nullptr : FAllocs[index];
}

double TBaseTSPLifeCycleFund::GetGFCSIValueForDate(int aFundType, TDateTime aDate) const
{
    const TTSPAllocQuarter* quarter = GetTSPValuesForDate(aDate);
    if (!quarter || aFundType < tspG || aFundType > tspI)
        return -1;
    return quarter->GetAllocByFundType(aFundType);
}

void TBaseTSPLifeCycleFund::LoadAllocations(int aTableKey)
{
    for (const auto& row : kLifecycleFundRows)
    {
        if (static_cast<int>(row[0]) != aTableKey)
            continue;
        TFedTSPValues values;
        values.Year = static_cast<std::int16_t>(row[1]);
        values.Quarter = static_cast<std::int16_t>(row[2]);
        values.G = row[3];
        values.F = row[4];
        values.C = row[5];
        values.S = row[6];
        values.I = row[7];
        FAllocs.Add(values);
    }
}

TTSPIncome::TTSPIncome()
{
    LoadAllocations(3);
}

TTSPTargetYearFund::TTSPTargetYearFund(int aYear, int aFirstBirthYear, int aLastBirthYear)
    : FYear(aYear), FFirstBirthYear(aFirstBirthYear), FLastBirthYear(aLastBirthYear)
{
    LoadAllocations(aYear);
}

QString TTSPTargetYearFund::Name() const
{
    return QStringLiteral("L %1").arg(FYear);
}

bool TTSPTargetYearFund::IsDefault(int aBirthYear) const
{
    if (FFirstBirthYear == 0 || aBirthYear < FFirstBirthYear)
        return false;
    if (FLastBirthYear != 0 && aBirthYear > FLastBirthYear)
        return false;
    return IsActive();
}

bool TTSPL2025::IsDefault(int aBirthYear) const
{
    if (aBirthYear < 1960 && Date() >= EncodeDate(2024, 7, 24))
        return false;
    return TTSPTargetYearFund::IsDefault(aBirthYear);
}

TBaseTSPLifeCycleFund* TBaseTSPLifeCycleFunds::GetDefault(int aBirthYear) const
{
    for (TBaseTSPLifeCycleFund* fund : *this)
        if (fund->IsDefault(aBirthYear))
            return fund;
    for (TBaseTSPLifeCycleFund* fund : *this)
        if (dynamic_cast<TTSPIncome*>(fund))
            return fund;
    return nullptr;
}

TBaseTSPLifeCycleFund* TBaseTSPLifeCycleFunds::ByID(int aID) const
{
    for (TBaseTSPLifeCycleFund* fund : *this)
        if (fund->ID() == aID)
            return fund;
    return nullptr;
}

TBaseTSPLifeCycleFund* TBaseTSPLifeCycleFunds::LastLCF() const
{
    if (IsEmpty())
        return nullptr;
    TBaseTSPLifeCycleFund* result = First();
    for (TBaseTSPLifeCycleFund* fund : *this)
        if (!fund->IsMixed() && !fund->IsCustom() && fund->EndYear() > result->EndYear())
            result = fund;
    return result;
}

void TBaseTSPLifeCycleFunds::SortByID()
{
    Sort([](const TBaseTSPLifeCycleFund& a, const TBaseTSPLifeCycleFund& b) { return a.ID() < b.ID(); });
}

void CreateTSPLifeCycleFunds(TBaseTSPLifeCycleFunds& aFunds)
{
    aFunds.Clear();
    aFunds.Add(new TTSPL2010);
    aFunds.Add(new TTSPL2020);
    aFunds.Add(new TTSPL2030);
    aFunds.Add(new TTSPL2040);
    aFunds.Add(new TTSPL2050);
    aFunds.Add(new TTSPL2025);
    aFunds.Add(new TTSPL2035);
    aFunds.Add(new TTSPL2045);
    aFunds.Add(new TTSPL2055);
    aFunds.Add(new TTSPL2060);
    aFunds.Add(new TTSPL2065);
    aFunds.Add(new TTSPCustom);
    aFunds.Add(new TTSPMixed);
    aFunds.Add(new TTSPIncome);
    aFunds.SortByID();
}

const TBaseTSPLifeCycleFunds& TSPLifeCycleFunds()
{
    static const TBaseTSPLifeCycleFunds funds = [] {
        TBaseTSPLifeCycleFunds list;
        CreateTSPLifeCycleFunds(list);
        return list;
    }();
    return funds;
}
