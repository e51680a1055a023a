#include "socialsecurity/SSCalcClass.h"

#include "core/DateRoutines.h"
#include "core/types/SysUtils.h"
#include "platform/trace/Trace.h"
#include "socialsecurity/SSRules.h"
#include "socialsecurity/SSActions.h"
#include "socialsecurity/SSQuickSelect.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SocialSecurityData.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kEarlyFilingNote = u"(The benefit was reduced from %1 to %2 for filing before reaching FRA.)"_s;
const QString kGPOReducedNote = u"(GPO reduced the benefit from %1 to %2.)"_s;
const QString kGPOWholeUntil2024Note =
    u"(GPO reduced the benefit from %1 to $0 through December 2023; it is paid in full from January 2024.)"_s;
const QString kGPOSurvivorFrom2024Note =
    u"(GPO reduced the survivor benefit from %1 to %2 through December 2023, below the own benefit; the survivor "
    u"benefit is paid from January 2024.)"_s;
const QString kSurvivorMinimumNote = u"(The benefit was set to the minimum of 82.5% of the deceased spouse's PIA.)"_s;

// Whole dollars, as the notes show amounts.
QString Dollars(double aValue)
{
    return FormatCurrencyText(aValue, 0);
}

bool IsKeyAction(TSSActionType aType)
{
    return aType == ssaFile || aType == ssaSpousal || aType == ssaSurvivor;
}

bool SideContained(const TSSPersonScenario& aPart, const TSSPersonScenario& aWhole)
{
    for (const TSSAction* a : aPart.Actions())
    {
        if (!IsKeyAction(a->ActionType()))
            continue;
        const bool found = std::any_of(aWhole.Actions().begin(), aWhole.Actions().end(), [a](const TSSAction* b) {
            return b->ActionType() == a->ActionType() && b->DateInt() == a->DateInt() &&
                   std::abs(b->Income() - a->Income()) < 0.00999999999;
        });
        if (!found)
            return false;
    }
    return true;
}

// The distinct claiming actions of a scenario as sorted codes.
using TKeyCodes = QVarLengthArray<std::uint64_t, 16>;
TKeyCodes KeyCodes(const TSSScenario& aScenario)
{
    TKeyCodes codes;
    for (TClientSpouse cs : {csClient, csSpouse})
        for (const TSSAction* a : aScenario.GetPerson(cs).Actions())
            if (IsKeyAction(a->ActionType()))
                codes.push_back((static_cast<std::uint64_t>(cs) << 40) |
                                (static_cast<std::uint64_t>(a->ActionType()) << 32) |
                                static_cast<std::uint32_t>(a->DateInt()));
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

constexpr std::uint64_t kHashSeed = 1469598103934665603ULL;

std::uint64_t HashStep(std::uint64_t aHash, std::uint64_t aCode)
{
    aHash ^= aCode + 0x9E3779B97F4A7C15ULL + (aHash << 6) + (aHash >> 2);
    return aHash * 1099511628211ULL;
}

std::uint64_t HashCodes(const TKeyCodes& aCodes, unsigned aMask)
{
    std::uint64_t h = kHashSeed;
    for (qsizetype i = 0; i < aCodes.size(); ++i)
        if (aMask & (1U << i))
            h = HashStep(h, aCodes[i]);
    return h;
}

// The hash of all the codes (HashCodes with every bit of the mask set).
std::uint64_t WholeHash(const TKeyCodes& aCodes)
{
    std::uint64_t h = kHashSeed;
    for (std::uint64_t code : aCodes)
        h = HashStep(h, code);
    return h;
}

constexpr std::size_t kMaxIndexedCodes = 12;

// The made actions a thread of a generation has looked up already: the jobs
// of a grid ask for the same few thousand again and again, and a look-up
// under the shared lock makes them wait on one another. A generation's
// actions stay where they are until the next generation, which has a new
// number, so a list of another number is stale and emptied first. The list
// holds the thread's own copies, notes included: the copies a job takes of
// them share their notes with this thread's alone, so that threads do not
// count references on the same notes.
using TMadeKey = std::tuple<int, int, double, TDateTime>;
struct TThreadMade
{
    std::uint64_t Generation = 0;
    std::map<TMadeKey, std::unique_ptr<TSSAction>> Made;
};

std::unique_ptr<TSSAction> OwnCopy(const TSSAction* aAction)
{
    if (!aAction)
        return nullptr;
    auto copy = std::make_unique<TSSAction>(*aAction);
    QStringList notes;
    notes.reserve(aAction->Notes().size());
    for (const QString& note : aAction->Notes())
        notes.append(QString(note.constData(), note.size()));
    copy->Notes() = std::move(notes);
    return copy;
}
thread_local TThreadMade tThreadMade;
std::atomic<std::uint64_t> gMadeGenerations{0};

}   // namespace

void SSTrace(const QString& aMsg)
{
    if (TracingOn)
        TTrace::Instance().Send(aMsg);
}

// ------------------------------------------------------------- scenarios

TSSScenarios::~TSSScenarios() = default;

int TSSScenarios::Add(std::unique_ptr<TSSScenario> aItem)
{
    ++FChanges;
    FItems.push_back(std::move(aItem));
    return Count() - 1;
}

void TSSScenarios::Delete(int aIndex)
{
    if (aIndex >= 0 && aIndex < Count())
    {
        ++FChanges;
        FItems.erase(FItems.begin() + aIndex);
    }
}

void TSSScenarios::Move(int aFrom, int aTo)
{
    if (aFrom < 0 || aFrom >= Count() || aTo < 0 || aTo >= Count() || aFrom == aTo)
        return;
    ++FChanges;
    auto item = std::move(FItems[static_cast<std::size_t>(aFrom)]);
    FItems.erase(FItems.begin() + aFrom);
    FItems.insert(FItems.begin() + aTo, std::move(item));
}

void TSSScenarios::Clear()
{
    ++FChanges;
    FItems.clear();
}

int TSSScenarios::IndexOf(const TSSScenario* aItem) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<std::size_t>(i)].get() == aItem)
            return i;
    return -1;
}

int TSSScenarios::IndexOfID(int aID) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<std::size_t>(i)]->ID() == aID)
            return i;
    return -1;
}

TSSScenario* TSSScenarios::ByID(int aID) const
{
    const int i = IndexOfID(aID);
    return i < 0 ? nullptr : Items(i);
}

