/*
 * Checks the message codec from two sides: messages built through the types are encoded and read
 * back, and bytes put together by hand are compared with the encoder's output or given to the
 * decoder. The hand-written helpers do not use the encoder, so a mistake that encoder and decoder
 * share would still show. EveryType feeds the round trip as well as the tests that shorten or
 * change a valid message.
 */
#include "platform/remoting/RemoteMessage.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cmath>
#include <limits>
#include <random>

namespace {

TRemoteRecord Rate(int aAge, double aRate)
{
    TRemoteRecord R;
    R.Add("Age", TRemoteValue::Int32(aAge));
    R.Add("Rate", TRemoteValue::Double(aRate));
    return R;
}

// A message with a field of every type, records nested in an array.
TRemoteMessage EveryType()
{
    TRemoteMessage M;
    M.Kind = TRemoteMessageKind::Answer;
    M.Service = "RatesSvc";
    M.Method = "GetRates";
    M.Fields.Add("Count", TRemoteValue::Int32(-7));
    M.Fields.Add("Big", TRemoteValue::Int64(std::numeric_limits<std::int64_t>::min()));
    M.Fields.Add("Factor", TRemoteValue::Double(-0.125));
    M.Fields.Add("Done", TRemoteValue::Bool(true));
    M.Fields.Add("Text", TRemoteValue::String(QString::fromUtf8("Zoë – 72(t) ✓")));
    M.Fields.Add("When", TRemoteValue::DateTime(45301.5240046296));
    // The size is given because the data starts with a zero byte, at which a plain C string would
    // end.
    M.Fields.Add("Bytes", TRemoteValue::Binary(QByteArray("\x00\x01\xff\r\n", 5)));
    M.Fields.Add("Rates", TRemoteValue::Array({Rate(59, 0.0425), Rate(60, 0.05)}));
    TRemoteRecord Inner;
    // An empty binary and an empty array have a count of 0 and nothing after it, which must still
    // read back as values.
    Inner.Add("Empty", TRemoteValue::Binary(QByteArray()));
    Inner.Add("None", TRemoteValue::Array({}));
    M.Fields.Add("Inner", TRemoteValue::Record(Inner));
    return M;
}

QByteArray BigEndian32(std::uint32_t aValue)
{
    QByteArray B(4, '\0');
    qToBigEndian(aValue, B.data());
    return B;
}

QByteArray Str(const QByteArray& aUtf8)
{
    // The prefix counts UTF-8 bytes, not characters.
    return BigEndian32(std::uint32_t(aUtf8.size())) + aUtf8;
}

// A request header of service "S", method "M", followed by aFields (the record's bytes).
QByteArray Message(const QByteArray& aRecord, char aKind = 1, char aVersion = 1)
{
    return QByteArray("PXRM") + aVersion + aKind + Str("S") + Str("M") + aRecord;
}

// A record of one field "F" whose value is aValue (type byte included).
QByteArray OneField(const QByteArray& aValue)
{
    return BigEndian32(1) + Str("F") + aValue;
}

}   // namespace

TEST(RemoteMessageTest, EveryTypeReadsBackAsWritten)
{
    const TRemoteMessage M = EveryType();
    const TRemoteMessage Back = DecodeRemoteMessage(EncodeRemoteMessage(M));
    EXPECT_EQ(Back.Kind, TRemoteMessageKind::Answer);
    EXPECT_EQ(Back.Service, "RatesSvc");
    EXPECT_EQ(Back.Method, "GetRates");
    EXPECT_TRUE(Back.Fields == M.Fields);
    // The comparison above sets one decoded record against its source; these checks go through the
    // readers and compare with literal values.
    EXPECT_EQ(Back.Fields.Field("Text").AsString(), QString::fromUtf8("Zoë – 72(t) ✓"));
    EXPECT_EQ(Back.Fields.Field("Big").AsInt64(), std::numeric_limits<std::int64_t>::min());
    ASSERT_EQ(Back.Fields.Field("Rates").AsArray().size(), 2u);
    EXPECT_DOUBLE_EQ(Back.Fields.Field("Rates").AsArray()[1].Field("Rate").AsDouble(), 0.05);
    EXPECT_EQ(Back.Fields.Field("Inner").AsRecord().Field("Empty").AsBinary(), QByteArray());
}

TEST(RemoteMessageTest, LayoutIsBigEndianAndLengthPrefixed)
{
    TRemoteMessage M;
    M.Service = "S";
    M.Method = "M";
    M.Fields.Add("F", TRemoteValue::Int32(0x01020304));
    // Four different bytes make any other byte order visible; the 01 in front of them is the type.
    // The message keeps its default kind, Request, which matches the helper's kind 1.
    EXPECT_EQ(EncodeRemoteMessage(M), Message(OneField(QByteArray("\x01\x01\x02\x03\x04", 5))));
}

TEST(RemoteMessageTest, ReadingAFieldAsAnotherTypeIsAnError)
{
    const TRemoteMessage M = EveryType();
    EXPECT_THROW(M.Fields.Field("Text").AsInt32(), ERemotingError);
    EXPECT_THROW(M.Fields.Field("Count").AsBool(), ERemotingError);
    EXPECT_THROW(M.Fields.Field("Rates").AsRecord(), ERemotingError);
    EXPECT_THROW(M.Fields.Field("Missing"), ERemotingError);
    EXPECT_EQ(M.Fields.Field("Count").AsInt64(), -7);   // an int32 widens
}

