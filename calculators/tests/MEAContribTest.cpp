// The employer's and the employee's contributions of the MAC inputs: a
// match against annual dollars with their percent of income, the switch
// between the two, and the employee's dollars and percents kept in step.
#include "calculators/MEAInfo.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Each row runs for both plans. The call returns the contribution and may also rewrite the stored
// pair, so the After fields hold what must be in the columns once it has returned. For a match the
// smaller amount wins: 50 % of $10,000 is $5,000, under 6 % of $100,000 at $6,000, while 100 %
// gives $10,000 and is cut to 3 %, or $3,000.
TEST(MEAContrib, TheEmployerContributionOfEitherBasis)
{
    // Match holds a percent of the employee's dollars in the match rows and annual dollars in the
    // "No" rows. MaxMatch is a percent of income in both.
    struct Case
    {
        const char* Matched;
        double Match;
        double MaxMatch;
        double EEDollars;
        double Gross;
        double Contribution;
        double MatchAfter;
        double MaxMatchAfter;
        const char* Why;
    };
    // In the "No" rows a percent above 0 sets the dollars: 4 % of $100,000 replaces 0 with 4,000.
    // With a percent of 0 the direction turns round, and $2,500 gives 2.5 %. With no income
    // neither value changes.
    const Case cases[] = {
        {"Yes", 50, 6, 10000, 100000, 5000, 50, 6, "half of $10,000 is under 6 % of $100,000"},
        {"yes", 100, 3, 10000, 100000, 3000, 100, 3, "the maximum percent of income caps the match"},
        {"", 50, 6, 10000, 100000, 5000, 50, 6, "an empty column is a match"},
        {"No", 0, 4, 10000, 100000, 4000, 4000, 4, "annual dollars follow the percent of income"},
        {" no ", 5000, 5, 10000, 100000, 5000, 5000, 5, "dollars and percent agree"},
        {"No", 2500, 0, 10000, 100000, 2500, 2500, 2.5, "dollars without a percent keep their value"},
        {"No", 1000, 4, 10000, 0, 1000, 1000, 4, "without income the dollars stand"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Why);
        for (TMEAContribPlan plan : {mcp403b, mcp457})
        {
            TMEAInfo info;
            (plan == mcp403b ? info.ERIsOp403bMatched : info.ERIs457Matched) = QString::fromLatin1(c.Matched);
            (plan == mcp403b ? info.EROp403bMatch : info.ER457Match) = Currency(c.Match);
            (plan == mcp403b ? info.EROp403bMaxMatch : info.ER457MaxMatch) = c.MaxMatch;
            (plan == mcp403b ? info.EEThisYearOp403bDollar : info.EEThisYear457Dollar) = Currency(c.EEDollars);
            // This call comes before the checks on the columns, since it is what writes the
            // derived dollars or percent back into info.
            EXPECT_EQ(MEAEmployerContribution(info, plan, Currency(c.Gross)), Currency(c.Contribution));
            EXPECT_EQ(plan == mcp403b ? info.EROp403bMatch : info.ER457Match, Currency(c.MatchAfter));
            EXPECT_DOUBLE_EQ(plan == mcp403b ? info.EROp403bMaxMatch : info.ER457MaxMatch, c.MaxMatchAfter);
            // The other plan's columns are left alone.
            EXPECT_EQ(plan == mcp403b ? info.ER457Match : info.EROp403bMatch, Currency());
        }
    }
}

// The matched column is not set for the 403(b) half, so a fresh TMEAInfo has to start on annual
// dollars. An empty column would count as a match and leave the percent at 0 instead of 5,000 /
// 100,000 = 5 %.
TEST(MEAContrib, EnteredEmployerDollarsSetThePercentOfIncomeOnlyWithoutAMatch)
{
    TMEAInfo info;
    info.EROp403bMatch = Currency(5000);
    MEAEmployerDollarsEntered(info, mcp403b, Currency(100000));
    EXPECT_DOUBLE_EQ(info.EROp403bMaxMatch, 5);
    EXPECT_EQ(MEAEmployerContribution(info, mcp403b, Currency(100000)), Currency(5000));
    // Without income the percent becomes 0. MEAEmployerContribution differs here: it leaves a
    // stored percent alone when the income is 0.
    MEAEmployerDollarsEntered(info, mcp403b, Currency());
    EXPECT_DOUBLE_EQ(info.EROp403bMaxMatch, 0);

    info.ERIs457Matched = u"Yes"_s;
    info.ER457Match = Currency(50);
    info.ER457MaxMatch = 6;
    // Under a match the 50 is a percent. Treating it as dollars would replace the 6 % cap with 50
    // / 100,000 = 0.05 %.
    MEAEmployerDollarsEntered(info, mcp457, Currency(100000));
    EXPECT_DOUBLE_EQ(info.ER457MaxMatch, 6);
}

