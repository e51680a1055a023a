#pragma once
// The program's clock. Today's date and the time of day (Date() and Now(),
// declared with the other date routines in DateTime.h) are read from the
// system clock in one place, Clock.cpp, and nowhere else, so that a test can
// fix them for its scope with TFixedClock; every routine that depends on
// today follows. Date() and Now() are safe to call from any thread.
//
// Times that measure real elapsed time (trace time stamps, the age of a lock
// file) read the system clock themselves and are not affected.
#include "core/types/DateTime.h"

// Fixes the clock at aNow for the lifetime of the object; on destruction the
// clock goes back to what it was before (the system clock, or the time of an
// enclosing TFixedClock). Meant for tests: make one on the stack of the test.
class TFixedClock
{
public:
    explicit TFixedClock(TDateTime aNow);
    ~TFixedClock();
    // Moves the fixed time, as when a test lets days pass.
    void Set(TDateTime aNow);
    TFixedClock(const TFixedClock&) = delete;
    TFixedClock& operator=(const TFixedClock&) = delete;

private:
    TDateTime FPrevious;
};
