// The growth tables a thread keeps by rate: a table is built once for each
// exact rate and rounding mode and reused only for the very same ones.
#include "engine/accounts/RateTables.h"

#include <gtest/gtest.h>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace {

// A table that records the rate it was built for and how often any
// table of its kind was built on this thread.
struct TProbeTable
{
    double Rate = 0;
    std::array<double, 3> Powers{};
};

thread_local int Builds = 0;

const TProbeTable& Table(double aRate)
{
    return TRateTables<TProbeTable>::Get(aRate, [aRate](TProbeTable& aTable) {
        ++Builds;
        aTable.Rate = aRate;
        for (int d = 0; d < 3; ++d)
            aTable.Powers[static_cast<std::size_t>(d)] = std::pow(1 + aRate / 100, d + 28);
    });
}

// The rate's bits, so that 0 and -0 (and NaNs) are told apart.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}   // namespace

TEST(RateTables, EachExactRateIsBuiltOnceAndAnswersOnlyForItself)
{
    const double rate = 4.5;
    const double nextUp = std::nextafter(rate, 10.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TStep
    {
        const char* Name;
        double Rate;
        bool Builds;
    };
    // Fewer rates than are kept: only a first sight builds.
    const TStep steps[] = {
        {"a first rate", rate, true},
        {"the same rate", rate, false},
        {"one unit in the last place up", nextUp, true},
        {"the first again", rate, false},
        {"zero", 0.0, true},
        {"minus zero is another rate", -0.0, true},
        {"zero again", 0.0, false},
        {"not a number", nan, true},
        {"the same not-a-number", nan, false},
    };
    for (const TStep& s : steps)
    {
        SCOPED_TRACE(s.Name);
        const int before = Builds;
        const TProbeTable& t = Table(s.Rate);
        EXPECT_EQ(Builds - before, s.Builds ? 1 : 0);
        EXPECT_TRUE(SameBits(t.Rate, s.Rate));
        EXPECT_TRUE(SameBits(t.Powers[2], std::pow(1 + s.Rate / 100, 30)));
    }
}

TEST(RateTables, TheOldestTableGivesWayWhenMoreRatesComeThanAreKept)
{
    // Rates this test alone uses, so that the tables of other tests on the
    // thread do not count.
    std::vector<double> rates;
    for (std::size_t i = 0; i <= TRateTables<TProbeTable>::Kept; ++i)
        rates.push_back(100 + static_cast<double>(i));
    for (double r : rates)
        Table(r);
    // The first was pushed out by the last; the second is still kept.
    int before = Builds;
    EXPECT_TRUE(SameBits(Table(rates[1]).Rate, rates[1]));
    EXPECT_EQ(Builds, before);
    EXPECT_TRUE(SameBits(Table(rates[0]).Rate, rates[0]));
    EXPECT_EQ(Builds, before + 1);
    // Whatever is pushed out and built again, every answer is its own rate's.
    for (int round = 0; round < 3; ++round)
        for (double r : rates)
            EXPECT_TRUE(SameBits(Table(r).Powers[1], std::pow(1 + r / 100, 29))) << r;
}

TEST(RateTables, AnotherRoundingModeBuildsItsOwnTable)
{
    const double rate = 6.25;
    const double upward = [&] {
        std::fesetround(FE_UPWARD);
        const double value = std::pow(1 + rate / 100, 30);
        std::fesetround(FE_TONEAREST);
        return value;
    }();
    Table(rate);
    int before = Builds;
    std::fesetround(FE_UPWARD);
    const TProbeTable& t = Table(rate);
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(Builds, before + 1);
    EXPECT_TRUE(SameBits(t.Powers[2], upward));
    before = Builds;
    Table(rate);
    EXPECT_EQ(Builds, before);
}

TEST(RateTables, EachThreadKeepsItsOwnTables)
{
    const double rate = 3.75;
    Table(rate);
    // A worker builds its own table even for a rate this thread holds, then
    // works with its tables while this thread goes on with its own.
    int workerFirstBuilds = -1;
    bool workerRight = true;
    std::thread worker([&] {
        Table(rate);
        workerFirstBuilds = Builds;
        for (int i = 0; i < 200; ++i)
            workerRight = workerRight && SameBits(Table(rate + (i % 11)).Rate, rate + (i % 11));
    });
    bool mineRight = true;
    for (int i = 0; i < 200; ++i)
        mineRight = mineRight && SameBits(Table(rate - (i % 13)).Rate, rate - (i % 13));
    worker.join();
    EXPECT_EQ(workerFirstBuilds, 1);
    EXPECT_TRUE(workerRight);
    EXPECT_TRUE(mineRight);
}
