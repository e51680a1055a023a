// The RMD calculator's results without a window or a database: the year
// rows, the summary, the plRMDYears values and the chart's decisions.
#include "RMDTestSupport.h"

#include "calculators/RMDChart.h"
#include "calculators/RMDResults.h"
#include "core/types/Fields.h"
#include "core/types/SysUtils.h"
#include "engine/rules/RMDCalc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class RMDResults : public ::testing::Test
{
protected:
    // The account calculated for inputs and a client's date of birth.
    void Calculate(const TRMDInfo& aInfo, TDateTime aClientDOB)
    {
        FInfo = aInfo;
        AssignCalcValues(FAccount, FInfo, aClientDOB);
        UpdateCalculatedLifeExpectancies(FInfo, FAccount);
        FYears = RMDYearRows(FAccount, FSetup);
        FSummary = RMDSummary(FAccount, FInfo);
    }

    TFixedClock FClock{RMDTestToday()};
    TRMDSetup FSetup{nullptr};
    TRMDAccount FAccount;
    TRMDInfo FInfo;
    std::vector<TRMDYearRow> FYears;
    TRMDSummary FSummary;
};

// The first row whose client has reached aAge; -1 for none.
int FirstRowOfAge(const std::vector<TRMDYearRow>& aYears, double aAge)
{
    for (std::size_t i = 0; i < aYears.size(); ++i)
        if (aYears[i].ClientAgeValue >= aAge)
            return static_cast<int>(i);
    return -1;
}

}   // namespace

// IRS Publication 590-B, Uniform Lifetime Table: a balance of $100,000 at
// the end of last year and age 75 this year give the divisor 24.6 and an
// RMD of $4,065.04.
TEST_F(RMDResults, ThisYearsRMDFollowsTheUniformLifetimeTable)
{
    Calculate(RMDTestInfo(Currency(100000)), EncodeDate(1951, 5, 1));
    ASSERT_FALSE(FYears.empty());
    EXPECT_EQ(FYears[0].Year, 2026);
    EXPECT_EQ(FYears[0].ClientAge, "75");
    EXPECT_EQ(FYears[0].RMDFactor, "24.6");
    EXPECT_EQ(FYears[0].RequiredDistribution, Currency(4065.04));
    EXPECT_EQ(FSummary.RMDFirstYearLabel, "Total Required Minimum Distribution (RMD) this Year");
    EXPECT_EQ(FSummary.RMDFirstYear, Currency(4065.04));
    EXPECT_EQ(FSummary.CurrentRMD, "$4,065");
    EXPECT_EQ(FSummary.RemainingDistribution, "$4,065");
}

