// Background runs: state and percent while the scenario tasks run, the
// same result as the synchronous run, stopping (no task outlives its
// scenario: run under the sanitizer build), the memory guard and the
// "Smart Select" search; the timing counters.
#include "socialsecurity/SSCalcAsync.h"

#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "socialsecurity/SSCalcTimer.h"
#include "socialsecurity/SSQuickSelect.h"
#include "socialsecurity/SSYearlyValues.h"
#include "socialsecurity/SocialSecurityData.h"
#include "socialsecurity/tests/SSTestPerson.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <sys/mman.h>
#include <thread>
#include <vector>

namespace {

// A couple's grid: the two benefit methods and the frequency.
struct TGridCase
{
    const char* Name;
    TSSBenefitMethod Client;
    TSSBenefitMethod Spouse;
    TScenarioFrequency Frequency;
};

struct AsyncFixture : testing::Test
{
    TFixedClock Clock{EncodeDate(2026, 1, 1)};
    TSocialSecurityData Data;

    AsyncFixture()
    {
        Data.SetCOLAMethod(ssimCustom);
        Data.SetCOLACustomValue(2.0);
        Data.SetIncludeSpouse(true);
        MakeSSPerson(Data.Client(), EncodeDate(1963, 6, 15), 2400, 88);
        MakeSSPerson(Data.Spouse(), EncodeDate(1964, 8, 20), 1000, 92);
        Data.CalcPersons();
    }

    ~AsyncFixture() override { TSSScenarioAsync::SetWorkingSetReader(nullptr); }

    void Apply(const TGridCase& aCase)
    {
        Data.Client().SetBenefitMethod(aCase.Client);
        Data.Spouse().SetBenefitMethod(aCase.Spouse);
        Data.SetScenarioFreq(aCase.Frequency);
        Data.CalcPersons();
    }

    // The client's earnings from aFirst to aLast: aBase, aRaise more each year.
    void GiveClientEarnings(int aFirst, int aLast, int aBase, int aRaise)
    {
        TSSAnnualEarnings& earnings = Data.Client().Earnings();
        earnings.SetStartYear(aFirst);
        earnings.SetEndYear(aLast);
        for (int y = aFirst; y <= aLast; ++y)
            earnings.Add(y, Currency(aBase + aRaise * (y - aFirst)));
    }

