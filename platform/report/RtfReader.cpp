/*
 * Turns RTF text into the contents of a QTextDocument; a text that does not start like RTF is
 * loaded as plain text. The reader walks the characters once and passes control words, symbols and
 * text to handlers that act on the state of the innermost group. Characters gather in a run, which
 * is inserted with the character format in force, so the run has to be flushed before that format
 * changes or its group closes. Paragraph format is kept apart from the groups and is applied when
 * a paragraph ends. Fonts and colours are looked up as a run is inserted, so their tables must
 * come before the text.
 */
#include "platform/report/RtfReader.h"

#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <limits>
#include <vector>

// Leading white space is allowed and the match is case-sensitive. For an empty or blank text i
// stops at the end, where mid gives an empty string, so the answer is false.
bool IsRtfText(const QString& aText)
{
    qsizetype i = 0;
    while (i < aText.size() && aText[i].isSpace())
        ++i;
    return aText.mid(i, 5) == QLatin1String("{\\rtf");
}

namespace {

// Code page 1252's characters 0x80 to 0x9F (the rest is Latin-1); 0 where
// the code page has none.
const char16_t RtfCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Takes a byte from 0 to 255. 0x95 picks entry 21 of the table, U+2022; 0x81 finds a 0 there and
// becomes the replacement character U+FFFD. Outside the table's range the byte is its own code
// point.
QChar RtfCp1252Char(int aByte)
{
    if (aByte >= 0x80 && aByte <= 0x9F)
    {
        const char16_t c = RtfCp1252High[aByte - 0x80];
        return c ? QChar(c) : QChar(0xFFFD);
    }
    return QChar(static_cast<char16_t>(aByte));
}

// The Symbol font's characters this reader knows (the bullet the tag markup
// writes); others are taken as Latin-1.
QChar RtfSymbolChar(int aByte)
{
    switch (aByte)
    {
    case 0xB7: return QChar(0x2022);
    case 0xA8: return QChar(0x2666);
    case 0xD7: return QChar(0x22C5);
    default: return QChar(static_cast<char16_t>(aByte));
    }
}

// Both letter cases count, so 'c' and 'C' give 12. The -1 makes Read end a hex escape at that
// character.
int RtfHexDigit(QChar aChar)
{
    const char16_t c = aChar.unicode();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Says where the characters of a group go. A nested group starts with its parent's value, so
// groups inside a skipped group are skipped as well, and closing a group brings the parent's value
// back.
enum class TRtfDest
{
    Text,
    FontTable,
    ColorTable,
    Bullet,   // the paragraph numbering group: "\pnlvlblt" makes a bullet
    Skip
};

// Character formatting and the reading state a group keeps.
struct TRtfGroupState
{
    TRtfDest Dest = TRtfDest::Text;
    int Font = -1;   // font number; -1: the document's default
    // 0 stands for the default font's size.
    int HalfPoints = 0;
    // An index into FColors, as is Highlight; 0 means no colour of its own.
    int Color = 0;
    int Highlight = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    bool Hidden = false;
    int Up = 0;   // half points, negative is down
    QTextCharFormat::VerticalAlignment Script = QTextCharFormat::AlignNormal;
    int Uc = 1;   // fallback characters after \uN
};

// Paragraph format in twips, 20 to the point, as \pard resets it. ControlWord clamps the measures
// to 31680 twips (22 inches) on either side, so ApplyBlockFormat can negate LineSpacing without
// overflow.
struct TRtfParaState
{
    Qt::Alignment Align = Qt::AlignLeft;
    int LeftTwips = 0;
    int RightTwips = 0;
    int FirstTwips = 0;
    int BeforeTwips = 0;
    int AfterTwips = 0;
    int LineSpacing = 0;   // \sl
    bool LineMult = false;
    QTextListFormat::Style List = QTextListFormat::ListStyleUndefined;
    QList<QTextOption::Tab> Tabs;
    // Set by \tqr, \tqc or \tqdec for the coming \tx, which uses it and puts it back to LeftTab.
    QTextOption::TabType NextTabType = QTextOption::LeftTab;
};

struct TRtfFontEntry
{
    QString Name;
    // 2 marks a symbol font, whose hex bytes go through RtfSymbolChar.
    int Charset = 0;
};

// Serves one text: Read resets the document, the cursor and the group stack, while the tables and
// the paragraph state rely on their initial values. ReadRtf therefore makes a new reader for each
// call. The document is held by reference and must outlive the reader.
class TRtfReader
{
public:
    TRtfReader(QTextDocument& aDocument, const QFont& aDefaultFont, const QColor& aDefaultColor)
        : FDoc(aDocument), FCursor(&aDocument), FDefaultFont(aDefaultFont), FDefaultColor(aDefaultColor)
    {}

    void Read(const QString& aRtf);

private:
    static constexpr int MaxDepth = 512;

    TRtfGroupState& State() { return FStack.back(); }
    void ControlWord(const QString& aWord, bool aHasParam, int aParam);
    void ControlSymbol(QChar aSymbol);
    void Char(QChar aChar);
    void HexByte(int aByte);
    void FontTableChar(QChar aChar);
    void ColorTableSemicolon();
    void Flush();
    void EndParagraph();
    void StartPendingParagraph();
    void ApplyBlockFormat();
    QTextCharFormat CharFormat() const;
    QColor TableColor(int aIndex) const;
    bool SkipDestination(const QString& aWord) const;

    QTextDocument& FDoc;
    QTextCursor FCursor;
    QFont FDefaultFont;
    QColor FDefaultColor;

    // The open groups, innermost last. Read puts the outermost one in first and does not pop it,
    // so State and CharFormat find an entry.
    std::vector<TRtfGroupState> FStack;
    int FOverflow = 0;   // groups beyond MaxDepth
    // Set by \* and used up by the next control word.
    bool FStar = false;
    int FSkipChars = 0;   // \uN fallback still to skip

    QHash<int, TRtfFontEntry> FFonts;
    int FDefaultFontNumber = 0;
    int FTableFont = 0;   // font number being read in the font table
    QString FTableName;
    QList<QColor> FColors;
    // The entry being read in the colour table; -1 means that component has not been given.
    int FRed = -1, FGreen = -1, FBlue = -1;

    // Not part of the group stack: the list style is set inside the numbering group and has to
    // outlive that group's closing brace.
    TRtfParaState FPara;
    QString FRun;
    bool FParaPending = false;   // a \par was read; the next text starts a block
    bool FAnyText = false;
    // The list the last formatted paragraph belongs to, or null when it had none. The document
    // owns it.
    QTextList* FList = nullptr;
};

// Control words whose whole group is left out, matched in full and by case. "pntext" is among them
// because it holds a bullet or number as text, which would show beside the marker that the
// QTextList draws.
bool TRtfReader::SkipDestination(const QString& aWord) const
{
    static const QStringList skipped{QStringLiteral("stylesheet"),   QStringLiteral("info"),
                                     QStringLiteral("pict"),         QStringLiteral("header"),
                                     QStringLiteral("headerl"),      QStringLiteral("headerr"),
                                     QStringLiteral("headerf"),      QStringLiteral("footer"),
                                     QStringLiteral("footerl"),      QStringLiteral("footerr"),
                                     QStringLiteral("footerf"),      QStringLiteral("footnote"),
                                     QStringLiteral("object"),       QStringLiteral("pntext"),
                                     QStringLiteral("listtable"),    QStringLiteral("listoverridetable"),
                                     QStringLiteral("rsidtbl"),      QStringLiteral("revtbl"),
                                     QStringLiteral("generator"),    QStringLiteral("xmlnstbl"),
                                     QStringLiteral("themedata"),    QStringLiteral("colorschememapping"),
                                     QStringLiteral("latentstyles"), QStringLiteral("datastore"),
                                     QStringLiteral("fldinst"),      QStringLiteral("filetbl"),
                                     QStringLiteral("template"),     QStringLiteral("nonshppict"),
                                     QStringLiteral("annotation"),   QStringLiteral("atnid"),
                                     QStringLiteral("atnauthor"),    QStringLiteral("bkmkstart"),
                                     QStringLiteral("bkmkend"),      QStringLiteral("comment"),
                                     QStringLiteral("title"),        QStringLiteral("subject"),
                                     QStringLiteral("author"),       QStringLiteral("operator"),
                                     QStringLiteral("keywords"),     QStringLiteral("doccomm"),
                                     QStringLiteral("private"),      QStringLiteral("txe")};
    return skipped.contains(aWord);
}

// An invalid colour means "use the default". That is the answer for index 0, for an index outside
// the table and for an entry without components.
QColor TRtfReader::TableColor(int aIndex) const
{
    if (aIndex <= 0 || aIndex >= FColors.size())
        return QColor();
    return FColors[aIndex];
}

// Builds the format from the innermost group at the moment of the call, which is why Flush has to
// come before a change. A font number missing from the table, or one with no name, falls back to
// the default font's family.
QTextCharFormat TRtfReader::CharFormat() const
{
    const TRtfGroupState& s = FStack.back();
    QTextCharFormat f;
    const int fontNumber = s.Font >= 0 ? s.Font : FDefaultFontNumber;
    const auto font = FFonts.constFind(fontNumber);
    const QString family = font != FFonts.constEnd() && !font->Name.isEmpty() ? font->Name : FDefaultFont.family();
    f.setFontFamilies(QStringList{family});
    double points = s.HalfPoints > 0 ? s.HalfPoints / 2.0 : FDefaultFont.pointSizeF();
    // pointSizeF is -1 for a font sized in pixels; 12 points then stand in, which also keeps the
    // division by points below valid.
    if (points <= 0)
        points = 12;
    f.setFontPointSize(points);
    f.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.Italic);
    f.setFontUnderline(s.Underline);
    f.setFontStrikeOut(s.Strike);
    f.setFontHintingPreference(FDefaultFont.hintingPreference());
    const QColor color = TableColor(s.Color);
    if (color.isValid())
        f.setForeground(color);
    else if (FDefaultColor.isValid())
        f.setForeground(FDefaultColor);
    const QColor highlight = TableColor(s.Highlight);
    if (highlight.isValid())
        f.setBackground(highlight);
    if (s.Script != QTextCharFormat::AlignNormal)
        f.setVerticalAlignment(s.Script);
    else if (s.Up != 0)
        // Raised (or lowered) by Up half points: a share of the font's height.
        f.setBaselineOffset(std::clamp(s.Up / 2.0 / points * 100.0, -100.0, 100.0));
    return f;
}

// Inserts the gathered characters as one run. With nothing gathered it returns before
// StartPendingParagraph, so format words after the last \par do not open an empty block.
void TRtfReader::Flush()
{
    if (FRun.isEmpty())
        return;
    StartPendingParagraph();
    FCursor.insertText(FRun, CharFormat());
    FRun.clear();
    FAnyText = true;
}

// Puts FPara on the cursor's block. Twips divided by 20 are points, the unit of the document here:
// \li720 gives a margin of 36, half an inch.
void TRtfReader::ApplyBlockFormat()
{
    QTextBlockFormat bf;
    bf.setAlignment(FPara.Align);
    bf.setLeftMargin(FPara.LeftTwips / 20.0);
    bf.setRightMargin(FPara.RightTwips / 20.0);
    bf.setTextIndent(FPara.FirstTwips / 20.0);
    bf.setTopMargin(FPara.BeforeTwips / 20.0);
    bf.setBottomMargin(FPara.AfterTwips / 20.0);
    // With \slmult, 240 is single spacing, so \sl360 gives 150 percent. Otherwise the sign
    // decides: \sl-240 is exactly 12 points and \sl240 at least 12. 0 leaves the document's own
    // line height.
    if (FPara.LineSpacing != 0)
    {
        if (FPara.LineMult && FPara.LineSpacing > 0)
            bf.setLineHeight(FPara.LineSpacing / 240.0 * 100.0, QTextBlockFormat::ProportionalHeight);
        else if (FPara.LineSpacing < 0)
            bf.setLineHeight(-FPara.LineSpacing / 20.0, QTextBlockFormat::FixedHeight);
        else
            bf.setLineHeight(FPara.LineSpacing / 20.0, QTextBlockFormat::MinimumHeight);
    }
    if (!FPara.Tabs.isEmpty())
        bf.setTabPositions(FPara.Tabs);
    FCursor.setBlockFormat(bf);

    // The list comes after setBlockFormat because membership is stored in the block format;
    // setting the format later would take the block out of its list.
    if (FPara.List == QTextListFormat::ListStyleUndefined)
    {
        FList = nullptr;
        return;
    }
    // Neighbouring paragraphs of one style share a list, so numbers run on. A paragraph without a
    // list clears FList, and the next list starts afresh.
    if (FList && FList->format().style() == FPara.List)
        FList->add(FCursor.block());
    else
    {
        QTextListFormat lf;
        lf.setStyle(FPara.List);
        lf.setIndent(1);
        FList = FCursor.createList(lf);
    }
}

// The new block is put off until something needs it, so a final \par leaves no empty paragraph at
// the end of the document.
void TRtfReader::StartPendingParagraph()
{
    if (!FParaPending)
        return;
    FParaPending = false;
    FCursor.insertBlock();
}

// Order matters: the text goes into its block first, then the block gets its format. In "a\par\par
// b" the second \par finds a block pending, opens it and formats it empty, which makes the blank
// line between a and b.
void TRtfReader::EndParagraph()
{
    Flush();
    StartPendingParagraph();
    ApplyBlockFormat();
    FParaPending = true;
    FAnyText = true;
}

void TRtfReader::Char(QChar aChar)
{
    TRtfGroupState& s = State();
    // Fallback characters are counted off before the destination is looked at, so they are used up
    // in hidden text as well.
    if (FSkipChars > 0)
    {
        --FSkipChars;
        return;
    }
    switch (s.Dest)
    {
    case TRtfDest::Text:
        if (!s.Hidden)
            FRun += aChar;
        break;
    case TRtfDest::FontTable: FontTableChar(aChar); break;
    case TRtfDest::ColorTable:
        if (aChar == QLatin1Char(';'))
            ColorTableSemicolon();
        break;
    case TRtfDest::Bullet:
    case TRtfDest::Skip: break;
    }
}

void TRtfReader::HexByte(int aByte)
{
    const TRtfGroupState& s = State();
    const auto font = FFonts.constFind(s.Font >= 0 ? s.Font : FDefaultFontNumber);
    const bool symbol = font != FFonts.constEnd() && font->Charset == 2;
    Char(symbol ? RtfSymbolChar(aByte) : RtfCp1252Char(aByte));
}

// A semicolon ends a name and stores it under FTableFont, the number the last \f set. A repeated
// number replaces the earlier name.
void TRtfReader::FontTableChar(QChar aChar)
{
    if (aChar == QLatin1Char(';'))
    {
        FFonts[FTableFont].Name = FTableName.trimmed();
        FTableName.clear();
    }
    else
        FTableName += aChar;
}

// Each semicolon adds one entry, so positions match the \cf numbers: in "\colortbl;\red255;" entry
// 0 is automatic and entry 1 is red. The clamp turns components not given into 0, and the reset
// keeps them from leaking into the next entry.
void TRtfReader::ColorTableSemicolon()
{
    if (FRed < 0 && FGreen < 0 && FBlue < 0)
        FColors << QColor();   // the automatic colour
    else
        FColors << QColor(std::clamp(FRed, 0, 255), std::clamp(FGreen, 0, 255), std::clamp(FBlue, 0, 255));
    FRed = FGreen = FBlue = -1;
}

void TRtfReader::ControlSymbol(QChar aSymbol)
{
    switch (aSymbol.unicode())
    {
    case '\\':
    case '{':
    case '}': Char(aSymbol); break;
    case '~': Char(QChar(0x00A0)); break;
    case '-': Char(QChar(0x00AD)); break;
    case '_': Char(QChar(0x2011)); break;
    case '*': FStar = true; break;
    // An escaped line end is a paragraph end. For an escaped CR LF the CR arrives here and Read
    // drops the bare LF, so one paragraph ends, not two.
    case '\n':
    case '\r':
        // EndParagraph does not look at the destination, so line ends inside tables and skipped
        // groups are kept out here.
        if (State().Dest == TRtfDest::Text)
            EndParagraph();
        break;
    default: break;
    }
}

// Works in stages, each returning when it is done: destinations, words inside a table or numbering
// group, words that stand for characters or paragraph ends, and last the formatting words.
void TRtfReader::ControlWord(const QString& w, bool aHasParam, int p)
{
    TRtfGroupState& s = State();
    // Read and cleared even in a skipped group; otherwise a \* in there would mark the first word
    // after the group as ignorable.
    const bool star = FStar;
    FStar = false;
    if (s.Dest == TRtfDest::Skip)
        return;

    // Destinations.
    if (w == QLatin1String("fonttbl"))
    {
        s.Dest = TRtfDest::FontTable;
        return;
    }
    if (w == QLatin1String("colortbl"))
    {
        s.Dest = TRtfDest::ColorTable;
        FColors.clear();
        return;
    }
    // Has to come before the test of star, because numbering groups are commonly written as {\*\pn
    // ...} and would be skipped there.
    if (w == QLatin1String("pn"))
    {
        s.Dest = TRtfDest::Bullet;
        return;
    }
    if (SkipDestination(w))
    {
        s.Dest = TRtfDest::Skip;
        return;
    }
    if (star)
    {
        // An ignorable destination this reader does not know.
        s.Dest = TRtfDest::Skip;
        return;
    }

    if (s.Dest == TRtfDest::FontTable)
    {
        // A new number starts a new entry, so the name gathered so far is dropped.
        if (w == QLatin1String("f"))
        {
            FTableFont = p;
            FTableName.clear();
        }
        else if (w == QLatin1String("fcharset"))
            FFonts[FTableFont].Charset = p;
        return;
    }
    if (s.Dest == TRtfDest::ColorTable)
    {
        if (w == QLatin1String("red"))
            FRed = p;
        else if (w == QLatin1String("green"))
            FGreen = p;
        else if (w == QLatin1String("blue"))
            FBlue = p;
        return;
    }
    if (s.Dest == TRtfDest::Bullet)
    {
        if (w == QLatin1String("pnlvlblt"))
            FPara.List = QTextListFormat::ListDisc;
        else if (w == QLatin1String("pnlvlbody") || w == QLatin1String("pndec"))
            FPara.List = QTextListFormat::ListDecimal;
        return;
    }

    // Text: anything that changes the format ends the run so far.
    const bool on = !aHasParam || p != 0;
    if (w == QLatin1String("par") || w == QLatin1String("sect") || w == QLatin1String("page") ||
        w == QLatin1String("row"))
    {
        EndParagraph();
        return;
    }
    if (w == QLatin1String("line"))
    {
        Char(QChar::LineSeparator);
        return;
    }
    // Tables are not built: cells become tabs and \row ends the paragraph, so a row reads as one
    // tabbed line.
    if (w == QLatin1String("tab") || w == QLatin1String("cell"))
    {
        Char(QLatin1Char('\t'));
        return;
    }
    if (w == QLatin1String("u"))
    {
        if (!aHasParam)
            return;
        // Codes above 32767 are written as negative numbers: -10179 gives 55357, 0xD83D.
        // Characters beyond 16 bits come as two such words, whose halves meet in FRun.
        const int code = p < 0 ? p + 65536 : p;
        if (code >= 0 && code <= 0xFFFF)
            Char(QChar(static_cast<char16_t>(code)));
        FSkipChars = s.Uc;
        return;
    }
    static const QHash<QString, char16_t> specials{
        {QStringLiteral("emdash"), 0x2014},    {QStringLiteral("endash"), 0x2013},
        {QStringLiteral("bullet"), 0x2022},    {QStringLiteral("lquote"), 0x2018},
        {QStringLiteral("rquote"), 0x2019},    {QStringLiteral("ldblquote"), 0x201C},
        {QStringLiteral("rdblquote"), 0x201D}, {QStringLiteral("emspace"), 0x2003},
        {QStringLiteral("enspace"), 0x2002},   {QStringLiteral("qmspace"), 0x2005}};
    if (const auto it = specials.constFind(w); it != specials.constEnd())
    {
        Char(QChar(*it));
        return;
    }

    // CharFormat reads the state when the run is inserted, so the run must go in before the state
    // changes. Flush does not touch FStack, so s stays valid.
    Flush();
    if (w == QLatin1String("uc"))
        s.Uc = std::clamp(p, 0, 10);
    else if (w == QLatin1String("deff"))
        FDefaultFontNumber = p;
    else if (w == QLatin1String("plain"))
    {
        // \plain resets the character format, but Uc tells how the text is encoded and has to
        // survive, or the wrong number of fallback characters would be dropped.
        const TRtfDest dest = s.Dest;
        const int uc = s.Uc;
        s = TRtfGroupState();
        s.Dest = dest;
        s.Uc = uc;
    }
    else if (w == QLatin1String("f"))
        s.Font = p;
    else if (w == QLatin1String("fs"))
        s.HalfPoints = aHasParam && p > 0 && p <= 3276 ? p : 0;
    else if (w == QLatin1String("cf"))
        s.Color = p;
    else if (w == QLatin1String("highlight") || w == QLatin1String("cb") || w == QLatin1String("chcbpat"))
        s.Highlight = p;
    else if (w == QLatin1String("b"))
        s.Bold = on;
    else if (w == QLatin1String("i"))
        s.Italic = on;
    else if (w == QLatin1String("ul") || w == QLatin1String("uld") || w == QLatin1String("uldb") ||
             w == QLatin1String("ulw") || w == QLatin1String("ulth") || w == QLatin1String("uldash"))
        s.Underline = on;
    else if (w == QLatin1String("ulnone"))
        s.Underline = false;
    else if (w == QLatin1String("strike") || w == QLatin1String("striked"))
        s.Strike = on;
    else if (w == QLatin1String("v"))
        s.Hidden = on;
    else if (w == QLatin1String("up"))
        s.Up = aHasParam ? std::clamp(p, -1000, 1000) : 6;
    else if (w == QLatin1String("dn"))
        s.Up = -(aHasParam ? std::clamp(p, -1000, 1000) : 6);
    else if (w == QLatin1String("super"))
        s.Script = QTextCharFormat::AlignSuperScript;
    else if (w == QLatin1String("sub"))
        s.Script = QTextCharFormat::AlignSubScript;
    else if (w == QLatin1String("nosupersub"))
        s.Script = QTextCharFormat::AlignNormal;
    // Paragraph formatting.
    else if (w == QLatin1String("pard"))
        FPara = TRtfParaState();
    else if (w == QLatin1String("ql"))
        FPara.Align = Qt::AlignLeft;
    else if (w == QLatin1String("qc"))
        FPara.Align = Qt::AlignHCenter;
    else if (w == QLatin1String("qr"))
        FPara.Align = Qt::AlignRight;
    else if (w == QLatin1String("qj"))
        FPara.Align = Qt::AlignJustify;
    else if (w == QLatin1String("li"))
        FPara.LeftTwips = std::clamp(p, -31680, 31680);
    else if (w == QLatin1String("ri"))
        FPara.RightTwips = std::clamp(p, -31680, 31680);
    else if (w == QLatin1String("fi"))
        FPara.FirstTwips = std::clamp(p, -31680, 31680);
    else if (w == QLatin1String("sb"))
        FPara.BeforeTwips = std::clamp(p, 0, 31680);
    else if (w == QLatin1String("sa"))
        FPara.AfterTwips = std::clamp(p, 0, 31680);
    else if (w == QLatin1String("sl"))
        FPara.LineSpacing = std::clamp(p, -31680, 31680);
    else if (w == QLatin1String("slmult"))
        FPara.LineMult = on;
    else if (w == QLatin1String("tqr"))
        FPara.NextTabType = QTextOption::RightTab;
    else if (w == QLatin1String("tqc"))
        FPara.NextTabType = QTextOption::CenterTab;
    else if (w == QLatin1String("tqdec"))
        FPara.NextTabType = QTextOption::DelimiterTab;
    else if (w == QLatin1String("tx") && p > 0 && p <= 31680 && FPara.Tabs.size() < 64)
    {
        // \tx1440 is a stop at 72 points. A decimal tab lines up on the full stop; the other types
        // have no delimiter.
        QTextOption::Tab tab(p / 20.0, FPara.NextTabType,
                             FPara.NextTabType == QTextOption::DelimiterTab ? QLatin1Char('.') : QChar());
        FPara.Tabs << tab;
        FPara.NextTabType = QTextOption::LeftTab;
    }
}

void TRtfReader::Read(const QString& aRtf)
{
    FDoc.clear();
    // A bullet's list indent: a quarter inch.
    FDoc.setIndentWidth(18);
    FCursor = QTextCursor(&FDoc);
    FStack.clear();
    FStack.push_back(TRtfGroupState());
    bool started = false;   // inside the outermost group

    const qsizetype n = aRtf.size();
    qsizetype i = 0;
    while (i < n)
    {
        const QChar c = aRtf[i];
        if (c == QLatin1Char('{'))
        {
            ++i;
            // The outermost brace opens no new entry, as the one pushed above stands for it. That
            // way a closing brace at stack size 1 is the end of the document.
            if (!started)
            {
                started = true;
                continue;
            }
            Flush();
            // Keeps hostile or broken nesting from growing the stack. Deeper groups are only
            // counted, so that their closing braces still pair up; their words act on the deepest
            // state kept.
            if (FStack.size() >= MaxDepth)
                ++FOverflow;
            else
                FStack.push_back(FStack.back());
            FSkipChars = 0;
            continue;
        }
        if (c == QLatin1Char('}'))
        {
            ++i;
            // Before the pop, since the run belongs to the format of the group that is closing.
            Flush();
            FSkipChars = 0;
            if (FOverflow > 0)
                --FOverflow;
            else if (FStack.size() > 1)
            {
                // Stores a font name whose group ends without the semicolon.
                if (FStack.back().Dest == TRtfDest::FontTable && !FTableName.trimmed().isEmpty())
                    FontTableChar(QLatin1Char(';'));
                FStack.pop_back();
            }
            else
                break;   // the end of the document
            continue;
        }
        if (c == QLatin1Char('\\'))
        {
            ++i;
            if (i >= n)
                break;
            const QChar d = aRtf[i];
            if (d.isLetter() && d.unicode() < 128)
            {
                const qsizetype start = i;
                while (i < n && aRtf[i].unicode() < 128 && aRtf[i].isLetter())
                    ++i;
                // No control word is longer; a longer one is unknown.
                const QString word = aRtf.mid(start, std::min<qsizetype>(i - start, 32));
                bool hasParam = false;
                bool negative = false;
                qint64 value = 0;
                // The minus belongs to the number only when a digit follows; otherwise it stays in
                // the text.
                if (i < n && aRtf[i] == QLatin1Char('-') && i + 1 < n && aRtf[i + 1].isDigit())
                {
                    negative = true;
                    ++i;
                }
                const qsizetype digits = i;
                while (i < n && aRtf[i].unicode() < 128 && aRtf[i].isDigit())
                {
                    // Ten digits fit a qint64, and further ones are passed over. \li99999999999
                    // becomes 9999999999, is cut to the largest int below and to 31680 by
                    // ControlWord.
                    if (i - digits < 10)
                        value = value * 10 + aRtf[i].digitValue();
                    ++i;
                }
                hasParam = i > digits;
                if (negative)
                    value = -value;
                value = std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
                // One blank ends the control word and is not text; a second one would be.
                if (i < n && aRtf[i] == QLatin1Char(' '))
                    ++i;
                // The data may hold braces and backslashes, so it is jumped over unread. A
                // negative count skips nothing, and one that is too large stops at the end of the
                // text.
                if (word == QLatin1String("bin"))
                {
                    // Binary data of that many characters follows.
                    i = std::min<qsizetype>(n, i + std::max<qint64>(0, value));
                    continue;
                }
                if (word == QLatin1String("rtf") && FStack.size() == 1)
                    continue;
                ControlWord(word, hasParam, static_cast<int>(value));
                continue;
            }
            if (d == QLatin1Char('\''))
            {
                ++i;
                int byte = 0;
                int got = 0;
                // Takes up to two digits. A character that is no hex digit is left for the main
                // loop, and with no digit at all nothing is added.
                for (; got < 2 && i < n; ++got, ++i)
                {
                    const int digit = RtfHexDigit(aRtf[i]);
                    if (digit < 0)
                        break;
                    byte = byte * 16 + digit;
                }
                if (got > 0)
                    HexByte(byte);
                continue;
            }
            ++i;
            ControlSymbol(d);
            continue;
        }
        ++i;
        // Bare line ends only lay out the RTF source; they are not text.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            continue;
        if (started)
            Char(c);
    }
    // Needed when the text stops before its closing brace, as the run is then still waiting.
    Flush();
    // The last paragraph (one not ended by \par) takes the paragraph format
    // in force.
    if (!FParaPending && FAnyText)
        ApplyBlockFormat();
}

}   // namespace

// Replaces what aDocument holds. In the plain text case the default font and colour are not
// applied here.
void ReadRtf(const QString& aRtf, QTextDocument& aDocument, const QFont& aDefaultFont, const QColor& aDefaultColor)
{
    if (!IsRtfText(aRtf))
    {
        aDocument.setPlainText(aRtf);
        return;
    }
    TRtfReader reader(aDocument, aDefaultFont, aDefaultColor);
    reader.Read(aRtf);
}

std::unique_ptr<QTextDocument> RtfToTextDocument(const QString& aRtf, const QFont& aDefaultFont,
                                                 const QColor& aDefaultColor)
{
    auto doc = std::make_unique<QTextDocument>();
    // Gives the font to plain text too, for which ReadRtf does not use aDefaultFont.
    doc->setDefaultFont(aDefaultFont);
    ReadRtf(aRtf, *doc, aDefaultFont, aDefaultColor);
    return doc;
}
