// The MAC calculator's inputs (derived age, years of service, double-up
// years, change notices) and the 457(b) contribution history.
#include "calculators/MEAInput.h"

#include "core/DateRoutines.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Birth in 1960 plus 65 gives retirement in 2025. The window is the three calendar years before
// it, so 2025 itself is already outside, as is 2021.
TEST(MEAInput, DoubleUpYearsAreTheThreeYearsBeforeNormalRetirement)
{
    struct Case
    {
        int Year;
        bool Within;
    };
    TMEAInputClass in;
    in.SetDOB(EncodeDate(1960, 7, 15));
    in.SetNormalRetireAge(65);
    EXPECT_EQ(in.Four57DoubleUpYears(), u"2022-2024"_s);
    for (const Case& c : {Case{2021, false}, Case{2022, true}, Case{2024, true}, Case{2025, false}})
    {
        // Only the calculation year changes between passes, so the answer has to be worked out
        // again from the birth date and retirement age already set.
        in.SetMEAYear(c.Year);
        EXPECT_EQ(in.Within3YearsOfNormalRetire(), c.Within) << c.Year;
    }
}

// The typed figure is rounded when it is read back, 10.123456 to 10.1235. The flag reads false, so
// the value stands as typed and is not derived from a date of employment.
TEST(MEAInput, YearsOfServiceAreKeptToFourDecimals)
{
    TMEAInputClass in;
    in.SetMEAYear(2024);
    in.SetEndOfYearYOS(10.123456);
    EXPECT_DOUBLE_EQ(in.EndOfYearYOS(), 10.1235);
    EXPECT_FALSE(in.CalcEndOfYearYOS());
}

TEST(MEAInput, PartTimeServiceFromTheDateOfEmploymentIsScaled)
{
    TMEAInputClass in;
    in.SetMEAYear(2024);
    in.SetDOE(static_cast<int>(EncodeDate(2010, 1, 1)));
    in.SetCalcEndOfYearYOS(true);
    in.SetWorkStatus(wsPartTime);
    in.SetWorkPercent(50);
    // From the first day of 2010 to the last day of 2024 is 14 years, 11 months and 30 days.
    // Counting the end day as well makes it exactly 15, and half-time work then gives 7.5.
    const double full = YOSYears360Between(EncodeDate(2010, 1, 1), EncodeDate(2024, 12, 31));
    EXPECT_DOUBLE_EQ(full, 15.0);   // the end day counts
    EXPECT_DOUBLE_EQ(in.EndOfYearYOS(), 7.5);
    // Going back to full time sets the percent to 100 by itself. The 50 entered before must not go
    // on scaling the service.
    in.SetWorkStatus(wsFullTime);
    EXPECT_DOUBLE_EQ(in.WorkPercent(), 100.0);
    EXPECT_DOUBLE_EQ(in.EndOfYearYOS(), 15.0);
}

// The birthday falls on the last day of the year and already counts, so the age is 50 and not a
// fraction below it. The retirement year is 1974 + 67 = 2041.
TEST(MEAInput, AgeAtTheEndOfTheCalculationYear)
{
    TMEAInputClass in;
    in.SetDOB(EncodeDate(1974, 12, 31));
    in.SetMEAYear(2024);
    EXPECT_DOUBLE_EQ(in.CurrAge(), 50.0);
    in.SetNormalRetireAge(67);
    EXPECT_EQ(in.RetireYear(), 2041);
}

TEST(MEAInput, ChangesOfACentOrLessAreNoChange)
{
    TMEAInputClass in;
    int notices = 0;
    in.OnChanged = [&notices](TMEAInputClass&) { ++notices; };
    in.SetAnnualGrossComp(Currency(1234.00));
    EXPECT_EQ(notices, 1);
    in.SetAnnualGrossComp(Currency(1234.005));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(in.AnnualGrossComp(), Currency(1234.00));
    in.SetAnnualGrossComp(Currency(1234.02));
    EXPECT_EQ(notices, 2);
}

// Changes made while the batch is open are only remembered. The three setters would otherwise
// notify one by one; closing the batch raises a single notice for them together.
TEST(MEAInput, ABatchRaisesOneNoticeAtItsEnd)
{
    TMEAInputClass in;
    int notices = 0;
    in.OnChanged = [&notices](TMEAInputClass&) { ++notices; };
    in.SetInitializing(true);
    in.SetMEAYear(2025);
    in.SetAnnualGrossComp(Currency(50000));
    in.SetEmployerNonProfit(true);
    EXPECT_EQ(notices, 0);
    in.SetInitializing(false);
    EXPECT_EQ(notices, 1);
    in.CurrAge();                // brings the derived values up to date
    in.SetInitializing(false);   // never below 0
    // The extra close above must not upset this pair. Had it pushed the depth to -1, this call
    // would only bring it back to 0 and no batch would be open.
    in.SetInitializing(true);
    in.SetInitializing(false);
    EXPECT_EQ(notices, 1) << "a batch that changed nothing raises none once the values are up to date";
}

