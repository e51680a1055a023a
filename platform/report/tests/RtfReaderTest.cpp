// Reading RTF into a text document: what the tag markup writes, the common
// control words of other writers, escapes, skipped destinations and damaged
// text that must be read as far as it goes without failing.
#include "platform/report/RtfReader.h"
#include "platform/report/RTFPreparer.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>
#include <random>

namespace {

const QFont DefaultFont(QStringLiteral("Segoe UI"), 10);

std::unique_ptr<QTextDocument> Read(const QString& aRtf, const QColor& aDefaultColor = QColor())
{
    return RtfToTextDocument(aRtf, DefaultFont, aDefaultColor);
}

// The character format of the first character of aText in the document.
QTextCharFormat FormatOf(const QTextDocument& aDoc, const QString& aText)
{
    const int pos = static_cast<int>(aDoc.toPlainText().indexOf(aText));
    EXPECT_GE(pos, 0) << "missing: " << aText.toStdString() << " in " << aDoc.toPlainText().toStdString();
    QTextCursor c(const_cast<QTextDocument*>(&aDoc));
    c.setPosition(std::max(pos, 0) + 1);
    return c.charFormat();
}

QTextBlock BlockOf(const QTextDocument& aDoc, const QString& aText)
{
    for (QTextBlock b = aDoc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(aText))
            return b;
    ADD_FAILURE() << "no block holds " << aText.toStdString();
    return aDoc.begin();
}

bool IsBoldFormat(const QTextCharFormat& f)
{
    return f.fontWeight() >= QFont::Bold;
}

}   // namespace

TEST(RtfReader, ReadsWhatTheTagMarkupWrites)
{
    const QString rtf = ProcessRTFText(QStringLiteral("<bold>No</bold>, I elect not to participate."));
    ASSERT_TRUE(IsRtfText(rtf));
    const auto doc = Read(rtf);
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("No, I elect not to participate."));
    EXPECT_TRUE(IsBoldFormat(FormatOf(*doc, QStringLiteral("No"))));
    EXPECT_FALSE(IsBoldFormat(FormatOf(*doc, QStringLiteral(", I elect"))));
    EXPECT_EQ(FormatOf(*doc, QStringLiteral("No")).fontFamilies().toStringList().value(0), QStringLiteral("Segoe UI"));
    EXPECT_DOUBLE_EQ(FormatOf(*doc, QStringLiteral("elect")).fontPointSize(), 10.0);
    EXPECT_EQ(doc->blockCount(), 1);   // the closing \par leaves no empty paragraph
}

TEST(RtfReader, TagMarkupFontColourSizeAndSuperscript)
{
    const QString rtf = ProcessRTFText(QStringLiteral(
        "<bold><font size=9 color=255>Employer Contribution</font></bold>: x<sup>2</sup> <underline>Under</underline>"));
    const auto doc = Read(rtf);
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("Employer Contribution: x2 Under"));
    const QTextCharFormat employer = FormatOf(*doc, QStringLiteral("Employer"));
    EXPECT_TRUE(IsBoldFormat(employer));
    EXPECT_DOUBLE_EQ(employer.fontPointSize(), 9.0);
    EXPECT_EQ(employer.foreground().color(), QColor(255, 0, 0));
    const QTextCharFormat sup = FormatOf(*doc, QStringLiteral("2"));
    EXPECT_LT(sup.fontPointSize(), 10.0);
    EXPECT_GT(sup.baselineOffset(), 0.0);
    EXPECT_TRUE(FormatOf(*doc, QStringLiteral("Under")).fontUnderline());
}

