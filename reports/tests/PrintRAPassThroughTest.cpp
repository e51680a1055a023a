// The computing parts of the template functions: shortened texts and their
// records, column layouts, the sharing of a row among rich texts, text laid
// into circles, the small number and text functions and the chart drawer.
#include "reports/PrintRAPassThrough.h"

#include "core/types/Exception.h"
#include "database/PELXPrintClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// For the registered functions' tests (their unit sees the report objects,
// which cannot share a unit with the report model).
QVariant ReportVariableValueForTest(const QString& aName)
{
    const TPELXReportVariable* variable = GetReportVariables().FindByName(aName);
    return variable ? variable->Value() : QVariant();
}

namespace {

// A monospaced font: every character is 0.1 of the report's unit wide.
double TenthPerCharacter(const QString& aText)
{
    return static_cast<double>(aText.size()) / 10;
}

// ---------------------------------------------------------------- records

TEST(TruncatedNames, PairsAreKeptOnceAndFoundWithoutRegardToCase)
{
    TTruncatedNames names;
    TTruncatedName* first = names.Add("Roth IRA Account", "Roth I...");
    EXPECT_EQ(names.Add("ROTH IRA ACCOUNT", "roth i..."), first);
    names.Add("Roth IRA Account", "Roth2...");
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names.IndexOfNames("roth ira account", "ROTH2..."), 1);
    EXPECT_EQ(names.IndexOfNames("Roth IRA Account", "Other..."), -1);
    EXPECT_EQ(names.FindByOriginalName("roth ira account"), first);
    EXPECT_EQ(names.FindByOriginalName("Traditional"), nullptr);
    EXPECT_TRUE(names.AltTextExists("ROTH2..."));
    EXPECT_FALSE(names.AltTextExists("Roth IRA Account"));
    names.Delete(first);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names[0]->NewName(), "Roth2...");
}

TEST(TruncatedNames, LegendTextsListEveryPairUnderItsName)
{
    TNamedTruncatedNamesList list;
    TNamedTruncatedNames* grid = list.Add("RetireGrid");
    EXPECT_EQ(list.Add("retiregrid"), grid);
    grid->TruncatedNames().Add("Required Minimum", "Requi...");
    grid->TruncatedNames().Add("Social Security", "Socia...");
    list.Add("DBOptionGridRecords")->TruncatedNames().Add("Lump Sum", "Lu...");
    EXPECT_EQ(list.GetByName("DBOPTIONGRIDRECORDS"), list[1]);
    EXPECT_EQ(list.GetByName("Other"), nullptr);
    const QString hyphens(27, '-');
    EXPECT_EQ(grid->TruncatedNames().CommaText(), "  Required Minimum: Requi...\r\n  Social Security: Socia...\r\n");
    EXPECT_EQ(list.CommaText(), "RetireGrid\r\n" + hyphens + "\r\n  Required Minimum: Requi...\r\n" +
                                    "  Social Security: Socia...\r\nDBOptionGridRecords\r\n" + hyphens +
                                    "\r\n  Lump Sum: Lu...\r\n");
}

// ---------------------------------------------------------------- ellipsis

TEST(Ellipsis, TextLosesCharactersUntilItAndTheDotsAreNarrowerThanTheLabel)
{
    struct TCase
    {
        QString Text;
        double LabelWidth;
        QString Expected;
    };
    const std::vector<TCase> cases = {
        {"", 0.5, ""},
        {"Pension", 0.71, "Pension"},   // 0.7 fits
        {"Pension", 0.7, "Pension"},    // exactly as wide still fits
        {"Pension", 0.65, "Pen..."},    // 0.6 < 0.65
        {"Pension", 0.6, "Pe..."},      // "Pen..." is not narrower
        {"Pension Maximization", 1.0, "Pensio..."},
        {"Pension", 0.2, "..."},   // nothing fits: the dots alone
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Text.toStdString() + " in " + std::to_string(c.LabelWidth));
        EXPECT_EQ(ShortenTextWithEllipsis(c.Text, c.LabelWidth, TenthPerCharacter), c.Expected);
    }
}