TEST(RemoteMessageTest, BrokenMessagesAreErrors)
{
    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
    };
    // Announces 4294967295 bytes or items with nothing behind it, so the decoder must check the
    // count against what is left before it reserves memory or reads.
    const QByteArray Huge = BigEndian32(0xFFFFFFFFu);
    QByteArray Deep = BigEndian32(0);
    for (int I = 0; I <= MaxRemoteNesting; ++I)
        Deep = BigEndian32(1) + Str("R") + '\x09' + Deep;
    // Each message is wrong in one place. Kinds 0 and 4 and types 0 and 10 lie just outside their
    // ranges, and in "\xc3\x28" the first byte opens a two-byte character that the second does not
    // continue.
    const std::vector<TCase> Cases = {
        {"empty", QByteArray()},
        {"wrong magic", QByteArray("PXRX\x01\x01", 6) + Str("S") + Str("M") + BigEndian32(0)},
        {"unknown version", Message(BigEndian32(0), 1, 2)},
        {"unknown kind", Message(BigEndian32(0), 4)},
        {"kind 0", Message(BigEndian32(0), 0)},
        {"no record", Message(QByteArray())},
        {"unknown type", Message(OneField(QByteArray("\x0a", 1)))},
        {"type 0", Message(OneField(QByteArray("\x00", 1)))},
        {"Boolean 2", Message(OneField(QByteArray("\x04\x02", 2)))},
        {"int32 cut short", Message(OneField(QByteArray("\x01\x00\x00", 3)))},
        {"string past the end", Message(OneField('\x05' + BigEndian32(10) + "abc"))},
        {"string length 4 GB", Message(OneField('\x05' + Huge))},
        {"binary length 4 GB", Message(OneField('\x07' + Huge))},
        {"field count 4 GB", Message(Huge)},
        {"array count 4 GB", Message(OneField('\x08' + Huge))},
        {"invalid UTF-8", Message(OneField('\x05' + Str("\xc3\x28")))},
        {"invalid UTF-8 in a name", Message(BigEndian32(1) + Str("\xff") + QByteArray("\x04\x01", 2))},
        {"trailing byte", Message(BigEndian32(0)) + 'x'},
        {"nesting too deep", Message(Deep)},
    };
    for (const TCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        EXPECT_THROW(DecodeRemoteMessage(C.Bytes), ERemotingError);
    }
}

TEST(RemoteMessageTest, NestingUpToTheLimitIsRead)
{
    QByteArray Deep = BigEndian32(0);
    // One round fewer than in the test of broken messages: eight levels, exactly the limit.
    for (int I = 0; I < MaxRemoteNesting; ++I)
        Deep = BigEndian32(1) + Str("R") + '\x09' + Deep;
    EXPECT_NO_THROW(DecodeRemoteMessage(Message(Deep)));
}

TEST(RemoteMessageTest, EveryShortenedMessageIsAnError)
{
    const QByteArray Full = EncodeRemoteMessage(EveryType());
    // Stops before the full size, as the whole message is valid. Every count stands before its
    // data, so any cut leaves something announced but missing.
    for (qsizetype N = 0; N < Full.size(); ++N)
    {
        SCOPED_TRACE(N);
        EXPECT_THROW(DecodeRemoteMessage(Full.left(N)), ERemotingError);
    }
}

TEST(RemoteMessageTest, ChangedBytesNeverCrash)
{
    // Any byte changed anywhere either still reads or is an ERemotingError.
    const QByteArray Full = EncodeRemoteMessage(EveryType());
    // The fixed seed gives the same changes on every run, so a failure can be repeated.
    std::mt19937 Random(16);
    int Errors = 0;
    for (int Round = 0; Round < 3000; ++Round)
    {
        QByteArray Bytes = Full;
        const int Changes = 1 + int(Random() % 4);
        for (int C = 0; C < Changes; ++C)
            Bytes[qsizetype(Random() % Bytes.size())] = char(Random() & 0xFF);
        // Only ERemotingError is accepted; any other exception leaves the test and fails it.
        try
        {
            DecodeRemoteMessage(Bytes);
        }
        catch (const ERemotingError&)
        {
            ++Errors;
        }
    }
    // Makes sure that the changes did reach the decoder's checks and were not all harmless.
    EXPECT_GT(Errors, 0);
}

TEST(RemoteMessageTest, SizeCapHoldsBothWays)
{
    TRemoteMessage M;
    M.Service = "S";
    M.Method = "M";
    M.Fields.Add("Data", TRemoteValue::Binary(QByteArray(1000, 'x')));
    const QByteArray Bytes = EncodeRemoteMessage(M);
    // The data alone fills the cap of 1000. Header, field name, type and lengths add 33 bytes, so
    // the message has 1033 and must be refused.
    EXPECT_THROW(EncodeRemoteMessage(M, 1000), ERemotingError);
    // One byte under the real size is refused, and the exact size on the next line is accepted:
    // the cap itself is still allowed.
    EXPECT_THROW(DecodeRemoteMessage(Bytes, Bytes.size() - 1), ERemotingError);
    EXPECT_NO_THROW(DecodeRemoteMessage(Bytes, Bytes.size()));
}

TEST(RemoteMessageTest, SpecialDoublesSurvive)
{
    TRemoteMessage M;
    M.Fields.Add("NaN", TRemoteValue::Double(std::numeric_limits<double>::quiet_NaN()));
    M.Fields.Add("Inf", TRemoteValue::Double(-std::numeric_limits<double>::infinity()));
    const TRemoteMessage Back = DecodeRemoteMessage(EncodeRemoteMessage(M));
    // NaN is not equal even to itself, so comparing the values or the records would fail here
    // although the bits survived.
    EXPECT_TRUE(std::isnan(Back.Fields.Field("NaN").AsDouble()));
    EXPECT_EQ(Back.Fields.Field("Inf").AsDouble(), -std::numeric_limits<double>::infinity());
}
