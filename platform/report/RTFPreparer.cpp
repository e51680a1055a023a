#include "platform/report/RTFPreparer.h"

#include "core/types/AnsiText.h"
#include "core/types/SysUtils.h"

#include <QColor>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cmath>

namespace {

// The colour of the emphasis tags when none is given (red 60, green 85,
// blue 103).
constexpr int DefaultTagColor = 6772028;
constexpr int MaxColor = 16777215;

// Block and character properties of our own.
constexpr int PropRaise = QTextFormat::UserProperty + 1;         // twentieths of a point
constexpr int PropLineSpacing = QTextFormat::UserProperty + 2;   // twentieths of a line
constexpr int PropBullet = QTextFormat::UserProperty + 3;

const QString EditorFontName = QStringLiteral("Segoe UI");

QColor ColorFromBGR(int aColor)
{
    return QColor(aColor & 0xFF, (aColor >> 8) & 0xFF, (aColor >> 16) & 0xFF);
}

int BGRFromColor(const QColor& aColor)
{
    return aColor.red() | (aColor.green() << 8) | (aColor.blue() << 16);
}

// A font the screen offers. Without a GUI application nothing counts as
// installed.
bool FontInstalled(const QString& aName)
{
    if (aName.trimmed().isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QFontDatabase::families().contains(aName.trimmed(), Qt::CaseInsensitive);
}

// The value of "name=value" among the parameters (name ignoring case);
// empty when none.
QString ParamValue(const QStringList& aParams, const QString& aName)
{
    for (const QString& p : aParams)
    {
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq > 0 && p.left(eq).trimmed().compare(aName, Qt::CaseInsensitive) == 0)
            return p.mid(eq + 1);
    }
    return QString();
}

// A colour parameter: used only when a number from 0 to 16777215.
bool ColorParam(const QString& aText, int& aColor)
{
    int v = 0;
    if (!TryStrToInt(aText, v) || v < 0 || v > MaxColor)
        return false;
    aColor = v;
    return true;
}

// The colour of the emphasis tags: the text as a number, else the default.
int TagColor(const QString& aText)
{
    int v = 0;
    return ColorParam(aText, v) ? v : DefaultTagColor;
}

bool IsTagBoundary(const QString& aText, int aPos, const QString& aOpenEnd)
{
    if (aPos >= aText.size())
        return false;
    const QChar c = aText.at(aPos);
    return c.unicode() <= ' ' || QStringView(aText).mid(aPos).startsWith(aOpenEnd);
}

// Text escaped for RTF.
QString EscapeRTF(const QString& aText)
{
    QString out;
    for (QChar c : aText)
    {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += QLatin1Char('\\') + c;
        else if (u == '\t')
            out += QStringLiteral("\\tab ");
        else if (u == QChar::LineSeparator)
            out += QStringLiteral("\\line ");
        else if (u < 0x20)
            continue;
        else if (u < 0x80)
            out += c;
        else
        {
            const QByteArray b = StringToAnsi(QString(c));
            if (b.size() == 1 && b.at(0) != '?')
                out += QStringLiteral("\\'%1").arg(static_cast<uchar>(b.at(0)), 2, 16, QLatin1Char('0'));
            else
                out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
        }
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// TStringReplacer

void TStringReplacer::AddOrSetValue(const QString& aKey, const QString& aValue)
{
    for (auto& item : FItems)
        if (item.first == aKey)
        {
            item.second = aValue;
            return;
        }
    FItems.emplace_back(aKey, aValue);
}

bool TStringReplacer::ContainsKey(const QString& aKey) const
{
    return std::any_of(FItems.begin(), FItems.end(), [&](const auto& i) { return i.first == aKey; });
}

QString TStringReplacer::Value(const QString& aKey) const
{
    for (const auto& item : FItems)
        if (item.first == aKey)
            return item.second;
    return QString();
}

void TStringReplacer::Remove(const QString& aKey)
{
    FItems.erase(std::remove_if(FItems.begin(), FItems.end(), [&](const auto& i) { return i.first == aKey; }),
                 FItems.end());
}

QString TStringReplacer::Replace(const QString& aText) const
{
    QString s = aText;
    const Qt::CaseSensitivity cs = FCaseSensative ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const auto& item : FItems)
        if (!item.first.isEmpty())
            s.replace(item.first, item.second, cs);
    return s;
}

// ---------------------------------------------------------------------------
// TRTFFormatter

TRTFFormatter::TRTFFormatter() = default;

void TRTFFormatter::Add(const QString& aName, const TRTFFormatObj& aObj)
{
    for (int k = 0; k < FNames.size(); ++k)
        if (FNames[k].compare(aName, Qt::CaseInsensitive) == 0)
        {
            FObjs[static_cast<std::size_t>(k)] = aObj;
            return;
        }
    FNames << aName;
    FObjs.push_back(aObj);
}

const TRTFFormatObj* TRTFFormatter::Find(const QString& aName) const
{
    for (int k = 0; k < FNames.size(); ++k)
        if (FNames[k].compare(aName, Qt::CaseInsensitive) == 0)
            return &FObjs[static_cast<std::size_t>(k)];
    return nullptr;
}

// ---------------------------------------------------------------------------
// TRTFRichEdit

TRTFRichEdit::TRTFRichEdit() : FDoc(std::make_unique<QTextDocument>())
{
    QFont f(EditorFontName);
    f.setPointSize(BaseFontSize);
    FDoc->setDefaultFont(f);
}

TRTFRichEdit::~TRTFRichEdit() = default;

void TRTFRichEdit::SetPlainText(const QString& aText)
{
    QString t = aText;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    FText = t;
    FDoc->setPlainText(t);
    FSelStart = 0;
    FSelLength = 0;
}

void TRTFRichEdit::Delete(int aStart, int aLength)
{
    if (aLength <= 0)
        return;
    QTextCursor c(FDoc.get());
    c.setPosition(aStart);
    c.setPosition(aStart + aLength, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    FText.remove(aStart, aLength);
}

void TRTFRichEdit::Select(int aStart, int aLength)
{
    FSelStart = std::clamp(aStart, 0, static_cast<int>(FText.size()));
    FSelLength = std::clamp(aLength, 0, static_cast<int>(FText.size()) - FSelStart);
}

QString TRTFRichEdit::BaseFontName() const
{
    return EditorFontName;
}

void TRTFRichEdit::SetDefaultFontName(const QString& aName)
{
    QFont f = FDoc->defaultFont();
    f.setFamilies({aName});
    FDoc->setDefaultFont(f);
}

void TRTFRichEdit::SetDefaultFontSize(int aPoints)
{
    QFont f = FDoc->defaultFont();
    f.setPointSize(aPoints);
    FDoc->setDefaultFont(f);
}

void TRTFRichEdit::SetDefaultColor(int aColor)
{
    FDefaultColor = aColor;
}

QString TRTFRichEdit::DefaultFontName() const
{
    const QStringList families = FDoc->defaultFont().families();
    return families.isEmpty() ? FDoc->defaultFont().family() : families.first();
}

double TRTFRichEdit::DefaultFontSize() const
{
    return FDoc->defaultFont().pointSizeF();
}

namespace {

void MergeSelection(QTextDocument& aDoc, int aStart, int aLength, const QTextCharFormat& aFormat)
{
    if (aLength <= 0)
        return;
    QTextCursor c(&aDoc);
    c.setPosition(aStart);
    c.setPosition(aStart + aLength, QTextCursor::KeepAnchor);
    c.mergeCharFormat(aFormat);
}

}  // namespace

void TRTFRichEdit::SetSelFontName(const QString& aName)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{aName});
    MergeSelection(*FDoc, FSelStart, FSelLength, f);
}

void TRTFRichEdit::SetSelSizeTwips(int aTwentieths)
{
    QTextCharFormat f;
    f.setFontPointSize(aTwentieths / 20.0);
    MergeSelection(*FDoc, FSelStart, FSelLength, f);
}

void TRTFRichEdit::SetSelColor(int aColor)
{
    QTextCharFormat f;
    f.setForeground(ColorFromBGR(aColor));
    MergeSelection(*FDoc, FSelStart, FSelLength, f);
}

void TRTFRichEdit::SetSelStyle(bool aBold, bool aItalic, bool aUnderline, bool aStrikeOut)
{
    QTextCharFormat f;
    f.setFontWeight(aBold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(aItalic);
    f.setFontUnderline(aUnderline);
    f.setFontStrikeOut(aStrikeOut);
    MergeSelection(*FDoc, FSelStart, FSelLength, f);
}

void TRTFRichEdit::SetSelHeightAndOffset(int aHeightTwentieths, int aOffsetTwentieths)
{
    QTextCharFormat f;
    f.setFontPointSize(aHeightTwentieths / 20.0);
    f.setProperty(PropRaise, aOffsetTwentieths);
    MergeSelection(*FDoc, FSelStart, FSelLength, f);
}

double TRTFRichEdit::SelSize() const
{
    QTextCursor c(FDoc.get());
    c.setPosition(FSelStart);
    if (!c.atBlockEnd())
        c.setPosition(FSelStart + 1);
    const QTextCharFormat f = c.charFormat();
    return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : DefaultFontSize();
}

void TRTFRichEdit::SetParaIndents(std::optional<int> aFirstLine, std::optional<int> aLeft, std::optional<int> aRight)
{
    QTextCursor c(FDoc.get());
    c.setPosition(FSelStart);
    QTextBlockFormat f;
    if (aFirstLine)
        f.setTextIndent(*aFirstLine);
    if (aLeft)
        f.setLeftMargin(*aLeft);
    if (aRight)
        f.setRightMargin(*aRight);
    c.mergeBlockFormat(f);
}

void TRTFRichEdit::SetParaLineSpacing(int aTwentieths)
{
    QTextCursor c(FDoc.get());
    c.setPosition(FSelStart);
    QTextBlockFormat f;
    f.setLineHeight(aTwentieths * 5.0, QTextBlockFormat::ProportionalHeight);
    f.setProperty(PropLineSpacing, aTwentieths);
    c.mergeBlockFormat(f);
}

void TRTFRichEdit::SetSelBullets()
{
    QTextCursor c(FDoc.get());
    c.setPosition(FSelStart);
    c.setPosition(FSelStart + FSelLength, QTextCursor::KeepAnchor);
    QTextBlockFormat f;
    f.setProperty(PropBullet, true);
    c.mergeBlockFormat(f);
}

QString TRTFRichEdit::ToRTF() const
{
    // The tables first: fonts (the default first) and colours.
    QStringList fonts{DefaultFontName()};
    QList<int> colors;
    bool anyBullet = false;
    const auto fontOf = [this](const QTextCharFormat& f) {
        const QStringList fam = f.fontFamilies().toStringList();
        return fam.isEmpty() ? DefaultFontName() : fam.first();
    };
    const auto colorOf = [this](const QTextCharFormat& f) {
        return f.hasProperty(QTextFormat::ForegroundBrush) ? BGRFromColor(f.foreground().color()) : FDefaultColor;
    };
    for (QTextBlock b = FDoc->begin(); b.isValid(); b = b.next())
    {
        anyBullet = anyBullet || b.blockFormat().property(PropBullet).toBool();
        for (auto it = b.begin(); !it.atEnd(); ++it)
        {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!fonts.contains(fontOf(f)))
                fonts << fontOf(f);
            const int color = colorOf(f);
            if (color >= 0 && !colors.contains(color))
                colors << color;
        }
    }
    const int symbolFont = anyBullet ? static_cast<int>(fonts.size()) : -1;

    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i)
        rtf += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(EscapeRTF(fonts[i]));
    if (symbolFont >= 0)
        rtf += QStringLiteral("{\\f%1\\fnil\\fcharset2 Symbol;}").arg(symbolFont);
    rtf += QStringLiteral("}\r\n{\\colortbl ;");
    for (int c : colors)
        rtf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
    rtf += QStringLiteral("}\r\n\\viewkind4\\uc1");