bool TSSScenarios::SameScenario(const TSSScenario& aItem1, const TSSScenario& aItem2)
{
    return SideContained(aItem1.Client(), aItem2.Client()) && SideContained(aItem1.Spouse(), aItem2.Spouse());
}

TSSScenario* TSSScenarios::FindMatching(const TSSScenario& aScenario) const
{
    for (const auto& s : FItems)
        if (SameScenario(*s, aScenario))
            return s.get();
    return nullptr;
}

TDateTime TSSScenarios::IncomeStartDate() const
{
    TDateTime start = EncodeDate(2099, 12, 31);
    for (const auto& s : FItems)
        start = std::min(start, s->IncomeStartDate());
    return start;
}

TDateTime TSSScenarios::IncomeEndDate() const
{
    TDateTime end = 0;
    for (const auto& s : FItems)
        end = std::max(end, s->IncomeEndDate());
    return end;
}

// --------------------------------------------------- generated scenarios

void TSSGenScenarios::Clear()
{
    TSSScenarios::Clear();
    FHighestIncomeScenario = nullptr;
    FFigures.clear();
    FFiguresAt = FChanges;
    FFiguresHighest = 0;
    FFiguresErrors = false;
}

int TSSGenScenarios::AddCalculated(std::unique_ptr<TSSScenario> aItem, const TSSRankFigures& aFigures)
{
    const bool matched = CalculatedFigures() != nullptr;
    const int index = Add(std::move(aItem));
    if (matched)
    {
        if (FFigures.capacity() < FItems.capacity())
            FFigures.reserve(FItems.capacity());
        FFigures.push_back(aFigures);
        FFiguresAt = FChanges;
        // The comparison the walk of the figures makes, one step at a time.
        if (FFigures.size() == 1 || aFigures.LifetimeIncome > FFigures[FFiguresHighest].LifetimeIncome)
            FFiguresHighest = FFigures.size() - 1;
        FFiguresErrors = FFiguresErrors || aFigures.CalcErrors;
    }
    return index;
}

const std::vector<TSSRankFigures>* TSSGenScenarios::CalculatedFigures() const
{
    return FFiguresAt == FChanges && FFigures.size() == FItems.size() ? &FFigures : nullptr;
}

std::vector<std::unique_ptr<TSSScenario>> TSSGenScenarios::TakeAll()
{
    std::vector<std::unique_ptr<TSSScenario>> items;
    items.swap(FItems);
    Clear();
    return items;
}

void TSSGenScenarios::SetCompareIncomeMethod(TSSCompareIncomeMethod aValue)
{
    if (aValue == FCompareIncomeMethod)
        return;
    FCompareIncomeMethod = aValue;
    UpdateIncomeScenarios();
}

void TSSGenScenarios::CalculateAll()
{
    for (int i = Count() - 1; i >= 0; --i)
        Items(i)->Calculate();
    AfterCalculate();
}

void TSSGenScenarios::AfterCalculate()
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->HasCalcErrors())
            Delete(i);
    UpdateIncomeScenarios();
}

void TSSGenScenarios::UpdateIncomeScenarios()
{
    FHighestIncomeScenario = nullptr;
    double best = 0;
    for (const auto& s : FItems)
    {
        const double v = FCompareIncomeMethod != sscaNone ? s->TimeValueOfMoney() : s->LifetimeIncome();
        if (!FHighestIncomeScenario || v > best)
        {
            FHighestIncomeScenario = s.get();
            best = v;
        }
    }
}

TSSScenario* TSSGenScenarios::GetEarliest() const
{
    TSSScenario* earliest = nullptr;
    for (const auto& s : FItems)
        if (!earliest || s->IncomeStartDate() < earliest->IncomeStartDate())
            earliest = s.get();
    return earliest;
}

// ---------------------------------------------------------------- calcs

TSocialSecurityCalcs::TSocialSecurityCalcs(TSocialSecurityData* aData)
    : TSocialSecurityCalcs(aData, std::make_unique<TSSGenScenarios>())
{}

TSocialSecurityCalcs::TSocialSecurityCalcs(TSocialSecurityData* aData, std::unique_ptr<TSSGenScenarios> aGenerated)
    : FCurrentYear(static_cast<Word>(YearOf(Date()))), FQuickSelectManager(std::make_unique<TSSQuickSelectManager>()),
      FGeneratedScenarios(std::move(aGenerated)), FSavedScenarios(std::make_unique<TSSScenarios>()), FData(aData)
{}

TSocialSecurityCalcs::~TSocialSecurityCalcs() = default;

std::unique_ptr<TSSScenario> TSocialSecurityCalcs::CreateScenario(TDateTime aOrigClientDate, TDateTime aOrigSpouseDate)
{
    return std::make_unique<TSSScenario>(FData, aOrigClientDate, aOrigSpouseDate);
}

std::unique_ptr<TSSScenarios> TSocialSecurityCalcs::CreateScenarioList()
{
    return std::make_unique<TSSScenarios>();
}

void TSocialSecurityCalcs::Calculate()
{
    SSTrace(u"Calculate"_s);
    RetireGenerated();
    GenerateScenarios();
    ApplySavedScenarioIDs();
    SetCalcState(csCalculating);
    FGeneratedScenarios->CalculateAll();
    SetCalcState(csIdle);
}

TDateTime TSocialSecurityCalcs::NextStartDate(TDateTime aDate, TDateTime aLimit) const
{
    // The quick frequency chooses its own dates; walked directly it steps
    // a year, so that a walk always ends.
    int step = ScenarioFrequencyMonths(FStepFrequency >= 0 ? static_cast<TScenarioFrequency>(FStepFrequency)
                                                           : FData->ScenarioFreq());
    if (step < 1)
        step = 12;
    const TDateTime next = FirstDayOfMonthDate(IncMonth(aDate, step));
    if (next > aLimit && aLimit > aDate)
        return aLimit;
    return next;
}

TDateTime TSocialSecurityCalcs::LatestStart(const TSSPerson& aPerson, TDateTime aDate) const
{
    const TDateTime latest = FirstDayOfMonthDate(std::min(aPerson.Age70Date(), aDate));
    if (latest < Now() && aPerson.BenefitMethod() == ssbmMonthlyIncome)
        return FirstDayOfNextMonth(Now());
    return latest;
}