// The amount goes to 0 with the flag, so $1,500 cannot linger behind a contribution that is
// switched off.
TEST(MEAInput, TurningTheFringeContributionOffClearsItsAmount)
{
    TMEAInputClass in;
    in.SetEmployerContribsExcessFring(true);
    in.SetExcessFringeToTSA(Currency(1500));
    in.SetEmployerContribsExcessFring(false);
    EXPECT_EQ(in.ExcessFringeToTSA(), Currency());
}

// ------------------------------------------------------ 457(b) history

TEST(MEA457History, UnusedAmounts)
{
    struct Case
    {
        int Year;
        double Comp;
        double Contrib;
        double Unused;
    };
    // Before 2002 the limit is at most a quarter of the year's compensation.
    const Case cases[] = {
        {1998, 20000, 3000, 2000},    // min(8,000, 5,000) - 3,000
        {1998, 100000, 3000, 5000},   // the 8,000 limit
        {2001, 20000, 6000, 0},       // over the limit: never below 0
        {2010, 0, 10000.5, 6500},     // 16,500 - 10,000.50, halves to the even dollar
        {2024, 0, 0, 23000},
    };
    for (const Case& c : cases)
    {
        // A list from a year to the same year holds one entry, which keeps each row apart from the
        // others.
        TMEA457HistoricComps list;
        // The fixed format writes amounts without an exponent; the 2010 row becomes
        // "Year2010=10000.50" and "Comp2010=0". Its unused 6,499.50 lies halfway between two whole
        // dollars and goes to the even 6,500.
        list.LoadFromText(c.Year, c.Year,
                          u"Year%1=%2\nComp%1=%3"_s.arg(c.Year).arg(c.Contrib, 0, 'f', 2).arg(c.Comp, 0, 'f', 0));
        ASSERT_EQ(list.Count(), 1);
        EXPECT_DOUBLE_EQ(list.Item(0).Unused(), c.Unused) << c.Year << " " << c.Contrib;
    }
}

// The list gets an entry for each year from 1997 to 2003, so index 1 is 1998 and index 5 is 2002.
// The 1990 line lies outside and adds nothing.
TEST(MEA457History, TextRoundTrip)
{
    TMEA457HistoricComps list;
    list.LoadFromText(1997, 2003, u"Year1998=3000\nComp1998=20000\nYear2002=4000\nComp2002=99999\nYear1990=5\n"_s);
    ASSERT_EQ(list.Count(), 7);
    EXPECT_EQ(list.Item(0).Year(), 1997);
    EXPECT_DOUBLE_EQ(list.Item(1).Contrib(), 3000);
    EXPECT_DOUBLE_EQ(list.Item(1).Comp(), 20000);
    // Limit() is the year's dollar limit alone. A quarter of the $20,000 compensation would be
    // 5,000; that cap shows up in Unused(), not here.
    EXPECT_DOUBLE_EQ(list.Item(1).Limit(), 8000);
    EXPECT_DOUBLE_EQ(list.Item(5).Comp(), 0) << "no compensation is kept from 2002 on";
    EXPECT_DOUBLE_EQ(list.Item(6).Limit(), 12000);
    // A year without a line: nothing contributed, its whole limit unused (2003).
    EXPECT_DOUBLE_EQ(list.Item(6).Unused(), 12000);

    TMEA457HistoricComps again;
    // The saved text is loaded into a second list and the entries are compared, so the check does
    // not depend on the order or number format of the lines.
    again.LoadFromText(1997, 2003, list.SaveToText());
    ASSERT_EQ(again.Count(), list.Count());
    for (int i = 0; i < list.Count(); ++i)
    {
        EXPECT_EQ(again.Item(i).Year(), list.Item(i).Year());
        EXPECT_DOUBLE_EQ(again.Item(i).Contrib(), list.Item(i).Contrib());
        EXPECT_DOUBLE_EQ(again.Item(i).Comp(), list.Item(i).Comp());
    }
    EXPECT_DOUBLE_EQ(again.TotalUnusedContrib(), list.TotalUnusedContrib());
    EXPECT_FALSE(list.SaveToText().contains(u"Comp2002"_s));
}

