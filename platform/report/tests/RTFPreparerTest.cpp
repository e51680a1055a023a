// The tag markup: variables, the tags' effects on the formatted document,
// the RTF written from it, and texts that stay plain.
#include "platform/report/RTFPreparer.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The character format of the character at aPos.
QTextCharFormat FormatAt(const QTextDocument& aDoc, int aPos)
{
    QTextCursor c(const_cast<QTextDocument*>(&aDoc));
    c.setPosition(aPos + 1);
    return c.charFormat();
}

QTextCharFormat FormatOf(const TRTFTextPreparrer& aP, const QString& aText)
{
    const QTextDocument& doc = aP.RichEdit()->Document();
    const int pos = static_cast<int>(doc.toPlainText().indexOf(aText));
    EXPECT_GE(pos, 0) << aText.toStdString();
    return FormatAt(doc, pos);
}

int BGR(const QColor& aColor)
{
    return aColor.red() | (aColor.green() << 8) | (aColor.blue() << 16);
}

bool IsBold(const QTextCharFormat& f)
{
    return f.fontWeight() >= QFont::Bold;
}

// The document text of an RTF result.
QString PlainOf(const QString& aRTF)
{
    QString s = RTFToPlainText(aRTF);
    if (s.endsWith("\r\n"))
        s.chop(2);
    return s;
}

}  // namespace

TEST(RTFPreparer, TextWithoutTagsOrVariablesComesBackUnchanged)
{
    TRTFTextPreparrer p;
    const QString text = "Plain words,\r\nsecond line with <no tag> and 100% of it.";
    EXPECT_EQ(p.Process(text, true), text);
    EXPECT_EQ(ProcessRTFText(text), text);
    // Tags the formatter does not know stay as written, and the text stays plain.
    EXPECT_EQ(p.Process("<strike>x</strike>", true), "<strike>x</strike>");
    // An opening tag without its closing tag stays as written.
    EXPECT_EQ(p.Process("<bold>No closing tag", true), "<bold>No closing tag");
    EXPECT_EQ(p.Process("<bold size=9 no end", true), "<bold size=9 no end");
}

TEST(RTFPreparer, BoldPairBecomesRTFWithTheTagsRemoved)
{
    TRTFTextPreparrer p;
    const QString rtf = p.Process("<bold>No</bold>, I elect not to participate.", true);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_FALSE(rtf.contains("bold>", Qt::CaseInsensitive));
    EXPECT_EQ(PlainOf(rtf), "No, I elect not to participate.");
    EXPECT_TRUE(rtf.contains("\\b\\i0\\ulnone\\strike0 No\\b0 , I elect")) << rtf.toStdString();
    EXPECT_TRUE(IsBold(FormatOf(p, "No")));
    EXPECT_FALSE(IsBold(FormatOf(p, ", I elect")));
}

TEST(RTFPreparer, UnknownTagsStayLiteralNextToAppliedOnes)
{
    TRTFTextPreparrer p;
    const QString rtf = p.Process("<strike>x</strike> <BOLD>y</BOLD>", true);
    EXPECT_EQ(PlainOf(rtf), "<strike>x</strike> y");
}

