#pragma once
// The event code of report templates, run on the script engine.
//
// TReportScriptHost is the generator's event host (IReportEventHost in
// ReportGenerator.h). Prepare compiles every event text of the report, its
// child reports, bands, groups and components, together with the reports'
// global code, into one program, once: a second Prepare with the same code
// and names (the same report, or the template loaded again) only binds the
// report's objects and the pipelines again, and resets the global code's
// variables to their declared values. RunEvent runs one
// object's event.
//
//   TReportScriptHost host(QStringLiteral("1206"));
//   TppReportGenerator generator(report, QStringLiteral("1206"));
//   generator.SetPipelines(pipelines);
//   generator.SetEventHost(&host);
//   generator.Generate(document);
//
// What event code sees:
// - every report object by its user name (the first in band order when two
//   share a name; names that are not identifiers are skipped), with its
//   properties: Left, Top, Width, Height, Visible, Font (Name, Size, Bold,
//   Italic, Underline, StrikeOut, Color), Color, Transparent, Stretch, Tag,
//   UserName, Band, Report; texts: Caption, Text, Alignment, AutoSize,
//   WordWrap, DisplayFormat; memos: Lines (Add, Clear, Delete, Insert,
//   IndexOf, Count, Strings[] default, Text, CommaText; Lines := a list or
//   a text), Text; variables: Value (also the var parameter Value of
//   "OnCalc"), DataType; system variables: VarType; rich texts: RichText,
//   PlainText, SelStart, SelLength, SelectAll; images: StretchPicture,
//   MaintainAspectRatio, Center; lines: Position, Pen.Color/Width; shapes:
//   Shape, Brush.Color; paint boxes: Canvas while the box prints (MoveTo,
//   LineTo, Rectangle, Ellipse, RoundRect, FillRect, TextOut, TextWidth,
//   TextHeight; Pen.Color/Width/Style, Brush.Color/Style, Font.Name/Size/
//   Bold/Italic/Color; screen pixels), Pen, Brush; sub-reports: Report (the child report),
//   PrintBehavior, Text; bands: Height, Visible, NewPage, ObjectCount,
//   Objects[i], Report; groups: BreakName, NewPage, HeaderBand, FooterBand;
// - "Report", the top report, and each report's Columns (= ColumnCount),
//   ColumnWidth, ColumnPositions (a list as Lines), PageNo, PageCount,
//   PageBottom, FindComponent(aName), TitleBand, HeaderBand, DetailBand,
//   SummaryBand, FooterBand, DataPipeline; a child report's Parent;
// - every pipeline by its user name (unless a report object has the name):
//   FieldValue(aFieldName) and the default property FieldValues[aFieldName]
//   (so plClient['FirstName']), RecordCount, RecordIndex, Eof, FieldCount,
//   FieldExists(aFieldName), UserName. A field the pipeline does not declare
//   is an error naming the pipeline and the field (a pipeline over a closed
//   data set declares none and answers Null);
// - every registered template function (ReportFunctions.h) by its
//   registered name, with the registry's argument conversions;
// - the standard libraries System, SysUtils, Math, StrUtils, DateUtils and
//   Classes, and the colour constants clBlack ... clNone (Windows colour
//   values $BBGGRR; clNone = $1FFFFFFF, no colour).
//
// Event texts: the statements of the handler, optionally after var and
// const declarations ("var i: Integer; begin ... end"), or a whole routine
// declaration ("procedure lblNameOnPrint; begin ... end;"), which is then
// the handler. "OnCalc" of a variable receives "var Value: Variant", set to
// the variable's value before and stored back after.
//
// Lifetime: the host registers every object of the report it prepared in
// the script object table and drops them again when it prepares another
// report or ends (by address only, so the report may already be gone).
// Pipelines belong to their data modules and stay registered.
//
// Errors (compile or run time) raise EReportError "Report <ID>: <object>.
// <event>: <message> (line n, column c)", the line counted within that
// event's text; a compile error in global code names "global code" and the
// report. A run-time error always names the event that was running; when
// it happened in a routine of the global code (or of another event's text)
// that the event called, the place follows: "Report <ID>: <object>.<event>:
// <message> (<report>: global code, line n, column c)".
#include "platform/report/ReportFunctions.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportObjects.h"

#include <QString>
#include <memory>
#include <vector>

namespace script {
class TatScripter;
}

class TReportScriptHost : public IReportEventHost
{
public:
    explicit TReportScriptHost(const QString& aReportID, TraFunctionRegistry& aFunctions = GetReportFunctions());
    ~TReportScriptHost() override;
    TReportScriptHost(const TReportScriptHost&) = delete;
    TReportScriptHost& operator=(const TReportScriptHost&) = delete;

    const QString& ReportID() const { return FReportID; }

    // IReportEventHost. Prepare raises EReportError on a compile error.
    void Prepare(TppReport& aReport, const std::vector<TppDataPipeline*>& aPipelines) override;
    // Nothing happens when the object has no code for the event. Raises
    // EReportError when called before Prepare or on an error of the code.
    void RunEvent(TppCommunicator& aObject, const QString& aEvent) override;

    // Whether Prepare compiled (true also for a report without code).
    bool Prepared() const;
    // How often Prepare compiled (a second Prepare of the same code does not).
    int CompileCount() const { return FCompileCount; }
    // The program Prepare compiled (for the debug window).
    QString ProgramText() const;

    struct TImpl;

private:
    // aRunning: the event that was running ("lblName.OnPrint"), if any.
    QString ErrorText(const QString& aMessage, int aRow, int aCol, const QString& aRunning = QString()) const;

    QString FReportID;
    TraFunctionRegistry& FFunctions;
    std::unique_ptr<TImpl> d;
    int FCompileCount = 0;
};