    // Character state written so far; -2 forces the first run to write all.
    struct TState
    {
        int Font = -2, HalfPoints = -2, Color = -2, Up = -2;
        int Bold = -2, Italic = -2, Underline = -2, Strike = -2;
    } cur;
    bool firstBlock = true;
    for (QTextBlock b = FDoc->begin(); b.isValid(); b = b.next())
    {
        if (!firstBlock)
            rtf += QStringLiteral("\\par\r\n");
        firstBlock = false;
        const QTextBlockFormat bf = b.blockFormat();
        QString para = QStringLiteral("\\pard");
        if (bf.hasProperty(QTextFormat::TextIndent))
            para += QStringLiteral("\\fi%1").arg(qRound(bf.textIndent() * 20));
        if (bf.hasProperty(QTextFormat::BlockLeftMargin))
            para += QStringLiteral("\\li%1").arg(qRound(bf.leftMargin() * 20));
        if (bf.hasProperty(QTextFormat::BlockRightMargin))
            para += QStringLiteral("\\ri%1").arg(qRound(bf.rightMargin() * 20));
        if (bf.hasProperty(PropLineSpacing))
            para += QStringLiteral("\\sl%1\\slmult1").arg(bf.property(PropLineSpacing).toInt() * 12);
        para += QLatin1Char(' ');
        if (bf.property(PropBullet).toBool())
            para += QStringLiteral("{\\pntext\\f%1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf%1\\pnindent0{\\pntxtb\\'B7}}")
                        .arg(symbolFont);
        rtf += para;
        for (auto it = b.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            TState s;
            s.Font = static_cast<int>(fonts.indexOf(fontOf(f)));
            const double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : DefaultFontSize();
            s.HalfPoints = qRound(points * 2);
            const int color = colorOf(f);
            s.Color = color >= 0 ? static_cast<int>(colors.indexOf(color)) + 1 : 0;
            s.Up = qRound(f.property(PropRaise).toInt() / 10.0);
            s.Bold = f.fontWeight() >= QFont::Bold ? 1 : 0;
            s.Italic = f.fontItalic() ? 1 : 0;
            s.Underline = f.fontUnderline() ? 1 : 0;
            s.Strike = f.fontStrikeOut() ? 1 : 0;
            QString ctl;
            if (s.Font != cur.Font)
                ctl += QStringLiteral("\\f%1").arg(s.Font);
            if (s.HalfPoints != cur.HalfPoints)
                ctl += QStringLiteral("\\fs%1").arg(s.HalfPoints);
            if (s.Color != cur.Color)
                ctl += QStringLiteral("\\cf%1").arg(s.Color);
            if (s.Up != cur.Up)
                ctl += QStringLiteral("\\up%1").arg(s.Up);
            if (s.Bold != cur.Bold)
                ctl += s.Bold ? QStringLiteral("\\b") : QStringLiteral("\\b0");
            if (s.Italic != cur.Italic)
                ctl += s.Italic ? QStringLiteral("\\i") : QStringLiteral("\\i0");
            if (s.Underline != cur.Underline)
                ctl += s.Underline ? QStringLiteral("\\ul") : QStringLiteral("\\ulnone");
            if (s.Strike != cur.Strike)
                ctl += s.Strike ? QStringLiteral("\\strike") : QStringLiteral("\\strike0");
            cur = s;
            if (!ctl.isEmpty())
                rtf += ctl + QLatin1Char(' ');
            rtf += EscapeRTF(frag.text());
        }
    }
    rtf += QStringLiteral("\\par\r\n}\r\n");
    return rtf;
}

