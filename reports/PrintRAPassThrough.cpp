#include "reports/PrintRAPassThrough.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "database/PELXPrintClass.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString Ellipsis = QStringLiteral("...");
const QString LineBreak = QStringLiteral("\r\n");

// The runtime library's Trim: every character up to the blank goes, line
// breaks and tabs included.
QString TrimControls(const QString& aText)
{
    qsizetype first = 0;
    qsizetype last = aText.size() - 1;
    while (first <= last && aText[first].unicode() <= ' ')
        ++first;
    while (last >= first && aText[last].unicode() <= ' ')
        --last;
    return aText.mid(first, last - first + 1);
}

}   // namespace

// ---------------------------------------------------------------------------
// TTruncatedNames

TTruncatedName* TTruncatedNames::Add(const QString& aOriginalName, const QString& aNewName)
{
    const int i = IndexOfNames(aOriginalName, aNewName);
    if (i >= 0)
        return Items(i);
    auto* item = new TTruncatedName(aOriginalName, aNewName);
    TObjectList<TTruncatedName>::Add(item);
    return item;
}

int TTruncatedNames::IndexOfNames(const QString& aOriginalName, const QString& aNewName) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->OriginalName(), aOriginalName) && SameText(Items(i)->NewName(), aNewName))
            return i;
    return -1;
}

TTruncatedName* TTruncatedNames::FindByOriginalName(const QString& aOriginalName) const
{
    for (TTruncatedName* item : *this)
        if (SameText(item->OriginalName(), aOriginalName))
            return item;
    return nullptr;
}

void TTruncatedNames::Delete(TTruncatedName* aItem)
{
    Remove(aItem);
}

bool TTruncatedNames::AltTextExists(const QString& aAltText) const
{
    for (TTruncatedName* item : *this)
        if (SameText(item->NewName(), aAltText))
            return true;
    return false;
}

QString TTruncatedNames::CommaText() const
{
    QString text;
    for (TTruncatedName* item : *this)
        text += QStringLiteral("  ") + item->OriginalName() + QStringLiteral(": ") + item->NewName() + LineBreak;
    return text;
}

QString TNamedTruncatedNames::CommaText() const
{
    return FName + LineBreak + QString(27, QLatin1Char('-')) + LineBreak + FTruncatedNames.CommaText();
}

TNamedTruncatedNames* TNamedTruncatedNamesList::GetByName(const QString& aName) const
{
    for (TNamedTruncatedNames* item : *this)
        if (SameText(item->Name(), aName))
            return item;
    return nullptr;
}

TNamedTruncatedNames* TNamedTruncatedNamesList::Add(const QString& aName)
{
    if (TNamedTruncatedNames* existing = GetByName(aName))
        return existing;
    auto* item = new TNamedTruncatedNames(aName);
    TObjectList<TNamedTruncatedNames>::Add(item);
    return item;
}

QString TNamedTruncatedNamesList::CommaText() const
{
    QString text;
    for (TNamedTruncatedNames* item : *this)
        text += item->CommaText();
    return text;
}

TTruncatedNames& GetTruncatedNames()
{
    static TTruncatedNames names;
    return names;
}

TNamedTruncatedNamesList& GetNamedTruncatedNamesList()
{
    static TNamedTruncatedNamesList list;
    return list;
}

// ---------------------------------------------------------------------------
// text with an ellipsis

const QStringList& TruncationSuffixes()
{
    static const QStringList suffixes = [] {
        QStringList s;
        for (char c = '2'; c <= '9'; ++c)
            s << QString(QLatin1Char(c));
        for (char c = 'A'; c <= 'Z'; ++c)
            s << QString(QLatin1Char(c));
        return s;
    }();
    return suffixes;
}

QString ShortenTextWithEllipsis(const QString& aText, double aLabelWidth, const TTextWidthFunc& aMeasure)
{
    if (aText.isEmpty())
        return aText;
    double width = aMeasure(aText);
    if (!(aLabelWidth < width))
        return aText;
    QString working = aText;
    QString shown;
    do
    {
        working.chop(1);
        shown = working + Ellipsis;
        width = aMeasure(shown);
    } while (!(aLabelWidth > width) && !working.isEmpty());
    return shown;
}

