#pragma once
// The claiming strategies of one household: TSocialSecurityCalcs owns the
// generated scenarios, the saved ones and the quick-select pickers.
// Generating walks every pair of claiming start dates of client and spouse
// (or every start date of a single client) from each person's earliest
// start to age 70 in steps of the scenario frequency, builds each pair's
// own filing, spousal, ex-spouse, widow(er) and survivor actions with their
// notes, drops duplicates and scenarios with errors, and adds the scenario
// in which both claim at FRA.
//
//   TSocialSecurityCalcs calcs(&data);     // data.CalcPersons() done
//   calcs.Calculate();                     // generate and calculate
//   TSSScenario* best = calcs.GeneratedScenarios().HighestIncome();
//   calcs.UpdateQuickSelectScenarios();
//
// Generated scenarios are calculated for their summary figures only (see
// TSSScenario::SummaryOnly); a saved copy is calculated with its months.
//
// Generation reads the data and its persons and never changes them; it
// stops after the current pair of a couple when StopCalculations is asked
// from another thread (RequestStop). A couple's pairs are built in row
// order (one client start date with every spouse start date, then the
// next) in runs of a few dozen pairs, as independent jobs, which the
// background calculator runs in parallel; the runs are registered in
// order, each as soon as it and the runs before it are built (while the
// later ones are still being built), so that the list and the duplicate
// rule are those of a walk pair after pair.
//
// A new run does not free the previous run's scenarios first: the jobs of
// the next generation free them as they go, a share before each pair they
// build, so that the allocator hands the freed blocks straight back to the
// same thread instead of every thread queueing on the others' memory.
#include "core/types/DateTime.h"
#include "socialsecurity/SocialSecurityTypes.h"

#include <QString>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <tuple>
#include <vector>

class TSSAction;
class TSSPerson;
class TSSPersonScenario;
class TSSQuickSelectManager;
class TSSScenario;
class TSocialSecurityData;

// A line to the developer trace when tracing is on.
void SSTrace(const QString& aMsg);

class TSSScenarios
{
public:
    TSSScenarios() = default;
    virtual ~TSSScenarios();
    TSSScenarios(const TSSScenarios&) = delete;
    TSSScenarios& operator=(const TSSScenarios&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    TSSScenario* Items(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)).get(); }
    int Add(std::unique_ptr<TSSScenario> aItem);
    void Reserve(int aCount) { FItems.reserve(static_cast<std::size_t>(std::max(0, aCount))); }
    void Delete(int aIndex);
    void Move(int aFrom, int aTo);
    virtual void Clear();
    int IndexOf(const TSSScenario* aItem) const;
    int IndexOfID(int aID) const;
    TSSScenario* ByID(int aID) const;
    // Every file, spousal and survivor action of aItem1's client has a
    // counterpart (type, date, income within a cent) among aItem2's, and
    // likewise for the spouses; one direction only.
    static bool SameScenario(const TSSScenario& aItem1, const TSSScenario& aItem2);
    TSSScenario* FindMatching(const TSSScenario& aScenario) const;
    // The earliest start (31 December 2099 for none) and the latest end.
    TDateTime IncomeStartDate() const;
    TDateTime IncomeEndDate() const;

protected:
    std::vector<std::unique_ptr<TSSScenario>> FItems;
    // Counts every change of the list (adds, deletes, moves, clears).
    std::uint64_t FChanges = 0;
};

// What ranking a run reads of a scenario once calculated for its summary
// (LifetimeIncome, HasCalcErrors), taken where it was calculated.
struct TSSRankFigures
{
    double LifetimeIncome = 0;
    bool CalcErrors = false;
};

