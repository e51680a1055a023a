#include "socialsecurity/SSCalcAsync.h"

#include "core/DateRoutines.h"
#include "core/types/Currency.h"
#include "socialsecurity/SSCalcTimer.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <unistd.h>
#include <vector>

// ------------------------------------------------------------ pool tasks

namespace {

std::int64_t ReadWorkingSet()
{
    // The second field of statm: resident pages. Read with the system's
    // own calls (a run reads it every 64 scenarios on every thread; a
    // QFile costs twice as much), from a descriptor opened once: the system
    // writes the file afresh for every read from its start, and opening it
    // each time cost more than the reading. A process made by a fork opens
    // its own.
    static std::atomic<int> openFd{-1};
    static std::atomic<pid_t> openedBy{0};
    static std::mutex opening;
    const pid_t self = ::getpid();
    int fd = openFd.load(std::memory_order_acquire);
    if (fd < 0 || openedBy.load(std::memory_order_relaxed) != self)
    {
        std::lock_guard lock(opening);
        fd = openFd.load(std::memory_order_relaxed);
        if (fd < 0 || openedBy.load(std::memory_order_relaxed) != self)
        {
            // The descriptor a fork inherited is the parent's file: left
            // open (another thread may still read it), never used here.
            fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return 0;
            openedBy.store(self, std::memory_order_relaxed);
            openFd.store(fd, std::memory_order_release);
        }
    }
    char text[128];
    std::size_t size = 0;
    for (;;)
    {
        const ssize_t got = ::pread(fd, text + size, sizeof text - 1 - size, static_cast<off_t>(size));
        if (got <= 0)
            break;
        size += static_cast<std::size_t>(got);
        if (size == sizeof text - 1)
            break;
    }
    const QList<QByteArray> fields = QByteArray(text, static_cast<qsizetype>(size)).split(' ');
    if (fields.size() < 2)
        return 0;
    return fields[1].toLongLong() * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
}

std::atomic<std::int64_t (*)()> gWorkingSetReader{&ReadWorkingSet};

// The calculations read the working set once for every so many of them
// (a reading costs more than a short scenario); a run starts with a fresh
// reading. Each thread counts its own calculations of the run (one count
// for all had every thread queue on its cache line for every scenario):
// the run's number tells a thread that its count is of an earlier run.
constexpr int kScenariosPerMemoryCheck = 64;
alignas(64) std::atomic<std::int64_t> gWorkingSet{0};
alignas(64) std::atomic<std::uint64_t> gMemoryRun{0};
struct TMemoryCount
{
    std::uint64_t Run = 0;
    int Count = 0;
};
thread_local TMemoryCount tMemoryCount;

void StartMemoryChecks()
{
    gWorkingSet.store(SSProcessWorkingSet());
    gMemoryRun.fetch_add(1);
}

bool OverMemoryLimit()
{
    TMemoryCount& count = tMemoryCount;
    const std::uint64_t run = gMemoryRun.load();
    if (count.Run != run)
        count = {run, 0};
    if (++count.Count % kScenariosPerMemoryCheck == 0)
        gWorkingSet.store(SSProcessWorkingSet());
    return gWorkingSet.load() > SSMemoryLimit;
}

// A task of the process-wide pool that its owner can take back before it
// starts, or wait for; a wait on a task still queued runs it in the
// waiting thread.
class TSSPoolTask : public QRunnable
{
public:
    explicit TSSPoolTask(std::function<void()> aBody) : FBody(std::move(aBody)) { setAutoDelete(false); }
    // The owner waits (or takes the task back) first.
    ~TSSPoolTask() override { std::lock_guard lock(FMutex); }

