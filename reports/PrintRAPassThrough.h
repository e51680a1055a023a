#pragma once
// The functions the program lends to report templates: record position tests
// on pipelines, component searches, text measuring, column layouts of
// sub-reports, texts shortened with an ellipsis (with a record of what was
// shortened, for the legends under grids), money and percent texts, text
// book lookups, report variables, chart pictures drawn by the program and the
// text laid out inside the circles of the Pension Max reports.
//
// Stored templates call these by their registered names, so the names, the
// parameter lists and the results are a fixed interface ("IsFristRecord" is
// spelled so on purpose). RegisterPassThroughFunctions enters all of them in
// the template function registry once at program start.
//
// The computing parts are plain functions below, over a measuring callback
// and plain numbers, so that they are tested without a report; the
// registered functions (PrintRAPassThroughFunctions.cpp) feed them from the
// report objects and measure with the report engine's text measuring on the
// report's printer resolution.
//
//     QString shown = FormatNamedTextWithEllipse(GetNamedTruncatedNamesList(), "RetireGrid",
//                                                "Required Minimum Distribution", 1.1, measure);
//     // "Required Mi..."; the legend prints GetNamedTruncatedNamesList().CommaText()
#include "core/types/ObjectList.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>

// ---------------------------------------------------------------------------
// records of shortened texts

class TTruncatedName
{
public:
    TTruncatedName(const QString& aOriginalName, const QString& aNewName)
        : FOriginalName(aOriginalName), FNewName(aNewName)
    {}
    const QString& OriginalName() const { return FOriginalName; }
    void SetOriginalName(const QString& aValue) { FOriginalName = aValue; }
    // The shortened text.
    const QString& NewName() const { return FNewName; }
    void SetNewName(const QString& aValue) { FNewName = aValue; }

private:
    QString FOriginalName;
    QString FNewName;
};

// Texts compare without regard to case.
class TTruncatedNames : public TObjectList<TTruncatedName>
{
public:
    // Appends the pair unless a pair with both texts equal is there already;
    // returns the new or the existing entry.
    TTruncatedName* Add(const QString& aOriginalName, const QString& aNewName);
    // Position of the pair with both texts equal; -1 when none.
    int IndexOfNames(const QString& aOriginalName, const QString& aNewName) const;
    // The first entry for that full text; null when none.
    TTruncatedName* FindByOriginalName(const QString& aOriginalName) const;
    // Removes and frees aItem when the list holds it.
    void Delete(TTruncatedName* aItem);
    using TObjectList<TTruncatedName>::Delete;
    // True when some entry's shortened text is aAltText.
    bool AltTextExists(const QString& aAltText) const;
    // One line per entry: two blanks, the full text, ": ", the shortened
    // text, a line break (CR LF).
    QString CommaText() const;
};

class TNamedTruncatedNames
{
public:
    explicit TNamedTruncatedNames(const QString& aName) : FName(aName) {}
    const QString& Name() const { return FName; }
    TTruncatedNames& TruncatedNames() { return FTruncatedNames; }
    const TTruncatedNames& TruncatedNames() const { return FTruncatedNames; }
    // The name, a line break, 27 hyphens, a line break, then the entries.
    QString CommaText() const;

private:
    QString FName;
    TTruncatedNames FTruncatedNames;
};

class TNamedTruncatedNamesList : public TObjectList<TNamedTruncatedNames>
{
public:
    // The entry of that name (ignoring case); null when none.
    TNamedTruncatedNames* GetByName(const QString& aName) const;
    // The entry of that name, appended when missing.
    TNamedTruncatedNames* Add(const QString& aName);
    // The entries' texts one after the other.
    QString CommaText() const;
};

// The program's two lists, made on first use and freed at program end. The
// unnamed list lives until a template calls ResetTruncatedLabels; the print
// window empties the named list before each print run, and the Gap Analysis
// report modules read its entries "DBOptionGridRecords" and "RetireGrid".
TTruncatedNames& GetTruncatedNames();
TNamedTruncatedNamesList& GetNamedTruncatedNamesList();

// ---------------------------------------------------------------------------
// text with an ellipsis

// The width of a text in the label's font, in the report's units.
using TTextWidthFunc = std::function<double(const QString& aText)>;

// The suffixes that tell apart two texts shortened alike under one name:
// "2" to "9", then "A" to "Z" (34).
const QStringList& TruncationSuffixes();