    static std::set<std::pair<TDateTime, TDateTime>> Pairs(TSSScenarios& aList)
    {
        std::set<std::pair<TDateTime, TDateTime>> pairs;
        for (int i = 0; i < aList.Count(); ++i)
            pairs.emplace(aList.Items(i)->OrigClientDate1(), aList.Items(i)->OrigSpouseDate1());
        return pairs;
    }
};

TEST_F(AsyncFixture, MonthlyRunReportsStateAndPercentUntilDone)
{
    Data.SetScenarioFreq(sfSemiannual);
    TSSCalcsAsync calcs(&Data);
    EXPECT_FALSE(calcs.Calculating());
    EXPECT_EQ(calcs.CalcState(), csNoCalculations);
    calcs.Calculate();
    EXPECT_TRUE(calcs.CalcState() == csGenerating || calcs.CalcState() == csCalculating);
    int last = -1;
    bool sawRunning = false;
    while (calcs.Calculating())
    {
        sawRunning = true;
        const int percent = calcs.CalculatingPercent();
        EXPECT_GE(percent, last);
        EXPECT_LE(percent, 100);
        last = percent;
        QThread::usleep(200);
    }
    EXPECT_TRUE(sawRunning);
    EXPECT_EQ(calcs.CalcState(), csIdle);
    EXPECT_EQ(calcs.CalculatingPercent(), 100);
    EXPECT_FALSE(calcs.RanOutOfMemory());

    // The same scenarios and figures as the run on this thread.
    TSocialSecurityCalcs sync(&Data);
    sync.Calculate();
    TSSGenScenarios& a = calcs.GeneratedScenarios();
    TSSGenScenarios& b = sync.GeneratedScenarios();
    ASSERT_EQ(a.Count(), b.Count());
    ASSERT_GT(a.Count(), 100);
    for (int i = 0; i < a.Count(); ++i)
    {
        EXPECT_EQ(a.Items(i)->OrigClientDate1(), b.Items(i)->OrigClientDate1());
        EXPECT_DOUBLE_EQ(a.Items(i)->LifetimeIncome(), b.Items(i)->LifetimeIncome()) << i;
    }
    ASSERT_NE(a.HighestIncome(), nullptr);
    EXPECT_EQ(a.IndexOf(a.HighestIncome()), b.IndexOf(b.HighestIncome()));
}

// The pool calculates a run in contiguous blocks, a few per thread: every
// scenario gets the very figures of the run on this thread, to the last
// bit, with the same first amounts on its actions.
TEST_F(AsyncFixture, TheParallelGridIsTheOneThreadGridScenarioByScenario)
{
    const struct
    {
        const char* Name;
        TScenarioFrequency Frequency;
        TSSCompareIncomeMethod Analysis;
    } cases[] = {
        {"quarterly, lifetime income", sfQuarterly, sscaNone},
        {"semiannual, present values", sfSemiannual, sscaTimeValueMoney},
    };
    const auto firstAmounts = [](const TSSScenario& aScenario) {
        std::vector<double> amounts;
        for (const TClientSpouse cs : {csClient, csSpouse})
            for (const TSSAction* a : aScenario.GetPerson(cs).Actions())
                amounts.push_back(a->IncomeFV());
        return amounts;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Data.SetScenarioFreq(c.Frequency);
        Data.SetCalcAnalysis(c.Analysis);
        Data.SetRetireCOLA(2.5);
        TSSCalcsAsync parallel(&Data);
        parallel.Calculate();
        parallel.WaitForRun();
        TSocialSecurityCalcs serial(&Data);
        serial.Calculate();
        TSSGenScenarios& a = parallel.GeneratedScenarios();
        TSSGenScenarios& b = serial.GeneratedScenarios();
        ASSERT_EQ(a.Count(), b.Count());
        ASSERT_GT(a.Count(), 200);
        int paying = 0;
        for (int i = 0; i < a.Count(); ++i)
        {
            SCOPED_TRACE(i);
            TSSScenario& x = *a.Items(i);
            TSSScenario& y = *b.Items(i);
            EXPECT_EQ(x.OrigClientDate1(), y.OrigClientDate1());
            EXPECT_EQ(x.OrigSpouseDate1(), y.OrigSpouseDate1());
            EXPECT_EQ(x.LifetimeIncome(), y.LifetimeIncome());
            EXPECT_EQ(x.StartDate(), y.StartDate());
            EXPECT_EQ(x.EndDate(), y.EndDate());
            EXPECT_EQ(x.TimeValueOfMoney(), y.TimeValueOfMoney());
            EXPECT_EQ(firstAmounts(x), firstAmounts(y));
            paying += x.LifetimeIncome() > 0 ? 1 : 0;
        }
        EXPECT_EQ(paying, a.Count());
        ASSERT_NE(a.HighestIncome(), nullptr);
        EXPECT_EQ(a.IndexOf(a.HighestIncome()), b.IndexOf(b.HighestIncome()));
    }
}

// A calculating thread keeps its working copies of the persons from one
// scenario to the next, and from one household to the next: a household
// calculated after another (one with an earnings test and an earnings
// history after one with neither, and back) gets the very figures it gets
// on a thread that has calculated nothing before.
TEST_F(AsyncFixture, AThreadsEarlierHouseholdsLeaveNoTraceOnTheNext)
{
    TSocialSecurityData working;
    working.SetCOLAMethod(ssimCustom);
    working.SetCOLACustomValue(2.0);
    working.SetIncludeSpouse(true);
    working.SetScenarioFreq(sfSemiannual);
    MakeSSPerson(working.Client(), EncodeDate(1962, 3, 10), 2900, 90);
    MakeSSPerson(working.Spouse(), EncodeDate(1965, 11, 2), 1300, 86);
    TSSPerson& c = working.Client();
    c.SetRetireAge(67);
    c.SetRetireMonth(6);
    c.Income().SetPayPerYear(1);
    c.Income().SetIncome(TSSEarningsTest::LoEarningsTest(2026) + Currency(9000));
    TSSPerson& sp = working.Spouse();
    sp.SetBenefitMethod(ssbmHistoricalIncome);
    TSSAnnualEarnings& earnings = sp.Earnings();
    earnings.SetStartYear(1985);
    earnings.SetEndYear(2025);
    for (int y = 1985; y <= 2025; ++y)
        earnings.Add(y, Currency(26000 + 1700 * (y - 1985)));
    working.CalcPersons();
    ASSERT_TRUE(working.Client().EarningsTestActive());
    Data.SetScenarioFreq(sfSemiannual);
    Data.CalcPersons();
    ASSERT_FALSE(Data.Client().EarningsTestActive());

    // Each scenario's lifetime income, present value, span and first
    // amounts, in order.
    const auto figures = [](TSocialSecurityData& aData) {
        TSocialSecurityCalcs calcs(&aData);
        calcs.Calculate();
        std::vector<std::vector<double>> rows;
        TSSGenScenarios& list = calcs.GeneratedScenarios();
        for (int i = 0; i < list.Count(); ++i)
        {
            TSSScenario& s = *list.Items(i);
            std::vector<double> row{s.LifetimeIncome(), s.TimeValueOfMoney(), s.StartDate(), s.EndDate()};
            for (const TClientSpouse cs : {csClient, csSpouse})
                for (const TSSAction* a : s.GetPerson(cs).Actions())
                    row.push_back(a->IncomeFV());
            rows.push_back(std::move(row));
        }
        return rows;
    };
    const auto onFreshThread = [&figures](TSocialSecurityData& aData) {
        std::vector<std::vector<double>> rows;
        std::thread([&] { rows = figures(aData); }).join();
        return rows;
    };
    const auto freshWorking = onFreshThread(working);
    const auto freshPlain = onFreshThread(Data);
    ASSERT_GT(freshWorking.size(), 20u);
    ASSERT_NE(freshWorking, freshPlain);

    std::vector<std::vector<double>> plainAfterWorking, workingAfterPlain;
    std::thread([&] {
        figures(working);
        plainAfterWorking = figures(Data);
        workingAfterPlain = figures(working);
    }).join();
    EXPECT_EQ(plainAfterWorking, freshPlain);
    EXPECT_EQ(workingAfterPlain, freshWorking);
}

// A run frees the previous run's scenarios while it builds its own, and
// calculates a couple's pairs on the thread that builds them: run after run
// on one calcs object (a smaller grid after a larger, a larger after a
// smaller, a stop between two, a single person after a couple and back),
// each run has the very list and figures of a fresh run on this thread, in
// the background calculator and in the one on this thread alike.
TEST_F(AsyncFixture, EachRunAfterAnotherIsAFreshRun)
{
    const struct
    {
        const char* Name;
        bool Couple;
        TScenarioFrequency Frequency;
        bool StopFirst;
    } runs[] = {
        {"couple, monthly", true, sfMonthly, false},
        {"couple, annual after monthly", true, sfAnnual, false},
        {"couple, quarterly after annual", true, sfQuarterly, false},
        {"couple, quarterly after a stop", true, sfQuarterly, true},
        {"single, monthly after a couple", false, sfMonthly, false},
        {"couple, semiannual after a single", true, sfSemiannual, false},
    };
    // Each scenario's pair, lifetime income, present value, span and first
    // amounts, in order, and the best one's place.
    const auto figures = [](TSSGenScenarios& aList) {
        std::vector<std::vector<double>> rows;
        for (int i = 0; i < aList.Count(); ++i)
        {
            TSSScenario& s = *aList.Items(i);
            std::vector<double> row{s.OrigClientDate1(), s.OrigSpouseDate1(), s.LifetimeIncome(),
                                    s.TimeValueOfMoney(),  s.StartDate(),       s.EndDate()};
            for (const TClientSpouse cs : {csClient, csSpouse})
                for (const TSSAction* a : s.GetPerson(cs).Actions())
                    row.push_back(a->IncomeFV());
            rows.push_back(std::move(row));
        }
        rows.push_back({static_cast<double>(aList.IndexOf(aList.HighestIncome()))});
        return rows;
    };
    Data.SetCalcAnalysis(sscaTimeValueMoney);
    TSSCalcsAsync parallel(&Data);
    TSocialSecurityCalcs serial(&Data);
    for (const auto& r : runs)
    {
        SCOPED_TRACE(r.Name);
        Data.SetIncludeSpouse(r.Couple);
        Data.SetScenarioFreq(r.Frequency);
        Data.CalcPersons();
        TSocialSecurityCalcs fresh(&Data);
        fresh.Calculate();
        const auto expected = figures(fresh.GeneratedScenarios());
        ASSERT_GT(expected.size(), 10U);
        if (r.StopFirst)
            parallel.StopCalculations();
        parallel.Calculate();
        parallel.WaitForRun();
        serial.Calculate();
        EXPECT_EQ(parallel.CalcState(), csIdle);
        EXPECT_EQ(parallel.CalculatingPercent(), 100);
        EXPECT_FALSE(parallel.RanOutOfMemory());
        EXPECT_EQ(figures(parallel.GeneratedScenarios()), expected);
        EXPECT_EQ(figures(serial.GeneratedScenarios()), expected);
    }
}

// A couple's filings are made side by side on the pool before the rows:
// every own claim of every scenario is the person's own benefit claimed
// that month (its first amount and its later steps), asked of the person.
TEST_F(AsyncFixture, EachFilingOfTheGridIsThePersonsOwnBenefitThatMonth)
{
    const TGridCase cases[] = {
        {"projected, monthly", ssbmProjectedValue, ssbmProjectedValue, sfMonthly},
        {"earnings history and projected, quarterly", ssbmHistoricalIncome, ssbmProjectedValue, sfQuarterly},
    };
    GiveClientEarnings(1985, 2025, 30000, 1500);
    for (const TGridCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Apply(c);
        TSSCalcsAsync calcs(&Data);
        calcs.Calculate();
        calcs.WaitForRun();
        TSSGenScenarios& list = calcs.GeneratedScenarios();
        ASSERT_GT(list.Count(), 200);
        std::set<std::pair<int, int>> months;
        for (int i = 0; i < list.Count(); ++i)
            for (const TClientSpouse cs : {csClient, csSpouse})
                for (const TSSAction* a : list.Items(i)->GetPerson(cs).Actions())
                {
                    if (a->ActionType() != ssaFile)
                        continue;
                    double first = 0;
                    int monthsAdj = 0;
                    std::vector<TSSIncomeStep> steps;
                    Data.GetPerson(cs).OwnBenefitSchedule(a->Date(), first, steps, monthsAdj);
                    ASSERT_EQ(a->Income(), first) << i << " " << a->DateInt();
                    ASSERT_EQ(a->Steps(), steps) << i << " " << a->DateInt();
                    months.emplace(static_cast<int>(cs), a->DateInt());
                }
        const auto claims = [&months](TClientSpouse aCS) {
            return std::count_if(months.begin(), months.end(),
                                 [aCS](const auto& m) { return m.first == static_cast<int>(aCS); });
        };
        EXPECT_GT(claims(csClient), 20);
        EXPECT_GT(claims(csSpouse), 20);
    }
}

TEST_F(AsyncFixture, EmptyListIsComplete)
{
    TSSGenScenariosAsync list;
    EXPECT_EQ(list.CalculatingPercent(), 100);
    EXPECT_FALSE(list.Calculating());
    // A run refused for input errors leaves the state as it was.
    Data.Client().SetLifeExpectAge(50);
    TSSCalcsAsync calcs(&Data);
    calcs.Calculate();
    EXPECT_EQ(calcs.CalcState(), csNoCalculations);
    EXPECT_FALSE(calcs.Calculating());
}

TEST_F(AsyncFixture, MemoryGuardLeavesScenariosUncalculated)
{
    Data.SetScenarioFreq(sfAnnual);
    TSSScenarioAsync::SetWorkingSetReader([]() -> std::int64_t { return SSMemoryLimit + 1; });
    TSSCalcsAsync calcs(&Data);
    calcs.Calculate();
    calcs.WaitForRun();
    EXPECT_TRUE(calcs.RanOutOfMemory());
    TSSGenScenarios& list = calcs.GeneratedScenarios();
    ASSERT_GT(list.Count(), 0);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Items(i)->LifetimeIncome(), 0);
    TSSScenarioAsync::SetWorkingSetReader(nullptr);
    EXPECT_GT(SSProcessWorkingSet(), 0);
    EXPECT_LT(SSProcessWorkingSet(), SSMemoryLimit);
}

