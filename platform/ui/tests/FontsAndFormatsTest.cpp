#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MainForm.h"

#include <QApplication>
#include <QFontInfo>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(MapFontFamily, DesignFontsBecomeTheInstalledSansFace)
{
    struct Case { const char* design; const char* mapped; };
    const Case cases[] = {
        {"Tahoma", "DejaVu Sans"},
        {"Segoe UI", "DejaVu Sans"},
        {"Segoe UI Light", "DejaVu Sans"},
        {"segoe ui semilight", "DejaVu Sans"},
        {"MS Sans Serif", "DejaVu Sans"},
        {"DejaVu Serif", "DejaVu Serif"},
        {"Courier New", "Courier New"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapFontFamily(c.design), c.mapped) << c.design;
}

TEST(ProgramFont, LightCutsKeepTheirWeightAndTheFontIsInstalled)
{
    const QFont light = ProgramFont("Segoe UI Light", 11);
    EXPECT_EQ(light.family(), "DejaVu Sans");
    EXPECT_EQ(light.weight(), QFont::Light);
    EXPECT_EQ(light.pointSize(), 11);
    EXPECT_EQ(QFontInfo(ProgramFont("Tahoma", 8)).family(), "DejaVu Sans");
    EXPECT_EQ(ProgramFont("Tahoma", 8).weight(), QFont::Normal);
    // No size keeps the application's.
    EXPECT_EQ(ProgramFont("Tahoma", 0).pointSize(), ApplicationDefaultFontSize());
}

TEST(FormatFloat, Patterns)
{
    struct Case { const char* format; double value; const char* text; };
    const Case cases[] = {
        {"$,0.00;-$,0.00", 1234.5, "$1,234.50"},
        {"$,0.00;-$,0.00", -1234.5, "-$1,234.50"},
        {"$,0.00;-$,0.00", 0, "$0.00"},
        {"$,0.00", -7, "-$7.00"},
        {"#,##0", 1234567.4, "1,234,567"},
        {"0.###", 1.5, "1.5"},
        {"0.00%", 5.25, "5.25%"},
        {"0;(0);'zero'", 0, "zero"},
        {"0;(0)", -3, "(3)"},
        {",0.00", -0.001, "0.00"},
        {"0.00", 2.675001, "2.68"},
        {"", 12.5, "12.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format << " " << c.value;
}

TEST(ParseFormattedNumber, ReadsWhatTheFormatsShow)
{
    double v = 0;
    ASSERT_TRUE(ParseFormattedNumber("$1,234.50", v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    ASSERT_TRUE(ParseFormattedNumber("-$7.00", v));
    EXPECT_DOUBLE_EQ(v, -7);
    ASSERT_TRUE(ParseFormattedNumber("(3)", v));
    EXPECT_DOUBLE_EQ(v, -3);
    ASSERT_TRUE(ParseFormattedNumber(" 5.25% ", v));
    EXPECT_DOUBLE_EQ(v, 5.25);
    EXPECT_FALSE(ParseFormattedNumber("abc", v));
    EXPECT_FALSE(ParseFormattedNumber("$", v));
    EXPECT_FALSE(ParseFormattedNumber("", v));
}

TEST(MainForm, IsForgottenWhenDestroyed)
{
    {
        QWidget main;
        SetMainForm(&main);
        EXPECT_EQ(MainForm(), &main);
        EXPECT_EQ(WidgetPPI(&main), main.logicalDpiX());
    }
    EXPECT_EQ(MainForm(), nullptr);
    EXPECT_EQ(WidgetPPI(nullptr), 96);
}

TEST(TColor, ConvertsBlueGreenRedOrder)
{
    EXPECT_EQ(TColorToQColor(0xC56A31), QColor(0x31, 0x6A, 0xC5));
    EXPECT_EQ(TColorToQColor(255), QColor(Qt::red));
    EXPECT_EQ(QColorToTColor(QColor(0xD9, 0xEA, 0xF7)), 16247513u);
}

}  // namespace
