/*
 * Checks that a table of config fields carries values between plain variables and INI text in both
 * directions. Fields() of TSample builds a table whose entries refer to the members of that same
 * object, so a test sets or inspects members directly and lets Load or Save run through the table
 * against an INI object in memory. Load has to replace a missing, malformed or out-of-range value
 * by the entry's default, whereas Save writes the members without asking for defaults. Further
 * tests look at the range type by itself, at defaults computed by a function, and at the order of
 * the entries.
 */
#include "core/ConfigFields.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/IniFiles.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The table gives shDark as the upper bound, so the stored numbers 3 and -1 are expected to fall
// back to shMedium.
enum TShade { shLight = 0, shMedium = 1, shDark = 2 };

// One member of every kind a table holds, and a table over them.
struct TSample
{
    bool Flag = false;
    int Count = 0;
    int Percent = 0;
    double Rate = 0.0;
    double Share = 0.0;
    QString Name;
    QByteArray Bytes;
    Currency Amount;
    TShade Shade = shLight;
    double Day = 0.0;
    QString Custom;
    int Next = 0;
    int DefaultCalls = 0;

    // Each call builds a new table bound to this object's members, partly through lambdas that
    // capture this, so the sample must outlive the table.
    TConfigFields Fields()
    {
        // The order matters: the default of Next reads Count, so Count has to be loaded first, and
        // the key order test expects Flag at 0, Name at 5, Custom at 10 and Next as the last of
        // 12.
        return {
            {u"Main"_s, u"Flag"_s, Flag, true},
            {u"Main"_s, u"Count"_s, Count, 7},
            {u"Main"_s, u"Percent"_s, Percent, 50, {0, 100}},
            {u"Main"_s, u"Rate"_s, Rate, 2.5},
            {u"Main"_s, u"Share"_s, Share, 10.0, {0.0, 100.0}},
            {u"Names"_s, u"Name"_s, Name, u"nobody"_s},
            {u"Names"_s, u"Bytes"_s, Bytes},
            {u"Main"_s, u"Amount"_s, Amount, Currency(12)},
            {u"Main"_s, u"Shade"_s, Shade, shMedium, shDark},
            TConfigField::Date(u"Main"_s, u"Day"_s, Day, EncodeDate(2000, 1, 1)),
            TConfigField::Custom(
                u"Main"_s, u"Custom"_s,
                [this](const TCustomIniFile& aINIFile) {
                    // Lower case on reading and upper case on writing show that both functions
                    // really ran: "mixed" is stored as MIXED.
                    Custom = aINIFile.ReadString(u"Main"_s, u"Custom"_s, u"?"_s).toLower();
                },
                [this](TCustomIniFile& aINIFile) { aINIFile.WriteString(u"Main"_s, u"Custom"_s, Custom.toUpper()); }),
            // A computed default: the count read before it, plus one.
            {u"Main"_s, u"Next"_s, Next,
             [this] {
                 // Counted so that a test can tell whether the default was asked for: once in a
                 // load without the key, not at all in a save.
                 ++DefaultCalls;
                 return Count + 1;
             }},
        };
    }
};

void SetLines(TMemIniFile& aINIFile, const QStringList& aLines)
{
    aINIFile.SetText(JoinTextLines(aLines));
}

TEST(ConfigFields, MissingKeysTakeTheDefaults)
{
    TSample s;
    TMemIniFile ini;
    s.Fields().Load(ini);
    EXPECT_TRUE(s.Flag);
    EXPECT_EQ(s.Count, 7);
    EXPECT_EQ(s.Rate, 2.5);
    EXPECT_EQ(s.Share, 10.0);
    EXPECT_EQ(s.Name, "nobody");
    EXPECT_TRUE(s.Bytes.isEmpty());
    EXPECT_EQ(s.Amount, Currency(12));
    EXPECT_EQ(s.Shade, shMedium);
    EXPECT_EQ(s.Day, EncodeDate(2000, 1, 1));
    EXPECT_EQ(s.Custom, "?");
    EXPECT_EQ(s.Percent, 50);
    // Count received its default 7 earlier in the same load, so this is 7 + 1 = 8; with Next ahead
    // of Count it would be 0 + 1 = 1.
    EXPECT_EQ(s.Next, 8);
    EXPECT_EQ(s.DefaultCalls, 1);
}