// ---------------------------------------------------------------------------
// TRTFTextPreparrer

namespace {

void DefaultFontTag(TRTFRichEdit& aEdit, const QStringList& aParams)
{
    const QString name = ParamValue(aParams, QStringLiteral("Name"));
    if (FontInstalled(name))
        aEdit.SetDefaultFontName(name.trimmed());
    int size = 0;
    if (TryStrToInt(ParamValue(aParams, QStringLiteral("Size")), size) && size >= 8 && size <= 30)
        aEdit.SetDefaultFontSize(size);
    int color = 0;
    if (ColorParam(ParamValue(aParams, QStringLiteral("Color")), color))
        aEdit.SetDefaultColor(color);
}

void IndentTag(TRTFRichEdit& aEdit, const QStringList& aParams)
{
    const auto param = [&](const char* aName) -> std::optional<int> {
        int v = 0;
        if (TryStrToInt(ParamValue(aParams, QLatin1String(aName)), v) && v >= -100 && v <= 100)
            return v;
        return std::nullopt;
    };
    aEdit.SetParaIndents(param("FirstLine"), param("Left"), param("Right"));
}

void LineSpacingTag(TRTFRichEdit& aEdit, const QStringList& aParams)
{
    double lines = 1;
    if (!TryStrToFloat(ParamValue(aParams, QStringLiteral("Value")), lines) || lines < 0)
        lines = 1;
    aEdit.SetParaLineSpacing(static_cast<int>(std::lround(lines * 20)));
}

void FontTag(TRTFRichEdit& aEdit, const QStringList& aParams)
{
    const QString name = ParamValue(aParams, QStringLiteral("Name"));
    if (FontInstalled(name))
        aEdit.SetSelFontName(name.trimmed());
    const QString sizeText = ParamValue(aParams, QStringLiteral("Size")).trimmed();
    int size = 0;
    if (TryStrToInt(sizeText, size))
    {
        if (sizeText.startsWith(QLatin1Char('+')) || size < 0)
        {
            // A change of the base size; the change is kept within -5 to 22.
            const int change = std::clamp(size, -5, 22);
            if (change != 0)
                aEdit.SetSelSizeTwips(std::max(1, TRTFRichEdit::BaseFontSize + change) * 20);
        }
        else if (size >= 8 && size <= 30)
            aEdit.SetSelSizeTwips(size * 20);
    }
    int color = 0;
    if (ColorParam(ParamValue(aParams, QStringLiteral("Color")), color))
        aEdit.SetSelColor(color);
}

void BoldTag(TRTFRichEdit& aEdit, const QStringList&)
{
    aEdit.SetSelStyle(true, false, false, false);
}

void ColorTag(TRTFRichEdit& aEdit, const QStringList& aParams)
{
    aEdit.SetSelColor(TagColor(aParams.value(0)));
}

void HighlightTag(TRTFRichEdit& aEdit, const QStringList& aParams)
{
    aEdit.SetSelStyle(true, false, false, false);
    aEdit.SetSelColor(TagColor(aParams.value(0)));
}

void BoldUnderlineTag(TRTFRichEdit& aEdit, const QStringList& aParams)
{
    aEdit.SetSelStyle(true, false, true, false);
    aEdit.SetSelColor(TagColor(ParamValue(aParams, QStringLiteral("COLOR"))));
}

void UnderlineTag(TRTFRichEdit& aEdit, const QStringList& aParams)
{
    aEdit.SetSelStyle(false, false, true, false);
    if (!aParams.isEmpty())
        aEdit.SetSelColor(TagColor(aParams.first()));
}

void ItalicTag(TRTFRichEdit& aEdit, const QStringList&)
{
    aEdit.SetSelStyle(false, true, false, false);
}

void SupTag(TRTFRichEdit& aEdit, const QStringList&)
{
    // Two thirds of the size, raised by one third.
    const int s = static_cast<int>(std::lround(aEdit.SelSize()));
    aEdit.SetSelHeightAndOffset(s * 40 / 3, s * 20 / 3);
}

void BulletTag(TRTFRichEdit& aEdit, const QStringList&)
{
    aEdit.SetSelBullets();
}

}  // namespace