void TSocialSecurityCalcs::GenerateScenarios()
{
    const TSSPerson& c = FData->Client();
    const TSSPerson& s = FData->Spouse();
    if (FData->IncludeSpouse())
        GenerateScenarios(c.EarliestStartDate(), c.Age70Date(), s.EarliestStartDate(), s.Age70Date());
    else
        GenerateScenarios(c.EarliestStartDate(), c.Age70Date(), 0, 0);
}

void TSocialSecurityCalcs::RetireGenerated()
{
    std::vector<std::unique_ptr<TSSScenario>> items = FGeneratedScenarios->TakeAll();
    if (FRetired.empty())
        FRetired.swap(items);
    else
        std::move(items.begin(), items.end(), std::back_inserter(FRetired));
}

bool TSocialSecurityCalcs::PairBuilt(TSSScenario&)
{
    return false;
}

void TSocialSecurityCalcs::GenerateScenarios(TDateTime aClientEarliest, TDateTime aClientLatest,
                                             TDateTime aSpouseEarliest, TDateTime aSpouseLatest)
{
    // Whatever of the previous run the rows have not freed goes now.
    struct TFreeRetired
    {
        std::vector<std::unique_ptr<TSSScenario>>& Retired;
        std::map<std::tuple<int, int, double, TDateTime>, std::unique_ptr<TSSAction>>& Stale;
        ~TFreeRetired()
        {
            Retired.clear();
            Stale.clear();
        }
    } freeRetired{FRetired, FStaleMadeActions};
    TSSClient& client = FData->Client();
    TSSPerson& spouse = FData->Spouse();
    const bool couple = FData->IncludeSpouse();
    const bool widow = client.HasWidowBenes() && client.PredeceasedPIA() > Currency();
    if (client.BenefitMethod() == ssbmNone && (!couple || spouse.BenefitMethod() == ssbmNone) && !widow)
        return;
    if (!client.DOBValid() || (couple && !spouse.DOBValid()))
        return;

    ClearIndex();
    // The made actions of the previous generation are freed by the first
    // row job (or as this one ends), not here before the rows.
    FStaleMadeActions = std::move(FMadeActions);
    FMadeActions.clear();
    FMadeGeneration = gMadeGenerations.fetch_add(1, std::memory_order_relaxed) + 1;
    ReserveIndex(static_cast<std::size_t>(FGeneratedScenarios->Count()) + 64);
    for (int i = 0; i < FGeneratedScenarios->Count(); ++i)
        IndexScenario(i, WholeHash(KeyCodes(*FGeneratedScenarios->Items(i))));

    TDateTime cStart = FirstDayOfMonthDate(std::max(client.EarliestStartDate(), aClientEarliest));
    const TDateTime cEnd = LatestStart(client, aClientLatest);
    if (couple)
    {
        GenerateCoupleScenarios(cStart, cEnd,
                                FirstDayOfMonthDate(std::max(spouse.EarliestStartDate(), aSpouseEarliest)),
                                LatestStart(spouse, aSpouseLatest));
        return;
    }
    const TDateTime firstOwn = cStart;
    if (widow)
    {
        const TDateTime age60 = IncMonth(client.DOB(), 720);
        cStart = DayOf(client.DOB()) == 1 ? FirstDayOfMonthDate(age60) : FirstDayOfNextMonth(age60);
    }
    while (cStart <= cEnd)
    {
        if (cStart >= firstOwn)
            AddSingleScenario(cStart);
        AddWidowScenarios(cStart, cEnd);
        cStart = NextStartDate(cStart, cEnd);
    }
    AddSingleScenario(client.FRAFirstDayOfMonth());
    AddWidowScenarios(cStart, cEnd);
}

void TSocialSecurityCalcs::RunJobs(const std::vector<std::function<void()>>& aJobs,
                                   const std::function<void(std::size_t)>& aDone)
{
    for (std::size_t i = 0; i < aJobs.size(); ++i)
    {
        aJobs[i]();
        aDone(i);
    }
}

