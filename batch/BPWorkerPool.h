#pragma once
// TBPWorkerPool: the participants' calculations of a batch run on several
// threads. The run prepares each participant on its own thread (database
// reads), hands the prepared job to the pool and takes the jobs back in
// the order it handed them over, to print them in participant order.
//
//   TBPWorkerPool pool(TBPWorkerPool::DefaultThreadCount(), [&] { return MakeCalculation(); });
//   pool.Submit(job);                 // job: prepared client and paycheck
//   ...
//   pool.Wait(job);                   // calculated (or job.Failure says why not)
//
// Contract:
// - Each worker thread owns everything its calculation touches: the
//   calculation the factory made for it (on that thread, while no other
//   factory call or the caller runs), a paycheck of its own that takes a
//   copy of the job's paycheck inputs, its own withholding tables (with
//   their year scripts) and its own script object table. A job's paycheck
//   and client are only read or written by one thread at a time.
// - With fewer than two threads nothing is started: Submit calculates on
//   the caller's thread, through the same steps (a paycheck of the pool's
//   own copies the job's inputs), so one thread and many give the same
//   values.
// - A calculation that raises leaves the job with Failure set to what it
//   raised; the worker goes on with the next job. Running out of memory is
//   a failure too (the run decides what it ends).
// - The destructor waits for the jobs under way and stops the threads;
//   jobs not yet started are left uncalculated. Jobs handed over must
//   outlive the pool or be waited for.
#include <QString>

#include <functional>
#include <memory>

class TBPClient;
class TPaycheck;

// One participant between the preparation and the printing.
struct TBPCalcJob
{
    std::unique_ptr<TBPClient> Client;
    // The prepared inputs; the calculation runs on a copy.
    std::unique_ptr<TPaycheck> Paycheck;
    // What the calculation raised; empty when it went through.
    QString Failure;

    TBPCalcJob();
    ~TBPCalcJob();
    TBPCalcJob(const TBPCalcJob&) = delete;
    TBPCalcJob& operator=(const TBPCalcJob&) = delete;
};

class TBPWorkerPool
{
public:
    // Computes a participant's report values into the client.
    using TCalculation = std::function<void(TBPClient& aClient, TPaycheck& aPaycheck)>;
    // Makes one worker's calculation; called once per worker on that
    // worker's thread.
    using TCalculationFactory = std::function<TCalculation()>;

    // Starts aThreads workers (none below 2) and waits until each has made
    // its calculation; a factory that raises stops the pool and the error
    // is raised here.
    TBPWorkerPool(int aThreads, const TCalculationFactory& aFactory);
    ~TBPWorkerPool();
    TBPWorkerPool(const TBPWorkerPool&) = delete;
    TBPWorkerPool& operator=(const TBPWorkerPool&) = delete;

    // The worker threads; 0 when the caller's thread calculates.
    int ThreadCount() const;
    // The threads a run uses by default: the processors the process may
    // run on (at least 1).
    static int DefaultThreadCount();

    // Queues aJob for the next free worker (calculates it at once without
    // workers). Failure is cleared first.
    void Submit(TBPCalcJob& aJob);
    // Blocks until aJob, handed over by Submit, is calculated.
    void Wait(TBPCalcJob& aJob);

private:
    struct TImpl;
    std::unique_ptr<TImpl> d;
};