TRTFTextPreparrer::TRTFTextPreparrer()
{
    // The page-wide tags first, so that the others format on top of them.
    FFormatter.Add(QStringLiteral("DefaultFont"), TRTFFormatObj(DefaultFontTag, false));
    FFormatter.Add(QStringLiteral("Indent"), TRTFFormatObj(IndentTag, false));
    FFormatter.Add(QStringLiteral("LineSpacing"), TRTFFormatObj(LineSpacingTag, false));
    FFormatter.Add(QStringLiteral("Font"), TRTFFormatObj(FontTag, true));
    FFormatter.Add(QStringLiteral("Bold"), TRTFFormatObj(BoldTag, true));
    FFormatter.Add(QStringLiteral("Color"), TRTFFormatObj(ColorTag, true));
    FFormatter.Add(QStringLiteral("Highlight"), TRTFFormatObj(HighlightTag, true));
    FFormatter.Add(QStringLiteral("BoldUnderline"), TRTFFormatObj(BoldUnderlineTag, true));
    FFormatter.Add(QStringLiteral("Underline"), TRTFFormatObj(UnderlineTag, true));
    // The disclaimer page offers italic text beside bold and underlined.
    FFormatter.Add(QStringLiteral("Italic"), TRTFFormatObj(ItalicTag, true));
    FFormatter.Add(QStringLiteral("Sup"), TRTFFormatObj(SupTag, true));
    FFormatter.Add(QStringLiteral("Bullet"), TRTFFormatObj(BulletTag, true));
}