TEST(RtfReader, TagMarkupParagraphsIndentsSpacingAndBullets)
{
    const QString rtf = ProcessRTFText(QStringLiteral("<LineSpacing Value=1.5>Wide\n<Indent Left=20 FirstLine=-10>"
                                                      "Indented\n<bullet>One\nTwo</bullet>\nAfter"));
    const auto doc = Read(rtf);
    EXPECT_EQ(doc->blockCount(), 5);
    const QTextBlockFormat wide = BlockOf(*doc, QStringLiteral("Wide")).blockFormat();
    EXPECT_EQ(wide.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_DOUBLE_EQ(wide.lineHeight(), 150.0);
    const QTextBlockFormat indented = BlockOf(*doc, QStringLiteral("Indented")).blockFormat();
    EXPECT_DOUBLE_EQ(indented.leftMargin(), 20.0);
    EXPECT_DOUBLE_EQ(indented.textIndent(), -10.0);
    const QTextBlock one = BlockOf(*doc, QStringLiteral("One"));
    const QTextBlock two = BlockOf(*doc, QStringLiteral("Two"));
    ASSERT_NE(one.textList(), nullptr);
    EXPECT_EQ(one.textList(), two.textList());
    EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(BlockOf(*doc, QStringLiteral("After")).textList(), nullptr);
    EXPECT_FALSE(doc->toPlainText().contains(QChar(0x00B7)));   // the bullet's own text is not read as text
}

TEST(RtfReader, CharacterFormatting)
{
    const QString head =
        QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset0 "
                       "Times New Roman;}}{\\colortbl ;\\red0\\green128\\blue0;\\red0\\green0\\blue255;}");
    struct TCase
    {
        const char* Body;
        const char* Probe;
        std::function<bool(const QTextCharFormat&)> Holds;
        const char* What;
    };
    const std::vector<TCase> cases = {
        {"\\b Bold\\b0  plain", "Bold", [](auto& f) { return IsBoldFormat(f); }, "\\b"},
        {"\\b Bold\\b0  plain", "plain", [](auto& f) { return !IsBoldFormat(f); }, "\\b0"},
        {"\\i Ital", "Ital", [](auto& f) { return f.fontItalic(); }, "\\i"},
        {"\\ul Under\\ulnone  over", "Under", [](auto& f) { return f.fontUnderline(); }, "\\ul"},
        {"\\ul Under\\ulnone  over", "over", [](auto& f) { return !f.fontUnderline(); }, "\\ulnone"},
        {"\\strike Gone", "Gone", [](auto& f) { return f.fontStrikeOut(); }, "\\strike"},
        {"\\fs30 Big", "Big", [](auto& f) { return f.fontPointSize() == 15.0; }, "\\fs30"},
        {"Plain size", "Plain", [](auto& f) { return f.fontPointSize() == 10.0; }, "default size"},
        {"\\f1 Serif", "Serif",
         [](auto& f) { return f.fontFamilies().toStringList().value(0) == QStringLiteral("Times New Roman"); }, "\\f1"},
        {"Sans", "Sans", [](auto& f) { return f.fontFamilies().toStringList().value(0) == QStringLiteral("Arial"); },
         "\\deff0"},
        {"\\cf1 Green", "Green", [](auto& f) { return f.foreground().color() == QColor(0, 128, 0); }, "\\cf1"},
        {"\\cf2 Blue\\cf0  auto", "auto", [](auto& f) { return !f.hasProperty(QTextFormat::ForegroundBrush); },
         "\\cf0"},
        {"\\cf9 Missing", "Missing", [](auto& f) { return !f.hasProperty(QTextFormat::ForegroundBrush); },
         "colour out of the table"},
        {"\\highlight2 Marked", "Marked", [](auto& f) { return f.background().color() == QColor(0, 0, 255); },
         "\\highlight"},
        {"\\b\\i\\fs40 x\\plain  Reset", "Reset",
         [](auto& f) { return !IsBoldFormat(f) && !f.fontItalic() && f.fontPointSize() == 10.0; }, "\\plain"},
        {"{\\b Inner} Outer", "Outer", [](auto& f) { return !IsBoldFormat(f); }, "groups restore"},
        {"\\super Up", "Up", [](auto& f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; },
         "\\super"},
        {"\\sub Down", "Down", [](auto& f) { return f.verticalAlignment() == QTextCharFormat::AlignSubScript; },
         "\\sub"},
    };
    for (const TCase& c : cases)
    {
        const auto doc = Read(head + QString::fromLatin1(c.Body) + QStringLiteral("\\par}"));
        EXPECT_TRUE(c.Holds(FormatOf(*doc, QString::fromLatin1(c.Probe)))) << c.What;
    }
}

TEST(RtfReader, DefaultColourAppliesWhereTheTextSetsNone)
{
    const auto doc =
        Read(QStringLiteral("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}Plain \\cf1 Red}"), Qt::darkGray);
    EXPECT_EQ(FormatOf(*doc, QStringLiteral("Plain")).foreground().color(), QColor(Qt::darkGray));
    EXPECT_EQ(FormatOf(*doc, QStringLiteral("Red")).foreground().color(), QColor(255, 0, 0));
}