TEST(RTFPreparer, LineSpacingSetsItsParagraphOnly)
{
    TRTFTextPreparrer p;
    const QString rtf = p.Process("<LineSpacing Value=1.5>First paragraph\nSecond paragraph", true);
    EXPECT_EQ(PlainOf(rtf), "First paragraph\r\nSecond paragraph");
    EXPECT_TRUE(rtf.contains("\\pard\\sl360\\slmult1")) << rtf.toStdString();
    EXPECT_EQ(rtf.count("\\slmult1"), 1);
    const QTextDocument& doc = p.RichEdit()->Document();
    EXPECT_DOUBLE_EQ(doc.begin().blockFormat().lineHeight(), 150.0);
    EXPECT_EQ(doc.begin().blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_FALSE(doc.begin().next().blockFormat().hasProperty(QTextFormat::LineHeight));

    // Empty, unreadable or negative values mean single spacing.
    for (const char* value : {"", "x", "-2"})
    {
        const QString r = p.Process(QString("<LineSpacing Value=%1>Text").arg(value), true);
        EXPECT_TRUE(r.contains("\\sl240\\slmult1")) << value;
    }
    EXPECT_TRUE(p.Process("<LineSpacing>Text", true).contains("\\sl240\\slmult1"));
    EXPECT_TRUE(p.Process("<LineSpacing Value=2.02>Text", true).contains("\\sl480\\slmult1"));
}

TEST(RTFPreparer, FontSizesAbsoluteAndRelative)
{
    TRTFTextPreparrer p;
    EXPECT_EQ(TRTFRichEdit::BaseFontSize, 10);
    struct
    {
        const char* Text;
        double Points;
    } cases[] = {
        {"<font size=+1>Sized</font>", 11},   // one above the base size
        {"<font size=-2>Sized</font>", 8},
        {"<font size=+40>Sized</font>", 32},  // the change stops at 22
        {"<font size=-9>Sized</font>", 5},    // and at -5
        {"<font size=12>Sized</font>", 12},
        {"<font size=40>Sized</font>", 10},   // absolute sizes outside 8..30 change nothing
        {"<font size=7>Sized</font>", 10},
        {"<font size=x>Sized</font>", 10},
    };
    for (const auto& c : cases)
    {
        p.Process(c.Text, true);
        const QTextCharFormat f = FormatOf(p, "Sized");
        const double size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : 10.0;
        EXPECT_DOUBLE_EQ(size, c.Points) << c.Text;
    }
    EXPECT_TRUE(p.Process("<font size=+1>Sized</font>", true).contains("\\fs22\\cf0"));
}

TEST(RTFPreparer, BoldAroundAColouredFont)
{
    TRTFTextPreparrer p;
    const QString text = QString("<bold><font size=9 color=%1>Employer Contribution</font></bold>: ").arg(255);
    const QString rtf = p.Process(text, true);
    EXPECT_EQ(PlainOf(rtf), "Employer Contribution: ");
    const QTextCharFormat f = FormatOf(p, "Employer Contribution");
    EXPECT_TRUE(IsBold(f));
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 9.0);
    EXPECT_EQ(BGR(f.foreground().color()), 255);
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;}")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\fs18\\cf1\\up0\\b\\i0\\ulnone\\strike0 Employer Contribution")) << rtf.toStdString();
    EXPECT_FALSE(IsBold(FormatOf(p, ": ")));
}

TEST(RTFPreparer, EmphasisTagsSetStyleAndColour)
{
    struct
    {
        const char* Text;
        int Color;   // -1: no colour set
        bool Bold;
        bool Underline;
        bool Italic = false;
    } cases[] = {
        {"<color>Word</color>", 6772028, false, false},
        {"<color 255>Word</color>", 255, false, false},
        {"<color red>Word</color>", 6772028, false, false},
        {"<highlight>Word</highlight>", 6772028, true, false},
        {"<highlight 65280>Word</highlight>", 65280, true, false},
        {"<boldunderline color=255>Word</boldunderline>", 255, true, true},
        {"<boldunderline>Word</boldunderline>", 6772028, true, true},
        {"<underline>Word</underline>", -1, false, true},
        {"<underline 16711680>Word</underline>", 16711680, false, true},
        {"<underline x>Word</underline>", 6772028, false, true},
        {"<italic>Word</italic>", -1, false, false, true},
        {"<ITALIC>Word</ITALIC>", -1, false, false, true},
        {"<italic 255>Word</italic>", -1, false, false, true},
    };
    for (const auto& c : cases)
    {
        TRTFTextPreparrer p;
        const QString rtf = p.Process(c.Text, true);
        EXPECT_EQ(PlainOf(rtf), "Word") << c.Text;
        const QTextCharFormat f = FormatOf(p, "Word");
        EXPECT_EQ(f.hasProperty(QTextFormat::ForegroundBrush) ? BGR(f.foreground().color()) : -1, c.Color) << c.Text;
        EXPECT_EQ(IsBold(f), c.Bold) << c.Text;
        EXPECT_EQ(f.fontUnderline(), c.Underline) << c.Text;
        EXPECT_EQ(f.fontItalic(), c.Italic) << c.Text;
    }
}

TEST(RTFPreparer, StyleAppliedLastWinsWhenTagsNest)
{
    TRTFTextPreparrer p;
    p.Process("<bold>Bold <underline>both</underline> end</bold>", true);
    EXPECT_TRUE(IsBold(FormatOf(p, "Bold")));
    const QTextCharFormat inner = FormatOf(p, "both");
    EXPECT_TRUE(inner.fontUnderline());
    EXPECT_FALSE(IsBold(inner));
    // A bold tag does not meet the openings of BoldUnderline.
    p.Process("<boldunderline>a</boldunderline> <bold>b</bold>", true);
    const QTextCharFormat a = FormatOf(p, "a");
    EXPECT_TRUE(IsBold(a));
    EXPECT_TRUE(a.fontUnderline());
    // Italic sets its style alone, like the other emphasis tags: inside a
    // bold range the italic words lose the bold, the rest keeps it.
    p.Process("<bold>Strong <italic>slanted</italic> again</bold>", true);
    const QTextCharFormat slanted = FormatOf(p, "slanted");
    EXPECT_TRUE(slanted.fontItalic());
    EXPECT_FALSE(IsBold(slanted));
    EXPECT_TRUE(IsBold(FormatOf(p, "again")));
    EXPECT_FALSE(FormatOf(p, "again").fontItalic());
}

