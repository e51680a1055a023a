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
//
// localtime_r still takes a lock the whole process shares, and the claiming
// grid's scenarios read the date on every thread at once, where waiting for
// that lock costs several times the conversion. Each thread keeps the
// calendar fields of the last second it converted: the same second in the
// same zone gives the same fields, and only the milliseconds are new. The
// zone is told apart by what tzset() sets (offset, daylight flag and the
// zone's names), so a change of TZ followed by tzset() is seen at once.
struct TLocalSecond
{
    time_t Second = -1;
    long Zone = 0;
    int Daylight = 0;
    const char* Names[2] = {nullptr, nullptr};
    tm Local{};
};

bool SameZone(const TLocalSecond& aLast)
{
    return aLast.Zone == timezone && aLast.Daylight == daylight && aLast.Names[0] == tzname[0] &&
           aLast.Names[1] == tzname[1];
}

TDateTime SystemNow()
{
    thread_local TLocalSecond last;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec != last.Second || !SameZone(last))
    {
        localtime_r(&now.tv_sec, &last.Local);
        last.Second = now.tv_sec;
        last.Zone = timezone;
        last.Daylight = daylight;
        last.Names[0] = tzname[0];
        last.Names[1] = tzname[1];
    }
    const tm& local = last.Local;
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), int(now.tv_nsec / 1000000));
}

}   // namespace

TDateTime Now()
{
    const TDateTime fixed = gFixedNow.load();
    return std::isnan(fixed) ? SystemNow() : fixed;
}

TDateTime Date()
{
    return DateOf(Now());
}

TFixedClock::TFixedClock(TDateTime aNow) : FPrevious(gFixedNow.exchange(aNow)) {}

TFixedClock::~TFixedClock()
{
    gFixedNow.store(FPrevious);
}

void TFixedClock::Set(TDateTime aNow)
{
    gFixedNow.store(aNow);
}
