#include "platform/script/RunBudget.h"

#include "core/types/Sanitizers.h"

#include <cstddef>
#include <malloc.h>

#if PELX_ADDRESS_SANITIZER
// The sanitizer runtime's count of the bytes its allocator holds for the
// program (its interface header is not installed with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

thread_local TRunBudget* CurrentBudget = nullptr;
// Bytes noted since the last look at the heap.
thread_local std::int64_t NotedSinceCheck = 0;

}   // namespace

TRunBudget::TRunBudget(std::int64_t aLimitBytes, const QString& aMessage)
    : FLimit(aLimitBytes), FMessage(aMessage), FOuter(CurrentBudget)
{
    CurrentBudget = this;
}

TRunBudget::~TRunBudget()
{
    CurrentBudget = FOuter;
    if (!CurrentBudget)
        NotedSinceCheck = 0;
}

std::int64_t TRunBudget::HeapInUse()
{
#if PELX_ADDRESS_SANITIZER
    // The sanitizer's allocator serves every allocation; malloc's own
    // statistics stay empty.
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

bool TRunBudget::Active()
{
    return CurrentBudget != nullptr;
}

void TRunBudget::NoteAllocation(std::int64_t aBytes)
{
    if (!CurrentBudget || aBytes <= 0)
        return;
    if (aBytes >= LargeAllocationBytes)
    {
        Check(aBytes);
        return;
    }
    NotedSinceCheck += aBytes;
    if (NotedSinceCheck >= LargeAllocationBytes)
        Check(0);
}

void TRunBudget::NoteAllocated(std::int64_t aBytes)
{
    if (!CurrentBudget || aBytes <= 0)
        return;
    NotedSinceCheck += aBytes;
    if (NotedSinceCheck >= LargeAllocationBytes)
        Check(0);
}

void TRunBudget::Check(std::int64_t aBytesAhead)
{
    NotedSinceCheck = 0;
    if (!CurrentBudget)
        return;
    const std::int64_t heap = HeapInUse();
    for (TRunBudget* b = CurrentBudget; b; b = b->FOuter)
    {
        if (b->FBaseline < 0)
            b->FBaseline = heap;
        if (heap - b->FBaseline + aBytesAhead > b->FLimit)
            throw ERunBudgetExceeded(b->FMessage.arg((b->FLimit + MB - 1) / MB));
    }
    for (const TRunBudget* b = CurrentBudget; b; b = b->FOuter)
        if (b->OnCheck)
            b->OnCheck();
}
