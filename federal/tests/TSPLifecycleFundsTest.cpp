// The lifecycle funds: the shipped quarterly series, the lookups by date,
// the default fund for a birth year and the global list.
#include "federal/TSPLifecycleFunds.h"
#include "core/types/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

const TBaseTSPLifeCycleFund& LCFund(int aID)
{
    const TBaseTSPLifeCycleFund* fund = TSPLifeCycleFunds().ByID(aID);
    if (!fund)
        throw std::runtime_error("no fund");
    return *fund;
}

struct TLCFRow
{
    int Year;
    int Quarter;
    double G, F, C, S, I;
};

// Checks aQuarter against a row of percents.
void ExpectQuarter(const TTSPAllocQuarter* aQuarter, const TLCFRow& aRow)
{
    ASSERT_NE(aQuarter, nullptr);
    EXPECT_EQ(aQuarter->Year(), aRow.Year);
    EXPECT_EQ(aQuarter->Quarter(), aRow.Quarter);
    EXPECT_NEAR(aQuarter->G(), aRow.G / 100, 1e-12);
    EXPECT_NEAR(aQuarter->F(), aRow.F / 100, 1e-12);
    EXPECT_NEAR(aQuarter->C(), aRow.C / 100, 1e-12);
    EXPECT_NEAR(aQuarter->S(), aRow.S / 100, 1e-12);
    EXPECT_NEAR(aQuarter->I(), aRow.I / 100, 1e-12);
}

TEST(TSPLifecycleFundsTest, ListHoldsEveryFundInIDOrder)
{
    const TBaseTSPLifeCycleFunds& funds = TSPLifeCycleFunds();
    const QStringList expected{"Custom GFCSI", "Mixed",  "L Income", "L 2010", "L 2020", "L 2025", "L 2030",
                               "L 2035",       "L 2040", "L 2045",   "L 2050", "L 2055", "L 2060", "L 2065"};
    ASSERT_EQ(funds.Count(), expected.size());
    for (int i = 0; i < funds.Count(); ++i)
        EXPECT_EQ(funds[i]->Name(), expected[i]) << i;
    EXPECT_TRUE(funds.ByID(1)->IsCustom());
    EXPECT_FALSE(funds.ByID(1)->IsMixed());
    EXPECT_TRUE(funds.ByID(2)->IsCustom());
    EXPECT_TRUE(funds.ByID(2)->IsMixed());
    EXPECT_FALSE(funds.ByID(3)->IsCustom());
    EXPECT_EQ(funds.ByID(2045)->Name(), QStringLiteral("L 2045"));
    EXPECT_EQ(funds.ByID(2070), nullptr);
    EXPECT_FALSE(funds.IDExists(2070));
    EXPECT_TRUE(funds.IDExists(3));
}

// Every series: one row per quarter without gaps from its first quarter to
// its target quarter, each summing to 100 %, starting and ending where the
// TSP's published allocations put them.
TEST(TSPLifecycleFundsTest, SeriesRunQuarterByQuarterBetweenTheirPublishedEnds)
{
    struct TCase
    {
        int ID;
        int Quarters;
        TLCFRow First;
        TLCFRow Last;
    };
    const TLCFRow income{0, 0, 64.75, 5.25, 16.38, 3.12, 10.5};
    auto end = [&](int aYear) { return TLCFRow{aYear, 3, income.G, income.F, income.C, income.S, income.I}; };
    const TCase cases[] = {
        {3, 191, {2018, 1, 74, 6, 11.2, 2.8, 6}, end(2065)},
        {2010, 21, {2005, 3, 43, 7, 27, 8, 15}, {2010, 3, 74, 6, 12, 3, 5}},
        {2020, 61, {2005, 3, 27, 8, 34, 12, 19}, {2020, 3, 72.15, 5.85, 11.44, 2.86, 7.7}},
        {2025, 21, {2020, 3, 43.84, 6.16, 25.62, 6.88, 17.5}, {2025, 3, 67.53, 5.48, 14.73, 2.81, 9.45}},
        {2030, 101, {2005, 3, 16, 9, 38, 16, 21}, end(2030)},
        {2035, 61, {2020, 3, 26.42, 7.64, 33.25, 9.61, 23.08}, end(2035)},
        {2040, 141, {2005, 3, 5, 10, 42, 18, 25}, end(2040)},
        {2045, 101, {2020, 3, 14.88, 8.37, 37.94, 11.95, 26.86}, end(2045)},
        {2050, 161, {2010, 3, 3.33, 6.67, 44, 19, 27}, end(2050)},
        {2055, 141, {2020, 3, 0.49, 0.51, 48.49, 15.86, 34.65}, end(2055)},
        {2060, 161, {2020, 3, 0.43, 0.57, 48.49, 15.86, 34.65}, end(2060)},
        {2065, 181, {2020, 3, 0.35, 0.65, 48.49, 15.86, 34.65}, end(2065)},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.ID);
        const TTSPAllocQuarters& allocs = LCFund(c.ID).Allocs();
        ASSERT_EQ(allocs.Count(), c.Quarters);
        ExpectQuarter(allocs.First(), c.First);
        ExpectQuarter(allocs.Last(), c.Last);
        EXPECT_EQ(LCFund(c.ID).EndYear(), c.Last.Year);
        for (int i = 0; i < allocs.Count(); ++i)
        {
            const TTSPAllocQuarter* q = allocs[i];
            EXPECT_NEAR(q->Total(), 1.0, 1e-9) << q->Year() << " Q" << q->Quarter();
            EXPECT_EQ(q->Date(), EncodeDate(q->Year(), (q->Quarter() - 1) * 3 + 1, 1));
            if (i > 0)
            {
                const TTSPAllocQuarter* prev = allocs[i - 1];
                EXPECT_EQ((q->Year() * 4 + q->Quarter()) - (prev->Year() * 4 + prev->Quarter()), 1)
                    << q->Year() << " Q" << q->Quarter();
            }
        }
    }
}