class TSSGenScenarios : public TSSScenarios
{
public:
    void Clear() override;
    // Empties the list and hands its scenarios over, unfreed.
    std::vector<std::unique_ptr<TSSScenario>> TakeAll();
    TSSScenario* HighestIncome() const { return FHighestIncomeScenario; }
    TSSCompareIncomeMethod CompareIncomeMethod() const { return FCompareIncomeMethod; }
    void SetCompareIncomeMethod(TSSCompareIncomeMethod aValue);
    // Calculates every scenario, last to first, then AfterCalculate.
    virtual void CalculateAll();
    // Drops the scenarios with calculation errors and ranks the rest.
    virtual void AfterCalculate();
    void UpdateIncomeScenarios();
    TSSScenario* GetEarliest() const;
    // Adds a scenario calculated for its summary where it was built, with
    // the figures read of it there: while every scenario of the list came
    // in this way (and the list has not changed otherwise), a run need not
    // walk the scenarios to find the uncalculated ones or to rank them.
    int AddCalculated(std::unique_ptr<TSSScenario> aItem, const TSSRankFigures& aFigures);

protected:
    void SetHighestIncome(TSSScenario* aScenario) { FHighestIncomeScenario = aScenario; }
    // The figures of every scenario, in list order, when each came through
    // AddCalculated since the list was last cleared; nullptr otherwise.
    const std::vector<TSSRankFigures>* CalculatedFigures() const;
    // While CalculatedFigures answers: the first of the highest lifetime
    // income among them and whether any has calculation errors, followed
    // as the figures come in, so that a run's end need not walk them.
    std::size_t CalculatedHighest() const { return FFiguresHighest; }
    bool CalculatedErrors() const { return FFiguresErrors; }

private:
    std::vector<TSSRankFigures> FFigures;
    // FChanges when FFigures last matched the list.
    std::uint64_t FFiguresAt = 0;
    std::size_t FFiguresHighest = 0;
    bool FFiguresErrors = false;
    TSSScenario* FHighestIncomeScenario = nullptr;
    TSSCompareIncomeMethod FCompareIncomeMethod = sscaNone;
};

class TSocialSecurityCalcs
{
public:
    explicit TSocialSecurityCalcs(TSocialSecurityData* aData);
    virtual ~TSocialSecurityCalcs();
    TSocialSecurityCalcs(const TSocialSecurityCalcs&) = delete;
    TSocialSecurityCalcs& operator=(const TSocialSecurityCalcs&) = delete;

    TSocialSecurityData* Data() const { return FData; }
    TSSGenScenarios& GeneratedScenarios() { return *FGeneratedScenarios; }
    TSSScenarios& SavedScenarios1() { return *FSavedScenarios; }
    TSSQuickSelectManager& QuickSelectManager() { return *FQuickSelectManager; }
    TCalculatingState CalcState() const { return FCalcState; }
    Word CurrentYear() const { return FCurrentYear; }

    // Generates and calculates, here and now.
    virtual void Calculate();
    virtual std::unique_ptr<TSSScenario> CreateScenario(TDateTime aOrigClientDate, TDateTime aOrigSpouseDate);
    virtual std::unique_ptr<TSSScenarios> CreateScenarioList();

    // Over each person's window from its earliest start to age 70.
    void GenerateScenarios();
    void GenerateScenarios(TDateTime aClientEarliest, TDateTime aClientLatest, TDateTime aSpouseEarliest,
                           TDateTime aSpouseLatest);
    void ApplySavedScenarioIDs();
    void SaveGeneratedScenarios();
    void UpdateScenarioAnalysis();
    void UpdateQuickSelectScenarios();

    // The next start of a window walk: aDate plus one step, first of the
    // month, never beyond aLimit when aLimit is still ahead.
    TDateTime NextStartDate(TDateTime aDate, TDateTime aLimit) const;
    // The last claiming month of a person within the window ending aDate.
    TDateTime LatestStart(const TSSPerson& aPerson, TDateTime aDate) const;

protected:
    TSocialSecurityCalcs(TSocialSecurityData* aData, std::unique_ptr<TSSGenScenarios> aGenerated);

