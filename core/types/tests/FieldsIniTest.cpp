// Field tables read from and written to one INI section through the rows'
// keys: the readers and writers of each kind, the defaults of missing keys
// and the keys no row has.
#include "core/types/FieldsIni.h"
#include "core/types/IniFiles.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

enum TShade
{
    shLight = 2,
    shDark = 5
};

const TEnumNames<TShade>& ShadeNames()
{
    static const TEnumNames<TShade> names{{shLight, u"shLight"_s, u"Light"_s}, {shDark, u"shDark"_s, u"Dark"_s}};
    return names;
}

struct TSample
{
    int Count = -1;
    double Rate = -1;
    Currency Limit = Currency(-1);
    bool Active = false;
    QString Name = u"unset"_s;
    TShade Shade = shDark;
    TDateTime Start = 0;
    double Computed = 0;   // kept in no text

    static const TFields<TSample>& Fields()
    {
        using F = TFieldRow<TSample>;
        static const TFields<TSample> fields{
            F{u"Count"_s, &TSample::Count}.Key(u"Cnt"_s, 3),
            F{u"Rate"_s, &TSample::Rate}.Key(u"Rate"_s, 1.5),
            F{u"Limit"_s, &TSample::Limit}.Key(u"MaxDollar"_s, Currency(250)),
            F{u"Active"_s, &TSample::Active}.Key(u"On"_s, true),
            F{u"Name"_s, &TSample::Name}.Key(u"Title"_s, u"none"_s),
            F{u"Shade"_s, &TSample::Shade, &TSample::Shade, ShadeNames()}.Key(u"Shade"_s, shLight),
            F{u"Start"_s, TFieldKind::Date, &TSample::Start, &TSample::Start}.Key(u"Start"_s, 0),
            F{u"Computed"_s, &TSample::Computed},
        };
        return fields;
    }
};

}   // namespace

TEST(FieldsIniTest, MissingKeysReadAsTheRowsDefaults)
{
    TMemIniFile ini;
    ini.SetText(u"[Other]\r\nCnt=9\r\n"_s);
    TSample s;
    ReadIni(ini, u"Plan"_s, s, TSample::Fields());
    EXPECT_EQ(s.Count, 3);
    EXPECT_DOUBLE_EQ(s.Rate, 1.5);
    EXPECT_EQ(s.Limit, Currency(250));
    EXPECT_TRUE(s.Active);
    EXPECT_EQ(s.Name, u"none"_s);
    EXPECT_EQ(s.Shade, shLight);
    EXPECT_EQ(s.Start, 0);
    EXPECT_EQ(s.Computed, 0);
}

TEST(FieldsIniTest, EachKindIsWrittenByTheIniFilesOwnWriterInTableOrder)
{
    TSample s;
    s.Count = 7;
    s.Rate = 2.25;
    s.Limit = Currency(1234.5);
    s.Active = false;
    s.Name = u"Plan A"_s;
    s.Shade = shDark;
    s.Start = EncodeDate(2030, 1, 31);
    s.Computed = 99;
    TMemIniFile ini;
    WriteIni(ini, u"Plan"_s, s, TSample::Fields());
    TMemIniFile expected;
    expected.WriteInteger(u"Plan"_s, u"Cnt"_s, 7);
    expected.WriteFloat(u"Plan"_s, u"Rate"_s, 2.25);
    expected.WriteString(u"Plan"_s, u"MaxDollar"_s, Currency(1234.5).ToString());
    expected.WriteBool(u"Plan"_s, u"On"_s, false);
    expected.WriteString(u"Plan"_s, u"Title"_s, u"Plan A"_s);
    expected.WriteInteger(u"Plan"_s, u"Shade"_s, 5);
    expected.WriteDate(u"Plan"_s, u"Start"_s, EncodeDate(2030, 1, 31));
    EXPECT_EQ(ini.Text(), expected.Text());

    TSample back;
    ReadIni(ini, u"Plan"_s, back, TSample::Fields());
    for (const TFieldDef& field : TSample::Fields())
    {
        if (field.HasKey())
            EXPECT_EQ(field.Get(&back), field.Get(&s)) << field.Name().toStdString();
    }
    EXPECT_EQ(back.Computed, 0);
}

TEST(FieldsIniTest, UnreadableTextTakesTheDefaultAndAnUnlistedOrdinalTheFirstValue)
{
    TMemIniFile ini;
    ini.SetText(u"[Plan]\r\nCnt=many\r\nRate=fast\r\nMaxDollar=10.123456\r\nShade=4\r\n"_s);
    TSample s;
    ReadIni(ini, u"Plan"_s, s, TSample::Fields());
    EXPECT_EQ(s.Count, 3);
    EXPECT_DOUBLE_EQ(s.Rate, 1.5);
    EXPECT_EQ(s.Limit, Currency(10.1235));
    EXPECT_EQ(s.Shade, shLight);
}

// A number outside its key's range, and money that is no finite amount,
// read as the default; given an object of defaults, its values are the
// defaults.
TEST(FieldsIniTest, OutOfRangeNumbersAndDefaultsFromAnObject)
{
    using F = TFieldRow<TSample>;
    static const TFields<TSample> ranged{
        F{u"Count"_s, &TSample::Count}.Key(u"Cnt"_s, 3).KeyRange(1, 99),
        F{u"Rate"_s, &TSample::Rate}.Key(u"Rate"_s, 1.5).KeyRange(0, 12),
        F{u"Limit"_s, &TSample::Limit}.Key(u"MaxDollar"_s, Currency(250)),
    };
    struct TCase
    {
        const char16_t* Text;
        int Count;
        double Rate;
        Currency Limit;
    };
    const TCase cases[] = {
        {u"Cnt=99\r\nRate=0\r\nMaxDollar=12.5", 99, 0, Currency(12.5)},
        {u"Cnt=0\r\nRate=12.01\r\nMaxDollar=INF", 3, 1.5, Currency(250)},
        {u"Cnt=100\r\nRate=nan\r\nMaxDollar=1E15", 3, 1.5, Currency(250)},
    };
    for (const TCase& c : cases)
    {
        TMemIniFile ini;
        ini.SetText(u"[Plan]\r\n"_s + QString::fromUtf16(c.Text));
        TSample s;
        ReadIni(ini, u"Plan"_s, s, ranged);
        SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
        EXPECT_EQ(s.Count, c.Count);
        EXPECT_DOUBLE_EQ(s.Rate, c.Rate);
        EXPECT_EQ(s.Limit, c.Limit);
    }

    TMemIniFile ini;
    ini.SetText(u"[Plan]\r\nCnt=500\r\n"_s);
    TSample defaults;
    defaults.Count = 42;
    defaults.Rate = 7;
    defaults.Limit = Currency(10);
    TSample s;
    ReadIni(ini, u"Plan"_s, &s, ranged, &defaults);
    EXPECT_EQ(s.Count, 42);
    EXPECT_DOUBLE_EQ(s.Rate, 7);
    EXPECT_EQ(s.Limit, Currency(10));
}
