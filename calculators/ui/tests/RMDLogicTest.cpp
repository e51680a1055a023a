// The RMD window's decisions without the window: which account editors take
// input, the deposit-increase editor by method, the report graphics'
// series, the grid's footer and the chart's points.
#include "calculators/ui/RMDLogic.h"

#include "calculators/RMDResults.h"
#include "core/types/ColumnModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(RMDLogic, TheStartAgeOfTheBirthYearSwitchesDepositsForDistributionsTakenThisYear)
{
    struct TCase
    {
        bool Is403b;
        Word BirthYear;
        double EOYAge;
        bool Dec1986, YTD, Deposits;
    };
    const TCase cases[] = {
        // Below the start age: deposits, no distributions taken yet.
        {false, 1960, 66.0, false, false, true},
        {false, 1960, 74.99, false, false, true},
        {true, 1955, 72.5, true, false, true},
        // From the start age of the birth year on: the reverse.
        {false, 1960, 75.0, false, true, false},
        {false, 1955, 73.0, false, true, false},
        {true, 1950, 72.0, true, true, false},
        {false, 1940, 86.4, false, true, false},
    };
    for (const TCase& c : cases)
    {
        const TRMDInputStates states = RMDInputStates(c.Is403b, c.BirthYear, c.EOYAge);
        SCOPED_TRACE(testing::Message() << c.BirthYear << " at " << c.EOYAge);
        EXPECT_EQ(states.Dec311986BalanceEnabled, c.Dec1986);
        EXPECT_EQ(states.YTDDistributionsEnabled, c.YTD);
        EXPECT_EQ(states.DepositsEnabled, c.Deposits);
    }
}

TEST(RMDLogic, TheDepositIncreaseEditorFollowsTheMethod)
{
    struct TCase
    {
        TIncreaseMethod Method;
        bool Enabled;
        const char* Format;
        int Decimals;
        double Maximum;
    };
    const TCase cases[] = {
        {imNone, false, "", 0, 0},
        {imPercent, true, ",0.0000%", 4, 19.9999},
        {imDollar, true, "$,0.00", 2, 9999.99},
    };
    for (const TCase& c : cases)
    {
        const TIncreaseEditorSetup setup = IncreaseEditorSetup(c.Method);
        SCOPED_TRACE(c.Format);
        EXPECT_EQ(setup.Enabled, c.Enabled);
        EXPECT_EQ(setup.DisplayFormat, QString::fromLatin1(c.Format));
        EXPECT_EQ(setup.Decimals, c.Decimals);
        EXPECT_DOUBLE_EQ(setup.Maximum, c.Maximum);
    }
    // 5000 dollars is no percent.
    EXPECT_GT(5000, IncreaseEditorSetup(imPercent).Maximum);
}

TEST(RMDLogic, EachReportGraphicShowsItsSeries)
{
    struct TCase
    {
        const char* Base;
        const char* Sub;
        std::optional<TRMDChartSeries> Series;
    };
    const TCase cases[] = {
        {"imgRMDChart", "", rcsDistributions},   // as shown (here: distributions)
        {"IMGRMDCHART", "", rcsDistributions},   {"imgRMD", "Balances", rcsBalance},
        {"imgRMD", "dist", rcsDistributions},    {"imgRMD", "Other", std::nullopt},
        {"imgIncome", "Balances", std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RMDGraphicSeries(QString::fromLatin1(c.Base), QString::fromLatin1(c.Sub), rcsDistributions), c.Series)
            << c.Base << "_" << c.Sub;
}

TEST(RMDLogic, TheFooterSumsTheRequiredDistributionsAndTheChartSkipsYearsWithout)
{
    std::vector<TRMDYearRow> years(3);
    years[0].EndOfYearBalance = Currency(100000);
    years[1].RequiredDistribution = Currency(4065.04);
    years[1].EndOfYearBalance = Currency(99000);
    years[2].RequiredDistribution = Currency(4200.50);
    EXPECT_EQ(RMDTotalDistributionText(years), u"$8,266"_s);
    EXPECT_EQ(RMDTotalDistributionText({}), u"$0"_s);

    const TRMDChartPoint before = RMDChartPoint(years[0], u"70"_s, u"Retirement"_s);
    EXPECT_DOUBLE_EQ(before.Balance, 100000);
    EXPECT_FALSE(before.Distribution.has_value());
    EXPECT_FALSE(before.CompareDistribution.has_value());
    EXPECT_EQ(before.AgeLabel, u"70"_s);
    EXPECT_EQ(before.MarkText, u"Retirement"_s);
    const TRMDChartPoint after = RMDChartPoint(years[1], u"76"_s, QString());
    ASSERT_TRUE(after.Distribution.has_value());
    EXPECT_DOUBLE_EQ(*after.Distribution, 4065.04);
}

TEST(RMDLogic, TheGridShowsEveryYearColumnOfTheRowsTable)
{
    const std::vector<TColumn<TRMDYearRow>> columns = RMDGridColumns();
    ASSERT_EQ(static_cast<int>(columns.size()), RMDGridColumnNames().size());
    EXPECT_EQ(columns[RMDGridColumn(u"ClientBene"_s)].Caption, u"Owner"_s);
    EXPECT_EQ(columns[RMDGridColumn(u"StartOfYearBalance"_s)].Caption, u"BOY Balance"_s);
    for (const QString& name : RMDBeneficiaryColumnNames() + RMDCompareColumnNames())
        EXPECT_GE(RMDGridColumn(name), 0) << name.toStdString();
}