// The working set read as the run starts is below the limit, every later
// reading above it: the guard reads again while the run goes on (once for
// every 64 scenarios, not for each), and the scenarios after that reading
// are left uncalculated.
std::atomic<int> gReadings{0};

// The memory guard's own reading is the process's resident size, as the
// system's status report gives it (VmRSS, in kB) at about the same moment.
TEST_F(AsyncFixture, TheWorkingSetIsTheResidentSizeOfTheProcess)
{
    const std::int64_t workingSet = SSProcessWorkingSet();
    QFile status(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    std::int64_t resident = -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            resident = line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    ASSERT_GT(resident, 1 << 20);
    EXPECT_NEAR(static_cast<double>(workingSet), static_cast<double>(resident), 16.0 * (1 << 20));
}

// Reading after reading, the guard sees the resident size as it is then:
// memory the process takes on shows in the next reading, and memory it
// gives back is gone from the one after.
TEST_F(AsyncFixture, EachWorkingSetReadingIsTheResidentSizeOfThatMoment)
{
    constexpr std::size_t kBlock = 96u << 20;
    const std::int64_t before = SSProcessWorkingSet();
    ASSERT_GT(before, 0);
    // Mapped here rather than allocated, so that no allocator keeps it.
    void* block = ::mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    std::memset(block, 1, kBlock);
    const std::int64_t holding = SSProcessWorkingSet();
    ASSERT_EQ(::munmap(block, kBlock), 0);
    const std::int64_t after = SSProcessWorkingSet();
    constexpr std::int64_t kMostOfIt = 80LL << 20;
    EXPECT_GT(holding - before, kMostOfIt);
    EXPECT_GT(holding - after, kMostOfIt);
}

TEST_F(AsyncFixture, MemoryGuardReadsTheWorkingSetAgainDuringARun)
{
    Data.SetScenarioFreq(sfQuarterly);
    gReadings = 0;
    TSSScenarioAsync::SetWorkingSetReader(
        []() -> std::int64_t { return ++gReadings > 1 ? SSMemoryLimit + 1 : SSMemoryLimit / 2; });
    TSSCalcsAsync calcs(&Data);
    calcs.Calculate();
    calcs.WaitForCalcs();
    const int generated = calcs.GeneratedScenarios().Count();
    ASSERT_GT(generated, 4 * 64);
    calcs.WaitForRun();
    EXPECT_TRUE(calcs.RanOutOfMemory());
    EXPECT_GE(gReadings.load(), 2);
    EXPECT_LE(gReadings.load(), 2 + generated / 64);
    // The first tasks ran on the reading below the limit; the rest stay
    // without payments.
    TSSGenScenarios& list = calcs.GeneratedScenarios();
    int calculated = 0;
    for (int i = 0; i < list.Count(); ++i)
        calculated += list.Items(i)->LifetimeIncome() > 0 ? 1 : 0;
    EXPECT_GT(calculated, 0);
    EXPECT_LT(calculated, generated);
}

// A scenario or an action freed on a thread leaves its block to that
// thread's next one of its kind (one made on another thread included),
// without the allocator: a grid's run frees the previous run's while it
// makes its own, mostly on a thread other than the one that made them.
TEST_F(AsyncFixture, AFreedScenarioOrActionLeavesItsBlockToTheThreadsNextOne)
{
    const struct
    {
        const char* Name;
        std::function<void*()> Make;
        std::function<void(void*)> Free;
        std::function<std::size_t()> Kept;
    } kinds[] = {
        {"a scenario of the background calculator, then a plain one",
         [this]() -> void* { return new TSSScenarioAsync(&Data, 0, 0); },
         [](void* p) { delete static_cast<TSSScenario*>(p); }, [] { return TSSScenarioPool::KeptHere(); }},
        {"a plain scenario", [this]() -> void* { return new TSSScenario(&Data); },
         [](void* p) { delete static_cast<TSSScenario*>(p); }, [] { return TSSScenarioPool::KeptHere(); }},
        {"an action, then a recomputation",
         []() -> void* { return new TSSAction(ssaFile, EncodeDate(2030, 3, 1), 1500, 0); },
         [](void* p) { delete static_cast<TSSAction*>(p); }, [] { return TSSActionPool::KeptHere(); }},
        {"a recomputation", []() -> void* { return new TSSPIAAdjAction(ssaEaringIncomePIAAdj, EncodeDate(2030, 3, 1), 1500, 0); },
         [](void* p) { delete static_cast<TSSAction*>(p); }, [] { return TSSActionPool::KeptHere(); }},
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.Name);
        // Made on one thread, freed on another, which keeps its block: a
        // third thread makes one meanwhile elsewhere, the freeing thread
        // makes its next one in the block.
        void* made = nullptr;
        std::thread([&] { made = kind.Make(); }).join();
        void* next = nullptr;
        void* elsewhere = nullptr;
        std::size_t keptAfterFree = 0;
        std::size_t keptAfterNext = 0;
        std::thread([&] {
            kind.Free(made);
            keptAfterFree = kind.Kept();
            std::thread([&] {
                elsewhere = kind.Make();
                kind.Free(elsewhere);
            }).join();
            next = kind.Make();
            keptAfterNext = kind.Kept();
            kind.Free(next);
        }).join();
        EXPECT_EQ(keptAfterFree, 1U);
        EXPECT_EQ(keptAfterNext, 0U);
        EXPECT_EQ(next, made);
        EXPECT_NE(elsewhere, made);
    }
}