// The same column means dollars on one basis and a percent on the other, so a kept 5,000 would
// turn into a match of 5,000 %. Both values of the switched plan go to 0, and the other plan's 700
// stays.
TEST(MEAContrib, SwitchingTheBasisStartsBothValuesAgain)
{
    TMEAInfo info;
    info.EROp403bMatch = Currency(5000);
    info.EROp403bMaxMatch = 5;
    info.ER457Match = Currency(700);
    MEASetMatched(info, mcp403b, true);
    EXPECT_EQ(info.ERIsOp403bMatched, u"Yes"_s);
    EXPECT_TRUE(MEAIsMatched(info, mcp403b));
    EXPECT_EQ(info.EROp403bMatch, Currency());
    EXPECT_DOUBLE_EQ(info.EROp403bMaxMatch, 0);
    EXPECT_EQ(info.ER457Match, Currency(700));
    MEASetMatched(info, mcp403b, false);
    EXPECT_EQ(info.ERIsOp403bMatched, u"No"_s);
    EXPECT_FALSE(MEAIsMatched(info, mcp403b));
}

TEST(MEAContrib, TheEmployeesDollarsAndPercentFollowEachOther)
{
    struct Case
    {
        TMEAContribPlan Plan;
        bool Dollars;
        double Entered;
        double Gross;
        double Other;
    };
    // Rounding makes the two directions inexact inverses: $1,000 of $30,000 is stored as 3.3333 %,
    // and 3.3333 % of $30,000 comes back as $999.99.
    const Case cases[] = {
        {mcp403b, true, 6000, 80000, 7.5},
        {mcp457, true, 1000, 30000, 3.3333},   // four decimals
        {mcp403b, true, 6000, 0, 0},           // no income: no percent
        {mcp457, false, 6.25, 80000, 5000},
        {mcp403b, false, 3.3333, 30000, 999.99},   // to the cent
    };
    for (const Case& c : cases)
    {
        TMEAInfo info;
        // References into info, so the checks after the call see the value it wrote to the other
        // side.
        Currency& dollars = c.Plan == mcp403b ? info.EEThisYearOp403bDollar : info.EEThisYear457Dollar;
        double& percent = c.Plan == mcp403b ? info.EEThisYearOp403bPercent : info.EEThisYear457Percent;
        if (c.Dollars)
            dollars = Currency(c.Entered);
        else
            percent = c.Entered;
        MEAEmployeeContribEntered(info, c.Plan, c.Dollars, Currency(c.Gross));
        if (c.Dollars)
            EXPECT_DOUBLE_EQ(percent, c.Other) << c.Entered;
        else
            EXPECT_EQ(dollars, Currency(c.Other)) << c.Entered;
    }
}

// A stored percent leads: 10 % of $90,000 moves the dollars from 8,000 to 9,000. Where the percent
// is 0 the dollars lead, and $4,500 of $90,000 gives 5 %.
TEST(MEAContrib, ANewIncomeMovesTheDollarsOfAPercentAndThePercentOfDollars)
{
    TMEAInfo info;
    info.EEThisYearOp403bPercent = 10;
    info.EEThisYearOp403bDollar = Currency(8000);
    // Dollars stored without their percent keep their value.
    info.EEThisYear457Dollar = Currency(4500);
    MEAGrossIncomeChanged(info, Currency(90000));
    EXPECT_EQ(info.EEThisYearOp403bDollar, Currency(9000));
    EXPECT_DOUBLE_EQ(info.EEThisYearOp403bPercent, 10);
    EXPECT_EQ(info.EEThisYear457Dollar, Currency(4500));
    EXPECT_DOUBLE_EQ(info.EEThisYear457Percent, 5);
}

// The earliest date is the 15th birthday. The latest is a year from today or 90 years after birth,
// whichever comes first. Both edges are themselves allowed, and a date of 0 passes unchanged.
TEST(MEADOERange, ADateOfEmploymentOutsideTheRangeIsMovedToItsEdge)
{
    const TDateTime dob = EncodeDate(1970, 5, 20);
    const TDateTime today = EncodeDate(2026, 6, 15);
    struct Case
    {
        TDateTime DOE;
        TDateTime Expected;
        const char* Message;
    };
    const Case cases[] = {
        {EncodeDate(1984, 1, 2), EncodeDate(1985, 5, 20), "is less than the minimum allowed"},   // 15th birthday
        {EncodeDate(1985, 5, 20), EncodeDate(1985, 5, 20), ""},
        {EncodeDate(2027, 6, 15), EncodeDate(2027, 6, 15), ""},   // a year from today
        {EncodeDate(2027, 6, 16), EncodeDate(2027, 6, 15), "is greater than the maximum allowed"},
        {0, 0, ""},   // no date, nothing to check
    };
    for (const Case& c : cases)
    {
        QString message;
        EXPECT_EQ(MEACheckDOERange(c.DOE, dob, today, message), c.Expected) << c.Message;
        if (*c.Message)
        {
            EXPECT_TRUE(message.contains(QString::fromLatin1(c.Message))) << message.toStdString();
            // The message quotes the date as entered, not the edge it was moved to.
            EXPECT_TRUE(message.contains(DateToStr(c.DOE))) << message.toStdString();
        }
        else
            EXPECT_EQ(message, QString());
    }
    // Ninety years after birth comes before a year from today for an old client.
    EXPECT_EQ(MEADOERange(EncodeDate(1937, 1, 10), today).Max, EncodeDate(2027, 1, 10));
}
