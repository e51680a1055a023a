// The value conversions hosts and the engine apply, as one table each.
#include "platform/script/ScriptValue.h"

#include <gtest/gtest.h>

using namespace script;

TEST(ScriptConversion, TolerantIntegerTable)
{
    struct Case
    {
        Value in;
        std::int64_t out;
    };
    const Case cases[] = {
        {Value(7), 7},
        {Value(2.5), 2},   // halves to the even neighbour
        {Value(3.5), 4},
        {Value(-2.5), -2},
        {Value(Currency(2.5)), 2},
        {Value::Date(45000.5), 45000},
        {Value("7,6"), 8},   // first comma read as a point
        {Value("1,5,9"), 2},
        {Value("  12.4"), 12},
        {Value("-3"), -3},
        {Value("12abc"), 12},   // the leading number counts
        {Value("abc"), 0},      // no leading digit
        {Value(""), 0},
        {Value(true), 1},
        {Value(false), 0},
        {Value(), 0},
        {Value::Null(), 0},
        {Value::Nil(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.in.ToInt(), c.out) << c.in.ToString().toStdString() << " (" << Value::KindName(c.in.Kind()) << ")";
}

TEST(ScriptConversion, StandardConversionsTable)
{
    EXPECT_EQ(Value(true).ToDouble(), -1.0);
    EXPECT_EQ(Value(false).ToDouble(), 0.0);
    EXPECT_EQ(Value("2.25").ToDouble(), 2.25);
    EXPECT_EQ(Value().ToDouble(), 0.0);
    EXPECT_EQ(Value().ToString(), "");
    EXPECT_EQ(Value::Null().ToString(), "");
    EXPECT_FALSE(Value().ToBool());
    EXPECT_EQ(Value(1.23456789).ToCurrency(), Currency::FromRaw(12346));   // four decimals
    EXPECT_EQ(Value(3).ToCurrency(), Currency(3));
    EXPECT_EQ(Value(true).ToString(), "True");
    EXPECT_EQ(Value(0.1).ToString(), "0.1");
    EXPECT_EQ(Value(Currency(12.5)).ToString(), "12.5");
    EXPECT_TRUE(Value("true").ToBool());
    EXPECT_FALSE(Value("False").ToBool());
    EXPECT_TRUE(Value("2").ToBool());
}

TEST(ScriptConversion, FailuresOfTheStandardConversions)
{
    EXPECT_THROW(Value::Null().ToDouble(), EConvertError);
    EXPECT_THROW(Value::Null().ToCurrency(), EConvertError);
    EXPECT_THROW(Value::Null().ToBool(), EConvertError);
    EXPECT_THROW(Value("abc").ToDouble(), EConvertError);
    EXPECT_THROW(Value("maybe").ToBool(), EConvertError);
    EXPECT_THROW(Value::NewArray(2).ToString(), EConvertError);
}

TEST(ScriptConversion, SetsAsMasksInTheirOwnSize)
{
    EXPECT_EQ(StoreSetMask(5, 1), 5);
    EXPECT_EQ(StoreSetMask(0x1FF, 1), 0xFF);
    EXPECT_EQ(StoreSetMask(0x12345, 2), 0x2345);
    EXPECT_EQ(StoreSetMask(-1, 4), 0xFFFFFFFFLL);
}

TEST(ScriptConversion, ComparisonsAcrossKinds)
{
    EXPECT_TRUE(ValuesEqual(Value(2), Value(2.0)));
    EXPECT_TRUE(ValuesEqual(Value::Nil(), Value(0)));
    EXPECT_TRUE(ValuesEqual(Value("10"), Value(10)));
    EXPECT_LT(CompareValues(Value("abc"), Value("abd")), 0);
    EXPECT_TRUE(ValuesEqual(Value(Currency(1.5)), Value(1.5)));
    EXPECT_FALSE(ValuesEqual(Value::Null(), Value()));
}
