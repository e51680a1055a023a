// Background runs: state and percent while the scenario tasks run, the
// same result as the synchronous run, stopping (no task outlives its
// scenario: run under the sanitizer build), the memory guard and the
// "Smart Select" search; the timing counters.
#include "socialsecurity/SSCalcAsync.h"

#include "core/types/Clock.h"
#include "socialsecurity/SSCalcTimer.h"
#include "socialsecurity/SSQuickSelect.h"
#include "socialsecurity/SocialSecurityData.h"
#include "socialsecurity/tests/SSTestPerson.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <set>
#include <vector>

namespace {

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

// The pool calculates a run in contiguous blocks, one per thread: every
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

// A couple's pairs are built row by row on the pool: the list is the one a
// walk pair after pair makes, item by item and action by action (dates,
// amounts, notes), whichever benefit methods the two have (an earnings
// history makes its filings on the person's own list).
TEST_F(AsyncFixture, ParallelGenerationBuildsTheSerialList)
{
    const struct
    {
        const char* Name;
        TSSBenefitMethod Client;
        TSSBenefitMethod Spouse;
        TScenarioFrequency Frequency;
    } cases[] = {
        {"projected, quarterly", ssbmProjectedValue, ssbmProjectedValue, sfQuarterly},
        {"earnings history, semiannual", ssbmHistoricalIncome, ssbmProjectedValue, sfSemiannual},
        {"spouse without own benefit, monthly", ssbmProjectedValue, ssbmNone, sfMonthly},
    };
    const auto actions = [](const TSSPersonScenario& aSide) { return SSActionLines(aSide, &TSSAction::Income); };
    TSSAnnualEarnings& earnings = Data.Client().Earnings();
    earnings.SetStartYear(1990);
    earnings.SetEndYear(2024);
    for (int y = 1990; y <= 2024; ++y)
        earnings.Add(y, Currency(30000 + 1000 * (y - 1990)));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Data.Client().SetBenefitMethod(c.Client);
        Data.Spouse().SetBenefitMethod(c.Spouse);
        Data.SetScenarioFreq(c.Frequency);
        Data.CalcPersons();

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
