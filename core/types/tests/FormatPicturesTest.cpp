#include "core/types/FormatPictures.h"

#include <gtest/gtest.h>

TEST(FormatPicturesTest, FormatFloatPictures)
{
    struct Case
    {
        const char* picture;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0", 1234567890, "1,234,567,890"},
        {"000,000,000", 12, "000,000,012"},
        {"0", 2.5, "3"},   // halves away from zero
        {"0", -2.5, "-3"},
        {"0.00", 2.675, "2.68"},   // rounds as typed, though stored a hair below
        {"0.###", 2.5, "2.5"},
        {"#.##", 0.5, ".5"},
        {"#.##", 0, ""},
        {"$,0.00;-$,0.00", -1234.5, "-$1,234.50"},
        {"$,0.00", -7, "-$7.00"},
        {",0.00", -0.001, "0.00"},   // a value that rounds to zero shows no sign
        {"0;(0)", -3, "(3)"},
        {"0;(0);'zero'", 0, "zero"},
        {"0' a;b'", 4, "4 a;b"},   // ';' inside quotes is text, not a section
        {"'#'0", 7, "#7"},         // a quoted placeholder is text
        {"", 12.5, "12.5"},
        {"0.0000000000000000000", 1234.5, "1234.5000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.picture), c.value), QString::fromUtf8(c.text))
            << c.picture << " " << c.value;
}

TEST(FormatPicturesTest, FormatDateTimePictures)
{
    // Wednesday, 5 March 2025, 14:07:09.
    const TDateTime when = EncodeDate(2025, 3, 5) + EncodeTime(14, 7, 9, 0);
    struct Case
    {
        const char* picture;
        const char* text;
    };
    const Case cases[] = {
        {"yyyy-mm-dd", "2025-03-05"},
        {"m/d/yy", "3/5/25"},
        {"mmmm d, yyyy", "March 5, 2025"},
        {"ddd dddd mmm", "Wed Wednesday Mar"},
        {"hh:nn:ss", "14:07:09"},
        {"hh:mm", "14:07"},     // "mm" right after an hour is minutes
        {"hh mmm", "14 Mar"},   // but a month name stays a month
        {"h:nn am/pm", "2:07 PM"},
        {"'Printed' yyyy", "Printed 2025"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.picture), when), QString::fromUtf8(c.text)) << c.picture;
}

TEST(FormatPicturesTest, FormatSpecifiers)
{
    struct Case
    {
        const char* format;   // the text after '%'
        bool ok;
        int index, width, precision;
        bool left;
        char type;
    };
    const Case cases[] = {
        {"d", true, -1, -1, -1, false, 'd'},   {"5.2f", true, -1, 5, 2, false, 'f'},
        {"1:-8s", true, 1, 8, -1, true, 's'},  {":s", true, 0, -1, -1, false, 's'},
        {".m", true, -1, -1, 0, false, 'm'},   {"1001d", false, 0, 0, 0, false, 0},   // numbers above 1000 are refused
        {"9:1001d", false, 0, 0, 0, false, 0}, {"5.", false, 0, 0, 0, false, 0},      // the text ends before the type
    };
    for (const Case& c : cases)
    {
        const QString format = QStringLiteral("%") + QString::fromUtf8(c.format);
        qsizetype pos = 1;
        TFormatSpecifier specifier;
        ASSERT_EQ(ReadFormatSpecifier(format, pos, specifier), c.ok) << c.format;
        if (!c.ok)
            continue;
        EXPECT_EQ(specifier.Index, c.index) << c.format;
        EXPECT_EQ(specifier.Width, c.width) << c.format;
        EXPECT_EQ(specifier.Precision, c.precision) << c.format;
        EXPECT_EQ(specifier.LeftAlign, c.left) << c.format;
        EXPECT_EQ(specifier.Type, QLatin1Char(c.type)) << c.format;
        EXPECT_EQ(pos, format.size() - 1) << c.format;
    }
    TFormatSpecifier specifier;
    specifier.Width = 4;
    EXPECT_EQ(AlignFormatPiece(QStringLiteral("ab"), specifier), QStringLiteral("  ab"));
    specifier.LeftAlign = true;
    EXPECT_EQ(AlignFormatPiece(QStringLiteral("ab"), specifier), QStringLiteral("ab  "));
    EXPECT_EQ(AlignFormatPiece(QStringLiteral("abcdef"), specifier), QStringLiteral("abcdef"));
}
