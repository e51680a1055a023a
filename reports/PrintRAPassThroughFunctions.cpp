// The registered functions: they read the report objects and hand them to the
// plain functions of PrintRAPassThrough.h.
#include "reports/PrintRAPassThrough.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "platform/report/ReportFunctions.h"
#include "platform/report/ReportObjects.h"
#include "platform/report/ReportUnits.h"
#include "reports/Multilingual.h"

#include <QPainter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------------------
// the registered functions

namespace {

// Units and printer resolution of the report a component prints on (inches
// and the default printer when it is on no report yet).
struct TReportMeasure
{
    TppUnitType Units = utInches;
    int Dpi = ppDefaultPrinterDpi;

    // A null report is allowed and leaves both defaults in place, so every conversion below works
    // for a component that stands on no report.
    explicit TReportMeasure(const TppCustomReport* aReport)
    {
        if (aReport)
        {
            Units = aReport->Units();
            Dpi = aReport->PrinterSetup().PrinterDpi;
        }
    }
    // Takes the report from the object and leaves the null case to the constructor above.
    explicit TReportMeasure(const TppCommunicator& aObject) : TReportMeasure(aObject.Report()) {}

    // All four conversions pass the same Units and Dpi, so a value taken to pixels and back
    // through one TReportMeasure stays on one scale. With units of inches and a Dpi of 600, a
    // value of 0.5 becomes 300 printer pixels. Results are doubles; callers that need whole pixels
    // round them themselves.
    double ToPrinterPixels(double aValue) const { return ppConvertUnits(aValue, Units, utPrinterPixels, Dpi); }
    double FromPrinterPixels(double aValue) const { return ppConvertUnits(aValue, utPrinterPixels, Units, Dpi); }
    double ToScreenPixels(double aValue) const { return ppConvertUnits(aValue, Units, utScreenPixels, Dpi); }
    double FromScreenPixels(double aValue) const { return ppConvertUnits(aValue, utScreenPixels, Units, Dpi); }
    // A text's width in aFont measured on the report printer, in the
    // report's units.
    double TextWidth(const TppFont& aFont, const QString& aText) const
    {
        // The width is measured in printer pixels at the report's Dpi and only then brought to
        // report units, so it can be compared directly with a component's Width.
        return FromPrinterPixels(ppTextWidth(aFont.ToQFont(), aText, Dpi));
    }
};

// The text a component shows.
QString DisplayedText(const TppComponent& aComponent)
{
    if (const auto* text = dynamic_cast<const TppCustomText*>(&aComponent))
        return text->Text();
    if (const auto* memo = dynamic_cast<const TppCustomMemo*>(&aComponent))
        return memo->Text();
    if (const auto* rich = dynamic_cast<const TppCustomRichText*>(&aComponent))
        return rich->PlainText();
    return QString();
}

// The lines of a memo as the engine wraps them on the report printer.
int WrappedLineCount(const TppCustomMemo& aMemo)
{
    const TReportMeasure measure(aMemo);
    // The wrapping below works in printer pixels, so the tab stops must be brought to the same
    // scale as the width.
    QList<double> tabs;
    for (double stop : aMemo.TabStops())
        tabs << measure.ToPrinterPixels(stop);
    // The lines as one text, each ended by a line break: an empty last line
    // is a line of its own.
    QString text;
    // Two lines "a" and "" become "a", break, break, so the empty second line keeps its own break.
    // A memo without lines gives an empty text.
    for (const QString& line : aMemo.Lines())
        text += line + QLatin1Char('\n');
    return static_cast<int>(ppWrapText(aMemo.Font().ToQFont(), text, measure.ToPrinterPixels(aMemo.Width()),
                                       measure.Dpi, aMemo.WordWrap(), tabs)
                                .size());
}

// Columns of a child report: margins 0, the count, the positions.
void SetChildColumns(TppCustomReport& aReport, int aCount, const QStringList& aPositions)
{
    aReport.PrinterSetup().MarginLeft = 0;
    aReport.PrinterSetup().MarginRight = 0;
    aReport.SetColumnCount(aCount);
    aReport.SetColumnPositions(aPositions);
}

// A missing subreport is skipped without an error, which lets a caller configure two subreports in
// a row when only one of them was handed over. The width is truncated before the positions are
// built from it. The band 4 count goes into the number of columns only; the positions are built
// from bands 2 and 3.
void ConfigBandHeaderColumns(TppSubReport* aSubReport, double aWidth, int aBand2, int aBand3, int aBand4)
{
    if (!aSubReport)
        return;
    SetChildColumns(aSubReport->ChildReport(), BandHeaderColumnCount(aBand2, aBand3, aBand4),
                    BandHeaderColumnPositions(TruncateColumnWidth(aWidth), aBand2, aBand3));
}

// Reads a 64-bit script integer and limits it to the range of int instead of letting the cast cut
// off its upper bits: 3000000000 becomes 2147483647, not a negative number.
int ParamInt(const TraParamList& aParams, int aIndex)
{
    return static_cast<int>(std::clamp<std::int64_t>(aParams.GetInteger(aIndex), std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Base of every function: listed under "Custom".
class TetdCustomFunctions : public TraSystemFunction
{
public:
    QString Category() const override { return QStringLiteral("Custom"); }
};

// A function with a fixed signature and a body.
#define PELX_PASS_THROUGH(ClassName, Signature, IsFunc)                                                                \
    class ClassName : public TetdCustomFunctions                                                                       \
    {                                                                                                                  \
    public:                                                                                                            \
        QString GetSignature() const override { return QStringLiteral(Signature); }                                    \
        bool IsFunction() const override { return IsFunc; }                                                            \
        void ExecuteFunction(TraParamList& aParams) override;                                                          \
    };                                                                                                                 \
    void ClassName::ExecuteFunction(TraParamList& aParams)

// The macro declares the class and then opens the definition of its ExecuteFunction, so the braces
// that follow each use are that method's body. Parameters are read by position, counted from 0 in
// the order of the signature.
PELX_PASS_THROUGH(TetdPipelineRecordCount,
                  "function GetDBPipelineRecordCount(aDBPipeline: TppCustomDataPipeline): integer;", true)
{
    // The count stays 0 for a missing pipeline, one of another kind, or a database pipeline whose
    // data source is absent or not active.
    int count = 0;
    if (auto* db = aParams.GetObject<TppDBPipeline>(0))
    {
        if (db->DataSource() && db->DataSource()->Active())
            count = db->DataSource()->RecordCount();
    }
    else if (auto* jit = aParams.GetObject<TppJITPipeline>(0))
    {
        count = jit->RecordCount();
    }
    aParams.SetResult(count);
}

// Positions count from 0: the last record stands at the record count less
// one, for both kinds.
PELX_PASS_THROUGH(TetdIsLastRecord, "function IsLastRecord(aDBPipeline: TppDataPipeline): boolean;", true)
{
    // With 5 records the last one has index 4, and 4 + 1 equals 5. A database pipeline must also
    // have an active data source and must not stand at its end; a pipeline of neither kind gives
    // false.
    bool last = false;
    if (auto* db = aParams.GetObject<TppDBPipeline>(0))
        last =
            db->DataSource() && db->DataSource()->Active() && !db->Eof() && db->RecordIndex() + 1 == db->RecordCount();
    else if (auto* jit = aParams.GetObject<TppJITPipeline>(0))
        last = jit->RecordIndex() + 1 == jit->RecordCount();
    aParams.SetResult(last);
}

PELX_PASS_THROUGH(TetdIsFirstRecord, "function IsFirstRecord(aDBPipeline: TppDataPipeline): boolean;", true)
{
    // The same two kinds of pipeline as in IsLastRecord. The data source is tested for presence
    // and activity before the index is asked for, and the order of the && terms matters because
    // the first one guards against a null source.
    bool first = false;
    if (auto* db = aParams.GetObject<TppDBPipeline>(0))
        first = db->DataSource() && db->DataSource()->Active() && db->RecordIndex() == 0;
    else if (auto* jit = aParams.GetObject<TppJITPipeline>(0))
        first = jit->RecordIndex() == 0;
    aParams.SetResult(first);
}

PELX_PASS_THROUGH(TetdIsFindReportComponent,
                  "function FindReportComponent(aReport: TppCommunicator; aName: String): TppCommunicator;", true)
{
    // The first argument need not be a report: the search runs in the report that the given object
    // returns from Report(). No object, no report and no component of that name all lead to the
    // same result, the value made from a null pointer.
    TppCommunicator* found = nullptr;
    if (auto* object = aParams.GetObject<TppCommunicator>(0))
        if (TppCustomReport* report = object->Report())
            found = report->FindComponent(aParams.GetString(1));
    aParams.SetResult(ReportObjectValue(found));
}

PELX_PASS_THROUGH(TetdGetClassCount, "function GetClassCount(aBand: TppBand; aClassName: String): integer;", true)
{
    // Compares each object's own class name as text, so objects of a derived class are not counted
    // under the name of their base. A missing band gives 0.
    int count = 0;
    if (auto* band = aParams.GetObject<TppBand>(0))
    {
        const QString className = aParams.GetString(1);
        for (TppComponent* c : band->Objects())
            if (SameText(c->ClassName(), className))
                ++count;
    }
    aParams.SetResult(count);
}

PELX_PASS_THROUGH(
    TetdGetObjectByClassAndIndex,
    "function GetObjectByClassAndIndex(aParent: TppBand; aClassName: string; aIndex: integer): TppComponent;", true)
{
    // A null result covers a missing band as well as an index past the last match.
    TppComponent* found = nullptr;
    if (auto* band = aParams.GetObject<TppBand>(0))
    {
        const QString className = aParams.GetString(1);
        std::int64_t index = aParams.GetInteger(2);
        // The index is lowered only when the class name matches, because && skips its right side
        // otherwise. Asking for index 1 among label, line, label: the first label compares 1 and
        // leaves 0, the line is passed over, the second label compares 0 and is returned. An index
        // of -1 only moves further from 0 and finds nothing.
        for (TppComponent* c : band->Objects())
            if (SameText(c->ClassName(), className) && index-- == 0)
            {
                found = c;
                break;
            }
    }
    aParams.SetResult(ReportObjectValue(found));
}

PELX_PASS_THROUGH(TetdClearRichEditAttrbs, "procedure ClearRichTextSelAttr(aRichText: TppDBRichText);", false)
{
    // Asks for the base class, so other rich text components than the one named in the signature
    // are accepted too.
    auto* rich = aParams.GetObject<TppCustomRichText>(0);
    if (!rich)
        return;
    QTextDocument& doc = rich->Document();
    // Qt counts the closing paragraph separator as a character, so the last position a cursor can
    // take is one less than the count. For "Hello" the count is 6 and the end is 5; an empty
    // document gives 0.
    const int end = std::max(0, doc.characterCount() - 1);
    // Start and stop are both kept inside the document, since QTextCursor refuses positions out of
    // range. In "Hello", a selection start of 3 with a length of 10 becomes 3 to 5, and a negative
    // length becomes an empty range.
    const int start = std::clamp(rich->SelStart(), 0, end);
    const int stop = std::clamp(start + std::max(0, rich->SelLength()), start, end);
    QTextCursor cursor(&doc);
    // The first call puts anchor and position at the start; the second moves only the position,
    // which selects the text between them.
    cursor.setPosition(start);
    cursor.setPosition(stop, QTextCursor::KeepAnchor);
    // Only these four properties are set in the format, and merging changes no others: font
    // family, size and colour of the selected text stay as they are. Setting the whole format
    // instead would lose them.
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    plain.setFontUnderline(false);
    plain.setFontStrikeOut(false);
    cursor.mergeCharFormat(plain);
}

PELX_PASS_THROUGH(TetdConfigureBatchPaySubReportColumns,
                  "procedure ConfigBPReportColumns(aReport: TppReport; aSubReportName: string; aColumnCount: integer; "
                  "aWidth: double);",
                  false)
{
    // A missing report or an unknown subreport name ends the call with nothing changed.
    auto* report = aParams.GetObject<TppCustomReport>(0);
    if (!report)
        return;
    TppSubReport* sub = FindSubReport(*report, aParams.GetString(1));
    if (!sub)
        return;
    const int count = ParamInt(aParams, 2);
    const double width = TruncateColumnWidth(aParams.GetFloat(3));
    TppChildReport& child = sub->ChildReport();
    // The old positions are dropped first, so a count of 1 or less ends with no positions instead
    // of those from an earlier call.
    child.ColumnPositions().clear();
    SetChildColumns(child, count, {});
    // Width and positions matter only for several columns. With a single column the child keeps
    // the column width it already had.
    if (count > 1)
    {
        child.SetColumnWidth(width);
        child.SetColumnPositions(EvenColumnPositions(count, width));
    }
}

// The result is in screen pixels and needs no report, unlike ppGetLabelWidth, which measures on
// the report's printer and answers in report units. A missing font gives 0.
PELX_PASS_THROUGH(TetdppGetSpTextWidth, "function ppGetSpTextWidth(aFont: TFont; aCaption: String): integer;", true)
{
    const TppFont* font = aParams.GetObject<TppFont>(0);
    aParams.SetResult(font ? ppGetSpTextWidth(font->ToQFont(), aParams.GetString(1)) : 0);
}

PELX_PASS_THROUGH(TetdppGetLabelWidth, "function ppGetLabelWidth(aLabel: TppCustomText): single;", true)
{
    const auto* label = aParams.GetObject<TppCustomText>(0);
    // The label's own report supplies units and resolution. The 0.0 for a missing label keeps the
    // result a double in both cases.
    aParams.SetResult(label ? TReportMeasure(*label).TextWidth(label->Font(), label->Text()) : 0.0);
}

PELX_PASS_THROUGH(TetdppGetLabelHeight, "function ppGetLabelHeight(aLabel: TppCustomText): single;", true)
{
    double height = 0;
    if (const auto* label = aParams.GetObject<TppCustomText>(0))
    {
        const TReportMeasure measure(*label);
        // The height is that of the label's whole text at printer resolution, converted to report
        // units, and is independent of the height the label is set to.
        height = measure.FromPrinterPixels(ppTextHeight(label->Font().ToQFont(), label->Text(), measure.Dpi));
    }
    aParams.SetResult(height);
}

PELX_PASS_THROUGH(TetdppConfigReportHeader,
                  "procedure ConfigReportHeader(aHeader: TppComponent; aLine: TppLine; aCustomer: TppCustomText; "
                  "aDate: TppSystemVariable);",
                  false)
{
    const auto* header = aParams.GetObject<TppComponent>(0);
    if (!header)
        return;
    const TReportMeasure measure(*header);
    // All parts are summed in screen pixels, because the text width comes in that unit while Left
    // is in report units. A header at 30 pixels with a text 120 pixels wide gives 30 + 120 + 10 =
    // 160 for the line, and 170 for the customer and the date.
    const int x = ppGetSpTextWidth(header->Font().ToQFont(), DisplayedText(*header)) +
                  qRound(measure.ToScreenPixels(header->Left())) + 10;
    // Each of the three objects is optional and is moved on its own. Customer and date get the
    // same left edge.
    if (auto* line = aParams.GetObject<TppLine>(1))
        line->SetLeft(measure.FromScreenPixels(x));
    if (auto* customer = aParams.GetObject<TppCustomText>(2))
        customer->SetLeft(measure.FromScreenPixels(x + 10));
    if (auto* date = aParams.GetObject<TppSystemVariable>(3))
        date->SetLeft(measure.FromScreenPixels(x + 10));
}

PELX_PASS_THROUGH(TetdppMemoLineCount, "function GetMemoLineCount(aMemo: TppMemo): integer;", true)
{
    const auto* memo = aParams.GetObject<TppCustomMemo>(0);
    aParams.SetResult(memo ? WrappedLineCount(*memo) : 0);
}

PELX_PASS_THROUGH(TetdppRetireAccumBandClmHeader,
                  "procedure ConfigRetireAccumBandClmHeader(aReport:TppSubReport; aWidth:double; aBand2ClmCount, "
                  "aBand3ClmCount, aBand4ClmCount: integer);",
                  false)
{
    // The width is parameter 1 and the three column counts follow it; a missing subreport is dealt
    // with in ConfigBandHeaderColumns.
    ConfigBandHeaderColumns(aParams.GetObject<TppSubReport>(0), aParams.GetFloat(1), ParamInt(aParams, 2),
                            ParamInt(aParams, 3), ParamInt(aParams, 4));
}

// Fits a footer memo to its text and keeps its bottom edge where it was.
PELX_PASS_THROUGH(TetdppAdjustFooterMemo, "procedure AdjustFooterMemo(aMemo: TppCustomMemo);", false)
{
    auto* memo = aParams.GetObject<TppCustomMemo>(0);
    if (!memo)
        return;
    const TReportMeasure measure(*memo);
    // One line's height is rounded to whole printer pixels before it is multiplied, so every line
    // counts the same: 3 lines of 49.6 pixels need 3 * 50 = 150, not 149.
    const int lineHeight = qRound(ppTextHeight(memo->Font().ToQFont(), QStringLiteral("W"), measure.Dpi));
    const int needed = WrappedLineCount(*memo) * lineHeight;
    const int height = qRound(measure.ToPrinterPixels(memo->Height()));
    if (needed == height)
        return;
    // The difference is taken from the old height, so it must be worked out from the value read
    // before SetHeight. It is positive when the text needs more room, which moves the top up, and
    // negative when the memo shrinks, which moves it down.
    const double difference = measure.FromPrinterPixels(needed - height);
    memo->SetHeight(measure.FromPrinterPixels(needed + 1));
    memo->SetTop(memo->Top() - difference);
}

PELX_PASS_THROUGH(TetdFormatTextWithEllipse,
                  "function FormatTextWithEllipse(aReport: TppCustomReport; aLabel: TppLabel; aText: String): string;",
                  true)
{
    // The report may be missing, in which case the label's own report gives the measure. The label
    // is required for measuring: without it there is no font and no width, and the text is
    // returned uncut.
    const auto* report = aParams.GetObject<TppCustomReport>(0);
    const auto* label = aParams.GetObject<TppCustomText>(1);
    const QString text = aParams.GetString(2);
    if (!label)
    {
        aParams.SetResult(text);
        return;
    }
    const TReportMeasure measure(report ? report : label->Report());
    // The formatter gets the available width and a way to measure, both in report units, so it
    // needs no report object itself. The list of truncated names is the one that
    // ResetTruncatedLabels clears.
    aParams.SetResult(FormatTextWithEllipse(GetTruncatedNames(), text, label->Width(), [&](const QString& aText) {
        return measure.TextWidth(label->Font(), aText);
    }));
}

PELX_PASS_THROUGH(TetdNamedFormatTextWithEllipse,
                  "function FormatNamedTextWithEllipse(aReport: TppCustomReport; aLabel: TppLabel; aName, aText: "
                  "String): string;",
                  true)
{
    const auto* report = aParams.GetObject<TppCustomReport>(0);
    const auto* label = aParams.GetObject<TppCustomText>(1);
    // "aName, aText" in the signature declares two parameters, so the name is at 2 and the text at
    // 3.
    const QString text = aParams.GetString(3);
    // As in FormatTextWithEllipse, no label means no width to cut to, and the text goes back
    // unchanged.
    if (!label)
    {
        aParams.SetResult(text);
        return;
    }
    const TReportMeasure measure(report ? report : label->Report());
    aParams.SetResult(
        FormatNamedTextWithEllipse(GetNamedTruncatedNamesList(), aParams.GetString(2), text, label->Width(),
                                   [&](const QString& aText) { return measure.TextWidth(label->Font(), aText); }));
}

PELX_PASS_THROUGH(TetdAssignRptColumns,
                  "procedure AssignReportColumns(aReport: TppCustomReport; aColumnWith: double; "
                  "aColumnWidthCommaText: String);",
                  false)
{
    auto* report = aParams.GetObject<TppCustomReport>(0);
    if (!report)
        return;
    // The truncated width is used both for the comparison and for the new setting. Comparing the
    // raw argument could show a difference on each call, although the report already holds the
    // truncated value.
    const double width = TruncateColumnWidth(aParams.GetFloat(1));
    const QString commaText = aParams.GetString(2);
    // Leaves the report untouched when both the width and the list of positions already match, so
    // a repeated call with the same values sets nothing again.
    if (!DoubleValuesDiffer(report->ColumnWidth(), width) &&
        SameText(ColumnPositionsCommaText(report->ColumnPositions()), commaText))
        return;
    // The number of columns is not passed in; it follows from the positions, so count and
    // positions agree.
    const QStringList positions = AssignedColumnPositions(commaText, width);
    report->SetColumnCount(static_cast<int>(positions.size()));
    report->SetColumnWidth(width);
    report->SetColumnPositions(positions);
}

PELX_PASS_THROUGH(TetdppGetValueInBook, "function GetValueInBook(aBookType: string; aKeyValue: string): string;", true)
{
    aParams.SetResult(GetMultilingual().GetValueInBook(aParams.GetString(0), aParams.GetString(1)));
}

PELX_PASS_THROUGH(TetdppFormatSimple, "function FormatSimple(aFormatStr: string; aParam: string): string;", true)
{
    aParams.SetResult(FormatSimple(aParams.GetString(0), aParams.GetString(1)));
}

// Takes no parameters. It empties the shared list between runs, so names gathered for one report
// do not carry over to the next.
PELX_PASS_THROUGH(TetdppResetTruncatedLabels, "procedure ResetTruncatedLabels;", false)
{
    (void)aParams;
    GetTruncatedNames().Clear();
}

PELX_PASS_THROUGH(TetdppMaxFloat, "function MaxFloat(aValue1, aValue2: double): double;", true)
{
    aParams.SetResult(MaxFloat(aParams.GetFloat(0), aParams.GetFloat(1)));
}

PELX_PASS_THROUGH(TetdppFormatMoney, "function FormatMoney(aValue: double; aShowPennies: boolean): string;", true)
{
    aParams.SetResult(FormatMoney(aParams.GetFloat(0), aParams.GetBoolean(1)));
}

PELX_PASS_THROUGH(TetdppTrimmedPercent, "function TrimmedPercent(aValue: double; aMaxDecimals: integer): string;", true)
{
    // The number of decimals goes through ParamInt and is limited to the range of int before it is
    // used.
    aParams.SetResult(ReportTrimmedPercent(aParams.GetFloat(0), ParamInt(aParams, 1)));
}

PELX_PASS_THROUGH(TetdppContribAnalysisBandClmHeader,
                  "procedure ConfigContribAnalysisBandClmHeader(aReport, aReportDescrip:TppSubReport; aWidth:double; "
                  "aBand2ClmCount, aBand3ClmCount, aBand4ClmCount: integer);",
                  false)
{
    // The two subreports take parameters 0 and 1, which moves the width to 2 and the counts to 3
    // to 5. Both get the same columns, and either one may be missing without affecting the other.
    const double width = aParams.GetFloat(2);
    const int band2 = ParamInt(aParams, 3);
    const int band3 = ParamInt(aParams, 4);
    const int band4 = ParamInt(aParams, 5);
    ConfigBandHeaderColumns(aParams.GetObject<TppSubReport>(0), width, band2, band3, band4);
    ConfigBandHeaderColumns(aParams.GetObject<TppSubReport>(1), width, band2, band3, band4);
}

PELX_PASS_THROUGH(TetdppGetContribAnalysisColumnWidth,
                  "function GetContribAnalysisColumnWidth(aColumns: integer): double;", true)
{
    aParams.SetResult(GetContribAnalysisColumnWidth(ParamInt(aParams, 0)));
}

PELX_PASS_THROUGH(TetdppBatchGapBalanceDBRichTextWidths,
                  "procedure BGBalanceRichTexts(aRichText1, aRichText2, aRichText3, aRichText4: TppDBRichText; "
                  "aDivider1, aDivider2, aDivider3: TppLine; aHMargin: double);",
                  false)
{
    // All seven objects are collected and checked before any is changed, so an error leaves the
    // row as it was. The messages count from 1: a missing object at parameter 2 is reported as
    // rich text 3.
    std::array<TppCustomRichText*, 4> texts{};
    std::array<TppLine*, 3> dividers{};
    for (int i = 0; i < 4; ++i)
    {
        texts[i] = aParams.GetObject<TppCustomRichText>(i);
        if (!texts[i])
            throw EInvalidOperation(QStringLiteral("BGBalanceRichTexts: rich text %1 is missing").arg(i + 1));
    }
    for (int i = 0; i < 3; ++i)
    {
        // The dividers follow the four texts, at parameters 4 to 6, and the margin is at 7.
        dividers[i] = aParams.GetObject<TppLine>(4 + i);
        if (!dividers[i])
            throw EInvalidOperation(QStringLiteral("BGBalanceRichTexts: divider %1 is missing").arg(i + 1));
    }
    // The layout is worked out on plain numbers: the components are read into the row, the row is
    // balanced, and the results are written back.
    TBalanceRow row;
    for (int i = 0; i < 4; ++i)
    {
        // SelLength gives the length of the selection, so the whole text must be selected first
        // for it to stand for the text's length. The text stays selected afterwards.
        texts[i]->SelectAll();
        row.Left[i] = texts[i]->Left();
        row.Width[i] = texts[i]->Width();
        row.TextLength[i] = texts[i]->SelLength();
        row.Visible[i] = texts[i]->Visible();
    }
    for (int i = 0; i < 3; ++i)
    {
        row.DividerLeft[i] = dividers[i]->Left();
        row.DividerVisible[i] = dividers[i]->Visible();
    }
    // A false result means there is nothing to apply, and the components keep their positions,
    // widths and visibility.
    if (!BalanceRichTextWidths(row, aParams.GetFloat(7)))
        return;
    for (int i = 0; i < 4; ++i)
    {
        texts[i]->SetLeft(row.Left[i]);
        texts[i]->SetWidth(row.Width[i]);
        texts[i]->SetVisible(row.Visible[i]);
    }
    for (int i = 0; i < 3; ++i)
    {
        dividers[i]->SetLeft(row.DividerLeft[i]);
        dividers[i]->SetVisible(row.DividerVisible[i]);
    }
}

// The paint box's canvas as the circle layout sees it: screen pixels, the
// box's font at a size of its own (the component's font stays as it is).
class TPaintBoxCircleCanvas : public ICircleTextCanvas
{
public:
    // Keeps a reference to the painter, which must outlive the canvas, but a copy of the font. The
    // circle functions make a canvas for a single Draw, where this holds.
    TPaintBoxCircleCanvas(QPainter& aPainter, const TppPaintBox& aBox)
        : FPainter(aPainter), FFont(aBox.Font()), FDpi(TReportMeasure(aBox).Dpi)
    {}
    int TextWidth(const QString& aText) override { return ppGetSpTextWidth(FFont.ToQFont(), aText); }
    int LineHeight() override
    {
        // "Ty" has both a tall letter and one that reaches below the baseline. The height is
        // measured at printer resolution, converted to screen pixels and cut to a whole number:
        // 15.8 becomes 15.
        const double printerPixels = ppTextHeight(FFont.ToQFont(), QStringLiteral("Ty"), FDpi);
        return static_cast<int>(std::trunc(ppConvertUnits(printerPixels, utPrinterPixels, utScreenPixels, FDpi)));
    }
    // Changes the copy only and applies to every later measurement and output. A size of 0 or less
    // becomes 1, so a layout that keeps shrinking the font cannot reach an invalid size.
    void SetFontSize(int aSize) override { FFont.Size = std::max(1, aSize); }
    void TextOut(int aX, int aY, const QString& aText) override
    {
        // The font is set at each output because SetFontSize may have changed it since the last
        // one. This also replaces the painter's pen, so shapes that need another pen colour must
        // be drawn before the text.
        FPainter.setFont(FFont.ToQFont());
        FPainter.setPen(FFont.Color);
        // The rectangle is far larger than any circle here needs, so with left and top alignment
        // it only fixes the starting corner; the text is neither wrapped nor clipped by it.
        FPainter.drawText(QRectF(aX, aY, 1e5, 1e5), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, aText);
    }

private:
    QPainter& FPainter;
    TppFont FFont;
    int FDpi;
};

// Base of the two circle functions: the report and the paint box of the
// call under way.
class TetdBaseCircleText : public TetdCustomFunctions
{
public:
    bool IsFunction() const override { return false; }
    void ExecuteFunction(TraParamList& aParams) override
    {
        Report = aParams.GetObject<TppCustomReport>(0);
        PaintBox = aParams.GetObject<TppPaintBox>(1);
        // Clears both pointers on every way out, including the early return and the exceptions, so
        // the function object holds no pointer to a report or paint box between calls. It is
        // declared right after they are set for that reason.
        struct TReset
        {
            TetdBaseCircleText& F;
            ~TReset()
            {
                F.Report = nullptr;
                F.PaintBox = nullptr;
            }
        } reset{*this};
        if (!PaintBox)
            return;
        // A missing paint box ends the call silently, but a paint box without a canvas is an
        // error, because there is nothing to draw on outside its printing.
        QPainter* painter = PaintBox->Canvas();
        if (!painter)
            throw EInvalidOperation(
                QStringLiteral("%1: the paint box %2 can be drawn only while it prints (its OnPrint event)")
                    .arg(ParseFunctionSignature(GetSignature()).RoutineName, PaintBox->UserName()));
        // Units come from the report passed in, or from the paint box's own report when none is
        // given.
        const TReportMeasure measure(Report ? static_cast<const TppCustomReport*>(Report) : PaintBox->Report());
        const TCircleGeometry circle =
            CircleGeometry(qRound(measure.ToScreenPixels(PaintBox->Width())),
                           qRound(measure.ToScreenPixels(PaintBox->Height())), MarginFactor());
        // Pen, brush and font set in Draw are undone afterwards, so they do not affect what is
        // painted next on the same canvas.
        painter->save();
        Draw(aParams, *painter, circle);
        painter->restore();
    }

    // Set for the duration of ExecuteFunction and null otherwise; Draw can rely on PaintBox but
    // must allow for a null Report.
    TppCustomReport* Report = nullptr;
    TppPaintBox* PaintBox = nullptr;

protected:
    // The share of margin each circle function wants, handed to CircleGeometry before Draw is
    // called.
    virtual double MarginFactor() const = 0;
    virtual void Draw(TraParamList& aParams, QPainter& aPainter, const TCircleGeometry& aCircle) = 0;

    // The circle from (1, 1) to (D, D), the right and bottom edges excluded
    // as a device context draws it.
    static QRectF CircleRect(const TCircleGeometry& aCircle)
    {
        // A diameter of 100 gives a size of 98, from 1 to 99 in both directions. Diameters below 2
        // give 0 instead of a negative size.
        const double size = std::max(0, aCircle.Diameter - 2);
        return QRectF(1, 1, size, size);
    }
};

class TetdPMaxMainCircle : public TetdBaseCircleText
{
public:
    QString GetSignature() const override
    {
        return QStringLiteral("procedure PMaxDrawMainCircle(aReport: TppCustomReport; aPB: TppPaintBox; "
                              "aHeaderFontSize, aBodyFontSize: integer; aHeader, aBody: string);");
    }

protected:
    double MarginFactor() const override { return 0.05; }
    void Draw(TraParamList& aParams, QPainter& aPainter, const TCircleGeometry& aCircle) override
    {
        QPen pen(PaintBox->Pen().Color);
        pen.setWidth(2);
        aPainter.setPen(pen);
        // A clear brush must become Qt's empty brush; using its colour would fill the circle and
        // cover what lies behind it.
        if (PaintBox->Brush().Style == bsClear)
            aPainter.setBrush(Qt::NoBrush);
        else
            aPainter.setBrush(PaintBox->Brush().Color);
        // The circle comes before the text: its fill would otherwise cover the text, and the text
        // output changes the pen.
        aPainter.drawEllipse(CircleRect(aCircle));
        TPaintBoxCircleCanvas canvas(aPainter, *PaintBox);
        DrawMainCircleText(canvas, aCircle, ParamInt(aParams, 2), ParamInt(aParams, 3), aParams.GetString(4),
                           aParams.GetString(5));
    }
};

class TetdPMaxCircleVCenterText : public TetdBaseCircleText
{
public:
    QString GetSignature() const override
    {
        return QStringLiteral(
            "procedure PMaxCircleVCenterText(aReport: TppCustomReport; aPB: TppPaintBox; aBody: string);");
    }

protected:
    double MarginFactor() const override { return 0.04; }
    void Draw(TraParamList& aParams, QPainter& aPainter, const TCircleGeometry& aCircle) override
    {
        // Only the outline is drawn, with the pen the painter already has, so anything painted
        // earlier inside the circle stays visible.
        aPainter.setBrush(Qt::NoBrush);
        aPainter.drawEllipse(CircleRect(aCircle));
        TPaintBoxCircleCanvas canvas(aPainter, *PaintBox);
        DrawCircleVCenterText(canvas, aCircle, aParams.GetString(2));
    }
};

PELX_PASS_THROUGH(TetdReportPageBottom, "function GetPageBottom(aReport: TppCustomReport): integer;", true)
{
    const auto* report = aParams.GetObject<TppCustomReport>(0);
    // The value is passed on as the report gives it, without conversion; a missing report gives 0.
    aParams.SetResult(report ? report->PageBottom() : 0);
}

PELX_PASS_THROUGH(TedtppMMToScrrenPixels,
                  "function ppMMToScrrenPixels(aMMValue: integer; aReport: TppReport): integer;", true)
{
    aParams.SetResult(ppMMToScreenPixels(ParamInt(aParams, 0)));
}

PELX_PASS_THROUGH(TedtppSetReportVariable, "procedure SetReportVariable(aName: string; aValue: variant);", false)
{
    SetReportVariable(aParams.GetString(0), aParams.GetVariant(1));
}

PELX_PASS_THROUGH(TedtppUpdateChartImage, "procedure UpdateChartImage(aName: string; aDrawImage: TppDrawImage);", false)
{
    UpdateChartImage(aParams.GetString(0), aParams.GetObject<TppDrawImage>(1));
}

#undef PELX_PASS_THROUGH

// One row per function. Name is the key for both registering and unregistering, so the two calls
// use the same spelling.
struct TPassThroughEntry
{
    const char* Name;
    const char* ClassName;
    TraFunctionFactory Factory;
};

template <typename F>
TraFunctionFactory FactoryOf()
{
    // The lambda captures nothing and makes a new object at each call. The conversion to the base
    // pointer is written out so that the lambda's return type is the same for every class.
    return [] { return std::unique_ptr<TraSystemFunction>(std::make_unique<F>()); };
}

// The single source for registering, unregistering and listing the names. A new function needs a
// row here besides its class; without it the class exists but is not registered. The table is
// built at the first call and kept for the rest of the program, so references to it stay valid.
const std::vector<TPassThroughEntry>& PassThroughEntries()
{
    static const std::vector<TPassThroughEntry> entries = {
        {"GetDBPipelineRecordCount", "TetdPipelineRecordCount", FactoryOf<TetdPipelineRecordCount>()},
        {"IsLastRecord", "TetdIsLastRecord", FactoryOf<TetdIsLastRecord>()},
        {"IsFristRecord", "TetdIsFirstRecord", FactoryOf<TetdIsFirstRecord>()},
        {"FindReportComponent", "TetdIsFindReportComponent", FactoryOf<TetdIsFindReportComponent>()},
        {"GetClassCount", "TetdGetClassCount", FactoryOf<TetdGetClassCount>()},
        {"GetObjectByClassAndIndex", "TetdGetObjectByClassAndIndex", FactoryOf<TetdGetObjectByClassAndIndex>()},
        {"ClearRichTextSelAttr", "TetdClearRichEditAttrbs", FactoryOf<TetdClearRichEditAttrbs>()},
        {"ConfigBPReportColumns", "TetdConfigureBatchPaySubReportColumns",
         FactoryOf<TetdConfigureBatchPaySubReportColumns>()},
        {"ppGetSpTextWidth", "TetdppGetSpTextWidth", FactoryOf<TetdppGetSpTextWidth>()},
        {"ppGetLabelWidth", "TetdppGetLabelWidth", FactoryOf<TetdppGetLabelWidth>()},
        {"ppGetLabelHeight", "TetdppGetLabelHeight", FactoryOf<TetdppGetLabelHeight>()},
        {"ConfigReportHeader", "TetdppConfigReportHeader", FactoryOf<TetdppConfigReportHeader>()},
        {"GetMemoLineCount", "TetdppMemoLineCount", FactoryOf<TetdppMemoLineCount>()},
        {"ConfigRetireAccumBandClmHeader", "TetdppRetireAccumBandClmHeader",
         FactoryOf<TetdppRetireAccumBandClmHeader>()},
        {"AdjustFooterMemo", "TetdppAdjustFooterMemo", FactoryOf<TetdppAdjustFooterMemo>()},
        {"FormatTextWithEllipse", "TetdFormatTextWithEllipse", FactoryOf<TetdFormatTextWithEllipse>()},
        {"FormatNamedTextWithEllipse", "TetdNamedFormatTextWithEllipse", FactoryOf<TetdNamedFormatTextWithEllipse>()},
        {"AssignReportColumns", "TetdAssignRptColumns", FactoryOf<TetdAssignRptColumns>()},
        {"GetValueInBook", "TetdppGetValueInBook", FactoryOf<TetdppGetValueInBook>()},
        {"FormatSimple", "TetdppFormatSimple", FactoryOf<TetdppFormatSimple>()},
        {"ResetTruncatedLabels", "TetdppResetTruncatedLabels", FactoryOf<TetdppResetTruncatedLabels>()},
        {"MaxFloat", "TetdppMaxFloat", FactoryOf<TetdppMaxFloat>()},
        {"FormatMoney", "TetdppFormatMoney", FactoryOf<TetdppFormatMoney>()},
        {"TrimmedPercent", "TetdppTrimmedPercent", FactoryOf<TetdppTrimmedPercent>()},
        {"ConfigContribAnalysisBandClmHeader", "TetdppContribAnalysisBandClmHeader",
         FactoryOf<TetdppContribAnalysisBandClmHeader>()},
        {"GetContribAnalysisColumnWidth", "TetdppGetContribAnalysisColumnWidth",
         FactoryOf<TetdppGetContribAnalysisColumnWidth>()},
        {"BGBalanceRichTexts", "TetdppBatchGapBalanceDBRichTextWidths",
         FactoryOf<TetdppBatchGapBalanceDBRichTextWidths>()},
        {"PMaxDrawMainCircle", "TetdPMaxMainCircle", FactoryOf<TetdPMaxMainCircle>()},
        {"PMaxCircleVCenterText", "TetdPMaxCircleVCenterText", FactoryOf<TetdPMaxCircleVCenterText>()},
        {"GetPageBottom", "TetdReportPageBottom", FactoryOf<TetdReportPageBottom>()},
        {"ppMMToScrrenPixels", "TedtppMMToScrrenPixels", FactoryOf<TedtppMMToScrrenPixels>()},
        {"SetReportVariable", "TedtppSetReportVariable", FactoryOf<TedtppSetReportVariable>()},
        {"UpdateChartImage", "TedtppUpdateChartImage", FactoryOf<TedtppUpdateChartImage>()},
    };
    return entries;
}

}   // namespace

// Lies outside the unnamed namespace so that other code can call it; ConfigBPReportColumns finds
// its subreport through it.
TppSubReport* FindSubReport(const TppCustomReport& aReport, const QString& aName)
{
    return ppFindSubReport(aReport, aName);
}

// Registers the rows in table order. The registry gets a factory and not an object, so no function
// object is made here.
void RegisterPassThroughFunctions(TraFunctionRegistry& aRegistry)
{
    for (const TPassThroughEntry& entry : PassThroughEntries())
        aRegistry.Register(QString::fromLatin1(entry.Name), QString::fromLatin1(entry.ClassName), entry.Factory);
}

// Removes by name and goes through the same table, so it covers exactly the names that
// RegisterPassThroughFunctions adds.
void UnregisterPassThroughFunctions(TraFunctionRegistry& aRegistry)
{
    for (const TPassThroughEntry& entry : PassThroughEntries())
        aRegistry.Unregister(QString::fromLatin1(entry.Name));
}

const QStringList& PassThroughFunctionNames()
{
    // Filled once, by a lambda called on the spot, when the function is first used. Later calls
    // return the same list, in table order.
    static const QStringList names = [] {
        QStringList list;
        for (const TPassThroughEntry& entry : PassThroughEntries())
            list << QString::fromLatin1(entry.Name);
        return list;
    }();
    return names;
}