TEST_F(RMDResults, TheRemainingRMDIsThisYearsLessWhatWasTakenAndNeverBelowZero)
{
    struct Case
    {
        double Taken;
        const char* Remaining;
    };
    const Case cases[] = {
        {0, "$4,065"},
        {1000.99, "$3,065"},   // the cents of what was taken are cut off
        {4065, "$0"},
        {5000, "$0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Taken);
        TRMDInfo info = RMDTestInfo(Currency(100000));
        info.YTDDistributions = Currency(c.Taken);
        Calculate(info, EncodeDate(1951, 5, 1));
        EXPECT_EQ(FSummary.RemainingDistribution, c.Remaining);
        EXPECT_EQ(FSummary.RemainingDistributionLabel, "RMD Remaining this Year");
    }
}

// Born after 1959, the client starts at 75 (SECURE 2.0): this year shows
// nothing due, and the caption names the later year with its RMD.
TEST_F(RMDResults, AClientBelowTheStartAgeSeesTheRMDOfTheYearTurningIt)
{
    Calculate(RMDTestInfo(Currency(300000)), EncodeDate(1962, 3, 1));
    EXPECT_EQ(FSummary.RMDFirstYearLabel, "RMD the Year Turning 75");
    EXPECT_EQ(FSummary.RMDFirstYear, Currency());
    EXPECT_EQ(FSummary.RemainingDistribution, "N/A");

    const int first = FirstRowOfAge(FYears, 75);
    ASSERT_GT(first, 0);
    const TRMDYearRow& year = FYears[static_cast<std::size_t>(first)];
    EXPECT_EQ(year.RMDFactor, "24.6");
    const Currency expected(std::round(year.StartOfYearBalance.ToDouble() / 24.6 * 100) / 100);
    EXPECT_EQ(year.RequiredDistribution, expected);
    EXPECT_EQ(FSummary.CurrentRMD, FormatCurrencyText(expected.ToDouble(), 0));
    // The year before has no divisor: no factor, no RMD.
    const TRMDYearRow& before = FYears[static_cast<std::size_t>(first - 1)];
    EXPECT_EQ(before.RMDFactor, "");
    EXPECT_EQ(before.RequiredDistribution, Currency());
}

TEST_F(RMDResults, TheBeneficiarySummaryFieldsAreNAWithoutOne)
{
    Calculate(RMDTestInfo(Currency(100000)), EncodeDate(1951, 5, 1));
    EXPECT_EQ(FSummary.BenesDOBPic, "N/A");
    EXPECT_EQ(FSummary.BenesLifeExpectPic, "N/A");
    EXPECT_EQ(FSummary.BenesAge, "");
    EXPECT_EQ(FSummary.BenesLifeExpectAge, "");
    for (const TRMDYearRow& year : FYears)
        EXPECT_EQ(year.BeneAge, "") << year.Year;

    Calculate(RMDTestInfo(Currency(100000), EncodeDate(1955, 2, 3)), EncodeDate(1951, 5, 1));
    EXPECT_EQ(FSummary.BenesDOBPic, DateToStr(EncodeDate(1955, 2, 3)));
    EXPECT_EQ(FSummary.BenesLifeExpectPic, QString::number(FInfo.Bene_LifeExpect, 'f', 2));
    EXPECT_GT(FInfo.Bene_LifeExpect, 10);
    EXPECT_TRUE(FSummary.BenesAge.startsWith("71 Years")) << FSummary.BenesAge.toStdString();
}

TEST_F(RMDResults, SummaryTextsFollowTheInputs)
{
    TRMDInfo info = RMDTestInfo(Currency(100000));
    Calculate(info, EncodeDate(1951, 5, 1));
    EXPECT_EQ(FSummary.Dec311986Balance_Pic, "N/A");
    EXPECT_EQ(FSummary.ActDepIncValuePic, "N/A");
    EXPECT_EQ(FSummary.ActBalanceLabel, "Balances as of 12/31/2025");
    EXPECT_TRUE(FSummary.ClientsAge.startsWith("75 Years, ")) << FSummary.ClientsAge.toStdString();

    info.Is403bAct = true;
    info.Dec311986Balance = Currency(12000.75);
    info.YTDDistributions = Currency(1500.6);
    info.ActDepIncMethod = imPercent;
    info.ActDepIncValue = 3.5;
    Calculate(info, EncodeDate(1951, 5, 1));
    EXPECT_EQ(FSummary.Dec311986Balance_Pic, "$12,001");
    EXPECT_EQ(FSummary.ActDepIncValuePic, "3.5000%");
    // What was taken this year, in whole dollars.
    EXPECT_EQ(FSummary.TotalYTDDistributions_Calc, Currency(1500));

    info.ActDepIncMethod = imDollar;
    info.ActDepIncValue = 250;
    Calculate(info, EncodeDate(1951, 5, 1));
    EXPECT_EQ(FSummary.ActDepIncValuePic, "$250.00");
}

TEST_F(RMDResults, YearsAreNumberedByTheYearType)
{
    for (TRMDYearType type : {rytCalendar, rytSequential})
    {
        SCOPED_TRACE(type);
        FSetup.SetYearType(type);
        Calculate(RMDTestInfo(Currency(100000)), EncodeDate(1951, 5, 1));
        ASSERT_GE(FYears.size(), 2u);
        EXPECT_EQ(FYears[0].Year, type == rytSequential ? 1 : 2026);
        EXPECT_EQ(FYears[1].Year, type == rytSequential ? 2 : 2027);
        EXPECT_EQ(RMDYearValue(FYears[0], "year", false, false).toInt(), FYears[0].Year);
    }
}

TEST_F(RMDResults, AYearWithoutADivisorHasNoFactorAndNoRMD)
{
    Calculate(RMDTestInfo(Currency(100000)), EncodeDate(1962, 3, 1));
    const TRMDYearRow& year = FYears.front();
    ASSERT_EQ(year.Divisor, 0);
    EXPECT_TRUE(RMDYearValue(year, "RMDFactor", false, false).isNull());
    EXPECT_TRUE(RMDYearValue(year, "RMD", false, false).isNull());
    EXPECT_FALSE(RMDYearValue(year, "BOYBalance", false, false).isNull());
    // The grid and plRMDDetails show both empty.
    const auto& fields = TRMDYearRow::Fields();
    EXPECT_EQ(fields.DisplayText(year, "RMDFactor"), "");
    EXPECT_EQ(fields.DisplayText(year, "RequiredDistribution"), "");
    EXPECT_EQ(fields.DisplayText(year, "StartOfYearBalance"), "$100,000");
}

TEST_F(RMDResults, PlRMDYearsValuesOfAYear)
{
    TRMDYearRow row;
    row.Year = 2030;
    row.Divisor = 27;
    row.ClientAgeValue = 72.456;
    row.BeneAgeValue = -1;
    row.RequiredDistribution = Currency(3703.7);
    row.StartOfYearBalance = Currency(100000);
    row.AnnualDeposit = Currency(0);
    struct Case
    {
        const char* Field;
        bool Fractional;
        bool HasBene;
        QVariant Expected;
    };
    const Case cases[] = {
        {"RMDFactor", false, false, QString("27")},
        {"Age", false, false, QString("72")},
        {"AGE", true, false, QString("72.45")},
        {"Age", false, true, QString("72/-")},
        {"RMD", false, false, 3703.7},
        {"BOYBalance", false, false, 100000.0},
        {"Deposits", false, false, 0.0},
        {"CompareDist", false, false, QVariant()},
        {"CompareBalance", false, false, 0.0},
        {"NoSuchField", false, false, QVariant()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Field);
        const QVariant value = RMDYearValue(row, c.Field, c.Fractional, c.HasBene);
        EXPECT_EQ(value.isNull(), c.Expected.isNull());
        if (!c.Expected.isNull())
            EXPECT_EQ(value.toString(), c.Expected.toString());
    }
}

TEST(RMDAgeText, WholeYearsOrHundredthsCutOff)
{
    EXPECT_EQ(RMDAgeText(72.999, false), "72");
    EXPECT_EQ(RMDAgeText(72.999, true), "72.99");
    EXPECT_EQ(RMDAgeText(72.3, true), "72.30");
    EXPECT_EQ(RMDAgeText(100, true), "100.00");
}

TEST_F(RMDResults, CalculatedLifeExpectanciesAreWrittenBackEnteredOnesKept)
{
    TRMDInfo info = RMDTestInfo(Currency(100000), EncodeDate(1955, 2, 3));
    Calculate(info, EncodeDate(1951, 5, 1));
    EXPECT_DOUBLE_EQ(FInfo.LifeExpectancy, FAccount.ClientsLifeExpect());
    EXPECT_DOUBLE_EQ(FInfo.Bene_LifeExpect, FAccount.BenesLifeExpect());
    EXPECT_GT(FInfo.LifeExpectancy, 5);

    // Entered: the model takes the agent's figure and the schedule follows it.
    info.CalcLifeExpectancy = false;
    info.LifeExpectancy = 3;
    info.HasBene = false;
    Calculate(info, EncodeDate(1951, 5, 1));
    EXPECT_DOUBLE_EQ(FInfo.LifeExpectancy, 3);
    EXPECT_EQ(FYears.size(), 3u);
}

// ------------------------------------------------------------------ chart

namespace {
std::vector<TRMDYearRow> RowsOfAges(std::initializer_list<std::pair<double, double>> aAges)
{
    std::vector<TRMDYearRow> rows;
    for (const auto& [client, bene] : aAges)
    {
        TRMDYearRow row;
        row.ClientAgeValue = client;
        row.BeneAgeValue = bene;
        rows.push_back(row);
    }
    return rows;
}
}   // namespace

TEST(RMDChart, MarkersFallOnTheirYears)
{
    // Born 1955: the start age is 73.
    const auto rows =
        RowsOfAges({{70.5, 68.5}, {71.5, 69.5}, {72.5, 70.5}, {73.5, 71.5}, {74.5, 72.5}, {75.5, -1}, {-1, -1}});
    const TRMDChartMarkers m = RMDChartMarkers(rows, 71, 1955);
    EXPECT_EQ(m.RetireIdx, 1);          // 71.5 passes 71
    EXPECT_EQ(m.RMDAgeIdx, 4);          // 74.5: a year after turning 73
    EXPECT_EQ(m.ClientLifeExpIdx, 5);   // the last year before -1
    EXPECT_EQ(m.BeneLifeExpIdx, 4);

    EXPECT_EQ(RMDMarkText(m, 1, 1955), "Retirement");
    EXPECT_EQ(RMDMarkText(m, 4, 1955), "Year turn 73\nBeneficiary's Life Expectancy");
    EXPECT_EQ(RMDMarkText(m, 5, 1955), "Client's Life Expectancy");
    EXPECT_EQ(RMDMarkText(m, 0, 1955), "");

    const TRMDChartMarkers none = RMDChartMarkers({}, 65, 1955);
    EXPECT_EQ(none.RetireIdx, -1);
    EXPECT_EQ(none.RMDAgeIdx, -1);
    EXPECT_EQ(RMDMarkText(none, -1, 1955), "");
}

TEST(RMDChart, AxisTitlesAndLabels)
{
    EXPECT_EQ(RMDBottomAxisTitle(true), "Client/Beneficiary's Age");
    EXPECT_EQ(RMDBottomAxisTitle(false), "Client's Age");
    EXPECT_EQ(RMDLeftAxisTitle(true, true), "Hypothetical Values");
    EXPECT_EQ(RMDLeftAxisTitle(true, false), "Hypothetical\nAccount Balance");
    EXPECT_EQ(RMDLeftAxisTitle(false, true), "Hypothetical\nDistribution");

    struct LeftCase
    {
        const char* Label;
        double Maximum;
        const char* Expected;
    };
    for (const LeftCase& c : std::initializer_list<LeftCase>{{"250,000", 300000, "$250,000"},
                                                             {"1,250,000", 2000000, "$1,250,000"},
                                                             {"9,000", 9999, "$9,000"},
                                                             {"0", 300000, "$0"}})
        EXPECT_EQ(RMDLeftAxisLabel(c.Label, c.Maximum), c.Expected) << c.Label;

    const auto rows = RowsOfAges({{72.4, 69.6}, {73.6, 0}});
    struct BottomCase
    {
        const char* Label;
        bool BeneShown;
        const char* Expected;
    };
    for (const BottomCase& c : std::initializer_list<BottomCase>{{"0", false, "72"},
                                                                 {"1", false, "74"},
                                                                 {"0", true, "72/70"},
                                                                 {"1", true, "74/--"},
                                                                 {"2", false, ""},
                                                                 {"-1", false, ""},
                                                                 {"abc", false, ""},
                                                                 {"0.5", false, "0.5"}})
        EXPECT_EQ(RMDBottomAxisLabel(c.Label, rows, c.BeneShown), c.Expected) << c.Label << c.BeneShown;
}
