#include "core/TSPSettings.h"

#include "core/ConfigRegistration.h"
#include "core/types/DateTime.h"
#include "core/types/IniFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

int Day(int aYear, int aMonth, int aDay = 28)
{
    // The whole part of a date value is its day number, which is how the settings store dates. The
    // default day, 28, exists in every month.
    return static_cast<int>(EncodeDate(aYear, aMonth, aDay));
}

// (product of (1 + r/100)) ^ (12 / n) - 1, in percent, unrounded.
double Annualised(const std::vector<double>& aRates)
{
    // Twelve months of 0.5 % give 1.005 ^ 12 = 1.061678, and the exponent 12 / 12 leaves it as it
    // is, so the result is about 6.1678. With 30 months the exponent is 0.4, which scales the
    // product down to one year.
    double p = 1.0;
    for (double r : aRates)
        p *= 1.0 + r / 100.0;
    return (std::pow(p, 12.0 / static_cast<double>(aRates.size())) - 1.0) * 100.0;
}

class TSPSettingsTest : public ::testing::Test
{
protected:
    // Loads FData from the text.
    void Load(const QString& aText)
    {
        FIni.SetText(aText);
        FData.LoadSettings(FIni);
    }
    // Replaces the history by months of the given G returns (F and C 0),
    // one a month from January 2000; the first aWithS also carry S.
    void SetMonths(const std::vector<double>& aG, int aWithS = 0)
    {
        TTSPValuesList months;
        // Index 13 becomes February 2001, so later entries in aG are later months. The arguments
        // after the date are the rates G, F, C, S and I, then the flags for S and I.
        for (int i = 0; i < static_cast<int>(aG.size()); ++i)
            months.Add(Day(2000 + i / 12, 1 + i % 12), aG[i], 0, 0, i < aWithS ? aG[i] : 0, 0, i < aWithS, false);
        FData.ReplaceMonthlyData(months);
    }

    // FIni must stay declared before FData, which receives its address on construction and is
    // destroyed first.
    TMemIniFile FIni;
    TTSPHistoricalData FData{&FIni};
};

TEST_F(TSPSettingsTest, EmptySettingsHoldNoHistory)
{
    Load(QString());
    EXPECT_FALSE(FData.HasTSPData());
    EXPECT_EQ(FData.MonthlyData().Count(), 0);
    EXPECT_EQ(FData.AnnualData().Count(), 0);
    EXPECT_FALSE(FData.DataChanged());
    // With no months an average is plainly 0 for each fund, not the result of a division by zero.
    for (int fund = tspG; fund <= tspI; ++fund)
        EXPECT_EQ(FData.GetHistoricalAverage(static_cast<TGFCSIFundType>(fund), 3), 0.0);
    FData.SaveSettings(FIni);
    EXPECT_TRUE(FIni.Text().isEmpty());
}

TEST_F(TSPSettingsTest, LoadsMonthsSortedAndSkipsUnusableOnes)
{
    // A count of 6 covers sections 0 to 5, and section 5 does not exist, which is skipped like an
    // unusable date. February is stored before January, so the order checked below must come from
    // sorting. Section 6 repeats January's date with G=9, which would show if the count were
    // ignored.
    Load(QStringLiteral("[TSPHistoricData]\r\nCount=6\r\n"
                        "[TSPHistoricData0]\r\nDate=%1\r\nG=0.2\r\nF=-0.5\r\nC=1.5\r\nS=2\r\nI=-1.25\r\n"
                        "[TSPHistoricData1]\r\nDate=%2\r\nG=0.1\r\nF=0.3\r\nC=abc\r\nS=-150\r\n"
                        "[TSPHistoricData2]\r\nG=1\r\n"                 // no date
                        "[TSPHistoricData3]\r\nDate=-3\r\nG=1\r\n"       // negative date
                        "[TSPHistoricData4]\r\nDate=99999999\r\nG=1\r\n" // beyond the year 9999
                        "[TSPHistoricData6]\r\nDate=%2\r\nG=9\r\n")      // beyond the count
                 .arg(Day(2021, 2))
                 .arg(Day(2021, 1)));
    EXPECT_TRUE(FData.HasTSPData());
    ASSERT_EQ(FData.MonthlyData().Count(), 2);
    const TTSPValues* jan = FData.MonthlyData()[0];
    const TTSPValues* feb = FData.MonthlyData()[1];
    EXPECT_EQ(jan->Date(), Day(2021, 1));
    EXPECT_EQ(jan->Year(), 2021);
    EXPECT_DOUBLE_EQ(jan->GRate(), 0.1);
    EXPECT_DOUBLE_EQ(jan->CRate(), -1.0);   // not a number
    EXPECT_TRUE(jan->HasSRate());           // the key is there ...
    // A rate that cannot be used reads as -1.0, whether it is text or a loss above 100 %; -150 is
    // not cut to -100. The flag for S depends on the key being present, not on its value.
    EXPECT_DOUBLE_EQ(jan->SRate(), -1.0);   // ... but no loss exceeds 100 %
    EXPECT_FALSE(jan->HasIRate());
    EXPECT_DOUBLE_EQ(feb->FRate(), -0.5);
    EXPECT_DOUBLE_EQ(feb->IRate(), -1.25);
    EXPECT_TRUE(feb->HasIRate());
}