TEST(Ellipsis, TheUnnamedRecordFollowsTheLatestResultOfEachText)
{
    TTruncatedNames names;
    EXPECT_EQ(FormatTextWithEllipse(names, "Pension Maximization", 1.0, TenthPerCharacter), "Pensio...");
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names[0]->NewName(), "Pensio...");
    // A narrower label updates the entry of the same text.
    EXPECT_EQ(FormatTextWithEllipse(names, "Pension Maximization", 0.8, TenthPerCharacter), "Pens...");
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names[0]->NewName(), "Pens...");
    // The same text fitting a wider label removes its entry.
    EXPECT_EQ(FormatTextWithEllipse(names, "pension maximization", 5.0, TenthPerCharacter), "pension maximization");
    EXPECT_EQ(names.Count(), 0);
    EXPECT_EQ(FormatTextWithEllipse(names, "", 0.1, TenthPerCharacter), "");
    EXPECT_EQ(names.Count(), 0);
}

TEST(Ellipsis, TextsShortenedAlikeUnderOneNameGetSuffixes)
{
    TNamedTruncatedNamesList list;
    const double width = 0.75;   // "Reti..." (0.7) is the longest that fits
    EXPECT_EQ(FormatNamedTextWithEllipse(list, "RetireGrid", "Retirement A", width, TenthPerCharacter), "Reti...");
    EXPECT_EQ(FormatNamedTextWithEllipse(list, "RetireGrid", "Retirement B", width, TenthPerCharacter), "Ret2...");
    EXPECT_EQ(FormatNamedTextWithEllipse(list, "RetireGrid", "Retirement C", width, TenthPerCharacter), "Ret3...");
    // Another name keeps its own record.
    EXPECT_EQ(FormatNamedTextWithEllipse(list, "DBOptionGridRecords", "Retirement C", width, TenthPerCharacter),
              "Reti...");
    // A text printed again reads as its legend says.
    EXPECT_EQ(FormatNamedTextWithEllipse(list, "retiregrid", "Retirement B", width, TenthPerCharacter), "Ret2...");
    const TTruncatedNames& names = list.GetByName("RetireGrid")->TruncatedNames();
    ASSERT_EQ(names.Count(), 3);
    EXPECT_EQ(names[2]->OriginalName(), "Retirement C");
    EXPECT_EQ(names[2]->NewName(), "Ret3...");
    // Nothing is recorded for texts that fit, an empty name or an empty text.
    EXPECT_EQ(FormatNamedTextWithEllipse(list, "RetireGrid", "Age", width, TenthPerCharacter), "Age");
    EXPECT_EQ(FormatNamedTextWithEllipse(list, "", "Retirement D", width, TenthPerCharacter), "Reti...");
    EXPECT_EQ(FormatNamedTextWithEllipse(list, "Other", "", width, TenthPerCharacter), "");
    EXPECT_EQ(names.Count(), 3);
    EXPECT_EQ(list.Count(), 2);
}

TEST(Ellipsis, AfterEverySuffixIsTakenTheLastOneStays)
{
    const QStringList& suffixes = TruncationSuffixes();
    ASSERT_EQ(suffixes.size(), 34);
    EXPECT_EQ(suffixes.first(), "2");
    EXPECT_EQ(suffixes[8], "A");
    EXPECT_EQ(suffixes.last(), "Z");
    TNamedTruncatedNamesList list;
    QStringList shown;
    for (int i = 0; i < 36; ++i)
        shown << FormatNamedTextWithEllipse(list, "Grid", QString("Account %1").arg(i, 2, 10, QChar('0')), 0.75,
                                            TenthPerCharacter);
    EXPECT_EQ(shown[0], "Acco...");
    EXPECT_EQ(shown[1], "Acc2...");
    EXPECT_EQ(shown[9], "AccA...");
    EXPECT_EQ(shown[34], "AccZ...");
    // Every suffix is taken: the 36th text keeps the last one tried.
    EXPECT_EQ(shown[35], "AccZ...");
    EXPECT_EQ(list.GetByName("Grid")->TruncatedNames().Count(), 36);
}

// ---------------------------------------------------------------- columns