TEST_F(AsyncFixture, StoppingAndRestartingNeverLeavesATaskBehind)
{
    // Under the sanitizer build a task that touched a freed scenario or
    // calcs object fails here.
    Data.SetScenarioFreq(sfQuarterly);
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE(round);
        auto calcs = std::make_unique<TSSCalcsAsync>(&Data);
        calcs->Calculate();
        if (round % 4 == 1)
            QThread::usleep(static_cast<unsigned long>(500 * round));
        if (round % 4 == 2)
        {
            // Into the scenario phase, then stop.
            calcs->WaitForCalcs();
            calcs->Calculating();
        }
        if (round % 2 == 0)
        {
            calcs->StopCalculations();
            EXPECT_EQ(calcs->GeneratedScenarios().Count(), 0);
            EXPECT_EQ(calcs->CalcState(), csIdle);
            EXPECT_FALSE(calcs->Calculating());
        }
        else if (round % 3 == 0)
            calcs->Calculate();   // a new run stops the one in progress
        // Otherwise the destructor stops the run.
    }
}

// A stop while the rows of a monthly grid are still being built on the pool
// (at once, or a little later): the generation task ends its jobs first, and
// nothing of the run is left (under the sanitizer build a job that touched a
// freed object fails here).
TEST_F(AsyncFixture, StoppingWhileRowsAreBuiltEndsEveryJob)
{
    Data.SetScenarioFreq(sfMonthly);
    for (const unsigned long delayUs : {0UL, 200UL, 1000UL, 5000UL})
    {
        SCOPED_TRACE(delayUs);
        auto calcs = std::make_unique<TSSCalcsAsync>(&Data);
        calcs->Calculate();
        QThread::usleep(delayUs);
        calcs->StopCalculations();
        EXPECT_EQ(calcs->GeneratedScenarios().Count(), 0);
        EXPECT_EQ(calcs->CalcState(), csIdle);
        EXPECT_FALSE(calcs->Calculating());
        calcs->Calculate();   // the destructor stops this one
    }
}

