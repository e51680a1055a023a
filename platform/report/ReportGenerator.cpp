/*
 * Lays a report out into pages of draw items and then writes those pages to a report document.
 * LayOut checks pipelines and fields, reads the records once for their group values and again to
 * print them; each printed band is measured, which runs its components' events, and then placed.
 * FY, the shared flow position in points, moves down with what is placed, and a band that finds no
 * room closes the page and opens the next. Opening and closing a page print its headers and
 * footers through the same PrintBand, with FInPageSetup keeping them from breaking pages again.
 * Page-number texts are filled in at the end, when the page counts are known, so writing must
 * follow a finished layout.
 */
#include "platform/report/ReportGenerator.h"

#include "core/types/DateTime.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/RtfReader.h"
#include "platform/script/RunBudget.h"

#include <QPainter>
#include <QScopeGuard>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Text is laid out on the display list's 72-dpi reference device, so that
// the lines measured here are the lines drawn.
constexpr int LayoutDpi = 72;
constexpr double Eps = 0.01;   // points

// All layout arithmetic below is in points, so every measure read from a report or component
// passes through here before it is added or compared.
double Pt(const TppCustomReport& aReport, double aValue)
{
    return aReport.ToUnits(aValue, utPoints);
}

QString ObjectName(const TppCommunicator& aObject)
{
    // An object without a name still gets something readable into an error message: its class
    // name.
    return aObject.UserName().isEmpty() ? aObject.ClassName() : aObject.UserName();
}

// Stops generation when the caller cancels; caught in LayOut.
struct TGenerationCancelled
{};

Qt::PenStyle QtPenStyle(TppPenStyle aStyle)
{
    switch (aStyle)
    {
    case psSolid: return Qt::SolidLine;
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    }
    // Reached only for a value outside the cases above, which then draws as a solid line.
    return Qt::SolidLine;
}

QPen QtPen(const TppPen& aPen)
{
    // An invalid colour counts as no pen at all, the same as the clear style.
    if (aPen.Style == psClear || !aPen.Color.isValid())
        return QPen(Qt::NoPen);
    QPen pen(aPen.Color, aPen.Width, QtPenStyle(aPen.Style));
    return pen;
}

QBrush QtBrush(const TppBrush& aBrush)
{
    // Any style other than clear ends in a solid fill of the colour; patterns are not carried
    // over.
    if (aBrush.Style == bsClear || !aBrush.Color.isValid())
        return QBrush(Qt::NoBrush);
    return QBrush(aBrush.Color);
}