// A first year after the last gives an empty list, yet loading it still raises one notice. Moving
// the first year to 1990 stops at 1997, and 1997 to 2012 makes 16 entries.
TEST(MEA457History, YearRange)
{
    TMEA457HistoricComps list;
    int notices = 0;
    list.OnChanged = [&notices](TMEA457HistoricComps&) { ++notices; };
    list.LoadFromText(2005, 2004, u"Year2004=100"_s);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_DOUBLE_EQ(list.TotalUnusedContrib(), 0);
    EXPECT_EQ(notices, 1);

    list.LoadFromText(2010, 2012, u"Year2011=500"_s);
    list.SetFirstyear(1990);
    EXPECT_EQ(list.Firstyear(), 1997);
    EXPECT_EQ(list.Count(), 16);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Item(i).Year(), 1997 + i);
    // Looked up by year because the position moves: 2011 was at index 1 and is at index 14 once
    // the earlier years are added.
    EXPECT_DOUBLE_EQ(list.Item(list.IndexOfYear(2011)).Contrib(), 500) << "kept through the re-sort";
    // An earlier calculation year cuts the list at its end: 2012 goes, 15 entries remain, and a
    // search for it returns -1.
    list.SetMEACalcyear(2011);
    EXPECT_EQ(list.Count(), 15);
    EXPECT_EQ(list.IndexOfYear(2012), -1);
}

// Text that is not a number does not drop the year. It counts as a contribution of 0, so the whole
// 2020 limit stays unused.
TEST(MEA457History, UnreadableValuesCountAsZero)
{
    TMEA457HistoricComps list;
    list.LoadFromText(2020, 2020, u"Year2020=lots"_s);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_DOUBLE_EQ(list.Item(0).Contrib(), 0);
    EXPECT_DOUBLE_EQ(list.Item(0).Unused(), 19500);
}

TEST(MEA457History, TheStoredLinesAreReadByNameAndYear)
{
    struct Case
    {
        const char* Text;
        double Contrib2000;
        double Comp2000;
        const char* Why;
    };
    // A name must match exactly, and the last line with that name decides even when it is
    // unreadable, so 1000 followed by x gives 0. A second equals sign spoils the value: "3000=4"
    // is neither 3000 nor 4. The 17-digit number ends in 8 because doubles of that size lie 2
    // apart.
    const Case cases[] = {
        {"Year2000=3000\nComp2000=20000", 3000, 20000, "both lines"},
        {"Comp2000=20000\r\nYear2000 = 3000 \r\n", 3000, 20000, "blanks and CR LF around the parts"},
        {"Year2000=1000\nYear2000=2500", 2500, 0, "the later line wins"},
        {"Year2000=1000\nYear2000=x", 0, 0, "an unreadable later line counts as 0"},
        {"Year02000=3000\nyear2000=3000\nYear+2000=3000", 0, 0, "another spelling is another name"},
        {"=5\nYear2000\nYear=7\nYear2000=3000=4", 0, 0, "lines without a name or a value"},
        {"Year1999=800\nYear2002=900\nYear2000=3000", 3000, 0, "years outside the list are left out"},
        {"", 0, 0, "no text"},
        {"Year2000=2500.75\nComp2000=-40", 2500.75, -40, "cents and a sign"},
        {"Year2000=1e3\nComp2000=+12", 1000, 12, "an exponent and a plus sign"},
        {"Year2000=999999999999999", 999999999999999.0, 0, "the longest plain whole number"},
        {"Year2000=12345678901234567", 12345678901234568.0, 0, "more digits than a double holds exactly"},
        {"Year2000=0\nComp2000=12 34", 0, 0, "a zero; digits split by a blank"},
    };
    for (const Case& c : cases)
    {
        TMEA457HistoricComps list;
        // The year 2000 is early enough for its compensation to be kept. The 2001 entry has no
        // line in any row, so it must stay at 0.
        list.LoadFromText(2000, 2001, QString::fromLatin1(c.Text));
        ASSERT_EQ(list.Count(), 2) << c.Why;
        EXPECT_DOUBLE_EQ(list.Item(0).Contrib(), c.Contrib2000) << c.Why;
        EXPECT_DOUBLE_EQ(list.Item(0).Comp(), c.Comp2000) << c.Why;
        EXPECT_DOUBLE_EQ(list.Item(1).Contrib(), 0) << c.Why;
    }
}

}   // namespace
