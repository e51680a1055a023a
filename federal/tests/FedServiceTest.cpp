#include "federal/FedService.h"

#include "core/types/Clock.h"
#include "core/types/Fields.h"

#include <gtest/gtest.h>

#include <QString>

using namespace Qt::StringLiterals;

namespace {

TFedDurRec Dur(int aYear, int aMonth, int aDay)
{
    TFedDurRec d;
    d.year = aYear;
    d.month = static_cast<std::uint16_t>(aMonth);
    d.day = static_cast<std::uint16_t>(aDay);
    return d;
}

// Total days of a normalised duration, for comparisons of length.
int DurDays(const TFedDurRec& aDur)
{
    return aDur.year * 360 + aDur.month * 30 + aDur.day;
}

struct TSickCase
{
    int Hours;
    TFedDurRec Expected;
};

TEST(FedSickLeaveChart, TurnsHoursIntoServiceTime)
{
    const TSickCase cases[] = {
        {0, Dur(0, 0, 0)},
        {6, Dur(0, 0, 1)},
        {174, Dur(0, 1, 0)},
        {2087, Dur(1, 0, 0)},
        // The remainder of 1 hour is first reached by the 1-day entry (6 hours).
        {2088, Dur(1, 0, 1)},
        // The published chart's corrected entries.
        {145, Dur(0, 0, 25)},
        {146, Dur(0, 0, 25)},
        {214, Dur(0, 1, 7)},
        {2081, Dur(0, 11, 29)},
        {4174, Dur(2, 0, 0)},
    };
    const auto& chart = FedYosCalc::TFedSickLeave::Instance();
    for (const auto& c : cases)
        EXPECT_EQ(chart.SickTime(c.Hours), c.Expected) << c.Hours << " hours";
}

TEST(FedSickLeaveChart, HoursPastTheLastChartEntryCountAsElevenMonthsTwentyNineDays)
{
    const auto& chart = FedYosCalc::TFedSickLeave::Instance();
    for (int h = 2082; h <= 2086; ++h)
    {
        // A result that was set before must be overwritten, never left as is.
        TFedDurRec result = Dur(7, 7, 7);
        chart.SickTime(h, result);
        EXPECT_EQ(result, Dur(0, 11, 29)) << h;
        EXPECT_EQ(chart.SickTime(h + 2 * 2087), Dur(2, 11, 29)) << h;
    }
}

TEST(FedSickLeaveChart, MoreHoursNeverGiveLessTimeAndAYearIsReachedAtTheYearsHours)
{
    const auto& chart = FedYosCalc::TFedSickLeave::Instance();
    TFedDurRec previous = chart.SickTime(0);
    for (int h = 1; h <= 3 * 2087; ++h)
    {
        const TFedDurRec current = chart.SickTime(h);
        ASSERT_GE(DurDays(current), DurDays(previous)) << h;
        ASSERT_LE(current.month, 11) << h;
        ASSERT_LE(current.day, 29) << h;
        previous = current;
    }
    EXPECT_EQ(chart.SickTime(2086).year, 0);
    EXPECT_EQ(chart.SickTime(2087).year, 1);
}

TEST(FedSickLeaveChart, CleanupFreesTheSharedChartAndANewOneIsBuiltOnDemand)
{
    FedYosCalc::TFedSickLeave::Cleanup();
    EXPECT_EQ(FedYosCalc::TFedSickLeave::Instance().SickTime(214), Dur(0, 1, 7));
    EXPECT_EQ(&FedYosCalc::TFedSickLeave::Instance(), &FedYosCalc::TFedSickLeave::Instance());
}

TEST(FedDurRec, CreateNormalisesCarriesAndBorrows)
{
    const struct
    {
        int Y, M, D;
        TFedDurRec Expected;
    } cases[] = {
        {1, 25, 65, Dur(3, 3, 5)},   {0, 12, 0, Dur(1, 0, 0)},   {0, 0, 30, Dur(0, 1, 0)},
        {0, 0, -1, Dur(-1, 11, 29)}, {2, -13, 0, Dur(0, 11, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFedDurRec::Create(c.Y, c.M, c.D), c.Expected) << c.Y << " " << c.M << " " << c.D;
}

TEST(FedDurRec, Arithmetic)
{
    EXPECT_EQ(Dur(1, 11, 20) + Dur(0, 1, 15), Dur(2, 1, 5));
    EXPECT_EQ(Dur(5, 2, 10) - Dur(1, 3, 20), Dur(3, 10, 20));
    // A longer right side leaves a negative number of years.
    EXPECT_EQ(Dur(1, 0, 0) - Dur(2, 0, 1), Dur(-2, 11, 29));
    EXPECT_EQ(Dur(10, 6, 0) * 0.5, Dur(5, 3, 0));
    EXPECT_EQ(Dur(1, 1, 0) * 0.5, Dur(0, 6, 15));
    EXPECT_EQ(Dur(3, 0, 10) * 2, Dur(6, 0, 20));
}

TEST(FedDurRec, DurationOfADateCountsMonthsOfThirtyDays)
{
    const struct
    {
        TDateTime Date;
        TFedDurRec Expected;
    } cases[] = {
        {EncodeDate(1999, 2, 28), Dur(1999, 2, 30)}, {EncodeDate(1999, 2, 27), Dur(1999, 2, 27)},
        {EncodeDate(2000, 2, 28), Dur(2000, 2, 28)}, {EncodeDate(2000, 2, 29), Dur(2000, 2, 30)},
        {EncodeDate(2001, 1, 31), Dur(2001, 1, 30)}, {EncodeDate(2001, 4, 30), Dur(2001, 4, 30)},
        {EncodeDate(2001, 4, 15), Dur(2001, 4, 15)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FedDurOfDate(c.Date), c.Expected) << DateToStr(c.Date).toStdString();
}

TEST(FedDurRec, ServiceBetweenDatesCountsTheFirstAndTheLastDay)
{
    EXPECT_EQ(FedDurInclusiveDiff(FedDurOfDate(EncodeDate(1990, 12, 31)), FedDurOfDate(EncodeDate(1990, 1, 1))),
              Dur(1, 0, 0));
    EXPECT_EQ(FedDurBetweenDates(EncodeDate(2000, 3, 15), EncodeDate(2001, 3, 14)), Dur(1, 0, 0));
    EXPECT_EQ(FedDurBetweenDates(EncodeDate(2010, 5, 1), EncodeDate(2010, 5, 1)), Dur(0, 0, 1));
    // The end day is before the start day of its month: a month is borrowed.
    EXPECT_EQ(FedDurBetweenDates(EncodeDate(1985, 6, 20), EncodeDate(2005, 2, 10)), Dur(19, 7, 21));
}

TEST(FedDurRec, DecimalYears)
{
    EXPECT_DOUBLE_EQ(FedDurYears(Dur(20, 6, 29)), 20.5);
    EXPECT_EQ(FedDurOfYears(2.75), Dur(2, 9, 0));
    EXPECT_EQ(FedDurOfYears(0.99), Dur(0, 11, 0));
}

TEST(FedDurRec, Texts)
{
    EXPECT_EQ(Dur(2, 3, 5).ToString(), u"2y 3m 5d"_s);
    EXPECT_EQ(QString(Dur(0, 0, 0)), u"0y 0m 0d"_s);
    const struct
    {
        TFedDurRec Dur;
        QString Text;
    } cases[] = {
        {Dur(2, 0, 0), u"2y 0m 0d"_s}, {Dur(0, 3, 5), u"3m 5d"_s}, {Dur(0, 3, 0), u"3m 0d"_s},
        {Dur(0, 0, 5), u"5d"_s},       {Dur(0, 0, 0), u"None"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YMDToText(c.Dur), c.Text);
}

class TSickLeaveOwner : public FedClass::TFedSickLeaveOwner
{
public:
    bool FERS = true;
    TDateTime Retire = 0.0;
    bool IsFERSPlan() const override { return FERS; }
    TDateTime SickLeaveRetireDate() const override { return Retire; }
};

class FedAccountSickLeaveTest : public ::testing::Test
{
protected:
    TFixedClock FClock{EncodeDate(2026, 1, 15)};
    TSickLeaveOwner FOwner;
    int FChanges = 0;
    FedClass::TFedSickLeave FSick{&FOwner, [this](FedClass::TFedSickLeave*) { ++FChanges; }};
};

TEST_F(FedAccountSickLeaveTest, HoursPerYearAre2080OnlyForPostalEmployeesOutsideFERS)
{
    const struct
    {
        bool FERS, Postal;
        int Hours;
    } cases[] = {{true, false, 2087}, {true, true, 2087}, {false, false, 2087}, {false, true, 2080}};
    for (const auto& c : cases)
    {
        FOwner.FERS = c.FERS;
        FSick.SetIsPostalEmployee(c.Postal);
        EXPECT_EQ(FSick.HoursPerYear(), c.Hours) << c.FERS << c.Postal;
    }
}

TEST_F(FedAccountSickLeaveTest, EstimatesTheHoursSavedByRetirement)
{
    FOwner.Retire = EncodeDate(2026, 1, 15) + 100;   // 7 whole two-week periods
    FSick.SetHoursPerWeek(4.5);
    FSick.SetCurrentHoursSaved(1000);
    EXPECT_EQ(FSick.BiWeeksUntilRetire(), 7);
    EXPECT_EQ(FSick.HoursSavedAtRetire(), 31);   // trunc(7 x 4.5)
    EXPECT_EQ(FSick.TotalRetireHours(), 1031);
    EXPECT_DOUBLE_EQ(FSick.CurrentAddYOS(), 1000.0 / 2087);
    EXPECT_DOUBLE_EQ(FSick.RetireAddYOS(), 1031.0 / 2087);
    FOwner.FERS = false;
    FSick.SetIsPostalEmployee(true);
    EXPECT_DOUBLE_EQ(FSick.RetireAddYOS(), 1031.0 / 2080);
    // The estimate follows today's date.
    FClock.Set(EncodeDate(2026, 1, 15) + 14);
    EXPECT_EQ(FSick.BiWeeksUntilRetire(), 6);
}

TEST_F(FedAccountSickLeaveTest, SettersReportOnlyChangesAndAssignCopiesQuietly)
{
    FSick.SetHoursPerWeek(4);
    FSick.SetHoursPerWeek(4);
    FSick.SetCurrentHoursSaved(120);
    FSick.SetCurrentHoursSaved(120);
    FSick.SetIsPostalEmployee(true);
    FSick.SetIsPostalEmployee(true);
    EXPECT_EQ(FChanges, 3);

    TSickLeaveOwner other;
    int otherChanges = 0;
    FedClass::TFedSickLeave copy{&other, [&](FedClass::TFedSickLeave*) { ++otherChanges; }};
    copy.Assign(FSick);
    EXPECT_EQ(otherChanges, 0);
    EXPECT_DOUBLE_EQ(copy.HoursPerWeek(), 4);
    EXPECT_EQ(copy.CurrentHoursSaved(), 120);
    EXPECT_TRUE(copy.IsPostalEmployee());
}

TEST_F(FedAccountSickLeaveTest, FieldTableStoresTheInputsAndShowsTheEstimates)
{
    const auto& fields = FedClass::TFedSickLeave::Fields();
    fields.Set(FSick, u"CurrentHoursSaved"_s, TFieldValue::Int(2087));
    EXPECT_EQ(FSick.CurrentHoursSaved(), 2087);
    EXPECT_DOUBLE_EQ(fields.Get(FSick, u"CurrentAddYOS"_s).ToDouble(), 1.0);
    EXPECT_TRUE(fields.Field(u"RetireAddYOS"_s).ReadOnly());
}

}   // namespace