// A background calculator whose scenario of one pair of dates fails to be
// made, as when memory runs out.
class TFailingPairCalcs : public TSSCalcsAsync
{
public:
    using TSSCalcsAsync::TSSCalcsAsync;
    std::pair<TDateTime, TDateTime> FailAt{-1, -1};
    std::unique_ptr<TSSScenario> CreateScenario(TDateTime aClient, TDateTime aSpouse) override
    {
        if (std::pair{aClient, aSpouse} == FailAt)
            throw std::bad_alloc();
        return TSSCalcsAsync::CreateScenario(aClient, aSpouse);
    }
};

// A pair of the monthly grid that fails (in the grid's first job, amid it,
// in its last) fails the generation where it is asked for, once every job
// has ended, and leaves the list as it was before the grid (here: one
// window's scenarios); the next generation on the same calculator is the
// serial list.
TEST_F(AsyncFixture, AFailedPairLeavesTheListAsBeforeAndTheNextGridIsWhole)
{
    Data.SetScenarioFreq(sfMonthly);
    TSSPerson& client = Data.Client();
    TSSPerson& spouse = Data.Spouse();
    const TDateTime cWindow = IncMonth(client.FRAFirstDayOfMonth(), 12);
    const TDateTime sWindow = IncMonth(spouse.FRAFirstDayOfMonth(), -6);
    TSocialSecurityCalcs serial(&Data);
    serial.GenerateScenarios(cWindow, cWindow, sWindow, sWindow);
    const auto window = Pairs(serial.GeneratedScenarios());
    ASSERT_FALSE(window.empty());
    serial.GenerateScenarios();
    TSSGenScenarios& expected = serial.GeneratedScenarios();
    ASSERT_GT(expected.Count(), 5000);
    const std::pair fra{client.FRAFirstDayOfMonth(), spouse.FRAFirstDayOfMonth()};
    const auto pairAt = [&expected](int aIndex) {
        return std::pair{expected.Items(aIndex)->OrigClientDate1(), expected.Items(aIndex)->OrigSpouseDate1()};
    };
    const struct
    {
        const char* Name;
        std::pair<TDateTime, TDateTime> Pair;
    } cases[] = {
        {"the first pair", pairAt(static_cast<int>(window.size()))},
        {"a pair amid the grid", pairAt(expected.Count() / 2)},
        {"the last pair before the FRA pair", pairAt(expected.Count() - 2)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Pair, fra);
        ASSERT_FALSE(window.count(c.Pair));
        TFailingPairCalcs calcs(&Data);
        calcs.GenerateScenarios(cWindow, cWindow, sWindow, sWindow);
        ASSERT_EQ(Pairs(calcs.GeneratedScenarios()), window);
        calcs.FailAt = c.Pair;
        EXPECT_THROW(calcs.GenerateScenarios(), std::bad_alloc);
        EXPECT_EQ(calcs.GeneratedScenarios().Count(), static_cast<int>(window.size()));
        EXPECT_EQ(Pairs(calcs.GeneratedScenarios()), window);
        calcs.FailAt = {-1, -1};
        calcs.GenerateScenarios();
        TSSGenScenarios& list = calcs.GeneratedScenarios();
        ASSERT_EQ(list.Count(), expected.Count());
        for (int i = 0; i < list.Count(); ++i)
        {
            ASSERT_EQ(list.Items(i)->OrigClientDate1(), expected.Items(i)->OrigClientDate1()) << i;
            ASSERT_EQ(list.Items(i)->OrigSpouseDate1(), expected.Items(i)->OrigSpouseDate1()) << i;
        }
    }
}

