#pragma once
// The processors this thread may run on (its affinity, as taskset sets a
// process's) narrowed, for as long as the object lives, to the first aCount
// of those it had: pools that size themselves from the processors they may
// use are tested on one, two, three... of them. Applied() is false on a
// machine with fewer than aCount, where the case does not apply.
#include <sched.h>

class TAllowedProcessors
{
public:
    explicit TAllowedProcessors(int aCount)
    {
        CPU_ZERO(&FBefore);
        if (aCount < 1 || sched_getaffinity(0, sizeof(FBefore), &FBefore) != 0)
            return;
        cpu_set_t some;
        CPU_ZERO(&some);
        int taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < aCount; ++cpu)
            if (CPU_ISSET(cpu, &FBefore))
            {
                CPU_SET(cpu, &some);
                ++taken;
            }
        FApplied = taken == aCount && sched_setaffinity(0, sizeof(some), &some) == 0;
    }
    ~TAllowedProcessors()
    {
        if (FApplied)
            sched_setaffinity(0, sizeof(FBefore), &FBefore);
    }
    TAllowedProcessors(const TAllowedProcessors&) = delete;
    TAllowedProcessors& operator=(const TAllowedProcessors&) = delete;

    bool Applied() const { return FApplied; }

private:
    cpu_set_t FBefore;
    bool FApplied = false;
};