TEST(ConfigFields, SavingWritesEveryFieldInTableOrder)
{
    TSample s;
    s.Flag = true;
    s.Count = 3;
    s.Percent = 40;
    s.Rate = 1.25;
    s.Share = 99.5;
    s.Name = "Ann Lee";
    s.Bytes = QByteArray("\x01\xAB", 2);
    s.Amount = Currency(1234.5678);
    s.Shade = shDark;
    s.Day = EncodeDate(2024, 2, 29);
    s.Custom = "mixed";
    s.Next = 41;
    TMemIniFile ini;
    s.Fields().Save(ini);
    // The text groups keys by section although the table mixes the sections. Each later Write call
    // appends its key at the end of its own section, which puts Day, Custom and Next after Shade
    // as in the table.
    TMemIniFile expected;
    SetLines(expected, {"[Main]", "Flag=1", "Count=3", "Percent=40", "Rate=1.25", "Share=99.5", "Amount=1234.5678",
                        "Shade=2", "", "[Names]", "Name=Ann Lee", ""});
    // The texts of bytes and dates are the INI file's own.
    expected.WriteBinary(u"Names"_s, u"Bytes"_s, s.Bytes);
    expected.WriteDate(u"Main"_s, u"Day"_s, s.Day);
    expected.WriteString(u"Main"_s, u"Custom"_s, u"MIXED"_s);
    expected.WriteInteger(u"Main"_s, u"Next"_s, 41);
    EXPECT_EQ(ini.Text(), expected.Text());
    EXPECT_EQ(s.DefaultCalls, 0) << "a computed default is for loading only";
}

TEST(ConfigFields, EveryKindRoundTrips)
{
    TSample s;
    s.Flag = false;
    s.Count = -12;
    s.Percent = 100;
    s.Rate = -0.125;
    s.Share = 0.0;
    s.Name = "Lee, Ann = agent";
    // The length is given because the first byte is zero: built from the literal alone, the array
    // would end there and be empty.
    s.Bytes = QByteArray("\x00\xFF\x10", 3);
    s.Amount = Currency(-98765.4321);
    s.Shade = shLight;
    s.Day = EncodeDate(1999, 12, 31);
    s.Custom = "text";
    TMemIniFile ini;
    s.Fields().Save(ini);
    // A second INI object filled from the text makes the values pass through their written form
    // and the parser. Each value saved above differs from its field's default, so a key that was
    // not understood would show.
    TMemIniFile reread;
    reread.SetText(ini.Text());

    TSample t;
    t.Fields().Load(reread);
    EXPECT_EQ(t.Flag, s.Flag);
    EXPECT_EQ(t.Count, s.Count);
    EXPECT_EQ(t.Rate, s.Rate);
    EXPECT_EQ(t.Share, s.Share);
    EXPECT_EQ(t.Name, s.Name);
    EXPECT_EQ(t.Bytes, s.Bytes);
    EXPECT_EQ(t.Amount, s.Amount);
    EXPECT_EQ(t.Shade, s.Shade);
    EXPECT_EQ(t.Day, s.Day);
    EXPECT_EQ(t.Custom, "text");
    EXPECT_EQ(t.Percent, 100);
    EXPECT_EQ(t.Next, s.Next);
}

struct TBadValue
{
    const char* Key;
    const char* Text;
};