// aText when it is narrower than aLabelWidth; else aText losing characters
// from its end until the rest followed by "..." is narrower than the label
// (just "..." when nothing fits). An empty text stays empty.
QString ShortenTextWithEllipsis(const QString& aText, double aLabelWidth, const TTextWidthFunc& aMeasure);

// ShortenTextWithEllipsis, recorded in aNames: a shortened text enters or
// updates the entry of its full text; a text that fits removes an entry of
// its full text.
QString FormatTextWithEllipse(TTruncatedNames& aNames, const QString& aText, double aLabelWidth,
                              const TTextWidthFunc& aMeasure);

// ShortenTextWithEllipsis, recorded under aName in aList. Two different
// texts that shorten alike under one name are told apart: the later one has
// the character before "..." replaced by the next suffix that is not taken
// yet (after 34 tries the last one stays, taken or not). A text already
// recorded under aName gets its recorded shortened text again. Nothing is
// recorded for an empty name or text, nor for a text that fits.
QString FormatNamedTextWithEllipse(TNamedTruncatedNamesList& aList, const QString& aName, const QString& aText,
                                   double aLabelWidth, const TTextWidthFunc& aMeasure);

// ---------------------------------------------------------------------------
// column layouts of reports

// A column width truncated to four decimals (0.75 stays 0.75, 1.23456 gives
// 1.2345).
double TruncateColumnWidth(double aWidth);
// A column position as templates store it: the number in the program's
// format ("0", "0.75", "2.25").
QString ColumnPositionText(double aPosition);
// aCount positions 0, w, 2w, ... for ConfigBPReportColumns.
QStringList EvenColumnPositions(int aCount, double aWidth);
// The columns of the retirement-accumulation and contribution-analysis band
// headers: a caption column and three bands of aBand2, aBand3, aBand4
// columns. The count is aBand2 + aBand3 + aBand4 + 1; the four positions
// are 0, w, (aBand2 + 1) w and (aBand2 + aBand3 + 1) w.
int BandHeaderColumnCount(int aBand2ClmCount, int aBand3ClmCount, int aBand4ClmCount);
QStringList BandHeaderColumnPositions(double aWidth, int aBand2ClmCount, int aBand3ClmCount);
// The positions AssignReportColumns sets from a comma text: the text's
// items, with the column width appended when there is exactly one.
QStringList AssignedColumnPositions(const QString& aColumnWidthCommaText, double aColumnWidth);
// Positions as one comma text ("0,0.75,2.25").
QString ColumnPositionsCommaText(const QStringList& aPositions);

// 7.5 inches shared by aColumns columns; raises EInvalidOperation for a
// count below 1.
double GetContribAnalysisColumnWidth(int aColumns);

// ---------------------------------------------------------------------------
// sharing a row among four rich texts

// Up to four rich texts side by side with a divider line between each two;
// divider i stands in front of rich text i + 1.
struct TBalanceRow
{
    std::array<double, 4> Left{};
    std::array<double, 4> Width{};
    // The length of each rich text's whole text.
    std::array<int, 4> TextLength{};
    std::array<bool, 4> Visible{true, true, true, true};
    std::array<double, 3> DividerLeft{};
    std::array<bool, 3> DividerVisible{true, true, true};
};

// Shares the row's width (from the first rich text's left to the fourth's
// right edge, less six margins) among the rich texts up to the last one with
// more than one character, by their lengths, shorter ones weighted up; the
// rich texts after it are hidden with the dividers in front of them. False
// (and the row unchanged) when the width is below 5 or no rich text has
// more than one character.
bool BalanceRichTextWidths(TBalanceRow& aRow, double aHMargin);

// ---------------------------------------------------------------------------
// text inside circles

// What laying text into a circle needs of a canvas, in screen pixels.
class ICircleTextCanvas
{
public:
    virtual ~ICircleTextCanvas();
    // The width of aText in the current font.
    virtual int TextWidth(const QString& aText) = 0;
    // The height of "Ty" in the current font, truncated.
    virtual int LineHeight() = 0;
    virtual void SetFontSize(int aSize) = 0;
    virtual void TextOut(int aX, int aY, const QString& aText) = 0;
};