TEST(RTFPreparer, ItalicPairBecomesRTFItalicWithTheTagsRemoved)
{
    TRTFTextPreparrer p;
    const QString rtf = p.Process("Read <ITALIC>this</ITALIC> first.", true);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_FALSE(rtf.contains("italic>", Qt::CaseInsensitive)) << rtf.toStdString();
    EXPECT_EQ(PlainOf(rtf), "Read this first.");
    // Italic switched on for "this" alone.
    EXPECT_TRUE(rtf.contains(QRegularExpression(R"(\\i(\\[a-z]+\d*)* this\\i0)"))) << rtf.toStdString();
    // An italic opening without its closing tag stays as written.
    EXPECT_EQ(p.Process("<italic>open end", true), "<italic>open end");
}

TEST(RTFPreparer, NestedTagsOfOneNamePairOutsideIn)
{
    TRTFTextPreparrer p;
    const QString rtf = p.Process("<bold>a <bold>b</bold> c</bold> d", true);
    EXPECT_EQ(PlainOf(rtf), "a b c d");
    EXPECT_TRUE(IsBold(FormatOf(p, "a b c")));
    EXPECT_FALSE(IsBold(FormatOf(p, " d")));
    // An inner opening without its own closing tag stays as text.
    EXPECT_EQ(PlainOf(p.Process("<bold>x <bold>y</bold>", true)), "x <bold>y");
}