TEST_F(TSPSettingsTest, CountDecidesHasDataEvenWithoutUsableMonths)
{
    Load(QStringLiteral("[TSPHistoricData]\r\nCount=2\r\n[TSPHistoricData0]\r\nDate=-1\r\n"));
    EXPECT_TRUE(FData.HasTSPData());
    EXPECT_EQ(FData.MonthlyData().Count(), 0);

    for (const char* count : {"0", "-5", "x"})
    {
        // Section 0 has a usable date in each round, so the count alone keeps it out. The object
        // is reused, so HasTSPData must also return from true to false.
        Load(QStringLiteral("[TSPHistoricData]\r\nCount=%1\r\n[TSPHistoricData0]\r\nDate=100\r\n").arg(count));
        EXPECT_FALSE(FData.HasTSPData()) << count;
        EXPECT_EQ(FData.MonthlyData().Count(), 0) << count;
    }
}

TEST_F(TSPSettingsTest, HugeCountReadsOnlyTheMonthsPresent)
{
    // The count is the largest int and the second month sits at the last index it allows. The
    // loader has to go by the sections present, since counting up to that index would take some
    // two billion lookups.
    Load(QStringLiteral("[TSPHistoricData]\r\nCount=2147483647\r\n[TSPHistoricData0]\r\nDate=%1\r\nG=1\r\n"
                        "[TSPHistoricData2147483646]\r\nDate=%2\r\nG=2\r\n[TSPHistoricData007]\r\nDate=%2\r\nG=3\r\n")
             .arg(Day(2020, 1))
             .arg(Day(2020, 2)));
    ASSERT_EQ(FData.MonthlyData().Count(), 2);   // "007" is not how section 7 is named
    EXPECT_DOUBLE_EQ(FData.MonthlyData()[1]->GRate(), 2.0);
}

TEST_F(TSPSettingsTest, YearlyReturnsCompoundTheMonths)
{
    // The months are added out of order and across two years, so both sorting and grouping by year
    // are needed to get the results below.
    TTSPValuesList months;
    months.Add(Day(2020, 2), 2, 0, 0, 4, 0, true, false);
    months.Add(Day(2021, 1), 0.5, 0, 0, 0, 0, false, false);
    months.Add(Day(2020, 1), 1, 1, -1, 0, 0, false, false);
    FData.ReplaceMonthlyData(months);

    ASSERT_EQ(FData.AnnualData().Count(), 2);
    // A yearly entry is dated 1 January. Its S flag is set as soon as one month of the year has S,
    // and a fund without any such month stays at 0.
    const TTSPValues* y2020 = FData.AnnualData()[0];
    EXPECT_EQ(y2020->Date(), Day(2020, 1, 1));
    EXPECT_EQ(y2020->Year(), 2020);
    EXPECT_NEAR(y2020->GRate(), 3.02, 1e-12);           // (1.01 x 1.02 - 1) x 100
    EXPECT_NEAR(y2020->FRate(), 1.0, 1e-12);
    EXPECT_NEAR(y2020->CRate(), -1.0, 1e-12);
    EXPECT_TRUE(y2020->HasSRate());
    EXPECT_NEAR(y2020->SRate(), 4.0, 1e-12);            // only the month that has S
    EXPECT_FALSE(y2020->HasIRate());
    EXPECT_EQ(y2020->IRate(), 0.0);
    const TTSPValues* y2021 = FData.AnnualData()[1];
    EXPECT_EQ(y2021->Date(), Day(2021, 1, 1));
    EXPECT_NEAR(y2021->GRate(), 0.5, 1e-12);
    EXPECT_FALSE(y2021->HasSRate());
    EXPECT_EQ(y2021->SRate(), 0.0);
}

