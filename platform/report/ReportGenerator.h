#pragma once
// The report generator: turns a report (ReportObjects.h) and its pipelines
// into pages, in two passes.
//
// Pass 1 lays out every page: header, title, group headers, detail records
// (in columns when the report has several), group footers, summary and
// footer; sub-reports print in place (child) or as sections of their own
// (section: new page, its own page setup, header and footer); memos and
// rich texts stretch their bands and continue on the next page when they
// do not fit. Event code runs here, once, in print order. Pass 2 writes
// the laid-out pages into the display list, now that the page count is
// known ("Page 2 of 3").
//
// Before anything is laid out, every pipeline and field the report names
// is checked; an unknown one raises EReportError "Report <ID>: ..." naming
// the item, and nothing is printed.
//
// Event code runs through an IReportEventHost that the script layer
// implements; without a host the events are not run (a report whose event
// code matters then raises nothing but prints its static values).
#include "platform/report/ReportObjects.h"
#include "platform/script/RunBudget.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTextDocument;
class TPELXReportGraphics;
class TReportDocument;

// What the generator asks of the script layer.
//
// The generator calls RunEvent for an object only when the object has code
// for that event (aObject.Events().HasCode(aEvent)). Objects are reports
// (TppReport, TppChildReport), bands, groups and components, so the
// parameter is their common base, TppCommunicator. Before the first event
// of a report the generator calls Prepare once with the top report and the
// pipelines, so that the host can compile every event text once and bind
// components (by user name), pipelines (by user name) and "Report". An
// error in the code (compile or run time) is raised as an Exception; the
// generator stops and raises it again as "Report <ID>: <object>.<event>:
// <message>".
class IReportEventHost
{
public:
    virtual ~IReportEventHost() = default;
    virtual void Prepare(TppReport& aReport, const std::vector<TppDataPipeline*>& aPipelines) = 0;
    virtual void RunEvent(TppCommunicator& aObject, const QString& aEvent) = 0;
};

// ---------------------------------------------------------------------------
// pass 1: laid-out pages (coordinates in points from the page's top left)

enum TppDrawKind
{
    dkText,        // Lines in Font, aligned in Rect
    dkRichText,    // Document drawn in Rect, from DocumentTop (points into the document)
    dkImage,       // Image scaled into Rect
    dkPicture,     // Picture (vector) scaled into Rect
    dkLine,        // Line with Pen
    dkRectangle,   // Rect with Pen and Brush
    dkRoundRect,   // Rect with Pen, Brush and Radius
    dkEllipse,     // Rect with Pen and Brush
};

struct TppDrawItem
{
    TppDrawKind Kind = dkText;
    QRectF Rect;
    // Text: one entry per line, laid out by the engine's word wrap.
    QStringList Lines;
    // Justified text: per line, whether it ends its paragraph (such a line
    // is not stretched to the full width). Empty for other alignments.
    QList<bool> ParagraphEnds;
    TppFont Font;
    TppTextAlignment Alignment = taLeftJustified;
    double LineSpacing = 0;   // points from one line's top to the next
    // Filled behind the text when valid.
    QColor BackColor;
    // System variable whose text waits for the page count (-1: none).
    int PageVarType = -1;
    // Rich text: the document as laid out (shared between the pieces of a
    // text split over pages), its width in points, and the part shown.
    std::shared_ptr<QTextDocument> Document;
    QString RichText;   // what the display list is given: RTF, HTML or plain text
    double DocumentTop = 0;
    QImage Image;
    QPicture Picture;
    QLineF Line;
    TppPen Pen;
    TppBrush Brush;
    double Radius = 0;
    // The component it came from (for tests and the debugger).
    QString UserName;
};

struct TppLayoutPage
{
    double Width = 612;   // points
    double Height = 792;
    // Page number as shown and the number of pages of its numbering run
    // (sections with ResetPageNo start a new run).
    int PageNo = 0;
    int PageCount = 0;
    std::vector<TppDrawItem> Items;
};

struct TppLayoutBookmark
{
    QString Title;
    int PageIndex = 0;   // from 0
};

// The pages a section sub-report printed on: FirstPage and the pages up to,
// not including, EndPage. Sections nest (a parent's section holds its
// children's); they are listed in the order they start.
struct TppLayoutSection
{
    QString UserName;
    int FirstPage = 0;
    int EndPage = 0;
};

// ---------------------------------------------------------------------------

class TppReportGenerator
{
public:
    // aReportID names the report in error messages.
    TppReportGenerator(TppReport& aReport, const QString& aReportID);
    ~TppReportGenerator();
    TppReportGenerator(const TppReportGenerator&) = delete;
    TppReportGenerator& operator=(const TppReportGenerator&) = delete;

    // The pipelines templates name (not owned; searched by user name).
    void SetPipelines(const std::vector<TppDataPipeline*>& aPipelines) { FPipelines = aPipelines; }
    void SetEventHost(IReportEventHost* aHost) { FEventHost = aHost; }

    // Named graphics: before a draw image prints, the handler gets a list
    // with one graphic named as the component (its rectangle in screen
    // pixels) and fills it.
    std::function<void(TPELXReportGraphics& aGraphics)> OnGetReportGraphics;
    // Called for every band before its "BeforePrint" event and before its
    // objects are measured: the print window fills the pictures of a band's
    // images here (the hooking of chart images).
    std::function<void(TppBand& aBand)> OnBandBeforePrint;
    // Polled between bands, between the objects of a band and between the
    // pages a band goes on over; true stops generation (Cancelled() tells).
    std::function<bool()> OnCancel;
    // Told each page (its index) once it is laid out in pass 1.
    std::function<void(int aPageIndex)> OnPageLaidOut;

    // How far each pass (with its event code) may grow the heap, in bytes
    // (RunBudget.h); 256 MB unless set.
    void SetMemoryLimit(std::int64_t aBytes) { FMemoryLimit = aBytes; }
    std::int64_t MemoryLimit() const { return FMemoryLimit; }

    // Pass 1. Raises EReportError for an unknown pipeline or field, an
    // error of event code, or a pass past its memory limit or out of memory
    // (no pages are kept then).
    void LayOut();
    // True when OnCancel stopped the last LayOut.
    bool Cancelled() const { return FCancelled; }

    // Both passes: LayOut, then the pages and bookmarks into aDocument
    // (pages and bookmarks appended; the metadata is the caller's).
    void Generate(TReportDocument& aDocument);
    // Pass 2 on the pages laid out; raises EReportError past the memory
    // limit or out of memory.
    void WriteDocument(TReportDocument& aDocument) const;

    // The result of pass 1 (page texts waiting for the page count are
    // resolved in Pages()).
    const std::vector<TppLayoutPage>& Pages() const { return FPages; }
    const std::vector<TppLayoutBookmark>& Bookmarks() const { return FBookmarks; }
    const std::vector<TppLayoutSection>& Sections() const { return FSections; }

private:
    class TImpl;
    friend class TImpl;
    // Runs aStep within the memory limit; the limit passed or memory
    // running out become an EReportError naming the report.
    void WithinMemoryBudget(const std::function<void()>& aStep) const;
    void WritePages(TReportDocument& aDocument) const;
    TppReport& FReport;
    QString FReportID;
    std::vector<TppDataPipeline*> FPipelines;
    IReportEventHost* FEventHost = nullptr;
    bool FCancelled = false;
    std::int64_t FMemoryLimit = TRunBudget::DefaultLimitBytes;
    std::vector<TppLayoutPage> FPages;
    std::vector<TppLayoutBookmark> FBookmarks;
    std::vector<TppLayoutSection> FSections;
};
