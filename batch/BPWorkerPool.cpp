#include "batch/BPWorkerPool.h"

#include "batch/BPRecords.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"

#include <QThread>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One calculation, the same on a worker and on the caller's thread: the
// worker's own paycheck takes the job's inputs, so nothing of the previous
// participant and nothing bound to another thread's tables is used.
void CalculateBPJob(TBPCalcJob& aJob, TPaycheck& aOwn, const TBPWorkerPool::TCalculation& aCalculation)
{
    aJob.Failure.clear();
    try
    {
        aOwn.Assign(*aJob.Paycheck);
        if (aCalculation)
            aCalculation(*aJob.Client, aOwn);
    }
    catch (const std::bad_alloc&)
    {
        aJob.Failure = u"out of memory"_s;
    }
    catch (const std::exception& e)
    {
        aJob.Failure = QString::fromUtf8(e.what());
        if (aJob.Failure.isEmpty())
            aJob.Failure = u"an unknown error"_s;
    }
    catch (...)
    {
        aJob.Failure = u"an unknown error"_s;
    }
    // The employer file belongs to the preparation.
    aOwn.SetEmployer(nullptr);
}

}   // namespace

TBPCalcJob::TBPCalcJob() : Client(std::make_unique<TBPClient>()), Paycheck(std::make_unique<TPaycheck>()) {}

TBPCalcJob::~TBPCalcJob() = default;

struct TBPWorkerPool::TImpl
{
    std::mutex Lock;
    std::condition_variable WorkReady;
    std::condition_variable JobDone;
    std::deque<TBPCalcJob*> Queue;
    std::unordered_set<const TBPCalcJob*> Running;
    bool Stop = false;
    std::vector<std::thread> Threads;

    // Without workers.
    TCalculation Inline;
    std::unique_ptr<TPaycheck> InlinePaycheck;

    // The start-up hand-shake: one worker at a time makes its calculation.
    bool SetUpDone = false;
    std::exception_ptr SetUpError;

    void Work(const TCalculationFactory& aFactory)
    {
        // Everything the scripts of this thread reach is this thread's:
        // the object table, the withholding tables and their year scripts.
        script::TThreadObjectTable objects;
        TThreadTaxTables tables;
        TCalculation calculation;
        std::unique_ptr<TPaycheck> own;
        {
            std::exception_ptr error;
            try
            {
                calculation = aFactory();
                own = std::make_unique<TPaycheck>();
            }
            catch (...)
            {
                error = std::current_exception();
            }
            const std::lock_guard<std::mutex> guard(Lock);
            SetUpError = error;
            SetUpDone = true;
            JobDone.notify_all();
            if (error)
                return;
        }
        for (;;)
        {
            TBPCalcJob* job = nullptr;
            {
                std::unique_lock<std::mutex> guard(Lock);
                WorkReady.wait(guard, [&] { return Stop || !Queue.empty(); });
                if (Stop)
                    break;
                job = Queue.front();
                Queue.pop_front();
            }
            CalculateBPJob(*job, *own, calculation);
            const std::lock_guard<std::mutex> guard(Lock);
            Running.erase(job);
            JobDone.notify_all();
        }
        // The engine objects and the paycheck go before the tables they use.
        calculation = nullptr;
        own.reset();
    }

    void StopAll()
    {
        {
            const std::lock_guard<std::mutex> guard(Lock);
            Stop = true;
            WorkReady.notify_all();
        }
        for (std::thread& t : Threads)
            t.join();
        Threads.clear();
    }
};

TBPWorkerPool::TBPWorkerPool(int aThreads, const TCalculationFactory& aFactory) : d(std::make_unique<TImpl>())
{
    if (aThreads < 2)
    {
        d->Inline = aFactory ? aFactory() : TCalculation();
        d->InlinePaycheck = std::make_unique<TPaycheck>();
        return;
    }
    // Made on this thread before any worker reads them.
    (void)TaxTables();
    (void)script::TatLibraryList::Global();
    for (int i = 0; i < aThreads; ++i)
    {
        std::unique_lock<std::mutex> guard(d->Lock);
        d->SetUpDone = false;
        d->Threads.emplace_back([this, &aFactory] { d->Work(aFactory); });
        d->JobDone.wait(guard, [&] { return d->SetUpDone; });
        if (d->SetUpError)
        {
            const std::exception_ptr error = d->SetUpError;
            guard.unlock();
            d->StopAll();
            std::rethrow_exception(error);
        }
    }
}

TBPWorkerPool::~TBPWorkerPool()
{
    {
        // Jobs under way finish; the others are not started.
        std::unique_lock<std::mutex> guard(d->Lock);
        for (TBPCalcJob* job : d->Queue)
            d->Running.erase(job);
        d->Queue.clear();
        d->JobDone.wait(guard, [&] { return d->Running.empty(); });
    }
    d->StopAll();
}

int TBPWorkerPool::ThreadCount() const
{
    return int(d->Threads.size());
}

int TBPWorkerPool::DefaultThreadCount()
{
    // The processors the process may run on (taskset, a container's share),
    // as the claiming grid's pool takes them: threads beyond those only take
    // turns, each holding its participant's calculation and report.
    return std::max(1, QThread::idealThreadCount());
}

void TBPWorkerPool::Submit(TBPCalcJob& aJob)
{
    if (d->Threads.empty())
    {
        CalculateBPJob(aJob, *d->InlinePaycheck, d->Inline);
        return;
    }
    const std::lock_guard<std::mutex> guard(d->Lock);
    aJob.Failure.clear();
    d->Running.insert(&aJob);
    d->Queue.push_back(&aJob);
    d->WorkReady.notify_one();
}

void TBPWorkerPool::Wait(TBPCalcJob& aJob)
{
    if (d->Threads.empty())
        return;
    std::unique_lock<std::mutex> guard(d->Lock);
    d->JobDone.wait(guard, [&] { return !d->Running.count(&aJob); });
}