TEST(ReportColumns, LayoutsOfTheBandHeadersAndAssignedColumns)
{
    // Retirement accumulation: counts 2, 3, 1 and width 0.75.
    EXPECT_EQ(BandHeaderColumnCount(2, 3, 1), 7);
    EXPECT_EQ(BandHeaderColumnPositions(0.75, 2, 3), QStringList({"0", "0.75", "2.25", "4.5"}));
    EXPECT_EQ(BandHeaderColumnPositions(0.1, 2, 0), QStringList({"0", "0.1", "0.3", "0.3"}));
    EXPECT_EQ(EvenColumnPositions(4, 1.25), QStringList({"0", "1.25", "2.5", "3.75"}));
    EXPECT_TRUE(EvenColumnPositions(0, 1.25).isEmpty());
    // One position: the width becomes the second.
    EXPECT_EQ(AssignedColumnPositions("0", 1.5), QStringList({"0", "1.5"}));
    EXPECT_EQ(AssignedColumnPositions("0,2.5,5", 2.5), QStringList({"0", "2.5", "5"}));
    EXPECT_TRUE(AssignedColumnPositions("", 2.5).isEmpty());
    EXPECT_EQ(ColumnPositionsCommaText({"0", "0.75", "2.25"}), "0,0.75,2.25");
}

TEST(ReportColumns, WidthsAreTruncatedToFourDecimals)
{
    const std::vector<std::pair<double, double>> cases = {
        {0.75, 0.75}, {1.23456, 1.2345}, {0.29, 0.29}, {2.99999, 2.9999}, {3, 3}, {-1.23456, -1.2345}};
    for (auto [width, expected] : cases)
        EXPECT_DOUBLE_EQ(TruncateColumnWidth(width), expected) << width;
    EXPECT_EQ(TruncateColumnWidth(std::nan("")), 0);
}

TEST(ReportColumns, ContributionAnalysisColumnsShareSevenAndAHalfInches)
{
    EXPECT_DOUBLE_EQ(GetContribAnalysisColumnWidth(1), 7.5);
    EXPECT_DOUBLE_EQ(GetContribAnalysisColumnWidth(4), 1.875);
    EXPECT_THROW(GetContribAnalysisColumnWidth(0), EInvalidOperation);
    EXPECT_THROW(GetContribAnalysisColumnWidth(-3), EInvalidOperation);
}

// ---------------------------------------------------------------- balance

// Four rich texts 2 inches wide from 0.5, dividers between them.
TBalanceRow FourTexts(int a, int b, int c, int d)
{
    TBalanceRow row;
    row.Left = {0.5, 2.5, 4.5, 6.5};
    row.Width = {2, 2, 2, 2};
    row.TextLength = {a, b, c, d};
    row.DividerLeft = {2.5, 4.5, 6.5};
    return row;
}

TEST(BalanceRichTexts, OnlyTheFirstTwoFilledHidesTheRestWithTheirDividers)
{
    TBalanceRow row = FourTexts(300, 100, 0, 1);
    ASSERT_TRUE(BalanceRichTextWidths(row, 0.1));
    // 8 inches less six margins; n = 2, total 400: 100 is below 150 (75% of
    // the share) but not below 100 (half of it), so it counts as 110.
    const double available = 8 - 0.6;
    EXPECT_DOUBLE_EQ(row.Left[0], 0.5);
    EXPECT_DOUBLE_EQ(row.Width[0], 300.0 / 410 * available);
    EXPECT_DOUBLE_EQ(row.DividerLeft[0], 0.5 + row.Width[0] + 0.1);
    EXPECT_DOUBLE_EQ(row.Left[1], row.DividerLeft[0] + 0.1);
    EXPECT_DOUBLE_EQ(row.Width[1], 110.0 / 410 * available);
    EXPECT_TRUE(row.Visible[0]);
    EXPECT_TRUE(row.Visible[1]);
    EXPECT_FALSE(row.Visible[2]);
    EXPECT_FALSE(row.Visible[3]);
    EXPECT_TRUE(row.DividerVisible[0]);
    EXPECT_FALSE(row.DividerVisible[1]);
    EXPECT_FALSE(row.DividerVisible[2]);
}