void TSocialSecurityCalcs::GenerateCoupleScenarios(TDateTime aClientStart, TDateTime aClientEnd, TDateTime aSpouseStart,
                                                   TDateTime aSpouseEnd)
{
    std::vector<TDateTime> clientDates;
    for (TDateTime c = aClientStart; c <= aClientEnd; c = NextStartDate(c, aClientEnd))
        clientDates.push_back(c);
    std::vector<TDateTime> spouseDates;
    for (TDateTime s = aSpouseStart; s <= aSpouseEnd; s = NextStartDate(s, aSpouseEnd))
        spouseDates.push_back(s);
    if (!spouseDates.empty())
    {
        const std::size_t most = static_cast<std::size_t>(FGeneratedScenarios->Count()) +
                                 clientDates.size() * spouseDates.size() + 1;
        FGeneratedScenarios->Reserve(static_cast<int>(most));
        ReserveIndex(most);
        // Each person's filings are made here, once, before the rows: made
        // by the rows, each would hold the lock while the others wait.
        MakeFilings(clientDates, spouseDates);
        // A job that fails leaves the list as it was before the grid, as
        // when the pairs were registered only once all were built.
        struct TUndoRows
        {
            TSSGenScenarios& List;
            const int Count;
            bool Done = false;
            ~TUndoRows()
            {
                if (!Done)
                    while (List.Count() > Count)
                        List.Delete(List.Count() - 1);
            }
        } undo{*FGeneratedScenarios, FGeneratedScenarios->Count()};
        // A job stops after its current pair when a stop is asked, as the
        // registration does after its current job.
        // The pairs in row order (one client start date with every spouse
        // start date, then the next), in runs of about kPairsPerJob (a
        // small grid in kMinJobs runs, so that it still spreads over the
        // threads): a job per run, registered in turn. A large grid ends in
        // runs a quarter as long, so that the threads run out of work at
        // nearly the same time. Job k frees its share of the previous run's
        // scenarios, a part before each of its pairs (no two jobs touch the
        // same one).
        constexpr std::size_t kPairsPerJob = 48;
        constexpr std::size_t kMinJobs = 32;
        const std::size_t pairs = clientDates.size() * spouseDates.size();
        // Job k builds the pairs from bounds[k] to bounds[k + 1].
        std::vector<std::size_t> bounds;
        const auto split = [&bounds](std::size_t aFirst, std::size_t aCount, std::size_t aJobs) {
            for (std::size_t k = 0; k < aJobs; ++k)
                bounds.push_back(aFirst + aCount * k / aJobs);
        };
        if (pairs / kPairsPerJob >= kMinJobs)
        {
            const std::size_t tail = pairs / 8;
            split(0, pairs - tail, (pairs - tail) / kPairsPerJob);
            split(pairs - tail, tail, std::max<std::size_t>(1, tail / (kPairsPerJob / 4)));
        }
        else
            split(0, pairs, std::min(pairs, kMinJobs));
        bounds.push_back(pairs);
        const std::size_t jobCount = bounds.size() - 1;
        std::vector<std::vector<TCandidate>> rows(jobCount);
        std::vector<std::function<void()>> jobs;
        jobs.reserve(jobCount);
        const std::size_t retired = FRetired.size();
        for (std::size_t k = 0; k < jobCount; ++k)
            jobs.emplace_back([this, &rows, &clientDates, &spouseDates, k, pairs, retired, firstPair = bounds[k],
                               endPair = bounds[k + 1]] {
                // The previous generation's filings go first, side by side
                // with the other jobs.
                if (k == 0)
                    FStaleMadeActions.clear();
                const std::size_t first = retired * firstPair / pairs;
                const std::size_t last = retired * endPair / pairs;
                std::size_t freed = first;
                // Built into a list of the job's own and handed over once:
                // the jobs' lists sit side by side.
                std::vector<TCandidate> built;
                built.reserve(endPair - firstPair);
                for (std::size_t q = firstPair; q < endPair; ++q)
                {
                    for (const std::size_t upTo = first + (last - first) * (q + 1 - firstPair) / (endPair - firstPair);
                         freed < upTo; ++freed)
                        FRetired[freed].reset();
                    MakeScenarioPairs(clientDates[q / spouseDates.size()], spouseDates[q % spouseDates.size()], built);
                    if (StoppingCalculations())
                        break;
                }
                rows[k] = std::move(built);
            });
        bool stopped = false;
        RunJobs(jobs, [&](std::size_t r) {
            if (stopped)
                return;
            std::vector<TCandidate>& row = rows[r];
            constexpr std::size_t kAhead = 4;
            for (std::size_t j = 0; j < row.size(); ++j)
            {
                if (j + kAhead < row.size())
                    PrefetchIndex(row[j + kAhead]);
                Register(std::move(row[j]));
            }
            // Its room goes now, while the other jobs still build.
            std::vector<TCandidate>().swap(rows[r]);
            if (StoppingCalculations())
            {
                SSTrace(u"Cancelling out of GenerateScenarios"_s);
                stopped = true;
            }
        });
        undo.Done = true;
        if (stopped)
            return;
    }
    std::vector<TCandidate> fra;
    MakeScenarioPairs(FData->Client().FRAFirstDayOfMonth(), FData->Spouse().FRAFirstDayOfMonth(), fra);
    for (TCandidate& candidate : fra)
        Register(std::move(candidate));
}

void TSocialSecurityCalcs::MakeFilings(const std::vector<TDateTime>& aClientDates,
                                       const std::vector<TDateTime>& aSpouseDates)
{
    struct TFiling
    {
        TClientSpouse CS;
        TDateTime Date;
        std::unique_ptr<TSSAction> Made;
    };
    std::vector<TFiling> filings;
    bool readOnly = true;
    for (const auto& [cs, dates] : {std::pair{csClient, &aClientDates}, std::pair{csSpouse, &aSpouseDates}})
    {
        const TSSPerson& person = FData->GetPerson(cs);
        if (person.BenefitMethod() == ssbmNone)
            continue;
        readOnly = readOnly && person.OwnBenefitScheduleReadsOnly();
        for (TDateTime d : *dates)
            filings.push_back({cs, d, nullptr});
    }
    if (!readOnly)
    {
        // The person's earnings are worked on: one after another.
        for (const TFiling& f : filings)
            FileAction(f.CS, FData->GetPerson(f.CS), f.Date);
        return;
    }
    // Made side by side in short runs (a filing formats its notes, which
    // costs more than the rest), then entered as FileAction enters them.
    constexpr std::size_t kFilingsPerJob = 8;
    std::vector<std::function<void()>> jobs;
    for (std::size_t first = 0; first < filings.size(); first += kFilingsPerJob)
        jobs.emplace_back([this, &filings, first, last = std::min(filings.size(), first + kFilingsPerJob)] {
            for (std::size_t i = first; i < last; ++i)
                filings[i].Made = MakeFileAction(FData->GetPerson(filings[i].CS), filings[i].Date);
        });
    RunJobs(jobs, [](std::size_t) {});
    std::unique_lock lock(FMadeActionsLock);
    for (TFiling& f : filings)
        FMadeActions.try_emplace(TMadeKey{static_cast<int>(ssaFile), static_cast<int>(f.CS), 0.0, f.Date},
                                 std::move(f.Made));
}

void TSocialSecurityCalcs::MakeScenarioPairs(TDateTime aClientDate, TDateTime aSpouseDate,
                                             std::vector<TCandidate>& aInto)
{
    // The pair with the spouse first has the very actions of the one with
    // the client first whenever both are made (each side's actions come
    // from the same calls for that side alone, in the same order), so that
    // no earlier scenario matches the one without the other: it is built
    // only in place of a first one that is not made.
    std::unique_ptr<TSSScenario> scenario = MakeScenarioPair(csClient, csSpouse, aClientDate, aSpouseDate);
    if (!scenario)
        scenario = MakeScenarioPair(csSpouse, csClient, aSpouseDate, aClientDate);
    // One with errors is never registered.
    if (!scenario || scenario->HasErrors())
        return;
    // A run ranks its scenarios by their figures; the months of the one the
    // adviser opens are calculated then.
    scenario->SetSummaryOnly(true);
    // The index's hashes come from the actions as built.
    TCandidate candidate = MakeCandidate(std::move(scenario));
    candidate.Calculated = PairBuilt(*candidate.Scenario);
    if (candidate.Calculated)
        candidate.Figures = {candidate.Scenario->LifetimeIncome(), candidate.Scenario->HasCalcErrors()};
    aInto.push_back(std::move(candidate));
}

