#pragma once
// TPayProjWaitPool: worker threads that project the cost of waiting's waits
// side by side. A wait is a whole projection of the case with other
// contribution-change dates; each worker projects on a case of its own, made
// on its thread and kept from one slider step to the next, so the threads
// share nothing a projection writes.
//
//   TPayProjWaitPool pool(TPayProjWaitPool::DefaultThreadCount());   // once, by the window
//   print.SetWaitPool(&pool);
//   print.UpdateCTW(pitProposed1);     // the waits on the workers, the rows as one thread makes them
//
// Contract:
// - With fewer than two threads nothing is started (ThreadCount() is 0): the
//   owner of the waits projects them on its own thread, as without a pool.
// - Each worker thread owns its script object table and its withholding
//   tables (as the batch run's workers do), and its case (Worker::Case),
//   which goes before them when the pool stops.
// - RunOnEach hands one task to every worker and returns once all are done;
//   what a task raises is raised by RunOnEach (the first worker's, in worker
//   order) after every worker has finished, so nothing runs on after it.
//   Start and Finish do the same in two halves.
// - One caller at a time (the window thread); the pool is not reentrant.
#include <functional>
#include <memory>

class TRetireCalcs;

class TPayProjWaitPool
{
public:
    // What a worker keeps from one task to the next.
    struct TWorker
    {
        int Index = 0;
        std::unique_ptr<TRetireCalcs> Case;
    };
    using TTask = std::function<void(TWorker& aWorker)>;

    explicit TPayProjWaitPool(int aThreads);
    ~TPayProjWaitPool();
    TPayProjWaitPool(const TPayProjWaitPool&) = delete;
    TPayProjWaitPool& operator=(const TPayProjWaitPool&) = delete;

    // The worker threads; 0 when none were started.
    int ThreadCount() const;
    // How many tasks Start has handed to the workers so far: what a caller
    // that must not use the workers (a case it cannot copy) can be held to.
    int TasksStarted() const;
    // The processors this process may run on (its affinity) but one, at
    // least 1 (no threads) and at most aMax.
    static int DefaultThreadCount(int aMax = 4);

    // Runs aTask once on every worker at the same time; blocks until all
    // have finished. Without workers it does nothing.
    void RunOnEach(const TTask& aTask);
    // RunOnEach in two halves, for work of the caller's own meanwhile:
    // Start hands aTask (which must live until the workers are done) to
    // every worker and returns; Finish blocks until they are done and
    // raises what a task raised; Wait only blocks. A task started is
    // finished or waited for before the next is started.
    void Start(const TTask& aTask);
    void Finish();
    void Wait();

private:
    struct TImpl;
    std::unique_ptr<TImpl> d;
};