TEST_F(TSPSettingsTest, HistoricalAverages)
{
    struct Case
    {
        const char* Name;
        std::vector<double> G;
        int WithS;
        TGFCSIFundType Fund;
        int Years;
        double Expected;
    };
    // Thirty months are fewer than the 60 that five years ask for, so all of them count and the
    // result is annualised over 30.
    std::vector<double> thirty(30);
    for (int i = 0; i < 30; ++i)
        thirty[i] = 0.1 * (i % 7) - 0.2;
    std::vector<double> thirteen(12, 0.5);
    thirteen.insert(thirteen.begin(), 25.0);   // the oldest month, outside one year
    // Averages are rounded to four decimals, which the 1e-9 tolerance below enforces; an unrounded
    // 6.16778 would fail. INT_MAX years would overflow an int if multiplied by 12, and must simply
    // mean all months.
    const Case cases[] = {
        {"twelve months of 0.5 %", std::vector<double>(12, 0.5), 0, tspG, 1, 6.1678},
        {"all months with years 0", std::vector<double>(12, 0.5), 0, tspG, 0, 6.1678},
        {"fewer months than years", thirty, 0, tspG, 5, std::round(Annualised(thirty) * 1e4) / 1e4},
        {"only the last years", thirteen, 0, tspG, 1, 6.1678},
        {"no month has I", std::vector<double>(12, 1.0), 0, tspI, 1, 0.0},
        {"years beyond counting", std::vector<double>(12, 0.5), 0, tspG, INT_MAX, 6.1678},
        {"not a fund", std::vector<double>(12, 0.5), 0, static_cast<TGFCSIFundType>(7), 1, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        SetMonths(c.G, c.WithS);
        EXPECT_NEAR(FData.GetHistoricalAverage(c.Fund, c.Years), c.Expected, 1e-9);
    }
    // 24 months of 1 % with S in 12: S is annualised over its 12 months
    // (12.6825), not over 24 (which would give 6.1520).
    SetMonths(std::vector<double>(24, 1.0), 12);
    EXPECT_NEAR(FData.GetHistoricalAverage(tspS, 0), 12.6825, 1e-9);
}

TEST_F(TSPSettingsTest, SavingWritesTheHistoryOnlyWhenReplaced)
{
    const QString stored = QStringLiteral("[TSPHistoricData]\r\nCount=1\r\n\r\n"
                                          "[TSPHistoricData0]\r\nDate=40000\r\nG=1\r\nF=2\r\nC=3\r\n\r\n");
    Load(stored);
    FData.SaveSettings(FIni);
    EXPECT_EQ(FIni.Text(), stored);

    TTSPValuesList months;
    months.Add(Day(2022, 3), 0.25, -0.5, 1.75, 2.5, -3.125, true, true);
    months.Add(Day(2022, 1), 0.125, 0, 0, 0, 0, false, false);
    // The month with the negative date is left out when saving, so the expected count is 2, not 3.
    months.Add(-7, 9, 9, 9, 9, 9, true, true);   // a date the settings cannot hold
    FData.ReplaceMonthlyData(months);
    EXPECT_TRUE(FData.DataChanged());
    EXPECT_TRUE(FData.HasTSPData());
    // A leftover section with one of the names about to be written shows that old keys are
    // cleared: Stale must not survive next to the new values.
    FIni.SetText(QStringLiteral("[TSPHistoricData1]\r\nStale=1\r\n"));
    FData.SaveSettings(FIni);
    EXPECT_EQ(FIni.GetStrings(),
              QStringList({"[TSPHistoricData]", "Count=2", "",
                           "[TSPHistoricData0]", QStringLiteral("Date=%1").arg(Day(2022, 1)), "G=0.125", "F=0",
                           "C=0", "",
                           "[TSPHistoricData1]", QStringLiteral("Date=%1").arg(Day(2022, 3)), "G=0.25", "F=-0.5",
                           "C=1.75", "S=2.5", "I=-3.125", ""}));

    TMemIniFile other;
    // The object is built on one ini object and loaded from another; the months come from the one
    // passed to LoadSettings.
    TTSPHistoricalData back(&other);
    back.LoadSettings(FIni);
    ASSERT_EQ(back.MonthlyData().Count(), 2);
    const TTSPValues* mar = back.MonthlyData()[1];
    EXPECT_EQ(mar->Date(), Day(2022, 3));
    EXPECT_DOUBLE_EQ(mar->IRate(), -3.125);
    EXPECT_TRUE(mar->HasSRate());
    EXPECT_FALSE(back.MonthlyData()[0]->HasSRate());
    EXPECT_FALSE(back.DataChanged());
}

TEST_F(TSPSettingsTest, AnnuitySettingsKeepNothing)
{
    const QString text = QStringLiteral("[TSPAnnuity]\r\nRate=5\r\n\r\n");
    FIni.SetText(text);
    TTSPAnnuityInterestRateConfig annuity(&FIni);
    // Loading and saving must both leave a section of this name alone, down to the last character.
    annuity.LoadSettings(FIni);
    annuity.SaveSettings(FIni);
    EXPECT_EQ(FIni.Text(), text);
}

TEST_F(TSPSettingsTest, RegisteredUnderTheirKeys)
{
    // This fixture does not reset the shared container, so the test frees it itself: first to
    // start without objects from earlier tests, and at the end to leave none behind.
    FreeConfig();
    RegisterSettingsClasses();
    EXPECT_NE(GetConfigAs<TTSPHistoricalData>(QStringLiteral("TSPHistoricalData")), nullptr);
    EXPECT_NE(GetConfigAs<TTSPAnnuityInterestRateConfig>(QStringLiteral("TSPAnnuity")), nullptr);
    FreeConfig();
}

}  // namespace