TSocialSecurityCalcs::TCandidate TSocialSecurityCalcs::MakeCandidate(std::unique_ptr<TSSScenario> aScenario)
{
    TCandidate candidate{std::move(aScenario), {}, false, {}};
    const TKeyCodes codes = KeyCodes(*candidate.Scenario);
    if (static_cast<std::size_t>(codes.size()) <= kMaxIndexedCodes)
    {
        const unsigned subsets = 1U << codes.size();
        candidate.Subsets.resize(subsets);
        for (unsigned mask = 0; mask < subsets; ++mask)
            candidate.Subsets[mask] = HashCodes(codes, mask);
    }
    return candidate;
}

double TSocialSecurityCalcs::AssumedCOLA() const
{
    return (FData->EffectiveCOLA() - 1) * 100;
}

double TSocialSecurityCalcs::Grow(TDateTime aDate, double aIncome, int aBaseYear) const
{
    const int base = aBaseYear > 0 ? aBaseYear : FCurrentYear;
    return SSFloorToDollar(SSAmountWithCOLAs(aIncome, base, YearOf(aDate), AssumedCOLA()));
}

double TSocialSecurityCalcs::SpousalExcess(const TSSPerson& aWorker, const TSSPerson& aBeneficiary,
                                           const TSSAction* aOwn) const
{
    const double half = aWorker.GetSpousalBenefit(aBeneficiary, true).ToDouble();
    if (half <= 0 || !aOwn)
        return half;
    // Her own benefit counts at its PIA when reduced for age, at its amount
    // when delayed credits raise it (20 CFR 404.304, 404.407).
    double own = aBeneficiary.HasCalculatedBenefit() ? aBeneficiary.PIA().ToDouble() : 0;
    own = std::max(own, aOwn->IncomeForYear(std::numeric_limits<int>::max()));
    own = SSAmountInYear(own, aBeneficiary.COLABaseYear(), aWorker.COLABaseYear(), AssumedCOLA());
    return std::max(0.0, SSFloorToDime(half - own));
}

std::unique_ptr<TSSScenario> TSocialSecurityCalcs::MakeScenarioPair(TClientSpouse aP1, TClientSpouse aP2, TDateTime aD1,
                                                                    TDateTime aD2)
{
    const TSSPerson& p1 = FData->GetPerson(aP1);
    const TSSPerson& p2 = FData->GetPerson(aP2);
    if (p1.BenefitMethod() == ssbmNone || (p2.BenefitMethod() == ssbmNone && aD1 > aD2))
        return nullptr;
    auto scenario = aP1 == csClient ? CreateScenario(aD1, aD2) : CreateScenario(aD2, aD1);
    const TDateTime spousalDate = std::max(aD1, aD2);
    AddSpousalActions(aP2, aP1, aD1, spousalDate, *scenario);
    AddSpousalActions(aP1, aP2, aD2, spousalDate, *scenario);
    AddSurvivorBenefit(*scenario);
    return scenario;
}

void TSocialSecurityCalcs::AddSpousalActions(TClientSpouse aWorker, TClientSpouse aBeneficiary, TDateTime aOwnDate,
                                             TDateTime aSpousalDate, TSSScenario& aScenario)
{
    const TSSPerson& worker = FData->GetPerson(aWorker);
    TSSPerson& beneficiary = FData->GetPerson(aBeneficiary);
    TSSPersonScenario& side = aScenario.GetPerson(aBeneficiary);
    const TSSAction* ownAction = nullptr;
    if (beneficiary.BenefitMethod() != ssbmNone)
        if (auto own = FileAction(aBeneficiary, beneficiary, aOwnDate))
        {
            ownAction = own.get();
            side.AddAction(own.release());
        }
    // A person entitled to her own benefit gets on her spouse's record only
    // the excess of half his PIA over her own, reduced for her age on its
    // own.
    const double sp = SpousalExcess(worker, beneficiary, ownAction);
    const bool applies = sp > 0;
    const int baseYear = worker.COLABaseYear();
    std::unique_ptr<TSSAction> spousal;
    if (applies && beneficiary.Pension().SubjectToGPO() && beneficiary.Pension().Income() > Currency())
    {
        // An offset applies only to months before 2024 (the months of the
        // year loop take it off month by month): a benefit it takes whole
        // is still claimed, as it is paid in full from January 2024.
        const double g = beneficiary.GPOReductionByDate(aSpousalDate).ToDouble();
        const double h = SpousalAfterPenalty(beneficiary, sp, aSpousalDate);
        if (g > 0)
        {
            const double l = std::max(0.0, h - g);
            spousal = SpousalAction(aBeneficiary, beneficiary, sp, aSpousalDate, baseYear);
            if (l != 0)
            {
                spousal->Notes().append(kGPOReducedNote.arg(Dollars(h), Dollars(l)));
                spousal->SetDisplayIncome(l);
            }
            else
                spousal->Notes().append(kGPOWholeUntil2024Note.arg(Dollars(h)));
        }
    }
    if (applies)
        side.AddAction(spousal ? spousal.release()
                               : SpousalAction(aBeneficiary, beneficiary, sp, aSpousalDate, baseYear).release());
}

double TSocialSecurityCalcs::SpousalAfterPenalty(const TSSPerson& aBeneficiary, double aAmount, TDateTime aDate) const
{
    int monthsEarly = 0;
    const double penalty = aBeneficiary.GetSpousalBenefitPenalty(aDate, monthsEarly);
    if (aAmount * penalty > 0)
        aAmount -= aAmount * penalty;
    return Grow(aDate, aAmount);
}

std::unique_ptr<TSSAction> TSocialSecurityCalcs::MakeFileAction(TSSPerson& aPerson, TDateTime aDate) const
{
    int monthsAdj = 0;
    double income = 0;
    std::vector<TSSIncomeStep> steps;
    switch (aPerson.BenefitMethod())
    {
    case ssbmProjectedValue:
    case ssbmHistoricalIncome: aPerson.OwnBenefitSchedule(aDate, income, steps, monthsAdj); break;
    case ssbmMonthlyIncome:
        return std::make_unique<TSSAction>(ssaCurrBenefits, aPerson.EarliestStartDate(),
                                           aPerson.CurrentBenefit().ToDouble(), 0);
    case ssbmNone: return nullptr;
    }
    auto action = std::make_unique<TSSAction>(ssaFile, aDate, income, std::max(0, -monthsAdj));
    action->SetSteps(std::move(steps));
    const int base = aPerson.COLABaseYear();
    if (monthsAdj < 0 && aPerson.PIA() > Currency(income))
        action->Notes().append(kEarlyFilingNote.arg(Dollars(Grow(aDate, aPerson.PIA().ToDouble(), base)),
                                                    Dollars(Grow(aDate, income, base))));
    return action;
}

