#include "core/types/DateTime.h"
#include "core/types/Clock.h"
#include "core/types/Exception.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

TEST(DateTime, EncodeMatchesTheDayNumbering)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(1900, 12, 31), 366.0);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593.0);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
}

TEST(DateTime, DecodeIsTheInverseOfEncodeOverCenturies)
{
    // Every 97th day from 1600 to 2400 round-trips and agrees with QDate.
    for (TDateTime d = EncodeDate(1600, 1, 1); d < EncodeDate(2400, 12, 31); d += 97)
    {
        int y, m, dd;
        DecodeDate(d, y, m, dd);
        ASSERT_EQ(EncodeDate(y, m, dd), d);
        ASSERT_EQ(QDate(1899, 12, 30).addDays(static_cast<qint64>(d)), QDate(y, m, dd));
    }
    // The time of day does not change the date.
    EXPECT_EQ(DayOf(EncodeDate(2024, 2, 29) + 0.75), 29);
}

TEST(DateTime, DecodeFindsEveryMonthEndOfLeapAndCommonYears)
{
    // Every day of a common year, a leap year and the century years (1900
    // common, 2000 leap): the month boundaries are where the decoding can
    // slip by a day.
    for (int year : {1900, 2000, 2023, 2024})
        for (TDateTime d = EncodeDate(year, 1, 1); d <= EncodeDate(year, 12, 31); d += 1)
        {
            int y, m, dd;
            DecodeDate(d, y, m, dd);
            ASSERT_EQ(QDate(1899, 12, 30).addDays(static_cast<qint64>(d)), QDate(y, m, dd)) << d;
        }
}

TEST(DateTime, DecodeAgreesWithQDateOnEveryDayOfTheCalendar)
{
    // Day 0 is 30 December 1899, Julian day 2415019.
    constexpr qint64 JulianDayOfZero = 2415019;
    auto expectDecoded = [](TDateTime aDate) {
        int y, m, dd;
        DecodeDate(aDate, y, m, dd);
        const QDate want = QDate::fromJulianDay(static_cast<qint64>(std::trunc(aDate)) + JulianDayOfZero);
        if (y != want.year() || m != want.month() || dd != want.day())
        {
            ADD_FAILURE() << "day " << aDate << ": " << y << "-" << m << "-" << dd << ", want "
                          << want.toString(Qt::ISODate).toStdString();
            return false;
        }
        return true;
    };
    for (TDateTime d = EncodeDate(1, 1, 1); d <= EncodeDate(9999, 12, 31); d += 1)
        if (!expectDecoded(d))
            return;
    // Far past the calendar the years still count on.
    for (const double far : {999'306'000.0, 999'306'406.0, 999'306'407.0, 2'000'000'000.0, 1e11})
        expectDecoded(far);
    // Nothing before 1 January 0001.
    for (const double before : {-693594.0, -693594.5, -1e9})
    {
        int y = -1, m = -1, dd = -1;
        DecodeDate(before, y, m, dd);
        EXPECT_EQ(y, 0) << before;
        EXPECT_EQ(m, 0) << before;
        EXPECT_EQ(dd, 0) << before;
    }
}

TEST(DateTime, IncMonthClipsTheDay)
{
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31), 1), EncodeDate(2024, 2, 29));
    EXPECT_EQ(IncMonth(EncodeDate(2023, 1, 31), 1), EncodeDate(2023, 2, 28));
    EXPECT_EQ(IncMonth(EncodeDate(2024, 3, 31), -1), EncodeDate(2024, 2, 29));
    EXPECT_EQ(IncMonth(EncodeDate(2024, 11, 15), 14), EncodeDate(2026, 1, 15));
    EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 15), -13), EncodeDate(2022, 12, 15));
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDate(2024, 1, 15) + 0.5, 1), EncodeDate(2024, 2, 15) + 0.5);
}

TEST(DateTime, ShortDateText)
{
    EXPECT_EQ(DateToStr(EncodeDate(2025, 3, 5)), QStringLiteral("3/5/2025"));
    EXPECT_EQ(StrToDate(QStringLiteral("12/31/1999")), EncodeDate(1999, 12, 31));
    EXPECT_THROW(StrToDate(QStringLiteral("2/30/2020")), EConvertError);
    EXPECT_THROW(StrToDate(QStringLiteral("tomorrow")), EConvertError);
}