// A fund rolls into L Income when it has reached L Income's mix: its last
// quarter is L Income's quarter of the same date.
TEST(TSPLifecycleFundsTest, FundsEndOnLIncomesMix)
{
    const TBaseTSPLifeCycleFund& income = LCFund(3);
    for (int id : {2020, 2025, 2030, 2035, 2040, 2045, 2050, 2055, 2060, 2065})
    {
        SCOPED_TRACE(id);
        const TTSPAllocQuarter* last = LCFund(id).Allocs().Last();
        const TTSPAllocQuarter* same = income.GetTSPValuesForDate(last->Date());
        EXPECT_EQ(same->Date(), last->Date());
        EXPECT_NEAR(last->Diff(*same), 0.0, 1e-12);
    }
}

TEST(TSPLifecycleFundsTest, PublishedRowsInsideTheSeries)
{
    const TLCFRow l2050[] = {
        {2012, 3, 4, 8, 43.2, 18.6, 26.2},          {2014, 3, 10.55, 3.45, 42.4, 18.2, 25.4},
        {2016, 3, 12.13, 3.87, 44.14, 14.66, 25.2}, {2018, 3, 11.35, 6.65, 43.22, 14.18, 24.6},
        {2020, 3, 10.08, 8.17, 40.14, 13, 28.61},   {2022, 3, 10.53, 7.72, 41.94, 11.2, 28.61},
        {2024, 3, 10.99, 7.26, 43.74, 9.4, 28.61},  {2026, 3, 11.44, 6.81, 44.64, 8.5, 28.61},
        {2030, 3, 12.35, 5.9, 44.64, 8.5, 28.61},   {2034, 3, 15.48, 5.87, 42.94, 8.18, 27.53},
        {2038, 3, 21.8, 6.33, 39.24, 7.48, 25.15},  {2042, 3, 28.8, 6.11, 35.54, 6.77, 22.78},
        {2046, 3, 40.25, 5.75, 29.48, 5.62, 18.9},  {2048, 3, 52.2, 5.8, 22.93, 4.37, 14.7},
    };
    for (const TLCFRow& row : l2050)
    {
        SCOPED_TRACE(row.Year);
        ExpectQuarter(LCFund(2050).GetTSPValuesForDate(EncodeDate(row.Year, 7, 1)), row);
    }
    const TLCFRow income[] = {
        {2018, 4, 74, 6, 11.2, 2.8, 6},
        {2019, 1, 73.54, 5.96, 10.65, 2.67, 7.18},
        {2020, 3, 72.15, 5.85, 11.44, 2.86, 7.7},
        {2025, 3, 67.53, 5.48, 14.73, 2.81, 9.45},
    };
    for (const TLCFRow& row : income)
    {
        SCOPED_TRACE(row.Year);
        ExpectQuarter(LCFund(3).GetTSPValuesForDate(EncodeDate(row.Year, (row.Quarter - 1) * 3 + 1, 1)), row);
    }
}