int QtAlignment(TppTextAlignment aAlignment)
{
    // Full justification falls to left here on purpose of the drawing code: WritePages spreads the
    // words of justified lines itself, and a paragraph's last line stays at the left.
    switch (aAlignment)
    {
    case taRightJustified: return Qt::AlignRight;
    case taCentered: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// For page 2 of 5 the cases give "2", "Page 2", "5", "2 of 5" and "Page 2 of 5". PrepareComponent
// calls it with provisional numbers and Run again with the final ones.
QString PageVarText(TppVarType aType, int aPageNo, int aPageCount)
{
    switch (aType)
    {
    case vtPageNo: return QString::number(aPageNo);
    case vtPageNoDesc: return QStringLiteral("Page %1").arg(aPageNo);
    case vtPageCount: return QString::number(aPageCount);
    case vtPageSet: return QStringLiteral("%1 of %2").arg(aPageNo).arg(aPageCount);
    case vtPageSetDesc: return QStringLiteral("Page %1 of %2").arg(aPageNo).arg(aPageCount);
    default: return QString();
    }
}

// Must list the same types that PageVarText answers: Run overwrites the text of every item marked
// through this test, and a type PageVarText does not know would come out empty.
bool IsPageVar(TppVarType aType)
{
    return aType == vtPageNo || aType == vtPageNoDesc || aType == vtPageCount || aType == vtPageSet ||
           aType == vtPageSetDesc;
}

// A single line cannot be divided, and the spacing must be positive because PlaceLayout divides by
// it to count the lines that fit.
bool Splittable(const TppDrawItem& aItem)
{
    return (aItem.Kind == dkText && aItem.Lines.size() > 1 && aItem.LineSpacing > 0) ||
           (aItem.Kind == dkRichText && aItem.Document);
}

// A band's items relative to the band's top left, and its height.
struct TBandLayout
{
    std::vector<TppDrawItem> Items;
    double Height = 0;
};

// How many lines of aLineSpacing a text drawn into a rectangle aHeight
// high shows: WriteDocument draws a line while its top is inside the
// rectangle, and always the first.
qsizetype LinesShown(double aHeight, double aLineSpacing)
{
    // The negated test also catches a spacing that is not a number. Huge quotients count as no
    // limit, since converting them to an integer could overflow.
    if (!(aLineSpacing > 0) || !std::isfinite(aHeight) || aHeight / aLineSpacing > 1e9)
        return std::numeric_limits<qsizetype>::max();
    return std::max<qsizetype>(1, static_cast<qsizetype>(std::floor((aHeight - Eps) / aLineSpacing)) + 1);
}

// The lines of aText laid into aWidth points (ppWrapText), at most
// aMaxLines of them; justified items also learn which lines end their
// paragraphs.
void WrapLines(TppDrawItem& aItem, const QFont& aFont, const QString& aText, double aWidth, bool aWordWrap,
               const QList<double>& aTabStops, qsizetype aMaxLines)
{
    // ParagraphEnds stays empty for these alignments, which is how WritePages knows that no line
    // is to be spread.
    if (aItem.Alignment != taFullJustified)
    {
        aItem.Lines = ppWrapText(aFont, aText, aWidth, LayoutDpi, aWordWrap, aTabStops, aMaxLines);
        return;
    }
    // Paragraph by paragraph, so that each one's last line is known.
    QString text = aText;
    // The pair is replaced first; the other way round, each carriage return and line feed would
    // become two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One closing break ends the last paragraph and does not start another: "a" plus one break is
    // one paragraph, "a" plus two breaks is two, the second empty.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Splitting an empty text would answer one empty paragraph and so one empty line; here the
    // item gets no lines.
    if (text.isEmpty())
        return;
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
    {
        // Counts down over all paragraphs. An unlimited room is passed on as it is below, because
        // one more than the largest number would overflow.
        const qsizetype room = aMaxLines - aItem.Lines.size();
        if (room <= 0)
            break;
        // One line more than the room, so that the last shown line still
        // knows whether its paragraph goes on.
        const QStringList lines = paragraph.isEmpty()
                                      ? QStringList{QString()}
                                      : ppWrapText(aFont, paragraph, aWidth, LayoutDpi, aWordWrap, aTabStops,
                                                   room < std::numeric_limits<qsizetype>::max() ? room + 1 : room);
        // With room for 2 lines and a paragraph of 3 or more, the wrap answers 3; two are kept and
        // both are marked as going on, so both are spread to the full width. If the paragraph has
        // exactly 2 lines, the second is marked as its end.
        for (int i = 0; i < lines.size() && i < room; ++i)
        {
            aItem.Lines << lines[i];
            // Runs parallel to Lines, one mark per line. Code that cuts one list must cut the
            // other at the same index, as PlaceLayout does.
            aItem.ParagraphEnds << (i + 1 == lines.size());
        }
    }
}

// WrapLines, and the lines made counted against the memory budget: they
// stay with the page.
void WrapInto(TppDrawItem& aItem, const QFont& aFont, const QString& aText, double aWidth, bool aWordWrap,
              const QList<double>& aTabStops, qsizetype aMaxLines)
{
    WrapLines(aItem, aFont, aText, aWidth, aWordWrap, aTabStops, aMaxLines);
    qsizetype chars = 0;
    for (const QString& line : aItem.Lines)
        chars += line.size();
    // Counted by characters, not by list overhead: 1000 characters add 2000 bytes. ClosePage and
    // WritePages are where the budget is checked.
    TRunBudget::NoteAllocated(chars * static_cast<qsizetype>(sizeof(QChar)));
}

}   // namespace

// ---------------------------------------------------------------------------

class TppReportGenerator::TImpl
{
public:
    explicit TImpl(TppReportGenerator& aGenerator) : G(aGenerator) {}

    void Run();

private:
    // A report being laid out: where its content goes across the page.
    struct TFrame
    {
        TppCustomReport* R = nullptr;
        double X = 0;         // points from the page's left
        double Width = 0;     // points
        bool Fixed = false;   // clipped to FixedBottom on one page
        // In points from the page's top, like FY. For a fixed sub-report inside another it never
        // lies below the outer one's bottom.
        double FixedBottom = 0;
    };
    // A report that owns pages: the top report or a section.
    struct TOwner
    {
        TppCustomReport* R = nullptr;
        // True until the owner's first page opens, so that the title prints on that page only.
        bool TitlePending = true;
    };

    // ---- checks before printing ----
    TppDataPipeline* FindPipelineOf(const QString& aName, const TppCommunicator& aFor) const;
    void Resolve(TppCustomReport& aReport);
    void CheckField(TppDataPipeline* aPipeline, const QString& aField, const TppCommunicator& aFor) const;
    TppDataPipeline* PipelineOf(const TppComponent& aComponent) const;

    // ---- events ----
    void RunEvent(TppCommunicator& aObject, const char* aEvent);
    void CheckCancel();

    // ---- pages ----
    void EnsurePage();
    void OpenPage();
    void ClosePage();
    // The last entry is the report whose paper, margins, headers and footers rule the current
    // page. The list must not be empty.
    TOwner& Owner() { return FOwners.back(); }
    TppBand* VisibleBand(const TppCustomReport& aReport, TppBandType aType) const;

    // ---- bands ----
    void LayOutReport(const TFrame& aFrame, bool aOwnsPages);
    void TraverseDetail(const TFrame& aFrame);
    void PrintBand(TppBand& aBand, const TFrame& aFrame, bool aCanBreak = true);
    void PrintDetailInColumns(TppBand& aBand, const TFrame& aFrame);
    void PrepareComponent(TppComponent& aComponent);
    TBandLayout MeasureBand(TppBand& aBand);
    void MeasureComponent(TppComponent& aComponent, std::vector<TppDrawItem>& aItems, double& aNeededHeight);
    // Places a band's layout at aX on the flow, breaking pages as needed;
    // answers the y where its top landed.
    double PlaceLayout(TBandLayout aLayout, double aX, bool aCanBreak, const TFrame& aFrame);
    void PlaceItems(const std::vector<TppDrawItem>& aItems, double aDx, double aDy);
    void PrintSubReport(TppSubReport& aSub, const TFrame& aFrame, double aBandTop, int aBandPage);
    void FinishColumns();

    TppReportGenerator& G;
    std::vector<TOwner> FOwners;
    bool FPageOpen = false;
    // The flow position in points from the page's top: where the next band goes. Page opening,
    // placing, columns and sub-reports all move it.
    double FY = 0;
    // The lower limit of the body: page height less the bottom margin and the visible footer and
    // column footer. ClosePage moves it down again to print those two.
    double FBottom = 0;
    // Where the body starts below the page's headers. While FY is still here the page holds no
    // body, and a break would only leave an empty page, so the break tests compare with it.
    double FBodyTop = 0;
    // A break that was asked for but not made yet. The next EnsurePage outside a page's setup
    // makes it, and opening a page settles it.
    bool FForceBreak = false;
    int FPlacedPage = -1;   // page where the last placed band's top landed
    // Set while OpenPage and ClosePage print a page's own bands. Those must not break the page, or
    // opening a page would lead to opening another without end.
    bool FInPageSetup = false;
    // Index of the first page of the current page numbering; a section that resets its numbers
    // moves it to its own first page.
    int FRunStart = 0;
    // One entry per page in step with the generator's pages. Pages with the same value are
    // numbered and counted together.
    std::vector<int> FRunStartOfPage;
    // Per page: the items its opening put there (background, header,
    // column and group headers; a title counts as body), and the items of
    // its footer; what lies between is the page's own content.
    std::vector<int> FSetupItemsOfPage;
    // Filled when a page closes, unlike the setup count, which is added when its opening ends.
    std::vector<int> FFooterItemsOfPage;
    void DropPagesWithoutBody();
    // Groups now open whose headers repeat on new pages, outermost first. A group enters after its
    // header has printed and leaves before its footer prints.
    std::vector<TppGroup*> FReprintGroups;
    // Columns of the detail being printed.
    struct TColumns
    {
        bool Active = false;
        int Col = 0;
        // The page these columns stand on. When the flow has moved to another page,
        // PrintDetailInColumns starts new columns there.
        int Page = -1;
        double Top = 0;
        // The lowest end of any column so far; FinishColumns resumes the flow there.
        double MaxBottom = 0;
        // RowTop and RowHeight guide the traversal across the page, where the tallest band of a
        // row decides where the next row starts.
        double RowTop = 0;
        double RowHeight = 0;
    } FColumns;
};

// ---------------------------------------------------------------------------
// checks

TppDataPipeline* TppReportGenerator::TImpl::FindPipelineOf(const QString& aName, const TppCommunicator& aFor) const
{
    // Fails for an unknown name, so that Resolve stops the run before any event code runs or any
    // page is made.
    TppDataPipeline* p = FindPipeline(G.FPipelines, aName);
    if (!p)
        throw EReportError(
            QStringLiteral("Report %1: %2: unknown pipeline \"%3\"").arg(G.FReportID, ObjectName(aFor), aName));
    return p;
}

void TppReportGenerator::TImpl::CheckField(TppDataPipeline* aPipeline, const QString& aField,
                                           const TppCommunicator& aFor) const
{
    // Checked before the field list, so a missing name fails even when the pipeline declares no
    // fields.
    if (aField.isEmpty())
        throw EReportError(QStringLiteral("Report %1: %2: no field is named").arg(G.FReportID, ObjectName(aFor)));
    // A pipeline over a closed data set declares no fields; its fields are
    // then not known and not checked.
    if (aPipeline->FieldCount() > 0 && aPipeline->IndexOfField(aField) < 0)
        throw EReportError(QStringLiteral("Report %1: %2: pipeline \"%3\" has no field \"%4\"")
                               .arg(G.FReportID, ObjectName(aFor), aPipeline->UserName(), aField));
}

void TppReportGenerator::TImpl::Resolve(TppCustomReport& aReport)
{
    // Removes the pipeline an earlier run may have left, so that a report that names none prints
    // without one.
    aReport.SetDataPipeline(nullptr);
    if (!aReport.DataPipelineName().isEmpty())
        aReport.SetDataPipeline(FindPipelineOf(aReport.DataPipelineName(), aReport));
    if (!aReport.MasterPipelineName().isEmpty())
    {
        // The report's own pipeline must already be set above, because the master is attached to
        // it.
        TppDataPipeline* master = FindPipelineOf(aReport.MasterPipelineName(), aReport);
        if (!aReport.DataPipeline())
            throw EReportError(QStringLiteral("Report %1: %2: a master pipeline without a pipeline")
                                   .arg(G.FReportID, ObjectName(aReport)));
        aReport.DataPipeline()->SetMasterDataPipeline(master);
    }
    for (int i = 0; i < aReport.Groups().Count(); ++i)
    {
        TppGroup& g = *aReport.Groups()[i];
        // A group without a pipeline name follows its report's pipeline; groupPipeline in
        // TraverseDetail applies the same rule when the break values are read, so the two must
        // stay alike.
        TppDataPipeline* p =
            g.DataPipelineName().isEmpty() ? aReport.DataPipeline() : FindPipelineOf(g.DataPipelineName(), g);
        if (!p)
            throw EReportError(
                QStringLiteral("Report %1: %2: a group without a pipeline").arg(G.FReportID, ObjectName(g)));
        CheckField(p, g.BreakName(), g);
    }
    for (int i = 0; i < aReport.Bands().Count(); ++i)
    {
        TppBand& band = *aReport.Bands()[i];
        for (int j = 0; j < band.ObjectCount(); ++j)
        {
            TppComponent& c = *band.Object(j);
            if (c.IsDataAware())
            {
                // The same fallback as PipelineOf uses while printing, so the field checked here
                // is looked for in the pipeline that will deliver it.
                TppDataPipeline* p =
                    c.DataPipelineName().isEmpty() ? aReport.DataPipeline() : FindPipelineOf(c.DataPipelineName(), c);
                if (!p)
                    throw EReportError(
                        QStringLiteral("Report %1: %2: no pipeline is named").arg(G.FReportID, ObjectName(c)));
                CheckField(p, c.DataField(), c);
            }
            // A child report is resolved by its own pipeline name. It inherits none from the
            // report around it.
            if (auto* sub = dynamic_cast<TppSubReport*>(&c))
                Resolve(sub->ChildReport());
        }
    }
}

TppDataPipeline* TppReportGenerator::TImpl::PipelineOf(const TppComponent& aComponent) const
{
    // Does not fail for an unknown name as FindPipelineOf does, because Resolve has checked the
    // names before printing. PrepareComponent takes nullptr as a component without a value.
    if (!aComponent.DataPipelineName().isEmpty())
        return FindPipeline(G.FPipelines, aComponent.DataPipelineName());
    return aComponent.Report() ? aComponent.Report()->DataPipeline() : nullptr;
}

// ---------------------------------------------------------------------------
// events

void TppReportGenerator::TImpl::RunEvent(TppCommunicator& aObject, const char* aEvent)
{
    // Events without code cost nothing further, and without an event host the report prints with
    // no code at all.
    if (!G.FEventHost || !aObject.Events().HasCode(QLatin1String(aEvent)))
        return;
    try
    {
        G.FEventHost->RunEvent(aObject, QLatin1String(aEvent));
    }
    catch (const EReportError&)
    {
        // Passed on unchanged: wrapping it again would put a second "Report ..." in front of a
        // message that has one.
        throw;
    }
    catch (const Exception& e)
    {
        // Reads like "Report R1: Label1.OnPrint: message", so the report, the object and the event
        // can be found from the text alone.
        throw EReportError(QStringLiteral("Report %1: %2.%3: %4")
                               .arg(G.FReportID, ObjectName(aObject), QLatin1String(aEvent), e.Message()));
    }
}

void TppReportGenerator::TImpl::CheckCancel()
{
    // The thrown type is a plain struct and no Exception, so the handlers in RunEvent let it pass
    // up to LayOut.
    if (G.OnCancel && G.OnCancel())
        throw TGenerationCancelled();
}

// ---------------------------------------------------------------------------
// pages

TppBand* TppReportGenerator::TImpl::VisibleBand(const TppCustomReport& aReport, TppBandType aType) const
{
    TppBand* band = aReport.Band(aType);
    // OpenPage reserves footer room by this test and ClosePage prints footers by it, so a hidden
    // footer takes no room. Headers are handed to PrintBand hidden or not, so that their
    // BeforePrint can show them.
    return band && band->Visible() ? band : nullptr;
}

void TppReportGenerator::TImpl::EnsurePage()
{
    // Pages open only when something is about to be placed, so a report or section that prints
    // nothing opens none by itself.
    if (!FPageOpen)
        OpenPage();
    // A break asked for by a band that stands alone (or a title page).
    if (FForceBreak && !FInPageSetup)
    {
        // The request is used up even when no break follows, because the page has no body yet.
        // After a title that stands alone, OpenPage leaves FBodyTop at the top margin, so the
        // title counts as body and the break is made.
        FForceBreak = false;
        if (FY > FBodyTop + Eps)
        {
            ClosePage();
            OpenPage();
        }
    }
}

void TppReportGenerator::TImpl::OpenPage()
{
    // An index stays right if FOwners grows while the page's bands print; a reference to the entry
    // would not.
    const std::size_t ownerIndex = FOwners.size() - 1;
    TppCustomReport& r = *FOwners[ownerIndex].R;
    const TppPrinterSetup& setup = r.PrinterSetup();
    TppLayoutPage page;
    // The size comes from the owner, so a section may use other paper than the report around it.
    page.Width = Pt(r, setup.PageWidth());
    page.Height = Pt(r, setup.PageHeight());
    G.FPages.push_back(std::move(page));
    // Added together with the page, to keep both lists the same length.
    FRunStartOfPage.push_back(FRunStart);
    FPageOpen = true;
    // The new page settles a break asked for earlier. A title with NewPage asks for another one
    // further down.
    FForceBreak = false;
    const int pageIndex = static_cast<int>(G.FPages.size()) - 1;

    FY = Pt(r, setup.MarginTop);
    // On a page 792 high with a bottom margin of 18 and a footer of 36, the body ends at 792 - 18
    // - 36 = 738.
    FBottom = G.FPages.back().Height - Pt(r, setup.MarginBottom);
    if (TppBand* footer = VisibleBand(r, btFooter))
        FBottom -= Pt(r, footer->Height());
    if (TppBand* columnFooter = VisibleBand(r, btColumnFooter))
        FBottom -= Pt(r, columnFooter->Height());
    FBodyTop = FY;
    // The page with index 4 in a numbering that starts at index 3 is page 2. Set before
    // OnStartPage runs, so that event code finds the new page's number and bottom.
    r.SetPageNo(pageIndex - FRunStart + 1);
    r.SetPageBottom(qRound(ppToMMThousandths(FBottom, utPoints)));

    // From here to the end of the setup, bands are placed without breaking, even when they reach
    // past the bottom.
    FInPageSetup = true;
    // The detail's columns in progress wait while the page's setup lays out
    // columns of its own.
    const TColumns pendingColumns = FColumns;
    FColumns = TColumns();
    RunEvent(r, "OnStartPage");
    const TFrame frame{&r, Pt(r, setup.MarginLeft), Pt(r, r.PrintableWidth())};
    if (TppBand* style = VisibleBand(r, btPageStyle))
    {
        // Behind everything, from the page's top left.
        if (G.OnBandBeforePrint)
            G.OnBandBeforePrint(*style);
        // This band is measured and placed directly rather than by PrintBand, since it must not
        // move FY or respect the margins. Being the first items on the page, it lies behind the
        // rest.
        RunEvent(*style, "BeforePrint");
        // Asked again because BeforePrint may have hidden the band.
        if (style->Visible())
        {
            TBandLayout layout = MeasureBand(*style);
            PlaceItems(layout.Items, 0, 0);
            RunEvent(*style, "AfterPrint");
        }
    }
    if (TppBand* header = r.Band(btHeader))
        PrintBand(*header, frame, false);
    const auto itemCount = [this] { return static_cast<int>(G.FPages.back().Items.size()); };
    const int beforeTitle = itemCount();
    bool titled = false;
    if (FOwners[ownerIndex].TitlePending)
    {
        // Cleared whether or not the title turns out visible: it has its one chance on the owner's
        // first page.
        FOwners[ownerIndex].TitlePending = false;
        if (TppBand* title = r.Band(btTitle))
        {
            PrintBand(*title, frame, false);
            // Stays false for a title that put nothing on the page; such a page may still be
            // dropped when it has no content of its own.
            titled = itemCount() > beforeTitle;
            if (title->NewPage())
                FForceBreak = true;
        }
    }
    if (TppBand* columnHeader = r.Band(btColumnHeader))
        PrintBand(*columnHeader, frame, false);
    // Groups are in this list only once their header has printed, so the page on which a group
    // starts does not show its header twice.
    for (TppGroup* g : FReprintGroups)
        if (g->HeaderBand())
            PrintBand(*g->HeaderBand(), frame, false);
    // A title is the page's own content: its page is never dropped.
    FSetupItemsOfPage.push_back(titled ? -1 : itemCount());
    // The saved columns still name the previous page. PrintDetailInColumns sees the difference, or
    // sets new ones itself, and so does not go on at the old positions.
    FColumns = pendingColumns;
    FInPageSetup = false;
    // A page opened for a title that stands alone keeps the title only.
    FBodyTop = FForceBreak ? FBodyTop : FY;
}

void TppReportGenerator::TImpl::ClosePage()
{
    // Lets callers close a page without asking whether one is open. The page's owner must still be
    // the last entry of FOwners, since its footers and margins are used; sections therefore close
    // a page before they add or remove their entry.
    if (!FPageOpen)
        return;
    TppCustomReport& r = *Owner().R;
    const TppPrinterSetup& setup = r.PrinterSetup();
    const TFrame frame{&r, Pt(r, setup.MarginLeft), Pt(r, r.PrintableWidth())};
    // The footers below are placed past the body's limit, and must not open a new page for that.
    FInPageSetup = true;
    // Done first, so that FY stands below the longest column before the column footer takes its
    // place from it.
    FinishColumns();
    // What is added from here on belongs to the footers; DropPagesWithoutBody leaves these items
    // out when it looks for content.
    const int beforeFooter = static_cast<int>(G.FPages.back().Items.size());
    if (TppBand* columnFooter = VisibleBand(r, btColumnFooter))
    {
        // Gives back the room OpenPage reserved. The band itself prints at the flow position, not
        // at a fixed place.
        FBottom += Pt(r, columnFooter->Height());
        PrintBand(*columnFooter, frame, false);
    }
    if (TppBand* footer = VisibleBand(r, btFooter))
    {
        // The footer stands at a fixed place whatever the body's length: with a height of 792, a
        // margin of 18 and a footer of 36 it runs from 738 to 774.
        FY = G.FPages.back().Height - Pt(r, setup.MarginBottom) - Pt(r, footer->Height());
        FBottom = FY + Pt(r, footer->Height());
        PrintBand(*footer, frame, false);
    }
    // Brings the list up to the page count, so that its last entry is the page being closed.
    FFooterItemsOfPage.resize(G.FPages.size(), 0);
    FFooterItemsOfPage.back() = static_cast<int>(G.FPages.back().Items.size()) - beforeFooter;
    FInPageSetup = false;
    RunEvent(r, "OnEndPage");
    // Only after OnEndPage, whose code thus still runs with the page open.
    FPageOpen = false;
    // What the pages hold counts against the generation's memory budget.
    TRunBudget::Check();
    // The index is the one before empty pages are dropped, and page-number texts are still
    // provisional at this moment.
    if (G.OnPageLaidOut)
        G.OnPageLaidOut(static_cast<int>(G.FPages.size()) - 1);
}

// ---------------------------------------------------------------------------
// components

void TppReportGenerator::TImpl::PrepareComponent(TppComponent& aComponent)
{
    // Gives the component its content for the current record and runs its events. It must come
    // before MeasureComponent, since event code may change the text, size, position or visibility
    // that is measured.
    TppComponent& c = aComponent;
    TppDataPipeline* pipeline = c.IsDataAware() ? PipelineOf(c) : nullptr;
    // Without a pipeline the value is an invalid variant, which leads to an empty text.
    const QVariant value = pipeline ? pipeline->GetFieldValue(c.DataField()) : QVariant();
    if (auto* dbText = dynamic_cast<TppDBText*>(&c))
    {
        // The template's own display format comes first; without one the
        // pipeline may say how its field is shown.
        std::optional<QString> shown;
        // The pipeline is asked only when the template sets no format; if it has no answer either,
        // ppFormatValue shows the plain value.
        if (pipeline && dbText->DisplayFormat().isEmpty())
            shown = pipeline->GetFieldDisplayText(c.DataField());
        dbText->SetText(shown ? *shown : ppFormatValue(value, dbText->DisplayFormat()));
    }
    else if (auto* sv = dynamic_cast<TppSystemVariable*>(&c))
    {
        TppCustomReport* r = FOwners.empty() ? nullptr : Owner().R;
        // A band is measured before its page is certain, so this may be the number of the page
        // before, or of none yet, hence at least 1. Run puts the final number into the printed
        // text.
        const int pageNo = r ? std::max(1, r->PageNo()) : 1;
        const int pageCount = r ? r->PageCount() : 0;
        const QString& format = sv->DisplayFormat();
        switch (sv->VarType())
        {
        // The clock is read each time the component prints, so a report that runs past midnight
        // can show two dates.
        case vtDate:
            sv->SetText(format.isEmpty() ? DateToStr(Date()) : DateTimeToQDate(Date()).toString(format));
            break;
        case vtTime:
            sv->SetText(
                DateTimeToQDateTime(Now()).time().toString(format.isEmpty() ? QStringLiteral("h:mm AP") : format));
            break;
        case vtDateTime:
        case vtPrintDateTime:
            sv->SetText(format.isEmpty() ? DateTimeToStr(Now()) : DateTimeToQDateTime(Now()).toString(format));
            break;
        // While no page count is known, the current number stands in for it: on page 3 a "Page %1
        // of %2" text reads "Page 3 of 3" until Run replaces it.
        default: sv->SetText(PageVarText(sv->VarType(), pageNo, pageCount > 0 ? pageCount : pageNo)); break;
        }
    }
    else if (auto* memo = dynamic_cast<TppDBMemo*>(&c))
        memo->SetText(value.toString());
    else if (auto* rich = dynamic_cast<TppCustomRichText*>(&c))
    {
        // Only the data-aware kind takes its text from the field; any other keeps the text it was
        // given.
        if (dynamic_cast<TppDBRichText*>(&c))
            rich->SetRichText(value.toString());
        QTextDocument& doc = rich->Document();
        const QFont font = c.Font().ToQFont();
        // The text is loaded into the component's document before OnPrint runs, so that event code
        // can work on the loaded text.
        if (IsRtfText(rich->RichText()))
            ReadRtf(rich->RichText(), doc, font, c.Font().Color);
        else
        {
            doc.setDefaultFont(font);
            doc.setPlainText(rich->RichText());
        }
        // Loading sets the modified mark. It is cleared so that MeasureComponent can tell from it
        // whether event code changed the document afterwards.
        doc.setModified(false);
        rich->SetSelStart(0);
        rich->SetSelLength(0);
    }
    else if (auto* dbImage = dynamic_cast<TppDBImage*>(&c))
        dbImage->SetPicture(pipeline ? pipeline->GetFieldAsPicture(c.DataField()) : QImage());
    else if (auto* draw = dynamic_cast<TppDrawImage*>(&c))
    {
        // The caller finds its picture by the component's name, so a component without one is not
        // offered.
        if (G.OnGetReportGraphics && !c.UserName().isEmpty())
        {
            TppCustomReport& r = *c.Report();
            TPELXReportGraphics graphics;
            const int w = qRound(r.ToUnits(c.Width(), utScreenPixels));
            const int h = qRound(r.ToUnits(c.Height(), utScreenPixels));
            TPELXReportGraphic* graphic = graphics.Add(c.UserName(), RectFromEdges(0, 0, w, h));
            graphic->SetUseBitmap(draw->UseBitmap());
            G.OnGetReportGraphics(graphics);
            // The answer counts only when it holds a picture of the kind it says it has. Otherwise
            // the component keeps the picture it had, which may come from an earlier record.
            if (graphic->UseBitmap() && !graphic->Bitmap().isNull())
            {
                draw->SetPicture(graphic->Bitmap());
                draw->SetUseBitmap(true);
            }
            else if (!graphic->UseBitmap() && !graphic->Metafile().isNull())
            {
                draw->SetMetaFile(graphic->Metafile());
                draw->SetUseBitmap(false);
            }
        }
    }
    // Stands apart from the chain above. OnCalc sets the value, the text is made from it, and
    // OnPrint below then sees the finished text.
    if (auto* var = dynamic_cast<TppVariable*>(&c))
    {
        RunEvent(c, "OnCalc");
        var->SetText(ppFormatValue(var->Value(), var->DisplayFormat()));
    }
    if (auto* box = dynamic_cast<TppPaintBox*>(&c))
    {
        TppCustomReport& r = *c.Report();
        // At least one pixel each way, so that the bounding rectangle set below is never empty.
        const int w = std::max(1, qRound(r.ToUnits(c.Width(), utScreenPixels)));
        const int h = std::max(1, qRound(r.ToUnits(c.Height(), utScreenPixels)));
        QPicture picture;
        {
            // The recording is complete only when the painter ends, which is why it has a block of
            // its own before the picture is used.
            QPainter painter(&picture);
            painter.setPen(QtPen(box->Pen()));
            painter.setBrush(QtBrush(box->Brush()));
            painter.setFont(c.Font().ToQFont());
            // Event code draws through this canvas. The guard is made after the painter and so
            // runs before the painter is destroyed, also when the event fails.
            box->SetCanvas(&painter);
            // The painter ends with this block: the box must not keep it.
            const auto releaseCanvas = qScopeGuard([box] { box->SetCanvas(nullptr); });
            RunEvent(c, "OnPrint");
        }
        // Scaled from the box's own pixel rectangle, whatever was drawn.
        picture.setBoundingRect(QRect(0, 0, w, h));
        box->Drawing() = picture;
    }
    else
        RunEvent(c, "OnPrint");
}

void TppReportGenerator::TImpl::MeasureComponent(TppComponent& aComponent, std::vector<TppDrawItem>& aItems,
                                                 double& aNeededHeight)
{
    // Adds at most one draw item, placed relative to the band's top left. A component with nothing
    // to draw adds none, and MeasureBand then leaves it out.
    TppComponent& c = aComponent;
    const TppCustomReport& r = *c.Report();
    QRectF rect(Pt(r, c.Left()), Pt(r, c.Top()), Pt(r, c.Width()), Pt(r, c.Height()));
    // The design height is the answer unless a stretching text below needs more.
    aNeededHeight = rect.height();
    TppDrawItem item;
    item.UserName = c.UserName();
    item.Font = c.Font();
    // The colour stays unset for a transparent component, and WritePages paints no background for
    // it.
    if (!c.Transparent() && c.Color().isValid())
        item.BackColor = c.Color();

    if (auto* text = dynamic_cast<TppCustomText*>(&c))
    {
        const QFont font = c.Font().ToQFont();
        const QString shown = text->Text();
        item.Kind = dkText;
        item.Alignment = text->Alignment();
        // Measured at the same resolution as the wrapping; the line count times this spacing is
        // the text's height.
        item.LineSpacing = ppLineSpacing(font, LayoutDpi);
        // The mark lets Run find the item again when the page counts are known, however often the
        // text was printed.
        if (auto* sv = dynamic_cast<TppSystemVariable*>(&c); sv && IsPageVar(sv->VarType()))
            item.PageVarType = sv->VarType();
        if (text->AutoSize() && !text->WordWrap())
        {
            // One point more than the measured width keeps rounding from clipping the last
            // character.
            const double width = ppTextWidth(font, shown, LayoutDpi) + 1;
            // The edge the text is aligned to stays where it was designed. In a box from 100 to
            // 200, a text 40 wide gets a width of 41 and starts at 159 when right aligned, or at
            // 129.5 when centred.
            if (text->Alignment() == taRightJustified)
                rect.setLeft(rect.right() - width);
            else if (text->Alignment() == taCentered)
                rect.setLeft(rect.center().x() - width / 2);
            rect.setWidth(width);
        }
        // A text that does not stretch is clipped to its rectangle: the
        // lines below it are never drawn, so they are not laid out.
        if (text->WordWrap())
            WrapInto(item, font, shown, rect.width(), true, {},
                     c.Stretch() ? std::numeric_limits<qsizetype>::max() : LinesShown(rect.height(), item.LineSpacing));
        else
            item.Lines = shown.split(QLatin1Char('\n'));
        // Three lines of 12 need 36, so a box designed 20 high grows to 36; two lines in a box of
        // 30 leave it at 30.
        if (text->WordWrap() && c.Stretch())
            aNeededHeight = std::max(rect.height(), item.Lines.size() * item.LineSpacing);
    }
    else if (auto* memo = dynamic_cast<TppCustomMemo*>(&c))
    {
        const QFont font = c.Font().ToQFont();
        QList<double> stops;
        for (double s : memo->TabStops())
            stops << Pt(r, s);
        item.Kind = dkText;
        item.Alignment = memo->Alignment();
        item.LineSpacing = ppLineSpacing(font, LayoutDpi, Pt(r, memo->Leading()));
        WrapInto(item, font, memo->Text(), rect.width(), memo->WordWrap(), stops,
                 c.Stretch() ? std::numeric_limits<qsizetype>::max() : LinesShown(rect.height(), item.LineSpacing));
        // Memos stretch with their lines whether or not they wrap, while the text components above
        // stretch only when they wrap.
        if (c.Stretch())
            aNeededHeight = std::max(rect.height(), item.Lines.size() * item.LineSpacing);
    }
    else if (auto* rich = dynamic_cast<TppCustomRichText*>(&c))
    {
        item.Kind = dkRichText;
        // Event code's changes exist only in the document, so a modified one is taken as HTML. An
        // untouched one keeps its source text.
        item.RichText = rich->Document().isModified() ? rich->Document().toHtml() : rich->RichText();
        // A document of its own at the printed width: its height is the height needed, and
        // PlaceLayout looks for page breaks in it.
        std::unique_ptr<QTextDocument> doc =
            CreateReportTextDocument(item.RichText, c.Font().ToQFont(), rect.width(), c.Font().Color);
        // Shared, because an item split over pages is copied; the parts use one document and
        // differ in DocumentTop.
        item.Document = std::shared_ptr<QTextDocument>(std::move(doc));
        if (c.Stretch())
            aNeededHeight = std::max(rect.height(), item.Document->size().height());
    }
    else if (auto* draw = dynamic_cast<TppDrawImage*>(&c); draw && !draw->UseBitmap())
    {
        // Without a drawing there is nothing to print, and the band's height is not affected
        // either.
        if (draw->MetaFile().isNull())
            return;
        item.Kind = dkPicture;
        item.Picture = draw->MetaFile();
    }
    else if (auto* image = dynamic_cast<TppCustomImage*>(&c))
    {
        const QImage& picture = image->Picture();
        if (picture.isNull())
            return;
        item.Kind = dkImage;
        item.Image = picture;
        QSizeF size = rect.size();
        if (!image->StretchPicture())
            size = QSizeF(picture.width() * 72.0 / ppScreenDpi, picture.height() * 72.0 / ppScreenDpi);
        else if (image->MaintainAspectRatio())
            size = QSizeF(picture.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        QRectF target(rect.topLeft(), size);
        if (image->Center())
            target.moveCenter(rect.center());
        rect = target;
    }
    else if (auto* line = dynamic_cast<TppLine*>(&c))
    {
        item.Kind = dkLine;
        item.Pen = line->Pen();
        // The line lies half its width inside the edge, so that none of it falls outside the
        // rectangle: with a pen of 2 and a top at 10 it runs at 11 and covers 10 to 12.
        const double half = line->Pen().Width / 2;
        switch (line->Position())
        {
        case lpTop: item.Line = QLineF(rect.left(), rect.top() + half, rect.right(), rect.top() + half); break;
        case lpBottom: item.Line = QLineF(rect.left(), rect.bottom() - half, rect.right(), rect.bottom() - half); break;
        case lpLeft: item.Line = QLineF(rect.left() + half, rect.top(), rect.left() + half, rect.bottom()); break;
        case lpRight: item.Line = QLineF(rect.right() - half, rect.top(), rect.right() - half, rect.bottom()); break;
        }
        item.BackColor = QColor();
    }
    else if (auto* shape = dynamic_cast<TppShape*>(&c))
    {
        item.Pen = shape->Pen();
        item.Brush = shape->Brush();
        item.BackColor = QColor();
        QRectF target = rect;
        if (shape->Shape() == stCircle || shape->Shape() == stSquare || shape->Shape() == stRoundSquare)
        {
            const double side = std::min(rect.width(), rect.height());
            target.setSize(QSizeF(side, side));
            target.moveCenter(rect.center());
        }
        rect = target;
        switch (shape->Shape())
        {
        case stEllipse:
        case stCircle: item.Kind = dkEllipse; break;
        case stRoundRect:
        case stRoundSquare:
            item.Kind = dkRoundRect;
            item.Radius = Pt(r, shape->CornerRadius());
            break;
        default: item.Kind = dkRectangle; break;
        }
    }
    else if (auto* box = dynamic_cast<TppPaintBox*>(&c))
    {
        // Event code that drew nothing leaves an empty picture, and the box is left out.
        if (box->Drawing().isNull())
            return;
        item.Kind = dkPicture;
        item.Picture = box->Drawing();
    }
    else
        return;
    if (aNeededHeight != rect.height() && item.Kind != dkLine)
        rect.setHeight(aNeededHeight);
    // Positions and sizes that event code made no number (or negative)
    // leave the object out rather than derail the layout.
    const bool finite = std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
                        std::isfinite(rect.height()) && std::isfinite(aNeededHeight);
    if (!finite || rect.width() < 0 || rect.height() < 0)
    {
        aNeededHeight = 0;
        return;
    }
    item.Rect = rect;
    aItems.push_back(std::move(item));
}

TBandLayout TppReportGenerator::TImpl::MeasureBand(TppBand& aBand)
{
    // Runs the events of the band's components through PrepareComponent, so it must be called once
    // for each time the band prints; a second call would run their code, such as counting, twice.
    const TppCustomReport& r = *aBand.Report();
    struct TEntry
    {
        TppComponent* C = nullptr;
        double Top = 0;
        double Bottom = 0;   // design
        // How much higher than designed the object became. It stays 0 in a static band and for
        // objects that do not stretch.
        double Growth = 0;
        // How far the growth of objects above pushes this one down.
        double Shift = 0;
        std::vector<TppDrawItem> Items;
    };
    std::vector<TEntry> entries;
    const bool dynamic = aBand.PrintHeight() == phDynamic;
    for (int i = 0; i < aBand.ObjectCount(); ++i)
    {
        TppComponent& c = *aBand.Object(i);
        if (dynamic_cast<TppSubReport*>(&c))
            continue;   // printed by PrintBand
        // Also inside a band: one of many objects, or with long texts,
        // takes long enough that a cancel must not wait for the band's end.
        CheckCancel();
        PrepareComponent(c);
        // Asked only now, because the component's own OnPrint may have shown or hidden it.
        if (!c.Visible())
            continue;
        TEntry e;
        e.C = &c;
        // Read after the events, which may have moved the object.
        e.Top = Pt(r, c.Top());
        e.Bottom = Pt(r, c.Top() + c.Height());
        double needed = 0;
        MeasureComponent(c, e.Items, needed);
        if (e.Items.empty())
            continue;   // nothing to draw (no picture, or no usable size)
        const double design = Pt(r, c.Height());
        // A text that needs 36 where 20 were designed has a growth of 16.
        if (dynamic && c.Stretch())
            e.Growth = needed - design;
        else
            for (TppDrawItem& item : e.Items)
                if (item.Kind == dkText || item.Kind == dkRichText)
                    item.Rect.setHeight(design);   // a static band clips
        entries.push_back(std::move(e));
    }
    // Objects below a growing object move down with it.
    std::vector<std::size_t> order(entries.size());
    // Indices are sorted and not the entries: the items must keep the band's object order, which
    // decides what is drawn over what.
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // From the top down, so that an object's shift is final before the objects below it build on
    // it.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return entries[a].Top < entries[b].Top; });
    for (std::size_t oi = 0; oi < order.size(); ++oi)
    {
        TEntry& e = entries[order[oi]];
        for (std::size_t pj = 0; pj < oi; ++pj)
        {
            const TEntry& above = entries[order[pj]];
            // The largest push counts, not the sum of all: if A grows by 16 and B below it by 4, B
            // moves 16 and an object below both moves max(16, 16 + 4) = 20. Objects beside a
            // growing one overlap it in height and stay.
            if (above.Growth != 0 && above.Bottom <= e.Top + Eps)
                e.Shift = std::max(e.Shift, above.Shift + above.Growth);
        }
    }
    TBandLayout layout;
    layout.Height = Pt(r, aBand.Height());
    // Event code may have set a height that is negative or no number; the band then starts from 0.
    if (!std::isfinite(layout.Height) || layout.Height < 0)
        layout.Height = 0;
    for (TEntry& e : entries)
        for (TppDrawItem& item : e.Items)
        {
            // Both the rectangle and the line's end points are in band coordinates and have to
            // move together.
            item.Rect.translate(0, e.Shift);
            if (item.Kind == dkLine)
                item.Line.translate(0, e.Shift);
            // A dynamic band reaches down to its lowest object but does not shrink below its
            // design height.
            if (dynamic)
                layout.Height = std::max(layout.Height, item.Rect.bottom());
            layout.Items.push_back(std::move(item));
        }
    return layout;
}

// ---------------------------------------------------------------------------
// placing

void TppReportGenerator::TImpl::PlaceItems(const std::vector<TppDrawItem>& aItems, double aDx, double aDy)
{
    // Puts copies on the last page, which must exist. The flow position is left alone; callers
    // move FY themselves.
    TppLayoutPage& page = G.FPages.back();
    for (TppDrawItem item : aItems)
    {
        item.Rect.translate(aDx, aDy);
        item.Line.translate(aDx, aDy);
        page.Items.push_back(std::move(item));
    }
}

double TppReportGenerator::TImpl::PlaceLayout(TBandLayout aLayout, double aX, bool aCanBreak, const TFrame& aFrame)
{
    // A pending break is made here, before any position is read, since a new page changes FY,
    // FBottom and FBodyTop.
    EnsurePage();
    if (aFrame.Fixed)
    {
        // Clipped to the sub-report: what does not fit is left out.
        const double top = FY;
        FPlacedPage = static_cast<int>(G.FPages.size()) - 1;
        // A band that does not fit is left out whole, not cut. FY goes to the fixed bottom, so
        // that no later band with a height fits in either.
        if (FY + aLayout.Height > aFrame.FixedBottom + Eps)
        {
            FY = aFrame.FixedBottom;
            return top;
        }
        PlaceItems(aLayout.Items, aX, FY);
        FY += aLayout.Height;
        return top;
    }
    // The room between this page's headers and footers, taken as the room a fresh page would give.
    const double bodyHeight = FBottom - FBodyTop;
    // Moves the band whole only if a page can hold it. With a body from 100 to 700, a band of 200
    // at 600 goes to the next page, while one of 650 would not fit there either and is split from
    // where it stands. At the top of the body no move is made, since it would gain nothing.
    if (aCanBreak && FY + aLayout.Height > FBottom + Eps && FY > FBodyTop + Eps && aLayout.Height <= bodyHeight + Eps)
    {
        ClosePage();
        OpenPage();
    }
    // Kept as the answer because FY moves on; together with FPlacedPage it tells PrintBand where
    // sub-reports have to start.
    const double top = FY;
    FPlacedPage = static_cast<int>(G.FPages.size()) - 1;
    std::vector<TppDrawItem> rest = std::move(aLayout.Items);
    double height = aLayout.Height;
    // How much of the band earlier pages have taken. Items keep their band coordinates throughout,
    // so an item's place on the current page is FY - offset plus its top.
    double offset = 0;
    while (true)
    {
        // The lowest band coordinate this page can show. A band 1000 high at FY 100 with FBottom
        // 700 can show up to 600. On the next page, from FY 120, the limit is 600 + 580 = 1180, so
        // the remaining 400 fit and FY ends at 520.
        const double cutLimit = offset + (FBottom - FY);
        // A band that may not break is placed whole here, even past the bottom.
        if (!aCanBreak || height <= cutLimit + Eps)
        {
            PlaceItems(rest, aX, FY - offset);
            FY += height - offset;
            break;
        }
        // The band is taller than the page: what fits goes here, the rest
        // continues on the next page. An object that cannot split and
        // crosses the cut moves to the next page whole (unless it starts
        // the piece, when nothing would advance).
        double cut = cutLimit;
        // With the cut at 600, a picture from 550 to 650 brings it up to 550, so that the picture
        // is not torn.
        for (const TppDrawItem& item : rest)
            if (!Splittable(item) && item.Rect.top() < cut - Eps && item.Rect.bottom() > cut + Eps &&
                item.Rect.top() > offset + Eps)
                cut = std::min(cut, item.Rect.top());
        std::vector<TppDrawItem> now;
        std::vector<TppDrawItem> later;
        // How much lower split texts end than before. Their remaining lines start again at the
        // cut, and the blank strip left above the cut pushes them down.
        double growth = 0;
        // The highest former bottom among the split texts; objects from there down have to make
        // way.
        double grownFrom = height;
        for (TppDrawItem& item : rest)
        {
            // An object that ends above the cut prints here, as does one that cannot split and
            // starts the piece, because the next page would give it no better start.
            if (item.Rect.bottom() <= cut + Eps || (item.Rect.top() <= offset + Eps && !Splittable(item)))
                now.push_back(std::move(item));
            else if (item.Rect.top() >= cut - Eps || !Splittable(item))
                later.push_back(std::move(item));
            else if (item.Kind == dkText)
            {
                // Whole lines only: from a top of 560 to a cut at 600 there is room for 40 / 12 =
                // 3 lines.
                int fit = std::max(0, static_cast<int>((cut - item.Rect.top() + Eps) / item.LineSpacing));
                // At the top of a page it continues on, at least one line
                // goes, or nothing would ever advance.
                if (fit == 0 && offset > 0 && item.Rect.top() <= offset + Eps)
                    fit = 1;
                const double originalBottom = item.Rect.bottom();
                // Copied before the first part is shortened, so the continuation keeps the font,
                // colours and alignment.
                TppDrawItem second = item;
                second.Lines = item.Lines.mid(fit);
                if (!item.ParagraphEnds.isEmpty())
                {
                    // Cut at the same line as Lines, so that each remaining line keeps its own
                    // mark.
                    second.ParagraphEnds = item.ParagraphEnds.mid(fit);
                    item.ParagraphEnds = item.ParagraphEnds.mid(0, fit);
                }
                // Continuing the example, a text of 5 lines from 560 to 620 leaves 2 lines, which
                // now run from 600 to 624.
                second.Rect = QRectF(item.Rect.left(), cut, item.Rect.width(), second.Lines.size() * item.LineSpacing);
                item.Lines = item.Lines.mid(0, fit);
                item.Rect.setHeight(fit * item.LineSpacing);
                // When no line fits, the whole text goes on to the next page and no empty piece
                // stays behind.
                if (!item.Lines.isEmpty())
                    now.push_back(std::move(item));
                // In the example 624 - 620 = 4, by which the objects below the text move down.
                growth = std::max(growth, second.Rect.bottom() - originalBottom);
                grownFrom = std::min(grownFrom, originalBottom);
                later.push_back(std::move(second));
            }
            else
            {
                const double originalBottom = item.Rect.bottom();
                // The room above the cut, compared with positions in the document counted from
                // DocumentTop.
                const double avail = cut - item.Rect.top();
                double breakAt = ReportTextBreak(*item.Document, item.DocumentTop, avail);
                // Not even one line fits below the object's top: all of it
                // goes to the next page (at the top of a page it continues
                // on, it goes here).
                if (breakAt - item.DocumentTop > avail + Eps && !(offset > 0 && item.Rect.top() <= offset + Eps))
                    breakAt = item.DocumentTop;
                const double docHeight = item.Document->size().height();
                if (breakAt >= docHeight - Eps)
                {
                    // The rest of the text fits; only blank design height
                    // crossed the cut.
                    item.Rect.setHeight(std::min(item.Rect.height(), avail));
                    now.push_back(std::move(item));
                    continue;
                }
                TppDrawItem second = item;
                // Drawing resumes at this position in the shared document.
                second.DocumentTop = breakAt;
                second.Rect = QRectF(item.Rect.left(), cut, item.Rect.width(), docHeight - breakAt);
                item.Rect.setHeight(std::min(avail, breakAt - item.DocumentTop));
                // A break at the very start means that nothing of the text belongs on this page.
                if (breakAt > item.DocumentTop + Eps)
                    now.push_back(std::move(item));
                growth = std::max(growth, second.Rect.bottom() - originalBottom);
                grownFrom = std::min(grownFrom, originalBottom);
                later.push_back(std::move(second));
            }
        }
        if (growth > 0)
        {
            // The second test leaves out the continued texts themselves, which start exactly at
            // the cut and have their new place already.
            for (TppDrawItem& item : later)
                if (item.Rect.top() >= grownFrom - Eps && item.Rect.top() > cut + Eps)
                {
                    item.Rect.translate(0, growth);
                    item.Line.translate(0, growth);
                }
            // The band's end moves down as well, or the next band would print over the shifted
            // objects.
            height += growth;
        }
        PlaceItems(now, aX, FY - offset);
        if (cut <= offset + Eps || later.empty())
        {
            // No progress possible (or nothing left): the rest overflows here.
            PlaceItems(later, aX, FY - offset);
            FY += height - offset;
            break;
        }
        // FY, FBottom and FBodyTop are new after this, and the limit at the top of the loop is
        // worked out from them.
        ClosePage();
        CheckCancel();   // a long text goes on over many pages
        OpenPage();
        // Counts all that earlier pages have taken, not the last piece alone.
        offset = cut;
        rest = std::move(later);
    }
    return top;
}

void TppReportGenerator::TImpl::FinishColumns()
{
    if (!FColumns.Active)
        return;
    // A short last column leaves FY above the end of a longer one: with FY at 300 and the longest
    // column ending at 640, the flow goes on at 640. On another page these positions mean nothing,
    // so FY stays as it is.
    if (FColumns.Page == static_cast<int>(G.FPages.size()) - 1 && FPageOpen)
        FY = std::max({FY, FColumns.MaxBottom, FColumns.RowTop + FColumns.RowHeight});
    FColumns = TColumns();
}

void TppReportGenerator::TImpl::PrintDetailInColumns(TppBand& aBand, const TFrame& aFrame)
{
    TppCustomReport& r = *aFrame.R;
    TBandLayout layout = MeasureBand(aBand);
    EnsurePage();
    const int page = static_cast<int>(G.FPages.size()) - 1;
    // Columns start at the present flow position, below the group header or whatever else came
    // before them.
    if (!FColumns.Active || FColumns.Page != page)
    {
        FColumns = TColumns();
        FColumns.Active = true;
        FColumns.Page = page;
        FColumns.Top = FY;
        FColumns.MaxBottom = FY;
        FColumns.RowTop = FY;
    }
    const int count = r.ColumnCount();
    auto columnX = [&](int aCol) { return aFrame.X + Pt(r, r.ColumnLeft(aCol)); };
    // OpenPage puts back the columns it found, so new ones are set up after it, from the new
    // page's FY.
    auto newPage = [&]() {
        FColumns.Active = false;
        ClosePage();
        OpenPage();
        FColumns = TColumns();
        FColumns.Active = true;
        FColumns.Page = static_cast<int>(G.FPages.size()) - 1;
        FColumns.Top = FColumns.MaxBottom = FColumns.RowTop = FY;
    };
    // A page's setup never breaks the page it sets up.
    const bool canBreak = !FInPageSetup;
    // Down the first column, then on to the next. The first test handles columns that start low on
    // the page: if not even their first band fits, a new page is better than a second column that
    // is just as short.
    if (r.ColumnTraversal() == ctTopToBottom)
    {
        if (canBreak && FColumns.Col == 0 && FY <= FColumns.Top + Eps && FY + layout.Height > FBottom + Eps &&
            FY > FBodyTop + Eps)
            newPage();
        else if (canBreak && FY + layout.Height > FBottom + Eps && FY > FColumns.Top + Eps)
        {
            // With two columns, leaving column 0 goes back up to Top in column 1; leaving column 1
            // starts a page. A band at a column's top stays there even when too tall, because
            // another column would offer no more room.
            if (++FColumns.Col >= count)
                newPage();
            else
                FY = FColumns.Top;
        }
        PlaceItems(layout.Items, columnX(FColumns.Col), FY);
        FY += layout.Height;
        FColumns.MaxBottom = std::max(FColumns.MaxBottom, FY);
    }
    else
    {
        // A page can break only before a row's first band, so a row is not torn apart. Its height
        // is judged by that first band; later ones in the row do not break it.
        if (canBreak && FColumns.Col == 0 && FColumns.RowTop + layout.Height > FBottom + Eps &&
            FColumns.RowTop > FBodyTop + Eps)
            newPage();
        PlaceItems(layout.Items, columnX(FColumns.Col), FColumns.RowTop);
        FColumns.RowHeight = std::max(FColumns.RowHeight, layout.Height);
        // FY already stands below the row, so that other bands go on there even when the row is
        // not full.
        FY = FColumns.RowTop + FColumns.RowHeight;
        FColumns.MaxBottom = std::max(FColumns.MaxBottom, FY);
        // After two bands of 20 and 30 in two columns, the next row starts 30 below this one.
        if (++FColumns.Col >= count)
        {
            FColumns.Col = 0;
            FColumns.RowTop = FY;
            FColumns.RowHeight = 0;
        }
    }
}

void TppReportGenerator::TImpl::PrintBand(TppBand& aBand, const TFrame& aFrame, bool aCanBreak)
{
    // Asked for each band, so that a cancel takes effect while many small bands print.
    CheckCancel();
    // "BeforePrint" runs whatever the band's visibility, so that its code
    // can show the band again for the next record.
    if (G.OnBandBeforePrint)
        G.OnBandBeforePrint(aBand);
    RunEvent(aBand, "BeforePrint");
    // A band that is still hidden after its code ran takes no room, and its AfterPrint does not
    // run.
    if (!aBand.Visible())
        return;
    // In a page's setup only a sub-report printed in place lays its detail
    // out in columns (a reprinted group header's row of cells); the owner's
    // own detail never prints there.
    if (aBand.BandType() == btDetail && aFrame.R->ColumnCount() > 1 && (!FInPageSetup || aFrame.R != Owner().R))
    {
        PrintDetailInColumns(aBand, aFrame);
        RunEvent(aBand, "AfterPrint");
        return;
    }
    // Any band but a column detail ends the columns and goes on below the longest. In a page's
    // setup OpenPage has set the detail's columns aside, so there is no reason to end them here.
    if (!FInPageSetup)
        FinishColumns();
    // Only noted here; EnsurePage makes the break when the band is placed. The title is left out
    // because OpenPage asks for its break after it has printed.
    if (aBand.NewPage() && aBand.BandType() != btTitle && !FInPageSetup)
        FForceBreak = true;
    // Measured before any sub-report prints, since child reports may move pipelines that the
    // band's own fields read.
    TBandLayout layout = MeasureBand(aBand);
    std::vector<TppSubReport*> subs;
    for (int i = 0; i < aBand.ObjectCount(); ++i)
        if (auto* sub = dynamic_cast<TppSubReport*>(aBand.Object(i)); sub)
        {
            // MeasureBand passes over sub-reports, so their OnPrint runs here; it may hide the
            // sub-report.
            RunEvent(*sub, "OnPrint");
            if (sub->Visible())
                subs.push_back(sub);
        }
    const bool canBreak = aCanBreak && !FInPageSetup;
    if (subs.empty())
    {
        PlaceLayout(std::move(layout), aFrame.X, canBreak, aFrame);
        RunEvent(aBand, "AfterPrint");
        return;
    }
    // A band of nothing but sections takes no room of its own: the
    // sections bring their own pages.
    bool allSections = true;
    for (TppSubReport* sub : subs)
        allSections = allSections && sub->PrintBehavior() == pbSection;
    // Objects of the band below the sub-reports printed in place follow
    // them, however far they grow.
    const TppCustomReport& r = *aBand.Report();
    // The highest design bottom among the sub-reports printed in place; the largest number stands
    // for there being none.
    double subBottom = std::numeric_limits<double>::max();
    for (TppSubReport* sub : subs)
        if (sub->PrintBehavior() != pbSection)
            subBottom = std::min(subBottom, Pt(r, sub->Top() + sub->Height()));
    TBandLayout below;
    if (subBottom < std::numeric_limits<double>::max())
    {
        std::vector<TppDrawItem> above;
        for (TppDrawItem& item : layout.Items)
        {
            // Objects that start above this line stay with the band's first part, even when they
            // reach below it.
            if (item.Rect.top() >= subBottom - Eps)
            {
                item.Rect.translate(0, -subBottom);
                item.Line.translate(0, -subBottom);
                below.Items.push_back(std::move(item));
            }
            else
                above.push_back(std::move(item));
        }
        layout.Items = std::move(above);
        if (!below.Items.empty())
        {
            // A layout 100 high with subBottom 60 becomes a first part of 60 and a rest of 40; an
            // object at 70 lies at 10 in the rest.
            below.Height = std::max(0.0, layout.Height - subBottom);
            layout.Height = std::min(layout.Height, subBottom);
        }
    }
    double top = 0;
    // Stays -1 when the band itself is not placed. No page has this index, so PrintSubReport then
    // starts at the flow position.
    int page = -1;
    double bandBottom = 0;
    if (!allSections || !layout.Items.empty())
    {
        top = PlaceLayout(std::move(layout), aFrame.X, canBreak, aFrame);
        // Read at once, because the bands of the sub-reports overwrite FPlacedPage.
        page = FPlacedPage;
        bandBottom = FY;
    }
    // Sub-reports print in the order of their tops. One designed below
    // another (not beside it) moves down by however far the one above grew,
    // as the band's other objects below them do; the band's rest follows
    // the lowest of them.
    std::stable_sort(subs.begin(), subs.end(),
                     [](const TppSubReport* a, const TppSubReport* b) { return a->Top() < b->Top(); });
    struct TPrintedSub
    {
        double DesignBottom;   // relative to the band's top
        double End;            // where the flow stood after it
        int EndPage;
    };
    std::vector<TPrintedSub> printed;
    double lowest = 0;
    int lowestPage = -1;
    for (TppSubReport* sub : subs)
    {
        // With the band at 100, a sub-report designed to end at 60 should end at 160. If it ended
        // at 220, one designed at 70 prints at 100 + 60 + 70 = 230. One that ended on another page
        // is not counted: the flow has then left the band's page.
        double growth = 0;
        if (sub->PrintBehavior() != pbSection)
            for (const TPrintedSub& above : printed)
                if (above.EndPage == page && above.DesignBottom <= Pt(r, sub->Top()) + Eps)
                    growth = std::max(growth, above.End - (top + above.DesignBottom));
        PrintSubReport(*sub, aFrame, top + growth, page);
        const int endPage = static_cast<int>(G.FPages.size()) - 1;
        if (sub->PrintBehavior() != pbSection)
            printed.push_back({Pt(r, sub->Top() + sub->Height()), FY, endPage});
        // The latest page wins, and on the same page the lowest end. Of two sub-reports side by
        // side, the one printed last may well be the shorter.
        if (endPage > lowestPage || (endPage == lowestPage && FY > lowest))
        {
            lowest = FY;
            lowestPage = endPage;
        }
    }
    if (FPageOpen && static_cast<int>(G.FPages.size()) - 1 == lowestPage)
        FY = std::max(FY, lowest);
    // The band's own height still counts where its sub-reports are shorter than it.
    if (page >= 0 && FPageOpen && static_cast<int>(G.FPages.size()) - 1 == page)
        FY = std::max(FY, bandBottom);
    if (!below.Items.empty())
        PlaceLayout(std::move(below), aFrame.X, canBreak, aFrame);
    RunEvent(aBand, "AfterPrint");
}

void TppReportGenerator::TImpl::PrintSubReport(TppSubReport& aSub, const TFrame& aFrame, double aBandTop, int aBandPage)
{
    TppChildReport& child = aSub.ChildReport();
    const TppCustomReport& r = *aFrame.R;
    if (aSub.PrintBehavior() == pbSection)
    {
        // A section of its own pages.
        ClosePage();
        // The next page to open starts a new numbering. FRunStart is not put back, so pages after
        // the section count on from it until another section resets it.
        if (aSub.ResetPageNo())
            FRunStart = static_cast<int>(G.FPages.size());
        // The index the section's first page will have, as no page is open now.
        const std::size_t bookmarkAt = G.FPages.size();
        // Kept as an index, because sections inside this one add to the list and may move its
        // entries.
        const std::size_t section = G.FSections.size();
        G.FSections.push_back(TppLayoutSection{aSub.UserName(), static_cast<int>(bookmarkAt), 0});
        FOwners.push_back(TOwner{&child, true});
        const auto savedReprint = FReprintGroups;
        // The outer groups' headers do not repeat on the section's pages; they are put back once
        // it is done.
        FReprintGroups.clear();
        const TFrame frame{&child, Pt(child, child.PrinterSetup().MarginLeft), Pt(child, child.PrintableWidth())};
        LayOutReport(frame, true);
        // Comes before the owner is removed: the last page needs the child's footer and margins.
        // The outer report opens a new page when its next band is placed.
        ClosePage();
        FReprintGroups = savedReprint;
        FOwners.pop_back();
        // One past the last page, so a section on pages 3 and 4 has FirstPage 3 and EndPage 5;
        // without any page both are equal.
        G.FSections[section].EndPage = static_cast<int>(G.FPages.size());
        // A section that made no page gets no bookmark, which would otherwise point at whatever
        // follows.
        if (!aSub.Text().isEmpty() && G.FPages.size() > bookmarkAt)
            G.FBookmarks.push_back(TppLayoutBookmark{aSub.Text(), static_cast<int>(bookmarkAt)});
        return;
    }
    // In place: from the sub-report's top on the band's page (or the top of
    // the page the flow has moved on to).
    EnsurePage();
    // If the band has gone on to another page, its top no longer counts and the sub-report starts
    // at the flow position.
    if (static_cast<int>(G.FPages.size()) - 1 == aBandPage)
        FY = aBandTop + Pt(r, aSub.Top());
    TFrame frame{&child, aFrame.X + Pt(r, aSub.Left()), Pt(r, aSub.Width())};
    // Whatever prints inside a fixed sub-report is fixed too, or it could break the page the outer
    // one must stay on.
    if (aSub.PrintBehavior() == pbFixed || aFrame.Fixed)
    {
        frame.Fixed = true;
        frame.FixedBottom =
            aFrame.Fixed ? std::min(aFrame.FixedBottom, FY + Pt(r, aSub.Height())) : FY + Pt(r, aSub.Height());
    }
    const double start = FY;
    LayOutReport(frame, false);
    // A fixed sub-report takes its design height even when its content is shorter.
    if (frame.Fixed)
        FY = std::max(FY, start + Pt(r, aSub.Height()));
}

// ---------------------------------------------------------------------------
// reports

void TppReportGenerator::TImpl::TraverseDetail(const TFrame& aFrame)
{
    TppCustomReport& r = *aFrame.R;
    TppBand* detail = r.DetailBand();
    TppDataPipeline* pipeline = r.DataPipeline();
    const int groupCount = r.Groups().Count();
    auto groupPipeline = [&](int aGroup) {
        const TppGroup& g = *r.Groups()[aGroup];
        return g.DataPipelineName().isEmpty() ? pipeline : FindPipeline(G.FPipelines, g.DataPipelineName());
    };
    auto printGroupHeader = [&](int aGroup, bool aFirst) {
        TppGroup& g = *r.Groups()[aGroup];
        // No break before the first record's headers, since the groups then start where the report
        // itself starts.
        if (g.NewPage() && !aFirst)
            FForceBreak = true;
        if (g.HeaderBand())
            PrintBand(*g.HeaderBand(), aFrame);
        // Added after the header has printed: if printing it opens a page, the page's setup does
        // not repeat it and print it twice.
        if (g.ReprintOnSubsequentPage())
            FReprintGroups.push_back(&g);
    };
    auto printGroupFooter = [&](int aGroup) {
        TppGroup& g = *r.Groups()[aGroup];
        // Removed before the footer prints, so that a page opened for the footer alone does not
        // repeat the header.
        FReprintGroups.erase(std::remove(FReprintGroups.begin(), FReprintGroups.end(), &g), FReprintGroups.end());
        if (g.FooterBand())
            PrintBand(*g.FooterBand(), aFrame);
    };

    // Without data the report prints once: all headers, one detail, all footers.
    if (!pipeline)
    {
        for (int g = 0; g < groupCount; ++g)
            printGroupHeader(g, true);
        if (detail)
            PrintBand(*detail, aFrame);
        for (int g = groupCount - 1; g >= 0; --g)
            printGroupFooter(g);
        return;
    }
    // The break values of every record, read first, so that a group's
    // footer prints while its last record is still the current one.
    std::vector<QStringList> keys;
    // The pipeline is read to its end here and then again from the start, so it must be able to
    // return to its first record.
    pipeline->First();
    while (!pipeline->Eof())
    {
        CheckCancel();
        QStringList k;
        for (int g = 0; g < groupCount; ++g)
        {
            TppDataPipeline* p = groupPipeline(g);
            // Break values are compared as texts, one per group in group order.
            k << (p ? p->GetFieldValue(r.Groups()[g]->BreakName()).toString() : QString());
        }
        keys.push_back(k);
        pipeline->Next();
    }
    // The outermost group whose value changes between two records (all
    // groups at the ends).
    auto firstBreak = [&](std::size_t aBefore, std::size_t aAfter) {
        // No neighbouring record means that all groups open or close.
        if (aBefore >= keys.size() || aAfter >= keys.size())
            return 0;
        // With groups for country and city, going from (A, X) to (A, Y) answers 1, and from (A, Y)
        // to (B, Y) answers 0: a change of country ends the city group too, although its value is
        // the same.
        for (int g = 0; g < groupCount; ++g)
            if (keys[aBefore][g] != keys[aAfter][g])
                return g;
        // No change: the loops that start from this number do nothing.
        return groupCount;
    };
    pipeline->First();
    // Both ends are watched, since event code or a changed data set may leave the second pass with
    // a different number of records than keys.
    for (std::size_t i = 0; i < keys.size() && !pipeline->Eof(); ++i)
    {
        const int headerFrom = i == 0 ? 0 : firstBreak(i - 1, i);
        // Headers open from the outermost group inward; footers below close from the innermost
        // outward.
        for (int g = headerFrom; g < groupCount; ++g)
            printGroupHeader(g, i == 0);
        if (detail)
            PrintBand(*detail, aFrame);
        // Compared with the next record while this one is still current, so the footers of a
        // finished group show values of its own last record.
        const int footerFrom = i + 1 >= keys.size() ? 0 : firstBreak(i, i + 1);
        for (int g = groupCount - 1; g >= footerFrom; --g)
            printGroupFooter(g);
        pipeline->Next();
    }
}

void TppReportGenerator::TImpl::LayOutReport(const TFrame& aFrame, bool aOwnsPages)
{
    TppCustomReport& r = *aFrame.R;
    RunEvent(r, "BeforePrint");
    // A report that owns its pages gets its header, title and footers from OpenPage and ClosePage;
    // one printed inside another has no pages, so those bands print once in the flow.
    if (!aOwnsPages)
    {
        // In place: the child's header and title lead, its summary and
        // footer close.
        for (TppBandType type : {btHeader, btTitle, btColumnHeader})
            if (TppBand* band = r.Band(type))
                PrintBand(*band, aFrame);
    }
    TraverseDetail(aFrame);
    // The summary and closing bands have to start below the longest column, also when the last
    // band printed was in a short one.
    FinishColumns();
    if (!aOwnsPages)
        if (TppBand* band = r.Band(btColumnFooter))
            PrintBand(*band, aFrame);
    // Printed while the last page is still open, so it comes before that page's footer.
    if (TppBand* summary = r.Band(btSummary))
        PrintBand(*summary, aFrame);
    if (!aOwnsPages)
        if (TppBand* band = r.Band(btFooter))
            PrintBand(*band, aFrame);
    // Only the top report, and only if no section made a page either; an empty section leaves no
    // page.
    if (aOwnsPages && !FPageOpen && FOwners.size() == 1 && G.FPages.empty())
        OpenPage();   // a report with no body still has its one page
    RunEvent(r, "AfterPrint");
}

void TppReportGenerator::TImpl::Run()
{
    TppReport& report = G.FReport;
    // A template built past the size limits never starts printing.
    ppCheckReportSize(report, G.FReportID);
    // Missing pipelines and fields are reported here, before event code is prepared or run.
    Resolve(report);
    // Comes after Resolve, so that the host finds the reports with their pipelines set.
    if (G.FEventHost)
        G.FEventHost->Prepare(report, G.FPipelines);
    FOwners.push_back(TOwner{&report, true});
    const TFrame frame{&report, Pt(report, report.PrinterSetup().MarginLeft), Pt(report, report.PrintableWidth())};
    LayOutReport(frame, true);
    // The last page is still open here and has no footer yet.
    ClosePage();
    // Before the numbering below, so that dropped pages are neither counted nor leave gaps.
    DropPagesWithoutBody();

    // Pass 2 prerequisites: page numbers and the texts that wait for them.
    const int total = static_cast<int>(G.FPages.size());
    for (int i = 0; i < total; ++i)
    {
        const int runStart = FRunStartOfPage[i];
        TppLayoutPage& page = G.FPages[i];
        // With run starts 0, 0, 0, 3, 3 the page at index 4 becomes page 2, and its count below is
        // 2, not 5.
        page.PageNo = i - runStart + 1;
        int count = 0;
        for (int j = 0; j < total; ++j)
            if (FRunStartOfPage[j] == runStart)
                ++count;
        page.PageCount = count;
        // Replaces the provisional text from PrepareComponent. An item that no page variable
        // marked has a negative type and is left alone.
        for (TppDrawItem& item : page.Items)
            if (item.PageVarType >= 0)
                item.Lines =
                    QStringList{PageVarText(static_cast<TppVarType>(item.PageVarType), page.PageNo, page.PageCount)};
    }
    // The count over all numberings together. A later run of the same report finds it in
    // PrepareComponent.
    report.SetPageCount(total);
}

namespace {

// Lines, rectangles and ellipses fall to the default and never count as content, and neither does
// a text of blanks alone.
bool HasContent(const TppDrawItem& aItem)
{
    switch (aItem.Kind)
    {
    case dkText:
        return std::any_of(aItem.Lines.begin(), aItem.Lines.end(),
                           [](const QString& aLine) { return !aLine.trimmed().isEmpty(); });
    case dkRichText: return !aItem.RichText.trimmed().isEmpty();
    case dkImage: return !aItem.Image.isNull();
    case dkPicture: return !aItem.Picture.isNull();
    default: return false;
    }
}

}   // namespace

// A page that holds nothing but what every page of its report repeats
// (background, header, column headers, footer) is left over when the empty
// rest of a band or a closing band found no room at the bottom of the page
// before: it is not printed. A report's or a section's first page stays,
// so that a report with no body still has its one page.
void TppReportGenerator::TImpl::DropPagesWithoutBody()
{
    const int total = static_cast<int>(G.FPages.size());
    // There must be one setup count for each page; otherwise the counts cannot be matched to
    // pages, and all pages stay.
    if (static_cast<int>(FSetupItemsOfPage.size()) != total)
        return;
    FFooterItemsOfPage.resize(static_cast<std::size_t>(total), 0);
    std::vector<bool> first(static_cast<std::size_t>(total), false);
    if (total > 0)
        first[0] = true;
    for (const TppLayoutSection& section : G.FSections)
        if (section.FirstPage >= 0 && section.FirstPage < total)
            first[static_cast<std::size_t>(section.FirstPage)] = true;
    // One entry more than there are pages, because a section's EndPage may be one past the last
    // page.
    std::vector<int> newIndex(static_cast<std::size_t>(total) + 1, 0);
    std::vector<bool> drop(static_cast<std::size_t>(total), false);
    int kept = 0;
    for (int i = 0; i < total; ++i)
    {
        const std::size_t u = static_cast<std::size_t>(i);
        const int setup = FSetupItemsOfPage[u];
        const std::vector<TppDrawItem>& items = G.FPages[u].Items;
        // The page's own items end where those of its footers begin.
        const int end = static_cast<int>(items.size()) - FFooterItemsOfPage[u];
        // Content is what can be read or seen: a text with something in
        // it, a picture; an empty memo or a rule line alone is not.
        bool own = false;
        // A page marked -1 is searched from its first item, though the mark alone already keeps
        // it.
        for (int k = std::max(0, setup); k < end && !own; ++k)
            own = HasContent(items[static_cast<std::size_t>(k)]);
        drop[u] = setup >= 0 && !own && !first[u];
        // Set before counting the page itself, so a dropped page answers the index of the next
        // kept one. With page 2 of four dropped, the entries are 0, 1, 2, 2 and, for the end, 3.
        newIndex[u] = kept;
        if (!drop[u])
            ++kept;
    }
    newIndex[static_cast<std::size_t>(total)] = kept;
    if (kept == total)
        return;
    std::vector<TppLayoutPage> pages;
    std::vector<int> runStarts;
    for (int i = 0; i < total; ++i)
        if (!drop[static_cast<std::size_t>(i)])
        {
            pages.push_back(std::move(G.FPages[static_cast<std::size_t>(i)]));
            // A run's start is translated too, so that its pages still share one value and are
            // numbered together.
            runStarts.push_back(newIndex[static_cast<std::size_t>(FRunStartOfPage[static_cast<std::size_t>(i)])]);
        }
    G.FPages = std::move(pages);
    FRunStartOfPage = std::move(runStarts);
    // Bookmarks and sections hold indices from before the drop and would otherwise point too far
    // back. The clamp keeps the lookup inside the table.
    for (TppLayoutBookmark& bookmark : G.FBookmarks)
        bookmark.PageIndex = newIndex[static_cast<std::size_t>(std::clamp(bookmark.PageIndex, 0, total))];
    for (TppLayoutSection& section : G.FSections)
    {
        section.FirstPage = newIndex[static_cast<std::size_t>(std::clamp(section.FirstPage, 0, total))];
        section.EndPage = newIndex[static_cast<std::size_t>(std::clamp(section.EndPage, 0, total))];
    }
}

// ---------------------------------------------------------------------------

TppReportGenerator::TppReportGenerator(TppReport& aReport, const QString& aReportID)
    : FReport(aReport), FReportID(aReportID)
{}

TppReportGenerator::~TppReportGenerator() = default;

void TppReportGenerator::LayOut()
{
    FPages.clear();
    FBookmarks.clear();
    FSections.clear();
    FCancelled = false;
    // Made anew for each run, so no flow position, owner or column is left over from an earlier
    // one.
    TImpl impl(*this);
    // A run that is cancelled or fails leaves no pages.
    auto clearPages = qScopeGuard([this] {
        // Runs on each way out of LayOut, by return or exception, until it is dismissed at the
        // end.
        FPages.clear();
        FBookmarks.clear();
        FSections.clear();
    });
    try
    {
        WithinMemoryBudget([&] { impl.Run(); });
    }
    catch (const TGenerationCancelled&)
    {
        // A cancel is no error to the caller: it shows in this flag and in the absence of pages.
        FCancelled = true;
        return;
    }
    clearPages.dismiss();
}

void TppReportGenerator::Generate(TReportDocument& aDocument)
{
    LayOut();
    // A cancelled run adds nothing to the document, and a failed one throws in LayOut before
    // writing begins.
    if (!FCancelled)
        WriteDocument(aDocument);
}

void TppReportGenerator::WithinMemoryBudget(const std::function<void()>& aStep) const
{
    // Lives as long as the step runs; the static NoteAllocated and Check calls made deep in the
    // layout count and test against it.
    TRunBudget budget(FMemoryLimit, QStringLiteral("The report used more memory than its limit of %1 MB and was "
                                                   "stopped. Print fewer records at once, or have the report's "
                                                   "event code checked."));
    // Both ways of running out of memory become an EReportError with the report's name, so that
    // callers meet one kind of failure.
    try
    {
        aStep();
    }
    catch (const ERunBudgetExceeded& e)
    {
        throw EReportError(QStringLiteral("Report %1: %2").arg(FReportID, e.Message()));
    }
    catch (const std::bad_alloc&)
    {
        throw EReportError(QStringLiteral("Report %1: There was not enough memory to make the report. Close other "
                                          "programs or print fewer records at once, and try again.")
                               .arg(FReportID));
    }
}

void TppReportGenerator::WriteDocument(TReportDocument& aDocument) const
{
    // Writing has a budget of its own, apart from that of the layout. It does not change the
    // laid-out pages, so the same layout can be written to several documents.
    WithinMemoryBudget([&] { WritePages(aDocument); });
}

void TppReportGenerator::WritePages(TReportDocument& aDocument) const
{
    // The document may hold pages already. Bookmarks count from the layout's first page, so in a
    // document of 4 pages a bookmark at index 2 goes to index 6.
    const int first = aDocument.PageCount();
    for (const TppLayoutPage& layoutPage : FPages)
    {
        // Asked on each page, so that a long report stops soon after it passes the limit.
        TRunBudget::Check();
        TReportPage& page = aDocument.AddPage(QSizeF(layoutPage.Width, layoutPage.Height));
        for (const TppDrawItem& item : layoutPage.Items)
        {
            // Painted first, so that the text lies over it. Other kinds of item get no background
            // here.
            if (item.BackColor.isValid() && (item.Kind == dkText || item.Kind == dkRichText))
                page.AddRectangle(item.Rect, QPen(Qt::NoPen), QBrush(item.BackColor));
            switch (item.Kind)
            {
            case dkText: {
                const QFont font = item.Font.ToQFont();
                // Each line is already wrapped and is drawn as a single one; wrapping it again
                // could break it at another place than was measured.
                const int flags = QtAlignment(item.Alignment) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs;
                for (int i = 0; i < item.Lines.size(); ++i)
                {
                    const double top = item.Rect.top() + i * item.LineSpacing;
                    // The same rule as LinesShown: a line shows while its top lies inside the
                    // rectangle, and the first one in any case. If one of the two changes, the
                    // other must follow, or lines would be missing or laid out for nothing.
                    if (top > item.Rect.bottom() - Eps && i > 0)
                        break;   // clipped by a static band
                    // Nothing to draw, but the line keeps its place, since each top is worked out
                    // from the line's index.
                    if (item.Lines[i].isEmpty())
                        continue;
                    // ParagraphEnds is empty unless the text is justified, so other texts fail the
                    // first test. A paragraph's last line is not spread, and a line with tabs is
                    // drawn as it is, because splitting it into words would lose the tab
                    // positions.
                    if (i < item.ParagraphEnds.size() && !item.ParagraphEnds[i] && !item.Lines[i].contains('\t'))
                    {
                        // Justified: the words spread so that the line fills
                        // the width, each drawn where it falls.
                        const QStringList words = item.Lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
                        // A single word has no gap to widen and is drawn as an ordinary line
                        // below.
                        if (words.size() > 1)
                        {
                            double used = 0;
                            for (const QString& w : words)
                                used += ppTextWidth(font, w, LayoutDpi);
                            // In a width of 200, three words that take 170 together leave 30 for
                            // two gaps, 15 each. If the words are wider than the room the gap is
                            // 0, so they do not overlap.
                            const double gap = std::max(0.0, item.Rect.width() - used) / (words.size() - 1);
                            double x = item.Rect.left();
                            for (const QString& w : words)
                            {
                                const double width = ppTextWidth(font, w, LayoutDpi);
                                // The extra point keeps rounding from clipping the word; the next
                                // word's position is not affected by it.
                                page.AddText(QRectF(x, top, width + 1, item.LineSpacing), w, font, item.Font.Color,
                                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
                                x += width + gap;
                            }
                            continue;
                        }
                    }
                    page.AddText(QRectF(item.Rect.left(), top, item.Rect.width(), item.LineSpacing), item.Lines[i],
                                 font, item.Font.Color, flags);
                }
                break;
            }
            case dkRichText:
                // DocumentTop tells which part of the text belongs here; a text split over pages
                // is drawn from its break position on.
                page.AddRichText(item.Rect, item.RichText, item.Font.ToQFont(), item.DocumentTop, item.Rect.width(),
                                 item.Font.Color);
                break;
            case dkImage: page.AddImage(item.Rect, item.Image); break;
            case dkPicture: page.AddPicture(item.Rect, item.Picture); break;
            case dkLine: page.AddLine(item.Line, QtPen(item.Pen)); break;
            case dkRectangle: page.AddRectangle(item.Rect, QtPen(item.Pen), QtBrush(item.Brush)); break;
            case dkRoundRect:
                page.AddRoundRect(item.Rect, item.Radius, item.Radius, QtPen(item.Pen), QtBrush(item.Brush));
                break;
            case dkEllipse: page.AddEllipse(item.Rect, QtPen(item.Pen), QtBrush(item.Brush)); break;
            }
        }
    }
    for (const TppLayoutBookmark& b : FBookmarks)
        aDocument.AddBookmark(b.Title, first + b.PageIndex);
}