TEST(BalanceRichTexts, ShortTextsAreWeightedUpAndTheRowIsFilled)
{
    TBalanceRow row = FourTexts(500, 40, 90, 370);
    ASSERT_TRUE(BalanceRichTextWidths(row, 0.05));
    // Share 250: 40 < 125 counts 48; 90 < 125 counts 108; 370 and 500 as
    // they are. Total 1026.
    const double available = 8 - 0.3;
    const std::array<double, 4> expected = {500.0 / 1026 * available, 48.0 / 1026 * available, 108.0 / 1026 * available,
                                            370.0 / 1026 * available};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(row.Width[i], expected[i]) << i;
    // The fourth ends where the row ended.
    EXPECT_NEAR(row.Left[3] + row.Width[3], 8.5, 1e-9);
    EXPECT_DOUBLE_EQ(row.DividerLeft[2], row.Left[3] - 0.05);
    for (bool visible : row.Visible)
        EXPECT_TRUE(visible);
}

TEST(BalanceRichTexts, NothingChangesWithoutRoomOrText)
{
    struct TCase
    {
        const char* Name;
        TBalanceRow Row;
        double Margin;
    };
    TBalanceRow narrow = FourTexts(10, 10, 10, 10);
    narrow.Width[3] = 0;   // from 0.5 to 6.5: 6 less 6 × 0.2 is below 5
    const std::vector<TCase> cases = {
        {"no text longer than one character", FourTexts(1, 0, 1, 0), 0.1},
        {"less than 5 wide", narrow, 0.2},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TBalanceRow row = c.Row;
        EXPECT_FALSE(BalanceRichTextWidths(row, c.Margin));
        EXPECT_EQ(row.Left, c.Row.Left);
        EXPECT_EQ(row.Width, c.Row.Width);
        EXPECT_EQ(row.Visible, c.Row.Visible);
        EXPECT_EQ(row.DividerVisible, c.Row.DividerVisible);
    }
}

TEST(BalanceRichTexts, OneTextTakesTheWholeWidthUnweighted)
{
    TBalanceRow row = FourTexts(7, 0, 0, 0);
    ASSERT_TRUE(BalanceRichTextWidths(row, 0.1));
    EXPECT_DOUBLE_EQ(row.Width[0], 8 - 0.6);
    EXPECT_FALSE(row.Visible[1]);
    EXPECT_FALSE(row.DividerVisible[0]);
}

// ---------------------------------------------------------------- circles

// Every character 10 pixels wide, lines 20 pixels high at size 10 (twice
// the size); records what is drawn.
class TFixedCanvas : public ICircleTextCanvas
{
public:
    int TextWidth(const QString& aText) override { return 10 * static_cast<int>(aText.size()); }
    int LineHeight() override { return 2 * FSize; }
    void SetFontSize(int aSize) override { FSize = aSize; }
    void TextOut(int aX, int aY, const QString& aText) override { Drawn.push_back({aX, aY, aText, FSize}); }

    struct TLine
    {
        int X;
        int Y;
        QString Text;
        int Size;
    };
    std::vector<TLine> Drawn;
    int FSize = 10;
};

TEST(CircleText, GeometryAndChordWidths)
{
    const TCircleGeometry main = CircleGeometry(220, 200, 0.05);
    EXPECT_EQ(main.Diameter, 200);
    EXPECT_EQ(main.Margin, 10);
    EXPECT_EQ(main.InnerDiameter, 180);
    EXPECT_EQ(main.InnerRadius, 90);
    const TCircleGeometry centred = CircleGeometry(99, 120, 0.04);
    EXPECT_EQ(centred.Margin, 3);
    EXPECT_EQ(centred.InnerRadius, 46);

    struct TCase
    {
        int Top;
        int Expected;
    };
    // Radius 50, lines 20 high: above the centre the top edge counts, below
    // it the bottom edge.
    const std::vector<TCase> cases = {
        {0, 0}, {10, 30}, {50, 50}, {60, 40} /* bottom at 80 */, {70, 30} /* bottom 90 */, {85, 0}, {200, 0}};
    for (const TCase& c : cases)
        EXPECT_EQ(CircleHalfWidth(50, c.Top, 20), c.Expected) << c.Top;
}

