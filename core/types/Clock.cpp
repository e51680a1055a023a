#include "core/types/Clock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>

namespace {

// The time a TFixedClock holds; not a number while the system clock runs.
constexpr TDateTime SystemClock = std::numeric_limits<double>::quiet_NaN();
std::atomic<TDateTime> gFixedNow{SystemClock};

// The local time of the system clock. localtime_r reads the time zone
// once per process; QDateTime::currentDateTime() asked the file system for
// it on every call, which made the withholding scripts (they read the date
// on every paycheck) spend a twentieth of their time there.
TDateTime SystemNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), int(now.tv_nsec / 1000000));
}

}  // namespace

TDateTime Now()
{
    const TDateTime fixed = gFixedNow.load();
    return std::isnan(fixed) ? SystemNow() : fixed;
}

TDateTime Date() { return DateOf(Now()); }

TFixedClock::TFixedClock(TDateTime aNow) : FPrevious(gFixedNow.exchange(aNow)) {}

TFixedClock::~TFixedClock() { gFixedNow.store(FPrevious); }

void TFixedClock::Set(TDateTime aNow) { gFixedNow.store(aNow); }