    void Start()
    {
        // The pool's own hand-over is not one a thread sanitizer sees: this
        // one tells it that the task was made before it runs.
        FStarted.store(true, std::memory_order_release);
        QThreadPool::globalInstance()->start(this);
    }
    void run() override
    {
        (void)FStarted.load(std::memory_order_acquire);
        if (!FCancelled.load())
        {
            try
            {
                FBody();
            }
            catch (...)
            {
                // An exception must not leave a pool thread; the owner sees
                // the task as failed.
                FFailed.store(true);
            }
        }
        // Notified under the lock: once a waiter (or the destructor) holds
        // the lock, this thread no longer touches the task.
        std::lock_guard lock(FMutex);
        FDone.store(true);
        FDoneChanged.notify_all();
    }
    bool Done() const { return FDone.load(); }
    bool Failed() const { return FFailed.load(); }
    void Cancel()
    {
        FCancelled.store(true);
        // A task that has ended is in no queue: the pool's lock is spared.
        if (!FDone.load() && QThreadPool::globalInstance()->tryTake(this))
            run();
    }
    void Wait()
    {
        if (FDone.load())
            return;
        if (QThreadPool::globalInstance()->tryTake(this))
        {
            run();
            return;
        }
        std::unique_lock lock(FMutex);
        FDoneChanged.wait(lock, [this] { return FDone.load(); });
    }

private:
    std::function<void()> FBody;
    std::atomic<bool> FStarted{false};
    std::atomic<bool> FCancelled{false};
    std::atomic<bool> FFailed{false};
    std::atomic<bool> FDone{false};
    std::mutex FMutex;
    std::condition_variable FDoneChanged;
};

}   // namespace

std::int64_t SSProcessWorkingSet()
{
    return gWorkingSetReader.load()();
}

class TSSScenarioAsync::TTask : public TSSPoolTask
{
public:
    using TSSPoolTask::TSSPoolTask;
};

class TSSCalcsAsync::TGenerateTask : public TSSPoolTask
{
public:
    using TSSPoolTask::TSSPoolTask;
};

// -------------------------------------------------------------- scenario

static_assert(sizeof(TSSScenarioAsync) <= 704, "a scenario fits the pool's blocks");

TSSScenarioAsync::TSSScenarioAsync(TSocialSecurityData* aData, TDateTime aOrigClientDate, TDateTime aOrigSpouseDate)
    : TSSScenario(aData, aOrigClientDate, aOrigSpouseDate)
{}

TSSScenarioAsync::~TSSScenarioAsync()
{
    if (FAsyncCall)
    {
        FCancelled.store(true);
        FAsyncCall->Cancel();
        FAsyncCall->Wait();
    }
}

void TSSScenarioAsync::SetWorkingSetReader(std::int64_t (*aReader)())
{
    gWorkingSetReader.store(aReader ? aReader : &ReadWorkingSet);
}

bool TSSScenarioAsync::RanOutOfMemory() const
{
    return FRanOutOfMemory.load();
}

void TSSScenarioAsync::CalculateWhereBuilt()
{
    if (OverMemoryLimit())
        FRanOutOfMemory.store(true);
    else
        Calculate();
    FCalculatedWhereBuilt = true;
}

void TSSScenarioAsync::CalculateAsync()
{
    CalculateAsync(std::vector<TSSScenarioAsync*>{this});
}

void TSSScenarioAsync::CalculateAsync(const std::vector<TSSScenarioAsync*>& aScenarios)
{
    for (TSSScenarioAsync* s : aScenarios)
    {
        if (s->FAsyncCall)
            s->FAsyncCall->Wait();
        s->FCalculated.store(false);
        s->FCancelled.store(false);
    }
    // The task never outlives a scenario of its block: each waits for it.
    auto task = std::make_shared<TTask>([aScenarios] {
        for (TSSScenarioAsync* s : aScenarios)
        {
            if (s->FCancelled.load())
                continue;
            if (OverMemoryLimit())
                s->FRanOutOfMemory.store(true);
            else
                s->Calculate();
            s->FCalculated.store(true);
        }
    });
    for (TSSScenarioAsync* s : aScenarios)
        s->FAsyncCall = task;
    task->Start();
}

bool TSSScenarioAsync::AsyncFinished() const
{
    return !FAsyncCall || FCalculated.load() || FAsyncCall->Done();
}

void TSSScenarioAsync::AsyncWaitFor()
{
    if (FAsyncCall)
        FAsyncCall->Wait();
}

void TSSScenarioAsync::AsyncCancel()
{
    if (!FAsyncCall)
        return;
    FCancelled.store(true);
    FAsyncCall->Cancel();
}

// ----------------------------------------------------- generated list