QString FormatTextWithEllipse(TTruncatedNames& aNames, const QString& aText, double aLabelWidth,
                              const TTextWidthFunc& aMeasure)
{
    if (aText.isEmpty())
        return aText;
    const QString shown = ShortenTextWithEllipsis(aText, aLabelWidth, aMeasure);
    TTruncatedName* existing = aNames.FindByOriginalName(aText);
    if (!SameText(shown, aText))
    {
        if (existing)
            existing->SetNewName(shown);
        else
            aNames.Add(aText, shown);
    }
    else if (existing)
    {
        aNames.Delete(existing);
    }
    return shown;
}

QString FormatNamedTextWithEllipse(TNamedTruncatedNamesList& aList, const QString& aName, const QString& aText,
                                   double aLabelWidth, const TTextWidthFunc& aMeasure)
{
    if (aText.isEmpty())
        return aText;
    QString shown = ShortenTextWithEllipsis(aText, aLabelWidth, aMeasure);
    if (aName.isEmpty() || SameText(shown, aText))
        return shown;
    if (TNamedTruncatedNames* named = aList.GetByName(aName))
    {
        // A text printed again (a header on every page) must read as the
        // legend recorded it the first time, suffix included.
        if (TTruncatedName* recorded = named->TruncatedNames().FindByOriginalName(aText))
            return recorded->NewName();
    }
    TTruncatedNames& names = aList.Add(aName)->TruncatedNames();
    const QStringList& suffixes = TruncationSuffixes();
    for (int tried = 0; names.AltTextExists(shown) && tried < suffixes.size(); ++tried)
        shown = shown.left(std::max<qsizetype>(0, shown.size() - 4)) + suffixes[tried] + Ellipsis;
    names.Add(aText, shown);
    return shown;
}

// ---------------------------------------------------------------------------
// column layouts

double TruncateColumnWidth(double aWidth)
{
    if (!std::isfinite(aWidth))
        return 0;
    // A width typed as 0.29 is 0.28999... in binary: the small allowance
    // keeps it at four decimals instead of dropping to 0.2899.
    return std::trunc(aWidth * 10000 + (aWidth < 0 ? -1e-6 : 1e-6)) / 10000;
}

QString ColumnPositionText(double aPosition)
{
    return FloatToStr(aPosition);
}

QStringList EvenColumnPositions(int aCount, double aWidth)
{
    QStringList positions;
    for (int i = 0; i < aCount; ++i)
        positions << ColumnPositionText(i * aWidth);
    return positions;
}

int BandHeaderColumnCount(int aBand2ClmCount, int aBand3ClmCount, int aBand4ClmCount)
{
    return aBand2ClmCount + aBand3ClmCount + aBand4ClmCount + 1;
}

QStringList BandHeaderColumnPositions(double aWidth, int aBand2ClmCount, int aBand3ClmCount)
{
    return {QStringLiteral("0"), ColumnPositionText(aWidth), ColumnPositionText((aBand2ClmCount + 1) * aWidth),
            ColumnPositionText((aBand2ClmCount + aBand3ClmCount + 1) * aWidth)};
}

QStringList AssignedColumnPositions(const QString& aColumnWidthCommaText, double aColumnWidth)
{
    QStringList positions;
    for (const QString& item : aColumnWidthCommaText.split(QLatin1Char(','), Qt::SkipEmptyParts))
    {
        const QString position = item.trimmed();
        if (!position.isEmpty())
            positions << position;
    }
    if (positions.size() == 1)
        positions << ColumnPositionText(aColumnWidth);
    return positions;
}

QString ColumnPositionsCommaText(const QStringList& aPositions)
{
    return aPositions.join(QLatin1Char(','));
}

double GetContribAnalysisColumnWidth(int aColumns)
{
    if (aColumns < 1)
        throw EInvalidOperation(
            QStringLiteral("GetContribAnalysisColumnWidth: the column count must be at least 1 (%1)").arg(aColumns));
    return 7.5 / aColumns;
}

// ---------------------------------------------------------------------------
// BalanceRichTextWidths