TEST(CircleText, LinesTakeWholeWordsThatFit)
{
    struct TCase
    {
        QString Text;
        int Width;
        QString Line;
        QString Rest;
    };
    const std::vector<TCase> cases = {
        // " Max" 40 and " Pension" 80: 120 is not below 120.
        {"  Max Pension  ", 120, "Max", "Pension"},
        {"Max Pension", 121, "Max Pension", ""},
        // A line break ends the line and the line keeps its leading blank.
        {"Max\r\nPension", 200, " Max", "Pension"},
        {"Max\nPension plan", 200, " Max", "Pension plan"},
        // A single long word is broken between characters.
        {"Maximization", 55, "Maxim", "ization"},
        // Not so when other words follow: it waits for a wider line.
        {"Maximization plan", 55, "", "Maximization plan"},
        {"Max", 0, "", "Max"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Text.toStdString());
        TFixedCanvas canvas;
        QString remaining = c.Text;
        EXPECT_EQ(TakeCircleLine(remaining, c.Width, canvas), c.Line);
        EXPECT_EQ(remaining.trimmed(), c.Rest);
    }
}

TEST(CircleText, TheCentredTextHasAsMuchSpaceAboveAsBelow)
{
    // Diameter 200, margin 8, inner diameter 184, radius 92; lines 20 high,
    // steps of 6.
    const TCircleGeometry circle = CircleGeometry(200, 200, 0.04);
    TFixedCanvas canvas;
    DrawCircleVCenterText(canvas, circle, "one two three four five six");
    ASSERT_FALSE(canvas.Drawn.empty());
    QStringList lines;
    for (const auto& line : canvas.Drawn)
        lines << line.Text;
    EXPECT_EQ(lines.join('|'), "one two three|four five six");
    const int top = canvas.Drawn.front().Y - circle.Margin;
    const int end = canvas.Drawn.back().Y - circle.Margin + 20;
    const int below = circle.InnerDiameter - end;
    // Starts 6 apart: the chosen one is within half a step of the middle.
    EXPECT_LE(std::abs(top - below), 6);
    EXPECT_EQ(top % 6, 0);
    // Each line centred on the circle's middle (x = 8 + 92).
    for (const auto& line : canvas.Drawn)
        EXPECT_NEAR(line.X + canvas.TextWidth(line.Text) / 2.0, 100, 1) << line.Text.toStdString();
}

TEST(CircleText, TheMainCircleSetsTheHeaderAboveTheBody)
{
    const TCircleGeometry circle = CircleGeometry(300, 320, 0.05);
    TFixedCanvas canvas;
    DrawMainCircleText(canvas, circle, 14, 10, "Pension Max", "Your plan pays more");
    ASSERT_GE(canvas.Drawn.size(), 2u);
    EXPECT_EQ(canvas.Drawn.front().Text, "Pension Max");
    EXPECT_EQ(canvas.Drawn.front().Size, 14);
    EXPECT_EQ(canvas.Drawn.back().Size, 10);
    QString body;
    for (const auto& line : canvas.Drawn)
        if (line.Size == 10)
            body += (body.isEmpty() ? "" : " ") + line.Text;
    EXPECT_EQ(body, "Your plan pays more");
    // Half a body line (10) between the header's last line and the body.
    const auto& header = canvas.Drawn.front();
    const auto firstBody = std::find_if(canvas.Drawn.begin(), canvas.Drawn.end(), [](auto& l) { return l.Size == 10; });
    EXPECT_EQ(firstBody->Y - header.Y, 28 + 10);
    // Start steps of 10 (the smaller size's line height halved).
    const int top = header.Y - circle.Margin;
    const int below = circle.InnerDiameter - (canvas.Drawn.back().Y - circle.Margin + 20);
    EXPECT_EQ(top % 10, 0);
    EXPECT_LE(std::abs(top - below), 10);
}

TEST(CircleText, TextTooLongForTheCircleStartsAtTheFirstStep)
{
    const TCircleGeometry circle = CircleGeometry(60, 60, 0.04);
    TFixedCanvas canvas;
    DrawCircleVCenterText(canvas, circle, "a b c d e f g h i j k l m n o p q r s t u v w x y z");
    ASSERT_FALSE(canvas.Drawn.empty());
    EXPECT_EQ(canvas.Drawn.front().Y - circle.Margin, 6);
}