std::unique_ptr<TSSAction> TSocialSecurityCalcs::CachedAction(TSSActionType aType, TClientSpouse aCS, double aAmount,
                                                              TDateTime aDate, bool aShared,
                                                              const std::function<std::unique_ptr<TSSAction>()>& aMake)
{
    const TMadeKey key = std::make_tuple(static_cast<int>(aType), static_cast<int>(aCS), aAmount, aDate);
    TThreadMade& local = tThreadMade;
    if (local.Generation != FMadeGeneration)
    {
        local.Made.clear();
        local.Generation = FMadeGeneration;
    }
    if (auto it = local.Made.find(key); it != local.Made.end())
        return it->second ? std::make_unique<TSSAction>(*it->second) : nullptr;
    if (!aShared)
    {
        const TSSAction* own = local.Made.emplace(key, aMake()).first->second.get();
        return own ? std::make_unique<TSSAction>(*own) : nullptr;
    }
    const TSSAction* made = nullptr;
    bool found = false;
    {
        // Most are made already: the jobs look them up side by side.
        std::shared_lock lock(FMadeActionsLock);
        if (auto it = FMadeActions.find(key); it != FMadeActions.end())
        {
            made = it->second.get();
            found = true;
        }
    }
    if (!found)
    {
        std::unique_lock lock(FMadeActionsLock);
        auto it = FMadeActions.find(key);
        if (it == FMadeActions.end())
            it = FMadeActions.emplace(key, aMake()).first;
        made = it->second.get();
    }
    // A made action never changes: copied outside the lock.
    const TSSAction* own = local.Made.emplace(key, OwnCopy(made)).first->second.get();
    return own ? std::make_unique<TSSAction>(*own) : nullptr;
}

std::unique_ptr<TSSAction> TSocialSecurityCalcs::FileAction(TClientSpouse aCS, TSSPerson& aPerson, TDateTime aDate)
{
    // Handed over by reference: a std::function would put a copy of the
    // lambda (three references) on the heap for every call.
    const auto make = [&] { return MakeFileAction(aPerson, aDate); };
    return CachedAction(ssaFile, aCS, 0, aDate, true, std::cref(make));
}

std::unique_ptr<TSSAction> TSocialSecurityCalcs::SpousalAction(TClientSpouse aCS, const TSSPerson& aBeneficiary,
                                                               double aAmount, TDateTime aDate, int aBaseYear)
{
    const auto make = [&] { return MakeSpousalAction(aBeneficiary, aAmount, aDate, aBaseYear); };
    return CachedAction(ssaSpousal, aCS, aAmount, aDate, false, std::cref(make));
}

std::unique_ptr<TSSAction> TSocialSecurityCalcs::MakeSpousalAction(const TSSPerson& aBeneficiary, double aAmount,
                                                                   TDateTime aDate, int aBaseYear) const
{
    int monthsEarly = 0;
    const double penalty = aBeneficiary.GetSpousalBenefitPenalty(aDate, monthsEarly);
    auto action = std::make_unique<TSSAction>(ssaSpousal, aDate, aAmount, monthsEarly);
    action->SetDisplayIncome(Grow(aDate, aAmount, aBaseYear));
    const double reduced = SSFloorToDime(aAmount - penalty * aAmount);
    if (reduced < aAmount)
    {
        action->SetDisplayIncome(Grow(aDate, reduced, aBaseYear));
        action->Notes().append(
            kEarlyFilingNote.arg(Dollars(Grow(aDate, aAmount, aBaseYear)), Dollars(Grow(aDate, reduced, aBaseYear))));
        action->SetIncome(reduced);
    }
    return action;
}

void TSocialSecurityCalcs::AddSingleScenario(TDateTime aDate)
{
    auto action = MakeFileAction(FData->Client(), aDate);
    if (!action)
        return;
    auto scenario = CreateScenario(aDate, 0);
    scenario->Client().AddAction(action.release());
    AddScenario(std::move(scenario));
}

void TSocialSecurityCalcs::AddExSpouseScenario(TDateTime aDate)
{
    TSSClient& client = FData->Client();
    const double ex = client.GetExSpousalBenefit().ToDouble();
    if (client.PIA() >= Currency(ex))
        return;
    auto scenario = CreateScenario(aDate, 0);
    // Filing for one benefit files for both (deemed filing): her own from
    // the same month, and on the former spouse's record the excess of half
    // his PIA (entered in today's dollars) over her own PIA.
    auto own = client.HasCalculatedBenefit() ? MakeFileAction(client, aDate) : nullptr;
    double excess = ex;
    if (own)
    {
        const double ownPIA = std::max(client.PIA().ToDouble(), own->IncomeForYear(std::numeric_limits<int>::max()));
        excess = SSFloorToDime(ex - SSAmountInYear(ownPIA, client.COLABaseYear(), FCurrentYear, AssumedCOLA()));
        scenario->Client().AddAction(own.release());
    }
    if (excess > 0)
        scenario->Client().AddAction(MakeSpousalAction(client, excess, aDate, FCurrentYear).release());
    AddScenario(std::move(scenario));
}

void TSocialSecurityCalcs::AddWidowScenario(TDateTime aSurvivorDate, TDateTime aOwnDate)
{
    TSSClient& client = FData->Client();
    const double age = CountMonthsBetweenDates(client.DOB(), aSurvivorDate) / 12.0;
    const double survivorFRA = client.SurvivorFRA();
    const double factor =
        survivorFRA >= age && survivorFRA > 60 ? 0.715 + 0.285 * (age - 60) / (survivorFRA - 60) : 1.0;
    const double predeceased = client.PredeceasedPIA().ToDouble();
    const double income = factor * predeceased;
    auto scenario = CreateScenario(aSurvivorDate, 0);
    auto survivor = std::make_unique<TSSAction>(ssaSurvivor, aSurvivorDate, income, 0);
    if (factor < 1)
        survivor->Notes().append(
            kEarlyFilingNote.arg(Dollars(Grow(aSurvivorDate, predeceased)), Dollars(Grow(aSurvivorDate, income))));
    scenario->Client().AddAction(survivor.release());
    if (aOwnDate > aSurvivorDate)
        if (auto own = MakeFileAction(client, aOwnDate))
            scenario->Client().AddAction(own.release());
    AddScenario(std::move(scenario));
}