namespace {

TSSScenarioAsync* AsAsync(TSSScenario* aScenario)
{
    return dynamic_cast<TSSScenarioAsync*>(aScenario);
}

// aBody(block, first, last) over aCount items in contiguous blocks of at
// least aMinBlock, at most one per pool thread; the first block runs here,
// and so does any whose task has not started when it is waited for. All
// have ended when this returns. The number of blocks.
std::size_t InBlocks(std::size_t aCount, std::size_t aMinBlock,
                     const std::function<void(std::size_t, std::size_t, std::size_t)>& aBody)
{
    const std::size_t threads = static_cast<std::size_t>(std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
    const std::size_t blocks = std::clamp<std::size_t>(aCount / aMinBlock, 1, threads);
    std::vector<std::unique_ptr<TSSPoolTask>> tasks;
    tasks.reserve(blocks - 1);
    for (std::size_t b = 1; b < blocks; ++b)
        tasks.push_back(std::make_unique<TSSPoolTask>(
            [&aBody, b, first = aCount * b / blocks, last = aCount * (b + 1) / blocks] { aBody(b, first, last); }));
    struct TWaitAll
    {
        std::vector<std::unique_ptr<TSSPoolTask>>& Tasks;
        ~TWaitAll()
        {
            for (auto& task : Tasks)
                task->Wait();
        }
    } waitAll{tasks};
    for (auto& task : tasks)
        task->Start();
    aBody(0, 0, aCount / blocks);
    return blocks;
}

}   // namespace

void TSSGenScenariosAsync::Clear()
{
    // A scenario takes some ten blocks of memory to free: a grid's worth on
    // the window thread would hold up the next run.
    InBlocks(FItems.size(), 512, [this](std::size_t, std::size_t aFirst, std::size_t aLast) {
        for (std::size_t i = aFirst; i < aLast; ++i)
            FItems[i].reset();
    });
    FPending.clear();
    FSeenFinished = 0;
    TSSGenScenarios::Clear();
}

void TSSGenScenariosAsync::CalculateAll()
{
    SSTrace(QStringLiteral("CalculateAll"));
    FFinished = false;
    FPending.clear();
    FSeenFinished = 0;
    // Every scenario calculated where it was built (a couple's run): none
    // needs a task, and none need be looked at.
    if (CalculatedFigures())
        return;
    // The scenarios a couple's run calculated where it built them need no
    // task: a large list is sorted out on the pool, block by block, in
    // order.
    std::vector<std::vector<TSSScenario*>> parts(
        static_cast<std::size_t>(std::max(1, QThreadPool::globalInstance()->maxThreadCount())));
    const std::size_t scanned =
        InBlocks(FItems.size(), 2048, [this, &parts](std::size_t aBlock, std::size_t aFirst, std::size_t aLast) {
            for (std::size_t i = aFirst; i < aLast; ++i)
            {
                const TSSScenarioAsync* s = AsAsync(FItems[i].get());
                if (!s || !s->CalculatedWhereBuilt())
                    parts[aBlock].push_back(FItems[i].get());
            }
        });
    std::vector<TSSScenarioAsync*>& scenarios = FPending;
    scenarios.clear();
    FSeenFinished = 0;
    for (std::size_t b = 0; b < scanned; ++b)
        for (TSSScenario* item : parts[b])
        {
            if (TSSScenarioAsync* s = AsAsync(item))
                scenarios.push_back(s);
            else
                item->Calculate();
        }
    if (scenarios.empty())
        return;
    StartMemoryChecks();
    // Contiguous blocks, a few per pool thread, taken by the threads in
    // turn as they get free: on a shared machine a thread that is held up
    // leaves its later blocks to the others (one block per thread let the
    // slowest set the end). None smaller than kMinBlock scenarios (a task
    // per scenario costs the pool's queue about as much as the
    // calculation).
    constexpr std::size_t kMinBlock = 32;
    constexpr std::size_t kBlocksPerThread = 4;
    const std::size_t threads = static_cast<std::size_t>(std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
    const std::size_t blocks = std::clamp<std::size_t>(scenarios.size() / kMinBlock, 1, threads * kBlocksPerThread);
    for (std::size_t b = 0; b < blocks && !scenarios.empty(); ++b)
    {
        const auto first = scenarios.begin() + static_cast<std::ptrdiff_t>(scenarios.size() * b / blocks);
        const auto last = scenarios.begin() + static_cast<std::ptrdiff_t>(scenarios.size() * (b + 1) / blocks);
        TSSScenarioAsync::CalculateAsync(std::vector<TSSScenarioAsync*>(first, last));
    }
}

bool TSSGenScenariosAsync::Calculating()
{
    // A scenario once finished stays so: the walk goes on from the first
    // one not seen finished.
    while (FSeenFinished < FPending.size() && FPending[FSeenFinished]->AsyncFinished())
        ++FSeenFinished;
    if (FSeenFinished < FPending.size())
        return true;
    if (!FFinished)
    {
        FFinished = true;
        // Every task has ended (and the ranking may drop scenarios).
        FPending.clear();
        FSeenFinished = 0;
        AfterCalculate();
        const TSSCalcTimer& timer = SSCalcTimer();
        SSTrace(QStringLiteral("New Method Count: %1").arg(timer.Calc1Count()));
        SSTrace(QStringLiteral("Old Method Count: %1").arg(timer.Calc2Count()));
        SSTrace(QStringLiteral("New Method Time: %1").arg(timer.CalcTime1()));
        SSTrace(QStringLiteral("Old Method Time: %1").arg(timer.CalcTime2()));
    }
    return false;
}

void TSSGenScenariosAsync::AfterCalculate()
{
    // The figures that rank the scenarios are read on the pool, block by
    // block, into one array; the ranking then walks the array as
    // UpdateIncomeScenarios walks the list (the first of the highest).
    const std::size_t count = FItems.size();
    const bool presentValue = CompareIncomeMethod() != sscaNone;
    // Ranked by lifetime income, every scenario calculated where it was
    // built: its figures were read there, and the first of the highest
    // followed as they were registered, so that nothing need be walked.
    if (CalculatedFigures() && !presentValue)
    {
        if (CalculatedErrors())
        {
            TSSGenScenarios::AfterCalculate();
            return;
        }
        SetHighestIncome(count == 0 ? nullptr : FItems[CalculatedHighest()].get());
        return;
    }
    std::vector<double> values(count);
    std::atomic<bool> errors{false};
    InBlocks(count, 2048, [&](std::size_t, std::size_t aFirst, std::size_t aLast) {
        for (std::size_t i = aFirst; i < aLast; ++i)
        {
            TSSScenario& s = *FItems[i];
            if (s.HasCalcErrors())
                errors.store(true, std::memory_order_relaxed);
            else
                values[i] = presentValue ? s.TimeValueOfMoney() : s.LifetimeIncome();
        }
    });
    // Scenarios to drop: the plain walk (their figures are kept).
    if (errors.load())
    {
        TSSGenScenarios::AfterCalculate();
        return;
    }
    std::size_t best = count;
    for (std::size_t i = 0; i < count; ++i)
        if (best == count || values[i] > values[best])
            best = i;
    SetHighestIncome(best == count ? nullptr : FItems[best].get());
}

int TSSGenScenariosAsync::CalculatingPercent() const
{
    if (Count() == 0)
        return 100;
    // The scenarios without a task are finished.
    int finished = Count();
    for (std::size_t i = FSeenFinished; i < FPending.size(); ++i)
        finished -= FPending[i]->AsyncFinished() ? 0 : 1;
    return static_cast<int>(RoundHalfEven(static_cast<long double>(finished) * 100 / Count()));
}

void TSSGenScenariosAsync::CancelCalcs()
{
    for (TSSScenarioAsync* s : FPending)
        s->AsyncCancel();
}

void TSSGenScenariosAsync::WaitForCalcs()
{
    WaitForTasks();
    UpdateIncomeScenarios();
}

void TSSGenScenariosAsync::WaitForTasks()
{
    for (TSSScenarioAsync* s : FPending)
        s->AsyncWaitFor();
}

// ---------------------------------------------------------------- calcs

TSSCalcsAsync::TSSCalcsAsync(TSocialSecurityData* aData)
    : TSocialSecurityCalcs(aData, std::make_unique<TSSGenScenariosAsync>())
{}

TSSCalcsAsync::~TSSCalcsAsync()
{
    // Nothing may run on this object or its scenarios once it is gone.
    if (FAsyncGenerate)
    {
        SetStoppingCalculations(true);
        FAsyncGenerate->Wait();
        SetStoppingCalculations(false);
    }
    GeneratedScenariosAsync().CancelCalcs();
    GeneratedScenariosAsync().Clear();
}

TSSGenScenariosAsync& TSSCalcsAsync::GeneratedScenariosAsync()
{
    return static_cast<TSSGenScenariosAsync&>(GeneratedScenarios());
}

std::unique_ptr<TSSScenario> TSSCalcsAsync::CreateScenario(TDateTime aOrigClientDate, TDateTime aOrigSpouseDate)
{
    return std::make_unique<TSSScenarioAsync>(Data(), aOrigClientDate, aOrigSpouseDate);
}

void TSSCalcsAsync::Calculate()
{
    if (!Data() || Data()->GetHasErrors({}))
        return;
    StopCalculations();
    GenerateScenariosAsync();
}

void TSSCalcsAsync::GenerateScenariosAsync()
{
    SSTrace(QStringLiteral("GenerateScenariosAsync"));
    SetCalcState(csGenerating);
    const bool quick = Data()->ScenarioFreq() == sfQuick;
    FAsyncGenerate = std::make_unique<TGenerateTask>([this, quick] {
        // A run's pairs are calculated as they are built.
        struct TAsBuilt
        {
            std::atomic<bool>& Flag;
            ~TAsBuilt() { Flag.store(false); }
        } asBuilt{FCalculateAsBuilt};
        FCalculateAsBuilt.store(true);
        StartMemoryChecks();
        if (quick)
            GenerateScenariosQuick();
        else
            GenerateScenarios();
    });
    FAsyncGenerate->Start();
}

void TSSCalcsAsync::StartCalculations()
{
    SetCalcState(csCalculating);
    ApplySavedScenarioIDs();
    GeneratedScenariosAsync().CalculateAll();
}

bool TSSCalcsAsync::Calculating()
{
    switch (CalcState())
    {
    case csNoCalculations: return false;
    case csGenerating:
        if (FAsyncGenerate && !FAsyncGenerate->Done())
            return true;
        // Generation has ended: the scenario tasks start from here, on the
        // window thread, so that the generation task never waits for it.
        if (CalcState() == csGenerating)
            StartCalculations();
        break;
    case csCalculating:
    case csIdle: break;
    }
    if (GeneratedScenariosAsync().Calculating())
        return true;
    SetCalcState(csIdle);
    return false;
}

int TSSCalcsAsync::CalculatingPercent()
{
    if (CalcState() == csGenerating)
        return 0;
    return GeneratedScenariosAsync().CalculatingPercent();
}

void TSSCalcsAsync::StopCalculations()
{
    if (FAsyncGenerate)
    {
        if (CalcState() == csGenerating && !FAsyncGenerate->Done())
            SSTrace(QStringLiteral("Need to cancel generating!"));
        SetStoppingCalculations(true);
        FAsyncGenerate->Wait();
        SetStoppingCalculations(false);
    }
    // Tasks not started are taken back, the running ones waited for; the
    // next generation frees the scenarios as it goes.
    GeneratedScenariosAsync().CancelCalcs();
    GeneratedScenariosAsync().WaitForTasks();
    RetireGenerated();
    if (CalcState() != csNoCalculations)
        SetCalcState(csIdle);
}

void TSSCalcsAsync::WaitForCalcs()
{
    if (FAsyncGenerate)
        FAsyncGenerate->Wait();
}

void TSSCalcsAsync::WaitForRun()
{
    WaitForCalcs();
    if (!Calculating())
        return;
    // The tasks were unfinished, so the next answer finishes the run, and
    // ranks the scenarios once.
    GeneratedScenariosAsync().WaitForTasks();
    Calculating();
}

bool TSSCalcsAsync::PairBuilt(TSSScenario& aScenario)
{
    if (!FCalculateAsBuilt.load(std::memory_order_relaxed))
        return false;
    TSSScenarioAsync* s = AsAsync(&aScenario);
    if (!s)
        return false;
    s->CalculateWhereBuilt();
    return true;
}

bool TSSCalcsAsync::RanOutOfMemory() const
{
    auto& list = const_cast<TSSCalcsAsync*>(this)->GeneratedScenarios();
    for (int i = 0; i < list.Count(); ++i)
        if (const TSSScenarioAsync* s = AsAsync(list.Items(i)); s && s->RanOutOfMemory())
            return true;
    return false;
}

void TSSCalcsAsync::RunJobs(const std::vector<std::function<void()>>& aJobs,
                            const std::function<void(std::size_t)>& aDone)
{
    // Tasks on the pool take the jobs in order (a task per job costs
    // the pool's queue and a wake-up each); this thread takes each ended one
    // in turn, and runs jobs itself while any is left untaken, so that it
    // never waits for a free pool thread nor idles while there is work.
    const std::size_t count = aJobs.size();
    std::vector<std::exception_ptr> errors(count);
    std::vector<std::atomic<bool>> ended(count);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> abandoned{false};
    const auto runNext = [&]() -> bool {
        if (abandoned.load(std::memory_order_relaxed))
            return false;
        const std::size_t i = next.fetch_add(1);
        if (i >= count)
            return false;
        try
        {
            aJobs[i]();
        }
        catch (...)
        {
            errors[i] = std::current_exception();
        }
        ended[i].store(true, std::memory_order_release);
        ended[i].notify_all();
        return true;
    };
    // This thread takes jobs too: one task fewer than the pool has threads,
    // so that the threads at work are never more than the pool's (and
    // none when the pool has one thread).
    const std::size_t workers = std::min<std::size_t>(
        count, static_cast<std::size_t>(std::max(1, QThreadPool::globalInstance()->maxThreadCount()) - 1));
    std::vector<std::unique_ptr<TSSPoolTask>> tasks;
    tasks.reserve(workers);
    for (std::size_t w = 0; w < workers; ++w)
        tasks.push_back(std::make_unique<TSSPoolTask>([&runNext] {
            while (runNext())
            {
            }
        }));
    // Every task has ended before this returns, whatever aDone does (the
    // jobs not taken by then are left).
    struct TWaitAll
    {
        std::vector<std::unique_ptr<TSSPoolTask>>& Tasks;
        std::atomic<bool>& Abandoned;
        ~TWaitAll()
        {
            Abandoned.store(true);
            for (auto& task : Tasks)
                task->Wait();
        }
    } waitAll{tasks, abandoned};
    for (auto& task : tasks)
        task->Start();
    bool failed = false;
    for (std::size_t i = 0; i < count; ++i)
    {
        // While job i runs elsewhere this thread takes the next one not
        // taken, and waits only when none is left.
        while (!ended[i].load(std::memory_order_acquire))
            if (!runNext())
                ended[i].wait(false, std::memory_order_acquire);
        failed = failed || errors[i];
        if (!failed)
            aDone(i);
    }
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

void TSSCalcsAsync::GenerateInWindow(TScenarioFrequency aFrequency, TDateTime aClientFrom, TDateTime aClientTo,
                                     TDateTime aSpouseFrom, TDateTime aSpouseTo)
{
    SetStepFrequency(aFrequency);
    const TDateTime first = FirstDayOfNextMonth(Now());
    GenerateScenarios(std::max(aClientFrom, first), aClientTo, std::max(aSpouseFrom, first), aSpouseTo);
    GeneratedScenariosAsync().CalculateAll();
    GeneratedScenariosAsync().WaitForCalcs();
    SetStepFrequency(sfAnnual);
}

void TSSCalcsAsync::RefineAround(const TSSScenario& aScenario, TScenarioFrequency aFrequency, int aDays)
{
    auto fixed = [](TSSBenefitMethod m) { return m == ssbmMonthlyIncome || m == ssbmNone; };
    const TDateTime c = aScenario.OrigClientDate1();
    const TDateTime s = aScenario.OrigSpouseDate1();
    TDateTime cFrom = c - aDays, cTo = c + aDays;
    TDateTime sFrom = s - aDays, sTo = s + aDays;
    if (fixed(Data()->Client().BenefitMethod()))
        cFrom = cTo = c;
    if (fixed(Data()->Spouse().BenefitMethod()) || s == 0)
        sFrom = sTo = s;
    GenerateInWindow(aFrequency, cFrom, cTo, sFrom, sTo);
}

void TSSCalcsAsync::GenerateScenariosQuick()
{
    struct TRestore
    {
        TSSCalcsAsync* Calcs;
        ~TRestore()
        {
            Calcs->SetStepFrequency(-1);
            Calcs->SetCalcState(csIdle);
        }
    } restore{this};
    SSTrace(QStringLiteral("GenerateScenariosQuick"));
    SetStepFrequency(sfAnnual);
    TSSGenScenariosAsync& list = GeneratedScenariosAsync();
    GenerateScenarios();
    list.CalculateAll();
    list.WaitForCalcs();
    const TSSPerson& client = Data()->Client();
    const TSSPerson& spouse = Data()->Spouse();
    const bool couple = Data()->IncludeSpouse();
    GenerateInWindow(sfMonthly, client.FRADate(), client.FRADate(), couple ? spouse.FRADate() : 0,
                     couple ? spouse.FRADate() : 0);
    if (list.HighestIncome())
    {
        RefineAround(*list.HighestIncome(), sfQuarterly, 730);
        for (;;)
        {
            const double before = list.HighestIncome()->LifetimeIncome();
            RefineAround(*list.HighestIncome(), sfMonthly, 185);
            if (list.HighestIncome()->LifetimeIncome() == before || StoppingCalculations())
                break;
        }
    }
    ApplySavedScenarioIDs();
}