// A couple's pairs are built row by row on the pool: the list is the one a
// walk pair after pair makes, item by item and action by action (dates,
// amounts, notes), whichever benefit methods the two have (an earnings
// history makes its filings on the person's own list).
TEST_F(AsyncFixture, ParallelGenerationBuildsTheSerialList)
{
    const TGridCase cases[] = {
        {"projected, quarterly", ssbmProjectedValue, ssbmProjectedValue, sfQuarterly},
        {"earnings history, semiannual", ssbmHistoricalIncome, ssbmProjectedValue, sfSemiannual},
        {"spouse without own benefit, monthly", ssbmProjectedValue, ssbmNone, sfMonthly},
    };
    const auto actions = [](const TSSPersonScenario& aSide) { return SSActionLines(aSide, &TSSAction::Income); };
    GiveClientEarnings(1990, 2024, 30000, 1000);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Apply(c);

        TSocialSecurityCalcs serial(&Data);
        serial.GenerateScenarios();
        TSSCalcsAsync parallel(&Data);
        parallel.GenerateScenarios();
        TSSGenScenarios& a = parallel.GeneratedScenarios();
        TSSGenScenarios& b = serial.GeneratedScenarios();
        ASSERT_GT(b.Count(), 50);
        ASSERT_EQ(a.Count(), b.Count());
        for (int i = 0; i < a.Count(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(a.Items(i)->OrigClientDate1(), b.Items(i)->OrigClientDate1());
            EXPECT_EQ(a.Items(i)->OrigSpouseDate1(), b.Items(i)->OrigSpouseDate1());
            EXPECT_EQ(actions(a.Items(i)->Client()), actions(b.Items(i)->Client()));
            EXPECT_EQ(actions(a.Items(i)->Spouse()), actions(b.Items(i)->Spouse()));
        }
    }
}