TEST(ConfigFields, ValuesOutsideTheirRangeOrOfTheWrongTypeTakeTheDefault)
{
    // The limits are 0 to 100 for Percent and Share and 0 to 2 for Shade, so 101, -1, 100.5 and 3
    // lie just outside while the words fail to convert.
    const TBadValue cases[] = {
        {"Count", "many"},  {"Percent", "101"}, {"Percent", "-1"},     {"Rate", "fast"},  {"Share", "100.5"},
        {"Shade", "3"},     {"Shade", "-1"},    {"Shade", "dark"},     {"Amount", "1e15"}, {"Amount", "lots"},
        {"Day", "31.02.x"},
    };
    for (const TBadValue& c : cases)
    {
        TSample s;
        TMemIniFile ini;
        SetLines(ini, {"[Main]", QString::fromLatin1(c.Key) + "=" + c.Text});
        s.Fields().Load(ini);
        // The expected values come from the table itself, loaded from empty text, so this test
        // need not repeat the defaults.
        TSample defaults;
        TMemIniFile empty;
        defaults.Fields().Load(empty);
        EXPECT_EQ(s.Count, defaults.Count) << c.Key << "=" << c.Text;
        EXPECT_EQ(s.Percent, defaults.Percent) << c.Key << "=" << c.Text;
        EXPECT_EQ(s.Rate, defaults.Rate) << c.Key << "=" << c.Text;
        EXPECT_EQ(s.Share, defaults.Share) << c.Key << "=" << c.Text;
        EXPECT_EQ(s.Shade, defaults.Shade) << c.Key << "=" << c.Text;
        EXPECT_EQ(s.Amount, defaults.Amount) << c.Key << "=" << c.Text;
        EXPECT_EQ(s.Day, defaults.Day) << c.Key << "=" << c.Text;
    }
}

TEST(ConfigFields, RangesAreInclusiveAndFiniteNumbersRefuseNaN)
{
    double value = 1.0;
    TConfigFields fields = {{u"S"_s, u"V"_s, value, 4.0, FiniteNumbers()}};
    for (const char* text : {"nan", "NAN", "inf", "-inf"})
    {
        // Reset to a value other than the default 4.0, so a Load that left the variable alone
        // would be noticed.
        value = 1.0;
        TMemIniFile ini;
        SetLines(ini, {"[S]", QString("V=") + text});
        fields.Load(ini);
        const double read = ini.ReadFloat(u"S"_s, u"V"_s, 4.0);
        // Whatever the INI reader makes of it, nothing but a finite number gets through.
        EXPECT_EQ(value, std::isfinite(read) ? read : 4.0) << text;
    }
    EXPECT_TRUE(TConfigRange<int>(0, 2).Contains(0));
    EXPECT_TRUE(TConfigRange<int>(0, 2).Contains(2));
    EXPECT_FALSE(TConfigRange<int>(0, 2).Contains(3));
    // Written as a subtraction because 2147483648 does not fit in an int; a range without limits
    // must accept the smallest int too.
    EXPECT_TRUE(TConfigRange<int>().Contains(-2147483647 - 1));
}

TEST(ConfigFields, ADefaultMayComeFromAnotherKeyOfTheText)
{
    // A key of an earlier version is the default of the one that replaced it.
    bool flag = false;
    // The function supplies the default when New is absent, so "Old=1" alone gives true, while
    // "Old=1" with "New=0" gives false because the present key wins.
    const TConfigFields fields = {
        {u"S"_s, u"New"_s, flag,
         [](const TCustomIniFile& aINIFile) { return aINIFile.ReadBool(u"S"_s, u"Old"_s, false); }},
    };
    struct TCase
    {
        const char* Text;
        bool Expected;
    };
    const TCase cases[] = {{"", false}, {"Old=1", true}, {"Old=1\r\nNew=0", false}, {"New=1", true}};
    for (const TCase& c : cases)
    {
        TMemIniFile ini;
        ini.SetText(QStringLiteral("[S]\r\n") + QString::fromLatin1(c.Text));
        // The variable is not reset between cases, so the false expected after an earlier true
        // also shows that Load overwrites the old value.
        fields.Load(ini);
        EXPECT_EQ(flag, c.Expected) << c.Text;
    }
}

TEST(ConfigFields, ATableNamesItsKeysInOrder)
{
    TSample s;
    const TConfigFields fields = s.Fields();
    // Asserted, not just expected, since the indexing below would run past the end of a shorter
    // table.
    ASSERT_EQ(fields.Count(), 12);
    EXPECT_EQ(fields[0].Key(), "Flag");
    EXPECT_EQ(fields[5].Section(), "Names");
    EXPECT_EQ(fields[10].Key(), "Custom");
    QStringList keys;
    for (const TConfigField& f : fields)
        keys << f.Key();
    EXPECT_EQ(keys.size(), 12);
    EXPECT_EQ(keys.last(), "Next");
}

}  // namespace
