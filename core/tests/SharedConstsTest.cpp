#include "core/SharedConsts.h"

#include <gtest/gtest.h>

TEST(SharedConsts, EnumerationOrdinalsAreStoredValues)
{
    EXPECT_EQ(scdWordList, 0);
    EXPECT_EQ(scdPensionChartCfg, 7);
    EXPECT_EQ(scdFEGLI, 18);
    EXPECT_EQ(sdcQuickGapDBFields, 20);
    EXPECT_EQ(sdcClientGroup, 21);
    EXPECT_EQ(scdIndexContribLimit, 22);
    EXPECT_EQ(msSingle, 1);
    EXPECT_EQ(dpBeginningOfPeriod, 1);

    TSetupChangedDataSet changed{scdWordList, sdcClientGroup};
    EXPECT_EQ(changed.ToMask(), (1ULL << 0) | (1ULL << 21));
    EXPECT_TRUE(TSetupChangedDataSet::FromMask(1ULL << 22).Contains(scdIndexContribLimit));
}

TEST(SharedConsts, OrdinalWords)
{
    EXPECT_EQ(OrdinalWords[0], QLatin1String("first"));
    EXPECT_EQ(OrdinalWords[11], QLatin1String("twelfth"));
    EXPECT_EQ(OrdinalWords[19], QLatin1String("twentieth"));
    EXPECT_EQ(OrdinalWords[20], QLatin1String("twenty-first"));
    EXPECT_EQ(OrdinalWords[38], QLatin1String("thirty-ninth"));
    EXPECT_EQ(OrdinalWords[39], QLatin1String("fortieth"));
    EXPECT_EQ(OrdinalWords[51], QLatin1String("fifty-second"));
    // From 21 on, every number that is not a whole ten joins tens and units
    // by a hyphen; the units word is the ordinal of the same units.
    for (int i = 20; i < 52; ++i)
    {
        const QString w = OrdinalWords[i];
        if ((i + 1) % 10 == 0)
        {
            EXPECT_FALSE(w.contains(QLatin1Char('-'))) << i;
        }
        else
        {
            EXPECT_TRUE(w.endsWith(QLatin1Char('-') + QString(OrdinalWords[i % 10]))) << i;
        }
    }
}

TEST(SharedConsts, NumberWords)
{
    EXPECT_EQ(NumberWords[0], QLatin1String("one"));
    EXPECT_EQ(NumberWords[12], QLatin1String("thirteen"));
    EXPECT_EQ(NumberWords[19], QLatin1String("twenty"));
    EXPECT_EQ(NumberWords[20], QLatin1String("twenty one"));
    EXPECT_EQ(NumberWords[88], QLatin1String("eighty nine"));
    EXPECT_EQ(NumberWords[89], QLatin1String("ninety"));
    EXPECT_EQ(NumberWords[90], QLatin1String("ninety one"));
    EXPECT_EQ(NumberWords[98], QLatin1String("ninety nine"));
    EXPECT_EQ(NumberWords[99], QLatin1String("one hundred"));
    for (int i = 20; i < 99; ++i)
    {
        const QString w = NumberWords[i];
        EXPECT_FALSE(w.contains(QLatin1Char('-'))) << i;
        if ((i + 1) % 10 != 0)
        {
            EXPECT_TRUE(w.endsWith(QLatin1Char(' ') + QString(NumberWords[i % 10]))) << i;
        }
    }
}

TEST(SharedConsts, SmallTables)
{
    EXPECT_EQ(NoYesText[false], QLatin1String("No"));
    EXPECT_EQ(NoYesText[true], QLatin1String("Yes"));
    EXPECT_EQ(FalseTrueText[1], QLatin1String("True"));
    EXPECT_EQ(FalseTrueLetters[0], QLatin1String("F"));
    EXPECT_EQ(MaritalStatusText[msMarried], QLatin1String("Married"));
    EXPECT_EQ(GenderText[0], QLatin1String("Female"));
    EXPECT_EQ(MonthNames[0], QLatin1String("January"));
    EXPECT_EQ(MonthNames[11], QLatin1String("December"));
    EXPECT_EQ(ClientSpouseText[1], QLatin1String("Spouse"));
    EXPECT_EQ(DepositPeriodText[dpBeginningOfPeriod], QLatin1String("Beginning of Period"));
    EXPECT_EQ(HisHerText[1], QLatin1String("his"));
    EXPECT_EQ(HimHerText[1], QLatin1String("him"));
    EXPECT_EQ(HeSheText[0], QLatin1String("she"));
    EXPECT_EQ(FileOpenActionText[2], QLatin1String("Open Folder"));
    EXPECT_EQ(CoverReportIDs[0], QLatin1String("1206"));
    EXPECT_EQ(CoverReportIDs[1], QLatin1String("1447"));
    EXPECT_EQ(DisclaimerReportIDs[0], QLatin1String("1450"));
    EXPECT_EQ(DisclaimerReportIDs[1], QLatin1String("1393"));
}

TEST(SharedConsts, MaxEmploymentDateIsTheLastDayOf2050)
{
    EXPECT_EQ(MaxEmploymentDate, EncodeDate(2050, 12, 31));
}