void TSocialSecurityCalcs::AddWidowScenarios(TDateTime aFirst, TDateTime aEnd)
{
    const TSSClient& client = FData->Client();
    if (client.HasExSpouseBenes())
        AddExSpouseScenario(aFirst);
    if (!client.HasWidowBenes())
        return;
    AddWidowScenario(aFirst, 0);
    for (TDateTime d = aFirst; d <= aEnd; d = NextStartDate(d, aEnd))
        AddWidowScenario(aFirst, d);
}

void TSocialSecurityCalcs::AddSurvivorBenefit(TSSScenario& aScenario)
{
    if (!FData->IncludeSpouse())
        return;
    const TSSPerson& client = FData->Client();
    const TSSPerson& spouse = FData->Spouse();
    if (client.LifeExpectDate() == spouse.LifeExpectDate())
        return;
    const TClientSpouse survivorCS = client.LifeExpectDate() > spouse.LifeExpectDate() ? csClient : csSpouse;
    const TClientSpouse deceasedCS = survivorCS == csClient ? csSpouse : csClient;
    const TSSPerson& survivor = FData->GetPerson(survivorCS);
    const TSSPerson& deceased = FData->GetPerson(deceasedCS);
    const TDateTime survDate = FirstDayOfNextMonth(deceased.LifeExpectDate());
    if (survivor.LifeExpectDate() < LastDayOfMonthDate(survDate))
        return;
    TSSPersonScenario& survivorSide = aScenario.GetPerson(survivorCS);
    const TSSActions& deceasedActions = aScenario.GetPerson(deceasedCS).Actions();
    const TSSAction* base = deceased.BenefitMethod() == ssbmMonthlyIncome
                                ? deceasedActions.GetActionByType(ssaCurrBenefits)
                                : deceasedActions.GetActionByType(ssaFile);
    if (!base)
        return;
    // The deceased's benefit as last paid (delayed credits and
    // recomputations in), against the survivor's own.
    double surv = base->IncomeForYear(std::numeric_limits<int>::max());
    const TSSAction* ownAction = survivorSide.Actions().GetActionByType(ssaFile);
    const double own = ownAction ? ownAction->IncomeForYear(std::numeric_limits<int>::max()) : 0;
    if (own >= surv)
        return;
    QStringList notes;
    const double minimum = 0.825 * deceased.PIA().ToDouble();
    if (surv < minimum)
    {
        surv = minimum;
        notes << kSurvivorMinimumNote;
    }
    TDateTime startDate = survDate;
    const double gpo = survivor.Pension().SubjectToGPO() && survivor.Pension().Income() > Currency()
                           ? survivor.GPOReductionByDate(survDate).ToDouble()
                           : 0;
    // Only an offset that applies (none for months after 2023) is noted.
    if (gpo > 0)
    {
        const double ownG = Grow(survDate, own);
        const double survG = Grow(survDate, surv);
        const double t = std::max(0.0, survG - gpo);
        if (t > ownG)
            notes << kGPOReducedNote.arg(Dollars(survG), Dollars(t));
        else
        {
            // The offset ends with December 2023: the survivor keeps her own
            // benefit while it applies and takes the larger survivor
            // benefit from January 2024 (the month loop replaces her own
            // benefit from the survivor action's date).
            startDate = std::max(survDate, SSOffsetsRepealedFrom());
            notes << kGPOSurvivorFrom2024Note.arg(Dollars(survG), Dollars(t));
        }
    }
    auto action = std::make_unique<TSSAction>(ssaSurvivor, startDate, surv, 0);
    action->Notes() = notes;
    survivorSide.AddAction(action.release());
    TSSActions& actions = survivorSide.Actions();
    while (actions.Count() > 0 && actions.Items(actions.Count() - 1)->ActionType() != ssaSurvivor)
        actions.Delete(actions.Count() - 1);
}

void TSocialSecurityCalcs::AddScenario(std::unique_ptr<TSSScenario> aScenario)
{
    AddSurvivorBenefit(*aScenario);
    if (aScenario->HasErrors())
        return;
    aScenario->SetSummaryOnly(true);
    Register(MakeCandidate(std::move(aScenario)));
}

void TSocialSecurityCalcs::Register(TCandidate aCandidate)
{
    // Built for its summary (SetSummaryOnly) where it was made: the list is
    // walked here without touching the scenario unless a look-up finds one.
    if (FindRegistered(aCandidate))
        return;
    const std::uint64_t whole =
        aCandidate.Subsets.isEmpty() ? WholeHash(KeyCodes(*aCandidate.Scenario)) : aCandidate.Subsets.back();
    IndexScenario(aCandidate.Calculated
                      ? FGeneratedScenarios->AddCalculated(std::move(aCandidate.Scenario), aCandidate.Figures)
                      : FGeneratedScenarios->Add(std::move(aCandidate.Scenario)),
                  whole);
}

namespace {

// The word and bit of aHash in an index filter of aWords words.
std::pair<std::size_t, std::uint64_t> FilterBit(std::uint64_t aHash, std::size_t aWords)
{
    const std::size_t bit = static_cast<std::size_t>(aHash >> 40) & (aWords * 64 - 1);
    return {bit / 64, std::uint64_t{1} << (bit % 64)};
}

}   // namespace

void TSocialSecurityCalcs::ClearIndex()
{
    std::fill(FIndexSlots.begin(), FIndexSlots.end(), TIndexSlot{});
    std::fill(FIndexFilter.begin(), FIndexFilter.end(), 0);
    FIndexed = 0;
}