TEST(TSPLifecycleFundsTest, ValuesForADateClampToTheSeries)
{
    const TBaseTSPLifeCycleFund& l2050 = LCFund(2050);
    // Before the first quarter: the first quarter; after the last: the last.
    ExpectQuarter(l2050.GetTSPValuesForDate(EncodeDate(2009, 1, 1)), {2010, 3, 3.33, 6.67, 44, 19, 27});
    ExpectQuarter(l2050.GetTSPValuesForDate(EncodeDate(2060, 1, 1)), {2050, 3, 64.75, 5.25, 16.38, 3.12, 10.5});
    // Inside a quarter: the quarter that began on or before the date.
    const TTSPAllocQuarter* q = l2050.GetTSPValuesForDate(EncodeDate(2024, 9, 30));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Date(), EncodeDate(2024, 7, 1));
    EXPECT_EQ(l2050.Allocs().ByDate(EncodeDate(2024, 9, 30)), q);
    EXPECT_EQ(l2050.Allocs().ByDate(EncodeDate(1990, 1, 1)), l2050.Allocs().First());

    EXPECT_NEAR(l2050.GetGFCSIValueForDate(tspC, EncodeDate(2010, 8, 15)), 0.44, 1e-12);
    EXPECT_NEAR(l2050.GetGFCSIValueForDate(tspI, EncodeDate(2010, 8, 15)), 0.27, 1e-12);
    EXPECT_EQ(l2050.GetGFCSIValueForDate(5, EncodeDate(2010, 8, 15)), -1);
    EXPECT_EQ(LCFund(1).GetGFCSIValueForDate(tspG, EncodeDate(2010, 8, 15)), -1);
    EXPECT_EQ(LCFund(1).GetTSPValuesForDate(EncodeDate(2010, 8, 15)), nullptr);
    EXPECT_EQ(LCFund(1).Allocs().ByDate(EncodeDate(2010, 8, 15)), nullptr);
    EXPECT_EQ(LCFund(1).EndYear(), 0);
}

