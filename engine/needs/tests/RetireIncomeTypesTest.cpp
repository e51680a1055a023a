// The texts of the need inputs: event descriptions, the caption lists, the
// readers of stored ordinals and the bad-data messages.
#include "engine/needs/RetireIncomeTypes.h"
#include "engine/needs/BadDataMsgs.h"

#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "tests/support/QtPrinters.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(IncomeEventText, DescribesEachEventType)
{
    struct Case
    {
        TRetireIncomeChangeEvent Event;
        double Value;
        QString Expected;
    };
    const Case cases[] = {
        {riceAge, 65.0, u"At age 65"_s},
        {riceAge, 62.5, u"At age 62.5"_s},
        {riceAge, 70.256, u"At age 70.26"_s},
        {riceYearsAfterRetire, 2.5, u"2.5 years after retirement"_s},
        {riceYearsAfterRetire, 10, u"10 years after retirement"_s},
        {riceDate, EncodeDate(2035, 3, 15), u"On Mar, 2035"_s},
        {riceDate, EncodeDate(2041, 12, 31), u"On Dec, 2041"_s},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetEventDescription(c.Event, c.Value), c.Expected);
        QString text = u"old"_s;
        GetEventDescription(c.Event, text, c.Value);
        EXPECT_EQ(text, c.Expected);
    }
}

TEST(IncomeEventText, AnUnknownEventTypeRaisesWithItsOrdinal)
{
    // The enumeration's storage holds 3 although no event has that ordinal.
    const auto unknown = static_cast<TRetireIncomeChangeEvent>(3);
    try
    {
        GetEventDescription(unknown, 65);
        FAIL() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"GetEventDescription: value undefined (3)"_s);
    }
}

TEST(StoredOrdinals, NullOrEmptyReadsAsTheFirstValueAndOthersAsStored)
{
    struct Case
    {
        const char* Name;
        QVariant Value;
        int Expected;
    };
    const Case cases[] = {
        {"empty variant", QVariant(), 0},
        {"null variant", QVariant::fromValue(nullptr), 0},
        {"empty text", QVariant(QString()), 0},
        {"not a number", QVariant(u"monthly"_s), 0},
        {"an integer", QVariant(2), 2},
        {"a number as text", QVariant(u"1"_s), 1},
        // Out of range: kept for the place of use to judge.
        {"beyond the enumeration", QVariant(9), 9},
        {"negative", QVariant(-1), -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(static_cast<int>(VarToSpecialExpenseFreq(c.Value)), c.Expected) << c.Name;
        EXPECT_EQ(static_cast<int>(VarToSpecialExpenseStartMethod(c.Value)), c.Expected) << c.Name;
        EXPECT_EQ(static_cast<int>(VarToSpecialExpenseEndMethod(c.Value)), c.Expected) << c.Name;
    }
    EXPECT_EQ(VarToSpecialExpenseFreq(QVariant()), sefLumpSum);
    EXPECT_EQ(VarToSpecialExpenseStartMethod(QVariant(3)), resmRetirement);
    EXPECT_EQ(VarToSpecialExpenseEndMethod(QVariant(7)), seemDate);
}

TEST(NeedCaptions, OneCaptionPerOrdinalWithTheSystemsOwnSpelling)
{
    // The lists indexed by ordinal must not be off by one where the texts
    // repeat or carry the system's spelling.
    EXPECT_STREQ(RetireBudgetCategoryCaptions[rbcHealthCare], "Health Care");
    EXPECT_STREQ(RetireBudgetCategoryCaptions[rbcFamilyCare], "Family Care");
    EXPECT_STREQ(RetireBudgetCategoryCaptions[rbcMisc], "Miscellaneous");
    EXPECT_STREQ(RetireBudgetDescripCaptions[rbdLTCI], "Long Term Care Insurance");
    EXPECT_STREQ(RetireBudgetDescripCaptions[rbdOtherTaxes], "Other Taxes");
    EXPECT_STREQ(RetireBudgetDescripCaptions[rbdOther3], "Other");
    EXPECT_STREQ(RetireBudgetDescripCaptions[rbdHOA], "Homeowners Association");
    EXPECT_STREQ(RetireBudgetDescripCaptions[rbdTheater], "Theater");
    EXPECT_STREQ(RetireBudgetPriorityCaptions[rbpDiscretionary], "Discretionary");
    EXPECT_STREQ(SpecialExpenseStartMethodCaptions[resmFirstDeceased], "First Deceased");
    EXPECT_STREQ(SpecialExpenseEndMethodCaptions[seemSecondRetire], "Both Retired");
    EXPECT_STREQ(SpecialExpenseEndMethodCaptions[seemDate], "Date");
    EXPECT_STREQ(SpecialExpenseFreqCaptions[sefAnnaully], "Annually");
    EXPECT_STREQ(RetireIncomeChangeEventCaptions[riceYearsAfterRetire], "Years After Client Retirement");
    EXPECT_STREQ(RetireIncomeChangeMethodCaptions[ricmDollar], "Dollar");
    EXPECT_STREQ(PaymentMonthCaptions[12], "December");
    EXPECT_STREQ(BiMonthlyMonthCaptions[2], "Fed/Apr/June/Aug/Oct/Dec");
    EXPECT_STREQ(SemiAnnualMonthCaptions[6], "June/Dec");
    EXPECT_STREQ(QuarterlyMonthCaptions[3], "Mar/June/Sep/Dec");
}

TEST(BadDataMessages, AddAppendsInOrderWithTheirIdentifiers)
{
    TBadDataMsgs msgs;
    TBadDataMsg* error = msgs.Add(bdtError, u"Special Expense \"LTCI\": bad"_s);
    TBadDataMsg* warning = msgs.Add(12, bdtWarning, u"check the date"_s);
    const int third = msgs.Add(new TBadDataMsg(-3, bdtError, u"third"_s));

    ASSERT_EQ(msgs.Count(), 3);
    EXPECT_EQ(third, 2);
    EXPECT_EQ(msgs.Items(0), error);
    EXPECT_EQ(error->ID(), 0);
    EXPECT_EQ(error->MsgType(), bdtError);
    EXPECT_EQ(error->Description(), u"Special Expense \"LTCI\": bad"_s);
    EXPECT_EQ(msgs.Items(1), warning);
    EXPECT_EQ(warning->ID(), 12);
    EXPECT_EQ(warning->MsgType(), bdtWarning);
    EXPECT_EQ(msgs.Items(2)->ID(), -3);
}