    bool StoppingCalculations() const { return FStoppingCalculations.load(std::memory_order_relaxed); }
    void SetStoppingCalculations(bool aValue) { FStoppingCalculations.store(aValue, std::memory_order_relaxed); }
    void SetCalcState(TCalculatingState aValue) { FCalcState.store(aValue); }
    // The step of a walk in place of the data's frequency (the quick search
    // sets one per pass without writing the shared data); -1 for none.
    void SetStepFrequency(int aFrequency) { FStepFrequency = aFrequency; }
    // Runs every job and returns when all have ended (an exception of a job
    // comes out here): one after another here, on the thread pool in the
    // background calculator. aDone(i) runs on this thread for each job in
    // turn, once that job has ended, while later jobs may still run; after
    // a job failed, it runs for none.
    virtual void RunJobs(const std::vector<std::function<void()>>& aJobs,
                         const std::function<void(std::size_t)>& aDone);
    // A pair of a couple's grid, built (for its summary) and not yet
    // registered, on the thread that built it: the background calculator
    // calculates it there, while it is still in that core's cache, and
    // answers true. Nothing here (the list is calculated once generated).
    virtual bool PairBuilt(TSSScenario& aScenario);
    // Moves the generated scenarios aside for the next generation to free
    // (see above); their calculations must have ended.
    void RetireGenerated();

private:
    // A scenario built (by a job) and waiting for registration, with the
    // index's hashes of every subset of its claiming actions, the whole set
    // last (figured where it is built, so that registration only looks
    // up); none when it has too many actions for the index.
    struct TCandidate
    {
        std::unique_ptr<TSSScenario> Scenario;
        QVarLengthArray<std::uint64_t, 32> Subsets;
        // Calculated where built (PairBuilt), with its figures read there.
        bool Calculated = false;
        TSSRankFigures Figures;
    };
    static TCandidate MakeCandidate(std::unique_ptr<TSSScenario> aScenario);
    // Each person's filings at aClientDates and aSpouseDates into the
    // generation's made actions (on the pool when the persons stay
    // unchanged by them).
    void MakeFilings(const std::vector<TDateTime>& aClientDates, const std::vector<TDateTime>& aSpouseDates);
    void GenerateCoupleScenarios(TDateTime aClientStart, TDateTime aClientEnd, TDateTime aSpouseStart,
                                 TDateTime aSpouseEnd);
    // The scenario of a client and a spouse start date, unless in error.
    void MakeScenarioPairs(TDateTime aClientDate, TDateTime aSpouseDate, std::vector<TCandidate>& aInto);
    std::unique_ptr<TSSScenario> MakeScenarioPair(TClientSpouse aP1, TClientSpouse aP2, TDateTime aD1, TDateTime aD2);
    void Register(TCandidate aCandidate);
    void AddSpousalActions(TClientSpouse aWorker, TClientSpouse aBeneficiary, TDateTime aOwnDate,
                           TDateTime aSpousalDate, TSSScenario& aScenario);
    void AddSingleScenario(TDateTime aDate);
    void AddExSpouseScenario(TDateTime aDate);
    void AddWidowScenario(TDateTime aSurvivorDate, TDateTime aOwnDate);
    void AddWidowScenarios(TDateTime aFirst, TDateTime aEnd);
    void AddSurvivorBenefit(TSSScenario& aScenario);
    void AddScenario(std::unique_ptr<TSSScenario> aScenario);
    double SpousalAfterPenalty(const TSSPerson& aBeneficiary, double aAmount, TDateTime aDate) const;
    std::unique_ptr<TSSAction> MakeFileAction(TSSPerson& aPerson, TDateTime aDate) const;
    // Copies of MakeFileAction's and MakeSpousalAction's actions: a
    // person's filing or spousal claim at a date is the same in every pair
    // it is part of, so a generation makes each once.
    std::unique_ptr<TSSAction> FileAction(TClientSpouse aCS, TSSPerson& aPerson, TDateTime aDate);
    std::unique_ptr<TSSAction> SpousalAction(TClientSpouse aCS, const TSSPerson& aBeneficiary, double aAmount,
                                             TDateTime aDate, int aBaseYear);
    // aShared: made once for all threads, under the lock (aMake changes the
    // person); else each thread makes its own, without a lock.
    std::unique_ptr<TSSAction> CachedAction(TSSActionType aType, TClientSpouse aCS, double aAmount, TDateTime aDate,
                                            bool aShared, const std::function<std::unique_ptr<TSSAction>()>& aMake);
    std::unique_ptr<TSSAction> MakeSpousalAction(const TSSPerson& aBeneficiary, double aAmount, TDateTime aDate,
                                                 int aBaseYear) const;
    // The spousal benefit on aWorker's record for aBeneficiary before the
    // reduction for age: half the worker's PIA less the beneficiary's own
    // PIA, or her own benefit where delayed credits make it larger (aOwn,
    // her own filing; none: no own benefit), in the worker's PIA's dollars.
    double SpousalExcess(const TSSPerson& aWorker, const TSSPerson& aBeneficiary, const TSSAction* aOwn) const;
    // aIncome of the year aBaseYear (0: this year) with the COLAs to aDate's
    // year, as a monthly payment (truncated to the dollar).
    double Grow(TDateTime aDate, double aIncome, int aBaseYear = 0) const;
    // The analysis' assumed COLA in percent.
    double AssumedCOLA() const;