// The circle of a paint box: diameter D (the smaller side), margin m (D times
// the margin factor, truncated), inner diameter D - 2m, inner radius
// D div 2 - m.
struct TCircleGeometry
{
    int Diameter = 0;
    int Margin = 0;
    int InnerDiameter = 0;
    int InnerRadius = 0;
};
TCircleGeometry CircleGeometry(int aWidth, int aHeight, double aMarginFactor);

// The half chord of a circle of radius aRadius for a line of height
// aLineHeight whose top is aTop below the top of the circle: at the top
// edge of a line in the upper half, at its bottom edge in the lower half;
// 0 outside the circle.
int CircleHalfWidth(int aRadius, int aTop, int aLineHeight);

// Takes one line of at most aLineWidth from the front of aRemaining (see the
// rules in the implementation) and returns it.
QString TakeCircleLine(QString& aRemaining, int aLineWidth, ICircleTextCanvas& aCanvas);

// Lays aHeader (at aHeaderFontSize) and then aBody (at aBodyFontSize, half a
// line lower) into the circle from aStart down, and draws the lines centred
// when aDraw. Returns the position below the last line.
int LayMainCircleText(ICircleTextCanvas& aCanvas, const TCircleGeometry& aCircle, int aStart, int aHeaderFontSize,
                      int aBodyFontSize, const QString& aHeader, const QString& aBody, bool aDraw);
// Lays aBody in the current font from aStart down; as above.
int LayCircleText(ICircleTextCanvas& aCanvas, const TCircleGeometry& aCircle, int aStart, const QString& aBody,
                  bool aDraw);

// The main circle of a Pension Max report: the header and the body placed so
// that the space above them equals the space below as nearly as possible.
// The circle itself is the caller's to draw.
void DrawMainCircleText(ICircleTextCanvas& aCanvas, const TCircleGeometry& aCircle, int aHeaderFontSize,
                        int aBodyFontSize, const QString& aHeader, const QString& aBody);
// The same for one text in the current font.
void DrawCircleVCenterText(ICircleTextCanvas& aCanvas, const TCircleGeometry& aCircle, const QString& aBody);

// ---------------------------------------------------------------------------
// small functions

// aValue2 when it is greater than or equal to aValue1, else aValue1.
double MaxFloat(double aValue1, double aValue2);
// The program's currency text, with cents or rounded to whole dollars.
QString FormatMoney(double aValue, bool aShowPennies);
// aValue with up to aMaxDecimals decimals, trailing zeros removed, then "%"
// (the template function "TrimmedPercent").
QString ReportTrimmedPercent(double aValue, int aMaxDecimals);
// aFormatStr formatted with one text argument ("%s", with index, width and
// precision; "%%"); raises EConvertError for any other conversion, as the
// general format routine does for a text argument.
QString FormatSimple(const QString& aFormatStr, const QString& aParam);

// Sets the report variable aName (made when missing) to aValue.
void SetReportVariable(const QString& aName, const QVariant& aValue);

// ---------------------------------------------------------------------------
// chart pictures

class TppDrawImage;

// Draws the program's chart of a name into a report's draw-image component.
class IDrawChartImage
{
public:
    virtual ~IDrawChartImage();
    virtual void DrawChartImage(const QString& aName, TppDrawImage* aDrawImage) = 0;
};

// The print window installs its drawer while it generates reports.
void SetDrawChartImage(std::shared_ptr<IDrawChartImage> aDrawer);
void ClearDrawChartImage();
IDrawChartImage* GetDrawChartImage();
// Asks the installed drawer for the chart; does nothing without one and
// swallows any failure of the drawer.
void UpdateChartImage(const QString& aName, TppDrawImage* aDrawImage);

// ---------------------------------------------------------------------------
// sub-reports

class TppCustomReport;
class TppSubReport;

// The sub-report named aName (ignoring case) in the report's bands, in band
// and object order, each sub-report's own report searched before going on;
// null when none.
TppSubReport* FindSubReport(const TppCustomReport& aReport, const QString& aName);

// ---------------------------------------------------------------------------
// registration

class TraFunctionRegistry;

// Enters the 33 functions in aRegistry under their registered names, in
// their fixed order; a second call replaces them.
void RegisterPassThroughFunctions(TraFunctionRegistry& aRegistry);
// Removes them again.
void UnregisterPassThroughFunctions(TraFunctionRegistry& aRegistry);
// The registered names in registration order.
const QStringList& PassThroughFunctionNames();