// The grid against a plain walk: each pair built on its own (a window of
// one client and one spouse date), taken in row order, the FRA pair last,
// and kept unless a kept one before it matches it (compared with each).
// A client already receiving benefits has no claim of her own to tell the
// rows apart, so that most pairs are duplicates of the first row's.
TEST_F(AsyncFixture, TheGridIsAPlainWalkWithTheDuplicateRule)
{
    const TGridCase cases[] = {
        {"both entitled, semiannual", ssbmProjectedValue, ssbmProjectedValue, sfSemiannual},
        {"spouse without own benefit, quarterly", ssbmProjectedValue, ssbmNone, sfQuarterly},
        {"client receiving benefits, semiannual", ssbmMonthlyIncome, ssbmProjectedValue, sfSemiannual},
    };
    const auto lines = [](const TSSScenario& aScenario) {
        return SSActionLines(aScenario.Client(), &TSSAction::Income) + "/" +
               SSActionLines(aScenario.Spouse(), &TSSAction::Income);
    };
    Data.Client().SetCurrentBenefit(Currency(1900));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Apply(c);
        TSSPerson& client = Data.Client();
        TSSPerson& spouse = Data.Spouse();

        // The walk: every pair's own scenario, or none when it has errors.
        TSocialSecurityCalcs walker(&Data);
        std::vector<std::unique_ptr<TSocialSecurityCalcs>> singles;
        std::vector<const TSSScenario*> candidates;
        const auto pairAlone = [&](TDateTime aClient, TDateTime aSpouse) {
            auto calcs = std::make_unique<TSocialSecurityCalcs>(&Data);
            calcs->GenerateScenarios(aClient, aClient, aSpouse, aSpouse);
            TSSScenarios& list = calcs->GeneratedScenarios();
            if (list.Count() > 0 && list.Items(0)->OrigClientDate1() == aClient &&
                list.Items(0)->OrigSpouseDate1() == aSpouse)
                candidates.push_back(list.Items(0));
            singles.push_back(std::move(calcs));
        };
        const TDateTime cEnd = walker.LatestStart(client, client.Age70Date());
        const TDateTime sEnd = walker.LatestStart(spouse, spouse.Age70Date());
        for (TDateTime d = FirstDayOfMonthDate(client.EarliestStartDate()); d <= cEnd; d = walker.NextStartDate(d, cEnd))
            for (TDateTime e = FirstDayOfMonthDate(spouse.EarliestStartDate()); e <= sEnd;
                 e = walker.NextStartDate(e, sEnd))
                pairAlone(d, e);
        pairAlone(client.FRAFirstDayOfMonth(), spouse.FRAFirstDayOfMonth());
        std::vector<const TSSScenario*> kept;
        for (const TSSScenario* candidate : candidates)
            if (std::none_of(kept.begin(), kept.end(), [candidate](const TSSScenario* k) {
                    return TSSScenarios::SameScenario(*k, *candidate);
                }))
                kept.push_back(candidate);
        ASSERT_GT(kept.size(), 10U);

        TSocialSecurityCalcs serial(&Data);
        serial.GenerateScenarios();
        TSSCalcsAsync parallel(&Data);
        parallel.GenerateScenarios();
        for (TSSGenScenarios* list : {&serial.GeneratedScenarios(), &parallel.GeneratedScenarios()})
        {
            ASSERT_EQ(static_cast<std::size_t>(list->Count()), kept.size());
            for (int i = 0; i < list->Count(); ++i)
            {
                SCOPED_TRACE(i);
                const TSSScenario& x = *list->Items(i);
                const TSSScenario& y = *kept[static_cast<std::size_t>(i)];
                EXPECT_EQ(x.OrigClientDate1(), y.OrigClientDate1());
                EXPECT_EQ(x.OrigSpouseDate1(), y.OrigSpouseDate1());
                EXPECT_EQ(lines(x), lines(y));
            }
        }
        if (c.Client == ssbmMonthlyIncome)
            EXPECT_LT(kept.size() * 2, candidates.size());
    }
}

TEST_F(AsyncFixture, SmartSelectRefinesAroundTheBestAnnualScenario)
{
    Data.SetScenarioFreq(sfQuick);
    TSSCalcsAsync calcs(&Data);
    calcs.Calculate();
    calcs.WaitForRun();
    EXPECT_EQ(calcs.CalcState(), csIdle);
    EXPECT_EQ(Data.ScenarioFreq(), sfQuick);
    TSSGenScenarios& quick = calcs.GeneratedScenarios();
    ASSERT_NE(quick.HighestIncome(), nullptr);
    const auto quickPairs = Pairs(quick);

    // It holds the annual grid and the FRA pair ...
    Data.SetScenarioFreq(sfAnnual);
    TSocialSecurityCalcs annual(&Data);
    annual.Calculate();
    for (const auto& p : Pairs(annual.GeneratedScenarios()))
        EXPECT_TRUE(quickPairs.count(p));
    EXPECT_TRUE(quickPairs.count({Data.Client().FRAFirstDayOfMonth(), Data.Spouse().FRAFirstDayOfMonth()}));
    // ... and monthly pairs around its best scenario, whose income is at
    // least the annual grid's best.
    const TSSScenario& best = *quick.HighestIncome();
    for (int dc = -1; dc <= 1; ++dc)
        for (int ds = -1; ds <= 1; ++ds)
        {
            const TDateTime c = IncMonth(best.OrigClientDate1(), dc);
            const TDateTime s = IncMonth(best.OrigSpouseDate1(), ds);
            if (c >= Data.Client().EarliestStartDate() && c <= Data.Client().Age70Date() &&
                s >= Data.Spouse().EarliestStartDate() && s <= Data.Spouse().Age70Date())
            {
                EXPECT_TRUE(quickPairs.count({c, s})) << dc << " " << ds;
            }
        }
    EXPECT_GE(best.LifetimeIncome(), annual.GeneratedScenarios().HighestIncome()->LifetimeIncome());
    // Far fewer than the monthly grid's 88 x 97 pairs.
    EXPECT_LT(quick.Count(), 2000);
}