TEST(DateTime, FixedClockHoldsForItsScopeAndRestoresTheOuterOne)
{
    const TDateTime outer = EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 10, 0);
    const TDateTime inner = EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 59, 999);
    {
        TFixedClock clock(outer);
        EXPECT_EQ(Now(), outer);
        EXPECT_EQ(Date(), EncodeDate(2024, 2, 29));
        {
            TFixedClock nested(inner);
            EXPECT_EQ(Now(), inner);
            EXPECT_EQ(Date(), EncodeDate(1999, 12, 31));
            nested.Set(EncodeDate(2000, 1, 1));
            EXPECT_EQ(Date(), EncodeDate(2000, 1, 1));
        }
        EXPECT_EQ(Now(), outer);
        // Another thread reads the same clock.
        TDateTime seen = 0;
        std::thread([&seen] { seen = Now(); }).join();
        EXPECT_EQ(seen, outer);
    }
    // Back on the system clock: neither fixed time, and today's date within a
    // day of the system's (the test may straddle midnight).
    const TDateTime now = Now();
    EXPECT_NE(now, outer);
    EXPECT_NE(now, inner);
    EXPECT_LE(std::fabs(Date() - QDateToDateTime(QDate::currentDate())), 1.0);
    EXPECT_EQ(Date(), DateOf(Date()));
}

TEST(DateTime, TheSystemClockReadsLocalTimeAsQtDoes)
{
    // In a zone far from UTC, so a clock read as UTC, or with the offset
    // taken twice, is hours off.
    const QByteArray savedTZ = qgetenv("TZ");
    qputenv("TZ", "Pacific/Kiritimati");
    tzset();
    const TDateTime before = QDateTimeToDateTime(QDateTime::currentDateTime());
    const TDateTime now = Now();
    const TDateTime after = QDateTimeToDateTime(QDateTime::currentDateTime());
    if (savedTZ.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedTZ);
    tzset();
    // A millisecond of rounding either way.
    const double ms = 1.0 / 86400000;
    EXPECT_GE(now, before - ms);
    EXPECT_LE(now, after + ms);
}

TEST(DateTime, TheSystemClockMovesOnPastEachSecondOnEveryThread)
{
    // Read without pause across more than a second, on two threads: a clock
    // that kept a second's calendar fields too long would lag behind Qt's.
    const auto readFor = [](std::chrono::milliseconds aSpan) {
        const auto end = std::chrono::steady_clock::now() + aSpan;
        TDateTime last = Now();
        bool ordered = true;
        while (std::chrono::steady_clock::now() < end)
        {
            const TDateTime now = Now();
            ordered = ordered && now >= last;
            last = now;
        }
        const TDateTime before = QDateTimeToDateTime(QDateTime::currentDateTime());
        const TDateTime now = Now();
        const TDateTime after = QDateTimeToDateTime(QDateTime::currentDateTime());
        const double ms = 1.0 / 86400000;
        return ordered && now >= before - ms && now <= after + ms;
    };
    bool other = false;
    std::thread worker([&] { other = readFor(std::chrono::milliseconds(1100)); });
    EXPECT_TRUE(readFor(std::chrono::milliseconds(1300)));
    worker.join();
    EXPECT_TRUE(other);
}

TEST(DateTime, TwoDigitYearsFallWithinFiftyYearsOfToday)
{
    struct Case
    {
        int Today;
        const char* Text;
        TDateTime Expected;
    };
    const Case cases[] = {
        {2024, "1/1/74", EncodeDate(2074, 1, 1)},   {2024, "1/1/75", EncodeDate(1975, 1, 1)},
        {2024, "6/15/24", EncodeDate(2024, 6, 15)}, {1990, "1/1/30", EncodeDate(2030, 1, 1)},   // 1930 is 60 years back
        {1990, "1/1/45", EncodeDate(1945, 1, 1)},   {1990, "1/1/41", EncodeDate(1941, 1, 1)},
        {1990, "1/1/40", EncodeDate(2040, 1, 1)},
    };
    for (const Case& c : cases)
    {
        TFixedClock clock(EncodeDate(c.Today, 7, 1));
        EXPECT_EQ(StrToDate(QString::fromLatin1(c.Text)), c.Expected) << c.Today << " " << c.Text;
    }
}