TEST(RTFPreparer, SuperscriptIsTwoThirdsHighAndRaisedByAThird)
{
    TRTFTextPreparrer p;
    const QString rtf = p.Process("E=mc<sup>2</sup> and <font size=9>x<sup>3</sup></font>", true);
    EXPECT_EQ(PlainOf(rtf), "E=mc2 and x3");
    const QTextDocument& doc = p.RichEdit()->Document();
    const QString plain = doc.toPlainText();
    // 10 points: 133 twentieths high, raised by 66.
    EXPECT_DOUBLE_EQ(FormatAt(doc, static_cast<int>(plain.indexOf('2'))).fontPointSize(), 133 / 20.0);
    // 9 points: 120 twentieths (6 points) high, raised by 60 (3 points).
    EXPECT_DOUBLE_EQ(FormatAt(doc, static_cast<int>(plain.indexOf('3'))).fontPointSize(), 6.0);
    EXPECT_TRUE(rtf.contains("\\fs12\\up6 3")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\fs13\\up7 2")) << rtf.toStdString();
}

TEST(RTFPreparer, IndentsAndBullets)
{
    TRTFTextPreparrer p;
    QString rtf = p.Process("Intro\n<Indent FirstLine=10 Left=20 Right=200>Indented", true);
    EXPECT_TRUE(rtf.contains("\\pard\\fi200\\li400 ")) << rtf.toStdString();   // 200 is out of range
    EXPECT_FALSE(rtf.contains("\\ri"));
    EXPECT_EQ(PlainOf(rtf), "Intro\r\nIndented");

    rtf = p.Process("<bullet>one\ntwo</bullet>\nthree", true);
    EXPECT_EQ(PlainOf(rtf), "one\r\ntwo\r\nthree");
    EXPECT_EQ(rtf.count("\\pnlvlblt"), 2);
    EXPECT_TRUE(rtf.contains("Symbol;}"));
    const QTextDocument& doc = p.RichEdit()->Document();
    ASSERT_EQ(doc.blockCount(), 3);
}

TEST(RTFPreparer, DefaultFontTakesSizeColourAndInstalledNamesOnly)
{
    TRTFTextPreparrer p;
    p.Vars().AddOrSetValue("%DefaultFont%", QString("DefaultFont \"Name=%1\" Size=%2").arg("No Such Font Here").arg(8));
    QString rtf = p.Process("<%DefaultFont%>Small text", true);
    EXPECT_EQ(PlainOf(rtf), "Small text");
    EXPECT_TRUE(rtf.contains("{\\f0\\fnil\\fcharset0 Segoe UI;}")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\f0\\fs16")) << rtf.toStdString();

    if (!QFontDatabase::families().contains("DejaVu Sans") || !QFontDatabase::families().contains("DejaVu Serif"))
        GTEST_SKIP() << "the DejaVu fonts are not installed";
    TRTFTextPreparrer q;
    rtf = q.Process("<DefaultFont \"Name=DejaVu Sans\" Size=31 Color=255>Text <font \"name=DejaVu Serif\">serif</font>",
                    true);
    EXPECT_TRUE(rtf.contains("{\\f0\\fnil\\fcharset0 DejaVu Sans;}{\\f1\\fnil\\fcharset0 DejaVu Serif;}"))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\f0\\fs20")) << rtf.toStdString();   // 31 is out of range
    EXPECT_TRUE(rtf.contains("\\red255\\green0\\blue0"));
    EXPECT_TRUE(rtf.contains("\\f1 serif")) << rtf.toStdString();
}

TEST(RTFPreparer, VariablesMatchWithoutRegardToCaseAndInTurn)
{
    TRTFTextPreparrer p;
    p.Vars().AddOrSetValue("%PELX%", "PELX");
    p.Vars().AddOrSetValue("%BrokerDealer%", "Acme Securities");
    p.Vars().AddOrSetValue("%PELX%", "QOR2");   // replaces the value, keeps the place
    EXPECT_EQ(p.Vars().Count(), 2);
    EXPECT_EQ(p.Process("%pelx% by %BROKERDEALER%", false), "QOR2 by Acme Securities");
    EXPECT_EQ(p.ProcessVars("%BrokerDealer%"), "Acme Securities");
    p.Vars().SetCaseSensative(true);
    EXPECT_EQ(p.Process("%pelx% by %BrokerDealer%", false), "%pelx% by Acme Securities");

    // Variables are replaced before the tags are read.
    TRTFTextPreparrer q;
    q.Vars().AddOrSetValue("%DefaultFont%", "DefaultFont Size=9");
    EXPECT_TRUE(q.Process("<%defaultfont%>x", true).contains("\\fs18\\cf0"));
}

TEST(RTFPreparer, SpecialCharactersAreEscaped)
{
    TRTFTextPreparrer p;
    const QString text = QString::fromUtf8("Braces {x} back\\slash caf\u00e9 \u20ac5 \u0416 <bold>bold</bold>");
    const QString rtf = p.Process(text, true);
    EXPECT_TRUE(rtf.contains("\\{x\\}"));
    EXPECT_TRUE(rtf.contains("back\\\\slash"));
    EXPECT_TRUE(rtf.contains("caf\\'e9"));
    EXPECT_TRUE(rtf.contains("\\'80" "5"));
    EXPECT_TRUE(rtf.contains("\\u1046?"));
    EXPECT_EQ(PlainOf(rtf), QString::fromUtf8("Braces {x} back\\slash caf\u00e9 \u20ac5 \u0416 bold"));
}

TEST(RTFPreparer, ParametersSplitLikeACommaText)
{
    EXPECT_EQ(SplitTagParams("\"Name=Segoe UI\" Size=8"), QStringList({"Name=Segoe UI", "Size=8"}));
    EXPECT_EQ(SplitTagParams("size=9 color=255"), QStringList({"size=9", "color=255"}));
    EXPECT_EQ(SplitTagParams("a,b  c"), QStringList({"a", "b", "c"}));
    EXPECT_EQ(SplitTagParams("\"say \"\"hi\"\"\""), QStringList({"say \"hi\""}));
    EXPECT_EQ(SplitTagParams("a,"), QStringList({"a", ""}));
    EXPECT_TRUE(SplitTagParams("").isEmpty());
}

TEST(RTFPreparer, PlainTextOfRTF)
{
    const QString rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}"
                        "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Writer;}"
                        "\\viewkind4\\uc1\\pard\\f0\\fs20 First \\b line\\b0\\par\r\n"
                        "Caf\\'e9 \\u8364?5\\tab x\\par\r\n{\\pntext\\f1\\'B7\\tab}Third\\par\r\n}";
    EXPECT_EQ(RTFToPlainText(rtf), QString::fromUtf8("First line\r\nCaf\u00e9 \u20ac5\tx\r\nThird\r\n"));
    EXPECT_EQ(RTFToPlainText("not rich text"), "not rich text");
}
