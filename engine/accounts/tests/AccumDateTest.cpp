// An accumulation date's dates and its trace line.
#include "core/types/DateTime.h"
#include "engine/accounts/ActAccumulators.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row holds the two dates passed to AssignDates and the fields expected from them. LeapYear
// belongs to the first date alone: December 29, 2023 with a next date in 2024 expects false.
struct TAssignDatesCase
{
    int Year, Month, Day;
    int NextYear, NextMonth, NextDay;
    bool LeapYear;
    int Quarter, NextQuarter;
    bool LastInYear;
};

TEST(AccumDate, AssignDatesTakesYearMonthAndQuarterOfBothDates)
{
    // clang-format off
    const TAssignDatesCase cases[] = {
        {2024,  2, 29,  2024,  3, 14,  true,  1, 1, false},
        {2023, 12, 29,  2024,  1, 12,  false, 4, 1, true},
        {2025,  6, 30,  2025,  7, 15,  false, 2, 3, false},
        {2025, 10,  1,  2025, 12, 31,  false, 4, 4, false},
    };
    // clang-format on
    for (const TAssignDatesCase& c : cases)
    {
        TAccumDate rec;
        // Set before AssignDates so that the checks at the end of the loop can tell whether the
        // call overwrote them. In the last row Days stays 14 although the two dates lie 91 days
        // apart.
        rec.FNumber = 7;
        rec.Days = 14;
        rec.HasDeposit = true;
        rec.AssignDates(EncodeDate(c.Year, c.Month, c.Day), EncodeDate(c.NextYear, c.NextMonth, c.NextDay));
        SCOPED_TRACE(testing::Message() << c.Year << "-" << c.Month << "-" << c.Day);
        EXPECT_EQ(rec.Date, EncodeDate(c.Year, c.Month, c.Day));
        EXPECT_EQ(rec.Year, c.Year);
        EXPECT_EQ(rec.Month, c.Month);
        EXPECT_EQ(rec.IsLeapYear, c.LeapYear);
        EXPECT_EQ(rec.Quarter, c.Quarter);
        EXPECT_EQ(rec.NextDate, EncodeDate(c.NextYear, c.NextMonth, c.NextDay));
        EXPECT_EQ(rec.NextYear, c.NextYear);
        EXPECT_EQ(rec.NextMonth, c.NextMonth);
        EXPECT_EQ(rec.NextQuarter, c.NextQuarter);
        // True when the next date falls in a later year: December 29, 2023 is followed by January
        // 12, 2024, while October 1 and December 31, 2025 share a year.
        EXPECT_EQ(rec.LastInYear, c.LastInYear);
        // The other members stay as they were.
        EXPECT_EQ(rec.FNumber, 7);
        EXPECT_EQ(rec.Days, 14);
        EXPECT_TRUE(rec.HasDeposit);
    }
}

TEST(AccumDate, CommaTextFillsTheColumnsOfLogHeader)
{
    TAccumDate rec;
    rec.FNumber = 3;
    rec.PaycheckNo = 2;
    rec.Salary = Currency(2500.1261);
    rec.YTDSalary = Currency(5000.5);
    rec.MTDSalary = Currency(2500);
    rec.Days = 14;
    rec.FirstInYear = false;
    rec.FirstInMonth = true;   // not a column
    rec.HasDeposit = true;
    rec.IsLastDate = false;
    rec.AssignDates(EncodeDate(2024, 12, 27), EncodeDate(2025, 1, 10));

    const QStringList header = TAccumDate::LogHeader().split(u'\t');
    const QStringList line = rec.CommaText().split(u'\t');
    // Both sizes are asserted before the loop, since a shorter line would make the index run past
    // the end of a list.
    ASSERT_EQ(header.size(), 15);
    ASSERT_EQ(line.size(), header.size());
    // Money is written with two decimals, so 2500.1261 comes out as 2500.13. Column 9 is 1 because
    // the next date lies in 2025, a later year than the record's own.
    const QStringList expected{u"3"_s,       DateToStr(EncodeDate(2024, 12, 27)),
                               u"2"_s,       u"2500.13"_s,
                               u"5000.50"_s, u"2500.00"_s,
                               u"2024"_s,    u"1"_s,
                               u"14"_s,      u"1"_s,
                               u"0"_s,       u"1"_s,
                               u"0"_s,       DateToStr(EncodeDate(2025, 1, 10)),
                               u"2025"_s};
    for (int i = 0; i < header.size(); ++i)
        EXPECT_EQ(line[i], expected[i]) << header[i].toStdString();
    EXPECT_EQ(header[9], u"LastDepositInYear"_s);
    EXPECT_EQ(header[10], u"FirstDepositInYear"_s);
}

}   // namespace
