#include "platform/report/ReportUnits.h"

#include "platform/report/ReportFonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <map>

namespace {

constexpr double MMThousandthsPerInch = 25400.0;

int EffectiveDpi(int aDpi)
{
    return aDpi > 0 ? aDpi : ppDefaultPrinterDpi;
}

// Thousandths of a millimetre in one unit.
double UnitSize(TppUnitType aUnits, int aPrinterDpi)
{
    switch (aUnits)
    {
    case utInches: return MMThousandthsPerInch;
    case utMillimeters: return 1000.0;
    case utScreenPixels: return MMThousandthsPerInch / ppScreenDpi;
    case utPrinterPixels: return MMThousandthsPerInch / EffectiveDpi(aPrinterDpi);
    case utMMThousandths: return 1.0;
    case utPoints: return MMThousandthsPerInch / 72.0;
    }
    return MMThousandthsPerInch;
}

// A device of the asked resolution for QFontMetricsF: a small image whose
// dots per metre give its logical resolution. One per resolution, kept.
const QImage& MeasureDevice(int aDpi)
{
    thread_local std::map<int, QImage> devices;
    auto it = devices.find(aDpi);
    if (it == devices.end())
    {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(aDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        it = devices.emplace(aDpi, image).first;
    }
    return it->second;
}

QFontMetricsF Metrics(const QFont& aFont, int aDpi)
{
    return QFontMetricsF(aFont, &MeasureDevice(EffectiveDpi(aDpi)));
}

double TabWidth(const QFontMetricsF& aMetrics)
{
    return 8 * aMetrics.averageCharWidth();
}

// The x where a tab at aX ends.
double NextTab(double aX, const QList<double>& aTabStops, const QFontMetricsF& aMetrics)
{
    for (double stop : aTabStops)
        if (stop > aX)
            return stop;
    const double step = TabWidth(aMetrics);
    if (step <= 0)
        return aX;
    return (std::floor(aX / step) + 1) * step;
}

double MeasureLine(const QFontMetricsF& aMetrics, const QString& aLine, const QList<double>& aTabStops)
{
    if (!aLine.contains(QLatin1Char('\t')))
        return aMetrics.horizontalAdvance(aLine);
    double x = 0;
    const QStringList parts = aLine.split(QLatin1Char('\t'));
    for (int i = 0; i < parts.size(); ++i)
    {
        x += aMetrics.horizontalAdvance(parts[i]);
        if (i + 1 < parts.size())
            x = NextTab(x, aTabStops, aMetrics);
    }
    return x;
}

// Whether aText fits into aWidth as one line. A text of more than a few
// thousand characters is measured whole only when its start fits:
// measuring 40 million characters takes minutes and gigabytes.
bool FitsOneLine(const QFontMetricsF& aMetrics, QStringView aText, double aWidth, const QList<double>& aTabStops)
{
    constexpr qsizetype MeasureWholeUpTo = 4096;
    if (aText.size() > MeasureWholeUpTo &&
        MeasureLine(aMetrics, aText.left(MeasureWholeUpTo).toString(), aTabStops) > aWidth)
        return false;
    return MeasureLine(aMetrics, aText.toString(), aTabStops) <= aWidth;
}

// Splits a word wider than aWidth into pieces that fit (at least one
// character each), at most aMaxPieces of them (the rest of the word is
// then left out).
QStringList BreakWord(const QFontMetricsF& aMetrics, const QString& aWord, double aWidth,
                      const QList<double>& aTabStops, qsizetype aMaxPieces)
{
    QStringList pieces;
    QString piece;
    for (QChar c : aWord)
    {
        QString trial = piece + c;
        if (!piece.isEmpty() && MeasureLine(aMetrics, trial, aTabStops) > aWidth)
        {
            pieces << piece;
            if (pieces.size() >= aMaxPieces)
                return pieces;
            piece = QString(c);
        }
        else
            piece = trial;
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

// Adds the lines of aParagraph to aLines until aLines holds aMaxLines.
void WrapParagraph(const QFontMetricsF& aMetrics, QStringView aParagraph, double aWidth, const QList<double>& aTabStops,
                   QStringList& aLines, qsizetype aMaxLines)
{
    if (aLines.size() >= aMaxLines)
        return;
    if (FitsOneLine(aMetrics, aParagraph, aWidth, aTabStops))
    {
        aLines << aParagraph.toString();
        return;
    }
    QString line;
    // Starts a line with aWord, breaking it when it is wider than a line.
    auto place = [&](const QString& aWord) {
        if (FitsOneLine(aMetrics, aWord, aWidth, aTabStops))
        {
            line = aWord;
            return;
        }
        // The lines still wanted, and the piece that goes on in the line.
        const qsizetype room = aMaxLines - aLines.size();
        const QStringList pieces = BreakWord(aMetrics, aWord, aWidth, aTabStops,
                                             room < std::numeric_limits<qsizetype>::max() ? room + 1 : room);
        for (int i = 0; i + 1 < pieces.size(); ++i)
            aLines << pieces[i];
        line = pieces.isEmpty() ? QString() : pieces.last();
    };
    // Adds aWord to the line or wraps; false once the lines are enough.
    auto add = [&](const QString& aWord) {
        if (line.isEmpty())
            place(aWord);
        else if (MeasureLine(aMetrics, line + aWord, aTabStops) <= aWidth)
            line += aWord;
        else
        {
            aLines << line;
            QString next = aWord;
            while (next.startsWith(QLatin1Char(' ')))
                next.remove(0, 1);
            place(next);
        }
        return aLines.size() < aMaxLines;
    };
    // Words keep the blanks in front of them, so a line keeps its inner
    // spacing; the blanks in front of a line's first word are dropped at a
    // wrap (not at the start of the paragraph). They are taken one at a
    // time, so that no more of the paragraph is looked at than its lines
    // up to aMaxLines need.
    QString word;
    bool inBlanks = true;
    for (QChar c : aParagraph)
    {
        const bool blank = c == QLatin1Char(' ');
        if (blank && !inBlanks && !word.isEmpty())
        {
            if (!add(word))
                return;
            word.clear();
        }
        inBlanks = blank;
        word += c;
    }
    if (!word.isEmpty() && !add(word))
        return;
    aLines << line;
}

}   // namespace

double ppToMMThousandths(double aValue, TppUnitType aUnits, int aPrinterDpi)
{
    return aValue * UnitSize(aUnits, aPrinterDpi);
}

double ppFromMMThousandths(double aValue, TppUnitType aUnits, int aPrinterDpi)
{
    return aValue / UnitSize(aUnits, aPrinterDpi);
}

double ppConvertUnits(double aValue, TppUnitType aFrom, TppUnitType aTo, int aPrinterDpi)
{
    if (aFrom == aTo)
        return aValue;
    return aValue * UnitSize(aFrom, aPrinterDpi) / UnitSize(aTo, aPrinterDpi);
}

int ppMMToScreenPixels(int aMMThousandths)
{
    return static_cast<int>(std::trunc(ppFromMMThousandths(aMMThousandths, utScreenPixels)));
}

QString ppUnitTypeName(TppUnitType aUnits)
{
    switch (aUnits)
    {
    case utInches: return QStringLiteral("Inches");
    case utMillimeters: return QStringLiteral("Millimeters");
    case utScreenPixels: return QStringLiteral("ScreenPixels");
    case utPrinterPixels: return QStringLiteral("PrinterPixels");
    case utMMThousandths: return QStringLiteral("MMThousandths");
    case utPoints: return QStringLiteral("Points");
    }
    return QStringLiteral("Inches");
}

bool ppUnitTypeFromName(const QString& aName, TppUnitType& aUnits)
{
    for (TppUnitType u : {utInches, utMillimeters, utScreenPixels, utPrinterPixels, utMMThousandths, utPoints})
        if (aName.compare(ppUnitTypeName(u), Qt::CaseInsensitive) == 0)
        {
            aUnits = u;
            return true;
        }
    return false;
}

QFont ppFont(const QString& aName, double aSize, bool aBold, bool aItalic, bool aUnderline, bool aStrikeOut)
{
    QFont font(aName);
    font.setPointSizeF(aSize > 0 ? aSize : 1);
    font.setBold(aBold);
    font.setItalic(aItalic);
    font.setUnderline(aUnderline);
    font.setStrikeOut(aStrikeOut);
    // Measured with the face that is drawn.
    return ReportFont(font);
}

double ppTextWidth(const QFont& aFont, const QString& aText, int aDpi)
{
    return Metrics(aFont, aDpi).horizontalAdvance(aText);
}

double ppTextHeight(const QFont& aFont, const QString& /*aText*/, int aDpi)
{
    return Metrics(aFont, aDpi).height();
}

double ppLineSpacing(const QFont& aFont, int aDpi, double aLeading)
{
    return Metrics(aFont, aDpi).lineSpacing() + aLeading;
}

int ppGetSpTextWidth(const QFont& aFont, const QString& aCaption)
{
    return qRound(ppTextWidth(aFont, aCaption, ppScreenDpi));
}

double ppLineWidth(const QFont& aFont, const QString& aLine, int aDpi, const QList<double>& aTabStops)
{
    return MeasureLine(Metrics(aFont, aDpi), aLine, aTabStops);
}

QStringList ppWrapText(const QFont& aFont, const QString& aText, double aWidth, int aDpi, bool aWordWrap,
                       const QList<double>& aTabStops, qsizetype aMaxLines)
{
    QStringList lines;
    if (aText.isEmpty() || aMaxLines <= 0)
        return lines;
    const QFontMetricsF metrics = Metrics(aFont, aDpi);
    // Paragraph by paragraph, each seen in place, so that no more of a long
    // text is copied than the lines up to aMaxLines need.
    const qsizetype n = aText.size();
    qsizetype start = 0;
    while (lines.size() < aMaxLines)
    {
        qsizetype end = start;
        while (end < n && aText[end] != QLatin1Char('\r') && aText[end] != QLatin1Char('\n'))
            ++end;
        const QStringView paragraph = QStringView(aText).mid(start, end - start);
        if (!aWordWrap || paragraph.isEmpty())
            lines << paragraph.toString();
        else
            WrapParagraph(metrics, paragraph, aWidth, aTabStops, lines, aMaxLines);
        if (end >= n)
            break;
        // CR LF, CR or LF ends the paragraph; a final one adds no line.
        start = end + (aText[end] == QLatin1Char('\r') && end + 1 < n && aText[end + 1] == QLatin1Char('\n') ? 2 : 1);
        if (start >= n)
            break;
    }
    return lines;
}
