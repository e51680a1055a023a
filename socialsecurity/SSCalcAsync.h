#pragma once
// Scenario runs in the background, so that the calculator window stays
// responsive: generation runs in one task on the process-wide thread pool;
// a couple's grid is built in runs of pairs on the pool threads, and each
// pair is calculated by the thread that built it, right after building it.
// What generation leaves uncalculated (a single person's scenarios) is
// then calculated in contiguous blocks, a few tasks per pool thread.
// The window polls Calculating() and CalculatingPercent() from a timer;
// the first false answer of Calculating() finishes the run (scenarios with
// errors dropped, the highest-income one chosen). With "Smart Select"
// (sfQuick) the run is a quick search: an annual grid, the two FRA months,
// then finer grids in shrinking windows around the best scenario until its
// lifetime income no longer changes.
//
//   TSSCalcsAsync calcs(&data);             // data.CalcPersons() done
//   calcs.Calculate();                      // returns at once
//   ... on a timer: if (!calcs.Calculating()) show calcs.GeneratedScenarios()
//   calcs.StopCalculations();               // when the inputs change
//
// Threads: Calculate, Calculating, StopCalculations and the destructor run
// on the window thread. A stop (or a new run, or the destructor) waits for
// the generation task and for every scenario task that has already
// started, and takes back those that have not: no task outlives the
// scenario it calculates. A wait on a task that has not started runs it in
// the waiting thread, so that waits never depend on a free pool thread.
#include "socialsecurity/SSCalcClass.h"
#include "socialsecurity/SSScenario.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The process's resident memory in bytes (0 when it cannot be read).
std::int64_t SSProcessWorkingSet();
// Above this a scenario is left uncalculated (2 GiB). A run reads the
// working set as it starts and then once for every 64 scenarios it comes
// to calculate.
inline constexpr std::int64_t SSMemoryLimit = 2147483648LL;

class TSSScenarioAsync : public TSSScenario
{
public:
    TSSScenarioAsync(TSocialSecurityData* aData, TDateTime aOrigClientDate, TDateTime aOrigSpouseDate);
    // Takes back or waits for the task first.
    ~TSSScenarioAsync() override;

    bool RanOutOfMemory() const;
    // Calculates here and now, on the thread that built the scenario, under
    // the memory guard as a task would; a run gives it no task then.
    void CalculateWhereBuilt();
    bool CalculatedWhereBuilt() const { return FCalculatedWhereBuilt; }
    // Starts the calculation on the thread pool.
    void CalculateAsync();
    // Starts one task on the pool that calculates aScenarios in turn (a
    // contiguous block of a run); each is finished once its own calculation
    // ends, and one cancelled before its turn is passed over.
    static void CalculateAsync(const std::vector<TSSScenarioAsync*>& aScenarios);
    // No task, or its task has ended (calculated, cancelled or failed).
    bool AsyncFinished() const;
    void AsyncWaitFor();
    // A task that has not started never will; one that runs ends normally.
    void AsyncCancel();

    // The memory reading the tasks use (tests replace it).
    static void SetWorkingSetReader(std::int64_t (*aReader)());

private:
    class TTask;
    // Shared by the scenarios of a block: each waits for it before it goes.
    std::shared_ptr<TTask> FAsyncCall;
    std::atomic<bool> FRanOutOfMemory{false};
    std::atomic<bool> FCalculated{false};
    std::atomic<bool> FCancelled{false};
    // Written by the building thread before the scenario is registered.
    bool FCalculatedWhereBuilt = false;
};

class TSSGenScenariosAsync : public TSSGenScenarios
{
public:
    // A large list's scenarios are freed in contiguous blocks on the pool
    // (each waits for its task first, as always); returns once all are.
    void Clear() override;
    // Starts the blocks' tasks for the scenarios not calculated yet and
    // returns at once.
    void CalculateAll() override;
    // As the list's own, the figures read on the pool.
    void AfterCalculate() override;
    // True while a scenario task is unfinished; the first false answer
    // finishes the run (AfterCalculate).
    bool Calculating();
    // 100 for an empty list, else the finished share in whole percent.
    int CalculatingPercent() const;
    // These cover the tasks CalculateAll started (the only tasks a list's
    // scenarios get).
    void CancelCalcs();
    // Waits for every task, then ranks.
    void WaitForCalcs();
    // Waits for every task and leaves the ranking to Calculating().
    void WaitForTasks();

private:
    bool FFinished = true;
    // The scenarios CalculateAll gave a task since the run was last
    // finished or the list cleared, and how many of them have been seen
    // finished (from the start): the checks need not walk the whole list.
    std::vector<TSSScenarioAsync*> FPending;
    std::size_t FSeenFinished = 0;
};

class TSSCalcsAsync : public TSocialSecurityCalcs
{
public:
    explicit TSSCalcsAsync(TSocialSecurityData* aData);
    ~TSSCalcsAsync() override;

    TSSGenScenariosAsync& GeneratedScenariosAsync();
    std::unique_ptr<TSSScenario> CreateScenario(TDateTime aOrigClientDate, TDateTime aOrigSpouseDate) override;
    // Starts a run (stopping one in progress first); nothing when the data
    // reports input errors.
    void Calculate() override;
    bool Calculating();
    int CalculatingPercent();
    void StopCalculations();
    // Waits for the generation task.
    void WaitForCalcs();
    // Waits for the whole run and finishes it.
    void WaitForRun();
    bool RanOutOfMemory() const;

protected:
    // The jobs on the thread pool; the generation task waits for them (or
    // runs those not started yet itself).
    void RunJobs(const std::vector<std::function<void()>>& aJobs,
                 const std::function<void(std::size_t)>& aDone) override;
    bool PairBuilt(TSSScenario& aScenario) override;

private:
    class TGenerateTask;
    void GenerateScenariosAsync();
    void GenerateScenariosQuick();
    void GenerateInWindow(TScenarioFrequency aFrequency, TDateTime aClientFrom, TDateTime aClientTo,
                          TDateTime aSpouseFrom, TDateTime aSpouseTo);
    void RefineAround(const TSSScenario& aScenario, TScenarioFrequency aFrequency, int aDays);
    void StartCalculations();

    std::unique_ptr<TGenerateTask> FAsyncGenerate;
    // Set while a run generates: its pairs are calculated where built (a
    // generation asked for on its own only builds them).
    std::atomic<bool> FCalculateAsBuilt{false};
};