TEST(CircleText, AFontWithoutHeightStillEnds)
{
    class TFlatCanvas : public TFixedCanvas
    {
    public:
        int LineHeight() override { return 0; }
    };
    TFlatCanvas canvas;
    const TCircleGeometry circle = CircleGeometry(40, 40, 0.05);
    DrawMainCircleText(canvas, circle, 0, 0, "Header", "Body text");
    DrawCircleVCenterText(canvas, circle, "Body text");
    EXPECT_FALSE(canvas.Drawn.empty());
}

// ---------------------------------------------------------------- small functions

TEST(SmallFunctions, MaxFloatPrefersTheSecondOnTies)
{
    EXPECT_EQ(MaxFloat(1.5, 2.5), 2.5);
    EXPECT_EQ(MaxFloat(2.5, 1.5), 2.5);
    // Equal values: the second one, told apart by its sign.
    EXPECT_TRUE(std::signbit(MaxFloat(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(MaxFloat(-0.0, 0.0)));
}

TEST(SmallFunctions, MoneyAndPercentTexts)
{
    EXPECT_EQ(FormatMoney(1234.5, false), "$1,235");
    EXPECT_EQ(FormatMoney(1234.5, true), "$1,234.50");
    EXPECT_EQ(FormatMoney(-1234567.891, true), "-$1,234,567.89");
    EXPECT_EQ(FormatMoney(0, false), "$0");
    EXPECT_EQ(ReportTrimmedPercent(5.25, 3), "5.25%");
    EXPECT_EQ(ReportTrimmedPercent(5.0, 2), "5%");
    EXPECT_EQ(ReportTrimmedPercent(5.256, 2), "5.26%");
    EXPECT_EQ(ReportTrimmedPercent(5.256, -1), "5%");
}

TEST(SmallFunctions, FormatSimpleTakesOneTextArgument)
{
    struct TCase
    {
        QString Format;
        QString Param;
        QString Expected;
    };
    const std::vector<TCase> cases = {
        {"Age %s", "65", "Age 65"},          {"%s%%", "7", "7%"},           {"[%5s]", "ab", "[   ab]"},
        {"[%-5s]", "ab", "[ab   ]"},         {"[%.3s]", "abcdef", "[abc]"}, {"[%0:s]", "x", "[x]"},
        {"no argument", "x", "no argument"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FormatSimple(c.Format, c.Param), c.Expected) << c.Format.toStdString();
    for (const QString bad : {"%d", "%s and %s", "%1:s", "trailing %", "%5"})
        EXPECT_THROW(FormatSimple(bad, "x"), EConvertError) << bad.toStdString();
}

TEST(SmallFunctions, ReportVariablesAreMadeWhenMissing)
{
    GetReportVariables().Clear();
    SetReportVariable("ClientName", "Jane");
    SetReportVariable("CLIENTNAME", "Jane Doe");
    ASSERT_EQ(GetReportVariables().Count(), 1);
    EXPECT_EQ(GetReportVariables()[0]->Value().toString(), "Jane Doe");
    GetReportVariables().Clear();
}

// ---------------------------------------------------------------- chart drawer

class TRecordingDrawer : public IDrawChartImage
{
public:
    void DrawChartImage(const QString& aName, TppDrawImage*) override
    {
        Names << aName;
        if (aName == "broken")
            throw Exception("chart failed");
    }
    QStringList Names;
};

TEST(ChartImages, TheInstalledDrawerDrawsAndItsFailuresAreSwallowed)
{
    UpdateChartImage("before", nullptr);   // nothing installed: nothing happens
    auto drawer = std::make_shared<TRecordingDrawer>();
    SetDrawChartImage(drawer);
    EXPECT_EQ(GetDrawChartImage(), drawer.get());
    UpdateChartImage("chrtIncome_Pie", nullptr);
    EXPECT_NO_THROW(UpdateChartImage("broken", nullptr));
    ClearDrawChartImage();
    EXPECT_EQ(GetDrawChartImage(), nullptr);
    UpdateChartImage("after", nullptr);
    EXPECT_EQ(drawer->Names, QStringList({"chrtIncome_Pie", "broken"}));
}

}   // namespace
