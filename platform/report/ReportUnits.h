#pragma once
// Units of report templates and the text measuring of the report engine.
//
// A template states positions and sizes in its own units (inches unless the
// template says otherwise). The engine converts them through thousandths of
// a millimetre, the one exact common unit:
//   inch = 25400, millimetre = 1000, point (1/72 inch) = 25400 / 72,
//   screen pixel (96 per inch) = 25400 / 96,
//   printer pixel = 25400 / the printer's resolution (dots per inch).
// The report printer is not a device here: it is a resolution (600 dots
// per inch unless a caller says otherwise). Pages of the display list are
// laid out in points.
//
// Text is measured with QFontMetricsF on a device of the asked resolution,
// so a width in printer pixels is what the font's hinting gives at that
// resolution, not a scaled screen width. Every measure that a template
// function or the generator takes of a text goes through the functions
// below, so that the generator and the template functions agree:
//
//   QFont f = ppFont("Arial", 10, true);
//   double w = ppTextWidth(f, "Total", ppDefaultPrinterDpi);        // printer pixels
//   double inches = ppConvertUnits(w, utPrinterPixels, utInches);   // report units
//   QStringList lines = ppWrapText(f, memoText, widthPx, ppDefaultPrinterDpi);
//
// QFont needs the application object of QtGui (tests have one).
#include <QFont>
#include <QString>
#include <QStringList>
#include <limits>

enum TppUnitType
{
    utInches,
    utMillimeters,
    utScreenPixels,
    utPrinterPixels,
    utMMThousandths,
    utPoints,
};

inline constexpr int ppScreenDpi = 96;
inline constexpr int ppDefaultPrinterDpi = 600;

// ---- conversions ------------------------------------------------------------
// aPrinterDpi matters only for printer pixels; a value of 0 or below is
// taken as ppDefaultPrinterDpi.
double ppToMMThousandths(double aValue, TppUnitType aUnits, int aPrinterDpi = ppDefaultPrinterDpi);
double ppFromMMThousandths(double aValue, TppUnitType aUnits, int aPrinterDpi = ppDefaultPrinterDpi);
double ppConvertUnits(double aValue, TppUnitType aFrom, TppUnitType aTo, int aPrinterDpi = ppDefaultPrinterDpi);
inline double ppToPoints(double aValue, TppUnitType aUnits, int aPrinterDpi = ppDefaultPrinterDpi)
{
    return ppConvertUnits(aValue, aUnits, utPoints, aPrinterDpi);
}
inline double ppFromPoints(double aValue, TppUnitType aUnits, int aPrinterDpi = ppDefaultPrinterDpi)
{
    return ppConvertUnits(aValue, utPoints, aUnits, aPrinterDpi);
}
// Thousandths of a millimetre to screen pixels, truncated toward zero (what
// the template function "ppMMToScrrenPixels" answers).
int ppMMToScreenPixels(int aMMThousandths);

// The names templates use: "Inches", "Millimeters", "ScreenPixels",
// "PrinterPixels", "MMThousandths", "Points" (ignoring case). False for any
// other text (aUnits unchanged).
QString ppUnitTypeName(TppUnitType aUnits);
bool ppUnitTypeFromName(const QString& aName, TppUnitType& aUnits);

// ---- fonts and text -----------------------------------------------------------
// A font of that family and size in points (fractions allowed), with the
// face reports draw for that family (ReportFonts.h: "Segoe UI" and the
// other Windows faces become DejaVu faces).
QFont ppFont(const QString& aName, double aSize, bool aBold = false, bool aItalic = false, bool aUnderline = false,
             bool aStrikeOut = false);

// Width of aText on one line in aFont, in pixels of a device of aDpi.
double ppTextWidth(const QFont& aFont, const QString& aText, int aDpi = ppDefaultPrinterDpi);
// Height of one line of aFont (ascent plus descent, without leading), in
// pixels of a device of aDpi. The text does not change it; it is there so
// that a caller measuring "W" or "Ty" says so.
double ppTextHeight(const QFont& aFont, const QString& aText = QString(), int aDpi = ppDefaultPrinterDpi);
// Distance from one line's top to the next: the font's line spacing plus
// aLeading (in the same pixels).
double ppLineSpacing(const QFont& aFont, int aDpi = ppDefaultPrinterDpi, double aLeading = 0);

// Width of aCaption in aFont in screen pixels, rounded to the nearest whole
// pixel (the engine's routine behind "ppGetSpTextWidth").
int ppGetSpTextWidth(const QFont& aFont, const QString& aCaption);

// The lines of aText laid into aWidth pixels of a device of aDpi. Line
// breaks (CR LF, LF or CR) end paragraphs; an empty paragraph is an empty
// line. With aWordWrap, words (runs between blanks) are added while the
// line stays within aWidth; a word wider than a whole line is broken
// between characters; blanks at a wrap are dropped. Without aWordWrap every
// paragraph is one line. Tabs advance to the next of aTabStops (pixels,
// ascending) or, past the last, to the next multiple of eight average
// character widths. A text ending with a line break has no extra empty
// line after it; an empty text has no lines. With aMaxLines, only the
// first aMaxLines lines are made (the same as the first lines of the whole
// text), and no more of the text is measured than they need.
QStringList ppWrapText(const QFont& aFont, const QString& aText, double aWidth, int aDpi = ppDefaultPrinterDpi,
                       bool aWordWrap = true, const QList<double>& aTabStops = {},
                       qsizetype aMaxLines = std::numeric_limits<qsizetype>::max());
// Width of one line as ppWrapText measures it (tabs expanded).
double ppLineWidth(const QFont& aFont, const QString& aLine, int aDpi = ppDefaultPrinterDpi,
                   const QList<double>& aTabStops = {});