TEST(TSPLifecycleFundsTest, AllocationChangesAtQuarterBoundaries)
{
    struct TCase
    {
        TDateTime First;
        TDateTime Second;
        bool Changes;
    };
    const TCase cases[] = {
        {EncodeDate(2024, 2, 1), EncodeDate(2024, 3, 31), false},
        {EncodeDate(2024, 3, 31), EncodeDate(2024, 4, 1), true},
        {EncodeDate(2024, 4, 1), EncodeDate(2024, 6, 30), false},
        // Outside the series every date is on its first or its last row.
        {EncodeDate(2001, 1, 1), EncodeDate(2010, 9, 30), false},
        {EncodeDate(2050, 7, 1), EncodeDate(2070, 1, 1), false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LCFund(2050).AllocationChangeOccurs(c.First, c.Second), c.Changes)
            << DateToStr(c.First).toStdString() << " " << DateToStr(c.Second).toStdString();
}

TEST(TSPLifecycleFundsTest, DefaultFundByBirthYearFollowsWhatIsActive)
{
    struct TCase
    {
        TDateTime Today;
        int BirthYear;
        int ID;
    };
    const TCase cases[] = {
        {EncodeDate(2024, 1, 15), 1950, 3},      // no L fund covers births before 1958
        {EncodeDate(2024, 1, 15), 1958, 2025},   //
        {EncodeDate(2024, 7, 23), 1959, 2025},   //
        {EncodeDate(2024, 7, 24), 1959, 3},      // births before 1960 default to L Income from then on
        {EncodeDate(2024, 7, 24), 1960, 2025},   //
        {EncodeDate(2025, 7, 1), 1962, 2025},    // L 2025's last quarter
        {EncodeDate(2025, 7, 2), 1962, 3},       // retired into L Income
        {EncodeDate(2026, 6, 15), 1965, 2030},   //
        {EncodeDate(2026, 6, 15), 1974, 2035},   //
        {EncodeDate(2026, 6, 15), 1987, 2050},   //
        {EncodeDate(2026, 6, 15), 2003, 2065},   //
        {EncodeDate(2026, 6, 15), 2012, 2065},   //
        {EncodeDate(2030, 7, 2), 1967, 3},       // L 2030 has rolled down too
    };
    for (const TCase& c : cases)
    {
        TFixedClock clock(c.Today);
        const TBaseTSPLifeCycleFund* fund = TSPLifeCycleFunds().GetDefault(c.BirthYear);
        ASSERT_NE(fund, nullptr);
        EXPECT_EQ(fund->ID(), c.ID) << c.BirthYear << " on " << DateToStr(c.Today).toStdString();
    }
}

TEST(TSPLifecycleFundsTest, RetiredFundsAreInactiveAndNeverDefault)
{
    TFixedClock clock(EncodeDate(2026, 6, 15));
    for (int id : {2010, 2020, 2025})
    {
        SCOPED_TRACE(id);
        EXPECT_TRUE(LCFund(id).HasExpired());
        EXPECT_FALSE(LCFund(id).IsActive());
        for (int year = 1900; year <= 2030; ++year)
            EXPECT_FALSE(LCFund(id).IsDefault(year)) << year;
    }
    // L Income never expires; funds without a series stay active.
    EXPECT_FALSE(LCFund(3).HasExpired());
    {
        TFixedClock later(EncodeDate(2070, 1, 1));
        EXPECT_FALSE(LCFund(3).HasExpired());
        EXPECT_TRUE(LCFund(3).IsActive());
        EXPECT_TRUE(LCFund(2065).HasExpired());
    }
    EXPECT_FALSE(LCFund(1).HasExpired());
    EXPECT_TRUE(LCFund(1).IsActive());
    EXPECT_TRUE(LCFund(2065).IsActive());
}

TEST(TSPLifecycleFundsTest, DefaultFallsBackToLIncomeOrNone)
{
    TFixedClock clock(EncodeDate(2026, 6, 15));
    TBaseTSPLifeCycleFunds funds;
    EXPECT_EQ(funds.GetDefault(1987), nullptr);
    EXPECT_EQ(funds.LastLCF(), nullptr);
    funds.Add(new TTSPCustom);
    funds.Add(new TTSPL2030);
    EXPECT_EQ(funds.GetDefault(1987), nullptr);
    funds.Add(new TTSPIncome);
    EXPECT_EQ(funds.GetDefault(1987)->ID(), 3);
    EXPECT_EQ(funds.GetDefault(1966)->ID(), 2030);
}

TEST(TSPLifecycleFundsTest, LastFundIsTheFirstWithTheLatestEndYear)
{
    TBaseTSPLifeCycleFunds funds;
    funds.Add(new TTSPCustom);
    funds.Add(new TTSPL2030);
    funds.Add(new TTSPMixed);
    funds.Add(new TTSPL2060);
    funds.Add(new TTSPL2045);
    EXPECT_EQ(funds.LastLCF()->ID(), 2060);
    // A fund ending the same year does not replace the earlier one.
    funds.Add(new TTSPIncome);
    funds.Add(new TTSPL2065);
    EXPECT_EQ(funds.LastLCF()->ID(), 3);

    // Only funds without a series: the first one stands.
    TBaseTSPLifeCycleFunds custom;
    custom.Add(new TTSPMixed);
    custom.Add(new TTSPCustom);
    EXPECT_EQ(custom.LastLCF()->ID(), 2);
}

TEST(TSPLifecycleFundsTest, ClosestQuarterByDifference)
{
    const TTSPAllocQuarters& allocs = LCFund(2050).Allocs();
    TFedTSPValues values;
    values.Year = 2030;
    values.Quarter = 3;
    values.G = 12.35;
    values.F = 5.9;
    values.C = 44.64;
    values.S = 8.5;
    values.I = 28.61;
    const TTSPAllocQuarter probe(values);
    const int index = allocs.FindClosesMatchIdx(probe);
    ASSERT_GE(index, 0);
    EXPECT_EQ(allocs[index]->Date(), EncodeDate(2030, 7, 1));
    EXPECT_NEAR(allocs[index]->Diff(probe), 0.0, 1e-12);

    // Equal distances: the first.
    TTSPAllocQuarters ties(nullptr);
    ties.Add(values);
    ties.Add(values);
    EXPECT_EQ(ties.FindClosesMatchIdx(probe), 0);
    EXPECT_EQ(TTSPAllocQuarters(nullptr).FindClosesMatchIdx(probe), -1);

    TFedTSPValues other = values;
    other.G = 22.35;
    other.C = 34.64;
    EXPECT_NEAR(TTSPAllocQuarter(other).Diff(probe), 0.2, 1e-12);
}

}   // namespace