bool BalanceRichTextWidths(TBalanceRow& aRow, double aHMargin)
{
    const double available = aRow.Left[3] + aRow.Width[3] - aRow.Left[0] - 6 * aHMargin;
    if (!(available >= 5))
        return false;
    std::array<int, 4> length{};
    int lastUsed = -1;
    for (int i = 0; i < 4; ++i)
        if (aRow.TextLength[i] > 1)
        {
            length[i] = aRow.TextLength[i];
            lastUsed = i;
        }
    if (lastUsed < 0)
        return false;
    for (int i = lastUsed + 1; i < 4; ++i)
    {
        aRow.Visible[i] = false;
        aRow.DividerVisible[i - 1] = false;
    }
    const int n = lastUsed + 1;
    long long total = 0;
    for (int len : length)
        total += len;
    if (n > 1)
    {
        const double share = static_cast<double>(total) / n;
        const long long small = static_cast<long long>(std::trunc(share * 0.5));
        const long long shorter = static_cast<long long>(std::trunc(share * 0.75));
        total = 0;
        for (int& len : length)
        {
            if (len == 0)
                continue;
            if (len < small)
                len = static_cast<int>(std::trunc(len * 1.2));
            else if (len < shorter)
                len = static_cast<int>(std::trunc(len * 1.1));
            total += len;
        }
    }
    double x = aRow.Left[0];
    for (int i = 0; i <= lastUsed; ++i)
    {
        aRow.Left[i] = x;
        aRow.Width[i] = static_cast<double>(length[i]) / static_cast<double>(total) * available;
        if (i < 3)
        {
            x += aRow.Width[i] + aHMargin;
            aRow.DividerLeft[i] = x;
            x += aHMargin;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// text inside circles

ICircleTextCanvas::~ICircleTextCanvas() = default;

TCircleGeometry CircleGeometry(int aWidth, int aHeight, double aMarginFactor)
{
    TCircleGeometry c;
    c.Diameter = std::max(0, std::min(aWidth, aHeight));
    c.Margin = static_cast<int>(std::trunc(c.Diameter * aMarginFactor));
    c.InnerDiameter = c.Diameter - 2 * c.Margin;
    c.InnerRadius = c.Diameter / 2 - c.Margin;
    return c;
}

int CircleHalfWidth(int aRadius, int aTop, int aLineHeight)
{
    const double r = aRadius;
    // Upper half: the line's top edge is its narrowest; lower half: its
    // bottom edge.
    const double y = aTop <= aRadius ? aTop : aTop + aLineHeight;
    const double square = r * r - (y - r) * (y - r);
    if (!(square > 0))
        return 0;
    return static_cast<int>(std::lround(std::sqrt(square)));
}

// Words are separated by blanks and added, each with a blank in front, while
// the line stays narrower than aLineWidth. A word followed by a line break
// ends the line and takes the break with it; such a line keeps its leading
// blank, other lines are trimmed. A single long word on an empty line is
// broken between characters; any other word that does not fit waits for the
// next line.
QString TakeCircleLine(QString& aRemaining, int aLineWidth, ICircleTextCanvas& aCanvas)
{
    aRemaining = TrimControls(aRemaining);
    QString line;
    int accumulated = 0;
    while (!aRemaining.isEmpty())
    {
        qsizetype end = 0;
        while (end < aRemaining.size() && aRemaining[end] != QLatin1Char(' ') && aRemaining[end] != QLatin1Char('\r') &&
               aRemaining[end] != QLatin1Char('\n'))
            ++end;
        if (end == 0 && aRemaining[0] == QLatin1Char(' '))
        {
            aRemaining.remove(0, 1);
            continue;
        }
        const QString word = aRemaining.left(end);
        const bool lastWord = end == aRemaining.size();
        const int width = aCanvas.TextWidth(QLatin1Char(' ') + word);
        if (accumulated + width < aLineWidth)
        {
            line += QLatin1Char(' ') + word;
            accumulated += width;
            aRemaining.remove(0, end);
            if (!aRemaining.isEmpty() && aRemaining[0] != QLatin1Char(' '))
            {
                // A line break: CR LF, or a lone CR or LF.
                const int breakLength = aRemaining.startsWith(QLatin1String("\r\n")) ? 2 : 1;
                aRemaining.remove(0, breakLength);
                return line;
            }
            continue;
        }
        if (lastWord && line.isEmpty())
        {
            qsizetype taken = 0;
            while (taken < word.size() && aCanvas.TextWidth(word.left(taken + 1)) < aLineWidth)
                ++taken;
            line = word.left(taken);
            aRemaining.remove(0, taken);
        }
        break;
    }
    return TrimControls(line);
}

namespace {

// Lays aText from aTop down in the current font, lines aLineHeight apart,
// while text is left and the line's top is inside the inner circle.
int LayLines(ICircleTextCanvas& aCanvas, const TCircleGeometry& aCircle, int aTop, int aLineHeight,
             const QString& aText, bool aDraw)
{
    const int r = aCircle.InnerRadius;
    const int m = aCircle.Margin;
    QString remaining = aText;
    int y = aTop;
    while (!TrimControls(remaining).isEmpty() && y < aCircle.InnerDiameter)
    {
        const int half = CircleHalfWidth(r, y, aLineHeight);
        const QString line = TakeCircleLine(remaining, 2 * half, aCanvas);
        if (aDraw && !line.isEmpty())
            aCanvas.TextOut((2 * half - aCanvas.TextWidth(line)) / 2 + r + m - half, y + m, line);
        y += aLineHeight;
    }
    return y;
}

// A line height that moves the layout on, whatever the font answers.
int MeasuredLineHeight(ICircleTextCanvas& aCanvas)
{
    return std::max(1, aCanvas.LineHeight());
}

// The start, from those at k × aStep (k = 1 .. aSteps), that leaves as much
// space below the text as above it; the first start when already it leaves
// no space.
template <typename Lay>
int BestStart(int aStep, int aSteps, int aInnerDiameter, Lay aLay)
{
    int best = aStep;
    long long bestDifference = std::numeric_limits<long long>::max();
    for (int k = 1; k <= aSteps; ++k)
    {
        const int start = k * aStep;
        const int below = aInnerDiameter - aLay(start);
        if (k == 1 && below < 0)
            return start;
        const long long difference = std::llabs(static_cast<long long>(start) - below);
        if (difference < bestDifference)
        {
            bestDifference = difference;
            best = start;
        }
    }
    return best;
}

}   // namespace

int LayMainCircleText(ICircleTextCanvas& aCanvas, const TCircleGeometry& aCircle, int aStart, int aHeaderFontSize,
                      int aBodyFontSize, const QString& aHeader, const QString& aBody, bool aDraw)
{
    aCanvas.SetFontSize(aHeaderFontSize);
    int y = LayLines(aCanvas, aCircle, aStart, MeasuredLineHeight(aCanvas), aHeader, aDraw);
    aCanvas.SetFontSize(aBodyFontSize);
    const int h = MeasuredLineHeight(aCanvas);
    return LayLines(aCanvas, aCircle, y + h / 2, h, aBody, aDraw);
}

int LayCircleText(ICircleTextCanvas& aCanvas, const TCircleGeometry& aCircle, int aStart, const QString& aBody,
                  bool aDraw)
{
    return LayLines(aCanvas, aCircle, aStart, MeasuredLineHeight(aCanvas), aBody, aDraw);
}

void DrawMainCircleText(ICircleTextCanvas& aCanvas, const TCircleGeometry& aCircle, int aHeaderFontSize,
                        int aBodyFontSize, const QString& aHeader, const QString& aBody)
{
    aCanvas.SetFontSize(std::min(aHeaderFontSize, aBodyFontSize));
    const int step = std::max(1, MeasuredLineHeight(aCanvas) / 2);
    const int steps = std::max(0, aCircle.InnerRadius) / step + 1;
    const int start = BestStart(step, steps, aCircle.InnerDiameter, [&](int aStart) {
        return LayMainCircleText(aCanvas, aCircle, aStart, aHeaderFontSize, aBodyFontSize, aHeader, aBody, false);
    });
    LayMainCircleText(aCanvas, aCircle, start, aHeaderFontSize, aBodyFontSize, aHeader, aBody, true);
}

void DrawCircleVCenterText(ICircleTextCanvas& aCanvas, const TCircleGeometry& aCircle, const QString& aBody)
{
    const int step = std::max(1, MeasuredLineHeight(aCanvas) / 3);
    const int steps = std::max(0, aCircle.InnerDiameter) / step + 1;
    const int start = BestStart(step, steps, aCircle.InnerDiameter,
                                [&](int aStart) { return LayCircleText(aCanvas, aCircle, aStart, aBody, false); });
    LayCircleText(aCanvas, aCircle, start, aBody, true);
}

// ---------------------------------------------------------------------------
// small functions

double MaxFloat(double aValue1, double aValue2)
{
    return aValue2 >= aValue1 ? aValue2 : aValue1;
}

QString FormatMoney(double aValue, bool aShowPennies)
{
    return FormatCurrencyText(aValue, aShowPennies ? 2 : 0);
}

QString ReportTrimmedPercent(double aValue, int aMaxDecimals)
{
    // More decimals than a double holds only pad with zeros that go again.
    return FormatTrimmedPercent(aValue, std::clamp(aMaxDecimals, 0, 18));
}

QString FormatSimple(const QString& aFormatStr, const QString& aParam)
{
    auto invalid = [&aFormatStr]() {
        return EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(aFormatStr));
    };
    auto number = [&](qsizetype& i) {
        int n = -1;
        while (i < aFormatStr.size() && aFormatStr[i].isDigit())
        {
            n = (n < 0 ? 0 : n) * 10 + aFormatStr[i].digitValue();
            if (n > 1000)
                throw invalid();
            ++i;
        }
        return n;
    };
    QString out;
    int next = 0;
    for (qsizetype i = 0; i < aFormatStr.size(); ++i)
    {
        if (aFormatStr[i] != QLatin1Char('%'))
        {
            out += aFormatStr[i];
            continue;
        }
        if (++i >= aFormatStr.size())
            throw invalid();
        if (aFormatStr[i] == QLatin1Char('%'))
        {
            out += QLatin1Char('%');
            continue;
        }
        const qsizetype start = i;
        const int index = number(i);
        if (i < aFormatStr.size() && aFormatStr[i] == QLatin1Char(':'))
        {
            next = std::max(0, index);
            ++i;
        }
        else
        {
            i = start;
        }
        bool left = false;
        if (i < aFormatStr.size() && aFormatStr[i] == QLatin1Char('-'))
        {
            left = true;
            ++i;
        }
        const int width = number(i);
        int precision = -1;
        if (i < aFormatStr.size() && aFormatStr[i] == QLatin1Char('.'))
        {
            ++i;
            precision = std::max(0, number(i));
        }
        // One argument, a text: only "%s" takes it.
        if (i >= aFormatStr.size() || next != 0 || aFormatStr[i].toLower() != QLatin1Char('s'))
            throw invalid();
        ++next;
        QString piece = precision >= 0 ? aParam.left(precision) : aParam;
        if (width > piece.size())
            piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
    }
    return out;
}

// ---------------------------------------------------------------------------
// chart pictures

IDrawChartImage::~IDrawChartImage() = default;

namespace {

std::shared_ptr<IDrawChartImage>& DrawChartImageRef()
{
    static std::shared_ptr<IDrawChartImage> drawer;
    return drawer;
}

}   // namespace

void SetDrawChartImage(std::shared_ptr<IDrawChartImage> aDrawer)
{
    DrawChartImageRef() = std::move(aDrawer);
}

void ClearDrawChartImage()
{
    DrawChartImageRef().reset();
}

IDrawChartImage* GetDrawChartImage()
{
    return DrawChartImageRef().get();
}

void UpdateChartImage(const QString& aName, TppDrawImage* aDrawImage)
{
    // Keeps the drawer alive through the call even if it clears itself.
    std::shared_ptr<IDrawChartImage> drawer = DrawChartImageRef();
    if (!drawer)
        return;
    try
    {
        drawer->DrawChartImage(aName, aDrawImage);
    }
    catch (...)
    {
        // A chart that cannot be drawn leaves its picture empty; the report
        // still prints.
    }
}

// ---------------------------------------------------------------------------
// report variables

void SetReportVariable(const QString& aName, const QVariant& aValue)
{
    GetReportVariables().GetByName(aName)->SetValue(aValue);
}
