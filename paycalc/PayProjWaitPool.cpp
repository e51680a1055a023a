#include "paycalc/PayProjWaitPool.h"

#include "engine/driver/RetireCalcs.h"
#include "paycheck/TaxTables.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct TPayProjWaitPool::TImpl
{
    std::mutex Lock;
    std::condition_variable WorkReady;
    std::condition_variable AllDone;
    std::vector<std::thread> Threads;
    std::vector<TWorker> Workers;
    std::vector<std::exception_ptr> Errors;
    const TTask* Task = nullptr;
    std::uint64_t Generation = 0;
    std::atomic<int> TasksStarted{0};
    int Pending = 0;
    int Started = 0;
    bool Stop = false;

    void Work(TWorker& aWorker)
    {
        // Whatever the scripts of a projection reach on this thread is this
        // thread's: the object table, the withholding tables and their year
        // scripts. The case goes before them (its plans' scripts unregister
        // from the table).
        script::TThreadObjectTable objects;
        TThreadTaxTables tables;
        struct TDropCase
        {
            TWorker& Worker;
            ~TDropCase() { Worker.Case.reset(); }
        } dropCase{aWorker};
        std::uint64_t seen = 0;
        {
            const std::lock_guard<std::mutex> guard(Lock);
            ++Started;
            AllDone.notify_all();
        }
        for (;;)
        {
            const TTask* task = nullptr;
            {
                std::unique_lock<std::mutex> guard(Lock);
                WorkReady.wait(guard, [&] { return Stop || Generation != seen; });
                if (Stop)
                    return;
                seen = Generation;
                task = Task;
            }
            std::exception_ptr error;
            try
            {
                (*task)(aWorker);
            }
            catch (...)
            {
                error = std::current_exception();
            }
            const std::lock_guard<std::mutex> guard(Lock);
            Errors[aWorker.Index] = error;
            if (--Pending == 0)
                AllDone.notify_all();
        }
    }
};

TPayProjWaitPool::TPayProjWaitPool(int aThreads) : d(std::make_unique<TImpl>())
{
    if (aThreads < 2)
        return;
    // Made on this thread before any worker reads them.
    (void)TaxTables();
    (void)script::TatLibraryList::Global();
    d->Workers.resize(aThreads);
    d->Errors.resize(aThreads);
    for (int i = 0; i < aThreads; ++i)
    {
        d->Workers[i].Index = i;
        d->Threads.emplace_back([this, i] { d->Work(d->Workers[i]); });
    }
    // Each thread has its tables before the first task comes.
    std::unique_lock<std::mutex> guard(d->Lock);
    d->AllDone.wait(guard, [&] { return d->Started == aThreads; });
}

TPayProjWaitPool::~TPayProjWaitPool()
{
    {
        const std::lock_guard<std::mutex> guard(d->Lock);
        d->Stop = true;
        d->WorkReady.notify_all();
    }
    for (std::thread& t : d->Threads)
        t.join();
}

int TPayProjWaitPool::ThreadCount() const
{
    return int(d->Threads.size());
}

int TPayProjWaitPool::TasksStarted() const
{
    return d->TasksStarted;
}

int TPayProjWaitPool::DefaultThreadCount(int aMax)
{
    // The processors the process is allowed (taskset, a container's share),
    // not every processor of the machine: more threads than that only take
    // turns.
    const int count = QThread::idealThreadCount();
    // One processor stays the window's thread's: it projects the case while
    // the workers project the waits, and a worker more than the processors
    // left only takes turns with it. On two processors that leaves one
    // thread, so no pool: handing the waits to two threads made a slider
    // step 1.4 times as long as the window's thread alone. A wait is a short
    // projection, and past four threads each one more is another case to
    // bring up to date every step for a wait or two: four did a step
    // faster than six.
    return std::clamp(count - 1, 1, std::max(1, aMax));
}

void TPayProjWaitPool::RunOnEach(const TTask& aTask)
{
    Start(aTask);
    Finish();
}

void TPayProjWaitPool::Start(const TTask& aTask)
{
    if (d->Threads.empty())
        return;
    const std::lock_guard<std::mutex> guard(d->Lock);
    d->Task = &aTask;
    d->Pending = int(d->Threads.size());
    std::fill(d->Errors.begin(), d->Errors.end(), nullptr);
    ++d->Generation;
    ++d->TasksStarted;
    d->WorkReady.notify_all();
}

void TPayProjWaitPool::Wait()
{
    if (d->Threads.empty())
        return;
    std::unique_lock<std::mutex> guard(d->Lock);
    d->AllDone.wait(guard, [&] { return d->Pending == 0; });
    d->Task = nullptr;
}

void TPayProjWaitPool::Finish()
{
    Wait();
    for (std::exception_ptr& e : d->Errors)
        if (e)
        {
            const std::exception_ptr error = std::exchange(e, nullptr);
            std::rethrow_exception(error);
        }
}