// Each pass of the search adds its window's scenarios to the list of the
// passes before: a scenario matched by one the list already holds (its
// claims among the new one's) is left out, whichever pass added that one.
TEST_F(AsyncFixture, SmartSelectKeepsNoScenarioThatAnEarlierOneMatches)
{
    Data.SetScenarioFreq(sfQuick);
    TSSCalcsAsync calcs(&Data);
    calcs.Calculate();
    calcs.WaitForRun();
    TSSGenScenarios& list = calcs.GeneratedScenarios();
    // More than the annual grid: later passes added to it.
    Data.SetScenarioFreq(sfAnnual);
    TSocialSecurityCalcs annual(&Data);
    annual.Calculate();
    ASSERT_GT(list.Count(), annual.GeneratedScenarios().Count() + 100);
    for (int j = 0; j < list.Count(); ++j)
        for (int i = 0; i < j; ++i)
            ASSERT_FALSE(TSSScenarios::SameScenario(*list.Items(i), *list.Items(j))) << i << " matches " << j;
}

// A run whose scenarios were all calculated where they were built ranks
// them by the figures taken there: the first of the highest lifetime
// income, ties included, and the whole list ranked as calculated when any
// had calculation errors (here: none of the scenarios was calculated, so
// that each has an income of 0 and the first is the highest). A list
// cleared in between starts afresh.
TEST_F(AsyncFixture, TheFiguresOfARunRankItAsAWalkOfTheListDoes)
{
    const struct
    {
        const char* Name;
        std::vector<TSSRankFigures> Before;   // added, then the list cleared
        std::vector<TSSRankFigures> Figures;
        int Highest;
    } cases[] = {
        {"ties: the first", {}, {{1, false}, {5, false}, {5, false}, {2, false}}, 1},
        {"the first is the highest", {}, {{9, false}, {1, false}, {9, false}}, 0},
        {"all below zero", {}, {{-3, false}, {-1, false}, {-2, false}}, 1},
        {"one", {}, {{4, false}}, 0},
        {"an error amid the run", {}, {{5, false}, {7, true}, {6, false}}, 0},
        {"errors before a clear do not count", {{1, false}, {9, true}}, {{3, false}, {4, false}}, 1},
        {"the highest before a clear does not count", {{1, false}, {9, false}}, {{3, false}, {2, false}}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TSSGenScenariosAsync list;
        for (const std::vector<TSSRankFigures>* figures : {&c.Before, &c.Figures})
        {
            list.Clear();
            for (const TSSRankFigures& f : *figures)
                list.AddCalculated(std::make_unique<TSSScenarioAsync>(&Data, 0, 0), f);
        }
        list.CalculateAll();
        EXPECT_FALSE(list.Calculating());
        ASSERT_EQ(list.Count(), static_cast<int>(c.Figures.size()));
        ASSERT_NE(list.HighestIncome(), nullptr);
        EXPECT_EQ(list.IndexOf(list.HighestIncome()), c.Highest);
    }
}

}   // namespace

namespace {

TEST(SSCalcTimer, CountsAddUpAndPrintAsTimeOfDay)
{
    const struct
    {
        std::uint32_t Count;
        const char* Text;
    } rows[] = {
        {0, "00:00:00.0"},
        {1250000, "00:00:01.250"},
        {3723004000U, "01:02:03.4"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(TSSCalcTimer::TimeText(r.Count).toStdString(), r.Text);
    TSSCalcTimer& timer = SSCalcTimer();
    timer.ResetTimer();
    timer.AddTimer1TickCounts(1000000);
    timer.AddTimer1TickCounts(250000);
    timer.AddTimer2TickCounts(7);
    EXPECT_EQ(timer.Calc1Count(), 1250000u);
    EXPECT_EQ(timer.CalcTime1(), QStringLiteral("00:00:01.250"));
    EXPECT_EQ(timer.Calc2Count(), 7u);
    timer.ResetTimer();
    EXPECT_EQ(timer.Calc1Count(), 0u);
    EXPECT_EQ(timer.Calc2Count(), 0u);
    EXPECT_GT(TSSCalcTimer::Ticks(), 0u);
}

}   // namespace