void TSocialSecurityCalcs::ReserveIndex(std::size_t aEntries)
{
    std::size_t size = 64;
    while (size < aEntries * 2)
        size *= 2;
    if (size <= FIndexSlots.size())
        return;
    std::vector<TIndexSlot> old(size);
    old.swap(FIndexSlots);
    // Four bits a slot: at most an eighth of them set.
    FIndexFilter.assign(size / 16, 0);
    for (const TIndexSlot& slot : old)
        if (slot.Index >= 0)
        {
            std::size_t i = slot.Hash & (FIndexSlots.size() - 1);
            while (FIndexSlots[i].Index >= 0)
                i = (i + 1) & (FIndexSlots.size() - 1);
            FIndexSlots[i] = slot;
            const auto [word, bit] = FilterBit(slot.Hash, FIndexFilter.size());
            FIndexFilter[word] |= bit;
        }
}

void TSocialSecurityCalcs::IndexScenario(int aIndex, std::uint64_t aHash)
{
    ReserveIndex(FIndexed + 1);
    const std::size_t mask = FIndexSlots.size() - 1;
    std::size_t i = aHash & mask;
    while (FIndexSlots[i].Index >= 0)
        i = (i + 1) & mask;
    FIndexSlots[i] = {aHash, aIndex};
    const auto [word, bit] = FilterBit(aHash, FIndexFilter.size());
    FIndexFilter[word] |= bit;
    ++FIndexed;
}

void TSocialSecurityCalcs::PrefetchIndex(const TCandidate& aCandidate) const
{
    if (!aCandidate.Subsets.isEmpty() && !FIndexSlots.empty())
        __builtin_prefetch(&FIndexSlots[aCandidate.Subsets.back() & (FIndexSlots.size() - 1)], 1);
}

TSSScenario* TSocialSecurityCalcs::FindRegistered(const TCandidate& aCandidate) const
{
    const TSSScenario& scenario = *aCandidate.Scenario;
    if (aCandidate.Subsets.isEmpty() || FIndexed != static_cast<std::size_t>(FGeneratedScenarios->Count()))
        return FGeneratedScenarios->FindMatching(scenario);
    // A registered scenario matches when its claiming actions are among
    // this one's: look up every subset, keep the earliest in the list.
    int firstIndex = -1;
    const std::size_t mask = FIndexSlots.size() - 1;
    for (const std::uint64_t hash : aCandidate.Subsets)
    {
        // No scenario of the index has this hash: no slot to read.
        if (const auto [word, bit] = FilterBit(hash, FIndexFilter.size()); !(FIndexFilter[word] & bit))
            continue;
        for (std::size_t i = hash & mask; FIndexSlots[i].Index >= 0; i = (i + 1) & mask)
        {
            const TIndexSlot& slot = FIndexSlots[i];
            if (slot.Hash != hash || (firstIndex >= 0 && slot.Index >= firstIndex))
                continue;
            if (TSSScenarios::SameScenario(*FGeneratedScenarios->Items(slot.Index), scenario))
                firstIndex = slot.Index;
        }
    }
    return firstIndex < 0 ? nullptr : FGeneratedScenarios->Items(firstIndex);
}

void TSocialSecurityCalcs::ApplySavedScenarioIDs()
{
    for (int i = 0; i < FSavedScenarios->Count(); ++i)
        if (TSSScenario* match = FGeneratedScenarios->FindMatching(*FSavedScenarios->Items(i)))
            match->SetID(FSavedScenarios->Items(i)->ID());
}

void TSocialSecurityCalcs::SaveGeneratedScenarios()
{
    TSSGenScenarios& generated = *FGeneratedScenarios;
    if (generated.Count() == 0)
        return;
    FSavedScenarios->Clear();
    std::vector<TSSScenario*> twins;
    for (int i = 0; i < generated.Count(); ++i)
    {
        TSSScenario* g = generated.Items(i);
        if (g->ID() < 0)
            continue;
        auto copy = CreateScenario(0, 0);
        copy->Assign(*g);
        // A saved scenario is shown month by month.
        copy->CalculateRecords();
        FSavedScenarios->Add(std::move(copy));
        twins.push_back(g);
    }
    for (int i = 0; i < FSavedScenarios->Count(); ++i)
    {
        TSSScenario* s = FSavedScenarios->Items(i);
        if (s->ID() < 0 || !s->TagName().isEmpty())
            continue;
        for (int n = 1;; ++n)
        {
            const QString name = u"Scenario "_s + QString::number(n);
            bool used = false;
            for (int j = 0; j < FSavedScenarios->Count() && !used; ++j)
                used = SameText(FSavedScenarios->Items(j)->TagName(), name);
            if (!used)
            {
                s->SetTagName(name);
                twins[static_cast<std::size_t>(i)]->SetTagName(name);
                break;
            }
        }
    }
    const auto it = std::find(twins.begin(), twins.end(), generated.HighestIncome());
    if (it != twins.end() && it != twins.begin())
        FSavedScenarios->Move(static_cast<int>(it - twins.begin()), 0);
}

void TSocialSecurityCalcs::UpdateScenarioAnalysis()
{
    if (FData->CalcAnalysis() == sscaNone)
        return;
    const double rate = SSTimeValueRate(*FData);
    for (int i = 0; i < FGeneratedScenarios->Count(); ++i)
        FGeneratedScenarios->Items(i)->SetTimeValueRate(rate);
}

void TSocialSecurityCalcs::UpdateQuickSelectScenarios()
{
    TSSQuickSelectManager& manager = *FQuickSelectManager;
    manager.ClearScenarios();
    const bool couple = FData->IncludeSpouse();
    const TSSCompareIncomeMethod analysis = FData->CalcAnalysis();
    const TSSQuickSelects& pickers = manager.QuickSelects();
    for (int i = 0; i < FGeneratedScenarios->Count(); ++i)
    {
        TSSScenario& s = *FGeneratedScenarios->Items(i);
        s.QuickSelectIds().clear();
        for (int q = 0; q < pickers.Count(); ++q)
        {
            TSSQuickSelectBase& picker = *pickers.Items(q);
            const TSSQuickSelectType type = picker.SelectType();
            if (picker.RequiresSpouse() && !couple)
                continue;
            if ((type == qstHighestReal || type == qstLowestReal) && analysis != sscaTimeValueMoney)
                continue;
            if ((type == qstHighestInvestment || type == qstLowestInvestment) && analysis != sscaLumpSumInvestment)
                continue;
            if (picker.Compare(s))
                picker.SetTag(i);
        }
    }
    manager.UpdateScenarioTags();
}
