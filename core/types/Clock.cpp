#include "core/types/Clock.h"

#include <QDateTime>

#include <atomic>
#include <cmath>
#include <limits>

namespace {

// The time a TFixedClock holds; not a number while the system clock runs.
constexpr TDateTime SystemClock = std::numeric_limits<double>::quiet_NaN();
std::atomic<TDateTime> gFixedNow{SystemClock};

}  // namespace

TDateTime Now()
{
    const TDateTime fixed = gFixedNow.load();
    return std::isnan(fixed) ? QDateTimeToDateTime(QDateTime::currentDateTime()) : fixed;
}

TDateTime Date() { return DateOf(Now()); }

TFixedClock::TFixedClock(TDateTime aNow) : FPrevious(gFixedNow.exchange(aNow)) {}

TFixedClock::~TFixedClock() { gFixedNow.store(FPrevious); }

void TFixedClock::Set(TDateTime aNow) { gFixedNow.store(aNow); }