TRTFTextPreparrer::~TRTFTextPreparrer() = default;

QString TRTFTextPreparrer::ProcessVars(const QString& aText) const
{
    return FVars.Replace(aText);
}

QString TRTFTextPreparrer::Process(const QString& aText, bool aPrepareRTF)
{
    const QString text = FVars.Count() == 0 ? aText : ProcessVars(aText);
    return aPrepareRTF ? Format(text) : text;
}

QString TRTFTextPreparrer::Format(const QString& aText)
{
    if (!FRichEdit)
        FRichEdit = std::make_unique<TRTFRichEdit>();
    FRichEdit->SetPlainText(aText);
    int applied = 0;
    for (const QString& name : FFormatter.Names())
        applied += ApplyTag(name, *FFormatter.Find(name));
    return applied > 0 ? FRichEdit->ToRTF() : aText;
}

int TRTFTextPreparrer::ApplyTag(const QString& aName, const TRTFFormatObj& aObj)
{
    TRTFRichEdit& edit = *FRichEdit;
    const QString open = FFormatter.OpenDelimitStart + aName;
    const QString& openEnd = FFormatter.OpenDelimitEnd;
    const QString close = FFormatter.CloseDelimitStart + aName + FFormatter.CloseDelimitEnd;

    // An opening of this tag at or after aFrom: "<" + name followed by a
    // blank or the end delimiter (so that "Bold" does not meet
    // "BoldUnderline").
    const auto findOpen = [&](const QString& aText, int aFrom) {
        for (int p = aText.indexOf(open, aFrom, Qt::CaseInsensitive); p >= 0;
             p = aText.indexOf(open, p + 1, Qt::CaseInsensitive))
            if (IsTagBoundary(aText, p + static_cast<int>(open.size()), openEnd))
                return p;
        return -1;
    };

    int applied = 0;
    int searchPos = 0;
    for (;;)
    {
        const QString text = edit.Text();
        const int start = findOpen(text, searchPos);
        if (start < 0)
            break;
        const int nameEnd = start + static_cast<int>(open.size());
        const int gt = text.indexOf(openEnd, nameEnd);
        if (gt < 0)
        {
            searchPos = nameEnd;
            continue;
        }
        QStringList params;
        if (gt > nameEnd)
            params = SplitTagParams(text.mid(nameEnd + 1, gt - nameEnd - 1).trimmed());
        const int afterOpen = gt + static_cast<int>(openEnd.size());
        const int openLen = afterOpen - start;

        if (!aObj.HasCloseParam)
        {
            edit.Delete(start, openLen);
            edit.Select(start, 0);
            aObj.Exec(edit, params);
            ++applied;
            searchPos = start;
            continue;
        }

        const int firstClose = text.indexOf(close, afterOpen, Qt::CaseInsensitive);
        if (firstClose < 0)
        {
            searchPos = nameEnd;
            continue;
        }
        // Nested openings of the same tag before the first closing one pair
        // with the closing tags that follow it.
        int nested = 0;
        for (int p = findOpen(text, afterOpen); p >= 0 && p < firstClose; p = findOpen(text, p + 1))
            ++nested;
        int match = firstClose;
        if (nested > 0)
        {
            int p = firstClose;
            for (int k = 0; k < nested && p >= 0; ++k)
                p = text.indexOf(close, p + static_cast<int>(close.size()), Qt::CaseInsensitive);
            if (p >= 0)
                match = p;
        }
        edit.Delete(start, openLen);
        edit.Delete(match - openLen, static_cast<int>(close.size()));
        edit.Select(start, match - openLen - start);
        aObj.Exec(edit, params);
        ++applied;
    }
    return applied;
}

