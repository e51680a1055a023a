#include "federal/FedAccountIntf.h"

#include <gtest/gtest.h>

TEST(FedMRA, CSRSIsFiftyFiveWhateverTheBirthYear)
{
    for (int year : {1930, 1950, 1966, 1990})
        EXPECT_DOUBLE_EQ(FedMRA(year, false), 55) << year;
}

TEST(FedMRA, FERSFollowsTheBirthYearTable)
{
    const struct
    {
        int year;
        double mra;
    } cases[] = {
        {1940, 55},           {1947, 55},           {1948, 55 + 2 / 12.0}, {1952, 55 + 10 / 12.0},
        {1953, 56},           {1964, 56},           {1965, 56 + 2 / 12.0}, {1966, 56 + 4 / 12.0},
        {1969, 56 + 10 / 12.0}, {1970, 57},         {1975, 57},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FedMRA(c.year, true), c.mra, 1e-12) << c.year;
}

TEST(FERSCOLARate, CappedBelowThreePercentAndOnePointLessAbove)
{
    const struct
    {
        double cpi;
        double rate;
    } cases[] = {{1.2, 0.012}, {2.0, 0.02}, {2.5, 0.02}, {3.0, 0.02}, {3.5, 0.025}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(FERSCOLARate(c.cpi), c.rate, 1e-12) << c.cpi;
}

TEST(FedAccountTexts, ReportTextsOfTheInputs)
{
    EXPECT_EQ(FedEmployeeTypeText(fetCustomsBorderPatrol), QStringLiteral("Custom & Border Patrol"));
    EXPECT_EQ(FedRetirementTypeText(frtVERA), QStringLiteral("Voluntary Early Retirement Authority (VERA)"));
}
