#pragma once
// The memory budget of one run on this thread: a script's run, a report's
// generation. Runs nest (a report's event code runs a script inside the
// report's generation); every budget in force holds.
//
//   TRunBudget budget(256 * TRunBudget::MB, QStringLiteral("The run used more than %1 MB."));
//   ...
//   TRunBudget::NoteAllocation(text.size() * sizeof(QChar));   // before making the text
//
// A budget counts how far the heap in use has grown since its first look at
// the heap (taken at the first large allocation, so that a short run never
// looks), so that whatever the run keeps counts, also text it hands to its
// host.
// The heap is looked at before each large allocation (LargeAllocationBytes
// or more) and after every LargeAllocationBytes of smaller ones noted since
// the last look; Check looks at once. A look that finds the heap grown past
// a budget's limit (the allocation about to be made included) raises
// ERunBudgetExceeded with that budget's message (its %1 the limit in MB). A look also calls each
// budget's OnCheck (a script run reads its clock there), so that a run of
// large allocations cannot outlast its time limit between two clock reads.
#include "core/types/Exception.h"

#include <QString>
#include <cstdint>
#include <functional>

// A run that went past its memory budget. Not a failure a script may catch:
// the script engine stops the run.
PELX_DECLARE_EXCEPTION(ERunBudgetExceeded, Exception)

class TRunBudget
{
public:
    static constexpr std::int64_t MB = 1024 * 1024;
    // The limit of a script run and of a report generation unless set.
    static constexpr std::int64_t DefaultLimitBytes = 256 * MB;
    static constexpr std::int64_t LargeAllocationBytes = 1 * MB;

    // Begins the budget on this thread (it ends with the object). aMessage
    // is kept as given (a literal); %1 in it becomes the limit in MB.
    TRunBudget(std::int64_t aLimitBytes, const QString& aMessage);
    ~TRunBudget();
    TRunBudget(const TRunBudget&) = delete;
    TRunBudget& operator=(const TRunBudget&) = delete;

    std::int64_t LimitBytes() const { return FLimit; }
    // Called at every look at the heap while this budget is in force.
    std::function<void()> OnCheck;

    // Notes aBytes about to be allocated by the run going on in this thread
    // (nothing happens outside a run).
    static void NoteAllocation(std::int64_t aBytes);
    // Notes aBytes the run has just allocated (the heap holds them).
    static void NoteAllocated(std::int64_t aBytes);
    // Looks at the heap now, aBytesAhead about to be allocated.
    static void Check(std::int64_t aBytesAhead = 0);
    // Whether a budget is in force on this thread.
    static bool Active();

    // Bytes of the process's heap in use.
    static std::int64_t HeapInUse();

private:
    std::int64_t FLimit;
    std::int64_t FBaseline = -1;   // the heap at the first look
    QString FMessage;
    TRunBudget* FOuter;
};