TEST(RtfReader, EscapesAndSpecialCharacters)
{
    struct TCase
    {
        const char* Body;
        QString Text;
    };
    const std::vector<TCase> cases = {
        {"caf\\'e9", QStringLiteral("caf\u00e9")},
        {"{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1\\'b7", QStringLiteral("\u2022")},   // the Symbol font's bullet
        {"\\'93quoted\\'94 \\'80", QStringLiteral("\u201cquoted\u201d \u20ac")},
        {"\\u8364?5", QStringLiteral("\u20ac5")},            // fallback skipped
        {"\\uc2\\u8364??5", QStringLiteral("\u20ac5")},      // two fallback characters
        {"\\uc1\\u8364\\'80x", QStringLiteral("\u20acx")},   // a hex fallback counts as one
        {"\\uc0\\u8364 5", QStringLiteral("\u20ac5")},       // no fallback
        {"\\u-4064?", QString(QChar(0xF020))},               // negative: above 32767
        {"a\\tab b", QStringLiteral("a\tb")},
        {"a\\line b", QStringLiteral("a\u2028b")},
        {"\\{braces\\} and \\\\", QStringLiteral("{braces} and \\")},
        {"a\\~b\\_c", QStringLiteral("a\u00a0b\u2011c")},
        {"\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
         QStringLiteral("\u2014\u2013\u2022\u2018\u2019\u201c\u201d")},
        {"line\r\nbreaks\rignored", QStringLiteral("linebreaksignored")},
        {"{\\*\\unknowndest hidden}shown", QStringLiteral("shown")},
        {"{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}text", QStringLiteral("text")},
        {"{\\pict\\pngblip 89504e47}{\\header head}body", QStringLiteral("body")},
        {"{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}", QStringLiteral("shown")},
        {"vis{\\v hidden}ible", QStringLiteral("visible")},
        {"\\unknownword kept", QStringLiteral("kept")},
        {"a\\bin3 xyzb", QStringLiteral("ab")},
        {"c1\\cell c2\\cell\\row", QStringLiteral("c1\tc2\t")},
    };
    for (const TCase& c : cases)
    {
        const auto doc = Read(QStringLiteral("{\\rtf1\\ansi ") + QString::fromLatin1(c.Body) + QStringLiteral("}"));
        // The raw text keeps line separators and no-break spaces.
        EXPECT_EQ(doc->toRawText(), c.Text) << c.Body;
    }
}