    // Registration finds an earlier equal scenario through an index of the
    // generated list by claiming actions (a scenario matches the ones whose
    // actions are a subset of its own), instead of comparing with every one.
    void IndexScenario(int aIndex, std::uint64_t aHash);
    TSSScenario* FindRegistered(const TCandidate& aCandidate) const;
    // Asks the memory for the index slot that registering aCandidate
    // enters it at (a hint only), a few candidates ahead: the slots are
    // spread over far more than a core's cache, and each waited for in turn.
    void PrefetchIndex(const TCandidate& aCandidate) const;
    // The index: open addressing over (hash, list index) slots, probed
    // linearly, at most half full; no allocation for an entry.
    struct TIndexSlot
    {
        std::uint64_t Hash = 0;
        int Index = -1;
    };
    void ClearIndex();
    // Room for aEntries in all without growing on the way.
    void ReserveIndex(std::size_t aEntries);

    Word FCurrentYear;
    std::unique_ptr<TSSQuickSelectManager> FQuickSelectManager;
    std::unique_ptr<TSSGenScenarios> FGeneratedScenarios;
    std::unique_ptr<TSSScenarios> FSavedScenarios;
    TSocialSecurityData* FData;
    std::atomic<TCalculatingState> FCalcState{csNoCalculations};
    std::atomic<bool> FStoppingCalculations{false};
    std::vector<TIndexSlot> FIndexSlots;
    std::size_t FIndexed = 0;
    // One bit per hash of the index (its bits from 40 up, four bits a
    // slot): a clear bit means that no scenario of the index has that hash,
    // so that most of a candidate's subsets are passed over without reading
    // the slots (the bits stay in the core's first-level cache, the slots
    // do not).
    std::vector<std::uint64_t> FIndexFilter;
    // The previous run's scenarios, freed by the next generation (what its
    // jobs leave is freed as it ends).
    std::vector<std::unique_ptr<TSSScenario>> FRetired;
    // The filings of a generation, made before its rows and looked up by
    // them (making a filing from an earnings history works on the person's
    // list, so it is made under the lock); spousal claims are made by each
    // thread for itself.
    std::map<std::tuple<int, int, double, TDateTime>, std::unique_ptr<TSSAction>> FMadeActions;
    std::shared_mutex FMadeActionsLock;
    std::map<std::tuple<int, int, double, TDateTime>, std::unique_ptr<TSSAction>> FStaleMadeActions;
    // The number of the generation FMadeActions belongs to (unique in the
    // process), which the threads' own look-up lists are checked against.
    std::uint64_t FMadeGeneration = 0;
    int FStepFrequency = -1;
};