QString ProcessRTFText(const QString& aText)
{
    TRTFTextPreparrer p;
    return p.Process(aText, true);
}

// ---------------------------------------------------------------------------
// parameters and plain text

QStringList SplitTagParams(const QString& aText)
{
    QStringList items;
    const int n = static_cast<int>(aText.size());
    int i = 0;
    const auto skipBlanks = [&] {
        while (i < n && aText.at(i).unicode() >= 1 && aText.at(i).unicode() <= ' ')
            ++i;
    };
    skipBlanks();
    while (i < n)
    {
        QString item;
        if (aText.at(i) == QLatin1Char('"'))
        {
            ++i;
            while (i < n)
            {
                if (aText.at(i) == QLatin1Char('"'))
                {
                    if (i + 1 < n && aText.at(i + 1) == QLatin1Char('"'))
                    {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += aText.at(i++);
            }
        }
        else
        {
            const int from = i;
            while (i < n && aText.at(i).unicode() > ' ' && aText.at(i) != QLatin1Char(','))
                ++i;
            item = aText.mid(from, i - from);
        }
        items << item;
        skipBlanks();
        if (i < n && aText.at(i) == QLatin1Char(','))
        {
            if (i + 1 >= n)
                items << QString();
            ++i;
            skipBlanks();
        }
    }
    return items;
}

QString RTFToPlainText(const QString& aRTF)
{
    if (!aRTF.trimmed().startsWith(QLatin1String("{\\rtf")))
        return aRTF;
    // Groups whose text is not part of the document.
    static const QStringList skipped = {
        QStringLiteral("fonttbl"), QStringLiteral("colortbl"), QStringLiteral("stylesheet"),
        QStringLiteral("info"),    QStringLiteral("pict"),     QStringLiteral("object"),
        QStringLiteral("pntext"),  QStringLiteral("header"),   QStringLiteral("footer"),
        QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("generator"),
    };
    struct TGroup
    {
        bool Skip = false;
        int UC = 1;
    };
    std::vector<TGroup> groups{TGroup()};
    QString out;
    QByteArray pending;   // 8-bit characters awaiting decoding
    const auto flush = [&] {
        if (!pending.isEmpty())
        {
            out += AnsiToString(pending);
            pending.clear();
        }
    };
    const auto emitText = [&](const QString& aText) {
        if (!groups.back().Skip)
        {
            flush();
            out += aText;
        }
    };
    int skipChars = 0;   // fallback characters after \uN
    const int n = static_cast<int>(aRTF.size());
    bool groupStart = false;
    for (int i = 0; i < n;)
    {
        const QChar c = aRTF.at(i);
        if (c == QLatin1Char('{'))
        {
            groups.push_back(groups.back());
            groupStart = true;
            ++i;
            continue;
        }
        if (c == QLatin1Char('}'))
        {
            if (groups.size() > 1)
                groups.pop_back();
            groupStart = false;
            ++i;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
        {
            ++i;
            continue;
        }
        if (c != QLatin1Char('\\'))
        {
            groupStart = false;
            if (skipChars > 0)
                --skipChars;
            else if (!groups.back().Skip)
                pending += StringToAnsi(QString(c));
            ++i;
            continue;
        }
        // A control symbol or word.
        if (i + 1 >= n)
            break;
        const QChar d = aRTF.at(i + 1);
        if (!d.isLetter())
        {
            i += 2;
            if (d == QLatin1Char('\''))
            {
                bool ok = false;
                const int v = aRTF.mid(i, 2).toInt(&ok, 16);
                i += 2;
                if (skipChars > 0)
                    --skipChars;
                else if (ok && !groups.back().Skip)
                    pending += static_cast<char>(v);
            }
            else if (d == QLatin1Char('*'))
            {
                if (groupStart)
                    groups.back().Skip = true;
            }
            else if (d == QLatin1Char('~'))
                emitText(QString(QChar(0xA0)));
            else if (d == QLatin1Char('\\') || d == QLatin1Char('{') || d == QLatin1Char('}'))
            {
                if (skipChars > 0)
                    --skipChars;
                else if (!groups.back().Skip)
                    pending += static_cast<char>(d.unicode());
            }
            groupStart = false;
            continue;
        }
        int j = i + 1;
        while (j < n && aRTF.at(j).isLetter())
            ++j;
        const QString word = aRTF.mid(i + 1, j - i - 1);
        int k = j;
        if (k < n && (aRTF.at(k) == QLatin1Char('-') || aRTF.at(k).isDigit()))
        {
            ++k;
            while (k < n && aRTF.at(k).isDigit())
                ++k;
        }
        bool hasParam = false;
        const int param = aRTF.mid(j, k - j).toInt(&hasParam);
        if (k < n && aRTF.at(k) == QLatin1Char(' '))
            ++k;
        i = k;
        if (groupStart && skipped.contains(word))
            groups.back().Skip = true;
        groupStart = false;
        if (word == QLatin1String("par") || word == QLatin1String("line"))
            emitText(QStringLiteral("\r\n"));
        else if (word == QLatin1String("tab"))
            emitText(QStringLiteral("\t"));
        else if (word == QLatin1String("uc") && hasParam)
            groups.back().UC = param;
        else if (word == QLatin1String("u") && hasParam)
        {
            emitText(QString(QChar(static_cast<ushort>(param < 0 ? param + 65536 : param))));
            skipChars = groups.back().UC;
        }
    }
    flush();
    return out;
}