TEST(RtfReader, ParagraphFormatting)
{
    const auto doc = Read(QStringLiteral("{\\rtf1\\ansi\\pard\\qc Centre\\par\\qr Right\\par\\pard\\qj\\li720\\ri360"
                                         "\\fi-360\\sb120\\sa240 Just\\par\\pard Left\\par\\pard\\sl-300 Exact\\par"
                                         "\\pard\\tx1440\\tqr\\tx2880 Tabs\\par}"));
    ASSERT_EQ(doc->blockCount(), 6);
    EXPECT_EQ(BlockOf(*doc, QStringLiteral("Centre")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // Paragraph formats last until \pard.
    EXPECT_EQ(BlockOf(*doc, QStringLiteral("Right")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    const QTextBlockFormat just = BlockOf(*doc, QStringLiteral("Just")).blockFormat();
    EXPECT_EQ(just.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(just.leftMargin(), 36.0);
    EXPECT_DOUBLE_EQ(just.rightMargin(), 18.0);
    EXPECT_DOUBLE_EQ(just.textIndent(), -18.0);
    EXPECT_DOUBLE_EQ(just.topMargin(), 6.0);
    EXPECT_DOUBLE_EQ(just.bottomMargin(), 12.0);
    const QTextBlockFormat left = BlockOf(*doc, QStringLiteral("Left")).blockFormat();
    EXPECT_EQ(left.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(left.leftMargin(), 0.0);
    const QTextBlockFormat exact = BlockOf(*doc, QStringLiteral("Exact")).blockFormat();
    EXPECT_EQ(exact.lineHeightType(), int(QTextBlockFormat::FixedHeight));
    EXPECT_DOUBLE_EQ(exact.lineHeight(), 15.0);
    const QList<QTextOption::Tab> tabs = BlockOf(*doc, QStringLiteral("Tabs")).blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_DOUBLE_EQ(tabs[0].position, 72.0);
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
}

TEST(RtfReader, EmptyParagraphsAreKept)
{
    const auto doc = Read(QStringLiteral("{\\rtf1 One\\par\\par Three\\par}"));
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("One\n\nThree"));
}

TEST(RtfReader, DamagedTextIsReadAsFarAsItGoes)
{
    struct TCase
    {
        QString Rtf;
        QString Text;
    };
    const std::vector<TCase> cases = {
        {QStringLiteral("{\\rtf1 no closing brace"), QStringLiteral("no closing brace")},
        {QStringLiteral("{\\rtf1 a}}}} after the end"), QStringLiteral("a")},
        {QStringLiteral("{\\rtf1 cut\\'4"), QStringLiteral("cut\u0004")},
        {QStringLiteral("{\\rtf1 cut\\'"), QStringLiteral("cut")},
        {QStringLiteral("{\\rtf1 cut\\"), QStringLiteral("cut")},
        {QStringLiteral("{\\rtf1 cut\\u"), QStringLiteral("cut")},
        {QStringLiteral("{\\rtf1 \\u99999999999999999999?x}"), QStringLiteral("x")},
        {QStringLiteral("{\\rtf1 \\fs99999999999999999 big}"), QStringLiteral("big")},
        {QStringLiteral("{\\rtf1 \\bin99999999999 x}"), QString()},
        {QStringLiteral("{\\rtf1 {\\fonttbl{\\f0 Cut"), QString()},
        {QStringLiteral("{\\rtf1 {\\colortbl\\red999\\green-5;}\\cf1 x}"), QStringLiteral("x")},
        {QStringLiteral("{\\rtf1 \\f77 unknown font}"), QStringLiteral("unknown font")},
        {QStringLiteral("{\\rtf1 ") + QString(5000, QLatin1Char('{')) + QStringLiteral("deep") +
             QString(5000, QLatin1Char('}')) + QStringLiteral(" out}"),
         QStringLiteral("deep out")},
        {QStringLiteral("{\\rtf1 ") + QStringLiteral("\\abcdefghijklmnopqrstuvwxyzabcdefghijklmnop x}"),
         QStringLiteral("x")},
    };
    for (const TCase& c : cases)
    {
        const auto doc = Read(c.Rtf);
        EXPECT_EQ(doc->toPlainText(), c.Text) << c.Rtf.left(60).toStdString();
    }
}

TEST(RtfReader, TextThatIsNotRtfIsReadAsPlainText)
{
    EXPECT_FALSE(IsRtfText(QStringLiteral("plain {\\rtf1")));
    EXPECT_TRUE(IsRtfText(QStringLiteral("  \r\n{\\rtf1 x}")));
    const auto doc = Read(QStringLiteral("Line one\nLine <b>two</b>"));
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("Line one\nLine <b>two</b>"));
}

TEST(RtfReader, RandomDamageNeverFailsAndNeverInventsText)
{
    // Every character read comes from at least one character of the input,
    // whatever is cut, doubled or changed.
    const QString good = ProcessRTFText(QStringLiteral("<bold>Employer</bold> <font size=9 color=255>red</font> "
                                                       "x<sup>2</sup>\n<bullet>One\nTwo</bullet>\n<Indent Left=20>"
                                                       "caf\u00e9 \u20ac"));
    std::mt19937 random(23);
    const QString alphabet = QStringLiteral("{}\\'0123456789abcdefuxz -;*\r\n");
    for (int round = 0; round < 400; ++round)
    {
        QString text = good;
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits && !text.isEmpty(); ++e)
        {
            const qsizetype at = qsizetype(random() % quint32(text.size()));
            switch (random() % 3)
            {
            case 0: text.remove(at, 1 + qsizetype(random() % 6)); break;
            case 1: text.insert(at, alphabet[qsizetype(random() % quint32(alphabet.size()))]); break;
            default: text.truncate(at); break;
            }
        }
        QTextDocument doc;
        ReadRtf(text, doc, DefaultFont);
        EXPECT_LE(doc.characterCount() - 1, text.size()) << text.toStdString();
    }
}
