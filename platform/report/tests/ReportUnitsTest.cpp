// Report units: conversions through thousandths of a millimetre, the
// truncating screen-pixel conversion the template functions use, unit names,
// and the word wrap every memo and template function measures with.
#include "platform/report/ReportUnits.h"

#include <gtest/gtest.h>

namespace {

struct TConversionCase
{
    double Value;
    TppUnitType From;
    TppUnitType To;
    int PrinterDpi;
    double Expected;
};

TEST(ReportUnits, ConvertsBetweenEveryUnit)
{
    const TConversionCase cases[] = {
        {1, utInches, utMMThousandths, 600, 25400},
        {1, utInches, utPoints, 600, 72},
        {1, utInches, utScreenPixels, 600, 96},
        {1, utInches, utPrinterPixels, 600, 600},
        {1, utInches, utPrinterPixels, 300, 300},
        {25.4, utMillimeters, utInches, 600, 1},
        {612, utPoints, utInches, 600, 8.5},
        {96, utScreenPixels, utPoints, 600, 72},
        {1200, utPrinterPixels, utInches, 600, 2},
        {1200, utPrinterPixels, utInches, 0, 2},   // no resolution: the default
        {2540, utMMThousandths, utScreenPixels, 600, 9.6},
    };
    for (const TConversionCase& c : cases)
    {
        EXPECT_NEAR(ppConvertUnits(c.Value, c.From, c.To, c.PrinterDpi), c.Expected, 1e-9)
            << c.Value << " from " << ppUnitTypeName(c.From).toStdString() << " to "
            << ppUnitTypeName(c.To).toStdString();
        // And back.
        EXPECT_NEAR(ppConvertUnits(c.Expected, c.To, c.From, c.PrinterDpi), c.Value, 1e-9);
    }
}

TEST(ReportUnits, MMToScreenPixelsTruncates)
{
    // 1 mm = 3.7795... screen pixels.
    EXPECT_EQ(ppMMToScreenPixels(1000), 3);
    EXPECT_EQ(ppMMToScreenPixels(25400), 96);
    EXPECT_EQ(ppMMToScreenPixels(264), 0);      // 0.998 pixel
    EXPECT_EQ(ppMMToScreenPixels(-1000), -3);   // toward zero
}

TEST(ReportUnits, UnitNamesRoundTripAndRejectOthers)
{
    for (TppUnitType u : {utInches, utMillimeters, utScreenPixels, utPrinterPixels, utMMThousandths, utPoints})
    {
        TppUnitType back = utPoints == u ? utInches : utPoints;
        ASSERT_TRUE(ppUnitTypeFromName(ppUnitTypeName(u).toUpper(), back));
        EXPECT_EQ(back, u);
    }
    TppUnitType unchanged = utMillimeters;
    EXPECT_FALSE(ppUnitTypeFromName("Furlongs", unchanged));
    EXPECT_EQ(unchanged, utMillimeters);
}

TEST(ReportUnits, PrinterWidthsFollowTheResolution)
{
    const QFont font = ppFont("Arial", 10);
    const double at600 = ppTextWidth(font, "Retirement income", 600);
    const double at300 = ppTextWidth(font, "Retirement income", 300);
    EXPECT_GT(at600, 0);
    // Hinting may move a width by a few pixels, not by a factor.
    EXPECT_NEAR(at600 / at300, 2.0, 0.1);
    EXPECT_GT(ppTextHeight(font, "W", 600), ppTextHeight(font, "W", 96));
    // Screen width is the 96-dpi width, rounded.
    EXPECT_EQ(ppGetSpTextWidth(font, "Total"), qRound(ppTextWidth(font, "Total", 96)));
}

TEST(ReportUnits, WrapKeepsEveryLineWithinTheWidth)
{
    const QFont font = ppFont("Arial", 10);
    const QString text = "Social Security benefits are paid monthly and adjusted each year for the cost of living.";
    const double width = ppTextWidth(font, "Social Security benefits", 600);
    const QStringList lines = ppWrapText(font, text, width, 600);
    ASSERT_GT(lines.size(), 2);
    for (const QString& line : lines)
    {
        EXPECT_LE(ppLineWidth(font, line, 600), width + 0.01) << line.toStdString();
        EXPECT_FALSE(line.startsWith(' ')) << "blanks at a wrap are dropped";
    }
    EXPECT_EQ(lines.join(' ').simplified(), text);
}

TEST(ReportUnits, WrapBreaksParagraphsAndLongWords)
{
    const QFont font = ppFont("Arial", 10);
    const double width = ppTextWidth(font, "MMMMM", 600);
    // A word wider than a line is broken between characters.
    const QStringList broken = ppWrapText(font, "MMMMMMMMMMMM", width, 600);
    ASSERT_GE(broken.size(), 3);
    EXPECT_EQ(broken.join(""), "MMMMMMMMMMMM");
    for (const QString& piece : broken)
        EXPECT_LE(ppLineWidth(font, piece, 600), width + 0.01);

    // Line breaks of any kind end paragraphs; an empty paragraph is an empty
    // line; a final line break adds no line; no text, no lines.
    EXPECT_EQ(ppWrapText(font, "One\r\n\nTwo\rThree\n", 10000, 600), QStringList({"One", "", "Two", "Three"}));
    EXPECT_TRUE(ppWrapText(font, "", 100, 600).isEmpty());
    // Without word wrap a paragraph stays one line, however long.
    EXPECT_EQ(ppWrapText(font, "A long line of text", 10, 600, false), QStringList({"A long line of text"}));
}

// With a line limit, the lines made are the first lines of the whole wrap:
// words, words wider than a line, paragraphs, tabs, a paragraph of
// thousands of characters that fits on one line, and limits that end
// inside a paragraph, a long word or between paragraphs.
TEST(ReportUnits, WrapUpToALineLimitMakesTheFirstLinesOfTheWholeWrap)
{
    const QFont font = ppFont("Arial", 10);
    const double width = ppTextWidth(font, "Social Security benefits", 600);
    QString longWords;
    for (int i = 0; i < 300; ++i)
        longWords += QStringLiteral("word%1 ").arg(i);
    struct Case
    {
        QString text;
        double width;
        QList<double> tabStops;
    };
    const Case cases[] = {
        {"Social Security benefits are paid monthly and adjusted each year for the cost of living.", width, {}},
        {"Two   blanks  stay\n\nMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM then more\r\nthird paragraph here", width, {}},
        {"Name\tAge\tIncome\tName\tAge\tIncome", width, {40, 80}},
        {longWords, width, {}},
        {QStringLiteral("iiii ").repeated(900), 1e9, {}},
        {longWords + "\n" + QString(600, QLatin1Char('M')), width, {}},
    };
    for (const Case& c : cases)
    {
        const QStringList whole = ppWrapText(font, c.text, c.width, 600, true, c.tabStops);
        ASSERT_FALSE(whole.isEmpty());
        for (qsizetype limit :
             {qsizetype(1), qsizetype(2), qsizetype(3), whole.size() - 1, whole.size(), whole.size() + 5})
        {
            if (limit < 1)
                continue;
            EXPECT_EQ(ppWrapText(font, c.text, c.width, 600, true, c.tabStops, limit), whole.mid(0, limit))
                << c.text.left(40).toStdString() << " limit " << limit;
        }
    }
    EXPECT_TRUE(ppWrapText(font, "some text", width, 600, true, {}, 0).isEmpty());
}

TEST(ReportUnits, TabsAdvanceToTheGivenStops)
{
    const QFont font = ppFont("Arial", 10);
    const double stop = ppTextWidth(font, "Name", 600) + 500;
    EXPECT_NEAR(ppLineWidth(font, "Name\tX", 600, {stop}), stop + ppTextWidth(font, "X", 600), 0.5);
    // Past the last stop: multiples of eight average characters.
    EXPECT_GT(ppLineWidth(font, "\t", 600, {}), 0);
}

}   // namespace
